/*
 * Keeps one control bar (a pane or a toolbar) in a floating popup frame that draws its own
 * caption, borders and caption buttons. CreateEx registers the frame with its parent frame's dock
 * manager. AddControlBar stores the bar's handle in m_hEmbeddedBar and its ID in the process-wide
 * m_mapFloatingBars. A press on the caption starts a drag with mouse capture: in immediate mode
 * the window itself follows the cursor, and in standard mode only an outline in m_dragFrame does.
 * On release, DockFrame tries to dock the bar at the cursor, and if nothing docks, KeepOnScreen
 * places the frame. Timers drive auto roll-up and docking checks, and Serialize plus SetDockState
 * rebuild a stored frame in two phases.
 */
#include "ui/docking/KtvPMiniFrameWnd.h"

#include <algorithm>
#include <climits>

#include "platform/comctl/commctrl.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/WindowEnd.h"
#include "platform/mfc/afxmsg.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPCaptionButton.h"
#include "ui/frames/KtvPCodes.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "resources/resource.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPBaseToolBar.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPTabbedToolbar.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/docking/KtvPControlBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPFrameImpl.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

// Floating frames are written into the docking layout with their class record.
IMPLEMENT_SERIAL(CKtvPMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 2)

UINT CKtvPMiniFrameWnd::m_nRollTimeOut = 250;
// Read by CreateEx each time a frame is made: when TRUE, the window class also gets CS_SAVEBITS.
// Changing it affects only frames created afterwards.
BOOL CKtvPMiniFrameWnd::m_bUseSaveBits = TRUE;
// Handles of the live floating frames: OnCreate appends each one and OnDestroy removes it.
// RedrawAll walks the list and skips any handle that no longer has a permanent window object.
CList<HWND, HWND> CKtvPMiniFrameWnd::m_lstFrames;
// Maps a control ID to the window of the bar that holds that ID inside a floating frame.
// AddRemoveBarFromGlobalList fills it and FindFloatingBarByID reads it. A second bar with the same
// ID overwrites the first, and removing an ID drops whichever bar holds it.
CMap<UINT, UINT, HWND, HWND> CKtvPMiniFrameWnd::m_mapFloatingBars;

// WM_MOVING and WM_SIZING come through ON_MESSAGE so their raw lParam can be used.
// KTVPMSG_CHECKEMPTYMINIFRAME is the message RemoveControlBar posts. Tooltip text requests for any
// tool ID from 0 to 0xFFFF go to OnNeedTipText.
BEGIN_MESSAGE_MAP(CKtvPMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_NCMOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CHAR()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_MOVING, OnMovingFrame)
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SIZING, OnSizing)
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_GETMINMAXINFO()
    ON_WM_NCACTIVATE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_EXITSIZEMOVE, OnExitSizeMove)
    ON_WM_CLOSE()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_SETTINGCHANGE()
    ON_WM_NCCREATE()
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_REGISTERED_MESSAGE(KTVPMSG_CHECKEMPTYMINIFRAME, OnCheckEmptyState)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnNeedTipText)
END_MESSAGE_MAP()

CKtvPMiniFrameWnd::CKtvPMiniFrameWnd()
    : m_bIgnoreNextMove(false),
      m_bActive(FALSE),
      m_nCaptionHeight(GetSystemMetrics(SM_CYSMCAPTION)),
      m_dwCaptionButtons(0),
      m_pDockTarget(nullptr),
      m_hEmbeddedBar(nullptr),
      m_bCaptured(false),
      m_nDockStatus(0),
      m_sizeMinSize(m_nCaptionHeight + 15, m_nCaptionHeight + 15),
      m_nHit(0),
      m_nHot(0),
      m_nDockTimerID(0),
      m_nRollTimerID(0),
      m_bRolledUp(FALSE),
      m_nHeightBeforeRollUp(0),
      m_bPinned(FALSE),
      m_bKeepWhenEmpty(FALSE),
      m_hParentFrame(nullptr),
      m_hWndToDelete(nullptr),
      m_hLastFocus(nullptr),
      m_nRestoredBarID(0),
      m_rectRecentFloat(0, 0, 100, 100)
{
}

// The caption buttons are the frame's own.
CKtvPMiniFrameWnd::~CKtvPMiniFrameWnd()
{
    // Each RemoveHead hands over a pointer that was created in AddButton. After the loop the list
    // is empty.
    while (!m_lstCaptionButtons.IsEmpty())
        delete m_lstCaptionButtons.RemoveHead();
}

namespace {

// Timer IDs passed to SetTimer and KillTimer. They must differ so that OnTimer can tell a docking
// check from a roll-up check.
constexpr UINT_PTR kDockTimer = 4;
constexpr UINT_PTR kRollTimer = 5;
// The styles a floating frame is made with; a stored record may set no other.
constexpr DWORD kMiniFrameStyles = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MFS_SYNCACTIVE;

}  // namespace

// Parent that Serialize uses when it creates a frame while loading. It must be set before the
// archive is read, and it also becomes m_hParentFrame.
CWnd* CKtvPMiniFrameWnd::m_pParentForLoad = nullptr;

// Returns the held window only if it is a CKtvPBaseControlBar. Returns null when no handle is
// stored or when the handle has no permanent object.
CKtvPBaseControlBar* CKtvPMiniFrameWnd::GetBar() const
{
    CWnd* pWnd = GetControlBar();
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))
               ? static_cast<CKtvPBaseControlBar*>(pWnd)
               : nullptr;
}

// Looked up from the stored parent handle on every call. It is null once the parent frame has no
// permanent object, or when globalUtils finds no manager for it.
CKtvPDockManager* CKtvPMiniFrameWnd::GetParentDockManager() const
{
    CWnd* pFrame = m_hParentFrame != nullptr ? CWnd::FromHandlePermanent(m_hParentFrame) : nullptr;
    return pFrame != nullptr ? globalUtils.GetDockManager(pFrame) : nullptr;
}

// This answer picks the 3-pixel borders, the edge-only hit test, the non-activating mouse click
// and the toolbar border drawing.
BOOL CKtvPMiniFrameWnd::HoldsToolBar() const
{
    CWnd* pBar = GetControlBar();
    return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPToolBar));
}

BOOL CKtvPMiniFrameWnd::CanBeDockedToBar(const CKtvPDockingControlBar* pDockingBar) const
{
    CKtvPBaseControlBar* pBar = GetBar();
    return pDockingBar != nullptr && pBar != nullptr && pDockingBar->CanAcceptBar(pBar);
}

// Makes two tests. The cursor must be inside the window rectangle, and the window under the cursor
// must be this frame or one of its children, so another window covering the frame does not count.
BOOL CKtvPMiniFrameWnd::IsCursorOverFrame() const
{
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rect;
    GetWindowRect(rect);
    if (!rect.PtInRect(pt)) {
        return FALSE;
    }
    CWnd* pWnd = CWnd::FromHandle(::WindowFromPoint(pt));
    return pWnd == this || (pWnd != nullptr && IsChild(pWnd));
}

// Tests only the rectangle, not what lies on top of it. A pinned frame never rolls up.
BOOL CKtvPMiniFrameWnd::CanRollUp() const
{
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rect;
    GetWindowRect(rect);
    return !rect.PtInRect(pt) && !m_bPinned;
}

// False when the frame holds no control bar.
BOOL CKtvPMiniFrameWnd::CanBeAttached() const
{
    CKtvPBaseControlBar* pBar = GetBar();
    return pBar != nullptr && pBar->CanBeAttached();
}

// The frame holds at most one bar. Null input, or the bar already held, returns at once, so adding
// the same bar again does not rebuild the caption or the buttons.
void CKtvPMiniFrameWnd::AddControlBar(CKtvPBaseControlBar* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == m_hEmbeddedBar) {
        return;
    }
    m_hEmbeddedBar = pWnd->GetSafeHwnd();
    CString strText;
    pWnd->GetWindowText(strText);
    SetWindowText(strText);
    // Copies both the small and the big icon. A bar with no icon returns 0, which clears the
    // frame's icon of that size.
    for (WPARAM nType : {(WPARAM)ICON_SMALL, (WPARAM)ICON_BIG}) {
        SendMessage(WM_SETICON, nType, pWnd->SendMessage(WM_GETICON, nType, 0));
    }
    // Enters the bar, or each tab of a tabbed bar, in the floating-bar map.
    AddRemoveBarFromGlobalList(pWnd, TRUE);
    // SetCaptionButtons checks CanBeClosed again, so the close flag is only a request. A toolbar
    // with quick customize also gets the menu button next to the close button.
    if (pWnd->CanBeClosed()) {
        DWORD dwButtons = KTVP_CAPTION_BTN_CLOSE;
        if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPToolBar))) {
            auto* pToolBar = static_cast<CKtvPToolBar*>(pWnd);
            if (pToolBar->m_pCustomizeBtn != nullptr && pToolBar->m_bQuickCustomize) {
                dwButtons |= KTVP_CAPTION_BTN_MENU;
            }
        }
        SetCaptionButtons(dwButtons);
    }
    // A menu bar with a customize button ends up with the menu button only. SetCaptionButtons
    // removes every button first, so this call replaces the close button set just above.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CKtvPMenuBar)) && static_cast<CKtvPToolBar*>(pWnd)->m_pCustomizeBtn != nullptr) {
        SetCaptionButtons(KTVP_CAPTION_BTN_MENU);
    }
    // Does anything only if the bar has the auto roll-up style. In that case the pin button is
    // added too.
    SetRollUpTimer();
}

// bKeepWhenEmpty is stored for OnCheckEmptyState to read later. A null bar only updates that flag
// and the roll-up timer before the emptiness check.
void CKtvPMiniFrameWnd::RemoveControlBar(CKtvPBaseControlBar* pWnd, BOOL bDestroy, BOOL bKeepWhenEmpty)
{
    m_bKeepWhenEmpty = bKeepWhenEmpty;
    if (pWnd != nullptr) {
        AddRemoveBarFromGlobalList(pWnd, FALSE);
        pWnd->OnRemoveFromMiniFrame(this);
        if (pWnd->GetSafeHwnd() == m_hEmbeddedBar) {
            m_hEmbeddedBar = nullptr;
        }
    }
    // Stops the roll-up timer only when no bar remains or the bar lacks the auto roll-up style.
    KillRollUpTimer();
    // The frame survives if it still holds a bar, for example when a different bar was passed in.
    if (GetControlBarCount() != 0) {
        return;
    }
    // With bDestroy the window is destroyed now. Otherwise the check is posted, so it runs after
    // the caller has finished moving the bar elsewhere, and the frame is then hidden or destroyed.
    if (bDestroy) {
        DestroyWindow();
    } else {
        PostMessage(KTVPMSG_CHECKEMPTYMINIFRAME);
    }
}

// Both map updates happen even when pBarOrg is not the held bar. The held handle changes only if
// pBarOrg was the one held and a replacement is given.
void CKtvPMiniFrameWnd::ReplaceControlBar(CKtvPBaseControlBar* pBarOrg, CKtvPBaseControlBar* pBarReplaceWith)
{
    AddRemoveBarFromGlobalList(pBarOrg, FALSE);
    AddRemoveBarFromGlobalList(pBarReplaceWith, TRUE);
    if (pBarOrg != nullptr && pBarOrg->GetSafeHwnd() == m_hEmbeddedBar && pBarReplaceWith != nullptr) {
        m_hEmbeddedBar = pBarReplaceWith->GetSafeHwnd();
    }
    SetRollUpTimer();
}

// Rebuilds the button list from the flags. AddButton puts each new button at the head, so the list
// becomes menu, auto-hide, pin, close. ArrangeCaptionButtons then walks it from the tail, which
// places close rightmost and menu leftmost among the right-aligned buttons.
void CKtvPMiniFrameWnd::SetCaptionButtons(DWORD dwButtons)
{
    RemoveButtons();
    CKtvPBaseControlBar* pBar = GetBar();
    if ((dwButtons & KTVP_CAPTION_BTN_CLOSE) != 0 && pBar != nullptr && pBar->CanBeClosed()) {
        AddButton(KTVP_HTCLOSE_FRAME);
    }
    if ((dwButtons & KTVP_CAPTION_BTN_PIN) != 0) {
        AddButton(KTVP_HTPIN);
    }
    if ((dwButtons & KTVP_CAPTION_BTN_AUTOHIDE) != 0) {
        AddButton(KTVP_HTAUTOHIDE_SECOND);
    }
    if ((dwButtons & KTVP_CAPTION_BTN_MENU) != 0) {
        AddButton(KTVP_HTMENU);
    }
    // Stores the flags as requested, including a close flag that was refused. Later rebuilds, such
    // as the pin toggling in the roll-up timer, start again from these flags.
    m_dwCaptionButtons = dwButtons;
    SyncTooltipTools();
    ArrangeCaptionButtons();
    // Before the window exists nothing is painted, and ArrangeCaptionButtons has already returned
    // early.
    if (GetSafeHwnd() != nullptr) {
        SendMessage(WM_NCPAINT);
    }
}

// The first argument is ignored. The frame moves by dx and dy in screen coordinates and keeps its
// size.
void CKtvPMiniFrameWnd::OffsetWindow(CWnd*, int dx, int dy)
{
    CRect rect;
    GetWindowRect(rect);
    rect.OffsetRect(dx, dy);
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

// Either 0 or 1. A stored handle whose window object is gone counts as 0, which is how
// OnCheckEmptyState sees a frame whose bar was destroyed.
int CKtvPMiniFrameWnd::GetControlBarCount() const
{
    return m_hEmbeddedBar != nullptr && CWnd::FromHandlePermanent(m_hEmbeddedBar) != nullptr ? 1 : 0;
}

// Counts the held window only if its WS_VISIBLE style bit is set.
int CKtvPMiniFrameWnd::GetVisibleBarCount() const
{
    CWnd* pBar = GetControlBar();
    return pBar != nullptr && (pBar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0;
}

CWnd* CKtvPMiniFrameWnd::GetControlBar() const
{
    return m_hEmbeddedBar != nullptr ? CWnd::FromHandlePermanent(m_hEmbeddedBar) : nullptr;
}

CWnd* CKtvPMiniFrameWnd::GetFirstVisibleBar() const
{
    return GetVisibleBarCount() == 1 ? GetControlBar() : nullptr;
}

// Window size is the bar's fixed layout plus borders and caption. For a toolbar with a 120x60
// layout, 3-pixel borders and m_nCaptionHeight 15, the window becomes 126 wide and 60+6+15 = 81
// tall.
void CKtvPMiniFrameWnd::SizeToContent()
{
    CKtvPBaseControlBar* pBar = GetBar();
    if (pBar == nullptr) {
        return;
    }
    const CSize sizeClient = pBar->CalcFixedLayout(FALSE, TRUE);
    // The frame's borders as they are for what it holds now: the client area
    // last calculated may still have the borders of the frame it was made as
    // (a frame takes thinner ones once it holds a toolbar).
    CRect rectBorder;
    CalcBorderSize(rectBorder);
    const CSize sizeNc(rectBorder.left + rectBorder.right, rectBorder.top + rectBorder.bottom + m_nCaptionHeight);
    int cxWindow = sizeClient.cx + sizeNc.cx;
    // A toolbar with nothing on it yet is known only by its name: the frame
    // first made for it shows the name whole, and the bar is wide enough to
    // drop commands on. Later layouts keep that width: a new name given on
    // the Toolbars page only changes the caption.
    if (auto* pToolBar = DYNAMIC_DOWNCAST(CKtvPToolBar, pBar); pToolBar != nullptr && pToolBar->HasNoCommands()) {
        CRect rectWindow;
        GetWindowRect(rectWindow);
        if (!m_bSizedToName) {
            // The width that shows the name whole is the text width plus everything in the window
            // that is not text rectangle. With text 90 pixels wide, a window 150 wide and a text
            // rectangle 110 wide, the window is at least 90+40 = 130.
            cxWindow = std::max(cxWindow, CaptionTextWidth() + rectWindow.Width() - GetCaptionTextRect().Width());
            m_bSizedToName = TRUE;
        } else {
            cxWindow = std::max(cxWindow, rectWindow.Width());
        }
    }
    // SWP_FRAMECHANGED makes OnNcCalcSize run again, so the client area takes the borders computed
    // just above.
    SetWindowPos(nullptr, 0, 0, cxWindow, sizeClient.cy + sizeNc.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Measured in the same bold font that OnNcPaint draws the caption with, so the measured width
// matches the drawn width.
int CKtvPMiniFrameWnd::CaptionTextWidth()
{
    CWindowDC dc(this);
    CFont* pOld = dc.SelectObject(&globalData.fontBold);
    const int cx = dc.GetTextExtent(GetCaptionText()).cx;
    dc.SelectObject(pOld);
    return cx;
}

// Empty when the frame holds no window.
CString CKtvPMiniFrameWnd::GetCaptionText()
{
    CString strText;
    if (CWnd* pBar = GetControlBar()) {
        pBar->GetWindowText(strText);
    }
    return strText;
}

// OnNcCalcSize, HitTest, GetCaptionRect and CalcMinSize all call this, so they agree on the
// borders. A toolbar frame uses a fixed 3 pixels; any other frame uses the system sizing-frame
// metrics.
void CKtvPMiniFrameWnd::CalcBorderSize(CRect& rectBorderSize) const
{
    if (HoldsToolBar()) {
        rectBorderSize.SetRect(3, 3, 3, 3);
        return;
    }
    const int cx = ::GetSystemMetrics(SM_CXFRAME);
    const int cy = ::GetSystemMetrics(SM_CYFRAME);
    rectBorderSize.SetRect(cx, cy, cx, cy);
}

// A floating frame is never a docking target: the result is always empty, with no tab.
void CKtvPMiniFrameWnd::CalcExpectedDockedRect(CWnd*, CPoint, CRect& rectResult, BOOL& bDrawTab,
                                               CKtvPDockingControlBar**)
{
    rectResult.SetRectEmpty();
    bDrawTab = FALSE;
}

// point is in screen coordinates and the second argument is ignored. Returns the held bar only if
// the point lies in its window rectangle and, when asked, the bar is visible.
CKtvPBaseControlBar* CKtvPMiniFrameWnd::ControlBarFromPoint(CPoint point, int, BOOL bCheckVisibility)
{
    CKtvPBaseControlBar* pBar = GetBar();
    if (pBar == nullptr) {
        return nullptr;
    }
    CRect rect;
    pBar->GetWindowRect(rect);
    if (!rect.PtInRect(point) || (bCheckVisibility && (pBar->GetStyle() & WS_VISIBLE) == 0)) {
        return nullptr;
    }
    return pBar;
}

// The result is relative to the window's top-left corner, not to the screen. Callers such as
// FindButtonByPoint and OnContextMenu add the window's top-left to get screen coordinates.
void CKtvPMiniFrameWnd::GetCaptionRect(CRect& rectCaption) const
{
    CRect rectBorder;
    CalcBorderSize(rectBorder);
    GetWindowRect(rectCaption);
    rectCaption.OffsetRect(-rectCaption.left, -rectCaption.top);
    rectCaption.DeflateRect(rectBorder.left, rectBorder.top, rectBorder.right, rectBorder.bottom);
    rectCaption.bottom = rectCaption.top + m_nCaptionHeight;
}

// The bar is stretched over the whole client area and repainted at once, erasing its background.
void CKtvPMiniFrameWnd::AdjustLayout()
{
    CWnd* pBar = GetControlBar();
    if (pBar == nullptr) {
        return;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    pBar->SetWindowPos(nullptr, rectClient.left, rectClient.top, rectClient.Width(), rectClient.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The bar is laid out again first, so that SizeToContent measures the new layout.
void CKtvPMiniFrameWnd::OnBarRecalcLayout()
{
    if (CKtvPBaseControlBar* pBar = GetBar()) {
        pBar->RecalcLayout();
        SizeToContent();
    }
}

// A frame with no bar reports success, and so does LoadState below.
BOOL CKtvPMiniFrameWnd::SaveState(LPCTSTR lpszProfileName, UINT uiID)
{
    CKtvPBaseControlBar* pBar = GetBar();
    return pBar == nullptr || pBar->SaveState(lpszProfileName, (int)uiID, (UINT)-1);
}

BOOL CKtvPMiniFrameWnd::LoadState(LPCTSTR lpszProfileName, UINT uiID)
{
    CKtvPBaseControlBar* pBar = GetBar();
    return pBar == nullptr || pBar->LoadState(lpszProfileName, (int)uiID, (UINT)-1);
}

// The store order and the load order must match field for field: style, four edges, visibility,
// bar ID, caption flags, pinned state. A rolled-up frame stores its full height, so it comes back
// unrolled.
void CKtvPMiniFrameWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CRect rect;
        GetWindowRect(rect);
        if (m_bRolledUp) {
            rect.bottom = rect.top + m_nHeightBeforeRollUp;
        }
        CWnd* pBar = GetControlBar();
        ar << (DWORD)GetStyle() << rect.left << rect.top << rect.right << rect.bottom << (int)IsWindowVisible()
           << (int)(pBar != nullptr ? pBar->GetDlgCtrlID() : 0) << m_dwCaptionButtons << m_bPinned;
        return;
    }
    DWORD dwStyle = 0;
    CRect rect;
    int nVisible = 0;
    int nBarID = 0;
    ar >> dwStyle >> rect.left >> rect.top >> rect.right >> rect.bottom >> nVisible >> nBarID >>
        m_dwCaptionButtons >> m_bPinned;
    // The bar cannot be looked up yet. SetDockState finds it by this ID once the docking layout is
    // loaded.
    m_nRestoredBarID = (UINT)nBarID;
    // The stored frame comes back at its stored size, an empty toolbar's too.
    m_bSizedToName = TRUE;
    // A stored style is trusted only for the bits a floating frame is made with.
    dwStyle = (dwStyle & kMiniFrameStyles & ~WS_CHILD) | WS_POPUP;
    // If creation fails, the archive exception stops the whole layout load.
    if (!Create(nullptr, dwStyle, rect, m_pParentForLoad, nullptr)) {
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    m_hParentFrame = m_pParentForLoad != nullptr ? m_pParentForLoad->GetSafeHwnd() : nullptr;
}

// Second phase of loading. The frame destroys itself if the stored bar cannot be found, cannot
// float, or has no window. Otherwise it pulls the bar out of a tabbed bar, out of auto-hide, or
// out of another frame or dock, and takes it in.
void CKtvPMiniFrameWnd::SetDockState(CKtvPDockManager* pDockManager)
{
    CKtvPBaseControlBar* pBar = nullptr;
    if (m_nRestoredBarID != 0 && pDockManager != nullptr) {
        pBar = pDockManager->FindBarByID(m_nRestoredBarID, TRUE);
    }
    if (pBar == nullptr || !pBar->CanFloat() || pBar->GetSafeHwnd() == nullptr) {
        DestroyWindow();
        return;
    }
    CWnd* pOwner = m_hParentFrame != nullptr ? CWnd::FromHandle(m_hParentFrame) : nullptr;
    if (CKtvPBaseTabbedBar* pTabbed = pBar->GetParentTabbedBar()) {
        pBar->SetParent(pOwner);
        pTabbed->RemoveControlBar(pBar);
        if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
            pBar->ShowCaption(TRUE);
        }
        pBar->ShowWindow(SW_SHOW);
    }
    if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) &&
        static_cast<CKtvPDockingControlBar*>(pBar)->IsAutoHideMode()) {
        static_cast<CKtvPDockingControlBar*>(pBar)->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
    }
    // A pane in another floating frame leaves it; one docked is floated first.
    if (CKtvPMiniFrameWnd* pCurrent = pBar->GetParentMiniFrame(TRUE); pCurrent != nullptr && pCurrent != this) {
        pCurrent->RemoveControlBar(pBar, FALSE, FALSE);
    } else if (pCurrent == nullptr) {
        // A docked bar is first floated into a frame of its own, so the docking layout lets go of
        // it. That frame is then emptied with bDestroy FALSE, so it hides or destroys itself
        // through the posted check.
        CRect rectBar;
        pBar->GetWindowRect(rectBar);
        pBar->FloatControlBar(rectBar, KTVP_DM_SHOW, FALSE);
        if (CKtvPMiniFrameWnd* pTemporary = pBar->GetParentMiniFrame(TRUE); pTemporary != nullptr && pTemporary != this) {
            pTemporary->RemoveControlBar(pBar, FALSE, FALSE);
        }
    }
    // Order matters: the bar is parented here first, then its old dock layout is updated, and only
    // then is it recorded and laid out for this frame's client height.
    pBar->SetParent(this);
    pBar->AdjustDockingLayout(nullptr);
    AddControlBar(pBar);
    pBar->CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    CRect rectClient;
    GetClientRect(rectClient);
    pBar->CalcLayoutForLength(rectClient.Height(), TRUE);
    pBar->RecalcLayout();
    SizeToContent();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The bar's recent visible state decides whether it shows, and the stored caption flags
    // replace the buttons AddControlBar chose.
    pBar->ShowControlBar(pBar->GetRecentVisibleState(), FALSE, FALSE);
    SetCaptionButtons(m_dwCaptionButtons);
}

// point is in screen coordinates. The tests run in order: outside the window, client area,
// caption, then borders. While the toolbar customize mode is on, a frame holding anything other
// than a toolbar answers HTNOWHERE everywhere.
UINT CKtvPMiniFrameWnd::HitTest(CPoint point, BOOL bDetectCaption)
{
    if (CKtvPToolBar::m_bCustomizeMode && GetControlBar() != nullptr && !HoldsToolBar()) {
        return HTNOWHERE;
    }
    CRect W;
    GetWindowRect(W);
    if (!W.PtInRect(point)) {
        return HTNOWHERE;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    if (rectClient.PtInRect(point)) {
        return HTCLIENT;
    }
    CRect B;
    CalcBorderSize(B);
    const CRect rectCaption(W.left + B.left, W.top + B.top, W.right - B.right, W.top + B.top + m_nCaptionHeight);
    if (rectCaption.PtInRect(point)) {
        // For WM_NCHITTEST (bDetectCaption FALSE), the caption away from buttons reports HTCLIENT.
        // Mouse presses there then arrive as client messages, and OnLButtonDown runs the frame's
        // own drag instead of the system move.
        if (bDetectCaption) {
            return HTCAPTION;
        }
        CKtvPCaptionButton* pBtn = FindButtonByPoint(point);
        return pBtn != nullptr ? pBtn->GetHit() : (UINT)HTCLIENT;
    }
    // A toolbar frame has sizing edges but no corners. A point left over after these tests returns
    // HTNOWHERE.
    if (HoldsToolBar()) {
        if (point.y < W.top + B.top) {
            return HTTOP;
        }
        if (point.x < W.left + B.left) {
            return HTLEFT;
        }
        if (point.y >= W.bottom - B.bottom) {
            return HTBOTTOM;
        }
        if (point.x >= W.right - B.right) {
            return HTRIGHT;
        }
        return HTNOWHERE;
    }
    // Corner zones reach half the cursor size along each edge. With a 32x32 cursor, a point on the
    // top border within 16 pixels of the left edge reports HTTOPLEFT.
    const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2;
    const int cy = ::GetSystemMetrics(SM_CYCURSOR) / 2;
    const BOOL bTop = point.y < W.top + B.top;
    const BOOL bBottom = point.y >= W.bottom - B.bottom;
    const BOOL bLeft = point.x < W.left + B.left;
    const BOOL bRight = point.x >= W.right - B.right;
    const BOOL bNearLeft = point.x < W.left + cx;
    const BOOL bNearRight = point.x >= W.right - cx;
    const BOOL bNearTop = point.y < W.top + cy;
    const BOOL bNearBottom = point.y >= W.bottom - cy;
    if (bTop) {
        return bNearLeft ? HTTOPLEFT : (bNearRight ? HTTOPRIGHT : HTTOP);
    }
    if (bRight) {
        return bNearTop ? HTTOPRIGHT : (bNearBottom ? HTBOTTOMRIGHT : HTRIGHT);
    }
    if (bBottom) {
        return bNearRight ? HTBOTTOMRIGHT : (bNearLeft ? HTBOTTOMLEFT : HTBOTTOM);
    }
    if (bLeft) {
        return bNearTop ? HTTOPLEFT : (bNearBottom ? HTBOTTOMLEFT : HTLEFT);
    }
    return (UINT)CWnd::OnNcHitTest(point);
}

// Drops the held handle when the window object is gone, or when its ID is -1 or 0xFFFF and it is
// not a tabbed bar that still has tabs.
void CKtvPMiniFrameWnd::CheckControlBarValid()
{
    CWnd* pBar = GetControlBar();
    if (pBar == nullptr) {
        m_hEmbeddedBar = nullptr;
        return;
    }
    const int nID = pBar->GetDlgCtrlID();
    const BOOL bValid = (nID != -1 && (UINT)nID != 0xFFFF) ||
                        (pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar)) &&
                         static_cast<CKtvPBaseTabbedBar*>(pBar)->GetTabsNum() > 0);
    if (!bValid) {
        m_hEmbeddedBar = nullptr;
    }
}

void CKtvPMiniFrameWnd::SetRollUpTimer()
{
    CKtvPBaseControlBar* pBar = GetBar();
    if (pBar != nullptr && (pBar->GetControlBarStyle() & KTVP_CBRS_AUTO_ROLLUP) != 0) {
        StartRollUpTimer();
    }
}

// Unlike SetRollUpTimer, this keeps the timer running while the held bar has the auto roll-up
// style.
void CKtvPMiniFrameWnd::KillRollUpTimer()
{
    CKtvPBaseControlBar* pBar = GetBar();
    if (pBar == nullptr || (pBar->GetControlBarStyle() & KTVP_CBRS_AUTO_ROLLUP) == 0) {
        StopRollUpTimer();
    }
}

BOOL CKtvPMiniFrameWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                               CCreateContext* pContext)
{
    return CreateEx(0, lpszWindowName, dwStyle, rect, pParentWnd, pContext);
}

// The sound form of creation: a frame that cannot register with its frame's
// dock manager takes its window with it, so no window outlives its object.
BOOL CKtvPMiniFrameWnd::CreateEx(DWORD dwStyleEx, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                 CWnd* pParentWnd, CCreateContext* pContext)
{
    // CS_DBLCLKS is needed for the frame to get the double-clicks OnLButtonDblClk handles.
    // CS_SAVEBITS is added only if m_bUseSaveBits is set.
    const CString strClass = KtvRegisterBarWndClass("KtvMiniWrame", m_bUseSaveBits ? CS_DBLCLKS | CS_SAVEBITS
                                                                                   : CS_DBLCLKS);
    // Set before the window exists, so the handlers that run during creation already have it.
    m_hParentFrame = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    // WS_POPUP is always added, whatever style the caller passes.
    if (!CWnd::CreateEx(dwStyleEx, strClass, lpszWindowName, dwStyle | WS_POPUP, rect, pParentWnd, 0, pContext)) {
        return FALSE;
    }
    // A parent must be a frame window with a dock manager. A frame created without a parent joins
    // no manager.
    if (pParentWnd != nullptr) {
        CKtvPDockManager* pDockManager =
            pParentWnd->IsFrameWnd() ? globalUtils.GetDockManager(pParentWnd) : nullptr;
        if (pDockManager == nullptr) {
            DestroyWindowKeepObject();
            return FALSE;
        }
        pDockManager->AddMiniFrame(this);
    }
    // The drag outline is tied to the frame only after creation and registration have both
    // succeeded.
    m_dragFrame.Attach(this);
    return TRUE;
}

// Destroys the window while the caller keeps (and deletes) the object.
void CKtvPMiniFrameWnd::DestroyWindowKeepObject()
{
    // With the flag off, OnNcDestroy does not delete the object. The flag is turned back on so
    // that a later destruction deletes as usual.
    m_bDeleteOnNcDestroy = FALSE;
    DestroyWindow();
    m_bDeleteOnNcDestroy = TRUE;
}

BOOL CKtvPMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Every frame created through the normal path keeps its caption active together with its
    // owner.
    cs.style |= MFS_SYNCACTIVE;
    return CWnd::PreCreateWindow(cs);
}

BOOL CKtvPMiniFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    const UINT m = pMsg->message;
    // Mouse, non-client mouse and key-down messages go to the tooltip control, which shows and
    // hides tips from them.
    const BOOL bRelay = (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK) ||
                        m == WM_KEYDOWN;
    if (bRelay && m_ToolTip.GetSafeHwnd() != nullptr) {
        m_ToolTip.RelayEvent(pMsg);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// --- moving and docking ---------------------------------------------------------------------------------

void CKtvPMiniFrameWnd::SetDragMode(BOOL bOnOff)
{
    // The bar is told whether a drag is on. When the drag ends, a window passed to EnterDragMode
    // is destroyed, the stored handle is cleared, and the bar may destroy a frame it marked.
    auto* pBar = dynamic_cast<CKtvPControlBar*>(GetControlBar());
    if (pBar != nullptr) {
        pBar->SetDragMode(bOnOff);
    }
    if (bOnOff) {
        return;
    }
    if (m_hWndToDelete != nullptr && ::IsWindow(m_hWndToDelete)) {
        ::DestroyWindow(m_hWndToDelete);
    }
    m_hWndToDelete = nullptr;
    if (pBar != nullptr) {
        pBar->DestroyMiniFrameToDelete(this);
    }
}

void CKtvPMiniFrameWnd::EnterDragMode(HWND hWndToDelete)
{
    // A second call during a drag does nothing. Only the first window passed to be deleted is kept
    // until SetDragMode(FALSE) clears it.
    if (m_bCaptured) {
        return;
    }
    SetCapture();
    if (m_hWndToDelete == nullptr) {
        m_hWndToDelete = hWndToDelete;
    }
    m_bCaptured = true;
    m_bMoveBeganFloating = false;
    SetDragMode(TRUE);
    ::GetCursorPos(&m_dragFrame.m_ptLastCursor);
    if (GetDockingMode() == KTVP_DT_IMMEDIATE) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
    }
}

// The lowest screen line of the owner frame's caption and docked menu bar
// while the frame shows; the top of the screen otherwise.
int CKtvPMiniFrameWnd::GetFrameMenuBottom() const
{
    // The value is INT_MIN when there is nothing to keep clear of, so no rectangle top can lie
    // above it.
    return FrameMenuBottom(m_hParentFrame);
}

int CKtvPMiniFrameWnd::FrameMenuBottom(HWND hParentFrame)
{
    CWnd* pFrame = hParentFrame != nullptr ? CWnd::FromHandlePermanent(hParentFrame) : nullptr;
    // A missing, hidden or minimized frame returns INT_MIN, which turns off the push-down in
    // KeptOnScreen.
    if (pFrame == nullptr || !pFrame->IsWindowVisible() || pFrame->IsIconic()) {
        return INT_MIN;
    }
    CRect rectClient;
    pFrame->GetClientRect(rectClient);
    pFrame->ClientToScreen(rectClient);
    int nBottom = rectClient.top;
    CKtvPFrameHooks* pHooks = KtvGetFrameHooks(pFrame);
    CKtvPFrameImpl* pImpl = pHooks != nullptr ? pHooks->GetFrameImpl() : nullptr;
    CKtvPMenuBar* pMenuBar = pImpl != nullptr ? pImpl->m_pMenuBar : nullptr;
    // The menu bar counts only if it is shown, docked rather than floating, and its top lies in
    // the upper half of the client area. With a client area from 100 to 700 and a menu from 100 to
    // 125, the result is 125.
    if (pMenuBar != nullptr && pMenuBar->GetSafeHwnd() != nullptr && pMenuBar->IsWindowVisible() &&
        pMenuBar->GetParentMiniFrame(TRUE) == nullptr) {
        CRect rectMenu;
        pMenuBar->GetWindowRect(rectMenu);
        if (rectMenu.top < rectClient.top + rectClient.Height() / 2) {
            nBottom = std::max<int>(nBottom, rectMenu.bottom);
        }
    }
    return nBottom;
}

// The smallest size a floating frame's rectangle is raised to: 200 wide and 100 tall.
const CSize CKtvPMiniFrameWnd::m_sizeFloatingMin(200, 100);

void CKtvPMiniFrameWnd::RaiseToFloatingMinimum(CRect& rect)
{
    // An empty rectangle is left as it is. Growth is to the right and down, so the top-left corner
    // stays: 150x300 becomes 200x300.
    if (rect.IsRectEmpty()) {
        return;
    }
    rect.right = rect.left + std::max<int>(rect.Width(), m_sizeFloatingMin.cx);
    rect.bottom = rect.top + std::max<int>(rect.Height(), m_sizeFloatingMin.cy);
}

// Where a floating frame at rect is kept: whole on the screen, and not over
// the main window's caption and menu, where it would hide them. The drag
// outline is kept so too, so that it shows where the frame lands.
CRect CKtvPMiniFrameWnd::KeptOnScreen(const CRect& rect, HWND hParentFrame, int nCaptionHeight)
{
    CRect rectKept = rect;
    globalUtils.KeepRectInWorkArea(rectKept);
    // Example: the work area ends at 700, the menu bottom is 125, and a frame 600 tall overlaps
    // the main window. Moved down it spans 125 to 725. Kept on the work area it would be 100 to
    // 700, above the menu, so it becomes 125 to 700 instead.
    const int nMenuBottom = FrameMenuBottom(hParentFrame);
    if (rectKept.top < nMenuBottom) {
        CRect rectFrame;
        ::GetWindowRect(hParentFrame, rectFrame);
        // Only frames that overlap the main window across its width are pushed down. A frame
        // beside it, such as on another monitor, keeps its place.
        if (rectKept.right > rectFrame.left && rectKept.left < rectFrame.right) {
            rectKept.OffsetRect(0, nMenuBottom - rectKept.top);
            CRect rectBelow = rectKept;
            globalUtils.KeepRectInWorkArea(rectBelow);
            if (rectBelow.top < nMenuBottom) {
                // Too tall for the room below the menu: it loses the height it overhangs.
                rectKept.bottom = std::max<int>(nMenuBottom + nCaptionHeight, rectBelow.bottom);
            } else {
                rectKept = rectBelow;
            }
        }
    }
    return rectKept;
}

// Let go where nothing docks, the frame stays where it was moved, but whole on
// the screen it was let go on: its caption, buttons and tabs within reach.
void CKtvPMiniFrameWnd::KeepOnScreen()
{
    CRect rect;
    GetWindowRect(rect);
    const CRect rectKept = KeptOnScreen(rect, m_hParentFrame, GetCaptionHeight());
    // The frame is moved only if the rectangle changed, and it is neither activated nor reordered.
    if (rectKept != rect) {
        SetWindowPos(nullptr, rectKept.left, rectKept.top, rectKept.Width(), rectKept.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CKtvPMiniFrameWnd::EndMove()
{
    // Capture is released only if this frame took it, so capture another window holds is left
    // alone.
    if (m_bCaptured) {
        ReleaseCapture();
    }
    m_bCaptured = false;
    SetDragMode(FALSE);
}

void CKtvPMiniFrameWnd::SaveRecentFloatingState()
{
    // CancelMove and OnCancelMode return the frame to this rectangle. The bar also gets it as its
    // recent floating place, plus the cursor in its own client coordinates as the hot spot.
    GetWindowRect(m_rectRecentFloat);
    if (auto* pBar = dynamic_cast<CKtvPControlBar*>(GetControlBar())) {
        pBar->GetRecentDockInfo().SetRecentFloatRect(m_rectRecentFloat);
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        pBar->ScreenToClient(&ptCursor);
        pBar->SetClientHotSpot(ptCursor);
    }
}

// False when there is no parent frame or it has no hooks. The hooks may dock the bar and destroy
// this frame, so callers check the window afterwards.
BOOL CKtvPMiniFrameWnd::NotifyFrameOfMove()
{
    CWnd* pFrame = m_hParentFrame != nullptr ? CWnd::FromHandlePermanent(m_hParentFrame) : nullptr;
    CKtvPFrameHooks* pHooks = pFrame != nullptr ? KtvGetFrameHooks(pFrame) : nullptr;
    return pHooks != nullptr && pHooks->OnMoveMiniFrame(this);
}

// Status 0 does nothing, 1 docks, and 2 tabs onto the target. TRUE means nothing was tried: status
// 0, a tab request with no attachable target, or a target that is itself floating. FALSE follows
// any attempt. The third argument is ignored.
BOOL CKtvPMiniFrameWnd::DockWithStatus(int nStatus, CWnd* pTarget, int)
{
    if (nStatus == 0) {
        return TRUE;
    }
    auto* pTargetBar = pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))
                           ? static_cast<CKtvPDockingControlBar*>(pTarget)
                           : nullptr;
    if (nStatus == 2 && (pTargetBar == nullptr || !pTargetBar->CanBeAttached())) {
        return TRUE;
    }
    if (pTargetBar != nullptr && pTargetBar->GetParentMiniFrame(TRUE) != nullptr) {
        return TRUE;
    }
    const BOOL bWasMoving = m_bCaptured;
    EndMove();
    m_nDockStatus = nStatus;
    m_pDockTarget = pTargetBar;
    BOOL bDocked = FALSE;
    // Nothing after this line reads the frame's members, since the frame may be gone.
    CKtvPBaseControlBar* pBar = DockFrame(bDocked);  // may destroy this frame
    if (pBar != nullptr) {
        pBar->AdjustDockingLayout(nullptr);
        // A bar that was being dragged and ended up docked goes on being dragged as a docked bar.
        if (bWasMoving && pBar->IsKindOf(RUNTIME_CLASS(CKtvPControlBar)) && !pBar->IsFloating()) {
            static_cast<CKtvPControlBar*>(pBar)->EnterDragMode(FALSE);
        }
    }
    return FALSE;
}

CKtvPBaseControlBar* CKtvPMiniFrameWnd::DockFrame(BOOL& bDocked)
{
    bDocked = FALSE;
    auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(GetControlBar());
    const int nMode = GetDockingMode();
    // Immediate mode uses the status DockWithStatus stored. The bar is returned for a dock attempt
    // whether or not it docked, and bDocked tells which.
    if (nMode == KTVP_DT_IMMEDIATE) {
        if (m_nDockStatus == 1 && pBar != nullptr) {
            m_nDockStatus = 0;
            bDocked = pBar->DockByMouse(m_pDockTarget);
            return pBar;
        }
        if (m_nDockStatus == 2 && m_pDockTarget != nullptr && pBar != nullptr) {
            CKtvPDockingControlBar* pResult = pBar->AttachToTabbedBar(m_pDockTarget, KTVP_DM_MOUSE, TRUE);
            // Tabbing that failed left the bar floating: it is not docked.
            bDocked = pResult != nullptr;
            return pResult;
        }
        m_nDockStatus = 0;
        return pBar;
    }
    // Modes other than immediate and standard dock nothing.
    if (nMode != KTVP_DT_STANDARD) {
        return nullptr;
    }
    const CRect rectOutline = m_dragFrame.m_rectOutline;
    // A click on the caption that never left the drag distance showed no outline: it docks nothing.
    if (rectOutline.IsRectEmpty() && !m_dragFrame.IsShown()) {
        return nullptr;
    }
    // The outline is erased before docking so that it does not stay drawn over the new layout.
    m_dragFrame.EndOutline(TRUE);
    const HWND hWnd = GetSafeHwnd();
    // The global flag is held TRUE during the dock and then put back to its earlier value, so an
    // outer setting survives.
    const BOOL bLoading = g_bKtvLoadingBars;
    g_bKtvLoadingBars = TRUE;
    CKtvPDockingControlBar* pResult = DockBarAtCursor(bDocked);
    g_bKtvLoadingBars = bLoading;
    if (CWnd* pFrame = m_hParentFrame != nullptr ? CWnd::FromHandlePermanent(m_hParentFrame) : nullptr;
        pFrame != nullptr && pFrame->IsFrameWnd()) {
        static_cast<CFrameWnd*>(pFrame)->RecalcLayout();
    }
    // Docking may have destroyed the frame. The handle taken before the dock is checked, so
    // nothing is called on a dead window.
    if (!::IsWindow(hWnd)) {
        return pResult;
    }
    const BOOL bStillHere = pResult == nullptr || pResult->GetParentMiniFrame(TRUE) == this;
    // If nothing docked and the bar is still here, the frame moves to where the outline was let
    // go, and is shown again if it was hidden while it holds a bar.
    if (!rectOutline.IsRectEmpty() && !bDocked && bStillHere) {
        MoveWindow(rectOutline.left, rectOutline.top, rectOutline.Width(), rectOutline.Height(), TRUE);
        if (!IsWindowVisible() && GetControlBarCount() > 0) {
            ShowWindow(SW_SHOW);
        }
    }
    return pResult;
}

CKtvPDockingControlBar* CKtvPMiniFrameWnd::DockBarAtCursor(BOOL& bDocked)
{
    bDocked = FALSE;
    auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(GetControlBar());
    if (pBar == nullptr || !CanDockAtCursor()) {
        return nullptr;
    }
    // In standard mode a hidden bar is shown first, so it docks visible.
    if (GetDockingMode() == KTVP_DT_STANDARD && !pBar->IsWindowVisible()) {
        pBar->ShowWindow(SW_SHOW);
    }
    return dynamic_cast<CKtvPDockingControlBar*>(pBar->DockAtCursor(bDocked));
}


BOOL CKtvPMiniFrameWnd::CanDockAtCursor() const
{
    // A held Control key (negative GetKeyState) turns docking off for this drop.
    if (::GetKeyState(VK_CONTROL) < 0) {
        return FALSE;
    }
    CKtvPDockManager* pDockManager = GetParentDockManager();
    // With no dock manager, nothing is checked and docking is allowed.
    if (pDockManager == nullptr) {
        return TRUE;
    }
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rect;
    BOOL bDrawTab = FALSE;
    CKtvPDockingControlBar* pTarget = nullptr;
    pDockManager->CalcExpectedDockedRect(const_cast<CKtvPMiniFrameWnd*>(this), pt, rect, bDrawTab, &pTarget);
    // An empty expected rectangle means no docking place lies under the cursor.
    return !rect.IsRectEmpty();
}

void CKtvPMiniFrameWnd::SetDockingTimer(UINT nElapse)
{
    // Killing first means a new call restarts the interval and leaves one docking timer.
    KillDockingTimer();
    m_nDockTimerID = SetTimer(kDockTimer, nElapse, nullptr);
}

void CKtvPMiniFrameWnd::KillDockingTimer()
{
    if (m_nDockTimerID != 0) {
        KillTimer(kDockTimer);
    }
    m_nDockTimerID = 0;
}

void CKtvPMiniFrameWnd::MoveDragFrame() { m_dragFrame.MoveDragFrame(TRUE); }

int CKtvPMiniFrameWnd::GetDockingMode() const
{
    CKtvPBaseControlBar* pBar = GetBar();
    // Without a bar, the process-wide default mode is used.
    return pBar != nullptr ? pBar->GetDockingMode() : g_nKtvDefaultDockMode;
}

LRESULT CKtvPMiniFrameWnd::OnMovingFrame(WPARAM, LPARAM)
{
    // Default processing runs first, and its result is returned, so the system still sees the
    // moving rectangle it proposed.
    const LRESULT lResult = Default();
    NotifyFrameOfMove();
    return lResult;
}

// The button the torn-off popup hung from was drawn pressed, its frame a little
// outside it: it is drawn again now that the popup is gone.
void CKtvPMiniFrameWnd::RedrawPopupParentButton(CWnd* pMenuWnd)
{
    auto* pPopup = DYNAMIC_DOWNCAST(CKtvPPopupMenu, pMenuWnd);
    CKtvPToolbarMenuButton* pButton = pPopup != nullptr ? pPopup->m_pParentButton : nullptr;
    CWnd* pParentBar = pButton != nullptr ? pButton->m_pWndParent : nullptr;
    if (pParentBar == nullptr || pParentBar->GetSafeHwnd() == nullptr) {
        return;
    }
    CRect rect = pButton->m_rect;
    rect.InflateRect(4, 4);
    pParentBar->InvalidateRect(rect);
    pParentBar->UpdateWindow();
}

// Tears a toolbar off a popup menu and moves it with the mouse in a modal loop. Example: a frame
// at (100,200)-(300,260) puts the cursor at (200,205) with offset (100,5); a move to (400,500)
// places the frame at (300,495).
BOOL CKtvPMiniFrameWnd::MoveLoop(CWnd* pMenuWnd)
{
    if (pMenuWnd != nullptr) {
        pMenuWnd->ShowWindow(SW_HIDE);
        RedrawPopupParentButton(pMenuWnd);
    }
    CWnd* pBar = GetControlBar();
    if (pBar == nullptr) {
        return FALSE;
    }
    MSG msg;
    // Pending paints are dispatched first, so the hidden popup's area and the redrawn button are
    // up to date before the loop starts.
    while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        ::DispatchMessage(&msg);
    }
    // If another window holds the capture, there is no tear-off.
    if (CWnd::GetCapture() != nullptr) {
        return FALSE;
    }
    pBar->SetCapture();
    CRect rect;
    GetWindowRect(rect);
    const CPoint ptCursor((rect.left + rect.right) / 2, rect.top + 5);
    ::SetCursorPos(ptCursor.x, ptCursor.y);
    const CSize sizeOffset(ptCursor.x - rect.left, 5);

    BOOL bSuccess = FALSE;
    BOOL bDone = FALSE;
    // The loop also ends if the bar loses the capture.
    while (!bDone && CWnd::GetCapture() == pBar) {
        // WM_QUIT is posted again so that the outer message loop still ends.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            // The coordinates are relative to the window the message came to, normally the bar,
            // which holds the capture, and are converted to screen coordinates.
            CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            ::ClientToScreen(msg.hwnd, &pt);
            SetWindowPos(nullptr, pt.x - sizeOffset.cx, pt.y - sizeOffset.cy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        // Key-downs other than Esc are swallowed while the loop runs.
        case WM_KEYDOWN:
            bDone = msg.wParam == VK_ESCAPE;
            break;
        case WM_LBUTTONUP:
            bSuccess = TRUE;
            bDone = TRUE;
            break;
        case WM_RBUTTONDOWN:
            bDone = TRUE;
            break;
        default:
            ::DispatchMessage(&msg);
            break;
        }
    }
    ReleaseCapture();
    if (pMenuWnd != nullptr && ::IsWindow(pMenuWnd->GetSafeHwnd())) {
        // On success the popup is closed and the focus goes to the top frame. On cancel the popup
        // comes back without activation, and the toolbar is removed from the frame hooks and
        // destroyed.
        if (bSuccess) {
            pMenuWnd->SendMessage(WM_CLOSE);
            CFrameWnd* pTop = g_pKtvTopLevelFrameOverride != nullptr ? g_pKtvTopLevelFrameOverride : GetTopLevelFrame();
            if (pTop != nullptr) {
                pTop->SetFocus();
            }
        } else {
            pMenuWnd->ShowWindow(SW_SHOWNOACTIVATE);
        }
    }
    if (!bSuccess) {
        CFrameWnd* pTop = g_pKtvTopLevelFrameOverride != nullptr ? g_pKtvTopLevelFrameOverride : GetTopLevelFrame();
        if (CKtvPFrameHooks* pHooks = pTop != nullptr ? KtvGetFrameHooks(pTop) : nullptr) {
            if (CKtvPFrameImpl* pImpl = pHooks->GetFrameImpl()) {
                pImpl->RemoveTearOffToolbar(static_cast<CKtvPControlBar*>(pBar));
            }
        }
        pBar->DestroyWindow();
    }
    return bSuccess;
}

// --- caption buttons --------------------------------------------------------------------------------------

CKtvPCaptionButton* CKtvPMiniFrameWnd::AddButton(UINT nHit)
{
    // The list never holds two buttons with the same hit code. The menu hit code gets the
    // menu-button type, and new buttons go to the head of the list.
    if (CKtvPCaptionButton* pBtn = FindButton(nHit)) {
        return pBtn;
    }
    CKtvPCaptionButton* pBtn = nHit == KTVP_HTMENU ? new CKtvPCaptionMenuButton(nHit) : new CKtvPCaptionButton(nHit);
    m_lstCaptionButtons.AddHead(pBtn);
    return pBtn;
}

CKtvPCaptionButton* CKtvPMiniFrameWnd::FindButton(UINT nHit) const
{
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pBtn = static_cast<CKtvPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (pBtn->GetHit() == nHit) {
            return pBtn;
        }
    }
    return nullptr;
}

// Button rectangles are relative to the window, so they are offset to screen coordinates. Hidden
// buttons are never found.
CKtvPCaptionButton* CKtvPMiniFrameWnd::FindButtonByPoint(CPoint point) const
{
    CRect rectWindow;
    GetWindowRect(rectWindow);
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pBtn = static_cast<CKtvPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        CRect rect = pBtn->GetRect();
        rect.OffsetRect(rectWindow.TopLeft());
        if (!pBtn->m_bHidden && rect.PtInRect(point)) {
            return pBtn;
        }
    }
    return nullptr;
}

void CKtvPMiniFrameWnd::RemoveButtons()
{
    while (!m_lstCaptionButtons.IsEmpty()) {
        delete static_cast<CKtvPCaptionButton*>(m_lstCaptionButtons.RemoveHead());
    }
    // The hot code named a button that was just deleted.
    m_nHot = 0;
}

// Walks from the tail. Right-aligned buttons are placed from the right edge leftward with 4-pixel
// gaps: in a caption from 0 to 200, 16-pixel buttons start at 184 and then 164. Left-aligned ones
// go rightward from the left edge. All are centred vertically.
void CKtvPMiniFrameWnd::ArrangeCaptionButtons()
{
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    const CSize B = CKtvPCaptionButton::GetSize();
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    const int y = rectCaption.top + (rectCaption.Height() - B.cy) / 2;
    int xLeft = rectCaption.left;
    int xRight = rectCaption.right;
    for (POSITION pos = m_lstCaptionButtons.GetTailPosition(); pos != nullptr;) {
        auto* pBtn = static_cast<CKtvPCaptionButton*>(m_lstCaptionButtons.GetPrev(pos));
        if (pBtn->m_bHidden) {
            continue;
        }
        if (pBtn->m_bLeftAlign) {
            pBtn->m_ptOrigin = CPoint(xLeft, y);
            xLeft += B.cx + 4;
        } else {
            pBtn->m_ptOrigin = CPoint(xRight - B.cx, y);
            xRight = pBtn->m_ptOrigin.x - 4;
        }
    }
    UpdateTooltips();
}

void CKtvPMiniFrameWnd::UpdateTooltips()
{
    if (m_ToolTip.GetSafeHwnd() == nullptr) {
        return;
    }
    // Tool number i gets the i-th button from the head, the same numbering SyncTooltipTools and
    // OnNeedTipText use. The loop stops when tools run out.
    int nTool = 1;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr && nTool <= m_ToolTip.GetToolCount();
         nTool++) {
        auto* pBtn = static_cast<CKtvPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        m_ToolTip.SetToolRect(this, (UINT_PTR)nTool, pBtn->GetClientRectIn(this));
    }
}

void CKtvPMiniFrameWnd::SyncTooltipTools()
{
    // The tools are rebuilt only when their count differs from the button count. They are added
    // with empty rectangles, and ArrangeCaptionButtons then sets the rectangles through
    // UpdateTooltips, which is why SetCaptionButtons calls this first.
    if (m_ToolTip.GetSafeHwnd() == nullptr || m_ToolTip.GetToolCount() == m_lstCaptionButtons.GetCount()) {
        return;
    }
    for (int i = m_ToolTip.GetToolCount(); i >= 1; i--) {
        m_ToolTip.DelTool(this, (UINT_PTR)i);
    }
    const CRect rectEmpty(0, 0, 0, 0);
    for (int i = 1; i <= (int)m_lstCaptionButtons.GetCount(); i++) {
        m_ToolTip.AddTool(this, LPSTR_TEXTCALLBACK, rectEmpty, (UINT_PTR)i);
    }
}

void CKtvPMiniFrameWnd::RedrawButton(CKtvPCaptionButton* pBtn)
{
    if (pBtn == nullptr) {
        return;
    }
    // During the synchronous WM_NCPAINT, m_rectRedraw clips the border and caption drawing to this
    // button. It is cleared afterwards so that later paints cover the whole frame.
    m_rectRedraw = pBtn->GetRect();
    SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    UpdateWindow();
}

// point is in screen coordinates. Disabled buttons are never hot. The capture is taken while the
// cursor is over a button so that leaving it is noticed, and released when it leaves. Neither
// happens while a button is pressed or the frame is being dragged.
void CKtvPMiniFrameWnd::OnTrackCaptionButtons(CPoint point)
{
    const UINT nOldHot = m_nHot;
    CKtvPCaptionButton* pBtn = FindButtonByPoint(point);
    if (pBtn != nullptr && !pBtn->m_bEnabled) {
        pBtn = nullptr;
    }
    m_nHot = pBtn != nullptr ? pBtn->GetHit() : 0;
    if (pBtn != nullptr) {
        pBtn->m_bFocused = TRUE;
    }
    if (m_nHot != nOldHot) {
        RedrawButton(pBtn);
        if (CKtvPCaptionButton* pOld = FindButton(nOldHot)) {
            pOld->m_bFocused = FALSE;
            RedrawButton(pOld);
        }
    }
    if (m_nHit != 0 || m_bCaptured) {
        return;
    }
    if (m_nHot != 0 && CWnd::GetCapture() != this) {
        SetCapture();
    } else if (m_nHot == 0 && nOldHot != 0 && CWnd::GetCapture() == this) {
        ReleaseCapture();
    }
}

void CKtvPMiniFrameWnd::StopCaptionButtonsTracking()
{
    // Un-presses and un-focuses the tracked buttons, releasing the capture only if no drag holds
    // it.
    if (CKtvPCaptionButton* pBtn = FindButton(m_nHit)) {
        pBtn->m_bPushed = FALSE;
        if (CWnd::GetCapture() == this && !m_bCaptured) {
            ReleaseCapture();
        }
        RedrawButton(pBtn);
    }
    m_nHit = 0;
    if (CKtvPCaptionButton* pBtn = FindButton(m_nHot)) {
        pBtn->m_bFocused = FALSE;
        if (CWnd::GetCapture() == this && !m_bCaptured) {
            ReleaseCapture();
        }
        RedrawButton(pBtn);
    }
    m_nHot = 0;
}

void CKtvPMiniFrameWnd::OnPressButtonUp(UINT nHit)
{
    // Acts only for the menu button, and never in customize mode.
    if (nHit != KTVP_HTMENU || CKtvPToolBar::m_bCustomizeMode) {
        return;
    }
    auto* pToolBar = dynamic_cast<CKtvPToolBar*>(GetControlBar());
    CKtvPCaptionButton* pBtn = FindButton(KTVP_HTMENU);
    if (pToolBar == nullptr || pBtn == nullptr || pToolBar->m_pCustomizeBtn == nullptr ||
        !pToolBar->m_bQuickCustomize) {
        return;
    }
    pBtn->m_bPushed = TRUE;
    CString strName;
    pToolBar->GetWindowText(strName);
    // A name of only spaces counts as empty and is replaced by the untitled string.
    strName.Trim();
    if (strName.IsEmpty()) {
        strName.LoadString(IDS_KTVP_UNTITLED);
    }
    CMenu menuDummy;
    menuDummy.CreatePopupMenu();
    menuDummy.AppendMenu(MF_STRING, 1, "DUMMY");
    CMenu menuBar;
    menuBar.CreatePopupMenu();
    // The menu built here has one top item with a submenu, which holds the toolbar's name (with a
    // one-item submenu of its own) and the customize command.
    menuBar.AppendMenu(MF_POPUP, (UINT_PTR)menuDummy.Detach(), strName);
    menuBar.AppendMenu(MF_STRING, pToolBar->m_pCustomizeBtn->m_nID, pToolBar->m_pCustomizeBtn->m_strText);
    CString strAddRemove;
    strAddRemove.LoadString(IDS_KTVP_ADD_REMOVE_BUTTONS);
    CMenu menuTop;
    menuTop.CreatePopupMenu();
    menuTop.AppendMenu(MF_POPUP, (UINT_PTR)menuBar.Detach(), strAddRemove);

    CRect rectWindow;
    GetWindowRect(rectWindow);
    // The popup opens at the button's origin, moved 2 pixels left and 9 up, in screen coordinates.
    const CPoint pt = rectWindow.TopLeft() + pBtn->m_ptOrigin + CPoint(-2, -9);
    auto* pPopup = new CKtvPPopupMenu;
    pPopup->ShowAllCommands();
    // The button stays pushed while the popup is open, and is released here only if the popup
    // could not be created.
    if (!pPopup->Create(this, pt.x, pt.y, menuTop.Detach())) {
        pBtn->m_bPushed = FALSE;
    }
}

// --- roll-up ------------------------------------------------------------------------------------------

void CKtvPMiniFrameWnd::StartRollUpTimer()
{
    // Calling it again while the timer runs does nothing. The pin button appears only while the
    // timer runs.
    if (m_nRollTimerID != 0) {
        return;
    }
    m_nRollTimerID = SetTimer(kRollTimer, m_nRollTimeOut, nullptr);
    SetCaptionButtons(m_dwCaptionButtons | KTVP_CAPTION_BTN_PIN);
}

void CKtvPMiniFrameWnd::StopRollUpTimer()
{
    if (m_nRollTimerID == 0) {
        return;
    }
    KillTimer(kRollTimer);
    m_nRollTimerID = 0;
    SetCaptionButtons(m_dwCaptionButtons & ~KTVP_CAPTION_BTN_PIN);
}

// Runs every m_nRollTimeOut milliseconds, 250 unless changed. It is skipped while the dock manager
// is update-locked.
void CKtvPMiniFrameWnd::OnCheckRollState()
{
    CKtvPDockManager* pDockManager = GetParentDockManager();
    if (pDockManager != nullptr && pDockManager->IsUpdateLocked()) {
        return;
    }
    const BOOL bRollDown = m_bRolledUp && IsCursorOverFrame();
    const BOOL bRollUp = !m_bRolledUp && CanRollUp();
    CRect rect;
    GetWindowRect(rect);
    if (bRollDown) {
        SetWindowPos(nullptr, 0, 0, rect.Width(), m_nHeightBeforeRollUp, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRolledUp = FALSE;
    } else if (bRollUp) {
        CRect rectClient;
        GetClientRect(rectClient);
        m_nHeightBeforeRollUp = rect.Height();
        // Rolled up, the height is the window height minus the client height, which leaves caption
        // and borders. A frame 300 tall with a 270-tall client becomes 30 tall, and 300 is
        // remembered.
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height() - rectClient.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRolledUp = TRUE;
    }
}

void CKtvPMiniFrameWnd::UpdateCaptionMetrics()
{
    m_nCaptionHeight = ::GetSystemMetrics(SM_CYSMCAPTION);
    // The smallest frame is 15 pixels larger than the caption height in both directions.
    m_sizeMinSize = CSize(m_nCaptionHeight + 15, m_nCaptionHeight + 15);
}

// Width is the base width plus every button's width plus the side borders; height is the caption
// plus the base height plus the top and bottom borders. Neither goes below m_sizeMinSize. Base
// 100x50, two 16-pixel buttons and 3-pixel borders give 138 wide.
void CKtvPMiniFrameWnd::CalcMinSize(CSize& sizeBase, MINMAXINFO* lpMMI)
{
    CRect B;
    CalcBorderSize(B);
    int nButtons = 0;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        nButtons += static_cast<CKtvPCaptionButton*>(m_lstCaptionButtons.GetNext(pos))->GetRect().Width();
    }
    lpMMI->ptMinTrackSize.x = std::max((int)m_sizeMinSize.cx, (int)(sizeBase.cx + nButtons + B.left + B.right));
    lpMMI->ptMinTrackSize.y = std::max((int)m_sizeMinSize.cy, (int)(m_nCaptionHeight + sizeBase.cy + B.top + B.bottom));
}

// --- closing --------------------------------------------------------------------------------------------

BOOL CKtvPMiniFrameWnd::AskFrameBeforeClose()
{
    CFrameWnd* pTop = g_pKtvTopLevelFrameOverride != nullptr ? g_pKtvTopLevelFrameOverride : GetTopLevelFrame();
    CKtvPFrameHooks* pHooks = pTop != nullptr ? KtvGetFrameHooks(pTop) : nullptr;
    // With no frame hooks, closing is allowed.
    return pHooks == nullptr || pHooks->OnCloseMiniFrame(this);
}

void CKtvPMiniFrameWnd::CloseMiniFrame()
{
    // The frame and the bar are only hidden. The bar stays in the frame, so it can be shown again.
    ShowWindow(SW_HIDE);
    if (CWnd* pBar = GetControlBar()) {
        pBar->ShowWindow(SW_HIDE);
    }
}

// --- the process's floating frames ------------------------------------------------------------------------

void CKtvPMiniFrameWnd::RedrawAll()
{
    for (POSITION pos = m_lstFrames.GetHeadPosition(); pos != nullptr;) {
        const HWND hWnd = m_lstFrames.GetNext(pos);
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd)) {
            // RDW_FRAME repaints the drawn caption and borders, and RDW_ALLCHILDREN repaints the
            // held bar.
            pWnd->RedrawWindow(nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        }
    }
}

void CKtvPMiniFrameWnd::AddRemoveBarFromGlobalList(CKtvPBaseControlBar* pBar, BOOL bAdd)
{
    if (pBar == nullptr) {
        return;
    }
    // IDs -1 and 0xFFFF are never entered or removed.
    auto enter = [bAdd](CWnd* pWnd) {
        const int nID = pWnd->GetDlgCtrlID();
        if (nID == -1 || (UINT)nID == 0xFFFF) {
            return;
        }
        if (bAdd) {
            m_mapFloatingBars.SetAt((UINT)nID, pWnd->GetSafeHwnd());
        } else {
            m_mapFloatingBars.RemoveKey((UINT)nID);
        }
    };
    const int nID = pBar->GetDlgCtrlID();
    if (nID != -1 && (UINT)nID != 0xFFFF) {
        enter(pBar);
        return;
    }
    // A tabbed bar without a usable ID of its own is entered through each of its tabs, each under
    // that tab's own ID.
    if (!pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
        return;
    }
    auto* pTabbed = static_cast<CKtvPBaseTabbedBar*>(pBar);
    for (int i = 0; i < pTabbed->GetTabsNum(); i++) {
        if (CWnd* pTab = pTabbed->FindBarByTabNumber(i, TRUE)) {
            enter(pTab);
        }
    }
}

CKtvPBaseControlBar* CKtvPMiniFrameWnd::FindFloatingBarByID(UINT nID)
{
    HWND hWnd = nullptr;
    if (!m_mapFloatingBars.Lookup(nID, hWnd)) {
        return nullptr;
    }
    // A handle that outlived its object gives null, not a stale pointer.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))
               ? static_cast<CKtvPBaseControlBar*>(pWnd)
               : nullptr;
}

// --- message handlers ---------------------------------------------------------------------------------------

int CKtvPMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // The handle is registered before the tooltip is made. A failed tooltip does not stop
    // creation, and later tooltip calls check for its window.
    m_lstFrames.AddTail(GetSafeHwnd());
    if (m_ToolTip.Create(this)) {
        m_ToolTip.Activate(TRUE);
        // -1 leaves the tooltip's default maximum width.
        if (globalData.m_nTooltipMaxWidth != -1) {
            m_ToolTip.SetMaxTipWidth(globalData.m_nTooltipMaxWidth);
        }
    }
    return 0;
}

void CKtvPMiniFrameWnd::OnDestroy()
{
    EndMove();
    KillDockingTimer();
    // The roll-up timer is killed directly, without StopRollUpTimer's rebuild of the caption
    // buttons on a window being destroyed.
    if (m_nRollTimerID != 0) {
        KillTimer(kRollTimer);
        m_nRollTimerID = 0;
    }
    if (CKtvPDockManager* pDockManager = GetParentDockManager()) {
        pDockManager->RemoveMiniFrame(this);
    }
    if (POSITION pos = m_lstFrames.Find(GetSafeHwnd())) {
        m_lstFrames.RemoveAt(pos);
    }
    CWnd::OnDestroy();
}

void CKtvPMiniFrameWnd::OnNcDestroy()
{
    // Ends any button tracking or drag, releasing the capture, before the window goes.
    OnCancelMode();
    CWnd::OnNcDestroy();
    if (m_bDeleteOnNcDestroy) {
        AfxDestroyAndDelete(this);  // once its own messages further up have returned
    }
}

void CKtvPMiniFrameWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    CRect B;
    CalcBorderSize(B);
    // The client area is the window minus the borders and the caption. A toolbar frame 30 tall
    // with caption 15 gets a client area 30-3-15-3 = 9 tall. The clamps keep a tiny window from
    // getting an inverted rectangle.
    RECT& r = lpncsp->rgrc[0];
    r.left += B.left;
    r.top += B.top + m_nCaptionHeight;
    r.right -= B.right;
    r.bottom -= B.bottom;
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    if (r.right < r.left) {
        r.right = r.left;
    }
}

void CKtvPMiniFrameWnd::OnNcPaint()
{
    CKtvPDockManager* pDockManager = GetParentDockManager();
    // With no dock manager, or while it is update-locked, nothing is painted.
    if (pDockManager == nullptr || pDockManager->IsUpdateLocked()) {
        return;
    }
    CWindowDC dc(this);
    CRect rectWindow;
    GetWindowRect(rectWindow);
    CRect rectClient;
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    // The client area is excluded so that the bar is not painted over.
    dc.ExcludeClipRect(rectClient);
    if (!m_rectRedraw.IsRectEmpty()) {
        dc.IntersectClipRect(m_rectRedraw);
    }
    OnDrawBorder(&dc);

    CRect rectCaption;
    GetCaptionRect(rectCaption);
    // The visual manager fills the caption and returns the text color to use.
    const COLORREF clrText =
        CKtvPVisualManager::GetInstance()->OnFillMiniFrameCaption(&dc, rectCaption, this, m_bActive);
    const CRect rectText = GetCaptionTextRect();
    const int nSaved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    dc.SelectObject(&globalData.fontBold);
    dc.DrawText(GetCaptionText(), CRect(rectText), DT_SINGLELINE | DT_VCENTER);
    dc.RestoreDC(nSaved);
    // The clip is reset before the buttons are drawn, so they are drawn whole even when
    // m_rectRedraw limited the rest.
    dc.SelectClipRgn(nullptr);
    DrawCaptionButtons(&dc);
}

// The text lies between the rightmost edge of the left-aligned buttons and the leftmost edge of
// the right-aligned ones, inset 2 pixels each side. With a caption from 4 to 196 and right-aligned
// buttons starting at 180 and 164, the text ends at 162.
CRect CKtvPMiniFrameWnd::GetCaptionTextRect() const
{
    CRect rectText;
    GetCaptionRect(rectText);
    int xRight = rectText.right;
    int xLeft = rectText.left;
    BOOL bRight = FALSE;
    BOOL bLeft = FALSE;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pBtn = static_cast<CKtvPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        const CRect rect = pBtn->GetRect();
        if (pBtn->m_bLeftAlign) {
            xLeft = bLeft ? std::max(xLeft, (int)rect.right) : (int)rect.right;
            bLeft = TRUE;
        } else {
            xRight = bRight ? std::min(xRight, (int)rect.left) : (int)rect.left;
            bRight = TRUE;
        }
    }
    if (bLeft) {
        rectText.left = xLeft + 2;
    }
    rectText.right = xRight;
    rectText.DeflateRect(2, 0);
    return rectText;
}

void CKtvPMiniFrameWnd::OnDrawBorder(CDC* pDC)
{
    CRect rect;
    GetWindowRect(rect);
    rect.OffsetRect(-rect.left, -rect.top);
    CRect B;
    CalcBorderSize(B);
    CKtvPVisualManager* pManager = CKtvPVisualManager::GetInstance();
    // A toolbar frame is filled with the button face color before the toolbar border is drawn.
    if (auto* pToolBar = dynamic_cast<CKtvPToolBar*>(GetControlBar())) {
        pDC->FillRect(rect, &globalData.brBtnFace);
        pManager->OnDrawFloatingToolbarBorder(pDC, pToolBar, rect, B);
        return;
    }
    pManager->OnDrawMiniFrameBorder(pDC, this, rect, B);
}

void CKtvPMiniFrameWnd::DrawCaptionButtons(CDC* pDC)
{
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pBtn = static_cast<CKtvPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // In customize mode every button is forced enabled.
        if (CKtvPToolBar::m_bCustomizeMode) {
            pBtn->m_bEnabled = TRUE;
        }
        // The fourth argument is FALSE only for the pin button while the frame is pinned.
        pBtn->OnDraw(pDC, m_bActive, TRUE, !(pBtn->GetHit() == KTVP_HTPIN && m_bPinned), FALSE);
    }
}

// As HitTest explains, the caption away from buttons reports HTCLIENT.
LRESULT CKtvPMiniFrameWnd::OnNcHitTest(CPoint point) { return (LRESULT)HitTest(point, FALSE); }

// The four edges and four corners get the matching sizing arrows. Every other hit code gets the
// default cursor.
BOOL CKtvPMiniFrameWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    LPCTSTR lpszCursor = nullptr;
    switch (nHitTest) {
    case HTLEFT:
    case HTRIGHT:
        lpszCursor = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        lpszCursor = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        lpszCursor = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        lpszCursor = IDC_SIZENESW;
        break;
    default:
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    ::SetCursor(::LoadCursor(nullptr, lpszCursor));
    return TRUE;
}

void CKtvPMiniFrameWnd::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    // Buttons are not tracked during a drag, or while the next move is to be ignored.
    if (!m_bCaptured && !m_bIgnoreNextMove) {
        OnTrackCaptionButtons(point);
    }
    CWnd::OnNcMouseMove(nHitTest, point);
}

void CKtvPMiniFrameWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on a hot button pushes it, and its action waits for the release in OnLButtonUp.
    if (m_nHot != 0) {
        m_nHit = m_nHot;
        if (CKtvPCaptionButton* pBtn = FindButton(m_nHit)) {
            pBtn->m_bPushed = TRUE;
            RedrawButton(pBtn);
        }
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // Detecting the caption here makes the whole caption start a drag. Hovered buttons were
    // already caught by the m_nHot test above.
    if (HitTest(ptScreen, TRUE) == HTCAPTION) {
        EnterDragMode(nullptr);
        SaveRecentFloatingState();
        // Set after EnterDragMode, which clears it, so CancelMove knows this drag began with the
        // frame floating.
        m_bMoveBeganFloating = true;
        if (auto* pBar = dynamic_cast<CKtvPControlBar*>(GetControlBar())) {
            pBar->MarkDragStart();
        }
        // Frames that hold other bars are raised to the top. Toolbar frames keep their place in
        // the z-order.
        if (!HoldsToolBar()) {
            SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        }
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CKtvPMiniFrameWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bCaptured) {
        EndMove();
        if (auto* pBar = dynamic_cast<CKtvPControlBar*>(GetControlBar())) {
            pBar->ForgetDragStart();
        }
        // The frame's own drag is its move: once it ends, the keys go back to
        // where the user was typing, as after a move by the desktop. A floated
        // menu bar otherwise keeps the focus in its keyboard mode, and the next
        // typed space opens the system menu.
        OnExitSizeMove(0, 0);
        BOOL bDocked = FALSE;
        const HWND hWnd = GetSafeHwnd();
        // If docking returned a bar, docked it, or destroyed the frame, nothing more is done here.
        if (DockFrame(bDocked) != nullptr || bDocked || !::IsWindow(hWnd)) {
            return;
        }
        KeepOnScreen();
        // The outline is cleared so that the next drag does not start from this one.
        m_dragFrame.m_rectOutline.SetRectEmpty();
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    if (m_nHit == 0) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    const UINT nPressed = m_nHit;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    CKtvPCaptionButton* pUnder = FindButtonByPoint(ptScreen);
    StopCaptionButtonsTracking();
    // A button acts only if the release is over the same button that was pressed.
    if (pUnder != nullptr && pUnder->GetHit() == nPressed) {
        if (nPressed == KTVP_HTPIN) {
            m_bPinned = !m_bPinned;
            SendMessage(WM_NCPAINT);
        } else if (nPressed == KTVP_HTCLOSE_FRAME) {
            if (AskFrameBeforeClose()) {
                CloseMiniFrame();
            }
            // The close path skips default processing, since the frame may already be hidden.
            return;
        } else if (!CKtvPToolBar::m_bCustomizeMode) {
            OnPressButtonUp(nPressed);
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CKtvPMiniFrameWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bIgnoreNextMove) {
        m_bIgnoreNextMove = false;
        return;
    }
    if (m_bCaptured) {
        // In standard mode only the outline follows the cursor, and the window stays put.
        if (GetDockingMode() == KTVP_DT_STANDARD) {
            m_dragFrame.MoveDragFrame(FALSE);
            return;
        }
        const HWND hWnd = GetSafeHwnd();
        const BOOL bKeepMoving = NotifyFrameOfMove();
        if (!::IsWindow(hWnd)) {
            return;
        }
        // The window moves by the cursor's change since the last move: from (500,300) to (510,296)
        // moves it 10 right and 4 up. It moves only if the hooks allowed it and the drag is still
        // on.
        if (bKeepMoving && m_bCaptured) {
            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            const CPoint ptDelta = ptCursor - m_dragFrame.m_ptLastCursor;
            CRect rect;
            GetWindowRect(rect);
            rect.OffsetRect(ptDelta);
            MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
            m_dragFrame.m_ptLastCursor = ptCursor;
        }
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
        return;
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    OnTrackCaptionButtons(ptScreen);
    CWnd::OnMouseMove(nFlags, point);
}

// Standard mode cancels through OnCancelMode and returns FALSE. Otherwise the bar may first put
// itself back as it was when the drag started; TRUE then means it left this frame. A drag that
// began floating returns to the saved rectangle. A bar that can dock is docked again. OnChar
// passes Esc on only when TRUE comes back.
BOOL CKtvPMiniFrameWnd::CancelMove()
{
    if (GetDockingMode() == KTVP_DT_STANDARD) {
        OnCancelMode();
        return FALSE;
    }
    const bool bWasFloating = m_bMoveBeganFloating;
    EndMove();
    // The keys go back where the user was typing, as when the move is let go.
    OnExitSizeMove(0, 0);
    if (auto* pBar = dynamic_cast<CKtvPControlBar*>(GetControlBar()); pBar != nullptr && pBar->PutBackAsDragStarted()) {
        return pBar->GetParentMiniFrame(TRUE) != this;
    }
    if (bWasFloating) {
        // Moved from where it floated: it floats there again.
        MoveWindow(m_rectRecentFloat.left, m_rectRecentFloat.top, m_rectRecentFloat.Width(),
                   m_rectRecentFloat.Height(), TRUE);
        return FALSE;
    }
    auto* pBar = dynamic_cast<CKtvPControlBar*>(GetControlBar());
    // The saved floating rectangle is given to the bar first, so floating it later returns it
    // here.
    if (pBar != nullptr && (pBar->GetEnabledAlignment() & CBRS_ALIGN_ANY) != 0) {
        pBar->GetRecentDockInfo().SetRecentFloatRect(m_rectRecentFloat);
        return pBar->DockControlBar(pBar, nullptr, KTVP_DM_DBL_CLICK);
    }
    return TRUE;
}

void CKtvPMiniFrameWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Esc matters only while the frame is being dragged.
    if (nChar == VK_ESCAPE && m_bCaptured && !CancelMove()) {
        return;
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

// The sound form of cancelling: the move always ends; a bar that cannot go
// back to its dock leaves its hidden frame shown at the recent floating place.
void CKtvPMiniFrameWnd::OnCancelMode()
{
    StopCaptionButtonsTracking();
    if (m_bCaptured) {
        if (GetDockingMode() == KTVP_DT_STANDARD) {
            m_dragFrame.EndOutline(TRUE);
        }
        EndMove();
        auto* pBar = dynamic_cast<CKtvPBaseControlBar*>(GetControlBar());
        // The bar-return branch applies only when the frame is hidden and holds a bar, and then
        // default processing is skipped.
        if (!IsWindowVisible() && pBar != nullptr) {
            // The dock may destroy the frame, so the handle is checked before the frame is moved.
            const HWND hWnd = GetSafeHwnd();
            if (pBar->DockControlBar(pBar, nullptr, KTVP_DM_DBL_CLICK)) {
                pBar->ShowControlBar(TRUE, FALSE, TRUE);
                if (auto* pDocking = dynamic_cast<CKtvPDockingControlBar*>(pBar)) {
                    pDocking->BringBackTabInFront();
                }
            } else if (::IsWindow(hWnd)) {
                MoveWindow(m_rectRecentFloat.left, m_rectRecentFloat.top, m_rectRecentFloat.Width(),
                           m_rectRecentFloat.Height(), TRUE);
                ShowWindow(SW_SHOW);
            }
            return;
        }
    }
    CWnd::OnCancelMode();
}

void CKtvPMiniFrameWnd::OnTimer(UINT_PTR nIDEvent)
{
    // The roll-up timer checks the roll state. The docking timer asks the dock manager to handle
    // this frame's move.
    if (nIDEvent == kRollTimer) {
        OnCheckRollState();
        return;
    }
    if (nIDEvent == kDockTimer) {
        if (CKtvPDockManager* pDockManager = GetParentDockManager()) {
            pDockManager->OnMoveMiniFrame(this);
        }
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CKtvPMiniFrameWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    auto* pBar = dynamic_cast<CKtvPControlBar*>(GetControlBar());
    // A double-click away from the buttons docks a bar that allows some alignment. The floating
    // place is saved first, so floating the bar again returns it here.
    if (FindButtonByPoint(ptScreen) == nullptr && pBar != nullptr &&
        (pBar->GetEnabledAlignment() & CBRS_ALIGN_ANY) != 0) {
        SaveRecentFloatingState();
        if (pBar->DockControlBar(pBar, nullptr, KTVP_DM_DBL_CLICK)) {
            return;
        }
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CKtvPMiniFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) { CWnd::OnNcLButtonDblClk(nHitTest, point); }

void CKtvPMiniFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    // After a resize the bar is laid out again.
    CWnd::OnSize(nType, cx, cy);
    if (auto* pBar = dynamic_cast<CKtvPControlBar*>(GetControlBar())) {
        pBar->RecalcLayout();
    }
    CRect rect;
    GetWindowRect(rect);
    CRect rectKept = rect;
    // Only the position is corrected to the work area. The size stays.
    globalUtils.AdjustRectToWorkArea(rectKept);
    if (rectKept.TopLeft() != rect.TopLeft()) {
        SetWindowPos(nullptr, rectKept.left, rectKept.top, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
    }
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

// Rolled-up frames keep the proposed rectangle. A tabbed toolbar cannot be resized: the proposal
// is reset to the current rectangle. For other toolbars the frame grows or shrinks by the change
// in layout size, anchored at the edge opposite the one dragged.
LRESULT CKtvPMiniFrameWnd::OnSizing(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = Default();
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    if (m_bRolledUp || pRect == nullptr) {
        return lResult;
    }
    CWnd* pBarWnd = GetControlBar();
    CRect rectCurrent;
    GetWindowRect(rectCurrent);
    if (pBarWnd != nullptr && pBarWnd->IsKindOf(RUNTIME_CLASS(CKtvPTabbedToolbar))) {
        *pRect = rectCurrent;
        return lResult;
    }
    const BOOL bHorzSizing = wParam == WMSZ_LEFT || wParam == WMSZ_RIGHT;
    const CRect rectProposed(*pRect);
    auto* pToolBar = dynamic_cast<CKtvPToolBar*>(pBarWnd);
    if (pToolBar == nullptr || (bHorzSizing ? rectProposed.Width() == rectCurrent.Width()
                                            : rectProposed.Height() == rectCurrent.Height())) {
        return lResult;
    }
    CRect B;
    CalcBorderSize(B);
    // The length for the layout is the proposed size along the drag direction minus borders, and
    // for vertical sizing also minus the caption.
    const int nLength = bHorzSizing ? rectProposed.Width() - B.left - B.right
                                    : rectProposed.Height() - m_nCaptionHeight - B.top - B.bottom;
    const CSize sizeCurrent = pToolBar->CalcMaxButtonSize(FALSE);
    const CSize sizeNew = pToolBar->CalcLayoutForLength(nLength, !bHorzSizing);
    int dx = sizeNew.cx - sizeCurrent.cx;
    int dy = sizeNew.cy - sizeCurrent.cy;
    // Only CKtvPBaseToolBar kinds change size. For any other toolbar, dx and dy are 0 and the
    // current rectangle is kept.
    if (!pToolBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseToolBar))) {
        dx = dy = 0;
    }
    CRect rectResult = rectCurrent;
    if (dx != 0) {
        if (wParam == WMSZ_RIGHT) {
            // Example: a right-edge drag whose new layout is 60 pixels narrower moves the right
            // edge to left + width - 60.
            rectResult.right = rectCurrent.left + rectCurrent.Width() + dx;
        } else {
            rectResult.left = rectCurrent.right - rectCurrent.Width() - dx;
        }
    }
    if (dy != 0) {
        // Left, right and bottom drags change the bottom edge. Top and corner drags change the top
        // edge.
        if (wParam == WMSZ_LEFT || wParam == WMSZ_RIGHT || wParam == WMSZ_BOTTOM) {
            rectResult.bottom = rectCurrent.top + rectCurrent.Height() + dy;
        } else {
            rectResult.top = rectCurrent.bottom - rectCurrent.Height() - dy;
        }
    }
    *pRect = rectResult;
    pToolBar->RecalcLayout();
    BOOL bFullDrag = TRUE;
    ::SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &bFullDrag, 0);
    // When the desktop drags an outline instead of the window, the frame is set to the result
    // rectangle at once.
    if (!bFullDrag) {
        SetWindowPos(nullptr, rectResult.left, rectResult.top, rectResult.Width(), rectResult.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return lResult;
}

void CKtvPMiniFrameWnd::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // Position changes never activate the frame.
    lpwndpos->flags |= SWP_NOACTIVATE;
    if ((lpwndpos->flags & SWP_NOMOVE) == 0) {
        CRect rectWindow;
        GetWindowRect(rectWindow);
        // When the size is not changing, the current size is used, so the position check works on
        // the real rectangle.
        const CSize size = (lpwndpos->flags & SWP_NOSIZE) != 0 ? rectWindow.Size() : CSize(lpwndpos->cx, lpwndpos->cy);
        CRect rect(CPoint(lpwndpos->x, lpwndpos->y), size);
        const int nMargin = GetCaptionHeight();
        const CRect rectMargins(nMargin, nMargin, nMargin, nMargin);
        // The proposed rectangle goes to AdjustRectToWorkArea with the caption height as margin on
        // every side. Only the resulting position is taken, and the size is left alone.
        globalUtils.AdjustRectToWorkArea(rect, &rectMargins);
        lpwndpos->x = rect.left;
        lpwndpos->y = rect.top;
    }
    CWnd::OnWindowPosChanging(lpwndpos);
}

void CKtvPMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    // Only a CKtvPControlBar supplies a minimum. Default processing runs afterwards in every case.
    if (auto* pBar = dynamic_cast<CKtvPControlBar*>(GetControlBar())) {
        CSize sizeMin;
        pBar->GetMinSize(sizeMin);
        CalcMinSize(sizeMin, lpMMI);
    }
    CWnd::OnGetMinMaxInfo(lpMMI);
}

// The argument is ignored. With the sync-active style the caption state is not changed here, and
// FALSE is returned while WF_KEEPMINIACTIVE is set. Without the style, the frame counts as active
// when it has the focus.
BOOL CKtvPMiniFrameWnd::OnNcActivate(BOOL)
{
    if ((GetStyle() & MFS_SYNCACTIVE) != 0) {
        return (m_nFlags & WF_KEEPMINIACTIVE) != 0 ? FALSE : TRUE;
    }
    const BOOL bActive = CWnd::GetFocus() == this;
    if (bActive != m_bActive) {
        m_bActive = bActive;
        if (GetParentDockManager() != nullptr) {
            SendMessage(WM_NCPAINT);
        }
    }
    return TRUE;
}

LRESULT CKtvPMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    CWnd* pFocus = CWnd::GetFocus();
    // The frame counts as active when the focus is in the frame or any descendant. The caption is
    // repainted only on a change.
    const BOOL bActive = pFocus != nullptr && (pFocus == this || IsChild(pFocus));
    if (bActive != m_bActive) {
        m_bActive = bActive;
        SendMessage(WM_NCPAINT);
    }
    // Forwards the idle update to every descendant, so the held bar's command states refresh.
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, lParam, TRUE, TRUE);
    return 0;
}

void CKtvPMiniFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // The window the user worked in; the frame's own bar handing the focus
    // back while it floats is not one.
    const HWND hOld = pOldWnd != nullptr ? pOldWnd->GetSafeHwnd() : nullptr;
    // m_hLastFocus is kept only for toolbar frames, and only when the focus came from outside the
    // frame.
    if (hOld == nullptr || !::IsChild(GetSafeHwnd(), hOld)) {
        m_hLastFocus = HoldsToolBar() ? hOld : nullptr;
    }
    CWnd* pBar = GetFirstVisibleBar();
    // The focus passes to the bar when it can take it.
    if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar)) &&
        static_cast<CKtvPBaseControlBar*>(pBar)->CanFocus()) {
        pBar->SetFocus();
    }
    // The parent frame is put on top without activation.
    if (CWnd* pFrame = m_hParentFrame != nullptr ? CWnd::FromHandlePermanent(m_hParentFrame) : nullptr) {
        pFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

LRESULT CKtvPMiniFrameWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    // Restores the focus once, then forgets the window.
    if (m_hLastFocus != nullptr && ::IsWindow(m_hLastFocus)) {
        ::SetFocus(m_hLastFocus);
    }
    m_hLastFocus = nullptr;
    return 0;
}

void CKtvPMiniFrameWnd::OnClose()
{
    if (AskFrameBeforeClose()) {
        CloseMiniFrame();
    }
}

// Only a right-click on the caption, outside customize mode and drags, asks the parent frame for
// its toolbar menu. The frame's handle and the screen point are passed along.
void CKtvPMiniFrameWnd::OnContextMenu(CWnd*, CPoint point)
{
    if (CKtvPToolBar::m_bCustomizeMode || m_bCaptured) {
        return;
    }
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    CRect rectWindow;
    GetWindowRect(rectWindow);
    rectCaption.OffsetRect(rectWindow.TopLeft());
    CWnd* pFrame = m_hParentFrame != nullptr ? CWnd::FromHandlePermanent(m_hParentFrame) : nullptr;
    if (pFrame != nullptr && rectCaption.PtInRect(point)) {
        pFrame->SendMessage(KTVM_TOOLBARMENU, (WPARAM)GetSafeHwnd(), MAKELPARAM(point.x, point.y));
    }
}

// A frame that holds a toolbar never takes the activation: it is raised and the
// focus stays where the user works.
int CKtvPMiniFrameWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    // The frame is raised to the top, but the click does not activate it.
    if (HoldsToolBar()) {
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        return MA_NOACTIVATE;
    }
    return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

// Nothing is erased, because the held bar covers the client area.
BOOL CKtvPMiniFrameWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CKtvPMiniFrameWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CWnd::OnSettingChange(uFlags, lpszSection);
    // Caption height and minimum size follow a new system caption metric.
    UpdateCaptionMetrics();
}

BOOL CKtvPMiniFrameWnd::OnNcCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (!CWnd::OnNcCreate(lpCreateStruct)) {
        return FALSE;
    }
    // The initial active state is TRUE when the owner's top-level window is in the foreground, or
    // when the foreground window is owned by that top-level window and answers WM_FLOATSTATUS with
    // FS_SYNCACTIVE nonzero, as these frames do.
    if ((lpCreateStruct->style & MFS_SYNCACTIVE) != 0) {
        CWnd* pParent = lpCreateStruct->hwndParent != nullptr ? CWnd::FromHandle(lpCreateStruct->hwndParent) : nullptr;
        CWnd* pTop = pParent != nullptr ? pParent->GetTopLevelParent() : nullptr;
        const HWND hForeground = ::GetForegroundWindow();
        if (pTop != nullptr && hForeground != nullptr) {
            m_bActive = pTop->GetSafeHwnd() == hForeground ||
                        (::GetWindow(hForeground, GW_OWNER) == pTop->GetSafeHwnd() &&
                         ::SendMessage(hForeground, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0);
        }
    }
    return TRUE;
}

LRESULT CKtvPMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    const DWORD dwFlags = (DWORD)wParam;
    // Shows, hides, enables or disables the frame without moving, sizing, reordering or activating
    // it.
    if ((dwFlags & (FS_SHOW | FS_HIDE)) != 0) {
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     ((dwFlags & FS_SHOW) != 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOSIZE | SWP_NOMOVE |
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if ((dwFlags & (FS_ENABLE | FS_DISABLE)) != 0) {
        EnableWindow((dwFlags & FS_ENABLE) != 0);
    }
    const DWORD dwStyle = GetStyle();
    // The style is taken off for the length of the WM_NCACTIVATE. OnNcActivate then goes down its
    // non-sync branch and works out the active state from the focus, and the style is put back.
    if ((dwFlags & (FS_ACTIVATE | FS_DEACTIVATE)) != 0 && (dwStyle & MFS_SYNCACTIVE) != 0) {
        ModifyStyle(MFS_SYNCACTIVE, 0);
        SendMessage(WM_NCACTIVATE, (dwFlags & FS_ACTIVATE) != 0);
        ModifyStyle(0, MFS_SYNCACTIVE);
    }
    // Uses the style as it was on entry, so an FS_SYNCACTIVE query is answered nonzero only by
    // frames that keep their caption active with the owner.
    return (dwStyle & MFS_SYNCACTIVE) != 0 && (dwFlags & FS_SYNCACTIVE) != 0;
}

LRESULT CKtvPMiniFrameWnd::OnCheckEmptyState(WPARAM, LPARAM)
{
    // Checked again because a bar may have been added between the post and now.
    if (GetControlBarCount() != 0) {
        return 0;
    }
    if (m_bKeepWhenEmpty) {
        ShowWindow(SW_HIDE);
    } else {
        DestroyWindow();
    }
    return 0;
}

BOOL CKtvPMiniFrameWnd::OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT*)
{
    if (pNMH == nullptr) {
        return FALSE;
    }
    static CString strTip;
    // The tool number is the 1-based position from the head of the list, the numbering
    // SyncTooltipTools gives. The static string keeps the returned text valid after the handler
    // returns.
    const UINT nTool = (UINT)pNMH->idFrom != 0 ? (UINT)pNMH->idFrom : id;
    UINT nIndex = 1;
    CKtvPCaptionButton* pBtn = nullptr;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr; nIndex++) {
        auto* pCandidate = static_cast<CKtvPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (nIndex == nTool) {
            pBtn = pCandidate;
            break;
        }
    }
    if (pBtn == nullptr) {
        return FALSE;
    }
    switch (pBtn->GetHit()) {
    case KTVP_HTAUTOHIDE_SECOND:
    // The pin and auto-hide buttons share one tip. Hit codes without text return FALSE.
    case KTVP_HTPIN:
        strTip.LoadString(IDS_KTVP_AUTO_HIDE);
        break;
    case KTVP_HTCLOSE_FRAME:
        strTip.LoadString(IDS_KTVP_CLOSE);
        break;
    case KTVP_HTMENU:
        strTip.LoadString(IDS_KTVP_TOOLBAR_OPTIONS);
        break;
    default:
        return FALSE;
    }
    reinterpret_cast<TOOLTIPTEXTA*>(pNMH)->lpszText = const_cast<LPTSTR>((LPCTSTR)strTip);
    return TRUE;
}
