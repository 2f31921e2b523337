// What the program shows, as text, for runs driven from outside (a desktop
// with real input): TARNWICK_WINDOW_TEXTS=<file> names the file. It is
// rewritten whenever the texts change while the program waits for input, in
// its own loop or in a modal dialog's, and once more at exit, so a driver can
// wait on it for a window to come up and check it afterwards.
#pragma once

#include "platform/mfc/CString.h"

class CMainFrame;

namespace tw::app {

// The lines, in this order: "main: <title>", one "query window: <title>" per
// open query window with one "grid: <cells joined by " | ">" per row of its
// result grids ("edit grid: " for its Edit-Mode grid's rows), "connections: <count pane>", then every other shown
// top-level window as "window: <title>" followed by its shown controls'
// texts, list items and tree nodes ("node: " and the node's labels from the
// top joined with " > "), each line indented by two blanks, then
// "active: <title of the active window>" and last "focus: <window class of
// the keyboard focus>".
CString CollectWindowTexts(CMainFrame* pMainFrame);

// Replaces the file through a temporary file and a rename, so a reader never
// sees half of it. FALSE when it cannot be written.
BOOL WriteWindowTexts(const char* lpszPath, const CString& texts);

}  // namespace tw::app
