// Panes moved with the mouse: a drag on a docked pane's caption floats it only
// past the system drag distance; a floating frame held over a pane or a frame
// edge docks after the dock manager's delay on the process clock, the wait
// starting again on a new target and never ending in a dock while Ctrl is held;
// with a drag outline the pane docks at release where the outline showed, and
// Escape leaves everything and the screen as they were; a double click floats
// a pane and docks it back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Display.h"
#include "tests/ui/docking/DockingPaneTest.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockManager.h"

namespace {

using tw::display::MouseButton;
using tw::test::DockingPaneTest;
using tw::test::RectText;
using tw::test::TestPane;


class DockingFloatTest : public DockingPaneTest {
protected:
    TestPane* FloatingPane(UINT nID, int nDockMode, CRect rectFloat = CRect(300, 200, 460, 320))
    {
        TestPane* pPane = DockedPane(nID, CBRS_ALIGN_RIGHT, 120, 100);
        pPane->SetDockMode(nDockMode);
        EXPECT_TRUE(pPane->FloatControlBar(rectFloat, KTVP_DM_DBL_CLICK, TRUE));
        Pump();
        EXPECT_TRUE(pPane->IsFloating());
        return pPane;
    }

    // The pane, or with bGroup a group of it and one more pane (the next id),
    // in docking mode 2: what a caption drag moves.
    CKtvPDockingControlBar* DraggedByOutline(TestPane* pPane, bool bGroup, UINT& nID)
    {
        CKtvPDockingControlBar* pDragged = pPane;
        if (bGroup) {
            TestPane* pSecond = AddPane(nID++, 90, 70);
            EXPECT_NE(nullptr, pSecond->AttachToTabbedBar(pPane, KTVP_DM_MOUSE, TRUE));
            Pump();
            if (CKtvPDockingControlBar* pGroup = pPane->GetParentTabbedBar()) {
                pDragged = pGroup;
            }
        }
        pDragged->SetDockMode(KTVP_DT_STANDARD);
        return pDragged;
    }

    // The dragged one goes with its floating frame if it floated, with its tabs if a group.
    void DestroyDragged(CKtvPDockingControlBar* pDragged, CWnd* pOther)
    {
        CKtvPMiniFrameWnd* pFloating = pDragged->GetParentMiniFrame(TRUE);
        (pFloating != nullptr ? static_cast<CWnd*>(pFloating) : pDragged)->DestroyWindow();
        pOther->DestroyWindow();
        Pump();
    }
};

TEST_F(DockingFloatTest, ACaptionDragFloatsThePaneOnlyPastTheDragDistance)
{
    for (int nMode : {KTVP_DT_IMMEDIATE, KTVP_DT_STANDARD}) {
        SCOPED_TRACE(nMode);
        TestPane* pPane = DockedPane(10 + nMode, CBRS_ALIGN_LEFT, 180, 100);
        pPane->SetDockMode(nMode);
        const CRect rectDocked = Rect(pPane);
        // Within the drag distance nothing floats: in immediate mode the
        // distance counts from the pane's edge, with an outline from the press.
        const CPoint ptStart = CaptionPoint(pPane);
        if (nMode == KTVP_DT_IMMEDIATE) {
            Drag(ptStart, {CPoint(1, 0), CPoint(rectDocked.right - ptStart.x + 2, 0)});
        } else {
            Drag(ptStart, {CPoint(2, 2)});
        }
        EXPECT_TRUE(pPane->IsDocked());
        EXPECT_TRUE(rectDocked == Rect(pPane));
        // Past it the pane floats in its own frame.
        Drag(ptStart, {CPoint(1, 0), CPoint(rectDocked.right - ptStart.x + 60, 40)});
        EXPECT_TRUE(pPane->IsFloating());
        CKtvPMiniFrameWnd* pFrame = pPane->GetParentMiniFrame();
        ASSERT_NE(nullptr, pFrame);
        EXPECT_TRUE(pFrame->IsWindowVisible());
        EXPECT_FALSE(pFrame->IsCaptured());
        EXPECT_EQ(0, manager->GetClientAreaBounds().left);
        pFrame->DestroyWindow();
        Pump();
    }
}

// A floating frame held over the lower edge of a docked pane, in immediate mode.
class ImmediateDockTest : public DockingFloatTest {
protected:
    void SetUp() override
    {
        DockingFloatTest::SetUp();
        target = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100);
        pane = FloatingPane(2, KTVP_DT_IMMEDIATE);
        frameOfPane = pane->GetParentMiniFrame();
        const CRect rectTarget = Rect(target);
        ptOverEdge = CPoint(rectTarget.CenterPoint().x, rectTarget.bottom - 6);
    }

    // Presses on the frame's caption and moves the cursor to pt, holding the button.
    void HoldAt(CPoint pt)
    {
        const CPoint ptStart = FrameCaptionPoint(frameOfPane);
        Drag(ptStart, {CPoint(3, 3), pt - ptStart - CPoint(3, 3)}, false);
    }

    TestPane* target = nullptr;
    TestPane* pane = nullptr;
    CKtvPMiniFrameWnd* frameOfPane = nullptr;
    CPoint ptOverEdge;
};

TEST_F(ImmediateDockTest, DocksBesideThePaneAfterTheDelay)
{
    HoldAt(ptOverEdge);
    ASSERT_TRUE(frameOfPane->IsCaptured());
    Advance(CKtvPDockManager::m_nDockingBarDockDelay - 20);
    EXPECT_TRUE(pane->IsFloating());
    Advance(40);
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_EQ(target->GetDefaultSlider(), pane->GetDefaultSlider());
    EXPECT_GT(Rect(pane).top, Rect(target).top);
    EXPECT_EQ(Rect(target).left, Rect(pane).left);
    input.ButtonUp(MouseButton::Left, ptOverEdge.x, ptOverEdge.y);
    Pump();
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(ImmediateDockTest, ANewTargetStartsTheWaitAgain)
{
    HoldAt(ptOverEdge);
    Advance(150);
    // Over the frame's right edge now: another target.
    CRect rectClient;
    frame->GetClientRect(rectClient);
    frame->ClientToScreen(rectClient);
    const CPoint ptRightEdge(rectClient.right - 4, rectClient.CenterPoint().y);
    input.MouseMove(ptRightEdge.x, ptRightEdge.y);
    Pump();
    Advance(150);
    EXPECT_TRUE(pane->IsFloating());
    Advance(100);
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_EQ((DWORD)CBRS_ALIGN_RIGHT, pane->GetCurrentAlignment());
    input.ButtonUp(MouseButton::Left, ptRightEdge.x, ptRightEdge.y);
    Pump();
}

TEST_F(ImmediateDockTest, NeverDocksWhileCtrlIsHeld)
{
    input.KeyDown(VK_CONTROL);
    HoldAt(ptOverEdge);
    Advance(1000);
    EXPECT_TRUE(pane->IsFloating());
    input.ButtonUp(MouseButton::Left, ptOverEdge.x, ptOverEdge.y);
    input.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_TRUE(pane->IsFloating());
}

TEST_F(DockingFloatTest, WithAnOutlineTheFrameDocksAtReleaseWhereTheOutlineShowed)
{
    TestPane* pTarget = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100);
    TestPane* pPane = FloatingPane(2, KTVP_DT_STANDARD);
    CKtvPMiniFrameWnd* pFrame = pPane->GetParentMiniFrame();
    const CRect rectTarget = Rect(pTarget);
    const CPoint ptStart = FrameCaptionPoint(pFrame);
    const CPoint ptOverEdge(rectTarget.CenterPoint().x, rectTarget.bottom - 6);
    Drag(ptStart, {CPoint(10, 10), ptOverEdge - ptStart - CPoint(10, 10)}, false);
    const CRect rectOutline = pFrame->GetDragFrameImpl().m_rectDockPreview;
    ASSERT_FALSE(rectOutline.IsRectEmpty());
    input.ButtonUp(MouseButton::Left, ptOverEdge.x, ptOverEdge.y);
    Pump();
    EXPECT_FALSE(pPane->IsFloating());
    EXPECT_EQ(pTarget->GetDefaultSlider(), pPane->GetDefaultSlider());
    const CRect rectDocked = Rect(pPane);
    EXPECT_TRUE(rectOutline == rectDocked) << rectOutline.left << "," << rectOutline.top << "," << rectOutline.right
                                           << "," << rectOutline.bottom << " docked " << rectDocked.left << ","
                                           << rectDocked.top << "," << rectDocked.right << "," << rectDocked.bottom;
}

// A docked pane dragged by its caption, with an outline, to an edge of
// another pane and let go there: it lies where the outline showed, though its
// leaving gives the other pane's column (or row) the room it had. The outline
// was worked out with the pane still in its place, the column short of it:
// the pane came out longer than it showed.
struct GivenBackCase {
    const char* name;
    DWORD dwDragged;  // the side of the dragged pane, docked first (outside the other)
    DWORD dwTarget;   // the side of the pane it is let go beside
    DWORD dwEdge;     // the target's edge it is let go at, one that stays where it is
};

TEST_F(DockingFloatTest, ADockedPaneLetGoBesideAnotherLiesWhereItsOutlineShowedThoughItsOwnPlaceIsGivenBack)
{
    const GivenBackCase cases[] = {
        // The right column above the bottom pane grows down when it leaves.
        {"bottom pane to the right column's left edge", CBRS_ALIGN_BOTTOM, CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT},
        // The bottom row beside the right pane grows right when it leaves.
        {"right pane to the bottom row's bottom edge", CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_BOTTOM},
    };
    for (const GivenBackCase& each : cases) {
        SCOPED_TRACE(each.name);
        TestPane* pDragged = DockedPane(1, each.dwDragged, 120, 100);
        TestPane* pTarget = DockedPane(2, each.dwTarget, 120, 100);
        pDragged->SetDockMode(KTVP_DT_STANDARD);
        const CRect rectTarget = Rect(pTarget);
        const CPoint ptEdge = each.dwEdge == CBRS_ALIGN_LEFT
                                  ? CPoint(rectTarget.left + 4, rectTarget.top + 100)
                                  : CPoint(rectTarget.left + 100, rectTarget.bottom - 4);
        const CPoint ptStart = CaptionPoint(pDragged);
        const CPoint ptAcross = Rect(frame).CenterPoint();  // over the documents on the way
        Drag(ptStart, {CPoint(10, -10), ptAcross - ptStart - CPoint(10, -10), ptEdge - ptAcross}, false);
        const CRect rectOutline = pDragged->GetDragFrameImpl().m_rectDockPreview;
        ASSERT_FALSE(rectOutline.IsRectEmpty());
        input.ButtonUp(MouseButton::Left, ptEdge.x, ptEdge.y);
        Pump();
        EXPECT_EQ(pTarget->GetDefaultSlider(), pDragged->GetDefaultSlider()) << "beside the pane let go at";
        EXPECT_EQ(RectText(rectOutline), RectText(Rect(pDragged))) << "where the outline showed";
        pDragged->DestroyWindow();
        pTarget->DestroyWindow();
        Pump();
    }
}

// A pane, or a group of two tabs, docked at the left and dragged by its
// caption, with an outline, to an edge of a pane docked at the right (inside
// the band beside its caption for the top edge) and let go there: it docks
// beside that pane on that side, where the outline showed.
TEST_F(DockingFloatTest, APaneOrAGroupLetGoAtAnEdgeOfAPaneAtTheRightDocksOnThatSide)
{
    struct Case {
        bool bGroup;
        DWORD dwEdge;
    };
    const Case cases[] = {{false, CBRS_ALIGN_TOP},  {true, CBRS_ALIGN_TOP},    {false, CBRS_ALIGN_BOTTOM},
                          {true, CBRS_ALIGN_BOTTOM}, {false, CBRS_ALIGN_LEFT}, {true, CBRS_ALIGN_LEFT}};
    UINT nID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bGroup ? "group" : "pane") << " at edge " << c.dwEdge);
        TestPane* pTarget = DockedPane(nID++, CBRS_ALIGN_RIGHT, 140, 100);
        TestPane* pFirst = DockedPane(nID++, CBRS_ALIGN_LEFT, 140, 100);
        CKtvPDockingControlBar* pDragged = pFirst;
        if (c.bGroup) {
            TestPane* pSecond = AddPane(nID++, 140, 100);
            ASSERT_NE(nullptr, pSecond->AttachToTabbedBar(pFirst, KTVP_DM_MOUSE, TRUE));
            Pump();
            pDragged = pFirst->GetParentTabbedBar();
            ASSERT_NE(nullptr, pDragged);
        }
        pDragged->SetDockMode(KTVP_DT_STANDARD);
        const CRect rectTarget = Rect(pTarget);
        const int nBand = pTarget->GetCaptionHeightSetting() + 4;
        const CPoint ptEdge = c.dwEdge == CBRS_ALIGN_TOP      ? CPoint(rectTarget.CenterPoint().x, rectTarget.top + nBand)
                              : c.dwEdge == CBRS_ALIGN_BOTTOM ? CPoint(rectTarget.CenterPoint().x, rectTarget.bottom - 4)
                                                              : CPoint(rectTarget.left + 4, rectTarget.CenterPoint().y);
        const CPoint ptStart = CaptionPoint(pDragged);
        const CPoint ptAcross = Rect(frame).CenterPoint();  // over the documents on the way
        Drag(ptStart, {CPoint(10, 10), ptAcross - ptStart - CPoint(10, 10), ptEdge - ptAcross}, false);
        const CRect rectOutline = pDragged->GetDragFrameImpl().m_rectDockPreview;
        input.ButtonUp(MouseButton::Left, ptEdge.x, ptEdge.y);
        Pump();
        EXPECT_FALSE(rectOutline.IsRectEmpty()) << "an outline showed";
        EXPECT_FALSE(pDragged->IsFloating()) << "docked, not floated";
        EXPECT_EQ(pTarget->GetDefaultSlider(), pDragged->GetDefaultSlider()) << "beside the pane let go at";
        const CRect rectDocked = Rect(pDragged);
        const CRect rectBeside = Rect(pTarget);
        switch (c.dwEdge) {
        case CBRS_ALIGN_TOP:
            EXPECT_LE(rectDocked.bottom, rectBeside.top) << RectText(rectDocked) << " above " << RectText(rectBeside);
            break;
        case CBRS_ALIGN_BOTTOM:
            EXPECT_GE(rectDocked.top, rectBeside.bottom) << RectText(rectDocked) << " below " << RectText(rectBeside);
            break;
        default:
            EXPECT_LE(rectDocked.right, rectBeside.left) << RectText(rectDocked) << " left of " << RectText(rectBeside);
            break;
        }
        EXPECT_EQ(RectText(rectOutline), RectText(rectDocked)) << "where the outline showed";
        // The dragged one goes with its floating frame if it floated, with its tabs if a group.
        CKtvPMiniFrameWnd* pFloating = pDragged->GetParentMiniFrame(TRUE);
        (pFloating != nullptr ? static_cast<CWnd*>(pFloating) : pDragged)->DestroyWindow();
        pTarget->DestroyWindow();
        Pump();
    }
}

// Two panes sharing one frame side's row (or column), one beside the other,
// and the first (a pane, or a group of two tabs) dragged by its caption, with
// an outline, to the frame's edge across the row, over its own place: laid
// out without it, the other keeps its own room in the row and the outline
// shows it docked beside that one. Let go, it lies where the outline showed.
// Before, the outline's hit test found the dragged pane itself (hidden) and
// showed it floating; then, with the other filling the whole row, it showed
// a place the release, made in the row as it was, did not give.
TEST_F(DockingFloatTest, APaneLetGoAtTheFramesEdgeAcrossItsOwnRowLiesWhereItsOutlineShowed)
{
    struct Case {
        const char* name;
        DWORD dwRow;     // the frame side of the row
        DWORD dwBeside;  // where the other pane lies beside the dragged one
        bool bGroup;
    };
    const Case cases[] = {
        {"top row, pane", CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, false},
        {"top row, group", CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, true},
        {"bottom row, pane", CBRS_ALIGN_BOTTOM, CBRS_ALIGN_TOP, false},
        {"bottom row, group", CBRS_ALIGN_BOTTOM, CBRS_ALIGN_TOP, true},
        {"left column, pane", CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, false},
        {"left column, group", CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, true},
        {"right column, pane", CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT, false},
        {"right column, group", CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT, true},
    };
    UINT nID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPane* pFirst = DockedPane(nID++, c.dwRow, 140, 90);
        TestPane* pOther = AddPane(nID++, 140, 90);
        ASSERT_TRUE(pOther->DockNextToBar(pFirst, c.dwBeside, nullptr));
        Pump();
        CKtvPDockingControlBar* pDragged = DraggedByOutline(pFirst, c.bGroup, nID);
        // At the frame's edge across the row, where the dragged one stands.
        CRect rectClient;
        frame->GetClientRect(rectClient);
        frame->ClientToScreen(rectClient);
        const CRect rectDragged = Rect(pDragged);
        const bool bRow = c.dwRow == CBRS_ALIGN_TOP || c.dwRow == CBRS_ALIGN_BOTTOM;
        const CPoint ptEdge = bRow ? CPoint(rectClient.left + 3, rectDragged.CenterPoint().y)
                                   : CPoint(rectDragged.CenterPoint().x, rectClient.bottom - 3);
        const CPoint ptStart = CaptionPoint(pDragged);
        const CPoint ptAcross = Rect(frame).CenterPoint();  // over the documents on the way
        Drag(ptStart, {CPoint(10, 10), ptAcross - ptStart - CPoint(10, 10), ptEdge - ptAcross}, false);
        const CRect rectOutline = pDragged->GetDragFrameImpl().m_rectDockPreview;
        input.ButtonUp(MouseButton::Left, ptEdge.x, ptEdge.y);
        Pump();
        ASSERT_FALSE(rectOutline.IsRectEmpty()) << "an outline of a docked place showed";
        EXPECT_FALSE(pDragged->IsFloating()) << "docked, not floated";
        EXPECT_EQ(RectText(rectOutline), RectText(Rect(pDragged))) << "where the outline showed";
        EXPECT_EQ(pOther->GetDefaultSlider(), pDragged->GetDefaultSlider()) << "beside the other, in its row";
        DestroyDragged(pDragged, pOther);
    }
}

// A pane (or a group of two tabs) docked on one side dragged by its caption,
// with an outline, to the frame's outer edge on the other side, where a pane
// stands as wide as the dragged one is docked: the outline there, of the new
// column (or row) that pushes that pane inwards, is shaded whole, not a
// frame that could be taken for the standing pane's own. Before, it framed
// the standing pane exactly; let go, the pane lies where it showed.
TEST_F(DockingFloatTest, TheOutlineOfANewColumnAtTheFramesEdgeOverAStandingPaneIsShadedWhole)
{
    struct Case {
        const char* name;
        DWORD dwFrom;  // the side the dragged one is docked at
        DWORD dwTo;    // the side it is let go at, where another stands
        bool bGroup;
    };
    const Case cases[] = {
        {"to the right, pane", CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, false},
        {"to the right, group", CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, true},
        {"to the left, pane", CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT, false},
        {"to the left, group", CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT, true},
        {"to the top, pane", CBRS_ALIGN_BOTTOM, CBRS_ALIGN_TOP, false},
        {"to the top, group", CBRS_ALIGN_BOTTOM, CBRS_ALIGN_TOP, true},
        {"to the bottom, pane", CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, false},
        {"to the bottom, group", CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, true},
    };
    UINT nID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPane* pStanding = DockedPane(nID++, c.dwTo, 90, 70, RGB(40, 90, 160));
        TestPane* pFirst = DockedPane(nID++, c.dwFrom, 90, 70);
        CKtvPDockingControlBar* pDragged = DraggedByOutline(pFirst, c.bGroup, nID);
        CRect rectOuter = manager->GetOuterEdgeBounds();
        frame->ClientToScreen(rectOuter);
        const CPoint ptMiddle = rectOuter.CenterPoint();
        const CPoint ptEdge = c.dwTo == CBRS_ALIGN_RIGHT  ? CPoint(rectOuter.right + 3, ptMiddle.y)
                              : c.dwTo == CBRS_ALIGN_LEFT ? CPoint(rectOuter.left - 3, ptMiddle.y)
                              : c.dwTo == CBRS_ALIGN_TOP  ? CPoint(ptMiddle.x, rectOuter.top - 3)
                                                          : CPoint(ptMiddle.x, rectOuter.bottom + 3);
        const CRect rectStanding = Rect(pStanding);
        const std::vector<uint32_t> before = tw::test::ScreenPixels();
        const CPoint ptStart = CaptionPoint(pDragged);
        Drag(ptStart, {CPoint(10, 10), ptMiddle - ptStart - CPoint(10, 10), ptEdge - ptMiddle}, false);
        const CRect rectOutline = pDragged->GetDragFrameImpl().m_rectDockPreview;
        const std::vector<uint32_t> held = tw::test::ScreenPixels();
        input.ButtonUp(MouseButton::Left, ptEdge.x, ptEdge.y);
        Pump();
        ASSERT_FALSE(rectOutline.IsRectEmpty()) << "an outline of a docked place showed";
        CRect rectCommon;
        EXPECT_TRUE(rectCommon.IntersectRect(rectOutline, rectStanding)) << "over the standing pane";
        // The middle of the outline, inside the standing pane before, is marked.
        const int nWidth = tw::display::Display::Instance().GetScreen().Width();
        const CPoint ptInside = rectOutline.CenterPoint();
        const size_t at = size_t(ptInside.y) * size_t(nWidth) + size_t(ptInside.x);
        EXPECT_NE(before[at], held[at]) << "the outline's place is shaded: " << RectText(rectOutline);
        EXPECT_EQ(RectText(rectOutline), RectText(Rect(pDragged))) << "let go, it lies where the outline showed";
        EXPECT_TRUE(tw::test::ScreenPixels() != held) << "the outline is gone";
        DestroyDragged(pDragged, pStanding);
    }
}

TEST_F(DockingFloatTest, EscapeInAnOutlineDragLeavesEverythingAsItWas)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100);
    pPane->SetDockMode(KTVP_DT_STANDARD);
    const CRect rectBefore = Rect(pPane);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Pump();
    const std::vector<uint32_t> before = tw::test::ScreenPixels();
    Drag(CaptionPoint(pPane), {CPoint(10, 0), CPoint(250, 100)}, false);
    ASSERT_TRUE(pPane->GetDragFrameImpl().IsShown());
    EXPECT_FALSE(tw::test::ScreenPixels() == before);
    pPane->SendMessage(WM_CANCELMODE);
    Pump();
    EXPECT_FALSE(pPane->GetDragFrameImpl().IsShown());
    EXPECT_TRUE(tw::test::ScreenPixels() == before) << "the screen is as before the drag";
    const CPoint ptEnd = CaptionPoint(pPane) + CPoint(260, 100);
    input.ButtonUp(MouseButton::Left, ptEnd.x, ptEnd.y);
    Pump();
    EXPECT_TRUE(pPane->IsDocked());
    EXPECT_EQ(rectBefore, Rect(pPane));
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(DockingFloatTest, ADoubleClickFloatsAPaneAndAnotherDocksItBack)
{
    TestPane* pTop = DockedPane(1, CBRS_ALIGN_LEFT, 200, 100);
    TestPane* pPane = AddPane(2, 200, 150);
    ASSERT_TRUE(pPane->DockNextToBar(pTop, CBRS_ALIGN_BOTTOM, nullptr));
    Pump();
    const CRect rectDocked = Rect(pPane);
    const CPoint ptCaption = CaptionPoint(pPane);
    DoubleClickAt(ptCaption);
    ASSERT_TRUE(pPane->IsFloating());
    EXPECT_EQ(400, ClientRectOf(pTop).bottom);

    CKtvPMiniFrameWnd* pFrame = pPane->GetParentMiniFrame();
    const CPoint ptFrame = FrameCaptionPoint(pFrame);
    DoubleClickAt(ptFrame);
    EXPECT_FALSE(pPane->IsFloating());
    const CRect rectBack = Rect(pPane);
    // Back at its side of the node, with its share of it (kept in whole percent).
    EXPECT_EQ(rectDocked.left, rectBack.left);
    EXPECT_EQ(rectDocked.right, rectBack.right);
    EXPECT_EQ(rectDocked.bottom, rectBack.bottom);
    EXPECT_NEAR(rectDocked.top, rectBack.top, 4);
    EXPECT_EQ(pTop->GetDefaultSlider(), pPane->GetDefaultSlider());
}

// A pane docked under another, dragged out by its caption into the document
// area and docked back by a double click on its floating frame's caption:
// it is under the other pane again at its size; their column keeps its width
// and the document area its room.
TEST_F(DockingFloatTest, ADoubleClickDocksADraggedOutPaneBackAtItsPlaceAndSize)
{
    TestPane* pTop = DockedPane(1, CBRS_ALIGN_RIGHT, 120, 100);
    TestPane* pPane = AddPane(2, 120, 150);
    pPane->SetDockMode(KTVP_DT_IMMEDIATE);
    ASSERT_TRUE(pPane->DockNextToBar(pTop, CBRS_ALIGN_BOTTOM, nullptr));
    Pump();
    const CRect rectTop = Rect(pTop);
    const CRect rectDocked = Rect(pPane);
    const CRect rectView = manager->GetClientAreaBounds();
    Drag(CaptionPoint(pPane), {CPoint(-4, 0), CPoint(-100, -20), CPoint(-200, -40), CPoint(-100, 0)});
    ASSERT_TRUE(pPane->IsFloating());
    CKtvPMiniFrameWnd* pFrame = pPane->GetParentMiniFrame();
    ASSERT_NE(nullptr, pFrame);
    ASSERT_LT(Rect(pFrame).right, rectDocked.left) << "the frame is away from the column";

    DoubleClickAt(FrameCaptionPoint(pFrame));
    ASSERT_FALSE(pPane->IsFloating());
    // Both back at their shares of the column (kept in whole percent).
    EXPECT_EQ(rectTop.left, Rect(pTop).left) << "the column keeps its width";
    EXPECT_EQ(rectTop.top, Rect(pTop).top);
    EXPECT_NEAR(rectTop.bottom, Rect(pTop).bottom, 4);
    const CRect rectBack = Rect(pPane);
    EXPECT_EQ(rectDocked.left, rectBack.left);
    EXPECT_EQ(rectDocked.right, rectBack.right);
    EXPECT_EQ(rectDocked.bottom, rectBack.bottom);
    EXPECT_NEAR(rectDocked.top, rectBack.top, 4);
    EXPECT_EQ(RectText(rectView), RectText(manager->GetClientAreaBounds())) << "the document area as it was";
}

// A pane made smaller than a floating pane can be used at floats, by a
// double click or from a rectangle given, at least at the floating minimum,
// where its top left was.
TEST_F(DockingFloatTest, APaneFloatsNoSmallerThanTheFloatingMinimum)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_BOTTOM, 100, 40);
    const CRect rectDocked = Rect(pPane);
    DoubleClickAt(CaptionPoint(pPane));
    ASSERT_TRUE(pPane->IsFloating());
    const CRect rectFloat = Rect(pPane->GetParentMiniFrame());
    EXPECT_EQ(rectDocked.TopLeft(), rectFloat.TopLeft());
    EXPECT_EQ(CSize(200, 100), rectFloat.Size());

    TestPane* pSmall = DockedPane(2, CBRS_ALIGN_LEFT, 100, 100);
    ASSERT_TRUE(pSmall->FloatControlBar(CRect(300, 200, 360, 240), KTVP_DM_DBL_CLICK, TRUE));
    Pump();
    const CRect rectSmall = Rect(pSmall->GetParentMiniFrame());
    EXPECT_EQ(CPoint(300, 200), rectSmall.TopLeft());
    EXPECT_EQ(CSize(200, 100), rectSmall.Size());
}

// A pane that never floated floats first where it is docked, at the size it
// was made with (here raised to the floating minimum's width), not as wide or
// as tall as its place; once it floated, it floats again where its frame was.
// A stored layout keeps that it never floated.
TEST_F(DockingFloatTest, TheFirstDoubleClickFloatsAPaneWhereItIsDocked)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_BOTTOM, 100, 120);
    const CRect rectDocked = Rect(pPane);
    ASSERT_GT(rectDocked.Width(), 300);

    TestPane* pStored = AddPane(2, 100, 90);
    LoadObject(*pStored, StoreObject(*pPane));
    EXPECT_FALSE(pStored->GetRecentDockInfo().m_bLastFloatKnown)
        << "a stored bar that never floated has no float place of its own";

    const CPoint ptCaption = CaptionPoint(pPane);
    DoubleClickAt(ptCaption);
    ASSERT_TRUE(pPane->IsFloating());
    CKtvPMiniFrameWnd* pFrame = pPane->GetParentMiniFrame();
    const CRect rectFloat = Rect(pFrame);
    EXPECT_EQ(RectText(CRect(rectDocked.TopLeft(), CSize(200, 120))), RectText(rectFloat));

    // Moved, docked back, and floated again: where the frame was.
    pFrame->SetWindowPos(nullptr, rectFloat.left - 10, rectFloat.top - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    const CRect rectMoved = Rect(pFrame);
    const CPoint ptFrame = FrameCaptionPoint(pFrame);
    DoubleClickAt(ptFrame);
    ASSERT_FALSE(pPane->IsFloating());
    EXPECT_EQ(RectText(rectDocked), RectText(Rect(pPane))) << "docked back as it was";
    const CPoint ptAgain = CaptionPoint(pPane);
    DoubleClickAt(ptAgain);
    ASSERT_TRUE(pPane->IsFloating());
    EXPECT_EQ(rectMoved, Rect(pPane->GetParentMiniFrame()));
}

}  // namespace
