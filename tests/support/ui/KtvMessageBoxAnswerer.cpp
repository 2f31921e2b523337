/*
 * Installs a CBT hook on the creating thread that answers each top-level window created there by
 * posting the chosen command, and collects the texts of its non-button children; the hook reaches
 * the current answerer through the one static s_self.
 */
#include "tests/support/ui/KtvMessageBoxAnswerer.h"

#include <strings.h>

#include "platform/win32/kernel/Threads.h"

namespace tw::test {

MessageBoxAnswerer* MessageBoxAnswerer::s_self = nullptr;

MessageBoxAnswerer::MessageBoxAnswerer(int nAnswer) : m_nAnswer(nAnswer)
{
    // s_self is set before the hook is installed, since Hook may run as soon as it is.
    s_self = this;
    m_hook = ::SetWindowsHookEx(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    ::UnhookWindowsHookEx(m_hook);
    s_self = nullptr;
}

LRESULT CALLBACK MessageBoxAnswerer::Hook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && s_self != nullptr) {
        const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
        const HWND hwnd = reinterpret_cast<HWND>(wParam);
        // Any window without a parent or without WS_CHILD is taken for a box. The answer is posted
        // rather than sent, so the box handles it once its own loop runs.
        if (create->hwndParent == nullptr || (create->style & WS_CHILD) == 0) {
            s_self->boxes++;
            ::PostMessage(hwnd, WM_COMMAND, s_self->m_nAnswer, 0);
        } else if (create->lpszName != nullptr && create->lpszName[0] != 0) {
            // The box's text is a static child; its buttons are children too.
            const bool bNamedClass = create->lpszClass != nullptr &&
                                     (reinterpret_cast<ULONG_PTR>(create->lpszClass) >> 16) != 0;
            if (!bNamedClass || ::strcasecmp(create->lpszClass, "Button") != 0)
                s_self->texts.push_back(create->lpszName);
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

}  // namespace tw::test
