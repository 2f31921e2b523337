/*
 * Gives each MDI child frame its own dock manager and keeps the main frame's MDI tabs and menu-bar
 * maximise buttons in step with the child. OnCreate caches the owning frame in m_pMDIFrame only
 * when it is the library's MDI frame, and each tab or menu-bar notification is skipped while it is
 * null. PreCreateWindow must create the dock manager first, because OnSize and the layout methods
 * use it. OnSize picks a full RecalcLayout on state changes and a dock-only layout on plain
 * resizes, after which AdjustClientArea fits the view into the space the bars leave free.
 */
#include "ui/frames/KtvPMDIChildWnd.h"

#include "platform/mfc/CSplitterWnd.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/docking/KtvPBaseControlBar.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPDlgImpl.h"
#include "ui/frames/KtvPFrameImpl.h"
#include "ui/frames/KtvPMDIFrameWnd.h"

IMPLEMENT_DYNCREATE(CKtvPMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CKtvPMDIChildWnd, CMDIChildWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMessage)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_SETICON, OnSetIcon)
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_SIZING, OnSizing)
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGING()  // default processing
    ON_WM_GETMINMAXINFO()  // default processing
END_MESSAGE_MAP()

BOOL CKtvPMDIChildWnd::m_bActivating = FALSE;

CKtvPMDIChildWnd::CKtvPMDIChildWnd()
    : m_pMDIFrame(nullptr), m_bToBeDestroyed(FALSE), m_bWasMaximized(FALSE), m_bIsMinimized(FALSE)
{
}

CKtvPMDIChildWnd::~CKtvPMDIChildWnd() = default;

// The guard stops a nested call while the dock manager is already laying out; once the bars are
// placed, AdjustClientArea fits the view into what is left.
void CKtvPMDIChildWnd::AdjustDockingLayout(HDWP hdwp)
{
    if (m_dockManager.IsInAdjustLayout())
        return;
    m_dockManager.AdjustDockingLayout(hdwp);
    AdjustClientArea();
}

CString CKtvPMDIChildWnd::GetFrameText() const
{
    CString strText;
    GetWindowText(strText);
    return strText;
}

// The per-window small icon is asked for first; when none was set, the class small icon is used,
// and the result can still be null.
HICON CKtvPMDIChildWnd::GetFrameIcon() const
{
    HICON hIcon = reinterpret_cast<HICON>(::SendMessage(GetSafeHwnd(), WM_GETICON, ICON_SMALL, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(GetSafeHwnd(), GCLP_HICONSM));
    return hIcon;
}

BOOL CKtvPMDIChildWnd::CanShowOnMDITabs()
{
    return TRUE;
}

void CKtvPMDIChildWnd::DockControlBar(CKtvPBaseControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    // A bar that could float has the bit cleared first; it and any resizable bar go through the
    // dock manager with any alignment, while any other bar is added as a fixed bar.
    const BOOL bCouldFloat = (pBar->GetControlBarStyle() & KTVP_CBRS_FLOAT) != 0;
    if (bCouldFloat)
        pBar->SetControlBarStyle(pBar->GetControlBarStyle() & ~KTVP_CBRS_FLOAT);

    if (pBar->CanBeResized() || bCouldFloat) {
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        m_dockManager.DockControlBar(pBar, nDockBarID, nullptr);
    } else {
        AddControlBar(pBar, TRUE);
    }
}

// Only the first pane is placed; a child with no view is left alone.
void CKtvPMDIChildWnd::AdjustClientArea()
{
    CWnd* pView = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pView == nullptr)
        return;

    DWORD dwAdd = WS_CLIPSIBLINGS;
    if (!pView->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
        dwAdd |= WS_CLIPCHILDREN;
    pView->ModifyStyle(0, dwAdd);

    // Example: free area (0,30)-(400,300) and a border of 2 on each side give x=2, y=32, width
    // 400-2-2=396 and height 300-2-32=266; wndBottom keeps the bars above the view in z-order.
    const CRect rectFree = m_dockManager.GetClientAreaBounds();
    const int x = rectFree.left + m_rectBorder.left;
    const int y = rectFree.top + m_rectBorder.top;
    pView->SetWindowPos(&wndBottom, x, y, rectFree.right - m_rectBorder.right - x,
                        rectFree.bottom - m_rectBorder.bottom - y, SWP_NOACTIVATE);
}

BOOL CKtvPMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The window does not exist yet, so this only ties the dock manager to this frame before the
    // base prepares creation.
    m_dockManager.Create(this);
    return CMDIChildWnd::PreCreateWindow(cs);
}

void CKtvPMDIChildWnd::ActivateFrame(int nCmdShow)
{
    // Switching between maximised children repaints the client once. Turning
    // redraw off drops what was waiting to be painted, the client's edge and
    // scroll bars too, so the frames are redrawn with the rest.
    CWnd* pClient = GetParent();
    if (pClient != nullptr)
        pClient->SendMessage(WM_SETREDRAW, FALSE);
    CMDIChildWnd::ActivateFrame(nCmdShow);
    if (pClient != nullptr) {
        pClient->SendMessage(WM_SETREDRAW, TRUE);
        pClient->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void CKtvPMDIChildWnd::RecalcLayout(BOOL bNotify)
{
    // The shared helper gets m_bIsMinimized, which OnSize keeps current.
    CKtvPFrameImpl::RecalcFrameLayout(this, m_dockManager, m_bIsMinimized, bNotify);
}

void CKtvPMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The base sets the caption first, so the tabs read the new text when they refresh.
    CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
    if (m_pMDIFrame != nullptr)
        m_pMDIFrame->m_wndClientArea.UpdateTabs(FALSE);
}

BOOL CKtvPMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // Keys for an open library menu go straight to the main frame, which
    // hands them to it: a form view asks its own frame and then keeps the
    // keys for its dialog navigation, so the walk up would never get there.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_pMDIFrame != nullptr &&
        CKtvPDlgImpl::GetOpenPopup() != nullptr)
        return m_pMDIFrame->PreTranslateMessage(pMsg);
    return CMDIChildWnd::PreTranslateMessage(pMsg);
}

int CKtvPMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // With a plain CMDIFrameWnd as parent this stays null and no tab or menu-bar syncing happens.
    m_pMDIFrame = pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CKtvPMDIFrameWnd))
                      ? static_cast<CKtvPMDIFrameWnd*>(pFrame)
                      : nullptr;
    return 0;
}

LRESULT CKtvPMDIChildWnd::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam)
{
    // Default runs first so the MDI client has finished switching before the tabs and menu bar are
    // updated; wParam is the child losing activation, lParam the one gaining it.
    const LRESULT lResult = Default();
    const HWND hDeactivate = reinterpret_cast<HWND>(wParam);
    const HWND hActivate = reinterpret_cast<HWND>(lParam);
    OnMDIActivate(hActivate == m_hWnd, CWnd::FromHandle(hActivate), CWnd::FromHandle(hDeactivate));
    return lResult;
}

void CKtvPMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    // Every call reaches the dock manager, even a nested one.
    m_dockManager.OnActivateFrame(bActivate);

    // The flag is static, so while any child is inside this handler a nested activation of any
    // child only updates its dock manager.
    if (m_bActivating)
        return;
    m_bActivating = TRUE;
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    if (bActivate && m_pMDIFrame != nullptr && pActivateWnd != nullptr)
        m_pMDIFrame->m_wndClientArea.SetActiveTab(pActivateWnd->GetSafeHwnd());
    if (bActivate && m_pMDIFrame != nullptr)
        m_pMDIFrame->RequestMenuBarMaximizeModeUpdate();
    m_bActivating = FALSE;
}

LRESULT CKtvPMDIChildWnd::OnSetText(WPARAM, LPARAM)
{
    const LRESULT lResult = Default();
    if (m_pMDIFrame != nullptr)
        m_pMDIFrame->m_wndClientArea.UpdateTabs(TRUE);
    return lResult;
}

LRESULT CKtvPMDIChildWnd::OnSetIcon(WPARAM, LPARAM)
{
    const LRESULT lResult = Default();
    if (m_pMDIFrame != nullptr)
        m_pMDIFrame->m_wndClientArea.UpdateTabs(FALSE);
    return lResult;
}

void CKtvPMDIChildWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CMDIChildWnd::OnShowWindow(bShow, nStatus);
    // Its tab comes or goes once the change has taken effect.
    if (m_pMDIFrame != nullptr && m_pMDIFrame->m_wndClientArea.GetSafeHwnd() != nullptr)
        m_pMDIFrame->m_wndClientArea.PostMessage(KTVP_WM_UPDATE_MDI_TABS);
}

// m_bToBeDestroyed is set outside this file; once it is set, no resize is laid out.
void CKtvPMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    // The MDI client is destroying this child: nothing is laid out any more.
    if (m_bToBeDestroyed)
        return;

    m_bIsMinimized = (nType == SIZE_MINIMIZED);

    // Trace: maximise runs the base and RecalcLayout and sets m_bWasMaximized; the next restore
    // enters here again, recalcs and clears it; later plain resizes take the dock-only path below.
    if (nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        CMDIChildWnd::OnSize(nType, cx, cy);
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized))
            RecalcLayout(TRUE);
        m_bWasMaximized = (nType == SIZE_MAXIMIZED);
        // Maximised, restored (Tile and Cascade restore too) or minimised.
        if (m_pMDIFrame != nullptr)
            m_pMDIFrame->RequestMenuBarMaximizeModeUpdate();
        return;
    }

    // Recalc stays disabled during the base OnSize, so the bars are placed once, by
    // AdjustDockingLayout.
    m_dockManager.DisableRecalcLayout(TRUE);
    CMDIChildWnd::OnSize(nType, cx, cy);
    AdjustDockingLayout(nullptr);
    m_dockManager.DisableRecalcLayout(FALSE);
}

void CKtvPMDIChildWnd::OnDestroy()
{
    // The child's floating bars, then its docked ones, before the child itself.
    const CObList& miniFrames = m_dockManager.GetMiniFrames();
    // Handles are gathered before any is destroyed, so the list is not walked while windows go,
    // and IsWindow skips any already gone.
    CArray<HWND, HWND> floating;
    for (POSITION pos = miniFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pMiniFrame = static_cast<CWnd*>(miniFrames.GetNext(pos));
        floating.Add(pMiniFrame->GetSafeHwnd());
    }
    for (INT_PTR i = 0; i < floating.GetSize(); i++) {
        if (::IsWindow(floating[i]))
            ::DestroyWindow(floating[i]);
    }
    CKtvPFrameImpl::DestroyChildWindows(this);
    CMDIChildWnd::OnDestroy();
}
