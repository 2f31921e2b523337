/*
 * Implements the owner-drawn list inside a completion popup. Each row's item data is a
 * CKtvPIntelliSenseData pointer that the list owns and deletes in OnDestroy. MeasureItem records
 * the widest and tallest rows and the height of the first nMaxVisibleItems rows, which size the
 * popup, and DrawItem paints rows in the four shared colours. Tab, Enter, Space and Escape go
 * through HandleChoiceKey, and the popup is closed by posting WM_CLOSE to the list's parent.
 * CloseAndPassKey hands a key to the edit control and records it there, so that PassCharAfterClose
 * can send the following character the same way; the list deletes itself in PostNcDestroy.
 */
#include "editctrl/KtvPBaseIntelliSenseLB.h"

#include <algorithm>

#include "editctrl/KtvPEditCtrl.h"
#include "editctrl/KtvPIntelliSenseData.h"
#include "editctrl/KtvPIntelliSenseWnd.h"
#include "platform/mfc/CDC.h"
#include "ui/frames/KtvPGlobalData.h"

IMPLEMENT_DYNCREATE(CKtvPBaseIntelliSenseLB, CListBox)

std::atomic<COLORREF> CKtvPBaseIntelliSenseLB::s_clrHighlight = GetSysColor(COLOR_HIGHLIGHT);
std::atomic<COLORREF> CKtvPBaseIntelliSenseLB::s_clrHighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
std::atomic<COLORREF> CKtvPBaseIntelliSenseLB::s_clrWindow = GetSysColor(COLOR_WINDOW);
std::atomic<COLORREF> CKtvPBaseIntelliSenseLB::s_clrWindowText = GetSysColor(COLOR_WINDOWTEXT);

BEGIN_MESSAGE_MAP(CKtvPBaseIntelliSenseLB, CListBox)
    ON_CONTROL_REFLECT(LBN_DBLCLK, OnDblClk)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_CONTROL_REFLECT(LBN_KILLFOCUS, OnKillFocusReflect)
    ON_WM_SYSKEYDOWN()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CKtvPBaseIntelliSenseLB::CKtvPBaseIntelliSenseLB()
{
    // Refreshes the library's colours first, so a list made after a colour change draws with the
    // new ones; the four statics are shared, so the newest construction sets the colours for every
    // list.
    globalData.UpdateSysColors();
    s_clrHighlight = globalData.clrHilite;
    s_clrHighlightText = globalData.clrTextHilite;
    s_clrWindow = globalData.clrWindow;
    s_clrWindowText = globalData.clrWindowText;
}

CKtvPIntelliSenseData* CKtvPBaseIntelliSenseLB::GetItem(int nIndex) const
{
    // An index outside 0 to count-1 gives nullptr, which is how DrawItem meets the item id of -1
    // that an empty list box sends.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return reinterpret_cast<CKtvPIntelliSenseData*>(GetItemData(nIndex));
}

CKtvPIntelliSenseWnd* CKtvPBaseIntelliSenseLB::GetPopup() const
{
    // The popup is the list's parent window, found only when that window is a permanent MFC object
    // of the popup class; otherwise nullptr.
    return dynamic_cast<CKtvPIntelliSenseWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

CKtvPEditCtrl* CKtvPBaseIntelliSenseLB::GetEditCtrl() const
{
    CKtvPIntelliSenseWnd* pPopup = GetPopup();
    return pPopup != nullptr ? pPopup->m_pEditCtrl : nullptr;
}

void CKtvPBaseIntelliSenseLB::ClosePopup()
{
    // Posted, not sent, so the popup closes only after the current handler returns, and the list
    // and its popup stay valid while that handler finishes.
    if (HWND popup = ::GetParent(m_hWnd))
        ::PostMessage(popup, WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------- measuring and drawing

CSize CKtvPBaseIntelliSenseLB::GetImageSize(int nImage) const
{
    int cx = 0;
    int cy = 0;
    // Gives a zero size when there is no image list, the index is out of range or the size query
    // fails, so an item without an image takes no image column.
    if (m_hImageList == nullptr || nImage < 0 || nImage >= ImageList_GetImageCount(m_hImageList) ||
        !ImageList_GetIconSize(m_hImageList, &cx, &cy))
        return CSize(0, 0);
    return CSize(cx, cy);
}

CSize CKtvPBaseIntelliSenseLB::GetTextSize(const CString& strText)
{
    CClientDC dc(this);
    // Measures with the same font DrawItem selects, so measured and drawn widths agree.
    CFont* pOldFont = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
    // An empty text still takes a row's height.
    CSize size = dc.GetTextExtent(strText.IsEmpty() ? CString(" ") : strText);
    if (strText.IsEmpty())
        size.cx = 0;
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    return size;
}

CSize CKtvPBaseIntelliSenseLB::GetMaxItemSize() const
{
    return CSize(m_nMaxItemWidth, m_nMaxItemHeight);
}

void CKtvPBaseIntelliSenseLB::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    const auto* pItem = reinterpret_cast<const CKtvPIntelliSenseData*>(lpMeasureItemStruct->itemData);
    if (pItem == nullptr)
        return;
    const CSize image = GetImageSize(pItem->m_nImage);
    const CSize text = GetTextSize(pItem->m_strText);
    // Example: text 13 high and an image 16 high give a row 18 high; with text 60 wide the width
    // is 1 + 3 + 2 + 16 + 60 + 1 = 83.
    const int height = std::max(text.cy, image.cy) + 2;
    const int width = nTextMarginLeft + nTextMarginRight + nImageTextGap + image.cx + text.cx + 1;
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(height);
    lpMeasureItemStruct->itemWidth = static_cast<UINT>(width);
    m_nMaxItemWidth = std::max(m_nMaxItemWidth, width);
    m_nMaxItemHeight = std::max(m_nMaxItemHeight, height);
    // Only the first nMaxVisibleItems measured rows add to m_nTotalHeight, so the popup's height
    // stops at ten rows however many items follow.
    if (++m_nMeasuredItems <= nMaxVisibleItems)
        m_nTotalHeight += height;
}

void CKtvPBaseIntelliSenseLB::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    // The whole row is cleared first, so the image area keeps the window colour even when the row
    // is selected.
    pDC->FillSolidRect(&rect, s_clrWindow.load());
    const CKtvPIntelliSenseData* pItem = GetItem(static_cast<int>(lpDrawItemStruct->itemID));
    if (pItem == nullptr)
        return;
    const CSize image = GetImageSize(pItem->m_nImage);
    if (image.cx > 0)
        ImageList_Draw(m_hImageList, pItem->m_nImage, pDC->GetSafeHdc(), rect.left + nTextMarginLeft,
                       rect.top + (rect.Height() - image.cy) / 2, ILD_TRANSPARENT);
    CRect textRect = rect;
    textRect.left += nTextMarginLeft + image.cx + nImageTextGap;
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&textRect);
    // Shrinking by one pixel after the focus rectangle keeps the fill that follows from covering
    // it.
    textRect.DeflateRect(1, 1);
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&textRect, bSelected ? s_clrHighlight.load() : s_clrWindow.load());
    const COLORREF clrOldText = pDC->SetTextColor(bSelected ? s_clrHighlightText.load() : s_clrWindowText.load());
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = m_pFont != nullptr ? pDC->SelectObject(m_pFont) : nullptr;
    textRect.left += 1;
    pDC->DrawText(pItem->m_strText, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOldText);
}

// ---------------------------------------------------------------- keys and closing

BOOL CKtvPBaseIntelliSenseLB::PreTranslateMessage(MSG* pMsg)
{
    // Releasing Alt would otherwise open the menu bar of the frame.
    if (pMsg->message == WM_SYSKEYUP && pMsg->wParam == VK_MENU)
        return TRUE;
    // The list's own keys reach it before the windows around the text, whose
    // dialog navigation would take Tab, Enter and Escape away from it.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd &&
        (pMsg->wParam == VK_TAB || pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        ::TranslateMessage(pMsg);
        ::DispatchMessage(pMsg);
        // TRUE stops the message loop from translating and dispatching the key a second time.
        return TRUE;
    }
    return CListBox::PreTranslateMessage(pMsg);
}

void CKtvPBaseIntelliSenseLB::ForwardKeyToEdit(UINT message, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The key reaches the text as if it had been typed there, with its repeat count and flags
    // packed into lParam the way the keyboard sends them.
    if (CKtvPEditCtrl* pEdit = GetEditCtrl())
        ::SendMessage(pEdit->m_hWnd, message, nChar, MAKELPARAM(nRepCnt, nFlags));
}

BOOL CKtvPBaseIntelliSenseLB::HandleChoiceKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_ESCAPE:
        ClosePopup();
        return TRUE;
    case VK_TAB:
        // Tab with nothing selected takes the first item; an empty list only closes.
        if (GetCurSel() < 0 && GetCount() > 0)
            SetCurSel(0);
        if (GetCurSel() >= 0)
            InsertSelection();
        ClosePopup();
        return TRUE;
    case VK_RETURN:
    case VK_SPACE:
        // Enter takes the highlighted item, as Tab does; a blank is typed
        // text, which replaces the typed word only with an item the user chose.
        if (GetCurSel() >= 0 && (nChar == VK_RETURN || IsItemChosen())) {
            InsertSelection();
            ClosePopup();
        } else {
            CloseAndPassKey(nChar, nRepCnt, nFlags);
        }
        return TRUE;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        // The move is noted, but FALSE lets the list box itself move the selection.
        m_bUserMoved = TRUE;
        return FALSE;
    default: return FALSE;
    }
}

void CKtvPBaseIntelliSenseLB::CloseAndPassKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CKtvPEditCtrl* pEdit = GetEditCtrl();
    if (pEdit == nullptr) {
        ClosePopup();
        return;
    }
    // The control learns first that no list is open, so the key acts as
    // without one (Enter in the console runs the statement).
    const HWND hEdit = pEdit->m_hWnd;
    // The control is told first that the popup is gone, before the close and the key, so it
    // handles the key as if there were no list.
    pEdit->OnIntelliSenseWndGone(GetPopup());
    ClosePopup();
    // Remembered so the character message that follows this key goes to the text as well.
    m_hWndPassChars = hEdit;
    ::SetFocus(hEdit);
    ::SendMessage(hEdit, WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

BOOL CKtvPBaseIntelliSenseLB::PassCharAfterClose(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_hWndPassChars == nullptr)
        return FALSE;
    // If the window has gone, the character is dropped, yet TRUE still reports it as passed, so
    // the list does not handle it.
    if (::IsWindow(m_hWndPassChars))
        ::SendMessage(m_hWndPassChars, WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
    return TRUE;
}

void CKtvPBaseIntelliSenseLB::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click also counts as choosing, so Enter and Space then take the clicked item.
    m_bUserMoved = TRUE;
    CListBox::OnLButtonDown(nFlags, point);
}

void CKtvPBaseIntelliSenseLB::OnDblClk()
{
    InsertSelection();
    ClosePopup();
}

void CKtvPBaseIntelliSenseLB::OnDestroy()
{
    // The list owns its items; each is deleted and its slot zeroed before the base class destroys
    // the rows.
    for (int i = 0; i < GetCount(); ++i) {
        delete GetItem(i);
        SetItemData(i, 0);
    }
    CListBox::OnDestroy();
}

BOOL CKtvPBaseIntelliSenseLB::OnEraseBkgnd(CDC*)
{
    // Nothing is erased, because DrawItem fills every row itself, which avoids flicker.
    return TRUE;
}

void CKtvPBaseIntelliSenseLB::OnKillFocusReflect()
{
    // Losing the focus to any other window closes the popup.
    ClosePopup();
}

void CKtvPBaseIntelliSenseLB::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Alt alone closes the list; other system keys go to the list box.
    if (nChar == VK_MENU) {
        ClosePopup();
        return;
    }
    CListBox::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

void CKtvPBaseIntelliSenseLB::PostNcDestroy()
{
    // The window deletes its C++ object once it is gone, so a list must be allocated with new and
    // never used after its window is destroyed.
    delete this;
}
