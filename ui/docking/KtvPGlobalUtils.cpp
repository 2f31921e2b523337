/*
 * Holds the docking helpers shared through the single globalUtils object. Dragging runs through
 * CalcExpectedDockedRect, which calls FindTargetAtPoint to pick a docking bar under the pointer
 * and CheckAlignment to pick the side of it. It then turns that side into the screen rectangle the
 * dragged window would fill. The other helpers find a window's dock manager, test whether a window
 * can be attached or join a multi-pane frame, rotate rectangles, move bars to a new parent and
 * keep rectangles on a monitor's work area. Two flags are kept across calls: m_bDialogParent,
 * which GetDockManager sets, and m_bUseCursorMonitor, which AdjustRectToWorkArea reads.
 */
#include "ui/docking/KtvPGlobalUtils.h"

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include <algorithm>

#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPBarContainerManager.h"
#include "ui/docking/KtvPControlBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPSlider.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPMultiMiniFrameWnd.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPNotBuilt.h"

// The one instance that other docking code reaches by name, such as the drag frame's Attach.
CKtvPGlobalUtils globalUtils;

// Both flags start FALSE; in this file m_bDialogParent is only ever set to TRUE, by
// GetDockManager.
CKtvPGlobalUtils::CKtvPGlobalUtils() : m_bDialogParent(FALSE), m_bUseCursorMonitor(FALSE) {}

CKtvPGlobalUtils::~CKtvPGlobalUtils() = default;

// Only the window itself is asked: a bar on a dialog has no dock manager even
// when the dialog sits in a frame.
CKtvPDockManager* CKtvPGlobalUtils::GetDockManager(CWnd* pWnd)
{
    if (pWnd == nullptr) {
        return nullptr;
    }
    // A window with frame hooks answers through its hooks, and the flag below is not touched.
    if (CKtvPFrameHooks* pHooks = KtvGetFrameHooks(pWnd)) {
        return pHooks->GetDockManager();
    }
    // A dialog or property sheet is only recorded in m_bDialogParent; the result is still null.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CDialog)) || pWnd->IsKindOf(RUNTIME_CLASS(CPropertySheet))) {
        m_bDialogParent = TRUE;
    }
    return nullptr;
}

// The rectangle comes from the bar's window when a bar is given, else from lpRect; with neither
// the answer is FALSE and dwAlignment is left as it was.
BOOL CKtvPGlobalUtils::CheckAlignment(CPoint pt, CKtvPBaseControlBar* pBar, int nSensitivity, BOOL bOuterEdge,
                                      DWORD& dwAlignment, DWORD dwEnabledAlignment, LPCRECT lpRect) const
{
    CRect rect;
    if (pBar != nullptr) {
        pBar->GetWindowRect(rect);
    } else if (lpRect != nullptr) {
        rect = *lpRect;
    } else {
        return FALSE;
    }

    // A docking bar's caption and bottom tab strip belong to its top and bottom edges.
    int nCaption = 0;
    int nTabArea = 0;
    if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
        auto* pDockingBar = static_cast<CKtvPDockingControlBar*>(pBar);
        nCaption = pDockingBar->GetCaptionHeight();
        CRect rectTabTop;
        CRect rectTabBottom;
        pDockingBar->GetTabArea(rectTabTop, rectTabBottom);
        nTabArea = rectTabBottom.Height();
    }

    // Each side gets a strip s wide. With bOuterEdge it lies just outside that edge; otherwise it
    // straddles the edge, and the top and bottom strips reach inward over the caption and tab
    // strip. For example, rect (100,100,300,400), s 5 and caption 20 give an inner top strip of
    // (95,95,305,125).
    const int s = nSensitivity;
    const LONG L = rect.left;
    const LONG T = rect.top;
    const LONG R = rect.right;
    const LONG B = rect.bottom;
    struct Strip {
        DWORD dwSide;
        CRect rect;
    };
    const Strip strips[] = {
        {CBRS_ALIGN_TOP, bOuterEdge ? CRect(L - s, T - s, R + s, T) : CRect(L - s, T - s, R + s, T + nCaption + s)},
        {CBRS_ALIGN_LEFT, bOuterEdge ? CRect(L - s, T - s, L, B + s) : CRect(L - s, T - s, L + s, B + s)},
        {CBRS_ALIGN_BOTTOM, bOuterEdge ? CRect(L - s, B, R + s, B + s) : CRect(L - s, B - nTabArea - s, R + s, B + s)},
        {CBRS_ALIGN_RIGHT, bOuterEdge ? CRect(R, T - s, R + s, B + s) : CRect(R - s, T - s, R + s, B + s)},
    };
    // A pane that cannot move is split where the dragged pane is let go on
    // it: above its middle the dragged pane goes above it, else below.
    if (!bOuterEdge && pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) &&
        !pBar->CanFloat() && rect.PtInRect(pt)) {
        // For rect (0,0,200,400) the centre y is 200: a point at y 150 answers TOP and one at y
        // 250 answers BOTTOM, unless that side is not enabled.
        const DWORD dwSide = pt.y < rect.CenterPoint().y ? CBRS_ALIGN_TOP : CBRS_ALIGN_BOTTOM;
        if ((dwEnabledAlignment & dwSide) == 0) {
            return FALSE;
        }
        dwAlignment = dwSide;
        return TRUE;
    }
    // The strips overlap at the corners, so a corner point takes the first enabled side in the
    // order top, left, bottom, right.
    for (const Strip& strip : strips) {
        if (strip.rect.PtInRect(pt) && (dwEnabledAlignment & strip.dwSide) != 0) {
            dwAlignment = strip.dwSide;
            return TRUE;
        }
    }
    return FALSE;
}

// Only the coordinates are permuted. At 90, (10,20,30,40) becomes (40,10,20,30), and the result is
// not normalized. Any angle other than 90, 180, -90 or 270 leaves the rectangle unchanged.
CRect& CKtvPGlobalUtils::RotateRect(CRect& rect, int nAngle) const
{
    const CRect old = rect;
    switch (nAngle) {
    case 90:
        rect.SetRect(old.bottom, old.left, old.top, old.right);
        break;
    case 180:
        rect.SetRect(old.left, old.bottom, old.right, old.top);
        break;
    case -90:
    case 270:
        rect.SetRect(old.top, old.right, old.bottom, old.left);
        break;
    default:
        break;
    }
    return rect;
}

void CKtvPGlobalUtils::SetNewParent(CObList& lstBars, CWnd* pNewParent, BOOL bVisibleOnly)
{
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        // The list is taken to hold only windows.
        auto* pWnd = static_cast<CWnd*>(lstBars.GetNext(pos));
        // Entries without a window handle are skipped, and so are hidden ones when bVisibleOnly is
        // set.
        if (pWnd->GetSafeHwnd() == nullptr || (bVisibleOnly && (pWnd->GetStyle() & WS_VISIBLE) == 0)) {
            continue;
        }
        // A slider is only given the new parent; it is not hidden, moved or shown.
        if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPSlider))) {
            pWnd->SetParent(pNewParent);
            continue;
        }
        // Hidden while it changes parent, and shown again at the end; a hidden bar moved with
        // bVisibleOnly FALSE ends up visible too.
        pWnd->ShowWindow(SW_HIDE);
        pWnd->SetParent(pNewParent);
        CRect rect;
        pWnd->GetWindowRect(rect);
        pNewParent->ScreenToClient(rect);
        // Parked just outside the top-left corner of the new parent, its size kept; the caller lays it out.
        if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))) {
            // left minus right is the negative width. A 200 by 150 window is placed at
            // (-200,-150), so it lies wholly outside the client area. SWP_NOSIZE makes the 100,100
            // size unused. The bar's own SetWindowPos takes a trailing argument, passed as null.
            static_cast<CKtvPBaseControlBar*>(pWnd)->SetWindowPos(nullptr, rect.left - rect.right,
                                                                  rect.top - rect.bottom, 100, 100,
                                                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
        } else {
            pWnd->SetWindowPos(nullptr, rect.left - rect.right, rect.top - rect.bottom, 100, 100,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        pWnd->ShowWindow(SW_SHOW);
    }
}

void CKtvPGlobalUtils::CalcExpectedDockedRect(CKtvPBarContainerManager& manager, CWnd* pWndToDock, CPoint pt,
                                              CRect& rectResult, BOOL& bDrawTab,
                                              CKtvPDockingControlBar** ppTargetBar)
{
    // The outputs are reset first, so every early return leaves an empty rectangle and no tab.
    // *ppTargetBar keeps the bar found, except where the edge test below clears it.
    bDrawTab = FALSE;
    *ppTargetBar = nullptr;
    rectResult.SetRectEmpty();
    // Holding Ctrl, or having nothing to dock, gives no docked place at all.
    if (::GetKeyState(VK_CONTROL) < 0 || pWndToDock == nullptr) {
        return;
    }
    // The value stays LEFT when the point is on a caption or tab area, because FindTargetAtPoint
    // then picks no side.
    DWORD dwAlignment = CBRS_ALIGN_LEFT;
    BOOL bTabArea = FALSE;
    BOOL bCaption = FALSE;
    FindTargetAtPoint(manager, pt, ppTargetBar, dwAlignment, bTabArea, bCaption);
    CKtvPDockingControlBar* pTarget = *ppTargetBar;
    if (pTarget == nullptr) {
        return;
    }
    // A target floating in a mini frame accepts any side; a docked target accepts only the side it
    // is docked on, and the dragged bar must share it.
    const DWORD dwPermitted = pTarget->GetParentMiniFrame(FALSE) != nullptr ? CBRS_ALIGN_ANY
                                                                            : pTarget->GetCurrentAlignment();
    CWnd* pBarToDock = pWndToDock;
    // A dragged mini frame is judged by the control bar it holds.
    if (pWndToDock->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd))) {
        pBarToDock = static_cast<CKtvPMiniFrameWnd*>(pWndToDock)->GetControlBar();
    }
    if (pBarToDock != nullptr && pBarToDock->IsKindOf(RUNTIME_CLASS(CKtvPControlBar)) &&
        (static_cast<CKtvPControlBar*>(pBarToDock)->GetEnabledAlignment() & dwPermitted) == 0) {
        return;
    }
    // A pane that takes nothing dropped shows no page outline: the dragged
    // pane goes above or below it.
    const BOOL bBeside = pBarToDock != nullptr && pBarToDock->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar)) &&
                         CKtvPDockManager::TakesNothingDropped(pTarget, static_cast<CKtvPBaseControlBar*>(pBarToDock));
    // A target that takes nothing dropped cannot take a tab. The side comes from the inner edge
    // test, and the drop is refused when the point is on no edge.
    if (bBeside) {
        bTabArea = bCaption = FALSE;
        if (!CheckAlignment(pt, pTarget, CKtvPDockManager::m_nDockSensitivity, FALSE, dwAlignment, CBRS_ALIGN_ANY,
                            nullptr)) {
            *ppTargetBar = nullptr;
            return;
        }
    }
    // A caption or tab strip hit proposes a tab only when both the target and the dragged window
    // can be attached. The checks below can still clear bDrawTab.
    if (bTabArea || bCaption) {
        bDrawTab = pTarget->CanBeAttached() && CanBeAttached(pWndToDock);
        if (!bDrawTab) {
            return;
        }
    }
    // A floating target is joined only by a window that can share a multi-pane frame.
    if (pTarget->GetParentMiniFrame(FALSE) != nullptr && !CanJoinMultiMiniFrame(pWndToDock)) {
        bDrawTab = FALSE;
        return;
    }
    if (!bBeside && pWndToDock->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar)) &&
        !pTarget->CanAcceptBar(static_cast<CKtvPBaseControlBar*>(pWndToDock))) {
        bDrawTab = FALSE;
        return;
    }
    CRect rectTarget;
    pTarget->GetWindowRect(rectTarget);
    // A window cannot dock onto itself, or onto a bar inside the frame being dragged.
    if (pTarget == pWndToDock ||
        (pWndToDock->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd)) && pTarget->GetParentMiniFrame(FALSE) == pWndToDock)) {
        bDrawTab = FALSE;
        return;
    }
    // A frame of several panes docks its layout, at the size of the frame's
    // inside, not with the frame's caption and borders.
    CRect rectDock;
    pWndToDock->GetWindowRect(rectDock);
    if (pWndToDock->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd))) {
        pWndToDock->GetClientRect(rectDock);
        pWndToDock->ClientToScreen(rectDock);
    }
    // As the split will be made: the new part at its docked size across a
    // frame side's row, which grows by it away from the frame's edge, else at
    // most half the target; neither part below its minimum.
    auto* pDockingBar = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, pBarToDock);
    const int nGrowth = pDockingBar != nullptr ? manager.RowGrowth(pDockingBar, dwAlignment) : 0;
    if (nGrowth > 0) {
        // The row grows on the side away from the frame edge. A bottom-docked row grows upward by
        // nGrowth, so the target's top is raised before the split.
        switch (manager.GetDefaultSlider()->GetCurrentAlignment()) {
        case CBRS_ALIGN_BOTTOM:
            rectTarget.top -= nGrowth;
            break;
        case CBRS_ALIGN_TOP:
            rectTarget.bottom += nGrowth;
            break;
        case CBRS_ALIGN_RIGHT:
            rectTarget.left -= nGrowth;
            break;
        default:
            rectTarget.right += nGrowth;
            break;
        }
    }
    // A top or bottom side splits the target's height; a left or right side splits its width.
    const BOOL bVertSplit = dwAlignment == CBRS_ALIGN_TOP || dwAlignment == CBRS_ALIGN_BOTTOM;
    const int nExtent = bVertSplit ? rectTarget.Height() : rectTarget.Width();
    CSize sizeNewMin(0, 0);
    if (pDockingBar != nullptr) {
        pDockingBar->GetMinSize(sizeNewMin);
    }
    CSize sizeTargetMin;
    pTarget->GetMinSize(sizeTargetMin);
    const int nNewMin = bVertSplit ? sizeNewMin.cy : sizeNewMin.cx;
    // When the row grows, the new part takes the growth less one slider. Otherwise it asks for the
    // dragged window's extent, at least its minimum, capped at half the target. With a target 400
    // high and a dragged window 300 high, it asks for 200. FitLeftExtent then fits that into the
    // target less one slider, keeping both minimums.
    const int nSize = nGrowth > 0 ? nGrowth - CKtvPSlider::m_nDefaultWidth
                                  : std::max(nNewMin, (int)(bVertSplit ? rectDock.Height() : rectDock.Width()));
    const int nWanted = nGrowth > 0 ? nSize : std::min(nExtent / 2, nSize);
    const int l = CKtvPBarContainer::FitLeftExtent(nExtent - CKtvPSlider::m_nDefaultWidth, nWanted, nNewMin,
                                                   bVertSplit ? sizeTargetMin.cy : sizeTargetMin.cx);
    // The new part lies along the chosen side; any other alignment value leaves rectResult empty.
    switch (dwAlignment) {
    case CBRS_ALIGN_TOP:
        rectResult.SetRect(rectTarget.left, rectTarget.top, rectTarget.right, rectTarget.top + l);
        break;
    case CBRS_ALIGN_BOTTOM:
        rectResult.SetRect(rectTarget.left, rectTarget.bottom - l, rectTarget.right, rectTarget.bottom);
        break;
    case CBRS_ALIGN_LEFT:
        rectResult.SetRect(rectTarget.left, rectTarget.top, rectTarget.left + l, rectTarget.bottom);
        break;
    case CBRS_ALIGN_RIGHT:
        rectResult.SetRect(rectTarget.right - l, rectTarget.top, rectTarget.right, rectTarget.bottom);
        break;
    default:
        break;
    }
}

// Only mini frames and control bars are asked; anything else, null included, cannot be attached.
BOOL CKtvPGlobalUtils::CanBeAttached(CWnd* pWnd) const
{
    if (pWnd == nullptr) {
        return FALSE;
    }
    if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd))) {
        return static_cast<CKtvPMiniFrameWnd*>(pWnd)->CanBeAttached();
    }
    if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPControlBar))) {
        return static_cast<CKtvPControlBar*>(pWnd)->CanBeAttached();
    }
    return FALSE;
}

BOOL CKtvPGlobalUtils::CanJoinMultiMiniFrame(CWnd* pWnd) const
{
    CWnd* pBarWnd = pWnd;
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd))) {
        pBarWnd = static_cast<CKtvPMiniFrameWnd*>(pWnd)->GetControlBar();
    }
    if (pBarWnd == nullptr || !pBarWnd->IsKindOf(RUNTIME_CLASS(CKtvPControlBar))) {
        return FALSE;
    }
    auto* pBar = static_cast<CKtvPControlBar*>(pBarWnd);
    // A tabbed bar already inside a multi-pane frame can join one; otherwise the bar's
    // CBRS_FLOAT_MULTI style decides.
    if (pBar->IsTabbed()) {
        CKtvPMiniFrameWnd* pMiniFrame = pBar->GetParentMiniFrame(FALSE);
        if (pMiniFrame != nullptr && pMiniFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd))) {
            return TRUE;
        }
    }
    return (pBar->GetBarStyle() & CBRS_FLOAT_MULTI) != 0;
}

// The result is always TRUE; the bar found, or null, is passed back in *ppTargetBar.
BOOL CKtvPGlobalUtils::FindTargetAtPoint(CKtvPBarContainerManager& manager, CPoint pt,
                                         CKtvPDockingControlBar** ppTargetBar, DWORD& dwAlignment, BOOL& bTabArea,
                                         BOOL& bCaption)
{
    const int s = CKtvPDockManager::m_nDockSensitivity;
    *ppTargetBar = nullptr;
    CWnd* pTitleBar = nullptr;
    // Captions are tested first. A caption belonging to something other than a docking bar still
    // sets bCaption but gives no target.
    bCaption = manager.CheckTitle(pt, pTitleBar);
    if (bCaption) {
        *ppTargetBar = pTitleBar != nullptr && pTitleBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))
                           ? static_cast<CKtvPDockingControlBar*>(pTitleBar)
                           : nullptr;
        return TRUE;
    }
    CKtvPBaseControlBar* pBar = manager.ControlBarFromPoint(pt, s, TRUE, bTabArea, bCaption);
    *ppTargetBar = pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))
                       ? static_cast<CKtvPDockingControlBar*>(pBar)
                       : nullptr;
    // Tab area and caption hits need no side, so the edge test is skipped and dwAlignment keeps
    // its value.
    if (*ppTargetBar == nullptr || bTabArea || bCaption) {
        return TRUE;
    }
    // A bar under the point counts only when the point is on one of its edge strips; the middle of
    // a bar that can float is no target.
    if (!CheckAlignment(pt, *ppTargetBar, s, FALSE, dwAlignment, CBRS_ALIGN_ANY, nullptr)) {
        *ppTargetBar = nullptr;
    }
    return TRUE;
}

void CKtvPGlobalUtils::KeepRectInWorkArea(CRect& rect) const
{
    CRect rectWork;
    MONITORINFO mi{};
    mi.cbSize = sizeof(MONITORINFO);
    // The monitor nearest the rectangle is used, or the primary work area when its information
    // cannot be read.
    if (::GetMonitorInfo(::MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST), &mi)) {
        rectWork = mi.rcWork;
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
    }
    // The rectangle is first shrunk to fit the work area and then shifted the least distance that
    // brings it inside. With a work area of (0,0,1920,1040), (1800,1000,2000,1100) moves by
    // (-80,-60) to (1720,940,1920,1040).
    rect.right = rect.left + std::min<LONG>(rect.Width(), rectWork.Width());
    rect.bottom = rect.top + std::min<LONG>(rect.Height(), rectWork.Height());
    rect.OffsetRect(std::max<LONG>(rectWork.left - rect.left, std::min<LONG>(0, rectWork.right - rect.right)),
                    std::max<LONG>(rectWork.top - rect.top, std::min<LONG>(0, rectWork.bottom - rect.bottom)));
}

void CKtvPGlobalUtils::AdjustRectToWorkArea(CRect& rect, const CRect* pMargins)
{
    // The monitor is found from the rectangle's top left corner, or from the pointer when
    // m_bUseCursorMonitor is set.
    CPoint ptRef = rect.TopLeft();
    if (m_bUseCursorMonitor) {
        ::GetCursorPos(&ptRef);
    }

    CRect rectWork;
    MONITORINFO mi{};
    mi.cbSize = sizeof(MONITORINFO);
    if (::GetMonitorInfo(::MonitorFromPoint(ptRef, MONITOR_DEFAULTTONEAREST), &mi)) {
        rectWork = mi.rcWork;
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
    }

    const CRect m = pMargins != nullptr ? *pMargins : CRect(0, 0, 0, 0);
    // A rectangle is moved only when it lies wholly past an edge; one that overlaps the work area
    // stays where it is. With no margins, (-300,100,-50,200) against a left edge at 0 moves to
    // (0,100,250,200).
    if (rect.right <= rectWork.left + m.left) {
        rect.OffsetRect(rectWork.left - m.left - rect.left, 0);
    }
    if (rect.left >= rectWork.right - m.right) {
        rect.OffsetRect(rectWork.right - m.right - rect.right, 0);
    }
    if (rect.top >= rectWork.bottom - m.bottom) {
        rect.OffsetRect(0, rectWork.bottom - m.bottom - rect.top);
    }
    if (rect.bottom < rectWork.top + m.top) {
        rect.OffsetRect(0, rectWork.top + m.top - rect.bottom);
    }
}
