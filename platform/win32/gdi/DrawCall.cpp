/*
 * Holds GdiLock() and an opened paint target for the length of one drawing call, and paints onto
 * that target. A DrawCall takes the lock and looks up the DC. It opens a target only for a DC it
 * found, and its destructor hands the collected changed area to the target. PaintRectRop3 walks
 * each row of a clipped rectangle span by span through the clip region. StrokeWithPen rasterizes a
 * polyline into a coverage mask and passes that mask, with pen and background paints, to
 * PaintMaskRop2.
 */
#include "platform/win32/gdi/DrawCall.h"

#include <algorithm>

namespace tw::gdi {

DrawCall::DrawCall(HDC hdc) : lock_(GdiLock()), dc_(FindDC(hdc))
{
    // OpenTarget is tried only for a DC that was found, and its result decides whether anything
    // may be painted.
    if (dc_)
        paintable_ = dc_->OpenTarget(target_);
}

// Runs on every exit, including early returns, so whatever was recorded in changed_ always reaches
// the target.
DrawCall::~DrawCall() { target_.Touch(changed_); }

RECT PaintRectRop3(const DeviceContext::Target& target, const RECT& rect, const BrushPaint& pattern, DWORD rop)
{
    // Returns the painted area (the rectangle cut to the clip bounds), or an empty rectangle when
    // nothing is painted.
    const RECT area = RectIntersection(rect, target.clip.Bounds());
    if (RectIsEmpty(area))
        return RECT{0, 0, 0, 0};
    const bool usesPattern = Rop3UsesPattern(rop);
    // A rop that reads the pattern paints nothing with a null brush.
    if (usesPattern && pattern.none)
        return RECT{0, 0, 0, 0};
    // The common fill: one solid colour copied.
    const bool solidCopy = usesPattern && pattern.solid && ((rop >> 16) & 0xFF) == 0xF0;
    for (int y = area.top; y < area.bottom; ++y) {
        target.clip.ForEachSpan(y, area.left, area.right, [&](int x0, int x1) {
            uint32_t* row = target.surface.Row(y);
            if (solidCopy) {
                // std::max keeps a reversed span from turning into a huge size_t count.
                FillPixels(row + x0, size_t(std::max(0, x1 - x0)),
                           target.mono ? NearestMonoPixel(pattern.color) : pattern.color & 0xFFFFFF);
                return;
            }
            for (int x = x0; x < x1; ++x) {
                uint32_t p = 0;
                // A pixel the pattern declines to sample keeps its destination value.
                if (usesPattern && !pattern.Sample(x, y, p))
                    continue;
                // These fills have no source, so 0 stands as the source operand and the top byte
                // of the result is dropped.
                uint32_t result = ApplyRop3(rop, p, 0, row[x]) & 0xFFFFFF;
                if (target.mono)
                    result = NearestMonoPixel(result);
                row[x] = result;
            }
        });
    }
    return area;
}

int PenPixelWidth(const DeviceContext& dc)
{
    const PenObject* pen = dc.state.pen.get();
    if (!pen || pen->StyleKind() == PS_NULL)
        return 0;
    // A cosmetic extended pen is one pixel wide whatever its width field says.
    if (!pen->IsGeometric() && pen->extended)
        return 1;
    // Widths are logical; 0 is the one-pixel pen in every mode.
    return std::max(1, dc.LengthToDeviceX(pen->width));
}

namespace {

// Repeating lengths for the one-pixel dashed stroke; solid and other styles get an empty list.
std::vector<int> PenDashPattern(const PenObject& pen)
{
    switch (pen.StyleKind()) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
        std::vector<int> pattern;
        for (DWORD entry : pen.userStyle)
            pattern.push_back(std::max<int>(1, int(entry)));
        return pattern;
    }
    default: return {};
    }
}

}  // namespace

RECT StrokeWithPen(DeviceContext& dc, DeviceContext::Target& target, const POINT* points, int count, bool closed)
{
    const int width = PenPixelWidth(dc);
    if (width == 0 || count < 2)
        return RECT{0, 0, 0, 0};
    // Each point counts as a 1x1 rectangle, and the union is then grown by the pen width on each
    // side. Example: (10,10) and (20,5) with width 3 give {10,5,21,11}, then {7,2,24,14}.
    RECT box{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (int i = 1; i < count; ++i)
        box = RectUnion(box, RECT{points[i].x, points[i].y, points[i].x + 1, points[i].y + 1});
    box = RECT{box.left - width, box.top - width, box.right + width, box.bottom + width};
    box = RectIntersection(box, target.clip.Bounds());
    if (RectIsEmpty(box))
        return RECT{0, 0, 0, 0};
    CoverageMask mask(box);
    // A closed figure adds a segment from the last point back to the first through (i + 1) %
    // count.
    const int segments = closed ? count : count - 1;
    // Only one-pixel pens follow the dash pattern; wider pens draw solid lines.
    if (width == 1) {
        DashState dash;
        dash.pattern = PenDashPattern(*dc.state.pen);
        for (int i = 0; i < segments; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            RasterLine(mask, a.x, a.y, b.x, b.y, &dash);
        }
    } else {
        for (int i = 0; i < segments; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            RasterWideLine(mask, a.x, a.y, b.x, b.y, width, true);
        }
    }
    const BrushPaint pen = dc.PaintOfColor(dc.PenColor());
    const BrushPaint gap = dc.PaintOfColor(dc.state.bkColor);
    // In OPAQUE mode the gaps between dashes get the background colour; otherwise nullptr leaves
    // them untouched.
    const bool opaqueGaps = dc.state.bkMode == OPAQUE;
    return PaintMaskRop2(target.surface, target.clip, mask, pen, opaqueGaps ? &gap : nullptr, dc.state.rop2,
                         target.mono);
}

}  // namespace tw::gdi
