// Where the keyboard was when a modal box opened. Closing the box gives the
// activation back to its owner, and the owner's activation hands the focus
// to the owner itself (a frame passes it on to its active view): a user who
// was in a pane or a control of it, the object tree for one, would have to
// find the keyboard again. Restore() gives it back there.
#pragma once

#include "platform/win32/user/winuser.h"

namespace tw::mfc {

class ModalFocusKeeper {
public:
    // Taken before the box disables its owner, which drops the focus.
    ModalFocusKeeper();
    // Once the box has ended and its owner is active again. The focus stays
    // where it is when the window that had it is gone, hidden or disabled,
    // when another top-level window is active, or when the box brought
    // another document window of the frame to the front.
    void Restore() const;

private:
    HWND m_hWndFocus = nullptr;
    HWND m_hWndTop = nullptr;
    HWND m_hWndActiveFrame = nullptr;
};

}  // namespace tw::mfc
