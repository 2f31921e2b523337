/*
 * A tab strip that keeps one window per tab and lays out the tabs in one of three looks: flat,
 * 3-D, or slanted with overlapping slopes. It can add scroll buttons and a horizontal scroll bar
 * shared with the active window. Create sets the style flags, and OnCreate reads them to make the
 * buttons, the bar or a tooltip. RecalcLayout splits the client area into the strip and the
 * content area and places the tab windows. It then calls LayoutTabs to measure the tabs and
 * AdjustTabsScroll to clamp the scroll offset. The offset and first scrolled tab are shared by
 * scrolling, hit testing and painting, and LayoutTabs keeps a cached key so that adding a last tab
 * lays out only that tab.
 */
#include "ui/controls/KtvPTabWnd.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CView.h"
#include "platform/win32/menu/winmenu.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPMemDC.h"
#include "ui/commandbars/KtvPMenuImages.h"
#include "ui/commandbars/KtvPTabbedToolbar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPTabbedControlBar.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPMDIFrameWnd.h"
#include "ui/frames/KtvPVisualManager.h"

// --- CKtvPTabScrollButton --------------------------------------------------------------------------

void CKtvPTabScrollButton::OnFillBackground(CDC* pDC, const CRect& rectClient)
{
    // The visual manager paints the button's background. The parent cast gives null when the
    // parent is not a base tab window, and the manager receives that null.
    CKtvPVisualManager::GetInstance()->OnEraseTabsButton(pDC, rectClient, this,
                                                         dynamic_cast<CKtvPBaseTabWnd*>(GetParent()));
}

// The border is drawn the same way, through the visual manager with the button's state bits.
void CKtvPTabScrollButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState)
{
    CKtvPVisualManager::GetInstance()->OnDrawTabsButtonBorder(pDC, rectClient, this, uiState,
                                                              dynamic_cast<CKtvPBaseTabWnd*>(GetParent()));
}

// --- CKtvPTabWnd -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CKtvPTabWnd, CKtvPBaseTabWnd)

BOOL CKtvPTabWnd::m_bIsInHScroll = FALSE;

BEGIN_MESSAGE_MAP(CKtvPTabWnd, CKtvPBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_HSCROLL()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CKtvPTabWnd::CKtvPTabWnd()
    : m_bFlat(FALSE),
      m_bIsSlanted(FALSE),
      m_bSharedScroll(FALSE),
      m_bScroll(FALSE),
      m_bCloseBtn(FALSE),
      m_nScrollBarRight(0),
      m_nTabsHorzOffset(0),
      m_nTabsHorzOffsetMax(0),
      m_nTabsTotalWidth(0),
      m_nFirstScrolledTab(0),
      m_nHorzScrollWidth(0),
      m_bTrackSplitter(FALSE),
      m_bDrawFrame(TRUE),
      m_bAutoSizeWindow(TRUE),
      m_bDontEraseBkgnd(FALSE),
      m_bTopEdge(FALSE),
      m_bFlatFrame(TRUE),
      m_bHideNoTabs(FALSE),
      m_bIsActiveTabBold(FALSE)
{
}

// The scroll bar, the five buttons and the button list go with their members.
CKtvPTabWnd::~CKtvPTabWnd() = default;

// Every flag here must be set before CWnd::Create, because OnCreate runs inside that call and
// reads them to decide which child windows to make.
BOOL CKtvPTabWnd::Create(int style, const RECT& rect, CWnd* pParentWnd, UINT nID, int location, BOOL bCloseBtn)
{
    m_bFlat = style == TABSTYLE_FLAT || style == TABSTYLE_FLAT_SHARED_SCROLL;
    // Slanted strips also highlight tabs. The two flags are always set together, here and in
    // ModifyTabStyle.
    m_bIsSlanted = m_bHighLightTabs = style == TABSTYLE_SLANTED;
    m_bSharedScroll = style == TABSTYLE_FLAT_SHARED_SCROLL;
    // Scroll buttons go to the styles whose values lie from TABSTYLE_FLAT through
    // TABSTYLE_SLANTED; the others get no buttons.
    m_bScroll = style >= TABSTYLE_FLAT && style <= TABSTYLE_SLANTED;
    // The location decides in RecalcLayout whether the strip sits on the bottom or the top edge.
    m_location = location;
    m_bCloseBtn = bCloseBtn;
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd,
                        nID);
}

// --- creation ---------------------------------------------------------------------------------------

int CKtvPTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base window is set up first; a failure there fails the whole creation with -1.
    if (CKtvPBaseTabWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Only scrolling styles get buttons. Any button that cannot be made fails the window's
    // creation.
    if (m_bScroll && !CreateButtons())
        return -1;
    // The shared bar starts at zero size. RepositionScrollBar gives it its place on each layout.
    if (m_bSharedScroll &&
        !m_wndScrollWnd.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, (UINT)-1))
        return -1;
    // Flat strips paint the active tab with a brush of its colour. Only the other styles make a
    // tooltip, so for flat strips the tooltip paths (SetTabToolRect, relaying in
    // PreTranslateMessage) find no window and do nothing.
    if (m_bFlat) {
        m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
    } else if (m_ToolTip.Create(this, TTS_ALWAYSTIP)) {
        m_ToolTip.Activate(TRUE);
        // A maximum width of -1 means none is configured, so the tooltip keeps its own default.
        if (globalData.m_nTooltipMaxWidth != -1)
            m_ToolTip.SetMaxTipWidth(globalData.m_nTooltipMaxWidth);
        // The tooltip is moved to the top of the z-order without moving, sizing or activating it.
        m_ToolTip.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Heights and fonts are computed once the window exists, so UpdateTabsHeight measures with
    // this window's DC and not the screen's.
    UpdateTabsHeight();
    return 0;
}

BOOL CKtvPTabWnd::CreateButtons()
{
    // There are five slots in a fixed order, with first and last only on flat strips: a 3-D strip
    // lists left, right and close. This order is the left-to-right order RepositionButtons uses,
    // and RecalcLayout counts the list.
    CKtvPTabScrollButton* buttons[] = {m_bFlat ? &m_btnScrollFirst : nullptr, &m_btnScrollLeft, &m_btnScrollRight,
                                       m_bFlat ? &m_btnScrollLast : nullptr, &m_btnClose};
    for (CKtvPTabScrollButton* pButton : buttons) {
        // The null slots of a 3-D strip are skipped, so its list holds three handles.
        if (pButton == nullptr)
            continue;
        // No focus rectangle and the flat button style for every tab button, set before the window
        // is made.
        pButton->m_DrawFocus = FALSE;
        pButton->m_FlatStyle = CKtvPButton::BUTTONSTYLE_FLAT;
        // A button that cannot be created stops the loop. The buttons made before it stay in the
        // list.
        if (!pButton->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, (UINT)-1))
            return FALSE;
        // Handles, not objects, are kept. OnCommand, OnLButtonDblClk, RepositionButtons and
        // OnPaint all look buttons up by handle in this list.
        m_lstButtons.AddTail(pButton->GetSafeHwnd());
    }
    // Flat strips get their five glyphs. Only the left and right buttons auto-repeat; first and
    // last jump at once.
    if (m_bFlat) {
        m_btnScrollFirst.SetGlyph(CKtvPMenuImages::IdArowFirst);
        m_btnScrollLeft.SetGlyph(CKtvPMenuImages::IdArowLeftLarge);
        m_btnScrollRight.SetGlyph(CKtvPMenuImages::IdArowRightLarge);
        m_btnScrollLast.SetGlyph(CKtvPMenuImages::IdArowLast);
        m_btnClose.SetGlyph(CKtvPMenuImages::IdClose);
        // Both arrow buttons repeat with the same delay, kScrollRepeatDelay.
        m_btnScrollLeft.SetAutoRepeatDelay(kScrollRepeatDelay);
        m_btnScrollRight.SetAutoRepeatDelay(kScrollRepeatDelay);
        return TRUE;
    }
    // A 3-D strip's glyphs depend on whether it is slanted, which is why ModifyTabStyle calls the
    // same helper again.
    Set3dButtonGlyphs();
    CString str;
    // The tooltips of the three 3-D buttons come from string resources, reusing one CString.
    str.LoadString(IDS_KTVP_SCROLL_LEFT);
    m_btnScrollLeft.SetTooltip(str);
    str.LoadString(IDS_KTVP_SCROLL_RIGHT);
    m_btnScrollRight.SetTooltip(str);
    str.LoadString(IDS_KTVP_CLOSE);
    m_btnClose.SetTooltip(str);
    return TRUE;
}

// The scrolled 3-D strip's glyphs are dark grey and repeat; the slanted strip's are black and scroll by tabs.
void CKtvPTabWnd::Set3dButtonGlyphs()
{
    // Slanted strips use black glyphs and 3-D ones dark grey. The disabled arrow glyphs are the
    // separate "Dsbld" images.
    const int state = m_bIsSlanted ? CKtvPMenuImages::ImageBlack : CKtvPMenuImages::ImageDkGray;
    m_btnScrollLeft.SetGlyph(CKtvPMenuImages::IdArowLeftTab3d, state, CKtvPMenuImages::IdArowLeftDsbldTab3d);
    m_btnScrollRight.SetGlyph(CKtvPMenuImages::IdArowRightTab3d, state, CKtvPMenuImages::IdArowRightDsbldTab3d);
    m_btnClose.SetGlyph(CKtvPMenuImages::IdClose, state);
    // A slanted strip's arrows get a delay of 0; a scrolled 3-D strip's arrows share the flat
    // strip's delay.
    const int nDelay = m_bIsSlanted ? 0 : kScrollRepeatDelay;
    m_btnScrollLeft.SetAutoRepeatDelay(nDelay);
    m_btnScrollRight.SetAutoRepeatDelay(nDelay);
}

// The brush exists only on flat strips and the tooltip only on the others. Each is released before
// the base class tears down the rest.
void CKtvPTabWnd::OnDestroy()
{
    m_brActiveTab.DeleteObject();
    // The tooltip is destroyed only if it was ever created, which is never the case for a flat
    // strip.
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.DestroyWindow();
    CKtvPBaseTabWnd::OnDestroy();
}

// --- settings ---------------------------------------------------------------------------------------

void CKtvPTabWnd::RelayoutIfCreated()
{
    // Setters may run before Create. In that case only the flag is stored, and the first layout
    // after creation picks it up.
    if (GetSafeHwnd() == nullptr)
        return;
    // A relayout is followed by a scroll bar sync, because the new layout can change which window
    // is shown and how wide the bar is.
    RecalcLayout();
    SynchronizeScrollBar();
}

void CKtvPTabWnd::HideNoTabs(BOOL bHide)
{
    // An unchanged value returns early and spares a full relayout of what can be a very long
    // strip.
    if (m_bHideNoTabs == bHide)
        return;
    m_bHideNoTabs = bHide;
    RelayoutIfCreated();
}

void CKtvPTabWnd::SetActiveTabBoldFont(BOOL bIsBold)
{
    // Flat strips refuse the bold setting: they always draw their active tab with their own bold
    // font (m_fntTabsBold) in DrawTabs.
    m_bIsActiveTabBold = m_bFlat ? FALSE : bIsBold;
    RelayoutIfCreated();
}

void CKtvPTabWnd::SetHideSingleTab(BOOL bHide)
{
    // Same pattern as HideNoTabs: no work when the value does not change.
    if (m_bHideSingleTab == bHide)
        return;
    m_bHideSingleTab = bHide;
    RelayoutIfCreated();
}

BOOL CKtvPTabWnd::ModifyTabStyle(int style)
{
    // Only a live scrolling 3-D strip can switch between plain and slanted; flat and non-scrolling
    // strips get FALSE. No layout is redone here.
    if (m_bFlat || !m_bScroll)
        return FALSE;
    // Both flags change together, as in Create. The glyphs follow because slanted buttons are
    // black and scroll by tabs.
    m_bIsSlanted = m_bHighLightTabs = style == TABSTYLE_SLANTED;
    Set3dButtonGlyphs();
    return TRUE;
}

void CKtvPTabWnd::EnableInPlaceEdit(BOOL bEnable)
{
    // In-place renaming is kept only on flat strips; on other styles the call is silently ignored.
    if (m_bFlat)
        m_bIsInPlaceEdit = bEnable;
}

void CKtvPTabWnd::AdjustRenameEditRect(CRect& rectEdit)
{
    // The rename box loses half the strip height on each side and one pixel above and below. With
    // a strip 20 high, it loses 10 pixels left and right.
    rectEdit.DeflateRect(m_nTabsHeight / 2, 1);
}

BOOL CKtvPTabWnd::SetImageList(HIMAGELIST hImageList)
{
    // Flat tabs never show images, so the list is refused with FALSE and never reaches the base.
    return m_bFlat ? FALSE : CKtvPBaseTabWnd::SetImageList(hImageList);
}

BOOL CKtvPTabWnd::LoadImageList(UINT uiID, int cx, COLORREF clrTransp)
{
    // Same rule as SetImageList: flat strips load no images.
    return m_bFlat ? FALSE : CKtvPBaseTabWnd::LoadImageList(uiID, cx, clrTransp);
}

// --- strip height and fonts -------------------------------------------------------------------------

void CKtvPTabWnd::UpdateTabsHeight()
{
    // m_nTabFonts counts font rebuilds. TabTextWidth compares it with each tab's m_nMeasuredFonts,
    // so raising it voids every cached label width even if a new font reuses an old handle.
    m_nTabFonts++;
    if (!m_bFlat) {
        // 3-D and slanted strips take their height from the base class; only flat strips size
        // their own font below.
        CKtvPBaseTabWnd::UpdateTabsHeight();
        return;
    }
    // A flat strip is as high as a horizontal scroll bar plus half the text margin, so a shared
    // scroll bar placed in the strip has its normal height.
    m_nTabsHeight = ::GetSystemMetrics(SM_CYHSCROLL) + TAB_TEXT_MARGIN / 2;

    // The regular UI font gives the starting size and attributes; only the face name is replaced.
    LOGFONT lf{};
    globalData.fontRegular.GetLogFont(&lf);
    snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", "Arial");
    // The font shrinks until its text fits the strip.
    for (;;) {
        m_fntTabs.DeleteObject();
        m_fntTabs.CreateFontIndirect(&lf);
        // Before the window exists, CClientDC with null gives a DC of the whole screen, so the
        // font can still be measured.
        CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
        CFont* pOld = dc.SelectObject(&m_fntTabs);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        // The loop stops when the text height plus two pixels fits the strip, or when the height
        // reaches 0, which lets GDI pick a default size. For example, a strip 19 high and a font
        // 19 high fails 19 >= 21, so the height is reduced by one and tried again.
        if (m_nTabsHeight >= tm.tmHeight + 2 || lf.lfHeight == 0)
            break;
        // Each step moves the height one unit toward zero from either sign: a negative (character)
        // height grows by 1, and a positive (cell) height shrinks by 1. Both make the font
        // smaller.
        lf.lfHeight += lf.lfHeight < 0 ? 1 : -1;
    }
    // The bold font has exactly the size the loop settled on; flat strips draw their active tab
    // with it.
    lf.lfWeight = FW_BOLD;
    m_fntTabsBold.DeleteObject();
    m_fntTabsBold.CreateFontIndirect(&lf);
}

BOOL CKtvPTabWnd::IsStripHidden() const
{
    const int nVisible = GetVisibleTabsNum();
    // The strip is hidden when single tabs are hidden and at most one tab shows, or when empty
    // strips are hidden and no tab shows.
    return (m_bHideSingleTab && nVisible <= 1) || (m_bHideNoTabs && nVisible == 0);
}

int CKtvPTabWnd::GetTabsHeight() const
{
    // A shared-scroll strip keeps its height even when hidden, because RepositionScrollBar then
    // lays the scroll bar over the whole strip.
    if (m_bSharedScroll)
        return m_nTabsHeight;
    // A zero height is what tells LayoutTabs and RecalcLayout that there are no tabs to lay out.
    return IsStripHidden() ? 0 : m_nTabsHeight;
}

BOOL CKtvPTabWnd::IsPtInTabArea(CPoint point) const { return m_rectTabsArea.PtInRect(point); }

void CKtvPTabWnd::GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const
{
    // Only one of the two rectangles gets the strip area, chosen by location; the other stays
    // empty.
    rectTabAreaTop.SetRectEmpty();
    rectTabAreaBottom.SetRectEmpty();
    if (m_location == LOCATION_TOP)
        rectTabAreaTop = m_rectTabsArea;
    else
        rectTabAreaBottom = m_rectTabsArea;
}

// --- layout -----------------------------------------------------------------------------------------

int CKtvPTabWnd::ButtonSide(int nTabsHeight) const
{
    // Without scroll buttons the side is 0, so RecalcLayout reserves no room for buttons.
    if (!m_bScroll)
        return 0;
    // The side is the glyph width plus the visual manager's extra button border plus 4. For
    // example, a 9-pixel glyph with a border of 2 gives 15.
    int side = CKtvPMenuImages::Size().cx + CKtvPVisualManager::GetInstance()->GetButtonExtraBorder().cx + 4;
    if (!m_bFlat)
        side = std::min(side + 2, nTabsHeight - 4);
    return side;
}

namespace {

// TRUE when the window has this rectangle in its parent's client area.
BOOL TabWindowIsAt(CWnd* pWnd, const CRect& rect)
{
    // The window rectangle is mapped from screen coordinates into the parent's client coordinates;
    // passing two points converts the whole rectangle.
    CRect now;
    ::GetWindowRect(pWnd->GetSafeHwnd(), &now);
    ::MapWindowPoints(nullptr, ::GetParent(pWnd->GetSafeHwnd()), reinterpret_cast<LPPOINT>(&now), 2);
    // Only an exact match counts, so any difference in position or size makes the caller move the
    // window.
    return now == rect;
}

}  // namespace

// Puts a shown tab's window on the content area; FALSE when it has no window
// yet, so a later layout places it. A window already in place is left alone.
BOOL CKtvPTabWnd::PlaceTabWindow(CKtvPTabInfo* pTab)
{
    // A hidden tab, or one whose stored place already equals the content area, needs nothing and
    // counts as placed.
    CWnd* pWnd = pTab->m_pWnd;
    if (!pTab->m_bVisible || pTab->m_rectPlaced == m_rectWndArea)
        return TRUE;
    // A tab without a window yet leaves m_rectPlaced untouched, so the next layout tries again.
    if (pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    // A window is moved only when it sits elsewhere. This spares a WM_SIZE and repaint for windows
    // already in place, such as when only the strip changed.
    if (!TabWindowIsAt(pWnd, m_rectWndArea))
        pWnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                           m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The area is remembered per tab, so the next layout can skip this tab as long as the area
    // stays the same.
    pTab->m_rectPlaced = m_rectWndArea;
    return TRUE;
}

void CKtvPTabWnd::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // H is 0 for a hidden strip without a shared bar; this flattens the strip rectangle computed
    // below.
    const int H = GetTabsHeight();
    const int B = GetTabBorderSize();
    const BOOL bHidden = IsStripHidden();
    CRect rectClient;
    GetClientRect(rectClient);

    m_rectTabsArea = rectClient;
    m_rectTabsArea.DeflateRect(B, 0);
    const int side = ButtonSide(H);
    // The close button is counted only when enabled. For example, a flat strip without close
    // counts 4 of its 5 buttons, and a 3-D strip counts 2 of 3.
    const int nButtons = (int)m_lstButtons.GetCount() - (m_bCloseBtn || m_lstButtons.IsEmpty() ? 0 : 1);
    // A hidden strip reserves no room for buttons; RepositionButtons is then told to hide them
    // all.
    const int nButtonsWidth = bHidden ? 0 : side * nButtons;
    int xButtons = 0;
    // The button height starts at the side; it is set to 0 below when a flat strip does not fit at
    // all.
    int cyButtons = side;

    if (m_bFlat) {
        // A flat strip sits on its edge, moved in by one pixel less than the border when the
        // border is wider than one pixel.
        if (m_location == LOCATION_BOTTOM) {
            if (B > 1)
                m_rectTabsArea.bottom -= B - 1;
            m_rectTabsArea.top = m_rectTabsArea.bottom - H;
        } else {
            if (B > 1)
                m_rectTabsArea.top += B - 1;
            m_rectTabsArea.bottom = m_rectTabsArea.top + H;
        }
        // Flat buttons sit left of the tabs, with a one-pixel gap after them.
        m_rectTabsArea.left += nButtonsWidth + 1;
        m_rectTabsArea.right -= B;
        // If the buttons leave no room, the tabs span the client width again, inset by the border
        // plus one when there is a border.
        if (m_rectTabsArea.right <= m_rectTabsArea.left) {
            m_rectTabsArea.left = rectClient.left;
            m_rectTabsArea.right = rectClient.right;
            if (B > 0)
                m_rectTabsArea.DeflateRect(B + 1, 0);
        }
        // If a strip plus its border is taller than the client, the strip becomes empty and the
        // buttons get zero height.
        if (m_rectTabsArea.Height() + B > rectClient.Height()) {
            m_rectTabsArea.SetRectEmpty();
            cyButtons = 0;
        }
        // Flat buttons start just inside the left border.
        xButtons = rectClient.left + B + 1;
    } else {
        // A 3-D strip sits right on its edge, with no border adjustment.
        if (m_location == LOCATION_BOTTOM)
            m_rectTabsArea.top = m_rectTabsArea.bottom - H;
        else
            m_rectTabsArea.bottom = m_rectTabsArea.top + H;
        // 3-D scroll buttons sit on the right. A slanted strip also gives up one button's width on
        // the left, where RepositionButtons puts its first button.
        if (m_bScroll) {
            m_rectTabsArea.right -= nButtonsWidth;
            xButtons = m_rectTabsArea.right;
            if (m_bIsSlanted)
                m_rectTabsArea.left += side;
        }
        // Two border widths come off the right of every 3-D strip, whether or not it scrolls.
        m_rectTabsArea.right -= 2 * B;
    }
    // Buttons are centred vertically in the strip. For example, a strip at 100 that is 20 high
    // with 16-pixel buttons puts them at 102.
    const int yButtons = m_rectTabsArea.top + (m_rectTabsArea.Height() - cyButtons) / 2;
    RepositionButtons(xButtons, yButtons, side, cyButtons, bHidden);
    // The shared bar's right end stops a vertical scroll bar's width short of the strip's right
    // edge.
    m_nScrollBarRight = m_rectTabsArea.right - ::GetSystemMetrics(SM_CXVSCROLL);

    // The content area is the client less the border plus one pixel on each side, then cut at the
    // strip below.
    m_rectWndArea = rectClient;
    if (B > 0)
        m_rectWndArea.DeflateRect(B + 1, B + 1);
    if (m_bFlat && m_location == LOCATION_BOTTOM) {
        m_rectWndArea.bottom = m_rectTabsArea.top;
        // A flat bottom strip with no border takes one pixel off the content's left and top.
        if (B == 0)
            m_rectWndArea.DeflateRect(1, 1, 0, 0);
    } else if (m_bFlat) {
        // A top flat strip's content starts one border width below the strip.
        m_rectWndArea.top = m_rectTabsArea.bottom + B;
        if (B == 0)
            m_rectWndArea.DeflateRect(1, 0, 0, 1);
    } else if (m_location == LOCATION_BOTTOM) {
        // 3-D content stays two border widths away from the strip, on whichever edge the strip is.
        m_rectWndArea.bottom = m_rectTabsArea.top - 2 * B;
    } else {
        m_rectWndArea.top = m_rectTabsArea.bottom + 2 * B;
    }
    // Lower than its border and strip, the window has an empty content area at
    // the strip's edge, never one turned inside out: painting leaves the
    // content area out, and one turned over left the frame above the strip
    // unpainted, showing whatever the paint buffer held.
    if (m_rectWndArea.Height() < 0) {
        // A collapsed height is pinned at the strip's edge: the top moves down for a bottom strip,
        // and the bottom moves up for a top strip.
        if (m_location == LOCATION_BOTTOM)
            m_rectWndArea.top = m_rectWndArea.bottom;
        else
            m_rectWndArea.bottom = m_rectWndArea.top;
    }
    // A negative width is collapsed the same way, to zero at the left.
    if (m_rectWndArea.Width() < 0)
        m_rectWndArea.right = m_rectWndArea.left;

    // Only auto-sized strips move the tab windows; otherwise the windows size themselves.
    if (m_bAutoSizeWindow) {
        // The strip is laid out again for every tab added, and a query window
        // may hold thousands: while the area stays, only the new one moves.
        if (m_pInsertedTab != nullptr && m_bTabsPlaced && m_rectTabsPlaced == m_rectWndArea) {
            // Only the newly inserted tab is placed. The flag drops to FALSE if that tab had no
            // window yet, which forces a full pass next time.
            m_bTabsPlaced = PlaceTabWindow(m_pInsertedTab);
        } else {
            // A full pass starts as placed and records the area it placed for.
            m_bTabsPlaced = TRUE;
            m_rectTabsPlaced = m_rectWndArea;
            for (int i = 0; i < m_iTabsNum; i++)
                m_bTabsPlaced = PlaceTabWindow(TabAt(i)) && m_bTabsPlaced;
        }
    }
    // This must come before LayoutTabs: RepositionScrollBar can pull the strip's right edge in to
    // the splitter, and both LayoutTabs and AdjustTabsScroll use that width.
    RepositionScrollBar();
    LayoutTabs();
    // AdjustTabsScroll uses the total width LayoutTabs just computed to clamp the offset, and it
    // may lay out again if the offset moves.
    AdjustTabsScroll();
    // Painted with the next paint pass, once however many tabs came meanwhile.
    Invalidate();
}

void CKtvPTabWnd::RepositionButtons(int x, int y, int cx, int cy, BOOL bHide)
{
    // Only the first button of a slanted strip is treated differently, so the loop tracks whether
    // it is at the head of the list.
    BOOL bFirst = TRUE;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        HWND hwnd = m_lstButtons.GetNext(pos);
        CRect rect(x, y, x + cx, y + cy);
        // A slanted strip's first button moves left of the tab area and does not advance x. For
        // example, with the tabs starting at 20 and a side of 16, it lands at 3.
        if (m_bIsSlanted && bFirst)
            rect.OffsetRect(m_rectTabsArea.left - cx - 1 - x, 0);
        else
            x += cx;
        // Hidden buttons, and the close button when disabled, get a zero-size rectangle instead of
        // being hidden.
        if (bHide || (hwnd == m_btnClose.GetSafeHwnd() && !m_bCloseBtn))
            rect.SetRectEmpty();
        ::SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // Each button is redrawn at once, so glyphs show their enabled state right after the move.
        bFirst = FALSE;
    }
}

int CKtvPTabWnd::TabImageWidth(const CKtvPTabInfo* pTab) const
{
    // The image width counts when a tab has an icon handle or an icon index other than -1.
    return (pTab->m_hIcon != nullptr || pTab->m_uiIcon != -1) ? (int)m_sizeImage.cx : 0;
}

void CKtvPTabWnd::SetTabToolRect(CKtvPTabInfo* pTab, const CRect& rect)
{
    // Nothing happens without a tooltip (flat strips) or when the rectangle is unchanged. This
    // spares a message per tab on every layout.
    if (m_ToolTip.GetSafeHwnd() == nullptr || pTab->m_rectTool == rect)
        return;
    pTab->m_rectTool = rect;
    // The tool is identified by the tab's ID, so the rectangle follows the tab through moves and
    // swaps.
    m_ToolTip.SetToolRect(this, (UINT_PTR)pTab->m_iTabID, rect);
}

// Measuring a label is the costly step of a layout, and the strip is laid
// out again for every tab added: a label is measured once per font.
int CKtvPTabWnd::TabTextWidth(CDC& dc, CFont* pFont, CKtvPTabInfo* pTab) const
{
    // The cache is keyed on the font handle, the font generation and the label text. A change in
    // any of them measures again.
    const HFONT hFont = static_cast<HFONT>(pFont->GetSafeHandle());
    if (pTab->m_hMeasuredFont != hFont || pTab->m_nMeasuredFonts != m_nTabFonts ||
        pTab->m_strMeasured != pTab->m_strText) {
        // Only this call asks GDI for a width; every other layout of an unchanged tab reuses
        // m_nTextWidth.
        pTab->m_nTextWidth = dc.GetTextExtent(pTab->m_strText).cx;
        pTab->m_strMeasured = pTab->m_strText;
        pTab->m_hMeasuredFont = hFont;
        pTab->m_nMeasuredFonts = m_nTabFonts;
    }
    return pTab->m_nTextWidth;
}

void CKtvPTabWnd::LayoutTabs()
{
    const int nVisible = GetVisibleTabsNum();
    // Clearing the flag up front means any early return leaves the cache marked stale, so the next
    // call does a full pass.
    const BOOL bLaidOut = std::exchange(m_bTabsLaidOut, FALSE);
    // With no visible tab or no strip height there is nothing to place, and the old tab rectangles
    // are kept.
    if (nVisible == 0 || GetTabsHeight() == 0)
        return;
    // A lone tab under "hide single tab" gets an empty rectangle, so it is neither drawn nor hit.
    if (m_bHideSingleTab && nVisible <= 1) {
        for (int i = 0; i < m_iTabsNum; i++)
            TabAt(i)->m_rect.SetRectEmpty();
        return;
    }
    const int T = m_rectTabsArea.top;
    const int Bt = m_rectTabsArea.bottom;
    const int L = m_rectTabsArea.left;
    const int R = m_rectTabsArea.right;
    const int h = Bt - T;

    CClientDC dc(this);
    CFont* pRegular = m_bFlat ? &m_fntTabs : &globalData.fontRegular;
    CFont* pOldFont = dc.SelectObject(pRegular);
    // The layout key holds everything a tab position depends on. Its last field packs the style as
    // location*4 + slanted*2 + bold, so a slanted, non-bold strip at location 1 packs to 6.
    const TabsLayout layout{T,
                            Bt,
                            L,
                            R,
                            m_nTabsHorzOffset,
                            static_cast<HFONT>(pRegular->GetSafeHandle()),
                            static_cast<HFONT>(globalData.fontBold.GetSafeHandle()),
                            m_nTabFonts,
                            m_iActiveTab,
                            m_iTabsNum,
                            nVisible,
                            (int)m_sizeImage.cx,
                            m_location * 4 + (m_bIsSlanted ? 2 : 0) + (m_bIsActiveTabBold ? 1 : 0)};
    // This is the key as it would have been before the last tab came, with one tab and one visible
    // tab fewer. It must equal the saved key for the quick path.
    TabsLayout before = layout;
    before.nTabs--;
    before.nVisible--;
    // Only the added last tab is new: the ones before it keep their places.
    const BOOL bOnlyLast = bLaidOut && m_pInsertedTab != nullptr && m_iTabsNum > 1 &&
                           m_pInsertedTab == TabAt(m_iTabsNum - 1) && m_pInsertedTab->m_bVisible &&
                           m_lastLayout == before;
    // x starts left of the strip by the scroll offset, so tabs scrolled past get positions before
    // L.
    int x = L - m_nTabsHorzOffset;
    m_nTabsTotalWidth = 0;
    BOOL bFirstVisible = TRUE;
    int iFirst = 0;
    // The quick path resumes from the saved end position, total width and first-visible state, and
    // lays out only the last tab.
    if (bOnlyLast) {
        x = m_nLastLayoutX;
        m_nTabsTotalWidth = m_nLastLayoutWidth;
        bFirstVisible = m_bLastLayoutFirstVisible;
        iFirst = m_iTabsNum - 1;
    }
    // The font actually selected is tracked, so the DC is switched only when a tab's font differs
    // from the one before.
    CFont* pSelected = pRegular;
    for (int i = iFirst; i < m_iTabsNum; i++) {
        CKtvPTabInfo* pTab = TabAt(i);
        // Bold applies to the active tab, or to every tab of a slanted strip, when bold active
        // tabs are on.
        const BOOL bBold = m_bIsActiveTabBold && (i == m_iActiveTab || m_bIsSlanted);
        if (CFont* pFont = bBold ? &globalData.fontBold : pRegular; pFont != pSelected) {
            dc.SelectObject(pFont);
            pSelected = pFont;
        }
        int width = 0;
        int overlap = 0;
        if (pTab->m_bVisible) {
            // Icon-only tabs have no text width and skip the measurement.
            const int textWidth = pTab->m_bIconOnly ? 0 : TabTextWidth(dc, pSelected, pTab);
            // A tab's width is text plus two text margins, an image margin and any image. For
            // example, 50 pixels of text and no image gives 50 + 2·TAB_TEXT_MARGIN +
            // TAB_IMAGE_MARGIN.
            width = textWidth + 2 * TAB_TEXT_MARGIN + TAB_IMAGE_MARGIN + TabImageWidth(pTab);
            if (m_bIsSlanted) {
                // A slanted tab adds a slope of the strip height plus two image margins. The next
                // tab overlaps it by the strip height less one image margin and one pixel.
                width += h + 2 * TAB_IMAGE_MARGIN;
                overlap = h - TAB_IMAGE_MARGIN - 1;
            }
        }
        // The full width is kept even for hidden tabs. ShrinkTabs and SlantedStep read it later.
        pTab->m_nFullWidth = width;
        // A tab ends two pixels above the strip's bottom; top strips move it down two so the gap
        // sits at the content side.
        CRect rect(x, T, x + width, Bt - 2);
        if (!pTab->m_bVisible) {
            pTab->m_rect.SetRectEmpty();
            SetTabToolRect(pTab, CRect(0, 0, 0, 0));
            continue;
        }
        if (m_location == LOCATION_TOP)
            rect.OffsetRect(0, 2);
        // A tab cut off by either end of the strip, or one marked to always show its tooltip, gets
        // a tooltip over its rectangle.
        const BOOL bSticksOut = rect.left < L || rect.right > R;
        SetTabToolRect(pTab, bSticksOut || pTab->m_bAlwaysShowToolTip ? rect : CRect(0, 0, 0, 0));
        // The next tab starts after this one's width, less its overlap, plus a one-pixel gap.
        x += width - overlap + 1;
        // The first visible tab does not subtract its overlap from the total, since no tab before
        // it shares the slope.
        m_nTabsTotalWidth += width + 1 - (bFirstVisible ? 0 : overlap);
        // A flat tab's rectangle reaches half the strip height further right after x has moved on,
        // so this tail lies under the next tab and is not counted in x.
        if (m_bFlat)
            rect.right += h / 2;
        pTab->m_rect = rect;
        bFirstVisible = FALSE;
    }
    dc.SelectObject(pRegular);

    // Tabs that scroll or fit keep the cache for the next quick pass, and the total gets half a
    // strip height for the last tab's tail. An overflowing non-scrolling strip shrinks instead and
    // leaves the cache stale.
    if (m_bScroll || x < R) {
        m_lastLayout = layout;
        m_nLastLayoutX = x;
        m_nLastLayoutWidth = m_nTabsTotalWidth;
        m_bLastLayoutFirstVisible = bFirstVisible;
        m_bTabsLaidOut = TRUE;
        m_nTabsTotalWidth += h / 2;
    } else {
        // ShrinkTabs lays the tabs out again from L, ignoring the positions computed above.
        ShrinkTabs(nVisible, T, Bt, L, R);
    }
    // The DC gets back the font it had before the layout.
    dc.SelectObject(pOldFont);
}

// Tabs that do not fit share the strip: narrow tabs keep their width and
// give what they do not need to the others.
void CKtvPTabWnd::ShrinkTabs(int nVisible, int T, int Bt, int L, int R)
{
    const int B = GetTabBorderSize();
    // Each visible tab is first offered an equal share, less a one-pixel gap. For example, 300
    // pixels for 4 tabs gives 74.
    const int average = (R - L) / nVisible - 1;
    int pool = 0;
    int nWide = nVisible;
    for (int i = 0; i < m_iTabsNum; i++) {
        const CKtvPTabInfo* pTab = TabAt(i);
        // Tabs narrower than the share give their spare pixels to the pool and stop counting as
        // wide.
        if (pTab->m_bVisible && pTab->m_nFullWidth < average) {
            pool += average - pTab->m_nFullWidth;
            nWide--;
        }
    }
    // Wide tabs may each grow by their part of the pool. With widths 40, 100, 120 and 90 and a
    // share of 74, the pool is 34, so the limit is 74 + 34/3 = 85 and the tabs become 40, 85, 85
    // and 85.
    const int limit = nWide > 0 ? average + pool / nWide : average;
    int x = L;
    for (int i = 0; i < m_iTabsNum; i++) {
        CKtvPTabInfo* pTab = TabAt(i);
        if (!pTab->m_bVisible) {
            SetTabToolRect(pTab, CRect(0, 0, 0, 0));
            continue;
        }
        const int cxImage = TabImageWidth(pTab);
        int width = std::min(pTab->m_nFullWidth, limit);
        // When the limit cannot even hold an image and its margin, every tab gets an equal part of
        // the area widened by two border widths.
        if (limit < TAB_IMAGE_MARGIN + cxImage)
            width = (R + 2 * B - L) / nVisible;
        // Empty and icon-only tabs get just the image plus two text margins, whatever the limit.
        if (pTab->m_strText.IsEmpty() || pTab->m_bIconOnly)
            width = cxImage + 2 * TAB_TEXT_MARGIN;
        CRect rect(x, T, x + width, Bt - 2);
        if (m_location == LOCATION_TOP)
            rect.OffsetRect(0, 2);
        pTab->m_rect = rect;
        const BOOL bShortened = width < pTab->m_nFullWidth;
        // Only 3-D strips give a tooltip to a shortened tab, since flat strips have no tooltip.
        SetTabToolRect(pTab, !m_bFlat && (bShortened || pTab->m_bAlwaysShowToolTip) ? rect : CRect(0, 0, 0, 0));
        // The one-pixel gap between tabs is kept only when some narrow tab gave pixels to the
        // pool.
        x += width + (pool > 0 ? 1 : 0);
    }
}

// --- scrolling --------------------------------------------------------------------------------------

// How far a slanted strip moves on past one tab: its width less the slope
// the next tab shares with it. Moving back takes one pixel more.
int CKtvPTabWnd::SlantedStep(int iTab) const
{
    const CKtvPTabInfo* pTab = TabAt(iTab);
    // For example, a tab 100 wide in a strip 20 high steps 100 − 20 + TAB_IMAGE_MARGIN + 1. An
    // index with no tab steps 0.
    return pTab != nullptr ? pTab->m_nFullWidth - m_rectTabsArea.Height() + TAB_IMAGE_MARGIN + 1 : 0;
}

BOOL CKtvPTabWnd::ClampScrollOffset()
{
    const int nOld = m_nTabsHorzOffset;
    // The offset is never negative. Slanted strips are not capped at the maximum because they
    // scroll by whole tabs, which can pass it.
    m_nTabsHorzOffset = std::max(0, m_nTabsHorzOffset);
    if (!m_bIsSlanted)
        m_nTabsHorzOffset = std::min(m_nTabsHorzOffset, m_nTabsHorzOffsetMax);
    // The caller learns whether clamping moved the offset and decides from that whether to lay out
    // again.
    return nOld != m_nTabsHorzOffset;
}

void CKtvPTabWnd::AdjustTabsScroll()
{
    const int nOld = m_nTabsHorzOffset;
    // A non-scrolling strip is always unscrolled, both in pixels and in tabs.
    if (!m_bScroll) {
        m_nTabsHorzOffset = 0;
        m_nFirstScrolledTab = 0;
    }
    // The maximum is the overflow past the strip, or 0 when the tabs fit. A total of 500 in a
    // 300-pixel strip gives 200.
    if (m_iTabsNum == 0)
        m_nTabsHorzOffsetMax = 0;
    else
        m_nTabsHorzOffsetMax = std::max(0, m_nTabsTotalWidth - m_rectTabsArea.Width());
    if (m_bScroll)
        ClampScrollOffset();
    // A slanted strip may also scroll back by whole tabs, to take up room freed by removed tabs or
    // a wider strip.
    if (m_bScroll && m_bIsSlanted)
        ScrollSlantedBackIntoRoom();
    // The tabs are laid out again only when the offset moved, because every tab position includes
    // it.
    if (nOld != m_nTabsHorzOffset) {
        LayoutTabs();
        InvalidateRect(m_rectTabsArea);
    }
    // The button states are refreshed every time, since the maximum may have changed even with the
    // same offset.
    UpdateScrollButtonsState();
}

// A slanted strip scrolled on past tabs that have since gone, or that has
// grown wider, comes back by whole tabs as far as its last tab still fits:
// no tab stays out of sight while there is room for it.
void CKtvPTabWnd::ScrollSlantedBackIntoRoom()
{
    // The last visible tab is found from the end; hidden tabs have no place to measure.
    int iLast = m_iTabsNum - 1;
    while (iLast >= 0 && !TabAt(iLast)->m_bVisible)
        iLast--;
    // The count of tabs scrolled past is first pulled into range after tabs were removed.
    m_nFirstScrolledTab = std::clamp(m_nFirstScrolledTab, 0, std::max(0, iLast));
    // With no visible tab or nothing scrolled past, the strip is simply unscrolled.
    if (iLast < 0 || m_nFirstScrolledTab == 0) {
        m_nTabsHorzOffset = 0;
        m_nFirstScrolledTab = 0;
        return;
    }
    // Where the last tab ends with the strip not scrolled at all.
    const int nLastRight = TabAt(iLast)->m_rect.right + m_nTabsHorzOffset;
    // Whole-tab offsets are tried from none upward, and the first at which the last tab fits wins.
    // For example, with the last tab ending at 500 unscrolled, a right edge at 300 and steps of
    // 120, offsets 0 and 120 fail and 240 fits, so two tabs stay scrolled past. If no count below
    // the current one fits, nothing changes.
    int nOffset = 0;
    for (int iFirst = 0; iFirst < m_nFirstScrolledTab; nOffset += SlantedStep(iFirst++)) {
        if (nLastRight - nOffset <= m_rectTabsArea.right) {
            m_nFirstScrolledTab = iFirst;
            m_nTabsHorzOffset = nOffset;
            return;
        }
    }
}

void CKtvPTabWnd::UpdateScrollButtonsState()
{
    // Only 3-D strips whose buttons exist enable and disable their arrows here; flat arrows always
    // stay enabled.
    if (m_bFlat || !m_bScroll || m_btnScrollLeft.GetSafeHwnd() == nullptr)
        return;
    BOOL bLeft = FALSE;
    BOOL bRight = FALSE;
    if (!m_bIsSlanted) {
        // A plain 3-D strip enables the arrows by the pixel range from 0 to the maximum.
        bLeft = m_nTabsHorzOffset > 0;
        bRight = m_nTabsHorzOffset < m_nTabsHorzOffsetMax;
    } else if (m_iTabsNum > 0) {
        // A slanted strip can go left once any tab is scrolled past. It can go right while the
        // last tab ends past the strip and a tab is left to scroll past.
        bLeft = m_nFirstScrolledTab > 0;
        bRight = TabAt(m_iTabsNum - 1)->m_rect.right > m_rectTabsArea.right && m_nFirstScrolledTab < m_iTabsNum - 1;
    }
    for (auto [pButton, bEnable] : {std::pair{&m_btnScrollLeft, bLeft}, std::pair{&m_btnScrollRight, bRight}}) {
        pButton->EnableWindow(bEnable);
        // A disabled button gets WM_CANCELMODE, the standard request to end a mouse mode, so a
        // held auto-repeat press stops at the end of the range.
        if (!bEnable)
            pButton->SendMessage(WM_CANCELMODE);
    }
}

void CKtvPTabWnd::ScrollBy(HWND hwndButton)
{
    if (hwndButton == m_btnScrollLeft.GetSafeHwnd()) {
        // Going left on a slanted strip steps back over the previous tab, one pixel more than
        // going right. A step of 100 moves the offset by −101.
        if (m_bIsSlanted && m_nFirstScrolledTab > 0)
            m_nTabsHorzOffset -= SlantedStep(--m_nFirstScrolledTab) + 1;
        else
            m_nTabsHorzOffset -= kScrollStep;
    } else if (hwndButton == m_btnScrollRight.GetSafeHwnd()) {
        // Going right on a slanted strip adds the step of the current first tab and counts it as
        // scrolled past. Other strips move kScrollStep pixels either way.
        if (m_bIsSlanted && m_nFirstScrolledTab < m_iTabsNum)
            m_nTabsHorzOffset += SlantedStep(m_nFirstScrolledTab++);
        else
            m_nTabsHorzOffset += kScrollStep;
    } else if (hwndButton == m_btnScrollFirst.GetSafeHwnd()) {
        // First and last jump straight to either end of the pixel range.
        m_nTabsHorzOffset = 0;
    } else if (hwndButton == m_btnScrollLast.GetSafeHwnd()) {
        m_nTabsHorzOffset = m_nTabsHorzOffsetMax;
    }
}

BOOL CKtvPTabWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND hwndFrom = (HWND)lParam;
    // Commands from anything but the strip's own buttons, such as tab windows, go to the base
    // class.
    if (hwndFrom == nullptr || m_lstButtons.Find(hwndFrom) == nullptr)
        return CKtvPBaseTabWnd::OnCommand(wParam, lParam);
    // The close button sends WM_CLOSE to the active tab's window, whose handler decides what
    // closing means.
    if (hwndFrom == m_btnClose.GetSafeHwnd()) {
        if (CWnd* pActive = GetActiveWnd())
            pActive->SendMessage(WM_CLOSE);
        return TRUE;
    }
    const int nOld = m_nTabsHorzOffset;
    ScrollBy(hwndFrom);
    // ScrollBy may step past either end; clamping puts a plain strip back in range.
    ClampScrollOffset();
    if (nOld != m_nTabsHorzOffset) {
        LayoutTabs();
        UpdateScrollButtonsState();
        Invalidate();
        // The strip paints at once, so each auto-repeat step shows before the next one arrives.
        UpdateWindow();
    }
    return TRUE;
}

BOOL CKtvPTabWnd::EnsureVisible(int iTab)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    if (pTab == nullptr)
        return FALSE;
    const int L = m_rectTabsArea.left;
    const int R = m_rectTabsArea.right;
    // A non-scrolling strip or a collapsed strip has nothing to scroll and reports success.
    if (!m_bScroll || R <= L)
        return TRUE;
    const CRect rect = pTab->m_rect;
    const int nOld = m_nTabsHorzOffset;
    // A tab starting left of the strip scrolls back by the difference. A tab at −30 with the strip
    // at 10 lowers the offset by 40. A slanted strip also makes it the first shown tab.
    if (rect.left < L) {
        if (m_bIsSlanted)
            m_nFirstScrolledTab = iTab;
        m_nTabsHorzOffset -= L - rect.left;
    } else if (rect.right > R && rect.Width() <= R - L) {
        if (!m_bIsSlanted) {
            m_nTabsHorzOffset += rect.right - R;
        } else {
            // The tab's right edge after the scrolling added so far. Slanted strips step whole
            // tabs until it fits, and give FALSE when no tab is left to scroll past.
            while (rect.right - (m_nTabsHorzOffset - nOld) > R) {
                if (m_nFirstScrolledTab >= m_iTabsNum - 1)
                    return FALSE;
                m_nTabsHorzOffset += SlantedStep(m_nFirstScrolledTab++);
            }
        }
    }
    // A moved offset lays the tabs out again and re-clamps through AdjustTabsScroll, then redraws
    // at once.
    if (nOld != m_nTabsHorzOffset) {
        LayoutTabs();
        AdjustTabsScroll();
        RedrawWindow();
    }
    return TRUE;
}

// --- activation -------------------------------------------------------------------------------------

BOOL CKtvPTabWnd::SetActiveTab(int iTab)
{
    CKtvPTabInfo* pTab = TabAt(iTab);
    // An index with no tab is refused with FALSE.
    if (pTab == nullptr)
        return FALSE;
    // Selecting the active tab again returns TRUE without a notification or redraw.
    if (iTab == m_iActiveTab)
        return TRUE;
    CWnd* pParent = GetParent();
    // A vetoed switch keeps the tab that is shown; the request itself was handled.
    if (pParent != nullptr && pParent->SendMessage(KTVM_ON_CHANGING_ACTIVE_TAB, (WPARAM)iTab, (LPARAM)this) != 0)
        return TRUE;

    // A closing MDI frame is not drawn again, so its drawing is left alone.
    CWnd* pFrame = KtvGetParentFrame(this);
    const BOOL bFrameClosing = pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CKtvPMDIFrameWnd)) &&
                               static_cast<CKtvPMDIFrameWnd*>(pFrame)->m_bClosing;
    // The tab of the document window already active (a new one getting its
    // tab) only brings it to the top, which repaints what that uncovers: the
    // frame's panes and bars are not drawn again.
    const BOOL bFreeze = m_iTabsNum > 1 && pParent != nullptr && !bFrameClosing && !IsActiveDocument(pTab->m_pWnd);
    // What the switch redraws: a document window's is the document area it is
    // shown in (the one before restored, this one maximised in its place);
    // the frame's bars and panes around it stay as they are and are not
    // frozen, so the frame's caption and menu bar show the new window at once.
    CWnd* pFrozen = pParent;
    // For an MDI child, the frozen window is its parent (the MDI client) instead of the strip's
    // parent.
    if (pTab->m_pWnd != nullptr && pTab->m_pWnd->GetSafeHwnd() != nullptr &&
        (pTab->m_pWnd->GetExStyle() & WS_EX_MDICHILD) != 0 && pTab->m_pWnd->GetParent() != nullptr)
        pFrozen = pTab->m_pWnd->GetParent();
    // Redrawing stays off until every step below is done, so the switch paints once.
    if (bFreeze)
        pFrozen->SetRedraw(FALSE);
    // Whether a tab was active before is noted first, because the very first activation only shows
    // its window and does not activate it.
    const BOOL bHadActive = m_iActiveTab >= 0;
    CWnd* pOldWnd = GetActiveWnd();
    // In hide-inactive mode, the old window is hidden before the new one shows.
    if (pOldWnd != nullptr && m_bHideInactiveWnd && pOldWnd->GetSafeHwnd() != nullptr)
        pOldWnd->ShowWindow(SW_HIDE);
    // The index changes before the scroll bar is hidden, so HideActiveWindowHorzScrollBar acts on
    // the new tab's window.
    m_iActiveTab = iTab;
    HideActiveWindowHorzScrollBar();

    CWnd* pWnd = pTab->m_pWnd;
    // A tab without a window thaws the frozen window and returns FALSE; the active index stays
    // changed.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) {
        if (bFreeze)
            pFrozen->SetRedraw(TRUE);
        return FALSE;
    }
    // When inactive windows stay visible, the new one must also come to the top of the z-order to
    // cover them.
    pWnd->ShowWindow(SW_SHOW);
    if (!m_bHideInactiveWnd)
        pWnd->BringWindowToTop();
    // Sizing one pixel wider and then to the true size makes two WM_SIZE messages. For example, a
    // 300-pixel area is set to 301 and then 300.
    if (m_bAutoSizeWindow) {
        // A size change always reaches the window, even when its size is the same.
        pWnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width() + 1,
                           m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        pWnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                           m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The strip scrolls so the new active tab can be seen.
    EnsureVisible(m_iActiveTab);
    // A flat strip's shared bar takes the new window's horizontal scroll state.
    if (m_bFlat)
        SynchronizeScrollBar();
    // Only a tabbed control bar parent gets its caption and roll-up style updated below.
    auto* pTabbed = pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPTabbedControlBar))
                        ? static_cast<CKtvPTabbedControlBar*>(pParent)
                        : nullptr;
    if (pTabbed != nullptr && pTabbed->IsCaptionFromTab())
        ShowLabelAsCaption(pTabbed, pTab->m_strText);
    // A bold active tab changes widths, so moving it needs a full layout.
    if (m_bIsActiveTabBold)
        RecalcLayout();
    Invalidate();
    // The strip paints now, before the window is activated.
    UpdateWindow();

    // ActivateTabWindow is skipped for the first tab ever activated.
    if (bHadActive)
        ActivateTabWindow(pWnd);
    // The close button follows the new window's system menu.
    if (m_bCloseBtn)
        UpdateCloseButton(pWnd);
    if (bFreeze) {
        // Its frame too: what changed while frozen includes a caption (a tabbed pane's title).
        pFrozen->SetRedraw(TRUE);
        // The frozen window is repainted whole, non-client frame and all children included, once
        // redrawing is on again.
        pFrozen->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    // The notification is sent last, after the window is shown, sized, activated and drawn.
    NotifyActiveTabChanged(m_iActiveTab);
    // Only a tab that holds a control bar passes its roll-up style to the tabbed bar.
    if (pTabbed != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar)))
        FollowRollUpStyle(pTabbed, static_cast<CKtvPBaseControlBar*>(pWnd));
    return TRUE;
}

// The tabbed bar's caption (or its floating frame's) shows the active tab's label.
void CKtvPTabWnd::ShowLabelAsCaption(CKtvPTabbedControlBar* pTabbed, const CString& strLabel)
{
    // The bar's window text becomes the label; a docked bar shows it in its own caption.
    pTabbed->SetWindowText(strLabel);
    // A floating bar's caption belongs to its mini frame; a docked bar, or a floating one without
    // a frame, draws its own.
    CWnd* pCaptionOwner = pTabbed->IsFloating() ? pTabbed->GetParentMiniFrame(TRUE) : nullptr;
    if (pCaptionOwner == nullptr)
        pCaptionOwner = pTabbed;
    // RDW_FRAME repaints the non-client area where the caption is, and RDW_UPDATENOW paints it at
    // once.
    pCaptionOwner->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

// A floating tabbed bar rolls up as its active tab's bar would.
void CKtvPTabWnd::FollowRollUpStyle(CKtvPTabbedControlBar* pTabbed, const CKtvPBaseControlBar* pBar)
{
    // Only the auto roll-up bit is copied from the tab's bar; the tabbed bar's other style bits
    // stay as they are.
    const DWORD dwRollUp = pBar->GetControlBarStyle() & KTVP_CBRS_AUTO_ROLLUP;
    pTabbed->SetControlBarStyle((pTabbed->GetControlBarStyle() & ~KTVP_CBRS_AUTO_ROLLUP) | dwRollUp);
    // The mini frame's roll-up timer starts or stops to match, when the bar is floating.
    if (CKtvPMiniFrameWnd* pFrame = pTabbed->GetParentMiniFrame(TRUE)) {
        if (dwRollUp != 0)
            pFrame->SetRollUpTimer();
        else
            pFrame->KillRollUpTimer();
    }
}

BOOL CKtvPTabWnd::IsActiveDocument(CWnd* pWnd) const
{
    // Auto-sized and hide-inactive strips never count as showing the active document, so they
    // always freeze in SetActiveTab.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || m_bAutoSizeWindow || m_bHideInactiveWnd)
        return FALSE;
    // Only a visible MDI child can be the active document.
    if ((pWnd->GetExStyle() & WS_EX_MDICHILD) == 0 || !pWnd->IsWindowVisible())
        return FALSE;
    CWnd* pClient = pWnd->GetParent();
    // WM_MDIGETACTIVE returns the active child's handle, which is compared with this window.
    return pClient != nullptr && reinterpret_cast<HWND>(pClient->SendMessage(WM_MDIGETACTIVE)) == pWnd->GetSafeHwnd();
}

void CKtvPTabWnd::ActivateTabWindow(CWnd* pWnd)
{
    // A document window's tab activates it as its Window-menu entry does: the
    // MDI client brings it forward, restored from an icon, maximised when the
    // one before was.
    if ((pWnd->GetExStyle() & WS_EX_MDICHILD) != 0) {
        CWnd* pClient = pWnd->GetParent();
        const WPARAM wChild = reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd());
        // A child that is already active falls through to the view handling below. Otherwise it is
        // restored first if iconic, then activated by the MDI client.
        if (pClient != nullptr && reinterpret_cast<HWND>(pClient->SendMessage(WM_MDIGETACTIVE)) != pWnd->GetSafeHwnd()) {
            if (pWnd->IsIconic())
                pClient->SendMessage(WM_MDIRESTORE, wChild);
            pClient->SendMessage(WM_MDIACTIVATE, wChild);
            return;
        }
    }
    // A view in a frame becomes that frame's active view; any other window just gets the focus.
    CView* pView = dynamic_cast<CView*>(pWnd);
    CFrameWnd* pFrame = pView != nullptr ? dynamic_cast<CFrameWnd*>(KtvGetParentFrame(pView)) : nullptr;
    if (pFrame != nullptr)
        pFrame->SetActiveView(pView);
    else
        pWnd->SetFocus();
}

void CKtvPTabWnd::UpdateCloseButton(CWnd* pWnd)
{
    if (m_btnClose.GetSafeHwnd() == nullptr)
        return;
    // Without a system menu, or without a Close item, GetMenuState gives -1.
    HMENU hSysMenu = ::GetSystemMenu(pWnd->GetSafeHwnd(), FALSE);
    const UINT uiState = hSysMenu != nullptr ? ::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND) : (UINT)-1;
    // The button is enabled only when Close exists and is neither grayed nor disabled.
    m_btnClose.EnableWindow(uiState != (UINT)-1 && !(uiState & (MF_GRAYED | MF_DISABLED)));
}

int CKtvPTabWnd::GetTabFromPoint(CPoint pt) const
{
    // Points outside the strip hit no tab, so -1.
    if (!m_rectTabsArea.PtInRect(pt))
        return -1;
    if (!m_bIsSlanted)
        return CKtvPBaseTabWnd::GetTabFromPoint(pt);
    // A slanted strip's active tab is drawn on top of its neighbours, so it is tested first.
    const CKtvPTabInfo* pActive = TabAt(m_iActiveTab);
    if (pActive != nullptr && pActive->m_rect.PtInRect(pt)) {
        const CRect& r = pActive->m_rect;
        // A point within a strip height of the active tab's left edge, and within 1/√2 of the
        // height from its top-left corner, falls to the tab before it. With a height of 20, dx 5
        // and dy 5 give 2·50 = 100 < 400.
        const int dx = pt.x - r.left;
        const int dy = pt.y - r.top;
        // The sloped edge of the active tab leaves its top-left corner to the tab before it.
        if (m_iActiveTab > 0 && pt.x < r.left + r.Height() && 2 * (dx * dx + dy * dy) < r.Height() * r.Height()) {
            // The nearest visible tab to the left takes the point; if none is visible, the active
            // tab keeps it.
            for (int i = m_iActiveTab - 1; i >= 0; i--) {
                if (TabAt(i)->m_bVisible)
                    return i;
            }
        }
        return m_iActiveTab;
    }
    return CKtvPBaseTabWnd::GetTabFromPoint(pt);
}

CWnd* CKtvPTabWnd::FindDragTargetWnd(const CPoint& point)
{
    // Points in the top m_nTabsHeight pixels, and points on a tab, get no target. Any other point,
    // such as a click on an empty part of the strip, goes to the parent.
    if (point.y < m_nTabsHeight || GetTabFromPoint(point) >= 0)
        return nullptr;
    return GetParent();
}

void CKtvPTabWnd::SwapTabs(int nFirstTab, int nSecondTab)
{
    CKtvPBaseTabWnd::SwapTabs(nFirstTab, nSecondTab);
    // Slanted scrolling counts tabs by index, and a swap breaks that count, so the scroll resets.
    ResetSlantedScroll();
}

void CKtvPTabWnd::MoveTab(int nSource, int nDest)
{
    CKtvPBaseTabWnd::MoveTab(nSource, nDest);
    // After a move, a slanted strip also resets its tab count and brings the active tab back into
    // view.
    if (m_bIsSlanted) {
        ResetSlantedScroll();
        EnsureVisible(m_iActiveTab);
    }
}

// Plain strips keep their pixel offset; only slanted ones reset.
void CKtvPTabWnd::ResetSlantedScroll()
{
    if (!m_bIsSlanted)
        return;
    m_nTabsHorzOffset = 0;
    m_nFirstScrolledTab = 0;
}

// --- mouse and keys ---------------------------------------------------------------------------------

void CKtvPTabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on the splitter starts tracking with the mouse captured; the base class never sees
    // it.
    if (m_rectTabSplitter.PtInRect(point)) {
        m_bTrackSplitter = TRUE;
        SetCapture();
        return;
    }
    CKtvPBaseTabWnd::OnLButtonDown(nFlags, point);
    // When the base class has readied a tab detach drag, the click is not passed on.
    if (m_bReadyToDetach)
        return;
    if (CWnd* pTarget = FindDragTargetWnd(point)) {
        // The point is converted into the target's client coordinates before it is resent.
        MapWindowPoints(pTarget, &point, 1);
        pTarget->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
    }
}

void CKtvPTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click inside any button's rectangle is dropped, so fast clicks on the arrows do not
    // reach the base class.
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        CRect rect;
        ::GetWindowRect(m_lstButtons.GetNext(pos), rect);
        ScreenToClient(rect);
        if (rect.PtInRect(point))
            return;
    }
    if (CWnd* pTarget = FindDragTargetWnd(point)) {
        MapWindowPoints(pTarget, &point, 1);
        pTarget->SendMessage(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    // Only double clicks with no drag target reach the base class.
    CKtvPBaseTabWnd::OnLButtonDblClk(nFlags, point);
}

void CKtvPTabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // While the splitter is tracked, mouse moves drive it and the base class sees none.
    if (m_bTrackSplitter) {
        TrackSplitter(point.x);
        return;
    }
    CKtvPBaseTabWnd::OnMouseMove(nFlags, point);
}

void CKtvPTabWnd::TrackSplitter(int x)
{
    // The bar is kept at least two arrows wide, and at most wide enough to leave 5 pixels of tabs.
    // With its right end at 500, the tabs at 10 and the cursor at 300, it becomes max(nMin,
    // min(200, 485)) = 200.
    const int nMin = 2 * ::GetSystemMetrics(SM_CXHSCROLL);
    const CRect rectOld = m_rectTabSplitter;
    m_nHorzScrollWidth = std::max(nMin, std::min(m_nScrollBarRight - x, m_nScrollBarRight - m_rectTabsArea.left - 5));
    // RepositionScrollBar moves the splitter and the strip's right edge to the new width.
    RepositionScrollBar();
    CRect rectInvalid;
    rectInvalid.UnionRect(rectOld, m_rectTabSplitter);
    rectInvalid.InflateRect(GetTabBorderSize(), GetTabBorderSize());
    // When the splitter moves left, 20 more pixels to its left are repainted along with the old
    // and new splitter.
    if (m_rectTabSplitter.left < rectOld.left)
        rectInvalid.left -= 20;
    InvalidateRect(rectInvalid);
    UpdateWindow();
    // The strip's width changed, so the scroll range and buttons are recomputed.
    AdjustTabsScroll();
    // A slanted strip stops highlighting its tabs here, unless the visual manager asks for
    // highlighted tabs.
    if (m_bIsSlanted && !CKtvPVisualManager::GetInstance()->IsHighlightOneNoteTabs())
        m_bHighLightTabs = FALSE;
}

void CKtvPTabWnd::StopSplitterTracking()
{
    if (!m_bTrackSplitter)
        return;
    m_bTrackSplitter = FALSE;
    // Capture is released only if this window still holds it.
    if (GetCapture() == this)
        ReleaseCapture();
}

void CKtvPTabWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    StopSplitterTracking();
    // Tracking ends before the base class handles the release.
    CKtvPBaseTabWnd::OnLButtonUp(nFlags, point);
}

void CKtvPTabWnd::OnCancelMode()
{
    StopSplitterTracking();
    // A cancelled mode, such as a lost capture, also ends splitter tracking.
    CKtvPBaseTabWnd::OnCancelMode();
}

BOOL CKtvPTabWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Only flat strips with a splitter show the split cursor, and only while the cursor is over
    // the splitter.
    if (m_bFlat && !m_rectTabSplitter.IsRectEmpty()) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (m_rectTabSplitter.PtInRect(pt)) {
            ::SetCursor(globalData.GetSplitHorzCursor());
            return TRUE;
        }
    }
    // Any other point keeps the base class's cursor.
    return CKtvPBaseTabWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CKtvPTabWnd::OnSetFocus(CWnd* pOldWnd)
{
    CKtvPBaseTabWnd::OnSetFocus(pOldWnd);
    // The strip passes focus on to the active tab's window, after the base class has handled it.
    if (CWnd* pActive = GetActiveWnd())
        pActive->SetFocus();
}

BOOL CKtvPTabWnd::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+PageUp and Ctrl+PageDown cycle through the tabs when one is active.
    if (pMsg->message == WM_KEYDOWN && m_iActiveTab >= 0 && ::GetKeyState(VK_CONTROL) < 0 &&
        (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
        const int step = pMsg->wParam == VK_PRIOR ? -1 : 1;
        // At most every other tab is tried once, so the active one is never picked again. With no
        // other visible tab, nothing changes.
        for (int n = 1; n < m_iTabsNum; n++) {
            // Adding the tab count keeps the remainder non-negative. For example, with 5 tabs and
            // tab 0 active, PageUp gives (0 − 1 + 5) % 5 = 4.
            const int i = (m_iActiveTab + step * n + m_iTabsNum) % m_iTabsNum;
            if (!TabAt(i)->m_bVisible)
                continue;
            if (SetActiveTab(i)) {
                if (CWnd* pActive = GetActiveWnd())
                    pActive->SetFocus();
                NotifyActiveTabChanged(m_iActiveTab);
            }
            break;
        }
        // The key is consumed even when no tab changed.
        return TRUE;
    }
    // Mouse and key messages reach the tooltip through RelayEvent, so it can follow the cursor
    // over the tabs.
    if (m_ToolTip.GetSafeHwnd() != nullptr) {
        switch (pMsg->message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONUP:
        case WM_MOUSEMOVE:
        case WM_SYSKEYDOWN:
        case WM_KEYDOWN:
            m_ToolTip.RelayEvent(pMsg);
            break;
        default:
            break;
        }
    }
    return CKtvPBaseTabWnd::PreTranslateMessage(pMsg);
}

BOOL CKtvPTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // A showing tooltip is raised to topmost, so other topmost windows do not cover it.
    if (pHdr->code == TTN_SHOW && m_ToolTip.GetSafeHwnd() != nullptr) {
        m_ToolTip.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (pHdr->code == HDN_ITEMCHANGED) {
        SynchronizeScrollBar();
    }
    return CKtvPBaseTabWnd::OnNotify(wParam, lParam, pResult);
}

// --- shared scroll bar ------------------------------------------------------------------------------

void CKtvPTabWnd::OnSize(UINT nType, int cx, int cy)
{
    CKtvPBaseTabWnd::OnSize(nType, cx, cy);
    // A shared bar gets half the room left after the borders and four vertical-bar widths, all of
    // it when half is too narrow, and none when even that is below two arrows. For example, cx
    // 600, border 1 and widths 17 give w = 530 and a bar of 265.
    if (m_bSharedScroll) {
        const int nMin = 2 * ::GetSystemMetrics(SM_CXHSCROLL);
        const int w = cx - 2 * GetTabBorderSize() - 4 * ::GetSystemMetrics(SM_CXVSCROLL);
        if (w <= nMin)
            m_nHorzScrollWidth = 0;
        else
            m_nHorzScrollWidth = w / 2 > nMin ? w / 2 : w;
    }
    // A resize resets slanted scrolling, lays out again, and then brings the active tab back into
    // view.
    ResetSlantedScroll();
    RecalcLayout();
    if (m_bIsSlanted)
        EnsureVisible(m_iActiveTab);
    // The new content size can change the active window's scroll range, so the shared bar is
    // synced last.
    SynchronizeScrollBar();
}

void CKtvPTabWnd::RepositionScrollBar()
{
    if (!m_bSharedScroll || m_wndScrollWnd.GetSafeHwnd() == nullptr)
        return;
    CRect rectBar;
    // The splitter exists only while the bar is wide enough to have one.
    m_rectTabSplitter.SetRectEmpty();
    // With the strip hidden, the bar lies over the whole strip area, two pixels lower.
    if (IsStripHidden()) {
        rectBar = m_rectTabsArea;
        rectBar.OffsetRect(0, 2);
    } else if (m_nHorzScrollWidth >= 2 * ::GetSystemMetrics(SM_CXHSCROLL)) {
        rectBar.SetRect(m_nScrollBarRight - m_nHorzScrollWidth, m_rectTabsArea.top + 1, m_nScrollBarRight,
                        m_rectTabsArea.bottom - 2);
        m_rectTabSplitter.SetRect(rectBar.left - 5, m_rectTabsArea.top + 2, rectBar.left, rectBar.bottom);
        m_rectTabsArea.right = m_rectTabSplitter.left;
    }
    // A bar too narrow for either case gets an empty rectangle, so it shows at zero size.
    m_wndScrollWnd.SetWindowPos(nullptr, rectBar.left, rectBar.top, rectBar.Width(), rectBar.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CKtvPTabWnd::SynchronizeScrollBar(SCROLLINFO* pScrollInfo)
{
    if (!m_bSharedScroll || m_wndScrollWnd.GetSafeHwnd() == nullptr)
        return FALSE;
    // Scroll info passed in by a caller is copied to the bar as it is.
    if (pScrollInfo != nullptr) {
        m_wndScrollWnd.SetScrollInfo(pScrollInfo);
        return TRUE;
    }
    CWnd* pActive = GetActiveWnd();
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    // The bar is disabled when there is no active window or it has no horizontal scroll info, or
    // when its page covers its range. For example, nMin 0, nPage 100 and nMax 80 disable it.
    if (pActive == nullptr || pActive->GetSafeHwnd() == nullptr || !pActive->GetScrollInfo(SB_HORZ, &si) ||
        si.nMin + (int)si.nPage >= si.nMax) {
        m_wndScrollWnd.EnableScrollBar(ESB_DISABLE_BOTH);
        return TRUE;
    }
    m_wndScrollWnd.EnableScrollBar(ESB_ENABLE_BOTH);
    m_wndScrollWnd.SetScrollInfo(&si);
    // The active window's own bar is hidden, so only the shared bar shows.
    HideActiveWindowHorzScrollBar();
    return TRUE;
}

void CKtvPTabWnd::HideActiveWindowHorzScrollBar()
{
    CWnd* pActive = GetActiveWnd();
    if (!m_bSharedScroll || pActive == nullptr || pActive->GetSafeHwnd() == nullptr)
        return;
    // The bar is hidden and WS_HSCROLL is dropped; SWP_FRAMECHANGED makes the window recompute its
    // non-client area without it.
    pActive->ShowScrollBar(SB_HORZ, FALSE);
    pActive->ModifyStyle(WS_HSCROLL, 0, SWP_FRAMECHANGED);
}

void CKtvPTabWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CKtvPTabInfo* pTab = TabAt(m_iActiveTab);
    // Only the strip's own shared bar on a flat strip with an active tab is handled here. The
    // static guard sends a WM_HSCROLL that comes back in from the tab window to the base class.
    if (pScrollBar == nullptr || pScrollBar->GetSafeHwnd() != m_wndScrollWnd.GetSafeHwnd() || !m_bFlat ||
        pTab == nullptr || m_bIsInHScroll) {
        CKtvPBaseTabWnd::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    m_bIsInHScroll = TRUE;
    CWnd* pWnd = pTab->m_pWnd;
    // For a list view, a thumb drag becomes an LVM_SCROLL by the distance from its current
    // position. For example, from 80 to 120 it scrolls 40.
    if (pTab->m_bIsListView && (nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK))
        pWnd->SendMessage(LVM_SCROLL, (WPARAM)((int)nPos - pWnd->GetScrollPos(SB_HORZ)), 0);
    // The scroll code also goes to the window as WM_HSCROLL, whether or not it is a list view.
    pWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
    // The shared bar takes the position the window actually reached.
    m_wndScrollWnd.SetScrollPos(pWnd->GetScrollPos(SB_HORZ));
    HideActiveWindowHorzScrollBar();
    if (GetParent() != nullptr)
        GetParent()->SendMessage(KTVM_ON_HSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
    m_bIsInHScroll = FALSE;
}

// --- painting ---------------------------------------------------------------------------------------

BOOL CKtvPTabWnd::OnEraseBkgnd(CDC* pDC)
{
    // The background is filled only when no tab shows; otherwise painting covers every pixel. TRUE
    // always stops the default erase.
    if (GetVisibleTabsNum() == 0 && !m_bDontEraseBkgnd) {
        CRect rectClient;
        GetClientRect(rectClient);
        pDC->FillRect(rectClient, &globalData.brBtnFace);
    }
    return TRUE;
}

void CKtvPTabWnd::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rectClient;
    GetClientRect(rectClient);
    // One shared back buffer serves every strip when memory-DC painting is on; otherwise the strip
    // paints straight to the screen.
    CBitmap* pBuffer = CKtvPMemDC::m_bUseMemDC && globalData.DoubleBufferedPaint
                           ? CKtvPMemDC::SharedBackBuffer(dcPaint, rectClient.Width(), rectClient.Height())
                           : nullptr;
    CDC dcMem;
    CBitmap* pOldBmp = nullptr;
    // If the buffer, the memory DC or selecting the bitmap fails, the strip paints straight to the
    // screen.
    if (pBuffer == nullptr || !dcMem.CreateCompatibleDC(&dcPaint) ||
        (pOldBmp = dcMem.SelectObject(pBuffer)) == nullptr) {
        PaintTo(&dcPaint);
        return;
    }
    // Only the update box is drawn and copied: the rest of the buffer keeps
    // other paints' pixels, which never reach the screen.
    CRect rectUpdate;
    // The clip box of the paint DC is the update box, the only part drawn and copied.
    dcPaint.GetClipBox(&rectUpdate);
    dcMem.IntersectClipRect(rectUpdate);
    // What shown windows cover (its own, and those over it, such as the
    // frames of a document area's tabs) is theirs to draw, and the copy to the
    // screen leaves it out: the buffer does not paint under them.
    auto leaveOut = [&](CWnd* pOver) {
        if (!pOver->IsWindowVisible())
            return;
        CRect rectOver;
        pOver->GetWindowRect(rectOver);
        ScreenToClient(rectOver);
        dcMem.ExcludeClipRect(rectOver);
    };
    // Its children are known: walking them all through the window list
    // would cost as much as the tabs are many.
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != nullptr;) {
        // Only buttons with a permanent MFC object are looked up; FromHandlePermanent creates
        // none.
        if (CWnd* pButton = CWnd::FromHandlePermanent(m_lstButtons.GetNext(pos)))
            leaveOut(pButton);
    }
    // The shared bar is left out too, along with the rename box while it is open.
    if (m_wndScrollWnd.GetSafeHwnd() != nullptr)
        leaveOut(&m_wndScrollWnd);
    if (m_pInPlaceEdit != nullptr && m_pInPlaceEdit->GetSafeHwnd() != nullptr)
        leaveOut(m_pInPlaceEdit);
    // A tab may stand for a window elsewhere (an MDI frame), which the copy
    // does not leave out.
    auto leaveOutTab = [&](int i) {
        CKtvPTabInfo* pTab = TabAt(i);
        CWnd* pTabWnd = pTab != nullptr ? pTab->m_pWnd : nullptr;
        // Only tab windows that are this window's children lie in its client area, so only they
        // are left out.
        if (pTabWnd != nullptr && pTabWnd->GetSafeHwnd() != nullptr &&
            ::GetParent(pTabWnd->GetSafeHwnd()) == GetSafeHwnd())
            leaveOut(pTabWnd);
    };
    // Inactive tabs' windows are hidden, all but the active one.
    if (m_bHideInactiveWnd) {
        // In hide-inactive mode only the active tab's window is visible; otherwise every tab is
        // checked.
        leaveOutTab(m_iActiveTab);
    } else {
        for (int i = 0; i < m_iTabsNum; i++)
            leaveOutTab(i);
    }
    // Sibling windows before this one in the window list lie above it, so their rectangles are
    // left out too.
    for (CWnd* pAbove = GetWindow(GW_HWNDPREV); pAbove != nullptr; pAbove = pAbove->GetWindow(GW_HWNDPREV))
        leaveOut(pAbove);
    PaintTo(&dcMem);
    // Only the update box is copied; an empty box copies nothing.
    if (!rectUpdate.IsRectEmpty())
        dcPaint.BitBlt(rectUpdate.left, rectUpdate.top, rectUpdate.Width(), rectUpdate.Height(), &dcMem,
                       rectUpdate.left, rectUpdate.top, SRCCOPY);
    // The buffer bitmap is deselected before the memory DC goes away, so the shared buffer can be
    // selected again.
    dcMem.SelectObject(pOldBmp);
}

void CKtvPTabWnd::PaintTo(CDC* pDC)
{
    CKtvPVisualManager* pLook = CKtvPVisualManager::GetInstance();

    TabFrameColors colors;
    // All frame and tab colours, and the face and black brushes, come from the visual manager for
    // this strip.
    pLook->GetTabFrameColors(this, colors.clrDark, colors.clrBlack, colors.clrHighlight, colors.clrFace,
                             colors.clrDarkShadow, colors.clrLight, colors.pbrFace, colors.pbrBlack);
    CBrush* pOldBrush = pDC->SelectObject(colors.pbrFace);
    CPen penDark(PS_SOLID, 1, colors.clrDark);
    CPen penBlack(PS_SOLID, 1, colors.clrBlack);
    CPen penHilite(PS_SOLID, 1, colors.clrHighlight);
    CPen* pOldPen = pDC->SelectObject(&penDark);

    // Where no tab's window covers the content the face shows, not the buffer's
    // unfilled pixels; covering windows are clipped out of the copy to the screen.
    pDC->FillRect(m_rectWndArea, colors.pbrFace);
    const int nSaved = pDC->SaveDC();
    pDC->ExcludeClipRect(m_rectWndArea);
    // The frame is drawn before the tabs, so the tabs lie over its line at the strip.
    DrawFrame(pDC, colors, penBlack, penHilite);

    // Flat strips use their own font and the other styles use the regular UI font; text is drawn
    // transparent in the button text colour.
    CFont* pOldFont = pDC->SelectObject(m_bFlat ? &m_fntTabs : &globalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(globalData.clrBtnText);
    DrawTabs(pDC, penBlack);

    // The splitter is drawn as a face fill with a double 3-D border.
    if (!m_rectTabSplitter.IsRectEmpty()) {
        CRect rect = m_rectTabSplitter;
        pDC->FillRect(rect, colors.pbrFace);
        pDC->Draw3dRect(rect, colors.clrDarkShadow, colors.clrDark);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, colors.clrHighlight, colors.clrDark);
    }
    // While a flat strip is scrolled, a dark line marks its left edge, shortened by two pixels on
    // the content side.
    if (m_bFlat && m_nTabsHorzOffset > 0) {
        pDC->SelectObject(&penDark);
        const int yFrom = m_location == LOCATION_BOTTOM ? m_rectTabsArea.top + 2 : m_rectTabsArea.top;
        const int yTo = m_location == LOCATION_BOTTOM ? m_rectTabsArea.bottom : m_rectTabsArea.bottom - 2;
        pDC->MoveTo(m_rectTabsArea.left, yFrom);
        pDC->LineTo(m_rectTabsArea.left, yTo);
    }
    pDC->SelectObject(pOldFont);
    // RestoreDC removes the content-area clip. The pen and brush selected before painting are then
    // put back.
    pDC->RestoreDC(nSaved);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void CKtvPTabWnd::DrawFrame(CDC* pDC, const TabFrameColors& colors, CPen& penBlack, CPen& penHilite)
{
    CKtvPVisualManager* pLook = CKtvPVisualManager::GetInstance();
    CRect rectClient;
    GetClientRect(rectClient);
    const int B = GetTabBorderSize();
    const BOOL bBottom = m_location == LOCATION_BOTTOM;

    // The visual manager may erase the frame itself. When it does not, a frame that is not flat is
    // filled with the face colour.
    const BOOL bErased = pLook->OnEraseTabsFrame(pDC, rectClient, this);
    if (!bErased && !m_bFlatFrame)
        pDC->FillRect(rectClient, colors.pbrFace);
    // The strip's side is the client from the strip's inner edge outward, border included, and it
    // is erased by the visual manager.
    CRect rectStripSide = rectClient;
    if (bBottom)
        rectStripSide.top = m_rectTabsArea.top - B;
    else
        rectStripSide.bottom = m_rectTabsArea.bottom + B;
    pLook->OnEraseTabsArea(pDC, rectStripSide, this);

    // With no border, a single rectangle frames the content side, reaching one pixel into the
    // strip; it is black on flat strips.
    if (B == 0) {
        CRect rect = rectClient;
        if (bBottom)
            rect.bottom = m_rectTabsArea.top + 1;
        else
            rect.top = m_rectTabsArea.bottom - 1;
        pDC->FrameRect(rect, m_bFlat ? colors.pbrBlack : colors.pbrFace);
        return;
    }

    CRect rectFrame = rectClient;
    // A 3-D frame stops at the strip, while a flat frame runs around the whole client.
    if (!m_bFlat) {
        if (bBottom)
            rectFrame.bottom = m_rectTabsArea.top;
        else
            rectFrame.top = m_rectTabsArea.bottom;
    }
    // The row for a flat strip's black line is the strip's inner edge: its top for bottom strips,
    // and its last row for top strips.
    const int yStripEdge = bBottom ? m_rectTabsArea.top : m_rectTabsArea.bottom - 1;
    auto fillBandsAndFlatLine = [&](const CRect& rectOuter) {
        // The bands between the frame and the content are filled with the face colour, with the
        // strip clipped out, unless the visual manager already erased them.
        if (m_bFlatFrame && !bErased) {
            CRect rectBands = rectOuter;
            rectBands.DeflateRect(1, 1);
            const int nSavedBands = pDC->SaveDC();
            pDC->ExcludeClipRect(m_rectTabsArea);
            pDC->FillRect(rectBands, colors.pbrFace);
            pDC->RestoreDC(nSavedBands);
        }
        if (m_bFlat) {
            CPen* pOld = pDC->SelectObject(&penBlack);
            pDC->MoveTo(B, yStripEdge);
            pDC->LineTo(rectClient.Width() - B, yStripEdge);
            pDC->SelectObject(pOld);
        }
    };

    // When drawing the frame, a face-coloured outline is drawn first. It is overdrawn in dark when
    // the frame is flat and the strip has height.
    if (m_bDrawFrame) {
        fillBandsAndFlatLine(rectFrame);
        pDC->Draw3dRect(rectFrame, colors.clrFace, colors.clrFace);
        if (m_rectTabsArea.Height() > 0) {
            if (m_bFlatFrame)
                pDC->Draw3dRect(rectFrame, colors.clrDark, colors.clrDark);
            // A plain 3-D strip also gets a line on the frame's far edge: black at the bottom for
            // bottom strips, highlight at the top for top strips.
            if (!m_bFlat && !m_bIsSlanted) {
                CPen* pOld = pDC->SelectObject(bBottom ? &penBlack : &penHilite);
                const int y = bBottom ? rectFrame.bottom - 1 : rectFrame.top;
                pDC->MoveTo(rectFrame.left, y);
                pDC->LineTo(rectFrame.right, y);
                pDC->SelectObject(pOld);
            }
        }
    } else if (m_bFlatFrame) {
        CRect rect = rectFrame;
        pDC->Draw3dRect(rect, colors.clrHighlight, colors.clrDarkShadow);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, colors.clrLight, colors.clrDark);
        fillBandsAndFlatLine(rectFrame);
        if (B > 2) {
            rect.DeflateRect(B - 2, B - 2);
            pDC->Draw3dRect(rect, colors.clrDarkShadow, colors.clrHighlight);
        }
    }

    // A top strip with m_bTopEdge gets a dark outline along its left, top and right sides.
    if (m_bTopEdge && !bBottom) {
        CPen penOutline(PS_SOLID, 1, colors.clrDark);
        CPen* pOld = pDC->SelectObject(&penOutline);
        pDC->MoveTo(rectClient.left, m_rectTabsArea.bottom);
        pDC->LineTo(rectClient.left, rectClient.top);
        pDC->LineTo(rectClient.right - 1, rectClient.top);
        pDC->LineTo(rectClient.right - 1, m_rectTabsArea.bottom);
        pDC->SelectObject(pOld);
    }
}

void CKtvPTabWnd::DrawTabs(CDC* pDC, CPen& penBlack)
{
    const int B = GetTabBorderSize();
    // A strip too small to hold a tab inside its borders draws no tab.
    if (m_rectTabsArea.Width() <= 2 * B + 1 || m_rectTabsArea.Height() <= 2 * B + 1)
        return;
    CRect rectClip = m_rectTabsArea;
    // The clip reaches one pixel past the strip's sides and a border width above and below it.
    rectClip.InflateRect(1, B);

    // Inactive tabs from the last to the first, so each lies over the one to its right.
    int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(rectClip);
    // Tabs scrolled out of the painted box, slopes included, are not drawn.
    CRect rectPaint;
    // The painted box is widened by a strip height on each side, so a slope reaching in from a tab
    // outside it is still drawn.
    pDC->GetClipBox(&rectPaint);
    rectPaint.InflateRect(m_rectTabsArea.Height(), 0);
    int iFirst = 0;
    int iLast = m_iTabsNum - 1;
    // TabsAcross narrows the range of indexes to the tabs that can meet the box.
    TabsAcross(rectPaint.left, rectPaint.right, iFirst, iLast);
    for (int i = iLast; i >= iFirst; i--) {
        CKtvPTabInfo* pTab = TabAt(i);
        if (!pTab->m_bVisible || i == m_iActiveTab)
            continue;
        // Any tab still wholly outside the box is skipped; this matters when hidden tabs made
        // TabsAcross return every tab.
        if (pTab->m_rect.right < rectPaint.left || pTab->m_rect.left > rectPaint.right)
            continue;
        // m_iCurTab names the tab being drawn, and is -1 outside DrawTabs.
        m_iCurTab = i;
        if (m_bFlat) {
            CPen* pOld = pDC->SelectObject(&penBlack);
            DrawFlatTab(pDC, pTab, FALSE);
            pDC->SelectObject(pOld);
        } else {
            DrawTab(pDC, pTab, FALSE);
        }
    }
    pDC->RestoreDC(nSaved);

    // The active tab is drawn last, in its own clip, so it lies over both neighbours.
    CKtvPTabInfo* pActive = TabAt(m_iActiveTab);
    if (pActive == nullptr || !pActive->m_bVisible) {
        m_iCurTab = -1;
        return;
    }
    nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(rectClip);
    m_iCurTab = m_iActiveTab;
    if (m_bFlat) {
        // A flat active tab uses its own brush, the bold flat font and the active text colour.
        pDC->SelectObject(&m_brActiveTab);
        pDC->SelectObject(&m_fntTabsBold);
        pDC->SetTextColor(GetActiveTabTextColor());
        pDC->SelectObject(&penBlack);
        DrawFlatTab(pDC, pActive, TRUE);
        // The active tab opens into the content.
        CPen penActive(PS_SOLID, 1, GetActiveTabColor());
        pDC->SelectObject(&penActive);
        // A line in the tab's colour is drawn along its edge next to the content, so the active
        // tab opens into the content.
        const int y = m_location == LOCATION_BOTTOM ? pActive->m_rect.top : pActive->m_rect.bottom - 1;
        pDC->MoveTo(pActive->m_rect.left + 1, y);
        pDC->LineTo(pActive->m_rect.right, y);
        pDC->RestoreDC(nSaved);
    } else {
        // A 3-D active tab is bold only when bold active tabs are on.
        if (m_bIsActiveTabBold)
            pDC->SelectObject(&globalData.fontBold);
        DrawTab(pDC, pActive, TRUE);
        pDC->RestoreDC(nSaved);
    }
    m_iCurTab = -1;
}

// The tabs from iFirst to iLast are the only ones that can reach between
// left and right. Tabs sit left to right in their order, so with none hidden
// (a hidden tab has no place) the two ends are found without looking at
// every tab of a long strip.
void CKtvPTabWnd::TabsAcross(int left, int right, int& iFirst, int& iLast) const
{
    iFirst = 0;
    iLast = m_iTabsNum - 1;
    // A hidden tab has an empty rectangle, which breaks the left-to-right order, so with hidden
    // tabs or no tabs the full range is returned.
    if (m_nHiddenTabs != 0 || m_iTabsNum == 0)
        return;
    int lo = 0;
    int hi = m_iTabsNum;
    // The first search finds the first tab whose right edge reaches left.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (TabAt(mid)->m_rect.right < left)
            lo = mid + 1;
        else
            hi = mid;
    }
    iFirst = lo;
    hi = m_iTabsNum;
    // The second search starts there and finds the last tab whose left edge is not past right. For
    // tabs at 0–99, 100–199 and 200–299 and a box from 150 to 250, this gives tabs 1 and 2.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (TabAt(mid)->m_rect.left <= right)
            lo = mid + 1;
        else
            hi = mid;
    }
    iLast = lo - 1;
}

void CKtvPTabWnd::DrawTab(CDC* pDC, CKtvPTabInfo* pTab, BOOL bActive)
{
    // A slanted tab lying wholly left of the strip is skipped, since it is scrolled past.
    if (!pTab->m_bVisible || (m_bIsSlanted && pTab->m_rect.right < m_rectTabsArea.left))
        return;
    CKtvPVisualManager::GetInstance()->OnDrawTab(pDC, pTab->m_rect, m_iCurTab, bActive, this);
}

void CKtvPTabWnd::DrawFlatTab(CDC* pDC, CKtvPTabInfo* pTab, BOOL bActive)
{
    if (!pTab->m_bVisible)
        return;
    CKtvPVisualManager::GetInstance()->OnDrawTab(pDC, pTab->m_rect, m_iCurTab, bActive, this);
}

// --- drops and system changes -----------------------------------------------------------------------

// Only a tabbed toolbar takes toolbar buttons: the tab under the cursor comes forward so that the
// button can be dropped on the bar it holds.
DROPEFFECT CKtvPTabWnd::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CKtvPTabWnd::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // Only a tabbed toolbar parent takes drops; everything else refuses.
    if (DYNAMIC_DOWNCAST(CKtvPTabbedToolbar, GetParent()) == nullptr)
        return DROPEFFECT_NONE;
    // A button is built from the data only to test it, and then deleted.
    CKtvPToolbarButton* pButton = CKtvPToolbarButton::CreateFromOleData(pDataObject);
    if (pButton == nullptr)
        return DROPEFFECT_NONE;
    delete pButton;
    const int iTab = GetTabFromPoint(point);
    // The tab under the cursor becomes active, so its toolbar shows for the drop.
    if (iTab >= 0 && iTab != GetActiveTab())
        SetActiveTab(iTab);
    // Ctrl held means a copy; otherwise the drop is a move.
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CKtvPTabWnd::OnSysColorChange()
{
    CKtvPBaseTabWnd::OnSysColorChange();
    // The active-tab brush is rebuilt only for flat strips whose active colour follows the system,
    // which is when m_clrActiveTabBk is -1.
    if (m_bFlat && m_clrActiveTabBk == (COLORREF)-1) {
        m_brActiveTab.DeleteObject();
        m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
        Invalidate();
    }
}

void CKtvPTabWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CKtvPBaseTabWnd::OnSettingChange(uFlags, lpszSection);
    // A flat strip's height and font depend on system metrics, so they are measured again and the
    // strip is laid out and synced anew.
    if (m_bFlat) {
        UpdateTabsHeight();
        RecalcLayout();
        SynchronizeScrollBar();
    }
}
