// Toolbars docked in a library frame: the frame finds every docked bar by its
// id (so View/Toolbar toggles them), its rows keep their height while the
// frame is resized, and Escape during a toolbar's drag puts every bar back.
#include <sstream>
#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tests/support/ui/KtvControlTest.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPMDIFrameWnd.h"

namespace {

constexpr UINT kFirstBar = ID_VIEW_TOOLBAR;
constexpr UINT kSecondBar = kFirstBar + 1;
constexpr UINT kThirdBar = kFirstBar + 2;

class KtvPFrameDockedBarsTest : public tw::test::KtvControlTest {
protected:
    void SetUp() override
    {
        KtvControlTest::SetUp();
        KtvPrepareUiTest();
        frame = new CKtvPMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 740, 540)));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        for (UINT i = 0; i < 3; i++) {
            CKtvPToolBar& bar = bars[i];
            ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT,
                                     WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS,
                                     CRect(1, 1, 1, 1), kFirstBar + i));
            const UINT ids[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE};
            ASSERT_TRUE(bar.SetButtons(ids, 3));
            bar.SetControlBarStyle(bar.GetControlBarStyle() | KTVP_CBRS_FLOAT);
            bar.EnableDocking(CBRS_ALIGN_ANY);
        }
        Pump();
    }
    void TearDown() override
    {
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        tw::test::DestroyTopLevelWindows();
        KtvControlTest::TearDown();
    }

    CKtvPMDIFrameWnd* frame = nullptr;
    CKtvPToolBar bars[3];
};

TEST_F(KtvPFrameDockedBarsTest, BarsDockedLeftOfAnotherAreFoundAndToggledByTheirIds)
{
    frame->DockControlBar(&bars[2]);
    ASSERT_TRUE(frame->DockControlBarLeftOf(&bars[1], &bars[2]));
    ASSERT_TRUE(frame->DockControlBarLeftOf(&bars[0], &bars[1]));
    frame->RecalcLayout();
    Pump();

    for (UINT i = 0; i < 3; i++)
        EXPECT_EQ(frame->GetControlBar(kFirstBar + i), &bars[i]) << "bar " << i;
    EXPECT_EQ(bars[0].GetDockBarRow(), bars[2].GetDockBarRow()) << "one row";

    // The framework's View command of a bar hides it and shows it again.
    frame->SendMessage(WM_COMMAND, kFirstBar);
    Pump();
    EXPECT_FALSE(bars[0].IsVisible());
    frame->SendMessage(WM_COMMAND, kFirstBar);
    Pump();
    EXPECT_TRUE(bars[0].IsVisible());
}

TEST_F(KtvPFrameDockedBarsTest, ResizingTheFrameKeepsTheHeightOfItsToolbarRows)
{
    frame->DockControlBar(&bars[0]);
    frame->DockControlBar(&bars[1]);
    frame->RecalcLayout();
    Pump();
    CKtvPDockBarRow* pRow = bars[0].GetDockBarRow();
    ASSERT_NE(pRow, nullptr);
    const int nHeight = pRow->GetRowHeight();
    CRect rectBar;
    bars[0].GetWindowRect(rectBar);

    const CSize sizes[] = {{600, 400}, {800, 600}, {500, 450}, {700, 500}, {900, 700}};
    for (const CSize& size : sizes) {
        frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
        ASSERT_EQ(bars[0].GetDockBarRow(), pRow);
        EXPECT_EQ(pRow->GetRowHeight(), nHeight) << size.cx << "x" << size.cy;
        CRect rectNow;
        bars[0].GetWindowRect(rectNow);
        EXPECT_EQ(rectNow.Height(), rectBar.Height()) << size.cx << "x" << size.cy;
    }
}

// Where each toolbar lies: docked, its dock bar, its row's index there and its
// window; floating, its floating frame's window; and each dock bar's window.
std::string BarPlaces(CKtvPMDIFrameWnd* pFrame, CKtvPToolBar* pBars, int nBars)
{
    std::ostringstream out;
    auto rect = [&out](const CRect& r) { out << r.left << "," << r.top << " " << r.Width() << "x" << r.Height(); };
    for (int i = 0; i < nBars; i++) {
        CKtvPToolBar& bar = pBars[i];
        CRect rectWindow;
        out << "bar " << i << ": ";
        if (CKtvPMiniFrameWnd* pMiniFrame = bar.GetParentMiniFrame(TRUE)) {
            pMiniFrame->GetWindowRect(rectWindow);
            out << "floating ";
        } else {
            bar.GetWindowRect(rectWindow);
            CKtvPDockBar* pDockBar = bar.GetParentDockBar();
            out << "docked " << (pDockBar != nullptr ? pDockBar->GetDockBarID() : 0) << " row "
                << (pDockBar != nullptr ? pDockBar->FindRowIndex(bar.GetDockBarRow()) : -1) << " ";
        }
        rect(rectWindow);
        out << "\n";
    }
    for (const UINT nId : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_RIGHT}) {
        if (CWnd* pDockBar = pFrame->GetDlgItem(nId)) {
            CRect rectWindow;
            pDockBar->GetWindowRect(rectWindow);
            out << "dock bar " << nId << ": ";
            rect(rectWindow);
            out << "\n";
        }
    }
    return out.str();
}

// A toolbar dragged with the button held, the layout changing live as it
// goes, then Escape with the button still down.
struct EscapedBarDrag {
    const char* name;
    int bar;                     // the toolbar dragged
    bool floated;                // floated by a drag first: this one takes it by its caption
    std::vector<CPoint> steps;   // the pointer's way, from where it pressed
    const char* shows;           // a place the drag has changed while held
};

class KtvPFrameToolbarEscapeTest : public KtvPFrameDockedBarsTest,
                                   public ::testing::WithParamInterface<EscapedBarDrag> {
protected:
    // Pressed at pt and moved through the offsets from it, the button kept down.
    void Hold(CPoint pt, const std::vector<CPoint>& steps)
    {
        tw::ProcessClock::Advance(1000);
        input.MouseMove(pt.x, pt.y);
        PumpFiltered();
        input.ButtonDown(tw::display::MouseButton::Left, pt.x, pt.y);
        PumpFiltered();
        for (const CPoint& step : steps) {
            input.MouseMove(pt.x + step.x, pt.y + step.y);
            PumpFiltered();
        }
        // A moment's rest at the end, long enough for a floating toolbar
        // held over a dock bar to dock there.
        tw::ProcessClock::Advance(500);
        PumpFiltered();
    }
    void Release()
    {
        POINT pt{};
        ::GetCursorPos(&pt);
        input.ButtonUp(tw::display::MouseButton::Left, pt.x, pt.y);
        PumpFiltered();
    }
    static CPoint Gripper(CKtvPToolBar& bar)
    {
        CRect rectBar;
        bar.GetWindowRect(rectBar);
        return CPoint(rectBar.left + 3, rectBar.CenterPoint().y);
    }
    std::string Places() { return BarPlaces(frame, bars, 3); }
};

// Escape puts every toolbar back where it was before the drag: the dragged one
// in its row at its place, or floating where it floated, and the ones it
// pushed or whose row it joined or left; the mouse is free, and the release
// that follows changes nothing.
TEST_P(KtvPFrameToolbarEscapeTest, PutsEveryToolbarBackAsItWas)
{
    const EscapedBarDrag& drag = GetParam();
    // The first row holds the first two bars, the second the third.
    frame->DockControlBar(&bars[1]);
    ASSERT_TRUE(frame->DockControlBarLeftOf(&bars[0], &bars[1]));
    frame->DockControlBar(&bars[2]);
    frame->RecalcLayout();
    PumpFiltered();
    ASSERT_EQ(bars[0].GetDockBarRow(), bars[1].GetDockBarRow());
    ASSERT_NE(bars[0].GetDockBarRow(), bars[2].GetDockBarRow());
    CKtvPToolBar& bar = bars[drag.bar];
    CPoint ptPress = Gripper(bar);
    if (drag.floated) {
        Hold(ptPress, {{0, 40}, {0, 80}, {20, 160}, {40, 240}});
        Release();
        CKtvPMiniFrameWnd* pMiniFrame = bar.GetParentMiniFrame(TRUE);
        ASSERT_NE(pMiniFrame, nullptr) << Places();
        CRect rectFrame;
        pMiniFrame->GetWindowRect(rectFrame);
        ptPress = CPoint(rectFrame.left + 30, rectFrame.top + pMiniFrame->GetCaptionHeight() / 2 + 1);
    }
    const std::string before = Places();

    Hold(ptPress, drag.steps);
    const std::string held = Places();
    EXPECT_NE(before, held) << "the drag moved the bars";
    EXPECT_NE(held.find(drag.shows), std::string::npos) << "held:\n" << held << "before:\n" << before;
    KeyFiltered(VK_ESCAPE);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(before, Places()) << "held:\n" << held;
    Release();
    EXPECT_EQ(before, Places()) << "after the release";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, KtvPFrameToolbarEscapeTest,
    ::testing::Values(
        EscapedBarDrag{"AlongItsRowPastItsNeighbour", 0, false,
                       {{20, 0}, {60, 0}, {100, 0}, {140, 0}}, "bar 1: docked 59419 row 0 44,63"},
        EscapedBarDrag{"IntoTheNextRow", 0, false, {{10, 10}, {20, 20}, {30, 28}}, "bar 0: docked 59419 row 1"},
        EscapedBarDrag{"OffItsSharedRowIntoOneOfItsOwn", 1, false, {{0, -10}, {0, -20}}, "bar 2: docked 59419 row 2"},
        EscapedBarDrag{"AloneInItsRowIntoAnother", 2, false,
                       {{0, -10}, {0, -20}, {0, -28}}, "bar 2: docked 59419 row 0"},
        EscapedBarDrag{"ToAnotherSide", 0, false,
                       {{0, 20}, {0, 40}, {0, 80}, {0, 150}, {-2, 200}, {-4, 200}}, "bar 0: docked 59420"},
        EscapedBarDrag{"OffIntoAFloatingFrame", 1, false, {{0, 30}, {0, 60}, {20, 120}, {40, 200}}, "bar 1: floating"},
        EscapedBarDrag{"FloatingBackIntoARow", 1, true, {{0, -100}, {0, -200}, {0, -230}}, "bar 1: docked 59419"},
        EscapedBarDrag{"FloatingElsewhere", 1, true, {{40, 20}, {80, 40}, {120, 60}}, "bar 1: floating"}),
    [](const ::testing::TestParamInfo<EscapedBarDrag>& info) { return std::string(info.param.name); });

} // namespace
