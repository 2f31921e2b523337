/*
 * Paints a window's non-client parts on a DC clipped to the frame: borders and edges, caption
 * gradient, icon, title, caption buttons, scroll bars and the menu bar. Each paint first copies
 * the window's state into a FrameSnapshot under the user mutex. It then releases the lock, builds
 * a NonClientLayout from the snapshot and draws from those two alone. Which caption button looks
 * pressed is a separate mutex-guarded pair: PressCaptionButton writes it and PaintCaptionButtons
 * reads it. RedrawScrollBars repaints only the bars and counts its calls for TakeScrollBarRedraws.
 */
#include "platform/win32/user/NonClientPainter.h"

#include <atomic>
#include <mutex>
#include <string>

#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/RectFunctions.h"
#include "platform/win32/user/MenuBarHook.h"
#include "platform/win32/user/NonClientLayout.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/ScrollBars.h"
#include "platform/win32/user/WindowTree.h"

namespace tw::user {

namespace nonclient_painter_detail {

// A copy of the fields painting needs, so drawing runs without holding the user mutex; sizes are
// window-relative, with the frame starting at 0,0.
struct FrameSnapshot {
    DWORD style = 0;
    DWORD exStyle = 0;
    int width = 0;
    int height = 0;
    int menuBarHeight = 0;
    bool active = false;
    std::string title;
    HICON icon = nullptr;
};

// One pressed caption button for the whole process: g_pressedHit applies only while
// g_pressedWindow is the window being painted.
std::mutex g_pressedMutex;
HWND g_pressedWindow = nullptr;
int g_pressedHit = 0;

// Returns false for a handle not in the tree. The icon falls back in this order: the window's
// small icon, the class's small icon, the window's big icon, the class icon.
bool Snapshot(HWND hwnd, FrameSnapshot& out)
{
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return false;
    out.style = w->style;
    out.exStyle = w->exStyle;
    out.width = w->rect.right - w->rect.left;
    out.height = w->rect.bottom - w->rect.top;
    out.menuBarHeight = w->menuBarHeight;
    out.active = w->captionActive;
    out.title = w->text;
    out.icon = w->iconSmall ? w->iconSmall : (w->cls ? w->cls->iconSmall : nullptr);
    if (!out.icon)
        out.icon = w->iconBig ? w->iconBig : (w->cls ? w->cls->icon : nullptr);
    return true;
}

void Fill(HDC hdc, RECT r, int colour)
{
    FillRect(hdc, &r, GetSysColorBrush(colour));
}

// Borders: a raised 3-D edge outside, then the border colour (sizing frames)
// or the face colour (fixed frames) up to the frame's thickness.
void PaintBorders(HDC hdc, const FrameSnapshot& f, const NonClientLayout& layout)
{
    RECT r{0, 0, f.width, f.height};
    // A one-pixel frame is a single line in the frame colour. A wider one starts with the
    // two-pixel raised edge, which BF_ADJUST shrinks r past. The loop then adds one-pixel rings up
    // to the thickness, so a frame of 4 gets two rings.
    if (layout.frame == 1) {
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    } else if (layout.frame > 1) {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        const int colour = layout.thickFrame ? (f.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER) : COLOR_3DFACE;
        for (int i = 2; i < layout.frame; ++i) {
            FrameRect(hdc, &r, GetSysColorBrush(colour));
            InflateRect(&r, -1, -1);
        }
    }
    // Client and static edges sit inside the frame below the caption; with both styles the static
    // edge lands inside the client edge, since BF_ADJUST shrinks inner.
    const int edge = NonClientLayout::EdgeWidth(f.exStyle);
    if (edge > 0) {
        RECT inner{layout.frame, layout.frame + layout.captionHeight, f.width - layout.frame, f.height - layout.frame};
        if (f.exStyle & WS_EX_CLIENTEDGE)
            DrawEdge(hdc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        if (f.exStyle & WS_EX_STATICEDGE)
            DrawEdge(hdc, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
}

void PaintCaptionBackground(HDC hdc, const RECT& caption, bool active)
{
    // The gradient runs horizontally from the caption colour to its gradient colour; TRIVERTEX
    // takes 16-bit channels, so each 8-bit channel is shifted up by 8.
    const COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    TRIVERTEX vertices[2] = {
        {caption.left, caption.top, static_cast<COLOR16>(GetRValue(from) << 8), static_cast<COLOR16>(GetGValue(from) << 8),
         static_cast<COLOR16>(GetBValue(from) << 8), 0},
        {caption.right, caption.bottom, static_cast<COLOR16>(GetRValue(to) << 8), static_cast<COLOR16>(GetGValue(to) << 8),
         static_cast<COLOR16>(GetBValue(to) << 8), 0},
    };
    GRADIENT_RECT mesh{0, 1};
    // If GradientFill fails, the caption gets a flat fill in the first colour.
    if (!GradientFill(hdc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_H))
        Fill(hdc, caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The line under the caption belongs to the frame.
    Fill(hdc, RECT{caption.left, caption.bottom, caption.right, caption.bottom + 1}, COLOR_3DFACE);
}

void PaintCaptionText(HDC hdc, const FrameSnapshot& f, const NonClientLayout& layout)
{
    RECT text = layout.caption;
    // The title starts 2 pixels past the icon, if there is one. It ends 2 pixels before the
    // minimise button, or before the close button when there is no minimise button.
    text.left += (layout.sysMenuIcon.right > 0 ? layout.sysMenuIcon.right - layout.caption.left : 0) + 2;
    if (layout.minButton.left > 0)
        text.right = layout.minButton.left - 2;
    else if (layout.closeButton.left > 0)
        text.right = layout.closeButton.left - 2;
    // The font is created for each paint and deleted once deselected, so no GDI font outlives the
    // paint.
    LOGFONTA lf = tw::gdi::DefaultGuiLogFont(true);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(f.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX keeps an ampersand in the title from turning into an underline; DT_END_ELLIPSIS
    // shortens a title too long for the space.
    DrawText(hdc, f.title.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(hdc, oldFont);
    DeleteObject(font);
}

void PaintCaptionButtons(HDC hdc, HWND hwnd, const FrameSnapshot& f, const NonClientLayout& layout)
{
    // Copied under its own mutex so the lock is not held while drawing.
    int pressedHit = 0;
    {
        std::lock_guard lock(g_pressedMutex);
        if (g_pressedWindow == hwnd)
            pressedHit = g_pressedHit;
    }
    const auto button = [&](RECT r, UINT kind, int hit, bool enabled) {
        // A layout rectangle with no width marks a button the window lacks.
        if (r.right <= r.left)
            return;
        UINT state = kind;
        if (pressedHit == hit)
            state |= DFCS_PUSHED;
        if (!enabled)
            state |= DFCS_INACTIVE;
        DrawFrameControl(hdc, &r, DFC_CAPTION, state);
    };
    button(layout.closeButton, DFCS_CAPTIONCLOSE, HTCLOSE, true);
    // Maximise and minimise show the restore glyph while the window is in that state, and draw
    // inactive without the matching box style; close is always enabled.
    button(layout.maxButton, (f.style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX, HTMAXBUTTON,
           (f.style & WS_MAXIMIZEBOX) != 0);
    button(layout.minButton, (f.style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN, HTMINBUTTON,
           (f.style & WS_MINIMIZEBOX) != 0);
}

void PaintScrollBar(HDC hdc, HWND hwnd, int bar)
{
    const ScrollBarGeometry g = ScrollBars::Geometry(hwnd, bar);
    if (!g.present)
        return;
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &si);
    // An empty thumb rectangle marks a bar with nothing to scroll: its arrows draw inactive and no
    // thumb is drawn.
    const bool disabled = RectRegion::IsEmptyRect(g.thumb);
    RECT up = g.upArrow;
    RECT down = g.downArrow;
    const UINT inactive = disabled ? DFCS_INACTIVE : 0;
    DrawFrameControl(hdc, &up, DFC_SCROLL, (g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
    DrawFrameControl(hdc, &down, DFC_SCROLL, (g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
    // The track is the gap between the two arrows, across the bar's thickness.
    RECT track = g.vertical ? RECT{g.bar.left, up.bottom, g.bar.right, down.top}
                            : RECT{up.right, g.bar.top, down.left, g.bar.bottom};
    Fill(hdc, track, COLOR_SCROLLBAR);
    if (!disabled) {
        RECT thumb = g.thumb;
        Fill(hdc, thumb, COLOR_3DFACE);
        DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
    }
}

}  // namespace nonclient_painter_detail

namespace nonclient_painter_detail {

// A DC on the window's frame only: the client area keeps what its owner drew.
HDC FrameDC(HWND hwnd, const FrameSnapshot& f, const NonClientLayout& layout)
{
    // Starts from the whole window on screen and cuts out the client area, moved from
    // window-relative to screen coordinates; a minimised window keeps the whole area.
    RectRegion limit;
    RECT windowOnScreen;
    GetWindowRect(hwnd, &windowOnScreen);
    limit.Add(windowOnScreen);
    if (!(f.style & WS_MINIMIZE))
        limit.Subtract(RECT{windowOnScreen.left + layout.client.left, windowOnScreen.top + layout.client.top,
                            windowOnScreen.left + layout.client.right, windowOnScreen.top + layout.client.bottom});
    // wholeWindow puts the DC's origin at the window's top-left corner, matching the 0,0-based
    // layout.
    return Painting::WindowDC(hwnd, true, 0, &limit);
}

void PaintScrollBars(HDC hdc, HWND hwnd, const FrameSnapshot& f, const NonClientLayout& layout)
{
    if (f.style & WS_VSCROLL)
        PaintScrollBar(hdc, hwnd, SB_VERT);
    if (f.style & WS_HSCROLL)
        PaintScrollBar(hdc, hwnd, SB_HORZ);
    // The box where both bars meet is filled only when the layout gives it width.
    if (layout.sizeBox.right > layout.sizeBox.left)
        Fill(hdc, layout.sizeBox, COLOR_3DFACE);
}

NonClientLayout LayoutOf(const FrameSnapshot& f)
{
    return NonClientLayout(f.style, f.exStyle, f.width, f.height, (f.style & WS_HSCROLL) != 0,
                           (f.style & WS_VSCROLL) != 0, f.menuBarHeight);
}

}  // namespace nonclient_painter_detail

void NonClientPainter::Paint(HWND hwnd)
{
    namespace d = nonclient_painter_detail;
    d::FrameSnapshot f;
    if (!d::Snapshot(hwnd, f))
        return;
    const NonClientLayout layout = d::LayoutOf(f);
    // A client rectangle covering the whole window leaves no frame, caption, bars or menu to draw.
    if (layout.client.left == 0 && layout.client.top == 0 && layout.client.right == f.width &&
        layout.client.bottom == f.height)
        return;  // no frame at all
    HDC hdc = d::FrameDC(hwnd, f, layout);
    if (!hdc)
        return;
    d::PaintBorders(hdc, f, layout);
    if (layout.captionHeight) {
        d::PaintCaptionBackground(hdc, layout.caption, f.active);
        // The icon is drawn at 16 by 16 pixels, whatever size it has.
        if (f.icon && layout.sysMenuIcon.right > layout.sysMenuIcon.left)
            DrawIconEx(hdc, layout.sysMenuIcon.left, layout.sysMenuIcon.top, f.icon, 16, 16, 0, nullptr, DI_NORMAL);
        d::PaintCaptionText(hdc, f, layout);
        d::PaintCaptionButtons(hdc, hwnd, f, layout);
    }
    d::PaintScrollBars(hdc, hwnd, f, layout);
    // The menu bar is drawn by MenuBarHook, and not for a minimised window.
    if (layout.menuBar.bottom > layout.menuBar.top && !(f.style & WS_MINIMIZE))
        MenuBarHook::Paint(hwnd, hdc, layout.menuBar);
    ReleaseDC(hwnd, hdc);
}

namespace {
// Counts RedrawScrollBars calls; exchange(0) reads and resets in one step, so an increment from
// another thread is not lost between the two.
std::atomic<size_t> g_scrollBarRedraws{0};
}  // namespace

size_t NonClientPainter::TakeScrollBarRedraws() { return g_scrollBarRedraws.exchange(0); }

void NonClientPainter::RedrawScrollBars(HWND hwnd)
{
    namespace d = nonclient_painter_detail;
    // Counted before any check, so a call on a window without bars still counts.
    ++g_scrollBarRedraws;
    d::FrameSnapshot f;
    // The style is checked first, so a window without scroll bars never takes the snapshot's lock.
    if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) || !d::Snapshot(hwnd, f))
        return;
    const NonClientLayout layout = d::LayoutOf(f);
    HDC hdc = d::FrameDC(hwnd, f, layout);
    if (!hdc)
        return;
    d::PaintScrollBars(hdc, hwnd, f, layout);
    ReleaseDC(hwnd, hdc);
}

void NonClientPainter::SetActiveCaption(HWND hwnd, bool active)
{
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w)
            return;
        // The active state lives in the tree, where Snapshot reads it; the lock is dropped before
        // the repaint because Snapshot takes it again.
        w->captionActive = active;
    }
    RedrawCaption(hwnd);
}

void NonClientPainter::RedrawCaption(HWND hwnd)
{
    // A hidden window is not drawn; the stored state shows at its next paint.
    if (IsWindowVisible(hwnd))
        Paint(hwnd);
}

void NonClientPainter::PressCaptionButton(HWND hwnd, int hit, bool pressed)
{
    {
        std::lock_guard lock(nonclient_painter_detail::g_pressedMutex);
        // A release clears the pair whatever window it names, so at most one button looks pressed
        // at a time.
        nonclient_painter_detail::g_pressedWindow = pressed ? hwnd : nullptr;
        nonclient_painter_detail::g_pressedHit = pressed ? hit : 0;
    }
    RedrawCaption(hwnd);
}

}  // namespace tw::user
