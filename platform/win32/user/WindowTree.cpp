/*
 * Implements the process's window table and tree. Windows are allocated with handles that count up
 * from 0x10000 in steps of four, and a hash map keyed by handle value owns them. Parent/child
 * links and z-order live in each window's children vector, front to back. Restack places a window
 * within its topmost or non-topmost band and, for a top-level window, pulls its owned windows just
 * in front of it. Each parent caches its visible children: placing marks that cache stale so
 * ShownChildren rebuilds it, while NoteShownOrHidden patches it in place. Screen coordinates come
 * from summing window and client offsets up the parent chain to the desktop.
 */
#include "platform/win32/user/WindowTree.h"

#include <algorithm>
#include <strings.h>

#include "platform/display/Display.h"
#include "platform/win32/kernel/KernelObjects.h"

namespace tw::user {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    // strcasecmp ignores letter case byte by byte, so "Edit" and "EDIT" are equivalent keys for
    // any container ordered by this.
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// Never destroyed, as the message queues' registry: a thread that ends after
// main has returned still forgets its windows here.
WindowTree& WindowTree::Instance()
{
    // A function-local static is initialised once, on the first call, even when threads race to
    // make that call.
    static auto* tree = new WindowTree;
    return *tree;
}

WindowTree::WindowTree()
{
    // As the first window allocated, the desktop gets handle 0x10000. Its WS_VISIBLE lets
    // IsVisible succeed once a chain of visible windows reaches the root.
    desktop_ = Allocate();
    desktop_->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    desktop_->creating = false;
    SyncScreenSize();
}

bool WindowTree::SyncScreenSize()
{
    const RECT screen = tw::display::Display::Instance().GetScreen().Bounds();
    // Only the right and bottom edges are compared before the rect is replaced.
    const bool changed = screen.right != desktop_->rect.right || screen.bottom != desktop_->rect.bottom;
    desktop_->rect = screen;
    desktop_->clientRect = screen;
    return changed;
}

Window* WindowTree::Find(HWND hwnd) const
{
    const auto it = windows_.find(reinterpret_cast<uintptr_t>(hwnd));
    // A destroyed window stays in the table until Free, but it already answers null here.
    if (it == windows_.end() || it->second->destroyed)
        return nullptr;
    return it->second.get();
}

Window* FindOrReport(HWND hwnd)
{
    Window* w = Tree().Find(hwnd);
    // The last error is set only on failure; a found window leaves it untouched.
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

Window* RefuseDesktop(Window* window, DWORD desktopError)
{
    // A null window passes through, so the error FindOrReport already set stays.
    if (window && window == Tree().Desktop()) {
        SetLastError(desktopError);
        return nullptr;
    }
    return window;
}

Window* WindowTree::Allocate()
{
    auto window = std::make_unique<Window>();
    window->handle = reinterpret_cast<HWND>(nextHandle_);
    // The counter only grows, so handles are never reused: 0x10000, 0x10004, 0x10008, and so on.
    nextHandle_ += 4;
    Window* raw = window.get();
    windows_[reinterpret_cast<uintptr_t>(raw->handle)] = std::move(window);
    return raw;
}

void WindowTree::Free(Window* window)
{
    // Erasing deletes the Window, so it must already be out of its parent's children list; Free
    // does not unlink it.
    windows_.erase(reinterpret_cast<uintptr_t>(window->handle));
}

void WindowTree::Link(Window* window, Window* parent, HWND insertAfter)
{
    window->parent = parent;
    // The push is only for the moment: Restack takes the window out again and inserts it where
    // insertAfter says.
    parent->children.push_back(window);
    Restack(window, insertAfter);
}

void WindowTree::Unlink(Window* window)
{
    if (!window->parent)
        return;
    // A stale list is rebuilt from children on the next ask, so it need not be edited.
    if (!window->parent->shownChildrenStale)
        std::erase(window->parent->shownChildren, window);
    std::erase(window->parent->children, window);
    window->parent = nullptr;
}

const std::vector<Window*>& WindowTree::ShownChildren(Window* parent)
{
    if (parent->shownChildrenStale) {
        parent->shownChildren.clear();
        // Walking children keeps front-to-back order. Only each child's own WS_VISIBLE counts, not
        // its ancestors'.
        for (Window* child : parent->children) {
            if (child->style & WS_VISIBLE)
                parent->shownChildren.push_back(child);
        }
        parent->shownChildrenStale = false;
    }
    return parent->shownChildren;
}

void WindowTree::ShownChildrenChange(Window* parent)
{
    parent->shownChildrenStale = true;
}

// A window shown or hidden takes its place in its parent's list, or leaves
// it, without a look at every hidden sibling: only their places are passed.
void WindowTree::NoteShownOrHidden(Window* window)
{
    Window* parent = window->parent;
    if (!parent || parent->shownChildrenStale)
        return;
    auto& shown = parent->shownChildren;
    // The window is removed first, so showing an already shown window never lists it twice.
    std::erase(shown, window);
    if (!(window->style & WS_VISIBLE))
        return;
    size_t before = 0;
    // The shown list is a subsequence of children, so counting its entries met before the window
    // gives the insert position. For children A, B (hidden), C, W with shown A, C, the count is 2
    // and W goes last.
    for (const Window* child : parent->children) {
        if (child == window)
            break;
        if (before < shown.size() && shown[before] == child)
            ++before;
    }
    shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(before), window);
}

void WindowTree::Restack(Window* window, HWND insertAfter)
{
    PlaceInBand(window, insertAfter);
    // Only top-level windows carry owned windows along; ownership among child windows is not
    // restacked here.
    if (window->parent == desktop_)
        RaiseOwnedAbove(window);
}

// Owned windows (floating panes, popups, tool tips) move with their owner
// and stay just in front of it, keeping their own order among themselves.
void WindowTree::RaiseOwnedAbove(Window* owner)
{
    auto& siblings = desktop_->children;
    std::vector<Window*> owned;
    // The owned windows are snapshotted in their current front-to-back order before any of them is
    // moved.
    for (Window* w : siblings) {
        if (w->owner == owner->handle && w != owner)
            owned.push_back(w);
    }
    // Front to back, each put just before the owner: the frontmost stays in front.
    for (Window* w : owned) {
        // A topmost owned window stays in the topmost band, in front anyway.
        if ((w->exStyle & WS_EX_TOPMOST) && !(owner->exStyle & WS_EX_TOPMOST))
            continue;
        // w came from siblings, so find always succeeds here.
        siblings.erase(std::find(siblings.begin(), siblings.end(), w));
        siblings.insert(std::find(siblings.begin(), siblings.end(), owner), w);
        // A visible window changed place, so the shown order must be rebuilt.
        if (w->style & WS_VISIBLE)
            ShownChildrenChange(desktop_);
    }
    // Each owned window then pulls its own owned windows in front of itself. Skipped topmost ones
    // are included in this.
    for (Window* w : owned)
        RaiseOwnedAbove(w);
}

void WindowTree::PlaceInBand(Window* window, HWND insertAfter)
{
    auto& siblings = window->parent->children;
    // The list is marked stale before the erase, while the window's place still counts.
    if (window->style & WS_VISIBLE)
        ShownChildrenChange(window->parent);
    std::erase(siblings, window);
    const bool topmost = (window->exStyle & WS_EX_TOPMOST) != 0;
    // Topmost windows stay in front of all others, so "top" and "bottom"
    // are taken within the window's own band.
    auto bandBegin = siblings.begin();
    // The non-topmost band starts at the first non-topmost sibling; the topmost band starts at the
    // front.
    if (!topmost)
        bandBegin = std::find_if(siblings.begin(), siblings.end(),
                                 [](const Window* w) { return !(w->exStyle & WS_EX_TOPMOST); });
    auto bandEnd = topmost ? std::find_if(siblings.begin(), siblings.end(),
                                          [](const Window* w) { return !(w->exStyle & WS_EX_TOPMOST); })
                           : siblings.end();
    // HWND_BOTTOM means the back of the window's own band. For a topmost window, that is just
    // before the first non-topmost sibling.
    if (insertAfter == HWND_BOTTOM) {
        siblings.insert(bandEnd, window);
        return;
    }
    // HWND_TOPMOST and HWND_NOTOPMOST only mean "top" here; the band comes from exStyle, which is
    // not changed here.
    Window* after = (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
                        ? nullptr
                        : Find(insertAfter);
    auto afterIt = after ? std::find(siblings.begin(), siblings.end(), after) : siblings.end();
    // A handle that is unknown or not a sibling also puts the window at the front of its band.
    if (!after || afterIt == siblings.end()) {
        siblings.insert(bandBegin, window);
        return;
    }
    auto pos = afterIt + 1;
    // With T1, T2 topmost and N1, N2 not, placing non-topmost W after T1 gives position 1, which
    // is clamped to 2: W goes just before N1.
    pos = std::clamp(pos, bandBegin, bandEnd);
    siblings.insert(pos, window);
}

POINT WindowTree::ClientOrigin(const Window* window) const
{
    POINT origin{0, 0};
    for (const Window* w = window; w && w != desktop_; w = w->parent) {
        // rect is relative to the parent's client area and clientRect to the window itself. A
        // child at (10,20) with client offset (2,2), inside a top-level window at (100,50) with
        // client offset (4,30), has origin (116,102).
        origin.x += w->rect.left + w->clientRect.left;
        origin.y += w->rect.top + w->clientRect.top;
    }
    return origin;
}

RECT WindowTree::ScreenRect(const Window* window) const
{
    // The desktop has no parent, and its rect already is the screen.
    if (window == desktop_)
        return window->rect;
    const POINT parentOrigin = ClientOrigin(window->parent);
    const RECT& r = window->rect;
    return RECT{r.left + parentOrigin.x, r.top + parentOrigin.y, r.right + parentOrigin.x, r.bottom + parentOrigin.y};
}

RECT WindowTree::ScreenClientRect(const Window* window) const
{
    // For the desktop the loop adds nothing, so its client rect starts at (0,0).
    const POINT origin = ClientOrigin(window);
    return RECT{origin.x, origin.y, origin.x + (window->clientRect.right - window->clientRect.left),
                origin.y + (window->clientRect.bottom - window->clientRect.top)};
}

bool WindowTree::IsVisible(const Window* window) const
{
    for (const Window* w = window; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE))
            return false;
    }
    return true;
}

Window* WindowTree::TopLevelOf(Window* window) const
{
    // A window with no parent, or the desktop itself, is returned unchanged; null stays null.
    while (window && window->parent && window->parent != desktop_)
        window = window->parent;
    return window;
}

bool WindowTree::IsDescendant(const Window* ancestor, const Window* window) const
{
    // The walk starts at the parent, so a window is never its own descendant, and a null window
    // has none.
    for (const Window* w = window ? window->parent : nullptr; w; w = w->parent) {
        if (w == ancestor)
            return true;
    }
    return false;
}

}  // namespace tw::user
