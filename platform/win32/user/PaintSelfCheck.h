// The paint self-check: when the program is idle the whole screen is drawn
// afresh from the window tree and compared with the screen as it was built
// step by step; the screen is then put back as it was, so the check changes
// nothing a user sees. A difference is a missing invalidation or a stale
// area, described by the window under it, its class and the rectangle.
#pragma once

#include <string>
#include <vector>

namespace tw::user {

struct PaintCheckResult {
    bool checked = false;             // false: the screen was not settled (paint pending, a drag, a lock)
    std::vector<std::string> faults;  // one line per differing area
};

// Runs the check now, on the thread that reads the display.
PaintCheckResult CheckScreenAgainstFreshPaint();

// The display thread's idle hook: checks when TARNWICK_PAINT_CHECK asks for
// it and something was drawn since the last check, and reports what differs.
void PaintSelfCheckWhenIdle();
// Drawing done by the idle work itself (a caret blink) that needs no check.
void PaintSelfCheckIgnoreChanges(uint64_t changeCountBefore);

}  // namespace tw::user
