// Stopping a query window's batch in the ways a user meets: cancels that come
// before the server answers and the batch run right after them, a cancel of a
// paused batch, and Disconnect All or the program's close while rows stream in
// or wait behind a pause.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include "platform/controls/grid/GridAutomation.h"
#include "platform/mfc/CDocument.h"

namespace querytest {
namespace {

using StopLines = std::vector<std::string>;

class QueryWindowStop : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        // Ten rows joined six times over: a million rows that stream for a while.
        static bool made = false;
        if (made)
            return;
        made = true;
        RunOnServer("create table StopDigits (d int)\n"
                    "insert into StopDigits values (0)\ninsert into StopDigits values (1)\n"
                    "insert into StopDigits values (2)\ninsert into StopDigits values (3)\n"
                    "insert into StopDigits values (4)\ninsert into StopDigits values (5)\n"
                    "insert into StopDigits values (6)\ninsert into StopDigits values (7)\n"
                    "insert into StopDigits values (8)\ninsert into StopDigits values (9)\n");
    }

    static constexpr const char* kMillionRows =
        "select a.d, b.d, c.d, e.d, f.d, g.d from StopDigits a, StopDigits b, StopDigits c, StopDigits e, "
        "StopDigits f, StopDigits g";

    void StartMillionRows()
    {
        TypeBatch(window, kMillionRows);
        PressKey(VK_F5);
        ASSERT_TRUE(window->m_bExecuting);
        ASSERT_TRUE(PumpUntil([&] { return FirstGridRows() > 0; }));
    }

    int FirstGridRows()
    {
        const auto grids = ResultGrids(window);
        if (grids.empty())
            return 0;
        auto* control = dynamic_cast<tw::grid::GridControlObject*>(grids[0]->m_Grid.GetControlUnknown());
        return control ? control->Model()->Dataset().RowCount() : 0;
    }

    // Pauses and pumps until the worker has stopped adding rows.
    void PauseUntilTheRowsSettle()
    {
        Command(ID_QUERY_PAUSE);
        ASSERT_TRUE(window->m_bPaused);
        ASSERT_TRUE(PumpUntil([&] {
            const int before = FirstGridRows();
            Sleep(50);
            PumpApp();
            return FirstGridRows() == before;
        }));
    }

    // The Batch editor's text set as it is and Execute sent at once, with no
    // typing between the previous batch's end and this one's start.
    void ExecuteAtOnce(const char* text)
    {
        window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nBatchTab);
        window->m_pQueryView->GetBatchView()->GetEditCtrl()->SetText(text);
        Command(ID_QUERY_EXECUTE);
    }

    void Command(UINT nID) { window->SendMessage(WM_COMMAND, nID); }

    // Every query window's document left unmodified, as after a save.
    void NothingToSave()
    {
        POSITION pos = frame->m_QueryFrames.GetHeadPosition();
        while (pos != nullptr) {
            auto* pWindow = static_cast<CChildFrame*>(frame->m_QueryFrames.GetNext(pos));
            if (CDocument* pDoc = pWindow->GetActiveDocument())
                pDoc->SetModifiedFlag(FALSE);
        }
    }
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
    StartMillionRows();
    PauseUntilTheRowsSettle();
    const int held = FirstGridRows();
    Command(ID_QUERY_CANCEL);
    EXPECT_FALSE(window->m_bPaused) << "the cancel releases the pause";
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch canceled");
    EXPECT_EQ(OutputLines(), (StopLines{"Query canceled by user."}));
    EXPECT_LT(FirstGridRows(), 1000000);
    EXPECT_GE(FirstGridRows(), held);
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
    WindowAnswers answers;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "close program " << c.closeProgram << ", paused " << c.paused);
        if (frame == nullptr) {
            MSG msg;
            while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            }
            StartProgram();
            ASSERT_NE(frame, nullptr);
        }
        if (window == nullptr)
            window = OpenQueryWindow();
        ASSERT_NE(window, nullptr);
        StartMillionRows();
        if (c.paused)
            PauseUntilTheRowsSettle();
        NothingToSave();
        // Counted after a restart: the new main window is itself a captioned window.
        const int shownBefore = answers.shown;
        const HWND hWindow = window->GetSafeHwnd();
        const HWND hMain = frame->GetSafeHwnd();
        frame->SendMessage(c.closeProgram ? WM_CLOSE : WM_COMMAND, c.closeProgram ? 0 : ID_TW_DISCONNECT_ALL);
        window = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hWindow); }));
        if (c.closeProgram) {
            EXPECT_FALSE(::IsWindow(hMain));
            // The main window deleted itself with its window.
            frame = nullptr;
        } else {
            EXPECT_TRUE(::IsWindow(hMain));
            EXPECT_EQ(frame->GetQueryWindowCount(), 0);
        }
        EXPECT_EQ(answers.shown, shownBefore) << "nothing is asked";
    }
    // The program's close leaves its quit message for a loop that is not running.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

}  // namespace
}  // namespace querytest
