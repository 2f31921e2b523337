/*
 * Tests the grid's in-memory parts: GridDataset cell storage, GridModel's bulk-load bracket,
 * GridColumns, and GridSelection. Dataset tests share a fixture of three string fields and check
 * how cells read back after appends, edits and deletes, including nulls, empty text and
 * out-of-range indexes. GridModel pairs nested DisableControls and EnableControls calls and calls
 * its listener only when the outermost pair ends. The selection tests replay click and key steps
 * from a parameter table. They then check that membership, count, place lookups, ascending runs
 * and a copy all agree with the order in which rows were selected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/grid/GridColumns.h"
#include "platform/controls/grid/GridDataset.h"
#include "platform/controls/grid/GridModel.h"
#include "platform/controls/grid/GridSelection.h"
#include "tests/platform/controls/grid/SelectedRows.h"

namespace tw::grid {
namespace {

// Each dataset test starts with no rows and three string fields, the third sized 0; ASSERT_TRUE
// stops the test if a field is refused, before any row is appended.
class GridDatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.AddField({"Name", FieldType::String, 30}));
        ASSERT_TRUE(data.AddField({"Kind", FieldType::String, 10}));
        ASSERT_TRUE(data.AddField({"Size", FieldType::String, 0}));
    }
    GridDataset data;
};

// Row 1 puts empty text in field 0 and nullopt in field 1, so the table tells empty text (not
// null) apart from null, which also reads back as empty text; row 2 gives one cell, so fields 1
// and 2 must read null.
TEST_F(GridDatasetTest, CellsReadBackAcrossRowsWithNullsAndEmptyTextApart)
{
    ASSERT_TRUE(data.Append({"orders", "U", "12"}));
    ASSERT_TRUE(data.Append({"", std::nullopt, "7"}));
    // The text is multibyte UTF-8 and must come back byte for byte.
    ASSERT_TRUE(data.Append({"größe ✓"}));  // the missing cells are null

    struct Cell {
        int row, field;
        const char* text;
        bool null;
    };
    const Cell cells[] = {
        {0, 0, "orders", false}, {0, 1, "U", false}, {0, 2, "12", false},
        {1, 0, "", false},       {1, 1, "", true},   {1, 2, "7", false},
        {2, 0, "größe ✓", false}, {2, 1, "", true},  {2, 2, "", true},
    };
    EXPECT_EQ(data.RowCount(), 3);
    for (const Cell& c : cells) {
        // Failures are labelled with the cell, e.g. "2,1".
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.field));
        EXPECT_EQ(data.Text(c.row, c.field), c.text);
        EXPECT_EQ(data.IsNull(c.row, c.field), c.null);
    }
}

// Each pair is one step past an end: row -1, row 1 with one row, field -1, field 3 with three
// fields; all read as null with empty text, and SetText refuses them.
TEST_F(GridDatasetTest, OutOfRangeCellsAreNullAndCannotBeSet)
{
    data.Append({"a", "b", "c"});
    for (auto [row, field] : std::vector<std::pair<int, int>>{{-1, 0}, {1, 0}, {0, -1}, {0, 3}}) {
        EXPECT_TRUE(data.IsNull(row, field));
        EXPECT_EQ(data.Text(row, field), "");
        EXPECT_FALSE(data.SetText(row, field, "x"));
    }
}

// Four values for three fields: Append returns false and the count stays 0; the next accepted
// record must become row 0 and read "a".
TEST_F(GridDatasetTest, RecordWiderThanTheFieldsIsRefusedWhole)
{
    EXPECT_FALSE(data.Append({"a", "b", "c", "d"}));
    EXPECT_EQ(data.RowCount(), 0);
    data.Append({"a", "b", "c"});
    EXPECT_EQ(data.Text(0, 0), "a");  // nothing of the refused record leaked into the arena
}

// "NAME" clashes with "Name" because names compare ignoring case, which also lets
// FieldIndex("size") find field 2; an unknown name gives -1. After the first row, AddField fails
// and the count stays 3.
TEST_F(GridDatasetTest, FieldsAreFixedOnceRowsExistAndNamesAreUniqueIgnoringCase)
{
    EXPECT_FALSE(data.AddField({"NAME", FieldType::String, 5}));
    EXPECT_EQ(data.FieldIndex("size"), 2);
    EXPECT_EQ(data.FieldIndex("missing"), -1);
    data.Append({"a"});
    EXPECT_FALSE(data.AddField({"Extra", FieldType::String, 5}));
    EXPECT_EQ(data.FieldCount(), 3);
}

TEST_F(GridDatasetTest, EditedCellsChangeAloneAndCanBecomeNull)
{
    data.Append({"a", "b", "c"});
    data.Append({"d", "e", "f"});
    ASSERT_TRUE(data.SetText(0, 1, "longer than before"));
    ASSERT_TRUE(data.SetText(1, 0, std::nullopt));
    EXPECT_EQ(data.Text(0, 0), "a");
    EXPECT_EQ(data.Text(0, 1), "longer than before");
    EXPECT_EQ(data.Text(0, 2), "c");
    EXPECT_TRUE(data.IsNull(1, 0));
    EXPECT_EQ(data.Text(1, 1), "e");
}

// Only field 0 is given, and row 2 ("c") is then edited. Deleting row 1 moves "c" to row 1 with
// its edit. Delete(3) then fails because only rows 0..2 remain. Once every row is deleted, cell
// (0,0) is out of range and reads null.
TEST_F(GridDatasetTest, DeletingARowKeepsTheOthersInOrderWithTheirEdits)
{
    for (const char* name : {"a", "b", "c", "d"})
        data.Append({name});
    data.SetText(2, 1, "edited c");
    ASSERT_TRUE(data.Delete(1));
    EXPECT_FALSE(data.Delete(3));
    ASSERT_EQ(data.RowCount(), 3);
    EXPECT_EQ(data.Text(0, 0), "a");
    EXPECT_EQ(data.Text(1, 0), "c");
    EXPECT_EQ(data.Text(1, 1), "edited c");
    EXPECT_EQ(data.Text(2, 0), "d");
    data.Append({"e"});
    EXPECT_EQ(data.Text(3, 0), "e");
    while (data.RowCount() > 0)
        data.Delete(0);
    EXPECT_TRUE(data.IsNull(0, 0));
}

// With 8-byte uint64_t the bound is 1000 * (9 + 24 + 4) = 37000 bytes: three 3-byte cells, three
// uint64_t and one uint32_t per row. Reserve is given the row count and total text bytes up front.
// After Clear there are no rows, so AddField is accepted again.
TEST_F(GridDatasetTest, RowsCostTheirTextPlusAnOffsetPerField)
{
    data.Reserve(1000, 1000 * 9);
    for (int i = 0; i < 1000; ++i)
        data.Append({"abc", "def", "ghi"});
    EXPECT_LE(data.BytesUsed(), size_t(1000) * (9 + 3 * sizeof(uint64_t) + sizeof(uint32_t)));
    data.Clear();
    EXPECT_EQ(data.RowCount(), 0);
    EXPECT_TRUE(data.AddField({"Later", FieldType::String, 1}));
}

// DisableControls runs twice, so the first EnableControls only undoes one level and the listener
// stays silent; the second ends the bulk load and the listener runs once. 3000 rows of two 8-byte
// cells then must fit 3000 * (16 + 16 + 4) = 108000 bytes plus a quarter, 135000.
TEST(GridModelTest, EnablingControlsAfterABulkLoadGivesBackUnusedRoom)
{
    GridModel model;
    model.Dataset().AddField({"A", FieldType::String, 8});
    model.Dataset().AddField({"B", FieldType::String, 8});
    int announced = 0;
    model.SetChangeListener([&] { ++announced; });
    model.DisableControls();
    model.DisableControls();
    for (int i = 0; i < 3000; ++i)
        model.Dataset().Append({"abcdefgh", "ijklmnop"});
    model.EnableControls();
    EXPECT_EQ(announced, 0);
    model.EnableControls();
    EXPECT_EQ(announced, 1);
    const size_t packed = 3000 * (16 + 2 * sizeof(uint64_t) + sizeof(uint32_t));
    EXPECT_LE(model.Dataset().BytesUsed(), packed + packed / 4);
    EXPECT_EQ(model.Selection().Focused(), 0);
}

// Add returns the new index and names columns in turn, so index 1 is "Column2". Name and
// field-name lookups ignore case and are separate: "Amount" is only a field name, so IndexByName
// gives -1. Item gives nullptr outside 0..Count-1.
TEST(GridColumnsTest, ColumnsAreNamedInTurnAndFoundByNameOrField)
{
    GridColumns columns;
    EXPECT_EQ(columns.Add(), 0);
    EXPECT_EQ(columns.Add(), 1);
    EXPECT_EQ(columns.Item(1)->name, "Column2");
    columns.Item(0)->fieldName = "Amount";
    columns.Item(1)->name = "colKind";
    EXPECT_EQ(columns.IndexByFieldName("AMOUNT"), 0);
    EXPECT_EQ(columns.IndexByName("colkind"), 1);
    EXPECT_EQ(columns.IndexByName("Amount"), -1);
    EXPECT_EQ(columns.Item(2), nullptr);
    EXPECT_EQ(columns.Item(-1), nullptr);
}

// Widths under kMinWidth, negative ones included, are raised to it. Left(2) sums the widths before
// column 2: 50 + kMinWidth. TotalWidth adds column 2's 30. SetWidth fails for index 3, which
// doesn't exist.
TEST(GridColumnsTest, WidthsKeepAMinimumAndPlaceTheColumns)
{
    GridColumns columns;
    for (int i = 0; i < 3; ++i)
        columns.Add();
    columns.SetWidth(0, 50);
    columns.SetWidth(1, -20);
    columns.SetWidth(2, 30);
    EXPECT_EQ(columns.Item(1)->width, GridColumns::kMinWidth);
    EXPECT_EQ(columns.Left(2), 50 + GridColumns::kMinWidth);
    EXPECT_EQ(columns.TotalWidth(), 80 + GridColumns::kMinWidth);
    EXPECT_FALSE(columns.SetWidth(3, 10));
}

// Selecting 2 again keeps it at its first place; Toggle then appends 4 and removes 2, giving 7, 9,
// 4.
TEST(GridSelectionTest, RowsStayInTheOrderSelected)
{
    GridSelection selection;
    for (int row : {7, 2, 9, 2})
        selection.Select(row);
    selection.Toggle(4);
    selection.Toggle(2);
    EXPECT_EQ(SelectedRows(selection), (std::vector<int>{7, 9, 4}));
    EXPECT_TRUE(selection.IsSelected(9));
    EXPECT_FALSE(selection.IsSelected(2));
}

// SelectRange(5, 3) walks down from 5; SelectRange(4, 6) over rows already held appends only 6.
TEST(GridSelectionTest, RangeWalksFromItsFirstRowInEitherDirection)
{
    GridSelection selection;
    selection.SelectRange(5, 3);
    EXPECT_EQ(SelectedRows(selection), (std::vector<int>{5, 4, 3}));
    selection.SelectRange(4, 6);
    EXPECT_EQ(SelectedRows(selection), (std::vector<int>{5, 4, 3, 6}));
}

// Steps a user's clicks and keys make, each followed by the rows walked in
// order; every row's membership, the count, the places walked one by one
// (onwards and back) and the rows in ascending order must agree with the
// walk, and a range stays as few runs as the steps allow.
struct SelectionStep {
    // The GridSelection call a step makes; a is its row or column, and b is used only as the
    // second end of Range.
    enum Kind { Select, Deselect, Toggle, Range, Truncate, Column, Clear } kind;
    int a = 0;
    int b = 0;
};

// walk is the expected SelectedRows order and runs the expected Runs().size(); name becomes the
// test's name.
struct SelectionCase {
    const char* name;
    std::vector<SelectionStep> steps;
    std::vector<int> walk;
    size_t runs;
};

class GridSelectionWalkTest : public ::testing::TestWithParam<SelectionCase> {};

// Replays the steps, then checks that every view of the selection agrees with walk.
TEST_P(GridSelectionWalkTest, WalkMembershipAndPlacesAgree)
{
    using S = SelectionStep;
    GridSelection selection;
    for (const SelectionStep& step : GetParam().steps) {
        switch (step.kind) {
        case S::Select: selection.Select(step.a); break;
        case S::Deselect: selection.Deselect(step.a); break;
        case S::Toggle: selection.Toggle(step.a); break;
        case S::Range: selection.SelectRange(step.a, step.b); break;
        case S::Truncate: selection.Truncate(step.a); break;
        case S::Column: selection.SelectColumn(step.a); break;
        case S::Clear: selection.Clear(); break;
        }
    }
    const std::vector<int>& walk = GetParam().walk;
    EXPECT_EQ(SelectedRows(selection), walk);
    EXPECT_EQ(selection.Runs().size(), GetParam().runs);
    EXPECT_EQ(selection.Count(), int(walk.size()));
    // Rows -1 and 21 lie just outside the 0..20 the cases use, so a row just beyond a range is
    // checked too; selected means appearing exactly once in walk.
    for (int row = -1; row <= 21; ++row)
        EXPECT_EQ(selection.IsSelected(row), std::count(walk.begin(), walk.end(), row) == 1) << "row " << row;
    // Places are read upwards, then downwards, so each RowAt call follows its neighbour in both
    // directions; place walk.size() must give -1.
    for (int i = 0; i <= int(walk.size()); ++i)
        EXPECT_EQ(selection.RowAt(i), i < int(walk.size()) ? walk[size_t(i)] : -1) << "place " << i;
    for (int i = int(walk.size()) - 1; i >= 0; --i)
        EXPECT_EQ(selection.RowAt(i), walk[size_t(i)]) << "place " << i;
    std::vector<int> ascending;
    for (const RowRun& run : selection.Ascending())
        for (int row = run.first; row <= run.last; ++row)
            ascending.push_back(row);
    std::vector<int> sorted = walk;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ascending, sorted);
    // The copy must keep the selection order, not just the same rows.
    const GridSelection copy = selection;
    EXPECT_EQ(SelectedRows(copy), walk);
}

using S = SelectionStep;
// In ToggledBackComesLast, range 2..8 is one run, toggling 5 off splits it into 2..4 and 6..8, and
// toggling 5 on again appends a third run. RangeFromAboveTheFirstRow clips negative ends to row 0:
// -3..2 gives 0, 1, 2, then 4..-1 adds 4 and 3.
INSTANTIATE_TEST_SUITE_P(
    Steps, GridSelectionWalkTest,
    ::testing::Values(
        SelectionCase{"EveryRow", {{S::Range, 0, 20}}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 1},
        SelectionCase{"ToggleInsideARangeSplitsIt", {{S::Range, 2, 8}, {S::Toggle, 5}}, {2, 3, 4, 6, 7, 8}, 2},
        SelectionCase{"ToggledBackComesLast", {{S::Range, 2, 8}, {S::Toggle, 5}, {S::Toggle, 5}}, {2, 3, 4, 6, 7, 8, 5}, 3},
        SelectionCase{"UpwardRangeLosesItsEnds", {{S::Range, 9, 3}, {S::Deselect, 9}, {S::Deselect, 3}}, {8, 7, 6, 5, 4}, 1},
        SelectionCase{"RangeDeselectedWhole", {{S::Range, 3, 4}, {S::Deselect, 3}, {S::Deselect, 4}, {S::Deselect, 6}}, {}, 0},
        SelectionCase{"RangeOverSelectedRowsAddsTheGaps", {{S::Select, 4}, {S::Select, 7}, {S::Range, 2, 9}}, {4, 7, 2, 3, 5, 6, 8, 9}, 5},
        SelectionCase{"UpwardRangeOverSelectedRows", {{S::Select, 4}, {S::Select, 7}, {S::Range, 9, 2}}, {4, 7, 9, 8, 6, 5, 3, 2}, 5},
        SelectionCase{"RangeInsideASelectedOne", {{S::Range, 0, 9}, {S::Range, 3, 6}, {S::Range, 8, 1}}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1},
        SelectionCase{"RowsClickedInTurnJoin", {{S::Select, 3}, {S::Select, 4}, {S::Select, 5}, {S::Select, 6}}, {3, 4, 5, 6}, 1},
        SelectionCase{"RowsClickedUpwardsJoin", {{S::Select, 6}, {S::Select, 5}, {S::Select, 4}}, {6, 5, 4}, 1},
        SelectionCase{"TurningBackStartsARun", {{S::Select, 3}, {S::Select, 4}, {S::Select, 2}}, {3, 4, 2}, 2},
        SelectionCase{"RowsPickedOutOfOrder", {{S::Select, 7}, {S::Select, 2}, {S::Select, 9}, {S::Select, 2}, {S::Toggle, 4}, {S::Toggle, 2}}, {7, 9, 4}, 3},
        SelectionCase{"TruncateTrimsAnUpwardRun", {{S::Range, 10, 2}, {S::Select, 15}, {S::Truncate, 6}}, {5, 4, 3, 2}, 1},
        SelectionCase{"TruncateKeepsRowsBelow", {{S::Select, 1}, {S::Range, 12, 14}, {S::Range, 4, 8}, {S::Truncate, 13}}, {1, 12, 4, 5, 6, 7, 8}, 3},
        SelectionCase{"RangeFromAboveTheFirstRow", {{S::Range, -3, 2}, {S::Range, 4, -1}}, {0, 1, 2, 4, 3}, 2},
        SelectionCase{"AColumnLetsTheRowsGo", {{S::Range, 0, 5}, {S::Column, 1}}, {}, 0},
        SelectionCase{"ClearedThenSelected", {{S::Range, 0, 5}, {S::Clear}, {S::Select, 3}}, {3}, 1}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

// Truncate(5) drops rows 5..8 from the range 2..8, leaving 2, 3, 4, and the focus on 8 moves to 4,
// the last row kept.
TEST(GridSelectionTest, TruncateForgetsRowsThatNoLongerExist)
{
    GridSelection selection;
    selection.SetFocused(8);
    selection.SelectRange(2, 8);
    selection.Truncate(5);
    EXPECT_EQ(SelectedRows(selection), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(selection.Focused(), 4);
    EXPECT_FALSE(selection.IsSelected(6));
}

}  // namespace
}  // namespace tw::grid
