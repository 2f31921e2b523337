/*
 * Makes a toolbar button host a live edit control. The button keeps its text in m_strContents, and
 * a CKtvPEditBoxEdit child window shows and edits that text while the button stands on a
 * horizontal bar. OnChangeParentWnd builds a new window for each new parent bar. OnCalculateSize
 * and OnShow hide the window on vertical bars or when the button is invisible, and OnMove places
 * it over the button's rectangle. NotifyCommand copies typed text into the other edit-box buttons
 * with the same command ID, and m_bChangingText marks text the button set itself. The hosted
 * window reports focus and mouse hover back to the button, which switches its hot state.
 */
#include "ui/commandbars/KtvPToolbarEditBoxButton.h"

#include <algorithm>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/WindowEnd.h"
#include "platform/mfc/afxmsg.h"
#include "ui/commandbars/KtvPBoxButtonSupport.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

IMPLEMENT_SERIAL(CKtvPToolbarEditBoxButton, CKtvPToolbarButton, 1)

namespace {

BOOL HasWindow(const CWnd* pWnd) { return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr; }

BOOL HasLabelBelow(const CKtvPToolbarButton& button) { return button.m_bTextBelow && !button.m_strText.IsEmpty(); }

}  // namespace

CKtvPToolbarEditBoxButton::CKtvPToolbarEditBoxButton() = default;

// The hosted window holds a reference to this button, so the window must be destroyed before the
// button goes.
CKtvPToolbarEditBoxButton::~CKtvPToolbarEditBoxButton() { DestroyEdit(); }

void CKtvPToolbarEditBoxButton::DestroyEdit()
{
    // The box may go while one of its own keys is being handled.
    AfxDestroyAndDelete(m_pWndEdit);
    // Cleared so that HasWindow and every later call see a windowless button instead of the
    // deleted one.
    m_pWndEdit = nullptr;
}

BOOL CKtvPToolbarEditBoxButton::IsDisabled() const
{
    // In customise mode the enabled look comes from IsEditable instead of the TBBS_DISABLED bit
    // set by command updates.
    return CKtvPToolBar::m_bCustomizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
}

// --- storing and copying -------------------------------------------------------------------------

void CKtvPToolbarEditBoxButton::Serialize(CArchive& ar)
{
    // The base fields come first in the stream, so loading must read them in the same order before
    // the box's own fields.
    CKtvPToolbarButton::Serialize(ar);

    if (ar.IsStoring()) {
        // A button without a window keeps and stores what it holds.
        if (HasWindow(m_pWndEdit))
            m_pWndEdit->GetWindowText(m_strContents);
        // The box's fields follow in a fixed order: width, edit style, contents, then the two
        // optional fields. Loading reads the same order, so the ktvbox predicates must answer
        // alike on both sides or the stream shifts.
        ar << (DWORD)m_nWidth << m_dwStyle;
        ar << m_strContents;
        if (ktvbox::StoresMenuResID())
            ar << (DWORD)m_uiMenuResID;
        if (ktvbox::StoresCalculatorFlag())
            ar << m_bCalculator;
        return;
    }

    DWORD dwWidth = 0;
    ar >> dwWidth >> m_dwStyle;
    m_nWidth = (int)dwWidth;
    // The rectangle follows the loaded width at once and keeps its left edge: left 10 and width
    // 120 give right 130.
    m_rect.right = m_rect.left + m_nWidth;
    CString strContents;
    ar >> strContents;
    // Goes through SetContents so that a window which already exists shows the loaded text.
    SetContents(strContents);
    if (ktvbox::StoresMenuResID()) {
        DWORD dwMenu = 0;
        ar >> dwMenu;
        m_uiMenuResID = dwMenu;
    }
    if (ktvbox::StoresCalculatorFlag())
        ar >> m_bCalculator;
}

void CKtvPToolbarEditBoxButton::CopyFrom(const CKtvPToolbarButton& s)
{
    CKtvPToolbarButton::CopyFrom(s);
    // The cast assumes that s really is an edit-box button; callers must pass one.
    const auto& src = static_cast<const CKtvPToolbarEditBoxButton&>(s);
    m_dwStyle = src.m_dwStyle;
    m_nWidth = src.m_nWidth;
    m_strContents = src.m_strContents;
    m_uiMenuResID = src.m_uiMenuResID;
    m_bCalculator = src.m_bCalculator;
}

// --- the window ----------------------------------------------------------------------------------

CEdit* CKtvPToolbarEditBoxButton::CreateEdit(CWnd* pWndParent, const CRect& rect)
{
    auto* pEdit = new CKtvPEditBoxEdit(*this);
    // The window gets the stored edit style and the button's command ID as its control ID, so its
    // notifications reach the parent bar under m_nID.
    if (!pEdit->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        // On failure the C++ object is freed here and the caller gets NULL.
        delete pEdit;
        return nullptr;
    }
    if (m_bCalculator)
        pEdit->EnableCalculatorButton();
    return pEdit;
}

void CKtvPToolbarEditBoxButton::SetContents(const CString& sContents)
{
    // Equal text returns at once, so setting the same string again touches no window.
    // NotifyCommand relies on this to stop copying between buttons.
    if (m_strContents == sContents)
        return;
    m_strContents = sContents;
    if (HasWindow(m_pWndEdit)) {
        // The flag brackets SetWindowText so that the EN_UPDATE it raises is not reported as the
        // user's command by NotifyCommand.
        m_bChangingText = TRUE;
        m_pWndEdit->SetWindowText(m_strContents);
        m_bChangingText = FALSE;
    }
}

void CKtvPToolbarEditBoxButton::GetEditBorder(CRect& rectBorder)
{
    // Needs a live window. The box's screen rectangle is turned into the parent bar's client
    // coordinates and grown by one pixel on each side for the border drawn around it.
    m_pWndEdit->GetWindowRect(rectBorder);
    m_pWndEdit->GetParent()->ScreenToClient(rectBorder);
    rectBorder.InflateRect(1, 1);
}

void CKtvPToolbarEditBoxButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CKtvPToolbarButton::OnChangeParentWnd(pWndParent);
    if (HasWindow(m_pWndEdit)) {
        // The same parent keeps the existing window untouched.
        if (m_pWndEdit->GetParent() == pWndParent)
            return;
        // The text is saved before the old window is destroyed, so that the new window can show
        // it.
        m_pWndEdit->GetWindowText(m_strContents);
    }
    DestroyEdit();
    // Without a parent window the button stays windowless and keeps its text in m_strContents.
    if (pWndParent == nullptr || pWndParent->GetSafeHwnd() == nullptr)
        return;

    // The first rectangle is the button's rectangle less 3 px left and right and 1 px top and
    // bottom, one text line high; OnMove sets the final place.
    CRect rect = m_rect;
    rect.DeflateRect(3, 1);
    rect.bottom = rect.top + globalData.m_nTextHeight;
    CEdit* pEdit = CreateEdit(pWndParent, rect);
    if (pEdit == nullptr)
        return;
    m_pWndEdit = static_cast<CKtvPEditBoxEdit*>(pEdit);
    // OnMove acts only when the window is already visible, which depends on m_dwStyle; otherwise
    // OnShow places it later.
    OnMove();
    m_pWndEdit->SetFont(&globalData.fontRegular);

    // Text the new window already holds wins and is taken over. An empty window gets the stored
    // contents, bracketed by m_bChangingText.
    if (m_pWndEdit->GetWindowTextLength() > 0) {
        m_pWndEdit->GetWindowText(m_strContents);
    } else {
        m_bChangingText = TRUE;
        m_pWndEdit->SetWindowText(m_strContents);
        m_bChangingText = FALSE;
    }
}

void CKtvPToolbarEditBoxButton::OnMove()
{
    // A missing or hidden window is left where it is.
    if (!HasWindow(m_pWndEdit) || (m_pWndEdit->GetStyle() & WS_VISIBLE) == 0)
        return;
    const int cyText = globalData.m_nTextHeight;
    // The box is centred in the height that the label below leaves free, clamped at 0. For
    // example, a height of 40, a label of 14 and a text height of 16 give top + 5.
    const int y = std::max(0, m_rect.top + (m_rect.Height() - m_sizeText.cy - cyText) / 2);
    m_pWndEdit->SetWindowPos(nullptr, m_rect.left + 3, y, m_rect.Width() - 6, cyText,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    // Drops the selection and scrolls the caret into view after the move.
    m_pWndEdit->SetSel(-1, 0);
    m_pWndEdit->SendMessage(EM_SCROLLCARET);
}

void CKtvPToolbarEditBoxButton::OnSize(int iSize)
{
    // The stretched width is also what OnCalculateSize reports from then on.
    m_nWidth = iSize;
    m_rect.right = m_rect.left + iSize;
    OnMove();
}

HWND CKtvPToolbarEditBoxButton::GetHwnd() { return HasWindow(m_pWndEdit) ? m_pWndEdit->GetSafeHwnd() : nullptr; }

// Because the button is stretchable, the bar may resize it through OnSize.
BOOL CKtvPToolbarEditBoxButton::CanBeStretched() const { return TRUE; }

CSize CKtvPToolbarEditBoxButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    // An invisible button takes no room and hides its window.
    if (!m_bVisible) {
        if (HasWindow(m_pWndEdit))
            m_pWndEdit->ShowWindow(SW_HIDE);
        return CSize(0, 0);
    }
    m_bHorzMeasured = bHorz;
    // On a vertical bar the box is hidden and the button is measured as a plain one.
    // m_bHorzMeasured records the orientation for OnShow and GetInvalidateRect.
    if (!bHorz) {
        if (HasWindow(m_pWndEdit))
            m_pWndEdit->ShowWindow(SW_HIDE);
        m_sizeText = CSize(0, 0);
        return CKtvPToolbarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    }
    // Buttons with m_bOverflow set do not get their window shown here.
    if (HasWindow(m_pWndEdit) && !m_bOverflow && (m_pWndEdit->GetStyle() & WS_VISIBLE) == 0)
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);

    m_sizeText = CSize(0, 0);
    // The label is word-wrapped within the button's width. A label that wraps to two lines of 13
    // px gives m_sizeText.cy 26, and the height becomes sizeDefault.cy + 26.
    if (HasLabelBelow(*this)) {
        CRect rectText(0, 0, m_nWidth, sizeDefault.cy);
        pDC->DrawText(m_strText, rectText, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        m_sizeText = rectText.Size();
    }
    return CSize(m_nWidth, sizeDefault.cy + m_sizeText.cy);
}

void CKtvPToolbarEditBoxButton::OnShow(BOOL bShow)
{
    if (!HasWindow(m_pWndEdit))
        return;
    // On a vertical bar the button shows as a plain one, without its box.
    if (!bShow || !m_bHorzMeasured) {
        m_pWndEdit->ShowWindow(SW_HIDE);
        return;
    }
    m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    OnMove();
}

// Returns only whether the box is shown; a click does nothing else to this button.
BOOL CKtvPToolbarEditBoxButton::OnClick(CWnd*, BOOL) { return IsWindowVisible(); }

void CKtvPToolbarEditBoxButton::SetStyle(UINT nStyle)
{
    // The base is not called. The window's enabled state follows IsDisabled, so in customise mode
    // IsEditable decides.
    m_nStyle = nStyle;
    if (HasWindow(m_pWndEdit))
        m_pWndEdit->EnableWindow(!IsDisabled());
}

void CKtvPToolbarEditBoxButton::EnableWindow(BOOL bEnable)
{
    if (HasWindow(m_pWndEdit))
        m_pWndEdit->EnableWindow(bEnable);
}

BOOL CKtvPToolbarEditBoxButton::IsWindowVisible()
{
    return HasWindow(m_pWndEdit) && (m_pWndEdit->GetStyle() & WS_VISIBLE) != 0;
}

BOOL CKtvPToolbarEditBoxButton::IsOwnerOf(HWND hwnd)
{
    HWND hwndEdit = GetHwnd();
    // Matches the edit window itself or any window that ::IsChild finds beneath it.
    return hwndEdit != nullptr && hwnd != nullptr && (hwnd == hwndEdit || ::IsChild(hwndEdit, hwnd));
}

BOOL CKtvPToolbarEditBoxButton::HasFocus() const
{
    return const_cast<CKtvPToolbarEditBoxButton*>(this)->IsOwnerOf(::GetFocus());
}

BOOL CKtvPToolbarEditBoxButton::HaveHotBorder() const
{
    // A hot border is drawn only when the box is hidden and the button draws as a plain one.
    return !const_cast<CKtvPToolbarEditBoxButton*>(this)->IsWindowVisible();
}

void CKtvPToolbarEditBoxButton::SetHotEdit(BOOL bHot)
{
    // An unchanged state causes no repaint.
    if (m_bIsHotEdit == bHot)
        return;
    m_bIsHotEdit = bHot;
    if (HasWindow(m_pWndEdit)) {
        CWnd* pParent = m_pWndEdit->GetParent();
        // Repaints the button's area at once so the border drawn by OnDraw follows the new hot
        // state.
        pParent->InvalidateRect(m_rect, TRUE);
        pParent->UpdateWindow();
    }
}

// --- notifications -------------------------------------------------------------------------------

BOOL CKtvPToolbarEditBoxButton::NotifyCommand(int iNotifyCode)
{
    // Only EN_UPDATE from a live box is handled; other codes return FALSE.
    if (iNotifyCode != EN_UPDATE || !HasWindow(m_pWndEdit))
        return FALSE;
    // The window's text is read back first, so m_strContents is current before it is copied.
    m_pWndEdit->GetWindowText(m_strContents);

    CObList lstButtons;
    CKtvPToolBar::GetCommandButtons(m_nID, lstButtons);
    for (POSITION pos = lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = DYNAMIC_DOWNCAST(CKtvPToolbarEditBoxButton, lstButtons.GetNext(pos));
        // The other boxes receive the text through SetContents. Their own EN_UPDATE then finds
        // equal text everywhere, so the copying ends after one round.
        if (pOther != nullptr && pOther != this)
            pOther->SetContents(m_strContents);
    }
    // A change the button made itself is no command of the user's.
    return !m_bChangingText;
}

// --- drawing -------------------------------------------------------------------------------------

void CKtvPToolbarEditBoxButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages* pImages, BOOL bHorz,
                                       BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                       BOOL bGrayDisabledButtons)
{
    // Without a visible box the button draws as a plain toolbar button.
    if (!IsWindowVisible()) {
        CKtvPToolbarButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
        return;
    }
    const BOOL bDisabled = IsDisabled();
    CRect rectBorder;
    GetEditBorder(rectBorder);
    // The border is drawn around the box, not around the whole button.
    CKtvPVisualManager::GetInstance()->OnDrawEditBorder(pDC, rectBorder, bDisabled, TRUE, this);

    if (HasLabelBelow(*this) && bHorz) {
        const COLORREF clrText = bDisabled    ? globalData.clrGrayedText
                                 : bHighlight ? CKtvPToolBar::GetToolbarTextColor()
                                              : globalData.clrBtnText;
        CRect rectLabel = rect;
        // The label's top lies between the button's bottom and the box border's bottom: 50 and 30
        // with a label of 14 give (50 + 30 - 14) / 2 = 33.
        rectLabel.top = (rect.bottom + rectBorder.bottom - m_sizeText.cy) / 2;
        const COLORREF clrOld = pDC->SetTextColor(clrText);
        pDC->DrawText(m_strText, rectLabel, DT_CENTER | DT_WORDBREAK);
        pDC->SetTextColor(clrOld);
    }
}

// With a label under the box, the label's width centred on the button, down
// to the label's bottom.
const CRect CKtvPToolbarEditBoxButton::GetInvalidateRect() const
{
    // Without a label, or on a vertical bar, the button's own rectangle is enough.
    if (!HasLabelBelow(*this) || !m_bHorzMeasured)
        return m_rect;
    CRect rect = m_rect;
    // The label is at least as wide as the button and is centred: a rectangle from 100 to 200 with
    // a label 140 wide gives 80 to 220.
    const int cxLabel = std::max(m_sizeText.cx, m_rect.Width());
    rect.left = (m_rect.left + m_rect.right - cxLabel) / 2;
    rect.right = (m_rect.left + m_rect.right + cxLabel) / 2;
    rect.bottom = std::max(m_rect.bottom, m_rect.top + m_rect.Height() + m_sizeText.cy);
    return rect;
}

int CKtvPToolbarEditBoxButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    // The base draws the name and returns its width. The rest of the row, at least 8 px, becomes a
    // sunken white box: a row 200 wide with a label of 150 gives a box 50 wide before the 2 and 3
    // px insets.
    const int cxLabel = CKtvPToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    CRect rectBox = rect;
    rectBox.left = rectBox.right - std::max(rect.Width() - cxLabel, 8);
    rectBox.DeflateRect(2, 3);
    pDC->FillSolidRect(rectBox, globalData.clrWindow);
    pDC->DrawEdge(rectBox, EDGE_SUNKEN, BF_RECT);
    // The row's whole width is reported as used.
    return rect.Width();
}

// --- the rest ------------------------------------------------------------------------------------

void CKtvPToolbarEditBoxButton::OnAddToCustomizePage()
{
    // A button placed on the customise page copies the first other edit-box button with its ID, so
    // the new copy matches the existing ones. If none is found, the button stays as it is.
    CObList lstButtons;
    CKtvPToolBar::GetCommandButtons(m_nID, lstButtons);
    for (POSITION pos = lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = DYNAMIC_DOWNCAST(CKtvPToolbarEditBoxButton, lstButtons.GetNext(pos));
        if (pOther != nullptr && pOther != this) {
            CopyFrom(*pOther);
            return;
        }
    }
}

HBRUSH CKtvPToolbarEditBoxButton::OnCtlColor(CDC* pDC, UINT) { return ktvbox::CtlColor(pDC); }

void CKtvPToolbarEditBoxButton::OnGlobalFontsChanged()
{
    CKtvPToolbarButton::OnGlobalFontsChanged();
    if (HasWindow(m_pWndEdit))
        m_pWndEdit->SetFont(&globalData.fontRegular);
}

BOOL CKtvPToolbarEditBoxButton::AddToolTip(CKtvPToolBar*, int, CToolTipCtrl* pToolTip, LPCTSTR lpszText)
{
    // A windowless box registers no tool and returns FALSE.
    if (!HasWindow(m_pWndEdit))
        return FALSE;
    CString strTip;
    // The button's own tooltip text wins; otherwise the text passed in is used.
    if (!GetToolTipText(strTip))
        strTip = lpszText;
    // The tool is registered on the edit window, so hovering over the box shows the tip.
    pToolTip->AddTool(m_pWndEdit, strTip);
    return TRUE;
}

// --- the hosted window ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CKtvPEditBoxEdit, CKtvPBrowseEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CKtvPEditBoxEdit::CKtvPEditBoxEdit(CKtvPToolbarEditBoxButton& edit) : m_buttonEdit(edit) {}
CKtvPEditBoxEdit::~CKtvPEditBoxEdit() = default;

// Editing keys stay in the box: the frame's accelerators never see them.
BOOL CKtvPEditBoxEdit::PreTranslateMessage(MSG* pMsg)
{
    // Only key-down messages get special handling.
    if (pMsg->message != WM_KEYDOWN)
        return CKtvPBrowseEdit::PreTranslateMessage(pMsg);

    switch (pMsg->wParam) {
    case VK_TAB:
        // Tab moves focus to the next tab item of the parent bar, and the key is consumed.
        if (CWnd* pParent = GetParent()) {
            if (CWnd* pNext = pParent->GetNextDlgTabItem(this))
                pNext->SetFocus();
        }
        return TRUE;
    case VK_ESCAPE:
        // Escape hands focus back to the top-level frame, and the key is consumed.
        if (CWnd* pFrame = GetTopLevelFrame())
            pFrame->SetFocus();
        return TRUE;
    default:
        break;
    }

    // A negative GetKeyState means Ctrl is held. The editing shortcuts are sent straight to the
    // focused edit, so the frame's accelerators for the same keys never run.
    if (CWnd::GetFocus() == this && ::GetKeyState(VK_CONTROL) < 0) {
        UINT nMessage = 0;
        switch (pMsg->wParam) {
        case VK_DELETE: nMessage = WM_CLEAR; break;
        case 'C': nMessage = WM_COPY; break;
        case 'V': nMessage = WM_PASTE; break;
        case 'X': nMessage = WM_CUT; break;
        case 'Z': nMessage = EM_UNDO; break;
        default: break;
        }
        if (nMessage != 0) {
            SendMessage(nMessage);
            return TRUE;
        }
    }
    return CKtvPBrowseEdit::PreTranslateMessage(pMsg);
}

void CKtvPEditBoxEdit::OnSetFocus(CWnd* pOldWnd)
{
    CKtvPBrowseEdit::OnSetFocus(pOldWnd);
    // The button stays hot while the box has focus.
    m_buttonEdit.SetHotEdit(TRUE);
}

void CKtvPEditBoxEdit::OnKillFocus(CWnd* pNewWnd)
{
    CKtvPBrowseEdit::OnKillFocus(pNewWnd);
    m_buttonEdit.SetHotEdit(FALSE);
}

void CKtvPEditBoxEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    CKtvPBrowseEdit::OnMouseMove(nFlags, point);
    m_buttonEdit.SetHotEdit(TRUE);
    // Hovering makes the button hot, and TrackMouseLeave asks for the WM_MOUSELEAVE that clears
    // it.
    ktvbox::TrackMouseLeave(this, m_bTracked);
}

void CKtvPEditBoxEdit::OnMouseLeave()
{
    m_bTracked = FALSE;
    // Leaving the box keeps it hot while it still has focus.
    if (CWnd::GetFocus() != this)
        m_buttonEdit.SetHotEdit(FALSE);
}

void CKtvPEditBoxEdit::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // When the button's menu resource cannot be shown, the edit's own context menu is used
    // instead.
    if (!ktvbox::ShowContextMenu(m_buttonEdit.m_uiMenuResID, point, GetParent()))
        CKtvPBrowseEdit::OnContextMenu(pWnd, point);
}
