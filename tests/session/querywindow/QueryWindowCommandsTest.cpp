// The query window's other roads: text mode, the console, transaction mode,
// the settings it clamps, the elapsed time, and the result grid's commands.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include "platform/mfc/CCmdUI.h"
#include "session/GoToDlg.h"
#include "app/MainFrame.h"
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

class QueryWindowCommands : public QueryWindowTest {};

TEST_F(QueryWindowCommands, SettingsOutOfRangeFallBackToTheirDefaults)
{
    struct Case {
        int value;
        int timeout;
        int cache;
    } cases[] = {{100000, 0, 100000}, {-1, 0, 100}, {99999, 99999, 99999}, {0, 0, 100},
                 {-5, 0, 100},     {1000000, 0, 100}, {999999, 0, 999999}, {1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CChildFrame::ClampQueryTimeOut(c.value), c.timeout) << c.value;
        EXPECT_EQ(CChildFrame::ClampCacheSize(c.value), c.cache) << c.value;
    }
}

TEST_F(QueryWindowCommands, ElapsedTimeDropsWholeDays)
{
    struct Case {
        DWORD ms;
        const char* text;
    } cases[] = {{0, "Exec time: 00:00:00"},
                 {999, "Exec time: 00:00:00"},
                 {61000, "Exec time: 00:01:01"},
                 {25u * 3600u * 1000u, "Exec time: 01:00:00"},
                 {(23u * 3600u + 59u * 60u + 59u) * 1000u, "Exec time: 23:59:59"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CChildFrame::FormatExecTime(c.ms)), c.text) << c.ms;
}

TEST_F(QueryWindowCommands, HelpTextRunsInTextModeAndShowsTheTextReadOnly)
{
    RunOnServer("create procedure ShowMe as select 1");
    RunBatch(window, "sp_helptext ShowMe");
    EXPECT_FALSE(window->m_bTextMode);
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch completed");
    const CString text = window->GetTextResult();
    EXPECT_NE(text.Find("create procedure ShowMe"), -1) << static_cast<const char*>(text);
    CKtvPTabWnd& tabs = window->m_pResultView->GetTabControl();
    ASSERT_EQ(tabs.GetTabsNum(), 1);
    auto* pView = dynamic_cast<CVelQryTextResultView*>(tabs.GetTabWnd(0));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetEditCtrl()->GetText(), text);
    EXPECT_TRUE(pView->GetEditCtrl()->m_bReadOnly);
    // In capitals it is an ordinary batch, shown in a grid.
    RunBatchAsIs(window, "SP_HELPTEXT ShowMe");
    EXPECT_EQ(ResultGrids(window).size(), 1u);
}

// Commit and Rollback are no batches: when they succeed Output stays as it was.
TEST_F(QueryWindowCommands, TransactionModeBeginsOnlyWhenNoneIsOpenAndCommitAddsNoCompletion)
{
    RunOnServer("create table Kept (n int)");
    EXPECT_TRUE(StateOf(window, ID_TRANSACTION_BEGIN).enabled);
    EXPECT_FALSE(StateOf(window, ID_TRANSACTION_COMMIT).enabled);
    window->SendMessage(WM_COMMAND, ID_TRANSACTION_BEGIN);
    EXPECT_FALSE(StateOf(window, ID_TRANSACTION_BEGIN).enabled);
    EXPECT_TRUE(StateOf(window, ID_TRANSACTION_COMMIT).enabled);
    EXPECT_TRUE(StateOf(window, ID_TRANSACTION_ROLLBACK).enabled);

    RunBatch(window, "insert into Kept values (1)");
    RunBatch(window, "insert into Kept values (2)");
    ClearOutput();
    RunBatch(window, "select @@TRANCOUNT as t");
    ASSERT_EQ(ResultGrids(window).size(), 1u);
    // One transaction, though three batches ran in transaction mode.
    EXPECT_EQ(Cells(ResultGrids(window)[0]), (std::vector<Lines>{{"1"}}));

    ClearOutput();
    window->SendMessage(WM_COMMAND, ID_TRANSACTION_ROLLBACK);
    EXPECT_EQ(OutputLines(), Lines{});
    EXPECT_TRUE(StateOf(window, ID_TRANSACTION_BEGIN).enabled);
    RunBatch(window, "select count(*) as c from Kept");
    EXPECT_EQ(Cells(ResultGrids(window)[0]), (std::vector<Lines>{{"0"}}));
    // Commit keeps what the transaction did.
    window->SendMessage(WM_COMMAND, ID_TRANSACTION_BEGIN);
    RunBatch(window, "insert into Kept values (3)");
    ClearOutput();
    window->SendMessage(WM_COMMAND, ID_TRANSACTION_COMMIT);
    EXPECT_EQ(OutputLines(), Lines{});
    RunBatch(window, "select count(*) as c from Kept");
    EXPECT_EQ(Cells(ResultGrids(window)[0]), (std::vector<Lines>{{"1"}}));
}

// Transaction mode ends with the session's last transaction level: a Commit
// that leaves one of the user's own open says so and keeps Commit and Rollback.
TEST_F(QueryWindowCommands, EndingATransactionLeavesTheModeOnWhileOneIsStillOpen)
{
    struct Case {
        const char* name;
        const char* batch;  // run in transaction mode before the command; empty: none
        UINT command;
        bool modeAfter;
        const char* outputStart;
        const char* trancount;
    };
    const Case cases[] = {
        // outputStart: the first line Output shows; "" none (a still-open
        // transaction's line only); "refusal" the server's error.
        {"commit of one level of two", "begin transaction", ID_TRANSACTION_COMMIT, true, "", "1"},
        {"rollback of two levels", "begin transaction", ID_TRANSACTION_ROLLBACK, false, "", "0"},
        {"commit with none open", "", ID_TRANSACTION_COMMIT, false, "refusal", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->SendMessage(WM_COMMAND, ID_TRANSACTION_BEGIN);
        if (*c.batch != 0)
            RunBatch(window, c.batch);
        ClearOutput();
        window->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(bool(window->m_bTransactionMode), c.modeAfter);
        EXPECT_EQ(StateOf(window, ID_TRANSACTION_COMMIT).enabled, c.modeAfter);
        const Lines output = OutputLines();
        if (std::string(c.outputStart) == "refusal") {
            ASSERT_EQ(output.size(), 1u) << ::testing::PrintToString(output);
            EXPECT_NE(output.front().find("COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION"),
                      std::string::npos)
                << output.front();
        } else if (c.modeAfter) {
            EXPECT_EQ(output, Lines{"A transaction is still open in this window (@@TRANCOUNT is 1)."});
        } else {
            EXPECT_EQ(output, Lines{});
        }
        RunBatch(window, "select @@TRANCOUNT as t");
        EXPECT_EQ(Cells(ResultGrids(window).at(0)), (std::vector<Lines>{{c.trancount}}));
        if (window->m_bTransactionMode)
            window->SendMessage(WM_COMMAND, ID_TRANSACTION_ROLLBACK);
        EXPECT_FALSE(window->m_bTransactionMode);
    }
}

TEST_F(QueryWindowCommands, PauseIsEnabledOnlyWhileABatchRuns)
{
    EXPECT_FALSE(StateOf(window, ID_QUERY_PAUSE).enabled);
    EXPECT_TRUE(StateOf(window, ID_QUERY_EXECUTE).enabled);
    EXPECT_TRUE(StateOf(window, ID_QUERY_NEW_WINDOW).enabled);
    EXPECT_TRUE(StateOf(window, ID_QUERY_SELECT_DATABASE).enabled);
}

TEST_F(QueryWindowCommands, ConsoleStatementRunsAsTypedAndTheConsoleShowsTheStatus)
{
    window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nCommandTab);
    CVelQryCommandView* pConsole = window->m_pQueryView->GetCommandView();
    ASSERT_NE(pConsole, nullptr);
    CKtvPEditCtrl* pEdit = pConsole->GetEditCtrl();
    EXPECT_EQ(std::string(pEdit->GetText()), "SQL> ");
    pEdit->SetFocus();
    Pump();
    TypeKeys("select 'MiXed' as v;");
    input.KeyStroke(VK_RETURN);
    PumpApp();
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    ASSERT_EQ(ResultGrids(window).size(), 1u);
    // Literals keep their case.
    EXPECT_EQ(Cells(ResultGrids(window)[0]), (std::vector<Lines>{{"MiXed"}}));
    EXPECT_EQ(std::string(pEdit->GetText()), "SQL> select 'MiXed' as v;\n--Query batch completed\nSQL> ");
}

TEST_F(QueryWindowCommands, GoToTakesRowNumbersUpTo32567AndIsCappedAtTheRowCount)
{
    CGoToDlg dlg;
    EXPECT_EQ(dlg.m_nLine, 0);
    EXPECT_EQ(CGoToDlg::kMaxLine, 32567);
    RunBatch(window, "select 1 as n union all select 2 union all select 3");
    CVelQryResultGridView* pGrid = ResultGrids(window).at(0);
    for (UINT nID : {ID_RESULT_FIRST, ID_RESULT_GOTO, ID_RESULT_SAVE_HTML, ID_RESULT_SAVE_EXCEL})
        EXPECT_TRUE(StateOf(pGrid, nID).enabled) << nID;
    RunBatch(window, "select 1 as n");
    pGrid = ResultGrids(window).at(0);
    EXPECT_FALSE(StateOf(pGrid, ID_RESULT_NEXT).enabled);
    EXPECT_FALSE(StateOf(pGrid, ID_RESULT_GOTO).enabled);
    EXPECT_TRUE(StateOf(pGrid, ID_RESULT_SAVE_TEXT).enabled);
}

TEST_F(QueryWindowCommands, ExportDialogsAddTheirExtensionAndOfferTheirFilters)
{
    EXPECT_STREQ(CVelQryResultGridView::ExportExtension(ID_RESULT_SAVE_EXCEL), "xls");
    EXPECT_STREQ(CVelQryResultGridView::ExportFilter(ID_RESULT_SAVE_EXCEL),
                 "Chart Files (*.xlc)|*.xlc|Worksheet Files (*.xls)|*.xls|Data Files (*.xlc;*.xls)|*.xlc; *.xls|All "
                 "Files (*.*)|*.*||");
    EXPECT_STREQ(CVelQryResultGridView::ExportExtension(ID_RESULT_SAVE_HTML), "html");
    EXPECT_STREQ(CVelQryResultGridView::ExportExtension(ID_RESULT_SAVE_TEXT), "txt");
    EXPECT_STREQ(CVelQryResultGridView::ExportExtension(ID_RESULT_SAVE_XML), "xml");
}

// Ctrl+N in a connected window: a second window on the same connection and
// in the database the first one is using, without the logon.
TEST_F(QueryWindowCommands, NewQueryWindowSharesTheConnectionAndDatabaseWithoutALogon)
{
    RunBatch(window, "use master");
    ASSERT_EQ(std::string(window->m_strCurrentDatabase), "master");
    WindowAnswers answers;
    PressKey('N', true);
    EXPECT_EQ(answers.shown, 0) << "no logon, no message";
    auto* pSecond = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pSecond, window);
    EXPECT_EQ(frame->GetQueryWindowCount(), 2);
    EXPECT_EQ(std::string(pSecond->m_strConnectString), std::string(window->m_strConnectString));
    EXPECT_EQ(std::string(pSecond->m_strCurrentDatabase), "master");
    RunBatch(pSecond, "select db_name() as d");
    EXPECT_EQ(Cells(ResultGrids(pSecond).at(0)), (std::vector<Lines>{{"master"}}));
}

// The box shows the active window's database, whichever window was connected last.
std::string DatabaseBoxText()
{
    CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
    return pBox != nullptr && pBox->GetItem(-1) != nullptr ? std::string(pBox->GetItem(-1)) : std::string();
}

TEST_F(QueryWindowCommands, TheDatabaseBoxFollowsTheActiveWindow)
{
    auto boxText = [] { return DatabaseBoxText(); };
    RunBatch(window, "use master");
    EXPECT_EQ(boxText(), "master");
    CChildFrame* pSecond = OpenQueryWindow();
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(boxText(), "TarnSample");
    window->MDIActivate();
    PumpApp();
    EXPECT_EQ(boxText(), "master");
    pSecond->MDIActivate();
    PumpApp();
    EXPECT_EQ(boxText(), "TarnSample");
}

// Once no query window is left, the box names no database and lists none,
// however the last window went; while one is left it names that one's.
TEST_F(QueryWindowCommands, TheDatabaseBoxEmptiesWithTheLastQueryWindow)
{
    for (CloseBy how : {CloseBy::Window, CloseBy::DisconnectAll}) {
        SCOPED_TRACE(int(how));
        WindowAnswers answers({IDNO, IDNO});  // the typed batch is not saved
        if (window == nullptr)
            window = OpenQueryWindow();
        ASSERT_NE(window, nullptr);
        RunBatch(window, "use master");
        CChildFrame* pSecond = OpenQueryWindow();
        ASSERT_NE(pSecond, nullptr);
        pSecond->SendMessage(WM_CLOSE);
        PumpApp();
        EXPECT_EQ(DatabaseBoxText(), "master");
        ASSERT_TRUE(CloseUntilGone(how));
        PumpApp();
        EXPECT_EQ(DatabaseBoxText(), "");
        EXPECT_EQ(CMainFrame::GetDatabaseCombo()->GetCount(), 0);
    }
}

class QueryWindowCommandsWhileRunning : public StreamingQueryWindowTest {};

// The transaction cannot end under a running batch: the commands are greyed,
// and sent anyway (as a key or a button would) they leave the mode and the
// transaction alone.
TEST_F(QueryWindowCommandsWhileRunning, CommitAndRollbackWaitUntilTheBatchHasEnded)
{
    window->SendMessage(WM_COMMAND, ID_TRANSACTION_BEGIN);
    StartLongSelect();
    for (UINT nID : {ID_TRANSACTION_COMMIT, ID_TRANSACTION_ROLLBACK}) {
        EXPECT_FALSE(StateOf(window, nID).enabled) << nID;
        WindowAnswers answers;
        window->SendMessage(WM_COMMAND, nID);
        EXPECT_TRUE(window->m_bTransactionMode) << nID;
        EXPECT_TRUE(window->m_bExecuting) << nID;
    }
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
    EXPECT_TRUE(StateOf(window, ID_TRANSACTION_ROLLBACK).enabled);
    window->SendMessage(WM_COMMAND, ID_TRANSACTION_ROLLBACK);
    EXPECT_FALSE(window->m_bTransactionMode);
    RunBatch(window, "select @@TRANCOUNT as t");
    EXPECT_EQ(Cells(ResultGrids(window).at(0)), (std::vector<Lines>{{"0"}}));
}

}  // namespace
}  // namespace querytest

namespace querytest {
namespace {

// The query window's function keys work with the keyboard in a result grid
// as in the editor: a click into the results, then F5 runs the editor's text
// (changed meanwhile), and Ctrl+F5 parses it.
TEST_F(QueryWindowCommands, FunctionKeysWorkFromAResultGrid)
{
    RunBatchAsIs(window, "select 1 as first_run");
    std::vector<CVelQryResultGridView*> grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    CRect rect;
    grids[0]->m_Grid.GetWindowRect(rect);
    input.Click(tw::display::MouseButton::Left, rect.left + 10, rect.top + 30);
    PumpApp();
    ASSERT_TRUE(grids[0]->m_Grid.GetSafeHwnd() == ::GetFocus() || ::IsChild(grids[0]->m_Grid.GetSafeHwnd(), ::GetFocus()));
    window->m_pQueryView->GetBatchView()->GetEditCtrl()->SetText("select 2 as second_run");
    ClearOutput();
    PressKey(VK_F5);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(Captions(grids[0]), std::vector<std::string>{"second_run"});

    grids[0]->m_Grid.GetWindowRect(rect);
    input.Click(tw::display::MouseButton::Left, rect.left + 10, rect.top + 30);
    PumpApp();
    window->m_pQueryView->GetBatchView()->GetEditCtrl()->SetText("select from where");
    ClearOutput();
    PressKey(VK_F5, true);
    PumpUntil([&] { return !OutputLines().empty(); }, 10);
    const std::vector<std::string> output = OutputLines();
    ASSERT_FALSE(output.empty()) << "Ctrl+F5 parsed nothing";
}

}  // namespace
}  // namespace querytest
