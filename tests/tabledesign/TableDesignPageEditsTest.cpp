// Check constraints and triggers edited on their pages: Add asks the new
// one's name, its text is typed, Delete drops one; Save scripts them on the
// SQL Text page with the table's other changes and runs them in one
// transaction; a statement the server refuses changes nothing and keeps the
// edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

class TableDesignPageEdits : public TableDesignEditTest {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        Run("if object_id('dbo.TdEdit') is not null drop table dbo.TdEdit");
        Run("create table dbo.TdEdit (qty int null constraint CK_TdEdit_qty check (qty >= 0), note varchar(10) null)");
        Run("create trigger TR_TdEdit_ins on dbo.TdEdit for insert as\nselect 1");
        OpenOn("dbo.TdEdit");
        // Large enough for the pages' boxes to show below their lists.
        view->GetParentFrame()->MoveWindow(0, 0, 760, 560);
        Pump();
    }
    void TearDown() override
    {
        if (frame != nullptr)
            Run("if object_id('dbo.TdEdit') is not null drop table dbo.TdEdit");
        TableDesignEditTest::TearDown();
    }

public:
    // What the cases below do, as the user does it.
    void ClickToolButtonOf(CTableDesignPage* textPage, UINT command)
    {
        ClickToolButton(textPage, command);
        Pump();
    }
    void TypeTextOf(CTableDesignTextPage* textPage, UINT box, const std::string& text, bool bReplace)
    {
        TypeText(textPage, box, text, bReplace);
    }
    // Add, the name typed into the box that asks it.
    void AddNamed(CTableDesignTextPage* textPage, const char* name)
    {
        names = {name};
        ClickToolButtonOf(textPage, CTableDesignPage::kCommandAdd);
    }
    void ClickBox(HWND box)
    {
        RECT rect;
        ::GetWindowRect(box, &rect);
        ASSERT_EQ(::WindowFromPoint(POINT{rect.left + 5, (rect.top + rect.bottom) / 2}), box)
            << "the box must show to be clicked";
        Click(box, 5, (rect.bottom - rect.top) / 2);
        Pump();
    }

protected:
    CTableDesignTextPage* TextPage(int tab)
    {
        return dynamic_cast<CTableDesignTextPage*>(view->GetTabControl().GetTabWnd(tab));
    }

    // A click into the page's text box, then the keys; with bReplace what
    // it held is selected first, so the keys replace it.
    void TypeText(CTableDesignTextPage* textPage, UINT box, const std::string& text, bool bReplace)
    {
        HWND edit = ::GetDlgItem(textPage->m_pDetailView->GetSafeHwnd(), (int)box);
        ASSERT_NE(edit, nullptr);
        Click(edit, 5, 5);
        Pump();
        ASSERT_EQ(::GetFocus(), edit);
        // What it held selected, or the caret after its end.
        const int length = ::GetWindowTextLength(edit);
        ::SendMessage(edit, EM_SETSEL, bReplace ? 0 : length, length);
        for (char c : text) {
            if (c == '\n')
                Key(VK_RETURN);
            else
                TypeKeys(std::string(1, c));
        }
        Pump();
    }

    // "name: text" of the table's check constraints and triggers as another
    // connection sees them.
    Strings ServerItems()
    {
        ServerColumns("dbo.TdEdit");
        SQLDMO::_DatabasePtr db = other->GetDatabases()->Item("TarnSample");
        SQLDMO::_QueryResultsPtr rows = db->ExecuteWithResults(
            "select o.name, m.text from sysobjects o join syscomments m on m.id = o.id "
            "where o.parent_obj = object_id('dbo.TdEdit') and o.xtype in ('C', 'TR') order by o.xtype, o.name");
        Strings items;
        for (long r = 1; r <= rows->GetRows(); ++r)
            items.push_back(std::string(static_cast<const char*>(rows->GetColumnString(r, 1))) + ": " +
                            static_cast<const char*>(rows->GetColumnString(r, 2)));
        return items;
    }
};

struct PageEdit {
    const char* name;
    int tab;  // 1 check constraints, 4 triggers
    std::function<void(TableDesignPageEdits&, CTableDesignTextPage*)> edit;
    std::vector<std::string> script;  // lines the SQL Text page shows between BEGIN and COMMIT
    std::string saved;                // text one of the server's items holds after Yes ("" none)
    std::string gone;                 // an item's text the server no longer holds after Yes
};

void PrintTo(const PageEdit& c, std::ostream* os) { *os << c.name; }

class TableDesignPageEditCases : public TableDesignPageEdits, public ::testing::WithParamInterface<PageEdit> {};

TEST_P(TableDesignPageEditCases, SaveScriptsTheEditAndMakesIt)
{
    const PageEdit& c = GetParam();
    CTableDesignTextPage* textPage = TextPage(c.tab);
    ASSERT_NE(textPage, nullptr);
    ClickTab(view, c.tab);
    c.edit(*this, textPage);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    const Strings before = ServerItems();

    // No first: the SQL Text page shows what Yes runs, and nothing changed.
    SaveRefusedShowsTheScript(textPage, "dbo.TdEdit", c.script);
    EXPECT_EQ(ServerItems(), before);

    SaveAccepted(textPage, "dbo.TdEdit");
    const Strings after = ServerItems();
    std::string all;
    for (const std::string& item : after)
        all += item + "\n";
    if (!c.saved.empty()) {
        EXPECT_NE(all.find(c.saved), std::string::npos) << all;
    }
    if (!c.gone.empty()) {
        EXPECT_EQ(all.find(c.gone), std::string::npos) << all;
    }
    // The page starts again from the table as it now is.
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_TRUE(textPage->BuildScript("t").IsEmpty());
}

const PageEdit kPageEdits[] = {
    {"AddACheck", 1,
     [](TableDesignPageEdits& t, CTableDesignTextPage* p) {
         t.AddNamed(p, "CK_TdEdit_note");
         t.TypeTextOf(p, IDC_TW_TD_EXPRESSION, "note <> 'x'", false);
     },
     {"Alter table dbo.TdEdit add constraint CK_TdEdit_note check (note <> 'x');"},
     "CK_TdEdit_note: (note <> 'x')",
     ""},
    {"ChangeACheck", 1,
     [](TableDesignPageEdits& t, CTableDesignTextPage* p) {
         t.TypeTextOf(p, IDC_TW_TD_EXPRESSION, "qty > 10", true);
     },
     {"Alter table dbo.TdEdit drop constraint CK_TdEdit_qty;",
      "Alter table dbo.TdEdit add constraint CK_TdEdit_qty check (qty > 10);"},
     "CK_TdEdit_qty: (qty > 10)",
     ">= 0"},
    {"ACheckNotForReplicationOnExistingRows", 1,
     [](TableDesignPageEdits& t, CTableDesignTextPage* p) {
         t.AddNamed(p, "CK_TdEdit_big");
         t.TypeTextOf(p, IDC_TW_TD_EXPRESSION, "qty < 100", false);
         auto* detail = dynamic_cast<CTableDesignChkExpressView*>(p->m_pDetailView);
         t.ClickBox(detail->m_wndCheckExisting.GetSafeHwnd());
         t.ClickBox(detail->m_wndReplication.GetSafeHwnd());
         ASSERT_EQ(detail->m_wndCheckExisting.GetCheck(), BST_UNCHECKED);
         ASSERT_FALSE(p->FindItem("CK_TdEdit_big")->bCheckExisting);
     },
     {"Alter table dbo.TdEdit with nocheck add constraint CK_TdEdit_big check not for replication (qty < 100);"},
     "CK_TdEdit_big: (qty < 100)",
     ""},
    {"DropACheck", 1,
     [](TableDesignPageEdits& t, CTableDesignTextPage* p) {
         t.ClickToolButtonOf(p, CTableDesignPage::kCommandDelete);
     },
     {"Alter table dbo.TdEdit drop constraint CK_TdEdit_qty;"},
     "",
     "CK_TdEdit_qty"},
    {"AddATrigger", 4,
     [](TableDesignPageEdits& t, CTableDesignTextPage* p) {
         t.AddNamed(p, "TR_TdEdit_upd");
         t.TypeTextOf(p, IDC_TW_TD_SCRIPT, "select 2", false);
     },
     {"GO", "CREATE TRIGGER TR_TdEdit_upd ON dbo.TdEdit", "FOR INSERT, UPDATE, DELETE", "AS", "select 2", "GO"},
     "TR_TdEdit_upd: CREATE TRIGGER TR_TdEdit_upd ON dbo.TdEdit",
     ""},
    {"ChangeATrigger", 4,
     [](TableDesignPageEdits& t, CTableDesignTextPage* p) {
         t.TypeTextOf(p, IDC_TW_TD_SCRIPT, "\nselect 3", false);
     },
     {"Drop trigger dbo.TR_TdEdit_ins;", "GO", "create trigger TR_TdEdit_ins on dbo.TdEdit for insert as",
      "select 1", "select 3", "GO"},
     "select 3",
     ""},
    {"DropATrigger", 4,
     [](TableDesignPageEdits& t, CTableDesignTextPage* p) {
         t.ClickToolButtonOf(p, CTableDesignPage::kCommandDelete);
     },
     {"Drop trigger dbo.TR_TdEdit_ins;"},
     "",
     "TR_TdEdit_ins"},
};

INSTANTIATE_TEST_SUITE_P(Edits, TableDesignPageEditCases, ::testing::ValuesIn(kPageEdits),
                         [](const ::testing::TestParamInfo<PageEdit>& info) { return std::string(info.param.name); });

// A check the server refuses (a column it does not have) with a column
// added: the refusal is shown, neither change is made, and the designer
// keeps both to mend, the focus back in the box that was typed into.
TEST_F(TableDesignPageEdits, ARefusedStatementChangesNothingAndKeepsTheEdits)
{
    AddRow("extra", "int", "");
    CTableDesignTextPage* checks = TextPage(1);
    ClickTab(view, 1);
    AddNamed(checks, "CK_TdEdit_bad");
    TypeTextOf(checks, IDC_TW_TD_EXPRESSION, "nosuch > 0", false);
    const Strings items = ServerItems();
    answer = IDYES;
    boxes.clear();
    ClickToolButton(checks, CTableDesignPage::kCommandSave);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Apply these changes to dbo.TdEdit?");
    EXPECT_NE(boxes[1].find("nosuch"), std::string::npos) << boxes[1];
    EXPECT_EQ(ServerColumns("dbo.TdEdit"), (Strings{"qty int", "note varchar"}));
    EXPECT_EQ(ServerItems(), items);
    EXPECT_EQ(Scalar("select @@trancount"), "0");
    EXPECT_TRUE(view->GetDocument()->IsModified());
    ASSERT_NE(checks->FindItem("CK_TdEdit_bad"), nullptr);
    EXPECT_EQ(std::string((LPCTSTR)checks->FindItem("CK_TdEdit_bad")->text), "nosuch > 0");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(checks->m_pDetailView->GetSafeHwnd(), IDC_TW_TD_EXPRESSION));
}

// A click into a page's box makes that box's view the window's active view:
// Ctrl+S, from there, still reaches the designer and asks to save; No leaves
// the focus in the box.
struct ClickedBox {
    const char* name;
    int tab;
    UINT box;
};

void PrintTo(const ClickedBox& c, std::ostream* os) { *os << c.name; }

class TableDesignSaveKey : public TableDesignPageEdits, public ::testing::WithParamInterface<ClickedBox> {};

TEST_P(TableDesignSaveKey, CtrlSInAClickedBoxAsksToSave)
{
    const ClickedBox& c = GetParam();
    CTableDesignTextPage* textPage = TextPage(c.tab);
    ASSERT_NE(textPage, nullptr);
    ClickTab(view, c.tab);
    TypeTextOf(textPage, c.box, " ", false);
    const HWND box = ::GetDlgItem(textPage->m_pDetailView->GetSafeHwnd(), (int)c.box);
    ASSERT_EQ(::GetFocus(), box);
    answer = IDNO;
    boxes.clear();
    input.KeyDown(VK_CONTROL);
    input.KeyStroke('S');
    input.KeyUp(VK_CONTROL);
    // The application's loop: each message through the PreTranslateMessage chain first.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!AfxGetApp()->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    Pump();
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdEdit?"}));
    EXPECT_EQ(::GetFocus(), box);
}

const ClickedBox kClickedBoxes[] = {
    {"CheckExpression", 1, IDC_TW_TD_EXPRESSION},
    {"TriggerScript", 4, IDC_TW_TD_SCRIPT},
};

INSTANTIATE_TEST_SUITE_P(Boxes, TableDesignSaveKey, ::testing::ValuesIn(kClickedBoxes),
                         [](const ::testing::TestParamInfo<ClickedBox>& info) { return std::string(info.param.name); });

// A column renamed on the Columns page and saved: the Check Constraints page,
// the server and the table's script name the column by its new name in the
// check that names it, and saving again has nothing to do.
TEST_F(TableDesignPageEdits, ARenamedColumnIsNamedSoByTheCheckThatNamesIt)
{
    TypeCell(RowOf("qty"), 1, "onHand");
    SaveAccepted(page, "dbo.TdEdit");
    EXPECT_EQ(ServerItems(), (Strings{"CK_TdEdit_qty: (onHand >= 0)", "TR_TdEdit_ins: create trigger TR_TdEdit_ins "
                                                                       "on dbo.TdEdit for insert as\nselect 1"}));
    CTableDesignTextPage* checks = TextPage(1);
    ASSERT_NE(checks, nullptr);
    ClickTab(view, 1);
    char shown[512] = {};
    ::GetWindowText(::GetDlgItem(checks->m_pDetailView->GetSafeHwnd(), IDC_TW_TD_EXPRESSION), shown,
                    (int)sizeof(shown));
    EXPECT_NE(std::string(shown).find("onHand >= 0"), std::string::npos) << shown;
    const std::string script = SqlText();
    EXPECT_NE(script.find("CHECK (onHand >= 0)"), std::string::npos) << script;
    EXPECT_EQ(script.find("(qty"), std::string::npos) << script;
    EXPECT_TRUE(checks->BuildScript("t").IsEmpty());
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

// Add gives the new item's box the focus with the caret after the text it
// proposes: what the user types at once goes on from there.
TEST_F(TableDesignPageEdits, AddLeavesTheCaretAfterTheProposedText)
{
    for (const int tab : {1, 4}) {
        SCOPED_TRACE(tab);
        CTableDesignTextPage* textPage = TextPage(tab);
        ASSERT_NE(textPage, nullptr);
        ClickTab(view, tab);
        AddNamed(textPage, tab == 1 ? "CK_TdEdit_typed" : "TR_TdEdit_typed");
        const HWND box = ::GetFocus();
        ASSERT_TRUE(::IsChild(textPage->m_pDetailView->GetSafeHwnd(), box));
        char before[512] = {};
        ::GetWindowText(box, before, (int)sizeof(before));
        TypeKeys("qty");
        Pump();
        char after[512] = {};
        ::GetWindowText(box, after, (int)sizeof(after));
        EXPECT_EQ(std::string(after), std::string(before) + "qty");
    }
}

// A new column's Length left out, Save chosen on another page: the refusal
// names it, and the Columns page comes forward with that column's Length
// cell taking the focus, where the user mends it.
TEST_F(TableDesignPageEdits, ALengthRefusedFromAnotherPageShowsItsCell)
{
    AddRow("extra", "varchar", "");
    CTableDesignTextPage* checks = TextPage(1);
    ClickTab(view, 1);
    boxes.clear();
    ClickToolButton(checks, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Column 'extra': the Length of a varchar must be a number from 1 to 8000."}));
    EXPECT_EQ(view->GetTabControl().GetActiveTab(), 0);
    EXPECT_EQ(::GetFocus(), grid->m_wndGrid.GetSafeHwnd());
    EXPECT_EQ(gridWindow->FocusedColumn(), 3);
    auto* props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(std::string((LPCTSTR)props->m_strShown), "extra");
}

// Add proposes a name the table has not got, and refuses one it has.
TEST_F(TableDesignPageEdits, AddRefusesANameInUse)
{
    CTableDesignTextPage* checks = TextPage(1);
    ClickTab(view, 1);
    names = {"CK_TdEdit_qty", "TR_TdEdit_ins", "CK_TdEdit_two"};
    ClickToolButton(checks, CTableDesignPage::kCommandAdd);
    EXPECT_EQ(boxes, (Strings{"New check constraint: CK_TdEdit_qty",
                              "The table already has a check constraint named 'CK_TdEdit_qty'.",
                              "New check constraint: TR_TdEdit_ins",
                              "There is already an object named 'TR_TdEdit_ins' in the database.",
                              "New check constraint: CK_TdEdit_two"}));
    EXPECT_NE(checks->FindItem("CK_TdEdit_two"), nullptr);
}

}  // namespace
}  // namespace tw::test
