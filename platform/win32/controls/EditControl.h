// The "Edit" class: single- and multi-line text entry with the platform's
// selection, one-step undo, clipboard commands, scrolling, password, number,
// case and read-only styles, and its EM_ messages and EN_ notifications.
#pragma once

#include <string_view>

#include "platform/win32/controls/stdctrl.h"

namespace tw::controls {

class EditControl {
public:
    static constexpr const char* kClassName = "Edit";
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// Sets the whole text of an edit control, NULs in it too, as WM_SETTEXT
// would (unmodified, notifying the parent). FALSE when hwnd is no edit
// control.
BOOL SetEditText(HWND hwnd, std::string_view text);

}  // namespace tw::controls
