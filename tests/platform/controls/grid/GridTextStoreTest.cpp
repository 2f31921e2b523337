#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/grid/GridDataset.h"
#include "platform/controls/grid/GridModel.h"

namespace tw::grid {
namespace {

// Cells whose text fits the rest of an allocation, starts the next one,
// fills one exactly, or spans several block positions, read back intact
// after everything is stored and with nulls and empty text kept apart.
TEST(GridTextStoreTest, CellsOfEverySizeReadBackWhereverTheirTextLanded)
{
    const size_t block = size_t(kLargePage);
    const std::vector<std::optional<size_t>> sizes = {
        3000, 2000, 0, std::nullopt, 4096, 1, block + block / 2, 7, block - 7, 3 * block, 0,
        std::nullopt, 12, block, 5,
    };
    GridDataset data;
    ASSERT_TRUE(data.AddField({"Text", FieldType::String, 0}));
    std::vector<std::optional<std::string>> expected;
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::optional<std::string> text;
        if (sizes[i])
            text = std::string(*sizes[i], char('a' + i % 26));
        expected.push_back(text);
        ASSERT_TRUE(data.Append({text ? std::optional<std::string_view>(*text) : std::nullopt}));
    }
    // Many short rows after the large ones cross several more blocks.
    for (int i = 0; i < 300000; ++i) {
        expected.push_back("row " + std::to_string(i));
        ASSERT_TRUE(data.Append({std::string_view(*expected.back())}));
    }
    ASSERT_EQ(data.RowCount(), int(expected.size()));
    for (size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(data.IsNull(int(row), 0), !expected[row].has_value());
        const std::string_view text = data.Text(int(row), 0);
        ASSERT_EQ(text.size(), expected[row] ? expected[row]->size() : 0);
        if (expected[row]) {
            ASSERT_TRUE(text == *expected[row]);
        }
    }
    // Text is held about once, not up to twice over as a doubling buffer would.
    size_t textBytes = 0;
    for (const auto& text : expected)
        textBytes += text ? text->size() : 0;
    const size_t offsets = expected.size() * 2 * (sizeof(uint64_t) + sizeof(uint32_t));
    EXPECT_LT(data.BytesUsed(), textBytes + textBytes / 8 + offsets + block);
}

// Cleared and refilled, the store starts small again and reads back right.
TEST(GridTextStoreTest, ClearedStoreRefillsFromNothing)
{
    GridDataset data;
    ASSERT_TRUE(data.AddField({"A", FieldType::String, 0}));
    ASSERT_TRUE(data.AddField({"B", FieldType::String, 0}));
    const std::string large(3 * size_t(kLargePage) / 2, 'x');
    data.Append({large, "after"});
    data.Clear();
    EXPECT_LT(data.BytesUsed(), size_t(kLargePage));
    data.Append({"first", std::nullopt});
    data.Append({"", "second"});
    EXPECT_EQ(data.Text(0, 0), "first");
    EXPECT_TRUE(data.IsNull(0, 1));
    EXPECT_FALSE(data.IsNull(1, 0));
    EXPECT_EQ(data.Text(1, 1), "second");
    EXPECT_LT(data.BytesUsed(), size_t(16384));
}

// Rows show in the order they were stored until one is deleted; deleting
// several at once, one alone, or none keeps the rest in order with their text.
TEST(GridTextStoreTest, DeletedRowsLeaveTheRestInOrder)
{
    GridDataset data;
    ASSERT_TRUE(data.AddField({"N", FieldType::String, 0}));
    for (int i = 0; i < 10; ++i)
        data.Append({std::to_string(i)});
    EXPECT_EQ(data.DeleteRows({}), 0);
    EXPECT_EQ(data.RowCount(), 10);
    EXPECT_EQ(data.DeleteRows({{0, 0}, {3, 4}, {9, 9}, {12, 12}}), 4);
    ASSERT_TRUE(data.Delete(1));  // "2"
    data.Append({"10"});
    const std::vector<std::string> expected = {"1", "5", "6", "7", "8", "10"};
    ASSERT_EQ(data.RowCount(), int(expected.size()));
    for (size_t row = 0; row < expected.size(); ++row)
        EXPECT_EQ(data.Text(int(row), 0), expected[row]) << row;
    data.Clear();
    data.Append({"again"});
    EXPECT_EQ(data.RowCount(), 1);
    EXPECT_EQ(data.Text(0, 0), "again");
}

// Results one after another in fresh or cleared datasets: the pages a result
// gave back are filled by the next, whose cells read back as its own with
// nothing of the text that was there before, and no more pages are kept
// than the bound however large the result that went.
TEST(GridTextStoreTest, PagesGivenBackServeTheNextResult)
{
    struct Result {
        const char* name;
        int rows;
        size_t cellBytes;
        bool clearOnly; // cleared and refilled rather than made anew
    };
    const std::vector<Result> results = {
        {"several pages of long cells", 40000, 200, false},
        {"short cells over the same pages", 300000, 3, true},
        {"a small result", 10, 1, false},
        {"more pages than are kept", 400000, 300, false},
        {"short cells once more", 200000, 7, true},
    };
    GridDataset kept;
    ASSERT_TRUE(kept.AddField({"A", FieldType::String, 0}));
    ASSERT_TRUE(kept.AddField({"B", FieldType::String, 0}));
    for (size_t r = 0; r < results.size(); ++r) {
        const Result& result = results[r];
        SCOPED_TRACE(result.name);
        GridDataset fresh;
        ASSERT_TRUE(fresh.AddField({"A", FieldType::String, 0}));
        ASSERT_TRUE(fresh.AddField({"B", FieldType::String, 0}));
        GridDataset& data = result.clearOnly ? kept : fresh;
        data.Clear();
        const char fill = char('a' + r);
        auto cellText = [&](int row) { return std::to_string(row) + std::string(result.cellBytes, fill); };
        for (int row = 0; row < result.rows; ++row) {
            const std::string text = cellText(row);
            ASSERT_TRUE(data.Append({text, row % 5 == 0 ? std::nullopt : std::optional<std::string_view>("")}));
        }
        ASSERT_EQ(data.RowCount(), result.rows);
        for (int row = 0; row < result.rows; ++row) {
            ASSERT_EQ(data.Text(row, 0), cellText(row)) << row;
            ASSERT_EQ(data.IsNull(row, 1), row % 5 == 0) << row;
            ASSERT_EQ(data.Text(row, 1), "") << row;
        }
        EXPECT_LE(SpareLargePageBytes(), kSpareLargePages * kLargePage);
    }
    kept.Clear();
    // What the last results held came back, up to the bound.
    EXPECT_GT(SpareLargePageBytes(), 0u);
    EXPECT_LE(SpareLargePageBytes(), kSpareLargePages * kLargePage);
}

// While a window holds the spare pages (from clearing its results to the end
// of the batch that fills new ones), a grid that goes leaves its pages to the
// next, which asks the system for none; the end of the last hold frees the
// pages no grid took.
TEST(GridTextStoreTest, AGoneGridsPagesWaitForTheNextWhileHeld)
{
    const std::string text(300, 'x');
    auto fill = [&](GridModel& model) {
        ASSERT_TRUE(model.Dataset().AddField({"A", FieldType::String, 0}));
        for (int row = 0; row < 40000; ++row)
            ASSERT_TRUE(model.Dataset().Append({text}));
    };
    {
        SpareLargePagesHold hold;
        {
            GridModel first;
            fill(first);
        }
        EXPECT_GT(SpareLargePageBytes(), 0u);
        const size_t made = LargePagesMade();
        {
            GridModel second;
            fill(second);
            EXPECT_EQ(second.Dataset().Text(39999, 0), text);
        }
        EXPECT_EQ(LargePagesMade(), made);
        {
            SpareLargePagesHold another;
        }
        EXPECT_GT(SpareLargePageBytes(), 0u) << "an inner hold's end freed the pages the outer one holds";
    }
    EXPECT_EQ(SpareLargePageBytes(), 0u);
}

// Once the spare pages run out, the next large page is made ahead on a thread
// of its own. Every page handed out is a page of its own, whole and aligned;
// only pages a grid took count as taken from the system, and none made ahead
// stays behind once the spare pages are freed.
TEST(GridTextStoreTest, PagesMadeAheadAreEachHandedOutOnceAndCountedWhenTaken)
{
    FreeSpareLargePages();
    const size_t made = LargePagesMade();
    std::vector<char*> pages;
    for (int i = 0; i < 6; ++i) {
        char* page = TakeLargePage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % kLargePage, 0u);
        for (char* other : pages)
            ASSERT_NE(page, other);
        page[0] = char(i);
        page[kLargePage - 1] = char(i);
        pages.push_back(page);
    }
    EXPECT_EQ(LargePagesMade(), made + pages.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i][kLargePage - 1], char(i));
    for (char* page : pages)
        GiveBackLargePage()(page);
    EXPECT_EQ(SpareLargePageBytes(), pages.size() * kLargePage);
    FreeSpareLargePages();
    EXPECT_EQ(SpareLargePageBytes(), 0u);
}

}  // namespace
}  // namespace tw::grid
