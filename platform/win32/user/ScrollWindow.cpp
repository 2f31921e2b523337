// Scrolling a window's client area: the pixels move on the screen, what was
// uncovered (or could not be copied because it was hidden) is invalidated,
// and pending invalid areas move with the content.
#include "platform/win32/gdi/RegionObject.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/user/Caret.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/UserInternal.h"
#include "platform/win32/user/WindowTree.h"

namespace tw::user::scroll_window_detail {

// Takes the region by value and shifts that copy, so the caller's region stays where it was.
RectRegion Offset(RectRegion region, int dx, int dy)
{
    region.Offset(dx, dy);
    return region;
}

// Intersects every rectangle of a with every rectangle of b and collects the pieces, so the work
// grows with the product of the two rectangle counts.
RectRegion Intersect(const RectRegion& a, const RectRegion& b)
{
    RectRegion out;
    for (const RECT& x : a.Rects()) {
        for (const RECT& y : b.Rects())
            out.Add(RectRegion::Intersection(x, y));
    }
    return out;
}

// Children are gathered under the lock and moved after it is released, because SetWindowPos may
// call into window procedures. A null scroll rectangle moves every child; otherwise only children
// whose rectangle overlaps it move. SWP_NOREDRAW is passed because their pixels have already been
// copied with the parent's.
void MoveChildren(HWND hwnd, const RECT* scroll, int dx, int dy)
{
    std::vector<std::pair<HWND, RECT>> children;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w)
            return;
        for (Window* c : w->children) {
            if (!scroll || !RectRegion::IsEmptyRect(RectRegion::Intersection(c->rect, *scroll)))
                children.emplace_back(c->handle, c->rect);
        }
    }
    for (const auto& [child, r] : children)
        SetWindowPos(child, nullptr, r.left + dx, r.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

}  // namespace tw::user::scroll_window_detail

using tw::user::LockedWindow;
using tw::user::Painting;
using tw::user::RectRegion;
using tw::user::Tree;
using tw::user::UserGuard;
using tw::user::UserMutex;
using tw::user::Window;

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags)
{
    namespace d = tw::user::scroll_window_detail;
    RECT client;
    if (!GetClientRect(hWnd, &client))
        return ERROR;
    // A null rectangle means the whole client area, and a given one is cut down to it, so neither
    // can reach outside the client area.
    const RECT scroll = prcScroll ? RectRegion::Intersection(*prcScroll, client) : client;
    const RECT clip = prcClip ? RectRegion::Intersection(*prcClip, client) : client;
    // Only this area is both copied from and repainted; pixels outside it are never touched.
    const RECT moved = RectRegion::Intersection(scroll, clip);

    POINT origin;
    {
        LockedWindow at(hWnd);
        if (!at.window)
            return ERROR;
        // The visible region is shifted by this origin into client coordinates, the ones that
        // scroll and clip use.
        origin = Tree().ClientOrigin(at.window);
    }
    // What can be copied: visible before (source) and visible after (destination).
    RectRegion visible = Painting::VisibleRegion(hWnd, true, 0);
    visible.Offset(-origin.x, -origin.y);
    RectRegion source;
    source.Add(moved);
    // Pixels that are hidden now are not on the screen to be copied, so the source keeps only the
    // visible part.
    source = d::Intersect(source, visible);
    RectRegion destination = d::Offset(source, dx, dy);
    destination.IntersectWith(clip);
    // Example: moved {0,0,100,100}, dx 0, dy 10, all of it visible: destination {0,10,100,110} is
    // clipped to {0,10,100,100}, and the strip {0,0,100,10} is what later stays invalid.
    destination = d::Intersect(destination, visible);

    // The caret is hidden around the copy so that its pixels are not moved along with the content.
    tw::user::Caret::HideFor(hWnd);
    if (!destination.IsEmpty()) {
        HDC hdc = GetDC(hWnd);
        for (const RECT& r : destination.Rects())
            BitBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, hdc, r.left - dx, r.top - dy, SRCCOPY);
        ReleaseDC(hWnd, hdc);
    }
    tw::user::Caret::ShowAfterPaint(hWnd);

    // Everything in the clipped scroll area that did not receive copied pixels.
    RectRegion invalid;
    // Starts from the whole moved area and removes what received pixels; what remains includes the
    // uncovered strip and anything whose source was hidden.
    invalid.Add(moved);
    for (const RECT& r : destination.Rects())
        invalid.Subtract(r);

    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hWnd);
        // An invalid part inside the moved area is taken out of the window's update region and put
        // back shifted by dx and dy. Without this it would be repainted where the content used to
        // be, not where it went.
        if (w && !w->update.IsEmpty()) {
            // Pending invalid parts inside the scroll area travel with the pixels.
            RectRegion inside = w->update;
            inside.IntersectWith(moved);
            for (const RECT& r : inside.Rects())
                w->update.Subtract(r);
            inside.Offset(dx, dy);
            inside.IntersectWith(clip);
            for (const RECT& r : inside.Rects())
                invalid.Add(r);
        }
    }
    // Children are moved after the pixels and the update region, and with the original scroll
    // rectangle, not the clipped one.
    if (flags & SW_SCROLLCHILDREN)
        d::MoveChildren(hWnd, prcScroll, dx, dy);
    if (flags & SW_INVALIDATE) {
        HRGN rgn = Painting::ToRegion(invalid);
        // SW_SCROLLCHILDREN extends the invalidation into children; without it children are left
        // out.
        RedrawWindow(hWnd, nullptr, rgn,
                     RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) |
                         ((flags & SW_SCROLLCHILDREN) ? RDW_ALLCHILDREN : RDW_NOCHILDREN));
        DeleteObject(rgn);
    }
    // The caller's region gets exactly the invalid rectangles, whatever it held before.
    if (hrgnUpdate) {
        if (auto object = tw::gdi::FindRegion(hrgnUpdate))
            object->SetRects(invalid.Rects());
    }
    if (prcUpdate)
        *prcUpdate = invalid.Bounds();
    if (invalid.IsEmpty())
        return NULLREGION;
    // One rectangle gives SIMPLEREGION; more give COMPLEXREGION.
    return invalid.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect)
{
    // Children are scrolled only when no scroll rectangle is given; the uncovered area is always
    // invalidated and erased.
    const UINT flags = SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr, flags) != ERROR ? TRUE : FALSE;
}
