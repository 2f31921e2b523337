/*
 * Draws and drives push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons,
 * keeping each window's check, press, focus, font and image in a ButtonState. Dispatch routes the
 * messages: mouse and space-key input move the pushed flag through SetPushed, and a release while
 * still pushed becomes Click. Click advances automatic check boxes and radios, then sends
 * BN_CLICKED to the parent. Each state change calls Redraw, which repaints at once, and Paint
 * picks a painter from the style's type bits. ButtonControl::Proc hands every message to
 * ControlProc together with the ButtonState kind.
 */
#include "platform/win32/controls/ButtonControl.h"

#include <vector>

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/SystemMetrics.h"

namespace tw::controls {

namespace button_detail {

struct ButtonState {
    // Holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; SetCheck folds any other value into
    // these.
    UINT check = BST_UNCHECKED;
    // Drawn pressed: set while the mouse is held inside the button, while space is down, or by
    // BM_SETSTATE.
    bool pushed = false;
    bool focused = false;
    // True from a mouse press until its release or a loss of capture; button-up and mouse-move act
    // only while it is set.
    bool mouseTracking = false;
    // Set only by a first space press, so a key-up without its own key-down never clicks.
    bool spaceDown = false;
    HFONT font = nullptr;
    // Not destroyed here: SetImage returns the previous handle to the sender.
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
    int labelHeight = 0;  // of a group box's label as last painted
};

UINT TypeOf(HWND hwnd)
{
    // Masking with BS_TYPEMASK drops BS_PUSHLIKE, BS_FLAT and the alignment bits, so those never
    // change the type.
    return StyleOf(hwnd) & BS_TYPEMASK;
}

bool IsCheckBox(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadio(UINT type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsPushType(UINT type)
{
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || type == BS_USERBUTTON;
}

bool CanBePushed(UINT type)
{
    // Group boxes never press, so mouse presses, the space key and BM_CLICK leave them alone.
    return type != BS_GROUPBOX;
}

// Push-like check boxes and radios draw as push buttons that stay in when checked.
bool DrawsAsPushButton(HWND hwnd)
{
    const UINT type = TypeOf(hwnd);
    return IsPushType(type) || ((StyleOf(hwnd) & BS_PUSHLIKE) && (IsCheckBox(type) || IsRadio(type)));
}

// --- drawing ---------------------------------------------------------------------

UINT TextFormat(HWND hwnd, UINT defaultHorizontal)
{
    const DWORD style = StyleOf(hwnd);
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // BS_CENTER is the union of the BS_LEFT and BS_RIGHT bits, so the mask yields left, right,
    // centre or neither; neither falls back to the caller's default.
    switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= defaultHorizontal; break;
    }
    // DrawText honours DT_VCENTER and DT_BOTTOM only on single-line text, so multiline labels stay
    // at the top.
    if (!(style & BS_MULTILINE)) {
        switch (style & BS_VCENTER) {
        case BS_TOP: break;
        case BS_BOTTOM: format |= DT_BOTTOM; break;
        default: format |= DT_VCENTER; break;
        }
    }
    return format;
}

// Draws the label (text or image) inside a rectangle; returns where the text went.
RECT DrawLabel(HWND hwnd, HDC hdc, const ButtonState& s, RECT area, UINT format)
{
    const DWORD style = StyleOf(hwnd);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // The image is drawn only when the style asks for one and a handle has been set; otherwise the
    // window text is drawn.
    if ((style & (BS_BITMAP | BS_ICON)) && s.image) {
        int width = 0;
        int height = 0;
        if (s.imageType == IMAGE_ICON) {
            width = GetSystemMetrics(SM_CXICON);
            height = GetSystemMetrics(SM_CYICON);
        } else {
            BITMAP bm{};
            GetObject(s.image, sizeof bm, &bm);
            width = bm.bmWidth;
            height = bm.bmHeight;
        }
        // Icons use the system icon size and bitmaps their own size. A 16 by 16 bitmap in a 75 by
        // 23 area lands at left + 29, top + 3.
        const int x = area.left + (area.right - area.left - width) / 2;
        const int y = area.top + (area.bottom - area.top - height) / 2;
        const UINT flags = (s.imageType == IMAGE_ICON ? DST_ICON : DST_BITMAP) | (enabled ? DSS_NORMAL : DSS_DISABLED);
        DrawState(hdc, nullptr, nullptr, reinterpret_cast<LPARAM>(s.image), 0, x, y, width, height, flags);
        return RECT{x, y, x + width, y + height};
    }
    const std::string text = WindowTextOf(hwnd);
    if (text.empty())
        return RECT{area.left, area.top, area.left, area.top};
    FontScope font(hdc, s.font);
    SetBkMode(hdc, TRANSPARENT);
    RECT measured = area;
    // DT_CALCRECT only measures into measured; area stays full-size for the real draw.
    DrawText(hdc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    // Centre the measured box the way the text will be drawn, for the focus rectangle.
    const int textWidth = measured.right - measured.left;
    const int textHeight = measured.bottom - measured.top;
    RECT placed = area;
    if (format & DT_CENTER)
        placed.left = area.left + (area.right - area.left - textWidth) / 2;
    else if (format & DT_RIGHT)
        placed.left = area.right - textWidth;
    placed.right = placed.left + textWidth;
    if (format & DT_VCENTER)
        placed.top = area.top + (area.bottom - area.top - textHeight) / 2;
    else if (format & DT_BOTTOM)
        placed.top = area.bottom - textHeight;
    placed.bottom = placed.top + textHeight;
    if (enabled) {
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        DrawText(hdc, text.c_str(), -1, &area, format);
    } else {
        // The classic disabled look: a highlight copy one pixel down-right under a shadow copy.
        RECT shifted = area;
        OffsetRect(&shifted, 1, 1);
        SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
        DrawText(hdc, text.c_str(), -1, &shifted, format);
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        DrawText(hdc, text.c_str(), -1, &area, format);
    }
    return placed;
}

void PaintPushButton(HWND hwnd, HDC hdc, const ButtonState& s)
{
    RECT rect{};
    GetClientRect(hwnd, &rect);
    ControlBrush(hwnd, hdc, WM_CTLCOLORBTN);
    const UINT type = TypeOf(hwnd);
    const bool isDefault = type == BS_DEFPUSHBUTTON;
    if (isDefault) {
        // The default button gets an extra one-pixel outer frame, so the rest is drawn one pixel
        // further in.
        FrameRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&rect, -1, -1);
    }
    // Push-like check boxes and radios look pressed while checked; plain push types look pressed
    // only while pushed.
    const bool in = s.pushed || (s.check == BST_CHECKED && !IsPushType(type));
    UINT frameState = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (s.pushed)
        frameState |= DFCS_PUSHED;
    else if (in)
        frameState |= DFCS_CHECKED;
    if (StyleOf(hwnd) & BS_FLAT)
        frameState |= DFCS_FLAT;
    if (s.pushed && isDefault) {
        // A pressed default button shows a flat shadow frame rather than a sunken edge.
        FrameRect(hdc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&rect, -1, -1);
        FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        // DFCS_ADJUSTRECT shrinks rect to the inside of the edge, so the label is laid out within
        // it.
        DrawFrameControl(hdc, &rect, DFC_BUTTON, frameState);
    }
    RECT label = rect;
    if (in)
        OffsetRect(&label, 1, 1);
    DrawLabel(hwnd, hdc, s, label, TextFormat(hwnd, DT_CENTER));
    if (s.focused) {
        RECT focus{};
        GetClientRect(hwnd, &focus);
        // The focus rectangle is measured from the whole client area, one pixel deeper on a
        // default button to clear its outer frame.
        InflateRect(&focus, isDefault ? -4 : -3, isDefault ? -4 : -3);
        DrawFocusRect(hdc, &focus);
    }
}

void PaintCheckOrRadio(HWND hwnd, HDC hdc, const ButtonState& s)
{
    RECT rect{};
    GetClientRect(hwnd, &rect);
    HBRUSH background = ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &rect, background);
    const UINT type = TypeOf(hwnd);
    const int boxSize = 13;
    const bool boxOnRight = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
    RECT box{};
    // The 13-pixel box is centred vertically; a 20-pixel-high client puts its top at 3.
    box.top = rect.top + (rect.bottom - rect.top - boxSize) / 2;
    box.bottom = box.top + boxSize;
    box.left = boxOnRight ? rect.right - boxSize : rect.left;
    box.right = box.left + boxSize;
    UINT state = IsRadio(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (s.check == BST_CHECKED)
        state |= DFCS_CHECKED;
    if (s.check == BST_INDETERMINATE)
        state = DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (s.pushed)
        state |= DFCS_PUSHED;
    if (!IsWindowEnabled(hwnd))
        state |= DFCS_INACTIVE;
    if (StyleOf(hwnd) & BS_FLAT)
        state |= DFCS_FLAT;
    DrawFrameControl(hdc, &box, DFC_BUTTON, state);

    RECT label = rect;
    if (boxOnRight)
        label.right = box.left - 4;
    else
        label.left = box.right + 4;
    const RECT text = DrawLabel(hwnd, hdc, s, label, TextFormat(hwnd, DT_LEFT));
    if (s.focused && text.right > text.left) {
        RECT focus = text;
        InflateRect(&focus, 1, 1);
        // The focus rectangle is one pixel larger than the text but clipped to the client area.
        IntersectRect(&focus, &focus, &rect);
        DrawFocusRect(hdc, &focus);
    }
}

void PaintGroupBox(HWND hwnd, HDC hdc, ButtonState& s)
{
    RECT rect{};
    GetClientRect(hwnd, &rect);
    HBRUSH background = ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
    const std::string text = WindowTextOf(hwnd);
    FontScope font(hdc, s.font);
    SIZE extent{0, FontHeight(s.font)};
    if (!text.empty()) {
        RECT measure{0, 0, 0, 0};
        DrawText(hdc, text.c_str(), -1, &measure, DT_SINGLELINE | DT_CALCRECT);
        extent.cx = measure.right - measure.left;
        extent.cy = measure.bottom - measure.top;
    }
    // The label's row is ours to clear (an older, larger label may be there);
    // the inside belongs to the controls the box groups.
    RECT band{rect.left, rect.top, rect.right, rect.top + std::max<LONG>(extent.cy, s.labelHeight)};
    FillRect(hdc, &band, background);
    // Remembering this height lets a later, shorter label still clear the old label's row.
    s.labelHeight = extent.cy;
    RECT frame = rect;
    // Starting the frame at half the label's height runs its top line through the middle of the
    // label.
    frame.top += extent.cy / 2;
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty())
        return;
    // The label patch starts 8 pixels in and is 4 pixels wider than the text, so filling it breaks
    // the frame line; the text then starts 2 pixels into the patch.
    RECT label{rect.left + 8, rect.top, rect.left + 8 + extent.cx + 4, rect.top + extent.cy};
    FillRect(hdc, &label, background);
    label.left += 2;
    const UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawText(hdc, text.c_str(), -1, &label, format);
}

void PaintOwnerDraw(HWND hwnd, HDC hdc, const ButtonState& s, UINT action)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(ControlId(hwnd));
    dis.itemID = 0;
    dis.itemAction = action;
    if (s.pushed)
        dis.itemState |= ODS_SELECTED;
    if (s.focused)
        dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd))
        dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    GetClientRect(hwnd, &dis.rcItem);
    FontScope font(hdc, s.font);
    // Owners expect the button face behind them, as the parent's colour message chooses it.
    ControlBrush(hwnd, hdc, WM_CTLCOLORBTN);
    // The parent does the drawing, and the control ID goes in wParam as well as in the structure.
    SendMessage(GetParent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

void Paint(HWND hwnd, HDC hdc, ButtonState& s, UINT ownerDrawAction = ODA_DRAWENTIRE)
{
    const UINT type = TypeOf(hwnd);
    if (type == BS_OWNERDRAW)
        PaintOwnerDraw(hwnd, hdc, s, ownerDrawAction);
    else if (type == BS_GROUPBOX)
        PaintGroupBox(hwnd, hdc, s);
    else if (DrawsAsPushButton(hwnd))
        PaintPushButton(hwnd, hdc, s);
    else
        PaintCheckOrRadio(hwnd, hdc, s);
}

// Redraws at once, so a press shows while the mouse is still down.
void Redraw(HWND hwnd, UINT ownerDrawAction)
{
    ButtonState* s = StateOf<ButtonState>(hwnd);
    // Nothing is drawn before the state exists or while the window is hidden.
    if (!s || !IsWindowVisible(hwnd))
        return;
    // Ordinary types repaint through WM_PAINT without erasing. Owner-drawn buttons paint straight
    // onto a window DC, so the owner receives the specific ODA_SELECT or ODA_FOCUS action.
    if (TypeOf(hwnd) != BS_OWNERDRAW) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return;
    }
    HDC hdc = GetDC(hwnd);
    Paint(hwnd, hdc, *s, ownerDrawAction);
    ReleaseDC(hwnd, hdc);
}

// --- behaviour ---------------------------------------------------------------------

void SetPushed(HWND hwnd, ButtonState& s, bool pushed)
{
    // An unchanged flag skips the repaint, so repeated mouse moves inside the button do not
    // redraw.
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    Redraw(hwnd, ODA_SELECT);
}

void SetCheck(HWND hwnd, ButtonState& s, UINT check)
{
    const UINT type = TypeOf(hwnd);
    if (!IsCheckBox(type) && !IsRadio(type))
        return;
    // BST_INDETERMINATE (2) sent to a two-state check box becomes BST_CHECKED, and so does any
    // value above 2.
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
        check = BST_CHECKED;
    if (check > BST_INDETERMINATE)
        check = BST_CHECKED;
    if (IsRadio(type)) {
        // Tab reaches a radio group at its checked button.
        const DWORD style = StyleOf(hwnd);
        // Only the checked radio keeps WS_TABSTOP. This runs even when the check value is
        // unchanged.
        const DWORD wanted = check == BST_CHECKED ? (style | WS_TABSTOP) : (style & ~static_cast<DWORD>(WS_TABSTOP));
        if (wanted != style)
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    }
    if (s.check == check)
        return;
    s.check = check;
    Redraw(hwnd, ODA_SELECT);
}

// The siblings from the group's first control (WS_GROUP) to the next group.
std::vector<HWND> GroupOf(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    std::vector<HWND> siblings;
    // Without a parent the loop never adds anything, so the button becomes a group of its own at
    // the next check.
    for (HWND child = GetWindow(parent ? parent : hwnd, GW_CHILD); parent && child;
         child = GetWindow(child, GW_HWNDNEXT))
        siblings.push_back(child);
    size_t self = 0;
    while (self < siblings.size() && siblings[self] != hwnd)
        ++self;
    if (self == siblings.size())
        return {hwnd};
    size_t first = self;
    // Walks back to the nearest WS_GROUP sibling, or the first child, then forward to the next
    // WS_GROUP sibling, excluding it. With A (WS_GROUP), B, C, D (WS_GROUP) and hwnd C, the group
    // is A, B, C.
    while (first > 0 && !(StyleOf(siblings[first]) & WS_GROUP))
        --first;
    size_t end = self + 1;
    while (end < siblings.size() && !(StyleOf(siblings[end]) & WS_GROUP))
        ++end;
    return std::vector<HWND>(siblings.begin() + static_cast<long>(first), siblings.begin() + static_cast<long>(end));
}

void CheckRadioInGroup(HWND hwnd, ButtonState& s)
{
    for (HWND other : GroupOf(hwnd)) {
        if (other == hwnd)
            continue;
        // Only controls answering DLGC_RADIOBUTTON are cleared, so other controls in the group are
        // untouched; each radio repaints through its own BM_SETCHECK.
        if (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SetCheck(hwnd, s, BST_CHECKED);
}

void Click(HWND hwnd, ButtonState& s)
{
    switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX:
        SetCheck(hwnd, s, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked, checked, indeterminate, then back: 0, 1, 2, 0.
        SetCheck(hwnd, s, (s.check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        CheckRadioInGroup(hwnd, s);
        break;
    default:
        break;
    }
    // BN_CLICKED is sent for every type after the check has changed, so the parent sees the new
    // state.
    NotifyParent(hwnd, BN_CLICKED);
}

bool NotifiesFocus(HWND hwnd)
{
    return (StyleOf(hwnd) & BS_NOTIFY) != 0;
}

LRESULT DialogCode(HWND hwnd)
{
    const UINT type = TypeOf(hwnd);
    if (type == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON || type == BS_PUSHBOX || type == BS_USERBUTTON)
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadio(type))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_GROUPBOX)
        return DLGC_STATIC;
    return DLGC_BUTTON;
}

void OnButtonDown(HWND hwnd, ButtonState& s)
{
    if (!CanBePushed(TypeOf(hwnd)))
        return;
    // Capture keeps moves and the release coming after the pointer leaves, so releasing outside
    // cancels the press instead of clicking.
    SetCapture(hwnd);
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    s.mouseTracking = true;
    SetPushed(hwnd, s, true);
}

void OnButtonUp(HWND hwnd, ButtonState& s, POINT pt)
{
    if (!s.mouseTracking)
        return;
    s.mouseTracking = false;
    // Read before SetPushed clears the flag: a click needs the button still pushed and the release
    // inside it.
    const bool clicked = s.pushed && ClientContains(hwnd, pt);
    SetPushed(hwnd, s, false);
    // mouseTracking is already false, so the WM_CAPTURECHANGED this causes does nothing.
    ReleaseCapture();
    if (clicked)
        Click(hwnd, s);
}

void OnDoubleClick(HWND hwnd, ButtonState& s, LPARAM lParam)
{
    const UINT type = TypeOf(hwnd);
    // Radios, owner-drawn buttons and BS_NOTIFY buttons report the double click instead of being
    // pressed.
    if (IsRadio(type) || type == BS_OWNERDRAW || (StyleOf(hwnd) & BS_NOTIFY)) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return;
    }
    // Without double-click notifications the second click is a click of its own.
    (void)lParam;
    OnButtonDown(hwnd, s);
}

LRESULT SetImage(HWND hwnd, ButtonState& s, WPARAM type, LPARAM image)
{
    if (type != IMAGE_BITMAP && type != IMAGE_ICON)
        return 0;
    // The old handle is returned only when the image kinds match.
    HANDLE previous = s.imageType == type ? s.image : nullptr;
    s.image = reinterpret_cast<HANDLE>(image);
    s.imageType = static_cast<UINT>(type);
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT State(const ButtonState& s)
{
    // The low bits carry the check value, and BST_PUSHED and BST_FOCUS are added above them.
    LRESULT state = s.check;
    if (s.pushed)
        state |= BST_PUSHED;
    if (s.focused)
        state |= BST_FOCUS;
    return state;
}

LRESULT Dispatch(HWND hwnd, ButtonState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT result = 0; AnswerFontOrText(hwnd, s.font, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_ENABLE:
        // Erasing and repainting switches between the enabled and disabled looks.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_NCHITTEST:
        // A group box only frames other controls: the mouse goes to what lies within it.
        if (TypeOf(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DialogCode(hwnd);
    case WM_SETFOCUS:
        s.focused = true;
        Redraw(hwnd, ODA_FOCUS);
        if (NotifiesFocus(hwnd))
            NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        s.spaceDown = false;
        // Losing focus in the middle of a press cancels it without a click.
        if (s.mouseTracking) {
            s.mouseTracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        SetPushed(hwnd, s, false);
        Redraw(hwnd, ODA_FOCUS);
        if (NotifiesFocus(hwnd))
            NotifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(hwnd, s);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(hwnd, s, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (s.mouseTracking)
            SetPushed(hwnd, s, ClientContains(hwnd, PointFromLParam(lParam)));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(hwnd, s, PointFromLParam(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        if (s.mouseTracking && reinterpret_cast<HWND>(lParam) != hwnd) {
            s.mouseTracking = false;
            SetPushed(hwnd, s, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Bit 30 of lParam is set on auto-repeat, so holding space presses only once.
        if (wParam == VK_SPACE && CanBePushed(TypeOf(hwnd)) && !(lParam & 0x40000000)) {
            s.spaceDown = true;
            SetPushed(hwnd, s, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s.spaceDown) {
            s.spaceDown = false;
            // If focus loss or BM_SETSTATE released the button in between, the key-up does not
            // click.
            const bool clicked = s.pushed;
            SetPushed(hwnd, s, false);
            if (clicked)
                Click(hwnd, s);
        }
        return 0;
    case WM_CHAR:
        // Space is handled as a key; other characters must not reach the parent as typing.
        return 0;
    case BM_GETCHECK:
        return s.check;
    case BM_SETCHECK:
        SetCheck(hwnd, s, static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE:
        return State(s);
    case BM_SETSTATE:
        SetPushed(hwnd, s, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only the type bits are replaced; a nonzero LOWORD of lParam asks for a repaint.
        const DWORD style = (StyleOf(hwnd) & ~static_cast<DWORD>(BS_TYPEMASK)) | (wParam & BS_TYPEMASK);
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        // Disabled buttons and group boxes ignore BM_CLICK, and the click shows no press.
        if (IsWindowEnabled(hwnd) && CanBePushed(TypeOf(hwnd)))
            Click(hwnd, s);
        return 0;
    case BM_GETIMAGE:
        // Asking for the other image kind returns 0.
        return wParam == s.imageType ? reinterpret_cast<LRESULT>(s.image) : 0;
    case BM_SETIMAGE:
        return SetImage(hwnd, s, wParam, lParam);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace button_detail

LRESULT CALLBACK ButtonControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<PlainStateKind<button_detail::ButtonState>>(hwnd, message, wParam, lParam);
}

}  // namespace tw::controls
