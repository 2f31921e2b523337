// The main frame's Tools "Source Control" commands.
#include "app/MainFrame.h"
#include "scripts/SourceControlDlgs.h"
#include "scripts/SourceControlWizard.h"

void CMainFrame::OnPutScriptsUnderSourceControl()
{
    CSourceControlWizardDlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnSourceControlCheckOut()
{
    sourcecontrol::CheckOut(this, [this](LPCTSTR lpszTitle, LPCTSTR lpszPath) { OpenRepositoryFile(lpszTitle, lpszPath); });
}

void CMainFrame::OnSourceControlGetLatest() { sourcecontrol::GetLatestVersion(this); }

void CMainFrame::OnSourceControlHistory() { sourcecontrol::History(this); }

void CMainFrame::OnSourceControlDifferences() { sourcecontrol::Differences(this); }
