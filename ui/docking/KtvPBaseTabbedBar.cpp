/*
 * Implements a docking bar whose client area is a tab window, m_pTabWnd, holding other windows as
 * pages. The bar owns that tab window and deletes it at WM_NCDESTROY. Tabs are added, merged in
 * from another tabbed bar, floated, detached, shown and hidden through it. When the last tab
 * leaves, the bar hides and posts itself a check, and it is destroyed only if it is still empty
 * when that check arrives. Docking by double click and pinning to auto-hide split the group: each
 * visible detachable tab goes back to the dock site with its tab place recorded and then docks or
 * pins alone, while tabs that cannot leave stay with the bar. Saving and loading state run over
 * the bar and then over every tab.
 */
#include "ui/docking/KtvPBaseTabbedBar.h"

#include <algorithm>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/WindowEnd.h"
#include "platform/mfc/afxmsg.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/docking/KtvPAutoHideDockBar.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingCBWrapper.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPMultiMiniFrameWnd.h"
#include "ui/docking/KtvPRecentDockInfo.h"

// Lets the IsKindOf checks against CKtvPBaseTabbedBar, such as the one in AddTab, recognise
// instances of this class and its subclasses.
IMPLEMENT_DYNAMIC(CKtvPBaseTabbedBar, CKtvPDockingControlBar)

BEGIN_MESSAGE_MAP(CKtvPBaseTabbedBar, CKtvPDockingControlBar)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(KTVM_ONCHANGE_ACTIVE_TAB, OnChangeActiveTab)
    ON_WM_NCDESTROY()
    ON_REGISTERED_MESSAGE(KTVPMSG_CHECKEMPTYMINIFRAME, OnCheckEmptyState)
END_MESSAGE_MAP()

CKtvPBaseTabbedBar::CKtvPBaseTabbedBar(BOOL bAutoDestroy)
    : m_bAutoDestroy(bAutoDestroy), m_pTabWnd(nullptr), m_bCaptionFromTab(TRUE)
{
    // A tabbed group may dock on any side of the frame, whatever the base constructor set.
    m_dwEnabledAlignment = CBRS_ALIGN_ANY;
}

// The tab window is deleted at WM_NCDESTROY, after its window is gone.
CKtvPBaseTabbedBar::~CKtvPBaseTabbedBar() = default;

// Nothing is erased, because the tab window is sized to the whole client area in OnSize and paints
// over it.
BOOL CKtvPBaseTabbedBar::OnEraseBkgnd(CDC*) { return TRUE; }

namespace {

// Answers the window as a docking bar, or nullptr for null and for any other kind of window, so
// callers can test and cast in one step.
CKtvPDockingControlBar* DockingBarOf(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))
               ? static_cast<CKtvPDockingControlBar*>(pWnd)
               : nullptr;
}

// Same test as DockingBarOf, but for any bar of the framework, including ones that do not dock.
CKtvPBaseControlBar* ControlBarOf(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))
               ? static_cast<CKtvPBaseControlBar*>(pWnd)
               : nullptr;
}

}  // namespace

// --- archive and settings ---------------------------------------------------------------------------------

void CKtvPBaseTabbedBar::Serialize(CArchive& ar)
{
    // The base data comes first and the flag after it; loading must read in the same order.
    CKtvPDockingControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        // Stored as an int and read back as "nonzero means TRUE", so any nonzero value stored
        // loads as TRUE.
        ar << (int)m_bAutoDestroy;
    } else {
        int nAutoDestroy = 0;
        ar >> nAutoDestroy;
        m_bAutoDestroy = nAutoDestroy != 0;
    }
}

BOOL CKtvPBaseTabbedBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The first load records the order the application gave the pages, before
    // any saved order replaces it, so that the user can go back to it.
    if (m_arDefaultTabsOrder.GetSize() == 0 && m_pTabWnd != nullptr) {
        for (int i = 0; i < m_pTabWnd->GetTabsNum(); i++) {
            m_arDefaultTabsOrder.Add(m_pTabWnd->GetTabID(i));
        }
    }
    // The answer of the base load and of each tab's load is ignored; this method always answers
    // TRUE.
    CKtvPDockingControlBar::LoadState(lpszProfileName, nIndex, uiID);
    for (int i = 0; i < GetTabsNum(); i++) {
        if (CKtvPBaseControlBar* pBar = ControlBarOf(m_pTabWnd->GetTabWnd(i))) {
            pBar->LoadState(lpszProfileName, nIndex, uiID);
        }
    }
    return TRUE;
}

// Every tab saves its own state even after one failed; the answer says whether all did.
BOOL CKtvPBaseTabbedBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    BOOL bSaved = CKtvPDockingControlBar::SaveState(lpszProfileName, nIndex, uiID);
    for (int i = 0; i < GetTabsNum(); i++) {
        if (CKtvPBaseControlBar* pBar = ControlBarOf(m_pTabWnd->GetTabWnd(i))) {
            // The tab's save is on the left of the &&, so it still runs when bSaved is already
            // FALSE; with three tabs where the second fails, all three save and the answer is
            // FALSE.
            bSaved = pBar->SaveState(lpszProfileName, nIndex, uiID) && bSaved;
        }
    }
    return bSaved;
}

void CKtvPBaseTabbedBar::SerializeTabWindow(CArchive& ar)
{
    if (m_pTabWnd != nullptr) {
        m_pTabWnd->Serialize(ar);
    }
}

void CKtvPBaseTabbedBar::SaveSiblingBarIDs(CArchive& ar)
{
    // Writes nothing when loading, when there is no tab window, or when there are no tabs, so not
    // even a zero count goes into the archive.
    if (!ar.IsStoring() || m_pTabWnd == nullptr || m_pTabWnd->GetTabsNum() == 0) {
        return;
    }
    ar << (int)m_pTabWnd->GetTabsNum();
    for (int i = 0; i < m_pTabWnd->GetTabsNum(); i++) {
        CWnd* pWnd = m_pTabWnd->GetTabWnd(i);
        // A tab whose window is gone is stored as 0, so tabs with ids 101 and 102 plus a dead one
        // write 3, 101, 102, 0.
        ar << (int)(CWnd::GetSafeHwndOf(pWnd) != nullptr ? pWnd->GetDlgCtrlID() : 0);
    }
}

void CKtvPBaseTabbedBar::LoadSiblingBarIDs(CArchive& ar, CList<UINT, UINT>& lstSiblingIDs)
{
    // Reads only when loading; the ids are appended to whatever the list already holds, in stored
    // order.
    if (ar.IsStoring()) {
        return;
    }
    int nCount = 0;
    // A count of zero or below reads no ids.
    ar >> nCount;
    for (int i = 0; i < nCount; i++) {
        int nID = 0;
        ar >> nID;
        lstSiblingIDs.AddTail((UINT)nID);
    }
}

void CKtvPBaseTabbedBar::ApplyRestoredTabInfo()
{
    if (m_pTabWnd != nullptr) {
        m_pTabWnd->ApplySavedTabState(FALSE);
    }
}

// --- queries ----------------------------------------------------------------------------------------------

int CKtvPBaseTabbedBar::GetTabsNum() const { return m_pTabWnd != nullptr ? m_pTabWnd->GetTabsNum() : 0; }

int CKtvPBaseTabbedBar::GetVisibleTabsNum() const
{
    // Zero when there is no tab window, the same as GetTabsNum.
    return m_pTabWnd != nullptr ? m_pTabWnd->GetVisibleTabsNum() : 0;
}

BOOL CKtvPBaseTabbedBar::IsHideSingleTab() const { return m_pTabWnd != nullptr && m_pTabWnd->IsHideSingleTab(); }

CWnd* CKtvPBaseTabbedBar::FindBarByID(UINT uBarID)
{
    // Linear search in tab order; the first tab whose live window has the control id wins, and
    // tabs without a window are skipped.
    for (int i = 0; i < GetTabsNum(); i++) {
        CWnd* pWnd = m_pTabWnd->GetTabWnd(i);
        if (CWnd::GetSafeHwndOf(pWnd) != nullptr && (UINT)pWnd->GetDlgCtrlID() == uBarID) {
            return pWnd;
        }
    }
    return nullptr;
}

CWnd* CKtvPBaseTabbedBar::FindBarByTabNumber(int nTabNum, BOOL bGetWrappedBar)
{
    // Out-of-range numbers, including any number when there are no tabs, answer nullptr instead of
    // reaching the tab window.
    if (nTabNum < 0 || nTabNum >= GetTabsNum()) {
        return nullptr;
    }
    CWnd* pWnd = m_pTabWnd->GetTabWnd(nTabNum);
    // For a wrapper tab the caller can ask for the window it wraps rather than the wrapper itself.
    if (bGetWrappedBar && pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPDockingCBWrapper))) {
        return static_cast<CKtvPDockingCBWrapper*>(pWnd)->GetWrappedWnd();
    }
    return pWnd;
}

CWnd* CKtvPBaseTabbedBar::GetFirstVisibleTab(int& iTabNum)
{
    // Set before the lookup so the caller still sees -1 when there is no tab window to fill it in.
    iTabNum = -1;
    return m_pTabWnd != nullptr ? m_pTabWnd->GetFirstVisibleTab(iTabNum) : nullptr;
}

HICON CKtvPBaseTabbedBar::GetIcon(BOOL bBigIcon) const
{
    const WPARAM nKind = bBigIcon ? ICON_BIG : ICON_SMALL;
    auto* pThis = const_cast<CKtvPBaseTabbedBar*>(this);
    // The group's own icon wins; only when it has none does the icon of the page in front stand
    // in.
    auto hIcon = (HICON)pThis->SendMessage(WM_GETICON, nKind);
    if (hIcon == nullptr && m_pTabWnd != nullptr) {
        CWnd* pActive = m_pTabWnd->GetActiveWnd();
        if (CWnd::GetSafeHwndOf(pActive) != nullptr) {
            hIcon = (HICON)pActive->SendMessage(WM_GETICON, nKind);
        }
    }
    return hIcon;
}

// Uses the base bar's rule, which is driven by the bar's style words, rather than any rule of the
// classes in between.
BOOL CKtvPBaseTabbedBar::CanFloat() const { return CKtvPBaseControlBar::CanFloat(); }

// --- tabs coming and going --------------------------------------------------------------------------------

// A tab leaves the tab window with its caption back, its place as a tab
// recorded, and re-parented to the dock site.
void CKtvPBaseTabbedBar::ReleaseTabToDockSite(CKtvPDockingControlBar* pBar, int iTab)
{
    // Recorded while still a tab, so that its place among the tabs is known.
    pBar->StoreRecentTabRelatedInfo();
    m_pTabWnd->RemoveTab(iTab, FALSE);
    pBar->ShowCaption(TRUE);
    CFrameWnd* pDockSite = GetDockSiteFrameWnd();
    // Without a dock site the bar has already left the tabs and has its caption back, but it keeps
    // its current parent.
    if (pDockSite == nullptr) {
        return;
    }
    CWnd* pOldParent = pBar->GetParent();
    // The before and after hooks bracket the reparenting so the bar can react to its new parent;
    // the old parent is captured first because the bar's parent has changed by the time the second
    // hook is called.
    pBar->OnBeforeChangeParent(pDockSite, FALSE);
    pBar->SetParent(pDockSite);
    pBar->SetOwner(pDockSite);
    pBar->OnAfterChangeParent(pOldParent);
    // It stands for the whole group from now on: it takes the group's room,
    // not the tab's, which lies inside the tab window's border and would
    // leave a sliver of what is beneath beside it when it slides out.
    CRect rectGroup;
    GetWindowRect(rectGroup);
    // Child positions are given in the parent's client coordinates, so the screen rectangle is
    // converted to the dock site's.
    pDockSite->ScreenToClient(rectGroup);
    // Calls the plain window version explicitly, not the bar's deferred-positioning overload.
    pBar->CWnd::SetWindowPos(nullptr, rectGroup.left, rectGroup.top, rectGroup.Width(), rectGroup.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CKtvPBaseTabbedBar::AddTab(CWnd* pNewBar, BOOL bVisible, BOOL bSetActive, BOOL bDetachable)
{
    if (pNewBar == nullptr || m_pTabWnd == nullptr) {
        return FALSE;
    }
    // A tabbed bar is never nested; its pages are merged in instead. FALSE means that pNewBar
    // itself was not added.
    if (pNewBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
        MoveTabsFrom(static_cast<CKtvPBaseTabbedBar*>(pNewBar), bSetActive);
        return FALSE;
    }
    // Only bars of the framework are reparented here; other windows go to the tab window as they
    // are.
    if (CKtvPBaseControlBar* pBar = ControlBarOf(pNewBar)) {
        CWnd* pOldParent = pBar->GetParent();
        pBar->OnBeforeChangeParent(m_pTabWnd, TRUE);
        pBar->SetParent(m_pTabWnd);
        pBar->OnAfterChangeParent(pOldParent);
        if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
            // A docking pane loses its own caption because the tab label names it now.
            pBar->ShowCaption(FALSE);
        }
    }
    CString strLabel;
    // The tab label is the window's text at the moment it is added.
    pNewBar->GetWindowText(strLabel);
    // Remembered so a refused window can be recognised by the tab count not changing.
    const int nBefore = m_pTabWnd->GetTabsNum();
    m_pTabWnd->AddTab(pNewBar, strLabel, (UINT)-1, bDetachable);
    // The tab window refuses windows it cannot tell apart (control id -1).
    if (m_pTabWnd->GetTabsNum() == nBefore) {
        return FALSE;
    }
    // The tab window appends, so the new tab is the last one.
    const int iTab = m_pTabWnd->GetTabsNum() - 1;
    m_pTabWnd->SetTabIconHandle(iTab, (HICON)pNewBar->SendMessage(WM_GETICON, ICON_SMALL));
    m_pTabWnd->SetTabDetachable(iTab, bDetachable);
    // A hidden tab is never made active; a visible one becomes active only when asked.
    if (!bVisible) {
        m_pTabWnd->ShowTab(iTab, FALSE, TRUE, FALSE);
    } else if (bSetActive) {
        m_pTabWnd->SetActiveTab(iTab);
    }
    return TRUE;
}

// A tabbed bar dropped onto this one hands over its tabs and then goes away,
// once the call that dropped it has returned.
void CKtvPBaseTabbedBar::MoveTabsFrom(CKtvPBaseTabbedBar* pDropped, BOOL bSetActive)
{
    // Nothing moves when the dropped bar has no tab window.
    CKtvPBaseTabWnd* pDroppedTabs = pDropped->GetUnderlinedWindow();
    if (pDroppedTabs == nullptr) {
        return;
    }
    // The pane the user saw in front of the dropped group stays in front, as
    // a single pane dropped here would be.
    CWnd* pFront = pDroppedTabs->GetActiveWnd();
    // Decides which half of the dropped group's recent dock info each moved pane copies: the
    // floating half or the docked half.
    const BOOL bFloating = GetParentMiniFrame(TRUE) != nullptr;
    // The dropped tab window keeps its list until RemoveAllTabs below, so index i stays valid
    // while the loop takes each window away from it.
    for (int i = 0; i < pDroppedTabs->GetTabsNum(); i++) {
        CWnd* pWnd = pDroppedTabs->GetTabWnd(i);
        if (CKtvPBaseControlBar* pBar = ControlBarOf(pWnd)) {
            pBar->ShowCaption(FALSE);
        }
        const BOOL bVisible = pDroppedTabs->IsTabVisible(i);
        // Each visible tab is made active as it arrives, so the last visible one ends up in front
        // until the lines below put the old front pane back.
        AddTab(pWnd, bVisible, bVisible, pDroppedTabs->IsTabDetachable(i));
        if (CKtvPDockingControlBar* pDocking = DockingBarOf(pWnd)) {
            pDocking->GetRecentDockInfo().CopyPart(bFloating, pDropped->GetRecentDockInfo());
        }
    }
    // The front pane is looked up again by window handle because it has a different index in this
    // tab window.
    const int iFront = pFront != nullptr ? m_pTabWnd->GetTabFromHwnd(pFront->GetSafeHwnd()) : -1;
    if (bSetActive && iFront >= 0 && m_pTabWnd->IsTabVisible(iFront)) {
        m_pTabWnd->SetActiveTab(iFront);
    }
    // The windows live on here now: emptying the dropped bar must not destroy them.
    pDroppedTabs->m_bAutoDestroyWindow = FALSE;
    pDroppedTabs->RemoveAllTabs();
    // The emptied bar is hidden at once, but it is destroyed only from the posted message.
    pDropped->ScheduleDestroy();
}

void CKtvPBaseTabbedBar::LeaveAndDestroyLater()
{
    // A floating bar leaves its mini frame; a docked one undocks. Either way it is destroyed
    // later, not during this call.
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->RemoveControlBar(this, FALSE, FALSE);
    } else {
        UndockControlBar(FALSE);
    }
    ScheduleDestroy();
}

void CKtvPBaseTabbedBar::ScheduleDestroy()
{
    // Hidden at once so the empty bar is never seen. The posted message is handled only after the
    // current message returns, so callers up the stack still have a live bar.
    ShowWindow(SW_HIDE);
    PostMessage(KTVPMSG_CHECKEMPTYMINIFRAME);
}

// Posted when the last tab left: the bar goes unless a tab came back meanwhile.
LRESULT CKtvPBaseTabbedBar::OnCheckEmptyState(WPARAM, LPARAM)
{
    // A tab that arrived in the meantime, or a bar whose tabs may not leave, keeps the bar alive.
    if (GetTabsNum() == 0 && CanDetachTabs()) {
        DestroyWindow();
    }
    return 0;
}

BOOL CKtvPBaseTabbedBar::FloatTab(CWnd* pBar, int iTab, int dockMethod, BOOL bHide)
{
    if (pBar == nullptr || m_pTabWnd == nullptr) {
        return FALSE;
    }
    CString strText;
    pBar->GetWindowText(strText);
    // A window with no text takes its tab label, so the floating bar still has a caption.
    if (strText.IsEmpty()) {
        CString strLabel;
        if (m_pTabWnd->GetTabLabel(iTab, strLabel)) {
            pBar->SetWindowText(strLabel);
        }
    }
    // Recorded while still a tab, so that its place among the tabs is known.
    CKtvPDockingControlBar* pDocking = DockingBarOf(pBar);
    if (pDocking != nullptr) {
        pDocking->StoreRecentTabRelatedInfo();
    }
    m_pTabWnd->RemoveTab(iTab, TRUE);
    // For a mouse drag, the tab window also gets the release of the button that started the drag.
    if (dockMethod == KTVP_DM_MOUSE) {
        m_pTabWnd->SendMessage(WM_LBUTTONUP);
    }
    // A double-clicked tab goes back to a floating multi-pane frame: to the main frame if the
    // group floats in one, or to the multi-pane frame it last lived in when there is a default
    // slider and that frame accepts it.
    if (dockMethod == KTVP_DM_DBL_CLICK && pDocking != nullptr) {
        CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
        if (pMiniFrame != nullptr && pMiniFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd))) {
            static_cast<CKtvPMultiMiniFrameWnd*>(pMiniFrame)->DockBarToMainFrame(pDocking);
            return TRUE;
        }
        if (GetDefaultSlider() != nullptr) {
            const HWND hRecentFrame = pDocking->GetRecentDockInfo().m_hLastMiniFrame;
            CWnd* pRecent = hRecentFrame != nullptr ? CWnd::FromHandlePermanent(hRecentFrame) : nullptr;
            if (pRecent != nullptr && pRecent->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd)) &&
                static_cast<CKtvPMultiMiniFrameWnd*>(pRecent)->AddRecentControlBar(pDocking)) {
                return TRUE;
            }
        }
    }
    CKtvPBaseControlBar* pControlBar = ControlBarOf(pBar);
    // A window that is not a framework bar cannot float; it has still left the tabs, and the
    // answer is FALSE.
    if (pControlBar == nullptr) {
        return FALSE;
    }
    CRect rectFloat(0, 0, 0, 0);
    // Only framework control bars keep a remembered float rectangle; any other bar floats with an
    // empty one. A drag uses the rectangle recorded for dragging, other methods use the plain
    // float rectangle.
    if (pControlBar->IsKindOf(RUNTIME_CLASS(CKtvPControlBar))) {
        const CKtvPRecentDockInfo& info = static_cast<CKtvPControlBar*>(pControlBar)->GetRecentDockInfo();
        rectFloat = dockMethod == KTVP_DM_MOUSE ? info.GetDragFloatRect() : info.GetFloatRect();
    }
    pControlBar->FloatControlBar(rectFloat, dockMethod, !bHide);
    return TRUE;
}

BOOL CKtvPBaseTabbedBar::DetachControlBar(CWnd* pBar, BOOL bHide)
{
    if (m_pTabWnd == nullptr || CWnd::GetSafeHwndOf(pBar) == nullptr) {
        return FALSE;
    }
    const int iTab = m_pTabWnd->GetTabFromHwnd(CWnd::GetSafeHwndOf(pBar));
    // A window that is not one of the tabs is refused.
    if (iTab < 0) {
        return FALSE;
    }
    m_pTabWnd->DetachTab(0, iTab, bHide);
    return TRUE;
}

// The bar whose last tab leaves undocks and goes away after this call; the
// answer is TRUE whenever the tab left.
BOOL CKtvPBaseTabbedBar::RemoveControlBar(CWnd* pBar)
{
    if (m_pTabWnd == nullptr || CWnd::GetSafeHwndOf(pBar) == nullptr) {
        return FALSE;
    }
    const int iTab = m_pTabWnd->GetTabFromHwnd(CWnd::GetSafeHwndOf(pBar));
    if (iTab < 0 || iTab >= m_pTabWnd->GetTabsNum()) {
        return FALSE;
    }
    m_pTabWnd->RemoveTab(iTab, TRUE);
    // The bar stays as it is while other tabs remain.
    if (m_pTabWnd->GetTabsNum() > 0) {
        return TRUE;
    }
    // A bar whose tabs may not leave stays alive when empty; only its tab window is hidden.
    if (!CanDetachTabs()) {
        m_pTabWnd->ShowWindow(SW_HIDE);
        return TRUE;
    }
    LeaveAndDestroyLater();
    return TRUE;
}

BOOL CKtvPBaseTabbedBar::ShowTab(CWnd* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    if (m_pTabWnd == nullptr || CWnd::GetSafeHwndOf(pBar) == nullptr) {
        return FALSE;
    }
    const int iTab = m_pTabWnd->GetTabFromHwnd(CWnd::GetSafeHwndOf(pBar));
    // The tab window's third argument is the opposite of bDelay.
    const BOOL bResult = m_pTabWnd->ShowTab(iTab, bShow, !bDelay, bActivate);
    // The group follows its tabs: shown when any tab is visible, hidden when none is. A tab window
    // hidden earlier, for instance by RemoveControlBar, is shown again first.
    const BOOL bAnyVisible = m_pTabWnd->GetVisibleTabsNum() > 0;
    if (bAnyVisible && (m_pTabWnd->GetStyle() & WS_VISIBLE) == 0) {
        m_pTabWnd->ShowWindow(SW_SHOW);
    }
    CKtvPDockingControlBar::ShowControlBar(bAnyVisible, bDelay, bActivate);
    return bResult;
}

// --- docking, floating, auto-hide -------------------------------------------------------------------------

// Tabs that stayed after others left: the bar shows again with them, or stays
// hidden when none of them is visible. Answers whether any is visible.
BOOL CKtvPBaseTabbedBar::PinHiddenTabWithGroup(CKtvPDockingControlBar* pBar)
{
    CKtvPDockManager* pDockManager = GetDockManager();
    // Acts only on a hidden, docked group that is not auto-hidden, for a tab that is not
    // auto-hidden either.
    if (m_pTabWnd == nullptr || pDockManager == nullptr || IsAutoHideMode() || (GetStyle() & WS_VISIBLE) != 0 ||
        GetParentMiniFrame(TRUE) != nullptr || pBar->IsAutoHideMode()) {
        return FALSE;
    }
    const int iTab = m_pTabWnd->GetTabFromHwnd(pBar->GetSafeHwnd());
    // Pairs of tab index and bar for the tabs already pinned out of this group.
    const std::vector<std::pair<int, CKtvPDockingControlBar*>> pinned = pDockManager->GetBarsPinnedFrom(this);
    CKtvPAutoHideToolBar* pMember = pinned.empty() ? nullptr : pinned.front().second->GetAutoHideToolBar();
    // The auto-hide strip is found through the first pinned bar's tool bar; with no pinned bars
    // there is none and the method answers FALSE.
    auto* pStrip = pMember != nullptr ? dynamic_cast<CKtvPAutoHideDockBar*>(pMember->GetParentDockBar()) : nullptr;
    if (iTab < 0 || m_pTabWnd->IsTabVisible(iTab) || pStrip == nullptr) {
        return FALSE;
    }
    // Its place among the tabs: the one it had beside the pinned ones, else
    // the first they leave free.
    auto taken = [&pinned](int nIndex) {
        return std::any_of(pinned.begin(), pinned.end(), [nIndex](const auto& each) { return each.first == nIndex; });
    };
    const CKtvPRecentLayoutRecord& record = pBar->GetRecentDockInfo().GetRecord(TRUE);
    // The recorded index counts only if it was recorded in this group; otherwise the search starts
    // with -1.
    int nIndex = record.GetTabbedBar() == this ? record.m_nTabIndex : -1;
    if (nIndex < 0 || taken(nIndex)) {
        // Finds the lowest free index: with pinned indices 0 and 2 and a recorded 2 that is taken,
        // the index becomes 1.
        for (nIndex = 0; taken(nIndex); nIndex++) {
        }
    }
    // The pane in front and the side are taken from the first pinned bar so the new one matches
    // the rest of the group.
    const HWND hWndInFront = pinned.front().second->GetRecentDockInfo().GetRecord(TRUE).m_hWndTabInFront;
    const DWORD dwSide = pinned.front().second->GetCurrentAlignment() & CBRS_ALIGN_ANY;

    // As the group's pin takes each of its tabs out.
    ReleaseTabToDockSite(pBar, iTab);
    CKtvPAutoHideToolBar* pToolBar = pBar->SetAutoHideMode(TRUE, dwSide, nullptr, FALSE);
    // Written whether or not pinning produced a tool bar.
    CKtvPRecentLayoutRecord& own = pBar->GetRecentDockInfo().GetRecord(TRUE);
    own.m_nTabIndex = nIndex;
    own.m_hWndTabInFront = hWndInFront;
    if (pToolBar == nullptr) {
        return FALSE;
    }
    // The new button goes before the first pinned bar with a larger index; with indices 0 and 2
    // and a new index of 1, that is the bar at 2. pBefore stays nullptr when no pinned bar has a
    // larger index.
    CKtvPAutoHideToolBar* pBefore = nullptr;
    for (const auto& [nPinnedIndex, pPinned] : pinned) {
        if (nPinnedIndex > nIndex) {
            pBefore = pPinned->GetAutoHideToolBar();
            break;
        }
    }
    return pStrip->JoinGroup(pToolBar, pMember, pBefore);
}

BOOL CKtvPBaseTabbedBar::ShowRemainingTabs()
{
    // Dereferences m_pTabWnd without a check, so callers must make sure the tab window exists.
    if (m_pTabWnd->GetVisibleTabsNum() == 0) {
        ShowControlBar(FALSE, TRUE, FALSE);
        return FALSE;
    }
    // When no tab is active, the first visible one is put in front so the group does not show an
    // empty page.
    if (m_pTabWnd->GetActiveTab() < 0) {
        int iFirst = -1;
        m_pTabWnd->GetFirstVisibleTab(iFirst);
        m_pTabWnd->SetActiveTab(iFirst);
    }
    m_pTabWnd->RecalcLayout();
    ShowControlBar(TRUE, TRUE, FALSE);
    return TRUE;
}

BOOL CKtvPBaseTabbedBar::Dock(CKtvPBaseControlBar* pDockBar, LPCRECT lpRect, int dockMethod)
{
    const BOOL bFloating = GetParentMiniFrame(TRUE) != nullptr;
    // A group a stored layout left floating goes back whole to the place that
    // layout names: what its tabs recall of their places goes back to the
    // panes' first places at the start, before the layout was read.
    if (dockMethod == KTVP_DM_DBL_CLICK && bFloating &&
        (m_recentDockInfo.m_arrStoredColumnIDs.GetSize() > 0 || m_recentDockInfo.m_arrStoredTabIDs.GetSize() > 0 ||
         m_recentDockInfo.m_arrStoredOuterIDs.GetSize() > 0)) {
        return CKtvPDockingControlBar::Dock(pDockBar, lpRect, KTVP_DM_DBL_CLICK);
    }
    // Starts TRUE only when there is a tab window; tabs of a docked group are not checked.
    BOOL bTabsKnowTheirPlace = m_pTabWnd != nullptr;
    if (bFloating && m_pTabWnd != nullptr) {
        for (int i = 0; i < m_pTabWnd->GetTabsNum(); i++) {
            CKtvPDockingControlBar* pBar = DockingBarOf(m_pTabWnd->GetTabWnd(i));
            if (pBar == nullptr || !m_pTabWnd->IsTabDetachable(i)) {
                continue;
            }
            const CKtvPRecentDockInfo& info = pBar->GetRecentDockInfo();
            // One detachable docking tab that remembers neither a layout node nor a tabbed-bar
            // node is enough to keep the group whole.
            if (info.GetLayoutNode(TRUE) == nullptr && info.GetTabbedBarNode(TRUE) == nullptr) {
                bTabsKnowTheirPlace = FALSE;
            }
        }
    }
    // Only a double click with every tab knowing its place splits the group; every other case
    // docks it whole.
    if (dockMethod != KTVP_DM_DBL_CLICK || !bTabsKnowTheirPlace) {
        return CKtvPDockingControlBar::Dock(pDockBar, lpRect, dockMethod);
    }
    // A group that remembers its own layout node for its current state docks whole.
    if (m_recentDockInfo.GetLayoutNode(bFloating) != nullptr) {
        return CKtvPDockingControlBar::Dock(pDockBar, lpRect, KTVP_DM_DBL_CLICK);
    }

    // The group is hidden before splitting. The loop runs backwards so that removing a tab does
    // not shift the indices still to be visited.
    ShowControlBar(FALSE, TRUE, FALSE);
    for (int i = m_pTabWnd->GetTabsNum() - 1; i >= 0; i--) {
        CKtvPDockingControlBar* pBar = DockingBarOf(m_pTabWnd->GetTabWnd(i));
        if (pBar == nullptr || !m_pTabWnd->IsTabVisible(i) || !m_pTabWnd->IsTabDetachable(i)) {
            continue;
        }
        pBar->StoreRecentTabRelatedInfo();
        m_pTabWnd->RemoveTab(i, FALSE);
        pBar->ShowCaption(TRUE);
        // Each pane docks itself by double click, back to its own recorded place.
        pBar->DockControlBar(pBar, lpRect, KTVP_DM_DBL_CLICK);
    }
    // When every tab has gone, the empty group leaves and destroys itself later.
    if (m_pTabWnd->GetTabsNum() == 0) {
        LeaveAndDestroyLater();
        return TRUE;
    }
    // When the tabs that stayed are all hidden, the group stays hidden and the answer is still
    // TRUE.
    if (!ShowRemainingTabs()) {
        return TRUE;
    }
    return CKtvPDockingControlBar::Dock(pDockBar, lpRect, KTVP_DM_DBL_CLICK);
}

BOOL CKtvPBaseTabbedBar::FloatControlBar(CRect rectFloat, int dockMethod, BOOL bShow)
{
    if (!CKtvPControlBar::FloatControlBar(rectFloat, dockMethod, bShow)) {
        return FALSE;
    }
    CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    // Once floating, the mini frame takes the small icon of the tab in front.
    if (pMiniFrame != nullptr && m_pTabWnd != nullptr) {
        pMiniFrame->SendMessage(WM_SETICON, ICON_SMALL,
                                (LPARAM)m_pTabWnd->GetTabIconHandle(m_pTabWnd->GetActiveTab()));
    }
    return TRUE;
}

void CKtvPBaseTabbedBar::RecalcLayout()
{
    CKtvPDockingControlBar::RecalcLayout();
    if (CWnd::GetSafeHwndOf(m_pTabWnd) != nullptr) {
        m_pTabWnd->RecalcLayout();
    }
}

void CKtvPBaseTabbedBar::StoreRecentDockInfo()
{
    // Each tab records its place in the group before the group records its own dock info.
    for (int i = 0; i < GetTabsNum(); i++) {
        if (CKtvPDockingControlBar* pBar = DockingBarOf(m_pTabWnd->GetTabWnd(i))) {
            pBar->StoreRecentTabRelatedInfo();
        }
    }
    CKtvPDockingControlBar::StoreRecentDockInfo();
}

// Every visible detachable tab becomes an auto-hidden bar of its own; their
// buttons form one group on the strip. Tabs that cannot leave keep the bar,
// which then hides with them.
CKtvPAutoHideToolBar* CKtvPBaseTabbedBar::SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                          CKtvPAutoHideToolBar* pCurrAutoHideBar, BOOL bUseTimer)
{
    // Unpinning, or a group without a tab window, takes the plain path.
    if (!bMode || m_pTabWnd == nullptr) {
        return CKtvPDockingControlBar::SetAutoHideMode(bMode, dwAlignment, pCurrAutoHideBar, bUseTimer);
    }
    const int iActive = m_pTabWnd->GetActiveTab();
    const HWND hWndInFront = CWnd::GetSafeHwndOf(m_pTabWnd->GetTabWnd(iActive));
    // Set for the whole split and cleared only after the tabs that stayed have been handled.
    m_bBeingPinned = TRUE;
    ShowControlBar(FALSE, TRUE, FALSE);

    CList<CKtvPDockingControlBar*, CKtvPDockingControlBar*> lstLeaving;
    CKtvPDockingControlBar* pActiveBar = nullptr;
    // The walk is backwards for safe removal, and AddHead puts the list back in tab order: with
    // tabs 0 to 3 where 1 cannot leave, the visits are 3, 2, 0 and the list is 0, 2, 3.
    for (int i = m_pTabWnd->GetTabsNum() - 1; i >= 0; i--) {
        CKtvPDockingControlBar* pBar = DockingBarOf(m_pTabWnd->GetTabWnd(i));
        if (pBar == nullptr || !m_pTabWnd->IsTabVisible(i) || !m_pTabWnd->IsTabDetachable(i)) {
            continue;
        }
        ReleaseTabToDockSite(pBar, i);
        lstLeaving.AddHead(pBar);
        if (i == iActive) {
            pActiveBar = pBar;
        }
    }

    CKtvPAutoHideToolBar* pLastToolBar = nullptr;
    BOOL bAnyActive = FALSE;
    for (POSITION pos = lstLeaving.GetHeadPosition(); pos != nullptr;) {
        const BOOL bFirst = pos == lstLeaving.GetHeadPosition();
        CKtvPDockingControlBar* pBar = lstLeaving.GetNext(pos);
        CKtvPAutoHideToolBar* pToolBar =
            pBar->SetAutoHideMode(TRUE, dwAlignment, nullptr, pBar == pActiveBar ? bUseTimer : FALSE);
        if (pToolBar == nullptr) {
            continue;
        }
        // The strip's active button follows the pane slid out last; the group
        // unpinned brings back the tab that was in front now.
        pBar->GetRecentDockInfo().GetRecord(TRUE).m_hWndTabInFront = hWndInFront;
        pToolBar->m_bFirstInGroup = bFirst;
        // The pane is last in the group when GetNext has just moved past the end of the list.
        pToolBar->m_bLastInGroup = pos == nullptr;
        pToolBar->m_bActiveInGroup = pBar == pActiveBar;
        bAnyActive = bAnyActive || pBar == pActiveBar;
        pLastToolBar = pToolBar;
    }
    if (pLastToolBar != nullptr) {
        // When the pane that was in front did not pin, the last pinned button is marked active
        // instead.
        if (!bAnyActive) {
            pLastToolBar->m_bActiveInGroup = TRUE;
        }
        if (CKtvPDockBar* pStrip = pLastToolBar->GetParentDockBar()) {
            // The strip lays its rows out again now that its new buttons are in it.
            pStrip->AdjustRowsToRect(CRect(0, 0, 0, 0));
        }
    }

    CKtvPAutoHideToolBar* pResult = pCurrAutoHideBar;
    // ShowRemainingTabs runs only when tabs stayed; it also hides the group when none of them is
    // visible.
    const BOOL bTabsLeft = m_pTabWnd->GetTabsNum() > 0 && ShowRemainingTabs();
    m_bBeingPinned = FALSE;
    if (bTabsLeft) {
        // The tabs that stayed pin together as the group itself. Otherwise the caller's tool bar
        // is what the method answers.
        pResult = CKtvPDockingControlBar::SetAutoHideMode(bMode, dwAlignment, pCurrAutoHideBar, bUseTimer);
    }
    if (pResult != nullptr) {
        pResult->UpdateVisibleState();
    }
    return pResult;
}

// --- messages ---------------------------------------------------------------------------------------------

void CKtvPBaseTabbedBar::OnSize(UINT nType, int cx, int cy)
{
    CKtvPDockingControlBar::OnSize(nType, cx, cy);
    if (CWnd::GetSafeHwndOf(m_pTabWnd) != nullptr) {
        // Drawn again at its new size: what the group's move marked for
        // repainting in it was measured at its old size.
        m_pTabWnd->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CKtvPBaseTabbedBar::OnSetFocus(CWnd* pOldWnd)
{
    CKtvPDockingControlBar::OnSetFocus(pOldWnd);
    if (CWnd::GetSafeHwndOf(m_pTabWnd) != nullptr) {
        // Focus given to the group moves on to the tab window.
        m_pTabWnd->SetFocus();
    }
}

LRESULT CKtvPBaseTabbedBar::OnChangeActiveTab(WPARAM wParam, LPARAM)
{
    CString strLabel;
    // wParam carries the index of the new active tab. The caption follows the tab's label only
    // while m_bCaptionFromTab is set, but OnActiveTabChanged is called in every case.
    if (m_pTabWnd != nullptr && m_pTabWnd->GetTabLabel((int)wParam, strLabel) && m_bCaptionFromTab) {
        SetWindowText(strLabel);
    }
    OnActiveTabChanged((int)wParam);
    return 0;
}

void CKtvPBaseTabbedBar::OnNcDestroy()
{
    // The tab window goes before the base handler runs, and the pointer is cleared so later calls
    // see no tab window.
    delete m_pTabWnd;
    m_pTabWnd = nullptr;
    CKtvPDockingControlBar::OnNcDestroy();
    // Only a bar made with bAutoDestroy deletes its own object here.
    if (m_bAutoDestroy) {
        AfxDestroyAndDelete(this);  // once its own messages further up have returned
    }
}
