// Answers every message box of the thread with the chosen button, counting
// them and keeping the texts they show.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/user/winuser.h"

namespace tw::test {

class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(int nAnswer);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    int boxes = 0;
    std::vector<std::string> texts;

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam);
    static MessageBoxAnswerer* s_self;
    int m_nAnswer;
    HHOOK m_hook = nullptr;
};

}  // namespace tw::test
