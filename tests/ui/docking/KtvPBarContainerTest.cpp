// The split layout of docked panes: docking at a side, inserting beside a pane,
// the share rules when the layout grows or shrinks, hiding and showing,
// removing, the nodes' references and collapse, and a scripted run of random
// changes that must always tile the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/ui/docking/DockingPaneTest.h"

namespace {

using tw::test::DockingPaneTest;
using tw::test::TestPane;

class BarContainerTest : public DockingPaneTest {
protected:
    CKtvPBarContainerManager* Manager(TestPane* pPane) { return pPane->GetDefaultSlider()->GetContainerManager(); }
};

TEST_F(BarContainerTest, DockingAtASideGivesThePaneTheSideAndASliderAtItsInnerEdge)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 150, 100);
    CKtvPSlider* pSlider = pPane->GetDefaultSlider();
    ASSERT_NE(nullptr, pSlider);
    const CRect rectPane = ClientRectOf(pPane);
    const CRect rectSlider = ClientRectOf(pSlider);
    EXPECT_EQ(CRect(0, 0, 150, 400), rectPane);
    EXPECT_EQ(CRect(150, 0, 154, 400), rectSlider);
    EXPECT_EQ(154, manager->GetClientAreaBounds().left);
    EXPECT_TRUE(pPane->IsDocked());
    EXPECT_EQ((DWORD)CBRS_ALIGN_LEFT, pPane->GetCurrentAlignment());
}

TEST_F(BarContainerTest, DockingAtAnEdgeIsLimitedToHalfTheClientArea)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 450, 100);
    EXPECT_EQ(300, ClientRectOf(pPane).Width());
    TestPane* pBottom = DockedPane(2, CBRS_ALIGN_BOTTOM, 100, 350);
    EXPECT_EQ(200, ClientRectOf(pBottom).Height());
}

TEST_F(BarContainerTest, InsertingBesideAPaneSplitsItsRectangle)
{
    TestPane* pTarget = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100);
    TestPane* pNew = AddPane(2, 300, 100);
    ASSERT_TRUE(pNew->DockNextToBar(pTarget, CBRS_ALIGN_LEFT, nullptr));
    Pump();
    // Across the left column the new pane comes at its docked width (300, as it
    // was made): the column grows by it and a 4-pixel slider as far as the
    // document area keeps its 100 pixels of the 600, the target its 200.
    EXPECT_EQ(CRect(0, 0, 292, 400), ClientRectOf(pNew));
    EXPECT_EQ(CRect(296, 0, 496, 400), ClientRectOf(pTarget));
    EXPECT_EQ(pTarget->GetDefaultSlider(), pNew->GetDefaultSlider());

    TestPane* pBelow = AddPane(3, 200, 60);
    ASSERT_TRUE(pBelow->DockNextToBar(pTarget, CBRS_ALIGN_BOTTOM, nullptr));
    Pump();
    // Along the column it shares the target's height: at most half of it.
    EXPECT_EQ(CRect(296, 340, 496, 400), ClientRectOf(pBelow));
    EXPECT_EQ(CRect(296, 0, 496, 336), ClientRectOf(pTarget));
    EXPECT_EQ(3, Manager(pTarget)->GetNodeCount());
    EXPECT_EQ(2, Manager(pTarget)->GetSliders().GetCount());
    // Any other side is refused and changes nothing.
    TestPane* pOther = AddPane(4, 50, 50);
    EXPECT_FALSE(Manager(pTarget)->InsertControlBar(pOther, pTarget, 0));
    EXPECT_FALSE(Manager(pTarget)->InsertControlBar(pOther, pOther, CBRS_ALIGN_TOP));
}

// Growing or shrinking a node shares the change by the complementary rule.
TEST_F(BarContainerTest, GrowthAndShrinkageAreSharedByTheComplementaryShare)
{
    TestPane* pLeft = DockedPane(1, CBRS_ALIGN_TOP, 100, 200);
    TestPane* pRight = AddPane(2, 100, 200);
    ASSERT_TRUE(pRight->DockNextToBar(pLeft, CBRS_ALIGN_RIGHT, nullptr));
    Pump();
    CKtvPBarContainer* pRoot = Manager(pLeft)->GetRootContainer();
    CKtvPBarContainer* pNode = pRoot->m_pLeftContainer;
    ASSERT_NE(nullptr, pNode);
    struct Case {
        int nNewWidth;
        int nLeft;
    };
    // The split at 30 % of a 400-pixel node (120 | 4 | 276): 100 more gives the
    // left part 70 of them; 100 less takes 30 from it.
    for (const Case& c : {Case{500, 190}, Case{300, 90}}) {
        HDWP hdwp = nullptr;
        pNode->ResizeContainer(CRect(0, 0, 400, 200), hdwp);
        pNode->MoveInnerSlider(120 - ClientRectOf(pLeft).Width());
        ASSERT_EQ(120, ClientRectOf(pLeft).Width());
        pNode->ResizeContainer(CRect(0, 0, c.nNewWidth, 200), hdwp);
        EXPECT_EQ(c.nLeft, ClientRectOf(pLeft).Width()) << c.nNewWidth;
        EXPECT_EQ(c.nNewWidth, ClientRectOf(pRight).right) << c.nNewWidth;
        EXPECT_EQ(ClientRectOf(pLeft).right + 4, ClientRectOf(pRight).left) << c.nNewWidth;
    }
}

TEST_F(BarContainerTest, HidingAPaneGivesItsPlaceToTheOtherAndShowingSplitsAgain)
{
    TestPane* pTop = DockedPane(1, CBRS_ALIGN_LEFT, 160, 100);
    TestPane* pBottom = AddPane(2, 160, 100);
    ASSERT_TRUE(pBottom->DockNextToBar(pTop, CBRS_ALIGN_BOTTOM, nullptr));
    Pump();
    CKtvPBarContainer* pNode = Manager(pTop)->GetRootContainer()->m_pLeftContainer;
    ASSERT_NE(nullptr, pNode);
    CKtvPSlider* pInner = pNode->m_pSlider;
    ASSERT_NE(nullptr, pInner);
    const int nTop = ClientRectOf(pTop).Height();
    ASSERT_GT(nTop, 200) << "more than half the column";
    pTop->ShowControlBar(FALSE, FALSE, FALSE);
    Pump();
    EXPECT_FALSE(pInner->IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 160, 400), ClientRectOf(pBottom));

    pTop->ShowControlBar(TRUE, FALSE, FALSE);
    Pump();
    EXPECT_TRUE(pInner->IsWindowVisible());
    EXPECT_EQ(0, ClientRectOf(pTop).top);
    EXPECT_EQ(400, ClientRectOf(pBottom).bottom);
    EXPECT_EQ(ClientRectOf(pTop).bottom + 4, ClientRectOf(pBottom).top);
    // A pane shown again takes the share of its node it had, more than half
    // here: it came back at half.
    EXPECT_EQ(nTop, ClientRectOf(pTop).Height());

    // The last visible pane of the side hides the default slider with it.
    pTop->ShowControlBar(FALSE, FALSE, FALSE);
    pBottom->ShowControlBar(FALSE, FALSE, FALSE);
    Pump();
    EXPECT_FALSE(pTop->GetDefaultSlider()->IsWindowVisible());
    EXPECT_EQ(0, manager->GetClientAreaBounds().left);
    pBottom->ShowControlBar(TRUE, FALSE, FALSE);
    Pump();
    EXPECT_TRUE(pTop->GetDefaultSlider()->IsWindowVisible());
}

// A pane closed by its caption button while the pane across the documents
// takes the room by its slider, down to the documents' least (100 high
// here), then shown again: it comes back at its height and the other pane
// gives way, whichever of the two is laid out first. It got only what the
// other left it, when laid out after it.
class ShownPaneTest : public BarContainerTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(ShownPaneTest, APaneShownAgainTakesItsSizeBackAndThePaneAcrossGivesWay)
{
    TestPane* pTop = DockedPane(1, CBRS_ALIGN_TOP, 100, 80);
    TestPane* pBottom = DockedPane(2, CBRS_ALIGN_BOTTOM, 100, 80);
    const BOOL bTopHidden = GetParam() == CBRS_ALIGN_TOP;
    TestPane* pHidden = bTopHidden ? pTop : pBottom;
    TestPane* pOther = bTopHidden ? pBottom : pTop;
    const int nHeight = Rect(pHidden).Height();
    ASSERT_GT(nHeight, 60);

    ClickCaptionButton(pHidden, KTVP_HTCLOSE_BAR);
    ASSERT_FALSE(pHidden->IsWindowVisible());
    const CRect rectSlider = Rect(pOther->GetDefaultSlider());
    const int nStep = bTopHidden ? -60 : 60;  // towards where the hidden pane was
    Drag(rectSlider.CenterPoint(), {CPoint(0, nStep), CPoint(0, nStep), CPoint(0, nStep), CPoint(0, nStep),
                                    CPoint(0, nStep), CPoint(0, nStep)});
    ASSERT_LE(manager->GetClientAreaBounds().Height(), 101) << "the documents at their least";

    pHidden->ShowControlBar(TRUE, FALSE, FALSE);
    Pump();
    EXPECT_TRUE(pHidden->IsWindowVisible());
    EXPECT_EQ(nHeight, Rect(pHidden).Height()) << "its height back";
    EXPECT_GE(manager->GetClientAreaBounds().Height(), 100) << "the documents keep their least";
    EXPECT_GE(Rect(pOther).Height(), 20) << "the other gave way, down to its minimum at most";
    const CRect rectView = manager->GetClientAreaBounds();
    EXPECT_LE(ClientRectOf(pTop).bottom, rectView.top);
    EXPECT_GE(ClientRectOf(pBottom).top, rectView.bottom);
}

INSTANTIATE_TEST_SUITE_P(Sides, ShownPaneTest, ::testing::Values((DWORD)CBRS_ALIGN_TOP, (DWORD)CBRS_ALIGN_BOTTOM),
                         [](const ::testing::TestParamInfo<DWORD>& info) {
                             return std::string(info.param == CBRS_ALIGN_TOP ? "TopHidden" : "BottomHidden");
                         });

// A slider dragged across a pane of each colour, the middle greys of an empty
// document area among them: its tracking line stands out from what is under
// it wherever it goes, and where it was is left as it was.
struct TrackerBackground {
    const char* name;
    COLORREF clr;
};

class SliderTrackerTest : public BarContainerTest, public ::testing::WithParamInterface<TrackerBackground> {
protected:
    static int LeastChannelChange(uint32_t a, uint32_t b)
    {
        int nLeast = 255;
        for (int nShift = 0; nShift < 24; nShift += 8) {
            const int nA = (int)((a >> nShift) & 0xFF);
            const int nB = (int)((b >> nShift) & 0xFF);
            nLeast = std::min(nLeast, std::abs(nA - nB));
        }
        return nLeast;
    }
};

TEST_P(SliderTrackerTest, TheTrackingLineShowsOverThePaneAndLeavesNothingBehind)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100, GetParam().clr);
    CKtvPSlider* pSlider = pPane->GetDefaultSlider();
    ASSERT_NE(nullptr, pSlider);
    pPane->UpdateWindow();
    Pump();
    CRect rectBody;
    pPane->GetClientRect(rectBody);
    pPane->ClientToScreen(rectBody);
    const CRect rectSlider = Rect(pSlider);
    const std::vector<uint32_t> before = tw::test::ScreenPixels();
    const int nWidth = tw::display::Display::Instance().GetScreen().Width();
    auto pixel = [](int x, int y) { return tw::display::Display::Instance().GetScreen().Pixel(x, y); };

    Drag(rectSlider.CenterPoint(), {CPoint(-40, 0), CPoint(-40, 0)}, false);
    CRect rectLine = rectSlider;
    rectLine.OffsetRect(-80, 0);
    for (int y = rectBody.top; y < rectBody.bottom; ++y) {
        for (int x = rectLine.left; x + 1 < rectLine.right; ++x) {
            const int nChange = std::max(LeastChannelChange(pixel(x, y), before[y * nWidth + x]),
                                         LeastChannelChange(pixel(x + 1, y), before[y * nWidth + x + 1]));
            ASSERT_GE(nChange, 100) << "the line is lost at " << x << "," << y;
        }
    }
    CRect rectFirst = rectSlider;
    rectFirst.OffsetRect(-40, 0);
    for (int y = rectSlider.top; y < rectSlider.bottom; ++y) {
        for (int x = rectFirst.left; x < rectFirst.right; ++x) {
            ASSERT_EQ(before[y * nWidth + x], pixel(x, y)) << "left behind at " << x << "," << y;
        }
    }
    const CPoint ptEnd = rectSlider.CenterPoint() + CPoint(-80, 0);
    input.ButtonUp(tw::display::MouseButton::Left, ptEnd.x, ptEnd.y);
    Pump();
    EXPECT_EQ(120, Rect(pPane).Width()) << "the pane takes the line's place";
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, SliderTrackerTest,
                         ::testing::Values(TrackerBackground{"DocumentGrey", RGB(128, 128, 128)},
                                           TrackerBackground{"JustBelowTheMiddle", RGB(127, 127, 127)},
                                           TrackerBackground{"White", RGB(255, 255, 255)},
                                           TrackerBackground{"Black", RGB(0, 0, 0)},
                                           TrackerBackground{"Face", RGB(212, 208, 200)},
                                           TrackerBackground{"Highlight", RGB(10, 36, 106)}),
                         [](const ::testing::TestParamInfo<TrackerBackground>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BarContainerTest, AStoredShareOfNothingOrAllCountsAsHalf)
{
    TestPane* pTop = DockedPane(1, CBRS_ALIGN_LEFT, 160, 100);
    TestPane* pBottom = AddPane(2, 160, 100);
    ASSERT_TRUE(pBottom->DockNextToBar(pTop, CBRS_ALIGN_BOTTOM, nullptr));
    Pump();
    CKtvPBarContainer* pNode = Manager(pTop)->GetRootContainer()->m_pLeftContainer;
    pTop->ShowControlBar(FALSE, FALSE, FALSE);
    Pump();
    for (int nPercent : {0, 100}) {
        pBottom->ShowControlBar(TRUE, FALSE, FALSE);
        pTop->m_nLastPercent = nPercent;
        pBottom->m_nLastPercent = nPercent;
        pTop->ShowWindow(SW_SHOW);
        HDWP hdwp = nullptr;
        pNode->ResizeContainer(CRect(0, 0, 160, 400), hdwp);
        EXPECT_EQ(200, ClientRectOf(pTop).Height()) << nPercent;
        pTop->ShowWindow(SW_HIDE);
        pNode->ResizeContainer(CRect(0, 0, 160, 400), hdwp);
    }
}

TEST_F(BarContainerTest, SliderLimitsKeepBothPartsAtTheirMinimum)
{
    TestPane* pTop = DockedPane(1, CBRS_ALIGN_LEFT, 160, 100);
    TestPane* pBottom = AddPane(2, 160, 100);
    ASSERT_TRUE(pBottom->DockNextToBar(pTop, CBRS_ALIGN_BOTTOM, nullptr));
    pTop->SetMinSize(CSize(20, 50));
    pBottom->SetMinSize(CSize(20, 70));
    Pump();
    CKtvPBarContainerManager* pManager = Manager(pTop);
    CKtvPSlider* pInner = pManager->GetRootContainer()->m_pLeftContainer->m_pSlider;
    int nMin = 0;
    int nMax = 0;
    int nStep = 0;
    pManager->GetMinMaxOffset(pInner, nMin, nMax, nStep);
    const CRect S = ClientRectOf(pInner);
    // A horizontal slider stops one pixel inside either minimum.
    EXPECT_EQ(50 - S.top + 1, nMin);
    EXPECT_EQ(400 - 70 - S.bottom - 1, nMax);
    EXPECT_EQ(-1, nStep);
    // Moving past the limit never takes a part below its minimum.
    pInner->MoveSlider(CSize(0, -1000));
    EXPECT_EQ(50, ClientRectOf(pTop).Height());
    pInner->MoveSlider(CSize(0, 1000));
    EXPECT_EQ(70, ClientRectOf(pBottom).Height());
}

TEST_F(BarContainerTest, ARemovedPaneLeavesItsPlaceToTheRestAndItsNodeCollapsesWithoutReferences)
{
    TestPane* pA = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100);
    TestPane* pB = AddPane(2, 200, 100);
    ASSERT_TRUE(pB->DockNextToBar(pA, CBRS_ALIGN_BOTTOM, nullptr));
    TestPane* pC = AddPane(3, 200, 100);
    ASSERT_TRUE(pC->DockNextToBar(pB, CBRS_ALIGN_RIGHT, nullptr));
    Pump();
    // C beside B widened the column.
    const int nColumn = ClientRectOf(pA).Width();
    CKtvPBarContainerManager* pManager = Manager(pA);
    EXPECT_EQ(3, pManager->GetNodeCount());
    CKtvPBarContainer* pBNode = pManager->GetRootContainer()->FindContainer(pB, CKtvPBarContainer::BC_FIND_BY_LEFT_BAR);
    ASSERT_NE(nullptr, pBNode);

    // With a reference from the pane's recent place the node survives its removal.
    pB->StoreRecentDockInfo();
    EXPECT_EQ(1, pBNode->m_dwRefCount);
    pB->UndockControlBar(FALSE);
    Pump();
    EXPECT_EQ(3, pManager->GetNodeCount());
    EXPECT_EQ(0, ClientRectOf(pC).left);
    EXPECT_EQ(nColumn, ClientRectOf(pC).right);
    // Releasing the reference collapses it into its parent.
    pB->GetRecentDockInfo().GetRecord(TRUE).Store(nullptr, nullptr, nullptr);
    EXPECT_EQ(2, pManager->GetNodeCount());
    EXPECT_EQ(pC, pManager->GetRootContainer()->m_pLeftContainer->m_pBarRight);

    // A node right under the root stays; the remaining pane fills it.
    pC->UndockControlBar(FALSE);
    Pump();
    EXPECT_EQ(2, pManager->GetNodeCount());
    EXPECT_EQ(CRect(0, 0, nColumn, 400), ClientRectOf(pA));
    EXPECT_EQ(1, pManager->GetControlBars().GetCount());
}

// Below a pane of the bottom row a pane comes at the height it was made
// with, the row growing by it, while the document area keeps its 100 pixels;
// short of that it takes what the document area spares, and with nothing to
// spare it shares the target's height, neither pane below its minimum.
TEST_F(BarContainerTest, APaneDockedBelowABottomPaneComesAtItsDockedHeight)
{
    struct Case {
        int nMade;      // the new pane's height as made
        int nExpected;  // its height docked below the 100-pixel bottom pane
    };
    // Of the 400, 100 - 4 - 4 are the bottom pane's and two sliders', 100 the document area's.
    for (const Case c : {Case{120, 120}, Case{350, 400 - 104 - 4 - 100}}) {
        SCOPED_TRACE(c.nMade);
        TestPane* pOutput = DockedPane(1, CBRS_ALIGN_BOTTOM, 600, 100);
        ASSERT_EQ(100, ClientRectOf(pOutput).Height());
        TestPane* pNew = AddPane(2, 300, c.nMade);
        ASSERT_TRUE(pNew->DockNextToBar(pOutput, CBRS_ALIGN_BOTTOM, nullptr));
        Pump();
        EXPECT_EQ(c.nExpected, ClientRectOf(pNew).Height());
        EXPECT_EQ(400, ClientRectOf(pNew).bottom);
        EXPECT_EQ(100, ClientRectOf(pOutput).Height());
        if (c.nMade == 350) {
            // Nothing to spare: the third pane shares the second one's height.
            TestPane* pThird = AddPane(3, 300, 150);
            ASSERT_TRUE(pThird->DockNextToBar(pNew, CBRS_ALIGN_BOTTOM, nullptr));
            Pump();
            CSize sizeMin;
            pThird->GetMinSize(sizeMin);
            EXPECT_EQ(c.nExpected / 2, ClientRectOf(pThird).Height());
            EXPECT_EQ(c.nExpected - c.nExpected / 2 - 4, ClientRectOf(pNew).Height());
            EXPECT_EQ(100, ClientRectOf(pOutput).Height());
            EXPECT_GE(ClientRectOf(pNew).Height(), sizeMin.cy);
            pThird->UndockControlBar(FALSE);
            pThird->DestroyWindow();
        }
        for (TestPane* pPane : {pNew, pOutput}) {
            pPane->UndockControlBar(FALSE);
            pPane->DestroyWindow();
        }
        Pump();
    }
}

// Two panes side by side across a frame side's row, and a third put beside
// one of them across the row: the row grows by the new pane, which takes its
// room from the document area; the two standing panes keep their sizes
// across the row, at each drop alike.
TEST_F(BarContainerTest, APaneBesidePanesAcrossTheRowLeavesTheirSizes)
{
    struct Case {
        const char* name;
        DWORD dwRow;     // the frame side of the row
        DWORD dwSecond;  // the side of the first pane the second one came at
        int nTarget;     // 1 or 2: the pane the third one goes beside
        DWORD dwSide;    // the side of it the third one goes at
    };
    const Case cases[] = {
        {"left row, right of the inner pane", CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, 2, CBRS_ALIGN_RIGHT},
        {"left row, between the two", CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, 2, CBRS_ALIGN_LEFT},
        {"left row, between the two from the outer pane", CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, 1, CBRS_ALIGN_RIGHT},
        {"left row, at the outer edge", CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, 1, CBRS_ALIGN_LEFT},
        {"right row, left of the inner pane", CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT, 2, CBRS_ALIGN_LEFT},
        {"right row, between the two", CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT, 1, CBRS_ALIGN_LEFT},
        {"bottom row, above the inner pane", CBRS_ALIGN_BOTTOM, CBRS_ALIGN_TOP, 2, CBRS_ALIGN_TOP},
        {"bottom row, between the two", CBRS_ALIGN_BOTTOM, CBRS_ALIGN_TOP, 2, CBRS_ALIGN_BOTTOM},
        {"top row, between the two", CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, 1, CBRS_ALIGN_BOTTOM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BOOL bAcrossIsWidth = c.dwRow == CBRS_ALIGN_LEFT || c.dwRow == CBRS_ALIGN_RIGHT;
        auto across = [bAcrossIsWidth](const CRect& rect) { return bAcrossIsWidth ? rect.Width() : rect.Height(); };
        TestPane* pFirst = DockedPane(1, c.dwRow, 100, 60);
        TestPane* pSecond = AddPane(2, 60, 50);
        ASSERT_TRUE(pSecond->DockNextToBar(pFirst, c.dwSecond, nullptr));
        Pump();
        ASSERT_EQ(bAcrossIsWidth ? 60 : 50, across(ClientRectOf(pSecond)));
        TestPane* pTarget = c.nTarget == 1 ? pFirst : pSecond;
        TestPane* pThird = AddPane(3, 50, 40);
        // Dropped, taken away and dropped again: each time the same.
        for (int nDrop = 0; nDrop < 3; ++nDrop) {
            SCOPED_TRACE(nDrop);
            if (nDrop > 0) {
                pThird->UndockControlBar(FALSE);
                Pump();
            }
            const int nFirstBefore = across(ClientRectOf(pFirst));
            const int nSecondBefore = across(ClientRectOf(pSecond));
            ASSERT_TRUE(pThird->DockNextToBar(pTarget, c.dwSide, nullptr));
            Pump();
            EXPECT_EQ(nFirstBefore, across(ClientRectOf(pFirst))) << "the first pane kept its size";
            EXPECT_EQ(nSecondBefore, across(ClientRectOf(pSecond))) << "the second pane kept its size";
            EXPECT_GE(across(ClientRectOf(pThird)), 40) << "the new one about its own size";
        }
        for (TestPane* pPane : {pThird, pSecond, pFirst}) {
            pPane->UndockControlBar(FALSE);
            pPane->DestroyWindow();
        }
        Pump();
    }
}

// The layout under random changes: parts tile their node without gap or
// overlap and never fall below their minimum size.
class RandomLayoutTest : public BarContainerTest {
protected:
    void CheckNode(CKtvPBarContainer* pNode)
    {
        if (pNode == nullptr) {
            return;
        }
        CheckNode(pNode->m_pLeftContainer);
        CheckNode(pNode->m_pRightContainer);
        const CRect rectLeft = PartRect(pNode, TRUE);
        const CRect rectRight = PartRect(pNode, FALSE);
        if (rectLeft.IsRectEmpty() || rectRight.IsRectEmpty()) {
            return;
        }
        ASSERT_NE(nullptr, pNode->m_pSlider);
        const CRect rectSlider = ClientRectOf(pNode->m_pSlider);
        ASSERT_TRUE(pNode->m_pSlider->IsWindowVisible());
        if (pNode->IsSliderHorz()) {
            EXPECT_EQ(rectLeft.bottom, rectSlider.top);
            EXPECT_EQ(rectSlider.bottom, rectRight.top);
            EXPECT_EQ(rectLeft.left, rectRight.left);
            EXPECT_EQ(rectLeft.right, rectRight.right);
        } else {
            EXPECT_EQ(rectLeft.right, rectSlider.left);
            EXPECT_EQ(rectSlider.right, rectRight.left);
            EXPECT_EQ(rectLeft.top, rectRight.top);
            EXPECT_EQ(rectLeft.bottom, rectRight.bottom);
        }
    }

    CRect PartRect(CKtvPBarContainer* pNode, BOOL bLeft)
    {
        CKtvPDockingControlBar* pBar = bLeft ? pNode->m_pBarLeft : pNode->m_pBarRight;
        CKtvPBarContainer* pChild = bLeft ? pNode->m_pLeftContainer : pNode->m_pRightContainer;
        if (pBar != nullptr && pBar->IsWindowVisible()) {
            return ClientRectOf(pBar);
        }
        if (pChild != nullptr && pChild->IsVisible()) {
            CRect rect;
            pChild->GetWindowRect(rect);
            frame->ScreenToClient(rect);
            return rect;
        }
        return CRect(0, 0, 0, 0);
    }

    void CheckLayout(const std::vector<TestPane*>& panes, CKtvPBarContainerManager* pManager, int nStep)
    {
        SCOPED_TRACE(nStep);
        CheckNode(pManager->GetRootContainer());
        CRect rectAll(0, 0, 0, 0);
        for (TestPane* pPane : panes) {
            if (!pPane->IsWindowVisible() || pPane->GetDefaultSlider() == nullptr) {
                continue;
            }
            const CRect rect = ClientRectOf(pPane);
            EXPECT_GE(rect.Width(), 20);
            EXPECT_GE(rect.Height(), 20);
            for (TestPane* pOther : panes) {
                if (pOther == pPane || !pOther->IsWindowVisible() || pOther->GetDefaultSlider() == nullptr) {
                    continue;
                }
                CRect rectCommon;
                EXPECT_FALSE(rectCommon.IntersectRect(rect, ClientRectOf(pOther)))
                    << pPane->GetDlgCtrlID() << " overlaps " << pOther->GetDlgCtrlID();
            }
        }
    }
};

TEST_F(RandomLayoutTest, RandomChangesKeepTheLayoutTiled)
{
    std::mt19937 random(27);
    std::vector<TestPane*> panes;
    panes.push_back(DockedPane(1, CBRS_ALIGN_LEFT, 250, 100));
    CKtvPBarContainerManager* pManager = Manager(panes[0]);
    CKtvPSlider* pDefault = panes[0]->GetDefaultSlider();
    for (int nStep = 0; nStep < 120; nStep++) {
        const int nAction = (int)(random() % 5);
        TestPane* pPane = panes[random() % panes.size()];
        const BOOL bDocked = pPane->GetDefaultSlider() != nullptr;
        if (nAction == 0 && panes.size() < 6 && bDocked && pPane->IsWindowVisible()) {
            static const DWORD sides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM};
            TestPane* pNew = AddPane(10 + nStep, 120, 120);
            if (!pNew->DockNextToBar(pPane, sides[random() % 4], nullptr)) {
                pNew->DestroyWindow();
            } else {
                panes.push_back(pNew);
            }
        } else if (nAction == 1 && bDocked && pManager->GetControlBars().GetCount() > 1) {
            pPane->UndockControlBar(FALSE);
            pPane->DestroyWindow();
            panes.erase(std::find(panes.begin(), panes.end(), pPane));
        } else if (nAction == 2 && bDocked && pManager->GetVisibleBarCount() > 1) {
            pPane->ShowControlBar(FALSE, FALSE, FALSE);
        } else if (nAction == 3 && bDocked) {
            pPane->ShowControlBar(TRUE, FALSE, FALSE);
        } else if (nAction == 4 && pManager->GetSliders().GetCount() > 0) {
            const CObList& sliders = pManager->GetSliders();
            POSITION pos = sliders.FindIndex((INT_PTR)(random() % sliders.GetCount()));
            auto* pSlider = static_cast<CKtvPSlider*>(sliders.GetAt(pos));
            if (pSlider->IsWindowVisible()) {
                const int nOffset = (int)(random() % 161) - 80;
                pSlider->MoveSlider(CSize(nOffset, nOffset));
            }
        }
        Pump();
        ASSERT_NO_FATAL_FAILURE(CheckLayout(panes, pManager, nStep));
        if (pDefault->IsWindowVisible()) {
            CRect rectLayout;
            pManager->GetWindowRect(rectLayout);
            frame->ScreenToClient(rectLayout);
            EXPECT_EQ(0, rectLayout.left) << nStep;
            EXPECT_EQ(ClientRectOf(pDefault).left, rectLayout.right) << nStep;
        }
    }
}

}  // namespace
