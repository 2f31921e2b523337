// What moving bars leaves on the screen: after a toolbar leaves its row, the
// bars that close up and the row they leave are drawn afresh, so the screen
// equals a full repaint of the window tree.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/user/PaintSelfCheck.h"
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

}  // namespace
