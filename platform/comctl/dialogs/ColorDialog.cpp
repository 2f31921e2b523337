/*
 * Runs a modal colour picker built from a template laid out in code, and hands the chosen colour
 * and the edited custom colours back through the caller's CHOOSECOLOR. Run checks the request,
 * copies the custom colours into a State and passes that State to the dialog procedure, which
 * keeps it with the window. Clicks on a swatch, typing in the red, green and blue boxes, and the
 * add button all go through Select or AddCustom, which change the State and repaint the
 * owner-drawn swatches. Only on OK does Run copy the State back into the request.
 */
#include "platform/comctl/dialogs/ColorDialog.h"

#include <algorithm>
#include <cstdlib>

#include "platform/comctl/dialogs/DialogLayout.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/kernel/RectFunctions.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/gdi/wingdi.h"

namespace tw::comdlg {

// The dialog's working copy of the request, living on Run's stack for the length of the modal
// loop; `custom` is written back to the caller only on OK.
struct ColorDialog::State {
    CHOOSECOLOR* request = nullptr;
    COLORREF selected = RGB(0, 0, 0);
    std::array<COLORREF, kCustomCount> custom{};
    // Slot the next "Add to Custom Colors" overwrites; clicking a custom swatch moves it there.
    int nextCustom = 0;
    bool full = false;
    // Set while Select writes the three edit boxes, so the EN_CHANGE each write raises does not
    // read half-updated boxes back into `selected`.
    bool fillingBoxes = false;
};

namespace {

// Sizes and steps in dialog units; a swatch is 14 wide on a 17 step, so 3 units of gap separate
// neighbours.
constexpr short kCcCellCx = 14;
constexpr short kCcCellCy = 11;
constexpr short kCcCellStep = 17;
constexpr short kCcRowStep = 13;
// The template is always laid out at the full width; the compact view only narrows the window, so
// the controls at x 156 and beyond fall outside the client area.
constexpr short kCcCompactCx = 148;
constexpr short kCcFullCx = 280;
constexpr short kCcCy = 190;

// Lays swatches eight to a row: for i = 10 the column is 2 and the row 1, giving x = 6 + 2*17 = 40
// and y = top + 13. Only the first swatch opens a group and takes a tab stop, so Tab reaches the
// whole set once.
void CcLayoutSwatches(DialogLayout& layout, int firstId, int count, short top)
{
    for (int i = 0; i < count; ++i) {
        DWORD style = WS_VISIBLE | BS_OWNERDRAW;
        if (i == 0)
            style |= WS_GROUP | WS_TABSTOP;
        layout.Item("Button", "", firstId + i, style, static_cast<short>(6 + (i % 8) * kCcCellStep),
                    static_cast<short>(top + (i / 8) * kCcRowStep), kCcCellCx, kCcCellCy);
    }
}

// The left column holds the basic swatches, the custom swatches and the buttons; the right column,
// from x 156, holds the preview and the colour boxes.
LPCDLGTEMPLATE CcLayout(DialogLayout& layout)
{
    constexpr DWORD tab = WS_VISIBLE | WS_TABSTOP;
    layout.Item("Static", "&Basic colors:", -1, WS_VISIBLE | SS_LEFT, 6, 4, 136, 9);
    CcLayoutSwatches(layout, ColorDialog::kBasicFirstId, ColorDialog::kBasicCount, 15);
    layout.Item("Static", "&Custom colors:", -1, WS_VISIBLE | SS_LEFT, 6, 97, 136, 9);
    CcLayoutSwatches(layout, ColorDialog::kCustomFirstId, ColorDialog::kCustomCount, 108);
    layout.Item("Button", "&Define Custom Colors >>", COLOR_MIX, tab | WS_GROUP | BS_PUSHBUTTON, 6, 138, 136, 14)
        .Item("Button", "OK", IDOK, tab | WS_GROUP | BS_DEFPUSHBUTTON, 6, 166, 44, 14)
        .Item("Button", "Cancel", IDCANCEL, tab | BS_PUSHBUTTON, 54, 166, 44, 14)
        .Item("Button", "", COLOR_CURRENT, WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW, 156, 15, 116, 60)
        .Item("Static", "&Red:", -1, WS_VISIBLE | SS_RIGHT, 156, 86, 40, 9)
        .Item("Edit", "", COLOR_RED, tab | WS_GROUP | WS_BORDER | ES_NUMBER, 200, 84, 28, 12)
        .Item("Static", "&Green:", -1, WS_VISIBLE | SS_RIGHT, 156, 102, 40, 9)
        .Item("Edit", "", COLOR_GREEN, tab | WS_GROUP | WS_BORDER | ES_NUMBER, 200, 100, 28, 12)
        .Item("Static", "Bl&ue:", -1, WS_VISIBLE | SS_RIGHT, 156, 118, 40, 9)
        .Item("Edit", "", COLOR_BLUE, tab | WS_GROUP | WS_BORDER | ES_NUMBER, 200, 116, 28, 12)
        .Item("Button", "&Add to Custom Colors", COLOR_ADD, tab | WS_GROUP | BS_PUSHBUTTON, 156, 166, 116, 14);
    return layout.Bytes();
}

bool CcIsSwatch(int id)
{
    // Treats every id from the first basic swatch to the last custom one as a swatch, which holds
    // only while the custom ids directly follow the basic ones.
    return id >= ColorDialog::kBasicFirstId && id < ColorDialog::kCustomFirstId + ColorDialog::kCustomCount;
}

// Resizes the dialog to `cx` dialog units wide, keeping its height.
void CcResize(HWND dialog, short cx)
{
    // MapDialogRect turns the dialog-unit width into pixels for this dialog's font.
    RECT units{0, 0, cx, kCcCy};
    MapDialogRect(dialog, &units);
    RECT window;
    RECT client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // The client rect starts at 0, so the window width less client.right is the width the frame
    // and borders add.
    const int frameCx = (window.right - window.left) - client.right;
    SetWindowPos(dialog, nullptr, 0, 0, units.right + frameCx, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// The fixed colours of the basic swatches, indexed by id minus kBasicFirstId.
const std::array<COLORREF, ColorDialog::kBasicCount>& ColorDialog::BasicColors()
{
    static const std::array<COLORREF, kBasicCount> colors = {
        RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
        RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
        RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
        RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
        RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
        RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
        RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
        RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
        RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
        RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
        RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
        RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
    };
    return colors;
}

BOOL ColorDialog::Run(LPCHOOSECOLOR request)
{
    // Clears the thread's extended error first, so a caller that sees FALSE and an error of 0
    // knows the user cancelled.
    SetExtendedError(0);
    if (!Validate(request))
        return FALSE;
    tw::RegisterStandardControlClasses();
    State state;
    state.request = request;
    // Reads exactly kCustomCount colours from the caller's array, which Validate has checked is
    // not null.
    std::copy_n(request->lpCustColors, kCustomCount, state.custom.begin());
    if (request->Flags & CC_RGBINIT)
        state.selected = request->rgbResult & 0x00FFFFFF;
    DialogLayout layout("Color", kCcFullCx, kCcCy);
    const INT_PTR result = DialogBoxIndirectParam(nullptr, CcLayout(layout), request->hwndOwner, Proc,
                                                  reinterpret_cast<LPARAM>(&state));
    // -1 means the dialog could not be created at all, unlike a cancel.
    if (result == -1) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    if (result != IDOK)
        return FALSE;
    request->rgbResult = state.selected;
    std::copy(state.custom.begin(), state.custom.end(), request->lpCustColors);
    return TRUE;
}

bool ColorDialog::Validate(const CHOOSECOLOR* request)
{
    // Refusals are checked in order and the first match sets the extended error, so a null request
    // never gets its size read.
    if (!request || !request->lpCustColors)
        return RefuseRequest(CDERR_INITIALIZATION);
    if (request->lStructSize != sizeof(CHOOSECOLOR))
        return RefuseRequest(CDERR_STRUCTSIZE);
    if ((request->Flags & CC_ENABLEHOOK) && !request->lpfnHook)
        return RefuseRequest(CDERR_NOHOOK);
    if (request->hwndOwner && !IsWindow(request->hwndOwner))
        return RefuseRequest(CDERR_DIALOGFAILURE);
    return true;
}

COLORREF ColorDialog::SwatchColor(const State& state, int id)
{
    // Ids below the custom range index the basic table; the rest index the State's custom copy.
    if (id < kCustomFirstId)
        return BasicColors()[static_cast<size_t>(id - kBasicFirstId)];
    return state.custom[static_cast<size_t>(id - kCustomFirstId)];
}

void ColorDialog::Initialise(HWND dialog, State& state)
{
    for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE})
        SendDlgItemMessage(dialog, id, EM_LIMITTEXT, 3, 0);
    const DWORD flags = state.request->Flags;
    // With both CC_PREVENTFULLOPEN and CC_FULLOPEN set, the mix button is disabled first and the
    // dialog still opens full.
    if (flags & CC_PREVENTFULLOPEN)
        EnableWindow(GetDlgItem(dialog, COLOR_MIX), FALSE);
    if (flags & CC_FULLOPEN)
        OpenFull(dialog, state);
    else
        CcResize(dialog, kCcCompactCx);
    // Fills the boxes from the starting colour; the procedure answers FALSE to WM_INITDIALOG, so
    // the focus set below stands.
    Select(dialog, state, state.selected, true);
    // The swatch showing the starting colour takes the focus, else the first.
    int focusId = kBasicFirstId;
    // Basic swatches are searched before custom ones, so a colour in both takes the focus on its
    // basic swatch.
    for (int id = kBasicFirstId; id < kCustomFirstId + kCustomCount; ++id) {
        if (SwatchColor(state, id) == state.selected) {
            focusId = id;
            break;
        }
    }
    if (focusId >= kCustomFirstId)
        state.nextCustom = focusId - kCustomFirstId;
    SetFocus(GetDlgItem(dialog, focusId));
}

void ColorDialog::OpenFull(HWND dialog, State& state)
{
    state.full = true;
    CcResize(dialog, kCcFullCx);
    HWND mix = GetDlgItem(dialog, COLOR_MIX);
    // Moves the focus off the mix button before disabling it, since a disabled control cannot keep
    // the focus.
    if (GetFocus() == mix)
        SetFocus(GetDlgItem(dialog, COLOR_RED));
    EnableWindow(mix, FALSE);
}

void ColorDialog::Select(HWND dialog, State& state, COLORREF color, bool updateBoxes)
{
    // Every swatch is invalidated because the black frame marking the selected colour may move;
    // swatches skip erasing, as DrawSwatch paints their whole rect.
    state.selected = color;
    if (updateBoxes) {
        state.fillingBoxes = true;
        // Values are written unsigned, and each write raises EN_CHANGE, which fillingBoxes causes
        // ReadBoxes to ignore.
        SetDlgItemInt(dialog, COLOR_RED, GetRValue(color), FALSE);
        SetDlgItemInt(dialog, COLOR_GREEN, GetGValue(color), FALSE);
        SetDlgItemInt(dialog, COLOR_BLUE, GetBValue(color), FALSE);
        state.fillingBoxes = false;
    }
    InvalidateRect(GetDlgItem(dialog, COLOR_CURRENT), nullptr, TRUE);
    for (int id = kBasicFirstId; id < kCustomFirstId + kCustomCount; ++id)
        InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
}

void ColorDialog::ReadBoxes(HWND dialog, State& state)
{
    if (state.fillingBoxes)
        return;
    // An empty or non-numeric box counts as 0, and a number above 255 is clamped: "300" gives 255.
    auto component = [&](int id) {
        BOOL ok = FALSE;
        const UINT value = GetDlgItemInt(dialog, id, &ok, FALSE);
        return static_cast<BYTE>(ok ? std::min(value, 255u) : 0u);
    };
    // The boxes are not rewritten, so the text the user is typing is left as it stands.
    Select(dialog, state, RGB(component(COLOR_RED), component(COLOR_GREEN), component(COLOR_BLUE)), false);
}

void ColorDialog::AddCustom(HWND dialog, State& state)
{
    state.custom[static_cast<size_t>(state.nextCustom)] = state.selected;
    InvalidateRect(GetDlgItem(dialog, kCustomFirstId + state.nextCustom), nullptr, FALSE);
    // Slots are filled in turn; after the last slot the index wraps back to 0.
    state.nextCustom = (state.nextCustom + 1) % kCustomCount;
}

void ColorDialog::DrawSwatch(const State& state, const DRAWITEMSTRUCT& item)
{
    const int id = static_cast<int>(item.CtlID);
    // The preview shows the current selection; every other item shows its swatch colour.
    const COLORREF color = id == COLOR_CURRENT ? state.selected : SwatchColor(state, id);
    RECT r = item.rcItem;
    FillRect(item.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    // The preview never gets the selection frame, only swatches whose colour equals the selection.
    const bool chosen = id != COLOR_CURRENT && color == state.selected;
    if (chosen)
        FrameRect(item.hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The colour sits 2 units inside the frame, and BF_ADJUST shrinks r again past the sunken edge
    // before the fill.
    InflateRect(&r, -2, -2);
    DrawEdge(item.hDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // A brush is made per paint and deleted right after filling.
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(item.hDC, &r, brush);
    DeleteObject(brush);
    if (item.itemState & ODS_FOCUS) {
        // The focus rectangle uses the item's full rect, drawn over the frame area.
        RECT focus = item.rcItem;
        DrawFocusRect(item.hDC, &focus);
    }
}

bool ColorDialog::Command(HWND dialog, State& state, int id, int code)
{
    // Single and double clicks on a swatch both select its colour and refresh the boxes.
    if (CcIsSwatch(id) && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
        if (id >= kCustomFirstId)
            state.nextCustom = id - kCustomFirstId;
        Select(dialog, state, SwatchColor(state, id), true);
        return true;
    }
    if ((id == COLOR_RED || id == COLOR_GREEN || id == COLOR_BLUE) && code == EN_CHANGE) {
        ReadBoxes(dialog, state);
        return true;
    }
    // Past this point only button clicks are handled; other notifications fall through as
    // unhandled.
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case COLOR_MIX:
        OpenFull(dialog, state);
        return true;
    case COLOR_ADD:
        AddCustom(dialog, state);
        return true;
    case IDOK:
    case IDCANCEL:
        // The button id becomes the result Run checks, so only IDOK writes back to the request.
        EndDialog(dialog, id);
        return true;
    default:
        return false;
    }
}

INT_PTR CALLBACK ColorDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = FALSE;
    // Answers null for WM_INITDIALOG and for messages the caller's hook took, with `result`
    // already holding the answer to give.
    State* state = EnterHookedDialog<State>(
        dialog, message, wParam, lParam, Initialise,
        [](const auto& request) { return (request.Flags & CC_ENABLEHOOK) ? request.lpfnHook : nullptr; }, result);
    if (!state)
        return result;
    switch (message) {
    case WM_DRAWITEM:
        // Every owner-drawn control here is a swatch or the preview, so each WM_DRAWITEM goes to
        // DrawSwatch.
        DrawSwatch(*state, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        return Command(dialog, *state, LOWORD(wParam), HIWORD(wParam));
    default:
        return FALSE;
    }
}

}  // namespace tw::comdlg

// The exported entry point; all work is in ColorDialog::Run.
BOOL ChooseColor(LPCHOOSECOLOR lpcc)
{
    return tw::comdlg::ColorDialog::Run(lpcc);
}
