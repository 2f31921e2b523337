// The MDI client: activation order, the Window menu's list of children, the
// maximised child in the frame's bar and title, cascade, tile and icons, and
// the MDI system keys.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/display/Display.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/kernel/RectFunctions.h"
#include "platform/win32/mdi/MdiArrange.h"
#include "platform/win32/mdi/winmdi.h"
#include "platform/win32/menu/MenuBarProvider.h"
#include "tests/platform/win32/menu/MenuBarProbe.h"
#include "platform/display/InputInjector.h"
#include "platform/win32/user/PaintSelfCheck.h"

namespace tw::mdi::test {
namespace {

// Each WM_MDIACTIVATE a child receives adds one line here, "receiver: deactivated -> activated",
// with every window named by its title. Tests clear the log and then compare the whole sequence,
// so both the order and the count of the notifications are checked.
std::vector<std::string> g_mdiLog;
// Maps each handle NewChild returns to its name. No entry is ever removed, so its size counts the
// children made, including closed ones; the Ctrl+F4 test still expects 3 after a close.
std::map<HWND, std::string> g_mdiNames;
// Set by the frame's WM_CREATE and read by SetUp right after the frame is made. MdiFrameProc
// passes it to DefFrameProc for every message, so it must name the current frame's client.
HWND g_mdiClient = nullptr;
// The Window popup is built in SetUp before the frame exists, because WM_CREATE hands it to the
// client. The client then appends a separator and its child list after the two items already in
// it.
HMENU g_windowMenu = nullptr;
// Extra styles of the client the next frame makes (its scroll bars).
DWORD g_mdiClientStyle = 0;

// Children are named by their titles, which they have from creation on.
std::string NameOf(HWND hwnd)
{
    // A null handle prints as "0", so a log line such as "A: 0 -> A" means no child was active
    // before.
    if (!hwnd)
        return "0";
    // Titles longer than 63 characters come back cut short; the tests' names are a few letters.
    char text[64] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The frame procedure only intercepts creation and the keyboard menu command; everything else is
// default frame processing tied to the client.
LRESULT CALLBACK MdiFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The client is sized to the frame's whole client area. Returning -1 when it cannot be made
    // makes the frame's own CreateWindowEx fail, which SetUp catches with ASSERT_NE.
    if (message == WM_CREATE) {
        // The second field becomes the first child's ID. Later children count upward from it
        // (65281, 65282, ...), and the Window menu's entries carry the same IDs, as the tests
        // check.
        CLIENTCREATESTRUCT ccs{g_windowMenu, 65280};
        RECT client;
        GetClientRect(hwnd, &client);
        // WS_CLIPCHILDREN keeps the client's own painting off its children. g_mdiClientStyle lets
        // a fixture add scroll bars or MDIS_ALLCHILDSTYLES before SetUp makes the frame.
        g_mdiClient = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | g_mdiClientStyle, 0, 0, client.right,
                                     client.bottom, hwnd,
                                     reinterpret_cast<HMENU>(0xCAC), nullptr, &ccs);
        return g_mdiClient ? 0 : -1;
    }
    // Until the window system's default processing drives menu bars, the
    // frame hands the keyboard's menu command to the provider itself.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU && lParam != '-' &&
        !tw::menu::test::WindowSystemDrawsMenuBars()) {
        // Alt+minus (lParam '-') is kept out by the test above, so DefFrameProc can open the
        // active child's system menu. Every other SC_KEYMENU goes to the provider, and the comma
        // expression returns 0 once SysCommand has run.
        if (tw::menu::MenuBarProvider* provider = tw::menu::InstalledMenuBarProvider())
            return provider->SysCommand(hwnd, wParam, lParam), 0;
    }
    // Window-menu IDs, the maximised child's bar buttons and size changes all pass through here to
    // reach the client or the active child.
    return DefFrameProc(hwnd, g_mdiClient, message, wParam, lParam);
}

// Each child records its activation notifications and leaves everything else to the default child
// processing.
LRESULT CALLBACK MdiChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The line is logged before default processing. wParam is the child losing activation and
    // lParam the one gaining it; both are sent to each of the two children.
    if (message == WM_MDIACTIVATE) {
        g_mdiLog.push_back(NameOf(hwnd) + ": " + NameOf(reinterpret_cast<HWND>(wParam)) + " -> " +
                           NameOf(reinterpret_cast<HWND>(lParam)));
    }
    // Maximise, restore, close, the system menu and the Ctrl keys all rely on DefMDIChildProc
    // getting every message, including WM_MDIACTIVATE.
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// Each test gets a fresh frame with a File item and a Window popup in its bar, one MDI client, an
// empty log and a frozen clock.
class Mdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The function-local static registers the three classes once per process. The && stops at
        // the first failure, and a failure makes every later test fail its assert here.
        static bool registered = [] {
            WNDCLASS frameClass{};
            frameClass.lpfnWndProc = MdiFrameProc;
            frameClass.lpszClassName = "MdiTestFrame";
            WNDCLASS childClass{};
            childClass.lpfnWndProc = MdiChildProc;
            childClass.lpszClassName = "MdiTestChild";
            return tw::mdi::RegisterMdiClientClass() && RegisterClass(&frameClass) && RegisterClass(&childClass);
        }();
        ASSERT_TRUE(registered);
        // Leftover injected input and a running clock could carry key or timer effects from one
        // test into the next. TearDown resumes the clock.
        tw::display::Display::Instance().Input().Clear();
        tw::ProcessClock::Freeze();
        g_mdiLog.clear();
        g_mdiNames.clear();
        // The bar and the Window popup must exist before CreateWindowEx, because WM_CREATE reads
        // g_windowMenu.
        bar = CreateMenu();
        g_windowMenu = CreatePopupMenu();
        AppendMenu(g_windowMenu, MF_STRING, 57650, "&Cascade");
        AppendMenu(g_windowMenu, MF_STRING, 57651, "&Tile");
        AppendMenu(bar, MF_STRING, 100, "&File");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(g_windowMenu), "&Window");
        // A top-level window takes its hMenu argument as its menu bar, so bar becomes the frame's
        // bar and tests can count its items.
        frame = CreateWindowEx(0, "MdiTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 600, 450, nullptr,
                               bar, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        client = g_mdiClient;
        ASSERT_NE(client, nullptr);
        // Messages posted while the frame and client were created are handled before the test body
        // runs.
        Pump();
    }
    void TearDown() override
    {
        // Destroying the frame takes the client and every child with it. The Pump afterwards
        // drains whatever that posts.
        DestroyWindow(frame);
        Pump();
        DestroyMenu(bar);
        // The keyboard state is zeroed so the Ctrl bit set by the system-key test does not stay
        // held for later tests.
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        tw::ProcessClock::Resume();
    }
    // Handles every queued message for any window of the thread until the queue is empty. Effects
    // of posted messages and injected input are only visible after this.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The child gets a default place and size. Without WS_VISIBLE in style it is made hidden. The
    // name is recorded even when creation returns null.
    HWND NewChild(const std::string& name, DWORD style = WS_VISIBLE)
    {
        MDICREATESTRUCT mcs{"MdiTestChild", name.c_str(), nullptr, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, style, 0};
        HWND child = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        g_mdiNames[child] = name;
        return child;
    }
    // When maximized is given, the client writes into it whether the active child is maximised;
    // the activation test starts it at TRUE to see it written.
    HWND Active(BOOL* maximized = nullptr)
    {
        return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }
    // The Window menu's items after its own two.
    std::vector<std::string> WindowList()
    {
        std::vector<std::string> items;
        // The loop starts at position 2 to skip Cascade and Tile. A separator shows as "-" and an
        // entry as "ID text", with " *" when checked, e.g. "65281 &2 B *".
        for (int i = 2; i < GetMenuItemCount(g_windowMenu); ++i) {
            char text[64] = {};
            GetMenuString(g_windowMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const UINT state = GetMenuState(g_windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
            std::string line = (state & MF_SEPARATOR) ? "-" : std::to_string(GetMenuItemID(g_windowMenu, i)) + " " + text;
            if (state & MF_CHECKED)
                line += " *";
            items.push_back(line);
        }
        return items;
    }
    // GetWindowRect gives screen coordinates. Mapping both corners (two POINTs) into the client
    // gives positions the arrangement code works in, scrolled view included.
    RECT RectInClient(HWND child)
    {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The buffer is larger than NameOf's, leaving room for a frame title carrying a " - [child]"
    // suffix.
    std::string Title(HWND hwnd)
    {
        char text[128] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    HMENU bar = nullptr;
    HWND frame = nullptr;
    HWND client = nullptr;
};

TEST_F(Mdi, ANewChildIsActivatedAndTheOldOneToldFirst)
{
    // Creating A logs "A: 0 -> A". Creating B tells the old active A first, then B, as the
    // expected log shows.
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    EXPECT_EQ(Active(), b);
    EXPECT_EQ(g_mdiLog, (std::vector<std::string>{"A: 0 -> A", "A: A -> B", "B: A -> B"}));
    // The client marks every child it makes with WS_EX_MDICHILD.
    EXPECT_EQ(GetWindowLongPtr(a, GWL_EXSTYLE) & WS_EX_MDICHILD, WS_EX_MDICHILD);
    EXPECT_EQ(GetWindowLongPtr(a, GWLP_ID), 65280);
    EXPECT_EQ(GetWindowLongPtr(b, GWLP_ID), 65281);
    EXPECT_EQ(GetFocus(), b);

    g_mdiLog.clear();
    // wParam names the child to activate; only the two children involved are told, old one first.
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(g_mdiLog, (std::vector<std::string>{"B: B -> A", "A: B -> A"}));
    BOOL maximized = TRUE;
    EXPECT_EQ(Active(&maximized), a);
    EXPECT_FALSE(maximized);
    // Activation also raises the child to the top of the client's z-order, so it is the client's
    // first child.
    EXPECT_EQ(GetWindow(client, GW_CHILD), a) << "the active child is on top";
}

TEST_F(Mdi, AChildMadeHiddenIsListedAndActivatedWhenShown)
{
    // Style 0 makes the child hidden. A hidden child is neither activated nor listed, and the
    // separator appears only with the first listed child.
    HWND hidden = NewChild("Hidden", 0);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(Active(), nullptr);
    EXPECT_TRUE(WindowList().empty());
    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(Active(), hidden);
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"-", "65280 &1 Hidden *"}));
    HWND other = NewChild("Other");
    // Hiding the active child moves activation to the next visible one and drops the hidden one
    // from the list.
    ShowWindow(other, SW_HIDE);
    EXPECT_EQ(Active(), hidden) << "hiding the active child activates the next";
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"-", "65280 &1 Hidden *"}));
}

TEST_F(Mdi, NextVisitsEveryChildAndPreviousTakesTheBackOne)
{
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        // Starting from C active with z-order C, B, A, repeated next steps visit B, A, C and B
        // again, as the expectation below records.
        SendMessage(client, WM_MDINEXT, 0, 0);
        visited.push_back(NameOf(Active()));
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"B", "A", "C", "B"}));
    // A nonzero lParam steps the other way, to the child at the back of the z-order.
    SendMessage(client, WM_MDINEXT, 0, 1);
    EXPECT_EQ(NameOf(Active()), "C") << "previous brings up the window at the back";
    (void)a;
    (void)b;
    (void)c;
}

TEST_F(Mdi, TheWindowMenuListsTheChildrenWithTheActiveOneChecked)
{
    NewChild("A");
    HWND b = NewChild("B");
    NewChild("C");
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0);
    // Entries follow creation order and ID, not z-order. The mnemonic digit is the entry's place,
    // and only the active child is checked.
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"-", "65280 &1 A", "65281 &2 B *", "65282 &3 C"}));
    // A child's new title shows in its entry at once, with the same ID and check.
    SetWindowText(b, "Renamed");
    EXPECT_EQ(WindowList()[2], "65281 &2 Renamed *");
    // Choosing an entry activates its child.
    SendMessage(frame, WM_COMMAND, 65282, 0);
    EXPECT_EQ(NameOf(Active()), "C");
}

TEST_F(Mdi, PastNineChildrenTheMenuEndsWithMoreWindowsAndTheActiveIsListed)
{
    std::vector<HWND> children;
    for (char name = 'A'; name <= 'K'; ++name)
        children.push_back(NewChild(std::string(1, name)));
    std::vector<std::string> list = WindowList();
    // Eleven lines: the separator, nine children and a final "More Windows..." entry carrying the
    // tenth ID.
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[1], "65280 &1 A");
    EXPECT_EQ(list[9], "65288 &9 K *") << "the active eleventh took the ninth place";
    EXPECT_EQ(list[10], "65289 &More Windows...");
    // "More Windows" names no child, not even the tenth.
    SendMessage(frame, WM_COMMAND, 65289, 0);
    EXPECT_EQ(NameOf(Active()), "K");
    // Each newly active child past the ninth swapped places with the ninth.
    EXPECT_EQ(GetWindowLongPtr(children[8], GWLP_ID), 65289);
    EXPECT_EQ(GetWindowLongPtr(children[9], GWLP_ID), 65290);
}

TEST_F(Mdi, DestroyingTheActiveChildActivatesTheNextAndRenumbers)
{
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    // Activating A makes the z-order A, C, B, so destroying A activates C, the next one down.
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(Active(), c) << "the next in z-order";
    // The freed first ID goes to B, keeping the IDs contiguous from 65280; the list renumbers to
    // match.
    EXPECT_EQ(GetWindowLongPtr(b, GWLP_ID), 65280);
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"-", "65280 &1 B", "65281 &2 C *"}));
    // WM_CLOSE and the SC_CLOSE system command both end in the child's destruction through default
    // processing.
    SendMessage(b, WM_CLOSE, 0, 0);
    SendMessage(c, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_TRUE(WindowList().empty()) << "the separator goes with the last child";
}

TEST_F(Mdi, AMaximisedChildJoinsTheFramesTitleAndPutsItsButtonsInTheBar)
{
    NewChild("A");
    HWND b = NewChild("B");
    // The count is taken before maximising, so the four items the maximised child adds can be
    // checked and their removal on restore confirmed.
    const int barItems = GetMenuItemCount(bar);
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), b);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(Title(frame), "Frame - [B]");
    // Inserting the child's system menu at position 0 shifts the old items by one. That is why the
    // three buttons are at barItems + 1 to barItems + 3 rather than from barItems.
    ASSERT_EQ(GetMenuItemCount(bar), barItems + 4);
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(b, FALSE));
    EXPECT_EQ(GetMenuItemID(bar, barItems + 1), static_cast<UINT>(SC_MINIMIZE));
    EXPECT_EQ(GetMenuItemID(bar, barItems + 2), static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(GetMenuItemID(bar, barItems + 3), static_cast<UINT>(SC_CLOSE));
    // Only the child's client area shows, filling the MDI client.
    RECT inner;
    RECT area;
    GetClientRect(b, &inner);
    GetClientRect(client, &area);
    EXPECT_EQ(inner.right, area.right);
    EXPECT_EQ(inner.bottom, area.bottom);

    // Renaming the frame while a child is maximised keeps the " - [B]" suffix after the new text.
    SetWindowText(frame, "Renamed");
    EXPECT_EQ(Title(frame), "Renamed - [B]");

    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_EQ(Title(frame), "Renamed");
    EXPECT_EQ(GetMenuItemCount(bar), barItems);
    // Restoring takes the system menu out of the bar without destroying it. GetMenuState returns
    // 0xFFFFFFFF for an item that does not exist, so the last check shows SC_NEXTWINDOW is
    // present.
    EXPECT_TRUE(IsMenu(GetSystemMenu(b, FALSE))) << "the child keeps its system menu";
    char close[32] = {};
    GetMenuString(GetSystemMenu(b, FALSE), SC_CLOSE, close, sizeof close, MF_BYCOMMAND);
    EXPECT_STREQ(close, "&Close\tCtrl+F4");
    EXPECT_NE(GetMenuState(GetSystemMenu(b, FALSE), SC_NEXTWINDOW, MF_BYCOMMAND), 0xFFFFFFFFu);
}

TEST_F(Mdi, ActivatingAnotherChildCarriesTheMaximisedState)
{
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    // Activating A while B is maximised restores B and maximises A. The frame's title and bar then
    // follow A.
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(Title(frame), "Frame - [A]");
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));
    // The Window menu's entry of B ("2 B") is no system command of the maximised A.
    SendMessage(frame, WM_COMMAND, 65280 + 1, 0);
    EXPECT_EQ(Active(), b);
    EXPECT_TRUE(IsZoomed(b));
    SendMessage(frame, WM_COMMAND, 65280, 0);
    EXPECT_EQ(Active(), a);
    // The bar's close button reaches the child through the frame.
    SendMessage(frame, WM_COMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(Active(), b);
}

// A child maximised or restored by its own ShowWindow (as a framework's
// frame activation does), not through the client, leaves the client, the
// frame's bar and title and the children's states agreeing.
struct ShowRoad {
    const char* name;
    bool maximizedFirst;  // B maximised through the client before
    const char* shown;    // the child that is shown: "A", "B" or a new "C"
    // The ShowWindow command given directly to the shown child, bypassing the client's messages.
    int command;
    // The name of the child the client should report active afterwards.
    const char* active;
    // Whether the client should report that child as maximised, and the frame carry its title
    // suffix and four bar items.
    bool maximized;
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo(const ShowRoad& road, std::ostream* out) { *out << road.name; }

class MdiShowRoads : public Mdi, public ::testing::WithParamInterface<ShowRoad> {};

TEST_P(MdiShowRoads, ClientBarAndChildrenAgree)
{
    const ShowRoad& road = GetParam();
    std::map<std::string, HWND> children{{"A", NewChild("A")}, {"B", NewChild("B")}};
    const int barItems = GetMenuItemCount(bar);
    if (road.maximizedFirst)
        SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children["B"]), 0);
    // On this road B is maximised, then restored, and only then is C made, so C is maximised by
    // its own ShowWindow after a restore.
    if (std::string(road.shown) == "C") {
        SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(children["B"]), 0);
        children["C"] = NewChild("C");
    }
    // The Pump after ShowWindow lets posted follow-up messages bring the client, bar and title
    // into line before they are checked.
    ShowWindow(children[road.shown], road.command);
    Pump();
    BOOL maximized = FALSE;
    const HWND active = Active(&maximized);
    EXPECT_EQ(active, children[road.active]);
    EXPECT_EQ(maximized != FALSE, road.maximized);
    // Exactly one child may be zoomed, the active one, and only on roads that expect maximised.
    for (const auto& [name, child] : children)
        EXPECT_EQ(IsZoomed(child) != FALSE, road.maximized && child == active) << name;
    EXPECT_EQ(Title(frame), road.maximized ? "Frame - [" + std::string(road.active) + "]" : "Frame");
    EXPECT_EQ(GetMenuItemCount(bar), road.maximized ? barItems + 4 : barItems);
    if (road.maximized) {
        RECT inner, area;
        GetClientRect(active, &inner);
        GetClientRect(client, &area);
        EXPECT_EQ(inner.right, area.right);
        EXPECT_EQ(inner.bottom, area.bottom);
    }
}

// Five roads: maximising the active child, maximising an inactive one, restoring a maximised one,
// maximising one over another, and maximising a new child after a restore.
INSTANTIATE_TEST_SUITE_P(
    Roads, MdiShowRoads,
    ::testing::Values(ShowRoad{"ActiveMaximised", false, "B", SW_SHOWMAXIMIZED, "B", true},
                      ShowRoad{"InactiveMaximised", false, "A", SW_SHOWMAXIMIZED, "A", true},
                      ShowRoad{"MaximisedRestored", true, "B", SW_RESTORE, "B", false},
                      ShowRoad{"AnotherMaximisedOverAMaximisedOne", true, "A", SW_SHOWMAXIMIZED, "A", true},
                      ShowRoad{"ANewOneMaximisedAfterARestore", true, "C", SW_SHOWMAXIMIZED, "C", true}),
    [](const ::testing::TestParamInfo<ShowRoad>& info) { return std::string(info.param.name); });

TEST_F(Mdi, TheBarsCloseButtonOfAMaximisedChildClosesIt)
{
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    tw::display::InputInjector input;
    // Alt, then Left wraps to the last bar item: the close button.
    input.KeyStroke(VK_MENU);
    input.KeyStroke(VK_LEFT);
    input.KeyStroke(VK_RETURN);
    Pump();
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(Active(), a);
    BOOL maximized = FALSE;
    Active(&maximized);
    // With B closed, A becomes active and takes over the maximised state.
    EXPECT_TRUE(maximized) << "the next child takes the maximised place";
}

TEST_F(Mdi, AltMinusOpensTheActiveChildsSystemMenu)
{
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    tw::display::InputInjector input;
    // Alt held while minus is pressed gives SC_KEYMENU with lParam '-'. The frame leaves that to
    // DefFrameProc, which opens the active child's system menu; 'C' then chooses its "&Close"
    // item.
    input.KeyDown(VK_MENU);
    input.KeyStroke(VK_OEM_MINUS);
    input.KeyUp(VK_MENU);
    input.KeyStroke('C');
    Pump();
    EXPECT_FALSE(IsWindow(b)) << "Close of the child's menu closes the child, not the frame";
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_EQ(Active(), a);
}

TEST_F(Mdi, CascadeOffsetsEachWindowWithTheActiveOnTop)
{
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    // Activating B makes the z-order B, C, A. Cascade places the back window A first at the
    // origin, C one step in, and B last and on top.
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0);
    SendMessage(client, WM_MDICASCADE, 0, 0);
    RECT area;
    GetClientRect(client, &area);
    // Each cascade step is one caption plus one frame border. With a step of 25, C would start at
    // 25 and B at 50.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const RECT rc = RectInClient(c);
    const RECT ra = RectInClient(a);
    const RECT rb = RectInClient(b);
    // Back to front: A, C, then the active B.
    EXPECT_EQ(ra.left, 0);
    EXPECT_EQ(ra.top, 0);
    EXPECT_EQ(rc.left, step);
    EXPECT_EQ(rb.left, 2 * step) << "the active window last, on top";
    EXPECT_EQ(rb.top, 2 * step);
    // The front window runs from its offset to the client's right and bottom edges. With a step of
    // 25 and an area 580 wide, B would span 50 to 580.
    EXPECT_EQ(rb.right - rb.left, area.right - 2 * step);
    EXPECT_EQ(rb.bottom, area.bottom);
    EXPECT_EQ(GetWindow(client, GW_CHILD), b);
}

struct TileCase {
    const char* name;
    int count;
    UINT flags;
    // Expected rectangles listed in the client's z-order from the top, each edge in twelfths of
    // the client's width or height.
    std::vector<RECT> expected;  // in fractions of 12: left, top, right, bottom
};

class MdiTile : public Mdi, public ::testing::WithParamInterface<TileCase> {};

TEST_P(MdiTile, SplitsTheClientArea)
{
    const TileCase& c = GetParam();
    // The frame is brought back to its SetUp size. The client is then set to 484 x 364; the
    // asserts confirm the client edge leaves 480 x 360 inside.
    SetWindowPos(frame, nullptr, 0, 0, 600, 450, SWP_NOMOVE | SWP_NOZORDER);
    // A client area of 480 x 360 divides evenly.
    MoveWindow(client, 0, 0, 484, 364, TRUE);
    RECT area;
    GetClientRect(client, &area);
    ASSERT_EQ(area.right, 480);
    ASSERT_EQ(area.bottom, 360);
    std::vector<HWND> children;
    for (int i = 0; i < c.count; ++i)
        children.push_back(NewChild(std::string(1, static_cast<char>('A' + i))));
    SendMessage(client, WM_MDITILE, c.flags, 0);
    // Tiling goes down the z-order: the active (last made) child first.
    std::vector<RECT> actual;
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r = RectInClient(child);
        // 480 / 12 = 40 pixels and 360 / 12 = 30 pixels per twelfth. A right edge at 240 becomes 6
        // and a bottom at 180 becomes 6.
        actual.push_back(RECT{r.left * 12 / 480, r.top * 12 / 360, r.right * 12 / 480, r.bottom * 12 / 360});
    }
    // Every child must be placed, so there is one rectangle per expected tile.
    ASSERT_EQ(actual.size(), c.expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(EqualRect(&actual[i], &c.expected[i]))
            << "window " << i << ": " << actual[i].left << "," << actual[i].top << "," << actual[i].right << ","
            << actual[i].bottom;
}

// Horizontal with four fills a 2 x 2 grid down the columns. Vertical with five puts two halves on
// top and three thirds below, the extra window in the last row.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MdiTile,
    ::testing::Values(TileCase{"HorizontalStacksTwo", 2, MDITILE_HORIZONTAL, {{0, 0, 12, 6}, {0, 6, 12, 12}}},
                      TileCase{"VerticalSideBySide", 2, MDITILE_VERTICAL, {{0, 0, 6, 12}, {6, 0, 12, 12}}},
                      TileCase{"HorizontalGridOfFour",
                               4,
                               MDITILE_HORIZONTAL,
                               {{0, 0, 6, 6}, {0, 6, 6, 12}, {6, 0, 12, 6}, {6, 6, 12, 12}}},
                      TileCase{"VerticalFiveLeavesTheExtraInTheLastRow",
                               5,
                               MDITILE_VERTICAL,
                               {{0, 0, 6, 6}, {6, 0, 12, 6}, {0, 6, 4, 12}, {4, 6, 8, 12}, {8, 6, 12, 12}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Mdi, SkipDisabledLeavesADisabledChildWhereItIs)
{
    HWND a = NewChild("A");
    NewChild("B");
    NewChild("C");
    // A is given a place no tiling would pick. Disabled and skipped, it must stay at (7, 9).
    MoveWindow(a, 7, 9, 120, 90, TRUE);
    EnableWindow(a, FALSE);
    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL | MDITILE_SKIPDISABLED, 0);
    const RECT ra = RectInClient(a);
    EXPECT_EQ(ra.left, 7);
    EXPECT_EQ(ra.top, 9);
    RECT area;
    GetClientRect(client, &area);
    // Only B and C are tiled, side by side in one row, so the active child is half the client
    // wide.
    EXPECT_EQ(RectInClient(Active()).right - RectInClient(Active()).left, area.right / 2) << "two windows share the row";
    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
    // Tiling again without the skip flag takes A into the layout, so it moves to the top.
    EXPECT_EQ(RectInClient(a).top, 0) << "without the flag every window takes part";
}

TEST_F(Mdi, MinimisedChildrenLineUpAlongTheBottomAndTilingLeavesTheirRow)
{
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    // Icons fill the bottom row from the left: A at x 0, B one icon width to its right, both
    // resting on the client's bottom edge.
    SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(IsIconic(a));
    RECT area;
    GetClientRect(client, &area);
    const RECT ra = RectInClient(a);
    const RECT rb = RectInClient(b);
    EXPECT_EQ(ra.left, 0);
    EXPECT_EQ(ra.bottom, area.bottom);
    EXPECT_EQ(rb.left, GetSystemMetrics(SM_CXMINIMIZED));
    EXPECT_EQ(rb.bottom, area.bottom);
    // Tiling keeps clear of the icon row. C ends one icon height above the client's bottom.
    SendMessage(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    const RECT rc = RectInClient(c);
    EXPECT_EQ(rc.bottom, area.bottom - GetSystemMetrics(SM_CYMINIMIZED));
    // Restoring from the Window menu.
    SendMessage(frame, WM_COMMAND, static_cast<WPARAM>(GetWindowLongPtr(a, GWLP_ID)), 0);
    EXPECT_FALSE(IsIconic(a));
    EXPECT_EQ(Active(), a);
}

// A minimised child's icon carries Restore, Maximise and Close buttons; one
// click on each does its work, the same as on a restored window's caption.
TEST_F(Mdi, EachButtonOfAMinimisedChildsIconWorksOnOneClick)
{
    struct Case {
        const char* name;
        int button;  // 0 restore, 1 maximise, 2 close; counted from the right edge
    };
    // Each case makes its own pair and destroys both at the end, so the next case starts with an
    // empty client and the icon again in the first place.
    for (const Case& c : {Case{"restore", 2}, Case{"maximise", 1}, Case{"close", 0}}) {
        SCOPED_TRACE(c.name);
        // Another icon beside it is the active window.
        HWND icon = NewChild("Icon");
        HWND other = NewChild("Other");
        SendMessage(icon, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        SendMessage(other, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(other), 0);
        Pump();
        ASSERT_EQ(Active(), other);
        ASSERT_TRUE(IsIconic(icon));
        RECT rect;
        GetWindowRect(icon, &rect);
        // The button's middle, found along the caption's middle row.
        const LRESULT hit = c.button == 0 ? HTCLOSE : c.button == 1 ? HTMAXBUTTON : HTMINBUTTON;
        // The middle row of the caption buttons: below the top frame border by half a button's
        // height. Hit testing uses screen coordinates, as GetWindowRect gives.
        const int y = rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE) / 2;
        int first = -1;
        int last = -1;
        // Every x across the icon is hit-tested, and the first and last that answer the wanted
        // code bound the button. Hits from 100 to 115 give a click at 107.
        for (int at = rect.left; at < rect.right; ++at) {
            if (SendMessage(icon, WM_NCHITTEST, 0, MAKELPARAM(at, y)) == hit) {
                first = first < 0 ? at : first;
                last = at;
            }
        }
        ASSERT_GE(first, 0) << "the icon shows the button";
        const int x = (first + last) / 2;
        tw::display::InputInjector input;
        input.Click(tw::display::MouseButton::Left, x, y);
        Pump();
        // Close must destroy the icon. Restore and maximise must leave it not minimised, active,
        // and zoomed only for maximise.
        if (c.button == 0) {
            EXPECT_FALSE(IsWindow(icon));
        } else {
            EXPECT_FALSE(IsIconic(icon));
            EXPECT_EQ(IsZoomed(icon) != FALSE, c.button == 1);
            EXPECT_EQ(Active(), icon);
        }
        // The icon is destroyed only if the click left it alive.
        if (IsWindow(icon))
            SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(icon), 0);
        SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(other), 0);
        Pump();
    }
}

TEST_F(Mdi, ResizingTheClientLeavesMinimisedChildrenWhereTheyAre)
{
    HWND a = NewChild("A");
    SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    const RECT before = RectInClient(a);
    RECT area;
    GetClientRect(client, &area);
    // The client loses 50 pixels at the bottom. The icon must keep its old top and left, even if
    // that leaves it below the new edge.
    SetWindowPos(client, nullptr, 0, 0, area.right, area.bottom - 50, SWP_NOMOVE | SWP_NOZORDER);
    const RECT after = RectInClient(a);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.left, before.left);
}

// A client made with scroll bars shows each only while a child lies partly
// outside it on that side; the bar scrolls the children.
class MdiScrollBars : public Mdi {
protected:
    // The style must be set before Mdi::SetUp, because the frame's WM_CREATE reads it when making
    // the client.
    void SetUp() override
    {
        g_mdiClientStyle = WS_HSCROLL | WS_VSCROLL;
        Mdi::SetUp();
    }
    void TearDown() override
    {
        // Reset so fixtures made afterwards get a client without scroll bars.
        g_mdiClientStyle = 0;
        Mdi::TearDown();
    }
    std::string Bars()
    {
        // The client shows and hides its bars by setting and clearing these style bits, so the
        // style reports which bars are showing: "h", "v", "hv" or "none".
        const LONG_PTR style = GetWindowLongPtr(client, GWL_STYLE);
        std::string bars;
        if (style & WS_HSCROLL)
            bars += "h";
        if (style & WS_VSCROLL)
            bars += "v";
        return bars.empty() ? "none" : bars;
    }
    void MoveTo(HWND child, int x, int y)
    {
        // Always 200 x 120, without changing z-order or activation. The Pump lets the client
        // recompute its bars from any posted message before they are read.
        SetWindowPos(child, nullptr, x, y, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    }
};

TEST_F(MdiScrollBars, ShownOnlyWhileAChildLiesOutsideOnThatSide)
{
    EXPECT_EQ(Bars(), "none") << "nothing to scroll in an empty client";
    HWND a = NewChild("A");
    MoveTo(a, 10, 10);
    EXPECT_EQ(Bars(), "none");
    RECT area;
    GetClientRect(client, &area);

    struct Case {
        const char* name;
        int x;
        int y;
        const char* bars;
    } const cases[] = {
        {"past the right edge", 400, 10, "h"},
        {"past the bottom edge", 10, 300, "v"},
        {"past both", 400, 300, "hv"},
        {"above and left of the view", -50, -40, "hv"},
        {"back inside", 10, 10, "none"},
    };
    for (const Case& c : cases) {
        MoveTo(a, c.x, c.y);
        EXPECT_EQ(Bars(), c.bars) << c.name;
    }

    // Maximised, the child fills the client: no bars; restored, they come back.
    MoveTo(a, 400, 10);
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(Bars(), "none");
    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(Bars(), "h");
    // Closed, nothing is left to scroll.
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(Bars(), "none");
}

// Tiled, the children fill the client exactly: a child maximised and
// restored leaves no bars, whichever one it is and however the tiling runs.
TEST_F(MdiScrollBars, TiledChildrenMaximisedAndRestoredLeaveNoBars)
{
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    for (UINT how : {MDITILE_VERTICAL, MDITILE_HORIZONTAL}) {
        // C moved to (400, 300) sticks out both ways, so both bars show before each tiling. The
        // tiling must take them down and then use the space they took.
        MoveTo(c, 400, 300);  // partly outside: both bars are up as the tiling starts
        ASSERT_EQ(Bars(), "hv");
        SendMessage(client, WM_MDITILE, how, 0);
        Pump();
        ASSERT_EQ(Bars(), "none") << how;
        // all starts empty, so the first UnionRect gives the first tile itself. The union of the
        // three tiles must then equal the whole client area.
        RECT area, all{};
        GetClientRect(client, &area);
        for (HWND child : {a, b, c}) {
            const RECT rect = RectInClient(child);
            UnionRect(&all, &all, &rect);
        }
        EXPECT_TRUE(EqualRect(&all, &area)) << how << ": the tiles fill the client, bars and all";
        // Maximising and restoring each tile in turn must bring back no bar, so each tile's
        // restored place must fit the client exactly.
        for (HWND child : {a, b, c}) {
            SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
            Pump();
            SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
            Pump();
            EXPECT_EQ(Bars(), "none") << how;
        }
    }
}

TEST_F(MdiScrollBars, TheBarMovesTheChildrenIntoView)
{
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    MoveTo(a, 10, 10);
    RECT area;
    GetClientRect(client, &area);
    // B is 200 wide at area.right - 50, so 150 pixels stick out on the right and only the
    // horizontal bar shows.
    MoveTo(b, area.right - 50, 10);
    ASSERT_EQ(Bars(), "h");

    // One line is 16 pixels here. Both children move left by 16: A from 10 to -6.
    SendMessage(client, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(RectInClient(a).left, 10 - 16);
    EXPECT_EQ(RectInClient(b).left, area.right - 50 - 16);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(client, SB_HORZ, &info));
    // The range's minimum follows the leftmost child (-6 after the line scroll) and the position
    // stays 0, so the view origin is always position 0 and children move instead.
    EXPECT_EQ(info.nMin, 10 - 16) << "the range starts at the leftmost child";
    EXPECT_EQ(info.nPos, 0) << "the view is the origin";

    // To the end: the farthest child's right edge meets the client's.
    SendMessage(client, WM_HSCROLL, SB_BOTTOM, 0);
    GetClientRect(client, &area);
    EXPECT_EQ(RectInClient(b).right, area.right);
    EXPECT_EQ(RectInClient(b).left - RectInClient(a).left, (area.right - 50) - 10 + 0) << "moved together";
    // And back to the start.
    SendMessage(client, WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(RectInClient(a).left, 0);
}

// A child bigger than the client (made so, or maximised while the client
// shrank under it, as when the frame's bars grow) comes back at its cascade
// place and size, whole in view: no bars. A child smaller than the client
// keeps the place it was moved to, partly outside or not.
TEST_F(MdiScrollBars, AChildBiggerThanTheClientIsFittedWhenMadeOrRestored)
{
    struct Road {
        const char* name;
        // Called with A maximised and the client already shrunk; b is null unless withB asks for a
        // second child.
        std::function<void(HWND a, HWND b)> restore;  // A is maximised, B is there when asked for
        bool withB;
    };
    const Road roads[] = {
        {"restored through the client",
         [this](HWND a, HWND) { SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0); }, false},
        {"its Restore system command", [](HWND a, HWND) { SendMessage(a, WM_SYSCOMMAND, SC_RESTORE, 0); }, false},
        {"its own ShowWindow", [](HWND a, HWND) { ShowWindow(a, SW_RESTORE); }, false},
        {"another child activated", [this](HWND, HWND b) {
             SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0);
             SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0);
         }, true},
        {"minimised, then restored", [this](HWND a, HWND) {
             SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
             SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
             SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
         }, false},
    };
    // The starting client size, given back before each road so each starts the same.
    RECT whole;
    GetClientRect(client, &whole);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        SetWindowPos(client, nullptr, 0, 0, whole.right, whole.bottom, SWP_NOMOVE | SWP_NOZORDER);
        HWND a = NewChild("A");
        HWND b = road.withB ? NewChild("B") : nullptr;
        // A is maximised in the full client. The client then loses 80 pixels, so A's maximised
        // size is bigger than the client when the road restores it.
        SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
        // The frame's bars grow: the client loses a band at the bottom.
        SetWindowPos(client, nullptr, 0, 0, whole.right, whole.bottom - 80, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
        road.restore(a, b);
        Pump();
        ASSERT_FALSE(IsZoomed(a));
        ASSERT_FALSE(IsIconic(a));
        RECT area;
        GetClientRect(client, &area);
        const RECT rect = RectInClient(a);
        EXPECT_EQ(Bars(), "none");
        // On every road A must come back at the top-left, whole in the shrunk client, with no bar
        // showing.
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_LE(rect.bottom, area.bottom);
        EXPECT_LE(rect.right, area.right);
        // Both children are destroyed so the next road starts empty; a null b is skipped.
        for (HWND child : {a, b})
            if (child)
                SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        Pump();
    }

    // Made bigger than the client: it starts at its cascade place instead.
    SetWindowPos(client, nullptr, 0, 0, whole.right, whole.bottom, SWP_NOMOVE | SWP_NOZORDER);
    // A child asked for at (5, 5) and 100 pixels larger than the client each way must be fitted
    // inside the client with no bars.
    MDICREATESTRUCT big{"MdiTestChild", "Big", nullptr, 5, 5, whole.right + 100, whole.bottom + 100, WS_VISIBLE, 0};
    HWND made = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&big)));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Bars(), "none");
    EXPECT_LE(RectInClient(made).right, whole.right);
    EXPECT_LE(RectInClient(made).bottom, whole.bottom);
}

// A window minimised takes the first free icon place from the bottom-left,
// whatever was done before, on every road. The frame's bar is taller while
// it holds a maximised window's buttons, so the client is a little shorter
// then: an icon maximised and minimised again from the bar first lands at
// its old place, below that shorter client, which brings up the bars for a
// moment; the icon row must not move up above them, over the windows.
class MdiIconPlaces : public MdiScrollBars {
protected:
    void SetUp() override
    {
        MdiScrollBars::SetUp();
        // The client's window rectangle right after SetUp; FrameLaysOut takes its width and height
        // from here.
        GetWindowRect(client, &clientWindow);
    }
    // The frame lays out its client as its bar now is.
    void FrameLaysOut()
    {
        BOOL maximized = FALSE;
        Active(&maximized);
        // While the active child is maximised the client is made 3 pixels shorter than at SetUp;
        // otherwise it gets its SetUp size back.
        const int barGrowth = maximized ? 3 : 0;
        SetWindowPos(client, nullptr, 0, 0, clientWindow.right - clientWindow.left,
                     clientWindow.bottom - clientWindow.top - barGrowth, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    }
    // A click in the middle of one of the window's caption buttons.
    void ClickCaptionButton(HWND window, LRESULT hit)
    {
        // The button's middle is found by the same hit-test scan as in the icon-button test. The
        // frame's layout is then redone, since the click may change the maximised state.
        RECT rect;
        GetWindowRect(window, &rect);
        const int y = rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE) / 2;
        int first = -1;
        int last = -1;
        for (int at = rect.left; at < rect.right; ++at) {
            if (SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(at, y)) == hit) {
                first = first < 0 ? at : first;
                last = at;
            }
        }
        ASSERT_GE(first, 0) << "the window shows the button";
        tw::display::InputInjector input;
        input.Click(tw::display::MouseButton::Left, (first + last) / 2, y);
        Pump();
        FrameLaysOut();
    }
    // The maximised window's minimise button in the frame's bar, by the keys:
    // Alt, then Left wraps to the close button; two more reach minimise.
    void MinimiseFromTheBar()
    {
        // Alt highlights the bar. The first Left wraps to close, the second reaches restore and
        // the third minimise; Return chooses it.
        tw::display::InputInjector input;
        input.KeyStroke(VK_MENU);
        for (int i = 0; i < 3; ++i)
            input.KeyStroke(VK_LEFT);
        input.KeyStroke(VK_RETURN);
        Pump();
        FrameLaysOut();
    }
    // Icon places counted from the bottom-left of the client as it is.
    int PlaceOf(HWND icon)
    {
        RECT area;
        GetClientRect(client, &area);
        const RECT rect = RectInClient(icon);
        // Icons per row is the client width over the icon width. The row counts up from the
        // bottom, rounded by half an icon height. With icons 160 wide in a 480 client, an icon
        // resting on the bottom at x 160 is place 1.
        const int perRow = static_cast<int>(area.right / GetSystemMetrics(SM_CXMINIMIZED));
        const int row = (area.bottom - rect.bottom + GetSystemMetrics(SM_CYMINIMIZED) / 2) /
                        GetSystemMetrics(SM_CYMINIMIZED);
        return row * perRow + rect.left / GetSystemMetrics(SM_CXMINIMIZED);
    }
    RECT clientWindow{};
};

TEST_F(MdiIconPlaces, AWindowMinimisedTakesTheFirstFreePlaceFromTheBottomLeft)
{
    // As the program opens them: maximised, each new one at its cascade
    // place in the client the taller bar leaves.
    HWND a = NewChild("A");
    // A is maximised and the client shortened, so B and C are made maximised in turn. The assert
    // checks that C carries the maximised state.
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    FrameLaysOut();
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    ASSERT_TRUE(IsZoomed(c));
    struct Step {
        const char* name;
        std::function<void()> act;
        std::map<HWND, int> places;  // the icons after it, by place
    };
    // The steps run in order, each starting from the state the last one left. places lists every
    // child that must be an icon after the step, with its expected place.
    const Step steps[] = {
        {"minimised from the frame's bar", [&] { MinimiseFromTheBar(); }, {{c, 0}}},
        {"its icon's restore button", [&] { ClickCaptionButton(c, HTMINBUTTON); }, {}},
        {"its own minimise button", [&] { ClickCaptionButton(c, HTMINBUTTON); }, {{c, 0}}},
        {"its icon's maximise button", [&] { ClickCaptionButton(c, HTMAXBUTTON); }, {}},
        {"minimised from the frame's bar again", [&] { MinimiseFromTheBar(); }, {{c, 0}}},
        {"another minimised by its own ShowWindow", [&] { ShowWindow(b, SW_MINIMIZE); Pump(); }, {{c, 0}, {b, 1}}},
        {"the first one restored from its icon", [&] { ClickCaptionButton(c, HTMINBUTTON); }, {{b, 0}}},
        {"and minimised by its own ShowWindow", [&] { ShowWindow(c, SW_MINIMIZE); Pump(); }, {{b, 0}, {c, 1}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // After every step all windows and icons must fit the client, so neither bar shows.
        EXPECT_EQ(Bars(), "none") << "the windows and icons fit the client";
        for (HWND child : {a, b, c}) {
            const auto place = step.places.find(child);
            // A child must be minimised exactly when the step lists it. A mismatch stops this
            // step's checks.
            ASSERT_EQ(IsIconic(child) != FALSE, place != step.places.end()) << NameOf(child);
            if (place == step.places.end())
                continue;
            EXPECT_EQ(PlaceOf(child), place->second) << NameOf(child);
            RECT area;
            GetClientRect(client, &area);
            const RECT rect = RectInClient(child);
            EXPECT_LE(rect.bottom, area.bottom) << NameOf(child) << " whole in view";
        }
    }
}

TEST_F(Mdi, CtrlF6CtrlTabAndCtrlF4AreTheMdiSystemKeys)
{
    NewChild("A");
    NewChild("B");
    HWND c = NewChild("C");
    // Bit 0x80 marks a key as down, so with this keyboard state TranslateMDISysAccel sees Ctrl
    // held.
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    // A hand-built WM_KEYDOWN for C is only tested and translated here, never dispatched.
    MSG f6{c, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
    // Ctrl+F6 from C active moves to B.
    EXPECT_TRUE(TranslateMDISysAccel(client, &f6));
    EXPECT_EQ(NameOf(Active()), "B");
    MSG f4{Active(), WM_KEYDOWN, VK_F4, 0, 0, {0, 0}};
    // Ctrl+F4 closes B. g_mdiNames never loses entries, so its size stays 3, and A becomes active.
    EXPECT_TRUE(TranslateMDISysAccel(client, &f4));
    EXPECT_EQ(g_mdiNames.size(), 3u);
    EXPECT_EQ(NameOf(Active()), "A");
    // Ctrl+Tab goes on as Ctrl+F6 does.
    MSG tab{Active(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(TranslateMDISysAccel(client, &tab));
    EXPECT_EQ(NameOf(Active()), "C");
    // Keys other than F6, Tab and F4 are not MDI system keys, and without Ctrl even F6 is not
    // translated.
    MSG plain{Active(), WM_KEYDOWN, 'X', 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateMDISysAccel(client, &plain));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_FALSE(TranslateMDISysAccel(client, &f6)) << "without Ctrl";
}

TEST_F(Mdi, SetMenuMovesTheListAndAnswersTheOldFrameMenu)
{
    NewChild("A");
    HMENU other = CreateMenu();
    HMENU otherWindow = CreatePopupMenu();
    AppendMenu(otherWindow, MF_STRING, 57650, "&Cascade");
    AppendMenu(other, MF_POPUP, reinterpret_cast<UINT_PTR>(otherWindow), "&Window");
    // wParam is the new frame menu and lParam the new Window popup; the answer is the frame's
    // previous menu.
    const HMENU old = reinterpret_cast<HMENU>(
        SendMessage(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(other), reinterpret_cast<LPARAM>(otherWindow)));
    EXPECT_EQ(old, bar);
    EXPECT_EQ(GetMenu(frame), other);
    // The child list moves out of the old popup, leaving Cascade and Tile. The new one gets a
    // separator and A after its Cascade, 3 items.
    EXPECT_EQ(GetMenuItemCount(g_windowMenu), 2) << "the list left the old Window menu";
    EXPECT_EQ(GetMenuItemCount(otherWindow), 3);
    // WM_MDIREFRESHMENU answers with the frame's current menu.
    EXPECT_EQ(SendMessage(client, WM_MDIREFRESHMENU, 0, 0), reinterpret_cast<LRESULT>(other));
    // The original bar is put back, so TearDown destroys the menu SetUp made; the other menu is
    // destroyed here.
    SetMenu(frame, bar);
    DestroyMenu(other);
}

TEST(MdiArrangeGeometry, LongCascadesStartOverAtTheTopLeft)
{
    const RECT area{0, 0, 400, 200};
    // Twelve cascade rectangles are asked for in a 400 x 200 area.
    const std::vector<RECT> rects = MdiArrange::Cascade(area, 12);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // With a step of 25 this gives 100 / 25 + 1 = 5, and the rectangle at index 5 starts over at
    // left 0.
    const int perSeries = 100 / step + 1;
    EXPECT_EQ(rects[static_cast<size_t>(perSeries)].left, 0);
    // Every rectangle stays inside the area and keeps at least half its height, however far the
    // series runs.
    for (const RECT& r : rects) {
        EXPECT_LE(r.bottom, area.bottom);
        EXPECT_LE(r.right, area.right);
        EXPECT_GE(r.bottom - r.top, area.bottom / 2);
    }
}

}  // namespace
}  // namespace tw::mdi::test

namespace tw::mdi::test {
namespace {

// Children of a client that takes their styles as given still clip one
// another: whichever road activates one, it is drawn whole on top, and the
// screen equals a fresh paint of every window.
struct ActivationRoad {
    const char* name;
    // Gets the client, the frame and the child to bring up. Some roads reach that child without
    // using target.
    void (*activate)(HWND client, HWND frame, HWND target);
};

class MdiActivationRoads : public Mdi, public ::testing::WithParamInterface<ActivationRoad> {
protected:
    void SetUp() override
    {
        // The style is set only while SetUp makes the frame, then cleared so later fixtures get a
        // plain client.
        g_mdiClientStyle = MDIS_ALLCHILDSTYLES;
        Mdi::SetUp();
        g_mdiClientStyle = 0;
    }
};

TEST_P(MdiActivationRoads, BringTheChildOnTopDrawnWhole)
{
    // WS_OVERLAPPEDWINDOW has no WS_CLIPSIBLINGS. The assert requires the child to have it anyway,
    // so overlapping children still clip one another.
    HWND a = NewChild("A", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    HWND b = NewChild("B", WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(GetWindowLongPtr(a, GWL_STYLE) & WS_CLIPSIBLINGS);
    Pump();
    ASSERT_EQ(Active(), b);
    // B starts active and on top; each road must make A active, topmost and fully painted.
    GetParam().activate(client, frame, a);
    Pump();
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetWindow(client, GW_CHILD), a);
    // The screen is compared with a fresh paint of every window. Each difference found is reported
    // as a separate failure.
    const tw::user::PaintCheckResult check = tw::user::CheckScreenAgainstFreshPaint();
    EXPECT_TRUE(check.checked);
    for (const std::string& fault : check.faults)
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, MdiActivationRoads,
    ::testing::Values(
        ActivationRoad{"Message",
                       [](HWND client, HWND, HWND target) {
                           SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(target), 0);
                       }},
        ActivationRoad{"WindowMenu", [](HWND, HWND frame, HWND) { SendMessage(frame, WM_COMMAND, 65280, 0); }},
        ActivationRoad{"NextWindow", [](HWND client, HWND, HWND) { SendMessage(client, WM_MDINEXT, 0, 0); }},
        ActivationRoad{"ClientClick",
                       [](HWND, HWND, HWND target) {
                           // The point (2, 2) in A's client area, turned into screen coordinates
                           // for the injected click.
                           POINT pt{2, 2};
                           ClientToScreen(target, &pt);
                           tw::display::InputInjector input;
                           input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
                       }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tw::mdi::test
