/*
 * Shows a Win32 menu as a docked toolbar: CreateFromMenu turns each top-level item into a
 * separator, a drop-down menu button for a submenu, or a command button, and keeps each menu's
 * button set in g_SnapshotStore so that switching back to a menu reloads its customised set. When
 * an MDI child is maximised, SetMaximizeMode puts the child's system-menu button at index 0 and
 * its caption buttons at the end, before any customize button, and layout, drop and keyboard code
 * keep these apart from the ordinary items. LoadState, SaveState, ResetAllImages and
 * RestoreOriginalState visit every document template's shared menu and the default menu, load each
 * one's set into this bar, act on it, and then reload the current menu. Each of them turns
 * maximise mode off before swapping sets and turns it back on afterwards, so the child's buttons
 * never end up stored in a menu's set.
 */
#include "ui/commandbars/KtvPMenuBar.h"

#include <algorithm>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/menu/winmenu.h"
#include "resources/resource.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/HelpComboBoxButton.h"
#include "ui/commandbars/KtvPMenuPage.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPSnapshotStore.h"
#include "ui/commandbars/KtvPTearOffManager.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/KtvPToolbarSystemMenuButton.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPFrameImpl.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"
#include "ui/frames/KtvPWorkspace.h"
#include "ui/frames/KtvRegPath.h"

// Lets IsKindOf and DYNAMIC_DOWNCAST recognise the bar and lets it be created at run time.
IMPLEMENT_DYNCREATE(CKtvPMenuBar, CKtvPToolBar)

const TCHAR CKtvPMenuBar::m_szDefaultSection[] = _T("KtvMenuBar");
// Shared by all menu bars. When FALSE, a double-click on a menu button does not open it with all
// its commands shown.
BOOL CKtvPMenuBar::m_bRecentlyUsedMenus = TRUE;
// Set by a double-click on a menu button; cleared on Escape and whenever DropDownMenuButton leaves
// no menu dropped down.
BOOL CKtvPMenuBar::m_bShowAllCommands = FALSE;
BOOL CKtvPMenuBar::m_bShowAllMenusAfterDelay = TRUE;
BOOL CKtvPMenuBar::m_bMenuShadows = TRUE;
BOOL CKtvPMenuBar::m_bHighlightDisabledItems = FALSE;

// Messages that are not listed here go to CKtvPToolBar.
BEGIN_MESSAGE_MAP(CKtvPMenuBar, CKtvPToolBar)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CKtvPMenuBar::CKtvPMenuBar()
{
    // The menu bar wants a dock row of its own.
    m_bExclusiveRow = TRUE;
}

// The bar destroys only the menu recorded as its default; m_hMenu may name a template's shared
// menu and is left alone.
CKtvPMenuBar::~CKtvPMenuBar()
{
    if (m_hDefaultMenu != nullptr)
        ::DestroyMenu(m_hDefaultMenu);
}


namespace {

// One-shot timer started whenever a menu drops down. If the cursor still rests on that menu's
// button after 5 seconds, the popup shows all of its items.
constexpr UINT_PTR kShowAllTimer = 1;
constexpr UINT kShowAllDelayMs = 5000;

// True for the buttons that SetMaximizeMode adds for a maximised MDI child: the system-menu button
// and the caption buttons.
BOOL IsChildButton(const CKtvPToolbarButton* pButton)
{
    return pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarSystemMenuButton)) ||
           pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarMenuButtonsButton));
}

}  // namespace

// --- overrides -----------------------------------------------------------------------------------

INT_PTR CKtvPMenuBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // HitTest is non-const, so the const is cast away only to locate the button.
    const int iHit = const_cast<CKtvPMenuBar*>(this)->HitTest(point);
    CKtvPToolbarButton* pButton = GetButton(iHit);
    // Returning -1 gives menu buttons no tooltip; other buttons use the toolbar's tooltip.
    if (pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarMenuButton)))
        return -1;
    return CKtvPToolBar::OnToolHitTest(point, pTI);
}

// The user can never close the menu bar.
BOOL CKtvPMenuBar::CanBeClosed() const { return FALSE; }

BOOL CKtvPMenuBar::IsButtonExtraSizeAvailable() const { return FALSE; }

BOOL CKtvPMenuBar::AllowShowTextLabels() const { return FALSE; }

BOOL CKtvPMenuBar::CanBeRestored() const { return TRUE; }

int CKtvPMenuBar::GetAvailableExpandSize() const
{
    // A bar with a row of its own reports a fixed large amount of room, so it can stretch across
    // that row.
    return m_bExclusiveRow ? 0xFFFF : CKtvPToolBar::GetAvailableExpandSize();
}

BOOL CKtvPMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Recorded before the window exists because OnCreate looks up the frame hooks through
    // m_pParentWnd during creation.
    m_pParentWnd = pParentWnd;
    return CKtvPToolBar::Create(pParentWnd, dwStyle, nID);
}

BOOL CKtvPMenuBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    m_pParentWnd = pParentWnd;
    return CKtvPToolBar::CreateEx(pParentWnd, dwCtrlStyle, dwStyle, rcBorders, nID);
}

// Horizontal bars draw with the regular font; vertical bars draw with the vertical font.
CFont* CKtvPMenuBar::GetMenuFont(BOOL bHorz) { return bHorz ? &globalData.fontRegular : &globalData.fontVertDown; }

// Searches depth-first in menu order, so the first match wins. Win32 reports 0 for separators and
// -1 for submenu items, so neither value can name a command and both are rejected.
BOOL CKtvPMenuBar::FindMenuItemText(HMENU hMenu, UINT nItemID, CString& strOutText)
{
    if (hMenu == nullptr || nItemID == 0 || nItemID == (UINT)-1)
        return FALSE;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++) {
        if (::GetMenuItemID(hMenu, i) == nItemID) {
            strOutText = KtvMenuItemText(hMenu, i);
            return TRUE;
        }
        // Each submenu is searched before the next sibling item is looked at.
        if (HMENU hSub = ::GetSubMenu(hMenu, i); hSub != nullptr && FindMenuItemText(hSub, nItemID, strOutText))
            return TRUE;
    }
    return FALSE;
}

BOOL CKtvPMenuBar::SetDefaultButtonText(CKtvPToolbarButton* pButton)
{
    CString strText;
    // A button takes the text of the matching item in the current menu and falls back to the
    // toolbar's default text only when no item matches.
    if (pButton != nullptr && FindMenuItemText(m_hMenu, pButton->m_nID, strText)) {
        pButton->m_strText = strText;
        return TRUE;
    }
    return CKtvPToolBar::SetDefaultButtonText(pButton);
}

BOOL CKtvPMenuBar::IsPureMenuButton(CKtvPToolbarButton* pButton) const
{
    // In menu mode every button counts as a pure menu button.
    return m_bMenuMode || pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarMenuButton));
}

// --- sizes ---------------------------------------------------------------------------------------

void CKtvPMenuBar::UpdateHaveButtons()
{
    // TRUE once any ordinary button shows an image. GetRowHeight and GetColumnWidth use it to
    // choose between button sizes and menu image sizes.
    m_bHaveButtons = FALSE;
    for (int i = 0; i < GetCount(); i++) {
        CKtvPToolbarButton* pButton = GetButton(i);
        if (!IsChildButton(pButton) && pButton->m_bImageShown && pButton->GetImage() >= 0) {
            m_bHaveButtons = TRUE;
            return;
        }
    }
}

int CKtvPMenuBar::GetRowHeight() const
{
    int nHeight = 0;
    if (m_bHaveButtons) {
        // A locked bar uses its locked sizes, and m_bSizeFromButtons picks the button size over
        // the image size.
        const CSize size = m_bLocked ? (m_bSizeFromButtons ? m_sizeButtonLocked : m_sizeImageLocked)
                                     : (m_bSizeFromButtons ? m_sizeButton : m_sizeImage);
        nHeight = size.cy;
    } else {
        // When no button shows an image, the height is the menu image height less 2, or the
        // toolbar image height less 2 if none is set. For example, a menu image height of 16 gives
        // 14, which the text height of, say, 18 then raises to 18.
        nHeight = (m_sizeMenuImage.cy > 0 ? m_sizeMenuImage.cy : m_sizeImage.cy) - 2;
    }
    // An alignment of 0, with no orientation bits, counts as horizontal.
    const BOOL bHorz = (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0 || GetCurrentAlignment() == 0;
    return std::max(nHeight, bHorz ? globalData.m_nTextHeight : globalData.m_nVertTextHeight);
}

int CKtvPMenuBar::GetColumnWidth() const
{
    if (m_bHaveButtons) {
        const CSize size = m_bLocked ? (m_bSizeFromButtons ? m_sizeButtonLocked : m_sizeImageLocked)
                                     : (m_bSizeFromButtons ? m_sizeButton : m_sizeImage);
        return size.cx;
    }
    return (m_sizeMenuImage.cx > 0 ? m_sizeMenuImage.cx : m_sizeImage.cx) - 2;
}

int CKtvPMenuBar::CalcMaxButtonHeight()
{
    // GetRowHeight reads m_bHaveButtons, so that flag is refreshed first.
    UpdateHaveButtons();
    return GetRowHeight();
}

CSize CKtvPMenuBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (GetCount() > 0)
        return CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0));
    // An empty bar still reports one button's size, so it keeps an extent.
    const CSize size = m_bLocked ? (m_bSizeFromButtons ? m_sizeButtonLocked : m_sizeImageLocked)
                                 : (m_bSizeFromButtons ? m_sizeButton : m_sizeImage);
    return size;
}

CSize CKtvPMenuBar::CalcLayout(DWORD dwMode, int nLength)
{
    // Runs through this class's override, which also stops the show-all timer and clears
    // m_bShowAllCommands when no menu stays dropped down.
    DropDownMenuButton(-1);
    UpdateHaveButtons();

    // A floating bar, or one that shares its row, is laid out like an ordinary toolbar.
    if (IsFloating() || !m_bExclusiveRow)
        return CKtvPToolBar::CalcLayout(dwMode, nLength);

    CRect rectRow;
    // The row's client area sets the bar's length. When there is no row, or its area is empty, the
    // parent's client area is used instead.
    if (GetDockBarRow() != nullptr)
        GetDockBarRow()->GetClientRect(rectRow);
    if (rectRow.IsRectEmpty() && GetParent() != nullptr)
        GetParent()->GetClientRect(rectRow);

    // LM_VERTDOCK wins over LM_HORZ.
    const BOOL bHorz = (dwMode & LM_HORZ) && !(dwMode & LM_VERTDOCK);
    CRect rectInside;
    // Computed from an empty rectangle, so rectInside measures only the border that the toolbar
    // subtracts.
    CalcInsideRect(rectInside, bHorz);

    CSize sizeResult;
    if (bHorz) {
        // Each button's row break is recorded before wrapping, so a changed wrap can be detected.
        std::vector<BOOL> breaksBefore;
        for (int i = 0; i < GetCount(); i++)
            breaksBefore.push_back(GetButton(i)->m_bRowBreak);
        WrapToolBar(rectRow.right + rectInside.right - rectInside.left - rectRow.left - 1, 32767);
        // Wrapped again for a row that changed its length after the bar had
        // already taken its size (the frame shrunk in one move): the items are
        // placed by the new wrap, or they stay where the old one put them, cut
        // off at the bar's end.
        BOOL bWrapChanged = FALSE;
        for (int i = 0; i < GetCount() && !bWrapChanged; i++)
            bWrapChanged = GetButton(i)->m_bRowBreak != breaksBefore[size_t(i)];
        if (bWrapChanged && GetSafeHwnd() != nullptr)
            AdjustLayout();
        const CSize size = CalcMaxButtonSize(FALSE);
        // The width follows the row rather than the buttons, so the bar spans its whole row. The
        // height is the tallest button plus the vertical border term.
        sizeResult = CSize(rectRow.right - (rectInside.right - rectInside.left) / 2 - rectRow.left,
                           size.cy + rectInside.top - rectInside.bottom);
    } else {
        const CSize size = CalcMaxButtonSize(TRUE);
        sizeResult = CSize(size.cx + rectInside.left - rectInside.right,
                           rectRow.bottom - (rectInside.bottom - rectInside.top) / 2 - rectRow.top);
    }
    // Rebuilt after every exclusive-row layout, including one that does not change the wrap.
    RebuildAccelerationKeys();
    return sizeResult;
}

// Recomputed at creation and whenever system settings change. The caption-button rectangle starts
// at the menu-bar button metrics and is shrunk by DFCS_ADJUSTRECT. The memory DC exists only so
// that DrawFrameControl has a DC to act on.
void CKtvPMenuBar::CalcSysButtonSize()
{
    CWindowDC dcScreen(nullptr);
    CDC dcMem;
    dcMem.CreateCompatibleDC(&dcScreen);
    CRect rect(0, 0, ::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
    ::DrawFrameControl(dcMem.GetSafeHdc(), &rect, DFC_CAPTION, DFCS_ADJUSTRECT);
    m_szSystemButton = CSize(rect.Width(), rect.Height());
}

void CKtvPMenuBar::AdjustLocations()
{
    // The help combo is hidden and marked as overflow while the toolbar lays out the other
    // buttons. It is then placed by hand to the left of the caption buttons.
    CHelpComboBoxButton* pHelpCombo = DYNAMIC_DOWNCAST(CHelpComboBoxButton, GetHelpCombobox());
    if (pHelpCombo != nullptr) {
        pHelpCombo->m_bOverflow = TRUE;
        pHelpCombo->OnShow(FALSE);
    }
    CKtvPToolBar::AdjustLocations();

    CRect rectClient;
    GetClientRect(rectClient);
    const BOOL bHorz = IsHorizontal();
    int xLeftmost = rectClient.right;
    // Only a maximised child with caption buttons gets them pinned to the bar's far end.
    if (m_bMaximizeMode && m_nSystemButtonsNum > 0) {
        if (!bHorz) {
            CRect rectInside;
            CalcInsideRect(rectInside, FALSE);
            // In a vertical bar the client bottom is moved by the border term before the buttons
            // are anchored to it.
            rectClient.bottom += rectInside.bottom - rectInside.top;
        }
        // Index of the last caption button, which sits just before the customize button when there
        // is one.
        const int nLast = GetCount() - (m_pCustomizeBtn != nullptr ? 1 : 0) - 1;
        // Within the bar's thickness: the bar does not grow for them.
        const int cx = bHorz ? m_szSystemButton.cx : std::min<int>(m_szSystemButton.cx, rectClient.Width());
        const int cy = bHorz ? std::min<int>(m_szSystemButton.cy, rectClient.Height()) : m_szSystemButton.cy;
        // The first rectangle is anchored at the bottom-right corner of the client area.
        CRect rect(rectClient.right - cx, rectClient.bottom - cy, rectClient.right, rectClient.bottom);
        // Walks backwards, so the caption buttons fill right to left, or bottom up in a vertical
        // bar, with 1 pixel between them. For example, with cx 16 and a right edge of 500, they
        // get 484..500, then 467..483, then 450..466. xLeftmost ends at the last button's left
        // edge.
        for (int i = nLast; i > nLast - m_nSystemButtonsNum && i >= 0; i--) {
            CKtvPToolbarButton* pButton = GetButton(i);
            pButton->m_rect = rect;
            pButton->m_bOverflow = FALSE;
            xLeftmost = rect.left;
            if (bHorz)
                rect.OffsetRect(-(cx + 1), 0);
            else
                rect.OffsetRect(0, -(cy + 1));
        }
    }

    if (pHelpCombo != nullptr) {
        pHelpCombo->m_bOverflow = FALSE;
        pHelpCombo->OnShow(TRUE);
        CRect rect;
        if (bHorz) {
            // The combo takes its top and bottom from the first ordinary button, so it lines up
            // with the menu items.
            int nTop = rectClient.top, nBottom = rectClient.bottom;
            for (int i = 0; i < GetCount(); i++) {
                CKtvPToolbarButton* pButton = GetButton(i);
                if (pButton != pHelpCombo && !IsChildButton(pButton)) {
                    nTop = pButton->m_rect.top;
                    nBottom = pButton->m_rect.bottom;
                    break;
                }
            }
            // The combo ends just left of the caption buttons, or at the client's right edge when
            // there are none. In a vertical bar rect stays empty.
            rect = CRect(xLeftmost - m_nHelpComboWidth, nTop, xLeftmost, nBottom);
        }
        // OnMove is called only when the combo's rectangle actually changed.
        if (rect != pHelpCombo->m_rect) {
            pHelpCombo->m_rect = rect;
            pHelpCombo->OnMove();
        }
    }
}

int CKtvPMenuBar::FindDropIndex(const CPoint point, CRect& rectDrag) const
{
    int iIndex = CKtvPToolBar::FindDropIndex(point, rectDrag);
    if (m_bMaximizeMode && iIndex >= 0) {
        // With a maximised child, nothing can be dropped in front of the system-menu button.
        if (iIndex == 0 && GetSystemMenu() != nullptr)
            return -1;
        // The count of ordinary buttons, with the system-menu button included. For example, 10
        // buttons with 3 caption buttons and a customize button give 6, so a drop at index 7 is
        // moved to 6.
        const int nLastOrdinary = GetCount() - m_nSystemButtonsNum - (m_pCustomizeBtn != nullptr ? 1 : 0);
        if (iIndex > nLastOrdinary) {
            iIndex = nLastOrdinary;
            if (m_nSystemButtonsNum > 0 && nLastOrdinary > 0) {
                const CRect& rectLast = GetButton(nLastOrdinary - 1)->m_rect;
                // Only rectDrag is wanted from this call: it moves the drop marker to the right
                // edge of the last ordinary button. The returned index is ignored.
                CKtvPToolBar::FindDropIndex(CPoint(rectLast.right, rectLast.CenterPoint().y), rectDrag);
            }
        }
    }
    if (m_nHelpComboID != 0) {
        const int iCombo = CommandToIndex(m_nHelpComboID);
        // A drop never lands after the help combo.
        if (iCombo >= 0 && iCombo < iIndex)
            iIndex = iCombo;
    }
    return iIndex;
}

// --- menus ---------------------------------------------------------------------------------------

void CKtvPMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL bForceUpdate)
{
    // If the bar holds the focus, the focus is handed to the frame before the buttons are rebuilt.
    if (GetSafeHwnd() != nullptr && CWnd::GetFocus() == this) {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->SetFocus();
    }

    const BOOL bWasMax = m_bMaximizeMode;
    // The same menu again, outside customize mode and without a forced update, only refreshes the
    // maximised child's buttons.
    if (hMenu == m_hMenu && !m_bCustomizeMode && !bForceUpdate) {
        if (m_bMaximizeMode) {
            SetMaximizeMode(FALSE, nullptr, FALSE);
            // The same menu again: a maximised child's buttons come back at once.
            if (auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd))
                SetMaximizeMode(TRUE, pMDIFrame->MDIGetActive(), FALSE);
            // Repaints the system-menu button at index 0.
            InvalidateButton(0);
        }
    } else {
        if (m_hMenu != nullptr) {
            // The outgoing menu's tear-offs are reset and its current button set is stored, so the
            // customisation comes back when the menu does.
            if (g_pTearOffMenuManager != nullptr)
                g_pTearOffMenuManager->Reset(m_hMenu);
            g_SnapshotStore.SaveMenuBar(m_hMenu, this);
        }

        // The new button set carries no child buttons. bWasMax brings them back at the end.
        m_bMaximizeMode = FALSE;
        m_nSystemButtonsNum = 0;
        m_hMenu = hMenu;
        // Only a default menu is destroyed by the destructor.
        if (bDefaultMenu)
            m_hDefaultMenu = hMenu;
        const DWORD dwAlignment = GetCurrentAlignment();

        // A stored set for this menu is used unless an update is forced. The earlier alignment is
        // reapplied to it.
        if (!bForceUpdate && g_SnapshotStore.LoadMenuBar(hMenu, this)) {
            SetBarAlignment(dwAlignment);
        } else {
            // A handle that is not a menu returns early with m_hMenu already set and the old
            // buttons still in place.
            if (!::IsMenu(hMenu))
                return;
            if (g_pTearOffMenuManager != nullptr)
                g_pTearOffMenuManager->SetupTearOffMenus(hMenu);
            RemoveAllButtons();
            // Separators, submenus and commands become separators, text-only menu buttons and
            // text-only command buttons. A submenu's tear-off ID is parsed from its text only when
            // a tear-off manager exists.
            for (int i = 0; i < ::GetMenuItemCount(hMenu); i++) {
                const UINT uiID = ::GetMenuItemID(hMenu, i);
                CString strText = KtvMenuItemText(hMenu, i);
                if (uiID == 0) {
                    InsertSeparator();
                } else if (uiID == (UINT)-1) {
                    const UINT uiTearOff = g_pTearOffMenuManager != nullptr ? CKtvPTearOffManager::Parse(strText) : 0;
                    CKtvPToolbarMenuButton button(0, ::GetSubMenu(hMenu, i), -1, strText, FALSE);
                    button.m_bTextShown = TRUE;
                    button.m_bImageShown = FALSE;
                    button.SetTearOffMenu(uiTearOff);
                    InsertButtonCopy(button);
                } else {
                    CKtvPToolbarButton button(uiID, -1, strText, FALSE, FALSE);
                    button.m_bTextShown = TRUE;
                    button.m_bImageShown = FALSE;
                    InsertButtonCopy(button);
                }
            }
        }
        // The help combo is added at the end when the set does not hold one yet.
        if (m_nHelpComboID != 0 && CommandToIndex(m_nHelpComboID) < 0) {
            CHelpComboBoxButton combo(m_nHelpComboID, -1, CBS_DROPDOWN, m_nHelpComboWidth);
            combo.m_strPrompt = m_strHelpComboPrompt;
            InsertButtonCopy(combo);
        }
        // If a child was maximised, its buttons are added to the new set and the layout is
        // recalculated.
        if (bWasMax) {
            if (auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd))
                SetMaximizeMode(TRUE, pMDIFrame->MDIGetActive(), TRUE);
        }
    }

    // Layout work waits until the window exists.
    if (GetSafeHwnd() != nullptr) {
        AdjustLayout();
        RebuildAccelerationKeys();
    }
    // A bar that shares its row resizes at once. An exclusive-row bar takes its size from its row
    // in CalcLayout.
    if (!m_bExclusiveRow)
        AdjustSizeImmediate(TRUE);
}

void CKtvPMenuBar::OnDefaultMenuLoaded(HMENU) {}

void CKtvPMenuBar::AddChildButtons(CWnd* pWnd)
{
    // The system-menu button goes to index 0, ahead of all menu items.
    auto* pSysButton = new CKtvPToolbarSystemMenuButton(m_hSysMenu, m_hSysIcon);
    InsertButton(pSysButton, 0);

    const DWORD dwStyle = pWnd->GetStyle();
    // The customize button's index, read after the system-menu button was inserted. The value -1
    // leaves the position to InsertButton.
    const int iEnd = m_pCustomizeBtn != nullptr ? GetCount() - 1 : -1;
    std::vector<UINT> commands;
    if (dwStyle & WS_MINIMIZEBOX)
        commands.push_back(SC_MINIMIZE);
    if (dwStyle & WS_MAXIMIZEBOX)
        commands.push_back(SC_RESTORE);
    commands.push_back(SC_CLOSE);

    // With a customize button, each caption button goes right after the previous one, keeping the
    // order minimise, restore, close ahead of the customize button.
    int iAt = iEnd;
    for (UINT uiCommand : commands) {
        auto* pButton = new CKtvPToolbarMenuButtonsButton(uiCommand);
        if (uiCommand == SC_CLOSE) {
            MENUITEMINFO info = {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_STATE;
            // The close button is disabled when the system menu lacks SC_CLOSE or has it grayed or
            // disabled.
            if (!::GetMenuItemInfo(m_hSysMenu, SC_CLOSE, FALSE, &info) ||
                (info.fState & (MFS_GRAYED | MFS_DISABLED)))
                pButton->m_nStyle |= TBBS_DISABLED;
        }
        const int iNew = InsertButton(pButton, iAt);
        if (iAt >= 0 && iNew >= 0)
            iAt = iNew + 1;
    }
    // Counts only the caption buttons. The system-menu button at index 0 is not included.
    m_nSystemButtonsNum = (int)commands.size();
}

void CKtvPMenuBar::SetMaximizeMode(BOOL bMax, CWnd* pWnd, BOOL bRecalcLayout)
{
    if (bMax == m_bMaximizeMode)
        return;

    if (!bMax) {
        // Kept so that RestoreMaximizeMode can give back the same count.
        m_nSystemButtonsNumSaved = m_nSystemButtonsNum;
        // m_bMaximizeMode is still set here, which GetSystemMenu needs in order to find the button
        // at index 0.
        if (GetSystemMenu() != nullptr)
            RemoveButton(0);
        for (int i = 0; i < m_nSystemButtonsNum; i++) {
            // Recomputed on each pass because the count shrinks, always stepping over the
            // customize button.
            const int iLast = GetCount() - 1 - (m_pCustomizeBtn != nullptr ? 1 : 0);
            if (iLast >= 0)
                RemoveButton(iLast);
        }
        m_nSystemButtonsNum = 0;
    } else if (pWnd != nullptr) {
        HMENU hSysMenu = ::GetSystemMenu(pWnd->GetSafeHwnd(), FALSE);
        // Without a valid system menu, no buttons are added, but the mode still becomes TRUE.
        m_hSysMenu = ::IsMenu(hSysMenu) ? hSysMenu : nullptr;
        if (m_hSysMenu != nullptr) {
            // The window's own small icon is used, or the class's small icon when the window has
            // none.
            m_hSysIcon = reinterpret_cast<HICON>(pWnd->SendMessage(WM_GETICON, ICON_SMALL, 0));
            if (m_hSysIcon == nullptr)
                m_hSysIcon = reinterpret_cast<HICON>(::GetClassLongPtr(pWnd->GetSafeHwnd(), GCLP_HICONSM));
            AddChildButtons(pWnd);
        }
    } else {
        // Asking for maximise mode without a window leaves the mode off.
        bMax = FALSE;
    }

    m_bMaximizeMode = bMax;
    if (bRecalcLayout && GetSafeHwnd() != nullptr) {
        AdjustLayout();
        if (!m_bExclusiveRow)
            AdjustSizeImmediate(TRUE);
    }
}

void CKtvPMenuBar::RestoreMaximizeMode(BOOL bRecalcLayout)
{
    // The buttons are rebuilt from the system menu and icon kept by the last SetMaximizeMode, not
    // read again. The mode becomes TRUE even when no child is active.
    if (m_bMaximizeMode)
        return;
    auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
    CMDIChildWnd* pChild = pMDIFrame != nullptr ? pMDIFrame->MDIGetActive() : nullptr;
    if (m_hSysMenu != nullptr && pChild != nullptr)
        AddChildButtons(pChild);
    m_bMaximizeMode = TRUE;
    m_nSystemButtonsNum = m_nSystemButtonsNumSaved;
    if (bRecalcLayout) {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->RecalcLayout(TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

CKtvPToolbarComboBoxButton* CKtvPMenuBar::GetHelpCombobox()
{
    if (m_nHelpComboID == 0)
        return nullptr;
    const int iIndex = CommandToIndex(m_nHelpComboID);
    // The combo is not returned when it sits at index 0.
    return iIndex > 0 ? DYNAMIC_DOWNCAST(CKtvPToolbarComboBoxButton, GetButton(iIndex)) : nullptr;
}

CKtvPToolbarSystemMenuButton* CKtvPMenuBar::GetSystemMenu() const
{
    // The system-menu button exists only in maximise mode, and only at index 0.
    if (!m_bMaximizeMode || GetCount() == 0)
        return nullptr;
    return DYNAMIC_DOWNCAST(CKtvPToolbarSystemMenuButton, GetButton(0));
}

BOOL CKtvPMenuBar::OnSendCommand(const CKtvPToolbarButton* pButton)
{
    auto* pCaptionButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButtonsButton, const_cast<CKtvPToolbarButton*>(pButton));
    // Returns FALSE for any button other than a caption button. Once a caption button is handled,
    // it returns TRUE even when nothing was sent.
    if (pCaptionButton == nullptr)
        return FALSE;
    const UINT uiCommand = pCaptionButton->m_uiSystemCommand;
    if (uiCommand != SC_MINIMIZE && uiCommand != SC_RESTORE && uiCommand != SC_CLOSE)
        return TRUE;
    auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, GetParentFrame());
    CMDIChildWnd* pChild = pMDIFrame != nullptr ? pMDIFrame->MDIGetActive() : nullptr;
    if (pChild == nullptr) {
        ::MessageBeep((UINT)-1);
        return TRUE;
    }
    // The active child gets the system command, so it minimises, restores or closes itself.
    pChild->SendMessage(WM_SYSCOMMAND, uiCommand);
    return TRUE;
}

void CKtvPMenuBar::DropDownMenuButton(int iIndex)
{
    CKtvPToolBar::DropDownMenuButton(iIndex);
    if (GetSafeHwnd() == nullptr)
        return;
    // Each drop-down restarts the 5-second show-all timer. Closing all menus clears show-all mode
    // instead.
    KillTimer(kShowAllTimer);
    if (GetDroppedDownMenu() != nullptr)
        SetTimer(kShowAllTimer, kShowAllDelayMs, nullptr);
    else
        m_bShowAllCommands = FALSE;
}

// --- keyboard ------------------------------------------------------------------------------------

BOOL CKtvPMenuBar::DropDownHotButton()
{
    // Only a menu button whose popup actually opened counts as dropped down. The Home key sent to
    // the new popup precedes marking the button as dropped.
    auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, GetButton(m_iHighlighted));
    if (pMenuButton != nullptr && pMenuButton->OnClick(this, TRUE) && pMenuButton->m_pPopupMenu != nullptr) {
        pMenuButton->m_pPopupMenu->SendMessage(WM_KEYDOWN, VK_HOME);
        SetDroppedMenuButton(pMenuButton);
        return TRUE;
    }
    return FALSE;
}

BOOL CKtvPMenuBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CKtvPToolBar::PreTranslateMessage(pMsg);
    // While a menu is dropped down, keys go to CKtvPBaseToolBar, skipping CKtvPToolBar's handling.
    if (GetDroppedDownMenu() != nullptr)
        return CKtvPBaseToolBar::PreTranslateMessage(pMsg);

    // Keyboard navigation covers only the ordinary buttons, never the caption buttons or the
    // customize button.
    const int nCount = GetCount() - m_nSystemButtonsNum - (m_pCustomizeBtn != nullptr ? 1 : 0);
    if (m_iHighlighted < 0 || m_iHighlighted >= nCount || nCount <= 0)
        return CKtvPToolBar::PreTranslateMessage(pMsg);

    switch (pMsg->wParam) {
    case VK_RETURN: {
        if (DropDownHotButton())
            return TRUE;
        CKtvPToolbarButton* pButton = GetButton(m_iHighlighted);
        // Only a real command ID is sent. Its use is counted toward the recently used menus.
        if (pButton->m_nID != 0 && pButton->m_nID != (UINT)-1) {
            CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuCommand);
            AddCommandUsage(pButton->m_nID);
            if (CWnd* pOwner = GetOwner())
                pOwner->PostMessage(WM_COMMAND, pButton->m_nID);
        }
        return TRUE;
    }
    case VK_DOWN:
        DropDownHotButton();
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT: {
        const int iOld = m_iHighlighted;
        // Wraps around at both ends. For example, with 5 buttons, Left at 0 goes to 4 and Right at
        // 4 goes to 0.
        m_iHighlighted = pMsg->wParam == VK_LEFT ? (iOld == 0 ? nCount - 1 : iOld - 1) : (iOld + 1) % nCount;
        InvalidateButton(iOld);
        InvalidateButton(m_iHighlighted);
        UpdateWindow();
        return CKtvPToolBar::PreTranslateMessage(pMsg);
    }
    case VK_ESCAPE:
        Deactivate();
        RestoreFocus();
        m_bShowAllCommands = FALSE;
        return CKtvPToolBar::PreTranslateMessage(pMsg);
    default:
        // Any other key is tried as a menu mnemonic first.
        if (TranslateChar((UINT)pMsg->wParam))
            return TRUE;
        return CKtvPToolBar::PreTranslateMessage(pMsg);
    }
}

// --- stored layouts ------------------------------------------------------------------------------

BOOL CKtvPMenuBar::BuildOriginalItems(UINT uiMenuResID)
{
    // The list is emptied on every call, even one that then returns FALSE.
    while (!m_OrigButtons.IsEmpty())
        delete static_cast<CKtvPToolbarButton*>(m_OrigButtons.RemoveHead());
    CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    // Original items are recorded only when the workspace uses resource smart update.
    if (pWorkspace == nullptr || !pWorkspace->IsResourceSmartUpdate())
        return FALSE;
    // The resource menu is loaded afresh, so the list holds each item's kind and command ID as
    // built. Texts are left empty, and the menu is destroyed once it has been read.
    HMENU hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(uiMenuResID));
    if (hMenu == nullptr)
        return FALSE;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++) {
        const UINT uiID = ::GetMenuItemID(hMenu, i);
        CKtvPToolbarButton* pButton = nullptr;
        if (uiID == 0) {
            pButton = new CKtvPToolbarButton;
            pButton->m_nStyle = TBBS_SEPARATOR;
        } else if (uiID == (UINT)-1) {
            pButton = new CKtvPToolbarMenuButton(0, ::GetSubMenu(hMenu, i), -1, _T(""));
        } else {
            pButton = new CKtvPToolbarButton(uiID, -1, _T(""));
        }
        m_OrigButtons.AddTail(pButton);
    }
    ::DestroyMenu(hMenu);
    return TRUE;
}

// Calls fn for each multi-document template that has a shared menu.
template <typename Fn>
static void ForEachTemplateMenu(Fn fn)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
        auto* pTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, pApp->GetNextDocTemplate(pos));
        if (pTemplate != nullptr && pTemplate->m_hMenuShared != nullptr)
            fn(pTemplate);
    }
}

BOOL CKtvPMenuBar::LoadMenuLayout(const CString& strPath, int nIndex, HMENU hMenu, UINT uiResId, UINT uiKeyId,
                                  BOOL bDefault)
{
    BuildOriginalItems(uiResId);
    // While the flag is set, a RestoreOriginalState called from inside the toolbar's load returns
    // at once.
    m_bLoadingLayout = TRUE;
    const BOOL bRead = CKtvPToolBar::LoadState(strPath, nIndex, uiKeyId);
    m_bLoadingLayout = FALSE;
    // A layout counts as loaded only when it was read, did not fall back, and its original items
    // match the resource.
    const BOOL bLoaded = bRead && !m_bStateFellBack && !IsOriginalItemsChanged();
    CWnd* pOwner = GetOwner();
    if (!bLoaded && pOwner != nullptr) {
        // A damaged or outdated layout: the menu is rebuilt from its resource and the owner told.
        m_hMenu = nullptr;
        CreateFromMenu(hMenu, bDefault, FALSE);
        // This extra message goes only for a default menu with no resource ID.
        if (bDefault && uiResId == 0)
            pOwner->SendMessage(0x366);
        pOwner->SendMessage(KTVM_RESETMENU, uiResId);
    }
    // Whatever set ended up in the bar is stored as this menu's set.
    g_SnapshotStore.SaveMenuBar(hMenu, this);
    return bLoaded;
}

BOOL CKtvPMenuBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT)
{
    const CString strPath = KtvGetRegPath(m_szDefaultSection, lpszProfileName);
    const BOOL bWasMax = m_bMaximizeMode;
    // Maximise mode goes off first, so the child's buttons are never loaded into or stored with a
    // menu's set.
    SetMaximizeMode(FALSE, nullptr, FALSE);
    HMENU hCurrent = m_hMenu;

    // Template menus are keyed by their resource ID and the default menu by 0, the same keys that
    // SaveState writes.
    if (m_bAutoDocMenus) {
        ForEachTemplateMenu([&](CMultiDocTemplate* pTemplate) {
            LoadMenuLayout(strPath, nIndex, pTemplate->m_hMenuShared, pTemplate->GetResourceID(),
                           pTemplate->GetResourceID(), FALSE);
        });
    }
    if (m_hDefaultMenu != nullptr)
        LoadMenuLayout(strPath, nIndex, m_hDefaultMenu, m_uiDefMenuResId, 0, TRUE);

    // Falls back to the default menu when no menu was shown before.
    m_hMenu = hCurrent != nullptr ? hCurrent : m_hDefaultMenu;
    const BOOL bLoaded = g_SnapshotStore.LoadMenuBar(m_hMenu, this);
    // When the stored set loaded, the frame layout is recalculated below, so RestoreMaximizeMode
    // skips its own recalculation.
    if (bWasMax)
        RestoreMaximizeMode(!bLoaded);
    if (bLoaded && GetSafeHwnd() != nullptr) {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->RecalcLayout(TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    AdjustLayout();
    RebuildAccelerationKeys();
    return TRUE;
}

BOOL CKtvPMenuBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT)
{
    const CString strPath = KtvGetRegPath(m_szDefaultSection, lpszProfileName);
    // The current set is stored first, so that its latest changes are what get written.
    g_SnapshotStore.SaveMenuBar(m_hMenu, this);
    const BOOL bWasMax = m_bMaximizeMode;
    SetMaximizeMode(FALSE, nullptr, FALSE);
    HMENU hCurrent = m_hMenu;

    if (m_bAutoDocMenus) {
        ForEachTemplateMenu([&](CMultiDocTemplate* pTemplate) {
            // Each stored set is put into the bar and written under its resource ID. The original
            // items are rebuilt for that resource before the write.
            if (g_SnapshotStore.LoadMenuBar(pTemplate->m_hMenuShared, this)) {
                BuildOriginalItems(pTemplate->GetResourceID());
                CKtvPToolBar::SaveState(strPath, nIndex, pTemplate->GetResourceID());
            }
        });
    }
    if (m_hDefaultMenu != nullptr && g_SnapshotStore.LoadMenuBar(m_hDefaultMenu, this)) {
        BuildOriginalItems(m_uiDefMenuResId);
        CKtvPToolBar::SaveState(strPath, nIndex, 0);
    }

    // The shown menu's set is loaded again after the loop has swapped sets through the bar.
    m_hMenu = hCurrent;
    const BOOL bLoaded = g_SnapshotStore.LoadMenuBar(m_hMenu, this);
    if (bWasMax)
        RestoreMaximizeMode(!bLoaded);
    AdjustSizeImmediate(TRUE);
    if (bLoaded && GetSafeHwnd() != nullptr) {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->RecalcLayout(TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    AdjustLayout();
    return TRUE;
}

void CKtvPMenuBar::ResetAllImages()
{
    g_SnapshotStore.SaveMenuBar(m_hMenu, this);
    // Each menu's set is loaded, has its images reset, and is stored again. Menus without a stored
    // set are skipped.
    auto resetOne = [this](HMENU hMenu) {
        if (g_SnapshotStore.LoadMenuBar(hMenu, this)) {
            CKtvPToolBar::ResetAllImages();
            g_SnapshotStore.SaveMenuBar(hMenu, this);
        }
    };
    ForEachTemplateMenu([&](CMultiDocTemplate* pTemplate) { resetOne(pTemplate->m_hMenuShared); });
    if (m_hDefaultMenu != nullptr)
        resetOne(m_hDefaultMenu);
    // Finally the current menu's set is shown again.
    if (g_SnapshotStore.LoadMenuBar(m_hMenu, this) && GetSafeHwnd() != nullptr) {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->RecalcLayout(TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

BOOL CKtvPMenuBar::RestoreOriginalState()
{
    if (m_bLoadingLayout)
        return FALSE;   // the layout being read is rebuilt from its menu by the load itself
    g_SnapshotStore.SaveMenuBar(m_hMenu, this);
    // The customize button is copied because rebuilding the menus removes every button. The copy
    // is added back at the end.
    CCustomizeButton* pCustomizeCopy = nullptr;
    if (m_pCustomizeBtn != nullptr) {
        pCustomizeCopy = new CCustomizeButton;
        pCustomizeCopy->CopyFrom(*m_pCustomizeBtn);
    }
    if (g_pTearOffMenuManager != nullptr)
        g_pTearOffMenuManager->Reset(nullptr);
    const BOOL bWasMax = m_bMaximizeMode;
    // Maximise mode goes off with a layout recalculation before the menus are rebuilt.
    SetMaximizeMode(FALSE, nullptr, TRUE);

    auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
    CMDIChildWnd* pActiveChild = pMDIFrame != nullptr ? pMDIFrame->MDIGetActive() : nullptr;
    CDocTemplate* pActiveTemplate = nullptr;
    if (pActiveChild != nullptr && pActiveChild->GetActiveDocument() != nullptr)
        pActiveTemplate = pActiveChild->GetActiveDocument()->GetDocTemplate();

    HMENU hShow = nullptr;
    // Each template gets a fresh menu from its resource, and its old menu is dropped from the
    // store and destroyed. The active document's template decides which menu is shown.
    ForEachTemplateMenu([&](CMultiDocTemplate* pTemplate) {
        HMENU hOld = pTemplate->m_hMenuShared;
        HMENU hNew = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(pTemplate->GetResourceID()));
        if (hNew == nullptr)
            return;
        pTemplate->m_hMenuShared = hNew;
        CreateFromMenu(hNew, FALSE, FALSE);
        g_SnapshotStore.SaveMenuBar(hNew, this);
        if (pTemplate == pActiveTemplate)
            hShow = hNew;
        g_SnapshotStore.RemoveMenu(hOld);
        ::DestroyMenu(hOld);
    });

    // The default menu is reloaded the same way. It is shown when no active template supplied a
    // menu.
    if (m_uiDefMenuResId != 0) {
        HMENU hOld = m_hDefaultMenu;
        HMENU hNew = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(m_uiDefMenuResId));
        if (hNew != nullptr) {
            m_hDefaultMenu = hNew;
            OnDefaultMenuLoaded(hNew);
            CreateFromMenu(hNew, TRUE, FALSE);
            g_SnapshotStore.SaveMenuBar(hNew, this);
            if (hShow == nullptr)
                hShow = hNew;
            // Only a frame that held the old menu gets the new one. A frame
            // whose menu bar alone shows its menu holds none: given one, the
            // last window closed would set it again and take the maximised
            // window's buttons off the bar at once, before the layout is saved.
            auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pParentWnd);
            if (pFrame != nullptr && pFrame->m_hMenuDefault == hOld)
                pFrame->m_hMenuDefault = hNew;
            if (CKtvPFrameHooks* pHooks = KtvGetFrameHooks(m_pParentWnd)) {
                // The frame's own record of the default menu is updated only for an MDI frame.
                if (CKtvPFrameImpl* pImpl = pHooks->GetFrameImpl(); pImpl != nullptr && pMDIFrame != nullptr)
                    pImpl->m_hDefaultMenu = hNew;
            }
            // The old default menu is destroyed only when it differs from the new one.
            if (hOld != nullptr && hOld != hNew) {
                g_SnapshotStore.RemoveMenu(hOld);
                ::DestroyMenu(hOld);
            }
        }
    }

    // The chosen menu's set becomes the bar's set.
    if (hShow != nullptr && g_SnapshotStore.LoadMenuBar(hShow, this)) {
        m_hMenu = hShow;
        // Without a maximised child, the layout is recalculated here; otherwise
        // RestoreMaximizeMode(TRUE) does it.
        if (!bWasMax && GetParentFrame() != nullptr) {
            GetParentFrame()->RecalcLayout(TRUE);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
    }
    // The MDI frame is told the bar's current menu.
    if (pMDIFrame != nullptr)
        pMDIFrame->OnUpdateFrameMenu(m_hMenu);
    if (bWasMax)
        RestoreMaximizeMode(TRUE);
    // The customization menu page selects the active template, or none when no document is active.
    if (m_pMenuPage != nullptr)
        m_pMenuPage->SelectMenu(DYNAMIC_DOWNCAST(CMultiDocTemplate, pActiveTemplate));

    if (pCustomizeCopy != nullptr) {
        // The customize button is tracked again only if its copy was inserted.
        const int iIndex = InsertButton(pCustomizeCopy);
        if (iIndex >= 0)
            m_pCustomizeBtn = pCustomizeCopy;
    }
    AdjustLayout();
    AdjustSizeImmediate(TRUE);
    return TRUE;
}

// --- messages ------------------------------------------------------------------------------------

int CKtvPMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CWnd* pFrameWnd = m_pParentWnd;
    // The frame hooks are looked up through m_pParentWnd and then through the parent frame, so the
    // frame's implementation knows this bar as its menu bar.
    CKtvPFrameHooks* pHooks = KtvGetFrameHooks(pFrameWnd);
    if (pHooks == nullptr)
        pHooks = KtvGetFrameHooks(GetParentFrame());
    if (pHooks != nullptr && pHooks->GetFrameImpl() != nullptr)
        pHooks->GetFrameImpl()->SetMenuBar(this);

    CString strName;
    strName.LoadString(IDS_KTVP_MENU_BAR);
    SetWindowText(strName);
    // CBRS_HIDE_INPLACE hides the bar during in-place activation.
    SetBarStyle(GetBarStyle() | CBRS_HIDE_INPLACE);
    // The caption-button size is needed before any maximised child's buttons are laid out.
    CalcSysButtonSize();
    return 0;
}

void CKtvPMenuBar::OnLButtonDown(UINT nFlags, CPoint point) { CKtvPToolBar::OnLButtonDown(nFlags, point); }

void CKtvPMenuBar::OnSetFocus(CWnd* pOldWnd)
{
    CKtvPToolBar::OnSetFocus(pOldWnd);
    // While a menu is dropped down, no highlight or status change is made.
    if (GetDroppedDownMenu() != nullptr)
        return;
    if (CWnd* pOwner = GetOwner())
        pOwner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // Gaining focus highlights the first menu item, skipping the system-menu button.
    if (m_iHighlighted < 0) {
        const int iFirst = GetSystemMenu() != nullptr ? 1 : 0;
        if (iFirst < GetCount()) {
            m_iHighlighted = iFirst;
            InvalidateButton(iFirst);
            UpdateWindow();
        }
    }
}

void CKtvPMenuBar::OnTimer(UINT_PTR nIDEvent)
{
    // All items are shown only if the menu is still dropped down, the cursor still rests on its
    // button, and not all items are shown yet. The timer is killed either way, so it fires once.
    if (nIDEvent == kShowAllTimer) {
        int iDropped = -1;
        CKtvPToolbarMenuButton* pDropped = GetDroppedDownMenu(&iDropped);
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        ScreenToClient(&ptCursor);
        if (pDropped != nullptr && pDropped->m_rect.PtInRect(ptCursor) && pDropped->m_pPopupMenu != nullptr &&
            !pDropped->m_pPopupMenu->GetMenuBar()->m_bAllCommandsShown)
            pDropped->m_pPopupMenu->ShowAllItems();
        KillTimer(kShowAllTimer);
    }
    CKtvPToolBar::OnTimer(nIDEvent);
}

void CKtvPMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CKtvPToolBar::OnLButtonDblClk(nFlags, point);
    const int iHit = HitTest(point);
    CKtvPToolbarButton* pButton = GetButton(iHit);
    // A double-click reopens a menu with all its commands only when recently used menus are on,
    // enough usage has been gathered, show-all is not already on, and the bar is not being
    // customised. The system-menu button never does this.
    if (pButton == nullptr || pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarSystemMenuButton)) ||
        m_bShowAllCommands || !m_bRecentlyUsedMenus || !m_UsageCount.HasEnoughInformation() || m_bCustomizeMode)
        return;
    auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pButton);
    if (pMenuButton == nullptr)
        return;
    m_bShowAllCommands = TRUE;
    // The open popup is cancelled first, so the menu reopens with show-all in effect.
    pMenuButton->OnCancelMode();
    if (!(pMenuButton->m_nStyle & TBBS_DISABLED) && pMenuButton->OnClick(this, FALSE)) {
        SetDroppedMenuButton(pMenuButton);
        InvalidateButton(iHit);
        UpdateWindow();
    }
}

void CKtvPMenuBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CKtvPToolBar::OnSettingChange(uFlags, lpszSection);
    // Caption-button metrics may have changed, so the size is recomputed and the bar repainted.
    CalcSysButtonSize();
    Invalidate();
    UpdateWindow();
}
