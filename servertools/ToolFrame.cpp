/*
 * Builds the tool windows' document, frame and placeholder view. CToolDoc closes without asking
 * about any file: SaveModified lets each view that implements CToolPendingWork save or drop its
 * edits, then clears the modified flag. CToolChildFrame makes its caption bar in OnCreate and a
 * two-row static splitter in OnCreateClient, keeps the pane views and only then sets
 * m_bSplitterReady, which OnSize checks before touching the rows. DressCaptionBar and
 * SetCaptionText restyle the bar later and do nothing when the bar was never made.
 */
#include "servertools/ToolFrame.h"

#include "app/DocWindows.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CEditView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/gdi/windraw.h"
#include "resources/resource.h"

IMPLEMENT_DYNCREATE(CToolDoc, CDocument)
IMPLEMENT_DYNCREATE(CToolChildFrame, CKtvPMDIChildWnd)
IMPLEMENT_DYNCREATE(CToolNoUseMainView, CView)

// --- CToolDoc ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolDoc, CDocument)
END_MESSAGE_MAP()

BOOL CToolDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

// Each view with pending work is asked with Cancel offered; the first one that answers FALSE stops
// the close, and views after it are not asked.
BOOL CToolDoc::SaveModified()
{
    // Text the tool writes into its panes marks the document modified, but it is not the user's.
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
        if (auto* pWork = dynamic_cast<CToolPendingWork*>(GetNextView(pos)); pWork != nullptr && !pWork->SaveOrDropEdits(TRUE))
            return FALSE;
    // Reached only when every pending-work view let go, so the pane text alone never keeps the
    // window open.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// --- CToolChildFrame ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolChildFrame, CKtvPMDIChildWnd)
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_UPDATE_COMMAND_UI(57600, OnUpdateFileCommands)
    ON_UPDATE_COMMAND_UI(57601, OnUpdateFileCommands)
    ON_COMMAND(57603, OnFileSave)
    ON_UPDATE_COMMAND_UI(57604, OnUpdateFileCommands)
    ON_UPDATE_COMMAND_UI(57603, OnUpdateFileCommands)
END_MESSAGE_MAP()

CToolChildFrame::~CToolChildFrame()
{
    // Each window is destroyed only if it exists: OnCreate may have ended before the caption bar,
    // or the splitter, was made.
    if (m_wndCaptionBar.GetSafeHwnd() != nullptr)
        m_wndCaptionBar.DestroyWindow();
    if (m_wndSplitter.GetSafeHwnd() != nullptr)
        m_wndSplitter.DestroyWindow();
}

int CToolChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // -1 from the base stops the window's creation; every later return of 0 lets it go on.
    if (CKtvPMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The window lives on without its caption bar when the bar cannot be made.
    if (!m_wndCaptionBar.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, this, ID_TOOL_CAPTION_BAR, -1))
        return 0;
    m_wndCaptionBar.m_bFlatBorder = TRUE;
    m_wndCaptionBar.m_nBorderSize = 2;
    if (HBITMAP hBitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_TOOL_CAPTION))) {
        // White pixels of the picture are drawn as transparent.
        m_wndCaptionBar.SetBitmap(hBitmap, RGB(255, 255, 255), FALSE, CKtvPCaptionBar::ALIGN_LEFT);
        ::DeleteObject(hBitmap);
    }
    // The border colour is set only here; DressCaptionBar later leaves it as it is.
    m_wndCaptionBar.m_clrBarText = kToolCaptionText;
    m_wndCaptionBar.m_clrBarBackground = kToolCaptionBackground;
    m_wndCaptionBar.m_clrBarBorder = kToolCaptionBorder;
    m_wndCaptionBar.SetText("Tool", CKtvPCaptionBar::ALIGN_LEFT);
    return 0;
}

BOOL CToolChildFrame::OnCreateClient(LPCREATESTRUCT /*lpcs*/, CCreateContext* pContext)
{
    // Two rows and one column; the rows get their heights from OnSize, so both views are created
    // at size 0.
    if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CToolNoUseMainView), CSize(0, 0), pContext) ||
        !m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(CEditView), CSize(0, 0), pContext))
        return FALSE;
    // dynamic_cast leaves the pointer null when a pane is not a CView.
    m_pUpperView = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 0));
    m_pLowerView =
        m_wndSplitter.GetSafeHwnd() != nullptr ? dynamic_cast<CView*>(m_wndSplitter.GetPane(1, 0)) : nullptr;
    // Set last, so a resize that comes while the panes are being made does not call SetRowInfo on
    // rows that do not exist yet.
    m_bSplitterReady = TRUE;
    return TRUE;
}

void CToolChildFrame::OnSize(UINT nType, int cx, int cy)
{
    // Whatever split the user dragged, a resize puts it back at half and half.
    if (m_bSplitterReady) {
        CRect rectClient;
        GetClientRect(rectClient);
        // A client area 600 pixels high gives the upper row 300; minimum height 0.
        m_wndSplitter.SetRowInfo(0, rectClient.Height() / 2, 0);
    }
    CKtvPMDIChildWnd::OnSize(nType, cx, cy);
}

// Every file command mapped to this handler is greyed while a tool window is active.
void CToolChildFrame::OnUpdateFileCommands(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CToolChildFrame::OnFileSave()
{
    // Save is greyed while a tool window is active, so this runs only when
    // something forces the command through.
    CDocument* pDoc = GetActiveDocument();
    if (pDoc == nullptr)
        return;
    const CString& strTitle = pDoc->GetTitle();
    // Only the two tool titles get a box; any other title, or a missing document, does nothing.
    if (strTitle == TOOLDOC_LOCKPROCESS)
        AfxMessageBox("Lock");
    else if (strTitle == TOOLDOC_EXTPROP)
        AfxMessageBox("ExtendedProperty");
}

void CToolChildFrame::DressCaptionBar(UINT nBitmap, COLORREF clrTransparent, LPCTSTR lpszText)
{
    if (m_wndCaptionBar.GetSafeHwnd() == nullptr)
        return;
    // The old picture and text are removed first, so the new ones take their place instead of
    // being added next to them.
    m_wndCaptionBar.RemoveBitmap();
    if (HBITMAP hBitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmap))) {
        m_wndCaptionBar.SetBitmap(hBitmap, clrTransparent, FALSE, CKtvPCaptionBar::ALIGN_LEFT);
        ::DeleteObject(hBitmap);
    }
    m_wndCaptionBar.m_clrBarText = kToolCaptionText;
    m_wndCaptionBar.m_clrBarBackground = kToolCaptionBackground;
    SetCaptionText(lpszText);
}

void CToolChildFrame::SetCaptionText(LPCTSTR lpszText)
{
    if (m_wndCaptionBar.GetSafeHwnd() == nullptr)
        return;
    m_wndCaptionBar.RemoveText();
    m_wndCaptionBar.SetText(lpszText, CKtvPCaptionBar::ALIGN_LEFT);
    // Redrawn at once, so the new text shows without waiting for the next paint.
    m_wndCaptionBar.RedrawWindow();
}

// --- CToolNoUseMainView ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolNoUseMainView, CView)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CToolNoUseMainView::OnDraw(CDC* /*pDC*/) {}

// FALSE leaves the pane's background unerased.
BOOL CToolNoUseMainView::OnEraseBkgnd(CDC* /*pDC*/) { return FALSE; }

// --- the template ------------------------------------------------------------------------------

namespace tw::servertools {

// A tool window shows the server, never a file.
CMultiDocTemplate* MakeToolTemplate()
{
    return new CNoFileDocTemplate(IDR_TARNWICK_DOCUMENT, RUNTIME_CLASS(CToolDoc), RUNTIME_CLASS(CToolChildFrame),
                                  RUNTIME_CLASS(CToolNoUseMainView));
}

}  // namespace tw::servertools
