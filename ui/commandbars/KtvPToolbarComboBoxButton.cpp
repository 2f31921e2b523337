/*
 * Implements a toolbar button that holds a combo box, either as a real visible combo window or,
 * when m_bFlat is set, as a hidden combo that only lends its drop-down list while the button draws
 * the box itself and a CKtvPComboEdit takes the typing. Items and their data live in two parallel
 * lists that hold the state when no window exists; while a window exists, it is read back into
 * them. OnChangeParentWnd builds the windows, OnCalculateSize and AdjustRect place them, and
 * NotifyCommand is where both the windows and the edit report changes. A confirmed choice or typed
 * text is copied to every other combo button of the same command, and flat redraws happen only
 * when the shown text or selection changed.
 */
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"

#include <cstring>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/WindowEnd.h"
#include "platform/mfc/afxmsg.h"
#include "ui/commandbars/KtvPBoxButtonSupport.h"
#include "ui/commandbars/KtvPMenuImages.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

// Registers the class for dynamic creation and archiving with schema 1; a stored layout must be
// read back with the same field order as Serialize writes it.
IMPLEMENT_SERIAL(CKtvPToolbarComboBoxButton, CKtvPToolbarButton, 1)

BOOL CKtvPToolbarComboBoxButton::m_bFlat = TRUE;

// The 10 is the block size the two lists grow by, not a starting item count.
CKtvPToolbarComboBoxButton::CKtvPToolbarComboBoxButton() : m_lstItems(10), m_lstItemData(10) {}

CKtvPToolbarComboBoxButton::CKtvPToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth)
    : CKtvPToolbarButton(uiID, iImage), m_lstItems(10), m_lstItemData(10)
{
    // Whatever style the caller passes, the window is always a visible child with a vertical
    // scroll bar for its list.
    m_dwStyle = dwStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL;
    // A width of 0 means "use the default", so CKtvPToolbarComboBoxButton(id, img, style, 0) gets
    // 150 pixels.
    m_nWidth = iWidth == 0 ? 150 : iWidth;
}

CKtvPToolbarComboBoxButton::~CKtvPToolbarComboBoxButton() { DestroyWindows(); }

namespace {

// The buttons of the same command on every bar, this one left out.
template <typename Fn>
void ForOtherCombos(CKtvPToolbarComboBoxButton* pThis, Fn fn)
{
    // Holds every button on any bar that carries the same command ID; non-combo buttons in it are
    // skipped by the downcast below.
    CObList lstButtons;
    if (CKtvPToolBar::GetCommandButtons(pThis->m_nID, lstButtons) == 0)
        return;
    for (POSITION pos = lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = DYNAMIC_DOWNCAST(CKtvPToolbarComboBoxButton, lstButtons.GetNext(pos));
        if (pOther != nullptr && pOther != pThis)
            fn(pOther);
    }
}

// A label is drawn under the box only if text-below is on and there is text; every layout and
// drawing decision about the label goes through this one test.
BOOL HasLabelBelow(const CKtvPToolbarButton& button) { return button.m_bTextBelow && !button.m_strText.IsEmpty(); }

// Comparing first avoids a needless SetWindowText, which on an edit would raise EN_CHANGE and
// start another round of copying between boxes.
void SetTextIfDifferent(CWnd* pWnd, const CString& strText)
{
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && ktvbox::WindowText(pWnd) != strText)
        pWnd->SetWindowText(strText);
}

// A missing object or window counts as hidden.
BOOL IsWindowShown(const CWnd* pWnd) { return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && (pWnd->GetStyle() & WS_VISIBLE); }

void ShowIfHidden(CWnd* pWnd, BOOL bShow)
{
    // Skips the call when the window is already in the wanted state, so repeated layout passes
    // cause no extra show or hide messages.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || IsWindowShown(pWnd) == bShow)
        return;
    // SW_SHOWNOACTIVATE shows the box without taking activation from the window that has it.
    pWnd->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Set while a change is copied to the other boxes of a command, so that the
// copies do not copy themselves back.
BOOL g_bCopyingToOthers = FALSE;

}  // namespace

void CKtvPToolbarComboBoxButton::DestroyWindows()
{
    // The box may go while one of its own keys is being handled.
    AfxDestroyAndDelete(m_pWndEdit);
    // Clearing the pointers makes HasCombo and the edit checks elsewhere see the windows as gone.
    m_pWndEdit = nullptr;
    AfxDestroyAndDelete(m_pWndCombo);
    m_pWndCombo = nullptr;
}

BOOL CKtvPToolbarComboBoxButton::HasCombo() const
{
    return m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr;
}

BOOL CKtvPToolbarComboBoxButton::IsDisabled() const
{
    // In customize mode the box is greyed unless the button can be edited; outside it, only the
    // TBBS_DISABLED bit counts.
    return CKtvPToolBar::m_bCustomizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
}

// --- storing and copying -------------------------------------------------------------------------

void CKtvPToolbarComboBoxButton::Serialize(CArchive& ar)
{
    // The base part comes first in the archive, so loading reads it before this class's fields.
    CKtvPToolbarButton::Serialize(ar);

    if (ar.IsStoring()) {
        // The window holds the truth while it exists.
        if (HasCombo()) {
            // Both lists are rebuilt from the window's items so that items added straight to the
            // window are stored too.
            m_lstItems.RemoveAll();
            m_lstItemData.RemoveAll();
            for (int i = 0; i < m_pWndCombo->GetCount(); i++) {
                CString strItem;
                m_pWndCombo->GetLBText(i, strItem);
                m_lstItems.AddTail(strItem);
                m_lstItemData.AddTail(m_pWndCombo->GetItemData(i));
            }
        }
        // Field order here must match the load branch below: width, style, selection, text,
        // drop-down height, optional menu ID, strings, then one DWORD of data per item.
        ar << (DWORD)m_nWidth << m_dwStyle << (DWORD)m_iSelIndex;
        ar << m_strEdit;
        ar << (DWORD)m_nDropDownHeight;
        // The menu resource ID is written and read only when StoresMenuResID says so, and both
        // branches test it the same way, keeping the archive aligned.
        if (ktvbox::StoresMenuResID())
            ar << (DWORD)m_uiMenuResID;
        m_lstItems.Serialize(ar);
        for (POSITION pos = m_lstItemData.GetHeadPosition(); pos != nullptr;)
            ar << (DWORD)m_lstItemData.GetNext(pos);
        return;
    }

    DWORD dwWidth = 0, dwSel = 0, dwDropDown = 0;
    ar >> dwWidth >> m_dwStyle >> dwSel;
    m_nWidth = (int)dwWidth;
    // Keeps the button's rectangle as wide as the stored width, measured from its current left
    // edge.
    m_rect.right = m_rect.left + m_nWidth;
    m_iSelIndex = (int)dwSel;
    ar >> m_strEdit;
    ar >> dwDropDown;
    m_nDropDownHeight = (int)dwDropDown;
    if (ktvbox::StoresMenuResID()) {
        DWORD dwMenu = 0;
        ar >> dwMenu;
        m_uiMenuResID = dwMenu;
    }
    m_lstItems.Serialize(ar);
    m_lstItemData.RemoveAll();
    // Exactly one data DWORD is read for each string loaded, which is why the store branch writes
    // them in string order.
    for (INT_PTR i = 0; i < m_lstItems.GetCount(); i++) {
        DWORD dwData = 0;
        ar >> dwData;
        m_lstItemData.AddTail(dwData);
    }
    // Lets a derived class react to the new lists before the selection is applied.
    OnItemListReplaced();
    // Without a window this only records the index; with one it selects it and, if the choice
    // changed, sends CBN_SELENDOK so other boxes of the command follow.
    SelectItem(m_iSelIndex, TRUE);
}

void CKtvPToolbarComboBoxButton::CopyFrom(const CKtvPToolbarButton& s)
{
    CKtvPToolbarButton::CopyFrom(s);
    // The cast assumes the source is a combo button; OnAddToCustomizePage only passes ones that
    // passed DYNAMIC_DOWNCAST.
    const auto& src = static_cast<const CKtvPToolbarComboBoxButton&>(s);

    m_lstItems.RemoveAll();
    // Appends all of the source's strings to the emptied list in one call.
    m_lstItems.AddTail(const_cast<CStringList*>(&src.m_lstItems));
    // ClearData runs before the data list is emptied so a derived class can free what its item
    // data points to.
    ClearData();
    m_lstItemData.RemoveAll();
    for (POSITION pos = src.m_lstItemData.GetHeadPosition(); pos != nullptr;)
        m_lstItemData.AddTail(src.m_lstItemData.GetNext(pos));
    OnItemListReplaced();

    m_dwStyle = src.m_dwStyle;
    m_nWidth = src.m_nWidth;
    m_iSelIndex = src.m_iSelIndex;
    m_nDropDownHeight = src.m_nDropDownHeight;
    m_uiMenuResID = src.m_uiMenuResID;
}

// --- items ---------------------------------------------------------------------------------------

int CKtvPToolbarComboBoxButton::AddItem(LPCTSTR lpszItem, DWORD_PTR dwData)
{
    // Snapshot of the shown text and selection, compared at the end so a flat box is redrawn only
    // if adding changed what it shows.
    const ShownText shownBefore = Shown();
    // The first item added to an empty box also becomes its text: adding "Arial" to an empty box
    // shows "Arial".
    if (m_strEdit.IsEmpty()) {
        m_strEdit = lpszItem;
        SetTextIfDifferent(m_pWndEdit, m_strEdit);
    }

    // A string listed already takes the new data, as the window's item does.
    if (POSITION pos = m_lstItems.Find(lpszItem)) {
        // Finds the list index of the existing string by walking from the head until its position
        // is reached, so its data entry can be replaced in the parallel list.
        int iIndex = 0;
        for (POSITION p = m_lstItems.GetHeadPosition(); p != pos; m_lstItems.GetNext(p))
            iIndex++;
        if (POSITION posData = m_lstItemData.FindIndex(iIndex))
            m_lstItemData.SetAt(posData, dwData);
    } else {
        m_lstItems.AddTail(lpszItem);
        m_lstItemData.AddTail(dwData);
    }

    if (HasCombo()) {
        int iWnd = m_pWndCombo->FindStringExact(-1, lpszItem);
        // The window gets the string only if it lacks an exact match, so it never holds the same
        // text twice.
        if (iWnd == CB_ERR)
            iWnd = m_pWndCombo->AddString(lpszItem);
        // The added or found item becomes the window's selection, and SetEditSel(-1, 0) clears any
        // text selection in its edit part.
        m_pWndCombo->SetCurSel(iWnd);
        m_pWndCombo->SetItemData(iWnd, dwData);
        m_pWndCombo->SetEditSel(-1, 0);
    }
    RedrawIfChanged(shownBefore);
    // Returns the item count minus one: with three items in the list the result is 2.
    return (int)m_lstItems.GetCount() - 1;
}

LPCTSTR CKtvPToolbarComboBoxButton::GetItem(int iIndex) const
{
    // An index of -1 asks for the current item: the window's selection when it exists, else the
    // stored index.
    if (iIndex == -1)
        iIndex = HasCombo() ? m_pWndCombo->GetCurSel() : m_iSelIndex;
    // No selection (-1 from the window) or a negative index gives nullptr.
    if (iIndex < 0)
        return nullptr;
    POSITION pos = m_lstItems.FindIndex(iIndex);
    return pos == nullptr ? nullptr : (LPCTSTR)m_lstItems.GetAt(pos);
}

DWORD_PTR CKtvPToolbarComboBoxButton::GetItemData(int iIndex) const
{
    if (iIndex == -1)
        iIndex = HasCombo() ? m_pWndCombo->GetCurSel() : m_iSelIndex;
    if (iIndex < 0)
        return 0;
    // With a window the data comes from the window's item, not the list, since the window may have
    // been changed directly.
    if (HasCombo())
        return iIndex < m_pWndCombo->GetCount() ? m_pWndCombo->GetItemData(iIndex) : 0;
    POSITION pos = m_lstItemData.FindIndex(iIndex);
    return pos == nullptr ? 0 : m_lstItemData.GetAt(pos);
}

void CKtvPToolbarComboBoxButton::RemoveAllItems()
{
    const ShownText shownBefore = Shown();
    // ClearData is called between emptying the strings and emptying the data, as in CopyFrom, so a
    // derived class sees the data still present.
    m_lstItems.RemoveAll();
    ClearData();
    m_lstItemData.RemoveAll();
    if (HasCombo())
        m_pWndCombo->ResetContent();
    // No item is left to be selected.
    m_iSelIndex = -1;
    m_strEdit.Empty();
    SetTextIfDifferent(m_pWndEdit, m_strEdit);
    RedrawIfChanged(shownBefore);
}

int CKtvPToolbarComboBoxButton::GetCount() const { return (int)m_lstItems.GetCount(); }

BOOL CKtvPToolbarComboBoxButton::SelectItem(int iIndex, BOOL bNotify)
{
    // Range is checked against the list, so an index valid only in the window is rejected.
    if (iIndex < 0 || iIndex >= GetCount())
        return FALSE;
    m_iSelIndex = iIndex;
    if (!HasCombo())
        return TRUE;

    const ShownText shownBefore = Shown();
    // The selected item's text replaces whatever was typed, and the edit is updated to match.
    m_pWndCombo->GetLBText(iIndex, m_strEdit);
    SetTextIfDifferent(m_pWndEdit, m_strEdit);
    // Selecting the item that is already current sends no notification, even when bNotify is TRUE.
    if (m_pWndCombo->GetCurSel() == iIndex) {
        RedrawIfChanged(shownBefore);
        return TRUE;
    }
    // SetCurSel returns CB_ERR for an index the window does not have; then FALSE is returned and
    // nothing is sent.
    const BOOL bSelected = m_pWndCombo->SetCurSel(iIndex) != CB_ERR;
    RedrawIfChanged(shownBefore);
    if (!bSelected)
        return FALSE;
    // Other boxes of the command are updated through CBN_SELENDOK, which is why they call this
    // with bNotify FALSE.
    if (bNotify)
        NotifyCommand(CBN_SELENDOK);
    return TRUE;
}

BOOL CKtvPToolbarComboBoxButton::SelectItemByText(LPCTSTR lpszText)
{
    int iIndex = 0;
    // Walks the list in order and selects the first item Compare calls equal, notifying as a user
    // choice would.
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr; iIndex++) {
        if (Compare(m_lstItems.GetNext(pos), lpszText) == 0)
            return SelectItem(iIndex, TRUE);
    }
    return FALSE;
}

int CKtvPToolbarComboBoxButton::Compare(LPCTSTR lpszItem1, LPCTSTR lpszItem2)
{
    // A byte-wise, case-sensitive comparison; a derived class can give another ordering rule, as
    // SelectItemByText goes through it.
    return strcmp(lpszItem1, lpszItem2);
}

// The flat box draws its text on the bar, so the bar knows of no change to
// it unless told: a new text or choice is drawn again here.
CKtvPToolbarComboBoxButton::ShownText CKtvPToolbarComboBoxButton::Shown() const
{
    // Uses the window's selection when it exists, so a list change made straight in the window is
    // seen.
    return {m_strEdit, HasCombo() ? m_pWndCombo->GetCurSel() : m_iSelIndex};
}

void CKtvPToolbarComboBoxButton::BeginRefill()
{
    // Calls may nest: only the outermost BeginRefill takes the snapshot, and the count keeps inner
    // calls from overwriting it.
    if (m_nRefills++ == 0)
        m_shownBeforeRefill = Shown();
}

void CKtvPToolbarComboBoxButton::EndRefill()
{
    // The count is not let below zero; only the call that brings it to zero compares with the
    // snapshot, so Begin, Begin, End, End redraws at most once, at the last End.
    if (m_nRefills > 0 && --m_nRefills == 0)
        RedrawIfChanged(m_shownBeforeRefill);
}

void CKtvPToolbarComboBoxButton::RedrawIfChanged(const ShownText& before)
{
    // While a refill is open, for a non-flat box that draws itself, without a window or before the
    // box is placed, nothing is invalidated.
    if (m_nRefills > 0 || !m_bFlat || !HasCombo() || m_rectCombo.IsRectEmpty())
        return;
    const ShownText now = Shown();
    if (now.strText == before.strText && now.iSel == before.iSel)
        return;
    // Only the box's area on the bar is invalidated, not the whole bar.
    m_pWndCombo->GetParent()->InvalidateRect(m_rectCombo);
}

// --- windows -------------------------------------------------------------------------------------

CComboBox* CKtvPToolbarComboBoxButton::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    auto* pCombo = new CComboBox;
    // On a failed Create the object is freed and nullptr returned; OnChangeParentWnd then leaves
    // the button without windows.
    if (!pCombo->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        delete pCombo;
        return nullptr;
    }
    return pCombo;
}

void CKtvPToolbarComboBoxButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CKtvPToolbarButton::OnChangeParentWnd(pWndParent);
    // The windows are kept when they already belong to this parent, so repeated calls with the
    // same bar cost nothing.
    if (HasCombo() && m_pWndCombo->GetParent() == pWndParent)
        return;
    DestroyWindows();
    if (pWndParent == nullptr || pWndParent->GetSafeHwnd() == nullptr)
        return;

    // The windows start disabled in customize mode, so the box cannot be used while buttons are
    // being arranged.
    const BOOL bDisabled = CKtvPToolBar::m_bCustomizeMode || (m_nStyle & TBBS_DISABLED);
    CRect rect = m_rect;
    rect.DeflateRect(2, 0);
    // A combo's height includes its opened list, so the drop-down height is used here rather than
    // the button's height.
    rect.bottom = rect.top + m_nDropDownHeight;
    m_pWndCombo = CreateCombo(pWndParent, rect);
    if (m_pWndCombo == nullptr)
        return;
    // The flat box is drawn by the button; the real one only lends its list.
    if (m_bFlat)
        m_pWndCombo->ShowWindow(SW_HIDE);
    m_pWndCombo->EnableWindow(!bDisabled);
    m_pWndCombo->RedrawWindow();

    // The low two style bits give the combo type; only an editable drop-down in flat mode gets its
    // own edit, while a drop-down list draws its text on the bar in OnDraw.
    if (m_bFlat && (m_dwStyle & 0x0003) == CBS_DROPDOWN) {
        m_pWndEdit = new CKtvPComboEdit(*this);
        const DWORD dwEditStyle = WS_CHILD | WS_VISIBLE | ES_WANTRETURN | ES_AUTOHSCROLL | (m_dwStyle & WS_TABSTOP);
        // The edit takes the same control ID as the combo; if it cannot be made, the box works
        // without it.
        if (!m_pWndEdit->Create(dwEditStyle, rect, pWndParent, m_nID)) {
            delete m_pWndEdit;
            m_pWndEdit = nullptr;
        } else {
            m_pWndEdit->SetFont(&globalData.fontRegular);
            CWnd* pOwner = pWndParent->GetOwner();
            // The edit's owner is the bar's owner, or the bar's parent when the bar has none.
            m_pWndEdit->SetOwner(pOwner != nullptr ? pOwner : pWndParent->GetParent());
            m_pWndEdit->EnableWindow(!bDisabled);
        }
    }

    // Placed before filling so the rectangles used by drawing and tooltips exist from the start.
    AdjustRect();
    m_pWndCombo->SetFont(&globalData.fontRegular);

    // An empty window is filled from the lists, pairing each string with the data at the same
    // place; a missing data entry becomes 0.
    if (m_pWndCombo->GetCount() <= 0) {
        POSITION posData = m_lstItemData.GetHeadPosition();
        for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr;) {
            const int iWnd = m_pWndCombo->AddString(m_lstItems.GetNext(pos));
            m_pWndCombo->SetItemData(iWnd, posData != nullptr ? m_lstItemData.GetNext(posData) : 0);
        }
        // A stored index of -1 leaves nothing selected.
        m_pWndCombo->SetCurSel(m_iSelIndex);
    } else {
        // A derived CreateCombo filled the window itself: its items are the lists now.
        m_lstItems.RemoveAll();
        ClearData();
        m_lstItemData.RemoveAll();
        for (int i = 0; i < m_pWndCombo->GetCount(); i++) {
            CString strItem;
            m_pWndCombo->GetLBText(i, strItem);
            m_lstItems.AddTail(strItem);
            m_lstItemData.AddTail(m_pWndCombo->GetItemData(i));
        }
        m_iSelIndex = m_pWndCombo->GetCurSel();
    }

    // A valid selection makes its item text the shown text for both windows; otherwise the stored
    // text stays and only the edit gets it.
    if (m_iSelIndex >= 0 && m_iSelIndex < m_pWndCombo->GetCount()) {
        m_pWndCombo->GetLBText(m_iSelIndex, m_strEdit);
        SetTextIfDifferent(m_pWndCombo, m_strEdit);
        SetTextIfDifferent(m_pWndEdit, m_strEdit);
    } else {
        SetTextIfDifferent(m_pWndEdit, m_strEdit);
    }
}

void CKtvPToolbarComboBoxButton::AdjustRect()
{
    if (!HasCombo())
        return;
    // An empty button rectangle empties both box and drop-button rectangles, so drawing and
    // redraws skip the box.
    if (m_rect.IsRectEmpty()) {
        m_rectCombo.SetRectEmpty();
        m_rectButton.SetRectEmpty();
        return;
    }
    // The box goes 1 pixel in from each side of the button and uses the drop-down height; the
    // window rectangle read back then gives the closed box's real size in bar coordinates.
    m_pWndCombo->SetWindowPos(nullptr, m_rect.left + 1, m_rect.top, m_rect.Width() - 2, m_nDropDownHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndCombo->SetEditSel(-1, 0);
    m_pWndCombo->GetWindowRect(m_rectCombo);
    m_pWndCombo->GetParent()->ScreenToClient(m_rectCombo);
    // In a row taller than the box (large icons) the box sits in the middle
    // of it, as the buttons' images do; a label below keeps it at the top.
    const int nSpare = m_rect.Height() - m_rectCombo.Height();
    // Example: a 40-pixel row with a 22-pixel box leaves 18 spare, so the box moves down 9.
    if (nSpare > 1 && !HasLabelBelow(*this)) {
        m_pWndCombo->SetWindowPos(nullptr, m_rect.left + 1, m_rect.top + nSpare / 2, 0, 0,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        m_rectCombo.OffsetRect(0, nSpare / 2);
    }

    // A real combo draws its own drop button, so no button rectangle is kept for it.
    if (!m_bFlat) {
        m_rectButton.SetRectEmpty();
        return;
    }
    m_rectButton = m_rectCombo;
    // The drop button takes the right end of the box, two menu-image widths wide, then 2 pixels
    // are trimmed from each side.
    m_rectButton.left = m_rectButton.right - CKtvPMenuImages::Size().cx * 2;
    m_rectButton.DeflateRect(2, 2);

    // The button's rectangle is snapped to the box, one pixel wider each side; its height follows
    // the box too unless a label sits below.
    m_rect.left = m_rectCombo.left - 1;
    m_rect.right = m_rectCombo.right + 1;
    if (!HasLabelBelow(*this)) {
        m_rect.top = m_rectCombo.top;
        m_rect.bottom = m_rectCombo.bottom;
    }
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        // The edit sits 3 pixels inside the box, its width being the button's width minus the drop
        // button and 8 pixels: a 152-pixel button with a 14-pixel drop button gives an edit 130
        // wide.
        m_pWndEdit->SetWindowPos(nullptr, m_rectCombo.left + 3, m_rect.top + 3,
                                 m_rect.right + m_rectButton.left - m_rectButton.right - m_rect.left - 8,
                                 m_rectCombo.Height() - 6, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// On a vertical bar the button is a plain one: its rectangle is the bar's to give.
void CKtvPToolbarComboBoxButton::OnMove()
{
    // AdjustRect only runs when the last measure was horizontal.
    if (m_bHorzMeasured)
        AdjustRect();
}

void CKtvPToolbarComboBoxButton::OnSize(int iSize)
{
    // Keeps the stored width and the rectangle in step, so the next measure and any Serialize use
    // the new width.
    m_nWidth = iSize;
    m_rect.right = m_rect.left + iSize;
    OnMove();
}

// No window gives nullptr.
HWND CKtvPToolbarComboBoxButton::GetHwnd() { return HasCombo() ? m_pWndCombo->GetSafeHwnd() : nullptr; }

CSize CKtvPToolbarComboBoxButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    // The label size is reset each time; it stays zero unless a label is measured below.
    m_sizeText = CSize(0, 0);
    // Remembered so OnMove, OnShow, OnClick and AddToolTip can tell a box from a plain button on a
    // vertical bar.
    m_bHorzMeasured = bHorz;

    if (!m_bVisible) {
        ShowIfHidden(m_pWndCombo, FALSE);
        ShowIfHidden(m_pWndEdit, FALSE);
        return CSize(0, 0);
    }
    // A flat box's real combo stays hidden whatever the layout; only its list is ever seen.
    if (m_bFlat)
        ShowIfHidden(m_pWndCombo, FALSE);
    if (!bHorz) {
        // A plain button on a vertical bar: no box window stands over it.
        ShowIfHidden(m_pWndCombo, FALSE);
        ShowIfHidden(m_pWndEdit, FALSE);
        return CKtvPToolbarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    }
    // In the overflow menu neither window is shown.
    if (!m_bFlat && !m_bOverflow)
        ShowIfHidden(m_pWndCombo, TRUE);
    if (!m_bOverflow)
        ShowIfHidden(m_pWndEdit, TRUE);

    if (HasLabelBelow(*this)) {
        CRect rectText(0, 0, m_nWidth, sizeDefault.cy);
        // The label is wrapped to the box width; DT_CALCRECT only measures, it does not draw.
        pDC->DrawText(m_strText, rectText, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        m_sizeText = rectText.Size();
    }
    int cy = sizeDefault.cy;
    if (HasCombo()) {
        CRect rectCombo;
        m_pWndCombo->GetWindowRect(rectCombo);
        // The place is as tall as a button, so that the box can sit in the
        // middle of a row of large buttons (AdjustRect).
        cy = HasLabelBelow(*this) ? rectCombo.Height() : std::max(rectCombo.Height(), sizeDefault.cy);
    }
    // Example: default height 40 and a 22-pixel box give 40; a box with a label is 22 plus the
    // label height.
    return CSize(m_nWidth, cy + m_sizeText.cy);
}

void CKtvPToolbarComboBoxButton::OnShow(BOOL bShow)
{
    // Showing is only done for horizontal measures, where the rectangles from AdjustRect are
    // valid; any other case hides both windows.
    if (bShow && m_bHorzMeasured) {
        AdjustRect();
        // The real combo shows only when not flat; the edit shows in either mode when it exists.
        ShowIfHidden(m_pWndCombo, !m_bFlat);
        ShowIfHidden(m_pWndEdit, TRUE);
    } else {
        ShowIfHidden(m_pWndCombo, FALSE);
        ShowIfHidden(m_pWndEdit, FALSE);
    }
}

void CKtvPToolbarComboBoxButton::SetStyle(UINT nStyle)
{
    m_nStyle = nStyle;
    // The windows are enabled from IsDisabled, so customize mode still decides over the
    // TBBS_DISABLED bit.
    EnableWindow(!IsDisabled());
}

void CKtvPToolbarComboBoxButton::EnableWindow(BOOL bEnable)
{
    // Each window that exists is enabled or disabled and redrawn at once.
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
            pWnd->EnableWindow(bEnable);
            pWnd->RedrawWindow();
        }
    }
}

// Either window being visible makes the box count as visible.
BOOL CKtvPToolbarComboBoxButton::IsWindowVisible() { return IsWindowShown(m_pWndCombo) || IsWindowShown(m_pWndEdit); }

BOOL CKtvPToolbarComboBoxButton::IsOwnerOf(HWND hwnd)
{
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        HWND hwndOwn = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
        // Children count too, such as the edit inside a real drop-down combo.
        if (hwndOwn != nullptr && (hwnd == hwndOwn || ::IsChild(hwndOwn, hwnd)))
            return TRUE;
    }
    return FALSE;
}

BOOL CKtvPToolbarComboBoxButton::HasFocus() const
{
    if (!HasCombo())
        return FALSE;
    // An open list counts as focus even though the list window itself is not one of the box's
    // windows.
    if (m_pWndCombo->GetDroppedState())
        return TRUE;
    HWND hwndFocus = ::GetFocus();
    // A null focus handle never counts as owned.
    return const_cast<CKtvPToolbarComboBoxButton*>(this)->IsOwnerOf(hwndFocus) && hwndFocus != nullptr;
}

void CKtvPToolbarComboBoxButton::SetHotEdit(BOOL bHot)
{
    // Nothing is redrawn when the state does not change, which keeps repeated mouse moves cheap.
    if (m_bIsHotEdit == bHot)
        return;
    m_bIsHotEdit = bHot;
    if (HasCombo()) {
        CWnd* pParent = m_pWndCombo->GetParent();
        pParent->InvalidateRect(m_rectCombo, TRUE);
        // UpdateWindow paints at once, so the hot border follows the mouse without waiting for the
        // next paint.
        pParent->UpdateWindow();
    }
}

BOOL CKtvPToolbarComboBoxButton::OnClick(CWnd*, BOOL)
{
    // Without a window, or as a plain button on a vertical bar, the click is left to the base
    // handling by returning FALSE.
    if (!HasCombo() || !m_bHorzMeasured)
        return FALSE;
    // A real combo takes its own clicks; TRUE only says the click was handled.
    if (!m_bFlat)
        return TRUE;
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
        m_pWndEdit->SetFocus();
    else
        m_pWndCombo->SetFocus();
    // Focus goes to the edit when there is one, so typing lands there while the hidden combo's
    // list is open.
    m_pWndCombo->ShowDropDown(TRUE);
    m_pWndCombo->GetParent()->InvalidateRect(m_rectCombo);
    return TRUE;
}

// --- notifications -------------------------------------------------------------------------------

BOOL CKtvPToolbarComboBoxButton::NotifyCommand(int iNotifyCode)
{
    if (!HasCombo())
        return FALSE;
    if (m_bFlat) {
        // A notification code of 0 is accepted and nothing more is done.
        if (iNotifyCode == 0)
            return TRUE;
        // A refill draws the box at its end, if it changed.
        if (m_nRefills == 0)
            m_pWndCombo->GetParent()->InvalidateRect(m_rectCombo);
    }

    switch (iNotifyCode) {
    case CBN_SELCHANGE: {
        const int iSel = m_pWndCombo->GetCurSel();
        // Moving through the open list only updates the edit's text; m_strEdit and m_iSelIndex
        // wait for CBN_SELENDOK.
        if (iSel >= 0 && m_pWndEdit != nullptr) {
            CString strItem;
            m_pWndCombo->GetLBText(iSel, strItem);
            SetTextIfDifferent(m_pWndEdit, strItem);
        }
        return TRUE;
    }
    case CBN_SETFOCUS:
        // Focus that reaches the hidden combo is passed on to the edit.
        if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
            m_pWndEdit->SetFocus();
        return TRUE;
    case CBN_KILLFOCUS:
    case CBN_EDITUPDATE:
        return TRUE;
    case CBN_EDITCHANGE:
        OnEditChange();
        return TRUE;
    case CBN_SELENDOK: {
        // The confirmed choice is stored; with nothing selected, FALSE is returned and nothing is
        // copied.
        m_iSelIndex = m_pWndCombo->GetCurSel();
        if (m_iSelIndex < 0)
            return FALSE;
        m_pWndCombo->GetLBText(m_iSelIndex, m_strEdit);
        SetTextIfDifferent(m_pWndEdit, m_strEdit);
        const int iSel = m_iSelIndex;
        // Other boxes of the command select the same index without notifying, so they do not send
        // the choice back.
        ForOtherCombos(this, [iSel](CKtvPToolbarComboBoxButton* pOther) { pOther->SelectItem(iSel, FALSE); });
        // Focus returns to the edit after choosing, so typing can go on.
        if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
            m_pWndEdit->SetFocus();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Typing in the box: the text is kept, the list points at the first item in
// list order that the text names (the same, else one it begins), and every
// other box of the command shows the same text.
void CKtvPToolbarComboBoxButton::OnEditChange()
{
    // Without an edit, the combo's own text is the typed text.
    m_pWndCombo->GetWindowText(m_strEdit);
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        const CString strTyped = ktvbox::WindowText(m_pWndEdit);
        // An exact match is preferred; a prefix search is tried only for a non-empty text, so
        // clearing the box selects nothing.
        int iMatch = m_pWndCombo->FindStringExact(-1, strTyped);
        if (iMatch == CB_ERR && !strTyped.IsEmpty())
            iMatch = m_pWndCombo->FindString(-1, strTyped);
        // The text first: the hidden box drops its selection when given a text of its own.
        m_pWndCombo->SetWindowText(strTyped);
        if (iMatch != CB_ERR)
            m_pWndCombo->SetCurSel(iMatch);
        m_strEdit = strTyped;
    }
    // A box receiving a copied text stops here; only the box the user typed in copies to the
    // others.
    if (g_bCopyingToOthers)
        return;
    g_bCopyingToOthers = TRUE;
    const CString strText = m_strEdit;
    ForOtherCombos(this, [&strText](CKtvPToolbarComboBoxButton* pOther) {
        // Each other box gets the text in its field as well as in its windows, so a box without
        // windows shows it once they are built.
        pOther->m_strEdit = strText;
        if (pOther->HasCombo())
            SetTextIfDifferent(pOther->m_pWndCombo, strText);
        SetTextIfDifferent(pOther->m_pWndEdit, strText);
    });
    g_bCopyingToOthers = FALSE;
}

// --- drawing -------------------------------------------------------------------------------------

void CKtvPToolbarComboBoxButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages* pImages, BOOL bHorz,
                                        BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                        BOOL bGrayDisabledButtons)
{
    // A box without a window, or one on a vertical bar, draws as a plain button.
    if (!HasCombo() || !bHorz) {
        CKtvPToolbarButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
        return;
    }
    const BOOL bDisabled = IsDisabled();
    // Disabled wins over highlight: a greyed box keeps the grey text even under the mouse.
    const COLORREF clrText = bDisabled    ? globalData.clrGrayedText
                             : bHighlight ? CKtvPToolBar::GetToolbarTextColor()
                                          : globalData.clrBarText;
    CKtvPVisualManager* pManager = CKtvPVisualManager::GetInstance();

    if (m_bFlat) {
        // The box looks hot when highlighted or when the mouse or focus is in its edit.
        const BOOL bHot = bHighlight || m_bIsHotEdit;
        const BOOL bDropped = m_pWndCombo->GetDroppedState();
        pManager->OnDrawComboBorder(pDC, m_rectCombo, bDisabled, bDropped, bHot, this);

        CRect rectInside = m_rectCombo;
        rectInside.DeflateRect(2, 2);
        // The inside is the bar's face colour when disabled, with a highlight-coloured frame, and
        // the window colour otherwise.
        pDC->FillSolidRect(rectInside, bDisabled ? globalData.clrBarFace : globalData.clrWindow);
        if (bDisabled)
            pDC->Draw3dRect(rectInside, globalData.clrBarHilite, globalData.clrBarHilite);
        pManager->OnDrawComboDropButton(pDC, m_rectButton, bDisabled, bDropped, bHot, this);

        // Text is drawn here only when there is no edit, as in a drop-down list; an edit paints
        // its own text.
        if (!m_strEdit.IsEmpty() && m_pWndEdit == nullptr) {
            CRect rectText = rectInside;
            rectText.right = m_rectButton.left;
            rectText.DeflateRect(2, 2);
            // An owner-drawn combo draws its current item through DrawItem with the bar's DC and
            // the text area.
            if (m_dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
                DRAWITEMSTRUCT dis{};
                dis.CtlType = ODT_COMBOBOX;
                dis.CtlID = m_nID;
                dis.itemID = (UINT)m_pWndCombo->GetCurSel();
                dis.hwndItem = m_pWndCombo->GetSafeHwnd();
                dis.hDC = pDC->GetSafeHdc();
                dis.rcItem = rectText;
                dis.itemData = m_pWndCombo->GetItemData((int)dis.itemID);
                m_pWndCombo->DrawItem(&dis);
            } else {
                const COLORREF clrOld = pDC->SetTextColor(clrText);
                pDC->DrawText(m_strEdit, rectText, DT_SINGLELINE | DT_VCENTER);
                pDC->SetTextColor(clrOld);
            }
        }
    }

    if (HasLabelBelow(*this)) {
        CRect rectLabel = rect;
        // The label is centred between the box's bottom and the row's bottom: box bottom 30, row
        // bottom 60 and a 14-pixel label put its top at 38.
        rectLabel.top = (m_rectCombo.bottom + rect.bottom - m_sizeText.cy) / 2;
        const COLORREF clrOld = pDC->SetTextColor(clrText);
        pDC->DrawText(m_strText, rectLabel, DT_CENTER | DT_WORDBREAK);
        pDC->SetTextColor(clrOld);
    }
}

int CKtvPToolbarComboBoxButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    // The base draws the label and returns its width; the box fills what is left, less 5 pixels.
    const int cxLabel = CKtvPToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    const int cxSpace = rect.Width() - cxLabel - 5;
    // Under 10 pixels of room no box is drawn; the full width is still reported.
    if (cxSpace < 10)
        return rect.Width();

    CRect rectBox = rect;
    rectBox.DeflateRect(2, 2);
    rectBox.left = rectBox.right - cxSpace;
    pDC->FillSolidRect(rectBox, globalData.clrWindow);
    CKtvPVisualManager* pManager = CKtvPVisualManager::GetInstance();
    pManager->OnDrawComboBorder(pDC, rectBox, FALSE, FALSE, TRUE, this);

    CRect rectDrop = rectBox;
    // The drop button is a square as tall as the box, at its right end, trimmed by 2 pixels each
    // side.
    rectDrop.left = rectDrop.right - rectDrop.Height();
    rectDrop.DeflateRect(2, 2);
    pManager->OnDrawComboDropButton(pDC, rectDrop, FALSE, FALSE, FALSE, this);
    return rect.Width();
}

// --- the rest ------------------------------------------------------------------------------------

BOOL CKtvPToolbarComboBoxButton::CanBeStretched() const { return TRUE; }

CEdit* CKtvPToolbarComboBoxButton::GetEditCtrl() { return m_pWndEdit; }

void CKtvPToolbarComboBoxButton::OnItemListReplaced() {}

void CKtvPToolbarComboBoxButton::ClearData() {}

CString CKtvPToolbarComboBoxButton::GetPrompt() const { return CString(); }

// ----------------------------------------------------------------------

BOOL CKtvPToolbarComboBoxButton::ExportToMenuButton(CKtvPToolbarMenuButton& menuButton) const
{
    CString strResource;
    // The menu item takes the part of the command's string resource after the first newline; with
    // no newline it gets an empty text, and with no resource its text is left as it was.
    if (strResource.LoadString(m_nID)) {
        const int iBreak = strResource.Find(_T('\n'));
        menuButton.m_strText = iBreak < 0 ? CString() : strResource.Mid(iBreak + 1);
    }
    // Always reports success, whether or not a string was found.
    return TRUE;
}

void CKtvPToolbarComboBoxButton::OnAddToCustomizePage()
{
    CObList lstButtons;
    // A button added to a customize page copies the first other combo button of the same command,
    // so it shows that box's current items, data and selection.
    if (CKtvPToolBar::GetCommandButtons(m_nID, lstButtons) == 0)
        return;
    for (POSITION pos = lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = DYNAMIC_DOWNCAST(CKtvPToolbarComboBoxButton, lstButtons.GetNext(pos));
        if (pOther != nullptr && pOther != this) {
            CopyFrom(*pOther);
            return;
        }
    }
}

// The colours of the box's windows come from the shared ktvbox helper.
HBRUSH CKtvPToolbarComboBoxButton::OnCtlColor(CDC* pDC, UINT) { return ktvbox::CtlColor(pDC); }

void CKtvPToolbarComboBoxButton::OnGlobalFontsChanged()
{
    CKtvPToolbarButton::OnGlobalFontsChanged();
    // Both windows take the new regular font when they exist.
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
            pWnd->SetFont(&globalData.fontRegular);
    }
}

BOOL CKtvPToolbarComboBoxButton::AddToolTip(CKtvPToolBar* pWndBar, int iIndex, CToolTipCtrl* pToolTip,
                                            LPCTSTR lpszText)
{
    // A box on a vertical bar adds no tooltip here and returns FALSE.
    if (!m_bHorzMeasured)
        return FALSE;
    CString strTip = lpszText;
    CString strOwn;
    // The button's own tooltip text, when it has one, replaces the text passed in.
    if (GetToolTipText(strOwn))
        strTip = strOwn;

    // The tooltip goes on whichever window the mouse is over: the edit for a flat drop-down, the
    // button's rectangle on the bar (tool ID index plus one) for a flat list, or the real combo.
    if (m_bFlat) {
        if ((m_dwStyle & 0x0003) == CBS_DROPDOWN) {
            if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
                pToolTip->AddTool(m_pWndEdit, strTip);
        } else {
            pToolTip->AddTool(pWndBar, strTip, m_rect, iIndex + 1);
        }
    } else if (HasCombo()) {
        pToolTip->AddTool(m_pWndCombo, strTip);
    }
    // TRUE is returned even when no tool was added because the edit is missing.
    return TRUE;
}

// The edit reflects its own EN_CHANGE, so each text change reaches the button as CBN_EDITCHANGE.
BEGIN_MESSAGE_MAP(CKtvPComboEdit, CEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CONTEXTMENU()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CKtvPComboEdit::CKtvPComboEdit(CKtvPToolbarComboBoxButton& combo) : m_combo(combo) {}
// The edit holds a reference to its button and does not own it.
CKtvPComboEdit::~CKtvPComboEdit() = default;

BOOL CKtvPComboEdit::PreTranslateMessage(MSG* pMsg)
{
    CComboBox* pCombo = m_combo.m_pWndCombo;
    // All key handling below depends on whether the hidden combo's list is open.
    const BOOL bDropped = pCombo != nullptr && pCombo->GetSafeHwnd() != nullptr && pCombo->GetDroppedState();

    // While the list is open the wheel scrolls the list instead of the edit.
    if (pMsg->message == WM_MOUSEWHEEL && bDropped) {
        pCombo->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    if (pMsg->message != WM_KEYDOWN)
        return CEdit::PreTranslateMessage(pMsg);

    const UINT nKey = (UINT)pMsg->wParam;
    // GetKeyState is negative while a key is down, so bPlain means neither Alt nor Ctrl is held.
    const BOOL bPlain = ::GetKeyState(VK_MENU) >= 0 && ::GetKeyState(VK_CONTROL) >= 0;
    if (bPlain) {
        switch (nKey) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN:
        case VK_RETURN:
            // Navigation and Enter keys go to the combo while its list is open, so they move
            // through and confirm items.
            if (bDropped) {
                SetFocus();
                pCombo->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
                return TRUE;
            }
            if (nKey == VK_RETURN && pCombo != nullptr && pCombo->GetSafeHwnd() != nullptr) {
                // Enter with the list closed stores the typed text and posts the command ID with
                // the combo's handle, as a confirm.
                GetWindowText(m_combo.m_strEdit);
                CWnd* pTarget = pCombo->GetOwner();
                if (pTarget == nullptr)
                    pTarget = pCombo->GetParent();
                if (pTarget != nullptr)
                    pTarget->PostMessage(WM_COMMAND, m_combo.m_nID, (LPARAM)pCombo->GetSafeHwnd());
                return TRUE;
            }
            break;
        default:
            break;
        }
    }

    switch (nKey) {
    case VK_TAB:
        // Tab moves focus to the next tab stop in the edit's parent and is always consumed.
        if (CWnd* pParent = GetParent()) {
            if (CWnd* pNext = pParent->GetNextDlgTabItem(this))
                pNext->SetFocus();
        }
        return TRUE;
    case VK_ESCAPE:
        // Escape closes an open list and gives focus back to the top-level frame.
        if (bDropped)
            pCombo->ShowDropDown(FALSE);
        if (CWnd* pFrame = GetTopLevelFrame())
            pFrame->SetFocus();
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        // Up or Down without Alt or Ctrl opens a closed list and redraws the box; with a modifier
        // the key falls through to the edit.
        if (bPlain) {
            if (!bDropped && pCombo != nullptr && pCombo->GetSafeHwnd() != nullptr) {
                pCombo->ShowDropDown(TRUE);
                pCombo->GetParent()->InvalidateRect(m_combo.m_rectCombo);
            }
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CKtvPComboEdit::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    // Focus makes the box hot, then goes through NotifyCommand like a combo's own focus message.
    m_combo.SetHotEdit(TRUE);
    m_combo.NotifyCommand(CBN_SETFOCUS);
}

void CKtvPComboEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    // The button is told only while its combo still exists, since the edit may lose focus while
    // the windows are being taken down.
    if (m_combo.m_pWndCombo != nullptr && m_combo.m_pWndCombo->GetSafeHwnd() != nullptr) {
        m_combo.SetHotEdit(FALSE);
        m_combo.NotifyCommand(CBN_KILLFOCUS);
    }
}

// Every text change, typed or set, goes through NotifyCommand as CBN_EDITCHANGE and so reaches
// OnEditChange.
void CKtvPComboEdit::OnChange() { m_combo.NotifyCommand(CBN_EDITCHANGE); }

void CKtvPComboEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    CEdit::OnMouseMove(nFlags, point);
    m_combo.SetHotEdit(TRUE);
    // Mouse-leave tracking is asked for so OnMouseLeave can turn the hot state off.
    ktvbox::TrackMouseLeave(this, m_bTracked);
}

void CKtvPComboEdit::OnMouseLeave()
{
    m_bTracked = FALSE;
    // A focused edit stays hot after the mouse leaves.
    if (CWnd::GetFocus() != this)
        m_combo.SetHotEdit(FALSE);
}

void CKtvPComboEdit::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // The button's menu resource is shown first; only if it is not shown does the edit's own menu
    // appear.
    if (!ktvbox::ShowContextMenu(m_combo.m_uiMenuResID, point, GetParent()))
        CEdit::OnContextMenu(pWnd, point);
}

// An empty box without the focus shows its button's prompt in grey.
void CKtvPComboEdit::OnPaint()
{
    const CString strPrompt = m_combo.GetPrompt();
    // Text, focus or no prompt give normal painting; the base GetPrompt returns an empty string,
    // so only a button that gives a prompt gets it drawn.
    if (GetWindowTextLength() > 0 || CWnd::GetFocus() == this || strPrompt.IsEmpty()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(rect);
    // The whole client area is filled with the window brush before the grey prompt is drawn in the
    // regular font.
    dc.FillRect(rect, &globalData.brWindow);
    rect.DeflateRect(1, 1);
    CFont* pOldFont = dc.SelectObject(&globalData.fontRegular);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(globalData.clrGrayedText);
    dc.DrawText(strPrompt, rect, DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(pOldFont);
}
