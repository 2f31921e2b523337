// Closing a query window that still holds work of its Edit-Mode tab: text
// typed in the tab's editor since it was last run, and rows changed in its
// grid. Nothing is lost unasked, and a save that fails is told at once and
// keeps the window.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/MainFrameCommandIds.h"
#include "platform/comctl/dialogs/commdlg.h"
#include "platform/mfc/afxres.h"
#include "resources/resource.h"
#include "tests/session/editmode/EditModeFixture.h"

namespace querytest {
namespace {

namespace fs = std::filesystem;

const char* const kTextQuestion =
    "The text of the Edit-Mode tab has not been saved. Save it to a file before closing?\n"
    "Yes saves it, No lets it go, Cancel keeps the window open.";

enum class Close { CtrlF4, FileClose, DisconnectAll, FileExit, WindowsDialogClose };

struct CloseRoad {
    const char* name;
    Close close;
};

const CloseRoad kCloseRoads[] = {
    {"Ctrl+F4", Close::CtrlF4},
    {"File > Close", Close::FileClose},
    {"Session > Disconnect All", Close::DisconnectAll},
    {"File > Exit", Close::FileExit},
    {"Close in Window > Windows...", Close::WindowsDialogClose},
};

std::string FileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class EditModeClose : public EditModeTest {
protected:
    CKtvPEditCtrl* EditModeEditor() { return window->m_pQueryView->GetEditModeView()->GetEditCtrl(); }

    // A click into the Edit-Mode editor, then keys typed at the end of its text.
    void TypeInEditModeEditor(const std::string& keys)
    {
        CVelQryView* pQuery = window->m_pQueryView;
        pQuery->SetActiveView(pQuery->m_nEditModeTab);
        Pump();
        Click(EditModeEditor()->GetSafeHwnd(), 40, 8);
        Pump();
        PressKey(VK_END, true);
        TypeKeys(keys);
        Pump();
    }

    // Sends the close by the road with the answers queued by the caller; true
    // when the window went (and with File > Exit the program).
    bool CloseOn(Close close)
    {
        const HWND hWindow = window->GetSafeHwnd();
        const HWND hMain = frame->GetSafeHwnd();
        switch (close) {
        case Close::CtrlF4: PressKey(VK_F4, true); break;
        case Close::FileClose: frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE); break;
        case Close::DisconnectAll: frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL); break;
        case Close::FileExit: frame->SendMessage(WM_COMMAND, ID_APP_EXIT); break;
        case Close::WindowsDialogClose: frame->SendMessage(WM_COMMAND, ID_TW_WINDOWS_DIALOG); break;
        }
        PumpApp();
        if (::IsWindow(hWindow))
            return false;
        window = nullptr;
        if (!::IsWindow(hMain)) {
            frame = nullptr;
            DropQuitMessages();
        }
        return true;
    }

    // The answers to the close's windows: on the Windows dialog's road its
    // Close is pressed first and the dialog closed at the end.
    void Answer(Close close, std::vector<ModalStep> steps)
    {
        if (close == Close::WindowsDialogClose)
            Then(Press(IDC_KTVP_WINDOWS_CLOSE));
        for (ModalStep& step : steps)
            Then(std::move(step));
        if (close == Close::WindowsDialogClose)
            Then(Press(IDCANCEL));
    }

    // The message boxes seen, without the Windows dialog's own label.
    std::vector<std::string> Asked()
    {
        std::vector<std::string> texts = BoxTexts();
        if (!texts.empty() && texts.front() == "Select &window:")
            texts.erase(texts.begin());
        return texts;
    }
};

// Text typed in the Edit-Mode editor is no part of the window's script: every
// road that closes the window asks about it. Yes writes it to the file the
// user names, No lets it go and Cancel keeps the window with the text.
TEST_F(EditModeClose, TextTypedSinceTheLastRunIsAskedAboutOnEveryClose)
{
    const fs::path folder = fs::current_path() / "edit-mode texts";
    fs::create_directories(folder);
    int saved = 0;
    for (const CloseRoad& road : kCloseRoads) {
        for (int answer : {IDYES, IDNO, IDCANCEL}) {
            SCOPED_TRACE(std::string(road.name) + (answer == IDYES ? ", Yes" : answer == IDNO ? ", No" : ", Cancel"));
            RestartProgramIfClosed();
            RehookFrame();
            ASSERT_NE(OpenTable(), nullptr);
            TypeInEditModeEditor(" -- mine");
            const CString typed = EditModeEditor()->GetText();
            ASSERT_EQ(std::string(typed), "select * from " + table + " order by id -- mine");
            NothingToSave();
            seen.clear();
            const fs::path file = folder / ("text " + std::to_string(++saved) + ".sql");
            fs::remove(file);
            std::vector<ModalStep> steps{Press(answer)};
            if (answer == IDYES)
                steps.push_back(TypeAndPress(edt1, file.string(), IDOK));
            Answer(road.close, std::move(steps));
            const bool closed = CloseOn(road.close);
            EXPECT_EQ(StepsLeft(), 0u);
            EXPECT_EQ(Asked(), std::vector<std::string>{kTextQuestion});
            EXPECT_EQ(closed, answer != IDCANCEL);
            EXPECT_EQ(fs::exists(file), answer == IDYES);
            if (answer == IDYES) {
                EXPECT_EQ(FileText(file), std::string(typed));
            }
            if (answer != IDCANCEL || closed)
                continue;
            // Kept: the text is there, still unsaved, and the next close asks again.
            EXPECT_EQ(EditModeEditor()->GetText(), typed);
            seen.clear();
            Answer(road.close, {Press(IDNO)});
            EXPECT_TRUE(CloseOn(road.close));
            EXPECT_EQ(Asked(), std::vector<std::string>{kTextQuestion});
        }
    }
    RestartProgramIfClosed();
    RehookFrame();
}

// Yes with no file named (the dialog cancelled) saves nothing and loses
// nothing: the window stays with the text, and the next close asks again.
TEST_F(EditModeClose, YesWithoutAFileNamedKeepsTheWindowAndTheText)
{
    ASSERT_NE(OpenTable(), nullptr);
    TypeInEditModeEditor(" -- mine");
    const CString typed = EditModeEditor()->GetText();
    NothingToSave();
    Then(Press(IDYES));
    Then(Press(IDCANCEL));
    EXPECT_FALSE(CloseOn(Close::CtrlF4));
    EXPECT_EQ(StepsLeft(), 0u);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(EditModeEditor()->GetText(), typed);
    seen.clear();
    Then(Press(IDNO));
    EXPECT_TRUE(CloseOn(Close::CtrlF4));
    EXPECT_EQ(Asked(), std::vector<std::string>{kTextQuestion});
    RestartProgramIfClosed();
    RehookFrame();
}

// Only a change since the text was last run is at stake: the text as run, a
// change run again and a change undone close without the question.
TEST_F(EditModeClose, TextAsItWasLastRunClosesWithoutTheQuestion)
{
    enum class After { Run, TypedAndRunAgain, TypedAndUndone, TypedAndCleared };
    const struct {
        const char* name;
        After after;
    } cases[] = {
        {"the text as run", After::Run},
        {"typed, then run again", After::TypedAndRunAgain},
        {"typed, then undone", After::TypedAndUndone},
        {"typed, then cleared", After::TypedAndCleared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartProgramIfClosed();
        RehookFrame();
        ASSERT_NE(OpenTable(), nullptr);
        switch (c.after) {
        case After::Run: break;
        case After::TypedAndRunAgain:
            TypeInEditModeEditor(" -- again");
            PressKey(VK_F5);
            Pump();
            break;
        case After::TypedAndUndone:
            TypeInEditModeEditor("-");
            PressKey('Z', true);
            Pump();
            break;
        case After::TypedAndCleared:
            TypeInEditModeEditor(" -- gone");
            PressKey('A', true);
            PressKey(VK_DELETE);
            Pump();
            break;
        }
        NothingToSave();
        seen.clear();
        EXPECT_TRUE(CloseOn(Close::CtrlF4));
        EXPECT_TRUE(seen.empty()) << seen.front().text;
    }
    RestartProgramIfClosed();
    RehookFrame();
}

// Yes to the rows' question saves them before anything else is asked: a
// refused save is told at once in the server's words and keeps the window,
// the rows and the script unsaved, with no further question; a save that
// went through goes on to the script's question.
TEST_F(EditModeClose, RowsAreSavedBeforeTheNextQuestionAndARefusalEndsTheClose)
{
    table += "_checked";
    RunOnServer("create table " + table + " (id int, name varchar(20), qty int check (qty < 100))\n" +
                "insert into " + table + " values (1, 'a', 10)");
    const struct {
        const char* name;
        Close close;
        const char* qty;  // typed in the cell: 500 is refused, 50 saved
    } cases[] = {
        {"Ctrl+F4, refused", Close::CtrlF4, "500"},
        {"File > Close, refused", Close::FileClose, "500"},
        {"Disconnect All, refused", Close::DisconnectAll, "500"},
        {"File > Exit, refused", Close::FileExit, "500"},
        {"Ctrl+F4, saved", Close::CtrlF4, "50"},
        {"File > Exit, saved", Close::FileExit, "50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartProgramIfClosed();
        RehookFrame();
        RunOnServer("update " + table + " set qty = 10");
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        // The script typed in the Batch tab has its own question.
        TypeBatch(window, "select 'unsaved'");
        CDocument* pDoc = window->GetActiveDocument();
        ASSERT_TRUE(pDoc->IsModified());
        EditCell(pView, 0, "qty", c.qty);
        seen.clear();
        const std::string rowsQuestion = RowsQuestion(window);
        const bool refused = std::string(c.qty) == "500";
        // Yes to the rows; then the refusal's OK, or Cancel at the script's question.
        Answer(c.close, {Press(IDYES), Press(refused ? IDOK : IDCANCEL)});
        EXPECT_FALSE(CloseOn(c.close));
        EXPECT_EQ(StepsLeft(), 0u);
        const std::vector<std::string> asked = Asked();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0], rowsQuestion);
        if (refused)
            EXPECT_NE(asked[1].find("CHECK constraint"), std::string::npos) << asked[1];
        else
            EXPECT_EQ(asked[1].rfind("Save changes to ", 0), 0u) << asked[1];
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->GetEditModeGrid(), pView);
        EXPECT_EQ(GridRows(pView)[0][2], c.qty);
        EXPECT_EQ(SeenByAnotherConnection()[0][2], refused ? "10" : c.qty);
        EXPECT_TRUE(pDoc->IsModified()) << "the script is still unsaved";
        // Refused, the change is still there to be mended or let go.
        seen.clear();
        Answer(Close::CtrlF4, refused ? std::vector<ModalStep>{Press(IDNO), Press(IDNO)}
                                      : std::vector<ModalStep>{Press(IDNO)});
        EXPECT_TRUE(CloseOn(Close::CtrlF4));
        EXPECT_EQ(Asked().size(), refused ? 2u : 1u);
        EXPECT_EQ(SeenByAnotherConnection()[0][2], refused ? "10" : c.qty);
    }
    RestartProgramIfClosed();
    RehookFrame();
}

// Rows changed and text typed in the Edit-Mode editor are two pieces of work:
// every road that closes the window asks about both, the rows first, and the
// answer to the rows does not stand for the text.
TEST_F(EditModeClose, RowsAndTypedTextAreBothAskedAboutOnEveryClose)
{
    for (const CloseRoad& road : kCloseRoads) {
        for (int rowsAnswer : {IDYES, IDNO}) {
            SCOPED_TRACE(std::string(road.name) + (rowsAnswer == IDYES ? ", rows saved" : ", rows let go"));
            RestartProgramIfClosed();
            RehookFrame();
            RunOnServer("update " + table + " set qty = 1");
            CVelQryEditModeView* pView = OpenTable();
            ASSERT_NE(pView, nullptr);
            TypeInEditModeEditor(" -- mine");
            EditCell(pView, 0, "qty", "77");
            NothingToSave();
            seen.clear();
            const std::string rowsQuestion = RowsQuestion(window);
            // Cancel at the text's question keeps the window with its text.
            Answer(road.close, {Press(rowsAnswer), Press(IDCANCEL)});
            EXPECT_FALSE(CloseOn(road.close));
            EXPECT_EQ(StepsLeft(), 0u);
            EXPECT_EQ(Asked(), (std::vector<std::string>{rowsQuestion, kTextQuestion}));
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(SeenByAnotherConnection()[0][2], rowsAnswer == IDYES ? "77" : "1");
            EXPECT_TRUE(EditModeEditor()->IsModified()) << "the text is kept";
            seen.clear();
            Answer(Close::CtrlF4, rowsAnswer == IDYES ? std::vector<ModalStep>{Press(IDNO)}
                                                      : std::vector<ModalStep>{Press(IDNO), Press(IDNO)});
            EXPECT_TRUE(CloseOn(Close::CtrlF4));
        }
    }
    RestartProgramIfClosed();
    RehookFrame();
}

// A window whose batch is running is asked first what needs no stopped batch:
// the Edit-Mode tab's text, then the script's own text. Cancel at either
// keeps the window with its batch running, on every road; only a close that
// goes on stops the batch.
TEST_F(EditModeClose, CancelBeforeTheBatchIsStoppedLeavesItRunning)
{
    enum class Work { EditModeText, Script };
    const struct {
        const char* name;
        Work work;
    } works[] = {{"Edit-Mode text", Work::EditModeText}, {"the script", Work::Script}};
    for (const CloseRoad& road : kCloseRoads) {
        for (const auto& w : works) {
            SCOPED_TRACE(std::string(road.name) + ", " + w.name);
            RestartProgramIfClosed();
            RehookFrame();
            ASSERT_NE(OpenTable(), nullptr);
            if (w.work == Work::EditModeText)
                TypeInEditModeEditor(" -- mine");
            TypeBatch(window, "waitfor delay '00:05:00'");
            CDocument* pDoc = window->GetActiveDocument();
            if (w.work == Work::EditModeText)
                pDoc->SetModifiedFlag(FALSE);
            PressKey(VK_F5);
            ASSERT_TRUE(window->m_bExecuting);
            seen.clear();
            Answer(road.close, {Press(IDCANCEL)});
            EXPECT_FALSE(CloseOn(road.close));
            EXPECT_EQ(StepsLeft(), 0u);
            const std::vector<std::string> asked = Asked();
            ASSERT_EQ(asked.size(), 1u);
            if (w.work == Work::EditModeText)
                EXPECT_EQ(asked[0], kTextQuestion);
            else
                EXPECT_EQ(asked[0].rfind("Save changes to ", 0), 0u) << asked[0];
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->m_bExecuting) << "the batch runs on";
            EXPECT_FALSE(window->m_bCancelling);
            // The close said No to goes on: the batch is stopped and the window goes.
            seen.clear();
            Answer(Close::CtrlF4, {Press(IDNO)});
            EXPECT_TRUE(CloseOn(Close::CtrlF4));
            EXPECT_EQ(Asked().size(), 1u);
        }
    }
    RestartProgramIfClosed();
    RehookFrame();
}

}  // namespace
}  // namespace querytest
