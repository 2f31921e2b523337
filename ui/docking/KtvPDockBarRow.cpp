/*
 * Keeps one row of a dock bar: an ordered list of control bars laid along the row's length, with a
 * common band across the dock bar set by m_nRowOffset and m_nRowHeight. Adding, moving, showing,
 * hiding or resizing bars all end in LayOut, which works out starts that follow the list order
 * from each bar's virtual (preferred) rect and moves the windows through PlaceBar. The row's
 * geometry is derived from the parent dock bar's client rect. Thickness changes go through the
 * dock bar's ResizeRow, visibility changes through ShowRow, and a row left empty asks the dock bar
 * to remove it. m_mapRestoredStarts is shared by LayOut, MoveBarInRow and RemoveControlBar; it
 * remembers where bars from a stored layout belong while the frame is still hidden.
 */
#include "ui/docking/KtvPDockBarRow.h"

#include <algorithm>
#include <vector>

#include "ui/docking/KtvPControlBar.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/frames/KtvPNotBuilt.h"

namespace {

// A plain static_cast with no type check, so every entry in m_lstControlBars must be a
// CKtvPControlBar.
CKtvPControlBar* BarOf(CObject* pObj) { return static_cast<CKtvPControlBar*>(pObj); }

}  // namespace

// The alignment is read from the dock bar once, when the row is built, and is 0 without a parent;
// IsHorizontal depends on it.
CKtvPDockBarRow::CKtvPDockBarRow(CKtvPDockBar* pParentDockBar, int nOffset, int nHeight)
    : m_bIgnoreBarVisibility(FALSE),
      m_bVisible(TRUE),
      m_nRowHeight(nHeight),
      m_nRowOffset(nOffset),
      m_dwRowAlignment(pParentDockBar != nullptr ? pParentDockBar->GetCurrentAlignment() : 0),
      m_pParentDockBar(pParentDockBar),
      m_nExtraSpace(0),
      m_nExtraAlignment(0)
{
}

// The bars belong to their frame; the row only lists them.
CKtvPDockBarRow::~CKtvPDockBarRow() = default;

void CKtvPDockBarRow::GetAvailableSpaceRect(CRect& rect) const
{
    GetClientRect(rect);
    // CalcRequiredLength returns the free length, so this difference is the total length of the
    // shown bars. For example, a 500 row with bars of 120 and 80 gives 300 free and nUsed 200,
    // leaving a rect 300 long.
    const int nUsed = RowLength() - CalcRequiredLength(FALSE);
    if (IsHorizontal()) {
        rect.right -= nUsed;
    } else {
        rect.bottom -= nUsed;
    }
}

// Only bars that count as shown are counted, so with m_bIgnoreBarVisibility set this is every bar.
int CKtvPDockBarRow::GetVisibleCount() const
{
    int nCount = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (IsBarShown(BarOf(m_lstControlBars.GetNext(pos)))) {
            ++nCount;
        }
    }
    return nCount;
}

void CKtvPDockBarRow::CalcFixedLayout(CSize& size, BOOL bStretch, BOOL bHorz)
{
    // A hidden row reports zero thickness, so it takes no room across the dock bar. Its length is
    // a fixed large value.
    if (!m_bVisible) {
        size = bHorz ? CSize(32767, 0) : CSize(0, 32767);
        return;
    }
    // The length is the sum of the shown bars' lengths. The thickness is the thickest shown bar
    // plus any extra space.
    int nLength = 0;
    int nThickness = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPControlBar* pBar = BarOf(m_lstControlBars.GetNext(pos));
        if (!IsBarShown(pBar)) {
            continue;
        }
        const CSize sizeBar = pBar->CalcFixedLayout(bStretch, bHorz);
        nLength += bHorz ? sizeBar.cx : sizeBar.cy;
        nThickness = std::max(nThickness, (int)(bHorz ? sizeBar.cy : sizeBar.cx));
    }
    if (m_nExtraSpace > 0) {
        nThickness += m_nExtraSpace;
    }
    size = bHorz ? CSize(nLength, nThickness) : CSize(nThickness, nLength);
}

void CKtvPDockBarRow::AddControlBar(CKtvPControlBar* pControlBar, int, LPCRECT lpRect, BOOL bAddLast)
{
    // The start is in row coordinates. With a given rect it is the rect's offset from the row's
    // window edge; otherwise the bar goes after the end of the last shown bar when bAddLast is
    // set, or at 0.
    int nStart = 0;
    if (lpRect != nullptr) {
        CRect rectRow;
        GetWindowRect(rectRow);
        nStart = IsHorizontal() ? lpRect->left - rectRow.left : lpRect->top - rectRow.top;
    } else if (bAddLast) {
        nStart = GetLastBarEnd();
    }
    const CSize size = pControlBar->CalcFixedLayout(FALSE, IsHorizontal());
    // SWP_FRAMECHANGED makes PlaceBar call SetWindowPos even if the bar already sits at this rect.
    PlaceBar(pControlBar, nStart, IsHorizontal() ? size.cx : size.cy, SWP_FRAMECHANGED);
    // The place just given becomes the bar's preferred place, which LayOut will then aim for.
    pControlBar->UpdateVirtualRect();
    FindInsertPosition(pControlBar);
}

void CKtvPDockBarRow::AddControlBarFromRow(CKtvPControlBar* pControlBar, int dockMethod)
{
    CRect rectBar;
    pControlBar->GetWindowRect(rectBar);
    CRect rectRow;
    GetWindowRect(rectRow);
    // The bar keeps its current screen position along the row, measured from the row's window
    // edge.
    int nStart = IsHorizontal() ? rectBar.left - rectRow.left : rectBar.top - rectRow.top;
    if (dockMethod == KTVP_DM_MOUSE) {
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        const CPoint ptHot = pControlBar->GetClientHotSpot();
        // For a mouse drop, the start is the cursor position less the bar's hot spot, so the bar
        // lands under the pointer where it was grabbed.
        nStart = IsHorizontal() ? ptCursor.x - ptHot.x - rectRow.left : ptCursor.y - ptHot.y - rectRow.top;
    }
    const int nLength = IsHorizontal() ? rectBar.Width() : rectBar.Height();
    PlaceBar(pControlBar, nStart, nLength, 0);
    pControlBar->UpdateVirtualRect();
    if (dockMethod != KTVP_DM_MOUSE) {
        FindInsertPosition(pControlBar);
        return;
    }
    // Dropped by the mouse: it takes its place among the bars by their middles,
    // as when it is dragged along the row, so that it stays where it was let go.
    const int nPlaced = BarStart(pControlBar);
    InsertNewBar(pControlBar, FindPlaceByMiddles(nPlaced, nPlaced + nLength, FALSE));
}

void CKtvPDockBarRow::RemoveControlBar(CKtvPControlBar* pControlBar)
{
    POSITION pos = m_lstControlBars.Find(pControlBar);
    if (pos == nullptr) {
        return;
    }
    // The bar is stretched by a fixed amount before it leaves the row; its new length is set by
    // the bar, not here.
    pControlBar->StretchBar(0xFFFF, nullptr);
    m_mapRestoredStarts.erase(pControlBar);
    m_lstControlBars.RemoveAt(pos);
    pControlBar->SetDockBarRow(nullptr);
    if (m_lstControlBars.IsEmpty()) {
        // When the removed bar was the last one, its recent dock info is updated so that it no
        // longer points at a row that is about to be deleted.
        CKtvPRecentDockInfo& recent = pControlBar->GetRecentDockInfo();
        if (recent.m_pLastRow == this) {
            recent.m_pLastRow = nullptr;
            recent.m_bLastRowGone = TRUE;
        }
        // The dock bar deletes this row.
        m_pParentDockBar->RemoveRow(this);
        // Returning at once is required: after RemoveRow this object no longer exists, so no
        // member may be touched.
        return;
    }
    // The remaining bars are laid out again, and the row may become hidden if none of them is
    // visible.
    ExpandStretchedBars();
    UpdateVisibleState(TRUE);
    const int nThickness = CalcRowThickness();
    // The row only shrinks to its thickest shown bar. A thickness of 0 means nothing is shown, and
    // then the height is kept.
    if (nThickness > 0 && m_nRowHeight > nThickness) {
        m_pParentDockBar->ResizeRow(this, nThickness, TRUE);
    }
}

// Bars in one group touch each other, while groups are nMargin/nSpacing apart. For example, with
// margin 2 and spacing 4, a 50-long bar A sits at 2 and the next start is 56; a bar B in the same
// group is pulled back to 52, right at A's end.
void CKtvPDockBarRow::ArrangeBars(int nMargin, int nSpacing)
{
    int nStart = nMargin;
    BOOL bFirst = TRUE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPControlBar* pBar = BarOf(m_lstControlBars.GetNext(pos));
        if (!IsBarShown(pBar)) {
            continue;
        }
        if (!bFirst && !pBar->IsFirstInGroup()) {
            nStart -= nSpacing;
        }
        // The length comes from the bar's own layout for the full row length, not from its virtual
        // rect.
        const CSize size = pBar->CalcLayoutForLength(RowLength(), !IsHorizontal());
        const int nLength = IsHorizontal() ? size.cx : size.cy;
        PlaceBar(pBar, nStart, nLength, 0);
        nStart += nLength + nSpacing;
        bFirst = FALSE;
    }
}

int CKtvPDockBarRow::Resize(int nOffset)
{
    // The whole offset is applied and returned unchanged. Each bar then recalculates its layout
    // for the new height.
    m_nRowHeight += nOffset;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        BarOf(m_lstControlBars.GetNext(pos))->RecalcLayout();
    }
    return nOffset;
}

void CKtvPDockBarRow::OnRowMoved(int nOffset)
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        // The bars are moved across by the same amount before the offset is updated, so they keep
        // their place in the row's band.
        BarOf(m_lstControlBars.GetNext(pos))->MoveAcrossRow(m_dwRowAlignment, nOffset);
    }
    m_nRowOffset += nOffset;
}

// The given bar is anchored where it stands now, and the others make room around it.
void CKtvPDockBarRow::ArrangeAfterChange(CKtvPControlBar* pBar) { LayOut(RowLength(), pBar); }

void CKtvPDockBarRow::MoveControlBar(CRect rectNew, int, BOOL, int)
{
    const int nLength = IsHorizontal() ? rectNew.Width() : rectNew.Height();
    // A row held by one bar that allows no siblings just resizes that bar to the new length and
    // the row height, keeping its position. No layout pass is done.
    if (IsExclusiveRow() && m_lstControlBars.GetCount() == 1) {
        CKtvPControlBar* pBar = BarOf(m_lstControlBars.GetHead());
        const int cx = IsHorizontal() ? nLength : m_nRowHeight;
        const int cy = IsHorizontal() ? m_nRowHeight : nLength;
        pBar->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, nullptr);
        pBar->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        return;
    }
    // Otherwise the bars are laid out against the new length instead of the current client length.
    LayOut(nLength, nullptr);
}

void CKtvPDockBarRow::UpdateVisibleState(BOOL bDelay)
{
    BOOL bVisible = FALSE;
    CWnd* pFrame = m_pParentDockBar->GetParent();
    const BOOL bFrameHidden = pFrame != nullptr && (pFrame->GetStyle() & WS_VISIBLE) == 0;
    // The row is visible as soon as one bar is visible, and the loop stops at that bar.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr && !bVisible;) {
        CKtvPControlBar* pBar = BarOf(m_lstControlBars.GetNext(pos));
        // While the frame window is hidden, bars restored from the registry count by their recent
        // visible state rather than by their WS_VISIBLE style.
        if (bFrameHidden && pBar->IsRestoredFromRegistry()) {
            bVisible = pBar->GetRecentVisibleState();
        } else {
            bVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
        }
    }
    if (bVisible != m_bVisible) {
        // A delayed update passes FALSE for bAdjustLayout, so the dock bar shows or hides the row
        // without laying out the frame yet.
        SetVisible(bVisible, !bDelay);
    }
}

void CKtvPDockBarRow::SetVisible(BOOL bShow, BOOL bAdjustLayout)
{
    // Without this check, the dock bar's ShowRow would be called again for a state that has not
    // changed.
    if (m_bVisible == bShow) {
        return;
    }
    m_bVisible = bShow;
    m_pParentDockBar->ShowRow(this, bShow, bAdjustLayout);
}

void CKtvPDockBarRow::ReplaceControlBar(CKtvPControlBar* pBarOld, CKtvPControlBar* pBarNew)
{
    // The new bar takes the old one's place in the order; nothing is laid out again here.
    if (POSITION pos = m_lstControlBars.Find(pBarOld)) {
        m_lstControlBars.SetAt(pos, pBarNew);
    }
}

BOOL CKtvPDockBarRow::ShowControlBar(CKtvPBaseControlBar* pControlBar, BOOL bShow, BOOL bDelay)
{
    // FALSE means the bar is not in this row, and nothing is changed.
    if (m_lstControlBars.Find(pControlBar) == nullptr) {
        return FALSE;
    }
    auto* pBar = static_cast<CKtvPControlBar*>(pControlBar);
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    UpdateVisibleState(bDelay);
    // A newly shown bar is anchored at its place and the others move around it. A hidden bar
    // leaves a gap that the remaining bars spread back into.
    if (bShow) {
        pBar->AdjustLayout();
        ArrangeAfterChange(pBar);
    } else {
        ExpandStretchedBars();
    }
    // With bDelay set, the frame layout is left for the caller to do.
    if (!bDelay) {
        m_pParentDockBar->RecalcFrameLayout();
    }
    return TRUE;
}

// Despite the name, this returns the length left free: the row length minus the virtual or window
// lengths of the shown bars. The result can be negative when the bars are longer than the row.
int CKtvPDockBarRow::CalcRequiredLength(BOOL bVirtual) const
{
    int nFree = RowLength();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPControlBar* pBar = BarOf(m_lstControlBars.GetNext(pos));
        if (!IsBarShown(pBar)) {
            continue;
        }
        CRect rect;
        if (bVirtual) {
            pBar->GetVirtualRect(rect);
        } else {
            pBar->GetWindowRect(rect);
        }
        nFree -= IsHorizontal() ? rect.Width() : rect.Height();
    }
    return nFree;
}

// A single bar that allows no siblings makes the whole row exclusive.
BOOL CKtvPDockBarRow::IsExclusiveRow() const
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (!BarOf(m_lstControlBars.GetNext(pos))->AllowsSiblingBars()) {
            return TRUE;
        }
    }
    return FALSE;
}

POSITION CKtvPDockBarRow::FindInsertPosition(CKtvPControlBar* pBar)
{
    CRect rectBar;
    pBar->GetWindowRect(rectBar);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr; m_lstControlBars.GetNext(pos)) {
        // The bar goes before the first bar that reports its top-left corner as lying before it;
        // if none does, it goes at the end.
        if (BarOf(m_lstControlBars.GetAt(pos))->IsPointBeforeBar(rectBar.left, rectBar.top, TRUE)) {
            return InsertNewBar(pBar, pos);
        }
    }
    return InsertNewBar(pBar, nullptr);
}

POSITION CKtvPDockBarRow::InsertNewBar(CKtvPControlBar* pBar, POSITION posBefore)
{
    const POSITION posNew =
        posBefore != nullptr ? m_lstControlBars.InsertBefore(posBefore, pBar) : m_lstControlBars.AddTail(pBar);
    pBar->SetDockBarRow(this);
    // Visibility is updated with a delay, so the frame layout is not redone here.
    UpdateVisibleState(TRUE);
    const CSize size = pBar->CalcFixedLayout(FALSE, IsHorizontal());
    const int nNeeded = (IsHorizontal() ? size.cy : size.cx) + m_nExtraSpace;
    // The row only grows to fit the new bar's thickness plus extra space; it never shrinks here.
    if (m_nRowHeight < nNeeded) {
        m_pParentDockBar->ResizeRow(this, nNeeded, TRUE);
    }
    ArrangeAfterChange(pBar);
    return posNew;
}

// Only the list order changes, and no window moves.
void CKtvPDockBarRow::MoveBarBefore(CKtvPControlBar* pBar, CKtvPControlBar* pBefore)
{
    POSITION pos = m_lstControlBars.Find(pBar);
    if (pos == nullptr || pBar == pBefore) {
        return;
    }
    m_lstControlBars.RemoveAt(pos);
    // When pBefore is null or not in this row, the bar goes to the end.
    POSITION posBefore = pBefore != nullptr ? m_lstControlBars.Find(pBefore) : nullptr;
    if (posBefore != nullptr) {
        m_lstControlBars.InsertBefore(posBefore, pBar);
    } else {
        m_lstControlBars.AddTail(pBar);
    }
}

POSITION CKtvPDockBarRow::FindPlaceByMiddles(int nStart, int nEnd, BOOL bForward) const
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr; m_lstControlBars.GetNext(pos)) {
        const CKtvPControlBar* pOther = BarOf(m_lstControlBars.GetAt(pos));
        const int nMiddle = VirtualStart(pOther) + BarLength(pOther) / 2;
        // When the bar moves forward, it goes before the first bar whose middle is at or past its
        // end; when it moves back, before the first bar whose middle is at or past its start. For
        // example, with a bar from 100 to 160 (middle 130), a forward move ending at 125 goes
        // before it, and one ending at 135 goes after it.
        if (bForward ? nEnd <= nMiddle : nStart <= nMiddle) {
            return pos;
        }
    }
    return nullptr;
}

// The dock bar's screen rect is cut to this row's band; GetClientRect does the same in client
// coordinates.
void CKtvPDockBarRow::GetWindowRect(CRect& rect) const
{
    m_pParentDockBar->GetWindowRect(rect);
    NarrowToRow(rect);
}

void CKtvPDockBarRow::GetClientRect(CRect& rect) const
{
    m_pParentDockBar->GetClientRect(rect);
    NarrowToRow(rect);
}

// A row along the top or bottom edge runs horizontally, so its length is along x and its thickness
// along y.
BOOL CKtvPDockBarRow::IsHorizontal() const { return (m_dwRowAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }

// Hidden bars and the extra space are left out, unlike CalcFixedLayout.
int CKtvPDockBarRow::CalcRowThickness()
{
    int nThickness = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPControlBar* pBar = BarOf(m_lstControlBars.GetNext(pos));
        if (IsBarShown(pBar)) {
            const CSize size = pBar->CalcFixedLayout(FALSE, IsHorizontal());
            nThickness = std::max(nThickness, (int)(IsHorizontal() ? size.cy : size.cx));
        }
    }
    return nThickness;
}

// How far the bar may move: as far as the row goes either way. Bars in its way
// make room: one whose middle it passes changes places with it, the others are
// pushed on (see MoveBarInRow), so a bar may go in front of the first of its row.
BOOL CKtvPDockBarRow::CanMoveBar(CKtvPControlBar* pBar, int nOffset) const
{
    // This uses the bar's window start, not its virtual one. For example, in a 300 row, a 40-long
    // bar at 250 can move +10 but not +20.
    const int nStart = BarStart(pBar);
    if (nOffset < 0) {
        return nStart + nOffset >= 0;
    }
    return nStart + BarLength(pBar) + nOffset <= RowLength();
}

void CKtvPDockBarRow::ExpandStretchedBars() { LayOut(RowLength(), nullptr); }

void CKtvPDockBarRow::GetGroupBars(CKtvPControlBar* pBar, CObList& lstGroupBars)
{
    POSITION posBar = m_lstControlBars.Find(pBar);
    if (posBar == nullptr) {
        return;
    }
    POSITION posFirst = posBar;
    // The walk goes back to the nearest bar marked first in its group. If none is marked, the
    // group starts at the head of the list.
    while (posFirst != nullptr && !BarOf(m_lstControlBars.GetAt(posFirst))->IsFirstInGroup()) {
        m_lstControlBars.GetPrev(posFirst);
    }
    if (posFirst == nullptr) {
        posFirst = m_lstControlBars.GetHeadPosition();
    }
    // Members are appended to the caller's list, which is not cleared first. Collection stops at a
    // bar marked last in its group, or at the end of the row.
    for (POSITION pos = posFirst; pos != nullptr;) {
        CKtvPControlBar* pMember = BarOf(m_lstControlBars.GetNext(pos));
        lstGroupBars.AddTail(pMember);
        if (pMember->IsLastInGroup()) {
            break;
        }
    }
}

// This is the end of the furthest shown bar, or 0 when no bar is shown.
int CKtvPDockBarRow::GetLastBarEnd() const
{
    int nEnd = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPControlBar* pBar = BarOf(m_lstControlBars.GetNext(pos));
        if (IsBarShown(pBar)) {
            nEnd = std::max(nEnd, BarStart(pBar) + BarLength(pBar));
        }
    }
    return nEnd;
}

void CKtvPDockBarRow::KeepBarInRow(CKtvPControlBar* pBar)
{
    const int nStart = BarStart(pBar);
    const int nLength = BarLength(pBar);
    // The start is clamped into the row. For example, an 80-long bar at 250 in a 300 row moves to
    // 220. A bar longer than the row ends up at 0.
    const int nNewStart = std::max(0, std::min(nStart, RowLength() - nLength));
    if (nNewStart != nStart) {
        PlaceBar(pBar, nNewStart, nLength, 0);
    }
}

// The bar moves along the row as far as there is room; neighbours whose middle
// it passes change places with it, the others are pushed and later return
// towards their preferred places.
void CKtvPDockBarRow::MoveBarInRow(CKtvPControlBar* pBar, int dx, int dy, BOOL)
{
    int nOffset = IsHorizontal() ? dx : dy;
    if (nOffset == 0 || m_lstControlBars.Find(pBar) == nullptr) {
        return;
    }
    // The offset is cut one pixel at a time until the bar fits. For example, a 40-long bar at 250
    // in a 300 row asked to move +20 moves +10.
    while (nOffset != 0 && !CanMoveBar(pBar, nOffset)) {
        nOffset += nOffset > 0 ? -1 : 1;
    }
    if (nOffset == 0) {
        return;
    }
    // A drag overrides any place remembered from the stored layout.
    m_mapRestoredStarts.erase(pBar);
    const int nLength = BarLength(pBar);
    const int nNewStart = BarStart(pBar) + nOffset;
    // How far the pointer has carried the bar across the row stays: a drag on
    // a slant, one small step at a time, must still reach the next row.
    CRect rectCarried;
    pBar->GetVirtualRect(rectCarried);
    PlaceBar(pBar, nNewStart, nLength, 0);
    pBar->UpdateVirtualRect();
    CRect rectPlaced;
    pBar->GetVirtualRect(rectPlaced);
    // Only the part of the virtual rect along the row is reset; the part across the row is moved
    // back to where it was carried.
    if (IsHorizontal()) {
        pBar->OffsetVirtualRect(0, rectCarried.top - rectPlaced.top);
    } else {
        pBar->OffsetVirtualRect(rectCarried.left - rectPlaced.left, 0);
    }

    // Re-order by the middles: the moved bar goes before the first other bar whose middle lies past its start.
    m_lstControlBars.RemoveAt(m_lstControlBars.Find(pBar));
    // The bar was taken out of the list just above, so it is not compared with itself.
    const POSITION posInsert = FindPlaceByMiddles(nNewStart, nNewStart + nLength, nOffset > 0);
    if (posInsert != nullptr) {
        m_lstControlBars.InsertBefore(posInsert, pBar);
    } else {
        m_lstControlBars.AddTail(pBar);
    }
    ArrangeAfterChange(pBar);
}

void CKtvPDockBarRow::PackBars() { LayOut(RowLength(), nullptr); }

void CKtvPDockBarRow::PushBarsBack(CKtvPControlBar* pBar) { LayOut(RowLength(), pBar); }

void CKtvPDockBarRow::RepositionBars(CRect& rectNew)
{
    LayOut(IsHorizontal() ? rectNew.Width() : rectNew.Height(), nullptr);
}

void CKtvPDockBarRow::ResolveOverlap(CKtvPControlBar* pBar, int) { LayOut(RowLength(), pBar); }

// Shown bars from posFrom to the end of the list move by nOffset without clamping; hidden bars
// keep their place.
void CKtvPDockBarRow::ShiftBars(POSITION posFrom, int nOffset)
{
    for (POSITION pos = posFrom; pos != nullptr;) {
        CKtvPControlBar* pBar = BarOf(m_lstControlBars.GetNext(pos));
        if (IsBarShown(pBar)) {
            PlaceBar(pBar, BarStart(pBar) + nOffset, BarLength(pBar), 0);
        }
    }
}

// Starts are made strictly increasing in list order, each at least one past the one before it. For
// example, virtual starts 40, 40 and 10 give 40, 41 and 42. A bar with an empty virtual rect
// counts by its window start, and a bar not in the row returns its window start.
int CKtvPDockBarRow::StoredStart(const CKtvPControlBar* pBar) const
{
    BOOL bFirst = TRUE;
    int nStart = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        const CKtvPControlBar* pOther = BarOf(m_lstControlBars.GetNext(pos));
        CRect rectVirtual;
        pOther->GetVirtualRect(rectVirtual);
        const int nOwn = rectVirtual.IsRectEmpty() ? BarStart(pOther) : VirtualStart(pOther);
        nStart = bFirst ? nOwn : std::max(nOwn, nStart + 1);
        bFirst = FALSE;
        if (pOther == pBar) {
            return nStart;
        }
    }
    return BarStart(pBar);
}

// The layout works on its own copies of the bars' places (see LayOut); there is nothing to store.
void CKtvPDockBarRow::StoreBarRects() {}

// --- the row's own helpers ---------------------------------------------------------------------

BOOL CKtvPDockBarRow::IsBarShown(const CKtvPControlBar* pBar) const
{
    // m_bIgnoreBarVisibility makes every bar count as shown, whatever its window style.
    return m_bIgnoreBarVisibility || (pBar->GetStyle() & WS_VISIBLE) != 0;
}

// Every row shares the dock bar's client length.
int CKtvPDockBarRow::RowLength() const
{
    CRect rect;
    m_pParentDockBar->GetClientRect(rect);
    return IsHorizontal() ? rect.Width() : rect.Height();
}

void CKtvPDockBarRow::NarrowToRow(CRect& rect) const
{
    if (IsHorizontal()) {
        rect.top += m_nRowOffset;
        rect.bottom = rect.top + m_nRowHeight;
    } else {
        rect.left += m_nRowOffset;
        rect.right = rect.left + m_nRowHeight;
    }
}

// The window rect is changed to dock bar client coordinates, the same space that PlaceBar uses.
int CKtvPDockBarRow::BarStart(const CKtvPControlBar* pBar) const
{
    CRect rect;
    pBar->GetWindowRect(rect);
    m_pParentDockBar->ScreenToClient(rect);
    return IsHorizontal() ? rect.left : rect.top;
}

// No coordinate change is needed, because width and height are the same in any space.
int CKtvPDockBarRow::BarLength(const CKtvPControlBar* pBar) const
{
    CRect rect;
    pBar->GetWindowRect(rect);
    return IsHorizontal() ? rect.Width() : rect.Height();
}

// The virtual rect is taken to be in screen coordinates and is changed to dock bar client
// coordinates, like BarStart.
int CKtvPDockBarRow::VirtualStart(const CKtvPControlBar* pBar) const
{
    CRect rect;
    pBar->GetVirtualRect(rect);
    m_pParentDockBar->ScreenToClient(rect);
    return IsHorizontal() ? rect.left : rect.top;
}

void CKtvPDockBarRow::PlaceBar(CKtvPControlBar* pBar, int nStart, int nLength, UINT nExtraFlags)
{
    const CSize size = pBar->CalcFixedLayout(FALSE, IsHorizontal());
    const int nThickness = IsHorizontal() ? size.cy : size.cx;
    // The bar's thickness comes from its own fixed layout, not from the row height. It sits at the
    // row offset, pushed down by the extra space only when m_nExtraAlignment is 1.
    const int nAcross = m_nRowOffset + (m_nExtraAlignment == 1 ? m_nExtraSpace : 0);
    const CRect rect = IsHorizontal() ? CRect(nStart, nAcross, nStart + nLength, nAcross + nThickness)
                                      : CRect(nAcross, nStart, nAcross + nThickness, nStart + nLength);
    CRect rectOld;
    pBar->GetWindowRect(rectOld);
    m_pParentDockBar->ScreenToClient(rectOld);
    // Skipping an unchanged rect avoids needless SetWindowPos calls and repaints during repeated
    // layouts.
    if (rectOld == rect && nExtraFlags == 0) {
        return;
    }
    pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | nExtraFlags, nullptr);
}

// One pass places every shown bar: each wants its virtual (preferred) start and
// length; the anchor, when given, keeps where it is. Bars after it are pushed
// on, bars before it pushed back; what sticks out at either end is shifted in,
// and when the row is still too short the bars shrink from the last one
// backwards down to their minimum lengths. Bars never overlap nor leave the row.
void CKtvPDockBarRow::LayOut(int nRowLength, CKtvPControlBar* pAnchor)
{
    // Each slot holds a bar's working start, length and minimum length; the windows are only
    // touched in the last pass.
    struct Slot {
        CKtvPControlBar* pBar;
        int nStart;
        int nLength;
        int nMinLength;
    };
    std::vector<Slot> slots;
    size_t nAnchor = SIZE_MAX;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPControlBar* pBar = BarOf(m_lstControlBars.GetNext(pos));
        if (!IsBarShown(pBar)) {
            continue;
        }
        CRect rectVirtual;
        pBar->GetVirtualRect(rectVirtual);
        // The preferred length comes from the virtual rect, and falls back to the window length
        // when that is empty.
        int nLength = IsHorizontal() ? rectVirtual.Width() : rectVirtual.Height();
        if (nLength <= 0) {
            nLength = BarLength(pBar);
        }
        // A bar that keeps its row to itself (the menu bar) spans the row,
        // whatever length it had when the row was shorter.
        if (!pBar->AllowsSiblingBars()) {
            nLength = nRowLength;
        }
        CSize sizeMin;
        pBar->GetMinSize(sizeMin);
        // The minimum never exceeds the bar's current length, so shrinking can never make a bar
        // longer.
        const int nMin = std::min(nLength, (int)(IsHorizontal() ? sizeMin.cx : sizeMin.cy));
        // The anchor wants its current start, other bars their virtual start. A remembered
        // restored start overrides both, even for the anchor.
        int nWanted = pBar == pAnchor ? BarStart(pBar) : VirtualStart(pBar);
        if (const auto it = m_mapRestoredStarts.find(pBar); it != m_mapRestoredStarts.end()) {
            nWanted = it->second;
        }
        if (pBar == pAnchor) {
            nAnchor = slots.size();
        }
        slots.push_back({pBar, nWanted, nLength, nMin});
    }
    if (slots.empty()) {
        return;
    }
    std::vector<int> wanted;
    for (const Slot& slot : slots) {
        wanted.push_back(slot.nStart);
    }

    int nTotal = 0;
    for (const Slot& slot : slots) {
        nTotal += slot.nLength;
    }
    // Shrink from the last bar backwards until the bars fit.
    for (size_t i = slots.size(); i-- > 0 && nTotal > nRowLength;) {
        // For example, in a 200 row with lengths 100, 100 and 60 and minimums of 40, the last bar
        // loses 20 (down to 40) and the middle one loses 40 (down to 60), for a total of 200.
        const int nCut = std::min(nTotal - nRowLength, slots[i].nLength - slots[i].nMinLength);
        slots[i].nLength -= nCut;
        nTotal -= nCut;
    }

    const size_t nFirstForward = nAnchor == SIZE_MAX ? 0 : nAnchor;
    if (nAnchor != SIZE_MAX) {
        // Bars before the anchor are pushed back so that each ends at or before the start of the
        // next.
        for (size_t i = nAnchor; i-- > 0;) {
            slots[i].nStart = std::min(slots[i].nStart, slots[i + 1].nStart - slots[i].nLength);
        }
    }
    // Bars from the anchor on (or from the first bar when there is no anchor) are pushed forward
    // past the end of the one before.
    for (size_t i = nFirstForward; i < slots.size(); ++i) {
        if (i == 0) {
            slots[i].nStart = std::max(slots[i].nStart, 0);
        } else {
            slots[i].nStart = std::max(slots[i].nStart, slots[i - 1].nStart + slots[i - 1].nLength);
        }
    }
    // Sticking out at the end: pull back from the last bar; then keep the first at the start.
    int nLimit = nRowLength;
    // For example, in a 300 row, starts 0, 100 and 280 with lengths 100, 100 and 60 become 0, 100
    // and 240: the last bar is pulled back to end at 300.
    for (size_t i = slots.size(); i-- > 0;) {
        slots[i].nStart = std::min(slots[i].nStart, nLimit - slots[i].nLength);
        nLimit = slots[i].nStart;
    }
    // This final forward pass takes priority over the pull-back, so a bar can only pass the row
    // end when even the minimum lengths do not fit.
    int nFloor = 0;
    for (Slot& slot : slots) {
        slot.nStart = std::max(slot.nStart, nFloor);
        nFloor = slot.nStart + slot.nLength;
    }

    // A bar of the stored layout held short of its place before the frame is
    // shown (at a size not yet its own) keeps that place in mind, and returns
    // there once the row is long enough.
    CWnd* pFrame = m_pParentDockBar->GetParent();
    const BOOL bFrameHidden = pFrame != nullptr && (pFrame->GetStyle() & WS_VISIBLE) == 0;
    std::vector<CKtvPControlBar*> returned;
    for (size_t i = 0; i < slots.size(); ++i) {
        // A bar that reached its wanted start is no longer remembered. One that was remembered is
        // noted, so that its virtual rect can be updated after it moves.
        if (slots[i].nStart == wanted[i]) {
            if (m_mapRestoredStarts.erase(slots[i].pBar) != 0) {
                returned.push_back(slots[i].pBar);
            }
        } else if (bFrameHidden && slots[i].pBar->IsRestoredFromRegistry() && slots[i].nStart < wanted[i]) {
            m_mapRestoredStarts[slots[i].pBar] = wanted[i];
        }
    }
    // Lengths are changed through StretchBar by the difference before the bar is placed, so the
    // bar itself can adjust to its new length.
    for (const Slot& slot : slots) {
        const int nCurrent = BarLength(slot.pBar);
        if (slot.nLength != nCurrent) {
            slot.pBar->StretchBar(slot.nLength - nCurrent, nullptr);
        }
        PlaceBar(slot.pBar, slot.nStart, slot.nLength, 0);
    }
    // Back in its place, that is where the bar stays.
    for (CKtvPControlBar* pBar : returned) {
        // This must run after PlaceBar, so that the virtual rect takes the window's final place.
        pBar->UpdateVirtualRect();
    }
}
