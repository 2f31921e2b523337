/*
 * Runs the menu page of the toolbar customization sheet: the user picks a frame menu (a
 * multi-document template's shared menu, or the default menu) to edit on the live menu bar, resets
 * a frame menu or a context menu to its resource, and sets popup animation and shadows. On init
 * the page finds a menu bar with a window, remembers the menu it shows and snapshots it. Each
 * change of selection snapshots the edited menu under its handle before the next one is loaded
 * into the bar. A chosen context menu opens as an editable popup that calls the page back when it
 * closes. On destroy the options go into the popup and menu bar statics, and the bar shows its
 * first menu again.
 */
#include "ui/commandbars/KtvPMenuPage.h"

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include <initializer_list>
#include "resources/CustomizeIds.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPContextMenuManager.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPSnapshotStore.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPFrameImpl.h"

IMPLEMENT_DYNCREATE(CKtvPMenuPage, CPropertyPage)

CPoint CKtvPMenuPage::m_ptMenuLastPos(100, 100);

BEGIN_MESSAGE_MAP(CKtvPMenuPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_KTVP_MENU_LIST, OnSelchangeMenuList)
    ON_CBN_SELCHANGE(IDC_KTVP_CONTEXT_LIST, OnSelchangeContextMenuList)
    ON_BN_CLICKED(IDC_KTVP_CONTEXT_RESET, OnResetContextMenu)
    ON_BN_CLICKED(IDC_KTVP_MENU_RESET, OnResetFrameMenu)
    ON_CBN_SELCHANGE(IDC_KTVP_MENU_ANIMATION, OnSelchangeAnimation)
    ON_BN_CLICKED(IDC_KTVP_MENU_SHADOWS, OnMenuShadows)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Substitutes the menu's name into the prompt format; only a Yes answer gives TRUE, so No or a
// dismissed box leaves the menu untouched.
BOOL MenuPageAsk(const CString& strName)
{
    CString strFormat;
    strFormat.LoadString(IDS_KTVP_RESET_MENU_PROMPT);
    CString strPrompt;
    strPrompt.Format(strFormat, static_cast<LPCTSTR>(strName));
    return AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The first sub-menu of the named context menu, and its resource id; NULL (with a beep
// when the name no longer resolves) when there is none.
HMENU MenuPageContextSubMenu(const CString& strName, UINT* puiResId)
{
    // The manager also writes the menu's resource id through puiResId, which callers use to reload
    // the menu for a reset.
    HMENU hMenu = g_pContextMenuManager->GetMenuByName(strName, puiResId);
    if (hMenu == nullptr) {
        ::MessageBeep((UINT)-1);
        return nullptr;
    }
    // A menu whose first item is not a sub-menu also gives NULL here, but with no beep.
    return ::GetSubMenu(hMenu, 0);
}

}  // namespace

// The options start from the current static values, so the page shows the settings in effect; they
// are only written back in OnDestroy.
CKtvPMenuPage::CKtvPMenuPage(CFrameWnd* pParentFrame, BOOL bAutoSet)
    : CPropertyPage(IDD_KTVP_MENU_PAGE),
      m_iMenuAnimationType(CKtvPPopupMenu::m_nAnimationType),
      m_bMenuShadows(CKtvPMenuBar::m_bMenuShadows),
      m_bAutoSet(bAutoSet),
      m_pParentFrame(pParentFrame)
{
}

CKtvPMenuPage::~CKtvPMenuPage() = default;

void CKtvPMenuPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KTVP_ANIMATION_LABEL, m_wndMenuAnimationsLabel);
    DDX_Control(pDX, IDC_KTVP_MENU_ANIMATION, m_wndMenuAnimations);
    DDX_Control(pDX, IDC_KTVP_MENU_SHADOWS, m_wndMenuShadows);
    DDX_Control(pDX, IDC_KTVP_CONTEXT_GROUP, m_wndContextFrame);
    DDX_Control(pDX, IDC_KTVP_CONTEXT_HINT, m_wndContextHint);
    DDX_Control(pDX, IDC_KTVP_CONTEXT_RESET, m_wndResetMenuButton);
    DDX_Control(pDX, IDC_KTVP_CONTEXT_LABEL, m_wndContextMenuCaption);
    DDX_Control(pDX, IDC_KTVP_CONTEXT_LIST, m_wndContextMenus);
    DDX_Control(pDX, IDC_KTVP_MENU_ICON, m_wndIcon);
    DDX_Control(pDX, IDC_KTVP_MENU_LIST, m_wndMenuesList);
    DDX_Text(pDX, IDC_KTVP_MENU_DESCRIPTION, m_strMenuDescr);
    DDX_CBIndex(pDX, IDC_KTVP_MENU_ANIMATION, m_iMenuAnimationType);
    DDX_Check(pDX, IDC_KTVP_MENU_SHADOWS, m_bMenuShadows);
}

// A menu dropped down from the bar is cancelled before the bar's content is snapshotted or
// replaced, so the open drop-down is not left attached to content that goes away.
void CKtvPMenuPage::CloseDroppedDownMenu()
{
    if (m_pMenuBar == nullptr)
        return;
    if (CKtvPToolbarMenuButton* pMenuButton = m_pMenuBar->GetDroppedDownMenu())
        pMenuButton->OnCancelMode();
}

BOOL CKtvPMenuPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The combo index is used directly as the animation type (here, in DDX_CBIndex and in
    // OnSelchangeAnimation), so the names must stay in the order of the type values.
    for (LPCTSTR lpszAnimation : {_T("None"), _T("Unfold"), _T("Slide"), _T("Fade")})
        m_wndMenuAnimations.AddString(lpszAnimation);
    m_wndMenuAnimations.SetCurSel(m_iMenuAnimationType);

    // The search runs only when no bar was set before, and it stops at the first menu bar whose
    // window still exists.
    if (m_pMenuBar == nullptr) {
        const CObList& toolbars = CKtvPToolBar::GetAllToolbars();
        for (POSITION pos = toolbars.GetHeadPosition(); pos != nullptr && m_pMenuBar == nullptr;) {
            auto* pBar = dynamic_cast<CKtvPMenuBar*>(static_cast<CObject*>(toolbars.GetNext(pos)));
            if (pBar != nullptr && ::IsWindow(pBar->GetSafeHwnd()))
                m_pMenuBar = pBar;
        }
    }

    if (m_pMenuBar != nullptr) {
        m_pMenuBar->m_pMenuPage = this;
        // m_hmenuCurr is the menu the bar showed when the page opened; OnDestroy rebuilds the bar
        // from it, and the resets replace it when they destroy its handle.
        m_hmenuCurr = m_pMenuBar->m_hMenu;
        CloseDroppedDownMenu();
        g_SnapshotStore.SaveMenuBar(m_hmenuCurr, m_pMenuBar);

        int iSel = -1;
        CWinApp* pApp = AfxGetApp();
        if (m_bAutoSet && pApp != nullptr) {
            // Each multi-document template with a shared menu is listed once: a template with a
            // resource id already in the list is skipped. Item data holds the template pointer,
            // while the default entry holds NULL, which is how every handler tells the two kinds
            // apart.
            for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
                auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pApp->GetNextDocTemplate(pos));
                if (pTemplate == nullptr || pTemplate->m_hMenuShared == nullptr)
                    continue;
                BOOL bListed = FALSE;
                for (int i = 0; i < m_wndMenuesList.GetCount() && !bListed; i++) {
                    auto* pListed = static_cast<CMultiDocTemplate*>(m_wndMenuesList.GetItemDataPtr(i));
                    bListed = pListed->GetResourceID() == pTemplate->GetResourceID();
                }
                if (bListed)
                    continue;
                CString strName;
                pTemplate->GetDocString(strName, CDocTemplate::fileNewName);
                const int iItem = m_wndMenuesList.AddString(strName);
                m_wndMenuesList.SetItemDataPtr(iItem, pTemplate);
                // The template whose menu the bar shows now is preselected.
                if (pTemplate->m_hMenuShared == m_hmenuCurr)
                    iSel = iItem;
            }
        }
        CString strDefault;
        strDefault.LoadString(IDS_KTVP_DEFAULT_MENU);
        const int iDefault = m_wndMenuesList.AddString(strDefault);
        m_wndMenuesList.SetItemDataPtr(iDefault, nullptr);
        // With no matching template the default entry is chosen; m_bIsDefaultMenuSelected then
        // tells OnResetFrameMenu that a reset of the default menu also replaces m_hmenuCurr.
        if (iSel < 0) {
            iSel = iDefault;
            m_bIsDefaultMenuSelected = TRUE;
        }
        // Setting m_hmenuSelected first makes OnSelchangeMenuList save the bar under the shown
        // menu's handle before it loads the selection.
        m_hmenuSelected = m_hmenuCurr;
        m_wndMenuesList.SetCurSel(iSel);
        UpdateData(FALSE);
        OnSelchangeMenuList();
    } else {
        // Without a menu bar nothing can be edited: the list and its reset button are disabled and
        // the description says why.
        m_wndMenuesList.EnableWindow(FALSE);
        if (CWnd* pReset = GetDlgItem(IDC_KTVP_MENU_RESET))
            pReset->EnableWindow(FALSE);
        m_strMenuDescr.LoadString(IDS_KTVP_CANNOT_CUSTOMIZE_MENUS);
        UpdateData(FALSE);
    }

    CString strLine;
    strLine.LoadString(IDS_KTVP_CONTEXT_MENU_LINE);
    // Index 0 is a placeholder line meaning no context menu is open; OnSelchangeContextMenuList
    // ignores it and OnContextMenuClosed returns to it.
    m_wndContextMenus.AddString(strLine);
    m_wndContextMenus.SetCurSel(0);
    if (g_pContextMenuManager != nullptr) {
        CStringList names;
        g_pContextMenuManager->GetMenuNames(names);
        for (POSITION pos = names.GetHeadPosition(); pos != nullptr;)
            m_wndContextMenus.AddString(names.GetNext(pos));
        // The caption and list are enabled only when at least one named context menu follows the
        // placeholder.
        const BOOL bAny = m_wndContextMenus.GetCount() > 1;
        m_wndContextMenuCaption.EnableWindow(bAny);
        m_wndContextMenus.EnableWindow(bAny);
    } else {
        for (CWnd* pWnd : std::initializer_list<CWnd*>{&m_wndContextMenuCaption, &m_wndContextMenus, &m_wndContextHint,
                                                       &m_wndContextFrame, &m_wndResetMenuButton})
            pWnd->ShowWindow(SW_HIDE);
    }

    // Each option is shown only when the customization sheet's flags ask for it; a parent that is
    // not that sheet gives zero flags, which hides both.
    auto* pSheet = dynamic_cast<CKtvPToolbarCustomize*>(GetParent());
    const UINT uiFlags = pSheet != nullptr ? pSheet->m_uiFlags : 0;
    if (!(uiFlags & KTVCUSTOMIZE_MENU_SHADOWS))
        m_wndMenuShadows.ShowWindow(SW_HIDE);
    if (!(uiFlags & KTVCUSTOMIZE_MENU_ANIMATIONS)) {
        m_wndMenuAnimationsLabel.ShowWindow(SW_HIDE);
        m_wndMenuAnimations.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Saves the bar's current layout under the handle of the menu it was showing, then loads the new
// selection into the bar. A template entry gives its shared menu, its file type name and the icon
// of its resource id; the default entry gives the bar's default menu, a fixed description and the
// main window's class icon. No selection clears the description, the icon and m_hmenuSelected, so
// nothing is saved on the next change.
void CKtvPMenuPage::OnSelchangeMenuList()
{
    UpdateData();
    if (m_pMenuBar == nullptr)
        return;
    if (m_hmenuSelected != nullptr) {
        CloseDroppedDownMenu();
        g_SnapshotStore.SaveMenuBar(m_hmenuSelected, m_pMenuBar);
    }
    const int iSel = m_wndMenuesList.GetCurSel();
    if (iSel < 0) {
        m_strMenuDescr.Empty();
        m_wndIcon.SetIcon(nullptr);
        m_hmenuSelected = nullptr;
        UpdateData(FALSE);
        return;
    }
    HMENU hMenu = nullptr;
    HICON hIcon = nullptr;
    if (auto* pTemplate = static_cast<CMultiDocTemplate*>(m_wndMenuesList.GetItemDataPtr(iSel))) {
        pTemplate->GetDocString(m_strMenuDescr, CDocTemplate::regFileTypeName);
        // Without an icon of its own the document type shows none.
        hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(pTemplate->GetResourceID()));
        hMenu = pTemplate->m_hMenuShared;
    } else {
        m_strMenuDescr.LoadString(IDS_KTVP_DEFAULT_MENU_DESCRIPTION);
        if (CWnd* pMainWnd = AfxGetMainWnd())
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(pMainWnd->GetSafeHwnd(), GCLP_HICON));
        hMenu = m_pMenuBar->m_hDefaultMenu;
    }
    m_pMenuBar->CreateFromMenu(hMenu, FALSE, FALSE);
    m_wndIcon.SetIcon(hIcon);
    // m_hmenuSelected is the handle the next change, or OnDestroy, saves the bar's layout under.
    m_hmenuSelected = hMenu;
    UpdateData(FALSE);
}

// After confirmation, the selected menu is loaded afresh from its resource into a new handle that
// takes the old handle's place (the template's shared menu, or the bar's default menu), the bar is
// rebuilt from it, the frame hears KTVM_RESETMENU with the resource id (a non-zero reply asks for
// a new bar layout), and the new layout is snapshotted.
void CKtvPMenuPage::OnResetFrameMenu()
{
    UpdateData();
    const int iSel = m_wndMenuesList.GetCurSel();
    if (m_pMenuBar == nullptr || iSel < 0)
        return;
    m_wndMenuesList.GetLBText(iSel, m_strMenuName);
    if (!MenuPageAsk(m_strMenuName))
        return;

    HMENU hOld = nullptr;
    if (auto* pTemplate = static_cast<CMultiDocTemplate*>(m_wndMenuesList.GetItemDataPtr(iSel))) {
        hOld = pTemplate->m_hMenuShared;
        CMenu menu;
        if (!menu.LoadMenu(pTemplate->GetResourceID()))
            return;
        HMENU hNew = menu.Detach();
        pTemplate->m_hMenuShared = hNew;
        m_pMenuBar->CreateFromMenu(hNew, FALSE, FALSE);
        if (m_pParentFrame != nullptr &&
            m_pParentFrame->SendMessage(KTVM_RESETMENU, pTemplate->GetResourceID()) != 0)
            m_pMenuBar->AdjustLayout();
        g_SnapshotStore.SaveMenuBar(hNew, m_pMenuBar);
        // When the old handle was the menu shown at the start, the new one takes its place, so
        // OnDestroy restores a menu that still exists.
        if (hOld == m_hmenuCurr)
            m_hmenuCurr = hNew;
        m_hmenuSelected = hNew;
    } else if (m_pMenuBar->m_uiDefMenuResId != 0) {
        hOld = m_pMenuBar->m_hDefaultMenu;
        CMenu menu;
        if (!menu.LoadMenu(m_pMenuBar->m_uiDefMenuResId))
            return;
        HMENU hNew = menu.Detach();
        m_pMenuBar->OnDefaultMenuLoaded(hNew);
        m_pMenuBar->CreateFromMenu(hNew, TRUE);
        if (m_pParentFrame != nullptr &&
            m_pParentFrame->SendMessage(KTVM_RESETMENU, m_pMenuBar->m_uiDefMenuResId) != 0)
            m_pMenuBar->AdjustLayout();
        // As Reset All: a frame whose menu bar alone shows its menu keeps none.
        if (m_pParentFrame != nullptr && m_pParentFrame->m_hMenuDefault == hOld)
            m_pParentFrame->m_hMenuDefault = hNew;
        g_SnapshotStore.SaveMenuBar(hNew, m_pMenuBar);
        if (m_bIsDefaultMenuSelected)
            m_hmenuCurr = hNew;
        m_hmenuSelected = hNew;
    }

    // The frame shows m_hmenuCurr again, whichever menu was reset.
    if (m_pParentFrame != nullptr)
        m_pParentFrame->OnUpdateFrameMenu(m_hmenuCurr);
    // The old handle is destroyed only when neither the bar's default menu nor the current menu
    // still uses it, and its snapshot is dropped first so no entry stays keyed by a handle the
    // system may give out again.
    if (hOld != nullptr && hOld != m_pMenuBar->m_hDefaultMenu && hOld != m_hmenuCurr) {
        g_SnapshotStore.RemoveMenu(hOld);
        ::DestroyMenu(hOld);
    }
    m_pMenuBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Does nothing once the popup's window has gone; otherwise it keeps the popup's position for the
// next opening and snapshots its layout under the popup's menu handle.
void CKtvPMenuPage::SaveContextMenu()
{
    if (m_pContextMenu == nullptr || !::IsWindow(m_pContextMenu->GetSafeHwnd()))
        return;
    CRect rect;
    m_pContextMenu->GetWindowRect(&rect);
    m_ptMenuLastPos = rect.TopLeft();
    g_SnapshotStore.SaveMenuBar(m_pContextMenu->m_hMenu, m_pContextMenu->GetMenuBar());
}

// The pointer is cleared before WM_CLOSE, so OnContextMenuClosed, which the popup's OnDestroy
// calls, finds it NULL and neither saves a second time nor resets the list.
void CKtvPMenuPage::CloseContextPopup()
{
    if (m_pContextMenu == nullptr)
        return;
    SaveContextMenu();
    CKtvPPopupMenu* pMenu = m_pContextMenu;
    m_pContextMenu = nullptr;
    if (::IsWindow(pMenu->GetSafeHwnd()))
        pMenu->SendMessage(WM_CLOSE);
}

void CKtvPMenuPage::OnSelchangeContextMenuList()
{
    m_wndResetMenuButton.EnableWindow(FALSE);
    if (g_pContextMenuManager == nullptr)
        return;
    // Any open popup is saved and closed first; the reset button stays disabled until a new popup
    // exists.
    m_uiContextMenuResId = 0;
    CloseContextPopup();
    const int iSel = m_wndContextMenus.GetCurSel();
    if (iSel < 1)
        return;
    m_wndContextMenus.GetLBText(iSel, m_strContextMenuName);
    HMENU hSubMenu = MenuPageContextSubMenu(m_strContextMenuName, &m_uiContextMenuResId);
    if (hSubMenu == nullptr)
        return;
    auto* pPopup = new CKtvPPopupMenu(this, m_strContextMenuName);
    // The sub-menu belongs to the context menu manager's menu; the popup's destructor destroys its
    // menu handle only when it owns it.
    pPopup->m_bOwnsMenu = FALSE;
    CWnd* pTopFrame = m_pParentFrame != nullptr ? m_pParentFrame->GetTopLevelFrame() : AfxGetMainWnd();
    // Create deletes the popup itself when it fails or its frame refuses it, so pPopup must not be
    // used after a FALSE return.
    if (!pPopup->Create(pTopFrame, m_ptMenuLastPos.x, m_ptMenuLastPos.y, hSubMenu, FALSE, TRUE)) {
        AfxMessageBox(_T("Can't create context menu!"));
        return;
    }
    m_pContextMenu = pPopup;
    m_wndResetMenuButton.EnableWindow(TRUE);
}

// Called from the popup's OnDestroy when the user closes it: the layout is saved and the list
// returns to the placeholder. The window checks matter because the page may itself be going away.
void CKtvPMenuPage::OnContextMenuClosed()
{
    if (m_pContextMenu == nullptr)
        return;
    SaveContextMenu();
    m_pContextMenu = nullptr;
    if (::IsWindow(m_wndContextMenus.GetSafeHwnd()))
        m_wndContextMenus.SetCurSel(0);
    if (::IsWindow(m_wndResetMenuButton.GetSafeHwnd()))
        m_wndResetMenuButton.EnableWindow(FALSE);
    m_uiContextMenuResId = 0;
}

// The fresh resource content is imported into the open popup's bar, the frame hears
// KTVM_RESETCONTEXTMENU with the resource id and the popup, and the result is snapshotted. The
// popup is then reopened, and its InitMenuBar restores the snapshot just saved, so it opens with
// the reset items.
void CKtvPMenuPage::OnResetContextMenu()
{
    if (g_pContextMenuManager == nullptr || m_pContextMenu == nullptr)
        return;
    if (!MenuPageAsk(m_strContextMenuName))
        return;
    UINT uiResId = 0;
    if (MenuPageContextSubMenu(m_strContextMenuName, &uiResId) == nullptr)
        return;
    // The reset content is what the popup shows and what is kept for the menu.
    CMenu fresh;
    if (!fresh.LoadMenu(uiResId))
        return;
    if (HMENU hFreshSub = ::GetSubMenu(fresh.GetSafeHmenu(), 0))
        m_pContextMenu->GetMenuBar()->ImportFromMenu(hFreshSub, FALSE);
    fresh.DestroyMenu();
    if (m_pParentFrame != nullptr)
        m_pParentFrame->SendMessage(KTVM_RESETCONTEXTMENU, uiResId, reinterpret_cast<LPARAM>(m_pContextMenu));
    g_SnapshotStore.SaveMenuBar(m_pContextMenu->m_hMenu, m_pContextMenu->GetMenuBar());
    OnSelchangeContextMenuList();
    // Reopening may fail, which leaves m_pContextMenu NULL; otherwise it points at the new popup.
    if (m_pContextMenu != nullptr) {
        m_pContextMenu->RecalcLayout();
        m_pContextMenu->GetMenuBar()->Invalidate();
    }
}

// Selects the entry whose item data is pTemplate; a NULL template finds the default entry. With
// bSaveCurr FALSE, m_hmenuSelected is cleared so the bar's present content is not saved over the
// menu that was selected before. m_hmenuCurr is read from the bar again because the frame may have
// switched menus since the page opened.
BOOL CKtvPMenuPage::SelectMenu(CMultiDocTemplate* pTemplate, BOOL bSaveCurr)
{
    if (!::IsWindow(m_wndMenuesList.GetSafeHwnd()) || m_pMenuBar == nullptr)
        return FALSE;
    int iFound = -1;
    for (int i = 0; i < m_wndMenuesList.GetCount() && iFound < 0; i++) {
        if (m_wndMenuesList.GetItemDataPtr(i) == pTemplate)
            iFound = i;
    }
    if (iFound < 0)
        return FALSE;
    if (!bSaveCurr)
        m_hmenuSelected = nullptr;
    m_hmenuCurr = m_pMenuBar->m_hMenu;
    m_wndMenuesList.SetCurSel(iFound);
    OnSelchangeMenuList();
    return TRUE;
}

// Both options are read as they change: while the page goes its controls no longer answer.
void CKtvPMenuPage::OnSelchangeAnimation() { m_iMenuAnimationType = m_wndMenuAnimations.GetCurSel(); }

void CKtvPMenuPage::OnMenuShadows() { m_bMenuShadows = m_wndMenuShadows.GetCheck() == BST_CHECKED; }

// The order matters: the bar is detached from the page, the last selection is snapshotted, and
// only then is the bar rebuilt from the menu it showed at the start, flagged as the default menu
// when it is one. The context popup is closed through CloseContextPopup, so its callback does not
// touch the page.
void CKtvPMenuPage::OnDestroy()
{
    CKtvPPopupMenu::m_nAnimationType = m_iMenuAnimationType;
    if (m_pMenuBar != nullptr && ::IsWindow(m_pMenuBar->GetSafeHwnd())) {
        m_pMenuBar->m_pMenuPage = nullptr;
        if (m_hmenuSelected != nullptr) {
            CloseDroppedDownMenu();
            g_SnapshotStore.SaveMenuBar(m_hmenuSelected, m_pMenuBar);
        }
        m_pMenuBar->CreateFromMenu(m_hmenuCurr, m_hmenuCurr == m_pMenuBar->m_hDefaultMenu, FALSE);
    }
    CloseContextPopup();
    CKtvPMenuBar::m_bMenuShadows = m_bMenuShadows;
    CPropertyPage::OnDestroy();
}
