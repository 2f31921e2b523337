// The focused row and the selected rows, kept in the order they were selected
// (callers walk them in that order); or, instead of rows, whole columns picked
// by their headers. Selecting a row ends a selection of columns.
//
// Rows are held as runs, first..last walked from first, so that selecting a
// range (every row of a result of millions) costs one run, not one entry a
// row; a row is looked up among the runs by their lower ends.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "platform/controls/grid/GridRowRun.h"

namespace tw::grid {

class GridSelection {
public:
    GridSelection() = default;
    GridSelection(const GridSelection& other) { *this = other; }
    GridSelection& operator=(const GridSelection& other);

    // -1 while the grid has no rows.
    int Focused() const { return focused_; }
    void SetFocused(int row) { focused_ = row; }

    // The selected rows as runs, in the order they were selected.
    const std::list<RowRun>& Runs() const { return runs_; }
    // Calls f(row) for every selected row in the order selected.
    template <class F>
    void ForEachRow(F f) const
    {
        grid::ForEachRow(runs_, f);
    }
    // The selected rows in ascending order, adjacent runs joined.
    std::vector<RowRun> Ascending() const;
    // The row at this place in the order selected, or -1. Walking the places
    // in turn costs a step each.
    int RowAt(int index) const;

    int Count() const { return int(count_); }
    bool IsSelected(int row) const { return Holding(row) != byLow_.end(); }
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
    using Runs_ = std::list<RowRun>;
    using Index = std::map<int, Runs_::iterator>;

    // The entry of the run holding the row, or end().
    Index::const_iterator Holding(int row) const;
    // Adds a run of rows none of which is selected, after the others.
    void Append(RowRun run);
    void Erase(Index::const_iterator entry);
    void Forget() const { cursorIndex_ = -1; }
    void ClearRows();

    int focused_ = -1;
    Runs_ runs_;
    Index byLow_;  // lower end of each run -> the run
    int64_t count_ = 0;
    std::vector<int> columns_;
    // Where RowAt last looked: the run and the place of its first row.
    mutable Runs_::const_iterator cursor_;
    mutable int64_t cursorIndex_ = -1;
};

}  // namespace tw::grid
