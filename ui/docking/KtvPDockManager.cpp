#include "ui/docking/KtvPDockManager.h"

#include <algorithm>
#include <cstdlib>

#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "ui/commandbars/KtvPBaseToolBar.h"
#include "ui/commandbars/KtvPStatusBar.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/commandbars/KtvPTabbedToolbar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/docking/KtvPAutoHideDockBar.h"
#include "ui/docking/KtvPBaseControlBar.h"
#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPBarContainerManager.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPMultiMiniFrameWnd.h"
#include "ui/docking/KtvPSlider.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPNotBuilt.h"
#include "ui/frames/KtvPWorkspace.h"

namespace {

// Reads only the window's own WS_VISIBLE bit, not its parents', so a bar inside a hidden parent
// still counts as shown; the layout treats this bit as the bar's show state.
BOOL IsWindowVisibleStyle(const CWnd* pWnd) { return (pWnd->GetStyle() & WS_VISIBLE) != 0; }

// The cast is unchecked: the entry at that position must be a base control bar, as every entry of
// the dock manager's bar lists is used here.
CKtvPBaseControlBar* BarAt(const CObList& list, POSITION pos)
{
    return static_cast<CKtvPBaseControlBar*>(list.GetAt(pos));
}

}  // namespace

int g_nKtvDefaultDockMode = KTVP_DT_STANDARD;

// Milliseconds a floating toolbar must rest over a dock bar before it docks; OnMoveMiniFrame
// compares it with differences of GetTickCount.
int CKtvPDockManager::m_nToolbarDockDelay = 200;
// Milliseconds a floating frame must rest over a docking pane, over a frame edge with a pending
// dock, or over another multi frame before it docks there.
int CKtvPDockManager::m_nDockingBarDockDelay = 220;
int CKtvPDockManager::m_nDefaultSlideMode = 1;
// Pixels within which the pointer counts as near an edge or a bar, used while dragging by
// OnMoveMiniFrame, IsPointNearDockBar and CalcExpectedDockedRect.
int CKtvPDockManager::m_nDockSensitivity = 15;
// With FALSE, hide-all spares docking panes, auto-hide strips and sliders (HideBarsInList); print
// preview hides them whatever this says.
BOOL CKtvPDockManager::m_bHideAllIncludesDockingBars = TRUE;
// The wanted minimum for the document area; GetMinDocumentArea caps each dimension at half the
// monitor's work area.
CSize CKtvPDockManager::m_sizeMinDocumentArea(320, 200);
const TCHAR CKtvPDockManager::m_szSection[] = "KtvPDockManagers";

// Declared ahead because AdjustDockingLayout and RoomForPanes use it before its definition below.
static int WantedThickness(CKtvPSlider* pSlider, BOOL bHorizontal);

// The slider that carries a column of docked panes at a frame side.
static BOOL IsDefaultSlider(const CKtvPBaseControlBar* pBar)
{
    // The type test comes first, so IsDefault is only asked of an actual slider.
    return pBar->IsKindOf(RUNTIME_CLASS(CKtvPSlider)) && static_cast<const CKtvPSlider*>(pBar)->IsDefault();
}

// A new manager has no frame, no dock sides and no dock wait pending; Create must set the frame
// before any layout, since AdjustDockingLayout returns at once without one.
CKtvPDockManager::CKtvPDockManager()
    : m_bEnableAdjustLayout(TRUE),
      m_bLockUpdate(FALSE),
      m_bDisableRecalcLayout(FALSE),
      m_pParentWnd(nullptr),
      m_dwDockBarSides(0),
      m_dwAutoHideSides(0),
      m_pDockWaitTarget(nullptr),
      m_pDockWaitMultiFrame(nullptr),
      m_clkDockWaitStart(0),
      m_nDockWaitStatus(KTVP_CS_NOTHING),
      m_bIsPrintPreviewMode(FALSE),
      m_bHideAllBars(FALSE),
      m_bReserveBottomBand(FALSE),
      m_bInAdjustLayout(FALSE),
      m_bInRecalcLayout(FALSE),
      m_bLastLoadFailed(FALSE)
{
}

// The lists free their nodes; the bars, sliders and frames belong to the frame.
CKtvPDockManager::~CKtvPDockManager()
{
    // The auto-hide records of a layout loaded but never applied.
    while (!m_lstPendingAutoHideRecords.IsEmpty()) {
        // Each record is a heap object that this list owns, so it is deleted as it is taken off.
        delete static_cast<KtvAutoHideBarInfo*>(m_lstPendingAutoHideRecords.RemoveHead());
    }
}

// Finds the bar exactly under the point, hidden bars included, rejects one of another type, then
// lets CheckAlignment report which side of that bar the point is near; no side near means no bar.
CKtvPBaseControlBar* CKtvPDockManager::ControlBarFromPointAligned(CPoint pt, int nSensitivity, BOOL,
                                                                  DWORD& dwAlignment, CRuntimeClass* pRTCBarType,
                                                                  const CKtvPBaseControlBar* pBarToIgnore) const
{
    // Cleared first, so every null return leaves the caller an alignment of 0.
    dwAlignment = 0;
    // No type is passed here; the type test follows, so a bar of the wrong kind yields null rather
    // than a bar beneath it.
    CKtvPBaseControlBar* pBar = ControlBarFromPoint(pt, nSensitivity, TRUE, nullptr, FALSE, pBarToIgnore);
    if (pBar == nullptr || (pRTCBarType != nullptr && !pBar->IsKindOf(pRTCBarType))) {
        return nullptr;
    }
    if (!globalUtils.CheckAlignment(pt, pBar, nSensitivity, FALSE, dwAlignment, CBRS_ALIGN_ANY, nullptr)) {
        return nullptr;
    }
    return pBar;
}

// Multi mini frames are asked first, then the listed bars in list order, and the first hit wins,
// so an earlier entry beats a later overlapping one. Without bExactBar each rectangle grows by
// nSensitivity on every side: a bar at (0,0)-(100,30) with 15 catches points from (-15,-15) to
// (115,45).
CKtvPBaseControlBar* CKtvPDockManager::ControlBarFromPoint(CPoint pt, int nSensitivity, BOOL bExactBar,
                                                           CRuntimeClass* pRTCBarType, BOOL bVisibleOnly,
                                                           const CKtvPBaseControlBar* pBarToIgnore) const
{
    // FindMiniFrameAtPoint already skips hidden frames, so bVisibleOnly does not need to be
    // applied to the frame's bar.
    if (CKtvPMiniFrameWnd* pMiniFrame = FindMiniFrameAtPoint(pt, nullptr, TRUE)) {
        CKtvPBaseControlBar* pBar = pMiniFrame->ControlBarFromPoint(pt, nSensitivity, TRUE);
        // A frame's bar that is ignored or of the wrong type does not end the search: the docked
        // bars are tried next.
        if (pBar != nullptr && pBar != pBarToIgnore && (pRTCBarType == nullptr || pBar->IsKindOf(pRTCBarType))) {
            return pBar;
        }
    }
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if ((pRTCBarType != nullptr && !pBar->IsKindOf(pRTCBarType)) || pBar == pBarToIgnore ||
            (bVisibleOnly && !IsWindowVisibleStyle(pBar))) {
            continue;
        }
        CRect rect;
        pBar->GetWindowRect(rect);
        if (!bExactBar) {
            rect.InflateRect(nSensitivity, nSensitivity);
        }
        if (rect.PtInRect(pt)) {
            return pBar;
        }
    }
    return nullptr;
}

// Returns the first shown frame in list order whose window rectangle holds the point; with
// bMultiMiniFrameOnly, single-bar frames are passed over.
CKtvPMiniFrameWnd* CKtvPDockManager::FindMiniFrameAtPoint(CPoint pt, const CWnd* pWndToIgnore,
                                                          BOOL bMultiMiniFrameOnly) const
{
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pFrame = static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (pFrame == pWndToIgnore || !IsWindowVisibleStyle(pFrame) ||
            (bMultiMiniFrameOnly && !pFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd)))) {
            continue;
        }
        CRect rect;
        pFrame->GetWindowRect(rect);
        if (rect.PtInRect(pt)) {
            return pFrame;
        }
    }
    return nullptr;
}

// A pane that cannot move (the program lays it out itself) and takes no other
// pane as a page: the frame edge it stands at, and its inner side, stay open
// to the dragged pane as if it were not there; anywhere else on it the
// dragged pane docks above or below it, the two sharing its side.
BOOL CKtvPDockManager::TakesNothingDropped(const CKtvPBaseControlBar* pTarget, const CKtvPBaseControlBar* pDragged)
{
    return !pTarget->CanFloat() && !pTarget->CanAcceptBar(pDragged);
}

// Only another multi mini frame qualifies, with the point on its caption and exactly one visible
// bar; that bar is returned when it is a base control bar, else null.
CKtvPBaseControlBar* CKtvPDockManager::CaptionTabTarget(CPoint pt, const CWnd* pOwnFrame) const
{
    CKtvPMiniFrameWnd* pFrame = FindMiniFrameAtPoint(pt, pOwnFrame, TRUE);
    if (pFrame == nullptr || pFrame->HitTest(pt, TRUE) != HTCAPTION || pFrame->GetVisibleBarCount() != 1) {
        return nullptr;
    }
    CWnd* pBar = pFrame->GetFirstVisibleBar();
    return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar)) ? static_cast<CKtvPBaseControlBar*>(pBar)
                                                                                 : nullptr;
}

// Decides what releasing at the point would do: a fixed pane under it, then the caption of a
// one-pane frame (a tab), then a frame edge, and last a pane's own docking status. The target,
// when any, is written to ppTargetBar.
int CKtvPDockManager::CalcDockingStatus(CPoint pt, int nSensitivity, DWORD dwEnabledAlignment,
                                        CKtvPBaseControlBar** ppTargetBar, const CKtvPBaseControlBar* pBarToIgnore,
                                        CKtvPBaseControlBar* pBarToDock)
{
    // Only shown docking panes, hit exactly, other than the ignored one, can be the target here.
    CKtvPBaseControlBar* pTarget =
        ControlBarFromPoint(pt, nSensitivity, TRUE, RUNTIME_CLASS(CKtvPDockingControlBar), TRUE, pBarToIgnore);
    if (pTarget != nullptr && pBarToDock != nullptr && TakesNothingDropped(pTarget, pBarToDock)) {
        DWORD dwAlignment = 0;
        BOOL bOuterEdge = FALSE;
        // Near a frame edge the fixed pane steps aside so the edge can take the drop; elsewhere it
        // gets a pending dock if its side is enabled.
        if (!IsPointNearDockBar(pt, dwAlignment, bOuterEdge) &&
            (pTarget->GetCurrentAlignment() & dwEnabledAlignment) != 0) {
            if (ppTargetBar != nullptr) {
                *ppTargetBar = pTarget;
            }
            return KTVP_CS_DELAY_DOCK;
        }
        // Forgotten, so the code below treats the point as over no pane and tries the caption and
        // frame edges.
        pTarget = nullptr;
    }
    // Written here too, so a caller sees null when the result comes from a frame edge or is
    // nothing.
    if (ppTargetBar != nullptr) {
        *ppTargetBar = pTarget;
    }
    if (pTarget == nullptr) {
        // The dragged bar's own frame is excluded, so a frame is never offered its own pane as a
        // tab.
        CKtvPMiniFrameWnd* pOwnFrame = pBarToDock != nullptr ? pBarToDock->GetParentMiniFrame(TRUE) : nullptr;
        if (CKtvPBaseControlBar* pBar = CaptionTabTarget(pt, pOwnFrame)) {
            if (ppTargetBar != nullptr) {
                *ppTargetBar = pBar;
            }
            return KTVP_CS_DELAY_DOCK_TO_TAB;
        }
        DWORD dwAlignment = 0;
        BOOL bOuterEdge = FALSE;
        // Both the edge must be near and its side enabled for the dragged bar; otherwise nothing.
        if (IsPointNearDockBar(pt, dwAlignment, bOuterEdge) && (dwAlignment & dwEnabledAlignment) != 0) {
            return KTVP_CS_DELAY_DOCK;
        }
        return KTVP_CS_NOTHING;
    }
    // Two floating panes share a frame only when both carry CBRS_FLOAT_MULTI; with no bar to dock,
    // a floating target yields nothing.
    if (pTarget->IsFloating()) {
        if (pBarToDock == nullptr || (pTarget->GetBarStyle() & CBRS_FLOAT_MULTI) == 0 ||
            (pBarToDock->GetBarStyle() & CBRS_FLOAT_MULTI) == 0) {
            return KTVP_CS_NOTHING;
        }
    } else if ((pTarget->GetCurrentAlignment() & dwEnabledAlignment) == 0) {
        return KTVP_CS_NOTHING;
    }
    // The target passed the docking-pane type filter above, so the cast matches it; the pane
    // decides the final status from the point.
    return static_cast<CKtvPDockingControlBar*>(pTarget)->GetDockingStatus(pt, nSensitivity);
}

// A frame already listed is refused with FALSE, so each frame appears once.
BOOL CKtvPDockManager::AddMiniFrame(CKtvPMiniFrameWnd* pWnd)
{
    if (m_lstMiniFrames.Find(pWnd) != nullptr) {
        return FALSE;
    }
    m_lstMiniFrames.AddTail(pWnd);
    return TRUE;
}
// FALSE when the frame was not listed; nothing changes then.
BOOL CKtvPDockManager::RemoveMiniFrame(CKtvPMiniFrameWnd* pWnd)
{
    POSITION pos = m_lstMiniFrames.Find(pWnd);
    if (pos == nullptr) {
        return FALSE;
    }
    m_lstMiniFrames.RemoveAt(pos);
    return TRUE;
}

// Two passes over the listed objects: a bar with its own id wins over a tab or
// a docked toolbar of the same id further up the list.
CKtvPBaseControlBar* CKtvPDockManager::FindBarByID(UINT uBarID, BOOL bSearchMiniFrames)
{
    // Auto-hide sliders come first; a slider stands for the first pane it carries, so its entry
    // matches that pane's id, and a slider carrying none is passed over.
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr;) {
        CObject* pObj = m_lstAutoHideSliders.GetNext(pos);
        CKtvPBaseControlBar* pBar = static_cast<CKtvPBaseControlBar*>(pObj);
        if (pObj->IsKindOf(RUNTIME_CLASS(CKtvPSlider))) {
            pBar = static_cast<CKtvPSlider*>(pObj)->GetFirstControlBar();
        }
        if (pBar != nullptr && (UINT)pBar->GetDlgCtrlID() == uBarID) {
            return pBar;
        }
    }
    // Bars listed directly match by their own id before any nested bar is considered.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if ((UINT)pBar->GetDlgCtrlID() == uBarID) {
            return pBar;
        }
    }
    // Then bars inside listed ones: a tabbed bar's tabs, a dock bar's docked bars and a rebar's
    // child window; the match must itself be a base control bar.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
            CWnd* pTab = static_cast<CKtvPBaseTabbedBar*>(pBar)->FindBarByID(uBarID);
            if (pTab != nullptr && pTab->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))) {
                return static_cast<CKtvPBaseControlBar*>(pTab);
            }
        } else if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockBar))) {
            if (CKtvPBaseControlBar* pDocked = static_cast<CKtvPDockBar*>(pBar)->FindBarByID(uBarID)) {
                return pDocked;
            }
        } else if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPReBar))) {
            // The rebar's child window with that id.
            CWnd* pChild = pBar->GetDlgItem((int)uBarID);
            if (pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))) {
                return static_cast<CKtvPBaseControlBar*>(pChild);
            }
        }
    }
    // Floating frames are searched only on request; each frame's bar first, then the frame class's
    // own lookup, whose result is returned as it is.
    if (bSearchMiniFrames) {
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
            auto* pFrame = static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
            CWnd* pBar = pFrame->GetControlBar();
            if (pBar != nullptr && (UINT)pBar->GetDlgCtrlID() == uBarID &&
                pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))) {
                return static_cast<CKtvPBaseControlBar*>(pBar);
            }
        }
        return CKtvPMiniFrameWnd::FindFloatingBarByID(uBarID);
    }
    // Without the floating search, no match yields null.
    return nullptr;
}
CKtvPDockBar* CKtvPDockManager::FindDockBar(DWORD dwAlignment, BOOL bFromHead)
{
    // Only the side bits are kept; the dock bar's current alignment must equal them exactly.
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    // From the tail, a side with both a dock bar and an auto-hide strip yields whichever was added
    // later; AddAutoHideToolbar relies on this and checks the kind.
    POSITION pos = bFromHead ? m_lstControlBars.GetHeadPosition() : m_lstControlBars.GetTailPosition();
    while (pos != nullptr) {
        CObject* pObj = bFromHead ? m_lstControlBars.GetNext(pos) : m_lstControlBars.GetPrev(pos);
        if (pObj->IsKindOf(RUNTIME_CLASS(CKtvPDockBar))) {
            auto* pDockBar = static_cast<CKtvPDockBar*>(pObj);
            if (pDockBar->GetCurrentAlignment() == dwSide) {
                return pDockBar;
            }
        }
    }
    return nullptr;
}

// Each dock bar is asked by the bar's id, and only an answer that is this very bar counts, so
// another bar sharing the id does not match.
CKtvPDockBar* CKtvPDockManager::FindDockBarByControlBar(CKtvPBaseControlBar* pTargetBar)
{
    if (pTargetBar == nullptr) {
        return nullptr;
    }
    const UINT nID = (UINT)pTargetBar->GetDlgCtrlID();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObj = m_lstControlBars.GetNext(pos);
        if (pObj->IsKindOf(RUNTIME_CLASS(CKtvPDockBar)) &&
            static_cast<CKtvPDockBar*>(pObj)->FindBarByID(nID) == pTargetBar) {
            return static_cast<CKtvPDockBar*>(pObj);
        }
    }
    return nullptr;
}

// Each dock bar fixes its virtual rectangles before the whole frame is laid out again.
void CKtvPDockManager::AdjustDockBars()
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObj = m_lstControlBars.GetNext(pos);
        if (pObj->IsKindOf(RUNTIME_CLASS(CKtvPDockBar))) {
            static_cast<CKtvPDockBar*>(pObj)->FixupVirtualRects();
        }
    }
    AdjustDockingLayout(nullptr);
}
// Skipped while bars load, while already running, or while disabled. Under hide-all only shown
// bars adjust and floating frames are left alone; the frame layout follows.
void CKtvPDockManager::RecalcLayout(BOOL)
{
    if (g_bKtvLoadingBars || m_bInRecalcLayout || m_bDisableRecalcLayout || !m_bEnableAdjustLayout) {
        return;
    }
    // Guards against a bar's AdjustLayout calling back into this method.
    m_bInRecalcLayout = TRUE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if (!m_bHideAllBars || IsWindowVisibleStyle(pBar)) {
            pBar->AdjustLayout();
        }
    }
    if (!m_bHideAllBars) {
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
            static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->OnBarRecalcLayout();
        }
    }
    AdjustDockingLayout(nullptr);
    m_bInRecalcLayout = FALSE;
}
// Stacks bars from the frame's edges inward in list order. Example: a 1000x700 client area, a
// 30-high top toolbar then a 200-wide left column: the toolbar takes (0,0)-(1000,30), the column
// (0,30)-(200,700), and the client bounds end as (200,30)-(1000,700).
void CKtvPDockManager::AdjustDockingLayout(HDWP hdwp)
{
    // m_bInAdjustLayout stops reentry from bars moved below; the client bounds are refreshed even
    // when layout is disabled or nothing is listed, covering the whole client area then.
    if (g_bKtvLoadingBars || m_bInAdjustLayout || m_pParentWnd == nullptr || m_pParentWnd->GetSafeHwnd() == nullptr) {
        return;
    }
    m_pParentWnd->GetClientRect(m_rectClientAreaBounds);
    if (!m_bEnableAdjustLayout || m_lstControlBars.IsEmpty()) {
        return;
    }

    m_bInAdjustLayout = TRUE;
    const CRect rectOuterOld = m_rectOuterDockArea;
    // A batch of deferred moves is opened only when the caller gave none and print preview is off;
    // a caller's batch is left for the caller to end.
    const BOOL bOwnDefer = hdwp == nullptr && !m_bIsPrintPreviewMode;
    if (bOwnDefer) {
        hdwp = ::BeginDeferWindowPos((int)m_lstControlBars.GetCount());
    }

    CRect rectRemaining;
    m_pParentWnd->GetClientRect(rectRemaining);
    // In screen coordinates, as GetWindowRect gives the bars.
    m_pParentWnd->ClientToScreen(rectRemaining);
    if (m_bReserveBottomBand) {
        // The reserved band takes 20 pixels off the bottom before any bar is placed.
        rectRemaining.bottom -= 20;
    }

    // The last dock bar (an auto-hide strip is one) ends the dock-bar zone; the
    // head is examined too, so a frame docking at one side only has an outer edge.
    CObject* pLastDockBar = nullptr;
    // From the tail, the first dock bar met is the last one in list order.
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos != nullptr;) {
        CObject* pObj = m_lstControlBars.GetPrev(pos);
        if (pObj->IsKindOf(RUNTIME_CLASS(CKtvPDockBar))) {
            pLastDockBar = pObj;
            break;
        }
    }
    // Emptied so that, if the last dock bar is never reached, the outer area is set from the
    // client bounds further down.
    m_rectOuterDockArea.SetRectEmpty();
    // The columns of panes lie inside the dock bars: room given beyond the
    // frame's (GiveOwedRoom) goes to them, never to the toolbars.
    if (pLastDockBar == nullptr) {
        // With no dock bar, no point in the walk adds the owed room, so it is added here at once.
        rectRemaining.right += m_sizeOwedRoom.cx;
        rectRemaining.bottom += m_sizeOwedRoom.cy;
    }

    // Whether a dock bar gets another length than it had: its rows measured
    // their bars against the old one (a menu bar wrapped to a narrow frame).
    BOOL bDockBarLengthChanged = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        const BOOL bVisible = IsWindowVisibleStyle(pBar);
        BOOL bSkip = FALSE;
        // Hidden control bars and sliders take no room; a hidden dock bar is still placed unless
        // print preview or hide-all is on; other hidden kinds are still placed.
        if (!bVisible) {
            if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPControlBar)) || pBar->IsKindOf(RUNTIME_CLASS(CKtvPSlider))) {
                bSkip = TRUE;
            } else if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockBar)) && (m_bIsPrintPreviewMode || m_bHideAllBars)) {
                bSkip = TRUE;
            }
        }
        // Panes in a column are placed by their slider, which is itself an entry of this list.
        if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) &&
            static_cast<CKtvPDockingControlBar*>(pBar)->GetDefaultSlider() != nullptr) {
            bSkip = TRUE;
        }

        if (!bSkip) {
            CRect rectBar;
            pBar->GetWindowRect(rectBar);
            const DWORD dwAlignment = pBar->GetCurrentAlignment();
            const BOOL bHorizontal = pBar->IsHorizontal();
            const BOOL bResizable = pBar->IsResizable();
            // Across the side: a horizontal bar's height, a vertical bar's width.
            const CSize sizeFixed = pBar->CalcFixedLayout(FALSE, bHorizontal);
            int nWanted = bHorizontal ? sizeFixed.cy : sizeFixed.cx;
            auto* pSlider = DYNAMIC_DOWNCAST(CKtvPSlider, pBar);
            if (pSlider != nullptr) {
                // A column wants the larger of its current thickness and the one it remembers from
                // being cut.
                nWanted = WantedThickness(pSlider, bHorizontal);
            }
            int nGiven = nWanted;
            if (pSlider != nullptr) {
                // pos already points past the slider, so RoomForPanes counts only the columns laid
                // out after it.
                nGiven = std::min(nWanted, RoomForPanes(pSlider, nWanted, pos, rectRemaining, bHorizontal));
            }
            if (bHorizontal) {
                rectBar.bottom = rectBar.top + nGiven;
            } else {
                rectBar.right = rectBar.left + nGiven;
            }

            // Sets the bar along the whole remaining length at its side; a resizable bar is cut to
            // what remains.
            AlignByRect(rectRemaining, rectBar, dwAlignment, bHorizontal, bResizable);
            // A frame too small for the slider cuts it, or leaves it no length (its
            // panes then lose their size too); the size is owed back, so that the
            // panes get it again when the frame grows.
            if (pSlider != nullptr) {
                // Remembers its wanted size when placed thinner or with no length, and forgets it
                // (0) when fully placed. Example: wanted 250, placed 180: 250 is kept, and a later
                // layout with room gives it 250 back.
                const int nPlaced = bHorizontal ? rectBar.Height() : rectBar.Width();
                const int nLength = bHorizontal ? rectBar.Width() : rectBar.Height();
                pSlider->SetWantedThickness(nPlaced < nWanted || nLength <= 0 ? nWanted : 0);
            }

            CWnd* pParent = pBar->GetParent();
            // A dock bar with a length gets its rows fitted to its new size in its own
            // coordinates.
            if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockBar))) {
                const int nLength = bHorizontal ? rectBar.Width() : rectBar.Height();
                if (nLength > 0) {
                    CRect rectOld;
                    // Read before the move, so the comparison is with the previous length.
                    pBar->GetWindowRect(rectOld);
                    bDockBarLengthChanged |= nLength != (bHorizontal ? rectOld.Width() : rectOld.Height());
                    CRect rectInDockBar(0, 0, rectBar.Width(), rectBar.Height());
                    static_cast<CKtvPDockBar*>(pBar)->AdjustRowsToRect(rectInDockBar);
                }
            }
            if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPSlider))) {
                // A slider moves itself and its column within the same batch.
                static_cast<CKtvPSlider*>(pBar)->RepositionSlider(rectBar, hdwp);
            } else {
                CRect rectInParent = rectBar;
                if (pParent != nullptr) {
                    // A child bar is placed in its parent's client coordinates.
                    pParent->ScreenToClient(rectInParent);
                }
                hdwp = pBar->SetWindowPos(nullptr, rectInParent.left, rectInParent.top, rectInParent.Width(),
                                          rectInParent.Height(), SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
            }

            // The remaining rectangle loses the bar's thickness at its side: a 30-high top bar
            // moves its top down by 30.
            const int nThickness = bHorizontal ? rectBar.Height() : rectBar.Width();
            switch (dwAlignment) {
            case CBRS_ALIGN_TOP:
                rectRemaining.top += nThickness;
                break;
            case CBRS_ALIGN_BOTTOM:
                rectRemaining.bottom -= nThickness;
                break;
            case CBRS_ALIGN_LEFT:
                rectRemaining.left += nThickness;
                break;
            case CBRS_ALIGN_RIGHT:
                rectRemaining.right -= nThickness;
                break;
            default:
                break;
            }
        }
        // After the last dock bar, what remains is the outer dock area; owed room is added only
        // now, so it reaches the columns laid out after, not the toolbars.
        if (pBar == pLastDockBar) {
            m_rectOuterDockArea = rectRemaining;
            rectRemaining.right += m_sizeOwedRoom.cx;
            rectRemaining.bottom += m_sizeOwedRoom.cy;
        }
    }

    // A kept slider holds its size for one layout only; then it is released and every slider's
    // remembered thickness is cleared.
    if (m_pKeptSlider != nullptr) {
        m_pKeptSlider = nullptr;
        ForgetOwedPaneSizes();
    }
    m_rectClientAreaBounds = rectRemaining;
    // With no outer area found, or under hide-all, the outer area is the same as the client
    // bounds.
    if (m_rectOuterDockArea.IsRectEmpty() || m_bHideAllBars) {
        m_rectOuterDockArea = rectRemaining;
    }
    m_pParentWnd->ScreenToClient(m_rectClientAreaBounds);
    m_pParentWnd->ScreenToClient(m_rectOuterDockArea);

    // Auto-hide panes that are slid out stand against the old outer edge, so they are hidden at
    // once when it moves.
    if (rectOuterOld != m_rectOuterDockArea && !m_lstAutoHideSliders.IsEmpty()) {
        HideAutoHideBars(nullptr, TRUE);
    }

    // Every strip's start offset goes back to 0 and is computed again, so a strip that no longer
    // meets a neighbour loses its offset.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObj = m_lstControlBars.GetNext(pos);
        if (pObj->IsKindOf(RUNTIME_CLASS(CKtvPAutoHideDockBar))) {
            static_cast<CKtvPAutoHideDockBar*>(pObj)->m_nOffsetStart = 0;
        }
    }
    SetAutoHideDockBarOffsets();

    // Only a batch opened here is ended here.
    if (bOwnDefer && hdwp != nullptr) {
        ::EndDeferWindowPos(hdwp);
    }
    // Cleared before the second pass, which would otherwise return at once.
    m_bInAdjustLayout = FALSE;
    // Now that the dock bars have their lengths, their rows measure again: a
    // row grown or shrunk by it moves what lies beyond. One more pass does it.
    if (bDockBarLengthChanged && bOwnDefer && !m_bInSecondLayoutPass) {
        m_bInSecondLayoutPass = TRUE;
        AdjustDockingLayout(nullptr);
        m_bInSecondLayoutPass = FALSE;
    }
}
// The smaller of the configured minimum and half the work area of the monitor nearest the frame's
// centre; the whole screen is used without a frame window or when the monitor cannot be read.
// Example: 320x200 on a 600x360 work area gives (300,180).
CSize CKtvPDockManager::GetMinDocumentArea() const
{
    CRect rectScreen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr) {
        CRect rectFrame;
        m_pParentWnd->GetWindowRect(rectFrame);
        MONITORINFO mi{};
        mi.cbSize = sizeof(MONITORINFO);
        if (::GetMonitorInfo(::MonitorFromPoint(rectFrame.CenterPoint(), MONITOR_DEFAULTTONEAREST), &mi)) {
            rectScreen = mi.rcWork;
        }
    }
    return CSize(std::min((int)m_sizeMinDocumentArea.cx, (int)rectScreen.Width() / 2),
                 std::min((int)m_sizeMinDocumentArea.cy, (int)rectScreen.Height() / 2));
}

// The thickness a column of docked panes needs at least: its panes' minimum
// and its slider.
static int MinThickness(CKtvPSlider* pSlider, BOOL bHorizontal)
{
    // Without a container manager only the slider's own width counts.
    CSize sizeMin(0, 0);
    if (CKtvPBarContainerManager* pManager = pSlider->GetContainerManager()) {
        pManager->GetMinSize(sizeMin);
    }
    return (bHorizontal ? sizeMin.cy : sizeMin.cx) + pSlider->GetWidth();
}

// How thick a column of docked panes would be with room enough: as it is, or
// as it was before a frame too small cut it.
static int WantedThickness(CKtvPSlider* pSlider, BOOL bHorizontal)
{
    // A remembered thickness of 0 lets the current one win.
    const CSize sizeFixed = pSlider->CalcFixedLayout(FALSE, bHorizontal);
    return std::max((int)(bHorizontal ? sizeFixed.cy : sizeFixed.cx), pSlider->GetWantedThickness());
}

// How thick a column of docked panes may be, so that the document area keeps
// its minimum beside it and the columns laid out after it on the same axis
// (from posNext on) their share: where all cannot have what they want, each
// has the same part of it, and never less than its minimum (a frame too small
// for the panes' minimums cuts the document area).
int CKtvPDockManager::RoomForPanes(CKtvPSlider* pSlider, int nWanted, POSITION posNext, const CRect& rectRemaining,
                                   BOOL bHorizontal)
{
    // Example: remaining width 1000, document minimum 320, so room 680; this column wants 400 and
    // one later column 400: 800 exceeds 680, so the share is 400*680/800 = 340, then capped by
    // room minus the others' minimums and raised to this column's own minimum.
    const CSize sizeDocument = GetMinDocumentArea();
    const int nRoom = (bHorizontal ? rectRemaining.Height() : rectRemaining.Width()) -
                      (bHorizontal ? sizeDocument.cy : sizeDocument.cx);
    int nOthersMin = 0;
    int nOthersWanted = 0;
    int nKept = 0;  // what the column kept at its size takes, when it is laid out later
    // Only default, not auto-hide, shown columns on the same axis, from posNext on, count.
    for (POSITION pos = posNext; pos != nullptr;) {
        auto* pOther = DYNAMIC_DOWNCAST(CKtvPSlider, m_lstControlBars.GetNext(pos));
        if (pOther != nullptr && pOther->IsDefault() && !pOther->IsAutoHideMode() &&
            IsWindowVisibleStyle(pOther) && pOther->IsHorizontal() == bHorizontal) {
            nOthersMin += MinThickness(pOther, bHorizontal);
            // The kept column's thickness comes off the room before sharing; it is not scaled
            // itself.
            if (pOther == m_pKeptSlider) {
                nKept = WantedThickness(pOther, bHorizontal);
            } else {
                nOthersWanted += WantedThickness(pOther, bHorizontal);
            }
        }
    }
    int nShare = nWanted;
    const int nShared = nRoom - nKept;
    // The kept column gets what it wants; the product uses long long so large sizes do not
    // overflow.
    if (pSlider != m_pKeptSlider && nWanted + nOthersWanted > nShared) {
        // With no room to share, the share is 0, which the last line raises to the minimum.
        nShare = nShared <= 0 ? 0 : (int)((long long)nWanted * nShared / (nWanted + nOthersWanted));
    }
    // Leaves later columns their minimums; the result may drop below this column's minimum, which
    // the next line restores.
    nShare = std::min(nShare, nRoom - nOthersMin);
    return std::max(nShare, MinThickness(pSlider, bHorizontal));
}

// How thick a column of panes is: its slider and the panes beside it, the
// hidden ones too.
static int ColumnThickness(CKtvPSlider* pSlider)
{
    // The union of the slider and its root container's rectangle, measured across the side.
    const BOOL bHorizontal = pSlider->IsHorizontal();
    CRect rect;
    pSlider->GetWindowRect(rect);
    CKtvPBarContainerManager* pManager = pSlider->GetContainerManager();
    if (CKtvPBarContainer* pRoot = pManager != nullptr ? pManager->GetRootContainer() : nullptr) {
        CRect rectPanes;
        pRoot->GetWindowRect(rectPanes, TRUE);
        if (!rectPanes.IsRectEmpty()) {
            rect.UnionRect(rect, rectPanes);
        }
    }
    return bHorizontal ? rect.Height() : rect.Width();
}

// For each shown default column not in auto-hide mode, adds what it wants beyond its present
// thickness: horizontal columns to cy, vertical to cx. Example: wanting 250 with 180 adds 70.
CSize CKtvPDockManager::OwedRoom()
{
    CSize sizeOwed(0, 0);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = DYNAMIC_DOWNCAST(CKtvPSlider, m_lstControlBars.GetNext(pos));
        if (pSlider == nullptr || !pSlider->IsDefault() || pSlider->IsAutoHideMode() ||
            !IsWindowVisibleStyle(pSlider)) {
            continue;
        }
        const int nLacking = pSlider->GetWantedThickness() - ColumnThickness(pSlider);
        if (nLacking > 0) {
            (pSlider->IsHorizontal() ? sizeOwed.cy : sizeOwed.cx) += nLacking;
        }
    }
    return sizeOwed;
}

// A hidden column is not laid out: its slider and panes are moved where a
// column that much thicker would have them, from the frame's edge it is
// docked at, each window's place kept to be put back.
void CKtvPDockManager::GrowHiddenColumn(CKtvPSlider* pSlider, int nBy)
{
    // The slider first, then every pane of its layout that has a window.
    std::vector<CWnd*> windows{pSlider};
    if (CKtvPBarContainerManager* pManager = pSlider->GetContainerManager()) {
        const CObList& bars = pManager->GetControlBars();
        for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
            if (auto* pBar = DYNAMIC_DOWNCAST(CWnd, bars.GetNext(pos)); pBar != nullptr && pBar->GetSafeHwnd()) {
                windows.push_back(pBar);
            }
        }
    }
    const DWORD dwAlignment = pSlider->GetCurrentAlignment();
    for (CWnd* pWnd : windows) {
        CRect rect;
        pWnd->GetWindowRect(rect);
        if (CWnd* pParent = pWnd->GetParent()) {
            pParent->ScreenToClient(rect);
        }
        // Each window's place is kept before it moves, for TakeOwedRoomBack.
        m_placesBeforeOwedRoom.emplace_back(pWnd->GetSafeHwnd(), rect);
        // The slider lies on the column's inner edge and moves with it; the panes grow to it.
        CRect rectGrown = rect;
        // GrowTowardsDocuments moves only the inner edge, so just one of the four edge differences
        // is non-zero.
        GrowTowardsDocuments(rectGrown, dwAlignment, nBy);
        if (pWnd == pSlider) {
            // Only one edge moved: the slider goes the same way, its size kept.
            rect.OffsetRect(rectGrown.left - rect.left + rectGrown.right - rect.right,
                            rectGrown.top - rect.top + rectGrown.bottom - rect.bottom);
        } else {
            rect = rectGrown;
        }
        // Hidden, it draws nothing; one shown meanwhile is drawn where it goes.
        ::SetWindowPos(pWnd->GetSafeHwnd(), nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Moves the side's inner edge toward the document area by nBy; an alignment without a side bit
// leaves the rectangle as it was.
void CKtvPDockManager::GrowTowardsDocuments(CRect& rect, DWORD dwAlignment, int nBy)
{
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        rect.right += nBy;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left -= nBy;
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom += nBy;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top -= nBy;
        break;
    default:
        break;
    }
}

// Hidden columns, which the layout skips, are grown by hand; then up to three layouts give the
// shown columns what they are owed. TRUE when anything was given.
BOOL CKtvPDockManager::GiveOwedRoom()
{
    BOOL bGiven = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = DYNAMIC_DOWNCAST(CKtvPSlider, m_lstControlBars.GetNext(pos));
        if (pSlider != nullptr && pSlider->IsDefault() && !pSlider->IsAutoHideMode() &&
            !IsWindowVisibleStyle(pSlider) && pSlider->GetWantedThickness() > ColumnThickness(pSlider)) {
            GrowHiddenColumn(pSlider, pSlider->GetWantedThickness() - ColumnThickness(pSlider));
            bGiven = TRUE;
        }
    }
    // A column's minimum may have taken room from the others: a few passes settle it.
    for (int nPass = 0; nPass < 3; nPass++) {
        const CSize sizeOwed = OwedRoom();
        if (sizeOwed == CSize(0, 0)) {
            break;
        }
        // Accumulates; AdjustDockingLayout adds it after the last dock bar.
        m_sizeOwedRoom += sizeOwed;
        AdjustDockingLayout(nullptr);
        bGiven = TRUE;
    }
    return bGiven;
}

// Puts back each moved window that still exists, clears the owed room and lays the frame out
// again.
void CKtvPDockManager::TakeOwedRoomBack()
{
    for (const auto& [hWnd, rect] : m_placesBeforeOwedRoom) {
        if (::IsWindow(hWnd)) {
            // The column may be shown by now: each window is drawn back at its place.
            ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    m_placesBeforeOwedRoom.clear();
    m_sizeOwedRoom = CSize(0, 0);
    AdjustDockingLayout(nullptr);
}

// Every slider forgets its remembered thickness, so WantedThickness falls back to the current one.
void CKtvPDockManager::ForgetOwedPaneSizes()
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (auto* pSlider = DYNAMIC_DOWNCAST(CKtvPSlider, m_lstControlBars.GetNext(pos))) {
            pSlider->SetWantedThickness(0);
        }
    }
}

// Runs as a floating frame moves; TRUE lets it keep moving, and the dock calls' results are
// returned as they are. Holding Ctrl, or a frame of another kind, never docks.
BOOL CKtvPDockManager::OnMoveMiniFrame(CWnd* pFrame)
{
    if (::GetKeyState(VK_CONTROL) < 0 || pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd))) {
        return TRUE;
    }
    auto* pMiniFrame = static_cast<CKtvPMiniFrameWnd*>(pFrame);

    CRect rectFrame;
    pMiniFrame->GetWindowRect(rectFrame);
    const int nCaption = pMiniFrame->GetCaptionHeight();
    const CRect rectMargins(nCaption, nCaption, nCaption, nCaption);
    CRect rectKept = rectFrame;
    // Keeps the frame inside the work area with a margin of one caption height on each side; only
    // its position changes.
    globalUtils.AdjustRectToWorkArea(rectKept, &rectMargins);
    if (rectKept != rectFrame) {
        CPoint ptTopLeft = rectKept.TopLeft();
        // A child-style frame is placed in its parent's client coordinates.
        if (CWnd* pParent = pMiniFrame->GetParent(); pParent != nullptr && (pMiniFrame->GetStyle() & WS_CHILD) != 0) {
            pParent->ScreenToClient(&ptTopLeft);
        }
        pMiniFrame->CWnd::SetWindowPos(nullptr, ptTopLeft.x, ptTopLeft.y, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    CWnd* pBarWnd = pMiniFrame->GetControlBar();
    CKtvPControlBar* pBar = pBarWnd != nullptr && pBarWnd->IsKindOf(RUNTIME_CLASS(CKtvPControlBar))
                                ? static_cast<CKtvPControlBar*>(pBarWnd)
                                : nullptr;

    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    // Frames without a control bar, and multi-float docking panes, may join another multi frame of
    // the same parent frame.
    if (pBar == nullptr || ((pBar->GetBarStyle() & CBRS_FLOAT_MULTI) != 0 &&
                            pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)))) {
        CKtvPMiniFrameWnd* pOther = FindMiniFrameAtPoint(ptCursor, pMiniFrame, TRUE);
        if (pOther != nullptr && pOther->GetParentFrameHwnd() == pMiniFrame->GetParentFrameHwnd()) {
            auto* pMulti = static_cast<CKtvPMultiMiniFrameWnd*>(pOther);
            // A different frame under the cursor restarts the wait; once the same one has stayed
            // longer than the docking delay, the wait is cleared and this frame docks into it.
            if (m_pDockWaitMultiFrame != pMulti) {
                // Another frame under the cursor starts the wait again.
                m_pDockWaitMultiFrame = pMulti;
                m_clkDockWaitStart = (clock_t)::GetTickCount();
            } else if ((clock_t)::GetTickCount() - m_clkDockWaitStart > m_nDockingBarDockDelay) {
                m_pDockWaitMultiFrame = nullptr;
                m_pDockWaitTarget = nullptr;
                m_nDockWaitStatus = KTVP_CS_NOTHING;
                m_clkDockWaitStart = 0;
                return pMulti->DockMiniFrame(pMiniFrame, KTVP_DM_MOUSE);
            }
            // Still waiting: the test repeats on the next move.
            return TRUE;
        }
        // Not over such a frame: that wait is forgotten.
        m_pDockWaitMultiFrame = nullptr;
    }

    if (pBar == nullptr || pBar->GetEnabledAlignment() == 0) {
        return TRUE;
    }

    CWnd* pTargetWnd = nullptr;
    // A toolbar answers near a dock bar or not; a docking bar answers its docking status.
    int nStatus = pBar->GetDockTargetAtCursor(m_nDockSensitivity, pTargetWnd);
    // Toolbars dock at once with any status other than nothing.
    if (!pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) && nStatus != KTVP_CS_NOTHING) {
        nStatus = KTVP_CS_DOCK_IMMEDIATELY;
    }
    auto* pTarget = static_cast<CKtvPBaseControlBar*>(pTargetWnd);
    // A bar never docks onto itself.
    if (pTarget == pBar) {
        nStatus = KTVP_CS_NOTHING;
    }
    // The delay by target: a dock bar uses the toolbar delay, a docking pane or a pending dock
    // with no target the docking delay; -1 means no wait.
    int nDelay = -1;
    if (pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CKtvPDockBar))) {
        nDelay = m_nToolbarDockDelay;
    } else if ((pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) ||
               (pTarget == nullptr && nStatus == KTVP_CS_DELAY_DOCK)) {
        nDelay = m_nDockingBarDockDelay;
    }
    if (nDelay >= 0) {
        // A new target or status restarts the clock and sets the frame's docking timer to the
        // delay.
        if (pTarget != m_pDockWaitTarget || nStatus != m_nDockWaitStatus) {
            m_pDockWaitTarget = pTarget;
            m_nDockWaitStatus = nStatus;
            m_clkDockWaitStart = (clock_t)::GetTickCount();
            pMiniFrame->SetDockingTimer((UINT)nDelay);
        }
        // Example: a toolbar reaching a dock bar at tick 1000 waits at 1150 (150 < 200) and goes
        // on at 1210.
        if ((clock_t)::GetTickCount() - m_clkDockWaitStart < nDelay) {
            return TRUE;
        }
    }

    // The wait is cleared on every path below.
    m_pDockWaitTarget = nullptr;
    m_nDockWaitStatus = KTVP_CS_NOTHING;
    m_clkDockWaitStart = 0;
    pMiniFrame->KillDockingTimer();
    if (nStatus == KTVP_CS_DOCK_IMMEDIATELY && pTarget != nullptr) {
        // The frame is told of no pending dock first; a successful mouse dock returns FALSE so the
        // move stops.
        pMiniFrame->DockWithStatus(KTVP_CS_NOTHING, nullptr, KTVP_DM_MOUSE);
        return !pBar->DockByMouse(pTarget);
    }
    // The floating frame numbers its pending states from its own 1 (beside) and 2 (into a tab).
    if (nStatus == KTVP_CS_DELAY_DOCK || nStatus == KTVP_CS_DELAY_DOCK_TO_TAB) {
        const BOOL bKeepMoving = pMiniFrame->DockWithStatus(nStatus - 1, pTarget, KTVP_DM_MOUSE);
        // A tab dock that ends the move needs the frame laid out again.
        if (nStatus == KTVP_CS_DELAY_DOCK_TO_TAB && !bKeepMoving) {
            AdjustDockingLayout(nullptr);
        }
        return bKeepMoving;
    }
    // Other statuses go to the frame as nothing, with the target.
    return pMiniFrame->DockWithStatus(KTVP_CS_NOTHING, pTarget, KTVP_DM_MOUSE);
}
// Hiding twice or showing twice returns FALSE and does nothing. The flag is set before hiding
// because HideBarsInList reads it to decide what to spare.
BOOL CKtvPDockManager::ShowControlBars(BOOL bShow)
{
    if (!bShow) {
        if (m_bHideAllBars) {
            return FALSE;
        }
        m_lstHiddenBars.RemoveAll();
        m_lstHiddenInPlace.RemoveAll();
        m_bHideAllBars = TRUE;
        HideBarsInList(m_lstAutoHideSliders);
        HideBarsInList(m_lstControlBars);
    } else {
        if (!m_bHideAllBars) {
            return FALSE;
        }
        m_bHideAllBars = FALSE;
        ShowHiddenBars(SW_SHOW);
    }
    AdjustDockingLayout(nullptr);
    return TRUE;
}
// On deactivation, shown floating frames are hidden: in a frame other than an MDI child only those
// holding a toolbar. Each handle is recorded once; activation shows them again without activating.
void CKtvPDockManager::OnActivateFrame(BOOL bActivate)
{
    if (!bActivate) {
        const BOOL bToolbarsOnly = m_pParentWnd == nullptr || !m_pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd));
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
            auto* pFrame = static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
            if (!IsWindowVisibleStyle(pFrame)) {
                continue;
            }
            if (bToolbarsOnly) {
                CWnd* pBar = pFrame->GetControlBar();
                if (pBar == nullptr || !pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseToolBar))) {
                    continue;
                }
            }
            pFrame->ShowWindow(SW_HIDE);
            if (m_lstFramesHiddenOnDeactivate.Find(pFrame->GetSafeHwnd()) == nullptr) {
                m_lstFramesHiddenOnDeactivate.AddTail(pFrame->GetSafeHwnd());
            }
        }
        return;
    }
    for (POSITION pos = m_lstFramesHiddenOnDeactivate.GetHeadPosition(); pos != nullptr;) {
        const HWND hWnd = m_lstFramesHiddenOnDeactivate.GetNext(pos);
        if (!::IsWindow(hWnd)) {
            continue;
        }
        // Only windows with a permanent object, still mini frames holding bars, are shown again.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd)) &&
            static_cast<CKtvPMiniFrameWnd*>(pWnd)->GetControlBarCount() > 0) {
            pWnd->ShowWindow(SW_SHOWNOACTIVATE);
        }
    }
    // The list is cleared even for frames that were not shown.
    m_lstFramesHiddenOnDeactivate.RemoveAll();
}

// Cuts a docked rectangle to the allowed percent of the client bounds; TRUE only when it cut.
// Example: 50 percent of a 600-high client gives 300, so a 400-high top rectangle ends 300 high; a
// 250-high one returns FALSE unchanged.
BOOL CKtvPDockManager::AdjustRectToClientArea(CRect& rectResult, DWORD dwAlignment)
{
    const int nPercent = globalData.m_nMaxDockedSizePercent;
    if ((dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0) {
        const int nLimit = nPercent * m_rectClientAreaBounds.Height() / 100;
        if (rectResult.Height() < nLimit) {
            return FALSE;
        }
        if ((dwAlignment & CBRS_ALIGN_TOP) != 0) {
            rectResult.bottom = rectResult.top + nLimit;
        } else {
            rectResult.top = rectResult.bottom - nLimit;
        }
        return TRUE;
    }
    if ((dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0) {
        const int nLimit = nPercent * m_rectClientAreaBounds.Width() / 100;
        if (rectResult.Width() < nLimit) {
            return FALSE;
        }
        if ((dwAlignment & CBRS_ALIGN_LEFT) != 0) {
            rectResult.right = rectResult.left + nLimit;
        } else {
            rectResult.left = rectResult.right - nLimit;
        }
        return TRUE;
    }
    return FALSE;
}

// Only stores the frame; dock bars come from EnableDocking and EnableAutoHideBars.
BOOL CKtvPDockManager::Create(CFrameWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    return TRUE;
}

BOOL CKtvPDockManager::EnableDocking(DWORD dwStyle) { return EnableSides(dwStyle, FALSE); }
BOOL CKtvPDockManager::EnableAutoHideBars(DWORD dwStyle) { return EnableSides(dwStyle, TRUE); }

// Sides are added top, bottom, left, right, so top and bottom dock bars come first in the list and
// take the full width. A side already present is skipped; on failure the sides added before stay.
BOOL CKtvPDockManager::EnableSides(DWORD dwStyle, BOOL bAutoHide)
{
    static const DWORD sides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    // The mask of the kind being enabled, updated per side added.
    DWORD& dwPresent = bAutoHide ? m_dwAutoHideSides : m_dwDockBarSides;
    for (DWORD dwSide : sides) {
        if ((dwStyle & dwSide) != 0 && (dwPresent & dwSide) == 0) {
            if (!AddDockBar(dwSide, bAutoHide)) {
                return FALSE;
            }
            dwPresent |= dwSide;
        }
    }
    AdjustDockingLayout(nullptr);
    return TRUE;
}
// Creates the dock bar from its runtime class with an empty rectangle on the frame and appends it;
// a failed Create deletes the object.
BOOL CKtvPDockManager::AddDockBar(DWORD dwAlignment, BOOL bAutoHide)
{
    CRuntimeClass* pClass = bAutoHide ? RUNTIME_CLASS(CKtvPAutoHideDockBar) : RUNTIME_CLASS(CKtvPDockBar);
    auto* pDockBar = static_cast<CKtvPDockBar*>(pClass->CreateObject());
    if (pDockBar == nullptr) {
        return FALSE;
    }
    if (!pDockBar->Create(dwAlignment, CRect(0, 0, 0, 0), m_pParentWnd, 0)) {
        delete pDockBar;
        return FALSE;
    }
    m_lstControlBars.AddTail(pDockBar);
    return TRUE;
}

// A bar already in the chosen list, or null, is refused. It goes to the tail, to the head, or
// before the first bar that allows insertion or a column's slider. Only the tail and head paths
// set the bar's dock site here.
BOOL CKtvPDockManager::AddControlBar(CKtvPBaseControlBar* pWnd, BOOL bTail, BOOL bAutoHide, BOOL bInsertForOuterEdge)
{
    CObList& list = bAutoHide ? m_lstAutoHideSliders : m_lstControlBars;
    if (pWnd == nullptr || list.Find(pWnd) != nullptr) {
        return FALSE;
    }
    if (bTail) {
        list.AddTail(pWnd);
    } else if (bInsertForOuterEdge) {
        // The outer edge lies outside every column of docked panes, those of
        // panes that cannot float too: the outline of a drop there shows it so.
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) {
            CKtvPBaseControlBar* pListed = BarAt(list, pos);
            if (pListed->AllowsInsertBefore() || IsDefaultSlider(pListed)) {
                list.InsertBefore(pos, pWnd);
                return TRUE;
            }
        }
        list.AddTail(pWnd);
        return TRUE;
    } else {
        list.AddHead(pWnd);
    }
    pWnd->m_pDockSite = m_pParentWnd;
    return TRUE;
}

// Refused when the bar is already listed or the target is not; the dock site is not set here.
BOOL CKtvPDockManager::InsertControlBar(CKtvPBaseControlBar* pControlBar, CKtvPBaseControlBar* pTarget, BOOL bAfter)
{
    if (m_lstControlBars.Find(pControlBar) != nullptr) {
        return FALSE;
    }
    POSITION pos = m_lstControlBars.Find(pTarget);
    if (pos == nullptr) {
        return FALSE;
    }
    if (bAfter) {
        m_lstControlBars.InsertAfter(pos, pControlBar);
    } else {
        m_lstControlBars.InsertBefore(pos, pControlBar);
    }
    return TRUE;
}

// Both checks come before removal, so a refusal leaves the list unchanged. Without a target the
// bar goes before the first bar allowing insertion or a column's slider, else to the tail.
BOOL CKtvPDockManager::MoveControlBarAfter(CKtvPBaseControlBar* pBar, CKtvPBaseControlBar* pTarget)
{
    POSITION pos = m_lstControlBars.Find(pBar);
    if (pos == nullptr || pBar == pTarget || (pTarget != nullptr && m_lstControlBars.Find(pTarget) == nullptr)) {
        return FALSE;
    }
    m_lstControlBars.RemoveAt(pos);
    if (pTarget != nullptr) {
        m_lstControlBars.InsertAfter(m_lstControlBars.Find(pTarget), pBar);
        return TRUE;
    }
    for (POSITION posAt = m_lstControlBars.GetHeadPosition(); posAt != nullptr; m_lstControlBars.GetNext(posAt)) {
        CKtvPBaseControlBar* pListed = BarAt(m_lstControlBars, posAt);
        if (pListed->AllowsInsertBefore() || IsDefaultSlider(pListed)) {
            m_lstControlBars.InsertBefore(posAt, pBar);
            return TRUE;
        }
    }
    m_lstControlBars.AddTail(pBar);
    return TRUE;
}

// The bar is taken from one list if there, the kept slider is released if it is this bar, and
// destruction and layout follow on request.
void CKtvPDockManager::RemoveControlBarFromDockManager(CKtvPBaseControlBar* pWnd, BOOL bDestroy, BOOL bAdjustLayout,
                                                       BOOL bAutoHide)
{
    CObList& list = bAutoHide ? m_lstAutoHideSliders : m_lstControlBars;
    if (POSITION pos = list.Find(pWnd)) {
        list.RemoveAt(pos);
    }
    if (pWnd == m_pKeptSlider) {
        m_pKeptSlider = nullptr;
    }
    if (bDestroy && pWnd != nullptr) {
        pWnd->DestroyWindow();
    }
    if (bAdjustLayout) {
        AdjustDockingLayout(nullptr);
    }
}

// Needs at least one listed bar. The owed thickness is read before undocking, which takes the pane
// out of its column.
void CKtvPDockManager::DockControlBar(CKtvPBaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (m_lstControlBars.IsEmpty() || pBar == nullptr) {
        return;
    }
    // Docked again where the frame had cut its column (a pane that docked
    // itself when made, docked in its place at start on a small screen): it
    // is still owed what the cut took.
    auto* pWasDocking = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, pBar);
    CKtvPSlider* pWasIn = pWasDocking != nullptr ? pWasDocking->GetDefaultSlider() : nullptr;
    const int nOwed = pWasIn != nullptr && !pWasIn->IsAutoHideMode() ? pWasIn->GetWantedThickness() : 0;
    const BOOL bOwedAcross = pWasIn != nullptr && pWasIn->IsHorizontal();
    pBar->UndockControlBar(TRUE);

    // A bar that neither resizes nor floats is laid out by the frame, so it is just appended.
    if (!pBar->CanBeResized() && !pBar->CanFloat()) {
        AddControlBar(pBar, TRUE);
        return;
    }
    // A fixed-size bar goes to the first dock bar with the given id (0 means any) that both sides
    // accept; none found, nothing happens.
    if (!pBar->IsResizable()) {
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
            CObject* pObj = m_lstControlBars.GetNext(pos);
            if (!pObj->IsKindOf(RUNTIME_CLASS(CKtvPDockBar))) {
                continue;
            }
            auto* pDockBar = static_cast<CKtvPDockBar*>(pObj);
            if ((nDockBarID == 0 || pDockBar->GetDockBarID() == nDockBarID) && pBar->CanBeDocked(pDockBar) &&
                pDockBar->CanAcceptBar(pBar)) {
                if (pBar->DockControlBar(pDockBar, lpRect, KTVP_DM_RECT)) {
                    pBar->InvalidateRect(nullptr);
                    return;
                }
            }
        }
        return;
    }
    // A resizable bar that is not a docking pane is not docked.
    if (!pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
        return;
    }
    auto* pDockingBar = static_cast<CKtvPDockingControlBar*>(pBar);
    DWORD dwAlignment = 0;
    // Id 0 keeps the current side; the four dock bar ids map to a side with its border on the
    // inner edge; any other id, or a side not enabled, returns.
    if (nDockBarID == 0) {
        dwAlignment = pBar->GetCurrentAlignment();
    } else {
        switch (nDockBarID) {
        case AFX_IDW_DOCKBAR_TOP:
            dwAlignment = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            dwAlignment = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            dwAlignment = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            dwAlignment = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
            break;
        default:
            return;
        }
        if ((pBar->GetEnabledAlignment() & dwAlignment) == 0) {
            return;
        }
    }
    pDockingBar->DockToFrameWindow(dwAlignment, lpRect, KTVP_DT_DOCK_LAST, nullptr, -1, FALSE);
    CKtvPSlider* pNowIn = pDockingBar->GetDefaultSlider();
    // The owed size carries over only to a column on the same axis, and only when larger than what
    // it already remembers.
    if (pNowIn != nullptr && pNowIn->IsHorizontal() == bOwedAcross && nOwed > pNowIn->GetWantedThickness()) {
        pNowIn->SetWantedThickness(nOwed);
    }
}

BOOL CKtvPDockManager::DockControlBarLeftOf(CKtvPControlBar* pBarToDock, CKtvPControlBar* pTargetBar)
{
    // Both must be toolbars, and not both docking panes.
    if (pBarToDock == nullptr || pTargetBar == nullptr || !pBarToDock->IsKindOf(RUNTIME_CLASS(CKtvPToolBar)) ||
        !pTargetBar->IsKindOf(RUNTIME_CLASS(CKtvPToolBar)) ||
        (pBarToDock->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) &&
         pTargetBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)))) {
        return FALSE;
    }
    CKtvPDockBar* pDockBar = pTargetBar->GetParentDockBar();
    if (pDockBar == nullptr) {
        // The target is laid out by the frame as a fixed bar (it cannot float, so
        // it is in no dock bar): the new bar goes into the frame's layout just
        // before it, so the frame lays it out and finds it by its id.
        if (pBarToDock == pTargetBar || m_lstControlBars.Find(pTargetBar) == nullptr) {
            return FALSE;
        }
        // Taken out of the list first, since InsertControlBar refuses a bar already listed.
        pBarToDock->UndockControlBar(TRUE);
        if (POSITION pos = m_lstControlBars.Find(pBarToDock)) {
            m_lstControlBars.RemoveAt(pos);
        }
        pBarToDock->m_pDockSite = m_pParentWnd;
        return InsertControlBar(pBarToDock, pTargetBar, FALSE);
    }
    pBarToDock->UndockControlBar(TRUE);
    return pDockBar->DockControlBarLeftOf(pBarToDock, pTargetBar);
}

// The outer dock area is tried first, then its reach rectangle, and the client bounds last, so the
// outer edge wins where both are near. Example: a maximised frame whose outer left lies on the
// screen's left at 0, with sensitivity 15, gets a reach left edge of 15.
BOOL CKtvPDockManager::IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const
{
    if (m_pParentWnd == nullptr) {
        return FALSE;
    }
    CRect rectOuter = m_rectOuterDockArea;
    m_pParentWnd->ClientToScreen(rectOuter);
    // The pointer cannot pass an edge that lies at the screen's edge (a
    // maximised frame's): there the strip just inside stands for outside.
    CRect rectScreen;
    ::GetWindowRect(::GetDesktopWindow(), rectScreen);
    CRect rectReach = rectOuter;
    rectReach.left += rectReach.left <= rectScreen.left ? m_nDockSensitivity : 0;
    rectReach.top += rectReach.top <= rectScreen.top ? m_nDockSensitivity : 0;
    rectReach.right -= rectReach.right >= rectScreen.right ? m_nDockSensitivity : 0;
    rectReach.bottom -= rectReach.bottom >= rectScreen.bottom ? m_nDockSensitivity : 0;
    // Each rectangle is tried in turn against the enabled sides only.
    for (const CRect& rect : {rectOuter, rectReach}) {
        if (globalUtils.CheckAlignment(point, nullptr, m_nDockSensitivity, TRUE, dwBarAlignment, m_dwDockBarSides,
                                       rect)) {
            bOuterEdge = TRUE;
            return TRUE;
        }
    }
    CRect rectInner = m_rectClientAreaBounds;
    m_pParentWnd->ClientToScreen(rectInner);
    if (globalUtils.CheckAlignment(point, nullptr, m_nDockSensitivity, FALSE, dwBarAlignment, m_dwDockBarSides,
                                   rectInner)) {
        bOuterEdge = FALSE;
        return TRUE;
    }
    return FALSE;
}

// Leaves an empty rectangle when nothing would dock. Order: a multi frame under the pointer, a tab
// on a one-pane frame's caption, a column under the pointer, then a frame edge.
void CKtvPDockManager::CalcExpectedDockedRect(CWnd* pWndToDock, CPoint ptMouse, CRect& rectResult, BOOL& bDrawTab,
                                              CKtvPDockingControlBar** ppTargetBar)
{
    rectResult.SetRectEmpty();
    bDrawTab = FALSE;
    // No pane is the target until one is found here: an outline along the
    // frame's edge must not drop the pane beside the pane it passed before.
    if (ppTargetBar != nullptr) {
        *ppTargetBar = nullptr;
    }
    if (::GetKeyState(VK_CONTROL) < 0 || pWndToDock == nullptr) {
        return;
    }
    // The dragged window's own frame is excluded from the search.
    if (CKtvPMiniFrameWnd* pMulti = FindMiniFrameAtPoint(ptMouse, pWndToDock, TRUE)) {
        pMulti->CalcExpectedDockedRect(pWndToDock, ptMouse, rectResult, bDrawTab, ppTargetBar);
        if (!rectResult.IsRectEmpty()) {
            return;
        }
        // A docked pane over the caption of a frame that shows one pane
        // joins that pane's tabs when let go: the outline shows the tab.
        auto* pTab = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, CaptionTabTarget(ptMouse, pWndToDock));
        auto* pDraggedBar = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, pWndToDock);
        if (pTab != nullptr && pDraggedBar != nullptr && pTab->CanBeAttached() && pDraggedBar->CanBeAttached() &&
            pTab->CanAcceptBar(pDraggedBar)) {
            bDrawTab = TRUE;
            if (ppTargetBar != nullptr) {
                *ppTargetBar = pTab;
            }
            return;
        }
    }

    // The dragged bar is never its own target.
    const CKtvPBaseControlBar* pIgnore = pWndToDock->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))
                                             ? static_cast<CKtvPBaseControlBar*>(pWndToDock)
                                             : nullptr;
    CKtvPBaseControlBar* pUnder = ControlBarFromPoint(ptMouse, m_nDockSensitivity, TRUE,
                                                      RUNTIME_CLASS(CKtvPDockingControlBar), TRUE, pIgnore);
    CWnd* pDragged = pWndToDock->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd))
                         ? static_cast<CKtvPMiniFrameWnd*>(pWndToDock)->GetControlBar()
                         : pWndToDock;
    DWORD dwAlignment = 0;
    BOOL bOuterEdge = FALSE;
    // Over a pane that takes nothing, near a frame edge, the pane is ignored and the edge gets the
    // drop.
    const BOOL bBeside = pUnder != nullptr && pDragged != nullptr &&
                         pDragged->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar)) &&
                         TakesNothingDropped(pUnder, static_cast<CKtvPBaseControlBar*>(pDragged));
    if (bBeside && IsPointNearDockBar(ptMouse, dwAlignment, bOuterEdge)) {
        pUnder = nullptr;
    }
    if (pUnder != nullptr) {
        auto* pDockingBar = static_cast<CKtvPDockingControlBar*>(pUnder);
        if (CKtvPSlider* pSlider = pDockingBar->GetDefaultSlider()) {
            // A column whose pane refuses the dragged frame shows no outline.
            if (!bBeside && pWndToDock->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd)) &&
                !pDockingBar->CanAcceptMiniFrame(static_cast<CKtvPMiniFrameWnd*>(pWndToDock))) {
                return;
            }
            if (CKtvPBarContainerManager* pManager = pSlider->GetContainerManager()) {
                // The column's layout computes the outline and target.
                globalUtils.CalcExpectedDockedRect(*pManager, pWndToDock, ptMouse, rectResult, bDrawTab,
                                                   ppTargetBar);
            }
            return;
        }
    }

    if (!IsPointNearDockBar(ptMouse, dwAlignment, bOuterEdge)) {
        return;
    }
    CWnd* pBarWnd = pWndToDock;
    if (pWndToDock->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd))) {
        pBarWnd = static_cast<CKtvPMiniFrameWnd*>(pWndToDock)->GetControlBar();
    }
    // The edge's side must be enabled for the dragged bar.
    if (pBarWnd == nullptr || !pBarWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar)) ||
        (static_cast<CKtvPBaseControlBar*>(pBarWnd)->GetEnabledAlignment() & dwAlignment) == 0) {
        return;
    }
    CRect rectWindow;
    pWndToDock->GetWindowRect(rectWindow);
    if (pBarWnd->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
        // A docking pane fits its rectangle to the side before the outline takes its thickness.
        static_cast<CKtvPDockingControlBar*>(pBarWnd)->FitAcrossSide(rectWindow, dwAlignment);
    }
    // The outline spans the edge's whole length with the dragged window's thickness across it, at
    // the outer or the inner edge.
    CRect rect = bOuterEdge ? m_rectOuterDockArea : m_rectClientAreaBounds;
    switch (dwAlignment) {
    case CBRS_ALIGN_LEFT:
        rect.right = rect.left + rectWindow.Width();
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = rect.right - rectWindow.Width();
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top + rectWindow.Height();
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom - rectWindow.Height();
        break;
    default:
        return;
    }
    // Capped by the allowed percent, then turned into screen coordinates.
    AdjustRectToClientArea(rect, dwAlignment);
    m_pParentWnd->ClientToScreen(rect);
    rectResult = rect;
}

// The strip is found from the tail and must be an auto-hide dock bar; with no toolbar given, one
// is created, the strip shown and the toolbar docked there. The pane's slider joins the auto-hide
// list and is placed inside the outer area.
CKtvPAutoHideToolBar* CKtvPDockManager::AddAutoHideToolbar(CKtvPDockingControlBar* pBar,
                                                           CKtvPAutoHideToolBar* pCurrAutoHideToolBar)
{
    CKtvPDockBar* pStrip = FindDockBar(pBar->GetCurrentAlignment(), FALSE);
    if (pStrip == nullptr || !pStrip->IsKindOf(RUNTIME_CLASS(CKtvPAutoHideDockBar))) {
        return nullptr;
    }
    CKtvPAutoHideToolBar* pToolbar = pCurrAutoHideToolBar;
    if (pToolbar == nullptr) {
        pToolbar = new CKtvPAutoHideToolBar;
        if (!pToolbar->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pParentWnd, 1, 0)) {
            delete pToolbar;
            return nullptr;
        }
    }
    pToolbar->EnableDocking(CBRS_ALIGN_ANY);
    pToolbar->AddAutoHideWindow(pBar, pBar->GetCurrentAlignment());
    if (pCurrAutoHideToolBar == nullptr) {
        if ((pStrip->GetStyle() & WS_VISIBLE) == 0) {
            pStrip->ShowWindow(SW_SHOW);
        }
        pToolbar->DockControlBar(pStrip, nullptr, KTVP_DM_RECT);
    }
    AdjustDockingLayout(nullptr);
    CKtvPSlider* pSlider = pBar->GetDefaultSlider();
    if (pSlider != nullptr) {
        // A slider already in the auto-hide list is refused quietly.
        AddControlBar(pSlider, TRUE, TRUE);
        AlignAutoHideBar(pSlider, TRUE);
        pSlider->BringWindowToTop();
    }
    pBar->BringWindowToTop();
    return pToolbar;
}

// Slides back every shown auto-hide pane except the excluded one, animated unless bImmediately.
void CKtvPDockManager::HideAutoHideBars(CKtvPDockingControlBar* pBarToExclude, BOOL bImmediately)
{
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(m_lstAutoHideSliders.GetNext(pos));
        CKtvPBaseControlBar* pBar = pSlider->GetFirstControlBar();
        if (pBar == nullptr || pBar == pBarToExclude || !IsWindowVisibleStyle(pBar) ||
            !pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
            continue;
        }
        static_cast<CKtvPDockingControlBar*>(pBar)->Slide(FALSE, !bImmediately);
    }
}

// The auto-hide panes whose recent record names this group, sorted by their saved tab index; the
// stable sort keeps list order for equal indices, and a null group gives none.
std::vector<std::pair<int, CKtvPDockingControlBar*>>
CKtvPDockManager::GetBarsPinnedFrom(const CKtvPDockingControlBar* pGroup) const
{
    std::vector<std::pair<int, CKtvPDockingControlBar*>> pinned;
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr && pGroup != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(m_lstAutoHideSliders.GetNext(pos));
        auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(pSlider->GetFirstControlBar());
        if (pBar == nullptr || !pBar->IsAutoHideMode()) {
            continue;
        }
        const CKtvPRecentLayoutRecord& record = pBar->GetRecentDockInfo().GetRecord(TRUE);
        if (record.GetTabbedBar() == pGroup) {
            pinned.emplace_back(record.m_nTabIndex, pBar);
        }
    }
    std::stable_sort(pinned.begin(), pinned.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return pinned;
}

// A press inside the frame, but outside the auto-hide strips and their buttons, slides back each
// shown auto-hide pane other than the pressed one, unless blocked or already hiding.
void CKtvPDockManager::OnPressInFrame(HWND hwndPressed)
{
    const HWND hwndSite = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (m_lstAutoHideSliders.IsEmpty() || hwndPressed == nullptr || hwndSite == nullptr ||
        (hwndPressed != hwndSite && !::IsChild(hwndSite, hwndPressed))) {
        return;
    }
    // The strips' buttons slide their bars out and back themselves.
    for (CWnd* pWnd = CWnd::FromHandle(hwndPressed); pWnd != nullptr && pWnd->GetSafeHwnd() != hwndSite;
         pWnd = pWnd->GetParent()) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPAutoHideToolBar)) || pWnd->IsKindOf(RUNTIME_CLASS(CKtvPAutoHideDockBar))) {
            return;
        }
    }
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(m_lstAutoHideSliders.GetNext(pos));
        CKtvPBaseControlBar* pBar = pSlider->GetFirstControlBar();
        if (pBar == nullptr || !IsWindowVisibleStyle(pBar) || !pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
            continue;
        }
        const HWND hwndBar = pBar->GetSafeHwnd();
        // A press inside the pane or on its slider keeps it out.
        if (hwndPressed == hwndBar || ::IsChild(hwndBar, hwndPressed) || hwndPressed == pSlider->GetSafeHwnd()) {
            continue;
        }
        auto* pDockingBar = static_cast<CKtvPDockingControlBar*>(pBar);
        if (pDockingBar->IsAutoHideMode() && !pDockingBar->IsAutoHideBlocked() &&
            !(pDockingBar->IsSliding() && pDockingBar->IsHiding())) {
            pDockingBar->Slide(FALSE, TRUE);
        }
    }
}

// Shown, the slider gets its fixed thickness inside the outer area. Hidden, the slider and its
// pane are placed just outside the outer edge along its full length with their thickness kept.
// Example: left side, outer left 200, slider 4 wide: the slider spans 196 to 200.
void CKtvPDockManager::AlignAutoHideBar(CKtvPSlider* pDefaultSlider, BOOL bIsVisible)
{
    if (pDefaultSlider == nullptr) {
        return;
    }
    CRect rectOuter = m_rectOuterDockArea;
    m_pParentWnd->ClientToScreen(rectOuter);
    const DWORD dwAlignment = pDefaultSlider->GetCurrentAlignment();
    const BOOL bHorz = pDefaultSlider->IsHorizontal();
    CRect rectSlider;
    pDefaultSlider->GetWindowRect(rectSlider);

    if (bIsVisible) {
        const CSize size = pDefaultSlider->CalcFixedLayout(FALSE, bHorz);
        if (bHorz) {
            rectSlider.bottom = rectSlider.top + size.cy;
        } else {
            rectSlider.right = rectSlider.left + size.cx;
        }
        AlignByRect(rectOuter, rectSlider, dwAlignment, bHorz, TRUE);
        HDWP hdwp = nullptr;
        pDefaultSlider->RepositionSlider(rectSlider, hdwp);
        return;
    }

    CKtvPBaseControlBar* pBar = pDefaultSlider->GetFirstControlBar();
    CRect rectBar;
    if (pBar != nullptr) {
        pBar->GetWindowRect(rectBar);
    }
    // Stretched over the outer edge's length, with their outer side on the outer edge.
    auto place = [&](CRect& rect) {
        switch (dwAlignment) {
        case CBRS_ALIGN_LEFT:
            rect.SetRect(rectOuter.left - rect.Width(), rectOuter.top, rectOuter.left, rectOuter.bottom);
            break;
        case CBRS_ALIGN_RIGHT:
            rect.SetRect(rectOuter.right, rectOuter.top, rectOuter.right + rect.Width(), rectOuter.bottom);
            break;
        case CBRS_ALIGN_TOP:
            rect.SetRect(rectOuter.left, rectOuter.top - rect.Height(), rectOuter.right, rectOuter.top);
            break;
        case CBRS_ALIGN_BOTTOM:
            rect.SetRect(rectOuter.left, rectOuter.bottom, rectOuter.right, rectOuter.bottom + rect.Height());
            break;
        default:
            break;
        }
    };
    place(rectSlider);
    m_pParentWnd->ScreenToClient(rectSlider);
    pDefaultSlider->CWnd::SetWindowPos(nullptr, rectSlider.left, rectSlider.top, rectSlider.Width(),
                                       rectSlider.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (pBar != nullptr) {
        place(rectBar);
        if (CWnd* pParent = pBar->GetParent()) {
            pParent->ScreenToClient(rectBar);
        }
        pBar->CWnd::SetWindowPos(nullptr, rectBar.left, rectBar.top, rectBar.Width(), rectBar.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        // The pane lays out its contents at the new size.
        pBar->RecalcLayout();
    }
}
// Walks from the tail, raising each bar at the side (0 means every side), so the head ends
// topmost. With exclusion, the control bars and sliders at the tail are skipped up to the first
// bar of another kind.
void CKtvPDockManager::BringBarsToTop(DWORD dwAlignment, BOOL bExcludeDockedBars)
{
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    BOOL bExcluding = bExcludeDockedBars;
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetPrev(pos));
        if (bExcluding) {
            if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPControlBar)) || pBar->IsKindOf(RUNTIME_CLASS(CKtvPSlider))) {
                continue;
            }
            bExcluding = FALSE;
        }
        if (dwSide == 0 || pBar->GetCurrentAlignment() == dwSide) {
            pBar->BringWindowToTop();
        }
    }
}
void CKtvPDockManager::HideBarsInList(CObList& lstBars)
{
    // Only hide-all with the setting off spares docking parts; print preview never sets hide-all,
    // so it hides everything.
    const BOOL bSpareDockingParts = m_bHideAllBars && !m_bHideAllIncludesDockingBars;
    // A split layout at a frame edge is hidden as it stands: its panes taken
    // out one by one give the others their room, and shown again they would
    // not get their sizes back.
    auto hideInPlace = [this](CWnd* pWnd) {
        if (pWnd->GetSafeHwnd() != nullptr && IsWindowVisibleStyle(pWnd)) {
            pWnd->ShowWindow(SW_HIDE);
            m_lstHiddenInPlace.AddTail(pWnd);
        }
    };
    // First pass: each shown default column is hidden as it stands, panes, sliders and then the
    // slider, recorded for showing back.
    for (POSITION pos = bSpareDockingParts ? nullptr : lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = DYNAMIC_DOWNCAST(CKtvPSlider, lstBars.GetNext(pos));
        CKtvPBarContainerManager* pLayout = pSlider != nullptr ? pSlider->GetContainerManager() : nullptr;
        if (pLayout == nullptr || !pSlider->IsDefault() || pSlider->IsAutoHideMode() || !IsWindowVisibleStyle(pSlider)) {
            continue;
        }
        for (const CObList* pList : {&pLayout->GetControlBars(), &pLayout->GetSliders()}) {
            for (POSITION posPart = pList->GetHeadPosition(); posPart != nullptr;) {
                hideInPlace(static_cast<CWnd*>(pList->GetNext(posPart)));
            }
        }
        hideInPlace(pSlider);
    }
    // Second pass: what is still shown is hidden through the bar's own hide; columns hidden above
    // are no longer shown, so they are skipped. Status bars always stay.
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(lstBars.GetNext(pos));
        if (!IsWindowVisibleStyle(pBar) || pBar->IsKindOf(RUNTIME_CLASS(CKtvPStatusBar))) {
            continue;
        }
        if (bSpareDockingParts &&
            (pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) ||
             pBar->IsKindOf(RUNTIME_CLASS(CKtvPAutoHideDockBar)) || pBar->IsKindOf(RUNTIME_CLASS(CKtvPSlider)))) {
            continue;
        }
        pBar->ShowControlBar(FALSE, TRUE, FALSE);
        m_lstHiddenBars.AddTail(pBar);
    }
    if (bSpareDockingParts) {
        return;
    }
    // Floating frames are hidden unless docking parts are spared; the Find keeps a frame from
    // being recorded twice across the two calls.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pFrame = static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (IsWindowVisibleStyle(pFrame) && m_lstHiddenBars.Find(pFrame) == nullptr) {
            pFrame->ShowWindow(SW_HIDE);
            m_lstHiddenBars.AddTail(pFrame);
        }
    }
}

// Bars come back through their own show, so a row or tab re-fits; floating frames directly.
void CKtvPDockManager::ShowHiddenBars(int nFrameShowCmd)
{
    // In-place windows come back first, without activation, then the bars.
    for (POSITION pos = m_lstHiddenInPlace.GetHeadPosition(); pos != nullptr;) {
        auto* pWnd = static_cast<CWnd*>(m_lstHiddenInPlace.GetNext(pos));
        if (pWnd->GetSafeHwnd() != nullptr) {
            pWnd->ShowWindow(SW_SHOWNOACTIVATE);
        }
    }
    m_lstHiddenInPlace.RemoveAll();
    for (POSITION pos = m_lstHiddenBars.GetHeadPosition(); pos != nullptr;) {
        auto* pWnd = static_cast<CWnd*>(m_lstHiddenBars.GetNext(pos));
        if (pWnd->GetSafeHwnd() == nullptr) {
            continue;
        }
        if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))) {
            static_cast<CKtvPBaseControlBar*>(pWnd)->ShowControlBar(TRUE, TRUE, FALSE);
        } else {
            pWnd->ShowWindow(nFrameShowCmd);
        }
    }
    m_lstHiddenBars.RemoveAll();
}

// Entering while hide-all is on only sets the flag, so leaving shows nothing and hide-all keeps
// its own lists. No layout runs here.
void CKtvPDockManager::SetPrintPreviewMode(BOOL bPreview, CPrintPreviewState*)
{
    if (bPreview) {
        if (m_bIsPrintPreviewMode || m_bHideAllBars) {
            m_bIsPrintPreviewMode = TRUE;
            return;
        }
        m_lstHiddenBars.RemoveAll();
        m_lstHiddenInPlace.RemoveAll();
        HideBarsInList(m_lstAutoHideSliders);
        HideBarsInList(m_lstControlBars);
        m_bIsPrintPreviewMode = TRUE;
    } else if (m_bIsPrintPreviewMode && !m_bHideAllBars) {
        ShowHiddenBars(SW_SHOWNOACTIVATE);
        m_bIsPrintPreviewMode = FALSE;
    } else {
        m_bIsPrintPreviewMode = FALSE;
    }
}

// Locks or unlocks the frame and every listed window; on lock each is validated and painted first
// so it stays on screen as drawn.
void CKtvPDockManager::LockUpdate(BOOL bLock)
{
    m_bLockUpdate = bLock;
    if (m_pParentWnd == nullptr || m_pParentWnd->GetSafeHwnd() == nullptr) {
        return;
    }
    if (bLock) {
        m_pParentWnd->LockWindowUpdate();
    } else {
        m_pParentWnd->UnlockWindowUpdate();
    }
    auto lockAll = [bLock](const CObList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            auto* pWnd = static_cast<CWnd*>(list.GetNext(pos));
            if (pWnd->GetSafeHwnd() == nullptr) {
                continue;
            }
            if (bLock) {
                pWnd->ValidateRect(nullptr);
                pWnd->UpdateWindow();
                pWnd->LockWindowUpdate();
            } else {
                // Not validated now: that would drop the repaint the frame's
                // unlock just asked for, and a caption changed during the drag
                // (a pane no longer active) would stay on the screen as it was.
                pWnd->UnlockWindowUpdate();
            }
        }
    };
    lockAll(m_lstMiniFrames);
    lockAll(m_lstControlBars);
}

namespace {
// Every window below `hWnd`, with its place in its parent's client area.
void ListPlaces(HWND hWnd, std::vector<std::pair<HWND, CRect>>& places)
{
    // Depth first, each rectangle in its parent's client coordinates.
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        CRect rect;
        ::GetWindowRect(hChild, rect);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
        places.emplace_back(hChild, rect);
        ListPlaces(hChild, places);
    }
}
}  // namespace

// Runs compute with the frame laid out as if the dragged docked pane were gone, then shows it back
// and restores every window's place, the two area rectangles and the kept slider. Other panes, or
// a call during layout, run compute directly.
void CKtvPDockManager::LayOutWithout(CWnd* pDragged, const std::function<void()>& compute)
{
    auto* pPane = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, pDragged);
    CKtvPSlider* pSlider = pPane != nullptr ? pPane->GetDefaultSlider() : nullptr;
    if (pSlider == nullptr || pPane->IsAutoHideMode() || pPane->GetParentMiniFrame(TRUE) != nullptr ||
        !IsWindowVisibleStyle(pPane) || m_bInAdjustLayout || m_pParentWnd == nullptr ||
        m_pParentWnd->GetSafeHwnd() == nullptr) {
        compute();
        return;
    }
    // Locked, the windows moved meanwhile neither paint nor carry their
    // pixels along on the screen.
    const BOOL bWasLocked = m_bLockUpdate;
    if (!bWasLocked) {
        LockUpdate(TRUE);
    }
    std::vector<std::pair<HWND, CRect>> places;
    ListPlaces(m_pParentWnd->GetSafeHwnd(), places);
    const CRect rectClientAreaBounds = m_rectClientAreaBounds;
    const CRect rectOuterDockArea = m_rectOuterDockArea;
    CKtvPSlider* const pKeptSlider = m_pKeptSlider;
    // Released for the round so the columns share room as usual.
    m_pKeptSlider = nullptr;

    // Leaving, it takes its part of the column along: the panes left keep
    // the room they have across the side, as when it is undocked.
    CRect rectLeft;
    if (CKtvPBarContainerManager* pManager = pSlider->GetContainerManager()) {
        const CObList& bars = pManager->GetControlBars();
        for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
            auto* pBar = static_cast<CWnd*>(bars.GetNext(pos));
            if (pBar != pPane && IsWindowVisibleStyle(pBar)) {
                CRect rectBar;
                pBar->GetWindowRect(rectBar);
                rectLeft.UnionRect(rectLeft, rectBar);
            }
        }
    }
    pPane->ShowWindow(SW_HIDE);
    pSlider->OnShowControlBar(pPane, FALSE);
    // The panes left are sized to the rectangle they took together, so they keep their room across
    // the side.
    if (!rectLeft.IsRectEmpty()) {
        m_pParentWnd->ScreenToClient(rectLeft);
        HDWP hdwp = nullptr;
        pSlider->GetContainerManager()->ResizeBarContainers(rectLeft, hdwp);
    }
    AdjustDockingLayout(nullptr);
    compute();

    pPane->ShowWindow(SW_SHOW);
    // The pane rejoins its column before the column is told it is shown.
    pSlider->BringBackHiddenBar(pPane);
    pSlider->OnShowControlBar(pPane, TRUE);
    m_pKeptSlider = nullptr;
    AdjustDockingLayout(nullptr);
    // Each window where it stood, whatever the layout made of the round.
    for (const auto& [hWnd, rect] : places) {
        CRect rectNow;
        if (!::IsWindow(hWnd)) {
            continue;
        }
        ::GetWindowRect(hWnd, rectNow);
        ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<LPPOINT>(&rectNow), 2);
        // Only moved windows are put back, without redraw, while updates are locked.
        if (rectNow != rect) {
            ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    m_rectClientAreaBounds = rectClientAreaBounds;
    m_rectOuterDockArea = rectOuterDockArea;
    m_pKeptSlider = pKeptSlider;
    if (!bWasLocked) {
        LockUpdate(FALSE);
    }
}

namespace {
// The side of the target that an outline beside it covers; 0 when it covers
// none alone (the whole target, or nothing).
DWORD SideShownBeside(const CRect& rectTarget, const CRect& rectShown)
{
    // Example: target (0,0)-(100,200): shown (0,0)-(100,100) gives TOP, shown (50,0)-(100,200)
    // gives RIGHT, an equal rectangle gives 0.
    if (rectShown.IsRectEmpty() || rectShown == rectTarget) {
        return 0;
    }
    if (rectShown.left == rectTarget.left && rectShown.right == rectTarget.right) {
        if (rectShown.top == rectTarget.top) {
            return CBRS_ALIGN_TOP;
        }
        if (rectShown.bottom == rectTarget.bottom) {
            return CBRS_ALIGN_BOTTOM;
        }
    }
    if (rectShown.top == rectTarget.top && rectShown.bottom == rectTarget.bottom) {
        if (rectShown.left == rectTarget.left) {
            return CBRS_ALIGN_LEFT;
        }
        if (rectShown.right == rectTarget.right) {
            return CBRS_ALIGN_RIGHT;
        }
    }
    return 0;
}
}  // namespace

// Measures with the dragged pane taken out: with a target pane, its rectangle and the side the
// outline covers (0 for a tab); otherwise the frame side, and whether an outer-edge outline frames
// a docked pane.
void CKtvPDockManager::FindDropPlace(CWnd* pDragged, CPoint pt, DropPlace& place)
{
    place = DropPlace();
    LayOutWithout(pDragged, [&] {
        CalcExpectedDockedRect(pDragged, pt, place.rect, place.bTab, &place.pTarget);
        if (place.pTarget != nullptr) {
            place.pTarget->GetWindowRect(place.rectTarget);
            place.dwBeside = place.bTab ? 0 : SideShownBeside(place.rectTarget, place.rect);
        } else if (!place.bTab && !place.rect.IsRectEmpty()) {
            DWORD dwSide = 0;
            if (IsPointNearDockBar(pt, dwSide, place.bOuterEdge)) {
                place.dwFrameSide = dwSide;
                place.bOverPane = place.bOuterEdge && PaneFramedBy(place.rect, pDragged);
            }
        }
    });
}

// Matches a shown docked pane, other than the ignored one, whose every edge is within 8 pixels.
// Example: pane (0,0)-(300,500) and outline (4,0)-(300,506) match.
BOOL CKtvPDockManager::PaneFramedBy(const CRect& rect, const CWnd* pIgnore) const
{
    // Edges this close read as the same frame on the screen.
    const int nNear = 8;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pPane = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, m_lstControlBars.GetNext(pos));
        if (pPane == nullptr || pPane == pIgnore || pPane->GetDefaultSlider() == nullptr || pPane->IsAutoHideMode() ||
            !IsWindowVisibleStyle(pPane)) {
            continue;
        }
        CRect rectPane;
        pPane->GetWindowRect(rectPane);
        if (std::abs(rectPane.left - rect.left) <= nNear && std::abs(rectPane.top - rect.top) <= nNear &&
            std::abs(rectPane.right - rect.right) <= nNear && std::abs(rectPane.bottom - rect.bottom) <= nNear) {
            return TRUE;
        }
    }
    return FALSE;
}

// Sent one after another to each frame with a window; each returns once handled.
void CKtvPDockManager::SendMessageToMiniFrames(UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pFrame = static_cast<CWnd*>(m_lstMiniFrames.GetNext(pos));
        if (pFrame->GetSafeHwnd() != nullptr) {
            pFrame->SendMessage(uMessage, wParam, lParam);
        }
    }
}

// Places rectResult along the whole side of rect, keeping its thickness; a resizable one is cut to
// rect. Example: rect (200,30)-(400,700), left bar 250 wide: right 450, or 400 if resizable.
void CKtvPDockManager::AlignByRect(const CRect& rect, CRect& rectResult, DWORD dwAlignment, BOOL bHorizontal,
                                   BOOL bResizable)
{
    const int nThickness = bHorizontal ? rectResult.Height() : rectResult.Width();
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        rectResult.SetRect(rect.left, rect.top, rect.right, rect.top + nThickness);
        if (bResizable && rectResult.bottom > rect.bottom) {
            rectResult.bottom = rect.bottom;
        }
        break;
    case CBRS_ALIGN_BOTTOM:
        rectResult.SetRect(rect.left, rect.bottom - nThickness, rect.right, rect.bottom);
        if (bResizable && rectResult.top < rect.top) {
            rectResult.top = rect.top;
        }
        break;
    case CBRS_ALIGN_LEFT:
        rectResult.SetRect(rect.left, rect.top, rect.left + nThickness, rect.bottom);
        if (bResizable && rectResult.right > rect.right) {
            rectResult.right = rect.right;
        }
        break;
    case CBRS_ALIGN_RIGHT:
        rectResult.SetRect(rect.right - nThickness, rect.top, rect.right, rect.bottom);
        if (bResizable && rectResult.left < rect.left) {
            rectResult.left = rect.left;
        }
        break;
    default:
        break;
    }
}

// For each pair of shown auto-hide strips on different axes, a strip starts after the neighbour's
// thickness where their edges meet at a corner: left with top both ways, top with right, and left
// with bottom.
void CKtvPDockManager::SetAutoHideDockBarOffsets()
{
    for (POSITION posP = m_lstControlBars.GetHeadPosition(); posP != nullptr;) {
        CObject* pObjP = m_lstControlBars.GetNext(posP);
        if (!pObjP->IsKindOf(RUNTIME_CLASS(CKtvPAutoHideDockBar))) {
            continue;
        }
        auto* pP = static_cast<CKtvPAutoHideDockBar*>(pObjP);
        CRect rP;
        pP->GetWindowRect(rP);
        for (POSITION posQ = m_lstControlBars.GetHeadPosition(); posQ != nullptr;) {
            CObject* pObjQ = m_lstControlBars.GetNext(posQ);
            if (pObjQ == pObjP || !pObjQ->IsKindOf(RUNTIME_CLASS(CKtvPAutoHideDockBar))) {
                continue;
            }
            auto* pQ = static_cast<CKtvPAutoHideDockBar*>(pObjQ);
            CRect rQ;
            pQ->GetWindowRect(rQ);
            if (rQ.IsRectEmpty() || pP->IsHorizontal() == pQ->IsHorizontal()) {
                continue;
            }
            const DWORD a = pP->GetCurrentAlignment();
            const DWORD b = pQ->GetCurrentAlignment();
            if (a == CBRS_ALIGN_LEFT && b == CBRS_ALIGN_TOP) {
                if (rP.top == rQ.bottom) {
                    pQ->m_nOffsetStart = rP.Width();
                }
                if (rP.right == rQ.left) {
                    pP->m_nOffsetStart = rQ.Height();
                }
            } else if (a == CBRS_ALIGN_TOP && b == CBRS_ALIGN_RIGHT) {
                if (rP.right == rQ.left) {
                    pQ->m_nOffsetStart = rP.Height();
                }
            } else if (a == CBRS_ALIGN_LEFT && b == CBRS_ALIGN_BOTTOM) {
                if (rP.bottom == rQ.top) {
                    pQ->m_nOffsetStart = rP.Width();
                }
            }
        }
    }
}
