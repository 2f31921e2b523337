// The paint self-check's screen side: which areas of two pictures of the
// screen differ, and where the differences are reported. The window layer
// draws the screen afresh from its windows and hands both pictures here.
// TARNWICK_PAINT_CHECK turns the check on; its value is the file the
// differences are appended to ("1": standard error only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/windef.h"

namespace tw::display {

struct ScreenDifference {
    RECT area{};     // bounds of a connected group of differing pixels
    int pixels = 0;  // how many of them differ
};

// The differing areas of two pictures of width x height pixels (0x00RRGGBB;
// the top byte is ignored), each area the bounds of differing pixels that lie
// close together. Pictures of different sizes differ everywhere.
std::vector<ScreenDifference> CompareScreenPictures(const std::vector<uint32_t>& built,
                                                    const std::vector<uint32_t>& fresh, int width, int height);

// True when TARNWICK_PAINT_CHECK asks for the check.
bool PaintCheckRequested();
// Writes one line to standard error and appends it to the check's file.
void ReportPaintDifference(const std::string& line);

}  // namespace tw::display
