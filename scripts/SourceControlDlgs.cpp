/*
 * Runs the source-control commands through dialogs. Each command at the end first checks that the
 * stored working folder exists, then shows a dialog; a file-tree dialog returns its ticked files
 * in m_Files, and the command runs the tool's operations on them. The file-tree dialogs share one
 * set of steps: the tree is filled from m_Settings, the select-all and advance buttons are routed
 * in OnCommand, and TakeCheckedFiles turns away a list that is empty or too long. Get Latest does
 * its work in the dialog's OK, so a cancel leaves the user at the choice of files. The history
 * dialogs show the parsed versions and write one of them to a file.
 */
#include "scripts/SourceControlDlgs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "scripts/DiffOptionsDlg.h"

namespace sc = sourcecontrol;

namespace {

// Entries are added in list order, so each entry's index is its position in the list and nSelected
// picks by that index (0 is the first entry).
void FillCombo(CWnd* pDlg, UINT nID, std::initializer_list<const char*> entries, int nSelected)
{
    const HWND hCombo = ::GetDlgItem(pDlg->GetSafeHwnd(), nID);
    for (const char* entry : entries)
        ::SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nSelected), 0);
}

// Gives CB_GETCURSEL's index, which is -1 when nothing is selected; ReplaceFlagOf and TimeFlagOf
// turn any index out of their range into their first flag.
int ComboSelection(CWnd* pDlg, UINT nID)
{
    return static_cast<int>(::SendMessage(::GetDlgItem(pDlg->GetSafeHwnd(), nID), CB_GETCURSEL, 0, 0));
}

// ReplaceFlagOf and TimeFlagOf index their flag tables by these positions, so reordering an entry
// here changes the flag it maps to.
const std::initializer_list<const char*> kReplaceEntries = {"Ask", "Replace", "Skip", "Merge"};
const std::initializer_list<const char*> kTimeEntries = {"Current", "Modification", "Check In"};

// The working folder must be set (the wizard's Project page chooses it) before
// any other command has files to offer.
bool HaveWorkingFolder(const sc::Settings& settings)
{
    // The error_code overload makes a folder that cannot be examined count as missing instead of
    // throwing.
    std::error_code error;
    if (!settings.folder.IsEmpty() && std::filesystem::is_directory(std::string(settings.folder), error))
        return true;
    // An empty setting and a folder that has gone get different messages; both keep the command
    // from opening its dialog.
    AfxMessageBox(settings.folder.IsEmpty()
                      ? CString("No working folder is chosen yet: put scripts under source control first.")
                      : "The working folder \"" + settings.folder + "\" does not exist.",
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

}  // namespace

// --- advanced options ---

BOOL CScAdvancedCheckOutDlg::OnInitDialog()
{
    // Both combos start at their first entry on every opening, unlike the Get dialog, which starts
    // from its stored indexes.
    CKtvPDialog::OnInitDialog();
    FillCombo(this, IDC_REPLACE, kReplaceEntries, 0);
    FillCombo(this, IDC_TIME, kTimeEntries, 0);
    return TRUE;
}

BOOL CScCheckOutOptionsDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    FillCombo(this, IDC_LOCAL_COPY, {"Replace", "Leave", "Delete"}, 0);
    return TRUE;
}

BOOL CScAdvancedGetDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    // Starts from m_nReplace and m_nTime, the indexes OnOK stores, so a second opening shows the
    // previous choice.
    FillCombo(this, IDC_REPLACE, kReplaceEntries, m_nReplace);
    FillCombo(this, IDC_TIME, kTimeEntries, m_nTime);
    return TRUE;
}

void CScAdvancedGetDlg::OnOK()
{
    // Read before the base OnOK ends the dialog, while the combos still exist.
    m_nReplace = ComboSelection(this, IDC_REPLACE);
    m_nTime = ComboSelection(this, IDC_TIME);
    CKtvPDialog::OnOK();
}

// Example: entry 2 gives kReplaceSkip; -1 or any index from 4 up gives kReplaceAsk.
int ReplaceFlagOf(int nEntry)
{
    static const int flags[] = {kReplaceAsk, kReplaceReplace, kReplaceSkip, kReplaceMerge};
    return nEntry >= 0 && nEntry < 4 ? flags[nEntry] : kReplaceAsk;
}

int TimeFlagOf(int nEntry)
{
    static const int flags[] = {kTimeCurrent, kTimeModification, kTimeCheckIn};
    return nEntry >= 0 && nEntry < 3 ? flags[nEntry] : kTimeCurrent;
}

// Any flag not matched, kReplaceAsk included, falls back to Ask, so GetLatest then asks per file.
sc::ReplaceWritable ReplaceWritableOf(int nFlag)
{
    switch (nFlag) {
    case kReplaceReplace: return sc::ReplaceWritable::Replace;
    case kReplaceSkip: return sc::ReplaceWritable::Skip;
    case kReplaceMerge: return sc::ReplaceWritable::Merge;
    default: return sc::ReplaceWritable::Ask;
    }
}

// --- the file tree dialogs ---

CScFileTreeDlg::CScFileTreeDlg(UINT nIDTemplate, UINT nTreeID, UINT nSelectAllID, UINT nAdvanceID, CWnd* pParent)
    : CKtvPDialog(nIDTemplate, pParent), m_nTreeID(nTreeID), m_nSelectAllID(nSelectAllID), m_nAdvanceID(nAdvanceID)
{
}

BOOL CScFileTreeDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    // The tree is attached and filled before OpenFirstProjects, which works on the nodes Fill
    // made.
    m_wndTree.Attach(this, m_nTreeID, TRUE);
    m_wndTree.Fill(m_Settings);
    m_wndTree.OpenFirstProjects();
    return TRUE;
}

BOOL CScFileTreeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only button clicks are taken here; the check-in dialog passes 0 as its advance id, so no
    // button of its own reaches OnAdvance there.
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == m_nSelectAllID) {
            sc::ToggleSelectAll(GetDlgItem(m_nSelectAllID), m_wndTree);
            return TRUE;
        }
        if (LOWORD(wParam) == m_nAdvanceID) {
            OnAdvance();
            return TRUE;
        }
    }
    return CKtvPDialog::OnCommand(wParam, lParam);
}

// On failure files is left as it was and false keeps the dialog open; bTooMany is tested first so
// that a list cut short at the walk's limit is never taken as the choice.
bool CScFileTreeDlg::TakeCheckedFiles(std::vector<std::string>& files)
{
    CWaitCursor wait;
    sc::CheckedFileList checked = m_wndTree.CheckedFiles();
    if (checked.bTooMany) {
        AfxMessageBox("The ticked projects hold more files than can be taken at once: tick fewer projects, or choose "
                      "a smaller working folder with Put Scripts Under Source Control.",
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (checked.files.empty()) {
        AfxMessageBox(NothingChosen(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    files = std::move(checked.files);
    return true;
}

void CScFileTreeDlg::OnOK()
{
    if (!TakeCheckedFiles(m_Files))
        return;
    CKtvPDialog::OnOK();
}

CScCheckOutDlg::CScCheckOutDlg(CWnd* pParent) : CScFileTreeDlg(IDD, IDC_TREE, IDC_SELECT_ALL, IDC_ADVANCE, pParent) {}

void CScCheckOutDlg::OnAdvance()
{
    CScAdvancedCheckOutDlg dlg(this);
    dlg.DoModal();
}

void CScCheckOutDlg::OnOK()
{
    // The comment is read before CScFileTreeDlg::OnOK, because that ends the dialog once files are
    // taken.
    GetDlgItemText(IDC_COMMENT, m_strComment);
    CScFileTreeDlg::OnOK();
}

CScCheckInDlg::CScCheckInDlg(CWnd* pParent) : CScFileTreeDlg(IDD, IDC_TREE, IDC_SELECT_ALL, 0, pParent) {}

BOOL CScCheckInDlg::OnInitDialog()
{
    CScFileTreeDlg::OnInitDialog();
    // Ticks each file the status lists as changed; a file the tree cannot show gives a null node
    // and is left alone.
    for (const std::string& file : sc::ChangedFiles(m_Settings))
        if (const HTREEITEM hNode = m_wndTree.ShowFile(file))
            m_wndTree.SetChecked(hNode, TRUE);
    return TRUE;
}

void CScCheckInDlg::OnOK()
{
    GetDlgItemText(IDC_COMMENT, m_strComment);
    // Trimmed so that a comment of blanks only counts as empty.
    m_strComment.Trim();
    std::vector<std::string> files;
    if (!TakeCheckedFiles(files))
        return;
    // The tool keeps no version without a comment.
    if (m_strComment.IsEmpty()) {
        AfxMessageBox("Enter a comment for the check-in.", MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(IDC_COMMENT)->SetFocus();
        return;
    }
    // m_Files is set only once both the files and the comment pass, and the base OnOK is called
    // directly because the files are already taken.
    m_Files = std::move(files);
    CKtvPDialog::OnOK();
}

CScGetLatestDlg::CScGetLatestDlg(CWnd* pParent) : CScFileTreeDlg(IDD, IDC_TREE, IDC_SELECT_ALL, IDC_ADVANCE, pParent)
{
}

void CScGetLatestDlg::OnAdvance()
{
    CScAdvancedGetDlg dlg(this);
    // A cancelled Advanced dialog keeps the flags from before.
    if (dlg.DoModal() != IDOK)
        return;
    m_nReplaceFlag = ReplaceFlagOf(dlg.m_nReplace);
    m_nTimeFlag = TimeFlagOf(dlg.m_nTime);
}

void CScGetLatestDlg::OnOK()
{
    std::vector<std::string> files;
    if (!TakeCheckedFiles(files))
        return;
    // The root ticked gets everything, files new upstream too.
    const bool bEverything = m_wndTree.IsChecked(m_wndTree.GetRootItem()) != FALSE;
    CWaitCursor wait;
    // GetLatest runs here, inside OK: the callback turns Yes into Replace, No into Keep, and
    // Cancel or closing the box into Cancel.
    m_Result = sc::GetLatest(
        m_Settings, ReplaceWritableOf(m_nReplaceFlag),
        [this](const std::string& file) {
            const CString question = "\"" + CString(file.c_str()) +
                                     "\" has been changed here. Replace it with the latest version?";
            switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDYES: return sc::ReplaceAnswer::Replace;
            case IDNO: return sc::ReplaceAnswer::Keep;
            default: return sc::ReplaceAnswer::Cancel;
            }
        },
        bEverything ? nullptr : &files);
    // Nothing was changed: back to the choice of files.
    if (m_Result.cancelled)
        return;
    // For example 3 files got gives "3 file(s) brought to the latest version."; none got means the
    // folder was already up to date.
    CString done;
    if (m_Result.Succeeded() && !m_Result.nothingToGet) {
        if (!m_Result.gotFiles.empty())
            done.Format("%d file(s) brought to the latest version.", static_cast<int>(m_Result.gotFiles.size()));
        else
            done = "The files are already the latest version.";
    }
    // A failure because the user kept files is shown as a warning, any other failure as an error;
    // after each of the three messages the dialog closes.
    if (!m_Result.Succeeded())
        AfxMessageBox(m_Result.Message().c_str(),
                      MB_OK | (m_Result.keptFiles.empty() ? MB_ICONERROR : MB_ICONEXCLAMATION));
    else if (m_Result.nothingToGet)
        AfxMessageBox(m_Result.NothingToGetMessage(std::string(m_Settings.folder)).c_str(), MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(done, MB_OK | MB_ICONINFORMATION);
    m_Files = std::move(files);
    CKtvPDialog::OnOK();
}

CScChooseFileDlg::CScChooseFileDlg(LPCTSTR lpszCaption, CWnd* pParent)
    : CScFileTreeDlg(IDD, IDC_TREE, IDC_SELECT_ALL, IDC_ADVANCE, pParent), m_strCaption(lpszCaption)
{
}

BOOL CScChooseFileDlg::OnInitDialog()
{
    CScFileTreeDlg::OnInitDialog();
    SetWindowText(m_strCaption);
    return TRUE;
}

void CScChooseFileDlg::OnAdvance()
{
    CScCheckOutOptionsDlg dlg(this);
    dlg.DoModal();
}

void CScChooseFileDlg::OnOK()
{
    // A selected file takes precedence over ticked ones.
    m_strFile = m_wndTree.SelectedFile();
    if (m_strFile.empty()) {
        // The first checked file is the one: it is among those read when
        // the walk stops at its limit.
        const sc::CheckedFileList checked = m_wndTree.CheckedFiles();
        if (!checked.files.empty())
            m_strFile = checked.files.front();
    }
    if (m_strFile.empty()) {
        AfxMessageBox("Choose a file.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_Files = {m_strFile};
    CKtvPDialog::OnOK();
}

// --- history ---

BEGIN_MESSAGE_MAP(CScHistoryDetailsDlg, CKtvPDialog)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_BN_CLICKED(IDC_PREVIOUS, OnPrevious)
END_MESSAGE_MAP()

CScHistoryDetailsDlg::CScHistoryDetailsDlg(const std::string& file, const std::vector<sc::Version>& versions,
                                           int nIndex, CWnd* pParent)
    : CKtvPDialog(IDD, pParent), m_nIndex(nIndex), m_strFile(file), m_Versions(versions)
{
}

BOOL CScHistoryDetailsDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    Show();
    return TRUE;
}

void CScHistoryDetailsDlg::Show()
{
    // An index outside the list leaves the fields as they were.
    if (m_nIndex < 0 || m_nIndex >= static_cast<int>(m_Versions.size()))
        return;
    const sc::Version& version = m_Versions[static_cast<size_t>(m_nIndex)];
    SetDlgItemText(IDC_FILE, m_strFile.c_str());
    SetDlgItemText(IDC_VERSION, version.id.c_str());
    SetDlgItemText(IDC_DATE, version.date.c_str());
    SetDlgItemText(IDC_USER, version.user.c_str());
    SetDlgItemText(IDC_COMMENT, version.comment.c_str());
    // With three versions at index 0, Next is enabled and Previous disabled; with one version both
    // are disabled.
    const int nLast = static_cast<int>(m_Versions.size()) - 1;
    if (CWnd* pNext = GetDlgItem(IDC_NEXT))
        pNext->EnableWindow(m_nIndex < nLast);
    if (CWnd* pPrevious = GetDlgItem(IDC_PREVIOUS))
        pPrevious->EnableWindow(m_nIndex > 0);
}

void CScHistoryDetailsDlg::OnNext()
{
    // Bounds are checked again here, not left to the buttons' enabled state.
    if (m_nIndex + 1 < static_cast<int>(m_Versions.size())) {
        m_nIndex++;
        Show();
    }
}

void CScHistoryDetailsDlg::OnPrevious()
{
    if (m_nIndex > 0) {
        m_nIndex--;
        Show();
    }
}

BOOL CScGetVersionDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_TO), EM_LIMITTEXT, kMaxPath, 0);
    SetDlgItemText(IDC_TO, m_strTo);
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_MAKE_WRITABLE), BM_SETCHECK, m_bMakeWritable ? BST_CHECKED : BST_UNCHECKED,
                  0);
    return TRUE;
}

void CScGetVersionDlg::OnOK()
{
    GetDlgItemText(IDC_TO, m_strTo);
    m_strTo.Trim();
    // An empty target keeps the dialog open, with the check box state already read.
    m_bMakeWritable = ::SendMessage(::GetDlgItem(m_hWnd, IDC_MAKE_WRITABLE), BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (m_strTo.IsEmpty()) {
        AfxMessageBox("Enter the file the version goes to.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CKtvPDialog::OnOK();
}

BEGIN_MESSAGE_MAP(CScHistoryDlg, CKtvPDialog)
    ON_BN_CLICKED(IDC_DETAILS, OnDetails)
    ON_BN_CLICKED(IDC_GET, OnGet)
    ON_NOTIFY(NM_DBLCLK, IDC_VERSIONS, OnDoubleClick)
END_MESSAGE_MAP()

CScHistoryDlg::CScHistoryDlg(const sc::Settings& settings, const std::string& file, std::vector<sc::Version> versions,
                             CWnd* pParent)
    : CKtvPDialog(IDD, pParent), m_Settings(settings), m_strFile(file), m_Versions(std::move(versions))
{
}

BOOL CScHistoryDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    SetWindowText(CString("History of ") + m_strFile.c_str());
    // Columns 0 to 3 hold id, user, date and comment, in the order ParseHistory's fields are set
    // per row.
    m_wndVersions.SubclassDlgItem(IDC_VERSIONS, this);
    m_wndVersions.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_wndVersions.InsertColumn(0, "Version", LVCFMT_LEFT, 70);
    m_wndVersions.InsertColumn(1, "User", LVCFMT_LEFT, 90);
    m_wndVersions.InsertColumn(2, "Date", LVCFMT_LEFT, 150);
    m_wndVersions.InsertColumn(3, "Comment", LVCFMT_LEFT, 200);
    for (size_t i = 0; i < m_Versions.size(); i++) {
        const int nItem = m_wndVersions.InsertItem(static_cast<int>(i), m_Versions[i].id.c_str());
        m_wndVersions.SetItemText(nItem, 1, m_Versions[i].user.c_str());
        m_wndVersions.SetItemText(nItem, 2, m_Versions[i].date.c_str());
        m_wndVersions.SetItemText(nItem, 3, m_Versions[i].comment.c_str());
    }
    // The first row is selected up front so Details and Get have a version without a click.
    if (!m_Versions.empty())
        m_wndVersions.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

int CScHistoryDlg::SelectedVersion() const
{
    // Falls back to 0 with no selection; OnDetails and OnGet return on an empty list first, so 0
    // is then a valid index.
    const int nItem = m_wndVersions.GetNextItem(-1, LVNI_SELECTED);
    return nItem >= 0 ? nItem : 0;
}

void CScHistoryDlg::OnDetails()
{
    if (m_Versions.empty())
        return;
    CScHistoryDetailsDlg dlg(m_strFile, m_Versions, SelectedVersion(), this);
    dlg.DoModal();
}

void CScHistoryDlg::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    OnDetails();
    *pResult = 0;
}

void CScHistoryDlg::OnGet()
{
    if (m_Versions.empty())
        return;
    const int nIndex = SelectedVersion();
    CScGetVersionDlg dlg(this);
    // The target defaults to the file in the working folder: folder "C:/w" and file "a/b.txt" give
    // "C:/w/a/b.txt", the working copy itself.
    dlg.m_strTo = m_Settings.folder + "/" + m_strFile.c_str();
    if (dlg.DoModal() != IDOK)
        return;
    GetVersion(nIndex, dlg.m_strTo, dlg.m_bMakeWritable);
}

BOOL CScHistoryDlg::GetVersion(int nIndex, const CString& strTo, BOOL bMakeWritable)
{
    namespace fs = std::filesystem;
    // ShowVersion fills "{file}" with the file and "{version}" with the chosen version's id.
    const sc::Result show = sc::Run(m_Settings, sc::Operation::ShowVersion, {m_strFile}, "",
                                    m_Versions[static_cast<size_t>(nIndex)].id);
    if (!show.Succeeded()) {
        AfxMessageBox(show.Message().c_str(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    const fs::path to{std::string(strTo)};
    std::error_code error;
    // An error while checking counts as the file not existing, so no question is asked.
    if (fs::exists(to, error)) {
        if (AfxMessageBox("\"" + strTo + "\" already exists. Replace it?", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        // A file got before without Make writable is read-only.
        fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, error);
    }
    {
        // Binary mode writes the tool's output byte for byte, and trunc replaces any earlier
        // content.
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << show.output;
        // Closing before the test makes a failed flush show up in the stream state.
        out.close();
        if (!out) {
            AfxMessageBox("\"" + strTo + "\" could not be written.", MB_OK | MB_ICONERROR);
            return FALSE;
        }
    }
    // Removes write permission for all three classes; an error here is ignored and the written
    // file still counts as got.
    if (!bMakeWritable)
        fs::permissions(to, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, error);
    return TRUE;
}

// --- the commands ---

namespace sourcecontrol {

void CheckOut(CWnd* pParent, const std::function<void(LPCTSTR, LPCTSTR)>& openFile)
{
    const Settings settings = Settings::Load();
    if (!HaveWorkingFolder(settings))
        return;
    CScCheckOutDlg dlg(pParent);
    if (dlg.DoModal() != IDOK)
        return;
    // The tool keeps no check-outs: the files open for editing where they are.
    for (const std::string& file : dlg.m_Files) {
        // Files are relative to the working folder; openFile gets the file's name and its full
        // path.
        const std::filesystem::path path = std::filesystem::path(std::string(settings.folder)) / file;
        openFile(path.filename().string().c_str(), path.string().c_str());
    }
}

void CheckIn(CWnd* pParent)
{
    const Settings settings = Settings::Load();
    if (!HaveWorkingFolder(settings))
        return;
    // Said before the comment is typed, not after.
    const std::string missing = MissingIdentity(settings);
    if (!missing.empty()) {
        AfxMessageBox(missing.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CScCheckInDlg dlg(pParent);
    if (dlg.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    // New files are added first, so that they are checked in as well.
    const Result add = Run(settings, Operation::Add, dlg.m_Files);
    if (!add.Succeeded()) {
        AfxMessageBox(add.Message().c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    // Only chosen files that the status lists as changed are committed; matching is by exact
    // string, so the tree and ChangedFiles must give paths in the same relative form.
    const std::vector<std::string> changed = ChangedFiles(settings);
    std::vector<std::string> files;
    for (const std::string& file : dlg.m_Files)
        if (std::find(changed.begin(), changed.end(), file) != changed.end())
            files.push_back(file);
    if (files.empty()) {
        AfxMessageBox("The chosen files have no changes to check in.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The trimmed comment fills "{comment}" as a single argument.
    const Result commit = Run(settings, Operation::Commit, files, std::string(dlg.m_strComment));
    if (!commit.Succeeded()) {
        AfxMessageBox(commit.Message().c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    CString done;
    done.Format("%d file(s) checked in.", static_cast<int>(files.size()));
    AfxMessageBox(done, MB_OK | MB_ICONINFORMATION);
}

void GetLatestVersion(CWnd* pParent)
{
    // The settings loaded here only serve the check; the dialog works from its own m_Settings.
    if (!HaveWorkingFolder(Settings::Load()))
        return;
    CScGetLatestDlg dlg(pParent);
    dlg.DoModal();
}

void History(CWnd* pParent)
{
    const Settings settings = Settings::Load();
    if (!HaveWorkingFolder(settings))
        return;
    CScChooseFileDlg choose("History", pParent);
    if (choose.DoModal() != IDOK)
        return;
    // The chosen file fills "{file}"; the log's output is what ParseHistory splits into versions.
    const Result log = Run(settings, Operation::History, {choose.m_strFile});
    if (!log.Succeeded()) {
        AfxMessageBox(log.Message().c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<Version> versions = ParseHistory(log.output);
    // A successful log with no lines gives no versions, reported rather than opening an empty
    // history.
    if (versions.empty()) {
        AfxMessageBox(CString("\"") + choose.m_strFile.c_str() + "\" has no committed versions.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    CScHistoryDlg dlg(settings, choose.m_strFile, std::move(versions), pParent);
    dlg.DoModal();
}

void Differences(CWnd* pParent)
{
    const Settings settings = Settings::Load();
    if (!HaveWorkingFolder(settings))
        return;
    CScChooseFileDlg choose("Differences", pParent);
    if (choose.DoModal() != IDOK)
        return;
    // The chosen file's name is handed on with the same settings that were checked.
    ShowDifferences(pParent, settings, choose.m_strFile.c_str());
}

}  // namespace sourcecontrol
