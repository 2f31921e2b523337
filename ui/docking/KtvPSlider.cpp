/*
 * Implements the splitter strip between docked bars. A default slider creates a container manager
 * in CreateEx and owns it. Most operations hand the work to that manager and then call
 * RefreshVisibility, so the strip shows or hides with the root container. A drag runs from
 * OnLButtonDown to BeginTracking, then OnMouseMove, then OnLButtonUp or OnCancelMode, and ends in
 * StopTracking. These steps share m_bCaptured, m_rectLastDragRect, m_rectDragBounds and
 * m_sizeGrabShift, and StopTracking turns the last tracker position into a MoveSlider call. A
 * default slider's manager is freed in OnNcDestroy, or in the destructor when no window was ever
 * made.
 */
#include "ui/docking/KtvPSlider.h"

#include <algorithm>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/WindowEnd.h"
#include "platform/mfc/afxmsg.h"
#include "ui/commandbars/KtvPMemDC.h"
#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPBarContainerManager.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

IMPLEMENT_DYNCREATE(CKtvPSlider, CKtvPBaseControlBar)

int CKtvPSlider::m_nDefaultWidth = 4;
// Both values are in pixels. FromPanePoint widens a slider's hit rectangle by m_nGrabMargin on
// each side across the strip, so a 4-pixel strip is grabbed over 4 + 2*3 = 10 pixels.
int CKtvPSlider::m_nGrabMargin = 3;

BEGIN_MESSAGE_MAP(CKtvPSlider, CKtvPBaseControlBar)
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CKtvPSlider::CKtvPSlider(BOOL bDefaultSlider, CWnd* pParentWnd)
    : m_nID(-1),
      m_dwSliderStyle(0),
      m_nWidth(0),
      m_bCaptured(false),
      m_bDefaultSlider(bDefaultSlider),
      m_bAutoHide(FALSE),
      m_nMinOffset(0),
      m_nMaxOffset(0),
      m_nStep(-1),
      m_pContainerManager(nullptr),
      m_pParentWnd(pParentWnd)
{
}

// A default slider's manager goes at WM_NCDESTROY; one that never got a window owns it still.
CKtvPSlider::~CKtvPSlider()
{
    if (m_bDefaultSlider && GetSafeHwnd() == nullptr) {
        // No window means OnNcDestroy never ran, so only this line frees a manager made before a
        // failed or skipped CreateEx. After OnNcDestroy the pointer is already null, and nothing
        // is deleted twice.
        delete m_pContainerManager;
        m_pContainerManager = nullptr;
    }
}

// OnPaint covers the whole client rectangle through the memory DC, so no separate erase is done.
BOOL CKtvPSlider::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CKtvPSlider::CreateEx(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // Forwards with no extended style.
    return CreateEx(0, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CKtvPSlider::CreateEx(DWORD dwStyleEx, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                           CCreateContext* pContext)
{
    const CString strClass = KtvRegisterBarWndClass("KtvSlider");
    m_nID = (int)nID;
    // Only the two orientation bits are kept as the slider style. The other style bits go to the
    // window alone.
    m_dwSliderStyle = dwStyle & (KTVP_SS_HORZ | KTVP_SS_VERT);
    const CRect rectSlider(rect);
    // Thickness is measured across the strip. A vertical slider (left|right) takes the rectangle's
    // width, so a 4x300 rectangle gives m_nWidth 4.
    m_nWidth = (m_dwSliderStyle & KTVP_SS_VERT) != 0 ? rectSlider.Width() : rectSlider.Height();

    // The manager is made before the window and is handed this slider. A manager already set
    // through SetContainerManager or an earlier call is kept.
    if (m_bDefaultSlider && m_pContainerManager == nullptr) {
        m_pContainerManager = new CKtvPBarContainerManager;
        m_pContainerManager->Create(pParentWnd, this);
    }
    // If creation fails, the manager made above stays attached, and the destructor frees it
    // because there is no window.
    if (!CWnd::CreateEx(dwStyleEx, strClass, nullptr, dwStyle | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        rect, pParentWnd, nID, pContext)) {
        return FALSE;
    }
    // The dock site is the parent itself when it is a frame, otherwise the frame found above the
    // parent.
    if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
    } else {
        m_pDockSite = static_cast<CFrameWnd*>(KtvGetParentFrame(pParentWnd));
    }
    return TRUE;
}

void CKtvPSlider::Serialize(CArchive& ar)
{
    CKtvPBaseControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        CRect rect;
        GetWindowRect(rect);
        if (CWnd* pParent = GetParent()) {
            // The rectangle is kept in parent client coordinates, so loading can pass it straight
            // to CreateEx.
            pParent->ScreenToClient(rect);
        }
        // Storing and loading must keep exactly this field order. The manager's data follows the
        // slider's fields.
        ar << m_nID << m_nStep << rect.left << rect.top << rect.right << rect.bottom;
        ar << (int)IsWindowVisible() << m_dwSliderStyle << m_nWidth << m_bDefaultSlider << m_nMinOffset
           << m_nMaxOffset;
        if (m_bDefaultSlider && m_pContainerManager != nullptr) {
            m_pContainerManager->Serialize(ar);
        }
        return;
    }
    CRect rect;
    int nVisible = 0;
    ar >> m_nID >> m_nStep >> rect.left >> rect.top >> rect.right >> rect.bottom;
    ar >> nVisible >> m_dwSliderStyle >> m_nWidth >> m_bDefaultSlider >> m_nMinOffset >> m_nMaxOffset;
    // On load, visibility comes back only through WS_VISIBLE on top of the orientation bits.
    DWORD dwStyle = m_dwSliderStyle;
    dwStyle = nVisible ? (dwStyle | WS_VISIBLE) : (dwStyle & ~WS_VISIBLE);
    // The window is created under the parent given to the constructor. A failure is reported by
    // throwing an archive exception.
    if (!CreateEx(0, dwStyle, rect, m_pParentWnd, (UINT)m_nID, nullptr)) {
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    // The manager is read after CreateEx, which is where a default slider gets its manager.
    if (m_bDefaultSlider && m_pContainerManager != nullptr) {
        m_pContainerManager->Serialize(ar);
    }
}

BOOL CKtvPSlider::AllowsInsertBefore() const
{
    // A slider without a manager never forbids an insert before it.
    return m_pContainerManager == nullptr || m_pContainerManager->AllowsInsertBefore();
}

// Both BOOL arguments are ignored. The manager's layout rectangle is added to the strip in both
// dimensions: a 4x300 strip with a 200x300 layout gives 204x600.
CSize CKtvPSlider::CalcFixedLayout(BOOL, BOOL)
{
    CRect rectWnd;
    GetWindowRect(rectWnd);
    CSize size = rectWnd.Size();
    if (m_pContainerManager != nullptr) {
        CRect rectLayout;
        m_pContainerManager->GetWindowRect(rectLayout);
        size += rectLayout.Size();
    }
    return size;
}

void CKtvPSlider::MoveSlider(CSize sizeOffset, BOOL)
{
    int nOffset = 0;
    // The offset is taken along the axis the slider moves, cx for a vertical slider. With neither
    // style bit set, nothing moves.
    if ((m_dwSliderStyle & KTVP_SS_VERT) != 0) {
        nOffset = sizeOffset.cx;
    } else if ((m_dwSliderStyle & KTVP_SS_HORZ) != 0) {
        nOffset = sizeOffset.cy;
    } else {
        return;
    }
    if (m_pContainerManager != nullptr) {
        // The user sets the size here: nothing is owed from an earlier cut, to
        // this pane or another, so room freed goes to the document area.
        m_nWantedThickness = 0;
        if (CKtvPDockManager* pManager = globalUtils.GetDockManager(m_pDockSite)) {
            pManager->ForgetOwedPaneSizes();
        }
        // The manager's window moves are gathered into one deferred batch, and the batch is ended
        // only when the handle is not NULL.
        HDWP hdwp = ::BeginDeferWindowPos(50);
        m_pContainerManager->OnMoveInnerSlider(this, 0, nOffset, hdwp);
        if (hdwp != nullptr) {
            ::EndDeferWindowPos(hdwp);
        }
    }
    // The layout places the slider itself, by the offset the minimum sizes allowed.
    AdjustDockingLayout(nullptr);
}

void CKtvPSlider::AddControlBar(CKtvPBaseControlBar* pBar)
{
    if (m_pContainerManager == nullptr) {
        return;
    }
    // RefreshVisibility follows each change so the slider shows or hides with the layout's root.
    m_pContainerManager->AddControlBar(pBar);
    RefreshVisibility();
}

CKtvPBaseControlBar* CKtvPSlider::AddRecentControlBar(CKtvPDockingControlBar* pBar)
{
    if (m_pContainerManager == nullptr || pBar == nullptr) {
        return nullptr;
    }
    CKtvPRecentDockInfo& info = pBar->GetRecentDockInfo();
    // The pane's recent place is looked up as a layout node first, then as a tabbed node. When
    // neither exists, nothing changes and NULL is returned.
    CKtvPBarContainer* pRecent = info.GetLayoutNode(TRUE);
    if (pRecent == nullptr) {
        pRecent = info.GetTabbedBarNode(TRUE);
    }
    if (pRecent == nullptr) {
        return nullptr;
    }
    CKtvPBaseControlBar* pResult = m_pContainerManager->AddControlBarToRecentContainer(pBar, pRecent);
    RefreshVisibility();
    return pResult;
}

BOOL CKtvPSlider::InsertControlBar(CKtvPBaseControlBar* pBarToInsert, CKtvPBaseControlBar* pTargetBar,
                                   DWORD dwAlignment, LPCRECT)
{
    if (m_pContainerManager == nullptr) {
        return FALSE;
    }
    const BOOL bResult = m_pContainerManager->InsertControlBar(pBarToInsert, pTargetBar, dwAlignment);
    RefreshVisibility();
    return bResult;
}

BOOL CKtvPSlider::ReplaceControlBar(CKtvPBaseControlBar* pBarOld, CKtvPBaseControlBar* pBarNew)
{
    if (m_pContainerManager == nullptr || pBarNew == nullptr) {
        return FALSE;
    }
    if (pBarNew->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
        // A docking bar learns this slider's window as its default slider before the manager puts
        // it in the old bar's place.
        static_cast<CKtvPDockingControlBar*>(pBarNew)->SetDefaultSlider(GetSafeHwnd());
    }
    const BOOL bResult = m_pContainerManager->ReplaceControlBar(pBarOld, pBarNew);
    RefreshVisibility();
    return bResult;
}

void CKtvPSlider::RemoveControlBar(CKtvPBaseControlBar* pBar)
{
    if (m_pContainerManager == nullptr) {
        return;
    }
    m_pContainerManager->RemoveControlBarFromContainer(pBar);
    // The bar leaves the dock site as well as the layout, using this slider's auto-hide flag.
    RemoveBarFromDockSite(pBar, FALSE, FALSE, m_bAutoHide);

    // A pane whose recent dock info names this slider as its last default slider keeps the slider
    // alive, so the pane can come back to it.
    BOOL bNamesThis = FALSE;
    if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
        bNamesThis = static_cast<CKtvPDockingControlBar*>(pBar)->GetRecentDockInfo().GetLastDefaultSlider() == this;
    }
    // The slider retires only when its layout is empty, nothing still holds a reference, and the
    // removed pane does not name it.
    if (m_pContainerManager->IsEmpty() && m_pContainerManager->GetTotalRefCount() == 0 && !bNamesThis) {
        Retire();
        return;
    }
    // RefreshVisibility also returns FALSE for inner, auto-hide and manager-less sliders, so those
    // are hidden here too.
    if (!RefreshVisibility()) {
        ShowWindow(SW_HIDE);
    }
}

// Splits rectNew, which is in screen coordinates, into the strip and the layout area beside it.
// When aligned left, the strip takes the right edge: rectNew 0..204 with width 4 gives a strip of
// 200..204 and a layout of 0..200.
void CKtvPSlider::RepositionSlider(CRect& rectNew, HDWP& hdwp)
{
    CRect rectSlider = rectNew;
    CRect rectLayout = rectNew;
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        rectSlider.left = rectNew.right - m_nWidth;
        rectLayout.right = rectSlider.left;
        break;
    case CBRS_ALIGN_TOP:
        rectSlider.top = rectNew.bottom - m_nWidth;
        rectLayout.bottom = rectSlider.top;
        break;
    case CBRS_ALIGN_RIGHT:
        rectSlider.right = rectNew.left + m_nWidth;
        rectLayout.left = rectSlider.right;
        break;
    case CBRS_ALIGN_BOTTOM:
        rectSlider.bottom = rectNew.top + m_nWidth;
        rectLayout.top = rectSlider.bottom;
        break;
    // An unknown alignment moves nothing.
    default:
        return;
    }
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(rectSlider);
        pParent->ScreenToClient(rectLayout);
    }
    // hdwp is replaced by the returned handle, so the containers' moves join the same deferred
    // batch.
    hdwp = MoveControlBar(rectSlider, TRUE, hdwp);
    if (m_pContainerManager != nullptr) {
        m_pContainerManager->ResizeBarContainers(rectLayout, hdwp);
    }
}

BOOL CKtvPSlider::AddContainerManagerToBar(CKtvPDockingControlBar* pTargetBar, CKtvPBarContainerManager& manager,
                                           DWORD dwAlignment)
{
    if (m_pContainerManager == nullptr) {
        return FALSE;
    }
    const BOOL bResult = m_pContainerManager->AddContainerManagerToBar(pTargetBar, dwAlignment, manager, TRUE);
    RefreshVisibility();
    return bResult;
}

BOOL CKtvPSlider::AddContainerManager(CKtvPBarContainerManager& manager, BOOL bOuterEdge)
{
    if (m_pContainerManager == nullptr) {
        return FALSE;
    }
    const BOOL bResult = m_pContainerManager->AddContainerManager(manager, bOuterEdge);
    RefreshVisibility();
    return bResult;
}

BOOL CKtvPSlider::RefreshVisibility()
{
    // Returns FALSE without touching the window for inner, auto-hide or manager-less sliders.
    // Otherwise the slider is shown exactly when the root container is visible.
    if (!m_bDefaultSlider || m_bAutoHide || m_pContainerManager == nullptr) {
        return FALSE;
    }
    const BOOL bVisible = m_pContainerManager->IsRootContainerVisible();
    ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    return bVisible;
}

void CKtvPSlider::BringBackHiddenBar(CKtvPBaseControlBar* pBar, BOOL bBeside)
{
    BOOL bLeft = FALSE;
    // Auto-hide sliders never bring a hidden part back.
    CKtvPBarContainer* pNode = m_pContainerManager != nullptr && !m_bAutoHide
                                   ? m_pContainerManager->FindContainer(pBar, bLeft)
                                   : nullptr;
    if (pNode != nullptr) {
        pNode->BringBackHiddenPart(pBar, bBeside);
    }
}

void CKtvPSlider::OnShowControlBar(CKtvPBaseControlBar* pBar, BOOL bShow)
{
    if (m_pContainerManager == nullptr || m_bAutoHide) {
        return;
    }
    const BOOL bLayoutVisible = m_pContainerManager->OnShowControlBar(pBar, bShow);
    // Showing any bar always shows the slider, whatever else the layout holds.
    if (bShow) {
        ShowWindow(SW_SHOW);
        return;
    }
    // After a hide, the slider stays visible only if the manager reports that the layout is still
    // visible.
    ShowWindow(bLayoutVisible ? SW_SHOW : SW_HIDE);
    BOOL bLeft = FALSE;
    CKtvPBarContainer* pNode = m_pContainerManager->FindContainer(pBar, bLeft);
    // A group whose tabs are being pinned leaves a row of columns as a pinned
    // pane does: the others keep their sizes and the room goes to the
    // documents. A pane closed leaves its place to the others.
    auto* pTabbed = dynamic_cast<CKtvPBaseTabbedBar*>(pBar);
    if (pNode != nullptr && !(pTabbed != nullptr && pTabbed->IsBeingPinned() && pNode->SplitsAcrossRow())) {
        pNode->FillWithRemaining(pBar);
    }
}

BOOL CKtvPSlider::HasFloatableBar() const
{
    return m_pContainerManager != nullptr && m_pContainerManager->CanFloat();
}

BOOL CKtvPSlider::HoldsPinnedPlace() const
{
    // Returns TRUE when the root container holds pinned bars. Otherwise each auto-hide slider is
    // checked in the loop below.
    if (m_pContainerManager == nullptr || m_pContainerManager->GetRootContainer() == nullptr) {
        return FALSE;
    }
    CObList lstPinned;
    m_pContainerManager->GetRootContainer()->GetPinnedBars(lstPinned);
    if (!lstPinned.IsEmpty()) {
        return TRUE;
    }
    // A group whose tabs are pinned stays here, hidden, and holds their place.
    CKtvPDockManager* pManager = globalUtils.GetDockManager(m_pDockSite);
    if (pManager == nullptr) {
        return FALSE;
    }
    // const_cast is needed because FindContainer is not const.
    auto* pThis = const_cast<CKtvPSlider*>(this);
    const CObList& lstSliders = pManager->GetAutoHideSliders();
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(
            static_cast<CKtvPSlider*>(lstSliders.GetNext(pos))->GetFirstControlBar());
        // Only a first bar that is in auto-hide mode counts. Its recent record names the tabbed
        // group it came from, and a group found in this layout holds the place.
        CKtvPDockingControlBar* pGroup =
            pBar != nullptr && pBar->IsAutoHideMode() ? pBar->GetRecentDockInfo().GetRecord(TRUE).GetTabbedBar() : nullptr;
        BOOL bLeft = FALSE;
        if (pGroup != nullptr && pThis->FindContainer(pGroup, bLeft) != nullptr) {
            return TRUE;
        }
    }
    return FALSE;
}

void CKtvPSlider::CalcExpectedDockedRect(CWnd* pWndToDock, CPoint ptMouse, CRect& rectResult, BOOL& bDrawTab,
                                         CKtvPDockingControlBar** ppTargetBar)
{
    // Results are reset first, so a slider without a manager reports an empty rectangle and no
    // tab.
    rectResult.SetRectEmpty();
    bDrawTab = FALSE;
    if (m_pContainerManager != nullptr) {
        globalUtils.CalcExpectedDockedRect(*m_pContainerManager, pWndToDock, ptMouse, rectResult, bDrawTab,
                                           ppTargetBar);
    }
}

void CKtvPSlider::CheckVisibility()
{
    if (!m_bDefaultSlider || m_pContainerManager == nullptr) {
        return;
    }
    // Unlike RemoveControlBar, this never checks whether some pane still names the slider. Only
    // default sliders are retired here.
    if (m_pContainerManager->IsEmpty() && m_pContainerManager->GetTotalRefCount() == 0) {
        Retire();
    }
}

// The slider leaves the dock site at once and its window goes after the current
// message: a slider often retires from inside a handler of its own layout, and
// a frame on its way out destroys its sliders itself (the posted close then finds no window).
void CKtvPSlider::Retire()
{
    // The dock site drops the slider first so the next layout no longer counts it. Hiding keeps it
    // off screen until WM_CLOSE arrives.
    RemoveBarFromDockSite(this, FALSE, FALSE, m_bAutoHide);
    ShowWindow(SW_HIDE);
    PostMessage(WM_CLOSE);
}

void CKtvPSlider::StopTracking(BOOL bMoveSlider)
{
    if (!m_bCaptured) {
        return;
    }
    CRect rectWindow;
    GetWindowRect(rectWindow);
    // The offset is the last tracker position minus the window's position. A window at left 200
    // with the tracker at 230 gives cx 30.
    const CSize sizeOffset(m_rectLastDragRect.left - rectWindow.left, m_rectLastDragRect.top - rectWindow.top);
    // Passing nullptr draws an empty rectangle over the last tracker, which erases it.
    DrawTracker(nullptr);
    if (bMoveSlider) {
        // Only a button-up commits the move. A cancelled drag just erases the tracker.
        MoveSlider(sizeOffset);
    }
    m_rectLastDragRect.SetRectEmpty();
    ReleaseCapture();
    m_bCaptured = false;
    if (m_pContainerManager != nullptr) {
        // The manager hears that tracking ended only after capture is released and the state is
        // reset.
        m_pContainerManager->NotifySliderTracking(FALSE);
    }
}

// Draws the tracker at pNew (NULL erases it) over the last one, on the desktop.
void CKtvPSlider::DrawTracker(LPCRECT pNew)
{
    // The border is half the thickness: with width 4, each drawn edge is 2 pixels, so the 4-pixel
    // strip is filled entirely.
    const int h = m_nWidth / 2;
    const CRect rectEmpty(0, 0, 0, 0);
    // The tracker is drawn on the desktop DC so it can pass over any window in the drag range.
    CWindowDC dc(CWnd::GetDesktopWindow());
    // With no previous tracker, nothing is passed to erase.
    const BOOL bFirst = m_rectLastDragRect.IsRectEmpty();
    dc.DrawDragRect(pNew != nullptr ? pNew : &rectEmpty, CSize(h, h), bFirst ? nullptr : &m_rectLastDragRect,
                    CSize(h, h));
}

CKtvPBaseControlBar* CKtvPSlider::GetFirstControlBar() const
{
    return m_pContainerManager != nullptr ? m_pContainerManager->GetFirstBar() : nullptr;
}

CKtvPBaseControlBar* CKtvPSlider::FindControlBarByID(UINT nID)
{
    if (m_pContainerManager == nullptr || m_pContainerManager->GetRootContainer() == nullptr) {
        return nullptr;
    }
    // Bars are found by tab ID through the root container only.
    return m_pContainerManager->GetRootContainer()->FindBarByTabID(nID);
}

CKtvPBarContainer* CKtvPSlider::FindContainer(CKtvPBaseControlBar* pBar, BOOL& bLeftBar)
{
    return m_pContainerManager != nullptr ? m_pContainerManager->FindContainer(pBar, bLeftBar) : nullptr;
}

void CKtvPSlider::StoreRecentDockInfo(CKtvPDockingControlBar* pBar)
{
    if (m_pContainerManager != nullptr) {
        m_pContainerManager->StoreRecentDockInfo(pBar);
    }
}

void CKtvPSlider::StoreRecentTabRelatedInfo(CKtvPDockingControlBar* pBar, CKtvPBaseControlBar* pTabbedBar)
{
    if (pBar == nullptr) {
        return;
    }
    BOOL bLeft = FALSE;
    CKtvPBarContainer* pNode = FindContainer(pTabbedBar, bLeft);
    if (pNode == nullptr) {
        return;
    }
    auto* pTabbed = pTabbedBar != nullptr && pTabbedBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))
                        ? static_cast<CKtvPDockingControlBar*>(pTabbedBar)
                        : nullptr;
    // The container that holds pTabbedBar becomes pBar's stored layout place. The tabbed bar is
    // passed along only when it is a docking bar.
    pBar->GetRecentDockInfo().StoreLayoutPlace(pNode, pTabbed);
}

void CKtvPSlider::GetControlBars(CObList& lstBars)
{
    if (m_pContainerManager != nullptr) {
        // AddTail with a list appends every entry of the manager's list to lstBars. The const_cast
        // exists because AddTail takes a non-const list.
        lstBars.AddTail(const_cast<CObList*>(&m_pContainerManager->GetControlBars()));
    }
}

int CKtvPSlider::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPBaseControlBar::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    globalData.GetSplitHorzCursor();
    globalData.GetSplitVertCursor();
    return 0;
}

BOOL CKtvPSlider::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT) {
        // Outside the client area the base bar picks the cursor.
        return CKtvPBaseControlBar::OnSetCursor(pWnd, nHitTest, message);
    }
    ::SetCursor(GetSplitCursor());
    return TRUE;
}

void CKtvPSlider::OnLButtonDown(UINT nFlags, CPoint point)
{
    // BeginTracking and the tracker work in screen coordinates, so the press point is converted
    // first.
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    BeginTracking(ptScreen);
    CKtvPBaseControlBar::OnLButtonDown(nFlags, point);
}

void CKtvPSlider::BeginTracking(CPoint ptScreen)
{
    // A second press while dragging, or a slider without a manager, starts nothing.
    if (m_bCaptured || m_pContainerManager == nullptr) {
        return;
    }
    m_bCaptured = true;
    SetCapture();
    CRect rect;
    GetWindowRect(rect);
    // A press beside the strip drags it as if it were on the strip's nearest pixel.
    const CPoint ptOnStrip(std::clamp((int)ptScreen.x, (int)rect.left, (int)rect.right - 1),
                           std::clamp((int)ptScreen.y, (int)rect.top, (int)rect.bottom - 1));
    // For a strip spanning x 200..204, a press at 206 maps to 203 and gives a shift of 3.
    // OnMouseMove subtracts the shift so the tracker does not jump under the cursor.
    m_sizeGrabShift = ptScreen - ptOnStrip;
    m_rectLastDragRect.SetRectEmpty();
    // The first tracker is drawn with an empty previous rectangle, and only then recorded as the
    // last one.
    DrawTracker(rect);
    m_rectLastDragRect = rect;
    // The manager's offsets are relative to the current position, and they widen the allowed
    // range. A strip at 200..204 with offsets -150 and 100 may move between 50 and 304.
    m_pContainerManager->GetMinMaxOffset(this, m_nMinOffset, m_nMaxOffset, m_nStep);
    m_rectDragBounds = rect;
    if (IsHorizontal()) {
        m_rectDragBounds.top = rect.top + m_nMinOffset;
        m_rectDragBounds.bottom = rect.bottom + m_nMaxOffset;
    } else {
        m_rectDragBounds.left = rect.left + m_nMinOffset;
        m_rectDragBounds.right = rect.right + m_nMaxOffset;
    }
    m_pContainerManager->NotifySliderTracking(TRUE);
}

HCURSOR CKtvPSlider::GetSplitCursor() const
{
    // A horizontal slider moves vertically, so it uses the vertical split cursor.
    return IsHorizontal() ? globalData.GetSplitVertCursor() : globalData.GetSplitHorzCursor();
}

CKtvPSlider* CKtvPSlider::FromPanePoint(HWND hWnd, CPoint ptScreen)
{
    // The docked pane the window belongs to: an ancestor whose siblings are the sliders.
    for (HWND hPane = hWnd; hPane != nullptr; hPane = ::GetParent(hPane)) {
        CWnd* pPane = CWnd::FromHandlePermanent(hPane);
        // The walk climbs from hWnd to the nearest docking control bar. Windows that are not
        // docking control bars are passed over.
        if (pPane == nullptr || !pPane->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
            continue;
        }
        const HWND hSite = ::GetParent(hPane);
        // A pane with no parent, or one that is not a child window, has no sliders beside it.
        if (hSite == nullptr || (::GetWindowLong(hPane, GWL_STYLE) & WS_CHILD) == 0) {
            return nullptr;
        }
        for (HWND h = ::GetWindow(hSite, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            CWnd* pWnd = CWnd::FromHandlePermanent(h);
            if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CKtvPSlider)) || !::IsWindowVisible(h)) {
                continue;
            }
            auto* pSlider = static_cast<CKtvPSlider*>(pWnd);
            if (pSlider->m_pContainerManager == nullptr) {
                continue;
            }
            CRect rect;
            pSlider->GetWindowRect(rect);
            if (pSlider->IsHorizontal()) {
                // The hit rectangle is widened only across the strip, never along it.
                rect.InflateRect(0, m_nGrabMargin);
            } else {
                rect.InflateRect(m_nGrabMargin, 0);
            }
            if (rect.PtInRect(ptScreen)) {
                return pSlider;
            }
        }
        // Only the nearest docking bar ancestor is tried. With no slider hit there, the walk stops
        // instead of going further up.
        return nullptr;
    }
    return nullptr;
}

void CKtvPSlider::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bCaptured) {
        CPoint pt = point;
        ClientToScreen(&pt);
        pt -= m_sizeGrabShift;
        const int h = m_nWidth / 2;
        const CRect rectLast = m_rectLastDragRect;
        CRect rectNew = rectLast;
        if (IsHorizontal()) {
            // The tracker is centred on the shifted point. With width 4 and y 300 it spans
            // 298..302. If the bound's top is 310, it is pushed to 310..314.
            rectNew.top = pt.y - h;
            rectNew.bottom = rectNew.top + m_nWidth;
            if (rectNew.top < m_rectDragBounds.top) {
                rectNew.top = m_rectDragBounds.top;
                rectNew.bottom = rectNew.top + m_nWidth;
            }
            if (rectNew.bottom > m_rectDragBounds.bottom) {
                rectNew.bottom = m_rectDragBounds.bottom;
                rectNew.top = rectNew.bottom - m_nWidth;
            }
        } else {
            rectNew.left = pt.x - h;
            rectNew.right = rectNew.left + m_nWidth;
            if (rectNew.left < m_rectDragBounds.left) {
                rectNew.left = m_rectDragBounds.left;
                rectNew.right = rectNew.left + rectLast.Width();
            }
            if (rectNew.right > m_rectDragBounds.right) {
                rectNew.right = m_rectDragBounds.right;
                rectNew.left = rectNew.right - rectLast.Width();
            }
        }
        DrawTracker(rectNew);
        m_rectLastDragRect = rectNew;
    }
    // The base bar receives the move whether or not a drag is running.
    CKtvPBaseControlBar::OnMouseMove(nFlags, point);
}

void CKtvPSlider::OnLButtonUp(UINT nFlags, CPoint point)
{
    StopTracking(TRUE);
    CKtvPBaseControlBar::OnLButtonUp(nFlags, point);
}

void CKtvPSlider::OnCancelMode()
{
    // Losing the mode ends the drag without moving the slider.
    StopTracking(FALSE);
    CKtvPBaseControlBar::OnCancelMode();
}

void CKtvPSlider::OnPaint()
{
    CPaintDC dc(this);
    CRect rectClient;
    GetClientRect(rectClient);
    CKtvPMemDC memDC(dc, this);
    // The visual manager draws the strip into the memory DC, and the auto-hide flag is passed
    // along.
    CKtvPVisualManager::GetInstance()->OnDrawSlider(&memDC.GetDC(), this, rectClient, m_bAutoHide);
}

void CKtvPSlider::OnSize(UINT nType, int cx, int cy) { CWnd::OnSize(nType, cx, cy); }

void CKtvPSlider::OnDestroy() { CKtvPBaseControlBar::OnDestroy(); }

void CKtvPSlider::OnNcDestroy()
{
    if (m_pContainerManager != nullptr) {
        // The manager stops referring to this slider before anything is freed. Only a default
        // slider deletes the manager, and the pointer is nulled so the destructor finds nothing to
        // free.
        m_pContainerManager->RemoveSlider(this);
        if (m_bDefaultSlider) {
            delete m_pContainerManager;
        }
        m_pContainerManager = nullptr;
    }
    CKtvPBaseControlBar::OnNcDestroy();
    AfxDestroyAndDelete(this);  // once its own messages further up have returned
}
