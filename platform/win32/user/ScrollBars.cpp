/*
 * Keeps the horizontal and vertical scroll bar state of each window and implements the platform
 * scroll functions on it, along with helpers for hit testing and thumb dragging. The Set and Get
 * functions read or change a ScrollBarState while the window is locked, and forward SB_CTL
 * requests to the control as SBM_ messages. Geometry turns the non-client layout and that state
 * into arrow, track and thumb rectangles relative to the window's top-left corner, and PartAt and
 * PositionAt are built on it. Showing or hiding a bar flips its style bit under the lock, then
 * issues a frame-changing SetWindowPos once the lock is released, so the client area is laid out
 * again.
 */
#include "platform/win32/user/ScrollBars.h"

#include <algorithm>

#include "platform/win32/user/NonClientLayout.h"
#include "platform/win32/user/NonClientPainter.h"
#include "platform/win32/user/UserInternal.h"
#include "platform/win32/user/WindowTree.h"

namespace tw::user {

namespace scroll_bars_detail {

// Smallest thumb length in pixels when a page is set, so a large range still leaves a grabbable
// thumb.
constexpr int kMinThumb = 8;

// Returns null for any bar code other than SB_HORZ and SB_VERT, such as SB_CTL or SB_BOTH.
ScrollBarState* StateOf(Window* w, int bar)
{
    if (bar == SB_HORZ)
        return &w->hScroll;
    if (bar == SB_VERT)
        return &w->vScroll;
    return nullptr;
}

DWORD StyleOf(int bar)
{
    return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

// The largest position the thumb can reach: max - page + 1 with a page.
int MaxPos(const ScrollBarState& s)
{
    if (s.page == 0)
        return s.max;
    // With min 0, max 99 and page 10 this gives 90. A page larger than the range yields min
    // instead of a value below it.
    return std::max(s.min, s.max - static_cast<int>(s.page) + 1);
}


// Shows or hides a bar by its style bit and lets the client area follow.
void ShowBar(HWND hwnd, int bar, bool show)
{
    // The frame change is only requested when the bit really changed, so repeated calls cost
    // nothing. It is issued after the guard goes out of scope.
    bool changed = false;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w)
            return;
        const DWORD bit = StyleOf(bar);
        const DWORD next = show ? (w->style | bit) : (w->style & ~bit);
        changed = next != w->style;
        w->style = next;
    }
    if (changed)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace scroll_bars_detail

ScrollBarGeometry ScrollBars::Geometry(HWND hwnd, int bar)
{
    namespace d = scroll_bars_detail;
    ScrollBarGeometry g;
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return g;
    // The bar rectangle comes from the same layout used for the frame. An empty rectangle means
    // the bar is not shown, and g keeps its zeroed parts.
    const NonClientLayout layout(w->style, w->exStyle, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top,
                                 (w->style & WS_HSCROLL) != 0, (w->style & WS_VSCROLL) != 0, w->menuBarHeight);
    g.vertical = bar == SB_VERT;
    g.bar = g.vertical ? layout.vScroll : layout.hScroll;
    g.present = g.bar.right > g.bar.left && g.bar.bottom > g.bar.top;
    if (!g.present)
        return g;
    const ScrollBarState& s = *d::StateOf(w, bar);
    const int thickness = g.vertical ? g.bar.right - g.bar.left : g.bar.bottom - g.bar.top;
    const int length = g.vertical ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
    // Arrows are squares of the bar's thickness, shrunk to half the length on short bars so the
    // two never overlap.
    const int arrow = std::min(thickness, length / 2);
    const int track = std::max(0, length - 2 * arrow);
    const int range = s.max - s.min + 1;
    // For example, a vertical bar 17 wide and 200 tall with range 0..99 and page 10 gives arrow
    // 17, track 166 and thumb max(8, 166*10/100) = 16. Without a page the thumb is square. The
    // 64-bit product avoids overflow.
    int thumbLength = s.page ? std::max(d::kMinThumb, static_cast<int>(static_cast<long long>(track) * s.page / std::max(range, 1)))
                             : thickness;
    thumbLength = std::min(thumbLength, track);
    const int span = d::MaxPos(s) - s.min;
    // Continuing the example, span is 90, so position 45 puts the thumb (166-16)*45/90 = 75 pixels
    // below the up arrow.
    const int offset = span > 0 ? static_cast<int>(static_cast<long long>(track - thumbLength) * (s.pos - s.min) / span) : 0;
    if (g.vertical) {
        g.upArrow = RECT{g.bar.left, g.bar.top, g.bar.right, g.bar.top + arrow};
        g.downArrow = RECT{g.bar.left, g.bar.bottom - arrow, g.bar.right, g.bar.bottom};
        g.thumb = RECT{g.bar.left, g.upArrow.bottom + offset, g.bar.right, g.upArrow.bottom + offset + thumbLength};
    } else {
        g.upArrow = RECT{g.bar.left, g.bar.top, g.bar.left + arrow, g.bar.bottom};
        g.downArrow = RECT{g.bar.right - arrow, g.bar.top, g.bar.right, g.bar.bottom};
        g.thumb = RECT{g.upArrow.right + offset, g.bar.top, g.upArrow.right + offset + thumbLength, g.bar.bottom};
    }
    // An empty thumb marks a bar with nothing to drag: a single-value range, or both arrows
    // disabled.
    if (range <= 1 || s.disabledArrows == ESB_DISABLE_BOTH)
        g.thumb = RECT{};
    return g;
}

ScrollBarPart ScrollBars::PartAt(HWND hwnd, int bar, POINT screenPt)
{
    const ScrollBarGeometry g = Geometry(hwnd, bar);
    RECT window;
    GetWindowRect(hwnd, &window);
    // Geometry is relative to the window's top-left, so the screen point is shifted by the window
    // rectangle. The tests are half-open, like RECT.
    const POINT p{screenPt.x - window.left, screenPt.y - window.top};
    const auto in = [&](const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
    if (!g.present || !in(g.bar))
        return ScrollBarPart::None;
    if (in(g.upArrow))
        return ScrollBarPart::LineUp;
    if (in(g.downArrow))
        return ScrollBarPart::LineDown;
    if (in(g.thumb))
        return ScrollBarPart::Thumb;
    // The track on either side of the thumb pages toward that side.
    const bool before = g.vertical ? p.y < g.thumb.top : p.x < g.thumb.left;
    return before ? ScrollBarPart::PageUp : ScrollBarPart::PageDown;
}

int ScrollBars::Position(HWND hwnd, int bar)
{
    return GetScrollPos(hwnd, bar);
}

int ScrollBars::PositionAt(HWND hwnd, int bar, POINT screenPt)
{
    namespace d = scroll_bars_detail;
    // Inverse of the thumb placement in Geometry. The point is taken as the thumb's centre,
    // clamped into the free track, and scaled back to a position with rounding.
    const ScrollBarGeometry g = Geometry(hwnd, bar);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &si);
    RECT window;
    GetWindowRect(hwnd, &window);
    const int thumbLength = g.vertical ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
    const int trackStart = g.vertical ? g.upArrow.bottom : g.upArrow.right;
    const int trackEnd = g.vertical ? g.downArrow.top : g.downArrow.left;
    const int room = trackEnd - trackStart - thumbLength;
    // No free track means the thumb cannot move, so the minimum is reported.
    if (room <= 0)
        return si.nMin;
    const int at = (g.vertical ? screenPt.y - window.top : screenPt.x - window.left) - trackStart - thumbLength / 2;
    ScrollBarState s;
    s.min = si.nMin;
    s.max = si.nMax;
    s.page = si.nPage;
    const int span = d::MaxPos(s) - s.min;
    // With room 150 and span 90, a centre 75 pixels in gives (75*90+75)/150 = 45.
    const int pos = s.min + static_cast<int>((static_cast<long long>(std::clamp(at, 0, room)) * span + room / 2) / room);
    return std::clamp(pos, s.min, d::MaxPos(s));
}

// Stores the drag position that GetScrollInfo reports for SIF_TRACKPOS. Unknown windows and bar
// codes are ignored.
void ScrollBars::SetTrackPos(HWND hwnd, int bar, int pos)
{
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return;
    if (ScrollBarState* s = scroll_bars_detail::StateOf(w, bar))
        s->trackPos = pos;
}

}  // namespace tw::user

using tw::user::LockedWindow;
using tw::user::Window;

// SB_CTL: the window is a scroll-bar control, which keeps its own state.
int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    namespace d = tw::user::scroll_bars_detail;
    // A control gets the request as SBM_SETSCROLLINFO, with the redraw flag in wParam.
    if (lpsi && nBar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(lpsi)));
    if (!lpsi || (nBar != SB_HORZ && nBar != SB_VERT))
        return 0;
    int pos;
    bool hide = false;
    bool show = false;
    {
        LockedWindow at(hwnd);
        Window* w = at.window;
        if (!w)
            return 0;
        tw::user::ScrollBarState& s = *d::StateOf(w, nBar);
        if (lpsi->fMask & SIF_RANGE) {
            s.min = lpsi->nMin;
            // A reversed range collapses to a single value at nMin.
            s.max = std::max(lpsi->nMin, lpsi->nMax);
        }
        if (lpsi->fMask & SIF_PAGE)
            s.page = std::min<UINT>(lpsi->nPage, static_cast<UINT>(s.max - s.min + 1));
        if (lpsi->fMask & SIF_POS)
            s.pos = lpsi->nPos;
        // The position is clamped even without SIF_POS, so a smaller range or larger page pulls it
        // back inside.
        s.pos = std::clamp(s.pos, s.min, d::MaxPos(s));
        pos = s.pos;
        // A bar with nothing to scroll goes away unless it was asked to stay disabled.
        const bool needed = s.max > s.min && (s.page == 0 || static_cast<int>(s.page) <= s.max - s.min);
        if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
            if (!needed && !(lpsi->fMask & SIF_DISABLENOSCROLL))
                hide = (w->style & d::StyleOf(nBar)) != 0;
            else if (needed)
                show = !(w->style & d::StyleOf(nBar)) && s.shown;
            // Any range or page change rewrites the arrow state, replacing what EnableScrollBar
            // set.
            s.disabledArrows = (!needed && (lpsi->fMask & SIF_DISABLENOSCROLL)) ? ESB_DISABLE_BOTH : 0;
        }
    }
    // A show or hide relays out the frame. Otherwise the bars are only redrawn when asked.
    if (hide || show)
        d::ShowBar(hwnd, nBar, show);
    else if (redraw)
        tw::user::NonClientPainter::RedrawScrollBars(hwnd);
    // Returns the position after clamping, not necessarily the one passed in.
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
{
    namespace d = tw::user::scroll_bars_detail;
    if (lpsi && nBar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
    if (!lpsi || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    LockedWindow at(hwnd);
    if (!at.window)
        return FALSE;
    const tw::user::ScrollBarState& s = *d::StateOf(at.window, nBar);
    // Only the fields named in fMask are written. The rest of the caller's structure stays as it
    // was.
    if (lpsi->fMask & SIF_RANGE) {
        lpsi->nMin = s.min;
        lpsi->nMax = s.max;
    }
    if (lpsi->fMask & SIF_PAGE)
        lpsi->nPage = s.page;
    if (lpsi->fMask & SIF_POS)
        lpsi->nPos = s.pos;
    if (lpsi->fMask & SIF_TRACKPOS)
        lpsi->nTrackPos = s.trackPos;
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    // The previous position is read before the change, because that is what is returned.
    const int previous = GetScrollPos(hWnd, nBar);
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return previous;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si{sizeof si, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    // Returns TRUE for any existing window, whatever SetScrollInfo returned. The page is kept, but
    // the position is clamped to the new range.
    return tw::user::CheckWindow(hWnd) && (SetScrollInfo(hWnd, nBar, &si, bRedraw), TRUE);
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hWnd, nBar, &si))
        return FALSE;
    // Either output pointer may be null, and that value is simply not reported.
    if (lpMinPos)
        *lpMinPos = si.nMin;
    if (lpMaxPos)
        *lpMaxPos = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    namespace d = tw::user::scroll_bars_detail;
    // For a control, the whole control window is shown or hidden.
    if (wBar == SB_CTL) {
        if (!tw::user::CheckWindow(hWnd))
            return FALSE;
        ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    {
        LockedWindow at(hWnd);
        Window* w = at.window;
        if (!w)
            return FALSE;
        // The shown flag is stored first, so a later SetScrollInfo knows whether it may show the
        // bar again.
        if (wBar == SB_HORZ || wBar == SB_BOTH)
            w->hScroll.shown = bShow != FALSE;
        if (wBar == SB_VERT || wBar == SB_BOTH)
            w->vScroll.shown = bShow != FALSE;
    }
    // Each bar's frame change runs after the lock above is released.
    if (wBar == SB_HORZ || wBar == SB_BOTH)
        d::ShowBar(hWnd, SB_HORZ, bShow != FALSE);
    if (wBar == SB_VERT || wBar == SB_BOTH)
        d::ShowBar(hWnd, SB_VERT, bShow != FALSE);
    return TRUE;
}

// FALSE when the arrows were already in the asked state, as on the platform.
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    if (wSBflags == SB_CTL) {
        // A control with both arrows disabled is a disabled window.
        if (!tw::user::CheckWindow(hWnd))
            return FALSE;
        // Disabling both arrows or enabling both also disables or enables the control window.
        // Mixed settings leave the window as it is.
        const bool wholeBar = (wArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || wArrows == ESB_ENABLE_BOTH;
        if (wholeBar)
            EnableWindow(hWnd, wArrows == ESB_ENABLE_BOTH);
        return static_cast<BOOL>(SendMessage(hWnd, SBM_ENABLE_ARROWS, wArrows, 0));
    }
    bool changed = false;
    {
        LockedWindow at(hWnd);
        Window* w = at.window;
        if (!w)
            return FALSE;
        const auto apply = [&](tw::user::ScrollBarState& s) {
            // The flags are stored as given. With SB_BOTH, one bar changing is enough to redraw
            // and return TRUE.
            changed |= s.disabledArrows != wArrows;
            s.disabledArrows = wArrows;
        };
        if (wSBflags == SB_HORZ || wSBflags == SB_BOTH)
            apply(w->hScroll);
        if (wSBflags == SB_VERT || wSBflags == SB_BOTH)
            apply(w->vScroll);
    }
    if (changed)
        tw::user::NonClientPainter::RedrawScrollBars(hWnd);
    return changed ? TRUE : FALSE;
}
