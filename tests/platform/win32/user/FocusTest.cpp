// Focus and activation: which window gets the keys, and the messages that
// say so.
#include "tests/platform/win32/user/UserTestFixture.h"

namespace tw::user::test {
namespace {

// Each test starts from two top-level frames, first with an edit child and second made last, after
// a pump. The first test asserts that second is then the active window. The tests move activation
// and the focus with SetFocus, ShowWindow, EnableWindow, SetActiveWindow and injected clicks. They
// then check the active window and the focus, and where trace was started, the messages logged in
// their order.
class FocusTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        first = MakeFrame("first", RECT{0, 0, 300, 200});
        edit = trace.Create("edit", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 100, 30}, first, 1);
        second = MakeFrame("second", RECT{400, 0, 700, 200});
        // The pump lets the creation messages be handled before any test looks at focus or starts
        // the trace.
        Pump();
    }
    HWND first = nullptr;
    HWND edit = nullptr;
    HWND second = nullptr;
};

TEST_F(FocusTest, FocusingAChildOfAnInactiveWindowActivatesItFirst)
{
    ASSERT_EQ(GetActiveWindow(), second);
    trace.Start();
    // SetFocus returns the window that had the focus before, which here is second itself.
    EXPECT_EQ(SetFocus(edit), second) << "the previous focus";
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), edit);
    // First second loses activation, then first is brought up without a move or resize and
    // activates. The focus reaches first while it activates and only afterwards moves on to edit,
    // so edit's WM_SETFOCUS names first as the window that lost it.
    EXPECT_EQ(trace.Text(), "second WM_NCACTIVATE 0\n"
                            "second WM_ACTIVATE state=0 minimized=0 other=first\n"
                            "first WM_WINDOWPOSCHANGING NOSIZE|NOMOVE|NOACTIVATE 0,0 0x0\n"
                            "first WM_WINDOWPOSCHANGED NOSIZE|NOMOVE|NOACTIVATE 0,0 300x200\n"
                            "first WM_NCACTIVATE 1\n"
                            "first WM_ACTIVATE state=1 minimized=0 other=second\n"
                            "  second WM_KILLFOCUS other=first\n"
                            "  first WM_SETFOCUS other=second\n"
                            "first WM_KILLFOCUS other=edit\n"
                            "edit WM_SETFOCUS other=first\n");
}

TEST_F(FocusTest, HidingTheActiveWindowActivatesTheNextOne)
{
    SetFocus(edit);
    ShowWindow(first, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), second);
    // second has no children, so the focus it takes is the frame itself.
    EXPECT_EQ(GetFocus(), second);
}

TEST_F(FocusTest, DestroyingTheFocusLeavesNoFocusAndActivatingAgainRestoresTheFrame)
{
    SetFocus(edit);
    DestroyWindow(edit);
    // Destroying edit leaves no focus, yet first stays active. Switching away and back then gives
    // the focus to the frame, since edit is gone.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), first);
    SetActiveWindow(second);
    SetActiveWindow(first);
    EXPECT_EQ(GetFocus(), first);
}

TEST_F(FocusTest, DisablingTheFocusWindowTakesTheFocusAway)
{
    SetFocus(edit);
    EnableWindow(edit, FALSE);
    // The focus is taken from the disabled edit and is not passed on to its parent.
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(FocusTest, ShowWindowWithoutActivationKeepsTheActiveWindow)
{
    // Without WS_VISIBLE the window is created hidden, so only the ShowWindow calls decide whether
    // it activates.
    HWND third = trace.Create("third", WS_OVERLAPPEDWINDOW, 0, RECT{0, 300, 200, 400});
    ShowWindow(third, SW_SHOWNOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetTopWindow(nullptr), third) << "shown on top all the same";
    ShowWindow(third, SW_HIDE);
    // After a hide, SW_SHOWNA must likewise leave second active.
    ShowWindow(third, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), second);
    // Only SetForegroundWindow moves the foreground to third.
    SetForegroundWindow(third);
    EXPECT_EQ(GetForegroundWindow(), third);
}

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

TEST_F(FocusTest, ClickingADisabledOwnerBringsItsModalPopupForward)
{
    // This is an owned popup of first, and once the owner is disabled it plays the part of a modal
    // dialog.
    HWND dialog = trace.Create("dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, RECT{50, 250, 250, 350}, first);
    EnableWindow(first, FALSE);
    SetActiveWindow(second);
    Pump();
    // GW_ENABLEDPOPUP must report the enabled popup that a click on the owner should bring
    // forward.
    EXPECT_EQ(GetWindow(first, GW_ENABLEDPOPUP), dialog);
    trace.Start();
    const POINT overChild = ScreenPointOf(edit, 5, 5);
    // The click lands over edit, a child of the disabled owner, rather than over the owner's own
    // client area.
    input.Click(tw::display::MouseButton::Left, overChild.x, overChild.y);
    Pump();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_TRUE(trace.Messages(edit).empty()) << "its children take nothing either";
    const auto got = trace.Messages(first);
    EXPECT_EQ(std::count(got.begin(), got.end(), "WM_LBUTTONDOWN"), 0);
    // The owner gets WM_SETCURSOR for the click but never WM_LBUTTONDOWN.
    EXPECT_NE(std::find(got.begin(), got.end(), "WM_SETCURSOR"), got.end()) << "told it cannot take the click";
}

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

// A box over one of the frame's floating windows (owned by it), with the frame
// disabled: a click on the frame leaves the box active with the keys, even
// where the floating window itself stayed enabled.
TEST_F(FocusTest, ClickingADisabledOwnerLeavesTheActiveBoxOverItsFloatingWindowActive)
{
    HWND floating = trace.Create("float", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, RECT{320, 250, 520, 350}, first);
    SetActiveWindow(floating);
    // box is owned by floating, which stays enabled, and not by first itself.
    HWND box = trace.Create("box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, RECT{50, 250, 250, 350}, floating);
    EnableWindow(first, FALSE);
    SetActiveWindow(box);
    Pump();
    ASSERT_EQ(GetActiveWindow(), box);
    const POINT overChild = ScreenPointOf(edit, 5, 5);
    input.Click(tw::display::MouseButton::Left, overChild.x, overChild.y);
    Pump();
    // Clicking the disabled first over edit must not take activation away from box.
    EXPECT_EQ(GetActiveWindow(), box);
}

}  // namespace
}  // namespace tw::user::test
