/*
 * Implements a list box: a window whose items, per-item heights, selection, caret, scroll position
 * and combo-box link all live in one ListState attached to the window through WindowStateKind.
 * Dispatch maps each message to helpers for inserting, deleting, searching, selecting, keyboard,
 * mouse, scrolling and painting. Most helpers that change state end with UpdateScrollBars and
 * Invalidate, so the scroll bars and the picture follow the state. Owner-drawn lists talk to their
 * owner through WM_MEASUREITEM, WM_DRAWITEM, WM_COMPAREITEM and WM_DELETEITEM. A combo box can
 * attach to a list; between StartDroppedTracking and StopDroppedTracking, mouse input goes to the
 * dropped handlers, and outcomes reach the combo box through its listener.
 */
#include "platform/win32/controls/ListBoxControl.h"

#include <cstring>

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/kernel/Locale.h"
#include "platform/win32/kernel/MemoryAllowed.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace tw::controls {

namespace list_box_detail {

// Items moved per wheel notch: each WHEEL_DELTA of rotation moves the top index by three items.
constexpr int kWheelItems = 3;
// Pixels between a row's left edge and the start of its text.
constexpr int kTextIndent = 2;
// A gap in typing longer than this makes OnChar start a new prefix instead of extending the one
// already typed.
constexpr uint64_t kTypeAheadPauseMs = 1000;
// Tab spacing in dialog units when none is given. SetTabStops turns dialog units into pixels as
// units × average width / 4, so with a 7-pixel average width the default stop is 32·7/4 = 56
// pixels.
constexpr int kDefaultTabDialogUnits = 32;
// Upper bound for heights from WM_MEASUREITEM and LB_SETITEMHEIGHT.
constexpr int kMaxItemHeight = 255;
// While a drag holds the mouse above or below the list, it scrolls on this timer.
constexpr UINT_PTR kDragScrollTimer = 1;
// Period of the drag-scroll timer, so a held drag advances about ten items a second.
constexpr UINT kDragScrollMs = 100;

// One row. InsertItem fills text when the list has strings and data otherwise, though
// LB_SETITEMDATA can set data on either kind. `selected` is read only by multiple-selection lists,
// and `height` only by variable-height ones.
struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
    int height = 0;
};

// Per-window state. Indexes kept here (caret, anchor, curSel, topIndex) are shifted or dropped by
// InsertItem and DeleteItem, so they keep naming the same item.
struct ListState {
    HWND hwnd = nullptr;
    std::vector<Item> items;
    HFONT font = nullptr;
    int textHeight = 16;  // of the font, for centring text in taller items
    // Height of every row in fixed-height lists, and the height a new row starts with.
    int itemHeight = 16;
    // Index of the first row in view; helpers keep it in [0, MaxTopIndex].
    int topIndex = 0;
    // The focus item, -1 when there is none. The anchor is where a shift-extended range starts.
    int caret = -1;
    int anchor = -1;
    int curSel = -1;  // single selection
    // Width in pixels set by LB_SETHORIZONTALEXTENT; with xOffset it forms the horizontal scroll
    // range.
    int horizontalExtent = 0;
    int xOffset = 0;
    std::vector<int> tabStops;
    bool focused = false;
    // Set while a button press drags the selection; OnMouseMove and the drag timer act only while
    // it is true.
    bool mouseTracking = false;
    // Guards KeepIntegralHeight against re-entry: its SetWindowPos produces a WM_SIZE that calls
    // it again.
    bool adjustingHeight = false;
    // False after WM_SETREDRAW(FALSE) or creation with LBS_NOREDRAW. Invalidate then does nothing,
    // and scroll bar changes are not redrawn.
    bool redraw = true;
    // Scroll bars the list was created with: they hide while not needed, which clears their style bits.
    bool vScroll = false;
    bool hScroll = false;
    // Passed to the owner in WM_COMPAREITEM; read and swapped by LB_GETLOCALE and LB_SETLOCALE.
    LCID locale = LOCALE_USER_DEFAULT;
    // The type-ahead prefix and the time its last character arrived.
    std::string typed;
    uint64_t typedAtMs = 0;
    // As a combo box's list.
    HWND combo = nullptr;
    ListBoxControl::ComboListener comboListener;
    // True between StartDroppedTracking and StopDroppedTracking; mouse messages then go to the
    // dropped handlers.
    bool dropped = false;
    // The drop began with the combo box's button still pressed. A release over an item then
    // commits even without a press inside the list.
    bool comboButtonHeld = false;
    // Each character's advance in the list's font, for long rows.
    CharacterAdvances advances;
    // Offset(i) for the first `offsetsKnown` items, of variable heights.
    mutable std::vector<int64_t> offsets;
    // Starts at 1 because offsets[0] is always 0.
    mutable size_t offsetsKnown = 1;

    // The style is read from the window at each call, so a style changed after creation takes
    // effect at once.
    DWORD Style() const { return StyleOf(hwnd); }
    int Count() const { return static_cast<int>(items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool Variable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }
    // Plain lists always hold strings; owner-drawn ones hold strings only with LBS_HASSTRINGS.
    bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS); }
    bool Multiple() const { return (Style() & LBS_MULTIPLESEL) != 0; }
    bool Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
    bool MultiSelect() const { return Multiple() || Extended(); }
    // A combo box's list always notifies, whatever its style.
    bool Notifies() const { return (Style() & LBS_NOTIFY) != 0 || combo != nullptr; }
    int HeightOf(int index) const
    {
        // Invalid indexes fall back to itemHeight, which is why LB_GETITEMHEIGHT on a fixed list
        // answers for any index.
        return Variable() && Valid(index) ? items[static_cast<size_t>(index)].height : itemHeight;
    }
    // Where an item starts below the first one (Count() for the end of the
    // last). Rows of their own heights are summed once and kept, so a long
    // list is not walked from its top at every key.
    int64_t Offset(int index) const
    {
        // With heights 10, 20 and 30: Offset(0)=0, Offset(2)=30 and Offset(3)=60. Because of the
        // clamp, Offset(-1) is 0 and any index past the end gives the total height.
        index = std::clamp(index, 0, Count());
        if (!Variable())
            return int64_t(index) * itemHeight;
        // A resize keeps the values already there. Which entries are valid is governed by
        // offsetsKnown, which HeightsChangedFrom lowers whenever items change.
        if (offsets.size() != items.size() + 1)
            offsets.resize(items.size() + 1);
        offsets[0] = 0;
        // The cache is extended only up to the requested index. A later call for a deeper index
        // resumes from offsetsKnown instead of summing from the top.
        for (; offsetsKnown < size_t(index) + 1; ++offsetsKnown)
            offsets[offsetsKnown] = offsets[offsetsKnown - 1] + items[offsetsKnown - 1].height;
        return offsets[size_t(index)];
    }
    // Items from `index` on were added, removed or changed height.
    void HeightsChangedFrom(int index) { offsetsKnown = std::min(offsetsKnown, size_t(std::max(index, 0)) + 1); }
    // The first item in [first, last] that starts at or below `y`; last when none.
    int FirstStartingAtOrBelow(int64_t y, int first, int last) const
    {
        // Binary search; this relies on Offset never decreasing with index. Heights 10, 20, 30
        // with y=25 over [0,3]: middle 1 has Offset 10 < 25, so first=2; middle 2 has Offset 30 ≥
        // 25, so last=2; the result is 2.
        while (first < last) {
            const int middle = first + (last - first) / 2;
            if (Offset(middle) >= y)
                last = middle;
            else
                first = middle + 1;
        }
        return first;
    }
    bool IsSelected(int index) const
    {
        if (!Valid(index))
            return false;
        // Multiple- and extended-selection lists keep a flag per item; single-selection lists
        // compare with curSel.
        return MultiSelect() ? items[static_cast<size_t>(index)].selected : index == curSel;
    }
};

// Who hears from the list: its parent, or the combo box it serves (a dropped
// list is a popup owned by the top-level window, not by the combo box).
HWND Owner(const ListState& s)
{
    // WM_COMMAND, WM_DRAWITEM and the other owner messages all go to this window.
    return s.combo ? s.combo : GetParent(s.hwnd);
}

// --- geometry -------------------------------------------------------------------------

int ClientHeight(const ListState& s)
{
    RECT client{};
    GetClientRect(s.hwnd, &client);
    return client.bottom - client.top;
}

int ClientWidth(const ListState& s)
{
    RECT client{};
    GetClientRect(s.hwnd, &client);
    return client.right - client.left;
}

// The top of an item relative to the client area (negative above the view).
int ItemTop(const ListState& s, int index)
{
    // Fixed rows of 16 with topIndex 3: item 5 sits at 80 − 48 = 32.
    return static_cast<int>(s.Offset(index) - s.Offset(s.topIndex));
}

RECT ItemRect(const ListState& s, int index)
{
    const int top = ItemTop(s, index);
    // The row spans the wider of the client area and the horizontal extent, so a scrolled row's
    // highlight covers the whole extent; Paint shifts it left by xOffset.
    return RECT{0, top, std::max(ClientWidth(s), s.horizontalExtent), top + s.HeightOf(index)};
}

// Items wholly in view from the top one (at least one).
int FullyVisibleCount(const ListState& s)
{
    // Counts rows from topIndex whose bottoms fit in the client height.
    const int height = ClientHeight(s);
    int used = 0;
    int count = 0;
    for (int i = s.topIndex; i < s.Count(); ++i) {
        used += s.HeightOf(i);
        if (used > height)
            break;
        ++count;
    }
    // When the list ends before the view does, the empty space counts as rows of itemHeight. With
    // a 100-pixel client and three 16-pixel rows left: used is 48 and count 3, and 52/16 adds 3,
    // giving 6. The minimum of 1 keeps page arithmetic away from zero.
    if (s.topIndex + count >= s.Count())
        count += std::max(0, (height - used) / std::max(1, s.itemHeight));
    return std::max(1, count);
}

// The largest top index that still fills the view.
int MaxTopIndex(const ListState& s)
{
    // Finds the first item starting at or below total height minus client height, so the rows from
    // there to the end fit. Ten 16-pixel rows in a 50-pixel client: 160 − 50 = 110, and the first
    // row starting at or below 110 is item 7 (112). Rows 7 to 9 take 48 pixels. A list shorter
    // than the view gives a negative y, so the result is 0.
    const int top = s.FirstStartingAtOrBelow(s.Offset(s.Count()) - ClientHeight(s), 0, s.Count());
    return std::min(top, std::max(0, s.Count() - 1));
}

// The item under a client point; outside is set when the point is past the items or outside the client area.
int ItemFromPoint(const ListState& s, POINT pt, bool* outside)
{
    *outside = !ClientContains(s.hwnd, pt);
    // An empty list answers item 0, marked outside.
    if (s.Count() == 0) {
        *outside = true;
        return 0;
    }
    // Above the client area the answer is the item just above the view, which is what drag
    // scrolling moves to.
    if (pt.y < 0) {
        *outside = true;
        return std::max(0, s.topIndex - 1);
    }
    // y is measured from the first item, not from the top of the view.
    const int64_t y = s.Offset(s.topIndex) + pt.y;
    if (y >= s.Offset(s.Count())) {
        *outside = true;
        return s.Count() - 1;
    }
    // The last item starting at or above y.
    const int below = s.FirstStartingAtOrBelow(y + 1, s.topIndex, s.Count());
    // The first item starting strictly below y, minus one, is the item containing y. With 16-pixel
    // rows, topIndex 0 and pt.y 20: the first start at or below 21 is item 2 (32), so the answer
    // is 1.
    return below - 1;
}

// --- drawing -----------------------------------------------------------------------------

void Invalidate(ListState& s)
{
    // Every repaint request in this file passes through here, so redraw-off suppresses all of
    // them.
    if (s.redraw)
        InvalidateRect(s.hwnd, nullptr, TRUE);
}

void UpdateScrollBars(ListState& s)
{
    // With LBS_DISABLENOSCROLL, an unneeded bar is disabled instead of hidden.
    const UINT keep = (s.Style() & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    if (s.vScroll) {
        // The vertical range is counted in items (0..Count−1) with a page of the rows fully in
        // view, so the thumb position is topIndex. The horizontal bar below is counted in pixels.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, std::max(0, s.Count() - 1),
                      static_cast<UINT>(FullyVisibleCount(s)), s.topIndex, 0};
        SetScrollInfo(s.hwnd, SB_VERT, &si, s.redraw);
    }
    if (s.hScroll) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, std::max(0, s.horizontalExtent - 1),
                      static_cast<UINT>(ClientWidth(s)), s.xOffset, 0};
        SetScrollInfo(s.hwnd, SB_HORZ, &si, s.redraw);
    }
}

// LBS_NOSEL lists never draw an item as selected. The focus state goes only to the caret, and only
// while the list has focus.
UINT ItemState(const ListState& s, int index)
{
    UINT state = 0;
    if (s.IsSelected(index) && !(s.Style() & LBS_NOSEL))
        state |= ODS_SELECTED;
    if (s.focused && index == s.caret)
        state |= ODS_FOCUS;
    if (!IsWindowEnabled(s.hwnd))
        state |= ODS_DISABLED;
    return state;
}

// Items are always drawn whole with their current state; Paint has already filled the rectangle
// with the background.
void DrawOwnerItem(const ListState& s, HDC hdc, int index, RECT rect)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ItemState(s, index);
    dis.hwndItem = s.hwnd;
    dis.hDC = hdc;
    dis.rcItem = rect;
    dis.itemData = s.items[static_cast<size_t>(index)].data;
    SendMessage(Owner(s), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// --- long rows ---------------------------------------------------------------------------
// A row longer than this is measured by adding up its characters' advances
// (text is laid out unkerned, so they add up to the row's width), and only
// the part of it in view is drawn, each character where that sum puts it:
// laying out a row of thousands of characters whole at every paint would
// cost what the row holds, not what shows.
constexpr size_t kLongRow = 1024;

// Tabs of a row without tab stops are laid out by the text engine itself.
bool DrawnInParts(const ListState& s, const std::string& text)
{
    // Returns true only for rows over kLongRow bytes. A long row with tabs but no LBS_USETABSTOPS
    // is drawn whole by TextOut.
    return text.size() > kLongRow && ((s.Style() & LBS_USETABSTOPS) || text.find('\t') == std::string::npos);
}

// The part of a long row between the clip box's edges, from x.
void DrawLongRow(ListState& s, HDC hdc, int x, int y, const std::string& text)
{
    RECT clip{};
    GetClipBox(hdc, &clip);
    // Characters up to two average widths past either clip edge are still drawn, so glyphs partly
    // in view are not cut off.
    const int slack = 2 * std::max(1, FontAverageWidth(s.font));
    const bool tabs = (s.Style() & LBS_USETABSTOPS) != 0;
    std::string run;
    std::vector<INT> dx;
    int runX = 0;
    // Draws the collected run from where its first character starts, with each character's advance
    // in dx, so ExtTextOut places characters where the summed advances put them. The buffers are
    // cleared for the next run.
    auto flush = [&] {
        if (!run.empty())
            ExtTextOut(hdc, x + runX, y, 0, nullptr, run.data(), static_cast<UINT>(run.size()), dx.data());
        run.clear();
        dx.clear();
    };
    int at = 0;
    // The loop stops once the pen passes the right clip edge plus slack, so characters to the
    // right of the view are never measured. Characters to the left are measured only to move `at`.
    for (size_t i = 0; i < text.size() && x + at <= clip.right + slack;) {
        const size_t next = NextCharOffset(text, i);
        // A tab ends the current run and moves `at` to the next tab stop; the text after it starts
        // a new run.
        if (tabs && text[i] == '\t') {
            flush();
            at = NextTabStop(s.tabStops, hdc, at);
        } else {
            const int advance = s.advances.Of(hdc, text, i, next);
            // Only characters whose right edge reaches the left clip edge, less slack, are
            // collected; the first of them fixes where the run starts.
            if (x + at + advance >= clip.left - slack) {
                if (run.empty())
                    runX = at;
                run.append(text, i, next - i);
                dx.push_back(advance);
            }
            at += advance;
        }
        i = next;
    }
    flush();
}

void DrawTextItem(ListState& s, HDC hdc, int index, RECT rect, HBRUSH background)
{
    const UINT state = ItemState(s, index);
    const bool selected = (state & ODS_SELECTED) != 0;
    FillRect(hdc, &rect, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
    COLORREF colour = GetTextColor(hdc);
    if (selected)
        colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    else if (state & ODS_DISABLED)
        colour = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF previous = SetTextColor(hdc, colour);
    const std::string& text = s.items[static_cast<size_t>(index)].text;
    const int x = rect.left + kTextIndent;
    // Centres the text in a taller row: a 24-pixel row with 16-pixel text starts 4 pixels down.
    // The offset is never negative.
    const int y = rect.top + std::max(0, (rect.bottom - rect.top - s.textHeight) / 2);
    if (DrawnInParts(s, text)) {
        DrawLongRow(s, hdc, x, y, text);
    } else if (s.Style() & LBS_USETABSTOPS) {
        // Tab stops are measured from the text's own start x. With an empty stop list a null array
        // is passed.
        TabbedTextOut(hdc, x, y, text.c_str(), static_cast<int>(text.size()), static_cast<int>(s.tabStops.size()),
                      s.tabStops.empty() ? nullptr : s.tabStops.data(), x);
    } else {
        TextOut(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
    }
    // Restores the DC's text colour so the next row starts from the caller's colour.
    SetTextColor(hdc, previous);
    if (state & ODS_FOCUS)
        DrawFocusRect(hdc, &rect);
}

void Paint(ListState& s, HDC hdc)
{
    // The background brush comes from ControlBrush, given WM_CTLCOLORLISTBOX and the owner.
    HBRUSH background = ControlBrush(s.hwnd, hdc, WM_CTLCOLORLISTBOX, Owner(s));
    RECT client{};
    GetClientRect(s.hwnd, &client);
    FontScope font(hdc, s.font);
    SetBkMode(hdc, TRANSPARENT);
    int y = 0;
    // Draws rows from topIndex until one reaches the client bottom; y ends at the bottom of the
    // last row drawn.
    for (int i = s.topIndex; i < s.Count() && y < client.bottom; ++i) {
        RECT rect = ItemRect(s, i);
        OffsetRect(&rect, -s.xOffset, 0);
        if (s.OwnerDraw()) {
            FillRect(hdc, &rect, background);
            DrawOwnerItem(s, hdc, i, rect);
        } else {
            DrawTextItem(s, hdc, i, rect, background);
        }
        y = rect.bottom;
    }
    // The area below the last row is filled, so rows drawn there before a removal do not remain.
    if (y < client.bottom) {
        RECT rest{client.left, y, client.right, client.bottom};
        FillRect(hdc, &rest, background);
    }
    // An empty focused list still shows where the focus is; an owner hears of
    // it as item -1.
    if (s.Count() == 0 && s.focused) {
        // The focus mark is the height of one row, at the top of the client area.
        RECT focus{0, 0, client.right, s.itemHeight};
        if (!s.OwnerDraw()) {
            DrawFocusRect(hdc, &focus);
            return;
        }
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
        // Item -1 tells the owner that no item is involved.
        dis.itemID = static_cast<UINT>(-1);
        dis.itemAction = ODA_FOCUS;
        dis.itemState = ODS_FOCUS;
        dis.hwndItem = s.hwnd;
        dis.hDC = hdc;
        dis.rcItem = focus;
        SendMessage(Owner(s), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
}

// --- items -------------------------------------------------------------------------------

void SendDeleteItem(const ListState& s, int index)
{
    // Owners hear of items that carry data: only those can hold something to free.
    const Item& item = s.items[static_cast<size_t>(index)];
    if (item.data == 0)
        return;
    DELETEITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = s.hwnd;
    dis.itemData = item.data;
    SendMessage(Owner(s), WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Proposes the client width and the current itemHeight; the owner may change the height. The reply
// is clamped, so 0 becomes 1 and 300 becomes 255.
int MeasureItem(const ListState& s, int index, ULONG_PTR data)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
    mis.itemID = static_cast<UINT>(index);
    mis.itemWidth = static_cast<UINT>(ClientWidth(s));
    mis.itemHeight = static_cast<UINT>(s.itemHeight);
    mis.itemData = data;
    SendMessage(Owner(s), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    return std::clamp(static_cast<int>(mis.itemHeight), 1, kMaxItemHeight);
}

// Owner-drawn items without strings are ordered by their owner.
int CompareByOwner(const ListState& s, ULONG_PTR data, int index)
{
    // The new item is always item 1 with id -1 and the existing item is item 2. A negative reply
    // places the new item before the existing one.
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = ODT_LISTBOX;
    cis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
    cis.hwndItem = s.hwnd;
    cis.itemID1 = static_cast<UINT>(-1);
    cis.itemData1 = data;
    cis.itemID2 = static_cast<UINT>(index);
    cis.itemData2 = s.items[static_cast<size_t>(index)].data;
    cis.dwLocaleId = s.locale;
    return static_cast<int>(SendMessage(Owner(s), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
}

// After items that compare equal, so equal items keep the order they came in.
int SortedPosition(const ListState& s, const std::string& text, ULONG_PTR data)
{
    // An upper-bound binary search. Inserting "b" among "a", "b", "b", "c": both "b" entries
    // compare equal, which moves low past them, so the new item lands at 3.
    int low = 0;
    int high = s.Count();
    while (low < high) {
        const int middle = (low + high) / 2;
        const int order = s.HasStrings() ? CompareNoCase(text, s.items[static_cast<size_t>(middle)].text)
                                         : CompareByOwner(s, data, middle);
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Only indexes at or after the insertion point move, so -1 (none) stays -1.
void ShiftIndex(int& index, int from, int delta)
{
    if (index >= from)
        index += delta;
}

LRESULT InsertItem(ListState& s, int index, LPARAM lParam, bool sorted)
{
    // String lists copy the text, with a null pointer becoming empty; other lists keep lParam
    // itself as the item's data.
    Item item;
    if (s.HasStrings())
        item.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    else
        item.data = static_cast<ULONG_PTR>(lParam);
    // Only LB_ADDSTRING in an LBS_SORT list is placed by sorting; LB_INSERTSTRING keeps its index
    // even there. An index of -1 appends.
    if (sorted && (s.Style() & LBS_SORT))
        index = SortedPosition(s, item.text, item.data);
    else if (index == -1)
        index = s.Count();
    // Checked after -1 is resolved; an index equal to Count appends.
    if (index < 0 || index > s.Count())
        return LB_ERR;
    item.height = s.itemHeight;
    // A variable-height item is measured before insertion, under the index it will take. For
    // string lists the owner receives the string pointer as itemData.
    if (s.Variable())
        item.height = MeasureItem(s, index, s.HasStrings() ? static_cast<ULONG_PTR>(lParam) : item.data);
    s.items.insert(s.items.begin() + index, std::move(item));
    // Offsets from the new item on are no longer valid.
    s.HeightsChangedFrom(index);
    // Moves these indexes by one so they keep naming the same items.
    ShiftIndex(s.curSel, index, 1);
    ShiftIndex(s.caret, index, 1);
    ShiftIndex(s.anchor, index, 1);
    UpdateScrollBars(s);
    Invalidate(s);
    return index;
}

// An index on the removed item becomes -1; later indexes move up by one.
void DropIndex(int& index, int removed)
{
    if (index == removed)
        index = -1;
    else if (index > removed)
        --index;
}

LRESULT DeleteItem(ListState& s, int index)
{
    if (!s.Valid(index))
        return LB_ERR;
    // The owner hears before the erase, while index and data still describe the item.
    SendDeleteItem(s, index);
    s.items.erase(s.items.begin() + index);
    s.HeightsChangedFrom(index);
    DropIndex(s.curSel, index);
    DropIndex(s.anchor, index);
    // A caret on the removed item moves to the item that took its place, or to the new last item.
    // It becomes -1 when the list empties, since min(index, -1) is -1.
    if (s.caret == index)
        s.caret = std::min(index, s.Count() - 1);
    else if (s.caret > index)
        --s.caret;
    // A shorter list may lower MaxTopIndex, so the top is clamped again.
    s.topIndex = std::clamp(s.topIndex, 0, MaxTopIndex(s));
    UpdateScrollBars(s);
    Invalidate(s);
    // Returns how many items remain.
    return s.Count();
}

void ResetContent(ListState& s)
{
    // Each item's owner notice goes out before the vector is cleared.
    for (int i = 0; i < s.Count(); ++i)
        SendDeleteItem(s, i);
    s.items.clear();
    s.HeightsChangedFrom(0);
    s.curSel = s.caret = s.anchor = -1;
    s.topIndex = 0;
    s.xOffset = 0;
    UpdateScrollBars(s);
    Invalidate(s);
}

// --- searching --------------------------------------------------------------------------------

LRESULT Find(const ListState& s, WPARAM start, LPARAM lParam, bool exact)
{
    // Find.
    if (s.Count() == 0)
        return LB_ERR;
    int from = static_cast<int>(start);
    // A start out of range acts as -1, so the search begins at item 0.
    if (from < -1 || from >= s.Count())
        from = -1;
    const std::string wanted = s.HasStrings() && lParam ? reinterpret_cast<const char*>(lParam) : "";
    // From the item after start to the end, then from the top up to start.
    for (int step = 1; step <= s.Count(); ++step) {
        // Wraps around: with 5 items and start 3 it checks 4, 0, 1, 2, 3, so the start item is
        // checked last.
        const int i = (from + step) % s.Count();
        const Item& item = s.items[static_cast<size_t>(i)];
        // Lists without strings match data exactly, and `exact` does not matter.
        if (!s.HasStrings()) {
            if (item.data == static_cast<ULONG_PTR>(lParam))
                return i;
            continue;
        }
        // Both kinds of match ignore case; the inexact one is a prefix match.
        if (exact ? CompareNoCase(item.text, wanted) == 0 : StartsWithNoCase(item.text, wanted))
            return i;
    }
    return LB_ERR;
}

// --- selection ---------------------------------------------------------------------------------

void Notify(ListState& s, int code)
{
    // Sends WM_COMMAND to the owner with the control id and code packed into wParam.
    if (!s.Notifies())
        return;
    SendMessage(Owner(s), WM_COMMAND, MAKEWPARAM(ControlId(s.hwnd), code), reinterpret_cast<LPARAM>(s.hwnd));
}

// Scrolls so an item is wholly in view.
void EnsureVisible(ListState& s, int index)
{
    // Ignores invalid indexes.
    if (!s.Valid(index))
        return;
    int top = s.topIndex;
    // An item above the view becomes the top.
    if (index < top) {
        top = index;
    } else {
        // The top moves down to the first item from which the item's bottom is in view.
        top = s.FirstStartingAtOrBelow(s.Offset(index + 1) - ClientHeight(s), top, index);
    }
    // State and bars change only when the top actually moves.
    if (top != s.topIndex) {
        s.topIndex = top;
        UpdateScrollBars(s);
        Invalidate(s);
    }
}

// Used by LB_SETCURSEL and SelectString; moves the caret and anchor along with the selection.
LRESULT SetCurSel(ListState& s, int index)
{
    // Multi-select lists refuse this message.
    if (s.MultiSelect())
        return LB_ERR;
    // An index out of range, such as -1, clears the selection and answers LB_ERR. No LBN_SELCHANGE
    // is sent from here.
    if (!s.Valid(index)) {
        s.curSel = -1;
        Invalidate(s);
        return LB_ERR;
    }
    s.curSel = index;
    s.caret = index;
    s.anchor = index;
    EnsureVisible(s, index);
    Invalidate(s);
    return index;
}

// The ends are swapped and clamped, so reversed or out-of-range ranges work. In an empty list last
// becomes -1 and nothing is touched.
void SelectRange(ListState& s, int first, int last, bool select)
{
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, s.Count() - 1);
    for (int i = first; i <= last; ++i)
        s.items[static_cast<size_t>(i)].selected = select;
    Invalidate(s);
}

// Whether any selection state differs between two snapshots.
std::vector<bool> SelectionSnapshot(const ListState& s)
{
    // The style is read once: each read looks the window up.
    const bool multiSelect = s.MultiSelect();
    std::vector<bool> snapshot;
    snapshot.reserve(s.items.size() + 1);
    for (int i = 0; i < s.Count(); ++i)
        snapshot.push_back(multiSelect ? s.items[static_cast<size_t>(i)].selected : i == s.curSel);
    return snapshot;
}

// The person moved to an item: select it as the list's kind of selection does.
void SelectByUser(ListState& s, int index, bool shift, bool control, bool toggle)
{
    // Applies a user's choice by the list's kind. toggle is true for clicks and the space bar,
    // false for arrow keys and drags.
    if (!s.Valid(index) || (s.Style() & LBS_NOSEL))
        return;
    const std::vector<bool> before = SelectionSnapshot(s);
    // Single selection: the chosen item becomes the selection and the anchor.
    if (!s.MultiSelect()) {
        s.curSel = index;
        s.anchor = index;
    } else if (s.Multiple()) {
        if (toggle)
            s.items[static_cast<size_t>(index)].selected = !s.items[static_cast<size_t>(index)].selected;
    } else if (shift) {
        if (!s.Valid(s.anchor))
            s.anchor = index;
        if (!control)
            SelectRange(s, 0, s.Count() - 1, false);
        SelectRange(s, s.anchor, index, true);
    } else if (control) {
        if (toggle) {
            s.items[static_cast<size_t>(index)].selected = !s.items[static_cast<size_t>(index)].selected;
            s.anchor = index;
        }
    } else {
        SelectRange(s, 0, s.Count() - 1, false);
        s.items[static_cast<size_t>(index)].selected = true;
        s.anchor = index;
    }
    // The caret always follows the chosen item, even when the selection does not change.
    s.caret = index;
    EnsureVisible(s, index);
    Invalidate(s);
    // Comparing before and after means re-choosing the selected item sends no LBN_SELCHANGE.
    if (SelectionSnapshot(s) != before)
        Notify(s, LBN_SELCHANGE);
}

// --- keyboard -------------------------------------------------------------------------------

int TargetForKey(const ListState& s, WPARAM vk)
{
    // The caret is taken as 0 when it is -1. A page is one less than the rows in view, so one row
    // stays on screen across a page step.
    const int caret = std::max(s.caret, 0);
    const int page = std::max(1, FullyVisibleCount(s) - 1);
    switch (vk) {
    case VK_UP:
    // Up from caret 0 gives -1, the same as an unhandled key; OnKeyDown tells them apart by the
    // key.
    case VK_LEFT: return s.caret < 0 ? 0 : caret - 1;
    case VK_DOWN:
    case VK_RIGHT: return s.caret < 0 ? 0 : caret + 1;
    case VK_PRIOR: return caret - page;
    case VK_NEXT: return caret + page;
    case VK_HOME: return 0;
    case VK_END: return s.Count() - 1;
    default: return -1;
    }
}

// Moves focus and scrolls to it without touching the selection.
void MoveCaretOnly(ListState& s, int index)
{
    s.caret = index;
    EnsureVisible(s, index);
    Invalidate(s);
}

void OnKeyDown(ListState& s, WPARAM vk)
{
    // With LBS_WANTKEYBOARDINPUT the owner sees the key first: -2 means it handled the key, a
    // valid index selects that item, and anything else falls through. The owner may destroy the
    // list while it answers, so hwnd is kept and checked with IsWindow.
    if (s.Style() & LBS_WANTKEYBOARDINPUT) {
        HWND hwnd = s.hwnd;
        const LRESULT answer = SendMessage(Owner(s), WM_VKEYTOITEM, MAKEWPARAM(vk, s.caret),
                                           reinterpret_cast<LPARAM>(hwnd));
        if (answer == -2 || !IsWindow(hwnd))
            return;
        if (answer >= 0 && s.Valid(static_cast<int>(answer))) {
            SelectByUser(s, static_cast<int>(answer), false, false, false);
            return;
        }
    }
    // With no items, keys do nothing.
    if (s.Count() == 0)
        return;
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool control = IsKeyDown(VK_CONTROL);
    // Space toggles the caret item in multiple lists and in extended lists with control. Extended
    // lists without control select the caret item, extended from the anchor with shift.
    // Single-selection lists ignore space.
    if (vk == VK_SPACE) {
        if (s.Multiple() || (s.Extended() && control))
            SelectByUser(s, std::max(s.caret, 0), false, control, true);
        else if (s.Extended())
            SelectByUser(s, std::max(s.caret, 0), shift, false, false);
        return;
    }
    const int target = TargetForKey(s, vk);
    // Keys TargetForKey does not handle return here; up, left and page-up can yield -1 as a real
    // target.
    if (target == -1 && vk != VK_UP && vk != VK_LEFT && vk != VK_PRIOR)
        return;
    // Caret 2 with a page of 5 and VK_PRIOR gives -3, clamped to 0.
    const int index = std::clamp(target, 0, s.Count() - 1);
    // Multiple lists, and extended lists with control alone, move the caret without selecting.
    if (s.Multiple() || (s.Extended() && control && !shift))
        MoveCaretOnly(s, index);
    else
        SelectByUser(s, index, shift, control, false);
}

// Typing selects the next item that starts with what was typed; a pause starts over.
void OnChar(ListState& s, WPARAM ch)
{
    // Lists without strings pass typing to the owner through WM_CHARTOITEM. Type-ahead is then
    // skipped whatever the answer, with a valid index selecting that item.
    if ((s.Style() & LBS_WANTKEYBOARDINPUT) && !s.HasStrings()) {
        HWND hwnd = s.hwnd;
        const LRESULT answer = SendMessage(Owner(s), WM_CHARTOITEM, MAKEWPARAM(ch, s.caret),
                                           reinterpret_cast<LPARAM>(hwnd));
        if (IsWindow(hwnd) && answer >= 0 && s.Valid(static_cast<int>(answer)))
            SelectByUser(s, static_cast<int>(answer), false, false, false);
        return;
    }
    // Control characters and DEL never take part in type-ahead.
    if (!s.HasStrings() || ch < 0x20 || ch == 0x7F || s.Count() == 0)
        return;
    const uint64_t now = tw::ProcessClock::NowMs();
    // A pause longer than kTypeAheadPauseMs starts a new prefix.
    if (now - s.typedAtMs > kTypeAheadPauseMs)
        s.typed.clear();
    s.typedAtMs = now;
    // Characters above 0xFF are encoded as UTF-8; others stay one byte.
    const std::string character =
        ch > 0xFF ? EncodeUtf8(static_cast<unsigned>(ch)) : std::string(1, static_cast<char>(ch));
    // Repeating one letter steps through the items that start with it.
    const bool repeat = s.typed.size() == character.size() && s.typed == character;
    // A repeated single character stays a single character instead of growing into "aa".
    if (!repeat)
        s.typed += character;
    // A one-character prefix searches from after the caret, so repeats step onward. A longer
    // prefix starts at caret−1 so the caret item is checked first: with caret 4 on "apple", typing
    // "ap" keeps item 4. A caret of -1 gives start -2, which Find treats as -1.
    const int start = s.typed.size() == character.size() ? s.caret : s.caret - 1;
    const LRESULT found = Find(s, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s.typed.c_str()), false);
    if (found == LB_ERR)
        return;
    // Multiple lists only move the caret, matching their arrow-key behaviour.
    if (s.Multiple())
        MoveCaretOnly(s, static_cast<int>(found));
    else
        SelectByUser(s, static_cast<int>(found), false, false, false);
}

// --- mouse ----------------------------------------------------------------------------------

bool InComboField(const ListState& s, POINT clientPt)
{
    // Compares in screen coordinates with the combo box's whole window rectangle.
    if (!s.combo)
        return false;
    POINT screen = clientPt;
    ClientToScreen(s.hwnd, &screen);
    RECT comboRect{};
    GetWindowRect(s.combo, &comboRect);
    return PtInRect(&comboRect, screen) != FALSE;
}

void TellCombo(ListState& s, ListBoxControl::ComboEvent event)
{
    // Without a listener, events are dropped.
    if (s.comboListener)
        s.comboListener(event);
}

// A press on an item shows it as selected and starts tracking. A press on the combo box toggles
// the drop, and any other press outside cancels it.
void OnDroppedButtonDown(ListState& s, POINT pt)
{
    bool outside = false;
    const int index = ItemFromPoint(s, pt, &outside);
    if (!outside) {
        s.mouseTracking = true;
        s.curSel = index;
        s.caret = index;
        Invalidate(s);
        return;
    }
    TellCombo(s, InComboField(s, pt) ? ListBoxControl::ComboEvent::ButtonToggle : ListBoxControl::ComboEvent::Cancel);
}

void OnDroppedButtonUp(ListState& s, POINT pt)
{
    // Commits only when the press began in the list, or the drop began with the button held, and
    // the release lands on an item.
    const bool wasTracking = s.mouseTracking || s.comboButtonHeld;
    s.mouseTracking = false;
    s.comboButtonHeld = false;
    bool outside = false;
    ItemFromPoint(s, pt, &outside);
    if (wasTracking && !outside)
        TellCombo(s, ListBoxControl::ComboEvent::Commit);
}

// While dropped, the hovered item becomes the current selection, with no notification.
void OnDroppedMouseMove(ListState& s, POINT pt)
{
    bool outside = false;
    const int index = ItemFromPoint(s, pt, &outside);
    if (outside || index == s.curSel)
        return;
    // The item under the mouse is the one a click would pick.
    s.curSel = index;
    s.caret = index;
    Invalidate(s);
}

// A plain list takes focus itself. A combo box's list gives focus to the combo box unless it or
// one of its children already has it.
void OnButtonDown(ListState& s, POINT pt)
{
    if (s.dropped) {
        OnDroppedButtonDown(s, pt);
        return;
    }
    if (!s.combo && GetFocus() != s.hwnd)
        SetFocus(s.hwnd);
    else if (s.combo && GetFocus() != s.combo && !IsChild(s.combo, GetFocus()))
        SetFocus(s.combo);
    bool outside = false;
    const int index = ItemFromPoint(s, pt, &outside);
    // Clicks in the empty area below the last item are ignored.
    if (outside && pt.y >= 0 && s.Count() > 0 && ItemTop(s, s.Count() - 1) + s.HeightOf(s.Count() - 1) <= pt.y)
        return;  // below the last item
    if (s.Count() == 0)
        return;
    // Tracking starts first: the owner may close the list when it hears of the selection.
    s.mouseTracking = true;
    // Capture keeps mouse moves arriving while the pointer is outside the list, for drag
    // scrolling.
    SetCapture(s.hwnd);
    SelectByUser(s, index, IsKeyDown(VK_SHIFT), IsKeyDown(VK_CONTROL), true);
}

void OnMouseMove(ListState& s, POINT pt)
{
    if (s.dropped) {
        OnDroppedMouseMove(s, pt);
        return;
    }
    // Multiple lists do not select by dragging.
    if (!s.mouseTracking || s.Multiple())
        return;
    bool outside = false;
    int index = ItemFromPoint(s, pt, &outside);
    const bool above = pt.y < 0;
    const bool below = pt.y >= ClientHeight(s);
    // Outside the view the target is the item just past that edge, so each move or tick scrolls
    // one row through EnsureVisible.
    if (above)
        index = std::max(0, s.topIndex - 1);
    else if (below)
        index = std::min(s.Count() - 1, s.topIndex + FullyVisibleCount(s));
    // The timer repeats the move while the pointer stays outside, and stops once it comes back.
    if (above || below)
        SetTimer(s.hwnd, kDragScrollTimer, kDragScrollMs, nullptr);
    else
        KillTimer(s.hwnd, kDragScrollTimer);
    if (index == s.caret)
        return;
    // Extended lists extend from the anchor as if shift were held; single lists move the
    // selection.
    SelectByUser(s, index, s.Extended(), false, false);
}

// The mouse held outside keeps the drag going, one item a tick.
void OnDragScrollTimer(ListState& s)
{
    // The timer stops itself once tracking has ended or the list has dropped.
    if (!s.mouseTracking || s.dropped) {
        KillTimer(s.hwnd, kDragScrollTimer);
        return;
    }
    POINT cursor{};
    // Feeds the current pointer position to OnMouseMove as if the mouse had moved.
    GetCursorPos(&cursor);
    ScreenToClient(s.hwnd, &cursor);
    OnMouseMove(s, cursor);
}

void OnButtonUp(ListState& s, POINT pt)
{
    if (s.dropped) {
        OnDroppedButtonUp(s, pt);
        return;
    }
    // A release without a tracked press does nothing.
    if (!s.mouseTracking)
        return;
    s.mouseTracking = false;
    KillTimer(s.hwnd, kDragScrollTimer);
    if (GetCapture() == s.hwnd)
        ReleaseCapture();
}

// --- scrolling --------------------------------------------------------------------------------

void ScrollTo(ListState& s, int top)
{
    // Every vertical scroll passes through this clamp.
    top = std::clamp(top, 0, MaxTopIndex(s));
    if (top == s.topIndex)
        return;
    s.topIndex = top;
    UpdateScrollBars(s);
    Invalidate(s);
}

void OnVScroll(ListState& s, WPARAM wParam)
{
    // Pages overlap by one row, like the keyboard's page steps.
    const int page = std::max(1, FullyVisibleCount(s) - 1);
    switch (LOWORD(wParam)) {
    case SB_LINEUP: ScrollTo(s, s.topIndex - 1); break;
    case SB_LINEDOWN: ScrollTo(s, s.topIndex + 1); break;
    case SB_PAGEUP: ScrollTo(s, s.topIndex - page); break;
    case SB_PAGEDOWN: ScrollTo(s, s.topIndex + page); break;
    case SB_TOP: ScrollTo(s, 0); break;
    // Count is clamped down to MaxTopIndex.
    case SB_BOTTOM: ScrollTo(s, s.Count()); break;
    case SB_THUMBTRACK:
    // The thumb position is the 16-bit value in the high word.
    case SB_THUMBPOSITION: ScrollTo(s, HIWORD(wParam)); break;
    default: break;
    }
}

void ScrollHorizontally(ListState& s, int x)
{
    // The offset stays in [0, extent − client width].
    x = std::clamp(x, 0, std::max(0, s.horizontalExtent - ClientWidth(s)));
    if (x == s.xOffset)
        return;
    s.xOffset = x;
    UpdateScrollBars(s);
    Invalidate(s);
}

void OnHScroll(ListState& s, WPARAM wParam)
{
    // A line step is one average character width.
    const int step = FontAverageWidth(s.font);
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: ScrollHorizontally(s, s.xOffset - step); break;
    case SB_LINERIGHT: ScrollHorizontally(s, s.xOffset + step); break;
    case SB_PAGELEFT: ScrollHorizontally(s, s.xOffset - ClientWidth(s)); break;
    case SB_PAGERIGHT: ScrollHorizontally(s, s.xOffset + ClientWidth(s)); break;
    case SB_LEFT: ScrollHorizontally(s, 0); break;
    case SB_RIGHT: ScrollHorizontally(s, s.horizontalExtent); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollHorizontally(s, HIWORD(wParam)); break;
    default: break;
    }
}

// --- sizes --------------------------------------------------------------------------------------

// Without LBS_NOINTEGRALHEIGHT the list shows only whole items: it trims its height.
void KeepIntegralHeight(ListState& s)
{
    // Skipped for LBS_NOINTEGRALHEIGHT and variable lists, while re-entered from its own
    // SetWindowPos, and for non-positive row heights.
    if ((s.Style() & LBS_NOINTEGRALHEIGHT) || s.Variable() || s.adjustingHeight || s.itemHeight <= 0)
        return;
    const int height = ClientHeight(s);
    // A 100-pixel client with 16-pixel rows leaves 4 extra, so the window shrinks by 4 to show
    // exactly 6 rows.
    const int extra = height % s.itemHeight;
    // A list shorter than one row is left alone.
    if (extra == 0 || height < s.itemHeight)
        return;
    RECT window{};
    GetWindowRect(s.hwnd, &window);
    s.adjustingHeight = true;
    SetWindowPos(s.hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    s.adjustingHeight = false;
}

// Converts `count` dialog-unit stops from the caller's array to pixels. No count or no array gives
// one default stop.
void SetTabStops(ListState& s, WPARAM count, LPARAM stops)
{
    s.tabStops.clear();
    const int average = FontAverageWidth(s.font);
    const int* dialogUnits = reinterpret_cast<const int*>(stops);
    if (count == 0 || !dialogUnits) {
        s.tabStops.push_back(kDefaultTabDialogUnits * average / 4);
    } else {
        for (WPARAM i = 0; i < count; ++i)
            s.tabStops.push_back(dialogUnits[i] * average / 4);
    }
    Invalidate(s);
}

// Fixed owner-draw lists ask the owner once, as item 0 with no data, for the height every row will
// have.
void OnCreate(ListState& s)
{
    s.textHeight = FontHeight(s.font);
    s.itemHeight = s.textHeight;
    if (s.Style() & LBS_OWNERDRAWFIXED)
        s.itemHeight = MeasureItem(s, 0, 0);
    // Starts with the default tab stop so TabbedTextOut has one before any LB_SETTABSTOPS.
    SetTabStops(s, 0, 0);
    KeepIntegralHeight(s);
    UpdateScrollBars(s);
}

// --- messages ---------------------------------------------------------------------------------

LRESULT GetText(const ListState& s, WPARAM index, LPARAM buffer)
{
    // String lists copy the text with its NUL and return the length without it. Other lists copy
    // the data's bytes and return their size.
    const int i = static_cast<int>(index);
    if (!s.Valid(i) || !buffer)
        return LB_ERR;
    const Item& item = s.items[static_cast<size_t>(i)];
    if (!s.HasStrings()) {
        std::memcpy(reinterpret_cast<void*>(buffer), &item.data, sizeof item.data);
        return sizeof item.data;
    }
    std::memcpy(reinterpret_cast<char*>(buffer), item.text.c_str(), item.text.size() + 1);
    return static_cast<LRESULT>(item.text.size());
}

// Lists without strings report the size of the data value.
LRESULT GetTextLength(const ListState& s, WPARAM index)
{
    const int i = static_cast<int>(index);
    if (!s.Valid(i))
        return LB_ERR;
    return s.HasStrings() ? static_cast<LRESULT>(s.items[static_cast<size_t>(i)].text.size())
                          : static_cast<LRESULT>(sizeof(ULONG_PTR));
}

// Writes up to `max` selected indexes, in list order. A null array yields 0.
LRESULT GetSelItems(const ListState& s, WPARAM max, LPARAM out)
{
    if (!s.MultiSelect())
        return LB_ERR;
    int* indices = reinterpret_cast<int*>(out);
    int count = 0;
    for (int i = 0; i < s.Count() && count < static_cast<int>(max); ++i) {
        if (s.items[static_cast<size_t>(i)].selected && indices)
            indices[count++] = i;
    }
    return count;
}

LRESULT GetSelCount(const ListState& s)
{
    // Single-selection lists answer LB_ERR.
    if (!s.MultiSelect())
        return LB_ERR;
    int count = 0;
    for (const Item& item : s.items)
        count += item.selected ? 1 : 0;
    return count;
}

// Index -1 applies to every item. No notification is sent.
LRESULT SetSel(ListState& s, WPARAM select, LPARAM index)
{
    if (!s.MultiSelect())
        return LB_ERR;
    const int i = static_cast<int>(index);
    if (i == -1) {
        SelectRange(s, 0, s.Count() - 1, select != 0);
        return LB_OKAY;
    }
    if (!s.Valid(i))
        return LB_ERR;
    s.items[static_cast<size_t>(i)].selected = select != 0;
    Invalidate(s);
    return LB_OKAY;
}

// A prefix search from start that then selects the match through SetCurSel.
LRESULT SelectString(ListState& s, WPARAM start, LPARAM text)
{
    if (s.MultiSelect())
        return LB_ERR;
    const LRESULT found = Find(s, start, text, false);
    if (found == LB_ERR)
        return LB_ERR;
    SetCurSel(s, static_cast<int>(found));
    return found;
}

LRESULT GetItemRect(const ListState& s, WPARAM index, LPARAM out)
{
    const int i = static_cast<int>(index);
    auto* rect = reinterpret_cast<RECT*>(out);
    // Index 0 in an empty list is accepted and gives the first row's rectangle at itemHeight.
    if (!rect || (!s.Valid(i) && !(i == 0 && s.Count() == 0)))
        return LB_ERR;
    *rect = ItemRect(s, i);
    return LB_OKAY;
}

LRESULT SetItemHeight(ListState& s, WPARAM index, LPARAM height)
{
    // The height is the low word of lParam. Variable lists set one item; fixed lists set all rows
    // and trim the window again.
    const int h = static_cast<int>(LOWORD(height));
    if (h <= 0 || h > kMaxItemHeight)
        return LB_ERR;
    if (s.Variable()) {
        const int i = static_cast<int>(index);
        if (!s.Valid(i))
            return LB_ERR;
        s.items[static_cast<size_t>(i)].height = h;
        s.HeightsChangedFrom(i);
    } else {
        s.itemHeight = h;
        KeepIntegralHeight(s);
    }
    UpdateScrollBars(s);
    Invalidate(s);
    return LB_OKAY;
}

LRESULT ItemFromPointMessage(const ListState& s, LPARAM lParam)
{
    bool outside = false;
    const int index = ItemFromPoint(s, PointFromLParam(lParam), &outside);
    // The item is in the low word and the outside flag in the high word.
    return MAKELONG(index, outside ? 1 : 0);
}

LRESULT Dispatch(ListState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = s.hwnd;
    switch (message) {
    case WM_CREATE:
        OnCreate(s);
        return 0;
    // A resize may trim the height again, and a taller view lowers MaxTopIndex, so the top is
    // clamped.
    case WM_SIZE:
        KeepIntegralHeight(s);
        s.topIndex = std::clamp(s.topIndex, 0, MaxTopIndex(s));
        UpdateScrollBars(s);
        Invalidate(s);
        return 0;
    case WM_SETREDRAW:
        s.redraw = wParam != 0;
        // Turning drawing back on refreshes the bars and repaints once for everything changed
        // meanwhile.
        if (s.redraw) {
            UpdateScrollBars(s);
            Invalidate(s);
        }
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        // Cached advances were measured in the old font. Owner-drawn rows keep the height their
        // owner gave.
        s.advances.Clear();
        s.textHeight = FontHeight(s.font);
        if (!s.OwnerDraw())
            s.itemHeight = s.textHeight;
        KeepIntegralHeight(s);
        UpdateScrollBars(s);
        // The low word of lParam asks for a repaint.
        if (LOWORD(lParam))
            Invalidate(s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_ENABLE:
        Invalidate(s);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        s.focused = true;
        Invalidate(s);
        Notify(s, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        // Losing focus ends the type-ahead prefix.
        s.typed.clear();
        Invalidate(s);
        Notify(s, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(s, wParam);
        return 0;
    case WM_CHAR:
        OnChar(s, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(s, PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        if (s.dropped) {
            OnDroppedButtonDown(s, PointFromLParam(lParam));
            return 0;
        }
        OnButtonDown(s, PointFromLParam(lParam));
        // The press may notify an owner that destroys the list, so LBN_DBLCLK goes out only while
        // the window still exists.
        if (IsWindow(hwnd))
            Notify(s, LBN_DBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(s, PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(s, PointFromLParam(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kDragScrollTimer)
            OnDragScrollTimer(s);
        return 0;
    case WM_CAPTURECHANGED:
        // Lost capture ends any drag. A dropped list losing capture to another window cancels the
        // drop.
        s.mouseTracking = false;
        KillTimer(hwnd, kDragScrollTimer);
        if (s.dropped && reinterpret_cast<HWND>(lParam) != hwnd)
            TellCombo(s, ListBoxControl::ComboEvent::Cancel);
        return 0;
    case WM_MOUSEWHEEL:
        // A delta of +120 moves the top up 3 items and −240 moves it down 6. Integer division
        // makes deltas under 120 scroll nothing.
        ScrollTo(s, s.topIndex - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelItems);
        return 0;
    case WM_VSCROLL:
        OnVScroll(s, wParam);
        return 0;
    case WM_HSCROLL:
        OnHScroll(s, wParam);
        return 0;
    case WM_WINDOWPOSCHANGING:
        // A dropped list has a border but no caption: no minimum tracking size applies to it.
        if (s.Style() & WS_POPUP)
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MOUSEACTIVATE:
        // A combo box's dropped list never takes activation from the window it serves.
        if (s.combo && (s.Style() & WS_POPUP))
            return MA_NOACTIVATE;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case LB_ADDSTRING:
        return InsertItem(s, -1, lParam, true);
    case LB_INSERTSTRING:
        return InsertItem(s, static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING:
        return DeleteItem(s, static_cast<int>(wParam));
    case LB_RESETCONTENT:
        ResetContent(s);
        return 0;
    case LB_GETCOUNT:
        return s.Count();
    case LB_GETTEXT:
        return GetText(s, wParam, lParam);
    case LB_GETTEXTLEN:
        return GetTextLength(s, wParam);
    case LB_FINDSTRING:
        return Find(s, wParam, lParam, false);
    case LB_FINDSTRINGEXACT:
        return Find(s, wParam, lParam, true);
    case LB_SELECTSTRING:
        return SelectString(s, wParam, lParam);
    case LB_SETCURSEL:
        return SetCurSel(s, static_cast<int>(wParam));
    case LB_GETCURSEL:
        if (s.MultiSelect())
            return s.Valid(s.caret) ? s.caret : LB_ERR;
        return s.Valid(s.curSel) ? s.curSel : LB_ERR;
    case LB_SETSEL:
        return SetSel(s, wParam, lParam);
    case LB_GETSEL:
        if (!s.Valid(static_cast<int>(wParam)))
            return LB_ERR;
        return s.IsSelected(static_cast<int>(wParam)) ? 1 : 0;
    case LB_GETSELCOUNT:
        return GetSelCount(s);
    case LB_GETSELITEMS:
        return GetSelItems(s, wParam, lParam);
    case LB_SELITEMRANGE:
        if (!s.MultiSelect())
            return LB_ERR;
        // The ends come from lParam's low and high words; wParam chooses selecting or clearing.
        SelectRange(s, LOWORD(lParam), HIWORD(lParam), wParam != 0);
        return LB_OKAY;
    case LB_SELITEMRANGEEX: {
        if (!s.MultiSelect())
            return LB_ERR;
        const int first = static_cast<int>(wParam);
        const int last = static_cast<int>(lParam);
        // First ≤ last selects the range; reversed ends clear it.
        SelectRange(s, first, last, first <= last);
        return LB_OKAY;
    }
    case LB_SETITEMDATA:
        if (!s.Valid(static_cast<int>(wParam)))
            return LB_ERR;
        // Valid() has already rejected indexes past the end, so wParam indexes directly.
        s.items[wParam].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_GETITEMDATA:
        if (!s.Valid(static_cast<int>(wParam)))
            return LB_ERR;
        return static_cast<LRESULT>(s.items[wParam].data);
    case LB_SETITEMHEIGHT:
        return SetItemHeight(s, wParam, lParam);
    case LB_GETITEMHEIGHT:
        if (s.Variable() && !s.Valid(static_cast<int>(wParam)))
            return LB_ERR;
        // Fixed lists answer itemHeight for any index.
        return s.HeightOf(static_cast<int>(wParam));
    case LB_GETITEMRECT:
        return GetItemRect(s, wParam, lParam);
    case LB_ITEMFROMPOINT:
        return ItemFromPointMessage(s, lParam);
    case LB_SETTOPINDEX:
        // Index 0 is accepted in an empty list.
        if (!s.Valid(static_cast<int>(wParam)) && !(wParam == 0 && s.Count() == 0))
            return LB_ERR;
        ScrollTo(s, static_cast<int>(wParam));
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return s.topIndex;
    case LB_SETCARETINDEX:
        if (!s.Valid(static_cast<int>(wParam)))
            return LB_ERR;
        MoveCaretOnly(s, static_cast<int>(wParam));
        return LB_OKAY;
    case LB_GETCARETINDEX:
        // A caret of -1 is reported as 0 while the list has items.
        return s.Valid(s.caret) ? s.caret : (s.Count() > 0 ? 0 : LB_ERR);
    case LB_SETANCHORINDEX:
        if (!s.Valid(static_cast<int>(wParam)))
            return LB_ERR;
        s.anchor = static_cast<int>(wParam);
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return s.Valid(s.anchor) ? s.anchor : LB_ERR;
    case LB_SETTABSTOPS:
        // Lists without LBS_USETABSTOPS refuse new stops.
        if (!(s.Style() & LBS_USETABSTOPS))
            return FALSE;
        SetTabStops(s, wParam, lParam);
        return TRUE;
    case LB_SETHORIZONTALEXTENT:
        s.horizontalExtent = static_cast<int>(wParam);
        // The offset is re-clamped, since a smaller extent can leave it past the end.
        s.xOffset = std::clamp(s.xOffset, 0, std::max(0, s.horizontalExtent - ClientWidth(s)));
        UpdateScrollBars(s);
        Invalidate(s);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return s.horizontalExtent;
    case LB_SETLOCALE: {
        const LCID previous = s.locale;
        s.locale = static_cast<LCID>(wParam);
        return static_cast<LRESULT>(previous);
    }
    case LB_GETLOCALE:
        return static_cast<LRESULT>(s.locale);
    case LB_INITSTORAGE:
        // Reserves room for wParam more items and answers the resulting capacity.
        s.items.reserve(s.items.size() + wParam);
        return static_cast<LRESULT>(s.items.capacity());
    case LB_DIR:
    case LB_ADDFILE:
    case LB_SETCOUNT:
        return LB_ERR;  // file listings and data-less lists are not kept
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// A list box takes its scroll bars, redrawing and combo box from its
// creation, and lets its owner hear of every item before it goes.
struct Kind : WindowStateKind<ListState> {
    // Builds the base state, then records the scroll bars and redraw setting from the creation
    // style.
    static State* Create(HWND hwnd, const CREATESTRUCT* cs)
    {
        State* state = WindowStateKind::Create(hwnd, cs);
        state->vScroll = cs && (cs->style & WS_VSCROLL);
        state->hScroll = cs && (cs->style & WS_HSCROLL);
        state->redraw = !(cs && (cs->style & LBS_NOREDRAW));
        // A combo box passes itself when it creates its list.
        if (cs && (cs->style & LBS_COMBOBOX))
            state->combo = static_cast<HWND>(cs->lpCreateParams);
        return state;
    }
    static LRESULT Handle(HWND hwnd, State& s, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Clearing the items on WM_DESTROY sends each owner notice while the window still exists.
        if (message == WM_DESTROY) {
            // The owner hears of every item while it can still answer.
            ResetContent(s);
            return 0;
        }
        return WindowStateKind::Handle(hwnd, s, message, wParam, lParam);
    }
};

}  // namespace list_box_detail

// Lets a combo box take over an existing list; a window without list state is left alone.
void ListBoxControl::AttachToCombo(HWND list, HWND combo, ComboListener listener)
{
    if (auto* s = StateOf<list_box_detail::ListState>(list)) {
        s->combo = combo;
        s->comboListener = std::move(listener);
    }
}

// Capture sends all mouse input to the list while it is dropped, even outside it, which is how
// outside presses cancel.
void ListBoxControl::StartDroppedTracking(HWND list, bool buttonHeld)
{
    auto* s = StateOf<list_box_detail::ListState>(list);
    if (!s)
        return;
    s->dropped = true;
    s->comboButtonHeld = buttonHeld;
    s->mouseTracking = false;
    SetCapture(list);
}

// Undoes StartDroppedTracking, releasing capture only if the list still holds it.
void ListBoxControl::StopDroppedTracking(HWND list)
{
    auto* s = StateOf<list_box_detail::ListState>(list);
    if (!s)
        return;
    s->dropped = false;
    s->comboButtonHeld = false;
    s->mouseTracking = false;
    if (GetCapture() == list)
        ReleaseCapture();
}

LRESULT CALLBACK ListBoxControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<list_box_detail::Kind>(hwnd, message, wParam, lParam);
}

// Memory charged for one item: the struct plus what StringHeapBytes reports for its text.
int64_t ListBoxControl::BytesForItem(size_t length)
{
    return int64_t(sizeof(list_box_detail::Item)) + tw::StringHeapBytes(length);
}

}  // namespace tw::controls
