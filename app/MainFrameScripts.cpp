// The main frame's snippet and script-file commands.
#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "scripts/RepositoryFile.h"
#include "scripts/SnippetsSetupDlg.h"

void CMainFrame::OnToolsSnippetSetup()
{
    // What Save kept shows in the pane at once; after Cancel the pane keeps
    // the pages it showed.
    CSnippetsSetupDlg dlg(this);
    if (dlg.DoModal() == IDOK)
        ReloadSnippetsBar();
}

void CMainFrame::OpenRepositoryFile(LPCTSTR lpszTitle, LPCTSTR lpszPathName)
{
    auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp());
    repository::OpenWindow(pApp != nullptr ? pApp->m_pRepositoryTemplate : nullptr, lpszTitle, lpszPathName);
}

