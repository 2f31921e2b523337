// Panes floated and docked back, and the main window made small and large
// again, on the real program's main window on an X desktop (see the
// harness): the panes get the sizes they had or were shown, and the
// documents keep their room, round after round.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace rounds {

class DesktopPaneSizeRoundsTest : public DesktopMadeHomeTest {
protected:
    void PinnedAcrossARestartComesBack(const char* look);
};

// Each look, the classic one first.
constexpr const char* kLooks[] = {nullptr, "APPLookVS", "APPLookNet", "APPLookOff2003"};

// The Depot pane docked below Snippets, the two sharing the right column; the
// main window restored from maximised, made very small by its corner, then
// large again and maximised, three times: the panes are where they were and
// as large, and the documents have their room. The column came back split in
// halves, Depot twice as tall.
TEST_F(DesktopPaneSizeRoundsTest, TheWindowMadeSmallAndMaximisedAgainGivesThePanesTheirSizesBack)
{
    for (const char* look : kLooks) {
        SCOPED_TRACE(look ? look : "classic");
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        std::vector<std::string> steps = Steps(look ? kLogOnAgain : kLogOn, {
            "drag 95 991 95 900 400 600 1100 600 1230 800 1230 801",  // Depot by its tab, below Snippets
            "click 70 124",  // the object tree's top item, where no caret blinks
            "shot maximised.xwd",
            "save maximised.txt",
        });
        for (const std::string round : {"1", "2", "3"}) {
            for (const std::string& step : {
                     // Restored: at first the window spans the screen, later it is 1200 x 850.
                     std::string("click 1251 8"),
                     std::string(round == "1" ? "drag 1276 1020" : "drag 1196 846") + " 900 700 196 146",  // 200 x 150
                     "shot small" + round + ".xwd",
                     std::string("drag 196 146 800 600 1196 846"),  // 1200 x 850
                     "shot large" + round + ".xwd",
                     "save large" + round + ".txt",
                     std::string("click 1167 8"),  // maximise
                     "shot back" + round + ".xwd",
                     "save back" + round + ".txt",
                 })
                steps.push_back(step);
        }
        steps.push_back("close");
        steps.push_back("end");
        const DesktopRun run = Run(steps);
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::map<std::string, PanePlace> before = PanesIn(folder / "maximised.txt");
        ASSERT_EQ(1u, before.count("Object")) << Describe(before);
        ASSERT_EQ(1u, before.count("Output")) << Describe(before);
        const std::string area = DocumentArea(folder / "maximised.txt");
        for (const char* round : {"back1", "back2", "back3"}) {
            SCOPED_TRACE(round);
            ExpectOnScreen((std::string(round) + ".xwd").c_str());
            const std::map<std::string, PanePlace> back = PanesIn(folder / (std::string(round) + ".txt"));
            EXPECT_EQ(Describe(before), Describe(back));
            EXPECT_EQ(area, DocumentArea(folder / (std::string(round) + ".txt"))) << "the documents' room";
        }
        KeepShots(folder, look ? look : "classic");
    }
}

// Output made as low as it goes, the Object pane floated out of the left
// column and docked at the bottom edge, then floated and docked back by
// double clicks: each time the pane gets the height it floated with (the
// outline shown while it was held there), Output keeps its low height and
// the documents lose no more than the pane's room. Output took the room and
// the pane got one line of its tree.
TEST_F(DesktopPaneSizeRoundsTest, APaneDockedAtTheBottomBesideALowOutputGetsItsOwnHeight)
{
    for (const char* look : kLooks) {
        SCOPED_TRACE(look ? look : "classic");
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn, {
            "drag 640 902 640 950 640 1010 640 1011",  // the splitter above Output, down as far as it goes
            "shot low.xwd",
            "save low.txt",
            "drag 60 101 200 200 500 400 600 400 600 401",  // the Object pane floats
            "shot floating.xwd",
            "save floating.txt",
            "hold 600 401 640 700 640 1000 640 1012 640 1013",  // to the bottom edge, held there
            "shot outline.xwd",
            "release",
            "click 640 300",
            "shot docked.xwd",
            "save docked.txt",
            "dblclick 600 813",  // the docked pane's caption: it floats
            "save floating-again.txt",
            "dblclick 600 401",  // the floating frame's caption: docked back
            "click 640 300",
        }, ShotAndEnd("docked-again")}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::map<std::string, PanePlace> low = PanesIn(folder / "low.txt");
        const std::map<std::string, PanePlace> floating = PanesIn(folder / "floating.txt");
        ASSERT_EQ(1u, low.count("Output")) << Describe(low);
        ASSERT_EQ(1u, floating.count("Object")) << Describe(floating);
        ASSERT_LT(low.at("Output").height, 60) << "Output as low as it goes: " << Describe(low);
        int areaWidth = 0, areaHeight = 0;
        std::sscanf(DocumentArea(folder / "floating.txt").c_str(), "%d x %d", &areaWidth, &areaHeight);
        for (const char* docked : {"docked", "docked-again"}) {
            SCOPED_TRACE(docked);
            ExpectOnScreen((std::string(docked) + ".xwd").c_str());
            const std::map<std::string, PanePlace> panes = PanesIn(folder / (std::string(docked) + ".txt"));
            ASSERT_EQ(1u, panes.count("Object")) << Describe(panes);
            ASSERT_EQ(1u, panes.count("Output")) << Describe(panes);
            const PanePlace object = panes.at("Object");
            EXPECT_GT(object.width, 1000) << "docked at the bottom edge: " << Describe(panes);
            EXPECT_GE(object.height, floating.at("Object").height) << "its own height: " << Describe(panes);
            EXPECT_LE(object.height, floating.at("Object").height + 10) << Describe(panes);
            EXPECT_EQ(low.at("Output").height, panes.at("Output").height) << "Output as low as before";
            int width = 0, height = 0;
            std::sscanf(DocumentArea(folder / (std::string(docked) + ".txt")).c_str(), "%d x %d", &width, &height);
            EXPECT_EQ(areaWidth, width) << "the documents' width";
            EXPECT_GE(height, areaHeight - object.height - 60) << "the documents lose only the pane's room";
        }
        KeepShots(folder, look ? look : "classic");
    }
}

// On the smaller desktops, as on the large one: Output made as low as it goes
// by its splitter, the Object pane floated and held at the bottom edge, then
// let go. The outline it showed is where it lands, across the window below
// Output with the height it floated with; Output keeps its low height and the
// documents lose only the pane's room.
TEST_F(DesktopPaneSizeRoundsTest, OnSmallerDesktopsAPaneDockedAtTheBottomLandsWhereItsOutlineShowed)
{
    struct Desktop {
        const char* screen;
        int width;
        const char* splitter;  // Output's splitter, pulled down as far as it goes
        const char* floated;   // the Object pane by its caption into the documents
        const char* held;      // its floating frame to the bottom edge
        const char* editor;
    };
    const Desktop desktops[] = {
        {"800x600x24", 800, "500 478 500 520 500 590 500 591", "60 101 200 200 400 300 450 300 450 301",
         "450 301 450 450 400 589 400 589", "400 200"},
        {"1024x768x24", 1024, "500 646 500 700 500 760 500 761", "60 101 200 200 500 300 550 300 550 301",
         "550 301 550 450 500 757 500 757", "500 200"},
    };
    for (const Desktop& desktop : desktops) {
        SCOPED_TRACE(desktop.screen);
        FreshHomeInLook(nullptr);
        ::setenv("TW_XVFB_SCREEN", desktop.screen, 1);
        const DesktopRun run = Run(Steps({kLogOn, {
            std::string("drag ") + desktop.splitter,
            "shot low.xwd",
            "save low.txt",
            std::string("drag ") + desktop.floated,
            "shot floating.xwd",
            "save floating.txt",
            std::string("hold ") + desktop.held,
            "shot outline.xwd",
            "release",
            std::string("click ") + desktop.editor,
        }, ShotAndEnd("docked")}));
        ::unsetenv("TW_XVFB_SCREEN");
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::map<std::string, PanePlace> low = PanesIn(folder / "low.txt");
        const std::map<std::string, PanePlace> floating = PanesIn(folder / "floating.txt");
        const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
        ASSERT_EQ(1u, low.count("Output")) << Describe(low);
        ASSERT_EQ(1u, floating.count("Object")) << Describe(floating);
        ASSERT_EQ(1u, docked.count("Object")) << Describe(docked);
        ASSERT_EQ(1u, docked.count("Output")) << Describe(docked);
        const PanePlace object = docked.at("Object");
        EXPECT_GT(object.width, desktop.width - 20) << "across the window: " << Describe(docked);
        EXPECT_GE(object.height, floating.at("Object").height) << "its own height: " << Describe(docked);
        EXPECT_LE(object.height, floating.at("Object").height + 10) << Describe(docked);
        EXPECT_EQ(low.at("Output").height, docked.at("Output").height) << "Output as low as before";
        EXPECT_LT(docked.at("Output").top, object.top) << "Output above it";
        int width = 0, before = 0, after = 0;
        std::sscanf(DocumentArea(folder / "floating.txt").c_str(), "%d x %d", &width, &before);
        std::sscanf(DocumentArea(folder / "docked.txt").c_str(), "%d x %d", &width, &after);
        EXPECT_GE(after, before - object.height - 60) << "the documents lose only the pane's room";
        // The outline: the frame drawn over the screen while the pane was held.
        const DesktopArea outline =
            ShownArea(DesktopShot::Read(folder / "outline.xwd"), DesktopShot::Read(folder / "floating.xwd"));
        ASSERT_FALSE(outline.Empty()) << "an outline was shown";
        EXPECT_LE(outline.top, object.top) << "the outline's top above the pane's tree";
        EXPECT_GT(outline.top, object.top - 40) << "by its caption only: " << Describe(docked);
        EXPECT_GE(outline.bottom, object.top + object.height) << "and down to the pane's bottom";
        EXPECT_LT(outline.bottom, object.top + object.height + 40) << Describe(docked);
    }
}

// Output dragged by its caption, in a hand's steps, onto the lower half of
// Snippets and held there, then let go: the pane lies where the outline
// showed it, as high and as wide, though leaving the bottom edge gives the
// right column the room Output had there. The outline was worked out with
// Output still in its old place: it showed about 100 px, the pane came out
// about 190 px, in each look.
TEST_F(DesktopPaneSizeRoundsTest, APaneLetGoLiesWhereItsOutlineShowedThoughItsOwnPlaceIsGivenBack)
{
    for (const char* look : kLooks) {
        SCOPED_TRACE(look ? look : "classic");
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn, {
            "click 70 124",  // the object tree's top item, where no caret blinks
            "shot before.xwd",
            "hold 300 913 400 880 700 850 1000 820 1230 800 1230 801",  // Output onto Snippets' lower half
            "shot outline.xwd",
            "release",
            "click 70 124",
        }, ShotAndEnd("docked")}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        ExpectOnScreen("docked.xwd");
        const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
        ASSERT_EQ(1u, docked.count("Output")) << Describe(docked);
        const PanePlace output = docked.at("Output");
        const DesktopArea outline =
            ShownArea(DesktopShot::Read(folder / "outline.xwd"), DesktopShot::Read(folder / "before.xwd"));
        ASSERT_FALSE(outline.Empty()) << "an outline was shown";
        const std::string shown = std::to_string(outline.left) + "," + std::to_string(outline.top) + " " +
                                  std::to_string(outline.right - outline.left) + " x " +
                                  std::to_string(outline.bottom - outline.top);
        EXPECT_GT(output.left, 1000) << "in the right column: " << Describe(docked);
        EXPECT_NEAR(outline.left, output.left, 2) << "shown " << shown << "; " << Describe(docked);
        EXPECT_NEAR(outline.top, output.top, 2) << "shown " << shown << "; " << Describe(docked);
        EXPECT_NEAR(outline.right, output.left + output.width, 2) << "shown " << shown << "; " << Describe(docked);
        EXPECT_NEAR(outline.bottom, output.top + output.height, 2) << "shown " << shown << "; " << Describe(docked);
        KeepShots(folder, look ? look : "classic");
    }
}

}  // namespace rounds
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace rounds {

// A pane or group pinned, the program ended and started again, the pane slid
// out from its button and unpinned by its pin: it is back where it was docked
// before it was pinned, as large, with the same tab in front, and the
// documents have the room they had. The group docked below Snippets came back
// as a column of its own beside Snippets, the left group shorter above a
// full-width Output, Output narrower; Depot alone below Snippets came back
// with the column split in halves.
void DesktopPaneSizeRoundsTest::PinnedAcrossARestartComesBack(const char* look)
{
    struct Pinned {
        const char* name;
        std::vector<std::string> arrange;  // the layout the user made before pinning
        const char* pane;                  // the pane in front, whose button slides it out
        const char* pin;                   // its pin, docked
        const char* button;                // its button on the strip
        const char* slidPin;               // its pin, slid out
    };
    const Pinned pinned[] = {
        {"GroupBelowSnippets",
         {"drag 60 101 200 300 800 600 1100 500 1230 800 1230 801"},  // the Object group below Snippets
         "Object", "1255 506", "1270 135", "1233 101"},
        {"LeftGroup", {}, "Object", "176 101", "10 115", "195 101"},
        {"Output", {}, "Output", "1255 913", "35 995", "1255 892"},
        {"DepotBelowSnippets",
         {"drag 95 991 95 900 400 600 1100 600 1230 800 1230 801"},  // Depot by its tab, out of its group
         "Depot", "1255 733", "1270 135", "1233 101"},
    };
    {
        for (const Pinned& each : pinned) {
            SCOPED_TRACE(std::string(look ? look : "classic") + " " + each.name);
            HomeInLook(look);
            if (HasFatalFailure())
                return;
            const std::vector<std::string> docked = {
                "click 640 300",  // the editor
                "shot docked.xwd",
                "save docked.txt",
            };
            const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn, each.arrange, docked,
                                                   PinnedSteps(each.pane, each.pin, "640 300"), {"close", "end"}}));
            ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
            ForgetRun();
            const DesktopRun again = Run(StartedAndUnpinnedSteps(each.pane, each.button, each.slidPin));
            ASSERT_EQ("0\n", again.exit) << Report(again);
            ExpectPaintClean(again);
            ExpectOnScreen("back.xwd");
            ExpectSameLayout(folder, "docked.txt", "back.txt");
            KeepShots(folder, std::string(look ? look : "classic") + "-" + each.name);
        }
    }
}

// One look a test: each look starts the program eight times.
TEST_F(DesktopPaneSizeRoundsTest, APanePinnedAcrossARestartComesBackToItsPlaceWhenUnpinned)
{
    PinnedAcrossARestartComesBack(nullptr);
}

TEST_F(DesktopPaneSizeRoundsTest, APanePinnedAcrossARestartComesBackToItsPlaceWhenUnpinnedInTheVSLook)
{
    PinnedAcrossARestartComesBack("APPLookVS");
}

TEST_F(DesktopPaneSizeRoundsTest, APanePinnedAcrossARestartComesBackToItsPlaceWhenUnpinnedInThe2003Look)
{
    PinnedAcrossARestartComesBack("APPLookOff2003");
}

}  // namespace rounds
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace rounds {

// The Depot pane dragged by its tab below Snippets and pinned there, the
// program ended and started again: the panes and the documents are as they
// were when it ended, and the pane's button is on its strip. The pinned
// pane's record was never written at exit: the next start took the place it
// had in the left group, and the right column grew over the documents to a
// third of their room.
TEST_F(DesktopPaneSizeRoundsTest, APanePinnedOutOfASplitLeavesTheLayoutAsItWasAcrossARestart)
{
    const DesktopRun pinned = Run(Steps({
        kLogOn,
        {"drag 95 991 95 900 400 600 1100 600 1230 800 1230 801", "click 640 300"},  // Depot by its tab, below Snippets
        PinnedSteps("Depot", "1255 733", "640 300"),
        {"save pinned.txt", "close", "end"},
    }));
    ASSERT_EQ("0\n", pinned.exit) << Report(pinned);
    ForgetRun();
    const DesktopRun again = Run(Steps({kLogOnAgain, {
        "see auto-hidden pane: Depot in",
        "click 640 300",
    }, ShotAndEnd("started")}));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
    ExpectOnScreen("started.xwd");
    ExpectSameLayout(folder, "pinned.txt", "started.txt");
}

}  // namespace rounds
}  // namespace tw::desktoptest
