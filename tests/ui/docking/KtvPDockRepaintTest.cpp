// What moving bars leaves on the screen: after a toolbar leaves its row, the
// bars that close up and the row they leave are drawn afresh, and a menu torn
// off into a floating toolbar leaves no pressed button behind, so the screen
// equals a full repaint of the window tree.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/user/PaintSelfCheck.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "tests/ui/docking/DockingPaneTest.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockBarRow.h"

namespace {

using tw::test::ColouredBar;

class DockRepaintTest : public tw::test::DockFrameTest {
protected:
    ColouredBar* AddColouredBar(UINT nID, int nLength, COLORREF clr)
    {
        auto* pBar = new ColouredBar(nLength, 24, clr);
        EXPECT_TRUE(pBar->CreateBar(frame, nID));
        return pBar;
    }

    static std::string Faults()
    {
        const tw::user::PaintCheckResult result = tw::user::CheckScreenAgainstFreshPaint();
        std::string text = result.checked ? "" : "not checked\n";
        for (const std::string& fault : result.faults)
            text += fault + "\n";
        return text;
    }
};

TEST_F(DockRepaintTest, ABarFloatedOutOfItsRowLeavesNoCopyBehind)
{
    ColouredBar* pFirst = AddColouredBar(1, 150, RGB(255, 0, 0));
    ColouredBar* pSecond = AddColouredBar(2, 150, RGB(0, 160, 0));
    ColouredBar* pThird = AddColouredBar(3, 150, RGB(0, 0, 255));
    DockAt(pFirst, AFX_IDW_DOCKBAR_TOP, 0, 0);
    DockAt(pSecond, AFX_IDW_DOCKBAR_TOP, 150, 0);
    DockAt(pThird, AFX_IDW_DOCKBAR_TOP, 300, 0);
    Pump();
    ASSERT_EQ(pFirst->GetParentDockBar(), pThird->GetParentDockBar());
    ASSERT_EQ("", Faults());

    CRect rectFloat;
    pSecond->GetWindowRect(rectFloat);
    rectFloat.OffsetRect(0, 200);
    ASSERT_TRUE(pSecond->FloatControlBar(rectFloat, KTVP_DM_DBL_CLICK, TRUE));
    Pump();
    EXPECT_TRUE(pSecond->IsFloating());
    EXPECT_EQ("", Faults());
}

// The button a torn-off popup hung from is drawn again, its pressed frame
// just outside it too, when the new floating toolbar starts to follow the mouse.
TEST_F(DockRepaintTest, TheTearOffMoveLoopRedrawsThePopupsButton)
{
    ColouredBar* pParentBar = AddColouredBar(1, 200, RGB(255, 0, 0));
    DockAt(pParentBar, AFX_IDW_DOCKBAR_TOP, 0, 0);
    ColouredBar* pTorn = AddColouredBar(2, 100, RGB(0, 0, 255));
    DockAt(pTorn, AFX_IDW_DOCKBAR_TOP, 300, 0);
    ASSERT_TRUE(pTorn->FloatControlBar(CRect(300, 250, 400, 290), KTVP_DM_DBL_CLICK, TRUE));
    Pump();
    CKtvPMiniFrameWnd* pFrame = pTorn->GetParentMiniFrame();
    ASSERT_NE(nullptr, pFrame);

    CKtvPToolbarMenuButton button;
    button.m_rect = CRect(40, 4, 80, 20);
    button.m_pWndParent = pParentBar;
    CKtvPPopupMenu popup;
    popup.m_pParentButton = &button;
    {
        // Drawn pressed, with its frame, while the popup was open.
        CRect rectPressed = button.m_rect;
        rectPressed.InflateRect(3, 3);
        HDC hdc = ::GetDC(pParentBar->GetSafeHwnd());
        HBRUSH brush = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(hdc, rectPressed, brush);
        ::DeleteObject(brush);
        ::ReleaseDC(pParentBar->GetSafeHwnd(), hdc);
    }
    ASSERT_NE("", Faults());

    // The button comes up at once: the move ends where it started.
    pTorn->PostMessage(WM_LBUTTONUP);
    EXPECT_TRUE(pFrame->MoveLoop(&popup));
    EXPECT_EQ("", Faults());
}

}  // namespace
