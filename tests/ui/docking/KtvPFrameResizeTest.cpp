// Docked panes while the frame is made small and big again: each keeps the
// size it was given, lends what the small frame cannot hold, and gets it back
// when the frame grows.
#include "tests/ui/docking/DockingPaneTest.h"

namespace {

using tw::test::DockingPaneTest;
using tw::test::ExpectOutsideFixedPane;
using tw::test::RectText;
using tw::test::TestPane;

class FrameResizeTest : public DockingPaneTest {
protected:
    // Sizes the frame so that its client area is cx by cy.
    void SizeClient(int cx, int cy)
    {
        CRect rectWindow(0, 0, cx, cy);
        ::AdjustWindowRectEx(rectWindow, WS_OVERLAPPEDWINDOW, FALSE, 0);
        frame->SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height(), SWP_NOMOVE | SWP_NOZORDER);
        Pump();
    }
};

TEST_F(FrameResizeTest, PanesGiveBackTheirSizeWhenTheFrameGrowsAgain)
{
    TestPane* pLeft = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100, RGB(255, 0, 0));
    TestPane* pRight = DockedPane(2, CBRS_ALIGN_RIGHT, 150, 100, RGB(0, 255, 0));
    TestPane* pBottom = DockedPane(3, CBRS_ALIGN_BOTTOM, 100, 90, RGB(0, 0, 255));
    const CRect rectLeft = ClientRectOf(pLeft);
    const CRect rectRight = ClientRectOf(pRight);
    const CRect rectBottom = ClientRectOf(pBottom);
    const CRect rectView = manager->GetClientAreaBounds();
    ASSERT_FALSE(rectView.IsRectEmpty());

    // The smallest frame is below the panes' minimum sizes: they may stick out there.
    for (CSize sizeSmall : {CSize(300, 200), CSize(120, 80), CSize(10, 10)}) {
        SizeClient(sizeSmall.cx, sizeSmall.cy);
        // Nothing leaves the small frame.
        const CRect rectClient(0, 0, sizeSmall.cx, sizeSmall.cy);
        for (TestPane* pPane : {pLeft, pRight, pBottom}) {
            if (sizeSmall.cx < 20)
                break;
            CRect rect = ClientRectOf(pPane);
            CRect rectInside;
            EXPECT_TRUE(rect.IsRectEmpty() || (rectInside.IntersectRect(rect, rectClient) && rectInside == rect))
                << sizeSmall.cx << "x" << sizeSmall.cy << " pane " << pPane->GetDlgCtrlID();
        }

        SizeClient(600, 400);
        EXPECT_EQ(RectText(rectLeft), RectText(ClientRectOf(pLeft))) << "after " << sizeSmall.cx << "x" << sizeSmall.cy;
        EXPECT_EQ(RectText(rectRight), RectText(ClientRectOf(pRight))) << "after " << sizeSmall.cx << "x" << sizeSmall.cy;
        EXPECT_EQ(RectText(rectBottom), RectText(ClientRectOf(pBottom))) << "after " << sizeSmall.cx << "x" << sizeSmall.cy;
        EXPECT_EQ(RectText(rectView), RectText(manager->GetClientAreaBounds())) << "after " << sizeSmall.cx << "x" << sizeSmall.cy;
    }
}

// Two panes sharing the left side, one under the other: made small and big
// again, the frame gives both their heights back, not the shares the small
// frame left them.
TEST_F(FrameResizeTest, PanesSharingASideGetTheirProportionsBack)
{
    TestPane* pTop = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100, RGB(255, 0, 0));
    TestPane* pUnder = AddPane(2, 200, 120, RGB(0, 255, 0));
    ASSERT_TRUE(pUnder->DockNextToBar(pTop, CBRS_ALIGN_BOTTOM, nullptr));
    Pump();
    const CRect rectTop = ClientRectOf(pTop);
    const CRect rectUnder = ClientRectOf(pUnder);
    ASSERT_GT(rectUnder.Height(), 50);
    for (CSize sizeSmall : {CSize(200, 150), CSize(60, 40), CSize(10, 10)}) {
        SizeClient(sizeSmall.cx, sizeSmall.cy);
        SizeClient(600, 400);
        EXPECT_EQ(RectText(rectTop), RectText(ClientRectOf(pTop))) << "after " << sizeSmall.cx << "x" << sizeSmall.cy;
        EXPECT_EQ(RectText(rectUnder), RectText(ClientRectOf(pUnder)))
            << "after " << sizeSmall.cx << "x" << sizeSmall.cy;
    }
}

// Panes at both sides as wide as the frame allows: a frame made narrower
// than the panes need keeps the document area its room beside them while it
// can; grown again, the panes have their widths back.
TEST_F(FrameResizeTest, TheDocumentAreaKeepsItsRoomBesideWidePanes)
{
    TestPane* pLeft = DockedPane(1, CBRS_ALIGN_LEFT, 250, 100, RGB(255, 0, 0));
    TestPane* pRight = DockedPane(2, CBRS_ALIGN_RIGHT, 150, 100, RGB(0, 255, 0));
    const CRect rectLeft = ClientRectOf(pLeft);
    const CRect rectRight = ClientRectOf(pRight);
    ASSERT_EQ(250, rectLeft.Width());
    const CSize sizeMin = CKtvPDockManager::m_sizeMinDocumentArea;
    for (int cx : {480, 400, 360}) {
        SizeClient(cx, 400);
        const CRect rectView = manager->GetClientAreaBounds();
        EXPECT_GE(rectView.Width(), sizeMin.cx) << cx << ": " << RectText(rectView);
        EXPECT_GE(rectView.Height(), sizeMin.cy) << cx << ": " << RectText(rectView);
        EXPECT_LE(ClientRectOf(pRight).right, cx) << cx;
    }
    SizeClient(600, 400);
    EXPECT_EQ(RectText(rectLeft), RectText(ClientRectOf(pLeft)));
    EXPECT_EQ(RectText(rectRight), RectText(ClientRectOf(pRight)));
}

// Panes at both sides that a small frame cuts to share its room (a first
// start on a small screen), one of them docked again in its place as a pane
// that docked itself when made is: the frame grown, that one has its width
// back. It stayed cut.
TEST_F(FrameResizeTest, APaneDockedAgainInASmallFrameGetsItsSizeWhenItGrows)
{
    SizeClient(300, 200);
    TestPane* pLeft = DockedPane(1, CBRS_ALIGN_LEFT, 140, 100);
    DockedPane(2, CBRS_ALIGN_RIGHT, 140, 100);
    manager->DockControlBar(pLeft);
    Pump();
    ASSERT_LT(ClientRectOf(pLeft).Width(), 140) << "the small frame cut it";
    SizeClient(600, 400);
    EXPECT_EQ(140, ClientRectOf(pLeft).Width()) << RectText(ClientRectOf(pLeft));
}

}  // namespace

namespace {

// A wide floating pane docked at the outer left edge keeps the pane already
// docked there at its width.
TEST_F(FrameResizeTest, APaneDockedAtTheOuterEdgeLeavesTheOtherPanesWidth)
{
    TestPane* pLeft = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100, RGB(255, 0, 0));
    TestPane* pWide = DockedPane(2, CBRS_ALIGN_BOTTOM, 100, 90, RGB(0, 0, 255));
    const CRect rectLeft = ClientRectOf(pLeft);
    ASSERT_TRUE(pWide->FloatControlBar(CRect(100, 300, 600, 390), KTVP_DM_DBL_CLICK, TRUE));
    Pump();
    ASSERT_TRUE(pWide->IsFloating());
    ASSERT_TRUE(pWide->DockToFrameWindow(CBRS_ALIGN_LEFT, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, TRUE));
    Pump();
    EXPECT_EQ(rectLeft.Width(), ClientRectOf(pLeft).Width()) << RectText(ClientRectOf(pLeft));
    EXPECT_EQ(0, ClientRectOf(pWide).left) << RectText(ClientRectOf(pWide));
}

}  // namespace

namespace {

// A pane docked at a side's outer edge lies at the frame's edge, outside a
// pane that cannot float standing there, whatever else is docked: where its
// outline showed it. With no pane that can float docked anywhere, it went
// inside the fixed pane.
TEST_F(FrameResizeTest, APaneDockedAtTheOuterEdgeLiesOutsideAPaneThatCannotFloat)
{
    struct OuterDrop {
        const char* name;
        DWORD dwSide;
    };
    const OuterDrop drops[] = {
        {"left", CBRS_ALIGN_LEFT},
        {"right", CBRS_ALIGN_RIGHT},
        {"top", CBRS_ALIGN_TOP},
        {"bottom", CBRS_ALIGN_BOTTOM},
    };
    UINT nID = 1;
    for (const OuterDrop& drop : drops) {
        SCOPED_TRACE(drop.name);
        TestPane* pFixed = AddPane(nID++, 80, 60, RGB(255, 0, 0), KTVP_CBRS_RESIZE);
        ASSERT_TRUE(pFixed->DockToFrameWindow(drop.dwSide));
        TestPane* pPane = AddPane(nID++, 70, 50, RGB(0, 0, 255));
        ASSERT_TRUE(pPane->FloatControlBar(CRect(100, 100, 300, 250), KTVP_DM_DBL_CLICK, TRUE));
        Pump();
        ASSERT_TRUE(pPane->DockToFrameWindow(drop.dwSide, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, TRUE));
        Pump();
        ExpectOutsideFixedPane(drop.dwSide, manager->GetOuterEdgeBounds(), ClientRectOf(pPane), ClientRectOf(pFixed));
        pPane->DestroyWindow();
        pFixed->DestroyWindow();
        Pump();
    }
}

}  // namespace
