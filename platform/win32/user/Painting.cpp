#include "platform/win32/user/Painting.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/display/Display.h"
#include "platform/display/FrameGate.h"
#include "platform/win32/gdi/RegionObject.h"
#include "platform/win32/gdi/ScreenDC.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/user/Caret.h"
#include "platform/win32/user/UserInternal.h"
#include "platform/win32/user/WindowTree.h"

namespace tw::user {

namespace painting_detail {

struct DcRecord {
    HWND hwnd;
};
std::mutex g_dcMutex;
std::map<HDC, DcRecord> g_dcs;

HWND g_locked = nullptr;  // LockWindowUpdate

RECT ClientArea(const Window* w)
{
    return RECT{0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top};
}

bool IsLocked(const Window* w)
{
    if (!g_locked)
        return false;
    for (const Window* x = w; x; x = x->parent) {
        if (x->handle == g_locked)
            return true;
    }
    return false;
}

void SubtractVisibleSiblingsAbove(RectRegion& region, const Window* w)
{
    for (const Window* sibling : Tree().ShownChildren(w->parent)) {
        if (sibling == w)
            return;
        region.Subtract(Tree().ScreenRect(sibling));
    }
}

bool NeedsPaint(const Window* w)
{
    return !w->update.IsEmpty() || w->internalPaint || w->ncPaintNeeded;
}

void Register(HDC hdc, HWND hwnd)
{
    std::lock_guard lock(g_dcMutex);
    g_dcs[hdc] = DcRecord{hwnd};
}

// The parts of `area` (screen) that fall in the window's client and frame.
void InvalidateUnder(Window* w, const RECT& area)
{
    const RECT windowRect = Tree().ScreenRect(w);
    const RECT overlap = RectRegion::Intersection(windowRect, area);
    if (RectRegion::IsEmptyRect(overlap))
        return;
    const RECT client = Tree().ScreenClientRect(w);
    const RECT inClient = RectRegion::Intersection(overlap, client);
    if (!RectRegion::IsEmptyRect(inClient)) {
        RECT local = inClient;
        local.left -= client.left;
        local.right -= client.left;
        local.top -= client.top;
        local.bottom -= client.top;
        Painting::AddUpdate(w, local, true);
    }
    if (RectRegion::IsEmptyRect(inClient) || inClient.left != overlap.left || inClient.top != overlap.top ||
        inClient.right != overlap.right || inClient.bottom != overlap.bottom) {
        if (Painting::CanPaint(w)) {
            w->ncPaintNeeded = true;
            WakeOwnerOf(w->handle);
        }
    }
}

// InvalidateUnder for `w` and its descendants but `skipped` and its own, each
// for the part of `area` (screen) it shows: a window that clips its children
// takes nothing under their client areas, and one that clips its siblings nothing under the
// siblings in front of it (a maximised document hides the ones behind it
// whole). A hidden or redraw-locked window takes no update, nor does anything
// inside it, so the walk leaves such subtrees out (a query window's hidden
// result tabs may hold thousands of windows).
void InvalidatePaintableUnder(Window* w, const RectRegion& area, const Window* skipped)
{
    if (w == skipped || !(w->style & WS_VISIBLE) || w->redrawDisabled)
        return;
    RectRegion inWindow = area;
    inWindow.IntersectWith(Tree().ScreenRect(w));
    if (inWindow.IsEmpty())
        return;
    const std::vector<Window*>& shown = Tree().ShownChildren(w);
    if (!shown.empty()) {
        RectRegion inClient = inWindow;
        inClient.IntersectWith(Tree().ScreenClientRect(w));
        std::vector<RECT> above;
        above.reserve(shown.size());
        for (Window* child : std::vector<Window*>(shown)) {
            const RECT childRect = Tree().ScreenRect(child);
            if (!inClient.IsEmpty() && inClient.Intersects(childRect)) {
                RectRegion childArea = inClient;
                if (child->style & WS_CLIPSIBLINGS) {
                    for (const RECT& r : above)
                        childArea.Subtract(r);
                }
                InvalidatePaintableUnder(child, childArea, skipped);
            }
            above.push_back(childRect);
        }
        // Under a child's client area only the child paints; its frame is left
        // to the parent too, since some children leave theirs undrawn.
        if (w->style & WS_CLIPCHILDREN) {
            for (Window* child : shown)
                inWindow.Subtract(Tree().ScreenClientRect(child));
        }
    }
    for (const RECT& r : inWindow.Rects())
        InvalidateUnder(w, r);
}

RectRegion g_desktopDirty;
bool g_desktopPainted = false;

}  // namespace painting_detail

bool Painting::CanPaint(const Window* w)
{
    for (const Window* x = w; x; x = x->parent) {
        if (!(x->style & WS_VISIBLE) || x->redrawDisabled)
            return false;
    }
    return true;
}

bool Painting::AnyWindowLocked()
{
    UserGuard guard(UserMutex());
    return painting_detail::g_locked != nullptr;
}

void Painting::AddUpdate(Window* w, const RECT& clientArea, bool erase)
{
    if (!CanPaint(w))
        return;  // while redraw is off nothing is remembered, as on the platform
    const RECT r = RectRegion::Intersection(clientArea, painting_detail::ClientArea(w));
    if (RectRegion::IsEmptyRect(r))
        return;
    w->update.Add(r);
    if (erase)
        w->eraseNeeded = true;
    WakeOwnerOf(w->handle);
}

RectRegion Painting::VisibleRegion(HWND hwnd, bool clientOnly, DWORD dcxFlags)
{
    namespace d = painting_detail;
    RectRegion region;
    UserGuard guard(UserMutex());
    Window* w = hwnd ? Tree().Find(hwnd) : Tree().Desktop();
    if (!w)
        return region;
    if (w == Tree().Desktop()) {
        region.Add(w->rect);
        return region;
    }
    if (!CanPaint(w) || (d::IsLocked(w) && !(dcxFlags & DCX_LOCKWINDOWUPDATE)))
        return region;
    region.Add(clientOnly ? Tree().ScreenClientRect(w) : Tree().ScreenRect(w));
    const bool clipChildren = (w->style & WS_CLIPCHILDREN) || (dcxFlags & DCX_CLIPCHILDREN);
    if (clientOnly && clipChildren) {
        for (const Window* child : Tree().ShownChildren(w))
            region.Subtract(Tree().ScreenRect(child));
    }
    for (const Window* x = w; x != Tree().Desktop(); x = x->parent) {
        if (x != w)
            region.IntersectWith(Tree().ScreenClientRect(x));
        const bool clipSiblings = Tree().IsTopLevel(x) || (x->style & WS_CLIPSIBLINGS) ||
                                  (x == w && (dcxFlags & DCX_CLIPSIBLINGS));
        if (clipSiblings)
            d::SubtractVisibleSiblingsAbove(region, x);
        if (region.IsEmpty())
            break;
    }
    region.IntersectWith(Tree().Desktop()->rect);
    return region;
}

HRGN Painting::ToRegion(const RectRegion& region)
{
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    if (auto object = tw::gdi::FindRegion(rgn))
        object->SetRects(region.Rects());
    return rgn;
}

RectRegion Painting::FromRegion(HRGN rgn)
{
    RectRegion region;
    if (auto object = tw::gdi::FindRegion(rgn)) {
        for (const RECT& r : object->Rects())
            region.Add(r);
    }
    return region;
}

HDC Painting::WindowDC(HWND hwnd, bool wholeWindow, DWORD dcxFlags, const RectRegion* limit)
{
    RectRegion visible = VisibleRegion(hwnd, !wholeWindow, dcxFlags);
    if (limit) {
        RectRegion limited;
        for (const RECT& a : visible.Rects()) {
            for (const RECT& b : limit->Rects())
                limited.Add(RectRegion::Intersection(a, b));
        }
        visible = limited;
    }
    POINT origin{0, 0};
    {
        UserGuard guard(UserMutex());
        Window* w = hwnd ? Tree().Find(hwnd) : nullptr;
        if (hwnd && !w)
            return nullptr;
        if (w) {
            const RECT r = wholeWindow ? Tree().ScreenRect(w) : Tree().ScreenClientRect(w);
            origin = POINT{r.left, r.top};
        }
    }
    HRGN rgn = ToRegion(visible);
    HDC hdc = tw::gdi::CreateScreenDC(origin, rgn);
    DeleteObject(rgn);
    if (hdc)
        painting_detail::Register(hdc, hwnd);
    return hdc;
}

bool Painting::EraseWithClassBrush(HWND hwnd, HDC hdc)
{
    HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongPtr(hwnd, GCL_HBRBACKGROUND));
    if (!brush || !hdc)
        return false;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, brush);
    return true;
}

LRESULT Painting::DefaultControlColor(UINT message, HDC hdc)
{
    int background = COLOR_3DFACE;
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
        background = COLOR_WINDOW;
    else if (message == WM_CTLCOLORSCROLLBAR)
        background = COLOR_SCROLLBAR;
    if (hdc) {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(background));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

void Painting::PaintDesktop()
{
    RectRegion dirty;
    {
        UserGuard guard(UserMutex());
        // The first time round the whole desktop is uncovered.
        if (!painting_detail::g_desktopPainted) {
            painting_detail::g_desktopPainted = true;
            painting_detail::g_desktopDirty.Add(Tree().Desktop()->rect);
        }
        if (painting_detail::g_desktopDirty.IsEmpty())
            return;
        dirty = painting_detail::g_desktopDirty;
        painting_detail::g_desktopDirty.Clear();
        for (const Window* top : Tree().Desktop()->children) {
            if (top->style & WS_VISIBLE)
                dirty.Subtract(Tree().ScreenRect(top));
        }
    }
    if (dirty.IsEmpty())
        return;
    HRGN rgn = ToRegion(dirty);
    HDC hdc = tw::gdi::CreateScreenDC(POINT{0, 0}, rgn);
    DeleteObject(rgn);
    if (!hdc)
        return;
    const RECT all = dirty.Bounds();
    FillRect(hdc, &all, GetSysColorBrush(COLOR_BACKGROUND));
    DeleteDC(hdc);
}

// --- bookkeeping the rest of the window system calls ----------------------------

void WakeOwnerOf(HWND hwnd)
{
    std::shared_ptr<MessageQueue> queue;
    {
        UserGuard guard(UserMutex());
        if (Window* w = Tree().Find(hwnd))
            queue = w->queue;
    }
    if (queue)
        queue->Wake();
}

void InvalidateWholeWindow(HWND hwnd)
{
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return;
    Tree().ForEach(w, [](Window* x) {
        if (!Painting::CanPaint(x))
            return;
        x->ncPaintNeeded = true;
        Painting::AddUpdate(x, painting_detail::ClientArea(x), true);
        WakeOwnerOf(x->handle);
    });
}

void InvalidateScreenArea(const RECT& screenArea, HWND skip)
{
    UserGuard guard(UserMutex());
    Window* skipped = skip ? Tree().Find(skip) : nullptr;
    painting_detail::g_desktopDirty.Add(RectRegion::Intersection(screenArea, Tree().Desktop()->rect));
    RectRegion area;
    area.Add(screenArea);
    for (Window* child : Tree().Desktop()->children)
        painting_detail::InvalidatePaintableUnder(child, area, skipped);
    // The desktop is painted by whichever thread reads the display's input.
    MessageQueue::WakeAll();
}

void InvalidateScreenAreaOf(HWND hwnd, const RECT& screenArea)
{
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return;
    Tree().ForEach(w, [&](Window* x) { painting_detail::InvalidateUnder(x, screenArea); });
}

namespace {

// The first window under `x`, in the tree's order, of the thread that waits
// for a paint. A hidden or redraw-locked window is left out with all its
// descendants, none of which can be painted: a query window's many result
// tabs keep their hidden grids out of the walk each message loop makes.
Window* FirstToPaint(Window* x, DWORD threadId)
{
    if (!(x->style & WS_VISIBLE) || x->redrawDisabled)
        return nullptr;
    if (x != Tree().Desktop() && x->threadId == threadId && painting_detail::NeedsPaint(x))
        return x;
    for (Window* child : Tree().ShownChildren(x)) {
        if (Window* found = FirstToPaint(child, threadId))
            return found;
    }
    return nullptr;
}

}  // namespace

namespace {

// A shown window of the thread, under `x`, that is still to draw itself for
// the first time and will when its thread next reads an empty queue.
bool AnyAwaitsFirstPaint(Window* x, DWORD threadId)
{
    if (!(x->style & WS_VISIBLE) || x->redrawDisabled)
        return false;
    if (x != Tree().Desktop() && x->threadId == threadId && x->awaitsFirstPaint && painting_detail::NeedsPaint(x) &&
        Painting::CanPaint(x))
        return true;
    for (Window* child : Tree().ShownChildren(x)) {
        if (AnyAwaitsFirstPaint(child, threadId))
            return true;
    }
    return false;
}

// A frame shown while the program is busy waits for the windows just shown
// to draw themselves: until then the screen has only black, or what lay under
// them, where they are.
[[maybe_unused]] const bool g_frameGateSet = (tw::display::SetFrameGate([] {
                                                  UserGuard guard(UserMutex());
                                                  return !AnyAwaitsFirstPaint(Tree().Desktop(),
                                                                              MessageQueue::CurrentThreadId());
                                              }),
                                              true);

}  // namespace

HWND FindWindowToPaint(DWORD threadId, HWND filter)
{
    UserGuard guard(UserMutex());
    if (filter) {
        Window* x = Tree().Find(filter);
        const bool waits = x && x != Tree().Desktop() && x->threadId == threadId && painting_detail::NeedsPaint(x) &&
                           Painting::CanPaint(x);
        return waits ? x->handle : nullptr;
    }
    Window* found = FirstToPaint(Tree().Desktop(), threadId);
    return found ? found->handle : nullptr;
}

void PaintFrameAndEraseNow(HWND hwnd)
{
    bool frame;
    bool erase;
    RectRegion update;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w || !Painting::CanPaint(w))
            return;
        frame = w->ncPaintNeeded;
        erase = w->eraseNeeded;
        update = w->update;
        w->ncPaintNeeded = false;
    }
    if (frame)
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if (!erase)
        return;
    RectRegion screenUpdate = update;
    const POINT origin = [&] {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        return w ? Tree().ClientOrigin(w) : POINT{0, 0};
    }();
    screenUpdate.Offset(origin.x, origin.y);
    HDC hdc = Painting::WindowDC(hwnd, false, 0, &screenUpdate);
    const bool erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
    ReleaseDC(hwnd, hdc);
    UserGuard guard(UserMutex());
    if (Window* w = Tree().Find(hwnd); w && erased)
        w->eraseNeeded = false;
}

}  // namespace tw::user

using tw::user::LockedWindow;
using tw::user::Painting;
using tw::user::RectRegion;
using tw::user::Tree;
using tw::user::UserGuard;
using tw::user::UserMutex;
using tw::user::Window;

namespace tw::user::painting_detail {

// Applies the RDW_ flags to one window; the region is in its client coordinates.
void Redraw(Window* w, const RectRegion& area, UINT flags)
{
    if (flags & RDW_INVALIDATE) {
        for (const RECT& r : area.Rects())
            Painting::AddUpdate(w, r, (flags & RDW_ERASE) != 0);
        if ((flags & RDW_FRAME) && Painting::CanPaint(w))
            w->ncPaintNeeded = true;
    }
    if ((flags & RDW_INTERNALPAINT) && Painting::CanPaint(w)) {
        w->internalPaint = true;
        WakeOwnerOf(w->handle);
    }
    if (flags & RDW_VALIDATE) {
        for (const RECT& r : area.Rects())
            w->update.Subtract(r);
        if (w->update.IsEmpty())
            w->eraseNeeded = false;
        if (flags & RDW_NOFRAME)
            w->ncPaintNeeded = false;
    }
    if (flags & RDW_NOERASE)
        w->eraseNeeded = false;
    if (flags & RDW_NOINTERNALPAINT)
        w->internalPaint = false;
}

void RedrawTree(Window* w, RectRegion area, UINT flags)
{
    Redraw(w, area, flags);
    if (flags & RDW_NOCHILDREN)
        return;
    // Without RDW_ALLCHILDREN only children the parent paints over are reached.
    if (!(flags & RDW_ALLCHILDREN) && (w->style & WS_CLIPCHILDREN))
        return;
    // A child that clips its siblings takes nothing under the shown ones in front of it.
    const std::vector<Window*>& shown = Tree().ShownChildren(w);
    for (Window* child : w->children) {
        RectRegion childArea = area;
        if ((flags & RDW_INVALIDATE) && (child->style & WS_CLIPSIBLINGS)) {
            for (const Window* sibling : shown) {
                if (sibling == child)
                    break;
                childArea.Subtract(sibling->rect);
            }
        }
        const bool edgeReached = (flags & RDW_INVALIDATE) && (child->style & WS_VISIBLE) &&
                                 !RectRegion::IsEmptyRect(RectRegion::Intersection(childArea.Bounds(), child->rect));
        childArea.Offset(-(child->rect.left + child->clientRect.left), -(child->rect.top + child->clientRect.top));
        childArea.IntersectWith(ClientArea(child));
        if (!childArea.IsEmpty() || (flags & RDW_INTERNALPAINT))
            RedrawTree(child, childArea, flags | ((flags & RDW_INVALIDATE) ? RDW_FRAME : 0));
        else if (edgeReached && Painting::CanPaint(child))
            child->ncPaintNeeded = true;  // only its edge lies in the area
    }
}

// What a parent painted over, in one of its descendants (`area` in the
// descendant's parent's client coordinates): each window there paints again
// after it, even one that painted already, and so do its own children, since
// the parent's paint went over them all whatever they clip.
void RepaintPaintedOver(Window* child, const RectRegion& area)
{
    if (!(child->style & WS_VISIBLE))
        return;
    const bool hasFrame = child->clientRect.left > 0 || child->clientRect.top > 0 ||
                          child->clientRect.right < child->rect.right - child->rect.left ||
                          child->clientRect.bottom < child->rect.bottom - child->rect.top;
    const bool frameCovered = hasFrame && !RectRegion::IsEmptyRect(RectRegion::Intersection(area.Bounds(), child->rect));
    RectRegion childArea = area;
    childArea.Offset(-(child->rect.left + child->clientRect.left), -(child->rect.top + child->clientRect.top));
    childArea.IntersectWith(ClientArea(child));
    if (childArea.IsEmpty()) {
        // Only its edge lay under the parent's paint: the edge is drawn again.
        if (frameCovered && Painting::CanPaint(child))
            child->ncPaintNeeded = true;
        return;
    }
    // Only what it does not already wait to paint: a pending paint comes after its parent's anyway.
    // Its frame may have been drawn already (a paint of frame and background at once) while its
    // client paint waits, so a covered frame is asked for again whatever is pending.
    RectRegion missing = childArea;
    for (const RECT& pending : child->update.Rects())
        missing.Subtract(pending);
    if (!missing.IsEmpty())
        Redraw(child, childArea, RDW_INVALIDATE | RDW_ERASE | (frameCovered ? RDW_FRAME : 0));
    else if (frameCovered && Painting::CanPaint(child))
        child->ncPaintNeeded = true;
    for (Window* grandchild : child->children)
        RepaintPaintedOver(grandchild, childArea);
}

// A window that does not clip its children paints over them wherever it paints.
void RepaintChildrenPaintedOver(Window* w, const RectRegion& area)
{
    if ((w->style & WS_CLIPCHILDREN) || area.IsEmpty())
        return;
    for (Window* child : w->children)
        RepaintPaintedOver(child, area);
}

void UpdateNow(HWND hwnd, bool eraseOnly, bool children)
{
    PaintFrameAndEraseNow(hwnd);
    if (!eraseOnly) {
        bool needs;
        {
            UserGuard guard(UserMutex());
            Window* w = Tree().Find(hwnd);
            needs = w && Painting::CanPaint(w) && (!w->update.IsEmpty() || w->internalPaint);
        }
        if (needs)
            SendMessage(hwnd, WM_PAINT, 0, 0);
    }
    if (!children)
        return;
    std::vector<HWND> kids;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w)
            return;
        for (Window* c : w->children)
            kids.push_back(c->handle);
    }
    for (HWND child : kids)
        UpdateNow(child, eraseOnly, true);
}

}  // namespace tw::user::painting_detail

void tw::user::PaintWindowNow(HWND hwnd)
{
    tw::user::painting_detail::UpdateNow(hwnd, false, false);
}

// The desktop is drawn by the window system itself, so it is drawn here
// whoever hid the window. After a dialog box this thread's windows under it
// are painted now too: a thread that closes a box and then works for long (a
// print job, an export after Save As) reads no message until it is done, and
// would leave the closed box on the screen all that time. Other threads'
// windows were woken and paint on their own. The screen is shown at once for
// the same reason: the idle pass that shows it may be far off.
void tw::user::ShowUncoveredNow(bool boxClosed)
{
    Painting::PaintDesktop();
    if (!boxClosed) {
        tw::display::Display::Instance().Present();
        return;
    }
    const DWORD thread = tw::user::MessageQueue::CurrentThreadId();
    std::vector<HWND> waiting;
    {
        UserGuard guard(UserMutex());
        // A window being torn down (its owned boxes go first) is not painted:
        // its handlers may be half gone.
        std::vector<const Window*> torn;
        for (HWND hwnd : WindowsBeingDestroyed()) {
            if (Window* w = Tree().Find(hwnd))
                torn.push_back(Tree().TopLevelOf(w));
        }
        for (Window* top : Tree().Desktop()->children) {
            if (top->threadId == thread && !top->destroying && Painting::CanPaint(top) &&
                std::find(torn.begin(), torn.end(), top) == torn.end())
                waiting.push_back(top->handle);
        }
    }
    for (HWND top : waiting)
        tw::user::painting_detail::UpdateNow(top, false, true);
    tw::display::Display::Instance().Present();
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    namespace d = tw::user::painting_detail;
    {
        UserGuard guard(UserMutex());
        Window* w = tw::user::FindOrDesktop(hWnd);
        if (!w)
            return FALSE;
        RectRegion area;
        if (hrgnUpdate)
            area = Painting::FromRegion(hrgnUpdate);
        else if (lprcUpdate)
            area.Add(*lprcUpdate);
        else
            area.Add(d::ClientArea(w));
        if (w == Tree().Desktop()) {
            for (Window* top : w->children) {
                RectRegion topArea = area;
                topArea.Offset(-(top->rect.left + top->clientRect.left), -(top->rect.top + top->clientRect.top));
                d::RedrawTree(top, topArea, flags | RDW_FRAME);
            }
            if (flags & RDW_INVALIDATE)
                d::g_desktopDirty.Add(w->rect);
        } else {
            d::RedrawTree(w, area, flags);
        }
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        // The affected windows: children too unless they were kept out.
        const bool children = !(flags & RDW_NOCHILDREN);
        if (hWnd) {
            d::UpdateNow(hWnd, !(flags & RDW_UPDATENOW), children);
        } else {
            for (HWND top : [] {
                     std::vector<HWND> tops;
                     UserGuard guard(UserMutex());
                     for (Window* t : Tree().Desktop()->children)
                         tops.push_back(t->handle);
                     return tops;
                 }())
                d::UpdateNow(top, !(flags & RDW_UPDATENOW), true);
        }
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    if (hWnd && !tw::user::CheckWindow(hWnd))
        return FALSE;
    // Children the window paints over (it does not clip them) are invalidated
    // with it, as RedrawWindow's default reaches them.
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0) |
                                                   (hWnd ? 0 : RDW_ALLCHILDREN | RDW_FRAME));
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    if (hWnd && !tw::user::CheckWindow(hWnd))
        return FALSE;
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    if (!hWnd)
        return InvalidateRect(nullptr, nullptr, TRUE);
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN | (lpRect ? 0 : RDW_NOFRAME));
}

BOOL ValidateRgn(HWND hWnd, HRGN hRgn)
{
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_VALIDATE | RDW_NOCHILDREN | (hRgn ? 0 : RDW_NOFRAME));
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    RECT bounds{};
    bool erase = false;
    {
        LockedWindow at(hWnd);
        Window* w = at.window;
        if (!w)
            return FALSE;
        bounds = w->update.Bounds();
        erase = bErase && w->eraseNeeded && !w->update.IsEmpty();
    }
    if (erase)
        tw::user::PaintFrameAndEraseNow(hWnd);
    if (lpRect)
        *lpRect = bounds;
    return RectRegion::IsEmptyRect(bounds) ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    RectRegion update;
    bool erase = false;
    {
        LockedWindow at(hWnd);
        Window* w = at.window;
        if (!w)
            return ERROR;
        update = w->update;
        erase = bErase && w->eraseNeeded && !update.IsEmpty();
    }
    if (erase)
        tw::user::PaintFrameAndEraseNow(hWnd);
    auto object = tw::gdi::FindRegion(hRgn);
    if (!object)
        return ERROR;
    object->SetRects(update.Rects());
    return object->Complexity();
}

BOOL UpdateWindow(HWND hWnd)
{
    bool needs;
    {
        LockedWindow at(hWnd);
        Window* w = at.window;
        if (!w)
            return FALSE;
        needs = Painting::CanPaint(w) && (!w->update.IsEmpty() || w->internalPaint || w->ncPaintNeeded);
    }
    if (needs)
        SendMessage(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL LockWindowUpdate(HWND hWndLock)
{
    namespace d = tw::user::painting_detail;
    HWND previous;
    {
        UserGuard guard(UserMutex());
        if (hWndLock && !tw::user::FindOrReport(hWndLock))
            return FALSE;
        if (hWndLock && d::g_locked)
            return FALSE;  // one window at a time, as on the platform
        previous = d::g_locked;
        d::g_locked = hWndLock;
    }
    // What was drawn meanwhile never reached the screen: show it all again.
    if (!hWndLock && previous)
        RedrawWindow(previous, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint)
        return nullptr;
    *lpPaint = PAINTSTRUCT{};
    bool frame;
    bool erase;
    RectRegion update;
    POINT origin;
    {
        LockedWindow at(hWnd);
        Window* w = at.window;
        if (!w)
            return nullptr;
        frame = w->ncPaintNeeded;
        erase = w->eraseNeeded;
        update = w->update;
        origin = Tree().ClientOrigin(w);
        tw::user::painting_detail::RepaintChildrenPaintedOver(w, update);
        w->ncPaintNeeded = false;
        w->eraseNeeded = false;
        w->internalPaint = false;
        w->update.Clear();
    }
    tw::user::Caret::HideFor(hWnd);
    if (frame)
        SendMessage(hWnd, WM_NCPAINT, 1, 0);
    RectRegion screenUpdate = update;
    screenUpdate.Offset(origin.x, origin.y);
    HDC hdc = Painting::WindowDC(hWnd, false, 0, &screenUpdate);
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = update.Bounds();
    lpPaint->fErase = TRUE;
    if (erase && hdc)
        lpPaint->fErase = SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    else if (!erase)
        lpPaint->fErase = FALSE;
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (lpPaint && lpPaint->hdc)
        ReleaseDC(hWnd, lpPaint->hdc);
    {
        UserGuard guard(UserMutex());
        if (Window* w = Tree().Find(hWnd))
            w->awaitsFirstPaint = false;
    }
    tw::user::Caret::ShowAfterPaint(hWnd);
    return TRUE;
}

HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags)
{
    if (hWnd && !tw::user::CheckWindow(hWnd))
        return nullptr;
    RectRegion limit;
    const RectRegion* limitPtr = nullptr;
    if (hrgnClip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        RectRegion clip = Painting::FromRegion(hrgnClip);
        if (flags & DCX_INTERSECTRGN) {
            limit = clip;
        } else {
            limit.Add(RECT{-32768, -32768, 32767, 32767});
            for (const RECT& r : clip.Rects())
                limit.Subtract(r);
        }
        limitPtr = &limit;
    }
    return Painting::WindowDC(hWnd, (flags & DCX_WINDOW) != 0, flags, limitPtr);
}

HDC GetDC(HWND hWnd)
{
    return GetDCEx(hWnd, nullptr, 0);
}

HDC GetWindowDC(HWND hWnd)
{
    return GetDCEx(hWnd, nullptr, DCX_WINDOW);
}

int ReleaseDC(HWND, HDC hDC)
{
    namespace d = tw::user::painting_detail;
    {
        std::lock_guard lock(d::g_dcMutex);
        if (d::g_dcs.erase(hDC) == 0)
            return 0;
    }
    DeleteDC(hDC);
    return 1;
}

HWND WindowFromDC(HDC hDC)
{
    namespace d = tw::user::painting_detail;
    std::lock_guard lock(d::g_dcMutex);
    const auto it = d::g_dcs.find(hDC);
    return it == d::g_dcs.end() ? nullptr : it->second.hwnd;
}
