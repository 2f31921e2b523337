/*
 * Keeps context menus loaded from resources, registered under both a resource id and a name, and
 * shows them as library popup menus. The manager publishes itself through g_pContextMenuManager
 * for as long as it exists and owns every loaded menu handle. ShowPopupMenu creates the popup and
 * returns at once. TrackPopupMenu turns on track mode, shows the popup and runs its own message
 * loop until the popup window is gone, then returns m_nLastCommandID. LoadState, SaveState and
 * ResetState move each menu's layout between the registry and the snapshot store by passing it
 * through a temporary popup menu bar, and ResetState reuses the path of the last load or save.
 */
#include "ui/commandbars/KtvPContextMenuManager.h"

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/WindowEnd.h"
#include "platform/win32/menu/winmenu.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPSnapshotStore.h"
#include "ui/commandbars/KtvPTearOffManager.h"
#include "ui/controls/KtvPPropertySheet.h"
#include "ui/frames/KtvPDialog.h"
#include "ui/frames/KtvRegPath.h"

// The constructor sets this and the destructor clears it, so a second manager would replace the
// first here.
CKtvPContextMenuManager* g_pContextMenuManager = nullptr;

namespace {

constexpr TCHAR kDefaultSection[] = _T("KtvContextMenuManager");
constexpr DWORD kTempBarStyle = 0x50402808;   // child, visible, top, bottom border, gripper, hide in place
constexpr UINT kTempBarId = 0xE800;

// ShowPopupMenu refuses such owners unless bOwnMessage is set, and TrackPopupMenu tells them which
// menu is active.
BOOL IsLibraryDialogOrPage(CWnd* pWnd)
{
    return pWnd != nullptr &&
           (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPDialog)) || pWnd->IsKindOf(RUNTIME_CLASS(CKtvPPropertyPage)));
}

// Any other window is ignored; passing nullptr clears the dialog's or page's active menu.
void TellActiveMenu(CWnd* pWnd, CKtvPPopupMenu* pMenu)
{
    if (auto* pDialog = DYNAMIC_DOWNCAST(CKtvPDialog, pWnd))
        pDialog->SetActiveMenu(pMenu);
    else if (auto* pPage = DYNAMIC_DOWNCAST(CKtvPPropertyPage, pWnd))
        pPage->SetActiveMenu(pMenu);
}

// A bar of the desktop that holds one menu while its stored layout passes
// through; its window is gone again when the caller returns.
class TemporaryMenuBar {
public:
    // Create may fail and leave m_bCreated FALSE; callers then skip the bar, but the destructor
    // still destroys and deletes it.
    TemporaryMenuBar() : m_pBar(new CKtvPPopupMenuBar)
    {
        m_bCreated = m_pBar->Create(CWnd::FromHandle(::GetDesktopWindow()), kTempBarStyle, kTempBarId);
    }
    ~TemporaryMenuBar()
    {
        AfxDestroyAndDelete(m_pBar);
    }
    TemporaryMenuBar(const TemporaryMenuBar&) = delete;
    TemporaryMenuBar& operator=(const TemporaryMenuBar&) = delete;

    BOOL IsCreated() const { return m_bCreated; }
    CKtvPPopupMenuBar* operator->() const { return m_pBar; }
    CKtvPPopupMenuBar* Get() const { return m_pBar; }

private:
    CKtvPPopupMenuBar* m_pBar;
    BOOL m_bCreated = FALSE;
};

// Calls fn(resource id, whole menu) for every registered menu until it
// answers false; false when it stopped early.
template <class Fn>
bool EachMenu(const CMap<UINT, UINT, HMENU, HMENU>& menus, Fn fn)
{
    // Menus come out in map order, not in the order they were registered, so no caller may rely on
    // which menu comes first.
    for (POSITION pos = menus.GetStartPosition(); pos != nullptr;) {
        UINT uiResId = 0;
        HMENU hMenu = nullptr;
        menus.GetNextAssoc(pos, uiResId, hMenu);
        if (!fn(uiResId, hMenu))
            return false;
    }
    return true;
}

}  // namespace

CKtvPContextMenuManager::CKtvPContextMenuManager() : m_Menus(10), m_MenuNames(10) { g_pContextMenuManager = this; }

CKtvPContextMenuManager::~CKtvPContextMenuManager()
{
    // Only m_Menus is walked: m_MenuNames holds the same handles, so each handle is destroyed
    // once.
    EachMenu(m_Menus, [](UINT, HMENU hMenu) {
        ::DestroyMenu(hMenu);
        return true;
    });
    g_pContextMenuManager = nullptr;
    m_Menus.RemoveAll();
    m_MenuNames.RemoveAll();
}

BOOL CKtvPContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId)
{
    // The menu is loaded before the duplicate check, so a repeated id costs a load and a destroy,
    // returns FALSE and keeps the first registration.
    HMENU hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(uiMenuResId));
    if (hMenu == nullptr)
        return FALSE;

    HMENU hExisting = nullptr;
    if (m_Menus.Lookup(uiMenuResId, hExisting)) {
        ::DestroyMenu(hMenu);
        return FALSE;
    }
    // Tear-off setup runs once, on the whole menu, before it is stored.
    if (g_pTearOffMenuManager != nullptr)
        g_pTearOffMenuManager->SetupTearOffMenus(hMenu);

    m_Menus[uiMenuResId] = hMenu;
    // A name that is already used now points to the new handle; the old handle stays under its own
    // id.
    m_MenuNames[lpszName] = hMenu;
    return TRUE;
}

void CKtvPContextMenuManager::GetMenuNames(CStringList& listOfNames) const
{
    // The list is cleared first, so it holds only the current names, in map order.
    listOfNames.RemoveAll();
    for (POSITION pos = m_MenuNames.GetStartPosition(); pos != nullptr;) {
        CString strName;
        HMENU hMenu = nullptr;
        m_MenuNames.GetNextAssoc(pos, strName, hMenu);
        listOfNames.AddTail(strName);
    }
}

// Returns the whole loaded menu, not its first submenu; *puiOrigResID gets the id the handle is
// registered under, or 0 when none matches.
HMENU CKtvPContextMenuManager::GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID) const
{
    HMENU hMenu = nullptr;
    if (!m_MenuNames.Lookup(lpszName, hMenu))
        return nullptr;

    if (puiOrigResID != nullptr) {
        *puiOrigResID = 0;
        EachMenu(m_Menus, [&](UINT uiResId, HMENU hRegistered) {
            if (hRegistered != hMenu)
                return true;
            *puiOrigResID = uiResId;
            return false;
        });
    }
    return hMenu;
}

// The popup does not own hmenuPopup (m_bOwnsMenu is FALSE), so the caller's menu outlives it;
// returns nullptr when refused or when creation fails.
CKtvPPopupMenu* CKtvPContextMenuManager::ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner,
                                                       BOOL bOwnMessage, BOOL bRightAlign)
{
    if (IsLibraryDialogOrPage(pWndOwner) && !bOwnMessage)
        return nullptr;

    if (g_pTearOffMenuManager != nullptr)
        g_pTearOffMenuManager->SetupTearOffMenus(hmenuPopup);

    // In track mode bOwnMessage is forced on and the owner stays as given; otherwise the owner is
    // walked up past child windows.
    if (m_bTrackMode) {
        bOwnMessage = TRUE;
    } else if (!bOwnMessage) {
        // The commands go to the first window up the chain that is no child.
        while (pWndOwner != nullptr && (pWndOwner->GetStyle() & WS_CHILD))
            pWndOwner = pWndOwner->GetParent();
    }

    auto* pPopupMenu = new CKtvPPopupMenu;
    pPopupMenu->m_bOwnsMenu = FALSE;
    pPopupMenu->m_bTrackMode = m_bTrackMode;
    pPopupMenu->m_bAlignRight = bRightAlign;

    // Only one library popup is open at a time: the active one is closed before the new one is
    // created.
    if (CKtvPPopupMenu::m_pActivePopupMenu != nullptr &&
        ::IsWindow(CKtvPPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
        CKtvPPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);

    // A popup that fails has closed (and will delete) itself: it is not touched again.
    if (!pPopupMenu->Create(pWndOwner, x, y, hmenuPopup, FALSE, bOwnMessage))
        return nullptr;
    return pPopupMenu;
}

BOOL CKtvPContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage,
                                            BOOL bRightAlign)
{
    HMENU hMenu = nullptr;
    if (!m_Menus.Lookup(uiMenuResId, hMenu) || hMenu == nullptr)
        return FALSE;

    // Example: x = y = -1 and an owner whose client origin is at screen (100, 200) opens the menu
    // at (105, 205); without an owner, -1 and -1 pass through unchanged.
    if (x == -1 && y == -1 && pWndOwner != nullptr) {
        CPoint pt(0, 0);
        pWndOwner->ClientToScreen(&pt);
        x = pt.x + 5;
        y = pt.y + 5;
    }
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    if (hPopup == nullptr)
        return FALSE;
    return ShowPopupMenu(hPopup, x, y, pWndOwner, bOwnMessage, bRightAlign) != nullptr;
}

// Returns 0 when there is no application object, when nothing was chosen or when WM_QUIT arrived
// during tracking.
UINT CKtvPContextMenuManager::TrackPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bRightAlign)
{
    m_nLastCommandID = 0;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return 0;

    // Track mode is on only while the popup is created, since ShowPopupMenu copies it into the
    // popup; it is cleared before the loop so that popups shown from dispatched messages are not
    // forced into it.
    m_bTrackMode = TRUE;
    CKtvPPopupMenu* pMenu = ShowPopupMenu(hmenuPopup, x, y, pWndOwner, FALSE, bRightAlign);
    if (pMenu != nullptr && ::IsWindow(pMenu->GetSafeHwnd())) {
        CRect rect;
        pMenu->GetWindowRect(rect);
        pMenu->UpdateShadow(&rect);
    }
    // Only the owner's direct parent is checked: it knows the active menu during the loop and is
    // cleared afterwards.
    CWnd* pDialog = pWndOwner != nullptr ? pWndOwner->GetParent() : nullptr;
    if (!IsLibraryDialogOrPage(pDialog))
        pDialog = nullptr;
    if (pDialog != nullptr)
        TellActiveMenu(pDialog, pMenu);
    m_bTrackMode = FALSE;

    HWND hwndMenu = pMenu != nullptr ? pMenu->GetSafeHwnd() : nullptr;
    BOOL bQuit = FALSE;
    WPARAM wQuitCode = 0;
    // The outer loop sleeps in WaitMessage when the queue is empty and ends once the popup window
    // no longer exists.
    while (hwndMenu != nullptr && ::IsWindow(hwndMenu)) {
        MSG msg;
        // Nothing is taken once the menu has gone: what was queued behind the
        // choice (the user's next click on a busy machine) is the program's.
        while (::IsWindow(hwndMenu) && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The application is ending: the menu goes, the request stays for the outer loop.
                bQuit = TRUE;
                wQuitCode = msg.wParam;
                if (::IsWindow(hwndMenu))
                    ::SendMessage(hwndMenu, WM_CLOSE, 0, 0);
                break;
            }
            // Each message goes through the application's PreTranslateMessage first, and OnIdle(0)
            // runs after each one.
            if (!pApp->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            pApp->OnIdle(0);
        }
        if (bQuit || !::IsWindow(hwndMenu))
            break;
        ::WaitMessage();
    }

    if (pDialog != nullptr)
        TellActiveMenu(pDialog, nullptr);
    // WM_QUIT was taken from the queue, so it is posted again for the outer loop, and any chosen
    // command is dropped.
    if (bQuit) {
        m_nLastCommandID = 0;
        ::PostQuitMessage((int)wQuitCode);
    }
    return m_nLastCommandID;
}

BOOL CKtvPContextMenuManager::LoadState(LPCTSTR lpszProfileName)
{
    // Remembered so that ResetState clears the same place; the result is TRUE even when nothing
    // was stored.
    const CString strBase = KtvGetRegPath(kDefaultSection, lpszProfileName);
    m_strLastBase = strBase;

    EachMenu(m_Menus, [&](UINT uiResId, HMENU hMenu) {
        HMENU hSub = ::GetSubMenu(hMenu, 0);
        TemporaryMenuBar bar;
        // A menu whose resource no longer imports keeps its resource layout;
        // the others still get their stored layouts.
        if (bar.IsCreated() && bar->ImportFromMenu(hSub, FALSE) && bar->LoadState(strBase, 0, uiResId))
            g_SnapshotStore.SaveMenuBar(hSub, bar.Get());
        return true;
    });
    return TRUE;
}

BOOL CKtvPContextMenuManager::SaveState(LPCTSTR lpszProfileName)
{
    const CString strBase = KtvGetRegPath(kDefaultSection, lpszProfileName);
    m_strLastBase = strBase;

    // Menus with no snapshot are skipped and count as saved; the first bar that fails to save
    // stops the walk and makes the result FALSE.
    return EachMenu(m_Menus, [&](UINT uiResId, HMENU hMenu) {
        TemporaryMenuBar bar;
        if (!bar.IsCreated() || !g_SnapshotStore.LoadMenuBar(::GetSubMenu(hMenu, 0), bar.Get()))
            return true;
        return bar->SaveState(strBase, 0, uiResId) != FALSE;
    });
}

BOOL CKtvPContextMenuManager::ResetState()
{
    // Without an earlier load or save, the default path with no profile name is used.
    const CString strBase =
        m_strLastBase.IsEmpty() ? KtvGetRegPath(kDefaultSection, nullptr) : m_strLastBase;

    EachMenu(m_Menus, [&](UINT uiResId, HMENU hMenu) {
        g_SnapshotStore.RemoveMenu(::GetSubMenu(hMenu, 0));
        // The stored layout goes too, or the next start would bring the reset menu back.
        CKtvPPopupMenuBar bar;
        bar.RemoveStateFromRegistry(strBase, 0, uiResId);
        return true;
    });
    return TRUE;
}
