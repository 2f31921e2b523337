// Opening query windows, the profile loader with the logon dialog, the step
// after the server-management login, and the commands that reach them.
#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "platform/dmo/SqlQuoting.h"
#include "sqleditor/SqlNames.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"
#include "session/ChildFrame.h"
#include "session/ConnectionString.h"
#include "session/DBListComboBox.h"
#include "session/LogonDlg.h"
#include "session/ProfileFile.h"
#include "session/ProfilesDlg.h"
#include "session/TarnwickDoc.h"
#include "session/VelQryViews.h"

namespace {

// Windows opened without a file are numbered from 1 for the life of the process.
int g_nUntitledQueryWindows = 0;

constexpr int kMaxQueryWindows = 512;

}  // namespace

CDocument* CMainFrame::NewQueryWindow(LPCTSTR lpszConnectString, LPCTSTR lpszPathName, LPCTSTR lpszDatabase)
{
    CWaitCursor wait;
    SetStatusMessage("Establishing new connection...");
    // Every road out leaves the reuse request behind: it was for this request only.
    struct LeaveNewQueryWindow {
        CMainFrame* pFrame;
        ~LeaveNewQueryWindow()
        {
            pFrame->m_bReuseConnection = FALSE;
            pFrame->SetStatusMessage("");
        }
    } leave{this};

    if (m_QueryFrames.GetCount() >= kMaxQueryWindows) {
        AfxMessageBox("Connection limit reached. You must close some connections "
                      "before attempting to open any more connections.",
                      MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp());
    CMultiDocTemplate* pTemplate = pApp ? pApp->m_pQueryTemplate : nullptr;
    if (pTemplate == nullptr)
        return nullptr;
    CDocument* pDoc = pTemplate->CreateNewDocument();
    if (pDoc == nullptr)
        return nullptr;
    CFrameWnd* pNewFrame = pTemplate->CreateNewFrame(pDoc, nullptr);
    auto* pFrame = dynamic_cast<CChildFrame*>(pNewFrame);
    if (pFrame == nullptr) {
        // A frame of another kind is no query window: it goes, with its document.
        if (pNewFrame != nullptr)
            pNewFrame->DestroyWindow();
        else
            delete pDoc;
        return nullptr;
    }
    BOOL bReady = FALSE;
    if (lpszPathName != nullptr) {
        CWaitCursor reading;
        bReady = pDoc->OnOpenDocument(lpszPathName);
        if (bReady)
            pDoc->SetPathName(lpszPathName);
    } else {
        bReady = pDoc->OnNewDocument();
    }
    if (!bReady) {
        pFrame->DestroyWindow();
        return nullptr;
    }
    if (m_bReuseConnection)
        pFrame->m_bForceLogon = TRUE;
    const BOOL bConnected = pFrame->Connect(lpszConnectString, nullptr, lpszDatabase);
    m_bReuseConnection = FALSE;
    if (!bConnected) {
        pFrame->DestroyWindow();
        return nullptr;
    }

    CString strTitle;
    if (lpszPathName == nullptr)
        strTitle.Format("%s_%d", "Untitled", ++g_nUntitledQueryWindows);
    else
        strTitle = pDoc->GetTitle();
    pDoc->SetTitle(pFrame->m_strDataSource + " - " + strTitle);
    if (auto* pQueryDoc = dynamic_cast<CTarnwickDoc*>(pDoc); pQueryDoc != nullptr && lpszPathName == nullptr)
        pQueryDoc->ShowBatchInTitle("New Query");

    pTemplate->InitialUpdateFrame(pFrame, pDoc, TRUE);
    // The editor of the tab in front is the view the user types in: as the
    // frame's active view its commands (bookmarks, comments) work at once.
    if (pFrame->m_pQueryView != nullptr) {
        CView* pEditor = pFrame->m_pQueryView->GetActiveView();
        pFrame->SetActiveView(pEditor != nullptr ? pEditor : pFrame->m_pQueryView);
    }
    m_QueryFrames.AddTail(pFrame);
    if (m_QueryFrames.GetCount() == 1)
        MDIMaximize(pFrame);
    ShowConnectionCount();
    // What the new window changed is painted at once, everywhere in the main
    // window; the panes and bars it left as they were are not drawn again.
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return pDoc;
}

namespace {

void PresetLogon(CConnectDlg& dlg, const CProfileRow& row)
{
    dlg.m_NickName = row.m_NickName;
    dlg.m_ServerName = row.m_ServerName;
    dlg.m_DatabaseName = row.m_DatabaseName;
    dlg.m_UserName = row.m_UserName;
    dlg.m_PasswordName = row.m_PasswordName;
    dlg.m_Identified = row.m_Identified;
    dlg.m_SavePwd = row.m_SavePwd;
}

}  // namespace

CString CMainFrame::LoadConnectionProfile(BOOL bRetry)
{
    CConnectDlg dlg(this);
    if (bRetry && m_pLastLogon) {
        PresetLogon(dlg, *m_pLastLogon);
        return AskLogon(dlg);
    }
    m_pLastLogon.reset();
    ADODB::_RecordsetPtr profiles;
    BOOL bDecided = FALSE;
    CString strConnection;
    try {
        CProfileFile::Open(profiles);
        CProfileRow chosen;
        bDecided = CProfileFile::Find(profiles, [&](const CProfileRow& row) {
            if (row.m_Lock || (!row.m_AutoConn && !row.m_Default))
                return FALSE;
            chosen = row;
            return TRUE;
        });
        CProfileFile::Close(profiles);
        if (bDecided && chosen.m_AutoConn) {
            // Connects unseen; the stored database goes in as it is, even empty.
            strConnection = BuildConnectionString(chosen.m_Identified, chosen.m_UserName, chosen.m_PasswordName,
                                                  chosen.m_DatabaseName, chosen.m_ServerName);
            m_bSavePassword = chosen.m_Identified ? 0 : 1;
            m_strProfileNickName = chosen.m_NickName;
            return strConnection;
        }
        if (bDecided)
            PresetLogon(dlg, chosen);
    } catch (const _com_error& error) {
        // Told once here; the logon goes on without profiles.
        CProfileFile::Close(profiles);
        dlg.m_bWithoutProfiles = TRUE;
        AfxMessageBox(CProfileFile::ErrorText(error), MB_OK | MB_ICONEXCLAMATION);
    }
    return AskLogon(dlg);
}

CString CMainFrame::AskLogon(CConnectDlg& dlg)
{
    m_pLastLogon.reset();
    if (dlg.DoModal() != IDOK)
        return CString();
    m_strProfileNickName = dlg.m_NickName;
    m_bSavePassword = dlg.m_SavePwd;
    m_pLastLogon = std::make_shared<CProfileRow>();
    m_pLastLogon->m_NickName = dlg.m_NickName;
    m_pLastLogon->m_ServerName = dlg.m_ServerName;
    m_pLastLogon->m_DatabaseName = dlg.m_DatabaseName;
    m_pLastLogon->m_UserName = dlg.m_UserName;
    m_pLastLogon->m_Identified = dlg.m_Identified;
    m_pLastLogon->m_SavePwd = dlg.m_SavePwd;
    return dlg.m_strConnection;
}

void CMainFrame::AfterLogin()
{
    try {
        if (m_SQLServer == nullptr)
            return;
        const std::string login = static_cast<LPCTSTR>(m_SQLServer->GetLogin());
        const CString statement =
            CString("use master;Select dbname From syslogins Where name=") + SqlQuoteLiteral(login.c_str());
        m_QueryResults = m_SQLServer->ExecuteWithResults(static_cast<LPCTSTR>(statement));
        m_strLoginDefaultDatabase = static_cast<LPCTSTR>(m_QueryResults->GetColumnString(1, 1));
        BuildCompletionLists(m_strLoginDefaultDatabase);
    } catch (const _com_error&) {
        // The default database stays as it was.
    } catch (...) {
    }
}

BOOL CMainFrame::QueryResultsToRecordset(SQLDMO::_QueryResultsPtr pResults, ADODB::_RecordsetPtr& rs)
{
    try {
        rs->PutCursorLocation(ADODB::adUseClient);
        rs->PutCursorType(ADODB::adOpenStatic);
        rs->PutLockType(ADODB::adLockBatchOptimistic);
        const long nColumns = pResults->GetColumns();
        for (long k = 1; k <= nColumns; k++)
            rs->GetFields()->Append(pResults->GetColumnName(k), ADODB::adVarChar, pResults->GetColumnMaxLength(k) + 2,
                                    ADODB::adFldUnspecified);
        rs->Open(vtMissing, vtMissing, ADODB::adOpenStatic, ADODB::adLockBatchOptimistic, ADODB::adCmdUnspecified);
        const long nRows = pResults->GetRows();
        for (long r = 1; r <= nRows; r++) {
            rs->AddNew();
            for (long k = 1; k <= nColumns; k++)
                rs->GetFields()->GetItem(k - 1)->PutValue(_variant_t(pResults->GetColumnString(r, k)));
            rs->Update();
        }
        return TRUE;
    } catch (...) {
        // Every caller goes on without the copy; what was copied stays.
        return FALSE;
    }
}

void CMainFrame::OnFileNewQueryWindow() { NewQueryWindow(nullptr, nullptr, nullptr); }

void CMainFrame::OnConnect()
{
    try {
        CKtvPToolbarComboBoxButton* pBox = GetDatabaseCombo();
        if (pBox == nullptr) {
            AfxMessageBox("Errors occurred.", MB_OK);
            return;
        }
        LPCTSTR lpszSelected = pBox->GetItem();
        auto* pActive = dynamic_cast<CChildFrame*>(MDIGetActive());
        // The database the active query window is using, whatever the box last showed.
        const CString strDatabase = pActive != nullptr && !pActive->m_strCurrentDatabase.IsEmpty()
                                        ? pActive->m_strCurrentDatabase
                                        : CString(lpszSelected != nullptr ? lpszSelected : "");
        if (pActive != nullptr && !pActive->m_strConnectString.IsEmpty()) {
            m_bReuseConnection = TRUE;
            NewQueryWindow(pActive->m_strConnectString, nullptr, strDatabase);
        } else {
            NewQueryWindow(nullptr, nullptr, strDatabase);
        }
    } catch (...) {
        m_bReuseConnection = FALSE;
        AfxMessageBox("Errors occurred.", MB_OK);
    }
}

void CMainFrame::OnUserConfiguration()
{
    // A saved toolbar layout may name the program's own database box.
    (void)RUNTIME_CLASS(CDBListComboBox);
    CLogonHistoryDlg dlg(this);
    dlg.DoModal();
}
