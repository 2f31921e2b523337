/*
 * Supplies a toolbar button that stands for a palette of commands held by a separate locked
 * toolbar. Pressing the button starts a hold timer on its bar; if the timer fires before the
 * button is released, HoldTimerProc calls OnClick again and a CKtvPDropDownFrame drops. That frame
 * is a popup mini frame whose inner CKtvPDropDownToolBar shows the palette bar's own button
 * objects. Choosing one makes it the drop-down button's default command and image, posts the
 * command to the owner and closes the frame. The static m_pBtnDown ties the timer callback to the
 * held button, and the frame and the button point at each other through m_pParentBtn and
 * m_pPopupMenu until the frame is destroyed.
 */
#include "ui/commandbars/KtvPDropDownToolBar.h"

#include <algorithm>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/menu/winmenu.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

IMPLEMENT_SERIAL(CKtvPDropDownToolbarButton, CKtvPToolbarButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CKtvPDropDownToolBar, CKtvPToolBar, 1)
IMPLEMENT_SERIAL(CKtvPDropDownFrame, CMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

CKtvPDropDownToolbarButton* CKtvPDropDownToolbarButton::m_pBtnDown = nullptr;
// Registered once, on the first Create, and shared by every drop-down frame.
CString CKtvPDropDownFrame::m_strClassName;

namespace {

// Timer id on the parent bar's window; only one held button is tracked at a time, through
// m_pBtnDown.
constexpr UINT_PTR kHoldTimer = 1;
constexpr UINT kHoldMs = 500;
constexpr UINT kFrameBarId = 59431;

// The hold timer fires on the bar the button stands on.
void CALLBACK HoldTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD)
{
    if (CKtvPDropDownToolbarButton* pButton = CKtvPDropDownToolbarButton::m_pBtnDown)
        pButton->OnClick(CWnd::FromHandle(hwnd), FALSE);
}

}  // namespace

// --- the button ----------------------------------------------------------------------------------

// It never registers images.
CKtvPDropDownToolbarButton::CKtvPDropDownToolbarButton() { m_bLocked = TRUE; }
CKtvPDropDownToolbarButton::~CKtvPDropDownToolbarButton() = default;

// After the base data come the palette's original toolbar resource id (0 when there is none),
// m_strName and the selected image, in the same order for loading and saving.
void CKtvPDropDownToolbarButton::Serialize(CArchive& ar)
{
    CKtvPToolbarButton::Serialize(ar);
    if (ar.IsLoading()) {
        DWORD dwBarId = 0, dwImage = 0;
        ar >> dwBarId >> m_strName >> dwImage;
        m_iSelectedImage = (int)dwImage;
        // The palette is one of the live bars, found by its toolbar resource.
        m_pToolBar = nullptr;
        // Only bars whose window is mapped to that very object count; if none matches, m_pToolBar
        // stays null and the button shows no palette image.
        for (POSITION pos = CKtvPToolBar::m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
            auto* pBar = DYNAMIC_DOWNCAST(CKtvPDropDownToolBar, CKtvPToolBar::m_AllToolbars.GetNext(pos));
            if (pBar != nullptr && CWnd::FromHandlePermanent(pBar->GetSafeHwnd()) == pBar &&
                pBar->m_uiOriginalResID == dwBarId) {
                m_pToolBar = pBar;
                break;
            }
        }
        // The image read above is replaced by one looked up in the palette; with no palette it
        // ends as -1.
        SetDefaultCommand(m_nID);
    } else {
        ar << (DWORD)(m_pToolBar != nullptr ? m_pToolBar->m_uiOriginalResID : 0) << m_strName
           << (DWORD)m_iSelectedImage;
    }
}

// s must really be a CKtvPDropDownToolbarButton: the static_cast checks nothing.
void CKtvPDropDownToolbarButton::CopyFrom(const CKtvPToolbarButton& s)
{
    CKtvPToolbarButton::CopyFrom(s);
    const auto& src = static_cast<const CKtvPDropDownToolbarButton&>(s);
    m_pToolBar = src.m_pToolBar;
    m_strName = src.m_strName;
    m_iSelectedImage = src.m_iSelectedImage;
    m_bStoredFlag = FALSE;
}

// Separators are not counted. Example: palette [A, separator, B, C] and uiCmd C give
// m_iSelectedImage 2. A button with a user image gives its m_iUserImage instead, a command not in
// the palette gives 0, and no palette leaves -1.
void CKtvPDropDownToolbarButton::SetDefaultCommand(UINT uiCmd)
{
    m_nID = uiCmd;
    m_iSelectedImage = -1;
    if (m_pToolBar == nullptr)
        return;
    int iImage = 0;
    for (int i = 0; i < m_pToolBar->GetCount(); i++) {
        CKtvPToolbarButton* pButton = m_pToolBar->GetButton(i);
        if (pButton->m_nStyle & TBBS_SEPARATOR)
            continue;
        if (pButton->m_nID == uiCmd) {
            m_bLocalUserButton = pButton->m_bUserImage;
            m_iSelectedImage = m_bLocalUserButton ? pButton->m_iUserImage : iImage;
            return;
        }
        iImage++;
    }
    m_iSelectedImage = 0;
}

CSize CKtvPDropDownToolbarButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    // A button without a command takes the first non-separator command of its palette the first
    // time it is measured.
    if (m_nID == 0 && m_pToolBar != nullptr) {
        for (int i = 0; i < m_pToolBar->GetCount(); i++) {
            if (!(m_pToolBar->GetButton(i)->m_nStyle & TBBS_SEPARATOR)) {
                SetDefaultCommand(m_pToolBar->GetButton(i)->m_nID);
                break;
            }
        }
    }
    // The base class measures the selected palette image, and m_iImage is restored afterwards; 9
    // or 4 pixels are added for the triangle.
    const int iImage = m_iImage;
    m_iImage = m_iSelectedImage;
    CSize size = CKtvPToolbarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    m_iImage = iImage;
    size.cx += CKtvPToolBar::m_bLargeIcons ? 9 : 4;
    return size;
}

// The pImages argument is not used: images come from the palette's locked images or from the
// shared user images.
void CKtvPDropDownToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages* /*pImages*/, BOOL bHorz,
                                        BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                        BOOL bGrayDisabledButtons)
{
    CKtvPVisualManager* pLook = CKtvPVisualManager::GetInstance();
    FillInterior(pDC, rect, bHighlight);
    const BOOL bLarge = CKtvPToolBar::m_bLargeIcons;

    if (m_pToolBar != nullptr) {
        CRect rectImage = rect;
        rectImage.right -= bLarge ? 8 : 4;
        const int iImage = m_iImage;
        // Every field the base draw reads is saved here and restored below; m_bInternalDraw keeps
        // IsExtraSize FALSE during that call.
        const BOOL bUser = m_bUserImage, bShown = m_bImageShown, bNoFill = m_bNoFill;
        m_iImage = m_iSelectedImage;
        m_bImageShown = TRUE;
        m_bNoFill = TRUE;
        m_bInternalDraw = TRUE;
        if (m_bLocalUserButton) {
            m_bUserImage = TRUE;
            m_iUserImage = m_iSelectedImage;
            // A user image is drawn from the shared user image strip over the whole rect, without
            // the room kept for the triangle.
            CKtvPToolbarButton::OnDraw(pDC, rect, CKtvPToolBar::m_pUserImages, bHorz, bCustomizeMode, bHighlight,
                                       FALSE, bGrayDisabledButtons);
        } else {
            CKtvPToolBarImages& palette = m_pToolBar->m_ImagesLocked;
            CKtvPDrawState ds;
            // Drawn only when the palette has images and PrepareDrawImage succeeds; EndDrawImage
            // is paired with that success.
            if (palette.GetCount() > 0 && palette.PrepareDrawImage(ds)) {
                CKtvPToolbarButton::OnDraw(pDC, rectImage, &palette, bHorz, bCustomizeMode, bHighlight, FALSE,
                                           bGrayDisabledButtons);
                palette.EndDrawImage(ds);
            }
        }
        m_iImage = iImage;
        m_bUserImage = bUser;
        m_bImageShown = bShown;
        m_bNoFill = bNoFill;
        m_bInternalDraw = FALSE;
    }

    // The small triangle in the lower right corner that says "hold me".
    const int p = (m_nStyle & TBBS_PRESSED) ? 1 : 0;
    // Example with small icons, not pressed, rect right 30 and bottom 22: g 7 and s 3 give the
    // points (22,19), (27,19) and (27,14); pressing moves the triangle 1 pixel right and down.
    const int g = bLarge ? 14 : 7;
    const int s = bLarge ? 0 : 3;
    const POINT triangle[3] = {{rect.right + p - g - 1, rect.bottom + p + s - 6},
                               {rect.right + p + s - 6, rect.bottom + p + s - 6},
                               {rect.right + p + s - 6, rect.bottom + p - g - 1}};
    CBrush brush(globalData.clrBtnText);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    pDC->Polygon(triangle, 3);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);

    // No border in customise mode, without hot borders, or when the caller asks for none.
    if (bCustomizeMode || !HaveHotBorder() || !bDrawBorder)
        return;
    // An open palette or a checked or pressed state shows the pressed border, but only for a real
    // command; id 0 or -1 gets the highlighted look.
    if (m_pPopupMenu != nullptr || (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))) {
        const BOOL bRealId = m_nID != 0 && m_nID != (UINT)-1;
        pLook->OnDrawButtonBorder(pDC, this, rect, bRealId ? ButtonsIsPressed : ButtonsIsHighlighted);
    } else if (bHighlight && !(m_nStyle & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE))) {
        pLook->OnDrawButtonBorder(pDC, this, rect, ButtonsIsHighlighted);
    }
}

// Works in two phases. The first call, on mouse down, starts the hold timer on the parent bar and
// records the button in m_pBtnDown. The second call, from the timer, stops it and opens or closes
// the palette. The result is always FALSE.
BOOL CKtvPDropDownToolbarButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    if (m_uiTimer == 0) {
        if (m_pWndParent == nullptr || m_pWndParent->GetSafeHwnd() == nullptr)
            return FALSE;
        m_uiTimer = (UINT)::SetTimer(m_pWndParent->GetSafeHwnd(), kHoldTimer, kHoldMs, HoldTimerProc);
        m_pBtnDown = this;
        return FALSE;
    }

    // The hold timer fired: the palette drops (or a dropped one goes away).
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr)
        ::KillTimer(m_pWndParent->GetSafeHwnd(), kHoldTimer);
    m_uiTimer = 0;
    m_pBtnDown = nullptr;

    auto* pMenuBar = DYNAMIC_DOWNCAST(CKtvPMenuBar, m_pWndParent);
    // A second hold while the palette is open closes it instead of opening another.
    if (m_pPopupMenu != nullptr) {
        m_pPopupMenu->m_bAutoDestroy = FALSE;
        m_pPopupMenu->DestroyWindow();
        m_pPopupMenu = nullptr;
    } else if (!(bDelay && pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPPopupMenuBar)) &&
                 !CKtvPToolBar::m_bCustomizeMode)) {
        DropDownToolbar(pWnd);
    }
    if (pMenuBar != nullptr)
        pMenuBar->SetDroppedMenuButton(nullptr);
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr)
        m_pWndParent->InvalidateRect(m_rect);
    return FALSE;
}

// Returns FALSE when released before the timer fired; otherwise it closes any open palette and
// returns TRUE.
BOOL CKtvPDropDownToolbarButton::OnClickUp()
{
    if (m_uiTimer != 0) {
        // Released before the palette dropped: the current command runs.
        if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr)
            ::KillTimer(m_pWndParent->GetSafeHwnd(), kHoldTimer);
        m_uiTimer = 0;
        m_pBtnDown = nullptr;
        return FALSE;
    }
    if (m_pPopupMenu != nullptr) {
        m_pPopupMenu->m_bAutoDestroy = FALSE;
        m_pPopupMenu->DestroyWindow();
        m_pPopupMenu = nullptr;
        if (auto* pMenuBar = DYNAMIC_DOWNCAST(CKtvPMenuBar, m_pWndParent))
            pMenuBar->SetDroppedMenuButton(nullptr);
    }
    return TRUE;
}

// Each button opens at most one palette. On a horizontal bar it opens below the button's left
// edge, otherwise to the right of its top: m_rect (10,2)-(33,24) gives client point (9,24) before
// conversion to screen.
BOOL CKtvPDropDownToolbarButton::DropDownToolbar(CWnd* pWnd)
{
    if (m_pToolBar == nullptr || m_pPopupMenu != nullptr)
        return FALSE;
    if (pWnd == nullptr)
        pWnd = m_pWndParent;
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;

    auto* pBar = DYNAMIC_DOWNCAST(CKtvPBaseControlBar, pWnd);
    const BOOL bVertical = pBar != nullptr && !pBar->IsHorizontal();
    CPoint point = bVertical ? CPoint(m_rect.right + 1, m_rect.top) : CPoint(m_rect.left - 1, m_rect.bottom);
    pWnd->ClientToScreen(&point);

    // The link to the button is set before Create because OnCreate and RecalcLayout read
    // m_pParentBtn; the frame deletes itself when its creation fails, so only the pointer is
    // cleared.
    m_pPopupMenu = new CKtvPDropDownFrame;
    m_pPopupMenu->m_pParentBtn = this;
    CKtvPDropDownFrame* pFrame = m_pPopupMenu;
    if (!pFrame->Create(pWnd, point.x, point.y, m_pToolBar)) {
        m_pPopupMenu = nullptr;
        return FALSE;
    }
    return TRUE;
}

// In a new parent the button shows neither text nor a user image, and m_pWndParent follows the bar
// for timers and repainting.
void CKtvPDropDownToolbarButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CKtvPToolbarButton::OnChangeParentWnd(pWndParent);
    m_pWndParent = pWndParent;
    m_bTextShown = FALSE;
    m_strText.Empty();
    m_bUserImage = FALSE;
}

// Builds a temporary popup menu from the palette, keeping separators and filling empty labels from
// KtvCommandLabel. The menu button gets id 0, m_strName as its text and no image, and the handle
// is destroyed once CreateFromMenu has read it.
BOOL CKtvPDropDownToolbarButton::ExportToMenuButton(CKtvPToolbarMenuButton& menuButton) const
{
    if (m_pToolBar == nullptr || !CKtvPToolbarButton::ExportToMenuButton(menuButton))
        return FALSE;
    HMENU hMenu = ::CreatePopupMenu();
    for (int i = 0; i < m_pToolBar->GetCount(); i++) {
        CKtvPToolbarButton* pButton = m_pToolBar->GetButton(i);
        if (pButton->m_nStyle & TBBS_SEPARATOR) {
            ::AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        CString strText = pButton->m_strText;
        if (strText.IsEmpty())
            strText = KtvCommandLabel(pButton->m_nID);
        ::AppendMenu(hMenu, MF_STRING, pButton->m_nID, strText);
    }
    menuButton.m_nID = 0;
    menuButton.m_strText = m_strName;
    menuButton.SetImage(-1);
    menuButton.m_bImageShown = FALSE;
    menuButton.CreateFromMenu(hMenu);
    ::DestroyMenu(hMenu);
    return TRUE;
}

// Repaints the button's area at once; the frame calls this after its window is gone.
void CKtvPDropDownToolbarButton::OnCancelMode()
{
    if (m_pWndParent == nullptr || m_pWndParent->GetSafeHwnd() == nullptr)
        return;
    m_pWndParent->InvalidateRect(m_rect);
    m_pWndParent->UpdateWindow();
}

// Context help acts like a press: with no timer running, it starts the hold timer.
BOOL CKtvPDropDownToolbarButton::OnContextHelp(CWnd* pWnd) { return OnClick(pWnd, FALSE); }

// Image, text and appearance commands are greyed, since the look comes from the palette.
BOOL CKtvPDropDownToolbarButton::OnCustomizeMenu(CMenu* pPopup)
{
    for (UINT uiCmd : {ID_KTVP_TOOLBAR_IMAGE, ID_KTVP_TOOLBAR_TEXT, ID_KTVP_TOOLBAR_IMAGE_AND_TEXT,
                       ID_KTVP_TOOLBAR_APPEARANCE, ID_KTVP_TOOLBAR_COPY_IMAGE})
        pPopup->EnableMenuItem(uiCmd, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

// The customise list shows m_strName in place of m_strText, which is restored afterwards.
int CKtvPDropDownToolbarButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    const CString strText = m_strText;
    m_strText = m_strName;
    const int nWidth = CKtvPToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    m_strText = strText;
    return nWidth;
}

// FALSE during the internal base draw, so the extra size is not applied to the palette image.
BOOL CKtvPDropDownToolbarButton::IsExtraSize() const { return m_bExtraSize && !m_bInternalDraw; }

// --- the palette bar -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CKtvPDropDownToolBar, CKtvPToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CKtvPDropDownToolBar::CKtvPDropDownToolBar() { m_bLocked = TRUE; }
CKtvPDropDownToolBar::~CKtvPDropDownToolBar() = default;

// Whatever the caller passes as the fourth argument, TRUE is passed on; LoadToolBar does the same.
BOOL CKtvPDropDownToolBar::LoadBitmap(UINT uiResID, UINT uiColdResID, UINT uiMenuResID, BOOL,
                                      UINT uiDisabledResID, UINT uiMenuDisabledResID)
{
    return CKtvPToolBar::LoadBitmap(uiResID, uiColdResID, uiMenuResID, TRUE, uiDisabledResID, uiMenuDisabledResID);
}

BOOL CKtvPDropDownToolBar::LoadToolBar(UINT uiResID, UINT uiColdResID, UINT uiMenuResID, BOOL,
                                       UINT uiDisabledResID, UINT uiMenuDisabledResID, UINT uiBmpResID)
{
    return CKtvPToolBar::LoadToolBar(uiResID, uiColdResID, uiMenuResID, TRUE, uiDisabledResID, uiMenuDisabledResID,
                                     uiBmpResID);
}

// The frame argument is ignored: commands are updated only when the command target is a frame
// window.
void CKtvPDropDownToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL bDisableIfNoHndler)
{
    CWnd* pTarget = GetCommandTarget();
    if (auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pTarget))
        CKtvPToolBar::OnUpdateCmdUI(pFrame, bDisableIfNoHndler);
}

// Buttons that are disabled or have id 0 or -1 do nothing. The default command is set first, then
// the command is posted rather than sent, so it runs after this frame has been destroyed.
BOOL CKtvPDropDownToolBar::OnSendCommand(const CKtvPToolbarButton* pButton)
{
    if ((pButton->m_nStyle & TBBS_DISABLED) || pButton->m_nID == 0 || pButton->m_nID == (UINT)-1)
        return FALSE;
    auto* pFrame = DYNAMIC_DOWNCAST(CKtvPDropDownFrame, GetParent());
    if (pFrame != nullptr && pFrame->m_pParentBtn != nullptr)
        pFrame->m_pParentBtn->SetDefaultCommand(pButton->m_nID);
    if (CWnd* pOwner = CommandOwner())
        pOwner->PostMessage(WM_COMMAND, pButton->m_nID);
    if (pFrame != nullptr)
        pFrame->DestroyWindow();
    return TRUE;
}

// Looks first for the bar's own owner, then for the owner of the palette it shows, then for its
// parent; the check against this keeps a bar from asking itself.
CWnd* CKtvPDropDownToolBar::CommandOwner() const
{
    if (CWnd* pOwner = GetOwner())
        return pOwner;
    // A child window keeps no owner of its own on this platform, so the bar in
    // a drop-down frame asks the palette bar it shows.
    auto* pFrame = DYNAMIC_DOWNCAST(CKtvPDropDownFrame, GetParent());
    if (pFrame != nullptr && pFrame->m_pWndOriginToolbar != nullptr && pFrame->m_pWndOriginToolbar != this)
        return pFrame->m_pWndOriginToolbar->CommandOwner();
    return GetParent();
}

void CKtvPDropDownToolBar::OnMouseMove(UINT, CPoint point)
{
    // A repeated move to the same point changes nothing.
    if (point == m_ptLastMouse)
        return;
    m_ptLastMouse = point;

    // The hot button is marked pressed like a menu item; separators never become hot, and disabled
    // buttons do so only when HighlightDisabledItems allows it.
    int iHot = HitTest(point);
    CKtvPToolbarButton* pHot = GetButton(iHot);
    if (pHot != nullptr && ((pHot->m_nStyle & TBBS_SEPARATOR) ||
                            ((pHot->m_nStyle & TBBS_DISABLED) && !HighlightDisabledItems())))
        iHot = -1;

    if (!m_bTracking) {
        TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bTracking = EmulateTrackMouseEvent(&tme);
    }
    if (iHot == m_iHighlighted)
        return;

    const int iOld = m_iHighlighted;
    m_iHighlighted = iHot;
    if (CKtvPToolbarButton* pOld = GetButton(iOld)) {
        pOld->m_nStyle &= ~TBBS_PRESSED;
        InvalidateButton(iOld);
    }
    if (CKtvPToolbarButton* pNew = GetButton(iHot)) {
        pNew->m_nStyle |= TBBS_PRESSED;
        InvalidateButton(iHot);
        ShowCommandMessageString(pNew->m_nID);
    } else if (CWnd* pOwner = CommandOwner(); pOwner != nullptr && CKtvPPopupMenu::m_pActivePopupMenu == nullptr) {
        pOwner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    }
    UpdateWindow();
}

void CKtvPDropDownToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Outside customise mode a release outside the client area closes the frame; otherwise the
    // highlighted button becomes the captured one, so the base handler treats the release as its
    // click.
    if (!m_bCustomizeMode) {
        CRect rectClient;
        GetClientRect(rectClient);
        if (!rectClient.PtInRect(point)) {
            if (auto* pFrame = DYNAMIC_DOWNCAST(CKtvPDropDownFrame, GetParent()))
                pFrame->DestroyWindow();
            return;
        }
    }
    if (CKtvPToolbarButton* pHot = GetButton(m_iHighlighted)) {
        m_iButtonCapture = m_iHighlighted;
        pHot->m_nStyle &= ~TBBS_PRESSED;
    }
    CKtvPToolBar::OnLButtonUp(nFlags, point);
}

// --- the frame -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CKtvPDropDownFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKtvPDropDownFrame::CKtvPDropDownFrame() = default;
CKtvPDropDownFrame::~CKtvPDropDownFrame() = default;

// Without a parent, -1 and -1 become (0,0); with one, they become a point 5 pixels inside its
// client origin. The owner is the parent's owner when it has one. On failure the object deletes
// itself, so callers must not touch it after FALSE.
BOOL CKtvPDropDownFrame::Create(CWnd* pWndParent, int x, int y, CKtvPDropDownToolBar* pWndOriginToolbar)
{
    if (m_strClassName.IsEmpty())
        m_strClassName = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                             reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    m_pWndOriginToolbar = pWndOriginToolbar;
    if (x == -1 && y == -1) {
        CPoint pt(0, 0);
        if (pWndParent != nullptr) {
            pWndParent->ClientToScreen(&pt);
            pt.Offset(5, 5);
        }
        x = pt.x;
        y = pt.y;
    }
    m_x = x;
    m_y = y;

    CWnd* pOwner = pWndParent != nullptr && pWndParent->GetOwner() != nullptr ? pWndParent->GetOwner() : pWndParent;
    // The mini frame's own creation, named by its signature: the window's
    // creation of the same arity would make a plain call ambiguous.
    BOOL (CMiniFrameWnd::*createEx)(DWORD, LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT) =
        &CMiniFrameWnd::CreateEx;
    if (!(this->*createEx)(0, m_strClassName, m_strTitle, WS_POPUP, CRect(x, y, x, y), pOwner, 0)) {
        delete this;
        return FALSE;
    }
    // Shown on top without activation; the zero-size rect was already replaced when OnCreate ran
    // RecalcLayout.
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

int CKtvPDropDownFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1 || m_pWndOriginToolbar == nullptr)
        return -1;

    auto* pOpeningBar = m_pParentBtn != nullptr ? DYNAMIC_DOWNCAST(CKtvPBaseControlBar, m_pParentBtn->m_pWndParent)
                                                : nullptr;
    // The orientation is crossed: a horizontal opening bar gets a vertical palette, and any other
    // opener gets a horizontal one.
    const DWORD dwOrient = (pOpeningBar != nullptr && pOpeningBar->IsHorizontal()) ? CBRS_ORIENT_VERT
                                                                                     : CBRS_ORIENT_HORZ;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | dwOrient, CRect(1, 1, 1, 1),
                               kFrameBarId))
        return -1;

    // Images, button sizes, owner and command routing come from the palette bar, so the shown
    // buttons draw and send commands as they do there.
    m_pWndOriginToolbar->m_ImagesLocked.CopyTemp(m_wndToolBar.m_ImagesLocked);
    m_pWndOriginToolbar->m_ColdImagesLocked.CopyTemp(m_wndToolBar.m_ColdImagesLocked);
    m_pWndOriginToolbar->m_DisabledImagesLocked.CopyTemp(m_wndToolBar.m_DisabledImagesLocked);
    m_wndToolBar.SetLockedSizes(m_pWndOriginToolbar->m_sizeButtonLocked, m_pWndOriginToolbar->m_sizeImageLocked);
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & ~CBRS_GRIPPER);
    CWnd* pOwner = m_pWndOriginToolbar->GetOwner() != nullptr ? m_pWndOriginToolbar->GetOwner()
                                                               : m_pWndOriginToolbar->GetParent();
    m_wndToolBar.SetOwner(pOwner);
    m_wndToolBar.m_bRouteCommandsViaFrame = m_pWndOriginToolbar->m_bRouteCommandsViaFrame;

    // The palette's own buttons are shown, not copies of them.
    for (POSITION pos = m_pWndOriginToolbar->m_Buttons.GetHeadPosition(); pos != nullptr;)
        m_wndToolBar.m_Buttons.AddTail(m_pWndOriginToolbar->m_Buttons.GetNext(pos));

    RecalcLayout();
    // The mouse button is still down: its moves and its release go to the bar
    // the palette is shown in.
    m_wndToolBar.SetCapture();
    return 0;
}

void CKtvPDropDownFrame::RecalcLayout(BOOL)
{
    if (m_wndToolBar.GetSafeHwnd() == nullptr)
        return;
    const BOOL bVert = (m_wndToolBar.GetBarStyle() & CBRS_ORIENT_VERT) != 0;
    // Example: a layout of 100×24 gives a frame of 106×30. If the frame passes the right edge of a
    // work area 1920 wide, it opens to the left of a vertical opening bar or at x 1920 - 106 - 1 =
    // 1813.
    CSize size = m_wndToolBar.CalcFixedLayout(FALSE, !bVert);
    size.cx += 6;
    size.cy += 6;

    CRect rectWork;
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfo(::MonitorFromPoint(CPoint(m_x, m_y), MONITOR_DEFAULTTONEAREST), &mi))
        rectWork = mi.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);

    CWnd* pOpeningBar = m_pParentBtn != nullptr ? m_pParentBtn->m_pWndParent : nullptr;
    auto* pOpeningControlBar = DYNAMIC_DOWNCAST(CKtvPBaseControlBar, pOpeningBar);
    int x = m_x, y = m_y;
    if (x + size.cx > rectWork.right) {
        if (pOpeningControlBar != nullptr && !pOpeningControlBar->IsHorizontal()) {
            CRect rectBar;
            pOpeningBar->GetWindowRect(rectBar);
            x = rectBar.left - size.cx;
        } else {
            x = rectWork.Width() - size.cx - 1;
        }
    }
    if (y + size.cy > rectWork.bottom) {
        // Above the button that opened it, kept on the work area.
        if (m_pParentBtn != nullptr && pOpeningBar != nullptr && pOpeningBar->GetSafeHwnd() != nullptr) {
            CRect rectButton = m_pParentBtn->m_rect;
            pOpeningBar->ClientToScreen(rectButton);
            y = rectButton.top - size.cy;
        } else {
            y -= size.cy;
        }
        // Moving the frame up never takes it above the top of the work area.
        y = std::max(y, (int)rectWork.top);
    }
    SetWindowPos(nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKtvPDropDownFrame::OnSize(UINT nType, int cx, int cy)
{
    CMiniFrameWnd::OnSize(nType, cx, cy);
    // The bar fills the client area inside the 2-pixel border that OnPaint draws.
    if (m_wndToolBar.GetSafeHwnd() != nullptr)
        m_wndToolBar.SetWindowPos(nullptr, 2, 2, cx - 4, cy - 4, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKtvPDropDownFrame::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(rect);
    // Two nested 3D rectangles make the raised 2-pixel border.
    dc.Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarDkShadow);
    rect.DeflateRect(1, 1);
    dc.Draw3dRect(rect, globalData.clrBarLight, globalData.clrBarShadow);
}

BOOL CKtvPDropDownFrame::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(rect);
    pDC->FillSolidRect(rect, globalData.clrBarFace);
    return TRUE;
}

// Clicking the frame never activates it, so the window that opened it keeps focus.
int CKtvPDropDownFrame::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CKtvPDropDownFrame::OnActivateApp(BOOL bActive, DWORD)
{
    // Closes when the application loses activation, except in customise mode.
    if (!bActive && !CKtvPToolBar::m_bCustomizeMode)
        SendMessage(WM_CLOSE);
}

void CKtvPDropDownFrame::OnDestroy()
{
    if (GetCapture() == this || GetCapture() == &m_wndToolBar)
        ReleaseCapture();
    // The button forgets the frame and its pressed style, and its bar gets a button release at the
    // current cursor position, as if the mouse button had come up there.
    if (m_pParentBtn != nullptr) {
        m_pParentBtn->m_pPopupMenu = nullptr;
        m_pParentBtn->m_nStyle &= ~TBBS_PRESSED;
        CWnd* pBar = m_pParentBtn->m_pWndParent;
        if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr) {
            CPoint pt;
            ::GetCursorPos(&pt);
            pBar->ScreenToClient(&pt);
            pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        }
    }
    // The shown buttons belong to the palette bar. The bar's window is a child
    // of this frame and goes with it: destroyed here, in the middle of the
    // frame's own destruction, it would lose its object before its WM_DESTROY
    // and stay listed among the live toolbars.
    m_wndToolBar.m_Buttons.RemoveAll();
    CMiniFrameWnd::OnDestroy();
}

void CKtvPDropDownFrame::PostNcDestroy()
{
    // m_pParentBtn is read before the base call, which deletes a heap-allocated frame in the usual
    // MFC way.
    if (m_pParentBtn != nullptr)
        m_pParentBtn->OnCancelMode();
    CMiniFrameWnd::PostNcDestroy();
}
