// Cancel, pause and closing while a query window's batch runs.
#include <chrono>

#include "platform/ado/BatchCollector.h"
#include "platform/win32/user/NonClientPainter.h"
#include "session/ResultMemory.h"

#include "tests/session/querywindow/BatchThreadGate.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

class QueryWindowCancel : public StreamingQueryWindowTest {};

TEST_F(QueryWindowCancel, CancelWhileRowsArriveEndsTheBatchAsCanceled)
{
    StartLongSelect();
    Command(ID_QUERY_CANCEL);
    EXPECT_EQ(std::string(window->m_strStatus), "Attempting to cancel query batch...");
    // A second cancel changes nothing.
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch canceled");
    EXPECT_EQ(OutputLines(), (Lines{"Query canceled by user."}));
    EXPECT_LT(GridRows(), 1000000);
    // The window runs the next batch as usual.
    ClearOutput();
    RunBatch(window, "select 7 as x");
    EXPECT_EQ(OutputLines(), (Lines{"[1 row(s) affected (application specific)]"}));
}

TEST_F(QueryWindowCancel, CancelBeforeTheServerAnswersCompletesFromTheCancel)
{
    // The grid of the batch before must not pass for this one's.
    RunBatch(window, "select 5 as earlier");
    ASSERT_EQ(ResultGrids(window).size(), 1u);
    ClearOutput();
    TypeBatch(window, "waitfor delay '00:00:20'\nselect 1");
    PressKey(VK_F5);
    ASSERT_TRUE(window->m_bExecuting);
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch canceled");
    EXPECT_TRUE(ResultGrids(window).empty());
    EXPECT_EQ(std::string(window->m_strResultInfo), "Results Grid #0 of 0; 0 row(s); 0 col(s)");
    EXPECT_EQ(OutputLines(), (Lines{"Query canceled by user."}));
}

// A statement printing for ever holds its messages below the window until the
// bound: Cancel stops it at once all the same, the lines it printed before
// the cancel are its output in Output, and the window goes on.
TEST_F(QueryWindowCancel, CancelStopsAStatementPrintingForever)
{
    TypeBatch(window, "while 1=1 print 'x'");
    PressKey(VK_F5);
    ASSERT_TRUE(window->m_bExecuting);
    // The loop runs a while, its messages piling up below the window.
    const auto running = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    PumpUntil([&] { return std::chrono::steady_clock::now() > running; });
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch canceled");
    Lines printed = OutputLines();
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed.back(), "Query canceled by user.");
    printed.pop_back();
    EXPECT_EQ(printed, Lines(printed.size(), "x"));
    ClearOutput();
    RunBatch(window, "select 7 as x");
    EXPECT_EQ(OutputLines(), (Lines{"[1 row(s) affected (application specific)]"}));
}

// Lines a batch printed before it waits are the user's: Cancel shows them
// before its own line, once each, and the log holds them in that order.
TEST_F(QueryWindowCancel, CancelShowsTheLinesPrintedBeforeIt)
{
    // A batch first, so that the connection's messages of the logon are gone
    // and what the session holds below the window is this batch's lines alone.
    RunBatch(window, "select 1 as x");
    ClearOutput();
    auto heldBelow = [&] { return resultmemory::Held() - window->RunState().resultMemory.Held(); };
    const int64_t before = heldBelow();
    TypeBatch(window, "print 'first'\nprint 'second'\nwaitfor delay '00:10:00'");
    PressKey(VK_F5);
    ASSERT_TRUE(window->m_bExecuting);
    const tw::ado::ProviderMessage note{0, 0, 0, "01000", "ADODB.Recordset", "second"};
    ASSERT_TRUE(PumpUntil([&] { return heldBelow() >= before + 2 * tw::ado::BatchCollector::BytesFor(note); }))
        << heldBelow() << " held below the window, " << before << " before";
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch canceled");
    EXPECT_EQ(OutputLines(), (Lines{"first", "second", "Query canceled by user."}));
    EXPECT_EQ(std::string(window->GetMessages()), "first\n\nsecond\n\nQuery canceled by user.");
}

// Thousands of lines held below the window when Cancel comes go into Output
// in one pass: its scroll bar is drawn once for all of them, not for each.
TEST_F(QueryWindowCancel, TheLinesHeldBeforeACancelGoIntoOutputInOnePass)
{
    RunBatch(window, "select 1 as x");
    ClearOutput();
    auto heldBelow = [&] { return resultmemory::Held() - window->RunState().resultMemory.Held(); };
    const int64_t before = heldBelow();
    TypeBatch(window, "while 1=1 print 'x'");
    PressKey(VK_F5);
    ASSERT_TRUE(window->m_bExecuting);
    const tw::ado::ProviderMessage note{0, 0, 0, "01000", "ADODB.Recordset", "x"};
    ASSERT_TRUE(PumpUntil([&] { return heldBelow() >= before + 2000 * tw::ado::BatchCollector::BytesFor(note); }));
    tw::user::NonClientPainter::TakeScrollBarRedraws();
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    const size_t redraws = tw::user::NonClientPainter::TakeScrollBarRedraws();
    Lines printed = OutputLines();
    ASSERT_GE(printed.size(), 2001u);
    EXPECT_EQ(printed.back(), "Query canceled by user.");
    printed.pop_back();
    EXPECT_EQ(printed, Lines(printed.size(), "x"));
    EXPECT_LT(redraws, 20u) << "for " << printed.size() << " lines";
    EXPECT_EQ(std::string(window->GetMessages()).size(), printed.size() * 3 + std::string("Query canceled by user.").size());
}

TEST_F(QueryWindowCancel, CancelWhenIdleRunsNothing)
{
    Command(ID_QUERY_CANCEL);
    PumpApp();
    EXPECT_EQ(std::string(window->m_strStatus), "Ready");
    EXPECT_TRUE(OutputLines().empty());
}

TEST_F(QueryWindowCancel, PauseHoldsTheRowsAndResumeLetsThemFinish)
{
    StartLongSelect();
    Command(ID_QUERY_PAUSE);
    EXPECT_TRUE(window->m_bPaused);
    // The worker stops at its next block: the count settles.
    int settled = -1;
    ASSERT_TRUE(PumpUntil([&] {
        const int before = GridRows();
        Sleep(50);
        PumpApp();
        const bool same = GridRows() == before;
        settled = before;
        return same;
    }));
    EXPECT_LT(settled, 1000000);
    Command(ID_QUERY_PAUSE);
    EXPECT_FALSE(window->m_bPaused);
    ASSERT_TRUE(PumpUntil([&] { return !window->m_bExecuting; }, 120));
    PumpApp();
    EXPECT_EQ(GridRows(), 1000000);
    EXPECT_EQ(OutputLines(), (Lines{"[1000000 row(s) affected (application specific)]"}));
}

TEST_F(QueryWindowCancel, ClosingWhileFetchingOrPausedEndsTheWorkerAndTheWindow)
{
    for (bool paused : {false, true}) {
        CChildFrame* second = OpenQueryWindow();
        ASSERT_NE(second, nullptr);
        CChildFrame* first = window;
        window = second;
        StartLongSelect();
        if (paused)
            Command(ID_QUERY_PAUSE);
        const int before = frame->GetQueryWindowCount();
        // As after a save: nothing to ask about.
        window->GetActiveDocument()->SetModifiedFlag(FALSE);
        window->SendMessage(WM_CLOSE);
        PumpApp();
        EXPECT_EQ(frame->GetQueryWindowCount(), before - 1) << paused;
        window = first;
    }
}

TEST_F(QueryWindowCancel, ClosingWhileCancellingWaitsForTheCancelThenCloses)
{
    StartLongSelect();
    Command(ID_QUERY_CANCEL);
    window->GetActiveDocument()->SetModifiedFlag(FALSE);
    const HWND hWnd = window->GetSafeHwnd();
    window->SendMessage(WM_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hWnd); }));
    window = nullptr;
}


TEST_F(QueryWindowCancel, DisconnectAllMeetingACancellingWindowGoesOnWhenTheCancelHasRun)
{
    window->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    CChildFrame* idle = window;
    window = OpenQueryWindow();
    ASSERT_NE(window, nullptr);
    StartLongSelect();
    window->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    window->MDIActivate();
    Command(ID_QUERY_CANCEL);
    frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL);
    // Every query window goes once the cancel has been carried out.
    ASSERT_TRUE(PumpUntil([&] { return frame->GetQueryWindowCount() == 0; }));
    (void)idle;
    window = nullptr;
}

// A round of Disconnect All, or the program's close, that met a window still
// cancelling carries on when the cancel is carried out. When that happens
// under the save question of a later Disconnect All, the round that is up
// goes on: no second one asks about its window again and closes it behind the
// first question. The window is asked once and goes with its answer; the
// program then lives on, or closes when its close was the action pending.
TEST_F(QueryWindowCancel, ACancelCompletingUnderASaveQuestionOfDisconnectAllAsksNothingTwice)
{
    const struct {
        const char* name;
        bool programClose;  // the first round was the program's close
    } cases[] = {{"Disconnect All met the cancel", false}, {"the program's close met the cancel", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartProgramIfClosed();
        CChildFrame* typed = window;
        TypeBatch(typed, "select 'unsaved'");
        ASSERT_TRUE(typed->GetActiveDocument()->IsModified());
        window = OpenQueryWindow();
        ASSERT_NE(window, nullptr);
        CChildFrame* cancelling = window;
        const HWND hCancelling = cancelling->GetSafeHwnd();
        StartLongSelect();
        // As after a save: only the typed window has a question.
        cancelling->GetActiveDocument()->SetModifiedFlag(FALSE);
        {
            // The cancel is under way, not yet carried out, when the round meets the window.
            BatchThreadGate cancels(batchhooks::SetCancelHook);
            Command(ID_QUERY_CANCEL);
            // The program's close asks about the typed window too: its user keeps it.
            WindowAnswers keep({IDCANCEL});
            frame->SendMessage(c.programClose ? WM_CLOSE : WM_COMMAND, c.programClose ? WPARAM(0) : WPARAM(ID_TW_DISCONNECT_ALL));
            ASSERT_TRUE(::IsWindow(hCancelling));
            EXPECT_TRUE(cancelling->m_bDisconnectAllAfterBatch);
            EXPECT_EQ(cancelling->m_bCloseAppAfterBatch != FALSE, c.programClose);
            EXPECT_TRUE(::IsWindow(typed->GetSafeHwnd()));
            EXPECT_EQ(keep.shown, c.programClose ? 1 : 0);
            cancels.Let(1);
        }
        // The cancel is carried out; its news waits in the queue for the next loop.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        MSG msg;
        while (!::PeekMessage(&msg, hCancelling, WM_CANCEL_COMPLETED, WM_CANCEL_COMPLETED, PM_NOREMOVE)) {
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "the cancel was not carried out";
            ::Sleep(5);
        }

        typed->MDIActivate();
        const HWND hMain = frame->GetSafeHwnd();
        {
            WindowAnswers answers({IDNO});
            frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL);
            ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hMain) || frame->GetQueryWindowCount() == 0; }));
            PumpApp();
            EXPECT_EQ(answers.shown, 1) << "the typed window's question, once";
        }
        window = nullptr;
        EXPECT_EQ(::IsWindow(hMain) == FALSE, c.programClose);
        if (!::IsWindow(hMain)) {
            frame = nullptr;
            DropQuitMessages();
        } else {
            EXPECT_FALSE(frame->m_bDisconnectingAll);
        }
    }
}

// The program's close meets a window whose batch runs on (its own close was
// cancelled at the save question) and a window whose script was saved to a
// file and changed since: each window is asked about its own text, and
// Cancel at the second keeps both, each with its own text, file and title.
TEST_F(QueryWindowCancel, TheProgramsCloseAfterAStoppedBatchKeepsEachWindowItsOwnScript)
{
    CChildFrame* saved = window;
    TypeBatch(saved, "create view vG2 as select 1 as one");
    saved->m_pQueryView->SetActiveView(saved->m_pQueryView->m_nEditModeTab);
    PumpApp();
    CDocument* savedDoc = saved->m_pQueryView->GetDocument();
    ASSERT_TRUE(savedDoc->DoSave("ctrl_s_test.sql", TRUE));
    TypeBatch(saved, "create view vG2 as select 2 as two");
    ASSERT_TRUE(savedDoc->IsModified());

    window = OpenQueryWindow();
    ASSERT_NE(window, nullptr);
    CChildFrame* running = window;
    const HWND hRunning = running->GetSafeHwnd();
    TypeBatch(running, "declare @i int\nset @i = 0\nwhile @i < 100000\nbegin\nwaitfor delay '00:00:01'\nselect @i\nset @i = @i + 1\nend");
    PressKey(VK_F5);
    ASSERT_TRUE(running->m_bExecuting);
    ASSERT_TRUE(PumpUntil([&] { return ResultGrids(running).size() > 1; }));
    ASSERT_TRUE(running->m_pQueryView->GetDocument()->IsModified());
    {
        WindowAnswers keep({IDCANCEL});
        PressKey(VK_F4, true);
        ASSERT_TRUE(::IsWindow(hRunning));
    }
    {
        WindowAnswers answers(WindowAnswers::inTurn, {IDNO, IDCANCEL});
        frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
        PumpApp();
        ASSERT_EQ(answers.texts.size(), 2u);
        EXPECT_NE(answers.texts[0].find("Untitled"), std::string::npos) << answers.texts[0];
        EXPECT_EQ(answers.texts[1], "Save changes to " + std::string(savedDoc->GetTitle()) + "?");
        EXPECT_NE(answers.texts[1].find("ctrl_s_test.sql"), std::string::npos) << answers.texts[1];
    }
    // Cancel at the second question keeps both windows, the one said No to
    // with its batch still running.
    ASSERT_TRUE(::IsWindow(hRunning));
    EXPECT_TRUE(running->m_bExecuting);
    ASSERT_TRUE(::IsWindow(saved->GetSafeHwnd()));
    EXPECT_EQ(frame->GetQueryWindowCount(), 2);
    CString text = saved->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText();
    EXPECT_EQ(std::string(text), "create view vG2 as select 2 as two");
    text = running->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText();
    EXPECT_EQ(std::string(text).rfind("declare @i int", 0), 0u) << text;
    window = saved;
}

}  // namespace
}  // namespace querytest
