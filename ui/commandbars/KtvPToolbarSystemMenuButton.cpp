/*
 * Two toolbar buttons that stand in for a maximised MDI child's window controls on a menu bar: one
 * shows the child's document icon and carries the child's system menu as its popup, the other
 * draws one caption button for a stored system command through the visual manager. The system-menu
 * button keeps the system menu handle and icon; CreateMenu builds the popup through the base menu
 * button and then copies the live check, disable and gray states from that handle. Both buttons
 * report that they can't be stored and have no hot border, and their serializers write nothing.
 * Double-clicking the icon closes the active child by sending it SC_CLOSE unless that command is
 * disabled in its system menu.
 */
#include "ui/commandbars/KtvPToolbarSystemMenuButton.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/CMiniDockFrameWnd.h"
#include "platform/win32/menu/winmenu.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/frames/KtvPVisualManager.h"

IMPLEMENT_SERIAL(CKtvPToolbarSystemMenuButton, CKtvPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CKtvPToolbarMenuButtonsButton, CKtvPToolbarButton)

CKtvPToolbarSystemMenuButton::CKtvPToolbarSystemMenuButton() = default;

CKtvPToolbarSystemMenuButton::CKtvPToolbarSystemMenuButton(HMENU hSystemMenu, HICON hSystemIcon)
    : CKtvPToolbarMenuButton(0, hSystemMenu, -1)
{
    // The same handle also goes to the base; this copy is what CreateMenu reads the live item
    // states from.
    m_hSysMenu = hSystemMenu;
    m_hDocIcon = hSystemIcon;
}

CKtvPToolbarSystemMenuButton::~CKtvPToolbarSystemMenuButton() = default;

// Neither button is stored with its bar: both are rebuilt from the maximised child.
void CKtvPToolbarSystemMenuButton::Serialize(CArchive&) {}

void CKtvPToolbarSystemMenuButton::CopyFrom(const CKtvPToolbarButton& s)
{
    CKtvPToolbarMenuButton::CopyFrom(s);
    // The cast assumes s is a system-menu button as well; nothing here checks it.
    const auto& src = static_cast<const CKtvPToolbarSystemMenuButton&>(s);
    m_hDocIcon = src.m_hDocIcon;
    m_hSysMenu = src.m_hSysMenu;
}

void CKtvPToolbarSystemMenuButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages*, BOOL, BOOL, BOOL, BOOL,
                                          BOOL)
{
    // With no icon the button stays blank but still takes the width OnCalculateSize gives it.
    if (m_hDocIcon == nullptr)
        return;
    // The icon is drawn at the menu-button size, flush left and centred vertically: a rect 24 high
    // with cy 18 puts its top 3 pixels below rect.top.
    const int cx = ::GetSystemMetrics(SM_CXMENUSIZE);
    const int cy = ::GetSystemMetrics(SM_CYMENUSIZE);
    ::DrawIconEx(pDC->GetSafeHdc(), rect.left, rect.top + (rect.Height() - cy) / 2, m_hDocIcon, cx, cy, 0, nullptr,
                 DI_NORMAL);
}

CSize CKtvPToolbarSystemMenuButton::OnCalculateSize(CDC*, const CSize& sizeDefault, BOOL)
{
    // Only the width is the button's own; the height follows the row the bar offers.
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), sizeDefault.cy);
}

void CKtvPToolbarSystemMenuButton::OnDblClick(CWnd* pWnd)
{
    // In customize mode a double click must not close a window.
    if (CKtvPToolBar::m_bCustomizeMode)
        return;
    // Any popup opened by the first click of the double click is closed before the child is.
    OnCancelMode();
    if (pWnd == nullptr)
        return;

    CFrameWnd* pFrame = pWnd->GetParentFrame();
    // A menu bar floating in a mini dock frame reports that frame as its parent, so one more step
    // up reaches the MDI frame.
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pFrame);
    if (pMDIFrame == nullptr)
        return;
    CMDIChildWnd* pChild = pMDIFrame->MDIGetActive();
    if (pChild == nullptr)
        return;

    MENUITEMINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    HMENU hSysMenu = ::GetSystemMenu(pChild->GetSafeHwnd(), FALSE);
    // A disabled or grayed Close item means the child refuses closing and the double click does
    // nothing; when the state can't be read, the close is still sent.
    if (hSysMenu != nullptr && ::GetMenuItemInfo(hSysMenu, SC_CLOSE, FALSE, &info) &&
        (info.fState & (MFS_GRAYED | MFS_DISABLED)))
        return;
    pChild->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

BOOL CKtvPToolbarSystemMenuButton::CanBeStored() const { return FALSE; }

BOOL CKtvPToolbarSystemMenuButton::HaveHotBorder() const { return FALSE; }

void CKtvPToolbarSystemMenuButton::OnCancelMode()
{
    // The popup is written back and closed only while its window lives and no command runs in it;
    // the pointer and the close flag are reset either way.
    if (m_pPopupMenu != nullptr && ::IsWindow(m_pPopupMenu->GetSafeHwnd()) && !m_pPopupMenu->InCommand()) {
        m_pPopupMenu->WriteBackToParentButtons();
        m_pPopupMenu->CloseMenu(FALSE);
    }
    m_pPopupMenu = nullptr;
    m_bToBeClosed = FALSE;
}

void CKtvPToolbarSystemMenuButton::CreateFromMenu(HMENU hMenu) { m_hSysMenu = hMenu; }

HMENU CKtvPToolbarSystemMenuButton::CreateMenu() const
{
    HMENU hMenu = CKtvPToolbarMenuButton::CreateMenu();
    if (hMenu == nullptr || m_hSysMenu == nullptr)
        return hMenu;

    // The popup shows the states the real system menu has now.
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++) {
        const UINT uiID = ::GetMenuItemID(hMenu, i);
        // Separators give 0 and submenu items -1; neither has a command to look up.
        if (uiID == 0 || uiID == (UINT)-1)
            continue;
        const UINT uiState = ::GetMenuState(m_hSysMenu, uiID, MF_BYCOMMAND);
        // -1 means the system menu has no such command, so the item keeps the state the base gave
        // it.
        if (uiState == (UINT)-1)
            continue;
        // States are only added, never cleared: an item the base already disabled stays disabled.
        if (uiState & MF_CHECKED)
            ::CheckMenuItem(hMenu, uiID, MF_BYCOMMAND | MF_CHECKED);
        if (uiState & MF_DISABLED)
            ::EnableMenuItem(hMenu, uiID, MF_BYCOMMAND | MF_DISABLED);
        if (uiState & MF_GRAYED)
            ::EnableMenuItem(hMenu, uiID, MF_BYCOMMAND | MF_GRAYED);
    }
    return hMenu;
}

BOOL CKtvPToolbarSystemMenuButton::IsConnectedToPopup() const { return FALSE; }

CKtvPToolbarMenuButtonsButton::CKtvPToolbarMenuButtonsButton() = default;
CKtvPToolbarMenuButtonsButton::CKtvPToolbarMenuButtonsButton(UINT uiSystemCommand) : m_uiSystemCommand(uiSystemCommand) {}
CKtvPToolbarMenuButtonsButton::~CKtvPToolbarMenuButtonsButton() = default;

void CKtvPToolbarMenuButtonsButton::Serialize(CArchive&) {}

void CKtvPToolbarMenuButtonsButton::CopyFrom(const CKtvPToolbarButton& s)
{
    CKtvPToolbarButton::CopyFrom(s);
    m_uiSystemCommand = static_cast<const CKtvPToolbarMenuButtonsButton&>(s).m_uiSystemCommand;
}

void CKtvPToolbarMenuButtonsButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages*, BOOL, BOOL,
                                           BOOL bHighlight, BOOL, BOOL)
{
    // m_uiSystemCommand picks the glyph; the style and the highlight flag pick how it is drawn.
    CKtvPVisualManager::GetInstance()->OnDrawMenuSystemButton(pDC, rect, m_uiSystemCommand, m_nStyle, bHighlight);
}

// The menu's caption-button size, no thicker than the row the bar offers:
// a maximised child's buttons fit the menu's row, so the bar keeps its
// height and nothing docked below it moves when a child is maximised or the
// last one closes.
CSize CKtvPToolbarMenuButtonsButton::OnCalculateSize(CDC*, const CSize& sizeDefault, BOOL bHorz)
{
    CSize size(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
    // E.g. SM_CYMENUSIZE 19 on a horizontal bar offering 16 gives a height of 16; a default of 0
    // leaves 19.
    if (bHorz && sizeDefault.cy > 0)
        size.cy = std::min(size.cy, sizeDefault.cy);
    else if (!bHorz && sizeDefault.cx > 0)
        size.cx = std::min(size.cx, sizeDefault.cx);
    return size;
}

BOOL CKtvPToolbarMenuButtonsButton::OnClick(CWnd*, BOOL) { return FALSE; }

BOOL CKtvPToolbarMenuButtonsButton::CanBeStored() const { return FALSE; }

BOOL CKtvPToolbarMenuButtonsButton::HaveHotBorder() const { return FALSE; }
