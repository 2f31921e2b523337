/*
 * Builds the modeless Find and Replace dialogs from in-memory templates and reports each button
 * press to the owner through the registered FINDMSGSTRING message. Create validates the caller's
 * FINDREPLACE and passes it as the creation parameter. Proc stores that pointer in the window's
 * DWLP_USER slot, and every later message reads it back, so the structure must stay valid until
 * the dialog ends. The code tells the two layouts apart by whether edt2 and the direction radios
 * exist. Report writes the edit text and options back into the caller's buffers and flags before
 * sending; Terminate sends FR_DIALOGTERM and destroys the window.
 */
#include "platform/comctl/dialogs/FindReplaceDialog.h"

#include <algorithm>
#include <cstring>

#include "platform/comctl/dialogs/DialogLayout.h"

namespace tw::comdlg {
namespace {

// The command bits Report and Terminate clear before setting one, so the owner never sees two
// commands at once.
constexpr DWORD kFrRequestFlags = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;
// The option bits Report rebuilds from the controls on each press; other caller flags pass through
// untouched.
constexpr DWORD kFrOptionFlags = FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD;
// Also given to the edit boxes, so they take tab stops too.
constexpr DWORD kFrButtonStyle = WS_VISIBLE | WS_TABSTOP;

// The Find layout alone has the Direction group and the Up and Down radios. Initialise,
// UpdateButtons and Report check for rad1, rad2 and edt2 to see which layout is running.
LPCDLGTEMPLATE FrFindLayout(DialogLayout& layout)
{
    layout.Item("Static", "Fi&nd what:", -1, WS_VISIBLE | SS_LEFT, 4, 8, 42, 8)
        .Item("Edit", "", edt1, kFrButtonStyle | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL, 47, 7, 128, 12)
        .Item("Button", "Match &whole word only", chx1, kFrButtonStyle | WS_GROUP | BS_AUTOCHECKBOX, 4, 26, 100, 12)
        .Item("Button", "Match &case", chx2, kFrButtonStyle | BS_AUTOCHECKBOX, 4, 42, 64, 12)
        .Item("Button", "Direction", grp1, WS_VISIBLE | BS_GROUPBOX | WS_GROUP, 107, 26, 68, 28)
        .Item("Button", "&Up", rad1, kFrButtonStyle | WS_GROUP | BS_AUTORADIOBUTTON, 111, 38, 25, 12)
        .Item("Button", "&Down", rad2, WS_VISIBLE | BS_AUTORADIOBUTTON, 138, 38, 35, 12)
        .Item("Button", "&Find Next", IDOK, kFrButtonStyle | WS_GROUP | BS_DEFPUSHBUTTON, 182, 5, 50, 14)
        .Item("Button", "Cancel", IDCANCEL, kFrButtonStyle | BS_PUSHBUTTON, 182, 23, 50, 14);
    return layout.Bytes();
}

// The Replace layout has a second edit box and the Replace and Replace All buttons, but no
// direction radios.
LPCDLGTEMPLATE FrReplaceLayout(DialogLayout& layout)
{
    layout.Item("Static", "Fi&nd what:", -1, WS_VISIBLE | SS_LEFT, 4, 9, 48, 8)
        .Item("Edit", "", edt1, kFrButtonStyle | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL, 54, 7, 114, 12)
        .Item("Static", "Re&place with:", -1, WS_VISIBLE | SS_LEFT, 4, 26, 48, 8)
        .Item("Edit", "", edt2, kFrButtonStyle | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL, 54, 24, 114, 12)
        .Item("Button", "Match &whole word only", chx1, kFrButtonStyle | WS_GROUP | BS_AUTOCHECKBOX, 5, 46, 104, 12)
        .Item("Button", "Match &case", chx2, kFrButtonStyle | BS_AUTOCHECKBOX, 5, 62, 59, 12)
        .Item("Button", "&Find Next", IDOK, kFrButtonStyle | WS_GROUP | BS_DEFPUSHBUTTON, 174, 4, 50, 14)
        .Item("Button", "&Replace", psh1, kFrButtonStyle | BS_PUSHBUTTON, 174, 21, 50, 14)
        .Item("Button", "Replace &All", psh2, kFrButtonStyle | BS_PUSHBUTTON, 174, 38, 50, 14)
        .Item("Button", "Cancel", IDCANCEL, kFrButtonStyle | BS_PUSHBUTTON, 174, 55, 50, 14);
    return layout.Bytes();
}

// Copies the item's text into a caller's buffer of `size` bytes, cut at a
// whole UTF-8 character so the buffer never ends inside one.
void FrCopyItemText(HWND dialog, int id, LPSTR buffer, WORD size)
{
    if (!buffer || size == 0)
        return;
    const std::string text = ItemText(dialog, id);
    size_t length = std::min<size_t>(text.size(), size - 1u);
    // A byte of the form 10xxxxxx continues a character, so the cut steps back to the character's
    // first byte. Example: "aé" is 61 C3 A9 and size is 3, so length starts at 2; text[2] is A9,
    // so length drops to 1 and only "a" is copied.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Either effect, or both, applies when the matching flag bit is set.
void FrShowOption(HWND dialog, int id, DWORD flags, DWORD hide, DWORD disable)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return;
    if (flags & hide)
        ShowWindow(item, SW_HIDE);
    if (flags & disable)
        EnableWindow(item, FALSE);
}

// Null until WM_INITDIALOG has stored the request pointer.
FINDREPLACE* FrRequestOf(HWND dialog)
{
    return reinterpret_cast<FINDREPLACE*>(GetWindowLongPtr(dialog, DWLP_USER));
}

}  // namespace

HWND FindReplaceDialog::Create(LPFINDREPLACE request, bool replace)
{
    // Clears any error left by an earlier call, so a success leaves the error at zero.
    SetExtendedError(0);
    if (!Validate(request, replace))
        return nullptr;
    tw::RegisterStandardControlClasses();
    // The two sizes differ, 230 by 94 for Replace and 236 by 62 for Find, to fit their layouts.
    DialogLayout layout(replace ? "Replace" : "Find", replace ? 230 : 236, replace ? 94 : 62, WS_VISIBLE);
    LPCDLGTEMPLATE bytes = replace ? FrReplaceLayout(layout) : FrFindLayout(layout);
    // Creates a modeless dialog: the handle goes back at once, and the request pointer travels to
    // Proc as the WM_INITDIALOG parameter.
    HWND dialog = CreateDialogIndirectParam(request->hInstance, bytes, request->hwndOwner, Proc,
                                            reinterpret_cast<LPARAM>(request));
    if (!dialog)
        SetExtendedError(CDERR_DIALOGFAILURE);
    return dialog;
}

// The checks run in this order, so a request with several faults gets the code of the first one.
// The replace buffer is checked only for the Replace dialog.
bool FindReplaceDialog::Validate(const FINDREPLACE* request, bool replace)
{
    if (!request)
        return RefuseRequest(CDERR_INITIALIZATION);
    if (request->lStructSize != sizeof(FINDREPLACE))
        return RefuseRequest(CDERR_STRUCTSIZE);
    if (!IsWindow(request->hwndOwner))
        return RefuseRequest(CDERR_DIALOGFAILURE);
    const bool findBufferBad = !request->lpstrFindWhat || request->wFindWhatLen == 0;
    const bool replaceBufferBad = replace && (!request->lpstrReplaceWith || request->wReplaceWithLen == 0);
    if (findBufferBad || replaceBufferBad)
        return RefuseRequest(FRERR_BUFFERLENGTHZERO);
    if ((request->Flags & FR_ENABLEHOOK) && !request->lpfnHook)
        return RefuseRequest(CDERR_NOHOOK);
    // A zero return means the owner could never be sent the message that every report relies on.
    if (!RegisterWindowMessage(FINDMSGSTRING))
        return RefuseRequest(CDERR_REGISTERMSGFAIL);
    return true;
}

void FindReplaceDialog::Initialise(HWND dialog, const FINDREPLACE& request)
{
    // The caller's buffers may lack their NUL: never read past their length.
    auto bounded = [](LPCSTR text, WORD size) { return std::string(text, strnlen(text, size)); };
    // The limit is one less than the buffer length, leaving room for the NUL that FrCopyItemText
    // writes. Validate has already refused a length of zero.
    SendDlgItemMessage(dialog, edt1, EM_LIMITTEXT, request.wFindWhatLen - 1u, 0);
    SetDlgItemText(dialog, edt1, bounded(request.lpstrFindWhat, request.wFindWhatLen).c_str());
    if (GetDlgItem(dialog, edt2)) {
        SendDlgItemMessage(dialog, edt2, EM_LIMITTEXT, request.wReplaceWithLen - 1u, 0);
        SetDlgItemText(dialog, edt2, bounded(request.lpstrReplaceWith, request.wReplaceWithLen).c_str());
    }
    const DWORD flags = request.Flags;
    CheckDlgButton(dialog, chx1, (flags & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, chx2, (flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
    // Only the Find layout has radios. With FR_DOWN clear, Up is chosen.
    if (GetDlgItem(dialog, rad1))
        CheckRadioButton(dialog, rad1, rad2, (flags & FR_DOWN) ? rad2 : rad1);
    FrShowOption(dialog, chx1, flags, FR_HIDEWHOLEWORD, FR_NOWHOLEWORD);
    FrShowOption(dialog, chx2, flags, FR_HIDEMATCHCASE, FR_NOMATCHCASE);
    for (int id : {grp1, rad1, rad2})
        FrShowOption(dialog, id, flags, FR_HIDEUPDOWN, FR_NOUPDOWN);
    // Sets the buttons to match the initial text before the user types anything.
    UpdateButtons(dialog);
    SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, -1);
}

void FindReplaceDialog::UpdateButtons(HWND dialog)
{
    // Find Next, Replace and Replace All are enabled only while the find box holds text. The Find
    // layout has no psh1 or psh2, so those lookups are skipped.
    const BOOL hasText = GetWindowTextLength(GetDlgItem(dialog, edt1)) > 0;
    for (int id : {IDOK, psh1, psh2}) {
        if (HWND button = GetDlgItem(dialog, id))
            EnableWindow(button, hasText);
    }
}

void FindReplaceDialog::Report(HWND dialog, FINDREPLACE& request, DWORD command)
{
    // The text goes back into the caller's buffers before the message, so the owner reads the
    // current search.
    FrCopyItemText(dialog, edt1, request.lpstrFindWhat, request.wFindWhatLen);
    if (GetDlgItem(dialog, edt2))
        FrCopyItemText(dialog, edt2, request.lpstrReplaceWith, request.wReplaceWithLen);
    DWORD options = 0;
    if (IsDlgButtonChecked(dialog, chx1) == BST_CHECKED)
        options |= FR_WHOLEWORD;
    if (IsDlgButtonChecked(dialog, chx2) == BST_CHECKED)
        options |= FR_MATCHCASE;
    // The replace dialog always works forward.
    if (!GetDlgItem(dialog, rad2) || IsDlgButtonChecked(dialog, rad2) == BST_CHECKED)
        options |= FR_DOWN;
    // Example: caller flags FR_DOWN | FR_FINDNEXT | FR_ENABLEHOOK with Match case ticked and
    // Replace pressed give FR_ENABLEHOOK | FR_MATCHCASE | FR_DOWN | FR_REPLACE.
    request.Flags = (request.Flags & ~(kFrRequestFlags | kFrOptionFlags)) | options | command;
    // SendMessage blocks until the owner has handled the request.
    SendMessage(request.hwndOwner, RegisterWindowMessage(FINDMSGSTRING), 0, reinterpret_cast<LPARAM>(&request));
}

void FindReplaceDialog::Terminate(HWND dialog, FINDREPLACE& request)
{
    // Option bits are kept, and only the command bits change to FR_DIALOGTERM.
    request.Flags = (request.Flags & ~kFrRequestFlags) | FR_DIALOGTERM;
    // The owner may free the structure on this message: nothing reads it after.
    SendMessage(request.hwndOwner, RegisterWindowMessage(FINDMSGSTRING), 0, reinterpret_cast<LPARAM>(&request));
    DestroyWindow(dialog);
}

INT_PTR CALLBACK FindReplaceDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* request = reinterpret_cast<FINDREPLACE*>(lParam);
        // Stored before Initialise and the hook run, so every later message can find the request.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        Initialise(dialog, *request);
        // The hook sees WM_INITDIALOG after the controls are filled, and its answer becomes the
        // dialog's answer.
        if (request->Flags & FR_ENABLEHOOK)
            return static_cast<INT_PTR>(request->lpfnHook(dialog, message, wParam, lParam));
        return TRUE;
    }
    FINDREPLACE* request = FrRequestOf(dialog);
    // Messages that arrive before WM_INITDIALOG find no request and go to default handling.
    if (!request)
        return FALSE;
    // A hook that reports a message as handled stops the dialog's own handling of it.
    if ((request->Flags & FR_ENABLEHOOK) && HookHandled(request->lpfnHook, dialog, message, wParam, lParam))
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == edt1 && code == EN_CHANGE) {
        UpdateButtons(dialog);
        return TRUE;
    }
    if (code != BN_CLICKED)
        return FALSE;
    switch (id) {
    case IDOK:
        // An IDOK command can arrive without the button being usable, so an empty search is never
        // reported.
        if (IsWindowEnabled(GetDlgItem(dialog, IDOK)))
            Report(dialog, *request, FR_FINDNEXT);
        return TRUE;
    case psh1:
        Report(dialog, *request, FR_REPLACE);
        return TRUE;
    case psh2:
        Report(dialog, *request, FR_REPLACEALL);
        return TRUE;
    case IDCANCEL:
        Terminate(dialog, *request);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace tw::comdlg

// Public entry point for the Find dialog.
HWND FindText(LPFINDREPLACE lpfr)
{
    return tw::comdlg::FindReplaceDialog::Create(lpfr, false);
}

// Public entry point for the Replace dialog.
HWND ReplaceText(LPFINDREPLACE lpfr)
{
    return tw::comdlg::FindReplaceDialog::Create(lpfr, true);
}
