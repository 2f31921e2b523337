#include "platform/controls/grid/GridDataset.h"

#include <algorithm>
#include <climits>

namespace tw::grid {

bool IsYesNo(FieldType type)
{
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
    if (value == "-1" || value == "1" || equalsNoCase("true"))
        return "True";
    if (value == "0" || equalsNoCase("false"))
        return "False";
    return std::string(value);
}


namespace {

constexpr uint32_t kNullBit = uint32_t(1) << 31;
// A row's text, with the room its cells skip to start in fresh allocations,
// must stay below this for its cells' ends to fit their 31 bits. A skip
// wastes less than the cell that caused it, or up to a block when a new
// allocation is made while they still double or after one sized to a cell
// longer than a block: twice the text plus the doubling steps bounds it.
constexpr uint64_t kRowSpan = uint64_t(1) << 31;
constexpr uint64_t kRowSlack = 16 * GridTextStore::kBlock;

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
    if (!rowStart_.empty() || field.name.empty() || FieldIndex(field.name) >= 0)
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
    if (fields_.empty() || count > fields_.size() || stored >= size_t(INT_MAX))
        return false;
    uint64_t textBytes = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> cell = cellAt(i);
        textBytes += cell ? cell->size() : 0;
    }
    if (2 * textBytes + kRowSlack >= kRowSpan)
        return false;
    const uint64_t start = text_.End();
    rowStart_.push_back(start);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const std::optional<std::string_view> cell = i < count ? cellAt(i) : std::nullopt;
        const uint64_t end = cell ? text_.Append(*cell) : text_.End();
        PushCellEnd(uint32_t(end - start) | (cell ? 0 : kNullBit));
    }
    if (!inStoredOrder_)
        order_.push_back(uint32_t(stored));
    return true;
}

bool GridDataset::Append(const std::vector<std::optional<std::string_view>>& cells)
{
    return AppendCells(cells.size(), [&cells](size_t i) { return cells[i]; });
}

bool GridDataset::AppendPacked(const PackedCells& cells)
{
    // The row's cells lie end to end already: their text is stored in one
    // piece and their ends carried over, shifted to where the piece landed,
    // instead of one store and one bounds check per cell. A piece of up to a
    // block lies within one block position, as a cell must; a longer row is
    // stored cell by cell, each cell longer than a block getting its own.
    const uint32_t textEnd = cells.count == 0 ? cells.start : cells.ends[cells.count - 1] & ~kNullBit;
    const uint64_t textBytes = textEnd - cells.start;
    if (textBytes > GridTextStore::kBlock) {
        return AppendCells(cells.count, [&cells](size_t i) {
            return cells.IsNull(i) ? std::nullopt : std::optional<std::string_view>(cells.Text(i));
        });
    }
    const size_t stored = StoredRows();
    if (fields_.empty() || cells.count > fields_.size() || stored >= size_t(INT_MAX))
        return false;
    // The row starts where its piece landed, past any room skipped to begin
    // a fresh allocation: its cells' ends are those of the block, shifted.
    const uint64_t pieceEnd = text_.Append(std::string_view(cells.text + cells.start, size_t(textBytes)));
    rowStart_.push_back(pieceEnd - textBytes);
    for (size_t i = 0; i < cells.count; ++i)
        PushCellEnd(((cells.ends[i] & ~kNullBit) - cells.start) | (cells.ends[i] & kNullBit));
    for (size_t i = cells.count; i < fields_.size(); ++i)
        PushCellEnd(uint32_t(textBytes) | kNullBit);
    if (!inStoredOrder_)
        order_.push_back(uint32_t(stored));
    return true;
}

void GridDataset::PushCellEnd(uint32_t end)
{
    if ((end & ~kNullBit) < kWideEnd) {
        cellEnd_.push_back(uint16_t((end & ~kNullBit) | ((end & kNullBit) ? kShortNull : 0)));
        return;
    }
    wideEnds_.push_back({cellEnd_.size(), end});
    cellEnd_.push_back(kWideEnd);
}

uint32_t GridDataset::CellEnd(size_t cell) const
{
    const uint16_t end = cellEnd_[cell];
    if (end != kWideEnd)
        return (end & ~kShortNull) | ((end & kShortNull) ? kNullBit : 0);
    // Cells are stored in order, so their wide ends are sorted by cell.
    const auto it = std::lower_bound(wideEnds_.begin(), wideEnds_.end(), cell,
                                     [](const WideEnd& wide, size_t c) { return wide.cell < c; });
    return it->end;
}

void GridDataset::KeepOwnOrder()
{
    if (!inStoredOrder_)
        return;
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

int GridDataset::DeleteRows(const std::vector<int>& ascendingRows)
{
    // One pass over the row order, however many rows go.
    if (ascendingRows.empty())
        return 0;
    KeepOwnOrder();
    size_t next = 0, kept = 0;
    int deleted = 0;
    for (size_t row = 0; row < order_.size(); ++row) {
        while (next < ascendingRows.size() && ascendingRows[next] < int(row))
            ++next;
        if (next < ascendingRows.size() && ascendingRows[next] == int(row)) {
            ++deleted;
            continue;
        }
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
    if (buffer.capacity() - buffer.size() > buffer.size() / 4)
        buffer.shrink_to_fit();
}

}  // namespace

void GridDataset::Compact()
{
    rowStart_.ShrinkLoose();
    cellEnd_.ShrinkLoose();
    ShrinkLoose(wideEnds_);
    ShrinkLoose(order_);
}

void GridDataset::Reserve(size_t rows, size_t textBytes)
{
    rowStart_.reserve(rows);
    cellEnd_.reserve(rows * fields_.size());
    if (!inStoredOrder_)
        order_.reserve(rows);
    text_.Reserve(textBytes);
}

void GridDataset::Clear()
{
    rowStart_.clear();
    cellEnd_.clear();
    wideEnds_.clear();
    wideEnds_.shrink_to_fit();
    text_.Clear();
    edited_.clear();
    order_.clear();
    order_.shrink_to_fit();
    inStoredOrder_ = true;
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
    if (!edited_.empty()) {
        auto it = edited_.find(cell);
        if (it != edited_.end())
            return it->second ? std::string_view(*it->second) : std::string_view();
    }
    const uint64_t start = rowStart_[StoredRow(row)];
    const uint64_t end = start + (CellEnd(cell) & ~kNullBit);
    const uint64_t begin = field == 0 ? start : start + (CellEnd(cell - 1) & ~kNullBit);
    return text_.View(begin, end);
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
    return (CellEnd(cell) & kNullBit) != 0;
}

bool GridDataset::SetText(int row, int field, std::optional<std::string_view> text)
{
    if (!InRange(row, field))
        return false;
    edited_[CellIndex(row, field)] = text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
    return true;
}

size_t GridDataset::BytesUsed() const
{
    size_t edits = 0;
    for (const auto& [cell, text] : edited_)
        edits += sizeof(cell) + sizeof(text) + (text ? text->capacity() : 0) + 2 * sizeof(void*);
    return rowStart_.capacity() * sizeof(uint64_t) + cellEnd_.capacity() * sizeof(uint16_t) +
           wideEnds_.capacity() * sizeof(WideEnd) + order_.capacity() * sizeof(uint32_t) + text_.BytesAllocated() + edits;
}

}  // namespace tw::grid
