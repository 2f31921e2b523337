// Panes pinned to the frame edge: pinning leaves a button on the strip of the
// pane's side and slides the pane away once the mouse has left it; resting on
// the button for the hover time slides it out, leaving button and pane slides
// it back, a click gives it the focus; button sizes follow the side, the icon
// and whether the button is the active one of its group; unpinning through the
// strip docks the panes back.
#include <gtest/gtest.h>

#include "tests/ui/docking/DockingPaneTest.h"
#include "ui/docking/KtvPAutoHideButton.h"
#include "ui/docking/KtvPAutoHideDockBar.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPCaptionButton.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/docking/KtvPDockManager.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/user/PaintSelfCheck.h"
#include "ui/frames/KtvPGlobalData.h"

namespace {

using tw::display::MouseButton;
using tw::test::DockingPaneTest;
using tw::test::TestPane;

// A small icon of one colour.
HICON SmallIcon()
{
    const int cx = globalData.m_sizeSmallIcon.cx;
    const int cy = globalData.m_sizeSmallIcon.cy;
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    HBITMAP hImage = ::CreateBitmap(cx, cy, 1, 32, nullptr);
    ICONINFO info{TRUE, 0, 0, hMask, hImage};
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hMask);
    ::DeleteObject(hImage);
    return hIcon;
}

class AutoHideTest : public DockingPaneTest {
protected:
    void SetUp() override
    {
        DockingPaneTest::SetUp();
        ASSERT_TRUE(manager->EnableAutoHideBars(CBRS_ALIGN_ANY));
    }

    CKtvPAutoHideDockBar* Strip(DWORD dwSide)
    {
        return dynamic_cast<CKtvPAutoHideDockBar*>(manager->FindDockBar(dwSide, FALSE));
    }

    void ClickPin(TestPane* pPane) { ClickCaptionButton(pPane, KTVP_HTPIN); }

    // The program's idle pass, with the test frame as the main window: the
    // panes learn there whether they have the keys.
    void IdlePass()
    {
        CWinThread* pApp = AfxGetApp();
        CWnd* pMainBefore = pApp->m_pMainWnd;
        pApp->m_pMainWnd = frame;
        pApp->OnIdle(0);
        pApp->m_pMainWnd = pMainBefore;
    }

    // Pumps through the pre-translation the program's message loop does.
    static void PumpFiltered()
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }

    // Pinned, then left alone with the mouse far away until it has slid away.
    TestPane* PinnedPane(UINT nID, DWORD dwSide, LPCTSTR lpszCaption = "Pane")
    {
        TestPane* pPane = AddPane(nID, 150, 120, RGB(0, 128, 0), tw::test::kPaneStyle, lpszCaption);
        EXPECT_TRUE(pPane->DockToFrameWindow(dwSide));
        Pump();
        ClickPin(pPane);
        EXPECT_TRUE(pPane->IsAutoHideMode());
        // The user works elsewhere: the pane is no longer the active one.
        frame->SetFocus();
        MoveAway();
        Advance(CKtvPDockingControlBar::m_nAutoHideConditionDelay + 10);
        for (int i = 0; i < 400 && pPane->IsWindowVisible(); i++) {
            Advance(1);
        }
        return pPane;
    }

    // Three tabs of one group docked left (ids after those of the rounds
    // before), the group pinned, every pane slid away, then the pane
    // `closed` slid out.
    void PinGroupOfThreeAndSlideOut(int closed, TestPane* (&panes)[3])
    {
        for (int i = 0; i < 3; i++) {
            panes[i] = AddPane(UINT(closed * 3 + i + 1), 150, 120, RGB(0, 128, 0), tw::test::kPaneStyle, "Tab");
        }
        ASSERT_TRUE(panes[0]->DockToFrameWindow(CBRS_ALIGN_LEFT));
        for (int i : {1, 2}) {
            ASSERT_NE(nullptr, panes[i]->AttachToTabbedBar(panes[0], KTVP_DM_MOUSE, TRUE));
        }
        Pump();
        CKtvPBaseTabbedBar* pTabbed = panes[0]->GetParentTabbedBar();
        ASSERT_NE(nullptr, pTabbed);
        ClickCaptionButton(pTabbed, KTVP_HTPIN);
        frame->SetFocus();
        MoveAway();
        for (TestPane* pPane : panes) {
            FinishSlide(pPane);
        }
        SlideOut(panes[closed]);
    }
};

TEST_F(AutoHideTest, PinningLeavesAButtonOnTheStripOfThePanesSide)
{
    TestPane* pPane = PinnedPane(1, CBRS_ALIGN_LEFT, "Objects");
    CKtvPAutoHideDockBar* pStrip = Strip(CBRS_ALIGN_LEFT);
    ASSERT_NE(nullptr, pStrip);
    EXPECT_TRUE(pStrip->IsWindowVisible());
    ASSERT_EQ(1, pStrip->GetControlBarList().GetCount());
    auto* pToolBar = dynamic_cast<CKtvPAutoHideToolBar*>(pStrip->GetControlBarList().GetHead());
    ASSERT_NE(nullptr, pToolBar);
    EXPECT_EQ(pToolBar, pPane->GetAutoHideToolBar());
    ASSERT_EQ(1, pToolBar->GetButtons().GetCount());
    CKtvPAutoHideButton* pButton = pToolBar->FindButton(pPane);
    ASSERT_NE(nullptr, pButton);
    EXPECT_EQ(pButton, pPane->GetAutoHideButton());
    EXPECT_EQ((DWORD)CBRS_ALIGN_LEFT, pButton->GetAlignment());
    EXPECT_FALSE(pButton->IsHorizontal());
    // The pane slid away; its button's toolbar sits on the strip, as long as the button.
    EXPECT_FALSE(pPane->IsWindowVisible());
    CSize size;
    pButton->GetSize(size);
    EXPECT_EQ(size, Rect(pToolBar).Size());
    EXPECT_TRUE(CRect().IntersectRect(Rect(pToolBar), Rect(pStrip)));
}

TEST_F(AutoHideTest, RestingOnTheButtonSlidesThePaneOutAfterTheHoverTime)
{
    TestPane* pPane = PinnedPane(1, CBRS_ALIGN_LEFT);
    ASSERT_FALSE(pPane->IsWindowVisible());
    const CPoint ptButton = ButtonCentre(pPane->GetAutoHideButton());

    // Leaving the button before the hover time slides nothing out.
    input.MouseMove(ptButton.x, ptButton.y);
    Pump();
    Advance(CKtvPAutoHideToolBar::m_nHoverDelay - 100);
    MoveAway();
    Advance(200);
    EXPECT_FALSE(pPane->IsWindowVisible());

    // Staying on it: out after the hover time, in the slide's steps.
    input.MouseMove(ptButton.x, ptButton.y);
    Pump();
    Advance(CKtvPAutoHideToolBar::m_nHoverDelay - 2);
    EXPECT_FALSE(pPane->IsWindowVisible());
    Advance(4);
    EXPECT_TRUE(pPane->IsWindowVisible());
    EXPECT_TRUE(pPane->IsSliding());
    FinishSlide(pPane);
    EXPECT_FALSE(pPane->IsSliding());
    EXPECT_TRUE(pPane->IsWindowVisible());
    // Further moves over the button of a pane that is out start no new slide.
    input.MouseMove(ptButton.x, ptButton.y + 1);
    Pump();
    Advance(CKtvPAutoHideToolBar::m_nHoverDelay + 10);
    EXPECT_FALSE(pPane->IsSliding());

    // Away from pane and button: it slides back at the next check.
    MoveAway();
    Advance(CKtvPDockingControlBar::m_nAutoHideConditionDelay + 5);
    FinishSlide(pPane);
    EXPECT_FALSE(pPane->IsWindowVisible());
}

TEST_F(AutoHideTest, AClickOnTheButtonGivesThePaneTheFocus)
{
    TestPane* pPane = PinnedPane(1, CBRS_ALIGN_BOTTOM);
    const CPoint ptButton = ButtonCentre(pPane->GetAutoHideButton());
    Advance(1000);
    input.Click(MouseButton::Left, ptButton.x, ptButton.y);
    Pump();
    EXPECT_EQ(pPane->GetSafeHwnd(), ::GetFocus());
}

TEST_F(AutoHideTest, ButtonSizesFollowTheSideTheIconAndTheGroupState)
{
    struct Case {
        DWORD dwSide;
        bool bIcon;
    };
    const Case cases[] = {{CBRS_ALIGN_TOP, false}, {CBRS_ALIGN_BOTTOM, true}, {CBRS_ALIGN_LEFT, false},
                          {CBRS_ALIGN_RIGHT, true}};
    UINT nID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.dwSide << " icon " << c.bIcon);
        TestPane* pPane = AddPane(nID++, 150, 120, RGB(0, 128, 0), tw::test::kPaneStyle, "abc");
        if (c.bIcon) {
            pPane->SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)SmallIcon());
        }
        ASSERT_TRUE(pPane->DockToFrameWindow(c.dwSide));
        Pump();
        CKtvPAutoHideToolBar* pToolBar = pPane->SetAutoHideMode(TRUE, c.dwSide, nullptr, FALSE);
        ASSERT_NE(nullptr, pToolBar);
        CKtvPAutoHideButton* pButton = pPane->GetAutoHideButton();
        ASSERT_NE(nullptr, pButton);

        CSize sizeText;
        {
            CWindowDC dc(pToolBar);
            CFont* pOld = dc.SelectObject(&globalData.fontRegular);
            ::GetTextExtentPoint32(dc.GetSafeHdc(), "abc", 3, &sizeText);
            dc.SelectObject(pOld);
        }
        const bool bHorz = c.dwSide == CBRS_ALIGN_TOP || c.dwSide == CBRS_ALIGN_BOTTOM;
        const CSize sizeIcon = c.bIcon ? globalData.m_sizeSmallIcon : CSize(0, 0);
        const int nAlong = sizeText.cx + 2;
        const int nAcross = std::max((int)sizeText.cy + 2, (int)(bHorz ? sizeIcon.cy : sizeIcon.cx));
        const int nIconAlong = bHorz ? sizeIcon.cx : sizeIcon.cy;
        const int nLength = c.bIcon ? 4 + nAlong + 10 + 2 * nIconAlong : 4 + nAlong + 22;
        CSize size;
        pButton->GetSize(size);
        EXPECT_EQ(bHorz ? CSize(nLength, 4 + nAcross) : CSize(4 + nAcross, nLength), size);

        // Not the active one of its group: the caption's share goes.
        pToolBar->m_bActiveInGroup = FALSE;
        pButton->GetSize(size);
        const int nShort = c.bIcon ? 4 + 3 + nIconAlong : 4 + 22;
        EXPECT_EQ(nShort, bHorz ? size.cx : size.cy);
        pToolBar->m_bActiveInGroup = TRUE;
    }
}

TEST_F(AutoHideTest, TheButtonBorderLeavesOutTheSideFacingTheFrameEdge)
{
    // Drawn on a white surface with the classic look: the border is the only dark line.
    struct Case {
        DWORD dwSide;
        CRect rectBorder;  // left, top, right, bottom thickness
    };
    const Case cases[] = {{CBRS_ALIGN_TOP, CRect(1, 0, 1, 1)},
                          {CBRS_ALIGN_BOTTOM, CRect(1, 1, 1, 0)},
                          {CBRS_ALIGN_LEFT, CRect(0, 1, 1, 1)},
                          {CBRS_ALIGN_RIGHT, CRect(1, 1, 0, 1)}};
    UINT nID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwSide);
        TestPane* pPane = AddPane(nID++, 150, 120, RGB(0, 128, 0), tw::test::kPaneStyle, "abc");
        ASSERT_TRUE(pPane->DockToFrameWindow(c.dwSide));
        Pump();
        ASSERT_NE(nullptr, pPane->SetAutoHideMode(TRUE, c.dwSide, nullptr, FALSE));
        struct Recorder : CKtvPAutoHideButton {
            CRect m_rectSeen;
            void OnDrawBorder(CDC*, CRect, CRect rectBorderSize) override { m_rectSeen = rectBorderSize; }
        } recorder;
        recorder.Create(pPane->GetAutoHideToolBar(), nullptr, c.dwSide);
        CClientDC dc(frame);
        recorder.OnDraw(&dc);
        EXPECT_EQ(c.rectBorder, recorder.m_rectSeen);
    }
}

TEST_F(AutoHideTest, TheStripTakesOnlyAutoHideToolbarsInOneRow)
{
    TestPane* pFirst = PinnedPane(1, CBRS_ALIGN_TOP, "First");
    TestPane* pSecond = PinnedPane(2, CBRS_ALIGN_TOP, "Second");
    CKtvPAutoHideDockBar* pStrip = Strip(CBRS_ALIGN_TOP);
    ASSERT_NE(nullptr, pStrip);
    ASSERT_EQ(1, pStrip->GetDockBarRows().GetCount());
    EXPECT_EQ(2, pStrip->GetControlBarList().GetCount());
    auto* pRow = static_cast<CKtvPDockBarRow*>(pStrip->GetDockBarRows().GetHead());
    const CRect rectToolBar = Rect(pFirst->GetAutoHideToolBar());
    EXPECT_EQ(rectToolBar.Height() + CKtvPAutoHideDockBar::m_nRowExtraSpace, pRow->GetRowHeight());
    // Laid out from the strip's start with the margin, then the gap.
    const CRect rectSecond = Rect(pSecond->GetAutoHideToolBar());
    EXPECT_EQ(globalData.m_nAutoHideStripGap, rectSecond.left - rectToolBar.right);
    EXPECT_EQ(globalData.m_nAutoHideStripMargin + pStrip->m_nOffsetStart, rectToolBar.left - Rect(pStrip).left);

    tw::test::TestPane* pPlain = AddPane(3, 100, 100);
    EXPECT_FALSE(pStrip->CanAcceptBar(pPlain));
    EXPECT_FALSE(pStrip->CanAcceptBar(AddBar(4, 80, 20)));
    EXPECT_TRUE(pStrip->CanAcceptBar(pFirst->GetAutoHideToolBar()));
}

TEST_F(AutoHideTest, UnpinningThroughTheStripDocksEveryPaneBack)
{
    TestPane* pFirst = PinnedPane(1, CBRS_ALIGN_RIGHT, "First");
    TestPane* pSecond = PinnedPane(2, CBRS_ALIGN_RIGHT, "Second");
    CKtvPAutoHideDockBar* pStrip = Strip(CBRS_ALIGN_RIGHT);
    ASSERT_NE(nullptr, pStrip);
    pStrip->UnSetAutoHideMode(nullptr);
    Pump();
    for (TestPane* pPane : {pFirst, pSecond}) {
        EXPECT_FALSE(pPane->IsAutoHideMode());
        EXPECT_TRUE(pPane->IsDocked());
        EXPECT_TRUE(pPane->IsWindowVisible());
        EXPECT_EQ(nullptr, pPane->GetAutoHideToolBar());
        EXPECT_EQ((DWORD)CBRS_ALIGN_RIGHT, pPane->GetCurrentAlignment());
    }
    EXPECT_EQ(0, pStrip->GetControlBarList().GetCount());
}

TEST_F(AutoHideTest, APinClickOnAnAutoHiddenPaneDocksItBack)
{
    TestPane* pPane = PinnedPane(1, CBRS_ALIGN_LEFT);
    const CPoint ptButton = ButtonCentre(pPane->GetAutoHideButton());
    input.MouseMove(ptButton.x, ptButton.y);
    Pump();
    Advance(CKtvPAutoHideToolBar::m_nHoverDelay + 5);
    FinishSlide(pPane);
    ASSERT_TRUE(pPane->IsWindowVisible());
    ClickPin(pPane);
    EXPECT_FALSE(pPane->IsAutoHideMode());
    EXPECT_TRUE(pPane->IsDocked());
    EXPECT_EQ(0, Strip(CBRS_ALIGN_LEFT)->GetControlBarList().GetCount());
}

TEST_F(AutoHideTest, APinClickWithCtrlPinsAndUnpinsEveryPaneOfTheSide)
{
    TestPane* pFirst = AddPane(1, 150, 120, RGB(0, 128, 0), tw::test::kPaneStyle, "First");
    ASSERT_TRUE(pFirst->DockToFrameWindow(CBRS_ALIGN_LEFT));
    TestPane* pSecond = AddPane(2, 150, 120, RGB(0, 0, 128), tw::test::kPaneStyle, "Second");
    ASSERT_TRUE(pSecond->DockNextToBar(pFirst, CBRS_ALIGN_BOTTOM, nullptr));
    TestPane* pOther = DockedPane(3, CBRS_ALIGN_RIGHT, 150, 120);
    for (TestPane* pPane : {pFirst, pSecond, pOther}) {
        pPane->EnableAutoHideAll(TRUE);
    }
    Pump();

    input.KeyDown(VK_CONTROL);
    ClickPin(pFirst);
    input.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_TRUE(pFirst->IsAutoHideMode());
    EXPECT_TRUE(pSecond->IsAutoHideMode());
    EXPECT_FALSE(pOther->IsAutoHideMode()) << "only the panes of the side";
    EXPECT_EQ(2, Strip(CBRS_ALIGN_LEFT)->GetControlBarList().GetCount());

    // Out again by its button, then Ctrl and its pin bring the whole side back.
    frame->SetFocus();
    const CPoint ptButton = ButtonCentre(pSecond->GetAutoHideButton());
    input.MouseMove(ptButton.x, ptButton.y);
    Pump();
    Advance(CKtvPAutoHideToolBar::m_nHoverDelay + 5);
    FinishSlide(pSecond);
    ASSERT_TRUE(pSecond->IsWindowVisible());
    input.KeyDown(VK_CONTROL);
    ClickPin(pSecond);
    input.KeyUp(VK_CONTROL);
    Pump();
    for (TestPane* pPane : {pFirst, pSecond}) {
        EXPECT_FALSE(pPane->IsAutoHideMode());
        EXPECT_TRUE(pPane->IsDocked());
        EXPECT_EQ((DWORD)CBRS_ALIGN_LEFT, pPane->GetCurrentAlignment());
    }
    EXPECT_EQ(0, Strip(CBRS_ALIGN_LEFT)->GetControlBarList().GetCount());
}

TEST_F(AutoHideTest, APinnedPaneThatGoesTakesItsButtonAlong)
{
    TestPane* pFirst = PinnedPane(1, CBRS_ALIGN_TOP, "First");
    TestPane* pSecond = PinnedPane(2, CBRS_ALIGN_TOP, "Second");
    CKtvPAutoHideDockBar* pStrip = Strip(CBRS_ALIGN_TOP);
    ASSERT_EQ(2, pStrip->GetControlBarList().GetCount());
    pFirst->DestroyWindow();
    Pump();
    ASSERT_EQ(1, pStrip->GetControlBarList().GetCount());
    EXPECT_EQ(pSecond->GetAutoHideToolBar(), pStrip->GetControlBarList().GetHead());
    // The strip paints and answers the mouse with the button that is left.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const CPoint ptButton = ButtonCentre(pSecond->GetAutoHideButton());
    input.MouseMove(ptButton.x, ptButton.y);
    Pump();
    Advance(CKtvPAutoHideToolBar::m_nHoverDelay + 5);
    FinishSlide(pSecond);
    EXPECT_TRUE(pSecond->IsWindowVisible());
}

// Slid out, a pane lies against the inner edge of its strip, across the whole
// length of the frame's outer edge; slid back, it
// lies outside that edge, hidden.
TEST_F(AutoHideTest, ASlidOutPaneLiesAgainstItsStripAlongTheWholeEdge)
{
    const DWORD sides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    UINT nID = 1;
    for (DWORD dwSide : sides) {
        SCOPED_TRACE(testing::Message() << "side " << dwSide);
        TestPane* pPane = PinnedPane(nID++, dwSide);
        ASSERT_FALSE(pPane->IsWindowVisible());
        SlideOut(pPane);
        ASSERT_TRUE(pPane->IsWindowVisible());
        CRect rectOuter = manager->GetOuterEdgeBounds();
        frame->ClientToScreen(rectOuter);
        const CRect rectStrip = Rect(Strip(dwSide));
        const CRect rectPane = Rect(pPane);
        switch (dwSide) {
        case CBRS_ALIGN_LEFT:
            EXPECT_EQ(rectStrip.right, rectPane.left);
            break;
        case CBRS_ALIGN_RIGHT:
            EXPECT_EQ(rectStrip.left, rectPane.right);
            break;
        case CBRS_ALIGN_TOP:
            EXPECT_EQ(rectStrip.bottom, rectPane.top);
            break;
        default:
            EXPECT_EQ(rectStrip.top, rectPane.bottom);
            break;
        }
        const bool bHorz = dwSide == CBRS_ALIGN_TOP || dwSide == CBRS_ALIGN_BOTTOM;
        if (bHorz) {
            EXPECT_EQ(rectOuter.left, rectPane.left);
            EXPECT_EQ(rectOuter.right, rectPane.right);
        } else {
            EXPECT_EQ(rectOuter.top, rectPane.top);
            EXPECT_EQ(rectOuter.bottom, rectPane.bottom);
        }

        // Away from it: back outside the outer edge, hidden.
        MoveAway();
        Advance(CKtvPDockingControlBar::m_nAutoHideConditionDelay + 5);
        FinishSlide(pPane);
        EXPECT_FALSE(pPane->IsWindowVisible());
        CRect rectInside;
        EXPECT_FALSE(rectInside.IntersectRect(Rect(pPane), rectOuter)) << tw::test::RectText(Rect(pPane));
    }
}

// Just pinned, a pane stays out until the mouse leaves it, already in the
// place it slides out to: against its strip, along the whole edge.
TEST_F(AutoHideTest, AJustPinnedPaneStaysOutAgainstItsStrip)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 150, 120);
    pPane->SetWindowText("Pinned");
    ClickPin(pPane);
    ASSERT_TRUE(pPane->IsAutoHideMode());
    EXPECT_TRUE(pPane->IsWindowVisible());
    CRect rectOuter = manager->GetOuterEdgeBounds();
    frame->ClientToScreen(rectOuter);
    const CRect rectPane = Rect(pPane);
    EXPECT_EQ(Rect(Strip(CBRS_ALIGN_LEFT)).right, rectPane.left);
    EXPECT_EQ(rectOuter.top, rectPane.top);
    EXPECT_EQ(rectOuter.bottom, rectPane.bottom);
}

// One pane is out at a time: sliding a second one out slides the first back
// at once, before its own wait for the mouse to leave it is over.
TEST_F(AutoHideTest, SlidingOnePaneOutSlidesTheOtherOneBack)
{
    TestPane* pLeft = PinnedPane(1, CBRS_ALIGN_LEFT, "Left");
    TestPane* pRight = PinnedPane(2, CBRS_ALIGN_RIGHT, "Right");
    SlideOut(pLeft);
    ASSERT_TRUE(pLeft->IsWindowVisible());

    const CPoint ptButton = ButtonCentre(pRight->GetAutoHideButton());
    input.MouseMove(ptButton.x, ptButton.y);
    Pump();
    Advance(CKtvPAutoHideToolBar::m_nHoverDelay + 2);
    ASSERT_TRUE(pRight->IsSliding());
    ASSERT_LT(CKtvPAutoHideToolBar::m_nHoverDelay + 2, CKtvPDockingControlBar::m_nAutoHideConditionDelay);
    EXPECT_TRUE(pLeft->IsSliding()) << "the left pane is on its way back";
    FinishSlide(pRight);
    FinishSlide(pLeft);
    EXPECT_FALSE(pLeft->IsWindowVisible());
    EXPECT_TRUE(pRight->IsWindowVisible());

    // Asked to go at once, every pane out but the one excluded goes without a slide.
    manager->HideAutoHideBars(pLeft, TRUE);
    EXPECT_FALSE(pRight->IsWindowVisible());
    EXPECT_FALSE(pRight->IsSliding());
}

// On a remote session every slide is a single step: the whole pane at once.
TEST_F(AutoHideTest, OnARemoteSessionAPaneSlidesInOneStep)
{
    struct Case {
        BOOL bRemote;
        int nParts;  // the pane's width over the step
    };
    const Case cases[] = {{FALSE, CKtvPDockingControlBar::m_nSlideSteps}, {TRUE, 1}};
    // The places the pane takes until the slide ends, one per step (the timer may fire less often than asked).
    auto countSteps = [&](TestPane* pPane) {
        int nSteps = 0;
        CRect rectLast = Rect(pPane);
        for (int i = 0; i < 2000 && pPane->IsSliding(); i++) {
            Advance(1);
            if (Rect(pPane) != rectLast) {
                rectLast = Rect(pPane);
                nSteps++;
            }
        }
        return nSteps;
    };
    UINT nID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bRemote ? "remote" : "local");
        globalData.bIsRemoteSession = c.bRemote;
        TestPane* pPane = PinnedPane(nID++, CBRS_ALIGN_LEFT);
        const CPoint ptButton = ButtonCentre(pPane->GetAutoHideButton());
        input.MouseMove(ptButton.x, ptButton.y);
        Pump();
        Advance(CKtvPAutoHideToolBar::m_nHoverDelay + 1);
        ASSERT_TRUE(pPane->IsSliding());
        const int nWidth = Rect(pPane).Width();
        ASSERT_EQ(nWidth / c.nParts, pPane->GetSlideStep());
        // The last step stops at the strip.
        const int nSteps = (nWidth + pPane->GetSlideStep() - 1) / pPane->GetSlideStep();
        EXPECT_EQ(c.bRemote ? 1 : c.nParts + 1, nSteps) << "a width that twelve steps do not divide";
        EXPECT_EQ(nSteps, countSteps(pPane)) << "steps out";
        EXPECT_TRUE(pPane->IsWindowVisible());

        MoveAway();
        Advance(CKtvPDockingControlBar::m_nAutoHideConditionDelay);
        for (int i = 0; i < 50 && !pPane->IsSliding(); i++) {
            Advance(1);
        }
        ASSERT_TRUE(pPane->IsSliding());
        EXPECT_EQ(nSteps, countSteps(pPane)) << "steps back";
        EXPECT_FALSE(pPane->IsWindowVisible());
        pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
        Pump();
    }
    globalData.bIsRemoteSession = FALSE;
}

// Asked to show or to hide, an auto-hidden pane slides out (one that is out
// already stays out): it leaves only as the mouse or the keys leave it. It
// stays pinned either way.
TEST_F(AutoHideTest, ShowingAndHidingAnAutoHiddenPaneSlidesIt)
{
    struct Case {
        bool bOut;
        BOOL bShow;
        bool bVisibleAfter;
    };
    const Case cases[] = {{true, FALSE, true}, {false, FALSE, true}, {false, TRUE, true}, {true, TRUE, true}};
    UINT nID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bOut ? "out" : "in") << ", show " << c.bShow);
        TestPane* pPane = PinnedPane(nID++, CBRS_ALIGN_BOTTOM);
        if (c.bOut) {
            SlideOut(pPane);
            ASSERT_TRUE(pPane->IsWindowVisible());
        }
        pPane->ShowControlBar(c.bShow, FALSE, FALSE);
        Pump();
        if (c.bOut == c.bVisibleAfter) {
            EXPECT_FALSE(pPane->IsSliding()) << "nothing to slide";
        }
        FinishSlide(pPane);
        EXPECT_EQ(c.bVisibleAfter, pPane->IsWindowVisible() != FALSE);
        EXPECT_TRUE(pPane->IsAutoHideMode());
        EXPECT_NE(nullptr, pPane->GetAutoHideButton());
        pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_BOTTOM, nullptr, FALSE);
        Pump();
    }
}

// A pinned pane shown with the keys (as the View menu shows it) holds them
// while it is out. Esc there, or asking it away, slides it back and gives
// the keys back to the window that had them; typed keys went nowhere before.
TEST_F(AutoHideTest, EscOrHidingAPinnedPaneThatHasTheKeysGivesThemBack)
{
    enum class Away { Esc, Hide };
    struct Case {
        Away away;
        bool bEditorGone;  // the window that had the keys is gone meanwhile
    };
    const Case cases[] = {{Away::Esc, false}, {Away::Hide, false}, {Away::Esc, true}};
    UINT nID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.away == Away::Esc ? "Esc" : "hide") << (c.bEditorGone ? ", gone" : ""));
        TestPane* pEditor = AddPane(nID++, 150, 120, RGB(0, 0, 128), tw::test::kPaneStyle, "Editor");
        ASSERT_TRUE(pEditor->DockToFrameWindow(CBRS_ALIGN_LEFT));
        TestPane* pPane = PinnedPane(nID++, CBRS_ALIGN_BOTTOM, "Output");
        pEditor->SetFocus();
        Pump();
        pPane->ShowControlBar(TRUE, FALSE, TRUE);
        FinishSlide(pPane);
        ASSERT_TRUE(pPane->IsWindowVisible());
        ASSERT_EQ(pPane->GetSafeHwnd(), ::GetFocus());
        Advance(CKtvPDockingControlBar::m_nAutoHideConditionDelay + 10);
        EXPECT_TRUE(pPane->IsWindowVisible()) << "out while it has the keys";
        if (c.bEditorGone) {
            pEditor->ShowControlBar(FALSE, FALSE, FALSE);
            Pump();
        }
        if (c.away == Away::Esc) {
            input.KeyStroke(VK_ESCAPE);
            PumpFiltered();
        } else {
            pPane->SlideBackAndGiveKeysBack();
            Pump();
        }
        FinishSlide(pPane);
        EXPECT_FALSE(pPane->IsWindowVisible()) << "slid back";
        EXPECT_TRUE(pPane->IsAutoHideMode());
        const HWND hWndKeys = c.bEditorGone ? frame->GetSafeHwnd() : pEditor->GetSafeHwnd();
        EXPECT_EQ(hWndKeys, ::GetFocus()) << "the keys are back";
        pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_BOTTOM, nullptr, FALSE);
        Pump();
    }
}

// A pane that has the keys (the user clicked into it) pinned by its pin, at
// each side: the keys go to the frame's document at once, and the pane slides
// in as soon as the mouse has left it, typed keys not lost in a hidden pane.
// It stayed out over the documents, keeping the keys, until the user clicked
// elsewhere.
TEST_F(AutoHideTest, APanePinnedWhileItHasTheKeysGivesThemBackAndSlidesIn)
{
    struct Case {
        DWORD dwSide;
        bool bGroup;  // a group of two tabs, pinned by the group's pin
    };
    const Case cases[] = {{CBRS_ALIGN_LEFT, false},  {CBRS_ALIGN_RIGHT, false}, {CBRS_ALIGN_TOP, false},
                          {CBRS_ALIGN_BOTTOM, false}, {CBRS_ALIGN_LEFT, true},   {CBRS_ALIGN_BOTTOM, true}};
    UINT nID = 1;
    for (const Case& c : cases) {
        const DWORD dwSide = c.dwSide;
        SCOPED_TRACE(testing::Message() << "side " << dwSide << (c.bGroup ? ", group" : ""));
        TestPane* pPane = DockedPane(nID++, dwSide, 150, 120);
        CKtvPDockingControlBar* pPinned = pPane;
        TestPane* pOther = nullptr;
        if (c.bGroup) {
            pOther = AddPane(nID++, 150, 120);
            ASSERT_NE(nullptr, pOther->AttachToTabbedBar(pPane, KTVP_DM_MOUSE, FALSE));
            Pump();
            pPinned = pPane->GetParentTabbedBar();
            ASSERT_NE(nullptr, pPinned);
        }
        const CRect rectBody = Rect(pPane);
        Advance(1000);
        input.Click(MouseButton::Left, rectBody.CenterPoint().x, rectBody.CenterPoint().y);
        Pump();
        IdlePass();
        ASSERT_EQ(pPane->GetSafeHwnd(), ::GetFocus()) << "the pane has the keys";
        ClickCaptionButton(pPinned, KTVP_HTPIN);
        IdlePass();
        ASSERT_TRUE(pPane->IsAutoHideMode());
        EXPECT_EQ(frame->GetSafeHwnd(), ::GetFocus()) << "the keys went to the document";
        MoveAway();
        Advance(CKtvPDockingControlBar::m_nAutoHideConditionDelay + 10);
        IdlePass();
        FinishSlide(pPane);
        EXPECT_FALSE(pPane->IsWindowVisible()) << "slid in once the mouse left it";
        pPane->SetAutoHideMode(FALSE, dwSide, nullptr, FALSE);
        Pump();
        if (CKtvPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar()) {
            pTabbed->DestroyWindow();
        } else {
            pPane->DestroyWindow();
            if (pOther != nullptr) {
                pOther->DestroyWindow();
            }
        }
        Pump();
    }
}

// A pinned pane sliding back (asked away as Alt+2 asks, with the keys) and
// asked out again before the slide ends turns round where it is: it comes out
// again with the keys and stays out. It went on sliding back, hidden with the
// keys. It is counted as going back from the moment its slide back starts.
TEST_F(AutoHideTest, APaneAskedOutWhileSlidingBackTurnsRoundAndKeepsTheKeys)
{
    TestPane* pEditor = AddPane(1, 150, 120, RGB(0, 0, 128), tw::test::kPaneStyle, "Editor");
    ASSERT_TRUE(pEditor->DockToFrameWindow(CBRS_ALIGN_LEFT));
    TestPane* pPane = PinnedPane(2, CBRS_ALIGN_BOTTOM, "Output");
    pEditor->SetFocus();
    Pump();
    pPane->ShowControlBar(TRUE, FALSE, TRUE);
    FinishSlide(pPane);
    ASSERT_TRUE(pPane->IsWindowVisible());
    const CRect rectOut = Rect(pPane);

    pPane->SlideBackAndGiveKeysBack();
    EXPECT_TRUE(pPane->IsSliding());
    EXPECT_FALSE(pPane->IsNotSlidingOut()) << "on its way back";
    // A few steps back (a step a timer tick), not all of them.
    for (int nSteps = 0, i = 0; i < 100 && nSteps < 3; i++) {
        const CRect rectBefore = Rect(pPane);
        Advance(1);
        nSteps += Rect(pPane) != rectBefore ? 1 : 0;
    }
    ASSERT_TRUE(pPane->IsSliding());
    ASSERT_TRUE(pPane->IsWindowVisible());
    const CRect rectTurning = Rect(pPane);
    ASSERT_GT(rectTurning.top, rectOut.top) << "part of the way back";

    pPane->ShowControlBar(TRUE, FALSE, TRUE);
    for (int i = 0; i < 100 && pPane->IsSliding() && Rect(pPane) == rectTurning; i++) {
        Advance(1);
    }
    EXPECT_LT(Rect(pPane).top, rectTurning.top) << "it turns round where it is";
    FinishSlide(pPane);
    EXPECT_TRUE(pPane->IsWindowVisible());
    EXPECT_EQ(tw::test::RectText(rectOut), tw::test::RectText(Rect(pPane)));
    EXPECT_EQ(pPane->GetSafeHwnd(), ::GetFocus());
    Advance(CKtvPDockingControlBar::m_nAutoHideConditionDelay + 10);
    FinishSlide(pPane);
    EXPECT_TRUE(pPane->IsWindowVisible()) << "out while it has the keys";
}

// A group of three tabs pinned: closing one pane slid out, each in turn,
// takes only its button off the strip; the two left stay pinned as a group
// of their own, which an unpin of the whole strip brings back as tabs of the
// group, the closed pane a hidden tab of it. The close unpinned all three.
TEST_F(AutoHideTest, ClosingAPaneOfAPinnedGroupLeavesTheOthersPinnedAsAGroup)
{
    for (int closed = 0; closed < 3; closed++) {
        SCOPED_TRACE(closed);
        TestPane* panes[3] = {};
        PinGroupOfThreeAndSlideOut(closed, panes);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(panes[closed]->IsWindowVisible());
        ClickCaptionButton(panes[closed], KTVP_HTCLOSE_BAR);
        Pump();
        EXPECT_FALSE(panes[closed]->IsAutoHideMode());
        EXPECT_FALSE(panes[closed]->IsWindowVisible());
        std::vector<int> flags;
        for (int i = 0; i < 3; i++) {
            if (i == closed) {
                continue;
            }
            ASSERT_TRUE(panes[i]->IsAutoHideMode()) << "pane " << i << " still pinned";
            CKtvPAutoHideToolBar* pToolBar = panes[i]->GetAutoHideToolBar();
            ASSERT_NE(nullptr, pToolBar);
            flags.push_back(pToolBar->IsFirstInGroup() * 2 + pToolBar->IsLastInGroup());
        }
        EXPECT_EQ((std::vector<int>{2, 1}), flags) << "the first and the last of one group";
        CKtvPAutoHideDockBar* pStrip = Strip(CBRS_ALIGN_LEFT);
        ASSERT_NE(nullptr, pStrip);
        EXPECT_EQ(2, pStrip->GetControlBarList().GetCount());

        pStrip->UnSetAutoHideMode(nullptr);
        Pump();
        CKtvPBaseTabbedBar* pBack = panes[0]->GetParentTabbedBar();
        ASSERT_NE(nullptr, pBack);
        for (TestPane* pPane : panes) {
            EXPECT_FALSE(pPane->IsAutoHideMode());
            EXPECT_EQ(pBack, pPane->GetParentTabbedBar());
        }
        EXPECT_EQ(2, pBack->GetVisibleTabsNum()) << "the closed pane a hidden tab";
        EXPECT_EQ(0, pStrip->GetControlBarList().GetCount());
    }
}

// Each pane of a pinned group of three closed and shown again by
// RejoinPinnedGroup: it is pinned with the others, its button at its place
// among theirs, the three one group on the strip. It came back docked.
TEST_F(AutoHideTest, APaneClosedOutOfAPinnedGroupRejoinsItAtItsPlace)
{
    for (int closed = 0; closed < 3; closed++) {
        SCOPED_TRACE(closed);
        TestPane* panes[3] = {};
        PinGroupOfThreeAndSlideOut(closed, panes);
        if (HasFatalFailure()) {
            return;
        }
        ClickCaptionButton(panes[closed], KTVP_HTCLOSE_BAR);
        Pump();
        ASSERT_FALSE(panes[closed]->IsAutoHideMode());

        ASSERT_TRUE(panes[closed]->RejoinPinnedGroup());
        Pump();
        EXPECT_FALSE(panes[closed]->IsWindowVisible()) << "behind its button";
        CKtvPDockBarRow* pRow = panes[0]->GetAutoHideToolBar() != nullptr
                                    ? panes[0]->GetAutoHideToolBar()->GetDockBarRow()
                                    : nullptr;
        ASSERT_NE(nullptr, pRow);
        std::vector<int> order, flags;
        for (POSITION pos = pRow->GetControlBarList().GetHeadPosition(); pos != nullptr;) {
            auto* pToolBar = dynamic_cast<CKtvPAutoHideToolBar*>(pRow->GetControlBarList().GetNext(pos));
            ASSERT_NE(nullptr, pToolBar);
            // The strip keeps the groups of the rounds before.
            for (int i = 0; i < 3; i++) {
                if (pToolBar == panes[i]->GetAutoHideToolBar()) {
                    order.push_back(i);
                    flags.push_back(pToolBar->IsFirstInGroup() * 2 + pToolBar->IsLastInGroup());
                }
            }
        }
        EXPECT_EQ((std::vector<int>{0, 1, 2}), order) << "the buttons in the tabs' order";
        EXPECT_EQ((std::vector<int>{2, 0, 1}), flags) << "one group";
    }
}

// A pinned group whose panes were slid out in turn, the one behind last,
// unpinned: the tab that was in front at the pin is in front again. The pane
// slid out last came back in front.
TEST_F(AutoHideTest, AnUnpinnedGroupBringsBackTheTabThatWasInFront)
{
    TestPane* panes[3] = {};
    for (int i = 0; i < 3; i++) {
        panes[i] = AddPane(UINT(i + 1), 150, 120, RGB(0, 128, 0), tw::test::kPaneStyle, "Tab");
    }
    ASSERT_TRUE(panes[0]->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    for (int i : {1, 2}) {
        ASSERT_NE(nullptr, panes[i]->AttachToTabbedBar(panes[0], KTVP_DM_MOUSE, i == 1));
    }
    Pump();
    CKtvPBaseTabbedBar* pTabbed = panes[0]->GetParentTabbedBar();
    ASSERT_NE(nullptr, pTabbed);
    ASSERT_EQ(panes[1], pTabbed->GetUnderlinedWindow()->GetActiveWnd());
    ClickCaptionButton(pTabbed, KTVP_HTPIN);
    frame->SetFocus();
    MoveAway();
    FinishSlide(panes[1]);
    for (int i : {2, 0}) {
        SlideOut(panes[i]);
        ASSERT_TRUE(panes[i]->IsWindowVisible());
    }
    ClickPin(panes[0]);
    Pump();
    CKtvPBaseTabbedBar* pBack = panes[0]->GetParentTabbedBar();
    ASSERT_NE(nullptr, pBack);
    EXPECT_EQ(3, pBack->GetVisibleTabsNum());
    EXPECT_EQ(panes[1], pBack->GetUnderlinedWindow()->GetActiveWnd());
}

}  // namespace

namespace {

// A group floated, then docked beside another pane of a side, pinned and
// unpinned again round after round: it comes back beside that pane at its
// size, and the side's row keeps its depth, as when it was docked there
// straight from another side.
TEST_F(AutoHideTest, AFloatedGroupDockedBesideAnotherComesBackAtItsSizeRoundAfterRound)
{
    struct Beside {
        const char* name;
        DWORD dwSide;     // the side of the pane it docks beside
        DWORD dwBeside;   // where it goes beside that pane
        bool bFloatFirst; // floated before docking beside, as a user's drag does
    };
    const Beside cases[] = {
        {"bottom, floated", CBRS_ALIGN_BOTTOM, CBRS_ALIGN_RIGHT, true},
        {"bottom, straight", CBRS_ALIGN_BOTTOM, CBRS_ALIGN_RIGHT, false},
        {"top, floated", CBRS_ALIGN_TOP, CBRS_ALIGN_LEFT, true},
        {"left, floated", CBRS_ALIGN_LEFT, CBRS_ALIGN_BOTTOM, true},
        {"right, floated", CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM, true},
    };
    UINT nID = 1;
    for (const Beside& c : cases) {
        SCOPED_TRACE(c.name);
        TestPane* pOutput = AddPane(nID++, 160, 110, RGB(0, 0, 255), tw::test::kPaneStyle, "Output");
        ASSERT_TRUE(pOutput->DockToFrameWindow(c.dwSide));
        TestPane* tabs[2] = {};
        for (TestPane*& pTab : tabs) {
            pTab = AddPane(nID++, 150, 120, RGB(0, 128, 0), tw::test::kPaneStyle, "Object");
        }
        const DWORD dwOther = (c.dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT;
        ASSERT_TRUE(tabs[0]->DockToFrameWindow(dwOther));
        ASSERT_NE(nullptr, tabs[1]->AttachToTabbedBar(tabs[0], KTVP_DM_MOUSE, FALSE));
        Pump();
        CKtvPBaseTabbedBar* pGroup = tabs[0]->GetParentTabbedBar();
        ASSERT_NE(nullptr, pGroup);
        // Dragged by its caption (the floating frame's when floated) to the
        // target's edge on the side it goes to.
        CPoint ptFrom = CaptionPoint(pGroup);
        if (c.bFloatFirst) {
            DoubleClickAt(ptFrom);
            CKtvPMiniFrameWnd* pFloating = pGroup->GetParentMiniFrame(TRUE);
            ASSERT_NE(nullptr, pFloating);
            CRect rectClient;
            pFloating->GetClientRect(rectClient);
            pFloating->ClientToScreen(rectClient);
            ptFrom = CPoint(rectClient.left + 20, (Rect(pFloating).top + rectClient.top) / 2);
        }
        const CRect rectTarget = Rect(pOutput);
        const CPoint ptTo = c.dwBeside == CBRS_ALIGN_RIGHT  ? CPoint(rectTarget.right - 3, rectTarget.CenterPoint().y)
                            : c.dwBeside == CBRS_ALIGN_LEFT ? CPoint(rectTarget.left + 3, rectTarget.CenterPoint().y)
                            : c.dwBeside == CBRS_ALIGN_TOP  ? CPoint(rectTarget.CenterPoint().x, rectTarget.top + 30)
                                                            : CPoint(rectTarget.CenterPoint().x, rectTarget.bottom - 3);
        Drag(ptFrom, {CPoint(20, 20), ptTo - ptFrom - CPoint(21, 21), CPoint(1, 1)});
        pGroup = tabs[0]->GetParentTabbedBar();
        ASSERT_NE(nullptr, pGroup);
        ASSERT_FALSE(pGroup->IsFloating());
        BOOL bLeft = FALSE;
        ASSERT_NE(nullptr, pOutput->GetDefaultSlider());
        ASSERT_NE(nullptr, pOutput->GetDefaultSlider()->FindContainer(pGroup, bLeft)) << "docked beside Output";
        frame->SetFocus();
        const CRect rectGroup = ClientRectOf(pGroup);
        const CRect rectOutput = ClientRectOf(pOutput);
        for (int round = 1; round <= 3; round++) {
            SCOPED_TRACE("round " + std::to_string(round));
            ClickCaptionButton(tabs[0]->GetParentTabbedBar(), KTVP_HTPIN);
            ASSERT_TRUE(tabs[0]->IsAutoHideMode());
            frame->SetFocus();
            MoveAway();
            for (TestPane* pTab : tabs) {
                FinishSlide(pTab);
            }
            SlideOut(tabs[0]);
            ASSERT_TRUE(tabs[0]->IsWindowVisible());
            ClickPin(tabs[0]);
            ASSERT_FALSE(tabs[0]->IsAutoHideMode());
            Pump();
            frame->SetFocus();
            ASSERT_NE(nullptr, tabs[0]->GetParentTabbedBar());
            EXPECT_EQ(tw::test::RectText(rectGroup), tw::test::RectText(ClientRectOf(tabs[0]->GetParentTabbedBar())));
            EXPECT_EQ(tw::test::RectText(rectOutput), tw::test::RectText(ClientRectOf(pOutput)));
        }
        tabs[0]->GetParentTabbedBar()->DestroyWindow();
        pOutput->DestroyWindow();
        Pump();
    }
}

// Ctrl and the pin of a pane in the inner one of two columns at a side pin
// that column's panes: the frame's room the column leaves, which the frame fills
// only when its background is erased, is drawn afresh, so the screen equals a
// fresh paint of every window. The pane went on showing there (drawing was
// off while it left, and the room was drawn again without its background)
// until something drew the frame whole again.
struct InnerColumnPin {
    const char* name;
    DWORD dwSide;
};

class AutoHideInnerColumnTest : public AutoHideTest, public ::testing::WithParamInterface<InnerColumnPin> {};

TEST_P(AutoHideInnerColumnTest, PinningAnInnerColumnWithCtrlLeavesNothingOfItBehind)
{
    const InnerColumnPin& c = GetParam();
    TestPane* pFirst = AddPane(1, 120, 90, RGB(0, 128, 0), tw::test::kPaneStyle, "First");
    TestPane* pSecond = AddPane(2, 120, 90, RGB(0, 0, 160), tw::test::kPaneStyle, "Second");
    for (TestPane* pPane : {pFirst, pSecond}) {
        ASSERT_TRUE(pPane->DockToFrameWindow(c.dwSide));
        pPane->EnableAutoHideAll(TRUE);
    }
    Pump();
    // The one nearer the frame's middle: the strip's slide leaves its place.
    CRect rectClient;
    frame->GetClientRect(rectClient);
    frame->ClientToScreen(rectClient);
    const CPoint ptMiddle = rectClient.CenterPoint();
    auto distance = [&ptMiddle](TestPane* pPane) {
        const CPoint pt = Rect(pPane).CenterPoint();
        return std::abs(pt.x - ptMiddle.x) + std::abs(pt.y - ptMiddle.y);
    };
    TestPane* pInner = distance(pFirst) < distance(pSecond) ? pFirst : pSecond;
    const tw::user::PaintCheckResult before = tw::user::CheckScreenAgainstFreshPaint();
    ASSERT_TRUE(before.checked);
    ASSERT_TRUE(before.faults.empty()) << before.faults.front();

    input.KeyDown(VK_CONTROL);
    ClickPin(pInner);
    input.KeyUp(VK_CONTROL);
    Pump();
    ASSERT_TRUE(pInner->IsAutoHideMode());
    const tw::user::PaintCheckResult after = tw::user::CheckScreenAgainstFreshPaint();
    ASSERT_TRUE(after.checked);
    EXPECT_TRUE(after.faults.empty()) << after.faults.front();
}

INSTANTIATE_TEST_SUITE_P(Sides, AutoHideInnerColumnTest,
                         ::testing::Values(InnerColumnPin{"Left", CBRS_ALIGN_LEFT},
                                           InnerColumnPin{"Right", CBRS_ALIGN_RIGHT},
                                           InnerColumnPin{"Top", CBRS_ALIGN_TOP},
                                           InnerColumnPin{"Bottom", CBRS_ALIGN_BOTTOM}),
                         [](const ::testing::TestParamInfo<InnerColumnPin>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
