// The tool windows: opening one from the tool template and putting the
// tool's own views into its two panes.
#include "app/DocWindows.h"
#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "servertools/LockInfoView.h"
#include "servertools/ProcMonListForm.h"

namespace {

// Replaces the view in the splitter's pane by a new view of the class on the
// document; the pane may already be empty after an attempt that failed.
CView* ReplaceToolPane(CSplitterWnd& splitter, int nRow, int nColumn, CRuntimeClass* pClass, CDocument* pDoc,
                       CFrameWnd* pFrame, BOOL bKeepDocument)
{
    CSize size(0, 0);
    if (CWnd* pOld = splitter.GetPane(nRow, nColumn)) {
        CRect rect;
        pOld->GetWindowRect(rect);
        size = rect.Size();
        // The document may lose its last view here: it must outlive it.
        const BOOL bAutoDelete = pDoc->m_bAutoDelete;
        if (bKeepDocument)
            pDoc->m_bAutoDelete = FALSE;
        splitter.DeleteView(nRow, nColumn);
        pDoc->m_bAutoDelete = bAutoDelete;
    }
    CCreateContext context;
    context.m_pNewViewClass = pClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pCurrentFrame = pFrame;
    if (!splitter.CreateView(nRow, nColumn, pClass, size, &context))
        return nullptr;
    return dynamic_cast<CView*>(splitter.GetPane(nRow, nColumn));
}

// The view's first update and its size, as a frame gives a new view.
void StartToolView(CView* pView)
{
    pView->SendMessage(WM_INITIALUPDATE);
    CRect rect;
    pView->GetClientRect(rect);
    pView->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
}

// The document of the tool window: the one its live panes show.
CDocument* ToolDocument(CToolChildFrame* pFrame)
{
    if (CDocument* pDoc = pFrame->GetActiveDocument())
        return pDoc;
    for (int row = 0; row < pFrame->m_wndSplitter.GetRowCount(); ++row)
        if (auto* pView = dynamic_cast<CView*>(pFrame->m_wndSplitter.GetPane(row, 0)))
            if (pView->GetDocument() != nullptr)
                return pView->GetDocument();
    return nullptr;
}

}  // namespace

BOOL CMainFrame::CreateToolViews(CRuntimeClass* pTopView, CRuntimeClass* pBottomView, int nRow, int nColumn,
                                 LPCTSTR lpszTitle, BOOL bBoth)
{
    CMDIChildWnd* pActive = MDIGetActive();
    auto* pFrame = pActive != nullptr && pActive->IsKindOf(RUNTIME_CLASS(CToolChildFrame))
                       ? static_cast<CToolChildFrame*>(pActive)
                       : nullptr;
    if (pFrame == nullptr || pFrame->m_wndSplitter.GetSafeHwnd() == nullptr || pTopView == nullptr)
        return FALSE;
    CSplitterWnd& splitter = pFrame->m_wndSplitter;
    CDocument* pDoc = ToolDocument(pFrame);
    if (pDoc == nullptr)
        return FALSE;

    // The panes are read from the splitter, not from the frame's pointers:
    // after a failed attempt those may name views already destroyed.
    CWnd* pUpper = splitter.GetPane(nRow, nColumn);
    if (pUpper != nullptr && pUpper->IsKindOf(pTopView))
        return TRUE;
    CView* pNewUpper = ReplaceToolPane(splitter, nRow, nColumn, pTopView, pDoc, pFrame, TRUE);
    pFrame->m_pUpperView = pNewUpper;
    if (pNewUpper == nullptr)
        return FALSE;
    pDoc->SetTitle(lpszTitle);
    pFrame->SetActiveView(pNewUpper);
    StartToolView(pNewUpper);
    pFrame->SetWindowText(lpszTitle);
    pNewUpper->RedrawWindow();
    splitter.RecalcLayout();

    if (bBoth) {
        CWnd* pLower = splitter.GetPane(nRow + 1, nColumn);
        if (pLower == nullptr || !pLower->IsKindOf(pBottomView)) {
            CView* pNewLower = ReplaceToolPane(splitter, nRow + 1, nColumn, pBottomView, pDoc, pFrame, FALSE);
            pFrame->m_pLowerView = pNewLower;
            if (pNewLower == nullptr)
                return FALSE;
            StartToolView(pNewLower);
            pNewLower->RedrawWindow();
            splitter.RecalcLayout();
        }
        CRect rectFrame;
        pFrame->GetWindowRect(rectFrame);
        splitter.SetRowInfo(0, rectFrame.Height() / 2, 0);
        splitter.RecalcLayout();
    }
    return TRUE;
}

CToolChildFrame* CMainFrame::OpenToolWindow(const tw::servertools::ToolWindowKind& kind)
{
    auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp());
    CMultiDocTemplate* pTemplate = pApp != nullptr ? pApp->m_pToolTemplate : nullptr;
    CToolChildFrame* pToolFrame = nullptr;
    {
        CWaitCursor wait;
        CFrameWnd* pFrame =
            OpenNewDocWindow(pTemplate, TRUE, [&](CDocument* pDoc) { pDoc->SetTitle(kind.lpszDocTitle); }).pFrame;
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CToolChildFrame)))
            pToolFrame = static_cast<CToolChildFrame*>(pFrame);
    }
    // Without a window there is nothing to retry in: say so rather than stay silent.
    if (pToolFrame == nullptr) {
        AfxMessageBox(kind.lpszFailure, MB_OK | MB_ICONERROR);
        return nullptr;
    }
    pToolFrame->DressCaptionBar(kind.nCaptionBitmap, kind.clrTransparent, kind.lpszHint);
    pToolFrame->m_wndSplitter.RecalcLayout();
    if (MDIGetActive() != pToolFrame)
        MDIActivate(pToolFrame);
    const HWND hwndTool = pToolFrame->GetSafeHwnd();
    if (CreateToolViews(kind.pUpperView, kind.pLowerView, 0, 0, kind.lpszCaption, TRUE)) {
        pToolFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return pToolFrame;
    }
    if (AfxMessageBox(kind.lpszFailure, MB_RETRYCANCEL | MB_ICONERROR) != IDRETRY || !::IsWindow(hwndTool))
        return nullptr;
    if (MDIGetActive() != pToolFrame)
        MDIActivate(pToolFrame);
    return CreateToolViews(kind.pUpperView, kind.pLowerView, 0, 0, kind.lpszCaption, TRUE) ? pToolFrame : nullptr;
}

void CMainFrame::OnProcessList()
{
    const tw::servertools::ToolWindowKind kind{TOOLDOC_LOCKPROCESS,
                                               IDB_PROCMON_CAPTION,
                                               RGB(255, 255, 255),
                                               "Manage process and view lock information!",
                                               RUNTIME_CLASS(CToolProcessListForm),
                                               RUNTIME_CLASS(CToolProcessDetailView),
                                               kProcMonCaption,
                                               "Create Process monitor window fail!"};
    OpenToolWindow(kind);
}
