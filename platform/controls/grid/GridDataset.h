// The rows a grid shows: field definitions and records held compactly. Every
// cell is text (the grid shows and copies text); rows are kept in pages of
// their text and a small record each, so a row costs its text plus two bytes
// per field and four for its start. Pages a worker filled are linked in whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/controls/grid/GridRowPage.h"
#include "platform/controls/grid/GridRowRun.h"

namespace tw::grid {

// Field kinds by the codes callers pass: 1 and 3 hold text (3 also holds the
// numbers some grids keep), 4 and 5 a yes/no flag. Cells are kept as text
// whatever the kind; a flag's cells read "True" or "False".
enum class FieldType : int {
    Unknown = 0,
    Text = 1,
    String = 3,
    Boolean = 4,
    Flag = 5,
};
bool IsYesNo(FieldType type);
// A flag as its cell reads: "True" for -1, 1 and any case of true, "False"
// for 0 and false; other text is kept as it is.
std::string FlagText(std::string_view value);

// Cells packed end to end, as a caller holding a row's text in one piece
// hands them over: cell i is the
// text from the end of cell i-1 (the first from `start`) to its own end; the
// top bit of an end marks a null cell.
struct PackedCells {
    static constexpr uint32_t kNull = 0x80000000u;
    const char* text = nullptr;
    const uint32_t* ends = nullptr;
    size_t count = 0;
    uint32_t start = 0;

    bool IsNull(size_t i) const { return (ends[i] & kNull) != 0; }
    std::string_view Text(size_t i) const
    {
        const uint32_t from = i == 0 ? start : ends[i - 1] & ~kNull;
        return std::string_view(text + from, (ends[i] & ~kNull) - from);
    }
};

struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;
};

class GridDataset {
public:
    // Pages are shared with the worker that filled them, never with another dataset.
    GridDataset() = default;
    GridDataset(const GridDataset&) = delete;
    GridDataset& operator=(const GridDataset&) = delete;

    // Field definitions can change only while the dataset holds no rows.
    bool AddField(FieldDef field);
    void ClearFields();
    int FieldCount() const { return int(fields_.size()); }
    const FieldDef& Field(int index) const { return fields_[size_t(index)]; }
    // -1 when no field has that name (compared without regard to ASCII case).
    int FieldIndex(std::string_view name) const;

    // A record of FieldCount() cells: fewer leave the rest null, more are
    // refused, and so is a record of 2 GiB of text or more.
    bool Append(const std::vector<std::optional<std::string_view>>& cells);
    bool AppendPacked(const PackedCells& cells);
    // Rows [first, first + count) of a page written for this many fields,
    // kept in place after the rows held; false, taking none, when the page's
    // fields differ or the rows would be too many.
    bool LinkRows(GridRowPage& page, size_t first, size_t count);
    void Reserve(size_t rows, size_t textBytes);
    // After a bulk load: gives back the room that growing left unused.
    void Compact();
    bool Delete(int row);
    // Runs of rows given in ascending order; answers how many were deleted.
    int DeleteRows(const std::vector<RowRun>& ascendingRuns);
    void Clear();
    // How many times the rows were cleared.
    uint32_t Clears() const { return clears_; }

    int RowCount() const { return inStoredOrder_ ? int(StoredRows()) : int(order_.size()); }
    std::string_view Text(int row, int field) const;
    bool IsNull(int row, int field) const;
    bool SetText(int row, int field, std::optional<std::string_view> text);

    // Memory held by the rows, for measuring.
    size_t BytesUsed() const;

private:
    bool InRange(int row, int field) const;
    size_t StoredRow(int row) const { return inStoredOrder_ ? size_t(row) : size_t(order_[size_t(row)]); }
    size_t CellIndex(int row, int field) const { return StoredRow(row) * fields_.size() + size_t(field); }
    size_t StoredRows() const { return storedRows_; }
    // Stores a record of `count` cells read through `cellAt(i)`, an optional text.
    template <class CellAt>
    bool AppendCells(size_t count, CellAt&& cellAt);
    // Rows just stored in `page` join the rows shown.
    void KeepRows(GridRowPage* page, size_t first, size_t count);
    // The first deletion makes the row order a list of its own.
    void KeepOwnOrder();

    // A run of stored rows lying in one page, from its row `first`.
    struct Run {
        RowPageRef page;
        size_t first;
        size_t rows;
        size_t firstStored; // the stored number of the run's first row
    };
    // The page and the row in it of a stored row.
    std::pair<const GridRowPage*, size_t> Locate(size_t stored) const;

    std::vector<FieldDef> fields_;
    std::vector<Run> runs_;
    size_t storedRows_ = 0;
    mutable size_t lastRun_ = 0; // the run last located: reads mostly go row after row
    // The page this dataset writes its own appends to; its size doubles from
    // a few kilobytes up to a large page, so a small grid holds little.
    RowPageRef own_;
    size_t nextOwnBytes_ = kFirstBytes;
    static constexpr size_t kFirstBytes = 4096;
    // Cells changed after they were appended: pages are only written at their end.
    std::unordered_map<size_t, std::optional<std::string>> edited_;
    // Stored record numbers in the order the rows are shown, once a row was
    // deleted; until then rows show in the order they were stored and no list
    // is kept (a long result would otherwise grow and copy one as it arrives).
    std::vector<uint32_t> order_;
    bool inStoredOrder_ = true;
    uint32_t clears_ = 0;
};

}  // namespace tw::grid
