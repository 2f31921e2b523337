// The status panes of a query window while its batch runs (the batch held before the
// server's answer reaches the window) and once it has completed.
#include <algorithm>
#include <cstdio>

#include "platform/controls/grid/GridView.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tests/session/querywindow/BatchThreadGate.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

std::string PaneText(CChildFrame* pWindow, int nIndex)
{
    const CKtvPStatusBarPaneInfo* pPane = pWindow->m_wndStatusBar.GetPaneByIndex(nIndex);
    return pPane != nullptr && pPane->lpszText != nullptr ? pPane->lpszText : "";
}

class QueryWindowRunningPanes : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        RunOnServerOnce("create procedure PanesProc as select 1");
    }

    std::string Pane(int nIndex) { return PaneText(window, nIndex); }
    // The text's width in the status bar's font.
    int TextWidth(const std::string& text)
    {
        CKtvPStatusBar& bar = window->m_wndStatusBar;
        CClientDC dc(&bar);
        const auto hFont = reinterpret_cast<HFONT>(bar.SendMessage(WM_GETFONT));
        const HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
        SIZE size{};
        ::GetTextExtentPoint32(dc.GetSafeHdc(), text.c_str(), int(text.size()), &size);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        return int(size.cx);
    }
    int PaneWidth(int nPane)
    {
        UINT nID = 0, nStyle = 0;
        int cx = 0;
        window->m_wndStatusBar.GetPaneInfo(nPane, nID, nStyle, cx);
        return cx;
    }
};

TEST_F(QueryWindowRunningPanes, StatusPanesFollowTheBatch)
{
    struct Case {
        const char* batch;
        const char* infoWhileRunning;
    };
    const Case cases[] = {
        {"select 1 as a", "Results Grid #0 of 0; 0 row(s); 0 col(s)"},
        {"sp_helptext PanesProc", "# of lines of text: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batch);
        BatchThreadGate events(batchhooks::SetExecuteCompleteHook);
        window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nBatchTab);
        CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
        pEdit->SetText(c.batch);
        pEdit->SetFocus();
        PressKey(VK_F5);
        ASSERT_TRUE(PumpUntil([&] { return events.Arrived() == 1; }));
        EXPECT_EQ(Pane(0), "Executing query batch...");
        EXPECT_EQ(Pane(1), "Exec time: 00:00:00");
        EXPECT_EQ(Pane(2), c.infoWhileRunning);
        events.Let(1);
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(Pane(0), "Query batch completed");
        EXPECT_EQ(Pane(1).rfind("Exec time: ", 0), 0u);
    }
    // At completion the text pane counts the lines the text batch brought.
    EXPECT_EQ(Pane(2), "# of lines of text: 1");
}

// After the batch the result pane counts what the result tab in front holds,
// and follows the tab the user brings to the front.
TEST_F(QueryWindowRunningPanes, ResultPaneCountsTheGridInFront)
{
    RunBatch(window, "select 1 as a, 2 as b union all select 3, 4\nselect 5 as c");
    EXPECT_EQ(Pane(2), "Results Grid #1 of 2; 2 row(s); 2 col(s)");
    struct Case {
        int tab;
        const char* info;
    };
    for (const Case& c : {Case{1, "Results Grid #2 of 2; 1 row(s); 1 col(s)"},
                          Case{0, "Results Grid #1 of 2; 2 row(s); 2 col(s)"}}) {
        SCOPED_TRACE(c.tab);
        window->m_pResultView->SetActiveView(c.tab);
        PumpApp();
        EXPECT_EQ(Pane(2), c.info);
    }
    RunBatch(window, "declare @x int");
    EXPECT_EQ(Pane(2), "Results Grid #0 of 0; 0 row(s); 0 col(s)");
}

class QueryWindowArrivingRows : public StreamingQueryWindowTest {};

// While rows arrive the result pane counts the grid and its rows so far, not
// the nothing the batch started with.
TEST_F(QueryWindowArrivingRows, TheResultPaneCountsTheRowsSoFar)
{
    StartLongSelect();
    PauseUntilSettled([&] { return long(GridRows()); });
    ASSERT_TRUE(tw::ProcessClock::IsFrozen());
    auto expected = [&] { return "Results Grid #1 of 1; " + std::to_string(GridRows()) + " row(s); 6 col(s)"; };
    EXPECT_TRUE(PumpUntil([&] {
        if (PaneText(window, 2) == expected())
            return true;
        tw::ProcessClock::Advance(1000);  // the window's next tick
        return false;
    }, 5)) << PaneText(window, 2);
    EXPECT_GT(GridRows(), 0);
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
}

// The result pane counts the rows the grid shows as soon as it shows them: it
// does not wait for the window's next tick of the clock, which never comes
// here (the grid takes waiting rows in blocks milliseconds apart).
TEST_F(QueryWindowArrivingRows, TheResultPaneFollowsTheRowsTheGridShows)
{
    StartLongSelect();
    ASSERT_TRUE(tw::ProcessClock::IsFrozen());
    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    tw::grid::GridView* pGrid = tw::grid::GridView::FromHandle(grids[0]->m_Grid.GetSafeHwnd());
    ASSERT_NE(pGrid, nullptr);
    std::vector<std::string> lagging;
    int changes = 0;
    for (int step = 0, before = GridRows(); step < 60 && changes < 5; ++step) {
        tw::ProcessClock::Advance(10);
        PumpApp();
        Sleep(5);
        // The rows down to the last one in view, and those the grid holds.
        const int rows = GridRows();
        const int shown = std::min(rows, pGrid->TopRow() + pGrid->PageRows());
        changes += rows != before;
        before = rows;
        const std::string pane = PaneText(window, 2);
        long counted = -1;
        if (sscanf(pane.c_str(), "Results Grid #1 of 1; %ld row(s); 6 col(s)", &counted) != 1 || counted < shown ||
            counted > rows)
            lagging.push_back(pane + " with " + std::to_string(shown) + " to " + std::to_string(rows) + " rows");
    }
    EXPECT_GE(changes, 2);
    EXPECT_TRUE(lagging.empty()) << lagging.size() << " out of step, the first: " << lagging.front();
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
}

// The elapsed time counts the time the batch ran: it stands still while the
// batch is paused and goes on from there when the pause is lifted.
TEST_F(QueryWindowArrivingRows, TheExecTimeStandsStillWhilePaused)
{
    StartLongSelect();
    ASSERT_TRUE(tw::ProcessClock::IsFrozen());
    // The window's ticks, one second each, pumped one by one.
    auto tick = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            tw::ProcessClock::Advance(1000);
            PumpApp();
        }
    };
    tick(3);
    EXPECT_EQ(PaneText(window, 1), "Exec time: 00:00:03");
    PauseUntilSettled([&] { return long(GridRows()); });
    tick(20);
    EXPECT_EQ(PaneText(window, 1), "Exec time: 00:00:03") << "paused";
    Command(ID_QUERY_PAUSE);
    ASSERT_FALSE(window->m_bPaused);
    tick(2);
    EXPECT_EQ(PaneText(window, 1), "Exec time: 00:00:05") << "resumed";
    // A second pause holds the clock as the first did.
    Command(ID_QUERY_PAUSE);
    ASSERT_TRUE(window->m_bPaused);
    tick(4);
    EXPECT_EQ(PaneText(window, 1), "Exec time: 00:00:05") << "paused again";
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(PaneText(window, 1), "Exec time: 00:00:05") << "canceled while paused";
}

// A cancelled batch's elapsed time is the time it ran until it stopped, also
// when the window's one-second tick did not come while it ran; after that it
// stands still.
TEST_F(QueryWindowArrivingRows, TheExecTimeOfACancelledBatchIsTheTimeItRan)
{
    struct Case {
        bool ticks;
        const char* shown;
    };
    for (const Case c : {Case{true, "Exec time: 00:00:01"}, Case{false, "Exec time: 00:00:01"}}) {
        SCOPED_TRACE(c.ticks ? "ticks pumped" : "no tick pumped");
        StartLongSelect();
        if (c.ticks) {
            tw::ProcessClock::Advance(1000);
            PumpApp();
            tw::ProcessClock::Advance(500);
        } else {
            tw::ProcessClock::Advance(1500);
        }
        Command(ID_QUERY_CANCEL);
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(std::string(window->m_strStatus), "Query batch canceled");
        EXPECT_EQ(PaneText(window, 1), c.shown);
        tw::ProcessClock::Advance(5000);
        PumpApp();
        EXPECT_EQ(PaneText(window, 1), c.shown) << "after the batch";
    }
}

// Every pane shows its text whole and enabled, whatever its length in the bar's font.
TEST_F(QueryWindowRunningPanes, PanesAreEnabledAndWideEnoughForTheirText)
{
    RunBatch(window, "select 1 as a");
    CKtvPStatusBar& bar = window->m_wndStatusBar;
    window->m_strResultInfo = "_ConnectionPtr::State == adStateOpen";
    PumpApp();
    for (int nPane = 1; nPane <= 3; ++nPane) {
        SCOPED_TRACE(nPane);
        UINT nID = 0, nStyle = 0;
        int cx = 0;
        bar.GetPaneInfo(nPane, nID, nStyle, cx);
        EXPECT_EQ(nStyle & SBPS_DISABLED, 0u);
        const std::string text = nPane == 3 ? "Ln 99999, Col 9999" : Pane(nPane);
        EXPECT_GE(cx, TextWidth(text)) << text;
    }
}

// A window just connected draws its panes whole from its first frame on,
// before any idle pass has looked at them, and while a box over it keeps the
// idle pass from running.
TEST_F(QueryWindowRunningPanes, AWindowJustConnectedShowsItsPanesWhole)
{
    CChildFrame* pWindow = OpenQueryWindow();
    ASSERT_NE(pWindow, nullptr);
    window = pWindow;
    for (int nPane : {1, 2}) {
        SCOPED_TRACE(nPane);
        EXPECT_FALSE(Pane(nPane).empty());
        EXPECT_GE(PaneWidth(nPane), TextWidth(Pane(nPane))) << Pane(nPane);
    }
}

}  // namespace
}  // namespace querytest
