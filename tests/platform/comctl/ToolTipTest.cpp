/*
 * Tests the tooltip control against the fixture's parent window, using one TTS_ALWAYSTIP tooltip
 * made in SetUp and tools built by Tool over (10,10)-(110,60) of the parent, id 7 by default. Time
 * is moved with Advance in multiples of GetDoubleClickTime: the tests expect a tip exactly one
 * such span after the pointer rests, and none ten spans later. The tests cover showing and
 * popping, popping on leaving or clicking, callback text, relayed mouse messages, quick moves to
 * another window, width limits, how tools are stored and found, removal of the subclass, and
 * tracking tips.
 */
#include <cstring>
#include <string>

#include "tests/platform/comctl/CommonControlTest.h"

namespace tw::comctl::test {
namespace {

// A tooltip owned by the parent with one tool over the parent's client
// rectangle (10,10)-(110,60).
class ToolTipTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // Owned by parent; TTS_ALWAYSTIP lets tips show whether or not the owner is active.
        tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(tip, nullptr);
    }

    // hwnd and uId together identify the tool. lpszText may be LPSTR_TEXTCALLBACK, or a buffer
    // that TTM_GETTEXT fills.
    TOOLINFO Tool(UINT flags, const char* text, UINT_PTR id = 7)
    {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = flags;
        ti.hwnd = parent;
        ti.uId = id;
        ti.rect = RECT{10, 10, 110, 60};
        ti.lpszText = const_cast<LPSTR>(text);
        return ti;
    }
    // An ASSERT inside a void helper, if it fails, ends only the helper, not the test.
    void Add(TOOLINFO ti) { ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti))); }
    bool Shown() { return IsWindowVisible(tip) != FALSE; }
    // Counts how often code appears among the notification codes the fixture recorded.
    int Count(UINT code) { return int(std::count(codes.begin(), codes.end(), code)); }

    HWND tip = nullptr;
};

TEST_F(ToolTipTest, ShowsAfterTheInitialDelayAndPopsAfterTheAutopopDelay)
{
    Add(Tool(TTF_SUBCLASS, "Run the query"));
    MoveTo(parent, 40, 30);
    // One millisecond before the delay nothing shows; the last millisecond brings the tip.
    Advance(GetDoubleClickTime() - 1);
    EXPECT_FALSE(Shown());
    Advance(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Count(TTN_SHOW), 1);
    EXPECT_EQ(GetActiveWindow(), parent) << "showing the tip does not take activation";
    EXPECT_TRUE(GetWindowLong(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // Below the cursor.
    RECT tipRect{};
    GetWindowRect(tip, &tipRect);
    // The tip's left edge sits at the cursor's x and its top below the cursor's y.
    const POINT cursor = ScreenPointOf(parent, 40, 30);
    EXPECT_EQ(tipRect.left, cursor.x);
    EXPECT_GT(tipRect.top, cursor.y);

    // Ten delays pass the autopop, which sends one TTN_POP.
    Advance(GetDoubleClickTime() * 10);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Count(TTN_POP), 1);
}

TEST_F(ToolTipTest, LeavingTheToolOrPressingAButtonPops)
{
    Add(Tool(TTF_SUBCLASS, "Run the query"));
    MoveTo(parent, 40, 30);
    Advance(GetDoubleClickTime());
    ASSERT_TRUE(Shown());
    // Moving off the tool pops the tip at once, with no time advanced.
    MoveTo(parent, 200, 200);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Count(TTN_POP), 1);

    MoveTo(parent, 40, 30);
    Advance(GetDoubleClickTime());
    ASSERT_TRUE(Shown());
    const POINT pt = ScreenPointOf(parent, 40, 30);
    // Pressing and releasing on the tool pops the tip; the move that follows stays on the same
    // tool, and two delays bring nothing back.
    input.ButtonDown(tw::display::MouseButton::Left, pt.x, pt.y);
    input.ButtonUp(tw::display::MouseButton::Left, pt.x, pt.y);
    Pump();
    EXPECT_FALSE(Shown());
    // Resting on the clicked tool does not bring the tip back.
    MoveTo(parent, 41, 30);
    Advance(GetDoubleClickTime() * 2);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, CallbackTextAsksTheToolWindowEachTime)
{
    int asked = 0;
    // TTN_NEEDTEXT comes from the tooltip with the tool's uId 7 and lParam 99. The first answer is
    // "first", and later answers are an empty string.
    onNotify = [&](NMHDR* header) -> LRESULT {
        if (header->code != TTN_NEEDTEXT)
            return 0;
        auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
        EXPECT_EQ(header->hwndFrom, tip);
        EXPECT_EQ(header->idFrom, 7u);
        EXPECT_EQ(info->lParam, 99);
        ++asked;
        std::strcpy(info->szText, asked == 1 ? "first" : "");
        return 0;
    };
    TOOLINFO ti = Tool(TTF_SUBCLASS, LPSTR_TEXTCALLBACK);
    ti.lParam = 99;
    Add(ti);
    MoveTo(parent, 40, 30);
    Advance(GetDoubleClickTime());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(asked, 1);
    // Leaving and coming back makes the tooltip ask again (asked becomes 2), and the empty answer
    // keeps it hidden.
    MoveTo(parent, 200, 200);
    MoveTo(parent, 40, 30);
    Advance(GetDoubleClickTime());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Shown()) << "an empty text shows no tip";
}

TEST_F(ToolTipTest, RelayedMessagesDriveATipWithoutSubclassing)
{
    // Flags 0 means no TTF_SUBCLASS, so the tooltip sees the parent's mouse only through
    // TTM_RELAYEVENT.
    Add(Tool(0, "Relayed"));
    MoveTo(parent, 40, 30);
    Advance(GetDoubleClickTime());
    EXPECT_FALSE(Shown()) << "nothing was relayed";

    // A move at parent client (41,30), inside the tool; the fields are hwnd, message, wParam,
    // lParam, time and pt.
    MSG msg{parent, WM_MOUSEMOVE, 0, MAKELPARAM(41, 30), 0, {}};
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    Advance(GetDoubleClickTime());
    EXPECT_TRUE(Shown());
    SendMessage(tip, TTM_POP, 0, 0);
    EXPECT_FALSE(Shown());

    // An inactive tooltip shows nothing.
    SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
    // A relayed move off the tool and then back on, which starts the delay on an active tooltip.
    msg.lParam = MAKELPARAM(200, 200);
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    msg.lParam = MAKELPARAM(40, 30);
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    Advance(GetDoubleClickTime());
    EXPECT_FALSE(Shown());
}

// The pointer leaves the tool in one quick move for a window whose mouse
// messages reach no tooltip; the delay then runs out. No tip shows there,
// resting on the tool again still brings it, and leaving then takes it away.
struct QuickLeaveCase {
    // Also the suffix of the instantiated test's name.
    const char* name;
    // Style of the Button window made beside or over the tool.
    DWORD style;
    bool child;  // a child of the tool's window, else a top-level window
    RECT rect;   // in the parent's client coordinates
};

class ToolTipQuickLeave : public ToolTipTest, public ::testing::WithParamInterface<QuickLeaveCase> {};

TEST_P(ToolTipQuickLeave, NoTipShowsForAToolThePointerLeft)
{
    const QuickLeaveCase& c = GetParam();
    Add(Tool(TTF_SUBCLASS, "Run the query"));
    RECT rect = c.rect;
    // A top-level window is placed in screen coordinates, so the rectangle is mapped from the
    // parent's client area.
    if (!c.child)
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    // WS_EX_NOACTIVATE keeps the popup from taking activation from the parent.
    HWND other = CreateWindowEx(c.child ? 0 : WS_EX_NOACTIVATE, "Button", "other", c.style | WS_VISIBLE, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                c.child ? parent : nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    // Raises the child above its siblings so it covers the tool area.
    if (c.child)
        SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();

    // The pointer rests on the tool for half the delay, then jumps to the other window before the
    // delay ends.
    MoveTo(parent, 15, 15);
    Advance(GetDoubleClickTime() / 2);
    MoveTo(other, 5, 5);
    ASSERT_EQ(WindowFromPoint(ScreenPointOf(other, 5, 5)), other);
    Advance(GetDoubleClickTime() * 2);
    EXPECT_FALSE(Shown()) << "the delay ended with the pointer over another window";
    EXPECT_EQ(Count(TTN_SHOW), 0);

    // Back on the tool the tip shows after one delay and is still shown two delays later, well
    // short of the ten-delay autopop.
    MoveTo(parent, 12, 12);
    Advance(GetDoubleClickTime());
    EXPECT_TRUE(Shown()) << "back on the tool";
    Advance(GetDoubleClickTime() * 2);
    EXPECT_TRUE(Shown()) << "the pointer rests on the tool";

    // Shown, the tip goes as soon as the pointer is over the other window.
    MoveTo(other, 6, 6);
    // 100 ms is far below both delays, so the pop comes from where the pointer now is.
    Advance(100);
    EXPECT_FALSE(Shown()) << "left for another window while shown";
    EXPECT_EQ(Count(TTN_POP), 1);
    DestroyWindow(other);
}

// Three cases: a popup beside the tool at x 520..620, a popup over the tool, and a child over the
// tool. The last argument names each test by its case.
INSTANTIATE_TEST_SUITE_P(
    Windows, ToolTipQuickLeave,
    ::testing::Values(QuickLeaveCase{"AnotherWindowBeside", WS_POPUP, false, RECT{520, 10, 620, 60}},
                      QuickLeaveCase{"AWindowOverTheTool", WS_POPUP, false, RECT{30, 20, 100, 55}},
                      QuickLeaveCase{"AChildOverTheTool", WS_CHILD, true, RECT{30, 20, 100, 55}}),
    [](const ::testing::TestParamInfo<QuickLeaveCase>& info) { return std::string(info.param.name); });

TEST_F(ToolTipTest, MaximumWidthBreaksTheTipIntoLines)
{
    // Without a maximum width the text fits one line, whose height is kept for the comparison.
    Add(Tool(TTF_SUBCLASS, "one two three four five six seven eight"));
    MoveTo(parent, 40, 30);
    Advance(GetDoubleClickTime());
    RECT single{};
    GetWindowRect(tip, &single);

    SendMessage(tip, TTM_POP, 0, 0);
    // TTM_SETMAXTIPWIDTH returns the previous maximum, -1 meaning none.
    EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 60), -1);
    // Leaving and coming back shows the tip again with the new width.
    MoveTo(parent, 200, 200);
    MoveTo(parent, 40, 30);
    Advance(GetDoubleClickTime());
    RECT wrapped{};
    GetWindowRect(tip, &wrapped);
    // Width may exceed 60 by at most 10 pixels of margin; height must exceed twice the one-line
    // height, with 10 pixels of slack.
    EXPECT_LE(wrapped.right - wrapped.left, 60 + 10);
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (single.bottom - single.top) - 10);
}

TEST_F(ToolTipTest, ToolsAreKeptByWindowAndIdWithTheirInfoSize)
{
    // Tools are keyed by hwnd and uId: a second id 1 is refused, the version-1 TOOLINFO size is
    // accepted, and a cbSize of 8 is refused, leaving 2 tools.
    Add(Tool(0, "a", 1));
    TOOLINFO duplicate = Tool(0, "b", 1);
    EXPECT_FALSE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&duplicate)));
    TOOLINFO oldForm = Tool(0, "old", 2);
    oldForm.cbSize = TTTOOLINFOA_V1_SIZE;
    EXPECT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&oldForm)));
    TOOLINFO tooSmall = Tool(0, "x", 3);
    tooSmall.cbSize = 8;
    EXPECT_FALSE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tooSmall)));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);

    TOOLINFO update = Tool(0, "renamed", 1);
    SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&update));
    char buffer[80] = {};
    TOOLINFO query = Tool(0, buffer, 1);
    // TTM_GETTEXT fills query's lpszText, which is buffer, up to wParam characters.
    SendMessage(tip, TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&query));
    EXPECT_STREQ(buffer, "renamed");

    TOOLINFO moved = Tool(0, nullptr, 1);
    moved.rect = RECT{300, 300, 320, 320};
    // Moves tool 1 to (300,300)-(320,320); a hit test at (305,305) in the parent must find it.
    SendMessage(tip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&moved));
    TTHITTESTINFO hit{};
    hit.hwnd = parent;
    hit.pt = POINT{305, 305};
    hit.ti.cbSize = sizeof(TOOLINFO);
    EXPECT_TRUE(SendMessage(tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(hit.ti.uId, 1u);

    // query names tool 1, so only the tool with id 2 remains.
    SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(ToolTipTest, SubclassIsUndoneWhenTheToolGoes)
{
    const LONG_PTR before = GetWindowLongPtr(parent, GWLP_WNDPROC);
    TOOLINFO ti = Tool(TTF_SUBCLASS, "tip");
    Add(ti);
    // TTF_SUBCLASS replaces the parent's window procedure; deleting the tool must restore exactly
    // the earlier pointer.
    EXPECT_NE(GetWindowLongPtr(parent, GWLP_WNDPROC), before);
    SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(GetWindowLongPtr(parent, GWLP_WNDPROC), before);
}

TEST_F(ToolTipTest, TrackingTipShowsAtItsPositionUntilDeactivated)
{
    // TTF_TRACK with TTF_ABSOLUTE puts the tip's corner exactly at the TTM_TRACKPOSITION screen
    // point, here (120,140). The tip shows only on TTM_TRACKACTIVATE and is still shown twenty
    // delays later.
    TOOLINFO ti = Tool(TTF_TRACK | TTF_ABSOLUTE, "tracked");
    Add(ti);
    SendMessage(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(120, 140));
    SendMessage(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    ASSERT_TRUE(Shown());
    RECT rect{};
    GetWindowRect(tip, &rect);
    EXPECT_EQ(rect.left, 120);
    EXPECT_EQ(rect.top, 140);
    Advance(GetDoubleClickTime() * 20);
    EXPECT_TRUE(Shown()) << "a tracking tip has no autopop";
    SendMessage(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace tw::comctl::test
