#include "platform/controls/grid/GridSelection.h"

#include <algorithm>

namespace tw::grid {

GridSelection& GridSelection::operator=(const GridSelection& other)
{
    if (this == &other)
        return *this;
    ClearRows();
    for (const RowRun& run : other.runs_)
        Append(run);
    focused_ = other.focused_;
    columns_ = other.columns_;
    return *this;
}

GridSelection::Index::const_iterator GridSelection::Holding(int row) const
{
    auto entry = byLow_.upper_bound(row);
    if (entry == byLow_.begin())
        return byLow_.end();
    --entry;
    return entry->second->High() >= row ? entry : byLow_.end();
}

void GridSelection::Append(RowRun run)
{
    Forget();
    count_ += run.Size();
    if (!runs_.empty()) {
        // A run that starts next to where the last one stopped carries it on:
        // neither can turn back, as the row behind each is selected.
        RowRun& back = runs_.back();
        const int step = run.first - back.last;
        if (step == 1 || step == -1) {
            const int oldLow = back.Low();
            back.last = run.last;
            if (back.Low() != oldLow) {
                byLow_.erase(oldLow);
                byLow_.emplace(back.Low(), std::prev(runs_.end()));
            }
            return;
        }
    }
    runs_.push_back(run);
    byLow_.emplace(run.Low(), std::prev(runs_.end()));
}

void GridSelection::Erase(Index::const_iterator entry)
{
    Forget();
    count_ -= entry->second->Size();
    runs_.erase(entry->second);
    byLow_.erase(entry);
}

void GridSelection::Select(int row)
{
    if (row < 0)
        return;
    columns_.clear();
    if (!IsSelected(row))
        Append({row, row});
}

void GridSelection::Deselect(int row)
{
    const auto entry = Holding(row);
    if (entry == byLow_.end())
        return;
    // The run splits around the row, both parts keeping its place in the order.
    const RowRun run = *entry->second;
    const auto next = std::next(entry->second);
    Erase(entry);
    for (const RowRun part : {RowRun{run.first, row - run.Step()}, RowRun{row + run.Step(), run.last}}) {
        if ((part.last - part.first) * run.Step() < 0)
            continue;
        count_ += part.Size();
        byLow_.emplace(part.Low(), runs_.insert(next, part));
    }
}

void GridSelection::Toggle(int row)
{
    if (IsSelected(row))
        Deselect(row);
    else
        Select(row);
}

void GridSelection::ClearRows()
{
    Forget();
    runs_.clear();
    byLow_.clear();
    count_ = 0;
}

void GridSelection::Clear()
{
    ClearRows();
    columns_.clear();
}

void GridSelection::SelectRange(int first, int last)
{
    // Rows below 0 are none.
    if (first <= last) {
        if (last < 0)
            return;
        first = std::max(first, 0);
    } else {
        if (first < 0)
            return;
        last = std::max(last, 0);
    }
    columns_.clear();
    // The stretches between runs already selected are added in walking order.
    if (first <= last) {
        for (int row = first; row <= last;) {
            if (const auto held = Holding(row); held != byLow_.end()) {
                if (held->second->High() >= last)
                    break;
                row = held->second->High() + 1;
                continue;
            }
            const auto above = byLow_.upper_bound(row);
            const int end = above == byLow_.end() ? last : std::min(last, above->first - 1);
            Append({row, end});
            if (end == last)
                break;
            row = end + 1;
        }
    } else {
        for (int row = first; row >= last;) {
            if (const auto held = Holding(row); held != byLow_.end()) {
                if (held->second->Low() <= last)
                    break;
                row = held->second->Low() - 1;
                continue;
            }
            const auto above = byLow_.upper_bound(row);
            const int end = above == byLow_.begin() ? last : std::max(last, std::prev(above)->second->High() + 1);
            Append({row, end});
            if (end == last)
                break;
            row = end - 1;
        }
    }
}

void GridSelection::Truncate(int rowCount)
{
    // Runs are keyed by their lower ends: those at or past the count go whole,
    // the one reaching past it loses its rows there.
    while (!byLow_.empty() && std::prev(byLow_.end())->first >= rowCount)
        Erase(std::prev(byLow_.end()));
    if (!byLow_.empty()) {
        RowRun& run = *std::prev(byLow_.end())->second;
        if (run.High() >= rowCount) {
            Forget();
            count_ -= run.High() - (rowCount - 1);
            (run.first <= run.last ? run.last : run.first) = rowCount - 1;
        }
    }
    if (focused_ >= rowCount)
        focused_ = rowCount - 1;
}

std::vector<RowRun> GridSelection::Ascending() const
{
    std::vector<RowRun> rows;
    for (const auto& [low, run] : byLow_) {
        if (!rows.empty() && rows.back().last + 1 == low)
            rows.back().last = run->High();
        else
            rows.push_back({low, run->High()});
    }
    return rows;
}

int GridSelection::RowAt(int index) const
{
    if (index < 0 || index >= count_)
        return -1;
    if (cursorIndex_ < 0 || index < cursorIndex_) {
        cursor_ = runs_.begin();
        cursorIndex_ = 0;
    }
    while (index >= cursorIndex_ + cursor_->Size()) {
        cursorIndex_ += cursor_->Size();
        ++cursor_;
    }
    return cursor_->first + cursor_->Step() * int(index - cursorIndex_);
}

bool GridSelection::IsColumnSelected(int column) const
{
    return std::find(columns_.begin(), columns_.end(), column) != columns_.end();
}

void GridSelection::SelectColumn(int column)
{
    if (column < 0 || IsColumnSelected(column))
        return;
    ClearRows();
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
