/*
 * Every top-level dialog-class window that this thread creates is recorded by a CBT hook, which
 * then posts the dialog's handle to a hidden message-only helper window. The helper's procedure
 * runs the next queued step on that dialog once the dialog's modal loop dispatches the message.
 * After the step, the helper posts itself a second message, so a dialog still open once the step's
 * own posted messages are handled is cancelled. The static callbacks reach the live instance
 * through one global pointer, which the latest constructor sets and the destructor clears.
 */
#include "tests/scripts/DialogSteps.h"

#include "platform/mfc/CWinApp.h"
#include "platform/win32/dialog/windlg.h"

namespace scriptstest {

namespace {

// Both messages are private to the helper window, taken from the WM_APP range so no system message
// shares them.
constexpr UINT kRunStep = WM_APP + 0x3d1;
constexpr UINT kCancelIfOpen = WM_APP + 0x3d2;
// The hook and the window procedure are static callbacks with no user data, so they find the
// instance here; it is null after destruction, so late calls do nothing.
DialogSteps* g_dialogSteps = nullptr;

// Message boxes use the dialog class too, so they are told apart by caption: the application's
// name, or "Error" when there is no app or name. A null caption never matches.
bool IsMessageBoxCaptionForSteps(LPCSTR caption)
{
    const CWinApp* app = AfxGetApp();
    const char* boxCaption = app != nullptr && app->m_pszAppName != nullptr ? app->m_pszAppName : "Error";
    return caption != nullptr && std::string(caption) == boxCaption;
}

}  // namespace

DialogSteps::DialogSteps(std::deque<Step> steps) : steps_(std::move(steps))
{
    // The function-local static registers the class once per process; later instances reuse it.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &DialogSteps::HelperProc;
        wc.lpszClassName = "TwScriptsDialogSteps";
        return ::RegisterClass(&wc) != 0;
    }();
    (void)registered;
    // HWND_MESSAGE makes a window that only receives posted messages and is never shown.
    helper_ = ::CreateWindowEx(0, "TwScriptsDialogSteps", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    g_dialogSteps = this;
    // The hook watches only this thread, and tells of each window before its creation completes.
    hook_ = ::SetWindowsHookEx(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
}

DialogSteps::~DialogSteps()
{
    ::UnhookWindowsHookEx(hook_);
    g_dialogSteps = nullptr;
    if (helper_ != nullptr)
        ::DestroyWindow(helper_);
}

LRESULT CALLBACK DialogSteps::Hook(int nCode, WPARAM wParam, LPARAM lParam)
{
    DialogSteps* self = g_dialogSteps;
    // On HCBT_CREATEWND, wParam is the new window's handle, which already exists though its dialog
    // procedure has not yet initialised it.
    if (nCode == HCBT_CREATEWND && self != nullptr) {
        const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
        const std::string cls = create->lpszClass != nullptr ? create->lpszClass : "";
        if ((create->style & WS_CHILD) == 0 && cls == WC_DIALOG && !IsMessageBoxCaptionForSteps(create->lpszName)) {
            // The caption is recorded even when no step is left, so a test can count every dialog
            // that appeared.
            self->captions.emplace_back(create->lpszName != nullptr ? create->lpszName : "");
            // The step runs from the dialog's own loop, after its initialisation.
            ::PostMessage(self->helper_, kRunStep, wParam, 0);
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK DialogSteps::HelperProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRunStep && g_dialogSteps != nullptr) {
        // wParam carries the dialog handle that the hook posted.
        g_dialogSteps->RunNext(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    if (message == kCancelIfOpen) {
        // What the step posted has been handled; a dialog still open now
        // refused to close and is cancelled.
        const HWND hDlg = reinterpret_cast<HWND>(wParam);
        if (::IsWindow(hDlg))
            ::PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

void DialogSteps::RunNext(HWND hDlg)
{
    // A dialog closed before its step came is skipped, and its step stays queued for the next
    // dialog.
    if (!::IsWindow(hDlg))
        return;
    if (steps_.empty()) {
        ::PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    // The modal loop shows its dialog once it first runs out of messages, and
    // the posted step came before that; a user acts on a dialog he can see.
    if (!::IsWindowVisible(hDlg)) {
        ::ShowWindow(hDlg, SW_SHOWNORMAL);
        ::UpdateWindow(hDlg);
    }
    // The step is taken off the queue before it runs, so a dialog that the step itself opens gets
    // the following step.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(hDlg);
    ::PostMessage(helper_, kCancelIfOpen, reinterpret_cast<WPARAM>(hDlg), 0);
}

void DialogSteps::SetText(HWND hDlg, int nID, const std::string& text)
{
    ::SetWindowText(::GetDlgItem(hDlg, nID), text.c_str());
}

std::string DialogSteps::Text(HWND hDlg, int nID)
{
    // Longer texts come back cut at 1099 characters, since GetWindowText always ends with a
    // terminator.
    char text[1100] = {};
    ::GetWindowText(::GetDlgItem(hDlg, nID), text, sizeof text);
    return text;
}

// Posting rather than sending lets the step return before the dialog handles the click; lParam
// carries the button's handle as a real click's notification does.
void DialogSteps::Press(HWND hDlg, int nID)
{
    ::PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nID)));
}

}  // namespace scriptstest
