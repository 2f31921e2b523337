// Permissions edited on their page: a click on a box ticks it (grant), the
// next crosses it (deny), the next clears it (revoke). Save scripts the
// changes on the SQL Text page with the table's others and runs them in one
// transaction; the catalogue then holds what the page showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/controls/grid/GridView.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

constexpr int kPermissionsTab = 3;

class TableDesignGrantEdits : public TableDesignEditTest {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        Run("if object_id('dbo.TdGrant') is not null drop table dbo.TdGrant");
        Run("create table dbo.TdGrant (id int not null, note varchar(10) null)");
        Run("grant select on dbo.TdGrant to guest");
        Run("deny delete on dbo.TdGrant to public");
        OpenOn("dbo.TdGrant");
        view->GetParentFrame()->MoveWindow(0, 0, 760, 560);
        Pump();
        grants = dynamic_cast<CTableDesignPermissions*>(view->GetTabControl().GetTabWnd(kPermissionsTab));
        ASSERT_NE(grants, nullptr);
        ClickTab(view, kPermissionsTab);
        list = dynamic_cast<CTableDesignPermissionsTableView*>(grants->m_pListView);
        ASSERT_NE(list, nullptr);
        listWindow = tw::grid::GridView::FromHandle(list->m_wndGrid.GetSafeHwnd());
        ASSERT_NE(listWindow, nullptr);
    }
    void TearDown() override
    {
        if (frame != nullptr)
            Run("if object_id('dbo.TdGrant') is not null drop table dbo.TdGrant");
        TableDesignEditTest::TearDown();
    }

public:
    // The row of a grid whose first cell holds the name; -1 for none.
    static int NamedRow(CdxDBGrid& grid, const std::string& name)
    {
        for (LONG i = 0; i < grid.GetCount(); ++i)
            if (std::string((LPCTSTR)grid.GetNode(i).GetCellText(0)) == name)
                return (int)i;
        return -1;
    }
    // Clicks on a cell of the named row (a box, or the name in column 0).
    void ClickNamed(CdxDBGrid& grid, const std::string& name, int column, int times = 1)
    {
        const int row = NamedRow(grid, name);
        ASSERT_GE(row, 0) << name;
        tw::grid::GridView* window = tw::grid::GridView::FromHandle(grid.GetSafeHwnd());
        for (int i = 0; i < times; ++i) {
            const RECT cell = window->CellRect(row, column);
            Click(grid.GetSafeHwnd(), cell.left + 8, (cell.top + cell.bottom) / 2);
            Pump();
        }
    }
    int GranteeRow(const std::string& name) { return NamedRow(list->m_wndGrid, name); }
    // Clicks on the box of the grantee's privilege (1 SELECT .. 5 DRI).
    void ClickBox(const std::string& grantee, int privilege, int times = 1)
    {
        ClickNamed(list->m_wndGrid, grantee, privilege, times);
    }
    std::string BoxText(const std::string& grantee, int privilege)
    {
        return (LPCTSTR)list->m_wndGrid.GetNode(GranteeRow(grantee)).GetCellText(privilege);
    }

    // "grantee PRIVILEGE GRANT|DENY" of the table's permissions as another
    // connection sees them.
    Strings ServerGrants()
    {
        return ServerRows(
            "select user_name(uid) + ' ' + case action when 193 then 'SELECT' when 195 then 'INSERT' "
            "when 196 then 'DELETE' when 197 then 'UPDATE' when 26 then 'REFERENCES' end + ' ' + "
            "case protecttype when 206 then 'DENY' else 'GRANT' end "
            "from sysprotects where id = object_id('dbo.TdGrant') order by 1");
    }

    CTableDesignPermissions* grants = nullptr;
    CTableDesignPermissionsTableView* list = nullptr;
    tw::grid::GridView* listWindow = nullptr;
};

TEST_F(TableDesignGrantEdits, ThePageShowsGrantsAndDenialsAndTakesSaveOnly)
{
    EXPECT_GE(GranteeRow("dbo"), 0);
    EXPECT_GE(GranteeRow("guest"), 0);
    EXPECT_GE(GranteeRow("public"), 0);
    EXPECT_EQ(GranteeRow("INFORMATION_SCHEMA"), -1);
    EXPECT_EQ(BoxText("guest", 1), "True");
    EXPECT_EQ(BoxText("guest", 2), "False");
    EXPECT_EQ(BoxText("public", 4), "Deny");
    // Grantees are the database's: none is added or deleted here.
    EXPECT_EQ(EnabledCommands(grants), std::vector<UINT>{CTableDesignPage::kCommandSave});
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

struct GrantEdit {
    const char* name;
    std::function<void(TableDesignGrantEdits&)> edit;
    Strings script;  // lines the SQL Text page shows between BEGIN and COMMIT
    Strings server;  // the table's permissions afterwards
};

void PrintTo(const GrantEdit& c, std::ostream* os) { *os << c.name; }

class TableDesignGrantCases : public TableDesignGrantEdits, public ::testing::WithParamInterface<GrantEdit> {};

TEST_P(TableDesignGrantCases, SaveScriptsTheChangeAndTheCatalogueHoldsIt)
{
    const GrantEdit& c = GetParam();
    c.edit(*this);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    const Strings before = ServerGrants();
    // The grantee whose boxes were clicked last.
    const std::string edited = (LPCTSTR)list->m_wndGrid.GetNode(listWindow->Selection().Focused()).GetCellText(0);

    // No first: the SQL Text page shows what Yes runs, and nothing changed.
    SaveRefusedShowsTheScript(grants, "dbo.TdGrant", c.script);
    EXPECT_EQ(ServerGrants(), before);

    SaveAccepted(grants, "dbo.TdGrant");
    EXPECT_EQ(ServerGrants(), c.server);
    // The page starts again from the table as it now is.
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_TRUE(grants->BuildScript("t").IsEmpty());
    // The user stays on the grantee edited, its columns shown below.
    EXPECT_EQ(listWindow->Selection().Focused(), GranteeRow(edited));
    auto* columns = dynamic_cast<CTableDesignPermissionsColumnView*>(grants->m_pDetailView);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(std::string((LPCTSTR)columns->m_strShown), edited);
}

const GrantEdit kGrantEdits[] = {
    {"GrantOne", [](TableDesignGrantEdits& t) { t.ClickBox("guest", 2); },
     {"Grant INSERT on dbo.TdGrant to guest;"},
     {"guest INSERT GRANT", "guest SELECT GRANT", "public DELETE DENY"}},
    {"GrantSeveralInOneStatement",
     [](TableDesignGrantEdits& t) {
         t.ClickBox("public", 2);
         t.ClickBox("public", 3);
         t.ClickBox("public", 5);
     },
     {"Grant INSERT, UPDATE, REFERENCES on dbo.TdGrant to [public];"},
     {"guest SELECT GRANT", "public DELETE DENY", "public INSERT GRANT", "public REFERENCES GRANT",
      "public UPDATE GRANT"}},
    {"DenyOne", [](TableDesignGrantEdits& t) { t.ClickBox("guest", 3, 2); },
     {"Deny UPDATE on dbo.TdGrant to guest;"},
     {"guest SELECT GRANT", "guest UPDATE DENY", "public DELETE DENY"}},
    {"AGrantDenied", [](TableDesignGrantEdits& t) { t.ClickBox("guest", 1); },
     {"Deny SELECT on dbo.TdGrant to guest;"},
     {"guest SELECT DENY", "public DELETE DENY"}},
    {"AGrantRevoked", [](TableDesignGrantEdits& t) { t.ClickBox("guest", 1, 2); },
     {"Revoke SELECT on dbo.TdGrant from guest;"},
     {"public DELETE DENY"}},
    {"ADenialRevoked", [](TableDesignGrantEdits& t) { t.ClickBox("public", 4); },
     {"Revoke DELETE on dbo.TdGrant from [public];"},
     {"guest SELECT GRANT"}},
    {"EachWayAtOnce",
     [](TableDesignGrantEdits& t) {
         t.ClickBox("dbo", 1);
         t.ClickBox("guest", 5, 2);
         t.ClickBox("public", 4);
     },
     {"Grant SELECT on dbo.TdGrant to dbo;", "Deny REFERENCES on dbo.TdGrant to guest;",
      "Revoke DELETE on dbo.TdGrant from [public];"},
     {"dbo SELECT GRANT", "guest REFERENCES DENY", "guest SELECT GRANT"}},
};

INSTANTIATE_TEST_SUITE_P(Edits, TableDesignGrantCases, ::testing::ValuesIn(kGrantEdits),
                         [](const ::testing::TestParamInfo<GrantEdit>& info) { return std::string(info.param.name); });

// A box clicked round to where it was holds nothing to save.
TEST_F(TableDesignGrantEdits, ABoxBackWhereItWasIsNoChange)
{
    ClickBox("guest", 2, 3);
    EXPECT_EQ(BoxText("guest", 2), "False");
    EXPECT_FALSE(view->GetDocument()->IsModified());
    boxes.clear();
    ClickToolButton(grants, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, Strings{"No change to save."});
}

// Grants run in one transaction: one the server refuses (its user was
// dropped since the page was read) takes the others back with it, and the
// designer keeps every edit.
TEST_F(TableDesignGrantEdits, ARefusedGrantTakesTheOthersBackAndKeepsTheEdits)
{
    Run("if exists (select * from master..syslogins where name = 'tdgone') exec sp_droplogin 'tdgone'");
    Run("exec sp_addlogin 'tdgone', 'Pw-tdgone1'");
    Run("exec sp_grantdbaccess 'tdgone'");
    grants->Reload();
    Pump();
    ClickBox("guest", 2);
    ClickBox("tdgone", 1);
    Run("exec sp_revokedbaccess 'tdgone'");
    Run("exec sp_droplogin 'tdgone'");
    const Strings before = ServerGrants();
    answer = IDYES;
    boxes.clear();
    ClickToolButton(grants, CTableDesignPage::kCommandSave);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Apply these changes to dbo.TdGrant?");
    EXPECT_NE(boxes[1].find("tdgone"), std::string::npos) << boxes[1];
    EXPECT_EQ(ServerGrants(), before);
    EXPECT_EQ(Scalar("select @@trancount"), "0");
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_EQ(BoxText("guest", 2), "True");
    EXPECT_EQ(BoxText("tdgone", 1), "True");
}

// Permissions on single columns: the grantee chosen above shows its boxes on
// each column below; Save scripts them naming the columns, with the table's.
class TableDesignColumnGrants : public TableDesignGrantEdits {
protected:
    void SetUp() override
    {
        TableDesignGrantEdits::SetUp();
        if (HasFatalFailure())
            return;
        Run("grant update (note) on dbo.TdGrant to guest");
        grants->Reload();
        Pump();
        columns = dynamic_cast<CTableDesignPermissionsColumnView*>(grants->m_pDetailView);
        ASSERT_NE(columns, nullptr);
    }

public:
    // A click on the grantee's name above shows its columns below.
    void ChooseGrantee(const std::string& grantee)
    {
        ClickNamed(list->m_wndGrid, grantee, 0);
        ASSERT_EQ(std::string((LPCTSTR)columns->m_strShown), grantee);
    }
    int ColumnRow(const std::string& column) { return NamedRow(columns->m_wndGrid, column); }
    // Clicks on the box of the column's privilege (1 SELECT, 2 UPDATE, 3 DRI).
    void ClickColumnBox(const std::string& column, int privilege, int times = 1)
    {
        ClickNamed(columns->m_wndGrid, column, privilege, times);
    }
    std::string ColumnBoxText(const std::string& column, int privilege)
    {
        return (LPCTSTR)columns->m_wndGrid.GetNode(ColumnRow(column)).GetCellText(privilege);
    }

    // "grantee PRIVILEGE GRANT|DENY column" of the permissions on the table's
    // columns as another connection sees them, each column read from the bitmap.
    Strings ServerColumnGrants()
    {
        return ServerRows(
            "select user_name(p.uid) + ' ' + case p.action when 193 then 'SELECT' when 197 then 'UPDATE' "
            "when 26 then 'REFERENCES' end + ' ' + case p.protecttype when 206 then 'DENY' else 'GRANT' end + ' ' + "
            "c.name from sysprotects p join syscolumns c on c.id = p.id where p.id = object_id('dbo.TdGrant') "
            "and convert(int, substring(p.columns, 1, 1)) & 1 = 0 "
            "and convert(int, substring(p.columns, c.colid / 8 + 1, 1)) & power(2, c.colid % 8) <> 0 order by 1");
    }

    CTableDesignPermissionsColumnView* columns = nullptr;
};

TEST_F(TableDesignColumnGrants, EachGranteeShowsItsColumnsAndAColumnsGrantIsNotTheTables)
{
    ChooseGrantee("guest");
    ASSERT_EQ(ColumnRow("id"), 0);
    ASSERT_EQ(ColumnRow("note"), 1);
    EXPECT_EQ(ColumnBoxText("note", 2), "True");
    EXPECT_EQ(ColumnBoxText("note", 1), "False");
    EXPECT_EQ(ColumnBoxText("id", 2), "False");
    // guest's UPDATE on a column leaves the table's UPDATE box clear.
    EXPECT_EQ(BoxText("guest", 3), "False");
    ChooseGrantee("public");
    EXPECT_EQ(ColumnBoxText("note", 2), "False");
    // A box clicked on one grantee stays while another is shown.
    ClickColumnBox("id", 1);
    ChooseGrantee("guest");
    ChooseGrantee("public");
    EXPECT_EQ(ColumnBoxText("id", 1), "True");
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

struct ColumnGrantEdit {
    const char* name;
    std::function<void(TableDesignColumnGrants&)> edit;
    Strings script;  // lines the SQL Text page shows between BEGIN and COMMIT
    Strings server;  // the permissions on the table's columns afterwards
};

void PrintTo(const ColumnGrantEdit& c, std::ostream* os) { *os << c.name; }

class TableDesignColumnGrantCases : public TableDesignColumnGrants,
                                    public ::testing::WithParamInterface<ColumnGrantEdit> {};

TEST_P(TableDesignColumnGrantCases, SaveScriptsTheColumnsAndTheCatalogueHoldsThem)
{
    const ColumnGrantEdit& c = GetParam();
    c.edit(*this);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    const Strings before = ServerColumnGrants();
    SaveRefusedShowsTheScript(grants, "dbo.TdGrant", c.script);
    EXPECT_EQ(ServerColumnGrants(), before);
    SaveAccepted(grants, "dbo.TdGrant");
    EXPECT_EQ(ServerColumnGrants(), c.server);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_TRUE(grants->BuildScript("t").IsEmpty());
}

const ColumnGrantEdit kColumnGrantEdits[] = {
    {"GrantAColumn",
     [](TableDesignColumnGrants& t) {
         t.ChooseGrantee("public");
         t.ClickColumnBox("note", 2);
     },
     {"Grant UPDATE (note) on dbo.TdGrant to [public];"},
     {"guest UPDATE GRANT note", "public UPDATE GRANT note"}},
    {"DenyTwoColumnsInOneStatement",
     [](TableDesignColumnGrants& t) {
         t.ChooseGrantee("public");
         t.ClickColumnBox("id", 1, 2);
         t.ClickColumnBox("note", 1, 2);
     },
     {"Deny SELECT (id, note) on dbo.TdGrant to [public];"},
     {"guest UPDATE GRANT note", "public SELECT DENY id", "public SELECT DENY note"}},
    {"ColumnsOfTwoGrantees",
     [](TableDesignColumnGrants& t) {
         t.ChooseGrantee("guest");
         t.ClickColumnBox("id", 3);
         t.ChooseGrantee("public");
         t.ClickColumnBox("note", 1);
     },
     {"Grant REFERENCES (id) on dbo.TdGrant to guest;", "Grant SELECT (note) on dbo.TdGrant to [public];"},
     {"guest REFERENCES GRANT id", "guest UPDATE GRANT note", "public SELECT GRANT note"}},
    {"AColumnRevoked",
     [](TableDesignColumnGrants& t) {
         t.ChooseGrantee("guest");
         t.ClickColumnBox("note", 2, 2);
     },
     {"Revoke UPDATE (note) on dbo.TdGrant from guest;"},
     {}},
    // The table's privilege replaces its columns' on the server: theirs are given again after it.
    {"TheTablesAndAColumnsAtOnce",
     [](TableDesignColumnGrants& t) {
         t.ClickBox("guest", 3, 2);
         t.ChooseGrantee("guest");
         t.ClickColumnBox("id", 2);
     },
     {"Deny UPDATE on dbo.TdGrant to guest;", "Grant UPDATE (id, note) on dbo.TdGrant to guest;"},
     {"guest UPDATE GRANT id", "guest UPDATE GRANT note"}},
};

INSTANTIATE_TEST_SUITE_P(Edits, TableDesignColumnGrantCases, ::testing::ValuesIn(kColumnGrantEdits),
                         [](const ::testing::TestParamInfo<ColumnGrantEdit>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tw::test
