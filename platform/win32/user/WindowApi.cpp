// Window classes, creating and destroying windows, their longs, properties
// and text, and finding windows in the tree.
#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/user/Hooks.h"
#include "platform/win32/user/MenuBarHook.h"
#include "platform/win32/user/MessageQueue.h"
#include "platform/win32/user/ShownWindows.h"
#include "platform/win32/user/UserInternal.h"
#include "platform/win32/user/WindowPosition.h"
#include "platform/win32/user/WindowTree.h"

namespace tw::user {

namespace window_api_detail {

// Where the next window with CW_USEDEFAULT goes: a cascade from the top-left.
int g_cascade = 0;

// An integer atom becomes "#" followed by its decimal value, so MAKEINTATOM(5) and the string "#5"
// name the same property. The map compares keys without case, so names that differ only in case do
// too.
std::string PropKey(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(LOWORD(name));
    return name;
}

// Negative offsets are refused, and the value must end within the extra bytes. Example: with 8
// extra bytes, index 4 and size 4 fits, but index 8 and size 4 needs 12 and is refused.
bool IsExtraIndexValid(const Window* w, int index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) + size <= w->extra.size();
}

// Walks up from the window. Each ancestor gets WM_PARENTNOTIFY with the original window's handle
// and id. The walk stops at the first window in the chain that is not a child, has
// WS_EX_NOPARENTNOTIFY, or sits directly on the desktop. The lock is released around each send.
void NotifyParents(HWND hwnd, UINT event)
{
    HWND child = hwnd;
    for (;;) {
        HWND parent;
        UINT_PTR id;
        {
            UserGuard guard(UserMutex());
            Window* w = Tree().Find(child);
            if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY) || !w->parent ||
                w->parent == Tree().Desktop())
                return;
            parent = w->parent->handle;
            id = Tree().Find(hwnd)->id;
        }
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(hwnd));
        child = parent;
    }
}

// Whether a window dying with its thread gets its messages: only the ending
// thread's own windows do; another thread's window inside them goes without,
// as its thread may be waiting on this one.
bool TakesItsMessages(HWND hwnd, DWORD onlyThread)
{
    // Zero stands for an ordinary DestroyWindow, where every window gets its messages.
    if (onlyThread == 0)
        return true;
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    return w && w->threadId == onlyThread;
}

// WM_DESTROY goes to a window before its children.
void SendDestroyMessages(HWND hwnd, DWORD onlyThread = 0)
{
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        // destroySent makes sure a window reached twice (a nested DestroyWindow, or a child
        // re-listed) gets WM_DESTROY only once.
        if (!w || w->destroySent)
            return;
        w->destroySent = true;
    }
    if (TakesItsMessages(hwnd, onlyThread))
        SendMessage(hwnd, WM_DESTROY, 0, 0);
    // The children are read after WM_DESTROY, so any the handler made or destroyed are taken into
    // account.
    std::vector<HWND> children;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w)
            return;
        for (Window* c : w->children)
            children.push_back(c->handle);
    }
    for (HWND child : children)
        SendDestroyMessages(child, onlyThread);
}

// Called under the lock. The window's posted messages are dropped so none reach a freed handle; it
// is unlinked from its parent before it is freed.
void ReleaseWindow(Window* w)
{
    if (w->cls)
        --w->cls->windowCount;
    if (w->queue)
        w->queue->DropPostedFor(w->handle);
    Tree().Unlink(w);
    Tree().Free(w);
}

// WM_NCDESTROY goes to the children first and to the window last; then the handle dies.
void SendNcDestroyMessages(HWND hwnd, DWORD onlyThread = 0)
{
    std::vector<HWND> children;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        if (!w)
            return;
        for (Window* c : w->children)
            children.push_back(c->handle);
    }
    for (HWND child : children)
        SendNcDestroyMessages(child, onlyThread);
    if (TakesItsMessages(hwnd, onlyThread))
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // Runs outside the lock, after the last message the window gets.
    ForgetWindowInput(hwnd);
    HMENU barMenu = nullptr;
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hwnd);
        // Only a top-level window marked destroying hands its menu over. A failed creation is
        // never marked, so it passes null here, and CreateWindowEx hands over the class menu
        // itself.
        if (w && w->destroying && !(w->style & WS_CHILD))
            barMenu = reinterpret_cast<HMENU>(w->id);
    }
    // A top-level window's menu goes with it, as on the platform.
    tw::user::MenuBarHook::WindowDestroyed(hwnd, barMenu);
    UserGuard guard(UserMutex());
    if (Window* w = Tree().Find(hwnd)) {
        // Children the window's handlers re-created meanwhile go with it.
        for (Window* c : std::vector<Window*>(w->children))
            ReleaseWindow(c);
        ReleaseWindow(w);
    }
}

// Children are in z-order, topmost first, so the first visible child containing the point wins.
// Edges are half-open, so the right and bottom edges belong to the neighbour. The search goes
// deeper only when the point is inside the child's client area; a point on its frame goes to the
// child itself.
Window* FindAt(Window* parent, POINT pt, const std::vector<HWND>& skip)
{
    for (Window* child : parent->children) {
        if (!(child->style & WS_VISIBLE) || std::find(skip.begin(), skip.end(), child->handle) != skip.end())
            continue;
        const RECT r = Tree().ScreenRect(child);
        if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom)
            continue;
        if (child->style & WS_DISABLED) {
            // The parent takes the input of a disabled child; a disabled
            // top-level window keeps it, to refuse it.
            return (child->style & WS_CHILD) ? nullptr : child;
        }
        const RECT c = Tree().ScreenClientRect(child);
        Window* deeper = nullptr;
        if (pt.x >= c.left && pt.x < c.right && pt.y >= c.top && pt.y < c.bottom)
            deeper = FindAt(child, pt, skip);
        return deeper ? deeper : child;
    }
    return nullptr;
}

// Sets ok false only for an extra-byte index that does not fit. The extra bytes are read with
// memcpy, so any offset works whatever its alignment. A 4-byte read is sign-extended into the
// wider return value.
LONG_PTR GetLongLocked(Window* w, int index, size_t size, bool* ok)
{
    *ok = true;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        // A child reports its parent; any other window reports its owner.
        return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) && w->parent ? w->parent->handle : w->owner);
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_USERDATA:
        return w->userData;
    default:
        break;
    }
    if (!IsExtraIndexValid(w, index, size)) {
        *ok = false;
        return 0;
    }
    if (size == sizeof(LONG)) {
        LONG value;
        std::memcpy(&value, &w->extra[static_cast<size_t>(index)], sizeof value);
        return value;
    }
    LONG_PTR value;
    std::memcpy(&value, &w->extra[static_cast<size_t>(index)], sizeof value);
    return value;
}

// WM_STYLECHANGING gets a pointer to the change, so its handler may rewrite styleNew, and the
// rewritten value is what gets stored. The window is looked up again after the send because the
// handler may destroy it; a vanished window gives 0.
LONG_PTR SetStyleLong(HWND hwnd, int index, LONG_PTR value)
{
    STYLESTRUCT change{};
    {
        LockedWindow at(hwnd);
        if (!at.window)
            return 0;
        change.styleOld = index == GWL_STYLE ? at.window->style : at.window->exStyle;
    }
    change.styleNew = static_cast<DWORD>(value);
    SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    {
        LockedWindow at(hwnd);
        if (!at.window)
            return 0;
        DWORD& style = index == GWL_STYLE ? at.window->style : at.window->exStyle;
        // Only a change in WS_VISIBLE is reported to the tree, which keeps the list of shown
        // children in step.
        const bool shownOrHidden = index == GWL_STYLE && ((style ^ change.styleNew) & WS_VISIBLE);
        style = change.styleNew;
        if (shownOrHidden)
            Tree().NoteShownOrHidden(at.window);
    }
    SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    // Returns the old style as a LONG, even from the pointer-sized setter.
    return static_cast<LONG>(change.styleOld);
}

// Style indexes go through the message path; every other index is stored directly under the lock,
// with no message.
LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t size)
{
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return SetStyleLong(hwnd, index, value);
    LockedWindow locked(hwnd);
    Window* w = locked.window;
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWL_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(w->owner);
        // A child keeps its owner unchanged, but the old owner is still returned.
        if (!(w->style & WS_CHILD))
            w->owner = reinterpret_cast<HWND>(value);
        return old;
    case GWL_ID:
        old = static_cast<LONG_PTR>(w->id);
        w->id = static_cast<UINT_PTR>(value);
        return old;
    case GWL_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    default:
        break;
    }
    if (!IsExtraIndexValid(w, index, size))
        return 0;
    BYTE* at = &w->extra[static_cast<size_t>(index)];
    if (size == sizeof(LONG)) {
        LONG previous;
        std::memcpy(&previous, at, sizeof previous);
        // A 4-byte slot keeps only the low LONG of the value.
        const LONG next = static_cast<LONG>(value);
        std::memcpy(at, &next, sizeof next);
        return previous;
    }
    std::memcpy(&old, at, sizeof old);
    std::memcpy(at, &value, sizeof value);
    return old;
}

// A null wanted text matches any window; otherwise the whole text must match, ignoring case.
bool TextMatches(const std::string& text, LPCSTR wanted)
{
    return !wanted || strcasecmp(text.c_str(), wanted) == 0;
}

bool ClassMatches(const Window* w, LPCSTR wanted)
{
    if (!wanted)
        return true;
    // An integer class name is compared with the class atom, taken from its low word.
    if (IS_INTRESOURCE(wanted))
        return w->cls && w->cls->atom == LOWORD(wanted);
    return w->cls && strcasecmp(w->cls->name.c_str(), wanted) == 0;
}

}  // namespace window_api_detail

void ForgetThreadWindows(DWORD threadId)
{
    namespace d = window_api_detail;
    // The ending thread is still here to take its windows' last messages, so
    // they end as DestroyWindow ends them and free what their procedures keep
    // (a control's state, a framework object); nothing is hidden or activated
    // on the way, so the screen and other threads are left alone. Called from
    // another thread, nobody is left to take them. A window their handlers
    // make meanwhile is ended in the next round; the last round sends nothing.
    const DWORD messagesTo = threadId == MessageQueue::CurrentThreadId() ? threadId : 0;
    // Rounds 0 to 2 may send messages and round 3 sends none. The loop ends early once no window
    // of the thread is left.
    constexpr int kRounds = 3;
    for (int round = 0; round <= kRounds; ++round) {
        // Handles, not pointers: a window's subtree may hold a later doomed
        // window, which is freed with it before its own turn comes.
        std::vector<HWND> doomed;
        {
            UserGuard guard(UserMutex());
            // Walks the whole tree, so a window of this thread that sits inside another thread's
            // window is found too.
            Tree().ForEach(Tree().Desktop(), [&](Window* w) {
                if (w != Tree().Desktop() && w->threadId == threadId)
                    doomed.push_back(w->handle);
            });
        }
        if (doomed.empty())
            return;
        const DWORD talkTo = round < kRounds ? messagesTo : 0;
        for (HWND handle : doomed) {
            {
                UserGuard guard(UserMutex());
                Window* w = Tree().Find(handle);
                if (!w)
                    continue;
                // Whatever lies inside goes too, whichever thread made it.
                Tree().ForEach(w, [](Window* x) {
                    x->destroying = true;
                    if (Tree().focus == x->handle)
                        Tree().focus = nullptr;
                    if (Tree().active == x->handle)
                        Tree().active = nullptr;
                    if (Tree().capture == x->handle)
                        Tree().capture = nullptr;
                });
            }
            if (talkTo != 0) {
                d::SendDestroyMessages(handle, talkTo);
                d::SendNcDestroyMessages(handle, talkTo);
            }
            UserGuard guard(UserMutex());
            Window* w = Tree().Find(handle);
            if (!w)
                continue;
            std::vector<Window*> subtree;
            Tree().ForEach(w, [&](Window* x) { subtree.push_back(x); });
            // Windows are freed in the reverse of the order ForEach listed them.
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
                d::ReleaseWindow(*it);
        }
    }
}

HWND WindowUnderPoint(POINT screenPt, HWND skip)
{
    // A null skip becomes an empty list, so nothing is left out.
    return WindowUnderPoint(screenPt, skip ? std::vector<HWND>{skip} : std::vector<HWND>{});
}

HWND WindowUnderPoint(POINT screenPt, const std::vector<HWND>& skip)
{
    UserGuard guard(UserMutex());
    Window* w = window_api_detail::FindAt(Tree().Desktop(), screenPt, skip);
    return w ? w->handle : nullptr;
}

}  // namespace tw::user

using tw::user::LockedWindow;
using tw::user::Tree;
using tw::user::UserGuard;
using tw::user::UserMutex;
using tw::user::Window;
using tw::user::WithWindow;

// --- classes --------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* lpWndClass)
{
    if (!lpWndClass)
        return 0;
    // hIconSm stays null here, so RegisterClassEx makes the small icon from hIcon.
    WNDCLASSEX ex{};
    ex.cbSize = sizeof ex;
    ex.style = lpWndClass->style;
    ex.lpfnWndProc = lpWndClass->lpfnWndProc;
    ex.cbClsExtra = lpWndClass->cbClsExtra;
    ex.cbWndExtra = lpWndClass->cbWndExtra;
    ex.hInstance = lpWndClass->hInstance;
    ex.hIcon = lpWndClass->hIcon;
    ex.hCursor = lpWndClass->hCursor;
    ex.hbrBackground = lpWndClass->hbrBackground;
    ex.lpszMenuName = lpWndClass->lpszMenuName;
    ex.lpszClassName = lpWndClass->lpszClassName;
    return RegisterClassEx(&ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* lpWndClass)
{
    // cbSize must match exactly; any other value gives ERROR_INVALID_PARAMETER.
    if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A class given only its large icon has a small one made from it, as the
    // platform does: captions, task lists and a maximised child's button on
    // the menu bar ask the class for its small icon.
    HICON madeSmallIcon = nullptr;
    if (!lpWndClass->hIconSm && lpWndClass->hIcon)
        madeSmallIcon = static_cast<HICON>(CopyImage(lpWndClass->hIcon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), 0));
    ATOM atom = 0;
    {
        UserGuard guard(UserMutex());
        auto& table = tw::user::WindowClassTable::Instance();
        atom = table.Register(*lpWndClass, madeSmallIcon);
        if (!atom)
            SetLastError(table.Find(lpWndClass->lpszClassName) ? ERROR_CLASS_ALREADY_EXISTS : ERROR_INVALID_PARAMETER);
    }
    // The table did not take the icon made above, so it is destroyed here.
    if (!atom && madeSmallIcon)
        DestroyIcon(madeSmallIcon);
    return atom;
}

BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE)
{
    HICON madeSmallIcon = nullptr;
    {
        UserGuard guard(UserMutex());
        auto& table = tw::user::WindowClassTable::Instance();
        // The class is looked up before it is unregistered, because Find would no longer return it
        // afterwards; the shared pointer keeps it readable.
        const auto cls = table.Find(lpClassName);
        DWORD error = 0;
        if (!table.Unregister(lpClassName, &error)) {
            SetLastError(error);
            return FALSE;
        }
        // Only a small icon this code made is destroyed; one the program passed in stays the
        // program's.
        if (cls->iconSmallMade)
            madeSmallIcon = cls->iconSmall;
    }
    if (madeSmallIcon)
        DestroyIcon(madeSmallIcon);
    return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR lpClassName, LPWNDCLASSEX lpWndClass)
{
    if (!lpWndClass)
        return FALSE;
    UserGuard guard(UserMutex());
    auto cls = tw::user::WindowClassTable::Instance().Find(lpClassName);
    if (!cls)
        return FALSE;
    lpWndClass->cbSize = sizeof(WNDCLASSEX);
    lpWndClass->style = cls->style;
    lpWndClass->lpfnWndProc = cls->proc;
    lpWndClass->cbClsExtra = cls->cbClsExtra;
    lpWndClass->cbWndExtra = cls->cbWndExtra;
    lpWndClass->hInstance = cls->instance;
    lpWndClass->hIcon = cls->icon;
    lpWndClass->hCursor = cls->cursor;
    lpWndClass->hbrBackground = cls->background;
    lpWndClass->lpszMenuName = cls->menuName;
    // The name points into the class's own string, not into caller memory.
    lpWndClass->lpszClassName = cls->name.c_str();
    lpWndClass->hIconSm = cls->iconSmall;
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASS lpWndClass)
{
    WNDCLASSEX ex{};
    // The small icon has no place in WNDCLASS and is dropped.
    if (!lpWndClass || !GetClassInfoEx(hInstance, lpClassName, &ex))
        return FALSE;
    *lpWndClass = WNDCLASS{ex.style,         ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                           ex.hIcon,         ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}

ULONG_PTR GetClassLongPtr(HWND hWnd, int nIndex)
{
    LockedWindow at(hWnd);
    if (!at.window || !at.window->cls)
        return 0;
    const auto& cls = *at.window->cls;
    switch (nIndex) {
    case GCL_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(cls.menuName);
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(cls.background);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(cls.cursor);
    case GCL_HICON:
        return reinterpret_cast<ULONG_PTR>(cls.icon);
    case GCL_HICONSM:
        return reinterpret_cast<ULONG_PTR>(cls.iconSmall);
    case GCL_HMODULE:
        return reinterpret_cast<ULONG_PTR>(cls.instance);
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(cls.cbWndExtra);
    case GCL_CBCLSEXTRA:
        return static_cast<ULONG_PTR>(cls.cbClsExtra);
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(cls.proc);
    case GCL_STYLE:
        return cls.style;
    case GCW_ATOM:
        return cls.atom;
    default:
        break;
    }
    // An index outside the switch is read as a byte offset into the class's extra bytes. It needs
    // a full ULONG_PTR of room, or 0 is returned.
    if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(ULONG_PTR) > cls.extra.size())
        return 0;
    ULONG_PTR value;
    std::memcpy(&value, &cls.extra[static_cast<size_t>(nIndex)], sizeof value);
    return value;
}

ULONG_PTR SetClassLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    LockedWindow at(hWnd);
    if (!at.window || !at.window->cls)
        return 0;
    auto& cls = *at.window->cls;
    // The old value is read through the getter first, so every settable index returns what it
    // held.
    const ULONG_PTR old = GetClassLongPtr(hWnd, nIndex);
    switch (nIndex) {
    case GCL_HBRBACKGROUND:
        cls.background = reinterpret_cast<HBRUSH>(dwNewLong);
        return old;
    case GCL_HCURSOR:
        cls.cursor = reinterpret_cast<HCURSOR>(dwNewLong);
        return old;
    case GCL_HICON:
        cls.icon = reinterpret_cast<HICON>(dwNewLong);
        return old;
    case GCL_HICONSM:
        cls.iconSmall = reinterpret_cast<HICON>(dwNewLong);
        return old;
    case GCL_WNDPROC:
        cls.proc = reinterpret_cast<WNDPROC>(dwNewLong);
        return old;
    case GCL_STYLE:
        cls.style = static_cast<UINT>(dwNewLong);
        return old;
    case GCL_HMODULE:
        cls.instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        return old;
    default:
        break;
    }
    // Any other index is written as raw bytes into the class extra. One without room is left
    // unchanged and gives 0.
    if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > cls.extra.size())
        return 0;
    std::memcpy(&cls.extra[static_cast<size_t>(nIndex)], &dwNewLong, sizeof dwNewLong);
    return old;
}

// The 32-bit forms cannot carry a pointer on this 64-bit platform: those
// indexes are refused rather than truncated.
DWORD GetClassLong(HWND hWnd, int nIndex)
{
    if (nIndex == GCL_WNDPROC || nIndex == GCL_MENUNAME || nIndex == GCL_HMODULE)
        return 0;
    return static_cast<DWORD>(GetClassLongPtr(hWnd, nIndex));
}

DWORD SetClassLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    if (nIndex == GCL_WNDPROC || nIndex == GCL_MENUNAME || nIndex == GCL_HMODULE)
        return 0;
    return static_cast<DWORD>(SetClassLongPtr(hWnd, nIndex, dwNewLong));
}

int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    if (!lpClassName || nMaxCount <= 0)
        return 0;
    return WithWindow(hWnd, 0, [&](Window* w) {
        // A window with no class reports a fixed name.
        const std::string name = w->cls ? w->cls->name : "#32769";
        // Truncates to nMaxCount minus one characters and always ends with a NUL. Example: a limit
        // of 4 copies 3 characters and returns 3.
        const size_t n = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
        std::memcpy(lpClassName, name.data(), n);
        lpClassName[n] = '\0';
        return static_cast<int>(n);
    });
}

// --- creation and destruction -------------------------------------------------------

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                  HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return CreateWindowEx(0, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu,
                          hInstance, lpParam);
}

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    namespace d = tw::user::window_api_detail;
    HWND hwnd = nullptr;
    // Kept because dwStyle gains bits below, and the stored style drops WS_VISIBLE, WS_MINIMIZE
    // and WS_MAXIMIZE. The CREATESTRUCT and the final ShowWindow use the style as requested.
    const DWORD requestedStyle = dwStyle;
    LPCSTR classMenuName = nullptr;
    std::string classMenuText;
    {
        UserGuard guard(UserMutex());
        auto cls = tw::user::WindowClassTable::Instance().Find(lpClassName);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // The class menu is used only by a top-level window given no menu of its own.
        if (!(dwStyle & WS_CHILD) && !hMenu && cls->menuName) {
            // Copied: the class may be unregistered while the menu loads.
            classMenuName = cls->menuName;
            if (!IS_INTRESOURCE(classMenuName)) {
                classMenuText = classMenuName;
                classMenuName = classMenuText.c_str();
            }
        }
        // The screen size is brought up to date before the desktop rectangle is read for default
        // positions.
        Tree().SyncScreenSize();
        Window* parent = Tree().Desktop();
        HWND owner = nullptr;
        if (dwStyle & WS_CHILD) {
            parent = Tree().Find(hWndParent);
            if (!parent) {
                // A null parent for a child has its own error; a handle that does not resolve is
                // reported as invalid.
                SetLastError(hWndParent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
        } else if (hWndParent && hWndParent != HWND_MESSAGE) {
            Window* ownerWindow = tw::user::FindOrReport(hWndParent);
            if (!ownerWindow)
                return nullptr;
            // A top-level window is always owned by the top-level ancestor of the handle given.
            owner = Tree().TopLevelOf(ownerWindow)->handle;
        }
        const bool overlapped = !(dwStyle & (WS_CHILD | WS_POPUP));
        if (overlapped)
            dwStyle |= WS_CAPTION | WS_CLIPSIBLINGS;
        if ((dwStyle & (WS_DLGFRAME | WS_THICKFRAME)) || (dwExStyle & WS_EX_DLGMODALFRAME))
            dwExStyle |= WS_EX_WINDOWEDGE;
        const RECT screen = Tree().Desktop()->rect;
        if (X == CW_USEDEFAULT) {
            if (overlapped) {
                // Example: a counter of 2 places the window 52 pixels in from the top-left. After
                // 8 windows (offsets 0 to 182) it starts over at 0. The counter changes only under
                // the lock.
                const int step = 26 * (d::g_cascade++ % 8);
                X = screen.left + step;
                Y = screen.top + step;
            } else {
                X = Y = 0;
            }
        }
        if (nWidth == CW_USEDEFAULT) {
            if (overlapped) {
                // Example: a 1920 by 1080 screen gives 1440 by 810. A default width also replaces
                // whatever height was passed.
                nWidth = (screen.right - screen.left) * 3 / 4;
                nHeight = (screen.bottom - screen.top) * 3 / 4;
            } else {
                nWidth = nHeight = 0;
            }
        }
        // Negative sizes become 0.
        nWidth = std::max(nWidth, 0);
        nHeight = std::max(nHeight, 0);

        Window* w = Tree().Allocate();
        hwnd = w->handle;
        w->cls = cls;
        ++cls->windowCount;
        w->queue = tw::user::MessageQueue::Current();
        w->threadId = w->queue->ThreadId();
        // Visibility and the minimised and maximised states are applied later by ShowWindow, after
        // WM_CREATE.
        w->style = dwStyle & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        w->exStyle = dwExStyle;
        w->proc = cls->proc;
        w->instance = hInstance;
        w->id = reinterpret_cast<UINT_PTR>(hMenu);
        w->owner = owner;
        w->messageOnly = !(dwStyle & WS_CHILD) && hWndParent == HWND_MESSAGE;
        w->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
        w->rect = RECT{X, Y, X + nWidth, Y + nHeight};
        w->clientRect = RECT{0, 0, nWidth, nHeight};
        w->normalRect = w->rect;
        // A child goes to the bottom of its siblings and a top-level window to the top.
        Tree().Link(w, parent, (dwStyle & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);
    }

    // The menu is loaded after the lock is released. The name copied above stays valid even if the
    // class goes meanwhile.
    HMENU classMenu = classMenuName ? tw::user::MenuBarHook::LoadClassMenu(hInstance, classMenuName) : nullptr;
    if (classMenu) {
        hMenu = classMenu;
        UserGuard guard(UserMutex());
        // The window may already be gone, so it is looked up again before its id is set to the
        // class menu.
        if (Window* w = Tree().Find(hwnd))
            w->id = reinterpret_cast<UINT_PTR>(classMenu);
    }
    CREATESTRUCT cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                    static_cast<LONG>(requestedStyle), lpWindowName, lpClassName, dwExStyle};
    CBT_CREATEWND cbt{&cs, HWND_TOP};
    // A nonzero hook result vetoes the creation. The window is freed without WM_DESTROY, and the
    // class menu is handed back.
    if (tw::user::Hooks::Instance().CallCreateWindowChain(hwnd, &cbt) != 0) {
        d::SendNcDestroyMessages(hwnd);
        tw::user::MenuBarHook::WindowDestroyed(hwnd, classMenu);
        return nullptr;
    }
    if (!(dwStyle & WS_CHILD)) {
        MINMAXINFO mmi = tw::user::WindowPosition::DefaultMinMax(hwnd);
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (tw::user::WindowPosition::KeepsTrackSize(dwStyle)) {
            UserGuard guard(UserMutex());
            if (Window* w = Tree().Find(hwnd)) {
                // The upper bound is the larger of the two tracking sizes, so clamp always gets a
                // valid range. Example: width 50, minimum 100, maximum 80 gives clamp(50, 100,
                // 100), which is 100.
                const int cx = std::clamp<int>(nWidth, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
                const int cy = std::clamp<int>(nHeight, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
                w->rect.right = w->rect.left + cx;
                w->rect.bottom = w->rect.top + cy;
                w->normalRect = w->rect;
                cs.cx = cx;
                cs.cy = cy;
            }
        }
    }
    // A handler returning FALSE ends the creation before any client area is computed.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        d::SendNcDestroyMessages(hwnd);
        // The caller's menu stays the caller's; the class's was ours.
        tw::user::MenuBarHook::WindowDestroyed(hwnd, classMenu);
        return nullptr;
    }
    // The client rectangle is worked out only after WM_NCCREATE, which still saw the whole window
    // rectangle as client.
    tw::user::WindowPosition::RecalcClient(hwnd, nullptr);
    // -1 from WM_CREATE destroys the window with the usual messages.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A WM_CREATE handler may have destroyed the window itself.
    if (!IsWindow(hwnd))
        return nullptr;
    {
        RECT client;
        GetClientRect(hwnd, &client);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        const POINT origin = tw::user::WindowPosition::ClientOriginInParent(hwnd);
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    d::NotifyParents(hwnd, WM_CREATE);
    // Only the requested style decides whether and how the window is shown. Maximised takes
    // precedence over minimised.
    if (IsWindow(hwnd) && (requestedStyle & WS_VISIBLE)) {
        int show = SW_SHOW;
        if (requestedStyle & WS_MAXIMIZE)
            show = SW_SHOWMAXIMIZED;
        else if (requestedStyle & WS_MINIMIZE)
            show = SW_SHOWMINIMIZED;
        ShowWindow(hwnd, show);
    }
    UserGuard guard(UserMutex());
    Window* w = Tree().Find(hwnd);
    if (!w)
        return nullptr;
    // creating is cleared only once the window has got through all of the above.
    w->creating = false;
    return hwnd;
}

std::vector<HWND>& tw::user::WindowsBeingDestroyed()
{
    // Each thread keeps its own list, because DestroyWindow runs on the window's own thread.
    thread_local std::vector<HWND> windows;
    return windows;
}

BOOL DestroyWindow(HWND hWnd)
{
    namespace d = tw::user::window_api_detail;
    // Pushed on entry and popped on every return, including the early ones and the nested calls
    // for owned windows.
    struct Inside {
        explicit Inside(HWND hwnd) { tw::user::WindowsBeingDestroyed().push_back(hwnd); }
        ~Inside() { tw::user::WindowsBeingDestroyed().pop_back(); }
    } inside(hWnd);
    std::vector<HWND> owned;
    bool visible;
    bool isChild;
    bool waitingForAncestor = false;
    {
        LockedWindow at(hWnd, ERROR_ACCESS_DENIED);
        Window* w = at.window;
        if (!w)
            return FALSE;
        // Only the window's own thread may destroy it, as on the platform.
        if (w->threadId != tw::user::MessageQueue::CurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // destroying without destroySent means an ancestor is being destroyed and this window has
        // not had its WM_DESTROY yet; it is ended right away. A window that already had its
        // WM_DESTROY returns TRUE with nothing more done.
        if (w->destroying) {
            // An ancestor is being destroyed and has not reached this window yet:
            // it goes now, with its own messages, while its ancestor's handler runs.
            waitingForAncestor = !w->destroySent;
            if (!waitingForAncestor)
                return TRUE;
        }
        visible = (w->style & WS_VISIBLE) != 0;
        isChild = (w->style & WS_CHILD) != 0;
        // Only top-level windows are searched for owned windows; a child owns nothing.
        for (Window* top : Tree().Desktop()->children) {
            if (top->owner == hWnd)
                owned.push_back(top->handle);
        }
    }
    if (waitingForAncestor) {
        d::SendDestroyMessages(hWnd);
        d::SendNcDestroyMessages(hWnd);
        return TRUE;
    }
    if (isChild)
        d::NotifyParents(hWnd, WM_DESTROY);
    for (HWND popup : owned)
        DestroyWindow(popup);
    // The window is hidden first without activating anything. Each step after a send re-checks the
    // handle, since handlers may have destroyed it.
    if (visible && IsWindow(hWnd))
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (!IsWindow(hWnd))
        return TRUE;
    if (GetActiveWindow() == hWnd)
        tw::user::ActivateNextWindow(hWnd);
    {
        UserGuard guard(UserMutex());
        Window* w = Tree().Find(hWnd);
        if (!w)
            return TRUE;
        // The whole subtree is marked before any WM_DESTROY goes out. A DestroyWindow on a
        // descendant from inside a handler then takes the waitingForAncestor path.
        Tree().ForEach(w, [](Window* x) { x->destroying = true; });
    }
    HWND capture = GetCapture();
    if (capture && (capture == hWnd || IsChild(hWnd, capture)))
        ReleaseCapture();
    {
        UserGuard guard(UserMutex());
        HWND focus = Tree().focus;
        // Focus inside the dying subtree is cleared in the tree directly.
        if (focus && (focus == hWnd || IsChild(hWnd, focus)))
            Tree().focus = nullptr;
    }
    d::SendDestroyMessages(hWnd);
    d::SendNcDestroyMessages(hWnd);
    return TRUE;
}

// --- state ----------------------------------------------------------------------

BOOL IsWindow(HWND hWnd)
{
    UserGuard guard(UserMutex());
    return Tree().Find(hWnd) ? TRUE : FALSE;
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    UserGuard guard(UserMutex());
    Window* parent = tw::user::FindOrReport(hWndParent);
    Window* w = tw::user::FindOrReport(hWnd);
    if (!parent || !w)
        return FALSE;
    // Only a chain of child windows counts: an owned popup is not a child.
    for (Window* p = w; p && (p->style & WS_CHILD); p = p->parent) {
        if (p->parent == parent)
            return TRUE;
    }
    return FALSE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    return WithWindow(hWnd, FALSE, [](Window* w) { return Tree().IsVisible(w); });
}

BOOL IsWindowEnabled(HWND hWnd)
{
    return WithWindow(hWnd, FALSE, [](Window* w) { return !(w->style & WS_DISABLED); });
}

BOOL IsIconic(HWND hWnd)
{
    return WithWindow(hWnd, FALSE, [](Window* w) { return (w->style & WS_MINIMIZE) != 0; });
}

BOOL IsZoomed(HWND hWnd)
{
    return WithWindow(hWnd, FALSE, [](Window* w) { return (w->style & WS_MAXIMIZE) != 0; });
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    bool wasDisabled;
    {
        LockedWindow at(hWnd);
        if (!at.window)
            return FALSE;
        wasDisabled = (at.window->style & WS_DISABLED) != 0;
        // A window already in the requested state gets no messages. The result is TRUE when the
        // window was disabled before, in both cases.
        if (wasDisabled == !bEnable)
            return wasDisabled ? TRUE : FALSE;
    }
    // WM_CANCELMODE goes out while the window is still enabled, so it can end a drag or menu
    // first.
    if (!bEnable)
        SendMessage(hWnd, WM_CANCELMODE, 0, 0);
    {
        LockedWindow at(hWnd);
        if (!at.window)
            return FALSE;
        if (bEnable)
            at.window->style &= ~WS_DISABLED;
        else
            at.window->style |= WS_DISABLED;
    }
    if (!bEnable) {
        // Focus and capture are moved off the window and its children, because a disabled window
        // takes no input.
        HWND focus = GetFocus();
        if (focus && (focus == hWnd || IsChild(hWnd, focus)))
            SetFocus(nullptr);
        HWND capture = GetCapture();
        if (capture && (capture == hWnd || IsChild(hWnd, capture)))
            ReleaseCapture();
    }
    SendMessage(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// --- the tree ---------------------------------------------------------------------

HWND GetDesktopWindow()
{
    UserGuard guard(UserMutex());
    return Tree().Desktop()->handle;
}

HWND GetParent(HWND hWnd)
{
    return WithWindow<HWND>(hWnd, nullptr, [](Window* w) -> HWND {
        // A child placed directly on the desktop reports no parent.
        if (w->style & WS_CHILD)
            return w->parent && w->parent != Tree().Desktop() ? w->parent->handle : nullptr;
        // A popup reports its owner; an overlapped window reports null.
        return (w->style & WS_POPUP) ? w->owner : nullptr;
    });
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    HWND oldParent;
    bool visible;
    {
        UserGuard guard(UserMutex());
        Window* w = tw::user::FindOrReport(hWndChild);
        // A null new parent means the desktop, which makes the window top-level.
        Window* parent = tw::user::FindOrDesktop(hWndNewParent);
        if (!w || !parent || w == Tree().Desktop())
            return nullptr;
        // A window cannot become a descendant of itself.
        if (parent == w || Tree().IsDescendant(w, parent))
            return nullptr;
        oldParent = w->parent->handle;
        visible = (w->style & WS_VISIBLE) != 0;
    }
    // The window keeps its coordinates, now in the new parent's client area.
    if (visible)
        ShowWindow(hWndChild, SW_HIDE);
    {
        UserGuard guard(UserMutex());
        Window* w = tw::user::FindOrReport(hWndChild);
        Window* parent = tw::user::FindOrDesktop(hWndNewParent);
        if (!w || !parent)
            return nullptr;
        Tree().Unlink(w);
        // Relinked at the top of the new parent's children. Its rectangle is left unchanged and is
        // now read in the new parent's client coordinates.
        Tree().Link(w, parent, HWND_TOP);
    }
    if (visible)
        ShowWindow(hWndChild, SW_SHOWNA);
    // For a window that was top-level, this is the desktop's handle.
    return oldParent;
}

HWND GetAncestor(HWND hwnd, UINT gaFlags)
{
    LockedWindow at(hwnd);
    Window* w = at.window;
    if (!w || w == Tree().Desktop())
        return nullptr;
    switch (gaFlags) {
    case GA_PARENT:
        return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT:
        return Tree().TopLevelOf(w)->handle;
    case GA_ROOTOWNER: {
        Window* root = Tree().TopLevelOf(w);
        // Follows owners from one top-level window to the next. An owner handle that no longer
        // resolves ends the climb where it stands.
        while (root->owner) {
            Window* owner = Tree().Find(root->owner);
            if (!owner)
                break;
            root = Tree().TopLevelOf(owner);
        }
        return root->handle;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    LockedWindow at(hWnd);
    Window* w = at.window;
    if (!w)
        return nullptr;
    if (uCmd == GW_CHILD) {
        if (w->children.empty())
            return nullptr;
        // The hint is set so that a walk starting here finds the first child without searching.
        w->children.front()->placeHint = 0;
        return w->children.front()->handle;
    }
    if (uCmd == GW_OWNER)
        return w->owner;
    if (uCmd == GW_ENABLEDPOPUP) {
        // The frontmost visible, enabled window it owns: a modal dialog.
        for (Window* top : Tree().Desktop()->children) {
            if (top->owner == hWnd && (top->style & WS_VISIBLE) && !(top->style & WS_DISABLED))
                return top->handle;
        }
        return nullptr;
    }
    if (!w->parent)
        return nullptr;
    const auto& siblings = w->parent->children;
    // A walk over thousands of siblings finds each next one where the step
    // before left it, instead of searching from the front every time.
    auto it = siblings.begin() + static_cast<std::ptrdiff_t>(std::min(w->placeHint, siblings.size()));
    if (it == siblings.end() || *it != w) {
        it = std::find(siblings.begin(), siblings.end(), w);
        w->placeHint = static_cast<size_t>(it - siblings.begin());
    }
    const auto hinted = [&](auto at) {
        (*at)->placeHint = static_cast<size_t>(at - siblings.begin());
        return (*at)->handle;
    };
    switch (uCmd) {
    case GW_HWNDFIRST:
        return hinted(siblings.begin());
    case GW_HWNDLAST:
        return hinted(siblings.end() - 1);
    case GW_HWNDNEXT:
        // The last sibling has no next one, and the first has no previous one; both give null.
        return it + 1 == siblings.end() ? nullptr : hinted(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : hinted(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd)
{
    // A null handle stands for the desktop, so its first child is the topmost top-level window.
    return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD);
}

HWND GetNextWindow(HWND hWnd, UINT wCmd)
{
    return GetWindow(hWnd, wCmd);
}

namespace tw::user {

HWND GetTopShownWindow(HWND hWndParent)
{
    UserGuard guard(UserMutex());
    Window* parent = FindOrDesktop(hWndParent);
    if (!parent)
        return nullptr;
    // ShownChildren returns the tree's list of visible children, in the same z-order as children.
    const auto& shown = Tree().ShownChildren(parent);
    if (shown.empty())
        return nullptr;
    shown.front()->shownPlaceHint = 0;
    return shown.front()->handle;
}

HWND GetNextShownWindow(HWND hWnd)
{
    LockedWindow at(hWnd);
    Window* w = at.window;
    if (!w || !w->parent)
        return nullptr;
    const auto& shown = Tree().ShownChildren(w->parent);
    // Each step starts where the one before left off, as GetWindow's do.
    size_t place = w->shownPlaceHint;
    // The hint is trusted only if it still points at this window; otherwise the list is searched.
    if (place >= shown.size() || shown[place] != w)
        place = static_cast<size_t>(std::find(shown.begin(), shown.end(), w) - shown.begin());
    if (place < shown.size()) {
        // The last visible sibling ends the walk.
        if (place + 1 == shown.size())
            return nullptr;
        shown[place + 1]->shownPlaceHint = place + 1;
        return shown[place + 1]->handle;
    }
    // Hidden since it was reached: the first visible one among those behind it.
    const auto& siblings = w->parent->children;
    // The window is not in the list. The scan starts at the window itself and returns the first
    // sibling from there that has WS_VISIBLE.
    for (auto it = std::find(siblings.begin(), siblings.end(), w); it != siblings.end(); ++it) {
        if ((*it)->style & WS_VISIBLE)
            return (*it)->handle;
    }
    return nullptr;
}

}  // namespace tw::user

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    if (!lpEnumFunc)
        return FALSE;
    // Handles are collected under the lock and the callback runs without it. A window destroyed by
    // an earlier callback is skipped by IsWindow. All descendants are listed, not only direct
    // children.
    std::vector<HWND> all;
    {
        UserGuard guard(UserMutex());
        Window* parent = tw::user::FindOrDesktop(hWndParent);
        if (!parent)
            return FALSE;
        Tree().ForEach(parent, [&](Window* w) {
            if (w != parent)
                all.push_back(w->handle);
        });
    }
    for (HWND hwnd : all) {
        if (IsWindow(hwnd) && !lpEnumFunc(hwnd, lParam))
            return FALSE;
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    return EnumThreadWindows(0, lpEnumFunc, lParam);
}

// Thread 0 stands for every thread (EnumWindows).
BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam)
{
    if (!lpfn)
        return FALSE;
    std::vector<HWND> tops;
    {
        UserGuard guard(UserMutex());
        // Only top-level windows are listed. Thread 0 takes every one of them, message-only
        // windows included.
        for (Window* w : Tree().Desktop()->children) {
            if (dwThreadId == 0 || w->threadId == dwThreadId)
                tops.push_back(w->handle);
        }
    }
    for (HWND hwnd : tops) {
        if (IsWindow(hwnd) && !lpfn(hwnd, lParam))
            return FALSE;
    }
    return TRUE;
}

HWND FindWindowEx(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow)
{
    namespace d = tw::user::window_api_detail;
    UserGuard guard(UserMutex());
    // Message-only windows sit beside the top-level ones: only HWND_MESSAGE finds them.
    const bool messageOnly = hWndParent == HWND_MESSAGE;
    Window* parent = tw::user::FindOrDesktop(messageOnly ? nullptr : hWndParent);
    if (!parent)
        return nullptr;
    // Matching starts after hWndChildAfter. If that handle is not a child of parent, nothing is
    // found.
    bool started = hWndChildAfter == nullptr;
    for (Window* child : parent->children) {
        if (!started) {
            started = child->handle == hWndChildAfter;
            continue;
        }
        if (child->destroyed || (parent == Tree().Desktop() && child->messageOnly != messageOnly))
            continue;
        // A null class or null text matches anything; both are compared without case.
        if (d::ClassMatches(child, lpszClass) && d::TextMatches(child->text, lpszWindow))
            return child->handle;
    }
    return nullptr;
}

HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName)
{
    return FindWindowEx(nullptr, nullptr, lpClassName, lpWindowName);
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    return WithWindow<HWND>(hDlg, nullptr, [&](Window* w) -> HWND {
        for (Window* child : w->children) {
            // Only direct children are searched, frontmost first, and the first with that id wins.
            if (static_cast<int>(child->id) == nIDDlgItem)
                return child->handle;
        }
        return nullptr;
    });
}

int GetDlgCtrlID(HWND hWnd)
{
    // Only child windows have an id here; a top-level window's id slot holds its menu, so it
    // reports 0.
    return WithWindow(hWnd, 0, [](Window* w) { return (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0; });
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    return WithWindow<DWORD>(hWnd, 0, [&](Window* w) {
        // Every window reports this process's id.
        if (lpdwProcessId)
            *lpdwProcessId = static_cast<DWORD>(getpid());
        return w->threadId;
    });
}

// --- longs ---------------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    return WithWindow<LONG_PTR>(hWnd, 0, [&](Window* w) {
        bool ok;
        return tw::user::window_api_detail::GetLongLocked(w, nIndex, sizeof(LONG_PTR), &ok);
    });
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    return tw::user::window_api_detail::SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

// The 32-bit forms cannot carry a procedure or instance pointer here.
LONG GetWindowLong(HWND hWnd, int nIndex)
{
    if (nIndex == GWL_WNDPROC || nIndex == GWL_HINSTANCE)
        return 0;
    return WithWindow<LONG>(hWnd, 0, [&](Window* w) {
        bool ok;
        // A 4-byte extra value is read as a LONG, so nothing is lost narrowing it back.
        return tw::user::window_api_detail::GetLongLocked(w, nIndex, sizeof(LONG), &ok);
    });
}

LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    if (nIndex == GWL_WNDPROC || nIndex == GWL_HINSTANCE)
        return 0;
    return static_cast<LONG>(tw::user::window_api_detail::SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}

WORD GetWindowWord(HWND hWnd, int nIndex)
{
    return WithWindow<WORD>(hWnd, 0, [&](Window* w) {
        WORD value = 0;
        // An index that does not fit reads as 0 and is not reported.
        if (tw::user::window_api_detail::IsExtraIndexValid(w, nIndex, sizeof(WORD)))
            std::memcpy(&value, &w->extra[static_cast<size_t>(nIndex)], sizeof value);
        return value;
    });
}

WORD SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord)
{
    return WithWindow<WORD>(hWnd, 0, [&](Window* w) {
        WORD old = 0;
        if (!tw::user::window_api_detail::IsExtraIndexValid(w, nIndex, sizeof(WORD)))
            return old;
        std::memcpy(&old, &w->extra[static_cast<size_t>(nIndex)], sizeof old);
        std::memcpy(&w->extra[static_cast<size_t>(nIndex)], &wNewWord, sizeof wNewWord);
        return old;
    });
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // A null procedure answers 0 without being called.
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

// --- properties and text -----------------------------------------------------------------

BOOL SetProp(HWND hWnd, LPCSTR lpString, HANDLE hData)
{
    if (!lpString)
        return FALSE;
    return WithWindow(hWnd, FALSE, [&](Window* w) {
        // Setting a property that already exists replaces its value.
        w->props[tw::user::window_api_detail::PropKey(lpString)] = hData;
        return TRUE;
    });
}

HANDLE GetProp(HWND hWnd, LPCSTR lpString)
{
    if (!lpString)
        return nullptr;
    return WithWindow<HANDLE>(hWnd, nullptr, [&](Window* w) {
        const auto it = w->props.find(tw::user::window_api_detail::PropKey(lpString));
        return it == w->props.end() ? nullptr : it->second;
    });
}

HANDLE RemoveProp(HWND hWnd, LPCSTR lpString)
{
    if (!lpString)
        return nullptr;
    return WithWindow<HANDLE>(hWnd, nullptr, [&](Window* w) -> HANDLE {
        const auto it = w->props.find(tw::user::window_api_detail::PropKey(lpString));
        if (it == w->props.end())
            return nullptr;
        HANDLE data = it->second;
        w->props.erase(it);
        return data;
    });
}

BOOL SetWindowText(HWND hWnd, LPCSTR lpString)
{
    if (!tw::user::CheckWindow(hWnd))
        return FALSE;
    // A null string is sent as an empty one. The result is the window procedure's own answer to
    // WM_SETTEXT.
    return SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    // The buffer is emptied first, so a window that answers nothing leaves an empty string behind.
    lpString[0] = '\0';
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLength(HWND hWnd)
{
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}
