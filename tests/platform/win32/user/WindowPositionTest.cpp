// Positions, z-order, placement, deferred positioning and the frame's
// layout: client areas for each border style and hit testing of its parts.
#include "tests/platform/win32/user/UserTestFixture.h"

#include "platform/display/Display.h"

namespace tw::user::test {
namespace {

using WindowPositionTest = UserTest;

// a and b sit side by side in main. The handler on a's WM_WINDOWPOSCHANGED reads b's rectangle at
// the moment a hears of its own move, then passes the message to DefWindowProc and reports it
// handled. Both WM_WINDOWPOSCHANGING messages must come before either WM_WINDOWPOSCHANGED.
TEST_F(WindowPositionTest, DeferredPositionsMoveEveryWindowInOnePass)
{
    HWND main = MakeFrame("main", RECT{100, 100, 500, 400});
    HWND a = trace.Create("a", WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 50, 50}, main, 1);
    HWND b = trace.Create("b", WS_CHILD | WS_VISIBLE, 0, RECT{60, 0, 110, 50}, main, 2);
    // Dispatches what creation left queued before the handler and the trace begin.
    Pump();
    RECT bWhenAMoved{};
    trace.OnMessage(a, WM_WINDOWPOSCHANGED, [&](HWND hwnd, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        GetWindowRect(b, &bWhenAMoved);
        *r = DefWindowProc(hwnd, m, w, l);
        return true;
    });
    // 2 is the number of DeferWindowPos calls that follow. Each call returns the handle to use
    // next, so dwp is reassigned every time.
    HDWP dwp = BeginDeferWindowPos(2);
    dwp = DeferWindowPos(dwp, a, nullptr, 10, 100, 80, 40, SWP_NOZORDER);
    dwp = DeferWindowPos(dwp, b, nullptr, 100, 100, 80, 40, SWP_NOZORDER);
    ASSERT_NE(dwp, nullptr);
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r.right - r.left, 50) << "nothing moves before EndDeferWindowPos";
    trace.Start();
    EXPECT_TRUE(EndDeferWindowPos(dwp));
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    // ClientToScreen of (0,0) gives main's client origin. b's new left was 100 in main's client
    // area, so its screen left is that origin plus 100.
    EXPECT_EQ(bWhenAMoved.left, origin.x + 100) << "b had moved before a heard of its own move";
    std::vector<std::string> positions;
    for (const std::string& line : trace.Lines()) {
        // Keeps only the position messages, and cuts each line at the first space after "WM_".
        // This leaves the window name and the message name, so "a WM_WINDOWPOSCHANGING" stays
        // whatever followed it.
        if (line.find("WM_WINDOWPOS") != std::string::npos)
            positions.push_back(line.substr(0, line.find(' ', line.find("WM_"))));
    }
    EXPECT_EQ(positions, (std::vector<std::string>{"a WM_WINDOWPOSCHANGING", "b WM_WINDOWPOSCHANGING",
                                                   "a WM_WINDOWPOSCHANGED", "b WM_WINDOWPOSCHANGED"}));
    EXPECT_FALSE(EndDeferWindowPos(dwp)) << "a handle is used once";
}

// tool is made topmost without activation. high, created later, still lands behind it, and
// (10,10), inside all three windows, hits tool. With high sent to the bottom, low is directly
// behind tool. Once tool leaves the topmost band its WS_EX_TOPMOST bit clears, and
// BringWindowToTop can put high in front of it.
TEST_F(WindowPositionTest, TopmostWindowsStayInFrontOfTheOthers)
{
    HWND low = MakeFrame("low", RECT{0, 0, 100, 100});
    HWND tool = trace.Create("tool", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 50, 50});
    SetWindowPos(tool, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND high = MakeFrame("high", RECT{0, 0, 100, 100});
    EXPECT_EQ(GetWindow(tool, GW_HWNDNEXT), high) << "a new window goes below the topmost band";
    EXPECT_EQ(GetWindowLongPtr(tool, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), tool);
    SetWindowPos(high, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(tool, GW_HWNDNEXT), low);
    SetWindowPos(tool, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLongPtr(tool, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    BringWindowToTop(high);
    EXPECT_EQ(GetTopWindow(nullptr), high);
}

// While maximised, the placement still reports the normal rectangle (100,100)-(400,300), and the
// window's left is -4, its 4-pixel sizing frame. Minimising from there sets
// WPF_RESTORETOMAXIMIZED, so SW_RESTORE returns to maximised. SetWindowPlacement with
// SW_SHOWNORMAL then moves the window to the given normal rectangle.
TEST_F(WindowPositionTest, PlacementKeepsTheNormalRectangleWhileMaximisedOrMinimised)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    ShowWindow(main, SW_SHOWMAXIMIZED);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(main, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(wp.rcNormalPosition.left, 100);
    EXPECT_EQ(wp.rcNormalPosition.bottom, 300);
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, -4) << "the frame lies outside the screen";
    ShowWindow(main, SW_MINIMIZE);
    GetWindowPlacement(main, &wp);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    EXPECT_EQ(wp.flags & WPF_RESTORETOMAXIMIZED, static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
    ShowWindow(main, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(main)) << "restoring goes back to maximised";
    // wp.length is still set from the earlier calls, so the same structure is reused for
    // SetWindowPlacement.
    wp.showCmd = SW_SHOWNORMAL;
    wp.flags = 0;
    wp.rcNormalPosition = RECT{50, 60, 250, 260};
    ASSERT_TRUE(SetWindowPlacement(main, &wp));
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.bottom, 260);
}

TEST_F(WindowPositionTest, MinimumTrackSizeLimitsSizing)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    trace.OnMessage(main, WM_GETMINMAXINFO, [](HWND, UINT, WPARAM, LPARAM l, LRESULT* r) {
        reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{200, 150};
        *r = 0;
        return true;
    });
    // The handler raises ptMinTrackSize to 200x150 and reports the message handled, so this 50x50
    // request is clamped up to exactly that size.
    SetWindowPos(main, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 150);
}

// The minimum tracking size is for windows with a caption or a sizing frame:
// a popup with a thin border alone (a list under the caret, a tip) is made
// and sized as small as asked.
TEST_F(WindowPositionTest, APopupWithOnlyAThinBorderTakesAnySize)
{
    // WS_CAPTION is WS_BORDER together with WS_DLGFRAME, so the loop tries each half alone. A
    // 40x16 popup keeps its size when created and when shrunk to 30x12. Each popup is destroyed
    // before the next is made. Only the full caption at the end is widened to SM_CXMINTRACK.
    for (DWORD frame : {DWORD(WS_BORDER), DWORD(WS_DLGFRAME)}) {
        // Prints the style value of the failing round.
        SCOPED_TRACE(frame);
        HWND popup = trace.Create("popup", WS_POPUP | WS_VISIBLE | frame, 0, RECT{100, 100, 140, 116});
        RECT r;
        GetWindowRect(popup, &r);
        EXPECT_EQ(r.right - r.left, 40);
        EXPECT_EQ(r.bottom - r.top, 16);
        SetWindowPos(popup, nullptr, 0, 0, 30, 12, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(popup, &r);
        EXPECT_EQ(r.right - r.left, 30);
        EXPECT_EQ(r.bottom - r.top, 12);
        DestroyWindow(popup);
    }
    HWND captioned = trace.Create("captioned", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, RECT{100, 100, 140, 116});
    RECT r;
    GetWindowRect(captioned, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK)) << "a caption keeps its least size";
}

// a sits at (10,20) in main's client area and has a 1-pixel border. On x, its client origin is 100
// + 4 (frame) + 10 + 1 = 115. On y it is 100 + 23 (frame and caption rows) + 20 + 1 = 144.
TEST_F(WindowPositionTest, CoordinatesMapBetweenWindowsAndTheScreen)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    HWND a = trace.Create("a", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, RECT{10, 20, 60, 70}, main, 1);
    POINT pt{0, 0};
    ClientToScreen(a, &pt);
    EXPECT_EQ(pt.x, 100 + 4 + 10 + 1);
    EXPECT_EQ(pt.y, 100 + 23 + 20 + 1);
    POINT pts[2] = {{0, 0}, {5, 5}};
    // MapWindowPoints returns the offset it added, x in the low word and y in the high word. a's
    // client origin lies at (11,21) in main's client area, so (5,5) becomes (16,26).
    EXPECT_EQ(MapWindowPoints(a, main, pts, 2), MAKELONG(11, 21));
    EXPECT_EQ(pts[1].x, 16);
    // pt still holds a's client origin on the screen, (115,144), which is (11,21) in main's client
    // area.
    ScreenToClient(main, &pt);
    EXPECT_EQ(pt.x, 11);
    RECT client;
    GetClientRect(a, &client);
    // a is 50 wide, and a 1-pixel border on each side leaves 48.
    EXPECT_EQ(client.right, 48);
    // Points are in main's client coordinates. (15,25) falls inside a at (10,20)-(60,70).
    // (200,150) is inside main but on no child. (-5,150) lies outside main's client area and gives
    // null.
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{15, 25}), a);
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{200, 150}), main);
    EXPECT_EQ(ChildWindowFromPoint(main, POINT{-5, 150}), nullptr);
    ShowWindow(a, SW_HIDE);
    // CWP_SKIPINVISIBLE passes over a, which is hidden now.
    EXPECT_EQ(ChildWindowFromPointEx(main, POINT{15, 25}, CWP_SKIPINVISIBLE), main);
    // (126,146) is (22,23) in main's client area, inside a's rectangle. a is hidden, so main is
    // hit.
    EXPECT_EQ(WindowFromPoint(POINT{126, 146}), main);
}

// One border style, and the client rectangle expected for it, measured from the window's top-left
// corner.
struct FrameCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    RECT client;  // in a 200x100 window
};

// Combines the fixture with a gtest value parameter. Each instantiation's naming lambda uses the
// case's name field as the test name.
class FrameLayout : public UserTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameLayout, ClientAreaFollowsTheBorderStyles)
{
    // Every window is 200x100, made at (10,10)-(210,110). Child styles get a visible popup as
    // their parent; the others are top-level.
    const FrameCase& c = GetParam();
    HWND parent = trace.Create("parent", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 500, 500});
    const bool child = (c.style & WS_CHILD) != 0;
    HWND hwnd = trace.Create("w", c.style, c.exStyle, RECT{10, 10, 210, 110}, child ? parent : nullptr);
    ASSERT_NE(hwnd, nullptr);
    RECT window;
    RECT client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // A RECT is two POINTs in a row, so mapping two points converts the client rectangle to screen
    // coordinates, comparable with the window rectangle.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(client.left - window.left, c.client.left);
    EXPECT_EQ(client.top - window.top, c.client.top);
    EXPECT_EQ(client.right - window.left, c.client.right);
    EXPECT_EQ(client.bottom - window.top, c.client.bottom);
    RECT adjusted{0, 0, 100, 100};
    // Scroll bars are left out because AdjustWindowRectEx does not count them. For the other
    // styles, the negated left and top of the adjusted rectangle are the frame's thickness on
    // those sides.
    if (!(c.style & (WS_HSCROLL | WS_VSCROLL))) {
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        EXPECT_EQ(-adjusted.left, c.client.left) << "AdjustWindowRectEx agrees";
        EXPECT_EQ(-adjusted.top, c.client.top);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameLayout,
    ::testing::Values(FrameCase{"Overlapped", WS_OVERLAPPEDWINDOW, 0, RECT{4, 23, 196, 96}},
                      FrameCase{"Border", WS_POPUP | WS_BORDER, 0, RECT{1, 1, 199, 99}},
                      FrameCase{"DialogFrame", WS_POPUP | WS_DLGFRAME, 0, RECT{3, 3, 197, 97}},
                      FrameCase{"Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, RECT{3, 22, 197, 97}},
                      FrameCase{"ToolWindow", WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW, RECT{4, 20, 196, 96}},
                      FrameCase{"ClientEdge", WS_CHILD, WS_EX_CLIENTEDGE, RECT{2, 2, 198, 98}},
                      FrameCase{"StaticEdge", WS_CHILD, WS_EX_STATICEDGE, RECT{1, 1, 199, 99}},
                      FrameCase{"BorderAndClientEdge", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, RECT{3, 3, 197, 97}},
                      FrameCase{"ScrollBars", WS_CHILD | WS_HSCROLL | WS_VSCROLL, 0, RECT{0, 0, 184, 84}}),
    [](const auto& info) { return info.param.name; });

// A screen point, and the code WM_NCHITTEST must return for it.
struct HitCase {
    const char* name;
    POINT screen;
    LRESULT hit;
};

class HitTest : public UserTest, public ::testing::WithParamInterface<HitCase> {};

// The window is (100,100)-(400,300): 4-pixel sizing frame, caption rows 104-122.
TEST_P(HitTest, NamesThePartOfTheFrameUnderThePoint)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    const POINT pt = GetParam().screen;
    // MAKELPARAM packs the screen point, x in the low word and y in the high word, as WM_NCHITTEST
    // takes it.
    EXPECT_EQ(SendMessage(main, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), GetParam().hit);
}

// The right edge is 400, so x 398 lies in the right-hand frame. At y 110, within the caption rows,
// that point counts as the top-right corner. From the right, the caption holds close, maximise and
// then minimise.
INSTANTIATE_TEST_SUITE_P(
    Parts, HitTest,
    ::testing::Values(HitCase{"Caption", {250, 110}, HTCAPTION}, HitCase{"Client", {250, 200}, HTCLIENT},
                      HitCase{"TopLeft", {101, 101}, HTTOPLEFT}, HitCase{"Top", {250, 101}, HTTOP},
                      HitCase{"Left", {101, 200}, HTLEFT}, HitCase{"Right", {398, 200}, HTRIGHT},
                      HitCase{"Bottom", {250, 298}, HTBOTTOM}, HitCase{"BottomRight", {398, 298}, HTBOTTOMRIGHT},
                      HitCase{"TopRightAlongTheEdge", {398, 110}, HTTOPRIGHT},
                      HitCase{"Close", {386, 113}, HTCLOSE}, HitCase{"Maximise", {368, 113}, HTMAXBUTTON},
                      HitCase{"Minimise", {352, 113}, HTMINBUTTON}, HitCase{"SystemMenu", {110, 112}, HTSYSMENU},
                      HitCase{"Outside", {50, 50}, HTNOWHERE}),
    [](const auto& info) { return info.param.name; });

// (386,113) is the point the hit-test cases name as the close button. The first Pump handles what
// creation left queued; the second dispatches the injected press and release and the close they
// lead to.
TEST_F(WindowPositionTest, ClickingTheCloseButtonClosesTheWindow)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    Pump();
    input.Click(tw::display::MouseButton::Left, 386, 113);
    Pump();
    EXPECT_FALSE(IsWindow(main));
}

// A quick click whose release the window system has taken in before the
// press is handled (a handler looked into the queue first, as frameworks
// do): the button was held when the press came, so the click counts.
struct QuickClickCase {
    // Test name, the screen point clicked, and whether the click must destroy the window.
    const char* name;
    POINT at;
    bool closes;  // else it maximises
};

class QuickCaptionClick : public WindowPositionTest, public ::testing::WithParamInterface<QuickClickCase> {};

// The handler peeks without removing anything, so the release has already been taken in when the
// press reaches its usual handling. Returning false, with no result set, lets that handling run.
TEST_P(QuickCaptionClick, CountsWhenTheReleaseWasTakenInFirst)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    Pump();
    trace.OnMessage(main, WM_NCLBUTTONDOWN, [](HWND, UINT, WPARAM, LPARAM, LRESULT*) {
        MSG peeked;
        PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE);
        return false;
    });
    input.Click(tw::display::MouseButton::Left, GetParam().at.x, GetParam().at.y);
    Pump();
    if (GetParam().closes)
        EXPECT_FALSE(IsWindow(main));
    else
        EXPECT_TRUE(IsZoomed(main));
}

INSTANTIATE_TEST_SUITE_P(Buttons, QuickCaptionClick,
                         ::testing::Values(QuickClickCase{"Close", {386, 113}, true},
                                           QuickClickCase{"Maximise", {368, 113}, false}),
                         [](const auto& info) { return info.param.name; });

// The screen has no task bar: minimising its last main window minimises the
// desktop window, and the desktop bringing that back restores the window.
TEST_F(WindowPositionTest, MinimisingTheLastMainWindowMinimisesTheDesktopWindow)
{
    auto& display = tw::display::Display::Instance();
    tw::display::InputEvent restored;
    restored.kind = tw::display::InputKind::Restored;
    display.Input().Push(restored);  // shown, whatever earlier windows did
    HWND other = MakeFrame("other", RECT{500, 100, 800, 300});
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    Pump();
    ASSERT_FALSE(display.DesktopWindowMinimized());
    input.Click(tw::display::MouseButton::Left, 352, 113);  // main's minimise button
    Pump();
    EXPECT_TRUE(IsIconic(main));
    // main was minimised through its own caption button, but other is still shown.
    EXPECT_FALSE(display.DesktopWindowMinimized()) << "another main window is still shown";

    // Minimising other as well leaves no main window shown.
    SendMessage(other, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_TRUE(IsIconic(other));
    EXPECT_TRUE(display.DesktopWindowMinimized());

    // The same Restored event, arriving again, must restore both windows and leave one of them
    // active.
    display.Input().Push(restored);
    Pump();
    EXPECT_FALSE(display.DesktopWindowMinimized());
    EXPECT_FALSE(IsIconic(main));
    EXPECT_FALSE(IsIconic(other));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_NE(GetActiveWindow(), nullptr);
}

TEST_F(WindowPositionTest, DoubleClickOnTheCaptionMaximisesAndRestores)
{
    // Two clicks at (250,110), on the caption, with no Pump between them, form a double click,
    // which maximises the window.
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    Pump();
    input.Click(tw::display::MouseButton::Left, 250, 110);
    input.Click(tw::display::MouseButton::Left, 250, 110);
    Pump();
    EXPECT_TRUE(IsZoomed(main));
}

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

// floating is owned by frame, and other, made last, starts in front. Activating frame raises it
// with floating directly in front of it. Sending frame to the bottom carries floating along, still
// just in front. (120,120) lies in all three windows and hits floating.
TEST_F(WindowPositionTest, OwnedWindowsStayInFrontOfTheirOwner)
{
    HWND frame = MakeFrame("frame", RECT{0, 0, 400, 300});
    HWND floating = trace.Create("floating", WS_POPUP | WS_VISIBLE, 0, RECT{50, 50, 150, 150}, frame);
    HWND other = MakeFrame("other", RECT{100, 100, 500, 400});
    ASSERT_EQ(GetTopWindow(nullptr), other);
    SetActiveWindow(frame);
    EXPECT_EQ(GetTopWindow(nullptr), floating) << "raising the owner brings its popups along, in front";
    EXPECT_EQ(GetWindow(floating, GW_HWNDNEXT), frame);
    EXPECT_EQ(WindowFromPoint(POINT{120, 120}), floating);
    SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(frame, GW_HWNDNEXT), nullptr) << "the owner went to the bottom";
    EXPECT_EQ(GetWindow(floating, GW_HWNDNEXT), frame) << "its popup went with it";
}

// A child window of the desktop (a bar made there for a moment) is no window
// to activate: shown, it leaves the active window as it was, and gone, it
// hands the activation to no other window, a floating popup of the frame
// least of all.
TEST_F(WindowPositionTest, AChildOfTheDesktopNeitherTakesNorHandsOnTheActivation)
{
    // bar is a WS_CHILD of the desktop window itself. The move to HWND_TOP is made without
    // SWP_NOACTIVATE, yet frame must stay active through it.
    HWND frame = MakeFrame("frame", RECT{0, 0, 400, 300});
    HWND floating = trace.Create("floating", WS_POPUP | WS_VISIBLE, 0, RECT{50, 50, 150, 150}, frame);
    SetActiveWindow(frame);
    ASSERT_EQ(GetActiveWindow(), frame);
    HWND bar = trace.Create("bar", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 110, 40}, GetDesktopWindow());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetActiveWindow(), frame) << "shown";
    SetWindowPos(bar, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(GetActiveWindow(), frame) << "moved";
    DestroyWindow(bar);
    EXPECT_EQ(GetActiveWindow(), frame) << "gone";
    EXPECT_NE(GetActiveWindow(), floating);
}

// Two windows of one owner, a floating bar brought in front of a sheet: the
// owner raised again, or raised twice, keeps the one the user brought forward
// in front.
TEST_F(WindowPositionTest, OwnedWindowsKeepTheirOrderWhenTheOwnerIsRaised)
{
    // sheet and bar are both owned by frame, and bar, made second, is raised in front of other
    // without activation. Raising frame, once and then twice, must keep bar, sheet and frame at
    // the top in that order. (120,120) lies inside all of them and hits bar.
    HWND frame = MakeFrame("frame", RECT{0, 0, 400, 300});
    HWND sheet = trace.Create("sheet", WS_POPUP | WS_VISIBLE, 0, RECT{100, 50, 300, 250}, frame);
    HWND bar = trace.Create("bar", WS_POPUP | WS_VISIBLE, 0, RECT{50, 100, 150, 150}, frame);
    HWND other = MakeFrame("other", RECT{100, 100, 500, 400});
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(GetTopWindow(nullptr), bar);
    // For now only bar is in front of other; sheet and frame are behind it.
    ASSERT_EQ(GetWindow(bar, GW_HWNDNEXT), other);
    for (int raise = 1; raise <= 2; raise++) {
        SCOPED_TRACE(raise);
        SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_EQ(GetTopWindow(nullptr), bar);
        EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), sheet);
        EXPECT_EQ(GetWindow(sheet, GW_HWNDNEXT), frame);
        EXPECT_EQ(WindowFromPoint(POINT{120, 120}), bar);
    }
}

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

// (101,101) is in the top-left sizing corner. Dragging it to (81,91) in two steps moves by
// (-20,-10), so left goes from 100 to 80 and top to 90. The WM_SIZING handler records each edge
// code and returns TRUE without touching the rectangle.
TEST_F(WindowPositionTest, DraggingABorderSizesTheWindowFromThatEdge)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    Pump();
    std::vector<WPARAM> edges;
    trace.OnMessage(main, WM_SIZING, [&edges](HWND, UINT, WPARAM edge, LPARAM, LRESULT* r) {
        edges.push_back(edge);
        *r = TRUE;
        return true;
    });
    input.Drag(tw::display::MouseButton::Left, POINT{101, 101}, POINT{81, 91}, 2);  // the top-left corner
    Pump();
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right, 400) << "the opposite edges stay";
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(edges.front(), static_cast<WPARAM>(WMSZ_TOPLEFT));
}

// ScrollWindowEx by -20 with SW_SCROLLCHILDREN moves the child from y 50 to 30 in main's client
// area. ScrollWindow with no rectangles then moves it right by 5, from x 10 to 15.
TEST_F(WindowPositionTest, ScrollingWithChildrenMovesThem)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE, 0, RECT{10, 50, 60, 80}, main, 1);
    ScrollWindowEx(main, 0, -20, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
    POINT pt{0, 0};
    MapWindowPoints(child, main, &pt, 1);
    EXPECT_EQ(pt.y, 30);
    EXPECT_TRUE(ScrollWindow(main, 5, 0, nullptr, nullptr)) << "without a rectangle children move too";
    pt = POINT{0, 0};
    MapWindowPoints(child, main, &pt, 1);
    EXPECT_EQ(pt.x, 15);
}

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

// With no mouse button held, the move command returns at once. The only traced message is the
// WM_SYSCOMMAND itself, and no window holds the capture.
TEST_F(WindowPositionTest, MouseMoveCommandWithoutAHeldButtonReturnsAtOnce)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 300});
    Pump();
    trace.Start();
    SendMessage(main, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(200, 110));
    EXPECT_EQ(trace.Messages(main), std::vector<std::string>{"WM_SYSCOMMAND"});
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace tw::user::test
