/*
 * Implements a combo box from two child windows: a list box, which is a child under the field for
 * CBS_SIMPLE and a hidden popup otherwise, and, unless the type is CBS_DROPDOWNLIST, a subclassed
 * edit control as the field. Dispatch routes each message to a helper, and most CB_ messages
 * become the matching LB_ message sent to the list. A ComboState per window holds the children,
 * the geometry inputs and the dropped, focus and last-notified selection flags that every helper
 * shares. A drop runs ShowDropDown, then list tracking, then OnListEvent, then CloseDropDown,
 * which sends CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP and, on a changed commit,
 * CBN_SELCHANGE. The field's height drives all layout, so the font, item-height and resize paths
 * each call LayoutChildren again.
 */
#include "platform/win32/controls/ComboBoxControl.h"

#include <cstring>

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/EditControl.h"
#include "platform/win32/controls/ListBoxControl.h"
#include "platform/win32/gdi/SystemMetrics.h"

namespace tw::controls {

namespace combo_detail {

// Width of the sunken border that DrawEdge paints; InnerRect insets the client area by this much
// on each side.
constexpr int kEdge = 2;
// Extra inset between the inner rectangle and the edit or the highlighted item; ComboHeight counts
// it twice per axis, together with kEdge.
constexpr int kFieldPadding = 1;

// Per-window state reached through StateFor; hwnd is the combo box itself, and edit and list are
// the children it creates in OnCreate.
struct ComboState {
    HWND hwnd = nullptr;
    HWND edit = nullptr;
    HWND list = nullptr;
    HFONT font = nullptr;
    // Height of the item area without the frame; it stays 18 until OnCreate measures the font or
    // asks the owner.
    int fieldHeight = 18;
    // Height of the combo box plus its dropped list, as asked at creation or by a resize;
    // ListHeightFor subtracts ComboHeight to get the room left for the list.
    int droppedHeight = 100;
    // Least width of the dropped list, set by CB_SETDROPPEDWIDTH; 0 lets the list take the combo
    // box's own width.
    int droppedWidth = 0;
    // True only while the popup list is shown; ShowDropDown never sets it for a simple box.
    bool dropped = false;
    // Focus is tracked for the combo box and its children as one unit, so focus moving between the
    // edit and the list raises no CBN_KILLFOCUS.
    bool focused = false;
    bool extendedUi = false;
    DWORD listScrollBars = 0;  // WS_VSCROLL / WS_HSCROLL asked of the combo box are its list's
    // Set around program-made edit text so the EN_UPDATE and EN_CHANGE it causes are not reported
    // as typing and do not search the list.
    bool settingText = false;
    // Selection the parent last heard of: a cancelled drop restores it, and a commit compares
    // against it to decide on CBN_SELCHANGE.
    int lastNotifiedSel = -1;
    // Window named by the edit's WM_KILLFOCUS, kept until the EN_KILLFOCUS that follows, which
    // does not carry it.
    HWND focusGoingTo = nullptr;

    DWORD Style() const { return StyleOf(hwnd); }
    // The low two style bits hold the type: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
    DWORD Type() const { return Style() & 3; }
    bool Simple() const { return Type() == CBS_SIMPLE; }
    bool DropList() const { return Type() == CBS_DROPDOWNLIST; }
    bool OwnerDraw() const { return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    // Without owner draw the list always keeps strings; an owner-draw box keeps them only with
    // CBS_HASSTRINGS.
    bool HasStrings() const { return !OwnerDraw() || (Style() & CBS_HASSTRINGS); }
    // Example: a fieldHeight of 18, with kEdge 2 and kFieldPadding 1, gives 18 + 2 * 3 = 24
    // pixels, the height of the closed box.
    int ComboHeight() const { return fieldHeight + 2 * (kEdge + kFieldPadding); }
};

// Callers reached from the child windows check the result for null before using it.
ComboState* StateFor(HWND combo)
{
    return StateOf<ComboState>(combo);
}

// --- geometry ---------------------------------------------------------------------------

RECT InnerRect(const ComboState& s)
{
    RECT client{};
    GetClientRect(s.hwnd, &client);
    // Clamping the bottom to ComboHeight keeps a simple box's field out of the list area below it;
    // for example, a client area of 120 by 24 gives the rectangle 2, 2, 118, 22.
    client.bottom = std::min<LONG>(client.bottom, s.ComboHeight());
    InflateRect(&client, -kEdge, -kEdge);
    return client;
}

RECT ButtonRect(const ComboState& s)
{
    RECT inner = InnerRect(s);
    // A simple box has no button, so a zero-width rectangle at the right edge lets FieldRect span
    // the whole inner width.
    if (s.Simple())
        return RECT{inner.right, inner.top, inner.right, inner.bottom};
    // The button takes a scroll bar's width at the right; max keeps its left edge from passing the
    // inner left edge in a narrow box.
    inner.left = std::max(inner.left, inner.right - GetSystemMetrics(SM_CXVSCROLL));
    return inner;
}

RECT FieldRect(const ComboState& s)
{
    RECT field = InnerRect(s);
    // The field ends where the button begins.
    field.right = ButtonRect(s).left;
    return field;
}

void LayoutChildren(ComboState& s)
{
    if (s.edit) {
        RECT field = FieldRect(s);
        // The edit is inset by the padding so the frame and the padding stay visible round it.
        InflateRect(&field, -kFieldPadding, -kFieldPadding);
        MoveWindow(s.edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
    }
    if (s.Simple() && s.list) {
        RECT client{};
        GetClientRect(s.hwnd, &client);
        const int top = s.ComboHeight();
        // A simple list fills everything under the field; max gives it a height of 0 when the
        // client area is shorter than ComboHeight.
        MoveWindow(s.list, 0, top, client.right, std::max<LONG>(0, client.bottom - top), TRUE);
    }
}

// --- the field ---------------------------------------------------------------------------

LRESULT ListMessage(const ComboState& s, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    // With no list every query returns CB_ERR, which has the value -1, the same as LB_ERR.
    return s.list ? SendMessage(s.list, message, wParam, lParam) : CB_ERR;
}

int CurrentSelection(const ComboState& s)
{
    // LB_ERR, which is -1, means no item is selected.
    return static_cast<int>(ListMessage(s, LB_GETCURSEL));
}

std::string ItemText(const ComboState& s, int index)
{
    const LRESULT length = ListMessage(s, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // A negative length means a bad index; an owner-draw item without strings holds only data, so
    // its text is empty.
    if (length < 0 || !s.HasStrings())
        return {};
    // The buffer is one byte longer for the terminator LB_GETTEXT writes, and resize then drops
    // it.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ListMessage(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void SetEditText(ComboState& s, const std::string& text)
{
    if (!s.edit)
        return;
    // The edit sends EN_UPDATE and EN_CHANGE from inside SetWindowText, so the flag must be raised
    // before the call and lowered after it.
    s.settingText = true;
    SetWindowText(s.edit, text.c_str());
    // The whole text is selected, as a field showing a chosen item should be.
    SendMessage(s.edit, EM_SETSEL, 0, -1);
    s.settingText = false;
}

// Shows the selected item in the field.
void ShowSelectionInField(ComboState& s)
{
    const int sel = CurrentSelection(s);
    if (s.edit)
        SetEditText(s, sel >= 0 ? ItemText(s, sel) : std::string());
    // A drop-list field is painted by the combo box itself, so the box is invalidated whether or
    // not it has an edit.
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

void Notify(ComboState& s, int code)
{
    NotifyParent(s.hwnd, code);
}

// --- dropping down --------------------------------------------------------------------------

int ListHeightFor(const ComboState& s)
{
    const int count = static_cast<int>(ListMessage(s, LB_GETCOUNT));
    int itemsHeight = 0;
    // Item heights are summed one by one, which also covers variable owner-draw heights; an empty
    // list still counts one item, that of index 0.
    for (int i = 0; i < std::max(count, 1); ++i)
        itemsHeight += static_cast<int>(ListMessage(s, LB_GETITEMHEIGHT, static_cast<WPARAM>(count > 0 ? i : 0)));
    itemsHeight += 2;  // the list's border
    const int oneItem = static_cast<int>(ListMessage(s, LB_GETITEMHEIGHT)) + 2;
    // Example: 5 items of 16 give 82; with droppedHeight 100 and ComboHeight 24 the room is 76, so
    // the list is 76 high; with droppedHeight 30 the room is max(6, 18) = 18, one item.
    const int allowed = std::max(s.droppedHeight - s.ComboHeight(), oneItem);
    return std::min(itemsHeight, allowed);
}

RECT DroppedListRect(const ComboState& s)
{
    RECT combo{};
    GetWindowRect(s.hwnd, &combo);
    // The list is never narrower than the combo box.
    const int width = std::max<int>(combo.right - combo.left, s.droppedWidth);
    const int height = ListHeightFor(s);
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    // The list is a popup, so it is placed in screen coordinates directly below the combo box.
    RECT rect{combo.left, combo.bottom, combo.left + width, combo.bottom + height};
    // Open upwards when there is no room below.
    if (rect.bottom > screen.bottom && combo.top - height >= screen.top)
        rect = RECT{combo.left, combo.top - height, combo.left + width, combo.top};
    return rect;
}

// Declared early because OnListEvent calls it before its definition.
void CloseDropDown(ComboState& s, bool commit);

// Callback handed to the list in OnCreate; it holds only the handle, so a combo box without state
// is ignored.
void OnListEvent(HWND combo, ListBoxControl::ComboEvent event)
{
    ComboState* s = StateFor(combo);
    if (!s)
        return;
    // Only the Commit event keeps the list's choice; every other event cancels.
    CloseDropDown(*s, event == ListBoxControl::ComboEvent::Commit);
}

void ShowDropDown(ComboState& s, bool buttonHeld)
{
    // A simple list is always shown, and a second call while dropped does nothing.
    if (s.dropped || s.Simple() || !s.list)
        return;
    // The parent may fill the list, or destroy the combo box, when it hears of the drop.
    HWND hwnd = s.hwnd;
    Notify(s, CBN_DROPDOWN);
    if (!IsWindow(hwnd))
        return;
    // The selection at drop time becomes the baseline a cancel restores and a commit compares
    // against.
    s.lastNotifiedSel = CurrentSelection(s);
    const RECT rect = DroppedListRect(s);
    // SWP_NOACTIVATE leaves activation and focus where they are, so keys keep arriving through the
    // edit or the combo box.
    SetWindowPos(s.list, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Scrolls the current item to the top of the visible list.
    if (s.lastNotifiedSel >= 0)
        ListMessage(s, LB_SETTOPINDEX, static_cast<WPARAM>(s.lastNotifiedSel));
    s.dropped = true;
    // buttonHeld is true only from OnButtonDown, while the button of the opening click is still
    // down; keys and CB_SHOWDROPDOWN pass false.
    ListBoxControl::StartDroppedTracking(s.list, buttonHeld);
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

// Commit keeps the list's choice (SELENDOK); otherwise the choice the parent
// last heard of comes back (SELENDCANCEL).
void CloseDropDown(ComboState& s, bool commit)
{
    if (!s.dropped)
        return;
    // Cleared first, so a call made again from within a notification stops at the guard.
    s.dropped = false;
    ListBoxControl::StopDroppedTracking(s.list);
    // Hidden before the parent hears of the choice: a parent that answers
    // with a message box takes the focus, and the list must not hang under it.
    ShowWindow(s.list, SW_HIDE);
    // Every notification may end the combo box: after each, only the handle is trusted.
    HWND hwnd = s.hwnd;
    // Example: dropped with item 2 selected, the user moves to 4 and commits, so changed is true,
    // the field shows item 4, and the parent hears SELENDOK, CLOSEUP and SELCHANGE; a cancel at 4
    // puts item 2 back.
    const int sel = CurrentSelection(s);
    const bool changed = commit && sel != s.lastNotifiedSel;
    if (commit) {
        if (changed) {
            ShowSelectionInField(s);
            s.lastNotifiedSel = sel;
        }
        Notify(s, CBN_SELENDOK);
    } else {
        // A baseline of -1 clears the list's selection.
        ListMessage(s, LB_SETCURSEL, static_cast<WPARAM>(s.lastNotifiedSel));
        Notify(s, CBN_SELENDCANCEL);
    }
    if (!IsWindow(hwnd))
        return;
    NotifyParent(hwnd, CBN_CLOSEUP);
    if (changed && IsWindow(hwnd))
        NotifyParent(hwnd, CBN_SELCHANGE);
    if (IsWindow(hwnd))
        InvalidateRect(hwnd, nullptr, FALSE);
}

// Program-driven closing: the list's state stays as it is.
void HideDropDown(ComboState& s)
{
    // Unlike CloseDropDown it restores nothing and sends no selection notifications, only
    // CBN_CLOSEUP.
    if (!s.dropped)
        return;
    s.dropped = false;
    ListBoxControl::StopDroppedTracking(s.list);
    ShowWindow(s.list, SW_HIDE);
    Notify(s, CBN_CLOSEUP);
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

void ToggleDropDown(ComboState& s)
{
    // Closing by F4 or Alt+arrow counts as a commit.
    if (s.dropped)
        CloseDropDown(s, true);
    else
        ShowDropDown(s, false);
}

// The list's selection moved by keys or typing.
void OnListSelectionChange(ComboState& s)
{
    // The field and the baseline follow each move, so a later commit finds no change and sends no
    // second CBN_SELCHANGE.
    ShowSelectionInField(s);
    s.lastNotifiedSel = CurrentSelection(s);
    HWND hwnd = s.hwnd;
    // While closed each move is final, so CBN_SELENDOK comes before CBN_SELCHANGE; while dropped
    // it waits for the close.
    if (!s.dropped)
        Notify(s, CBN_SELENDOK);
    if (IsWindow(hwnd))
        NotifyParent(hwnd, CBN_SELCHANGE);
}

// --- focus ------------------------------------------------------------------------------------

bool IsOwnWindow(const ComboState& s, HWND hwnd)
{
    // A null handle never matches, so focus going to no window counts as leaving.
    return hwnd && (hwnd == s.hwnd || hwnd == s.edit || hwnd == s.list);
}

void OnFocusIn(ComboState& s)
{
    // Focus moving between the combo box's own windows calls this again; the flag keeps
    // CBN_SETFOCUS to one per entry.
    if (s.focused)
        return;
    s.focused = true;
    if (s.edit)
        SendMessage(s.edit, EM_SETSEL, 0, -1);
    InvalidateRect(s.hwnd, nullptr, FALSE);
    Notify(s, CBN_SETFOCUS);
}

void OnFocusOut(ComboState& s, HWND newFocus)
{
    // Moves among its own windows, or a second loss, are ignored.
    if (IsOwnWindow(s, newFocus) || !s.focused)
        return;
    HWND hwnd = s.hwnd;
    // An open list is cancelled, restoring the baseline, before the parent hears CBN_KILLFOCUS.
    CloseDropDown(s, false);
    if (!IsWindow(hwnd))
        return;
    s.focused = false;
    if (s.edit)
        SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    InvalidateRect(s.hwnd, nullptr, FALSE);
    Notify(s, CBN_KILLFOCUS);
}

// --- keys ------------------------------------------------------------------------------------

bool IsNavigationKey(WPARAM vk)
{
    return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END;
}

// Keys the combo box takes whether its field is an edit or not; false leaves the key to the field.
bool OnComboKey(ComboState& s, WPARAM vk, bool fromEdit)
{
    // F4 toggles the list whether or not extended UI is on.
    if (vk == VK_F4) {
        ToggleDropDown(s);
        return true;
    }
    // Enter commits and Esc cancels only while dropped; when closed they stay with the edit or the
    // dialog.
    if (s.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        CloseDropDown(s, vk == VK_RETURN);
        return true;
    }
    if (!IsNavigationKey(vk))
        return false;
    // An edit keeps Home and End for its own text.
    if (fromEdit && (vk == VK_HOME || vk == VK_END) && !s.dropped)
        return false;
    // With extended UI, Down opens the list instead of moving the selection.
    if (s.extendedUi && !s.dropped && vk == VK_DOWN) {
        ShowDropDown(s, false);
        return true;
    }
    // Other navigation keys go to the list as its own key presses, so the list moves its
    // selection.
    ListMessage(s, WM_KEYDOWN, vk, 0);
    return true;
}

bool OnAltKey(ComboState& s, WPARAM vk)
{
    // Only Alt+Up and Alt+Down are taken; other Alt keys return false and go on to default
    // handling.
    if (vk != VK_DOWN && vk != VK_UP)
        return false;
    ToggleDropDown(s);
    return true;
}

// The entry field is subclassed so the combo box hears of its keys and of
// where the focus goes when it leaves.
LRESULT CALLBACK EditSubclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is found through the edit's parent, the combo box.
    ComboState* s = StateFor(GetParent(edit));
    if (s) {
        switch (message) {
        case WM_KILLFOCUS:
            // Saved for OnFocusOut, which runs on the EN_KILLFOCUS that follows.
            s->focusGoingTo = reinterpret_cast<HWND>(wParam);
            break;
        case WM_KEYDOWN:
            if (OnComboKey(*s, wParam, true))
                return 0;
            break;
        case WM_SYSKEYDOWN:
            if (OnAltKey(*s, wParam))
                return 0;
            break;
        case WM_CHAR:
            if (wParam == '\r' || wParam == 0x1B || wParam == '\t')
                return 0;  // Enter and Esc belong to the list or the dialog, never to the text
            break;
        case WM_GETDLGCODE: {
            // The edit's own code is kept; while dropped DLGC_WANTMESSAGE makes the dialog deliver
            // Enter and Esc to the edit, where OnComboKey closes the list.
            LRESULT code = CallWindowProc(EditControl::Proc, edit, message, wParam, lParam);
            if (s->dropped)
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        default:
            break;
        }
    }
    // Every message, handled or not, except the keys taken above, reaches the edit's own
    // procedure.
    return CallWindowProc(EditControl::Proc, edit, message, wParam, lParam);
}

// --- painting ----------------------------------------------------------------------------------

void PaintOwnerDrawField(ComboState& s, HDC hdc, RECT field)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
    const int sel = CurrentSelection(s);
    // With no selection the item ID becomes -1 cast to UINT, and itemData below is 0.
    dis.itemID = static_cast<UINT>(sel);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_COMBOBOXEDIT;
    // The selected and focus look shows only while focused and closed; when open, the list shows
    // the highlight.
    if (s.focused && !s.dropped)
        dis.itemState |= ODS_SELECTED | ODS_FOCUS;
    if (!IsWindowEnabled(s.hwnd))
        dis.itemState |= ODS_DISABLED;
    dis.hwndItem = s.hwnd;
    dis.hDC = hdc;
    dis.rcItem = field;
    dis.itemData = sel >= 0 ? static_cast<ULONG_PTR>(ListMessage(s, LB_GETITEMDATA, static_cast<WPARAM>(sel))) : 0;
    // The owner draws with the control's font, as the dropped list has it.
    FontScope font(hdc, s.font);
    // Sent straight to the parent with the combo box's ID; the owner paints the field in rcItem.
    SendMessage(GetParent(s.hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void PaintTextField(ComboState& s, HDC hdc, RECT field, HBRUSH background)
{
    const bool highlighted = s.focused && !s.dropped;
    // The whole field is cleared first; the highlight then fills only the padded inner rectangle.
    FillRect(hdc, &field, background);
    RECT item = field;
    InflateRect(&item, -kFieldPadding, -kFieldPadding);
    if (highlighted)
        FillRect(hdc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
    const int sel = CurrentSelection(s);
    if (sel >= 0) {
        FontScope font(hdc, s.font);
        SetBkMode(hdc, TRANSPARENT);
        COLORREF colour = highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(hdc);
        // Grey text for a disabled box overrides the highlight colour.
        if (!IsWindowEnabled(s.hwnd))
            colour = GetSysColor(COLOR_GRAYTEXT);
        SetTextColor(hdc, colour);
        const std::string text = ItemText(s, sel);
        RECT textRect = item;
        // Two pixels of margin keep the text off the highlight's left edge.
        textRect.left += 2;
        // One line, centred vertically, with ampersands shown as typed and an ellipsis when the
        // text is too long.
        const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS;
        DrawText(hdc, text.c_str(), -1, &textRect, format);
    }
    if (highlighted)
        DrawFocusRect(hdc, &item);
}

void Paint(ComboState& s, HDC hdc)
{
    RECT client{};
    GetClientRect(s.hwnd, &client);
    const bool greyed = !IsWindowEnabled(s.hwnd);
    // A disabled box asks for the colour a disabled entry field takes, so an empty
    // one, which has no grey text to show its state, still looks out of use.
    const UINT colourMessage = greyed ? WM_CTLCOLORSTATIC : s.DropList() ? WM_CTLCOLORLISTBOX : WM_CTLCOLOREDIT;
    HBRUSH background = ControlBrush(s.hwnd, hdc, colourMessage);
    RECT frame{0, 0, client.right, std::min<LONG>(client.bottom, s.ComboHeight())};
    // In a simple box the area below the frame gets the button face colour.
    if (s.Simple() && client.bottom > frame.bottom) {
        RECT rest{0, frame.bottom, client.right, client.bottom};
        FillRect(hdc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    }
    // The sunken edge fills the kEdge border InnerRect leaves.
    DrawEdge(hdc, &frame, EDGE_SUNKEN, BF_RECT);
    const RECT field = FieldRect(s);
    if (s.DropList()) {
        if (s.OwnerDraw()) {
            // The field is cleared so the owner draws on an empty background.
            FillRect(hdc, &field, background);
            PaintOwnerDrawField(s, hdc, field);
        } else {
            PaintTextField(s, hdc, field, background);
        }
    } else {
        // The entry field paints itself; filling over it would blank its text
        // until it next paints (a drop-down repaints only the combo box).
        if (s.edit && IsWindowVisible(s.edit)) {
            RECT edit{};
            GetWindowRect(s.edit, &edit);
            // A null source maps from screen coordinates, turning the edit's two corners into the
            // combo box's client coordinates.
            MapWindowPoints(nullptr, s.hwnd, reinterpret_cast<POINT*>(&edit), 2);
            ExcludeClipRect(hdc, edit.left, edit.top, edit.right, edit.bottom);
        }
        FillRect(hdc, &field, background);
    }
    if (!s.Simple()) {
        RECT button = ButtonRect(s);
        UINT state = DFCS_SCROLLCOMBOBOX;
        // The button looks pushed and flat while dropped, and inactive when the box is disabled.
        if (s.dropped)
            state |= DFCS_PUSHED | DFCS_FLAT;
        if (greyed)
            state |= DFCS_INACTIVE;
        DrawFrameControl(hdc, &button, DFC_SCROLL, state);
    }
}

// --- messages from the children -----------------------------------------------------------------

void OnEditCommand(ComboState& s, int code)
{
    switch (code) {
    case EN_SETFOCUS:
        OnFocusIn(s);
        break;
    case EN_KILLFOCUS:
        // Uses the window that the edit's subclass saved at WM_KILLFOCUS.
        OnFocusOut(s, s.focusGoingTo);
        break;
    case EN_UPDATE:
        // Reports only typing, not text set by SetEditText.
        if (!s.settingText)
            Notify(s, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        if (s.settingText)
            break;
        // The list follows what is typed, without taking over the text.
        if (s.HasStrings()) {
            const std::string typed = WindowTextOf(s.edit);
            // Empty text searches nothing and clears the selection with LB_ERR; otherwise the
            // search starts at -1, covering the whole list.
            const LRESULT found = typed.empty() ? LB_ERR
                                                : ListMessage(s, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                              reinterpret_cast<LPARAM>(typed.c_str()));
            // Only the list's selection changes; lastNotifiedSel and the text stay, and no
            // CBN_SELCHANGE is sent here.
            ListMessage(s, LB_SETCURSEL, static_cast<WPARAM>(found));
            // Scrolls to the match only while the list can be seen.
            if (found != LB_ERR && s.dropped)
                ListMessage(s, LB_SETTOPINDEX, static_cast<WPARAM>(found));
        }
        Notify(s, CBN_EDITCHANGE);
        break;
    case EN_MAXTEXT:
    default:
        break;
    }
}

void OnListCommand(ComboState& s, int code)
{
    switch (code) {
    case LBN_SELCHANGE:
        OnListSelectionChange(s);
        break;
    case LBN_DBLCLK:
        // A double-click in the list reaches the parent as the combo box's CBN_DBLCLK.
        Notify(s, CBN_DBLCLK);
        break;
    default:
        break;
    }
}

// Owner-draw messages from the list reach the combo box's parent as the combo box's own.
LRESULT ForwardOwnerMessage(ComboState& s, UINT message, LPARAM lParam)
{
    // The lambda takes each structure by value, so the list's own structure is never changed;
    // CtlType, CtlID and hwndItem then name the combo box.
    const UINT id = static_cast<UINT>(ControlId(s.hwnd));
    HWND parent = GetParent(s.hwnd);
    // A copy of the list's structure that names the combo box as its control.
    auto forward = [&](auto item) {
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = id;
        item.hwndItem = s.hwnd;
        return SendMessage(parent, message, id, reinterpret_cast<LPARAM>(&item));
    };
    switch (message) {
    case WM_DRAWITEM:
        return forward(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_MEASUREITEM: {
        // MEASUREITEMSTRUCT has no hwndItem, so it is copied by hand, and the owner's answer is
        // copied back so the list sizes its items with it.
        auto* original = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        MEASUREITEMSTRUCT mis = *original;
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = id;
        const LRESULT result = SendMessage(parent, message, id, reinterpret_cast<LPARAM>(&mis));
        original->itemHeight = mis.itemHeight;
        original->itemWidth = mis.itemWidth;
        return result;
    }
    case WM_COMPAREITEM:
        return forward(*reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
    case WM_DELETEITEM:
        return forward(*reinterpret_cast<const DELETEITEMSTRUCT*>(lParam));
    default:
        // Dispatch sends only the four owner messages here.
        return 0;
    }
}

// --- creation -------------------------------------------------------------------------------

int MeasureField(ComboState& s)
{
    // The font's height plus two pixels is the field height of a box without owner draw.
    const int fromFont = FontHeight(s.font) + 2;
    if (!s.OwnerDraw())
        return fromFont;
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
    // Item ID -1 asks the owner for the field's height, offered the font-based height as its
    // default.
    mis.itemID = static_cast<UINT>(-1);
    mis.itemHeight = static_cast<UINT>(fromFont);
    SendMessage(GetParent(s.hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // max keeps a zero answer from giving a field with no height.
    return std::max(1, static_cast<int>(mis.itemHeight));
}

DWORD ListStyleFor(const ComboState& s)
{
    const DWORD style = s.Style();
    // Every list has a border, notifications and the combo marker, plus the scroll bars
    // Kind::Create took from the combo box's style.
    DWORD list = WS_BORDER | s.listScrollBars | LBS_NOTIFY | LBS_COMBOBOX;
    if (style & CBS_OWNERDRAWFIXED)
        list |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        list |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_SORT)
        list |= LBS_SORT;
    if (style & CBS_HASSTRINGS)
        list |= LBS_HASSTRINGS;
    if (style & CBS_NOINTEGRALHEIGHT)
        list |= LBS_NOINTEGRALHEIGHT;
    if (style & CBS_DISABLENOSCROLL)
        list |= LBS_DISABLENOSCROLL;
    return list;
}

DWORD EditStyleFor(const ComboState& s)
{
    const DWORD style = s.Style();
    // The edit is a visible child, and each matching CBS_ style bit becomes its ES_ style.
    DWORD edit = WS_CHILD | WS_VISIBLE;
    if (style & CBS_AUTOHSCROLL)
        edit |= ES_AUTOHSCROLL;
    if (style & CBS_UPPERCASE)
        edit |= ES_UPPERCASE;
    if (style & CBS_LOWERCASE)
        edit |= ES_LOWERCASE;
    if (style & CBS_OEMCONVERT)
        edit |= ES_OEMCONVERT;
    return edit;
}

LRESULT OnCreate(ComboState& s, const CREATESTRUCT* cs)
{
    // Measured first, because ComboHeight, and so all sizing below, depends on it.
    s.fieldHeight = MeasureField(s);
    // The height asked at creation becomes droppedHeight; without a CREATESTRUCT it is just the
    // field's height.
    s.droppedHeight = cs ? cs->cy : s.ComboHeight();
    HINSTANCE instance = cs ? cs->hInstance : nullptr;
    RECT client{};
    GetClientRect(s.hwnd, &client);
    if (s.Simple()) {
        // A simple list is a visible child under the field with ID kComboListId;
        // LBS_NOINTEGRALHEIGHT lets it fill that area exactly.
        s.list = CreateWindowEx(0, ListBoxControl::kComboClassName, "",
                                WS_CHILD | WS_VISIBLE | ListStyleFor(s) | LBS_NOINTEGRALHEIGHT, 0, s.ComboHeight(),
                                client.right, std::max<int>(0, client.bottom - s.ComboHeight()), s.hwnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboListId)), instance, s.hwnd);
    } else {
        // Other types get a hidden popup list owned by the combo box; WS_EX_TOOLWINDOW keeps it
        // off the taskbar.
        s.list = CreateWindowEx(WS_EX_TOOLWINDOW, ListBoxControl::kComboClassName, "", WS_POPUP | ListStyleFor(s), 0,
                                0, client.right, s.droppedHeight, s.hwnd, nullptr, instance, s.hwnd);
    }
    // Returning -1 from WM_CREATE makes window creation fail.
    if (!s.list)
        return -1;
    // The callback holds the handle, not the state, so each list event looks the state up again.
    ListBoxControl::AttachToCombo(s.list, s.hwnd, [combo = s.hwnd](ListBoxControl::ComboEvent event) {
        OnListEvent(combo, event);
    });
    if (!s.DropList()) {
        // The 10 by 10 size is temporary; LayoutChildren below gives the edit its place.
        s.edit = CreateWindowEx(0, EditControl::kClassName, "", EditStyleFor(s), 0, 0, 10, 10, s.hwnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboEditId)), instance, nullptr);
        if (!s.edit)
            return -1;
        // The replaced procedure is not kept; EditSubclassProc calls EditControl::Proc directly.
        SetWindowLongPtr(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditSubclassProc));
    }
    if (!s.Simple()) {
        // The box shrinks to the field's height; since the height asked equals ComboHeight,
        // KeepFieldHeight keeps droppedHeight.
        SetWindowPos(s.hwnd, nullptr, 0, 0, cs ? cs->cx : client.right, s.ComboHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    LayoutChildren(s);
    return 0;
}

void SetFont(ComboState& s, HFONT font, bool redraw)
{
    // Kept for painting and WM_GETFONT; an owner-draw box keeps the height its owner gave.
    s.font = font;
    if (s.edit)
        SendMessage(s.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    ListMessage(s, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    if (!s.OwnerDraw()) {
        s.fieldHeight = FontHeight(font) + 2;
        if (!s.Simple()) {
            RECT window{};
            GetWindowRect(s.hwnd, &window);
            // Passing ComboHeight as the height leaves droppedHeight unchanged in KeepFieldHeight.
            SetWindowPos(s.hwnd, nullptr, 0, 0, window.right - window.left, s.ComboHeight(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    LayoutChildren(s);
    if (redraw)
        InvalidateRect(s.hwnd, nullptr, TRUE);
}

// A drop-down combo box keeps the height of its field; the height asked for is the dropped height.
void KeepFieldHeight(ComboState& s, WINDOWPOS* pos)
{
    if (s.Simple() || !pos || (pos->flags & SWP_NOSIZE))
        return;
    // Example: moving the box to 200 pixels high with ComboHeight 24 records a droppedHeight of
    // 200, and the window stays 24 high; asking for exactly 24 leaves droppedHeight alone.
    if (pos->cy != s.ComboHeight())
        s.droppedHeight = pos->cy;
    pos->cy = s.ComboHeight();
}

// --- the CB_ messages --------------------------------------------------------------------------

LRESULT SetCurSel(ComboState& s, WPARAM index)
{
    // A program-made selection resets the baseline and sends no notifications.
    const LRESULT result = ListMessage(s, LB_SETCURSEL, index);
    s.lastNotifiedSel = CurrentSelection(s);
    ShowSelectionInField(s);
    return result;
}

LRESULT SelectString(ComboState& s, WPARAM start, LPARAM text)
{
    const LRESULT found = ListMessage(s, LB_FINDSTRING, start, text);
    // When nothing matches, the selection stays as it was.
    if (found == LB_ERR)
        return CB_ERR;
    return SetCurSel(s, static_cast<WPARAM>(found));
}

LRESULT DeleteString(ComboState& s, WPARAM index)
{
    // Compared before the delete, because the indices shift afterwards.
    const bool wasSelected = static_cast<int>(index) == CurrentSelection(s);
    const LRESULT result = ListMessage(s, LB_DELETESTRING, index);
    if (wasSelected && result != LB_ERR)
        ShowSelectionInField(s);
    // The baseline is read again, since deleting shifts or clears the selection.
    s.lastNotifiedSel = CurrentSelection(s);
    return result;
}

LRESULT ResetContent(ComboState& s)
{
    ListMessage(s, LB_RESETCONTENT);
    s.lastNotifiedSel = -1;
    if (s.edit)
        SetEditText(s, "");
    InvalidateRect(s.hwnd, nullptr, FALSE);
    // Always reports success, even without a list.
    return CB_OKAY;
}

LRESULT SetText(ComboState& s, LPARAM lParam)
{
    // A null pointer gives empty edit text, but lParam itself, null or not, still goes to
    // LB_FINDSTRINGEXACT.
    const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    const LRESULT exact = s.HasStrings() ? ListMessage(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam) : LB_ERR;
    // A drop list accepts only text matching an item exactly; otherwise it returns CB_ERR and
    // changes nothing.
    if (s.DropList()) {
        if (exact == LB_ERR)
            return CB_ERR;
        SetCurSel(s, static_cast<WPARAM>(exact));
        return TRUE;
    }
    // With an edit, an exact match is selected and any other text clears the selection with
    // LB_ERR; the text is set either way.
    ListMessage(s, LB_SETCURSEL, static_cast<WPARAM>(exact));
    s.lastNotifiedSel = CurrentSelection(s);
    SetEditText(s, text);
    return TRUE;
}

LRESULT GetText(const ComboState& s, WPARAM capacity, LPARAM buffer)
{
    if (s.edit)
        return SendMessage(s.edit, WM_GETTEXT, capacity, buffer);
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || capacity == 0)
        return 0;
    const int sel = CurrentSelection(s);
    const std::string text = sel >= 0 ? ItemText(s, sel) : std::string();
    // At most capacity - 1 bytes are copied, cut where SnapToCharStart puts the limit, leaving
    // room for the terminator; for example, capacity 4 allows at most 3 bytes.
    const size_t count = std::min<size_t>(SnapToCharStart(text, capacity - 1), text.size());
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT GetTextLength(const ComboState& s)
{
    if (s.edit)
        return SendMessage(s.edit, WM_GETTEXTLENGTH, 0, 0);
    const int sel = CurrentSelection(s);
    // The length is in bytes of the selected item's text, or 0 with no selection.
    return sel >= 0 ? static_cast<LRESULT>(ItemText(s, sel).size()) : 0;
}

LRESULT GetDroppedControlRect(const ComboState& s, LPARAM out)
{
    auto* rect = reinterpret_cast<RECT*>(out);
    if (!rect)
        return CB_ERR;
    RECT combo{};
    GetWindowRect(s.hwnd, &combo);
    *rect = RECT{combo.left, combo.top, combo.left + std::max<int>(combo.right - combo.left, s.droppedWidth),
                 combo.top + std::max(s.droppedHeight, s.ComboHeight())};
    return CB_OKAY;
}

LRESULT SetItemHeight(ComboState& s, WPARAM index, LPARAM height)
{
    // Any index other than -1 sets the height of a list item.
    if (static_cast<int>(index) != -1)
        return ListMessage(s, LB_SETITEMHEIGHT, index, height);
    // Index -1 sets the field's height from the low word, accepting 1 to 255; for example, 20
    // makes ComboHeight 26.
    const int h = static_cast<int>(LOWORD(height));
    if (h <= 0 || h > 255)
        return CB_ERR;
    s.fieldHeight = h;
    if (!s.Simple()) {
        RECT window{};
        GetWindowRect(s.hwnd, &window);
        SetWindowPos(s.hwnd, nullptr, 0, 0, window.right - window.left, s.ComboHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    LayoutChildren(s);
    InvalidateRect(s.hwnd, nullptr, TRUE);
    return CB_OKAY;
}

LRESULT EditSelection(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!s.edit)
        return CB_ERR;
    if (message == CB_GETEDITSEL)
        return SendMessage(s.edit, EM_GETSEL, wParam, lParam);
    // Each end comes as a 16-bit value; -1 is the end of the text.
    const int start = static_cast<short>(LOWORD(lParam));
    const int end = static_cast<short>(HIWORD(lParam));
    SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    return TRUE;
}

LRESULT DialogCode(const ComboState& s, LPARAM lParam)
{
    // Arrows and characters are always wanted; Enter and Esc are wanted only while the list is
    // dropped.
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (s.dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
    return code;
}

void OnButtonDown(ComboState& s, POINT pt)
{
    if (!s.focused) {
        HWND hwnd = s.hwnd;
        // A click first moves focus into the box, to the edit when there is one; focus handlers
        // may destroy the box, hence the check.
        SetFocus(s.edit ? s.edit : s.hwnd);
        if (!IsWindow(hwnd))
            return;
    }
    if (s.Simple())
        return;
    RECT button = ButtonRect(s);
    // A drop list opens on a click anywhere; a drop-down box opens only on its button.
    if (s.DropList() || PtInRect(&button, pt))
        ShowDropDown(s, true);
}

LRESULT Dispatch(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = s.hwnd;
    switch (message) {
    case WM_CREATE:
        return OnCreate(s, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY:
        // Only the popup list is destroyed here; a simple box's list is a child window and is
        // destroyed with the box.
        if (s.list && IsWindow(s.list) && !s.Simple())
            DestroyWindow(s.list);
        return 0;
    case WM_WINDOWPOSCHANGING:
        KeepFieldHeight(s, reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_SIZE:
        LayoutChildren(s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        SetFont(s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_SETTEXT:
        return SetText(s, lParam);
    case WM_GETTEXT:
        return GetText(s, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return GetTextLength(s);
    case WM_ENABLE:
        if (s.edit)
            EnableWindow(s.edit, static_cast<BOOL>(wParam));
        if (s.list)
            EnableWindow(s.list, static_cast<BOOL>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(s, lParam);
    case WM_SETFOCUS:
        // Focus moves on to the edit, whose EN_SETFOCUS then reaches OnFocusIn.
        if (s.edit)
            SetFocus(s.edit);
        else
            OnFocusIn(s);
        return 0;
    case WM_KILLFOCUS:
        OnFocusOut(s, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnComboKey(s, wParam, false);
        return 0;
    case WM_SYSKEYDOWN:
        if (OnAltKey(s, wParam))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
        // Typing in a drop-down list selects by the items' first letters.
        if (s.DropList() && wParam >= 0x20)
            ListMessage(s, WM_CHAR, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(s, PointFromLParam(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        if (!s.dropped && !s.Simple()) {
            // With the list closed, each wheel turn moves the selection by one, as Up or Down
            // would; dropped or simple, the wheel goes to the list.
            ListMessage(s, WM_KEYDOWN, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN, 0);
            return 0;
        }
        return ListMessage(s, message, wParam, lParam);
    case WM_COMMAND: {
        const HWND from = reinterpret_cast<HWND>(lParam);
        // Commands from any other window are ignored.
        if (from && from == s.edit)
            OnEditCommand(s, HIWORD(wParam));
        else if (from && from == s.list)
            OnListCommand(s, HIWORD(wParam));
        return 0;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
        return ForwardOwnerMessage(s, message, lParam);
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        // Returning -1 leaves the list to its default key handling.
        return -1;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        // The parent sees which child asks (the list or the edit), as with its own controls.
        HWND parent = GetParent(hwnd);
        const LRESULT brush = parent ? SendMessage(parent, message, wParam, lParam) : 0;
        // A zero brush from the parent falls back to DefWindowProc.
        return brush ? brush : DefWindowProc(hwnd, message, wParam, lParam);
    }
    case CB_ADDSTRING:
        return ListMessage(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return ListMessage(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
        return DeleteString(s, wParam);
    case CB_RESETCONTENT:
        return ResetContent(s);
    case CB_GETCOUNT:
        return ListMessage(s, LB_GETCOUNT);
    case CB_GETCURSEL:
        return ListMessage(s, LB_GETCURSEL);
    case CB_SETCURSEL:
        return SetCurSel(s, wParam);
    case CB_GETLBTEXT:
        return ListMessage(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ListMessage(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
        return ListMessage(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return ListMessage(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING:
        return SelectString(s, wParam, lParam);
    case CB_GETITEMDATA:
        return ListMessage(s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return ListMessage(s, LB_SETITEMDATA, wParam, lParam);
    case CB_SETITEMHEIGHT:
        return SetItemHeight(s, wParam, lParam);
    case CB_GETITEMHEIGHT:
        // Index -1 asks for the field's height instead of an item's.
        if (static_cast<int>(wParam) == -1)
            return s.fieldHeight;
        return ListMessage(s, LB_GETITEMHEIGHT, wParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            ShowDropDown(s, false);
        else
            HideDropDown(s);
        // Reports TRUE even when the call does nothing.
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        return GetDroppedControlRect(s, lParam);
    case CB_SETDROPPEDWIDTH: {
        RECT window{};
        GetWindowRect(hwnd, &window);
        s.droppedWidth = static_cast<int>(wParam);
        // Returns the width in effect; for example, asking for 50 on a box 120 wide returns 120.
        return std::max<LRESULT>(s.droppedWidth, window.right - window.left);
    }
    case CB_GETDROPPEDWIDTH: {
        RECT window{};
        GetWindowRect(hwnd, &window);
        return std::max<LRESULT>(s.droppedWidth, window.right - window.left);
    }
    case CB_SETEXTENDEDUI:
        s.extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return s.extendedUi ? TRUE : FALSE;
    case CB_LIMITTEXT:
        if (!s.edit)
            return CB_ERR;
        SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
        return EditSelection(s, message, wParam, lParam);
    case CB_GETTOPINDEX:
        return ListMessage(s, LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
        // An LB_ERR from the list becomes CB_ERR.
        return ListMessage(s, LB_SETTOPINDEX, wParam) == LB_ERR ? CB_ERR : CB_OKAY;
    case CB_GETHORIZONTALEXTENT:
        return ListMessage(s, LB_GETHORIZONTALEXTENT);
    case CB_SETHORIZONTALEXTENT:
        ListMessage(s, LB_SETHORIZONTALEXTENT, wParam);
        return 0;
    case CB_SETLOCALE:
        return ListMessage(s, LB_SETLOCALE, wParam);
    case CB_GETLOCALE:
        return ListMessage(s, LB_GETLOCALE);
    case CB_INITSTORAGE:
        return ListMessage(s, LB_INITSTORAGE, wParam, lParam);
    case CB_DIR:
        // Directory listing is refused.
        return CB_ERR;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// A combo box hands its scroll bar styles to its drop-down list.
struct Kind : WindowStateKind<ComboState> {
    // Strips WS_VSCROLL and WS_HSCROLL from the combo box's style and keeps them in
    // listScrollBars, so ListStyleFor hands them to the list.
    static State* Create(HWND hwnd, const CREATESTRUCT* cs)
    {
        State* state = WindowStateKind::Create(hwnd, cs);
        const DWORD scrollBars = WS_VSCROLL | WS_HSCROLL;
        if (cs && (cs->style & scrollBars)) {
            state->listScrollBars = static_cast<DWORD>(cs->style) & scrollBars;
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(static_cast<DWORD>(cs->style) & ~scrollBars));
        }
        return state;
    }
};

}  // namespace combo_detail

LRESULT CALLBACK ComboBoxControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message is handled through ControlProc with the Kind above, which ends in Dispatch.
    return ControlProc<combo_detail::Kind>(hwnd, message, wParam, lParam);
}

}  // namespace tw::controls
