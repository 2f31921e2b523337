// The brush of drag feedback: splitter tracking lines, drag outlines and
// insert marks drawn with PATINVERT and taken off by drawing them again.
#pragma once

class CBrush;

namespace tw::mfc {

// Every other pixel inverted, the ones between moved by half the range in each
// channel: the feedback shows on any background (inverting alone leaves middle
// grey as it was), and drawing it again puts every pixel back.
CBrush* DragFeedbackBrush();

}  // namespace tw::mfc
