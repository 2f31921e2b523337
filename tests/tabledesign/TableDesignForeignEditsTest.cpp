// Foreign keys edited on their page: Add asks the new key's name, its parent
// table, the parent's key and the table's columns are chosen, the boxes say
// how it checks and cascades, Delete drops one; Save scripts them on the SQL
// Text page with the table's other changes and runs them in one transaction.
// A key that cannot be made is refused before anything is sent, with the
// control to mend and the reason, and nothing is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/controls/grid/GridView.h"
#include "platform/server/BatchRecorder.h"
#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

class TableDesignForeignEdits : public TableDesignEditTest {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        DropTables();
        Run("create table dbo.TdFkParent (id int not null constraint PK_TdFkParent primary key, code int not null, "
            "constraint UQ_TdFkParent_code unique (code, id))");
        Run("create table dbo.TdFkBare (n int null)");
        Run("create table dbo.TdFkChild (id int not null constraint PK_TdFkChild primary key, "
            "pid int null constraint FK_TdFkChild_parent references dbo.TdFkParent (id), pcode int null, extra int null)");
        OpenOn("dbo.TdFkChild");
        // Large enough for the page's boxes to show below its lists.
        view->GetParentFrame()->MoveWindow(0, 0, 760, 560);
        Pump();
        keys = dynamic_cast<CTableDesignForeign*>(view->GetTabControl().GetTabWnd(2));
        ASSERT_NE(keys, nullptr);
        detail = dynamic_cast<CTableDesignForeignPropertyView*>(keys->m_pDetailView);
        ASSERT_NE(detail, nullptr);
        ClickTab(view, 2);
    }
    void TearDown() override
    {
        if (frame != nullptr)
            DropTables();
        TableDesignEditTest::TearDown();
    }
    void DropTables()
    {
        for (const char* table : {"TdFkChild", "TdFkParent", "TdFkBare", "TdFkOther", "TdFkMoved"})
            Run(std::string("if object_id('dbo.") + table + "') is not null drop table dbo." + table);
    }

public:
    // What the cases below do, as the user does it.
    using TableDesignEditTest::AddRow;
    using TableDesignEditTest::DeleteRow;
    using TableDesignEditTest::RowOf;
    using TableDesignEditTest::view;
    using TableDesignTest::ClickTab;
    using TableDesignTest::ClickToolButton;
    // Add, the name typed into the box that asks it.
    void AddNamed(const char* name)
    {
        names = {name};
        ClickToolButton(keys, CTableDesignPage::kCommandAdd);
        Pump();
    }
    // The list opened with a click, the item reached with the arrow keys and
    // taken with Enter.
    void Choose(CComboBox& list, const char* text) { ChooseByKeys(list, text); }
    void ChooseParent(const char* table) { Choose(detail->m_wndParentTable, table); }
    void ChooseKey(const char* key) { Choose(detail->m_wndReferenceKey, key); }
    // The table's column typed into the pair's first cell, then Enter.
    void PickColumn(int row, const std::string& column)
    {
        HWND grid = detail->m_wndGrid.GetSafeHwnd();
        tw::grid::GridView* pairs = tw::grid::GridView::FromHandle(grid);
        ASSERT_NE(pairs, nullptr);
        const RECT cell = pairs->CellRect(row, 0);
        Click(grid, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        Pump();
        TypeKeys(column);
        Key(VK_RETURN);
        Pump();
    }
    void ClickBox(CButton& box)
    {
        CRect rect;
        box.GetWindowRect(rect);
        ASSERT_EQ(::WindowFromPoint(CPoint(rect.left + 5, rect.CenterPoint().y)), box.GetSafeHwnd())
            << "the box must show to be clicked";
        Click(box.GetSafeHwnd(), 5, rect.Height() / 2);
        Pump();
    }
    void SelectKey(const char* name)
    {
        auto* list = dynamic_cast<CTableDesignForeignGridView*>(keys->m_pListView);
        tw::grid::GridView* rows = tw::grid::GridView::FromHandle(list->m_wndGrid.GetSafeHwnd());
        for (int i = 0; i < (int)list->m_wndGrid.GetCount(); ++i) {
            if (std::string((LPCTSTR)list->m_wndGrid.GetNode(i).GetCellText(0)) != name)
                continue;
            const RECT cell = rows->CellRect(i, 0);
            Click(list->m_wndGrid.GetSafeHwnd(), (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
            Pump();
            ASSERT_EQ(std::string((LPCTSTR)detail->m_strShown), name);
            return;
        }
        FAIL() << name;
    }

    // "name: columns -> parent(columns) disabled|untrusted|notrepl|delete|update"
    // of each of the table's foreign keys, as another connection sees them.
    Strings ServerKeys()
    {
        ServerColumns("dbo.TdFkChild");
        SQLDMO::_DatabasePtr db = other->GetDatabases()->Item("TarnSample");
        auto flag = [](const char* name) {
            return std::string("cast(objectproperty(r.constid, '") + name + "') as varchar)";
        };
        SQLDMO::_QueryResultsPtr rows = db->ExecuteWithResults(
            ("select o.name + ': ' + c1.name + isnull(', ' + c2.name, '') + ' -> ' + object_name(r.rkeyid) + '(' + "
             "k1.name + isnull(', ' + k2.name, '') + ') ' + " +
             flag("CnstIsDisabled") + " + '|' + " + flag("CnstIsNotTrusted") + " + '|' + " + flag("CnstIsNotRepl") +
             " + '|' + " + flag("CnstIsDeleteCascade") + " + '|' + " + flag("CnstIsUpdateCascade") +
             " from sysreferences r join sysobjects o on o.id = r.constid "
             "join syscolumns c1 on c1.id = r.fkeyid and c1.colid = r.fkey1 "
             "left join syscolumns c2 on c2.id = r.fkeyid and c2.colid = r.fkey2 "
             "join syscolumns k1 on k1.id = r.rkeyid and k1.colid = r.rkey1 "
             "left join syscolumns k2 on k2.id = r.rkeyid and k2.colid = r.rkey2 "
             "where r.fkeyid = object_id('dbo.TdFkChild') order by o.name")
                .c_str());
        Strings found;
        for (long r = 1; r <= rows->GetRows(); ++r)
            found.emplace_back(static_cast<const char*>(rows->GetColumnString(r, 1)));
        return found;
    }

    // What the SQL Text page shows, without carriage returns.
    std::string Shown()
    {
        std::string shown = SqlText();
        shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
        return shown;
    }

    CTableDesignForeign* keys = nullptr;
    CTableDesignForeignPropertyView* detail = nullptr;
};

const char* const kParentKey = "FK_TdFkChild_parent: pid -> TdFkParent(id) 0|0|0|0|0";

struct ForeignEdit {
    const char* name;
    std::function<void(TableDesignForeignEdits&)> edit;
    Strings script;  // lines the SQL Text page shows between BEGIN and COMMIT
    Strings saved;   // the table's foreign keys on the server after Yes
};

void PrintTo(const ForeignEdit& c, std::ostream* os) { *os << c.name; }

class TableDesignForeignEditCases : public TableDesignForeignEdits, public ::testing::WithParamInterface<ForeignEdit> {};

TEST_P(TableDesignForeignEditCases, SaveScriptsTheEditAndMakesIt)
{
    const ForeignEdit& c = GetParam();
    c.edit(*this);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(view->GetDocument()->IsModified());
    const Strings before = ServerKeys();
    ASSERT_EQ(before, Strings{kParentKey});

    // No first: the SQL Text page shows what Yes runs, and nothing changed.
    answer = IDNO;
    boxes.clear();
    ClickToolButton(keys, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, Strings{"Apply these changes to dbo.TdFkChild?"});
    std::string expected = "BEGIN TRANSACTION\n";
    for (const std::string& line : c.script)
        expected += line + "\n";
    expected += "COMMIT TRANSACTION\n";
    EXPECT_NE(Shown().find(expected), std::string::npos) << Shown();
    EXPECT_EQ(ServerKeys(), before);

    // The keys go back where the user was when the save ends.
    const HWND focused = ::GetFocus();
    ASSERT_NE(focused, nullptr);
    answer = IDYES;
    boxes.clear();
    ClickToolButton(keys, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdFkChild?", "The changes to dbo.TdFkChild were saved."}));
    EXPECT_EQ(::GetFocus(), focused) << ::GetDlgCtrlID(::GetFocus()) << " instead of " << ::GetDlgCtrlID(focused);
    EXPECT_EQ(ServerKeys(), c.saved);
    // The page starts again from the table as it now is.
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_TRUE((keys->BuildDropScript("t") + keys->BuildScript("t")).IsEmpty());
    EXPECT_EQ(keys->m_Keys.size(), c.saved.size());
}

const ForeignEdit kForeignEdits[] = {
    {"AddAKey",
     [](TableDesignForeignEdits& t) {
         t.AddNamed("FK_TdFkChild_code");
         t.ChooseParent("TdFkParent");
         t.ChooseKey("UQ_TdFkParent_code");
         t.PickColumn(0, "pcode");
         t.PickColumn(1, "pid");
     },
     {"Alter table dbo.TdFkChild add constraint FK_TdFkChild_code foreign key (pcode, pid) references "
      "dbo.TdFkParent (code, id);"},
     {"FK_TdFkChild_code: pcode, pid -> TdFkParent(code, id) 0|0|0|0|0", kParentKey}},
    {"AddACascadingKeyNotCheckedNotEnforcedNotForReplication",
     [](TableDesignForeignEdits& t) {
         t.AddNamed("FK_TdFkChild_extra");
         t.ChooseParent("TdFkParent");
         t.PickColumn(0, "extra");
         for (CButton* box : {&t.detail->m_wndCheckExisting, &t.detail->m_wndEnforceReplication,
                              &t.detail->m_wndEnforceInsertUpdate, &t.detail->m_wndCascadeDelete,
                              &t.detail->m_wndCascadeUpdate})
             t.ClickBox(*box);
     },
     {"Alter table dbo.TdFkChild with nocheck add constraint FK_TdFkChild_extra foreign key (extra) references "
      "dbo.TdFkParent (id) on delete cascade on update cascade not for replication;",
      "Alter table dbo.TdFkChild nocheck constraint FK_TdFkChild_extra;"},
     {"FK_TdFkChild_extra: extra -> TdFkParent(id) 1|1|1|1|1", kParentKey}},
    {"ChangeAKeysCascade",
     [](TableDesignForeignEdits& t) { t.ClickBox(t.detail->m_wndCascadeDelete); },
     {"Alter table dbo.TdFkChild drop constraint FK_TdFkChild_parent;",
      "Alter table dbo.TdFkChild add constraint FK_TdFkChild_parent foreign key (pid) references dbo.TdFkParent "
      "(id) on delete cascade;"},
     {"FK_TdFkChild_parent: pid -> TdFkParent(id) 0|0|0|1|0"}},
    {"ChangeAKeysColumns",
     [](TableDesignForeignEdits& t) {
         t.ChooseKey("UQ_TdFkParent_code");
         t.PickColumn(0, "pcode");
         t.PickColumn(1, "pid");
     },
     {"Alter table dbo.TdFkChild drop constraint FK_TdFkChild_parent;",
      "Alter table dbo.TdFkChild add constraint FK_TdFkChild_parent foreign key (pcode, pid) references "
      "dbo.TdFkParent (code, id);"},
     {"FK_TdFkChild_parent: pcode, pid -> TdFkParent(code, id) 0|0|0|0|0"}},
    {"DropAKey",
     [](TableDesignForeignEdits& t) { t.ClickToolButton(t.keys, CTableDesignPage::kCommandDelete); },
     {"Alter table dbo.TdFkChild drop constraint FK_TdFkChild_parent;"},
     {}},
    // The key goes before its column does.
    {"DropAKeyAndItsColumn",
     [](TableDesignForeignEdits& t) {
         t.ClickToolButton(t.keys, CTableDesignPage::kCommandDelete);
         t.ClickTab(t.view, 0);
         t.DeleteRow(t.RowOf("pid"));
         t.ClickTab(t.view, 2);
     },
     {"Alter table dbo.TdFkChild drop constraint FK_TdFkChild_parent;", "Alter table dbo.TdFkChild drop column pid;"},
     {}},
    // The column is made before the key on it.
    {"AddAKeyOnANewColumn",
     [](TableDesignForeignEdits& t) {
         t.ClickTab(t.view, 0);
         t.AddRow("other", "int", "");
         t.ClickTab(t.view, 2);
         t.AddNamed("FK_TdFkChild_other");
         t.ChooseParent("TdFkParent");
         t.PickColumn(0, "other");
     },
     {"Alter table dbo.TdFkChild add other int null;",
      "Alter table dbo.TdFkChild add constraint FK_TdFkChild_other foreign key (other) references dbo.TdFkParent "
      "(id);"},
     {"FK_TdFkChild_other: other -> TdFkParent(id) 0|0|0|0|0", kParentKey}},
};

INSTANTIATE_TEST_SUITE_P(Edits, TableDesignForeignEditCases, ::testing::ValuesIn(kForeignEdits),
                         [](const ::testing::TestParamInfo<ForeignEdit>& info) { return std::string(info.param.name); });

struct ForeignRefusal {
    const char* name;
    std::function<void(TableDesignForeignEdits&)> edit;
    Strings boxes;   // every message shown, the question's refusal last
    UINT focused;    // the control that has the focus afterwards
};

void PrintTo(const ForeignRefusal& c, std::ostream* os) { *os << c.name; }

class TableDesignForeignRefusals : public TableDesignForeignEdits,
                                   public ::testing::WithParamInterface<ForeignRefusal> {};

// Save refuses the key before anything is sent: the page shows the key, the
// reason is told, the focus is in the control to mend, and every edit stays;
// the SQL Text page gives the same reason in place of the key's statement.
TEST_P(TableDesignForeignRefusals, SaveTellsWhyAndKeepsTheKey)
{
    const ForeignRefusal& c = GetParam();
    c.edit(*this);
    ASSERT_FALSE(HasFailure());
    // Save from the Columns page: the Foreign Keys page comes to the front.
    ClickTab(view, 0);
    const std::string script = std::string((LPCTSTR)(keys->BuildDropScript("t") + keys->BuildScript("t")));
    tw::server::BatchRecorder recorder;
    answer = IDYES;
    ClickToolButton(ColumnsPage(view), CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(view->GetTabControl().GetActiveTab(), 2);
    EXPECT_EQ(std::string((LPCTSTR)detail->m_strShown), "FK_TdFkChild_new");
    ASSERT_NE(::GetFocus(), nullptr);
    EXPECT_EQ((UINT)::GetDlgCtrlID(::GetFocus()), c.focused);
    for (const std::string& batch : recorder.Texts())
        EXPECT_EQ(batch.find("TdFkChild"), std::string::npos) << batch;
    EXPECT_EQ(ServerKeys(), Strings{kParentKey});
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_EQ(std::string((LPCTSTR)(keys->BuildDropScript("t") + keys->BuildScript("t"))), script);
    // The SQL Text page shows the reason where the key's statement would be,
    // not a statement Save will not run.
    ClickTab(view, view->m_nSQLTextTab);
    const std::string shown = Shown();
    EXPECT_NE(shown.find("\n-- " + c.boxes.back() + "\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("FK_TdFkChild_new] foreign key"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("FK_TdFkChild_new foreign key"), std::string::npos) << shown;
}

const ForeignRefusal kForeignRefusals[] = {
    {"NoParentTable", [](TableDesignForeignEdits& t) { t.AddNamed("FK_TdFkChild_new"); },
     {"New foreign key: FK_TdFkChild_new",
      "Foreign key 'FK_TdFkChild_new' has no columns: choose its parent table, then the table's column for each "
      "column of its key."},
     IDC_TW_TD_PARENT_TABLE},
    {"AParentWithoutAKey",
     [](TableDesignForeignEdits& t) {
         t.AddNamed("FK_TdFkChild_new");
         t.ChooseParent("TdFkBare");
     },
     {"New foreign key: FK_TdFkChild_new",
      "Foreign key 'FK_TdFkChild_new' has no columns: the table TdFkBare has no primary or unique key to refer to. "
      "Choose another parent table."},
     IDC_TW_TD_PARENT_TABLE},
    {"NoColumnChosen",
     [](TableDesignForeignEdits& t) {
         t.AddNamed("FK_TdFkChild_new");
         t.ChooseParent("TdFkParent");
         t.ChooseKey("UQ_TdFkParent_code");
         t.PickColumn(0, "pcode");
     },
     {"New foreign key: FK_TdFkChild_new",
      "Foreign key 'FK_TdFkChild_new' has no column for TdFkParent.id: choose one of the table's columns."},
     IDC_TW_TD_PAIR_GRID},
    {"AColumnTheTableHasNot",
     [](TableDesignForeignEdits& t) {
         t.AddNamed("FK_TdFkChild_new");
         t.ChooseParent("TdFkParent");
         t.PickColumn(0, "nosuch");
     },
     {"New foreign key: FK_TdFkChild_new", "Foreign key 'FK_TdFkChild_new': the table has no column 'nosuch'."},
     IDC_TW_TD_PAIR_GRID},
};

INSTANTIATE_TEST_SUITE_P(Refusals, TableDesignForeignRefusals, ::testing::ValuesIn(kForeignRefusals),
                         [](const ::testing::TestParamInfo<ForeignRefusal>& info) {
                             return std::string(info.param.name);
                         });

// Add proposes a name the table has not got, and refuses one the table or
// the database has; a key deleted in the designer gives its name back.
TEST_F(TableDesignForeignEdits, AddRefusesANameInUse)
{
    names = {"FK_TdFkChild_parent", "PK_TdFkParent", "FK_TdFkChild_two"};
    ClickToolButton(keys, CTableDesignPage::kCommandAdd);
    EXPECT_EQ(boxes, (Strings{"New foreign key: FK_TdFkChild_parent",
                              "The table already has a foreign key named 'FK_TdFkChild_parent'.",
                              "New foreign key: PK_TdFkParent",
                              "There is already an object named 'PK_TdFkParent' in the database.",
                              "New foreign key: FK_TdFkChild_two"}));
    EXPECT_NE(keys->FindKey("FK_TdFkChild_two"), nullptr);
    EXPECT_EQ(std::string((LPCTSTR)detail->m_strShown), "FK_TdFkChild_two");

    SelectKey("FK_TdFkChild_parent");
    ClickToolButton(keys, CTableDesignPage::kCommandDelete);
    boxes.clear();
    names = {"FK_TdFkChild_parent"};
    ClickToolButton(keys, CTableDesignPage::kCommandAdd);
    EXPECT_EQ(boxes, Strings{"New foreign key: FK_TdFkChild_parent"});
    EXPECT_NE(keys->FindKey("FK_TdFkChild_parent"), nullptr);
}

// Each key keeps what was chosen for it while another is shown.
TEST_F(TableDesignForeignEdits, EachKeyKeepsItsEditsWhileAnotherIsShown)
{
    AddNamed("FK_TdFkChild_new");
    ChooseParent("TdFkParent");
    PickColumn(0, "extra");
    ClickBox(detail->m_wndCascadeUpdate);
    SelectKey("FK_TdFkChild_parent");
    EXPECT_EQ(detail->m_wndCascadeUpdate.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(std::string((LPCTSTR)detail->m_wndGrid.GetNode(0).GetCellText(0)), "pid");
    SelectKey("FK_TdFkChild_new");
    EXPECT_EQ(detail->m_wndCascadeUpdate.GetCheck(), BST_CHECKED);
    EXPECT_EQ(std::string((LPCTSTR)detail->m_wndGrid.GetNode(0).GetCellText(0)), "extra");
    EXPECT_EQ(std::string((LPCTSTR)detail->m_wndGrid.GetNode(0).GetCellText(1)), "id");
    CString parent;
    detail->m_wndParentTable.GetWindowText(parent);
    EXPECT_EQ(std::string((LPCTSTR)parent), "TdFkParent");
    EXPECT_TRUE(boxes.size() == 1u) << boxes.back();
}


// A table made by a query, or renamed in another designer, while this
// designer is open is offered by the Parent table list once the page is
// shown again or the designer is made the active window again, never only
// after reopening it. The key shown keeps its parent chosen, and a key given
// the renamed table is saved with it.
TEST_F(TableDesignForeignEdits, TheParentListOffersTablesMadeOrRenamedElsewhere)
{
    // The list's tables whose names begin with "TdFk".
    auto offered = [this] {
        Strings tables;
        CComboBox& list = detail->m_wndParentTable;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString table;
            list.GetLBText(i, table);
            if (table.Left(4) == "TdFk")
                tables.emplace_back((LPCTSTR)table);
        }
        return tables;
    };
    auto chosen = [this] {
        CString text;
        detail->m_wndParentTable.GetWindowText(text);
        return std::string((LPCTSTR)text);
    };
    // Made by a query while the page is shown: shown again, the page offers it.
    Run("create table dbo.TdFkOther (id int not null constraint PK_TdFkOther primary key)");
    ClickTab(view, 0);
    ClickTab(view, 2);
    EXPECT_EQ(offered(), (Strings{"TdFkBare", "TdFkChild", "TdFkOther", "TdFkParent"}));
    EXPECT_EQ(chosen(), "TdFkParent") << "the key shown keeps its parent";
    AddNamed("FK_TdFkChild_other");
    ChooseParent("TdFkOther");
    PickColumn(0, "extra");
    SelectKey("FK_TdFkChild_parent");

    // Renamed in another designer: its Properties page, then Save.
    CTableView* second = Open("dbo.TdFkOther");
    ASSERT_NE(second, nullptr);
    ClickTab(second, 6);
    auto* properties = dynamic_cast<CTableDesignProperty*>(second->GetTabControl().GetTabWnd(6));
    ASSERT_NE(properties, nullptr);
    HWND nameBox = ::GetDlgItem(properties->GetSafeHwnd(), IDC_TW_TD_TABLE_NAME);
    Click(nameBox, 8, 6);
    Pump();
    ::SendMessage(nameBox, EM_SETSEL, 0, -1);
    TypeKeys("TdFkMoved");
    Pump();
    ClickTab(second, 0);
    answer = IDYES;
    boxes.clear();
    ClickToolButton(ColumnsPage(second), CTableDesignPage::kCommandSave);
    ASSERT_EQ(boxes, (Strings{"Apply these changes to dbo.TdFkOther?", "The changes to dbo.TdFkMoved were saved."}));

    // This designer made the active window again with a click on its tab.
    CKtvPTabWnd& windows = frame->m_wndClientArea.GetMDITabs();
    const int tab = windows.GetTabFromHwnd(view->GetParentFrame()->GetSafeHwnd());
    ASSERT_GE(tab, 0);
    CRect rect;
    ASSERT_TRUE(windows.GetTabRect(tab, rect));
    Click(windows.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    Pump();
    ASSERT_EQ(frame->MDIGetActive(), view->GetParentFrame());
    EXPECT_EQ(offered(), (Strings{"TdFkBare", "TdFkChild", "TdFkMoved", "TdFkParent"}));
    EXPECT_EQ(chosen(), "TdFkParent") << "the key shown keeps its parent";
    EXPECT_EQ(std::string((LPCTSTR)detail->m_wndGrid.GetNode(0).GetCellText(0)), "pid");

    // The key whose parent was renamed takes the new name, its column kept.
    SelectKey("FK_TdFkChild_other");
    ChooseParent("TdFkMoved");
    EXPECT_EQ(std::string((LPCTSTR)detail->m_wndGrid.GetNode(0).GetCellText(0)), "extra");
    EXPECT_EQ(std::string((LPCTSTR)detail->m_wndGrid.GetNode(0).GetCellText(1)), "id");
    boxes.clear();
    ClickToolButton(keys, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdFkChild?", "The changes to dbo.TdFkChild were saved."}));
    EXPECT_EQ(ServerKeys(), (Strings{"FK_TdFkChild_other: extra -> TdFkMoved(id) 0|0|0|0|0", kParentKey}));
}


// The Parent table list filled again as its page is shown takes keys as the
// list of a designer just opened: on a table without keys, a new key's list
// opened with a click and Down pressed at once goes to the second table,
// after the first one the list starts from.
TEST_F(TableDesignForeignEdits, AnArrowInTheListFilledAgainGoesOnFromTheFirstTable)
{
    CTableView* bare = Open("dbo.TdFkBare");
    ASSERT_NE(bare, nullptr);
    bare->GetParentFrame()->MoveWindow(0, 0, 760, 560);
    Pump();
    ClickTab(bare, 2);
    auto* page = dynamic_cast<CTableDesignForeign*>(bare->GetTabControl().GetTabWnd(2));
    ASSERT_NE(page, nullptr);
    auto* properties = dynamic_cast<CTableDesignForeignPropertyView*>(page->m_pDetailView);
    ASSERT_NE(properties, nullptr);
    names = {"FK_TdFkBare"};
    ClickToolButton(page, CTableDesignPage::kCommandAdd);
    Pump();
    CComboBox& list = properties->m_wndParentTable;
    ASSERT_GE(list.GetCount(), 2);
    EXPECT_EQ(list.GetCurSel(), -1);
    CRect rect;
    list.GetClientRect(rect);
    Click(list.GetSafeHwnd(), rect.right - 8, rect.CenterPoint().y);
    Pump();
    Key(VK_DOWN);
    Key(VK_RETURN);
    Pump();
    CString second, chosen;
    list.GetLBText(1, second);
    list.GetWindowText(chosen);
    EXPECT_EQ(std::string((LPCTSTR)chosen), std::string((LPCTSTR)second));
}

}  // namespace
}  // namespace tw::test
