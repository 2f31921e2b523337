/*
 * Implements a tab control window that keeps a list of items (text, image index, lParam, state
 * bits), lays them out as rows of tab rectangles, paints them, and answers TCM_ messages, mouse
 * and keyboard input. Every change that can move tabs (insert, delete, set item, item size, font,
 * image list, resize) calls Relayout, which rebuilds rects_ and rows_; ItemRect, HitTest,
 * AdjustRect and Paint only read those cached results. selected_ and focused_ are item indices
 * that Insert and Delete shift to stay on the same item. User-driven changes go through
 * SelectByUser, which lets the parent veto with TCN_SELCHANGING; SetCurSel sends no notifications.
 */
#include "platform/comctl/TabControl.h"

#include <algorithm>
#include <cstring>

#include "platform/comctl/ControlClasses.h"
#include "platform/comctl/ControlPaint.h"

namespace tw::comctl {

namespace detail_tab {
// Window property name under which TabControlProc has ObjectWindowProc find the instance for a
// window.
constexpr const char* kTabProp = "tw.comctl.tab";
// Horizontal padding on each side of a tab's text; half of it separates an icon from the text.
constexpr int kTabPadding = 6;
constexpr int kSelectedLift = 2;  // the selected tab stands out by this much
constexpr int kFirstTabLeft = 2;
}  // namespace detail_tab

using namespace detail_tab;

TabControl::TabControl(HWND hwnd) : hwnd_(hwnd) {}

// A positive height from TCM_SETITEMSIZE wins; otherwise the font height plus 3 pixels above and
// below, raised to fit the icon. Example: tmHeight 13 gives 19, and a 16-pixel icon raises it to
// 20.
int TabControl::RowHeight() const
{
    if (fixedSize_.cy > 0)
        return fixedSize_.cy;
    const TEXTMETRIC tm = ControlTextDc(hwnd_, font_).Metrics();
    int height = tm.tmHeight + 2 * 3;
    if (images_) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images_, &cx, &cy);
        height = std::max(height, cy + 4);
    }
    return height;
}

// Fixed width applies only with TCS_FIXEDWIDTH and a positive cx. Example: a 40-pixel text with a
// 16-pixel icon gives 40 + 12 + 16 + 3 = 71.
int TabControl::TabWidth(const Item& item) const
{
    if ((GetWindowLong(hwnd_, GWL_STYLE) & TCS_FIXEDWIDTH) && fixedSize_.cx > 0)
        return fixedSize_.cx;
    const SIZE size = ControlTextDc(hwnd_, font_).Extent(item.text);
    int width = size.cx + 2 * kTabPadding;
    if (images_ && item.image >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images_, &cx, &cy);
        width += cx + kTabPadding / 2;
    }
    return width;
}

// Two passes: the first assigns each tab a row and parks the row number in rect.top, the second
// turns row numbers into final positions once the row count is known.
void TabControl::Relayout()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    const bool multiLine = (GetWindowLong(hwnd_, GWL_STYLE) & TCS_MULTILINE) != 0;
    const int height = RowHeight();
    rects_.assign(items_.size(), RECT{});
    int row = 0;
    int x = kFirstTabLeft;
    for (size_t i = 0; i < items_.size(); ++i) {
        const int width = TabWidth(items_[i]);
        // Wraps only in multiline style and only when the row already holds a tab, so a tab wider
        // than the client still gets a row to itself; single-line tabs simply run past the right
        // edge.
        if (multiLine && x > kFirstTabLeft && x + width > client.right - kFirstTabLeft) {
            ++row;
            x = kFirstTabLeft;
        }
        rects_[i] = RECT{x, 0, x + width, 0};
        rects_[i].top = kSelectedLift + row * height;
        x += width;
    }
    // An empty control still counts one row, so AdjustRect and Paint keep a tab strip's worth of
    // space.
    rows_ = items_.empty() ? 1 : row + 1;
    // Rows are numbered from the top but the first row sits next to the display area.
    for (RECT& rect : rects_) {
        // Decodes the row stored by the first pass and flips it. Example with 3 rows of height 20:
        // row 0 moves from top 2 to top 42, the bottom row nearest the display area, and row 2
        // moves to top 2.
        const int itsRow = (rect.top - kSelectedLift) / height;
        rect.top = kSelectedLift + (rows_ - 1 - itsRow) * height;
        rect.bottom = rect.top + height;
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

RECT TabControl::ItemRect(int index) const
{
    // Out-of-range indices give an empty rectangle instead of failing.
    return Valid(index) && size_t(index) < rects_.size() ? rects_[size_t(index)] : RECT{};
}

// The selected tab is tested at its enlarged, painted size; tabs are checked in index order, so
// where that enlargement overlaps a lower-index neighbour, the neighbour wins.
int TabControl::HitTest(POINT point, UINT* flags) const
{
    for (int i = 0; i < Count(); ++i) {
        RECT rect = ItemRect(i);
        if (i == selected_)
            InflateRect(&rect, kSelectedLift, kSelectedLift);
        if (PtInRect(&rect, point)) {
            if (flags)
                *flags = TCHT_ONITEM;
            return i;
        }
    }
    if (flags)
        *flags = TCHT_NOWHERE;
    return -1;
}

// larger grows a display rectangle into the window rectangle that holds it; otherwise shrinks a
// window rectangle to the display area. Example: one 20-pixel row moves the top by 2 + 20 + 2 =
// 24, and the other sides by 4.
void TabControl::AdjustRect(bool larger, RECT* rect) const
{
    if (!rect)
        return;
    const int tabs = kSelectedLift + rows_ * RowHeight();
    const int border = 2;
    if (larger) {
        rect->left -= border + 2;
        rect->right += border + 2;
        rect->top -= tabs + border;
        rect->bottom += border + 2;
    } else {
        rect->left += border + 2;
        rect->right -= border + 2;
        rect->top += tabs + border;
        rect->bottom -= border + 2;
    }
}

// An index past the end is clamped so the item is appended; the actual index, or -1, is returned.
// Callback text is not stored, leaving the text empty.
LRESULT TabControl::Insert(int index, const TCITEM* item)
{
    if (!item || index < 0)
        return -1;
    index = std::min(index, Count());
    Item stored;
    if ((item->mask & TCIF_TEXT) && item->pszText && item->pszText != LPSTR_TEXTCALLBACK)
        stored.text = item->pszText;
    if (item->mask & TCIF_IMAGE)
        stored.image = item->iImage;
    if (item->mask & TCIF_PARAM)
        stored.lParam = item->lParam;
    if (item->mask & TCIF_STATE)
        stored.state = item->dwState & item->dwStateMask;
    items_.insert(items_.begin() + index, stored);
    // Indices at or after the insertion point move up so they keep naming the same item.
    if (selected_ >= index)
        ++selected_;
    if (focused_ >= index)
        ++focused_;
    // With no selection, selected_ stays -1 through the shift above, because index is never
    // negative.
    if (selected_ < 0)
        selected_ = focused_ = 0;  // the first tab is selected as it arrives
    Relayout();
    return index;
}

// Removing the selected item leaves no selection and moves focus to none as well; later indices
// shift down by one.
bool TabControl::Delete(int index)
{
    if (!Valid(index))
        return false;
    items_.erase(items_.begin() + index);
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    if (focused_ == index)
        focused_ = selected_;
    else if (focused_ > index)
        --focused_;
    Relayout();
    return true;
}

bool TabControl::GetItem(int index, TCITEM* item) const
{
    if (!Valid(index) || !item)
        return false;
    const Item& stored = items_[size_t(index)];
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // Copies at most cchTextMax - 1 characters and always terminates. Example: cchTextMax 5
        // with text "Settings" yields "Sett".
        const size_t count = std::min(stored.text.size(), size_t(item->cchTextMax - 1));
        std::memcpy(item->pszText, stored.text.data(), count);
        item->pszText[count] = '\0';
    }
    if (item->mask & TCIF_IMAGE)
        item->iImage = stored.image;
    if (item->mask & TCIF_PARAM)
        item->lParam = stored.lParam;
    if (item->mask & TCIF_STATE)
        item->dwState = stored.state & item->dwStateMask;
    return true;
}

bool TabControl::SetItem(int index, const TCITEM* item)
{
    if (!Valid(index) || !item)
        return false;
    Item& stored = items_[size_t(index)];
    if (item->mask & TCIF_TEXT)
        stored.text = item->pszText && item->pszText != LPSTR_TEXTCALLBACK ? item->pszText : "";
    if (item->mask & TCIF_IMAGE)
        stored.image = item->iImage;
    if (item->mask & TCIF_PARAM)
        stored.lParam = item->lParam;
    if (item->mask & TCIF_STATE)
        stored.state = (stored.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
    Relayout();
    return true;
}

// Moves focus along with the selection and sends no notifications; an invalid index returns -1 and
// changes nothing.
int TabControl::SetCurSel(int index)
{
    if (!Valid(index))
        return -1;
    const int old = selected_;
    selected_ = focused_ = index;
    InvalidateRect(hwnd_, nullptr, TRUE);
    return old;
}

// Sends an otherwise empty header and returns the parent's reply, which SelectByUser reads as a
// veto.
LRESULT TabControl::Notify(UINT code)
{
    NMHDR header{};
    return SendNotify(hwnd_, code, &header);
}

// Invalid indices, such as -1 from Left on the first tab or a click that hits no tab, are ignored,
// so keyboard movement never wraps.
void TabControl::SelectByUser(int index)
{
    if (!Valid(index) || index == selected_)
        return;
    if (Notify(TCN_SELCHANGING))
        return;  // the parent keeps the current page
    SetCurSel(index);
    Notify(TCN_SELCHANGE);
}

void TabControl::OnKeyDown(UINT vk)
{
    NMTCKEYDOWN key{};
    key.wVKey = WORD(vk);
    // The parent sees every key, including ones that cause no selection change, before the
    // selection moves.
    SendNotify(hwnd_, TCN_KEYDOWN, &key.hdr);
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        SelectByUser(selected_ - 1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        SelectByUser(selected_ + 1);
        break;
    case VK_HOME:
        SelectByUser(0);
        break;
    case VK_END:
        SelectByUser(Count() - 1);
        break;
    default:
        break;
    }
}

// Pages lie on the display area as siblings after the tab control (a
// property sheet keeps them there for the keyboard order): the tabs draw
// around them rather than over them.
void TabControl::ExcludePages(HDC dc, const RECT& body)
{
    // Only visible siblings lying wholly inside the display area are clipped out; one that
    // overlaps its edge is painted over.
    for (HWND sibling = GetWindow(hwnd_, GW_HWNDNEXT); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (!IsWindowVisible(sibling))
            continue;
        RECT rect{};
        GetWindowRect(sibling, &rect);
        // Converts both corners of the screen rectangle into this control's client coordinates to
        // compare with body.
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
        if (rect.left >= body.left && rect.top >= body.top && rect.right <= body.right && rect.bottom <= body.bottom)
            ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
}

void TabControl::Paint(HDC dc)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    {
        RECT body = client;
        body.top = kSelectedLift + rows_ * RowHeight();
        // Clipping must be set before the background fill below, or the fill would erase the
        // pages.
        ExcludePages(dc, body);
    }
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT body = client;
    body.top = kSelectedLift + rows_ * RowHeight();
    DrawEdge(dc, &body, EDGE_RAISED, BF_RECT | BF_SOFT);

    ControlFontScope font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < Count(); ++i) {
        RECT rect = ItemRect(i);
        if (i == selected_) {
            InflateRect(&rect, kSelectedLift, kSelectedLift);
            rect.bottom += 1;  // joins the display area
            FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        }
        // No bottom edge is drawn, so each tab opens into the display area.
        DrawEdge(dc, &rect, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
        RECT text = rect;
        const Item& item = items_[size_t(i)];
        if (images_ && item.image >= 0) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(images_, &cx, &cy);
            ImageList_Draw(images_, item.image, dc, text.left + kTabPadding, (text.top + text.bottom - cy) / 2,
                           ILD_TRANSPARENT);
            // The text is centred in what remains to the right of the icon.
            text.left += cx + kTabPadding / 2;
        }
        DrawText(dc, item.text.c_str(), int(item.text.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // Drawn only while the control has focus; WM_SETFOCUS and WM_KILLFOCUS repaint to add or
        // remove it.
        if (i == focused_ && GetFocus() == hwnd_) {
            RECT focus = rect;
            InflateRect(&focus, -3, -3);
            DrawFocusRect(dc, &focus);
        }
    }
}

LRESULT TabControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TCM_GETITEMCOUNT:
        return Count();
    case TCM_INSERTITEM:
        return Insert(int(wParam), reinterpret_cast<const TCITEM*>(lParam));
    case TCM_DELETEITEM:
        return Delete(int(wParam));
    // Clears everything without notifying the parent; Relayout brings rows_ back to 1.
    case TCM_DELETEALLITEMS:
        items_.clear();
        selected_ = focused_ = -1;
        Relayout();
        return TRUE;
    case TCM_GETITEM:
        return GetItem(int(wParam), reinterpret_cast<TCITEM*>(lParam));
    case TCM_SETITEM:
        return SetItem(int(wParam), reinterpret_cast<const TCITEM*>(lParam));
    case TCM_GETCURSEL:
        return selected_;
    case TCM_SETCURSEL:
        return SetCurSel(int(wParam));
    case TCM_GETCURFOCUS:
        return focused_;
    case TCM_SETCURFOCUS:
        if (Valid(int(wParam))) {
            focused_ = int(wParam);
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
        return 0;
    case TCM_GETITEMRECT:
        if (!Valid(int(wParam)) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(int(wParam));
        return TRUE;
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        return info ? HitTest(info->pt, &info->flags) : -1;
    }
    case TCM_ADJUSTRECT:
        AdjustRect(wParam != 0, reinterpret_cast<RECT*>(lParam));
        return 0;
    case TCM_SETITEMSIZE: {
        // Returns the previous size packed as a LONG; the new values are read as signed 16-bit, so
        // a non-positive height falls back to the measured one.
        const LRESULT old = MAKELONG(fixedSize_.cx, fixedSize_.cy);
        fixedSize_ = SIZE{short(LOWORD(lParam)), short(HIWORD(lParam))};
        Relayout();
        return old;
    }
    case TCM_GETROWCOUNT:
        return rows_;
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = images_;
        images_ = reinterpret_cast<HIMAGELIST>(lParam);
        Relayout();
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(images_);
    case WM_LBUTTONDOWN: {
        // Coordinates are taken as signed so points left of or above the client area stay
        // negative.
        const POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
        const int index = HitTest(point, nullptr);
        // Focus is taken only for a click on a tab and never with TCS_FOCUSNEVER.
        if (index >= 0 && !(GetWindowLong(hwnd_, GWL_STYLE) & TCS_FOCUSNEVER))
            SetFocus(hwnd_);
        SelectByUser(index);
        return 0;
    }
    case WM_LBUTTONUP: {
        NMHDR header{};
        SendNotify(hwnd_, NM_CLICK, &header);
        return 0;
    }
    case WM_RBUTTONUP: {
        NMHDR header{};
        SendNotify(hwnd_, NM_RCLICK, &header);
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(UINT(wParam));
        return 0;
    case WM_GETDLGCODE:
        // Asking for arrows keeps the dialog manager from using them to move between controls, so
        // OnKeyDown receives them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NCHITTEST: {
        // Only the tabs are the control's; the mouse elsewhere is for what lies
        // beneath, such as the page a property sheet shows in the display area.
        POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
        ScreenToClient(hwnd_, &point);
        return HitTest(point, nullptr) >= 0 ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        Relayout();
        return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        Relayout();
        return 0;
    default:
        // Remaining messages, painting among them, go to PaintOrDefault with Paint as the drawing
        // callback.
        return PaintOrDefault(hwnd_, message, wParam, lParam, &font_, PrintClient::Ignored,
                              [this](HDC dc, const RECT&) { Paint(dc); });
    }
}

LRESULT CALLBACK TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Routes every message through ObjectWindowProc, which is given kTabProp as the property name
    // used to reach the TabControl instance for this window.
    return tw::ObjectWindowProc<TabControl>(kTabProp, hwnd, message, wParam, lParam);
}

}  // namespace tw::comctl
