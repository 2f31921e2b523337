// The main frame's part in the window texts of runs driven from outside:
// while a modal dialog it owns waits for input, the program's own idle time
// does not come, so the dialog's idle notice refreshes the texts instead;
// nor while the UI thread waits on a server, which shows its status first.
#include "app/MainFrame.h"
#include "app/TarnwickApp.h"

LRESULT CMainFrame::OnEnterIdleWindowTexts(WPARAM, LPARAM)
{
    if (auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp()))
        pApp->UpdateWindowTexts();
    return Default();
}

void CMainFrame::ShowStatusNow()
{
    if (m_wndStatusBar.GetSafeHwnd() != nullptr)
        m_wndStatusBar.UpdateWindow();
    if (auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp()))
        pApp->UpdateWindowTexts(FALSE);
    ::GdiFlush();
}
