// Rows of text cells packed end to end, as a worker reading a result hands
// them to a grid: a block of rows in one call instead of one call, one array
// and one string per cell for each row. The grid's dataset answers the
// IGridRowBlockSink interface for it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ComSupport.h"

namespace tw::grid {

class PackedRowBlock {
public:
    static constexpr uint64_t kNull = uint64_t(1) << 63;

    // The cells' text, end to end, as UTF-8: a cell is what was written
    // since the last EndCell, NullCell or EndRow. Room answers where the
    // next `bytes` of text may be written, Wrote where they ended: a value's
    // text is made right where it is kept.
    char* Room(size_t bytes)
    {
        if (text_.size() - used_ < bytes) [[unlikely]]
            Grow(bytes);
        return text_.data() + used_;
    }
    void Wrote(const char* end) { used_ = size_t(end - text_.data()); }
    void Append(std::string_view text)
    {
        char* at = Room(text.size());
        std::copy(text.begin(), text.end(), at);
        used_ += text.size();
    }
    // Drops the text written after the first `bytes`.
    void CutText(size_t bytes) { used_ = std::min(used_, bytes); }
    void EndCell() { cellEnds_.push_back(used_); }
    void NullCell() { cellEnds_.push_back(used_ | kNull); }
    void EndRow() { rowEnds_.push_back(cellEnds_.size()); }
    // Drops the cells of a row not ended yet.
    void DropOpenRow()
    {
        const size_t cells = rowEnds_.empty() ? 0 : rowEnds_.back();
        used_ = cells == 0 ? 0 : size_t(cellEnds_[cells - 1] & ~kNull);
        cellEnds_.resize(cells);
    }
    // Keeps the first `rows` rows ended, dropping the rest.
    void KeepRows(size_t rows)
    {
        if (rows >= rowEnds_.size())
            return;
        const size_t cells = rows == 0 ? 0 : rowEnds_[rows - 1];
        used_ = cells == 0 ? 0 : CellEnd(cells - 1);
        cellEnds_.resize(cells);
        rowEnds_.resize(rows);
    }
    void Clear()
    {
        used_ = 0;
        cellEnds_.clear();
        rowEnds_.clear();
    }

    size_t RowCount() const { return rowEnds_.size(); }
    size_t TextBytes() const { return used_; }
    size_t FirstCell(size_t row) const { return row == 0 ? 0 : rowEnds_[row - 1]; }
    size_t CellCount(size_t row) const { return rowEnds_[row] - FirstCell(row); }
    // Where the text of a row's cells starts and ends.
    size_t RowTextStart(size_t row) const { return CellStart(FirstCell(row)); }
    size_t RowTextEnd(size_t row) const { return CellStart(rowEnds_[row]); }
    bool IsNull(size_t cell) const { return (cellEnds_[cell] & kNull) != 0; }
    size_t CellEnd(size_t cell) const { return size_t(cellEnds_[cell] & ~kNull); }
    std::string_view CellText(size_t cell) const
    {
        const size_t start = CellStart(cell);
        return std::string_view(text_.data() + start, CellEnd(cell) - start);
    }
    const char* TextData() const { return text_.data(); }
    // Every cell's end as CellEnd and IsNull read it (the top bit marking
    // null), and every row's end as a count of cells: for a reader that
    // walks them all in order.
    const uint64_t* CellEnds() const { return cellEnds_.data(); }
    const size_t* RowEnds() const { return rowEnds_.data(); }

private:
    // Made apart from Room, which every cell's text passes and so stays small enough to be written in place.
    [[gnu::noinline]] void Grow(size_t bytes) { text_.resize(std::max(2 * text_.size(), used_ + bytes)); }
    size_t CellStart(size_t cell) const { return cell == 0 ? 0 : CellEnd(cell - 1); }

    // Its size is the room made so far; the text is its first used_ bytes.
    std::string text_;
    size_t used_ = 0;
    // Per cell the end of its text, the top bit marking a null cell.
    std::vector<uint64_t> cellEnds_;
    // Per row the end of its cells.
    std::vector<size_t> rowEnds_;
};

}  // namespace tw::grid

// {8E3C2A71-5D4B-4F69-A1C7-3B9E0D6F2A48}
DEFINE_GUID(IID_IGridRowBlockSink, 0x8E3C2A71, 0x5D4B, 0x4F69, 0xA1, 0xC7, 0x3B, 0x9E, 0x0D, 0x6F, 0x2A, 0x48);

// A grid dataset's typed way in for a worker's rows. From a thread other
// than the grid window's, AppendRowBlock appends every row of the block, in
// order, as AppendRecord would append it with the same cells as strings (a
// null cell as an empty value), and answers S_OK. It answers S_FALSE, having
// taken none of them, when the grid would refuse one of the rows that way
// or when called on the window's thread: the caller then appends them one
// by one, and meets the refusal there.
struct IGridRowBlockSink : public IUnknown {
    virtual HRESULT AppendRowBlock(const tw::grid::PackedRowBlock& block) = 0;

protected:
    ~IGridRowBlockSink() = default;
};
TW_INTERFACE_ID(IGridRowBlockSink, IID_IGridRowBlockSink);
_COM_SMARTPTR_TYPEDEF(IGridRowBlockSink, IID_IGridRowBlockSink);
