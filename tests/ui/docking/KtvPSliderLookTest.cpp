// Sliders made while the program runs are drawn in the look it runs in, also
// after something has read the system colours again (a completion list made
// in an editor does): a pane docked beside another or at a new side, floated
// and docked back, pinned and unpinned, each in the three looks, its new
// slider on the screen in the colour the sliders made at the start have.
#include <gtest/gtest.h>

#include <tuple>
#include <string>

#include "platform/display/Display.h"
#include "platform/win32/gdi/uxtheme.h"
#include "tests/ui/docking/DockingPaneTest.h"
#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPBarContainerManager.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPSlider.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"
#include "ui/frames/KtvPVisualManager2003.h"
#include "ui/frames/KtvPVisualManagerXP.h"

namespace {

using tw::test::DockingPaneTest;
using tw::test::TestPane;

COLORREF SliderLookColour(CPoint pt) { return tw::display::Display::Instance().GetScreen().PixelColor(pt.x, pt.y); }

struct SliderLook {
    const char* name;
    CRuntimeClass* pLook;
};

class SliderLookTest : public DockingPaneTest {
protected:
    // The desktop's visual style on, as the program's desktop has it: the
    // gradient look is blue then.
    void SetUp() override
    {
        DockingPaneTest::SetUp();
        tw::gdi::SetVisualStyles(true);
        ASSERT_TRUE(manager->EnableAutoHideBars(CBRS_ALIGN_ANY));
    }

    void TearDown() override
    {
        DockingPaneTest::TearDown();
        tw::gdi::SetVisualStyles(false);
        CKtvPVisualManager::SetDefaultManager(RUNTIME_CLASS(CKtvPVisualManager));
        CKtvPVisualManager::m_pRTIDefault = nullptr;
        delete CKtvPVisualManager::m_pVisManager;
        CKtvPVisualManager::m_pVisManager = nullptr;
        globalData.UpdateSysColors();
    }

    void RedrawAll()
    {
        Pump();
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        Pump();
    }

    COLORREF SliderColour(const CKtvPSlider* pSlider) { return SliderLookColour(Rect(pSlider).CenterPoint()); }

    // The slider between the left pane and the one docked below it.
    static CKtvPSlider* InnerSlider(TestPane* pLeft)
    {
        BOOL bLeft = FALSE;
        CKtvPBarContainer* pContainer = pLeft->GetDefaultSlider()->FindContainer(pLeft, bLeft);
        return pContainer != nullptr ? pContainer->m_pSlider : nullptr;
    }
};

enum class SliderRoad { DockedBelow, DockedAtNewSide, FloatedAndDockedBack, PinnedAndUnpinned };

const SliderLook kSliderLooks[] = {
    {"Classic", RUNTIME_CLASS(CKtvPVisualManager)},
    {"Flat", RUNTIME_CLASS(CKtvPVisualManagerXP)},
    {"Gradient", RUNTIME_CLASS(CKtvPVisualManager2003)},
};

const struct {
    const char* name;
    SliderRoad road;
} kSliderRoads[] = {
    {"DockedBelowAnotherPane", SliderRoad::DockedBelow},
    {"DockedAtANewSide", SliderRoad::DockedAtNewSide},
    {"FloatedAndDockedBack", SliderRoad::FloatedAndDockedBack},
    {"PinnedAndUnpinned", SliderRoad::PinnedAndUnpinned},
};

class SliderLookRoadTest : public SliderLookTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    // Moves the left pane (or docks another) so; the slider that made.
    CKtvPSlider* Take(SliderRoad road, TestPane* pLeft)
    {
        switch (road) {
        case SliderRoad::DockedBelow: {
            TestPane* pBelow = AddPane(12, 200, 150, RGB(60, 160, 60));
            EXPECT_TRUE(pBelow->DockNextToBar(pLeft, CBRS_ALIGN_BOTTOM, nullptr));
            Pump();
            return InnerSlider(pLeft);
        }
        case SliderRoad::DockedAtNewSide: {
            TestPane* pRight = AddPane(13, 150, 150, RGB(60, 90, 200));
            EXPECT_TRUE(pRight->DockToFrameWindow(CBRS_ALIGN_RIGHT));
            Pump();
            return pRight->GetDefaultSlider();
        }
        case SliderRoad::FloatedAndDockedBack: {
            DoubleClickAt(CaptionPoint(pLeft));
            CKtvPMiniFrameWnd* pMiniFrame = pLeft->GetParentMiniFrame();
            EXPECT_NE(nullptr, pMiniFrame) << "floated by a double click on its caption";
            if (pMiniFrame == nullptr)
                return nullptr;
            DoubleClickAt(FrameCaptionPoint(pMiniFrame));
            EXPECT_EQ(nullptr, pLeft->GetParentMiniFrame()) << "docked back by one on its frame's caption";
            return pLeft->GetDefaultSlider();
        }
        case SliderRoad::PinnedAndUnpinned:
            EXPECT_NE(nullptr, pLeft->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
            Pump();
            pLeft->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
            Pump();
            return pLeft->GetDefaultSlider();
        }
        return nullptr;
    }
};

TEST_P(SliderLookRoadTest, ASliderMadeDuringTheRunIsDrawnInTheLook)
{
    const SliderLook& look = kSliderLooks[std::get<0>(GetParam())];
    CKtvPVisualManager::SetDefaultManager(look.pLook);
    CKtvPVisualManager::GetInstance();
    TestPane* pLeft = DockedPane(11, CBRS_ALIGN_LEFT, 200, 100, RGB(200, 60, 60));
    TestPane* pBottom = DockedPane(14, CBRS_ALIGN_BOTTOM, 100, 110, RGB(220, 200, 60));
    RedrawAll();
    const COLORREF clrLook = SliderColour(pBottom->GetDefaultSlider());
    // Read again during the run, as a completion list made in an editor does.
    globalData.UpdateSysColors();

    CKtvPSlider* pSlider = Take(kSliderRoads[std::get<1>(GetParam())].road, pLeft);
    ASSERT_NE(nullptr, pSlider);
    RedrawAll();
    EXPECT_EQ(clrLook, SliderColour(pSlider)) << "the new slider";
    EXPECT_EQ(clrLook, SliderColour(pBottom->GetDefaultSlider())) << "the slider made at the start";
}

INSTANTIATE_TEST_SUITE_P(LooksAndRoads, SliderLookRoadTest,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Range(0, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(kSliderLooks[std::get<0>(info.param)].name) +
                                    kSliderRoads[std::get<1>(info.param)].name;
                         });

}  // namespace
