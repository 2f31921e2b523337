// The table's description typed on the Properties page: Save scripts it on
// the SQL Text page with the table's other changes and runs it in the same
// transaction; the catalogue then holds the text typed.
#include <gtest/gtest.h>

#include <algorithm>

#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

constexpr int kPropertiesTab = 6;

struct DescriptionEdit {
    const char* name;
    const char* before;  // the table's description first, nullptr for none
    const char* typed;   // what replaces the box's text ("\n" is Enter)
    Strings script;      // lines the SQL Text page shows between BEGIN and COMMIT
    const char* after;   // the description afterwards, nullptr for none
};

void PrintTo(const DescriptionEdit& c, std::ostream* os) { *os << c.name; }

// The designer on dbo.TdDescribed, a table the test makes and drops.
class TableDesignDescribedTable : public TableDesignEditTest {
protected:
    void TearDown() override
    {
        if (frame != nullptr)
            Run("if object_id('dbo.TdDescribed') is not null drop table dbo.TdDescribed");
        TableDesignEditTest::TearDown();
    }
};

class TableDesignDescription : public TableDesignDescribedTable, public ::testing::WithParamInterface<DescriptionEdit> {
protected:

    // The table's description as another connection sees it; "(none)" for none.
    std::string ServerDescription()
    {
        ServerColumns("dbo.TdDescribed");
        SQLDMO::_DatabasePtr db = other->GetDatabases()->Item("TarnSample");
        SQLDMO::_QueryResultsPtr rows = db->ExecuteWithResults(
            "select cast(value as nvarchar(4000)) from ::fn_listextendedproperty('MS_Description', 'user', 'dbo', "
            "'table', 'TdDescribed', NULL, NULL)");
        if (rows->GetRows() < 1)
            return "(none)";
        std::string text = static_cast<const char*>(rows->GetColumnString(1, 1));
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }
};

TEST_P(TableDesignDescription, SaveScriptsTheDescriptionTyped)
{
    const DescriptionEdit& c = GetParam();
    Run("if object_id('dbo.TdDescribed') is not null drop table dbo.TdDescribed");
    Run("create table dbo.TdDescribed (id int not null)");
    if (c.before != nullptr)
        Run(std::string("exec sp_addextendedproperty 'MS_Description', '") + c.before +
            "', 'user', 'dbo', 'table', 'TdDescribed'");
    OpenOn("dbo.TdDescribed");
    view->GetParentFrame()->MoveWindow(0, 0, 760, 560);
    Pump();
    ClickTab(view, kPropertiesTab);
    auto* properties = dynamic_cast<CTableDesignProperty*>(view->GetTabControl().GetTabWnd(kPropertiesTab));
    ASSERT_NE(properties, nullptr);
    HWND box = ::GetDlgItem(properties->GetSafeHwnd(), IDC_TW_TD_TABLE_DESCRIPTION);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(::GetWindowLong(box, GWL_STYLE) & ES_READONLY, 0);
    Click(box, 5, 5);
    Pump();
    ASSERT_EQ(::GetFocus(), box);
    ::SendMessage(box, EM_SETSEL, 0, -1);
    if (std::string(c.typed).empty())
        Key(VK_DELETE);
    const std::string typed = c.typed;
    for (size_t at = 0; at < typed.size(); ++at) {
        if (typed[at] == '\n') {
            Key(VK_RETURN);
        } else if (static_cast<unsigned char>(typed[at]) >= 0x80) {
            // A letter beyond ASCII arrives as the desktop gives it: its whole UTF-8 sequence.
            size_t end = at + 1;
            while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80)
                ++end;
            input.Text(typed.substr(at, end - at));
            at = end - 1;
        } else {
            TypeKeys(std::string(1, typed[at]));
        }
    }
    Pump();
    EXPECT_TRUE(view->GetDocument()->IsModified());
    const std::string before = ServerDescription();

    // The page has no toolbar: saved from the Check Constraints page's.
    auto* checks = dynamic_cast<CTableDesignPage*>(view->GetTabControl().GetTabWnd(1));
    ASSERT_NE(checks, nullptr);
    ClickTab(view, 1);
    SaveRefusedShowsTheScript(checks, "dbo.TdDescribed", c.script);
    EXPECT_EQ(ServerDescription(), before);

    SaveAccepted(checks, "dbo.TdDescribed");
    EXPECT_EQ(ServerDescription(), c.after != nullptr ? c.after : "(none)");
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

const DescriptionEdit kDescriptionEdits[] = {
    {"Added", nullptr, "Stock kept",
     {"EXEC sp_addextendedproperty 'MS_Description', N'Stock kept', 'user', 'dbo', 'table', 'TdDescribed';"},
     "Stock kept"},
    {"Changed", "Old words", "New 'quoted' words",
     {"EXEC sp_updateextendedproperty 'MS_Description', N'New ''quoted'' words', 'user', 'dbo', 'table', "
      "'TdDescribed';"},
     "New 'quoted' words"},
    {"Accented", nullptr, "Zo\u00eb's caf\u00e9",
     {"EXEC sp_addextendedproperty 'MS_Description', N'Zo\u00eb''s caf\u00e9', 'user', 'dbo', 'table', "
      "'TdDescribed';"},
     "Zo\u00eb's caf\u00e9"},
    {"Removed", "Old words", "",
     {"EXEC sp_dropextendedproperty 'MS_Description', 'user', 'dbo', 'table', 'TdDescribed';"},
     nullptr},
    {"OfTwoLines", nullptr, "First line\nSecond line",
     {"GO", "EXEC sp_addextendedproperty 'MS_Description', N'First line", "Second line', 'user', 'dbo', 'table', "
      "'TdDescribed';", "GO"},
     "First line\nSecond line"},
};

INSTANTIATE_TEST_SUITE_P(Edits, TableDesignDescription, ::testing::ValuesIn(kDescriptionEdits),
                         [](const ::testing::TestParamInfo<DescriptionEdit>& info) { return std::string(info.param.name); });

// A column's description typed into the Columns page's Description box:
// the box takes the keys, Save scripts the change with the columns' and runs
// it, and the designer opened again shows it.
struct ColumnDescriptionEdit {
    const char* name;
    const char* column;  // id or label, or extra: a new int column added first
    const char* before;  // the column's description first, nullptr for none
    const char* typed;   // what replaces the box's text
    Strings script;      // the lines the SQL Text page shows for it
    const char* after;   // the description afterwards, nullptr for none
};

void PrintTo(const ColumnDescriptionEdit& c, std::ostream* os) { *os << c.name; }

class TableDesignColumnDescription : public TableDesignDescribedTable,
                                     public ::testing::WithParamInterface<ColumnDescriptionEdit> {
protected:
    // The column's description as another connection sees it; "(none)" for none.
    std::string ServerColumnDescription(const std::string& column)
    {
        ServerColumns("dbo.TdDescribed");
        SQLDMO::_DatabasePtr db = other->GetDatabases()->Item("TarnSample");
        SQLDMO::_QueryResultsPtr rows = db->ExecuteWithResults(
            ("select cast(value as nvarchar(4000)) from ::fn_listextendedproperty('MS_Description', 'user', 'dbo', "
             "'table', 'TdDescribed', 'column', '" + column + "')").c_str());
        if (rows->GetRows() < 1)
            return "(none)";
        return static_cast<const char*>(rows->GetColumnString(1, 1));
    }

    CTableDesignColPropertyView* Properties()
    {
        return dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
    }

    static std::string BoxText(CWnd& box)
    {
        CString text;
        box.GetWindowText(text);
        return static_cast<LPCTSTR>(text);
    }
};

TEST_P(TableDesignColumnDescription, TheBoxTakesTheKeysAndSaveKeepsTheDescription)
{
    const ColumnDescriptionEdit& c = GetParam();
    Run("if object_id('dbo.TdDescribed') is not null drop table dbo.TdDescribed");
    Run("create table dbo.TdDescribed (id int not null, label varchar(20) null)");
    if (c.before != nullptr)
        Run(std::string("exec sp_addextendedproperty 'MS_Description', '") + c.before +
            "', 'user', 'dbo', 'table', 'TdDescribed', 'column', '" + c.column + "'");
    OpenOn("dbo.TdDescribed");
    view->GetParentFrame()->MoveWindow(0, 0, 760, 560);
    Pump();
    CTableDesignColPropertyView* props = Properties();
    ASSERT_NE(props, nullptr);
    const std::string column = c.column;
    if (column == "extra")
        AddRow("extra", "int", "");
    gridWindow->FocusRow(RowOf(column));
    Pump();
    ASSERT_EQ(std::string(props->m_strShown), column);
    CEdit& box = props->m_wndDescription;
    EXPECT_EQ(BoxText(box), c.before != nullptr ? c.before : "");
    EXPECT_TRUE(box.IsWindowEnabled());
    EXPECT_EQ(box.GetStyle() & ES_READONLY, 0u);
    Click(box.GetSafeHwnd(), 5, 5);
    Pump();
    ASSERT_EQ(::GetFocus(), box.GetSafeHwnd());
    box.SendMessage(EM_SETSEL, 0, -1);
    if (std::string(c.typed).empty())
        Key(VK_DELETE);
    TypeKeys(c.typed);
    Pump();
    EXPECT_EQ(BoxText(box), c.typed);
    const std::string loaded = c.before != nullptr ? c.before : "(none)";
    EXPECT_EQ(ServerColumnDescription(column), loaded);

    SaveRefusedShowsTheScript(page, "dbo.TdDescribed", c.script);
    EXPECT_EQ(ServerColumnDescription(column), loaded);
    SaveAccepted(page, "dbo.TdDescribed");
    EXPECT_EQ(ServerColumnDescription(column), c.after != nullptr ? c.after : "(none)");

    // Opened again, the designer reads it from the server.
    boxes.clear();
    OpenOn("dbo.TdDescribed");
    props = Properties();
    ASSERT_NE(props, nullptr);
    gridWindow->FocusRow(RowOf(column));
    Pump();
    ASSERT_EQ(std::string(props->m_strShown), column);
    EXPECT_EQ(BoxText(props->m_wndDescription), c.after != nullptr ? c.after : "");
}

const ColumnDescriptionEdit kColumnDescriptionEdits[] = {
    {"Added", "id", nullptr, "Row key",
     {"EXEC sp_addextendedproperty 'MS_Description', N'Row key', 'user', 'dbo', 'table', 'TdDescribed', 'column', "
      "'id';"},
     "Row key"},
    {"Changed", "label", "Old words", "New 'quoted' words",
     {"EXEC sp_updateextendedproperty 'MS_Description', N'New ''quoted'' words', 'user', 'dbo', 'table', "
      "'TdDescribed', 'column', 'label';"},
     "New 'quoted' words"},
    {"Removed", "id", "Old words", "",
     {"EXEC sp_dropextendedproperty 'MS_Description', 'user', 'dbo', 'table', 'TdDescribed', 'column', 'id';"},
     nullptr},
    {"OfANewColumn", "extra", nullptr, "Made here",
     {"Alter table dbo.TdDescribed add extra int null;",
      "EXEC sp_addextendedproperty 'MS_Description', N'Made here', 'user', 'dbo', 'table', 'TdDescribed', 'column', "
      "'extra';"},
     "Made here"},
};

INSTANTIATE_TEST_SUITE_P(
    Edits, TableDesignColumnDescription, ::testing::ValuesIn(kColumnDescriptionEdits),
    [](const ::testing::TestParamInfo<ColumnDescriptionEdit>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
