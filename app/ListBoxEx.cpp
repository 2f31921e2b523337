/*
 * Implements an owner-drawn drag list whose rows are edited in place by a child edit and an
 * optional "..." button. The list makes both controls once, on WM_CREATE or when it subclasses a
 * template's list, and BeginEdit places them over a row. The controls report Enter, Escape, button
 * clicks and focus loss to the list by sending the registered message with a CtrlMsgInfo record; a
 * non-zero answer makes the reporter hide itself. EndEdit clears m_nEditing before hiding, so the
 * focus-loss report that hiding causes finds no edit and is ignored. Row selection goes through
 * caret-based GetCurSel and SetCurSel because the list uses extended selection.
 */
#include "app/ListBoxEx.h"

#include <cstdint>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/DragFeedback.h"
#include "platform/mfc/WindowEnd.h"

// RegisterWindowMessage gives the same id for the same string everywhere in the session, so the
// controls and the list agree on it.
const UINT WM_IPC_CTRLMSG = ::RegisterWindowMessage("ipc_CtrlMsg");

// Window handles are small numbers here, as on the platform they stand for,
// so they fit the record's 32-bit fields.
DWORD CtrlMsgHandleField(HWND hwnd)
{
    // Any bits above the low 32 are dropped; CtrlMsgFieldHandle widens the value back with zeros.
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(hwnd));
}

HWND CtrlMsgFieldHandle(DWORD field)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(field));
}

namespace {

// The record lives on this stack frame; SendMessage does not return until the list has handled it,
// so the address stays valid. A vanished target answers 0, and the caller then keeps its control
// shown.
LRESULT InPlaceReport(HWND hwndNotify, DWORD sender, DWORD code, DWORD param, POINT pt)
{
    CtrlMsgInfo info{sender, code, param, pt.x, pt.y};
    if (!::IsWindow(hwndNotify))
        return 0;
    return ::SendMessage(hwndNotify, WM_IPC_CTRLMSG, 0, reinterpret_cast<LPARAM>(&info));
}

// The position of the message being handled, in screen coordinates; (0, 0) when there is none.
POINT InPlaceCurrentMessagePoint()
{
    const MSG* pMsg = CWnd::GetCurrentMessage();
    return pMsg ? pMsg->pt : POINT{0, 0};
}

POINT InPlaceLastMessagePos()
{
    const DWORD pos = ::GetMessagePos();
    // The x position sits in the low word and y in the high word; the cast through short keeps
    // positions left of or above the primary screen negative, e.g. 0xFFF6 becomes -10.
    return POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
}

// Hides an in-place control without moving it and gives the focus back to
// the list, unless the focus is on its way elsewhere (a click on another
// control), which it must not be taken from.
void InPlaceHide(CWnd& wnd, HWND hwndNotify, BOOL bLosingFocus)
{
    // A hidden control is left alone, so hiding twice (once by the list's EndEdit, once on the
    // list's answer) moves no focus.
    if (!wnd.IsWindowVisible())
        return;
    // Sampled before hiding, since hiding the focused window moves the focus itself.
    const bool hadFocus = ::GetFocus() == wnd.GetSafeHwnd();
    wnd.SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    if (hadFocus && !bLosingFocus && ::IsWindow(hwndNotify))
        ::SetFocus(hwndNotify);
}

// Moves an in-place control over the rectangle and shows it without redraw.
bool InPlaceShow(CWnd& wnd, const RECT& rect)
{
    // Showing an already visible control does nothing and answers false, so the edit does not
    // reselect its text or take the focus again.
    if (wnd.IsWindowVisible() || ::IsRectEmpty(&rect))
        return false;
    wnd.SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOACTIVATE);
    return true;
}

}  // namespace

// --- the in-place edit --------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CInPlaceEdit, CEdit)

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
    ON_WM_CREATE()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CInPlaceEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    // Enter and Escape never reach the edit as text: PreTranslateMessage catches them first.
    cs.style |= WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN;
    return CEdit::PreCreateWindow(cs);
}

int CInPlaceEdit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEdit::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The parent is the list, which receives every report.
    m_hWndNotify = lpCreateStruct->hwndParent;
    return 0;
}

void CInPlaceEdit::Show(const RECT& rect)
{
    if (!InPlaceShow(*this, rect))
        return;
    SetMargins(2, 0);
    // Selects all the text and scrolls the caret into view before the focus arrives, so typing
    // replaces the row's text.
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
    Invalidate();
    SetFocus();
}

void CInPlaceEdit::Hide()
{
    InPlaceHide(*this, m_hWndNotify, m_bLosingFocus);
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg)
{
    // Only keys aimed at this edit count. Returning TRUE stops them from being translated and
    // dispatched, whatever the list answers.
    if (pMsg->hwnd == m_hWnd && pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (InPlaceReport(m_hWndNotify, CtrlMsgHandleField(m_hWnd), CtrlMsgInfo::KeyPressed,
                          static_cast<DWORD>(pMsg->wParam), pMsg->pt))
            Hide();
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd)
{
    // Tells Hide, reached through the report, that the focus is already on its way elsewhere and
    // must not be pulled back to the list.
    m_bLosingFocus = TRUE;
    // The window taking the focus goes with the report, so the list can keep the edit open when
    // the focus only moves to the browse button.
    if (IsWindowVisible() &&
        InPlaceReport(m_hWndNotify, CtrlMsgHandleField(m_hWnd), CtrlMsgInfo::FocusLost,
                      CtrlMsgHandleField(pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr), InPlaceCurrentMessagePoint()))
        Hide();
    m_bLosingFocus = FALSE;
    CEdit::OnKillFocus(pNewWnd);
}

// --- the in-place browse button -----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CInPlaceButton, CButton)

BEGIN_MESSAGE_MAP(CInPlaceButton, CButton)
    ON_WM_CREATE()
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

BOOL CInPlaceButton::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CHILD;
    return CButton::PreCreateWindow(cs);
}

int CInPlaceButton::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_hWndNotify = lpCreateStruct->hwndParent;
    return 0;
}

void CInPlaceButton::Show(const RECT& rect)
{
    if (InPlaceShow(*this, rect))
        Invalidate();
}

void CInPlaceButton::Hide()
{
    InPlaceHide(*this, m_hWndNotify, m_bLosingFocus);
}

BOOL CInPlaceButton::PreTranslateMessage(MSG* pMsg)
{
    // The answer is ignored here; the list's EndEdit hides both controls.
    if (pMsg->hwnd == m_hWnd && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        InPlaceReport(m_hWndNotify, CtrlMsgHandleField(m_hWnd), CtrlMsgInfo::KeyPressed, VK_ESCAPE, pMsg->pt);
        return TRUE;
    }
    return CButton::PreTranslateMessage(pMsg);
}

BOOL CInPlaceButton::OnClicked()
{
    // While the click report runs, a focus loss (say to a window the list's OnBrowse opens) is not
    // reported, so the edit stays open.
    m_bInClick = TRUE;
    const LRESULT result =
        InPlaceReport(m_hWndNotify, 0, CtrlMsgInfo::ButtonClicked, static_cast<DWORD>(GetDlgCtrlID()), InPlaceLastMessagePos());
    m_bInClick = FALSE;
    // With ON_CONTROL_REFLECT_EX, FALSE lets the parent handle the notification as well; the list
    // answers 0 to clicks, so it does.
    return result != 0;
}

void CInPlaceButton::OnKillFocus(CWnd* pNewWnd)
{
    m_bLosingFocus = TRUE;
    if (IsWindowVisible() && !m_bInClick &&
        InPlaceReport(m_hWndNotify, 0, CtrlMsgInfo::FocusLost,
                      CtrlMsgHandleField(pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr), InPlaceCurrentMessagePoint()))
        Hide();
    m_bLosingFocus = FALSE;
    CButton::OnKillFocus(pNewWnd);
}

// --- the list -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CListBoxEx, CDragListBox)

BEGIN_MESSAGE_MAP(CListBoxEx, CDragListBox)
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_REGISTERED_MESSAGE(WM_IPC_CTRLMSG, OnCtrlMsg)
END_MESSAGE_MAP()

namespace {
// Owner-drawn fixed rows with strings let GetText read what DrawItem paints; LBS_WANTKEYBOARDINPUT
// makes the list box send WM_VKEYTOITEM, answered in OnChildNotify.
constexpr DWORD kListBoxExStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                  LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT |
                                  LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL;
// SWP_FRAMECHANGED makes the frame and scroll-bar styles just added take effect.
constexpr UINT kListBoxExShowFlags =
    SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
}  // namespace

// The browse button is on by default; -1 in the row fields means no row.
CListBoxEx::CListBoxEx()
    : m_dwEditStyle(kBrowseStyle),
      m_pEdit(nullptr),
      m_pBrowse(nullptr),
      m_nCurrent(-1),
      m_nEditing(-1),
      m_bAllowEdit(TRUE),
      m_bAllowReorder(TRUE)
{
}

CListBoxEx::~CListBoxEx()
{
    DestroyEditControls();
}

BOOL CListBoxEx::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= kListBoxExStyle;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return CDragListBox::PreCreateWindow(cs);
}

void CListBoxEx::PreSubclassWindow()
{
    // A list being created gets its styles from PreCreateWindow and its
    // controls on WM_CREATE; one subclassed from a template gets them here.
    if (tw::mfc::CurrentThreadState().pWndInit != nullptr) {
        CDragListBox::PreSubclassWindow();
        return;
    }
    if (ModifyStyle(0, kListBoxExStyle))
        SetWindowPos(nullptr, 0, 0, 0, 0, kListBoxExShowFlags);
    if (ModifyStyleEx(0, WS_EX_CLIENTEDGE))
        SetWindowPos(nullptr, 0, 0, 0, 0, kListBoxExShowFlags);
    CDragListBox::PreSubclassWindow();  // makes it a drag list
    // The template's list was measured before it was ours: measure it now.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID());
    MeasureItem(&measure);
    if (measure.itemHeight > 0)
        SetItemHeight(0, measure.itemHeight);
    CreateEditControls();
}

int CListBoxEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDragListBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateEditControls();
    return 0;
}

void CListBoxEx::CreateEditControls()
{
    // Called from OnCreate, PreSubclassWindow and SetEditStyle; an existing pair is kept, and
    // without a window only the style is recorded for later.
    if (m_pEdit != nullptr || m_hWnd == nullptr)
        return;
    const CRect none(0, 0, 0, 0);
    m_pEdit = new CInPlaceEdit;
    // The controls start with an empty rectangle and hidden; Show places them. The edit takes the
    // list's font so it matches the rows.
    m_pEdit->Create(m_dwEditStyle | WS_CHILD | WS_BORDER, none, this, kEditId);
    m_pEdit->SetFont(GetFont());
    m_pBrowse = new CInPlaceButton;
    m_pBrowse->Create("...", WS_CHILD, none, this, kBrowseId);
}

void CListBoxEx::DestroyEditControls()
{
    // Editing ends on a key or click of these controls themselves.
    AfxDestroyAndDelete(m_pEdit);
    AfxDestroyAndDelete(m_pBrowse);
    m_pEdit = nullptr;
    m_pBrowse = nullptr;
}

void CListBoxEx::SetEditStyle(DWORD dwStyle)
{
    // The edit style is fixed when the edit is created, so a new style needs new controls.
    if (dwStyle == m_dwEditStyle)
        return;
    m_dwEditStyle = dwStyle;
    DestroyEditControls();
    CreateEditControls();
}

BOOL CListBoxEx::CanEdit(int)
{
    return TRUE;
}

BOOL CListBoxEx::OnEndEdit(int, BOOL)
{
    return TRUE;
}

void CListBoxEx::OnBrowse(int) {}

void CListBoxEx::BeginEdit(int nRow)
{
    // One edit at a time, and none before the controls exist.
    if (!m_bAllowEdit || m_nEditing != -1 || m_pEdit == nullptr)
        return;
    // -1 edits the row clicked last, which is -1 when the click missed every row.
    if (nRow == -1)
        nRow = m_nCurrent;
    if (nRow < 0)
        return;
    m_bEditingNewRow = FALSE;
    // A row at or past the end becomes a new empty row: with 3 rows, BeginEdit(3) adds one and
    // AddString answers 3.
    if (nRow >= GetCount()) {
        nRow = AddString("");
        m_bEditingNewRow = TRUE;
    }
    SetCurSel(nRow);
    m_nCurrent = nRow;
    m_nEditing = nRow;

    // For a row spanning x 0..200 and y 20..36, the edit covers x 5..170 and y 18..38, and the
    // browse button x 170..195 and y 18..38; without the button the edit reaches x 195.
    const bool browse = (m_dwEditStyle & kBrowseStyle) != 0;
    CRect item;
    GetItemRect(nRow, item);
    m_rcEdit = item;
    m_rcEdit.left += 5;
    m_rcEdit.right -= browse ? 30 : 5;
    m_rcEdit.InflateRect(0, 2);
    CString text;
    GetText(nRow, text);
    m_pEdit->SetWindowText(text);
    m_pEdit->Show(m_rcEdit);
    if (browse) {
        m_rcBrowse.SetRect(m_rcEdit.right, item.top, item.right - 5, item.bottom);
        m_rcBrowse.InflateRect(0, 2);
        m_pBrowse->Show(m_rcBrowse);
    }
}

void CListBoxEx::EditNew()
{
    // GetCount is past the last row, so BeginEdit always appends.
    BeginEdit(GetCount());
}

void CListBoxEx::EndEdit(BOOL bCancel)
{
    const int nRow = m_nEditing;
    if (nRow == -1)
        return;
    // Cleared first: hiding the controls moves the focus, which reports again.
    m_nEditing = -1;
    // Read before the reset below, which lets a later edit start clean.
    const BOOL bNewRow = m_bEditingNewRow;
    m_bEditingNewRow = FALSE;
    CString text;
    // Read before hiding.
    m_pEdit->GetWindowText(text);
    m_pBrowse->Hide();
    m_pEdit->Hide();

    if (bCancel) {
        // A cancelled edit leaves an existing row as it was; only the empty
        // row that EditNew made goes away.
        if (bNewRow)
            DeleteRow(nRow);
    } else if (text.IsEmpty()) {
        DeleteRow(nRow);
    } else {
        // SetItemText keeps the row's item data.
        SetItemText(nRow, text);
        SetCurSel(nRow);
    }
    Invalidate();
}

void CListBoxEx::EndEditAsEnter()
{
    // m_nEditing is read before EndEdit clears it; a refusal from OnEndEdit ends the edit as
    // cancelled.
    EndEdit(!OnEndEdit(m_nEditing, FALSE));
}

void CListBoxEx::CommitEdit()
{
    if (m_nEditing != -1)
        EndEditAsEnter();
}

void CListBoxEx::SetEditText(LPCTSTR lpszText)
{
    // Only while an edit is open; the focus returns to the edit so the user can go on typing, e.g.
    // after OnBrowse filled in a path.
    if (m_pEdit == nullptr || m_pEdit->GetSafeHwnd() == nullptr || !m_pEdit->IsWindowVisible())
        return;
    m_pEdit->SetWindowText(lpszText);
    m_pEdit->SetFocus();
}

void CListBoxEx::SetItemText(int nRow, LPCTSTR lpszText)
{
    if (nRow < 0 || nRow >= GetCount())
        return;
    const DWORD_PTR data = GetItemData(nRow);
    SetRedraw(FALSE);
    // The list box has no call that replaces a row's text: the row is deleted and inserted at the
    // same index, and its data restored, since an inserted row has data 0. Redraw is off
    // meanwhile.
    DeleteString(static_cast<UINT>(nRow));
    InsertString(nRow, lpszText);
    SetItemData(nRow, data);
    SetRedraw(TRUE);
    Invalidate();
}

void CListBoxEx::SwapItems(int nFirst, int nSecond)
{
    if (nFirst == nSecond)
        return;
    CString first, second;
    GetText(nFirst, first);
    GetText(nSecond, second);
    const DWORD_PTR firstData = GetItemData(nFirst);
    const DWORD_PTR secondData = GetItemData(nSecond);
    // Texts and data cross over: swapping rows 1 and 2 leaves row 1 with row 2's text and data and
    // the other way round.
    SetItemText(nFirst, second);
    SetItemData(nFirst, secondData);
    SetItemText(nSecond, first);
    SetItemData(nSecond, firstData);
}

int CListBoxEx::GetCurSel() const
{
    const int nCaret = GetCaretIndex();
    // Only the caret row counts, and only while it is selected; GetSel is positive for a selected
    // row.
    return nCaret >= 0 && GetSel(nCaret) > 0 ? nCaret : -1;
}

int CListBoxEx::SetCurSel(int nRow)
{
    // Clears every selection even for an out-of-range row, so SetCurSel(-1) deselects all and
    // answers LB_ERR.
    SetSel(-1, FALSE);
    if (nRow < 0 || nRow >= GetCount())
        return LB_ERR;
    SetSel(nRow, TRUE);
    SetCaretIndex(nRow);
    // The anchor makes a following Shift-click extend from this row.
    SendMessage(LB_SETANCHORINDEX, static_cast<WPARAM>(nRow));
    return nRow;
}

void CListBoxEx::Dropped(int nSrcIndex, CPoint pt)
{
    // Where the framework puts the row, which it then cannot select in this list.
    int nDest = ItemFromPt(pt, FALSE);
    // Dropping a row just above or below itself leaves it in place. Otherwise, moving row 1 to
    // insertion index 4 puts it at 3 once it has left its old place.
    const bool bMoves = nSrcIndex != -1 && nDest != -1 && nDest != nSrcIndex && nDest != nSrcIndex + 1;
    if (bMoves && nSrcIndex < nDest)
        --nDest;
    CDragListBox::Dropped(nSrcIndex, pt);
    if (bMoves)
        SetCurSel(nDest);
}

int CListBoxEx::MoveItemUp(int nRow)
{
    if (nRow > 0 && nRow < GetCount()) {
        SwapItems(nRow, nRow - 1);
        SetCurSel(nRow - 1);
    }
    // The index passed in is returned, not the row's new place.
    return nRow;
}

int CListBoxEx::MoveItemDown(int nRow)
{
    // The last row cannot move down; -1 (no selection) fails both tests.
    if (nRow >= 0 && nRow < GetCount() - 1) {
        SwapItems(nRow, nRow + 1);
        SetCurSel(nRow + 1);
    }
    return nRow;
}

void CListBoxEx::DeleteRow(int nRow)
{
    if (nRow < 0 || nRow >= GetCount())
        return;
    DeleteString(static_cast<UINT>(nRow));
    const int count = GetCount();
    // With 3 rows, deleting row 2 selects the new last row 1; deleting the only row selects
    // nothing and m_nCurrent becomes -1.
    if (count > 0)
        SetCurSel(nRow < count ? nRow : count - 1);
    m_nCurrent = GetCurSel();
}

int CListBoxEx::RowAt(CPoint point) const
{
    BOOL bOutside = TRUE;
    const UINT row = ItemFromPoint(point, bOutside);
    // A point below the last row or outside the client area counts as no row.
    return bOutside ? -1 : static_cast<int>(row);
}

void CListBoxEx::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The base handler runs first, so the caret moves before F2 or Delete acts.
    CDragListBox::OnKeyDown(nChar, nRepCnt, nFlags);
    // Both act on the selected row: the row clicked last may have moved since.
    const int nRow = GetCurSel();
    if (nRow < 0)
        return;
    if (nChar == VK_F2 && m_bAllowEdit && CanEdit(nRow))
        BeginEdit(nRow);
    else if (nChar == VK_DELETE)
        DeleteRow(nRow);
}

void CListBoxEx::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Alt and an arrow arrive as WM_SYSKEYDOWN; the keys handled here do not reach the base
    // handler.
    if (m_bAllowReorder) {
        switch (nChar) {
        case VK_UP:
        case VK_LEFT: MoveItemUp(GetCurSel()); return;
        case VK_DOWN:
        case VK_RIGHT: MoveItemDown(GetCurSel()); return;
        default: break;
        }
    }
    CDragListBox::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

void CListBoxEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Recorded before the base handler, which may start a drag.
    m_nCurrent = RowAt(point);
    CDragListBox::OnLButtonDown(nFlags, point);
}

void CListBoxEx::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CDragListBox::OnLButtonDblClk(nFlags, point);
    const int nRow = RowAt(point);
    if (nRow >= 0 && m_bAllowEdit && CanEdit(nRow))
        BeginEdit(nRow);
}

LRESULT CListBoxEx::OnCtrlMsg(WPARAM, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const CtrlMsgInfo*>(lParam);
    // Without an edit under way every report answers 1, including the focus loss caused by
    // EndEdit's own hiding.
    if (info == nullptr || m_nEditing == -1)
        return 1;
    switch (info->nCode) {
    case CtrlMsgInfo::KeyPressed:
        if (info->nParam == VK_ESCAPE) {
            // OnEndEdit's answer is ignored: Escape always cancels.
            OnEndEdit(m_nEditing, TRUE);
            EndEdit(TRUE);
        } else {
            EndEditAsEnter();
        }
        return 1;
    // 0 keeps the button shown and the edit open.
    case CtrlMsgInfo::ButtonClicked: OnBrowse(m_nEditing); return 0;
    case CtrlMsgInfo::FocusLost: {
        const HWND hwndFocus = CtrlMsgFieldHandle(info->nParam);
        // The focus moving between the edit and its button keeps the edit; a null window, the
        // focus leaving the program, ends it.
        if (hwndFocus != nullptr &&
            (hwndFocus == m_pEdit->GetSafeHwnd() || hwndFocus == m_pBrowse->GetSafeHwnd()))
            return 0;
        EndEditAsEnter();
        return 1;
    }
    default: return 1;
    }
}

BOOL CListBoxEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The list wants its keys (F2, Delete): the list box moves the caret as usual.
    if (message == WM_VKEYTOITEM) {
        if (pResult)
            *pResult = -1;
        return TRUE;
    }
    static const UINT dragListMessage = ::RegisterWindowMessage(DRAGLISTMSGSTRING);
    // Every drag-list notification is answered 0 while a row is edited or reordering is off; 0 to
    // the begin notification keeps the drag from starting.
    if (message == dragListMessage && (m_nEditing != -1 || !m_bAllowReorder)) {
        if (pResult)
            *pResult = 0;  // no drag while a row is edited
        return TRUE;
    }
    return CDragListBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CListBoxEx::DrawInsert(int nItem)
{
    // Drawing the old mark again erases it, then the new one is drawn; a negative row draws
    // nothing, so -1 stands for no mark.
    if (nItem == m_nLast)
        return;
    DrawInsertMark(m_nLast);
    DrawInsertMark(nItem);
    m_nLast = nItem;
}

// A 4-pixel bar along the row's top edge with a taller tick at each end,
// drawn through the drag feedback brush so that drawing it twice removes it.
void CListBoxEx::DrawInsertMark(int nRow)
{
    if (nRow < 0)
        return;
    CRect item;
    if (GetItemRect(nRow, item) == LB_ERR)
        return;
    CRect client;
    GetClientRect(client);
    CDC* pDC = GetDC();
    // The ticks of row 0 start 6 pixels above the client area; the clip keeps them off the frame.
    pDC->IntersectClipRect(client);
    CBrush* pOld = pDC->SelectObject(tw::mfc::DragFeedbackBrush());
    const int left = item.left + 5;
    const int right = item.right - 5;
    const int top = item.top - 2;
    // For a row spanning x 0..200 with top 20, the bar covers x 5..195 and y 18..22, and 3-pixel
    // ticks cover y 14..18 and 22..26 at each end.
    pDC->PatBlt(left, top, right - left, 4, PATINVERT);
    pDC->PatBlt(left, top - 4, 3, 4, PATINVERT);
    pDC->PatBlt(left, top + 4, 3, 4, PATINVERT);
    pDC->PatBlt(right - 3, top - 4, 3, 4, PATINVERT);
    pDC->PatBlt(right - 3, top + 4, 3, 4, PATINVERT);
    pDC->SelectObject(pOld);
    ReleaseDC(pDC);
}

void CListBoxEx::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOld);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading);
}

void CListBoxEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nRow = static_cast<int>(lpDrawItemStruct->itemID);
    // An empty list asks to draw row -1; a focus-only change draws nothing.
    if (nRow == -1 || !(lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    const HDC hDC = lpDrawItemStruct->hDC;
    const RECT& item = lpDrawItemStruct->rcItem;
    // FillRect accepts a system colour index plus one in place of a brush.
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    ::FillRect(hDC, &item,
               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>((selected ? COLOR_ACTIVECAPTION : COLOR_WINDOW) + 1)));
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CString text;
    GetText(nRow, text);
    RECT rcText = item;
    // The text starts 8 pixels in from the row's left edge.
    rcText.left += 8;
    ::DrawText(hDC, text, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetTextColor(hDC, oldColor);
    ::SetBkMode(hDC, oldMode);
    // Drawn on the selected row only, so a focused but unselected row shows no focus rectangle.
    if (selected)
        ::DrawFocusRect(hDC, &item);
}
