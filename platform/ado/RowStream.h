// The rows of one forward-only result while the provider's thread still reads
// them: handed over a page at a time under a lock. The provider may run well
// ahead of the reader (the server's rows come in bursts, and a reader kept
// waiting is time lost), but only so far: past a bound in pages and in bytes
// a slow reader holds the provider back instead of the process holding the
// whole result.
//
// The provider only copies each row's cells as the server read them into a
// page of plain cells; the reader makes its records (the values of the
// fields' own types) from them as it takes the page. The provider's thread,
// which also runs the server's scan, is the one a large result waits on: it
// does the least it can a row, and the reader's thread, which has time to
// spare, does the rest.
#pragma once

#include <condition_variable>
#include <mutex>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ado/Provider.h"
#include "platform/ado/Rowset.h"
#include "platform/server/Value.h"

namespace tw::ado {

// A cell of a page: as the server read it, its text (if any) the next
// `textLength` bytes of the page's own text, the cells' texts being stored
// one after the other in the order of the cells. Sixteen bytes: the provider
// writes one a cell and the reader reads it on another processor, so every
// byte is memory traffic between the two on the path a large result waits on.
struct PageCell {
    union {
        int64_t integer = 0; // kinds but Float (a decimal's digits, see CellView)
        double real;         // Float
    };
    uint32_t textLength = 0;
    int16_t digitsScale = -1;
    uint8_t kind = 0; // a tw::server::ValueKind
};
static_assert(sizeof(PageCell) == 16);

// The texts of a page's cells, one after the other. Unlike a string it is
// not filled with zeros before the cells' texts are copied over them.
class PageText {
public:
    PageText() = default;
    PageText(PageText&& other) noexcept { *this = std::move(other); }
    PageText& operator=(PageText&& other) noexcept
    {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    void clear() { size_ = 0; }
    std::string_view View() const { return {data_.get(), size_}; }
    // Room for `more` bytes past the end; where they go.
    char* Extend(size_t more)
    {
        if (capacity_ - size_ < more)
            Grow(size_ + more);
        char* end = data_.get() + size_;
        size_ += more;
        return end;
    }

private:
    void Grow(size_t needed);

    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Rows as the provider read them: `rows` rows of `columns` cells each, in
// order, with bookmarks from `firstBookmark` on. Cleared, a page keeps its
// storage to be written over.
struct CellPage {
    size_t rows = 0;
    size_t columns = 0;
    long firstBookmark = 0;
    std::vector<PageCell> cells;
    PageText text;

    void Clear()
    {
        rows = 0;
        cells.clear();
        text.clear();
    }
    bool Empty() const { return rows == 0; }
    // Appends a row of `count` cells (the page's columns: missing ones are null).
    void AppendRow(const tw::server::CellView* row, size_t count);
    // About what the page holds, in bytes.
    size_t Bytes() const { return cells.size() * sizeof(PageCell) + text.size(); }
};

class RowStream {
public:
    RowStream() = default;
    // The records made from the pages hold values of these fields' types.
    explicit RowStream(std::vector<FieldInfo> fields) : fields_(std::move(fields)) {}

    // At most this many pages wait, holding about this many bytes: some
    // thousands of rows, enough to carry the reader over a burst. Each row
    // further ahead is a record made in fresh memory, which costs the
    // provider several times what filling a record it gets back does.
    static constexpr size_t kWaitingPages = 256;
    static constexpr size_t kWaitingBytes = size_t(2) << 20;
    // Read pages are kept for the provider to write over while those and
    // the pages waiting stay within the same two bounds, so that a provider
    // running ahead writes over old rows instead of allocating new ones; a
    // page larger than this is freed instead.
    static constexpr size_t kSpentPageBytes = size_t(2) << 20;
    // Beyond the bounds read pages are still kept, up to this many holding
    // up to this much: a provider held at a bound pushes a page as soon as
    // the reader takes one (or, when it was not scheduled for a while, as
    // many as the reader took meanwhile), and writes each next page over one
    // the reader gave back, instead of the reader freeing every page and the
    // provider allocating every new one.
    static constexpr size_t kSpentReservePages = 64;
    static constexpr size_t kSpentReserveBytes = size_t(8) << 20;

    // Provider side. Blocks while the pages waiting reach either bound;
    // `bytes` is about what the page holds. False once the reader gave the
    // result up (the rows are then dropped).
    bool Push(CellPage page, size_t bytes);
    // The result has no more rows; `errors` are those of a row that could not
    // be read, which the reader meets when it moves onto the end.
    void Finish(std::vector<ProviderMessage> errors = {});

    // Reader side. The next page's records, made into `page` over the
    // records it held (read by now: their storage is reused); false when the
    // result has ended and every page was taken, or it was given up. Blocks
    // until one or the other. The page of cells they were made from goes
    // back to the provider to be written over (see TakeSpentPage), so
    // neither thread allocates or frees row by row.
    bool Next(std::vector<Record>& page);
    // Provider side. A page of cells the reader is done with, into `page`
    // (cleared) to be written over; false when none waits.
    bool TakeSpentPage(CellPage& page);
    // Blocks until a page waits or the result has ended.
    void WaitForFirst();
    // Takes the errors that ended the result (once).
    std::vector<ProviderMessage> TakeErrors();
    // The reader wants no more rows: waiting pages go and later ones are dropped.
    void Abandon();
    // Another batch needs the connection: the provider no longer waits for
    // the reader, and the rest of the result is held until it is read.
    void Unbind();

private:
    // Makes the page's records into `records`, writing over those it holds.
    void MakeRecords(const CellPage& cells, std::vector<Record>& records);

    std::vector<FieldInfo> fields_;
    // Records a page of fewer rows than the one before did not need, kept
    // whole (their values' storage too) for the next page of more rows:
    // pages come in all sizes, and a record made anew costs several times
    // one written over. Only the reader's thread touches them.
    std::vector<Record> spareRecords_;
    std::mutex mutex_;
    std::condition_variable changed_;
    struct Waiting {
        CellPage rows;
        size_t bytes = 0;
    };
    std::deque<Waiting> pages_;
    size_t waitingBytes_ = 0;
    struct Spent {
        CellPage rows;
        size_t bytes = 0;
    };
    std::vector<Spent> spent_;
    size_t spentBytes_ = 0;
    std::vector<ProviderMessage> errors_;
    bool finished_ = false;
    bool abandoned_ = false;
    bool unbound_ = false;
};

} // namespace tw::ado
