/*
 * Tests the tab control inside the shared fixture, on a 300 by 200 control holding the tabs
 * General, Fonts and Colors. SetUp installs a notify hook that records the current selection at
 * each TCN_SELCHANGING and TCN_SELCHANGE, records the key of each TCN_KEYDOWN, and vetoes changes
 * while refuse is set. The tests cover tab layout, hit testing, selection by mouse and keys,
 * silent programmatic selection and deletion, conversion to the display area, multi-line rows, and
 * painting with a page window placed right after the tabs.
 */
#include <vector>

#include "platform/win32/user/PaintSelfCheck.h"
#include "tests/platform/comctl/CommonControlTest.h"

namespace tw::comctl::test {
namespace {

class TabTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // The control covers (10,10)-(310,210) of the parent's client area.
        tab = Make(WC_TABCONTROL, WS_TABSTOP, RECT{10, 10, 310, 210});
        for (const char* name : {"General", "Fonts", "Colors"})
            Add(name);
        // Reads TCM_GETCURSEL inside the notification, so SELCHANGING records the old selection
        // and SELCHANGE the new one.
        onNotify = [this](NMHDR* nm) -> LRESULT {
            if (nm->code == TCN_SELCHANGING || nm->code == TCN_SELCHANGE)
                selAtNotify.push_back(int(SendMessage(tab, TCM_GETCURSEL, 0, 0)));
            if (nm->code == TCN_KEYDOWN)
                keys.push_back(reinterpret_cast<NMTCKEYDOWN*>(nm)->wVKey);
            // TRUE to TCN_SELCHANGING vetoes the change; every other notification gets FALSE.
            return nm->code == TCN_SELCHANGING && refuse ? TRUE : FALSE;
        };
    }
    // Appends a tab by inserting at the current count; returns the new index, or -1 if the insert
    // fails.
    int Add(const char* name)
    {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(name);
        return int(SendMessage(tab, TCM_INSERTITEM, SendMessage(tab, TCM_GETITEMCOUNT, 0, 0),
                               reinterpret_cast<LPARAM>(&item)));
    }
    RECT TabRect(int index)
    {
        RECT rect{};
        SendMessage(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    int CurSel() { return int(SendMessage(tab, TCM_GETCURSEL, 0, 0)); }

    HWND tab = nullptr;
    // When set, the hook vetoes every selection change.
    bool refuse = false;
    // Selection seen at each SELCHANGING and SELCHANGE, in order.
    std::vector<int> selAtNotify;
    // Virtual keys reported through TCN_KEYDOWN, including keys that change nothing.
    std::vector<WORD> keys;
};

TEST_F(TabTest, FirstTabIsSelectedAndTabsSitSideBySide)
{
    EXPECT_EQ(CurSel(), 0);
    const RECT first = TabRect(0);
    const RECT second = TabRect(1);
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(second.top, first.top);
    // Tabs are sized to their text: they share a top edge and abut, and the longer label gives the
    // wider tab.
    EXPECT_GT(first.right - first.left, second.right - second.left) << "\"General\" is wider than \"Fonts\"";
}

TEST_F(TabTest, OnlyTheTabsTakeTheMouse)
{
    // What lies in the display area (a property sheet's page) gets the clicks there.
    const RECT first = TabRect(0);
    const POINT onTab = ScreenPointOf(tab, (first.left + first.right) / 2, (first.top + first.bottom) / 2);
    // (150,150) of the control lies in the display area below the single row of tabs.
    const POINT inArea = ScreenPointOf(tab, 150, 150);
    EXPECT_EQ(SendMessage(tab, WM_NCHITTEST, 0, MAKELPARAM(onTab.x, onTab.y)), HTCLIENT);
    EXPECT_EQ(SendMessage(tab, WM_NCHITTEST, 0, MAKELPARAM(inArea.x, inArea.y)), HTTRANSPARENT);
}

TEST_F(TabTest, ClickingATabAsksThenTellsTheParent)
{
    const RECT second = TabRect(1);
    Click(tab, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
    // The click gives SELCHANGING while tab 0 is still current, SELCHANGE after the switch to 1,
    // and then NM_CLICK; it also focuses the control.
    EXPECT_EQ(codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
    EXPECT_EQ(selAtNotify, (std::vector<int>{0, 1})) << "the selection changes between the two";
    EXPECT_EQ(CurSel(), 1);
    EXPECT_EQ(GetFocus(), tab);
}

TEST_F(TabTest, RefusedChangeKeepsTheSelection)
{
    refuse = true;
    const RECT third = TabRect(2);
    Click(tab, (third.left + third.right) / 2, (third.top + third.bottom) / 2);
    EXPECT_EQ(CurSel(), 0);
    // A vetoed SELCHANGING is never followed by SELCHANGE.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TCN_SELCHANGE), 0);
}

TEST_F(TabTest, ArrowKeysMoveTheSelection)
{
    SetFocus(tab);
    Clear();
    // Right twice moves 0 to 1 to 2. A third Right at the last tab changes nothing but is still
    // reported by TCN_KEYDOWN, and Home returns to 0, giving three SELCHANGE notifications.
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_RIGHT);  // already on the last tab
    Key(VK_HOME);
    EXPECT_EQ(CurSel(), 0);
    EXPECT_EQ(keys, (std::vector<WORD>{VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_HOME}));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TCN_SELCHANGE), 3);
}

TEST_F(TabTest, SetCurSelIsSilentAndDeletingTheSelectionLeavesNone)
{
    // TCM_SETCURSEL returns the previous selection (0), or -1 for index 7 outside 0..2, and sends
    // no notifications either way.
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 2, 0), 0);
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_TRUE(codes.empty());
    // With tab 2 selected, deleting tab 0 shifts the same tab to index 1; deleting it next leaves
    // no selection (-1).
    SendMessage(tab, TCM_DELETEITEM, 0, 0);
    EXPECT_EQ(CurSel(), 1) << "the selected tab moved down with the deletion";
    SendMessage(tab, TCM_DELETEITEM, 1, 0);
    EXPECT_EQ(CurSel(), -1);
}

TEST_F(TabTest, AdjustRectConvertsBetweenWindowAndDisplayArea)
{
    RECT window{0, 0, 300, 200};
    RECT display = window;
    // FALSE turns the window rectangle into the display area under the tabs; TRUE turns it back,
    // so the round trip must return exactly 0,0,300,200.
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_GT(display.top, TabRect(0).bottom - 1) << "the display area starts under the tabs";
    EXPECT_LT(display.right, window.right);
    SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.left, window.left);
    EXPECT_EQ(display.top, window.top);
    EXPECT_EQ(display.right, window.right);
    EXPECT_EQ(display.bottom, window.bottom);
}

TEST_F(TabTest, MultiLineTabsWrapIntoRows)
{
    // A 100-pixel-wide multi-line control with four tabs needs more than one row, while the
    // 300-pixel single-line control keeps one; index 99, past the count, appends.
    HWND narrow = Make(WC_TABCONTROL, TCS_MULTILINE, RECT{10, 220, 110, 380}, 101);
    for (const char* name : {"General", "Fonts", "Colors", "Keyboard"}) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(name);
        SendMessage(narrow, TCM_INSERTITEM, 99, reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_GT(SendMessage(narrow, TCM_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(tab, TCM_GETROWCOUNT, 0, 0), 1);
}

TEST_F(TabTest, APageBelowTheTabsInTheOrderStaysDrawnOverTheDisplayArea)
{
    // A property sheet keeps each page right after its tab control, for the
    // keyboard order; the tabs must not paint over the page all the same.
    RECT display{10, 10, 310, 210};
    // The display area of a control at (10,10)-(310,210), in the parent's coordinates where the
    // page is made.
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    HWND page = Make("STATIC", SS_WHITERECT, display, 200);
    SetWindowPos(page, tab, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(GetWindow(tab, GW_HWNDNEXT), page);
    const int x = 20, y = 20;
    for (int select : {0, 1}) {
        // After each selection change the page pixel at (20,20) must still be COLOR_WINDOW, the
        // page's fill rather than tab paint, and the paint self-check must report no faults.
        SendMessage(tab, TCM_SETCURSEL, select, 0);
        Pump();
        EXPECT_EQ(ScreenPixel(page, x, y), GetSysColor(COLOR_WINDOW)) << "after selecting " << select;
        const tw::user::PaintCheckResult check = tw::user::CheckScreenAgainstFreshPaint();
        EXPECT_TRUE(check.checked);
        EXPECT_TRUE(check.faults.empty()) << check.faults.front();
    }
}

}  // namespace
}  // namespace tw::comctl::test
