// Answers the modal windows a command shows, one scripted step per time a
// window waits for the user: a step may fill the window's controls and
// names the button to press. Message boxes shown from inside a dialog are
// answered too, and a window nobody scripted is closed with a button it
// has, so a test never waits for a press that cannot come.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/user/winuser.h"

namespace explorertest {

class ModalScript {
public:
    using Step = std::function<int(HWND)>;

    // Subclasses a window that may own the modal windows: the main frame,
    // and whatever window is active when a box comes up.
    void Attach(HWND owner);
    // Gives every window its own procedure back.
    void Detach();

    // Fills edit `id` with `text` and presses `button`.
    void Type(int id, const std::string& text, int button = IDOK);
    // Presses `button` as it stands.
    void Press(int button);
    void Add(Step step) { steps_.push_back(std::move(step)); }

    // Every window answered, in order: a dialog as "dialog: <caption>", a
    // message box by its text, an unscripted window as "unexpected: ...".
    const std::vector<std::string>& Log() const { return log_; }
    // The message-box texts alone.
    std::vector<std::string> Boxes() const;
    bool Done() const { return steps_.empty(); }

private:
    static LRESULT CALLBACK WatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void Watch(HWND hwnd);
    void Answer(HWND box);

    std::deque<Step> steps_;
    std::vector<std::string> log_;
    std::vector<HWND> owners_;
    int answered_ = 0;
};

}  // namespace explorertest
