// What Save does with each kind of edit: the script it shows and runs, or the
// refusal it gives before sending anything, and the table's columns and key
// afterwards as the catalogue has them. And the designer's table stays its
// own whatever other windows point the main window's objects at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "explorer/ObjectBrowseTreeCtrl.h"
#include "resources/TableDesignIds.h"
#include "session/SelectDBDlg.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

// --- the two-table case ------------------------------------------------------------------------

struct Interference {
    const char* name;
    // Done after the column is deleted and before Save; what it re-points in
    // the main window is checked, so that the case shows what it claims.
    std::function<void(TableDesignEditTest&, CMainFrame*)> act;
};

class TableDesignTwoTables : public TableDesignEditTest, public ::testing::WithParamInterface<Interference> {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        for (const char* table : {"AuFirst", "AuSecond"})
            Run(std::string("if object_id('dbo.") + table + "') is not null drop table dbo." + table);
        Run("create table dbo.AuFirst (x int null, y int null)");
        Run("create table dbo.AuSecond (x int null, z int null)");
    }

public:
    using TableDesignEditTest::ClickThrough;
    using TableDesignEditTest::Open;
    using TableDesignEditTest::Pump;
};

std::string NameOf(const SQLDMO::_DatabasePtr& database)
{
    return database != nullptr ? static_cast<const char*>(SQLDMO::_DatabasePtr(database)->GetName()) : "";
}

std::string NameOf(const SQLDMO::_TablePtr& table)
{
    return table != nullptr ? static_cast<const char*>(SQLDMO::_TablePtr(table)->GetName()) : "";
}

TEST_P(TableDesignTwoTables, SaveAltersTheDesignersOwnTable)
{
    OpenOn("dbo.AuFirst");
    DeleteRow(RowOf("x"));
    GetParam().act(*this, frame);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    Save(IDYES);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.AuFirst?", "The changes to dbo.AuFirst were saved."}));
    EXPECT_EQ(ServerColumns("dbo.AuFirst"), Strings{"y int"});
    EXPECT_EQ(ServerColumns("dbo.AuSecond"), (Strings{"x int", "z int"}));
    // The SQL text page shows the designer's table as it now is.
    EXPECT_NE(SqlText().find("[dbo].[AuFirst]"), std::string::npos) << SqlText();
    EXPECT_EQ(SqlText().find("AuSecond"), std::string::npos) << SqlText();
}

const Interference kInterferences[] = {
    {"TreeExpansionOfTheOtherTable",
     [](TableDesignEditTest& test, CMainFrame* frame) {
         auto& t = static_cast<TableDesignTwoTables&>(test);
         frame->FillDatabaseTree();
         t.Pump();
         HTREEITEM hTable = t.ClickThrough({"TarnSample", "User Table", "dbo.AuSecond"});
         ASSERT_NE(hTable, nullptr);
         frame->GetObjectTree().Expand(hTable, TVE_EXPAND);
         t.Pump();
         // Each of the table's folders: some load through the main window's table.
         CObjectBrowseTreeCtrl& tree = frame->GetObjectTree();
         for (HTREEITEM hFolder = tree.GetChildItem(hTable); hFolder != nullptr;
              hFolder = tree.GetNextSiblingItem(hFolder)) {
             tree.Expand(hFolder, TVE_EXPAND);
             t.Pump();
         }
         EXPECT_EQ(NameOf(frame->m_Table), "AuSecond");
     }},
    {"ASecondDesigner",
     [](TableDesignEditTest& test, CMainFrame*) {
         auto& t = static_cast<TableDesignTwoTables&>(test);
         CTableView* second = t.Open("dbo.AuSecond");
         ASSERT_NE(second, nullptr);
         EXPECT_EQ(NameOf(second->m_Table), "AuSecond");
     }},
    {"TheProcessMonitor",
     [](TableDesignEditTest& test, CMainFrame* frame) {
         frame->SendMessage(WM_COMMAND, 40140, 0);
         static_cast<TableDesignTwoTables&>(test).Pump();
         EXPECT_EQ(NameOf(frame->m_Database), "master");
     }},
    {"SelectDatabase",
     [](TableDesignEditTest& test, CMainFrame* frame) {
         CSelectDatabaseDlg dialog(frame);
         ASSERT_TRUE(dialog.Create(CSelectDatabaseDlg::IDD, frame));
         static_cast<TableDesignTwoTables&>(test).Pump();
         dialog.DestroyWindow();
         EXPECT_EQ(NameOf(frame->m_Database), "master");
     }},
    {"TheMainWindowsLoginEnding",
     [](TableDesignEditTest&, CMainFrame* frame) { frame->m_SQLServer->DisConnect(); }},
};

void PrintTo(const Interference& interference, std::ostream* os) { *os << interference.name; }

INSTANTIATE_TEST_SUITE_P(Interferences, TableDesignTwoTables, ::testing::ValuesIn(kInterferences),
                         [](const ::testing::TestParamInfo<Interference>& info) { return info.param.name; });

// --- one edit each -----------------------------------------------------------------------------

struct EditCase {
    const char* name;
    const char* setup;  // the table and what it needs, made fresh
    const char* table;  // the designer opens it by this name
    std::function<void(TableDesignEditTest&)> edit;
    // The script Save shows and runs ("" when it refuses), or the refusal.
    std::string script;
    std::string refusal;
    Strings columns;  // afterwards, from the catalogue
    std::string key;
};

class TableDesignEdits : public TableDesignEditTest, public ::testing::WithParamInterface<EditCase> {
public:
    using TableDesignEditTest::AddRow;
    using TableDesignEditTest::RowOf;
    using TableDesignEditTest::TickCell;
    using TableDesignEditTest::TypeCell;
};

TEST_P(TableDesignEdits, SaveRunsTheScriptOrRefusesBeforeSending)
{
    const EditCase& c = GetParam();
    Run(c.setup);
    OpenOn(c.table);
    c.edit(*this);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    const std::string objectId = c.table;
    if (!c.refusal.empty()) {
        const Strings before = ServerColumns(objectId);
        Save(IDYES);
        EXPECT_EQ(boxes, Strings{c.refusal});
        EXPECT_EQ(ServerColumns(objectId), before);
        return;
    }
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), c.script);
    Save(IDYES);
    ASSERT_EQ(boxes.size(), 2u) << boxes.back();
    EXPECT_EQ(boxes[1], "The changes to " + objectId + " were saved.");
    EXPECT_EQ(ServerColumns(objectId), c.columns);
    EXPECT_EQ(ServerKey(objectId), c.key);
    // The designer starts again from the table as it now is.
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
}

constexpr const char* kKeyless =
    "if object_id('dbo.TdCase') is not null drop table dbo.TdCase; "
    "create table dbo.TdCase (id int not null, name varchar(10) null, amount decimal(9,2) null)";
constexpr const char* kKeyed =
    "if object_id('dbo.TdCase') is not null drop table dbo.TdCase; "
    "create table dbo.TdCase (id int not null constraint PK_TdKeyed primary key, name varchar(10) not null)";
constexpr const char* kOwned =
    "if not exists (select * from master..syslogins where name = 'AuOwn') exec sp_addlogin 'AuOwn', 'Own pw1'; "
    "if user_id('AuOwn') is null exec sp_adduser 'AuOwn'; "
    "if object_id('AuOwn.TdOwned') is not null drop table AuOwn.TdOwned; "
    "create table AuOwn.TdOwned (a int null, b int null)";
constexpr const char* kUserType =
    "if object_id('dbo.TdZip') is not null drop table dbo.TdZip; "
    "if not exists (select * from systypes where name = 'TdZipCode') exec sp_addtype 'TdZipCode', 'varchar(10)', 'NULL'; "
    "create table dbo.TdZip (zip TdZipCode null, n int null)";

const EditCase kEditCases[] = {
    {"PrimaryTickedMakesTheKey", kKeyless, "dbo.TdCase",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignEdits&>(t);
         e.TickCell(e.RowOf("id"), 0);
     },
     "Alter table dbo.TdCase add constraint PK_TdCase primary key (id);\r\n", "",
     {"id int", "name varchar", "amount decimal"}, "PK_TdCase: id"},
    {"PrimaryClearedDropsTheKeyByItsName", kKeyed, "dbo.TdCase",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignEdits&>(t);
         e.TickCell(e.RowOf("id"), 0);
     },
     "Alter table dbo.TdCase drop constraint PK_TdKeyed;\r\n", "", {"id int", "name varchar"}, ""},
    {"ASecondKeyColumnMakesTheKeyAgainUnderItsName", kKeyed, "dbo.TdCase",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignEdits&>(t);
         e.TickCell(e.RowOf("name"), 0);
     },
     "Alter table dbo.TdCase drop constraint PK_TdKeyed;\r\n"
     "Alter table dbo.TdCase add constraint PK_TdKeyed primary key (id, name);\r\n",
     "", {"id int", "name varchar"}, "PK_TdKeyed: id name"},
    {"PrimaryOnANullableColumnIsRefused", kKeyless, "dbo.TdCase",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignEdits&>(t);
         e.TickCell(e.RowOf("name"), 0);
     },
     "", "Column 'name' is part of the primary key: tick its Not Null.", {}, ""},
    {"AVarcharWithoutLengthIsRefused", kKeyless, "dbo.TdCase",
     [](TableDesignEditTest& t) { static_cast<TableDesignEdits&>(t).AddRow("v", "varchar", ""); }, "",
     "Column 'v': the Length of a varchar must be a number from 1 to 8000.", {}, ""},
    {"ADecimalWithoutPrecisionTakesTheUsualOne", kKeyless, "dbo.TdCase",
     [](TableDesignEditTest& t) { static_cast<TableDesignEdits&>(t).AddRow("d", "decimal", ""); },
     "Alter table dbo.TdCase add d decimal(18) null;\r\n", "", {"id int", "name varchar", "amount decimal", "d decimal"},
     ""},
    {"ARowWithoutTypeIsRefused", kKeyless, "dbo.TdCase",
     [](TableDesignEditTest& t) { static_cast<TableDesignEdits&>(t).AddRow("untyped", "", ""); }, "",
     "Column 'untyped' has no Data Type: choose one from the list.", {}, ""},
    {"RenameOnAnotherOwnersTable", kOwned, "AuOwn.TdOwned",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignEdits&>(t);
         e.TypeCell(e.RowOf("a"), 1, "renamed");
     },
     "EXEC sp_rename 'AuOwn.TdOwned.a', 'renamed', 'COLUMN';\r\n", "", {"renamed int", "b int"}, ""},
    {"AUserTypeColumnIsRenamed", kUserType, "dbo.TdZip",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignEdits&>(t);
         e.TypeCell(e.RowOf("zip"), 1, "postcode");
     },
     "EXEC sp_rename 'dbo.TdZip.zip', 'postcode', 'COLUMN';\r\n", "", {"postcode TdZipCode", "n int"}, ""},
    {"AColumnIsRetypedToAUserType", kUserType, "dbo.TdZip",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignEdits&>(t);
         e.TypeCell(e.RowOf("n"), 2, "TdZipCode");
     },
     "Alter table dbo.TdZip alter column n TdZipCode null;\r\n", "", {"zip TdZipCode", "n TdZipCode"}, ""},
    {"AUserTypeColumnIsRetypedToABaseType", kUserType, "dbo.TdZip",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignEdits&>(t);
         e.TypeCell(e.RowOf("zip"), 2, "int");
     },
     "Alter table dbo.TdZip alter column zip int null;\r\n", "", {"zip int", "n int"}, ""},
};

void PrintTo(const EditCase& edit, std::ostream* os) { *os << edit.name; }

INSTANTIATE_TEST_SUITE_P(Edits, TableDesignEdits, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

class TableDesignProperties : public TableDesignEditTest {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        Run(kKeyless);
        OpenOn("dbo.TdCase");
        props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
        ASSERT_NE(props, nullptr);
    }
    // Chooses the item in the list as the user does: the selection, then its notification.
    void Choose(CComboBox& list, const char* text)
    {
        list.SetCurSel(list.FindStringExact(-1, text));
        props->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELENDOK),
                           reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
        Pump();
    }
    void Show(const char* column)
    {
        gridWindow->FocusRow(RowOf(column));
        Pump();
        ASSERT_EQ(std::string((LPCTSTR)props->m_strShown), column);
    }
    void PutEdited(const char* column, const char* field, const _variant_t& value)
    {
        ADODB::_RecordsetPtr set = page->m_pColumnSet;
        for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext())
            if (std::string(static_cast<const char*>(_bstr_t(set->GetCollect(17L)))) == column) {
                set->PutCollect(field, value);
                set->Update();
                return;
            }
        FAIL() << column;
    }

    CTableDesignColPropertyView* props = nullptr;
};

// A new column's identity goes into the statement that adds it, with the
// seed and step given, and Save makes the column an identity column.
TEST_F(TableDesignProperties, ANewColumnsIdentityIsScriptedAndMade)
{
    Run("insert into dbo.TdCase (id, name, amount) values (1, 'a', 1.5)");
    AddRow("counter", "int", "");
    Show("counter");
    ASSERT_TRUE(props->m_wndIdentity.IsWindowEnabled());
    Choose(props->m_wndIdentity, "Yes");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(props->m_wndSeed.IsWindowEnabled());
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()),
              "Alter table dbo.TdCase add counter int identity(1,1) not null;\r\n");
    // Typed into the boxes, then the grid clicked.
    for (const auto& [id, text] : {std::pair<int, const char*>{IDC_TW_TD_SEED, "100"}, {IDC_TW_TD_INCREMENT, "5"}}) {
        HWND box = ::GetDlgItem(props->GetSafeHwnd(), id);
        Click(box, 5, 5);
        Pump();
        Key(VK_END);
        Key(VK_BACK);
        TypeKeys(text);
        Pump();
    }
    ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
    Pump();
    const std::string script = "Alter table dbo.TdCase add counter int identity(100,5) not null;\r\n";
    ASSERT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), script);
    // An existing column's identity cannot change in place.
    Show("id");
    EXPECT_FALSE(props->m_wndIdentity.IsWindowEnabled());
    EXPECT_FALSE(props->m_wndOwner.IsWindowEnabled());
    Save(IDYES);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdCase?", "The changes to dbo.TdCase were saved."}));
    EXPECT_EQ(ServerColumns("dbo.TdCase"), (Strings{"id int", "name varchar", "amount decimal", "counter int"}));
    EXPECT_EQ(Scalar("select cast(COLUMNPROPERTY(object_id('dbo.TdCase'), 'counter', 'IsIdentity') as varchar(5)) + "
                     "' ' + cast(ident_seed('dbo.TdCase') as varchar(10)) + ' ' + "
                     "cast(ident_incr('dbo.TdCase') as varchar(10)) + ' ' + "
                     "cast((select counter from dbo.TdCase where id = 1) as varchar(10))"),
              "1 100 5 100");
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
}

// A row refused for a name another column has stays current, and the
// property boxes are its own: an existing column's as the designer holds it,
// nothing for a new row the designer does not hold yet; never those of the
// row shown before or of the column whose name it took.
TEST_F(TableDesignProperties, ARowRefusedForItsNameShowsItsOwnBoxes)
{
    struct Case {
        const char* name;
        bool newRow;         // Add first, else the amount row's name is typed over
        const char* typed;   // its name
        const char* type;    // its type typed after the name, or nullptr
        bool save;           // then Save on the toolbar
        const char* shown;   // the column the boxes show
        const char* precision;
        const char* scale;
        bool enabled;
    };
    const Case cases[] = {
        {"ANewRowSaved", true, "id", nullptr, true, "", "0", "0", false},
        {"ANewRowGivenItsType", true, "amount", "int", false, "", "0", "0", false},
        {"AnExistingRowSaved", false, "id", nullptr, true, "amount", "9", "2", true},
    };
    auto text = [this](UINT id) {
        CString shown;
        props->GetDlgItem((int)id)->GetWindowText(shown);
        return std::string((LPCTSTR)shown);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The decimal's boxes show first.
        Show("amount");
        ASSERT_EQ(text(IDC_TW_TD_PRECISION), "9");
        ASSERT_EQ(text(IDC_TW_TD_SCALE), "2");
        boxes.clear();
        if (c.newRow)
            ClickToolButton(page, CTableDesignPage::kCommandAdd);
        else
            ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
        EnterText(1, c.typed);
        if (c.type != nullptr)
            EnterText(2, c.type);
        if (c.save)
            ClickToolButton(page, CTableDesignPage::kCommandSave);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), std::string("Column '") + c.typed + "' has existed.");
        // The refused row, its name given a digit, is the current one.
        CdxDBGridNode row = grid->m_wndGrid.GetSelection().GetProperty135();
        ASSERT_NE(row.m_lpDispatch, nullptr);
        EXPECT_EQ(std::string((LPCTSTR)row.GetCellText(1)), std::string(c.typed) + "1");
        EXPECT_EQ(std::string((LPCTSTR)props->m_strShown), c.shown);
        EXPECT_EQ(text(IDC_TW_TD_PRECISION), c.precision);
        EXPECT_EQ(text(IDC_TW_TD_SCALE), c.scale);
        EXPECT_EQ(props->m_wndPrecision.IsWindowEnabled() != FALSE, c.enabled);
        // A refused new row deleted again (the existing row's case comes last).
        if (c.newRow)
            ClickToolButton(page, CTableDesignPage::kCommandDelete);
    }
}

// A new column made an identity shows Not Null ticked, as Save makes it: an
// identity column never takes nulls. Cleared again, the box is ticked again
// when the row is finished; the catalogue has the column NOT NULL.
TEST_F(TableDesignProperties, ANewIdentityColumnShowsNotNullAsItIsMade)
{
    // The list opened with a click, the item reached with the arrow keys and taken with Enter.
    auto choose = [this](CComboBox& list, const char* text) {
        props->ScrollToPosition(CPoint(0, 0));
        ChooseByKeys(list, text);
    };
    auto notNull = [this](const char* column) {
        return std::string((LPCTSTR)grid->m_wndGrid.GetNode(RowOf(column)).GetCellText(4));
    };
    struct Case {
        const char* column;
        const char* identity;
        const char* script;
    };
    const Case cases[] = {
        {"counter", "Yes", "Alter table dbo.TdCase add counter int identity(1,1) not null;\r\n"},
        {"ticket", "Yes(Not for replication)",
         "Alter table dbo.TdCase add ticket int identity(1,1) not for replication not null;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity);
        AddRow(c.column, "int", "");
        Show(c.column);
        EXPECT_EQ(notNull(c.column), "False");
        choose(props->m_wndIdentity, c.identity);
        EXPECT_EQ(notNull(c.column), "True");
        // The Not Null box cleared: finishing the row ticks it again.
        TickCell(RowOf(c.column), 4);
        EXPECT_EQ(notNull(c.column), "True");
        std::string script = (LPCTSTR)page->BuildChangeScript();
        EXPECT_NE(script.find(c.script), std::string::npos) << script;
        if (c.identity == cases[0].identity) {
            // A table has one identity column at most: the first is saved, the
            // other only shown.
            Save(IDYES);
            EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdCase?", "The changes to dbo.TdCase were saved."}));
            boxes.clear();
            EXPECT_EQ(notNull(c.column), "True") << "as loaded again";
            EXPECT_EQ(Scalar(std::string("select cast(COLUMNPROPERTY(object_id('dbo.TdCase'), '") + c.column +
                             "', 'AllowsNull') as varchar(5))"),
                      "0");
        }
    }
}

// "Yes(Not for replication)" on a new column is scripted and made so, and a
// designer opened on the table afterwards shows it so.
TEST_F(TableDesignProperties, AnIdentityNotForReplicationIsSavedAndShownAgain)
{
    AddRow("counter", "int", "");
    Show("counter");
    Choose(props->m_wndIdentity, "Yes(Not for replication)");
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()),
              "Alter table dbo.TdCase add counter int identity(1,1) not for replication not null;\r\n");
    Save(IDYES);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "Apply these changes to dbo.TdCase?");
    EXPECT_EQ(Scalar("select cast(COLUMNPROPERTY(object_id('dbo.TdCase'), 'counter', 'IsIdNotForRepl') as varchar(5))"),
              "1");
    CTableView* again = Open("dbo.TdCase");
    ASSERT_NE(again, nullptr);
    CTableDesignColumn* columns = ColumnsPage(again);
    ASSERT_NE(columns, nullptr);
    auto* grid2 = dynamic_cast<CTableDesignColGridView*>(columns->m_pListView);
    auto* props2 = dynamic_cast<CTableDesignColPropertyView*>(columns->m_pDetailView);
    ASSERT_NE(grid2, nullptr);
    ASSERT_NE(props2, nullptr);
    tw::grid::GridView* view2 = tw::grid::GridView::FromHandle(grid2->m_wndGrid.GetSafeHwnd());
    for (int i = 0; i < (int)grid2->m_wndGrid.GetCount(); ++i)
        if (grid2->m_wndGrid.GetNode(i).GetCellText(1) == "counter")
            view2->FocusRow(i);
    Pump();
    ASSERT_EQ(std::string((LPCTSTR)props2->m_strShown), "counter");
    CString shown;
    props2->m_wndIdentity.GetWindowText(shown);
    EXPECT_EQ(std::string((LPCTSTR)shown), "Yes(Not for replication)");
    EXPECT_TRUE(columns->BuildChangeScript().IsEmpty()) << columns->BuildChangeScript();
}

// A rule chosen in the Rule list is bound by Save and "Not Bind" unbinds it,
// as the catalogue shows.
TEST_F(TableDesignProperties, ARuleChosenIsBoundAndNotBindUnbindsIt)
{
    Run("if object_id('dbo.RlTdPositive') is not null drop rule dbo.RlTdPositive");
    Run("create rule dbo.RlTdPositive as @v > 0");
    OpenOn("dbo.TdCase");
    props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
    ASSERT_NE(props, nullptr);
    const std::string bound =
        "select isnull(object_name(domain), '-') from syscolumns where id = object_id('dbo.TdCase') and name = 'id'";
    Show("id");
    ASSERT_TRUE(props->m_wndRule.IsWindowEnabled());
    Choose(props->m_wndRule, "RlTdPositive");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), "EXEC sp_bindrule 'RlTdPositive', 'dbo.TdCase.id';\r\n");
    Save(IDYES);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdCase?", "The changes to dbo.TdCase were saved."}));
    EXPECT_EQ(Scalar(bound), "RlTdPositive");
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();

    boxes.clear();
    Show("name");
    Show("id");
    Choose(props->m_wndRule, "Not Bind");
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), "EXEC sp_unbindrule 'dbo.TdCase.id';\r\n");
    Save(IDYES);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdCase?", "The changes to dbo.TdCase were saved."}));
    EXPECT_EQ(Scalar(bound), "-");
}

// A default or rule made elsewhere while the designer is open is offered
// once the Columns page is shown again or the designer is made the active
// window again; the binding the column shows stays chosen.
TEST_F(TableDesignProperties, DefaultsAndRulesMadeElsewhereAreOfferedWhenThePageOrDesignerComesBack)
{
    for (const char* drop : {"if object_id('dbo.DfTdLater') is not null drop default dbo.DfTdLater",
                             "if object_id('dbo.RlTdLater') is not null drop rule dbo.RlTdLater",
                             "if object_id('dbo.RlTdLast') is not null drop rule dbo.RlTdLast"})
        Run(drop);
    Show("id");
    Run("create default dbo.DfTdLater as 7");
    Run("create rule dbo.RlTdLater as @v > 0");
    EXPECT_EQ(props->m_wndDefault.FindStringExact(-1, "DfTdLater"), CB_ERR);
    ClickTab(view, 2);
    ClickTab(view, 0);
    EXPECT_NE(props->m_wndDefault.FindStringExact(-1, "DfTdLater"), CB_ERR);
    EXPECT_NE(props->m_wndRule.FindStringExact(-1, "RlTdLater"), CB_ERR);
    EXPECT_EQ(props->m_wndDefault.GetCurSel(), props->m_wndDefault.FindStringExact(-1, "Not Bind"));

    // Another designer in front, a rule made, and this one clicked to the front again.
    CTableView* second = Open("dbo.Products");
    ASSERT_NE(second, nullptr);
    Run("create rule dbo.RlTdLast as @v < 100");
    CKtvPTabWnd& windows = frame->m_wndClientArea.GetMDITabs();
    const int tab = windows.GetTabFromHwnd(view->GetParentFrame()->GetSafeHwnd());
    ASSERT_GE(tab, 0);
    CRect rect;
    ASSERT_TRUE(windows.GetTabRect(tab, rect));
    Click(windows.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    Pump();
    ASSERT_EQ(frame->MDIGetActive(), view->GetParentFrame());
    EXPECT_NE(props->m_wndRule.FindStringExact(-1, "RlTdLast"), CB_ERR);
    Choose(props->m_wndDefault, "DfTdLater");
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), "EXEC sp_bindefault 'DfTdLater', 'dbo.TdCase.id';\r\n");
    ASSERT_TRUE(boxes.empty()) << boxes.front();
}

// Default and rule bindings and the ROWGUIDCOL mark become statements on the
// column, named owner.table.column; "Not Bind" unbinds.
TEST_F(TableDesignProperties, BindingsAndTheRowGuidMarkBecomeStatements)
{
    Show("name");
    Choose(props->m_wndDefault, "Not Bind");
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
    PutEdited("name", "NewDefault", _variant_t("DfName"));
    PutEdited("name", "NewRule", _variant_t("RlName"));
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()),
              "EXEC sp_bindefault 'DfName', 'dbo.TdCase.name';\r\nEXEC sp_bindrule 'RlName', 'dbo.TdCase.name';\r\n");
    PutEdited("name", "Default", _variant_t("DfName"));
    PutEdited("name", "Rule", _variant_t("RlOld"));
    Choose(props->m_wndDefault, "Not Bind");
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()),
              "EXEC sp_unbindefault 'dbo.TdCase.name';\r\n"
              "EXEC sp_unbindrule 'dbo.TdCase.name';\r\nEXEC sp_bindrule 'RlName', 'dbo.TdCase.name';\r\n");
    PutEdited("name", "NewRule", _variant_t("RlOld"));
    PutEdited("amount", "NewIsRowGuid", _variant_t((short)-1));
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()),
              "EXEC sp_unbindefault 'dbo.TdCase.name';\r\n"
              "Alter table dbo.TdCase alter column amount add rowguidcol;\r\n");
    ASSERT_TRUE(boxes.empty()) << boxes.front();
}

// A new uniqueidentifier column chosen as the row GUID is added with
// ROWGUIDCOL; the mark of an existing column cannot change on the embedded
// server, and its list says so when touched.
TEST_F(TableDesignProperties, TheRowGuidMarkOfANewColumnIsMadeAndOfAnExistingOneRefusedWhenTouched)
{
    Run("if object_id('dbo.TdGuid') is not null drop table dbo.TdGuid");
    Run("create table dbo.TdGuid (id int not null, g uniqueidentifier null)");
    OpenOn("dbo.TdGuid");
    props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
    ASSERT_NE(props, nullptr);
    Show("g");
    ASSERT_TRUE(props->m_wndRowGuid.IsWindowEnabled());
    Choose(props->m_wndRowGuid, "Yes");
    EXPECT_EQ(boxes, Strings{"The embedded server cannot change the ROWGUIDCOL mark of an existing column; on a "
                             "SQL Server the designer changes it."});
    CString shown;
    props->m_wndRowGuid.GetLBText(props->m_wndRowGuid.GetCurSel(), shown);
    EXPECT_EQ(std::string((LPCTSTR)shown), "No");
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();

    boxes.clear();
    AddRow("rg", "uniqueidentifier", "");
    Show("rg");
    Choose(props->m_wndRowGuid, "Yes");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()),
              "Alter table dbo.TdGuid add rg uniqueidentifier rowguidcol null;\r\n");
    Save(IDYES);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdGuid?", "The changes to dbo.TdGuid were saved."}));
    EXPECT_EQ(ServerColumns("dbo.TdGuid"), (Strings{"id int", "g uniqueidentifier", "rg uniqueidentifier"}));
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
}

// The Collation box's "..." says on the embedded server that it has one
// collation; a collation chosen for a SQL Server shows in the box and goes
// into the column's statement.
TEST_F(TableDesignProperties, ACollationIsScriptedAndTheEmbeddedServerSaysItCannot)
{
    Show("name");
    EXPECT_EQ(std::string((LPCTSTR)props->m_strCollation), "<database default>");
    props->SendMessage(WM_COMMAND, ID_TW_TD_COLLATION_BUTTON, 0);
    Pump();
    EXPECT_EQ(boxes, Strings{"The embedded server keeps every character column in its one collation; on a SQL "
                             "Server the designer changes a column's collation."});
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
    PutEdited("name", "NewCollation", _variant_t("Latin1_General_BIN"));
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()),
              "Alter table dbo.TdCase alter column name varchar(10) collate Latin1_General_BIN null;\r\n");
    Show("id");
    Show("name");
    EXPECT_EQ(std::string((LPCTSTR)props->m_strCollation), "Latin1_General_BIN");
}

// The collation dialog lists the server's collations in its two lists,
// starts on the current one and OK takes the one chosen; the boxes that
// name no part of a collation are disabled.
TEST_F(TableDesignProperties, TheCollationDialogTakesTheChosenCollation)
{
    CTableDesignCollationDlg dialog(frame);
    dialog.m_Names = {"SQL_Latin1_General_CP1_CI_AS", "Latin1_General_BIN", "Latin1_General_CI_AS"};
    dialog.m_strChosen = "Latin1_General_BIN";
    ASSERT_TRUE(dialog.Create(IDD_TW_TD_COLLATION, frame));
    auto* sqlList = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_TW_TD_SQL_LIST));
    auto* windowsList = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_TW_TD_WINDOWS_LIST));
    EXPECT_EQ(sqlList->GetCount(), 1);
    EXPECT_EQ(windowsList->GetCount(), 2);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_TW_TD_WINDOWS_COLLATION), (UINT)BST_CHECKED);
    for (int id : {IDC_TW_TD_RADIO3, IDC_TW_TD_RADIO4, IDC_TW_TD_CHECK2, IDC_TW_TD_CHECK5})
        EXPECT_FALSE(dialog.GetDlgItem(id)->IsWindowEnabled()) << id;
    windowsList->SetCurSel(windowsList->FindStringExact(-1, "Latin1_General_CI_AS"));
    dialog.OnOK();
    EXPECT_EQ(std::string((LPCTSTR)dialog.m_strChosen), "Latin1_General_CI_AS");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    if (::IsWindow(dialog.GetSafeHwnd()))
        dialog.DestroyWindow();
}

}  // namespace
}  // namespace tw::test
