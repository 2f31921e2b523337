// Where a floating pane dragged over the panes of the right column lands, on
// the real program's main window on an X desktop (see the harness): the
// outline held over a place is what letting go there does.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

// On a screen of 1400 x 900 the right column holds Output, Snippets and the
// Object group, and Depot, torn off the group by its tab, floats in the
// middle of the editor.
const std::vector<std::string> kRightColumnDepotFloating = {
    "drag 20 101 200 300 800 500 1200 600 1330 600 1330 601",  // the Object group, below Snippets
    "drag 300 789 600 600 1100 300 1330 150 1330 104 1330 105",  // Output, above Snippets
    "drag 1375 868 1300 800 900 600 600 500 601 500",            // Depot by its tab, out of the group
    "click 640 300",
};

class DesktopDropPlacesTest : public DesktopMadeHomeTest {
protected:
    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopHarnessTest::TearDown();
    }
};

// Depot's floating caption held over a place of Output or the Object group,
// shot, and let go there. Near a pane's edge or on its caption the outline
// shows a docked place and Depot docks in the column; over a pane's middle
// nothing docks (a docked pane takes another only at its edges or as a tab)
// and Depot floats where its outline stood, wholly on the screen, the
// pointer on its caption.
TEST_F(DesktopDropPlacesTest, APaneLetGoOverThePanesOfTheRightColumnLandsWhereItsOutlineShowed)
{
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    struct Drop {
        const char* name;
        int x, y;     // where the pointer is held and let go
        bool docked;  // in the right column, else floating
    };
    const Drop drops[] = {
        {"output-bottom-edge", 1350, 185, true},
        {"output-caption", 1320, 102, true},
        {"object-caption", 1320, 516, true},
        {"output-middle", 1350, 165, false},
        {"object-middle", 1350, 650, false},
    };
    for (const Drop& each : drops) {
        SCOPED_TRACE(each.name);
        FreshHomeInLook(nullptr);
        const std::string at = std::to_string(each.x) + " " + std::to_string(each.y);
        const DesktopRun run = Run(Steps({kLogOn, kRightColumnDepotFloating, {
            "some pane: Depot ",
            "shot floating.xwd",
            "save floating.txt",
            "hold 520 503 700 400 1100 300 " + at,
            "shot held.xwd",
            "release",
            "click 640 300",
            "shot released.xwd",
            "save released.txt",
            "close",
            "end",
        }}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::map<std::string, PanePlace> floating = PanesIn(folder / "floating.txt");
        ASSERT_EQ(1u, floating.count("Depot")) << Describe(floating);
        ASSERT_LT(floating.at("Depot").left, 1000) << "Depot floats in the editor: " << Describe(floating);
        const std::map<std::string, PanePlace> released = PanesIn(folder / "released.txt");
        ASSERT_EQ(1u, released.count("Depot")) << Describe(released);
        const PanePlace depot = released.at("Depot");
        if (each.docked) {
            EXPECT_NEAR(1300, depot.left, 4) << "Depot docked in the right column: " << Describe(released);
        } else {
            EXPECT_LT(depot.left, 1300) << "Depot floats: " << Describe(released);
            EXPECT_LE(depot.left + depot.width, 1400) << "wholly on the screen: " << Describe(released);
            EXPECT_LE(depot.left, each.x) << "the pointer over it: " << Describe(released);
            EXPECT_GE(depot.left + depot.width, each.x) << "the pointer over it: " << Describe(released);
            EXPECT_LE(depot.top - 25, each.y) << "the pointer on its caption: " << Describe(released);
            EXPECT_GE(depot.top, each.y) << "the pointer on its caption: " << Describe(released);
        }
        KeepShots(folder, each.name);
    }
}

}  // namespace
}  // namespace tw::desktoptest
