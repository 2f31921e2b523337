// The grid window ("TwDataGrid"): a header of column captions over the rows of
// its dataset, painting only the rows in view. Keyboard and mouse move the
// focused row and cell and select rows; dragging a header divider resizes a
// column; a click on a header selects its column; Ctrl+C puts the selected
// rows or columns on the clipboard as tab-separated text, and the grid's
// context menu copies them, a cell, a column or all. F2, typing, or a click on the focused cell opens the cell's editor; Enter
// stores its value (when the editor and the container accept it), Esc drops it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/grid/GridEditors.h"
#include "platform/controls/grid/GridModel.h"
#include "platform/win32/user/ObjectWindow.h"
#include "platform/win32/user/TypedCharacter.h"
#include "platform/win32/user/winuser.h"

namespace tw::grid {

class GridView final : private GridEditorHost {
public:
    // Ends an open editor before the user works elsewhere: false when its
    // value was refused and it stays open.
    bool FinishEditing();
    // True while the container hears of a key or a click the grid is still
    // handling: what it does then must not end the cell being edited.
    bool ReportingInput() const { return reportingInput_ > 0; }
    static constexpr const char* kClassName = "TwDataGrid";
    // The notification code of the WM_COMMAND the grid sends its parent when
    // it shows a new number of rows (rows came in or went), so that what
    // counts them follows the rows the grid shows.
    static constexpr WORD kRowsShown = 0x0A01;
    // Pixels either side of a header divider that grab it.
    static constexpr int kDividerGrip = 3;
    // How a row not saved to its table looks: a tint and a bar at its left.
    static constexpr COLORREF kPendingTint = RGB(255, 247, 200);
    static constexpr COLORREF kRefusedTint = RGB(255, 215, 215);
    static constexpr COLORREF kPendingMark = RGB(225, 160, 0);
    static constexpr COLORREF kRefusedMark = RGB(200, 0, 0);
    static constexpr int kSaveMarkWidth = 4;

    // Registers the window class; later calls do nothing.
    static void RegisterWindowClass();
    // The grid behind a "TwDataGrid" window, or null.
    static GridView* FromHandle(HWND hwnd);

    HWND Handle() const { return hwnd_; }
    GridModel& Model() { return *model_; }
    GridDataset& Dataset() { return model_->Dataset(); }
    GridColumns& Columns() { return model_->Columns(); }
    GridSelection& Selection() { return model_->Selection(); }
    // Shows another model (one the grid's automation object holds).
    void SetModel(std::shared_ptr<GridModel> model);

    // While controls are disabled, changes to the data do not repaint.
    void DisableControls() { model_->DisableControls(); }
    void EnableControls() { model_->EnableControls(); }
    bool ControlsDisabled() const { return model_->ControlsDisabled(); }
    // After the rows or columns change: scroll ranges, focus and painting.
    void Refresh() { model_->Changed(); }

    int RowHeight() const { return rowHeight_; }
    int HeaderHeight() const { return headerHeight_; }
    int TopRow() const { return topRow_; }
    int ScrollX() const { return scrollX_; }
    // Rows wholly in view (at least one).
    int PageRows() const;

    // Moves the focus as a click or arrow key does (without modifiers the row
    // becomes the only selected one) and scrolls it into view.
    void FocusRow(int row, bool extend = false, bool keepSelection = false);
    void SetTopRow(int row);
    void SetScrollX(int x);
    // -1 over the header, below the last row or outside the window.
    int RowAtPoint(int y) const;
    // What the copy commands take: the selected rows (or the focused one) in
    // row order, with or without a line of captions; the focused cell; the
    // focused column, caption first; every row with the captions. While
    // columns are selected, the rows and column commands take every row of
    // those columns instead.
    enum class CopyWhat { Rows, RowsWithCaptions, Cell, Column, All };
    std::string CopyText(CopyWhat what) const;
    // Puts that text on the clipboard; false when there is none or the
    // clipboard cannot be had. A text that cannot have its memory is not
    // copied: a box says what was not, and how large it was.
    bool Copy(CopyWhat what);
    // What that box says; `bytes` 0 when the size was not known yet.
    std::string CopyFailedText(CopyWhat what, size_t bytes) const;
    // The text Ctrl+C (and WM_COPY) copies: the selected rows.
    std::string SelectionText() const { return CopyText(CopyWhat::Rows); }
    bool CopySelection() { return Copy(CopyWhat::Rows); }
    // Every row selected, as Ctrl+A does.
    void SelectAll();
    // Widens or narrows each column to fit its caption and its text in the
    // first sampleRows rows (measuring every row of a large set would stall),
    // but no wider than kBestFitMaxWidth: a long text is cut at the column's
    // edge and the columns after it stay in easy reach.
    void BestFitColumns(int sampleRows = kBestFitSample);
    static constexpr int kBestFitSample = 1000;
    static constexpr int kBestFitMaxWidth = 800;

    // The column of the focused cell (a visible one), or -1 without columns.
    int FocusedColumn() const;
    void SetFocusedColumn(int column);
    // A cell's rectangle in client coordinates (it may lie outside the client).
    RECT CellRect(int row, int column) const;
    // Where a check box is drawn in its cell.
    static RECT CheckBoxRect(const RECT& cell);

    // Opens the editor of the focused cell, as F2 (byMouse false) or a click
    // does; false when the cell cannot be edited or the container refuses.
    bool OpenEditor(bool byMouse);
    GridEditor* Editor() const { return editor_.get(); }
    int EditedRow() const { return editRow_; }
    int EditedColumn() const { return editColumn_; }
    // Stores the editor's value and closes it; false (the editor stays open)
    // when the value does not fit, the container refuses it or the record
    // cannot take it.
    bool CommitEditor();
    void CancelEditor();

private:
    explicit GridView(HWND hwnd);
    ~GridView() override;
    void EditorCommit() override { CommitEditor(); }
    void EditorCancel() override { CancelEditor(); }
    void EditorButton() override;
    void CloseEditor();
    // Whether the cell is edited with a check box (its own or a lent one).
    bool IsCheckCell(int row, int column);
    // The cell's editor, lent by the lender column.
    GridEditorSetup EditorSetup(int row, int column, int lender) const;
    // A lookup without a list offers the column's distinct values, this many at most.
    static constexpr size_t kLookupValueLimit = 1000;
    std::vector<std::string> ColumnValues(int column, size_t limit) const;
    int ShiftState() const;
    void ReportMouse(int button, LPARAM lParam);
    void MoveFocusedColumn(int step);
    // Tab and Shift+Tab: the next or previous visible cell, on to the next row.
    void MoveToNextCell(int step);
    void OnModelChanged();
    static constexpr const char* kObjectProp = "tw.datagrid";
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    friend LRESULT tw::ObjectWindowProc<GridView>(const char*, HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void MeasureFont();
    void UpdateScrollBars();
    // Moves the rows waiting in the model's intake into the dataset and shows them.
    void TakeArrivedRows();
    void ShowArrivedRows(int rowsBefore);
    // Tells the parent when the number of rows shown changed (kRowsShown).
    void TellRowsShown();
    int toldRows_ = 0;
    static constexpr UINT_PTR kIntakeTimer = 0x7477;
    static constexpr UINT kIntakeBlockMs = 10;
    void ClampScroll();
    void Invalidate();
    void ScrollIntoView(int row);
    void OnPaint();
    void PaintHeader(HDC dc, const RECT& client);
    void PaintRows(HDC dc, const RECT& client);
    void PaintCell(HDC dc, int row, int column, const RECT& cell, bool selected, int field);
    // A check-box column's cells show a box, ticked when the cell holds the ticked text.
    // A box ticked (checked), crossed (grayed, a box's third state) or clear.
    static void PaintCheckBox(HDC dc, const RECT& cell, bool checked, bool grayed = false);
    static constexpr int kCheckBoxSize = 13;
    bool OnKeyDown(UINT vk);
    void OnChar(WPARAM character, LPARAM lParam);
    void OnButtonDown(int x, int y, WPARAM keys);
    // A right click on a row outside the selection makes it the selected one
    // (and its cell the focused one) before the menu comes up.
    void OnRightButtonDown(int x, int y);
    // The grid's own menu of copy commands, at a screen point.
    void ShowContextMenu(POINT screen);
    // A click on a column's header selects the column (Ctrl adds or removes
    // it, Shift takes every column from the last one clicked).
    void SelectColumnAt(int x, WPARAM keys);
    // The selected columns that are shown, left to right.
    std::vector<int> SelectedColumnsShown() const;
    void OnMouseMove(int x, int y, WPARAM keys);
    void OnScroll(int bar, int code);
    // The column whose right divider is under x in the header, or -1.
    int DividerAt(int x, int y) const;

    HWND hwnd_;
    std::shared_ptr<GridModel> model_;
    HFONT font_ = nullptr;
    int rowHeight_ = 18;
    int headerHeight_ = 20;
    int topRow_ = 0;
    int shownRows_ = 0; // rows the scroll bar counted while a load runs
    bool intakeTimer_ = false; // the block of arrived rows will be taken when it fires
    int scrollX_ = 0;
    int anchor_ = -1;
    int anchorColumn_ = -1;
    // The column being resized by its divider, and where the drag started.
    int trackColumn_ = -1;
    int trackStartX_ = 0;
    int trackStartWidth_ = 0;
    // A plain or Shift press on a row extends the selection while the button is held.
    bool dragSelecting_ = false;
    int focusedColumn_ = -1;
    std::unique_ptr<GridEditor> editor_;
    // The cell being edited: its value goes to this column even when another
    // column lends the editor.
    int editRow_ = -1;
    int editColumn_ = -1;
    // The cell's text as the editor opened on it, and whether the editor's
    // own value is being stored: a change made otherwise ends the editor.
    std::string editStartText_;
    bool storingEdit_ = false;
    int reportingInput_ = 0;
    // A character typed on a cell beyond ASCII, byte by byte, before it opens the editor.
    tw::user::TypedCharacter typed_;
};

}  // namespace tw::grid
