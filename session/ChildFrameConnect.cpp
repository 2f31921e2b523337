// The query window's connection: its own ADO session, what the provider says
// about the server, and the current database kept in step with the box.
#include "app/MainFrame.h"
#include "platform/ado/ConnectionString.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "session/ConnectionString.h"
#include "session/ChildFrame.h"
#include "session/ConnectionEvents.h"
#include "session/VariantText.h"
#include "sqleditor/SqlNames.h"

using namespace ADODB;

namespace {

// Yields null when there is no main window or it is not a CMainFrame, so every caller checks
// before use.
CMainFrame* MainFrameOfQueryWindow() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

void SetMainStatus(LPCTSTR lpszText)
{
    // Writes pane 0 only once the status bar window exists; before that the text is dropped.
    if (CMainFrame* pMainFrame = MainFrameOfQueryWindow(); pMainFrame && pMainFrame->m_wndStatusBar.GetSafeHwnd())
        pMainFrame->m_wndStatusBar.SetPaneText(0, lpszText);
}

CString PropertyText(const _ConnectionPtr& connection, LPCTSTR name)
{
    // A provider without the named property raises _com_error here; every caller catches it.
    return VariantToText(connection->GetProperties()->GetItem(_variant_t(name))->GetValue());
}

// The name without the box's brackets: [My Db] is My Db to the provider.
CString WithoutBrackets(const CString& name) { return SqlDatabaseFromBoxText(name); }

// Whether the object tree lists the database as suspect: "<NAME>(SUSPECT)"
// among the children of its first root item.
BOOL IsSuspectInObjectTree(const CString& database)
{
    // Without a main frame or a created tree, no database counts as suspect.
    CMainFrame* pMainFrame = MainFrameOfQueryWindow();
    if (pMainFrame == nullptr || !pMainFrame->GetObjectTree().GetSafeHwnd())
        return FALSE;
    CTreeCtrl& tree = pMainFrame->GetObjectTree();
    // Both sides are uppercased, so the match ignores case: "pubs" is sought as "PUBS(SUSPECT)".
    // Only the direct children of the first root item are scanned, not deeper levels.
    CString wanted = database;
    wanted.MakeUpper();
    wanted += "(SUSPECT)";
    for (HTREEITEM hItem = tree.GetChildItem(tree.GetRootItem()); hItem != nullptr;
         hItem = tree.GetNextSiblingItem(hItem)) {
        CString text = tree.GetItemText(hItem);
        text.MakeUpper();
        if (text == wanted)
            return TRUE;
    }
    return FALSE;
}

BOOL IsOneOf(const CString& text, std::initializer_list<const char*> names)
{
    // Whole-string match that ignores case: "sql server" matches "SQL Server", but "SQL Server 7"
    // matches nothing in the list.
    for (const char* name : names)
        if (text.CompareNoCase(name) == 0)
            return TRUE;
    return FALSE;
}

}  // namespace

BOOL CChildFrame::Connect(LPCTSTR lpszConnectString, LPVOID, LPCTSTR lpszDatabase)
{
    CWaitCursor wait;
    SetMainStatus("Establishing new connection...");
    BOOL bResult = FALSE;
    BOOL bFromLoader = FALSE;
    CString failure;
    try {
        // The three objects are dropped and made again, so a reconnect never reuses the previous
        // session's command or recordset.
        m_pConnection = nullptr;
        m_pCommand = nullptr;
        m_pRecordset = nullptr;
        HRESULT hr = m_pConnection.CreateInstance("ADODB.Connection");
        if (SUCCEEDED(hr))
            hr = m_pCommand.CreateInstance("ADODB.Command");
        if (SUCCEEDED(hr))
            hr = m_pRecordset.CreateInstance("ADODB.Recordset");
        if (FAILED(hr))
            _com_raise_error(hr);
        // A forced logon ignores any given string. A null string, or a forced logon, leads to the
        // profile loader below; a non-null but empty string returns at once.
        CString strGiven = lpszConnectString != nullptr && !m_bForceLogon ? lpszConnectString : "";
        if (strGiven.IsEmpty() && lpszConnectString != nullptr && !m_bForceLogon)
            return FALSE;  // a given but empty string ends the connect quietly
        if (strGiven.IsEmpty()) {
            // No string of its own: an auto-connect profile or the logon dialog gives one.
            CMainFrame* pMainFrame = MainFrameOfQueryWindow();
            if (pMainFrame != nullptr)
                strGiven = pMainFrame->LoadConnectionProfile(m_bRetryLogon);
            m_bRetryLogon = FALSE;
            if (strGiven.IsEmpty()) {
                SetMainStatus("");
                return FALSE;
            }
            m_bForceLogon = FALSE;
            bFromLoader = TRUE;
            // The Initial Catalog chosen in the logon wins over the database handed on.
            if (const auto parsed = tw::ado::ConnectionString::Parse(static_cast<const char*>(strGiven));
                parsed && !parsed->Get({"Initial Catalog"}).empty())
                lpszDatabase = nullptr;
        }
        m_strConnectString = strGiven;
        if (m_strConnectString.IsEmpty())
            return FALSE;
        m_dwStartTick = GetTickCount();
        // The run record holds the connection and recordset before the sink is built from it in
        // AdviseConnectionEvents.
        m_pRun->pConnection = m_pConnection;
        m_pRun->pRecordset = m_pRecordset;
        hr = AdviseConnectionEvents();
        if (FAILED(hr))
            _com_raise_error(hr);
        // A server that does not answer keeps the open waiting for many
        // seconds, with the logon gone: the user sees that it is trying.
        if (CMainFrame* pMainFrame = MainFrameOfQueryWindow())
            pMainFrame->ShowStatusNow();
        m_pConnection->Open(_bstr_t(m_strConnectString), "", "", adOptionUnspecified);
        // Open throws on failure, so the lines below run only for an opened session.
        TellConnectionNotes(m_pConnection);
        m_nConnectionState = m_pConnection->GetState();
        // Each setting has its own try: a provider that refuses one still gives a working
        // connection.
        try {
            m_pCommand->PutRefActiveConnection(m_pConnection);
        } catch (const _com_error&) {
        }
        // The clamped value is stored back, so the member shows what was really asked of the
        // provider.
        m_nQueryTimeOut = ClampQueryTimeOut(m_nQueryTimeOut);
        try {
            m_pConnection->PutCommandTimeout(m_nQueryTimeOut);
        } catch (const _com_error&) {
        }
        m_nCacheSize = ClampCacheSize(m_nCacheSize);
        try {
            m_pRecordset->PutCacheSize(m_nCacheSize);
        } catch (const _com_error&) {
        }
        // Its result is not checked: a provider that answers no property still counts as
        // connected.
        ReadConnectionProperties(lpszDatabase);
        // The options the dialog shows are the ones this session really has.
        ReadSessionOptions(TRUE);
        // A data source that neither property gave is shown as "<Unknown>".
        if (m_strDataSource.IsEmpty())
            m_strDataSource = "<Unknown>";
        m_strResultInfo = "_ConnectionPtr::State == adStateOpen";
        ShowPaneText(m_nResultInfoPane, m_strResultInfo);
        UpdateExecTime();
        bResult = TRUE;
    } catch (const _com_error& error) {
        // The provider's own wording is preferred; the COM error text is used only when the
        // provider said nothing.
        failure = GetProviderErrorText();
        if (failure.IsEmpty())
            failure = GetComErrorText(error);
    } catch (CException* e) {
        char text[256] = {};
        e->GetErrorMessage(text, 255);
        failure = text;
        e->Delete();
    } catch (...) {
        failure = "Errors occurred.";
    }
    if (!bResult && !failure.IsEmpty()) {
        // Retry drops the stored string and reconnects with no string, which always goes through
        // the profile loader or logon. Cancel falls through with bResult FALSE.
        if (AfxMessageBox(failure, MB_RETRYCANCEL | MB_ICONQUESTION) == IDRETRY) {
            m_strConnectString.Empty();
            // A logon the user entered comes back as entered, to be corrected.
            m_bRetryLogon = bFromLoader;
            return Connect(nullptr, nullptr, nullptr);
        }
    }
    // A connection the logon road made is stored as a profile.
    if (bResult && bFromLoader) {
        int nSaved = SaveConnectionProfile(m_strConnectString);
        // A first result of 2 leads to exactly one more save; only a final 0 turns the connect
        // into a failure.
        if (nSaved == 2)
            nSaved = SaveConnectionProfile(m_strConnectString);
        bResult = nSaved != 0;
    }
    SetMainStatus("");
    return bResult;
}

BOOL CChildFrame::ReadConnectionProperties(LPCTSTR lpszDatabase)
{
    try {
        // Refreshed first so the values read are those of the session just opened.
        m_pConnection->GetProperties()->Refresh();
        CString driver;
        // A property the provider lacks leaves its target unchanged rather than failing the whole
        // read.
        auto read = [&](LPCTSTR name, CString& target) {
            try {
                target = PropertyText(m_pConnection, name);
            } catch (const _com_error&) {
            }
        };
        read("Provider Name", m_strProviderName);
        read("Data Source", m_strDataSource);
        // Some providers give no Data Source; the current catalog names the connection instead.
        if (m_strDataSource.IsEmpty())
            read("Current Catalog", m_strDataSource);
        try {
            _variant_t multiple = m_pConnection->GetProperties()->GetItem(_variant_t("Multiple Results"))->GetValue();
            _variant_t asBool;
            // The value is converted to VT_BOOL, so a numeric or text answer is read as well; when
            // it cannot be converted the previous flag stays.
            if (SUCCEEDED(VariantChangeType(&asBool, &multiple, 0, VT_BOOL)))
                m_bMultipleResults = asBool.boolVal != 0;
        } catch (const _com_error&) {
        }
        read("DBMS Name", m_strDbmsName);
        if (m_strProviderName.CompareNoCase("MSDASQL.DLL") == 0)
            read("Driver Name", driver);
        // Jet is recognised either from the DBMS name or, through the ODBC bridge provider, from
        // the driver's file name.
        m_bJetDatabase = m_strDbmsName.CompareNoCase("MS Jet") == 0 ||
                         (m_strProviderName.CompareNoCase("MSDASQL.DLL") == 0 &&
                          driver.CompareNoCase("ODBCJT32.DLL") == 0);
        // Asynchronous execution is only ever switched off here, never on.
        if (m_bJetDatabase ||
            IsOneOf(m_strProviderName, {"MSDAIPP.DLL", "Microsoft OLE DB Provider for Internet Publishing"}))
            m_bAsyncExecute = FALSE;
        m_bTransactSql = IsOneOf(m_strDbmsName, {"Sybase SQL Anywhere", "Adaptive Server Anywhere", "SQL Server",
                                                 "Microsoft SQL Server", "MS SQL Server"});
        m_pRun->bMultipleResults = m_bMultipleResults != FALSE;
        m_pRun->bTransactSql = m_bTransactSql != FALSE;
        if (m_bTransactSql) {
            // "<No Data>" is the box's placeholder for an empty catalog list, not a database, so
            // it is never used.
            if (lpszDatabase != nullptr && *lpszDatabase && CString(lpszDatabase).CompareNoCase("<No Data>") != 0)
                UseDatabase(lpszDatabase);
            FillDatabaseCombo();
        } else if (CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo()) {
            pBox->RemoveAllItems();
            pBox->AddItem("<Not supported>", 0);
            pBox->SelectItem(0, FALSE);
        }
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

HRESULT CChildFrame::AdviseConnectionEvents()
{
    // The sink shares m_pRun, which Connect has filled with the connection and recordset just
    // before.
    auto* pSink = new CConnectionEvents(m_pRun);
    pSink->AddRef();
    DWORD cookie = 0;
    const HRESULT hr = tw::com::Advise(m_pConnection, pSink, IID_ConnectionEvents, &cookie);
    // The connection point holds the sink from here on.
    pSink->Release();
    if (FAILED(hr))
        return hr;
    m_pEventsSink = pSink;
    m_dwAdviseCookie = cookie;
    return S_OK;
}

HRESULT CChildFrame::UnadviseConnectionEvents()
{
    // 0xFFFFFFFF serves as the no-advise marker: a second call after a successful one returns
    // E_FAIL without calling into the connection.
    if (m_pConnection == nullptr || m_dwAdviseCookie == 0xFFFFFFFF)
        return E_FAIL;
    const HRESULT hr = tw::com::Unadvise(m_pConnection, IID_ConnectionEvents, m_dwAdviseCookie);
    // The marker is set whatever Unadvise returned, so a failed unadvise is never retried.
    m_dwAdviseCookie = 0xFFFFFFFF;
    return hr;
}

BOOL CChildFrame::UseDatabase(LPCTSTR lpszDatabase)
{
    try {
        // The recordset is reused, so it is closed before the use and again after it, leaving it
        // free for the next query.
        CloseRecordset();
        // Brackets come off first, then SqlQuoteName quotes the bare name: the box's "[My Db]"
        // becomes the name My Db in quoted form.
        m_pRecordset->Open(_bstr_t("use " + SqlQuoteName(WithoutBrackets(lpszDatabase))),
                           _variant_t(static_cast<IDispatch*>(m_pConnection)), adOpenForwardOnly, adLockReadOnly,
                           adCmdText);
        CloseRecordset();
        // The Current Catalog property is set too, so SyncCurrentDatabase reads the new database
        // later. m_strCurrentDatabase is not changed here.
        m_pConnection->GetProperties()->GetItem(_variant_t("Current Catalog"))->PutValue(
            _variant_t(static_cast<const char*>(WithoutBrackets(lpszDatabase))));
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CChildFrame::FillDatabaseCombo()
{
    CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
    if (pBox == nullptr)
        return SyncCurrentDatabase();
    // The same databases listed again, with the same one chosen, leave the
    // box as it was drawn (a window activated on the same server).
    struct Refill {
        CKtvPToolbarComboBoxButton* pBox;
        // EndRefill runs on every return below, including the catch path, because the destructor
        // calls it.
        explicit Refill(CKtvPToolbarComboBoxButton* p) : pBox(p) { pBox->BeginRefill(); }
        ~Refill() { pBox->EndRefill(); }
        Refill(const Refill&) = delete;
        Refill& operator=(const Refill&) = delete;
    } refill(pBox);
    pBox->RemoveAllItems();
    try {
        _RecordsetPtr catalogs = m_pConnection->OpenSchema(adSchemaCatalogs);
        // A freshly opened schema that is at BOF has no rows.
        if (catalogs->GetBOF()) {
            pBox->AddItem("<No Data>", 0);
            pBox->SelectItem(0, FALSE);
        } else {
            for (; !catalogs->GetEOF(); catalogs->MoveNext()) {
                // The first field of each row is read as the catalog name and shown in box form.
                const CString name = VariantToText(catalogs->GetFields()->GetItem(_variant_t(0L))->GetValue());
                pBox->AddItem(SqlDatabaseBoxText(name), 0);
            }
        }
        // "<Refresh>" is always added last, its item data being the count before it: three
        // databases give it 3.
        pBox->AddItem("<Refresh>", DWORD_PTR(pBox->GetCount()));
        // Selects the database remembered so far; SyncCurrentDatabase then corrects it from the
        // provider.
        pBox->SelectItemByText(m_strCurrentDatabase);
    } catch (const _com_error&) {
        // Shows which kind of error occurred, and the function reports failure, which
        // ShowDatabaseInBox uses to detect a lost session.
        pBox->AddItem(GetProviderErrorText().IsEmpty() ? "_com_error" : "Provider Error", 0);
        pBox->SelectItem(0, FALSE);
        return FALSE;
    }
    if (pBox->GetCount() > 0)
        SyncCurrentDatabase();
    return TRUE;
}

BOOL CChildFrame::SyncCurrentDatabase()
{
    try {
        m_pConnection->GetProperties()->Refresh();
        const CString current = PropertyText(m_pConnection, "Current Catalog");
        // The default database is set to the catalog so RefreshCurrentDatabase can later compare
        // against it without a round trip.
        m_pConnection->PutDefaultDatabase(_bstr_t(current));
        m_strCurrentDatabase = SqlDatabaseBoxText(current);
        if (CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo())
            pBox->SelectItemByText(m_strCurrentDatabase);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CChildFrame::RefreshCurrentDatabase()
{
    // Only an open Transact-SQL session keeps a database the box can show.
    if (!m_bTransactSql || m_pConnection == nullptr || m_nConnectionState != adStateOpen)
        return FALSE;
    CString name;
    try {
        // The provider keeps the session's database as the server reports it: no statement is sent.
        name = static_cast<const char*>(m_pConnection->GetDefaultDatabase());
    } catch (const _com_error&) {
        return FALSE;
    }
    const CString shown = SqlDatabaseBoxText(name);
    // TRUE is returned only for a real change: an empty name or the one already shown changes
    // nothing.
    if (name.IsEmpty() || shown == m_strCurrentDatabase)
        return FALSE;
    m_strCurrentDatabase = shown;
    // A database the batch made is not listed yet: the box lists again.
    if (CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo(); pBox && IsActiveQueryWindow())
        if (!pBox->SelectItemByText(m_strCurrentDatabase))
            FillDatabaseCombo();
    return TRUE;
}

BOOL CChildFrame::IsActiveQueryWindow()
{
    CMainFrame* pMainFrame = MainFrameOfQueryWindow();
    return pMainFrame != nullptr && pMainFrame->MDIGetActive() == this;
}

void CChildFrame::ShowDatabaseInBox()
{
    CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
    if (pBox == nullptr || m_pConnection == nullptr)
        return;
    // The box is the main frame's and shared, so each activation redraws it for this window's
    // state.
    if (m_nConnectionState != adStateOpen) {
        // A session the server closed lists nothing more: the box names the
        // database the window was in.
        if (m_nConnectionState == adStateClosed && !m_strCurrentDatabase.IsEmpty()) {
            pBox->RemoveAllItems();
            pBox->AddItem(m_strCurrentDatabase, 0);
            pBox->SelectItem(0, FALSE);
        }
        return;
    }
    if (!m_bTransactSql) {
        pBox->RemoveAllItems();
        pBox->AddItem("<Not supported>", 0);
        pBox->SelectItem(0, FALSE);
        return;
    }
    // No catalog query is sent while a batch runs; the box shows the current name alone and the
    // full list is marked to be filled after the batch.
    if (m_bExecuting) {
        pBox->RemoveAllItems();
        pBox->AddItem(m_strCurrentDatabase, 0);
        pBox->SelectItem(0, FALSE);
        m_bFillBoxAfterBatch = TRUE;
        return;
    }
    m_bFillBoxAfterBatch = FALSE;
    // A session killed while the window stood idle is found here, when the
    // window is activated: it says so in the server's words, once.
    if (!FillDatabaseCombo() && m_pRun->ConnectionBroken()) {
        CString words = GetProviderErrorText();
        if (words.IsEmpty())
            words = "The connection to the server was lost.";
        // With the state now closed, the ShowDatabaseInBox reached from here takes the closed
        // branch, so this branch is not entered again.
        MarkSessionClosed();
        TellInOutput(words);
    }
}

void CChildFrame::MarkSessionClosed()
{
    m_nConnectionState = adStateClosed;
    m_strResultInfo = "_ConnectionPtr::State == adStateClosed";
    ShowPaneText(m_nResultInfoPane, m_strResultInfo);
    // Only the active window may redraw the shared box.
    if (IsActiveQueryWindow())
        ShowDatabaseInBox();
}

LRESULT CChildFrame::OnQueryWindowActivate(WPARAM wParam, LPARAM lParam)
{
    // The base handler runs first; the box is redrawn only when lParam names this window as the
    // one being activated.
    const LRESULT lResult = CKtvPMDIChildWnd::OnMDIActivateMessage(wParam, lParam);
    if (reinterpret_cast<HWND>(lParam) == GetSafeHwnd())
        ShowDatabaseInBox();
    return lResult;
}

void CChildFrame::OnDatabaseComboChange()
{
    CWaitCursor wait;
    CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
    // Switching databases is refused while a batch runs on the session.
    if (pBox == nullptr || m_bExecuting)
        return;
    const CString chosen = pBox->GetItem(-1) ? CString(pBox->GetItem(-1)) : CString();
    // Placeholders and the database already current send nothing to the server.
    if (chosen == "<No Data>" || chosen == "<Not supported>" || chosen.IsEmpty() || chosen == m_strCurrentDatabase)
        return;
    if (chosen == "<Refresh>") {
        FillDatabaseCombo();
        return;
    }
    // The tree check uses the box text, so the match is against the name as the box shows it.
    if (IsSuspectInObjectTree(chosen)) {
        // The box goes back to the database the window stays in, as after a
        // failed switch: left on the refused name it would say queries run there.
        pBox->SelectItemByText(m_strCurrentDatabase);
        AfxMessageBox("The database is suspected,you need resolve this problem!");
        return;
    }
    try {
        CloseRecordset();
        m_pRecordset->Open(_bstr_t("use " + SqlQuoteName(WithoutBrackets(chosen))),
                           _variant_t(static_cast<IDispatch*>(m_pConnection)),
                           adOpenForwardOnly, adLockReadOnly, adCmdText);
        CloseRecordset();
        m_pConnection->GetProperties()->GetItem(_variant_t("Current Catalog"))->PutValue(
            _variant_t(static_cast<const char*>(WithoutBrackets(chosen))));
        // Only after both the use and the property update succeed does the window take the new
        // name and refresh its editor's names.
        m_strCurrentDatabase = chosen;
        pBox->SelectItemByText(m_strCurrentDatabase);
        RefreshEditorNames();
    } catch (const _com_error& error) {
        // Any failure puts the box back on the database the session is still in.
        pBox->SelectItemByText(m_strCurrentDatabase);
        CString text = GetProviderErrorText();
        AfxMessageBox(text.IsEmpty() ? GetComErrorText(error) : text);
    } catch (...) {
        pBox->SelectItemByText(m_strCurrentDatabase);
        AfxMessageBox("Errors occurred.");
    }
}

// The provider's error text comes from the run record the event sink shares.
CString CChildFrame::GetProviderErrorText() { return CString(m_pRun->ProviderErrorText().c_str()); }

// Formats a COM error through the shared ComErrorText helper.
CString CChildFrame::GetComErrorText(const _com_error& error) { return ComErrorText(error); }
