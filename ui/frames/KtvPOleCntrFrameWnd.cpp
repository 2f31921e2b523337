/*
 * A wrapper that gives a server's bars a dock manager inside a container's frame. Showing,
 * removing or docking bars and sizing all end in AdjustDockingLayout, which calls only
 * RenegotiateBorder, a no-op. RecalcLayout lays out the dock manager, fits any print preview into
 * its client bounds and then lets the in-place frame recalculate. Idle command updates reach the
 * mini frames and each bar's descendants, and destruction removes those windows before the base
 * runs.
 */
#include "ui/frames/KtvPOleCntrFrameWnd.h"

#include "platform/mfc/CArray.h"
#include "ui/docking/KtvPBaseControlBar.h"
#include "ui/frames/KtvPFrameImpl.h"

IMPLEMENT_DYNAMIC(CKtvPOleCntrFrameWnd, COleCntrFrameWnd)

BEGIN_MESSAGE_MAP(CKtvPOleCntrFrameWnd, COleCntrFrameWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SIZING, OnSizing)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKtvPOleCntrFrameWnd::CKtvPOleCntrFrameWnd(COleIPFrameWnd* pInPlaceFrame) : m_pInPlaceFrame(pInPlaceFrame) {}

CKtvPOleCntrFrameWnd::~CKtvPOleCntrFrameWnd() = default;

BOOL CKtvPOleCntrFrameWnd::ShowControlBars(BOOL bShow)
{
    // The dock manager's result is returned after the layout pass.
    const BOOL bResult = m_dockManager.ShowControlBars(bShow);
    AdjustDockingLayout(nullptr);
    return bResult;
}

void CKtvPOleCntrFrameWnd::AdjustDockingLayout(HDWP)
{
    RenegotiateBorder();
}

void CKtvPOleCntrFrameWnd::RemoveControlBarFromDockManager(CKtvPBaseControlBar* pControlBar, BOOL bDestroy,
                                                           BOOL bAdjustLayout, BOOL bAutoHide)
{
    CKtvPDockingFrameT::RemoveControlBarFromDockManager(pControlBar, bDestroy, bAdjustLayout, bAutoHide);
    AdjustDockingLayout(nullptr);
}

void CKtvPOleCntrFrameWnd::DockControlBar(CKtvPBaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    CKtvPDockingFrameT::DockControlBar(pBar, nDockBarID, lpRect);
    AdjustDockingLayout(nullptr);
}

void CKtvPOleCntrFrameWnd::RenegotiateBorder()
{
    // A server document negotiates border space only while it is active in
    // place, which never happens on this platform: there is nothing to ask.
}

BOOL CKtvPOleCntrFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The dock manager is bound to this frame before the window exists.
    m_dockManager.Create(this);
    return CFrameWnd::PreCreateWindow(cs);
}

void CKtvPOleCntrFrameWnd::RecalcLayout(BOOL bNotify)
{
    RenegotiateBorder();
    m_dockManager.AdjustDockingLayout(nullptr);
    m_dockManager.RecalcLayout(bNotify);

    if (m_dockManager.IsPrintPreviewValid()) {
        if (CWnd* pPreview = CKtvPFrameImpl::GetPrintPreviewView(this)) {
            const CRect rect = m_dockManager.GetClientAreaBounds();
            pPreview->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The in-place frame is laid out last, and only while its window exists.
    if (m_pInPlaceFrame != nullptr && ::IsWindow(m_pInPlaceFrame->GetSafeHwnd()))
        m_pInPlaceFrame->RecalcLayout(bNotify);
}

void CKtvPOleCntrFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    // A minimised frame skips the docking layout.
    if (nType != SIZE_MINIMIZED)
        AdjustDockingLayout(nullptr);
}

LRESULT CKtvPOleCntrFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    COleCntrFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    m_dockManager.SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, 0, 0);
    const CObList& bars = m_dockManager.GetControlBars();
    for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CWnd*>(bars.GetNext(pos));
        // Bars without a live window are skipped.
        if (::IsWindow(pBar->GetSafeHwnd()))
            pBar->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, FALSE);
    }
    return 0;
}

void CKtvPOleCntrFrameWnd::OnDestroy()
{
    // The wrapped window is the container's: only what the server's docking
    // put there goes, told apart by the dock manager's own lists.
    CArray<HWND, HWND> windows;
    // Handles from both lists are gathered before any is destroyed; each is checked with IsWindow
    // so one that is already gone is skipped.
    for (const CObList* list : {&m_dockManager.GetMiniFrames(), &m_dockManager.GetControlBars()}) {
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
            windows.Add(static_cast<CWnd*>(list->GetNext(pos))->GetSafeHwnd());
    }
    for (INT_PTR i = 0; i < windows.GetSize(); i++) {
        if (::IsWindow(windows[i]))
            ::DestroyWindow(windows[i]);
    }
    COleCntrFrameWnd::OnDestroy();
}
