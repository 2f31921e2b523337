// A pane or a group pinned away from beside a query window that shows a
// result: the query window grows into the room the pane leaves and is drawn
// whole there, on the real program's main window on an X desktop (see the
// harness), in the three looks.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

struct PinnedBesideResult {
    const char* name;
    std::vector<std::string> arranged;  // the layout made before the pin
    const char* pane;                   // the pane the pin takes away
    const char* pin;                    // where its pin button is then
};

class DesktopPinRepaintTest : public DesktopMadeHomeTest, public ::testing::WithParamInterface<PinnedBesideResult> {};

// A result grid in the query window: its form paints its own background only
// when erased, so what it does not cover (a strip above the grid, a line at
// its side) keeps whatever the screen showed there until it is erased.
const std::vector<std::string> kPinRepaintResult = {
    "click 640 300",
    "clip select name from sysobjects where id < 3",
    "key ctrl+v",
    "key F5",
    "some query status: Query batch completed | Results Grid #1",
};

// The pin leaves the screen as a fresh paint of every window draws it: no
// strip of the pane's tree, caption or gripper stays on the query window's
// result, its tab row or its status bar. The room the pane left was drawn
// again without its background erased, and the result's form kept the
// pane's white tree and edge as a strip over the grid's header.
TEST_P(DesktopPinRepaintTest, TheQueryWindowIsDrawnWholeInTheRoomAPinnedPaneLeaves)
{
    const PinnedBesideResult& layout = GetParam();
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        SCOPED_TRACE(look ? look : "classic");
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn,
                                          kPinRepaintResult,
                                          layout.arranged,
                                          {"click 640 300", "shot arranged.xwd"},
                                          PinnedSteps(layout.pane, layout.pin, "640 300"),
                                          kCloseUnsaved}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        KeepShots(folder, std::string("pin-repaint-") + layout.name + "-" + (look ? look : "classic"));
        ForgetRun();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DesktopPinRepaintTest,
    ::testing::Values(
        // The Object group where a fresh home has it, at the left.
        PinnedBesideResult{"GroupAtTheLeft", {}, "Object", "175 101"},
        // The Object group at the screen's right edge, outside Snippets.
        PinnedBesideResult{"GroupOutsideSnippets",
                           {"drag 60 101 300 300 800 400 1200 500 1277 500 1277 501"},
                           "Object",
                           "1255 101"},
        // The Object group docked outside Snippets, then Output outside it.
        PinnedBesideResult{"GroupBetweenSnippetsAndOutput",
                           {"drag 60 101 300 300 800 400 1200 500 1277 500 1277 501",
                            "drag 300 913 300 800 800 500 1200 500 1277 500 1277 501"},
                           "Object",
                           "1150 101"},
        // Output at the screen's left edge, outside the Object group.
        PinnedBesideResult{"GroupInsideOutputAtTheLeft",
                           {"drag 300 913 300 600 100 400 4 400 2 400 2 401"},
                           "Object",
                           "279 101"},
        // The Output pane at the bottom, under the result.
        PinnedBesideResult{"OutputAtTheBottom", {}, "Output", "1255 913"},
        // The Object group docked at the bottom edge, below Output.
        PinnedBesideResult{"OutputAboveObjectAtTheBottom",
                           {"drag 60 101 200 300 500 700 600 900 600 990 600 1000"},
                           "Output",
                           "1255 709"}),
    [](const ::testing::TestParamInfo<PinnedBesideResult>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::desktoptest
