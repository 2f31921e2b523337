// Every call that names a window answers a handle that names none (never
// made, or destroyed) with its own failure value and the thread's last error
// ERROR_INVALID_WINDOW_HANDLE, so that no such call fails silently.
#include "tests/platform/win32/user/UserTestFixture.h"

#include <functional>

#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/user/ShownWindows.h"

namespace tw::user::test {
namespace {

using BadWindowHandleTest = UserTest;

// EnumChildWindows callback that reads the LPARAM as a pointer to an int and adds one for each
// window it is handed, returning TRUE so enumeration goes on; the test later expects the count to
// still be 0.
BOOL CALLBACK CountWindow(HWND, LPARAM counter)
{
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// One table row: the call's source text for the trace, a closure that runs it on a given handle,
// and the value it must return on failure. Both results are widened to LONG_PTR so rows of
// different return types compare alike.
struct BadHandleCase {
    const char* call;
    std::function<LONG_PTR(HWND)> run;
    LONG_PTR failure;
};

template <typename T>
LONG_PTR Value(T result)
{
    // nullptr_t is tested first because is_pointer is false for it and it cannot be static_cast to
    // an integer; it maps to 0, the same value a null HWND, HDC or HANDLE result widens to.
    if constexpr (std::is_null_pointer_v<T>)
        return 0;
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<LONG_PTR>(result);
    else
        return static_cast<LONG_PTR>(result);
}

// One row a call; `h` is the bad handle.
#define CALL(expr, failure) BadHandleCase{#expr, [&](HWND h) { return Value(expr); }, Value(failure)}

TEST_F(BadWindowHandleTest, EveryCallAnswersItsFailureValueAndSetsTheError)
{
    // This handle once named a window and no longer does; madeUp never named one. The loop runs
    // every row with each of them.
    HWND gone = CreateWindowEx(0, MessageTrace::kClassName, "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(DestroyWindow(gone));
    // alive is the valid second window in calls that take two (IsChild, SetParent, SetProp), so
    // any failure there can come only from the bad handle. After the loop it must still exist and
    // have no parent.
    HWND alive = CreateWindowEx(0, MessageTrace::kClassName, "alive", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(alive, nullptr);
    const HWND madeUp = reinterpret_cast<HWND>(0x4444);

    // The buffers, region and deferral handle are captured by reference through CALL's [&], so
    // they must outlive cases; they hold usable values so that each call has only its window to
    // fail on.
    char text[32];
    RECT rect{0, 0, 5, 5};
    POINT points[2]{};
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // cbSize, SIF_ALL, range 0 to 10, page 1, position 0, track position 0.
    SCROLLINFO scroll{sizeof scroll, SIF_ALL, 0, 10, 1, 0, 0};
    PAINTSTRUCT paint{};
    int counter = 0;
    INT low = 0;
    INT high = 0;
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    HDWP deferred = BeginDeferWindowPos(1);

    const std::vector<BadHandleCase> cases = {
        // classes and the window's longs, properties and text
        CALL(GetClassLongPtr(h, GCL_STYLE), 0),
        CALL(SetClassLongPtr(h, GCL_STYLE, 0), 0),
        CALL(GetClassLong(h, GCL_STYLE), 0),
        CALL(SetClassLong(h, GCL_STYLE, 0), 0),
        CALL(GetClassName(h, text, sizeof text), 0),
        CALL(GetWindowLongPtr(h, GWL_STYLE), 0),
        CALL(SetWindowLongPtr(h, GWL_USERDATA, 1), 0),
        CALL(SetWindowLongPtr(h, GWL_STYLE, WS_POPUP), 0),
        CALL(GetWindowLong(h, GWL_ID), 0),
        CALL(SetWindowLong(h, GWL_ID, 1), 0),
        CALL(GetWindowWord(h, 0), 0),
        CALL(SetWindowWord(h, 0, 1), 0),
        CALL(SetProp(h, "name", alive), FALSE),
        CALL(GetProp(h, "name"), nullptr),
        CALL(RemoveProp(h, "name"), nullptr),
        CALL(SetWindowText(h, "text"), FALSE),
        CALL(GetWindowText(h, text, sizeof text), 0),
        CALL(GetWindowTextLength(h), 0),
        // state
        CALL(DestroyWindow(h), FALSE),
        CALL(IsChild(GetDesktopWindow(), h), FALSE),
        CALL(IsChild(h, alive), FALSE),
        CALL(IsWindowVisible(h), FALSE),
        CALL(IsWindowEnabled(h), FALSE),
        CALL(IsIconic(h), FALSE),
        CALL(IsZoomed(h), FALSE),
        CALL(EnableWindow(h, FALSE), FALSE),
        // the tree
        CALL(GetParent(h), nullptr),
        CALL(SetParent(h, nullptr), nullptr),
        CALL(SetParent(alive, h), nullptr),
        CALL(GetAncestor(h, GA_ROOT), nullptr),
        CALL(GetWindow(h, GW_CHILD), nullptr),
        CALL(GetTopWindow(h), nullptr),
        CALL(GetNextWindow(h, GW_HWNDNEXT), nullptr),
        CALL(GetTopShownWindow(h), nullptr),
        CALL(GetNextShownWindow(h), nullptr),
        CALL(EnumChildWindows(h, CountWindow, reinterpret_cast<LPARAM>(&counter)), FALSE),
        CALL(FindWindowEx(h, nullptr, nullptr, nullptr), nullptr),
        CALL(GetDlgItem(h, 1), nullptr),
        CALL(GetDlgCtrlID(h), 0),
        CALL(GetWindowThreadProcessId(h, nullptr), 0),
        // position and coordinates
        CALL(SetWindowPos(h, nullptr, 1, 1, 5, 5, SWP_NOZORDER), FALSE),
        CALL(MoveWindow(h, 1, 1, 5, 5, TRUE), FALSE),
        CALL(BringWindowToTop(h), FALSE),
        CALL(DeferWindowPos(deferred, h, nullptr, 1, 1, 5, 5, SWP_NOZORDER), nullptr),
        CALL(ShowWindow(h, SW_SHOW), FALSE),
        CALL(ShowOwnedPopups(h, TRUE), FALSE),
        CALL(CloseWindow(h), FALSE),
        CALL(OpenIcon(h), FALSE),
        CALL(GetWindowPlacement(h, &placement), FALSE),
        CALL(SetWindowPlacement(h, &placement), FALSE),
        CALL(GetWindowRect(h, &rect), FALSE),
        CALL(GetClientRect(h, &rect), FALSE),
        CALL(MapWindowPoints(h, nullptr, points, 2), 0),
        CALL(MapWindowPoints(nullptr, h, points, 2), 0),
        CALL(ClientToScreen(h, points), FALSE),
        CALL(ScreenToClient(h, points), FALSE),
        CALL(ChildWindowFromPoint(h, POINT{1, 1}), nullptr),
        CALL(ChildWindowFromPointEx(h, POINT{1, 1}, CWP_ALL), nullptr),
        CALL(RealChildWindowFromPoint(h, POINT{1, 1}), nullptr),
        // painting
        CALL(RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE), FALSE),
        CALL(InvalidateRect(h, nullptr, TRUE), FALSE),
        CALL(InvalidateRgn(h, region, TRUE), FALSE),
        CALL(ValidateRect(h, nullptr), FALSE),
        CALL(ValidateRgn(h, nullptr), FALSE),
        CALL(GetUpdateRect(h, &rect, FALSE), FALSE),
        CALL(GetUpdateRgn(h, region, FALSE), ERROR),
        CALL(UpdateWindow(h), FALSE),
        CALL(LockWindowUpdate(h), FALSE),
        CALL(BeginPaint(h, &paint), nullptr),
        CALL(GetDC(h), nullptr),
        CALL(GetDCEx(h, nullptr, DCX_CACHE), nullptr),
        CALL(GetWindowDC(h), nullptr),
        CALL(ScrollWindowEx(h, 1, 1, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE), ERROR),
        CALL(ScrollWindow(h, 1, 1, nullptr, nullptr), FALSE),
        // scroll bars
        CALL(SetScrollInfo(h, SB_VERT, &scroll, TRUE), 0),
        CALL(GetScrollInfo(h, SB_VERT, &scroll), FALSE),
        CALL(SetScrollPos(h, SB_VERT, 3, TRUE), 0),
        CALL(GetScrollPos(h, SB_VERT), 0),
        CALL(SetScrollRange(h, SB_VERT, 0, 20, TRUE), FALSE),
        CALL(GetScrollRange(h, SB_VERT, &low, &high), FALSE),
        CALL(ShowScrollBar(h, SB_VERT, TRUE), FALSE),
        CALL(ShowScrollBar(h, SB_CTL, TRUE), FALSE),
        CALL(EnableScrollBar(h, SB_VERT, ESB_DISABLE_BOTH), FALSE),
        CALL(EnableScrollBar(h, SB_CTL, ESB_DISABLE_BOTH), FALSE),
        // focus, activation, capture, caret
        CALL(SetFocus(h), nullptr),
        CALL(SetActiveWindow(h), nullptr),
        CALL(SetForegroundWindow(h), FALSE),
        CALL(SetCapture(h), nullptr),
        CALL(CreateCaret(h, nullptr, 1, 10), FALSE),
        CALL(ShowCaret(h), FALSE),
        CALL(HideCaret(h), FALSE),
        // messages and timers
        CALL(SendMessage(h, WM_NULL, 0, 0), 0),
        CALL(SendNotifyMessage(h, WM_NULL, 0, 0), FALSE),
        CALL(PostMessage(h, WM_NULL, 0, 0), FALSE),
        CALL(SetTimer(h, 1, 100, nullptr), 0),
        CALL(KillTimer(h, 1), FALSE),
    };

    for (HWND bad : {gone, madeUp}) {
        for (const BadHandleCase& c : cases) {
            // The trace names the row and which bad handle it ran with, because each row runs
            // twice.
            SCOPED_TRACE(testing::Message() << c.call << (bad == gone ? " with a destroyed window" : " with a made-up handle"));
            // Clearing the error first means a call that fails without setting any error leaves
            // ERROR_SUCCESS and fails the next check, instead of passing on an error left by an
            // earlier row.
            SetLastError(ERROR_SUCCESS);
            EXPECT_EQ(c.run(bad), c.failure);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        }
    }
    // Still 0: EnumChildWindows never called back for either bad handle.
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(IsWindow(alive)) << "failing calls leave the window they were also given alone";
    EXPECT_EQ(GetParent(alive), nullptr);
    // Releases the deferral handle and region that the rows only borrowed.
    EndDeferWindowPos(deferred);
    DeleteObject(region);
}

// The desktop is a window, but one the program may not destroy or message.
TEST_F(BadWindowHandleTest, TheDesktopRefusesDestructionAndMessagesWithTheirOwnErrors)
{
    const HWND desktop = GetDesktopWindow();
    // Each row pairs a call with the error it must set. The desktop is a real window, so
    // DestroyWindow reports ERROR_ACCESS_DENIED, yet the message calls still report
    // ERROR_INVALID_WINDOW_HANDLE.
    const struct {
        BadHandleCase call;
        DWORD error;
    } cases[] = {
        {CALL(DestroyWindow(h), FALSE), ERROR_ACCESS_DENIED},
        {CALL(SendMessage(h, WM_NULL, 0, 0), 0), ERROR_INVALID_WINDOW_HANDLE},
        {CALL(PostMessage(h, WM_NULL, 0, 0), FALSE), ERROR_INVALID_WINDOW_HANDLE},
        {CALL(SendNotifyMessage(h, WM_NULL, 0, 0), FALSE), ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call.call);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(c.call.run(desktop), c.call.failure);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The refused DestroyWindow left the desktop in place.
    EXPECT_TRUE(IsWindow(desktop));
}

#undef CALL

}  // namespace
}  // namespace tw::user::test
