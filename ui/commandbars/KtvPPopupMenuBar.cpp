/*
 * Turns an HMENU into a bar of menu-button items that sits inside a CKtvPPopupMenu. It lays the
 * items out in one or more columns, moves the highlight from the keyboard, matches mnemonics,
 * opens and closes sub-menus after a delay, and sends the chosen command on. Data flows one way:
 * ImportFromMenu fills the buttons, CalcMaxButtonSize stores each column's right edge in
 * m_arColumns, and AdjustLocations places the items from those edges. Two timers drive the
 * sub-menus, each paired with a pending-button pointer (m_pDelayedPopupMenuButton to open,
 * m_pDelayedClosePopupMenuButton to close); a timer and its pointer are set and cleared together.
 * InvokeMenuCommand ends by destroying the popup, so code after that call must not touch the bar.
 */
#include "ui/commandbars/KtvPPopupMenuBar.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/kernel/Locale.h"
#include "platform/win32/menu/winmenu.h"
#include "resources/resource.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPContextMenuManager.h"
#include "ui/commandbars/KtvPCustomizeMenuButton.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPTearOffManager.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPKeyboardManager.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvPVisualManager.h"

IMPLEMENT_SERIAL(CKtvPPopupMenuBar, CKtvPToolBar, 1)

int CKtvPPopupMenuBar::m_nMenuShowDelay = -1;
// Set by InvokeMenuCommand to the chosen item's index, or -1 when the choice came without an item
// (a hidden item's mnemonic).
int CKtvPPopupMenuBar::m_nLastCommandIndex = -1;

BEGIN_MESSAGE_MAP(CKtvPPopupMenuBar, CKtvPToolBar)
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND(ID_KTVP_TOOLBAR_TEXT, OnToolbarText)
    ON_COMMAND(ID_KTVP_TOOLBAR_IMAGE_AND_TEXT, OnToolbarImageAndText)
END_MESSAGE_MAP()

namespace {

// The id given to every item that opens a sub-menu. OnSendCommand refuses to send it, and
// HighlightItem shows the idle prompt for it.
constexpr UINT kSubMenuId = (UINT)-1;
constexpr UINT kBreakStyle = KTVP_TBBS_BREAK;
// Height in pixels of a separator row, used both when measuring (CalcMaxButtonSize) and when
// placing (AdjustLocations).
constexpr int kSeparatorHeight = 8;
constexpr UINT_PTR kOpenTimer = 1;
constexpr UINT_PTR kCloseTimer = 2;
// Show delays in milliseconds. The first is used when the system setting is absent; the second
// caps whatever the setting holds.
constexpr int kDefaultMenuShowDelay = 500;
constexpr int kMaxMenuShowDelay = 5000;

BOOL IsSeparator(const CKtvPToolbarButton* pButton) { return pButton->m_nStyle & TBBS_SEPARATOR; }

// The mnemonic of a label: the character after a lone '&', upper-cased; 0 without one.
UINT MnemonicOf(const CString& strLabel)
{
    // The loop stops one character short of the end, so a trailing '&' gives no mnemonic. For
    // "Save &As", i = 5 and the character at 6, 'A', is returned. For "A&&B" the pair is skipped
    // and 0 is returned.
    for (int i = 0; i + 1 < strLabel.GetLength(); i++) {
        if (strLabel[i] != _T('&'))
            continue;
        if (strLabel[i + 1] == _T('&')) {
            i++;   // "&&" is a plain ampersand
            continue;
        }
        return CKtvPToolBar::MnemonicCharAt(strLabel, i + 1);
    }
    return 0;
}

// The range is inclusive at both ends. Without a tools manager, no id counts as a tool command.
BOOL IsUserToolCommand(UINT uiID)
{
    return g_pUserToolsManager != nullptr && uiID >= g_pUserToolsManager->GetFirstCmdId() &&
           uiID <= g_pUserToolsManager->GetLastCmdId();
}

// Null when the bar is null or its parent window is not a popup menu, such as a bar not yet
// created or parented elsewhere.
CKtvPPopupMenu* PopupOf(const CWnd* pBar)
{
    return pBar != nullptr ? DYNAMIC_DOWNCAST(CKtvPPopupMenu, pBar->GetParent()) : nullptr;
}

// A global override frame, when set, wins over the window's own top-level frame.
CFrameWnd* TopFrameOfBar(CWnd* pWnd)
{
    if (g_pKtvTopLevelFrameOverride != nullptr)
        return g_pKtvTopLevelFrameOverride;
    return pWnd != nullptr ? pWnd->GetTopLevelFrame() : nullptr;
}

}  // namespace

// The bar starts in menu mode so the base toolbar treats it as a menu.
CKtvPPopupMenuBar::CKtvPPopupMenuBar() : m_HiddenItemsAccel(10) { m_bMenuMode = TRUE; }

CKtvPPopupMenuBar::~CKtvPPopupMenuBar()
{
    m_arColumns.RemoveAll();
    m_HiddenItemsAccel.RemoveAll();
}

// --- items ---------------------------------------------------------------------------------------

BOOL CKtvPPopupMenuBar::ImportFromMenu(HMENU hMenu, BOOL bShowAllCommands)
{
    // The bar is emptied and the hidden-item state reset before the null check, so a null menu
    // leaves an empty bar with every command counted as shown.
    RemoveAllButtons();
    m_bAllCommandsShown = TRUE;
    m_HiddenItemsAccel.RemoveAll();
    if (hMenu == nullptr)
        return FALSE;

    CKtvPPopupMenu* pPopup = PopupOf(this);
    // Owner precedence, from lowest to highest: the top-level override, the bar's top-level frame,
    // the application's main window, then the popup's message window. The last one found wins.
    CWnd* pOwner = g_pKtvTopLevelFrameOverride;
    if (pOwner == nullptr && GetSafeHwnd() != nullptr)
        pOwner = GetTopLevelFrame();
    if (pOwner == nullptr && AfxGetApp() != nullptr)
        pOwner = AfxGetApp()->m_pMainWnd;
    if (CWnd* pWndMessage = pPopup != nullptr ? pPopup->GetMessageWnd() : nullptr)
        pOwner = pWndMessage;

    // While the mouse-help hook is set, a sub-menu shows every item and hides none of its rarely
    // used ones.
    if (CKtvPToolBar::m_hookMouseHelp != nullptr && pPopup != nullptr && pPopup->GetParentPopupMenu() != nullptr)
        bShowAllCommands = TRUE;

    // The owner gets WM_INITMENUPOPUP before any item is read, so it can enable, check or change
    // the menu first. The low word of the scroll offset goes in lParam.
    if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr)
        pOwner->SendMessage(WM_INITMENUPOPUP, (WPARAM)hMenu, MAKELPARAM(LOWORD(m_iScrollOffset), 0));

    const int nCount = ::GetMenuItemCount(hMenu);
    int nColumns = 1;
    if (m_bPaletteMode) {
        // Enough columns for every item: rounding down would leave a row short.
        const int nRows = m_nPaletteRows > 0 ? m_nPaletteRows : 1;
        // With 10 items and 3 rows, (10 + 2) / 3 gives 4 columns. Plain division would give 3
        // columns, which holds only 9 items.
        nColumns = std::max(1, (nCount + nRows - 1) / nRows);
    }

    // Items may be hidden only on a recently-used menu with enough usage data. Track mode,
    // palettes and both show-all switches turn hiding off.
    const BOOL bMayHide = !m_bTrackMode && !bShowAllCommands && !CKtvPMenuBar::m_bShowAllCommands &&
                          CKtvPMenuBar::m_bRecentlyUsedMenus && CKtvPToolBar::m_UsageCount.HasEnoughInformation() &&
                          !m_bPaletteMode;

    BOOL bNothingAdded = TRUE;
    BOOL bLastWasSeparator = FALSE;
    for (int i = 0; i < nCount; i++) {
        CString strText = KtvMenuItemText(hMenu, i);
        MENUITEMINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
        ::GetMenuItemInfo(hMenu, (UINT)i, TRUE, &info);
        const UINT uiState = ::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION);

        if (info.fType & MFT_SEPARATOR) {
            // Separators are dropped at the top, right after another separator, in the last
            // position, and in palettes. Hidden items count as content here, so a separator after
            // one is kept.
            if (!bNothingAdded && !bLastWasSeparator && i != nCount - 1 && !m_bPaletteMode) {
                InsertSeparator();
                bLastWasSeparator = TRUE;
                bNothingAdded = FALSE;
            }
            continue;
        }

        UINT uiID = info.wID;
        HMENU hSubMenu = nullptr;
        UINT uiTearOffId = 0;
        if (info.hSubMenu != nullptr) {
            // Sub-menu items all share kSubMenuId. Their real content is the HMENU kept on the
            // button, and a tear-off id is read from the label only when a tear-off manager
            // exists.
            uiID = kSubMenuId;
            hSubMenu = info.hSubMenu;
            if (g_pTearOffMenuManager != nullptr)
                uiTearOffId = CKtvPTearOffManager::Parse(strText);
        }

        // A rarely used item is left out of the bar. Unless it is a non-permitted command, the bar
        // is marked as not showing everything and its mnemonic is kept, so OnMnemonic can still
        // invoke it by letter. A non-permitted item is simply dropped.
        if (bMayHide && CKtvPToolBar::IsCommandRarelyUsed(uiID)) {
            if (CKtvPToolBar::m_NonPermittedCommands.Find(uiID) == nullptr) {
                m_bAllCommandsShown = FALSE;
                if (const UINT uiKey = MnemonicOf(strText))
                    m_HiddenItemsAccel[uiKey] = uiID;
            }
            bNothingAdded = FALSE;
            bLastWasSeparator = FALSE;
            continue;
        }

        int iIndex = -1;
        if (m_bPaletteMode) {
            CKtvPToolbarButton item(uiID, GetCmdImage(uiID, FALSE), strText, FALSE, FALSE);
            // The item that ends a row carries the break. With 4 columns, items 3, 7, 11 and so on
            // close their rows.
            item.m_bRowBreak = i > 0 && (i + 1) % nColumns == 0;
            iIndex = InsertButtonCopy(item);
        } else {
            // Menu items start as text only and show their image only when the command has one. An
            // item with no command image is flagged as having a user image.
            CKtvPToolbarMenuButton item(uiID, hSubMenu, -1, strText, FALSE);
            item.m_bTextShown = TRUE;
            item.m_bImageShown = FALSE;
            if (GetCmdImage(uiID, FALSE) < 0)
                item.m_bUserImage = TRUE;
            iIndex = InsertButtonCopy(item);
        }

        if (CKtvPToolbarButton* pButton = iIndex >= 0 ? GetButton(iIndex) : nullptr) {
            pButton->m_bImageShown = pButton->GetImage() >= 0;
            // Grey or disabled items become disabled buttons, except user-tool commands, which
            // stay enabled whatever the menu says.
            if ((uiState & (MF_GRAYED | MF_DISABLED)) && !IsUserToolCommand(uiID))
                pButton->m_nStyle |= TBBS_DISABLED;
            if (auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pButton))
                pMenuButton->SetTearOffMenu(uiTearOffId);
            if (uiState & MF_CHECKED)
                pButton->m_nStyle |= TBBS_CHECKED;
            // A menu break starts a new column; CalcMaxButtonSize and AdjustLocations both read
            // this style.
            if (info.fType & MFT_MENUBREAK)
                pButton->m_nStyle |= kBreakStyle;
        }
        bNothingAdded = FALSE;
        bLastWasSeparator = FALSE;
    }

    // The default item is looked up by command, not position, and disabled items count. The bold
    // font in CalcMaxButtonSize follows from it.
    m_uiDefaultItem = ::GetMenuDefaultItem(hMenu, FALSE, GMDI_USEDISABLED);
    return TRUE;
}

HMENU CKtvPPopupMenuBar::ExportToMenu() const
{
    // Builds a new menu from the current items and hands its handle to the caller. A null return
    // means the menu could not be created.
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;

    for (int i = 0; i < GetCount(); i++) {
        CKtvPToolbarButton* pButton = GetButton(i);
        // Only separators and menu buttons are written. Any other button, such as a palette's
        // plain buttons, is skipped.
        if (IsSeparator(pButton)) {
            ::AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pButton);
        if (pMenuButton == nullptr)
            continue;
        // A non-null handle from the button makes the entry a popup. Otherwise the entry is a
        // command with the button's id.
        HMENU hSub = pMenuButton->CreateMenu();
        if (hSub != nullptr) {
            CString strText = pMenuButton->m_strText;
            // The tear-off id goes back into the label, the reverse of the Parse done on import.
            if (pMenuButton->m_uiTearOffId != 0 && g_pTearOffMenuManager != nullptr)
                CKtvPTearOffManager::Build(pMenuButton->m_uiTearOffId, strText);
            const UINT uiFlags = MF_POPUP | ((pButton->m_nStyle & kBreakStyle) ? MF_MENUBREAK : 0);
            ::AppendMenu(hMenu, uiFlags, (UINT_PTR)hSub, strText);
        } else {
            // Command items keep their column break too, so a round trip keeps the layout.
            const UINT uiFlags = MF_STRING | ((pButton->m_nStyle & kBreakStyle) ? MF_MENUBREAK : 0);
            ::AppendMenu(hMenu, uiFlags, pButton->m_nID, pButton->m_strText);
        }
    }
    ::SetMenuDefaultItem(hMenu, m_uiDefaultItem, FALSE);
    return hMenu;
}

// --- layout --------------------------------------------------------------------------------------

namespace {

// Image size plus 2 in each direction, with the height raised to the text height if that is
// taller. A 16x16 image with 20-pixel text gives 18x20.
CSize DefaultItemSize()
{
    const CSize sizeImage = CKtvPToolBar::GetMenuImageSize();
    return CSize(sizeImage.cx + 2, std::max(sizeImage.cy + 2, globalData.m_nTextHeight));
}

// A client DC with the regular menu font selected for its lifetime; the old font is restored on
// destruction. It is built on the bar, or on no window when the bar has no handle yet, so items
// can be measured before the window exists.
class MenuFontDC {
public:
    explicit MenuFontDC(CWnd* pWnd) : m_dc(pWnd) { m_pOldFont = m_dc.SelectObject(&globalData.fontRegular); }
    ~MenuFontDC() { m_dc.SelectObject(m_pOldFont); }
    CDC* operator->() { return &m_dc; }
    CDC* Get() { return &m_dc; }

private:
    CClientDC m_dc;
    CFont* m_pOldFont;
};

}  // namespace

CSize CKtvPPopupMenuBar::GetCurrentMenuImageSize() const
{
    // While the related toolbar is locked, its locked image size is used instead of the general
    // menu image size.
    if (m_pRelatedToolBar != nullptr && m_pRelatedToolBar->m_bLocked)
        return m_pRelatedToolBar->m_sizeImageLocked;
    return GetMenuImageSize();
}

CSize CKtvPPopupMenuBar::CalcMaxButtonSize(BOOL /*bVertical*/)
{
    // A palette is laid out in rows whatever the orientation asked for, so it
    // is measured the same way: the window must hold the whole grid.
    if (m_bPaletteMode)
        return CKtvPToolBar::CalcMaxButtonSize(FALSE);

    // Each entry of m_arColumns is the right edge of one column; the last entry is the total
    // width. With two columns 100 and 80 wide, the break stores 101, and the end stores 101 + 80 +
    // 2 = 183.
    MenuFontDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    m_arColumns.RemoveAll();
    // An empty bar still gets a 52x22 window to draw in.
    if (GetCount() == 0)
        return CSize(52, 22);

    const CSize sizeDefault = DefaultItemSize();
    int nColumnWidth = 0, nColumnHeight = 0, nTallest = 0, nRightEdge = 0;
    for (int i = 0; i < GetCount(); i++) {
        CKtvPToolbarButton* pButton = GetButton(i);
        // A break counts only once the column has both width and height, so a break on the first
        // item, or after only separators, starts no empty column. Customize mode always stays in
        // one column.
        if ((pButton->m_nStyle & kBreakStyle) && !m_bCustomizeMode && nColumnWidth > 0 && nColumnHeight > 0) {
            nTallest = std::max(nTallest, nColumnHeight);
            nRightEdge += nColumnWidth + 1;
            m_arColumns.Add(nRightEdge);
            nColumnWidth = 0;
            nColumnHeight = 0;
        }
        if (IsSeparator(pButton)) {
            nColumnHeight += kSeparatorHeight;
            continue;
        }
        CFont* pOld = nullptr;
        // The default item is measured in bold, because that is how it is drawn; otherwise its
        // text could be clipped.
        if (m_uiDefaultItem != 0 && pButton->m_nID == m_uiDefaultItem)
            pOld = dc->SelectObject(&globalData.fontBold);
        CSize size = pButton->OnCalculateSize(dc.Get(), sizeDefault, TRUE);
        if (pOld != nullptr)
            dc->SelectObject(pOld);
        // Text with a tab (an accelerator column) gets 10 extra pixels, keeping the label and
        // shortcut apart.
        if (pButton->m_strText.Find(_T('\t')) > 0)
            size.cx += 10;
        // An item is flagged as not showing its whole text when it is wider than the width limit
        // less 2.
        pButton->m_bWholeText = !(m_nMaxMenuWidth > 0 && m_nMaxMenuWidth - 2 < size.cx);
        nColumnWidth = std::max(nColumnWidth, size.cx);
        nColumnHeight += size.cy;
    }
    nTallest = std::max(nTallest, nColumnHeight);

    int nWidth = nRightEdge + nColumnWidth + 2;
    // The width limit caps only the total width, not the earlier column edges already stored.
    if (m_nMaxMenuWidth > 0 && m_nMaxMenuWidth < nWidth)
        nWidth = m_nMaxMenuWidth;
    m_arColumns.Add(nWidth);
    return CSize(nWidth, nTallest + 2);
}

// Lays the items out top to bottom from the column edges that CalcMaxButtonSize stored. A palette
// uses the plain toolbar layout instead.
void CKtvPPopupMenuBar::AdjustLocations()
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_bPaletteMode) {
        CKtvPToolBar::AdjustLocations();
        UpdateTooltips();
        return;
    }
    if (m_xSeparatorOffsetLeft == 0)
        CKtvPToolbarMenuButton::GetMenuItemOffsets(m_xSeparatorOffsetLeft, m_xSeparatorOffsetRight);

    MenuFontDC dc(this);
    CRect rectClient;
    GetClientRect(rectClient);
    const CSize sizeDefault = DefaultItemSize();

    // Scrolling shifts every item up by whole rows. With 20-pixel rows and an offset of 2, the
    // first item starts at top - 39, and items above the client area are simply out of view.
    const int y0 = rectClient.top - GetRowHeight() * m_iScrollOffset + 1;
    int iColumn = 0;
    int xLeft = rectClient.left;
    // Customize mode, or a bar not yet measured, uses one column as wide as the client.
    int xRight = (m_arColumns.GetSize() == 0 || m_bCustomizeMode) ? rectClient.Width() : m_arColumns[0];
    int y = y0;
    for (int i = 0; i < GetCount(); i++) {
        CKtvPToolbarButton* pButton = GetButton(i);
        // Moves to the next column only if the current one already holds an item and another
        // stored edge exists. A break with no edge left stays in the last column.
        if ((pButton->m_nStyle & kBreakStyle) && y != y0 && !m_bCustomizeMode &&
            iColumn + 1 < m_arColumns.GetSize()) {
            iColumn++;
            xLeft = xRight + 1;
            xRight = m_arColumns[iColumn];
            y = y0;
        }
        CRect rect;
        if (IsSeparator(pButton)) {
            rect = CRect(xLeft + m_xSeparatorOffsetLeft, y, xRight - m_xSeparatorOffsetRight, y + kSeparatorHeight);
        } else {
            const CSize size = pButton->OnCalculateSize(dc.Get(), sizeDefault, TRUE);
            rect = CRect(xLeft, y, xRight, y + size.cy);
        }
        // OnMove runs only for items whose rectangle really changed.
        if (rect != pButton->m_rect) {
            pButton->m_rect = rect;
            pButton->OnMove();
        }
        y = rect.bottom;
    }

    // Item letters follow the items as they are now laid out.
    RebuildAccelerationKeys();
    UpdateTooltips();
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    ScreenToClient(&ptCursor);
    // If the pointer already rests on an item once the menu is laid out, releasing the button will
    // not choose it until the pointer moves (OnMouseMove sets the flag again).
    if (HitTest(ptCursor) >= 0)
        m_bReleaseSelects = FALSE;
}

void CKtvPPopupMenuBar::AdjustLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    AdjustLocations();
    Invalidate();
    UpdateWindow();
    // In customize mode the items can change, so the popup frame is resized around the new layout.
    if (m_bCustomizeMode) {
        if (CKtvPPopupMenu* pPopup = PopupOf(this))
            pPopup->RecalcLayout(FALSE);
    }
}

void CKtvPPopupMenuBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    CKtvPToolbarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || pButton->m_nStyle == nStyle)
        return;
    const UINT nOldStyle = pButton->m_nStyle;
    pButton->m_nStyle = nStyle;
    // A button that stays pressed needs no repaint.
    if ((nOldStyle & TBBS_PRESSED) && (nStyle & TBBS_PRESSED))
        return;

    auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pButton);
    // A check toggled on a menu item repaints only its image area, grown by 4 pixels. A change of
    // nothing but the checkbox bit repaints nothing.
    if (pMenuButton != nullptr && ((nOldStyle ^ nStyle) & TBBS_CHECKED)) {
        CRect rectImage;
        pMenuButton->GetImageRect(rectImage);
        rectImage.InflateRect(4, 4);
        InvalidateRect(rectImage);
        UpdateWindow();
    } else if ((nOldStyle ^ nStyle) != TBBS_CHECKBOX) {
        InvalidateButton(nIndex);
    }
}

// This bar turns down every character here; mnemonics are read in OnKey and TranslateTypedChar.
BOOL CKtvPPopupMenuBar::TranslateChar(UINT) { return FALSE; }

void CKtvPPopupMenuBar::AdjustSizeImmediate(BOOL) {}

// The toolbar the menu dropped from gets the first chance to supply the text; the base toolbar's
// rule applies only if it declines.
BOOL CKtvPPopupMenuBar::SetDefaultButtonText(CKtvPToolbarButton* pButton)
{
    CKtvPPopupMenu* pPopup = PopupOf(this);
    CKtvPToolBar* pParentBar = pPopup != nullptr ? pPopup->GetParentToolBar() : nullptr;
    if (pParentBar != nullptr && pParentBar->SetDefaultButtonText(pButton))
        return TRUE;
    return CKtvPToolBar::SetDefaultButtonText(pButton);
}

// Shades runs of rarely used items. Only a popup opened from a parent button does this, and never
// in customize or palette mode.
void CKtvPPopupMenuBar::OnAfterFillBackground(CDC* pDC)
{
    CKtvPPopupMenu* pPopup = PopupOf(this);
    if (m_bCustomizeMode || !CKtvPMenuBar::m_bRecentlyUsedMenus || m_bPaletteMode || pPopup == nullptr ||
        pPopup->m_pParentButton == nullptr)
        return;

    CRect rectRun;
    BOOL bInRun = FALSE;
    for (int i = 0; i < GetCount(); i++) {
        CKtvPToolbarButton* pButton = GetButton(i);
        const BOOL bRare = !IsSeparator(pButton) && CKtvPToolBar::IsCommandRarelyUsed(pButton->m_nID);
        BOOL bContinues = bRare;
        // A separator joins a run only when a run is open and the next item is also rarely used.
        // Rare items 2 and 3, a separator at 4, and rare item 5 make one run.
        if (!bRare && IsSeparator(pButton) && i + 1 < GetCount()) {
            CKtvPToolbarButton* pNext = GetButton(i + 1);
            bContinues = bInRun && !IsSeparator(pNext) && CKtvPToolBar::IsCommandRarelyUsed(pNext->m_nID);
        }
        if (bContinues) {
            if (!bInRun) {
                rectRun = pButton->m_rect;
                bInRun = TRUE;
            }
            rectRun.bottom = pButton->m_rect.bottom;
            continue;
        }
        if (bInRun) {
            // The run ends at the top of the first item that is not part of it, so the shading
            // never covers that item.
            rectRun.bottom = pButton->m_rect.top;
            CKtvPVisualManager::GetInstance()->OnHighlightRarelyUsedMenuItems(pDC, rectRun);
            bInRun = FALSE;
        }
    }
    if (bInRun)
        CKtvPVisualManager::GetInstance()->OnHighlightRarelyUsedMenuItems(pDC, rectRun);
}

void CKtvPPopupMenuBar::DrawSeparator(CDC* pDC, const CRect& rect, BOOL)
{
    CKtvPVisualManager::GetInstance()->OnDrawSeparator(pDC, this, rect, FALSE);
}

// In customize mode, finds the index where a dragged item would be inserted, and a 6-pixel strip
// marking the gap. For items spanning 0–20 and 20–40 with y = 35, the press is in the second
// item's lower half, giving index 2 and a strip from 37 to 43.
int CKtvPPopupMenuBar::FindDropIndex(const CPoint point, CRect& rectDrag) const
{
    if (m_bPaletteMode)
        return -1;
    CRect rectClient;
    GetClientRect(rectClient);
    rectDrag = rectClient;
    if (GetCount() == 0) {
        // An empty bar takes the drop at index 0, with the strip along the top edge.
        rectDrag.bottom = rectDrag.top + 6;
        return 0;
    }

    const int y = std::max(0, (int)point.y);
    int iIndex = 0;
    int yEdge = rectClient.bottom - 6;
    BOOL bFound = FALSE;
    for (int i = 0; i < GetCount(); i++) {
        const CRect& rect = GetButton(i)->m_rect;
        if (rect.bottom < y) {
            iIndex = i + 1;
            continue;
        }
        rectDrag.left = rect.left;
        rectDrag.right = rect.right;
        if (y >= rect.top && rect.bottom - y < y - rect.top) {
            yEdge = rect.bottom;
            iIndex = i + 1;
        } else {
            yEdge = rect.top;
            iIndex = i;
        }
        bFound = TRUE;
        break;
    }
    // A point below every item inserts at the end; yEdge then keeps the bottom-minus-6 line it
    // started with.
    if (!bFound)
        iIndex = GetCount();
    rectDrag.top = yEdge - 3;
    rectDrag.bottom = yEdge + 3;
    return iIndex;
}

void CKtvPPopupMenuBar::DrawDragMarker(CDC* pDC)
{
    if (m_bPaletteMode)
        return;
    CPen* pOldPen = pDC->SelectObject(&m_penDrag);
    // Two passes draw a two-pixel bar across the middle of the strip and end ticks that shrink by
    // a pixel each pass, forming an I-beam marker.
    for (int i = 0; i < 2; i++) {
        const int y = m_rectDrag.top + m_rectDrag.Height() / 2 + i - 1;
        pDC->MoveTo(m_rectDrag.left, y);
        pDC->LineTo(m_rectDrag.right, y);
        pDC->MoveTo(m_rectDrag.left + i, m_rectDrag.top + i);
        pDC->LineTo(m_rectDrag.left + i, m_rectDrag.bottom - i);
        pDC->MoveTo(m_rectDrag.right - i - 1, m_rectDrag.top + i);
        pDC->LineTo(m_rectDrag.right - i - 1, m_rectDrag.bottom - i);
    }
    pDC->SelectObject(pOldPen);
}

DROPEFFECT CKtvPPopupMenuBar::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // Without Ctrl, the button that opened this menu cannot be dropped into its own menu.
    if (!(dwKeyState & MK_CONTROL)) {
        CKtvPPopupMenu* pPopup = PopupOf(this);
        CKtvPToolBar* pParentBar = pPopup != nullptr ? pPopup->GetParentToolBar() : nullptr;
        if (pParentBar != nullptr && pPopup->m_pParentButton != nullptr &&
            pParentBar->m_pDragButton == pPopup->m_pParentButton)
            return DROPEFFECT_NONE;
    }
    return CKtvPToolBar::OnDragOver(pDataObject, dwKeyState, point);
}

CKtvPToolbarButton* CKtvPPopupMenuBar::CreateDroppedButton(COleDataObject* pDataObject)
{
    CKtvPToolbarButton* pButton = CKtvPToolbarButton::CreateFromOleData(pDataObject);
    if (pButton == nullptr)
        return nullptr;
    if (pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarMenuButton)))
        return pButton;

    // A plain button becomes a text-shown menu item. A locked button loses its image. If the
    // conversion fails or leaves no text, both objects are freed and nothing is dropped.
    auto* pMenuButton = new CKtvPToolbarMenuButton(pButton->m_nID, nullptr, pButton->m_bLocked ? -1 : pButton->GetImage(),
                                                   pButton->m_strText, pButton->m_bUserImage);
    pMenuButton->m_bTextShown = TRUE;
    pMenuButton->m_bImageShown = !pButton->m_bLocked;
    const BOOL bExported = pButton->ExportToMenuButton(*pMenuButton);
    delete pButton;
    if (!bExported || pMenuButton->m_strText.IsEmpty()) {
        delete pMenuButton;
        return nullptr;
    }
    return pMenuButton;
}

BOOL CKtvPPopupMenuBar::EnableContextMenuItems(CKtvPToolbarButton* pButton, CMenu* pPopup)
{
    if (!m_bCustomizeMode)
        return FALSE;
    // Items in a menu always show text. Image only is therefore greyed, and only an item with an
    // image can switch between text and image-and-text.
    pButton->m_bTextShown = TRUE;
    CKtvPToolBar::EnableContextMenuItems(pButton, pPopup);
    pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_IMAGE, MF_GRAYED);
    if (pButton->m_bImageShown && pButton->GetImage() >= 0) {
        pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_TEXT, MF_ENABLED);
        pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_IMAGE_AND_TEXT, MF_ENABLED);
        if (GetCmdMgr()->IsMenuItemWithoutImage(pButton->m_nID)) {
            pPopup->CheckMenuItem(ID_KTVP_TOOLBAR_TEXT, MF_CHECKED);
            pPopup->CheckMenuItem(ID_KTVP_TOOLBAR_IMAGE_AND_TEXT, MF_UNCHECKED);
        }
    }
    return TRUE;
}

void CKtvPPopupMenuBar::GetSeparatorRect(const CKtvPToolbarButton* pButton, RECT* pRect, BOOL bHorz) const
{
    CRect rect = pButton->m_rect;
    // In a palette, a row break's separator is a 5-pixel strip under the row, spanning the whole
    // client width.
    if (m_bPaletteMode && pButton->m_bRowBreak && bHorz) {
        CRect rectClient;
        GetClientRect(rectClient);
        rect = CRect(rectClient.left, pButton->m_rect.bottom, rectClient.right, pButton->m_rect.bottom + 5);
    }
    *pRect = rect;
}

BOOL CKtvPPopupMenuBar::HighlightDisabledItems() const { return CKtvPMenuBar::m_bHighlightDisabledItems; }

BOOL CKtvPPopupMenuBar::AllowShowOnList() const { return FALSE; }

BOOL CKtvPPopupMenuBar::OnUserToolTip(CKtvPToolbarButton*, CString&) const { return FALSE; }

BOOL CKtvPPopupMenuBar::AllowAltCustomization() const { return FALSE; }

INT_PTR CKtvPPopupMenuBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (m_bPaletteMode)
        return CKtvPToolBar::OnToolHitTest(point, pTI);
    const int iHit = const_cast<CKtvPPopupMenuBar*>(this)->HitTest(point);
    if (iHit < 0)
        return -1;
    CKtvPToolbarButton* pButton = GetButton(iHit);
    if (pTI != nullptr) {
        pTI->uId = pButton->m_nID;
        pTI->hwnd = GetSafeHwnd();
        pTI->rect = pButton->m_rect;
    }
    // Returns the command id when the button adds no tip of its own, and the item's index
    // otherwise; -1 when the point is on no item.
    if (pButton->OnToolHitTest(this, pTI) <= 0)
        return (INT_PTR)pButton->m_nID;
    return iHit;
}

// --- navigation ----------------------------------------------------------------------------------

void CKtvPPopupMenuBar::SetInCommand(BOOL bInCommand)
{
    m_bInCommand = bInCommand;
    CKtvPPopupMenu* pPopup = PopupOf(this);
    for (CKtvPPopupMenu* pParent = pPopup != nullptr ? pPopup->GetParentPopupMenu() : nullptr; pParent != nullptr;
         pParent = pParent->GetParentPopupMenu())
        pParent->GetMenuBar()->m_bInCommand = bInCommand;
}

// Finds the bar under a screen point among the parent popups, nearest first, then the toolbar the
// topmost popup dropped from. This bar itself is never checked, and null means no bar in the chain
// is there.
CKtvPToolBar* CKtvPPopupMenuBar::FindBarAtPoint(CPoint pt)
{
    CKtvPPopupMenu* pPopup = PopupOf(this);
    if (pPopup == nullptr)
        return nullptr;
    CKtvPPopupMenu* pTop = pPopup;
    for (CKtvPPopupMenu* pParent = pPopup->GetParentPopupMenu(); pParent != nullptr;
         pParent = pParent->GetParentPopupMenu()) {
        pTop = pParent;
        CKtvPPopupMenuBar* pBar = pParent->GetMenuBar();
        CRect rect;
        pBar->GetClientRect(rect);
        pBar->ClientToScreen(rect);
        if (rect.PtInRect(pt))
            return pBar;
    }
    CKtvPToolBar* pBar = pTop->GetParentToolBar();
    if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr) {
        CRect rect;
        pBar->GetClientRect(rect);
        pBar->ClientToScreen(rect);
        if (rect.PtInRect(pt))
            return pBar;
    }
    return nullptr;
}

void CKtvPPopupMenuBar::CloseDelayedSubMenu()
{
    if (m_pDelayedClosePopupMenuButton == nullptr)
        return;
    KillTimer(kCloseTimer);
    // The pending pointer is cleared before OnCancelMode, so anything reached from that call finds
    // no close still pending.
    CKtvPToolbarMenuButton* pButton = m_pDelayedClosePopupMenuButton;
    m_pDelayedClosePopupMenuButton = nullptr;
    pButton->OnCancelMode();
}

void CKtvPPopupMenuBar::RestoreDelayedSubMenu()
{
    if (m_pDelayedClosePopupMenuButton == nullptr)
        return;
    // Keeps the sub-menu that was about to close: it becomes the dropped-down one again and its
    // item is lit again.
    m_pDelayedClosePopupMenuButton->m_bToBeClosed = FALSE;
    SetDroppedMenuButton(m_pDelayedClosePopupMenuButton);
    m_pDelayedClosePopupMenuButton = nullptr;

    const int iOldHot = m_iHighlighted;
    m_iHighlighted = m_iDroppedDown;
    if (iOldHot != m_iHighlighted) {
        if (iOldHot >= 0)
            InvalidateButton(iOldHot);
        InvalidateButton(m_iHighlighted);
        UpdateWindow();
    }
    KillTimer(kCloseTimer);
}

void CKtvPPopupMenuBar::StartPopupMenuTimer(CKtvPToolbarMenuButton* pMenuButton, int nDelayFactor)
{
    // A null button just cancels the pending open. Hovering back onto the item whose sub-menu is
    // closing keeps that sub-menu instead of starting a new open.
    if (m_pDelayedPopupMenuButton != nullptr)
        KillTimer(kOpenTimer);
    m_pDelayedPopupMenuButton = pMenuButton;
    if (pMenuButton == nullptr)
        return;
    if (pMenuButton == m_pDelayedClosePopupMenuButton) {
        RestoreDelayedSubMenu();
        m_pDelayedPopupMenuButton = nullptr;
        return;
    }
    // The wait is the factor times the show delay: a factor of 2 with a 400 ms delay waits 800 ms.
    SetTimer(kOpenTimer, (UINT)(nDelayFactor * m_nMenuShowDelay), nullptr);
}

void CKtvPPopupMenuBar::ActivateOwnPopup()
{
    CKtvPPopupMenu* pPopup = PopupOf(this);
    // Gives activation back to this bar's popup, once the sub-menu that held it has closed.
    if (pPopup != nullptr)
        CKtvPPopupMenu::ActivatePopupMenu(TopFrameOfBar(this), pPopup);
}

void CKtvPPopupMenuBar::DropDownMenuButton(int iIndex)
{
    // With -1, the item under the pointer is checked first. If its sub-menu is the one already
    // open, it stays open, and a pending open of the same item is cancelled.
    if (iIndex == -1) {
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        ScreenToClient(&ptCursor);
        const int iHit = HitTest(ptCursor);
        auto* pHit = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, GetButton(iHit));
        // A click that has just opened the item's own sub-menu keeps it open,
        // even when no move over the item was counted before it.
        if (iHit >= 0 && (iHit == m_iDroppedDown || (pHit != nullptr && pHit->IsDroppedDown()))) {
            if (pHit != nullptr && pHit == m_pDelayedPopupMenuButton) {
                KillTimer(kOpenTimer);
                m_pDelayedPopupMenuButton = nullptr;
            }
            m_iDroppedDown = iHit;
            m_iHighlighted = iHit;
            return;
        }
    }

    CKtvPToolbarMenuButton* pOpen = nullptr;
    // Finds the sub-menu already open, if any; at most one is expected, and the first found is
    // taken.
    for (int i = 0; i < GetCount() && pOpen == nullptr; i++) {
        auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, GetButton(i));
        if (pMenuButton != nullptr && pMenuButton->IsDroppedDown())
            pOpen = pMenuButton;
    }
    CKtvPToolbarMenuButton* pTarget = nullptr;
    if (iIndex >= 0) {
        CKtvPToolbarButton* pButton = GetButton(iIndex);
        if (pButton == nullptr)
            return;
        pTarget = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pButton);
    }

    if (pOpen != pTarget) {
        if (pOpen != nullptr) {
            const MSG* pMsg = CWnd::GetCurrentMessage();
            const BOOL bKeyboard = pMsg != nullptr && pMsg->message == WM_KEYDOWN;
            // The open sub-menu closes at once in customize mode, for a key press, or when there
            // is no delay. Otherwise it is only marked and a close timer one millisecond under the
            // show delay is started, so the pointer can still move into it.
            if (m_bCustomizeMode || bKeyboard || m_nMenuShowDelay <= 0) {
                KillTimer(kCloseTimer);
                m_pDelayedClosePopupMenuButton = nullptr;
                pOpen->OnCancelMode();
                ActivateOwnPopup();
            } else {
                m_pDelayedClosePopupMenuButton = pOpen;
                pOpen->m_bToBeClosed = TRUE;
                SetTimer(kCloseTimer, (UINT)(m_nMenuShowDelay - 1), nullptr);
                InvalidateRect(pOpen->m_rect);
                UpdateWindow();
            }
        }
        // Only sub-menu items and arrow buttons open anything; a plain command item just takes the
        // dropped-down index.
        if (pTarget != nullptr && (pTarget->m_nID == kSubMenuId || pTarget->m_bShowArrow)) {
            // Opened now: a hover's pending open of it is spent; left to run, a
            // late tick would bring back the sub-menu after Escape closed it.
            if (pTarget == m_pDelayedPopupMenuButton) {
                KillTimer(kOpenTimer);
                m_pDelayedPopupMenuButton = nullptr;
            }
            pTarget->OnClick(this, TRUE);
        }

        CKtvPPopupMenu* pPopup = PopupOf(this);
        CKtvPPopupMenu* pParentPopup = pPopup != nullptr ? pPopup->GetParentPopupMenu() : nullptr;
        // If this popup's own parent item is waiting to close in the parent bar, it stays open:
        // something in this popup is being opened.
        if (pParentPopup != nullptr && pPopup->m_pParentButton != nullptr &&
            pParentPopup->GetMenuBar()->m_pDelayedClosePopupMenuButton == pPopup->m_pParentButton)
            pParentPopup->GetMenuBar()->RestoreDelayedSubMenu();
    } else if (pOpen != nullptr && pOpen == m_pDelayedClosePopupMenuButton) {
        pOpen->m_bToBeClosed = FALSE;
        m_pDelayedClosePopupMenuButton = nullptr;
        KillTimer(kCloseTimer);
    }
    // Set even to -1, which records that no item in this bar is dropped down.
    m_iDroppedDown = iIndex;
}

void CKtvPPopupMenuBar::HighlightItem(int iIndex)
{
    const int iOld = m_iHighlighted;
    m_iHighlighted = iIndex;
    // In customize mode the selection follows the highlight, so the context-menu commands act on
    // the lit item.
    if (m_bCustomizeMode)
        m_iSelected = iIndex;
    if (iOld >= 0)
        InvalidateButton(iOld);
    InvalidateButton(iIndex);
    UpdateWindow();
    CKtvPToolbarButton* pButton = GetButton(iIndex);
    // A sub-menu's item has no prompt of its own: the idle prompt replaces the
    // one of the item lit before it.
    if (pButton != nullptr)
        ShowCommandMessageString(pButton->m_nID != kSubMenuId ? pButton->m_nID : (UINT)-1);
}

// Walks the items in steps, wrapping, and visits each index at most once. Separators and items
// with an empty rectangle are skipped. With 5 items, a step of -1 from 0 goes to (0 - 1 + 5) % 5 =
// 4. Returns -1 when nothing can be selected.
int CKtvPPopupMenuBar::FindSelectableItem(int iFrom, int nStep) const
{
    const int nCount = GetCount();
    int i = iFrom;
    for (int n = 0; n < nCount; n++) {
        CKtvPToolbarButton* pButton = GetButton(i);
        if (!IsSeparator(pButton) && !pButton->m_rect.IsRectEmpty())
            return i;
        i = (i + nStep + nCount) % nCount;
    }
    return -1;
}

BOOL CKtvPPopupMenuBar::OnKey(UINT nChar)
{
    // Tab acts as Down and Shift+Tab as Up.
    if (nChar == VK_TAB)
        nChar = ::GetKeyState(VK_SHIFT) < 0 ? VK_UP : VK_DOWN;

    const int nCount = GetCount();
    CKtvPToolbarButton* pHot = GetButton(m_iHighlighted);

    switch (nChar) {
    case VK_RETURN: {
        auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pHot);
        // Enter opens the lit item's sub-menu. When there is none, it resets the prompt and sends
        // the command. Enter is handled even when no item is lit.
        if (pMenuButton != nullptr && !pMenuButton->OpenPopupMenu(this)) {
            CWnd* pOwner = OwnerWindow();
            if (pOwner != nullptr)
                pOwner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
            OnSendCommand(pMenuButton);
        }
        return TRUE;
    }
    case VK_DOWN:
    case VK_HOME:
    case VK_UP:
    case VK_END: {
        if (nCount == 0)
            return TRUE;
        int iStart = 0, nStep = 1;
        if (nChar == VK_DOWN) {
            // Down from the last item, or with nothing lit, starts again at the top; Up from the
            // first item goes to the bottom. Home keeps the start of 0 and the step of +1.
            iStart = (m_iHighlighted < 0 || m_iHighlighted >= nCount - 1) ? 0 : m_iHighlighted + 1;
        } else if (nChar == VK_UP) {
            iStart = m_iHighlighted <= 0 ? nCount - 1 : m_iHighlighted - 1;
            nStep = -1;
        } else if (nChar == VK_END) {
            iStart = nCount - 1;
            nStep = -1;
        }
        const int iFound = FindSelectableItem(iStart, nStep);
        if (iFound >= 0 && iFound != m_iHighlighted)
            HighlightItem(iFound);
        return TRUE;
    }
    default:
        break;
    }

    // Customize mode and Ctrl combinations are left for the caller to handle.
    if (m_bCustomizeMode || ::GetKeyState(VK_CONTROL) < 0)
        return FALSE;

    BYTE keyState[256] = {};
    ::GetKeyboardState(keyState);
    WORD wChar = 0;
    const HKL hkl = ::GetKeyboardLayout(AfxGetApp() != nullptr ? AfxGetApp()->m_nThreadID : 0);
    // Only a key that types exactly one character, in the application thread's layout, can be a
    // mnemonic.
    if (::ToAsciiEx(nChar, ::MapVirtualKey(nChar, 0), keyState, &wChar, 1, hkl) != 1)
        return FALSE;
    // The key, not the character it typed, is upper-cased: a lower-case letter
    // shares its code with a keypad key and would be read as that digit.
    const UINT uiUpper = CKtvPKeyboardManager::TranslateCharToUpper(nChar);
    // Keys past ASCII are punctuation keys; letters beyond ASCII come as typed characters.
    if (uiUpper >= 0x80)
        return FALSE;
    BOOL bMatched = FALSE;
    return OnMnemonic(uiUpper, &bMatched);
}

// Reports whether the character matched an item or a hidden item, not whether a command ran.
BOOL CKtvPPopupMenuBar::TranslateTypedChar(UINT nCodePoint)
{
    if (m_bCustomizeMode || ::GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    BOOL bMatched = FALSE;
    OnMnemonic(UpperMnemonicChar(nCodePoint), &bMatched);
    return bMatched;
}

// Returns TRUE when a command ran (the menu then closes) and FALSE when a sub-menu only opened or
// an item was lit. pbMatched says whether the letter belonged to any item.
BOOL CKtvPPopupMenuBar::OnMnemonic(UINT uiUpper, BOOL* pbMatched)
{
    *pbMatched = TRUE;
    CKtvPToolbarButton* pButton = nullptr;
    // Visible items' letters win over hidden items' letters.
    if (m_AccelKeys.Lookup(uiUpper, pButton)) {
        const int iIndex = ButtonToIndex(pButton);
        if (auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pButton)) {
            if (pMenuButton->OpenPopupMenu(this)) {
                // A sub-menu opened by letter gets a Home key, so its first item is lit.
                if (pMenuButton->m_pPopupMenu != nullptr)
                    pMenuButton->m_pPopupMenu->SendMessage(WM_KEYDOWN, VK_HOME);
                HighlightItem(iIndex);
                return FALSE;
            }
            // A disabled item's letter closes the menu without running a command.
            if (pMenuButton->m_nStyle & TBBS_DISABLED) {
                InvokeMenuCommand(0, pMenuButton);
                return TRUE;
            }
            if (OnSendCommand(pMenuButton))
                return TRUE;
        }
        HighlightItem(iIndex);
        return FALSE;
    }

    UINT uiHiddenCmd = 0;
    // A hidden item's letter runs its command directly, without showing the item.
    if (CKtvPMenuBar::m_bRecentlyUsedMenus && !m_bAllCommandsShown && m_HiddenItemsAccel.Lookup(uiUpper, uiHiddenCmd)) {
        InvokeMenuCommand(uiHiddenCmd, nullptr);
        return TRUE;
    }
    *pbMatched = FALSE;
    return FALSE;
}

// --- commands ------------------------------------------------------------------------------------

BOOL CKtvPPopupMenuBar::OnSendCommand(const CKtvPToolbarButton* pButton)
{
    auto* pItem = const_cast<CKtvPToolbarButton*>(pButton);
    auto* pCustomizeItem = DYNAMIC_DOWNCAST(CKtvPCustomizeMenuButton, pItem);
    // A customize item acts on its click even while disabled.
    if (pCustomizeItem != nullptr && (pItem->m_nStyle & TBBS_DISABLED)) {
        pCustomizeItem->OnClickMenuItem();
        return TRUE;
    }
    // Disabled items and sub-menu items send nothing. Neither does an item whose sub-menu is open.
    if ((pItem->m_nStyle & TBBS_DISABLED) || pItem->m_nID == kSubMenuId)
        return FALSE;

    if (auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pItem)) {
        if (pMenuButton->m_pPopupMenu != nullptr)
            return FALSE;
        // The item may handle the click itself, and the show-all button expands the menu instead
        // of sending a command.
        if (pMenuButton->OnClickMenuItem())
            return TRUE;
        if (pMenuButton->IsKindOf(RUNTIME_CLASS(CKtvPShowAllButton))) {
            pMenuButton->OnClick(this, FALSE);
            return TRUE;
        }
    }
    InvokeMenuCommand(pItem->m_nID, pItem);
    return TRUE;
}

// Sends a command and always ends by closing this popup. A command id of 0 closes the menu and
// ends the start bar's menu state without sending anything.
void CKtvPPopupMenuBar::InvokeMenuCommand(UINT uiCmdId, const CKtvPToolbarButton* pMenuItem)
{
    CKtvPPopupMenu* pPopup = PopupOf(this);
    // The window the menu was opened for has gone: its commands have no
    // target, and sending them on to another window would act on the wrong one.
    if (pPopup != nullptr && pPopup->MessageWndGone()) {
        if (pPopup->GetSafeHwnd() != nullptr)
            pPopup->DestroyWindow();
        return;
    }
    CWnd* pWndMessage = pPopup != nullptr ? pPopup->GetMessageWnd() : nullptr;
    if (pWndMessage == nullptr)
        pWndMessage = OwnerWindow();
    if (pWndMessage != nullptr && pWndMessage->GetSafeHwnd() != nullptr)
        pWndMessage->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);

    // The bar the chain began on leaves its menu state.
    CKtvPToolBar* pStartBar = nullptr;
    // Walks up to the topmost popup that has a parent button; pStartBar ends as that button's bar.
    // It is deactivated only if it is not a popup bar itself.
    for (CKtvPPopupMenu* p = pPopup; p != nullptr && p->m_pParentButton != nullptr; p = p->GetParentPopupMenu())
        pStartBar = DYNAMIC_DOWNCAST(CKtvPToolBar, p->m_pParentButton->m_pWndParent);
    if (pStartBar != nullptr && pStartBar->GetSafeHwnd() != nullptr &&
        !pStartBar->IsKindOf(RUNTIME_CLASS(CKtvPPopupMenuBar)))
        pStartBar->Deactivate();

    UINT uiToolCmd = 0;
    if (uiCmdId != 0) {
        SetInCommand(TRUE);
        CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuCommand);
        // In track mode the id is only recorded with the context-menu manager; no message is sent.
        if (m_bTrackMode) {
            if (g_pContextMenuManager != nullptr)
                g_pContextMenuManager->m_nLastCommandID = uiCmdId;
        } else {
            auto* pCustomize =
                pPopup != nullptr ? DYNAMIC_DOWNCAST(CCustomizeButton, pPopup->m_pParentButton) : nullptr;
            // A customize button that handles the item itself takes the place of the normal path.
            // Only the normal path counts the command's usage.
            if (pCustomize == nullptr || !pCustomize->InvokeCommand(this, pMenuItem)) {
                CKtvPToolBar::AddCommandUsage(uiCmdId);
                const BOOL bPosted = pPopup != nullptr && pPopup->PostCommand(uiCmdId);
                // A tool runs here, started or not: one that did not start has
                // said so and is not routed on to be tried again. It starts once
                // the menu has closed, so that a box saying it could not start
                // does not stand under a menu left on the screen.
                const BOOL bTool = g_pUserToolsManager != nullptr && g_pUserToolsManager->FindTool(uiCmdId) != nullptr;
                if (!bPosted && bTool) {
                    uiToolCmd = uiCmdId;
                } else if (!bPosted) {
                    CWnd* pOwner = OwnerWindow();
                    if (pOwner != nullptr)
                        pOwner->PostMessage(WM_COMMAND, uiCmdId);
                }
            }
        }
    }

    m_nLastCommandIndex = pMenuItem != nullptr ? ButtonToIndex(pMenuItem) : -1;

    // A palette opened from a button turns that button into the last choice: it takes the chosen
    // id and image and is repainted.
    if (uiCmdId != 0 && m_bPaletteMode && pPopup != nullptr && pPopup->m_pParentButton != nullptr) {
        CKtvPToolbarMenuButton* pParentButton = pPopup->m_pParentButton;
        CWnd* pParentBar = pParentButton->m_pWndParent;
        if (pParentBar != nullptr && pParentBar->GetSafeHwnd() != nullptr) {
            pParentButton->m_nID = uiCmdId;
            pParentButton->SetImage(GetCmdImage(uiCmdId, FALSE));
            CRect rectImage;
            pParentButton->GetImageRect(rectImage);
            pParentBar->InvalidateRect(pParentButton->m_rect);
            pParentBar->UpdateWindow();
        }
    }

    // The in-command flag is cleared up the chain before the popup is destroyed, since the bar
    // goes with it.
    SetInCommand(FALSE);
    if (pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr)
        pPopup->DestroyWindow();
    // The bar may have gone with its menu: only the saved id is used from here.
    if (uiToolCmd != 0 && g_pUserToolsManager != nullptr)
        g_pUserToolsManager->InvokeTool(uiToolCmd);
}

CWnd* CKtvPPopupMenuBar::GetCommandTarget() const
{
    // Track mode has no command target; the chosen id is only recorded.
    if (m_bTrackMode)
        return nullptr;
    CKtvPPopupMenu* pPopup = PopupOf(this);
    if (CWnd* pWndMessage = pPopup != nullptr ? pPopup->GetMessageWnd() : nullptr)
        return pWndMessage;
    CWnd* pTarget = OwnerWindow();
    // When commands must go through a frame and the owner is not one, the bar's parent frame takes
    // them.
    if (pTarget == nullptr || (m_bRouteCommandsViaFrame && !pTarget->IsKindOf(RUNTIME_CLASS(CFrameWnd))))
        pTarget = KtvGetParentFrame(const_cast<CKtvPPopupMenuBar*>(this));
    return pTarget;
}

CWnd* CKtvPPopupMenuBar::GetPromptWindow() const
{
    return OwnerWindow();
}

CWnd* CKtvPPopupMenuBar::OwnerWindow() const
{
    // The bar's own owner comes first; if there is none, the popup window's owner; if still none,
    // the parent.
    CWnd* pOwner = GetOwner();
    // The popup's own owner: the window the menu works for.
    if (pOwner == nullptr) {
        if (CKtvPPopupMenu* pPopup = PopupOf(this)) {
            if (HWND hwndOwner = ::GetWindow(pPopup->GetSafeHwnd(), GW_OWNER))
                pOwner = CWnd::FromHandle(hwndOwner);
        }
    }
    if (pOwner == nullptr)
        return GetParent();
    // A floating bar's small frame handles no command: a menu opened from the
    // bar works for the window the bar's own buttons send theirs to, or
    // letters and clicks chose commands that went nowhere.
    if (auto* pFloatFrame = DYNAMIC_DOWNCAST(CKtvPMiniFrameWnd, pOwner)) {
        CKtvPPopupMenu* pPopup = PopupOf(this);
        auto* pStartBar = pPopup != nullptr && pPopup->m_pParentButton != nullptr
                              ? DYNAMIC_DOWNCAST(CKtvPToolBar, pPopup->m_pParentButton->m_pWndParent)
                              : nullptr;
        CWnd* pBarOwner = pStartBar != nullptr && pStartBar->GetSafeHwnd() != nullptr ? pStartBar->GetOwner() : nullptr;
        if (pBarOwner != nullptr && pBarOwner != pFloatFrame)
            return pBarOwner;
        if (CFrameWnd* pFrame = pFloatFrame->GetTopLevelFrame())
            return pFrame;
    }
    // A sub-menu is owned by the menu it opened from, which handles no
    // command itself: the commands go where that menu's go, or a sub-menu's
    // items would grey out and their commands be lost with the closing menu.
    if (auto* pOwnerPopup = DYNAMIC_DOWNCAST(CKtvPPopupMenu, pOwner); pOwnerPopup != nullptr && pOwnerPopup != PopupOf(this)) {
        if (CWnd* pWndMessage = pOwnerPopup->GetMessageWnd())
            return pWndMessage;
        // With no message window, the parent menu's bar resolves its own owner the same way, so a
        // chain of sub-menus ends at the window of the first menu.
        if (CKtvPPopupMenuBar* pOwnerBar = pOwnerPopup->GetMenuBar(); pOwnerBar != nullptr && pOwnerBar->GetSafeHwnd() != nullptr)
            return pOwnerBar->OwnerWindow();
    }
    return pOwner;
}

// --- messages ------------------------------------------------------------------------------------

void CKtvPPopupMenuBar::OnNcPaint() {}

void CKtvPPopupMenuBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}

// Runs once per process: later calls return at once, because the value is no longer -1. If the key
// cannot be opened or read, the 500 ms default stays.
void CKtvPPopupMenuBar::ReadMenuShowDelay()
{
    if (m_nMenuShowDelay != -1)
        return;
    m_nMenuShowDelay = kDefaultMenuShowDelay;

    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    CString strDelay;
    if (!reg.Open(_T("Control Panel\\Desktop")) || !reg.Read(_T("MenuShowDelay"), strDelay))
        return;
    const long nDelay = atol(strDelay);
    // Text that is no number reads as 0; a negative one is huge as unsigned.
    m_nMenuShowDelay = (unsigned long)nDelay > (unsigned long)kMaxMenuShowDelay ? kMaxMenuShowDelay : (int)nDelay;
}

int CKtvPPopupMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    ReadMenuShowDelay();
    ::GetCursorPos(&m_ptCursorAtCreate);
    return 0;
}

void CKtvPPopupMenuBar::OnDestroy()
{
    // Both timers and their pending buttons are cleared first, so no late tick acts on buttons
    // that are being destroyed.
    KillTimer(kOpenTimer);
    KillTimer(kCloseTimer);
    m_pDelayedPopupMenuButton = nullptr;
    m_pDelayedClosePopupMenuButton = nullptr;

    for (int i = 0; i < GetCount(); i++) {
        auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, GetButton(i));
        if (pMenuButton == nullptr || pMenuButton->m_pPopupMenu == nullptr ||
            !::IsWindow(pMenuButton->m_pPopupMenu->GetSafeHwnd()))
            continue;
        // Each open sub-menu writes its items back up the chain, then is closed by a posted
        // WM_CLOSE, after this bar is gone.
        pMenuButton->m_pPopupMenu->WriteBackToParentButtons();
        pMenuButton->m_pPopupMenu->PostMessage(WM_CLOSE);
    }
    CKtvPToolBar::OnDestroy();
}

void CKtvPPopupMenuBar::OnTimer(UINT_PTR nIDEvent)
{
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    ScreenToClient(&ptCursor);

    if (nIDEvent == kOpenTimer) {
        KillTimer(kOpenTimer);
        // The tooltip is removed before a sub-menu can open over it.
        if (m_ToolTip.GetSafeHwnd() != nullptr)
            m_ToolTip.Pop();
        // While the pointer still rests on the item whose sub-menu is closing, nothing opens. The
        // pending pointer is left for the next StartPopupMenuTimer to replace.
        if (m_pDelayedClosePopupMenuButton != nullptr && m_pDelayedClosePopupMenuButton->m_rect.PtInRect(ptCursor))
            return;
        CloseDelayedSubMenu();
        CKtvPToolbarMenuButton* pButton = m_pDelayedPopupMenuButton;
        m_pDelayedPopupMenuButton = nullptr;
        // The sub-menu opens only if its item is still the lit one; the highlight may have moved
        // on during the wait.
        if (pButton != nullptr && ButtonToIndex(pButton) == m_iHighlighted && m_iHighlighted >= 0)
            pButton->OpenPopupMenu(this);
        return;
    }
    if (nIDEvent == kCloseTimer) {
        KillTimer(kCloseTimer);
        // The sub-menu closes only if the pointer has left its item; then activation goes back to
        // this menu.
        if (m_pDelayedClosePopupMenuButton != nullptr &&
            !m_pDelayedClosePopupMenuButton->m_rect.PtInRect(ptCursor)) {
            CKtvPToolbarMenuButton* pButton = m_pDelayedClosePopupMenuButton;
            m_pDelayedClosePopupMenuButton = nullptr;
            pButton->OnCancelMode();
            ActivateOwnPopup();
        }
        return;
    }
    Default();
}

void CKtvPPopupMenuBar::ForwardToChainBar(UINT message, UINT nFlags, CPoint point)
{
    // The point is passed from client to screen to the target bar's client coordinates, so that
    // bar gets a position in its own terms.
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    CKtvPToolBar* pBar = FindBarAtPoint(ptScreen);
    if (pBar == nullptr)
        return;
    CPoint ptBar = ptScreen;
    pBar->ScreenToClient(&ptBar);
    pBar->SendMessage(message, nFlags, MAKELPARAM(ptBar.x, ptBar.y));
}

void CKtvPPopupMenuBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Any new press lets a release select again, and ends the first-click state.
    m_bFirstClick = FALSE;
    m_bReleaseSelects = TRUE;
    CRect rectClient;
    GetClientRect(rectClient);
    if (!m_bCustomizeMode && !rectClient.PtInRect(point)) {
        // The bar under the press may close this menu (a press on the menu
        // bar or on another item does): the press is then over for this bar.
        const HWND hWndSelf = m_hWnd;
        ForwardToChainBar(WM_LBUTTONDOWN, nFlags, point);
        // The window is checked through its saved handle, because the forwarded press may have
        // destroyed this bar. After that, no member may be touched.
        if (!::IsWindow(hWndSelf) || CWnd::FromHandlePermanent(hWndSelf) != this)
            return;
        // Still open: the press outside every item lets go of a pressed one.
        CKtvPToolBar::OnLButtonDown(nFlags, point);
        return;
    }
    // The menu may have appeared under the pointer, whose move it swallows (a
    // menu opened from the keyboard lights its first item instead): the item
    // pressed is the one under the pointer, and the release takes the lit one.
    if (!m_bCustomizeMode && HitTest(point) != m_iHighlighted) {
        m_bFirstMove = FALSE;
        CKtvPToolBar::OnMouseMove(nFlags, point);
    }
    CKtvPToolBar::OnLButtonDown(nFlags, point);
}

void CKtvPPopupMenuBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CRect rectClient;
    GetClientRect(rectClient);
    // On the release of the click that opened the menu, the lit item becomes the captured one and
    // nothing is chosen.
    if (m_bFirstClick) {
        if (!m_bCustomizeMode && m_iHighlighted >= 0)
            m_iButtonCapture = m_iHighlighted;
    } else if (!m_bCustomizeMode) {
        if (!rectClient.PtInRect(point)) {
            // A release outside the menu goes to the bar under it, and then the popup closes.
            ForwardToChainBar(WM_LBUTTONUP, nFlags, point);
            if (CKtvPPopupMenu* pPopup = PopupOf(this); pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr)
                pPopup->DestroyWindow();
            return;
        }
        if (m_iHighlighted >= 0)
            m_iButtonCapture = m_iHighlighted;
    }
    m_bFirstClick = FALSE;
    // When the pointer has not moved since the layout left it on an item, the release selects
    // nothing.
    if (m_bReleaseSelects)
        CKtvPToolBar::OnLButtonUp(nFlags, point);
}

void CKtvPPopupMenuBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // The move that only reports a menu appearing under a resting pointer is
    // swallowed, so that the item that happens to be there is not lit. A
    // first move from anywhere else is the user's and lights its item.
    if (m_bFirstMove) {
        m_bFirstMove = FALSE;
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        if (ptScreen == m_ptCursorAtCreate)
            return;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    if (rectClient.PtInRect(point) || m_bCustomizeMode) {
        // A new position of the pointer over the menu makes a release select again.
        m_bReleaseSelects = TRUE;
        CKtvPToolBar::OnMouseMove(nFlags, point);
        return;
    }
    // Outside the menu, moves go to the parent menus or the start bar, so they can light items and
    // switch sub-menus.
    ForwardToChainBar(WM_MOUSEMOVE, nFlags, point);
}

void CKtvPPopupMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const int iHit = HitTest(point);
    CKtvPToolbarButton* pButton = GetButton(iHit);
    // A double-click on a sub-menu item gets default window handling rather than the toolbar's.
    if (pButton != nullptr && pButton->m_nID == kSubMenuId) {
        Default();
        return;
    }
    CKtvPToolBar::OnLButtonDblClk(nFlags, point);
}

LRESULT CKtvPPopupMenuBar::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // Track-mode menus and hidden bars are not updated on idle.
    if (m_bTrackMode || !IsWindowVisible())
        return 0;
    CWnd* pTarget = GetCommandTarget();
    if (pTarget == nullptr || !pTarget->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        pTarget = KtvGetParentFrame(this);
    auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pTarget);
    // Items are enabled or disabled against the frame's handlers. The frame's auto-enable setting
    // decides whether items without a handler are disabled.
    if (pFrame != nullptr)
        OnUpdateCmdUI(pFrame, pFrame->m_bAutoMenuEnable);
    return 0;
}

void CKtvPPopupMenuBar::OnToolbarText()
{
    CKtvPToolbarButton* pButton = GetButton(m_iSelected);
    if (pButton == nullptr)
        return;
    // Only the selected item's command changes, and the layout is redone because item widths
    // change. The image-and-text handler below mirrors it with TRUE.
    GetCmdMgr()->EnableMenuItemImage(pButton->m_nID, FALSE);
    AdjustLayout();
}

void CKtvPPopupMenuBar::OnToolbarImageAndText()
{
    CKtvPToolbarButton* pButton = GetButton(m_iSelected);
    if (pButton == nullptr)
        return;
    GetCmdMgr()->EnableMenuItemImage(pButton->m_nID, TRUE);
    AdjustLayout();
}
