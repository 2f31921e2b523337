/*
 * Holds the helpers and base classes the designer's pages share. The helpers show COM errors and
 * exceptions in message boxes, find the database and table of the table view a window lies in, and
 * ask the server whether a name is taken and who would own a new table. A page builds its splitter
 * and toolbar band inside Create, after its form window exists, and OnSize keeps the band above
 * the splitter. LayOutBand runs that layout again when the toolbar's height changes. The idle
 * message and the toolbar's own update both end in UpdateToolBar, so the buttons follow the page
 * rather than the frame's active view. Pane views create their grid from dialog units, stretch
 * their main control and pass commands they do not take to the page's document.
 */
#include "tabledesign/TableDesignPage.h"

#include <algorithm>

#include "app/GridRecord.h"
#include "platform/com/ComError.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "resources/TableDesignIds.h"
#include "sqleditor/SqlNames.h"
#include "tabledesign/TableDesignWindow.h"

// The server's description is preferred; when it is null or empty, the message for the error's
// HRESULT is shown instead.
void TdReportComError(const _com_error& error)
{
    const _bstr_t description = error.Description();
    const char* text = static_cast<const char*>(description);
    AfxMessageBox(text != nullptr && *text != '\0' ? text : error.ErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
}

// The exception is deleted after its report, so the caller must not use pError afterwards.
void TdReportException(CException* pError)
{
    pError->ReportError();
    pError->Delete();
}

// Walks up from the window to the table view that holds it; a window outside any table view gets a
// null pointer.
SQLDMO::_DatabasePtr TdDatabaseOf(const CWnd* pWnd)
{
    CTableView* pView = CTableView::FromChild(const_cast<CWnd*>(pWnd));
    return pView != nullptr ? pView->m_Database : SQLDMO::_DatabasePtr();
}

SQLDMO::_TablePtr TdTableOf(const CWnd* pWnd)
{
    CTableView* pView = CTableView::FromChild(const_cast<CWnd*>(pWnd));
    return pView != nullptr ? pView->m_Table : SQLDMO::_TablePtr();
}

// A null _bstr_t converts to a null char pointer, which becomes an empty CString here.
CString TdPageText(const _bstr_t& text)
{
    const char* chars = static_cast<const char*>(text);
    return CString(chars != nullptr ? chars : "");
}

// The name is quoted as a name, then as a string literal for object_id; a result of 1 means
// another object already has it.
CString TdNameTakenText(const SQLDMO::_DatabasePtr& database, const CString& name)
{
    try {
        SQLDMO::_QueryResultsPtr found = database->ExecuteWithResults(
            (LPCTSTR)("select case when object_id(" + SqlQuoteLiteral(SqlQuoteName(name)) +
                      ") is null then 0 else 1 end"));
        if (found->GetRows() > 0 && found->GetColumnLong(1, 1) != 0)
            return "There is already an object named '" + name + "' in the database.";
    } catch (const _com_error& error) {
        const CString text = TdPageText(error.Description());
        return text.IsEmpty() ? CString(error.ErrorMessage()) : text;
    }
    return CString();
}

// Unlike TdNameTakenText, a COM failure here reaches the caller; a query with no row gives an
// empty owner.
CString TdNewTableOwner(const SQLDMO::_DatabasePtr& database)
{
    SQLDMO::_QueryResultsPtr user = database->ExecuteWithResults("select user_name()");
    return user->GetRows() > 0 ? TdPageText(user->GetColumnString(1, 1)) : CString();
}

LONG TdNodeIndexOf(LPDISPATCH pNode)
{
    if (pNode == nullptr)
        return -1;
    CdxDBGridNode node;
    // Attached with FALSE, so the wrapper does not release the caller's node when it goes out of
    // scope.
    node.AttachDispatch(pNode, FALSE);
    return node.GetProperty17();
}

void TdAppendTexts(CdxDBGridDataset& dataset, const std::vector<_variant_t>& values)
{
    AppendGridRecord(dataset, values);
}

IMPLEMENT_DYNAMIC(CTableDesignPage, CFormView)

BEGIN_MESSAGE_MAP(CTableDesignPage, CFormView)
    ON_WM_SIZE()
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CTableDesignPage::CTableDesignPage(UINT nIDTemplate, UINT nIDToolBarArea)
    : CFormView(nIDTemplate), m_nIDToolBarArea(nIDToolBarArea)
{
}

// The page's parent is the tab control, whose parent is the table view; any other grandparent
// gives null.
CTableView* CTableDesignPage::GetTableView() const
{
    CWnd* pTabs = GetParent();
    return pTabs != nullptr ? dynamic_cast<CTableView*>(pTabs->GetParent()) : nullptr;
}

void CTableDesignPage::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, (int)m_nIDToolBarArea, m_wndToolBarArea);
}

BOOL CTableDesignPage::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                              CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (!CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    // The panes exist before the window's initial update, which then reaches
    // the page first and its views after it.
    return CreatePanes();
}

// For example, a 300-pixel client leaves 275 below the 25-pixel band: 137 for the upper row by
// default and 137 asked for the lower one.
BOOL CTableDesignPage::CreatePanes()
{
    CRuntimeClass* pListClass = GetListViewClass();
    CRuntimeClass* pDetailClass = GetDetailViewClass();
    CRect client;
    GetClientRect(client);
    const int height = client.Height() > kToolBarBand ? client.Height() - kToolBarBand : 0;
    if (!m_wndSplitter.CreateStatic(this, 2, 1))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, pListClass, CSize(client.Width(), FirstRowHeight(height)), nullptr) ||
        !m_wndSplitter.CreateView(1, 0, pDetailClass, CSize(client.Width(), height / 2), nullptr))
        return FALSE;
    m_pListView = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 0));
    m_pDetailView = dynamic_cast<CView*>(m_wndSplitter.GetPane(1, 0));

    // The toolbar lies in the band and sends its commands to the page.
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !m_wndToolBar.LoadToolBar(IDR_TW_TABLEDESIGN_BAR, 0, 0, TRUE))
        return FALSE;
    // With the page as owner and frame routing off, the toolbar's commands and button states go
    // through the page, not the frame's active view.
    m_wndToolBar.SetOwner(this);
    m_wndToolBar.m_bRouteCommandsViaFrame = FALSE;
    m_wndToolBar.MoveWindow(0, 0, client.Width(), BandHeight());

    // Set only once the toolbar is loaded, so an OnSize that comes earlier leaves layout to
    // CFormView.
    m_bPanesCreated = TRUE;
    // Now that the panes are marked as made, this places the band and the splitter at the page's
    // real size.
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

void CTableDesignPage::PassToList(UINT nID)
{
    if (m_bPanesCreated && m_pListView != nullptr)
        m_pListView->SendMessage(WM_COMMAND, nID, 0);
}

void CTableDesignPage::OnSize(UINT nType, int cx, int cy)
{
    if (m_bPanesCreated) {
        // The band and the splitter fill the page whatever its size: only its
        // views scroll, never the page beside them.
        if (m_totalLog.cx != 0 || m_totalLog.cy != 0)
            SetScrollSizes(MM_TEXT, CSize(0, 0));
        CRect client;
        GetClientRect(client);
        const int band = BandHeight();
        // Never a negative height when the page is no taller than the band.
        const int height = client.Height() > band ? client.Height() - band : 0;
        // The upper row's height for this size comes before the move, whose
        // layout takes it: a page sized once at its real size (a window that
        // opens restored) shows both its views, not the height of the size
        // before.
        m_wndSplitter.SetRowInfo(0, FirstRowHeight(height), 0);
        m_wndSplitter.MoveWindow(client.left, client.top + band, client.Width(), height, TRUE);
        if (m_wndToolBar.GetSafeHwnd() != nullptr)
            m_wndToolBar.MoveWindow(client.left, client.top, client.Width(), band, TRUE);
    }
    CFormView::OnSize(nType, cx, cy);
}

// For example, a toolbar 32 pixels tall gives a 32-pixel band, while a 22-pixel one still gets 25.
int CTableDesignPage::BandHeight()
{
    if (m_wndToolBar.GetSafeHwnd() == nullptr)
        return kToolBarBand;
    return std::max<int>(kToolBarBand, m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy);
}

void CTableDesignPage::LayOutBand()
{
    // The flag stops re-entry: moving the toolbar can reach AdjustLayout again, which then returns
    // here at once instead of recursing.
    if (!m_bPanesCreated || GetSafeHwnd() == nullptr || m_bLayingOutBand)
        return;
    m_bLayingOutBand = TRUE;
    CRect client;
    GetClientRect(client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    // The splitter is moved before this call, so its rows are recomputed for its new height.
    m_wndSplitter.RecalcLayout();
    m_bLayingOutBand = FALSE;
}

void CTableDesignToolBar::AdjustLayout()
{
    CKtvPToolBar::AdjustLayout();
    if (auto* pPage = dynamic_cast<CTableDesignPage*>(GetOwner()))
        pPage->LayOutBand();
}

// Runs on each idle pass, so the buttons follow the page even while the frame's active view is
// another one.
LRESULT CTableDesignPage::OnKickIdle(WPARAM, LPARAM)
{
    UpdateToolBar();
    return 0;
}

void CTableDesignToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // The frame's active view may be another page, or a view of this one:
    // the page itself says what its buttons do.
    if (auto* pPage = dynamic_cast<CTableDesignPage*>(GetOwner()))
        pPage->UpdateToolBar();
}

void CTableDesignPage::UpdateToolBar()
{
    if (m_wndToolBar.GetSafeHwnd() == nullptr)
        return;
    // Buttons whose command the page does not handle are disabled.
    CKtvPToolCmdUI state;
    state.m_pOther = &m_wndToolBar;
    state.m_nIndexMax = (UINT)m_wndToolBar.GetCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        CKtvPToolbarButton* pButton = m_wndToolBar.GetButton((int)state.m_nIndex);
        // Buttons with id 0, and ids from 0xFF00 up, get no update.
        if (pButton == nullptr || pButton->m_nID == 0 || pButton->m_nID >= 0xFF00)
            continue;
        state.m_nID = pButton->m_nID;
        // With TRUE, a button whose command no handler in the page's route takes is disabled.
        state.DoUpdate(this, TRUE);
    }
}

// --- list and detail views ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTableDesignPaneView, CFormView)

BEGIN_MESSAGE_MAP(CTableDesignPaneView, CFormView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTableDesignPaneView::CTableDesignPaneView(UINT nIDTemplate, UINT nIDMainControl)
    : CFormView(nIDTemplate), m_nIDMainControl(nIDMainControl)
{
}

CTableDesignPaneView::CTableDesignPaneView(UINT nIDTemplate, UINT nIDMainControl, CdxDBGrid* pGrid, UINT nIDGrid,
                                           const CRect& gridUnits)
    : CFormView(nIDTemplate), m_nIDMainControl(nIDMainControl), m_pGrid(pGrid), m_nIDGrid(nIDGrid),
      m_gridUnits(gridUnits)
{
}

// The grid is made only after the form window exists, because MapDialogRect needs that window to
// turn dialog units into pixels.
BOOL CTableDesignPaneView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (!CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    // A view made without a grid has nothing more to create.
    if (m_pGrid == nullptr)
        return TRUE;
    CRect area = m_gridUnits;
    ::MapDialogRect(m_hWnd, area);
    return m_pGrid->Create(nullptr, "Grid", WS_CHILD | WS_VISIBLE, area, this, m_nIDGrid);
}

// For example, a 200-pixel view whose form is 350 tall, scrolled down 50, lays out to a bottom of
// 300.
CRect CTableDesignPaneView::LayoutRect()
{
    CRect view;
    GetWindowRect(view);
    ScreenToClient(view);
    // Only the height: the controls stand one under another, so a narrow
    // view only narrows those that stretch.
    view.bottom = std::max<LONG>(view.bottom, GetTotalSize().cy - GetScrollPosition().y);
    return view;
}

void CTableDesignPaneView::PassToList(UINT nID)
{
    if (CTableDesignPage* pPage = GetPage())
        if (pPage->m_bPanesCreated && pPage->m_pListView != nullptr)
            pPage->m_pListView->SendMessage(WM_COMMAND, nID, 0);
}

// The page's document is tried only when this view has no document of its own; a command no one
// takes returns FALSE.
BOOL CTableDesignPaneView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CFormView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The splitter's views are no views of the document: the page is.
    CTableDesignPage* pPage = GetPage();
    CDocument* pDoc = pPage != nullptr && GetDocument() == nullptr ? pPage->GetDocument() : nullptr;
    return pDoc != nullptr && pDoc->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CTableDesignPage* CTableDesignPaneView::GetPage() const
{
    CWnd* pSplitter = GetParent();
    return pSplitter != nullptr ? dynamic_cast<CTableDesignPage*>(pSplitter->GetParent()) : nullptr;
}

// Only the main control's right and bottom edges follow the view; its left and top stay where the
// template put them.
void CTableDesignPaneView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    CWnd* pControl = m_nIDMainControl != 0 ? GetDlgItem((int)m_nIDMainControl) : nullptr;
    if (pControl == nullptr || pControl->GetSafeHwnd() == nullptr)
        return;
    CRect view;
    CRect control;
    GetWindowRect(view);
    ScreenToClient(view);
    pControl->GetWindowRect(control);
    ScreenToClient(control);
    // A view narrower or shorter than the control's corner gives a negative width or height here.
    pControl->MoveWindow(control.left, control.top, view.right - control.left, view.bottom - control.top, TRUE);
}
