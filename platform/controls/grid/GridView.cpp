#include "platform/controls/grid/GridView.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/comctl/commctrl.h"
#include "platform/controls/grid/GridDispatchObject.h"
#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/user/ObjectWindow.h"
#include "platform/mfc/CException.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/menu/winmenu.h"

namespace tw::grid {

namespace gridview_detail {

bool KeyDown(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The start of a cell's text that can show in `width` pixels. A character is
// at least a pixel wide and at most four bytes, so a start of that many
// characters beyond a margin (for the line breaks a cell drops and marks of no
// width) still runs past the edge and draws, ellipsis and all, as the whole
// would: a value of many megabytes is never laid out whole to be clipped.
std::string_view ShownPart(std::string_view text, int width)
{
    constexpr size_t kMargin = 4096;
    const size_t limit = kMargin + 4 * size_t(std::max(0, width));
    if (text.size() <= limit)
        return text;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

}  // namespace gridview_detail

using gridview_detail::KeyDown;
using gridview_detail::ShownPart;
using gridview_detail::SelectedObject;

void GridView::RegisterWindowClass()
{
    static const bool registered = [] {
        // The in-place editors are standard and common controls.
        RegisterStandardControlClasses();
        InitCommonControls();
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = kClassName;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
}

GridView* GridView::FromHandle(HWND hwnd)
{
    return tw::WindowObject<GridView>(kObjectProp, hwnd);
}

GridView::GridView(HWND hwnd) : hwnd_(hwnd)
{
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    MeasureFont();
    SetModel(std::make_shared<GridModel>());
}

GridView::~GridView()
{
    editor_.reset();
    model_->SetWindow(nullptr);
    model_->SetChangeListener(nullptr);
    model_->SetColumnsRepaint(nullptr);
    model_->SetArrivedRowsHandler(nullptr);
    model_->SetBestFitHandler(nullptr);
}

void GridView::SetModel(std::shared_ptr<GridModel> model)
{
    if (!model)
        return;
    if (model_) {
        model_->SetChangeListener(nullptr);
        model_->SetColumnsRepaint(nullptr);
        model_->SetArrivedRowsHandler(nullptr);
        model_->SetBestFitHandler(nullptr);
        model_->SetWindow(nullptr);
    }
    model_ = std::move(model);
    model_->SetWindow(hwnd_);
    // A wake-up posted to a window the model had before went with that window.
    model_->Intake().WakeHandled();
    model_->SetChangeListener([this] { OnModelChanged(); });
    // Only the repaint: the scroll bars and the focus follow when the hold ends.
    model_->SetColumnsRepaint([this] { InvalidateRect(hwnd_, nullptr, FALSE); });
    model_->SetArrivedRowsHandler([this](int rowsBefore) { ShowArrivedRows(rowsBefore); });
    model_->SetBestFitHandler([this] { BestFitColumns(); });
    anchor_ = model_->Selection().Focused();
    model_->Changed();
}

LRESULT CALLBACK GridView::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return tw::ObjectWindowProc<GridView>(kObjectProp, hwnd, message, wParam, lParam);
}

LRESULT GridView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (model_ && message == GridThreadCall::Message() && lParam == 0) {
        // Rows started to wait in the intake. The first page is shown at
        // once; after that the rows are taken as one block a little later,
        // so a long load costs a wake-up and an append per block, not per row.
        if (model_->Dataset().RowCount() < std::max(PageRows(), 1) || intakeTimer_ ||
            SetTimer(hwnd_, kIntakeTimer, kIntakeBlockMs, nullptr) == 0)
            TakeArrivedRows();
        else
            intakeTimer_ = true;
        return 1;
    }
    if (message == WM_TIMER && wParam == kIntakeTimer) {
        KillTimer(hwnd_, kIntakeTimer);
        intakeTimer_ = false;
        TakeArrivedRows();
        return 0;
    }
    // A worker's call sees every row it appended before it.
    if (model_ && message == GridThreadCall::Message())
        model_->TakeIntake();
    if (message == GridThreadCall::Message()) {
        auto* call = reinterpret_cast<GridThreadCall*>(lParam);
        if (call)
            call->result = call->run();
        return 1;
    }
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painting covers the whole client
    case WM_SIZE:
        // A load holds back the repaints its rows would cause; what a new
        // size or a focus change shows is shown now.
        UpdateScrollBars();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        font_ = wParam ? reinterpret_cast<HFONT>(wParam) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        MeasureFont();
        Refresh();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE: {
        // Arrows and every other key; but with no cell being edited and no
        // new row to take back Esc is the dialog's, which closes as it does
        // from any other control.
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (!editor_ && msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE &&
            !model_->FocusedRowUntouchedNew())
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    }
    case WM_SETFOCUS:
        // A cell still being edited keeps the keys: the focus goes on to its editor.
        // Focus handed back from the editor itself stays here.
        if (editor_ && editor_->FocusWindow() != nullptr && IsWindowVisible(editor_->FocusWindow()) &&
            reinterpret_cast<HWND>(wParam) != editor_->FocusWindow() && !IsChild(hwnd_, reinterpret_cast<HWND>(wParam))) {
            SetFocus(editor_->FocusWindow());
            return 0;
        }
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        typed_.Reset();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(UINT(wParam)))
            return 0;
        break;
    case WM_CHAR:
        OnChar(wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
        if (!editor_ && RowAtPoint(GET_Y_LPARAM(lParam)) >= 0)
            OpenEditor(true);
        return 0;
    case WM_RBUTTONDOWN:
        OnRightButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONUP:
        ReportMouse(2, lParam);
        break;  // the default processing asks for the context menu
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) != hwnd_ || editor_)
            break;
        ShowContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_COPY:
        if (!editor_)
            CopySelection();
        return 0;
    case WM_COMMAND:
        if (editor_)
            editor_->OnCommand(HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
        return 0;
    case WM_LBUTTONUP:
        if (trackColumn_ >= 0 || dragSelecting_)
            ReleaseCapture();
        ReportMouse(1, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        trackColumn_ = -1;
        dragSelecting_ = false;
        return 0;
    case WM_SETCURSOR: {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd_, &pt);
        if (LOWORD(lParam) == HTCLIENT && (trackColumn_ >= 0 || DividerAt(pt.x, pt.y) >= 0)) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        break;
    }
    case WM_VSCROLL:
        if (FinishEditing())
            OnScroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        if (FinishEditing())
            OnScroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        if (FinishEditing())
            SetTopRow(topRow_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd_, message, wParam, lParam);
}

void GridView::MeasureFont()
{
    HDC dc = GetDC(hwnd_);
    if (!dc)
        return;
    TEXTMETRIC metrics{};
    {
        SelectedObject font(dc, font_);
        GetTextMetrics(dc, &metrics);
    }
    ReleaseDC(hwnd_, dc);
    if (metrics.tmHeight <= 0)
        return;
    rowHeight_ = int(metrics.tmHeight) + 4;
    headerHeight_ = int(metrics.tmHeight) + 6;
}

// A bulk load announces nothing until it ends, but the rows that have arrived
// are shown as they come, from the top: the user sees the first ones at once.
void GridView::TakeArrivedRows()
{
    if (!model_)
        return;
    // Cleared first: a row taken from here on brings a new wake-up.
    model_->Intake().WakeHandled();
    model_->TakeIntake();
}

void GridView::TellRowsShown()
{
    // Told when the rows are shown, not polled: a parent that counts them (a
    // status bar) shows the count the grid shows, and nothing runs while no
    // rows come.
    const int rows = model_->Dataset().RowCount();
    if (rows == toldRows_)
        return;
    toldRows_ = rows;
    if (HWND parent = GetParent(hwnd_))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), kRowsShown), reinterpret_cast<LPARAM>(hwnd_));
}

void GridView::ShowArrivedRows(int rowsBefore)
{
    const int rows = model_->Dataset().RowCount();
    if (rows < shownRows_)
        shownRows_ = 0;
    // Rows below the page change nothing that shows but the scroll bar, which
    // follows the count in steps of a quarter: a million rows cost a few dozen updates.
    // The page ends with the row its bottom edge cuts, drawn too: the focus
    // moving on from it to the last row is a change that shows.
    const bool onPage = rowsBefore <= topRow_ + PageRows() + 1;
    if (!onPage && rows < shownRows_ + shownRows_ / 4)
        return;
    shownRows_ = rows;
    UpdateScrollBars();
    if (onPage) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        TellRowsShown();
    }
}

void GridView::OnModelChanged()
{
    // The edited cell went away under the editor (rows deleted, dataset closed).
    if (editor_ && (editRow_ >= model_->Dataset().RowCount() || !model_->Active()))
        CloseEditor();
    // The container stored a value of its own into the cell being edited (a
    // dialog the cell's button opened): the editor's older text must not
    // overwrite it when the editor closes.
    if (editor_ && !storingEdit_) {
        const int field = model_->FieldOfColumn(editColumn_);
        if (field >= 0 && model_->Dataset().Text(editRow_, field) != editStartText_)
            CloseEditor();
    }
    // Shift extends from the focused row when it is the only one selected,
    // also when the rows arrived or the container moved the focus (MoveTo).
    const GridSelection& selection = model_->Selection();
    if (anchor_ >= model_->Dataset().RowCount() || anchor_ < 0 ||
        (selection.Count() == 1 && selection.IsSelected(selection.Focused())))
        anchor_ = selection.Focused();
    UpdateScrollBars();
    if (model_->Selection().Focused() >= 0)
        ScrollIntoView(model_->Selection().Focused());
    // A row appended for typing is typed from its first cell on.
    if (model_->TakeNewRowStart()) {
        const std::vector<int> shown = model_->Columns().VisibleIndexes();
        if (!shown.empty()) {
            focusedColumn_ = shown.front();
            MoveFocusedColumn(0);
        }
    }
    Invalidate();
    TellRowsShown();
}

int GridView::PageRows() const
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int height = client.bottom - headerHeight_;
    return std::max(1, height / rowHeight_);
}

void GridView::ClampScroll()
{
    const int maxTop = std::max(0, model_->Dataset().RowCount() - PageRows());
    topRow_ = std::clamp(topRow_, 0, maxTop);
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int maxX = std::max(0, model_->Columns().TotalWidth() - int(client.right));
    scrollX_ = std::clamp(scrollX_, 0, maxX);
}

void GridView::UpdateScrollBars()
{
    ClampScroll();
    RECT client{};
    GetClientRect(hwnd_, &client);

    SCROLLINFO vertical{};
    vertical.cbSize = sizeof vertical;
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    vertical.nMax = std::max(0, model_->Dataset().RowCount() - 1);
    vertical.nPage = UINT(PageRows());
    vertical.nPos = topRow_;
    SetScrollInfo(hwnd_, SB_VERT, &vertical, TRUE);

    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    horizontal.nMax = std::max(0, model_->Columns().TotalWidth() - 1);
    horizontal.nPage = UINT(std::max<LONG>(0, client.right));
    horizontal.nPos = scrollX_;
    SetScrollInfo(hwnd_, SB_HORZ, &horizontal, TRUE);
}

// Changes of the data wait while the controls are disabled (the model holds
// them back), but what the user does (keys, clicks, scrolling) shows at once,
// also while a load is running or paused.
void GridView::Invalidate()
{
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void GridView::SetTopRow(int row)
{
    const int before = topRow_;
    topRow_ = row;
    ClampScroll();
    if (topRow_ == before)
        return;
    SetScrollPos(hwnd_, SB_VERT, topRow_, TRUE);
    Invalidate();
}

void GridView::SetScrollX(int x)
{
    const int before = scrollX_;
    scrollX_ = x;
    ClampScroll();
    if (scrollX_ == before)
        return;
    SetScrollPos(hwnd_, SB_HORZ, scrollX_, TRUE);
    Invalidate();
}

void GridView::ScrollIntoView(int row)
{
    if (row < topRow_)
        SetTopRow(row);
    else if (row >= topRow_ + PageRows())
        SetTopRow(row - PageRows() + 1);
}

void GridView::FocusRow(int row, bool extend, bool keepSelection)
{
    if (model_->Dataset().RowCount() == 0)
        return;
    row = std::clamp(row, 0, model_->Dataset().RowCount() - 1);
    model_->SetFocusedRow(row);
    if (extend) {
        if (anchor_ < 0)
            anchor_ = row;
        model_->Selection().Clear();
        model_->Selection().SelectRange(anchor_, row);
    } else if (!keepSelection) {
        model_->Selection().Clear();
        model_->Selection().Select(row);
        anchor_ = row;
    }
    ScrollIntoView(row);
    Invalidate();
}

int GridView::RowAtPoint(int y) const
{
    if (y < headerHeight_)
        return -1;
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (y >= client.bottom)
        return -1;
    const int row = topRow_ + (y - headerHeight_) / rowHeight_;
    return row < model_->Dataset().RowCount() ? row : -1;
}

int GridView::DividerAt(int x, int y) const
{
    if (y < 0 || y >= headerHeight_)
        return -1;
    // The rightmost match wins, so a column narrowed to nothing can still be widened.
    int right = -scrollX_;
    int found = -1;
    for (int i : model_->Columns().VisibleIndexes()) {
        right += model_->Columns().Item(i)->width;
        if (x >= right - kDividerGrip && x <= right + kDividerGrip)
            found = i;
    }
    return found;
}

void GridView::ReportMouse(int button, LPARAM lParam)
{
    ++reportingInput_;
    model_->Events().Mouse(button, ShiftState(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    --reportingInput_;
}

int GridView::ShiftState() const
{
    return (KeyDown(VK_SHIFT) ? 1 : 0) | (KeyDown(VK_CONTROL) ? 2 : 0) | (KeyDown(VK_MENU) ? 4 : 0);
}

bool GridView::OnKeyDown(UINT key)
{
    int reported = int(key);
    ++reportingInput_;
    model_->Events().Key(reported, ShiftState());
    --reportingInput_;
    if (reported == 0)
        return true;  // the container took the key
    const UINT vk = UINT(reported);
    if (editor_ && !editor_->FocusWindow() && editor_->OnKey(vk)) {
        Invalidate();
        return true;
    }
    if (editor_ && !FinishEditing())
        return true;
    const bool shift = KeyDown(VK_SHIFT);
    const bool ctrl = KeyDown(VK_CONTROL);
    const int focused = model_->Selection().Focused();
    const int last = model_->Dataset().RowCount() - 1;
    auto move = [&](int row) { FocusRow(row, shift, ctrl && !shift); };
    switch (vk) {
    case VK_UP: move(focused - 1); return true;
    case VK_DOWN: move(focused + 1); return true;
    case VK_PRIOR: move(focused - PageRows()); return true;
    case VK_NEXT: move(focused + PageRows()); return true;
    // Home and End go to the first and the last row, in the focused column;
    // with Ctrl to the first and the last cell, in the first and the last column.
    case VK_HOME:
        FocusRow(0, shift);
        if (ctrl)
            MoveFocusedColumn(-model_->Columns().Count());
        return true;
    case VK_END:
        FocusRow(last, shift);
        if (ctrl)
            MoveFocusedColumn(model_->Columns().Count());
        return true;
    case VK_LEFT: MoveFocusedColumn(-1); return true;
    case VK_RIGHT: MoveFocusedColumn(1); return true;
    case VK_TAB: MoveToNextCell(shift ? -1 : 1); return true;
    case VK_F2: OpenEditor(false); return true;
    // Esc takes back a new row nobody typed into; on any other row it is not the grid's.
    case VK_ESCAPE: return model_->TakeBackNewRow();
    case VK_SPACE:
        if (ctrl && focused >= 0) {
            model_->Selection().Toggle(focused);
            anchor_ = focused;
            Invalidate();
        } else if (!shift && focused >= 0 && IsCheckCell(focused, FocusedColumn()) && OpenEditor(false)) {
            // Space ticks or clears the focused check box, as a click on it does.
            editor_->OnClick();
            CommitEditor();
            Invalidate();
        }
        return true;
    case 'A':
        if (ctrl && last >= 0) {
            SelectAll();
            return true;
        }
        return false;
    case 'C':
    case VK_INSERT:
        if (ctrl) {
            CopySelection();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void GridView::OnChar(WPARAM character, LPARAM lParam)
{
    // Typing on a cell starts editing it with what was typed; a blank selects rows instead.
    if (editor_ || character <= ' ' || character == 0x7F || KeyDown(VK_CONTROL))
        return;
    // A character beyond ASCII comes as its bytes, all posted here before the
    // first could open the editor: the editor opens once it is whole, and takes all.
    if (!typed_.Add(character))
        return;
    if (OpenEditor(false) && editor_->FocusWindow()) {
        if (character > 0xFF) {
            SendMessage(editor_->FocusWindow(), WM_CHAR, character, lParam);
            return;
        }
        for (const unsigned char byte : typed_.Utf8())
            SendMessage(editor_->FocusWindow(), WM_CHAR, byte, lParam);
    }
}

void GridView::OnButtonDown(int x, int y, WPARAM keys)
{
    const int row = RowAtPoint(y);
    const int column = y >= headerHeight_ ? model_->Columns().AtX(x + scrollX_) : -1;
    // The click that brings the keyboard to the grid only focuses it: the
    // keys that follow move through the rows, not through a cell's text.
    const HWND focus = GetFocus();
    const bool hadKeyboard = focus != nullptr && (focus == hwnd_ || IsChild(hwnd_, focus));
    if (editor_) {
        if (row == editRow_ && column == editColumn_ && !editor_->FocusWindow()) {
            editor_->OnClick();
            Invalidate();
            return;
        }
        if (!FinishEditing())
            return;
    }
    if (GetFocus() != hwnd_)
        SetFocus(hwnd_);
    const int divider = DividerAt(x, y);
    if (divider >= 0) {
        trackColumn_ = divider;
        trackStartX_ = x;
        trackStartWidth_ = model_->Columns().Item(divider)->width;
        SetCapture(hwnd_);
        return;
    }
    if (y >= 0 && y < headerHeight_) {
        SelectColumnAt(x, keys);
        return;
    }
    if (row < 0)
        return;
    const bool onFocusedCell =
        hadKeyboard && row == model_->Selection().Focused() && column >= 0 && column == FocusedColumn();
    if (column >= 0)
        focusedColumn_ = column;
    if (!(keys & (MK_CONTROL | MK_SHIFT)) && IsCheckCell(row, column)) {
        // A check box is ticked by the click that reaches it, focused or not,
        // and the tick is stored at once: there is nothing more to type.
        if (!onFocusedCell)
            FocusRow(row);
        // A check box lent to a cell of another kind is ticked on the box
        // only: a click beside it just focuses the cell.
        const RECT box = CheckBoxRect(CellRect(row, column));
        const POINT at{x, y};
        if (model_->Columns().Item(column)->editor != EditorKind::Check && !PtInRect(&box, at)) {
            Invalidate();
            return;
        }
        if (OpenEditor(true)) {
            editor_->OnClick();
            CommitEditor();
            Invalidate();
        }
        return;
    }
    if (onFocusedCell && !(keys & (MK_CONTROL | MK_SHIFT))) {
        if (OpenEditor(true)) {
            if (!editor_->FocusWindow())
                editor_->OnClick();  // a click ticks a check box at once
            Invalidate();
            return;
        }
    }
    if (keys & MK_CONTROL) {
        model_->Selection().Toggle(row);
        anchor_ = row;
        FocusRow(row, false, true);
        return;
    }
    FocusRow(row, (keys & MK_SHIFT) != 0);
    dragSelecting_ = true;
    SetCapture(hwnd_);
}

void GridView::SelectColumnAt(int x, WPARAM keys)
{
    const int column = model_->Columns().AtX(x + scrollX_);
    if (column < 0)
        return;
    GridSelection& selection = model_->Selection();
    if (keys & MK_CONTROL) {
        selection.ToggleColumn(column);
        anchorColumn_ = column;
    } else if ((keys & MK_SHIFT) && selection.IsColumnSelected(anchorColumn_)) {
        // Every column shown between the anchor and this one, from the anchor.
        const std::vector<int> shown = model_->Columns().VisibleIndexes();
        const auto from = std::find(shown.begin(), shown.end(), anchorColumn_);
        const auto to = std::find(shown.begin(), shown.end(), column);
        if (from == shown.end() || to == shown.end())
            return;
        selection.Clear();
        const int step = from <= to ? 1 : -1;
        for (auto it = from;; it += step) {
            selection.SelectColumn(*it);
            if (it == to)
                break;
        }
    } else {
        selection.Clear();
        selection.SelectColumn(column);
        anchorColumn_ = column;
    }
    focusedColumn_ = column;
    Invalidate();
}

std::vector<int> GridView::SelectedColumnsShown() const
{
    std::vector<int> columns;
    for (int c : model_->Columns().VisibleIndexes())
        if (model_->Selection().IsColumnSelected(c))
            columns.push_back(c);
    return columns;
}

void GridView::OnMouseMove(int x, int y, WPARAM keys)
{
    if (!(keys & MK_LBUTTON))
        return;
    if (dragSelecting_) {
        // Above or below the rows the drag reaches on, a row per move, scrolling as it goes.
        const int focused = model_->Selection().Focused();
        int row = RowAtPoint(y);
        if (y < headerHeight_)
            row = focused - 1;
        else if (row < 0)
            row = std::min(focused + 1, topRow_ + PageRows());
        if (row != focused)
            FocusRow(row, true);
        return;
    }
    if (trackColumn_ < 0)
        return;
    model_->Columns().SetWidth(trackColumn_, trackStartWidth_ + (x - trackStartX_));
    UpdateScrollBars();
    Invalidate();
}

void GridView::OnScroll(int bar, int code)
{
    const bool vertical = bar == SB_VERT;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int line = vertical ? 1 : 20;
    const int page = vertical ? PageRows() : std::max<int>(1, client.right);
    const int position = vertical ? topRow_ : scrollX_;
    int target = position;
    switch (code) {
    case SB_LINEUP: target -= line; break;
    case SB_LINEDOWN: target += line; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = vertical ? model_->Dataset().RowCount() : model_->Columns().TotalWidth(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(hwnd_, bar, &info))
            target = info.nTrackPos;
        break;
    }
    default: return;
    }
    if (vertical)
        SetTopRow(target);
    else
        SetScrollX(target);
}

void GridView::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (!dc)
        return;
    // Only the frame needed painting (a scroll bar that grew while rows arrive).
    if (IsRectEmpty(&ps.rcPaint)) {
        EndPaint(hwnd_, &ps);
        return;
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    {
        SelectedObject font(dc, font_);
        PaintRows(dc, client);
        PaintHeader(dc, client);
    }
    EndPaint(hwnd_, &ps);
}

void GridView::PaintHeader(HDC dc, const RECT& client)
{
    RECT band{0, 0, client.right, headerHeight_};
    FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int left = -scrollX_;
    for (int i : model_->Columns().VisibleIndexes()) {
        if (left >= client.right)
            break;
        const GridColumn& column = *model_->Columns().Item(i);
        RECT cell{left, 0, left + column.width, headerHeight_};
        left = cell.right;
        if (cell.right <= 0)
            continue;
        // A selected column's header is drawn pressed in.
        const bool pressed = model_->Selection().IsColumnSelected(i);
        DrawEdge(dc, &cell, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        RECT text{cell.left + 4, cell.top, cell.right - 4, cell.bottom};
        if (pressed)
            OffsetRect(&text, 1, 1);
        DrawText(dc, column.caption.c_str(), int(column.caption.size()), &text,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void GridView::PaintRows(HDC dc, const RECT& client)
{
    RECT body{0, headerHeight_, client.right, client.bottom};
    FillRect(dc, &body, GetSysColorBrush(COLOR_WINDOW));
    const HBRUSH lineBrush = GetSysColorBrush(COLOR_BTNFACE);
    const bool hasFocus = GetFocus() == hwnd_;
    const int totalWidth = model_->Columns().TotalWidth() - scrollX_;
    const std::vector<int> shown = model_->Columns().VisibleIndexes();
    std::vector<int> fieldOf;
    for (int c : shown)
        fieldOf.push_back(model_->FieldOfColumn(c));
    const int focusedColumn = FocusedColumn();

    for (int row = topRow_, y = headerHeight_; row < model_->Dataset().RowCount() && y < client.bottom; ++row, y += rowHeight_) {
        const bool selected = model_->Selection().IsSelected(row);
        RECT line{0, y, std::min<int>(totalWidth, client.right), y + rowHeight_};
        const RowSaveState saveState = model_->SaveState(row);
        if (selected) {
            FillRect(dc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
        } else if (saveState != RowSaveState::Saved) {
            // A row the table does not hold as shown is tinted: yellow to be saved, red refused.
            HBRUSH tint = CreateSolidBrush(saveState == RowSaveState::Refused ? kRefusedTint : kPendingTint);
            FillRect(dc, &line, tint);
            DeleteObject(tint);
        }
        int left = -scrollX_;
        for (size_t i = 0; i < shown.size() && left < client.right; ++i) {
            const int width = model_->Columns().Item(shown[i])->width;
            RECT cell{left, y, left + width - 1, y + rowHeight_ - 1};
            left += width;
            if (cell.right < 0)
                continue;
            const bool inColumn = !selected && model_->Selection().IsColumnSelected(shown[i]);
            if (inColumn)
                FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
            PaintCell(dc, row, shown[i], cell, selected || inColumn, fieldOf[i]);
            RECT vertical{cell.right, y, cell.right + 1, y + rowHeight_};
            FillRect(dc, &vertical, lineBrush);
            if (hasFocus && row == model_->Selection().Focused() && shown[i] == focusedColumn) {
                RECT focus = cell;
                DrawFocusRect(dc, &focus);
            }
        }
        RECT horizontal{0, y + rowHeight_ - 1, line.right, y + rowHeight_};
        FillRect(dc, &horizontal, lineBrush);
        if (saveState != RowSaveState::Saved) {
            // Also on a selected row, a bar at its left edge keeps the mark in sight.
            RECT bar{0, y, std::min<int>(kSaveMarkWidth, line.right), y + rowHeight_ - 1};
            HBRUSH mark = CreateSolidBrush(saveState == RowSaveState::Refused ? kRefusedMark : kPendingMark);
            FillRect(dc, &bar, mark);
            DeleteObject(mark);
        }
    }
}

RECT GridView::CheckBoxRect(const RECT& cell)
{
    const int size = std::min<int>(kCheckBoxSize, cell.bottom - cell.top);
    const int top = cell.top + (cell.bottom - cell.top - size) / 2;
    return RECT{cell.left + 2, top, cell.left + 2 + size, top + size};
}

void GridView::PaintCheckBox(HDC dc, const RECT& cell, bool checked, bool grayed)
{
    const int size = std::min<int>(kCheckBoxSize, cell.bottom - cell.top);
    RECT box = CheckBoxRect(cell);
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0));
    if (!grayed || size < 8)
        return;
    // The third state: a red cross inside the box's frame, unlike any tick.
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(192, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    const int inset = 4;
    MoveToEx(dc, box.left + inset, box.top + inset, nullptr);
    LineTo(dc, box.right - inset, box.bottom - inset);
    MoveToEx(dc, box.right - inset - 1, box.top + inset, nullptr);
    LineTo(dc, box.left + inset - 1, box.bottom - inset);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void GridView::PaintCell(HDC dc, int row, int column, const RECT& cell, bool selected, int field)
{
    GridCellDraw draw;
    draw.row = row;
    draw.column = column;
    draw.rect = cell;
    draw.selected = selected;
    draw.focused = row == model_->Selection().Focused();
    draw.background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    draw.textColor = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const bool drawnEditor = editor_ && !editor_->FocusWindow() && row == editRow_ && column == editColumn_;
    const int cellWidth = int(cell.right - cell.left);
    draw.text = drawnEditor ? std::string(ShownPart(editor_->Text(), cellWidth))
                            : std::string(ShownPart(model_->Dataset().Text(row, field), cellWidth));
    // A null cell reads NULL in the disabled text colour, so that no text
    // looks like it; a grid the user fills in shows it empty.
    if (!drawnEditor && model_->Dataset().IsNull(row, field)) {
        draw.text = model_->NullText();
        if (!selected)
            draw.textColor = GetSysColor(COLOR_GRAYTEXT);
    }
    if (model_->Events().WantsCustomDraw())
        model_->Events().CustomDrawCell(draw);
    if (draw.done) {
        HBRUSH brush = CreateSolidBrush(draw.background);
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
    }
    const GridColumn& shown = *model_->Columns().Item(column);
    if (shown.editor == EditorKind::Check && !draw.done) {
        PaintCheckBox(dc, cell, draw.text == shown.checkedText,
                      !shown.grayedText.empty() && draw.text == shown.grayedText);
        return;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, draw.textColor);
    RECT textRect{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
    const UINT align = draw.alignment == 1 ? DT_RIGHT : draw.alignment == 2 ? DT_CENTER : DT_LEFT;
    // A cell shows on one line: its line breaks read as blanks between its lines.
    const std::string visible = LineBreaksAs(ShownPart(draw.text, cellWidth), " ");
    DrawText(dc, visible.data(), int(visible.size()), &textRect,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
}

void GridView::BestFitColumns(int sampleRows)
{
    HDC dc = GetDC(hwnd_);
    if (!dc)
        return;
    {
        SelectedObject font(dc, font_);
        auto extent = [&](std::string_view text) {
            SIZE size{};
            // Only as much as can reach the widest a column is made.
            const std::string shown = LineBreaksAs(ShownPart(text, kBestFitMaxWidth), " ");
            GetTextExtentPoint32(dc, shown.data(), int(shown.size()), &size);
            return int(size.cx);
        };
        GridColumns& columns = model_->Columns();
        const GridDataset& dataset = model_->Dataset();
        const int rows = std::min(sampleRows, dataset.RowCount());
        for (int c = 0; c < columns.Count(); ++c) {
            GridColumn& column = *columns.Item(c);
            const int field = dataset.FieldIndex(column.fieldName);
            // Room for the header's raised edge and the cell's text margins.
            int widest = extent(column.caption) + 8;
            // A null cell reads NULL, which must fit as any text does. Once
            // one cell needs the widest a column is made, the rest cannot
            // change it.
            for (int row = 0; row < rows && widest < kBestFitMaxWidth; ++row)
                widest = std::max(widest, extent(dataset.IsNull(row, field) ? std::string_view(model_->NullText())
                                                                            : dataset.Text(row, field)) + 5);
            columns.SetWidth(c, std::min(widest, kBestFitMaxWidth));
        }
    }
    ReleaseDC(hwnd_, dc);
    UpdateScrollBars();
    Invalidate();
}

std::string GridView::CopyText(CopyWhat what) const
{
    const int focused = model_->Selection().Focused();
    const int count = model_->Dataset().RowCount();
    const std::vector<RowRun> every = count > 0 ? std::vector<RowRun>{{0, count - 1}} : std::vector<RowRun>{};
    // Columns picked by their headers: every row of them, in the order shown.
    const std::vector<int> pickedColumns = SelectedColumnsShown();
    if (!pickedColumns.empty() && what != CopyWhat::Cell && what != CopyWhat::All)
        return model_->TabSeparated(every, what != CopyWhat::Rows, &pickedColumns);
    switch (what) {
    case CopyWhat::Rows:
    case CopyWhat::RowsWithCaptions: {
        std::vector<RowRun> rows = model_->Selection().Ascending();
        if (rows.empty() && focused >= 0)
            rows.push_back({focused, focused});
        return model_->TabSeparated(rows, what == CopyWhat::RowsWithCaptions);
    }
    case CopyWhat::All: return model_->TabSeparated(every, true);
    case CopyWhat::Cell:
    case CopyWhat::Column: break;
    }
    const int column = FocusedColumn();
    if (column < 0)
        return std::string();
    const std::vector<int> columns{column};
    if (what == CopyWhat::Cell) {
        if (focused < 0)
            return std::string();
        // One value, as it reads, with no line end after it.
        const GridColumn* item = model_->Columns().Item(column);
        return std::string(model_->Dataset().Text(focused, model_->Dataset().FieldIndex(item->fieldName)));
    }
    return model_->TabSeparated(every, true, &columns);
}

namespace {

// Bytes as a person reads them: in KB under ten MB, else in MB.
std::string CopySizeText(size_t bytes)
{
    constexpr size_t kKB = 1024;
    return bytes < 10 * kKB * kKB ? std::to_string((bytes + kKB - 1) / kKB) + " KB"
                                  : std::to_string((bytes + kKB * kKB / 2) / (kKB * kKB)) + " MB";
}

}  // namespace

std::string GridView::CopyFailedText(CopyWhat what, size_t bytes) const
{
    std::string copied;
    if (what == CopyWhat::Cell) {
        copied = "The cell";
    } else {
        const bool everyRow = what == CopyWhat::All || what == CopyWhat::Column || !SelectedColumnsShown().empty();
        const int focused = model_->Selection().Focused();
        const int rows = everyRow ? model_->Dataset().RowCount()
                                  : std::max(model_->Selection().Count(), focused >= 0 ? 1 : 0);
        copied = (what == CopyWhat::All ? "All " : "The ") + std::to_string(rows) + " row(s)" +
                 (everyRow ? "" : " selected");
    }
    std::string text = copied + " could not be copied: there was not enough memory";
    if (bytes > 0)
        text += " for their text, " + CopySizeText(bytes);
    return text + ". The clipboard holds what it held before.";
}

bool GridView::Copy(CopyWhat what)
{
    // The text and the clipboard's block are made before the clipboard is
    // emptied: a copy that cannot have its memory says so and leaves the
    // clipboard as it was.
    std::string text;
    HGLOBAL memory = nullptr;
    try {
        text = CopyText(what);
        if (text.empty())
            return false;
        memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        if (memory == nullptr)
            throw TextTooLarge(text.size() + 1);
    } catch (const std::bad_alloc& e) {
        const auto* tooLarge = dynamic_cast<const TextTooLarge*>(&e);
        const size_t bytes = tooLarge != nullptr ? tooLarge->Bytes() : 0;
        std::string().swap(text);
        tw::ShowErrorBox(CopyFailedText(what, bytes).c_str(), MB_OK | MB_ICONSTOP, 0);
        return false;
    }
    bool written = false;
    if (void* bytes = GlobalLock(memory)) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        written = true;
    }
    // Let go before placing it, which hands the text to the desktop: a copy of
    // every row of a large result is then held twice at most, not three times.
    std::string().swap(text);
    if (!written || !OpenClipboard(hwnd_)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_TEXT, memory) != nullptr;
    if (!placed)
        GlobalFree(memory);
    CloseClipboard();
    // A text the clipboard (or the desktop behind it) did not take: the
    // program's failure beep, as its editors give for a failed edit.
    if (!placed)
        MessageBeep(static_cast<UINT>(-1));
    return placed;
}

void GridView::SelectAll()
{
    const int last = model_->Dataset().RowCount() - 1;
    if (last < 0)
        return;
    model_->Selection().Clear();
    model_->Selection().SelectRange(0, last);
    Invalidate();
}

void GridView::OnRightButtonDown(int x, int y)
{
    if (!FinishEditing())
        return;
    if (GetFocus() != hwnd_)
        SetFocus(hwnd_);
    if (y >= 0 && y < headerHeight_) {
        // The menu then copies the columns under the pointer: the one clicked
        // joins none that was not selected.
        const int column = model_->Columns().AtX(x + scrollX_);
        if (column >= 0 && !model_->Selection().IsColumnSelected(column))
            SelectColumnAt(x, 0);
        return;
    }
    const int row = RowAtPoint(y);
    if (row < 0)
        return;
    const int column = model_->Columns().AtX(x + scrollX_);
    if (column >= 0)
        focusedColumn_ = column;
    if (!model_->Selection().IsSelected(row))
        FocusRow(row);
    else
        Invalidate();
}

void GridView::ShowContextMenu(POINT screen)
{
    enum : UINT { kCopy = 1, kCopyWithCaptions, kCopyCell, kCopyColumn, kCopyAll, kSelectAll };
    const bool hasRows = model_->Dataset().RowCount() > 0;
    const UINT rowItems = hasRows ? MF_STRING : MF_STRING | MF_GRAYED;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenu(menu, rowItems, kCopy, "&Copy\tCtrl+C");
    AppendMenu(menu, rowItems, kCopyWithCaptions, "Copy with &Headers");
    AppendMenu(menu, rowItems, kCopyCell, "Copy C&ell");
    AppendMenu(menu, rowItems, kCopyColumn, "Copy C&olumn");
    AppendMenu(menu, rowItems, kCopyAll, "Copy &All");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, rowItems, kSelectAll, "Select A&ll\tCtrl+A");
    if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: at the focused cell.
        const RECT cell = CellRect(std::max(0, model_->Selection().Focused()), std::max(0, FocusedColumn()));
        screen = POINT{cell.left, cell.bottom};
        ClientToScreen(hwnd_, &screen);
    }
    const UINT chosen = UINT(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                            screen.x, screen.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    switch (chosen) {
    case kCopy: Copy(CopyWhat::Rows); break;
    case kCopyWithCaptions: Copy(CopyWhat::RowsWithCaptions); break;
    case kCopyCell: Copy(CopyWhat::Cell); break;
    case kCopyColumn: Copy(CopyWhat::Column); break;
    case kCopyAll: Copy(CopyWhat::All); break;
    case kSelectAll: SelectAll(); break;
    default: break;
    }
}

int GridView::FocusedColumn() const
{
    const GridColumn* column = model_->Columns().Item(focusedColumn_);
    if (column && column->visible)
        return focusedColumn_;
    const std::vector<int> shown = model_->Columns().VisibleIndexes();
    return shown.empty() ? -1 : shown.front();
}

void GridView::SetFocusedColumn(int column)
{
    const GridColumn* item = model_->Columns().Item(column);
    if (!item || !item->visible)
        return;
    focusedColumn_ = column;
    Invalidate();
}

void GridView::MoveFocusedColumn(int step)
{
    const std::vector<int> shown = model_->Columns().VisibleIndexes();
    auto at = std::find(shown.begin(), shown.end(), FocusedColumn());
    if (at == shown.end())
        return;
    const int index = std::clamp(int(at - shown.begin()) + step, 0, int(shown.size()) - 1);
    focusedColumn_ = shown[size_t(index)];
    // Keep the focused cell in view horizontally.
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int left = model_->Columns().Left(focusedColumn_);
    const int right = left + model_->Columns().Item(focusedColumn_)->width;
    if (left < scrollX_)
        SetScrollX(left);
    else if (right > scrollX_ + client.right)
        SetScrollX(right - client.right);
    Invalidate();
}

void GridView::MoveToNextCell(int step)
{
    // Row by row: past the last cell of a row comes the first of the next.
    const std::vector<int> shown = model_->Columns().VisibleIndexes();
    int row = model_->Selection().Focused();
    if (shown.empty() || row < 0)
        return;
    auto at = std::find(shown.begin(), shown.end(), FocusedColumn());
    int index = (at == shown.end() ? 0 : int(at - shown.begin())) + step;
    if (index >= int(shown.size())) {
        if (row >= model_->Dataset().RowCount() - 1)
            return;
        ++row;
        index = 0;
    } else if (index < 0) {
        if (row <= 0)
            return;
        --row;
        index = int(shown.size()) - 1;
    }
    if (row != model_->Selection().Focused())
        FocusRow(row);
    SetFocusedColumn(shown[size_t(index)]);
    MoveFocusedColumn(0);
}

RECT GridView::CellRect(int row, int column) const
{
    const GridColumn* item = model_->Columns().Item(column);
    const int left = model_->Columns().Left(column) - scrollX_;
    const int top = headerHeight_ + (row - topRow_) * rowHeight_;
    return RECT{left, top, left + (item ? item->width : 0) - 1, top + rowHeight_ - 1};
}

std::vector<std::string> GridView::ColumnValues(int column, size_t limit) const
{
    const int field = model_->FieldOfColumn(column);
    std::set<std::string> values;
    for (int row = 0; field >= 0 && row < model_->Dataset().RowCount() && values.size() < limit; ++row) {
        if (!model_->Dataset().IsNull(row, field))
            values.emplace(model_->Dataset().Text(row, field));
    }
    return std::vector<std::string>(values.begin(), values.end());
}

bool GridView::IsCheckCell(int row, int column)
{
    const GridColumn* own = model_->Columns().Item(column);
    if (!model_->Active() || row < 0 || !own || !own->editable)
        return false;
    int lender = column;
    model_->Events().EditColumn(row, lender, true);
    const GridColumn* editing = model_->Columns().Item(lender);
    return (editing != nullptr ? editing : own)->editor == EditorKind::Check;
}

GridEditorSetup GridView::EditorSetup(int row, int column, int lender) const
{
    GridEditorSetup setup;
    setup.parent = hwnd_;
    setup.rect = CellRect(row, column);
    setup.font = font_;
    setup.text = std::string(model_->Dataset().Text(row, model_->FieldOfColumn(column)));
    setup.column = *model_->Columns().Item(lender);
    if (setup.column.editor == EditorKind::Lookup && setup.column.pickList.empty())
        setup.lookupValues = ColumnValues(column, kLookupValueLimit);
    return setup;
}

bool GridView::OpenEditor(bool byMouse)
{
    if (editor_)
        return true;
    const int row = model_->Selection().Focused();
    const int column = FocusedColumn();
    const GridColumn* own = model_->Columns().Item(column);
    if (!model_->Active() || row < 0 || row >= model_->Dataset().RowCount() || !own || !own->editable)
        return false;
    int lender = column;
    model_->Events().EditColumn(row, lender, byMouse);
    if (!model_->Columns().Item(lender))
        lender = column;
    if (!model_->Events().Editing(row))
        return false;
    // The handlers may have changed the columns (made this one read-only).
    own = model_->Columns().Item(column);
    if (!own || !own->editable || !model_->Columns().Item(lender) || row >= model_->Dataset().RowCount())
        return false;
    ScrollIntoView(row);
    editRow_ = row;
    editColumn_ = column;
    const GridEditorSetup setup = EditorSetup(row, column, lender);
    editStartText_ = setup.text;
    editor_ = GridEditor::Create(*this, setup);
    if (!editor_) {
        editRow_ = editColumn_ = -1;
        return false;
    }
    // A pick list's arrow is its cell's button: opening one is pressing it.
    if (editor_->Kind() == EditorKind::PickList)
        EditorButton();
    Invalidate();
    return true;
}

bool GridView::CommitEditor()
{
    if (!editor_)
        return true;
    std::string text = editor_->Text();
    auto fits = [this](const std::string& typed) {
        return editor_->Accepts(typed) && model_->CellTakes(editColumn_, typed);
    };
    if (!model_->Events().Validate(editColumn_, editRow_, text, fits(text)))
        return false;
    // A text the container mended must fit as well as one typed; a handler
    // that asked the user may have seen the editor go meanwhile.
    if (!editor_ || !fits(text))
        return false;
    storingEdit_ = true;
    const bool stored = model_->StoreCell(editRow_, editColumn_, text);
    storingEdit_ = false;
    if (!stored)
        return false;
    CloseEditor();
    return true;
}

void GridView::CancelEditor()
{
    CloseEditor();
}

void GridView::CloseEditor()
{
    if (!editor_)
        return;
    const bool hadFocus = editor_->FocusWindow() && GetFocus() == editor_->FocusWindow();
    if (hadFocus)
        SetFocus(hwnd_);
    editor_.reset();
    editRow_ = editColumn_ = -1;
    Invalidate();
}

bool GridView::FinishEditing()
{
    return !editor_ || CommitEditor();
}

void GridView::EditorButton()
{
    if (editor_)
        model_->Events().CellButton(editColumn_, editRow_);
}

}  // namespace tw::grid
