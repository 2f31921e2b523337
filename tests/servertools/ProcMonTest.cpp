// The Process Monitor on the embedded server, with a second connection that
// takes and releases locks: the list, the marks that follow the tick, the
// lock pane in words, Kill, Input Buffer and failures shown once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/ado/AdoInterfaces.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/controls/grid/GridView.h"
#include "platform/display/Display.h"
#include "platform/server/BatchRecorder.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "servertools/InputBufferDlg.h"
#include "servertools/LockInfoView.h"
#include "servertools/ProcMonListForm.h"
#include "tests/servertools/ToolWindowFixture.h"

namespace servertoolstest {
namespace {

// A connection of another program to the sample database.
class ProcMonOtherConnection {
public:
    ProcMonOtherConnection()
    {
        connection = ADODB::_ConnectionPtr("ADODB.Connection");
        connection->Open("Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=TarnSample;Data "
                         "Source=(embedded);Application Name=LockHolder",
                         "", "", -1);
        ADODB::_RecordsetPtr rs = connection->Execute("select @@spid", nullptr, ADODB::adCmdText);
        spid = std::to_string(static_cast<long>(rs->GetCollect(0L)));
    }
    ~ProcMonOtherConnection()
    {
        try {
            if (connection->GetState() != ADODB::adStateClosed)
                connection->Close();
        } catch (const _com_error&) {
        }
    }
    void Run(const char* batch) { connection->Execute(batch, nullptr, long(ADODB::adCmdText) | ADODB::adExecuteNoRecords); }

    ADODB::_ConnectionPtr connection;
    std::string spid;
};

class ProcMonTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        frame->m_SQLServer->Connect("(embedded)", "sa", "");
    }
    void TearDown() override
    {
        other.reset();
        ToolWindowTest::TearDown();
    }
    // Opens a monitor through its menu command.
    CToolProcessListForm* OpenMonitor()
    {
        frame->SendMessage(WM_COMMAND, 40140, 0);
        Pump();
        CToolChildFrame* pTool = ActiveTool();
        return pTool != nullptr ? dynamic_cast<CToolProcessListForm*>(pTool->m_pUpperView) : nullptr;
    }
    // Another program connects, then a monitor opens: that program's row, or -1.
    int OpenWithOtherListed(CToolProcessListForm*& pList)
    {
        other = std::make_unique<ProcMonOtherConnection>();
        pList = OpenMonitor();
        return pList != nullptr ? RowOf(pList->m_Grid, other->spid) : -1;
    }
    CToolProcessLockInfoView* LockView(CToolProcessListForm* pList)
    {
        auto* pFrame = dynamic_cast<CToolChildFrame*>(pList->GetParentFrame());
        auto* pDetail = dynamic_cast<CToolProcessDetailView*>(pFrame->m_wndSplitter.GetPane(1, 0));
        return pDetail != nullptr ? dynamic_cast<CToolProcessLockInfoView*>(
                                        pDetail->GetTabControl().GetTabWnd(pDetail->m_nLockInfoTab))
                                  : nullptr;
    }
    void Tick()
    {
        tw::ProcessClock::Advance(5000);
        Pump();
    }
    static int RowOf(CdxDBGrid& grid, const std::string& spid)
    {
        for (LONG i = 0; i < grid.GetCount(); ++i)
            if (std::string(grid.GetNode(i).GetCellText(0)) == spid)
                return static_cast<int>(i);
        return -1;
    }
    static std::vector<std::string> Column(CdxDBGrid& grid, LONG column)
    {
        std::vector<std::string> cells;
        for (LONG i = 0; i < grid.GetCount(); ++i)
            cells.emplace_back(grid.GetNode(i).GetCellText(column));
        return cells;
    }
    // A pixel near the right edge of the row's program cell, away from its text.
    COLORREF MarkPixel(CdxDBGrid& grid, int row)
    {
        tw::grid::GridView* view = tw::grid::GridView::FromHandle(grid.GetSafeHwnd());
        if (view == nullptr)
            return CLR_INVALID;
        const RECT cell = view->CellRect(row, 3);
        return ScreenPixel(grid.GetSafeHwnd(), cell.right - 3, (cell.top + cell.bottom) / 2);
    }
    static constexpr COLORREF kMarkBackground = RGB(102, 255, 153);
    static bool Holds(CToolProcessListForm* pList, const std::string& spid)
    {
        return pList->m_LockedSpids.Find(spid.c_str()) != nullptr;
    }
    // Focuses the rows as clicks would, the later ones with Ctrl.
    static void SelectRows(CdxDBGrid& grid, std::initializer_list<int> rows)
    {
        tw::grid::GridView* view = tw::grid::GridView::FromHandle(grid.GetSafeHwnd());
        ASSERT_NE(view, nullptr);
        bool first = true;
        for (int row : rows) {
            view->FocusRow(row, false, !first);
            if (!first)
                view->Selection().Select(row);
            first = false;
        }
    }

    std::unique_ptr<ProcMonOtherConnection> other;
};

TEST_F(ProcMonTest, TheCommandOpensAMonitorListingTheServersProcesses)
{
    other = std::make_unique<ProcMonOtherConnection>();
    CToolProcessListForm* pList = OpenMonitor();
    ASSERT_NE(pList, nullptr);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    CToolChildFrame* pTool = ActiveTool();
    CString caption;
    pTool->GetWindowText(caption);
    EXPECT_STREQ(caption, "Process Monitor");
    EXPECT_STREQ(pList->GetDocument()->GetTitle(), "Process Monitor");
    EXPECT_NE(dynamic_cast<CToolProcessDetailView*>(pTool->m_pLowerView), nullptr);
    EXPECT_EQ(pList->m_nTimerID, PROCMON_TIMER_ID);

    CdxDBGrid& grid = pList->m_Grid;
    const int row = RowOf(grid, other->spid);
    ASSERT_GE(row, 0);
    CdxDBGridNode node = grid.GetNode(row);
    // Program and database of the other connection, its values without blanks around them.
    EXPECT_STREQ(node.GetCellText(3), "LockHolder");
    EXPECT_STREQ(node.GetCellText(5), "TarnSample");
    for (LONG column = 0; column < 11; ++column) {
        const std::string text(node.GetCellText(column));
        EXPECT_EQ(text, CString(text.c_str()).Trim().GetString()) << column;
    }
    // Every width back to 60, three of them 80.
    CdxDBGridColumns columns = grid.GetColumns();
    ASSERT_EQ(columns.GetCount(), 11);
    for (LONG column = 0; column < 11; ++column)
        EXPECT_EQ(columns.GetItem(column).GetWidth(), column == 3 || column == 6 || column == 7 ? 80 : 60)
            << column;
    // The list is re-read only on Refresh.
    ProcMonOtherConnection late;
    EXPECT_EQ(RowOf(grid, late.spid), -1);
    pList->SendMessage(WM_COMMAND, ID_PROCESS_REFRESH, 0);
    Pump();
    EXPECT_GE(RowOf(grid, late.spid), 0);
}

TEST_F(ProcMonTest, MarksFollowTheTickAndTheLockPaneShowsTheLocksInWords)
{
    CToolProcessListForm* pList = OpenMonitor();
    ASSERT_NE(pList, nullptr);
    other = std::make_unique<ProcMonOtherConnection>();
    pList->SendMessage(WM_COMMAND, ID_PROCESS_REFRESH, 0);
    Pump();
    CdxDBGrid& grid = pList->m_Grid;
    const int row = RowOf(grid, other->spid);
    ASSERT_GE(row, 0);
    // A refresh lists the new process; only the tick learns that it holds
    // locks, and the list shows it at once: its row is drawn marked.
    EXPECT_FALSE(Holds(pList, other->spid));
    EXPECT_NE(MarkPixel(grid, row), kMarkBackground);
    other->Run("BEGIN TRANSACTION UPDATE Customers SET City = City WHERE CustomerID = 1");
    Tick();
    EXPECT_TRUE(Holds(pList, other->spid));
    EXPECT_EQ(MarkPixel(grid, row), kMarkBackground);

    // Its locks in words, in the lower pane, once its row takes the focus.
    SelectRows(grid, {row});
    Pump();
    CToolProcessLockInfoView* pLocks = LockView(pList);
    ASSERT_NE(pLocks, nullptr);
    CdxDBGrid& locks = pLocks->m_Grid;
    const std::vector<std::string> types = Column(locks, 3);
    const std::vector<std::string> modes = Column(locks, 5);
    const std::vector<std::string> owners = Column(locks, 11);
    EXPECT_NE(std::find(types.begin(), types.end(), "Database"), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), "Table"), types.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), "S(Shared)"), modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), "X(Exclusive)"), modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), "IX(Intent Exclusive)"), modes.end());
    EXPECT_NE(std::find(owners.begin(), owners.end(), "Transaction"), owners.end());
    const std::vector<std::string> statuses = Column(locks, 6);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Granted"), static_cast<long>(statuses.size()));
    // The table lock names its database.
    const auto table = std::find(types.begin(), types.end(), "Table");
    ASSERT_NE(table, types.end());
    EXPECT_EQ(Column(locks, 1)[static_cast<size_t>(table - types.begin())], "TarnSample");

    // The marked row, once selected, shows the selection instead: the user
    // sees which process Kill would hit.
    Pump();
    tw::grid::GridView* view = tw::grid::GridView::FromHandle(grid.GetSafeHwnd());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(MarkPixel(grid, row), kMarkBackground);
    // Clicks on a cell, the second on the cell just focused, select and
    // never open the cell for typing.
    const RECT cell = view->CellRect(row, 3);
    for (int click = 0; click < 2; ++click)
        Click(grid.GetSafeHwnd(), cell.left + 5, (cell.top + cell.bottom) / 2);
    EXPECT_EQ(view->Editor(), nullptr);
    SelectRows(grid, {row == 0 ? 1 : 0});
    Pump();
    EXPECT_EQ(MarkPixel(grid, row), kMarkBackground);
    const auto path = std::filesystem::canonical("/proc/self/exe").parent_path() / "process-monitor.png";
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(path.string())) << path;

    // Released: the pane refilled on Refresh keeps only the session's
    // database lock; a tick after the connection left drops its mark.
    other->Run("COMMIT TRANSACTION");
    pList->SendMessage(WM_COMMAND, ID_PROCESS_REFRESH, 0);
    Pump();
    const std::vector<std::string> after = Column(pLocks->m_Grid, 3);
    EXPECT_EQ(std::find(after.begin(), after.end(), "Table"), after.end());
    const std::string spid = other->spid;
    other.reset();
    Tick();
    EXPECT_FALSE(Holds(pList, spid));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(ProcMonTest, KillSendsOneBatchForTheSelectedRowsAndInputBufferShowsTheLastStatement)
{
    other = std::make_unique<ProcMonOtherConnection>();
    ProcMonOtherConnection second;
    second.Run("select 'last words'");
    CToolProcessListForm* pList = OpenMonitor();
    ASSERT_NE(pList, nullptr);
    CdxDBGrid& grid = pList->m_Grid;
    const int rowOther = RowOf(grid, other->spid);
    const int rowSecond = RowOf(grid, second.spid);
    ASSERT_GE(rowOther, 0);
    ASSERT_GE(rowSecond, 0);

    // Input Buffer: the first selected row's statement, in the dialog's text control.
    SelectRows(grid, {rowSecond, rowOther});
    std::string shown;
    {
        tw::server::BatchRecorder recorder;
        answers = {IDCANCEL};
        pList->SendMessage(WM_COMMAND, ID_PROCESS_INPUTBUFFER, 0);
        Pump();
        ASSERT_FALSE(recorder.Texts().empty());
        EXPECT_EQ(recorder.Texts().back(), "DBCC INPUTBUFFER(" + second.spid + ")");
    }
    EXPECT_EQ(boxes, std::vector<std::string>{"select 'last words'"}) << "the input buffer's text";

    // Kill: one batch, in selection order, and the two connections are gone.
    boxes.clear();
    {
        tw::server::BatchRecorder recorder;
        pList->SendMessage(WM_COMMAND, ID_PROCESS_KILL, 0);
        Pump();
        ASSERT_FALSE(recorder.Texts().empty());
        EXPECT_EQ(recorder.Texts().back(), "Kill " + second.spid + ";Kill " + other->spid + ";");
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_THROW(second.Run("select 1"), _com_error);

    // The server refuses to kill the monitor's own session: its message,
    // once, and the monitor goes on with its connection.
    SQLDMO::_QueryResultsPtr own = frame->m_SQLServer->ExecuteWithResults("select @@spid");
    const std::string ownSpid = static_cast<const char*>(own->GetColumnString(1, 1));
    pList->SendMessage(WM_COMMAND, ID_PROCESS_REFRESH, 0);
    Pump();
    const int ownRow = RowOf(grid, ownSpid);
    ASSERT_GE(ownRow, 0);
    SelectRows(grid, {ownRow});
    // The box is owned by whatever window is active: here the test's own.
    ::SetActiveWindow(parent);
    {
        tw::server::BatchRecorder recorder;
        pList->SendMessage(WM_COMMAND, ID_PROCESS_KILL, 0);
        Pump();
        ASSERT_FALSE(recorder.Texts().empty());
        EXPECT_EQ(recorder.Texts().back(), "Kill " + ownSpid + ";");
    }
    EXPECT_EQ(boxes, std::vector<std::string>{"Cannot use KILL to kill your own process."});
    pList->SendMessage(WM_COMMAND, ID_PROCESS_REFRESH, 0);
    Pump();
    EXPECT_GE(RowOf(grid, ownSpid), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ProcMonTest, ARowWhoseSpidIsNotANumberSendsNothing)
{
    CToolProcessListForm* pList = nullptr;
    const int row = OpenWithOtherListed(pList);
    ASSERT_GE(row, 0);
    CdxDBGrid& grid = pList->m_Grid;
    auto* control = dynamic_cast<tw::grid::GridControlObject*>(grid.GetControlUnknown());
    ASSERT_NE(control, nullptr);
    const struct {
        const char* spid;
        UINT command;
    } cases[] = {
        {"1;DROP TABLE Customers", ID_PROCESS_KILL},
        {"1)", ID_PROCESS_INPUTBUFFER},
        {" 12", ID_PROCESS_KILL},
        {"", ID_PROCESS_INPUTBUFFER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spid);
        ASSERT_TRUE(control->Model()->Dataset().SetText(row, 0, std::string_view(c.spid)));
        SelectRows(grid, {row});
        boxes.clear();
        tw::server::BatchRecorder recorder;
        pList->SendMessage(WM_COMMAND, c.command, 0);
        Pump();
        EXPECT_TRUE(recorder.Texts().empty()) << recorder.Texts().front();
        EXPECT_EQ(boxes, std::vector<std::string>{"\"" + std::string(c.spid) + "\" is not a process number."});
    }
    // The connection is still there.
    EXPECT_NO_THROW(other->Run("select 1"));
}

TEST_F(ProcMonTest, AFailedInputBufferOrRefreshIsShownOnce)
{
    CToolProcessListForm* pList = nullptr;
    const int row = OpenWithOtherListed(pList);
    ASSERT_GE(row, 0);
    CdxDBGrid& grid = pList->m_Grid;
    // The process ended since the list was read: the server's refusal, no dialog.
    other.reset();
    SelectRows(grid, {row});
    pList->SendMessage(WM_COMMAND, ID_PROCESS_INPUTBUFFER, 0);
    Pump();
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_FALSE(boxes[0].empty());
    // A refresh without the server: one box, and the list keeps its rows.
    boxes.clear();
    const LONG rows = grid.GetCount();
    frame->m_SQLServer->DisConnect();
    pList->SendMessage(WM_COMMAND, ID_PROCESS_REFRESH, 0);
    Pump();
    EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(grid.GetCount(), rows);
}

TEST_F(ProcMonTest, AFailedTickIsShownOnceAndStopsTheTickUntilTheNextRefresh)
{
    CToolProcessListForm* pList = OpenMonitor();
    ASSERT_NE(pList, nullptr);
    ASSERT_NE(pList->m_nTimerID, 0u);
    frame->m_SQLServer->DisConnect();
    Tick();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(pList->m_nTimerID, 0u);
    Tick();
    Tick();
    EXPECT_EQ(boxes.size(), 1u) << "no tick after the failure";

    frame->m_SQLServer->Connect("(embedded)", "sa", "");
    pList->SendMessage(WM_COMMAND, ID_PROCESS_REFRESH, 0);
    Pump();
    EXPECT_EQ(pList->m_nTimerID, PROCMON_TIMER_ID);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ProcMonTest, OpeningWithoutAServerSaysSoOnceAndStartsNoTick)
{
    frame->m_SQLServer->DisConnect();
    CToolProcessListForm* pList = OpenMonitor();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(pList->m_nTimerID, 0u);
    EXPECT_EQ(pList->m_Grid.GetCount(), 0);
    Tick();
    EXPECT_EQ(boxes.size(), 1u);
}

// Whatever room its window gives it, the list fills its pane: the grid
// reaches the pane's edges and scrolls its own rows, and the pane itself
// never gets scroll bars, also where it is shorter or narrower than the form
// was laid out for.
TEST_F(ProcMonTest, TheListFillsItsPaneAtEverySizeWithoutScrollBarsOfItsOwn)
{
    CToolProcessListForm* pList = OpenMonitor();
    ASSERT_NE(pList, nullptr);
    const struct {
        int cx, cy;
    } sizes[] = {{1100, 900}, {1100, 700}, {900, 600}, {600, 400}, {300, 200}, {1100, 900}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        pList->GetParentFrame()->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
        EXPECT_EQ(pList->GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u);
        if (CToolProcessLockInfoView* pLocks = LockView(pList)) {
            EXPECT_EQ(pLocks->GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u) << "the lock pane";
        }
        CRect client, grid;
        pList->GetClientRect(client);
        pList->m_Grid.GetWindowRect(grid);
        pList->ScreenToClient(grid);
        EXPECT_EQ(grid.right, client.right);
        EXPECT_EQ(grid.bottom, client.bottom);
    }
}

// The input buffer shown modally; at its first idle `atFirstIdle` runs as
// the user would act. It gives up after a while rather than hang.
class IdleInputBuffer : public CInputBufferDlg {
public:
    using CInputBufferDlg::CInputBufferDlg;
    std::function<void(IdleInputBuffer&)> atFirstIdle;
    int idles = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_KICKIDLE)
            return CInputBufferDlg::WindowProc(message, wParam, lParam);
        if (++idles == 1) {
            atFirstIdle(*this);
        } else if (idles > 50) {
            EndDialog(IDABORT);
            return FALSE;
        }
        return TRUE;
    }
};

// Without the tool tests' answering of boxes, which would close it first.
using InputBufferTest = tw::test::MainWindowTest;

TEST_F(InputBufferTest, EscapeClosesItAsItOpened)
{
    IdleInputBuffer dlg(frame);
    // The keyboard is where the dialog put it: in its text, which the user may select and copy.
    HWND focus = nullptr, text = nullptr;
    dlg.atFirstIdle = [&](IdleInputBuffer& shown) {
        focus = ::GetFocus();
        text = shown.m_wndText.GetSafeHwnd();
        input.KeyStroke(VK_ESCAPE);
    };
    dlg.m_strText = "select 'last words'";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << dlg.idles;
    EXPECT_EQ(focus, text);
}

// A statement longer than the box wraps nowhere and still gets no
// horizontal scroll bar: the text keeps the whole box.
TEST_F(InputBufferTest, ALongStatementGetsNoHorizontalScrollBar)
{
    IdleInputBuffer dlg(frame);
    DWORD style = WS_HSCROLL;
    CRect client, window;
    dlg.atFirstIdle = [&](IdleInputBuffer& shown) {
        style = shown.m_wndText.GetStyle();
        shown.m_wndText.GetClientRect(client);
        shown.m_wndText.GetWindowRect(window);
        shown.EndDialog(IDOK);
    };
    dlg.m_strText = CString('x', 400);
    ASSERT_EQ(dlg.DoModal(), IDOK) << dlg.idles;
    EXPECT_EQ(style & WS_HSCROLL, 0u);
    EXPECT_LT(window.Height() - client.Height(), ::GetSystemMetrics(SM_CYHSCROLL)) << "no bar along the bottom";
}

}  // namespace
}  // namespace servertoolstest
