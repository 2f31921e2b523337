// Rows of several fields whose cells land in different allocations of the
// text: every cell reads back as stored, whichever row and field it is in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/grid/GridDataset.h"

namespace {

using tw::grid::FieldType;
using tw::grid::GridDataset;
using tw::grid::GridTextStore;

using Row = std::vector<std::optional<std::string>>;

std::optional<std::string> TextOf(size_t size, char fill) { return std::string(size, fill); }

TEST(GridDatasetRowsTest, CellsOfSeveralFieldsReadBackAcrossAllocations)
{
    const size_t block = size_t(GridTextStore::kBlock);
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
    ASSERT_EQ(data.RowCount(), int(rows.size()) - 1);
    for (int row = 0; row < data.RowCount(); ++row) {
        for (int field = 0; field < 3; ++field) {
            SCOPED_TRACE(testing::Message() << "row " << row << " field " << field);
            const auto& expected = rows[size_t(row) + 1][size_t(field)];
            EXPECT_EQ(data.IsNull(row, field), !expected.has_value());
            const std::string_view text = data.Text(row, field);
            ASSERT_EQ(text.size(), expected ? expected->size() : 0);
            if (expected)
                EXPECT_TRUE(text == *expected);
        }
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
    // Offsets: eight bytes for the row, four per cell; the storage grows by
    // blocks, so up to one of each is partly used.
    const size_t offsets = size_t(rows) * (sizeof(uint64_t) + 5 * sizeof(uint32_t));
    const size_t partBlocks = size_t(GridTextStore::kBlock) + 65536 * (sizeof(uint64_t) + sizeof(uint32_t));
    EXPECT_LE(data.BytesUsed(), textBytes + offsets + textBytes / 16 + partBlocks);
}

}  // namespace
