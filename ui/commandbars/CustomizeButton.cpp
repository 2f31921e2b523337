/*
 * A toolbar's customise button that gathers the buttons that do not fit on the bar, draws a drop
 * arrow and a chevron for them, and opens a popup listing them. It also offers the customise
 * command, either directly or through an add-or-remove sub-menu with one entry per bar in the dock
 * row. CreatePopupMenu records in m_mapItemButtons which hidden button each popup item stands for.
 * InvokeCommand reads that map, so it only works for items of the popup built last.
 * CKtvPShowAllButton is a popup-menu item that expands its popup, either at once or after a timer.
 */
#include "ui/commandbars/CustomizeButton.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/mfc/CDC.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPCustomizeMenuButton.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPMenuImages.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/frames/KtvPKeyHelper.h"
#include "ui/frames/KtvPNotBuilt.h"
#include "ui/frames/KtvPVisualManager.h"

IMPLEMENT_SERIAL(CCustomizeButton, CKtvPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CKtvPShowAllButton, CKtvPToolbarMenuButton)

CCustomizeButton::CCustomizeButton() : m_lstHiddenButtons(10) {}

CCustomizeButton::CCustomizeButton(int iCustomizeCmdId, const CString& strCustomizeText)
    : m_iCustomizeCmdId(iCustomizeCmdId), m_strCustomizeText(strCustomizeText), m_lstHiddenButtons(10)
{
}

CCustomizeButton::~CCustomizeButton() = default;

void CCustomizeButton::CopyFrom(const CKtvPToolbarButton& s)
{
    CKtvPToolbarMenuButton::CopyFrom(s);
    // The source must really be a CCustomizeButton; the hidden list and the item map are not
    // copied.
    const auto& src = static_cast<const CCustomizeButton&>(s);
    m_iCustomizeCmdId = src.m_iCustomizeCmdId;
    m_strCustomizeText = src.m_strCustomizeText;
    m_bIsEmpty = src.m_bIsEmpty;
    m_bExtraValid = src.m_bExtraValid;
    m_bMenuRightAlign = src.m_bMenuRightAlign;
}

void CCustomizeButton::OnChangeParentWnd(CWnd* pWndParent)
{
    // The plain button's rule for the extra border, without the menu button's label and arrow choices.
    CKtvPToolbarButton::OnChangeParentWnd(pWndParent);
    // Null when the parent is not a CKtvPToolBar; every later use of m_pWndParentToolbar checks
    // for that.
    m_pWndParentToolbar = DYNAMIC_DOWNCAST(CKtvPToolBar, pWndParent);
    m_pWndParent = pWndParent;
    m_bTextShown = FALSE;
    // Cleared so that the next size calculation gives the button its real size again.
    m_bIsEmpty = FALSE;
}

CSize CCustomizeButton::OnCalculateSize(CDC*, const CSize& sizeDefault, BOOL bHorz)
{
    // The label is loaded before the docked check, so a button that is sized to nothing still has
    // its text.
    if (m_bIsEmpty)
        return CSize(0, 0);
    if (m_strText.IsEmpty())
        m_strText.LoadString(IDS_KTVP_MORE_BUTTONS);
    // On a floating bar the button takes no room at all.
    if (m_pWndParentToolbar != nullptr && !m_pWndParentToolbar->IsDocked())
        return CSize(0, 0);

    const int nMargin = CKtvPVisualManager::GetInstance()->GetToolBarCustomizeButtonMargin();
    const CSize sizeGlyph = CKtvPMenuImages::Size();
    // With a margin of 2 and a 9-pixel glyph, a horizontal button is 13 wide and as tall as the
    // default.
    return bHorz ? CSize(sizeGlyph.cx + 2 * nMargin, sizeDefault.cy) : CSize(sizeDefault.cx, sizeGlyph.cy + 2 * nMargin);
}

void CCustomizeButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages*, BOOL bHorz, BOOL bCustomizeMode,
                              BOOL bHighlight, BOOL, BOOL)
{
    if (m_bMenuMode)
        return;
    CKtvPVisualManager* pLook = CKtvPVisualManager::GetInstance();
    m_bDrawn = TRUE;
    // m_bDrawn is set before FillInterior, so the look can clear it during the fill.
    FillInterior(pDC, rect, bHighlight || IsDroppedDown());

    const int nMargin = pLook->GetToolBarCustomizeButtonMargin();
    const CSize sizeGlyph = CKtvPMenuImages::Size();
    const BOOL bPushed = (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) || IsDroppedDown();
    // Centres the glyph in its strip: a 13-wide strip with a 9-wide glyph puts it 2 pixels in. On
    // non-flat looks a pushed glyph moves one pixel down and right.
    const auto drawGlyph = [&](CRect rectPart, int nGlyph) {
        CPoint pt(rectPart.left + (rectPart.Width() - sizeGlyph.cx) / 2,
                  rectPart.top + (rectPart.Height() - sizeGlyph.cy) / 2);
        if (bPushed && !pLook->m_bFlatButtons)
            pt.Offset(1, 1);
        CKtvPMenuImages::Draw(pDC, nGlyph, pt);
    };

    // A look that draws the arrow and the chevron with the interior clears m_bDrawn.
    if (m_bDrawn) {
        // The arrow sits in the bottom strip of a horizontal button and the left strip of a
        // vertical one, and is drawn only when there is a customise command.
        if (m_iCustomizeCmdId > 0) {
            CRect rectArrow = rect;
            if (bHorz)
                rectArrow.top = rectArrow.bottom - (sizeGlyph.cy + 2 * nMargin);
            else
                rectArrow.right = rectArrow.left + sizeGlyph.cx + 2 * nMargin;
            drawGlyph(rectArrow, bHorz ? CKtvPMenuImages::IdArowDown : CKtvPMenuImages::IdArowLeft);
        }
        // The chevron takes the opposite end (top or right), so the arrow and the chevron can
        // share the button.
        if (!m_lstHiddenButtons.IsEmpty()) {
            CRect rectChevron = rect;
            if (bHorz)
                rectChevron.bottom = rectChevron.top + sizeGlyph.cy + 2 * nMargin;
            else
                rectChevron.left = rectChevron.right - (sizeGlyph.cx + 2 * nMargin);
            drawGlyph(rectChevron, bHorz ? CKtvPMenuImages::IdMoreButtons : CKtvPMenuImages::IdArowShowAll);
        }
    }

    // In customise mode no border is drawn; a highlight border is skipped for checked, disabled or
    // indeterminate buttons.
    if (!bCustomizeMode) {
        if (bPushed)
            pLook->OnDrawButtonBorder(pDC, this, rect, ButtonsIsPressed);
        else if (bHighlight && !(m_nStyle & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE)))
            pLook->OnDrawButtonBorder(pDC, this, rect, ButtonsIsHighlighted);
    }
}

void CCustomizeButton::OnCancelMode()
{
    CKtvPToolbarMenuButton::OnCancelMode();
    // Only a button with extra size is repainted, and only while the bar window still exists;
    // ButtonToIndex gives a negative index when the button is not on the bar.
    if (m_sizeExtra != CSize(0, 0) && m_pWndParentToolbar != nullptr &&
        m_pWndParentToolbar->GetSafeHwnd() != nullptr) {
        const int iIndex = m_pWndParentToolbar->ButtonToIndex(this);
        if (iIndex >= 0)
            m_pWndParentToolbar->InvalidateButton(iIndex);
    }
}

namespace {

// The add-or-remove sub-menu: one entry per bar of the row that has a
// chevron; the frame fills each entry's list when it opens.
HMENU BuildAddRemoveMenu(CKtvPToolBar* pBar)
{
    HMENU hMenu = ::CreatePopupMenu();
    std::vector<CKtvPToolBar*> bars;
    if (CKtvPDockBarRow* pRow = pBar->GetDockBarRow()) {
        const CObList& list = pRow->GetControlBarList();
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            auto* pRowBar = DYNAMIC_DOWNCAST(CKtvPToolBar, static_cast<CObject*>(list.GetNext(pos)));
            if (pRowBar != nullptr && pRowBar->IsVisible() && pRowBar->m_pCustomizeBtn != nullptr)
                bars.push_back(pRowBar);
        }
    }
    // With no row, or no visible bar in it that has a customise button, the list holds this bar
    // alone.
    if (bars.empty())
        bars.push_back(pBar);

    for (CKtvPToolBar* pRowBar : bars) {
        CString strTitle;
        if (pRowBar->GetSafeHwnd() != nullptr)
            pRowBar->GetWindowText(strTitle);
        if (strTitle.IsEmpty())
            strTitle.LoadString(IDS_KTVP_UNTITLED);
        // Each entry's placeholder holds one item, command 1, whose text is the bar's control ID
        // in decimal (ID 120 gives "120"). The placeholder becomes a sub-menu of hMenu and is
        // destroyed with it.
        HMENU hPlaceholder = ::CreatePopupMenu();
        CString strId;
        strId.Format(_T("%d"), pRowBar->GetDlgCtrlID());
        ::AppendMenu(hPlaceholder, MF_STRING, 1, strId);
        ::AppendMenu(hMenu, MF_POPUP, (UINT_PTR)hPlaceholder, strTitle);
    }
    return hMenu;
}

}  // namespace

CKtvPPopupMenu* CCustomizeButton::CreatePopupMenu()
{
    auto* pPopup = new CKtvPPopupMenu;
    CKtvPToolBar* pBar = m_pWndParentToolbar;
    // A locked bar is linked to the popup's menu bar; locked bars also list their hidden buttons
    // without images.
    if (pBar != nullptr && pBar->m_bLocked)
        pPopup->GetMenuBar()->m_pRelatedToolBar = pBar;
    pPopup->m_bAlignRight = m_bMenuRightAlign;
    pPopup->m_nLookKind = 1;

    // Cleared so that items of an earlier popup map to nothing.
    m_mapItemButtons.RemoveAll();
    // The hidden buttons; a leading separator and a closing one are left out.
    BOOL bAnyHidden = FALSE;
    // Only separators before the first real entry, and the list's final entry, are dropped: [sep,
    // A, sep, B, sep] gives A, sep, B.
    POSITION posLast = m_lstHiddenButtons.GetTailPosition();
    BOOL bLeading = TRUE;
    for (POSITION pos = m_lstHiddenButtons.GetHeadPosition(); pos != nullptr;) {
        const POSITION posThis = pos;
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_lstHiddenButtons.GetNext(pos));
        const BOOL bSeparator = (pButton->m_nStyle & TBBS_SEPARATOR) != 0;
        if (bSeparator && (bLeading || posThis == posLast))
            continue;
        bLeading = FALSE;
        bAnyHidden = TRUE;
        if (bSeparator) {
            pPopup->InsertSeparator();
            continue;
        }

        // This is the index the new item takes. The map is keyed by the item the popup holds, read
        // back by GetMenuItem, not by the local button.
        const int iItem = pPopup->GetMenuItemCount();
        if (pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarMenuButton))) {
            pPopup->InsertItem(*pButton);
        } else {
            const int iImage = (pBar == nullptr || pBar->m_bLocked) ? -1 : pButton->GetImage();
            CKtvPToolbarMenuButton item(pButton->m_nID, nullptr, iImage, pButton->m_strText, pButton->m_bUserImage);
            pPopup->InsertItem(item);
        }
        CKtvPToolbarButton* pItem = pPopup->GetMenuItem(iItem);
        if (pItem == nullptr)
            continue;
        // Combo boxes, and items without text, are labelled from their command ID.
        if (pItem->m_strText.IsEmpty() || pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarComboBoxButton)))
            pItem->m_strText = KtvCommandLabel(pButton->m_nID);
        pItem->m_bTextShown = TRUE;
        m_mapItemButtons[pItem] = pButton;
    }

    // The customise part appears only for a positive command ID, set off by a separator when
    // hidden buttons come first.
    if (m_iCustomizeCmdId > 0) {
        if (bAnyHidden)
            pPopup->InsertSeparator();
        if (pBar != nullptr && pBar->m_bQuickCustomize) {
            // The add-or-remove list ends with the customise command.
            HMENU hAddRemove = BuildAddRemoveMenu(pBar);
            ::AppendMenu(hAddRemove, MF_STRING, (UINT)m_iCustomizeCmdId, m_strCustomizeText);
            if (pBar->CanHandleSiblings()) {
                CString strRows;
                // The label follows IsOneRowWithSibling: TRUE gives the two-rows string.
                strRows.LoadString(pBar->IsOneRowWithSibling() ? IDS_KTVP_BUTTONS_TWO_ROWS : IDS_KTVP_BUTTONS_ONE_ROW);
                CKtvPCustomizeMenuButton rows(-20, nullptr, -1, strRows);
                rows.m_bBrothersBtn = TRUE;
                rows.m_bTextShown = TRUE;
                // A static shared by every customise menu button; the bar set last is the one the
                // rows item acts on.
                CKtvPCustomizeMenuButton::m_pWndToolBar = pBar;
                pPopup->InsertItem(rows);
            }
            CString strAddRemove;
            strAddRemove.LoadString(IDS_KTVP_ADD_REMOVE_BUTTONS);
            CKtvPToolbarMenuButton addRemove((UINT)-1, hAddRemove, -1, strAddRemove);
            addRemove.m_bTextShown = TRUE;
            ::DestroyMenu(hAddRemove);
            pPopup->InsertItem(addRemove);
            pPopup->GetMenuBar()->m_bQuickCustomize = TRUE;
        } else {
            CKtvPToolbarMenuButton customize((UINT)m_iCustomizeCmdId, nullptr, -1, m_strCustomizeText);
            customize.m_bTextShown = TRUE;
            pPopup->InsertItem(customize);
        }
    }

    // Commands from the popup go to the bar's owner, or to its parent when there is no owner.
    if (pBar != nullptr)
        pPopup->SetMessageWnd(pBar->GetOwner() != nullptr ? pBar->GetOwner() : pBar->GetParent());
    return pPopup;
}

// Fixed answers: the button is never stored and never editable, has no hot border, may open with
// an empty menu, and is always tied to a popup.
BOOL CCustomizeButton::CanBeStored() const { return FALSE; }

BOOL CCustomizeButton::HaveHotBorder() const { return FALSE; }

BOOL CCustomizeButton::IsEditable() const { return FALSE; }

BOOL CCustomizeButton::IsEmptyMenuAllowed() const { return TRUE; }

BOOL CCustomizeButton::IsConnectedToPopup() const { return TRUE; }

BOOL CCustomizeButton::InvokeCommand(CKtvPPopupMenuBar* pMenuBar, const CKtvPToolbarButton* pItem)
{
    CKtvPToolBar* pBar = m_pWndParentToolbar;
    // FALSE means the item is not handled here: no bar, or the item is not on that menu bar.
    if (pBar == nullptr || pMenuBar == nullptr || pItem == nullptr || pMenuBar->ButtonToIndex(pItem) < 0)
        return FALSE;

    // Each item knows the hidden button it stands for; positions shift when separators are left out.
    CKtvPToolbarButton* pButton = nullptr;
    if (!m_mapItemButtons.Lookup(const_cast<CKtvPToolbarButton*>(pItem), pButton) || pButton == nullptr)
        return FALSE;
    // The hidden list may have changed since the popup was built; an item whose button has left
    // the list is refused.
    if (m_lstHiddenButtons.Find(pButton) == nullptr)
        return FALSE;

    // IDs 0 and -1 count as handled but send nothing.
    if (pBar->OnSendCommand(pButton) || pButton->m_nID == 0 || pButton->m_nID == (UINT)-1)
        return TRUE;

    CKtvPToolBar::AddCommandUsage(pButton->m_nID);
    if (pButton->OnClickUp())
        return TRUE;
    // A tool is run here, started or not: routed on it would be tried and reported twice.
    if (g_pUserToolsManager != nullptr && g_pUserToolsManager->FindTool(pButton->m_nID) != nullptr) {
        g_pUserToolsManager->InvokeTool(pButton->m_nID);
        return TRUE;
    }
    // The command is posted, so it runs after the current message has finished, and it goes to the
    // same window the popup reports to.
    CWnd* pOwner = pBar->GetOwner() != nullptr ? pBar->GetOwner() : pBar->GetParent();
    if (pOwner != nullptr)
        pOwner->PostMessage(WM_COMMAND, pButton->m_nID);
    return TRUE;
}

CKtvPShowAllButton::CKtvPShowAllButton() = default;
CKtvPShowAllButton::~CKtvPShowAllButton() = default;

void CKtvPShowAllButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages*, BOOL, BOOL, BOOL bHighlight,
                                BOOL, BOOL)
{
    CKtvPVisualManager* pLook = CKtvPVisualManager::GetInstance();
    // A highlighted state takes precedence over pressed for the chevron itself, but a pressed
    // border takes precedence over the highlight border.
    FillInterior(pDC, rect, bHighlight);
    CRect rectChevron = rect;
    rectChevron.DeflateRect(0, 1);
    const BOOL bPressed = (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) != 0;
    const ButtonState state = bHighlight ? ButtonsIsHighlighted : bPressed ? ButtonsIsPressed : ButtonsIsRegular;
    pLook->OnDrawShowAllMenuItems(pDC, rectChevron, state);
    if (bPressed)
        pLook->OnDrawButtonBorder(pDC, this, rectChevron, ButtonsIsPressed);
    else if (bHighlight)
        pLook->OnDrawButtonBorder(pDC, this, rectChevron, ButtonsIsHighlighted);
}

CSize CKtvPShowAllButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL)
{
    // A fixed width of 50; the look gives the height.
    return CSize(50, CKtvPVisualManager::GetInstance()->GetShowAllMenuItemsHeight(pDC, sizeDefault));
}

BOOL CKtvPShowAllButton::OnClick(CWnd*, BOOL bDelay)
{
    auto* pBar = DYNAMIC_DOWNCAST(CKtvPPopupMenuBar, m_pWndParent);
    if (pBar == nullptr)
        return FALSE;
    // An immediate click expands the parent popup; it fails when the popup is not a
    // CKtvPPopupMenu.
    if (!bDelay) {
        auto* pPopup = DYNAMIC_DOWNCAST(CKtvPPopupMenu, pBar->GetParent());
        if (pPopup == nullptr)
            return FALSE;
        pPopup->ShowAllItems();
        return TRUE;
    }
    // A delayed click only starts a timer when the menu bar's show-after-delay setting is on; it
    // returns TRUE either way.
    if (CKtvPMenuBar::m_bShowAllMenusAfterDelay)
        pBar->StartPopupMenuTimer(this, 2);
    return TRUE;
}

INT_PTR CKtvPShowAllButton::OnToolHitTest(const CWnd*, TOOLINFO* pTI)
{
    if (pTI == nullptr)
        return 1;
    CString strFormat;
    strFormat.LoadString(IDS_KTVP_EXPAND);
    // The tooltip names the Ctrl+Down key, formatted by the key helper into the expand string.
    ACCEL accel = {FCONTROL | FVIRTKEY, VK_DOWN, 0};
    CString strKeys;
    CKtvPKeyHelper(&accel).Format(strKeys);
    CString strText;
    strText.Format(strFormat, static_cast<LPCTSTR>(strKeys));
    // The buffer holds the text and its terminator; when malloc fails, lpszText stays null and the
    // copy is skipped.
    pTI->lpszText = static_cast<LPSTR>(malloc((size_t)strText.GetLength() + 1));
    if (pTI->lpszText != nullptr)
        memcpy(pTI->lpszText, static_cast<LPCTSTR>(strText), (size_t)strText.GetLength() + 1);
    pTI->uId = 0;
    return 1;
}

// Opening the popup expands it at once, without the delay.
BOOL CKtvPShowAllButton::OpenPopupMenu(CWnd* pWnd) { return OnClick(pWnd, FALSE); }
