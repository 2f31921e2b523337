// The query window's editors: the document's modified state, the editor
// tabs and their icons, the context menus, completion after a database
// switch, Parse through the main frame's server, and a cancelled Save As.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMenu.h"
#include "sqleditor/CustomerCommandEditCtrl.h"
#include "sqleditor/SqlEditorFont.h"
#include "ui/commandbars/KtvPPopupMenu.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

class QueryWindowEditors : public QueryWindowTest {
protected:
    CDocument* Document(CChildFrame* pWindow) { return pWindow->m_pQueryView->GetDocument(); }
    // WM_CLOSE as the window's close box sends it, the question answered No.
    int CloseAnswered(CChildFrame* pWindow)
    {
        WindowAnswers answers;
        pWindow->SendMessage(WM_CLOSE);
        PumpApp();
        return answers.shown;
    }
};

TEST_F(QueryWindowEditors, AnUntouchedWindowClosesWithoutAQuestionATypedOneAsks)
{
    // Neither the console's prompt nor typing in the console or the Edit-Mode
    // editor is the document's text.
    EXPECT_FALSE(Document(window)->IsModified());
    window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nCommandTab);
    window->m_pQueryView->GetCommandView()->GetEditCtrl()->SetFocus();
    Pump();
    TypeKeys("select");
    EXPECT_FALSE(Document(window)->IsModified());
    const int before = frame->GetQueryWindowCount();
    EXPECT_EQ(CloseAnswered(window), 0);
    EXPECT_EQ(frame->GetQueryWindowCount(), before - 1);

    // The Edit-Mode editor's text, never run, is asked about on its own: the
    // document's question does not come.
    window = OpenQueryWindow();
    ASSERT_NE(window, nullptr);
    window->m_pQueryView->GetEditModeView()->GetEditCtrl()->InsertText("select 1", 0);
    EXPECT_FALSE(Document(window)->IsModified());
    {
        WindowAnswers answers;
        window->SendMessage(WM_CLOSE);
        PumpApp();
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0].rfind("The text of the Edit-Mode tab has not been saved", 0), 0u) << answers.texts[0];
    }
    EXPECT_EQ(frame->GetQueryWindowCount(), before - 1);

    window = OpenQueryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Document(window)->IsModified());
    TypeBatch(window, "select 1");
    EXPECT_TRUE(Document(window)->IsModified());
    // No: the window closes unsaved, after the question.
    EXPECT_EQ(CloseAnswered(window), 1);
    EXPECT_EQ(frame->GetQueryWindowCount(), before - 1);
    window = nullptr;
}

// A batch that brings no result after one that did leaves no result view in
// front: the typed text still belongs to the window, and closing asks.
TEST_F(QueryWindowEditors, AWindowWhoseLastBatchBroughtNoResultStillAsksOnClose)
{
    RunBatch(window, "select 1 as a");
    RunBatch(window, "declare @x int");
    EXPECT_TRUE(ResultGrids(window).empty());
    EXPECT_TRUE(Document(window)->IsModified());
    EXPECT_EQ(CloseAnswered(window), 1);
    window = nullptr;
}

TEST_F(QueryWindowEditors, ACancelledSaveAsKeepsTheTitleAndTheModifiedState)
{
    TypeBatch(window, "select 1");
    CDocument* pDoc = Document(window);
    const std::string title = static_cast<const char*>(pDoc->GetTitle());
    {
        WindowAnswers answers;
        window->m_pQueryView->GetBatchView()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        PumpApp();
        EXPECT_EQ(answers.shown, 1) << "the Save As dialog";
    }
    EXPECT_EQ(std::string(pDoc->GetTitle()), title);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
}

TEST_F(QueryWindowEditors, TheEditorTabsAreSlantedWithTheirIconsAndTheSqlEditors)
{
    CKtvPTabWnd& tabs = window->m_pQueryView->GetTabControl();
    ASSERT_EQ(tabs.GetTabsNum(), 3);
    const struct {
        int tab;
        const char* label;
        const char* kind;
        UINT icon;
    } cases[] = {{0, "Batch", "BatchEdit", 1}, {1, "Command", "CMDEdit", 0}, {2, "Edit-Mode", "EditMode", 2}};
    for (const auto& c : cases) {
        CString label, kind;
        tabs.GetTabLabel(c.tab, label);
        tabs.GetTabWnd(c.tab)->GetWindowText(kind);
        EXPECT_EQ(std::string(label), c.label);
        EXPECT_EQ(std::string(kind), c.kind);
        EXPECT_EQ(tabs.GetTabIcon(c.tab), c.icon) << c.label;
    }
    EXPECT_EQ(window->m_pQueryView->m_nBatchTab, 0);
    EXPECT_EQ(window->m_pQueryView->m_nCommandTab, 1);
    EXPECT_EQ(window->m_pQueryView->m_nEditModeTab, 2);
    // Three 16-pixel images from the window's bitmap reach the strip.
    ASSERT_NE(tabs.GetImageList(), nullptr);
    EXPECT_EQ(tabs.GetImageList()->GetImageCount(), 3);
    for (CKtvPTabView* pView : {static_cast<CKtvPTabView*>(window->m_pQueryView),
                                static_cast<CKtvPTabView*>(window->m_pResultView)})
        EXPECT_TRUE(pView->GetTabControl().IsSlantedTabs());
    // The editors are the SQL editor and its console.
    EXPECT_NE(dynamic_cast<CCustomerEditCtrl*>(window->m_pQueryView->GetBatchView()->GetEditCtrl()), nullptr);
    EXPECT_NE(dynamic_cast<CCustomerCommandEditCtrl*>(window->m_pQueryView->GetCommandView()->GetEditCtrl()),
              nullptr);
}

// The Edit popup of menu 146 as each editor prepares it: which of its items are greyed.
std::vector<UINT> GreyedItems(CMenu& popup)
{
    std::vector<UINT> greyed;
    for (UINT nID : {57643u, 57644u, 57635u, 57634u, 57637u, 57642u, 57633u})
        if (popup.GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED)
            greyed.push_back(nID);
    return greyed;
}

TEST_F(QueryWindowEditors, TheContextMenusGreyWhatTheEditorCannotDo)
{
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
    CVelQryBactchView* pBatch = window->m_pQueryView->GetBatchView();
    CVelQryCommandView* pConsole = window->m_pQueryView->GetCommandView();
    const auto greyed = [](auto* pView) {
        CMenu menu;
        EXPECT_TRUE(menu.LoadMenu(146));
        CMenu* pPopup = menu.GetSubMenu(0);
        EXPECT_NE(pPopup, nullptr);
        if (pPopup == nullptr)
            return std::vector<UINT>{};
        pView->PrepareContextMenu(*pPopup);
        return GreyedItems(*pPopup);
    };
    // Empty editor, empty clipboard: Cut, Copy, Paste, Select All, Clear All.
    EXPECT_EQ(greyed(pBatch), (std::vector<UINT>{57635, 57634, 57637, 57642, 57633}));
    pBatch->GetEditCtrl()->SetText("select 1");
    pBatch->GetEditCtrl()->SetSel(0, 6);
    pBatch->GetEditCtrl()->Copy();
    EXPECT_EQ(greyed(pBatch), (std::vector<UINT>{}));
    pBatch->GetEditCtrl()->SetSel(3, 3);
    EXPECT_EQ(greyed(pBatch), (std::vector<UINT>{57635, 57634}));
    // The console holds its prompt: only Cut waits for a selection.
    EXPECT_EQ(greyed(pConsole), (std::vector<UINT>{57635}));
}

// The popup menus made while the hook is set that were the library's own
// (told apart as they are made: the framework has attached their objects).
int g_nLibraryPopups = 0;
LRESULT CALLBACK CountLibraryPopups(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && dynamic_cast<CKtvPPopupMenu*>(CWnd::FromHandlePermanent(HWND(wParam))) != nullptr)
        ++g_nLibraryPopups;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// A right click in either editor shows its menu through the library's popup,
// drawn in the chosen look like every other menu; Esc closes it.
TEST_F(QueryWindowEditors, TheEditorsContextMenuIsTheLibrarysPopup)
{
    CVelQryView* pTabs = window->m_pQueryView;
    for (const int iTab : {pTabs->m_nBatchTab, pTabs->m_nCommandTab}) {
        SCOPED_TRACE(iTab);
        pTabs->SetActiveView(iTab);
        Pump();
        CView* pView = pTabs->GetActiveView();
        ASSERT_NE(nullptr, pView);
        CRect rect;
        pView->GetWindowRect(rect);
        g_nLibraryPopups = 0;
        HHOOK hook = ::SetWindowsHookEx(WH_CBT, CountLibraryPopups, nullptr, ::GetCurrentThreadId());
        input.Click(tw::display::MouseButton::Right, rect.left + 60, rect.top + 30);
        input.KeyStroke(VK_ESCAPE);
        PumpApp();
        if (CKtvPPopupMenu::m_pActivePopupMenu != nullptr)
            CKtvPPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
        Pump();
        ::UnhookWindowsHookEx(hook);
        EXPECT_EQ(1, g_nLibraryPopups);
    }
}

TEST_F(QueryWindowEditors, ClearAllInTheConsoleLeavesOnlyThePrompt)
{
    CVelQryCommandView* pConsole = window->m_pQueryView->GetCommandView();
    pConsole->GetEditCtrl()->InsertText("select 1\nmore", pConsole->GetEditCtrl()->GetTextLength());
    pConsole->SendMessage(WM_COMMAND, 57633);
    EXPECT_EQ(std::string(pConsole->GetEditCtrl()->GetText()), "SQL> ");
    EXPECT_FALSE(Document(window)->IsModified());
}

// Tab pressed in each editor of the window, through the program's own loop
// (its shortcuts first): a tab goes into the text at the caret, at a row's
// start as in its middle; with rows selected Tab and Shift+Tab move them.
TEST_F(QueryWindowEditors, TabTypedInAnEditorGoesIntoItsText)
{
    CVelQryView* pTabs = window->m_pQueryView;
    struct TabCase {
        const char* name;
        int tab;
        const char* before;  // "|" the caret, "[" "]" a selection from anchor to caret
        bool shift;
        const char* after;
    };
    const TabCase cases[] = {
        {"Batch, mid-row", pTabs->m_nBatchTab, "tabulations|", false, "tabulations\t"},
        {"Batch, row start", pTabs->m_nBatchTab, "a\n|b", false, "a\n\tb"},
        {"Batch, two rows", pTabs->m_nBatchTab, "[a\nb]", false, "\ta\n\tb"},
        {"Batch, two rows out", pTabs->m_nBatchTab, "[\ta\n\tb]", true, "a\nb"},
        {"Edit-Mode, mid-row", pTabs->m_nEditModeTab, "select|", false, "select\t"},
        {"Command, input", pTabs->m_nCommandTab, "SQL> select|", false, "SQL> select\t"},
    };
    for (const TabCase& each : cases) {
        SCOPED_TRACE(each.name);
        pTabs->SetActiveView(each.tab);
        Pump();
        auto* pView = static_cast<CKtvPEditView*>(pTabs->GetActiveView());
        ASSERT_NE(nullptr, pView);
        CKtvPEditCtrl* pEdit = pView->GetEditCtrl();
        std::string text = each.before;
        const size_t anchor = text.find('[');
        if (anchor != std::string::npos)
            text.erase(anchor, 1);
        size_t caret = text.find_first_of("|]");
        text.erase(caret, 1);
        pEdit->SetText(text.c_str());
        pEdit->SetFocus();
        if (anchor != std::string::npos)
            pEdit->SetSel(static_cast<int>(anchor), static_cast<int>(caret));
        else
            pEdit->SetCaret(static_cast<int>(caret));
        Pump();
        if (each.shift)
            input.KeyDown(VK_SHIFT);
        input.KeyStroke(VK_TAB);
        if (each.shift)
            input.KeyUp(VK_SHIFT);
        PumpApp();
        CString now = pEdit->GetText();
        now.Replace("\r\n", "\n");
        EXPECT_EQ(std::string(now), each.after);
    }
}

// The main frame's SQL-DMO server logged on to the embedded server, as after a logon.
class QueryWindowServer : public QueryWindowEditors {
protected:
    void SetUp() override
    {
        QueryWindowEditors::SetUp();
        ASSERT_TRUE(frame->m_SQLServer);
        frame->m_SQLServer->Connect("(embedded)", "sa", "");
    }
    void TearDown() override
    {
        if (frame != nullptr && frame->m_SQLServer)
            frame->m_SQLServer->DisConnect();
        QueryWindowEditors::TearDown();
    }
    // Statements run from the side whose failure (a thing already gone or
    // already there, when the suite repeats in one process) is of no matter.
    void RunOnServerQuietly(const std::string& batch)
    {
        try {
            RunOnServer(batch);
        } catch (const _com_error&) {
        }
    }
    // The Batch editor's known names of a kind, as completion offers them.
    static bool Knows(CChildFrame* pWindow, const char* name)
    {
        auto* pEdit = pWindow->m_pQueryView->GetBatchView()->GetSqlEdit();
        void* value = nullptr;
        return pEdit->m_mapKnownNames.Lookup(name, value) != FALSE;
    }
};

TEST_F(QueryWindowServer, ADatabaseSwitchGivesTheEditorsTheNewDatabasesNames)
{
    RunOnServerQuietly("drop table OnlyInSample");
    // A database of its own each time the suite runs in this process.
    static int s_run = 0;
    const std::string other = "OtherPlace" + std::to_string(++s_run);
    RunOnServer("create table OnlyInSample (a int)");
    RunBatchAsIs(window, "create database " + other + "\n");
    // The box's <Refresh>: the new database is listed.
    ASSERT_TRUE(window->FillDatabaseCombo());
    RunBatchAsIs(window, "use " + other + "\ncreate table OnlyElsewhere (b int)\n");
    // A USE in a batch: the box and the editors follow.
    EXPECT_EQ(std::string(window->m_strCurrentDatabase), other);
    EXPECT_TRUE(Knows(window, "onlyelsewhere"));
    EXPECT_FALSE(Knows(window, "onlyinsample"));

    // A choice in the database box.
    CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
    ASSERT_NE(pBox, nullptr);
    if (!pBox->SelectItemByText("TarnSample")) {
        pBox->AddItem("TarnSample");
        ASSERT_TRUE(pBox->SelectItemByText("TarnSample"));
    }
    // The box tells its owner of the choice; the frame routes it to the active window.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_QUERY_SELECT_DATABASE, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pBox->GetHwnd()));
    PumpApp();
    EXPECT_EQ(std::string(window->m_strCurrentDatabase), "TarnSample");
    EXPECT_TRUE(Knows(window, "onlyinsample"));
    EXPECT_FALSE(Knows(window, "onlyelsewhere"));
    auto* pConsole = dynamic_cast<CCustomerCommandEditCtrl*>(window->m_pQueryView->GetCommandView()->GetEditCtrl());
    void* value = nullptr;
    EXPECT_TRUE(pConsole->m_mapKnownNames.Lookup("onlyinsample", value));

}

// Objects the window's own batches make, rename or drop are known to its
// editors at once (their parameters tipped), without choosing the database again.
TEST_F(QueryWindowServer, TheEditorsLearnOfObjectsTheWindowsOwnBatchesMakeAndDrop)
{
    RunOnServerQuietly("drop procedure usp_MadeHere");
    RunOnServerQuietly("drop table MadeByInto");
    const struct {
        const char* batch;
        const char* name;
        bool known;
    } steps[] = {
        {"create procedure usp_MadeHere @a int as select @a as a", "usp_madehere", true},
        {"select 1 as a into MadeByInto", "madebyinto", true},
        {"exec sp_rename 'MadeByInto', 'MadeByRename'", "madebyrename", true},
        {"drop table MadeByRename", "madebyrename", false},
        {"/* create */ drop procedure usp_MadeHere", "usp_madehere", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.batch);
        RunBatch(window, step.batch);
        EXPECT_EQ(Knows(window, step.name), step.known);
    }
}

TEST_F(QueryWindowServer, ParseReportsNoErrorOrTheServersMessageWithoutRunningTheBatch)
{
    RunOnServerQuietly("drop table ParseTarget");
    RunOnServer("create table ParseTarget (a int)");
    const struct {
        const char* batch;
        const char* output;
    } cases[] = {{"insert into ParseTarget values (1)", "No error."},
                 {"selec 1 frm", nullptr}};
    for (const auto& c : cases) {
        ClearOutput();
        TypeBatch(window, c.batch);
        window->SendMessage(WM_COMMAND, ID_QUERY_PARSE);
        PumpApp();
        const Lines lines = OutputLines();
        ASSERT_EQ(lines.size(), 1u) << c.batch;
        if (c.output != nullptr) {
            EXPECT_EQ(lines[0], c.output);
        } else {
            // The statement's own error, not the connection's notes.
            EXPECT_NE(lines[0].find("syntax"), std::string::npos) << lines[0];
            EXPECT_EQ(lines[0].find("Changed database context"), std::string::npos) << lines[0];
            // The window's message log holds the server's words, not the COM wrapping.
            EXPECT_EQ(std::string(window->GetMessages()), lines[0]);
        }
    }
    RunBatch(window, "select count(*) as n from ParseTarget");
    EXPECT_EQ(Cells(ResultGrids(window).at(0)), (std::vector<Lines>{{"0"}}));
}

// Whatever the text holds, Parse runs none of it: a PARSEONLY switch of the
// text's own cannot end the check and have the rest run.
TEST_F(QueryWindowServer, ParseRunsNothingEvenAfterTheTextsOwnParseOnlySwitch)
{
    RunOnServerQuietly("drop table ParseTarget");
    RunOnServer("create table ParseTarget (a int)");
    const char* texts[] = {
        "set parseonly off\ncreate table zzparsed (a int)",
        "SET PARSEONLY OFF insert into ParseTarget values (1)",
        "set /* off */ parseonly\n off;\ninsert into ParseTarget values (2)",
        "set noexec off\nset parseonly off\ninsert into ParseTarget values (3)",
        "set parseonly on\nset parseonly off\ninsert into ParseTarget values (4)",
        "select 1\ngo\nset parseonly off\ngo\ninsert into ParseTarget values (5)",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ClearOutput();
        TypeBatch(window, text);
        window->SendMessage(WM_COMMAND, ID_QUERY_PARSE);
        PumpApp();
        EXPECT_EQ(OutputLines(), (Lines{"No error."}));
    }
    RunBatch(window, "select count(*) as n, object_id('zzparsed') as made from ParseTarget");
    EXPECT_EQ(Cells(ResultGrids(window).at(0)), (std::vector<Lines>{{"0", "NULL"}}));
}

// Parse goes to the window's own session, whatever the main window's
// server-management connection is logged in to, or whether it is at all.
TEST_F(QueryWindowServer, ParseUsesTheWindowsOwnSession)
{
    SQLDMO::_SQLServerPtr kept = frame->m_SQLServer;
    frame->m_SQLServer = nullptr;
    ClearOutput();
    TypeBatch(window, "select 1 as one");
    window->SendMessage(WM_COMMAND, ID_QUERY_PARSE);
    PumpApp();
    frame->m_SQLServer = kept;
    EXPECT_EQ(OutputLines(), (Lines{"No error."}));
    RunBatch(window, "select 1 as one");
    EXPECT_EQ(Cells(ResultGrids(window).at(0)), (std::vector<Lines>{{"1"}})) << "the session parses no more";
}

// Parse checks the text without running any of it: a SET in it leaves the
// window's session as it was for the batches that follow.
TEST_F(QueryWindowServer, ParseLeavesTheSessionsSwitchesAsTheyWere)
{
    const struct {
        const char* parsed;
        const char* probe;
        std::vector<Lines> cells;
    } cases[] = {
        {"set rowcount 2", "select top 3 v from (select 1 as v union all select 2 union all select 3) t order by v",
         {{"1"}, {"2"}, {"3"}}},
        {"set noexec on", "select 1 as one", {{"1"}}},
        {"set ansi_nulls off", "select case when null = null then 1 else 0 end as eq", {{"0"}}},
        {"set rowcount 1\ngo\nset noexec on", "select v from (select 1 as v union all select 2) t order by v",
         {{"1"}, {"2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parsed);
        ClearOutput();
        TypeBatch(window, c.parsed);
        window->SendMessage(WM_COMMAND, ID_QUERY_PARSE);
        PumpApp();
        EXPECT_EQ(OutputLines(), (Lines{"No error."}));
        RunBatch(window, c.probe);
        const auto grids = ResultGrids(window);
        ASSERT_FALSE(grids.empty());
        EXPECT_EQ(Cells(grids.at(0)), c.cells);
    }
}

}  // namespace
}  // namespace querytest

namespace querytest {
namespace {

TEST(QueryWindowConsoleFont, ALongFaceNameIsCutAtAWholeCharacter)
{
    const struct {
        std::string face;
        int kept;
    } cases[] = {
        {"Courier New", 11},
        {std::string(31, 'a'), 31},
        {std::string(40, 'a'), 31},
        // A two-byte character at bytes 30 and 31 does not fit: 30 are kept.
        {std::string(30, 'a') + "\xC3\xA9" + "b", 30},
        // A three-byte character ending at byte 31 fits whole.
        {std::string(28, 'a') + "\xE2\x82\xAC" + "b", 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SqlEditorFaceNameLength(c.face.c_str()), c.kept) << c.face;
}

}  // namespace
}  // namespace querytest
