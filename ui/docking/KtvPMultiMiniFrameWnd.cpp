/*
 * The floating frame that holds a whole split layout of docking panes instead of one bar. Its
 * container manager owns that layout, and the frame hands adding, removing, sizing, captions,
 * state saving and hit testing on to it. Docking moves the layout as a whole: as tabs of a target
 * pane, beside a pane, onto a side of the main frame under a new slider, or merged into another
 * frame of this kind (DockMiniFrame). An emptied frame decides what becomes of it through
 * KTVPMSG_CHECKEMPTYMINIFRAME, posted instead of sent while its own drop is still running.
 * SetDockState applies a loaded layout by pulling each listed bar out of wherever it is now, and
 * the floating-bar map is updated as bars join or leave.
 */
#include "ui/docking/KtvPMultiMiniFrameWnd.h"

#include "platform/mfc/CArchive.h"
#include "platform/mfc/afxmsg.h"
#include "ui/frames/KtvPCodes.h"
#include "platform/mfc/CFrameWnd.h"
#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/docking/KtvPLayoutSteps.h"
#include "ui/docking/KtvPSlider.h"

// VERSIONABLE_SCHEMA lets records of another schema number load instead of being rejected; the
// number written now is 2.
IMPLEMENT_SERIAL(CKtvPMultiMiniFrameWnd, CKtvPMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CKtvPMultiMiniFrameWnd, CKtvPMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SIZING, OnSizing)
    ON_WM_GETMINMAXINFO()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_SETFOCUS()
    ON_WM_SHOWWINDOW()
    ON_REGISTERED_MESSAGE(KTVPMSG_CHECKEMPTYMINIFRAME, OnCheckEmptyState)
END_MESSAGE_MAP()

CKtvPMultiMiniFrameWnd::CKtvPMultiMiniFrameWnd() : m_hLastFocusedBar(nullptr), m_bDroppingAtCursor(FALSE) {}

CKtvPMultiMiniFrameWnd::~CKtvPMultiMiniFrameWnd() = default;

using ktvlayout::AsDockingBar;
using ktvlayout::LeaveAutoHide;
using ktvlayout::TakeOutOfTabbedBar;

namespace {

// The cursor in screen coordinates. The docking steps below read it at the moment they decide, not
// a point carried along from the drag.
CPoint CursorPos()
{
    CPoint pt;
    ::GetCursorPos(&pt);
    return pt;
}

// The window that goes on with a drag once its frame has docked: a control bar
// enters its own drag mode, any other window gets the press at the cursor.
void ContinueDrag(CWnd* pWnd, BOOL bChangeHotPoint)
{
    // A window the dock destroyed, or never created, gets nothing.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) {
        return;
    }
    if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPControlBar))) {
        // DockWithStatus passes FALSE here and DockMiniFrame passes TRUE, so only a merge into
        // another frame moves the bar's hot point.
        static_cast<CKtvPControlBar*>(pWnd)->EnterDragMode(bChangeHotPoint);
        return;
    }
    // Any other window gets a press in its own client coordinates, so that its own mouse handling
    // starts the drag.
    CPoint pt = CursorPos();
    pWnd->ScreenToClient(&pt);
    pWnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

}  // namespace

// --- the record -----------------------------------------------------------------------------------------

void CKtvPMultiMiniFrameWnd::Serialize(CArchive& ar)
{
    // The base record comes first, then the layout; loading reads them back in the same order.
    CKtvPMiniFrameWnd::Serialize(ar);
    if (ar.IsStoring()) {
        m_barContainerManager.Serialize(ar);
        return;
    }
    // A layout that cannot be read takes the window made for it along; the
    // archive deletes the object.
    try {
        // Loading: a layout that fails partway must not leave a half-built frame on screen.
        m_barContainerManager.Serialize(ar);
    } catch (...) {
        DestroyWindowKeepObject();
        // Rethrown, so the load fails at the caller as well.
        throw;
    }
}

// --- the bars of the layout -----------------------------------------------------------------------------

BOOL CKtvPMultiMiniFrameWnd::CanBeDockedToBar(const CKtvPDockingControlBar* pDockingBar) const
{
    // A null pane accepts nothing.
    if (pDockingBar == nullptr) {
        return FALSE;
    }
    const CObList& lstBars = m_barContainerManager.GetControlBars();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(lstBars.GetNext(pos));
        // Both sides must accept each other, and one bar of the layout that does is enough.
        if (pBar->CanAcceptBar(pDockingBar) && pDockingBar->CanAcceptBar(pBar)) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CKtvPMultiMiniFrameWnd::CanBeAttached() const
{
    // The manager's CanBeAttached is not const, hence the cast.
    return const_cast<CKtvPBarContainerManager&>(m_barContainerManager).CanBeAttached();
}

void CKtvPMultiMiniFrameWnd::AddControlBar(CKtvPBaseControlBar* pWnd)
{
    // Only an empty layout takes a bar this way; later bars come in through DockBarIntoFrame,
    // AddRecentControlBar or a merge. The roll-up timer is checked either way.
    if (pWnd != nullptr && m_barContainerManager.IsEmpty()) {
        m_barContainerManager.AddControlBar(pWnd);
        CKtvPMiniFrameWnd::AddControlBar(pWnd);
    }
    SetRollUpTimer();
}

void CKtvPMultiMiniFrameWnd::RemoveControlBar(CKtvPBaseControlBar* pWnd, BOOL bDestroy, BOOL bKeepWhenEmpty)
{
    // Only docking bars live in the container tree; other bars skip this step.
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
        m_barContainerManager.RemoveControlBarFromContainer(pWnd);
    }
    // An emptied layout clears the base frame's bar. Otherwise the base record moves on to the
    // first bar left.
    if (m_barContainerManager.IsEmpty()) {
        CKtvPMiniFrameWnd::RemoveControlBar(pWnd, FALSE, FALSE);
        // The keep-when-empty flag is set only on the emptied path.
        m_bKeepWhenEmpty = bKeepWhenEmpty;
    } else {
        CKtvPMiniFrameWnd::ReplaceControlBar(pWnd, m_barContainerManager.GetFirstBar());
    }
    // With bDestroy set and no bar left, the frame may destroy itself on the posted check, so no
    // layout work follows.
    if (bDestroy && GetControlBarCount() == 0) {
        PostMessage(KTVPMSG_CHECKEMPTYMINIFRAME);
        KillRollUpTimer();
        return;
    }
    CheckBarCaptions();
    AdjustLayout();
    // The caption depends on how many panes remain, so the non-client area is repainted.
    SendMessage(WM_NCPAINT);
    // The timer stops only if no remaining bar has auto roll-up.
    KillRollUpTimer();
}

void CKtvPMultiMiniFrameWnd::ReplaceControlBar(CKtvPBaseControlBar* pBarOrg, CKtvPBaseControlBar* pBarReplaceWith)
{
    // Only the layout swaps the bar here; the base frame's record is left as it is.
    m_barContainerManager.ReplaceControlBar(pBarOrg, pBarReplaceWith);
    SetRollUpTimer();
}

void CKtvPMultiMiniFrameWnd::CheckBarCaptions()
{
    // An uncreated or hidden frame skips this; OnShowWindow sets the captions when it appears.
    if (GetSafeHwnd() != nullptr && IsWindowVisible()) {
        ShowBarCaptions();
    }
}

// One visible pane leaves its caption to the frame's; several show their own.
void CKtvPMultiMiniFrameWnd::ShowBarCaptions()
{
    // Exactly one visible pane hides its own caption. With zero, two or more, every caption is
    // shown; for example, three visible panes go to ShowCaptions(TRUE).
    if (GetVisibleBarCount() == 1) {
        if (CKtvPBaseControlBar* pBar = m_barContainerManager.GetFirstVisibleBar()) {
            pBar->ShowCaption(FALSE);
        }
        return;
    }
    m_barContainerManager.ShowCaptions(TRUE);
}

// Counts every bar in the layout's list, hidden ones included.
int CKtvPMultiMiniFrameWnd::GetControlBarCount() const { return (int)m_barContainerManager.GetControlBars().GetCount(); }

int CKtvPMultiMiniFrameWnd::GetVisibleBarCount() const { return m_barContainerManager.GetVisibleBarCount(); }

CWnd* CKtvPMultiMiniFrameWnd::GetControlBar() const
{
    // The embedded bar is preferred while its handle still maps to a permanent object, then the
    // first visible bar, then the first bar of any kind.
    if (CWnd* pBar = m_hEmbeddedBar != nullptr ? CWnd::FromHandlePermanent(m_hEmbeddedBar) : nullptr) {
        return pBar;
    }
    if (CWnd* pBar = GetFirstVisibleBar()) {
        return pBar;
    }
    return m_barContainerManager.GetFirstBar();
}

CWnd* CKtvPMultiMiniFrameWnd::GetFirstVisibleBar() const { return m_barContainerManager.GetFirstVisibleBar(); }

CString CKtvPMultiMiniFrameWnd::GetCaptionText()
{
    CString strText;
    // Text comes only from a single visible pane. With two or more, each pane carries its own
    // caption and the frame's stays blank.
    if (GetVisibleBarCount() == 1) {
        if (CWnd* pBar = GetFirstVisibleBar()) {
            pBar->GetWindowText(strText);
        }
    }
    return strText;
}

void CKtvPMultiMiniFrameWnd::CalcExpectedDockedRect(CWnd* pWndToDock, CPoint ptMouse, CRect& rectResult,
                                                    BOOL& bDrawTab, CKtvPDockingControlBar** ppTargetBar)
{
    // A rolled-up frame offers no place to dock: the rectangle is empty, there is no tab and there
    // is no target.
    if (m_bRolledUp) {
        rectResult.SetRectEmpty();
        bDrawTab = FALSE;
        if (ppTargetBar != nullptr) {
            *ppTargetBar = nullptr;
        }
        return;
    }
    globalUtils.CalcExpectedDockedRect(m_barContainerManager, pWndToDock, ptMouse, rectResult, bDrawTab, ppTargetBar);
}

CKtvPBaseControlBar* CKtvPMultiMiniFrameWnd::ControlBarFromPoint(CPoint point, int nSensitivity,
                                                                 BOOL bCheckVisibility)
{
    // A hidden frame gives no hit when visibility is asked for.
    if (bCheckVisibility && !IsWindowVisible()) {
        return nullptr;
    }
    BOOL bTabArea = FALSE;
    BOOL bCaption = FALSE;
    // The manager also reports tab-area and caption hits; this caller drops them.
    return m_barContainerManager.ControlBarFromPoint(point, nSensitivity, TRUE, bTabArea, bCaption);
}

void CKtvPMultiMiniFrameWnd::AdjustLayout()
{
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    // All containers are moved in one deferred batch; 20 is only the initial room asked for.
    HDWP hdwp = ::BeginDeferWindowPos(20);
    m_barContainerManager.ResizeBarContainers(rectClient, hdwp);
    // The manager takes the handle by reference, and it can come back null, so it is ended only
    // when it is still live.
    if (hdwp != nullptr) {
        ::EndDeferWindowPos(hdwp);
    }
}

BOOL CKtvPMultiMiniFrameWnd::SaveState(LPCTSTR lpszProfileName, UINT uiID)
{
    const CObList& lstBars = m_barContainerManager.GetControlBars();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        // Each bar saves its own state and the frame saves nothing of its own; the answer is TRUE
        // whatever the bars do.
        static_cast<CKtvPBaseControlBar*>(lstBars.GetNext(pos))->SaveState(lpszProfileName, (int)uiID, (UINT)-1);
    }
    return TRUE;
}

BOOL CKtvPMultiMiniFrameWnd::LoadState(LPCTSTR lpszProfileName, UINT uiID)
{
    const CObList& lstBars = m_barContainerManager.GetControlBars();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        static_cast<CKtvPBaseControlBar*>(lstBars.GetNext(pos))->LoadState(lpszProfileName, (int)uiID, (UINT)-1);
    }
    return TRUE;
}

void CKtvPMultiMiniFrameWnd::StoreRecentDockInfo(CKtvPControlBar* pBar)
{
    CKtvPDockingControlBar* pDockingBar = AsDockingBar(pBar);
    if (pDockingBar == nullptr) {
        return;
    }
    BOOL bLeft = FALSE;
    // The side flag is not needed here; only the node is kept.
    CKtvPBarContainer* pNode = m_barContainerManager.FindContainer(pDockingBar, bLeft);
    // The bar remembers its container node, with no tab holder.
    pDockingBar->GetRecentDockInfo().StoreLayoutPlace(pNode, nullptr);
}

void CKtvPMultiMiniFrameWnd::StoreRecentTabRelatedInfo(CKtvPDockingControlBar* pDockingBar,
                                                       CKtvPDockingControlBar* pTabbedBar)
{
    if (pDockingBar == nullptr) {
        return;
    }
    BOOL bLeft = FALSE;
    // The node looked up is the tabbed bar's, so the docking bar remembers the tab group it
    // belonged to.
    CKtvPBarContainer* pNode = m_barContainerManager.FindContainer(pTabbedBar, bLeft);
    pDockingBar->GetRecentDockInfo().StoreLayoutPlace(pNode, pTabbedBar);
}

void CKtvPMultiMiniFrameWnd::OnShowControlBar(CKtvPDockingControlBar* pBar, BOOL bShow)
{
    m_barContainerManager.OnShowControlBar(pBar, bShow);
    if (bShow) {
        // A pane being shown brings the frame up without activating it; the frame hides only when
        // the last visible pane goes.
        ShowWindow(SW_SHOWNOACTIVATE);
    } else if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
    }
    CheckBarCaptions();
    AdjustLayout();
    // SWP_FRAMECHANGED recomputes the non-client area, whose caption depends on the visible count.
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CKtvPMultiMiniFrameWnd::CheckControlBarValid() { m_barContainerManager.RemoveInvalidBars(); }

namespace {

// TRUE as soon as one bar has KTVP_CBRS_AUTO_ROLLUP set.
BOOL AnyBarRollsUp(const CObList& lstBars)
{
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        if ((static_cast<CKtvPBaseControlBar*>(lstBars.GetNext(pos))->GetControlBarStyle() & KTVP_CBRS_AUTO_ROLLUP) !=
            0) {
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

// Starting and stopping are not symmetric: the timer starts if any bar rolls up and stops only
// when none does.
void CKtvPMultiMiniFrameWnd::SetRollUpTimer()
{
    if (AnyBarRollsUp(m_barContainerManager.GetControlBars())) {
        StartRollUpTimer();
    }
}

void CKtvPMultiMiniFrameWnd::KillRollUpTimer()
{
    if (!AnyBarRollsUp(m_barContainerManager.GetControlBars())) {
        StopRollUpTimer();
    }
}

void CKtvPMultiMiniFrameWnd::SaveRecentFloatingState()
{
    // The frame's rectangle becomes each control bar's recent float rectangle, so any of them
    // floated alone reappears where the whole frame was.
    GetWindowRect(m_rectRecentFloat);
    const CObList& lstBars = m_barContainerManager.GetControlBars();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = lstBars.GetNext(pos);
        if (pObject->IsKindOf(RUNTIME_CLASS(CKtvPControlBar))) {
            static_cast<CKtvPControlBar*>(pObject)->GetRecentDockInfo().SetRecentFloatRect(m_rectRecentFloat);
        }
    }
}

// The callers have asked the frame's owner already (AskFrameBeforeClose).
void CKtvPMultiMiniFrameWnd::CloseMiniFrame()
{
    // Hidden, not destroyed: the panes stay in the layout and keep their places.
    ShowWindow(SW_HIDE);
    m_barContainerManager.HideAll();
}

// --- docking ----------------------------------------------------------------------------------------------

CKtvPDockingControlBar* CKtvPMultiMiniFrameWnd::DockBarAtCursor(BOOL& bDocked)
{
    // The result goes out only through bDocked; the return value is always null.
    bDocked = FALSE;
    if (!CanDockAtCursor()) {
        return nullptr;
    }
    // Docking moves and reparents windows, which can take the focus; it is given back afterwards
    // if that window still exists.
    const HWND hFocus = ::GetFocus();
    // The caller goes on with this frame after the drop: it may empty itself now,
    // but it goes away only afterwards.
    m_bDroppingAtCursor = TRUE;
    // The drag frame chose the target and tab flag during the drag.
    CKtvPDockingControlBar* pTarget = m_dragFrame.m_pDropTarget;
    const BOOL bOnTab = m_dragFrame.m_bDroppedOnTab;
    // A drop is consumed once: a later plain drop must not be taken for a tab drop.
    m_dragFrame.m_bDroppedOnTab = FALSE;
    // A target in another multi-pane frame means a merge. A target in this frame does nothing. A
    // docked target, or none, goes to DockWithStatus: status 2 for a tab drop, 1 otherwise.
    CKtvPMiniFrameWnd* pTargetFrame = pTarget != nullptr ? pTarget->GetParentMiniFrame(TRUE) : nullptr;
    if (pTargetFrame != nullptr) {
        if (pTargetFrame != this && pTargetFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd))) {
            // DockMiniFrame answers FALSE on success, hence the negation.
            bDocked = !static_cast<CKtvPMultiMiniFrameWnd*>(pTargetFrame)->DockMiniFrame(this, KTVP_DM_STANDARD);
        }
    } else {
        bDocked = !DockWithStatus(bOnTab ? 2 : 1, pTarget, KTVP_DM_STANDARD);
    }
    m_bDroppingAtCursor = FALSE;
    if (hFocus != nullptr && ::IsWindow(hFocus)) {
        ::SetFocus(hFocus);
    }
    return nullptr;
}

// An emptied frame checks whether it is still needed: at once, or after the drop
// it is handling when it is the frame being dropped.
void CKtvPMultiMiniFrameWnd::CheckEmptyState()
{
    // While this frame's own drop is still running, the check is posted so that it cannot destroy
    // the frame under its caller; otherwise it runs at once.
    if (m_bDroppingAtCursor) {
        PostMessage(KTVPMSG_CHECKEMPTYMINIFRAME);
    } else {
        SendMessage(KTVPMSG_CHECKEMPTYMINIFRAME);
    }
}

BOOL CKtvPMultiMiniFrameWnd::DockWithStatus(int nStatus, CWnd* pTarget, int nDockMethod)
{
    // Every FALSE below means docked and every TRUE means not docked. Status 0 asks for nothing.
    if (nStatus == 0) {
        return TRUE;
    }
    CKtvPDockingControlBar* pTargetBar = AsDockingBar(pTarget);
    // A tab drop needs a docking target that accepts attachments.
    if (nStatus == 2 && (pTargetBar == nullptr || !pTargetBar->CanBeAttached())) {
        return TRUE;
    }
    CKtvPDockManager* pDockManager = GetParentDockManager();
    if (pDockManager == nullptr) {
        return TRUE;
    }
    // The bars are copied into a list first, because docking changes the manager's own list.
    CObList lstBars;
    m_barContainerManager.AddControlBarsToList(&lstBars, nullptr);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        if (CKtvPDockingControlBar* pBar = AsDockingBar(lstBars.GetNext(pos))) {
            // Every bar records where it was before anything moves, so a later float or redock
            // returns it there.
            pBar->StoreRecentDockInfo();
        }
    }
    // Taken before the move, since the layout is emptied by it.
    CWnd* pDragOn = GetFirstVisibleBar();
    CKtvPBaseControlBar* pFirstBar = m_barContainerManager.GetFirstBar();

    if (pTargetBar != nullptr) {
        // A pane that cannot move takes the layout beside it, never as its pages.
        const BOOL bBeside = pFirstBar != nullptr && nStatus == 1 &&
                             CKtvPDockManager::TakesNothingDropped(pTargetBar, pFirstBar);
        // Nothing has moved yet apart from the recorded places, so refusing here leaves the frame
        // intact.
        if (pFirstBar == nullptr ||
            (!bBeside && (!pFirstBar->CanAcceptBar(pTargetBar) || !pTargetBar->CanAcceptBar(pFirstBar)))) {
            return TRUE;
        }
        // A single hidden bar in standard mode gets WS_VISIBLE set directly, without show
        // messages, so that it shows once docked.
        if (lstBars.GetCount() == 1 && GetDockingMode() == KTVP_DT_STANDARD && !pFirstBar->IsWindowVisible()) {
            pFirstBar->ModifyStyle(0, WS_VISIBLE);
        }
        if (nStatus == 2) {
            // Each bar leaves the floating map before it becomes a tab of the target.
            for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
                if (CKtvPDockingControlBar* pBar = AsDockingBar(lstBars.GetNext(pos))) {
                    AddRemoveBarFromGlobalList(pBar, FALSE);
                    pBar->AttachToTabbedBar(pTargetBar, nDockMethod, TRUE);
                }
            }
            ShowWindow(SW_HIDE);
            // The hidden frame goes back to its recent float rectangle without repainting.
            MoveWindow(m_rectRecentFloat.left, m_rectRecentFloat.top, m_rectRecentFloat.Width(),
                       m_rectRecentFloat.Height(), FALSE);
            EndMove();
            CheckEmptyState();
            return FALSE;
        }
        DWORD dwAlignment = 0;
        // The side of the target pane is worked out from the cursor within the dock sensitivity.
        globalUtils.CheckAlignment(CursorPos(), pTargetBar, CKtvPDockManager::m_nDockSensitivity, FALSE, dwAlignment,
                                   CBRS_ALIGN_ANY, nullptr);
        if (!pTargetBar->DockContainer(m_barContainerManager, dwAlignment, nDockMethod)) {
            return TRUE;
        }
    } else if (!DockLayoutAtFrameSide(pDockManager, pFirstBar)) {
        return TRUE;
    }
    // Bars now docked elsewhere leave this layout's list and the floating map.
    ReleaseMovedBars(m_barContainerManager, TRUE);

    // The handle is kept because the sent check can destroy the window; the object is then not
    // touched through it.
    const HWND hWnd = GetSafeHwnd();
    EndMove();
    CheckEmptyState();
    if (::IsWindow(hWnd)) {
        MoveWindow(m_rectRecentFloat.left, m_rectRecentFloat.top, m_rectRecentFloat.Width(),
                   m_rectRecentFloat.Height(), FALSE);
    }
    // Mouse docking goes on dragging the pane that was first visible.
    if (nDockMethod == KTVP_DM_MOUSE) {
        ContinueDrag(pDragOn, FALSE);
    }
    // A docked target relays out its dock; a side dock relays out around the first bar, if it
    // still exists.
    if (pTargetBar != nullptr) {
        pTargetBar->RecalcLayout();
    } else if (pFirstBar != nullptr && pFirstBar->GetSafeHwnd() != nullptr) {
        pFirstBar->AdjustDockingLayout(nullptr);
    }
    if (::IsWindow(hWnd)) {
        SetRollUpTimer();
    }
    return FALSE;
}

// The whole layout goes to the frame side at the cursor with a default slider of
// its own. FALSE, and nothing changed, when the cursor is near no side.
BOOL CKtvPMultiMiniFrameWnd::DockLayoutAtFrameSide(CKtvPDockManager* pDockManager, CKtvPBaseControlBar* pFirstBar)
{
    auto* pFirstDockingBar = AsDockingBar(pFirstBar);
    DWORD dwAlignment = 0;
    BOOL bOuterEdge = FALSE;
    // Needs a docking first bar, which makes the slider, and the cursor near a dock bar of the
    // main frame.
    if (pFirstDockingBar == nullptr || !pDockManager->IsPointNearDockBar(CursorPos(), dwAlignment, bOuterEdge)) {
        return FALSE;
    }
    CFrameWnd* pDockSite = pDockManager->GetDockSiteFrameWnd();
    // The slider is created for the side found, with the main frame as its dock site.
    CKtvPSlider* pSlider = pFirstDockingBar->CreateDefaultSlider(dwAlignment & CBRS_ALIGN_ANY, pDockSite);
    if (pSlider == nullptr) {
        return FALSE;
    }
    pSlider->SetBarAlignment(dwAlignment & CBRS_ALIGN_ANY);
    CRect rectLayout;
    // The layout's screen rectangle becomes dock-site client coordinates, is fitted across that
    // side and is clipped to the client area before the containers take it.
    m_barContainerManager.GetWindowRect(rectLayout);
    pDockSite->ScreenToClient(rectLayout);
    pFirstDockingBar->FitAcrossSide(rectLayout, dwAlignment);
    pDockManager->AdjustRectToClientArea(rectLayout, dwAlignment & CBRS_ALIGN_ANY);
    HDWP hdwp = nullptr;
    m_barContainerManager.ResizeBarContainers(rectLayout, hdwp);
    BOOL bAdded = FALSE;
    // At the outer edge the slider joins the dock manager before it takes the layout; on an inner
    // edge the order is reversed.
    if (bOuterEdge) {
        pDockManager->AddControlBar(pSlider, FALSE, FALSE, TRUE);
        bAdded = pSlider->AddContainerManager(m_barContainerManager, TRUE);
    } else {
        bAdded = pSlider->AddContainerManager(m_barContainerManager, FALSE);
        pDockManager->AddControlBar(pSlider, TRUE, FALSE, FALSE);
    }
    if (!bAdded) {
        // A failed add is undone in full: no empty slider is left docked.
        pDockManager->RemoveControlBarFromDockManager(pSlider, FALSE, FALSE, FALSE);
        pSlider->DestroyWindow();
        return FALSE;
    }
    // The docked slider keeps its size in the main frame's layout.
    pDockManager->KeepSizeOfDocked(pSlider);
    return TRUE;
}

BOOL CKtvPMultiMiniFrameWnd::DockMiniFrame(CKtvPMiniFrameWnd* pMiniFrame, int nDockMethod)
{
    // Only another multi-pane frame can merge; TRUE means nothing was merged.
    if (pMiniFrame == nullptr || !pMiniFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd)) || pMiniFrame == this) {
        return TRUE;
    }
    // Only mouse and standard docking merge.
    if (nDockMethod != KTVP_DM_MOUSE && nDockMethod != KTVP_DM_STANDARD) {
        return TRUE;
    }
    auto* pOther = static_cast<CKtvPMultiMiniFrameWnd*>(pMiniFrame);
    CKtvPDockingControlBar* pTarget = nullptr;
    DWORD dwAlignment = 0;
    BOOL bTabArea = FALSE;
    BOOL bCaption = FALSE;
    globalUtils.FindTargetAtPoint(m_barContainerManager, CursorPos(), &pTarget, dwAlignment, bTabArea, bCaption);
    // The cursor must be over a target's side, tab area or caption.
    if (pTarget == nullptr || (dwAlignment == 0 && !bTabArea && !bCaption)) {
        return TRUE;
    }
    CKtvPBarContainerManager& other = pOther->GetContainerManager();
    CWnd* pDragOn = other.GetFirstVisibleBar();
    // A tabbed bar stands in for its first visible tab, so that the drag goes on with a page and
    // not the whole group. The tab index is not used.
    if (pDragOn != nullptr && pDragOn->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
        int iTab = 0;
        pDragOn = static_cast<CKtvPBaseTabbedBar*>(pDragOn)->GetFirstVisibleTab(iTab);
    }
    // A tab-area or caption hit adds the other layout as tabs; a side hit adds it next to the
    // target.
    const BOOL bMerged = bTabArea || bCaption ? m_barContainerManager.AddContainerManagerAsTabs(pTarget, other)
                                              : m_barContainerManager.AddContainerManagerToBar(pTarget, dwAlignment,
                                                                                               other, TRUE);
    if (!bMerged) {
        return TRUE;
    }
    // Moved bars leave the other layout's list but stay in the floating map; the next line
    // registers every bar of this layout there.
    ReleaseMovedBars(other, FALSE);
    RegisterLayoutBars();
    // The other frame may destroy itself on its check, so its handle is tested before it is moved
    // back.
    const HWND hOther = pOther->GetSafeHwnd();
    pOther->EndMove();
    pOther->CheckEmptyState();
    if (::IsWindow(hOther)) {
        const CRect rect = pOther->GetRecentFloatingRect();
        pOther->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), FALSE);
    }
    CheckBarCaptions();
    AdjustLayout();
    if (nDockMethod == KTVP_DM_MOUSE) {
        ContinueDrag(pDragOn, TRUE);
    }
    SetRollUpTimer();
    return FALSE;
}

// The bars a merge copied out of a layout leave its list too; the hidden ones stay
// with it, so that its frame keeps their places.
void CKtvPMultiMiniFrameWnd::ReleaseMovedBars(CKtvPBarContainerManager& manager, BOOL bLeaveFloatingMap)
{
    CObList lstBars;
    manager.AddControlBarsToList(&lstBars, nullptr);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(lstBars.GetNext(pos));
        BOOL bLeft = FALSE;
        // A bar still found in a container stays. With bars A and B where only A was merged away,
        // only A is forgotten.
        if (manager.FindContainer(pBar, bLeft) != nullptr) {
            continue;
        }
        manager.ForgetBar(pBar);
        if (bLeaveFloatingMap) {
            AddRemoveBarFromGlobalList(pBar, FALSE);
        }
    }
}

// Every bar of the layout is in the floating-bar map.
void CKtvPMultiMiniFrameWnd::RegisterLayoutBars()
{
    const CObList& lstBars = m_barContainerManager.GetControlBars();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        AddRemoveBarFromGlobalList(static_cast<CKtvPBaseControlBar*>(lstBars.GetNext(pos)), TRUE);
    }
}

// The sound form: target and side are found before the bar leaves its place, and a
// bar the layout cannot take goes back to where it was instead of staying hidden here.
BOOL CKtvPMultiMiniFrameWnd::DockBarIntoFrame(CKtvPDockingControlBar* pBar)
{
    if (pBar == nullptr) {
        return TRUE;
    }
    CKtvPDockingControlBar* pTarget = nullptr;
    DWORD dwAlignment = 0;
    BOOL bTabArea = FALSE;
    BOOL bCaption = FALSE;
    globalUtils.FindTargetAtPoint(m_barContainerManager, CursorPos(), &pTarget, dwAlignment, bTabArea, bCaption);
    // Only a side drop is taken here; a tab or caption hit, or the bar aimed at itself, is refused
    // before anything moves.
    if (pTarget == nullptr || pTarget == pBar || (dwAlignment & CBRS_ALIGN_ANY) == 0) {
        return TRUE;
    }
    // Read before undocking, which changes it.
    const BOOL bWasFloating = pBar->IsFloating();
    pBar->StoreRecentDockInfo();
    pBar->UndockControlBar(FALSE);
    pBar->SetParent(this);
    if (!m_barContainerManager.InsertControlBar(pBar, pTarget, dwAlignment)) {
        // A refused bar goes back: a floating one floats at its recorded float rectangle, a docked
        // one redocks, and floats there if that fails. TRUE means not placed.
        if (bWasFloating) {
            pBar->FloatControlBar(pBar->GetRecentDockInfo().GetFloatRect(), KTVP_DM_SHOW, TRUE);
        } else if (!pBar->DockControlBar(pBar, nullptr, KTVP_DM_DBL_CLICK)) {
            pBar->FloatControlBar(pBar->GetRecentDockInfo().GetFloatRect(), KTVP_DM_SHOW, TRUE);
        }
        return TRUE;
    }
    // Placed: registered as floating, shown, and the frame relaid out and repainted.
    RegisterFloatingBar(pBar);
    pBar->ShowWindow(SW_SHOW);
    CheckBarCaptions();
    AdjustLayout();
    SendMessage(WM_NCPAINT);
    SetRollUpTimer();
    // Focus goes to the new pane only if it can take it.
    if (pBar->CanFocus()) {
        pBar->SetFocus();
    }
    return FALSE;
}

BOOL CKtvPMultiMiniFrameWnd::AddRecentControlBar(CKtvPDockingControlBar* pBar)
{
    // Unlike the docking calls, TRUE here means placed.
    if (pBar == nullptr) {
        return FALSE;
    }
    CKtvPRecentDockInfo& info = pBar->GetRecentDockInfo();
    CKtvPBarContainer* pNode = info.GetLayoutNode(FALSE);
    CKtvPBarContainer* pTabbedNode = info.GetTabbedBarNode(FALSE);
    // A bar with no recorded node changes nothing.
    if (pNode == nullptr && pTabbedNode == nullptr) {
        return FALSE;
    }
    // Reparented and registered before being placed, so that a place that is gone can undo the
    // registration below.
    pBar->SetParent(this);
    RegisterFloatingBar(pBar);
    if (pNode == nullptr) {
        // With only a tab record, the bar rejoins the left or right holder of that node as a tab;
        // with no holder, the node is used as a plain layout node.
        CKtvPDockingControlBar* pHolder = info.WasLeftPart(FALSE) ? pTabbedNode->m_pBarLeft : pTabbedNode->m_pBarRight;
        if (pHolder != nullptr) {
            pBar->AttachToTabbedBar(pHolder, KTVP_DM_DBL_CLICK, TRUE);
            pBar->ShowControlBar(TRUE, FALSE, TRUE);
            AdjustLayout();
            SetRollUpTimer();
            return TRUE;
        }
        pNode = pTabbedNode;
    }
    CKtvPBaseControlBar* pPlaced = m_barContainerManager.AddControlBarToRecentContainer(pBar, pNode);
    if (pPlaced == nullptr) {
        // The recorded place is gone: the bar floats on its own rather than hiding here.
        AddRemoveBarFromGlobalList(pBar, FALSE);
        pBar->FloatControlBar(info.GetFloatRect(), KTVP_DM_SHOW, TRUE);
        return FALSE;
    }
    // The embedded bar is set when there is none or its handle no longer maps to an object.
    if (m_hEmbeddedBar == nullptr || CWnd::FromHandlePermanent(m_hEmbeddedBar) == nullptr) {
        m_hEmbeddedBar = pPlaced->GetSafeHwnd();
    }
    // When the bar placed is the only visible pane, the frame moves back to its recent float
    // rectangle.
    if (GetVisibleBarCount() <= 1 && pPlaced == pBar) {
        MoveWindow(m_rectRecentFloat.left, m_rectRecentFloat.top, m_rectRecentFloat.Width(),
                   m_rectRecentFloat.Height(), TRUE);
    }
    // The bar actually placed, which may differ from pBar, is the one shown.
    if (CKtvPDockingControlBar* pShown = AsDockingBar(pPlaced)) {
        pShown->ShowWindow(SW_SHOW);
        OnShowControlBar(pShown, TRUE);
    }
    SetRollUpTimer();
    return TRUE;
}

void CKtvPMultiMiniFrameWnd::DockBarToMainFrame(CKtvPDockingControlBar* pBar)
{
    if (pBar == nullptr) {
        return;
    }
    // Leaves the floating map before docking, so it is no longer found as floating.
    AddRemoveBarFromGlobalList(pBar, FALSE);
    pBar->DockControlBar(pBar, nullptr, KTVP_DM_DBL_CLICK);
}

BOOL CKtvPMultiMiniFrameWnd::RegisterFloatingBar(CKtvPDockingControlBar* pBar)
{
    // Always TRUE.
    AddRemoveBarFromGlobalList(pBar, TRUE);
    return TRUE;
}

// --- applying a loaded layout ---------------------------------------------------------------------------

void CKtvPMultiMiniFrameWnd::SetDockState(CKtvPDockManager* pDockManager)
{
    // An empty loaded layout posts its check, which runs after this call returns.
    if (m_barContainerManager.IsEmpty()) {
        PostMessage(KTVPMSG_CHECKEMPTYMINIFRAME);
    }
    if (pDockManager == nullptr) {
        return;
    }
    // The main frame whose client coordinates the stored rectangles use.
    CWnd* pOwner = m_hParentFrame != nullptr ? CWnd::FromHandlePermanent(m_hParentFrame) : nullptr;
    CObList lstBars;
    m_barContainerManager.AddControlBarsToList(&lstBars, nullptr);
    CObList lstEmptyTabbed;
    // Tabbed bars gather their tabs; every other bar is pulled into place.
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(lstBars.GetNext(pos));
        if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
            auto* pTabbed = static_cast<CKtvPBaseTabbedBar*>(pBar);
            // Gathering the tabs moves the bar: its stored place is taken first.
            const CRect rect = StoredRectInFrame(pTabbed, pOwner);
            GatherTabs(pDockManager, pTabbed);
            // A tabbed bar that got no tabs is removed only after the loop, so the layout does not
            // change while the bars are still being placed.
            if (pTabbed->GetTabsNum() > 0) {
                pTabbed->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
                // The tab that was active comes back active, as in a docked group.
                pTabbed->ApplyRestoredTabInfo();
                pTabbed->RecalcLayout();
            } else {
                lstEmptyTabbed.AddTail(pTabbed);
            }
            continue;
        }
        TakeFloatingBar(pBar, pOwner);
    }
    for (POSITION pos = lstEmptyTabbed.GetHeadPosition(); pos != nullptr;) {
        auto* pTabbed = static_cast<CKtvPBaseTabbedBar*>(lstEmptyTabbed.GetNext(pos));
        // Kept when empty, so that the frame survives until the check below.
        RemoveControlBar(pTabbed, FALSE, TRUE);
        pTabbed->DestroyWindow();
    }
    // Nothing left: the sent check may destroy the frame, so the function returns at once.
    if (m_barContainerManager.IsEmpty()) {
        SendMessage(KTVPMSG_CHECKEMPTYMINIFRAME);
        return;
    }
    const CObList& lstLeft = m_barContainerManager.GetControlBars();
    for (POSITION pos = lstLeft.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(lstLeft.GetNext(pos));
        if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPControlBar))) {
            // Each control bar shows or hides as it was recorded.
            pBar->ShowWindow(static_cast<CKtvPControlBar*>(pBar)->GetRecentVisibleState() ? SW_SHOWNOACTIVATE
                                                                                            : SW_HIDE);
        }
        AddRemoveBarFromGlobalList(pBar, TRUE);
    }
    auto* pFirst = static_cast<CKtvPBaseControlBar*>(lstLeft.GetHead());
    // A frame with a single bar takes that bar's text and both its small and large icons.
    if (lstLeft.GetCount() < 2) {
        CString strText;
        pFirst->GetWindowText(strText);
        SetWindowText(strText);
        for (WPARAM nType : {(WPARAM)ICON_SMALL, (WPARAM)ICON_BIG}) {
            SendMessage(WM_SETICON, nType, pFirst->SendMessage(WM_GETICON, nType, 0));
        }
    }
    m_hEmbeddedBar = pFirst->GetSafeHwnd();
    SetRollUpTimer();
    // The buttons are reapplied for the loaded layout.
    SetCaptionButtons(m_dwCaptionButtons);
    AdjustLayout();
    CheckBarCaptions();
}

// A loaded tabbed bar takes back the tabs its node lists, from wherever they are now.
void CKtvPMultiMiniFrameWnd::GatherTabs(CKtvPDockManager* pDockManager, CKtvPBaseTabbedBar* pTabbed)
{
    BOOL bLeft = FALSE;
    CKtvPBarContainer* pNode = m_barContainerManager.FindContainer(pTabbed, bLeft);
    CList<UINT, UINT> lstIDs;
    // The IDs of the tabs this node recorded for the tabbed bar.
    ktvlayout::StoredTabIDs(pNode, pTabbed, lstIDs);
    for (POSITION pos = lstIDs.GetHeadPosition(); pos != nullptr;) {
        CKtvPDockingControlBar* pBar = AsDockingBar(pDockManager->FindBarByID(lstIDs.GetNext(pos), TRUE));
        // Bars that cannot be found, or the tabbed bar itself, are skipped.
        if (pBar == nullptr || pBar == pTabbed) {
            continue;
        }
        // Leaves auto-hide first, so that it has a dock or tab group to leave.
        LeaveAutoHide(pBar);
        if (pBar->GetParentTabbedBar() != nullptr) {
            TakeOutOfTabbedBar(pBar, this);
        } else {
            // A bar in no tab group is floated into a small frame at 0,0 to 10,10 only so that it
            // has a frame to leave below.
            pBar->FloatControlBar(CRect(0, 0, 10, 10), KTVP_DM_SHOW, FALSE);
        }
        // Out of the other frame before it checks whether it is empty, which
        // would take its child windows with it.
        if (CKtvPMiniFrameWnd* pOther = pBar->GetParentMiniFrame(TRUE); pOther != nullptr && pOther != this) {
            pOther->RemoveControlBar(pBar, FALSE, FALSE);
            pBar->SetParent(this);
            pOther->SendMessage(KTVPMSG_CHECKEMPTYMINIFRAME);
        }
        // Attached without showing; SetDockState positions the group afterwards.
        pBar->AttachToTabbedBar(pTabbed, KTVP_DM_UNKNOWN, FALSE);
    }
}

// The bar's stored docked rectangle is where it was in this layout, in the main
// frame's client coordinates; without one it keeps its present place.
CRect CKtvPMultiMiniFrameWnd::StoredRectInFrame(CKtvPBaseControlBar* pBar, CWnd* pOwner) const
{
    CRect rect;
    // The present place in screen coordinates, kept when no layout rectangle is stored.
    pBar->GetWindowRect(rect);
    auto* pControlBar = dynamic_cast<CKtvPControlBar*>(pBar);
    // A stored layout rectangle is in the owner's client coordinates. For example, (10,20,110,220)
    // with the owner's client at screen (100,100) and this frame's client at (50,60) comes out as
    // (60,60,160,260).
    if (pControlBar != nullptr && pOwner != nullptr && !pControlBar->GetRecentDockInfo().GetLayoutRect(TRUE).IsRectEmpty()) {
        rect = pControlBar->GetRecentDockInfo().GetLayoutRect(TRUE);
        pOwner->ClientToScreen(rect);
    }
    ScreenToClient(rect);
    return rect;
}

// A listed bar leaves wherever it is now and takes its place in this layout,
// keeping the rectangle the stored record gave it.
void CKtvPMultiMiniFrameWnd::TakeFloatingBar(CKtvPBaseControlBar* pBar, CWnd* pOwner)
{
    // A destroyed bar is skipped.
    if (pBar->GetSafeHwnd() == nullptr) {
        return;
    }
    // Read before the bar moves, since the moves below change its window rectangle.
    const CRect rectStored = StoredRectInFrame(pBar, pOwner);
    const BOOL bHereAlready = pBar->GetParent() == this;
    TakeOutOfTabbedBar(pBar, pOwner);
    if (CKtvPDockingControlBar* pDockingBar = AsDockingBar(pBar)) {
        LeaveAutoHide(pDockingBar);
    }
    // A bar that is neither a child here nor under this frame must leave its present frame.
    if (!bHereAlready || pBar->GetParentMiniFrame(TRUE) != this) {
        CRect rectFloat;
        pBar->GetWindowRect(rectFloat);
        // A docked bar is first floated at its own rectangle, so that it has a frame to leave.
        const BOOL bWasFloating = pBar->GetParentMiniFrame(TRUE) != nullptr;
        if (!bWasFloating) {
            pBar->FloatControlBar(rectFloat, KTVP_DM_SHOW, FALSE);
        }
        if (CKtvPMiniFrameWnd* pTemporary = pBar->GetParentMiniFrame(TRUE); pTemporary != nullptr && pTemporary != this) {
            pTemporary->RemoveControlBar(pBar, FALSE, FALSE);
        }
        pBar->SetParent(this);
    }
    // The stored rectangle is applied last, after every move.
    pBar->SetWindowPos(nullptr, rectStored.left, rectStored.top, rectStored.Width(), rectStored.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// --- messages -------------------------------------------------------------------------------------------

int CKtvPMultiMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPMiniFrameWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // The layout manager is created on this window; if that fails, -1 aborts creating the frame.
    return m_barContainerManager.Create(this, nullptr, nullptr) ? 0 : -1;
}

void CKtvPMultiMiniFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    // CWnd's handler, not the base frame's: containers first, then caption buttons, then the
    // non-client repaint.
    CWnd::OnSize(nType, cx, cy);
    AdjustLayout();
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

// The base frame's sizing handling is bypassed; the system's default applies.
LRESULT CKtvPMultiMiniFrameWnd::OnSizing(WPARAM, LPARAM) { return Default(); }

// A frame made hidden and shown later sets its panes' captions when it appears.
void CKtvPMultiMiniFrameWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CKtvPMiniFrameWnd::OnShowWindow(bShow, nStatus);
    if (bShow) {
        ShowBarCaptions();
    }
}

void CKtvPMultiMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CSize sizeMin(0, 0);
    // The layout's minimum is fed to CalcMinSize along with the limits, then the default handler
    // runs.
    m_barContainerManager.GetMinSize(sizeMin);
    CalcMinSize(sizeMin, lpMMI);
    CWnd::OnGetMinMaxInfo(lpMMI);
}

void CKtvPMultiMiniFrameWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // A double click on a caption button gets default handling only.
    if (FindButtonByPoint(ptScreen) != nullptr) {
        CWnd::OnLButtonDblClk(nFlags, point);
        return;
    }
    // Every bar records its place before any of them moves; then each leaves the floating map and
    // docks back to the main frame.
    CObList lstBars;
    m_barContainerManager.AddControlBarsToList(&lstBars, nullptr);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        if (CKtvPDockingControlBar* pBar = AsDockingBar(lstBars.GetNext(pos))) {
            pBar->StoreRecentDockInfo();
        }
    }
    // The docking may destroy the frame, so its handle is tested before the check is sent.
    const HWND hWnd = GetSafeHwnd();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        if (CKtvPDockingControlBar* pBar = AsDockingBar(lstBars.GetNext(pos))) {
            AddRemoveBarFromGlobalList(pBar, FALSE);
            pBar->DockControlBar(pBar, nullptr, KTVP_DM_DBL_CLICK);
        }
    }
    if (::IsWindow(hWnd)) {
        ::SendMessage(hWnd, KTVPMSG_CHECKEMPTYMINIFRAME, 0, 0);
    }
}

LRESULT CKtvPMultiMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    return CKtvPMiniFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
}

void CKtvPMultiMiniFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // The last focused bar gets focus back if it still exists and is still in this layout;
    // otherwise the first visible pane gets it, if it can take focus.
    CWnd* pLast = m_hLastFocusedBar != nullptr && ::IsWindow(m_hLastFocusedBar)
                      ? CWnd::FromHandlePermanent(m_hLastFocusedBar)
                      : nullptr;
    if (pLast != nullptr && m_barContainerManager.GetControlBars().Find(pLast) != nullptr) {
        pLast->SetFocus();
    } else if (CWnd* pFirst = GetFirstVisibleBar(); pFirst != nullptr && pFirst->GetSafeHwnd() != nullptr) {
        if (pFirst->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar)) &&
            static_cast<CKtvPBaseControlBar*>(pFirst)->CanFocus()) {
            pFirst->SetFocus();
        }
    }
    if (CWnd* pFrame = m_hParentFrame != nullptr ? CWnd::FromHandlePermanent(m_hParentFrame) : nullptr) {
        // The main frame goes to the top of the z-order without being activated.
        pFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

LRESULT CKtvPMultiMiniFrameWnd::OnCheckEmptyState(WPARAM, LPARAM)
{
    // Empty containers are pruned first, so that the counts below are current.
    if (CKtvPBarContainer* pRoot = m_barContainerManager.GetRootContainer()) {
        pRoot->ReleaseEmptyContainers();
    }
    // With no bar left and no bar remembering a place here, nothing is kept.
    const BOOL bNoLayout = m_barContainerManager.GetNodeCount() == 0 || m_barContainerManager.GetTotalRefCount() == 0;
    // The frame is destroyed only when no bar is left and no layout remains to come back to.
    if (bNoLayout && m_barContainerManager.IsEmpty()) {
        EndMove();
        DestroyWindow();
        return 0;
    }
    // With bars but none visible, the frame hides and any move ends, and it is kept for their
    // places.
    if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        EndMove();
    }
    return 0;
}
