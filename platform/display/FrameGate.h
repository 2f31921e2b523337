// Whether the screen is a whole picture that a busy program's frame may show:
// the window layer answers false while a window it shows has yet to draw
// itself for the first time. Without a gate every frame may be shown.
#pragma once

#include <functional>

namespace tw::display {

// Answers the gate it replaced.
std::function<bool()> SetFrameGate(std::function<bool()> ready);
bool FrameReady();

}  // namespace tw::display
