/*
 * A logon dialog that collects server, authentication, user, password and database and, on OK,
 * leaves a built connection string in m_strConnection. The profiles recordset opened in
 * OnInitDialog feeds the nickname box and the user menu, and picking either copies one profile's
 * fields into the members and then into the controls. The database box is filled only on
 * drop-down, by connecting with the logon as typed and reading sysdatabases. Changing the server,
 * authentication, user or password empties that list through ForgetDatabases but keeps the typed
 * text. Entries that are not ONLINE carry their status in parentheses, so FindDatabaseEntry maps
 * the shown text back to the bare name.
 */
#include "session/LogonDlg.h"

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "session/ConnectionString.h"
#include "session/LogonIds.h"
#include "session/ProfileFile.h"
#include "session/ServerListDlg.h"

// Server, user and password edits all go to OnLogonChanged, because a database list read under one
// logon does not hold for another.
BEGIN_MESSAGE_MAP(CConnectDlg, CKtvPDialog)
    ON_BN_CLICKED(IDC_TW_LOGON_SQL_AUTH, OnSqlServerAuth)
    ON_BN_CLICKED(IDC_TW_LOGON_WINDOWS_AUTH, OnWindowsAuth)
    ON_BN_CLICKED(IDC_TW_LOGON_BROWSE, OnBrowseServer)
    ON_BN_CLICKED(IDC_TW_LOGON_USER_MENU, OnUserMenu)
    ON_CBN_DROPDOWN(IDC_TW_LOGON_DATABASE, OnDatabaseDropDown)
    ON_CBN_SELENDOK(IDC_TW_LOGON_DATABASE, OnDatabaseSelected)
    ON_CBN_SELENDOK(IDC_TW_LOGON_NICKNAME, OnNickNameSelected)
    ON_CBN_EDITCHANGE(IDC_TW_LOGON_SERVER, OnLogonChanged)
    ON_CBN_SELCHANGE(IDC_TW_LOGON_SERVER, OnLogonChanged)
    ON_EN_CHANGE(IDC_TW_LOGON_USER, OnLogonChanged)
    ON_EN_CHANGE(IDC_TW_LOGON_PASSWORD, OnLogonChanged)
END_MESSAGE_MAP()

namespace {

// Shown when the chosen database's status is SUSPECT.
constexpr const char* kLogonSuspectMessage = "Select other database,beause this database is suspected,please!";

// The text of a user-menu item: user, server and database of a profile.
CString LogonUserMenuText(const CProfileRow& row)
{
    // This text is both the menu label and the lookup key in OnUserMenu, so profiles alike in
    // user, server and database are not told apart.
    return row.m_UserName + "#" + row.m_ServerName + "#" + row.m_DatabaseName;
}

// The user menu lists the server logins that may be recalled.
BOOL LogonUserMenuOffers(const CProfileRow& row) { return !row.m_Lock && !row.m_Identified; }

}  // namespace

CConnectDlg::CConnectDlg(CWnd* pParent) : CKtvPDialog(IDD_TW_LOGON, pParent)
{
    // Opened in OnInitDialog, and closed both in OnOK and in the destructor.
    m_pProfiles.CreateInstance("ADODB.Recordset");
}

CConnectDlg::~CConnectDlg() { CloseProfiles(); }

void CConnectDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_LOGON_NICKNAME, m_NickNameBox);
    DDX_Control(pDX, IDC_TW_LOGON_SERVER, m_ServerBox);
    DDX_Control(pDX, IDC_TW_LOGON_DATABASE, m_DatabaseBox);
    DDX_Control(pDX, IDC_TW_LOGON_SAVE_PASSWORD, m_SavePwdCheck);
    DDX_Control(pDX, IDCANCEL, m_CancelButton);
    DDX_Control(pDX, IDOK, m_ConnectButton);
    DDX_Control(pDX, IDC_TW_LOGON_BROWSE, m_BrowseButton);
    DDX_Control(pDX, IDC_TW_LOGON_USER_MENU, m_UserButton);
    DDX_Text(pDX, IDC_TW_LOGON_USER, m_UserName);
    DDV_MaxChars(pDX, m_UserName, 255);
    DDX_Text(pDX, IDC_TW_LOGON_PASSWORD, m_PasswordName);
    DDV_MaxChars(pDX, m_PasswordName, 255);
    DDX_CBString(pDX, IDC_TW_LOGON_SERVER, m_ServerName);
    DDV_MaxChars(pDX, m_ServerName, 255);
    DDX_CBString(pDX, IDC_TW_LOGON_DATABASE, m_DatabaseName);
    DDV_MaxChars(pDX, m_DatabaseName, 255);
    DDX_CBString(pDX, IDC_TW_LOGON_NICKNAME, m_NickName);
    DDV_MaxChars(pDX, m_NickName, 1024);
    DDX_Check(pDX, IDC_TW_LOGON_SAVE_PASSWORD, m_SavePwd);
}

BOOL CConnectDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();

    m_Banner.SetTitle("Connect to SQL Server");
    m_Banner.SetDescription("You can add or alter logon user in the editbox!");
    m_Banner.SetIcon(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TW_LOGON_BANNER)));
    m_Banner.SetBackColor(RGB(192, 187, 255));
    m_Banner.CreateInDialog(this);
    m_Banner.MoveSiblingsDown(this);
    CenterWindow();

    // The radio is set from m_Identified before the handler reads it back; the handler then
    // enables or disables the user controls to match.
    CheckRadioButton(IDC_TW_LOGON_SQL_AUTH, IDC_TW_LOGON_WINDOWS_AUTH,
                     m_Identified ? IDC_TW_LOGON_WINDOWS_AUTH : IDC_TW_LOGON_SQL_AUTH);
    if (m_Identified)
        OnWindowsAuth();
    else
        OnSqlServerAuth();

    // Profiles are opened first because the user menu and the nickname box both read m_pProfiles.
    OpenProfiles();
    BuildUserMenu();
    FillNickNames();

    m_NickNameBox.GetWindowText(m_NickName);
    // With nothing typed, the first nickname is chosen and its profile loaded, so the dialog opens
    // with a logon filled in.
    if (m_NickName.IsEmpty() && m_NickNameBox.GetCount() > 0) {
        m_NickNameBox.SetCurSel(0);
        OnNickNameSelected();
    }
    UpdateData(FALSE);
    return TRUE;
}

void CConnectDlg::OpenProfiles()
{
    if (m_bWithoutProfiles) {
        CloseProfiles();
        return;
    }
    try {
        CProfileFile::Open(m_pProfiles);
    } catch (const _com_error& error) {
        // The logon goes on without profiles.
        CloseProfiles();
        // With this flag set, BuildUserMenu, FillNickNames and OnNickNameSelected read no
        // profiles, and a later OpenProfiles only closes them.
        m_bWithoutProfiles = TRUE;
        AfxMessageBox(CProfileFile::ErrorText(error), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CConnectDlg::CloseProfiles()
{
    // Failures are swallowed: this also runs from the destructor, where an escaping exception
    // would end the program.
    try {
        CProfileFile::Close(m_pProfiles);
    } catch (const _com_error&) {
    }
}

void CConnectDlg::EnableUserControls(BOOL bEnable)
{
    for (int nID : {IDC_TW_LOGON_USER, IDC_TW_LOGON_PASSWORD, IDC_TW_LOGON_SAVE_PASSWORD, IDC_TW_LOGON_USER_MENU}) {
        // A control missing from the dialog template is skipped rather than dereferenced.
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
    }
}

void CConnectDlg::OnSqlServerAuth()
{
    const BOOL bChecked = IsDlgButtonChecked(IDC_TW_LOGON_SQL_AUTH) == BST_CHECKED;
    EnableUserControls(bChecked);
    // m_Identified true means Windows authentication, so it is the inverse of the SQL radio's
    // state.
    m_Identified = !bChecked;
    // A change of authentication makes the listed databases stale.
    ForgetDatabases();
}

void CConnectDlg::OnWindowsAuth()
{
    const BOOL bChecked = IsDlgButtonChecked(IDC_TW_LOGON_WINDOWS_AUTH) == BST_CHECKED;
    EnableUserControls(!bChecked);
    m_Identified = bChecked;
    ForgetDatabases();
}

void CConnectDlg::OnLogonChanged() { ForgetDatabases(); }

void CConnectDlg::ForgetDatabases()
{
    // There is nothing to forget when the box is not yet attached or holds no entries.
    if (m_DatabaseBox.GetSafeHwnd() == nullptr || m_DatabaseBox.GetCount() == 0)
        return;
    CString strTyped;
    m_DatabaseBox.GetWindowText(strTyped);
    // A decorated entry such as "sales(OFFLINE)" is cut back to "sales", since the entries that
    // explain the suffix are about to go.
    if (const CDatabaseEntry* pEntry = FindDatabaseEntry(strTyped))
        strTyped = pEntry->m_strName;
    m_DatabaseBox.ResetContent();
    m_DatabaseEntries.clear();
    m_DatabaseBox.SetWindowText(strTyped);
}

void CConnectDlg::BuildUserMenu()
{
    // The menu is rebuilt from scratch, and its texts are cleared with it.
    if (m_UserMenu.GetSafeHmenu() != nullptr)
        m_UserMenu.DestroyMenu();
    m_UserMenu.CreatePopupMenu();
    m_UserMenuTexts.RemoveAll();
    if (!m_bWithoutProfiles) {
        CProfileFile::Find(m_pProfiles, [this](const CProfileRow& row) {
            if (!LogonUserMenuOffers(row))
                return FALSE;
            const CString text = LogonUserMenuText(row);
            // Ids run up from ID_TW_LOGON_USER_FIRST, and a text is stored only when AppendMenu
            // succeeds, so id minus the first id stays the index into m_UserMenuTexts.
            const UINT nID = ID_TW_LOGON_USER_FIRST + static_cast<UINT>(m_UserMenuTexts.GetSize());
            if (m_UserMenu.AppendMenu(MF_STRING, nID, text))
                m_UserMenuTexts.Add(text);
            return FALSE;
        });
    }
    m_UserButton.m_Menu = m_UserMenu.GetSafeHmenu();
    m_UserButton.m_MenuOnRight = TRUE;
    m_UserButton.m_StayPressed = TRUE;
    m_UserButton.SizeToContent();
}

void CConnectDlg::FillNickNames()
{
    if (m_bWithoutProfiles)
        return;
    CProfileFile::Find(m_pProfiles, [this](const CProfileRow& row) {
        // FindStringExact keeps each nickname once, so profiles that share a nickname add a single
        // entry.
        if (m_NickNameBox.FindStringExact(-1, row.m_NickName) < 0)
            m_NickNameBox.AddString(row.m_NickName);
        return FALSE;
    });
}

void CConnectDlg::OnNickNameSelected()
{
    if (m_bWithoutProfiles)
        return;
    const int nSelected = m_NickNameBox.GetCurSel();
    if (nSelected < 0)
        return;
    CString strNickName;
    m_NickNameBox.GetLBText(nSelected, strNickName);
    CProfileRow found;
    // The first row whose nickname SameNickName accepts is copied; when none matches, the fields
    // stay untouched.
    if (!CProfileFile::Find(m_pProfiles, [&](const CProfileRow& row) {
            if (!CProfileFile::SameNickName(row.m_NickName, strNickName))
                return FALSE;
            found = row;
            return TRUE;
        }))
        return;
    m_NickName = strNickName;
    m_ServerName = found.m_ServerName;
    m_DatabaseName = found.m_DatabaseName;
    m_Identified = found.m_Identified;
    // A Windows-authentication profile leaves the typed user, password and save flag as they were.
    if (!found.m_Identified) {
        m_UserName = found.m_UserName;
        m_PasswordName = found.m_PasswordName;
        m_SavePwd = found.m_SavePwd;
    }
    // Same radio-then-handler order as in OnInitDialog; the handler also clears the database list
    // for the new logon.
    CheckRadioButton(IDC_TW_LOGON_SQL_AUTH, IDC_TW_LOGON_WINDOWS_AUTH,
                     m_Identified ? IDC_TW_LOGON_WINDOWS_AUTH : IDC_TW_LOGON_SQL_AUTH);
    if (m_Identified)
        OnWindowsAuth();
    else
        OnSqlServerAuth();
    UpdateData(FALSE);
}

void CConnectDlg::OnUserMenu()
{
    const int nID = m_UserButton.m_MenuResult;
    // A result outside the id range, as when the menu closes without a pick, does nothing; the
    // next check catches ids past the stored texts.
    if (nID < ID_TW_LOGON_USER_FIRST || nID > ID_TW_LOGON_USER_LAST)
        return;
    const INT_PTR nIndex = nID - ID_TW_LOGON_USER_FIRST;
    if (nIndex >= m_UserMenuTexts.GetSize())
        return;
    const CString text = m_UserMenuTexts[nIndex];
    // The typed password and the authentication stay as they are.
    UpdateData(TRUE);
    CProfileRow found;
    if (!CProfileFile::Find(m_pProfiles, [&](const CProfileRow& row) {
            // The same filter as BuildUserMenu applies, so only a row that the menu could have
            // listed matches its text.
            if (!LogonUserMenuOffers(row) || LogonUserMenuText(row) != text)
                return FALSE;
            found = row;
            return TRUE;
        }))
        return;
    m_UserName = found.m_UserName;
    m_ServerName = found.m_ServerName;
    m_DatabaseName = found.m_DatabaseName;
    m_NickName = found.m_NickName;
    m_SavePwd = found.m_SavePwd;
    UpdateData(FALSE);
}

void CConnectDlg::OnBrowseServer()
{
    CSelectServerDlg dlg(this);
    if (dlg.DoModal() != IDOK || dlg.m_strServer.IsEmpty())
        return;
    // An existing entry is reused; otherwise the name is added and selected.
    int nIndex = m_ServerBox.GetCount() == 0 ? -1 : m_ServerBox.FindString(-1, dlg.m_strServer);
    if (nIndex < 0)
        nIndex = m_ServerBox.AddString(dlg.m_strServer);
    m_ServerBox.SetCurSel(nIndex);
    ForgetDatabases();
}

void CConnectDlg::OnDatabaseDropDown()
{
    // A box holding two or more entries counts as already read, so the server is asked only when
    // it holds fewer.
    if (m_DatabaseBox.GetCount() >= 2)
        return;
    if (!UpdateData(TRUE))
        return;
    CString strDatabase = m_DatabaseName;
    if (const CDatabaseEntry* pEntry = FindDatabaseEntry(strDatabase))
        strDatabase = pEntry->m_strName;
    // An empty database name becomes "master" for this connection only; m_DatabaseName is not
    // changed.
    if (strDatabase.IsEmpty())
        strDatabase = "master";
    CWaitCursor wait;
    try {
        ADODB::_ConnectionPtr connection("ADODB.Connection");
        ADODB::_RecordsetPtr rs;
        const CString text = BuildConnectionString(m_Identified, m_UserName, m_PasswordName, strDatabase,
                                                   m_ServerName);
        connection->Open(static_cast<LPCTSTR>(text), "", "", ADODB::adConnectUnspecified);
        TellConnectionNotes(connection);
        // The switch to master makes sysdatabases list every database on the server.
        connection->Execute("use master", nullptr, ADODB::adCmdText);
        rs = connection->Execute(
            "select name,DATABASEPROPERTYEX(name,'Status') as status from sysdatabases", nullptr,
            ADODB::adCmdText);
        m_DatabaseBox.ResetContent();
        m_DatabaseEntries.clear();
        for (; !rs->GetadoEOF(); rs->MoveNext()) {
            CDatabaseEntry entry;
            entry.m_strName = CProfileFile::Text(rs, "name");
            entry.m_strStatus = CProfileFile::Text(rs, "status");
            // An ONLINE database shows as its name; any other status is appended, as in
            // "sales(RESTORING)".
            entry.m_strEntry = entry.m_strStatus == "ONLINE" ? entry.m_strName
                                                              : entry.m_strName + "(" + entry.m_strStatus + ")";
            m_DatabaseBox.AddString(entry.m_strEntry);
            m_DatabaseEntries.push_back(entry);
        }
        rs->Close();
        // ResetContent cleared the edit text, so the typed database is put back.
        m_DatabaseBox.SetWindowText(m_DatabaseName);
    } catch (const _com_error& error) {
        CString detail;
        // Reads "Failed to connect <server>!" followed by the COM error and, when present, its
        // description on the next line.
        detail.Format("!\r\n\r\nError:%s", error.ErrorMessage());
        const CString description = ComErrorDescription(error);
        if (!description.IsEmpty())
            detail += "\r\n" + description;
        AfxMessageBox("Failed to connect " + m_ServerName + detail, MB_OK);
    }
}

const CConnectDlg::CDatabaseEntry* CConnectDlg::FindDatabaseEntry(const CString& strEntry) const
{
    for (const CDatabaseEntry& entry : m_DatabaseEntries) {
        if (entry.m_strEntry == strEntry)
            return &entry;
    }
    return nullptr;
}

// Only a suspect database is refused: one in another state may come back
// by the time the window connects, and the server then says what it is.
BOOL CConnectDlg::RefuseDatabase(const CDatabaseEntry& entry)
{
    // The status comparison ignores case.
    if (entry.m_strStatus.CompareNoCase("SUSPECT") != 0)
        return FALSE;
    AfxMessageBox(kLogonSuspectMessage, MB_OK);
    return TRUE;
}

void CConnectDlg::OnDatabaseSelected()
{
    const int nSelected = m_DatabaseBox.GetCurSel();
    if (nSelected < 0)
        return;
    CString strEntry;
    m_DatabaseBox.GetLBText(nSelected, strEntry);
    const CDatabaseEntry* pEntry = FindDatabaseEntry(strEntry);
    // Entries that are not listed or not suspect keep the user's choice.
    if (pEntry == nullptr || !RefuseDatabase(*pEntry))
        return;
    // The selection moves off the refused entry to the first entry.
    m_DatabaseBox.SetCurSel(m_DatabaseBox.GetCount() > 0 ? 0 : -1);
}

void CConnectDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A typed name that matches a listed entry is checked and reduced to its bare name; a name
    // that is not listed passes through unchecked.
    if (const CDatabaseEntry* pEntry = FindDatabaseEntry(m_DatabaseName)) {
        if (RefuseDatabase(*pEntry))
            return;
        m_DatabaseName = pEntry->m_strName;
    }
    m_DatabaseName.Trim();
    if (m_DatabaseName.IsEmpty())
        m_DatabaseName = "master";
    // The string is built from the checked members and read by the caller after IDOK.
    m_strConnection = BuildConnectionString(m_Identified, m_UserName, m_PasswordName, m_DatabaseName, m_ServerName);
    UpdateData(FALSE);
    // The profiles are closed before the dialog ends, and CloseProfiles runs again from the
    // destructor.
    CloseProfiles();
    EndDialog(IDOK);
}
