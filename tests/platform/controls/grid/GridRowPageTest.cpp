// Rows a worker hands over in blocks are written into pages on its side and
// linked into the grid's dataset on the window's: whatever the page and block
// boundaries, the length of the cells, nulls and short rows, a clear while
// rows arrive or the grid's own appends in between, every row reads back
// once, in order, as it was given.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/grid/GridModel.h"
#include "tests/platform/controls/grid/PackedRows.h"

namespace tw::grid {
namespace {

using Row = PackedRow;

// Each row as the dataset must show it: a cell not given is null.
void ExpectRows(const GridDataset& data, const std::vector<Row>& rows)
{
    ASSERT_EQ(data.RowCount(), int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int f = 0; f < data.FieldCount(); ++f) {
            const bool given = size_t(f) < rows[r].size() && rows[r][size_t(f)].has_value();
            ASSERT_EQ(data.IsNull(int(r), f), !given) << "row " << r << " field " << f;
            ASSERT_EQ(data.Text(int(r), f), given ? *rows[r][size_t(f)] : std::string()) << "row " << r << " field " << f;
        }
    }
}

std::vector<Row> ShortRows(int count)
{
    std::vector<Row> rows;
    for (int r = 0; r < count; ++r) {
        switch (r % 4) {
        case 0: rows.push_back({std::to_string(r), "name " + std::to_string(r), std::nullopt}); break;
        case 1: rows.push_back({std::to_string(r)}); break;
        case 2: rows.push_back({}); break;
        default: rows.push_back({"", std::string(size_t(r % 50), 'q'), "gr\xC3\xB6\xC3\x9F"}); break;
        }
    }
    return rows;
}

// Rows whose text is around the length past which a row keeps its cells' ends wide.
std::vector<Row> RowsAroundTheShortLimit()
{
    std::vector<Row> rows;
    for (size_t length : {32765, 32766, 32767, 32768, 40000, 70000}) {
        rows.push_back({std::string(length, 'a'), std::nullopt, "b"});
        rows.push_back({"x", std::string(length - 1, 'c')});
        rows.push_back({std::string(length / 2, 'd'), std::string(length - length / 2, 'e'), std::nullopt});
        rows.push_back({"short", "", "row"});
    }
    return rows;
}

std::vector<Row> WithARowOverALargePage()
{
    std::vector<Row> rows = ShortRows(3000);
    rows.insert(rows.begin() + 1500, Row{std::string(kLargePage + kLargePage / 2, 'L'), std::nullopt, "tail"});
    rows.insert(rows.begin() + 1501, Row{"after", std::string(kLargePage - 100, 'M')});
    return rows;
}

struct Case {
    const char* name;
    std::vector<Row> rows;
    size_t rowsPerBlock;
    size_t blocksPerTake;
    int clearAfterTake = -1; // the dataset is cleared after this take: only later rows stay
    bool ownRowBetweenTakes = false; // the grid appends a row of its own after each take
    bool announced = false; // rows go in one by one, each made current, as outside a bulk load
};

TEST(GridRowPageTest, RowsHandedOverInBlocksReadBackOnceInOrder)
{
    const std::vector<Case> cases = {
        {"short rows over many pages, taken after every block", ShortRows(200000), 256, 1},
        {"short rows over many pages, taken once", ShortRows(200000), 256, 1000},
        {"one row a block", ShortRows(3000), 1, 7},
        {"rows around the short limit", RowsAroundTheShortLimit(), 3, 2},
        {"a row longer than a large page", WithARowOverALargePage(), 100, 3},
        {"cleared while rows arrive", ShortRows(100000), 256, 2, 40},
        {"cleared after the first take", RowsAroundTheShortLimit(), 2, 1, 0},
        {"the grid's own rows in between", ShortRows(20000), 256, 1, -1, true},
        {"rows announced one by one", ShortRows(5000), 100, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel model;
        for (const char* name : {"A", "B", "C"})
            ASSERT_TRUE(model.Dataset().AddField({name, FieldType::String, 0}));
        ASSERT_TRUE(model.Open());
        model.PublishShape();
        if (!c.announced)
            model.DisableControls();
        std::vector<Row> expected;
        PackedRowBlock block;
        size_t blocks = 0;
        int takes = 0;
        for (size_t first = 0; first < c.rows.size(); first += c.rowsPerBlock) {
            block.Clear();
            const size_t end = std::min(c.rows.size(), first + c.rowsPerBlock);
            for (size_t r = first; r < end; ++r)
                AddPackedRow(block, c.rows[r]);
            ASSERT_EQ(model.Intake().TakeBlock(block), GridRowIntake::Offer::Taken);
            expected.insert(expected.end(), c.rows.begin() + long(first), c.rows.begin() + long(end));
            if (++blocks % c.blocksPerTake != 0 && end < c.rows.size())
                continue;
            model.TakeIntake();
            if (takes++ == c.clearAfterTake) {
                model.Dataset().Clear();
                expected.clear();
            }
            if (c.ownRowBetweenTakes) {
                const Row own = {"own " + std::to_string(takes), std::nullopt, std::string(size_t(takes % 9), 'o')};
                ASSERT_TRUE(model.Dataset().Append({*own[0], std::nullopt, *own[2]}));
                expected.push_back(own);
            }
        }
        EXPECT_FALSE(model.Intake().Pending());
        ExpectRows(model.Dataset(), expected);
        if (c.announced) {
            EXPECT_EQ(model.Selection().Focused(), model.Dataset().RowCount() - 1);
        }
    }
}

// A worker writes rows while this thread takes them and now and then drops
// them all (clears, or closes and opens again): the rows shown at the end
// are the worker's last ones, each once and in order, from the first that
// came after the last drop. A block offered while the grid is closed is
// refused whole and offered again.
TEST(GridRowPageTest, RowsKeepComingWhileTheGridDropsItsRows)
{
    GridModel model;
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(model.Dataset().AddField({name, FieldType::String, 0}));
    ASSERT_TRUE(model.Open());
    model.PublishShape();
    model.DisableControls();
    const int rows = 256 * 1200; // whole blocks of 256
    auto rowAt = [](int r) {
        return Row{std::to_string(r), r % 7 == 0 ? std::optional<std::string>() : std::string(size_t(r % 5000 == 0 ? 40000 : r % 30), 'v')};
    };
    // Rows are dropped only until the worker starts offering the second half
    // of its blocks: at least those stay.
    std::atomic<int> offered{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        PackedRowBlock block;
        for (int first = 0; first < rows; first += 256) {
            block.Clear();
            for (int r = first; r < std::min(rows, first + 256); ++r)
                AddPackedRow(block, rowAt(r));
            ++offered;
            while (model.Intake().TakeBlock(block) != GridRowIntake::Offer::Taken)
                std::this_thread::yield();
        }
        done = true;
    });
    for (int take = 0; !done || model.Intake().Pending(); ++take) {
        model.TakeIntake();
        if (2 * offered > rows / 256)
            continue;
        if (take % 50 == 20) {
            model.Dataset().Clear();
            model.PublishShape();
        } else if (take % 50 == 45) {
            model.Close();
            model.PublishShape();
            std::this_thread::yield();
            ASSERT_TRUE(model.Open());
            model.PublishShape();
        }
    }
    worker.join();
    model.TakeIntake();
    const GridDataset& data = model.Dataset();
    ASSERT_GE(data.RowCount(), rows / 2);
    const int first = rows - data.RowCount();
    std::vector<Row> expected;
    for (int r = first; r < rows; ++r)
        expected.push_back(rowAt(r));
    ExpectRows(data, expected);
}

// Rows cost their text and a few bytes each; a small result after a large
// one in the same grid holds little again.
TEST(GridRowPageTest, LinkedRowsCostTheirTextAndAFewBytesEach)
{
    GridModel model;
    for (const char* name : {"id", "name", "code", "added", "price", "note"})
        ASSERT_TRUE(model.Dataset().AddField({name, FieldType::String, 0}));
    ASSERT_TRUE(model.Open());
    model.PublishShape();
    model.DisableControls();
    const int rows = 300000;
    size_t textBytes = 0;
    PackedRowBlock block;
    for (int r = 0; r < rows; ++r) {
        const std::string id = std::to_string(r);
        const Row row = {id, "customer " + id, "C12", "1/5/2024 10:01:00 AM", "12.5", std::nullopt};
        for (const auto& cell : row)
            textBytes += cell ? cell->size() : 0;
        AddPackedRow(block, row);
        if (block.RowCount() == 256 || r + 1 == rows) {
            ASSERT_EQ(model.Intake().TakeBlock(block), GridRowIntake::Offer::Taken);
            block.Clear();
            model.TakeIntake();
        }
    }
    ASSERT_EQ(model.Dataset().RowCount(), rows);
    EXPECT_EQ(model.Dataset().Text(rows - 1, 1), "customer " + std::to_string(rows - 1));
    // Four bytes for the row's start, two per cell, and a page partly used.
    const size_t perRow = sizeof(uint32_t) + 6 * sizeof(uint16_t);
    EXPECT_LE(model.Dataset().BytesUsed(), textBytes + size_t(rows) * perRow + kLargePage + 4096);

    model.Close();
    ASSERT_TRUE(model.Open());
    model.PublishShape();
    block.Clear();
    for (int r = 0; r < 10; ++r)
        AddPackedRow(block, {std::to_string(r), "small"});
    ASSERT_EQ(model.Intake().TakeBlock(block), GridRowIntake::Offer::Taken);
    model.TakeIntake();
    ExpectRows(model.Dataset(), {{"0", "small"}, {"1", "small"}, {"2", "small"}, {"3", "small"}, {"4", "small"},
                                 {"5", "small"}, {"6", "small"}, {"7", "small"}, {"8", "small"}, {"9", "small"}});
    EXPECT_LE(model.Dataset().BytesUsed(), size_t(128) << 10);
}

// Rows written while the grid had four fields, taken after it was reopened
// with three: those that fit the three go in, padded cells dropped; a row
// with a fourth cell is refused as a direct append would refuse it.
TEST(GridRowPageTest, RowsWrittenForOtherFieldsGoInOneByOne)
{
    GridModel model;
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_TRUE(model.Dataset().AddField({name, FieldType::String, 0}));
    ASSERT_TRUE(model.Open());
    model.PublishShape();
    model.DisableControls();
    PackedRowBlock block;
    AddPackedRow(block, {"a", "b"});
    AddPackedRow(block, {"a", "b", "c", "d"});
    AddPackedRow(block, {std::nullopt, "y", "z"});
    ASSERT_EQ(model.Intake().TakeBlock(block), GridRowIntake::Offer::Taken);
    model.Close();
    model.Dataset().ClearFields();
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(model.Dataset().AddField({name, FieldType::String, 0}));
    ASSERT_TRUE(model.Open());
    EXPECT_EQ(model.TakeIntake(), 3u);
    ExpectRows(model.Dataset(), {{"a", "b"}, {std::nullopt, "y", "z"}});
}

}  // namespace
}  // namespace tw::grid
