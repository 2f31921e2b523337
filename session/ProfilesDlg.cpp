/*
 * Runs the dialog where the user lists, edits, adds, deletes and reorders connection profiles.
 * Each handler that needs the file opens it through CProfileFile, finds the row whose nickname
 * matches the list entry by SameNickName, acts on it, saves if it changed anything, and closes it
 * again, so the recordset is not left open between messages. The list holds only nicknames. The
 * fields beside it are the m_ members exchanged by DoDataExchange, and m_bShowing marks updates
 * the code makes itself so that the nickname-change handler ignores them. Checking any of Default,
 * Auto connect or Lock unchecks the other two.
 */
#include "session/ProfilesDlg.h"

#include <algorithm>

#include "platform/comctl/commctrl.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "session/LogonIds.h"
#include "session/ServerListDlg.h"
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"

// ID_TW_PROFILE_OK ends the dialog without saving, unlike the dialog's own OnOK, which saves
// first.
BEGIN_MESSAGE_MAP(CLogonHistoryDlg, CKtvPDialog)
    ON_COMMAND(ID_TW_PROFILE_NEW, OnNewProfile)
    ON_COMMAND(ID_TW_PROFILE_DELETE, OnDeleteProfile)
    ON_COMMAND(ID_TW_PROFILE_SAVE, OnSaveProfile)
    ON_COMMAND(ID_TW_PROFILE_UP, OnMoveUp)
    ON_COMMAND(ID_TW_PROFILE_DOWN, OnMoveDown)
    ON_COMMAND(ID_TW_PROFILE_OK, OnCloseWithOK)
    ON_BN_CLICKED(IDC_TW_PROFILE_WINDOWS_AUTH, OnWindowsAuth)
    ON_BN_CLICKED(IDC_TW_PROFILE_SQL_AUTH, OnSqlServerAuth)
    ON_BN_CLICKED(IDC_TW_PROFILE_AUTO_CONNECT, OnAutoConnect)
    ON_BN_CLICKED(IDC_TW_PROFILE_LOCK, OnConnectLock)
    ON_BN_CLICKED(IDC_TW_PROFILE_DEFAULT, OnDefaultDisplay)
    ON_BN_CLICKED(IDC_TW_PROFILE_BROWSE, OnBrowseServer)
    ON_EN_CHANGE(IDC_TW_PROFILE_NICKNAME, OnNickNameChange)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TW_PROFILE_LIST, OnProfileSelected)
END_MESSAGE_MAP()

namespace {

// Command id passed to GetCommandButtons to find the toolbar combo boxes whose database names are
// offered here.
constexpr UINT kProfilesDatabaseBox = 32854;

// Two rows describe a similar connection: same server, database and
// authentication, and for a server login the same user.
BOOL ProfilesAreSimilar(const CProfileRow& row, const CProfileRow& typed)
{
    // Names are compared with case here, so "(local)" and "(LOCAL)" are not similar, unlike the
    // no-case comparison made after a logon.
    if (row.m_ServerName != typed.m_ServerName || row.m_DatabaseName != typed.m_DatabaseName ||
        row.m_Identified != typed.m_Identified)
        return FALSE;
    // Under Windows authentication the user name is not compared.
    return typed.m_Identified || row.m_UserName == typed.m_UserName;
}

}  // namespace

CLogonHistoryDlg::CLogonHistoryDlg(CWnd* pParent) : CKtvPDialog(IDD_TW_PROFILES, pParent)
{
    ::InitCommonControls();
    // Made once and reused by every handler, which opens and closes it around each use.
    m_pProfiles.CreateInstance("ADODB.Recordset");
}

CLogonHistoryDlg::~CLogonHistoryDlg() { CloseProfiles(); }

void CLogonHistoryDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_PROFILE_BROWSE, m_BrowseButton);
    DDX_Control(pDX, IDC_TW_PROFILE_LIST, m_ProfileList);
    DDX_Control(pDX, IDC_TW_PROFILE_DATABASE, m_DatabaseBox);
    DDX_Control(pDX, IDC_TW_PROFILE_SERVER, m_ServerBox);
    DDX_Text(pDX, IDC_TW_PROFILE_NICKNAME, m_NickName);
    // Each text is limited to 1024 characters, the width of the file's text fields.
    DDV_MaxChars(pDX, m_NickName, 1024);
    DDX_Text(pDX, IDC_TW_PROFILE_USER, m_UserName);
    DDV_MaxChars(pDX, m_UserName, 1024);
    DDX_CBString(pDX, IDC_TW_PROFILE_SERVER, m_ServerName);
    DDV_MaxChars(pDX, m_ServerName, 1024);
    DDX_Text(pDX, IDC_TW_PROFILE_PASSWORD, m_PasswordName);
    DDV_MaxChars(pDX, m_PasswordName, 1024);
    DDX_CBString(pDX, IDC_TW_PROFILE_DATABASE, m_DatabaseName);
    DDV_MaxChars(pDX, m_DatabaseName, 1024);
    // Only the checkboxes are exchanged; the authentication radio pair reaches m_Identified
    // through OnWindowsAuth and OnSqlServerAuth.
    DDX_Check(pDX, IDC_TW_PROFILE_SAVE_PASSWORD, m_SavePwd);
    DDX_Check(pDX, IDC_TW_PROFILE_AUTO_CONNECT, m_AutoConn);
    DDX_Check(pDX, IDC_TW_PROFILE_LOCK, m_Lock);
    DDX_Check(pDX, IDC_TW_PROFILE_DEFAULT, m_Default);
}

BOOL CLogonHistoryDlg::OnInitDialog()
{
    // The base OnInitDialog runs the first data exchange, which sets the nickname text; m_bShowing
    // keeps the resulting change message out of OnNickNameChange.
    m_bShowing = TRUE;
    CKtvPDialog::OnInitDialog();
    m_bShowing = FALSE;
    m_pMainFrame = AfxGetMainWnd();

    // The databases the current-database box offers, without its refresh entry.
    CObList buttons;
    // Only the first combo box found is copied; the break ends the walk after it.
    if (CKtvPToolBar::GetCommandButtons(kProfilesDatabaseBox, buttons) > 0) {
        for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
            auto* pBox = DYNAMIC_DOWNCAST(CKtvPToolbarComboBoxButton, buttons.GetNext(pos));
            if (pBox == nullptr)
                continue;
            for (int i = 0; i < pBox->GetCount(); i++) {
                if (CString(pBox->GetItem(i)) != "<Refresh>")
                    m_DatabaseBox.AddString(pBox->GetItem(i));
            }
            break;
        }
    }

    CreateToolBar();
    CenterWindow();
    SendDlgItemMessage(IDC_TW_PROFILE_USER, EM_LIMITTEXT, 9999, 0);

    m_ProfileList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    CRect rectList;
    m_ProfileList.GetClientRect(rectList);
    // One column, as wide as the list, holds the nickname.
    m_ProfileList.InsertColumn(0, "Nickname", LVCFMT_CENTER, rectList.Width());

    m_BrowseButton.SetImage(IDB_TW_SERVER_BROWSE, IDB_TW_SERVER_BROWSE, 0);
    m_BrowseButton.SetWindowText("");

    // FillProfileList puts the first row's values into the members, and ShowMembers then pushes
    // them to the controls.
    FillProfileList();
    ShowMembers();
    return TRUE;
}

void CLogonHistoryDlg::CreateToolBar()
{
    // If the toolbar cannot be made or loaded, the dialog goes on without it.
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, 0xE800) ||
        !m_wndToolBar.LoadToolBar(IDR_TW_PROFILES_BAR))
        return;
    m_wndToolBar.SetOwner(this);
    // Commands go straight to this dialog, whose message map handles them.
    m_wndToolBar.m_bRouteCommandsViaFrame = FALSE;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & ~(CBRS_BORDER_ANY | CBRS_GRIPPER));
    const CSize size = m_wndToolBar.CalcFixedLayout(FALSE, TRUE);
    CRect rectFrame;
    GetDlgItem(IDC_TW_PROFILE_BAR_FRAME)->GetWindowRect(rectFrame);
    ScreenToClient(rectFrame);
    // The bar is placed at the top-left of the frame control, at its own calculated size.
    m_wndToolBar.SetWindowPos(nullptr, rectFrame.left, rectFrame.top, size.cx, size.cy,
                              SWP_NOACTIVATE | SWP_NOZORDER);
}

void CLogonHistoryDlg::CloseProfiles()
{
    // Any _com_error is swallowed, so this can be called from the destructor and from catch
    // blocks.
    try {
        CProfileFile::Close(m_pProfiles);
    } catch (const _com_error&) {
    }
}

void CLogonHistoryDlg::ShowMembers()
{
    m_bShowing = TRUE;
    // Setting the nickname text fires EN_CHANGE; the flag makes OnNickNameChange skip it.
    UpdateData(FALSE);
    m_bShowing = FALSE;
}

void CLogonHistoryDlg::FillProfileList()
{
    try {
        CProfileFile::Open(m_pProfiles);
        BOOL bFirst = TRUE;
        // visit always answers FALSE, so Find walks every row, adding one entry per row in file
        // order; only the first row is shown.
        CProfileFile::Find(m_pProfiles, [&](const CProfileRow& row) {
            m_ProfileList.InsertItem(m_ProfileList.GetItemCount(), row.m_NickName);
            if (bFirst)
                ShowProfile(row);
            bFirst = FALSE;
            return FALSE;
        });
    } catch (const _com_error& error) {
        AfxMessageBox(CProfileFile::ErrorText(error), MB_OK | MB_ICONEXCLAMATION);
    }
    // The file is closed whether or not reading failed; after an error the list keeps the rows
    // read before it.
    CloseProfiles();
    // Selecting entry 0 sends LVN_ITEMCHANGED, so OnProfileSelected reads that row again and
    // applies the switch rules.
    if (m_ProfileList.GetItemCount() > 0)
        SelectEntry(0);
}

void CLogonHistoryDlg::ShowProfile(const CProfileRow& row)
{
    m_NickName = row.m_NickName;
    m_ServerName = row.m_ServerName;
    m_DatabaseName = row.m_DatabaseName;
    m_UserName = row.m_UserName;
    m_PasswordName = row.m_PasswordName;
    CheckRadioButton(IDC_TW_PROFILE_WINDOWS_AUTH, IDC_TW_PROFILE_SQL_AUTH,
                     row.m_Identified ? IDC_TW_PROFILE_WINDOWS_AUTH : IDC_TW_PROFILE_SQL_AUTH);
    // OnWindowsAuth reads the radio just set, so m_Identified and the enabled user controls follow
    // the row.
    OnWindowsAuth();
    m_Default = row.m_Default;
    m_AutoConn = row.m_AutoConn;
    m_SavePwd = row.m_SavePwd;
    m_Lock = row.m_Lock;
}

// -1 when nothing is selected.
int CLogonHistoryDlg::SelectedEntry() const { return m_ProfileList.GetNextItem(-1, LVNI_SELECTED); }

void CLogonHistoryDlg::SelectEntry(int nItem)
{
    m_ProfileList.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_ProfileList.EnsureVisible(nItem, FALSE);
}

void CLogonHistoryDlg::OnProfileSelected(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int nSelected = SelectedEntry();
    // LVN_ITEMCHANGED also arrives on deselection; with nothing selected there is nothing to show.
    if (m_ProfileList.GetItemCount() == 0 || nSelected < 0)
        return;
    // The row is found by the entry's text, so an entry with no row in the file leaves the fields
    // as they are.
    const CString key = m_ProfileList.GetItemText(nSelected, 0);
    try {
        CProfileFile::Open(m_pProfiles);
        CProfileFile::Find(m_pProfiles, [&](const CProfileRow& row) {
            if (!CProfileFile::SameNickName(row.m_NickName, key))
                return FALSE;
            // Values go to the members, the members go to the controls, and then the switch rules
            // run on the controls and write back.
            ShowProfile(row);
            ShowMembers();
            ApplySwitchRules();
            return TRUE;
        });
    } catch (const _com_error& error) {
        AfxMessageBox(CProfileFile::ErrorText(error), MB_OK | MB_ICONEXCLAMATION);
    }
    CloseProfiles();
}

void CLogonHistoryDlg::EnableUserControls(BOOL bEnable)
{
    for (int nID : {IDC_TW_PROFILE_USER, IDC_TW_PROFILE_PASSWORD, IDC_TW_PROFILE_SAVE_PASSWORD}) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
    }
}

void CLogonHistoryDlg::OnWindowsAuth()
{
    const BOOL bChecked = IsDlgButtonChecked(IDC_TW_PROFILE_WINDOWS_AUTH) == BST_CHECKED;
    EnableUserControls(!bChecked);
    // The members follow the radio pair here, since DoDataExchange does not exchange it.
    m_Identified = bChecked;
}

void CLogonHistoryDlg::OnSqlServerAuth()
{
    const BOOL bChecked = IsDlgButtonChecked(IDC_TW_PROFILE_SQL_AUTH) == BST_CHECKED;
    EnableUserControls(bChecked);
    m_Identified = !bChecked;
}

void CLogonHistoryDlg::OnAutoConnect()
{
    // Only checking the box acts; unchecking it leaves the other boxes alone.
    if (IsDlgButtonChecked(IDC_TW_PROFILE_AUTO_CONNECT) != BST_CHECKED)
        return;
    CheckDlgButton(IDC_TW_PROFILE_DEFAULT, BST_UNCHECKED);
    CheckDlgButton(IDC_TW_PROFILE_LOCK, BST_UNCHECKED);
    // Connecting unseen needs the password.
    if (IsDlgButtonChecked(IDC_TW_PROFILE_SQL_AUTH) == BST_CHECKED)
        CheckDlgButton(IDC_TW_PROFILE_SAVE_PASSWORD, BST_CHECKED);
}

void CLogonHistoryDlg::OnConnectLock()
{
    if (IsDlgButtonChecked(IDC_TW_PROFILE_LOCK) != BST_CHECKED)
        return;
    CheckDlgButton(IDC_TW_PROFILE_DEFAULT, BST_UNCHECKED);
    CheckDlgButton(IDC_TW_PROFILE_AUTO_CONNECT, BST_UNCHECKED);
}

void CLogonHistoryDlg::OnDefaultDisplay()
{
    if (IsDlgButtonChecked(IDC_TW_PROFILE_DEFAULT) != BST_CHECKED)
        return;
    CheckDlgButton(IDC_TW_PROFILE_AUTO_CONNECT, BST_UNCHECKED);
    CheckDlgButton(IDC_TW_PROFILE_LOCK, BST_UNCHECKED);
}

void CLogonHistoryDlg::ApplySwitchRules()
{
    // In this order Default takes precedence over Lock, and Lock over Auto connect: a row with all
    // three set ends with only Default checked.
    OnDefaultDisplay();
    OnConnectLock();
    OnAutoConnect();
    // The members follow the boxes, so a later showing keeps what the rules left.
    m_Default = IsDlgButtonChecked(IDC_TW_PROFILE_DEFAULT) == BST_CHECKED;
    m_AutoConn = IsDlgButtonChecked(IDC_TW_PROFILE_AUTO_CONNECT) == BST_CHECKED;
    m_Lock = IsDlgButtonChecked(IDC_TW_PROFILE_LOCK) == BST_CHECKED;
    m_SavePwd = IsDlgButtonChecked(IDC_TW_PROFILE_SAVE_PASSWORD) == BST_CHECKED;
}

void CLogonHistoryDlg::OnNickNameChange()
{
    if (m_bShowing)
        return;
    UpdateData(TRUE);
    // With nothing selected and an empty list, typing makes the first entry; with entries but none
    // selected, the text goes to no entry.
    if (SelectedEntry() < 0) {
        if (m_ProfileList.GetItemCount() != 0)
            return;
        OnNewProfile();
    }
    const int nSelected = SelectedEntry();
    if (nSelected >= 0)
        m_ProfileList.SetItemText(nSelected, 0, m_NickName);
}

void CLogonHistoryDlg::OnNewProfile()
{
    // The new entry is blank and has no row until OnSaveProfile stores it under the typed
    // nickname.
    const int nItem = m_ProfileList.InsertItem(m_ProfileList.GetItemCount(), "");
    SelectEntry(nItem);
}

void CLogonHistoryDlg::OnDeleteProfile()
{
    const int nSelected = SelectedEntry();
    if (m_ProfileList.GetItemCount() == 0 || nSelected < 0)
        return;
    const CString key = m_ProfileList.GetItemText(nSelected, 0);
    try {
        CProfileFile::Open(m_pProfiles);
        // Only the first row with a matching nickname is deleted, and Save runs even when none
        // matched.
        if (CProfileFile::Find(m_pProfiles,
                               [&](const CProfileRow& row) { return CProfileFile::SameNickName(row.m_NickName, key); }))
            m_pProfiles->Delete(ADODB::adAffectCurrent);
        CProfileFile::Save(m_pProfiles);
    } catch (const _com_error& error) {
        // The profile is still in the file: its entry stays too.
        CloseProfiles();
        AfxMessageBox("The profile could not be deleted: " + CProfileFile::ErrorText(error), MB_OK | MB_ICONSTOP);
        return;
    }
    CloseProfiles();
    // The entry is removed only after the file was saved without error.
    m_ProfileList.DeleteItem(nSelected);
    // The fields never go on showing a profile that is gone: the entry that
    // took its place is shown, or nothing when the list is empty.
    if (const int nCount = m_ProfileList.GetItemCount(); nCount > 0) {
        // Deleting index 1 of 3 selects the entry that moved up to 1; deleting index 2 of 3 leaves
        // 2 entries and selects min(2, 1) = 1.
        SelectEntry(std::min(nSelected, nCount - 1));
    } else {
        ShowProfile(CProfileRow{});
        ShowMembers();
    }
}

void CLogonHistoryDlg::OnSaveProfile()
{
    // Failed validation, such as a text over 1024 characters, stops the save.
    if (!UpdateData(TRUE))
        return;
    const int nSelected = SelectedEntry();
    if (nSelected < 0)
        return;
    // The key is the list entry's text trimmed, which OnNickNameChange keeps equal to the nickname
    // box.
    const CString key = CProfileFile::NickNameKey(m_ProfileList.GetItemText(nSelected, 0));
    if (key.IsEmpty()) {
        AfxMessageBox("Input nickname,please!", MB_OK);
        return;
    }
    CProfileRow typed;
    typed.m_NickName = key;
    typed.m_ServerName = m_ServerName;
    typed.m_DatabaseName = m_DatabaseName;
    typed.m_UserName = m_UserName;
    // The password is kept only where the user asked for it.
    typed.m_PasswordName = m_SavePwd ? m_PasswordName : CString();
    typed.m_Identified = m_Identified;
    typed.m_Default = m_Default;
    typed.m_AutoConn = m_AutoConn;
    typed.m_SavePwd = m_SavePwd;
    typed.m_Lock = m_Lock;
    try {
        CProfileFile::Open(m_pProfiles);
        // The entry's nickname and the rows' are compared by one rule, so a
        // profile found once is found by every later Save too.
        if (CProfileFile::Find(m_pProfiles,
                               [&](const CProfileRow& row) { return CProfileFile::SameNickName(row.m_NickName, key); })) {
            // Find left the cursor on the matching row, so Write overwrites it, switches included.
            CProfileFile::Write(m_pProfiles, typed);
        } else {
            BOOL bSimilar = FALSE;
            // visit answers FALSE, so every row is checked; the similarity question is asked only
            // for a new nickname.
            CProfileFile::Find(m_pProfiles, [&](const CProfileRow& row) {
                bSimilar = bSimilar || ProfilesAreSimilar(row, typed);
                return FALSE;
            });
            if (bSimilar && AfxMessageBox("Similar connection has been existed,will you be sure of create other connect?",
                                          MB_YESNO) != IDYES) {
                // Declining closes the file unchanged.
                CloseProfiles();
                return;
            }
            CProfileFile::Append(m_pProfiles, typed);
        }
        // One Save writes the file for both the update and the append.
        CProfileFile::Save(m_pProfiles);
    } catch (const _com_error& error) {
        CloseProfiles();
        AfxMessageBox("The profile could not be saved: " + CProfileFile::ErrorText(error), MB_OK | MB_ICONSTOP);
        return;
    }
    CloseProfiles();
}

void CLogonHistoryDlg::MoveEntry(int nBy)
{
    const int nSelected = SelectedEntry();
    if (nSelected < 0) {
        AfxMessageBox("Select a row in the list,please!", MB_OK);
        return;
    }
    const CString text = m_ProfileList.GetItemText(nSelected, 0);
    // Only the list entry moves; the file's row order stays, so the next FillProfileList shows
    // file order again.
    const int nTarget = nSelected + nBy;
    // Blank entries, and moves past either end of the list, are ignored.
    if (text.IsEmpty() || nTarget < 0 || nTarget >= m_ProfileList.GetItemCount())
        return;
    m_ProfileList.DeleteItem(nSelected);
    // The entry is reinserted at the target and selected, which fires OnProfileSelected for it.
    SelectEntry(m_ProfileList.InsertItem(nTarget, text));
}

void CLogonHistoryDlg::OnMoveUp() { MoveEntry(-1); }

void CLogonHistoryDlg::OnMoveDown() { MoveEntry(1); }

void CLogonHistoryDlg::OnBrowseServer()
{
    // Emptied first, so a failed listing leaves only the names added before the error.
    m_ServerBox.ResetContent();
    try {
        ListAvailableServers([this](LPCTSTR name) { m_ServerBox.AddString(name); });
    } catch (const _com_error& error) {
        AfxMessageBox(ComErrorDescription(error), MB_OK);
    }
    if (m_ServerBox.GetCount() > 0)
        m_ServerBox.SetCurSel(0);
}

void CLogonHistoryDlg::OnOK()
{
    // The controls are read and the selected entry saved; a failed or declined save still ends the
    // dialog with IDOK.
    UpdateData(TRUE);
    CloseProfiles();
    OnSaveProfile();
    EndDialog(IDOK);
}

// Ends the dialog with IDOK without saving the fields.
void CLogonHistoryDlg::OnCloseWithOK() { EndDialog(IDOK); }
