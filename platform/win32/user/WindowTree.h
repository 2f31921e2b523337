// The windows of the process: the handle table, the desktop window at the
// root, parent/child links in z-order, and the few pieces of state the screen
// has once (focus, active window, capture). One recursive lock guards it all;
// it is never held while a window procedure runs.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win32/user/Window.h"

namespace tw::user {

using UserGuard = std::lock_guard<std::recursive_mutex>;

class WindowTree {
public:
    static WindowTree& Instance();
    std::recursive_mutex& Mutex() { return mutex_; }

    Window* Desktop() { return desktop_; }
    // The desktop covers the display's screen; called where its size matters.
    bool SyncScreenSize();  // true when the screen's size changed
    Window* Find(HWND hwnd) const;  // nullptr for a stale or foreign handle
    Window* Allocate();
    void Free(Window* window);

    // Z-order: insertAfter is HWND_TOP, HWND_BOTTOM or a sibling.
    void Link(Window* window, Window* parent, HWND insertAfter);
    void Unlink(Window* window);
    void Restack(Window* window, HWND insertAfter);
    // The visible children of a window, front to back. Whoever shows or
    // hides a window says so after the change, through NoteShownOrHidden.
    const std::vector<Window*>& ShownChildren(Window* parent);
    void NoteShownOrHidden(Window* window);

    POINT ClientOrigin(const Window* window) const;   // on the screen
    RECT ScreenRect(const Window* window) const;      // window rectangle on the screen
    RECT ScreenClientRect(const Window* window) const;
    bool IsVisible(const Window* window) const;       // itself and every ancestor
    bool IsTopLevel(const Window* window) const { return window->parent == desktop_; }
    Window* TopLevelOf(Window* window) const;
    bool IsDescendant(const Window* ancestor, const Window* window) const;

    // Pre-order walk (a parent before its children, front to back).
    template <typename F>
    void ForEach(Window* root, F&& visit)
    {
        visit(root);
        for (Window* child : std::vector<Window*>(root->children))
            ForEach(child, visit);
    }

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    bool appActive = false;


private:
    WindowTree();
    void PlaceInBand(Window* window, HWND insertAfter);
    void RaiseOwnedAbove(Window* owner);
    // A visible child moves among its siblings: the list is made anew when next asked for.
    void ShownChildrenChange(Window* parent);
    mutable std::recursive_mutex mutex_;
    // Every handle is looked up here, many times for each message: hashed,
    // not sorted, so a lookup costs the same among thousands of windows.
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows_;
    uintptr_t nextHandle_ = 0x10000;
    Window* desktop_ = nullptr;
};

// Shorthands used across the window system.
inline WindowTree& Tree() { return WindowTree::Instance(); }
inline std::recursive_mutex& UserMutex() { return WindowTree::Instance().Mutex(); }

// The window behind a handle, for a call that names it; the caller holds the
// lock. A handle that names no window (never made, or destroyed) answers null
// with the thread's last error ERROR_INVALID_WINDOW_HANDLE, as the platform
// reports every call given a bad window.
Window* FindOrReport(HWND hwnd);
// The same, where no handle at all stands for the desktop.
inline Window* FindOrDesktop(HWND hwnd) { return hwnd ? FindOrReport(hwnd) : Tree().Desktop(); }

// The window unless it is the desktop; the desktop answers null with
// `desktopError` as the thread's last error. The caller holds the lock.
Window* RefuseDesktop(Window* window, DWORD desktopError);

// Holds the lock while in scope and finds the window a call names; without
// one, window is null and the bad handle reported as FindOrReport does. With
// `desktopError`, the call cannot take the desktop either: it is refused so.
struct LockedWindow {
    explicit LockedWindow(HWND hwnd) : lock(UserMutex()), window(FindOrReport(hwnd)) {}
    LockedWindow(HWND hwnd, DWORD desktopError)
        : lock(UserMutex()), window(RefuseDesktop(FindOrReport(hwnd), desktopError))
    {
    }
    UserGuard lock;
    Window* const window;
};

// Runs `use` on the window a call names, under the lock, and answers what it
// returns; a bad handle answers `failure`, reported as FindOrReport does.
// `use` must not send messages or call out: the lock is held throughout.
template <typename R, typename F>
R WithWindow(HWND hwnd, R failure, F&& use)
{
    LockedWindow at(hwnd);
    return at.window ? static_cast<R>(use(at.window)) : failure;
}

// True when the handle names a window; otherwise reports it as FindOrReport.
inline bool CheckWindow(HWND hwnd) { return LockedWindow(hwnd).window != nullptr; }

}  // namespace tw::user
