// A new table designed from the object tree: New Table... on a database's
// User Table folder or on one of its tables opens the designer on a table not
// made yet; Save asks its name, refuses an empty or taken one, makes it with
// everything the columns page holds, and the designer becomes that table's.
#include <gtest/gtest.h>

#include "explorer/ObjectBrowseTreeCtrl.h"
#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/explorer/TreePath.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

class TableDesignNewTable : public TableDesignEditTest {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        Run("if object_id('dbo.TdFresh') is not null drop table dbo.TdFresh");
        frame->FillDatabaseTree();
        Pump();
    }
    void TearDown() override
    {
        if (frame != nullptr)
            Run("if object_id('dbo.TdFresh') is not null drop table dbo.TdFresh");
        TableDesignEditTest::TearDown();
    }

    // The designers open, the latest last.
    static std::vector<CTableView*> Designers()
    {
        std::vector<CTableView*> views;
        CMultiDocTemplate* pTemplate = App().m_pTableTemplate;
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != nullptr;) {
            CDocument* pDoc = pTemplate->GetNextDoc(pos);
            for (POSITION at = pDoc->GetFirstViewPosition(); at != nullptr;)
                if (auto* pView = dynamic_cast<CTableView*>(pDoc->GetNextView(at)))
                    views.push_back(pView);
        }
        return views;
    }

    // New Table... on the node the path reaches; the new designer's columns page.
    void NewTableOn(const std::vector<const char*>& path)
    {
        HTREEITEM hItem = ClickThrough(path);
        ASSERT_NE(hItem, nullptr);
        const size_t before = Designers().size();
        frame->SendMessage(WM_COMMAND, 40032, 0);
        Pump();
        ASSERT_EQ(Designers().size(), before + 1) << "New Table... opened no designer";
        view = Designers().back();
        page = ColumnsPage(view);
        ASSERT_NE(page, nullptr);
        grid = dynamic_cast<CTableDesignColGridView*>(page->m_pListView);
        ASSERT_NE(grid, nullptr);
        gridWindow = tw::grid::GridView::FromHandle(grid->m_wndGrid.GetSafeHwnd());
        ASSERT_TRUE(boxes.empty()) << boxes.front();
    }

    std::string Title() { return (LPCTSTR)view->GetDocument()->GetTitle(); }

    // The columns of a small table typed in: a key that is an identity, a
    // column with a length, and (with bSecondIdentity) an identity that is
    // not the key, which the embedded server refuses.
    void TypeColumns(bool bSecondIdentity = false)
    {
        AddRow("Id", "int", "");
        TickCell(RowOf("Id"), 0);
        TickCell(RowOf("Id"), 4);
        gridWindow->FocusRow(RowOf("Id"));
        Pump();
        auto* props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
        ASSERT_NE(props, nullptr);
        props->m_wndIdentity.SetCurSel(props->m_wndIdentity.FindStringExact(-1, "Yes(Not for replication)"));
        props->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TW_TD_IDENTITY, CBN_SELENDOK),
                           reinterpret_cast<LPARAM>(props->m_wndIdentity.GetSafeHwnd()));
        Pump();
        props->m_wndSeed.SetWindowText("100");
        props->m_wndIncrement.SetWindowText("5");
        AddRow("Label", "varchar", "30");
        if (bSecondIdentity) {
            AddRow("Serial", "int", "");
            gridWindow->FocusRow(RowOf("Serial"));
            Pump();
            props->m_wndIdentity.SetCurSel(props->m_wndIdentity.FindStringExact(-1, "Yes"));
            props->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TW_TD_IDENTITY, CBN_SELENDOK),
                               reinterpret_cast<LPARAM>(props->m_wndIdentity.GetSafeHwnd()));
            Pump();
        }
        ASSERT_TRUE(boxes.empty()) << boxes.front();
    }
};

struct NewTableRoad {
    const char* name;
    std::vector<const char*> path;
};

class TableDesignNewTableRoads : public TableDesignNewTable, public ::testing::WithParamInterface<NewTableRoad> {};

// Both roads open an empty designer on the node's database, named as new.
TEST_P(TableDesignNewTableRoads, NewTableOpensAnEmptyDesignerOnTheDatabase)
{
    NewTableOn(GetParam().path);
    EXPECT_TRUE(view->m_bNewTable);
    EXPECT_EQ(std::string((LPCTSTR)view->m_strDatabase), "TarnSample");
    EXPECT_EQ(Title(), "Table Designer - New Table");
    EXPECT_EQ(grid->m_wndGrid.GetCount(), 0);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    // The Properties page shows the owner the table will be made under (the
    // user logged on, as the script does not name one) and the file groups
    // it will be kept in.
    ClickTab(view, 6);
    CWnd* properties = view->GetTabControl().GetTabWnd(6);
    ASSERT_NE(properties, nullptr);
    const std::string user = Scalar("select user_name()");
    for (const auto& [id, text] : {std::pair<UINT, std::string>{IDC_TW_TD_TABLE_OWNER, user},
                                   {IDC_TW_TD_TABLE_FILEGROUP, "PRIMARY"}, {IDC_TW_TD_TABLE_TEXTFILEGROUP, "PRIMARY"}}) {
        const HWND box = ::GetDlgItem(properties->GetSafeHwnd(), (int)id);
        char shown[128] = "";
        ::GetWindowText(box, shown, sizeof shown);
        EXPECT_EQ(std::string(shown), text) << id;
        EXPECT_NE(::SendMessage(box, CB_GETCURSEL, 0, 0), CB_ERR) << id;
    }
    // Its name and description can be typed before it is made: their boxes
    // are open and empty.
    for (UINT id : {IDC_TW_TD_TABLE_NAME, IDC_TW_TD_TABLE_DESCRIPTION}) {
        const HWND box = ::GetDlgItem(properties->GetSafeHwnd(), (int)id);
        EXPECT_TRUE(::IsWindowEnabled(box)) << id;
        EXPECT_EQ(::GetWindowTextLength(box), 0) << id;
    }
    EXPECT_FALSE(view->GetDocument()->IsModified());
    // A column added shows the same owner in its properties.
    ClickTab(view, 0);
    AddRow("Id", "int", "");
    gridWindow->FocusRow(RowOf("Id"));
    Pump();
    auto* props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
    ASSERT_NE(props, nullptr);
    CString owner;
    props->m_wndOwner.GetWindowText(owner);
    EXPECT_EQ(std::string((LPCTSTR)owner), user);
}

INSTANTIATE_TEST_SUITE_P(Roads, TableDesignNewTableRoads,
                         ::testing::Values(NewTableRoad{"FromTheUserTableFolder", {"TarnSample", "User Table"}},
                                           NewTableRoad{"FromATable", {"TarnSample", "User Table", "dbo.Products"}}),
                         [](const ::testing::TestParamInfo<NewTableRoad>& info) { return std::string(info.param.name); });

// Save asks the name, refuses an empty and a taken one, makes the table with
// its key, identity and lengths, and the designer becomes its designer.
TEST_F(TableDesignNewTable, SaveAsksTheNameAndMakesTheTable)
{
    NewTableOn({"TarnSample", "User Table"});
    TypeColumns();
    EXPECT_TRUE(view->GetDocument()->IsModified());
    names = {"", "Products", "TdFresh"};
    answer = IDYES;
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Choose Name: ", "Enter a name.", "Choose Name: Products",
                              "There is already an object named 'Products' in the database.", "Choose Name: TdFresh",
                              "Apply these changes to TdFresh?", "The table dbo.TdFresh was created."}));
    EXPECT_EQ(ServerColumns("dbo.TdFresh"), (Strings{"Id int", "Label varchar"}));
    EXPECT_EQ(ServerKey("dbo.TdFresh"), "PK_TdFresh: Id");
    EXPECT_EQ(Scalar("select cast(ident_seed('dbo.TdFresh') as varchar(10)) + ' ' + "
                     "cast(ident_incr('dbo.TdFresh') as varchar(10)) + ' ' + "
                     "cast(columnproperty(object_id('dbo.TdFresh'), 'Id', 'IsIdNotForRepl') as varchar(2)) + ' ' + "
                     "cast(col_length('dbo.TdFresh', 'Label') as varchar(5)) + ' ' + "
                     "cast(columnproperty(object_id('dbo.TdFresh'), 'Label', 'AllowsNull') as varchar(2))"),
              "100 5 1 30 1");

    // The designer is now the table's: its title, its columns from the
    // server, nothing waiting, Save with nothing to save.
    EXPECT_FALSE(view->m_bNewTable);
    EXPECT_EQ(Title(), "Table Designer - dbo.TdFresh");
    // The object tree's open folder lists it at once.
    EXPECT_NE(FindTreePath(frame->GetObjectTree(), {"TarnSample", "User Table", "dbo.TdFresh"}), nullptr);
    EXPECT_EQ(grid->m_wndGrid.GetCount(), 2);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_NE(SqlText().find("CREATE TABLE [dbo].[TdFresh]"), std::string::npos) << SqlText();
    boxes.clear();
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, Strings{"No change to save."});
    // A further column is an edit of the table like any other.
    AddRow("Note", "varchar", "10");
    boxes.clear();
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdFresh?", "The changes to dbo.TdFresh were saved."}));
    EXPECT_EQ(ServerColumns("dbo.TdFresh"), (Strings{"Id int", "Label varchar", "Note varchar"}));
}

// Before its name is given the SQL Text page shows what Save would make;
// Cancel on the name, No on the question, or a statement the server refuses
// make nothing and keep every column.
TEST_F(TableDesignNewTable, NothingIsMadeUntilTheNameAndTheQuestionAreAnswered)
{
    NewTableOn({"TarnSample", "User Table"});
    TypeColumns(true);
    ClickTab(view, view->m_nSQLTextTab);
    Pump();
    EXPECT_NE(SqlText().find("Create table [New Table] (Id int identity(100,5) not for replication not null, "
                             "Label varchar(30) null, Serial int identity(1,1) not null, "
                             "constraint [PK_New Table] primary key (Id));"),
              std::string::npos)
        << SqlText();
    ClickTab(view, 0);
    boxes.clear();

    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, Strings{"Choose Name: Cancel"});
    names = {"TdFresh"};
    answer = IDNO;
    boxes.clear();
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Choose Name: TdFresh", "Apply these changes to TdFresh?"}));
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'TdFresh'"), "0");
    names = {"TdFresh"};
    answer = IDYES;
    boxes.clear();
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    ASSERT_EQ(boxes.size(), 3u);
    // Two identity columns: refused as the real server refuses them, before anything is made.
    EXPECT_EQ(boxes[2], "Multiple identity columns specified for table 'TdFresh'. Only one identity column per table is "
                        "allowed.");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'TdFresh'"), "0");
    EXPECT_EQ(Scalar("select @@trancount"), "0");
    EXPECT_TRUE(view->m_bNewTable);
    EXPECT_EQ(Title(), "Table Designer - New Table");
    EXPECT_EQ(grid->m_wndGrid.GetCount(), 3);
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

// Checks and foreign keys added before the table has its name are proposed
// under the placeholder; those still so named take the name chosen at Save,
// as the primary key does, and a name the user typed himself is kept.
TEST_F(TableDesignNewTable, ProposedConstraintNamesFollowTheChosenName)
{
    NewTableOn({"TarnSample", "User Table"});
    AddRow("Id", "int", "");
    TickCell(RowOf("Id"), 0);
    TickCell(RowOf("Id"), 4);
    AddRow("ProdId", "int", "");
    ASSERT_TRUE(boxes.empty()) << boxes.front();

    // Three checks: the proposal taken twice (the second proposed with _1),
    // then one named by the user.
    ClickTab(view, 1);
    auto* checks = dynamic_cast<CTableDesignTextPage*>(view->GetTabControl().GetTabWnd(1));
    ASSERT_NE(checks, nullptr);
    for (const char* name : {"CK_New Table", "CK_New Table_1", "CK_TdFresh_own"}) {
        names = {name};
        ClickToolButton(checks, CTableDesignPage::kCommandAdd);
        Pump();
        HWND edit = ::GetDlgItem(checks->m_pDetailView->GetSafeHwnd(), IDC_TW_TD_EXPRESSION);
        ASSERT_NE(edit, nullptr);
        Click(edit, 5, 5);
        Pump();
        TypeKeys("Id > 0");
        Pump();
    }
    // A key, its proposal taken.
    ClickTab(view, 2);
    auto* keys = dynamic_cast<CTableDesignForeign*>(view->GetTabControl().GetTabWnd(2));
    ASSERT_NE(keys, nullptr);
    auto* detail = dynamic_cast<CTableDesignForeignPropertyView*>(keys->m_pDetailView);
    ASSERT_NE(detail, nullptr);
    names = {"FK_New Table"};
    ClickToolButton(keys, CTableDesignPage::kCommandAdd);
    Pump();
    CComboBox& parents = detail->m_wndParentTable;
    const int wanted = parents.FindStringExact(-1, "Products");
    ASSERT_GE(wanted, 0);
    CRect rect;
    parents.GetClientRect(rect);
    Click(parents.GetSafeHwnd(), rect.right - 8, rect.CenterPoint().y);
    Pump();
    Key(VK_HOME);
    for (int i = 0; i < parents.GetCount() && parents.GetCurSel() != wanted; ++i)
        Key(VK_DOWN);
    Key(VK_RETURN);
    Pump();
    tw::grid::GridView* pairs = tw::grid::GridView::FromHandle(detail->m_wndGrid.GetSafeHwnd());
    ASSERT_NE(pairs, nullptr);
    const RECT cell = pairs->CellRect(0, 0);
    Click(detail->m_wndGrid.GetSafeHwnd(), (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    Pump();
    TypeKeys("ProdId");
    Key(VK_RETURN);
    Pump();
    ASSERT_EQ(boxes, (Strings{"New check constraint: CK_New Table", "New check constraint: CK_New Table_1",
                              "New check constraint: CK_TdFresh_own", "New foreign key: FK_New Table"}));
    boxes.clear();

    // A first save refused (No on the question) leaves the proposals as they
    // were, for a later save under another name.
    names = {"TdOther"};
    answer = IDNO;
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Choose Name: TdOther", "Apply these changes to TdOther?"}));
    ASSERT_NE(checks->FindItem("CK_New Table"), nullptr);
    ASSERT_NE(keys->FindKey("FK_New Table"), nullptr);

    names = {"TdFresh"};
    answer = IDYES;
    boxes.clear();
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Choose Name: TdFresh", "Apply these changes to TdFresh?",
                              "The table dbo.TdFresh was created."}));
    EXPECT_EQ(ServerRows("select name from sysobjects where parent_obj = object_id('dbo.TdFresh') "
                         "and xtype in ('C', 'F') order by name"),
              (Strings{"CK_TdFresh", "CK_TdFresh_1", "CK_TdFresh_own", "FK_TdFresh"}));
    EXPECT_EQ(ServerKey("dbo.TdFresh"), "PK_TdFresh: Id");
}

// The Properties page of a table not made yet takes its name and its
// description: Save uses the name typed (refusing one taken, the focus back in
// the box) without asking it again, and the other pages' proposals follow it.
TEST_F(TableDesignNewTable, TheNameAndDescriptionTypedOnThePropertiesPageAreSaved)
{
    NewTableOn({"TarnSample", "User Table"});
    TypeColumns();
    // A check proposed before the name is typed.
    ClickTab(view, 1);
    auto* checks = dynamic_cast<CTableDesignTextPage*>(view->GetTabControl().GetTabWnd(1));
    ASSERT_NE(checks, nullptr);
    names = {"CK_New Table"};
    ClickToolButton(checks, CTableDesignPage::kCommandAdd);
    Pump();
    HWND expression = ::GetDlgItem(checks->m_pDetailView->GetSafeHwnd(), IDC_TW_TD_EXPRESSION);
    ASSERT_NE(expression, nullptr);
    Click(expression, 5, 5);
    Pump();
    TypeKeys("Id > 0");
    Pump();

    int propertiesTab = -1;
    for (int i = 0; i < view->GetTabControl().GetTabsNum(); ++i)
        if (dynamic_cast<CTableDesignProperty*>(view->GetTabControl().GetTabWnd(i)) != nullptr)
            propertiesTab = i;
    ASSERT_GE(propertiesTab, 0);
    ClickTab(view, propertiesTab);
    auto* properties = dynamic_cast<CTableDesignProperty*>(view->GetTabControl().GetTabWnd(propertiesTab));
    HWND nameBox = ::GetDlgItem(properties->GetSafeHwnd(), IDC_TW_TD_TABLE_NAME);
    HWND describeBox = ::GetDlgItem(properties->GetSafeHwnd(), IDC_TW_TD_TABLE_DESCRIPTION);
    ASSERT_TRUE(::IsWindowEnabled(nameBox));
    ASSERT_TRUE(::IsWindowEnabled(describeBox));
    Click(nameBox, 5, 5);
    Pump();
    TypeKeys("Products");
    Click(describeBox, 5, 5);
    Pump();
    TypeKeys("Fresh parts");
    Pump();
    // Saved from the next page's toolbar: the Properties page comes back with the box to mend.
    ClickTab(view, 1);
    boxes.clear();
    answer = IDYES;
    ClickToolButton(checks, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, Strings{"There is already an object named 'Products' in the database."});
    EXPECT_EQ(view->GetTabControl().GetActiveTab(), propertiesTab);
    EXPECT_EQ(::GetFocus(), nameBox);
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'TdFresh'"), "0");
    // The name taken is selected: typing replaces it.
    TypeKeys("TdFresh");
    Pump();

    // Proposals and the SQL text follow the name typed.
    ClickTab(view, 2);
    auto* keys = dynamic_cast<CTableDesignForeign*>(view->GetTabControl().GetTabWnd(2));
    ASSERT_NE(keys, nullptr);
    proposals.clear();
    ClickToolButton(keys, CTableDesignPage::kCommandAdd);
    Pump();
    EXPECT_EQ(proposals, Strings{"FK_TdFresh"});
    EXPECT_NE(checks->FindItem("CK_TdFresh"), nullptr);
    ClickTab(view, view->m_nSQLTextTab);
    Pump();
    EXPECT_NE(SqlText().find("Create table TdFresh ("), std::string::npos) << "[" << SqlText() << "]";
    EXPECT_NE(SqlText().find("'Fresh parts'"), std::string::npos) << SqlText();
    EXPECT_EQ(SqlText().find("New Table"), std::string::npos) << SqlText();

    ClickTab(view, 0);
    boxes.clear();
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to TdFresh?", "The table dbo.TdFresh was created."}));
    EXPECT_EQ(Title(), "Table Designer - dbo.TdFresh");
    EXPECT_EQ(ServerRows("select name from sysobjects where parent_obj = object_id('dbo.TdFresh') and xtype = 'C'"),
              Strings{"CK_TdFresh"});
    EXPECT_EQ(Scalar("select cast(value as nvarchar(100)) from ::fn_listextendedproperty('MS_Description', 'user', "
                     "'dbo', 'table', 'TdFresh', NULL, NULL)"),
              "Fresh parts");
}

// Save with no column says what is missing and asks no name.
TEST_F(TableDesignNewTable, SaveWithoutColumnsAsksForThem)
{
    NewTableOn({"TarnSample", "User Table"});
    names = {"TdFresh"};
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, Strings{"Add the table's columns before saving it."});
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'TdFresh'"), "0");
}

// Closing a new design with columns asks to save; Yes asks the name and makes it.
TEST_F(TableDesignNewTable, ClosingWithColumnsAsksToSave)
{
    NewTableOn({"TarnSample", "User Table"});
    AddRow("Id", "int", "");
    names = {"TdFresh"};
    answer = IDYES;
    view->GetParentFrame()->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(boxes, (Strings{"Save changes to Table Designer - New Table?", "Choose Name: TdFresh"}));
    EXPECT_EQ(ServerColumns("dbo.TdFresh"), Strings{"Id int"});
}

}  // namespace
}  // namespace tw::test
