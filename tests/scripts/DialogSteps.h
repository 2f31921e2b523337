// Drives the modal dialogs a command opens from inside the program: each
// dialog created while a DialogSteps lives runs the next step once its modal
// loop is pumping; a dialog that finds no step left is cancelled, so a test
// never waits on a dialog nobody answers. A step ends its dialog (Press);
// one still open after what the step posted is cancelled. Message boxes are
// left to logontest::MessageBoxes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/user/winuser.h"

namespace scriptstest {

class DialogSteps {
public:
    using Step = std::function<void(HWND hDlg)>;
    explicit DialogSteps(std::deque<Step> steps = {});
    ~DialogSteps();
    DialogSteps(const DialogSteps&) = delete;
    DialogSteps& operator=(const DialogSteps&) = delete;

    // The captions of the dialogs met, in order.
    std::vector<std::string> captions;

    // Helpers for steps.
    static void SetText(HWND hDlg, int nID, const std::string& text);
    static std::string Text(HWND hDlg, int nID);
    static void Press(HWND hDlg, int nID);

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK HelperProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RunNext(HWND hDlg);

    std::deque<Step> steps_;
    HWND helper_ = nullptr;
    HHOOK hook_ = nullptr;
};

}  // namespace scriptstest
