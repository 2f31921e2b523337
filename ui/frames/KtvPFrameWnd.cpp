/*
 * Puts the library's SDI main frame together from the framework's frame window, an embedded frame
 * implementation (m_Impl) and a dock manager. PreCreateWindow creates the dock manager and gives
 * its address to the implementation before the stored placement is applied, so both are linked
 * before the window exists. Keys go through the implementation's filter before the framework sees
 * them, and accelerator commands go through it before normal routing. Size, sizing and activation
 * messages keep the dock manager's layout and its active state in step with the window.
 */
#include "ui/frames/KtvPFrameWnd.h"

#include "platform/mfc/CCmdUI.h"
#include "platform/win32/menu/winmenu.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "platform/mfc/CPreviewView.h"
#include "platform/mfc/CSplitterWnd.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/docking/KtvPBaseControlBar.h"

IMPLEMENT_DYNCREATE(CKtvPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CKtvPFrameWnd, CFrameWnd)
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MENUCHAR, OnMenuChar)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SIZING, OnSizing)
    ON_WM_GETMINMAXINFO()  // default processing
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_REGISTERED_MESSAGE(KTVM_CREATETOOLBAR, OnToolbarCreateNew)
    ON_REGISTERED_MESSAGE(KTVM_DELETETOOLBAR, OnToolbarDelete)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CKtvPFrameWnd::CKtvPFrameWnd() : m_bWasMaximized(FALSE), m_bIsMinimized(FALSE) {}

CKtvPFrameWnd::~CKtvPFrameWnd() = default;

void CKtvPFrameWnd::AdjustDockingLayout(HDWP hdwp)
{
    // While the dock manager is already in a layout pass, a nested call returns at once instead of
    // starting another.
    if (m_dockManager.IsInAdjustLayout())
        return;
    m_dockManager.AdjustDockingLayout(hdwp);
    AdjustClientArea();
    // With every bar hidden, the framework's own layout runs as well, through RecalcFrameLayout.
    if (m_dockManager.IsHideAllBars())
        RecalcLayout(TRUE);
}

void CKtvPFrameWnd::AdjustClientArea()
{
    // AFX_IDW_PANE_FIRST is the framework's id for the view or splitter that fills the client
    // area; when there is none, nothing is placed.
    CWnd* pView = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pView == nullptr)
        return;

    // The view gets the dock manager's client bounds less m_rectBorder: bounds (0,0,800,600) with
    // a border of 2 on each side give (2,2,798,598), before CalcWindowRect adds the view's own
    // border.
    CRect rect = m_dockManager.GetClientAreaBounds();
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    pView->CalcWindowRect(rect, CWnd::adjustBorder);

    DWORD dwAdd = WS_CLIPSIBLINGS;
    // A splitter gets only WS_CLIPSIBLINGS; any other view also gets WS_CLIPCHILDREN.
    if (!pView->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
        dwAdd |= WS_CLIPCHILDREN;
    pView->ModifyStyle(0, dwAdd);
    // wndBottom puts the view beneath its sibling bars in the z-order.
    pView->SetWindowPos(&wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

COleClientItem* CKtvPFrameWnd::GetInPlaceActiveItem()
{
    // No item can be activated in place on this platform.
    return nullptr;
}

BOOL CKtvPFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    return m_dockManager.EnableDocking(dwDockStyle);
}

BOOL CKtvPFrameWnd::EnableAutoHideBars(DWORD dwDockStyle)
{
    return m_dockManager.EnableAutoHideBars(dwDockStyle);
}

BOOL CKtvPFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The dock manager is made and linked before RestorePosition and before the framework creates
    // the window.
    m_dockManager.Create(this);
    m_Impl.m_pDockManager = &m_dockManager;
    m_Impl.RestorePosition(cs);
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CKtvPFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The resource id is recorded and the large-icon state read before the framework creates the
    // window and its bars; OnLoadFrame runs only when that creation succeeds.
    m_Impl.m_nIDDefaultResource = nIDResource;
    m_Impl.LoadLargeIconsState();
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_Impl.OnLoadFrame();
    return TRUE;
}

BOOL CKtvPFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    switch (m_Impl.FilterFrameMessage(pMsg, CKtvPFrameImpl::FILTER_SDI)) {
    case CKtvPFrameImpl::FILTER_CONSUMED:
        return TRUE;
    case CKtvPFrameImpl::FILTER_NO_ACCEL:
        // A focused toolbar control has the key: no accelerator is translated.
        return FALSE;
    // Only a message the filter passes reaches the framework's translation, accelerators included.
    default:
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
}

void CKtvPFrameWnd::RecalcLayout(BOOL bNotify)
{
    CKtvPFrameImpl::RecalcFrameLayout(this, m_dockManager, m_bIsMinimized, bNotify);
}

void CKtvPFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    SetPreviewModeOfBars(bPreview, pState);
    AdjustDockingLayout(nullptr);
    RecalcLayout(TRUE);
}

BOOL CKtvPFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    return NegotiateBorderSpaceAroundBars(nBorderCmd, lpRectBorder);
}

void CKtvPFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
    CKtvPMenuBar* pMenuBar = m_Impl.m_pMenuBar;
    // While the library's menu bar is visible, the window's native menu is taken away; hMenuAlt
    // would be set only for an in-place item, and GetInPlaceActiveItem here always returns null.
    if (pMenuBar != nullptr && ::IsWindow(pMenuBar->GetSafeHwnd()) && pMenuBar->IsWindowVisible())
        ::SetMenu(GetSafeHwnd(), GetInPlaceActiveItem() != nullptr ? hMenuAlt : nullptr);
}

void CKtvPFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    // The menu is brought up to date at once, and the framework's delayed update still follows.
    OnUpdateFrameMenu(hMenuAlt);
    CFrameWnd::DelayUpdateFrameMenu(hMenuAlt);
}

BOOL CKtvPFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // An accelerator command that the implementation consumes stops here; in toolbar customize
    // mode every other command is dropped, so clicking a button while customizing runs nothing.
    if (m_Impl.OnAcceleratorCommand(wParam))
        return TRUE;
    if (CKtvPToolBar::m_bCustomizeMode)
        return FALSE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

void CKtvPFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_CLICKACTIVE)
        UpdateWindow();
    // Losing activation closes any library menu that is open.
    if (nState == WA_INACTIVE)
        m_Impl.DeactivateMenu();
}

void CKtvPFrameWnd::OnActivateApp(BOOL bActive, DWORD)
{
    m_dockManager.OnActivateFrame(bActive);
}

void CKtvPFrameWnd::OnClose()
{
    m_Impl.OnCloseFrame();
    CFrameWnd::OnClose();
}

void CKtvPFrameWnd::OnDestroy()
{
    if (m_hAccelTable != nullptr) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
    // Layout is switched off before the children go, so bars being destroyed do not set off layout
    // passes on a frame that is being torn down.
    m_dockManager.EnableAdjustLayout(FALSE);
    CKtvPFrameImpl::DestroyChildWindows(this);
    CFrameWnd::OnDestroy();
}

void CKtvPFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    m_bIsMinimized = (nType == SIZE_MINIMIZED);
    m_dockManager.OnActivateFrame(nType != SIZE_MINIMIZED);

    // Minimise, maximise and the first resize after a maximise take the framework's path. Example:
    // maximising sets m_bWasMaximized; the following SIZE_RESTORED comes here, runs RecalcLayout
    // and clears the flag.
    if (nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        CFrameWnd::OnSize(nType, cx, cy);
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized))
            RecalcLayout(TRUE);
        m_bWasMaximized = (nType == SIZE_MAXIMIZED);
        return;
    }

    // For an ordinary resize, recalculation is held off while the framework resizes, and the dock
    // manager then lays the bars out once.
    m_dockManager.DisableRecalcLayout(TRUE);
    CFrameWnd::OnSize(nType, cx, cy);
    AdjustDockingLayout(nullptr);
    m_dockManager.DisableRecalcLayout(FALSE);
}

LRESULT CKtvPFrameWnd::OnSizing(WPARAM, LPARAM)
{
    // Default processing comes first, and then the docking layout follows each step of an
    // interactive resize.
    const LRESULT lResult = Default();
    AdjustDockingLayout(nullptr);
    return lResult;
}

