/*
 * Runs the auto-hide strip along one frame edge. CanAcceptBar admits only auto-hide toolbars, and
 * DockControlBar puts all of them into one row, which AdjustRowsToRect spaces out from
 * m_nOffsetStart. A group is a run of toolbars in that row, marked by the first, last and active
 * flags on each bar. UnSetAutoHideMode, LeaveGroup and JoinGroup keep those flags consistent while
 * toolbars undock, leave or join. Painting fills only the background; the toolbars draw their own
 * buttons.
 */
#include "ui/docking/KtvPAutoHideDockBar.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "ui/commandbars/KtvPMemDC.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

IMPLEMENT_DYNCREATE(CKtvPAutoHideDockBar, CKtvPDockBar)

int CKtvPAutoHideDockBar::m_nRowExtraSpace = 2;

BEGIN_MESSAGE_MAP(CKtvPAutoHideDockBar, CKtvPDockBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CKtvPAutoHideDockBar::CKtvPAutoHideDockBar() : m_nOffsetStart(0) {}

CKtvPAutoHideDockBar::~CKtvPAutoHideDockBar() = default;

BOOL CKtvPAutoHideDockBar::CanAcceptBar(const CKtvPBaseControlBar* pBar) const
{
    return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPAutoHideToolBar));
}

void CKtvPAutoHideDockBar::DockControlBar(CKtvPControlBar* pWnd, int, LPCRECT lpRect)
{
    if (pWnd == nullptr) {
        return;
    }
    const BOOL bHorz = IsHorizontal();
    const CSize size = pWnd->CalcFixedLayout(FALSE, bHorz);
    // The row is as thick as the bar across the strip plus the extra space. For example, a 100x20
    // bar on a horizontal strip gives 20+2 = 22.
    const int nThickness = (bHorz ? size.cy : size.cx) + m_nRowExtraSpace;
    // A bar that is already docked is ignored, so docking it twice does not add it twice.
    if (m_lstControlBars.Find(pWnd) != nullptr) {
        return;
    }
    CKtvPDockBarRow* pRow = nullptr;
    if (m_lstDockBarRows.IsEmpty()) {
        // Only the first bar creates a row; every later bar goes into the head row, so the strip
        // never has more than one.
        pRow = AddRow(nullptr, nThickness);
        const DWORD dwAlignment = GetCurrentAlignment();
        pRow->SetExtra(m_nRowExtraSpace, (dwAlignment & (CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM)) != 0 ? 1 : 0);
    } else {
        pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetHead());
    }
    pRow->AddControlBar(pWnd, KTVP_DM_RECT, lpRect, TRUE);
    // The strip is shown and the frame laid out before arranging, so the client rectangle already
    // has the new thickness.
    ShowWindow(SW_SHOW);
    m_lstControlBars.AddTail(pWnd);
    RecalcFrameLayout();
    CRect rectClient;
    GetClientRect(rectClient);
    AdjustRowsToRect(rectClient);
}

void CKtvPAutoHideDockBar::AdjustRowsToRect(CRect)
{
    if (m_lstDockBarRows.IsEmpty()) {
        return;
    }
    auto* pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetHead());
    pRow->ArrangeBars(m_nOffsetStart + globalData.m_nAutoHideStripMargin, globalData.m_nAutoHideStripGap);
}

namespace {

// Every group comes back once: through the toolbar that starts it.
void CollectGroupStarts(const CObList& lstBars, CObList& lstStarts)
{
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPControlBar*>(lstBars.GetNext(pos));
        if (pBar->IsFirstInGroup()) {
            lstStarts.AddTail(pBar);
        }
    }
}

}  // namespace

void CKtvPAutoHideDockBar::UnSetAutoHideMode(CKtvPAutoHideToolBar* pAutoHideToolbar)
{
    // With no toolbar given, the group starts are copied first because undocking can take toolbars
    // out of m_lstControlBars. The Find check skips any starter no longer docked.
    if (pAutoHideToolbar == nullptr) {
        CObList lstStarts;
        CollectGroupStarts(m_lstControlBars, lstStarts);
        for (POSITION pos = lstStarts.GetHeadPosition(); pos != nullptr;) {
            auto* pToolBar = dynamic_cast<CKtvPAutoHideToolBar*>(lstStarts.GetNext(pos));
            if (pToolBar != nullptr && m_lstControlBars.Find(pToolBar) != nullptr) {
                UnSetAutoHideMode(pToolBar);
            }
        }
        return;
    }
    CObList lstGroup;
    if (CKtvPDockBarRow* pRow = FindRowOfBar(pAutoHideToolbar)) {
        pRow->GetGroupBars(pAutoHideToolbar, lstGroup);
    }
    // A toolbar with no row, or no group there, goes out of auto-hide alone.
    if (lstGroup.IsEmpty()) {
        pAutoHideToolbar->UnSetAutoHideMode(nullptr);
        return;
    }
    // The first bar of the group docks back to its place; the others become its tabs.
    CKtvPDockingControlBar* pFirstBar = nullptr;
    BOOL bFirst = TRUE;
    for (POSITION pos = lstGroup.GetHeadPosition(); pos != nullptr;) {
        auto* pToolBar = dynamic_cast<CKtvPAutoHideToolBar*>(lstGroup.GetNext(pos));
        if (pToolBar == nullptr) {
            continue;
        }
        if (bFirst) {
            bFirst = FALSE;
            // The first pane is read before the call, because unsetting its toolbar can destroy
            // that toolbar. The later toolbars then tab their panes onto this pane.
            pFirstBar = pToolBar->GetFirstAttachedBar();
            pToolBar->UnSetAutoHideMode(nullptr);
        } else {
            pToolBar->UnSetAutoHideMode(pFirstBar);
        }
    }
}

BOOL CKtvPAutoHideDockBar::LeaveGroup(CKtvPAutoHideToolBar* pAutoHideToolbar)
{
    CObList lstGroup;
    if (CKtvPDockBarRow* pRow = FindRowOfBar(pAutoHideToolbar)) {
        pRow->GetGroupBars(pAutoHideToolbar, lstGroup);
    }
    POSITION pos = lstGroup.Find(pAutoHideToolbar);
    // A toolbar not in a group, or the only member, leaves nothing to hand over, and no flags
    // change.
    if (pos == nullptr || lstGroup.GetCount() < 2) {
        return FALSE;
    }
    POSITION posPrev = pos, posNext = pos;
    lstGroup.GetPrev(posPrev);
    lstGroup.GetNext(posNext);
    auto* pPrev = posPrev != nullptr ? static_cast<CKtvPControlBar*>(lstGroup.GetAt(posPrev)) : nullptr;
    auto* pNext = posNext != nullptr ? static_cast<CKtvPControlBar*>(lstGroup.GetAt(posNext)) : nullptr;
    // Only the neighbours' flags change; the leaving toolbar keeps its own and must still be moved
    // by the caller. For example, if B is active in A,B,C and leaves, C becomes active; if C is
    // last and leaves, B becomes last.
    if (pAutoHideToolbar->IsFirstInGroup() && pNext != nullptr) {
        pNext->m_bFirstInGroup = TRUE;
    }
    if (pAutoHideToolbar->m_bLastInGroup && pPrev != nullptr) {
        pPrev->m_bLastInGroup = TRUE;
    }
    // Its caption on the strip goes to a neighbour.
    if (pAutoHideToolbar->m_bActiveInGroup) {
        (pNext != nullptr ? pNext : pPrev)->SetActiveInGroup(TRUE);
    }
    return TRUE;
}

BOOL CKtvPAutoHideDockBar::JoinGroup(CKtvPAutoHideToolBar* pAutoHideToolbar, CKtvPAutoHideToolBar* pMember,
                                     CKtvPAutoHideToolBar* pBefore)
{
    CKtvPDockBarRow* pRow = FindRowOfBar(pMember);
    // Both toolbars must sit in the same row and be distinct, and pBefore, if given, must belong
    // to the member's group.
    if (pRow == nullptr || FindRowOfBar(pAutoHideToolbar) != pRow || pAutoHideToolbar == pMember) {
        return FALSE;
    }
    CObList lstGroup;
    pRow->GetGroupBars(pMember, lstGroup);
    if (lstGroup.IsEmpty() || (pBefore != nullptr && lstGroup.Find(pBefore) == nullptr)) {
        return FALSE;
    }
    auto* pFirst = static_cast<CKtvPControlBar*>(lstGroup.GetHead());
    auto* pLast = static_cast<CKtvPControlBar*>(lstGroup.GetTail());
    CKtvPControlBar* pNext = pBefore;
    if (pNext == nullptr) {
        // The bar after the group's last, if any.
        const CObList& lstRow = pRow->GetControlBarList();
        POSITION pos = lstRow.Find(pLast);
        if (pos != nullptr) {
            lstRow.GetNext(pos);
        }
        // Skips the joining toolbar itself when it already sits just after the group's last.
        while (pos != nullptr && lstRow.GetAt(pos) == pAutoHideToolbar) {
            lstRow.GetNext(pos);
        }
        pNext = pos != nullptr ? static_cast<CKtvPControlBar*>(lstRow.GetAt(pos)) : nullptr;
    }
    pRow->MoveBarBefore(pAutoHideToolbar, pNext);
    // The joiner is first only when inserted before the group's first, and last only when
    // appended. It joins inactive, so with m_bTextForActiveOnly its label stays hidden.
    pAutoHideToolbar->m_bFirstInGroup = pBefore == pFirst;
    pAutoHideToolbar->m_bLastInGroup = pBefore == nullptr;
    pAutoHideToolbar->m_bActiveInGroup = FALSE;
    if (pBefore == pFirst) {
        pFirst->m_bFirstInGroup = FALSE;
    }
    if (pBefore == nullptr) {
        pLast->m_bLastInGroup = FALSE;
    }
    // Flags and order change the button sizes, so the row is arranged again at once.
    AdjustRowsToRect(CRect(0, 0, 0, 0));
    return TRUE;
}

void CKtvPAutoHideDockBar::OnPaint()
{
    CPaintDC dcPaint(this);
    // Only the strip background is drawn here, through the memory DC; each docked toolbar paints
    // itself.
    CKtvPMemDC memDC(dcPaint, this);
    CRect rectClient;
    GetClientRect(rectClient);
    CKtvPVisualManager::GetInstance()->OnFillBarBackground(&memDC.GetDC(), this, rectClient, rectClient, FALSE);
}
