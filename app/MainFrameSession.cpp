// Session/Session Properties.
#include "app/MainFrame.h"
#include "session/ChildFrame.h"
#include "session/ConnectPropertiesDlg.h"

void CMainFrame::OnSessionProperties()
{
    // Options the session cannot list are said to be so, not shown as all off.
    CString strUnreadable;
    if (auto* pWindow = dynamic_cast<CChildFrame*>(MDIGetActive());
        pWindow != nullptr && !pWindow->ReadSessionOptions(FALSE, &strUnreadable) && !strUnreadable.IsEmpty()) {
        AfxMessageBox(strUnreadable, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CConnectPropertiesDlg dlg;
    dlg.DoModal();
}
