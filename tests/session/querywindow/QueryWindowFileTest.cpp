// A query window's script in a file: opening fills the Batch editor only, and
// saving writes it back as it was read.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "platform/display/InputInjector.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"
#include "session/TarnwickDoc.h"
#include "tests/support/SocketFile.h"

namespace querytest {
namespace {

std::string FileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class QueryWindowFile : public QueryWindowTest {
protected:
    // The file dragged from a file manager and dropped on the middle of the main window.
    void DropOnMainWindow(const std::string& path)
    {
        CRect client;
        frame->GetClientRect(&client);
        CPoint at = client.CenterPoint();
        frame->ClientToScreen(&at);
        tw::display::InputInjector().DropFiles(at.x, at.y, {std::filesystem::absolute(path).string()});
    }

    // Opens the file on every road a user has, the window's text changed and
    // not saved: each time the one box shown must be the refusal (nothing is
    // asked first) and the window keeps its text, still unsaved. `check`
    // looks at what the box said.
    void RefusedOnEveryRoad(const std::string& path, const std::function<void(const std::string&)>& check)
    {
        tw::test::App().AddToRecentFileList(path.c_str());
        TypeBatch(window, "select 'typed'");
        CDocument* pDoc = window->m_pQueryView->GetDocument();
        pDoc->SetModifiedFlag(TRUE);
        struct Road {
            const char* name;
            std::function<void()> open;
        };
        const Road roads[] = {
            {"the document", [&] { EXPECT_FALSE(pDoc->OnOpenDocument(path.c_str())); }},
            {"File > Open", [&] { tw::test::App().OpenDocumentFile(path.c_str()); }},
            {"recent files", [&] { frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1); }},
            {"a drop on the main window", [&] { DropOnMainWindow(path); }},
        };
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            WindowAnswers answers({IDNO, IDOK});
            road.open();
            PumpApp();
            ASSERT_EQ(answers.shown, 1);
            const std::string& said = answers.texts.front();
            EXPECT_EQ(said.find("Save changes"), std::string::npos) << said;
            EXPECT_EQ(said.find("bad_alloc"), std::string::npos) << said;
            check(said);
            CString text = window->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText();
            EXPECT_EQ(std::string(text), "select 'typed'");
            EXPECT_TRUE(pDoc->IsModified());
        }
    }
};

TEST_F(QueryWindowFile, AScriptSavedAndReopenedKeepsItsBytesAndFillsOnlyTheBatchEditor)
{
    const std::string script = "select 1\r\n-- a comment\r\nselect 'two'\r\n";
    {
        std::ofstream file("script.sql", std::ios::binary);
        file << script;
    }
    CDocument* pDoc = window->m_pQueryView->GetDocument();
    ASSERT_TRUE(pDoc->OnOpenDocument("script.sql"));
    CString batch = window->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText();
    batch.Replace("\r\n", "\n");
    EXPECT_EQ(std::string(batch), "select 1\n-- a comment\nselect 'two'\n");
    EXPECT_EQ(window->m_pQueryView->GetEditModeView()->GetEditCtrl()->GetTextLength(), 0);

    ASSERT_TRUE(pDoc->DoSave("copy.sql", TRUE));
    EXPECT_EQ(FileBytes("copy.sql"), script);
}

// A file far larger than an editor may hold (sparse: nothing is written) is
// refused before it is read, whichever road opens it: the box names the file,
// its size and why.
TEST_F(QueryWindowFile, AFileTooLargeForTheEditorIsRefusedBeforeItIsRead)
{
    const char* huge = "huge.sql";
    {
        std::ofstream file(huge, std::ios::binary);
        file << "select 'never read'\r\n";
    }
    std::filesystem::resize_file(huge, std::uintmax_t(2) << 30);
    RefusedOnEveryRoad(huge, [](const std::string& said) {
        EXPECT_NE(said.find("huge.sql"), std::string::npos) << said;
        EXPECT_NE(said.find("2048 MB"), std::string::npos) << said;
        EXPECT_NE(said.find("too large"), std::string::npos) << said;
    });
    std::filesystem::remove(huge);
}

// A name that is no file of text (a pipe nobody writes to, a socket, an
// endless device, a folder) is refused at once on every road, named, with
// what it is: nothing waits on it or reads it.
TEST_F(QueryWindowFile, ANameThatIsNoFileIsRefusedAtOnceOnEveryRoad)
{
    ASSERT_EQ(mkfifo("pipe.sql", 0600), 0);
    const tw::test::SocketFile socketFile("socket.sql");
    ASSERT_TRUE(socketFile.Bound());
    std::filesystem::create_directory("folder.sql");
    struct Case {
        const char* path;
        const char* kind;
    };
    const Case cases[] = {
        {"pipe.sql", "a named pipe"},
        {"socket.sql", "a socket"},
        {"/dev/zero", "a device"},
        {"folder.sql", "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RefusedOnEveryRoad(c.path, [&](const std::string& said) {
            EXPECT_NE(said.find(std::filesystem::path(c.path).filename().string() + "\""), std::string::npos) << said;
            EXPECT_NE(said.find(std::string("it is ") + c.kind), std::string::npos) << said;
        });
    }
    std::filesystem::remove("pipe.sql");
    std::filesystem::remove("socket.sql");
    std::filesystem::remove("folder.sql");
}

// A file that is not there (a recent file deleted since, a folder gone) is
// said to be missing before anything is asked, on every road: the window's
// unsaved text is not put in question for a file that cannot come.
TEST_F(QueryWindowFile, AFileThatIsNotThereIsToldBeforeTheSaveQuestion)
{
    struct Case {
        const char* path;
        const char* told;  // the framework's words for the file it cannot open
    };
    const Case cases[] = {
        {"gone.sql", "gone.sql was not found."},
        {"gone-folder/gone.sql", "gone-folder/gone.sql contains an invalid path."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The recent files and a drop hold the whole path.
        RefusedOnEveryRoad(c.path, [&](const std::string& said) {
            const std::string told = c.told;
            const bool whole = said.size() > told.size() &&
                               said.compare(said.size() - told.size() - 1, std::string::npos, "/" + told) == 0;
            EXPECT_TRUE(said == told || whole) << said;
        });
    }
}

// A script opened while the active window's batch runs goes into a window of
// its own on the same connection, on every road: the running window keeps
// the text its results belong to, unsaved and unasked, and runs on.
TEST_F(QueryWindowFile, AScriptOpenedWhileTheBatchRunsOpensInANewWindow)
{
    const std::string path = (std::filesystem::current_path() / "while-running.sql").string();
    std::ofstream(path, std::ios::binary) << "select 'from the file' as origin\r\n";
    struct Road {
        const char* name;
        std::function<void()> open;
    };
    const Road roads[] = {
        {"File > Open", [&] { tw::test::App().OpenDocumentFile(path.c_str()); }},
        {"recent files",
         [&] {
             tw::test::App().AddToRecentFileList(path.c_str());
             frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
         }},
        {"a drop on the main window", [&] { DropOnMainWindow(path); }},
    };
    const std::string running = "waitfor delay '00:10:00'\nselect 'running' as here";
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        frame->MDIActivate(window);
        PumpApp();
        TypeBatch(window, running);
        PressKey(VK_F5);
        ASSERT_TRUE(window->m_bExecuting);
        CDocument* pRunning = window->m_pQueryView->GetDocument();
        {
            WindowAnswers answers({IDNO});
            road.open();
            PumpApp();
            EXPECT_EQ(answers.shown, 0) << (answers.texts.empty() ? "" : answers.texts.front());
        }
        auto* opened = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
        ASSERT_NE(opened, nullptr);
        EXPECT_NE(opened, window) << "the running window took the file in";
        CString text = opened->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText();
        text.Replace("\r\n", "\n");
        EXPECT_EQ(std::string(text), "select 'from the file' as origin\n");
        EXPECT_EQ(std::string(opened->m_pQueryView->GetDocument()->GetPathName()), path);
        EXPECT_EQ(std::string(opened->m_strConnectString), std::string(window->m_strConnectString));
        EXPECT_NE(opened->m_pConnection, nullptr);
        EXPECT_EQ(std::string(window->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText()), running);
        EXPECT_TRUE(pRunning->IsModified());
        EXPECT_TRUE(window->m_bExecuting) << "the batch ran on";
        if (opened != window) {
            opened->SendMessage(WM_CLOSE);
            PumpApp();
        }
        frame->MDIActivate(window);
        Command(ID_QUERY_CANCEL);
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
    }
}

// Three windows holding one file (each saved under its name), each changed:
// their titles tell them apart, and the question whether to save names the
// window it is about by its title, on every road that asks it.
TEST_F(QueryWindowFile, TheSaveQuestionNamesWhichOfTheWindowsHoldingOneFileItIsAbout)
{
    const std::string path = (std::filesystem::current_path() / "same.sql").string();
    const std::string other = (std::filesystem::current_path() / "other.sql").string();
    std::ofstream(path, std::ios::binary) << "select 'same'\r\n";
    std::ofstream(other, std::ios::binary) << "select 'other'\r\n";
    std::vector<CChildFrame*> windows = {window, OpenQueryWindow(), OpenQueryWindow()};
    for (CChildFrame* each : windows) {
        ASSERT_NE(each, nullptr);
        frame->MDIActivate(each);
        PumpApp();
        TypeBatch(each, "select 'same'");
        ASSERT_TRUE(each->m_pQueryView->GetDocument()->DoSave(path.c_str(), TRUE));
        ASSERT_EQ(frame->MDIGetActive(), each);
        TypeBatch(each, "select 'changed'");
    }
    std::set<std::string> titles;
    for (CChildFrame* each : windows)
        titles.insert(std::string(each->m_pQueryView->GetDocument()->GetTitle()));
    EXPECT_EQ(titles.size(), windows.size()) << "the tabs tell the windows apart";
    struct Road {
        const char* name;
        std::function<void(CChildFrame*)> ask;
    };
    const Road roads[] = {
        {"another file opened into it", [&](CChildFrame*) { tw::test::App().OpenDocumentFile(other.c_str()); }},
        {"its close", [&](CChildFrame* each) { each->SendMessage(WM_CLOSE); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        std::set<std::string> asked;
        for (CChildFrame* each : windows) {
            frame->MDIActivate(each);
            PumpApp();
            WindowAnswers answers({IDCANCEL});
            road.ask(each);
            PumpApp();
            ASSERT_EQ(answers.shown, 1);
            CDocument* pDoc = each->m_pQueryView->GetDocument();
            EXPECT_EQ(answers.texts.front(), "Save changes to " + std::string(pDoc->GetTitle()) + "?");
            asked.insert(answers.texts.front());
            EXPECT_TRUE(pDoc->IsModified());
        }
        EXPECT_EQ(asked.size(), windows.size()) << "each question names its own window";
    }
    for (CChildFrame* each : windows)
        each->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
}

// The window's file holds its Batch script: a save asked for with the
// Edit-Mode tab in front brings the Batch tab forward before it asks for a
// name or writes, so the user sees which text goes into the file.
TEST_F(QueryWindowFile, ASaveFromTheEditModeTabShowsTheScriptItSaves)
{
    const std::string saved = (std::filesystem::current_path() / "saved-script.sql").string();
    struct Road {
        const char* name;
        bool bSavedBefore;  // the window has a file already
        std::function<void()> save;
        int boxes;  // the Save As dialog, answered Cancel
    };
    const Road roads[] = {
        {"Ctrl+S on a window never saved", false, [&] { PressKey('S', true); }, 1},
        {"File > Save As", true, [&] { window->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS); }, 1},
        {"Ctrl+S on a saved window", true, [&] { PressKey('S', true); }, 0},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        CDocument* pDoc = window->m_pQueryView->GetDocument();
        TypeBatch(window, "select 'the script'");
        if (road.bSavedBefore) {
            ASSERT_TRUE(pDoc->DoSave(saved.c_str(), TRUE));
        }
        TypeBatch(window, "select 'the script, changed'");
        window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nEditModeTab);
        PumpApp();
        ASSERT_EQ(window->m_pQueryView->GetActiveView(), window->m_pQueryView->GetEditModeView());
        {
            WindowAnswers answers({IDCANCEL});
            road.save();
            PumpApp();
            EXPECT_EQ(answers.shown, road.boxes);
        }
        EXPECT_EQ(window->m_pQueryView->GetActiveView(), window->m_pQueryView->GetBatchView())
            << "the Edit-Mode tab stayed in front";
        if (road.boxes == 0) {
            EXPECT_EQ(FileBytes(saved.c_str()), "select 'the script, changed'");
        }
        pDoc->SetModifiedFlag(FALSE);
        window->SendMessage(WM_CLOSE);
        PumpApp();
        window = OpenQueryWindow();
        ASSERT_NE(window, nullptr);
    }
}

int QueryDocuments()
{
    int count = 0;
    CMultiDocTemplate* pTemplate = tw::test::App().m_pQueryTemplate;
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != nullptr; pTemplate->GetNextDoc(pos))
        ++count;
    return count;
}

// Cancel at the question whether to save the window's text opens nothing: the
// window keeps its text, no window without a connection appears, and the file
// stays in the recent-file list for a later try.
TEST_F(QueryWindowFile, CancelAtTheSaveQuestionOfARecentFileOpensNothing)
{
    {
        std::ofstream file("recent.sql", std::ios::binary);
        file << "select 'from the file'\r\n";
    }
    tw::test::App().AddToRecentFileList("recent.sql");
    TypeBatch(window, "select 'typed'");
    ASSERT_TRUE(window->m_pQueryView->GetDocument()->IsModified());
    const int before = QueryDocuments();
    {
        WindowAnswers answers({IDCANCEL});
        frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
        PumpApp();
        EXPECT_EQ(answers.shown, 1);
    }
    EXPECT_EQ(QueryDocuments(), before);
    EXPECT_EQ(frame->MDIGetActive(), window);
    CString text = window->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText();
    EXPECT_EQ(std::string(text), "select 'typed'");
    ASSERT_NE(tw::test::App().m_pRecentFileList, nullptr);
    EXPECT_NE(std::string((*tw::test::App().m_pRecentFileList)[0]).find("recent.sql"), std::string::npos);
}

// A script opened into the window (its text not kept at the question) leaves
// the keys with the editor the user was typing in: F5 runs the script and
// the next keys type into it.
TEST_F(QueryWindowFile, AScriptOpenedIntoTheWindowLeavesTheKeysWithItsEditor)
{
    {
        std::ofstream file("recent.sql", std::ios::binary);
        file << "select 'from the file' as origin\r\n";
    }
    tw::test::App().AddToRecentFileList("recent.sql");
    TypeBatch(window, "select 'typed'");
    CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
    ASSERT_EQ(::GetFocus(), pEdit->GetSafeHwnd());
    {
        WindowAnswers answers({IDNO});
        frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
        PumpApp();
        EXPECT_EQ(answers.shown, 1);
    }
    EXPECT_EQ(frame->MDIGetActive(), window);
    EXPECT_EQ(::GetFocus(), pEdit->GetSafeHwnd());
    PressKey(VK_F5);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    const std::vector<CVelQryResultGridView*> grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(Cells(grids[0]), std::vector<std::vector<std::string>>{{"from the file"}});
}

// Save As on a query never saved offers the window's own name, not its
// whole title with the server and the batch run last.
TEST_F(QueryWindowFile, SaveAsOffersTheWindowsOwnNameAlone)
{
    RunBatch(window, "select db_name() as here\n");
    auto* pDoc = dynamic_cast<CTarnwickDoc*>(window->m_pQueryView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    const CString title = pDoc->GetTitle();
    ASSERT_EQ(title.Find(" - (select"), title.Find(" - (")) << title;
    const CString name = pDoc->ProposedFileName();
    EXPECT_EQ(name.Left(9), "Untitled_") << name;
    EXPECT_EQ(name.FindOneOf(" ()"), -1) << name;
    EXPECT_EQ(pDoc->GetTitle(), title) << "the window keeps its title";
}

// A script with a NUL character inside opens whole; F5 and Parse run none of
// it and say on which line and column the NUL is: no batch carries one to the
// server, whose text would end there unseen.
TEST_F(QueryWindowFile, AScriptHoldingANulIsNotRunAndTheOutputSaysWhere)
{
    using namespace std::string_literals;
    const std::string script = "select 1 as first\r\nselect 'a\0b' as x\r\nselect 3 as third\r\n"s;
    std::ofstream("nul.sql", std::ios::binary) << script;
    ASSERT_TRUE(window->m_pQueryView->GetDocument()->OnOpenDocument("nul.sql"));
    CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
    CString held = pEdit->GetText();
    held.Replace("\r\n", "\n");
    std::string expected = script;
    for (size_t at; (at = expected.find("\r\n")) != std::string::npos;)
        expected.erase(at, 1);
    EXPECT_EQ(std::string(held, size_t(held.GetLength())), expected) << "the editor holds the whole text";
    struct Road {
        const char* name;
        bool control;
        const char* notDone;
    };
    const Road roads[] = {{"F5", false, "nothing was run"}, {"Parse", true, "nothing was parsed"}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        pEdit->SetFocus();
        Pump();
        ClearOutput();
        PressKey(VK_F5, road.control);
        PumpApp();
        ASSERT_TRUE(WaitForCompletion(window));
        const std::vector<std::string> lines = OutputLines();
        EXPECT_EQ(lines, std::vector<std::string>{std::string("Line 2, column 10 holds a NUL character (code 0), which "
                                                              "no batch can carry to the server: ") +
                                                  road.notDone + ". Remove it and try again."});
        EXPECT_TRUE(ResultGrids(window).empty()) << "a statement of the text ran";
    }
}

// A script already open in a window, its text changed since, opened again on
// every road a user has with another window in front (idle, holding its own
// unsaved text, or running a batch): the window holding the file comes to the
// front with its changes, nothing is asked, and the window that was in front
// keeps its text and runs on. The file never opens twice, also when named
// through a link or a relative name. With the holder itself in front, it
// would read the file again: its changes are asked about first, and Cancel
// keeps them.
TEST_F(QueryWindowFile, AFileOpenInAWindowAlreadyIsShownThereOnEveryRoad)
{
    CChildFrame* holder = window;
    TypeBatch(holder, "create view vG2 as select 1 as one");
    CDocument* pHeld = holder->m_pQueryView->GetDocument();
    const std::string path = (std::filesystem::current_path() / "held.sql").string();
    ASSERT_TRUE(pHeld->DoSave(path.c_str(), TRUE));
    TypeBatch(holder, "create view vG2 as select 2 as two");
    const std::string link = (std::filesystem::current_path() / "held-link.sql").string();
    std::filesystem::remove(link);
    std::filesystem::create_symlink(path, link);
    struct Road {
        const char* name;
        std::function<void()> open;
    };
    const Road roads[] = {
        {"recent files",
         [&] {
             tw::test::App().AddToRecentFileList(path.c_str());
             frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
         }},
        {"File > Open", [&] { tw::test::App().OpenDocumentFile(path.c_str()); }},
        {"File > Open of a relative name", [&] { tw::test::App().OpenDocumentFile("held.sql"); }},
        {"File > Open through a link", [&] { tw::test::App().OpenDocumentFile(link.c_str()); }},
        {"a drop on the main window", [&] { DropOnMainWindow(path); }},
    };
    enum class Front { Other, Running, Holder };
    for (const Front front : {Front::Other, Front::Running, Front::Holder}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.name) + (front == Front::Other     ? ", another window in front"
                                                   : front == Front::Running ? ", a running window in front"
                                                                             : ", the holder in front"));
            CChildFrame* active = front == Front::Holder ? holder : OpenQueryWindow();
            ASSERT_NE(active, nullptr);
            const std::string mine =
                front == Front::Running ? "waitfor delay '00:10:00'\nselect 'running' as here" : "select 'mine'";
            if (active != holder) {
                TypeBatch(active, mine);
                if (front == Front::Running) {
                    PressKey(VK_F5);
                    ASSERT_TRUE(active->m_bExecuting);
                }
            } else {
                frame->MDIActivate(holder);
                PumpApp();
            }
            const int windows = QueryDocuments();
            {
                WindowAnswers answers({front == Front::Holder ? IDCANCEL : IDNO});
                road.open();
                PumpApp();
                if (front == Front::Holder) {
                    ASSERT_EQ(answers.shown, 1);
                    EXPECT_EQ(answers.texts.front(), "Save changes to " + std::string(pHeld->GetTitle()) + "?");
                } else {
                    EXPECT_EQ(answers.shown, 0) << (answers.texts.empty() ? "" : answers.texts.front());
                }
            }
            EXPECT_EQ(frame->MDIGetActive(), holder);
            EXPECT_EQ(QueryDocuments(), windows) << "the file opened a second time";
            EXPECT_EQ(std::string(holder->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText()),
                      "create view vG2 as select 2 as two");
            EXPECT_TRUE(pHeld->IsModified());
            if (active == holder)
                continue;
            CDocument* pActive = active->m_pQueryView->GetDocument();
            EXPECT_EQ(std::string(active->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText()), mine);
            EXPECT_TRUE(pActive->IsModified());
            EXPECT_TRUE(pActive->GetPathName().IsEmpty());
            frame->MDIActivate(active);
            PumpApp();
            if (front == Front::Running) {
                EXPECT_TRUE(active->m_bExecuting) << "the batch ran on";
                active->SendMessage(WM_COMMAND, ID_QUERY_CANCEL);
                ASSERT_TRUE(WaitForCompletion(active));
                PumpApp();
            }
            pActive->SetModifiedFlag(FALSE);
            active->SendMessage(WM_CLOSE);
            PumpApp();
        }
    }
    pHeld->SetModifiedFlag(FALSE);
    std::filesystem::remove(link);
}

}  // namespace
}  // namespace querytest

namespace querytest {
namespace {

// The title a query window on the window's server gives a name: the server
// first, then the name, as the window got it when it opened.
std::string TitleOn(CChildFrame* pWindow, const std::string& name)
{
    return std::string(pWindow->m_strDataSource) + " - " + name;
}

// What a pane of the window's status bar shows.
std::string PaneText(CChildFrame* pWindow, int nPane)
{
    const CKtvPStatusBarPaneInfo* pPane = pWindow->m_wndStatusBar.GetPaneByIndex(nPane);
    return pPane != nullptr && pPane->lpszText != nullptr ? pPane->lpszText : "";
}

// The query window showing a document.
CChildFrame* OpenedWindow(CDocument* pDoc)
{
    if (pDoc == nullptr)
        return nullptr;
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != nullptr ? dynamic_cast<CChildFrame*>(pDoc->GetNextView(pos)->GetParentFrame()) : nullptr;
}

// A script opened into a window that ran another: the results, the messages
// and the panes of the old text go, on every road, and the window shows what
// a new window shows until its new text is run. Rows opened from the
// Edit-Mode tab belong to its own text, which stays, and stay with it.
TEST_F(QueryWindowFile, AScriptOpenedIntoTheWindowLeavesNoResultOfTheOldText)
{
    const std::string path = (std::filesystem::current_path() / "new-text.sql").string();
    std::ofstream(path, std::ios::binary) << "select 'the new text' as what\r\n";
    CChildFrame* fresh = OpenQueryWindow();
    ASSERT_NE(fresh, nullptr);
    PumpApp();
    std::vector<std::string> freshPanes;
    for (int pane = 0; pane < 3; ++pane)
        freshPanes.push_back(PaneText(fresh, pane));
    fresh->SendMessage(WM_CLOSE);
    PumpApp();
    struct Road {
        const char* name;
        std::function<void()> open;
        bool bEditModeRows;  // the old results are rows of the Edit-Mode tab
    };
    const Road roads[] = {
        {"File > Open", [&] { tw::test::App().OpenDocumentFile(path.c_str()); }, false},
        {"recent files",
         [&] {
             tw::test::App().AddToRecentFileList(path.c_str());
             frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
         },
         false},
        {"a drop on the main window", [&] { DropOnMainWindow(path); }, false},
        {"File > Open over Edit-Mode rows", [&] { tw::test::App().OpenDocumentFile(path.c_str()); }, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        frame->MDIActivate(window);
        PumpApp();
        RunBatch(window, "select 'the old text' as what\nprint 'said by the old text'");
        ASSERT_EQ(ResultGrids(window).size(), 1u);
        ASSERT_TRUE(window->HasMessages());
        if (road.bEditModeRows) {
            window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nEditModeTab);
            CKtvPEditCtrl* pEditMode = window->m_pQueryView->GetEditModeView()->GetEditCtrl();
            pEditMode->SetText("select * from Customers");
            pEditMode->SetFocus();
            Pump();
            PressKey(VK_F5);
            ASSERT_NE(window->GetEditModeGrid(), nullptr);
        }
        {
            WindowAnswers answers({IDNO});
            road.open();
            PumpApp();
            EXPECT_EQ(answers.shown, 1) << "the old text's question";
        }
        ASSERT_EQ(frame->MDIGetActive(), window);
        CString text = window->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText();
        text.Replace("\r\n", "\n");
        ASSERT_EQ(std::string(text), "select 'the new text' as what\n");
        EXPECT_FALSE(window->HasMessages());
        EXPECT_TRUE(window->GetTextResult().IsEmpty());
        for (int pane = 0; pane < 2; ++pane)
            EXPECT_EQ(PaneText(window, pane), freshPanes[size_t(pane)]) << "status pane " << pane;
        if (road.bEditModeRows) {
            EXPECT_EQ(window->m_pResultView->GetTabControl().GetTabsNum(), 1);
            EXPECT_NE(window->GetEditModeGrid(), nullptr) << "the Edit-Mode rows went";
            EXPECT_EQ(PaneText(window, 2).rfind("Results Grid #1 of 1; ", 0), 0u) << PaneText(window, 2);
        } else {
            EXPECT_EQ(window->m_pResultView->GetTabControl().GetTabsNum(), 0) << "a result of the old text is shown";
            EXPECT_EQ(PaneText(window, 2), freshPanes[2]);
        }
    }
}

// The title keeps its form, the server before the window's name, on every
// road that gives the window a file; the window's caption (its tab) shows it.
TEST_F(QueryWindowFile, EveryRoadGivingTheWindowAFileKeepsTheServerInTheTitle)
{
    const std::string path = (std::filesystem::current_path() / "titled.sql").string();
    const std::string savedAs = (std::filesystem::current_path() / "saved-as.sql").string();
    std::ofstream(path, std::ios::binary) << "select 'titled'\r\n";
    struct Road {
        const char* name;
        std::function<CChildFrame*()> give;  // the window that got the file
        const char* title;
    };
    auto openIntoWindow = [&](const std::function<void()>& open) {
        TypeBatch(window, "select 'typed'");
        WindowAnswers answers({IDNO});
        open();
        PumpApp();
        return window;
    };
    const Road roads[] = {
        {"File > Open", [&] { return openIntoWindow([&] { tw::test::App().OpenDocumentFile(path.c_str()); }); },
         "titled.sql"},
        {"recent files",
         [&] {
             tw::test::App().AddToRecentFileList(path.c_str());
             return openIntoWindow([&] { frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1); });
         },
         "titled.sql"},
        {"a drop on the main window", [&] { return openIntoWindow([&] { DropOnMainWindow(path); }); }, "titled.sql"},
        {"a new window on the same connection", [&] { return OpenedWindow(window->OpenWindowBeside(path.c_str())); },
         "titled.sql"},
        {"Ctrl+S on a window opened with its file",
         [&] {
             CChildFrame* opened = OpenedWindow(window->OpenWindowBeside(path.c_str()));
             TypeBatch(opened, "select 'changed'");
             PressKey('S', true);
             return opened;
         },
         "titled.sql"},
        {"Ctrl+S on a window showing a batch's results",
         [&] {
             CChildFrame* opened = OpenedWindow(window->OpenWindowBeside(path.c_str()));
             RunBatch(opened, "select 'ran'");
             PressKey('S', true);
             return opened;
         },
         "titled.sql - (select 'ran')"},
        {"File > Save As with a name typed",
         [&] {
             TypeBatch(window, "select 'saved as'");
             // The name typed into the dialog, then Enter.
             for (char c : std::string("saved-as.sql"))
                 input.Text(std::string(1, c));
             input.KeyStroke(VK_RETURN);
             window->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
             PumpApp();
             return window;
         },
         "saved-as.sql"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        frame->MDIActivate(window);
        PumpApp();
        CChildFrame* given = road.give();
        ASSERT_NE(given, nullptr);
        PumpApp();
        CDocument* pDoc = given->m_pQueryView->GetDocument();
        EXPECT_EQ(std::string(pDoc->GetTitle()), TitleOn(given, road.title));
        CString caption;
        given->GetWindowText(caption);
        EXPECT_EQ(std::string(caption), TitleOn(given, road.title));
        pDoc->SetModifiedFlag(FALSE);
        if (given != window) {
            given->SendMessage(WM_CLOSE);
            PumpApp();
        } else {
            window->SendMessage(WM_CLOSE);
            PumpApp();
            window = OpenQueryWindow();
            ASSERT_NE(window, nullptr);
        }
    }
    std::filesystem::remove(savedAs);
}

// Whether the text differs from its file follows the editor's undo
// position: back at the text as read or saved the window has nothing to
// save and its close asks nothing; anywhere else it asks.
TEST_F(QueryWindowFile, TheSaveQuestionFollowsTheUndoPosition)
{
    const std::string path = (std::filesystem::current_path() / "undone.sql").string();
    enum Step { Type, Undo, Redo, Save };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool asked;
    };
    const Case cases[] = {
        {"typing undone back to the text read", {Type, Undo}, false},
        {"undone back, then redone", {Type, Undo, Redo}, true},
        {"undone back, then typing again", {Type, Undo, Type}, true},
        {"saved, then undone", {Type, Save, Undo}, true},
        {"saved, undone, then redone to the text saved", {Type, Save, Undo, Redo}, false},
        {"saved, then undone past it and redone past it", {Type, Type, Save, Undo, Undo, Redo, Redo}, false},
        {"two typings undone back to the text read", {Type, Type, Undo, Undo}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "select 1";
        {
            TypeBatch(window, "select 'typed'");
            WindowAnswers answers({IDNO});
            tw::test::App().OpenDocumentFile(path.c_str());
            PumpApp();
        }
        CDocument* pDoc = window->m_pQueryView->GetDocument();
        ASSERT_FALSE(pDoc->IsModified());
        CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
        pEdit->SetFocus();
        PressKey(VK_END, true);
        int typed = 0;
        for (Step step : c.steps) {
            switch (step) {
            case Type:
                // A key between two words makes each a step of its own.
                PressKey(VK_END);
                TypeKeys("zq" + std::to_string(++typed));
                PumpApp();
                break;
            case Undo: PressKey('Z', true); break;
            case Redo: PressKey('Y', true); break;
            case Save: PressKey('S', true); break;
            }
        }
        EXPECT_EQ(bool(pDoc->IsModified()), c.asked);
        const HWND hWindow = window->GetSafeHwnd();
        {
            WindowAnswers answers({IDCANCEL});
            window->SendMessage(WM_CLOSE);
            PumpApp();
            EXPECT_EQ(answers.shown, c.asked ? 1 : 0);
        }
        if (::IsWindow(hWindow)) {
            pDoc->SetModifiedFlag(FALSE);
            window->SendMessage(WM_CLOSE);
            PumpApp();
        }
        window = OpenQueryWindow();
        ASSERT_NE(window, nullptr);
    }
}

// A save that wrote the text but could not put the file in place (a folder
// holds the name) leaves the text unsaved: the close still asks about it.
TEST_F(QueryWindowFile, ASaveThatFailedLeavesTheTextToBeSaved)
{
    std::filesystem::create_directory("taken.sql");
    TypeBatch(window, "select 'not saved'");
    CDocument* pDoc = window->m_pQueryView->GetDocument();
    {
        WindowAnswers answers({IDOK});
        EXPECT_FALSE(pDoc->DoSave("taken.sql", TRUE));
        PumpApp();
        EXPECT_EQ(answers.shown, 1) << "the failure is told";
    }
    EXPECT_TRUE(pDoc->IsModified());
    {
        WindowAnswers answers({IDCANCEL});
        window->SendMessage(WM_CLOSE);
        PumpApp();
        EXPECT_EQ(answers.shown, 1);
    }
    pDoc->SetModifiedFlag(FALSE);
    std::filesystem::remove_all("taken.sql");
}

}  // namespace
}  // namespace querytest
