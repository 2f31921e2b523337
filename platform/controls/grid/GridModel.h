// What a grid shows, apart from any window: the dataset, the columns and the
// selection. The grid's automation objects and its window share one model;
// the window listens for changes so that calls made before or without a
// window still land.
#pragma once

#include <utility>

#include <atomic>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/grid/GridColumns.h"
#include "platform/controls/grid/GridDataset.h"
#include "platform/controls/grid/GridEvents.h"
#include "platform/controls/grid/GridRowIntake.h"
#include "platform/controls/grid/GridSelection.h"
#include "platform/win32/user/winuser.h"

namespace tw::grid {

// Whether the place the records live holds a row as the grid shows it.
enum class RowSaveState {
    Saved,
    // Changed in the grid and not saved yet.
    Pending,
    // Not saved: the last save was refused at this row.
    Refused,
};

// Where the records live besides the grid (a bound recordset): told of each
// change first, and a change it refuses is not made in the grid either.
class GridRecordWriter {
public:
    virtual ~GridRecordWriter() = default;
    // `shown` comes in as the value given and leaves as the text the record
    // holds now (a number as its type writes it), which the grid then shows.
    virtual bool StoreValue(int row, int field, std::optional<std::string_view> value,
                            std::optional<std::string>& shown) = 0;
    // Whether the field's type can take the text, asked before the text is
    // accepted so that the container hears of a refusal and can say why.
    virtual bool Takes(int /*field*/, std::string_view /*text*/) const { return true; }
    // An empty record was appended as the last row.
    virtual bool AppendRecord() = 0;
    virtual bool DeleteRecord(int row) = 0;
    virtual RowSaveState SaveState(int /*row*/) const { return RowSaveState::Saved; }
    // A row appended and not typed into since: it holds nothing of the user's.
    virtual bool Untyped(int /*row*/) const { return false; }
};

// A text of rows that could not have the memory it takes, `Bytes()`.
class TextTooLarge : public std::bad_alloc {
public:
    explicit TextTooLarge(size_t bytes) : bytes_(bytes) {}
    size_t Bytes() const { return bytes_; }

private:
    size_t bytes_;
};

class GridModel {
public:
    GridDataset& Dataset() { return dataset_; }
    const GridDataset& Dataset() const { return dataset_; }
    GridColumns& Columns() { return columns_; }
    const GridColumns& Columns() const { return columns_; }
    GridSelection& Selection() { return selection_; }
    const GridSelection& Selection() const { return selection_; }

    // While controls are disabled no change is announced; the count nests,
    // and the last Enable announces one.
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // Tells the listener (the window) that rows, columns or the focus changed.
    void Changed();
    void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // True once after a row was appended for typing (Insert): the window then
    // starts the row at its first column, not at the column last edited.
    bool TakeNewRowStart() { return std::exchange(newRowStart_, false); }
    // The columns changed (a caption, a column shown, added or gone): a load
    // makes its columns while it holds the controls, and the window must not
    // show the old header the whole load long, so a hold repaints them at once.
    void ColumnsChanged();
    void SetColumnsRepaint(std::function<void()> repaint) { columnsRepaint_ = std::move(repaint); }
    // Rows taken in during a hold (a bulk load announces nothing till it
    // ends): the window shows those that land on its page, whichever call
    // took them in. Told how many rows there were before.
    void SetArrivedRowsHandler(std::function<void(int)> arrived) { arrived_ = std::move(arrived); }

    // Asks the window to size each column to its caption and the text of the
    // first rows; without a window there is nothing to measure with.
    void BestFitColumns();
    void SetBestFitHandler(std::function<void()> handler) { bestFit_ = std::move(handler); }

    // The window showing the model, whose thread owns it; null without one.
    // Read from any thread.
    void SetWindow(HWND window)
    {
        windowThread_.store(window ? GetWindowThreadProcessId(window, nullptr) : 0);
        window_.store(window);
    }
    HWND Window() const { return window_.load(); }
    // The thread of that window, kept so that a call from another thread
    // learns it without asking the window system (which locks) at every call.
    DWORD WindowThread() const { return windowThread_.load(); }

    // What a null cell shows: "NULL" where a grid shows what a query
    // answered, empty where the user fills the cells in.
    void SetNullText(std::string text) { nullText_ = std::move(text); }
    const std::string& NullText() const { return nullText_; }

    // The container that hears of the user's work; null for none. Not owned.
    void SetEvents(GridEvents* events) { events_ = events; }
    GridEvents& Events();

    // Null while the grid's own rows are the only copy. Not owned.
    void SetRecordWriter(GridRecordWriter* writer) { writer_ = writer; }
    bool Bound() const { return writer_ != nullptr; }
    RowSaveState SaveState(int row) const { return writer_ ? writer_->SaveState(row) : RowSaveState::Saved; }
    // Changes to the rows that go through the writer when one is set.
    bool SetValue(int row, int field, std::optional<std::string_view> value);
    bool DeleteRow(int row);

    // The dataset's state: Open makes it browsable, Close empties it.
    DataState State() const { return state_; }
    bool Active() const { return state_ != DataState::Inactive; }
    bool Open();
    void Close();
    // Puts the current record into edit state; false without one.
    bool Edit();
    // Appends an empty record, makes it current and puts it into insert state.
    bool Insert();
    bool Editing() const { return state_ == DataState::Edit || state_ == DataState::Insert; }
    // Stores the record being edited: a record the user changed is reported
    // as posted. Back to browsing either way.
    void Post();
    // A value the user typed into a cell: the record goes into edit state if
    // it was browsing, takes the value and is reported modified.
    bool StoreCell(int row, int column, std::string_view text);
    // Whether the field under the column can take the text (empty clears it).
    bool CellTakes(int column, std::string_view text) const;
    // The dataset field a column shows, or -1.
    int FieldOfColumn(int column) const;

    // Appends a record as the dataset's AppendRecord does: flags read "True" or
    // "False", and the new row becomes current. False when the dataset refuses it.
    bool AppendRow(const std::vector<std::optional<std::string_view>>& cells);
    // Rows other threads appended meanwhile; only the window's thread moves
    // them into the dataset (TakeIntake, which answers how many), and it
    // states the grid's shape for the next ones (PublishShape).
    GridRowIntake& Intake() { return intake_; }
    size_t TakeIntake();
    void PublishShape();

    // The current record of the dataset is the focused row; moving it selects it alone.
    void MoveTo(int row);
    // Moves the focus alone (the selection is the caller's), storing an edit
    // of the row left and telling the container.
    void SetFocusedRow(int row);
    // The focused row is a new one of the bound recordset nobody has typed into yet.
    bool FocusedRowUntouchedNew() const;
    // Takes back such a row, as if it had not been appended; false for any other.
    bool TakeBackNewRow();
    // Deletes the selected rows; the row after the last of them becomes current.
    int DeleteSelectedRows();

    // The given runs of rows' cells under the visible columns (or the given ones),
    // tab-separated, each line ended by CR LF, optionally after a line of
    // captions. A cell holding a tab, a line break or a quote is quoted, as
    // spreadsheets read such text back.
    // Throws TextTooLarge when the text cannot have its memory.
    std::string TabSeparated(const std::vector<RowRun>& rows, bool withCaptions,
                             const std::vector<int>* columns = nullptr) const;

private:
    // Declared first so it goes last, after the dataset and the intake gave
    // their pages back: a grid that goes away leaves no spare pages behind
    // it, and the memory of its rows returns to the system.
    struct SparePagesRelease {
        ~SparePagesRelease() { FreeSpareLargePages(); }
    } sparePagesRelease_;
    std::string nullText_ = "NULL";
    GridDataset dataset_;
    GridColumns columns_;
    GridSelection selection_;
    int disableCount_ = 0;
    GridEvents* events_ = nullptr;
    GridRecordWriter* writer_ = nullptr;
    std::atomic<HWND> window_{nullptr};
    std::atomic<DWORD> windowThread_{0};
    DataState state_ = DataState::Inactive;
    // The record being edited was changed by the user since Edit or Insert.
    bool recordModified_ = false;
    bool AppendCells(const std::vector<std::optional<std::string_view>>& cells);

    std::function<void()> listener_;

    bool newRowStart_ = false;
    std::function<void()> columnsRepaint_;
    std::function<void(int)> arrived_;
    std::function<void()> bestFit_;
    GridRowIntake intake_;
    bool takingIntake_ = false;
};

}  // namespace tw::grid
