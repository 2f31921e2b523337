/*
 * Implements a control bar that docks in the rows of dock bars, floats in mini frames and is
 * dragged between the two. A drag starts in OnLButtonDown, which may record a CKtvPBarDragStart
 * snapshot and captures the mouse. OnMouseMove then moves the bar or its outline, and OnLButtonUp
 * or OnCancelMode ends the drag; a cancel puts the rows and recent dock info back from the
 * snapshot. Docking runs OnBeforeDock, Dock, AttachToDockBar and ChangeParent in that order, while
 * floating creates a mini frame and moves the bar into it. m_recentDockInfo holds the bar's last
 * docked and floating places, and SaveState and LoadState store it under a registry key.
 * CKtvPControlBarImpl draws and sizes the non-client border and gripper.
 */
#include "ui/docking/KtvPControlBar.h"

#include <cstdlib>

#include "platform/mfc/afxmsg.h"
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CFrameWnd.h"
#include "ui/commandbars/KtvPTabbedToolbar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/controls/KtvPTabWnd.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingCBWrapper.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPNotBuilt.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvPVisualManager.h"
#include "ui/frames/KtvRegPath.h"

namespace {

// Builds the registry key from the section path followed by "KtvPControlBar-" and the index. A
// real uiID adds its hex digits directly after the index, so nIndex 5 with uiID 255 gives
// "...KtvPControlBar-5ff". uiID (UINT)-1 leaves the index alone.
CString ControlBarKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString strBase = KtvGetRegPath(CKtvPControlBar::m_szSection, lpszProfileName);
    CString strKey;
    if (uiID == (UINT)-1) {
        strKey.Format("%sKtvPControlBar-%d", (LPCTSTR)strBase, nIndex);
    } else {
        strKey.Format("%sKtvPControlBar-%d%x", (LPCTSTR)strBase, nIndex, uiID);
    }
    return strKey;
}

}  // namespace

IMPLEMENT_DYNCREATE(CKtvPControlBar, CKtvPBaseControlBar)

// Where a bar lay when its drag began, and the rows of every dock bar then.
struct CKtvPBarDragStart {
    // The snapshot's recent-dock record is built for the bar, in the same way as the bar's own
    // m_recentDockInfo.
    explicit CKtvPBarDragStart(CKtvPControlBar* pBar) : recentDocked(pBar) {}

    BOOL bFloating = FALSE;
    CRect rectFloat;     // the floating frame's window
    HWND hHome = nullptr;  // the dock bar it was docked in
    // Each dock bar is kept by window handle, so a restore can find it through FromHandlePermanent
    // and skip any dock bar destroyed during the drag.
    std::vector<std::pair<HWND, CKtvPDockBar::RowsMark>> dockBars;
    // Its recent docked place, which a cancelled drag must not change.
    CKtvPRecentDockInfo recentDocked;
    // These four fields are saved and put back one by one, next to the CopyPart copy in
    // recentDocked.
    CKtvPDockBar* pLastDockBar = nullptr;
    CKtvPDockBarRow* pLastRow = nullptr;
    int nLastRowIndex = -1;
    BOOL bLastRowGone = FALSE;
};

// Base section passed to KtvGetRegPath by ControlBarKey, so every bar's key falls under it.
const TCHAR CKtvPControlBar::m_szSection[] = "KtvControlBars";
BOOL CKtvPControlBar::m_bBarsInDialog = FALSE;

BEGIN_MESSAGE_MAP(CKtvPControlBar, CKtvPBaseControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

CKtvPControlBar::CKtvPControlBar()
    : m_bFirstInGroup(TRUE),
      m_bLastInGroup(TRUE),
      m_bActiveInGroup(TRUE),
      m_nCount(0),
      m_pData(nullptr),
      m_cxLeftBorder(6),
      m_cxRightBorder(6),
      m_cyTopBorder(2),
      m_cyBottomBorder(2),
      m_cxDefaultGap(2),
      m_nMRUWidth(32767),
      m_bCaptured(0),
      m_nID(0),
      m_ptClientHotSpot(0, 0),
      m_bDblClick(0),
      m_bDragMode(FALSE),
      m_pMiniFrameRTC(RUNTIME_CLASS(CKtvPMiniFrameWnd)),
      m_hwndMiniFrameToDelete(nullptr),
      m_bExclusiveRow(FALSE),
      m_nPinState(0),
      m_sizeMin(1, 1),
      m_recentDockInfo(this),
      m_bRecentFloatingState(FALSE),
      m_bClickHandedToMiniFrame(FALSE)
{
}

// Ends a drag in progress without effect: capture released, mode left, an
// emptied mini frame destroyed.
void CKtvPControlBar::EndDrag()
{
    // Capture is released only if this bar took it, and SettleInRow then fits the virtual
    // rectangle to the bar's actual place.
    if (m_bCaptured) {
        ReleaseCapture();
        m_bCaptured = FALSE;
        SettleInRow();
    }
    SetDragMode(FALSE);
    // Runs even without a capture, so a mini frame left over from a mouse dock is destroyed
    // whenever a drag ends.
    DestroyPendingMiniFrame();
}

// While dragged along its row the bar's virtual rectangle follows the pointer,
// which may have carried it over a neighbour or past the row's end; let go,
// the place it shows in is its own.
void CKtvPControlBar::SettleInRow()
{
    // Only a bar that sits in a row has a virtual rectangle to follow the row; floating bars keep
    // theirs.
    if (m_pDockBarRow != nullptr) {
        UpdateVirtualRect();
    }
}

void CKtvPControlBar::DestroyPendingMiniFrame()
{
    // The frame may already be gone, so the handle is checked before it is destroyed. The stored
    // handle is cleared in both cases.
    if (m_hwndMiniFrameToDelete != nullptr && ::IsWindow(m_hwndMiniFrameToDelete)) {
        ::DestroyWindow(m_hwndMiniFrameToDelete);
    }
    m_hwndMiniFrameToDelete = nullptr;
}

void CKtvPControlBar::MarkDragStart()
{
    // Any older snapshot is dropped first. A resizable bar, or one without a dock manager, gets no
    // snapshot, so OnCancelMode uses its float-back path for it.
    m_pDragStart.reset();
    CKtvPDockManager* pDockManager = globalUtils.GetDockManager(GetDockSiteFrameWnd());
    if (IsResizable() || pDockManager == nullptr) {
        return;
    }
    auto pStart = std::make_unique<CKtvPBarDragStart>(this);
    // The frame's rectangle is recorded for a floating bar and the dock bar's handle for a docked
    // one. A bar that is neither gets no snapshot.
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pStart->bFloating = TRUE;
        pMiniFrame->GetWindowRect(pStart->rectFloat);
    } else if (m_pParentDockBar != nullptr) {
        pStart->hHome = m_pParentDockBar->GetSafeHwnd();
    } else {
        return;
    }
    // Only objects whose runtime class is exactly CKtvPDockBar have their rows marked; classes
    // derived from it fail the == test.
    for (POSITION pos = pDockManager->GetControlBars().GetHeadPosition(); pos != nullptr;) {
        CObject* pObj = pDockManager->GetControlBars().GetNext(pos);
        if (pObj->GetRuntimeClass() == RUNTIME_CLASS(CKtvPDockBar)) {
            auto* pDockBar = static_cast<CKtvPDockBar*>(pObj);
            pStart->dockBars.emplace_back(pDockBar->GetSafeHwnd(), pDockBar->MarkRows());
        }
    }
    // The recent-dock record is copied in the same way PutBackAsDragStarted copies it back, so a
    // cancel leaves it as it was before the drag.
    pStart->recentDocked.CopyPart(TRUE, m_recentDockInfo);
    pStart->pLastDockBar = m_recentDockInfo.m_pLastDockBar;
    pStart->pLastRow = m_recentDockInfo.m_pLastRow;
    pStart->nLastRowIndex = m_recentDockInfo.m_nLastRowIndex;
    pStart->bLastRowGone = m_recentDockInfo.m_bLastRowGone;
    m_pDragStart = std::move(pStart);
}

// Used when a drag ends normally, so a later cancel has nothing to restore.
void CKtvPControlBar::ForgetDragStart() { m_pDragStart.reset(); }

BOOL CKtvPControlBar::PutBackAsDragStarted()
{
    // The snapshot is moved out before anything else, so it is used at most once; a second call
    // finds nothing and returns FALSE.
    const std::unique_ptr<CKtvPBarDragStart> pStart = std::move(m_pDragStart);
    if (pStart == nullptr) {
        return FALSE;
    }
    // If the bar started floating and is still in a frame, the frame is moved back. If the drag
    // docked it, it is floated again at the saved rectangle.
    if (pStart->bFloating) {
        if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
            pMiniFrame->MoveWindow(pStart->rectFloat.left, pStart->rectFloat.top, pStart->rectFloat.Width(),
                                   pStart->rectFloat.Height(), TRUE);
        } else if (m_pParentDockBar != nullptr) {
            FloatControlBar(pStart->rectFloat, KTVP_DM_DBL_CLICK, TRUE);
        }
    } else {
        // A home dock bar destroyed during the drag gives a null pointer here, and the bar then
        // stays where it is.
        auto* pHome = dynamic_cast<CKtvPDockBar*>(CWnd::FromHandlePermanent(pStart->hHome));
        if (pHome != nullptr && m_pParentDockBar != pHome) {
            // Out of the floating frame or the other dock bar; its row takes it below.
            AttachToDockBar(pHome, KTVP_DM_DBL_CLICK);
        }
    }
    // Each dock bar that still exists gets back the rows it had when the drag started.
    for (const auto& dockBar : pStart->dockBars) {
        if (auto* pDockBar = dynamic_cast<CKtvPDockBar*>(CWnd::FromHandlePermanent(dockBar.first))) {
            pDockBar->RestoreRows(dockBar.second);
        }
    }
    m_recentDockInfo.CopyPart(TRUE, pStart->recentDocked);
    m_recentDockInfo.m_pLastDockBar = pStart->pLastDockBar;
    m_recentDockInfo.m_pLastRow = pStart->pLastRow;
    m_recentDockInfo.m_nLastRowIndex = pStart->nLastRowIndex;
    m_recentDockInfo.m_bLastRowGone = pStart->bLastRowGone;
    // A docked bar's row object may have been created anew by RestoreRows, so the row pointer is
    // taken from the live row and not from the snapshot.
    if (m_pParentDockBar != nullptr) {
        // Its row may be made anew.
        m_recentDockInfo.m_pLastRow = m_pDockBarRow;
        m_recentDockInfo.m_bLastRowGone = FALSE;
    }
    // The frame is laid out and repainted in full because rows in any dock bar may have changed.
    if (CFrameWnd* pFrame = GetDockSiteFrameWnd()) {
        pFrame->RecalcLayout();
        pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return TRUE;
}

// The element array of AllocElements (calloc) is the bar's own.
CKtvPControlBar::~CKtvPControlBar()
{
    // free is a no-op on null, so a bar that never allocated elements needs no check here.
    std::free(m_pData);
}

void CKtvPControlBar::DoPaint(CDC* pDC) { CKtvPBaseControlBar::DoPaint(pDC); }

BOOL CKtvPControlBar::Create(LPCTSTR lpszClassName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                             DWORD dwControlBarStyle, CCreateContext* pContext)
{
    // Create is CreateEx with no extended style.
    return CreateEx(0, lpszClassName, dwStyle, rect, pParentWnd, nID, dwControlBarStyle, pContext);
}

BOOL CKtvPControlBar::IsTabbed() const
{
    // A bar counts as tabbed in two cases: its parent is a tab window inside a tabbed bar or
    // tabbed toolbar, or its parent is a docking wrapper inside a tab window.
    CWnd* pParent = GetParent();
    if (pParent == nullptr) {
        return FALSE;
    }
    CWnd* pGrandParent = pParent->GetParent();
    if (pParent->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabWnd))) {
        return pGrandParent != nullptr && (pGrandParent->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar)) ||
                                           pGrandParent->IsKindOf(RUNTIME_CLASS(CKtvPTabbedToolbar)));
    }
    return pParent->IsKindOf(RUNTIME_CLASS(CKtvPDockingCBWrapper)) && pGrandParent != nullptr &&
           pGrandParent->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabWnd));
}
BOOL CKtvPControlBar::CanBeDocked(CKtvPBaseControlBar* pDockBar) const
{
    // The target's current alignment must share a bit with the alignments this bar allows. For
    // example, a left-aligned dock bar and a bar enabled only for top and bottom share none, so
    // the result is FALSE.
    return pDockBar != nullptr && (pDockBar->GetCurrentAlignment() & GetEnabledAlignment()) != 0;
}
BOOL CKtvPControlBar::DockControlBar(CKtvPBaseControlBar* pDockBar, LPCRECT lpRect, int dockMethod)
{
    // OnBeforeDock receives the target by address and may replace it; OnAfterDock sees the target
    // it chose. A refusal from either step skips OnAfterDock.
    if (!OnBeforeDock(&pDockBar, lpRect, dockMethod) || !Dock(pDockBar, lpRect, dockMethod)) {
        return FALSE;
    }
    OnAfterDock(pDockBar, lpRect, dockMethod);
    return TRUE;
}

BOOL CKtvPControlBar::FloatControlBar(CRect rectFloat, int dockMethod, BOOL bShow)
{
    // A bar that is neither docked nor tabbed, cannot float, or is refused by OnBeforeFloat
    // returns TRUE without moving. Only a failure to create the frame returns FALSE.
    if ((!IsDocked() && !IsTabbed()) || !CanFloat() || !OnBeforeFloat(rectFloat, dockMethod)) {
        return TRUE;
    }
    CFrameWnd* pDockSite = GetDockSiteFrameWnd();
    CRect rectDocked;
    // The old place is taken in dock site client coordinates before the bar moves, so that area
    // can be repainted at the end.
    GetWindowRect(rectDocked);
    if (pDockSite != nullptr) {
        pDockSite->ScreenToClient(rectDocked);
    }
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    // The grab point is turned into screen coordinates now, while the bar still sits in its old
    // place, so the new frame can be put under the cursor.
    CPoint ptHotSpot = m_ptClientHotSpot;
    ClientToScreen(&ptHotSpot);

    if (IsResizable()) {
        // A pane, not a toolbar, which floats at the size of its buttons.
        CKtvPMiniFrameWnd::RaiseToFloatingMinimum(rectFloat);
    }
    // A 16-pixel margin on every side is kept between the floating rectangle and the edge of the
    // work area.
    const CRect rectMargins(16, 16, 16, 16);
    globalUtils.AdjustRectToWorkArea(rectFloat, &rectMargins);

    CKtvPMiniFrameWnd* pMiniFrame = CreateDefaultMiniframe(rectFloat);
    if (pMiniFrame == nullptr) {
        return FALSE;
    }
    // The recent docked place is recorded here only for non-mouse floats on a frame with a dock
    // manager, and not while a saved dock state is being restored.
    if (dockMethod != KTVP_DM_MOUSE && globalUtils.GetDockManager(pDockSite) != nullptr && !g_bKtvRestoringDockState) {
        StoreRecentDockInfo();
    }
    pMiniFrame->SetRecentFloatingRect(m_recentDockInfo.m_rectLastFloat);
    OnBeforeChangeParent(pMiniFrame, FALSE);

    CWnd* pOldParent = GetParent();
    if (dockMethod == KTVP_DM_MOUSE) {
        // The 0xFFFF flag tells OnLButtonUp that the drag goes on in the floating frame. The
        // capture is released, but the pending mini frame and the drag snapshot are kept.
        SendMessage(WM_LBUTTONUP, 0xFFFF, 0);
        if (IsTabbed()) {
            // For a tabbed bar, the mini frame that holds the tab group also gets a button-up.
            if (CKtvPMiniFrameWnd* pOldMiniFrame = GetParentMiniFrame(TRUE)) {
                pOldMiniFrame->SendMessage(WM_LBUTTONUP, 0, 0);
            }
        }
    }
    // The old dock bar is read before OnBeforeChangeParent removes the bar from it.
    // OnAfterChangeParent is then told about that dock bar, or about the plain old parent if there
    // was none.
    CKtvPDockBar* pOldDockBar = m_pParentDockBar;
    SetParent(pMiniFrame);
    OnAfterChangeParent(pOldDockBar != nullptr ? static_cast<CWnd*>(pOldDockBar) : pOldParent);
    m_pParentDockBar = nullptr;
    pMiniFrame->AddControlBar(this);
    pMiniFrame->CheckBarCaptions();
    CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);

    // In immediate docking, a mouse float hands the ongoing drag to the new frame.
    if (dockMethod == KTVP_DM_MOUSE && GetDockingMode() == KTVP_DT_IMMEDIATE) {
        pMiniFrame->EnterDragMode();
    }
    OnAfterFloat();
    SetBarStyle(GetBarStyle() | CBRS_FLOATING);
    RecalcLayout();
    if (bShow) {
        pMiniFrame->AdjustLayout();
    }
    // The frame is moved so the grab point stays under the cursor. For example, a frame at
    // (100,100) with the grab point at (110,105) and the cursor at (300,200) moves to (290,195). A
    // grab point outside the frame is replaced by the middle of the caption.
    if (dockMethod == KTVP_DM_MOUSE) {
        CRect rectFrame;
        pMiniFrame->GetWindowRect(rectFrame);
        CPoint ptHot = ptHotSpot;
        if (!rectFrame.PtInRect(ptHot)) {
            ptHot.x = rectFrame.left + rectFrame.Width() / 2;
            ptHot.y = rectFrame.top + pMiniFrame->GetCaptionHeight() / 2;
        }
        pMiniFrame->CWnd::SetWindowPos(nullptr, rectFrame.left + ptCursor.x - ptHot.x,
                                       rectFrame.top + ptCursor.y - ptHot.y, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The drag frame measures its next move from this cursor position, so the first move does
        // not jump.
        pMiniFrame->GetDragFrameImpl().m_ptLastCursor = ptCursor;
    } else if (bShow) {
        pMiniFrame->KeepOnScreen();
    }
    if (bShow) {
        pMiniFrame->ShowWindow(SW_SHOWNA);
        if (pDockSite != nullptr) {
            // Erased too: dock bars draw their background when erased, and the
            // bar's old place must not keep its picture.
            pDockSite->RedrawWindow(rectDocked, nullptr,
                                    RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_ERASE | RDW_ALLCHILDREN |
                                        RDW_UPDATENOW | RDW_FRAME);
        }
        // Focus goes to the frame only for bars that accept focus, and only when the frame is
        // shown.
        if (CanFocus()) {
            pMiniFrame->SetFocus();
        }
    }
    return TRUE;
}
void CKtvPControlBar::RecalcLayout()
{
    // A bar in a row only refreshes its virtual rectangle; the row arranges the bars.
    if (m_pDockBarRow != nullptr) {
        UpdateVirtualRect();
        return;
    }
    CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame != nullptr) {
        CWnd* pParent = pMiniFrame->GetParent();
        // A mini frame whose parent is a tab window is not asked to adjust its layout.
        if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CKtvPTabWnd))) {
            pMiniFrame->AdjustLayout();
        }
    }
}
CKtvPMiniFrameWnd* CKtvPControlBar::CreateDefaultMiniframe(CRect rectInitial)
{
    // The frame's class comes from m_pMiniFrameRTC, so a derived bar can float in its own frame
    // class. If Create fails, the object is deleted and null is returned.
    auto* pMiniFrame = static_cast<CKtvPMiniFrameWnd*>(m_pMiniFrameRTC->CreateObject());
    if (pMiniFrame == nullptr) {
        return nullptr;
    }
    if (!pMiniFrame->Create(nullptr, WS_POPUP, rectInitial, KtvGetParentFrame(this), nullptr)) {
        delete pMiniFrame;
        return nullptr;
    }
    return pMiniFrame;
}

void CKtvPControlBar::OnBeforeChangeParent(CWnd*, BOOL)
{
    // The bar leaves its dock bar's rows before it is given a new parent, so no row keeps a
    // pointer to a bar that is no longer its child.
    if (m_pParentDockBar != nullptr) {
        m_pParentDockBar->RemoveControlBar(this);
    }
}
void CKtvPControlBar::OnAfterChangeParent(CWnd*)
{
    // Any parent other than a dock bar clears both the dock bar pointer and the row pointer.
    UpdateVirtualRect();
    CWnd* pParent = GetParent();
    if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CKtvPDockBar))) {
        m_pParentDockBar = nullptr;
        m_pDockBarRow = nullptr;
    }
}
BOOL CKtvPControlBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // An index of -1 means the bar's control ID.
    if (nIndex == -1) {
        nIndex = GetDlgCtrlID();
    }
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    if (!reg.Open(ControlBarKey(lpszProfileName, nIndex, uiID))) {
        return FALSE;
    }
    // Each value is set to its current value before the read, and the BOOL and UINT fields go
    // through an int.
    int nID = (int)m_nID;
    reg.Read("ID", nID);
    m_nID = (UINT)nID;
    CRect rectFloat;
    reg.Read("RectRecentFloat", rectFloat);
    CRect rectDocked = m_recentDockInfo.m_dockedLayout.m_rectBar;
    reg.Read("RectRecentDocked", rectDocked);
    // A stored rectangle may be turned inside out; the bars lay out with normal ones.
    rectFloat.NormalizeRect();
    if (!rectFloat.IsRectEmpty()) {
        m_recentDockInfo.SetRecentFloatRect(rectFloat);
    }
    rectDocked.NormalizeRect();
    m_recentDockInfo.m_dockedLayout.m_rectBar = rectDocked;
    if (IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
        // The size of the frame a floating pane's docked place was stored in.
        CRect rectSite;
        reg.Read("RecentDockSite", rectSite);
        // A site size of (-1,-1) makes RecentDockedRectInSite use m_sizeStoredSite, the size read
        // here.
        m_recentDockInfo.m_dockedLayout.m_sizeSite = CSize(-1, -1);
        m_recentDockInfo.m_sizeStoredSite = rectSite.Size();
        m_recentDockInfo.m_arrStoredColumnIDs.RemoveAll();
        m_recentDockInfo.m_arrStoredTabIDs.RemoveAll();
        // Unreadable, the pane docks back as it does without them.
        if (!reg.Read("RecentDockColumn", m_recentDockInfo.m_arrStoredColumnIDs)) {
            m_recentDockInfo.m_arrStoredColumnIDs.RemoveAll();
        }
        if (!reg.Read("RecentDockTabs", m_recentDockInfo.m_arrStoredTabIDs)) {
            m_recentDockInfo.m_arrStoredTabIDs.RemoveAll();
        }
        // Missing (a layout stored before they were kept) or not one
        // rectangle for each pane, the column is laid out as it comes.
        m_recentDockInfo.m_arrStoredOuterIDs.RemoveAll();
        // More than one outer ID is treated like a failed read, and the list is emptied.
        if (!reg.Read("RecentDockOuter", m_recentDockInfo.m_arrStoredOuterIDs) ||
            m_recentDockInfo.m_arrStoredOuterIDs.GetSize() > 1) {
            m_recentDockInfo.m_arrStoredOuterIDs.RemoveAll();
        }
        m_recentDockInfo.m_arrStoredColumnRects.RemoveAll();
        // The column rectangles are kept only if there are exactly four values for each column ID;
        // for example, 3 IDs need 12 values.
        if (!reg.Read("RecentDockColumnRects", m_recentDockInfo.m_arrStoredColumnRects) ||
            m_recentDockInfo.m_arrStoredColumnRects.GetSize() != 4 * m_recentDockInfo.m_arrStoredColumnIDs.GetSize()) {
            m_recentDockInfo.m_arrStoredColumnRects.RemoveAll();
        }
    }
    reg.Read("RecentFrameAlignment", m_recentDockInfo.m_dwLastAlignment);
    reg.Read("RecentRowIndex", m_recentDockInfo.m_nLastRowIndex);
    int nFloating = m_bRecentFloatingState;
    reg.Read("IsFloating", nFloating);
    m_bRecentFloatingState = nFloating;
    reg.Read("MRUWidth", m_nMRUWidth);
    reg.Read("PinState", m_nPinState);
    // The base class loads its own state after this class's values are in place.
    return CKtvPBaseControlBar::LoadState(lpszProfileName, nIndex, uiID);
}
BOOL CKtvPControlBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    if (nIndex == -1) {
        nIndex = GetDlgCtrlID();
    }
    {
        CKtvPRegistryFactory factory;
        CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
        if (!reg.CreateKey(ControlBarKey(lpszProfileName, nIndex, uiID))) {
            return FALSE;
        }
        const BOOL bDockingPane = IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar));
        CRect rectSite(0, 0, 0, 0);
        // A floating bar records its frame as the recent float place. A docking pane also moves
        // its docked place into the current site and stores that site's size with it.
        if (IsFloating()) {
            if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
                CRect rectFrame;
                pMiniFrame->GetWindowRect(rectFrame);
                m_recentDockInfo.SetRecentFloatRect(rectFrame);
            }
            // Its docked place is stored as in the frame as it is now, with that size.
            if (bDockingPane && m_pDockSite != nullptr) {
                BringRecentDockedRectToSite();
                m_pDockSite->GetClientRect(rectSite);
            }
        } else if (!IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) ||
                   !static_cast<CKtvPDockingControlBar*>(this)->IsAutoHideMode()) {
            // Pinned away, the pane keeps the place it was docked at, where it comes back.
            UpdateRecentDockedRect();
            if (m_pParentDockBar != nullptr) {
                m_recentDockInfo.m_dwLastAlignment = m_pParentDockBar->GetCurrentAlignment();
                m_recentDockInfo.m_nLastRowIndex = m_pParentDockBar->FindRowIndex(m_pDockBarRow);
            }
            // The stored rectangle is moved along the row to the start the row keeps for this bar.
            // For example, a horizontal bar at left 40 with a stored start of 120 is moved right
            // by 80.
            if (m_pDockBarRow != nullptr) {
                CRect& rectStored = m_recentDockInfo.m_dockedLayout.m_rectBar;
                const int nStart = m_pDockBarRow->StoredStart(this);
                if (m_pDockBarRow->IsHorizontal())
                    rectStored.OffsetRect(nStart - rectStored.left, 0);
                else
                    rectStored.OffsetRect(0, nStart - rectStored.top);
            }
        }
        // Each later write runs before "&& bOk" is tested, so every value is written even after
        // one write fails, and the result is FALSE if any write failed.
        BOOL bOk = reg.Write("ID", (int)m_nID);
        // A bar that never floated stores no float place: it floats first where it is docked.
        const CRect rectFloat = m_recentDockInfo.m_bLastFloatKnown ? m_recentDockInfo.m_rectLastFloat : CRect();
        bOk = reg.Write("RectRecentFloat", rectFloat) && bOk;
        bOk = reg.Write("RectRecentDocked", m_recentDockInfo.m_dockedLayout.m_rectBar) && bOk;
        if (bDockingPane) {
            bOk = reg.Write("RecentDockSite", rectSite) && bOk;
            // A floating pane's docked place among other panes: the handles
            // and nodes that hold it now do not outlive the program.
            CDWordArray arrColumn;
            CDWordArray arrTabs;
            CDWordArray arrColumnRects;
            CDWordArray arrOuter;
            // A docked pane writes the four lists empty.
            if (IsFloating()) {
                static_cast<CKtvPDockingControlBar*>(this)->GetDockedPlaceIDs(arrColumn, arrTabs, arrColumnRects);
                static_cast<CKtvPDockingControlBar*>(this)->GetDockedOuterID(arrOuter);
            }
            bOk = reg.Write("RecentDockOuter", arrOuter) && bOk;
            bOk = reg.Write("RecentDockColumn", arrColumn) && bOk;
            bOk = reg.Write("RecentDockTabs", arrTabs) && bOk;
            bOk = reg.Write("RecentDockColumnRects", arrColumnRects) && bOk;
        }
        bOk = reg.Write("RecentFrameAlignment", m_recentDockInfo.m_dwLastAlignment) && bOk;
        bOk = reg.Write("RecentRowIndex", m_recentDockInfo.m_nLastRowIndex) && bOk;
        bOk = reg.Write("IsFloating", (int)IsFloating()) && bOk;
        bOk = reg.Write("MRUWidth", m_nMRUWidth) && bOk;
        bOk = reg.Write("PinState", m_nPinState) && bOk;
        if (!bOk) {
            return FALSE;
        }
    }
    return CKtvPBaseControlBar::SaveState(lpszProfileName, nIndex, uiID);
}
void CKtvPControlBar::UndockControlBar(BOOL bDelay)
{
    // With bDelay set, only the bar's removal from its dock bar happens; the docking layout is
    // left for the caller.
    if (m_pParentDockBar != nullptr) {
        m_pParentDockBar->RemoveControlBar(this);
    }
    if (!bDelay) {
        AdjustDockingLayout(nullptr);
    }
}
int CKtvPControlBar::GetAvailableExpandSize() const
{
    CRect rect;
    GetWindowRect(rect);
    // Returns how much longer the virtual rectangle is than the window along the bar's direction.
    // For example, a virtual length of 200 and a window of 150 give 50; a window of 220 gives 0.
    const int nLength = IsHorizontal() ? rect.Width() : rect.Height();
    const int nVirtual = IsHorizontal() ? m_rectVirtual.Width() : m_rectVirtual.Height();
    return nLength >= nVirtual ? 0 : nVirtual - nLength;
}
int CKtvPControlBar::GetAvailableStretchSize() const
{
    CRect rect;
    GetWindowRect(rect);
    CSize sizeMin;
    GetMinSize(sizeMin);
    // Returns how far the bar can shrink before it reaches its minimum size. The result may be
    // negative, and StretchBar raises it to zero.
    return IsHorizontal() ? rect.Width() - sizeMin.cx : rect.Height() - sizeMin.cy;
}
void CKtvPControlBar::AttachToDockBar(CWnd* pDockBar, int dockMethod)
{
    // Any window that is not a dock bar is ignored.
    if (pDockBar == nullptr || !pDockBar->IsKindOf(RUNTIME_CLASS(CKtvPDockBar))) {
        return;
    }
    auto* pNewDockBar = static_cast<CKtvPDockBar*>(pDockBar);
    const DWORD dwOldStyle = GetBarStyle();
    ChangeParent(pNewDockBar, dockMethod);
    m_pParentDockBar = pNewDockBar;
    // The floating flag and the bits of 0xFF00 are cleared; the old alignment bits are put back
    // and every border bit is set.
    SetBarStyle((dwOldStyle & ~(CBRS_FLOATING | 0xFF00)) | (dwOldStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY);
    SetBarAlignment(pNewDockBar->GetCurrentAlignment());
}
BOOL CKtvPControlBar::DockByMouse(CKtvPBaseControlBar* pDockBar)
{
    // Same steps as DockControlBar, with the mouse method and no rectangle.
    if (!OnBeforeDock(&pDockBar, nullptr, KTVP_DM_MOUSE) || !Dock(pDockBar, nullptr, KTVP_DM_MOUSE)) {
        return FALSE;
    }
    OnAfterDock(pDockBar, nullptr, KTVP_DM_MOUSE);
    return TRUE;
}
CSize CKtvPControlBar::ResizeToRect(CRect rect, BOOL bForce)
{
    CRect rectCurrent;
    GetWindowRect(rectCurrent);
    // With bForce set, the rectangle is taken as given even if it is below the minimum size.
    if (!bForce) {
        CSize sizeMin;
        GetMinSize(sizeMin);
        if (rect.Width() < sizeMin.cx) {
            // Only the edge that moved is pushed out to reach the minimum. For example, with a
            // current window from 0 to 100, a minimum width of 50 and a request from 70 to 100,
            // the left edge becomes 50. In other cases the right edge is placed at current left
            // plus the minimum.
            if (rect.left != rectCurrent.left && rect.right == rectCurrent.right) {
                rect.left = rectCurrent.right - sizeMin.cx;
            } else {
                rect.right = rectCurrent.left + sizeMin.cx;
            }
        }
        if (rect.Height() < sizeMin.cy) {
            if (rect.top != rectCurrent.top && rect.bottom == rectCurrent.bottom) {
                rect.top = rectCurrent.bottom - sizeMin.cy;
            } else {
                rect.bottom = rectCurrent.top + sizeMin.cy;
            }
        }
    }
    // The change applied, after any raise to the minimum.
    const CSize sizeDelta(rect.Width() - rectCurrent.Width(), rect.Height() - rectCurrent.Height());
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(rect);
    }
    CKtvPBaseControlBar::MoveControlBar(rect, TRUE, nullptr);
    return sizeDelta;
}
int CKtvPControlBar::StretchBar(int nDelta, HDWP)
{
    // A growth is capped by the space the virtual rectangle allows, and a shrink by the space
    // above the minimum size. For example, -40 with 25 to spare gives -25. Only the right or
    // bottom edge moves, and the returned value is the delta that was applied.
    if (nDelta > 0) {
        const int nAvailable = GetAvailableExpandSize();
        if (nAvailable == 0) {
            return 0;
        }
        nDelta = std::min(nDelta, nAvailable);
    } else if (nDelta < 0) {
        nDelta = -std::min(-nDelta, std::max(0, GetAvailableStretchSize()));
    }
    if (nDelta == 0) {
        return 0;
    }
    CRect rect;
    GetWindowRect(rect);
    if (IsHorizontal()) {
        rect.right += nDelta;
    } else {
        rect.bottom += nDelta;
    }
    AdjustStretchRect(rect);
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(rect);
    }
    CKtvPBaseControlBar::MoveControlBar(rect, TRUE, nullptr);
    OnAfterStretch(nDelta);
    return nDelta;
}
CKtvPBaseControlBar* CKtvPControlBar::DockAtCursor(BOOL& bDocked)
{
    // This base version never docks and returns the bar itself, so OnLButtonUp does not float a
    // bar of this class after an outline drop.
    bDocked = FALSE;
    return this;
}
BOOL CKtvPControlBar::GetDockTargetAtCursor(int nSensitivity, CWnd*& pTarget)
{
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    pTarget = ControlBarFromPointInDockSite(ptCursor, nSensitivity, FALSE, RUNTIME_CLASS(CKtvPDockBar));

    // For a docked bar, TRUE means the drag should take it out of its dock bar.
    if (m_pParentDockBar != nullptr) {
        CRect rectVirtual;
        GetVirtualRect(rectVirtual);
        CRect rectDockBar;
        m_pParentDockBar->GetWindowRect(rectDockBar);
        CRect rectCommon;
        if (!rectCommon.IntersectRect(rectVirtual, rectDockBar)) {
            return TRUE;
        }
        // A slanted drag re-seats the bar in each row it crosses, so its
        // virtual rectangle never leaves the dock bar: the pointer, further
        // off the rows than the bar is thick, says it left all the same.
        const BOOL bHorz = m_pParentDockBar->IsHorizontal();
        const int nThickness = bHorz ? rectVirtual.Height() : rectVirtual.Width();
        // Only one of the two differences can be positive. For example, a dock bar from y 0 to 60,
        // a cursor at y 90 and a bar 24 thick give 30 > 24, so the bar leaves.
        const int nAway = bHorz ? std::max(rectDockBar.top - ptCursor.y, ptCursor.y - rectDockBar.bottom)
                                : std::max(rectDockBar.left - ptCursor.x, ptCursor.x - rectDockBar.right);
        if (nAway > nThickness) {
            return TRUE;
        }
        // While the pointer is near its row, the bar leaves only if its virtual rectangle hangs
        // over either end of the dock bar by more than twice the sensitivity and the cursor is
        // outside the dock bar.
        const BOOL bOut = m_pParentDockBar->IsHorizontal()
                              ? (rectDockBar.left - rectVirtual.left > 2 * nSensitivity ||
                                 rectVirtual.right - rectDockBar.right > 2 * nSensitivity)
                              : (rectDockBar.top - rectVirtual.top > 2 * nSensitivity ||
                                 rectVirtual.bottom - rectDockBar.bottom > 2 * nSensitivity);
        if (!bOut) {
            return FALSE;
        }
        return !rectDockBar.PtInRect(ptCursor);
    }

    if (pTarget == nullptr || !CanBeDocked(static_cast<CKtvPBaseControlBar*>(pTarget))) {
        return FALSE;
    }
    CRect rectTarget;
    pTarget->GetWindowRect(rectTarget);
    // A cursor inside the target docks the bar at once.
    if (rectTarget.PtInRect(ptCursor)) {
        return TRUE;
    }
    CRect rectWindow;
    GetWindowRect(rectWindow);
    double dShare = 0.0;
    int nDistance = 0;
    // The sides are checked in the order left, right, top, bottom, so a cursor off a corner is
    // measured along x.
    if (ptCursor.x < rectTarget.left) {
        nDistance = rectTarget.left - ptCursor.x;
        dShare = rectWindow.Width() > 0 ? (rectWindow.right - ptCursor.x) * 100.0 / rectWindow.Width() : 0.0;
    } else if (ptCursor.x > rectTarget.right) {
        nDistance = ptCursor.x - rectTarget.right;
        dShare = rectWindow.Width() > 0 ? (ptCursor.x - rectWindow.left) * 100.0 / rectWindow.Width() : 0.0;
    } else if (ptCursor.y < rectTarget.top) {
        nDistance = rectTarget.top - ptCursor.y;
        dShare = rectWindow.Height() > 0 ? (rectWindow.bottom - ptCursor.y) * 100.0 / rectWindow.Height() : 0.0;
    } else {
        nDistance = ptCursor.y - rectTarget.bottom;
        dShare = rectWindow.Height() > 0 ? (ptCursor.y - rectWindow.top) * 100.0 / rectWindow.Height() : 0.0;
    }
    // The allowed distance is the sensitivity scaled by how much of the bar lies on the dragged
    // side. For example, sensitivity 20 and a share of 80% allow 16 pixels, so a cursor 10 pixels
    // away docks.
    const double dSensitivity = nSensitivity * dShare * 0.01;
    return dSensitivity >= nDistance;
}
void CKtvPControlBar::RestoreRecentDockPos(CKtvPDockManager* pDockManager)
{
    // A bar that was last floating is only shown or hidden; its frame is not re-created here.
    if (m_bRecentFloatingState) {
        ShowControlBar(GetRecentVisibleState(), TRUE, FALSE);
        return;
    }
    if (pDockManager == nullptr) {
        return;
    }
    // The stored rectangle is relative to the dock bar, so it is turned into screen coordinates
    // before the dock manager uses it.
    if (CKtvPDockBar* pDockBar = pDockManager->FindDockBar(m_recentDockInfo.m_dwLastAlignment, TRUE)) {
        CRect rectDocked = m_recentDockInfo.m_dockedLayout.m_rectBar;
        pDockBar->ClientToScreen(rectDocked);
        pDockManager->DockControlBar(this, pDockBar->GetDockBarID(), rectDocked);
    }
    if (m_pParentDockBar != nullptr) {
        m_pParentDockBar->ShowBarInRow(this, GetRecentVisibleState(), TRUE);
        if (m_pDockBarRow != nullptr) {
            m_pDockBarRow->ArrangeAfterChange(this);
        }
    }
}

void CKtvPControlBar::DestroyMiniFrameToDelete(const CWnd* pKeep)
{
    // The member is cleared before the window is destroyed, so a nested call does not destroy the
    // same frame twice. The kept frame also loses its entry in the member.
    const HWND hwnd = m_hwndMiniFrameToDelete;
    m_hwndMiniFrameToDelete = nullptr;
    if (hwnd != nullptr && ::IsWindow(hwnd) && (pKeep == nullptr || hwnd != pKeep->GetSafeHwnd())) {
        ::DestroyWindow(hwnd);
    }
}

void CKtvPControlBar::OnProcessDblClk()
{
    // The flag stops the next button-up from being sent to the mini frame, in OnLButtonUp.
    m_bDblClick = TRUE;
    StoreRecentDockInfo();
    EndDrag();
}
void CKtvPControlBar::OnAfterFloat()
{
    SetBarAlignment(CBRS_ALIGN_TOP);
    // The frame takes the pin state that OnBeforeDock read from the bar's last frame.
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->SetPinned(m_nPinState);
    }
}
BOOL CKtvPControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, DWORD dwStyle, const RECT& rect,
                               CWnd* pParentWnd, UINT nID, DWORD dwControlBarStyle, CCreateContext* pContext)
{
    // Without a class name, the bar's own registered class is used.
    const CString strClass = lpszClassName != nullptr ? CString(lpszClassName) : KtvRegisterBarWndClass("KtvControlBar");
    m_nID = nID;
    if (!CKtvPBaseControlBar::CreateEx(dwStyleEx, strClass, nullptr, dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                       rect, pParentWnd, nID, dwControlBarStyle, pContext)) {
        return FALSE;
    }
    // Any recent rectangle not yet set is taken from the creation rectangle in screen coordinates.
    // This gives a new bar a place to dock and float at.
    CRect rectScreen(rect);
    if (pParentWnd != nullptr) {
        pParentWnd->ClientToScreen(rectScreen);
    }
    if (m_recentDockInfo.m_dockedLayout.m_rectBar.IsRectEmpty()) {
        m_recentDockInfo.m_dockedLayout.m_rectBar = rectScreen;
    }
    if (m_recentDockInfo.m_floatingLayout.m_rectBar.IsRectEmpty()) {
        m_recentDockInfo.m_floatingLayout.m_rectBar = rectScreen;
    }
    if (!rectScreen.IsRectEmpty()) {
        m_recentDockInfo.m_rectLastFloat = rectScreen;
    }
    SetOwner(pParentWnd);
    UpdateVirtualRect();
    if ((CanFloat() & GetControlBarStyle()) != 0) {
        m_dragFrame.Attach(this);
    }
    return TRUE;
}

CSize CKtvPControlBar::GetSizeDeltaForRect(CRect rect) const
{
    CRect rectWindow;
    GetWindowRect(rectWindow);
    CSize sizeMin;
    GetMinSize(sizeMin);
    // The size change needed to reach rect, each side raised to the minimum. For example, a width
    // of 30, a minimum of 50 and a window of 80 give -30.
    return CSize(std::max((int)rect.Width(), (int)sizeMin.cx) - rectWindow.Width(),
                 std::max((int)rect.Height(), (int)sizeMin.cy) - rectWindow.Height());
}
void CKtvPControlBar::AdjustSizeImmediate(BOOL bRecalcLayout)
{
    CWnd* pParent = GetParent();
    // A bar inside a rebar is left to the rebar to size.
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPReBar))) {
        return;
    }
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    CRect rect;
    GetWindowRect(rect);
    if (rect.Size() != size) {
        CWnd::SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A floating bar stops after it is resized. A docked one updates its virtual rectangle and, if
    // asked, its row and the frame layout.
    if (m_pParentDockBar == nullptr) {
        return;
    }
    UpdateVirtualRect();
    if (bRecalcLayout) {
        if (m_pDockBarRow != nullptr) {
            m_pDockBarRow->ArrangeAfterChange(this);
        }
        if (CWnd* pFrame = KtvGetParentFrame(this)) {
            static_cast<CFrameWnd*>(pFrame)->RecalcLayout();
        }
    }
}
// The old grab point is kept, so a bar docked in the middle of a drag stays held at the same spot.
void CKtvPControlBar::ResumeDragMode() { EnterDragMode(FALSE); }
BOOL CKtvPControlBar::OnBeforeDock(CKtvPBaseControlBar**, LPCRECT, int)
{
    // The pin state of the frame the bar is leaving is recorded here, and OnAfterFloat gives it to
    // the next frame.
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        m_nPinState = pMiniFrame->IsPinned();
    }
    return TRUE;
}

void CKtvPControlBar::ChangeParent(CWnd* pNewParent, int dockMethod)
{
    CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    CWnd* pOldParent = GetParent();
    OnBeforeChangeParent(pNewParent, FALSE);
    if (pMiniFrame != nullptr) {
        // On a mouse dock, the emptied frame's destruction is put off and its handle kept, so the
        // drag and a cancel can still use it. This happens only if no other frame is already
        // waiting.
        const BOOL bDeferDestroy = dockMethod == KTVP_DM_MOUSE && m_hwndMiniFrameToDelete == nullptr;
        pMiniFrame->RemoveControlBar(this, FALSE, bDeferDestroy);
        if (bDeferDestroy) {
            m_hwndMiniFrameToDelete = pMiniFrame->GetSafeHwnd();
        }
        pMiniFrame->SendMessage(WM_LBUTTONUP, 0, 0);
    }
    SetParent(pNewParent);
    OnAfterChangeParent(pOldParent);
}
BOOL CKtvPControlBar::Dock(CKtvPBaseControlBar* pDockBar, LPCRECT lpRect, int dockMethod)
{
    if (dockMethod == KTVP_DM_DBL_CLICK) {
        // A double-click docks at the last recorded dock bar. If none was recorded, the dock
        // manager chooses with id 0, and TRUE is returned whatever it does.
        pDockBar = m_recentDockInfo.m_pLastDockBar;
        if (pDockBar == nullptr) {
            if (CKtvPDockManager* pDockManager = globalUtils.GetDockManager(GetDockSiteFrameWnd())) {
                pDockManager->DockControlBar(this, 0, nullptr);
            }
            return TRUE;
        }
    }
    if (pDockBar == nullptr || !CanBeDocked(pDockBar) || !pDockBar->CanAcceptBar(this)) {
        return FALSE;
    }
    CRect rectWindow;
    // The window rectangle is read before reattaching, because a mouse dock places the bar where
    // it was on screen.
    GetWindowRect(rectWindow);
    CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    // The drag resumes after docking unless the bar came from a mini frame that no longer holds
    // the capture.
    const BOOL bResumeDrag = pMiniFrame == nullptr || pMiniFrame->IsCaptured();

    AttachToDockBar(pDockBar, dockMethod);
    auto* pTargetDockBar = static_cast<CKtvPDockBar*>(pDockBar);
    if (dockMethod == KTVP_DM_MOUSE) {
        pTargetDockBar->DockControlBar(this, dockMethod, rectWindow);
        if (bResumeDrag) {
            ResumeDragMode();
        }
    } else {
        pTargetDockBar->DockControlBar(this, dockMethod, lpRect);
    }
    return TRUE;
}
void CKtvPControlBar::EnterDragMode(BOOL bChangeHotPoint)
{
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    UpdateVirtualRect();
    // The grab point is stored in client coordinates, for use by FloatControlBar.
    if (bChangeHotPoint) {
        m_ptClientHotSpot = ptCursor;
        ScreenToClient(&m_ptClientHotSpot);
    }
    // Only a docked bar that is not already captured takes the capture and starts drag mode.
    if (!m_bCaptured && IsDocked()) {
        SetCapture();
        m_dragFrame.m_ptLastCursor = ptCursor;
        m_bCaptured = TRUE;
        SetDragMode(TRUE);
        GetWindowRect(m_rectDragStart);
    }
}
void CKtvPControlBar::StoreRecentDockInfo()
{
    m_recentDockInfo.m_pLastDockBar = m_pParentDockBar;
    m_recentDockInfo.m_pLastRow = m_pDockBarRow;
    m_recentDockInfo.m_bLastRowGone = FALSE;
    if (m_pParentDockBar != nullptr) {
        // The row index is updated only when docked; a floating bar keeps the last index it had.
        m_recentDockInfo.m_nLastRowIndex = m_pParentDockBar->FindRowIndex(m_pDockBarRow);
    }
    UpdateRecentDockedRect();
}
BOOL CKtvPControlBar::AllocElements(int nElements, int cbElement)
{
    void* pData = nullptr;
    // The block is zero-filled. If allocation fails, FALSE is returned and the old block and count
    // are kept. A count or size of zero or less frees the old block and leaves null with a count
    // of 0.
    if (nElements > 0 && cbElement > 0) {
        pData = std::calloc((size_t)nElements, (size_t)cbElement);
        if (pData == nullptr) {
            return FALSE;
        }
    }
    std::free(m_pData);
    m_pData = pData;
    m_nCount = nElements > 0 ? nElements : 0;
    return TRUE;
}
void CKtvPControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    const DWORD dwStyle = GetBarStyle();
    // A bar that is docked and not tabbed loses one pixel for each border bit set.
    if (!IsFloating() && !IsTabbed()) {
        if (dwStyle & CBRS_BORDER_LEFT) {
            rect.left += 1;
        }
        if (dwStyle & CBRS_BORDER_TOP) {
            rect.top += 1;
        }
        if (dwStyle & CBRS_BORDER_RIGHT) {
            rect.right -= 1;
        }
        if (dwStyle & CBRS_BORDER_BOTTOM) {
            rect.bottom -= 1;
        }
    }
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
    // A docked bar with a gripper loses 7 more pixels at its start. For example, a horizontal bar
    // with all borders insets its left side by 1+6+7=14.
    if ((dwStyle & CBRS_GRIPPER) != 0 && (dwStyle & CBRS_FLOATING) == 0) {
        if (bHorz) {
            rect.left += 7;
        } else {
            rect.top += 7;
        }
    }
}
void CKtvPControlBar::UpdateVirtualRect()
{
    // The virtual rectangle is the bar's fixed layout size placed at its current top-left corner,
    // in the parent's client coordinates.
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    UpdateVirtualRectToSize(size.cx, size.cy);
}
void CKtvPControlBar::UpdateVirtualRectToSize(int cx, int cy)
{
    CRect rect;
    GetWindowRect(rect);
    m_rectVirtual.SetRect(rect.left, rect.top, rect.left + cx, rect.top + cy);
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(m_rectVirtual);
    }
}
void CKtvPControlBar::GetVirtualRect(CRect& rectVirtual) const
{
    // Gives the virtual rectangle back in screen coordinates.
    rectVirtual = m_rectVirtual;
    if (CWnd* pParent = GetParent()) {
        pParent->ClientToScreen(rectVirtual);
    }
}
void CKtvPControlBar::UpdateRecentDockedRect()
{
    // The place is stored relative to the dock bar if there is one, otherwise relative to the dock
    // site, together with that window's client size.
    CWnd* pRelative = m_pParentDockBar != nullptr ? static_cast<CWnd*>(m_pParentDockBar) : m_pDockSite;
    if (pRelative == nullptr) {
        return;
    }
    CRect rect;
    GetWindowRect(rect);
    pRelative->ScreenToClient(rect);
    m_recentDockInfo.m_dockedLayout.m_rectBar = rect;
    CRect rectSite;
    pRelative->GetClientRect(rectSite);
    m_recentDockInfo.m_dockedLayout.m_sizeSite = rectSite.Size();
}
CRect CKtvPControlBar::RecentDockedRectInSite() const
{
    const CKtvPRecentLayoutRecord& record = m_recentDockInfo.m_dockedLayout;
    CRect rect = record.m_rectBar;
    // A right or bottom place keeps its distance from that edge when the site's size changes. For
    // example, a site 1000 wide then and 1200 now moves the bar right by 200. With no usable
    // stored size the rectangle is returned unchanged.
    const CSize sizeThen = record.m_sizeSite == CSize(-1, -1) ? m_recentDockInfo.m_sizeStoredSite : record.m_sizeSite;
    if (m_pDockSite == nullptr || sizeThen.cx <= 0 || sizeThen.cy <= 0) {
        return rect;
    }
    CRect rectSite;
    m_pDockSite->GetClientRect(rectSite);
    switch (m_recentDockInfo.m_dwLastAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_RIGHT:
        rect.OffsetRect(rectSite.Width() - sizeThen.cx, 0);
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.OffsetRect(0, rectSite.Height() - sizeThen.cy);
        break;
    default:
        break;
    }
    return rect;
}
void CKtvPControlBar::BringRecentDockedRectToSite()
{
    if (m_pDockSite == nullptr) {
        return;
    }
    // The current site size is stored with the moved rectangle, so a second call does not move it
    // again.
    m_recentDockInfo.m_dockedLayout.m_rectBar = RecentDockedRectInSite();
    CRect rectSite;
    m_pDockSite->GetClientRect(rectSite);
    m_recentDockInfo.m_dockedLayout.m_sizeSite = rectSite.Size();
}
void CKtvPControlBar::MoveAcrossRow(DWORD dwAlignment, int nOffset)
{
    // Left and right dock bars move the bar horizontally; top and bottom ones move it vertically.
    // The virtual rectangle moves with it.
    const BOOL bSideways = (dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const int dx = bSideways ? nOffset : 0;
    const int dy = bSideways ? 0 : nOffset;
    CRect rect;
    GetWindowRect(rect);
    if (CWnd* pParent = GetParent()) {
        pParent->ScreenToClient(rect);
    }
    m_rectVirtual.OffsetRect(dx, dy);
    CWnd::SetWindowPos(nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
BOOL CKtvPControlBar::IsPointBeforeBar(int x, int y, BOOL bScreen) const
{
    // A bar that is not docked returns TRUE for every point.
    if (m_pParentDockBar == nullptr) {
        return TRUE;
    }
    CRect rect;
    GetWindowRect(rect);
    // The point is in screen coordinates if bScreen is set, otherwise in dock bar client
    // coordinates.
    if (!bScreen) {
        m_pParentDockBar->ScreenToClient(rect);
    }
    return m_pParentDockBar->IsHorizontal() ? x < rect.left : y < rect.top;
}
void CKtvPControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bCaptured && CanFloat()) {
        CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
        if (GetDockingMode() == KTVP_DT_IMMEDIATE || pMiniFrame != nullptr) {
            StoreRecentDockInfo();
            if (pMiniFrame != nullptr) {
                // When the frame holds only this bar, the click goes to the frame so the frame
                // itself is dragged. The base handler is skipped.
                if (pMiniFrame->GetControlBarCount() == 1) {
                    CPoint ptFrame = point;
                    MapWindowPoints(pMiniFrame, &ptFrame, 1);
                    pMiniFrame->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(ptFrame.x, ptFrame.y));
                    m_bClickHandedToMiniFrame = TRUE;
                    return;
                }
                // A bar that shares its frame with others starts its own drag, with no snapshot,
                // so OnCancelMode cannot restore it.
                EnterDragMode(TRUE);
                return;
            }
            // A docked bar takes a snapshot before capturing, so Escape can undo the drag.
            MarkDragStart();
            EnterDragMode(TRUE);
        } else if (GetDockingMode() == KTVP_DT_STANDARD) {
            MarkDragStart();
            EnterDragMode(TRUE);
        }
    }
    CKtvPBaseControlBar::OnLButtonDown(nFlags, point);
}
void CKtvPControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bCaptured) {
        CKtvPBaseControlBar::OnMouseMove(nFlags, point);
        return;
    }
    if (GetDockingMode() == KTVP_DT_IMMEDIATE) {
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        // In immediate mode the bar moves by the cursor's change since the last move. The dock bar
        // then moves it within its rows.
        const CPoint ptDelta = ptCursor - m_dragFrame.m_ptLastCursor;
        if (ptDelta == CPoint(0, 0)) {
            return;
        }
        m_rectDragStart.OffsetRect(ptDelta);
        m_rectVirtual.OffsetRect(ptDelta);
        m_dragFrame.m_ptLastCursor = ptCursor;
        if (m_pParentDockBar != nullptr) {
            m_pParentDockBar->MoveControlBar(this, nFlags, ptDelta);
        }
    } else {
        // In standard mode only the outline follows the cursor.
        m_dragFrame.MoveDragFrame();
    }
}
void CKtvPControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bCaptured) {
        ReleaseCapture();
        m_bCaptured = FALSE;
        SettleInRow();
        // A real release ends the drag and destroys any waiting frame. The 0xFFFF release sent by
        // FloatControlBar keeps both.
        if (nFlags != 0xFFFF) {
            // Let go: the drag is over (0xFFFF: it goes on in a floating frame).
            DestroyPendingMiniFrame();
            ForgetDragStart();
        }
        SetDragMode(FALSE);
        if (GetDockingMode() == KTVP_DT_STANDARD &&
            (m_dragFrame.m_bOutlineActive || m_dragFrame.m_nPreviewTab >= 0)) {
            const CRect rectDrag = m_dragFrame.m_rectOutline;
            m_dragFrame.EndOutline(TRUE);
            StoreRecentDockInfo();
            BOOL bDocked = FALSE;
            CKtvPBaseControlBar* pResult = DockAtCursor(bDocked);
            // If the drop does not dock the bar, it floats at the outline's last rectangle. This
            // happens only when DockAtCursor returned another bar.
            if (!bDocked && !rectDrag.IsRectEmpty() && pResult != this) {
                FloatControlBar(rectDrag, KTVP_DM_STANDARD, TRUE);
                if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
                    pMiniFrame->KeepOnScreen();
                }
            }
        }
        return;
    }
    CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    // An uncaptured button-up in a visible frame is sent to the frame, unless it follows a
    // double-click. m_bDblClick is reset only on the other path.
    if (pMiniFrame != nullptr && (pMiniFrame->GetStyle() & WS_VISIBLE) != 0 && !m_bDblClick) {
        CPoint ptFrame = point;
        MapWindowPoints(pMiniFrame, &ptFrame, 1);
        pMiniFrame->SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(ptFrame.x, ptFrame.y));
        return;
    }
    m_bDblClick = FALSE;
    if (m_pDockBarRow != nullptr) {
        m_pDockBarRow->ArrangeAfterChange(this);
    }
    CKtvPBaseControlBar::OnLButtonUp(nFlags, point);
}
void CKtvPControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnProcessDblClk();
    if (CanFloat()) {
        // The bar floats at its recent float place. The base handler runs only for bars that can
        // float.
        FloatControlBar(m_recentDockInfo.GetFloatRect(), KTVP_DM_DBL_CLICK, TRUE);
        CKtvPBaseControlBar::OnLButtonDblClk(nFlags, point);
    }
}
void CKtvPControlBar::OnCancelMode()
{
    // The base handler always runs; only a captured bar takes the steps after it.
    CKtvPBaseControlBar::OnCancelMode();
    if (!m_bCaptured) {
        return;
    }
    if (GetDockingMode() == KTVP_DT_STANDARD) {
        m_dragFrame.EndOutline(TRUE);
    }
    // A snapshot means the drag began from a known place, so everything is put back to it.
    if (m_pDragStart != nullptr) {
        EndDrag();
        PutBackAsDragStarted();
        return;
    }
    // Docked by a drag that began with it floating: it floats where it was.
    auto* pFrom = dynamic_cast<CKtvPMiniFrameWnd*>(CWnd::FromHandlePermanent(m_hwndMiniFrameToDelete));
    CRect rectFloat;
    const BOOL bFloatBack = pFrom != nullptr && pFrom->MoveBeganFloating(rectFloat) && CanFloat();
    EndDrag();
    if (bFloatBack) {
        FloatControlBar(rectFloat, KTVP_DM_DBL_CLICK, TRUE);
    }
}
void CKtvPControlBar::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        // Escape cancels the drag, then the key still reaches the base handler.
        OnCancelMode();
    }
    CKtvPBaseControlBar::OnChar(nChar, nRepCnt, nFlags);
}
void CKtvPControlBar::OnContextMenu(CWnd*, CPoint point)
{
    // In toolbar customize mode no bar menu is asked for.
    if (CKtvPToolBar::m_bCustomizeMode) {
        return;
    }
    CWnd* pTarget = GetDockSiteFrameWnd();
    if (pTarget == nullptr) {
        pTarget = g_pKtvTopLevelFrameOverride != nullptr ? static_cast<CWnd*>(g_pKtvTopLevelFrameOverride)
                                                         : static_cast<CWnd*>(GetTopLevelFrame());
    }
    if (pTarget != nullptr) {
        // The frame receives the bar's handle and the screen point, and it shows the menu.
        pTarget->SendMessage(KTVM_TOOLBARMENU, (WPARAM)GetSafeHwnd(), MAKELPARAM(point.x, point.y));
    }
}
void CKtvPControlBar::OnDestroy()
{
    if (IsTabbed()) {
        CWnd* pParent = GetParent();
        if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabWnd))) {
            pParent = pParent->GetParent();
        }
        if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
            // RemoveControlBar may destroy this window. If the handle is no longer a window, the
            // base handler is skipped.
            const HWND hWnd = GetSafeHwnd();
            static_cast<CKtvPBaseTabbedBar*>(pParent)->RemoveControlBar(this);
            if (!::IsWindow(hWnd)) {
                return;
            }
        }
    }
    CKtvPBaseControlBar::OnDestroy();
}
void CKtvPControlBar::OnNcDestroy()
{
    // The bar leaves the mini frames' global list and its frame before the base class finishes.
    CKtvPMiniFrameWnd::AddRemoveBarFromGlobalList(this, FALSE);
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE)) {
        pMiniFrame->RemoveControlBar(this, FALSE, FALSE);
    }
    CKtvPBaseControlBar::OnNcDestroy();
}
void CKtvPControlBar::OnWindowPosChanging(WINDOWPOS* lpwndpos) { CKtvPBaseControlBar::OnWindowPosChanging(lpwndpos); }
void CKtvPControlBarImpl::DrawNcArea()
{
    CWindowDC dc(m_pBar);
    CRect rectClient;
    m_pBar->GetClientRect(rectClient);
    CRect rectWindow;
    m_pBar->GetWindowRect(rectWindow);
    m_pBar->ScreenToClient(rectWindow);
    // Client and window rectangles are moved to the window's origin, so drawing covers only the
    // non-client ring.
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    dc.ExcludeClipRect(rectClient);
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);

    const MSG* pMsg = CWnd::GetCurrentMessage();
    CRgn rgnUpdate;
    // For WM_NCPAINT, wParam 1 means the whole window; any other value is a screen region. It is
    // copied, moved into window coordinates and intersected with the clip region.
    if (pMsg != nullptr && pMsg->message == WM_NCPAINT && pMsg->wParam != 1) {
        CRect rectScreen;
        m_pBar->GetWindowRect(rectScreen);
        if (rgnUpdate.CreateRectRgn(0, 0, 0, 0) &&
            ::CombineRgn((HRGN)rgnUpdate.GetSafeHandle(), (HRGN)pMsg->wParam, nullptr, RGN_COPY) != ERROR) {
            rgnUpdate.OffsetRgn(-rectScreen.left, -rectScreen.top);
            dc.SelectClipRgn(&rgnUpdate, RGN_AND);
        }
    }

    CKtvPVisualManager* pManager = CKtvPVisualManager::GetInstance();
    pManager->OnDrawBarBorder(&dc, m_pBar, rectWindow);
    pManager->OnFillBarBackground(&dc, m_pBar, rectWindow, CRect(0, 0, 0, 0), TRUE);
    const DWORD dwStyle = m_pBar->GetBarStyle();
    // The gripper is drawn only on a docked bar that has the gripper style, as in CalcInsideRect.
    if ((dwStyle & CBRS_GRIPPER) != 0 && (dwStyle & CBRS_FLOATING) == 0) {
        CRect rectGripper;
        GetGripperRect(rectGripper, FALSE);
        pManager->OnDrawBarGripper(&dc, rectGripper, (m_pBar->GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0, m_pBar);
    }
    dc.SelectClipRgn(nullptr);
}
void CKtvPControlBarImpl::CalcNcSize(NCCALCSIZE_PARAMS* lpncsp)
{
    CRect rect(0, 0, 0, 0);
    // CalcInsideRect on an empty rectangle gives the insets: positive on the left and top,
    // negative on the right and bottom. Adding them shrinks the client area; for example, a 14
    // left inset moves the client area's left edge 14 pixels in.
    m_pBar->CalcInsideRect(rect, m_pBar->IsHorizontal());
    lpncsp->rgrc[0].left += rect.left;
    lpncsp->rgrc[0].top += rect.top;
    lpncsp->rgrc[0].right += rect.right;
    lpncsp->rgrc[0].bottom += rect.bottom;
}
void CKtvPControlBarImpl::DrawParentBackground(CDC* pDC) { globalData.DrawParentBackground(m_pBar, pDC); }
void CKtvPControlBarImpl::GetGripperRect(CRect& rect, BOOL bClientCoords)
{
    CRect rectClient;
    m_pBar->GetClientRect(rectClient);
    m_pBar->ClientToScreen(rectClient);
    m_pBar->GetWindowRect(rect);
    // The gripper is the part of the window before the client area: its left strip for a
    // horizontal bar, its top strip for a vertical one.
    if (m_pBar->IsHorizontal()) {
        rect.right = std::min(rect.right, rectClient.left - 1);
    } else {
        rect.bottom = std::min(rect.bottom, rectClient.top - 1);
    }
    // Client coordinates give values relative to the client area, which are negative for the
    // gripper. Otherwise the rectangle is relative to the window's corner, as DrawNcArea needs.
    if (bClientCoords) {
        m_pBar->ScreenToClient(rect);
    } else {
        rect.OffsetRect(-rect.left, -rect.top);
    }
}
