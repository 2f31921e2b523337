// The main frame's Tools "Source Control" commands.
#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "scripts/RepositoryFile.h"
#include "scripts/SourceControlDlgs.h"
#include "scripts/SourceControlWizard.h"

void CMainFrame::OnPutScriptsUnderSourceControl()
{
    CSourceControlWizardDlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnSourceControlCheckOut()
{
    // A checked-out file is edited where it lies: Save writes it for Check In.
    sourcecontrol::CheckOut(this, [](LPCTSTR lpszTitle, LPCTSTR lpszPath) {
        auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp());
        repository::OpenWindow(pApp != nullptr ? pApp->m_pRepositoryTemplate : nullptr, lpszTitle, lpszPath, TRUE);
    });
}

void CMainFrame::OnSourceControlCheckIn() { sourcecontrol::CheckIn(this); }

void CMainFrame::OnSourceControlGetLatest() { sourcecontrol::GetLatestVersion(this); }

void CMainFrame::OnSourceControlHistory() { sourcecontrol::History(this); }

void CMainFrame::OnSourceControlDifferences() { sourcecontrol::Differences(this); }
