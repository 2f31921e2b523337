/*
 * Keeps the control bars docked along one edge of a parent window as a stack of rows, and grows or
 * shrinks its own window to match the rows' thickness. Two lists are kept: m_lstDockBarRows, whose
 * rows this object owns and deletes, and m_lstControlBars, the bars docked here in list order.
 * Each row holds an offset from the dock bar's edge, so inserting, removing, showing, hiding or
 * resizing a row shifts every later row through OnRowMoved, and GrowDockBar then moves the dock
 * bar's inner edge and recalculates the frame layout. Docking, dragging and the
 * MarkRows/RestoreRows snapshot all go through these same row and list operations.
 */
#include "ui/docking/KtvPDockBar.h"

#include "platform/mfc/afxmsg.h"
#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/WindowEnd.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/docking/KtvPControlBar.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPNotBuilt.h"
#include "ui/frames/KtvPVisualManager.h"

namespace {

// Casts the element at pos to a row; every caller passes a position already known to be non-null
// and inside the list.
CKtvPDockBarRow* RowAt(const CObList& list, POSITION pos) { return static_cast<CKtvPDockBarRow*>(list.GetAt(pos)); }

}  // namespace

IMPLEMENT_DYNCREATE(CKtvPDockBar, CKtvPBaseControlBar)

BEGIN_MESSAGE_MAP(CKtvPDockBar, CKtvPBaseControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CKtvPDockBar::CKtvPDockBar() : m_nDockBarID(0) {}

// Only the rows are deleted here; the bars listed in m_lstControlBars are not deleted by this
// object.
CKtvPDockBar::~CKtvPDockBar()
{
    while (!m_lstDockBarRows.IsEmpty())
        delete m_lstDockBarRows.RemoveHead();
}

// A bar is accepted only if it is non-null and not resizable.
BOOL CKtvPDockBar::CanAcceptBar(const CKtvPBaseControlBar* pBar) const
{
    return pBar != nullptr && !pBar->IsResizable();
}
// Each visible row reports the size its bars need; the part across the row is compared with the
// row's height. For example, a horizontal row of height 26 whose bars need 30 is grown by 4
// through ResizeRow without a frame recalc. Empty rows keep their height. The size returned is
// read after these resizes, so it already includes any growth.
CSize CKtvPDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr;) {
        auto* pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        if (!pRow->IsVisible()) {
            continue;
        }
        CSize size;
        pRow->CalcFixedLayout(size, bStretch, bHorz);
        const int nThickness = pRow->IsHorizontal() ? size.cy : size.cx;
        if (nThickness != pRow->GetRowHeight() && !pRow->IsEmpty()) {
            ResizeRow(pRow, nThickness, FALSE);
        }
    }
    CRect rect;
    GetWindowRect(rect);
    return rect.Size();
}
// Forwards the layout request to every docked bar in list order.
void CKtvPDockBar::AdjustLayout()
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos))->AdjustLayout();
    }
}
// Only bars of kind CKtvPControlBar are asked; any one that is dragging makes the whole dock bar
// report drag mode.
BOOL CKtvPDockBar::IsDragMode() const
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObj = m_lstControlBars.GetNext(pos);
        if (pObj->IsKindOf(RUNTIME_CLASS(CKtvPControlBar)) && static_cast<CKtvPControlBar*>(pObj)->IsDragMode()) {
            return TRUE;
        }
    }
    return FALSE;
}
// Factory for rows; the caller takes ownership and puts the row in m_lstDockBarRows or deletes it.
CKtvPDockBarRow* CKtvPDockBar::CreateRow(CKtvPDockBar* pParentDockBar, int nOffset, int nRowHeight)
{
    return new CKtvPDockBarRow(pParentDockBar, nOffset, nRowHeight);
}
// A null bar or one already in m_lstControlBars is ignored, so docking twice adds nothing.
void CKtvPDockBar::DockControlBar(CKtvPControlBar* pWnd, int dockMethod, LPCRECT lpRect)
{
    if (pWnd == nullptr || m_lstControlBars.Find(pWnd) != nullptr) {
        return;
    }
    const BOOL bHorz = IsHorizontal();
    // Measured in this dock bar's orientation before the bar joins a row; the thickness sizes any
    // new row and sizeBefore is compared again after the add.
    const CSize sizeBefore = pWnd->CalcFixedLayout(FALSE, bHorz);
    const int nThickness = bHorz ? sizeBefore.cy : sizeBefore.cx;

    CKtvPRecentDockInfo& recent = pWnd->GetRecentDockInfo();
    CKtvPDockBarRow* pRow = nullptr;
    BOOL bBefore = FALSE;
    BOOL bOwnRow = FALSE;
    CRect rectForRow;
    LPCRECT lpRectForRow = nullptr;

    // With the mouse the row under the cursor is used; when no row is hit, bBefore tells whether
    // the cursor lies before the dock bar, which decides where a new row goes.
    if (dockMethod == KTVP_DM_MOUSE) {
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        pRow = RowFromPoint(ptCursor, bBefore);
        lpRectForRow = lpRect;
    } else if (dockMethod == KTVP_DM_DBL_CLICK || dockMethod == KTVP_DM_RECT) {
        // The remembered row pointer is reused only if it is still one of this dock bar's rows, so
        // a row deleted since then is never touched.
        if (dockMethod == KTVP_DM_DBL_CLICK && recent.m_pLastRow != nullptr &&
            m_lstDockBarRows.Find(recent.m_pLastRow) != nullptr) {
            pRow = recent.m_pLastRow;
        } else if (g_bKtvRestoringDockState) {
            // At most one row is added per bar, so a damaged index cannot grow the bar without end.
            const int nIndex = recent.m_nLastRowIndex < 0 ? 0 : recent.m_nLastRowIndex;
            // With two rows and a saved index of 5, the bar gets a new third row at the tail
            // rather than rows up to index 5.
            if (nIndex >= m_lstDockBarRows.GetCount()) {
                pRow = AddRow(nullptr, nThickness);
            } else {
                pRow = RowAt(m_lstDockBarRows, m_lstDockBarRows.FindIndex(nIndex));
            }
        } else if (dockMethod == KTVP_DM_DBL_CLICK) {
            // Outside a restore, a double-click without a live remembered row falls back to the
            // saved row index.
            if (recent.m_nLastRowIndex >= 0 && recent.m_nLastRowIndex < m_lstDockBarRows.GetCount()) {
                pRow = RowAt(m_lstDockBarRows, m_lstDockBarRows.FindIndex(recent.m_nLastRowIndex));
                // Its own row went when it floated: a new one takes that place, before the row now there.
                bOwnRow = recent.m_bLastRowGone;
                bBefore = bOwnRow;
            } else if (!recent.m_dockedLayout.m_rectBar.IsRectEmpty()) {
                CRect rectRecent = recent.m_dockedLayout.m_rectBar;
                ClientToScreen(rectRecent);
                pRow = RowFromPoint(rectRecent.TopLeft(), bBefore);
            }
        } else if (lpRect != nullptr) {
            // Rect docking outside a restore uses the rect's top-left, which RowFromPoint compares
            // with screen window rects.
            pRow = RowFromPoint(CPoint(lpRect->left, lpRect->top), bBefore);
        }
        // On a double-click the bar's place within the row comes from its saved docked rect; an
        // empty one passes null so the row chooses the place. A dockMethod value not handled above
        // leaves both pRow and the rect null, so the bar gets a new row at the tail.
        if (dockMethod == KTVP_DM_DBL_CLICK) {
            rectForRow = recent.m_dockedLayout.m_rectBar;
            rectForRow.NormalizeRect();
            ClientToScreen(rectForRow);
            lpRectForRow = rectForRow.IsRectEmpty() ? nullptr : &rectForRow;
        } else {
            lpRectForRow = lpRect;
        }
    }

    // A new row is made when no row was found, the bar's own row has to be recreated, the row is
    // exclusive, or the bar refuses to share a row that already holds bars.
    if (pRow == nullptr || bOwnRow || pRow->IsExclusiveRow() || (!pWnd->AllowsSiblingBars() && !pRow->IsEmpty())) {
        POSITION posInsert = nullptr;
        if (pRow != nullptr) {
            POSITION posRow = m_lstDockBarRows.Find(pRow);
            // Before the found row its own position is used; after it, the next position, which is
            // null for the last row so AddRow appends.
            if (bBefore) {
                posInsert = posRow;
            } else {
                posInsert = posRow;
                m_lstDockBarRows.GetNext(posInsert);
            }
        } else if (bBefore) {
            // No row hit and the point lies before the dock bar: the new row becomes the first;
            // otherwise posInsert stays null and the row goes to the tail.
            posInsert = m_lstDockBarRows.GetHeadPosition();
        }
        pRow = AddRow(posInsert, nThickness);
    }

    pRow->AddControlBar(pWnd, dockMethod, lpRectForRow, FALSE);
    // Joining the row can change the bar's fixed size; if it did, the row is resized to the new
    // thickness with a frame recalc.
    const CSize sizeAfter = pWnd->CalcFixedLayout(FALSE, bHorz);
    if (sizeAfter != sizeBefore) {
        ResizeRow(pRow, bHorz ? sizeAfter.cy : sizeAfter.cx, TRUE);
    }

    // The bar is listed only after it is placed in its row; showing the window last makes a
    // previously empty dock bar appear.
    m_lstControlBars.AddTail(pWnd);
    RecalcFrameLayout();
    ShowWindow(SW_SHOWNOACTIVATE);
}
// Places pBarToDock in the target's row just before it: horizontally a rect of the bar's width
// ending 10 pixels left of the target, so a target at left 200 and a bar 80 wide give 110 to 190;
// vertically the same above the target. Returns FALSE when the target is in no row here or
// pBarToDock is null.
BOOL CKtvPDockBar::DockControlBarLeftOf(CKtvPControlBar* pBarToDock, CKtvPControlBar* pTargetBar)
{
    CKtvPDockBarRow* pRow = FindRowOfBar(pTargetBar);
    if (pRow == nullptr || pBarToDock == nullptr) {
        return FALSE;
    }
    CRect rectTarget;
    pTargetBar->GetWindowRect(rectTarget);
    CRect rectBar;
    pBarToDock->GetWindowRect(rectBar);
    CRect rectNew;
    if (IsHorizontal()) {
        rectNew.SetRect(rectTarget.left - rectBar.Width() - 10, rectTarget.top, rectTarget.left - 10,
                        rectTarget.bottom);
    } else {
        rectNew.SetRect(rectTarget.left, rectTarget.top - rectBar.Height() - 10, rectTarget.right,
                        rectTarget.top - 10);
    }
    pBarToDock->AttachToDockBar(this, KTVP_DM_RECT);
    // The row's visibility handling is switched only for this one add and switched back at once.
    pRow->IgnoreBarVisibility(TRUE);
    pRow->AddControlBar(pBarToDock, KTVP_DM_RECT, rectNew, FALSE);
    pRow->IgnoreBarVisibility(FALSE);
    // Listing the bar just before its target keeps m_lstControlBars in the same order as the row.
    if (POSITION posTarget = m_lstControlBars.Find(pTargetBar)) {
        m_lstControlBars.InsertBefore(posTarget, pBarToDock);
    } else {
        m_lstControlBars.AddTail(pBarToDock);
    }
    RecalcFrameLayout();
    FixupVirtualRects();
    return TRUE;
}

// The bar leaves the list first; it is taken out of its row only if that row still belongs to this
// dock bar and the bar is a CKtvPControlBar. The row itself is not removed here, even if it
// becomes empty.
void CKtvPDockBar::RemoveControlBar(CKtvPBaseControlBar* pWnd)
{
    if (POSITION pos = m_lstControlBars.Find(pWnd)) {
        m_lstControlBars.RemoveAt(pos);
    }
    CKtvPDockBarRow* pRow = pWnd != nullptr ? pWnd->GetDockBarRow() : nullptr;
    if (pRow != nullptr && m_lstDockBarRows.Find(pRow) != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPControlBar))) {
        pRow->RemoveControlBar(static_cast<CKtvPControlBar*>(pWnd));
    }
}
// Handles one step of a drag. Returns TRUE only when the bar was floated; every other outcome,
// including a move to another row or within the row, returns FALSE.
BOOL CKtvPDockBar::MoveControlBar(CKtvPControlBar* pControlBar, UINT, CPoint)
{
    CKtvPDockBarRow* pRow = pControlBar->GetDockBarRow();
    if (pRow == nullptr) {
        return FALSE;
    }
    CRect rectCandidate;
    pControlBar->GetVirtualRect(rectCandidate);

    CWnd* pTarget = nullptr;
    if (pControlBar->GetDockTargetAtCursor(CKtvPDockManager::m_nDockSensitivity, pTarget)) {
        // It floats under the pointer, held where it was grabbed.
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        CPoint ptHotSpot = pControlBar->GetClientHotSpot();
        pControlBar->ClientToScreen(&ptHotSpot);
        CRect rectWindow;
        pControlBar->GetWindowRect(rectWindow);
        // Keeps the grabbed point under the cursor: if the bar was grabbed 15,8 from its top-left
        // and the cursor is at 400,300, the candidate's top-left becomes 385,292.
        rectCandidate.OffsetRect(ptCursor - (ptHotSpot - rectWindow.TopLeft()) - rectCandidate.TopLeft());
        pControlBar->FloatControlBar(rectCandidate, KTVP_DM_MOUSE, TRUE);
        return TRUE;
    }

    const BOOL bHorz = IsHorizontal();
    CRect rectRow;
    pRow->GetWindowRect(rectRow);
    // The cross distance: how far the bar has moved off its row (negative away from the frame edge).
    const int nThickness = bHorz ? rectCandidate.Height() : rectCandidate.Width();
    // Whichever edge moved less gives the distance. For a horizontal row spanning 0 to 26 and a
    // candidate spanning 18 to 44, both edges give -18.
    const int nFar = bHorz ? rectRow.bottom - rectCandidate.bottom : rectRow.right - rectCandidate.right;
    const int nNear = bHorz ? rectRow.top - rectCandidate.top : rectRow.left - rectCandidate.left;
    const int nDistance = std::abs(nFar) < std::abs(nNear) ? nFar : nNear;
    // Two thirds of the bar's thickness in integer arithmetic: a thickness of 26 gives 17, so the
    // -18 above leaves the row.
    const int nThreshold = 2 * nThickness / 3;

    if (std::abs(nDistance) > nThreshold) {
        BOOL bBefore = FALSE;
        CKtvPDockBarRow* pOtherRow = RowFromPoint(rectCandidate.CenterPoint(), bBefore);
        // A bar sharing its row, not dragged beyond the row plus its own thickness, and not over
        // another row, is split off into a new row.
        if (pRow->GetBarCount() > 1 && std::abs(nDistance) < pRow->GetRowHeight() + nThickness &&
            (pOtherRow == nullptr || pOtherRow == pRow)) {
            // Off a shared row into a new row of its own on that side.
            POSITION posRow = m_lstDockBarRows.Find(pRow);
            POSITION posInsert = posRow;
            // Moved with a negative distance, the new row is inserted before the next visible row,
            // that is after this row and any hidden rows after it, or at the tail if there is
            // none; otherwise it goes before this row.
            if (nDistance < 0) {
                POSITION posNext = posRow;
                GetNextVisibleRow(posNext, TRUE);
                posInsert = posNext;
            }
            pRow->RemoveControlBar(pControlBar);
            CKtvPDockBarRow* pNewRow = AddRow(posInsert, nThickness);
            pNewRow->AddControlBarFromRow(pControlBar, KTVP_DM_MOUSE);
            RecalcFrameLayout();
            return FALSE;
        }
        // Over another row: if either row is exclusive the two rows trade places, otherwise the
        // bar alone moves across.
        if (pOtherRow != nullptr && pOtherRow != pRow) {
            if (pRow->IsExclusiveRow() || pOtherRow->IsExclusiveRow()) {
                SwapRows(pRow, pOtherRow);
            } else {
                pRow->RemoveControlBar(pControlBar);
                pOtherRow->AddControlBarFromRow(pControlBar, KTVP_DM_MOUSE);
            }
            RecalcFrameLayout();
            return FALSE;
        }
    }
    // Farther off than the row's height but over no other row, nothing moves.
    if (std::abs(nDistance) >= pRow->GetRowHeight()) {
        return FALSE;
    }
    // Along the row the bar goes where the pointer has carried it, though the
    // row held it back at a neighbour before: moved on step by step, it passes
    // that neighbour's middle and takes its place.
    CRect rectWindow;
    pControlBar->GetWindowRect(rectWindow);
    // The along-row shift is measured from the bar's current window position, not from its virtual
    // rect.
    const int nAlong = bHorz ? rectCandidate.left - rectWindow.left : rectCandidate.top - rectWindow.top;
    pRow->MoveBarInRow(pControlBar, bHorz ? nAlong : 0, bHorz ? 0 : nAlong, TRUE);
    CRect rectPlaced;
    pControlBar->GetVirtualRect(rectPlaced);
    // After the row has placed the bar, the virtual rect is set back to the candidate, so the next
    // step is measured from where the pointer carried it.
    pControlBar->OffsetVirtualRect(rectCandidate.left - rectPlaced.left, rectCandidate.top - rectPlaced.top);
    return FALSE;
}
// pos is the newly inserted row; every later row moves by its height, so inserting a row of 24
// shifts each following row by 24.
void CKtvPDockBar::OnInsertRow(POSITION pos)
{
    if (pos == nullptr) {
        return;
    }
    const int nHeight = RowAt(m_lstDockBarRows, pos)->GetRowHeight();
    m_lstDockBarRows.GetNext(pos);
    while (pos != nullptr) {
        static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos))->OnRowMoved(nHeight);
    }
}
// Later rows move back by the removed row's height. A hidden row takes no space, so nothing shifts
// for it unless bByShow says the row is being hidden now.
void CKtvPDockBar::OnRemoveRow(POSITION pos, BOOL bByShow)
{
    if (pos == nullptr) {
        return;
    }
    CKtvPDockBarRow* pRow = RowAt(m_lstDockBarRows, pos);
    if (!pRow->IsVisible() && !bByShow) {
        return;
    }
    const int nHeight = pRow->GetRowHeight();
    m_lstDockBarRows.GetNext(pos);
    while (pos != nullptr) {
        static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos))->OnRowMoved(-nHeight);
    }
}
// Returns the change the row reports it applied, or 0 when the row is not listed here. Later rows
// move only if the row is visible; the dock bar's own size is left to the caller.
int CKtvPDockBar::ResizeRowBy(CKtvPDockBarRow* pRow, int nOffset)
{
    POSITION pos = m_lstDockBarRows.Find(pRow);
    if (pos == nullptr) {
        return 0;
    }
    const int nApplied = pRow->Resize(nOffset);
    if (!pRow->IsVisible()) {
        return nApplied;
    }
    m_lstDockBarRows.GetNext(pos);
    while (pos != nullptr) {
        static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos))->OnRowMoved(nApplied);
    }
    return nApplied;
}
// Showing a row shifts later rows as an insert, hiding it as a removal that is forced even for a
// row already marked hidden.
void CKtvPDockBar::OnShowRow(POSITION pos, BOOL bShow)
{
    if (bShow) {
        OnInsertRow(pos);
    } else {
        OnRemoveRow(pos, TRUE);
    }
}
// If the size is unchanged the bars are just repositioned; otherwise each row is told whether its
// length grew and by how much, so a width going from 800 to 650 passes FALSE and 150.
void CKtvPDockBar::AdjustRowsToRect(CRect rectNew)
{
    CRect rectClient;
    GetClientRect(rectClient);
    const BOOL bHorz = IsHorizontal();
    const int nOld = bHorz ? rectClient.Width() : rectClient.Height();
    const int nNew = bHorz ? rectNew.Width() : rectNew.Height();
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr;) {
        auto* pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        if (rectNew.Size() == rectClient.Size()) {
            pRow->RepositionBars(rectNew);
        } else {
            pRow->MoveControlBar(rectNew, KTVP_DM_UNKNOWN, nNew > nOld, std::abs(nNew - nOld));
        }
    }
}
// Re-lays out every row, hidden ones included, against the current client rect.
void CKtvPDockBar::FixupVirtualRects()
{
    CRect rectClient;
    GetClientRect(rectClient);
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr;) {
        static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos))->RepositionBars(rectClient);
    }
}
// FALSE when the bar is in none of this dock bar's rows; otherwise the row's own result.
BOOL CKtvPDockBar::ShowBarInRow(CKtvPBaseControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    CKtvPDockBarRow* pRow = FindRowOfBar(pBar);
    if (pRow == nullptr) {
        return FALSE;
    }
    return pRow->ShowControlBar(pBar, bShow, bDelay);
}
// pt is in screen coordinates; the first bar in list order whose window contains it wins.
CKtvPBaseControlBar* CKtvPDockBar::ControlBarFromPoint(CPoint pt)
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        CRect rect;
        pBar->GetWindowRect(rect);
        if (rect.PtInRect(pt)) {
            return pBar;
        }
    }
    return nullptr;
}
void CKtvPDockBar::RecalcFrameLayout()
{
    CWnd* pParent = GetParent();
    // A hooked frame recalculates its whole layout, which resizes this dock bar among the others.
    if (CKtvPFrameHooks* pHooks = KtvGetFrameHooks(pParent)) {
        pHooks->GetHookedFrame()->RecalcLayout();
        return;
    }
    globalUtils.GetDockManager(pParent);
}
HDWP CKtvPDockBar::SetDockBarPos(HDWP hdwp, const CRect& rect, UINT nFlags)
{
    // Always adds SWP_NOACTIVATE and joins the deferred position batch hdwp.
    return SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), nFlags | SWP_NOACTIVATE, hdwp);
}
BOOL CKtvPDockBar::Create(DWORD dwAlignment, const RECT& rect, CWnd* pParentWnd, DWORD dwControlBarStyle,
                          CCreateContext* pContext)
{
    // The same as CreateEx with no extended style.
    return CreateEx(0, dwAlignment, rect, pParentWnd, dwControlBarStyle, pContext);
}
BOOL CKtvPDockBar::CreateEx(DWORD dwStyleEx, DWORD dwAlignment, const RECT&, CWnd* pParentWnd,
                            DWORD dwControlBarStyle, CCreateContext* pContext)
{
    // The rect argument is not used; the initial rect is the parent's client rect collapsed to
    // zero thickness on the chosen edge.
    if (pParentWnd == nullptr) {
        return FALSE;
    }
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    EnableDocking(GetEnabledAlignment() | dwSide);
    SetBarAlignment(dwSide);
    const CString strClass = KtvRegisterBarWndClass("KtvDockBar");

    CRect rectInitial;
    pParentWnd->GetClientRect(rectInitial);
    // dwSide must be exactly one side; any mix of sides reaches the default branch and creation
    // fails.
    switch (dwSide) {
    case CBRS_ALIGN_LEFT:
        rectInitial.right = 0;
        m_nDockBarID = AFX_IDW_DOCKBAR_LEFT;
        break;
    case CBRS_ALIGN_TOP:
        rectInitial.bottom = rectInitial.top;
        m_nDockBarID = AFX_IDW_DOCKBAR_TOP;
        break;
    case CBRS_ALIGN_RIGHT:
        rectInitial.left = rectInitial.right;
        m_nDockBarID = AFX_IDW_DOCKBAR_RIGHT;
        break;
    case CBRS_ALIGN_BOTTOM:
        rectInitial.top = rectInitial.bottom;
        m_nDockBarID = AFX_IDW_DOCKBAR_BOTTOM;
        break;
    default:
        return FALSE;
    }
    m_dwControlBarStyle = dwControlBarStyle;
    // m_pDockSite stays null when the parent is not a CFrameWnd.
    m_pDockSite = pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pParentWnd) : nullptr;
    return CKtvPBaseControlBar::CreateEx(dwStyleEx, strClass, nullptr,
                                         dwSide | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rectInitial,
                                         pParentWnd, m_nDockBarID, dwControlBarStyle, pContext);
}

// The new row's offset is the sum of visible row heights before posInsertBefore, or of all visible
// rows when it is null; with visible rows of 26 and 30 and a hidden row of 22, appending gives 56.
CKtvPDockBarRow* CKtvPDockBar::AddRow(POSITION posInsertBefore, int nRowHeight)
{
    int nOffset = 0;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr && pos != posInsertBefore;) {
        auto* pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        if (pRow->IsVisible()) {
            nOffset += pRow->GetRowHeight();
        }
    }
    // The dock bar grows by the new row's height and the frame layout is recalculated before the
    // row is listed.
    GrowDockBar(nRowHeight, TRUE);
    CKtvPDockBarRow* pRow = CreateRow(this, nOffset, nRowHeight);
    if (posInsertBefore != nullptr) {
        // Only an insertion in the middle shifts later rows; a row added at the tail has none
        // after it.
        OnInsertRow(m_lstDockBarRows.InsertBefore(posInsertBefore, pRow));
    } else {
        m_lstDockBarRows.AddTail(pRow);
    }
    return pRow;
}
// Does nothing for a row not listed here. The row is deleted; the bars it held are not touched.
void CKtvPDockBar::RemoveRow(CKtvPDockBarRow* pRow)
{
    POSITION pos = m_lstDockBarRows.Find(pRow);
    if (pos == nullptr) {
        return;
    }
    if (pRow->IsVisible()) {
        GrowDockBar(-pRow->GetRowHeight(), TRUE);
    }
    OnRemoveRow(pos);
    m_lstDockBarRows.RemoveAt(pos);
    delete pRow;
}
// Later rows are shifted and the dock bar grows or shrinks by the row's height; bAdjustLayout
// decides whether the frame layout is recalculated.
void CKtvPDockBar::ShowRow(CKtvPDockBarRow* pRow, BOOL bShow, BOOL bAdjustLayout)
{
    POSITION pos = m_lstDockBarRows.Find(pRow);
    if (pos == nullptr) {
        return;
    }
    OnShowRow(pos, bShow);
    GrowDockBar(bShow ? pRow->GetRowHeight() : -pRow->GetRowHeight(), bAdjustLayout);
}
// Only rows next to each other among the visible rows are swapped; hidden rows between them do not
// count.
void CKtvPDockBar::SwapRows(CKtvPDockBarRow* pFirstRow, CKtvPDockBarRow* pSecondRow)
{
    POSITION posFirst = m_lstDockBarRows.Find(pFirstRow);
    POSITION posSecond = m_lstDockBarRows.Find(pSecondRow);
    if (posFirst == nullptr || posSecond == nullptr || pFirstRow == pSecondRow) {
        return;
    }
    POSITION posNext = posFirst;
    POSITION posPrev = posFirst;
    CKtvPDockBarRow* pNext = GetNextVisibleRow(posNext, TRUE);
    CKtvPDockBarRow* pPrev = GetNextVisibleRow(posPrev, FALSE);
    if (pSecondRow != pNext && pSecondRow != pPrev) {
        return;
    }
    // The row nearer the edge moves out by the other's height, the other in by its.
    CKtvPDockBarRow* pNear = pSecondRow == pNext ? pFirstRow : pSecondRow;
    CKtvPDockBarRow* pFar = pSecondRow == pNext ? pSecondRow : pFirstRow;
    const int nNearHeight = pNear->GetRowHeight();
    const int nFarHeight = pFar->GetRowHeight();
    // With a near row of 26 and a far row of 30, the near row moves out by 30 and the far row in
    // by 26, then the list slots trade rows.
    pNear->OnRowMoved(nFarHeight);
    pFar->OnRowMoved(-nNearHeight);
    m_lstDockBarRows.SetAt(posFirst, pSecondRow);
    m_lstDockBarRows.SetAt(posSecond, pFirstRow);
    FixupVirtualRects();
}
// Moves only the inner edge of the window, in parent client coordinates: outward for a positive
// offset, inward for a negative one. Returns nOffset, or 0 without moving anything when nOffset is
// 0.
int CKtvPDockBar::GrowDockBar(int nOffset, BOOL bRecalcLayout)
{
    if (nOffset == 0) {
        return 0;
    }
    CRect rect;
    GetWindowRect(rect);
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(rect);
    }
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        rect.right += nOffset;
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom += nOffset;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left -= nOffset;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top -= nOffset;
        break;
    default:
        break;
    }
    CKtvPBaseControlBar::MoveControlBar(rect, TRUE, nullptr);
    if (bRecalcLayout) {
        RecalcFrameLayout();
    }
    return nOffset;
}
// A non-empty row is never made thinner than its bars need: asking 20 when they need 24 returns 0
// and changes nothing.
int CKtvPDockBar::ResizeRow(CKtvPDockBarRow* pRow, int nNewSize, BOOL bAdjustLayout)
{
    if (!pRow->IsEmpty()) {
        CSize sizeFixed;
        pRow->CalcFixedLayout(sizeFixed, FALSE, pRow->IsHorizontal());
        const int nMin = pRow->IsHorizontal() ? sizeFixed.cy : sizeFixed.cx;
        if (nNewSize < nMin) {
            return 0;
        }
    }
    // The row changes by the difference from its current height, and the dock bar follows by the
    // same amount only if the row is visible.
    const int nApplied = ResizeRowBy(pRow, nNewSize - pRow->GetRowHeight());
    if (pRow->IsVisible()) {
        GrowDockBar(nApplied, bAdjustLayout);
    }
    return nApplied;
}
// pt is in screen coordinates and only visible rows are tested. bBeforeRow is FALSE when a row is
// hit; otherwise it is TRUE when pt lies above or left of the dock bar.
CKtvPDockBarRow* CKtvPDockBar::RowFromPoint(CPoint pt, BOOL& bBeforeRow)
{
    bBeforeRow = FALSE;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr;) {
        auto* pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        if (!pRow->IsVisible()) {
            continue;
        }
        CRect rect;
        pRow->GetWindowRect(rect);
        if (rect.PtInRect(pt)) {
            return pRow;
        }
    }
    CRect rectWindow;
    GetWindowRect(rectWindow);
    bBeforeRow = IsHorizontal() ? pt.y < rectWindow.top : pt.x < rectWindow.left;
    return nullptr;
}
// A null pos starts at the head or tail and may return that row itself; otherwise the search
// starts one step past pos. pos ends at the found row, or null when none is left.
CKtvPDockBarRow* CKtvPDockBar::GetNextVisibleRow(POSITION& pos, BOOL bForward)
{
    if (pos == nullptr) {
        pos = bForward ? m_lstDockBarRows.GetHeadPosition() : m_lstDockBarRows.GetTailPosition();
    } else if (bForward) {
        m_lstDockBarRows.GetNext(pos);
    } else {
        m_lstDockBarRows.GetPrev(pos);
    }
    while (pos != nullptr) {
        CKtvPDockBarRow* pRow = RowAt(m_lstDockBarRows, pos);
        if (pRow->IsVisible()) {
            return pRow;
        }
        if (bForward) {
            m_lstDockBarRows.GetNext(pos);
        } else {
            m_lstDockBarRows.GetPrev(pos);
        }
    }
    return nullptr;
}
// Counts hidden rows too, so the index matches a position in m_lstDockBarRows; -1 when the row is
// not listed.
int CKtvPDockBar::FindRowIndex(CKtvPDockBarRow* pRow) const
{
    int nIndex = 0;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr; ++nIndex) {
        if (m_lstDockBarRows.GetNext(pos) == pRow) {
            return nIndex;
        }
    }
    return -1;
}

// Takes a snapshot for RestoreRows: the dock bar's rect in parent coordinates, each row's fields,
// and each bar's pointer, window handle, window rect in this window's client coordinates and
// virtual rect.
CKtvPDockBar::RowsMark CKtvPDockBar::MarkRows() const
{
    RowsMark mark;
    GetWindowRect(mark.rectWindow);
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(mark.rectWindow);
    }
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr;) {
        auto* pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        RowsMark::Row row{pRow, pRow->m_nRowHeight, pRow->m_bVisible, pRow->m_nExtraSpace, pRow->m_nExtraAlignment,
                          pRow->m_mapRestoredStarts, {}};
        for (POSITION posBar = pRow->m_lstControlBars.GetHeadPosition(); posBar != nullptr;) {
            auto* pBar = static_cast<CKtvPControlBar*>(pRow->m_lstControlBars.GetNext(posBar));
            RowsMark::BarPlace place{pBar, pBar->GetSafeHwnd(), CRect(), pBar->GetVirtualRectInParent()};
            pBar->GetWindowRect(place.rectWindow);
            ScreenToClient(place.rectWindow);
            row.bars.push_back(place);
        }
        mark.rows.push_back(row);
    }
    return mark;
}

// Returns rows and bars to the order, sizes and places of the mark, keeping any bars or rows the
// mark does not know after the marked ones.
void CKtvPDockBar::RestoreRows(const RowsMark& mark)
{
    // The marked bars that are still docked here.
    std::set<const CObject*> setHere;
    for (const RowsMark::Row& row : mark.rows) {
        for (const RowsMark::BarPlace& place : row.bars) {
            // A bar counts only if its window still exists, the handle still maps to the same
            // object, and it is still docked here.
            if (::IsWindow(place.hBar) && CWnd::FromHandlePermanent(place.hBar) == place.pBar &&
                place.pBar->GetParentDockBar() == this) {
                setHere.insert(place.pBar);
            }
        }
    }
    // posAt is kept before GetNext advances pos, so the element can be removed without losing the
    // walk.
    auto removeMarked = [&setHere](CObList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const POSITION posAt = pos;
            if (setHere.count(list.GetNext(pos)) != 0) {
                list.RemoveAt(posAt);
            }
        }
    };
    std::vector<CKtvPDockBarRow*> rowsNow;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr;) {
        auto* pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        removeMarked(pRow->m_lstControlBars);
        rowsNow.push_back(pRow);
    }
    // The marked rows, made again where they went; then the rows that still
    // hold a bar the mark does not know.
    std::vector<CKtvPDockBarRow*> order;
    // Marked rows still listed here are reused; a marked row that has gone is replaced by a new
    // one of its marked height, its offset set later.
    for (const RowsMark::Row& row : mark.rows) {
        const auto it = std::find(rowsNow.begin(), rowsNow.end(), row.pRow);
        if (it != rowsNow.end()) {
            rowsNow.erase(it);
            order.push_back(row.pRow);
        } else {
            order.push_back(CreateRow(this, 0, row.nHeight));
        }
    }
    for (CKtvPDockBarRow* pRow : rowsNow) {
        order.push_back(pRow);
    }

    m_lstDockBarRows.RemoveAll();
    int nOffset = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        CKtvPDockBarRow* pRow = order[i];
        // The first mark.rows.size() entries of order are exactly the marked rows, in mark order.
        if (i < mark.rows.size()) {
            const RowsMark::Row& row = mark.rows[i];
            CObList lstOthers;
            lstOthers.AddTail(&pRow->m_lstControlBars);
            pRow->m_lstControlBars.RemoveAll();
            for (const RowsMark::BarPlace& place : row.bars) {
                if (setHere.count(place.pBar) != 0) {
                    pRow->m_lstControlBars.AddTail(place.pBar);
                    place.pBar->SetDockBarRow(pRow);
                }
            }
            // Marked bars come first in their marked order, then any bars the row already had that
            // the mark does not know.
            pRow->m_lstControlBars.AddTail(&lstOthers);
            pRow->m_nRowHeight = row.nHeight;
            pRow->m_bVisible = row.bVisible;
            pRow->m_nExtraSpace = row.nExtraSpace;
            pRow->m_nExtraAlignment = row.nExtraAlignment;
            pRow->m_mapRestoredStarts = row.mapRestoredStarts;
        }
        // Rows left with no bars, new or old, are deleted rather than listed.
        if (pRow->IsEmpty()) {
            delete pRow;
            continue;
        }
        // Offsets are rebuilt from the visible heights in the new order.
        pRow->m_nRowOffset = nOffset;
        if (pRow->IsVisible()) {
            nOffset += pRow->GetRowHeight();
        }
        m_lstDockBarRows.AddTail(pRow);
    }

    // The dock bar lists its bars in the order of its rows.
    removeMarked(m_lstControlBars);
    CObList lstOthers;
    lstOthers.AddTail(&m_lstControlBars);
    m_lstControlBars.RemoveAll();
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr;) {
        const auto* pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        for (POSITION posBar = pRow->m_lstControlBars.GetHeadPosition(); posBar != nullptr;) {
            CObject* pBar = pRow->m_lstControlBars.GetNext(posBar);
            if (setHere.count(pBar) != 0) {
                m_lstControlBars.AddTail(pBar);
            }
        }
    }
    m_lstControlBars.AddTail(&lstOthers);

    // The dock bar's own rect is restored before the bars are placed inside it.
    CKtvPBaseControlBar::MoveControlBar(mark.rectWindow, TRUE, nullptr);
    const BOOL bHorz = IsHorizontal();
    for (const RowsMark::Row& row : mark.rows) {
        for (const RowsMark::BarPlace& place : row.bars) {
            if (setHere.count(place.pBar) == 0) {
                continue;
            }
            CKtvPControlBar* pBar = place.pBar;
            // The bar's layout is recomputed before its current size is read; a marked width of
            // 120 against 100 now stretches it by 20.
            pBar->CalcFixedLayout(FALSE, bHorz);
            CRect rectNow;
            pBar->GetWindowRect(rectNow);
            const int nDelta = bHorz ? place.rectWindow.Width() - rectNow.Width()
                                     : place.rectWindow.Height() - rectNow.Height();
            if (nDelta != 0) {
                pBar->StretchBar(nDelta, nullptr);
            }
            pBar->SetWindowPos(nullptr, place.rectWindow.left, place.rectWindow.top, place.rectWindow.Width(),
                               place.rectWindow.Height(), SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
            pBar->SetVirtualRectInParent(place.rectVirtual);
        }
    }
}

// Searches the rows' own lists rather than trusting the bar's row pointer.
CKtvPDockBarRow* CKtvPDockBar::FindRowOfBar(CKtvPBaseControlBar* pBar) const
{
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != nullptr;) {
        auto* pRow = static_cast<CKtvPDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        if (pRow->GetControlBarList().Find(pBar) != nullptr) {
            return pRow;
        }
    }
    return nullptr;
}
// Returns the first docked bar, in list order, whose control ID matches.
CKtvPBaseControlBar* CKtvPDockBar::FindBarByID(UINT nID)
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if ((UINT)pBar->GetDlgCtrlID() == nID) {
            return pBar;
        }
    }
    return nullptr;
}
void CKtvPDockBar::OnPaint()
{
    // Painting only validates the update region; the background is drawn in OnEraseBkgnd.
    CPaintDC dc(this);
}
BOOL CKtvPDockBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(rectClient);
    // Returning TRUE tells Windows the background is already erased.
    CKtvPVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rectClient, rectClient, FALSE);
    return TRUE;
}
void CKtvPDockBar::OnContextMenu(CWnd*, CPoint point)
{
    // No menu while toolbars are being customized or while any bar here is dragging.
    if (CKtvPToolBar::m_bCustomizeMode || IsDragMode()) {
        return;
    }
    // The point, in screen coordinates, goes to the override frame if one is set, otherwise to the
    // top-level frame.
    CFrameWnd* pTarget = g_pKtvTopLevelFrameOverride != nullptr ? g_pKtvTopLevelFrameOverride : GetTopLevelFrame();
    if (pTarget != nullptr) {
        pTarget->SendMessage(KTVM_TOOLBARMENU, 0, MAKELPARAM(point.x, point.y));
    }
}
void CKtvPDockBar::OnDestroy()
{
    // The dock bar leaves its dock site before the base class tears down the window.
    RemoveBarFromDockSite(this, FALSE, FALSE, FALSE);
    CKtvPBaseControlBar::OnDestroy();
}
void CKtvPDockBar::OnNcDestroy()
{
    // The base handler runs first; after AfxDestroyAndDelete this object must not be used.
    CWnd::OnNcDestroy();
    AfxDestroyAndDelete(this);  // once its own messages further up have returned
}
