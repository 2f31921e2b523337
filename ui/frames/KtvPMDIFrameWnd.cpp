/*
 * Builds the main MDI frame on a dock manager and a frame helper, m_Impl, which handle bars,
 * menus, accelerators and layout; m_wndClientArea, subclassed onto the MDI client, carries the MDI
 * tabs. PreCreateWindow gives m_Impl the dock manager, LoadFrame records the default menu for the
 * menu bar, and OnCreate creates the dock manager. The menu bar takes the place of the Win32 menu:
 * OnSetMenu and OnUpdateFrameMenu clear the window's menu, and ShowPopupMenu copies the Windows
 * list into the Window popup. Child maximise changes reach the menu bar through a posted
 * registered message, with one post pending at most.
 */
#include "ui/frames/KtvPMDIFrameWnd.h"

#include "platform/mfc/CCmdUI.h"
#include "platform/win32/menu/winmenu.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "platform/mfc/CPreviewView.h"
#include "platform/mfc/CWinApp.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/docking/KtvPBaseControlBar.h"
#include "ui/frames/KtvPWindowsManagerDlg.h"

IMPLEMENT_DYNCREATE(CKtvPMDIFrameWnd, CMDIFrameWnd)

namespace {
// Registered when the first frame is made; posted to re-check the menu bar's
// maximised-child buttons once the change that asked for it is over.
UINT g_uiUpdateMaximizeMode = 0;
}  // namespace

BEGIN_MESSAGE_MAP(CKtvPMDIFrameWnd, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_MESSAGE(WM_MENUCHAR, OnMenuChar)
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SIZING, OnSizing)
    ON_MESSAGE(WM_EXITSIZEMOVE, OnExitSizeMove)
    ON_WM_GETMINMAXINFO()  // default processing
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_REGISTERED_MESSAGE(KTVM_CREATETOOLBAR, OnToolbarCreateNew)
    ON_REGISTERED_MESSAGE(g_uiUpdateMaximizeMode, OnUpdateMaximizeMode)
    ON_REGISTERED_MESSAGE(KTVM_DELETETOOLBAR, OnToolbarDelete)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CKtvPMDIFrameWnd::CKtvPMDIFrameWnd()
    : m_hmenuWindow(nullptr),
      m_bContextHelp(FALSE),
      m_bDoSubclass(TRUE),
      m_uiWindowsDlgMenuId(0),
      m_bShowWindowsDlgAlways(FALSE),
      m_bShowWindowsDlgHelpButton(FALSE),
      m_bWasMaximized(FALSE),
      m_bIsMinimized(FALSE),
      m_bClosing(FALSE)
{
}

CKtvPMDIFrameWnd::~CKtvPMDIFrameWnd() = default;

void CKtvPMDIFrameWnd::EnableWindowsDialog(UINT uiMenuId, LPCTSTR lpszMenuText, BOOL bShowAlways,
                                           BOOL bShowHelpButton)
{
    // An id of 0 leaves the Windows dialog item out of the Window popup.
    m_uiWindowsDlgMenuId = uiMenuId;
    m_strWindowsDlgMenuText = lpszMenuText;
    m_bShowWindowsDlgAlways = bShowAlways;
    m_bShowWindowsDlgHelpButton = bShowHelpButton;
}

// The text comes from a string resource; the rest is the same as the string overload.
void CKtvPMDIFrameWnd::EnableWindowsDialog(UINT uiMenuId, UINT uiMenuTextResId, BOOL bShowAlways,
                                           BOOL bShowHelpButton)
{
    CString strMenuText;
    strMenuText.LoadString(uiMenuTextResId);
    EnableWindowsDialog(uiMenuId, strMenuText, bShowAlways, bShowHelpButton);
}

void CKtvPMDIFrameWnd::AdjustDockingLayout(HDWP hdwp)
{
    if (m_dockManager.IsInAdjustLayout())
        return;
    m_dockManager.AdjustDockingLayout(hdwp);
    AdjustClientArea();
    // When all bars are hidden, a full layout follows the dock-only one.
    if (m_dockManager.IsHideAllBars())
        RecalcLayout(TRUE);
}

BOOL CKtvPMDIFrameWnd::OnSetMenu(HMENU hmenu)
{
    // FALSE leaves the menu to the caller when there is no menu bar; otherwise the window's menu
    // is removed and the bar is built from hmenu, or from the default menu when hmenu is null.
    if (GetInPlaceActiveItem() != nullptr || m_Impl.m_pMenuBar == nullptr)
        return FALSE;
    ::SetMenu(GetSafeHwnd(), nullptr);
    m_Impl.m_pMenuBar->CreateFromMenu(hmenu != nullptr ? hmenu : m_Impl.m_hDefaultMenu, FALSE, FALSE);
    return TRUE;
}

void CKtvPMDIFrameWnd::AdjustClientArea()
{
    // Example: bounds (0,50)-(800,600) with a border of 1 on each side give (1,51)-(799,599)
    // before CalcWindowRect.
    CRect rectClientArea = m_dockManager.GetClientAreaBounds();
    rectClientArea.left += m_rectBorder.left;
    rectClientArea.top += m_rectBorder.top;
    rectClientArea.right -= m_rectBorder.right;
    rectClientArea.bottom -= m_rectBorder.bottom;
    m_wndClientArea.CalcWindowRect(rectClientArea, 0);
}

COleClientItem* CKtvPMDIFrameWnd::GetInPlaceActiveItem()
{
    // No item can be activated in place on this platform.
    return nullptr;
}

void CKtvPMDIFrameWnd::EnableMDITabs(BOOL bEnable, BOOL bIcons, int location, BOOL bTabCloseButton, int style)
{
    m_wndClientArea.EnableMDITabs(bEnable, bIcons, location, bTabCloseButton, style);
}

void CKtvPMDIFrameWnd::ShowWindowsDialog()
{
    CKtvPWindowsManagerDlg dlg(this, m_bShowWindowsDlgHelpButton);
    dlg.DoModal();
}

void CKtvPMDIFrameWnd::CloseMDIChildren(const std::vector<HWND>& children)
{
    CloseMDIChildrenInTurn(m_hWndMDIClient, children);
}

// Each WM_CLOSE is sent and handled before the next; if the window still exists under the same
// client, it was kept. For children A, B, C with B kept, C is never asked.
void CKtvPMDIFrameWnd::CloseMDIChildrenInTurn(HWND hWndMDIClient, const std::vector<HWND>& children)
{
    for (HWND hwnd : children) {
        ::SendMessage(hwnd, WM_CLOSE, 0, 0);
        // The user kept it open: the rest are not asked.
        if (::IsWindow(hwnd) && ::GetParent(hwnd) == hWndMDIClient)
            break;
    }
}

BOOL CKtvPMDIFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    return m_dockManager.EnableDocking(dwDockStyle);
}

BOOL CKtvPMDIFrameWnd::EnableAutoHideBars(DWORD dwDockStyle)
{
    return m_dockManager.EnableAutoHideBars(dwDockStyle);
}

BOOL CKtvPMDIFrameWnd::DockControlBarLeftOf(CKtvPControlBar* pBar, CKtvPControlBar* pLeftOf)
{
    return m_dockManager.DockControlBarLeftOf(pBar, pLeftOf);
}

BOOL CKtvPMDIFrameWnd::ShowPopupMenu(CKtvPPopupMenu* pMenuPopup)
{
    // m_Impl hears of every popup, a null one included.
    m_Impl.OnShowPopupMenu(pMenuPopup, this);

    if (pMenuPopup == nullptr)
        return OnShowPopupMenu(nullptr);

    // The window list is added outside customize mode, and only to a popup that holds window
    // commands.
    if (!CKtvPToolBar::m_bCustomizeMode && m_hmenuWindow != nullptr && pMenuPopup->m_hMenu != nullptr &&
        IsWindowMenu(pMenuPopup->m_hMenu))
        AppendWindowList(pMenuPopup);

    // A popup already shown is not passed to OnShowPopupMenu again.
    if (pMenuPopup->m_bShown)
        return TRUE;
    return OnShowPopupMenu(pMenuPopup);
}

BOOL CKtvPMDIFrameWnd::IsWindowMenu(HMENU hMenu)
{
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        const UINT uiID = ::GetMenuItemID(hMenu, i);
        // The popup counts as the Window menu if any item's id lies in the 16 ids starting at
        // ID_WINDOW_NEW.
        if (uiID >= ID_WINDOW_NEW && uiID <= ID_WINDOW_NEW + 15)
            return TRUE;
    }
    return FALSE;
}

void CKtvPMDIFrameWnd::AppendWindowList(CKtvPPopupMenu* pMenuPopup)
{
    constexpr UINT kFirstChildId = 65280;   // the ids Windows gives its child entries
    constexpr UINT kMoreWindowsId = 65289;  // "More Windows...", past the ninth child

    BOOL bSeparatorAdded = FALSE;
    BOOL bMoreWindows = FALSE;
    const int nCount = ::GetMenuItemCount(m_hmenuWindow);
    for (int i = 0; i < nCount; i++) {
        const UINT uiID = ::GetMenuItemID(m_hmenuWindow, i);
        // Items below the child-entry range are skipped, as are submenus, whose id reads as -1.
        if (uiID < kFirstChildId || uiID == (UINT)-1)
            continue;
        // "More Windows..." is remembered, but it is left out when the frame's own Windows dialog
        // item will stand in for it.
        if (uiID == kMoreWindowsId) {
            bMoreWindows = TRUE;
            if (m_uiWindowsDlgMenuId != 0)
                continue;
        }
        if (!bSeparatorAdded) {
            pMenuPopup->InsertSeparator();
            SendMessage(WM_MDIREFRESHMENU);
            bSeparatorAdded = TRUE;
        }

        // With a null buffer the call returns the text length; the second call fills a buffer
        // larger than that length plus its terminator.
        const int nLen = ::GetMenuString(m_hmenuWindow, i, nullptr, 0, MF_BYPOSITION);
        CString strText;
        ::GetMenuString(m_hmenuWindow, i, strText.GetBuffer(nLen * 2 + 2), nLen * 2 + 2, MF_BYPOSITION);
        strText.ReleaseBuffer();

        CKtvPToolbarMenuButton button(uiID, nullptr, -1, strText);
        // The checked entry keeps its check mark on the copied button.
        if (::GetMenuState(m_hmenuWindow, i, MF_BYPOSITION) & MF_CHECKED)
            button.m_nStyle |= TBBS_CHECKED;
        pMenuPopup->InsertItem(button);
    }

    // The dialog item is added when it is set up and the list overflowed or the frame always shows
    // it.
    if (m_uiWindowsDlgMenuId != 0 && (bMoreWindows || m_bShowWindowsDlgAlways)) {
        // Personalised menus never hide the way to the Windows dialog.
        if (!CKtvPToolBar::m_BasicCommands.IsEmpty())
            CKtvPToolBar::AddBasicCommand(m_uiWindowsDlgMenuId);
        pMenuPopup->InsertItem(CKtvPToolbarMenuButton(m_uiWindowsDlgMenuId, nullptr, -1, m_strWindowsDlgMenuText));
    }
}

BOOL CKtvPMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The dock manager is handed to m_Impl before RestorePosition may change the create
    // parameters.
    m_Impl.m_pDockManager = &m_dockManager;
    m_Impl.RestorePosition(cs);
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CKtvPMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                                 CCreateContext* pContext)
{
    // The resource id and large-icon state are set before the base creates the frame; the default
    // menu is stored afterwards, once the base has loaded it.
    m_Impl.m_nIDDefaultResource = nIDResource;
    m_Impl.LoadLargeIconsState();

    if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;

    m_Impl.OnLoadFrame();
    if (m_Impl.m_pMenuBar != nullptr)
        m_Impl.m_hDefaultMenu = m_hMenuDefault;
    return TRUE;
}

HMENU CKtvPMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    // AppendWindowList reads this cached popup; ShowPopupMenu skips the list while it is null.
    m_hmenuWindow = CMDIFrameWnd::GetWindowMenuPopup(hMenuBar);
    return m_hmenuWindow;
}

void CKtvPMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
    CKtvPMenuBar* pMenuBar = m_Impl.m_pMenuBar;
    // With a visible menu bar the window keeps no menu, because GetInPlaceActiveItem always
    // returns null.
    if (pMenuBar != nullptr && ::IsWindow(pMenuBar->GetSafeHwnd()) && pMenuBar->IsWindowVisible())
        ::SetMenu(GetSafeHwnd(), GetInPlaceActiveItem() != nullptr ? hMenuAlt : nullptr);
}

void CKtvPMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    CKtvPFrameImpl::RecalcFrameLayout(this, m_dockManager, m_bIsMinimized, bNotify);
}

// The tabs are hidden for the preview and shown again without activation; then the bars and layout
// are redone for the new mode.
void CKtvPMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    if (m_wndClientArea.m_bTabIsEnabled) {
        // The preview covers the children; their tabs come back with them.
        m_wndClientArea.m_bTabIsVisible = !bPreview;
        if (::IsWindow(m_wndClientArea.m_wndTab.GetSafeHwnd()))
            m_wndClientArea.m_wndTab.ShowWindow(bPreview ? SW_HIDE : SW_SHOWNA);
    }
    SetPreviewModeOfBars(bPreview, pState);
    AdjustDockingLayout(nullptr);
    RecalcLayout(TRUE);
}

BOOL CKtvPMDIFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    return NegotiateBorderSpaceAroundBars(nBorderCmd, lpRectBorder);
}

void CKtvPMDIFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    // A zero dwData while context help runs goes back into OnContextHelp.
    if (dwData == 0 && m_bContextHelp) {
        OnContextHelp();
        return;
    }

    CWaitCursor wait;
    if (m_bHelpMode != HELP_INACTIVE)
        ExitHelpMode();

    // Modes are cancelled in this frame, its descendants, the top-level window and the capture
    // owner before help opens.
    SendMessage(WM_CANCELMODE);
    SendMessageToDescendants(WM_CANCELMODE, 0, 0, TRUE, TRUE);
    CWnd* pTopLevel = GetTopLevelParent();
    if (pTopLevel != nullptr && pTopLevel != this) {
        pTopLevel->SendMessage(WM_CANCELMODE);
        pTopLevel->SendMessageToDescendants(WM_CANCELMODE, 0, 0, TRUE, TRUE);
    }
    if (HWND hwndCapture = ::GetCapture())
        ::SendMessage(hwndCapture, WM_CANCELMODE, 0, 0);

    CWinApp* pApp = AfxGetApp();
    LPCTSTR lpszHelpFile = pApp != nullptr ? pApp->m_pszHelpFilePath : nullptr;
    HWND hwndMain = pTopLevel != nullptr ? pTopLevel->GetSafeHwnd() : GetSafeHwnd();
    // The framework's own message, which it shows even without the string resource.
    if (!::WinHelp(hwndMain, lpszHelpFile, nCmd, dwData))
        tw::mfc::ReportHelpUnavailable();
}

BOOL CKtvPMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_Impl.FilterFrameMessage(pMsg, CKtvPFrameImpl::FILTER_MDI) == CKtvPFrameImpl::FILTER_CONSUMED)
        return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CKtvPMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // When m_bDoSubclass is FALSE the client is not attached to m_wndClientArea.
    if (!CMDIFrameWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    if (m_bDoSubclass)
        m_wndClientArea.SubclassWindow(m_hWndMDIClient);
    return TRUE;
}

BOOL CKtvPMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Accelerators go to m_Impl first; in customize mode commands are not run.
    if (m_Impl.OnAcceleratorCommand(wParam))
        return TRUE;
    if (CKtvPToolBar::m_bCustomizeMode)
        return FALSE;
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

int CKtvPMDIFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_dockManager.Create(this);
    return 0;
}

void CKtvPMDIFrameWnd::OnClose()
{
    // From here on OnSize does no layout.
    m_bClosing = TRUE;
    // No item is ever in-place active here, so there is none to close first.
    m_Impl.OnCloseFrame();
    CFrameWnd::OnClose();
}

void CKtvPMDIFrameWnd::OnDestroy()
{
    if (m_hAccelTable != nullptr) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
    // Layout is turned off so destroying bars does not lay the frame out again.
    m_dockManager.EnableAdjustLayout(FALSE);
    // Bars and floating frames go before the frame; the MDI client stays for the framework.
    CKtvPFrameImpl::DestroyChildWindows(this, m_hWndMDIClient);
    CMDIFrameWnd::OnDestroy();
}

void CKtvPMDIFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    // A click activation repaints at once; on deactivation an open menu closes, except in
    // customize mode.
    if (nState == WA_CLICKACTIVE)
        UpdateWindow();
    if (nState == WA_INACTIVE && !CKtvPToolBar::m_bCustomizeMode)
        m_Impl.DeactivateMenu();
}

void CKtvPMDIFrameWnd::OnActivateApp(BOOL bActive, DWORD)
{
    m_dockManager.OnActivateFrame(bActive);
}

void CKtvPMDIFrameWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CMDIFrameWnd::OnWindowPosChanged(lpwndpos);
    UpdateMenuBarMaximizeMode();
}

// A child's change may come from inside the menu bar's own handling (its
// icon's Close): the bar is rebuilt after it, from the queue.
void CKtvPMDIFrameWnd::RequestMenuBarMaximizeModeUpdate()
{
    // ON_REGISTERED_MESSAGE keeps the variable's address, so the id registered here is matched
    // when a message is dispatched.
    if (g_uiUpdateMaximizeMode == 0)
        g_uiUpdateMaximizeMode = ::RegisterWindowMessage("KtvPMDIFrameUpdateMaximizeMode");
    // The result of PostMessage sets the flag, so a failed post lets the next request try again.
    if (GetSafeHwnd() != nullptr && !m_bMaximizeModeUpdatePosted)
        m_bMaximizeModeUpdatePosted = PostMessage(g_uiUpdateMaximizeMode);
}

LRESULT CKtvPMDIFrameWnd::OnUpdateMaximizeMode(WPARAM, LPARAM)
{
    // The flag is cleared before the update, so a request made during it posts again.
    m_bMaximizeModeUpdatePosted = FALSE;
    UpdateMenuBarMaximizeMode();
    return 0;
}

// The menu bar carries the caption buttons of the maximised child in front,
// and none when no child is maximised.
void CKtvPMDIFrameWnd::UpdateMenuBarMaximizeMode()
{
    CKtvPMenuBar* pMenuBar = m_Impl.m_pMenuBar;
    if (pMenuBar == nullptr)
        return;
    // The child's own state: the client may note it only after the child's WM_SIZE.
    CMDIChildWnd* pChild = MDIGetActive();
    // The child's IsZoomed is read rather than the client's maximised flag.
    if (pChild != nullptr && pChild->IsZoomed())
        pMenuBar->SetMaximizeMode(TRUE, pChild, TRUE);
    else
        pMenuBar->SetMaximizeMode(FALSE, nullptr, TRUE);
}

void CKtvPMDIFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    if (m_bClosing) {
        CFrameWnd::OnSize(nType, cx, cy);
        return;
    }

    m_bIsMinimized = (nType == SIZE_MINIMIZED);
    // A minimised frame tells the dock manager that it is inactive.
    m_dockManager.OnActivateFrame(nType != SIZE_MINIMIZED);

    // Same state trace as the child's OnSize, without the menu-bar request.
    if (nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        CFrameWnd::OnSize(nType, cx, cy);
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized))
            RecalcLayout(TRUE);
        m_bWasMaximized = (nType == SIZE_MAXIMIZED);
        return;
    }

    // A border drag: the bars follow without a full layout.
    m_dockManager.DisableRecalcLayout(TRUE);
    AdjustDockingLayout(nullptr);
    CFrameWnd::OnSize(nType, cx, cy);
    m_dockManager.DisableRecalcLayout(FALSE);

    // Full-window dragging counts as on if the query fails; when it is off, a full layout follows.
    BOOL bFullDrag = TRUE;
    ::SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &bFullDrag, 0);
    if (!bFullDrag)
        RecalcLayout(TRUE);
}

LRESULT CKtvPMDIFrameWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    // Dock bars are adjusted once, after the move or resize ends.
    m_dockManager.AdjustDockBars();
    return 0;
}

void CKtvPMDIFrameWnd::OnContextHelp()
{
    m_bContextHelp = TRUE;
    // The toolbar help mode is set only when this call enters help mode, and is cleared if help
    // mode is over once the base returns.
    const BOOL bEnterHelp = m_bHelpMode == HELP_INACTIVE && CanEnterHelpMode();
    if (bEnterHelp)
        CKtvPToolBar::SetHelpMode(TRUE);
    CFrameWnd::OnContextHelp();
    if (bEnterHelp && m_bHelpMode == HELP_INACTIVE)
        CKtvPToolBar::SetHelpMode(FALSE);
    m_bContextHelp = FALSE;
}

void CKtvPMDIFrameWnd::OnWindowNew()
{
    // A maximised active child is restored before the new window opens, and the new active child
    // is then maximised.
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = MDIGetActive(&bMaximized);
    if (pActive != nullptr && bMaximized)
        pActive->ShowWindow(SW_RESTORE);

    CMDIFrameWnd::OnWindowNew();

    if (bMaximized) {
        if (CMDIChildWnd* pNew = MDIGetActive())
            pNew->ShowWindow(SW_MAXIMIZE);
    }
}

