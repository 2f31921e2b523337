// The query window's Edit-Mode tab run: its rows in an editable grid tab.
#include "session/ChildFrame.h"
#include "app/MainFrame.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/afxres.h"
#include "session/VelQryEditModeView.h"
#include "session/VelQryViews.h"

namespace {

// The Edit-Mode editor's text written as a script, by the road the window's
// own script takes to its file.
class CEditModeTextFile : public CDocument {
public:
    explicit CEditModeTextFile(CKtvPEditCtrl& edit) : m_edit(edit) {}
    void Serialize(CArchive& ar) override { m_edit.Serialize(ar); }

private:
    CKtvPEditCtrl& m_edit;
};

}  // namespace

void CChildFrame::OpenEditMode(const CString& strText)
{
    if (m_bExecuting || m_pResultView == nullptr)
        return;
    CString text(strText);
    if (text.Trim().IsEmpty() || RefusedForNul(strText, "no rows were read"))
        return;
    if (!SaveOrDropEditModeRows())
        return;
    m_bKeepEditModeRows = FALSE;
    // The rows shown, asked for again, are read again in their own grid: a
    // read that fails (another session holds them) leaves them shown.
    CVelQryEditModeView* pView = GetEditModeGrid();
    if (pView != nullptr && pView->m_strOpenedText != strText)
        pView = nullptr;
    // Results of a batch that ran beside the rows go: the pane is the rows' again.
    if (pView != nullptr)
        RemoveResultTabsBut(pView);
    if (pView == nullptr) {
        ResetResults();
        RemoveResultTabs();
        m_pRun->resultMemory.GiveBack();
        const int nTab = m_pResultView->AddView(RUNTIME_CLASS(CVelQryEditModeView), "EditGrid");
        if (nTab < 0)
            return;
        ++m_pResultView->m_nResultTabs;
        pView = dynamic_cast<CVelQryEditModeView*>(m_pResultView->GetTabControl().GetTabWnd(nTab));
        if (pView == nullptr)
            return;
        pView->OnInitialUpdate();
    }
    pView->OpenForEdit(strText);
    // The text as run is the rows' own: only a later change is asked about at the close.
    if (CKtvPEditCtrl* pEdit = EditModeEditor())
        pEdit->SetSavePoint();
    // Rows opened are there to be edited: their grid takes the keys and the
    // commands. A query the box said was refused goes back to its editor to
    // be mended.
    if (pView->m_pConnection != nullptr)
        SetActiveView(pView);
    else
        GiveKeysToEditor();
    ShowEditModeReadEnded(pView);
}

void CChildFrame::ShowEditModeReadEnded(const CVelQryEditModeView* pView)
{
    // How this read ended, not how the batch before it did.
    ShowStatus(pView->m_bOpenFailed ? "Query batch completed with errors" : "Query batch completed");
    ShowResultGridInfo();
}

CVelQryEditModeView* CChildFrame::GetEditModeGrid()
{
    if (m_pResultView == nullptr)
        return nullptr;
    CKtvPTabWnd& tabs = m_pResultView->GetTabControl();
    for (int i = 0; i < tabs.GetTabsNum(); ++i)
        if (auto* pView = dynamic_cast<CVelQryEditModeView*>(tabs.GetTabWnd(i)))
            return pView;
    return nullptr;
}

int CChildFrame::AskAboutEditModeRows(BOOL bNameWindow)
{
    CVelQryEditModeView* pGrid = GetEditModeGrid();
    if (pGrid == nullptr || !pGrid->HasUnsavedChanges())
        return IDNO;
    CString question = "Save changes to the rows of the Edit-Mode tab";
    if (bNameWindow) {
        CString title;
        GetWindowText(title);
        question += " of \"" + title + "\"";
    }
    const int answer = AfxMessageBox(question + "?", MB_YESNOCANCEL | MB_ICONQUESTION);
    return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
}

BOOL CChildFrame::SaveOrDropEditModeRows()
{
    switch (AskAboutEditModeRows()) {
    case IDYES:
        return GetEditModeGrid()->SaveChanges();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CChildFrame::SaveOrDropEditModeRowsToClose(BOOL& bSaveLater)
{
    bSaveLater = FALSE;
    // A close may ask several windows in turn: the question says whose rows.
    switch (AskAboutEditModeRows(TRUE)) {
    case IDYES: {
        const CMainFrame* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        CVelQryEditModeView* pGrid = GetEditModeGrid();
        if (pGrid->SaveChanges(pMainFrame != nullptr ? &pMainFrame->m_closeRound : nullptr))
            return TRUE;
        bSaveLater = pGrid->HeldByWindow() != nullptr;
        return bSaveLater;
    }
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

long CChildFrame::ConnectionSession()
{
    if (m_bExecuting || m_pConnection == nullptr)
        return 0;
    try {
        if (m_pConnection->GetState() != adStateOpen)
            return 0;
        const _variant_t session = m_pConnection->Execute("SELECT @@SPID", nullptr, adCmdText)->GetCollect(0L);
        return session.vt == VT_NULL ? 0 : long(session);
    } catch (const _com_error&) {
        return 0;
    }
}

BOOL CChildFrame::SaveOrKeepEditModeRowsForBatch()
{
    m_bKeepEditModeRows = FALSE;
    switch (AskAboutEditModeRows()) {
    case IDYES: {
        CVelQryEditModeView* pGrid = GetEditModeGrid();
        if (pGrid->SaveChanges())
            return TRUE;
        // Held by this window's own transaction: only a batch of this window
        // can end it, so the batch runs and the rows stay, unsaved, in their
        // tab beside its results, to be saved once it has.
        if (!pGrid->RefusedForWindowsOwnTransaction())
            return FALSE;
        m_bKeepEditModeRows = TRUE;
        return TRUE;
    }
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

CKtvPEditCtrl* CChildFrame::EditModeEditor()
{
    CVelQryBactchView* pEditor = m_pQueryView != nullptr ? m_pQueryView->GetEditModeView() : nullptr;
    return pEditor != nullptr ? pEditor->GetEditCtrl() : nullptr;
}

BOOL CChildFrame::SaveOrDropEditModeText()
{
    CKtvPEditCtrl* pEdit = EditModeEditor();
    if (pEdit == nullptr || !pEdit->IsModified())
        return TRUE;
    CString text = pEdit->GetText();
    if (text.Trim().IsEmpty())
        return TRUE;
    const int answer = AfxMessageBox("The text of the Edit-Mode tab has not been saved. Save it to a file before "
                                     "closing?\nYes saves it, No lets it go, Cancel keeps the window open.",
                                     MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO)
        return TRUE;
    if (answer != IDYES)
        return FALSE;
    // The script's own dialog, offering its file type; a name not given keeps the window.
    CString name = "EditMode";
    CDocument* pDocument = GetActiveDocument();
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !pApp->DoPromptFileName(name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                                   pDocument != nullptr ? pDocument->GetDocTemplate() : nullptr))
        return FALSE;
    CEditModeTextFile file(*pEdit);
    if (!file.OnSaveDocument(name))
        return FALSE;
    pEdit->SetSavePoint();
    return TRUE;
}
