/*
 * Makes a toolbar button that carries a tree of menu items and drops a popup menu from it. The
 * children live in m_listChildren as owned button objects. CreateFromMenu builds them from a Win32
 * menu, CopyFrom deep-copies them and Serialize stores them, and CreateMenu turns them back into a
 * Win32 popup when OpenPopupMenu shows a CKtvPPopupMenu. OnClick decides whether a click drops the
 * menu, ToggleMenu opens or closes it and tells a parent menu bar which button is dropped, and
 * OnCancelMode tears it down. The button draws itself either as a toolbar button with a drop arrow
 * or, on popup bars, as a menu row with image, check, label, accelerator and submenu arrow.
 */
#include "ui/commandbars/KtvPToolbarMenuButton.h"

#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/kernel/Utf8Text.h"
#include "platform/win32/menu/winmenu.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPMenuImages.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPTearOffManager.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolBarImages.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/frames/KtvPFrameWnd.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPKeyboardManager.h"
#include "ui/frames/KtvPMDIFrameWnd.h"
#include "ui/frames/KtvPVisualManager.h"
#include "ui/frames/KtvPWorkspace.h"

IMPLEMENT_SERIAL(CKtvPToolbarMenuButton, CKtvPToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kBreakStyle = 0x20000000;   // the item starts a new menu column
// GetMenuItemID returns (UINT)-1 for an item that opens a submenu, so this value marks popup
// entries among the children.
constexpr UINT kSubMenuId = (UINT)-1;

// ID 0 marks a separator and kSubMenuId a submenu; only the other IDs are commands.
BOOL IsRealCommand(UINT uiID) { return uiID != 0 && uiID != kSubMenuId; }

// Items with IDs in this range get no accelerator text appended by OnCalculateSize.
BOOL IsSystemCommand(UINT uiID) { return uiID >= 0xF000 && uiID < 0xF1F0; }

// Glyph sizes double while the bars show large icons.
int LargeIconFactor() { return CKtvPToolBar::m_bLargeIcons ? 2 : 1; }

// The palette fields were added to the stored button in 6.52 and left out
// again from 7.0 on; a workspace that has not loaded anything reports -1.
BOOL StoresPaletteFields()
{
    // Without a workspace object the palette fields are neither written nor read.
    CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    if (pWorkspace == nullptr)
        return FALSE;
    const int nMajor = pWorkspace->GetDataVersionMajor();
    const int nMinor = pWorkspace->GetDataVersionMinor();
    return nMajor == -1 || (nMajor == 6 && nMinor >= 52);
}

void DeleteChildren(CObList& list)
{
    // The children are owned, so each one is deleted as it is removed.
    while (!list.IsEmpty())
        delete static_cast<CKtvPToolbarButton*>(list.RemoveHead());
}

// The frame that may draw images of items and knows their keys: the frame of
// the bar the item stands on, else the main window.
CFrameWnd* FrameOfBar(CWnd* pWndBar)
{
    // Tries the bar's parent frame, then the application's main window. Anything that is not a
    // CFrameWnd yields NULL, and the top-level frame is preferred when there is one.
    CWnd* pFrame = pWndBar != nullptr ? KtvGetParentFrame(pWndBar) : nullptr;
    if (pFrame == nullptr && AfxGetApp() != nullptr)
        pFrame = AfxGetApp()->m_pMainWnd;
    if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    CFrameWnd* pTop = static_cast<CFrameWnd*>(pFrame)->GetTopLevelFrame();
    return pTop != nullptr ? pTop : static_cast<CFrameWnd*>(pFrame);
}

}  // namespace

CString KtvMenuItemText(HMENU hMenu, int iPos)
{
    // The first call passes no buffer and gets the text's length in characters; 0 or less gives an
    // empty string.
    const int nLen = ::GetMenuString(hMenu, (UINT)iPos, nullptr, 0, MF_BYPOSITION);
    if (nLen <= 0)
        return CString();
    // The buffer is zero-filled and larger than the reported length, so the copied text always
    // ends in a terminator.
    std::vector<TCHAR> buffer((size_t)nLen * 2 + 2, 0);
    ::GetMenuString(hMenu, (UINT)iPos, buffer.data(), (int)buffer.size(), MF_BYPOSITION);
    return CString(buffer.data());
}

// The command's string resource is split at newlines, and the label is the part after the first
// one, up to the second. "Open a file\nOpen\nx" gives "Open"; a resource with no newline, or no
// resource, gives an empty string.
CString KtvCommandLabel(UINT uiCmd)
{
    CString strResource;
    if (!strResource.LoadString(uiCmd))
        return CString();
    const int iFirst = strResource.Find(_T('\n'));
    if (iFirst < 0)
        return CString();
    CString strLabel = strResource.Mid(iFirst + 1);
    const int iNext = strLabel.Find(_T('\n'));
    return iNext >= 0 ? strLabel.Left(iNext) : strLabel;
}

CKtvPToolbarMenuButton::CKtvPToolbarMenuButton() : m_listChildren(10) {}

CKtvPToolbarMenuButton::CKtvPToolbarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCTSTR lpszText,
                                               BOOL bUserImage)
    : m_listChildren(10)
{
    m_bUserImage = bUserImage;
    m_nID = uiID;
    // The base SetImage is called directly, not through the virtual.
    CKtvPToolbarButton::SetImage(iImage);
    m_strText = lpszText == nullptr ? _T("") : lpszText;
    // Builds the children from hMenu; a NULL menu leaves the list empty.
    CKtvPToolbarMenuButton::CreateFromMenu(hMenu);
}

CKtvPToolbarMenuButton::~CKtvPToolbarMenuButton()
{
    // An open popup is told to forget this button, so it does not call back into a deleted object.
    if (m_pPopupMenu != nullptr)
        m_pPopupMenu->m_pParentButton = nullptr;
    DeleteChildren(m_listChildren);
    // The tear-off ID this button held is released in the manager.
    if (m_uiTearOffId != 0 && g_pTearOffMenuManager != nullptr)
        g_pTearOffMenuManager->SetInUse(m_uiTearOffId, FALSE);
}

void CKtvPToolbarMenuButton::Serialize(CArchive& ar)
{
    CKtvPToolbarButton::Serialize(ar);
    if (ar.IsLoading()) {
        // Loading discards the existing children first, so the stored list replaces them and is
        // not appended.
        DeleteChildren(m_listChildren);
        DWORD dwTearOff = 0;
        ar >> dwTearOff;
        // Goes through SetTearOffMenu so the manager's in-use marks move from the old ID to the
        // loaded one.
        SetTearOffMenu((UINT)dwTearOff);
        if (StoresPaletteFields()) {
            DWORD dwPalette = 0, dwRows = 0;
            ar >> dwPalette >> dwRows;
            m_bPaletteMenu = (BOOL)dwPalette;
            m_nPaletteRows = (int)dwRows;
        }
    } else {
        ar << (DWORD)m_uiTearOffId;
        if (StoresPaletteFields())
            ar << (DWORD)m_bPaletteMenu << (DWORD)m_nPaletteRows;
    }
    // The children are written and read last, after the tear-off ID and the optional palette
    // fields.
    m_listChildren.Serialize(ar);
}

void CKtvPToolbarMenuButton::CopyFrom(const CKtvPToolbarButton& s)
{
    CKtvPToolbarButton::CopyFrom(s);
    // The cast assumes that s is a menu button; callers must pass one.
    const auto& src = static_cast<const CKtvPToolbarMenuButton&>(s);
    m_bDefault = src.m_bDefault;
    m_bMenuOnly = src.m_bMenuOnly;
    m_bRadio = src.m_bRadio;
    m_pWndMessage = src.m_pWndMessage;
    m_bPaletteMenu = src.m_bPaletteMenu;
    m_nPaletteRows = src.m_nPaletteRows;
    m_bArrowDown = src.m_bArrowDown;
    m_bOpenRight = src.m_bOpenRight;
    // Goes through SetTearOffMenu so the in-use mark follows the copied ID.
    SetTearOffMenu(src.m_uiTearOffId);

    DeleteChildren(m_listChildren);
    for (POSITION pos = src.m_listChildren.GetHeadPosition(); pos != nullptr;) {
        auto* pSrcChild = static_cast<CKtvPToolbarButton*>(src.m_listChildren.GetNext(pos));
        // Deep copy: each child is recreated from its runtime class and then copied. A child whose
        // class cannot be created is skipped, so the copy may hold fewer children.
        auto* pChild = static_cast<CKtvPToolbarButton*>(pSrcChild->GetRuntimeClass()->CreateObject());
        if (pChild == nullptr)
            continue;
        pChild->CopyFrom(*pSrcChild);
        m_listChildren.AddTail(pChild);
    }
}

void CKtvPToolbarMenuButton::CreateFromMenu(HMENU hMenu)
{
    DeleteChildren(m_listChildren);
    if (hMenu == nullptr)
        return;

    // The default item is looked up with disabled items included.
    const UINT uiDefault = ::GetMenuDefaultItem(hMenu, FALSE, GMDI_USEDISABLED);
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        auto* pItem = new CKtvPToolbarMenuButton;
        pItem->m_nID = ::GetMenuItemID(hMenu, i);
        pItem->m_strText = KtvMenuItemText(hMenu, i);

        if (pItem->m_nID == kSubMenuId) {
            // For a submenu the tear-off ID is parsed from the item text when a manager exists.
            // The recursion then builds the grandchildren.
            if (g_pTearOffMenuManager != nullptr)
                pItem->SetTearOffMenu(CKtvPTearOffManager::Parse(pItem->m_strText));
            pItem->CreateFromMenu(::GetSubMenu(hMenu, i));
        } else if (pItem->m_nID != 0 && pItem->m_nID == uiDefault) {
            pItem->m_bDefault = TRUE;
        }
        // The column break is kept as a style bit so that CreateMenu can restore MF_MENUBREAK.
        if (::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION) & MF_MENUBREAK)
            pItem->m_nStyle |= kBreakStyle;
        m_listChildren.AddTail(pItem);
    }
}

HMENU CKtvPToolbarMenuButton::CreateMenu() const
{
    // A command button that has no children and is not menu-only has no menu and gets NULL.
    // Separator-ID, submenu-ID and menu-only buttons always get a popup, which may be empty.
    if (m_listChildren.IsEmpty() && IsRealCommand(m_nID) && !m_bMenuOnly)
        return nullptr;

    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;

    UINT uiDefault = 0;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<CKtvPToolbarButton*>(m_listChildren.GetNext(pos));
        auto* pMenuChild = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pChild);

        UINT uiFlags = (pChild->m_nStyle & kBreakStyle) ? MF_MENUBREAK : 0;
        // A tear-off submenu is also marked with MF_MENUBARBREAK.
        if (pMenuChild != nullptr && pMenuChild->IsTearOffMenu())
            uiFlags |= MF_MENUBARBREAK;

        BOOL bOk = TRUE;
        if (pChild->m_nID == 0) {
            bOk = ::AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr);
        } else if (pChild->m_nID == kSubMenuId) {
            // Submenus are built recursively. A child with the submenu ID that is not a menu
            // button gets an empty popup.
            HMENU hSub = pMenuChild != nullptr ? pMenuChild->CreateMenu() : ::CreatePopupMenu();
            CString strText = pChild->m_strText;
            if (pMenuChild != nullptr && pMenuChild->m_uiTearOffId != 0 && g_pTearOffMenuManager != nullptr)
                CKtvPTearOffManager::Build(pMenuChild->m_uiTearOffId, strText);
            bOk = hSub != nullptr && ::AppendMenu(hMenu, uiFlags | MF_POPUP, (UINT_PTR)hSub, strText);
            // A submenu that could not be attached is destroyed here. Attached ones are destroyed
            // with their parent by DestroyMenu.
            if (!bOk && hSub != nullptr)
                ::DestroyMenu(hSub);
        } else {
            bOk = ::AppendMenu(hMenu, uiFlags, pChild->m_nID, pChild->m_strText);
            if (pMenuChild != nullptr && pMenuChild->m_bDefault)
                uiDefault = pChild->m_nID;
        }
        // Any failed append destroys the whole partial menu, and NULL is returned.
        if (!bOk) {
            ::DestroyMenu(hMenu);
            return nullptr;
        }
    }
    // If several children are defaults, the last one wins.
    if (uiDefault != 0)
        ::SetMenuDefaultItem(hMenu, uiDefault, FALSE);
    return hMenu;
}

CKtvPPopupMenu* CKtvPToolbarMenuButton::CreatePopupMenu() { return new CKtvPPopupMenu; }

// FALSE makes OpenPopupMenu refuse when CreateMenu gives NULL.
BOOL CKtvPToolbarMenuButton::IsEmptyMenuAllowed() const { return FALSE; }

BOOL CKtvPToolbarMenuButton::IsConnectedToPopup() const { return TRUE; }

BOOL CKtvPToolbarMenuButton::OnClickMenuItem() { return FALSE; }

BOOL CKtvPToolbarMenuButton::IsTearOffMenu() const { return m_uiTearOffId != 0; }

void CKtvPToolbarMenuButton::SetTearOffMenu(UINT uiBarID)
{
    // The same ID returns early, so the manager's marks are never changed twice. Without a manager
    // only the field changes.
    if (uiBarID == m_uiTearOffId)
        return;
    if (g_pTearOffMenuManager != nullptr) {
        if (m_uiTearOffId != 0)
            g_pTearOffMenuManager->SetInUse(m_uiTearOffId, FALSE);
        if (uiBarID != 0)
            g_pTearOffMenuManager->SetInUse(uiBarID, TRUE);
    }
    m_uiTearOffId = uiBarID;
}

BOOL CKtvPToolbarMenuButton::IsDroppedDown() const { return m_pPopupMenu != nullptr; }

BOOL CKtvPToolbarMenuButton::HaveHotBorder() const { return FALSE; }

BOOL CKtvPToolbarMenuButton::OnContextHelp(CWnd* pWnd) { return OnClick(pWnd, FALSE); }

BOOL CKtvPToolbarMenuButton::CompareWith(const CKtvPToolbarButton& other) const
{
    // Buttons are equal when their IDs match and their children compare pairwise in order. Against
    // a plain button, they are equal only while this button has no children.
    if (m_nID != other.m_nID)
        return FALSE;
    const auto* pOther = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, const_cast<CKtvPToolbarButton*>(&other));
    if (pOther == nullptr)
        return m_listChildren.IsEmpty();
    if (m_listChildren.GetCount() != pOther->m_listChildren.GetCount())
        return FALSE;
    POSITION posOther = pOther->m_listChildren.GetHeadPosition();
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<CKtvPToolbarButton*>(m_listChildren.GetNext(pos));
        auto* pOtherChild = static_cast<CKtvPToolbarButton*>(pOther->m_listChildren.GetNext(posOther));
        if (!pChild->CompareWith(*pOtherChild))
            return FALSE;
    }
    return TRUE;
}

void CKtvPToolbarMenuButton::ResetImageToDefault()
{
    CKtvPToolbarButton::ResetImageToDefault();
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        static_cast<CKtvPToolbarButton*>(m_listChildren.GetNext(pos))->ResetImageToDefault();
}

void CKtvPToolbarMenuButton::SetRadio()
{
    m_bRadio = TRUE;
    // Without a live parent window only the flag is set.
    if (m_pWndParent == nullptr || m_pWndParent->GetSafeHwnd() == nullptr)
        return;
    CRect rectImage;
    GetImageRect(rectImage);
    m_pWndParent->InvalidateRect(rectImage);
    m_pWndParent->UpdateWindow();
}

void CKtvPToolbarMenuButton::GetImageRect(CRect& rectImage)
{
    // The image column starts one margin in and is one margin plus the menu image width wide: left
    // 10, margin 2 and width 16 give 12 to 30.
    const int nMargin = CKtvPVisualManager::GetInstance()->GetMenuImageMargin();
    rectImage = m_rect;
    rectImage.left += nMargin;
    rectImage.right = rectImage.left + nMargin + CKtvPToolBar::GetMenuImageSize().cx;
}

void CKtvPToolbarMenuButton::GetMenuItemOffsets(int& nTextOffset, int& nArrowWidth)
{
    nTextOffset = CKtvPToolBar::GetMenuImageSize().cx / 2 + 3;
    nArrowWidth = CKtvPMenuImages::Size().cx;
}

void CKtvPToolbarMenuButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CKtvPToolbarButton::OnChangeParentWnd(pWndParent);

    // The kind of parent decides the display. A menu bar shows text only, with an arrow only on
    // commands that have children. A popup bar draws the button as a menu row. Other bars use
    // toolbar mode. A NULL parent keeps the previous flags.
    if (pWndParent != nullptr) {
        if (pWndParent->IsKindOf(RUNTIME_CLASS(CKtvPMenuBar))) {
            m_bTextShown = TRUE;
            m_bImageShown = FALSE;
            m_bShowArrow = IsRealCommand(m_nID) && !m_listChildren.IsEmpty();
        } else if (pWndParent->IsKindOf(RUNTIME_CLASS(CKtvPPopupMenuBar))) {
            m_bMenuMode = TRUE;
            m_bTextShown = TRUE;
            m_bImageShown = FALSE;
            m_bShowArrow = m_nID == 0 || !m_listChildren.IsEmpty();
        } else {
            m_bShowArrow = m_nID == 0 || !m_listChildren.IsEmpty();
            m_bMenuMode = FALSE;
        }
    }
    m_pWndParent = pWndParent;
}

// As a picker the button always shows its arrow, whatever its children.
void CKtvPToolbarMenuButton::ShowAsPickerOn(CWnd* pWndParent)
{
    if (pWndParent != nullptr && pWndParent->IsKindOf(RUNTIME_CLASS(CKtvPMenuBar))) {
        m_bTextShown = TRUE;
    } else if (pWndParent != nullptr && pWndParent->IsKindOf(RUNTIME_CLASS(CKtvPPopupMenuBar))) {
        m_bMenuMode = TRUE;
        m_bTextShown = TRUE;
    } else {
        m_bMenuMode = FALSE;
    }
    m_bShowArrow = TRUE;
}

int CKtvPToolbarMenuButton::DrawOnCustomizeListWithoutImage(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    const UINT nID = m_nID;
    // Drawn as if the ID were 0, which also makes OnDrawOnCustomizeList add the menu arrow; the
    // real ID is restored before returning.
    m_nID = 0;
    const int nWidth = CKtvPToolbarMenuButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    m_nID = nID;
    return nWidth;
}

BOOL CKtvPToolbarMenuButton::OpenPopupMenu(CWnd* pWnd)
{
    // An already open popup is left as it is, and FALSE is returned.
    if (m_pPopupMenu != nullptr)
        return FALSE;
    if (pWnd == nullptr)
        pWnd = m_pWndParent;
    if (pWnd == nullptr)
        return FALSE;

    HMENU hMenu = CreateMenu();
    // A NULL menu passes only when IsEmptyMenuAllowed says so, and this class refuses it.
    if (hMenu == nullptr && !IsEmptyMenuAllowed())
        return FALSE;

    m_pPopupMenu = CreatePopupMenu();
    if (m_pPopupMenu == nullptr) {
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    // A popup object that already reports items keeps them, and the freshly built menu is
    // discarded.
    if (m_pPopupMenu->GetMenuItemCount() > 0 && hMenu != nullptr) {
        ::DestroyMenu(hMenu);
        hMenu = nullptr;
    }

    CPoint point;
    auto* pParentMenuBar = DYNAMIC_DOWNCAST(CKtvPPopupMenuBar, m_pWndParent);
    auto* pMenuBar = DYNAMIC_DOWNCAST(CKtvPMenuBar, m_pWndParent);
    BOOL bScreen = FALSE;
    // A submenu of a popup row opens in screen coordinates, 1 px right of the parent popup bar's
    // window and 2 px above the row.
    if (pParentMenuBar != nullptr && pParentMenuBar->GetSafeHwnd() != nullptr) {
        CRect rectBar;
        pParentMenuBar->GetWindowRect(rectBar);
        CPoint ptTop(0, m_rect.top - 2);
        pParentMenuBar->ClientToScreen(&ptTop);
        point = CPoint(rectBar.right + 1, ptTop.y);
        bScreen = TRUE;
    } else if (pMenuBar != nullptr && !pMenuBar->IsHorizontal()) {
        point = CPoint(m_rect.right, m_rect.top);
    } else if (m_bOpenRight) {
        // Otherwise it opens at the right edge, below the right edge when the popup aligns right,
        // or below the left edge. These points are in pWnd's client coordinates and are converted
        // to screen coordinates.
        point = CPoint(m_rect.right - 2, m_rect.top);
    } else if (m_pPopupMenu->m_bAlignRight) {
        point = CPoint(m_rect.right - 2, m_rect.bottom - 1);
    } else {
        point = CPoint(m_rect.left, m_rect.bottom - 1);
    }
    if (!bScreen)
        pWnd->ClientToScreen(&point);

    // The back link is set before Create, so the popup knows its button while it is being built.
    m_pPopupMenu->m_pParentButton = this;
    if (!m_pPopupMenu->Create(pWnd, point.x, point.y, hMenu, FALSE, FALSE)) {
        // A refused popup closes itself; it is never touched again here.
        m_pPopupMenu = nullptr;
        return FALSE;
    }

    CWnd* pWndMessage = m_pWndMessage;
    // Without its own message window, the button inherits the one of the popup that holds its row.
    if (pWndMessage == nullptr && pParentMenuBar != nullptr) {
        auto* pParentPopup = DYNAMIC_DOWNCAST(CKtvPPopupMenu, pParentMenuBar->GetParent());
        if (pParentPopup != nullptr)
            pWndMessage = pParentPopup->GetMessageWnd();
    }
    if (pWndMessage != nullptr && m_pPopupMenu != nullptr)
        m_pPopupMenu->SetMessageWnd(pWndMessage);
    return TRUE;
}

BOOL CKtvPToolbarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    // Reset on every click; OnDraw reads it to draw the split look.
    m_bClickedOnMenu = FALSE;

    // For a command button with an arrow, only a press on the arrow strip counts as a menu click.
    // The strip is on the right when measured horizontally, otherwise at the bottom. It is the
    // glyph size times the large-icon factor plus 2: a glyph 8 wide with large icons gives 18 px.
    // Other IDs with an arrow always count.
    if (m_bShowArrow && !bDelay && !m_bMenuMode) {
        if (IsRealCommand(m_nID)) {
            CRect rectArrow = m_rect;
            if (m_bExtraSize) {
                const CSize sizeExtra = CKtvPVisualManager::GetInstance()->GetButtonExtraBorder();
                rectArrow.DeflateRect(sizeExtra.cx / 2 + 1, sizeExtra.cy / 2 + 1);
            }
            const CSize sizeGlyph = CKtvPMenuImages::Size();
            if (m_bHorzMeasured)
                rectArrow.left = rectArrow.right - (sizeGlyph.cx * LargeIconFactor() + 2);
            else
                rectArrow.top = rectArrow.bottom - (sizeGlyph.cy * LargeIconFactor() + 2);

            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            if (pWnd != nullptr)
                pWnd->ScreenToClient(&ptCursor);
            if (!rectArrow.PtInRect(ptCursor))
                return FALSE;
        }
        m_bClickedOnMenu = TRUE;
    }

    // A command button with no arrow that is not menu-only does not open a menu.
    if (!m_bClickedOnMenu && IsRealCommand(m_nID) && !m_bShowArrow && !m_bMenuOnly)
        return FALSE;

    // The shadow depth is the margin redrawn around the button.
    return ToggleMenu(pWnd, bDelay, FALSE, CKtvPVisualManager::GetInstance()->m_nMenuShadowDepth);
}

BOOL CKtvPToolbarMenuButton::ToggleMenu(CWnd* pWnd, BOOL bDelay, BOOL bDestroyOpenMenu, int nRedrawMargin)
{
    auto* pMenuBar = DYNAMIC_DOWNCAST(CKtvPMenuBar, m_pWndParent);
    auto* pPopupBar = DYNAMIC_DOWNCAST(CKtvPPopupMenuBar, m_pWndParent);

    if (m_pPopupMenu != nullptr) {
        // The field and the back link are cleared before closing, so the closing popup no longer
        // reaches this button.
        CKtvPPopupMenu* pPopup = m_pPopupMenu;
        m_pPopupMenu = nullptr;
        pPopup->m_pParentButton = nullptr;
        if (bDestroyOpenMenu)
            pPopup->DestroyWindow();
        else
            pPopup->CloseMenu();
    } else if (pPopupBar != nullptr && bDelay && !CKtvPToolBar::m_bCustomizeMode) {
        pPopupBar->StartPopupMenuTimer(this);
    } else {
        if (pMenuBar != nullptr) {
            // Another menu dropped from the same menu bar is cancelled first.
            CKtvPToolbarMenuButton* pDropped = pMenuBar->GetDroppedDownMenu();
            if (pDropped != nullptr && pDropped != this)
                pDropped->OnCancelMode();
        }
        if (!OpenPopupMenu(pWnd))
            return FALSE;
    }

    // The menu bar learns whether this button now has a menu open.
    if (pMenuBar != nullptr)
        pMenuBar->SetDroppedMenuButton(m_pPopupMenu != nullptr ? this : nullptr);

    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) {
        CRect rect = m_rect;
        rect.InflateRect(nRedrawMargin, nRedrawMargin);
        // The redraw includes the margin around the button, so a shadow the menu drew there is
        // repainted.
        m_pWndParent->RedrawWindow(rect, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    return TRUE;
}

void CKtvPToolbarMenuButton::OnCancelMode()
{
    // Only a live popup that is not running a command is closed. Its items cancel their own popups
    // first, then the popup writes its changes back to the parent buttons.
    if (m_pPopupMenu != nullptr && ::IsWindow(m_pPopupMenu->GetSafeHwnd()) && !m_pPopupMenu->InCommand()) {
        CKtvPPopupMenuBar* pBar = m_pPopupMenu->GetMenuBar();
        for (int i = 0; i < pBar->GetCount(); i++) {
            if (CKtvPToolbarButton* pItem = pBar->GetButton(i))
                pItem->OnCancelMode();
        }
        m_pPopupMenu->WriteBackToParentButtons();
        m_pPopupMenu->CloseMenu(FALSE);
    }
    // The field is cleared in every case, even when the popup was already gone.
    m_pPopupMenu = nullptr;

    if (m_pWndParent != nullptr && ::IsWindow(m_pWndParent->GetSafeHwnd())) {
        CRect rect = m_rect;
        const int nDepth = CKtvPVisualManager::GetInstance()->m_nMenuShadowDepth;
        rect.InflateRect(nDepth, nDepth);
        m_pWndParent->InvalidateRect(rect);
        m_pWndParent->UpdateWindow();
    }
    m_bToBeClosed = FALSE;
}

BOOL CKtvPToolbarMenuButton::OnBeforeDrag() const
{
    // A drag cancels any items still open in this button's popup.
    if (m_pPopupMenu != nullptr && ::IsWindow(m_pPopupMenu->GetSafeHwnd()))
        m_pPopupMenu->CancelAllItems();
    return TRUE;
}

void CKtvPToolbarMenuButton::OnAfterAltDrop()
{
    // After an Alt-drop on a popup row, the walk climbs to the outermost popup, and the changes
    // are written back from there.
    auto* pBar = DYNAMIC_DOWNCAST(CKtvPPopupMenuBar, m_pWndParent);
    if (pBar == nullptr)
        return;
    auto* pPopup = DYNAMIC_DOWNCAST(CKtvPPopupMenu, pBar->GetParent());
    while (pPopup != nullptr && pPopup->GetParentPopupMenu() != nullptr)
        pPopup = pPopup->GetParentPopupMenu();
    if (pPopup != nullptr)
        pPopup->WriteBackToParentButtons();
}

int CKtvPToolbarMenuButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    CKtvPToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    // The arrow is added for ID 0 or for buttons that have children.
    if (m_nID == 0 || !m_listChildren.IsEmpty())
        CKtvPVisualManager::GetInstance()->OnDrawMenuArrowOnCustomizeList(pDC, rect, bSelected);
    return rect.Width();
}

CSize CKtvPToolbarMenuButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    // Recorded before the visibility check, so OnClick sees the orientation even for hidden
    // buttons.
    m_bHorzMeasured = bHorz;
    if (!m_bVisible)
        return CSize(0, 0);

    int nArrow = 0;
    if (m_bShowArrow || m_bMenuMode) {
        const CSize sizeGlyph = CKtvPMenuImages::Size();
        // The arrow takes the glyph's width (or height, when vertical) times the large-icon
        // factor, less 1.
        nArrow = (bHorz ? sizeGlyph.cx : sizeGlyph.cy) * LargeIconFactor() - 1;
    }

    // Menu rows get their accelerator text before the base measures them.
    if (m_bMenuMode && g_pKeyboardManager != nullptr && !IsSystemCommand(m_nID))
        AppendAcceleratorText();

    const CSize size = CKtvPToolbarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    // Width is the base width plus the arrow when horizontal: 40 plus an 8 px glyph gives 47. A
    // menu row also adds sizeDefault.cx + 6.
    int cx = bHorz ? size.cx + nArrow : size.cx;
    if (m_bMenuMode)
        cx += sizeDefault.cx + 6;

    int cy = size.cy;
    // On a popup bar the height is the bar's row height; otherwise a vertical button adds the
    // arrow to its height.
    if (auto* pPopupBar = DYNAMIC_DOWNCAST(CKtvPPopupMenuBar, m_pWndParent))
        cy = pPopupBar->GetRowHeight();
    else if (!bHorz)
        cy += nArrow;

    if (!m_bMenuMode) {
        // Toolbar mode adds two image margins plus 3 along the bar's direction.
        const int nExtra = 2 * CKtvPVisualManager::GetInstance()->GetMenuImageMargin() + 3;
        if (bHorz)
            cx += nExtra;
        else
            cy += nExtra;
    }
    return CSize(cx, cy);
}

void CKtvPToolbarMenuButton::AppendAcceleratorText()
{
    // Earlier accelerator text is cut off first, so repeated measuring does not pile up tabs.
    const int iTab = m_strText.Find(_T('\t'));
    if (iTab >= 0)
        m_strText = m_strText.Left(iTab);

    CFrameWnd* pFrame = FrameOfBar(m_pWndParent);
    CString strKeys;
    // The bar's frame is searched first, then its active child frame if that frame differs.
    BOOL bFound = CKtvPKeyboardManager::FindDefaultAccelerator(m_nID, strKeys, pFrame, TRUE);
    if (!bFound && pFrame != nullptr) {
        CFrameWnd* pActive = pFrame->GetActiveFrame();
        if (pActive != nullptr && pActive != pFrame)
            bFound = CKtvPKeyboardManager::FindDefaultAccelerator(m_nID, strKeys, pActive, FALSE);
    }
    if (bFound)
        m_strText += _T("\t") + strKeys;
}

void CKtvPToolbarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages* pImages, BOOL bHorz,
                                    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                    BOOL bGrayDisabledButtons)
{
    if (m_bMenuMode) {
        DrawMenuItem(pDC, rect, pImages, bCustomizeMode, bHighlight, bGrayDisabledButtons);
        return;
    }

    CKtvPVisualManager* pLook = CKtvPVisualManager::GetInstance();
    const UINT nStyleSaved = m_nStyle;
    // The style is saved because drawing changes it; palette menus never look checked.
    if (m_bPaletteMenu)
        m_nStyle &= ~TBBS_CHECKED;
    const BOOL bHighlighted = bHighlight || IsDroppedDown();
    FillInterior(pDC, rect, bHighlighted);

    CSize sizeGlyph = CKtvPMenuImages::Size();
    sizeGlyph.cx *= LargeIconFactor();
    sizeGlyph.cy *= LargeIconFactor();

    CRect rectParent = rect;
    const CSize sizeExtra = pLook->GetButtonExtraBorder();
    // With m_bExtraSize, the arrow's area shrinks by half the look's extra border plus 1 on each
    // side.
    if (m_bExtraSize && sizeExtra != CSize(0, 0))
        rectParent.DeflateRect(sizeExtra.cx / 2 + 1, sizeExtra.cy / 2 + 1);

    const int nMargin = pLook->GetMenuImageMargin();
    CRect rectContent = rect;
    if (bHorz)
        rectContent.DeflateRect(nMargin, 0);
    else
        rectContent.DeflateRect(0, nMargin);

    CRect rectArrow;
    // The arrow part is split off the right (or bottom) of the content rectangle.
    if (m_bShowArrow) {
        rectArrow = rectParent;
        if (bHorz) {
            rectContent.right -= sizeGlyph.cx + 2;
            rectArrow.left = rectContent.right - 1;
            rectArrow.OffsetRect(-sizeExtra.cx / 2, -sizeExtra.cy / 2);
        } else {
            rectContent.bottom -= sizeGlyph.cy + 2;
            rectArrow.top = rectContent.bottom - 1;
        }
    }

    // Split look: the click hit the arrow of a command button that is not menu-only.
    const BOOL bSplit = m_bClickedOnMenu && IsRealCommand(m_nID) && !m_bMenuOnly;
    // The flat look clears pressed and checked for the content. Otherwise a split click clears
    // pressed, and an open menu sets it.
    if (pLook->m_bFlatButtons) {
        m_nStyle &= ~(TBBS_CHECKED | TBBS_PRESSED);
    } else {
        if (bSplit)
            m_nStyle &= ~TBBS_PRESSED;
        if (IsDroppedDown())
            m_nStyle |= TBBS_PRESSED;
    }

    const BOOL bNoFillSaved = m_bNoFill;
    // The interior was already filled above, so the base must not fill it again, and its border is
    // suppressed.
    m_bNoFill = TRUE;
    CKtvPToolbarButton::OnDraw(pDC, rectContent, pImages, bHorz, bCustomizeMode, bHighlight, FALSE,
                               bGrayDisabledButtons);
    m_bNoFill = bNoFillSaved;

    const BOOL bPressedOrChecked = (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) != 0;
    if (m_bShowArrow) {
        CRect rectGlyph = rectArrow;
        if (bPressedOrChecked && !pLook->m_bFlatButtons)
            rectGlyph.OffsetRect(1, 1);
        // A separator between the two parts is drawn only for a split button that is highlighted,
        // pressed, checked or open.
        if ((bHighlight || bPressedOrChecked || IsDroppedDown()) && bSplit)
            pLook->OnDrawButtonSeparator(pDC, this, rectArrow, ButtonsIsHighlighted, bHorz);
        if (IsDroppedDown() && !bPressedOrChecked && !pLook->m_bFlatButtons)
            rectGlyph.OffsetRect(1, 1);

        // Horizontal buttons that are not menu-only point down; all others point right.
        const int nGlyph = (bHorz && !m_bMenuOnly) ? CKtvPMenuImages::IdArowDown : CKtvPMenuImages::IdArowRight;
        const BOOL bDisabled = bCustomizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
        const CPoint ptGlyph(rectGlyph.left + (rectGlyph.Width() - sizeGlyph.cx) / 2,
                             rectGlyph.top + (rectGlyph.Height() - sizeGlyph.cy) / 2);
        CKtvPMenuImages::Draw(pDC, nGlyph, ptGlyph,
                              bDisabled ? CKtvPMenuImages::ImageGray : CKtvPMenuImages::ImageBlack,
                              CKtvPToolBar::m_bLargeIcons ? sizeGlyph : CSize(0, 0));
    }

    const BOOL bOpen = IsDroppedDown();
    // The saved style is restored before the borders are chosen, so they reflect the real state.
    m_nStyle = nStyleSaved;
    if (m_bPaletteMenu)
        m_nStyle &= ~TBBS_CHECKED;
    if (!bCustomizeMode && bDrawBorder) {
        if ((m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) || bOpen) {
            // A split button with a raised look gets separate borders for the content and the
            // arrow part.
            if (bSplit && !pLook->m_bFlatButtons) {
                pLook->OnDrawButtonBorder(pDC, this, rectContent, ButtonsIsPressed);
                CRect rectArrowBorder = rectArrow;
                rectArrowBorder.right--;
                rectArrowBorder.bottom--;
                pLook->OnDrawButtonBorder(pDC, this, rectArrowBorder, ButtonsIsHighlighted);
            } else {
                pLook->OnDrawButtonBorder(pDC, this, rect, ButtonsIsPressed);
            }
        } else if (bHighlight && !(m_nStyle & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE))) {
            pLook->OnDrawButtonBorder(pDC, this, rect, ButtonsIsHighlighted);
        }
    }
    // Restored again, undoing the palette clearing above.
    m_nStyle = nStyleSaved;
}

namespace {

// The top-level frame that may draw an item's image itself: the in-place
// frame while one is active, else the frame of the bar.
CKtvPFrameHooks* ImageDrawingFrame(CWnd* pWndBar)
{
    // An active override frame takes precedence over the bar's frame.
    if (g_pKtvTopLevelFrameOverride != nullptr)
        return KtvGetFrameHooks(g_pKtvTopLevelFrameOverride);
    return KtvGetFrameHooks(FrameOfBar(pWndBar));
}

void DrawTextPart(CDC* pDC, const CString& strText, CRect rect, UINT uiFormat, BOOL bEmboss, COLORREF clrText)
{
    // Embossing draws the text once in the highlight colour, offset by 1 px, then the real text
    // over it.
    if (bEmboss) {
        pDC->SetTextColor(globalData.clrBtnHilite);
        CRect rectShadow = rect;
        rectShadow.OffsetRect(1, 1);
        pDC->DrawText(strText, &rectShadow, uiFormat);
    }
    pDC->SetTextColor(clrText);
    pDC->DrawText(strText, &rect, uiFormat);
}

}  // namespace

void CKtvPToolbarMenuButton::DrawMenuItem(CDC* pDC, const CRect& rect, CKtvPToolBarImages* pImages,
                                          BOOL bCustomizeMode, BOOL bHighlight, BOOL bGrayDisabledButtons)
{
    CKtvPVisualManager* pLook = CKtvPVisualManager::GetInstance();
    auto* pParentBar = DYNAMIC_DOWNCAST(CKtvPPopupMenuBar, m_pWndParent);
    auto* pParentPopup = pParentBar != nullptr ? DYNAMIC_DOWNCAST(CKtvPPopupMenu, pParentBar->GetParent()) : nullptr;

    // A menu of a locked bar's hidden buttons shows that bar's own images.
    CKtvPToolBarImages* pLockedImages = nullptr;
    CKtvPDrawState ds;
    // A related locked bar lends its menu images, or its toolbar images if it has no menu images.
    // CSize(0, 0) is passed when the popup's image size equals the global menu image size. If
    // preparation fails, the given images stay in use.
    if (pParentBar != nullptr && pParentBar->m_pRelatedToolBar != nullptr &&
        pParentBar->m_pRelatedToolBar->m_bLocked) {
        CKtvPToolBar* pLocked = pParentBar->m_pRelatedToolBar;
        pLockedImages = pLocked->m_MenuImagesLocked.GetCount() > 0 ? &pLocked->m_MenuImagesLocked
                                                                   : &pLocked->m_ImagesLocked;
        const CSize sizeMenuImage = pParentBar->GetCurrentMenuImageSize();
        const CSize sizeDest = sizeMenuImage == CKtvPToolBar::GetMenuImageSize() ? CSize(0, 0) : sizeMenuImage;
        if (pLockedImages->GetCount() > 0 && pLockedImages->PrepareDrawImage(ds, sizeDest))
            pImages = pLockedImages;
        else
            pLockedImages = nullptr;
    }

    CKtvPUserTool* pTool = g_pUserToolsManager != nullptr ? g_pUserToolsManager->FindTool(m_nID) : nullptr;
    const BOOL bNoImageCommand = GetCmdMgr()->IsMenuItemWithoutImage(m_nID);

    const BOOL bDisabled = bCustomizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
    // A row whose submenu is open and not about to close stays highlighted.
    if (m_pPopupMenu != nullptr && !m_bToBeClosed)
        bHighlight = TRUE;
    // The default command of the popup bar is drawn in bold.
    const BOOL bDefaultItem =
        pParentBar != nullptr && IsRealCommand(m_nID) && !m_bMenuOnly && pParentBar->m_uiDefaultItem == m_nID;
    // The rarely-used look applies only in a popup opened from a button, and only while
    // recently-used menus are on.
    const BOOL bRarelyUsed = CKtvPMenuBar::m_bRecentlyUsedMenus && CKtvPToolBar::IsCommandRarelyUsed(m_nID) &&
                             pParentPopup != nullptr && pParentPopup->m_pParentButton != nullptr;

    CFont* pOldFont = bDefaultItem ? pDC->SelectObject(&globalData.fontBold) : nullptr;
    const COLORREF clrOldText = pDC->GetTextColor();

    const int nMargin = pLook->GetMenuImageMargin();
    const CSize sizeMenuImage =
        pParentBar != nullptr ? pParentBar->GetCurrentMenuImageSize() : CKtvPToolBar::GetMenuImageSize();
    // The image column is two margins plus the image width: left 10, margin 2 and width 16 give 12
    // to 30.
    CRect rectImage(rect.left + nMargin, rect.top, rect.left + 2 * nMargin + sizeMenuImage.cx, rect.bottom);

    // A menu item always shows an image when it has one.
    if (!m_bImageShown || GetImage() < 0) {
        if (m_iUserImage >= 0)
            m_bUserImage = TRUE;
        else
            m_bUserImage = FALSE;
        m_bImageShown = TRUE;
    }

    CRect rectFill = rectImage;
    // The fill is 1 px wider on each side and 1 px shorter at top and bottom.
    rectFill.InflateRect(1, -1);
    FillInterior(pDC, rectFill, FALSE);

    BOOL bImageDrawn = FALSE;
    {
        // Clipped to the image column so oversized images stay inside it.
        CRgn rgnClip;
        rgnClip.CreateRectRgnIndirect(rectImage);
        pDC->SelectClipRgn(&rgnClip);

        const BOOL bChecked = (m_nStyle & TBBS_CHECKED) != 0;
        // The user tool's icon is tried first, then the image list, then the frame's hook.
        if (!bNoImageCommand && pTool != nullptr && pTool->GetIcon() != nullptr) {
            pTool->DrawToolIcon(pDC, rectImage);
            bImageDrawn = TRUE;
        } else if (!bNoImageCommand && pImages != nullptr && GetImage() >= 0) {
            // The image list's menu image size is used when it has one; otherwise its toolbar
            // size.
            const CSize sizeImage = pImages->GetImageSize(TRUE) == CSize(0, 0) ? pImages->GetImageSize()
                                                                                 : pImages->GetImageSize(TRUE);
            CPoint pt(rectImage.left + (rectImage.Width() - sizeImage.cx) / 2,
                      rectImage.top + (rectImage.Height() - sizeImage.cy) / 2);
            // Checked images shift 1 px down and right when the look draws no hot shadows.
            if (bChecked && !bCustomizeMode && !pLook->m_bShadowHotImages)
                pt.Offset(1, 1);
            const BOOL bShadow = bHighlight && !bCustomizeMode && pLook->m_bShadowHotImages && !bChecked && !bDisabled;
            const BOOL bGray = bDisabled && !(m_nStyle & TBBS_PRESSED) && !bCustomizeMode && bGrayDisabledButtons;
            const BOOL bFaded = !bHighlight && pLook->m_bFadeImages;
            // The shadow is drawn at pt first, then the image 1 px up and left of it.
            if (bShadow) {
                pImages->Draw(pDC, pt.x, pt.y, GetImage(), FALSE, TRUE);
                pt.Offset(-1, -1);
            }
            bImageDrawn = pImages->Draw(pDC, pt.x, pt.y, GetImage(), bGray, FALSE, bFaded);
        }
        if (!bImageDrawn) {
            if (CKtvPFrameHooks* pFrame = ImageDrawingFrame(m_pWndParent))
                bImageDrawn = pFrame->OnDrawMenuImage(pDC, this, rectImage);
        }
        pDC->SelectClipRgn(nullptr);
    }
    // One more column, so the borders drawn around the image include its right edge.
    rectImage.right++;

    BOOL bCheckOrGlyph = FALSE;
    if (m_nStyle & TBBS_CHECKED) {
        bCheckOrGlyph = TRUE;
        // A checked row with an image gets a pressed border around it; without an image, it gets a
        // radio or check glyph.
        if (bImageDrawn) {
            pLook->OnDrawButtonBorder(pDC, this, rectImage, ButtonsIsPressed);
        } else {
            CRect rectCheck = rectImage;
            rectCheck.DeflateRect(0, 1);
            if (bRarelyUsed && !bHighlight)
                pDC->FillRect(rectCheck, &globalData.brBtnFace);
            FillInterior(pDC, rectCheck, FALSE);
            const int nGlyph = m_bRadio ? CKtvPMenuImages::IdRadio : CKtvPMenuImages::IdCheck;
            const CSize sizeGlyph = CKtvPMenuImages::Size();
            CKtvPMenuImages::Draw(pDC, nGlyph,
                                  CPoint(rectCheck.left + (rectCheck.Width() - sizeGlyph.cx) / 2,
                                         rectCheck.top + (rectCheck.Height() - sizeGlyph.cy) / 2),
                                  bDisabled ? CKtvPMenuImages::ImageGray : CKtvPMenuImages::ImageBlack);
            pLook->OnDrawButtonBorder(pDC, this, rectImage, ButtonsIsPressed);
        }
    } else if (bImageDrawn && bHighlight) {
        pLook->OnDrawButtonBorder(pDC, this, rectImage, ButtonsIsHighlighted);
    } else if (!bImageDrawn) {
        // Rows without an image show a glyph for the four window commands.
        int nSysGlyph = -1;
        switch (m_nID) {
        case SC_MINIMIZE: nSysGlyph = CKtvPMenuImages::IdMinimize; break;
        case SC_MAXIMIZE: nSysGlyph = CKtvPMenuImages::IdMaximize; break;
        case SC_CLOSE: nSysGlyph = CKtvPMenuImages::IdClose; break;
        case SC_RESTORE: nSysGlyph = CKtvPMenuImages::IdRestore; break;
        default: break;
        }
        if (nSysGlyph >= 0) {
            bCheckOrGlyph = TRUE;
            CRect rectGlyph = rectImage;
            rectGlyph.DeflateRect(nMargin, nMargin);
            FillInterior(pDC, rectGlyph, FALSE);
            const CSize sizeGlyph = CKtvPMenuImages::Size();
            CKtvPMenuImages::Draw(pDC, nSysGlyph,
                                  CPoint(rectGlyph.left + (rectGlyph.Width() - sizeGlyph.cx) / 2,
                                         rectGlyph.top + (rectGlyph.Height() - sizeGlyph.cy) / 2),
                                  bDisabled ? CKtvPMenuImages::ImageGray : CKtvPMenuImages::ImageBlack);
            if (bHighlight)
                pLook->OnDrawButtonBorder(pDC, this, rectGlyph, ButtonsIsHighlighted);
        }
    }

    // The label area and the highlight behind it.
    CRect rectText(rectImage.right + nMargin + 2 + 3, rect.top, rect.right, rect.bottom);
    COLORREF clrText = bDisabled ? globalData.clrGrayedText : globalData.clrBtnText;
    if (bHighlight) {
        const BOOL bShowsSomething = bImageDrawn || bCheckOrGlyph;
        // When the image column shows nothing, the highlight also covers it.
        CRect rectHighlight(bShowsSomething ? rectImage.right + nMargin + 1 : rectImage.left, rectImage.top,
                            rect.right - 1, rectImage.bottom);
        clrText = bDisabled ? globalData.clrBtnFace : globalData.clrTextHilite;
        pLook->OnHighlightMenuItem(pDC, this, rectHighlight, clrText);
    }

    CString strText = m_strText;
    CString strAccel;
    // The text after the first tab is the accelerator, drawn right-aligned.
    const int iTab = strText.Find(_T('\t'));
    if (iTab >= 0) {
        strAccel = strText.Mid(iTab + 1);
        strText = strText.Left(iTab);
    }
    if (!m_bWholeText) {
        // Shortened only when the label does not fit; "..." marks the cut.
        if (pDC->GetTextExtent(strText).cx > rectText.Width()) {
            const CSize sizeDots = pDC->GetTextExtent(_T("..."));
            // A whole character at a time: half of one would draw as garbage.
            while (!strText.IsEmpty() && pDC->GetTextExtent(strText).cx + sizeDots.cx > rectText.Width()) {
                const LPCTSTR pStart = strText;
                // PreviousCharacter gives the start of the last character, so Left keeps
                // everything before it.
                strText = strText.Left(
                    int(tw::utf8::PreviousCharacter(pStart, pStart + strText.GetLength()) - pStart));
            }
            strText += _T("...");
        }
    }

    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // Only disabled rows that are not highlighted are embossed, and only when the look asks for
    // it.
    const BOOL bEmboss = bDisabled && !bHighlight && pLook->m_bEmbossDisabled;
    DrawTextPart(pDC, strText, rectText, DT_SINGLELINE | DT_VCENTER, bEmboss, clrText);
    if (!strAccel.IsEmpty()) {
        CRect rectAccel = rectText;
        // The accelerator leaves room on the right for the arrow glyph plus 3 px.
        rectAccel.right -= CKtvPMenuImages::Size().cx + 3;
        DrawTextPart(pDC, strAccel, rectAccel, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, bEmboss, clrText);
    }

    // The submenu arrow is drawn with the Marlett font; m_bArrowDown picks the glyph.
    if (m_nID == kSubMenuId || m_bShowArrow || m_bMenuOnly) {
        CFont* pFontBefore = pDC->SelectObject(&globalData.fontMarlett);
        pDC->SetTextColor(clrText);
        CRect rectArrow = rect;
        pDC->DrawText(m_bArrowDown ? _T("6") : _T("4"), rectArrow,
                      DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        pDC->SelectObject(pFontBefore);
    }
    pDC->SetBkMode(nOldMode);

    // The font, text colour and locked images are restored so the DC leaves as it came.
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOldText);
    if (pLockedImages != nullptr)
        pLockedImages->EndDrawImage(ds);
}
