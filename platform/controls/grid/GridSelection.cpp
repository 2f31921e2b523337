/*
 * Each selected row is held twice and every change keeps the two in step: order_ lists the rows in
 * the order they were selected, and members_ holds one bit per row so a membership test costs one
 * word read. Rows and columns exclude each other: selecting a row clears the columns, and
 * selecting a column forgets the rows.
 */
#include "platform/controls/grid/GridSelection.h"

#include <algorithm>

namespace tw::grid {

bool GridSelection::Mark(int row)
{
    // Callers pass row >= 0 (Select checks it). The bitmap grows to cover the row: row 130 is word
    // 2, bit 2.
    const size_t word = size_t(row) / 64;
    if (word >= members_.size())
        members_.resize(word + 1);
    const uint64_t bit = uint64_t(1) << (size_t(row) % 64);
    if ((members_[word] & bit) != 0)
        return false;
    members_[word] |= bit;
    return true;
}

void GridSelection::ForgetRows()
{
    // Swapping with an empty vector gives the capacity back, which clear would keep.
    std::vector<int>().swap(order_);
    std::vector<uint64_t>().swap(members_);
}

void GridSelection::Select(int row)
{
    if (row < 0)
        return;
    columns_.clear();
    if (Mark(row))
        order_.push_back(row);
}

void GridSelection::Deselect(int row)
{
    if (!IsSelected(row))
        return;
    Unmark(row);
    // The bit was set, so the row is in order_ and find does not return end; the search is linear
    // in the selection.
    order_.erase(std::find(order_.begin(), order_.end(), row));
}

void GridSelection::Toggle(int row)
{
    if (IsSelected(row))
        Deselect(row);
    else
        Select(row);
}

void GridSelection::Clear()
{
    ForgetRows();
    columns_.clear();
}

void GridSelection::SelectRange(int first, int last)
{
    // Room for the whole range at once: a range of millions grows no block
    // by doubling, holding the old one while it moves.
    const int top = std::max(first, last);
    if (top >= 0) {
        // Negative rows are skipped by Select, so counting starts at zero: SelectRange(-2, 3)
        // reserves room for 4 rows.
        order_.reserve(order_.size() + size_t(top - std::max(std::min(first, last), 0)) + 1);
        if (size_t(top) / 64 >= members_.size())
            members_.resize(size_t(top) / 64 + 1);
    }
    const int step = first <= last ? 1 : -1;
    for (int row = first;; row += step) {
        Select(row);
        if (row == last)
            break;
    }
}

void GridSelection::Truncate(int rowCount)
{
    std::erase_if(order_, [&](int row) { return row >= rowCount; });
    const size_t kept = size_t(std::max(rowCount, 0));
    if (kept / 64 < members_.size()) {
        members_.resize(kept / 64 + 1);
        // Keeps only the bits below rowCount: for 130, words 0 to 2 stay and word 2 keeps bits 0
        // and 1 (rows 128 and 129). For 0 the one word left is cleared, and focused_ then becomes
        // -1.
        members_.back() &= (uint64_t(1) << (kept % 64)) - 1;
    }
    if (focused_ >= rowCount)
        focused_ = rowCount - 1;
}

bool GridSelection::IsColumnSelected(int column) const
{
    return std::find(columns_.begin(), columns_.end(), column) != columns_.end();
}

void GridSelection::SelectColumn(int column)
{
    // A column already selected is ignored, so columns_ holds no duplicates.
    if (column < 0 || IsColumnSelected(column))
        return;
    ForgetRows();
    columns_.push_back(column);
}

void GridSelection::ToggleColumn(int column)
{
    if (IsColumnSelected(column))
        std::erase(columns_, column);
    else
        SelectColumn(column);
}

}  // namespace tw::grid
