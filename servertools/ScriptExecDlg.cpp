#include "servertools/ScriptExecDlg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/MainFrame.h"
#include "explorer/ExplorerErrors.h"
#include "platform/com/ComError.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CWinApp.h"
#include "session/ScriptFileCheck.h"
#include "servertools/ScriptExecText.h"
#include "session/ChildFrame.h"

namespace {

// A line in the main window's Output pane, when there is one.
void ScriptExecOutput(const CString& strLine)
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        if (pFrame->m_wndOutput.GetSafeHwnd() != nullptr)
            pFrame->m_wndOutput.AddLine(strLine);
}

// Each batch's messages on lines of their own in the log, so that two
// batches' messages do not run together.
void ScriptExecAppendLine(CString& strLog, const CString& strText)
{
    if (strText.IsEmpty())
        return;
    strLog += strText;
    if (strText.Right(1) != "\n")
        strLog += "\n";
}

// A failing batch: where it was, what the server said.
struct ScriptExecFailure {
    CString strFile;
    // The file's line of the failing statement, or of its batch's start when
    // the server named no line (bBatchLine).
    int nLine = 0;
    bool bBatchLine = false;
    CString strMessage;
};

// The files of the list from the row given on, which a stopped run never
// reached, each on a line of its own under a heading; empty when there are
// none. At most nShown names when it is not 0, then how many more there are.
CString ScriptExecNotRunText(const CListBox& list, int nFirst, int nShown)
{
    const int nCount = list.GetCount();
    if (nFirst >= nCount)
        return CString();
    const int nEnd = nShown > 0 && nCount - nFirst > nShown ? nFirst + nShown : nCount;
    CString text = "These files were not run:";
    for (int nRow = nFirst; nRow < nEnd; ++nRow) {
        CString path;
        list.GetText(nRow, path);
        text += "\n" + path;
    }
    if (nEnd < nCount) {
        CString more;
        more.Format("\n... and %d more.", nCount - nEnd);
        text += more;
    }
    return text;
}

}  // namespace

void CScriptFileListBox::OnBrowse(int nRow)
{
    CString current;
    if (nRow >= 0 && nRow < GetCount())
        GetText(nRow, current);
    CFileDialog dlg(TRUE, nullptr, current, OFN_LONGNAMES | OFN_EXPLORER | OFN_FILEMUSTEXIST, "All Files (*.*)|*.*||",
                    this);
    if (dlg.DoModal() == IDOK)
        SetEditText(dlg.GetPathName());
}

BEGIN_MESSAGE_MAP(CScriptFileExecutorDlg, CKtvPDialog)
    ON_BN_CLICKED(CScriptFileExecutorDlg::kAddId, OnAdd)
    ON_BN_CLICKED(CScriptFileExecutorDlg::kDeleteId, OnDelete)
    ON_BN_CLICKED(CScriptFileExecutorDlg::kDownId, OnDown)
    ON_BN_CLICKED(CScriptFileExecutorDlg::kEditId, OnEdit)
    ON_BN_CLICKED(CScriptFileExecutorDlg::kUpId, OnUp)
    ON_BN_CLICKED(CScriptFileExecutorDlg::kExecuteId, OnExecute)
    ON_EN_CHANGE(CScriptFileExecutorDlg::kLogFileId, OnLogFileChange)
END_MESSAGE_MAP()

CScriptFileExecutorDlg::CScriptFileExecutorDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent)
{
    m_lstFiles.SetEditStyle(CListBoxEx::kBrowseStyle);
}

void CScriptFileExecutorDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, kUpId, m_btnUp);
    DDX_Control(pDX, kEditId, m_btnEdit);
    DDX_Control(pDX, kDownId, m_btnDown);
    DDX_Control(pDX, kDeleteId, m_btnDelete);
    DDX_Control(pDX, kAddId, m_btnAdd);
    DDX_Control(pDX, kExecuteId, m_btnExecute);
    DDX_Control(pDX, kOutputToFileId, m_chkOutputToFile);
    DDX_Control(pDX, kLogFileId, m_edtLogFile);
    DDX_Control(pDX, kFilesId, m_lstFiles);
}

BOOL CScriptFileExecutorDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    m_wndListBuddy.SubclassDlgItem(kListBuddyId, this);
    m_wndListBuddy.SetListBox(&m_lstFiles);
    m_edtLogFile.EnableFileBrowseButton("*.log", "Log Files  (*.log) | *.log|All Files (*.*)|*.*||");
    CKtvPButton::EnableThemedLook(TRUE);
    m_chkOutputToFile.SetImage(kClearImage);
    m_chkOutputToFile.SetCheckedImage(kTickedImage);
    m_chkOutputToFile.SizeToContent();
    for (CKtvPButton* pButton : {&m_btnCancel, &m_btnUp, &m_btnEdit, &m_btnDown, &m_btnDelete, &m_btnAdd,
                                 &m_btnExecute, &m_chkOutputToFile})
        pButton->m_FlatStyle = CKtvPButton::BUTTONSTYLE_SEMIFLAT;
    UpdateData(FALSE);
    return TRUE;
}

// --- the list ----------------------------------------------------------------------------------

void CScriptFileExecutorDlg::OnAdd() { m_lstFiles.EditNew(); }

void CScriptFileExecutorDlg::OnEdit()
{
    const int nRow = m_lstFiles.GetCurSel();
    if (nRow != LB_ERR)
        m_lstFiles.BeginEdit(nRow);
}

void CScriptFileExecutorDlg::OnDelete()
{
    const int nRow = m_lstFiles.GetCurSel();
    if (nRow == LB_ERR)
        return;
    m_lstFiles.DeleteString(nRow);
    m_lstFiles.SetCurSel(-1);
}

void CScriptFileExecutorDlg::OnUp()
{
    const int nRow = m_lstFiles.GetCurSel();
    if (nRow != LB_ERR)
        m_lstFiles.MoveItemUp(nRow);
}

void CScriptFileExecutorDlg::OnDown()
{
    const int nRow = m_lstFiles.GetCurSel();
    if (nRow != LB_ERR)
        m_lstFiles.MoveItemDown(nRow);
}

void CScriptFileExecutorDlg::OnLogFileChange()
{
    CString name;
    m_edtLogFile.GetWindowText(name);
    name.Trim();
    m_chkOutputToFile.SetCheck(name.IsEmpty() ? BST_UNCHECKED : BST_CHECKED);
}

// --- running -----------------------------------------------------------------------------------

void CScriptFileExecutorDlg::WriteLog(const CString& strOutput)
{
    CString name;
    m_edtLogFile.GetWindowText(name);
    name.Trim();
    if (name.IsEmpty())
        return;
    if (strOutput.IsEmpty()) {
        ScriptExecOutput("The scripts returned no messages: the log file " + name + " was left as it was.");
        return;
    }
    // Only a file that is there takes the log: none is made.
    if (::access(name, F_OK) != 0) {
        ScriptExecOutput("The log file " + name + " does not exist: no log was written.");
        return;
    }
    const int fd = ::open(name, O_WRONLY | O_TRUNC);
    bool written = fd >= 0;
    if (written) {
        const char* data = strOutput;
        size_t left = static_cast<size_t>(strOutput.GetLength());
        while (written && left > 0) {
            const ssize_t n = ::write(fd, data, left);
            written = n > 0;
            if (written) {
                data += n;
                left -= static_cast<size_t>(n);
            }
        }
        written = ::close(fd) == 0 && written;
    }
    if (!written)
        ScriptExecOutput("The log file " + name + " could not be written.");
}

BOOL CScriptFileExecutorDlg::CheckLogFile()
{
    CString name;
    m_edtLogFile.GetWindowText(name);
    name.Trim();
    if (name.IsEmpty())
        return TRUE;
    CString refusal;
    struct stat info {};
    if (::stat(name, &info) != 0) {
        const int nError = errno;
        std::string folder = static_cast<LPCTSTR>(name);
        const size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
        struct stat folderInfo {};
        if (nError == ENOENT && ::stat(folder.c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode))
            // Only a file that is there takes the log: none is made.
            refusal = "The log file " + name +
                      " does not exist. The log is written only into a file that is there already: make the "
                      "file, or choose another one, and run the scripts again.";
        else if (nError == ENOENT || nError == ENOTDIR)
            refusal = "The folder of the log file " + name + " does not exist. Choose a log file in a folder "
                      "that exists, and run the scripts again.";
        else
            refusal = "The log file " + name + " cannot be reached: " + CString(std::strerror(nError)) + ".";
    } else if (S_ISDIR(info.st_mode)) {
        refusal = "The log file " + name + " is a folder. Choose a file for the log, and run the scripts again.";
    } else if (!S_ISREG(info.st_mode)) {
        refusal = "The log file " + name + " is not a file. Choose a file for the log, and run the scripts again.";
    } else {
        // Opened as the log will be, but nothing is cut yet: the scripts may
        // bring no message at all.
        const int fd = ::open(name, O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            refusal = "The log file " + name + " cannot be written: " + CString(std::strerror(errno)) + ".";
        else
            ::close(fd);
    }
    if (refusal.IsEmpty())
        return TRUE;
    AfxMessageBox(refusal + "\n\nNo script was run.", MB_OK | MB_ICONEXCLAMATION);
    m_edtLogFile.SetFocus();
    return FALSE;
}

void CScriptFileExecutorDlg::OnExecute()
{
    // A log that could not be written is told before the scripts run: they
    // cannot be run again for the log without running twice on the server.
    if (!CheckLogFile())
        return;
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CString output;
    ScriptExecFailure failure;
    bool failed = false;
    // The files read and sent; the rest of the list was skipped.
    int nFilesRun = 0;
    // The rows from here on were never reached.
    int nNotReached = 0;
    try {
        if (pFrame == nullptr || pFrame->m_SQLServer == nullptr)
            _com_issue_error(E_POINTER);
        // Each file starts in master; with a query window in front on this
        // server, in its database, so that scripts without a USE (those Put
        // Scripts writes) make their objects where the user works.
        CString strStartIn = "master";
        auto* pActive = dynamic_cast<CChildFrame*>(pFrame->MDIGetActive());
        if (pActive != nullptr && pActive == pFrame->FindObjectCommandSource() &&
            !pActive->m_strCurrentDatabase.IsEmpty())
            strStartIn = pActive->m_strCurrentDatabase;
        pFrame->m_Database = pFrame->m_SQLServer->GetDatabases()->Item(_variant_t(static_cast<LPCTSTR>(strStartIn)));
        SQLDMO::_Database2Ptr startDatabase = pFrame->m_Database;
        if (startDatabase == nullptr)
            _com_issue_error(E_NOINTERFACE);
        if (strStartIn.CompareNoCase("master") != 0)
            ScriptExecOutput("Each script file starts in the database " + strStartIn +
                             " of the query window in front.");
        for (int nRow = 0; nRow < m_lstFiles.GetCount(); ++nRow) {
            nNotReached = nRow + 1;
            CString path;
            m_lstFiles.GetText(nRow, path);
            std::string bytes;
            CString refusal;
            if (!tw::session::ReadScriptFileBytes(path, bytes, refusal)) {
                ScriptExecOutput(refusal + " It was skipped.");
                continue;
            }
            ++nFilesRun;
            bool firstBatch = true;
            for (const tw::servertools::ScriptBatch& batch :
                 tw::servertools::CutScriptBatches(tw::servertools::ScriptFileText(bytes))) {
                BSTR messages = nullptr;
                // Also when the batch fails: what its earlier statements printed comes before the error.
                const auto keepMessages = [&] {
                    const _bstr_t text(messages, false);
                    messages = nullptr;
                    if (static_cast<const char*>(text) != nullptr)
                        ScriptExecAppendLine(output, static_cast<const char*>(text));
                };
                try {
                    // The file starts where the run starts; a later batch runs where the ones before left
                    // the session, so that a USE holds for the rest of the file.
                    if (firstBatch)
                        startDatabase->ExecuteWithResultsAndMessages2(_bstr_t(batch.text.c_str()), &messages);
                    else
                        pFrame->m_SQLServer->ExecuteWithResultsAndMessages2(_bstr_t(batch.text.c_str()), &messages);
                    firstBatch = false;
                    keepMessages();
                } catch (const _com_error& error) {
                    keepMessages();
                    // The server counts the batch's lines from 1.
                    const long line = tw::com::ErrorLine(error);
                    failure = {path, line > 0 ? batch.firstLine + int(line) - 1 : batch.firstLine, line <= 0,
                               ExplorerComErrorText(error)};
                    throw;
                }
            }
        }
    } catch (const _com_error& error) {
        failed = true;
        if (failure.strFile.IsEmpty())
            failure.strMessage = ExplorerComErrorText(error);
    } catch (...) {
        failed = true;
        failure.strMessage = "The scripts could not be run.";
    }
    CString where;
    if (failed) {
        if (!failure.strFile.IsEmpty())
            where.Format(failure.bBatchLine ? "%s, batch from line %d: " : "%s, line %d: ",
                         static_cast<LPCTSTR>(failure.strFile), failure.nLine);
        // The log ends with what stopped the run, as the Output pane does,
        // and then names every file the run did not reach.
        ScriptExecAppendLine(output, where + failure.strMessage);
        ScriptExecAppendLine(output, ScriptExecNotRunText(m_lstFiles, nNotReached, 0));
    }
    WriteLog(output);
    if (failed) {
        ScriptExecOutput(where + failure.strMessage);
        where.TrimRight();
        // A long list is cut short in the box, so that it stays on the screen.
        constexpr int kNamesShown = 10;
        const CString notRun = ScriptExecNotRunText(m_lstFiles, nNotReached, kNamesShown);
        AfxMessageBox((where.IsEmpty() ? failure.strMessage : where + "\n" + failure.strMessage) +
                          (notRun.IsEmpty() ? CString() : "\n\n" + notRun),
                      MB_OK | MB_ICONSTOP);
    } else if (nFilesRun == 0 && m_lstFiles.GetCount() > 0) {
        // Nothing ran: a run that only skipped is not told complete.
        AfxMessageBox("No script was run: every file of the list was skipped. The reasons are in the Output pane.",
                      MB_OK | MB_ICONEXCLAMATION);
    } else {
        AfxMessageBox("Execute complete.", MB_OK);
    }
    EndDialog(IDOK);
}
