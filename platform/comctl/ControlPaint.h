// What the common controls share in drawing: the font they draw with, a
// window DC with that font selected for measuring text, and the answers to
// the font and paint messages.
#pragma once

#include <string>

#include "platform/win32/gdi/windraw.h"
#include "platform/comctl/commctrl.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/user/winuser.h"

namespace tw::comctl {

// The font a common control draws with: its own, or the default GUI font.
HGDIOBJ ControlFont(HFONT font);

// Fills a rectangle with a solid colour.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);

// A control's background colour: the one it was given, or the window colour
// for CLR_NONE.
COLORREF BackgroundOrWindow(COLORREF background);

// Selects a control's font into a DC for a scope.
class ControlFontScope : public controls::SelectScope {
public:
    ControlFontScope(HDC dc, HFONT font) : SelectScope(dc, ControlFont(font)) {}
};

// The window's DC with the control's font selected, for measuring text
// outside a paint pass; released at the end of the scope.
class ControlTextDc {
public:
    ControlTextDc(HWND hwnd, HFONT font) : hwnd_(hwnd), dc_(GetDC(hwnd)), old_(SelectObject(dc_, ControlFont(font))) {}
    ~ControlTextDc()
    {
        SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    ControlTextDc(const ControlTextDc&) = delete;
    ControlTextDc& operator=(const ControlTextDc&) = delete;

    HDC Dc() const { return dc_; }
    TEXTMETRIC Metrics() const;
    SIZE Extent(const std::string& text) const;

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
};

// Whether WM_PRINTCLIENT paints into the DC it brings or is left to
// DefWindowProc.
enum class PrintClient { Ignored, Painted };

// The messages the common controls answer alike, and DefWindowProc for the
// rest: WM_GETFONT gives the font the control keeps (font is null for a
// control that keeps none), WM_ERASEBKGND leaves the background to the
// paint pass, WM_PAINT runs paint(dc, update) between BeginPaint and
// EndPaint, and WM_PRINTCLIENT, where printed, runs it over the given DC and
// the client rectangle.
template <class PaintFn>
LRESULT PaintOrDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const HFONT* font, PrintClient print,
                       PaintFn&& paint)
{
    if (message == WM_GETFONT && font)
        return reinterpret_cast<LRESULT>(*font);
    if (message == WM_ERASEBKGND)
        return TRUE;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_PRINTCLIENT && print == PrintClient::Painted) {
        RECT client{};
        GetClientRect(hwnd, &client);
        paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace tw::comctl
