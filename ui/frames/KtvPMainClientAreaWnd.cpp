/*
 * A subclassed MDI client that keeps a tab window in step with its MDI children and passes menu
 * and background work to the library's MDI frame. PreSubclassWindow creates the tab window as a
 * sibling under the frame, along with an icon list. EnableMDITabs stores the tab settings and
 * applies them. UpdateTabs walks the children to add, relabel, re-icon or remove tabs, and
 * CalcWindowRect lays the tab window over the given area and fits the client into the tab's
 * content area. WM_MDISETMENU, WM_MDIREFRESHMENU and background erasing involve the frame only
 * when the parent is a CKtvPMDIFrameWnd, and WM_MDIDESTROY drops the child's tab before the
 * default destruction runs.
 */
#include "ui/frames/KtvPMainClientAreaWnd.h"

#include "platform/win32/mdi/winmdi.h"
#include "platform/comctl/commctrl.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPMDIChildWnd.h"
#include "ui/frames/KtvPMDIFrameWnd.h"

namespace {

// Returns the parent as the library frame only when it is of that runtime class, otherwise null,
// so callers skip frame-specific work for any other parent.
CKtvPMDIFrameWnd* LibraryFrameOf(CWnd* pClient)
{
    CWnd* pParent = pClient->GetParent();
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPMDIFrameWnd))
               ? static_cast<CKtvPMDIFrameWnd*>(pParent)
               : nullptr;
}

// Only a permanent wrapper of the library's child class counts; any other child yields null and is
// handled through its HWND alone.
CKtvPMDIChildWnd* LibraryChildOf(HWND hwnd)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hwnd);
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPMDIChildWnd)) ? static_cast<CKtvPMDIChildWnd*>(pWnd)
                                                                                : nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKtvPMainClientAreaWnd, CWnd)

BEGIN_MESSAGE_MAP(CKtvPMainClientAreaWnd, CWnd)
    ON_MESSAGE(WM_MDISETMENU, OnMDISetMenu)
    ON_MESSAGE(WM_MDIREFRESHMENU, OnMDIRefreshMenu)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_MDIDESTROY, OnMDIDestroy)
    ON_MESSAGE(KTVP_WM_UPDATE_MDI_TABS, OnUpdateTabs)
END_MESSAGE_MAP()

CKtvPMainClientAreaWnd::CKtvPMainClientAreaWnd()
    : m_tabLocation(CKtvPTabWnd::LOCATION_BOTTOM),
      m_bTabIsVisible(FALSE),
      m_bTabIsEnabled(FALSE),
      m_bTabIcons(TRUE),
      m_bTabCloseButton(FALSE)
{
}

CKtvPMainClientAreaWnd::~CKtvPMainClientAreaWnd()
{
    // The map holds indices into m_TabIcons, so both are cleared together; the tab window is
    // destroyed only if it was ever created.
    m_mapIcons.RemoveAll();
    m_TabIcons.DeleteImageList();
    if (m_wndTab.GetSafeHwnd() != nullptr)
        m_wndTab.DestroyWindow();
}

// Location, close button and visibility are kept in members so a later PreSubclassWindow creates
// the tab window with them; an existing tab window is given them directly.
void CKtvPMainClientAreaWnd::EnableMDITabs(BOOL bEnable, BOOL bIcons, int location, BOOL bTabCloseButton, int style)
{
    m_bTabIcons = bIcons;
    m_tabLocation = location;
    m_bTabIsEnabled = m_bTabIsVisible = bEnable;
    m_bTabCloseButton = bTabCloseButton;

    const BOOL bTabWnd = ::IsWindow(m_wndTab.GetSafeHwnd());
    if (bTabWnd) {
        m_wndTab.SetLocation(location);
        m_wndTab.m_bCloseBtn = bTabCloseButton;
        m_wndTab.ModifyTabStyle(style);
        // Only when enabling: with bEnable FALSE, m_bTabIsVisible is FALSE and UpdateTabs would
        // return at once anyway.
        if (bEnable)
            UpdateTabs(FALSE);
        m_wndTab.RecalcLayout();
    }

    // Relaying out the frame makes CalcWindowRect show or hide the tab window for the new
    // visibility.
    if (::IsWindow(GetSafeHwnd()) && GetParent() != nullptr) {
        static_cast<CFrameWnd*>(GetParent())->RecalcLayout(TRUE);
        const UINT uiFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
        if (bTabWnd)
            m_wndTab.RedrawWindow(nullptr, nullptr, uiFlags);
        RedrawWindow(nullptr, nullptr, uiFlags);
    }
}

// Returns -1 (no icon) when icons are off, no icon is found or the image list was never created.
// Library children supply their frame icon; other windows are asked for their small icon, then
// their class's small icon.
int CKtvPMainClientAreaWnd::GetTabIconIndex(HWND hwndChild, CKtvPMDIChildWnd* pChild)
{
    if (!m_bTabIcons)
        return -1;

    HICON hIcon = nullptr;
    if (pChild != nullptr) {
        hIcon = pChild->GetFrameIcon();
    } else {
        hIcon = reinterpret_cast<HICON>(::SendMessage(hwndChild, WM_GETICON, ICON_SMALL, 0));
        if (hIcon == nullptr)
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hwndChild, GCLP_HICONSM));
    }
    if (hIcon == nullptr || m_TabIcons.GetSafeHandle() == nullptr)
        return -1;

    int iIcon = -1;
    // One image per distinct HICON, so children sharing an icon share an index.
    if (m_mapIcons.Lookup(hIcon, iIcon))
        return iIcon;

    // Index -1 appends the icon; a negative result means the list could not take it.
    iIcon = ImageList_ReplaceIcon(m_TabIcons.GetSafeHandle(), -1, hIcon);
    if (iIcon < 0)
        return -1;
    m_mapIcons.SetAt(hIcon, iIcon);
    // The list is handed to the tab window when its first image arrives, that is, when the count
    // reaches 1.
    if (m_TabIcons.GetImageCount() == 1)
        m_wndTab.SetImageList(m_TabIcons.GetSafeHandle());
    return iIcon;
}

// Makes one pass over the MDI client's children in z-order and collects the need for a frame
// relayout into a single call at the end.
void CKtvPMainClientAreaWnd::UpdateTabs(BOOL bSetActiveTabVisible)
{
    if (!::IsWindow(m_wndTab.GetSafeHwnd()) || !m_bTabIsVisible)
        return;

    BOOL bRecalcLayout = FALSE;
    for (HWND hwndChild = ::GetWindow(GetSafeHwnd(), GW_CHILD); hwndChild != nullptr;
         hwndChild = ::GetWindow(hwndChild, GW_HWNDNEXT)) {
        CKtvPMDIChildWnd* pChild = LibraryChildOf(hwndChild);
        // Windows that are not library children are always eligible; library children may opt out
        // through CanShowOnMDITabs.
        const BOOL bCanShow = pChild == nullptr || pChild->CanShowOnMDITabs();
        const int iIcon = GetTabIconIndex(hwndChild, pChild);

        CString strLabel;
        if (pChild != nullptr) {
            strLabel = pChild->GetFrameText();
        } else {
            // A title of length nLen needs nLen + 1 characters for the terminator: "Query1" has
            // length 6 and needs a buffer of 7.
            const int nLen = ::GetWindowTextLength(hwndChild);
            ::GetWindowText(hwndChild, strLabel.GetBuffer(nLen + 1), nLen + 1);
            strLabel.ReleaseBuffer();
        }

        const int iTab = m_wndTab.GetTabFromHwnd(hwndChild);
        if (iTab >= 0) {
            if (::IsWindowVisible(hwndChild)) {
                CString strOldLabel;
                // The label is reset only when it differs, so an unchanged child triggers no
                // relayout.
                if (m_wndTab.GetTabLabel(iTab, strOldLabel) && strOldLabel != strLabel) {
                    m_wndTab.SetTabLabel(iTab, strLabel);
                    bRecalcLayout = TRUE;
                }
                // No icon (-1) is stored through the UINT cast and compared back as int.
                if (static_cast<int>(m_wndTab.GetTabIcon(iTab)) != iIcon) {
                    m_wndTab.SetTabIcon(iTab, static_cast<UINT>(iIcon));
                    bRecalcLayout = TRUE;
                }
            } else {
                // A tabbed child that has become hidden loses its tab; the branch below gives it a
                // new one once it is visible again.
                m_wndTab.RemoveTab(iTab, TRUE);
                bRecalcLayout = TRUE;
            }
        } else if (bCanShow && ::IsWindowVisible(hwndChild) && (pChild == nullptr || !pChild->m_bToBeDestroyed)) {
            // A child still hidden (a query window waiting for its logon) gets
            // its tab once shown: activating the tab would show it early.
            m_wndTab.AddTab(CWnd::FromHandle(hwndChild), strLabel, static_cast<UINT>(iIcon), TRUE);
            // AddTab appends, so the new tab is at index count - 1 and is made active.
            m_wndTab.SetActiveTab(m_wndTab.GetTabsNum() - 1);
            bRecalcLayout = TRUE;
        }
    }

    // A single frame layout covers all changes in this pass, because the tab strip's height may
    // have changed.
    if (bRecalcLayout && GetParent() != nullptr)
        static_cast<CFrameWnd*>(GetParent())->RecalcLayout(TRUE);
    if (bSetActiveTabVisible)
        m_wndTab.EnsureVisible(m_wndTab.GetActiveTab());
}

// A child without a tab (hidden or opted out) leaves the selection as it is.
void CKtvPMainClientAreaWnd::SetActiveTab(HWND hwndChild)
{
    if (!m_bTabIsVisible || !::IsWindow(m_wndTab.GetSafeHwnd()))
        return;
    const int iTab = m_wndTab.GetTabFromHwnd(hwndChild);
    if (iTab >= 0)
        m_wndTab.SetActiveTab(iTab);
}

// lpClientRect is the area the frame leaves for the client. With tabs visible, the tab window
// takes all of it and the MDI client is moved inside the tab's content area.
void CKtvPMainClientAreaWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    if (!::IsWindow(GetSafeHwnd()))
        return;

    BOOL bRedraw = FALSE;
    CRect rect(lpClientRect);
    const BOOL bTabWnd = ::IsWindow(m_wndTab.GetSafeHwnd());

    if (m_bTabIsVisible && bTabWnd) {
        CRect rectTabOld;
        m_wndTab.GetWindowRect(rectTabOld);
        m_wndTab.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                              SWP_NOACTIVATE | SWP_NOZORDER);

        // The children live in the tab window's content area.
        CRect rectTabClient;
        m_wndTab.GetClientRect(rectTabClient);
        const CRect rectContent = m_wndTab.m_rectWndArea;
        // Each edge is inset by the gap between the tab client and content rectangles. For
        // example, with a tab client of 0,0,800,600 and content of 0,24,800,600, the top moves
        // down 24 and the MDI client becomes 800x576.
        rect.left += rectContent.left - rectTabClient.left;
        rect.top += rectContent.top - rectTabClient.top;
        rect.right -= rectTabClient.right - rectContent.right;
        rect.bottom -= rectTabClient.bottom - rectContent.bottom;

        // SW_SHOWNA shows the tab window without activating it; the before and after window
        // rectangles decide whether a full redraw is needed.
        m_wndTab.ShowWindow(SW_SHOWNA);
        CRect rectTabNew;
        m_wndTab.GetWindowRect(rectTabNew);
        bRedraw = rectTabNew != rectTabOld;
    } else if (bTabWnd) {
        m_wndTab.ShowWindow(SW_HIDE);
    }

    CRect rectClientOld;
    GetClientRect(rectClientOld);
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);

    if (!m_bTabIsVisible) {
        // Minimised children keep their distance to the bottom edge.
        CRect rectClientNew;
        GetClientRect(rectClientNew);
        // Positive when the client grew and negative when it shrank.
        const int nDeltaY = rectClientNew.Height() - rectClientOld.Height();
        if (nDeltaY != 0) {
            for (HWND hwndChild = ::GetWindow(GetSafeHwnd(), GW_CHILD); hwndChild != nullptr;
                 hwndChild = ::GetWindow(hwndChild, GW_HWNDNEXT)) {
                const LONG lStyle = ::GetWindowLong(hwndChild, GWL_STYLE);
                // The walk stops at the first maximised child in z-order, so minimised icons
                // behind it are not moved.
                if (lStyle & WS_MAXIMIZE)
                    break;
                if (!(lStyle & WS_MINIMIZE))
                    continue;
                CRect rectChild;
                ::GetWindowRect(hwndChild, &rectChild);
                ScreenToClient(rectChild);
                // Each icon shifts by the height change but never above the client's top. An icon
                // at 500 moves to 400 when the client shrinks by 100, and is clamped to the top
                // when it shrinks by 600.
                const int y = std::max(rectChild.top + nDeltaY, static_cast<LONG>(rectClientNew.top));
                ::SetWindowPos(hwndChild, nullptr, rectChild.left, y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }

    // A full redraw happens only when the tab window's rectangle actually changed.
    if (bRedraw)
        RedrawWindow(nullptr, nullptr,
                     RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);

    CWnd::CalcWindowRect(lpClientRect, nAdjustType);
}

// The tab window is a child of the frame, not of the MDI client, with id (UINT)-1. If creation
// fails, no icon list is made either, so UpdateTabs returns early and GetTabIconIndex yields -1.
void CKtvPMainClientAreaWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();

    if (!m_wndTab.Create(CKtvPTabWnd::TABSTYLE_3D_SCROLLED, CRect(0, 0, 0, 0), GetParent(), (UINT)-1, m_tabLocation,
                         m_bTabCloseButton))
        return;

    // The strip hides itself while no child has a tab.
    m_wndTab.HideNoTabs(TRUE);
    m_wndTab.SetRedrawFlag(TRUE, FALSE);
    m_wndTab.SetActiveTabBoldFont(TRUE);
    // The MDI client owns, shows and sizes the children and paints the content area.
    m_wndTab.m_bAutoDestroyWindow = FALSE;
    m_wndTab.m_bHideInactiveWnd = FALSE;
    m_wndTab.m_bAutoSizeWindow = FALSE;
    m_wndTab.SetEraseNothing(TRUE);
    m_wndTab.SetOutlineTopStrip(TRUE);
    m_wndTab.Invalidate();

    // Stays hidden until EnableMDITabs turns tabs on.
    if (!m_bTabIsVisible)
        m_wndTab.ShowWindow(SW_HIDE);

    // Sized to the system's small icons; the list starts empty and grows one image at a time.
    m_TabIcons.Create(globalData.m_sizeSmallIcon.cx, globalData.m_sizeSmallIcon.cy, ILC_COLOR | ILC_MASK, 0, 1);
}

// If a library frame's OnSetMenu declines the menu, the message passes on unchanged. Otherwise,
// including when there is no library frame, the default handler gets a null frame menu and keeps
// lParam's window menu.
LRESULT CKtvPMainClientAreaWnd::OnMDISetMenu(WPARAM wParam, LPARAM lParam)
{
    CKtvPMDIFrameWnd* pFrame = LibraryFrameOf(this);
    if (pFrame != nullptr && ::IsWindow(pFrame->GetSafeHwnd()) &&
        !pFrame->OnSetMenu(reinterpret_cast<HMENU>(wParam)))
        return DefWindowProc(WM_MDISETMENU, wParam, lParam);
    // The menu bar took the menu: the frame's window menu stays empty.
    return DefWindowProc(WM_MDISETMENU, 0, lParam);
}

// The default refresh runs first, then the frame's m_hmenuWindow is found again in the menu bar's
// own menu.
LRESULT CKtvPMainClientAreaWnd::OnMDIRefreshMenu(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = DefWindowProc(WM_MDIREFRESHMENU, wParam, lParam);
    CKtvPMDIFrameWnd* pFrame = LibraryFrameOf(this);
    if (pFrame != nullptr && pFrame->m_Impl.m_pMenuBar != nullptr)
        pFrame->m_hmenuWindow = pFrame->GetWindowMenuPopup(pFrame->m_Impl.m_pMenuBar->m_hMenu);
    return lResult;
}

// The library frame may paint the background itself; if it does not, default erasing applies.
BOOL CKtvPMainClientAreaWnd::OnEraseBkgnd(CDC* pDC)
{
    CKtvPMDIFrameWnd* pFrame = LibraryFrameOf(this);
    if (pFrame != nullptr && pFrame->OnEraseMDIClientBackground(pDC))
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

// The strip height is read before destruction so the frame is relaid out only if it changed.
// Redraw is frozen for the destruction unless the whole frame is closing.
LRESULT CKtvPMainClientAreaWnd::OnMDIDestroy(WPARAM wParam, LPARAM lParam)
{
    const HWND hwndChild = reinterpret_cast<HWND>(wParam);
    CKtvPMDIFrameWnd* pFrame = LibraryFrameOf(this);
    const BOOL bClosing = pFrame != nullptr && pFrame->m_bClosing;
    const BOOL bTabWnd = ::IsWindow(m_wndTab.GetSafeHwnd());
    const int nTabsHeight = bTabWnd ? m_wndTab.GetTabsHeight() : 0;

    if (!bClosing)
        SendMessage(WM_SETREDRAW, FALSE);

    const int iTab = bTabWnd ? m_wndTab.GetTabFromHwnd(hwndChild) : -1;
    if (iTab >= 0) {
        // Marking the child first keeps any UpdateTabs run during removal or destruction from
        // adding its tab back, because the add branch skips children marked m_bToBeDestroyed.
        if (CKtvPMDIChildWnd* pChild = LibraryChildOf(hwndChild))
            pChild->m_bToBeDestroyed = TRUE;
        m_wndTab.RemoveTab(iTab, TRUE);
    }

    // The default handler destroys the child only after its tab is gone.
    const LRESULT lResult = DefWindowProc(WM_MDIDESTROY, wParam, lParam);

    if (bTabWnd && m_wndTab.GetTabsHeight() != nTabsHeight && GetParent() != nullptr)
        static_cast<CFrameWnd*>(GetParent())->RecalcLayout(TRUE);
    // The last maximised child gone takes its buttons off the menu bar.
    if (pFrame != nullptr && !bClosing)
        pFrame->RequestMenuBarMaximizeModeUpdate();

    if (!bClosing) {
        // Only the document area was frozen: it is drawn again whole, with the
        // window now in front. The frame's bars, panes and tabs outside it
        // repaint what they changed themselves.
        SendMessage(WM_SETREDRAW, TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return lResult;
}

// Handles the posted update request; it refreshes tabs without scrolling the active tab into view.
LRESULT CKtvPMainClientAreaWnd::OnUpdateTabs(WPARAM, LPARAM)
{
    UpdateTabs(FALSE);
    return 0;
}
