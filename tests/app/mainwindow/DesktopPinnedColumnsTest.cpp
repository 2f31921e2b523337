// Two columns of panes at the screen's left edge, both pinned and unpinned,
// in one run and across a restart, on the real program's main window on an
// X desktop (see the harness), in the three looks.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

class DesktopPinnedColumnsTest : public DesktopMadeHomeTest {
protected:
    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopHarnessTest::TearDown();
    }
};

// Output dragged by its caption to the screen's left edge stands as a column
// of its own outside the Object group's. Both pinned, Output first, then
// unpinned: Output first in the same run, the Object group first after a
// restart. Each time both columns, the other panes and the documents are as
// they were docked, and after the restart the buttons stand on the strip in
// the order they stood before it. Output came back as wide as the Object
// group, and then both shared the group's width (Output's caption cut to
// "Outp"); after the restart Output's button came below the group's.
TEST_F(DesktopPinnedColumnsTest, TwoColumnsAtTheLeftEdgePinnedComeBackAsTheyWereInEitherOrderAcrossARestart)
{
    const std::vector<std::string> outputAtTheLeftEdge = {
        "drag 300 789 300 600 100 400 4 400 2 400 2 401",  // Output by its caption, to the screen's left edge
    };
    // Output's pin, then the Object group's, which moved left by the strip.
    const std::vector<std::string> bothPinned =
        Steps(PinnedSteps("Output", "76 101", "640 300"), PinnedSteps("Object", "196 101", "640 300"));
    // Output's button stands first on the strip, the group's below it; each
    // pane slides out from the strip's edge.
    const std::vector<std::string> outputThenGroupUnpinned =
        Steps(UnpinnedSteps("Output", "10 120", "97 101", "640 300"),
              UnpinnedSteps("Object", "10 130", "197 101", "640 300"));
    const std::vector<std::string> groupThenOutputUnpinned =
        Steps(UnpinnedSteps("Object", "10 190", "197 101", "640 300", "out.xwd"),
              UnpinnedSteps("Output", "10 120", "97 101", "640 300"));
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        const std::string name = look ? look : "classic";
        SCOPED_TRACE(name);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        for (const char* saved : {"docked", "pinned", "started", "back", "back-same-run", "out"})
            for (const char* kind : {".xwd", ".txt"})
                fs::remove(folder / (std::string(saved) + kind));
        const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn, outputAtTheLeftEdge,
                                               {"click 640 300", "shot docked.xwd", "save docked.txt"},
                                               bothPinned,
                                               outputThenGroupUnpinned,
                                               {"save back-same-run.txt"},
                                               bothPinned,
                                               {"save pinned.txt", "key alt+f", "key x", "end"}}));
        ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
        ExpectPaintClean(arranged);
        {
            SCOPED_TRACE("unpinned in the same run, Output first");
            ExpectSameLayout(folder, "docked.txt", "back-same-run.txt");
        }
        fs::copy_file(folder / "back.xwd", folder / "back-same-run.xwd", fs::copy_options::overwrite_existing);
        ForgetRun();
        const DesktopRun again = Run(Steps({kLogOnAgain,
                                            {"see auto-hidden pane: Output in", "see auto-hidden pane: Object in",
                                             "click 640 300", "shot started.xwd", "save started.txt"},
                                            groupThenOutputUnpinned,
                                            {"close", "end"}}));
        {
            SCOPED_TRACE("pinned, before and after the restart");
            ExpectSameLayout(folder, "pinned.txt", "started.txt");
            // The strip at the left edge, below the toolbars: its buttons.
            EXPECT_TRUE(DesktopShot::Read(folder / "pinned.xwd").Area(0, 92, 22, 400) ==
                        DesktopShot::Read(folder / "started.xwd").Area(0, 92, 22, 400))
                << "the buttons on the strip in their order";
        }
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        {
            SCOPED_TRACE("unpinned after the restart, the Object group first");
            ExpectSameLayout(folder, "docked.txt", "back.txt");
        }
        KeepShots(folder, "pinned-columns-" + name);
        ForgetRun();
    }
}

}  // namespace
}  // namespace tw::desktoptest
