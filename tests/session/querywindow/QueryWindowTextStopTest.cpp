// Batches in text mode ("sp_helptext " first) stopped the ways a user stops
// them: cancels before the server answers and while the text arrives, pause
// and resume, and the window's close, Disconnect All and the program's close
// while the text streams in or waits behind a pause.
#include <algorithm>

#include "tests/session/querywindow/BatchThreadGate.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

using TextLines = std::vector<std::string>;

class QueryWindowTextStop : public StreamingQueryWindowTest {
protected:
    void SetUp() override
    {
        StreamingQueryWindowTest::SetUp();
        RunOnServerOnce("create procedure TextStopProc as select 1");
    }

    // The procedure's text, then the first column of a million rows.
    static constexpr const char* kLongText =
        "sp_helptext TextStopProc\n"
        "select a.d from Digits a, Digits b, Digits c, Digits e, Digits f, Digits g";

    // F5 on a text batch typed as it is.
    void StartText(const char* batch)
    {
        window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nBatchTab);
        CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
        pEdit->SetText(batch);
        pEdit->SetFocus();
        PressKey(VK_F5);
        ASSERT_TRUE(window->m_bExecuting);
        ASSERT_TRUE(window->m_bTextMode);
    }
    // The long text batch, pumped until the digits have begun to arrive.
    void StartLongText()
    {
        StartText(kLongText);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(PumpUntil([&] { return TextDigits() > 0; }));
    }

    std::string Text() { return static_cast<const char*>(window->GetTextResult()); }
    // The digits after the procedure's text.
    long TextDigits()
    {
        const std::string text = Text();
        const size_t start = text.find("\n\n");
        if (start == std::string::npos)
            return 0;
        return long(std::count_if(text.begin() + long(start), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
    }
    // The text of the window's one text tab, or why there is none.
    std::string ShownText()
    {
        CKtvPTabWnd& tabs = window->m_pResultView->GetTabControl();
        if (tabs.GetTabsNum() != 1)
            return "<" + std::to_string(tabs.GetTabsNum()) + " tabs>";
        auto* pView = dynamic_cast<CVelQryTextResultView*>(tabs.GetTabWnd(0));
        if (pView == nullptr)
            return "<not a text tab>";
        EXPECT_TRUE(pView->GetEditCtrl()->m_bReadOnly);
        return static_cast<const char*>(pView->GetEditCtrl()->GetText());
    }
    std::string Status() const { return static_cast<const char*>(window->m_strStatus); }

    // The window after a cancelled text batch: the cancel's message, text mode left.
    void ExpectCancelled()
    {
        EXPECT_EQ(Status(), "Query batch canceled");
        EXPECT_FALSE(window->m_bTextMode);
        EXPECT_EQ(OutputLines(), (TextLines{"Query canceled by user."}));
    }
    // The next batch, started at once, runs as usual in either mode.
    void ExpectTheNextBatchesRun()
    {
        ClearOutput();
        ExecuteAtOnce("sp_helptext TextStopProc");
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(Status(), "Query batch completed");
        EXPECT_EQ(Text().rfind("create procedure TextStopProc", 0), 0u) << Text();
        EXPECT_EQ(TextDigits(), 0);
        EXPECT_EQ(ShownText(), Text());
        ExecuteAtOnce("select 7 as x");
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(OutputLines(), (TextLines{"[1 row(s) affected (application specific)]"}));
        const auto grids = ResultGrids(window);
        ASSERT_EQ(grids.size(), 1u);
        EXPECT_EQ(Cells(grids[0]), (std::vector<std::vector<std::string>>{{"7"}}));
    }
};

TEST_F(QueryWindowTextStop, CancelWhileTheTextArrivesShowsTheTextSoFar)
{
    StartLongText();
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    ExpectCancelled();
    EXPECT_GT(TextDigits(), 0);
    EXPECT_LT(TextDigits(), kLongSelectRows);
    EXPECT_EQ(Text().rfind("create procedure TextStopProc", 0), 0u);
    EXPECT_EQ(ShownText(), Text());
    ExpectTheNextBatchesRun();
}

// Before the server answers: the end-of-execution event is held until the
// cancel has been carried out, and comes late.
TEST_F(QueryWindowTextStop, CancelsBeforeTheServerAnswersEndTheTextBatchFromTheCancel)
{
    for (int cancels : {1, 2}) {
        SCOPED_TRACE(cancels);
        ClearOutput();
        {
            BatchThreadGate events(batchhooks::SetExecuteCompleteHook);
            StartText("sp_helptext TextStopProc");
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(PumpUntil([&] { return events.Arrived() == 1; }));
            for (int i = 0; i < cancels; ++i)
                Command(ID_QUERY_CANCEL);
            ASSERT_TRUE(WaitForCompletion(window));
            PumpApp();
            ExpectCancelled();
            EXPECT_EQ(Text(), "");
            events.Let(1);
            ASSERT_TRUE(PumpUntil([&] { return events.Left() == 1; }));
            PumpApp();
            ExpectCancelled();
            EXPECT_EQ(Text(), "") << "the late event fetched the cancelled batch";
        }
        ExpectTheNextBatchesRun();
    }
}

TEST_F(QueryWindowTextStop, PauseHoldsTheTextAndResumeLetsItFinish)
{
    StartLongText();
    PauseUntilSettled([&] { return TextDigits(); });
    EXPECT_LT(TextDigits(), kLongSelectRows);
    EXPECT_TRUE(window->m_bExecuting);
    Command(ID_QUERY_PAUSE);
    EXPECT_FALSE(window->m_bPaused);
    ASSERT_TRUE(PumpUntil([&] { return !window->m_bExecuting; }, 120));
    PumpApp();
    EXPECT_EQ(Status(), "Query batch completed");
    EXPECT_EQ(TextDigits(), kLongSelectRows);
    const std::string text = Text();
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    EXPECT_EQ(ShownText(), text);
    EXPECT_TRUE(OutputLines().empty());
}

TEST_F(QueryWindowTextStop, CancelOfAPausedTextBatchLetsTheWorkerGo)
{
    StartLongText();
    PauseUntilSettled([&] { return TextDigits(); });
    const long held = TextDigits();
    Command(ID_QUERY_CANCEL);
    EXPECT_FALSE(window->m_bPaused) << "the cancel releases the pause";
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    ExpectCancelled();
    EXPECT_GE(TextDigits(), held);
    EXPECT_LT(TextDigits(), kLongSelectRows);
    EXPECT_EQ(ShownText(), Text());
    ExpectTheNextBatchesRun();
}

// The window's close, Disconnect All and the program's close take a window
// whose text streams in or waits behind a pause: the worker ends, the
// window goes and nothing is asked.
TEST_F(QueryWindowTextStop, ClosesEndAStreamingOrPausedTextBatch)
{
    struct Case {
        CloseBy close;
        bool paused;
    };
    const Case cases[] = {{CloseBy::Window, false},        {CloseBy::Window, true},
                          {CloseBy::DisconnectAll, false}, {CloseBy::DisconnectAll, true},
                          {CloseBy::Program, false},       {CloseBy::Program, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "close " << static_cast<int>(c.close) << ", paused " << c.paused);
        RestartProgramIfClosed();
        ASSERT_FALSE(HasFatalFailure());
        StartLongText();
        if (c.paused)
            PauseUntilSettled([&] { return TextDigits(); });
        NothingToSave();
        WindowAnswers answers;
        ASSERT_TRUE(CloseUntilGone(c.close));
        EXPECT_EQ(answers.shown, 0) << "nothing is asked";
    }
    DropQuitMessages();
}

}  // namespace
}  // namespace querytest
