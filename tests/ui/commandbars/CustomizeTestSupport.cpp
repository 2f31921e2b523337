/*
 * Test helpers for the customise sheet that run messages through the application's
 * PreTranslateMessage before dispatching them, as the program's loop does. Clicks are injected at
 * a client point turned into screen coordinates and then pumped that way; ShowPage activates a
 * page and sizes it by hand when the sheet left it empty; SaveWindowShot repaints a window and
 * saves the whole screen.
 */
#include "tests/ui/commandbars/CustomizeTestSupport.h"

#include "platform/display/Display.h"
#include "platform/mfc/CPropertyPage.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/kernel/Threads.h"

namespace tw::test::custtest {

void PumpTranslated()
{
    CWinApp* pApp = AfxGetApp();
    // Three passes, so messages posted while earlier ones were dispatched are handled too.
    for (int i = 0; i < 3; i++) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (pApp != nullptr && pApp->PreTranslateMessage(&msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

void ClickTranslated(tw::display::InputInjector& input, HWND hwnd, int x, int y)
{
    // The clock is moved past the double-click time first, so back-to-back clicks are never read
    // as a double click.
    tw::ProcessClock::Advance(::GetDoubleClickTime() + 1);
    POINT pt{x, y};
    ::ClientToScreen(hwnd, &pt);
    input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
    PumpTranslated();
}

void ClickCentre(tw::display::InputInjector& input, HWND hwnd)
{
    RECT rect{};
    ::GetClientRect(hwnd, &rect);
    ClickTranslated(input, hwnd, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void ShowPage(CPropertySheet* pSheet, CPropertyPage* pPage)
{
    pSheet->SetActivePage(pPage);
    PumpTranslated();
    CRect rectPage;
    pPage->GetWindowRect(&rectPage);
    if (!rectPage.IsRectEmpty())
        return;
    CRect rectClient;
    pSheet->GetClientRect(&rectClient);
    int nBottom = rectClient.bottom;
    if (CWnd* pClose = pSheet->GetDlgItem(IDCANCEL)) {
        CRect rectClose;
        pClose->GetWindowRect(&rectClose);
        pSheet->ScreenToClient(&rectClose);
        nBottom = rectClose.top;
    }
    // 7 pixels in from each side, the bottom at Cancel's top: a 400-wide client with Cancel at y
    // 300 gives a 386 by 286 page at (7, 7).
    pPage->SetWindowPos(nullptr, 7, 7, rectClient.Width() - 14, nBottom - 14, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpTranslated();
}

bool SaveWindowShot(CWnd* pWnd, const std::string& name)
{
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        pWnd->UpdateWindow();
    return tw::display::Display::Instance().GetScreen().SavePng(std::string(TW_COMMANDBARS_TEST_BINARY_DIR) + "/" +
                                                                name);
}

}  // namespace tw::test::custtest
