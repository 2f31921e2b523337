// The extended property editor in its tool window: it follows clicks on the
// object tree, fills its grid and script tabs, and saves only what changed.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/mfc/CMDIChildWnd.h"
#include "platform/mfc/CSplitterWnd.h"
#include "platform/server/BatchRecorder.h"
#include "platform/controls/grid/GridView.h"
#include "servertools/CustomPropDlg.h"
#include "servertools/ExtPropNamesFile.h"
#include "servertools/ExtPropViews.h"
#include "tests/servertools/ExtPropFixture.h"

namespace extproptest {
namespace {

class ExtPropEditorTest : public ExtPropTest {
protected:
    void SetUp() override
    {
        ExtPropTest::SetUp();
        RunOnServer("IF EXISTS (SELECT * FROM ::fn_listextendedproperty('Note','user','dbo','table','Sample',"
                    "DEFAULT,DEFAULT)) EXEC sp_dropextendedproperty 'Note','user','dbo','table','Sample'");
    }

    // Tools/Extended Property Editor; the new window's two panes.
    void OpenEditor()
    {
        frame->SendMessage(WM_COMMAND, 40141, 0);
        Pump();
        CMDIChildWnd* pChild = frame->MDIGetActive();
        ASSERT_NE(pChild, nullptr);
        auto* pSplitter = dynamic_cast<CSplitterWnd*>(pChild->GetDlgItem(AFX_IDW_PANE_FIRST));
        ASSERT_NE(pSplitter, nullptr);
        grid = dynamic_cast<CToolExtendProGridView*>(pSplitter->GetPane(0, 0));
        detail = dynamic_cast<CToolExtendProDetailView*>(pSplitter->GetPane(1, 0));
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(detail, nullptr);
    }

    void OpenSample() { ASSERT_NE(Open({kExtPropDatabase, "User Table", "dbo.Sample"}), nullptr); }

    // The user's edit of a row: the cell values as a row of the grid takes them.
    // A row the grid does not have yet is added first, as the user adds it.
    void EditRow(int row, const char* name, const char* value)
    {
        while (static_cast<int>(grid->GridRows().size()) <= row)
            Command(ID_TW_EXTPROP_ADD_ROW);
        CdxDBGridDataset dataset = grid->m_Grid.GetDataset();
        dataset.First();
        for (int i = 0; i < row; ++i)
            dataset.Next();
        dataset.Edit();
        dataset.SetFieldValue("Name", _variant_t(name));
        dataset.SetFieldValue("Describe", _variant_t(value));
        dataset.Post();
    }

    // The first row's value cell clicked as a user opens it: once to make it
    // current, once more for its editor, which is open when this returns.
    void OpenFirstValueInItsCell(tw::grid::GridView*& view)
    {
        grid->m_Grid.SetFocus();
        Pump();
        HWND gridWnd = grid->m_Grid.GetSafeHwnd();
        view = tw::grid::GridView::FromHandle(gridWnd);
        ASSERT_NE(view, nullptr);
        Click(gridWnd, 260, 30);
        Click(gridWnd, 260, 30);
        ASSERT_NE(view->Editor(), nullptr);
    }

    // The "..." button of the value cell whose editor is open.
    HWND ValueCellButton()
    {
        HWND button = nullptr;
        ::EnumChildWindows(
            grid->m_Grid.GetSafeHwnd(),
            [](HWND child, LPARAM found) {
                char name[32] = {};
                ::GetClassName(child, name, sizeof name);
                if (std::string(name) == "Button" && ::IsWindowVisible(child))
                    *reinterpret_cast<HWND*>(found) = child;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&button));
        return button;
    }

    // As EditRow, with a value that may hold a NUL.
    void EditRowWhole(int row, const char* name, const std::string& value)
    {
        EditRow(row, name, "");
        CdxDBGridDataset dataset = grid->m_Grid.GetDataset();
        dataset.Edit();
        dataset.SetFieldValue("Describe", _variant_t(_bstr_t(tw::SysAllocStringUtf8(std::string_view(value)), false)));
        dataset.Post();
    }

    // A server expression of the text: its NULs as char(0).
    static std::string ServerTextOf(const std::string& text)
    {
        std::string expression = "'";
        for (char ch : text)
            expression += ch == '\0' ? std::string("' + char(0) + '") : std::string(1, ch);
        return expression + "'";
    }

    std::vector<std::string> Rows()
    {

        std::vector<std::string> rows;
        for (const CExtPropRow& row : grid->GridRows())
            rows.push_back(std::string(row.strName) + "=" + std::string(row.strValue, row.strValue.GetLength()));
        return rows;
    }

    void Command(UINT id)
    {
        grid->SendMessage(WM_COMMAND, id, 0);
        Pump();
    }

    // The property statements the server received, in order.
    static std::vector<std::string> PropertyStatements(const tw::server::BatchRecorder& recorder)
    {
        std::vector<std::string> found;
        for (const std::string& text : recorder.Texts())
            if (text.find("extendedproperty ") != std::string::npos)
                found.push_back(text);
        return found;
    }

    CToolExtendProGridView* grid = nullptr;
    CToolExtendProDetailView* detail = nullptr;
};

constexpr const char* kSampleLevels = "'user','dbo','table','Sample'";

TEST_F(ExtPropEditorTest, TheEditorAddsChangesAndDropsAPropertyOfASampleTable)
{
    OpenEditor();
    EXPECT_EQ(frame->MDIGetActive()->GetActiveDocument()->GetTitle(), TOOLWND_EXTPROP_CAPTION);
    OpenSample();
    EXPECT_EQ(grid->m_LevelArguments, kSampleLevels);
    EXPECT_TRUE(Rows().empty());  // no properties: no row

    tw::server::BatchRecorder recorder;
    EditRow(0, "Note", "first");
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT"),
              std::vector<std::string>{"Note=first"});

    EditRow(0, "Note", "it's changed");
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT"),
              std::vector<std::string>{"Note=it's changed"});

    // Nothing changed since: nothing is sent.
    Command(ID_TW_EXTPROP_SAVE);

    Command(ID_TW_EXTPROP_DELETE_ROW);
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_TRUE(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT").empty());

    const std::string L = kSampleLevels;
    EXPECT_EQ(PropertyStatements(recorder),
              (std::vector<std::string>{"EXEC sp_addextendedproperty 'Note','first'," + L + ";\r\n",
                                        "EXEC sp_updateextendedproperty 'Note','it''s changed'," + L + ",NULL,NULL;\r\n",
                                        "EXEC sp_dropextendedproperty 'Note'," + L + ",NULL,NULL;\r\n"}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Save complete.", "Save complete.", "There are no changes to save.",
                                               "Save complete."}));
    // A save that went through is news, not a warning.
    EXPECT_EQ(boxIcons[0], "information");
    EXPECT_EQ(boxIcons[3], "information");
}

TEST_F(ExtPropEditorTest, TheToolbarsButtonsAreEnabledOnIdleAndActWhenClicked)
{
    OpenEditor();
    OpenSample();
    // The user works in a script tab: the window's active view is the lower pane.
    Click(detail->GetSafeHwnd(), 40, 60);
    Pump();
    tw::test::App().OnIdle(0);
    Pump();
    CKtvPToolBar& bar = grid->m_wndToolBar;
    bool customized = false;
    struct ButtonCase {
        UINT id;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    const ButtonCase cases[] = {
        {ID_TW_EXTPROP_ADD_ROW, [] {}, [&] { EXPECT_EQ(Rows(), std::vector<std::string>{"="}); }},
        {ID_TW_EXTPROP_DELETE_ROW, [] {}, [&] { EXPECT_TRUE(Rows().empty()); }},
        {ID_TW_EXTPROP_SAVE, [&] { EditRow(0, "Note", "by button"); },
         [&] {
             EXPECT_EQ(boxes, std::vector<std::string>{"Save complete."});
             EXPECT_EQ(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT"),
                       std::vector<std::string>{"Note=by button"});
         }},
        {ID_TW_EXTPROP_CUSTOMIZE,
         [&] {
             dialogs.push_back({"Customize Properties", [&](HWND hwnd) {
                                    customized = true;
                                    ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                }});
         },
         [&] { EXPECT_TRUE(customized); }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.id);
        const int nIndex = bar.CommandToIndex(c.id);
        ASSERT_GE(nIndex, 0);
        EXPECT_EQ(bar.GetButton(nIndex)->m_nStyle & TBBS_DISABLED, 0u);
        c.prepare();
        CRect rect;
        bar.GetItemRect(nIndex, rect);
        Click(bar.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
        Pump();
        c.check();
    }
    RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','table','Sample'");
}

TEST_F(ExtPropEditorTest, ClosingTheEditorAsksOnlyAboutUnsavedEditsAndCancelKeepsThem)
{
    struct CloseCase {
        const char* edit;  // the value typed into row 0, or null
        int answer;
        std::vector<std::string> boxes;
        bool closed;
        std::vector<std::string> saved;
        bool chosen = true;  // the object was chosen in the tree before the edit
    };
    const std::string question = "Save the changes to the extended properties of dbo.Sample?";
    // Rows typed before any object was chosen are the user's work too.
    const std::string unbound = "Save the extended properties typed?";
    const std::string choose = "Select item from the Object-Browse-Tree,please!";
    // The tree keeps its selection from one case to the next: the cases
    // without an object come first.
    const CloseCase cases[] = {
        {nullptr, IDNO, {}, true, {}, false},
        {"typed", IDNO, {unbound}, true, {}, false},
        {"typed", IDCANCEL, {unbound}, false, {}, false},
        // Yes has nowhere to save to: the user is told to choose one, and the rows stay.
        {"typed", IDYES, {unbound, choose}, false, {}, false},
        {nullptr, IDNO, {}, true, {}},
        {"typed", IDNO, {question}, true, {}},
        // Closing (also as part of Disconnect All or Exit) can be called off here.
        {"typed", IDCANCEL, {question}, false, {}},
        {"typed", IDYES, {question, "Save complete."}, true, {"Note=typed"}},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(std::string(c.edit ? c.edit : "untouched") + " answered " + std::to_string(c.answer) +
                     (c.chosen ? "" : ", no object chosen"));
        OpenEditor();
        if (c.chosen) {
            OpenSample();
            // A click on the grid fills the script tabs.
            Click(grid->m_Grid.GetSafeHwnd(), 40, 200);
            Pump();
            ASSERT_FALSE(std::string(detail->GetScriptText(4)).empty());
        }
        if (c.edit != nullptr)
            EditRow(0, "Note", c.edit);
        boxes.clear();
        answer = c.answer;
        CMDIChildWnd* pChild = frame->MDIGetActive();
        pChild->SendMessage(WM_CLOSE);
        Pump();
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(frame->MDIGetActive() != pChild, c.closed);
        EXPECT_EQ(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT"), c.saved);
        if (!c.closed) {
            EXPECT_EQ(Rows(), std::vector<std::string>{"Note=typed"}) << "the edit stays to be saved";
            answer = IDNO;
            pChild->SendMessage(WM_CLOSE);
            Pump();
            EXPECT_NE(frame->MDIGetActive(), pChild);
        }
        if (!c.saved.empty())
            RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','table','Sample'");
    }
}

// Rows typed before an object was chosen (Save asked for one) are kept when
// the user then chooses it: beside its properties, a typed name it already
// has giving that property its typed value. The caption bar stops asking for
// an item once one is chosen, and names the object the grid shows.
TEST_F(ExtPropEditorTest, RowsTypedBeforeAnObjectIsChosenAreKeptForIt)
{
    RunOnServer("EXEC sp_addextendedproperty 'Note','old','user','dbo','table','Sample'");
    RunOnServer("EXEC sp_addextendedproperty 'Kept','as it was','user','dbo','table','Sample'");
    OpenEditor();
    auto* pTool = dynamic_cast<CToolChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(std::string(pTool->m_wndCaptionBar.GetText()), "Select item from the Object-Browse-Tree,please!");
    EditRow(0, "Note", "new");
    EditRow(1, "Other", "x");
    Command(ID_TW_EXTPROP_SAVE);
    ASSERT_EQ(boxes, std::vector<std::string>{"Select item from the Object-Browse-Tree,please!"});
    OpenSample();
    EXPECT_EQ(boxes.size(), 1u) << "choosing the object asked nothing";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Note=new", "Kept=as it was", "Other=x"}));
    EXPECT_EQ(std::string(pTool->m_wndCaptionBar.GetText()), "Extended properties of dbo.Sample in ExtPropFix");
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(boxes.back(), "Save complete.");
    EXPECT_EQ(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT"),
              (std::vector<std::string>{"Kept=as it was", "Note=new", "Other=x"}));
    // A folder keeps the object: the caption bar still names it.
    ClickNode(Find({kExtPropDatabase, "View"}));
    EXPECT_EQ(std::string(pTool->m_wndCaptionBar.GetText()), "Extended properties of dbo.Sample in ExtPropFix");
    RunOnServer("EXEC sp_dropextendedproperty 'Kept','user','dbo','table','Sample'");
    RunOnServer("EXEC sp_dropextendedproperty 'Other','user','dbo','table','Sample'");
}

TEST_F(ExtPropEditorTest, SavingBeforeAnObjectIsChosenSendsNothingAndSaysWhatToDo)
{
    OpenEditor();
    EditRow(0, "Note", "nowhere");
    tw::server::BatchRecorder recorder;
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(boxes, std::vector<std::string>{"Select item from the Object-Browse-Tree,please!"});
    EXPECT_TRUE(PropertyStatements(recorder).empty());
}

TEST_F(ExtPropEditorTest, AFailingStatementStopsTheSaveNamesThePropertyAndKeepsTheEdits)
{
    RunOnServer("EXEC sp_addextendedproperty 'Note','kept','user','dbo','table','Sample'");
    OpenEditor();
    OpenSample();
    ASSERT_EQ(Rows(), std::vector<std::string>{"Note=kept"});
    // Someone else drops it meanwhile: the update is refused.
    RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','table','Sample'");
    EditRow(0, "Note", "new");
    Command(ID_TW_EXTPROP_ADD_ROW);
    EditRow(1, "Other", "x");
    tw::server::BatchRecorder recorder;
    Command(ID_TW_EXTPROP_SAVE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("'Note'"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("does not exist"), std::string::npos) << boxes[0];
    EXPECT_EQ(PropertyStatements(recorder).size(), 1u);  // the add of Other was not sent
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Note=new", "Other=x"}));
}

TEST_F(ExtPropEditorTest, ClickingAnotherNodeWithUnsavedEditsAsksFirst)
{
    OpenEditor();
    OpenSample();
    EditRow(0, "Note", "typed");
    // No: the edits are dropped and the view's properties load.
    answer = IDNO;
    ASSERT_NE(Open({kExtPropDatabase, "View", "dbo.SampleView"}), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Save the changes to the extended properties of dbo.Sample?");
    EXPECT_EQ(grid->m_LevelArguments, "'user','dbo','view','SampleView'");
    EXPECT_TRUE(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT").empty());

    // Yes: they are saved to the object they were made for.
    EditRow(0, "Note", "on the view");
    answer = IDYES;
    ClickNode(Find({kExtPropDatabase, "User Table", "dbo.Sample"}));
    EXPECT_EQ(ServerProperties("'user','dbo','view','SampleView',DEFAULT,DEFAULT"),
              std::vector<std::string>{"Note=on the view"});
    EXPECT_EQ(grid->m_LevelArguments, kSampleLevels);
    RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','view','SampleView'");
}

// Cancel on the question asked when another node is clicked keeps the
// object, its rows and the tree's selection on it; nothing is sent.
TEST_F(ExtPropEditorTest, CancelOnClickingAnotherNodeKeepsTheObjectItsRowsAndTheSelection)
{
    OpenEditor();
    ASSERT_NE(Open({kExtPropDatabase, "View", "dbo.SampleView"}), nullptr);
    HTREEITEM hSample = Open({kExtPropDatabase, "User Table", "dbo.Sample"});
    ASSERT_NE(hSample, nullptr);
    EditRow(0, "Note", "typed");
    answer = IDCANCEL;
    tw::server::BatchRecorder recorder;
    ClickNode(Find({kExtPropDatabase, "View", "dbo.SampleView"}));
    EXPECT_EQ(boxes, std::vector<std::string>{"Save the changes to the extended properties of dbo.Sample?"});
    EXPECT_EQ(grid->m_LevelArguments, kSampleLevels);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Note=typed"});
    EXPECT_EQ(frame->GetObjectTree().GetSelectedItem(), hSample);
    EXPECT_TRUE(PropertyStatements(recorder).empty());
    // The rows are still for the table: saved, they go to it.
    boxes.clear();
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(boxes, std::vector<std::string>{"Save complete."});
    EXPECT_EQ(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT"),
              std::vector<std::string>{"Note=typed"});
}

// An index (as a trigger or a constraint) takes no properties here: clicked,
// it leaves the editor without an object. The caption bar asks for one, the
// tabs script nothing and Save sends nothing; the table keeps its property.
TEST_F(ExtPropEditorTest, AnIndexChoosesNoObjectAndTheEditorAsksForOne)
{
    RunOnServer("EXEC sp_addextendedproperty 'Note','kept','user','dbo','table','Sample'");
    OpenEditor();
    auto* pTool = dynamic_cast<CToolChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(pTool, nullptr);
    ASSERT_NE(Open({kExtPropDatabase, "User Table", "dbo.Sample", "Index"}), nullptr);
    ASSERT_EQ(Rows(), std::vector<std::string>{"Note=kept"});
    ClickNode(Find({kExtPropDatabase, "User Table", "dbo.Sample", "Index", "IX_Sample_Label"}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(std::string(pTool->m_wndCaptionBar.GetText()), TW_EXTPROP_CHOOSE_ITEM);
    EXPECT_TRUE(Rows().empty());
    EditRow(0, "Note", "for the index");
    for (int tab = 1; tab <= 4; ++tab)
        EXPECT_EQ(std::string(detail->GetScriptText(tab)), "") << tab;
    tw::server::BatchRecorder recorder;
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(boxes, std::vector<std::string>{TW_EXTPROP_CHOOSE_ITEM});
    EXPECT_TRUE(PropertyStatements(recorder).empty());
    EXPECT_EQ(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT"),
              std::vector<std::string>{"Note=kept"});
    answer = IDNO;
}

TEST_F(ExtPropEditorTest, GridNotificationsRefreshTheScriptTabsWithoutMovingThePointer)
{
    RunOnServer("EXEC sp_addextendedproperty 'Note','a''b','user','dbo','table','Sample'");
    OpenEditor();
    OpenSample();
    // A click on the grid below its rows.
    Click(grid->m_Grid.GetSafeHwnd(), 40, 200);
    POINT after{};
    ::GetCursorPos(&after);
    const std::string L = kSampleLevels;
    // The tabs' text controls keep a line end as one line feed.
    EXPECT_EQ(std::string(detail->GetScriptText(1)), "EXEC sp_addextendedproperty 'Note','a''b'," + L + ";\n");
    EXPECT_EQ(std::string(detail->GetScriptText(4)),
              "SELECT objtype,objname,name,value FROM ::fn_listextendedproperty('Note'," + L +
                  ",DEFAULT,DEFAULT);\nSELECT * FROM ::fn_listextendedproperty(NULL," + L + ",DEFAULT,DEFAULT);");
    // The click went where the user clicked, and nothing clicked again.
    const POINT clicked = ScreenPointOf(grid->m_Grid.GetSafeHwnd(), 40, 200);
    EXPECT_EQ(after.x, clicked.x);
    EXPECT_EQ(after.y, clicked.y);
    // A key in the grid refreshes them too: a new row's statements follow it.
    Command(ID_TW_EXTPROP_ADD_ROW);
    EditRow(1, "Second", "2");
    grid->m_Grid.SetFocus();
    Key(VK_UP);
    Pump();
    EXPECT_NE(std::string(detail->GetScriptText(3)).find("EXEC sp_dropextendedproperty 'Second'"), std::string::npos);
    ::GetCursorPos(&after);
    EXPECT_EQ(after.x, clicked.x);
    EXPECT_EQ(after.y, clicked.y);
    RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','table','Sample'");
}

// The tabs script what the grid shows whenever it changes: on choosing an
// object, on choosing another, and after a value typed is saved.
TEST_F(ExtPropEditorTest, TheScriptTabsFollowTheObjectChosenAndTheValueSaved)
{
    RunOnServer("EXEC sp_addextendedproperty 'Note','on table','user','dbo','table','Sample'");
    RunOnServer("EXEC sp_addextendedproperty 'Note','on view','user','dbo','view','SampleView'");
    OpenEditor();
    OpenSample();
    const std::string table = kSampleLevels;
    const std::string view = "'user','dbo','view','SampleView'";
    EXPECT_EQ(std::string(detail->GetScriptText(1)), "EXEC sp_addextendedproperty 'Note','on table'," + table + ";\n");
    ASSERT_NE(Open({kExtPropDatabase, "View", "dbo.SampleView"}), nullptr);
    EXPECT_EQ(std::string(detail->GetScriptText(1)), "EXEC sp_addextendedproperty 'Note','on view'," + view + ";\n");
    EXPECT_EQ(std::string(detail->GetScriptText(2)),
              "EXEC sp_updateextendedproperty 'Note','on view'," + view + ",NULL,NULL;\n");

    // A value typed into its cell and saved from the toolbar, the cell still open.
    grid->m_Grid.SetFocus();
    Pump();
    Click(grid->m_Grid.GetSafeHwnd(), 260, 30);
    Click(grid->m_Grid.GetSafeHwnd(), 260, 30);
    Key(VK_END);
    TypeKeys("!");
    Pump();
    Command(ID_TW_EXTPROP_SAVE);
    ASSERT_EQ(ServerProperties(view + ",DEFAULT,DEFAULT"), std::vector<std::string>{"Note=on view!"});
    EXPECT_EQ(std::string(detail->GetScriptText(2)),
              "EXEC sp_updateextendedproperty 'Note','on view!'," + view + ",NULL,NULL;\n");

    // Back on the table: its own statements again.
    ASSERT_NE(Open({kExtPropDatabase, "User Table", "dbo.Sample"}), nullptr);
    EXPECT_EQ(std::string(detail->GetScriptText(1)), "EXEC sp_addextendedproperty 'Note','on table'," + table + ";\n");
    RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','table','Sample'");
    RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','view','SampleView'");
}

// An object without properties shows no row and scripts none; a row deleted
// from the toolbar leaves the tabs at once, before any Save.
TEST_F(ExtPropEditorTest, TheScriptTabsScriptOnlyTheRowsTheGridShows)
{
    const std::string L = kSampleLevels;
    // Opened on a table already chosen in the tree: the tabs script its rows at once.
    RunOnServer("EXEC sp_addextendedproperty 'Note','there','user','dbo','table','Sample'");
    OpenSample();
    OpenEditor();
    ASSERT_EQ(Rows(), std::vector<std::string>{"Note=there"});
    EXPECT_EQ(std::string(detail->GetScriptText(1)), "EXEC sp_addextendedproperty 'Note','there'," + L + ";\n");
    RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','table','Sample'");
    ASSERT_NE(Open({kExtPropDatabase, "View", "dbo.SampleView"}), nullptr);
    OpenSample();
    const std::string listing = "SELECT * FROM ::fn_listextendedproperty(NULL," + L + ",DEFAULT,DEFAULT);";
    EXPECT_TRUE(Rows().empty());
    for (int tab = 1; tab <= 3; ++tab)
        EXPECT_EQ(std::string(detail->GetScriptText(tab)), "") << tab;
    EXPECT_EQ(std::string(detail->GetScriptText(4)), listing);
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(boxes, std::vector<std::string>{"There are no changes to save."});
    EXPECT_EQ(boxIcons, std::vector<std::string>{"information"}) << "nothing went wrong";

    RunOnServer("EXEC sp_addextendedproperty 'Autor''s','me','user','dbo','table','Sample'");
    RunOnServer("EXEC sp_addextendedproperty 'Note','kept','user','dbo','table','Sample'");
    ASSERT_NE(Open({kExtPropDatabase, "View", "dbo.SampleView"}), nullptr);
    OpenSample();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Autor's=me", "Note=kept"}));
    // The first row chosen with a click, then the toolbar's Delete button.
    Click(grid->m_Grid.GetSafeHwnd(), 40, 30);
    Pump();
    CKtvPToolBar& bar = grid->m_wndToolBar;
    CRect rect;
    bar.GetItemRect(bar.CommandToIndex(ID_TW_EXTPROP_DELETE_ROW), rect);
    Click(bar.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    Pump();
    ASSERT_EQ(Rows(), std::vector<std::string>{"Note=kept"});
    EXPECT_EQ(std::string(detail->GetScriptText(1)), "EXEC sp_addextendedproperty 'Note','kept'," + L + ";\n");
    EXPECT_EQ(std::string(detail->GetScriptText(2)),
              "EXEC sp_updateextendedproperty 'Note','kept'," + L + ",NULL,NULL;\n");
    EXPECT_EQ(std::string(detail->GetScriptText(3)), "EXEC sp_dropextendedproperty 'Note'," + L + ",NULL,NULL;\n");
    EXPECT_EQ(std::string(detail->GetScriptText(4)),
              "SELECT objtype,objname,name,value FROM ::fn_listextendedproperty('Note'," + L + ",DEFAULT,DEFAULT);\n" +
                  listing);
    // A row added and not yet named scripts nothing.
    Command(ID_TW_EXTPROP_ADD_ROW);
    EXPECT_EQ(std::string(detail->GetScriptText(1)), "EXEC sp_addextendedproperty 'Note','kept'," + L + ";\n");
    RunOnServer("EXEC sp_dropextendedproperty 'Autor''s','user','dbo','table','Sample'");
    RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','table','Sample'");
}

TEST_F(ExtPropEditorTest, AFailedReadIsShownOnceAndTheGridKeepsItsObject)
{
    RunOnServer("EXEC sp_addextendedproperty 'Note','kept','user','dbo','table','Sample'");
    OpenEditor();
    OpenSample();
    ASSERT_EQ(Rows(), std::vector<std::string>{"Note=kept"});
    Open({kExtPropDatabase, "View"});
    HTREEITEM hView = Find({kExtPropDatabase, "View", "dbo.SampleView"});
    ASSERT_NE(hView, nullptr);
    frame->m_SQLServer->DisConnect();
    ClickNode(hView);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].empty());
    EXPECT_EQ(Rows(), std::vector<std::string>{"Note=kept"});
    // The rows still belong to the table: their scripts and Save name it.
    frame->m_SQLServer->Connect("(embedded)", "sa", "");
    EditRow(0, "Note", "changed");
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT"),
              std::vector<std::string>{"Note=changed"});
    RunOnServer("EXEC sp_dropextendedproperty 'Note','user','dbo','table','Sample'");
}

struct EntryCase {
    const char* folder;
    const char* object;
    const char* subFolder;
    const char* entry;  // the start of the entry's text
    const char* levels;  // the editor's level arguments
    const char* serverLevels;
};

TEST_F(ExtPropEditorTest, ColumnsAndParametersAreAddressedWithTheirTrailingBlank)
{
    const EntryCase cases[] = {
        {"User Table", "dbo.Sample", "Columns", "Label", "'user','dbo','table','Sample','column','Label '",
         "'user','dbo','table','Sample','column','Label'"},
        {"View", "dbo.SampleView", "Columns", "Id", "'user','dbo','view','SampleView','column','Id '",
         "'user','dbo','view','SampleView','column','Id'"},
        {"Procedure", "dbo.usp_Sample", "Parameter", "@Id", "'user','dbo','procedure','usp_Sample','Parameter','@Id '",
         "'user','dbo','procedure','usp_Sample','parameter','@Id'"},
    };
    OpenEditor();
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.levels);
        boxes.clear();
        HTREEITEM hFolder = Open({kExtPropDatabase, c.folder, c.object, c.subFolder});
        ASSERT_NE(hFolder, nullptr);
        CObjectBrowseTreeCtrl& tree = frame->GetObjectTree();
        HTREEITEM hEntry = tree.GetChildItem(hFolder);
        while (hEntry != nullptr && tree.GetItemText(hEntry).Find(CString(c.entry) + " (") != 0)
            hEntry = tree.GetNextSiblingItem(hEntry);
        ASSERT_NE(hEntry, nullptr);
        ClickNode(hEntry);
        EXPECT_EQ(grid->m_LevelArguments, c.levels);
        EditRow(0, "Caption", "Its caption");
        Command(ID_TW_EXTPROP_SAVE);
        EXPECT_EQ(boxes, std::vector<std::string>{"Save complete."});
        EXPECT_EQ(ServerProperties(c.serverLevels), std::vector<std::string>{"Caption=Its caption"});
        RunOnServer(std::string("EXEC sp_dropextendedproperty 'Caption',") + c.serverLevels);
    }
}

TEST_F(ExtPropEditorTest, TheValueCellsButtonEditsTheValueInTheValueEditor)
{
    OpenEditor();
    OpenSample();
    EditRow(0, "Note", "old");
    grid->m_Grid.SetFocus();
    Pump();
    // The value cell of the first row: the first click makes it current, the second opens its editor.
    Click(grid->m_Grid.GetSafeHwnd(), 260, 30);
    Click(grid->m_Grid.GetSafeHwnd(), 260, 30);
    HWND button = ValueCellButton();
    ASSERT_NE(button, nullptr);
    std::string shown;
    dialogs.push_back({"Editor", [&](HWND hwnd) {
                           char text[256] = {};
                           ::GetDlgItemText(hwnd, IDC_TW_PROPVALUE_EDITOR, text, sizeof text);
                           shown = text;
                           ::SetDlgItemText(hwnd, IDC_TW_PROPVALUE_EDITOR, "new value");
                           ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       }});
    CRect rect;
    ::GetClientRect(button, rect);
    Click(button, rect.CenterPoint().x, rect.CenterPoint().y);
    Pump();
    EXPECT_EQ(shown, "old");
    EXPECT_EQ(Rows(), std::vector<std::string>{"Note=new value"});
    EXPECT_NE(std::string(detail->GetScriptText(1)).find("'Note','new value'"), std::string::npos)
        << "the [Add] tab scripts the value the editor gave: " << detail->GetScriptText(1);
    // The cell's own editor, still open on the old text, does not write it
    // back when the user clicks elsewhere.
    Click(grid->m_Grid.GetSafeHwnd(), 40, 30);
    Pump();
    EXPECT_EQ(Rows(), std::vector<std::string>{"Note=new value"});
}

// Text typed into a value cell and not yet stored is the cell's value for
// every way the user leaves it: Tab, Enter, a click on another row, and the
// cell's "..." button, whose editor opens on it; Cancel there keeps it and OK
// puts the edited text in its place. Save sends what the row then holds.
struct TypedValueCase {
    const char* name;
    const char* stored;  // the value on the server before the editor opens; null: a new row
    const char* typed;   // typed at the end of the value in its cell
    const char* leave;   // "Tab", "Enter", "OtherRow", "ButtonOk", "ButtonCancel", "CtrlEnterCancel"
    const char* shown;   // what the "..." editor opens on; null: not opened
    const char* value;   // the row's value afterwards, and on the server after Save
};

void PrintTo(const TypedValueCase& c, std::ostream* os) { *os << c.name; }

class ExtPropTypedValueTest : public ExtPropEditorTest, public ::testing::WithParamInterface<TypedValueCase> {};

TEST_P(ExtPropTypedValueTest, TypedTextIsKeptAndTheValueEditorOpensOnIt)
{
    const TypedValueCase& c = GetParam();
    const std::string L = kSampleLevels;
    RunOnServer("IF EXISTS (SELECT * FROM ::fn_listextendedproperty('Second'," + L +
                ",DEFAULT,DEFAULT)) EXEC sp_dropextendedproperty 'Second'," + L);
    if (c.stored != nullptr)
        RunOnServer("EXEC sp_addextendedproperty 'Note','" + std::string(c.stored) + "'," + L);
    OpenEditor();
    OpenSample();
    if (c.stored == nullptr)
        EditRow(0, "Note", "");
    EditRow(1, "Second", "2");
    tw::grid::GridView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFirstValueInItsCell(view));
    input.KeyDown(VK_CONTROL);
    input.KeyStroke(VK_END);
    input.KeyUp(VK_CONTROL);
    TypeKeys(c.typed);
    Pump();
    const std::string leave = c.leave;
    const RECT other = view->CellRect(1, 0);
    std::string shown = "(not opened)";
    if (leave == "Tab" || leave == "Enter") {
        Key(leave == "Tab" ? VK_TAB : VK_RETURN);
    } else if (leave == "OtherRow") {
        Click(grid->m_Grid.GetSafeHwnd(), other.left + 10, (other.top + other.bottom) / 2);
    } else {
        HWND button = ValueCellButton();
        ASSERT_NE(button, nullptr);
        const bool ok = leave == "ButtonOk";
        const bool byKey = leave == "CtrlEnterCancel";
        dialogs.push_back({"Editor", [&shown, ok](HWND hwnd) {
                               char text[256] = {};
                               ::GetDlgItemText(hwnd, IDC_TW_PROPVALUE_EDITOR, text, sizeof text);
                               shown = text;
                               ::SetDlgItemText(hwnd, IDC_TW_PROPVALUE_EDITOR, (shown + " edited").c_str());
                               ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(ok ? IDOK : IDCANCEL, BN_CLICKED), 0);
                           }});
        if (byKey) {
            input.KeyDown(VK_CONTROL);
            input.KeyStroke(VK_RETURN);
            input.KeyUp(VK_CONTROL);
        } else {
            CRect rect;
            ::GetClientRect(button, rect);
            Click(button, rect.CenterPoint().x, rect.CenterPoint().y);
        }
    }
    Pump();
    EXPECT_EQ(shown, c.shown != nullptr ? c.shown : "(not opened)");
    // The user moves on to the other row: an edit still open there ends.
    Click(grid->m_Grid.GetSafeHwnd(), other.left + 10, (other.top + other.bottom) / 2);
    Pump();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Note=" + std::string(c.value), "Second=2"}));
    Command(ID_TW_EXTPROP_SAVE);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Save complete.");
    EXPECT_EQ(ServerProperties(L + ",DEFAULT,DEFAULT"),
              (std::vector<std::string>{"Note=" + std::string(c.value), "Second=2"}));
    RunOnServer("EXEC sp_dropextendedproperty 'Note'," + L);
    RunOnServer("EXEC sp_dropextendedproperty 'Second'," + L);
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, ExtPropTypedValueTest,
    ::testing::Values(TypedValueCase{"NewRowTab", nullptr, "typed", "Tab", nullptr, "typed"},
                      TypedValueCase{"NewRowEnter", nullptr, "typed", "Enter", nullptr, "typed"},
                      TypedValueCase{"NewRowOtherRow", nullptr, "typed", "OtherRow", nullptr, "typed"},
                      TypedValueCase{"NewRowButtonOk", nullptr, "typed", "ButtonOk", "typed", "typed edited"},
                      TypedValueCase{"NewRowButtonCancel", nullptr, "typed", "ButtonCancel", "typed", "typed"},
                      TypedValueCase{"NewRowCtrlEnterCancel", nullptr, "typed", "CtrlEnterCancel", "typed", "typed"},
                      TypedValueCase{"SavedButtonOk", "old", " more", "ButtonOk", "old more", "old more edited"},
                      TypedValueCase{"SavedButtonCancel", "old", " more", "ButtonCancel", "old more", "old more"}),
    [](const ::testing::TestParamInfo<TypedValueCase>& info) { return std::string(info.param.name); });

// A value of several lines opens in its cell on all its lines, takes typing
// at its end and is saved with its line breaks as they were.
TEST_F(ExtPropEditorTest, AValueOfSeveralLinesIsEditedInItsCellAndSavedWithItsLineBreaks)
{
    const std::string L = kSampleLevels;
    RunOnServer("EXEC sp_addextendedproperty 'Note','first line\r\nsecond line'," + L);
    OpenEditor();
    OpenSample();
    ASSERT_EQ(Rows(), std::vector<std::string>{"Note=first line\r\nsecond line"});
    tw::grid::GridView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFirstValueInItsCell(view));
    EXPECT_EQ(view->Editor()->Text(), "first line\r\nsecond line");
    EXPECT_EQ(SendMessage(view->Editor()->FocusWindow(), EM_GETLINECOUNT, 0, 0), 2) << "shown on its two lines";
    input.KeyDown(VK_CONTROL);
    input.KeyStroke(VK_END);
    input.KeyUp(VK_CONTROL);
    TypeKeys(" and more");
    Pump();
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(view->Editor(), nullptr);
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(ServerProperties(L + ",DEFAULT,DEFAULT"),
              std::vector<std::string>{"Note=first line\r\nsecond line and more"});
    EXPECT_EQ(std::string(detail->GetScriptText(2)),
              "EXEC sp_updateextendedproperty 'Note','first line\nsecond line and more'," + L + ",NULL,NULL;\n");
    RunOnServer("EXEC sp_dropextendedproperty 'Note'," + L);
}

// A value holding a NUL is the user's whole value on every step: read from
// the server, shown in the grid and its cell's editor, scripted in the tabs
// and sent on Save.
struct NulValueCase {
    const char* name;
    std::string stored;  // on the server before the editor opens; empty: none, the row is put in the grid
    const char* typed;   // typed at the end of the value in its cell
    std::string saved;   // the value the server holds after Save
};

void PrintTo(const NulValueCase& c, std::ostream* os) { *os << c.name; }

class ExtPropNulValueTest : public ExtPropEditorTest, public ::testing::WithParamInterface<NulValueCase> {};

TEST_P(ExtPropNulValueTest, TheValueRoundTripsWhole)
{
    const NulValueCase& c = GetParam();
    const std::string L = kSampleLevels;
    const std::string before = c.stored.empty() ? std::string("a\0b", 3) : c.stored;
    if (!c.stored.empty())
        RunOnServer("DECLARE @v sql_variant; SET @v = cast(" + ServerTextOf(c.stored) + " as nvarchar(100)); " +
                    "EXEC sp_addextendedproperty 'Note', @v, " + L);
    OpenEditor();
    OpenSample();
    if (c.stored.empty()) {
        EditRowWhole(0, "Note", before);
    } else {
        // Read whole, it is as the server holds it: nothing to save.
        Command(ID_TW_EXTPROP_SAVE);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), "There are no changes to save.");
    }
    ASSERT_EQ(Rows(), std::vector<std::string>{"Note=" + before});
    tw::grid::GridView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFirstValueInItsCell(view));
    EXPECT_EQ(view->Editor()->Text(), before) << "the cell's editor opens on the whole value";
    input.KeyDown(VK_CONTROL);
    input.KeyStroke(VK_END);
    input.KeyUp(VK_CONTROL);
    TypeKeys(c.typed);
    Pump();
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(Rows(), std::vector<std::string>{"Note=" + c.saved});
    const CString tab = detail->GetScriptText(c.stored.empty() ? 1 : 2);
    EXPECT_NE(std::string(tab, tab.GetLength()).find("'Note','" + c.saved + "'"), std::string::npos)
        << "the tab scripts the whole value";
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(ServerProperties(L + ",DEFAULT,DEFAULT"), std::vector<std::string>{"Note=" + c.saved});
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Save complete.");
    // What was saved is known to be on the server: a second Save sends nothing.
    Command(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(boxes.back(), "There are no changes to save.");
    RunOnServer("EXEC sp_dropextendedproperty 'Note'," + L);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExtPropNulValueTest,
    ::testing::Values(NulValueCase{"ReadFromTheServer", std::string("a\0b", 3), "!", std::string("a\0b!", 4)},
                      NulValueCase{"PutInTheGrid", "", " more", std::string("a\0b more", 8)}),
    [](const ::testing::TestParamInfo<NulValueCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace extproptest

namespace extproptest {
namespace {

class ExtPropNamePickTest : public ExtPropEditorTest {
protected:
    // The texts of the Name column's pick list.
    std::vector<std::string> PickList()
    {
        CdxDBGridStrings strings = grid->m_Grid.GetColumns().GetItem(0).GetEditor().GetItems();
        return std::vector<std::string>(strings.GetCount());
    }

    // Toolbar: Customize Properties, where the name is saved, then the exit button.
    void SaveCustomizedName(const char* name, const char* describe)
    {
        dialogs.push_back({"Customize Properties", [=](HWND hwnd) {
                               ::SetDlgItemText(hwnd, IDC_TW_CUSTOMPROP_CAPTION, name);
                               ::SetDlgItemText(hwnd, IDC_TW_CUSTOMPROP_DESCRIBE, describe);
                               ::SendMessage(hwnd, WM_COMMAND, ID_TW_CUSTOMPROP_SAVE, 0);
                               ::PostMessage(hwnd, WM_COMMAND, ID_TW_CUSTOMPROP_EXIT, 0);
                           }});
        Command(ID_TW_EXTPROP_CUSTOMIZE);
    }

    // Types a name into row 0's Name cell and leaves it with Enter, as a user does.
    void TypeName(const char* text)
    {
        frame->MDIGetActive()->SetFocus();
        grid->m_Grid.SetFocus();
        Pump();
        Click(grid->m_Grid.GetSafeHwnd(), 40, 30);
        Pump();
        TypeKeys(text);
        Key(VK_RETURN);
        Pump();
    }
};

TEST_F(ExtPropNamePickTest, CustomizedNamesReachThePickListAndFillTheValueOfAPickedName)
{
    OpenEditor();
    OpenSample();
    EXPECT_EQ(PickList().size(), 0u);
    // Toolbar: Customize Properties, where a name is saved; the pick list follows.
    SaveCustomizedName("Caption", "A heading");
    EXPECT_EQ(boxes, std::vector<std::string>{"Save successed."});
    EXPECT_EQ(boxIcons, std::vector<std::string>{"information"}) << "a save that went through is no warning";
    EXPECT_EQ(PickList().size(), 1u);
    Command(ID_TW_EXTPROP_ADD_ROW);  // the object has no properties: the user adds a row
    TypeName("Caption");
    EXPECT_EQ(Rows(), std::vector<std::string>{"Caption=A heading"});
}

TEST_F(ExtPropNamePickTest, TheScriptTabsShowANameAsSoonAsEnterStoresIt)
{
    OpenEditor();
    OpenSample();
    EditRow(0, "", "mine");
    TypeName("Owner");
    EXPECT_NE(std::string(detail->GetScriptText(1)).find("'Owner','mine'"), std::string::npos)
        << detail->GetScriptText(1);
}

TEST_F(ExtPropNamePickTest, ANamePickedFromTheListByMouseFillsItsValueWhenTheUserClicksElsewhere)
{
    ADODB::_RecordsetPtr names;
    ExtPropWriteName(names, "Caption", "A heading");
    OpenEditor();
    OpenSample();
    Command(ID_TW_EXTPROP_ADD_ROW);
    frame->MDIGetActive()->SetFocus();
    grid->m_Grid.SetFocus();
    Pump();
    HWND gridWnd = grid->m_Grid.GetSafeHwnd();
    tw::grid::GridView* view = tw::grid::GridView::FromHandle(gridWnd);
    ASSERT_NE(view, nullptr);
    const int row = view->Model().Dataset().RowCount() - 1;
    const RECT cell = view->CellRect(row, 0);
    // A key on the grid stores the new row as it is (the script tabs follow);
    // the row's name cell keeps the focus, and one click opens its pick list.
    Key(VK_LEFT);
    Click(gridWnd, cell.left + 10, (cell.top + cell.bottom) / 2);
    ASSERT_NE(view->Editor(), nullptr);
    Click(gridWnd, cell.right - 4, (cell.top + cell.bottom) / 2);  // the list's arrow
    HWND dropped = ::FindWindow("ComboLBox", nullptr);
    ASSERT_NE(dropped, nullptr);
    CRect list;
    ::GetWindowRect(dropped, list);
    input.Click(tw::display::MouseButton::Left, list.left + 10, list.top + 6);
    Pump();
    // A click on the grid below its rows ends the pick list and fills the value.
    Click(gridWnd, 40, 200);
    EXPECT_EQ(view->Editor(), nullptr);
    const std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "Caption=A heading");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(ExtPropNamePickTest, ANameThatIsNotPredefinedLeavesTheValueAlone)
{
    ADODB::_RecordsetPtr names;
    ExtPropWriteName(names, "Caption", "A heading");
    OpenEditor();
    OpenSample();
    EditRow(0, "", "mine");
    TypeName("Other");
    EXPECT_EQ(Rows(), std::vector<std::string>{"Other=mine"});
}

}  // namespace
}  // namespace extproptest

namespace extproptest {
namespace {

// A second row of a name the object already has would be lost at Save (an
// object holds one property of a name): it is refused in its Name cell, the
// typed text stays there, and nothing is sent until it is changed.
TEST_F(ExtPropNamePickTest, ANameAlreadyInTheListIsRefusedWhereItIsTypedAndNothingIsLost)
{
    RunOnServer("EXEC sp_addextendedproperty 'MS_Description','orig','user','dbo','table','Sample'");
    OpenEditor();
    OpenSample();
    ASSERT_EQ(Rows(), std::vector<std::string>{"MS_Description=orig"});
    CKtvPToolBar& bar = grid->m_wndToolBar;
    auto clickTool = [&](UINT id) {
        CRect rect;
        bar.GetItemRect(bar.CommandToIndex(id), rect);
        Click(bar.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
        Pump();
    };
    clickTool(ID_TW_EXTPROP_ADD_ROW);
    HWND gridWnd = grid->m_Grid.GetSafeHwnd();
    tw::grid::GridView* view = tw::grid::GridView::FromHandle(gridWnd);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Model().Dataset().RowCount(), 2);
    frame->MDIGetActive()->SetFocus();
    grid->m_Grid.SetFocus();
    Pump();
    // The value first, then the name, as typed into the new row's cells.
    const RECT value = view->CellRect(1, 1);
    Click(gridWnd, value.left + 20, (value.top + value.bottom) / 2);
    Click(gridWnd, value.left + 20, (value.top + value.bottom) / 2);
    TypeKeys("dup");
    Key(VK_RETURN);
    Pump();
    const RECT name = view->CellRect(1, 0);
    Click(gridWnd, name.left + 10, (name.top + name.bottom) / 2);
    if (view->Editor() == nullptr)
        Click(gridWnd, name.left + 10, (name.top + name.bottom) / 2);
    ASSERT_NE(view->Editor(), nullptr);
    TypeKeys("MS_Description");
    Key(VK_RETURN);
    Pump();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("'MS_Description' is already in the list"), std::string::npos) << boxes[0];
    ASSERT_NE(view->Editor(), nullptr) << "the typed name stays in its cell";
    EXPECT_EQ(view->Editor()->Text(), "MS_Description");

    // Save with the name still refused: told again, nothing sent, nothing dropped.
    tw::server::BatchRecorder recorder;
    clickTool(ID_TW_EXTPROP_SAVE);
    EXPECT_TRUE(PropertyStatements(recorder).empty());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], boxes[0]);
    ASSERT_NE(view->Editor(), nullptr);
    EXPECT_EQ(view->Editor()->Text(), "MS_Description");

    // Clicking elsewhere in the tree (which reloads the grid) asks first; Yes
    // cannot save the refused row, so the grid stays as it is, the name as typed.
    answer = IDYES;
    HTREEITEM hFolder = Find({kExtPropDatabase, "View"});
    ASSERT_NE(hFolder, nullptr);
    ClickNode(hFolder);
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[2], boxes[0]);
    EXPECT_EQ(boxes[3], "Save the changes to the extended properties of dbo.Sample?");
    EXPECT_EQ(boxes[4], boxes[0]);
    EXPECT_EQ(grid->m_LevelArguments, kSampleLevels);
    EXPECT_TRUE(PropertyStatements(recorder).empty());
    ASSERT_NE(view->Editor(), nullptr);
    EXPECT_EQ(view->Editor()->Text(), "MS_Description");

    // Another name is taken, and Save adds it beside the first.
    grid->m_Grid.SetFocus();
    Pump();
    Key(VK_END);
    TypeKeys("2");
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(view->Editor(), nullptr);
    clickTool(ID_TW_EXTPROP_SAVE);
    EXPECT_EQ(boxes.back(), "Save complete.");
    EXPECT_EQ(ServerProperties(std::string(kSampleLevels) + ",DEFAULT,DEFAULT"),
              (std::vector<std::string>{"MS_Description=orig", "MS_Description2=dup"}));
    RunOnServer("EXEC sp_dropextendedproperty 'MS_Description','user','dbo','table','Sample'");
    RunOnServer("EXEC sp_dropextendedproperty 'MS_Description2','user','dbo','table','Sample'");
}

}  // namespace
}  // namespace extproptest

namespace extproptest {
namespace {

std::string ExtPropFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A names file the editor cannot read is kept aside as eprona.dat.bad and
// told once, with where the copy is: the next opening finds no file, the
// pick list starts empty, and a name saved then is kept in a new file.
TEST_F(ExtPropNamePickTest, ANamesFileThatCannotBeReadIsKeptAsideAndToldOnce)
{
    namespace fs = std::filesystem;
    ADODB::_RecordsetPtr names;
    ExtPropWriteName(names, "Caption", "A heading");
    ExtPropWriteName(names, "Owner", "Who keeps the table");
    const std::string whole = ExtPropFileBytes(EXTPROP_NAMES_FILE);
    std::string noise(4096, '\0');
    std::mt19937 bytes(118);
    for (char& byte : noise)
        byte = static_cast<char>(bytes());
    const auto write = [](const std::string& text) {
        return [text] { std::ofstream(EXTPROP_NAMES_FILE, std::ios::binary) << text; };
    };
    const std::string incomplete = "Recordset cannot be created. Source XML is incomplete or invalid";
    const struct {
        const char* name;
        std::function<void()> make;
        std::string told;           // "<what> (<why>)"
        std::function<bool(const fs::path&)> kept;  // the copy put aside is the damaged one
    } cases[] = {
        {"random bytes", write(noise), "were damaged (" + incomplete + ")",
         [&](const fs::path& bad) { return ExtPropFileBytes(bad) == noise; }},
        {"half a file", write(whole.substr(0, whole.size() / 2)), "were damaged (" + incomplete + ")",
         [&](const fs::path& bad) { return ExtPropFileBytes(bad) == whole.substr(0, whole.size() / 2); }},
        {"a folder", [] { fs::create_directory(EXTPROP_NAMES_FILE); }, "could not be read (it is a folder, not a file)",
         [](const fs::path& bad) { return fs::is_directory(fs::symlink_status(bad)); }},
        {"a pipe", [] { ASSERT_EQ(::mkfifo(EXTPROP_NAMES_FILE, 0600), 0); },
         "could not be read (it is a named pipe, not a file)",
         [](const fs::path& bad) { return fs::is_fifo(fs::symlink_status(bad)); }},
        {"a link loop", [] { fs::create_symlink("eprona.dat", EXTPROP_NAMES_FILE); },
         std::string("could not be read (") + std::strerror(ELOOP) + ")",
         [](const fs::path& bad) { return fs::is_symlink(fs::symlink_status(bad)); }},
        {"2 GB sparse",
         [] {
             std::ofstream(EXTPROP_NAMES_FILE) << "x";
             fs::resize_file(EXTPROP_NAMES_FILE, std::uintmax_t(2) << 30);
         },
         "could not be read (it is 2048 MB, and such a file is at most 256 MB)",
         [](const fs::path& bad) { return fs::file_size(bad) == std::uintmax_t(2) << 30; }},
    };
    const std::string full = fs::current_path().string() + "/data/eprona.dat";
    const fs::path bad = "data/eprona.dat.bad";
    const auto clear = [&] {
        fs::remove_all(EXTPROP_NAMES_FILE);
        for (const char* aside : {"data/eprona.dat.bad", "data/eprona.dat.bad.2"})
            fs::remove_all(aside);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.make();
        boxes.clear();
        boxIcons.clear();
        // Opened, closed and opened again, as the user comes back to it.
        OpenEditor();
        EXPECT_EQ(PickList().size(), 0u);
        frame->MDIGetActive()->SendMessage(WM_CLOSE);
        Pump();
        OpenEditor();
        EXPECT_EQ(boxes, std::vector<std::string>{"The property names in \"" + full + "\" " + c.told +
                                                  ".\n\nThe file was kept as \"" + full +
                                                  ".bad\"; the list of property names starts empty."});
        EXPECT_EQ(boxIcons, std::vector<std::string>{"warning"});
        EXPECT_TRUE(c.kept(bad)) << "the damaged one is what is kept";
        EXPECT_FALSE(fs::exists(fs::symlink_status("data/eprona.dat.bad.2"))) << "put aside once";
        EXPECT_EQ(PickList().size(), 0u);
        // A name saved now reaches the pick list, and the file.
        boxes.clear();
        SaveCustomizedName("Unit", "kg");
        EXPECT_EQ(boxes, std::vector<std::string>{"Save successed."});
        EXPECT_EQ(PickList().size(), 1u);
        CMapStringToString saved;
        ExtPropReadNames(saved);
        CString describe;
        EXPECT_EQ(saved.GetCount(), 1);
        EXPECT_TRUE(saved.Lookup("Unit", describe));
        frame->MDIGetActive()->SendMessage(WM_CLOSE);
        Pump();
    }
    clear();
}

}  // namespace
}  // namespace extproptest
