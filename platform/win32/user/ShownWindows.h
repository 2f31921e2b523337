// Stepping through a window's visible children only, front to back, for walks
// that care for nothing hidden (the idle update of commands): a window with
// thousands of hidden children costs one step per visible one. Visible means
// the child's own WS_VISIBLE, whatever its parent's state, as GetWindowLong
// would tell a walk over GetTopWindow and GetNextWindow.
#pragma once

#include "platform/win32/user/winuser.h"

namespace tw::user {

// The frontmost visible child of a window (of the desktop for null), or null
// when it has none. A bad handle answers null with ERROR_INVALID_WINDOW_HANDLE.
HWND GetTopShownWindow(HWND hWndParent);
// The next visible sibling behind a window, or null after the last. A window
// hidden since the walk reached it still leads on to the visible one behind it.
// A bad handle answers null with ERROR_INVALID_WINDOW_HANDLE.
HWND GetNextShownWindow(HWND hWnd);

}  // namespace tw::user
