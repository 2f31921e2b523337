/*
 * Scripts a database server's objects into files in a working folder and commits them, through a
 * wizard of six tab pages inside one dialog. The pages (connection, databases, owners, object
 * kinds, script options, project folder) live in a CSourceControlWizard tab window. Each move to a
 * tab goes through CSourceControlWizardDlg::PreparePage first, which logs on again when the
 * connection page changed and fills the owners list. Finish runs PutUnderSourceControl. It checks
 * the choices, then uses PlanScripts to script and weigh every write and removal in a ScriptPlan
 * without touching a file. Then it asks about hand-edited files, writes and removes, and runs add
 * and commit through sc::Run. The project page reads the folder's changed files on a detached
 * thread and matches each reply to its request by a counter.
 */
#include "scripts/SourceControlWizard.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "scripts/PutScripts.h"
#include "session/ServerListDlg.h"

namespace sourcecontrol {

// Builds the bit mask handed to Script from the page's switches, each switch OR-ing in its own
// flags; with only creates and primaryKey on the mask is
// kScriptPrimaryObject|kScriptTriggers|kScriptDriPrimaryKey|kScriptDriUniqueKeys.
long ScriptOptions::Flags() const
{
    long flags = 0;
    flags |= drops ? long(kScriptDrops) : 0L;
    flags |= creates ? long(kScriptPrimaryObject | kScriptTriggers) : 0L;
    flags |= privileges ? long(kScriptObjectPermissions) : 0L;
    // A table's unique keys come with its primary key: the page offers no
    // switch of their own, and a rebuilt table without them takes duplicates.
    flags |= primaryKey ? long(kScriptDriPrimaryKey | kScriptDriUniqueKeys) : 0L;
    flags |= foreignKeys ? long(kScriptDriForeignKeys) : 0L;
    flags |= defaults ? long(kScriptDriDefaults) : 0L;
    flags |= checks ? long(kScriptDriChecks) : 0L;
    // kScriptNoDRI goes in only when none of the four constraint switches is on; any one of them
    // keeps it out.
    if (!primaryKey && !foreignKeys && !defaults && !checks)
        flags |= kScriptNoDRI;
    return flags;
}

// ChosenKinds maps the Objects page's checked labels back to kinds by comparing with these
// strings, so each kind needs its own label. Function, and any value outside the cases, falls
// through to the last label.
const char* ObjectKindLabel(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Table: return "Tables";
    case ObjectKind::View: return "Views";
    case ObjectKind::Procedure: return "Stored Procedures";
    case ObjectKind::Default: return "Defaults";
    case ObjectKind::Rule: return "Rules";
    case ObjectKind::Type: return "User-Defined Data Types";
    case ObjectKind::Function: break;
    }
    return "User-Defined Functions";
}

// The rank goes with each object into sc::RunOrder; Procedure, and any value outside the cases,
// gets 6.
int ObjectKindRank(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Default: return 0;
    case ObjectKind::Rule: return 1;
    case ObjectKind::Type: return 2;
    case ObjectKind::Table: return 3;
    case ObjectKind::Function: return 4;
    case ObjectKind::View: return 5;
    case ObjectKind::Procedure: break;
    }
    return 6;
}

// Owner "dbo" and name "a/b" give "dbo.a_b.sql"; only '/' is replaced, every other character is
// kept.
std::string ScriptFileName(const std::string& owner, const std::string& name)
{
    std::string file = owner + "." + name + ".sql";
    for (char& c : file)
        if (c == '/')
            c = '_';
    return file;
}

// Turns every line break into CRLF: a lone CR, a lone LF and a CRLF pair each become one CRLF, so
// "a\nb\r\nc\rd" gives "a\r\nb\r\nc\r\nd". The reserve allows one extra byte for every sixteen.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Skipping the LF after a CR keeps a CRLF pair from becoming two breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                i++;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace sourcecontrol

namespace sc = sourcecontrol;

namespace {

// Empty when the dialog has no control of that id.
CString DlgItemText(const CWnd* pDlg, UINT nID)
{
    CString text;
    if (CWnd* pItem = pDlg->GetDlgItem(nID))
        pItem->GetWindowText(text);
    return text;
}

// An indeterminate box counts as unchecked.
BOOL IsButtonChecked(const CWnd* pDlg, UINT nID)
{
    return ::SendMessage(::GetDlgItem(pDlg->GetSafeHwnd(), nID), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetButtonChecked(CWnd* pDlg, UINT nID, BOOL bChecked)
{
    ::SendMessage(::GetDlgItem(pDlg->GetSafeHwnd(), nID), BM_SETCHECK, bChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Walks up from the page itself through its parents and stops at the first wizard dialog; null
// when there is none.
CSourceControlWizardDlg* WizardDialogOf(CWnd* pPage)
{
    for (CWnd* pWnd = pPage; pWnd != nullptr; pWnd = pWnd->GetParent())
        if (auto* pDlg = dynamic_cast<CSourceControlWizardDlg*>(pWnd))
            return pDlg;
    return nullptr;
}

// A null _bstr_t gives an empty string rather than a null char pointer.
std::string Utf8(const _bstr_t& text)
{
    const char* chars = static_cast<const char*>(text);
    return chars != nullptr ? chars : "";
}

}  // namespace

// --- Connections ---

BEGIN_MESSAGE_MAP(CScConnectionsPage, CKtvPDialog)
    ON_LBN_SELCHANGE(IDC_SERVERS, OnSelectServer)
    ON_BN_CLICKED(IDC_WINDOWS_AUTH, OnAuthentication)
    ON_BN_CLICKED(IDC_SQL_AUTH, OnAuthentication)
    ON_EN_CHANGE(IDC_USER, OnEditChange)
    ON_EN_CHANGE(IDC_PASSWORD, OnEditChange)
    ON_BN_CLICKED(IDC_TEST, OnTest)
END_MESSAGE_MAP()

BOOL CScConnectionsPage::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    m_wndServers.SubclassDlgItem(IDC_SERVERS, this);
    // A failed server listing is reported, but the page still opens with whatever names were added
    // before the error.
    try {
        ListAvailableServers([this](LPCTSTR name) { m_wndServers.AddString(name); });
    } catch (const _com_error& error) {
        AfxMessageBox(ComErrorDescription(error), MB_OK | MB_ICONEXCLAMATION);
    }
    if (m_wndServers.GetCount() > 0) {
        m_wndServers.SetCurSel(0);
        m_wndServers.GetText(0, m_strServer);
    }
    SetButtonChecked(this, IDC_WINDOWS_AUTH, TRUE);
    // Besides disabling the user and password boxes for Windows log-on, this sets m_bChanged, so
    // the first move to a later page logs on.
    OnAuthentication();
    return TRUE;
}

BOOL CScConnectionsPage::IsSqlAuthentication() const { return IsButtonChecked(this, IDC_SQL_AUTH); }
CString CScConnectionsPage::User() const { return DlgItemText(this, IDC_USER); }
CString CScConnectionsPage::Password() const { return DlgItemText(this, IDC_PASSWORD); }

void CScConnectionsPage::OnSelectServer()
{
    const int nSel = m_wndServers.GetCurSel();
    if (nSel < 0)
        return;
    CString server;
    m_wndServers.GetText(nSel, server);
    // Picking the server already chosen does not mark the page changed, so it forces no new
    // log-on.
    if (server != m_strServer) {
        m_strServer = server;
        m_bChanged = TRUE;
    }
}

void CScConnectionsPage::OnAuthentication()
{
    const BOOL bSql = IsSqlAuthentication();
    for (UINT nID : {IDC_USER, IDC_PASSWORD})
        if (CWnd* pEdit = GetDlgItem(nID))
            pEdit->EnableWindow(bSql);
    // Each click on either radio button marks the page changed, even when the choice stays the
    // same.
    m_bChanged = TRUE;
}

void CScConnectionsPage::OnEditChange() { m_bChanged = TRUE; }

void CScConnectionsPage::OnTest()
{
    CSourceControlWizardDlg* pWizard = WizardDialogOf(this);
    // Connect(TRUE) logs on again even when nothing changed; its failures are reported by Connect
    // itself.
    if (pWizard != nullptr && pWizard->Connect(TRUE))
        AfxMessageBox("Connected to \"" + m_strServer + "\".", MB_OK | MB_ICONINFORMATION);
}

// --- Databases, Ownerships, Objects ---

CScListPage::CScListPage(UINT nIDTemplate, UINT nListID, UINT nSelectID, UINT nDeselectID)
    : CScWizardPage(nIDTemplate), m_nListID(nListID), m_nSelectID(nSelectID), m_nDeselectID(nDeselectID)
{
}

BOOL CScListPage::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    // The list is a check list: CheckAll, SetEntries and CheckedEntries all work on its check
    // states.
    m_wndList.SubclassDlgItem(m_nListID, this);
    return TRUE;
}

BOOL CScListPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The Select and Deselect ids are given per instance, so they are matched here rather than in
    // the message map.
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (nID == m_nSelectID || nID == m_nDeselectID)) {
        CheckAll(nID == m_nSelectID);
        return TRUE;
    }
    return CKtvPDialog::OnCommand(wParam, lParam);
}

void CScListPage::CheckAll(BOOL bChecked)
{
    for (int i = 0; i < m_wndList.GetCount(); i++)
        m_wndList.SetCheck(i, bChecked ? BST_CHECKED : BST_UNCHECKED);
}

// Replaces the list's entries. An entry whose text was already listed keeps its check state, and a
// new one gets bCheckNew. Example: A checked and B unchecked, then entries B and C with bCheckNew
// TRUE give B unchecked and C checked. Entries with the same text share one state.
void CScListPage::SetEntries(const std::vector<CString>& entries, BOOL bCheckNew)
{
    std::set<std::string> had, checked;
    for (int i = 0; i < m_wndList.GetCount(); i++) {
        CString text;
        m_wndList.GetText(i, text);
        had.insert(std::string(text));
        if (m_wndList.GetCheck(i) == BST_CHECKED)
            checked.insert(std::string(text));
    }
    m_wndList.ResetContent();
    for (const CString& entry : entries) {
        const int nIndex = m_wndList.AddString(entry);
        const std::string key(entry);
        const BOOL bCheck = had.count(key) ? checked.count(key) != 0 : bCheckNew;
        m_wndList.SetCheck(nIndex, bCheck ? BST_CHECKED : BST_UNCHECKED);
    }
}

// The checked texts in list order; empty when nothing is checked.
std::vector<CString> CScListPage::CheckedEntries() const
{
    std::vector<CString> entries;
    for (int i = 0; i < m_wndList.GetCount(); i++) {
        if (m_wndList.GetCheck(i) != BST_CHECKED)
            continue;
        CString text;
        m_wndList.GetText(i, text);
        entries.push_back(text);
    }
    return entries;
}

// --- Options ---

BOOL CScOptionsPage::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    // The boxes start from a default-constructed ScriptOptions, so the page and Flags share one
    // set of defaults.
    const sc::ScriptOptions defaults;
    SetButtonChecked(this, IDC_PRIVILEGES, defaults.privileges);
    SetButtonChecked(this, IDC_DROPS, defaults.drops);
    SetButtonChecked(this, IDC_CREATES, defaults.creates);
    SetButtonChecked(this, IDC_PRIMARY_KEY, defaults.primaryKey);
    SetButtonChecked(this, IDC_FOREIGN_KEYS, defaults.foreignKeys);
    SetButtonChecked(this, IDC_DEFAULTS, defaults.defaults);
    SetButtonChecked(this, IDC_CHECKS, defaults.checks);
    return TRUE;
}

sc::ScriptOptions CScOptionsPage::Options() const
{
    sc::ScriptOptions options;
    options.privileges = IsButtonChecked(this, IDC_PRIVILEGES);
    options.drops = IsButtonChecked(this, IDC_DROPS);
    options.creates = IsButtonChecked(this, IDC_CREATES);
    options.primaryKey = IsButtonChecked(this, IDC_PRIMARY_KEY);
    options.foreignKeys = IsButtonChecked(this, IDC_FOREIGN_KEYS);
    options.defaults = IsButtonChecked(this, IDC_DEFAULTS);
    options.checks = IsButtonChecked(this, IDC_CHECKS);
    return options;
}

// --- every page ---

namespace {

// Whether a shown, enabled control of the page has the letter as its mnemonic.
bool PageHasMnemonic(const CWnd& page, WPARAM letter)
{
    // Only the low byte of the key is compared, and both sides are lowercased, so Alt+S and Alt+s
    // both match "&Save".
    const int wanted = std::tolower(static_cast<int>(letter & 0xFF));
    for (CWnd* pChild = page.GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        if (!pChild->IsWindowVisible() || !pChild->IsWindowEnabled())
            continue;
        CString text;
        pChild->GetWindowText(text);
        // The loop stops one short of the end, so a trailing '&' marks nothing.
        for (int i = 0; i + 1 < text.GetLength(); i++) {
            if (text[i] != '&')
                continue;
            if (text[i + 1] != '&' && std::tolower(static_cast<unsigned char>(text[i + 1])) == wanted)
                return true;
            i++;  // "&&" is a plain ampersand
        }
    }
    return false;
}

}  // namespace

BOOL CScWizardPage::PreTranslateMessage(MSG* pMsg)
{
    // The page would take these keys as its own and find nothing: the
    // wizard's buttons, its default button and its Cancel are not among its
    // controls.
    const BOOL bWizardsKey = (pMsg->message == WM_SYSCHAR && !PageHasMnemonic(*this, pMsg->wParam)) ||
                             (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN));
    // The root window is tried only when it is not the page itself; IsDialogMessage there lets the
    // wizard's buttons, default button and Cancel answer the key.
    if (bWizardsKey) {
        const HWND hWizard = ::GetAncestor(GetSafeHwnd(), GA_ROOT);
        if (hWizard != nullptr && hWizard != GetSafeHwnd() && ::IsDialogMessage(hWizard, pMsg))
            return TRUE;
    }
    return CKtvPDialog::PreTranslateMessage(pMsg);
}

// --- Project ---

BEGIN_MESSAGE_MAP(CScProjectPage, CKtvPDialog)
    ON_EN_CHANGE(IDC_FOLDER, OnFolderChange)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_CHANGES_READ, OnChangesRead)
    ON_NOTIFY(TVN_SELCHANGED, IDC_PROJECTS, OnSelectProject)
END_MESSAGE_MAP()

BOOL CScProjectPage::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    m_wndFolder.SubclassDlgItem(IDC_FOLDER, this);
    m_wndFolder.EnableFolderBrowseButton();
    // The project tree has no check boxes; picking a node only sets the path shown below it.
    m_wndProjects.Attach(this, IDC_PROJECTS, FALSE);
    m_wndFolder.SetWindowText(sc::Settings::Load().folder);
    FillProjects();
    return TRUE;
}

// Trims white space and trailing slashes but keeps a lone "/": "C:/work//" gives "C:/work", and
// "/" stays "/".
CString CScProjectPage::Folder() const
{
    CString folder = DlgItemText(this, IDC_FOLDER);
    folder.Trim();
    while (folder.GetLength() > 1 && folder.Right(1) == "/")
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

void CScProjectPage::FillProjects()
{
    // A change notice can come before the tree control exists; there is nothing to fill then.
    if (m_wndProjects.GetSafeHwnd() == nullptr)
        return;
    sc::Settings settings = sc::Settings::Load();
    settings.folder = Folder();
    m_wndProjects.DeleteAllItems();
    std::error_code error;
    // Each refill is a new request: a changed-files reply carrying an older number is dropped in
    // OnChangesRead.
    m_nFolderAsked++;
    // The timer starts again on each keystroke, so the changed files are read only once typing has
    // paused for kReadChangesPause.
    KillTimer(kReadChangesTimer);
    // A folder that is empty or not a directory leaves the tree empty and starts no read.
    if (!settings.folder.IsEmpty() && std::filesystem::is_directory(std::string(settings.folder), error)) {
        // The tree is filled without reading changes so it shows at once; the slow status read
        // comes later from the timer.
        m_wndProjects.Fill(settings, TRUE, FALSE);
        SetTimer(kReadChangesTimer, kReadChangesPause, nullptr);
    }
    SetDlgItemText(IDC_PATH, "$/");
}

void CScProjectPage::OnFolderChange() { FillProjects(); }

void CScProjectPage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kReadChangesTimer) {
        CKtvPDialog::OnTimer(nIDEvent);
        return;
    }
    // The timer fires once per request: it is stopped at its first tick.
    KillTimer(kReadChangesTimer);
    ReadChangesLater();
}

void CScProjectPage::ReadChangesLater()
{
    sc::Settings settings = sc::Settings::Load();
    settings.folder = Folder();
    const HWND hPage = GetSafeHwnd();
    // The worker takes copies of the settings, window handle and request number, and touches no
    // member of the page.
    const unsigned nAsked = m_nFolderAsked;
    // The worker owns copies only; a page gone by its reply drops it.
    std::thread([hPage, nAsked, settings] {
        auto* pChanged = new std::vector<std::string>(sc::ChangedFiles(settings));
        // When the post fails the reply has no receiver, so the worker frees the vector itself;
        // otherwise the page owns it.
        if (!::PostMessage(hPage, WM_CHANGES_READ, nAsked, reinterpret_cast<LPARAM>(pChanged)))
            delete pChanged;
    }).detach();
}

LRESULT CScProjectPage::OnChangesRead(WPARAM wParam, LPARAM lParam)
{
    // The unique_ptr frees the vector whether or not it is used.
    std::unique_ptr<std::vector<std::string>> changed(reinterpret_cast<std::vector<std::string>*>(lParam));
    // Example: folder A is asked as request 1 and folder B as request 2 before A's reply arrives;
    // A's reply carries 1 and is dropped.
    if (static_cast<unsigned>(wParam) == m_nFolderAsked && m_wndProjects.GetSafeHwnd() != nullptr)
        m_wndProjects.SetChanged(std::move(*changed));
    return 0;
}

void CScProjectPage::OnDestroy()
{
    KillTimer(kReadChangesTimer);
    // Replies still on their way find no page.
    m_nFolderAsked++;
    MSG msg;
    // Replies already queued are pulled out and freed here, since their handler will not run
    // again.
    while (::PeekMessage(&msg, GetSafeHwnd(), WM_CHANGES_READ, WM_CHANGES_READ, PM_REMOVE))
        delete reinterpret_cast<std::vector<std::string>*>(msg.lParam);
    CKtvPDialog::OnDestroy();
}

void CScProjectPage::OnSelectProject(NMHDR*, LRESULT* pResult)
{
    const HTREEITEM hNode = m_wndProjects.GetSelectedItem();
    // With nothing selected the path falls back to the root "$/".
    SetDlgItemText(IDC_PATH, hNode != nullptr ? sc::NodeProjectPath(m_wndProjects, hNode) : CString("$/"));
    *pResult = 0;
}

CString CScProjectPage::ProjectPath() const
{
    // The path shown below the tree, or "$/" when that is empty.
    CString path = DlgItemText(this, IDC_PATH);
    if (path.IsEmpty())
        path = "$/";
    // A file chosen in the tree puts the scripts beside it, in its project.
    sc::Settings settings;
    settings.folder = Folder();
    std::error_code error;
    if (!settings.folder.IsEmpty() &&
        std::filesystem::is_regular_file(std::string(sc::ProjectFolder(settings, path)), error)) {
        // "$/db/dbo.t.sql" gives "$/db"; a file just under the root, "$/x.sql", gives "$", which
        // becomes "$/" again.
        path = path.Left(path.ReverseFind('/'));
        if (path == "$")
            path = "$/";
    }
    // The name of a project to create is trimmed of spaces and then of slashes: "$/db" with "
    // /new/ " gives "$/db/new".
    CString create = DlgItemText(this, IDC_CREATE_PROJECT);
    create.Trim();
    create.Trim('/');
    if (!create.IsEmpty()) {
        if (path.Right(1) != "/")
            path += "/";
        path += create;
    }
    return path;
}

// --- the wizard's tab window ---

BEGIN_MESSAGE_MAP(CSourceControlWizard, CKtvPTabWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CSourceControlWizard::CSourceControlWizard()
    : m_Databases(203, 3099, 3218, 3217), m_Ownerships(679, 3209, 3215, 3216), m_Objects(205, 3098, 3211, 3212)
{
}

int CSourceControlWizard::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Any page that fails to be created fails the whole window.
    if (CKtvPTabWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    struct PageOf {
        CKtvPDialog* page;
        UINT nID;
        const char* label;
    } pages[] = {
        {&m_Connections, CScConnectionsPage::IDD, "Connections"}, {&m_Databases, 203, "Databases"},
        {&m_Ownerships, 679, "Ownerships"},   {&m_Objects, 205, "Objects"},
        {&m_Options, CScOptionsPage::IDD, "Options"},  {&m_Project, CScProjectPage::IDD, "Project"},
    };
    // The tab positions follow this array, and PreparePage and ShowPageButtons compare them with
    // kDatabases, kOwnerships and kPageCount.
    for (const PageOf& page : pages) {
        if (!page.page->Create(page.nID, this))
            return -1;
        AddTab(page.page, page.label, static_cast<UINT>(-1), FALSE);
    }
    return 0;
}

// PreparePage runs before the switch so a list is filled before it shows; the buttons then follow
// the tab that is actually active, which stays the old one if the switch is refused.
BOOL CSourceControlWizard::SetActiveTab(int iTab)
{
    auto* pDlg = dynamic_cast<CSourceControlWizardDlg*>(GetParent());
    if (pDlg != nullptr)
        pDlg->PreparePage(iTab);
    const BOOL bShown = CKtvPTabWnd::SetActiveTab(iTab);
    if (pDlg != nullptr)
        pDlg->ShowPageButtons(GetActiveTab());
    return bShown;
}

void CSourceControlWizard::PreviousPage()
{
    // Does nothing on the first page.
    if (GetActiveTab() > 0)
        SetActiveTab(GetActiveTab() - 1);
}

void CSourceControlWizard::NextPage()
{
    // Does nothing on the last page.
    if (GetActiveTab() < GetTabsNum() - 1)
        SetActiveTab(GetActiveTab() + 1);
}

// --- the wizard's dialog ---

BEGIN_MESSAGE_MAP(CSourceControlWizardDlg, CKtvPDialog)
    ON_BN_CLICKED(IDC_PREVIOUS, OnPrevious)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_BN_CLICKED(IDC_FINISH, OnFinish)
END_MESSAGE_MAP()

CSourceControlWizardDlg::CSourceControlWizardDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent) {}

CSourceControlWizardDlg::~CSourceControlWizardDlg()
{
    // Disconnects only after a log-on succeeded; an error on the way is swallowed.
    if (m_Server != nullptr && m_bConnected) {
        try {
            m_Server->DisConnect();
        } catch (const _com_error&) {
            // Nothing is left to tell: the wizard is gone.
        }
    }
}

BOOL CSourceControlWizardDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    CRect rect;
    // The tab window takes the place and size of the IDC_PLACE control.
    if (CWnd* pPlace = GetDlgItem(IDC_PLACE)) {
        pPlace->GetWindowRect(rect);
        ScreenToClient(rect);
    }
    if (!m_wndWizard.Create(CKtvPTabWnd::TABSTYLE_3D, rect, this, IDC_TABS, CKtvPTabWnd::LOCATION_TOP)) {
        AfxMessageBox("The wizard's pages could not be made.", MB_OK | MB_ICONERROR);
        // Without the pages the dialog cannot work, so it closes at once with IDABORT.
        EndDialog(IDABORT);
        return TRUE;
    }
    std::vector<CString> kinds;
    for (sc::ObjectKind kind : sc::kObjectKinds)
        kinds.push_back(sc::ObjectKindLabel(kind));
    // Every object kind starts checked.
    m_wndWizard.m_Objects.SetEntries(kinds, TRUE);
    m_wndWizard.SetActiveTab(CSourceControlWizard::kConnections);
    return TRUE;
}

// Previous is enabled except on the first page and Next except on the last; Finish is never
// disabled here. Enter goes to Next, or to Finish on the last page.
void CSourceControlWizardDlg::ShowPageButtons(int nPage)
{
    const BOOL bLast = nPage >= CSourceControlWizard::kPageCount - 1;
    const UINT nDefault = bLast ? IDC_FINISH : IDC_NEXT;
    // A button about to be disabled under the keyboard hands it to the
    // default one, or the keys would reach nothing.
    const HWND hFocus = ::GetFocus();
    const struct {
        UINT nID;
        BOOL bEnable;
    } buttons[] = {{IDC_PREVIOUS, nPage > 0}, {IDC_NEXT, !bLast}};
    for (const auto& button : buttons) {
        CWnd* pButton = GetDlgItem(button.nID);
        if (pButton == nullptr)
            continue;
        // Focus is moved before the disable, because a disabled button keeps the focus and
        // swallows keys.
        if (!button.bEnable && pButton->GetSafeHwnd() == hFocus)
            GotoDlgCtrl(GetDlgItem(nDefault));
        pButton->EnableWindow(button.bEnable);
    }
    SetDefID(nDefault);
}

void CSourceControlWizardDlg::OnPrevious() { m_wndWizard.PreviousPage(); }
void CSourceControlWizardDlg::OnNext() { m_wndWizard.NextPage(); }

BOOL CSourceControlWizardDlg::Connect(BOOL bAlways)
{
    CScConnectionsPage& page = m_wndWizard.m_Connections;
    // Already logged on with an unchanged page: no new log-on unless bAlways asks for one.
    if (m_bConnected && !page.m_bChanged && !bAlways)
        return TRUE;
    if (page.m_strServer.IsEmpty()) {
        AfxMessageBox("Choose a database server.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CWaitCursor wait;
    try {
        // The server object is created once and reused for every later log-on.
        if (m_Server == nullptr) {
            const HRESULT hr = m_Server.CreateInstance(SQLDMO::CLSID_SQLServer);
            if (FAILED(hr))
                _com_issue_error(hr);
        }
        const BOOL bSql = page.IsSqlAuthentication();
        // Windows log-on passes empty user and password strings with a secure login.
        m_Server->PutLoginSecure(bSql ? VARIANT_FALSE : VARIANT_TRUE);
        m_Server->Connect(_variant_t(static_cast<LPCTSTR>(page.m_strServer)),
                          _variant_t(bSql ? static_cast<LPCTSTR>(page.User()) : ""),
                          _variant_t(bSql ? static_cast<LPCTSTR>(page.Password()) : ""));
    } catch (const _com_error& error) {
        // m_bChanged stays set on failure, so the next move to a later page tries again.
        m_bConnected = FALSE;
        CString message = ComErrorDescription(error);
        if (message.IsEmpty())
            message = "Could not log on to \"" + page.m_strServer + "\".";
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_bConnected = TRUE;
    page.m_bChanged = FALSE;
    // A new log-on lists the server's databases afresh.
    std::vector<CString> names;
    try {
        SQLDMO::DatabasesPtr databases = m_Server->GetDatabases();
        // SQL-DMO collections count from 1.
        for (long i = 1; i <= databases->GetCount(); i++) {
            SQLDMO::_DatabasePtr database = databases->Item(_variant_t(i));
            // System databases are left out of the list.
            if (database->GetSystemObject() == VARIANT_FALSE)
                names.push_back(Utf8(database->GetName()).c_str());
        }
    } catch (const _com_error& error) {
        // A listing error is reported, but the log-on still counts: the list holds the names read
        // before the error.
        AfxMessageBox(ComErrorDescription(error), MB_OK | MB_ICONEXCLAMATION);
    }
    // New databases start unchecked; databases listed before keep their check state.
    m_wndWizard.m_Databases.SetEntries(names, FALSE);
    return TRUE;
}

std::set<sc::ObjectKind> CSourceControlWizardDlg::ChosenKinds() const
{
    std::set<sc::ObjectKind> kinds;
    // Each checked label is matched back to its kind through ObjectKindLabel.
    for (const CString& label : m_wndWizard.m_Objects.CheckedEntries())
        for (sc::ObjectKind kind : sc::kObjectKinds)
            if (label == sc::ObjectKindLabel(kind))
                kinds.insert(kind);
    return kinds;
}

template <class Fn>
void CSourceControlWizardDlg::ForEachObject(SQLDMO::_DatabasePtr database, const std::set<sc::ObjectKind>& kinds,
                                            Fn fn)
{
    // Calls fn for each non-system object of each kind in kinds. The object pointer is held by
    // item only while fn runs; a caller that keeps it must take its own reference.
    auto each = [&](sc::ObjectKind kind, auto collection) {
        // A kind not asked for, or a collection the server did not give, is skipped.
        if (!kinds.count(kind) || collection == nullptr)
            return;
        for (long i = 1; i <= collection->GetCount(); i++) {
            auto item = collection->Item(_variant_t(i));
            if (item->GetSystemObject() != VARIANT_FALSE)
                continue;
            fn(kind, Utf8(item->GetOwner()), Utf8(item->GetName()), static_cast<SQLDMO::_DBObject*>(item.GetInterfacePtr()));
        }
    };
    each(sc::ObjectKind::Table, database->GetTables());
    each(sc::ObjectKind::View, database->GetViews());
    each(sc::ObjectKind::Procedure, database->GetStoredProcedures());
    each(sc::ObjectKind::Default, database->GetDefaults());
    each(sc::ObjectKind::Rule, database->GetRules());
    // Functions and user-defined data types come from the _Database2 interface; when the database
    // object does not have it, the pointer is null and those kinds are skipped.
    SQLDMO::_Database2Ptr database2 = database;
    if (database2 != nullptr && kinds.count(sc::ObjectKind::Function))
        each(sc::ObjectKind::Function, database2->GetUserDefinedFunctions());
    if (database2 != nullptr && kinds.count(sc::ObjectKind::Type))
        each(sc::ObjectKind::Type, database2->GetUserDefinedDatatypes());
}

// The outcome of scripting, gathered before any file is touched. writes will be written, gone will
// be removed, and changed waits for the user's answer. scripts counts every script made, foreign
// keys included, but not the run order file.
struct CSourceControlWizardDlg::ScriptPlan {
    struct File {
        std::filesystem::path path;
        std::string text;
        // A script whose object is no longer in the database.
        bool gone = false;
    };
    std::vector<File> writes;
    // Scripts of dropped objects as the wizard last wrote them.
    std::vector<File> gone;
    // Files changed since the wizard last wrote them: the user decides.
    std::vector<File> changed;
    int scripts = 0;
};

namespace {

std::string FileText(const std::filesystem::path& path)
{
    // Read in binary so the text compares byte for byte with the CRLF text of the new scripts.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        throw std::runtime_error("\"" + path.string() + "\" could not be read.");
    return text.str();
}

// The pairs of ids of one query's rows.
void ReadNeeds(SQLDMO::_DatabasePtr database, const char* query, std::vector<std::pair<long, long>>& needs)
{
    SQLDMO::_QueryResultsPtr rows = database->ExecuteWithResults(query);
    for (long row = 1; row <= rows->GetRows(); row++)
        needs.emplace_back(rows->GetColumnLong(row, 1), rows->GetColumnLong(row, 2));
}

}  // namespace

void CSourceControlWizardDlg::PlanScripts(SQLDMO::_DatabasePtr database, const std::filesystem::path& folder,
                                          const std::set<sc::ObjectKind>& kinds, const std::set<std::string>& owners,
                                          const sc::ScriptOptions& options, const sc::Settings& settings,
                                          ScriptPlan& plan)
{
    namespace fs = std::filesystem;
    // Paths are made relative to this folder when asking LastPutText for a file's last checked-in
    // text.
    const fs::path workingFolder{std::string(settings.folder)};
    // A file that differs from its new text is replaced unasked only when
    // it is as the wizard last checked it in.
    auto weigh = [&](ScriptPlan::File file) {
        std::error_code error;
        if (fs::exists(file.path, error)) {
            const std::string now = FileText(file.path);
            if (now != file.text) {
                const auto last = sc::LastPutText(settings, file.path.lexically_relative(workingFolder).generic_string());
                if (!last || *last != now) {
                    plan.changed.push_back(std::move(file));
                    return;
                }
            }
        }
        plan.writes.push_back(std::move(file));
    };
    // Every object of the database, for the run order and to know which
    // files in the folder are of objects gone.
    struct Scripted {
        sc::ObjectKind kind;
        bool chosen;
        IUnknownPtr keep;
        SQLDMO::_DBObject* object;
    };
    // Every kind is listed, chosen or not, so the run order and the search for scripts of dropped
    // objects see every object; chosen marks the ones to script.
    const std::set<sc::ObjectKind> all(std::begin(sc::kObjectKinds), std::end(sc::kObjectKinds));
    std::vector<sc::OrderedObject> objects;
    std::vector<Scripted> scripted;
    ForEachObject(database, all, [&](sc::ObjectKind kind, const std::string& owner, const std::string& name,
                                     SQLDMO::_DBObject* object) {
        // A type's number is no object's id: its own sign keeps them apart.
        const long id = kind == sc::ObjectKind::Type ? -object->GetID() : object->GetID();
        objects.push_back({id, sc::ObjectKindRank(kind), sc::ScriptFileName(owner, name)});
        // objects and scripted are parallel: index i names the same object in both until foreign
        // keys are appended to objects below. keep holds a COM reference so object stays valid
        // after the callback.
        scripted.push_back({kind, kinds.count(kind) && owners.count(owner), IUnknownPtr(object), object});
    });
    std::vector<std::pair<long, long>> needs;
    // Each pair is (object, object it needs).
    ReadNeeds(database, "SELECT DISTINCT id, depid FROM sysdepends", needs);
    // What a table's or view's triggers need, the object needs.
    ReadNeeds(database, "SELECT DISTINCT o.parent_obj, d.depid FROM sysdepends d JOIN sysobjects o ON o.id = d.id "
                        "WHERE o.xtype = 'TR'", needs);
    struct Reference {
        long key, table, referred;
    };
    std::vector<Reference> references;
    SQLDMO::_QueryResultsPtr rows = database->ExecuteWithResults("SELECT constid, fkeyid, rkeyid FROM sysreferences");
    for (long row = 1; row <= rows->GetRows(); row++)
        references.push_back({rows->GetColumnLong(row, 1), rows->GetColumnLong(row, 2), rows->GetColumnLong(row, 3)});
    // The foreign-key references count as needs only for this first ordering.
    std::vector<std::pair<long, long>> allNeeds = needs;
    for (const Reference& reference : references)
        allNeeds.emplace_back(reference.table, reference.referred);
    // Tables whose keys refer round a circle cannot each be made after the
    // tables they refer to: one of them is made without its foreign keys,
    // which are added on their own once every table of the circle is there.
    std::set<long> keysApart;
    // Only needed when both tables and their foreign keys are scripted.
    if (options.creates && options.foreignKeys) {
        const std::vector<size_t> first = sc::RunOrder(objects, allNeeds);
        std::map<long, size_t> position;
        for (size_t at = 0; at < first.size(); at++)
            position[objects[first[at]].id] = at;
        // Example: A refers to B and B refers to A. If the first order puts A before B, the
        // reference A to B points forward, so A's foreign keys are made apart. A table that refers
        // to itself has equal positions and is never made apart.
        for (const Reference& reference : references)
            if (position.count(reference.table) && position.count(reference.referred) &&
                position[reference.table] < position[reference.referred])
                keysApart.insert(reference.table);
    }
    sc::ScriptOptions withoutKeys = options;
    withoutKeys.foreignKeys = false;
    std::set<std::string> chosenFiles;
    std::vector<sc::OrderedObject> keys;
    // Each script carries extended properties, has its line breaks made CRLF, is recorded as
    // chosen, counted, and weighed against the file already there.
    auto write = [&](const std::string& file, SQLDMO::_DBObject* object, long flags) {
        const std::string text =
            sc::WithCrLf(Utf8(object->Script(flags, vtMissing, sc::kScript2ExtendedProperties)));
        chosenFiles.insert(file);
        plan.scripts++;
        weigh({folder / file, text});
    };
    for (size_t i = 0; i < scripted.size(); i++) {
        const long id = objects[i].id;
        // A table not made apart, and any other object, is one script with the full flags.
        if (!keysApart.count(id)) {
            if (scripted[i].chosen)
                write(objects[i].file, scripted[i].object, options.Flags());
            continue;
        }
        if (scripted[i].chosen)
            write(objects[i].file, scripted[i].object, withoutKeys.Flags());
        // Only tables enter keysApart, since its ids come from the referring side of
        // sysreferences.
        SQLDMO::_TablePtr table(scripted[i].object);
        SQLDMO::KeysPtr tableKeys = table->GetKeys();
        for (long k = 1; k <= tableKeys->GetCount(); k++) {
            SQLDMO::_KeyPtr key = tableKeys->Item(_variant_t(k));
            if (key->GetType() != SQLDMO::SQLDMOKey_Foreign)
                continue;
            const std::string file = sc::ScriptFileName(Utf8(key->GetOwner()), Utf8(key->GetName()));
            // Every foreign key of the table is listed, even when the table is not chosen, so its
            // file is not taken for a dropped object's and the run order stays whole; it takes its
            // table's rank.
            keys.push_back({key->GetID(), objects[i].rank, file});
            if (scripted[i].chosen)
                write(file, key, options.Flags());
        }
    }
    for (const Reference& reference : references) {
        // A key kept inside its table makes the table wait for the table it refers to. A key made
        // apart waits for both tables instead, so the referring table no longer waits.
        if (!keysApart.count(reference.table)) {
            needs.emplace_back(reference.table, reference.referred);
            continue;
        }
        needs.emplace_back(reference.key, reference.table);
        needs.emplace_back(reference.key, reference.referred);
    }
    objects.insert(objects.end(), keys.begin(), keys.end());
    // The file of every object, chosen or not, foreign keys included.
    std::set<std::string> objectFiles;
    for (const sc::OrderedObject& object : objects)
        objectFiles.insert(object.file);
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        // Only the folder's own level is read; a listing error ends the loop with whatever was
        // found.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            const std::string file = entry.path().filename().string();
            if (!entry.is_regular_file(error) || entry.path().extension() != ".sql" || objectFiles.count(file))
                continue;
            // Only what the wizard wrote is its to remove.
            const auto last = sc::LastPutText(settings, entry.path().lexically_relative(workingFolder).generic_string());
            // A .sql file with no object that Put Scripts never put is left alone.
            if (!last)
                continue;
            ScriptPlan::File gone{entry.path(), std::string(), true};
            // The file as last put goes to gone; an edited one goes to changed, still marked gone,
            // for the user to decide.
            if (FileText(entry.path()) == *last)
                plan.gone.push_back(std::move(gone));
            else
                plan.changed.push_back(std::move(gone));
        }
    }
    std::string order;
    // The run order lists, in order, only the files chosen now or already in the folder, each on a
    // CRLF line.
    for (size_t at : sc::RunOrder(objects, needs)) {
        const std::string& file = objects[at].file;
        if (chosenFiles.count(file) || fs::exists(folder / file, error))
            order += file + "\r\n";
    }
    // The run order is weighed like a script, so a hand-edited one is asked about too; it is not
    // counted in scripts.
    weigh({folder / sc::kRunOrderFile, order});
}

void CSourceControlWizardDlg::PreparePage(int nPage)
{
    if (m_wndWizard.GetSafeHwnd() == nullptr)
        return;
    // Any move to the Databases page or later logs on again when the connection page changed;
    // Connect reports its own failure.
    if (nPage >= CSourceControlWizard::kDatabases && m_wndWizard.m_Connections.m_bChanged)
        Connect(FALSE);
    // Owners are read only for the Ownerships page and only when logged on.
    if (nPage != CSourceControlWizard::kOwnerships || !m_bConnected)
        return;
    // The owners of the chosen databases' objects of every kind.
    CWaitCursor wait;
    std::set<std::string> owners;
    const std::set<sc::ObjectKind> all(std::begin(sc::kObjectKinds), std::end(sc::kObjectKinds));
    try {
        // Owners come from objects of every kind, not only the chosen kinds, across all checked
        // databases.
        for (const CString& name : m_wndWizard.m_Databases.CheckedEntries())
            ForEachObject(m_Server->GetDatabases()->Item(_variant_t(static_cast<LPCTSTR>(name))), all,
                          [&](sc::ObjectKind, const std::string& owner, const std::string&, SQLDMO::_DBObject*) {
                              owners.insert(owner);
                          });
    } catch (const _com_error& error) {
        AfxMessageBox(ComErrorDescription(error), MB_OK | MB_ICONEXCLAMATION);
    }
    std::vector<CString> entries;
    for (const std::string& owner : owners)
        entries.push_back(owner.c_str());
    // Owners new to the list start checked; those listed before keep their state.
    m_wndWizard.m_Ownerships.SetEntries(entries, TRUE);
}

void CSourceControlWizardDlg::OnFinish()
{
    // The dialog stays open when the run stops, so the user can correct a choice and finish again.
    if (PutUnderSourceControl())
        EndDialog(IDOK);
}

BOOL CSourceControlWizardDlg::PutUnderSourceControl()
{
    namespace fs = std::filesystem;
    // m_Written lists only this run's writes, relative to the working folder.
    m_Written.clear();
    if (!Connect(FALSE))
        return FALSE;
    const std::vector<CString> databases = m_wndWizard.m_Databases.CheckedEntries();
    // Finished before the Ownerships page was shown: every owner of the chosen databases.
    if (!databases.empty() && m_wndWizard.m_Ownerships.m_wndList.GetCount() == 0)
        PreparePage(CSourceControlWizard::kOwnerships);
    const std::set<sc::ObjectKind> kinds = ChosenKinds();
    std::set<std::string> owners;
    for (const CString& owner : m_wndWizard.m_Ownerships.CheckedEntries())
        owners.insert(std::string(owner));
    const sc::ScriptOptions options = m_wndWizard.m_Options.Options();
    struct Missing {
        bool missing;
        const char* message;
        int page;
    } const missing[] = {
        {databases.empty(), "Choose at least one database.", CSourceControlWizard::kDatabases},
        {owners.empty(), "Choose at least one owner.", CSourceControlWizard::kOwnerships},
        {kinds.empty(), "Choose at least one type of object.", CSourceControlWizard::kObjects},
        {!options.drops && !options.creates, "Choose drop or create statements to script.",
         CSourceControlWizard::kOptions},
    };
    // The first requirement not met wins: its page is shown and the run stops before anything is
    // written.
    for (const Missing& m : missing) {
        if (m.missing) {
            m_wndWizard.SetActiveTab(m.page);
            AfxMessageBox(m.message, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    sc::Settings settings = sc::Settings::Load();
    settings.folder = m_wndWizard.m_Project.Folder();
    std::error_code error;
    // An empty folder name or a path that is not a directory sends the user to the Project page.
    if (settings.folder.IsEmpty() || !fs::is_directory(std::string(settings.folder), error)) {
        m_wndWizard.SetActiveTab(CSourceControlWizard::kProject);
        AfxMessageBox(settings.folder.IsEmpty() ? CString("Choose the working folder.")
                                                : "The folder \"" + settings.folder + "\" does not exist.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Nothing is written into the folder that could not be committed.
    const std::string unknown = sc::MissingIdentity(settings);
    if (!unknown.empty()) {
        AfxMessageBox(unknown.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The settings are saved before any script is written.
    if (!settings.Save()) {
        AfxMessageBox("Failed", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    const CString project = m_wndWizard.m_Project.ProjectPath();
    // Each database's scripts go into a folder of its name under the project's folder.
    const fs::path projectFolder{std::string(sc::ProjectFolder(settings, project))};
    const fs::path workingFolder{std::string(settings.folder)};
    auto relative = [&](const fs::path& file) { return file.lexically_relative(workingFolder).generic_string(); };

    // Everything is scripted and weighed before a file is touched: Cancel
    // at a question leaves the folder as it was.
    ScriptPlan plan;
    CWaitCursor wait;
    try {
        // A COM error or an unreadable file in any database ends the run before a file is touched.
        for (const CString& databaseName : databases) {
            SQLDMO::_DatabasePtr database = m_Server->GetDatabases()->Item(_variant_t(static_cast<LPCTSTR>(databaseName)));
            PlanScripts(database, projectFolder / std::string(databaseName), kinds, owners, options, settings, plan);
        }
    } catch (const _com_error& error) {
        AfxMessageBox(ComErrorDescription(error), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    } catch (const std::exception& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // Nothing of the chosen kinds and owners exists, so nothing is written.
    if (plan.scripts == 0) {
        AfxMessageBox("No objects of the chosen types and owners were found; nothing was put under source control.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // nKept counts files answered No; nKeptOfObjects counts those whose object still exists, and
    // bKeptRunOrder records the run order file apart.
    int nKept = 0;
    // Of those kept, the scripts of objects still there are not unchanged;
    // the run order is no script.
    int nKeptOfObjects = 0;
    bool bKeptRunOrder = false;
    // The unedited removals are moved aside; the clear leaves plan.gone empty so that Yes answers
    // below can refill it.
    const std::vector<ScriptPlan::File> unedited = std::move(plan.gone);
    plan.gone.clear();
    for (const ScriptPlan::File& file : plan.changed) {
        const CString question =
            "\"" + CString(relative(file.path).c_str()) + "\" has been changed since Put Scripts last wrote it" +
            (file.gone ? CString(", and its object is no longer in the database. Remove it?")
                       : CString(". Replace it with the new script?"));
        // Yes removes or writes the file, No keeps it, and Cancel or closing the box ends the run
        // with no file touched.
        switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: (file.gone ? plan.gone : plan.writes).push_back(file); break;
        case IDNO:
            // A kept run order is reported on its own and is not counted among kept scripts.
            if (file.path.filename() == sc::kRunOrderFile) {
                bKeptRunOrder = true;
                break;
            }
            nKept++;
            nKeptOfObjects += file.gone ? 0 : 1;
            break;
        default: return FALSE;
        }
    }
    // A script as Put Scripts wrote it is checked in: its removal would be
    // committed, so it is asked about too.
    int nKeptGone = 0;
    for (const ScriptPlan::File& file : unedited) {
        const CString question = "\"" + CString(relative(file.path).c_str()) +
                                 "\" is under source control, and its object is no longer in the database. Remove it?";
        // A removal, even of an unedited script, is committed, so each one is asked about too.
        switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: plan.gone.push_back(file); break;
        case IDNO: nKeptGone++; break;
        default: return FALSE;
        }
    }
    std::vector<std::string> removed;
    try {
        for (const ScriptPlan::File& file : plan.writes) {
            std::error_code made;
            // Parent folders are made first; their error, if any, is given in the message when the
            // write fails.
            fs::create_directories(file.path.parent_path(), made);
            std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
            out << file.text;
            out.close();
            if (!out)
                throw std::runtime_error("\"" + file.path.string() + "\" could not be written" +
                                         (made ? ": " + made.message() : std::string()) + ".");
            m_Written.push_back(relative(file.path));
        }
        for (const ScriptPlan::File& file : plan.gone) {
            std::error_code error;
            // remove returns false with no error for a file already gone; only a real error stops
            // the run, and the missing file is still listed as removed.
            if (!fs::remove(file.path, error) && error)
                throw std::runtime_error("\"" + file.path.string() + "\" could not be removed: " + error.message() +
                                         ".");
            removed.push_back(relative(file.path));
        }
    } catch (const std::exception& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // A repository made here and left without its first commit would be
    // half made: it goes again when a later step fails.
    const bool bMadeRepository = !sc::Run(settings, sc::Operation::IsRepository).Succeeded();
    auto fail = [&](const sc::Result& result) {
        if (bMadeRepository) {
            std::error_code removed;
            // Only a repository made in this run is removed; a failure in an existing one leaves
            // it as it was.
            fs::remove_all(workingFolder / ".git", removed);
        }
        AfxMessageBox(result.Message().c_str(), MB_OK | MB_ICONERROR);
        return FALSE;
    };
    if (bMadeRepository) {
        const sc::Result init = sc::Run(settings, sc::Operation::Init);
        if (!init.Succeeded())
            return fail(init);
    }
    std::vector<std::string> touched = m_Written;
    touched.insert(touched.end(), removed.begin(), removed.end());
    // Removed files are added along with written ones, so their removal is staged too.
    const sc::Result add = sc::Run(settings, sc::Operation::Add, touched);
    if (!add.Succeeded())
        return fail(add);
    // Scripts that match what is committed leave nothing to commit.
    const std::vector<std::string> changed = sc::ChangedFiles(settings);
    std::vector<std::string> toCommit;
    int nScriptsCommitted = 0;
    for (const std::string& file : touched) {
        if (std::find(changed.begin(), changed.end(), file) == changed.end())
            continue;
        toCommit.push_back(file);
        // Only written scripts are counted: not the run order file, not removals.
        const bool bScript = fs::path(file).filename() != sc::kRunOrderFile;
        const bool bRemoved = std::find(removed.begin(), removed.end(), file) != removed.end();
        nScriptsCommitted += bScript && !bRemoved ? 1 : 0;
    }
    CString summary;
    // Example: 12 scripts made and 2 of them kept by a No give 10 scripts that match what is
    // committed.
    const int nUnchanged = plan.scripts - nKeptOfObjects;
    if (toCommit.empty() && nUnchanged > 0) {
        summary.Format(nUnchanged == 1 ? "The %d script in \"%s\" is already under source control and unchanged."
                                       : "The %d scripts in \"%s\" are already under source control and unchanged.",
                       nUnchanged, static_cast<LPCTSTR>(settings.folder));
    } else if (toCommit.empty()) {
        summary.Format("Nothing was put under source control in \"%s\".", static_cast<LPCTSTR>(settings.folder));
    } else {
        // The commit message is the fixed prefix followed by the server's name.
        const std::string comment = sc::kPutScriptsComment + std::string(m_wndWizard.m_Connections.m_strServer);
        const sc::Result commit = sc::Run(settings, sc::Operation::Commit, toCommit, comment);
        if (!commit.Succeeded())
            return fail(commit);
        summary.Format("%d %s put under source control in \"%s\".", nScriptsCommitted,
                       nScriptsCommitted == 1 ? "script" : "scripts",
                       static_cast<LPCTSTR>(sc::ProjectFolder(settings, project)));
    }
    CString more;
    // Removals and kept files are added to the summary in one message, after the main sentence.
    if (!removed.empty())
        more.Format(" %d script(s) of objects no longer in the database removed.", static_cast<int>(removed.size()));
    summary += more;
    if (nKept > 0) {
        more.Format(" %d script(s) changed since Put Scripts last wrote them kept as they are.", nKept);
        summary += more;
    }
    if (bKeptRunOrder) {
        more.Format(" The run order %s, changed since Put Scripts last wrote it, kept as it is.", sc::kRunOrderFile);
        summary += more;
    }
    if (nKeptGone > 0) {
        more.Format(" %d script(s) of objects no longer in the database kept.", nKeptGone);
        summary += more;
    }
    AfxMessageBox(summary, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}
