/*
 * Implements the hand-over of one forward-only result between the provider's thread and the
 * reader's. The provider fills a CellPage with AppendRow, may take back a spent page to write
 * over, and hands it on with Push, which blocks at the page and byte bounds; Finish marks the end.
 * The reader calls Next, which waits for a page, makes records from its cells outside the lock,
 * and may keep the page in spent_ for reuse. Abandon and Unbind release a blocked provider. One
 * mutex and condition variable guard the queues and flags.
 */
#include "platform/ado/RowStream.h"

#include "platform/ado/ValueMapping.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tw::ado {

void PageText::Grow(size_t needed)
{
    // Capacity at least doubles. With capacity 100 and 150 needed it becomes 200; from 0 with 30
    // needed it becomes 30.
    const size_t capacity = std::max(needed, 2 * capacity_);
    std::unique_ptr<char[]> data(new char[capacity]);
    // Only the bytes in use are copied.
    if (size_ > 0)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void CellPage::AppendRow(const tw::server::CellView* row, size_t count)
{
    // A row is appended for every row of a large result, on the thread that
    // also runs the scan: its cells are written in one step, their texts
    // copied once into room made for all of them.
    const size_t given = count < columns ? count : columns;
    size_t textBytes = 0;
    for (size_t i = 0; i < given; ++i)
        textBytes += row[i].text.size();
    // A cell's length is held in 32 bits; the server's longest value (2 GB)
    // is well within them.
    if (textBytes > UINT32_MAX)
        for (size_t i = 0; i < given; ++i)
            if (row[i].text.size() > UINT32_MAX)
                throw std::length_error("a cell of more than 4 GB");
    const size_t first = cells.size();
    // Capacity at least doubles, so appending n rows reallocates about log n times.
    if (cells.capacity() < first + columns)
        cells.reserve(std::max(first + columns, 2 * cells.capacity()));
    // Cells the row lacks stay null.
    cells.resize(first + columns);
    PageCell* cell = cells.data() + first;
    // One Extend makes room for all the row's texts; a row with none leaves the text untouched.
    char* out = textBytes > 0 ? text.Extend(textBytes) : nullptr;
    for (size_t i = 0; i < given; ++i, ++cell) {
        const tw::server::CellView& view = row[i];
        // Only one member of the cell's union is written, matching its kind.
        if (view.kind == tw::server::ValueKind::Float)
            cell->real = view.real;
        else
            cell->integer = view.integer;
        const size_t length = view.text.size();
        cell->textLength = static_cast<uint32_t>(length);
        cell->digitsScale = static_cast<int16_t>(view.digitsScale);
        cell->kind = static_cast<uint8_t>(view.kind);
        if (length > 0) {
            std::memcpy(out, view.text.data(), length);
            out += length;
        }
    }
    ++rows;
}

bool RowStream::Push(CellPage page, size_t bytes)
{
    std::unique_lock lock(mutex_);
    // Once unbound, the provider no longer waits, and pages pile up past the bounds.
    changed_.wait(lock, [this] {
        return abandoned_ || unbound_ || (pages_.size() < kWaitingPages && waitingBytes_ < kWaitingBytes);
    });
    // An abandoned result drops the page with this call.
    if (abandoned_)
        return false;
    waitingBytes_ += bytes;
    pages_.push_back({std::move(page), bytes});
    changed_.notify_all();
    return true;
}

void RowStream::Finish(std::vector<ProviderMessage> errors)
{
    std::lock_guard lock(mutex_);
    // A second Finish keeps the first errors.
    if (finished_)
        return;
    finished_ = true;
    errors_ = std::move(errors);
    changed_.notify_all();
}

bool RowStream::Next(std::vector<Record>& page)
{
    Waiting taken;
    std::vector<Spent> unused;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pages_.empty() || finished_ || abandoned_; });
        // Pages kept for a provider that has finished are of no more use.
        if (finished_ && !spent_.empty()) {
            unused.swap(spent_);
            spentBytes_ = 0;
        }
        // The queue is empty only when finished or abandoned. Pages still waiting after Finish are
        // all handed out first.
        if (pages_.empty()) {
            lock.unlock();
            page.clear();
            return false;
        }
        taken = std::move(pages_.front());
        waitingBytes_ -= taken.bytes;
        pages_.pop_front();
        // Wakes a provider blocked in Push, which now has room.
        changed_.notify_all();
    }
    try {
        // Records are made outside the lock, so the provider keeps pushing meanwhile.
        MakeRecords(taken.rows, page);
    } catch (...) {
        // No half-made rows are read.
        page.clear();
        throw;
    }
    // Only a provider still producing takes cells back, pages of no great
    // size and only as many as the bounds leave room for: the rest are
    // freed here, on the reader's thread.
    std::lock_guard lock(mutex_);
    const bool withinBounds =
        pages_.size() + spent_.size() < kWaitingPages && waitingBytes_ + spentBytes_ < kWaitingBytes;
    const bool withinReserve =
        spent_.size() < kSpentReservePages && spentBytes_ + taken.bytes <= kSpentReserveBytes;
    // A 3 MB page is never kept. With 250 pages waiting plus 6 spent, withinBounds fails (256 is
    // not below 256), but withinReserve keeps the page while spent_ holds fewer than 64 pages and
    // at most 8 MB.
    if (!finished_ && !abandoned_ && taken.bytes <= kSpentPageBytes && (withinBounds || withinReserve)) {
        spent_.push_back({std::move(taken.rows), taken.bytes});
        spentBytes_ += taken.bytes;
    }
    return true;
}

void RowStream::MakeRecords(const CellPage& cells, std::vector<Record>& records)
{
    // Surplus records move to the spares whole; resize then drops their moved-from shells.
    if (records.size() > cells.rows) {
        for (size_t row = cells.rows; row < records.size(); ++row)
            spareRecords_.push_back(std::move(records[row]));
    } else {
        // Spares are reused before resize has to make new records.
        while (records.size() < cells.rows && !spareRecords_.empty()) {
            records.push_back(std::move(spareRecords_.back()));
            spareRecords_.pop_back();
        }
    }
    records.resize(cells.rows);
    const size_t count = fields_.size();
    // The cells' texts follow one another in the page's text, in cell order.
    size_t textAt = 0;
    const std::string_view text = cells.text.View();
    for (size_t row = 0; row < cells.rows; ++row) {
        Record& record = records[row];
        // A reused record may carry edit state. It is reset only when it does.
        if (record.status != RecordStatus::Unmodified || !record.original.empty() || !record.assigned.empty()) {
            record.original.clear();
            record.assigned.clear();
            record.status = RecordStatus::Unmodified;
        }
        record.bookmark = cells.firstBookmark + static_cast<long>(row);
        record.values.resize(count);
        const PageCell* cell = cells.cells.data() + row * cells.columns;
        for (size_t i = 0; i < cells.columns; ++i) {
            // textAt advances for every cell, ignored ones included, so later offsets stay right:
            // lengths 3, 0, 5 give offsets 0, 3, 3.
            const size_t at = textAt;
            textAt += cell[i].textLength;
            if (i >= count)
                continue;
            tw::server::CellView view;
            view.kind = static_cast<tw::server::ValueKind>(cell[i].kind);
            if (view.kind == tw::server::ValueKind::Float)
                view.real = cell[i].real;
            else
                view.integer = cell[i].integer;
            view.digitsScale = cell[i].digitsScale;
            view.text = text.substr(at, cell[i].textLength);
            StoreVariantFromCell(view, fields_[i], record.values[i]);
        }
        // Fields the page has no column for are cleared, so values left in a reused record do not
        // show.
        for (size_t i = cells.columns; i < count; ++i)
            VariantClear(&record.values[i]);
    }
}

bool RowStream::TakeSpentPage(CellPage& page)
{
    std::lock_guard lock(mutex_);
    if (spent_.empty())
        return false;
    // The most recently spent page is handed over; Clear keeps its storage for writing over.
    page = std::move(spent_.back().rows);
    page.Clear();
    spentBytes_ -= spent_.back().bytes;
    spent_.pop_back();
    return true;
}

void RowStream::WaitForFirst()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pages_.empty() || finished_ || abandoned_; });
}

void RowStream::Unbind()
{
    std::lock_guard lock(mutex_);
    // Wakes a provider blocked in Push.
    unbound_ = true;
    changed_.notify_all();
}

std::vector<ProviderMessage> RowStream::TakeErrors()
{
    std::lock_guard lock(mutex_);
    // The vector is moved out and left empty, so a second call gets none.
    return std::move(errors_);
}

void RowStream::Abandon()
{
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    // Waiting and spent pages go at once; a blocked Push wakes and returns false, and Next returns
    // false.
    pages_.clear();
    waitingBytes_ = 0;
    spent_.clear();
    spentBytes_ = 0;
    changed_.notify_all();
}

} // namespace tw::ado
