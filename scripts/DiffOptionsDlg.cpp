/*
 * Runs the Difference Options dialog and the window it opens. DoDataExchange moves the fields to
 * and from the controls. OnOK builds a CDiffWindow owned by the main window, sets its properties,
 * centres and shows it, and only then ends the dialog. ShowDifferences fetches a file's committed
 * text through the source-control tool, writes it under data/ and opens the dialog on the working
 * file and that copy.
 */
#include "scripts/DiffOptionsDlg.h"

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "scripts/SourceControl.h"

#include <fstream>

BEGIN_MESSAGE_MAP(CDiffOptionsDlg, CKtvPDialog)
    ON_BN_CLICKED(IDC_SHOW_CONTEXT, OnShowContext)
END_MESSAGE_MAP()

CDiffOptionsDlg::CDiffOptionsDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent) {}

CString CDiffOptionsDlg::IgnoreFlags() const
{
    CString flags;
    // White space on, case off and line ends on gives "wc-e".
    flags += m_bIgnoreWhite ? "w" : "w-";
    flags += m_bIgnoreCase ? "c" : "c-";
    flags += m_bIgnoreOS ? "e" : "e-";
    return flags;
}

LPCTSTR CDiffOptionsDlg::FormatName() const
{
    static const char* const names[] = {"VisualFormat", "SourceSafeFormat", "UnixFormat"};
    // An index outside 0 to 2 falls back to VisualFormat; the order follows the radio group from
    // IDC_VISUAL.
    return names[m_nFormat >= 0 && m_nFormat < 3 ? m_nFormat : 0];
}

void CDiffOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMPARE, m_strCompare);
    if (m_strToShown.IsEmpty())
        DDX_Text(pDX, IDC_TO, m_strTo);
    DDX_Radio(pDX, IDC_VISUAL, m_nFormat);
    DDX_Check(pDX, IDC_IGNORE_WHITE, m_bIgnoreWhite);
    DDX_Check(pDX, IDC_IGNORE_CASE, m_bIgnoreCase);
    DDX_Check(pDX, IDC_IGNORE_OS, m_bIgnoreOS);
    DDX_Check(pDX, IDC_SHOW_CONTEXT, m_bShowContext);
    // The count matters only while context is shown.
    if (!pDX->m_bSaveAndValidate || m_bShowContext) {
        DDX_Text(pDX, IDC_LINES, m_nLines);
        DDV_MinMaxInt(pDX, m_nLines, 0, kMaxContextLines);
    }
}

BOOL CDiffOptionsDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    if (!m_strToShown.IsEmpty()) {
        // This runs after the base setup, so the label replaces whatever the box held.
        SetDlgItemText(IDC_TO, m_strToShown);
        SendDlgItemMessage(IDC_TO, EM_SETREADONLY, TRUE, 0);
    }
    // Enables the count box to match the check box from the start.
    OnShowContext();
    return TRUE;
}

BOOL CDiffWindow::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        // Posting defers the close, so the window is destroyed, and deleted through PostNcDestroy,
        // only after this call returns. TRUE keeps the key from going further.
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CDiff::PreTranslateMessage(pMsg);
}

void CDiffOptionsDlg::OnShowContext()
{
    // Reads the check box itself, since a click comes before any UpdateData refreshes
    // m_bShowContext.
    const BOOL bShow = ::SendMessage(::GetDlgItem(m_hWnd, IDC_SHOW_CONTEXT), BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (CWnd* pLines = GetDlgItem(IDC_LINES))
        pLines->EnableWindow(bShow);
}

void CDiffOptionsDlg::OnOK()
{
    // Failed validation leaves the dialog open.
    if (!UpdateData(TRUE))
        return;
    // The window belongs to the main window, so that it outlives the dialog.
    CWnd* pOwner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : GetParent();
    auto* pWindow = new CDiffWindow;
    // Shown once set up and centred over its owner, as a dialog is.
    const DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    const CString caption = "Differences: " + (m_strCompareName.IsEmpty() ? m_strCompare : m_strCompareName) +
                            " (left), " + (m_strToName.IsEmpty() ? m_strTo : m_strToName) + " (right)";
    // No window was made, so the object is deleted here; once a window exists, PostNcDestroy
    // deletes it.
    if (!pWindow->Create(nullptr, caption, dwStyle, CRect(0, 0, 640, 480), pOwner, 101)) {
        delete pWindow;
        AfxMessageBox("The compare control could not be made.", MB_OK | MB_ICONERROR);
        return;
    }
    try {
        // -1 asks for all lines when context is off.
        pWindow->SetContextLines(m_bShowContext ? m_nLines : -1);
        pWindow->SetFormat(FormatName());
        pWindow->SetIgnoreFlags(IgnoreFlags());
        pWindow->SetCompareFile(m_strCompare);
        pWindow->SetToFile(m_strTo);
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        pWindow->DestroyWindow();
        return;
    }
    pWindow->CenterWindow(pOwner);
    pWindow->ShowWindow(SW_SHOW);
    // The comparison window is already shown and belongs to pOwner, so ending the dialog leaves it
    // open.
    EndDialog(IDOK);
}

namespace sourcecontrol {

INT_PTR ShowDifferences(CWnd* pParent, const Settings& settings, const CString& strRelativeFile)
{
    // On success, output holds the committed text of the file.
    const Result show = Run(settings, Operation::Show, {std::string(strRelativeFile)});
    if (!show.Succeeded()) {
        // A file never checked in is the usual reason: said as such.
        const Result log = Run(settings, Operation::History, {std::string(strRelativeFile)});
        // An empty history means the file was never checked in. Any other failure shows the tool's
        // own message.
        if (log.Succeeded() && ParseHistory(log.output).empty())
            AfxMessageBox("\"" + strRelativeFile + "\" has no checked-in version to compare with.",
                          MB_OK | MB_ICONINFORMATION);
        else
            AfxMessageBox(show.Message().c_str(), MB_OK | MB_ICONERROR);
        return IDABORT;
    }
    CString name = strRelativeFile;
    // Slashes become underscores so the path is one file name: "src/a.sql" is written as
    // "data/src_a.sql.committed".
    name.Replace('/', '_');
    const CString committed = CString("data/") + name + ".committed";
    {
        // trunc overwrites an earlier copy, and binary keeps the bytes as fetched. The scope
        // closes the file before the dialog reads it.
        std::ofstream out(static_cast<LPCTSTR>(committed), std::ios::binary | std::ios::trunc);
        out << show.output;
        if (!out) {
            AfxMessageBox("The committed version could not be written to \"" + committed + "\".", MB_OK | MB_ICONERROR);
            return IDABORT;
        }
    }
    CDiffOptionsDlg dlg(pParent);
    dlg.m_strCompare = settings.folder + "/" + strRelativeFile;
    dlg.m_strTo = committed;
    dlg.m_strCompareName = strRelativeFile + " as it is here";
    dlg.m_strToName = "the version last checked in";
    // Named by its revision, the latest of the file's history, when the tool tells it.
    dlg.m_strToShown = strRelativeFile + ", " + dlg.m_strToName;
    const Result log = Run(settings, Operation::History, {std::string(strRelativeFile)});
    // A failed history or an empty first id leaves the label without a revision.
    if (const std::vector<Version> versions = log.Succeeded() ? ParseHistory(log.output) : std::vector<Version>{};
        !versions.empty() && !versions.front().id.empty())
        dlg.m_strToShown += CString(" (") + versions.front().id.c_str() + ")";
    // Answers the dialog's own result, IDOK or IDCANCEL.
    return dlg.DoModal();
}

}  // namespace sourcecontrol
