// Closing several query windows at once (Disconnect All, File > Exit, Close in
// Window > Windows...): every window is asked what needs no stopped batch
// before any batch is stopped or any window goes, so Cancel at any of those
// questions leaves every window and every batch as it was.
#include <filesystem>
#include <set>

#include "app/MainFrameCommandIds.h"
#include "platform/mfc/afxres.h"
#include "resources/resource.h"
#include "tests/session/editmode/EditModeFixture.h"

namespace querytest {
namespace {

namespace fs = std::filesystem;

const char* const kSeveralTextQuestion =
    "The text of the Edit-Mode tab has not been saved. Save it to a file before closing?\n"
    "Yes saves it, No lets it go, Cancel keeps the window open.";
const char* const kSeveralTransactionQuestion =
    "This window has an open transaction. Commit it before closing?\n"
    "Yes commits, No rolls it back, Cancel keeps the window open.";

enum class SeveralRoad { DisconnectAll, FileExit, WindowsDialog };

const char* SeveralRoadName(SeveralRoad road)
{
    switch (road) {
    case SeveralRoad::DisconnectAll: return "Disconnect All";
    case SeveralRoad::FileExit: return "File > Exit";
    case SeveralRoad::WindowsDialog: return "Close in Window > Windows...";
    }
    return "";
}

// What a window holds when the close comes.
enum class HeldWork { Nothing, Script, EditModeText };

struct HeldWindow {
    bool running;
    HeldWork work;
};

std::string HeldWindowName(const HeldWindow& held)
{
    const char* work = held.work == HeldWork::Nothing ? "saved" : held.work == HeldWork::Script ? "script unsaved" : "Edit-Mode text";
    return std::string(held.running ? "running, " : "idle, ") + work;
}

std::string SeveralAnswerName(int answer)
{
    return answer == IDYES ? "Yes" : answer == IDNO ? "No" : answer == IDCANCEL ? "Cancel" : "-";
}

class CloseSeveralWindows : public EditModeTest {
protected:
    // Two query windows: the one the close reaches first is active and its
    // file's name comes last in the Windows dialog's sorted list, which the
    // dialog closes from the end.
    void OpenTwo()
    {
        RestartProgramIfClosed();
        RehookFrame();
        second = window;
        first = OpenQueryWindow();
        ASSERT_NE(first, nullptr);
    }

    // The window given its work: a script typed (filed under `file`, so that
    // Yes saves it there) or text typed in its Edit-Mode editor, and a batch
    // started when it runs.
    void Prepare(CChildFrame* pWindow, const HeldWindow& held, const fs::path& file)
    {
        pWindow->MDIActivate();
        Pump();
        if (held.work == HeldWork::EditModeText) {
            CVelQryView* pQuery = pWindow->m_pQueryView;
            pQuery->SetActiveView(pQuery->m_nEditModeTab);
            Pump();
            Click(pQuery->GetEditModeView()->GetEditCtrl()->GetSafeHwnd(), 40, 8);
            Pump();
            TypeKeys("select 'mine'");
            Pump();
        }
        TypeBatch(pWindow, held.running ? "waitfor delay '00:05:00'" : "select 'typed'");
        CDocument* pDoc = pWindow->GetActiveDocument();
        fs::remove(file);
        pDoc->SetPathName(file.string().c_str(), FALSE);
        if (held.running) {
            PressKey(VK_F5);
            ASSERT_TRUE(pWindow->m_bExecuting);
        }
        pDoc->SetModifiedFlag(held.work == HeldWork::Script);
    }

    // The road taken with the answers to its questions queued.
    void CloseBy(SeveralRoad road, const std::vector<int>& answers)
    {
        if (road == SeveralRoad::WindowsDialog) {
            // Both windows chosen by the keys of the list, then Close.
            Then([this](HWND) {
                input.KeyStroke(VK_HOME);
                input.KeyDown(VK_SHIFT);
                input.KeyStroke(VK_END);
                input.KeyUp(VK_SHIFT);
            });
            Then(Press(IDC_KTVP_WINDOWS_CLOSE));
        }
        for (int answer : answers)
            Then(Press(answer));
        if (road == SeveralRoad::WindowsDialog)
            Then(Press(IDCANCEL));
        first->MDIActivate();
        Pump();
        switch (road) {
        case SeveralRoad::DisconnectAll: frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL); break;
        case SeveralRoad::FileExit: frame->SendMessage(WM_COMMAND, ID_APP_EXIT); break;
        case SeveralRoad::WindowsDialog: frame->SendMessage(WM_COMMAND, ID_TW_WINDOWS_DIALOG); break;
        }
        PumpApp();
    }

    // The message boxes seen, without the Windows dialog's own label.
    std::vector<std::string> Asked()
    {
        std::vector<std::string> texts = BoxTexts();
        if (!texts.empty() && texts.front() == "Select &window:")
            texts.erase(texts.begin());
        return texts;
    }

    // The question whether to save a window's script: it names the window by its title.
    static std::string ScriptQuestion(CChildFrame* pWindow)
    {
        CString title;
        pWindow->GetWindowText(title);
        return "Save changes to " + std::string(title.GetString()) + "?";
    }

    // The question a window holding this work asks first.
    static std::string QuestionOf(const HeldWindow& held, CChildFrame* pWindow)
    {
        if (held.work == HeldWork::EditModeText)
            return kSeveralTextQuestion;
        return ScriptQuestion(pWindow);
    }

    // Whatever the case left open goes, with nothing to ask.
    void CloseWhatIsLeft()
    {
        if (frame == nullptr)
            return;
        for (POSITION pos = frame->m_QueryFrames.GetHeadPosition(); pos != nullptr;) {
            auto* pWindow = static_cast<CChildFrame*>(frame->m_QueryFrames.GetNext(pos));
            pWindow->GetActiveDocument()->SetModifiedFlag(FALSE);
            pWindow->m_pQueryView->GetEditModeView()->GetEditCtrl()->SetSavePoint();
        }
        frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL);
        ASSERT_TRUE(PumpUntil([&] { return frame->GetQueryWindowCount() == 0; }));
        first = second = window = nullptr;
    }

    CChildFrame* first = nullptr;
    CChildFrame* second = nullptr;
};

// Roads x the window whose question is cancelled (or none) x what each
// window holds. A Cancel keeps both windows, their batches running and their
// work unsaved unless it was saved by its Yes; a round that goes on asks
// each question once and closes both.
TEST_F(CloseSeveralWindows, CancelAtAnyWindowsQuestionKeepsEveryWindowAndBatch)
{
    struct Case {
        SeveralRoad road;
        HeldWindow first;
        int firstAnswer;  // 0: the window has nothing to ask
        HeldWindow second;
        int secondAnswer;
    };
    const HeldWindow runningSaved{true, HeldWork::Nothing};
    const HeldWindow runningScript{true, HeldWork::Script};
    const HeldWindow runningText{true, HeldWork::EditModeText};
    const HeldWindow idleSaved{false, HeldWork::Nothing};
    const HeldWindow idleScript{false, HeldWork::Script};
    const HeldWindow idleText{false, HeldWork::EditModeText};
    std::vector<Case> cases;
    for (SeveralRoad road : {SeveralRoad::DisconnectAll, SeveralRoad::FileExit, SeveralRoad::WindowsDialog}) {
        // The second window's question cancelled.
        cases.push_back({road, runningSaved, 0, idleScript, IDCANCEL});
        cases.push_back({road, runningSaved, 0, runningScript, IDCANCEL});
        cases.push_back({road, idleSaved, 0, idleText, IDCANCEL});
        cases.push_back({road, runningScript, IDNO, idleScript, IDCANCEL});
        cases.push_back({road, runningScript, IDYES, runningText, IDCANCEL});
        cases.push_back({road, runningText, IDNO, idleScript, IDCANCEL});
        // The first window's question cancelled.
        cases.push_back({road, runningScript, IDCANCEL, runningSaved, 0});
        cases.push_back({road, idleText, IDCANCEL, runningScript, 0});
        // No Cancel: both go, each asked once.
        cases.push_back({road, runningScript, IDNO, runningScript, IDYES});
        cases.push_back({road, runningSaved, 0, idleText, IDNO});
    }
    const fs::path folder = fs::current_path() / "several windows";
    fs::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SeveralRoadName(c.road)) + "; first " + HeldWindowName(c.first) + ", " +
                     SeveralAnswerName(c.firstAnswer) + "; second " + HeldWindowName(c.second) + ", " +
                     SeveralAnswerName(c.secondAnswer));
        OpenTwo();
        ASSERT_FALSE(HasFatalFailure());
        const fs::path firstFile = folder / "w2.sql";
        const fs::path secondFile = folder / "w1.sql";
        Prepare(second, c.second, secondFile);
        Prepare(first, c.first, firstFile);
        ASSERT_FALSE(HasFatalFailure());
        const HWND hFirst = first->GetSafeHwnd();
        const HWND hSecond = second->GetSafeHwnd();
        const HWND hMain = frame->GetSafeHwnd();
        std::vector<int> answers;
        std::vector<std::string> expected;
        if (c.firstAnswer != 0) {
            answers.push_back(c.firstAnswer);
            expected.push_back(QuestionOf(c.first, first));
        }
        if (c.firstAnswer != IDCANCEL && c.secondAnswer != 0) {
            answers.push_back(c.secondAnswer);
            expected.push_back(QuestionOf(c.second, second));
        }
        const bool cancelled = c.firstAnswer == IDCANCEL || c.secondAnswer == IDCANCEL;
        seen.clear();
        CloseBy(c.road, answers);
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(Asked(), expected);
        if (!cancelled) {
            EXPECT_FALSE(::IsWindow(hFirst));
            EXPECT_FALSE(::IsWindow(hSecond));
            first = second = window = nullptr;
            if (c.road == SeveralRoad::FileExit) {
                EXPECT_FALSE(::IsWindow(hMain));
                frame = nullptr;
                DropQuitMessages();
            } else {
                ASSERT_TRUE(PumpUntil([&] { return frame->GetQueryWindowCount() == 0; }));
            }
            if (c.first.work == HeldWork::Script) {
                EXPECT_EQ(fs::exists(firstFile), c.firstAnswer == IDYES);
            }
            if (c.second.work == HeldWork::Script) {
                EXPECT_EQ(fs::exists(secondFile), c.secondAnswer == IDYES);
            }
            continue;
        }
        EXPECT_TRUE(::IsWindow(hFirst)) << "the first window is kept";
        EXPECT_TRUE(::IsWindow(hSecond)) << "the second window is kept";
        ASSERT_TRUE(::IsWindow(hMain)) << "the program is kept";
        for (const auto& [pWindow, hWindow, held, answer, file] :
             {std::make_tuple(first, hFirst, c.first, c.firstAnswer, firstFile),
              std::make_tuple(second, hSecond, c.second, c.secondAnswer, secondFile)}) {
            if (!::IsWindow(hWindow))
                continue;
            EXPECT_EQ(pWindow->m_bExecuting != FALSE, held.running) << "a running batch runs on";
            EXPECT_FALSE(pWindow->m_bCancelling);
            if (held.work == HeldWork::Script) {
                EXPECT_EQ(fs::exists(file), answer == IDYES) << "Yes saved the script at once";
                EXPECT_EQ(pWindow->GetActiveDocument()->IsModified() != FALSE, answer != IDYES);
            }
        }
        CloseWhatIsLeft();
        ASSERT_FALSE(HasFatalFailure());
    }
    RestartProgramIfClosed();
    RehookFrame();
}

// The questions that need a stopped batch come once every window has
// answered the others: a running window's open transaction is asked about
// after the other window's script, and Cancel there keeps that window (its
// batch stopped) and the one not closed yet, whose script is asked about
// again at the next close. An idle window's transaction is asked about with
// its script, and is neither committed nor rolled back when a later window's
// question is cancelled.
TEST_F(CloseSeveralWindows, TransactionsAreAskedAfterTheQuestionsThatNeedNoStop)
{
    RunOnServerOnce("create table SeveralWindowsRows (n int)");
    struct Case {
        SeveralRoad road;
        bool firstRunning;
        std::vector<int> answers;  // in the order asked
        std::vector<const char*> asked;
    };
    // Stands for the question about the second window's script, which names it by its title.
    const char* const script = "the script";
    const char* const transaction = kSeveralTransactionQuestion;
    std::vector<Case> cases;
    for (SeveralRoad road : {SeveralRoad::DisconnectAll, SeveralRoad::FileExit, SeveralRoad::WindowsDialog}) {
        cases.push_back({road, true, {IDNO, IDCANCEL}, {script, transaction}});
        cases.push_back({road, false, {IDYES, IDCANCEL}, {transaction, script}});
        cases.push_back({road, false, {IDNO, IDCANCEL}, {transaction, script}});
    }
    const fs::path folder = fs::current_path() / "several windows";
    fs::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SeveralRoadName(c.road)) + (c.firstRunning ? ", first running" : ", first idle") +
                     ", " + SeveralAnswerName(c.answers[0]));
        OpenTwo();
        ASSERT_FALSE(HasFatalFailure());
        first->MDIActivate();
        Pump();
        RunBatchAsIs(first, "begin transaction\ninsert into SeveralWindowsRows values (1)");
        Prepare(first, {c.firstRunning, HeldWork::Nothing}, folder / "w2.sql");
        Prepare(second, {false, HeldWork::Script}, folder / "w1.sql");
        ASSERT_FALSE(HasFatalFailure());
        const HWND hMain = frame->GetSafeHwnd();
        const HWND hFirst = first->GetSafeHwnd();
        const HWND hSecond = second->GetSafeHwnd();
        const std::string scriptQuestion = ScriptQuestion(second);
        std::vector<std::string> expected;
        for (const char* asked : c.asked)
            expected.push_back(asked == script ? scriptQuestion : std::string(asked));
        seen.clear();
        CloseBy(c.road, c.answers);
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(Asked(), expected);
        ASSERT_TRUE(::IsWindow(hMain)) << "the program is kept";
        const bool firstKept = ::IsWindow(hFirst);
        const bool secondKept = ::IsWindow(hSecond);
        EXPECT_TRUE(firstKept) << "Cancel at its transaction keeps the window";
        EXPECT_TRUE(secondKept) << "the window not closed yet is kept";
        if (firstKept) {
            EXPECT_FALSE(first->m_bExecuting);
            ADODB::_RecordsetPtr rs = first->m_pConnection->Execute("select @@TRANCOUNT", nullptr, ADODB::adCmdText);
            _variant_t value = rs->GetFields()->GetItem(_variant_t(0L))->GetValue();
            _variant_t count;
            VariantChangeType(&count, &value, 0, VT_I4);
            rs->Close();
            EXPECT_EQ(count.lVal, 1) << "the transaction is the window's still";
            first->MDIActivate();
            RunBatchAsIs(first, "rollback transaction");
            first->GetActiveDocument()->SetModifiedFlag(FALSE);
        }
        if (secondKept) {
            EXPECT_TRUE(second->GetActiveDocument()->IsModified());
            // The next close asks the kept window's script again.
            seen.clear();
            Then(Press(IDNO));
            frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL);
            PumpApp();
            EXPECT_EQ(Asked(), std::vector<std::string>{scriptQuestion});
        }
        CloseWhatIsLeft();
        ASSERT_FALSE(HasFatalFailure());
    }
    RestartProgramIfClosed();
    RehookFrame();
}

// A window holding both changed Edit-Mode rows and text typed in its
// Edit-Mode editor is asked about both on every road that closes several
// windows, the rows first, whichever window the round reaches first.
TEST_F(CloseSeveralWindows, RowsAndTypedTextAreBothAskedAbout)
{
    for (SeveralRoad road : {SeveralRoad::DisconnectAll, SeveralRoad::FileExit, SeveralRoad::WindowsDialog}) {
        for (bool heldByFirst : {true, false}) {
            SCOPED_TRACE(std::string(SeveralRoadName(road)) + (heldByFirst ? ", first window" : ", second window"));
            OpenTwo();
            ASSERT_FALSE(HasFatalFailure());
            CChildFrame* pHolding = heldByFirst ? first : second;
            window = pHolding;
            pHolding->MDIActivate();
            Pump();
            CVelQryEditModeView* pView = OpenTable();
            ASSERT_NE(pView, nullptr);
            EditCell(pView, 0, "qty", "33");
            CVelQryView* pQuery = pHolding->m_pQueryView;
            pQuery->SetActiveView(pQuery->m_nEditModeTab);
            Pump();
            Click(pQuery->GetEditModeView()->GetEditCtrl()->GetSafeHwnd(), 40, 8);
            Pump();
            PressKey(VK_END, true);
            TypeKeys(" -- mine");
            Pump();
            ASSERT_TRUE(pQuery->GetEditModeView()->GetEditCtrl()->IsModified());
            const fs::path folder = fs::current_path() / "several windows";
            fs::create_directories(folder);
            first->GetActiveDocument()->SetPathName((folder / "w2.sql").string().c_str(), FALSE);
            second->GetActiveDocument()->SetPathName((folder / "w1.sql").string().c_str(), FALSE);
            for (CChildFrame* pWindow : {first, second})
                pWindow->GetActiveDocument()->SetModifiedFlag(FALSE);
            const HWND hHolding = pHolding->GetSafeHwnd();
            const std::string rowsQuestion = RowsQuestion(pHolding);
            seen.clear();
            // No to the rows, Cancel at the text: the round stops with the window and its work.
            CloseBy(road, {IDNO, IDCANCEL});
            EXPECT_EQ(StepsLeft(), 0u);
            EXPECT_EQ(Asked(), (std::vector<std::string>{rowsQuestion, kSeveralTextQuestion}));
            ASSERT_TRUE(::IsWindow(hHolding));
            EXPECT_TRUE(pQuery->GetEditModeView()->GetEditCtrl()->IsModified()) << "the text is kept";
            Then(Press(IDNO));
            CloseWhatIsLeft();
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    RestartProgramIfClosed();
    RehookFrame();
}

// Rows said Yes to in one window while another of the round's windows holds
// their database in an open transaction: the save waits until that
// transaction has been ended as answered (committed or rolled back), asked
// before or after the rows, and the round closes both as answered.
TEST_F(CloseSeveralWindows, RowsHeldByAnotherWindowsTransactionAreSavedOnceItIsEndedAsAnswered)
{
    struct Case {
        SeveralRoad road;
        bool holderAskedFirst;
        int transactionAnswer;
    };
    std::vector<Case> cases;
    for (SeveralRoad road : {SeveralRoad::DisconnectAll, SeveralRoad::FileExit, SeveralRoad::WindowsDialog}) {
        cases.push_back({road, true, IDNO});
        cases.push_back({road, false, IDNO});
        cases.push_back({road, true, IDYES});
    }
    cases.push_back({SeveralRoad::DisconnectAll, false, IDYES});
    int qty = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SeveralRoadName(c.road)) +
                     (c.holderAskedFirst ? ", transaction asked first, " : ", rows asked first, ") +
                     SeveralAnswerName(c.transactionAnswer));
        OpenTwo();
        ASSERT_FALSE(HasFatalFailure());
        CChildFrame* holder = c.holderAskedFirst ? first : second;
        CChildFrame* rows = c.holderAskedFirst ? second : first;
        window = rows;
        rows->MDIActivate();
        Pump();
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        const std::string typed = std::to_string(++qty);
        EditCell(pView, 0, "qty", typed);
        holder->MDIActivate();
        Pump();
        RunBatchAsIs(holder, "begin tran update dbo.Customers set City = City where CustomerID = 1");
        // Named so that the Windows dialog reaches the first window first.
        const fs::path folder = fs::current_path() / "several windows";
        fs::create_directories(folder);
        first->GetActiveDocument()->SetPathName((folder / "w2.sql").string().c_str(), FALSE);
        second->GetActiveDocument()->SetPathName((folder / "w1.sql").string().c_str(), FALSE);
        for (CChildFrame* pWindow : {first, second})
            pWindow->GetActiveDocument()->SetModifiedFlag(FALSE);
        seen.clear();
        const std::string rowsQuestion = RowsQuestion(rows);
        const std::vector<int> answers =
            c.holderAskedFirst ? std::vector<int>{c.transactionAnswer, IDYES} : std::vector<int>{IDYES, c.transactionAnswer};
        const std::vector<std::string> expected =
            c.holderAskedFirst ? std::vector<std::string>{kSeveralTransactionQuestion, rowsQuestion}
                               : std::vector<std::string>{rowsQuestion, kSeveralTransactionQuestion};
        const HWND hFirst = first->GetSafeHwnd();
        const HWND hSecond = second->GetSafeHwnd();
        const HWND hMain = frame->GetSafeHwnd();
        const HWND hHolder = holder->GetSafeHwnd();
        const HWND hRows = rows->GetSafeHwnd();
        CloseBy(c.road, answers);
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(Asked(), expected);
        const bool bothGone = !::IsWindow(hFirst) && !::IsWindow(hSecond);
        EXPECT_TRUE(bothGone) << "the round goes on as answered";
        if (!bothGone) {
            // What was kept goes with its rows let go and its transaction rolled back.
            ASSERT_TRUE(::IsWindow(hMain));
            if (::IsWindow(hHolder))
                holder->m_pConnection->Execute("rollback", nullptr, ADODB::adCmdText);
            if (::IsWindow(hRows))
                Then(Press(IDNO));
            CloseWhatIsLeft();
            ASSERT_FALSE(HasFatalFailure());
            continue;
        }
        first = second = window = nullptr;
        if (c.road == SeveralRoad::FileExit) {
            EXPECT_FALSE(::IsWindow(hMain));
            frame = nullptr;
            DropQuitMessages();
        }
        EXPECT_EQ(SeenByAnotherConnection()[0][2], typed) << "the rows were saved";
    }
    RestartProgramIfClosed();
    RehookFrame();
}

// Both windows hold changed Edit-Mode rows: on every road that closes them
// the question about the rows names the window it is about by its title, so
// that the user knows whose rows a Yes would save.
TEST_F(CloseSeveralWindows, TheRowsQuestionNamesItsWindowByTitle)
{
    enum class Road { DisconnectKey, DisconnectAll, FileExit, WindowsDialog };
    const struct {
        const char* name;
        Road road;
        bool both;  // whether the road closes both windows
    } roads[] = {
        {"Ctrl+F4 (Disconnect)", Road::DisconnectKey, false},
        {"Disconnect All", Road::DisconnectAll, true},
        {"File > Exit", Road::FileExit, true},
        {"Close in Window > Windows...", Road::WindowsDialog, true},
    };
    const auto question = [](CChildFrame* pWindow) {
        CString title;
        pWindow->GetWindowText(title);
        return "Save changes to the rows of the Edit-Mode tab of \"" + std::string(title.GetString()) + "\"?";
    };
    for (const auto& c : roads) {
        SCOPED_TRACE(c.name);
        OpenTwo();
        ASSERT_FALSE(HasFatalFailure());
        // The program numbers its windows' titles; the fixture opens each as the first.
        first->GetActiveDocument()->SetTitle(first->m_strDataSource + " - Untitled_2 - (New Query)");
        for (CChildFrame* pWindow : {second, first}) {
            window = pWindow;
            pWindow->MDIActivate();
            Pump();
            CVelQryEditModeView* pView = OpenTable();
            ASSERT_NE(pView, nullptr);
            EditCell(pView, pWindow == first ? 0 : 1, "qty", "77");
        }
        ASSERT_NE(question(first), question(second));
        std::vector<std::string> expected = {question(first)};
        if (c.both)
            expected.push_back(question(second));
        seen.clear();
        if (c.road == Road::DisconnectKey) {
            Then(Press(IDNO));
            first->MDIActivate();
            Pump();
            PressKey(VK_F4, true);
        } else {
            CloseBy(c.road == Road::DisconnectAll ? SeveralRoad::DisconnectAll
                    : c.road == Road::FileExit    ? SeveralRoad::FileExit
                                                  : SeveralRoad::WindowsDialog,
                    {IDNO, IDNO});
        }
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(Asked(), expected);
        if (c.both) {
            first = second = window = nullptr;
            if (c.road == Road::FileExit) {
                frame = nullptr;
                DropQuitMessages();
            }
        } else {
            Then(Press(IDNO));
            CloseWhatIsLeft();
        }
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(SeenByAnotherConnection(), (EditRows{{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}}))
            << "No saved nothing";
    }
    RestartProgramIfClosed();
    RehookFrame();
}

// Both windows hold a changed script filed under a name: on every road that
// asks whether to save it, the question names the window as its title does
// (the server, the file's name, numbered when two windows hold one file), so
// that the user knows whose script a Yes would write.
TEST_F(CloseSeveralWindows, TheScriptQuestionNamesItsWindowByTitle)
{
    enum class Road { CloseBox, CtrlF4, FileClose, DisconnectAll, FileExit, WindowsDialog };
    const struct {
        const char* name;
        Road road;
    } roads[] = {
        {"the close box", Road::CloseBox},
        {"Ctrl+F4", Road::CtrlF4},
        {"File > Close", Road::FileClose},
        {"Disconnect All", Road::DisconnectAll},
        {"File > Exit", Road::FileExit},
        {"Close in Window > Windows...", Road::WindowsDialog},
    };
    const auto question = [](CChildFrame* pWindow) { return ScriptQuestion(pWindow); };
    const fs::path folder = fs::current_path() / "several windows";
    fs::create_directories(folder);
    for (const bool oneFile : {false, true}) {
        for (const auto& c : roads) {
            SCOPED_TRACE(std::string(c.name) + (oneFile ? ", both windows on one file" : ", a file each"));
            OpenTwo();
            ASSERT_FALSE(HasFatalFailure());
            Prepare(second, {false, HeldWork::Script}, folder / "w1.sql");
            Prepare(first, {false, HeldWork::Script}, folder / (oneFile ? "w1.sql" : "w2.sql"));
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_NE(question(first), question(second));
            std::set<std::string> expected;
            seen.clear();
            switch (c.road) {
            case Road::CloseBox:
            case Road::CtrlF4:
            case Road::FileClose:
                // Each window closed in turn, Cancel at its question.
                for (CChildFrame* pWindow : {first, second}) {
                    expected.insert(question(pWindow));
                    Then(Press(IDCANCEL));
                    pWindow->MDIActivate();
                    Pump();
                    if (c.road == Road::CloseBox)
                        pWindow->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
                    else if (c.road == Road::CtrlF4)
                        PressKey(VK_F4, true);
                    else
                        frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
                    PumpApp();
                }
                break;
            default:
                // No to one, Cancel at the other: both are asked, and both kept.
                expected = {question(first), question(second)};
                CloseBy(c.road == Road::DisconnectAll ? SeveralRoad::DisconnectAll
                        : c.road == Road::FileExit    ? SeveralRoad::FileExit
                                                      : SeveralRoad::WindowsDialog,
                        {IDNO, IDCANCEL});
                break;
            }
            EXPECT_EQ(StepsLeft(), 0u);
            const std::vector<std::string> asked = Asked();
            EXPECT_EQ(asked.size(), 2u);
            EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), expected);
            CloseWhatIsLeft();
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    RestartProgramIfClosed();
    RehookFrame();
}

}  // namespace
}  // namespace querytest
