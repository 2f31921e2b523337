// Stopping a query window's batch in the ways a user meets: cancels that come
// before the server answers and the batch run right after them, a cancel of a
// paused batch, and Disconnect All or the program's close while rows stream in
// or wait behind a pause.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include "app/MainFrame.h"
#include "platform/mfc/CDocument.h"
#include "session/QueryWindowMessages.h"
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"

namespace querytest {
namespace {

using StopLines = std::vector<std::string>;

class QueryWindowStop : public StreamingQueryWindowTest {
protected:
    // Pauses and pumps until the worker has stopped adding rows.
    void PauseUntilTheRowsSettle() { PauseUntilSettled([&] { return long(GridRows()); }); }
};

TEST_F(QueryWindowStop, CancelsBeforeTheServerAnswersLeaveTheWindowReadyForTheNextBatch)
{
    for (int cancels : {1, 2}) {
        SCOPED_TRACE(cancels);
        ClearOutput();
        TypeBatch(window, "waitfor delay '00:00:20'\nselect 1");
        PressKey(VK_F5);
        ASSERT_TRUE(window->m_bExecuting);
        for (int i = 0; i < cancels; ++i)
            Command(ID_QUERY_CANCEL);
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(std::string(window->m_strStatus), "Query batch canceled");
        EXPECT_EQ(OutputLines(), (StopLines{"Query canceled by user."}));

        // The next batch starts at once: what the canceled one still reports
        // must not be taken for it.
        ClearOutput();
        ExecuteAtOnce("select 7 as x");
        ASSERT_TRUE(WaitForCompletion(window));
        // Anything late from the canceled batch has arrived by now.
        Sleep(200);
        PumpApp();
        EXPECT_EQ(std::string(window->m_strStatus), "Query batch completed");
        EXPECT_EQ(OutputLines(), (StopLines{"[1 row(s) affected (application specific)]"}));
        const auto grids = ResultGrids(window);
        ASSERT_EQ(grids.size(), 1u);
        EXPECT_EQ(Cells(grids[0]), (std::vector<std::vector<std::string>>{{"7"}}));
    }
}

TEST_F(QueryWindowStop, CancelOfAPausedBatchLetsTheWorkerGoAndEndsTheBatch)
{
    StartLongSelect();
    PauseUntilTheRowsSettle();
    const int held = GridRows();
    Command(ID_QUERY_CANCEL);
    EXPECT_FALSE(window->m_bPaused) << "the cancel releases the pause";
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch canceled");
    EXPECT_EQ(OutputLines(), (StopLines{"Query canceled by user."}));
    EXPECT_LT(GridRows(), kLongSelectRows);
    EXPECT_GE(GridRows(), held);
    // Pause is offered again only while a batch runs.
    EXPECT_FALSE(window->m_bExecuting);
    Command(ID_QUERY_PAUSE);
    EXPECT_FALSE(window->m_bPaused);
}

// Disconnect All and the program's close take a window whose rows stream in
// or wait behind a pause: the worker ends and the windows go, nothing asked.
TEST_F(QueryWindowStop, DisconnectAllAndTheProgramsCloseEndAStreamingOrPausedWindow)
{
    struct Case {
        bool closeProgram;
        bool paused;
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "close program " << c.closeProgram << ", paused " << c.paused);
        RestartProgramIfClosed();
        if (HasFatalFailure())
            return;
        StartLongSelect();
        if (c.paused)
            PauseUntilTheRowsSettle();
        NothingToSave();
        // Made after a restart: the new main window is itself a captioned window.
        WindowAnswers answers;
        ASSERT_TRUE(CloseUntilGone(c.closeProgram ? CloseBy::Program : CloseBy::DisconnectAll));
        EXPECT_EQ(answers.shown, 0) << "nothing is asked";
    }
    DropQuitMessages();
}

}  // namespace
}  // namespace querytest

namespace querytest {
namespace {

class QueryWindowKilled : public QueryWindowTest {};

// The window's session killed from another one (the Process Monitor's KILL):
// the next batch ends at once with the server's one message, and the window
// reports its session closed.
TEST_F(QueryWindowKilled, ABatchOnAKilledSessionEndsOnceAndTheWindowSaysItIsClosed)
{
    RunBatch(window, "select @@spid as s");
    const std::string spid = Cells(ResultGrids(window).at(0)).at(0).at(0);
    RunOnServer("kill " + spid);
    ClearOutput();
    RunBatch(window, "select 1 as a\nselect 2 as b");
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch completed with errors");
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{"The connection was closed by the server."}));
    EXPECT_EQ(window->m_nConnectionState, ADODB::adStateClosed);
    EXPECT_EQ(std::string(window->m_strResultInfo), "_ConnectionPtr::State == adStateClosed");
}

// A window whose session was killed while it stood idle finds out when it is
// activated: it says so in the server's words, its box names the window's
// database (not an error item), and it says the same at every later
// activation without asking the server again. New Query Window, which would
// share the window's connection, is greyed.
TEST_F(QueryWindowKilled, AnIdleWindowWhoseSessionWasKilledSaysSoWhenActivated)
{
    auto boxText = [] {
        CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
        return pBox != nullptr && pBox->GetItem(-1) != nullptr ? std::string(pBox->GetItem(-1)) : std::string();
    };
    RunBatch(window, "use master\nselect @@spid as s");
    const std::string spid = Cells(ResultGrids(window).at(0)).at(0).at(0);
    CChildFrame* pKilled = window;
    CChildFrame* pOther = OpenQueryWindow();
    ASSERT_NE(pOther, nullptr);
    RunOnServer("kill " + spid);
    ClearOutput();
    pKilled->MDIActivate();
    PumpApp();
    EXPECT_EQ(boxText(), "master");
    EXPECT_EQ(pKilled->m_nConnectionState, ADODB::adStateClosed);
    EXPECT_EQ(std::string(pKilled->m_strResultInfo), "_ConnectionPtr::State == adStateClosed");
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{"The connection was closed by the server."}));
    EXPECT_FALSE(StateOf(pKilled, ID_QUERY_NEW_WINDOW).enabled);

    ClearOutput();
    RunBatch(pKilled, "select 1");
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{"The connection was closed by the server."}));
    EXPECT_EQ(boxText(), "master");
    pOther->MDIActivate();
    PumpApp();
    EXPECT_EQ(boxText(), "TarnSample");
    pKilled->MDIActivate();
    PumpApp();
    EXPECT_EQ(boxText(), "master");
}

}  // namespace
}  // namespace querytest

namespace querytest {
namespace {

class QueryWindowKilledWhileRunning : public StreamingQueryWindowTest {
protected:
    std::string OwnSpid()
    {
        RunBatch(window, "select @@spid as s");
        return Cells(ResultGrids(window).at(0)).at(0).at(0);
    }

    // Sixty-four rows come at once, then the scan goes on through a thousand
    // million combinations without finding more. The provider hands them on
    // in pages that go when full or, once it has waited, at every sixteenth.
    static constexpr const char* kSlowSelect =
        "select i.d, j.d from Digits a, Digits b, Digits c, Digits e, Digits f, Digits g, Digits h, Digits i, "
        "Digits j where a.d + b.d + c.d + e.d + f.d + g.d + h.d + i.d / 8 + j.d / 8 = 0";
};

// The window's session killed from another one while its batch runs: the
// batch ends with one message, the window says its session is closed, and it
// closes like any idle window.
TEST_F(QueryWindowKilledWhileRunning, TheBatchEndsOnceAndTheWindowCloses)
{
    struct Case {
        const char* what;
        const char* batch;
        // The batch's rows in the grid when the kill comes, at least: more
        // than the one row of the query before it.
        int rowsFirst;
        // And they have stopped coming: the worker waits in its move to the next row.
        bool rowsSettled;
    };
    const Case cases[] = {{"waiting on the server", "waitfor delay '00:00:20'\nselect 1", 0, false},
                          {"streaming rows", kLongSelect, 2, false},
                          {"waiting for the next rows", kSlowSelect, 16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartProgramIfClosed();
        if (HasFatalFailure())
            return;
        const std::string spid = OwnSpid();
        ClearOutput();
        TypeBatch(window, c.batch);
        PressKey(VK_F5);
        ASSERT_TRUE(window->m_bExecuting);
        ASSERT_TRUE(PumpUntil([&] { return GridRows() >= c.rowsFirst; }));
        if (c.rowsSettled) {
            ASSERT_TRUE(PumpUntil([&] {
                const int before = GridRows();
                Sleep(50);
                PumpApp();
                return GridRows() == before;
            }));
        }
        RunOnServer("kill " + spid);
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(std::string(window->m_strStatus), "Query batch completed with errors");
        EXPECT_EQ(OutputLines(), (std::vector<std::string>{"The connection was closed by the server."}));
        EXPECT_EQ(window->m_nConnectionState, ADODB::adStateClosed);
        // The typed batch is still the user's: the close asks about it once.
        EXPECT_TRUE(window->m_pQueryView->GetDocument()->IsModified());
        WindowAnswers answers;
        ASSERT_TRUE(CloseUntilGone(CloseBy::Window));
        EXPECT_EQ(answers.shown, 1);
    }
}

// The window makes the result's columns on its own thread, and the kill
// lands just before it does: the columns it cannot read show no box, and the
// broken link is said once, in the Output pane.
class KillBeforeTheColumns {
public:
    KillBeforeTheColumns(HWND hWnd, std::function<void()> kill) : m_hWnd(hWnd), m_kill(std::move(kill))
    {
        s_self = this;
        m_original = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KillBeforeTheColumns::Proc)));
    }
    ~KillBeforeTheColumns()
    {
        if (::IsWindow(m_hWnd))
            ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_original));
        s_self = nullptr;
    }
    bool killed = false;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        KillBeforeTheColumns& self = *s_self;
        if (message == WM_SETUP_RESULT_COLUMNS && !self.killed) {
            self.killed = true;
            self.m_kill();
        }
        return ::CallWindowProc(self.m_original, hWnd, message, wParam, lParam);
    }
    static KillBeforeTheColumns* s_self;
    HWND m_hWnd;
    std::function<void()> m_kill;
    WNDPROC m_original = nullptr;
};
KillBeforeTheColumns* KillBeforeTheColumns::s_self = nullptr;

TEST_F(QueryWindowKilledWhileRunning, AKillAsTheColumnsAreMadeShowsNoBox)
{
    const std::string spid = OwnSpid();
    ClearOutput();
    WindowAnswers answers;
    {
        KillBeforeTheColumns hook(window->GetSafeHwnd(), [&] {
            RunOnServer("kill " + spid);
            // The provider's thread closes the connection without the window's.
            for (int i = 0; i < 5000 && window->m_pConnection->GetState() != ADODB::adStateClosed; ++i)
                Sleep(2);
        });
        TypeBatch(window, kSlowSelect);
        PressKey(VK_F5);
        // On a slow build (the race checker's) the columns, and the kill with
        // them, can come while the key is still being handled: the batch has
        // then started and already ended.
        ASSERT_TRUE(window->m_bExecuting || hook.killed);
        ASSERT_TRUE(WaitForCompletion(window));
        EXPECT_TRUE(hook.killed);
    }
    PumpApp();
    EXPECT_EQ(answers.shown, 0);
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{"The connection was closed by the server."}));
    EXPECT_EQ(window->m_nConnectionState, ADODB::adStateClosed);
}

}  // namespace
}  // namespace querytest
