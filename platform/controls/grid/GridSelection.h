// The focused row and the selected rows, kept in the order they were selected
// (callers walk them in that order); or, instead of rows, whole columns picked
// by their headers. Selecting a row ends a selection of columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw::grid {

class GridSelection {
public:
    // -1 while the grid has no rows.
    int Focused() const { return focused_; }
    void SetFocused(int row) { focused_ = row; }

    const std::vector<int>& Rows() const { return order_; }
    int Count() const { return int(order_.size()); }
    bool IsSelected(int row) const
    {
        const size_t word = size_t(row) / 64;
        return row >= 0 && word < members_.size() && (members_[word] >> (size_t(row) % 64) & 1) != 0;
    }
    void Select(int row);
    void Deselect(int row);
    void Toggle(int row);
    void Clear();
    // Selects first..last (either order) after whatever is selected, walking from first.
    void SelectRange(int first, int last);
    // Forgets rows at or past the count, as after rows are removed.
    void Truncate(int rowCount);

    // Selected columns (column indexes), in the order they were selected.
    const std::vector<int>& Columns() const { return columns_; }
    bool IsColumnSelected(int column) const;
    // Makes the column selected; the rows selected before are let go.
    void SelectColumn(int column);
    void ToggleColumn(int column);
    void ClearColumns() { columns_.clear(); }

private:
    // Marks the row a member; false when it was one already.
    bool Mark(int row);
    void Unmark(int row) { members_[size_t(row) / 64] &= ~(uint64_t(1) << (size_t(row) % 64)); }
    // No row selected, and the memory of those that were given back.
    void ForgetRows();

    int focused_ = -1;
    std::vector<int> order_;
    // One bit a row: every row of a result of millions selected (Ctrl+A)
    // takes an eighth of a byte each here, beside the four of its place in
    // order_.
    std::vector<uint64_t> members_;
    std::vector<int> columns_;
};

}  // namespace tw::grid
