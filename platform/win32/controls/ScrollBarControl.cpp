/*
 * Runs the scroll bar window procedure. Each window keeps a ScrollState: range, page, position,
 * drag position and pressed part. LayoutOf turns that state and the client rect into arrow, track
 * and thumb lengths, which painting and hit-testing share. A press captures the mouse. Arrow and
 * page presses repeat on a timer; a thumb drag moves trackPos and reports SB_THUMBTRACK. Release
 * reports SB_THUMBPOSITION and SB_ENDSCROLL to the parent as WM_VSCROLL or WM_HSCROLL. Size-box
 * styles paint a face and start sizing the root window instead of scrolling.
 */
#include "platform/win32/controls/ScrollBarControl.h"

#include <algorithm>

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/SystemMetrics.h"

namespace tw::controls {

namespace scroll_bar_detail {

constexpr UINT_PTR kRepeatTimer = 1;
// Smallest thumb length, in pixels, when a page is set, so a large range still leaves a thumb that
// can be grabbed.
constexpr int kMinThumb = 8;

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollState {
    HWND hwnd = nullptr;
    int min = 0;
    int max = 100;
    // Zero means no page; the thumb is then as long as an arrow, and MaxPos is max itself.
    UINT page = 0;
    int pos = 0;
    // While dragging, the position the thumb shows and reports; pos stays unchanged until the
    // parent sets it.
    int trackPos = 0;
    // ESB_ flags; only arrows are ever disabled, never the track.
    UINT disabledArrows = ESB_ENABLE_BOTH;
    Part pressed = Part::None;
    bool pressedShown = false;  // the mouse is over the pressed part
    bool dragging = false;
    int dragOffset = 0;  // from the thumb's start to the mouse, along the bar
    bool focused = false;

    DWORD Style() const { return StyleOf(hwnd); }
    bool Vertical() const { return (Style() & SBS_VERT) != 0; }
    bool IsSizeBox() const { return (Style() & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }
    // With a page, the last position at which a whole page still fits: min 0, max 99, page 10
    // gives 90.
    int MaxPos() const { return page == 0 ? max : std::max(min, max - static_cast<int>(page) + 1); }
    // The page must not exceed max - min: for range 0..99, page 99 still scrolls but page 100 does
    // not.
    bool Scrollable() const { return max > min && (page == 0 || static_cast<int>(page) <= max - min); }
};

// Lengths along the bar.
struct Layout {
    int length = 0;
    int arrow = 0;
    int thumbStart = 0;
    int thumbLength = 0;  // 0: no thumb
};

RECT Client(const ScrollState& s)
{
    RECT rect{};
    GetClientRect(s.hwnd, &rect);
    return rect;
}

// Example: vertical bar, 17 wide and 200 tall, range 0..99, page 10, position 45. Arrow 17, track
// 166, thumb max(8, 166*10/100) = 16, span 90. thumbStart = 17 + 150*45/90 = 92.
Layout LayoutOf(const ScrollState& s, int position)
{
    const RECT rect = Client(s);
    Layout l;
    l.length = s.Vertical() ? rect.bottom : rect.right;
    const int thickness = s.Vertical() ? rect.right : rect.bottom;
    // A bar shorter than two thicknesses splits its length between the two arrows.
    l.arrow = std::min(thickness, l.length / 2);
    const int track = l.length - 2 * l.arrow;
    // A disabled or non-scrollable bar gets arrows but thumbLength 0.
    if (!s.Scrollable() || !IsWindowEnabled(s.hwnd))
        return l;
    int thumb = l.arrow;
    if (s.page > 0)
        thumb = std::max(kMinThumb, static_cast<int>(static_cast<long long>(track) * s.page / (s.max - s.min + 1)));
    // A thumb that does not fit the track is not shown at all.
    if (thumb > track)
        return l;
    l.thumbLength = thumb;
    const int span = s.MaxPos() - s.min;
    l.thumbStart = l.arrow + (span > 0 ? static_cast<int>(static_cast<long long>(track - thumb) *
                                                          (std::clamp(position, s.min, s.MaxPos()) - s.min) / span)
                                       : 0);
    return l;
}

int Along(const ScrollState& s, POINT pt)
{
    return s.Vertical() ? pt.y : pt.x;
}

Part PartAt(const ScrollState& s, POINT pt)
{
    if (!ClientContains(s.hwnd, pt))
        return Part::None;
    // Uses trackPos while dragging, so hits match what Paint draws.
    const Layout l = LayoutOf(s, s.dragging ? s.trackPos : s.pos);
    const int at = Along(s, pt);
    if (at < l.arrow)
        return Part::LineUp;
    if (at >= l.length - l.arrow)
        return Part::LineDown;
    // With no thumb, the track between the arrows hits nothing.
    if (l.thumbLength == 0)
        return Part::None;
    if (at < l.thumbStart)
        return Part::PageUp;
    if (at >= l.thumbStart + l.thumbLength)
        return Part::PageDown;
    return Part::Thumb;
}

// The position the thumb stands for when its start is at a point along the bar.
int PositionForThumbStart(const ScrollState& s, int thumbStart)
{
    // Inverse of LayoutOf, rounded to the nearest position. With the example above (travel 150,
    // span 90), offset 75 gives (6750 + 75) / 150 = 45.
    const Layout l = LayoutOf(s, s.pos);
    const int travel = l.length - 2 * l.arrow - l.thumbLength;
    // No room for the thumb to travel: every drag maps to min.
    if (travel <= 0)
        return s.min;
    const int offset = std::clamp(thumbStart - l.arrow, 0, travel);
    const int span = s.MaxPos() - s.min;
    return s.min + static_cast<int>((static_cast<long long>(offset) * span + travel / 2) / travel);
}

// A slice between two points along the bar, spanning its full thickness.
RECT PartRect(const ScrollState& s, int from, int to)
{
    const RECT rect = Client(s);
    if (s.Vertical())
        return RECT{0, from, rect.right, to};
    return RECT{from, 0, to, rect.bottom};
}

// --- telling the parent -------------------------------------------------------------------

void SendScroll(ScrollState& s, int code, int position = 0)
{
    // The position is cut to 16 bits in the high word of wParam; lParam carries the bar's handle.
    HWND parent = GetParent(s.hwnd);
    if (!parent)
        return;
    const UINT message = s.Vertical() ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(parent, message, MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(s.hwnd));
}

bool ArrowDisabled(const ScrollState& s, Part part)
{
    if (part == Part::LineUp)
        return (s.disabledArrows & ESB_DISABLE_LTUP) != 0;
    if (part == Part::LineDown)
        return (s.disabledArrows & ESB_DISABLE_RTDN) != 0;
    return false;
}

// Thumb and None give -1; callers reach this only with arrow or page parts.
int CodeFor(Part part)
{
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return -1;
    }
}

void Redraw(ScrollState& s)
{
    // No erase: Paint fills every part of the client area itself.
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

// --- painting --------------------------------------------------------------------------------

void PaintSizeBox(const ScrollState& s, HDC hdc)
{
    RECT rect = Client(s);
    FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    if (!(s.Style() & SBS_SIZEGRIP))
        return;
    // The grip is square, no larger than a vertical scroll bar's width or the client area.
    const int side = std::min<LONG>(std::min(rect.right, rect.bottom), GetSystemMetrics(SM_CXVSCROLL));
    RECT grip{rect.right - side, rect.bottom - side, rect.right, rect.bottom};
    DrawFrameControl(hdc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void PaintArrow(const ScrollState& s, HDC hdc, Part part, RECT rect)
{
    UINT state = 0;
    if (part == Part::LineUp)
        state = s.Vertical() ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
    else
        state = s.Vertical() ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
    // Shown pushed only while the mouse is still over the pressed part.
    if (s.pressed == part && s.pressedShown)
        state |= DFCS_PUSHED | DFCS_FLAT;
    if (!IsWindowEnabled(s.hwnd) || !s.Scrollable() || ArrowDisabled(s, part))
        state |= DFCS_INACTIVE;
    DrawFrameControl(hdc, &rect, DFC_SCROLL, state);
}

void Paint(ScrollState& s, HDC hdc)
{
    if (s.IsSizeBox()) {
        PaintSizeBox(s, hdc);
        return;
    }
    const Layout l = LayoutOf(s, s.dragging ? s.trackPos : s.pos);
    PaintArrow(s, hdc, Part::LineUp, PartRect(s, 0, l.arrow));
    PaintArrow(s, hdc, Part::LineDown, PartRect(s, l.length - l.arrow, l.length));
    HBRUSH track = ControlBrush(s.hwnd, hdc, WM_CTLCOLORSCROLLBAR);
    const bool hasThumb = l.thumbLength > 0;
    const int thumbEnd = l.thumbStart + l.thumbLength;
    // Without a thumb, one fill covers the whole track.
    RECT before = PartRect(s, l.arrow, hasThumb ? l.thumbStart : l.length - l.arrow);
    FillRect(hdc, &before, s.pressed == Part::PageUp && s.pressedShown ? GetSysColorBrush(COLOR_3DDKSHADOW) : track);
    if (!hasThumb)
        return;
    RECT after = PartRect(s, thumbEnd, l.length - l.arrow);
    FillRect(hdc, &after, s.pressed == Part::PageDown && s.pressedShown ? GetSysColorBrush(COLOR_3DDKSHADOW) : track);
    RECT thumb = PartRect(s, l.thumbStart, thumbEnd);
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    if (s.focused) {
        InflateRect(&thumb, -2, -2);
        DrawFocusRect(hdc, &thumb);
    }
}

// --- mouse --------------------------------------------------------------------------------------

void StartSizing(ScrollState& s, POINT pt)
{
    // Sizing a top-level scroll bar by itself is not attempted.
    HWND top = GetAncestor(s.hwnd, GA_ROOT);
    if (!top || top == s.hwnd)
        return;
    ClientToScreen(s.hwnd, &pt);
    // The grip sizes the window it sits in, from its bottom-right corner.
    SendMessage(top, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, MAKELPARAM(pt.x, pt.y));
}

// Dispatch routes double-clicks here too, so each counts as another press.
void OnButtonDown(ScrollState& s, POINT pt)
{
    if (s.IsSizeBox()) {
        StartSizing(s, pt);
        return;
    }
    // Only WS_TABSTOP bars take the focus on a click.
    if ((s.Style() & WS_TABSTOP) && GetFocus() != s.hwnd)
        SetFocus(s.hwnd);
    const Part part = PartAt(s, pt);
    // Presses on disabled arrows or dead track are ignored and take no capture.
    if (part == Part::None || ArrowDisabled(s, part))
        return;
    // Capture keeps moves and the release coming even when they happen outside the bar.
    SetCapture(s.hwnd);
    s.pressed = part;
    s.pressedShown = true;
    // A thumb press starts a drag without a timer or message; the parent hears nothing until the
    // thumb moves.
    if (part == Part::Thumb) {
        const Layout l = LayoutOf(s, s.pos);
        s.dragging = true;
        s.trackPos = s.pos;
        // Keeps the grab point under the mouse, so the thumb does not jump to the cursor.
        s.dragOffset = Along(s, pt) - l.thumbStart;
        Redraw(s);
        return;
    }
    Redraw(s);
    // The repeat is armed first: the parent may destroy the bar when it hears of the scroll.
    SetTimer(s.hwnd, kRepeatTimer, ScrollBarControl::kFirstRepeatMs, nullptr);
    SendScroll(s, CodeFor(part));
}

// While dragging, SB_THUMBTRACK is sent only when the rounded position changes. Otherwise the move
// only toggles the pushed look as the mouse leaves or returns.
void OnMouseMove(ScrollState& s, POINT pt)
{
    if (s.pressed == Part::None)
        return;
    if (s.dragging) {
        const int position = PositionForThumbStart(s, Along(s, pt) - s.dragOffset);
        if (position == s.trackPos)
            return;
        s.trackPos = position;
        Redraw(s);
        SendScroll(s, SB_THUMBTRACK, position);
        return;
    }
    const bool over = PartAt(s, pt) == s.pressed;
    if (over != s.pressedShown) {
        s.pressedShown = over;
        Redraw(s);
    }
}

// State is reset and capture released before telling the parent. ReleaseCapture's own
// WM_CAPTURECHANGED then reenters here and returns at once.
void EndPress(ScrollState& s, bool notify)
{
    if (s.pressed == Part::None)
        return;
    KillTimer(s.hwnd, kRepeatTimer);
    const bool wasDragging = s.dragging;
    s.pressed = Part::None;
    s.dragging = false;
    if (GetCapture() == s.hwnd)
        ReleaseCapture();
    Redraw(s);
    if (!notify)
        return;
    // The parent may destroy the bar while handling SB_THUMBPOSITION, so the handle is kept to
    // check before SB_ENDSCROLL.
    HWND hwnd = s.hwnd;
    if (wasDragging)
        SendScroll(s, SB_THUMBPOSITION, s.trackPos);
    if (IsWindow(hwnd))
        SendScroll(s, SB_ENDSCROLL);
}

void OnRepeat(ScrollState& s)
{
    // A tick left over after the press ended, or during a drag, stops the timer.
    if (s.pressed == Part::None || s.dragging) {
        KillTimer(s.hwnd, kRepeatTimer);
        return;
    }
    SetTimer(s.hwnd, kRepeatTimer, ScrollBarControl::kRepeatMs, nullptr);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(s.hwnd, &cursor);
    // Page repeats stop once the thumb reaches the mouse.
    if (PartAt(s, cursor) != s.pressed)
        return;
    SendScroll(s, CodeFor(s.pressed));
}

// --- keys ---------------------------------------------------------------------------------------

int CodeForKey(WPARAM vk)
{
    // Left and right map like up and down. Dispatch sends these on key down and SB_ENDSCROLL on
    // the matching key up.
    switch (vk) {
    case VK_UP:
    case VK_LEFT: return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return -1;
    }
}

// --- the SBM_ messages ------------------------------------------------------------------------------

int SetPos(ScrollState& s, int position, bool redraw)
{
    const int previous = s.pos;
    s.pos = std::clamp(position, s.min, s.MaxPos());
    if (redraw)
        Redraw(s);
    return previous;
}

// A max below min collapses to min. The page shrinks to the range size, and the position is
// reclamped. Returns the old position.
int SetRange(ScrollState& s, int min, int max, bool redraw)
{
    const int previous = s.pos;
    s.min = min;
    s.max = std::max(min, max);
    s.page = std::min<UINT>(s.page, static_cast<UINT>(s.max - s.min + 1));
    s.pos = std::clamp(s.pos, s.min, s.MaxPos());
    if (redraw)
        Redraw(s);
    return previous;
}

// Order matters: the range is set first, the page is clamped against it, then the position is
// clamped against MaxPos, which needs both. A null pointer only returns the current position.
LRESULT SetScrollInfoMessage(ScrollState& s, BOOL redraw, const SCROLLINFO* si)
{
    if (!si)
        return s.pos;
    if (si->fMask & SIF_RANGE) {
        s.min = si->nMin;
        s.max = std::max(si->nMin, si->nMax);
    }
    if (si->fMask & SIF_PAGE)
        s.page = std::min<UINT>(si->nPage, static_cast<UINT>(s.max - s.min + 1));
    if (si->fMask & SIF_POS)
        s.pos = si->nPos;
    s.pos = std::clamp(s.pos, s.min, s.MaxPos());
    // Changing range or page resets the arrow flags to match scrollability, replacing any
    // SBM_ENABLE_ARROWS setting.
    if (si->fMask & (SIF_RANGE | SIF_PAGE))
        s.disabledArrows = s.Scrollable() ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
    if (redraw)
        Redraw(s);
    return s.pos;
}

LRESULT GetScrollInfoMessage(const ScrollState& s, SCROLLINFO* si)
{
    if (!si)
        return FALSE;
    if (si->fMask & SIF_RANGE) {
        si->nMin = s.min;
        si->nMax = s.max;
    }
    if (si->fMask & SIF_PAGE)
        si->nPage = s.page;
    if (si->fMask & SIF_POS)
        si->nPos = s.pos;
    if (si->fMask & SIF_TRACKPOS)
        si->nTrackPos = s.dragging ? s.trackPos : s.pos;
    return TRUE;
}

LRESULT Dispatch(ScrollState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = s.hwnd;
    switch (message) {
    case WM_SIZE:
    case WM_ENABLE:
        Redraw(s);
        return 0;
    case WM_SETCURSOR:
        if (s.IsSizeBox() && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
            return TRUE;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Lets dialogs pass arrow keys to the bar instead of moving focus.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = message == WM_SETFOCUS;
        Redraw(s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(s, PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(s, PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        EndPress(s, true);
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window ends the press as a release would, with notifications.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            EndPress(s, true);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer)
            OnRepeat(s);
        return 0;
    case WM_KEYDOWN: {
        const int code = CodeForKey(wParam);
        if (code >= 0 && !s.IsSizeBox())
            SendScroll(s, code);
        return 0;
    }
    case WM_KEYUP:
        if (CodeForKey(wParam) >= 0 && !s.IsSizeBox())
            SendScroll(s, SB_ENDSCROLL);
        return 0;
    case SBM_SETPOS:
        return SetPos(s, static_cast<int>(wParam), lParam != 0);
    case SBM_GETPOS:
        return s.pos;
    case SBM_SETRANGE:
        // SBM_SETRANGE leaves painting to the caller; SBM_SETRANGEREDRAW repaints.
        return SetRange(s, static_cast<int>(wParam), static_cast<int>(lParam), false);
    case SBM_SETRANGEREDRAW:
        return SetRange(s, static_cast<int>(wParam), static_cast<int>(lParam), true);
    case SBM_GETRANGE:
        if (auto* min = reinterpret_cast<LPINT>(wParam))
            *min = s.min;
        if (auto* max = reinterpret_cast<LPINT>(lParam))
            *max = s.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        // Only the two disable bits are kept from wParam.
        s.disabledArrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
        Redraw(s);
        return TRUE;
    case SBM_SETSCROLLINFO:
        return SetScrollInfoMessage(s, static_cast<BOOL>(wParam), reinterpret_cast<const SCROLLINFO*>(lParam));
    case SBM_GETSCROLLINFO:
        return GetScrollInfoMessage(s, reinterpret_cast<SCROLLINFO*>(lParam));
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// A scroll bar stops its repeat timer when it goes.
struct Kind : WindowStateKind<ScrollState> {
    // Without this a pending repeat timer would outlive the bar's state.
    static void Destroy(HWND hwnd, State&) { KillTimer(hwnd, kRepeatTimer); }
};

}  // namespace scroll_bar_detail

// Hands every message to ControlProc with this file's Kind.
LRESULT CALLBACK ScrollBarControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<scroll_bar_detail::Kind>(hwnd, message, wParam, lParam);
}

}  // namespace tw::controls
