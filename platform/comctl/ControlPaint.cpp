/*
 * Implements the drawing helpers the common controls share: the font fallback, a solid fill with a
 * brush created and deleted on each call, the window-colour fallback, and text measurement on the
 * scoped DC.
 */
#include "platform/comctl/ControlPaint.h"

namespace tw::comctl {

HGDIOBJ ControlFont(HFONT font)
{
    return font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

COLORREF BackgroundOrWindow(COLORREF background)
{
    return background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : background;
}

TEXTMETRIC ControlTextDc::Metrics() const
{
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    return tm;
}

SIZE ControlTextDc::Extent(const std::string& text) const
{
    SIZE size{};
    GetTextExtentPoint32(dc_, text.c_str(), int(text.size()), &size);
    return size;
}

}  // namespace tw::comctl
