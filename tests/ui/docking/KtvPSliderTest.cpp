// Sliders dragged with the mouse: the tracker follows within the limits that
// keep every pane at its minimum size, the release resizes the layout, a
// cancelled drag leaves windows and screen as they were; and the stored
// records of a slider with its layout round-trip byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "tests/ui/docking/DockingPaneTest.h"

namespace {

using tw::display::MouseButton;
using tw::test::DockingPaneTest;
using tw::test::RectText;
using tw::test::TestPane;


// Three panes on the left: A above, B and C side by side below.
class SliderTest : public DockingPaneTest {
protected:
    void SetUp() override
    {
        DockingPaneTest::SetUp();
        a = DockedPane(1, CBRS_ALIGN_LEFT, 240, 100);
        b = AddPane(2, 240, 200);
        ASSERT_TRUE(b->DockNextToBar(a, CBRS_ALIGN_BOTTOM, nullptr));
        c = AddPane(3, 120, 200);
        ASSERT_TRUE(c->DockNextToBar(b, CBRS_ALIGN_RIGHT, nullptr));
        Pump();
        BOOL bLeft = FALSE;
        between = a->GetDefaultSlider()->FindContainer(b, bLeft)->m_pSlider;
        ASSERT_NE(nullptr, between);
        ASSERT_FALSE(between->IsHorizontal());
    }

    TestPane* a = nullptr;
    TestPane* b = nullptr;
    TestPane* c = nullptr;
    CKtvPSlider* between = nullptr;
};

TEST_F(SliderTest, DraggingAnInnerSliderTradesSpaceBetweenItsParts)
{
    const int nB = ClientRectOf(b).Width();
    const int nC = ClientRectOf(c).Width();
    const CPoint pt = Rect(between).CenterPoint();
    Drag(pt, {CPoint(-10, 0), CPoint(-20, 0)});
    EXPECT_EQ(nB - 30, ClientRectOf(b).Width());
    EXPECT_EQ(nC + 30, ClientRectOf(c).Width());
    EXPECT_EQ(ClientRectOf(b).right, ClientRectOf(between).left);
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(SliderTest, AnInnerSliderStopsAtThePartsMinimum)
{
    b->SetMinSize(CSize(70, 20));
    const CPoint pt = Rect(between).CenterPoint();
    Drag(pt, {CPoint(-5, 0), CPoint(-300, 0)});
    // A vertical slider leaves the left part exactly its minimum width.
    EXPECT_EQ(70, ClientRectOf(b).Width());
    EXPECT_EQ(ClientRectOf(between).right, ClientRectOf(c).left);
}

TEST_F(SliderTest, DraggingTheDefaultSliderResizesTheWholeSide)
{
    CKtvPSlider* pDefault = a->GetDefaultSlider();
    const int nSide = ClientRectOf(a).Width();
    const CPoint pt = Rect(pDefault).CenterPoint();
    Drag(pt, {CPoint(10, 0), CPoint(40, 0)});
    EXPECT_EQ(nSide + 50, ClientRectOf(a).Width());
    EXPECT_EQ(ClientRectOf(a).right, ClientRectOf(pDefault).left);
    EXPECT_EQ(ClientRectOf(pDefault).right, manager->GetClientAreaBounds().left);
    EXPECT_EQ(ClientRectOf(b).left + ClientRectOf(b).Width() + 4 + ClientRectOf(c).Width(), ClientRectOf(a).right);
}

// Two columns at one side: one docked beside the other towards the frame's
// edge (the row split in two, as a pane let go at the frame's edge beside a
// column lies), or at the frame's outer edge in a row of its own. The
// documents' edge dragged with the mouse sizes the column next to the
// documents only; the outer one keeps its place and thickness, growing and
// shrinking alike. Split in one row, both columns changed, the outer one most.
// Dragged past the inner column's minimum the edge stops there (a pixel
// inside it, as at a single column), and dragged back to where it was it
// gives the inner column its thickness again.
struct EdgeDrag {
    const char* name;
    DWORD dwSide;
    bool bOwnRow;    // the outer column in a row of its own
    CSize sizeStep;  // each of two steps of the mouse
};

class SliderEdgeTest : public DockingPaneTest, public ::testing::WithParamInterface<EdgeDrag> {};

TEST_P(SliderEdgeTest, TheDocumentsEdgeSizesOnlyTheColumnNextToTheDocuments)
{
    const EdgeDrag& drag = GetParam();
    TestPane* pInner = DockedPane(1, drag.dwSide, 120, 90);
    TestPane* pOuter = AddPane(2, 100, 80);
    if (drag.bOwnRow)
        ASSERT_TRUE(pOuter->DockToFrameWindow(drag.dwSide, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, TRUE));
    else
        ASSERT_TRUE(pOuter->DockNextToBar(pInner, drag.dwSide, nullptr));
    Pump();
    CKtvPSlider* pEdge = pInner->GetDefaultSlider();
    ASSERT_NE(nullptr, pEdge);
    ASSERT_EQ(drag.bOwnRow, pEdge != pOuter->GetDefaultSlider());
    const BOOL bHorz = drag.dwSide == CBRS_ALIGN_TOP || drag.dwSide == CBRS_ALIGN_BOTTOM;
    auto thickness = [&](CWnd* pWnd) {
        const CRect rect = ClientRectOf(pWnd);
        return bHorz ? rect.Height() : rect.Width();
    };
    const int nInner = thickness(pInner);
    CSize sizeMin;
    pInner->GetMinSize(sizeMin);
    const int nInnerMin = bHorz ? sizeMin.cy : sizeMin.cx;
    const CRect rectOuter = ClientRectOf(pOuter);
    const int nStep = bHorz ? drag.sizeStep.cy : drag.sizeStep.cx;
    const bool bTowardsDocuments = (drag.dwSide == CBRS_ALIGN_LEFT || drag.dwSide == CBRS_ALIGN_TOP) == (nStep > 0);
    const CPoint ptEdge = Rect(pEdge).CenterPoint();
    Drag(ptEdge, {CPoint(drag.sizeStep.cx, drag.sizeStep.cy), CPoint(drag.sizeStep.cx, drag.sizeStep.cy)});
    EXPECT_EQ(std::max(nInnerMin + 1, nInner + (bTowardsDocuments ? 2 : -2) * std::abs(nStep)), thickness(pInner))
        << RectText(ClientRectOf(pInner));
    EXPECT_EQ(RectText(rectOuter), RectText(ClientRectOf(pOuter))) << "the outer column";

    const CPoint ptMoved = Rect(pEdge).CenterPoint();
    Drag(ptMoved, {CPoint(ptEdge.x - ptMoved.x, ptEdge.y - ptMoved.y)});
    EXPECT_EQ(nInner, thickness(pInner)) << "dragged back, " << RectText(ClientRectOf(pInner));
    EXPECT_EQ(RectText(rectOuter), RectText(ClientRectOf(pOuter))) << "the outer column, dragged back";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SliderEdgeTest,
    ::testing::Values(EdgeDrag{"LeftWider", CBRS_ALIGN_LEFT, false, CSize(20, 0)},
                      EdgeDrag{"LeftNarrower", CBRS_ALIGN_LEFT, false, CSize(-15, 0)},
                      EdgeDrag{"RightWider", CBRS_ALIGN_RIGHT, false, CSize(-20, 0)},
                      EdgeDrag{"RightNarrower", CBRS_ALIGN_RIGHT, false, CSize(15, 0)},
                      EdgeDrag{"TopHigher", CBRS_ALIGN_TOP, false, CSize(0, 20)},
                      EdgeDrag{"BottomLower", CBRS_ALIGN_BOTTOM, false, CSize(0, 15)},
                      EdgeDrag{"LeftWiderInRowsOfTheirOwn", CBRS_ALIGN_LEFT, true, CSize(20, 0)},
                      EdgeDrag{"BottomHigherInRowsOfTheirOwn", CBRS_ALIGN_BOTTOM, true, CSize(0, -20)},
                      EdgeDrag{"LeftPastTheMinimum", CBRS_ALIGN_LEFT, false, CSize(-80, 0)},
                      EdgeDrag{"RightPastTheMinimum", CBRS_ALIGN_RIGHT, false, CSize(80, 0)},
                      EdgeDrag{"TopPastTheMinimum", CBRS_ALIGN_TOP, false, CSize(0, -80)},
                      EdgeDrag{"BottomPastTheMinimum", CBRS_ALIGN_BOTTOM, false, CSize(0, 80)},
                      EdgeDrag{"LeftPastTheMinimumInRowsOfTheirOwn", CBRS_ALIGN_LEFT, true, CSize(-80, 0)}),
    [](const ::testing::TestParamInfo<EdgeDrag>& info) { return std::string(info.param.name); });

TEST_F(SliderTest, ACancelledDragLeavesWindowsAndScreenAsTheyWere)
{
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Pump();
    const std::vector<uint32_t> before = tw::test::ScreenPixels();
    const CRect rectB = Rect(b);
    const CPoint pt = Rect(between).CenterPoint();
    Drag(pt, {CPoint(-10, 0), CPoint(-20, 0)}, false);
    EXPECT_FALSE(tw::test::ScreenPixels() == before) << "the tracker shows";
    between->SendMessage(WM_CANCELMODE);
    Pump();
    input.ButtonUp(MouseButton::Left, pt.x - 30, pt.y);
    Pump();
    EXPECT_TRUE(tw::test::ScreenPixels() == before) << "the tracker is gone";
    EXPECT_EQ(rectB, Rect(b));
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(SliderTest, TheRecordsOfASliderAndItsLayoutRoundTrip)
{
    CKtvPSlider* pDefault = a->GetDefaultSlider();
    const std::vector<BYTE> bytes = tw::test::StoreObject(*pDefault);

    auto* pLoaded = new CKtvPSlider(TRUE, frame);
    tw::test::LoadObject(*pLoaded, bytes);
    ASSERT_NE(nullptr, pLoaded->GetSafeHwnd());
    CKtvPBarContainerManager* pManager = pLoaded->GetContainerManager();
    ASSERT_NE(nullptr, pManager);
    EXPECT_EQ(3, pManager->GetControlBars().GetCount());
    EXPECT_EQ(3, pManager->GetNodeCount());
    EXPECT_EQ(2, pManager->GetSliders().GetCount());
    EXPECT_EQ(Rect(pDefault), Rect(pLoaded));
    BOOL bLeft = FALSE;
    EXPECT_NE(nullptr, pManager->FindContainer(c, bLeft));
    EXPECT_FALSE(bLeft);
    EXPECT_TRUE(tw::test::StoreObject(*pLoaded) == bytes) << "stored again, the same bytes";

    // A slider stored hidden comes back without WS_VISIBLE.
    between->ShowWindow(SW_HIDE);
    const std::vector<BYTE> hidden = tw::test::StoreObject(*between);
    auto* pHidden = new CKtvPSlider(FALSE, frame);
    tw::test::LoadObject(*pHidden, hidden);
    EXPECT_EQ(0u, pHidden->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(between->GetSliderID(), pHidden->GetSliderID());
    pHidden->DestroyWindow();
    pLoaded->DestroyWindow();
}

}  // namespace
