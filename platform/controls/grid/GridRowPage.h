// Rows as a grid's dataset keeps them: pages of memory, each holding its
// rows' text from its start and, from its end downward, one record of fixed
// size per row (where the row's text starts and where each cell ends). The
// dataset's own appends and a worker's rows are written the same way, so a
// page a worker filled on its own thread becomes the dataset's storage as it
// is: the grid's thread links it in instead of copying the rows.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace tw::grid {

// Memory for `bytes`, a whole number of large pages, aligned to one, with
// the system asked to back it by large pages: one fault per 2 MiB instead of
// one per 4 KiB page, which for a grid of millions of rows was most of the
// time taken to store them. The request is advice: where large pages are
// not to be had the memory is the same, only slower to touch first.
char* AllocateLargePages(size_t bytes);
constexpr size_t kLargePage = size_t(2) << 20;

// One large page, from those grids gave back when one waits: a page of a
// result just cleared or closed is filled by the next without the system
// clearing fresh memory for it, which on a loaded machine costs far more
// than writing the page. At most kSpareLargePages wait; the rest are freed.
char* TakeLargePage();
struct GiveBackLargePage {
    void operator()(void* page) const;
};
constexpr size_t kSpareLargePages = 32;
// Frees the spare pages, when the grids that gave them back are gone, and
// hands the memory the freed rows held back to the system; while a
// SpareLargePagesHold is alive the pages stay for the grids to come.
void FreeSpareLargePages();
// Taken by a window that clears its results for a batch about to fill new
// grids: the cleared grids' pages wait for the new rows instead of going
// back to the system and being cleared again page by page. When the last
// hold goes, the pages no grid took are freed.
class SpareLargePagesHold {
public:
    SpareLargePagesHold();
    ~SpareLargePagesHold();
    SpareLargePagesHold(const SpareLargePagesHold&) = delete;
    SpareLargePagesHold& operator=(const SpareLargePagesHold&) = delete;
};
// What the spare pages hold, for measuring.
size_t SpareLargePageBytes();
// The large pages taken from the system so far (not from the spare ones), for measuring.
size_t LargePagesMade();

// A page of rows of a fixed number of cells. One thread appends rows
// (BeginRow, SetCellEnd, EndRow) and makes them visible with
// Publish; any thread that saw Rows() may read those rows while later ones
// are written. Shared by counted references (RowPageRef).
class GridRowPage {
public:
    // A row with less text than this keeps its cells' ends in 15 bits each,
    // the top bit marking null; a longer one keeps 31-bit ends, the top bit
    // marking null, just before its text.
    static constexpr size_t kShortRow = 0x7FFF;
    static constexpr uint32_t kNull = 0x80000000u;

    // A page of `bytes` for rows of `fields` cells; a page of exactly a large
    // page is taken from the spare ones and goes back there.
    static GridRowPage* Make(size_t bytes, size_t fields);
    void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    size_t Fields() const { return fields_; }
    size_t Capacity() const { return capacity_; }
    // The rows published, for a thread other than the writer.
    size_t Rows() const { return published_.load(std::memory_order_acquire); }

    // Bytes a page must have for one row of `textBytes` of text.
    static size_t BytesForRow(size_t fields, size_t textBytes)
    {
        return RowBytes(fields, textBytes) + RecordBytes(fields);
    }
    bool Fits(size_t textBytes) const
    {
        return textUsed_ + RowBytes(fields_, textBytes) + (written_ + 1) * recordBytes_ <= capacity_;
    }
    // Starts a row of `textBytes` that Fits: answers where its text goes.
    char* BeginRow(size_t textBytes);
    // The end of cell `cell` of the row begun, counted from its text's start.
    void SetCellEnd(size_t cell, uint32_t end, bool null)
    {
        // Copied in and out: a page's size, and so where its records lie,
        // need not be a multiple of the ends' size.
        if (wideEnds_ != nullptr) {
            const uint32_t wide = end | (null ? kNull : 0);
            std::memcpy(wideEnds_ + 4 * cell, &wide, 4);
        } else {
            const uint16_t narrow = uint16_t(end | (null ? 0x8000 : 0));
            std::memcpy(record_ + 4 + 2 * cell, &narrow, 2);
        }
        cellsSet_ = cell + 1;
    }
    // Ends the row begun: the cells not set are null, at the text's end.
    void EndRow();
    // A whole row in one call, as BeginRow, SetCellEnd for each cell and
    // EndRow write it: `textBytes` of text that Fits, and `cells` ends
    // counted from `from`, the top bit of each marking null.
    void PutRow(const char* text, size_t textBytes, const uint64_t* ends, size_t cells, size_t from)
    {
        constexpr uint64_t kEndNull = uint64_t(1) << 63;
        cells = std::min(cells, fields_);
        if (textBytes >= kShortRow) {
            std::memcpy(BeginRow(textBytes), text, textBytes);
            for (size_t cell = 0; cell < cells; ++cell)
                SetCellEnd(cell, uint32_t((ends[cell] & ~kEndNull) - from), (ends[cell] & kEndNull) != 0);
            EndRow();
            return;
        }
        // A short row, by far the most common: its start and 15-bit ends in its record.
        char* record = memory_ + capacity_ - (written_ + 1) * recordBytes_;
        const uint32_t start = uint32_t(textUsed_);
        std::memcpy(record, &start, 4);
        std::memcpy(memory_ + textUsed_, text, textBytes);
        textUsed_ += textBytes;
        char* end = record + 4;
        for (size_t cell = 0; cell < cells; ++cell, end += 2) {
            const uint16_t narrow =
                uint16_t(((ends[cell] & ~kEndNull) - from) | ((ends[cell] & kEndNull) != 0 ? 0x8000 : 0));
            std::memcpy(end, &narrow, 2);
        }
        const uint16_t missing = uint16_t(textBytes | 0x8000);
        for (size_t cell = cells; cell < fields_; ++cell, end += 2)
            std::memcpy(end, &missing, 2);
        ++written_;
    }
    void Publish() { published_.store(written_, std::memory_order_release); }
    // The rows written so far, for the writer.
    size_t Written() const { return written_; }
    // Bytes the rows written take, text and records.
    size_t BytesWritten() const { return textUsed_ + written_ * recordBytes_; }
    // The writer alone, with no reader on another thread: moves the rows to
    // an allocation of just their size.
    void ShrinkToFit();

    std::string_view Text(size_t row, size_t field) const
    {
        const uint32_t start = RowStart(row);
        const char* text = memory_ + (start & ~kNull) + ((start & kNull) ? 4 * fields_ : 0);
        const uint32_t from = field == 0 ? 0 : CellEnd(row, field - 1) & ~kNull;
        return std::string_view(text + from, (CellEnd(row, field) & ~kNull) - from);
    }
    bool IsNull(size_t row, size_t field) const { return (CellEnd(row, field) & kNull) != 0; }

private:
    GridRowPage(char* memory, size_t bytes, size_t fields, bool largePage);
    ~GridRowPage();
    static size_t RecordBytes(size_t fields) { return (4 + 2 * fields + 3) & ~size_t(3); }
    // Text bytes a row takes, with its 31-bit ends if it needs them and the room to align them.
    static size_t RowBytes(size_t fields, size_t textBytes)
    {
        return textBytes + (textBytes >= kShortRow ? 4 * fields + 3 : 0);
    }
    const char* Record(size_t row) const { return memory_ + capacity_ - (row + 1) * recordBytes_; }
    uint32_t RowStart(size_t row) const
    {
        uint32_t start;
        std::memcpy(&start, Record(row), 4);
        return start;
    }
    // A cell's end counted from its row's text, kNull marking null.
    uint32_t CellEnd(size_t row, size_t field) const
    {
        const uint32_t start = RowStart(row);
        if (start & kNull) {
            uint32_t wide;
            std::memcpy(&wide, memory_ + (start & ~kNull) + 4 * field, 4);
            return wide;
        }
        uint16_t end;
        std::memcpy(&end, Record(row) + 4 + 2 * field, 2);
        return (end & 0x7FFFu) | ((end & 0x8000u) ? kNull : 0);
    }

    std::atomic<int> refs_{1};
    char* memory_;
    size_t capacity_;
    size_t fields_;
    size_t recordBytes_;
    bool largePage_;
    // The writer's own.
    size_t textUsed_ = 0;
    size_t written_ = 0;
    char* record_ = nullptr;      // the record of the row begun
    char* wideEnds_ = nullptr;    // its 31-bit ends, for a long row
    size_t rowText_ = 0;          // its text bytes
    size_t cellsSet_ = 0;
    std::atomic<size_t> published_{0};
};

// A counted reference to a page.
class RowPageRef {
public:
    RowPageRef() = default;
    // Takes over the reference `page` came with.
    explicit RowPageRef(GridRowPage* page) : page_(page) {}
    RowPageRef(const RowPageRef& other) : page_(other.page_)
    {
        if (page_)
            page_->AddRef();
    }
    RowPageRef(RowPageRef&& other) noexcept : page_(other.page_) { other.page_ = nullptr; }
    RowPageRef& operator=(RowPageRef other) noexcept
    {
        std::swap(page_, other.page_);
        return *this;
    }
    ~RowPageRef()
    {
        if (page_)
            page_->Release();
    }
    GridRowPage* get() const { return page_; }
    GridRowPage* operator->() const { return page_; }
    GridRowPage& operator*() const { return *page_; }
    explicit operator bool() const { return page_ != nullptr; }

private:
    GridRowPage* page_ = nullptr;
};

}  // namespace tw::grid
