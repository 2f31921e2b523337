/*
 * Keeps an ordered list of column descriptions and answers lookups over it: by position, by name
 * or field name ignoring ASCII case, and by horizontal position. Only visible columns take room,
 * so AtX, Left and TotalWidth walk the same visible columns in order and agree on every edge.
 * SetWidth keeps each width within the class limits.
 */
#include "platform/controls/grid/GridColumns.h"

#include <algorithm>

namespace tw::grid {

namespace {

// Equal only when the lengths match and each character matches after folding A–Z to lower case;
// bytes beyond ASCII compare as they are.
bool SameColumnName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

bool IsEditorKind(int kind)
{
    // Valid kinds are the contiguous codes Text (1) through Hyperlink (13), so 0 and 14 are
    // refused.
    return kind >= int(EditorKind::Text) && kind <= int(EditorKind::Hyperlink);
}

int GridColumns::Add()
{
    GridColumn column;
    // The name is not checked against existing names; with two columns the new one is "Column3".
    column.name = "Column" + std::to_string(columns_.size() + 1);
    return Add(std::move(column));
}

int GridColumns::Add(GridColumn column)
{
    columns_.push_back(std::move(column));
    return Count() - 1;
}

GridColumn* GridColumns::Item(int index)
{
    // Any index outside [0, Count()), negative ones included, gives null.
    return index >= 0 && index < Count() ? &columns_[size_t(index)] : nullptr;
}

const GridColumn* GridColumns::Item(int index) const
{
    return index >= 0 && index < Count() ? &columns_[size_t(index)] : nullptr;
}

int GridColumns::IndexByName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        // The first match wins, so duplicate names resolve to the lowest index.
        if (SameColumnName(columns_[size_t(i)].name, name))
            return i;
    }
    return -1;
}

int GridColumns::IndexByFieldName(std::string_view fieldName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (SameColumnName(columns_[size_t(i)].fieldName, fieldName))
            return i;
    }
    return -1;
}

int GridColumns::FindByFieldThenName(std::string_view text) const
{
    const int byField = IndexByFieldName(text);
    // A field match anywhere in the list beats a name match at a lower index.
    return byField >= 0 ? byField : IndexByName(text);
}

int GridColumns::FindByNameThenField(std::string_view text) const
{
    const int byName = IndexByName(text);
    return byName >= 0 ? byName : IndexByFieldName(text);
}

std::vector<int> GridColumns::VisibleIndexes() const
{
    std::vector<int> shown;
    for (int i = 0; i < Count(); ++i) {
        if (columns_[size_t(i)].visible)
            shown.push_back(i);
    }
    return shown;
}

int GridColumns::AtX(int x) const
{
    int left = 0;
    for (int i = 0; i < Count(); ++i) {
        if (!columns_[size_t(i)].visible)
            continue;
        // Example: visible widths 100 and 50 with a hidden column between them: x = 120 lies in
        // [100, 150), so index 2 is returned.
        const int right = left + columns_[size_t(i)].width;
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

bool GridColumns::SetWidth(int index, int width)
{
    GridColumn* column = Item(index);
    if (!column)
        return false;
    // Example: 0 becomes 4 and 20000 becomes 16384.
    column->width = std::clamp(width, kMinWidth, kMaxWidth);
    return true;
}

int GridColumns::TotalWidth() const
{
    return Left(Count());
}

int GridColumns::Left(int index) const
{
    int left = 0;
    // An index past Count() is capped, so it gives the total width; a negative index gives 0.
    for (int i = 0; i < index && i < Count(); ++i) {
        if (columns_[size_t(i)].visible)
            left += columns_[size_t(i)].width;
    }
    return left;
}

}  // namespace tw::grid
