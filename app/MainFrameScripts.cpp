// The main frame's snippet and script-file commands.
#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "scripts/RepositoryFile.h"
#include "scripts/SnippetsSetupDlg.h"

void CMainFrame::OnToolsSnippetSetup()
{
    // The pane keeps the pages it shows; the edited snippets are read when inserted.
    CSnippetsSetupDlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::OpenRepositoryFile(LPCTSTR lpszTitle, LPCTSTR lpszPathName)
{
    auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp());
    repository::OpenWindow(pApp != nullptr ? pApp->m_pRepositoryTemplate : nullptr, lpszTitle, lpszPathName);
}

