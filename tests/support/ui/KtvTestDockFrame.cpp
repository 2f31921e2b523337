/*
 * A top-level frame, with a dock manager and fixed-size bars, for docking tests.
 * DockFrameTest::SetUp makes the frame and enables docking on every side, AddBar creates bars, and
 * DockAt docks them at client positions. The frame hands layout, bar lookup and showing bars to
 * its dock manager, and lets a test watch each window message through m_onMessage.
 */
#include "tests/support/ui/KtvTestDockFrame.h"

namespace tw::test {

BOOL KtvTestDockFrame::CreateFrame(int x, int y, int cxClient, int cyClient)
{
    // The client size becomes the window size here: for 600 by 400 at 20,20, the border and
    // caption widen the rect.
    CRect rect(x, y, x + cxClient, y + cyClient);
    ::AdjustWindowRectEx(rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
    if (!Create(nullptr, "Docking test frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, rect)) {
        return FALSE;
    }
    return m_dockManager.Create(this);
}

void KtvTestDockFrame::AdjustDockingLayout(HDWP hdwp) { m_dockManager.AdjustDockingLayout(hdwp); }

BOOL KtvTestDockFrame::ShowControlBars(BOOL bShow) { return m_dockManager.ShowControlBars(bShow); }

CKtvPBaseControlBar* KtvTestDockFrame::GetControlBar(UINT nID) { return m_dockManager.FindBarByID(nID, TRUE); }

// The dock manager lays out every bar; there is no view, so the rest stays empty.
void KtvTestDockFrame::RecalcLayout(BOOL)
{
    // RecalcLayout can be called before the window exists, and the manager must not lay out then.
    if (GetSafeHwnd() != nullptr) {
        m_dockManager.AdjustDockingLayout();
    }
}

BOOL KtvTestBar::CreateBar(CWnd* pFrame, UINT nID, DWORD dwAlignment)
{
    if (!Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, m_nLength, m_nThickness), pFrame, nID,
                KTVP_CBRS_FLOAT)) {
        return FALSE;
    }
    EnableDocking(dwAlignment);
    return TRUE;
}

CSize KtvTestBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    // A bar of length 200 and thickness 24 is 200 by 24 lying flat and 24 by 200 upright.
    return bHorz ? CSize(m_nLength, m_nThickness) : CSize(m_nThickness, m_nLength);
}

void DockFrameTest::SetUp()
{
    HeadlessWindowTest::SetUp();
    frame = new KtvTestDockFrame;
    ASSERT_TRUE(frame->CreateFrame(20, 20, 600, 400));
    ASSERT_TRUE(frame->m_dockManager.EnableDocking(CBRS_ALIGN_ANY));
    // manager is set only once both asserts have passed.
    manager = &frame->m_dockManager;
}

KtvTestBar* DockFrameTest::AddBar(UINT nID, int nLength, int nThickness, DWORD dwAlignment)
{
    auto* pBar = new KtvTestBar(nLength, nThickness);
    EXPECT_TRUE(pBar->CreateBar(frame, nID, dwAlignment));
    return pBar;
}

void DockFrameTest::DockAt(KtvTestBar* pBar, UINT nDockBarID, int x, int y)
{
    CRect rect(x, y, x + pBar->m_nLength, y + pBar->m_nThickness);
    // The position is given in client coordinates, and the manager gets screen coordinates.
    frame->ClientToScreen(rect);
    manager->DockControlBar(pBar, nDockBarID, rect);
}

LRESULT KtvTestDockFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The callback sees each message before the default handling, without changing its result.
    if (m_onMessage) {
        m_onMessage(message, wParam, lParam);
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

}  // namespace tw::test
