// The framework's error boxes shown as message boxes.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/dialog/MessageBoxLayout.h"
#include "platform/win32/dialog/windlg.h"
#include "platform/win32/resource/ResourceLoader.h"

namespace tw::dlg::dialog_error_box_detail {

constexpr UINT kAppTitleId = 0xE000;

// The caller's text wins. Otherwise the string resource promptId is used, and failing that a fixed
// sentence, so the box never shows empty.
std::string PromptText(LPCTSTR text, UINT promptId)
{
    if (text)
        return text;
    std::string loaded;
    if (tw::LoadResourceString(tw::ProgramInstance(), promptId, loaded))
        return loaded;
    return "No error message is available.";
}

// A passing popup is an owned WS_POPUP without a full caption whose class is not the dialog class.
// A failed GetClassName also counts as passing, so such a popup is walked past rather than made
// the owner.
bool IsPassingPopup(HWND hWnd)
{
    const LONG style = GetWindowLong(hWnd, GWL_STYLE);
    if ((style & WS_POPUP) == 0 || (style & WS_CAPTION) == WS_CAPTION || GetWindow(hWnd, GW_OWNER) == nullptr)
        return false;
    char className[16] = {};
    return GetClassName(hWnd, className, sizeof className) <= 0 || std::strcmp(className, WC_DIALOG) != 0;
}

}  // namespace tw::dlg::dialog_error_box_detail

HWND tw::BoxOwnerOfActiveWindow()
{
    namespace d = tw::dlg::dialog_error_box_detail;
    HWND hWnd = GetActiveWindow();
    // Each step climbs to the root of the popup's owner, so a chain of popups ends at the first
    // window that is not a passing popup.
    while (hWnd != nullptr && d::IsPassingPopup(hWnd))
        hWnd = GetAncestor(GetWindow(hWnd, GW_OWNER), GA_ROOT);
    return hWnd;
}

int tw::ShowFrameworkErrorBox(LPCTSTR text, UINT nType, UINT nIDPrompt)
{
    namespace d = tw::dlg::dialog_error_box_detail;
    const std::string shown = d::PromptText(text, nIDPrompt);
    // The framework's boxes carry the program's title where it has one.
    std::string title;
    const bool titled = tw::LoadResourceString(tw::ProgramInstance(), d::kAppTitleId, title);
    const int answer = MessageBox(tw::BoxOwnerOfActiveWindow(), shown.c_str(), titled ? title.c_str() : nullptr, nType);
    // The fallback answer is the button DefaultIndexOf picks for nType, or IDOK when the type
    // names no buttons.
    if (answer != 0)
        return answer;
    // No window can show it: say it on standard error and take the default.
    std::fprintf(stderr, "%s\n", shown.c_str());
    const auto buttons = tw::dlg::MessageBoxLayout::ButtonsOf(nType);
    return buttons.empty() ? IDOK
                           : buttons[tw::dlg::MessageBoxLayout::DefaultIndexOf(nType, buttons.size())].id;
}
