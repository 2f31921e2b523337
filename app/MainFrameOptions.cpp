// Tools/Options and Help/Tutorial.
#include "app/MainFrame.h"
#include "app/OptionsSheet.h"
#include "app/TutorialDlg.h"
#include "sqleditor/SqlEditorFont.h"

void CMainFrame::OnToolsOptions()
{
    COptionsMainDlg dlg("Options", this, 0);
    dlg.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    dlg.m_psh.dwFlags &= ~PSH_HASHELP;
    if (dlg.DoModal() != IDOK)
        return;
    dlg.WriteOptions();
    // The editors already open take the font and colours the new ones get.
    SendMessageToDescendants(WM_SQLEDITOR_FONT_CHANGED);
}


void CMainFrame::OnHelpTutorial()
{
    CTutorialDlg dlg(this);
    dlg.m_bFromMenu = TRUE;
    dlg.DoModal();
}
