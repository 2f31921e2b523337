// The table's name, owner and file groups typed on the Properties page: Save
// scripts the rename and the change of owner after every other statement, on
// the SQL Text page, in the one transaction; the catalogue then has the table
// under its new name and owner, and the designer's title follows. What cannot
// be saved is refused with the reason and the box to mend, nothing sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "explorer/ObjectBrowseTreeCtrl.h"
#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/explorer/TreePath.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

constexpr int kPropertiesTab = 6;
constexpr int kChecksTab = 1;
constexpr int kForeignKeysTab = 2;

// What the user types into the page's boxes or chooses in its lists; nullptr
// leaves one as it is.
struct TypedProperties {
    const char* name;
    const char* owner;
    const char* description;
};

class TableDesignTableName : public TableDesignEditTest {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        DropTables();
        Run("if not exists (select 1 from master..syslogins where name = 'tw_tdown') "
            "exec sp_addlogin 'tw_tdown', 'x'");
        Run("if not exists (select 1 from sysusers where name = 'tw_tdown') exec sp_adduser 'tw_tdown'");
        Run("create table dbo.TdNamed (id int not null, note varchar(10) null)");
        Run("create table dbo.TdNameTaken (id int not null)");
        OpenOn("dbo.TdNamed");
        view->GetParentFrame()->MoveWindow(0, 0, 760, 560);
        Pump();
        ClickTab(view, kPropertiesTab);
        properties = dynamic_cast<CTableDesignProperty*>(view->GetTabControl().GetTabWnd(kPropertiesTab));
        ASSERT_NE(properties, nullptr);
    }
    void TearDown() override
    {
        if (frame != nullptr)
            DropTables();
        TableDesignEditTest::TearDown();
    }
    void DropTables()
    {
        for (const char* table : {"dbo.TdNamed", "dbo.TdRenamed", "tw_tdown.TdNamed", "tw_tdown.TdRenamed",
                                  "dbo.TdNameTaken"})
            Run(std::string("if object_id('") + table + "') is not null drop table " + table);
    }

    HWND Box(UINT id) { return ::GetDlgItem(properties->GetSafeHwnd(), (int)id); }

    // A click into the box, its text selected and replaced by the keys typed.
    void TypeInto(UINT id, const std::string& text)
    {
        HWND box = Box(id);
        ASSERT_NE(box, nullptr);
        Click(box, 8, 6);
        Pump();
        ASSERT_EQ(::GetFocus(), box) << id;
        ::SendMessage(box, EM_SETSEL, 0, -1);
        if (text.empty())
            Key(VK_DELETE);
        TypeKeys(text);
        Pump();
    }

    // The list opened with a click, the item reached with the arrow keys and taken with Enter.
    void Choose(UINT id, const std::string& text)
    {
        HWND box = Box(id);
        ASSERT_TRUE(::IsWindowEnabled(box)) << id;
        const LRESULT wanted = ::SendMessage(box, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text.c_str());
        ASSERT_NE(wanted, CB_ERR) << text;
        RECT rect{};
        ::GetClientRect(box, &rect);
        Click(box, rect.right - 8, (rect.top + rect.bottom) / 2);
        Pump();
        Key(VK_HOME);
        for (LRESULT i = 0; i < ::SendMessage(box, CB_GETCOUNT, 0, 0) && ::SendMessage(box, CB_GETCURSEL, 0, 0) != wanted;
             ++i)
            Key(VK_DOWN);
        Key(VK_RETURN);
        Pump();
        char chosen[128] = "";
        ::GetWindowText(box, chosen, sizeof chosen);
        ASSERT_EQ(std::string(chosen), text);
    }

    void Type(const TypedProperties& typed)
    {
        if (typed.name != nullptr)
            TypeInto(IDC_TW_TD_TABLE_NAME, typed.name);
        if (typed.owner != nullptr)
            Choose(IDC_TW_TD_TABLE_OWNER, typed.owner);
        if (typed.description != nullptr)
            TypeInto(IDC_TW_TD_TABLE_DESCRIPTION, typed.description);
    }

    // The items of a list box, ";" between them.
    std::string Items(UINT id)
    {
        std::string items;
        for (LRESULT i = 0; i < ::SendMessage(Box(id), CB_GETCOUNT, 0, 0); ++i) {
            char item[128] = "";
            ::SendMessage(Box(id), CB_GETLBTEXT, (WPARAM)i, (LPARAM)item);
            items += (items.empty() ? "" : ";") + std::string(item);
        }
        return items;
    }

    // "owner.name" of each table named TdNamed or TdRenamed, as another connection sees them.
    std::string ServerTables()
    {
        std::string tables;
        for (const std::string& table : ServerRows(
                 "select user_name(uid) + '.' + name + ' ' + isnull(cast((select value from "
                 "::fn_listextendedproperty('MS_Description', 'user', user_name(o.uid), 'table', o.name, NULL, NULL)) "
                 "as nvarchar(100)), '-') from sysobjects o where name in ('TdNamed', 'TdRenamed') and xtype = 'U' "
                 "order by name"))
            tables += (tables.empty() ? "" : "; ") + table;
        return tables;
    }

    // The object tree's tables of the sample database whose names begin so,
    // as the tree lists them now.
    Strings TreeTables(const std::string& prefix)
    {
        CObjectBrowseTreeCtrl& tree = frame->GetObjectTree();
        Strings tables;
        HTREEITEM hFolder = FindTreePath(tree, {"TarnSample", "User Table"});
        for (HTREEITEM h = hFolder != nullptr ? tree.GetChildItem(hFolder) : nullptr; h != nullptr;
             h = tree.GetNextSiblingItem(h)) {
            const std::string text = (LPCTSTR)tree.GetItemText(h);
            if (text.find(prefix) != std::string::npos)
                tables.push_back(text);
        }
        return tables;
    }

    CTableDesignPage* ChecksPage()
    {
        return dynamic_cast<CTableDesignPage*>(view->GetTabControl().GetTabWnd(kChecksTab));
    }

    CTableDesignProperty* properties = nullptr;
};

TEST_F(TableDesignTableName, TheListsOfferTheDatabasesUsersAndItsOneFileGroup)
{
    // Owners: the database's users (the schema views' owner aside), the table's chosen.
    const std::string owners = Items(IDC_TW_TD_TABLE_OWNER);
    EXPECT_NE((";" + owners + ";").find(";dbo;"), std::string::npos) << owners;
    EXPECT_NE((";" + owners + ";").find(";tw_tdown;"), std::string::npos) << owners;
    EXPECT_EQ(owners.find("INFORMATION_SCHEMA"), std::string::npos) << owners;
    char shown[128] = "";
    ::GetWindowText(Box(IDC_TW_TD_TABLE_OWNER), shown, sizeof shown);
    EXPECT_STREQ(shown, "dbo");
    // The embedded server keeps every table in PRIMARY, its only file group.
    for (UINT id : {IDC_TW_TD_TABLE_FILEGROUP, IDC_TW_TD_TABLE_TEXTFILEGROUP}) {
        EXPECT_EQ(Items(id), "PRIMARY");
        ::GetWindowText(Box(id), shown, sizeof shown);
        EXPECT_STREQ(shown, "PRIMARY");
    }
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

struct TableNameEdit {
    const char* name;
    TypedProperties typed;
    Strings script;      // the lines between BEGIN and COMMIT on the SQL Text page
    const char* saved;   // the table afterwards: "owner.name description"
    const char* title;   // the designer's title afterwards
};

void PrintTo(const TableNameEdit& c, std::ostream* os) { *os << c.name; }

class TableDesignTableNameEdits : public TableDesignTableName, public ::testing::WithParamInterface<TableNameEdit> {};

TEST_P(TableDesignTableNameEdits, SaveRenamesAndGivesTheTableItsOwner)
{
    const TableNameEdit& c = GetParam();
    // The user has the tables open in the object tree, the designer's selected.
    frame->FillDatabaseTree();
    Pump();
    ASSERT_NE(ClickThrough({"TarnSample", "User Table", "dbo.TdNamed"}), nullptr);
    ASSERT_EQ(TreeTables(".TdName"), (Strings{"dbo.TdNamed", "dbo.TdNameTaken"}));
    ClickTab(view, kPropertiesTab);
    EXPECT_EQ(::GetWindowLong(Box(IDC_TW_TD_TABLE_NAME), GWL_STYLE) & ES_READONLY, 0);
    EXPECT_TRUE(::IsWindowEnabled(Box(IDC_TW_TD_TABLE_NAME)));
    Type(c.typed);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    const std::string before = ServerTables();

    // The page has no toolbar: saved from the Check Constraints page's.
    ClickTab(view, kChecksTab);
    SaveRefusedShowsTheScript(ChecksPage(), "dbo.TdNamed", c.script);
    EXPECT_EQ(ServerTables(), before);

    answer = IDYES;
    boxes.clear();
    ClickToolButton(ChecksPage(), CTableDesignPage::kCommandSave);
    const std::string table = std::string(c.saved).substr(0, std::string(c.saved).find(' '));
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdNamed?", "The changes to " + table + " were saved."}));
    EXPECT_EQ(ServerTables(), c.saved);
    EXPECT_EQ(std::string((LPCTSTR)view->GetDocument()->GetTitle()), c.title);
    // The tree lists the table under the name it now has, still selected.
    CObjectBrowseTreeCtrl& tree = frame->GetObjectTree();
    EXPECT_EQ(TreeTables("dbo.TdNamed"), Strings{});
    EXPECT_EQ(TreeTables(table), Strings{table});
    EXPECT_EQ(std::string((LPCTSTR)tree.GetItemText(tree.GetSelectedItem())), table);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    // The page shows the table as it now is, and a further save has nothing to do.
    CString shownName;
    ::GetWindowText(Box(IDC_TW_TD_TABLE_NAME), shownName.GetBuffer(128), 128);
    shownName.ReleaseBuffer();
    EXPECT_EQ(table.substr(table.find('.') + 1), (LPCTSTR)shownName);
    // The Foreign Keys page offers the table as a parent under that name.
    ClickTab(view, kForeignKeysTab);
    auto* keys = dynamic_cast<CTableDesignForeign*>(view->GetTabControl().GetTabWnd(kForeignKeysTab));
    ASSERT_NE(keys, nullptr);
    auto* keyDetail = dynamic_cast<CTableDesignForeignPropertyView*>(keys->m_pDetailView);
    ASSERT_NE(keyDetail, nullptr);
    Strings parents;
    for (int i = 0; i < keyDetail->m_wndParentTable.GetCount(); ++i) {
        CString parent;
        keyDetail->m_wndParentTable.GetLBText(i, parent);
        if (parent.Left(5) == "TdNam" || parent.Left(5) == "TdRen")
            parents.emplace_back((LPCTSTR)parent);
    }
    Strings expected{"TdNameTaken", table.substr(table.find('.') + 1)};
    std::sort(parents.begin(), parents.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(parents, expected);
    boxes.clear();
    ClickToolButton(ChecksPage(), CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, Strings{"No change to save."});
}

const TableNameEdit kTableNameEdits[] = {
    {"Renamed",
     {"TdRenamed", nullptr, nullptr},
     {"EXEC sp_rename 'dbo.TdNamed', 'TdRenamed';"},
     "dbo.TdRenamed -",
     "Table Designer - dbo.TdRenamed"},
    {"GivenAnotherOwner",
     {nullptr, "tw_tdown", nullptr},
     {"EXEC sp_changeobjectowner 'dbo.TdNamed', 'tw_tdown';"},
     "tw_tdown.TdNamed -",
     "Table Designer - tw_tdown.TdNamed"},
    {"RenamedAndGivenAnotherOwner",
     {"TdRenamed", "tw_tdown", nullptr},
     {"EXEC sp_rename 'dbo.TdNamed', 'TdRenamed';", "EXEC sp_changeobjectowner 'dbo.TdRenamed', 'tw_tdown';"},
     "tw_tdown.TdRenamed -",
     "Table Designer - tw_tdown.TdRenamed"},
    // The description is given under the old name, then the table is renamed.
    {"DescribedAndRenamed",
     {"TdRenamed", nullptr, "Kept stock"},
     {"EXEC sp_addextendedproperty 'MS_Description', N'Kept stock', 'user', 'dbo', 'table', 'TdNamed';",
      "EXEC sp_rename 'dbo.TdNamed', 'TdRenamed';"},
     "dbo.TdRenamed Kept stock",
     "Table Designer - dbo.TdRenamed"},
};

INSTANTIATE_TEST_SUITE_P(Edits, TableDesignTableNameEdits, ::testing::ValuesIn(kTableNameEdits),
                         [](const ::testing::TestParamInfo<TableNameEdit>& info) { return std::string(info.param.name); });

struct TableNameRefusal {
    const char* name;
    TypedProperties typed;
    const char* reason;
    UINT box;  // the box that has the focus after the reason
};

void PrintTo(const TableNameRefusal& c, std::ostream* os) { *os << c.name; }

class TableDesignTableNameRefusals : public TableDesignTableName,
                                     public ::testing::WithParamInterface<TableNameRefusal> {};

TEST_P(TableDesignTableNameRefusals, SaveRefusesWithTheReasonAndKeepsTheEdits)
{
    const TableNameRefusal& c = GetParam();
    Type(c.typed);
    ClickTab(view, kChecksTab);
    answer = IDYES;
    boxes.clear();
    ClickToolButton(ChecksPage(), CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, Strings{c.reason});
    EXPECT_EQ(ServerTables(), "dbo.TdNamed -");
    // The page is in front with the box to mend, and what was typed is kept.
    EXPECT_EQ(view->GetTabControl().GetActiveTab(), kPropertiesTab);
    HWND focus = ::GetFocus();
    EXPECT_EQ(focus, Box(c.box));
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_EQ(std::string((LPCTSTR)view->GetDocument()->GetTitle()), "Table Designer - dbo.TdNamed");
}

const TableNameRefusal kTableNameRefusals[] = {
    {"NoName", {"", nullptr, nullptr}, "The table needs a name: type it in Table Name.", IDC_TW_TD_TABLE_NAME},
    {"NameTaken", {"TdNameTaken", "tw_tdown", nullptr},
     "There is already an object named 'TdNameTaken' owned by dbo: choose another name for the table.",
     IDC_TW_TD_TABLE_NAME},
};

INSTANTIATE_TEST_SUITE_P(Refusals, TableDesignTableNameRefusals, ::testing::ValuesIn(kTableNameRefusals),
                         [](const ::testing::TestParamInfo<TableNameRefusal>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tw::test
