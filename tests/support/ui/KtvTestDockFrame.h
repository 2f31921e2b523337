// A plain frame that embeds a dock manager and answers the frame hooks by
// forwarding to it through the docking base the library's frames use, so
// docking is tested on its own. The frame deletes itself when its window goes. Its bars are toolbar-like control bars of a fixed size.
#pragma once

#include <functional>

#include "platform/mfc/CFrameWnd.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/docking/KtvPControlBar.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/frames/KtvPDockingFrame.h"

namespace tw::test {

class KtvTestDockFrame : public CKtvPDockingFrameT<CFrameWnd> {
public:
    // A visible top-level frame with the given client size at (x, y).
    BOOL CreateFrame(int x, int y, int cxClient, int cyClient);

    void AdjustDockingLayout(HDWP hdwp = nullptr) override;
    BOOL ShowControlBars(BOOL bShow) override;
    CKtvPBaseControlBar* GetControlBar(UINT nID) override;

    void RecalcLayout(BOOL bNotify = TRUE) override;
    // Every message the frame receives goes by this first, when it is set.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::function<void(UINT, WPARAM, LPARAM)> m_onMessage;
};

// A toolbar-like bar: not resizable, floats, docks anywhere, and is `length`
// long and `thickness` thick in either orientation.
class KtvTestBar : public CKtvPControlBar {
public:
    KtvTestBar(int nLength, int nThickness) : m_nLength(nLength), m_nThickness(nThickness) {}

    // A child of any frame that docks through a dock manager.
    BOOL CreateBar(CWnd* pFrame, UINT nID, DWORD dwAlignment = CBRS_ALIGN_ANY);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    // The protected fields the tests read.
    using CKtvPControlBar::m_cxLeftBorder;
    using CKtvPControlBar::m_dwStyle;
    using CKtvPControlBar::m_rectVirtual;

    int m_nLength;
    int m_nThickness;

protected:
    void PostNcDestroy() override { delete this; }
};

// The base of the docking tests: a 600 x 400 test frame docking on all four sides.
class DockFrameTest : public HeadlessWindowTest {
protected:
    void SetUp() override;

    // A visible bar of the frame, docking anywhere unless told otherwise.
    KtvTestBar* AddBar(UINT nID, int nLength, int nThickness, DWORD dwAlignment = CBRS_ALIGN_ANY);
    // Docks the bar by rectangle with its top-left corner at (x, y) of the frame's client area.
    void DockAt(KtvTestBar* pBar, UINT nDockBarID, int x, int y);
    CKtvPDockBar* DockBar(DWORD dwSide) { return manager->FindDockBar(dwSide, TRUE); }

    KtvTestDockFrame* frame = nullptr;
    CKtvPDockManager* manager = nullptr;
};

}  // namespace tw::test
