/*
 * Manages a tab strip window that keeps an array of heap-allocated tab records, each pairing a
 * label, icon, colours and flags with a child window. The window keeps an active index, a
 * hidden-tab count and a laid-out flag in step with that array. Inserting, removing, showing,
 * hiding and reordering tabs each adjust the active index so it keeps naming the tab whose window
 * is shown, then re-lay the strip and report real switches to the parent and top-level frame. A
 * press on the active tab arms a drag that swaps tabs along the strip, or, once the cursor leaves
 * the tab area, tears the tab off into a floating pane through the parent tabbed bar. A drop
 * target, an in-place rename edit and a save/restore path keyed by control ID complete the window.
 */
#include "ui/controls/KtvPBaseTabWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/WindowEnd.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/controls/KtvPButton.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingCBWrapper.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPGlobalData.h"

// --- CKtvPTabInfo ----------------------------------------------------------------------------------

CKtvPTabInfo::CKtvPTabInfo(const CString& strText, int iImage, CWnd* pWnd, int iTabID, BOOL bDetachable,
                           BOOL bIsListView)
    : m_strText(strText),
      m_uiIcon(iImage),
      m_hIcon(nullptr),
      m_bVisible(TRUE),
      m_pWnd(pWnd),
      m_bIsListView(bIsListView),
      m_nFullWidth(0),
      m_iTabID(iTabID),
      m_clrText((COLORREF)-1),
      m_clrBack((COLORREF)-1),
      m_bIconOnly(FALSE),
      m_bAlwaysShowToolTip(FALSE),
      m_bIsDetachable(bDetachable)
{
}

// The icon handle belongs to the record: SetTabIconHandle stores a CopyIcon of the caller's icon,
// so destroying it here leaves the caller's own handle alone.
CKtvPTabInfo::~CKtvPTabInfo()
{
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
}

// --- CKtvPTabDropTarget ----------------------------------------------------------------------------

BOOL CKtvPTabDropTarget::Register(CKtvPBaseTabWnd* pOwner)
{
    // The owner is stored before registering, so drag callbacks that arrive once OLE knows the
    // window already find it; the result is the OLE registration's.
    m_pOwner = pOwner;
    return COleDropTarget::Register(pOwner);
}

// While toolbars are being customised a dragged toolbar button goes to the tab window itself;
// anything else dragged over a tab brings that tab forward and is not dropped on the strip.
BOOL CKtvPTabDropTarget::IsToolbarButtonDrag(COleDataObject* pDataObject) const
{
    // All four must hold: an owner, the toolbar customise flag, a data object, and data in the
    // toolbar-button clipboard format; any other drag takes the tab-activating path.
    return m_pOwner != nullptr && CKtvPToolBar::m_bCustomizeMode && pDataObject != nullptr &&
           pDataObject->IsDataAvailable(CKtvPToolbarButton::GetClipboardFormat());
}

// Other drags get DROPEFFECT_NONE, so nothing is dropped on the strip, but hovering a tab brings
// its page forward for the drag to continue onto it.
DROPEFFECT CKtvPTabDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (IsToolbarButtonDrag(pDataObject))
        return m_pOwner->OnDragEnter(pDataObject, dwKeyState, point);
    ActivateTabAt(point);
    return DROPEFFECT_NONE;
}

void CKtvPTabDropTarget::OnDragLeave(CWnd*)
{
    if (m_pOwner != nullptr)
        m_pOwner->OnDragLeave();
}

DROPEFFECT CKtvPTabDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (IsToolbarButtonDrag(pDataObject))
        return m_pOwner->OnDragOver(pDataObject, dwKeyState, point);
    ActivateTabAt(point);
    return DROPEFFECT_NONE;
}

// Only toolbar-button drags can be dropped; the owner's answer is turned into a plain TRUE or
// FALSE.
BOOL CKtvPTabDropTarget::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    if (!IsToolbarButtonDrag(pDataObject))
        return FALSE;
    return m_pOwner->OnDrop(pDataObject, dropEffect, point) ? TRUE : FALSE;
}

// The tab switches only when the point lies on a visible tab other than the active one, so
// repeated OnDragOver calls over the same tab do not re-run SetActiveTab; no change is reported to
// the parent here.
void CKtvPTabDropTarget::ActivateTabAt(CPoint point)
{
    if (m_pOwner == nullptr)
        return;
    const int iTab = m_pOwner->GetTabFromPoint(point);
    if (iTab >= 0 && iTab != m_pOwner->GetActiveTab())
        m_pOwner->SetActiveTab(iTab);
}

// --- CKtvPBaseTabWnd -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKtvPBaseTabWnd, CWnd)

BEGIN_MESSAGE_MAP(CKtvPBaseTabWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CKtvPBaseTabWnd::CKtvPBaseTabWnd()
    : m_bEnableWrapping(FALSE),
      m_bActivateLastVisibleTab(FALSE),
      m_bHighLightTabs(FALSE),
      m_location(LOCATION_BOTTOM),
      m_iTabsNum(0),
      m_iActiveTab(-1),
      m_iTabBeforeDrag(-1),
      m_hImageList(nullptr),
      m_sizeImage(0, 0),
      m_iCurTab(-1),
      m_iTabIdCounter(1),
      m_nTabBorderSize(2),
      m_nTabsHeight(0),
      m_bAutoDestroyWindow(FALSE),
      m_bHideInactiveWnd(TRUE),
      m_iHighlighted(-1),
      m_iPressed(-1),
      m_bActivateOnBtnUp(FALSE),
      m_bEnableTabSwap(TRUE),
      m_bHideSingleTab(FALSE),
      m_clrActiveTabBk((COLORREF)-1),
      m_clrActiveTabFg((COLORREF)-1),
      m_bDrawNoPrefix(FALSE),
      m_bFlatFrame2003(FALSE),
      m_iEditedTab(-1),
      m_pInPlaceEdit(nullptr),
      m_bIsInPlaceEdit(FALSE),
      m_bReadyToDetach(FALSE),
      m_ptHot(0, 0),
      m_nOffsetFromTabLeft(0),
      m_nRestoredActiveTab(0),
      m_nRestoredLocation(0),
      m_pDockingBarWrapperRTC(nullptr),
      m_bIsAutoColor(FALSE),
      m_bIsDefaultAutoColor(TRUE),
      m_iLastActiveTab(-1),
      m_bActivateLastActiveTab(FALSE),
      m_bIsDlgControl(FALSE)
{
}

// The records are the window's (WM_DESTROY normally frees them; this covers
// a tab window that never had one). Tab windows are not: they are children.
CKtvPBaseTabWnd::~CKtvPBaseTabWnd()
{
    // Records are deleted but their windows are not, whatever m_bAutoDestroyWindow says; only
    // ReleaseTabs destroys windows.
    for (INT_PTR i = 0; i < m_arTabs.GetSize(); i++)
        delete static_cast<CKtvPTabInfo*>(m_arTabs[i]);
    m_arTabs.RemoveAll();
    delete m_pInPlaceEdit;
}


// Every record lookup is bounds-checked against m_iTabsNum, so an index of -1 (no active tab) or a
// stale index gives nullptr. For example, TabAt(m_iActiveTab) right after RemoveAllTabs returns
// nullptr.
CKtvPTabInfo* CKtvPBaseTabWnd::TabAt(int iTab) const
{
    if (iTab < 0 || iTab >= m_iTabsNum)
        return nullptr;
    return static_cast<CKtvPTabInfo*>(m_arTabs[iTab]);
}

// --- images -----------------------------------------------------------------------------------------

BOOL CKtvPBaseTabWnd::SetImageList(HIMAGELIST hImageList)
{
    // The image size comes from image 0, so a list with no images fails and the previous list and
    // size stay in place.
    IMAGEINFO info{};
    if (hImageList == nullptr || !::ImageList_GetImageInfo(hImageList, 0, &info))
        return FALSE;
    m_sizeImage = CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
    // The handle is only referred to, not owned; GetImageList still prefers m_Images whenever that
    // list has been created.
    m_hImageList = hImageList;
    UpdateTabsHeight();
    return TRUE;
}

// The bitmap is read as a strip of images each cx wide and as tall as the bitmap: a 160x16 bitmap
// with cx 16 gives ten 16x16 images. Passing (COLORREF)-1 as the transparent colour creates the
// list without a mask.
BOOL CKtvPBaseTabWnd::LoadImageList(UINT uiID, int cx, COLORREF clrTransp)
{
    CBitmap bmp;
    if (!bmp.LoadBitmap(uiID))
        return FALSE;
    BITMAP info{};
    bmp.GetBitmap(&info);
    m_Images.DeleteImageList();
    const UINT nFlags = KtvImageListColorFlag(info.bmBitsPixel) | (clrTransp != (COLORREF)-1 ? ILC_MASK : 0);
    m_Images.Create(cx, info.bmHeight, nFlags, 0, 0);
    m_Images.Add(&bmp, clrTransp);
    m_sizeImage = CSize(cx, info.bmHeight);
    UpdateTabsHeight();
    return TRUE;
}

void CKtvPBaseTabWnd::UpdateTabsHeight()
{
    // The tab height is the taller of the image plus its margins and the text plus its margins;
    // with 16-pixel images and a 13-pixel text height it is max(16 + 2*TAB_IMAGE_MARGIN, 13 +
    // 2*TAB_TEXT_MARGIN).
    m_nTabsHeight = std::max<int>(m_sizeImage.cy + 2 * TAB_IMAGE_MARGIN,
                                  globalData.m_nTextHeight + 2 * TAB_TEXT_MARGIN);
}

CImageList* CKtvPBaseTabWnd::GetImageList() const
{
    // The list loaded by LoadImageList wins over one given by handle; the handle is wrapped
    // through MFC's handle map, so callers should use the pointer at once rather than keep it.
    if (m_Images.GetSafeHandle() != nullptr)
        return const_cast<CImageList*>(&m_Images);
    if (m_hImageList != nullptr)
        return CImageList::FromHandle(m_hImageList);
    return nullptr;
}

// --- adding and removing ----------------------------------------------------------------------------

void CKtvPBaseTabWnd::AddTabWithResLabel(CWnd* pTabWnd, UINT uiResTabLabel, UINT uiImageId, BOOL bDetachable)
{
    // An existing window whose control ID is -1 gets no tab; saved tab state is matched back to
    // tabs by control ID (FindTabByCtrlID, ApplySavedTabState).
    if (pTabWnd->GetSafeHwnd() != nullptr && pTabWnd->GetDlgCtrlID() == -1)
        return;
    CString strLabel;
    strLabel.LoadString(uiResTabLabel);
    AddTab(pTabWnd, strLabel, uiImageId, bDetachable);
}

void CKtvPBaseTabWnd::AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, UINT uiImageId, BOOL bDetachable)
{
    if (pTabWnd->GetSafeHwnd() != nullptr && pTabWnd->GetDlgCtrlID() == -1)
        return;
    // A position of -1 makes InsertTab append at the end.
    InsertTab(WrapTabWindow(pTabWnd, lpszTabLabel, bDetachable), lpszTabLabel, -1, uiImageId, bDetachable);
}

void CKtvPBaseTabWnd::InsertTabWithResLabel(CWnd* pNewWnd, UINT uiResTabLabel, int nInsertAt, UINT uiImageId,
                                            BOOL bDetachable)
{
    CString strLabel;
    strLabel.LoadString(uiResTabLabel);
    InsertTab(pNewWnd, strLabel, nInsertAt, uiImageId, bDetachable);
}

void CKtvPBaseTabWnd::InsertTab(CWnd* pNewWnd, LPCTSTR lpszTabLabel, int nInsertAt, UINT uiImageId,
                                BOOL bDetachable)
{
    // The record stores whatever WrapTabWindow returns, which is a docking wrapper when wrapping
    // applies and the window itself otherwise.
    pNewWnd = WrapTabWindow(pNewWnd, lpszTabLabel, bDetachable);
    // A strip hidden after its last tab was torn off (see DetachTab) becomes visible again once it
    // gets a tab.
    if (GetSafeHwnd() != nullptr && !IsWindowVisible())
        ShowWindow(SW_SHOW);
    // Out-of-range positions append: with 3 tabs, both -1 and 7 become 3.
    if (nInsertAt < 0 || nInsertAt > m_iTabsNum)
        nInsertAt = m_iTabsNum;

    CWnd* pOldActiveWnd = GetActiveWnd();
    // A tab added behind the shown one is hidden before the strip is laid
    // out, so sizing it paints nothing.
    const BOOL bShownAtOnce = m_iTabsNum == 0 || nInsertAt == m_iActiveTab;
    // Hiding happens before RecalcLayout sizes the new window, so a tab that will sit behind the
    // active one never paints on screen.
    if (!ShowsInsertedTab(nInsertAt) && pNewWnd->GetSafeHwnd() != nullptr)
        pNewWnd->ShowWindow(SW_HIDE);
    const BOOL bIsBar = pNewWnd->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar));
    // The window's class name decides the list-view flag of the record; a window without a handle
    // is never flagged.
    char szClass[64] = {};
    if (pNewWnd->GetSafeHwnd() != nullptr)
        ::GetClassName(pNewWnd->GetSafeHwnd(), szClass, sizeof(szClass));
    // The record takes the next tab ID and is detachable only when the caller asked for it and the
    // window, wrapped or not, is a docking control bar.
    auto* pTab = new CKtvPTabInfo(lpszTabLabel, (int)uiImageId, pNewWnd, m_iTabIdCounter, bDetachable && bIsBar,
                                  strcmp(szClass, "SysListView32") == 0);
    m_arTabs.InsertAt(nInsertAt, pTab);
    m_iTabsNum++;
    // The tooltip tool is keyed by the tab ID, which stays with the record through reordering,
    // unlike its index.
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.AddTool(this, lpszTabLabel, CRect(0, 0, 0, 0), (UINT_PTR)m_iTabIdCounter);
    // IDs only grow while tabs come and go; only RemoveAllTabs starts them again at 1.
    m_iTabIdCounter++;
    OnTabsChanged();
    // m_pInsertedTab is set only for this one RecalcLayout call and cleared straight after it.
    m_pInsertedTab = pTab;
    RecalcLayout();
    m_pInsertedTab = nullptr;

    // The first tab becomes active through SetActiveTab, which handles showing it, so none of the
    // index fix-ups below apply.
    if (m_iTabsNum == 1) {
        SetActiveTab(0);
        return;
    }
    // This is the previous active tab's index after the insert when the new tab takes its place:
    // with active 2 and an insert at 2, the new tab is 2 and the old active tab, now 3, is
    // remembered.
    m_iLastActiveTab = m_iActiveTab + (nInsertAt == m_iActiveTab ? 1 : 0);
    // In this case m_iActiveTab is left as it is and now names the new tab, which sits at that
    // index; the old active window is hidden when inactive windows are hidden.
    if (bShownAtOnce) {
        // The new tab takes the active place and shows at once.
        if (m_bHideInactiveWnd && pOldActiveWnd != nullptr)
            pOldActiveWnd->ShowWindow(SW_HIDE);
        pNewWnd->ShowWindow(SW_SHOW);
    } else {
        // The active index keeps naming the tab whose window is shown.
        if (m_iActiveTab >= 0 && nInsertAt < m_iActiveTab)
            m_iActiveTab++;
    }
    // When inactive windows stay visible they overlap, so the old active window is brought back to
    // the top and stays in front of the newly added one.
    if (!m_bHideInactiveWnd && pOldActiveWnd != nullptr)
        pOldActiveWnd->BringWindowToTop();
}

// Uses the same clamping of the position as InsertTab, which must stay in step with it. TRUE when
// inactive windows are not hidden, when the strip is empty, or when the new tab takes the active
// index.
BOOL CKtvPBaseTabWnd::ShowsInsertedTab(int nInsertAt) const
{
    if (nInsertAt < 0 || nInsertAt > m_iTabsNum)
        nInsertAt = m_iTabsNum;
    return !m_bHideInactiveWnd || m_iTabsNum == 0 || nInsertAt == m_iActiveTab;
}

// The candidate after the tab at iGone went or was hidden: the first visible
// tab at or after it, else the last visible tab before it.
int CKtvPBaseTabWnd::NextActiveCandidate(int iGone) const
{
    // Indices have already shifted when this runs after a removal, so iGone names the tab that
    // followed the removed one. Example: 5 tabs with 2 and 3 hidden and iGone 2 gives 4; with 4
    // hidden as well it gives 1.
    for (int i = iGone; i < m_iTabsNum; i++) {
        if (TabAt(i)->m_bVisible)
            return i;
    }
    // The min covers removal of the last tab: removing index 3 of 4 leaves 3 tabs, the first loop
    // does nothing and the search runs back from 2.
    for (int i = std::min(iGone, m_iTabsNum) - 1; i >= 0; i--) {
        if (TabAt(i)->m_bVisible)
            return i;
    }
    return -1;
}

BOOL CKtvPBaseTabWnd::RemoveTab(int iTab, BOOL bRecalcLayout)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    // Removing the only tab goes through RemoveAllTabs, which also resets the ID counter and
    // reports -1 to the parent.
    if (m_iTabsNum == 1) {
        RemoveAllTabs();
        return TRUE;
    }
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.DelTool(this, (UINT_PTR)pTab->m_iTabID);
    // The record leaves the array before its window is destroyed and the record deleted, so
    // nothing reached during DestroyWindow finds it in the array.
    m_arTabs.RemoveAt(iTab);
    m_iTabsNum--;
    m_bTabsLaidOut = FALSE;
    // The hidden count must follow the records, since GetVisibleTabsNum is m_iTabsNum minus it.
    if (!pTab->m_bVisible)
        m_nHiddenTabs--;
    // Without m_bAutoDestroyWindow the window outlives its tab and stays the caller's to deal
    // with.
    if (m_bAutoDestroyWindow && pTab->m_pWnd->GetSafeHwnd() != nullptr)
        pTab->m_pWnd->DestroyWindow();
    delete pTab;

    int iCandidate = -1;
    // A removed active tab leaves the active index at -1, so the following SetActiveTab is a real
    // change that shows the candidate's window.
    const BOOL bRemovedActive = iTab == m_iActiveTab;
    if (bRemovedActive) {
        if (m_bActivateLastVisibleTab)
            GetLastVisibleTab(iCandidate);
        else
            iCandidate = NextActiveCandidate(iTab);
        m_iActiveTab = -1;
    } else {
        // Closing another tab leaves the user's tab active, wherever it now is.
        if (iTab < m_iActiveTab)
            m_iActiveTab--;
        // The candidate is the shifted active index: with active 3, removing tab 1 makes it 2.
        iCandidate = m_iActiveTab;
    }
    OnTabsChanged();
    // Without layout no tab is activated; when the active tab was removed, m_iActiveTab stays -1
    // until the caller picks one.
    if (!bRecalcLayout)
        return TRUE;

    RecalcLayout();
    if (iCandidate < 0)
        return TRUE;
    int iStart = iCandidate;
    // The remembered last-active index is moved down past the removed slot: last active 4 with tab
    // 2 removed gives 3, while last active 1 stays 1.
    if (bRemovedActive && m_bActivateLastActiveTab && m_iLastActiveTab >= 0)
        iStart = m_iLastActiveTab > iTab ? m_iLastActiveTab - 1 : m_iLastActiveTab;
    int iNewActive = -1;
    // GetFirstVisibleTabFrom searches forward and then wraps to the start, so a start past the
    // last visible tab still finds one.
    GetFirstVisibleTabFrom(iStart, iNewActive);
    // The parent hears of the change only when SetActiveTab reports success.
    if (iNewActive >= 0 && SetActiveTab(iNewActive))
        NotifyActiveTabChanged(m_iActiveTab);
    return TRUE;
}

void CKtvPBaseTabWnd::RemoveAllTabs()
{
    // Newest first: each tool then leaves the end of the tip's list, and
    // thousands of tabs go in one pass.
    for (int i = m_iTabsNum - 1; i >= 0; i--) {
        CKtvPTabInfo* pTab = TabAt(i);
        if (m_ToolTip.GetSafeHwnd() != nullptr)
            m_ToolTip.DelTool(this, (UINT_PTR)pTab->m_iTabID);
    }
    // Once every tool is gone from the tooltip, IDs can begin again at 1 without clashing with
    // stale tools.
    ReleaseTabs();
    m_iTabIdCounter = 1;
    OnTabsChanged();
    RecalcLayout();
    // -1 tells the parent and top-level frame that no tab is active.
    NotifyActiveTabChanged(-1);
}

// Shared by RemoveAllTabs and OnDestroy; it touches neither tooltips nor the ID counter and sends
// no notification, leaving those to its callers.
void CKtvPBaseTabWnd::ReleaseTabs()
{
    for (int i = 0; i < m_iTabsNum; i++) {
        CKtvPTabInfo* pTab = TabAt(i);
        if (m_bAutoDestroyWindow && pTab->m_pWnd->GetSafeHwnd() != nullptr)
            pTab->m_pWnd->DestroyWindow();
        delete pTab;
    }
    m_arTabs.RemoveAll();
    m_iTabsNum = 0;
    m_nHiddenTabs = 0;
    m_bTabsLaidOut = FALSE;
    m_iActiveTab = -1;
}

// --- detaching and wrapping ---------------------------------------------------------------------------

namespace {

// A missing parent and a parent of another kind both give nullptr, so callers treat the two cases
// alike.
CKtvPBaseTabbedBar* TabbedBarOf(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar)) ? static_cast<CKtvPBaseTabbedBar*>(pWnd)
                                                                               : nullptr;
}

}  // namespace

// Tears a tab off into a floating bar (method 1 a drag, 2 a double click).
// Only tabs of a tabbed docking bar leave this way.
BOOL CKtvPBaseTabWnd::DetachTab(int dockMethod, int nTabNum, BOOL bHide)
{
    // A tab number of -1 means the active tab; a bad index yields a null record and the call
    // fails.
    const int iTab = GetTabToDetach(nTabNum);
    CKtvPTabInfo* pTab = TabAt(iTab);
    // Only a detachable tab whose window is a control bar can leave, and only when the bar agrees
    // to float.
    if (pTab == nullptr || !pTab->m_bIsDetachable || !pTab->m_pWnd->IsKindOf(RUNTIME_CLASS(CKtvPControlBar)))
        return FALSE;
    auto* pBar = static_cast<CKtvPControlBar*>(pTab->m_pWnd);
    CRect rectEmpty(0, 0, 0, 0);
    if (!pBar->CanFloat() || !pBar->OnBeforeFloat(rectEmpty, dockMethod))
        return FALSE;
    // A mouse drag must first pass the system drag distance from the press point stored in
    // OnLButtonDown: with a 4-pixel threshold, a move of 3 right and 2 down is refused, while 5
    // right goes on.
    if (dockMethod == KTVP_DM_MOUSE) {
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        if (std::abs(ptCursor.x - m_ptHot.x) < ::GetSystemMetrics(SM_CXDRAG) &&
            std::abs(ptCursor.y - m_ptHot.y) < ::GetSystemMetrics(SM_CYDRAG))
            return FALSE;
    }
    CKtvPBaseTabbedBar* pTabbed = TabbedBarOf(GetParent());
    // Only tabs of a tabbed bar parent leave, and only bars that can be attached.
    if (!pBar->CanBeAttached() || pTabbed == nullptr)
        return FALSE;
    const int nDockingMode = pBar->GetDockingMode();
    // Standard-mode mouse drags move an outline, and FloatTab is then told to hide the bar, as it
    // is when the caller asks.
    const BOOL bOutlineDrag = dockMethod == KTVP_DM_MOUSE && nDockingMode == KTVP_DT_STANDARD;

    // A floating pane carries a caption; a tab behind the active one has its window shown so it
    // appears in its new frame.
    pBar->ShowCaption(TRUE);
    if (iTab != m_iActiveTab)
        pBar->ShowWindow(SW_SHOW);
    // On failure a bar still parented here goes back to a captionless tab and is hidden again if
    // it is not the active one.
    if (!pTabbed->FloatTab(pBar, iTab, dockMethod, bHide || bOutlineDrag)) {
        // The tab stays: it keeps the look of a tab.
        if (pBar->GetParent() == this) {
            pBar->ShowCaption(FALSE);
            if (iTab != m_iActiveTab && m_bHideInactiveWnd)
                pBar->ShowWindow(SW_HIDE);
        }
        return FALSE;
    }
    // With no tabs left the tabbed bar goes away later if it lets tabs detach, otherwise the strip
    // hides; with tabs left but all hidden the whole tabbed bar is hidden.
    if (m_iTabsNum == 0) {
        if (pTabbed->CanDetachTabs())
            pTabbed->LeaveAndDestroyLater();
        else
            ShowWindow(SW_HIDE);
    } else if (GetVisibleTabsNum() == 0) {
        pTabbed->ShowControlBar(FALSE, FALSE, FALSE);
    }
    RecalcLayout();

    // The floating frame that now holds the torn-off bar.
    CKtvPMiniFrameWnd* pNewFrame = pBar->GetParentMiniFrame(TRUE);
    if (bOutlineDrag) {
        // For an outline drag the strip gives up the mouse, focus goes to the new frame, and the
        // parent gets WM_IDLEUPDATECMDUI so its command UI is refreshed.
        if (GetCapture() == this)
            ReleaseCapture();
        if (pNewFrame != nullptr)
            pNewFrame->SetFocus();
        GetParent()->SendMessage(WM_IDLEUPDATECMDUI);
    }
    // The armed drag ends here, so OnMouseMove stops calling DragActiveTab.
    m_bReadyToDetach = FALSE;

    HWND hEmptiedTabbedBar = nullptr;
    // When a single remaining tab is to lose its strip, that tab takes the tabbed bar's place, and
    // the emptied bar's handle is passed on to EnterDragMode.
    if (m_iTabsNum == 1 && m_bHideSingleTab && GiveTabbedBarPlaceToLastTab(pTabbed))
        hEmptiedTabbedBar = pTabbed->GetSafeHwnd();

    // Modes other than standard only focus the new frame; no drag mode is entered.
    if (dockMethod == KTVP_DM_MOUSE && pNewFrame != nullptr) {
        if (nDockingMode == KTVP_DT_STANDARD) {
            // The group is drawn without the tab before the drag locks the
            // frame's drawing: the pane's caption, shown for its floating
            // frame, must not stay on the screen where the pane was.
            ::RedrawWindow(nullptr, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            pNewFrame->EnterDragMode(hEmptiedTabbedBar);
            pNewFrame->MoveDragFrame();
        } else {
            pNewFrame->SetFocus();
        }
    }
    return TRUE;
}

// The one tab left takes the tabbed bar's place in its floating frame or split
// layout; the emptied tabbed bar hides and goes away.
BOOL CKtvPBaseTabWnd::GiveTabbedBarPlaceToLastTab(CKtvPBaseTabbedBar* pTabbed)
{
    // Callers use this only when exactly one tab remains, so TabAt(0) exists.
    CWnd* pWnd = TabAt(0)->m_pWnd;
    if (!pWnd->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) || !pTabbed->CanDetachTabs())
        return FALSE;
    auto* pLast = static_cast<CKtvPDockingControlBar*>(pWnd);
    // The tab moves to the tabbed bar's floating frame if it has one, else to its dock-site frame.
    CKtvPMiniFrameWnd* pFrame = pTabbed->GetParentMiniFrame(TRUE);
    CWnd* pNewParent = pFrame != nullptr ? static_cast<CWnd*>(pFrame) : pTabbed->GetDockSiteFrameWnd();
    if (pNewParent == nullptr)
        return FALSE;
    // The tabbed bar's rectangle is taken in the new parent's client coordinates before the tab is
    // removed, and the last tab later gets exactly that place.
    CRect rectTabbed;
    pTabbed->GetWindowRect(rectTabbed);
    pNewParent->ScreenToClient(rectTabbed);

    // Removing the only tab goes through RemoveAllTabs, which empties the strip and reports -1 to
    // the parent.
    RemoveTab(0, TRUE);
    pLast->ShowCaption(TRUE);
    pLast->ShowWindow(SW_HIDE);
    // Out of the tab window first: moving into a frame takes a bar out of
    // the frame's layout, which the tabbed bar's place is to be given to.
    pLast->OnBeforeChangeParent(pNewParent, FALSE);
    pLast->SetParent(pNewParent);
    pLast->OnAfterChangeParent(this);
    // Fallbacks in order: take the tabbed bar's place in the layout, else dock to the frame on the
    // tabbed bar's side, else float at the bar's last floating rectangle.
    if (!pTabbed->ReplaceControlBar(pLast, KTVP_DM_UNKNOWN, TRUE) &&
        !pLast->DockToFrameWindow(pTabbed->GetCurrentAlignment())) {
        pLast->FloatControlBar(pLast->GetRecentDockInfo().m_rectLastFloat, KTVP_DM_DBL_CLICK, TRUE);
    }
    pLast->SetBarAlignment(pTabbed->GetCurrentAlignment());
    // The qualified call uses CWnd::SetWindowPos and not any version declared in the bar's own
    // classes.
    pLast->CWnd::SetWindowPos(nullptr, rectTabbed.left, rectTabbed.top, rectTabbed.Width(), rectTabbed.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
    pLast->ShowControlBar(TRUE, FALSE, FALSE);
    // The tabbed bar is hidden and destroyed later rather than now: this strip is its child, and
    // this method is still running inside it.
    pTabbed->ShowWindow(SW_HIDE);
    pTabbed->ScheduleDestroy();
    pNewParent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return TRUE;
}

// -1 maps to the active tab; every other value passes through unchecked, and DetachTab's TabAt
// rejects bad ones.
int CKtvPBaseTabWnd::GetTabToDetach(int nTabNum) const { return nTabNum == -1 ? m_iActiveTab : nTabNum; }

// A detachable tab that is not a docking bar goes into a docking wrapper, so
// that torn off it floats as a pane; the window itself is used when that fails.
CWnd* CKtvPBaseTabWnd::WrapTabWindow(CWnd* pTabWnd, LPCTSTR lpszTabLabel, BOOL bDetachable)
{
    // The window comes back unchanged when it is null, already a docking bar, not detachable, or
    // wrapping is off; OnCreate turns wrapping off when there is no parent frame.
    if (pTabWnd == nullptr || pTabWnd->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) || !bDetachable ||
        !m_bEnableWrapping)
        return pTabWnd;
    // A custom wrapper class is used when one is set, but the object it makes must derive from
    // CKtvPDockingCBWrapper, or it is deleted and the plain window used.
    CRuntimeClass* pClass =
        m_pDockingBarWrapperRTC != nullptr ? m_pDockingBarWrapperRTC : RUNTIME_CLASS(CKtvPDockingCBWrapper);
    CObject* pObject = pClass->CreateObject();
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CKtvPDockingCBWrapper))) {
        delete pObject;
        return pTabWnd;
    }
    auto* pWrapper = static_cast<CKtvPDockingCBWrapper*>(pObject);
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // A control bar keeps its own bar style on the wrapper round it.
    if (pTabWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar)))
        dwStyle |= static_cast<CKtvPBaseControlBar*>(pTabWnd)->GetBarStyle();
    // The tabbed-bar class is read before Create and written back after it, so the wrapper keeps
    // the class it had when first made.
    CRuntimeClass* pTabbedClass = pWrapper->GetTabbedControlBarRTC();
    // The wrapper takes the wrapped window's control ID, so saved state and FindTabByCtrlID find
    // the wrapper by it; a window without a handle gives 0.
    const UINT nID = pTabWnd->GetSafeHwnd() != nullptr ? (UINT)pTabWnd->GetDlgCtrlID() : 0;
    if (!pWrapper->Create(lpszTabLabel, this, pWrapper->m_rectInitial, TRUE, nID, dwStyle, 0x20,
                          KTVP_CBRS_FLOAT | KTVP_CBRS_AUTOHIDE | KTVP_CBRS_RESIZE | KTVP_CBRS_CLOSE)) {
        delete pWrapper;
        return pTabWnd;
    }
    // Nobody else holds the plain wrappers made here; subclasses see to their own end.
    if (pClass == RUNTIME_CLASS(CKtvPDockingCBWrapper))
        pWrapper->m_bAutoDelete = TRUE;
    // In a tab the wrapper shows no caption; its last floating rectangle starts as m_rectInitial,
    // so its first float uses that place.
    pWrapper->ShowCaption(FALSE);
    pWrapper->SetWrappedWnd(pTabWnd);
    pWrapper->GetRecentDockInfo().m_rectLastFloat = pWrapper->m_rectInitial;
    pWrapper->SetTabbedControlBarRTC(pTabbedClass);
    return pWrapper;
}

// --- visibility -------------------------------------------------------------------------------------

int CKtvPBaseTabWnd::GetVisibleTabsNum() const
{
    // Correct only while ShowTab, RemoveTab and ReleaseTabs keep m_nHiddenTabs in step with the
    // records' visible flags.
    return m_iTabsNum - m_nHiddenTabs;
}

BOOL CKtvPBaseTabWnd::ShowTab(int iTab, BOOL bShow, BOOL bRecalcLayout, BOOL bActivate)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    // BOOL values such as 2 and TRUE are made equal, so a call that changes nothing returns TRUE
    // at once.
    bShow = bShow ? TRUE : FALSE;
    if ((pTab->m_bVisible ? TRUE : FALSE) == bShow)
        return TRUE;

    const int nVisibleBefore = GetVisibleTabsNum();
    pTab->m_bVisible = bShow;
    m_nHiddenTabs += bShow ? -1 : 1;
    m_bTabsLaidOut = FALSE;
    // Only showing a tab clears m_bTabsPlaced.
    if (bShow)
        m_bTabsPlaced = FALSE;
    int iCandidate = -1;
    BOOL bLeftNoActive = FALSE;
    if (bShow) {
        // A tab shown on an all-hidden strip becomes the candidate; otherwise the candidate is the
        // current active tab.
        iCandidate = nVisibleBefore == 0 ? iTab : m_iActiveTab;
    } else {
        // A hidden tab's window is hidden too when inactive windows are hidden; if it was active,
        // the active index is cleared and the next visible tab becomes the candidate.
        if (m_bHideInactiveWnd && pTab->m_pWnd->GetSafeHwnd() != nullptr)
            pTab->m_pWnd->ShowWindow(SW_HIDE);
        if (iTab == m_iActiveTab) {
            iCandidate = NextActiveCandidate(iTab);
            m_iActiveTab = -1;
            bLeftNoActive = TRUE;
        }
    }
    if (bRecalcLayout)
        RecalcLayout();
    // Activation happens only when the active tab was hidden, the caller asked for it, or this is
    // the first visible tab: showing tab 3 with bActivate FALSE while tab 0 is active does nothing
    // more.
    if (iCandidate >= 0 && (bLeftNoActive || bActivate || nVisibleBefore == 0)) {
        if (SetActiveTab(iCandidate))
            NotifyActiveTabChanged(m_iActiveTab);
    }
    return TRUE;
}

// A negative start counts as 0. With nothing visible from iStart on, the search starts again from
// 0, so it recurses at most once: with 5 tabs, only tab 1 visible and start 3, it returns tab 1.
CWnd* CKtvPBaseTabWnd::GetFirstVisibleTabFrom(int iStart, int& iTab) const
{
    for (int i = std::max(iStart, 0); i < m_iTabsNum; i++) {
        if (TabAt(i)->m_bVisible) {
            iTab = i;
            return TabAt(i)->m_pWnd;
        }
    }
    if (iStart > 0)
        return GetFirstVisibleTabFrom(0, iTab);
    iTab = -1;
    return nullptr;
}

CWnd* CKtvPBaseTabWnd::GetFirstVisibleTab(int& iTab) const { return GetFirstVisibleTabFrom(0, iTab); }

// iTab becomes -1 and nullptr is returned when no tab is visible.
CWnd* CKtvPBaseTabWnd::GetLastVisibleTab(int& iTab) const
{
    for (int i = m_iTabsNum - 1; i >= 0; i--) {
        if (TabAt(i)->m_bVisible) {
            iTab = i;
            return TabAt(i)->m_pWnd;
        }
    }
    iTab = -1;
    return nullptr;
}

// --- tab records ------------------------------------------------------------------------------------

CWnd* CKtvPBaseTabWnd::GetTabWnd(int iTab) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    return pTab != nullptr ? pTab->m_pWnd : nullptr;
}

// A wrapped window is the content of its tab, not the wrapper round it.
CWnd* CKtvPBaseTabWnd::GetTabContentWnd(int iTab) const
{
    CWnd* pWnd = GetTabWnd(iTab);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPDockingCBWrapper)))
        return static_cast<CKtvPDockingCBWrapper*>(pWnd)->GetWrappedWnd();
    return pWnd;
}

// Hidden tabs report an empty rectangle and FALSE; a visible tab's rectangle is the one from the
// last layout.
BOOL CKtvPBaseTabWnd::GetTabRect(int iTab, CRect& rect) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr || !pTab->m_bVisible) {
        rect.SetRectEmpty();
        return FALSE;
    }
    rect = pTab->m_rect;
    return TRUE;
}

BOOL CKtvPBaseTabWnd::GetTabLabel(int iTab, CString& strLabel) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    // Icon-only tabs report an empty label even though their text is still stored.
    strLabel = pTab->m_bIconOnly ? CString() : pTab->m_strText;
    return TRUE;
}

// Empty labels are refused. A new label also becomes the tab window's text.
BOOL CKtvPBaseTabWnd::SetTabLabel(int iTab, const CString& strLabel)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr || strLabel.IsEmpty())
        return FALSE;
    pTab->m_strText = strLabel;
    m_bTabsLaidOut = FALSE;
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.UpdateTipText(strLabel, this, (UINT_PTR)pTab->m_iTabID);
    if (pTab->m_pWnd->GetSafeHwnd() != nullptr)
        pTab->m_pWnd->SetWindowText(strLabel);
    RecalcLayout();
    CKtvPBaseTabbedBar* pTabbed = TabbedBarOf(GetParent());
    // When the tabbed bar's caption follows its active tab, the bar's text changes too, and
    // WM_USER + 1 goes to the floating frame when the bar floats, otherwise to the bar.
    if (iTab == m_iActiveTab && pTabbed != nullptr && pTabbed->IsCaptionFromTab()) {
        pTabbed->SetWindowText(strLabel);
        CWnd* pCaptionOwner = pTabbed->IsFloating() ? pTabbed->GetParent() : pTabbed;
        if (pCaptionOwner != nullptr)
            pCaptionOwner->SendMessage(WM_USER + 1, 0, 0);
    }
    return TRUE;
}

UINT CKtvPBaseTabWnd::GetTabIcon(int iTab) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    // -1 means no tab, and is also what a tab gets once SetTabIconHandle has given it an icon
    // handle.
    return pTab != nullptr ? (UINT)pTab->m_uiIcon : (UINT)-1;
}

BOOL CKtvPBaseTabWnd::SetTabIcon(int iTab, UINT uiIcon)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    // Going back to an image list index drops any icon handle the tab held.
    if (pTab->m_hIcon != nullptr)
        ::DestroyIcon(pTab->m_hIcon);
    pTab->m_hIcon = nullptr;
    pTab->m_uiIcon = (int)uiIcon;
    m_bTabsLaidOut = FALSE;
    return TRUE;
}

BOOL CKtvPBaseTabWnd::IsTabTextHidden(int iTab) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    return pTab != nullptr && pTab->m_bIconOnly;
}

BOOL CKtvPBaseTabWnd::HideTabText(int iTab, BOOL bHide, BOOL bAlwaysShowToolTip)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    // The tooltip flag is stored along with the text flag on each call.
    pTab->m_bIconOnly = bHide;
    m_bTabsLaidOut = FALSE;
    pTab->m_bAlwaysShowToolTip = bAlwaysShowToolTip;
    return TRUE;
}

BOOL CKtvPBaseTabWnd::SetTabIconHandle(int iTab, HICON hIcon)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    if (pTab->m_hIcon != nullptr)
        ::DestroyIcon(pTab->m_hIcon);
    // The record keeps its own copy, so the caller may destroy its handle afterwards.
    pTab->m_hIcon = hIcon != nullptr ? ::CopyIcon(hIcon) : nullptr;
    pTab->m_uiIcon = -1;
    m_bTabsLaidOut = FALSE;
    // The image size only grows, to at least the small icon size, so layout leaves room for icon
    // handles.
    m_sizeImage.cx = std::max<int>(m_sizeImage.cx, globalData.m_sizeSmallIcon.cx);
    m_sizeImage.cy = std::max<int>(m_sizeImage.cy, globalData.m_sizeSmallIcon.cy);
    return TRUE;
}

HICON CKtvPBaseTabWnd::GetTabIconHandle(int iTab) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    return pTab != nullptr ? pTab->m_hIcon : nullptr;
}

BOOL CKtvPBaseTabWnd::IsTabDetachable(int iTab) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    return pTab != nullptr && pTab->m_bIsDetachable;
}

BOOL CKtvPBaseTabWnd::SetTabDetachable(int iTab, BOOL bDetachable)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    pTab->m_bIsDetachable = bDetachable;
    return TRUE;
}

BOOL CKtvPBaseTabWnd::IsTabVisible(int iTab) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    return pTab != nullptr && pTab->m_bVisible;
}

int CKtvPBaseTabWnd::GetTabID(int iTab) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    return pTab != nullptr ? pTab->m_iTabID : -1;
}

CWnd* CKtvPBaseTabWnd::GetActiveWnd() const { return GetTabWnd(m_iActiveTab); }

int CKtvPBaseTabWnd::GetTabFromPoint(CPoint pt) const
{
    // Hidden tabs are skipped, and the lowest index wins where rectangles overlap.
    for (int i = 0; i < m_iTabsNum; i++) {
        if (TabAt(i)->m_bVisible && TabAt(i)->m_rect.PtInRect(pt))
            return i;
    }
    return -1;
}

int CKtvPBaseTabWnd::GetTabFromHwnd(HWND hwnd) const
{
    for (int i = 0; i < m_iTabsNum; i++) {
        // Matches either the tab's own window (which may be a wrapper) or the wrapped content;
        // OnCancelMode uses this to find the tab whose window was in front.
        if (TabAt(i)->m_pWnd->GetSafeHwnd() == hwnd || GetTabContentWnd(i)->GetSafeHwnd() == hwnd)
            return i;
    }
    return -1;
}

int CKtvPBaseTabWnd::GetTabByID(int id) const
{
    // IDs stay with their records through reordering, so this finds a tab wherever it has moved.
    for (int i = 0; i < m_iTabsNum; i++) {
        if (TabAt(i)->m_iTabID == id)
            return i;
    }
    return -1;
}

int CKtvPBaseTabWnd::FindTabByCtrlID(UINT nCtrlID, CKtvPTabInfo** ppTab) const
{
    // Windows without a handle never match; ppTab is optional and set to nullptr on a miss.
    for (int i = 0; i < m_iTabsNum; i++) {
        CWnd* pWnd = TabAt(i)->m_pWnd;
        if (pWnd->GetSafeHwnd() != nullptr && (UINT)pWnd->GetDlgCtrlID() == nCtrlID) {
            if (ppTab != nullptr)
                *ppTab = TabAt(i);
            return i;
        }
    }
    if (ppTab != nullptr)
        *ppTab = nullptr;
    return -1;
}

void CKtvPBaseTabWnd::InvalidateTab(int iTab)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    // Stale indices, -1 and hidden tabs are ignored, so callers can pass old hot or pressed
    // indices as they are; UpdateWindow repaints at once.
    if (pTab == nullptr || !pTab->m_bVisible || GetSafeHwnd() == nullptr)
        return;
    InvalidateRect(pTab->m_rect);
    UpdateWindow();
}

// --- colours ----------------------------------------------------------------------------------------

COLORREF CKtvPBaseTabWnd::GetTabBkColor(int iTab)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return (COLORREF)-1;
    // An explicit colour wins; otherwise auto colours go by index modulo the table size, so with 8
    // colours tab 10 gets colour 2.
    if (pTab->m_clrBack != (COLORREF)-1 || !m_bIsAutoColor || m_arAutoColors.GetSize() == 0)
        return pTab->m_clrBack;
    // The automatic colour sticks to its tab until the table changes.
    pTab->m_clrBack = m_arAutoColors[iTab % m_arAutoColors.GetSize()];
    return pTab->m_clrBack;
}

BOOL CKtvPBaseTabWnd::SetTabBkColor(int iTab, COLORREF color)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    // (COLORREF)-1 clears the tab's colour, and auto colouring then applies to it again.
    pTab->m_clrBack = color;
    return TRUE;
}

BOOL CKtvPBaseTabWnd::SetTabTextColor(int iTab, COLORREF color)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    pTab->m_clrText = color;
    return TRUE;
}

COLORREF CKtvPBaseTabWnd::GetTabTextColor(int iTab) const
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    return pTab != nullptr ? pTab->m_clrText : (COLORREF)-1;
}

void CKtvPBaseTabWnd::ResetTabColors()
{
    // Only backgrounds are cleared; text colours stay.
    for (int i = 0; i < m_iTabsNum; i++)
        TabAt(i)->m_clrBack = (COLORREF)-1;
}

void CKtvPBaseTabWnd::EnableAutoColor(BOOL bEnable)
{
    // Turning auto colour off clears every background, including ones set through SetTabBkColor.
    if (!bEnable)
        ResetTabColors();
    m_bIsAutoColor = bEnable;
    BuildDefaultAutoColors();
    if (GetSafeHwnd() != nullptr)
        RedrawWindow();
}

void CKtvPBaseTabWnd::SetAutoColors(const CArray<COLORREF, COLORREF>& arColors)
{
    ResetTabColors();
    // An empty array switches back to the built-in table.
    if (arColors.GetSize() > 0) {
        m_arAutoColors.Copy(arColors);
        m_bIsDefaultAutoColor = FALSE;
    } else {
        m_bIsDefaultAutoColor = TRUE;
        BuildDefaultAutoColors();
    }
    if (GetSafeHwnd() != nullptr)
        RedrawWindow();
}

void CKtvPBaseTabWnd::BuildDefaultAutoColors()
{
    // A custom table from SetAutoColors is never overwritten here.
    if (!m_bIsDefaultAutoColor)
        return;
    static const COLORREF kFewColors[] = {RGB(0, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255), RGB(192, 192, 192),
                                          RGB(255, 255, 0)};
    static const COLORREF kManyColors[] = {RGB(148, 175, 230), RGB(255, 219, 117), RGB(189, 205, 159),
                                           RGB(240, 158, 159), RGB(186, 166, 225), RGB(154, 191, 180),
                                           RGB(247, 182, 131), RGB(213, 164, 187)};
    m_arAutoColors.RemoveAll();
    // Displays above 8 bits per pixel get the eight-colour table, others the five-colour one.
    if (globalData.m_nBitsPerPixel > 8) {
        for (COLORREF clr : kManyColors)
            m_arAutoColors.Add(clr);
    } else {
        for (COLORREF clr : kFewColors)
            m_arAutoColors.Add(clr);
    }
}

BOOL CKtvPBaseTabWnd::HasColoredTabs()
{
    for (int i = 0; i < m_iTabsNum; i++) {
        // Not const: GetTabBkColor stores auto colours into records as it goes, so calling this
        // assigns them.
        if (GetTabBkColor(i) != (COLORREF)-1)
            return TRUE;
    }
    return FALSE;
}

void CKtvPBaseTabWnd::SetActiveTabColor(COLORREF clr)
{
    // (COLORREF)-1 falls back to the system window colour; the brush is rebuilt on every call.
    m_clrActiveTabBk = clr;
    m_brActiveTab.DeleteObject();
    m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
}

COLORREF CKtvPBaseTabWnd::GetActiveTabColor() const
{
    return m_clrActiveTabBk != (COLORREF)-1 ? m_clrActiveTabBk : globalData.clrWindow;
}

COLORREF CKtvPBaseTabWnd::GetActiveTabTextColor() const
{
    return m_clrActiveTabFg != (COLORREF)-1 ? m_clrActiveTabFg : globalData.clrWindowText;
}

void CKtvPBaseTabWnd::SetTabBorderSize(int nTabBorderSize, BOOL bRepaint)
{
    // Layout and repaint happen only when the size really changes and the caller asks to repaint.
    const BOOL bChanged = m_nTabBorderSize != nTabBorderSize;
    m_nTabBorderSize = nTabBorderSize;
    if (bRepaint && bChanged && GetSafeHwnd() != nullptr) {
        RecalcLayout();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

// No border is reported while the tab area has no height.
int CKtvPBaseTabWnd::GetTabBorderSize() const { return GetTabsHeight() < 1 ? 0 : m_nTabBorderSize; }

void CKtvPBaseTabWnd::SetDrawNoPrefix(BOOL bNoPrefix, BOOL bRedraw)
{
    m_bDrawNoPrefix = bNoPrefix;
    if (bRedraw && GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKtvPBaseTabWnd::SetLocation(int location)
{
    // The parent is redrawn with all its children, since moving the tab area changes where the
    // page windows sit.
    m_location = location;
    RecalcLayout();
    if (GetParent() != nullptr)
        GetParent()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// --- order ------------------------------------------------------------------------------------------

BOOL CKtvPBaseTabWnd::SetTabsOrder(const CArray<int, int>& arOrder)
{
    // arOrder[j] is the old index of the tab to be placed at j: with 3 tabs, order {2,0,1} and
    // active tab 0, tab 0 ends at 1, which becomes the active index.
    if (arOrder.GetSize() != m_iTabsNum)
        return FALSE;
    CObArray arNew;
    int iNewActive = -1;
    for (int j = 0; j < m_iTabsNum; j++) {
        CKtvPTabInfo* pTab = TabAt(arOrder[j]);
        // An index out of range fails before anything changes.
        if (pTab == nullptr)
            return FALSE;
        arNew.Add(pTab);
        if (arOrder[j] == m_iActiveTab && iNewActive < 0)
            iNewActive = j;
    }
    m_arTabs.Copy(arNew);
    m_bTabsLaidOut = FALSE;
    m_iActiveTab = iNewActive;
    return TRUE;
}

// The active index is not adjusted and keeps naming a position; DragActiveTab relies on this and
// calls SetActiveTab after swapping.
void CKtvPBaseTabWnd::SwapTabs(int nFirstTab, int nSecondTab)
{
    if (TabAt(nFirstTab) == nullptr || TabAt(nSecondTab) == nullptr)
        return;
    CObject* pFirst = m_arTabs[nFirstTab];
    m_arTabs[nFirstTab] = m_arTabs[nSecondTab];
    m_arTabs[nSecondTab] = pFirst;
    m_bTabsLaidOut = FALSE;
}

void CKtvPBaseTabWnd::MoveTab(int nSource, int nDest)
{
    // A destination out of range appends the tab.
    CKtvPTabInfo* pTab = TabAt(nSource);
    if (pTab == nullptr || nSource == nDest)
        return;
    // The active tab is tracked by record, not index: with A B C and B active at 1, moving 0 to 2
    // gives B C A, and B, now at 0, is made active again.
    CKtvPTabInfo* pActive = TabAt(m_iActiveTab);
    m_arTabs.RemoveAt(nSource);
    m_bTabsLaidOut = FALSE;
    if (nDest < 0 || nDest >= m_iTabsNum)
        m_arTabs.Add(pTab);
    else
        m_arTabs.InsertAt(nDest, pTab);
    if (pActive != nullptr) {
        for (int i = 0; i < m_iTabsNum; i++) {
            if (TabAt(i) != pActive || i == m_iActiveTab)
                continue;
            // The index moved with its tab; a forced switch makes the window shown again.
            m_iActiveTab = -1;
            SetActiveTab(i);
            NotifyActiveTabChanged(m_iActiveTab);
            break;
        }
    }
    RecalcLayout();
}

CSize CKtvPBaseTabWnd::GetLargestTabWndSize()
{
    CSize size(0, 0);
    for (int i = 0; i < m_iTabsNum; i++) {
        // Windows without a handle are skipped; control bars report their fixed layout size, other
        // windows their current window size.
        CWnd* pWnd = TabAt(i)->m_pWnd;
        if (pWnd->GetSafeHwnd() == nullptr)
            continue;
        CSize sizeWnd;
        if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))) {
            sizeWnd = static_cast<CKtvPBaseControlBar*>(pWnd)->CalcFixedLayout(FALSE, TRUE);
        } else {
            CRect rect;
            pWnd->GetWindowRect(rect);
            sizeWnd = rect.Size();
        }
        size.cx = std::max<int>(size.cx, sizeWnd.cx);
        size.cy = std::max<int>(size.cy, sizeWnd.cy);
    }
    return size;
}

void CKtvPBaseTabWnd::NotifyActiveTabChanged(int iTab)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    // lParam carries this strip so receivers can tell which tab window changed.
    pParent->SendMessage(KTVM_ONCHANGE_ACTIVE_TAB, (WPARAM)iTab, (LPARAM)this);
    // An active in-place frame stands in for the top-level frame.
    CWnd* pTop = g_pKtvTopLevelFrameOverride != nullptr ? g_pKtvTopLevelFrameOverride : GetTopLevelFrame();
    // The frame is not sent the message twice when it is also the parent.
    if (pTop != nullptr && pTop != pParent)
        pTop->SendMessage(KTVM_ONCHANGE_ACTIVE_TAB, (WPARAM)iTab, (LPARAM)this);
}

// --- in-place rename --------------------------------------------------------------------------------

BOOL CKtvPBaseTabWnd::StartRenameTab(int iTab)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    // Renaming needs a laid-out tab, since the edit is placed over the tab's rectangle.
    if (!IsInPlaceEditEnabled() || pTab == nullptr || pTab->m_rect.IsRectEmpty())
        return FALSE;
    CRect rectEdit = pTab->m_rect;
    AdjustRenameEditRect(rectEdit);
    m_pInPlaceEdit = new CEdit;
    if (!m_pInPlaceEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rectEdit, this, 1)) {
        delete m_pInPlaceEdit;
        m_pInPlaceEdit = nullptr;
        return FALSE;
    }
    m_pInPlaceEdit->SetWindowText(pTab->m_strText);
    m_pInPlaceEdit->SetFont(&globalData.fontRegular);
    m_pInPlaceEdit->SetSel(0, -1);
    m_pInPlaceEdit->SetFocus();
    m_iEditedTab = iTab;
    // The capture sends mouse input anywhere to the strip, so PreTranslateMessage can pass clicks
    // inside the edit on and end the rename on clicks outside it.
    SetCapture();
    return TRUE;
}

BOOL CKtvPBaseTabWnd::CommitTabRename()
{
    if (m_pInPlaceEdit == nullptr || TabAt(m_iEditedTab) == nullptr)
        return FALSE;
    CString strName;
    m_pInPlaceEdit->GetWindowText(strName);
    // Empty names are refused, and OnRenameTab can veto a name.
    if (strName.IsEmpty() || !OnRenameTab(m_iEditedTab, strName))
        return FALSE;
    // A nonzero reply from the parent to KTVM_ON_RENAME_TAB also vetoes the rename; the string
    // pointer is only valid during the SendMessage call.
    if (GetParent() != nullptr &&
        GetParent()->SendMessage(KTVM_ON_RENAME_TAB, (WPARAM)m_iEditedTab, (LPARAM)(LPCTSTR)strName) != 0)
        return FALSE;
    return SetTabLabel(m_iEditedTab, strName);
}

void CKtvPBaseTabWnd::EndRename()
{
    // Renaming ends on the edit's own Enter or Escape.
    AfxDestroyAndDelete(m_pInPlaceEdit);
    m_pInPlaceEdit = nullptr;
    m_iEditedTab = -1;
    if (GetCapture() == this)
        ReleaseCapture();
}

BOOL CKtvPBaseTabWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_pInPlaceEdit == nullptr)
        return CWnd::PreTranslateMessage(pMsg);

    // A failed commit beeps and leaves the edit open for another try; Escape ends without
    // committing.
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN) {
            if (!CommitTabRename()) {
                MessageBeep((UINT)-1);
                return TRUE;
            }
            EndRename();
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            EndRename();
            return TRUE;
        }
        // Other keys return FALSE so they reach the edit as usual.
        return FALSE;
    }
    if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
        // The point is mapped from the message's window into edit coordinates, since with the
        // strip holding capture mouse input arrives in the strip's coordinates.
        CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        ::MapWindowPoints(pMsg->hwnd, m_pInPlaceEdit->GetSafeHwnd(), &pt, 1);
        CRect rectEdit;
        m_pInPlaceEdit->GetClientRect(rectEdit);
        if (rectEdit.PtInRect(pt)) {
            m_pInPlaceEdit->SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
            return TRUE;
        }
        // A click outside the edit ends the rename without committing; moves are swallowed.
        if (pMsg->message != WM_MOUSEMOVE)
            EndRename();
        return TRUE;
    }
    return FALSE;
}

// --- archive ----------------------------------------------------------------------------------------

void CKtvPBaseTabWnd::Serialize(CArchive& ar)
{
    // Saved layout: the tab count, then per tab the label, visible flag, control ID (0 without a
    // handle), detachable flag, text colour and back colour, then the active index and location.
    if (ar.IsStoring()) {
        ar << m_iTabsNum;
        for (int i = 0; i < m_iTabsNum; i++) {
            CKtvPTabInfo* pTab = TabAt(i);
            ar << pTab->m_strText;
            ar << (int)pTab->m_bVisible;
            ar << (pTab->m_pWnd->GetSafeHwnd() != nullptr ? pTab->m_pWnd->GetDlgCtrlID() : 0);
            ar << (int)pTab->m_bIsDetachable;
            ar << (int)pTab->m_clrText;
            ar << (int)pTab->m_clrBack;
        }
        ar << m_iActiveTab;
        ar << m_location;
        return;
    }
    // Loading only fills the restored list and indices; ApplySavedTabState applies them later,
    // once the tabs exist.
    m_lstRestoredTabInfo.RemoveAll();
    int nCount = 0;
    ar >> nCount;
    for (int i = 0; i < nCount; i++) {
        CKtvPTabState state;
        ar >> state.m_strLabel;
        ar >> state.m_bVisible;
        ar >> state.m_nControlID;
        ar >> state.m_bDetachable;
        ar >> state.m_clrText;
        ar >> state.m_clrBack;
        m_lstRestoredTabInfo.AddTail(state);
    }
    ar >> m_nRestoredActiveTab;
    ar >> m_nRestoredLocation;
}

// A saved tab whose bar is elsewhere now (another tabbed bar, auto-hide, a
// floating frame) is brought back into this window's tabbed bar.
void CKtvPBaseTabWnd::GatherSavedTabBars()
{
    // Only a tabbed docking bar takes bars from elsewhere; other owners keep their tabs.
    CKtvPBaseTabbedBar* pTabbed = TabbedBarOf(GetParent());
    if (pTabbed == nullptr)
        return;
    CWnd* pFrame = pTabbed->GetDockSiteFrameWnd();
    if (pFrame == nullptr)
        pFrame = KtvGetParentFrame(this);
    CKtvPDockManager* pDockManager = pFrame != nullptr ? globalUtils.GetDockManager(pFrame) : nullptr;
    if (pDockManager == nullptr)
        return;
    for (POSITION pos = m_lstRestoredTabInfo.GetHeadPosition(); pos != nullptr;) {
        const CKtvPTabState& state = m_lstRestoredTabInfo.GetNext(pos);
        // Saved IDs already present here need no gathering.
        if (FindTabByCtrlID((UINT)state.m_nControlID) >= 0)
            continue;
        CKtvPBaseControlBar* pFound = pDockManager->FindBarByID((UINT)state.m_nControlID, TRUE);
        // Missing bars, the tabbed bar itself and bars of other kinds are left where they are.
        if (pFound == nullptr || pFound == pTabbed || !pFound->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)))
            continue;
        auto* pBar = static_cast<CKtvPDockingControlBar*>(pFound);
        if (CKtvPBaseTabbedBar* pOther = pBar->GetParentTabbedBar()) {
            // The bar is given its new parent before its old tabbed bar lets it go.
            pBar->SetParent(pTabbed);
            pOther->RemoveControlBar(pBar);
            pBar->ShowCaption(TRUE);
            pBar->ShowWindow(SW_SHOW);
        } else if (pBar->IsAutoHideMode()) {
            pBar->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY);
        } else if (CKtvPMiniFrameWnd* pMiniFrame = pBar->GetParentMiniFrame(TRUE)) {
            pMiniFrame->RemoveControlBar(pBar, FALSE, FALSE);
        }
        // Docked elsewhere (also where auto-hide returned it) it leaves that
        // place, or the layout would hold it twice.
        if (pBar->IsDocked())
            pBar->UndockControlBar(FALSE);
        pBar->SetParent(pTabbed);
        // With the bar reparented, it is attached to this tabbed bar as a shown tab.
        pBar->AttachToTabbedBar(pTabbed, KTVP_DM_SHOW, FALSE);
    }
}

void CKtvPBaseTabWnd::ApplySavedTabState(BOOL bReorder)
{
    // Bars from elsewhere are gathered first so they have tabs here to match.
    GatherSavedTabBars();
    int j = 0;
    BOOL bAnyVisible = FALSE;
    for (POSITION pos = m_lstRestoredTabInfo.GetHeadPosition(); pos != nullptr; j++) {
        const CKtvPTabState& state = m_lstRestoredTabInfo.GetNext(pos);
        CKtvPTabInfo* pTab = nullptr;
        int iTab = FindTabByCtrlID((UINT)state.m_nControlID, &pTab);
        // Unmatched saved entries are skipped but still count towards j, their saved position.
        if (iTab < 0)
            continue;
        pTab->m_strText = state.m_strLabel;
        m_bTabsLaidOut = FALSE;
        pTab->m_clrText = (COLORREF)state.m_clrText;
        pTab->m_clrBack = (COLORREF)state.m_clrBack;
        pTab->m_bIsDetachable = state.m_bDetachable;
        // No layout and no activation per tab; both happen once at the end.
        ShowTab(iTab, state.m_bVisible, FALSE, FALSE);
        bAnyVisible = bAnyVisible || state.m_bVisible;
        // Reordering swaps the tab into its saved position: saved IDs 20, 10 with tabs now 10, 20
        // swaps ID 20 from 1 to 0.
        if (bReorder && iTab != j && j < m_iTabsNum) {
            SwapTabs(iTab, j);
            if (j == m_nRestoredActiveTab && pTab->m_pWnd->GetSafeHwnd() != nullptr)
                pTab->m_pWnd->ShowWindow(SW_SHOW);
        }
    }
    // The saved active index is tried first, and tab 0 if SetActiveTab refuses it.
    if (bAnyVisible && !SetActiveTab(m_nRestoredActiveTab))
        SetActiveTab(0);
    // A tabbed bar whose saved tabs are all hidden stays out of sight; one
    // that had no tabs when it was saved (a pane still waiting for its pages)
    // keeps the visibility it was saved with.
    if (!bAnyVisible && !m_lstRestoredTabInfo.IsEmpty()) {
        if (CKtvPBaseTabbedBar* pTabbed = TabbedBarOf(GetParent()))
            pTabbed->ShowControlBar(FALSE, FALSE, FALSE);
    }
    RecalcLayout();
}

// --- mouse ------------------------------------------------------------------------------------------

int CKtvPBaseTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without a parent frame, tab windows are never wrapped for detaching.
    if (KtvGetParentFrame(this) == nullptr)
        m_bEnableWrapping = FALSE;
    // The drop target is registered only once the window exists.
    m_DropTarget.Register(this);
    return 0;
}

void CKtvPBaseTabWnd::OnDestroy()
{
    // The rename ends before the records it refers to are freed.
    EndRename();
    ReleaseTabs();
    CWnd::OnDestroy();
}

void CKtvPBaseTabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    const int iOldHot = m_iHighlighted;
    // No tab is hot while one is pressed.
    m_iHighlighted = m_iPressed >= 0 ? -1 : GetTabFromPoint(point);
    if (m_bHighLightTabs && m_iHighlighted != iOldHot) {
        // With highlighting on, hovering a tab takes capture so leaving it can be seen; capture is
        // released on leaving unless a tab is pressed or a drag is armed.
        if (m_iHighlighted >= 0 && GetCapture() != this)
            SetCapture();
        else if (m_iHighlighted < 0 && m_iPressed < 0 && !m_bReadyToDetach && GetCapture() == this)
            ReleaseCapture();
        InvalidateTab(iOldHot);
        InvalidateTab(m_iHighlighted);
    }
    if (m_bReadyToDetach)
        DragActiveTab(point);
    CWnd::OnMouseMove(nFlags, point);
}

void CKtvPBaseTabWnd::DragActiveTab(CPoint point)
{
    // Leaving the tab area restores the strip's order from before the drag and tears the active
    // tab off.
    if (!IsPtInTabArea(point)) {
        // Torn off, the tab leaves the others in their order, and its own
        // place among them is the one it had: a cancelled drag puts it back there.
        RestoreTabOrderBeforeDrag();
        const int nTabsBefore = m_iTabsNum;
        // Only after a detach from a strip that had more than two tabs does the drag state end
        // here.
        if (DetachTab(KTVP_DM_MOUSE, m_iActiveTab) && nTabsBefore > 2) {
            m_bReadyToDetach = FALSE;
            if (GetCapture() == this)
                ReleaseCapture();
        }
        return;
    }
    // Swapping along the strip needs two tabs and swapping enabled.
    if (m_iTabsNum < 2 || !m_bEnableTabSwap)
        return;
    const int iTab = GetTabFromPoint(point);
    if (iTab < 0 || iTab == m_iActiveTab)
        return;
    SwapTabs(iTab, m_iActiveTab);
    // Layout runs before SetActiveTab so tab rectangles are current for the cursor check below.
    RecalcLayout();
    // The dragged tab now lies under the cursor.
    SetActiveTab(iTab);
    CRect rectTab;
    GetTabRect(m_iActiveTab, rectTab);
    if (!rectTab.PtInRect(point)) {
        // The cursor keeps its offset from the tab's left edge: pressed 10 pixels in, it goes to
        // the new rectangle's left plus 10.
        CPoint ptCursor(rectTab.left + m_nOffsetFromTabLeft, point.y);
        ClientToScreen(&ptCursor);
        ::SetCursorPos(ptCursor.x, ptCursor.y);
    }
}

// The tabs a drag moved along the strip go back to their order at its start,
// each by the move that keeps the active tab's window shown.
void CKtvPBaseTabWnd::RestoreTabOrderBeforeDrag()
{
    // The snapshot comes from OnLButtonDown; a different count means tabs came or went, and
    // nothing is restored.
    if (m_arTabsBeforeDrag.GetSize() != m_iTabsNum)
        return;
    for (int i = 0; i < m_iTabsNum; i++) {
        // Each record goes back to its old position in turn: with A B C before and B C A now, A is
        // found at 2 and moved to 0.
        int iNow = i;
        while (iNow < m_iTabsNum && m_arTabs[iNow] != m_arTabsBeforeDrag[i])
            ++iNow;
        if (iNow == m_iTabsNum)
            return;  // a tab came or went meanwhile: the order is no longer the drag's
        if (iNow != i)
            MoveTab(iNow, i);
    }
}

void CKtvPBaseTabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The base handler runs first; without highlighting no tab is hot yet, so the hot tab is found
    // from the point.
    CWnd::OnLButtonDown(nFlags, point);
    if (m_iHighlighted < 0)
        m_iHighlighted = GetTabFromPoint(point);
    if (m_iHighlighted < 0)
        return;
    // The window in front before the press is kept, so a cancelled drag can bring it back even
    // after tabs moved.
    CKtvPTabInfo* pInFront = TabAt(m_iActiveTab);
    const HWND hWndInFront = pInFront != nullptr ? pInFront->m_pWnd->GetSafeHwnd() : nullptr;
    const int iUnderCursor = m_iHighlighted;
    // In activate-on-release mode the press is only recorded; otherwise the tab is activated now
    // and the hot state cleared.
    if (m_bActivateOnBtnUp) {
        m_iPressed = m_iHighlighted;
    } else {
        if (m_iHighlighted != m_iActiveTab && IsPtInTabArea(point)) {
            const int iOldActive = m_iActiveTab;
            m_iLastActiveTab = iOldActive;
            // Only a real change is reported: a vetoed switch keeps the shown tab.
            if (SetActiveTab(m_iHighlighted) && m_iActiveTab != iOldActive)
                NotifyActiveTabChanged(m_iActiveTab);
        }
        m_iHighlighted = -1;
        if (GetCapture() == this)
            ReleaseCapture();
    }
    if (m_iPressed >= 0 && m_iPressed != m_iActiveTab)
        InvalidateTab(m_iPressed);
    // A press that ends on the active tab, including one made active just now, arms the drag: the
    // press point, the order, the window in front and the offset into the tab are all stored.
    if (GetTabFromPoint(point) == iUnderCursor && iUnderCursor == m_iActiveTab) {
        m_bReadyToDetach = TRUE;
        SetCapture();
        ::GetCursorPos(&m_ptHot);
        m_iTabBeforeDrag = m_iActiveTab;
        m_arTabsBeforeDrag.Copy(m_arTabs);
        m_hWndInFrontBeforeDrag = hWndInFront;
        CRect rectTab;
        GetTabRect(m_iActiveTab, rectTab);
        m_nOffsetFromTabLeft = point.x - rectTab.left;
    }
}

void CKtvPBaseTabWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    // A tab moved by the drag is reported with its start and end indices: a drag from active 1
    // ending at 3 sends 1 and 3, also to the parent frame when the parent is a tabbed bar.
    if (m_iTabBeforeDrag >= 0 && m_iTabBeforeDrag != m_iActiveTab && GetParent() != nullptr) {
        CWnd* pParent = GetParent();
        pParent->SendMessage(KTVM_ON_MOVE_TAB, (WPARAM)m_iTabBeforeDrag, (LPARAM)m_iActiveTab);
        if (TabbedBarOf(pParent) != nullptr) {
            CWnd* pFrame = KtvGetParentFrame(pParent);
            if (pFrame != nullptr && pFrame != pParent)
                pFrame->SendMessage(KTVM_ON_MOVE_TAB, (WPARAM)m_iTabBeforeDrag, (LPARAM)m_iActiveTab);
        }
    }
    // The drag snapshot is cleared on every release.
    m_iTabBeforeDrag = -1;
    m_arTabsBeforeDrag.RemoveAll();
    if (m_bReadyToDetach) {
        m_bReadyToDetach = FALSE;
        if (GetCapture() == this)
            ReleaseCapture();
        if (!m_bActivateOnBtnUp)
            m_iHighlighted = m_iPressed = -1;
    }
    // Activation on release happens only when the release lands on the same tab that was pressed.
    if (m_bActivateOnBtnUp && m_iPressed >= 0) {
        const int iPressed = m_iPressed;
        const int iHot = GetTabFromPoint(point);
        m_iPressed = -1;
        if (iHot == iPressed && iHot != m_iActiveTab) {
            const int iOldActive = m_iActiveTab;
            m_iLastActiveTab = iOldActive;
            if (SetActiveTab(iHot) && m_iActiveTab != iOldActive)
                NotifyActiveTabChanged(m_iActiveTab);
        }
        if (!IsSlantedTabs())
            m_iHighlighted = -1;
        if (GetCapture() == this)
            ReleaseCapture();
        InvalidateTab(iPressed);
    }
    // Slanted tabs get the whole tab area repainted, not just one tab.
    if (IsSlantedTabs()) {
        CRect rectTabs;
        GetTabsRect(rectTabs);
        InvalidateRect(rectTabs, FALSE);
        UpdateWindow();
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CKtvPBaseTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click on the active tab starts a rename when editing is enabled; otherwise, when
    // FindDragTargetWnd finds nothing at the point, the active tab is torn off by double-click.
    if (IsInPlaceEditEnabled() && GetTabFromPoint(point) == m_iActiveTab && m_iActiveTab >= 0) {
        StartRenameTab(m_iActiveTab);
    } else if (FindDragTargetWnd(point) == nullptr) {
        DetachTab(2, m_iActiveTab);
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CKtvPBaseTabWnd::OnCancelMode()
{
    // The base handler runs first, then any armed drag is undone.
    CWnd::OnCancelMode();
    if (m_bReadyToDetach) {
        // A cancelled drag leaves the tabs as they were before it, the one
        // in front before the press that began it in front again.
        RestoreTabOrderBeforeDrag();
        m_iTabBeforeDrag = -1;
        // The earlier front tab is found again by window handle, since indices may have moved
        // while tabs were restored.
        const int iInFront = m_hWndInFrontBeforeDrag != nullptr ? GetTabFromHwnd(m_hWndInFrontBeforeDrag) : -1;
        const int iOldActive = m_iActiveTab;
        if (iInFront >= 0 && iInFront != iOldActive && IsTabVisible(iInFront) && SetActiveTab(iInFront) &&
            m_iActiveTab != iOldActive)
            NotifyActiveTabChanged(m_iActiveTab);
    }
    m_arTabsBeforeDrag.RemoveAll();
    // Hot, pressed and drag state are cleared together, and their old tabs are repainted without
    // the highlight.
    if (m_iHighlighted >= 0 || m_iPressed >= 0 || m_bReadyToDetach) {
        const int iOldHot = m_iHighlighted;
        const int iOldPressed = m_iPressed;
        m_iHighlighted = m_iPressed = -1;
        m_bReadyToDetach = FALSE;
        if (GetCapture() == this)
            ReleaseCapture();
        InvalidateTab(iOldHot);
        InvalidateTab(iOldPressed);
    }
    // Any rename in progress ends too.
    EndRename();
}

void CKtvPBaseTabWnd::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    // The built-in table is rebuilt, since the display's bits per pixel choose it; custom tables
    // are left alone.
    BuildDefaultAutoColors();
}
