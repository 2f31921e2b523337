/*
 * Runs the MDI client window. Each client's record (frame, window menu, children in Window-menu
 * order, active child, whether it is maximised, frame title and flags) lives in one process-wide
 * map keyed by the client's handle and guarded by one mutex. Operations read a copy through
 * Snapshot, change the map only through Update, and make their window calls with the lock
 * released, so messages those calls send can come back in and lock again. Proc routes the WM_MDI
 * messages to create, activate, maximise, restore, minimise, destroy and arrange calls, each of
 * which keeps the frame's menu bar, Window menu, title and scroll bars in step.
 */
#include "platform/win32/mdi/MdiClient.h"

#include <algorithm>
#include <cstdio>

#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/RectFunctions.h"
#include "platform/win32/mdi/MdiArrange.h"

namespace tw::mdi {

namespace mdi_client_detail {

// The entry after the listed children. Its id, idFirstChild + kListedChildren, is one that
// ChildForCommand maps to no child.
constexpr const char* kMoreWindows = "&More Windows...";

std::string TitleOf(HWND hwnd)
{
    // Titles of more than 255 bytes are cut; the zeroed buffer gives an empty title when
    // GetWindowText fails.
    char buffer[256] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

bool IsMdiChild(HWND hwnd)
{
    // A child counts by its WS_EX_MDICHILD style, which CreateChild always sets; a dead handle is
    // rejected first.
    return IsWindow(hwnd) && (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

}  // namespace mdi_client_detail

namespace mcd = mdi_client_detail;

std::mutex& MdiClient::Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<HWND, MdiClient::State>& MdiClient::States()
{
    // Allocated once and never deleted, so no exit-time destructor runs for the map.
    static auto* states = new std::unordered_map<HWND, State>;
    return *states;
}

bool MdiClient::Snapshot(HWND client, State* state)
{
    // Copies the record under the lock; the caller works on the copy, which can be out of date
    // once later calls change the map. False for a handle with no record.
    std::lock_guard<std::mutex> lock(Mutex());
    auto found = States().find(client);
    if (found == States().end())
        return false;
    *state = found->second;
    return true;
}

template <typename F>
void MdiClient::Update(HWND client, F change)
{
    // Runs change on the live record under the lock; a client without a record is passed over
    // silently. The callback must not call anything that locks Mutex(), a non-recursive
    // std::mutex.
    std::lock_guard<std::mutex> lock(Mutex());
    auto found = States().find(client);
    if (found != States().end())
        change(found->second);
}

HWND MdiClient::ClientOf(HWND child)
{
    if (!mcd::IsMdiChild(child))
        return nullptr;
    // The parent counts as a client only while it has a record, from its WM_CREATE to its
    // WM_NCDESTROY.
    const HWND parent = GetParent(child);
    std::lock_guard<std::mutex> lock(Mutex());
    return States().count(parent) ? parent : nullptr;
}

HWND MdiClient::Active(HWND client, bool* maximized)
{
    State state;
    if (!Snapshot(client, &state))
        return nullptr;
    if (maximized)
        *maximized = state.maximized && state.active;
    return state.active;
}

HWND MdiClient::ChildForCommand(HWND client, UINT id)
{
    State state;
    // Only ids in [idFirstChild, idFirstChild + kListedChildren) map, by list position: with
    // idFirstChild 100, id 102 is the third child, if there is one.
    if (!Snapshot(client, &state) || id < state.idFirstChild || id >= state.idFirstChild + kListedChildren)
        return nullptr;
    const size_t index = id - state.idFirstChild;
    return index < state.children.size() ? state.children[index] : nullptr;
}

RECT MdiClient::ClientArea(HWND client)
{
    RECT area{};
    GetClientRect(client, &area);
    return area;
}

RECT MdiClient::AreaWithoutBars(HWND client)
{
    // The client area as it would be with no bars: each shown bar's width or height is added back.
    RECT area = ClientArea(client);
    const LONG_PTR style = GetWindowLongPtr(client, GWL_STYLE);
    if (style & WS_VSCROLL)
        area.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        area.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return area;
}

std::vector<HWND> MdiClient::ZOrder(HWND client)
{
    std::vector<HWND> order;
    // Top to bottom of the z-order, leaving out any window in the client that is not an MDI child.
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (mcd::IsMdiChild(child))
            order.push_back(child);
    }
    return order;
}

// --- the window procedure --------------------------------------------------------

LRESULT CALLBACK MdiClient::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(hwnd, lParam);
    case WM_MDICREATE:
        return reinterpret_cast<LRESULT>(CreateChild(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY:
        Destroy(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIACTIVATE:
        Activate(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE: {
        bool maximized = false;
        const HWND active = Active(hwnd, &maximized);
        // lParam, when given, receives whether the active child is maximised.
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = maximized;
        return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDINEXT:
        Next(hwnd, reinterpret_cast<HWND>(wParam), lParam != 0);
        return 0;
    case WM_MDIMAXIMIZE:
        Maximize(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIRESTORE:
        Restore(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDICASCADE:
        Cascade(hwnd, static_cast<UINT>(wParam));
        // Cascading and tiling answer TRUE whether or not anything moved.
        return TRUE;
    case WM_MDITILE:
        Tile(hwnd, static_cast<UINT>(wParam));
        return TRUE;
    case WM_MDIICONARRANGE:
        ArrangeIcons(hwnd);
        return 0;
    case WM_MDISETMENU:
        return SetMenus(hwnd, reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam));
    case WM_MDIREFRESHMENU: {
        RefreshWindowList(hwnd);
        State state;
        // Answers the frame's menu after the list is rebuilt, or 0 for a client with no record.
        return Snapshot(hwnd, &state) ? reinterpret_cast<LRESULT>(GetMenu(state.frame)) : 0;
    }
    case WM_SIZE: {
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        bool maximized = false;
        // A maximised child is stretched again, so its frame stays outside the new client area.
        if (HWND active = Active(hwnd, &maximized); active && maximized)
            FitMaximized(hwnd, active);
        // Icons keep their place: a client that shrinks may hide them until they are arranged.
        UpdateScrollBars(hwnd);
        return result;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scroll(hwnd, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_NCDESTROY: {
        // The record goes with the window's last message; later calls with this handle find none
        // and return early.
        std::lock_guard<std::mutex> lock(Mutex());
        States().erase(hwnd);
        break;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT MdiClient::OnCreate(HWND client, LPARAM lParam)
{
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // Without a CREATESTRUCT or CLIENTCREATESTRUCT the window menu stays null and idFirstChild
    // keeps its initial value.
    const auto* ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
    State state;
    state.frame = GetParent(client);
    // The bars a client is made with come and go as its children need them.
    state.scrollBars = cs != nullptr && (cs->style & (WS_HSCROLL | WS_VSCROLL)) != 0;
    if (ccs) {
        state.windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
        state.idFirstChild = ccs->idFirstChild;
    }
    {
        std::lock_guard<std::mutex> lock(Mutex());
        // Stored before UpdateScrollBars, which works from the record.
        States()[client] = state;
    }
    // Nothing to scroll yet.
    UpdateScrollBars(client);
    return 0;
}

// --- children --------------------------------------------------------------------------

HWND MdiClient::CreateChild(HWND client, const MDICREATESTRUCT* mcs)
{
    State state;
    if (!mcs || !Snapshot(client, &state))
        return nullptr;
    DWORD style = mcs->style;
    // Unless the client has MDIS_ALLCHILDSTYLES, a child gets a caption, system menu, sizing frame
    // and both boxes, whatever style it asked for.
    if (!(GetWindowLongPtr(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
        style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                 WS_MAXIMIZEBOX;
    // Children overlap one another: each always clips its siblings, or the
    // one behind would paint over the active one.
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    const bool visible = (style & WS_VISIBLE) != 0;
    const bool maximizeIt = state.maximized && state.active;
    // Showing and maximising are done below, after the child is on the list, through ShowWindow,
    // Activate and Maximize, so the record follows each step.
    style &= ~(WS_VISIBLE | WS_MAXIMIZE);

    int x = mcs->x;
    int y = mcs->y;
    int cx = mcs->cx;
    int cy = mcs->cy;
    const RECT area = ClientArea(client);
    // The place this child would take as one more cascaded window: the last of children + 1
    // rectangles.
    const std::vector<RECT> spots = MdiArrange::Cascade(area, static_cast<int>(state.children.size()) + 1);
    const RECT& spot = spots.back();
    // A child that could not be seen whole anywhere in the client starts at
    // its cascade place and size instead.
    const bool fits = cx == CW_USEDEFAULT || FitsIn(AreaWithoutBars(client), cx, cy);
    if (x == CW_USEDEFAULT || !fits) {
        x = spot.left;
        y = spot.top;
    }
    if (cx == CW_USEDEFAULT || !fits) {
        cx = spot.right - spot.left;
        cy = spot.bottom - spot.top;
    }
    // Ids run from idFirstChild in list order; Renumber keeps that after swaps and removals.
    const UINT id = state.idFirstChild + static_cast<UINT>(state.children.size());
    const HWND child = CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                      static_cast<HINSTANCE>(mcs->hOwner), const_cast<MDICREATESTRUCT*>(mcs));
    if (!child)
        return nullptr;
    // Added to the list before showing, since Activate ignores a child that is not on it.
    Update(client, [child](State& s) { s.children.push_back(child); });
    if (visible) {
        // Shown without activation, so activation goes through Activate and the record rather than
        // the system alone.
        ShowWindow(child, SW_SHOWNOACTIVATE);
        Activate(client, child);
        if (maximizeIt)
            Maximize(client, child);
    }
    RefreshWindowList(client);
    return child;
}

MdiClient::StateChange::StateChange(HWND owner) : client(owner)
{
    // While any StateChange lives, ChildSized ignores the WM_SIZE caused by the client's own
    // ShowWindow and SetWindowPos calls; a count, so Maximize can call Activate with both holding
    // one.
    Update(client, [](State& s) { ++s.changingState; });
}

MdiClient::StateChange::~StateChange()
{
    Update(client, [](State& s) { --s.changingState; });
}

void MdiClient::ChildSized(HWND child, WPARAM type)
{
    // Brings the record in line with a size change the child made itself: maximising becomes
    // Maximize, and a restore or minimise of the maximised active child ends the maximised state.
    const HWND client = ClientOf(child);
    State state;
    if (!client || !Snapshot(client, &state) || state.changingState > 0 ||
        std::find(state.children.begin(), state.children.end(), child) == state.children.end())
        return;
    if (type == SIZE_MAXIMIZED) {
        if (!(state.maximized && state.active == child))
            Maximize(client, child);
        return;
    }
    if (child == state.active && state.maximized) {
        Update(client, [](State& s) { s.maximized = false; });
        UndecorateFrameMenu(client);
        ShowFrameTitle(client);
        FitRestored(client, child);
        UpdateScrollBars(client);
    }
    // Minimised by its own ShowWindow (the Windows dialog's Minimize): its
    // icon goes where one minimised through the client would, not onto another.
    if (type == SIZE_MINIMIZED)
        PlaceNewIcon(client, child);
}

bool MdiClient::FitsIn(const RECT& area, int cx, int cy)
{
    // Compares size only; position plays no part.
    return cx <= area.right - area.left && cy <= area.bottom - area.top;
}

void MdiClient::FitRestored(HWND client, HWND child)
{
    State state;
    // A maximised or minimised child is skipped, as its size is not its normal one.
    if (!Snapshot(client, &state) || !IsWindow(child) || IsZoomed(child) || IsIconic(child))
        return;
    RECT rect{};
    GetWindowRect(child, &rect);
    // Its normal size was set for a client that has shrunk since (the
    // frame's bars grew, the frame got smaller): rather than a window the
    // user must scroll around, it takes its cascade place and size.
    const RECT area = AreaWithoutBars(client);
    if (FitsIn(area, rect.right - rect.left, rect.bottom - rect.top))
        return;
    const auto at = std::find(state.children.begin(), state.children.end(), child);
    // A child not on the list takes the first cascade place.
    const int index = at == state.children.end() ? 0 : static_cast<int>(at - state.children.begin());
    const RECT spot = MdiArrange::Cascade(area, index + 1).back();
    SetWindowPos(child, nullptr, spot.left, spot.top, spot.right - spot.left, spot.bottom - spot.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void MdiClient::Activate(HWND client, HWND child, bool closing)
{
    // child may be null, leaving none active; activating the active child again only raises it.
    // Otherwise: the record changes and ids are renumbered, the maximised state leaves the
    // previous child, which is told it lost activation, then the new child is raised, told,
    // maximised if the old one was, and focused when the frame is active. Last, the Window menu
    // and title are refreshed.
    State state;
    if (!Snapshot(client, &state))
        return;
    if (child && std::find(state.children.begin(), state.children.end(), child) == state.children.end())
        return;
    const HWND previous = state.active;
    if (previous == child) {
        if (child)
            SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    const StateChange change(client);
    // Carried only from one child to another, not to or from none.
    const bool carryMaximized = state.maximized && previous && child;
    // A child beyond the Window menu's nine swaps places with the ninth, so
    // the active one is always listed.
    Update(client, [child](State& s) {
        auto at = std::find(s.children.begin(), s.children.end(), child);
        if (at != s.children.end() && at - s.children.begin() >= kListedChildren)
            std::iter_swap(at, s.children.begin() + (kListedChildren - 1));
        s.active = child;
    });
    // Renumbered after the swap, so each child's id matches its list position again.
    Renumber(client);
    if (carryMaximized) {
        // The maximised state goes with the activation.
        Update(client, [](State& s) { s.maximized = false; });
        UndecorateFrameMenu(client);
        // A window about to go is left as it is, under the next one maximised
        // over it: restored, it would uncover for a moment the windows that
        // the next one hides again.
        if (!closing) {
            ShowWindow(previous, SW_SHOWNOACTIVATE);
            ShowWindow(previous, SW_RESTORE);
            FitRestored(client, previous);
        }
    }
    if (previous && IsWindow(previous)) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        // In WM_MDIACTIVATE the window losing activation comes in wParam and the one gaining it in
        // lParam.
        SendMessage(previous, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(child));
    }
    if (child) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(child));
        if (carryMaximized)
            Maximize(client, child);
        // The focus follows when the frame has it.
        const HWND focus = GetFocus();
        // Focus moves only while the frame is the active window and focus is not already inside
        // the child.
        if (GetActiveWindow() == state.frame && (!focus || !IsChild(child, focus)))
            SetFocus(child);
    }
    RefreshWindowList(client);
    ShowFrameTitle(client);
}

void MdiClient::Next(HWND client, HWND from, bool previous)
{
    State state;
    if (!Snapshot(client, &state))
        return;
    // With no from, the step starts at the active child. Hidden or disabled children are passed
    // over, but from stays in so its place is found; with fewer than two left nothing happens, and
    // previous activates the bottom one.
    if (!from)
        from = state.active;
    std::vector<HWND> order = ZOrder(client);
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](HWND h) { return h != from && (!IsWindowVisible(h) || !IsWindowEnabled(h)); }),
                order.end());
    if (order.size() < 2)
        return;
    if (previous) {
        Activate(client, order.back());
        return;
    }
    // The next one down comes up; the one left goes to the back, so repeated
    // presses visit every window.
    auto at = std::find(order.begin(), order.end(), from);
    // From the last one, or from one not found, it wraps to the top. With z-order A, B, C and from
    // A: B comes up and A goes to the back, giving B, C, A, so the next press brings C.
    const HWND target = (at == order.end() || at + 1 == order.end()) ? order.front() : *(at + 1);
    Activate(client, target);
    if (from && IsWindow(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MdiClient::FitMaximized(HWND client, HWND child)
{
    // The child's frame and caption lie outside the client area, so only its
    // client area shows; its caption buttons move to the frame's menu bar.
    RECT window{};
    RECT inner{};
    GetWindowRect(child, &window);
    GetClientRect(child, &inner);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    // The frame widths on each side come from the client origin's offset in the window: a window
    // at (100,100) whose client starts at (104,130) with 4 pixels of frame right and below gives
    // 4, 30, 4, 4, and the window goes to (-4,-30), 8 wider and 34 taller than the client.
    const int left = origin.x - window.left;
    const int top = origin.y - window.top;
    const int right = (window.right - window.left) - left - inner.right;
    const int bottom = (window.bottom - window.top) - top - inner.bottom;
    const RECT area = ClientArea(client);
    SetWindowPos(child, nullptr, -left, -top, area.right + left + right, area.bottom + top + bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void MdiClient::Maximize(HWND client, HWND child)
{
    State state;
    // Activates first when needed, then shows the child maximised and stretches it over the
    // client; the frame's bar gets its buttons and the frame's title its name. StateChange makes
    // ChildSized ignore the resulting WM_SIZE.
    if (!Snapshot(client, &state) || !child || !IsWindow(child))
        return;
    const StateChange change(client);
    if (state.active != child)
        Activate(client, child);
    if (!IsZoomed(child))
        ShowWindow(child, SW_SHOWMAXIMIZED);
    FitMaximized(client, child);
    Update(client, [](State& s) { s.maximized = true; });
    DecorateFrameMenu(client);
    ShowFrameTitle(client);
    UpdateScrollBars(client);
}

void MdiClient::Restore(HWND client, HWND child)
{
    State state;
    if (!Snapshot(client, &state) || !child || !IsWindow(child))
        return;
    const StateChange change(client);
    // Only the maximised active child takes the maximised state and bar decorations with it.
    if (child == state.active && state.maximized) {
        Update(client, [](State& s) { s.maximized = false; });
        UndecorateFrameMenu(client);
    }
    ShowWindow(child, SW_RESTORE);
    FitRestored(client, child);
    // Icons are laid out again afterwards, since the restored child may have been one of them.
    ArrangeIcons(client);
    ShowFrameTitle(client);
}

void MdiClient::Minimize(HWND client, HWND child)
{
    State state;
    if (!Snapshot(client, &state) || !child)
        return;
    const StateChange change(client);
    if (child == state.active && state.maximized) {
        Update(client, [](State& s) { s.maximized = false; });
        UndecorateFrameMenu(client);
        ShowFrameTitle(client);
    }
    // A child already minimised keeps its icon place; a newly minimised one goes to the first free
    // place.
    const bool wasIconic = IsIconic(child) != FALSE;
    ShowWindow(child, SW_MINIMIZE);
    if (!wasIconic)
        PlaceNewIcon(client, child);
}

void MdiClient::Destroy(HWND client, HWND child)
{
    State state;
    // Only a child on the list is handled. When it is active, the topmost other visible child is
    // activated with closing set; with none, the child is told it lost activation and the record
    // is left with no active child.
    if (!Snapshot(client, &state) || std::find(state.children.begin(), state.children.end(), child) ==
                                             state.children.end())
        return;
    if (state.active == child) {
        std::vector<HWND> order = ZOrder(client);
        HWND next = nullptr;
        for (HWND h : order) {
            if (h != child && IsWindowVisible(h)) {
                next = h;
                break;
            }
        }
        const bool wasMaximized = state.maximized;
        if (next) {
            Activate(client, next, true);
        } else {
            SendMessage(child, WM_NCACTIVATE, FALSE, 0);
            SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
            Update(client, [](State& s) {
                s.active = nullptr;
                s.maximized = false;
            });
            UndecorateFrameMenu(client);
        }
        (void)wasMaximized;
    }
    Update(client, [child](State& s) { s.children.erase(std::remove(s.children.begin(), s.children.end(), child),
                                                        s.children.end()); });
    // Destroyed after leaving the list, so messages it sends while dying no longer find it there.
    DestroyWindow(child);
    Renumber(client);
    RefreshWindowList(client);
    ShowFrameTitle(client);
    UpdateScrollBars(client);
}

// --- scrolling ---------------------------------------------------------------------------

namespace mdi_client_detail {

// A line of a scroll bar's arrow.
constexpr int kScrollLine = 16;

}  // namespace mdi_client_detail

bool MdiClient::BeginScrollWork(HWND client)
{
    // The flag is tested and set in one locked step. SetScrollInfo and SetWindowPos change the
    // client or move children, whose messages reach UpdateScrollBars again; while the flag is set
    // those calls return at once.
    std::lock_guard<std::mutex> lock(Mutex());
    auto found = States().find(client);
    if (found == States().end() || found->second.placingScrollBars)
        return false;
    found->second.placingScrollBars = true;
    return true;
}

void MdiClient::EndScrollWork(HWND client)
{
    Update(client, [](State& s) { s.placingScrollBars = false; });
}

void MdiClient::ChildPlacementChanged(HWND child)
{
    if (HWND client = ClientOf(child))
        UpdateScrollBars(client);
}

void MdiClient::UpdateScrollBars(HWND client)
{
    State state;
    // Only a client made with a scroll bar style manages bars.
    if (!Snapshot(client, &state) || !state.scrollBars || !BeginScrollWork(client))
        return;
    // The rectangle that holds every shown child, in client coordinates. A
    // maximised child fills the client, so nothing needs scrolling then.
    RECT children{};
    for (HWND child : ZOrder(client)) {
        if (!IsWindowVisible(child))
            continue;
        if (IsZoomed(child)) {
            SetRectEmpty(&children);
            break;
        }
        RECT rect;
        GetWindowRect(child, &rect);
        // Screen to client coordinates, both corners at once.
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&rect), 2);
        UnionRect(&children, &children, &rect);
    }
    // Children that fit the client without its bars need none; otherwise
    // twice: a bar that appears narrows the client, which may call for the other one.
    const RECT whole = AreaWithoutBars(client);
    RECT outside{};
    const bool fits = IsRectEmpty(&children) || (UnionRect(&outside, &whole, &children) && EqualRect(&outside, &whole));
    for (int pass = 0; pass < 2; ++pass) {
        // Fitting children use the bar-free area, where page equals range and the bars go;
        // otherwise the present client area is used, and the second pass takes in the narrowing a
        // bar made in the first.
        const RECT area = fits ? whole : ClientArea(client);
        RECT all = area;
        if (!IsRectEmpty(&children))
            UnionRect(&all, &area, &children);
        // The view starts at 0; the range runs from the leftmost (topmost) child to the farthest.
        SCROLLINFO horz{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, all.left, all.right - 1,
                        static_cast<UINT>(std::max(0L, static_cast<long>(area.right - area.left))), 0, 0};
        SCROLLINFO vert{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, all.top, all.bottom - 1,
                        static_cast<UINT>(std::max(0L, static_cast<long>(area.bottom - area.top))), 0, 0};
        SetScrollInfo(client, SB_HORZ, &horz, TRUE);
        SetScrollInfo(client, SB_VERT, &vert, TRUE);
    }
    EndScrollWork(client);
}

void MdiClient::MoveChildren(HWND client, int dx, int dy)
{
    // Each child keeps its size and z-order; positions are read in client coordinates, which
    // SetWindowPos takes for a child.
    for (HWND child : ZOrder(client)) {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&rect), 2);
        SetWindowPos(child, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(client, nullptr, TRUE);
}

void MdiClient::Scroll(HWND client, int bar, int code)
{
    // The children move rather than a view: the change of position is applied as the opposite
    // move, and the bars are then worked out again with the view back at 0.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(client, bar, &info))
        return;
    const int page = static_cast<int>(info.nPage);
    // The last position at which a full page still fits: range 0..999 with page 400 gives 600.
    const int last = std::max(info.nMin, info.nMax - std::max(page, 1) + 1);
    int pos = info.nPos;
    switch (code) {
    case SB_LINEUP: pos -= mcd::kScrollLine; break;
    case SB_LINEDOWN: pos += mcd::kScrollLine; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    // The children move when the thumb is let go, not while it is dragged.
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    case SB_TOP: pos = info.nMin; break;
    case SB_BOTTOM: pos = last; break;
    default: return;
    }
    pos = std::clamp(pos, info.nMin, last);
    // Scrolling right from 0 to 16 gives delta -16, moving the children 16 to the left.
    const int delta = info.nPos - pos;
    if (delta == 0)
        return;
    // Skipped while another scroll or bar update is running.
    if (!BeginScrollWork(client))
        return;
    MoveChildren(client, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0);
    EndScrollWork(client);
    // The view is the new origin: the ranges are worked out again from there.
    UpdateScrollBars(client);
}

void MdiClient::Renumber(HWND client)
{
    State state;
    if (!Snapshot(client, &state))
        return;
    // Ids follow list order, so Window-menu ids and ChildForCommand agree after swaps and
    // removals.
    for (size_t i = 0; i < state.children.size(); ++i)
        SetWindowLongPtr(state.children[i], GWLP_ID, static_cast<LONG_PTR>(state.idFirstChild + i));
}

// --- arranging ---------------------------------------------------------------------------

void MdiClient::Cascade(HWND client, UINT flags)
{
    bool maximized = false;
    // A maximised child is restored first, since arranging works with normal sizes.
    if (HWND active = Active(client, &maximized); active && maximized)
        Restore(client, active);
    // Back to front, so the active window ends on top at the last place.
    std::vector<HWND> order = ZOrder(client);
    std::reverse(order.begin(), order.end());
    order.erase(std::remove_if(order.begin(), order.end(),
                               [flags](HWND h) {
                                   return !IsWindowVisible(h) || IsIconic(h) ||
                                          ((flags & MDITILE_SKIPDISABLED) && !IsWindowEnabled(h));
                               }),
                order.end());
    // The bars go once the windows are arranged: the whole client is theirs.
    RECT area = AreaWithoutBars(client);
    std::vector<HWND> icons = ZOrder(client);
    icons.erase(std::remove_if(icons.begin(), icons.end(), [](HWND h) { return !IsIconic(h); }), icons.end());
    // Room at the bottom is kept for the rows the minimised children take.
    area.bottom -= MdiArrange::IconRowsHeight(area, static_cast<int>(icons.size()));
    const std::vector<RECT> rects = MdiArrange::Cascade(area, static_cast<int>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        const RECT& r = rects[i];
        // HWND_TOP in back-to-front order leaves the formerly topmost window on top again.
        SetWindowPos(order[i], HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    }
}

void MdiClient::Tile(HWND client, UINT flags)
{
    bool maximized = false;
    if (HWND active = Active(client, &maximized); active && maximized)
        Restore(client, active);
    // Tiling lays windows out in top-to-bottom z-order and leaves that order as it is.
    std::vector<HWND> order = ZOrder(client);
    order.erase(std::remove_if(order.begin(), order.end(),
                               [flags](HWND h) {
                                   return !IsWindowVisible(h) || IsIconic(h) ||
                                          ((flags & MDITILE_SKIPDISABLED) && !IsWindowEnabled(h));
                               }),
                order.end());
    RECT area = AreaWithoutBars(client);
    std::vector<HWND> icons = ZOrder(client);
    icons.erase(std::remove_if(icons.begin(), icons.end(), [](HWND h) { return !IsIconic(h); }), icons.end());
    area.bottom -= MdiArrange::IconRowsHeight(area, static_cast<int>(icons.size()));
    const std::vector<RECT> rects =
        MdiArrange::Tile(area, static_cast<int>(order.size()), (flags & MDITILE_HORIZONTAL) != 0);
    for (size_t i = 0; i < order.size(); ++i) {
        const RECT& r = rects[i];
        SetWindowPos(order[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MdiClient::ArrangeIcons(HWND client)
{
    State state;
    if (!Snapshot(client, &state))
        return;
    std::vector<HWND> icons;
    // Icons take consecutive slots in list order; minimised children that are hidden are given
    // slots too.
    for (HWND child : state.children) {
        if (IsIconic(child))
            icons.push_back(child);
    }
    PlaceIconsIn(client, [&icons](const RECT& area) {
        const std::vector<RECT> slots = MdiArrange::Icons(area, static_cast<int>(icons.size()));
        for (size_t i = 0; i < icons.size(); ++i)
            PlaceIcon(icons[i], slots[i]);
    });
}

std::vector<HWND> MdiClient::IconsBut(HWND client, HWND except)
{
    std::vector<HWND> icons;
    for (HWND child : ZOrder(client)) {
        if (child != except && IsIconic(child) && IsWindowVisible(child))
            icons.push_back(child);
    }
    return icons;
}

void MdiClient::PlaceIcon(HWND icon, const RECT& place)
{
    WINDOWPLACEMENT placement{};
    // The minimised position is stored in the placement as well as moved to, so the placement
    // records the spot.
    placement.length = sizeof placement;
    GetWindowPlacement(icon, &placement);
    placement.flags = WPF_SETMINPOSITION;
    placement.ptMinPosition = POINT{place.left, place.top};
    SetWindowPlacement(icon, &placement);
    SetWindowPos(icon, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

template <typename Place>
void MdiClient::PlaceIconsIn(HWND client, Place place)
{
    // The area is read again after the first pass, so any bars that came or went meanwhile are
    // taken into account for a second pass.
    const RECT whole = AreaWithoutBars(client);
    place(whole);
    const RECT left = ClientArea(client);
    if (!EqualRect(&left, &whole))
        place(left);
}

void MdiClient::PlaceNewIcon(HWND client, HWND icon)
{
    PlaceIconsIn(client, [client, icon](const RECT& area) {
        std::vector<RECT> taken;
        for (HWND other : IconsBut(client, icon)) {
            RECT rect;
            GetWindowRect(other, &rect);
            MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&rect), 2);
            taken.push_back(rect);
        }
        // An icon off the places covers at most four of them: one of these is free.
        const std::vector<RECT> places = MdiArrange::Icons(area, 4 * static_cast<int>(taken.size()) + 1);
        for (const RECT& candidate : places) {
            RECT overlap;
            const bool free = std::none_of(taken.begin(), taken.end(), [&](const RECT& rect) {
                return IntersectRect(&overlap, &candidate, &rect) != FALSE;
            });
            if (free) {
                // The first free place in layout order wins; with none free the icon stays where
                // minimising left it.
                PlaceIcon(icon, candidate);
                return;
            }
        }
    });
}

// --- the frame's menus and title ------------------------------------------------------

LRESULT MdiClient::SetMenus(HWND client, HMENU frameMenu, HMENU windowMenu)
{
    State state;
    if (!Snapshot(client, &state))
        return 0;
    // Either menu may be null to keep the one in use; the frame menu in place now is what the call
    // answers.
    const HMENU oldFrameMenu = GetMenu(state.frame);
    if (windowMenu && windowMenu != state.windowMenu) {
        // The list is taken out of the old window menu first, or it would stay there.
        RemoveWindowList(client);
        Update(client, [windowMenu](State& s) { s.windowMenu = windowMenu; });
    }
    if (frameMenu && frameMenu != oldFrameMenu) {
        // Decorations come off the old bar before the swap and go on the new one while a child is
        // maximised.
        UndecorateFrameMenu(client);
        SetMenu(state.frame, frameMenu);
        if (state.maximized)
            DecorateFrameMenu(client);
    }
    RefreshWindowList(client);
    return reinterpret_cast<LRESULT>(oldFrameMenu);
}

void MdiClient::RemoveWindowList(HWND client)
{
    State state;
    if (!Snapshot(client, &state) || !state.listShown || !IsMenu(state.windowMenu))
        return;
    for (int i = GetMenuItemCount(state.windowMenu) - 1; i >= 0; --i) {
        const UINT id = GetMenuItemID(state.windowMenu, i);
        // Ids from idFirstChild through idFirstChild + kListedChildren, the last being the More
        // Windows entry; walked from the end so positions stay valid as items go.
        if (id >= state.idFirstChild && id <= state.idFirstChild + kListedChildren)
            DeleteMenu(state.windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    // The separator the list brought with it is now last.
    const int last = GetMenuItemCount(state.windowMenu) - 1;
    if (last >= 0 && (GetMenuState(state.windowMenu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
        DeleteMenu(state.windowMenu, static_cast<UINT>(last), MF_BYPOSITION);
    Update(client, [](State& s) { s.listShown = false; });
}

void MdiClient::RefreshWindowList(HWND client)
{
    // Rebuilt from scratch each time: visible children in list order, the active one checked, each
    // entry with the child's window id and a numbered mnemonic.
    RemoveWindowList(client);
    State state;
    if (!Snapshot(client, &state) || !IsMenu(state.windowMenu))
        return;
    std::vector<HWND> listed;
    for (HWND child : state.children) {
        if (IsWindowVisible(child))
            listed.push_back(child);
    }
    if (listed.empty())
        return;
    AppendMenu(state.windowMenu, MF_SEPARATOR, 0, nullptr);
    const size_t shown = std::min<size_t>(listed.size(), kListedChildren);
    for (size_t i = 0; i < shown; ++i) {
        char text[300];
        // For example, the second visible child titled Notes reads "&2 Notes".
        std::snprintf(text, sizeof text, "&%zu %s", i + 1, mcd::TitleOf(listed[i]).c_str());
        const UINT id = static_cast<UINT>(GetWindowLongPtr(listed[i], GWLP_ID));
        AppendMenu(state.windowMenu, MF_STRING | (listed[i] == state.active ? MF_CHECKED : 0), id, text);
    }
    if (listed.size() > kListedChildren)
        AppendMenu(state.windowMenu, MF_STRING, state.idFirstChild + kListedChildren, mcd::kMoreWindows);
    Update(client, [](State& s) { s.listShown = true; });
}

void MdiClient::DecorateFrameMenu(HWND client)
{
    State state;
    // decoratedMenu records which bar has the system menu item and buttons, so they go on once per
    // menu and can be taken off again; the buttons carry SC_ commands, which FrameCommand passes
    // to the maximised child.
    if (!Snapshot(client, &state) || !state.active)
        return;
    const HMENU menu = GetMenu(state.frame);
    if (!menu || state.decoratedMenu == menu)
        return;
    const HMENU system = GetSystemMenu(state.active, FALSE);
    MENUITEMINFO icon{};
    icon.cbSize = sizeof icon;
    icon.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_DATA | MIIM_BITMAP | MIIM_ID;
    icon.fType = MFT_BITMAP;
    icon.hSubMenu = system;
    icon.dwItemData = reinterpret_cast<ULONG_PTR>(state.active);
    icon.hbmpItem = HBMMENU_SYSTEM;
    icon.wID = 0;
    MENUITEMINFO iconType = icon;
    iconType.fMask = MIIM_TYPE | MIIM_SUBMENU | MIIM_DATA | MIIM_ID;
    iconType.dwTypeData = reinterpret_cast<LPSTR>(HBMMENU_SYSTEM);
    InsertMenuItem(menu, 0, TRUE, &iconType);
    AppendMenu(menu, MF_BITMAP | MF_RIGHTJUSTIFY, SC_MINIMIZE, reinterpret_cast<LPCSTR>(HBMMENU_MBAR_MINIMIZE));
    AppendMenu(menu, MF_BITMAP, SC_RESTORE, reinterpret_cast<LPCSTR>(HBMMENU_MBAR_RESTORE));
    AppendMenu(menu, MF_BITMAP, SC_CLOSE, reinterpret_cast<LPCSTR>(HBMMENU_MBAR_CLOSE));
    Update(client, [menu](State& s) { s.decoratedMenu = menu; });
    DrawMenuBar(state.frame);
}

void MdiClient::UndecorateFrameMenu(HWND client)
{
    State state;
    if (!Snapshot(client, &state) || !state.decoratedMenu)
        return;
    const HMENU menu = state.decoratedMenu;
    // Cleared in the record before the menu is touched, so the work is done once even when the
    // menu no longer exists.
    Update(client, [](State& s) { s.decoratedMenu = nullptr; });
    if (!IsMenu(menu))
        return;
    // The system menu stays the child's: remove the item, not the menu.
    MENUITEMINFO first{};
    first.cbSize = sizeof first;
    first.fMask = MIIM_FTYPE | MIIM_DATA;
    if (GetMenuItemInfo(menu, 0, TRUE, &first) && (first.fType & MFT_BITMAP))
        RemoveMenu(menu, 0, MF_BYPOSITION);
    // Only bitmap items with these commands are removed, so a text item with the same id stays.
    for (UINT command : {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}) {
        const int count = GetMenuItemCount(menu);
        for (int i = count - 1; i >= 0; --i) {
            if (GetMenuItemID(menu, i) == command &&
                (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_BITMAP)) {
                RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
                break;
            }
        }
    }
    if (GetMenu(state.frame) == menu)
        DrawMenuBar(state.frame);
}

void MdiClient::FrameTitleChanged(HWND client, const char* title)
{
    Update(client, [title](State& s) {
        // A null title is kept as empty; marking it known keeps ShowFrameTitle from reading the
        // window's text, which holds the decorated title.
        s.frameTitle = title ? title : "";
        s.frameTitleKnown = true;
    });
    ShowFrameTitle(client);
}

void MdiClient::ChildTitleChanged(HWND child)
{
    const HWND client = ClientOf(child);
    if (!client)
        return;
    RefreshWindowList(client);
    ShowFrameTitle(client);
}

void MdiClient::ChildVisibilityChanged(HWND child)
{
    const HWND client = ClientOf(child);
    if (!client)
        return;
    State state;
    if (!Snapshot(client, &state))
        return;
    // A child becoming visible with none active takes activation; the active one hiding hands it
    // to the topmost other visible child. Activate refreshes the list itself, hence the early
    // returns.
    if (IsWindowVisible(child) && !state.active) {
        Activate(client, child);
        return;
    }
    if (!IsWindowVisible(child) && state.active == child) {
        for (HWND other : ZOrder(client)) {
            if (other != child && IsWindowVisible(other)) {
                Activate(client, other);
                return;
            }
        }
    }
    RefreshWindowList(client);
}

void MdiClient::ShowFrameTitle(HWND client)
{
    State state;
    if (!Snapshot(client, &state) || !IsWindow(state.frame))
        return;
    // The frame's own text is taken as its base title only once, before any child's name is added
    // to it.
    if (!state.frameTitleKnown) {
        state.frameTitle = mcd::TitleOf(state.frame);
        Update(client, [&](State& s) {
            s.frameTitle = state.frameTitle;
            s.frameTitleKnown = true;
        });
    }
    std::string title = state.frameTitle;
    if (state.maximized && state.active)
        title += " - [" + mcd::TitleOf(state.active) + "]";
    // Straight to the default processing, so the frame's base title stays ours.
    DefWindowProc(state.frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

}  // namespace tw::mdi
