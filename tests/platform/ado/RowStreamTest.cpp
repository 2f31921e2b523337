// The hand-over between the provider's thread and a streamed result's reader:
// how far the provider may run ahead, and what it gets back to write over.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ado/RowStream.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComSupport.h"

namespace rowstream {

using tw::ado::CellPage;
using tw::ado::Record;
using tw::ado::RowStream;

CellPage PageOf(size_t rows, long firstBookmark)
{
    CellPage page;
    page.firstBookmark = firstBookmark;
    for (size_t i = 0; i < rows; ++i)
        page.AppendRow(nullptr, 0);
    return page;
}

// Pushes from another thread and says whether the push has returned.
class Pusher {
public:
    Pusher(RowStream& stream, CellPage page, size_t bytes)
        : thread_([this, &stream, page = std::move(page), bytes]() mutable {
              taken_ = stream.Push(std::move(page), bytes);
              done_ = true;
          })
    {
    }
    ~Pusher() { thread_.join(); }
    // Whether the push returns within a short while.
    bool Returns()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done_;
    }
    bool StillWaiting()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !done_;
    }
    bool Taken() const { return taken_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> taken_{false};
    std::thread thread_;
};

// Each bound on its own holds the provider back until the reader takes a page.
TEST(RowStreamBounds, TheProviderWaitsAtEitherBoundUntilThePageAheadIsTaken)
{
    struct Case {
        const char* name;
        size_t pages;     // pushed before the one that must wait
        size_t pageBytes; // each
    };
    const Case cases[] = {
        {"pages", RowStream::kWaitingPages, 16},
        {"bytes", 4, RowStream::kWaitingBytes / 4},
        {"one huge page", 1, RowStream::kWaitingBytes * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowStream stream;
        for (size_t i = 0; i < c.pages; ++i)
            ASSERT_TRUE(stream.Push(PageOf(2, long(2 * i + 1)), c.pageBytes));
        Pusher late(stream, PageOf(2, 1000), 16);
        EXPECT_TRUE(late.StillWaiting());
        std::vector<Record> page;
        ASSERT_TRUE(stream.Next(page));
        EXPECT_EQ(1, page[0].bookmark);
        EXPECT_TRUE(late.Returns());
        EXPECT_TRUE(late.Taken());
        // Every page comes out once, in order, the late one last.
        long last = page.back().bookmark;
        for (size_t i = 1; i < c.pages; ++i) {
            ASSERT_TRUE(stream.Next(page));
            EXPECT_EQ(last + 1, page[0].bookmark);
            last = page.back().bookmark;
        }
        ASSERT_TRUE(stream.Next(page));
        EXPECT_EQ(1000, page[0].bookmark);
    }
}

// A page under the bound goes in at once: a large result is read well ahead.
TEST(RowStreamBounds, PagesUnderTheBoundsGoInWithoutWaiting)
{
    RowStream stream;
    Pusher pusher(stream, PageOf(256, 1), RowStream::kWaitingBytes - 1);
    EXPECT_TRUE(pusher.Returns());
}

// A reader that lets go (Unbind: the connection serves another command) or
// gives up (Abandon) releases a waiting provider; after Abandon rows are refused.
TEST(RowStreamBounds, UnbindAndAbandonReleaseAWaitingProvider)
{
    for (bool abandon : {false, true}) {
        SCOPED_TRACE(abandon ? "abandon" : "unbind");
        RowStream stream;
        ASSERT_TRUE(stream.Push(PageOf(1, 1), RowStream::kWaitingBytes));
        Pusher late(stream, PageOf(1, 2), 16);
        EXPECT_TRUE(late.StillWaiting());
        if (abandon)
            stream.Abandon();
        else
            stream.Unbind();
        EXPECT_TRUE(late.Returns());
        EXPECT_EQ(!abandon, late.Taken());
    }
}

// The pages of rows the reader has taken back out of the stream.
size_t SpentPagesBack(RowStream& stream, long refusedBookmark = 0)
{
    size_t back = 0;
    CellPage spent;
    while (stream.TakeSpentPage(spent)) {
        ++back;
        // Given back cleared, to be written over.
        EXPECT_TRUE(spent.Empty());
        EXPECT_NE(refusedBookmark, spent.firstBookmark) << "a page that should have been freed came back";
    }
    return back;
}

// Pages the reader is done with go back to the provider to be written over,
// however many it read while the provider was behind, but a page that held a
// huge value is freed.
TEST(RowStreamBounds, SmallReadPagesGoBackToTheProviderAndHugeOnesAreFreed)
{
    RowStream stream;
    const size_t small = 1024;
    const size_t smallPages = 40;
    for (size_t i = 0; i < smallPages; ++i)
        ASSERT_TRUE(stream.Push(PageOf(4, long(4 * i + 1)), small));
    ASSERT_TRUE(stream.Push(PageOf(4, 1000), RowStream::kSpentPageBytes + 1));
    std::vector<Record> page;
    while (stream.Next(page) && page[0].bookmark != 1000) {
    }
    // The huge page, read, leaves room for the next.
    ASSERT_TRUE(stream.Push(PageOf(4, 2000), small));
    ASSERT_TRUE(stream.Next(page));
    EXPECT_EQ(2000, page[0].bookmark);
    // The small pages and the one just read; not the huge one.
    EXPECT_EQ(smallPages + 1, SpentPagesBack(stream, 1000));
}

// A provider held at a bound pushes a page each time the reader takes one;
// it writes each new page over one the reader gave back, so neither thread
// allocates or frees rows while a large result streams. Beyond the bounds
// only so many read pages are kept: the rest are freed.
TEST(RowStreamBounds, AProviderHeldAtABoundWritesOverPagesTheReaderGaveBack)
{
    struct Case {
        const char* name;
        size_t pages; // that fill the bound
        size_t pageBytes;
    };
    const Case cases[] = {
        {"pages", RowStream::kWaitingPages, 16},
        {"bytes", RowStream::kWaitingBytes / RowStream::kSpentPageBytes, RowStream::kSpentPageBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowStream stream;
        long bookmark = 1;
        for (size_t i = 0; i < c.pages; ++i, bookmark += 2)
            ASSERT_TRUE(stream.Push(PageOf(2, bookmark), c.pageBytes));
        std::vector<Record> page;
        ASSERT_TRUE(stream.Next(page));
        ASSERT_TRUE(stream.Push(PageOf(2, bookmark), c.pageBytes));
        bookmark += 2;
        // The steady state: the reader takes a page while the bound is
        // reached, the provider's page waiting goes in, and the provider's
        // next page is written over the one the reader gave back.
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(stream.Next(page));
            ASSERT_TRUE(stream.Push(PageOf(2, bookmark), c.pageBytes));
            bookmark += 2;
            CellPage spent;
            EXPECT_TRUE(stream.TakeSpentPage(spent));
            EXPECT_TRUE(spent.Empty());
        }
        // A provider that pushes without taking pages back gets only so
        // many kept for it while it is held at the bound.
        for (size_t round = 0; round < RowStream::kSpentReservePages + 4; ++round) {
            ASSERT_TRUE(stream.Next(page));
            ASSERT_TRUE(stream.Push(PageOf(2, bookmark), c.pageBytes));
            bookmark += 2;
        }
        const size_t back = SpentPagesBack(stream);
        EXPECT_GE(back, 1u);
        EXPECT_LE(back, RowStream::kSpentReservePages);
        EXPECT_LE(back * c.pageBytes, RowStream::kSpentReserveBytes);
    }
}

// Once the provider has finished it writes no more pages: those kept for it
// are freed when the reader next takes a page.
TEST(RowStreamBounds, PagesKeptForAFinishedProviderAreFreed)
{
    RowStream stream;
    for (long i = 0; i < 4; ++i)
        ASSERT_TRUE(stream.Push(PageOf(2, 2 * i + 1), 64));
    std::vector<Record> page;
    ASSERT_TRUE(stream.Next(page));
    ASSERT_TRUE(stream.Next(page));
    stream.Finish();
    ASSERT_TRUE(stream.Next(page));
    EXPECT_EQ(0u, SpentPagesBack(stream));
    ASSERT_TRUE(stream.Next(page));
    EXPECT_FALSE(stream.Next(page));
}

// The reader makes the records from the cells the provider copied: each value
// of its field's type, written over the records of the page read before,
// which leave nothing of theirs behind (a longer text, a number, an edit).
TEST(RowStreamRecords, TheReaderMakesEachPagesRecordsOverThoseOfThePageBefore)
{
    using tw::server::CellView;
    using tw::server::ValueKind;
    std::vector<tw::ado::FieldInfo> fields(5);
    fields[0].type = ADODB::adInteger;
    fields[1].type = ADODB::adVarChar;
    fields[2].type = ADODB::adDBTimeStamp;
    fields[3].type = ADODB::adNumeric;
    fields[4].type = ADODB::adDouble;
    RowStream stream(fields);
    auto cell = [](ValueKind kind, int64_t integer, std::string_view text, int digitsScale = -1) {
        CellView view;
        view.kind = kind;
        view.integer = integer;
        view.text = text;
        view.digitsScale = digitsScale;
        return view;
    };
    auto real = [](double value) {
        CellView view;
        view.kind = ValueKind::Float;
        view.real = value;
        return view;
    };
    CellPage first;
    first.columns = fields.size();
    first.firstBookmark = 1;
    const CellView longRow[] = {cell(ValueKind::Int, 7, {}), cell(ValueKind::String, 0, "a rather longer text"),
                                cell(ValueKind::DateTime, 0, "2024-01-05 10:30:00.000"),
                                cell(ValueKind::Decimal, 1250, "12.50", 2), real(-2.75)};
    first.AppendRow(longRow, 5);
    // A row handed over short of cells: the rest are null.
    first.AppendRow(longRow, 1);
    ASSERT_TRUE(stream.Push(std::move(first), 64));
    CellPage second;
    second.columns = fields.size();
    second.firstBookmark = 3;
    const CellView otherRow[] = {cell(ValueKind::Null, 0, {}), cell(ValueKind::String, 0, "\xc3\xa9t\xc3\xa9"),
                                 cell(ValueKind::Null, 0, {}), cell(ValueKind::Decimal, 0, "-0.25"), real(1e300)};
    second.AppendRow(otherRow, 5);
    ASSERT_TRUE(stream.Push(std::move(second), 64));
    stream.Finish();

    std::vector<Record> page;
    ASSERT_TRUE(stream.Next(page));
    ASSERT_EQ(2u, page.size());
    EXPECT_EQ(1, page[0].bookmark);
    EXPECT_EQ(2, page[1].bookmark);
    EXPECT_EQ(VT_I4, page[0].values[0].vt);
    EXPECT_EQ(7, page[0].values[0].lVal);
    ASSERT_EQ(VT_BSTR, page[0].values[1].vt);
    EXPECT_EQ("a rather longer text", tw::BstrToUtf8(page[0].values[1].bstrVal));
    EXPECT_EQ(VT_DATE, page[0].values[2].vt);
    EXPECT_EQ("12.5", tw::BstrToUtf8(_bstr_t(page[0].values[3])));
    ASSERT_EQ(VT_R8, page[0].values[4].vt);
    EXPECT_EQ(-2.75, page[0].values[4].dblVal);
    EXPECT_EQ(VT_NULL, page[1].values[1].vt);
    EXPECT_EQ(VT_NULL, page[1].values[3].vt);
    // The reader edits the first row before moving on.
    page[0].status = tw::ado::RecordStatus::Modified;
    page[0].original = page[0].values;

    ASSERT_TRUE(stream.Next(page));
    ASSERT_EQ(1u, page.size());
    EXPECT_EQ(3, page[0].bookmark);
    EXPECT_EQ(tw::ado::RecordStatus::Unmodified, page[0].status);
    EXPECT_TRUE(page[0].original.empty());
    EXPECT_EQ(VT_NULL, page[0].values[0].vt);
    ASSERT_EQ(VT_BSTR, page[0].values[1].vt);
    EXPECT_EQ("\xc3\xa9t\xc3\xa9", tw::BstrToUtf8(page[0].values[1].bstrVal));
    EXPECT_EQ(VT_NULL, page[0].values[2].vt);
    EXPECT_EQ("-0.25", tw::BstrToUtf8(_bstr_t(page[0].values[3])));
    ASSERT_EQ(VT_R8, page[0].values[4].vt);
    EXPECT_EQ(1e300, page[0].values[4].dblVal);
    EXPECT_FALSE(stream.Next(page));
    EXPECT_TRUE(page.empty());
}

// Pages come in all sizes: the records a shorter page did not need are kept
// and written over for a longer one later. Whatever page or row they served
// before (a longer text, a text, a number, an edit), each row reads as its
// own cells alone.
TEST(RowStreamRecords, PagesOfEverySizeReadAsTheirOwnCells)
{
    using tw::server::CellView;
    using tw::server::ValueKind;
    std::vector<tw::ado::FieldInfo> fields(3);
    fields[0].type = ADODB::adInteger;
    fields[1].type = ADODB::adVarWChar;
    fields[2].type = ADODB::adDBTimeStamp;
    RowStream stream(fields);
    // The texts by row: long and short, ASCII or not, empty, null, with a NUL.
    const std::vector<std::string> texts = {"a text of some forty characters, or so..", "x", "",
                                            "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac", std::string("ab\0cd", 5),
                                            "null", "customer 123456"};
    auto textOf = [&](long row) { return texts[size_t(row) % texts.size()]; };
    const size_t sizes[] = {3, 1, 5, 2, 6, 4, 7};
    long bookmark = 1;
    std::vector<long> firstOf;
    for (size_t rows : sizes) {
        CellPage page;
        page.columns = fields.size();
        page.firstBookmark = bookmark;
        firstOf.push_back(bookmark);
        for (size_t i = 0; i < rows; ++i, ++bookmark) {
            const std::string text = textOf(bookmark);
            CellView row[3];
            row[0].kind = bookmark % 3 == 0 ? ValueKind::Null : ValueKind::Int;
            row[0].integer = bookmark * 11;
            row[1].kind = text == "null" ? ValueKind::Null : ValueKind::String;
            row[1].text = text;
            row[2].kind = ValueKind::DateTime;
            const std::string date = "2024-01-0" + std::to_string(1 + bookmark % 9) + " 10:00:00.000";
            row[2].text = date;
            page.AppendRow(row, 3);
        }
        ASSERT_TRUE(stream.Push(std::move(page), 64));
    }
    stream.Finish();

    std::vector<Record> page;
    for (size_t p = 0; p < std::size(sizes); ++p) {
        ASSERT_TRUE(stream.Next(page));
        ASSERT_EQ(sizes[p], page.size());
        for (size_t i = 0; i < page.size(); ++i) {
            const long row = firstOf[p] + long(i);
            SCOPED_TRACE("row " + std::to_string(row));
            const Record& record = page[i];
            EXPECT_EQ(row, record.bookmark);
            EXPECT_EQ(tw::ado::RecordStatus::Unmodified, record.status);
            EXPECT_TRUE(record.original.empty());
            ASSERT_EQ(3u, record.values.size());
            if (row % 3 == 0) {
                EXPECT_EQ(VT_NULL, record.values[0].vt);
            } else {
                ASSERT_EQ(VT_I4, record.values[0].vt);
                EXPECT_EQ(row * 11, record.values[0].lVal);
            }
            const std::string text = textOf(row);
            if (text == "null") {
                EXPECT_EQ(VT_NULL, record.values[1].vt);
            } else {
                ASSERT_EQ(VT_BSTR, record.values[1].vt);
                // A NUL is kept with the rest of the text.
                EXPECT_EQ(text, tw::BstrToUtf8(record.values[1].bstrVal));
            }
            ASSERT_EQ(VT_DATE, record.values[2].vt);
        }
        // The reader edits a row of each page before it moves on.
        page[0].status = tw::ado::RecordStatus::Modified;
        page[0].original = page[0].values;
        VariantClear(&page[page.size() - 1].values[1]);
        page[page.size() - 1].values[1] = _variant_t(3.5);
    }
    EXPECT_FALSE(stream.Next(page));
}

} // namespace rowstream
