// The main frame's part in the window texts of runs driven from outside:
// while a modal dialog it owns waits for input, the program's own idle time
// does not come, so the dialog's idle notice refreshes the texts instead.
#include "app/MainFrame.h"
#include "app/TarnwickApp.h"

LRESULT CMainFrame::OnEnterIdleWindowTexts(WPARAM, LPARAM)
{
    if (auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp()))
        pApp->UpdateWindowTexts();
    return Default();
}
