/*
 * Implements the list view. rows_ holds each item's cells (indexed by sub-item), state bits,
 * image, indent and lParam. columns_ mirrors a child header window, whose widths and display order
 * the geometry reads. View state is focused_, selectionMark_, top_ (the first visible row) and
 * scrollX_. Every state change goes through ChangeState, so the parent can veto it through
 * LVN_ITEMCHANGING. Callback text and images are fetched through LVN_GETDISPINFO. Notifications
 * let the parent run code, so methods check Valid again after sending one. Input covers keys,
 * type-ahead search, clicks with drag detection, and a label edit started by a timer.
 */
#include "platform/comctl/ListView.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <strings.h>

#include "platform/comctl/ControlClasses.h"
#include "platform/comctl/ControlPaint.h"
#include "platform/win32/kernel/Locale.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace tw::comctl {

namespace detail_listview {
// Property name under which ListViewProc finds this window's ListView through ObjectWindowProc.
constexpr const char* kListProp = "tw.comctl.listview";
// Gap around the first column's label and between its images.
constexpr int kListLabelPadding = 2;
// Horizontal inset of text in the sub-item columns.
constexpr int kListCellMargin = 6;
// Width reserved for a check box, and the minimum row height when check boxes are shown.
constexpr int kListCheckSize = 16;
// Size of the buffer passed to the parent for callback text, terminator included.
constexpr int kListTextBuffer = 260;
// A pause longer than this many milliseconds between typed characters starts a new type-ahead
// search.
constexpr unsigned kListSearchResetMs = 1000;
// Child id given to the header window, so its notifications arrive with idFrom 0.
constexpr UINT kListHeaderId = 0;
// Timer id for the delayed label edit after a second click.
constexpr UINT_PTR kListEditTimer = 1;

// Copies at most size - 1 bytes and terminates: "Report" with size 4 gives "Rep". A null buffer,
// the callback sentinel or a size of zero or less is left alone.
void CopyOut(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || buffer == LPSTR_TEXTCALLBACK || size <= 0)
        return;
    const size_t count = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}
}  // namespace detail_listview

using namespace detail_listview;

// The colours are read from the system once, at creation, and later system colour changes do not
// update them.
ListView::ListView(HWND hwnd)
    : hwnd_(hwnd),
      background_(GetSysColor(COLOR_WINDOW)),
      textColor_(GetSysColor(COLOR_WINDOWTEXT)),
      textBackground_(GetSysColor(COLOR_WINDOW))
{
}

// Any open edit is cancelled without saving before the tooltip and image lists go.
ListView::~ListView()
{
    editor_.End(false);
    if (labelTip_)
        DestroyWindow(labelTip_);
    if (!(Style() & LVS_SHAREIMAGELISTS)) {
        // Lists handed to an unshared list view are its to destroy.
        for (HIMAGELIST list : {normalImages_, smallImages_, stateImages_}) {
            if (list)
                ImageList_Destroy(list);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Items and columns

LRESULT ListView::InsertItem(const LVITEM* item)
{
    // Only sub-item 0 may be inserted. The index is clamped to the end. Sorted styles ignore iItem
    // and choose the position by text.
    if (!item || item->iItem < 0 || item->iSubItem != 0)
        return -1;
    int index = std::min(item->iItem, Count());
    if (Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        const bool hasText = (item->mask & LVIF_TEXT) && item->pszText;
        // A text the parent gives only when asked cannot be filed.
        if (hasText && item->pszText == LPSTR_TEXTCALLBACK)
            return -1;
        index = SortedPosition(hasText ? item->pszText : "");
    }
    Row row;
    // Every row has at least one cell, and as many cells as there are columns.
    row.cells.resize(std::max<size_t>(1, columns_.size()));
    // With check boxes every new row starts unchecked, as state image 1. LVIF_STATE below can
    // replace that.
    if (exStyle_ & LVS_EX_CHECKBOXES)
        row.state = INDEXTOSTATEIMAGEMASK(1);
    rows_.insert(rows_.begin() + index, row);
    // Rows at or after the insertion point move down by one, and focus and the mark follow them.
    if (focused_ >= index)
        ++focused_;
    if (selectionMark_ >= index)
        ++selectionMark_;
    LVITEM copy = *item;
    copy.iItem = index;
    // Insertion sets states without asking.
    if (copy.mask & LVIF_STATE) {
        // Giving the new row the focus clears the focus bit of the row that had it, so at most one
        // row is focused.
        Row& stored = rows_[size_t(index)];
        stored.state = (stored.state & ~copy.stateMask) | (copy.state & copy.stateMask);
        if (stored.state & LVIS_FOCUSED) {
            if (Valid(focused_) && focused_ != index)
                rows_[size_t(focused_)].state &= ~LVIS_FOCUSED;
            focused_ = index;
        }
        // State is removed from the copy so SetItem does not apply it again through SetState and
        // its ITEMCHANGING notifications.
        copy.mask &= ~LVIF_STATE;
    }
    SetItem(&copy);
    NotifyItem(LVN_INSERTITEM, index);
    Layout();
    return index;
}

// Where a sorted list files a new item with this text: after the items it
// sorts before or equal to (case not counted, the user's word sort), so equal
// texts keep the order they came in.
int ListView::SortedPosition(const std::string& text)
{
    // Descending only when LVS_SORTDESCENDING is set without LVS_SORTASCENDING. With both bits
    // set, the order is ascending.
    const bool descending = (Style() & LVS_SORTDESCENDING) && !(Style() & LVS_SORTASCENDING);
    int low = 0;
    int high = Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // Callback rows are asked for their text here, so the parent can get LVN_GETDISPINFO
        // during an insert.
        const std::string other = TextOf(middle, 0);
        // CompareString returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, so subtracting
        // CSTR_EQUAL gives -1, 0 or 1. Example with "apple" and "Cherry", inserting "banana":
        // "Cherry" gives -1, so high is 1; "apple" gives 1, so low is 1. The new item goes at 1.
        const int order = CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(), int(text.size()),
                                        other.c_str(), int(other.size())) -
                          CSTR_EQUAL;
        if (descending ? order > 0 : order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The open edit is cancelled first. LVN_DELETEITEM is sent while the row still exists, so the
// parent can read it. The index is checked again afterwards, because the parent may have changed
// the list.
bool ListView::DeleteItem(int index)
{
    if (!Valid(index))
        return false;
    if (editing_ == index)
        editor_.End(false);
    NotifyItem(LVN_DELETEITEM, index);
    if (!Valid(index))
        return false;
    rows_.erase(rows_.begin() + index);
    // Losing the focused or marked row leaves no focus or mark. Rows below it move up by one.
    if (focused_ == index)
        focused_ = -1;
    else if (focused_ > index)
        --focused_;
    if (selectionMark_ == index)
        selectionMark_ = -1;
    else if (selectionMark_ > index)
        --selectionMark_;
    if (editing_ > index)
        --editing_;
    Layout();
    return true;
}

// Rows are removed from the last one up, so each LVN_DELETEITEM names an index that still holds
// its row. Focus, mark and scroll position are reset.
bool ListView::DeleteAllItems()
{
    editor_.End(false);
    // Returning TRUE to LVN_DELETEALLITEMS spares the per-item notifications.
    const bool quiet = NotifyItem(LVN_DELETEALLITEMS, -1) != 0;
    while (!rows_.empty()) {
        if (!quiet)
            NotifyItem(LVN_DELETEITEM, Count() - 1);
        rows_.pop_back();
    }
    focused_ = selectionMark_ = -1;
    top_ = 0;
    Layout();
    return true;
}

// The text is stored for any sub-item. For sub-items past 0 the rest of the mask is ignored. State
// goes through SetState, so it is notified and subject to focus and single-selection rules. A
// failing text store returns false before any other field changes.
bool ListView::SetItem(const LVITEM* item)
{
    if (!item || !Valid(item->iItem) || item->iSubItem < 0)
        return false;
    Row& row = rows_[size_t(item->iItem)];
    if (item->mask & LVIF_TEXT) {
        if (!SetItemText(item->iItem, item->iSubItem, item->pszText))
            return false;
    }
    if (item->iSubItem != 0)
        return true;
    if (item->mask & LVIF_IMAGE)
        row.image = item->iImage;
    if (item->mask & LVIF_PARAM)
        row.lParam = item->lParam;
    if (item->mask & LVIF_INDENT)
        row.indent = item->iIndent;
    if (item->mask & LVIF_STATE)
        SetState(item->iItem, item->state, item->stateMask);
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

// The cells grow to reach the sub-item, so text can be set before its column exists.
// LPSTR_TEXTCALLBACK marks the cell as callback with an empty stored text. A null text stores an
// empty string.
bool ListView::SetItemText(int index, int subItem, LPCSTR text)
{
    if (!Valid(index) || subItem < 0)
        return false;
    Row& row = rows_[size_t(index)];
    if (size_t(subItem) >= row.cells.size())
        row.cells.resize(size_t(subItem) + 1);
    Cell& cell = row.cells[size_t(subItem)];
    cell.callback = text == LPSTR_TEXTCALLBACK;
    cell.text = text && !cell.callback ? text : "";
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

// Plain cells return their stored text. Callback cells ask the parent each time.
std::string ListView::TextOf(int index, int subItem)
{
    if (!Valid(index))
        return {};
    Row& row = rows_[size_t(index)];
    if (size_t(subItem) >= row.cells.size())
        return {};
    Cell& cell = row.cells[size_t(subItem)];
    if (!cell.callback)
        return cell.text;
    char buffer[kListTextBuffer] = {};
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = index;
    info.item.iSubItem = subItem;
    info.item.pszText = buffer;
    info.item.cchTextMax = kListTextBuffer;
    info.item.lParam = row.lParam;
    Notify(LVN_GETDISPINFO, &info.hdr);
    // The parent may point pszText at its own string instead of filling the buffer, so the text is
    // read through pszText.
    std::string text = info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACK ? info.item.pszText : "";
    // With LVIF_DI_SETITEM the answer is cached as plain text and the parent is not asked again.
    // The row is checked again because the parent ran code during the notification.
    if ((info.item.mask & LVIF_DI_SETITEM) && Valid(index) && size_t(subItem) < rows_[size_t(index)].cells.size())
        rows_[size_t(index)].cells[size_t(subItem)] = Cell{text, false};
    return text;
}

// I_IMAGECALLBACK images are fetched from the parent like callback text, and cached only when the
// parent sets LVIF_DI_SETITEM.
int ListView::ImageOf(int index)
{
    if (!Valid(index))
        return -1;
    if (rows_[size_t(index)].image != I_IMAGECALLBACK)
        return rows_[size_t(index)].image;
    NMLVDISPINFO info{};
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = index;
    info.item.lParam = rows_[size_t(index)].lParam;
    Notify(LVN_GETDISPINFO, &info.hdr);
    if ((info.item.mask & LVIF_DI_SETITEM) && Valid(index))
        rows_[size_t(index)].image = info.item.iImage;
    return info.item.iImage;
}

// Text works for any sub-item and goes through TextOf, so callback cells are resolved. Other
// fields are read only for sub-item 0. state is masked by stateMask.
bool ListView::GetItem(LVITEM* item)
{
    if (!item || !Valid(item->iItem))
        return false;
    const Row& row = rows_[size_t(item->iItem)];
    if (item->mask & LVIF_TEXT)
        CopyOut(TextOf(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
    if (item->iSubItem != 0)
        return true;
    if (item->mask & LVIF_IMAGE)
        item->iImage = ImageOf(item->iItem);
    if (item->mask & LVIF_PARAM)
        item->lParam = row.lParam;
    if (item->mask & LVIF_INDENT)
        item->iIndent = row.indent;
    if (item->mask & LVIF_STATE)
        item->state = row.state & item->stateMask;
    return true;
}

// The column is inserted into columns_ and as a header item at the same index. The width is 50
// unless given, and the sub-item defaults to the column index. Only justification goes into the
// header format. Rows gain cells up to the column count.
LRESULT ListView::InsertColumn(int index, const LVCOLUMN* column)
{
    if (!column || index < 0)
        return -1;
    index = std::min(index, ColumnCount());
    Column stored;
    if (column->mask & LVCF_FMT)
        stored.format = column->fmt;
    if (column->mask & LVCF_TEXT)
        stored.text = column->pszText && column->pszText != LPSTR_TEXTCALLBACK ? column->pszText : "";
    stored.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : index;
    if (column->mask & LVCF_IMAGE)
        stored.image = column->iImage;
    columns_.insert(columns_.begin() + index, stored);
    HDITEM hd{};
    hd.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
    hd.pszText = stored.text.data();
    hd.cxy = (column->mask & LVCF_WIDTH) ? column->cx : 50;
    hd.fmt = HDF_STRING | (stored.format & LVCFMT_JUSTIFYMASK);
    if (column->mask & LVCF_ORDER) {
        hd.mask |= HDI_ORDER;
        hd.iOrder = column->iOrder;
    }
    SendMessage(header_, HDM_INSERTITEM, WPARAM(index), reinterpret_cast<LPARAM>(&hd));
    for (Row& row : rows_) {
        if (row.cells.size() < columns_.size())
            row.cells.resize(columns_.size());
    }
    Layout();
    return index;
}

// The header item is removed too. Rows keep their cells, and texts stay addressed by sub-item
// number.
bool ListView::DeleteColumn(int index)
{
    if (index < 0 || index >= ColumnCount())
        return false;
    columns_.erase(columns_.begin() + index);
    SendMessage(header_, HDM_DELETEITEM, WPARAM(index), 0);
    Layout();
    return true;
}

bool ListView::SetColumn(int index, const LVCOLUMN* column)
{
    if (!column || index < 0 || index >= ColumnCount())
        return false;
    Column& stored = columns_[size_t(index)];
    HDITEM hd{};
    if (column->mask & LVCF_FMT) {
        stored.format = column->fmt;
        // Keep the sort arrows and images the header has of its own.
        HDITEM current{};
        current.mask = HDI_FORMAT;
        SendMessage(header_, HDM_GETITEM, WPARAM(index), reinterpret_cast<LPARAM>(&current));
        hd.mask |= HDI_FORMAT;
        // Keeps the header's current format bits and replaces only the justification. For example
        // an HDF_SORTUP arrow survives a change to right justification.
        hd.fmt = (current.fmt & ~HDF_JUSTIFYMASK) | (column->fmt & LVCFMT_JUSTIFYMASK);
    }
    if (column->mask & LVCF_TEXT) {
        stored.text = column->pszText && column->pszText != LPSTR_TEXTCALLBACK ? column->pszText : "";
        hd.mask |= HDI_TEXT;
        hd.pszText = stored.text.data();
    }
    if (column->mask & LVCF_WIDTH) {
        hd.mask |= HDI_WIDTH;
        hd.cxy = column->cx;
    }
    if (column->mask & LVCF_SUBITEM)
        stored.subItem = column->iSubItem;
    if (column->mask & LVCF_IMAGE)
        stored.image = column->iImage;
    if (column->mask & LVCF_ORDER) {
        hd.mask |= HDI_ORDER;
        hd.iOrder = column->iOrder;
    }
    // The header is messaged only when some field it holds changed.
    if (hd.mask)
        SendMessage(header_, HDM_SETITEM, WPARAM(index), reinterpret_cast<LPARAM>(&hd));
    Layout();
    return true;
}

// The width comes from ColumnWidth, so outside report view it is the client width. The order is
// the header's display position.
bool ListView::GetColumn(int index, LVCOLUMN* column)
{
    if (!column || index < 0 || index >= ColumnCount())
        return false;
    const Column& stored = columns_[size_t(index)];
    if (column->mask & LVCF_FMT)
        column->fmt = stored.format;
    if (column->mask & LVCF_WIDTH)
        column->cx = ColumnWidth(index);
    if (column->mask & LVCF_TEXT)
        CopyOut(stored.text, column->pszText, column->cchTextMax);
    if (column->mask & LVCF_SUBITEM)
        column->iSubItem = stored.subItem;
    if (column->mask & LVCF_IMAGE)
        column->iImage = stored.image;
    if (column->mask & LVCF_ORDER) {
        HDITEM hd{};
        hd.mask = HDI_ORDER;
        SendMessage(header_, HDM_GETITEM, WPARAM(index), reinterpret_cast<LPARAM>(&hd));
        column->iOrder = hd.iOrder;
    }
    return true;
}

// Outside report view the single column is as wide as the client area. In report view, an index
// the header refuses gives 0.
int ListView::ColumnWidth(int index) const
{
    if (!Report()) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        return client.right;
    }
    HDITEM hd{};
    hd.mask = HDI_WIDTH;
    if (!SendMessage(header_, HDM_GETITEM, WPARAM(index), reinterpret_cast<LPARAM>(&hd)))
        return 0;
    return hd.cxy;
}

// Autosize uses the widest text of the column's sub-item plus 2 * 6 pixels. Column 0 also adds row
// 0's label offset for indent, check box and icon. USEHEADER makes it at least the header text
// plus 24 pixels. Example: widest text 80 gives 92, and with LabelLeft 20 in column 0 gives 112.
bool ListView::SetColumnWidth(int index, int width)
{
    if (!Report())
        return false;
    if (index < 0 || index >= ColumnCount())
        return false;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        int widest = 0;
        for (int i = 0; i < Count(); ++i)
            widest = std::max(widest, StringWidth(TextOf(i, columns_[size_t(index)].subItem)));
        widest += 2 * kListCellMargin;
        if (index == 0)
            widest += LabelLeft(0);
        if (width == LVSCW_AUTOSIZE_USEHEADER)
            widest = std::max(widest, StringWidth(columns_[size_t(index)].text) + 2 * kListCellMargin + 12);
        width = widest;
    }
    HDITEM hd{};
    hd.mask = HDI_WIDTH;
    hd.cxy = std::max(0, width);
    SendMessage(header_, HDM_SETITEM, WPARAM(index), reinterpret_cast<LPARAM>(&hd));
    Layout();
    return true;
}

// The header reports rectangles from its own left edge. Subtracting scrollX_ gives list client
// coordinates.
int ListView::ColumnLeft(int index) const
{
    RECT rect{};
    SendMessage(header_, HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rect));
    return rect.left - scrollX_;
}

// Columns are tried by index, not display order. Each rectangle comes from the header, so the
// result is the column actually under x.
int ListView::ColumnAt(int x) const
{
    for (int i = 0; i < ColumnCount(); ++i) {
        const int left = ColumnLeft(i);
        if (x >= left && x < left + ColumnWidth(i))
            return i;
    }
    return -1;
}

bool ListView::SortItems(PFNLVCOMPARE compare, LPARAM lParamSort)
{
    if (!compare)
        return false;
    editor_.End(false);
    // The rows stay where they are while the callback runs: it may read the
    // list (find an item by its data, get its text), as callbacks commonly do.
    std::vector<size_t> order(rows_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The stable sort keeps rows the callback calls equal in their old order. It sorts positions
    // and moves rows only afterwards.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return compare(rows_[a].lParam, rows_[b].lParam, lParamSort) < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (size_t i : order)
        sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
    // Focus and the selection mark follow their items.
    focused_ = -1;
    for (int i = 0; i < Count(); ++i) {
        if (rows_[size_t(i)].state & LVIS_FOCUSED)
            focused_ = i;
    }
    // The mark moves to the focused row, or is -1 when no row has focus.
    selectionMark_ = focused_;
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

// The search starts after start, so -1 begins at row 0. Without LVFI_WRAP it stops at the last
// row. With it every row is tried once. Example with 5 rows and start 2: no wrap tries 3 and 4;
// wrap tries 3, 4, 0, 1, 2.
int ListView::FindItem(int start, const LVFINDINFO* find)
{
    if (!find || Count() == 0)
        return -1;
    const int first = start + 1;
    const int limit = (find->flags & LVFI_WRAP) ? Count() : Count() - std::max(0, first);
    for (int n = 0; n < limit; ++n) {
        const int index = (std::max(0, first) + n) % Count();
        if (find->flags & LVFI_PARAM) {
            if (rows_[size_t(index)].lParam == find->lParam)
                return index;
            continue;
        }
        if (!find->psz)
            return -1;
        const std::string text = TextOf(index, 0);
        const size_t length = std::strlen(find->psz);
        const bool partial = (find->flags & LVFI_PARTIAL) != 0;
        // Text matching ignores case. LVFI_PARTIAL matches a prefix, so "ma" finds "Main".
        if (partial ? strncasecmp(text.c_str(), find->psz, length) == 0 : strcasecmp(text.c_str(), find->psz) == 0)
            return index;
    }
    return -1;
}

int ListView::NextItem(int start, UINT flags)
{
    // An item matches only if it has every state bit asked for. With no bits asked for, every item
    // matches, so LVNI_ALL returns the next item.
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    auto matches = [&](int index) { return (rows_[size_t(index)].state & wanted) == wanted; };
    if (flags & LVNI_ABOVE) {
        for (int i = start - 1; i >= 0; --i) {
            if (matches(i))
                return i;
        }
        return -1;
    }
    // LVNI_BELOW and LVNI_ALL both search forward in a one-column layout.
    for (int i = std::max(start + 1, 0); i < Count(); ++i) {
        if (matches(i))
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// States

bool ListView::ChangeState(int index, UINT state, UINT mask)
{
    Row& row = rows_[size_t(index)];
    const UINT oldState = row.state;
    const UINT newState = (oldState & ~mask) | (state & mask);
    if (newState == oldState)
        return true;
    if (NotifyItem(LVN_ITEMCHANGING, index, 0, newState, oldState, LVIF_STATE))
        return false;
    if (!Valid(index))
        return false;
    rows_[size_t(index)].state = newState;
    // Tracks focus here so focused_ always names the row whose bit is set.
    if (newState & LVIS_FOCUSED)
        focused_ = index;
    else if (focused_ == index)
        focused_ = -1;
    RECT rect{};
    if (ItemRect(index, LVIR_BOUNDS, rect))
        InvalidateRect(hwnd_, &rect, TRUE);
    NotifyItem(LVN_ITEMCHANGED, index, 0, newState, oldState, LVIF_STATE);
    return true;
}

// Index -1 applies the change to every row but never changes focus, since only one row can have
// it. The result is false if any row refused.
bool ListView::SetState(int index, UINT state, UINT mask)
{
    if (index == -1) {
        bool all = true;
        for (int i = 0; i < Count(); ++i)
            all = ChangeState(i, state, mask & ~LVIS_FOCUSED) && all;
        return all;
    }
    if (!Valid(index))
        return false;
    // One item has the focus; with LVS_SINGLESEL one is selected.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED) && Valid(focused_) && focused_ != index)
        ChangeState(focused_, 0, LVIS_FOCUSED);
    // With LVS_SINGLESEL, selecting a row first deselects every other row.
    if ((Style() & LVS_SINGLESEL) && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED)) {
        for (int i = 0; i < Count(); ++i) {
            if (i != index && (rows_[size_t(i)].state & LVIS_SELECTED))
                ChangeState(i, 0, LVIS_SELECTED);
        }
    }
    return ChangeState(index, state, mask);
}

// Deselects every other row first, so the notifications show no moment with two selections. The
// row then gets both selection and focus.
void ListView::SelectOnly(int index)
{
    for (int i = 0; i < Count(); ++i) {
        if (i != index && (rows_[size_t(i)].state & LVIS_SELECTED))
            ChangeState(i, 0, LVIS_SELECTED);
    }
    if (Valid(index))
        SetState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Three modes. keepSelection (Ctrl) moves only the focus. extend (Shift) selects the range between
// the mark and the index and clears the rest. Otherwise the row alone is selected and becomes the
// mark. Example: mark 2 and Shift+Down to 5 selects 2..5. Single-selection lists always use the
// last mode.
void ListView::MoveFocus(int index, bool extend, bool keepSelection)
{
    if (Count() == 0)
        return;
    // Out-of-range targets such as -1 or Count() stop at the first or last row.
    index = std::clamp(index, 0, Count() - 1);
    const bool single = (Style() & LVS_SINGLESEL) != 0;
    if (keepSelection && !single) {
        SetState(index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (extend && !single && Valid(selectionMark_)) {
        const int from = std::min(selectionMark_, index);
        const int to = std::max(selectionMark_, index);
        for (int i = 0; i < Count(); ++i)
            ChangeState(i, (i >= from && i <= to) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        SetState(index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(index);
        selectionMark_ = index;
    }
    EnsureVisible(index);
}

// ---------------------------------------------------------------------------------------------
// Geometry

int ListView::RowHeight() const
{
    const TEXTMETRIC tm = ControlTextDc(hwnd_, font_).Metrics();
    int height = tm.tmHeight + 1;
    int cx = 0, cy = 0;
    if (smallImages_ && ImageList_GetIconSize(smallImages_, &cx, &cy))
        height = std::max(height, cy + 1);
    if (stateImages_ && ImageList_GetIconSize(stateImages_, &cx, &cy))
        height = std::max(height, cy + 1);
    if (exStyle_ & LVS_EX_CHECKBOXES)
        height = std::max(height, kListCheckSize + 1);
    if (exStyle_ & LVS_EX_GRIDLINES)
        height += 1;
    return height;
}

// The header's height is measured from its window, so it matches whatever HDM_LAYOUT gave in
// Layout.
int ListView::HeaderHeight() const
{
    if (!Report() || (Style() & LVS_NOCOLUMNHEADER) || !IsWindowVisible(header_))
        return 0;
    RECT rect{};
    GetWindowRect(header_, &rect);
    return rect.bottom - rect.top;
}

RECT ListView::ListArea() const
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    client.top += HeaderHeight();
    return client;
}

// Counts only whole rows, and at least one. Example: 100 pixels of list area with 17-pixel rows
// gives 5.
int ListView::PageRows() const
{
    const RECT area = ListArea();
    return std::max(1, int((area.bottom - area.top) / RowHeight()));
}

int ListView::TotalWidth() const
{
    if (!Report())
        return 0;
    int total = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        total += ColumnWidth(i);
    return total;
}

// Measured with the control's font on a window DC, so it works outside painting.
int ListView::StringWidth(const std::string& text) const
{
    const SIZE size = ControlTextDc(hwnd_, font_).Extent(text);
    return size.cx;
}

// Where the label of column 0 starts within its cell: after indent, check box or state image, and icon.
int ListView::LabelLeft(int index) const
{
    // Example with 16-pixel small icons, indent 1 and check boxes: 2 + 16 + 16 + 18 = 52.
    int x = kListLabelPadding;
    int cx = 0, cy = 0;
    if (Valid(index) && smallImages_ && ImageList_GetIconSize(smallImages_, &cx, &cy))
        x += rows_[size_t(index)].indent * cx;
    if (exStyle_ & LVS_EX_CHECKBOXES)
        x += kListCheckSize;
    else if (stateImages_ && Valid(index) && (rows_[size_t(index)].state & LVIS_STATEIMAGEMASK) &&
             ImageList_GetIconSize(stateImages_, &cx, &cy))
        x += cx;
    if (smallImages_ && ImageList_GetIconSize(smallImages_, &cx, &cy))
        x += cx + kListLabelPadding;
    return x;
}

// Rows above top_ get negative tops, so rectangles exist for rows scrolled out of view. In report
// view the row spans all columns shifted by scrollX_. In other views it spans the client width.
bool ListView::ItemRect(int index, int code, RECT& rect)
{
    if (!Valid(index))
        return false;
    const RECT area = ListArea();
    const int top = area.top + (index - top_) * RowHeight();
    const int left = Report() ? ColumnLeft(0) : -scrollX_;
    const int firstWidth = Report() ? ColumnWidth(0) : area.right;
    RECT row{Report() ? -scrollX_ : left, top, Report() ? TotalWidth() - scrollX_ : area.right, top + RowHeight()};
    const int labelLeft = left + LabelLeft(index);
    switch (code) {
    case LVIR_BOUNDS:
        rect = row;
        return true;
    case LVIR_ICON: {
        int cx = 0, cy = 0;
        const int iconWidth = smallImages_ && ImageList_GetIconSize(smallImages_, &cx, &cy) ? cx : 0;
        // The icon box ends at the label start and is as wide as a small icon plus padding.
        // Without small icons it is empty.
        rect = RECT{labelLeft - iconWidth - (iconWidth ? kListLabelPadding : 0), top, labelLeft, row.bottom};
        return true;
    }
    case LVIR_LABEL:
        rect = RECT{labelLeft, top, left + firstWidth, row.bottom};
        // Outside report view the label ends after its text, but never past the client area.
        if (!Report())
            rect.right = std::min(int(area.right), labelLeft + StringWidth(TextOf(index, 0)) + 2 * kListLabelPadding);
        return true;
    case LVIR_SELECTBOUNDS:
        // With full-row select the whole row selects. Otherwise only the first column does.
        rect = (exStyle_ & LVS_EX_FULLROWSELECT) ? row : RECT{left, top, left + firstWidth, row.bottom};
        return true;
    default:
        return false;
    }
}

// Sub-item 0 takes the item's own rectangles, codes included. Other columns return the whole cell
// whatever the code.
bool ListView::SubItemRect(int index, int subItem, int code, RECT& rect)
{
    if (!Valid(index) || subItem < 0 || (Report() && subItem >= std::max(1, ColumnCount())))
        return false;
    if (subItem == 0)
        return ItemRect(index, code, rect);
    RECT row{};
    ItemRect(index, LVIR_BOUNDS, row);
    const int left = ColumnLeft(subItem);
    rect = RECT{left, row.top, left + ColumnWidth(subItem), row.bottom};
    return true;
}

int ListView::HitTest(POINT point, UINT& flags, int* subItem)
{
    if (subItem)
        *subItem = -1;
    const RECT area = ListArea();
    flags = 0;
    if (point.y < area.top)
        flags |= LVHT_ABOVE;
    else if (point.y >= area.bottom)
        flags |= LVHT_BELOW;
    if (point.x < area.left)
        flags |= LVHT_TOLEFT;
    else if (point.x >= area.right)
        flags |= LVHT_TORIGHT;
    if (flags)
        return -1;
    // The row comes from y alone: with top_ 10, list area starting at 20 and rows 17 high, y = 60
    // gives row 12.
    const int index = top_ + (point.y - area.top) / RowHeight();
    if (!Valid(index)) {
        flags = LVHT_NOWHERE;
        return -1;
    }
    // Outside report view every point counts as column 0.
    const int column = Report() ? ColumnAt(point.x) : 0;
    if (subItem)
        *subItem = column;
    if (column > 0) {
        flags = LVHT_ONITEMLABEL;  // a sub-item counts as the label
        return index;
    }
    RECT label{}, icon{};
    ItemRect(index, LVIR_LABEL, label);
    ItemRect(index, LVIR_ICON, icon);
    if (point.x >= label.left && point.x < label.right)
        flags = LVHT_ONITEMLABEL;
    else if (point.x >= icon.left && point.x < icon.right && icon.right > icon.left)
        flags = LVHT_ONITEMICON;
    else if (point.x < icon.left && point.x >= (Report() ? ColumnLeft(0) : 0))
        flags = LVHT_ONITEMSTATEICON;
    else
        flags = LVHT_NOWHERE;
    // An empty part of the row counts as a hit only with full-row select.
    return flags == LVHT_NOWHERE && !(exStyle_ & LVS_EX_FULLROWSELECT) ? -1 : index;
}

// The top row is clamped so the last page stays full: 20 rows with 5 per page allow tops from 0 to
// 15. Scrolling commits an open edit, since its box would otherwise stay over the wrong row.
void ListView::SetTop(int index)
{
    const int maxTop = std::max(0, Count() - PageRows());
    index = std::clamp(index, 0, maxTop);
    if (index == top_)
        return;
    editor_.End(true);
    top_ = index;
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateScrollBars();
}

// Limited to the width the columns reach past the client area. Layout then moves the header so it
// scrolls with the rows.
void ListView::SetScrollX(int x)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    x = std::clamp(x, 0, std::max(0, TotalWidth() - int(client.right)));
    if (x == scrollX_)
        return;
    scrollX_ = x;
    Layout();
}

// Scrolls as little as needed. With top 0 and 5 rows per page, row 7 gives top 3 and becomes the
// bottom row.
void ListView::EnsureVisible(int index)
{
    if (!Valid(index))
        return;
    if (index < top_)
        SetTop(index);
    else if (index >= top_ + PageRows())
        SetTop(index - PageRows() + 1);
}

// HDM_LAYOUT gives the header its height at the top of the client area. The header is then shifted
// left by scrollX_ and widened to cover every column, so scrolling slides it with the rows.
void ListView::Layout()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    const bool showHeader = Report() && !(Style() & LVS_NOCOLUMNHEADER);
    if (showHeader) {
        RECT area = client;
        WINDOWPOS pos{};
        HDLAYOUT layout{&area, &pos};
        SendMessage(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        SetWindowPos(header_, nullptr, pos.x - scrollX_, pos.y, std::max(pos.cx + scrollX_, TotalWidth()), pos.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        ShowWindow(header_, SW_HIDE);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateScrollBars();
}

// The vertical bar counts rows, with the page set to PageRows. The horizontal bar, only in report
// view, counts pixels of total column width.
void ListView::UpdateScrollBars()
{
    if (Style() & LVS_NOSCROLL)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = Count() - 1;
    info.nPage = UINT(PageRows());
    info.nPos = top_;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    if (Report()) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        info.nMax = TotalWidth() - 1;
        info.nPage = UINT(std::max(0, int(client.right)));
        info.nPos = scrollX_;
        SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    }
}

// A line is one row, or 16 pixels horizontally. A page is PageRows rows or the client width.
// SB_BOTTOM overshoots and relies on SetTop or SetScrollX to clamp.
void ListView::OnScroll(int bar, UINT code)
{
    const bool vertical = bar == SB_VERT;
    const int line = vertical ? 1 : 16;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int page = vertical ? PageRows() : int(client.right);
    const int current = vertical ? top_ : scrollX_;
    int target = current;
    switch (code) {
    case SB_LINEUP:
        target -= line;
        break;
    case SB_LINEDOWN:
        target += line;
        break;
    case SB_PAGEUP:
        target -= page;
        break;
    case SB_PAGEDOWN:
        target += page;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = vertical ? Count() : TotalWidth();
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, bar, &info);
        target = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    if (vertical)
        SetTop(target);
    else
        SetScrollX(target);
}

// ---------------------------------------------------------------------------------------------
// Input

void ListView::OnKeyDown(UINT vk)
{
    NMLVKEYDOWN key{};
    key.wVKey = WORD(vk);
    // The parent hears of every key before the list acts on it.
    Notify(LVN_KEYDOWN, &key.hdr);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // With no focused row, from is -1, so Down and PageDown count from before row 0 and Up goes to
    // row 0.
    const int from = Valid(focused_) ? focused_ : -1;
    switch (vk) {
    case VK_UP:
        MoveFocus(from < 0 ? 0 : from - 1, shift, control);
        break;
    case VK_DOWN:
        MoveFocus(from + 1, shift, control);
        break;
    case VK_HOME:
        MoveFocus(0, shift, control);
        break;
    case VK_END:
        MoveFocus(Count() - 1, shift, control);
        break;
    case VK_PRIOR:
        // A page moves PageRows() - 1 rows, so one row stays in view. The target is clamped by
        // MoveFocus.
        MoveFocus(from - (PageRows() - 1), shift, control);
        break;
    case VK_NEXT:
        MoveFocus(from + (PageRows() - 1), shift, control);
        break;
    case VK_SPACE:
        if (!Valid(focused_))
            break;
        if (exStyle_ & LVS_EX_CHECKBOXES) {
            // Check boxes flip between state image 2 (checked) and 1 (unchecked). Without check
            // boxes, Ctrl+Space toggles selection and plain Space selects.
            const UINT checked = (rows_[size_t(focused_)].state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
            SetState(focused_, INDEXTOSTATEIMAGEMASK(checked ? 1 : 2), LVIS_STATEIMAGEMASK);
        } else if (control) {
            SetState(focused_, (rows_[size_t(focused_)].state & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        } else {
            SetState(focused_, LVIS_SELECTED, LVIS_SELECTED);
        }
        break;
    case VK_F2:
        if (Valid(focused_) && (Style() & LVS_EDITLABELS))
            EditLabel(focused_);
        break;
    case VK_RETURN: {
        NMHDR header{};
        Notify(NM_RETURN, &header);
        if (Valid(focused_))
            NotifyActivate(LVN_ITEMACTIVATE, focused_, 0, POINT{});
        break;
    }
    default:
        break;
    }
}

// Control characters and space do not search. Typing after more than one second starts a new
// search.
void ListView::OnChar(UINT ch)
{
    if (ch <= ' ' || Count() == 0)
        return;
    const unsigned long long now = tw::ProcessClock::NowMs();
    if (now - lastChar_ > kListSearchResetMs)
        search_.clear();
    lastChar_ = now;
    search_ += char(ch);
    LVFINDINFO find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    find.psz = search_.c_str();
    // A single character searches from after the focused row, so pressing "b" again steps through
    // rows starting with b. Longer strings start at the focused row itself, so it stays put while
    // it still matches.
    const int start = search_.size() == 1 ? focused_ : focused_ - 1;
    const int found = FindItem(start, &find);
    if (found >= 0)
        MoveFocus(found, false, false);
}

void ListView::OnButtonDown(POINT point, WPARAM keys, bool right, bool doubleClick)
{
    // A click commits any open edit. Killing the timer cancels a pending edit, so a second click
    // does not edit while a double-click is forming.
    editor_.End(true);
    if (GetFocus() != hwnd_)
        SetFocus(hwnd_);
    UINT flags = 0;
    int subItem = -1;
    int index = HitTest(point, flags, &subItem);
    // Outside report view, a point on the row but off the icon, label or state icon hits nothing.
    if (Valid(index) && !Report() && !(flags & LVHT_ONITEM))
        index = -1;
    KillTimer(hwnd_, kListEditTimer);
    pendingEdit_ = -1;
    if (doubleClick) {
        NotifyActivate(right ? NM_RDBLCLK : NM_DBLCLK, index, subItem, point);
        if (!right && Valid(index))
            NotifyActivate(LVN_ITEMACTIVATE, index, subItem, point);
        return;
    }
    // armed_ lets WM_*BUTTONUP act only after a press this window saw.
    armed_ = true;
    const bool single = (Style() & LVS_SINGLESEL) != 0;
    // Without full-row select only the first column selects.
    if (!Valid(index) || (subItem > 0 && !(exStyle_ & LVS_EX_FULLROWSELECT))) {
        if (!(keys & (MK_CONTROL | MK_SHIFT)) || single)
            SetState(-1, 0, LVIS_SELECTED);
        return;
    }
    if ((exStyle_ & LVS_EX_CHECKBOXES) && !right && (flags & LVHT_ONITEMSTATEICON)) {
        const UINT checked = (rows_[size_t(index)].state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
        SetState(index, INDEXTOSTATEIMAGEMASK(checked ? 1 : 2), LVIS_STATEIMAGEMASK);
        return;
    }
    // Records whether the row was already the focused selection. Only then can the release start a
    // label edit.
    pressedWasSelected_ = (rows_[size_t(index)].state & LVIS_SELECTED) && index == focused_;
    if ((keys & MK_CONTROL) && !single) {
        SetState(index, ((rows_[size_t(index)].state & LVIS_SELECTED) ? 0 : LVIS_SELECTED) | LVIS_FOCUSED,
                 LVIS_SELECTED | LVIS_FOCUSED);
        selectionMark_ = index;
    } else if ((keys & MK_SHIFT) && !single) {
        MoveFocus(index, true, false);
    } else if (!right || !(rows_[size_t(index)].state & LVIS_SELECTED)) {
        SelectOnly(index);
        selectionMark_ = index;
    }
    pressed_ = index;
    pressPoint_ = point;
    pressRight_ = right;
    // Capture lets OnMouseMove see the drag leave the window.
    SetCapture(hwnd_);
}

// The tooltip is created on first use with one tool whose text is asked for through
// TTN_GETDISPINFO.
void ListView::UpdateLabelTip(POINT point, WPARAM wParam, LPARAM lParam)
{
    if (!(exStyle_ & LVS_EX_LABELTIP))
        return;
    if (!labelTip_) {
        labelTip_ = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                   hwnd_, nullptr, nullptr, nullptr);
        TOOLINFO tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = hwnd_;
        tool.uId = 1;
        tool.lpszText = LPSTR_TEXTCALLBACK;
        SendMessage(labelTip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The tool covers the cell under the mouse only while its text does not fit.
    RECT cell{};
    std::string text;
    UINT flags = 0;
    int subItem = -1;
    const int index = HitTest(point, flags, &subItem);
    if (Valid(index) && subItem >= 0 && editing_ < 0) {
        const int column = Report() ? subItem : 0;
        SubItemRect(index, column, column == 0 ? LVIR_LABEL : LVIR_BOUNDS, cell);
        text = TextOf(index, column < ColumnCount() ? columns_[size_t(column)].subItem : 0);
        const int margin = column == 0 ? 2 * kListLabelPadding : 2 * kListCellMargin;
        // When the text fits, the tool rectangle becomes empty, so no tip shows. Cells under an
        // open edit get none either.
        if (StringWidth(text) + margin <= cell.right - cell.left)
            cell = RECT{};
    }
    TOOLINFO tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd_;
    tool.uId = 1;
    tool.rect = cell;
    SendMessage(labelTip_, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&tool));
    // The text handed to TTN_GETDISPINFO is kept here and cleared with the rectangle.
    labelTipText_ = IsRectEmpty(&cell) ? std::string() : text;
    // The tooltip only sees mouse moves relayed to it, so this one is passed on.
    MSG msg{hwnd_, WM_MOUSEMOVE, wParam, lParam, DWORD(GetMessageTime()), {}};
    SendMessage(labelTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// A drag starts once the mouse moves SM_CXDRAG or SM_CYDRAG pixels from the press. Only one drag
// notification is sent, because pressed_ is cleared, capture is released and the parent gets the
// press point.
void ListView::OnMouseMove(POINT point, WPARAM keys)
{
    if (!Valid(pressed_) || !(keys & (MK_LBUTTON | MK_RBUTTON)))
        return;
    if (std::abs(point.x - pressPoint_.x) < GetSystemMetrics(SM_CXDRAG) &&
        std::abs(point.y - pressPoint_.y) < GetSystemMetrics(SM_CYDRAG))
        return;
    const int index = pressed_;
    pressed_ = -1;
    ReleaseCapture();
    NotifyItem(pressRight_ ? LVN_BEGINRDRAG : LVN_BEGINDRAG, index, 0, 0, 0, 0, pressPoint_);
}

// The click notification names the row and column under the release point, not the pressed row.
void ListView::OnButtonUp(POINT point, bool right)
{
    const int index = pressed_;
    const bool wasSelected = pressedWasSelected_;
    pressed_ = -1;
    if (GetCapture() == hwnd_)
        ReleaseCapture();
    UINT flags = 0;
    int subItem = -1;
    const int hit = HitTest(point, flags, &subItem);
    NotifyActivate(right ? NM_RCLICK : NM_CLICK, hit, subItem, point);
    // A second click on the focused label edits it, unless it becomes a double click.
    if (!right && Valid(index) && hit == index && wasSelected && subItem <= 0 && (flags & LVHT_ONITEMLABEL) &&
        (Style() & LVS_EDITLABELS)) {
        pendingEdit_ = index;
        // The edit starts only after the double-click time passes. A double click in between kills
        // the timer in OnButtonDown.
        SetTimer(hwnd_, kListEditTimer, GetDoubleClickTime(), nullptr);
    }
}

// The parent sees a copy of the label, and a nonzero LVN_BEGINLABELEDIT answer prevents the edit.
// The edit box is at least the text width plus 24 pixels, so typing has room.
HWND ListView::EditLabel(int index)
{
    if (!Valid(index) || editor_.Active())
        return nullptr;
    EnsureVisible(index);
    std::string text = TextOf(index, 0);
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    info.item.iItem = index;
    info.item.pszText = text.data();
    info.item.cchTextMax = int(text.size()) + 1;
    info.item.lParam = rows_[size_t(index)].lParam;
    info.item.state = rows_[size_t(index)].state;
    if (Notify(LVN_BEGINLABELEDIT, &info.hdr) || !Valid(index))
        return nullptr;
    RECT label{};
    ItemRect(index, LVIR_LABEL, label);
    label.right = std::max(label.right, label.left + StringWidth(text) + 24);
    editing_ = index;
    // The editor's callback passes the edited text, or null, to EndEdit for the row held in
    // editing_.
    return editor_.Begin(hwnd_, label, text, font_, [this](const char* edited) { EndEdit(editing_, edited); });
}

// A null text means the edit was cancelled, and the parent is told with a null pszText. The new
// label is stored only when the parent answers nonzero.
void ListView::EndEdit(int index, const char* text)
{
    editing_ = -1;
    if (!Valid(index))
        return;
    std::string edited = text ? text : "";
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.iItem = index;
    info.item.pszText = text ? edited.data() : nullptr;
    info.item.cchTextMax = text ? int(edited.size()) + 1 : 0;
    info.item.lParam = rows_[size_t(index)].lParam;
    if (Notify(LVN_ENDLABELEDIT, &info.hdr) && text && Valid(index))
        SetItemText(index, 0, edited.c_str());
}

LRESULT ListView::OnHeaderNotify(NMHDR* header)
{
    // The parent sees the header's notifications too, and may refuse a change.
    const LRESULT answer = SendMessage(GetParent(hwnd_), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
    // LVN_COLUMNCLICK carries the column in iSubItem with iItem -1. A double-click on a divider
    // autosizes to the widest text.
    auto* nm = reinterpret_cast<NMHEADER*>(header);
    switch (header->code) {
    case HDN_ITEMCLICK:
        if (!(Style() & LVS_NOSORTHEADER))
            NotifyItem(LVN_COLUMNCLICK, -1, nm->iItem);
        break;
    case HDN_DIVIDERDBLCLICK:
        SetColumnWidth(nm->iItem, LVSCW_AUTOSIZE);
        break;
    case HDN_ITEMCHANGED:
    case HDN_TRACK:
        InvalidateRect(hwnd_, nullptr, TRUE);
        UpdateScrollBars();
        break;
    default:
        break;
    }
    // The parent's answer goes back to the header, so a veto of HDN_ITEMCHANGING or a track
    // stands.
    return answer;
}

// ---------------------------------------------------------------------------------------------
// Notifications and painting

LRESULT ListView::Notify(UINT code, NMHDR* header)
{
    return SendNotify(hwnd_, code, header);
}

// Fills NMLISTVIEW with the row's lParam, or 0 for -1 or a row already gone.
LRESULT ListView::NotifyItem(UINT code, int index, int subItem, UINT newState, UINT oldState, UINT changed, POINT pt)
{
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.iSubItem = subItem;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.ptAction = pt;
    nm.lParam = Valid(index) ? rows_[size_t(index)].lParam : 0;
    return Notify(code, &nm.hdr);
}

// Reports Shift and Ctrl as held at the time of the notification, not at the time of the click.
LRESULT ListView::NotifyActivate(UINT code, int index, int subItem, POINT pt)
{
    NMITEMACTIVATE nm{};
    nm.iItem = index;
    nm.iSubItem = subItem;
    nm.ptAction = pt;
    nm.lParam = Valid(index) ? rows_[size_t(index)].lParam : 0;
    if (GetKeyState(VK_SHIFT) < 0)
        nm.uKeyFlags |= 0x0004;  // LVKF_SHIFT
    if (GetKeyState(VK_CONTROL) < 0)
        nm.uKeyFlags |= 0x0002;  // LVKF_CONTROL
    return Notify(code, &nm.hdr);
}

// The same info struct is reused across stages, so colours the parent set at the item stage carry
// into the sub-item calls.
DWORD ListView::CustomDraw(HDC dc, DWORD stage, int index, int subItem, const RECT& rect, NMLVCUSTOMDRAW& info)
{
    info.nmcd.dwDrawStage = stage;
    info.nmcd.hdc = dc;
    info.nmcd.rc = rect;
    info.nmcd.dwItemSpec = DWORD_PTR(index < 0 ? 0 : index);
    info.nmcd.lItemlParam = Valid(index) ? rows_[size_t(index)].lParam : 0;
    info.iSubItem = subItem;
    return DWORD(Notify(NM_CUSTOMDRAW, &info.nmcd.hdr));
}

// Column 0 draws, from the left, the indent, a 13-pixel check box or the state image, and the
// small icon with its overlay, selected look and cut blend. The text starts after them.
void ListView::PaintCell(HDC dc, int index, int column, const RECT& cell, COLORREF text, COLORREF back, bool selected)
{
    const Row& row = rows_[size_t(index)];
    const bool fullRow = (exStyle_ & LVS_EX_FULLROWSELECT) != 0;
    RECT textRect = cell;
    if (column == 0) {
        int x = cell.left + kListLabelPadding;
        int cx = 0, cy = 0;
        if (smallImages_ && ImageList_GetIconSize(smallImages_, &cx, &cy))
            x += row.indent * cx;
        const UINT stateIndex = (row.state & LVIS_STATEIMAGEMASK) >> 12;
        if (exStyle_ & LVS_EX_CHECKBOXES) {
            RECT box{x + 1, cell.top + (cell.bottom - cell.top - 13) / 2, x + 14, 0};
            box.bottom = box.top + 13;
            DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (stateIndex == 2 ? DFCS_CHECKED : 0));
            x += kListCheckSize;
        } else if (stateImages_ && stateIndex && ImageList_GetIconSize(stateImages_, &cx, &cy)) {
            ImageList_Draw(stateImages_, int(stateIndex), dc, x, cell.top + (cell.bottom - cell.top - cy) / 2,
                           ILD_TRANSPARENT);
            x += cx;
        }
        if (smallImages_ && ImageList_GetIconSize(smallImages_, &cx, &cy)) {
            const UINT style = ILD_TRANSPARENT | (row.state & LVIS_OVERLAYMASK) |
                               (selected && hasFocus_ ? ILD_SELECTED : 0) | ((row.state & LVIS_CUT) ? ILD_BLEND50 : 0);
            ImageList_Draw(smallImages_, ImageOf(index), dc, x, cell.top + (cell.bottom - cell.top - cy) / 2, style);
            x += cx + kListLabelPadding;
        }
        textRect.left = x;
    }
    const bool highlight = selected && (fullRow || column == 0);
    const std::string value = TextOf(index, column < ColumnCount() ? columns_[size_t(column)].subItem : 0);
    RECT fill = textRect;
    // Without full-row select, the first column's highlight covers only its text plus padding, not
    // the whole cell.
    if (highlight && column == 0 && !fullRow)
        fill.right = std::min(fill.right, LONG(fill.left + StringWidth(value) + 2 * kListLabelPadding));
    FillSolid(dc, fill, back);
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    UINT align = DT_LEFT;
    // Justification applies to columns past the first. Column 0 always draws left-aligned.
    const int format = column < ColumnCount() ? columns_[size_t(column)].format & LVCFMT_JUSTIFYMASK : LVCFMT_LEFT;
    if (format == LVCFMT_RIGHT && column > 0)
        align = DT_RIGHT;
    else if (format == LVCFMT_CENTER && column > 0)
        align = DT_CENTER;
    RECT inner = textRect;
    inner.left += column == 0 ? kListLabelPadding : kListCellMargin;
    inner.right -= column == 0 ? kListLabelPadding : kListCellMargin;
    DrawText(dc, value.c_str(), int(value.size()), &inner,
             align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void ListView::PaintRow(HDC dc, int index, DWORD customDraw)
{
    RECT bounds{};
    ItemRect(index, LVIR_BOUNDS, bounds);
    const UINT rowState = rows_[size_t(index)].state;
    // A selection shows only while the list has focus, or always with LVS_SHOWSELALWAYS.
    const bool selected = (rowState & LVIS_SELECTED) && (hasFocus_ || (Style() & LVS_SHOWSELALWAYS));
    NMLVCUSTOMDRAW info{};
    info.clrText = textColor_;
    info.clrTextBk = textBackground_ == CLR_NONE ? background_ : textBackground_;
    info.nmcd.uItemState = ((rowState & LVIS_SELECTED) ? CDIS_SELECTED : 0) |
                           (index == focused_ && hasFocus_ ? CDIS_FOCUS : 0);
    DWORD answer = CDRF_DODEFAULT;
    if (customDraw & CDRF_NOTIFYITEMDRAW) {
        answer = CustomDraw(dc, CDDS_ITEMPREPAINT, index, 0, bounds, info);
        // Skipping stops here, as does a row the parent removed while handling the notification.
        if ((answer & CDRF_SKIPDEFAULT) || !Valid(index))
            return;  // also when the parent removed the item while asked
    }
    const COLORREF itemText = info.clrText;
    const COLORREF itemBack = info.clrTextBk;
    const int columns = Report() ? std::max(1, ColumnCount()) : 1;
    for (int column = 0; column < columns; ++column) {
        RECT cell{};
        SubItemRect(index, column, LVIR_BOUNDS, cell);
        // Report column 0 takes its cell from the header position, since its sub-item rectangle is
        // only the label.
        if (column == 0 && Report())
            cell = RECT{ColumnLeft(0), bounds.top, ColumnLeft(0) + ColumnWidth(0), bounds.bottom};
        else if (!Report())
            cell = bounds;
        COLORREF text = itemText;
        COLORREF back = itemBack;
        if (answer & CDRF_NOTIFYSUBITEMDRAW) {
            info.clrText = itemText;
            info.clrTextBk = itemBack;
            const DWORD sub = CustomDraw(dc, CDDS_ITEMPREPAINT | CDDS_SUBITEM, index, column, cell, info);
            if (!Valid(index))
                return;
            if (sub & CDRF_SKIPDEFAULT)
                continue;
            text = info.clrText;
            back = info.clrTextBk;
        }
        const bool highlightCell = selected && ((exStyle_ & LVS_EX_FULLROWSELECT) || column == 0);
        // Highlighted cells use system colours that replace any custom-draw colours. The grey face
        // colour is used when the list lacks focus.
        if (highlightCell) {
            text = GetSysColor(hasFocus_ ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
            back = GetSysColor(hasFocus_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        }
        PaintCell(dc, index, column, cell, text, back, highlightCell);
    }
    // Without full-row select, the focus rectangle fits the label text.
    if (index == focused_ && hasFocus_) {
        RECT focus{};
        ItemRect(index, (exStyle_ & LVS_EX_FULLROWSELECT) ? LVIR_BOUNDS : LVIR_LABEL, focus);
        if (!(exStyle_ & LVS_EX_FULLROWSELECT))
            focus.right = std::min(focus.right, LONG(focus.left + StringWidth(TextOf(index, 0)) + 2 * kListLabelPadding));
        DrawFocusRect(dc, &focus);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(dc, CDDS_ITEMPOSTPAINT, index, 0, bounds, info);
}

// The clip keeps rows out of the header's strip. Only the update rectangle is filled. Rows are
// painted from top_ while they start inside the list area. Custom-draw stages come before and
// after.
void ListView::Paint(HDC dc, const RECT& update)
{
    // The header paints itself; the rows stay below it.
    const RECT area = ListArea();
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    FillSolid(dc, update, BackgroundOrWindow(background_));
    ControlFontScope font(dc, font_);
    NMLVCUSTOMDRAW info{};
    const DWORD customDraw = CustomDraw(dc, CDDS_PREPAINT, -1, 0, area, info);
    if (!(customDraw & CDRF_SKIPDEFAULT)) {
        for (int index = top_; index < Count() && (index - top_) * RowHeight() < area.bottom - area.top; ++index)
            PaintRow(dc, index, customDraw);
    }
    if ((exStyle_ & LVS_EX_GRIDLINES) && Report()) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        const int right = std::min(TotalWidth() - scrollX_, int(area.right));
        // Horizontal grid lines fall on the last pixel of each row slot, and vertical lines on
        // each column's last pixel.
        for (int y = area.top + RowHeight() - 1; y < area.bottom; y += RowHeight()) {
            MoveToEx(dc, area.left, y, nullptr);
            LineTo(dc, right, y);
        }
        for (int i = 0; i < ColumnCount(); ++i) {
            const int x = ColumnLeft(i) + ColumnWidth(i) - 1;
            MoveToEx(dc, x, area.top, nullptr);
            LineTo(dc, x, area.bottom);
        }
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    if (customDraw & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(dc, CDDS_POSTPAINT, -1, 0, area, info);
}

LRESULT ListView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
    switch (message) {
    case WM_CREATE:
        // The header is created as child id 0. HDS_BUTTONS is left out under LVS_NOSORTHEADER, so
        // clicks on it press nothing. Returning -1 when it cannot be made stops the list's
        // creation.
        header_ = CreateWindowEx(0, WC_HEADER, "",
                                 WS_CHILD | HDS_HORZ | ((Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS), 0, 0, 0, 0,
                                 hwnd_, reinterpret_cast<HMENU>(UINT_PTR(kListHeaderId)), nullptr, nullptr);
        Layout();
        return header_ ? 0 : -1;
    case LVM_GETBKCOLOR:
        return background_;
    case LVM_SETBKCOLOR:
        background_ = COLORREF(lParam);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return textColor_;
    case LVM_SETTEXTCOLOR:
        textColor_ = COLORREF(lParam);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return textBackground_;
    case LVM_SETTEXTBKCOLOR:
        textBackground_ = COLORREF(lParam);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return TRUE;
    case LVM_GETIMAGELIST:
        // Any list type other than normal or small selects the state image list.
        return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL ? normalImages_
                                         : wParam == LVSIL_SMALL ? smallImages_
                                                                 : stateImages_);
    case LVM_SETIMAGELIST: {
        HIMAGELIST* slot = wParam == LVSIL_NORMAL ? &normalImages_ : wParam == LVSIL_SMALL ? &smallImages_
                                                                                           : &stateImages_;
        HIMAGELIST old = *slot;
        *slot = reinterpret_cast<HIMAGELIST>(lParam);
        Layout();
        // The old list is returned to the caller, and only the current lists are destroyed with
        // the control.
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT:
        return Count();
    case LVM_GETITEM:
        return GetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEM:
        return SetItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_INSERTITEM:
        return InsertItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM:
        return DeleteItem(int(wParam));
    case LVM_DELETEALLITEMS:
        return DeleteAllItems();
    case LVM_GETNEXTITEM:
        return NextItem(int(wParam), UINT(LOWORD(lParam)));
    case LVM_FINDITEM:
        return FindItem(int(wParam), reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // The rectangle code is read from rect->left on input, then the whole rect is overwritten.
        return rect && ItemRect(int(wParam), rect->left, *rect);
    }
    case LVM_GETSUBITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // On input, rect->top holds the sub-item and rect->left the code.
        return rect && SubItemRect(int(wParam), rect->top, rect->left, *rect);
    }
    case LVM_GETSTRINGWIDTH:
        return lParam ? StringWidth(reinterpret_cast<LPCSTR>(lParam)) : 0;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        int subItem = -1;
        info->iItem = HitTest(info->pt, info->flags, &subItem);
        if (message == LVM_SUBITEMHITTEST)
            info->iSubItem = info->iItem >= 0 ? subItem : -1;
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        if (!Valid(int(wParam)))
            return FALSE;
        EnsureVisible(int(wParam));
        return TRUE;
    case LVM_SCROLL:
        SetScrollX(scrollX_ + int(wParam));
        // dx is in pixels, and dy is pixels turned into whole rows: 40 with 17-pixel rows scrolls
        // 2.
        SetTop(top_ + int(lParam) / RowHeight());
        return TRUE;
    case LVM_REDRAWITEMS:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return TRUE;
    case LVM_EDITLABEL:
        // Index -1 cancels an open edit.
        if (int(wParam) == -1) {
            editor_.End(false);
            return 0;
        }
        SetFocus(hwnd_);
        return reinterpret_cast<LRESULT>(EditLabel(int(wParam)));
    case LVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(editor_.Edit());
    case LVM_GETCOLUMN:
        return GetColumn(int(wParam), reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN:
        return SetColumn(int(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_INSERTCOLUMN:
        return InsertColumn(int(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
        return DeleteColumn(int(wParam));
    case LVM_GETCOLUMNWIDTH:
        return ColumnWidth(int(wParam));
    case LVM_SETCOLUMNWIDTH:
        // The width is read as a signed short so LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER keep
        // their negative values.
        return SetColumnWidth(int(wParam), short(LOWORD(lParam)));
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(header_);
    case LVM_GETTOPINDEX:
        return top_;
    case LVM_GETCOUNTPERPAGE:
        return PageRows();
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        return item && SetState(int(wParam), item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
        return Valid(int(wParam)) ? LRESULT(rows_[wParam].state & UINT(lParam)) : 0;
    case LVM_GETITEMTEXT: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (!item || !Valid(int(wParam)))
            return 0;
        const std::string text = TextOf(int(wParam), item->iSubItem);
        CopyOut(text, item->pszText, item->cchTextMax);
        // Returns the length that fitted in the caller's buffer.
        return item->pszText ? LRESULT(std::strlen(item->pszText)) : 0;
    }
    case LVM_SETITEMTEXT: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        return item && SetItemText(int(wParam), item->iSubItem, item->pszText);
    }
    case LVM_SETITEMCOUNT:
        // Only reserves room, and adds no rows.
        rows_.reserve(wParam);
        return TRUE;
    case LVM_SORTITEMS:
        return SortItems(reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.state & LVIS_SELECTED; });
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = exStyle_;
        // A zero mask means every bit may change.
        const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFF;
        exStyle_ = (exStyle_ & ~mask) | (DWORD(lParam) & mask);
        // Turning check boxes on gives rows without a state image the unchecked image.
        if ((exStyle_ & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
            for (Row& row : rows_) {
                if (!(row.state & LVIS_STATEIMAGEMASK))
                    row.state |= INDEXTOSTATEIMAGEMASK(1);
            }
        }
        Layout();
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return exStyle_;
    case LVM_GETSELECTIONMARK:
        return selectionMark_;
    case LVM_SETSELECTIONMARK: {
        const int old = selectionMark_;
        // The mark is taken as given, without checking the index.
        selectionMark_ = int(lParam);
        return old;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->hwndFrom == header_)
            return OnHeaderNotify(header);
        if (header && header->hwndFrom == labelTip_ && header->code == TTN_GETDISPINFO)
            reinterpret_cast<NMTTDISPINFO*>(header)->lpszText = labelTipText_.data();
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(UINT(wParam));
        return 0;
    case WM_CHAR:
        OnChar(UINT(wParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        OnButtonDown(point, wParam, message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK,
                     message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        UpdateLabelTip(point, wParam, lParam);
        OnMouseMove(point, wParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // Button-ups with no press in this window, such as after a double click or a click
        // elsewhere, are ignored.
        if (armed_)
            OnButtonUp(point, message == WM_RBUTTONUP);
        armed_ = false;
        return 0;
    case WM_CAPTURECHANGED:
        // Lost capture ends any possible drag.
        pressed_ = -1;
        return 0;
    case WM_TIMER:
        if (wParam == kListEditTimer) {
            KillTimer(hwnd_, kListEditTimer);
            const int index = pendingEdit_;
            pendingEdit_ = -1;
            // The edit starts only if the row is still focused and the list still has keyboard
            // focus.
            if (Valid(index) && index == focused_ && GetFocus() == hwnd_)
                EditLabel(index);
        }
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // Three rows per wheel notch: a delta of +120 moves top_ up by 3.
        SetTop(top_ - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        hasFocus_ = message == WM_SETFOCUS;
        InvalidateRect(hwnd_, nullptr, TRUE);
        NMHDR header{};
        Notify(hasFocus_ ? NM_SETFOCUS : NM_KILLFOCUS, &header);
        return 0;
    }
    case WM_SIZE:
    case WM_STYLECHANGED:
        Layout();
        // Re-clamps the top row against the new page size.
        SetTop(top_);
        return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // The header gets the same font and redraw flag, and Layout takes up its new height.
        SendMessage(header_, WM_SETFONT, wParam, lParam);
        Layout();
        return 0;
    default:
        // WM_PRINTCLIENT is left to DefWindowProc.
        return PaintOrDefault(hwnd_, message, wParam, lParam, &font_, PrintClient::Ignored,
                              [this](HDC dc, const RECT& update) { Paint(dc, update); });
    }
}

// Window procedure registered for the list view's class.
LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return tw::ObjectWindowProc<ListView>(kListProp, hwnd, message, wParam, lParam);
}

}  // namespace tw::comctl
