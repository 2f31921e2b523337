// Rows of several fields whose cells land in different allocations of the
// text: every cell reads back as stored, whichever row and field it is in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/grid/GridDataset.h"
#include "platform/controls/grid/GridRowBlock.h"
#include "tests/platform/controls/grid/PackedRows.h"

namespace {

using tw::grid::FieldType;
using tw::grid::GridDataset;
using tw::grid::kLargePage;
using tw::grid::PackedCells;
using tw::grid::PackedRowBlock;

using Row = std::vector<std::optional<std::string>>;

std::optional<std::string> TextOf(size_t size, char fill) { return std::string(size, fill); }

// Every cell of `data`, from its row `firstRow` on, reads as `rows` has it,
// a cell past a row's end as null.
void ExpectRows(const GridDataset& data, const std::vector<Row>& rows, size_t firstRow = 0)
{
    ASSERT_EQ(data.RowCount(), int(rows.size() - firstRow));
    for (int row = 0; row < data.RowCount(); ++row) {
        const Row& cells = rows[firstRow + size_t(row)];
        for (int field = 0; field < data.FieldCount(); ++field) {
            SCOPED_TRACE(testing::Message() << "row " << row << " field " << field);
            const std::optional<std::string> expected = size_t(field) < cells.size() ? cells[size_t(field)] : std::nullopt;
            EXPECT_EQ(data.IsNull(row, field), !expected.has_value());
            const std::string_view text = data.Text(row, field);
            ASSERT_EQ(text.size(), expected ? expected->size() : 0);
            if (expected) {
                EXPECT_TRUE(text == *expected);
            }
        }
    }
}

TEST(GridDatasetRowsTest, CellsOfSeveralFieldsReadBackAcrossAllocations)
{
    const size_t block = size_t(kLargePage);
    const std::vector<Row> rows = {
        {TextOf(3, 'a'), std::nullopt, TextOf(0, 'b')},
        // Each large cell moves on to a fresh allocation in the middle of its row.
        {TextOf(block - 100, 'c'), TextOf(200, 'd'), TextOf(block + 7, 'e')},
        {std::nullopt, TextOf(3 * block, 'f'), TextOf(1, 'g')},
        {TextOf(10, 'h'), TextOf(block, 'i'), std::nullopt},
        {TextOf(5, 'j'), TextOf(6, 'k'), TextOf(7, 'l')},
    };
    GridDataset data;
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(data.AddField({name, FieldType::String, 0}));
    for (const Row& row : rows) {
        std::vector<std::optional<std::string_view>> cells;
        for (const auto& cell : row)
            cells.push_back(cell ? std::optional<std::string_view>(*cell) : std::nullopt);
        ASSERT_TRUE(data.Append(cells));
    }
    // A deletion makes the row order a list of its own; the cells follow their rows.
    ASSERT_TRUE(data.Delete(0));
    ExpectRows(data, rows, 1);
}

// Rows taken whole from a packed block, as a worker's rows arrive: the row's
// text is stored in one piece, so a row that does not fit the rest of an
// allocation moves on to the next as a whole, and its cells, empty and null
// ones before the first text included, still read back as they were.
TEST(GridDatasetRowsTest, PackedRowsReadBackWhereverTheirTextLanded)
{
    const size_t block = size_t(kLargePage);
    const std::vector<Row> rows = {
        {TextOf(3, 'a'), std::nullopt, TextOf(0, 'b')},
        // Fills the first allocations nearly to a block's end.
        {TextOf(block - 40, 'c'), TextOf(10, 'd'), std::nullopt},
        // Empty and null cells ahead of text that must start a fresh allocation.
        {TextOf(0, 'e'), std::nullopt, TextOf(100, 'f')},
        {std::nullopt, TextOf(0, 'g'), TextOf(0, 'h')},
        // A row longer than a block, split across its cells.
        {TextOf(block / 2, 'i'), TextOf(0, 'j'), TextOf(block, 'k')},
        // Fewer cells than fields: the rest are null.
        {TextOf(4, 'l')},
        {},
        {TextOf(block - 5, 'm'), TextOf(3, 'n'), TextOf(2, 'o')},
        {TextOf(1, 'p'), TextOf(0, 'q'), TextOf(1, 'r')},
    };
    GridDataset data;
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(data.AddField({name, FieldType::String, 0}));
    PackedRowBlock packed;
    for (const Row& row : rows)
        AddPackedRow(packed, row);
    // The block's ends, narrowed to 32 bits.
    std::vector<uint32_t> ends;
    for (size_t cell = 0; cell < packed.FirstCell(packed.RowCount()); ++cell)
        ends.push_back(uint32_t(packed.CellEnd(cell)) | (packed.IsNull(cell) ? PackedCells::kNull : 0));
    for (size_t row = 0; row < packed.RowCount(); ++row) {
        PackedCells cells;
        cells.text = packed.TextData();
        cells.ends = ends.data() + packed.FirstCell(row);
        cells.count = packed.CellCount(row);
        cells.start = uint32_t(packed.RowTextStart(row));
        ASSERT_TRUE(data.AppendPacked(cells)) << row;
    }
    ExpectRows(data, rows);
}

// A cell's end within its row is kept in two bytes while it is short and
// aside when it is not: ends just below, at and past that limit, null or
// not, in rows appended either way, read back the same, and so do the short
// rows after them.
TEST(GridDatasetRowsTest, CellEndsAroundTheShortLimitReadBack)
{
    const size_t limit = 0x7FFF;
    const std::vector<Row> rows = {
        {TextOf(limit - 1, 'a'), std::nullopt, TextOf(0, 'b')},
        {TextOf(limit, 'c'), std::nullopt, TextOf(1, 'd')},
        {TextOf(limit - 2, 'e'), TextOf(1, 'f'), TextOf(1, 'g')},
        {TextOf(limit - 1, 'h'), TextOf(0, 'i'), std::nullopt},
        {TextOf(1, 'j'), TextOf(limit + 1, 'k')},
        {TextOf(70000, 'l'), TextOf(2, 'm'), TextOf(3, 'n')},
        {TextOf(2, 'o'), std::nullopt, TextOf(4, 'p')},
    };
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed rows" : "rows of strings");
        GridDataset data;
        for (const char* name : {"A", "B", "C"})
            ASSERT_TRUE(data.AddField({name, FieldType::String, 0}));
        for (const Row& row : rows) {
            std::vector<std::optional<std::string_view>> views;
            std::string text;
            std::vector<uint32_t> ends;
            for (const auto& cell : row) {
                views.push_back(cell ? std::optional<std::string_view>(*cell) : std::nullopt);
                text += cell ? *cell : std::string();
                ends.push_back(uint32_t(text.size()) | (cell ? 0 : PackedCells::kNull));
            }
            PackedCells cells;
            cells.text = text.data();
            cells.ends = ends.data();
            cells.count = ends.size();
            ASSERT_TRUE(packed ? data.AppendPacked(cells) : data.Append(views));
        }
        ExpectRows(data, rows);
    }
}

TEST(GridDatasetRowsTest, AShortRowCostsItsTextAFewBytesPerCellAndOneStartPerRow)
{
    GridDataset data;
    for (const char* name : {"id", "name", "code", "added", "price"})
        ASSERT_TRUE(data.AddField({name, FieldType::String, 0}));
    const int rows = 1000000;
    size_t textBytes = 0;
    for (int i = 0; i < rows; ++i) {
        const std::string id = std::to_string(i), name = "customer " + id;
        const std::vector<std::optional<std::string_view>> cells = {id, name, "C12", "1/5/2024 10:01:00 AM", "12.5"};
        for (const auto& cell : cells)
            textBytes += cell->size();
        ASSERT_TRUE(data.Append(cells));
    }
    data.Compact();
    EXPECT_EQ(data.Text(rows - 1, 1), "customer " + std::to_string(rows - 1));
    // Offsets: eight bytes for the row, two per cell; the storage grows by
    // blocks, so up to one of each is partly used.
    const size_t offsets = size_t(rows) * (sizeof(uint64_t) + 5 * sizeof(uint16_t));
    const size_t partBlocks = size_t(kLargePage) + 65536 * (sizeof(uint64_t) + sizeof(uint16_t));
    EXPECT_LE(data.BytesUsed(), textBytes + offsets + textBytes / 16 + partBlocks);
}

}  // namespace
