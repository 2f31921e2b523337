/*
 * Hosts the edit control as a child that fills the view, forwards the Edit and print commands to
 * it, and marks the document modified when the control reports a change. Each view keeps at most
 * one find or replace dialog through m_pFindReplaceDlg, and the dialog's m_pEditView points back;
 * whichever goes first clears the other's link. The last find text, replacement and direction,
 * case and whole-word flags are shared by all views, so a new dialog or a repeated search starts
 * from them. The two registered messages are obtained once, by the first view's constructor.
 */
#include "editctrl/KtvPEditView.h"

#include <mutex>

#include "editctrl/KtvPFindReplaceDialog.h"
#include "editctrl/KtvPPrintPreviewView.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CPrintInfo.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/WindowEnd.h"
#include "ui/frames/KtvPGlobalData.h"

IMPLEMENT_DYNCREATE(CKtvPEditView, CView)

namespace ktvp_edit_view_detail {

// Child id of the edit control, passed to Create in OnCreate.
constexpr UINT kEditCtrlId = 1;
// The flags a later request keeps: direction, case and whole word; what a
// request asked for (find next, replace, replace all) is not kept.
constexpr DWORD kKeptFindFlags = FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD;

// What the last search used, one copy for every view; all reads and writes go through the four
// static accessors below, each of which takes the lock.
struct FindState {
    std::mutex lock;
    CString strFind;
    CString strReplace;
    DWORD dwFlags = FR_DOWN;
};

FindState& SharedFindState()
{
    // A function-local static, made on first use rather than at program start.
    static FindState state;
    return state;
}

// Registered when the first view is made, never during static
// initialisation, when the window system's tables may not exist yet.
UINT g_msgFindReplace = 0;
UINT g_msgEditChange = 0;

// Runs its body once per process, however many views are made; the message map's registered
// entries compare against these two variables, which stay zero until then.
void RegisterViewMessages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_msgFindReplace = ::RegisterWindowMessage(FINDMSGSTRING);
        g_msgEditChange = KtvPEditChangeMessage();
    });
}

}  // namespace ktvp_edit_view_detail

namespace kev = ktvp_edit_view_detail;

BEGIN_MESSAGE_MAP(CKtvPEditView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
    ON_COMMAND(ID_EDIT_FIND, OnEditFind)
    ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_REGISTERED_MESSAGE(kev::g_msgFindReplace, OnFindReplaceCmd)
    ON_REGISTERED_MESSAGE(kev::g_msgEditChange, OnEditChange)
END_MESSAGE_MAP()

CKtvPEditView::CKtvPEditView()
{
    kev::RegisterViewMessages();
}

// OnDestroy normally has already deleted the control and set the pointer to null, so this delete
// only acts on a control whose view window was never destroyed.
CKtvPEditView::~CKtvPEditView()
{
    delete m_pEdit;
}

// ---------------------------------------------------------------- shared find state

CString CKtvPEditView::GetLastFindText()
{
    kev::FindState& state = kev::SharedFindState();
    std::lock_guard guard(state.lock);
    return state.strFind;
}

CString CKtvPEditView::GetLastReplaceText()
{
    kev::FindState& state = kev::SharedFindState();
    std::lock_guard guard(state.lock);
    return state.strReplace;
}

DWORD CKtvPEditView::GetLastFindFlags()
{
    kev::FindState& state = kev::SharedFindState();
    std::lock_guard guard(state.lock);
    return state.dwFlags;
}

void CKtvPEditView::SetLastFind(LPCTSTR lpszFind, LPCTSTR lpszReplace, DWORD dwFlags)
{
    kev::FindState& state = kev::SharedFindState();
    std::lock_guard guard(state.lock);
    state.strFind = lpszFind;
    state.strReplace = lpszReplace;
    // Only the kept flags are stored: a replace-all request of FR_DOWN | FR_REPLACEALL is stored
    // as FR_DOWN, so a later repeat from these flags is a plain find.
    state.dwFlags = dwFlags & kev::kKeptFindFlags;
}

// ---------------------------------------------------------------- the window

CKtvPEditCtrl* CKtvPEditView::CreateEdit()
{
    // Returns a new control owned by the view; OnCreate treats null as failure.
    return new CKtvPEditCtrl;
}

// The view draws nothing itself: the edit control covers its whole client area.
void CKtvPEditView::OnDraw(CDC*) {}

// ---------------------------------------------------------------- printing

void CKtvPEditView::OnFilePrintPreview()
{
    // The preview takes the state once it starts; only when DoPrintPreview fails is the state
    // deleted here.
    auto* pState = new CPrintPreviewState;
    pState->dwStates = AFX_CONTROLBAR_MASK(AFX_IDW_STATUS_BAR);
    BOOL bStarted = FALSE;
    {
        [[maybe_unused]] CKtvPScopedResourceGuard guard;
        bStarted = DoPrintPreview(IDD_KTVP_PRINT_PREVIEW_BAR, this, RUNTIME_CLASS(CKtvPPrintPreviewView), pState);
    }
    if (!bStarted) {
        delete pState;
        AfxMessageBox(tw::mfc::PrintingString(AFX_IDP_COMMAND_FAILURE, "Command failed."));
        return;
    }
    // A view that declines to print has closed the preview again; the
    // preview took its state with it.
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    if (pFrame == nullptr)
        pFrame = GetParentFrame();
    // After a successful start, a frame whose active view is not the preview view means the
    // preview closed again, and this is reported as a failed command.
    if (pFrame == nullptr || !pFrame->GetActiveView() ||
        !pFrame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CKtvPPrintPreviewView)))
        AfxMessageBox(tw::mfc::PrintingString(AFX_IDP_COMMAND_FAILURE, "Command failed."));
}

void CKtvPEditView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // A printer DC skips the view's own preparation; screen DCs still get it.
    if (pDC == nullptr || !pDC->IsPrinting())
        CView::OnPrepareDC(pDC, pInfo);
}

BOOL CKtvPEditView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CKtvPEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pEdit != nullptr)
        m_pEdit->OnBeginPrint(pDC, pInfo);
}

void CKtvPEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pEdit != nullptr)
        m_pEdit->OnPrint(pDC, pInfo);
}

void CKtvPEditView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pEdit != nullptr)
        m_pEdit->OnEndPrint(pDC, pInfo);
}

int CKtvPEditView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pEdit = CreateEdit();
    if (m_pEdit == nullptr)
        return -1;
    // Created with an empty rectangle; OnSize gives it the client size. On failure the control is
    // deleted, and -1 makes the view's own creation fail.
    if (!m_pEdit->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kev::kEditCtrlId)) {
        delete m_pEdit;
        m_pEdit = nullptr;
        return -1;
    }
    return 0;
}

void CKtvPEditView::OnSize(UINT, int cx, int cy)
{
    // Before OnCreate has made the control, or after OnDestroy, there is nothing to size; the
    // control stays at the client origin.
    if (m_pEdit != nullptr && m_pEdit->m_hWnd != nullptr)
        m_pEdit->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CKtvPEditView::OnEraseBkgnd(CDC*)
{
    // Nothing is erased here: the child covers the client area.
    return TRUE;
}

void CKtvPEditView::OnSetFocus(CWnd*)
{
    // Focus given to the view passes straight to the control, so keys reach the text.
    if (m_pEdit != nullptr && m_pEdit->m_hWnd != nullptr)
        m_pEdit->SetFocus();
}

void CKtvPEditView::OnDestroy()
{
    // The editor may be inside one of its own messages (a box its key put up,
    // in whose loop this view is closing): it goes once that has returned.
    AfxDestroyAndDelete(m_pEdit);
    // Set to null at once, so the command handlers, which all test m_pEdit, do nothing from here
    // on.
    m_pEdit = nullptr;
    // The dialog is closed by a posted WM_CLOSE, not at once. Its back link is cleared before that
    // message is handled, so its destructor neither clears a member of this view nor focuses it.
    if (m_pFindReplaceDlg != nullptr) {
        if (m_pFindReplaceDlg->m_hWnd != nullptr)
            m_pFindReplaceDlg->PostMessage(WM_CLOSE);
        m_pFindReplaceDlg->m_pEditView = nullptr;
        m_pFindReplaceDlg = nullptr;
    }
    CView::OnDestroy();
}

void CKtvPEditView::SerializeRaw(CArchive& ar)
{
    if (m_pEdit != nullptr)
        m_pEdit->Serialize(ar);
}

LRESULT CKtvPEditView::OnEditChange(WPARAM, LPARAM)
{
    // Any change the control reports marks the document modified; nothing here ever clears the
    // flag.
    if (CDocument* pDocument = GetDocument())
        pDocument->SetModifiedFlag(TRUE);
    return 0;
}

// ---------------------------------------------------------------- Edit commands

void CKtvPEditView::OnEditCut()
{
    if (m_pEdit != nullptr)
        m_pEdit->Cut();
}

void CKtvPEditView::OnEditCopy()
{
    if (m_pEdit != nullptr)
        m_pEdit->Copy();
}

void CKtvPEditView::OnEditPaste()
{
    if (m_pEdit != nullptr)
        m_pEdit->Paste();
}

void CKtvPEditView::OnEditSelectAll()
{
    if (m_pEdit != nullptr)
        m_pEdit->MakeSelection(KTVP_SEL_ALL);
}

void CKtvPEditView::OnEditUndo()
{
    if (m_pEdit != nullptr)
        m_pEdit->Undo();
}

void CKtvPEditView::OnEditRedo()
{
    if (m_pEdit != nullptr)
        m_pEdit->Redo();
}

// Each update handler disables its command while there is no control.
void CKtvPEditView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pEdit != nullptr && m_pEdit->CanCut());
}

void CKtvPEditView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pEdit != nullptr && m_pEdit->CanCopy());
}

void CKtvPEditView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pEdit != nullptr && m_pEdit->CanPaste());
}

void CKtvPEditView::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pEdit != nullptr);
}

void CKtvPEditView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pEdit != nullptr && m_pEdit->CanUndo());
}

void CKtvPEditView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pEdit != nullptr && m_pEdit->CanRedo());
}

// ---------------------------------------------------------------- find and replace

void CKtvPEditView::OnEditFind()
{
    OpenFindReplaceDialog(TRUE);
}

void CKtvPEditView::OnEditReplace()
{
    OpenFindReplaceDialog(FALSE);
}

// Leaves strText as passed when there is no control, when the selection spans a line feed, or when
// nothing is selected and no word is at the caret. A one-row selection is taken with tabs turned
// to spaces: a selection of a, tab, b gives "a b".
void CKtvPEditView::GetFindInitialText(CString& strText)
{
    if (m_pEdit == nullptr)
        return;
    int start = -1;
    int end = -1;
    m_pEdit->GetSel(start, end);
    if (start >= 0 && start != end) {
        const CString strSelected = m_pEdit->GetTextRange(start, end);
        if (strSelected.Find('\n') >= 0)
            return;
        strText = strSelected;
        strText.Replace('\t', ' ');
        return;
    }
    CString strWord;
    if (m_pEdit->GetWordAtOffset(m_pEdit->GetCaretOffset(), strWord))
        strText = strWord;
}

void CKtvPEditView::OpenFindReplaceDialog(BOOL bFindOnly)
{
    // A dialog already open only takes the focus; its text is not reseeded.
    if (m_pFindReplaceDlg != nullptr) {
        m_pFindReplaceDlg->SetFocus();
        return;
    }
    CString strFind = GetLastFindText();
    GetFindInitialText(strFind);
    // The seed becomes the shared find text at once, so a repeated search without the dialog uses
    // it too.
    SetLastFind(strFind, GetLastReplaceText(), GetLastFindFlags());

    auto* pDialog = new CKtvPFindReplaceDialog;
    // Both links are set before Create, so that the delete on failure runs the destructor, which
    // reaches m_pFindReplaceDlg through m_pEditView.
    pDialog->m_pEditView = this;
    m_pFindReplaceDlg = pDialog;
    const CString strReplace = GetLastReplaceText();
    // A find-only dialog gets no replacement text.
    if (!pDialog->Create(bFindOnly, strFind, bFindOnly ? nullptr : strReplace.GetString(), GetLastFindFlags(),
                         this)) {
        delete pDialog;  // clears m_pFindReplaceDlg
        return;
    }
    // The main window is disabled only after Create has succeeded; the dialog's destructor enables
    // it again.
    pDialog->DisableWhileOpen(AfxGetMainWnd());
    // Opened on a selection, it leaves the selection in sight too.
    int nStart = -1;
    int nEnd = -1;
    if (m_pEdit != nullptr)
        m_pEdit->GetSel(nStart, nEnd);
    // nStart stays -1 without a control, so m_pEdit is never null when this test passes.
    if (nStart >= 0 && nStart != nEnd)
        pDialog->KeepClearOf(m_pEdit->GetSelectionScreenRect());
}

BOOL CKtvPEditView::FindReplaceText(LPCTSTR lpszFind, DWORD dwFlags)
{
    if (m_pEdit == nullptr)
        return FALSE;
    const BOOL bDown = (dwFlags & FR_DOWN) != 0;
    const BOOL bMatchCase = (dwFlags & FR_MATCHCASE) != 0;
    const BOOL bWholeWord = (dwFlags & FR_WHOLEWORD) != 0;
    // A single replace is checked first, then a plain find. Only a request with FR_REPLACEALL and
    // without FR_REPLACE reaches ReplaceAll, which counts as success when it replaced at least one
    // run. The replacement is read from the shared state, so SetLastFind must have stored it
    // first.
    if (dwFlags & FR_REPLACE)
        return m_pEdit->ReplaceText(lpszFind, GetLastReplaceText(), bDown, bMatchCase, bWholeWord);
    if (!(dwFlags & FR_REPLACEALL))
        return m_pEdit->FindText(lpszFind, bDown, bMatchCase, bWholeWord);
    return m_pEdit->ReplaceAll(lpszFind, GetLastReplaceText(), bDown, bMatchCase, bWholeWord) > 0;
}

void CKtvPEditView::OnTextNotFound(LPCTSTR) {}

LRESULT CKtvPEditView::OnFindReplaceCmd(WPARAM, LPARAM lParam)
{
    // With no dialog open, the last search is repeated from the shared state. The stored flags
    // hold only direction, case and whole word, so this is always a find, never a replace.
    if (m_pFindReplaceDlg == nullptr) {
        const CString strFind = GetLastFindText();
        if (!FindReplaceText(strFind, GetLastFindFlags()))
            OnTextNotFound(strFind);
        SetFocus();
        return 0;
    }
    // The notifier is taken from lParam; if that gives none, this view's dialog is used.
    CFindReplaceDialog* pDialog = CFindReplaceDialog::GetNotifier(lParam);
    if (pDialog == nullptr)
        pDialog = m_pFindReplaceDlg;
    // A closing dialog sends this message too; nothing is searched then.
    if (pDialog->IsTerminating())
        return 0;
    const CString strFind = pDialog->GetFindString();
    const DWORD dwFlags = pDialog->m_fr.Flags;
    // Stored before the search, since FindReplaceText reads the replacement back from the shared
    // state.
    SetLastFind(strFind, pDialog->GetReplaceString(), dwFlags);
    if (!FindReplaceText(strFind, dwFlags))
        OnTextNotFound(strFind);
    else if (m_pFindReplaceDlg != nullptr && m_pFindReplaceDlg->m_hWnd != nullptr && m_pEdit != nullptr)
        m_pFindReplaceDlg->KeepClearOf(m_pEdit->GetSelectionScreenRect());
    // The focus goes back to the dialog after the search, if it is still open.
    if (m_pFindReplaceDlg != nullptr && m_pFindReplaceDlg->m_hWnd != nullptr)
        m_pFindReplaceDlg->SetFocus();
    return 0;
}
