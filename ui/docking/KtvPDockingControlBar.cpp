/*
 * Implements a docking pane that can stand docked in a column or row managed by a slider, float in
 * a mini frame, sit as a tab in a tabbed bar, or be pinned to an auto-hide strip from which it
 * slides out. Docked, it draws its own non-client caption with a close and a pin button, tracking
 * them with the m_nHot and m_nHit hit codes and mouse capture. Docking runs through Dock or
 * DockAtCursor into DockToFrameWindow, DockNextToBar or AttachToTabbedBar. DockToRecentPlace uses
 * m_recentDockInfo, and ids read from a stored layout, to put a pane back where it stood.
 * Auto-hide uses a check timer that starts the slide back and show and hide timers that move the
 * pane one step per tick until CheckStopSlideCondition holds. m_hDefaultSlider is kept as a window
 * handle, so GetDefaultSlider returns null once that slider is gone.
 */
#include "ui/docking/KtvPDockingControlBar.h"

#include <algorithm>
#include <map>

#include "platform/comctl/commctrl.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/afxmsg.h"
#include "resources/resource.h"
#include "ui/controls/KtvPTabWnd.h"
#include "ui/docking/KtvPAutoHideButton.h"
#include "ui/docking/KtvPAutoHideDockBar.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPBarContainerManager.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPCaptionButton.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPMultiMiniFrameWnd.h"
#include "ui/docking/KtvPOutlookBar.h"
#include "ui/docking/KtvPSlider.h"
#include "ui/docking/KtvPTabbedControlBar.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

// Registers the class for dynamic creation and serialization at schema 2; VERSIONABLE_SCHEMA lets
// an archive written at another schema still be read, so the schema check is left to the reader.
IMPLEMENT_SERIAL(CKtvPDockingControlBar, CKtvPControlBar, VERSIONABLE_SCHEMA | 2)

int CKtvPDockingControlBar::m_nDragThresholdX = 0;
// A value of zero on either axis falls back to the system drag distance in GetDragThreshold; a
// positive value overrides the metric for that axis only.
int CKtvPDockingControlBar::m_nDragThresholdY = 0;
// Padding above and below the caption text; ShowCaption counts it twice when it derives the
// caption height.
int CKtvPDockingControlBar::m_nCaptionBorder = 2;
// Gap between the caption buttons and the caption's ends; DrawCaption and GetCaptionTextRect also
// pull the text in by twice this value on each side.
int CKtvPDockingControlBar::m_nCaptionButtonsMargin = 2;
// When TRUE, OnNcCalcSize hides the pin where pinning cannot work and hides the close button on a
// pane that cannot be closed, so neither shows greyed.
BOOL CKtvPDockingControlBar::m_bHideDisabledButtons = TRUE;
BOOL CKtvPDockingControlBar::m_bHideInAutoHideMode = FALSE;
// Milliseconds between auto-hide checks; used as the check timer's interval when a pane is pinned
// with the timer and again each time a slide-out ends.
int CKtvPDockingControlBar::m_nAutoHideConditionDelay = 700;
// Interval in milliseconds of the show and hide timers, one slide step per tick.
int CKtvPDockingControlBar::m_nSlideDelay = 1;
// Number of steps a slide is split into: Slide divides the pane's extent across the strip by it,
// e.g. 240 pixels over 12 steps moves 20 pixels per tick.
int CKtvPDockingControlBar::m_nSlideSteps = 12;
// When TRUE, Slide sets the step to the whole extent, so a slide ends on its first tick.
BOOL CKtvPDockingControlBar::m_bDisableAnimation = FALSE;

// The pointer may leave the pane's rect grown by this size before a press turns into floating in
// immediate docking mode (see OnMouseMove).
CSize CKtvPDockingControlBar::GetDragThreshold()
{
    return CSize(m_nDragThresholdX > 0 ? m_nDragThresholdX : ::GetSystemMetrics(SM_CXDRAG),
                 m_nDragThresholdY > 0 ? m_nDragThresholdY : ::GetSystemMetrics(SM_CYDRAG));
}

namespace {

// Timer ids: OnTimer tells the slide-back, slide-out and check timers apart by these values, and
// OnTimer kills the check timer by this id rather than by the stored return value.
constexpr UINT_PTR kHideTimer = 1;
constexpr UINT_PTR kShowTimer = 2;
constexpr UINT_PTR kAutoHideCheckTimer = 3;

// GetKeyState sets the high bit of its SHORT result while the key is down, which reads as a
// negative number.
BOOL IsCtrlDown() { return ::GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// TTN_NEEDTEXT over the whole id range reaches OnNeedTipText for both caption-button tools, which
// OnCreate registers with LPSTR_TEXTCALLBACK.
BEGIN_MESSAGE_MAP(CKtvPDockingControlBar, CKtvPControlBar)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCMOUSEMOVE()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnNeedTipText)
    ON_WM_SETTINGCHANGE()
    ON_WM_CANCELMODE()
    ON_WM_CONTEXTMENU()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_SETFOCUS()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

CKtvPDockingControlBar::CKtvPDockingControlBar()
    : m_bPrepareToFloat(0),
      m_bReadyToFloat(0),
      m_nCaptionHeight(0),
      m_bHasGripper(FALSE),
      m_bActive(FALSE),
      m_hWndKeysBefore(nullptr),
      m_nLastPercent(100),
      m_bEnableAutoHideAll(FALSE),
      m_bAutoHideMode(FALSE),
      m_nAutoHideConditionTimerID(0),
      m_nSlideTimerID(0),
      m_nSlideStepCount(0),
      m_nSlideStep(0),
      m_bIsSliding(FALSE),
      m_bBlockAutoHide(FALSE),
      m_bIsHiding(FALSE),
      m_nSlideMode(CKtvPDockManager::m_nDefaultSlideMode),
      m_pAutoHideButton(nullptr),
      m_pAutoHideBar(nullptr),
      m_pTabbedControlBarRTC(RUNTIME_CLASS(CKtvPTabbedControlBar)),
      m_hDefaultSlider(nullptr),
      m_nHot(0),
      m_nHit(0),
      m_bCaptionButtonsCaptured(FALSE)
{
}

// The caption buttons are the bar's own.
CKtvPDockingControlBar::~CKtvPDockingControlBar() { RemoveCaptionButtons(); }

// The array owns the buttons as raw pointers: each is deleted and then the array is emptied, so
// the call in OnDestroy followed by the one in the destructor deletes nothing twice.
void CKtvPDockingControlBar::RemoveCaptionButtons()
{
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
        delete static_cast<CKtvPCaptionButton*>(m_arrButtons[i]);
    }
    m_arrButtons.RemoveAll();
}

// No bounds check: every caller keeps i below m_arrButtons.GetSize().
CKtvPCaptionButton* CKtvPDockingControlBar::ButtonAt(INT_PTR i) const
{
    return static_cast<CKtvPCaptionButton*>(m_arrButtons[i]);
}

// May be null when the pane has no dock-site frame or that frame has no manager; the callers here
// test the result before using it.
CKtvPDockManager* CKtvPDockingControlBar::GetDockManager() const
{
    return globalUtils.GetDockManager(GetDockSiteFrameWnd());
}

// --- creation and caption -----------------------------------------------------------------------------

BOOL CKtvPDockingControlBar::CreateWithSize(LPCTSTR lpszCaption, CWnd* pParentWnd, SIZE sizeDefault,
                                            BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle,
                                            DWORD dwControlBarStyle)
{
    // The default size becomes a rectangle at the origin; there is no extended style and no create
    // context.
    return CreateEx(0, lpszCaption, pParentWnd, CRect(0, 0, sizeDefault.cx, sizeDefault.cy), bHasGripper, nID,
                    dwStyle, dwTabbedStyle, dwControlBarStyle, nullptr);
}

BOOL CKtvPDockingControlBar::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper,
                                    UINT nID, DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle,
                                    CCreateContext* pContext)
{
    return CreateEx(0, lpszCaption, pParentWnd, rect, bHasGripper, nID, dwStyle, dwTabbedStyle, dwControlBarStyle,
                    pContext);
}

BOOL CKtvPDockingControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect,
                                      BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle,
                                      DWORD dwControlBarStyle, CCreateContext* pContext)
{
    // A pane created with CBRS_FLOAT_MULTI floats in a frame that can hold several panes.
    if ((dwStyle & CBRS_FLOAT_MULTI) != 0) {
        m_pMiniFrameRTC = RUNTIME_CLASS(CKtvPMultiMiniFrameWnd);
    }
    // Chooses the class CreateTabbedControlBar instantiates later; any other value keeps the class
    // set in the constructor.
    if (dwTabbedStyle == 0x40) {
        m_pTabbedControlBarRTC = RUNTIME_CLASS(CKtvPOutlookBar);
    } else if (dwTabbedStyle == 0x20) {
        m_pTabbedControlBarRTC = RUNTIME_CLASS(CKtvPTabbedControlBar);
    }
    // A window caption style becomes the pane's own drawn caption: WS_CAPTION is stripped so
    // Windows draws none, and the gripper flag makes ShowCaption reserve room for it.
    if ((dwStyle & WS_CAPTION) != 0 || bHasGripper) {
        m_bHasGripper = TRUE;
        bHasGripper = TRUE;
        dwStyle &= ~WS_CAPTION;
    }
    // On failure nothing below runs, so the restored rectangle, alignment and caption keep their
    // constructor values.
    if (!CKtvPControlBar::CreateEx(dwStyleEx, nullptr, dwStyle, rect, pParentWnd, nID, dwControlBarStyle,
                                   pContext)) {
        return FALSE;
    }
    // The restored rectangle and the last docked size both start from the create rectangle;
    // FitAcrossSide later sizes frame-side docking from m_sizeLastDocked.
    m_rectRestored = rect;
    m_sizeLastDocked = CRect(rect).Size();
    // A pane built from a dialog template restores at the template's size, keeping the given
    // rectangle's top-left corner.
    if (m_lpszBarTemplateName != nullptr) {
        m_rectRestored.right = m_rectRestored.left + m_sizeDialog.cx;
        m_rectRestored.bottom = m_rectRestored.top + m_sizeDialog.cy;
    }
    // Only the CBRS_ALIGN bits of the style give the starting alignment.
    SetBarAlignment(dwStyle & CBRS_ALIGN_ANY);
    ShowCaption(bHasGripper);
    // Set after creation, so OnSetText runs with the window present and passes the caption on to
    // wherever it shows.
    if (lpszCaption != nullptr) {
        SetWindowText(lpszCaption);
    }
    return TRUE;
}

void CKtvPDockingControlBar::ShowCaption(BOOL bShow)
{
    // Caption height is the text height plus the border above and below plus one, e.g. a 13-pixel
    // text height with the default border of 2 gives 13 + 4 + 1 = 18; zero when hidden or when the
    // pane has no gripper.
    m_nCaptionHeight = bShow && m_bHasGripper ? globalData.m_nTextHeight + 2 * m_nCaptionBorder + 1 : 0;
    // SWP_FRAMECHANGED sends WM_NCCALCSIZE so the new height takes effect; before the window
    // exists only the field changes.
    if (GetSafeHwnd() != nullptr) {
        CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A floating pane's caption belongs to its mini frame, so none is reported here even while
// m_nCaptionHeight is set.
int CKtvPDockingControlBar::GetCaptionHeight() const { return IsFloating() ? 0 : m_nCaptionHeight; }

// A docked pane keeps its caption, its tab strip and a line of its content in
// view, and is wide enough to show its caption's buttons: a slider stops there.
void CKtvPDockingControlBar::GetMinSize(CSize& size) const
{
    // The base minimum comes first; the limits below can only raise it.
    CKtvPControlBar::GetMinSize(size);
    constexpr int kLine = 16;
    constexpr int kBorders = 8;  // the pane's and its content's edges
    constexpr int kWidth = 48;
    int nHeight = GetCaptionHeight() + kLine + kBorders;
    // A tabbed bar adds its tab strip's height when the strip shows: more than one visible tab, or
    // a single one when single tabs are not hidden.
    if (IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
        // The cast drops const because the tabbed bar's queries are not const.
        auto* pTabbed = const_cast<CKtvPBaseTabbedBar*>(static_cast<const CKtvPBaseTabbedBar*>(this));
        const int nVisibleTabs = pTabbed->GetVisibleTabsNum();
        CKtvPBaseTabWnd* pTabWnd = pTabbed->GetUnderlinedWindow();
        if (pTabWnd != nullptr && (nVisibleTabs > 1 || (nVisibleTabs > 0 && !pTabbed->IsHideSingleTab()))) {
            nHeight += pTabWnd->GetTabsHeight();
        }
    }
    // E.g. an 18-pixel caption gives a minimum height of 18 + 16 + 8 = 42, plus the tab strip on a
    // tabbed bar, and a width of at least 48.
    size.cx = std::max((int)size.cx, kWidth);
    size.cy = std::max((int)size.cy, nHeight);
}

void CKtvPDockingControlBar::SetCaptionButtons()
{
    // The order matters: tooltip tools 1 and 2 added in OnCreate map to array index plus one in
    // UpdateCaptionButtonTooltips, and OnNeedTipText takes tool 1 to be the close button.
    RemoveCaptionButtons();
    m_arrButtons.Add(new CKtvPCaptionButton(KTVP_HTCLOSE_BAR));
    m_arrButtons.Add(new CKtvPCaptionButton(KTVP_HTPIN));
}

CKtvPCaptionButton* CKtvPDockingControlBar::FindButtonByHit(UINT nHit) const
{
    // Returns the first button with this hit code, or null when none has it.
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
        if (ButtonAt(i)->GetHit() == nHit) {
            return ButtonAt(i);
        }
    }
    return nullptr;
}

void CKtvPDockingControlBar::EnableCaptionButton(UINT nHit, BOOL bEnable)
{
    // An unknown hit code changes nothing.
    if (CKtvPCaptionButton* pBtn = FindButtonByHit(nHit)) {
        pBtn->m_bEnabled = bEnable;
    }
}

CKtvPCaptionButton* CKtvPDockingControlBar::FindButtonAtPoint(CPoint point) const
{
    // Button rects are kept relative to the window's top-left, as OnNcCalcSize sets them, so they
    // are shifted by the window's screen origin before testing the screen point; hidden buttons
    // are found too and callers filter them.
    CRect rectWindow;
    GetWindowRect(rectWindow);
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
        CRect rect = ButtonAt(i)->GetRect();
        rect.OffsetRect(rectWindow.TopLeft());
        if (rect.PtInRect(point)) {
            return ButtonAt(i);
        }
    }
    return nullptr;
}

void CKtvPDockingControlBar::RedrawButton(const CKtvPCaptionButton* pBtn)
{
    // A disabled button is not redrawn.
    if (pBtn == nullptr || !pBtn->m_bEnabled) {
        return;
    }
    // m_rectRedraw narrows OnNcPaint's clip to the button for this one send only; it is emptied
    // right after, so later paints cover the whole non-client area.
    m_rectRedraw = pBtn->GetRect();
    SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    // Flushes any pending paint of the pane at once.
    UpdateWindow();
}

void CKtvPDockingControlBar::UpdateCaptionButtonTooltips()
{
    if (m_wndToolTip.GetSafeHwnd() == nullptr) {
        return;
    }
    // Tool ids start at 1 for index 0; the loop stops at the shorter of the two counts, so a
    // button without a tool is skipped.
    for (INT_PTR i = 0; i < m_arrButtons.GetSize() && i < m_wndToolTip.GetToolCount(); i++) {
        m_wndToolTip.SetToolRect(this, (UINT_PTR)(i + 1), ButtonAt(i)->GetClientRectIn(this));
    }
}

// The pin works only where the bar's frame has an auto-hide strip on its side.
BOOL CKtvPDockingControlBar::IsPinApplicable() const
{
    CKtvPDockManager* pDockManager = GetDockManager();
    CKtvPSlider* pSlider = GetDefaultSlider();
    if (pDockManager == nullptr || pSlider == nullptr || !CanAutoHide()) {
        return FALSE;
    }
    // The pin works when the manager's enabled auto-hide sides include the slider's side, e.g. a
    // slider on the left with only the right side enabled gives zero.
    return (pDockManager->GetEnabledAutoHideAlignment() & pSlider->GetCurrentAlignment()) != 0;
}

void CKtvPDockingControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // Floating: the mini frame draws the caption, so every button is hidden and the base layout
    // applies unchanged.
    if (IsFloating()) {
        for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
            ButtonAt(i)->m_bHidden = TRUE;
        }
        CKtvPControlBar::OnNcCalcSize(bCalcValidRects, lpncsp);
        return;
    }
    // R is the proposed window rectangle; button origins are stored relative to its top-left so
    // they stay valid wherever the window moves.
    const CRect R = lpncsp->rgrc[0];
    CRect rectClient = R;
    rectClient.top += m_nCaptionHeight;

    const CSize B = CKtvPCaptionButton::GetSize();
    // Right-aligned buttons fill from the right end leftward and left-aligned ones from the left
    // rightward, each taking one button width plus a 2-pixel gap; a hidden button takes no room.
    int xRight = R.right - m_nCaptionButtonsMargin - B.cx;
    int xLeft = R.left + m_nCaptionButtonsMargin;
    // Centres buttons vertically in the caption, e.g. an 18-pixel caption and a 14-pixel button
    // give an offset of 2.
    const int y = R.top + (m_nCaptionHeight - B.cy) / 2;
    const BOOL bPinApplicable = IsPinApplicable();
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
        CKtvPCaptionButton* pBtn = ButtonAt(i);
        // With no caption every button is hidden and keeps its last origin.
        if (m_nCaptionHeight <= 0) {
            pBtn->m_bHidden = TRUE;
            continue;
        }
        const UINT nHit = pBtn->GetHit();
        // Hiding applies only while m_bHideDisabledButtons is set: the pin where IsPinApplicable
        // fails, the close button where CanBeClosed fails.
        pBtn->m_bHidden = m_bHideDisabledButtons &&
                          ((!bPinApplicable && nHit == KTVP_HTPIN) || (!CanBeClosed() && nHit == KTVP_HTCLOSE_BAR));
        // Pressed and focused looks are cleared at each layout; the mouse handlers set them again.
        pBtn->m_bPushed = FALSE;
        pBtn->m_bFocused = FALSE;
        if (pBtn->m_bLeftAlign) {
            pBtn->m_ptOrigin = CPoint(xLeft - R.left, y - R.top);
            if (!pBtn->m_bHidden) {
                xLeft += B.cx + 2;
            }
        } else {
            pBtn->m_ptOrigin = CPoint(xRight - R.left, y - R.top);
            if (!pBtn->m_bHidden) {
                xRight -= B.cx + 2;
            }
        }
    }
    // A left-aligned button whose left edge reaches the slot the right-hand row would take next is
    // hidden, so the two rows never overlap on a narrow pane.
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
        CKtvPCaptionButton* pBtn = ButtonAt(i);
        if (pBtn->m_bLeftAlign && R.left + pBtn->m_ptOrigin.x >= xRight) {
            pBtn->m_bHidden = TRUE;
        }
    }
    // Shorter than its caption: no client area, and none outside the pane.
    rectClient.top = std::min(rectClient.top, R.bottom);
    // The client area starts below the caption, never below the pane's bottom.
    lpncsp->rgrc[0] = rectClient;
    // Tooltip rectangles follow the new button positions.
    UpdateCaptionButtonTooltips();
}

void CKtvPDockingControlBar::OnNcPaint()
{
    // With m_bMultiThreaded set, painting is serialised on the pane's critical section.
    if (m_bMultiThreaded) {
        ::EnterCriticalSection(&m_CriticalSection);
    }
    CWindowDC dc(this);
    CRect rectWindow;
    GetWindowRect(rectWindow);
    CRect rectClient;
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    // Both rectangles are made relative to the window's top-left, the coordinates a window DC
    // uses.
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    // Only the non-client part is painted: the client area is clipped out, and a single-button
    // redraw narrows the clip further.
    dc.ExcludeClipRect(rectClient);
    if (!m_rectRedraw.IsRectEmpty()) {
        dc.IntersectClipRect(m_rectRedraw);
    }
    CKtvPVisualManager::GetInstance()->OnFillBarBackground(&dc, this, rectWindow, CRect(0, 0, 0, 0), TRUE);
    // Only a docked pane draws its caption here; a floating one's is drawn by its mini frame.
    if (m_nCaptionHeight > 0 && !IsFloating()) {
        // The caption band stops two pixels above the caption height, e.g. an 18-pixel caption is
        // drawn in rows 0 to 15.
        const CRect rectCaption(rectClient.left, 0, rectWindow.Width(), m_nCaptionHeight - 2);
        DrawCaption(&dc, rectCaption);
        for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
            CKtvPCaptionButton* pBtn = ButtonAt(i);
            // Only the pin shows the pinned state; every other button gets FALSE for it.
            pBtn->OnDraw(&dc, m_bActive, IsHorizontal(), pBtn->GetHit() == KTVP_HTPIN ? m_bAutoHideMode : FALSE,
                         FALSE);
            // The colour DrawCaption gave the buttons applies to this paint only and is reset once
            // each button is drawn.
            pBtn->m_clrForeground = (COLORREF)-1;
        }
    }
    // Removes the clip so later drawing through this DC is not limited by it.
    dc.SelectClipRgn(nullptr);
    if (m_bMultiThreaded) {
        ::LeaveCriticalSection(&m_CriticalSection);
    }
}

void CKtvPDockingControlBar::DrawCaption(CDC* pDC, CRect rectCaption)
{
    // rectButtons starts empty at the caption's right end, so the text runs to the end when no
    // right button shows; it ends as the last visible right button, the leftmost since that row
    // fills leftward.
    CRect rectButtons(rectCaption.right, rectCaption.bottom, rectCaption.right, rectCaption.bottom);
    int xTextLeft = rectCaption.left;
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
        CKtvPCaptionButton* pBtn = ButtonAt(i);
        if (pBtn->m_bHidden) {
            continue;
        }
        if (pBtn->m_bLeftAlign) {
            xTextLeft = pBtn->GetRect().right;
        } else {
            rectButtons = pBtn->GetRect();
        }
    }
    // The visual manager paints the caption background and returns the text colour, which the
    // buttons then use too.
    const COLORREF clrText = CKtvPVisualManager::GetInstance()->OnDrawDockingBarCaption(pDC, this, m_bActive,
                                                                                          rectCaption, rectButtons);
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
        ButtonAt(i)->m_clrForeground = clrText;
    }
    // The text lies between the left and right button rows, pulled in by twice the margin on each
    // side, e.g. 4 pixels with the default margin of 2.
    CRect rectText(xTextLeft, rectCaption.top + 1, rectButtons.left, rectCaption.bottom);
    rectText.DeflateRect(2 * m_nCaptionButtonsMargin, 0);
    CString strTitle;
    GetWindowText(strTitle);
    // SaveDC and RestoreDC put back the font, background mode and text colour changed for the
    // title.
    const int nSaved = pDC->SaveDC();
    pDC->SelectObject(&globalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    // Cut short with an ellipsis where the pane is too narrow, as its tab label is.
    pDC->DrawText(strTitle, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pDC->RestoreDC(nSaved);
}

CRect CKtvPDockingControlBar::GetCaptionTextRect() const
{
    CRect rectWindow;
    GetWindowRect(rectWindow);
    CRect rectClient;
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    // The same text rectangle DrawCaption uses, worked out without a DC, in window coordinates.
    const CRect rectCaption(rectClient.left - rectWindow.left, 0, rectWindow.Width(), m_nCaptionHeight - 2);
    int xLeft = rectCaption.left;
    int xRight = rectCaption.right;
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); i++) {
        CKtvPCaptionButton* pBtn = ButtonAt(i);
        if (!pBtn->m_bHidden) {
            (pBtn->m_bLeftAlign ? xLeft : xRight) = pBtn->m_bLeftAlign ? pBtn->GetRect().right : pBtn->GetRect().left;
        }
    }
    CRect rectText(xLeft, rectCaption.top + 1, xRight, rectCaption.bottom);
    rectText.DeflateRect(2 * m_nCaptionButtonsMargin, 0);
    return rectText;
}

int CKtvPDockingControlBar::HitTestCaption(CPoint point, BOOL bDetectCaption)
{
    CRect rectWindow;
    GetWindowRect(rectWindow);
    // A screen point outside the window hits nothing.
    if (!rectWindow.PtInRect(point)) {
        return HTNOWHERE;
    }
    CKtvPDockManager* pDockManager = GetDockManager();
    // While the dock manager holds updates locked, buttons are not tested, so the point falls to
    // the client and caption tests.
    if (pDockManager == nullptr || !pDockManager->IsUpdateLocked()) {
        if (CKtvPCaptionButton* pBtn = FindButtonAtPoint(point)) {
            return (int)pBtn->GetHit();
        }
    }
    CRect rectClient;
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    if (rectClient.PtInRect(point)) {
        return HTCLIENT;
    }
    // A pane that is not docked gets HTERROR, which OnNcHitTest hands to the base class.
    if (!IsDocked()) {
        return HTERROR;
    }
    // The caption band starts one pixel below the window top, e.g. a top of 100 and an 18-pixel
    // caption cover rows 101 to 118.
    const CRect rectCaption(rectWindow.left, rectWindow.top + 1, rectWindow.right,
                            rectWindow.top + 1 + m_nCaptionHeight);
    if (rectCaption.PtInRect(point)) {
        // OnNcHitTest passes FALSE, so the caption reports HTCLIENT and its presses arrive as
        // client messages that OnLButtonDown turns into a drag; GetDockingStatus passes TRUE to
        // find the caption.
        return bDetectCaption ? HTCAPTION : HTCLIENT;
    }
    return HTERROR;
}

LRESULT CKtvPDockingControlBar::OnNcHitTest(CPoint point)
{
    const int nHit = HitTestCaption(point, FALSE);
    return nHit == HTERROR ? CKtvPControlBar::OnNcHitTest(point) : (LRESULT)nHit;
}

void CKtvPDockingControlBar::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    // No hover tracking while a press may still float the pane.
    if (!m_bPrepareToFloat) {
        OnTrackCaptionButtons(point);
    }
    CKtvPControlBar::OnNcMouseMove(nHitTest, point);
}

void CKtvPDockingControlBar::OnTrackCaptionButtons(CPoint point)
{
    // Keeps m_nHot on the visible button under the screen point and holds mouse capture while one
    // is hot, so leaving it is noticed; while a button is pressed the capture is left as it is.
    const UINT nOldHot = m_nHot;
    CKtvPCaptionButton* pBtn = FindButtonAtPoint(point);
    // A hidden button never becomes hot.
    if (pBtn != nullptr && pBtn->m_bHidden) {
        pBtn = nullptr;
    }
    m_nHot = pBtn != nullptr ? pBtn->GetHit() : 0;
    // The hover look shows only when no button is pressed.
    if (pBtn != nullptr && m_nHit == 0) {
        pBtn->m_bFocused = TRUE;
    }
    // On a change both the new and the previous hot button are redrawn, the previous one losing
    // its hover look.
    if (m_nHot != nOldHot) {
        RedrawButton(pBtn);
        if (CKtvPCaptionButton* pOld = FindButtonByHit(nOldHot)) {
            pOld->m_bFocused = FALSE;
            RedrawButton(pOld);
        }
    }
    if (m_nHit != 0) {
        return;
    }
    // Capture is released on leaving the last button and taken on entering the first, with
    // m_bCaptionButtonsCaptured noting which.
    if (nOldHot != 0 && m_nHot == 0) {
        if (m_bCaptionButtonsCaptured) {
            ReleaseCapture();
        }
        m_bCaptionButtonsCaptured = FALSE;
    } else if (nOldHot == 0 && m_nHot != 0) {
        SetCapture();
        m_bCaptionButtonsCaptured = TRUE;
    }
}

void CKtvPDockingControlBar::StopCaptionButtonsTracking()
{
    // Clears the pressed and then the hot button, redrawing each and releasing capture; it ends
    // with no button tracked whatever the state was.
    if (CKtvPCaptionButton* pBtn = FindButtonByHit(m_nHit)) {
        pBtn->m_bPushed = FALSE;
        ReleaseCapture();
        RedrawButton(pBtn);
    }
    m_nHit = 0;
    if (CKtvPCaptionButton* pBtn = FindButtonByHit(m_nHot)) {
        pBtn->m_bFocused = FALSE;
        ReleaseCapture();
        RedrawButton(pBtn);
    }
    m_nHot = 0;
    m_bCaptionButtonsCaptured = FALSE;
}

BOOL CKtvPDockingControlBar::OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT*)
{
    if (m_wndToolTip.GetSafeHwnd() == nullptr || pNMH == nullptr) {
        return FALSE;
    }
    // Static so the string outlives this call: the tooltip reads lpszText after the handler
    // returns.
    static CString strTip;
    // idFrom carries the tool id given in OnCreate; tool 1 is the close button, any other is the
    // pin, whose tip reads auto-hide-all while Ctrl is held and that is enabled.
    const UINT nTool = (UINT)pNMH->idFrom != 0 ? (UINT)pNMH->idFrom : id;
    UINT nString = IDS_KTVP_AUTO_HIDE;
    if (nTool == 1) {
        nString = IDS_KTVP_PANE_CLOSE;
    } else if (IsCtrlDown() && IsAutoHideAllEnabled()) {
        nString = IDS_KTVP_AUTO_HIDE_ALL;
    }
    strTip.LoadString(nString);
    reinterpret_cast<TOOLTIPTEXTA*>(pNMH)->lpszText = const_cast<LPTSTR>((LPCTSTR)strTip);
    return TRUE;
}

void CKtvPDockingControlBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    // The caption height follows the system text height, so a shown caption is measured again; a
    // hidden one stays hidden.
    CKtvPControlBar::OnSettingChange(uFlags, lpszSection);
    if (m_nCaptionHeight > 0) {
        m_nCaptionHeight = 0;
        ShowCaption(TRUE);
    }
}

void CKtvPDockingControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    // Runs on the frame's idle update: the active look follows whether the focus is the pane or a
    // window inside it, and the caption repaints only when that changes.
    UpdateDialogControls(pTarget, bDisableIfNoHandler);
    CWnd* pFocus = CWnd::GetFocus();
    const BOOL bActive = pFocus != nullptr && (pFocus == this || IsChild(pFocus));
    if (bActive != m_bActive) {
        m_bActive = bActive;
        SendMessage(WM_NCPAINT);
    }
}

int CKtvPDockingControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPControlBar::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // Buttons first, so the tooltip tools added below line up with them.
    SetCaptionButtons();
    // A tooltip that cannot be created fails the window's creation.
    if (!m_wndToolTip.Create(this, TTS_ALWAYSTIP)) {
        return -1;
    }
    m_wndToolTip.Activate(TRUE);
    if (globalData.m_nTooltipMaxWidth != -1) {
        m_wndToolTip.SetMaxTipWidth(globalData.m_nTooltipMaxWidth);
    }
    const CRect rectEmpty(0, 0, 0, 0);
    // Tool rectangles start empty; UpdateCaptionButtonTooltips sets them at each non-client
    // layout.
    for (UINT_PTR nTool = 1; nTool <= 2; nTool++) {
        m_wndToolTip.AddTool(this, LPSTR_TEXTCALLBACK, rectEmpty, nTool);
    }
    return 0;
}

BOOL CKtvPDockingControlBar::PreTranslateMessage(MSG* pMsg)
{
    // Mouse and key messages are relayed so the tooltip can show and hide itself.
    switch (pMsg->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (m_wndToolTip.GetSafeHwnd() != nullptr) {
            m_wndToolTip.RelayEvent(pMsg);
        }
        break;
    default:
        break;
    }
    // Esc is taken in order: it cancels a pending standard-mode float, then a drag of the parent
    // tabbed bar or its captured mini frame, then slides a pinned pane back; each Esc taken
    // returns TRUE so it goes no further.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        if (GetDockingMode() == KTVP_DT_STANDARD && m_bPrepareToFloat) {
            PostMessage(WM_CANCELMODE);
            return TRUE;
        }
        if (CKtvPBaseTabbedBar* pTabbed = GetParentTabbedBar()) {
            CKtvPMiniFrameWnd* pMiniFrame = pTabbed->GetParentMiniFrame(TRUE);
            if (pTabbed->IsPreparingToFloat() || (pMiniFrame != nullptr && pMiniFrame->IsCaptured())) {
                (pMiniFrame != nullptr ? static_cast<CWnd*>(pMiniFrame) : pTabbed)->PostMessage(WM_CANCELMODE);
                return TRUE;
            }
        }
        // Esc in a pinned pane that is out slides it back with the keys. A
        // window deeper inside (an edit over a tree item) keeps its own Esc.
        const HWND hWndFocus = ::GetFocus();
        if (m_bAutoHideMode && IsWindowVisible() && IsNotSlidingOut() && HasKeys() &&
            (hWndFocus == m_hWnd || ::GetParent(hWndFocus) == m_hWnd)) {
            SlideBackAndGiveKeysBack();
            return TRUE;
        }
    }
    // Every other message, and an Esc none of the cases took, goes to the base class.
    return CKtvPControlBar::PreTranslateMessage(pMsg);
}

// --- mouse ------------------------------------------------------------------------------------------------

void CKtvPDockingControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on a hot caption button only arms it; the action waits for a release over the same
    // button in OnLButtonUp.
    if (m_nHot != 0) {
        m_nHit = m_nHot;
        if (CKtvPCaptionButton* pBtn = FindButtonByHit(m_nHit)) {
            pBtn->m_bPushed = TRUE;
            RedrawButton(pBtn);
        }
        return;
    }
    // When the first child window is the only one and is not the tooltip, it takes the focus.
    CWnd* pChild = GetWindow(GW_CHILD);
    if (pChild != nullptr && pChild->GetWindow(GW_HWNDNEXT) == nullptr &&
        pChild->GetSafeHwnd() != m_wndToolTip.GetSafeHwnd()) {
        pChild->SetFocus();
    }
    // Only a pane that is neither pinned nor tabbed starts a drag here, and only one that can
    // float arms the float.
    if (!IsAutoHideMode() && !IsTabbed()) {
        if (CanFloat()) {
            m_bPrepareToFloat = TRUE;
        }
        CKtvPControlBar::OnLButtonDown(nFlags, point);
    }
    // The focus ends inside the pane, unless it already was.
    if (CWnd::GetFocus() == nullptr || (CWnd::GetFocus() != this && !IsChild(CWnd::GetFocus()))) {
        SetFocus();
    }
}

void CKtvPDockingControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    const int nMode = GetDockingMode();
    // In immediate mode a pending float is dropped when the capture and m_bCaptured disagree or
    // the left button is up, so a lost capture leaves no drag behind.
    if (nMode == KTVP_DT_IMMEDIATE && !m_bCaptionButtonsCaptured) {
        const BOOL bHolds = CWnd::GetCapture() == this;
        if ((m_bCaptured && !bHolds) || (bHolds && !m_bCaptured) || (nFlags & MK_LBUTTON) == 0) {
            if (m_bCaptured && bHolds) {
                ReleaseCapture();
            }
            m_bCaptured = FALSE;
            m_bPrepareToFloat = FALSE;
        }
    }
    // Immediate mode: the pane stays while the pointer is inside its rectangle, or its tab
    // group's, grown by the drag threshold; once past it a tab detaches or the pane floats.
    if (m_bPrepareToFloat && nMode == KTVP_DT_IMMEDIATE) {
        CRect rectWindow;
        GetWindowRect(rectWindow);
        // Armed only once the pointer was seen inside the window, so a drag begun outside never
        // floats the pane.
        if (rectWindow.PtInRect(ptScreen)) {
            m_bReadyToFloat = TRUE;
        }
        // The virtual rectangle follows the pointer, e.g. a pointer moving from (100,50) to
        // (104,52) shifts it by (4,2).
        const CPoint ptDelta = ptScreen - m_dragFrame.m_ptLastCursor;
        m_rectVirtual.OffsetRect(ptDelta);
        m_dragFrame.m_ptLastCursor = ptScreen;

        CWnd* pTest = this;
        // A tab tests against its tab window's parent, the group, not its own window.
        if (IsTabbed()) {
            HWND hWndTab = nullptr;
            if (CKtvPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab)) {
                pTest = pTabWnd->GetParent() != nullptr ? pTabWnd->GetParent() : pTest;
            }
        }
        CRect rectTest;
        pTest->GetWindowRect(rectTest);
        // E.g. a 4-by-4 threshold grows the rectangle by 4 pixels on every side.
        rectTest.InflateRect(GetDragThreshold());
        if (rectTest.PtInRect(ptScreen) || !m_bReadyToFloat) {
            return;
        }
        // The flags are cleared first, so mouse messages during the detach or float cannot start a
        // second one.
        m_bPrepareToFloat = FALSE;
        m_bReadyToFloat = FALSE;
        if (IsTabbed()) {
            HWND hWndTab = nullptr;
            if (CKtvPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab)) {
                pTabWnd->DetachTab(KTVP_DM_MOUSE, pTabWnd->GetActiveTab(), FALSE);
            }
            return;
        }
        FloatControlBar(m_recentDockInfo.GetDragFloatRect(), KTVP_DM_MOUSE, TRUE);
        return;
    }
    // Standard mode: the base class drives the outline drag.
    if (m_bPrepareToFloat && nMode == KTVP_DT_STANDARD) {
        CKtvPControlBar::OnMouseMove(nFlags, point);
        return;
    }
    // No drag under way: the pointer only moves the hover among the caption buttons.
    OnTrackCaptionButtons(ptScreen);
}

void CKtvPDockingControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bPrepareToFloat = FALSE;
    // No caption button pressed: an ordinary release.
    if (m_nHit == 0) {
        CKtvPControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    const UINT nPressed = m_nHit;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The action runs only when the release is over the same visible button the press was on;
    // tracking stops either way.
    CKtvPCaptionButton* pUnder = FindButtonAtPoint(ptScreen);
    StopCaptionButtonsTracking();
    if (pUnder == nullptr || pUnder->GetHit() != nPressed || pUnder->m_bHidden) {
        CKtvPControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    switch (nPressed) {
    case KTVP_HTPIN:
        OnPinButton();
        return;
    case KTVP_HTCLOSE_BAR: {
        // The top-level frame's hooks, or the override frame's when one is set, may refuse the
        // close; with no hooks the close goes ahead.
        CFrameWnd* pTop = g_pKtvTopLevelFrameOverride != nullptr ? g_pKtvTopLevelFrameOverride : GetTopLevelFrame();
        CKtvPFrameHooks* pHooks = pTop != nullptr ? KtvGetFrameHooks(pTop) : nullptr;
        if (pHooks == nullptr || pHooks->OnCloseDockingBar(this)) {
            OnPressCloseButton();
        }
        return;
    }
    default:
        // Any other hit code goes to OnPressCaptionButton and then on to the base release; the pin
        // and the close return without it.
        OnPressCaptionButton(nPressed);
        break;
    }
    CKtvPControlBar::OnLButtonUp(nFlags, point);
}

void CKtvPDockingControlBar::OnPinButton()
{
    CKtvPDockManager* pDockManager = GetDockManager();
    CKtvPSlider* pSlider = GetDefaultSlider();
    // Ctrl with auto-hide-all: a pinned pane unpins its whole strip group and a docked one pins
    // every pane in its slider that allows it, with redraw off meanwhile so the frame repaints
    // once.
    if (IsCtrlDown() && IsAutoHideAllEnabled()) {
        CFrameWnd* pDockSite = GetDockSiteFrameWnd();
        if (pDockSite != nullptr) {
            pDockSite->SetRedraw(FALSE);
        }
        if (m_bAutoHideMode) {
            if (m_pAutoHideBar != nullptr) {
                if (auto* pStrip = dynamic_cast<CKtvPAutoHideDockBar*>(m_pAutoHideBar->GetParentDockBar())) {
                    pStrip->UnSetAutoHideMode(nullptr);
                }
            }
        } else if (pSlider != nullptr) {
            CObList lstBars;
            pSlider->GetControlBars(lstBars);
            const DWORD dwSide = pSlider->GetCurrentAlignment();
            for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
                auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(lstBars.GetNext(pos));
                if (pBar != nullptr && pBar->IsAutoHideAllEnabled()) {
                    // Pinned without the check timer, so each slides back at once rather than
                    // waiting for the pointer to leave.
                    pBar->SetAutoHideMode(TRUE, dwSide, nullptr, FALSE);
                }
            }
        }
        if (pDockSite != nullptr) {
            pDockSite->SetRedraw(TRUE);
            // Nothing was remembered while redraw was off: every window is
            // drawn again, background and frame with it.
            pDockSite->RedrawWindow(nullptr, nullptr,
                                    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        return;
    }
    // A plain click toggles the pin, with the same side test as IsPinApplicable; pinning with the
    // timer keeps the pane out until the pointer leaves it.
    if (pDockManager != nullptr && pSlider != nullptr &&
        (pDockManager->GetEnabledAutoHideAlignment() & pSlider->GetCurrentAlignment()) != 0) {
        SetAutoHideMode(!m_bAutoHideMode, pSlider->GetCurrentAlignment(), nullptr, TRUE);
    }
}

void CKtvPDockingControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // A double-click on a caption button or on a pinned pane gets the default handling only.
    if (FindButtonAtPoint(ptScreen) != nullptr || IsAutoHideMode()) {
        CWnd::OnLButtonDblClk(nFlags, point);
        return;
    }
    // A tab acts through its tabbed bar: the group is what docks or floats.
    CKtvPDockingControlBar* pStanding = this;
    if (CKtvPBaseTabbedBar* pTabbed = GetParentTabbedBar()) {
        pStanding = pTabbed;
    }
    // Floating in a multi-pane frame: it docks back into the main frame.
    if (CKtvPMiniFrameWnd* pMiniFrame = pStanding->GetParentMiniFrame(TRUE);
        pMiniFrame != nullptr && pMiniFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd))) {
        OnProcessDblClk();
        static_cast<CKtvPMultiMiniFrameWnd*>(pMiniFrame)->DockBarToMainFrame(pStanding);
        return;
    }
    // Not docked in a slider: only OnProcessDblClk runs.
    if (pStanding->GetDefaultSlider() == nullptr) {
        OnProcessDblClk();
        return;
    }
    CKtvPRecentDockInfo& info = pStanding->GetRecentDockInfo();
    CWnd* pRecentFrame = info.m_hLastMiniFrame != nullptr ? CWnd::FromHandlePermanent(info.m_hLastMiniFrame) : nullptr;
    // Docked, with a recent multi-pane floating frame still holding a place for it: it goes back
    // into that frame.
    if (pRecentFrame != nullptr && pRecentFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd)) &&
        (info.GetLayoutNode(FALSE) != nullptr || info.GetTabbedBarNode(FALSE) != nullptr)) {
        OnProcessDblClk();
        pStanding->UndockControlBar(FALSE);
        auto* pMulti = static_cast<CKtvPMultiMiniFrameWnd*>(pRecentFrame);
        pMulti->AddRecentControlBar(pStanding);
        if (pStanding->CanFocus()) {
            pMulti->SetFocus();
        }
        return;
    }
    // Otherwise the base class decides.
    CKtvPControlBar::OnLButtonDblClk(nFlags, point);
}

void CKtvPDockingControlBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // A pane that is not docked uses the base class's non-client handling.
    if (!IsDocked()) {
        CKtvPControlBar::OnNcLButtonDown(nHitTest, point);
        return;
    }
    // A caption button can come to lie under a pointer that has not moved
    // since (the tab closed under it gave its place to the next), so no move
    // made it hot: the press finds it and is taken as on a hot button.
    if (m_nHot == 0 && m_nHit == 0) {
        OnTrackCaptionButtons(point);
        if (m_nHot != 0) {
            // OnLButtonDown expects client coordinates.
            CPoint ptClient = point;
            ScreenToClient(&ptClient);
            OnLButtonDown(MK_LBUTTON, ptClient);
        }
    }
}

void CKtvPDockingControlBar::OnCancelMode()
{
    // Any loss of capture ends caption tracking and a pending float.
    StopCaptionButtonsTracking();
    m_bPrepareToFloat = FALSE;
    CKtvPControlBar::OnCancelMode();
}

void CKtvPDockingControlBar::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // No menu while a press may still turn into a drag.
    if (!m_bPrepareToFloat) {
        CKtvPControlBar::OnContextMenu(pWnd, point);
    }
}

void CKtvPDockingControlBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The focus moves to the pane before the base class handles the press.
    SetFocus();
    CKtvPControlBar::OnRButtonDown(nFlags, point);
}

// WM_CLOSE destroys the pane outright; the close button instead hides it through
// OnPressCloseButton.
void CKtvPDockingControlBar::OnClose() { DestroyWindow(); }

void CKtvPDockingControlBar::OnDestroy()
{
    // Timers go first, so no slide or check step runs while the pane is torn down.
    KillAutoHideTimers();
    // A pinned pane takes its strip button along.
    if (m_pAutoHideBar != nullptr) {
        m_pAutoHideBar->RemoveAutoHideWindow(this);
    }
    // The buttons are freed here; the destructor's second call finds an empty array.
    RemoveCaptionButtons();
    // The pane leaves its floating frame, or its docked place when it has none.
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->RemoveControlBar(this, FALSE, FALSE);
    } else {
        UndockControlBar(TRUE);
    }
    if (m_wndToolTip.GetSafeHwnd() != nullptr) {
        m_wndToolTip.DestroyWindow();
    }
    CKtvPControlBar::OnDestroy();
}

LRESULT CKtvPDockingControlBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The text is stored first; when that fails nothing else changes.
    const LRESULT lResult = Default();
    if (!lResult) {
        return 0;
    }
    // The new caption goes to wherever it shows: the tab label, the mini frame's caption, the
    // strip's button (redraw and relayout), or the pane's own caption through a frame
    // recalculation.
    if (IsTabbed()) {
        HWND hWndTab = nullptr;
        if (CKtvPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab)) {
            const int iTab = pTabWnd->GetTabFromHwnd(hWndTab);
            CString strLabel;
            const CString strNew = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
            // A tab label is set only when it differs from the new text.
            if (iTab >= 0 && pTabWnd->GetTabLabel(iTab, strLabel) && strLabel != strNew) {
                pTabWnd->SetTabLabel(iTab, strNew);
            }
        }
    } else if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (m_bAutoHideMode && m_pAutoHideBar != nullptr) {
        m_pAutoHideBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        AdjustDockingLayout(nullptr);
    } else {
        CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return lResult;
}

void CKtvPDockingControlBar::OnSetFocus(CWnd* pOldWnd)
{
    // The window that had the keys is remembered, while pinned only, so they can be given back
    // when the pane slides away.
    RememberKeysBefore(pOldWnd != nullptr ? pOldWnd->GetSafeHwnd() : nullptr);
    CKtvPControlBar::OnSetFocus(pOldWnd);
    // A multi-pane frame notes the last pane to have focus.
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
        pMiniFrame != nullptr && pMiniFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd))) {
        static_cast<CKtvPMultiMiniFrameWnd*>(pMiniFrame)->SetLastFocusedBar(GetSafeHwnd());
    }
}

void CKtvPDockingControlBar::OnWindowPosChanging(WINDOWPOS* lpwndpos) { CWnd::OnWindowPosChanging(lpwndpos); }

// --- docking ----------------------------------------------------------------------------------------------

BOOL CKtvPDockingControlBar::CanAcceptBar(const CKtvPBaseControlBar* pBar) const
{
    // Accepts another docking pane, or a window whose parent is one; null is refused.
    if (pBar == nullptr) {
        return FALSE;
    }
    CWnd* pParent = pBar->GetParent();
    return pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) ||
           (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)));
}

BOOL CKtvPDockingControlBar::CanAcceptMiniFrame(CKtvPMiniFrameWnd* pMiniFrame) const
{
    // The mini frame decides whether it can dock into this pane.
    return pMiniFrame != nullptr && pMiniFrame->CanBeDockedToBar(this);
}

BOOL CKtvPDockingControlBar::IsInMultiMiniFrame() const
{
    CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    return pMiniFrame != nullptr && pMiniFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd));
}

void CKtvPDockingControlBar::GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const
{
    // A plain pane offers no tab area; only its caption is a tab target.
    rectTabAreaTop.SetRectEmpty();
    rectTabAreaBottom.SetRectEmpty();
}

int CKtvPDockingControlBar::GetDockingStatus(CPoint pt, int nSensitivity)
{
    CRect rectTop;
    CRect rectBottom;
    GetTabArea(rectTop, rectBottom);
    // The caption or a tab area means docking as a tab; the body, shrunk by nSensitivity on each
    // side, means nothing; the band left between them means docking beside.
    if (HitTestCaption(pt, TRUE) == HTCAPTION || rectTop.PtInRect(pt) || rectBottom.PtInRect(pt)) {
        return KTVP_CS_DELAY_DOCK_TO_TAB;
    }
    CRect rect;
    GetWindowRect(rect);
    // E.g. an 18-pixel caption and a sensitivity of 15: the body starts 33 pixels below the top
    // and ends 15 above the bottom.
    rect.top += GetCaptionHeight() + rectTop.Height();
    rect.bottom -= rectBottom.Height();
    rect.DeflateRect(nSensitivity, nSensitivity);
    return rect.PtInRect(pt) ? KTVP_CS_NOTHING : KTVP_CS_DELAY_DOCK;
}

BOOL CKtvPDockingControlBar::GetDockTargetAtCursor(int nSensitivity, CWnd*& pTarget)
{
    // Gives the dock manager's status, or nothing without a manager, and sets pTarget to the bar
    // under the cursor or null.
    pTarget = nullptr;
    CKtvPDockManager* pDockManager = GetDockManager();
    if (pDockManager == nullptr) {
        return KTVP_CS_NOTHING;
    }
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    CKtvPBaseControlBar* pTargetBar = nullptr;
    const int nStatus =
        pDockManager->CalcDockingStatus(ptCursor, nSensitivity, GetEnabledAlignment(), &pTargetBar, this, this);
    pTarget = pTargetBar;
    return nStatus;
}


CKtvPBaseControlBar* CKtvPDockingControlBar::DockAtCursor(BOOL& bDocked)
{
    bDocked = FALSE;
    // Ctrl held drops without docking: null with bDocked FALSE.
    if (IsCtrlDown()) {
        return nullptr;
    }
    // The drop does what the outline showed: a tab of the docked pane under
    // it, or a place beside that pane on the side the outline took.
    if (CKtvPDockManager* pDockManager = GetDockManager()) {
        // The dragged window is the mini frame when floating, so the drop place is found as the
        // outline was drawn for it.
        CWnd* pDragged = GetParentMiniFrame(TRUE) != nullptr ? static_cast<CWnd*>(GetParentMiniFrame(TRUE)) : this;
        CPoint pt;
        ::GetCursorPos(&pt);
        CKtvPDockManager::DropPlace place;
        pDockManager->FindDropPlace(pDragged, pt, place);
        const CRect& rectShown = place.rect;
        const BOOL bDrawTab = place.bTab;
        CKtvPDockingControlBar* pShownTarget = place.pTarget;
        // The outline showed the panes laid out without this one: docked, it
        // gives its place back first, and then docks where the outline was.
        if (pDragged == this && GetDefaultSlider() != nullptr && !IsAutoHideMode() && pShownTarget != this &&
            (!rectShown.IsRectEmpty() || (bDrawTab && pShownTarget != nullptr))) {
            UndockControlBar(FALSE);
        }
        // Only a target docked in a slider: the pane becomes its tab, or docks beside it on the
        // side the outline showed.
        if (pShownTarget != nullptr && pShownTarget != this && pShownTarget->GetParentMiniFrame(TRUE) == nullptr &&
            pShownTarget->GetDefaultSlider() != nullptr) {
            if (bDrawTab && pShownTarget->CanAcceptBar(this) && CanBeAttached()) {
                UndockControlBar(FALSE);
                CKtvPDockingControlBar* pResult = AttachToTabbedBar(pShownTarget, KTVP_DM_STANDARD, TRUE);
                bDocked = pResult != nullptr;
                return pResult;
            }
            if (place.dwBeside != 0) {
                // Beside: null comes back, and bDocked tells the caller whether it docked.
                bDocked = DockNextToBar(pShownTarget, place.dwBeside, nullptr);
                return nullptr;
            }
        }
        // An outline along a side of the frame, at its outer edge or beside
        // the documents: the pane docks there, as high or wide as it showed.
        if (pShownTarget == nullptr && !bDrawTab && place.dwFrameSide != 0 &&
            pDockManager->FindMiniFrameAtPoint(pt, pDragged, TRUE) == nullptr &&
            (place.dwFrameSide & GetEnabledAlignment()) != 0) {
            bDocked = DockToFrameWindow(place.dwFrameSide, &rectShown, KTVP_DT_DOCK_LAST, nullptr, -1,
                                        place.bOuterEdge);
            return nullptr;
        }
        // No outline of a docked place showed: the pane floats where its
        // floating outline was.
        if (rectShown.IsRectEmpty() && !bDrawTab) {
            return nullptr;
        }
    }
    CWnd* pTargetWnd = nullptr;
    // Reached without a dock manager, or when the drop place found was none of the cases above:
    // the status at the cursor decides.
    const int nStatus = GetDockTargetAtCursor(CKtvPDockManager::m_nDockSensitivity, pTargetWnd);
    CKtvPDockingControlBar* pTarget = pTargetWnd != nullptr && pTargetWnd->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))
                                          ? static_cast<CKtvPDockingControlBar*>(pTargetWnd)
                                          : nullptr;
    // The pane itself under the cursor, or Ctrl held: nothing docks.
    if (pTarget == this || IsCtrlDown()) {
        return nullptr;
    }
    // Docking beside a pane in a multi-pane floating frame needs CBRS_FLOAT_MULTI; bDocked is the
    // negation of DockBarIntoFrame's result and the pane itself comes back.
    if (nStatus == KTVP_CS_DELAY_DOCK) {
        CKtvPMiniFrameWnd* pTargetFrame = pTarget != nullptr ? pTarget->GetParentMiniFrame(TRUE) : nullptr;
        if (pTargetFrame != nullptr && pTargetFrame->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd))) {
            if ((GetBarStyle() & CBRS_FLOAT_MULTI) == 0) {
                return nullptr;
            }
            bDocked = !static_cast<CKtvPMultiMiniFrameWnd*>(pTargetFrame)->DockBarIntoFrame(this);
            return this;
        }
        bDocked = DockControlBar(pTarget, nullptr, KTVP_DM_STANDARD);
        return nullptr;
    }
    // Docking as a tab needs a target that accepts this pane and a pane that can be attached.
    if (nStatus == KTVP_CS_DELAY_DOCK_TO_TAB && pTarget != nullptr && pTarget->CanAcceptBar(this) &&
        CanBeAttached()) {
        UndockControlBar(FALSE);
        CKtvPDockingControlBar* pResult = AttachToTabbedBar(pTarget, KTVP_DM_STANDARD, TRUE);
        bDocked = pResult != nullptr;
        return pResult;
    }
    return nullptr;
}

BOOL CKtvPDockingControlBar::Dock(CKtvPBaseControlBar* pDockBar, LPCRECT lpRect, int dockMethod)
{
    // A pane that cannot move takes no other pane, but has one docked beside it.
    if (pDockBar != nullptr && pDockBar != this && !pDockBar->CanAcceptBar(this) &&
        !CKtvPDockManager::TakesNothingDropped(pDockBar, this)) {
        return FALSE;
    }
    // KTVP_DM_RECT needs a rectangle.
    if (dockMethod == KTVP_DM_RECT && lpRect == nullptr) {
        return FALSE;
    }
    // Any pending float ends once docking starts.
    m_bPrepareToFloat = FALSE;
    auto* pTarget = pDockBar != nullptr && pDockBar != this && pDockBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))
                        ? static_cast<CKtvPDockingControlBar*>(pDockBar)
                        : nullptr;
    // Double-click and show go back to the recent place; mouse and standard dock by the cursor, at
    // a frame side or beside the target; a rectangle docks beside the target.
    switch (dockMethod) {
    case KTVP_DM_DBL_CLICK:
    case KTVP_DM_SHOW:
        return DockToRecentPlace(lpRect, dockMethod);
    case KTVP_DM_MOUSE:
    case KTVP_DM_STANDARD: {
        if (pTarget == nullptr) {
            DWORD dwSide = 0;
            BOOL bOuterEdge = FALSE;
            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            CKtvPDockManager* pDockManager = GetDockManager();
            // Without a target pane the cursor must be near a frame dock bar on a side the pane
            // allows.
            if (pDockManager == nullptr || !pDockManager->IsPointNearDockBar(ptCursor, dwSide, bOuterEdge) ||
                (dwSide & GetEnabledAlignment()) == 0) {
                return FALSE;
            }
            return DockToFrameWindow(dwSide, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, bOuterEdge);
        }
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        DWORD dwSide = 0;
        // The side of the target the cursor lies on; none within the sensitivity fails.
        if (!globalUtils.CheckAlignment(ptCursor, pTarget, CKtvPDockManager::m_nDockSensitivity, FALSE, dwSide,
                                        CBRS_ALIGN_ANY, nullptr)) {
            return FALSE;
        }
        return DockNextToBar(pTarget, dwSide, nullptr);
    }
    case KTVP_DM_RECT:
        return pTarget != nullptr && DockNextToBar(pTarget, 0, lpRect);
    default:
        return FALSE;
    }
}

BOOL CKtvPDockingControlBar::DockToRecentPlace(LPCRECT lpRect, int dockMethod)
{
    // Hidden while it moves, so no in-between state shows; it is shown again once placed.
    ShowWindow(SW_HIDE);
    ChangeParent(GetDockSiteFrameWnd(), dockMethod);
    SetBarAlignment(m_recentDockInfo.m_dwLastAlignment);
    // A place a stored layout named goes before the handles the pane got on
    // its way to that layout's floating frame.
    if ((m_recentDockInfo.m_arrStoredColumnIDs.GetSize() > 0 || m_recentDockInfo.m_arrStoredTabIDs.GetSize() > 0) &&
        DockToStoredPlace()) {
        return TRUE;
    }
    // The recorded slider counts only while its window exists; its handle becomes the default
    // slider so it can take the pane back.
    CKtvPSlider* pSlider = m_recentDockInfo.GetLastDefaultSlider();
    if (pSlider != nullptr && pSlider->GetSafeHwnd() != nullptr) {
        SetDefaultSlider(pSlider->GetSafeHwnd());
    } else {
        pSlider = nullptr;
    }

    if (pSlider != nullptr) {
        // The pane was last a tab: it rejoins that group, at its old index when the attach
        // succeeds.
        if (CKtvPDockingControlBar* pHost = m_recentDockInfo.GetRecord(TRUE).GetTabbedBar()) {
            // The group left alone while its tabs were pinned stands hidden where
            // it was; its column may have moved since.
            CKtvPSlider* pHostSlider = pHost->GetDefaultSlider();
            if ((pHost->GetStyle() & WS_VISIBLE) == 0 && pHostSlider != nullptr) {
                pHostSlider->BringBackHiddenBar(pHost, TRUE);
                // It was hidden only because its tabs were pinned: back in its
                // place it takes the share it had, not the half a pane shown
                // again takes.
                pHost->ShowWindow(SW_SHOW);
                pHostSlider->OnShowControlBar(pHost, TRUE);
                pHost->AdjustDockingLayout(nullptr);
            }
            // The handle just set is dropped again without telling the slider, since the pane
            // joins the group instead.
            m_hDefaultSlider = nullptr;
            const BOOL bDone = AttachToTabbedBar(pHost, KTVP_DM_DBL_CLICK, TRUE) != nullptr;
            if (bDone) {
                ReturnToRecentTab(m_recentDockInfo.GetRecord(TRUE).m_nTabIndex);
            }
            ShowWindow(SW_SHOW);
            AdjustDockingLayout(nullptr);
            return bDone;
        }
    }
    // No live slider: the pane docks at its recent side at the recorded rectangle measured in the
    // present frame.
    if (pSlider == nullptr) {
        ShowWindow(SW_SHOW);
        // Measured in the frame as it is now, which may have another size
        // than when the pane left its place (a restart restored or maximised).
        CRect rectDocked = RecentDockedRectInSite();
        // Its split is gone (the layout was read anew since): a pane that stood
        // at the frame's edge, outside the columns of panes that cannot float,
        // goes back there, not between them and the documents.
        const BOOL bOuterEdge = WasDockedAtOuterEdge(rectDocked);
        if (CFrameWnd* pFrame = GetDockSiteFrameWnd()) {
            pFrame->ClientToScreen(rectDocked);
        }
        // A restart since: the place among the other columns the stored
        // layout named, not the frame's edge the place happened to touch.
        if (m_recentDockInfo.m_arrStoredOuterIDs.GetSize() == 1) {
            // A given rectangle goes before the recorded one; outer-edge placement is left to
            // MoveToStoredOuterPlace.
            if (!DockToFrameWindow(m_recentDockInfo.m_dwLastAlignment, lpRect != nullptr ? lpRect : &rectDocked,
                                   KTVP_DT_DOCK_LAST, nullptr, -1, FALSE)) {
                return FALSE;
            }
            // Its neighbour there gone (floated or pinned since), it stays
            // innermost at its side, as a pane docked there anew.
            MoveToStoredOuterPlace();
            return TRUE;
        }
        return DockToFrameWindow(m_recentDockInfo.m_dwLastAlignment, lpRect != nullptr ? lpRect : &rectDocked,
                                 KTVP_DT_DOCK_LAST, nullptr, -1, bOuterEdge);
    }
    // The slider still stands: caption back on, size back, then the slider adds the pane at its
    // recorded place.
    ShowCaption(TRUE);
    // Back at the size it had there, not at the floating frame's inner size.
    const CRect& rectRecent = m_recentDockInfo.m_dockedLayout.m_rectBar;
    if (!rectRecent.IsRectEmpty()) {
        CWnd::SetWindowPos(nullptr, 0, 0, rectRecent.Width(), rectRecent.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Registered with the dock site beside the slider before being shown.
    InsertBarIntoDockSite(this, pSlider, FALSE);
    ShowWindow(SW_SHOW);
    CKtvPBaseControlBar* pAdjusted = pSlider->AddRecentControlBar(this);
    if (pAdjusted == nullptr) {
        // The recorded place is gone: the bar docks at its recent side instead.
        RemoveBarFromDockSite(this, FALSE, FALSE, FALSE);
        m_hDefaultSlider = nullptr;
        return DockToFrameWindow(m_recentDockInfo.m_dwLastAlignment, lpRect, KTVP_DT_DOCK_LAST, nullptr, -1, FALSE);
    }
    pAdjusted->AdjustDockingLayout(nullptr);
    // Docked also when the place held another bar and this one became its tab.
    return TRUE;
}

// Whether a docked place (in the frame's client coordinates) reached the
// outer edge of the frame's dock area at the pane's recent side.
BOOL CKtvPDockingControlBar::WasDockedAtOuterEdge(const CRect& rectDocked) const
{
    CKtvPDockManager* pDockManager = GetDockManager();
    if (pDockManager == nullptr || rectDocked.IsRectEmpty()) {
        return FALSE;
    }
    const CRect rectOuter = pDockManager->GetOuterEdgeBounds();
    // E.g. on the left side, a docked rectangle whose left is at or beyond the outer bounds' left
    // touched the edge.
    switch (m_recentDockInfo.m_dwLastAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        return rectDocked.left <= rectOuter.left;
    case CBRS_ALIGN_RIGHT:
        return rectDocked.right >= rectOuter.right;
    case CBRS_ALIGN_TOP:
        return rectDocked.top <= rectOuter.top;
    case CBRS_ALIGN_BOTTOM:
        return rectDocked.bottom >= rectOuter.bottom;
    default:
        return FALSE;
    }
}

namespace {

// The id a stored layout names a docked pane or group by: a group without an
// id of its own goes by its first tab.
DWORD PlaceID(CWnd* pWnd)
{
    // Zero means no id: no window, a window without a positive control id, or a group without
    // tabs.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) {
        return 0;
    }
    // A group whose id is -1 goes by its first tab, e.g. a group with first tab id 120 gives 120.
    if (auto* pTabbed = DYNAMIC_DOWNCAST(CKtvPBaseTabbedBar, pWnd); pTabbed != nullptr && pTabbed->GetDlgCtrlID() == -1) {
        return pTabbed->GetTabsNum() > 0 ? PlaceID(pTabbed->FindBarByTabNumber(0, TRUE)) : 0;
    }
    const int nID = pWnd->GetDlgCtrlID();
    return nID > 0 ? (DWORD)nID : 0;
}

// Linear search; -1 when the id is absent.
INT_PTR IndexOf(const CDWordArray& arr, DWORD dwID)
{
    for (INT_PTR i = 0; i < arr.GetSize(); i++) {
        if (arr[i] == dwID) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void CKtvPDockingControlBar::GetDockedPlaceIDs(CDWordArray& arrColumn, CDWordArray& arrTabs,
                                               CDWordArray& arrColumnRects) const
{
    // Fills three records of where the pane stood docked: its group's tab ids in tab order, or its
    // column's ids in order with four values per pane for each rectangle; all empty when it has no
    // id.
    arrColumn.RemoveAll();
    arrTabs.RemoveAll();
    arrColumnRects.RemoveAll();
    // The cast drops const because PlaceID takes a non-const window.
    const DWORD dwOwnID = PlaceID(const_cast<CKtvPDockingControlBar*>(this));
    if (dwOwnID == 0) {
        return;
    }
    // What a stored layout named stays until the pane leaves a docked place again.
    if (m_recentDockInfo.m_arrStoredColumnIDs.GetSize() > 0 || m_recentDockInfo.m_arrStoredTabIDs.GetSize() > 0) {
        arrColumn.Append(m_recentDockInfo.m_arrStoredColumnIDs);
        arrTabs.Append(m_recentDockInfo.m_arrStoredTabIDs);
        arrColumnRects.Append(m_recentDockInfo.m_arrStoredColumnRects);
        return;
    }
    const CKtvPRecentLayoutRecord& record = m_recentDockInfo.GetRecord(TRUE);
    if (auto* pGroup = DYNAMIC_DOWNCAST(CKtvPBaseTabbedBar, record.GetTabbedBar())) {
        for (int i = 0; i < pGroup->GetTabsNum(); i++) {
            CWnd* pTab = pGroup->FindBarByTabNumber(i, TRUE);
            if (pTab != this) {
                if (const DWORD dwID = PlaceID(pTab)) {
                    arrTabs.Add(dwID);
                }
            }
        }
        if (arrTabs.GetSize() > 0) {
            // The pane's own id goes in at its recorded index, clamped to the list, e.g. index 5
            // among 3 other tabs goes last at 3, and -1 goes first.
            const INT_PTR nAt = std::clamp<INT_PTR>(record.m_nTabIndex, 0, arrTabs.GetSize());
            arrTabs.InsertAt(nAt, dwOwnID);
            return;
        }
    }
    CKtvPSlider* pSlider = m_recentDockInfo.GetLastDefaultSlider();
    if (pSlider == nullptr) {
        return;
    }
    CObList lstInColumn;
    pSlider->GetControlBars(lstInColumn);
    BOOL bOwnFound = FALSE;
    // The rectangles go along when there is one for each pane.
    const BOOL bRects = record.m_lstSiblingRects.GetCount() == record.m_lstSiblingWnds.GetCount();
    POSITION posRect = bRects ? record.m_lstSiblingRects.GetHeadPosition() : nullptr;
    // Each rectangle is stored as left, top, right, bottom, so pane i's rectangle starts at 4 * i.
    auto addRect = [&arrColumnRects](const CRect& rect) {
        for (const LONG n : {rect.left, rect.top, rect.right, rect.bottom}) {
            arrColumnRects.Add((DWORD)n);
        }
    };
    // Walks the siblings in recorded order, keeping those still in the recorded slider and with an
    // id; the rectangle position moves on with every sibling, so rectangles stay paired even for
    // skipped ones.
    for (POSITION pos = record.m_lstSiblingWnds.GetHeadPosition(); pos != nullptr;) {
        const HWND hWnd = record.m_lstSiblingWnds.GetNext(pos);
        const CRect rect = posRect != nullptr ? record.m_lstSiblingRects.GetNext(posRect) : CRect(0, 0, 0, 0);
        if (hWnd == GetSafeHwnd()) {
            arrColumn.Add(dwOwnID);
            addRect(rect);
            bOwnFound = TRUE;
            continue;
        }
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && lstInColumn.Find(pWnd) != nullptr) {
            if (const DWORD dwID = PlaceID(pWnd)) {
                arrColumn.Add(dwID);
                addRect(rect);
            }
        }
    }
    // A column of its own it gets back without them.
    if (!bOwnFound || arrColumn.GetSize() < 2) {
        arrColumn.RemoveAll();
    }
    // The rectangles are dropped unless there are exactly four values per kept id.
    if (!bRects || arrColumnRects.GetSize() != 4 * arrColumn.GetSize()) {
        arrColumnRects.RemoveAll();
    }
}

void CKtvPDockingControlBar::GetDockedOuterID(CDWordArray& arrOuter) const
{
    // Records the first id found in the last visible column laid out before the pane's own, or 0
    // when its column comes first; only for a pane alone in its column and not a tab.
    arrOuter.RemoveAll();
    // What a stored layout named stays until the pane leaves a docked place again.
    if (m_recentDockInfo.m_arrStoredOuterIDs.GetSize() > 0) {
        arrOuter.Append(m_recentDockInfo.m_arrStoredOuterIDs);
        return;
    }
    CKtvPSlider* pOwnSlider = m_recentDockInfo.GetLastDefaultSlider();
    CKtvPDockManager* pDockManager = GetDockManager();
    if (pOwnSlider == nullptr || pDockManager == nullptr || m_recentDockInfo.GetRecord(TRUE).GetTabbedBar() != nullptr) {
        return;
    }
    // Not alone there: the panes beside it name its place.
    CObList lstInColumn;
    pOwnSlider->GetControlBars(lstInColumn);
    for (POSITION pos = lstInColumn.GetHeadPosition(); pos != nullptr;) {
        CObject* pObj = lstInColumn.GetNext(pos);
        // Another visible pane in the column: nothing is recorded.
        if (pObj != this && (static_cast<CWnd*>(pObj)->GetStyle() & WS_VISIBLE) != 0) {
            return;
        }
    }
    // The columns are laid out in the dock manager's order, each taking its
    // room from what the ones before it left.
    DWORD dwOuter = 0;
    const CObList& lstBars = pDockManager->GetControlBars();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObj = lstBars.GetNext(pos);
        if (pObj == pOwnSlider) {
            // Found its own slider: the id from the last visible column before it, e.g. columns
            // with ids 10 then 20 before it give 20.
            arrOuter.Add(dwOuter);
            return;
        }
        auto* pSlider = DYNAMIC_DOWNCAST(CKtvPSlider, pObj);
        if (pSlider == nullptr || (pSlider->GetStyle() & WS_VISIBLE) == 0) {
            continue;
        }
        CObList lstPanes;
        pSlider->GetControlBars(lstPanes);
        for (POSITION posPane = lstPanes.GetHeadPosition(); posPane != nullptr;) {
            if (const DWORD dwID = PlaceID(static_cast<CWnd*>(lstPanes.GetNext(posPane)))) {
                dwOuter = dwID;
                break;
            }
        }
    }
}

BOOL CKtvPDockingControlBar::MoveToStoredOuterPlace()
{
    CKtvPDockManager* pDockManager = GetDockManager();
    CKtvPSlider* pOwnSlider = GetDefaultSlider();
    // Works only with exactly one stored outer id and the pane docked in a slider.
    if (pDockManager == nullptr || pOwnSlider == nullptr || m_recentDockInfo.m_arrStoredOuterIDs.GetSize() != 1) {
        return FALSE;
    }
    const DWORD dwOuter = m_recentDockInfo.m_arrStoredOuterIDs[0];
    CKtvPSlider* pOuterSlider = nullptr;
    // A stored id of zero passes a null slider to the manager; otherwise the pane, or its group,
    // must be docked, visible and in another slider.
    if (dwOuter != 0) {
        auto* pBar = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, pDockManager->FindBarByID(dwOuter, TRUE));
        if (pBar != nullptr) {
            if (CKtvPBaseTabbedBar* pTabbed = pBar->GetParentTabbedBar()) {
                pBar = pTabbed;
            }
        }
        if (pBar == nullptr || pBar == this || pBar->GetParentMiniFrame(TRUE) != nullptr || pBar->IsAutoHideMode()) {
            return FALSE;
        }
        pOuterSlider = pBar->GetDefaultSlider();
        if (pOuterSlider == nullptr || pOuterSlider == pOwnSlider || (pOuterSlider->GetStyle() & WS_VISIBLE) == 0) {
            return FALSE;
        }
    }
    // The manager moves the pane's slider after that slider in its list, then the layout is
    // redone.
    if (!pDockManager->MoveControlBarAfter(pOwnSlider, pOuterSlider)) {
        return FALSE;
    }
    AdjustDockingLayout(nullptr);
    return TRUE;
}

BOOL CKtvPDockingControlBar::DockToStoredPlace()
{
    CKtvPDockManager* pDockManager = GetDockManager();
    const DWORD dwOwnID = PlaceID(this);
    if (pDockManager == nullptr || dwOwnID == 0) {
        return FALSE;
    }
    // The pane or group docked now under that id, or none.
    auto docked = [&](DWORD dwID) -> CKtvPDockingControlBar* {
        if (dwID == dwOwnID) {
            return nullptr;
        }
        auto* pBar = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, pDockManager->FindBarByID(dwID, TRUE));
        if (pBar == nullptr || pBar == this) {
            return nullptr;
        }
        if (CKtvPBaseTabbedBar* pTabbed = pBar->GetParentTabbedBar()) {
            pBar = pTabbed;
        }
        const BOOL bDocked = pBar->GetDefaultSlider() != nullptr && pBar->GetParentMiniFrame(TRUE) == nullptr &&
                             !pBar->IsAutoHideMode() && (pBar->GetStyle() & WS_VISIBLE) != 0;
        return bDocked ? pBar : nullptr;
    };

    const CDWordArray& arrTabs = m_recentDockInfo.m_arrStoredTabIDs;
    const INT_PTR nOwnTab = IndexOf(arrTabs, dwOwnID);
    // Tabs first, and only when the own id is in the stored tab list: the first stored tab now in
    // a docked, visible group takes the pane back at its stored index.
    for (INT_PTR i = 0; nOwnTab >= 0 && i < arrTabs.GetSize(); i++) {
        CKtvPDockingControlBar* pBar = arrTabs[i] == dwOwnID ? nullptr : DYNAMIC_DOWNCAST(CKtvPDockingControlBar,
                                                                           pDockManager->FindBarByID(arrTabs[i], TRUE));
        CKtvPBaseTabbedBar* pGroup = pBar != nullptr ? pBar->GetParentTabbedBar() : nullptr;
        if (pGroup == nullptr || docked(arrTabs[i]) != pGroup) {
            continue;
        }
        // The handle is cleared directly, so no slider is asked to remove the pane before it joins
        // the group.
        m_hDefaultSlider = nullptr;
        ShowWindow(SW_SHOW);
        if (AttachToTabbedBar(pGroup, KTVP_DM_DBL_CLICK, TRUE) == nullptr) {
            return FALSE;
        }
        ReturnToRecentTab((int)nOwnTab);
        AdjustDockingLayout(nullptr);
        return TRUE;
    }

    // Otherwise the column, which needs the own id among the stored column ids.
    const CDWordArray& arrColumn = m_recentDockInfo.m_arrStoredColumnIDs;
    const INT_PTR nOwn = IndexOf(arrColumn, dwOwnID);
    if (nOwn < 0) {
        return FALSE;
    }
    // Its neighbours there: the nearest pane after it, which takes it before
    // itself, and the nearest before it, which takes it after itself (along
    // the column above or below, along a row at the top or bottom left or
    // right). The room it left went to the one it was split from, which
    // covers its old place now: that one gives the room back.
    CKtvPDockingControlBar* pAfter = nullptr;
    CKtvPDockingControlBar* pBeforeIt = nullptr;
    for (INT_PTR i = nOwn + 1; pAfter == nullptr && i < arrColumn.GetSize(); i++) {
        pAfter = docked(arrColumn[i]);
    }
    for (INT_PTR i = nOwn - 1; pBeforeIt == nullptr && i >= 0; i--) {
        pBeforeIt = docked(arrColumn[i]);
    }
    const CRect rectRecent = RecentDockedRectInSite();
    CFrameWnd* pDockSite = GetDockSiteFrameWnd();
    // The area of overlap with the recent rectangle in site coordinates, -1 for no pane; the
    // neighbour covering more of the old place is split, ties going to the one after, e.g. 0
    // against 3000 docks after the one before.
    auto covered = [&](CKtvPDockingControlBar* pBar) -> long long {
        if (pBar == nullptr || pDockSite == nullptr) {
            return -1;
        }
        CRect rectBar;
        pBar->GetWindowRect(rectBar);
        pDockSite->ScreenToClient(rectBar);
        CRect rectCommon;
        if (!rectCommon.IntersectRect(rectBar, rectRecent)) {
            return 0;
        }
        return (long long)rectCommon.Width() * rectCommon.Height();
    };
    const BOOL bBefore = pAfter != nullptr && covered(pAfter) >= covered(pBeforeIt);
    CKtvPDockingControlBar* pTarget = bBefore ? pAfter : pBeforeIt;
    if (pTarget == nullptr) {
        return FALSE;
    }
    // A target slider on a left or right side holds a column: before means above, after below; in
    // a row before means left, after right.
    const BOOL bColumn = (pTarget->GetDefaultSlider()->GetCurrentAlignment() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const DWORD dwSide = bColumn ? (bBefore ? CBRS_ALIGN_TOP : CBRS_ALIGN_BOTTOM)
                                 : (bBefore ? CBRS_ALIGN_LEFT : CBRS_ALIGN_RIGHT);
    // Back at the size it had there, not at the floating frame's inner size.
    if (!rectRecent.IsRectEmpty()) {
        CWnd::SetWindowPos(nullptr, 0, 0, rectRecent.Width(), rectRecent.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!DockNextToBar(pTarget, dwSide, nullptr)) {
        return FALSE;
    }
    // The pane beside it, which took its room, gives it back: the split between
    // them comes back where it was, not in the middle of that pane.
    CKtvPSlider* pSlider = GetDefaultSlider();
    if (!rectRecent.IsRectEmpty() && pSlider != nullptr && pDockSite != nullptr) {
        BOOL bLeft = FALSE;
        CKtvPBarContainer* pNode = pSlider->FindContainer(this, bLeft);
        CRect rectNow;
        GetWindowRect(rectNow);
        // E.g. wanted 200 and now 150 in a column: the inner slider moves by 50, its sign set by
        // which part of the node the pane is in.
        const int nNow = bColumn ? rectNow.Height() : rectNow.Width();
        const int nWanted = bColumn ? rectRecent.Height() : rectRecent.Width();
        if (pNode != nullptr && pNode->m_pSlider != nullptr && nNow != nWanted) {
            pNode->MoveInnerSlider(bLeft ? nWanted - nNow : nNow - nWanted);
            AdjustDockingLayout(nullptr);
        }
    }
    // Then each split of the column goes back to the stored proportions.
    LayOutStoredColumn();
    // It was hidden on its way here and shown again without a redraw: all of
    // it is drawn anew at its place, its contents at their new size.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

namespace {

// The rectangle the panes of a part of a node had, all of them together;
// FALSE when one of them has none.
BOOL StoredPartRect(CKtvPBarContainer* pNode, CKtvPDockingControlBar* pBar,
                    const std::map<CKtvPDockingControlBar*, CRect>& stored, CRect& rectPart)
{
    // A node's rectangle is the union of both parts'; hidden panes and empty slots add nothing,
    // and a shown pane with no stored rectangle fails the whole part.
    if (pNode != nullptr) {
        return StoredPartRect(pNode->m_pLeftContainer, pNode->m_pBarLeft, stored, rectPart) &&
               StoredPartRect(pNode->m_pRightContainer, pNode->m_pBarRight, stored, rectPart);
    }
    if (pBar == nullptr || (pBar->GetStyle() & WS_VISIBLE) == 0) {
        return TRUE;
    }
    const auto it = stored.find(pBar);
    if (it == stored.end()) {
        return FALSE;
    }
    // The first rectangle found is taken as is; later ones are unioned into it.
    if (rectPart.IsRectEmpty()) {
        rectPart = it->second;
    } else {
        rectPart.UnionRect(rectPart, it->second);
    }
    return TRUE;
}

// Each split of the node and of the nodes below it where the stored
// rectangles had it, its parts sharing the node's extent now as they shared
// theirs then: a node first, so the nodes below are laid out in their
// parent's final room.
void LayOutAsStored(CKtvPBarContainer* pNode, const std::map<CKtvPDockingControlBar*, CRect>& stored)
{
    if (pNode == nullptr) {
        return;
    }
    // Only a split with a slider and both parts shown is moved.
    if (pNode->m_pSlider != nullptr && !pNode->IsLeftPartEmpty(TRUE) && !pNode->IsRightPartEmpty(TRUE)) {
        CRect rectLeft(0, 0, 0, 0);
        CRect rectRight(0, 0, 0, 0);
        if (StoredPartRect(pNode->m_pLeftContainer, pNode->m_pBarLeft, stored, rectLeft) &&
            StoredPartRect(pNode->m_pRightContainer, pNode->m_pBarRight, stored, rectRight) &&
            !rectLeft.IsRectEmpty() && !rectRight.IsRectEmpty()) {
            const BOOL bHorz = pNode->IsSliderHorz();
            auto extent = [bHorz](const CRect& rect) { return bHorz ? rect.Height() : rect.Width(); };
            CRect rectAll;
            rectAll.UnionRect(rectLeft, rectRight);
            CRect rectNow;
            pNode->GetWindowRect(rectNow);
            const int nAll = extent(rectAll);
            if (nAll > 0) {
                // The left part's share of the stored whole is applied to the node now, e.g.
                // stored left 100 of 400 in a node now 600 gives 150, and the slider moves by 150
                // minus the left part's present extent; the 64-bit product keeps large sizes from
                // overflowing.
                const int nWanted = (int)((long long)extent(rectLeft) * extent(rectNow) / nAll);
                const int nOffset = nWanted - pNode->PartExtent(TRUE);
                if (nOffset != 0) {
                    pNode->MoveInnerSlider(nOffset);
                }
            }
        }
    }
    // Children come after their parent, so each is laid out in its parent's final room.
    LayOutAsStored(pNode->m_pLeftContainer, stored);
    LayOutAsStored(pNode->m_pRightContainer, stored);
}

}  // namespace

void CKtvPDockingControlBar::LayOutStoredColumn()
{
    const CDWordArray& arrColumn = m_recentDockInfo.m_arrStoredColumnIDs;
    const CDWordArray& arrRects = m_recentDockInfo.m_arrStoredColumnRects;
    CKtvPSlider* pSlider = GetDefaultSlider();
    CKtvPBarContainerManager* pManager = pSlider != nullptr ? pSlider->GetContainerManager() : nullptr;
    // Needs at least two panes, four rectangle values per id, and a container tree to lay out.
    if (arrColumn.GetSize() < 2 || arrRects.GetSize() != 4 * arrColumn.GetSize() || pManager == nullptr ||
        pManager->GetRootContainer() == nullptr) {
        return;
    }
    // The column holds the panes it held, each once, and no other: else it
    // is laid out as it came.
    CObList lstInColumn;
    pSlider->GetControlBars(lstInColumn);
    std::map<CKtvPDockingControlBar*, CRect> stored;
    for (POSITION pos = lstInColumn.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, lstInColumn.GetNext(pos));
        const INT_PTR i = pBar != nullptr ? IndexOf(arrColumn, PlaceID(pBar)) : -1;
        // A pane not in the stored list, or met twice, leaves the column as it came.
        if (i < 0 || stored.count(pBar) != 0) {
            return;
        }
        stored[pBar] = CRect((int)arrRects[4 * i], (int)arrRects[4 * i + 1], (int)arrRects[4 * i + 2],
                             (int)arrRects[4 * i + 3]);
    }
    // Every stored id must also be present in the column.
    if ((INT_PTR)stored.size() != arrColumn.GetSize()) {
        return;
    }
    LayOutAsStored(pManager->GetRootContainer(), stored);
    AdjustDockingLayout(nullptr);
}

// A tab that comes back to its tabbed bar takes its old place among the tabs,
// not the end of the row.
void CKtvPDockingControlBar::ReturnToRecentTab(int nTabIndex)
{
    CKtvPBaseTabbedBar* pTabbed = GetParentTabbedBar();
    CKtvPBaseTabWnd* pTabWnd = pTabbed != nullptr ? pTabbed->GetUnderlinedWindow() : nullptr;
    if (pTabWnd == nullptr || nTabIndex < 0) {
        return;
    }
    const int nNow = pTabWnd->GetTabFromHwnd(GetSafeHwnd());
    // Only moves the tab leftward, e.g. added last at 4 with an old index of 1 it moves to 1; a
    // tab already at or before its old index stays.
    if (nNow >= 0 && nTabIndex < nNow) {
        pTabWnd->MoveTab(nNow, nTabIndex);
    }
}

BOOL CKtvPDockingControlBar::DockToFrameWindow(DWORD dwAlignment, LPCRECT lpRect, DWORD, CKtvPBaseControlBar*, int,
                                               BOOL bOuterEdge)
{
    CFrameWnd* pDockSite = GetDockSiteFrameWnd();
    if (pDockSite == nullptr) {
        return FALSE;
    }
    // Moved by the mouse from a floating frame or from another docked place,
    // it takes its size across the new side, as the drag outline showed it.
    const BOOL bWasFloating = GetParentMiniFrame(TRUE) != nullptr;
    const BOOL bWasDocked = !bWasFloating && GetDefaultSlider() != nullptr;
    TakeFloatingFrameSize();
    ChangeParent(pDockSite, 0);
    // A pane still in a slider leaves it first.
    if (GetDefaultSlider() != nullptr) {
        UndockControlBar(FALSE);
    }
    // Each frame-side docking gets a new slider of its own, oriented by the side.
    CKtvPSlider* pSlider = CreateDefaultSlider(dwAlignment & CBRS_ALIGN_ANY, pDockSite);
    if (pSlider == nullptr) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    m_hDefaultSlider = pSlider->GetSafeHwnd();

    CRect rectBar;
    GetWindowRect(rectBar);
    if (lpRect != nullptr) {
        rectBar = *lpRect;
    }
    // The window rectangle and a given rectangle are both screen coordinates; from here on the
    // site's client coordinates.
    pDockSite->ScreenToClient(rectBar);
    // Moved from floating or another docked place without a rectangle: its length along the side
    // is kept and its depth comes from m_sizeLastDocked.
    if ((bWasFloating || bWasDocked) && lpRect == nullptr) {
        FitAcrossSide(rectBar, dwAlignment);
    }
    if (CKtvPDockManager* pDockManager = GetDockManager()) {
        if (pDockManager->AdjustRectToClientArea(rectBar, dwAlignment)) {
            lpRect = nullptr;
        }
    }
    // Only the size is set; the dock site's layout positions it.
    CWnd::SetWindowPos(nullptr, 0, 0, rectBar.Width(), rectBar.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    pSlider->AddControlBar(this);
    CKtvPDockManager* pDockManager = GetDockManager();
    // At the outer edge the manager adds slider and pane directly; otherwise they join through the
    // dock site.
    if (bOuterEdge && pDockManager != nullptr) {
        pDockManager->AddControlBar(pSlider, FALSE, FALSE, TRUE);
        pDockManager->AddControlBar(this, FALSE, FALSE, TRUE);
    } else {
        AddBarToDockSite(this);
        AddBarToDockSite(pSlider);
    }
    SetBarAlignment(dwAlignment & CBRS_ALIGN_ANY);
    pSlider->SetBarAlignment(dwAlignment & CBRS_ALIGN_ANY);
    // Remembered for DockToRecentPlace.
    m_recentDockInfo.m_dwLastAlignment = dwAlignment & CBRS_ALIGN_ANY;
    ShowCaption(TRUE);
    if (!IsWindowVisible()) {
        ShowWindow(SW_SHOW);
    }
    // Moved here by the user, it takes the size it was given, the others give way.
    if (pDockManager != nullptr && (bWasFloating || bWasDocked) && !g_bKtvRestoringDockState) {
        pDockManager->KeepSizeOfDocked(pSlider);
    }
    AdjustDockingLayout(nullptr);
    // Sets the focus to the pane unless a saved dock state is being restored.
    OnAfterDock(this, nullptr, KTVP_DM_UNKNOWN);
    return TRUE;
}

// Docked along a frame side, a pane keeps the size across the side it had
// when it was last docked on such a side, not its floating frame's, which
// may be as wide as the screen; the frame's length along the side is kept.
void CKtvPDockingControlBar::FitAcrossSide(CRect& rect, DWORD dwAlignment) const
{
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        // E.g. on the left side with m_sizeLastDocked.cx of 250, the rectangle becomes 250 wide
        // from its left edge and keeps its height.
        rect.right = rect.left + m_sizeLastDocked.cx;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = rect.right - m_sizeLastDocked.cx;
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top + m_sizeLastDocked.cy;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom - m_sizeLastDocked.cy;
        break;
    default:
        break;
    }
}

// A floating pane docks at the size its frame had, which is what the drag outline showed.
void CKtvPDockingControlBar::TakeFloatingFrameSize()
{
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        CRect rectFrame;
        pMiniFrame->GetWindowRect(rectFrame);
        CWnd::SetWindowPos(nullptr, 0, 0, rectFrame.Width(), rectFrame.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

CKtvPSlider* CKtvPDockingControlBar::CreateDefaultSlider(DWORD dwAlignment, CWnd* pDockSite,
                                                         CRuntimeClass* pSliderRTC)
{
    CKtvPSlider* pSlider = nullptr;
    // A given runtime class is tried first; when it yields nothing a default slider is made.
    if (pSliderRTC != nullptr) {
        pSlider = static_cast<CKtvPSlider*>(pSliderRTC->CreateObject());
        if (pSlider != nullptr) {
            pSlider->SetDefaultMode();
        }
    }
    if (pSlider == nullptr) {
        pSlider = new CKtvPSlider(TRUE);
    }
    // A left or right side gets a vertical slider, a top or bottom side a horizontal one.
    const DWORD dwOrientation = (dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 ? KTVP_SS_VERT : KTVP_SS_HORZ;
    const int w = CKtvPSlider::m_nDefaultWidth;
    // Created visible, a square of the default width, in the dock site; on failure the object is
    // deleted and null comes back.
    if (!pSlider->CreateEx(0, WS_VISIBLE | dwOrientation, CRect(0, 0, w, w), pDockSite, (UINT)-1, nullptr)) {
        delete pSlider;
        return nullptr;
    }
    pSlider->SetBarAlignment(dwAlignment);
    return pSlider;
}

BOOL CKtvPDockingControlBar::DockNextToBar(CKtvPDockingControlBar* pTargetBar, DWORD dwAlignment, LPCRECT lpRect)
{
    // The target must be docked in a slider; on failure this pane is shown where it is.
    CKtvPSlider* pSlider = pTargetBar != nullptr ? pTargetBar->GetDefaultSlider() : nullptr;
    if (pSlider == nullptr) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    // Leaves its own slider with bDelay TRUE, so no relayout happens until it is placed.
    if (GetDefaultSlider() != nullptr) {
        UndockControlBar(TRUE);
    }
    TakeFloatingFrameSize();
    ChangeParent(GetDockSiteFrameWnd(), 0);
    if (lpRect != nullptr && dwAlignment == 0) {
        // By rectangle: the side of the target the rectangle's centre lies on.
        CRect rectTarget;
        pTargetBar->GetWindowRect(rectTarget);
        const CPoint ptCentre = CRect(lpRect).CenterPoint();
        globalUtils.CheckAlignment(ptCentre, pTargetBar, CKtvPDockManager::m_nDockSensitivity, FALSE, dwAlignment,
                                   CBRS_ALIGN_ANY, nullptr);
        // A centre on no side of the target: below or above by the centre's height, e.g. a centre
        // at y 300 against a target centre at 250 gives bottom.
        if (dwAlignment == 0) {
            dwAlignment = ptCentre.y > rectTarget.CenterPoint().y ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_TOP;
        }
        CRect rectSize(lpRect);
        CWnd::SetWindowPos(nullptr, 0, 0, rectSize.Width(), rectSize.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The slider puts the pane beside the target; on failure the pane is shown where it is.
    if (!pSlider->InsertControlBar(this, pTargetBar, dwAlignment, lpRect)) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    InsertBarIntoDockSite(this, pTargetBar, TRUE);
    m_hDefaultSlider = pSlider->GetSafeHwnd();
    SetBarAlignment(pSlider->GetCurrentAlignment());
    m_recentDockInfo.m_dwLastAlignment = pSlider->GetCurrentAlignment();
    ShowCaption(TRUE);
    // Recalculates the frame for the caption and shows the pane without drawing;
    // AdjustDockingLayout then lays everything out.
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                           SWP_NOACTIVATE);
    AdjustDockingLayout(nullptr);
    OnAfterDock(this, nullptr, KTVP_DM_UNKNOWN);
    return TRUE;
}

BOOL CKtvPDockingControlBar::DockContainer(CKtvPBarContainerManager& manager, DWORD dwAlignment, int)
{
    // Every docking pane in the manager is registered with the dock site and points at this pane's
    // slider, then the slider takes the manager's tree beside this pane.
    CKtvPSlider* pSlider = GetDefaultSlider();
    if (pSlider == nullptr) {
        return FALSE;
    }
    CObList lstBars;
    manager.AddControlBarsToList(&lstBars, nullptr);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(lstBars.GetNext(pos));
        if (pBar == nullptr) {
            continue;
        }
        InsertBarIntoDockSite(pBar, this, TRUE);
        pBar->m_hDefaultSlider = pSlider->GetSafeHwnd();
        pBar->SetBarAlignment(GetCurrentAlignment());
    }
    return pSlider->AddContainerManagerToBar(this, manager, dwAlignment);
}

// The sound form of tabbing: a tab that cannot be added leaves no bar in a tab
// window without a tab; the bar floats at its recent floating rectangle and NULL comes back.
CKtvPDockingControlBar* CKtvPDockingControlBar::AttachToTabbedBar(CKtvPDockingControlBar* pTargetBar, int dockMethod,
                                                                  BOOL bSetActive,
                                                                  CKtvPDockingControlBar** ppTabbedBar)
{
    if (ppTabbedBar != nullptr) {
        *ppTabbedBar = nullptr;
    }
    // Both panes must allow attaching.
    if (pTargetBar == nullptr || !pTargetBar->CanBeAttached() || !CanBeAttached()) {
        return nullptr;
    }
    CKtvPBaseTabbedBar* pTabbed = nullptr;
    // A tabbed bar target takes the tab directly, a tab in a group sends it to its group, and a
    // plain pane is first replaced by a new group holding it.
    if (pTargetBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
        pTabbed = static_cast<CKtvPBaseTabbedBar*>(pTargetBar);
    } else {
        pTabbed = pTargetBar->GetParentTabbedBar();
    }
    BOOL bCreated = FALSE;
    CRect rectTarget;
    if (pTabbed == nullptr) {
        // The target's recent place and rectangle are taken before it is replaced.
        pTargetBar->StoreRecentDockInfo();
        pTargetBar->GetWindowRect(rectTarget);
        if (CWnd* pParent = pTargetBar->GetParent()) {
            pParent->ScreenToClient(rectTarget);
        }
        pTabbed = pTargetBar->CreateTabbedControlBar();
        if (pTabbed == nullptr) {
            return nullptr;
        }
        pTargetBar->InsertBarIntoDockSite(pTabbed, pTargetBar, TRUE);
        // When the group cannot take the target's place it is removed and destroyed, and null
        // comes back.
        if (!pTargetBar->ReplaceControlBar(pTabbed, dockMethod)) {
            if (!pTargetBar->IsFloating()) {
                pTabbed->RemoveBarFromDockSite(pTabbed, FALSE, FALSE, FALSE);
            }
            pTabbed->DestroyWindow();
            return nullptr;
        }
        pTabbed->EnableDocking(pTargetBar->GetEnabledAlignment());
        pTabbed->SetBarAlignment(pTargetBar->GetCurrentAlignment());
        pTargetBar->UndockControlBar(TRUE);
        pTabbed->AddTab(pTargetBar, TRUE, bSetActive, TRUE);
        pTargetBar->ShowCaption(FALSE);
        bCreated = TRUE;
    }
    if (ppTabbedBar != nullptr) {
        *ppTabbedBar = pTabbed;
    }
    // A tab shows no caption of its own.
    ShowCaption(FALSE);
    CKtvPBaseControlBar* pDockTarget = pTabbed;
    OnBeforeDock(&pDockTarget, nullptr, dockMethod);
    CWnd* pOldParent = GetParent();
    // The parent change is bracketed by the before and after hooks; the after hooks run only when
    // the tab was added.
    OnBeforeChangeParent(pTabbed, TRUE);
    ChangeParent(pTabbed, dockMethod);
    const BOOL bAdded = pTabbed->AddTab(this, TRUE, bSetActive, TRUE);
    if (bAdded) {
        OnAfterChangeParent(pOldParent);
        OnAfterDock(pTabbed, nullptr, dockMethod);
    }
    // A new group takes the old target's rectangle.
    if (bCreated) {
        pTabbed->CWnd::SetWindowPos(nullptr, rectTarget.left, rectTarget.top, rectTarget.Width(), rectTarget.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        if (bAdded) {
            pTabbed->AdjustDockingLayout(nullptr);
        }
    }
    pTabbed->RecalcLayout();
    if (!bAdded && IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
        // A dropped tabbed bar handed its tabs over and is on its way out.
        return pTabbed;
    }
    if (!bAdded) {
        ShowCaption(TRUE);
        FloatControlBar(m_recentDockInfo.GetFloatRect(), KTVP_DM_DBL_CLICK, TRUE);
        return nullptr;
    }
    return this;
}

CKtvPBaseTabbedBar* CKtvPDockingControlBar::CreateTabbedControlBar()
{
    CRect rect;
    GetWindowRect(rect);
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(rect);
    }
    // The class was chosen in CreateEx; the group is set to destroy itself.
    auto* pTabbed = static_cast<CKtvPBaseTabbedBar*>(m_pTabbedControlBarRTC->CreateObject());
    if (pTabbed == nullptr) {
        return nullptr;
    }
    pTabbed->SetAutoDestroy(TRUE);
    // Made in the same parent at this pane's rectangle with its style plus CBRS_FLOAT_MULTI, the
    // tabbed style CreateEx maps to the tabbed class, and floating, auto-hide, resizing and
    // closing enabled.
    if (!pTabbed->Create("", GetParent(), rect, TRUE, (UINT)-1, GetStyle() | CBRS_FLOAT_MULTI, 0x20,
                         KTVP_CBRS_FLOAT | KTVP_CBRS_AUTOHIDE | KTVP_CBRS_RESIZE | KTVP_CBRS_CLOSE)) {
        delete pTabbed;
        return nullptr;
    }
    pTabbed->GetRecentDockInfo().TakeFloatRectOf(m_recentDockInfo);
    // Docked across a row, the group comes at its first pane's size, not at the size it was made with.
    pTabbed->m_sizeLastDocked = m_sizeLastDocked;
    pTabbed->GetRecentDockInfo().m_dockedLayout.m_rectBar = m_recentDockInfo.m_dockedLayout.m_rectBar;
    pTabbed->GetRecentDockInfo().m_floatingLayout.m_rectBar = m_recentDockInfo.m_floatingLayout.m_rectBar;
    return pTabbed;
}

BOOL CKtvPDockingControlBar::ReplaceControlBar(CKtvPDockingControlBar* pNewBar, int, BOOL bRegister)
{
    // In a mini frame the frame swaps the two; docked, the slider swaps them and this pane leaves
    // the dock site, the new bar joining it when bRegister is set.
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->ReplaceControlBar(this, pNewBar);
        return TRUE;
    }
    CKtvPSlider* pSlider = GetDefaultSlider();
    if (pSlider == nullptr || !pSlider->ReplaceControlBar(this, pNewBar)) {
        return FALSE;
    }
    RemoveBarFromDockSite(this, FALSE, FALSE, FALSE);
    if (bRegister) {
        AddBarToDockSite(pNewBar);
    }
    return TRUE;
}

void CKtvPDockingControlBar::StoreRecentDockInfo()
{
    // A tab records through its group; only a docked pane standing on its own updates its docked
    // rectangle.
    CKtvPDockingControlBar* pStanding = this;
    if (CKtvPBaseTabbedBar* pTabbed = GetParentTabbedBar()) {
        pStanding = pTabbed;
    }
    if (CKtvPMiniFrameWnd* pMiniFrame = pStanding->GetParentMiniFrame(TRUE)) {
        pMiniFrame->StoreRecentDockInfo(pStanding);
    } else if (CKtvPSlider* pSlider = pStanding->GetDefaultSlider()) {
        pSlider->StoreRecentDockInfo(pStanding);
    }
    if (pStanding == this && !IsFloating()) {
        UpdateRecentDockedRect();
    }
}

void CKtvPDockingControlBar::StoreRecentTabRelatedInfo()
{
    CKtvPBaseTabbedBar* pTabbed = GetParentTabbedBar();
    if (pTabbed == nullptr) {
        return;
    }
    CKtvPMiniFrameWnd* pMiniFrame = pTabbed->GetParentMiniFrame(TRUE);
    if (pMiniFrame != nullptr) {
        pMiniFrame->StoreRecentTabRelatedInfo(this, pTabbed);
    } else if (CKtvPSlider* pSlider = pTabbed->GetDefaultSlider()) {
        pSlider->StoreRecentTabRelatedInfo(this, pTabbed);
    } else {
        return;
    }
    CKtvPBaseTabWnd* pTabWnd = pTabbed->GetUnderlinedWindow();
    // The record for docked or floating is chosen by where the group stands; the index is -1 when
    // there is no tab window.
    CKtvPRecentLayoutRecord& record = m_recentDockInfo.GetRecord(pMiniFrame == nullptr);
    record.m_nTabIndex = pTabWnd != nullptr ? pTabWnd->GetTabFromHwnd(GetSafeHwnd()) : -1;
    record.m_hWndTabInFront = pTabWnd != nullptr ? pTabWnd->GetWndInFrontBeforeDrag() : nullptr;
}

void CKtvPDockingControlBar::BringBackTabInFront()
{
    CKtvPBaseTabbedBar* pTabbed = GetParentTabbedBar();
    CKtvPRecentLayoutRecord& record =
        m_recentDockInfo.GetRecord(pTabbed == nullptr || pTabbed->GetParentMiniFrame(TRUE) == nullptr);
    // One-shot: the stored handle is cleared before use, so the next return does not bring it
    // forward again.
    const HWND hWndInFront = record.m_hWndTabInFront;
    record.m_hWndTabInFront = nullptr;
    CKtvPBaseTabWnd* pTabWnd = pTabbed != nullptr ? pTabbed->GetUnderlinedWindow() : nullptr;
    if (pTabWnd == nullptr || hWndInFront == nullptr || hWndInFront == GetSafeHwnd()) {
        return;
    }
    const int iTab = pTabWnd->GetTabFromHwnd(hWndInFront);
    // The tab comes forward only when it is still in the group and visible.
    if (iTab >= 0 && pTabWnd->IsTabVisible(iTab)) {
        pTabWnd->SetActiveTab(iTab);
    }
}

void CKtvPDockingControlBar::UndockControlBar(BOOL bDelay)
{
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->RemoveControlBar(this, FALSE, FALSE);
        return;
    }
    // The depth across the side is remembered for the next frame-side docking; a pinned pane keeps
    // the older value.
    if (GetDefaultSlider() != nullptr && !IsAutoHideMode()) {
        CRect rect;
        GetWindowRect(rect);
        if ((GetCurrentAlignment() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0) {
            m_sizeLastDocked.cx = rect.Width();
        } else if ((GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0) {
            m_sizeLastDocked.cy = rect.Height();
        }
    }
    // SetDefaultSlider removes the pane from its slider.
    SetDefaultSlider(nullptr);
    // bDelay FALSE updates the dock site now and redoes the layout unless floating.
    RemoveBarFromDockSite(this, FALSE, !bDelay, FALSE);
    if (!bDelay && !IsFloating()) {
        AdjustDockingLayout(nullptr);
    }
}

void CKtvPDockingControlBar::OnBeforeChangeParent(CWnd* pWndNewParent, BOOL bDelay)
{
    // Moving into a mini frame or a tab window undocks the pane first.
    if (pWndNewParent != nullptr && (pWndNewParent->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd)) ||
                                     pWndNewParent->IsKindOf(RUNTIME_CLASS(CKtvPTabWnd)))) {
        UndockControlBar(bDelay);
    }
    CKtvPControlBar::OnBeforeChangeParent(pWndNewParent, bDelay);
}

void CKtvPDockingControlBar::OnAfterChangeParent(CWnd* pWndOldParent)
{
    CKtvPControlBar::OnAfterChangeParent(pWndOldParent);
    // A pane now in a mini frame joins the global list of floating panes.
    if (GetParentMiniFrame(TRUE) != nullptr) {
        CKtvPMiniFrameWnd::AddRemoveBarFromGlobalList(this, TRUE);
    }
}

void CKtvPDockingControlBar::OnAfterDock(CKtvPBaseControlBar*, LPCRECT, int)
{
    // No focus change while a saved dock state is being restored.
    if (!g_bKtvRestoringDockState) {
        SetFocus();
    }
}

BOOL CKtvPDockingControlBar::OnBeforeFloat(CRect& rectFloat, int dockMethod)
{
    const BOOL bResult = CKtvPControlBar::OnBeforeFloat(rectFloat, dockMethod);
    // Floating by the mouse ends the pending float.
    if (dockMethod == KTVP_DM_MOUSE) {
        m_bPrepareToFloat = FALSE;
    }
    return bResult;
}

void CKtvPDockingControlBar::EnterDragMode(BOOL bChangeHotPoint)
{
    // Marked before the base class starts the drag, so mouse moves during it see the pane as
    // floating.
    m_bPrepareToFloat = TRUE;
    CKtvPControlBar::EnterDragMode(bChangeHotPoint);
}

void CKtvPDockingControlBar::DrawDragRect(LPCRECT lpRectNew, LPCRECT lpRectOld)
{
    CWindowDC dc(CWnd::GetDesktopWindow());
    const CRect rectEmpty(0, 0, 0, 0);
    // Drawn on the desktop's DC with 1-pixel edges; passing the old rectangle erases it as the new
    // one is drawn.
    dc.DrawDragRect(lpRectNew != nullptr ? lpRectNew : &rectEmpty, CSize(1, 1), lpRectOld, CSize(1, 1));
}

void CKtvPDockingControlBar::RecalcLayout() { CKtvPControlBar::RecalcLayout(); }

BOOL CKtvPDockingControlBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    return CKtvPControlBar::LoadState(lpszProfileName, nIndex, uiID);
}

BOOL CKtvPDockingControlBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    return CKtvPControlBar::SaveState(lpszProfileName, nIndex, uiID);
}

CSize CKtvPDockingControlBar::CalcFixedLayout(BOOL, BOOL)
{
    // The fixed layout is the present window size; both flags are ignored.
    CRect rect;
    GetWindowRect(rect);
    return rect.Size();
}

void CKtvPDockingControlBar::Serialize(CArchive& ar)
{
    CKtvPBaseControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        // A floating pane stores its frame's rectangle as the float place and brings its docked
        // rectangle into the site first.
        if (IsFloating()) {
            if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
                CRect rectFrame;
                pMiniFrame->GetWindowRect(rectFrame);
                m_recentDockInfo.SetRecentFloatRect(rectFrame);
            }
            BringRecentDockedRectToSite();
        } else if (!IsAutoHideMode()) {
            // Pinned away, it keeps the place it was docked at, where it comes back.
            UpdateRecentDockedRect();
        }
        // A bar that never floated stores no float place: it floats first where it is docked.
        const CRect rf = m_recentDockInfo.m_bLastFloatKnown ? m_recentDockInfo.m_rectLastFloat : CRect();
        const CRect& rd = m_recentDockInfo.m_dockedLayout.m_rectBar;
        // Written as float rectangle, docked rectangle, floating state; loading reads the same
        // order.
        ar << rf.left << rf.top << rf.right << rf.bottom;
        ar << rd.left << rd.top << rd.right << rd.bottom;
        ar << m_bRecentFloatingState;
        return;
    }
    CRect rf;
    ar >> rf.left >> rf.top >> rf.right >> rf.bottom;
    // An empty float rectangle, from a pane that never floated, leaves the present float place.
    if (!rf.IsRectEmpty()) {
        m_recentDockInfo.SetRecentFloatRect(rf);
    }
    CRect rd;
    ar >> rd.left >> rd.top >> rd.right >> rd.bottom;
    m_rectLoadedDocked = rd;
    m_recentDockInfo.m_dockedLayout.m_rectBar = rd;
    m_recentDockInfo.m_dockedLayout.m_sizeSite = CSize(-1, -1);
    ar >> m_bRecentFloatingState;
}

// --- showing and hiding -------------------------------------------------------------------------------

BOOL CKtvPDockingControlBar::IsVisible() const
{
    // A pinned pane counts as visible only where HideInAutoHideMode holds and its strip toolbar is
    // visible.
    if (m_bAutoHideMode) {
        return HideInAutoHideMode() && m_pAutoHideBar != nullptr && m_pAutoHideBar->IsVisible();
    }
    return CKtvPControlBar::IsVisible();
}

BOOL CKtvPDockingControlBar::HasKeys() const
{
    const HWND hWndFocus = ::GetFocus();
    // The pane has the keys when the focus is its window or a window inside it.
    return hWndFocus != nullptr && (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus));
}

void CKtvPDockingControlBar::RememberKeysBefore(HWND hWndFocus)
{
    // Only while pinned, and only a window outside the pane; focus moves within the pane keep the
    // first one.
    if (m_bAutoHideMode && hWndFocus != nullptr && hWndFocus != m_hWnd && !::IsChild(m_hWnd, hWndFocus)) {
        m_hWndKeysBefore = hWndFocus;
    }
}

void CKtvPDockingControlBar::SlideBackAndGiveKeysBack()
{
    if (!m_bAutoHideMode) {
        return;
    }
    // Whether it had the keys is read before the slide, and the remembered window is taken once.
    const BOOL bHadKeys = HasKeys();
    const HWND hWndBefore = m_hWndKeysBefore;
    m_hWndKeysBefore = nullptr;
    m_bActive = FALSE;
    // Back as when the mouse leaves it: its button keeps its label.
    if (IsWindowVisible()) {
        Slide(FALSE, TRUE);
    }
    if (bHadKeys) {
        GiveKeysBack(hWndBefore);
    }
}

void CKtvPDockingControlBar::GiveKeysBack(HWND hWndBefore)
{
    // Typed keys must land somewhere the user sees: the window that had them,
    // or, that gone, the frame's active document.
    if (hWndBefore != nullptr && ::IsWindow(hWndBefore) && ::IsWindowVisible(hWndBefore) &&
        ::IsWindowEnabled(hWndBefore)) {
        ::SetFocus(hWndBefore);
        return;
    }
    if (CFrameWnd* pFrame = GetTopLevelFrame()) {
        CFrameWnd* pActive = pFrame->GetActiveFrame();
        (pActive != nullptr ? pActive : pFrame)->SetFocus();
    }
}

void CKtvPDockingControlBar::ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    // Pinned: under HideInAutoHideMode the strip shows or hides the pane; otherwise the button
    // slides it out, and activation gives it the keys.
    if (m_bAutoHideMode) {
        if (HideInAutoHideMode()) {
            if (IsWindowVisible() && !bShow && m_pAutoHideButton != nullptr) {
                m_pAutoHideButton->ShowAttachedWindow(FALSE);
            }
            if (m_pAutoHideBar != nullptr) {
                m_pAutoHideBar->ShowAutoHideWindow(this, bShow, bDelay);
            }
            return;
        }
        // An auto-hidden bar is never hidden here: its button slides it out,
        // whatever was asked; it slides back as the mouse or the keys leave it.
        if (m_pAutoHideButton != nullptr) {
            m_pAutoHideButton->ShowAttachedWindow(TRUE);
        }
        if (bShow && bActivate) {
            RememberKeysBefore(::GetFocus());
            SetFocus();
            m_bActive = TRUE;
        }
        return;
    }
    // Floating or tabbed: the base class shows it, the mini frame is told, and a tab comes to the
    // front when activated.
    if (IsFloating() || IsTabbed()) {
        CKtvPControlBar::ShowControlBar(bShow, bDelay, bActivate);
        if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
            pMiniFrame->OnShowControlBar(this, bShow);
        }
        if (bShow && bActivate && IsTabbed()) {
            ActivateOwnTab();
        }
        return;
    }
    // Read before ShowWindow changes it.
    const BOOL bWasHidden = (GetStyle() & WS_VISIBLE) == 0;
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->OnShowControlBar(this, bShow);
        return;
    }
    if (CKtvPSlider* pSlider = GetDefaultSlider()) {
        // Brought back into its slider when it had been hidden.
        if (bShow && bWasHidden) {
            pSlider->BringBackHiddenBar(this);
        }
        if (bShow) {
            // Its share of the place it shares (m_nLastPercent) is kept as
            // the user left it: a split set by hand comes back as it was.
            // A column or row of panes shown again takes the size it had, as
            // one just docked does: the others give way, not this one.
            CKtvPDockManager* pDockManager = globalUtils.GetDockManager(m_pDockSite);
            if (pDockManager != nullptr && (pSlider->GetStyle() & WS_VISIBLE) == 0 && !g_bKtvRestoringDockState) {
                pDockManager->KeepSizeOfDocked(pSlider);
            }
        }
        // The slider shares out the place; without delay the layout and the frame redraw follow at
        // once.
        pSlider->OnShowControlBar(this, bShow);
        if (!bDelay) {
            AdjustDockingLayout(nullptr);
            // The panes that moved into this one's place or out of it paint
            // their captions there once the frame's layout is done: painted
            // while their row was still moving, a caption could be left
            // under this pane's old one.
            if (m_pDockSite != nullptr && m_pDockSite->GetSafeHwnd() != nullptr) {
                m_pDockSite->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
            }
        }
    }
}

BOOL CKtvPDockingControlBar::RejoinPinnedGroup()
{
    CKtvPBaseTabbedBar* pTabbed = GetParentTabbedBar();
    // Only a tab can rejoin, and only when its group takes it back.
    return pTabbed != nullptr && pTabbed->PinHiddenTabWithGroup(this);
}

void CKtvPDockingControlBar::ActivateOwnTab()
{
    HWND hWndTab = nullptr;
    if (CKtvPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab)) {
        // Activates the pane's own tab when it has one.
        const int iTab = pTabWnd->GetTabFromHwnd(hWndTab);
        if (iTab >= 0) {
            pTabWnd->SetActiveTab(iTab);
        }
    }
}

void CKtvPDockingControlBar::OnPressCloseButton()
{
    // Pinned: the flag is cleared first so the calls below treat it as docked.
    if (m_bAutoHideMode) {
        m_bAutoHideMode = FALSE;
        auto* pStrip = m_pAutoHideBar != nullptr ? dynamic_cast<CKtvPAutoHideDockBar*>(m_pAutoHideBar->GetParentDockBar())
                                                 : nullptr;
        if (pStrip != nullptr && pStrip->LeaveGroup(m_pAutoHideBar)) {
            // One pane of a pinned group: it alone goes back to its place, to
            // be hidden there; the others stay pinned, as the tabs left
            // visible stay in a tabbed bar whose front tab is closed.
            const HWND hWndFocus = ::GetFocus();
            UnSetAutoHideMode(nullptr);
            ShowControlBar(FALSE, FALSE, FALSE);
            // Docking back gave it the keys; a hidden pane cannot keep them.
            if (hWndFocus != nullptr && ::IsWindow(hWndFocus) && ::IsWindowVisible(hWndFocus) &&
                (::GetFocus() == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), ::GetFocus()))) {
                ::SetFocus(hWndFocus);
            }
            AdjustDockingLayout(nullptr);
            return;
        }
        // Alone on its strip: unpinned, which takes it back to its place, and then hidden like any
        // pane.
        SetAutoHideMode(FALSE, GetCurrentAlignment(), nullptr, TRUE);
    }
    ShowControlBar(FALSE, FALSE, FALSE);
    AdjustDockingLayout(nullptr);
}

// --- the default slider -----------------------------------------------------------------------------------

CKtvPSlider* CKtvPDockingControlBar::GetDefaultSlider() const
{
    // A handle rather than a pointer: a destroyed slider yields null, as does a handle that is not
    // a permanent slider object.
    if (m_hDefaultSlider == nullptr || !::IsWindow(m_hDefaultSlider)) {
        return nullptr;
    }
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hDefaultSlider);
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPSlider)) ? static_cast<CKtvPSlider*>(pWnd) : nullptr;
}

void CKtvPDockingControlBar::SetDefaultSlider(HWND hSliderWnd)
{
    // The same handle changes nothing, so a slider is not asked to remove a pane it still holds.
    if (hSliderWnd == m_hDefaultSlider) {
        return;
    }
    if (CKtvPSlider* pSlider = GetDefaultSlider()) {
        pSlider->RemoveControlBar(this);
    }
    m_hDefaultSlider = hSliderWnd;
}

// --- auto-hide ------------------------------------------------------------------------------------------

void CKtvPDockingControlBar::KillAutoHideTimers()
{
    // Ids are zeroed, so a second call kills nothing again.
    if (m_nSlideTimerID != 0) {
        KillTimer(m_nSlideTimerID);
        m_nSlideTimerID = 0;
    }
    if (m_nAutoHideConditionTimerID != 0) {
        KillTimer(m_nAutoHideConditionTimerID);
        m_nAutoHideConditionTimerID = 0;
    }
}

CKtvPAutoHideToolBar* CKtvPDockingControlBar::SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                              CKtvPAutoHideToolBar* pCurrAutoHideBar,
                                                              BOOL bUseTimer)
{
    // FALSE unpins through the strip holding the pane's toolbar and returns the toolbar it was
    // given.
    if (!bMode) {
        if (m_pAutoHideBar != nullptr) {
            if (auto* pStrip = dynamic_cast<CKtvPAutoHideDockBar*>(m_pAutoHideBar->GetParentDockBar())) {
                pStrip->UnSetAutoHideMode(m_pAutoHideBar);
            }
        }
        return pCurrAutoHideBar;
    }
    m_bAutoHideMode = TRUE;
    // Pinned away, it leaves the keys to the document, whichever side it is
    // pinned to: it would keep itself out over the documents with them, or
    // take them out of sight.
    const BOOL bHadKeys = HasKeys();
    CFrameWnd* pDockSite = GetDockSiteFrameWnd();
    CRect rectOld;
    GetWindowRect(rectOld);
    if (pDockSite != nullptr) {
        pDockSite->ScreenToClient(rectOld);
    }
    // The recent place is stored before the pane leaves, so unpinning brings it back there.
    StoreRecentDockInfo();
    // A tab torn off by an old drag brings none back in front at the unpin;
    // a group pinned records its own front tab after this.
    m_recentDockInfo.GetRecord(TRUE).m_hWndTabInFront = nullptr;
    UndockControlBar(FALSE);

    CKtvPSlider* pSlider = CreateDefaultSlider(dwAlignment, pDockSite);
    // No slider: the pane goes back to its recent place and null comes back.
    if (pSlider == nullptr) {
        m_bAutoHideMode = FALSE;
        DockControlBar(this, nullptr, KTVP_DM_DBL_CLICK);
        return nullptr;
    }
    m_hDefaultSlider = pSlider->GetSafeHwnd();
    // The slider is set to auto-hide and holds only this pane.
    pSlider->SetAutoHideMode(TRUE);
    pSlider->AddControlBar(this);
    SetBarAlignment(dwAlignment);
    pSlider->SetBarAlignment(dwAlignment);

    CKtvPDockManager* pDockManager = GetDockManager();
    // The dock manager gives the toolbar that holds the pane's strip button.
    CKtvPAutoHideToolBar* pToolBar =
        pDockManager != nullptr ? pDockManager->AddAutoHideToolbar(this, pCurrAutoHideBar) : nullptr;
    if (IsWindowVisible()) {
        RedrawWindow(nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        pSlider->RedrawWindow(nullptr, nullptr,
                              RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        // The bar left its place without drawing what it uncovered (the
        // strip's layout moves it out unpainted): the windows there now are
        // drawn whole, their backgrounds too, for some (a result's form) fill
        // theirs only when erased.
        if (pDockSite != nullptr) {
            pDockSite->RedrawWindow(rectOld, nullptr,
                                    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    } else {
        ShowWindow(SW_SHOW);
    }
    if (bHadKeys) {
        GiveKeysBack(nullptr);
        // Its caption shows at once that it no longer has them.
        m_bActive = FALSE;
        SendMessage(WM_NCPAINT);
    }
    // With the timer the pane stays out until the pointer leaves; without it it slides back at
    // once.
    if (bUseTimer) {
        m_nAutoHideConditionTimerID = SetTimer(kAutoHideCheckTimer, (UINT)m_nAutoHideConditionDelay, nullptr);
    } else {
        Slide(FALSE, FALSE);
    }
    return pToolBar;
}

void CKtvPDockingControlBar::UnSetAutoHideMode(CKtvPDockingControlBar* pFirstBarInGroup)
{
    m_bAutoHideMode = FALSE;
    KillAutoHideTimers();
    // A tab of a pinned group comes back in front when it was in front at the
    // pin, not when it was the last one slid out.
    HWND& hWndInFront = m_recentDockInfo.GetRecord(TRUE).m_hWndTabInFront;
    // A tab of a pinned group comes back in front when it was in front at the pin, not when it was
    // the last one slid out.
    const BOOL bActive = hWndInFront != nullptr ? hWndInFront == GetSafeHwnd()
                                                : m_pAutoHideBar != nullptr && m_pAutoHideBar->m_bActiveInGroup;
    hWndInFront = nullptr;
    if (m_pAutoHideBar != nullptr) {
        m_pAutoHideBar->RemoveAutoHideWindow(this);
    }
    SetDefaultSlider(nullptr);
    // With no group the pane goes back to its recent place; when that fails it stops there without
    // being shown.
    if (pFirstBarInGroup == nullptr) {
        if (!DockControlBar(this, nullptr, KTVP_DM_DBL_CLICK)) {
            return;
        }
    } else {
        // In a group it rejoins the first pane's group.
        AttachToTabbedBar(pFirstBarInGroup, KTVP_DM_SHOW, bActive);
    }
    ShowControlBar(TRUE, FALSE, bActive);
    AdjustDockingLayout(nullptr);
}

// The bar's extent across its strip: its width on a left or right side, else its height.
int CKtvPDockingControlBar::ExtentAcrossStrip(const CRect& rect) const
{
    // E.g. a pane on the left 250 wide and 600 high gives 250.
    return (GetCurrentAlignment() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 ? rect.Width() : rect.Height();
}

CRect CKtvPDockingControlBar::RectInDockSite(const CWnd* pWnd) const
{
    CRect rect;
    pWnd->GetWindowRect(rect);
    if (CFrameWnd* pDockSite = GetDockSiteFrameWnd()) {
        pDockSite->ScreenToClient(rect);
    }
    return rect;
}

void CKtvPDockingControlBar::Slide(BOOL bShow, BOOL bUseTimer)
{
    if (!m_bAutoHideMode) {
        return;
    }
    KillAutoHideTimers();
    CKtvPSlider* pSlider = GetDefaultSlider();
    // No animation without a timer, when disabled, or in a remote session: one step covers the
    // whole extent.
    const BOOL bNoAnimation = !bUseTimer || m_bDisableAnimation || globalData.bIsRemoteSession;
    if (bNoAnimation) {
        CRect rect;
        GetWindowRect(rect);
        m_nSlideStep = ExtentAcrossStrip(rect);
    }
    // Without a timer the pane hides at once, remembering its rectangle for the next slide out.
    if (!bUseTimer) {
        GetWindowRect(m_rectRestored);
        OnSlide(FALSE);
        ShowWindow(SW_HIDE);
        if (pSlider != nullptr) {
            pSlider->ShowWindow(SW_HIDE);
        }
        return;
    }
    CKtvPDockManager* pDockManager = GetDockManager();
    if (bShow) {
        // Caught on its way back, it turns round where it is.
        const BOOL bTurning = m_bIsSliding && m_bIsHiding && IsWindowVisible();
        if (pDockManager != nullptr) {
            pDockManager->HideAutoHideBars(this, FALSE);
            if (!bTurning) {
                pDockManager->AlignAutoHideBar(pSlider, FALSE);
            }
        }
        ShowWindow(SW_SHOW);
        if (pSlider != nullptr) {
            pSlider->ShowWindow(SW_SHOW);
        }
    }
    if (pSlider != nullptr) {
        pSlider->BringWindowToTop();
    }
    BringWindowToTop();
    // Mode 1 brings all auto-hide bars to the top.
    if (m_nSlideMode == 1 && pDockManager != nullptr) {
        pDockManager->BringBarsToTop();
    }
    // One timer at a time: the show or hide id decides the direction in OnTimer.
    m_nSlideTimerID = SetTimer(bShow ? kShowTimer : kHideTimer, (UINT)m_nSlideDelay, nullptr);
    if (!bNoAnimation) {
        int nExtent = 0;
        // Step size is the extent over m_nSlideSteps, at least 1, e.g. 300 across in 12 steps
        // moves 25 per tick and 5 across moves 1; mode 1 uses the present rectangle, the other
        // mode the restored one, recorded at the start of a slide back.
        if (m_nSlideMode == 1) {
            nExtent = ExtentAcrossStrip(RectInDockSite(this));
        } else {
            if (!bShow && !m_bIsSliding) {
                m_rectRestored = RectInDockSite(this);
            }
            nExtent = ExtentAcrossStrip(m_rectRestored);
        }
        m_nSlideStep = std::max(1, nExtent / m_nSlideSteps);
    }
    // The step count restarts with each slide.
    m_bIsSliding = TRUE;
    m_bIsHiding = !bShow;
    m_nSlideStepCount = 0;
}

void CKtvPDockingControlBar::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kAutoHideCheckTimer:
        // The check timer stops once the condition fires, since the slide back has begun.
        if (CheckAutoHideCondition()) {
            KillTimer(kAutoHideCheckTimer);
            m_nAutoHideConditionTimerID = 0;
        }
        return;
    case kHideTimer:
    case kShowTimer: {
        // The direction comes from which timer fired.
        const BOOL bShow = nIDEvent == kShowTimer;
        m_bIsHiding = !bShow;
        OnSlide(bShow);
        if (CheckStopSlideCondition(bShow)) {
            KillTimer(m_nSlideTimerID);
            m_nSlideTimerID = 0;
            m_bIsSliding = FALSE;
            m_nSlideStepCount = 0;
            CKtvPSlider* pSlider = GetDefaultSlider();
            // Fully out: redrawn and the check timer restarted; fully back: the pane and its
            // slider are hidden.
            if (bShow) {
                RedrawWindow(nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
                if (pSlider != nullptr) {
                    pSlider->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
                }
                m_nAutoHideConditionTimerID = SetTimer(kAutoHideCheckTimer, (UINT)m_nAutoHideConditionDelay, nullptr);
            } else {
                ShowWindow(SW_HIDE);
                if (pSlider != nullptr) {
                    pSlider->ShowWindow(SW_HIDE);
                }
            }
        }
        break;
    }
    default:
        break;
    }
    // Every timer, handled or not, also reaches the base class.
    CKtvPControlBar::OnTimer(nIDEvent);
}

BOOL CKtvPDockingControlBar::CheckAutoHideCondition()
{
    // The pane stays out while active, blocked, no longer pinned, or while its tooltip shows.
    if (m_bActive || m_bBlockAutoHide || !m_bAutoHideMode ||
        (m_wndToolTip.GetSafeHwnd() != nullptr && m_wndToolTip.IsWindowVisible())) {
        return FALSE;
    }
    CRect rectButton(0, 0, 0, 0);
    if (m_pAutoHideButton != nullptr && m_pAutoHideBar != nullptr) {
        rectButton = m_pAutoHideButton->GetRect();
        m_pAutoHideBar->ClientToScreen(rectButton);
    }
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    CKtvPSlider* pSlider = GetDefaultSlider();
    BOOL bOverBar = FALSE;
    // The pointer is over the pane only when the window under it is the pane, its slider or inside
    // either, so another window in front does not hold it out.
    for (CWnd* pWnd = CWnd::FromHandle(::WindowFromPoint(ptCursor)); pWnd != nullptr; pWnd = pWnd->GetParent()) {
        if (pWnd == this || pWnd == pSlider) {
            bOverBar = TRUE;
            break;
        }
    }
    CRect rectBar;
    GetWindowRect(rectBar);
    if (pSlider != nullptr) {
        CRect rectSlider;
        pSlider->GetWindowRect(rectSlider);
        rectBar.UnionRect(rectBar, rectSlider);
    }
    // It stays out while the pointer is over it or over its strip button.
    if ((rectBar.PtInRect(ptCursor) && bOverBar) || rectButton.PtInRect(ptCursor)) {
        return FALSE;
    }
    Slide(FALSE, TRUE);
    return TRUE;
}

// The inner edge of the auto-hide strip that holds the bar's button, in dock-site coordinates.
CRect CKtvPDockingControlBar::AutoHideStripRect() const
{
    CWnd* pStrip = m_pAutoHideBar != nullptr ? m_pAutoHideBar->GetParentDockBar() : nullptr;
    return pStrip != nullptr ? RectInDockSite(pStrip) : CRect(0, 0, 0, 0);
}

void CKtvPDockingControlBar::OnSlide(BOOL bShow)
{
    CKtvPSlider* pSlider = GetDefaultSlider();
    if (!m_bAutoHideMode || pSlider == nullptr) {
        return;
    }
    // Counts the steps of the present slide.
    m_nSlideStepCount++;
    CRect B = RectInDockSite(this);
    CRect S = RectInDockSite(pSlider);
    const CRect D = AutoHideStripRect();
    const DWORD dwSide = GetCurrentAlignment();
    const int n = m_nSlideStep;
    // Mode 1 moves pane and slider together one step toward or away from the strip; shown, any
    // overshoot past the strip's inner edge is pulled back so it stops flush.
    if (m_nSlideMode == 1) {
        CSize offset(0, 0);
        switch (dwSide) {
        case CBRS_ALIGN_LEFT:
            offset.cx = bShow ? n : -n;
            break;
        case CBRS_ALIGN_TOP:
            offset.cy = bShow ? n : -n;
            break;
        case CBRS_ALIGN_RIGHT:
            offset.cx = bShow ? -n : n;
            break;
        case CBRS_ALIGN_BOTTOM:
            offset.cy = bShow ? -n : n;
            break;
        default:
            break;
        }
        B.OffsetRect(offset);
        S.OffsetRect(offset);
        if (bShow) {
            CSize back(0, 0);
            if (dwSide == CBRS_ALIGN_LEFT && B.left > D.right) {
                back.cx = D.right - B.left;
            } else if (dwSide == CBRS_ALIGN_TOP && B.top > D.bottom) {
                back.cy = D.bottom - B.top;
            } else if (dwSide == CBRS_ALIGN_RIGHT && B.right < D.left) {
                back.cx = D.left - B.right;
            } else if (dwSide == CBRS_ALIGN_BOTTOM && B.bottom < D.top) {
                back.cy = D.top - B.bottom;
            }
            B.OffsetRect(back);
            S.OffsetRect(back);
        }
    } else {
        // Other mode: the edge away from the strip grows or shrinks by one step, clamped between
        // zero and the restored extent, e.g. on the left, restored 300 wide, now 290, step 25: the
        // right edge grows by only 10; the slider follows that edge.
        const int nSign = bShow ? 1 : -1;
        switch (dwSide) {
        case CBRS_ALIGN_LEFT:
            B.right = std::max((int)B.left, std::min((int)B.right + nSign * n, (int)(B.left + m_rectRestored.Width())));
            S.OffsetRect(B.right - S.left, 0);
            break;
        case CBRS_ALIGN_TOP:
            B.bottom = std::max((int)B.top, std::min((int)B.bottom + nSign * n, (int)(B.top + m_rectRestored.Height())));
            S.OffsetRect(0, B.bottom - S.top);
            break;
        case CBRS_ALIGN_RIGHT:
            B.left = std::min((int)B.right, std::max((int)B.left - nSign * n, (int)(B.right - m_rectRestored.Width())));
            S.OffsetRect(B.left - S.right, 0);
            break;
        case CBRS_ALIGN_BOTTOM:
            B.top = std::min((int)B.bottom, std::max((int)B.top - nSign * n, (int)(B.bottom - m_rectRestored.Height())));
            S.OffsetRect(0, B.top - S.bottom);
            break;
        default:
            break;
        }
    }
    // Pane and slider both move without changing the z-order or activation.
    CWnd::SetWindowPos(nullptr, B.left, B.top, B.Width(), B.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    pSlider->CWnd::SetWindowPos(nullptr, S.left, S.top, S.Width(), S.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CKtvPDockingControlBar::CheckStopSlideCondition(BOOL bShow)
{
    // A pane unpinned mid-slide stops at once.
    if (!m_bAutoHideMode) {
        return TRUE;
    }
    const CRect B = RectInDockSite(this);
    const CRect D = AutoHideStripRect();
    const BOOL bMove = m_nSlideMode == 1;
    // Mode 1 stops when the pane's edge reaches the strip's inner edge on the way out, or its far
    // edge comes back to it; the other mode stops at the restored extent or at zero.
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        return bMove ? (bShow ? B.left >= D.right : B.right <= D.right)
                     : (bShow ? B.Width() >= m_rectRestored.Width() : B.Width() <= 0);
    case CBRS_ALIGN_TOP:
        return bMove ? (bShow ? B.top >= D.bottom : B.bottom <= D.bottom)
                     : (bShow ? B.Height() >= m_rectRestored.Height() : B.Height() <= 0);
    case CBRS_ALIGN_RIGHT:
        return bMove ? (bShow ? B.right <= D.left : B.left >= D.left)
                     : (bShow ? B.Width() >= m_rectRestored.Width() : B.Width() <= 0);
    case CBRS_ALIGN_BOTTOM:
        return bMove ? (bShow ? B.bottom <= D.top : B.top >= D.top)
                     : (bShow ? B.Height() >= m_rectRestored.Height() : B.Height() <= 0);
    default:
        return FALSE;
    }
}
