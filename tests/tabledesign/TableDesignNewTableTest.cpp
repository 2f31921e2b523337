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
    // Its name and description are given once it is made: until then their
    // boxes are disabled, and the page opens with the focus in neither (no
    // caret blinking where nothing can be typed).
    for (UINT id : {IDC_TW_TD_TABLE_NAME, IDC_TW_TD_TABLE_DESCRIPTION}) {
        const HWND box = ::GetDlgItem(properties->GetSafeHwnd(), (int)id);
        EXPECT_FALSE(::IsWindowEnabled(box)) << id;
        EXPECT_NE(::GetFocus(), box) << id;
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
    EXPECT_EQ(boxes[2], "An IDENTITY column beside a PRIMARY KEY on other columns is not supported by the embedded "
                        "server.");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = 'TdFresh'"), "0");
    EXPECT_EQ(Scalar("select @@trancount"), "0");
    EXPECT_TRUE(view->m_bNewTable);
    EXPECT_EQ(Title(), "Table Designer - New Table");
    EXPECT_EQ(grid->m_wndGrid.GetCount(), 3);
    EXPECT_TRUE(view->GetDocument()->IsModified());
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
