// Draws the frame of a window in the classic look: borders and edges, the
// caption with its gradient, icon, title and buttons, and the window scroll
// bars, from the same layout that hit testing uses.
#pragma once

#include <cstddef>

#include "platform/win32/user/winuser.h"

namespace tw::user {

class NonClientPainter {
public:
    static void Paint(HWND hwnd);
    static void SetActiveCaption(HWND hwnd, bool active);
    static void RedrawCaption(HWND hwnd);
    // The window scroll bars (and the box between them) drawn at once, as a
    // change to a bar's state asks: nothing that comes later may lose it.
    static void RedrawScrollBars(HWND hwnd);
    // How many times scroll bars were asked to redraw at once since the last
    // call, and starts again: shows that a list filled in one pass draws its
    // bars once, not once for each item.
    static size_t TakeScrollBarRedraws();
    static void PressCaptionButton(HWND hwnd, int hit, bool pressed);
};

}  // namespace tw::user
