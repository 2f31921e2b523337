#include "platform/controls/grid/GridModel.h"

#include <algorithm>
#include <string_view>

namespace tw::grid {

void GridModel::EnableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ > 0)
        return;
    // Controls are disabled around bulk loads, so the rows are complete here.
    dataset_.Compact();
    Changed();
}

void GridModel::Changed()
{
    if (ControlsDisabled())
        return;
    selection_.Truncate(dataset_.RowCount());
    if (selection_.Focused() < 0 && dataset_.RowCount() > 0)
        selection_.SetFocused(0);
    if (listener_)
        listener_();
}

void GridModel::ColumnsChanged()
{
    // Column indexes may now name other columns.
    selection_.ClearColumns();
    if (!ControlsDisabled())
        return Changed();
    if (columnsRepaint_)
        columnsRepaint_();
}

void GridModel::BestFitColumns()
{
    if (bestFit_)
        bestFit_();
}

GridEvents& GridModel::Events()
{
    static GridEvents nobody;
    return events_ ? *events_ : nobody;
}

bool GridModel::Open()
{
    if (dataset_.FieldCount() == 0)
        return false;
    if (state_ == DataState::Inactive) {
        state_ = DataState::Browse;
        Events().DataStateChanged(state_);
    }
    return true;
}

void GridModel::Close()
{
    state_ = DataState::Inactive;
    recordModified_ = false;
    dataset_.Clear();
    selection_.Clear();
    selection_.SetFocused(-1);
    Changed();
    Events().DataStateChanged(state_);
}

bool GridModel::Edit()
{
    const int row = selection_.Focused();
    if (!Active() || row < 0 || row >= dataset_.RowCount())
        return false;
    if (Editing())
        return true;
    state_ = DataState::Edit;
    recordModified_ = false;
    Events().DataStateChanged(state_);
    return true;
}

bool GridModel::Insert()
{
    if (!Active())
        return false;
    Post();
    if (!dataset_.Append({}))
        return false;
    if (writer_ && !writer_->AppendRecord()) {
        dataset_.Delete(dataset_.RowCount() - 1);
        return false;
    }
    newRowStart_ = true;
    MoveTo(dataset_.RowCount() - 1);
    state_ = DataState::Insert;
    recordModified_ = false;
    Events().DataStateChanged(state_);
    return true;
}

void GridModel::Post()
{
    if (!Editing())
        return;
    // The container hears of the stored row while it is still the record in
    // edit, so it can still set its fields; a Post of its own ends the edit.
    if (recordModified_) {
        recordModified_ = false;
        Events().RowPosted(selection_.Focused());
        if (!Editing())
            return;
    }
    state_ = DataState::Browse;
    Changed();
    Events().DataStateChanged(state_);
}

bool GridModel::SetValue(int row, int field, std::optional<std::string_view> value)
{
    if (row < 0 || row >= dataset_.RowCount() || field < 0 || field >= dataset_.FieldCount())
        return false;
    std::string flag;
    if (value && IsYesNo(dataset_.Field(field).type)) {
        flag = FlagText(*value);
        value = flag;
    }
    if (!writer_)
        return dataset_.SetText(row, field, value);
    std::optional<std::string> shown;
    if (value)
        shown.emplace(*value);
    if (!writer_->StoreValue(row, field, value, shown))
        return false;
    return dataset_.SetText(row, field, shown ? std::optional<std::string_view>(*shown) : std::nullopt);
}

bool GridModel::DeleteRow(int row)
{
    if (row < 0 || row >= dataset_.RowCount())
        return false;
    if (writer_ && !writer_->DeleteRecord(row))
        return false;
    dataset_.Delete(row);
    selection_.Deselect(row);
    return true;
}

int GridModel::FieldOfColumn(int column) const
{
    const GridColumn* item = columns_.Item(column);
    return item ? dataset_.FieldIndex(item->fieldName) : -1;
}

bool GridModel::CellTakes(int column, std::string_view text) const
{
    const int field = FieldOfColumn(column);
    return text.empty() || field < 0 || !writer_ || writer_->Takes(field, text);
}

bool GridModel::StoreCell(int row, int column, std::string_view text)
{
    if (!Active() || row < 0 || row >= dataset_.RowCount())
        return false;
    if (row != selection_.Focused())
        SetFocusedRow(row);
    if (!Editing() && !Edit())
        return false;
    const int field = FieldOfColumn(column);
    if (field < 0 || !SetValue(row, field, text))
        return false;
    recordModified_ = true;
    Changed();
    Events().DataStateChanged(DataState::Modified);
    return true;
}

void GridModel::SetFocusedRow(int row)
{
    const int previous = selection_.Focused();
    if (row == previous)
        return;
    Post();
    selection_.SetFocused(row);
    if (!ControlsDisabled())
        Events().FocusedRowChanged(previous, row);
}

bool GridModel::AppendRow(const std::vector<std::optional<std::string_view>>& cells)
{
    if (!AppendCells(cells))
        return false;
    MoveTo(dataset_.RowCount() - 1);
    return true;
}

// Flags read "True" or "False" whatever form the caller gave them in.
bool GridModel::AppendCells(const std::vector<std::optional<std::string_view>>& cells)
{
    bool anyFlag = false;
    for (size_t f = 0; f < cells.size() && f < size_t(dataset_.FieldCount()); ++f)
        anyFlag |= cells[f] && IsYesNo(dataset_.Field(int(f)).type);
    if (!anyFlag)
        return dataset_.Append(cells);
    std::vector<std::string> flags(cells.size());
    std::vector<std::optional<std::string_view>> views(cells);
    for (size_t f = 0; f < cells.size() && f < size_t(dataset_.FieldCount()); ++f) {
        if (cells[f] && IsYesNo(dataset_.Field(int(f)).type)) {
            flags[f] = FlagText(*cells[f]);
            views[f] = flags[f];
        }
    }
    return dataset_.Append(views);
}

size_t GridModel::TakeIntake()
{
    // A container that hears of the rows (focus events) may call back into
    // the grid meanwhile: the rows it has not seen yet come with the next take.
    if (takingIntake_ || !intake_.Pending())
        return 0;
    takingIntake_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{takingIntake_};
    // A row taken while the dataset was open is kept as if appended then; a
    // dataset closed since drops it as Close drops every row. During a bulk
    // load nothing is announced, so only the last row needs to become current.
    const bool quiet = ControlsDisabled();
    const int before = dataset_.RowCount();
    bool anyFlag = false;
    for (int f = 0; f < dataset_.FieldCount(); ++f)
        anyFlag |= IsYesNo(dataset_.Field(f).type);
    bool appended = false;
    std::vector<std::optional<std::string_view>> views;
    const size_t rows = intake_.Drain([&](GridRowPage& page, size_t first, size_t count) {
        if (!Active())
            return;
        // Plain text cells stay in the page they were written to.
        if (quiet && !anyFlag && dataset_.LinkRows(page, first, count)) {
            appended |= count > 0;
            return;
        }
        for (size_t row = first; row < first + count; ++row) {
            // A page written for more fields than the grid has now pads rows with nulls.
            size_t cells = page.Fields();
            while (cells > size_t(dataset_.FieldCount()) && page.IsNull(row, cells - 1))
                --cells;
            views.clear();
            for (size_t i = 0; i < cells; ++i)
                views.push_back(page.IsNull(row, i) ? std::nullopt : std::optional<std::string_view>(page.Text(row, i)));
            if (quiet)
                appended |= AppendCells(views);
            else
                AppendRow(views);
        }
    });
    if (appended)
        MoveTo(dataset_.RowCount() - 1);
    PublishShape();
    if (rows > 0 && quiet && arrived_)
        arrived_(before);
    return rows;
}

void GridModel::PublishShape()
{
    intake_.Publish({Active(), Bound(), dataset_.FieldCount(), dataset_.Clears()});
}

void GridModel::MoveTo(int row)
{
    if (dataset_.RowCount() == 0)
        return;
    row = std::clamp(row, 0, dataset_.RowCount() - 1);
    SetFocusedRow(row);
    selection_.Clear();
    selection_.Select(row);
    Changed();
}

bool GridModel::FocusedRowUntouchedNew() const
{
    // Only rows bound to a recordset: a container that keeps rows of its own
    // (a designer's columns) adds and takes them back by its own commands.
    const int row = selection_.Focused();
    return writer_ && Active() && row >= 0 && row < dataset_.RowCount() && writer_->Untyped(row);
}

bool GridModel::TakeBackNewRow()
{
    if (!FocusedRowUntouchedNew())
        return false;
    const int row = selection_.Focused();
    if (Editing()) {
        // Nothing was typed: there is nothing to post.
        state_ = DataState::Browse;
        Events().DataStateChanged(state_);
    }
    if (!DeleteRow(row))
        return false;
    // The row before it becomes current, as it was before the row was added.
    selection_.SetFocused(-1);
    MoveTo(row - 1);
    Changed();
    return true;
}

int GridModel::DeleteSelectedRows()
{
    const std::vector<RowRun> runs = selection_.Ascending();
    if (runs.empty())
        return 0;
    int deleted = 0;
    if (writer_) {
        // Each row goes through the writer, last first so the indexes hold.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run)
            for (int row = run->High(); row >= run->Low(); --row)
                deleted += DeleteRow(row) ? 1 : 0;
    } else {
        deleted = dataset_.DeleteRows(runs);
    }
    const int next = runs.back().High() + 1 - deleted;
    selection_.Clear();
    selection_.SetFocused(-1);
    if (dataset_.RowCount() > 0)
        MoveTo(std::min(next, dataset_.RowCount() - 1));
    else
        Changed();
    return deleted;
}

namespace gridmodel_detail {

// What AppendTabCell adds for this text.
size_t TabCellSize(std::string_view text)
{
    if (text.find_first_of("\t\r\n\"") == std::string_view::npos)
        return text.size();
    return text.size() + 2 + size_t(std::count(text.begin(), text.end(), '"'));
}

void AppendTabCell(std::string& out, std::string_view text)
{
    if (text.find_first_of("\t\r\n\"") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

}  // namespace gridmodel_detail

std::string GridModel::TabSeparated(const std::vector<RowRun>& rows, bool withCaptions,
                                    const std::vector<int>* columns) const
{
    std::string out;
    const std::vector<int> shown = columns != nullptr ? *columns : columns_.VisibleIndexes();
    std::vector<int> fieldOf;
    for (int c : shown)
        fieldOf.push_back(dataset_.FieldIndex(columns_.Item(c)->fieldName));
    const auto caption = [&](int c) { return std::string_view(columns_.Item(shown[size_t(c)])->caption); };
    // Every line twice: once to measure, once to write, so that a text of
    // many rows is made in one block of its size, not grown by doubling into
    // blocks the heap keeps after the copy is gone.
    size_t size = 0;
    auto measure = [&](auto cellText) {
        for (int c = 0; c < int(shown.size()); ++c)
            size += (c > 0) + gridmodel_detail::TabCellSize(cellText(c));
        size += 2;
    };
    auto line = [&](auto cellText) {
        for (int c = 0; c < int(shown.size()); ++c) {
            if (c > 0)
                out.push_back('\t');
            gridmodel_detail::AppendTabCell(out, cellText(c));
        }
        out.append("\r\n");
    };
    if (withCaptions)
        measure(caption);
    ForEachRow(rows, [&](int row) { measure([&](int c) { return dataset_.Text(row, fieldOf[size_t(c)]); }); });
    try {
        out.reserve(size);
    } catch (const std::bad_alloc&) {
        throw TextTooLarge(size);
    }
    if (withCaptions)
        line(caption);
    ForEachRow(rows, [&](int row) { line([&](int c) { return dataset_.Text(row, fieldOf[size_t(c)]); }); });
    return out;
}

}  // namespace tw::grid
