/*
 * Moves, sizes, restacks, shows and hides windows, and works out where minimised and maximised
 * windows go. Each SetWindowPos-style request becomes a Change, and Run takes a whole batch
 * through three passes. Prepare normalises flags and sends WM_WINDOWPOSCHANGING. Apply writes
 * rectangle, client area, z-order and visibility into the window tree, then copies or invalidates
 * screen pixels. Finish activates the window, paints it and sends WM_WINDOWPOSCHANGED. The window
 * system's lock is held only around tree reads and writes and is dropped before any message is
 * sent, so each step looks the window up again; deferred batches live in a separate mutex-guarded
 * map.
 */
#include "platform/win32/user/WindowPosition.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/display/Display.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/user/NonClientLayout.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/UserInternal.h"
#include "platform/win32/user/WindowTree.h"

// Internal WINDOWPOS flags the platform sets for DefWindowProc's benefit:
// WM_MOVE and WM_SIZE follow the client area, not the window rectangle.
#define TW_SWP_NOCLIENTSIZE 0x0800
// Apply sets these after recalculating the client, when the client origin or client size came out
// the same as before.
#define TW_SWP_NOCLIENTMOVE 0x1000

namespace tw::user {

namespace window_position_detail {

// Minimised top-level windows go where the platform parks them when a
// task bar shows them: off the screen.
constexpr int kHiddenIconPos = -32000;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Guards g_deferred and g_nextDefer, separately from the window system's lock.
std::mutex g_deferMutex;
// One list of changes per deferred batch, keyed by the value BeginDeferWindowPos handed out;
// DeferWindowPos keeps at most one Change per window.
std::map<uintptr_t, std::vector<WindowPosition::Change>> g_deferred;
// Handles step by 4, so successive batches get 0x5000, 0x5004, 0x5008.
uintptr_t g_nextDefer = 0x5000;

// A moved window's pixels go with it, as the platform copies them; only
// what could not be copied (it was hidden before) is painted again.
void CarryPixels(HWND hwnd, const RectRegion& oldVisible, const RECT& oldScreenRect)
{
    RECT now;
    GetWindowRect(hwnd, &now);
    // How far the window moved on screen; for example, a left edge going from 100 to 130 gives dx
    // 30.
    const int dx = now.left - oldScreenRect.left;
    const int dy = now.top - oldScreenRect.top;
    // Each old visible rectangle is shifted by dx, dy and clipped against the new visible region,
    // so copied holds only areas that were shown before and are still shown.
    const RectRegion newVisible = Painting::VisibleRegion(hwnd, false, 0);
    RectRegion copied;
    for (const RECT& from : oldVisible.Rects()) {
        const RECT to{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};
        for (const RECT& visible : newVisible.Rects())
            copied.Add(RectRegion::Intersection(to, visible));
    }
    if (!copied.IsEmpty() && !oldVisible.IsEmpty()) {
        // Through a bitmap, so that source and destination may overlap.
        const RECT source = oldVisible.Bounds();
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // The bitmap covers the bounding box of the old visible area. Each destination reads back
        // from its own position minus dx, dy, relative to that box's top-left corner.
        HBITMAP bits = CreateCompatibleBitmap(screen, source.right - source.left, source.bottom - source.top);
        HGDIOBJ old = SelectObject(memory, bits);
        BitBlt(memory, 0, 0, source.right - source.left, source.bottom - source.top, screen, source.left, source.top,
               SRCCOPY);
        for (const RECT& r : copied.Rects())
            BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left - dx - source.left,
                   r.top - dy - source.top, SRCCOPY);
        // The previous object is selected back before the bitmap is deleted, then the screen DC is
        // released.
        SelectObject(memory, old);
        DeleteObject(bits);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    // Whatever of the new visible region no copy covered is invalidated; with nothing copied, that
    // is the whole new visible region.
    RectRegion missing = newVisible;
    for (const RECT& r : copied.Rects())
        missing.Subtract(r);
    for (const RECT& r : missing.Rects())
        InvalidateScreenAreaOf(hwnd, r);
}

}  // namespace window_position_detail

// Maximised size is the work area grown by the outer frame on every side, and its position moves
// up and left by that frame, so the frame sits just outside the work area. For example, a
// 1920x1040 work area at 0,0 with a 4-pixel frame gives 1928x1048 at -4,-4. An unknown handle gets
// a frame of 0.
MINMAXINFO WindowPosition::DefaultMinMax(HWND hwnd)
{
    namespace d = window_position_detail;
    UserGuard guard(UserMutex());
    MINMAXINFO mmi{};
    Window* w = Tree().Find(hwnd);
    const RECT work = tw::gdi::WorkArea();
    const int frame = w ? NonClientLayout::OuterFrame(w->style, w->exStyle) : 0;
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    mmi.ptMaxSize = POINT{workWidth + 2 * frame, workHeight + 2 * frame};
    mmi.ptMaxPosition = POINT{work.left - frame, work.top - frame};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    return mmi;
}

// Starts from the defaults, so the window procedure only changes what it needs; DefaultMinMax's
// lock is released before the message goes out.
MINMAXINFO WindowPosition::QueryMinMax(HWND hwnd)
{
    MINMAXINFO mmi = DefaultMinMax(hwnd);
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

// Window and client rectangles are read under the lock. The lock is dropped for WM_NCCALCSIZE and
// taken again to store the answer, and a window destroyed meanwhile ends the call.
void WindowPosition::RecalcClient(HWND hwnd, WINDOWPOS* pos, const RECT* previousRect, const RECT* previousClient)
{
    RECT windowRect;
    RECT oldWindowRect;
    RECT oldClient;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w)
            return;
        windowRect = w->rect;
        oldWindowRect = previousRect ? *previousRect : w->rect;
        // clientRect is relative to the window's own rect, so shifting it by the old window origin
        // puts the old client area in the same coordinates as rgrc.
        const RECT client = previousClient ? *previousClient : w->clientRect;
        oldClient = RECT{oldWindowRect.left + client.left, oldWindowRect.top + client.top,
                         oldWindowRect.left + client.right, oldWindowRect.top + client.bottom};
    }
    RECT client = windowRect;
    // Without a WINDOWPOS, the short form is sent: one rectangle, window rect in and client rect
    // out.
    if (!pos) {
        SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    } else {
        // The long form passes the new window, old window and old client rectangles in rgrc[0..2];
        // rgrc[0] returns the new client area.
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = windowRect;
        params.rgrc[1] = oldWindowRect;
        params.rgrc[2] = oldClient;
        params.lppos = pos;
        SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        client = params.rgrc[0];
    }
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return;
    // The answer is made window-relative again and clamped to a non-negative size; a reply with
    // right left of left yields zero width.
    w->clientRect = RECT{client.left - w->rect.left, client.top - w->rect.top, client.right - w->rect.left,
                         client.bottom - w->rect.top};
    w->clientRect.right = std::max(w->clientRect.right, w->clientRect.left);
    w->clientRect.bottom = std::max(w->clientRect.bottom, w->clientRect.top);
}

// Client top-left in the parent's coordinates, the window's rect plus its client offset; an
// unknown handle gives 0,0.
POINT WindowPosition::ClientOriginInParent(HWND hwnd)
{
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return POINT{0, 0};
    return POINT{w->rect.left + w->clientRect.left, w->rect.top + w->clientRect.top};
}

RECT WindowPosition::MinimizedRect(HWND hwnd)
{
    namespace d = window_position_detail;
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return RECT{};
    // A stored icon position other than -1,-1 wins, sized by the minimised-window metrics.
    if (w->minPosition.x != -1 || w->minPosition.y != -1)
        return RECT{w->minPosition.x, w->minPosition.y, w->minPosition.x + GetSystemMetrics(SM_CXMINIMIZED),
                    w->minPosition.y + GetSystemMetrics(SM_CYMINIMIZED)};
    if (Tree().IsTopLevel(w))
        return RECT{d::kHiddenIconPos, d::kHiddenIconPos, d::kHiddenIconPos + GetSystemMetrics(SM_CXMINIMIZED),
                    d::kHiddenIconPos + GetSystemMetrics(SM_CYMINIMIZED)};
    // Minimised child windows line up along the bottom of their parent.
    const int parentHeight = w->parent->clientRect.bottom - w->parent->clientRect.top;
    return RECT{0, parentHeight - GetSystemMetrics(SM_CYMINIMIZED), GetSystemMetrics(SM_CXMINIMIZED), parentHeight};
}

RECT WindowPosition::MaximizedRect(HWND hwnd)
{
    // Everything is copied under the lock, which is released before QueryMinMax sends
    // WM_GETMINMAXINFO.
    bool topLevel;
    RECT parentClient{};
    DWORD style = 0;
    DWORD exStyle = 0;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w)
            return RECT{};
        topLevel = Tree().IsTopLevel(w);
        parentClient = RECT{0, 0, w->parent->clientRect.right - w->parent->clientRect.left,
                            w->parent->clientRect.bottom - w->parent->clientRect.top};
        style = w->style;
        exStyle = w->exStyle;
    }
    if (!topLevel) {
        // A child fills its parent's client with its frame and edge pushed just outside it; a
        // 300x200 client and a 3-pixel total give -3,-3,303,203.
        const int frame = NonClientLayout::OuterFrame(style, exStyle) + NonClientLayout::EdgeWidth(exStyle);
        return RECT{-frame, -frame, parentClient.right + frame, parentClient.bottom + frame};
    }
    // A top-level window takes its rectangle from WM_GETMINMAXINFO, so the window procedure can
    // change it.
    const MINMAXINFO mmi = QueryMinMax(hwnd);
    return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// An unknown handle or the desktop is marked skipped and returns false; Apply and Finish then do
// nothing for it.
bool WindowPosition::Prepare(Change& change)
{
    {
        LockedWindow at(change.pos.hwnd);
        Window* w = at.window;
        if (!w || w == Tree().Desktop()) {
            change.skip = true;
            return false;
        }
        change.wasVisible = Tree().IsVisible(w);
        change.oldScreenRect = Tree().ScreenRect(w);
        // Starts at the window's screen rect and is clipped by each ancestor's client area up to
        // the desktop, so it covers only what could have been seen.
        change.oldShownRect = change.oldScreenRect;
        for (const Window* x = w->parent; x != nullptr && x != Tree().Desktop(); x = x->parent)
            change.oldShownRect = RectRegion::Intersection(change.oldShownRect, Tree().ScreenClientRect(x));
        UINT& flags = change.pos.flags;
        // Showing a shown window or hiding a hidden one is dropped, so the later passes see no
        // visibility change.
        if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE))
            flags &= ~SWP_SHOWWINDOW;
        if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE))
            flags &= ~SWP_HIDEWINDOW;
        // Placing a window after itself counts as no z-order change.
        if (change.pos.hwndInsertAfter == change.pos.hwnd)
            flags |= SWP_NOZORDER;
        // Only top-level windows may be activated by a position change.
        if (!Tree().IsTopLevel(w))
            flags |= SWP_NOACTIVATE;
    }
    // Sent outside the lock; the window procedure may rewrite change.pos, and Apply uses whatever
    // it left.
    if (!(change.pos.flags & SWP_NOSENDCHANGING))
        SendMessage(change.pos.hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&change.pos));
    return true;
}

// Writes the tree in two locked spans around RecalcClient, then picks the repaint. Pixels are
// carried for a plain move; the whole window is invalidated when it appears, resizes or changes
// frame; otherwise only areas uncovered by siblings are invalidated.
void WindowPosition::Apply(Change& change)
{
    namespace d = window_position_detail;
    if (change.skip)
        return;
    HWND hwnd = change.pos.hwnd;
    UINT& flags = change.pos.flags;
    bool geometryChanged = false;
    RECT oldRect{};
    RECT oldClient{};
    // What the window showed, so that a plain move can carry its pixels along.
    const RectRegion oldVisible = change.wasVisible ? Painting::VisibleRegion(hwnd, false, 0) : RectRegion{};
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w) {
            change.skip = true;
            return;
        }
        RECT next = w->rect;
        // A move keeps the old size; a 200x100 window moved to 50,60 becomes 50,60,250,160.
        if (!(flags & SWP_NOMOVE)) {
            next = RECT{change.pos.x, change.pos.y, change.pos.x + (next.right - next.left),
                        change.pos.y + (next.bottom - next.top)};
        }
        if (!(flags & SWP_NOSIZE)) {
            // Negative widths and heights are taken as 0.
            next.right = next.left + std::max(change.pos.cx, 0);
            next.bottom = next.top + std::max(change.pos.cy, 0);
        }
        // NOMOVE and NOSIZE are added when the result matches the old rect, so the repaint and
        // WM_WINDOWPOSCHANGED see only real changes.
        if (next.left == w->rect.left && next.top == w->rect.top)
            flags |= SWP_NOMOVE;
        if (next.right - next.left == w->rect.right - w->rect.left &&
            next.bottom - next.top == w->rect.bottom - w->rect.top)
            flags |= SWP_NOSIZE;
        geometryChanged = !d::SameRect(next, w->rect);
        oldRect = w->rect;
        oldClient = w->clientRect;
        w->rect = next;
    }
    // The client is recomputed only when the rect differs or the frame changed, using the long
    // WM_NCCALCSIZE form with the old rectangles.
    if (geometryChanged || (flags & SWP_FRAMECHANGED))
        RecalcClient(hwnd, &change.pos, &oldRect, &oldClient);
    bool zChanged = false;
    std::vector<RECT> uncovered;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w) {
            change.skip = true;
            return;
        }
        // normalRect follows the window only while it is neither minimised nor maximised.
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            w->normalRect = w->rect;
        // Client origins are compared as window origin plus client offset, so a frame change that
        // shifts the client counts as a client move.
        if (w->rect.left + w->clientRect.left == oldRect.left + oldClient.left &&
            w->rect.top + w->clientRect.top == oldRect.top + oldClient.top)
            flags |= TW_SWP_NOCLIENTMOVE;
        if (w->clientRect.right - w->clientRect.left == oldClient.right - oldClient.left &&
            w->clientRect.bottom - w->clientRect.top == oldClient.bottom - oldClient.top)
            flags |= TW_SWP_NOCLIENTSIZE;
        if (!(flags & SWP_NOZORDER)) {
            HWND after = change.pos.hwndInsertAfter;
            if (after == HWND_TOPMOST)
                w->exStyle |= WS_EX_TOPMOST;
            else if (after == HWND_NOTOPMOST)
                w->exStyle &= ~WS_EX_TOPMOST;
            const auto& siblings = w->parent->children;
            // Siblings before w are the ones in front. After Restack, any that no longer come
            // before w have been passed, and their screen rects are collected as newly uncovered.
            const std::vector<Window*> above(siblings.begin(), std::find(siblings.begin(), siblings.end(), w));
            Tree().Restack(w, after);
            // What the siblings that were in front used to hide is now to be shown.
            const auto nowAt = std::find(siblings.begin(), siblings.end(), w);
            for (Window* sibling : above) {
                if ((sibling->style & WS_VISIBLE) && std::find(siblings.begin(), nowAt, sibling) == nowAt) {
                    zChanged = true;
                    uncovered.push_back(Tree().ScreenRect(sibling));
                }
            }
        }
        const DWORD shownBefore = w->style & WS_VISIBLE;
        if (flags & SWP_SHOWWINDOW)
            w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            w->style &= ~WS_VISIBLE;
        // The tree is told only of a real change in WS_VISIBLE.
        if ((w->style & WS_VISIBLE) != shownBefore)
            Tree().NoteShownOrHidden(w);
        change.nowVisible = Tree().IsVisible(w);
        // Marks a visible top-level window that became hidden; Run acts on this once the whole
        // batch has finished.
        change.topLevelWentAway = Tree().IsTopLevel(w) && change.wasVisible && !change.nowVisible;
        // pos is rewritten with the final rect, so WM_WINDOWPOSCHANGED reports where the window
        // ended up rather than what was asked.
        change.pos.x = w->rect.left;
        change.pos.y = w->rect.top;
        change.pos.cx = w->rect.right - w->rect.left;
        change.pos.cy = w->rect.bottom - w->rect.top;
    }
    // With NOREDRAW nothing is copied or invalidated, and the window does not count towards Run's
    // repaint of uncovered areas.
    if (flags & SWP_NOREDRAW) {
        change.topLevelWentAway = false;
        return;
    }
    // A plain move changes position only: the window is visible before and after, and neither
    // FRAMECHANGED nor NOCOPYBITS is set.
    const bool plainMove = geometryChanged && (flags & SWP_NOSIZE) &&
                           !(flags & (SWP_FRAMECHANGED | SWP_NOCOPYBITS)) && change.wasVisible && change.nowVisible;
    // When a visible window hides or changes geometry, its old shown area is invalidated so what
    // lay behind it repaints.
    if (change.wasVisible && (!change.nowVisible || geometryChanged))
        InvalidateScreenArea(change.oldShownRect, hwnd);
    if (plainMove) {
        d::CarryPixels(hwnd, oldVisible, change.oldScreenRect);
    } else if (change.nowVisible && (!change.wasVisible || geometryChanged || (flags & SWP_FRAMECHANGED))) {
        InvalidateWholeWindow(hwnd);
    } else if (change.nowVisible && zChanged) {
        for (const RECT& area : uncovered)
            InvalidateScreenAreaOf(hwnd, area);
    }
}

// Runs only after every change in the batch has been applied.
void WindowPosition::Finish(Change& change)
{
    if (change.skip)
        return;
    HWND hwnd = change.pos.hwnd;
    const UINT flags = change.pos.flags;
    // A child window, also one whose parent is the desktop, is never activated.
    const bool refusesActivation =
        (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) || (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD);
    if (!(flags & SWP_NOACTIVATE) && change.nowVisible && IsWindowEnabled(hwnd) && !refusesActivation)
        ActivateWindow(hwnd, WA_ACTIVE);
    // Frame and background are painted at once when the window appeared, resized or changed frame;
    // a plain move already carries its pixels.
    if (change.nowVisible && !(flags & SWP_NOREDRAW) &&
        (!change.wasVisible || !(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)))
        PaintFrameAndEraseNow(hwnd);
    // Activation or painting may have destroyed the window.
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&change.pos));
    // A window that hid while active passes activation on.
    if (change.wasVisible && !change.nowVisible && GetActiveWindow() == hwnd)
        ActivateNextWindow(hwnd);
}

// Returns whether any change passed Prepare. Each pass covers the whole batch, so every
// WM_WINDOWPOSCHANGING is sent before any window moves.
bool WindowPosition::Run(std::vector<Change>& changes)
{
    bool any = false;
    for (Change& change : changes)
        any |= Prepare(change);
    for (Change& change : changes)
        Apply(change);
    for (Change& change : changes)
        Finish(change);
    // Only now, with activation settled, so that captions show as they stay.
    bool uncovered = false;
    bool boxClosed = false;
    for (const Change& change : changes) {
        if (!change.topLevelWentAway)
            continue;
        uncovered = true;
        // GetClassName cuts longer names short, so they do not match the six-character #32770.
        char className[16] = {};
        boxClosed |= GetClassName(change.pos.hwnd, className, sizeof className) > 0 &&
                     std::strcmp(className, "#32770") == 0;
    }
    // A single repaint of uncovered areas for the whole batch, told whether any gone window had
    // class #32770.
    if (uncovered)
        ShowUncoveredNow(boxClosed);
    return any;
}

}  // namespace tw::user

using tw::user::LockedWindow;
using tw::user::Tree;
using tw::user::UserGuard;
using tw::user::UserMutex;
using tw::user::Window;
using tw::user::WindowPosition;
using tw::user::WithWindow;

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    std::vector<WindowPosition::Change> changes(1);
    changes[0].pos = WINDOWPOS{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
    // A one-change batch; FALSE means Prepare skipped the window.
    return WindowPosition::Run(changes) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // MoveWindow never changes z-order or activation; bRepaint FALSE becomes SWP_NOREDRAW.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hWnd)
{
    // Raises the window among its siblings without moving or resizing it; Prepare adds NOACTIVATE
    // for a child.
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HDWP BeginDeferWindowPos(int nNumWindows)
{
    namespace d = tw::user::window_position_detail;
    // Negative counts are refused; the count only reserves space.
    if (nNumWindows < 0)
        return nullptr;
    std::lock_guard lock(d::g_deferMutex);
    const uintptr_t handle = d::g_nextDefer;
    d::g_nextDefer += 4;
    d::g_deferred[handle].reserve(static_cast<size_t>(nNumWindows));
    return reinterpret_cast<HDWP>(handle);
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    namespace d = tw::user::window_position_detail;
    if (!tw::user::CheckWindow(hWnd))
        return nullptr;
    std::lock_guard lock(d::g_deferMutex);
    const auto it = d::g_deferred.find(reinterpret_cast<uintptr_t>(hWinPosInfo));
    if (it == d::g_deferred.end())
        return nullptr;
    WindowPosition::Change change;
    change.pos = WINDOWPOS{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags};
    // A second request for the same window replaces the first, so each window appears once in a
    // batch.
    auto existing = std::find_if(it->second.begin(), it->second.end(),
                                 [&](const WindowPosition::Change& c) { return c.pos.hwnd == hWnd; });
    if (existing != it->second.end())
        *existing = change;
    else
        it->second.push_back(change);
    return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo)
{
    namespace d = tw::user::window_position_detail;
    std::vector<WindowPosition::Change> changes;
    {
        std::lock_guard lock(d::g_deferMutex);
        const auto it = d::g_deferred.find(reinterpret_cast<uintptr_t>(hWinPosInfo));
        if (it == d::g_deferred.end())
            return FALSE;
        // The batch is moved out and erased under the defer mutex, so that mutex is not held while
        // Run sends messages.
        changes = std::move(it->second);
        d::g_deferred.erase(it);
    }
    WindowPosition::Run(changes);
    // Returns TRUE even when every change was skipped.
    return TRUE;
}

namespace tw::user::window_position_detail {

// Whether a main window (visible, with a caption, owned by none) is shown
// other than minimised.
bool AnyMainWindowShown()
{
    // Walks the top-level windows through the desktop's child chain.
    for (HWND hwnd = GetWindow(GetDesktopWindow(), GW_CHILD); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        if (IsWindowVisible(hwnd) && !IsIconic(hwnd) && !GetWindow(hwnd, GW_OWNER) &&
            (GetWindowLong(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
            return true;
    }
    return false;
}

// Sets the minimised/maximised style bits and says where the window goes.
RECT EnterState(HWND hwnd, DWORD stateStyle)
{
    // Returns the target rect for the new state: MinimizedRect, MaximizedRect, or the stored
    // normalRect for 0. normalRect is saved only when leaving the normal state, so minimising a
    // maximised window keeps its earlier normal rect.
    RECT target{};
    bool wasNormal;
    bool wasMaximized;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w)
            return target;
        wasNormal = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
        wasMaximized = (w->style & WS_MAXIMIZE) != 0;
        if (wasNormal)
            w->normalRect = w->rect;
    }
    // Computed with no lock held, since MaximizedRect can send WM_GETMINMAXINFO.
    if (stateStyle == WS_MINIMIZE)
        target = WindowPosition::MinimizedRect(hwnd);
    else if (stateStyle == WS_MAXIMIZE)
        target = WindowPosition::MaximizedRect(hwnd);
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return target;
    // Minimising records whether to come back maximised; maximising records the maximised
    // position.
    if (stateStyle == WS_MINIMIZE)
        w->restoreToMaximized = wasMaximized;
    if (stateStyle == WS_MAXIMIZE)
        w->maxPosition = POINT{target.left, target.top};
    if (stateStyle == 0)
        target = w->normalRect;
    // Both state bits are cleared before the new one is set, so only one is on afterwards.
    w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | stateStyle;
    return target;
}

}  // namespace tw::user::window_position_detail

// Returns whether the window was visible before the call. Flags are chosen per command, and
// WM_SHOWWINDOW is sent when visibility will change. Any state change goes through EnterState,
// then SetWindowPos with HWND_TOP.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    namespace d = tw::user::window_position_detail;
    bool wasVisible;
    bool isChild;
    bool minimized;
    bool maximized;
    bool restoreToMaximized;
    {
        LockedWindow at(hWnd);
        Window* w = at.window;
        if (!w || w == Tree().Desktop())
            return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        isChild = !Tree().IsTopLevel(w);
        minimized = (w->style & WS_MINIMIZE) != 0;
        maximized = (w->style & WS_MAXIMIZE) != 0;
        restoreToMaximized = w->restoreToMaximized;
    }
    // The position is left alone unless a state change clears NOSIZE and NOMOVE to use
    // EnterState's rect.
    UINT flags = SWP_NOSIZE | SWP_NOMOVE;
    bool show = true;
    // Starts as the current state, so a plain show leaves a minimised or maximised window as it
    // is.
    DWORD newState = minimized ? WS_MINIMIZE : (maximized ? WS_MAXIMIZE : 0);
    bool stateChange = false;
    switch (nCmdShow) {
    case SW_HIDE:
        // Hiding a hidden window returns FALSE without sending anything.
        if (!wasVisible)
            return FALSE;
        show = false;
        flags |= SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOACTIVATE;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        // These forms minimise without activating; SW_SHOWMINIMIZED reaches the same state change
        // but may activate.
        flags |= SWP_NOACTIVATE;
        [[fallthrough]];
    case SW_SHOWMINIMIZED:
        newState = WS_MINIMIZE;
        stateChange = !minimized;
        break;
    case SW_SHOWMAXIMIZED:
        newState = WS_MAXIMIZE;
        stateChange = !maximized;
        break;
    case SW_SHOWNOACTIVATE:
        flags |= SWP_NOACTIVATE;
        break;
    case SW_SHOWNA:
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOW:
        break;
    case SW_RESTORE:
        if (minimized) {
            // A minimised window that was maximised before goes back to maximised, otherwise to
            // normal.
            newState = restoreToMaximized ? WS_MAXIMIZE : 0;
            stateChange = true;
        } else if (maximized) {
            newState = 0;
            stateChange = true;
        }
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        newState = 0;
        stateChange = minimized || maximized;
        break;
    default:
        // Unknown commands change nothing and return FALSE.
        return FALSE;
    }
    if (isChild)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    if (show)
        flags |= SWP_SHOWWINDOW;
    if (show != wasVisible)
        SendMessage(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // WM_SHOWWINDOW may have destroyed the window.
    if (!IsWindow(hWnd))
        return wasVisible ? TRUE : FALSE;
    RECT target{};
    if (stateChange) {
        target = d::EnterState(hWnd, newState);
        flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
        flags |= SWP_FRAMECHANGED | SWP_STATECHANGED;
    }
    // Read before SetWindowPos, which may change the active window.
    const bool wasActive = GetActiveWindow() == hWnd;
    SetWindowPos(hWnd, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 flags);
    // Minimising hands activation to the next window, as hiding does.
    if (newState == WS_MINIMIZE && wasActive && (flags & SWP_NOACTIVATE))
        tw::user::ActivateNextWindow(hWnd);
    // The screen has no task bar: with its last main window minimised it
    // would show nothing that brings one back, so the desktop window itself
    // goes to the desktop's task bar.
    if (newState == WS_MINIMIZE && stateChange && !isChild && !d::AnyMainWindowShown())
        tw::display::Display::Instance().MinimizeDesktopWindow();
    return wasVisible ? TRUE : FALSE;
}

BOOL ShowOwnedPopups(HWND hWnd, BOOL fShow)
{
    // Owned windows among the desktop's children are collected under the lock, then shown without
    // activation or hidden with no lock held.
    std::vector<HWND> popups;
    {
        LockedWindow at(hWnd);
        if (!at.window)
            return FALSE;
        for (Window* top : Tree().Desktop()->children) {
            if (top->owner == hWnd)
                popups.push_back(top->handle);
        }
    }
    for (HWND popup : popups)
        ShowWindow(popup, fShow ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

BOOL CloseWindow(HWND hWnd)
{
    if (!tw::user::CheckWindow(hWnd))
        return FALSE;
    // Returns TRUE for any valid window, whatever ShowWindow reports.
    ShowWindow(hWnd, SW_MINIMIZE);
    return TRUE;
}

BOOL OpenIcon(HWND hWnd)
{
    if (!tw::user::CheckWindow(hWnd))
        return FALSE;
    ShowWindow(hWnd, SW_RESTORE);
    return TRUE;
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl)
{
    if (!lpwndpl)
        return FALSE;
    return WithWindow(hWnd, FALSE, [&](Window* w) {
        lpwndpl->length = sizeof(WINDOWPLACEMENT);
        lpwndpl->flags = w->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
        if (w->style & WS_MINIMIZE)
            lpwndpl->showCmd = SW_SHOWMINIMIZED;
        else if (w->style & WS_MAXIMIZE)
            lpwndpl->showCmd = SW_SHOWMAXIMIZED;
        else
            lpwndpl->showCmd = SW_SHOWNORMAL;
        lpwndpl->ptMinPosition = w->minPosition;
        lpwndpl->ptMaxPosition = w->maxPosition;
        // While minimised or maximised the stored normalRect is reported, otherwise the current
        // rect.
        lpwndpl->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
        return TRUE;
    });
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl)
{
    if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT))
        return FALSE;
    bool normal;
    {
        LockedWindow at(hWnd);
        Window* w = at.window;
        if (!w)
            return FALSE;
        w->normalRect = lpwndpl->rcNormalPosition;
        w->restoreToMaximized = (lpwndpl->flags & WPF_RESTORETOMAXIMIZED) != 0;
        // ptMinPosition is taken only with WPF_SETMINPOSITION; ptMaxPosition is always taken.
        if (lpwndpl->flags & WPF_SETMINPOSITION)
            w->minPosition = lpwndpl->ptMinPosition;
        w->maxPosition = lpwndpl->ptMaxPosition;
        normal = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
    }
    const RECT& r = lpwndpl->rcNormalPosition;
    // A normal window moves at once; a minimised or maximised one keeps the rect in normalRect
    // until it is restored.
    if (normal)
        SetWindowPos(hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hWnd, static_cast<int>(lpwndpl->showCmd));
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect)
        return FALSE;
    // One row of the bar, as the layout places it under the caption.
    const int menuHeight = bMenu && !(dwStyle & WS_CHILD) ? GetSystemMetrics(SM_CYMENU) : 0;
    // Lays out a 1000x1000 window and reads back the client's distance from each edge. A client of
    // 4,30,996,996 grows the given rect by 4 left, 30 top, 4 right and 4 bottom.
    const tw::user::NonClientLayout layout(dwStyle, dwExStyle, 1000, 1000, false, false, menuHeight);
    lpRect->left -= layout.client.left;
    lpRect->top -= layout.client.top;
    lpRect->right += 1000 - layout.client.right;
    lpRect->bottom += 1000 - layout.client.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

// --- rectangles and coordinates -------------------------------------------------------

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    return WithWindow(hWnd, FALSE, [&](Window* w) {
        *lpRect = Tree().ScreenRect(w);
        return TRUE;
    });
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    return WithWindow(hWnd, FALSE, [&](Window* w) {
        *lpRect = RECT{0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top};
        return TRUE;
    });
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    UserGuard guard(UserMutex());
    Window* from = tw::user::FindOrDesktop(hWndFrom);
    Window* to = tw::user::FindOrDesktop(hWndTo);
    if (!from || !to)
        return 0;
    const POINT a = Tree().ClientOrigin(from);
    const POINT b = Tree().ClientOrigin(to);
    // Points move by the difference of client origins; mapping from a client at 100,50 to one at
    // 40,20 adds 60,30.
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    // A null lpPoints skips the mapping, but the offset is still returned.
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // Both offsets are packed into one value, each cut to 16 bits.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    if (!lpPoint || !tw::user::CheckWindow(hWnd))
        return FALSE;
    // A null target is resolved by FindOrDesktop.
    MapWindowPoints(hWnd, nullptr, lpPoint, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    if (!lpPoint || !tw::user::CheckWindow(hWnd))
        return FALSE;
    MapWindowPoints(nullptr, hWnd, lpPoint, 1);
    return TRUE;
}

HWND WindowFromPoint(POINT Point)
{
    return tw::user::WindowUnderPoint(Point, nullptr);
}

HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags)
{
    LockedWindow at(hwnd);
    Window* parent = at.window;
    if (!parent)
        return nullptr;
    // pt is in the parent's client coordinates; a point outside the client gives null.
    const RECT client{0, 0, parent->clientRect.right - parent->clientRect.left,
                      parent->clientRect.bottom - parent->clientRect.top};
    if (pt.x < client.left || pt.x >= client.right || pt.y < client.top || pt.y >= client.bottom)
        return nullptr;
    // Child rects are compared with pt directly, and the first listed match wins; with no match,
    // the parent itself is returned.
    for (Window* child : parent->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT))
            continue;
        const RECT& r = child->rect;
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
            return child->handle;
    }
    return hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point)
{
    return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}

HWND RealChildWindowFromPoint(HWND hwndParent, POINT ptParentClientCoords)
{
    // Skips hidden and transparent children, but not disabled ones.
    return ChildWindowFromPointEx(hwndParent, ptParentClientCoords, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}
