// Rows of optional text packed into a block as a fetch worker packs them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/grid/GridRowBlock.h"

namespace tw::grid {

using PackedRow = std::vector<std::optional<std::string>>;

inline void AddPackedRow(PackedRowBlock& block, const PackedRow& row)
{
    for (const auto& cell : row) {
        if (cell) {
            block.Append(*cell);
            block.EndCell();
        } else {
            block.NullCell();
        }
    }
    block.EndRow();
}

}  // namespace tw::grid
