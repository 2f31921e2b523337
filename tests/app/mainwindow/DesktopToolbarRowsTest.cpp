// The rows of the main window's menu bar and toolbars, on the real program's
// desktop (see the harness): a bar floated and docked back, then the program
// started again and again. Each step that shows something ends with a
// screenshot.
#include <algorithm>
#include <sstream>

#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

struct BarCase {
    const char* name;
    const char* look;  // none: the classic one
    // The bar floated by its gripper and let go where its floating caption
    // then is, and what docks it back.
    const char* floatIt;
    const char* dockBack;
    // Docked back where it was before it floated (a drag lands where it is let go).
    bool backWhereItWas;
};

const BarCase kBarCases[] = {
    {"menu-bar-classic", nullptr, "drag 4 27 40 80 300 300 600 400", "dblclick 600 400", true},
    {"menu-bar-2003", "APPLookOff2003", "drag 4 27 40 80 300 300 600 400", "dblclick 600 400", true},
    {"menu-bar-vs", "APPLookVS", "drag 4 27 40 80 300 300 600 400", "dblclick 600 400", true},
    {"menu-bar-net", "APPLookNet", "drag 4 27 40 80 300 300 600 400", "dblclick 600 400", true},
    {"session-toolbar", nullptr, "drag 579 54 620 120 700 300 779 454", "dblclick 779 454", true},
    {"query-toolbar", nullptr, "drag 6 79 40 140 300 300 600 400", "dblclick 600 400", true},
    {"menu-bar-dragged", nullptr, "drag 4 27 40 80 300 300 600 400", "drag 600 400 500 300 300 100 200 30 200 29",
     false},
};

class DesktopToolbarRowsTest : public DesktopHarnessTest, public ::testing::WithParamInterface<BarCase> {};

// The bar floated and docked back: the rows are as they were before it
// floated (by a double click) or as it was let go (by a drag), and two
// starts in a row bring back exactly that layout: the first the layout the
// bar's run left, the second the one a start that changed nothing left. Docked back by a double
// click, the menu bar went to the second row, and each start after that
// opened the toolbars in another staircase of rows.
TEST_P(DesktopToolbarRowsTest, ABarDockedBackKeepsItsRowThroughRestarts)
{
    const BarCase& bar = GetParam();
    FreshHomeInLook(bar.look);
    if (bar.look == nullptr) {
        const DesktopRun made = Run(Steps(kLogOn, {"close", "end"}));
        ASSERT_EQ("0\n", made.exit) << Report(made);
        ForgetRun();
    }
    const std::string prefix = std::string(bar.name) + "-";
    const DesktopRun run = Run(Steps(kLogOnAgain, {
        "click 640 300",
        "shot " + prefix + "before.xwd",
        "save before.txt",
        bar.floatIt,
        "shot " + prefix + "floating.xwd",
        "save floating.txt",
        bar.dockBack,
        "click 640 300",
        "shot " + prefix + "back.xwd",
        "save back.txt",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const std::string before = BarsAndPanes(folder / "before.txt");
    const std::string back = BarsAndPanes(folder / "back.txt");
    ASSERT_NE(before, BarsAndPanes(folder / "floating.txt")) << "the bar floated";
    if (bar.backWhereItWas) {
        EXPECT_EQ(before, back) << "docked back where it was";
    }
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ForgetRun();
        const std::string shot = prefix + "start" + std::to_string(start) + ".xwd";
        const DesktopRun again = Run(Steps(kLogOnAgain, {
            "click 640 300",
            "shot " + shot,
            "save again.txt",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectOnScreen(shot.c_str());
        EXPECT_EQ(back, BarsAndPanes(folder / "again.txt"));
    }
}

// One test a bar: each starts the program four times.
INSTANTIATE_TEST_SUITE_P(Bars, DesktopToolbarRowsTest, ::testing::ValuesIn(kBarCases),
                         [](const ::testing::TestParamInfo<BarCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace tw::desktoptest
