/*
 * Holds rows as runs of rows in pages. Appends are written into a private page that grows by
 * doubling, and LinkRows splices in rows of pages filled elsewhere. Each Run maps a span of stored
 * row numbers to a page and a starting row in it, and Locate turns a stored number back into that
 * pair. Deletion never touches pages: the first one builds order_, which maps shown rows to stored
 * numbers. Edits live in edited_, keyed by stored row, and override the page text.
 */
#include "platform/controls/grid/GridDataset.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace tw::grid {

bool IsYesNo(FieldType type)
{
    // Only codes 4 and 5 count as yes/no.
    return type == FieldType::Boolean || type == FieldType::Flag;
}

std::string FlagText(std::string_view value)
{
    auto equalsNoCase = [value](std::string_view word) {
        if (value.size() != word.size())
            return false;
        for (size_t i = 0; i < value.size(); ++i) {
            const char c = value[i] >= 'A' && value[i] <= 'Z' ? char(value[i] - 'A' + 'a') : value[i];
            if (c != word[i])
                return false;
        }
        return true;
    };
    // Example: "TRUE" becomes "True", while " 1" and "yes" come back unchanged.
    if (value == "-1" || value == "1" || equalsNoCase("true"))
        return "True";
    if (value == "0" || equalsNoCase("false"))
        return "False";
    return std::string(value);
}


namespace {

// A record of this much text or more is refused: a row's text, and a page
// holding it, must stay well within the 31 bits its offsets have.
constexpr uint64_t kRowSpan = uint64_t(1) << 31;
// The 32 MiB slack means a record of 1000 MiB of text passes (2000 + 32 < 2048 MiB) but one of
// 1008 MiB does not.
constexpr uint64_t kRowSlack = uint64_t(32) << 20;

bool SameNameAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

bool GridDataset::AddField(FieldDef field)
{
    // A blank name or one already present, in any ASCII case, is refused.
    if (storedRows_ != 0 || field.name.empty() || FieldIndex(field.name) >= 0)
        return false;
    fields_.push_back(std::move(field));
    return true;
}

void GridDataset::ClearFields()
{
    Clear();
    fields_.clear();
}

int GridDataset::FieldIndex(std::string_view name) const
{
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (SameNameAscii(fields_[i].name, name))
            return int(i);
    }
    return -1;
}

template <class CellAt>
bool GridDataset::AppendCells(size_t count, CellAt&& cellAt)
{
    const size_t stored = StoredRows();
    // Stored rows stop below INT_MAX because RowCount and row numbers are int.
    if (fields_.empty() || count > fields_.size() || stored >= size_t(INT_MAX))
        return false;
    uint64_t textBytes = 0;
    // First pass: only the total text is summed, so cellAt is called twice for each cell.
    for (size_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> cell = cellAt(i);
        textBytes += cell ? cell->size() : 0;
    }
    if (2 * textBytes + kRowSlack >= kRowSpan)
        return false;
    // A new page is taken when none exists or the row will not fit. It is at least the planned
    // size, and the next one doubles from it: 4096, 8192 and so on, capped at kLargePage.
    if (!own_ || !own_->Fits(size_t(textBytes))) {
        const size_t needed = GridRowPage::BytesForRow(fields_.size(), size_t(textBytes));
        const size_t bytes = std::max(needed, nextOwnBytes_);
        nextOwnBytes_ = std::min(kLargePage, 2 * bytes);
        own_ = RowPageRef(GridRowPage::Make(bytes, fields_.size()));
    }
    char* text = own_->BeginRow(size_t(textBytes));
    uint32_t end = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> cell = cellAt(i);
        if (cell) {
            std::memcpy(text + end, cell->data(), cell->size());
            end += uint32_t(cell->size());
        }
        own_->SetCellEnd(i, end, !cell);
    }
    own_->EndRow();
    own_->Publish();
    // The row just ended is the page's last written one.
    KeepRows(own_.get(), own_->Written() - 1, 1);
    return true;
}

void GridDataset::KeepRows(GridRowPage* page, size_t first, size_t count)
{
    // Rows that continue the last run in the same page extend it. Example: a run of rows 0–2 of
    // page P grows to four rows when row 3 of P arrives; a linked page in between starts a new
    // run.
    if (!runs_.empty() && runs_.back().page.get() == page && runs_.back().first + runs_.back().rows == first) {
        runs_.back().rows += count;
    } else {
        page->AddRef();
        runs_.push_back({RowPageRef(page), first, count, storedRows_});
    }
    // Once order_ exists, new rows are shown at the end.
    if (!inStoredOrder_) {
        for (size_t row = 0; row < count; ++row)
            order_.push_back(uint32_t(storedRows_ + row));
    }
    storedRows_ += count;
}

bool GridDataset::Append(const std::vector<std::optional<std::string_view>>& cells)
{
    return AppendCells(cells.size(), [&cells](size_t i) { return cells[i]; });
}

bool GridDataset::AppendPacked(const PackedCells& cells)
{
    return AppendCells(cells.count, [&cells](size_t i) {
        return cells.IsNull(i) ? std::nullopt : std::optional<std::string_view>(cells.Text(i));
    });
}

bool GridDataset::LinkRows(GridRowPage& page, size_t first, size_t count)
{
    // A page written for a different number of fields is refused; a count of 0 succeeds but takes
    // nothing.
    if (fields_.empty() || page.Fields() != fields_.size() || storedRows_ + count > size_t(INT_MAX))
        return false;
    if (count > 0)
        KeepRows(&page, first, count);
    return true;
}

std::pair<const GridRowPage*, size_t> GridDataset::Locate(size_t stored) const
{
    // Callers guarantee that stored < storedRows_, so runs_ is not empty. The cached run is tried
    // first because reads mostly go in order.
    size_t run = lastRun_ < runs_.size() ? lastRun_ : 0;
    if (stored < runs_[run].firstStored || stored - runs_[run].firstStored >= runs_[run].rows) {
        const auto it = std::upper_bound(runs_.begin(), runs_.end(), stored,
                                         [](size_t row, const Run& r) { return row < r.firstStored; });
        // upper_bound finds the first run starting past stored; the one before it holds the row.
        // Example: runs starting at 0, 100 and 250 with stored 120 give run 1 and page row first +
        // 20.
        run = size_t(it - runs_.begin()) - 1;
        lastRun_ = run;
    }
    const Run& found = runs_[run];
    return {found.page.get(), found.first + (stored - found.firstStored)};
}

void GridDataset::KeepOwnOrder()
{
    if (!inStoredOrder_)
        return;
    // An identity order 0..n-1 is built so that later erases act on shown positions.
    order_.resize(StoredRows());
    for (size_t row = 0; row < order_.size(); ++row)
        order_[row] = uint32_t(row);
    inStoredOrder_ = false;
}

bool GridDataset::Delete(int row)
{
    if (row < 0 || row >= RowCount())
        return false;
    KeepOwnOrder();
    order_.erase(order_.begin() + row);
    return true;
}

int GridDataset::DeleteRows(const std::vector<RowRun>& ascendingRuns)
{
    // One pass over the row order, however many rows go.
    if (ascendingRuns.empty())
        return 0;
    KeepOwnOrder();
    size_t next = 0, kept = 0;
    int deleted = 0;
    for (size_t row = 0; row < order_.size(); ++row) {
        // Positions are shown rows before any deletion. Runs ending below the row are passed over.
        // Example: runs [2,3] and [7,7] over 10 rows drop 3 rows and keep 7.
        while (next < ascendingRuns.size() && ascendingRuns[next].High() < int(row))
            ++next;
        if (next < ascendingRuns.size() && ascendingRuns[next].Low() <= int(row)) {
            ++deleted;
            continue;
        }
        // Compacts in place; kept never passes row, so unread entries are not overwritten.
        order_[kept++] = order_[row];
    }
    order_.resize(kept);
    return deleted;
}

namespace {

// Gives back a buffer's unused capacity when it is more than a quarter of its size.
template <class Buffer>
void ShrinkLoose(Buffer& buffer)
{
    // Example: size 100 with capacity 130 is shrunk (30 > 25), while capacity 120 is kept.
    if (buffer.capacity() - buffer.size() > buffer.size() / 4)
        buffer.shrink_to_fit();
}

}  // namespace

void GridDataset::Compact()
{
    // Only this dataset writes its own page, and only on this thread.
    if (own_ && own_->Capacity() - own_->BytesWritten() > own_->BytesWritten() / 4)
        own_->ShrinkToFit();
    ShrinkLoose(order_);
}

void GridDataset::Reserve(size_t rows, size_t textBytes)
{
    if (!inStoredOrder_)
        order_.reserve(rows);
    // This applies only before any row or own page exists: the first page is sized for the text
    // plus each row's record.
    if (storedRows_ == 0 && !own_ && textBytes > 0)
        nextOwnBytes_ = std::min(kLargePage, textBytes + rows * GridRowPage::BytesForRow(fields_.size(), 0));
}

void GridDataset::Clear()
{
    runs_.clear();
    runs_.shrink_to_fit();
    storedRows_ = 0;
    lastRun_ = 0;
    // The next append starts a fresh page of kFirstBytes.
    own_ = RowPageRef();
    nextOwnBytes_ = kFirstBytes;
    edited_.clear();
    order_.clear();
    order_.shrink_to_fit();
    inStoredOrder_ = true;
    ++clears_;
}

bool GridDataset::InRange(int row, int field) const
{
    return row >= 0 && row < RowCount() && field >= 0 && field < FieldCount();
}

std::string_view GridDataset::Text(int row, int field) const
{
    if (!InRange(row, field))
        return {};
    const size_t cell = CellIndex(row, field);
    // The empty check skips hashing in the common case with no edits.
    if (!edited_.empty()) {
        auto it = edited_.find(cell);
        if (it != edited_.end())
            return it->second ? std::string_view(*it->second) : std::string_view();
    }
    const auto [page, at] = Locate(StoredRow(row));
    return page->Text(at, size_t(field));
}

bool GridDataset::IsNull(int row, int field) const
{
    if (!InRange(row, field))
        return true;
    const size_t cell = CellIndex(row, field);
    if (!edited_.empty()) {
        auto it = edited_.find(cell);
        if (it != edited_.end())
            return !it->second.has_value();
    }
    const auto [page, at] = Locate(StoredRow(row));
    return page->IsNull(at, size_t(field));
}

bool GridDataset::SetText(int row, int field, std::optional<std::string_view> text)
{
    if (!InRange(row, field))
        return false;
    // The key uses the stored row, so an edit stays with its row when rows above it are deleted. A
    // null edit makes IsNull report true.
    edited_[CellIndex(row, field)] = text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
    return true;
}

size_t GridDataset::BytesUsed() const
{
    size_t edits = 0;
    for (const auto& [cell, text] : edited_)
        edits += sizeof(cell) + sizeof(text) + (text ? text->capacity() : 0) + 2 * sizeof(void*);
    // A page shows in as many runs as times its rows were interleaved with others'.
    std::vector<const GridRowPage*> pages;
    for (const Run& run : runs_)
        pages.push_back(run.page.get());
    std::sort(pages.begin(), pages.end());
    // A page appearing in several runs is counted once.
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    size_t held = 0;
    for (const GridRowPage* page : pages)
        held += page->Capacity();
    // Capacities are counted, not sizes, because reserved room is held too.
    return held + runs_.capacity() * sizeof(Run) + order_.capacity() * sizeof(uint32_t) + edits;
}

}  // namespace tw::grid
