/*
 * Lays child panes out in a grid of rows and columns with a gap between neighbours, and lets the
 * user drag those gaps. Each pane's control id encodes its cell (IdFromRowCol), so GetPane finds a
 * pane by id and no table of panes is kept. Row and column sizes live in m_rowInfo and m_colInfo
 * as ideal, minimum and current values; RecalcLayout turns ideal into current through LayoutRowCol
 * and then moves the panes. A splitter made by Create starts with one pane and can grow through
 * split boxes along the top and left edges, then shrink again when a bar squeezes a pane too
 * small. A drag runs OnLButtonDown (records m_trackKind, m_trackIndex and m_trackOffset and
 * captures the mouse), OnMouseMove, then OnLButtonUp into EndTracking, or OnCancelMode to abandon
 * it.
 */
#include "platform/mfc/CSplitterWnd.h"

#include <algorithm>

#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/DragFeedback.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CView.h"
#include "platform/win32/kernel/kernel.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

BOOL CSplitterWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A window class is registered only when the caller named none: double clicks, the arrow
    // cursor and the button-face background.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // OnPaint fills the whole client area, so without this style it would paint over the panes; a
    // split-box drag drops the style for its duration.
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

// Only makes the window and the size tables; every cell must then get a pane through CreateView,
// and until then GetPane returns null for it and RecalcLayout skips it.
BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // Ids leave room for 16 columns a row.
    if (!pParentWnd || nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    m_nRows = nRows;
    m_nCols = nCols;
    // assign discards the sizes from any earlier call.
    m_rowInfo.assign(static_cast<size_t>(nRows), CRowColInfo{});
    m_colInfo.assign(static_cast<size_t>(nCols), CRowColInfo{});
    // Made empty: the parent's layout sizes it, and the panes with it, once they exist.
    return CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID);
}

// At most two rows and two columns; the splitter begins as a one-pane static one, and the view
// class is kept so that later splits can make more panes of it.
BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass || nMaxRows < 1 || nMaxCols < 1 || nMaxRows > 2 || nMaxCols > 2) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!CreateStatic(pParentWnd, 1, 1, dwStyle, nID))
        return FALSE;
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_sizeMin = sizeMin;
    m_pDynamicViewClass = pContext->m_pNewViewClass;
    // The first row and column take their minimum from sizeMin; rows and columns added later get
    // it in AddPanes.
    m_rowInfo[0].nMinSize = sizeMin.cy;
    m_colInfo[0].nMinSize = sizeMin.cx;
    // An ideal size of zero does not shrink the lone pane: the last row and column always take all
    // the space left.
    return CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), pContext);
}

// A new last row (or column) of panes showing the documents of the panes beside them.
BOOL CSplitterWnd::AddPanes(bool bRow)
{
    // The new row or column takes the index equal to the old count.
    const int newIndex = bRow ? m_nRows : m_nCols;
    if (bRow) {
        m_rowInfo.push_back(CRowColInfo{m_sizeMin.cy, 0, 0});
        ++m_nRows;
    } else {
        m_colInfo.push_back(CRowColInfo{m_sizeMin.cx, 0, 0});
        ++m_nCols;
    }
    // One pane per cell of the new line: a new row needs one per column, a new column one per row.
    const int count = bRow ? m_nCols : m_nRows;
    for (int i = 0; i < count; ++i) {
        const int row = bRow ? newIndex : i;
        const int col = bRow ? i : newIndex;
        // The neighbour is the pane above (new row) or to the left (new column); the new view
        // joins its document and names it as the last view.
        auto* pNeighbour = dynamic_cast<CView*>(GetPane(bRow ? row - 1 : row, bRow ? col : col - 1));
        CCreateContext context;
        context.m_pNewViewClass = m_pDynamicViewClass;
        context.m_pCurrentDoc = pNeighbour ? pNeighbour->GetDocument() : nullptr;
        context.m_pLastView = pNeighbour;
        const int keepIdeal = bRow ? m_rowInfo[static_cast<size_t>(row)].nIdealSize
                                   : m_colInfo[static_cast<size_t>(col)].nIdealSize;
        // The size passed is the cell's own ideal column width and row height, so CreateView's
        // writes of sizeInit leave the ideal sizes of the other rows and columns as they were.
        if (!CreateView(row, col, m_pDynamicViewClass, CSize(m_colInfo[static_cast<size_t>(col)].nIdealSize,
                                                              m_rowInfo[static_cast<size_t>(row)].nIdealSize),
                        &context))
            return FALSE;
        if (bRow)
            m_rowInfo[static_cast<size_t>(row)].nIdealSize = keepIdeal;
        else
            m_colInfo[static_cast<size_t>(col)].nIdealSize = keepIdeal;
        // WM_INITIALUPDATE reaches CView::OnInitialUpdate, so the new view updates from its
        // document at once.
        if (CWnd* pPane = GetPane(row, col))
            pPane->SendMessage(WM_INITIALUPDATE);
    }
    return TRUE;
}

// cyBefore becomes the ideal height of the current last row; the new last row takes what is left.
// With a client 300 high and a gap of 6, splitting at 100 gives rows of 100 and 294 - 100 = 194,
// since the row box is gone once rows reach the maximum.
BOOL CSplitterWnd::SplitRow(int cyBefore)
{
    if (!IsDynamic() || m_nRows >= m_nMaxRows || cyBefore < m_sizeMin.cy)
        return FALSE;
    m_rowInfo[static_cast<size_t>(m_nRows - 1)].nIdealSize = cyBefore;
    const BOOL bOK = AddPanes(true);
    // The layout is recalculated even when AddPanes failed, so whatever panes were made get
    // placed.
    RecalcLayout();
    return bOK;
}

// The same as SplitRow for columns: cxBefore becomes the width of the current last column.
BOOL CSplitterWnd::SplitColumn(int cxBefore)
{
    if (!IsDynamic() || m_nCols >= m_nMaxCols || cxBefore < m_sizeMin.cx)
        return FALSE;
    m_colInfo[static_cast<size_t>(m_nCols - 1)].nIdealSize = cxBefore;
    const BOOL bOK = AddPanes(false);
    RecalcLayout();
    return bOK;
}

// The panes of the row (column) go; those after it move up (left) and take its ids.
void CSplitterWnd::RemovePanes(bool bRow, int index)
{
    // All panes of the line go first; the renumbering below would otherwise give two windows the
    // same id and GetDlgItem could find either.
    const int count = bRow ? m_nCols : m_nRows;
    for (int i = 0; i < count; ++i)
        DeleteView(bRow ? index : i, bRow ? i : index);
    const int last = bRow ? m_nRows : m_nCols;
    // Each later pane takes the id of the cell one step back, so ids keep matching cells. Deleting
    // row 0 of two rows and two columns: ids FIRST+16 and FIRST+17 become FIRST and FIRST+1.
    for (int moved = index + 1; moved < last; ++moved) {
        for (int i = 0; i < count; ++i) {
            if (CWnd* pPane = GetPane(bRow ? moved : i, bRow ? i : moved))
                pPane->SetDlgCtrlID(IdFromRowCol(bRow ? moved - 1 : i, bRow ? i : moved - 1));
        }
    }
    // The count drops only after renumbering, because GetPane refuses indices not below m_nRows or
    // m_nCols and would miss the last line.
    if (bRow) {
        m_rowInfo.erase(m_rowInfo.begin() + index);
        --m_nRows;
    } else {
        m_colInfo.erase(m_colInfo.begin() + index);
        --m_nCols;
    }
    RecalcLayout();
}

void CSplitterWnd::DeleteRow(int rowDelete)
{
    // The last remaining row is never deleted; an out-of-range index does nothing.
    if (!IsDynamic() || m_nRows <= 1 || rowDelete < 0 || rowDelete >= m_nRows)
        return;
    RemovePanes(true, rowDelete);
}

void CSplitterWnd::DeleteColumn(int colDelete)
{
    // As DeleteRow: at least one column stays.
    if (!IsDynamic() || m_nCols <= 1 || colDelete < 0 || colDelete >= m_nCols)
        return;
    RemovePanes(false, colDelete);
}

int CSplitterWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    return CWnd::OnCreate(lpcs);
}

// An occupied cell or an out-of-range one is refused. sizeInit sets the ideal height of the whole
// row and the ideal width of the whole column, not of this pane alone. The object made must be a
// CWnd; a CView pane joins pContext's document in its OnCreate.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !pViewClass || GetPane(row, col))
        return FALSE;
    m_rowInfo[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
    m_colInfo[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
    auto* pWnd = dynamic_cast<CWnd*>(pViewClass->CreateObject());
    if (!pWnd)
        return FALSE;
    // The bars draw the separation: panes have no border of their own.
    const DWORD dwStyle = AFX_WS_DEFAULT_VIEW & ~WS_BORDER;
    // A failed view has deleted itself.
    return pWnd->Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), this, static_cast<UINT>(IdFromRowCol(row, col)),
                        pContext);
}

// If the pane is the frame's active view, activation moves to the first other cell, scanning rows
// then columns, that holds a CView, or to none. A CView deletes its own object once its window is
// destroyed.
void CSplitterWnd::DeleteView(int row, int col)
{
    CWnd* pPane = GetPane(row, col);
    if (!pPane)
        return;
    if (CFrameWnd* pFrame = GetParentFrame()) {
        if (pFrame->GetActiveView() == pPane) {
            // The next pane, if any, becomes the active view.
            CView* pNext = nullptr;
            for (int r = 0; r < m_nRows && !pNext; ++r) {
                for (int c = 0; c < m_nCols && !pNext; ++c) {
                    if (r != row || c != col)
                        pNext = dynamic_cast<CView*>(GetPane(r, c));
                }
            }
            pFrame->SetActiveView(pNext);
        }
    }
    pPane->DestroyWindow();
}

// Cells outside the grid give null; FromHandlePermanent also gives null for a child with no
// permanent CWnd object.
CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return nullptr;
    return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

// Row 1, column 0 gives AFX_IDW_PANE_FIRST + 16.
int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    return AFX_IDW_PANE_FIRST + row * 16 + col;
}

// The inverse of IdFromRowCol for a direct child: id FIRST+17 gives row 1, column 1. Ids below
// FIRST, or cells beyond the current grid, give FALSE and leave pRow and pCol untouched.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol)
{
    if (!pWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd)
        return FALSE;
    const int nID = ::GetDlgCtrlID(pWnd->m_hWnd) - AFX_IDW_PANE_FIRST;
    const int row = nID / 16;
    const int col = nID % 16;
    if (nID < 0 || row >= m_nRows || col >= m_nCols)
        return FALSE;
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

// Negative values become 0. Nothing moves until the next RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    if (row < 0 || row >= m_nRows)
        return;
    m_rowInfo[static_cast<size_t>(row)].nIdealSize = std::max(cyIdeal, 0);
    m_rowInfo[static_cast<size_t>(row)].nMinSize = std::max(cyMin, 0);
}

// Returns the current size from the last layout, not the ideal one; an out-of-range row yields
// zeros.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    if (row < 0 || row >= m_nRows) {
        cyCur = cyMin = 0;
        return;
    }
    cyCur = m_rowInfo[static_cast<size_t>(row)].nCurSize;
    cyMin = m_rowInfo[static_cast<size_t>(row)].nMinSize;
}

// As SetRowInfo: negatives become 0 and the layout is not redone here.
void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col < 0 || col >= m_nCols)
        return;
    m_colInfo[static_cast<size_t>(col)].nIdealSize = std::max(cxIdeal, 0);
    m_colInfo[static_cast<size_t>(col)].nMinSize = std::max(cxMin, 0);
}

// Current width and minimum; zeros for a column outside the grid.
void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    if (col < 0 || col >= m_nCols) {
        cxCur = cxMin = 0;
        return;
    }
    cxCur = m_colInfo[static_cast<size_t>(col)].nCurSize;
    cxMin = m_colInfo[static_cast<size_t>(col)].nMinSize;
}

// Every row but the last gets its ideal size while it fits (hidden below its
// minimum); the last takes what is left.
void CSplitterWnd::LayoutRowCol(std::vector<CRowColInfo>& info, int nSize, int nGap)
{
    // Worked case with gap 6: nSize 300 and ideals of 100 give 100, then remaining 300 - 100 - 6 =
    // 194 for the last. With nSize 50, an ideal of 100 and a minimum of 60, cur is min(100, 44) =
    // 44, below 60, so the row is hidden at 0, yet its gap is still taken and the last gets 44.
    int remaining = std::max(nSize, 0);
    for (size_t i = 0; i < info.size(); ++i) {
        if (i + 1 == info.size()) {
            info[i].nCurSize = remaining;
            break;
        }
        // Capping at remaining minus the gap leaves room for the gap after this row.
        int cur = std::min(info[i].nIdealSize, std::max(remaining - nGap, 0));
        if (cur < info[i].nMinSize)
            cur = 0;
        info[i].nCurSize = cur;
        remaining = std::max(remaining - cur - nGap, 0);
    }
}

// The row split box exists only while another row can be added; it is as tall as a row gap. A
// static splitter has none.
int CSplitterWnd::RowBoxHeight() const
{
    return IsDynamic() && m_nRows < m_nMaxRows ? m_cySplitterGap : 0;
}

int CSplitterWnd::ColBoxWidth() const
{
    return IsDynamic() && m_nCols < m_nMaxCols ? m_cxSplitterGap : 0;
}

CRect CSplitterWnd::RowBoxRect() const
{
    CRect client;
    GetClientRect(&client);
    // The row box runs along the top, starting right of the column box's width; the column box
    // runs down the left, starting below the row box, so the two never overlap.
    return RowBoxHeight() ? CRect(ColBoxWidth(), 0, client.right, RowBoxHeight()) : CRect();
}

CRect CSplitterWnd::ColBoxRect() const
{
    CRect client;
    GetClientRect(&client);
    return ColBoxWidth() ? CRect(0, RowBoxHeight(), ColBoxWidth(), client.bottom) : CRect();
}

// Gives the first pixel of the bar after pane index: the box size plus the sizes of panes 0 to
// index and the gaps between them. With no box, sizes 100 and 194 and a gap of 6, BarStart(0) is
// 100 and the bar covers 100 to 105.
int CSplitterWnd::BarStart(bool bRows, int index) const
{
    const std::vector<CRowColInfo>& info = bRows ? m_rowInfo : m_colInfo;
    const int gap = bRows ? m_cySplitterGap : m_cxSplitterGap;
    int pos = bRows ? RowBoxHeight() : ColBoxWidth();
    for (int i = 0; i <= index; ++i)
        pos += info[static_cast<size_t>(i)].nCurSize + (i < index ? gap : 0);
    return pos;
}

void CSplitterWnd::RecalcLayout()
{
    // Nothing to place before the window exists or before any row is set up.
    if (!m_hWnd || m_nRows == 0)
        return;
    CRect client;
    GetClientRect(&client);
    const int top = RowBoxHeight();
    const int left = ColBoxWidth();
    LayoutRowCol(m_rowInfo, client.Height() - top, m_cySplitterGap);
    LayoutRowCol(m_colInfo, client.Width() - left, m_cxSplitterGap);
    int y = top;
    for (int row = 0; row < m_nRows; ++row) {
        const int cy = m_rowInfo[static_cast<size_t>(row)].nCurSize;
        int x = left;
        for (int col = 0; col < m_nCols; ++col) {
            const int cx = m_colInfo[static_cast<size_t>(col)].nCurSize;
            if (CWnd* pPane = GetPane(row, col)) {
                // A pane with no room is hidden rather than given a zero size, and shown again
                // once it has room.
                const bool bShow = cx > 0 && cy > 0;
                ::SetWindowPos(pPane->m_hWnd, nullptr, x, y, cx, cy,
                               SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
            }
            // The position moves past a hidden column's gap too, as LayoutRowCol and BarStart
            // count it.
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    // The gaps and boxes are repainted by OnPaint.
    Invalidate();
}

void CSplitterWnd::OnSize(UINT nType, int, int)
{
    // A minimized window's client area is empty; laying out then would shrink every row to zero
    // and hide every pane.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Only the gaps and boxes show this fill; the panes are clipped out while WS_CLIPCHILDREN is
    // set.
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    for (const CRect& box : {RowBoxRect(), ColBoxRect()}) {
        if (!box.IsRectEmpty())
            dc.Draw3dRect(&box, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
}

// The boxes win over the bars. Bars exist only between panes, so the last row and column have
// none, and a row bar spans the full width, so a crossing of bars counts as a row bar. pIndex must
// not be null.
CSplitterWnd::HitKind CSplitterWnd::HitTest(CPoint pt, int* pIndex) const
{
    *pIndex = -1;
    if (RowBoxRect().PtInRect(pt))
        return hitRowBox;
    if (ColBoxRect().PtInRect(pt))
        return hitColBox;
    for (int row = 0; row + 1 < m_nRows; ++row) {
        const int top = BarStart(true, row);
        if (pt.y >= top && pt.y < top + m_cySplitterGap) {
            *pIndex = row;
            return hitRowBar;
        }
    }
    for (int col = 0; col + 1 < m_nCols; ++col) {
        const int left = BarStart(false, col);
        if (pt.x >= left && pt.x < left + m_cxSplitterGap) {
            *pIndex = col;
            return hitColBar;
        }
    }
    return hitNone;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && pWnd == this) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        int index = -1;
        // While dragging, the tracked kind chooses the cursor even after the mouse leaves the bar.
        const HitKind kind = m_trackKind != hitNone ? m_trackKind : HitTest(pt, &index);
        if (kind != hitNone) {
            // Row bars and the row box move vertically, hence the north-south cursor.
            const bool bRows = kind == hitRowBar || kind == hitRowBox;
            ::SetCursor(::LoadCursor(nullptr, bRows ? IDC_SIZENS : IDC_SIZEWE));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint pt)
{
    int index = -1;
    const HitKind kind = HitTest(pt, &index);
    if (kind == hitNone)
        return;
    m_trackKind = kind;
    m_trackIndex = index;
    // The offset is where the mouse grabbed the bar or box, so it does not jump to the pointer.
    // Grabbing a row bar starting at 100 at y = 103 gives 3.
    switch (kind) {
    case hitRowBox:
        m_trackOffset = pt.y;
        break;
    case hitColBox:
        m_trackOffset = pt.x - ColBoxRect().left;
        break;
    case hitRowBar:
        m_trackOffset = pt.y - BarStart(true, index);
        break;
    default:
        m_trackOffset = pt.x - BarStart(false, index);
        break;
    }
    // With capture, moves and the button release arrive here even outside the window.
    SetCapture();
    if (kind == hitRowBox || kind == hitColBox) {
        // The tracker is drawn over the panes, so they must not clip it away meanwhile.
        ModifyStyle(WS_CLIPCHILDREN, 0);
        m_rectTracker = BoxTrackerRect(pt);
        InvertTracker(m_rectTracker);
    }
}

// The pane before the bar is resized live as the bar follows the mouse.
void CSplitterWnd::OnMouseMove(UINT, CPoint pt)
{
    // A split box splits where it is let go; meanwhile its tracker follows the mouse.
    if (m_trackKind == hitRowBox || m_trackKind == hitColBox) {
        const CRect next = BoxTrackerRect(pt);
        // Only a changed rectangle is redrawn: the old one is inverted back before the new one is
        // drawn.
        if (next != m_rectTracker) {
            InvertTracker(m_rectTracker);
            m_rectTracker = next;
            InvertTracker(m_rectTracker);
        }
        return;
    }
    if (m_trackKind != hitRowBar && m_trackKind != hitColBar)
        return;
    const bool bRows = m_trackKind == hitRowBar;
    // The new top (or left) of the bar, keeping the grab offset.
    const int barPos = (bRows ? pt.y : pt.x) - m_trackOffset;
    // Where the tracked pane starts: after the split box for the first pane, else just past the
    // previous bar. Bar 0 with no box, offset 3 and the mouse at y = 153 gives an ideal size of
    // 150.
    const int before = m_trackIndex == 0 ? (bRows ? RowBoxHeight() : ColBoxWidth())
                                         : BarStart(bRows, m_trackIndex - 1) + (bRows ? m_cySplitterGap : m_cxSplitterGap);
    const int newSize = std::max(barPos - before, 0);
    std::vector<CRowColInfo>& info = bRows ? m_rowInfo : m_colInfo;
    // Only the ideal size changes; LayoutRowCol may still cap it, and the last row or column
    // absorbs the difference.
    info[static_cast<size_t>(m_trackIndex)].nIdealSize = newSize;
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (m_trackKind == hitNone)
        return;
    // Replaying the move makes the final size match the point where the button was released.
    OnMouseMove(nFlags, pt);
    EndTracking(pt);
}

void CSplitterWnd::EndTracking(CPoint pt)
{
    // The kind and index are copied because tracking is cleared before anything else, so messages
    // arriving during the release or the split see no drag in progress.
    const HitKind kind = m_trackKind;
    const int index = m_trackIndex;
    m_trackKind = hitNone;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (kind == hitRowBox || kind == hitColBox) {
        // Drawing the tracker again erases it, and the clipping style returns before the split
        // redraws the panes.
        InvertTracker(m_rectTracker);
        m_rectTracker.SetRectEmpty();
        ModifyStyle(0, WS_CLIPCHILDREN);
    }
    switch (kind) {
    case hitRowBox:
        // The split falls where the tracker's top was: grabbing the box at y = 3 and letting go at
        // y = 103 asks for a first row 100 high.
        SplitRow(pt.y - m_trackOffset);  // refused above the minimum size: nothing splits
        break;
    case hitColBox:
        SplitColumn(pt.x - m_trackOffset);
        break;
    case hitRowBar:
        // A bar drag that ends may have squeezed a pane below its minimum.
        JoinIfTooSmall(true, index);
        break;
    case hitColBar:
        JoinIfTooSmall(false, index);
        break;
    default:
        break;
    }
}

// A dynamic splitter's bar dragged (nearly) onto an edge takes the pane it
// squeezed below its minimum away.
void CSplitterWnd::JoinIfTooSmall(bool bRows, int index)
{
    // Static splitters never lose panes.
    if (!IsDynamic())
        return;
    const std::vector<CRowColInfo>& info = bRows ? m_rowInfo : m_colInfo;
    const CRowColInfo& before = info[static_cast<size_t>(index)];
    const CRowColInfo& after = info[static_cast<size_t>(index + 1)];
    int removed = -1;
    // The pane before the bar is checked first, so when both are too small the earlier one goes; a
    // pane at zero goes even when its minimum is zero.
    if (before.nCurSize < before.nMinSize || before.nCurSize == 0)
        removed = index;
    else if (after.nCurSize < after.nMinSize || after.nCurSize == 0)
        removed = index + 1;
    if (removed < 0)
        return;
    if (bRows)
        DeleteRow(removed);
    else
        DeleteColumn(removed);
}

CRect CSplitterWnd::BoxTrackerRect(CPoint pt) const
{
    CRect client;
    GetClientRect(&client);
    if (m_trackKind == hitRowBox) {
        // The tracker stays inside the client area. The upper bound is floored at 0 so that
        // clamp's low bound never exceeds its high bound when the client is smaller than a gap.
        const int top = std::clamp(static_cast<int>(pt.y) - m_trackOffset, 0, std::max(client.bottom - m_cySplitterGap, 0));
        return CRect(client.left, top, client.right, top + m_cySplitterGap);
    }
    // Every kind but the row box gets a vertical strip here.
    const int left = std::clamp(static_cast<int>(pt.x) - m_trackOffset, 0, std::max(client.right - m_cxSplitterGap, 0));
    return CRect(left, client.top, left + m_cxSplitterGap, client.bottom);
}

// Drawn through the drag feedback brush, which shows on any pane; drawing the
// same rectangle again puts the pixels back.
void CSplitterWnd::InvertTracker(const CRect& rect)
{
    // An empty rectangle means no tracker is shown.
    if (rect.IsRectEmpty())
        return;
    CClientDC dc(this);
    CBrush* pOld = dc.SelectObject(tw::mfc::DragFeedbackBrush());
    dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    // The device context gets its old brush back before it is released.
    dc.SelectObject(pOld);
}

// The drag is abandoned without splitting or joining; a bar keeps the size the last move gave it,
// as OnMouseMove already applied it.
void CSplitterWnd::OnCancelMode()
{
    if (m_trackKind == hitRowBox || m_trackKind == hitColBox) {
        InvertTracker(m_rectTracker);
        m_rectTracker.SetRectEmpty();
        ModifyStyle(0, WS_CLIPCHILDREN);
    }
    m_trackKind = hitNone;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CWnd::OnCancelMode();
}
