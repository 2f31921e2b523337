/*
 * Implements the header control, which keeps items_ in index order and order_ as the map from
 * display position to item index. Every rectangle is found by walking order_ and adding up widths,
 * so reordering needs no geometry update. The mouse runs two capture states: dragging a divider
 * (tracking_, trackWidth_) and holding a button (pressed_, pressedInside_). Changes made through
 * SetItem notify the parent first, and the parent may refuse them. HeaderProc passes every message
 * to tw::ObjectWindowProc under kHeaderProp, and that reaches Handle.
 */
#include "platform/comctl/HeaderControl.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/comctl/ControlClasses.h"
#include "platform/comctl/ControlPaint.h"

namespace tw::comctl {

namespace detail_header {
// Property name under which HeaderProc looks up the window's HeaderControl through
// ObjectWindowProc.
constexpr const char* kHeaderProp = "tw.comctl.header";
// Gap between a cell's edges and its text, and between the sort arrow and the right edge.
constexpr int kTextMargin = 6;
// Half the width of the sort arrow's triangle; its height is about this value plus one.
constexpr int kArrowSize = 4;

// Copies at most size - 1 bytes and always terminates. A text of "Name" with size 4 gives "Nam". A
// null buffer, a size of zero or less, or the callback sentinel buffer leaves the buffer
// untouched.
void CopyText(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0 || buffer == LPSTR_TEXTCALLBACK)
        return;
    const size_t count = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

void DrawSortArrow(HDC dc, const RECT& rect, bool up)
{
    // The arrow centre sits kTextMargin + kArrowSize in from the right edge. For a right edge of
    // 100 it is at x = 90, and the triangle spans 86..94.
    const int cx = rect.right - kTextMargin - kArrowSize;
    const int cy = (rect.top + rect.bottom) / 2;
    // Both triangles have a base 8 pixels wide. The apex lies one extra pixel past half the size,
    // so it comes out sharp.
    const POINT upPoints[3] = {{cx - kArrowSize, cy + kArrowSize / 2}, {cx + kArrowSize, cy + kArrowSize / 2},
                               {cx, cy - kArrowSize / 2 - 1}};
    const POINT downPoints[3] = {{cx - kArrowSize, cy - kArrowSize / 2}, {cx + kArrowSize, cy - kArrowSize / 2},
                                 {cx, cy + kArrowSize / 2 + 1}};
    // A null pen leaves the triangle without an outline. Both objects are restored in reverse
    // order before returning.
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, up ? upPoints : downPoints, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}
}  // namespace detail_header

using namespace detail_header;

HeaderControl::HeaderControl(HWND hwnd) : hwnd_(hwnd) {}

// One font height plus 6 pixels of padding. The font is measured on a window DC each time, so a
// new WM_SETFONT takes effect at once.
int HeaderControl::Height() const
{
    const TEXTMETRIC tm = ControlTextDc(hwnd_, font_).Metrics();
    return tm.tmHeight + 6;
}

// Adds up the widths of the columns displayed before this one. With widths [50, 80, 30] and order_
// [2, 0, 1], item 0 starts at 30 and gives {30, 0, 80, bottom}. An index that is not in order_
// gives an empty rectangle.
RECT HeaderControl::ItemRect(int index) const
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    int left = 0;
    for (int position : order_) {
        if (position == index)
            return RECT{left, 0, left + items_[size_t(index)].width, client.bottom};
        left += items_[size_t(position)].width;
    }
    return RECT{};
}

// A point outside the client area gets only the ABOVE, BELOW, TOLEFT or TORIGHT flags, and the
// result is -1.
int HeaderControl::HitTest(POINT point, UINT& flags) const
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    flags = 0;
    if (point.y < client.top)
        flags |= HHT_ABOVE;
    if (point.y >= client.bottom)
        flags |= HHT_BELOW;
    if (point.x < client.left)
        flags |= HHT_TOLEFT;
    if (point.x >= client.right)
        flags |= HHT_TORIGHT;
    if (flags)
        return -1;
    // Dividers first, from the right, so a zero-width column's divider is found.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        // The grip zone is kDividerGrip pixels on each side of the right edge: for an edge at 80,
        // x from 76 to 83. A column of zero width reports HHT_ONDIVOPEN, so a drag can reopen it.
        const RECT rect = ItemRect(*it);
        if (point.x >= rect.right - kDividerGrip && point.x < rect.right + kDividerGrip) {
            flags = items_[size_t(*it)].width == 0 ? HHT_ONDIVOPEN : HHT_ONDIVIDER;
            return *it;
        }
    }
    // Header bodies are tried only after no divider matched, so the edges of a cell belong to its
    // dividers.
    for (int index : order_) {
        const RECT rect = ItemRect(index);
        if (point.x >= rect.left && point.x < rect.right) {
            flags = HHT_ONHEADER;
            return index;
        }
    }
    // Inside the client area but past the last column.
    flags = HHT_NOWHERE;
    return -1;
}

// Returns the parent's answer. Callers treat a nonzero answer to the *CHANGING and BEGINTRACK
// codes as a refusal. The button is 0 unless given.
LRESULT HeaderControl::Notify(UINT code, int index, HDITEM* item, int button)
{
    NMHEADER nm{};
    nm.iItem = index;
    nm.iButton = button;
    nm.pitem = item;
    return SendNotify(hwnd_, code, &nm.hdr);
}

// Indices past the end are clamped, so any large index appends. Stored indices at or above the new
// one shift up, so order_ keeps naming the same items. Example: order_ [1, 0] with an insert at 1
// first becomes [2, 0].
LRESULT HeaderControl::Insert(int index, const HDITEM* item)
{
    if (!item || index < 0)
        return -1;
    index = std::min(index, Count());
    items_.insert(items_.begin() + index, Item{});
    for (int& position : order_) {
        if (position >= index)
            ++position;
    }
    // An explicit HDI_ORDER is clamped to 0..size, so it can also append.
    int orderAt = (item->mask & HDI_ORDER) ? std::clamp(item->iOrder, 0, int(order_.size())) : int(order_.size());
    if (!(item->mask & HDI_ORDER)) {
        // A new column goes where its index falls in the display order.
        orderAt = 0;
        // Stops at the first display position whose item index is not smaller. From order_ [0, 2]
        // after the shift, inserting index 1 gives orderAt 1 and then [0, 1, 2].
        while (orderAt < int(order_.size()) && order_[size_t(orderAt)] < index)
            ++orderAt;
    }
    order_.insert(order_.begin() + orderAt, index);
    // Fields are stored without notifying the parent. The return value is the clamped index the
    // item actually got.
    Store(items_[size_t(index)], *item);
    InvalidateRect(hwnd_, nullptr, TRUE);
    return index;
}

// A negative width is stored as 0, and a null or callback text as an empty string. The display
// order is left to the callers, because it has to move inside order_.
void HeaderControl::Store(Item& stored, const HDITEM& item)
{
    if (item.mask & HDI_WIDTH)
        stored.width = std::max(0, item.cxy);
    if (item.mask & HDI_TEXT)
        stored.text = item.pszText && item.pszText != LPSTR_TEXTCALLBACK ? item.pszText : "";
    if (item.mask & HDI_FORMAT)
        stored.format = item.fmt;
    if (item.mask & HDI_LPARAM)
        stored.lParam = item.lParam;
    if (item.mask & HDI_IMAGE)
        stored.image = item.iImage;
    if (item.mask & HDI_BITMAP)
        stored.bitmap = item.hbm;
}

// Removes the item from both vectors, then moves the higher indices down, so order_ stays a
// permutation of 0..Count()-1. No notification is sent.
bool HeaderControl::Delete(int index)
{
    if (!Valid(index))
        return false;
    items_.erase(items_.begin() + index);
    order_.erase(std::find(order_.begin(), order_.end(), index));
    for (int& position : order_) {
        if (position > index)
            --position;
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

// Fills only the fields the caller's mask asks for. The text is cut to cchTextMax, and the order
// is the display position of the index in order_.
bool HeaderControl::GetItem(int index, HDITEM* item) const
{
    if (!Valid(index) || !item)
        return false;
    const Item& stored = items_[size_t(index)];
    if (item->mask & HDI_WIDTH)
        item->cxy = stored.width;
    if (item->mask & HDI_TEXT)
        CopyText(stored.text, item->pszText, item->cchTextMax);
    if (item->mask & HDI_FORMAT)
        item->fmt = stored.format;
    if (item->mask & HDI_LPARAM)
        item->lParam = stored.lParam;
    if (item->mask & HDI_IMAGE)
        item->iImage = stored.image;
    if (item->mask & HDI_BITMAP)
        item->hbm = stored.bitmap;
    if (item->mask & HDI_ORDER)
        item->iOrder = int(std::find(order_.begin(), order_.end(), index) - order_.begin());
    return true;
}

// The parent gets a copy to inspect, and a nonzero HDN_ITEMCHANGING answer cancels the whole
// change. The order is moved by erasing first and clamping afterwards, so the new position ranges
// over 0..Count()-1.
bool HeaderControl::SetItem(int index, const HDITEM* item)
{
    if (!Valid(index) || !item)
        return false;
    HDITEM copy = *item;
    if (Notify(HDN_ITEMCHANGING, index, &copy))
        return false;
    Store(items_[size_t(index)], copy);
    if (copy.mask & HDI_ORDER) {
        order_.erase(std::find(order_.begin(), order_.end(), index));
        // With order_ [0, 1, 2] and item 0 set to iOrder 5, the erase leaves [1, 2], the clamp
        // gives 2, and the result is [1, 2, 0].
        order_.insert(order_.begin() + std::clamp(copy.iOrder, 0, int(order_.size())), index);
    }
    Notify(HDN_ITEMCHANGED, index, &copy);
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

// Goes through SetItem, so a width from dragging or autosizing is also offered to the parent,
// which can veto it.
bool HeaderControl::ChangeWidth(int index, int width)
{
    HDITEM item{};
    item.mask = HDI_WIDTH;
    item.cxy = std::max(0, width);
    return SetItem(index, &item);
}

// Places the header across the full width at the top of *prc, then moves prc's top down by its
// height so the caller lays out the rest below it. With HDS_HIDDEN the height is 0 and nothing
// moves. Example: top 0 and height 20 give pos.cy 20 and a new top of 20.
bool HeaderControl::Layout(HDLAYOUT* layout)
{
    if (!layout || !layout->prc || !layout->pwpos)
        return false;
    RECT& area = *layout->prc;
    const int height = (GetWindowLong(hwnd_, GWL_STYLE) & HDS_HIDDEN) ? 0 : Height();
    WINDOWPOS& pos = *layout->pwpos;
    pos.hwnd = hwnd_;
    pos.hwndInsertAfter = nullptr;
    pos.x = area.left;
    pos.y = area.top;
    pos.cx = area.right - area.left;
    pos.cy = height;
    pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    area.top += height;
    return true;
}

// A divider takes precedence over the header body. A double-click on a divider only notifies the
// parent. A single press asks HDN_BEGINTRACK and, unless refused, starts tracking with the mouse
// captured.
void HeaderControl::OnButtonDown(POINT point, bool doubleClick)
{
    UINT flags = 0;
    const int index = HitTest(point, flags);
    if (index < 0)
        return;
    if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        if (doubleClick) {
            Notify(HDN_DIVIDERDBLCLICK, index, nullptr);
            return;
        }
        HDITEM item{};
        item.mask = HDI_WIDTH;
        item.cxy = items_[size_t(index)].width;
        if (Notify(HDN_BEGINTRACK, index, &item))
            return;  // the parent refused the drag
        tracking_ = index;
        trackWidth_ = item.cxy;
        SetCapture(hwnd_);
        return;
    }
    // A double-click on the body notifies without pressing. A single press shows the button only
    // with HDS_BUTTONS, and only then can a later release send HDN_ITEMCLICK.
    if (doubleClick) {
        Notify(HDN_ITEMDBLCLICK, index, nullptr);
        return;
    }
    if (GetWindowLong(hwnd_, GWL_STYLE) & HDS_BUTTONS) {
        pressed_ = index;
        pressedInside_ = true;
        SetCapture(hwnd_);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

// While tracking, the width is the distance from the column's left edge to the mouse, and never
// below 0. A nonzero HDN_TRACK answer cancels the drag without applying it. Without HDS_FULLDRAG
// the width waits for the button to come up.
void HeaderControl::OnMouseMove(POINT point)
{
    if (tracking_ >= 0) {
        const RECT rect = ItemRect(tracking_);
        trackWidth_ = std::max(0, int(point.x - rect.left));
        HDITEM item{};
        item.mask = HDI_WIDTH;
        item.cxy = trackWidth_;
        if (Notify(HDN_TRACK, tracking_, &item)) {
            EndTrack(false);
            return;
        }
        if (GetWindowLong(hwnd_, GWL_STYLE) & HDS_FULLDRAG)
            ChangeWidth(tracking_, trackWidth_);
        return;
    }
    if (pressed_ >= 0) {
        UINT flags = 0;
        // Pressed counts only while the mouse is on that same item's body. Redraws happen only
        // when this flips, so moving within the button repaints nothing.
        const bool inside = HitTest(point, flags) == pressed_ && (flags & HHT_ONHEADER);
        if (inside != pressedInside_) {
            pressedInside_ = inside;
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
    }
}

// Clears tracking_ before releasing capture. ReleaseCapture delivers WM_CAPTURECHANGED, and that
// handler would call EndTrack again if tracking_ were still set. HDN_ENDTRACK is always sent, but
// the width is applied only when apply is set and the width changed.
void HeaderControl::EndTrack(bool apply)
{
    const int index = tracking_;
    tracking_ = -1;
    if (GetCapture() == hwnd_)
        ReleaseCapture();
    if (index < 0)
        return;
    HDITEM item{};
    item.mask = HDI_WIDTH;
    item.cxy = trackWidth_;
    Notify(HDN_ENDTRACK, index, &item);
    if (apply && items_[size_t(index)].width != trackWidth_)
        ChangeWidth(index, trackWidth_);
}

// Ending a drag takes precedence over a pressed button. pressed_ is cleared before ReleaseCapture
// for the same reason as in EndTrack. The click is reported only if the mouse was still on the
// button when released.
void HeaderControl::OnButtonUp(POINT)
{
    if (tracking_ >= 0) {
        EndTrack(true);
        return;
    }
    if (pressed_ < 0)
        return;
    const int index = pressed_;
    const bool inside = pressedInside_;
    pressed_ = -1;
    if (GetCapture() == hwnd_)
        ReleaseCapture();
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (inside)
        Notify(HDN_ITEMCLICK, index, nullptr, 0);
}

// Columns of zero width draw nothing. An owner-drawn item is handed to the parent as WM_DRAWITEM,
// with its lParam as itemData and ODS_SELECTED while it is held down.
void HeaderControl::PaintItem(HDC dc, int index)
{
    const Item& item = items_[size_t(index)];
    RECT rect = ItemRect(index);
    if (rect.right <= rect.left)
        return;
    const bool pressed = index == pressed_ && pressedInside_;
    if (item.format & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_HEADER;
        dis.CtlID = UINT(GetDlgCtrlID(hwnd_));
        dis.itemID = UINT(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = pressed ? ODS_SELECTED : 0;
        dis.hwndItem = hwnd_;
        dis.hDC = dc;
        dis.rcItem = rect;
        dis.itemData = ULONG_PTR(item.lParam);
        SendMessage(GetParent(hwnd_), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    RECT frame = rect;
    // A pressed button gets the flat pushed frame, and its text moves down and right by one pixel
    // to match.
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED | DFCS_FLAT : 0));
    RECT text{rect.left + kTextMargin, rect.top, rect.right - kTextMargin, rect.bottom};
    if (pressed)
        OffsetRect(&text, 1, 1);
    // The image is drawn at the text start, centred vertically. The text then moves right by the
    // icon width plus half the margin.
    if ((item.format & HDF_IMAGE) && images_) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images_, &cx, &cy);
        ImageList_Draw(images_, item.image, dc, text.left, (rect.top + rect.bottom - cy) / 2, ILD_TRANSPARENT);
        text.left += cx + kTextMargin / 2;
    }
    // The arrow takes 2 * 4 + 6 = 14 pixels off the right of the text area, so long text ends in
    // an ellipsis before the arrow.
    if (item.format & (HDF_SORTUP | HDF_SORTDOWN)) {
        DrawSortArrow(dc, rect, (item.format & HDF_SORTUP) != 0);
        text.right -= 2 * kArrowSize + kTextMargin;
    }
    UINT align = DT_LEFT;
    if ((item.format & HDF_JUSTIFYMASK) == HDF_RIGHT)
        align = DT_RIGHT;
    else if ((item.format & HDF_JUSTIFYMASK) == HDF_CENTER)
        align = DT_CENTER;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, item.text.c_str(), int(item.text.size()), &text,
             align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// Items are painted in display order. right ends as the right edge of the last displayed column,
// and the strip past it is filled as an empty raised band.
void HeaderControl::Paint(HDC dc)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    ControlFontScope font(dc, font_);
    int right = 0;
    for (int index : order_) {
        PaintItem(dc, index);
        right = std::max(right, int(ItemRect(index).right));
    }
    if (right < client.right) {
        RECT rest{right, client.top, client.right, client.bottom};
        FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &rest, EDGE_RAISED, BF_TOP | BF_BOTTOM | BF_SOFT);
    }
}

LRESULT HeaderControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Mouse coordinates are taken as signed shorts, so positions left of or above the window stay
    // negative while the mouse is captured.
    const POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
    switch (message) {
    case HDM_GETITEMCOUNT:
        return Count();
    case HDM_INSERTITEM:
        return Insert(int(wParam), reinterpret_cast<const HDITEM*>(lParam));
    case HDM_DELETEITEM:
        return Delete(int(wParam));
    case HDM_GETITEM:
        return GetItem(int(wParam), reinterpret_cast<HDITEM*>(lParam));
    case HDM_SETITEM:
        return SetItem(int(wParam), reinterpret_cast<const HDITEM*>(lParam));
    case HDM_LAYOUT:
        return Layout(reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        info->iItem = HitTest(info->pt, info->flags);
        return info->iItem;
    }
    case HDM_GETITEMRECT:
        if (!Valid(int(wParam)) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(int(wParam));
        return TRUE;
    case HDM_SETIMAGELIST: {
        HIMAGELIST old = images_;
        images_ = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(images_);
    case HDM_ORDERTOINDEX:
        // An out-of-range position returns the value passed in.
        return wParam < order_.size() ? order_[wParam] : int(wParam);
    case HDM_GETORDERARRAY:
        // The caller's count must equal the number of items, because exactly that many ints are
        // copied out or read in.
        if (!lParam || int(wParam) != Count())
            return FALSE;
        std::copy(order_.begin(), order_.end(), reinterpret_cast<int*>(lParam));
        return TRUE;
    case HDM_SETORDERARRAY: {
        if (!lParam || int(wParam) != Count())
            return FALSE;
        const int* given = reinterpret_cast<const int*>(lParam);
        // The array is accepted only as a permutation of the item indices. A sorted copy has to
        // equal 0..n-1: {2, 0, 1} passes, {0, 0, 2} fails.
        std::vector<int> order(given, given + wParam);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> expected(items_.size());
        std::iota(expected.begin(), expected.end(), 0);
        if (sorted != expected)
            return FALSE;  // not a permutation of the columns
        order_ = order;
        InvalidateRect(hwnd_, nullptr, TRUE);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(point, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(point);
        return 0;
    case WM_RBUTTONUP: {
        NMHDR header{};
        // Right-button releases are reported to the parent as NM_RCLICK with no item or position.
        SendNotify(hwnd_, NM_RCLICK, &header);
        return 0;
    }
    // Losing capture to another window cancels a drag without applying it and drops a pressed
    // button. The handler ignores a capture change to this same window.
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd_) {
            if (tracking_ >= 0)
                EndTrack(false);
            if (pressed_ >= 0) {
                pressed_ = -1;
                InvalidateRect(hwnd_, nullptr, TRUE);
            }
        }
        return 0;
    case WM_KEYDOWN:
        // Escape cancels a drag and keeps the old width.
        if (wParam == VK_ESCAPE && tracking_ >= 0)
            EndTrack(false);
        return 0;
    case WM_SETCURSOR: {
        POINT cursor{};
        // WM_SETCURSOR does not carry the mouse position, so it is read and converted to client
        // coordinates here.
        GetCursorPos(&cursor);
        ScreenToClient(hwnd_, &cursor);
        UINT flags = 0;
        if (tracking_ >= 0 || (HitTest(cursor, flags) >= 0 && (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)))) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        return DefWindowProc(hwnd_, message, wParam, lParam);
    }
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // LOWORD(lParam) is the redraw flag of WM_SETFONT.
        if (LOWORD(lParam))
            InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    default:
        // Painting, background erasing and WM_GETFONT go to the shared handler. WM_PRINTCLIENT
        // paints the whole header into the given DC.
        return PaintOrDefault(hwnd_, message, wParam, lParam, &font_, PrintClient::Painted,
                              [this](HDC dc, const RECT&) { Paint(dc); });
    }
}

// Window procedure registered for the header's class.
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return tw::ObjectWindowProc<HeaderControl>(kHeaderProp, hwnd, message, wParam, lParam);
}

}  // namespace tw::comctl
