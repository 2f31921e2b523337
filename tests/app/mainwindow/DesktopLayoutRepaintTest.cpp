// The docked panes laid out anew beside a query window that shows a result
// (a group pinned and unpinned): every window is drawn whole at its new
// place, and the result's grid comes back as it was, on the real program's
// main window on an X desktop (see the harness), in the three looks.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

struct LaidOutAnew {
    const char* name;
    std::vector<std::string> arranged;  // the layout made first
    std::vector<std::string> moved;     // what lays the panes out anew
    const char* screen = nullptr;       // the X screen's size, when not the usual one
    // A point of the result grid's right-most column, where the layout ends as
    // it began: the grid as wide there after as before; none when -1.
    int gridEdgeX = -1, gridEdgeY = -1;
};

class DesktopLayoutRepaintTest : public DesktopMadeHomeTest, public ::testing::WithParamInterface<LaidOutAnew> {
protected:
    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopMadeHomeTest::TearDown();
    }
};

// A result of three columns in the query window: the grid's sunken edge
// runs down its right side.
const std::vector<std::string> kThreeColumnResult = {
    "click 640 300",
    "clip select 1 as alpha, 2 as beta, 3 as gamma",
    "key ctrl+v",
    "key F5",
    "some query status: Query batch completed | Results Grid #1",
};

// The screen after the new layout equals a fresh paint of every window, and
// the grid, laid out again as the query window shrank and grew, reaches the
// right edge it reached when it was made: it stopped a column short, and
// the form's grey showed there until the query ran again.
TEST_P(DesktopLayoutRepaintTest, EveryWindowIsDrawnWholeAfterThePanesAreLaidOutAnew)
{
    const LaidOutAnew& layout = GetParam();
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        SCOPED_TRACE(look ? look : "classic");
        if (layout.screen != nullptr)
            ::setenv("TW_XVFB_SCREEN", layout.screen, 1);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn,
                                          kThreeColumnResult,
                                          layout.arranged,
                                          {"click 640 300", "shot arranged.xwd"},
                                          layout.moved,
                                          {"click 640 300", "shot moved.xwd"},
                                          kCloseUnsaved}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        if (layout.gridEdgeX >= 0) {
            const DesktopShot before = DesktopShot::Read(folder / "arranged.xwd");
            const DesktopShot after = DesktopShot::Read(folder / "moved.xwd");
            ASSERT_EQ(before.width, after.width);
            ASSERT_GT(before.width, layout.gridEdgeX);
            ASSERT_GT(before.height, layout.gridEdgeY);
            const size_t at = size_t(layout.gridEdgeY) * size_t(before.width) + size_t(layout.gridEdgeX);
            EXPECT_EQ(before.pixels[at], after.pixels[at]) << "the grid's right-most column at " << layout.gridEdgeX;
        }
        KeepShots(folder, std::string("layout-repaint-") + layout.name + "-" + (look ? look : "classic"));
        ForgetRun();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DesktopLayoutRepaintTest,
    ::testing::Values(
        // The Object group pinned beside the result, then slid out and unpinned.
        LaidOutAnew{"GroupPinnedAndUnpinned",
                    {},
                    Steps(PinnedSteps("Object", "175 101", "640 300"),
                          UnpinnedSteps("Object", "10 115", "195 101", "640 300")),
                    nullptr,
                    1170,
                    700},
        // The same pin and unpin on a screen of 1400 x 900, Snippets beside the result.
        LaidOutAnew{"GroupPinnedAndUnpinnedOnAWideScreen",
                    {},
                    Steps(PinnedSteps("Object", "176 101", "640 300"),
                          UnpinnedSteps("Object", "10 115", "195 101", "640 300")),
                    "1400x900x24",
                    1290,
                    600}),
    [](const ::testing::TestParamInfo<LaidOutAnew>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::desktoptest
