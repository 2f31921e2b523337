// The columns page as the user edits it: rows typed into the column grid are
// checked and stored in the column set, rows are added and deleted, and the
// property view follows the row.
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/grid/GridView.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

// Opens a table in the designer, finds its columns page with the page's grid view, property view
// and the grid window beneath them, and drives them with focus changes, keystrokes and commands as
// a user would. The helpers read results back from grid cells, from the page's column recordset
// and from its added and deleted lists. The fixture's boxes collects every message text shown.
// OpenOn clears it and tests clear it between steps. SetText reads null and empty recordset values
// as an empty string, so comparisons do not go through a _bstr_t conversion of a null.
std::string SetText(const _variant_t& value)
{
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return {};
    return static_cast<const char*>(_bstr_t(value));
}

class TableDesignColumnsTest : public TableDesignTest {
protected:
    void OpenOn(const char* table)
    {
        view = Open(table);
        ASSERT_NE(view, nullptr);
        page = ColumnsPage(view);
        ASSERT_NE(page, nullptr);
        grid = dynamic_cast<CTableDesignColGridView*>(page->m_pListView);
        props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(props, nullptr);
        gridWindow = tw::grid::GridView::FromHandle(grid->m_wndGrid.GetSafeHwnd());
        ASSERT_NE(gridWindow, nullptr);
        // Anything shown while the designer opens is dropped, so tests see only boxes raised by
        // their own steps.
        boxes.clear();
    }

    // Types the text into a cell as the user does: the cell is chosen, the
    // text typed over it and Enter pressed.
    void TypeCell(int row, int column, const std::string& text)
    {
        ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
        // Row and column are focused first, so the keys typed next replace that cell.
        gridWindow->FocusRow(row);
        gridWindow->SetFocusedColumn(column);
        Pump();
        // Typing nothing would not open the editor. F2 opens it, then Ctrl+A and Delete empty it.
        if (text.empty()) {
            Key(VK_F2);
            Pump();
            // Clears the editor's text.
            input.KeyDown(VK_CONTROL);
            input.KeyStroke('A');
            input.KeyUp(VK_CONTROL);
            Key(VK_DELETE);
        } else {
            TypeKeys(text);
        }
        Pump();
        // Enter puts the text into the grid cell only. The row reaches the column set when it is
        // left.
        Key(VK_RETURN);
        Pump();
    }

    // Leaving the row stores it.
    void LeaveRow(int row)
    {
        // Any other row would do. Row 1 is chosen when leaving row 0, otherwise row 0.
        gridWindow->FocusRow(row == 0 ? 1 : 0);
        Pump();
    }

    std::string Cell(int row, int column)
    {
        // Column 1 is the name, 2 the type, 3 the length and 5 the column id, as the tests use
        // them.
        return (LPCTSTR)grid->m_wndGrid.GetNode(row).GetCellText(column);
    }

    // The set's NewColumnName values in record order.
    std::vector<std::string> EditedNames()
    {
        std::vector<std::string> names;
        ADODB::_RecordsetPtr set = page->m_pColumnSet;
        // The count check keeps MoveFirst from running on an empty set.
        if (set->GetRecordCount() > 0)
            for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext())
                names.push_back(SetText(set->GetCollect(17L)));
        return names;
    }

    std::vector<std::string> List(CStringList& list)
    {
        // Head-to-tail order. The tests expect a marker word such as "AddColumn" or "DeleteColumn"
        // as the first item.
        std::vector<std::string> items;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            items.push_back((LPCTSTR)list.GetNext(pos));
        return items;
    }

    void Command(UINT id)
    {
        page->SendMessage(WM_COMMAND, id, 0);
        Pump();
    }

    CTableView* view = nullptr;
    CTableDesignColumn* page = nullptr;
    CTableDesignColGridView* grid = nullptr;
    CTableDesignColPropertyView* props = nullptr;
    tw::grid::GridView* gridWindow = nullptr;
};

TEST_F(TableDesignColumnsTest, ADuplicateNameIsRefusedAndGetsADigit)
{
    OpenOn("dbo.Products");
    const std::string first = Cell(0, 1);
    const std::vector<std::string> before = EditedNames();
    TypeCell(1, 1, first);
    LeaveRow(1);
    ASSERT_EQ(boxes, std::vector<std::string>{"Column '" + first + "' has existed."});
    // The refused name gets a digit appended in the grid, but the column set keeps its earlier
    // values.
    EXPECT_EQ(Cell(1, 1), first + "1");
    EXPECT_EQ(EditedNames(), before) << "the refused row is not stored";

    // The renamed row's name counts too: a third row taking it is refused again.
    boxes.clear();
    TypeCell(2, 1, first + "1");
    LeaveRow(2);
    ASSERT_EQ(boxes, std::vector<std::string>{"Column '" + first + "1' has existed."});
    // The digit goes after the typed name, so typing "X1" when it is taken gives "X11", not "X2".
    EXPECT_EQ(Cell(2, 1), first + "11");
    EXPECT_EQ(EditedNames(), before);

    // A name differing in case only is another name.
    boxes.clear();
    std::string lower = first;
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    TypeCell(3, 1, lower);
    LeaveRow(3);
    EXPECT_TRUE(boxes.empty());
    // The case-changed name is stored as typed, at index 3 of the set.
    EXPECT_EQ(EditedNames()[3], lower);
}

TEST_F(TableDesignColumnsTest, TypesMustBeListedExactly)
{
    struct Case {
        const char* type;
        bool accepted;
    };
    // Types are compared exactly against the list, so neither case variants nor synonyms such as
    // "integer" pass.
    const Case cases[] = {{"INT", false}, {"integer", false}, {"Varchar", false}, {"varchar", true},
                          {"uniqueidentifier", true}};
    OpenOn("dbo.Products");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        boxes.clear();
        TypeCell(1, 2, c.type);
        LeaveRow(1);
        ADODB::_RecordsetPtr set = page->m_pColumnSet;
        // The second record is checked because row 1 of the grid is edited. This relies on the
        // set's order matching the grid's.
        set->MoveFirst();
        set->MoveNext();
        if (c.accepted) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(SetText(set->GetCollect("NewDataType")), c.type);
        } else {
            EXPECT_EQ(boxes, std::vector<std::string>{"Your input must match values in the list."});
            // A refused type leaves the stored type unchanged.
            EXPECT_NE(SetText(set->GetCollect("NewDataType")), c.type);
        }
    }
}

TEST_F(TableDesignColumnsTest, AnEmptyNameIsRefused)
{
    OpenOn("dbo.Products");
    const std::vector<std::string> before = EditedNames();
    TypeCell(1, 1, "");
    LeaveRow(1);
    EXPECT_EQ(boxes, std::vector<std::string>{"Input the name in the edit,please"});
    EXPECT_EQ(EditedNames(), before);
}

TEST_F(TableDesignColumnsTest, AddedRowsTakeTheIdAfterTheLargest)
{
    OpenOn("dbo.Products");
    const long columns = page->m_pColumnSet->GetRecordCount();
    ASSERT_GE(columns, 3);
    // A server column in the middle goes: the count no longer gives a free id.
    gridWindow->FocusRow(1);
    Pump();
    const std::string deleted = Cell(1, 1);
    Command(32781);
    // The deleted name is recorded after the list's marker word.
    EXPECT_EQ(List(page->m_DeletedColumns), (std::vector<std::string>{"DeleteColumn", deleted}));
    EXPECT_EQ(page->m_pColumnSet->GetRecordCount(), columns - 1);
    EXPECT_EQ(grid->m_wndGrid.GetCount(), columns - 1);

    Command(32782);
    const int row = (int)grid->m_wndGrid.GetCount() - 1;
    TypeCell(row, 1, "Notes");
    TypeCell(row, 2, "varchar");
    TypeCell(row, 3, "40");
    LeaveRow(row);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Cell(row, 5), std::to_string(columns + 1));
    EXPECT_EQ(List(page->m_AddedColumns), (std::vector<std::string>{"AddColumn", "Notes"}));
    ADODB::_RecordsetPtr set = page->m_pColumnSet;
    set->MoveLast();
    // An empty ColumnName shows that the row has no column on the server yet.
    EXPECT_EQ(SetText(set->GetCollect("ColumnName")), "");
    EXPECT_EQ(SetText(set->GetCollect("NewColumnName")), "Notes");
    EXPECT_EQ(SetText(set->GetCollect("NewLength")), "40");
    EXPECT_EQ((long)set->GetCollect("NewIsNull"), 0) << "a new column takes nulls";
    EXPECT_EQ(SetText(set->GetCollect("ColumnID")), std::to_string(columns + 1));

    // Deleting the added column forgets it; deleting a listed name again does nothing.
    gridWindow->FocusRow(row);
    Pump();
    // Deleting a row that was only added removes it from the added list and does not put it in the
    // deleted list.
    Command(32781);
    EXPECT_EQ(List(page->m_AddedColumns), std::vector<std::string>{"AddColumn"});
    EXPECT_EQ(List(page->m_DeletedColumns), (std::vector<std::string>{"DeleteColumn", deleted}));
    EXPECT_EQ(page->m_pColumnSet->GetRecordCount(), columns - 1);
}

// Add leaves the user in the new row's name, wherever the focus was: the
// name typed straight after it is the new column's.
TEST_F(TableDesignColumnsTest, AddTakesTheNameTypedAtOnce)
{
    OpenOn("dbo.Products");
    // Each entry sets the focus somewhere different before Add and returns the window that should
    // have it.
    const std::vector<std::pair<std::string, std::function<HWND()>>> focusBefore = {
        {"the grid's type cell",
         [this] {
             gridWindow->FocusRow(0);
             gridWindow->SetFocusedColumn(2);
             return grid->m_wndGrid.GetSafeHwnd();
         }},
        {"a property box", [this] { return props->m_wndDefault.GetSafeHwnd(); }},
        {"the page tabs", [this] { return view->GetTabControl().GetSafeHwnd(); }},
    };
    int added = 0;
    for (const auto& [where, focus] : focusBefore) {
        SCOPED_TRACE(where);
        ::SetFocus(focus());
        Pump();
        // The command goes straight to the page, so the focus set just before it is still in place
        // when Add runs.
        Command(32782);
        // Numbered names keep each added column distinct, so no duplicate refusal interferes.
        const std::string name = "Typed" + std::to_string(++added);
        TypeKeys(name);
        Pump();
        Key(VK_RETURN);
        Pump();
        const int row = (int)grid->m_wndGrid.GetCount() - 1;
        EXPECT_EQ(Cell(row, 1), name);
        EXPECT_EQ(::GetFocus(), grid->m_wndGrid.GetSafeHwnd());
    }
}

TEST_F(TableDesignColumnsTest, ThePropertyViewFindsAColumnInAnyCase)
{
    OpenOn("dbo.Products");
    const std::string name = Cell(1, 1);
    // The padded, upper-cased name still has to find the column. m_strShown then holds the name as
    // the grid spells it.
    std::string shouted = "  " + name + " ";
    for (char& c : shouted)
        c = (char)toupper((unsigned char)c);
    props->ShowColumn(shouted.c_str());
    EXPECT_EQ(std::string((LPCTSTR)props->m_strShown), name);
    EXPECT_TRUE(props->m_wndDescription.IsWindowEnabled());
    // An unknown name clears the shown name and disables the boxes.
    props->ShowColumn("NoSuchColumn");
    EXPECT_TRUE(props->m_strShown.IsEmpty());
    EXPECT_FALSE(props->m_wndDescription.IsWindowEnabled());
    EXPECT_FALSE(props->m_wndRule.IsWindowEnabled());
}

TEST_F(TableDesignColumnsTest, TheIdentityListShowsYesForTheIdentityColumnOnly)
{
    OpenOn("dbo.Products");
    SQLDMO::ColumnsPtr columns = view->m_Table->GetColumns();
    int identities = 0;
    // The SQL-DMO column collection is indexed from 1.
    for (long i = 1; i <= columns->GetCount(); ++i) {
        SQLDMO::_ColumnPtr column = columns->Item(i);
        const std::string name = static_cast<const char*>(column->GetName());
        SCOPED_TRACE(name);
        props->ShowColumn(name.c_str());
        CString shown;
        // A selection must exist before its text can be read, so a missing one stops the test.
        ASSERT_GE(props->m_wndIdentity.GetCurSel(), 0);
        props->m_wndIdentity.GetLBText(props->m_wndIdentity.GetCurSel(), shown);
        const bool identity = column->GetIdentity() != VARIANT_FALSE;
        identities += identity ? 1 : 0;
        EXPECT_EQ(std::string((LPCTSTR)shown), identity ? "Yes" : "No");
    }
    // dbo.Products must have exactly one identity column.
    EXPECT_EQ(identities, 1);
}

// Moving to another row shows its column in the property view.
TEST_F(TableDesignColumnsTest, ThePropertyViewFollowsTheRow)
{
    OpenOn("dbo.Products");
    gridWindow->FocusRow(2);
    Pump();
    EXPECT_EQ(std::string((LPCTSTR)props->m_strShown), Cell(2, 1));
}

// Each type enables the boxes that apply to it and shows its fixed values.
// States in box order: Rule, Default, Scale, Precision, Collation, Identity,
// Seed, Increment, IsRowGuid, Description, Owner, Formula.
TEST_F(TableDesignColumnsTest, ThePropertyBoxesFollowTheColumnsType)
{
    SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
    db->ExecuteImmediate("if object_id('dbo.TdTypes') is not null drop table dbo.TdTypes");
    // One column of each type is created, so every type's box states can be checked on a single
    // page.
    db->ExecuteImmediate(
        "create table dbo.TdTypes (c_int int null, c_small smallint null, c_bit bit null, c_dec decimal(9,2) null, "
        "c_money money null, c_float float null, c_real real null, c_date datetime null, c_vc varchar(5) null, "
        "c_text text null, c_ntext ntext null, c_image image null, c_ts timestamp null, "
        "c_guid uniqueidentifier null)");
    OpenOn("dbo.TdTypes");
    struct Case {
        const char* column;
        const char* states;
        int precision;
        int scale;
        const char* collation;
    };
    // The owner is the table's and an existing column's identity cannot
    // change in place: both show without a choice.
    const Case cases[] = {
        {"c_int", "EE-------E-E", 10, 0, ""},
        {"c_small", "EE-------E-E", 5, 0, ""},
        {"c_bit", "EE-------E-E", 0, 0, ""},
        {"c_dec", "EEEE-----E-E", 9, 2, ""},
        {"c_money", "EE-------E-E", 19, 4, ""},
        {"c_float", "EE-------E-E", 53, 0, ""},
        {"c_real", "EE-------E-E", 24, 0, ""},
        {"c_date", "EE-------E-E", 0, 0, ""},
        {"c_vc", "EE--E----E-E", 0, 0, "<database default>"},
        {"c_text", "-E--E----E-E", 0, 0, "<database default>"},
        {"c_ntext", "EE--E----E-E", 0, 0, "<database default>"},
        {"c_image", "-E-------E-E", 0, 0, ""},
        {"c_ts", "---------E-E", 0, 0, ""},
        {"c_guid", "EE------EE-E", 0, 0, ""},
    };
    // This order must match the letter order in each states string.
    CWnd* controls[12] = {&props->m_wndRule,      &props->m_wndDefault,   &props->m_wndScale,
                       &props->m_wndPrecision, &props->m_wndCollation, &props->m_wndIdentity,
                       &props->m_wndSeed,      &props->m_wndIncrement, &props->m_wndRowGuid,
                       &props->m_wndDescription, &props->m_wndOwner,   &props->m_wndFormula};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The row is chosen in the grid, as the user does.
        int row = 0;
        // The row is found by name because the grid lists columns in the table's order, not in the
        // order of the cases.
        while (row < (int)grid->m_wndGrid.GetCount() && Cell(row, 1) != c.column)
            ++row;
        ASSERT_LT(row, (int)grid->m_wndGrid.GetCount());
        gridWindow->FocusRow(row);
        Pump();
        ASSERT_EQ(std::string((LPCTSTR)props->m_strShown), c.column);
        std::string states;
        for (CWnd* box : controls)
            states += box->IsWindowEnabled() ? 'E' : '-';
        EXPECT_EQ(states, c.states);
        // Fixed types show their built-in precision and scale, for example 19 and 4 for money, and
        // 0 where none applies.
        EXPECT_EQ(props->m_nPrecision, c.precision);
        EXPECT_EQ(props->m_nScale, c.scale);
        EXPECT_EQ(std::string((LPCTSTR)props->m_strCollation), c.collation);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace tw::test
