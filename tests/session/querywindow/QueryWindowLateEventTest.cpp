// The provider's end-of-execution event and the cancel worker of a batch
// arriving late: after the window completed the batch as cancelled, after the
// next batch has started, after the window has started closing. Each order is
// forced by holding the threads at the window's batch hooks.
#include "tests/session/querywindow/BatchThreadGate.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

using LateLines = std::vector<std::string>;
using LateCells = std::vector<std::vector<std::string>>;

class QueryWindowLateEvents : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        RunOnServerOnce("create table LateCounted (n int)\ninsert into LateCounted values (1)\n"
                        "insert into LateCounted values (2)\ninsert into LateCounted values (3)");
    }

    // F5 on a batch whose end-of-execution event the gate holds.
    void StartHeld(BatchThreadGate& events, const std::string& batch)
    {
        const int before = events.Arrived();
        TypeBatch(window, batch);
        PressKey(VK_F5);
        ASSERT_TRUE(window->m_bExecuting);
        ASSERT_TRUE(PumpUntil([&] { return events.Arrived() == before + 1; }));
    }

    void Let(BatchThreadGate& gate, int n)
    {
        const int before = gate.Left();
        gate.Let(n);
        ASSERT_TRUE(PumpUntil([&] { return gate.Left() == before + 1; }));
        PumpApp();
    }

    // The fetch worker of the window's last batch; a new worker replaces it.
    const CWinThread* FetchWorker()
    {
        std::lock_guard lock(window->RunState().threadsMutex);
        return window->RunState().pFetchThread.get();
    }

    std::string Status() const { return static_cast<const char*>(window->m_strStatus); }
};

// The event of a batch cancelled before the server answered comes after the
// window completed it: right away, while the next batch waits for its own
// event, or after the next batch has completed. It starts nothing, and the
// next batch reports its own count, not the cancelled one's.
TEST_F(QueryWindowLateEvents, EventOfACancelledBatchIsNeverTakenForTheNextOne)
{
    enum class Late { AfterTheCancel, BeforeTheNextBatchsEvent, AfterTheNextBatch };
    for (Late late : {Late::AfterTheCancel, Late::BeforeTheNextBatchsEvent, Late::AfterTheNextBatch}) {
        SCOPED_TRACE(static_cast<int>(late));
        BatchThreadGate events(batchhooks::SetExecuteCompleteHook);
        ClearOutput();
        StartHeld(events, "select 1 as a");
        Command(ID_QUERY_CANCEL);
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(Status(), "Query batch canceled");
        EXPECT_EQ(OutputLines(), (LateLines{"Query canceled by user."}));
        const CWinThread* workerBefore = FetchWorker();

        if (late == Late::AfterTheCancel) {
            Let(events, 1);
            EXPECT_FALSE(window->m_bExecuting);
            EXPECT_EQ(Status(), "Query batch canceled");
            EXPECT_EQ(OutputLines(), (LateLines{"Query canceled by user."}));
            EXPECT_EQ(FetchWorker(), workerBefore) << "the late event started a worker";
            continue;
        }
        ClearOutput();
        ExecuteAtOnce("update LateCounted set n = n");
        ASSERT_TRUE(PumpUntil([&] { return events.Arrived() == 2; }));
        if (late == Late::BeforeTheNextBatchsEvent) {
            Let(events, 1);
            EXPECT_TRUE(window->m_bExecuting) << "the late event completed the next batch";
            EXPECT_TRUE(OutputLines().empty());
            Let(events, 2);
        } else {
            Let(events, 2);
            ASSERT_TRUE(WaitForCompletion(window));
            Let(events, 1);
        }
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(Status(), "Query batch completed");
        EXPECT_EQ(OutputLines(), (LateLines{"[3 row(s) affected (application specific)]"}));
    }
}

// Parse asked for while a batch runs is refused in Output, and the running
// batch still ends with its own completion line: the refusal is no message of
// that batch.
TEST_F(QueryWindowLateEvents, ParseRefusedWhileABatchRunsLeavesThatBatchsCompletionAlone)
{
    BatchThreadGate events(batchhooks::SetExecuteCompleteHook);
    ClearOutput();
    StartHeld(events, "declare @x int");
    PressKey(VK_F5, true);
    Let(events, 1);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(Status(), "Query batch completed");
    EXPECT_EQ(OutputLines(), (LateLines{"The query window is running a batch. Try again when it has finished.",
                                        "The command(s) completed successfully."}));
}

// Pause before the server has answered has no worker to hold: it changes nothing.
TEST_F(QueryWindowLateEvents, PauseBeforeTheFetchWorkerStartsDoesNothing)
{
    BatchThreadGate events(batchhooks::SetExecuteCompleteHook);
    StartHeld(events, "select 1 as a");
    Command(ID_QUERY_PAUSE);
    EXPECT_FALSE(window->m_bPaused);
    Let(events, 1);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(Cells(ResultGrids(window).at(0)), (LateCells{{"1"}}));
    // The worker's main window is the query window: its boxes belong there.
    ASSERT_NE(FetchWorker(), nullptr);
    EXPECT_EQ(FetchWorker()->m_pMainWnd, window);
}

// The user cancels just as the batch ends: its worker completes it before the
// cancel worker has run, and the next batch starts. The late cancel neither
// marks nor stops that batch.
TEST_F(QueryWindowLateEvents, CancelArrivingAfterItsBatchEndedLeavesTheNextBatchAlone)
{
    BatchThreadGate events(batchhooks::SetExecuteCompleteHook);
    BatchThreadGate cancels(batchhooks::SetCancelHook);
    StartHeld(events, "select 1 as a");
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(PumpUntil([&] { return cancels.Arrived() == 1; }));
    EXPECT_EQ(Status(), "Attempting to cancel query batch...");
    {
        // The cancel worker's main window is the query window too.
        std::lock_guard lock(window->RunState().threadsMutex);
        ASSERT_NE(window->RunState().pCancelThread, nullptr);
        EXPECT_EQ(window->RunState().pCancelThread->m_pMainWnd, window);
    }
    Let(events, 1);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(Status(), "Query batch completed");
    EXPECT_EQ(OutputLines(), (LateLines{"[1 row(s) affected (application specific)]"}));

    ClearOutput();
    ExecuteAtOnce("select 7 as x");
    ASSERT_TRUE(PumpUntil([&] { return events.Arrived() == 2; }));
    Let(cancels, 1);
    EXPECT_TRUE(window->m_bExecuting) << "the late cancel completed the next batch";
    EXPECT_FALSE(window->RunState().bCancelled.load());
    EXPECT_EQ(Status(), "Executing query batch...");
    Let(events, 2);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(Status(), "Query batch completed");
    EXPECT_EQ(OutputLines(), (LateLines{"[1 row(s) affected (application specific)]"}));
    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(Cells(grids[0]), (LateCells{{"7"}}));
}

// The event comes after the window has gone, closed by itself, by Disconnect
// All or with the program: what the event uses outlives the window, and
// nothing is started.
TEST_F(QueryWindowLateEvents, EventAfterTheWindowStartedClosingFindsItGone)
{
    for (CloseBy close : {CloseBy::Window, CloseBy::DisconnectAll, CloseBy::Program}) {
        SCOPED_TRACE(static_cast<int>(close));
        RestartProgramIfClosed();
        ASSERT_FALSE(HasFatalFailure());
        BatchThreadGate events(batchhooks::SetExecuteCompleteHook);
        StartHeld(events, "select 1 as a");
        NothingToSave();
        ASSERT_TRUE(CloseUntilGone(close));
        Let(events, 1);
    }
    DropQuitMessages();
}

}  // namespace
}  // namespace querytest
