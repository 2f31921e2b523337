/*
 * Turns a list box into a drag list whose items the user reorders by dragging. The drag-list
 * notifications reach OnChildNotify, which passes each one to BeginDrag, Dragging, CancelDrag or
 * Dropped. The insert mark is drawn by inverting pixels, and m_nLast holds the item whose mark is
 * on screen, so drawing that mark again erases it.
 */
#include "platform/mfc/CDragListBox.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/DragFeedback.h"

IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

void CDragListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    ::MakeDragList(m_hWnd);
}

int CDragListBox::ItemFromPt(CPoint pt, BOOL bAutoScroll) const
{
    return ::LBItemFromPt(m_hWnd, pt, bAutoScroll);
}

BOOL CDragListBox::BeginDrag(CPoint pt)
{
    // Forgets the mark from an earlier drag, so DrawInsert does not invert a bar that is no longer
    // shown.
    m_nLast = -1;
    DrawInsert(ItemFromPt(pt));
    return TRUE;
}

void CDragListBox::CancelDrag(CPoint)
{
    DrawInsert(-1);
}

UINT CDragListBox::Dragging(CPoint pt)
{
    const int index = ItemFromPt(pt, FALSE);
    DrawInsert(index);
    return index < 0 ? DL_STOPCURSOR : DL_MOVECURSOR;
}

// Moves the dragged item, with its data, in front of the item under the point.
void CDragListBox::Dropped(int nSrcIndex, CPoint pt)
{
    DrawInsert(-1);
    int dest = ItemFromPt(pt);
    if (nSrcIndex == -1 || dest == -1)
        return;
    // Dropping on the item itself or just before the next item leaves the order unchanged.
    if (dest == nSrcIndex || dest == nSrcIndex + 1)
        return;
    CString text;
    GetText(nSrcIndex, text);
    const DWORD_PTR data = GetItemData(nSrcIndex);
    DeleteString(static_cast<UINT>(nSrcIndex));
    // Deleting the source moves every later item up one place. Dragging item 1 onto item 3
    // therefore inserts at 2, in front of what was item 3.
    if (nSrcIndex < dest)
        --dest;
    dest = InsertString(dest, text);
    SetItemData(dest, data);
    SetCurSel(dest);
}

void CDragListBox::DrawInsert(int nItem)
{
    if (m_nLast == nItem)
        return;
    // Inverting the old mark a second time removes it before the new one is drawn; -1 draws
    // nothing.
    DrawSingle(m_nLast);
    DrawSingle(nItem);
    m_nLast = nItem;
}

// A two-pixel bar across the top of the item, drawn through the drag feedback
// brush so a second call removes it.
void CDragListBox::DrawSingle(int nIndex)
{
    if (nIndex == -1)
        return;
    CRect client;
    GetClientRect(&client);
    CRect item;
    if (GetItemRect(nIndex, &item) == LB_ERR)
        return;
    CDC* pDC = GetDC();
    pDC->IntersectClipRect(&client);
    CBrush* pOld = pDC->SelectObject(tw::mfc::DragFeedbackBrush());
    // The band runs from two pixels above the item's top edge to two pixels below it.
    pDC->PatBlt(item.left, item.top - 2, item.Width(), 4, PATINVERT);
    pDC->SelectObject(pOld);
    ReleaseDC(pDC);
}

BOOL CDragListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    static const UINT dragListMessage = ::RegisterWindowMessage(DRAGLISTMSGSTRING);
    if (message != dragListMessage)
        return CListBox::OnChildNotify(message, wParam, lParam, pResult);
    const auto* info = reinterpret_cast<const DRAGLISTINFO*>(lParam);
    LRESULT result = 0;
    switch (info->uNotification) {
    case DL_BEGINDRAG: result = BeginDrag(info->ptCursor); break;
    case DL_CANCELDRAG: CancelDrag(info->ptCursor); break;
    case DL_DRAGGING: result = static_cast<LRESULT>(Dragging(info->ptCursor)); break;
    // The dragged item is taken to be the current selection.
    case DL_DROPPED: Dropped(GetCurSel(), info->ptCursor); break;
    default: break;
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}
