/*
 * Creates dialog windows from parsed dialog templates, whether loaded from a module's resources or
 * read from memory, and provides the CreateDialog entry points over them. Build registers the
 * dialog class once, loads the template's menu, makes the template font and the dialog base units
 * derived from it, works out the frame style and rectangle, creates the window and records its
 * DialogStates entry before attaching the dialog procedure. It then creates each item as a child
 * control, stores the first default button's id, sends WM_INITDIALOG and sets the first focus, and
 * shows a visible modeless dialog. On failure the font and menu made for it are released, and the
 * last error describes the cause.
 */
#include "platform/win32/dialog/DialogBuilder.h"

#include <cstring>
#include <limits>
#include <mutex>
#include <string>

#include "platform/win32/dialog/DialogFocus.h"
#include "platform/win32/dialog/DialogNavigation.h"
#include "platform/win32/dialog/DialogState.h"
#include "platform/win32/dialog/DialogUnits.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/menu/winmenu.h"
#include "platform/win32/resource/ResourceLoader.h"

namespace tw::dlg {

namespace dialog_builder_detail {

LRESULT CALLBACK DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(hwnd, message, wParam, lParam);
}

// Converts the point size to a pixel height at 96 pixels per inch, rounded: 8 points gives (768 +
// 36) / 72 = 11, stored as -11 so it is a character height. Weight, italic and charset come from
// the template only for extended templates.
HFONT CreateTemplateFont(const tw::res::DialogTemplate& t)
{
    LOGFONT lf{};
    lf.lfHeight = -static_cast<LONG>((t.pointSize * 96 + 36) / 72);
    lf.lfWeight = t.extended && t.weight ? t.weight : FW_NORMAL;
    lf.lfItalic = t.extended ? t.italic : 0;
    lf.lfCharSet = t.extended ? t.charset : DEFAULT_CHARSET;
    // Copies at most LF_FACESIZE - 1 bytes, so the final byte stays zero from the lf{}
    // initialisation.
    std::strncpy(lf.lfFaceName, t.typeface.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

std::string ClassNameOf(const tw::res::NameOrOrdinal& name, const char* fallback)
{
    switch (name.kind) {
    case tw::res::NameOrOrdinal::Kind::Text:
        return name.text;
    // An ordinal that names no known atom yields an empty name; CreateItem reports this as
    // ERROR_CLASS_DOES_NOT_EXIST.
    case tw::res::NameOrOrdinal::Kind::Ordinal:
        if (const char* known = tw::res::ClassNameOfAtom(name.ordinal))
            return known;
        return {};
    case tw::res::NameOrOrdinal::Kind::None:
        break;
    }
    return fallback;
}

RECT WorkArea()
{
    // Falls back to the full screen size when SPI_GETWORKAREA does not fill the rectangle.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// The window rectangle of a top-level dialog in screen coordinates. A
// template that gives no place (0, 0) is centred like DS_CENTER: a dialog
// at its owner's corner, or the screen's, is not where a user looks.
RECT PlaceTopLevel(RECT window, DWORD style, HWND owner, bool unplaced)
{
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const RECT work = WorkArea();
    POINT origin{window.left, window.top};
    if ((style & DS_CENTER) || (unplaced && !(style & (DS_CENTERMOUSE | DS_ABSALIGN)))) {
        const RECT centred = DialogBuilder::CenteredOn(owner, width, height);
        origin = POINT{centred.left, centred.top};
    } else if (style & DS_CENTERMOUSE) {
        POINT cursor{};
        GetCursorPos(&cursor);
        origin.x = cursor.x - width / 2;
        origin.y = cursor.y - height / 2;
    } else if (!(style & DS_ABSALIGN) && owner) {
        ClientToScreen(owner, &origin);
    }
    // Keep the whole frame, and above all the caption, on the screen.
    origin.x = std::max<int>(std::min<int>(origin.x, work.right - width), work.left);
    // Clamping example: with a work area from 0 to 1920 and a width of 400, x = 1700 becomes 1520.
    // A frame wider than the work area starts at work.left.
    origin.y = std::max<int>(std::min<int>(origin.y, work.bottom - height), work.top);
    return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
}

// Style, extended style and window rectangle for CreateWindowEx. visible records WS_VISIBLE, which
// is removed so the window is created hidden and shown only after its controls and focus are in
// place.
struct Frame {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};
    bool visible = false;
};

Frame FrameOf(const tw::res::DialogTemplate& t, SIZE units, HWND parent, bool hasMenu)
{
    Frame frame;
    frame.style = t.style;
    frame.exStyle = t.exStyle;
    if (frame.style & DS_MODALFRAME)
        frame.exStyle |= WS_EX_DLGMODALFRAME;
    // DS_CONTROL makes a captionless dialog that acts as a control parent inside another window.
    if (frame.style & DS_CONTROL) {
        frame.style &= ~(WS_CAPTION | WS_SYSMENU);
        frame.exStyle |= WS_EX_CONTROLPARENT;
    }
    frame.visible = (frame.style & WS_VISIBLE) != 0;
    frame.style &= ~WS_VISIBLE;
    RECT rect{DialogUnits::XToPixels(t.x, units), DialogUnits::YToPixels(t.y, units), 0, 0};
    rect.right = rect.left + DialogUnits::XToPixels(t.cx, units);
    rect.bottom = rect.top + DialogUnits::YToPixels(t.cy, units);
    AdjustWindowRectEx(&rect, frame.style, hasMenu, frame.exStyle);
    // A child dialog keeps the adjusted rectangle in its parent's client coordinates, with no
    // centring or clamping.
    if (frame.style & WS_CHILD) {
        frame.rect = rect;
        return frame;
    }
    // The template places the client area; the frame grows around it.
    frame.rect = PlaceTopLevel(rect, frame.style, parent, t.x == 0 && t.y == 0);
    return frame;
}

// The menu bar a top-level template names; false (with the loader's error)
// when it names one that cannot be loaded.
bool LoadTemplateMenu(HINSTANCE instance, const tw::res::DialogTemplate& t, HMENU& menu)
{
    menu = nullptr;
    // Child dialogs never get a menu bar, even when the template names one.
    if (t.menu.kind == tw::res::NameOrOrdinal::Kind::None || (t.style & WS_CHILD))
        return true;
    const LPCSTR name = t.menu.kind == tw::res::NameOrOrdinal::Kind::Ordinal ? MAKEINTRESOURCE(t.menu.ordinal)
                                                                            : t.menu.text.c_str();
    menu = LoadMenu(instance, name);
    return menu != nullptr;
}

bool CreateItem(HWND dialog, const tw::res::DialogItemTemplate& item, SIZE units, HFONT font, HINSTANCE instance)
{
    const std::string className = ClassNameOf(item.windowClass, "");
    if (className.empty()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return false;
    }
    LPCSTR text = "";
    if (item.title.kind == tw::res::NameOrOrdinal::Kind::Text)
        text = item.title.text.c_str();
    else if (item.title.kind == tw::res::NameOrOrdinal::Kind::Ordinal)
        text = MAKEINTRESOURCE(item.title.ordinal);
    // Creation data reaches WM_CREATE as the platform passes it: its size
    // word first.
    std::vector<BYTE> data;
    // Example: 6 bytes of creation data become an 8 byte block whose first word holds 6.
    if (!item.creationData.empty()) {
        const WORD size = static_cast<WORD>(item.creationData.size());
        data.resize(sizeof size);
        std::memcpy(data.data(), &size, sizeof size);
        data.insert(data.end(), item.creationData.begin(), item.creationData.end());
    }
    const int x = DialogUnits::XToPixels(item.x, units);
    const int y = DialogUnits::YToPixels(item.y, units);
    // Clearing the error first lets a failed CreateWindowEx that sets no error be reported as
    // ERROR_CANNOT_FIND_WND_CLASS.
    SetLastError(ERROR_SUCCESS);
    HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), text,
                                  (item.style | WS_CHILD) & ~WS_POPUP, x, y, DialogUnits::XToPixels(item.cx, units),
                                  DialogUnits::YToPixels(item.cy, units), dialog,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                  data.empty() ? nullptr : data.data());
    if (!control) {
        if (GetLastError() == ERROR_SUCCESS)
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    // The font is sent with redraw FALSE, because the dialog has not been shown yet.
    if (font)
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return true;
}

// Returns the id of the first control, in DialogNavigation order, that reports DLGC_DEFPUSHBUTTON,
// or 0 when there is none.
UINT FirstDefaultButtonId(HWND dialog)
{
    for (HWND control : DialogNavigation::Controls(dialog)) {
        if (DialogNavigation::DlgCode(control) & DLGC_DEFPUSHBUTTON)
            return static_cast<UINT>(GetDlgCtrlID(control));
    }
    return 0;
}

// WM_INITDIALOG, and the first focus unless the procedure set its own. The
// focus is given before the dialog shows, so no control draws itself ahead
// of the dialog's first paint; a hidden modeless dialog keeps it for when it
// is activated.
void Initialize(HWND dialog, LPARAM initParam, bool showsNow)
{
    // The first tab stop goes to WM_INITDIALOG as wParam.
    HWND first = DialogNavigation::NextTabItem(dialog, nullptr, false);
    const LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    // The dialog procedure may destroy the dialog, or only its state, while handling
    // WM_INITDIALOG.
    if (!IsWindow(dialog))
        return;
    auto state = DialogStates::Find(dialog);
    if (!state)
        return;
    // A zero return means the procedure chose the focus; focus inside the dialog is remembered,
    // and focus outside it is ignored.
    if (!setFocus) {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus))
            state->savedFocus = focus;
        return;
    }
    // The procedure may have destroyed or moved the control it was given, so the first tab stop is
    // looked up again.
    if (!first || !IsWindow(first) || !IsChild(dialog, first))
        first = DialogNavigation::NextTabItem(dialog, nullptr, false);
    if (!first)
        return;
    state->savedFocus = first;
    if (showsNow) {
        DialogFocus::MoveTo(dialog, first);
        return;
    }
    // A dialog not yet shown only records the focus, but an edit-like first control still gets all
    // of its text selected.
    if (DialogNavigation::DlgCode(first) & DLGC_HASSETSEL)
        SendMessage(first, EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

}  // namespace dialog_builder_detail

void DialogBuilder::RegisterDialogClass()
{
    // call_once registers the standard controls and the dialog class only once, even if several
    // threads build dialogs at the same time.
    static std::once_flag once;
    std::call_once(once, [] {
        // Templates and message boxes name the standard classes.
        tw::RegisterStandardControlClasses();
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = dialog_builder_detail::DialogClassProc;
        // DLGWINDOWEXTRA reserves the DWLP_ slots that Build writes the dialog procedure into.
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = WC_DIALOG;
        RegisterClass(&wc);
    });
}

std::optional<tw::res::DialogTemplate> DialogBuilder::LoadTemplate(HINSTANCE instance, LPCSTR name)
{
    const BYTE* data = nullptr;
    DWORD size = 0;
    // A failed lookup keeps whatever error FindResourceBytes set; only a parse failure sets
    // ERROR_RESOURCE_DATA_NOT_FOUND.
    if (!tw::FindResourceBytes(instance, name, RT_DIALOG, &data, &size))
        return std::nullopt;
    auto parsed = tw::res::ParseDialogTemplate(data, size);
    if (!parsed)
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return parsed;
}

std::optional<tw::res::DialogTemplate> DialogBuilder::ReadTemplate(LPCDLGTEMPLATE memory)
{
    if (!memory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    // A template in memory carries no size: it is read as far as its own
    // counts and terminators reach.
    auto parsed = tw::res::ParseDialogTemplate(memory, std::numeric_limits<size_t>::max() / 2);
    if (!parsed)
        SetLastError(ERROR_INVALID_DATA);
    return parsed;
}

RECT DialogBuilder::CenteredOn(HWND owner, int width, int height)
{
    namespace d = dialog_builder_detail;
    const RECT work = d::WorkArea();
    RECT around = work;
    if (owner)
        owner = GetAncestor(owner, GA_ROOT);
    // A hidden or minimised owner is ignored and the dialog centres on the work area. Example: an
    // owner from 0 to 800 wide and a dialog 400 wide gives x = 200.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &around);
    POINT origin{around.left + ((around.right - around.left) - width) / 2,
                 around.top + ((around.bottom - around.top) - height) / 2};
    // Keep the whole frame, and above all the caption, on the screen.
    origin.x = std::max<int>(std::min<int>(origin.x, work.right - width), work.left);
    origin.y = std::max<int>(std::min<int>(origin.y, work.bottom - height), work.top);
    return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
}

HWND DialogBuilder::Build(HINSTANCE instance, const tw::res::DialogTemplate& t, HWND parent, DLGPROC proc,
                          LPARAM initParam, bool modal)
{
    namespace d = dialog_builder_detail;
    RegisterDialogClass();
    // A child dialog needs a live parent; the error depends on whether a handle was passed at all.
    if ((t.style & WS_CHILD) && !IsWindow(parent)) {
        SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    HMENU menu = nullptr;
    // Returns before any font or window exists, with the menu loader's error.
    if (!d::LoadTemplateMenu(instance, t, menu))
        return nullptr;
    HFONT font = (t.style & DS_SETFONT) ? d::CreateTemplateFont(t) : nullptr;
    const LONG systemUnits = GetDialogBaseUnits();
    // GetDialogBaseUnits packs the width in its low word and the height in its high word.
    const SIZE units = font ? DialogUnits::BaseUnitsOf(font) : SIZE{LOWORD(systemUnits), HIWORD(systemUnits)};
    const d::Frame frame = d::FrameOf(t, units, parent, menu != nullptr);
    const std::string className = d::ClassNameOf(t.windowClass, WC_DIALOG);
    SetLastError(ERROR_SUCCESS);
    // initParam is also passed as the creation parameter, so it reaches WM_CREATE as well as
    // WM_INITDIALOG.
    HWND dialog = CreateWindowEx(frame.exStyle, className.c_str(), t.title.c_str(), frame.style, frame.rect.left,
                                 frame.rect.top, frame.rect.right - frame.rect.left,
                                 frame.rect.bottom - frame.rect.top, parent, menu, instance,
                                 reinterpret_cast<LPVOID>(initParam));
    if (!dialog) {
        if (font)
            DeleteObject(font);
        if (menu)
            DestroyMenu(menu);
        if (GetLastError() == ERROR_SUCCESS)
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto state = DialogStates::Create(dialog);
    state->font = font;
    state->ownedFont = font;
    state->baseUnits = units;
    state->modal = modal;
    // The procedure is attached only after CreateWindowEx returns, so it sees no messages sent
    // during creation.
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font)
        SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const tw::res::DialogItemTemplate& item : t.items) {
        // Under DS_NOFAILCREATE a control that fails is skipped; otherwise the whole dialog is
        // destroyed.
        if (d::CreateItem(dialog, item, units, font, instance) || (t.style & DS_NOFAILCREATE))
            continue;
        // The error is saved because DestroyWindow may overwrite it.
        const DWORD error = GetLastError();
        DestroyWindow(dialog);
        SetLastError(error);
        return nullptr;
    }
    // The default id is stored before WM_INITDIALOG, so the procedure sees it and can change it.
    state->defId = d::FirstDefaultButtonId(dialog);
    // Modal dialogs count as about to show, so they get their focus now even though they are not
    // shown here.
    d::Initialize(dialog, initParam, frame.visible || modal);
    if (!IsWindow(dialog))
        return nullptr;
    if (frame.visible && !modal) {
        ShowWindow(dialog, (frame.style & WS_CHILD) ? SW_SHOW : SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    if (t.style & DS_SETFOREGROUND)
        SetForegroundWindow(dialog);
    return dialog;
}

}  // namespace tw::dlg

// Always builds a modeless dialog, since modal is false; a template that cannot be read returns
// null with ReadTemplate's error.
HWND CreateDialogIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    auto parsed = tw::dlg::DialogBuilder::ReadTemplate(lpTemplate);
    if (!parsed)
        return nullptr;
    return tw::dlg::DialogBuilder::Build(hInstance, *parsed, hWndParent, lpDialogFunc, dwInitParam, false);
}

HWND CreateDialogIndirect(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc)
{
    return CreateDialogIndirectParam(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0);
}

// Loads and parses the named RT_DIALOG resource from hInstance, which is also used to load the
// menu and create the controls.
HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                       LPARAM dwInitParam)
{
    auto parsed = tw::dlg::DialogBuilder::LoadTemplate(hInstance, lpTemplateName);
    if (!parsed)
        return nullptr;
    return tw::dlg::DialogBuilder::Build(hInstance, *parsed, hWndParent, lpDialogFunc, dwInitParam, false);
}

HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc)
{
    return CreateDialogParam(hInstance, lpTemplateName, hWndParent, lpDialogFunc, 0);
}
