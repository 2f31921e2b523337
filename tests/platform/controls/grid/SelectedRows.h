// The selected rows, in the order the selection walks them.
#pragma once

#include <vector>

#include "platform/controls/grid/GridSelection.h"

inline std::vector<int> SelectedRows(const tw::grid::GridSelection& selection)
{
    std::vector<int> rows;
    selection.ForEachRow([&](int row) { rows.push_back(row); });
    return rows;
}
