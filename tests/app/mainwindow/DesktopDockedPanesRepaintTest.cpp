// A pane docked anew moves the panes it leaves: each of them is drawn whole
// at its new place and nothing stays where they were, on the real program's
// main window on an X desktop (see the harness) of 1400 x 900, in the three
// looks.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

struct DockedFromTheColumn {
    const char* name;
    std::vector<std::string> documents;  // what the document area holds before the drop
    const char* drop;                    // Output taken from the right column by its caption
    // Where Output lies after it: a row across the documents or a column beside them.
    bool row;
};

class DesktopDockedPanesRepaintTest : public DesktopMadeHomeTest,
                                      public ::testing::WithParamInterface<DockedFromTheColumn> {
protected:
    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopMadeHomeTest::TearDown();
    }
};

// The right column made as a user makes it: Output dragged by its caption
// onto Snippets' lower half, then the Object group by its caption onto it
// too, between the two. The column then holds Snippets, the group and Output.
const std::vector<std::string> kSnippetsGroupAndOutputAtTheRight = {
    "drag 300 789 300 600 800 600 1200 500 1350 600 1350 601",
    "drag 60 101 200 200 600 400 1200 500 1350 600 1350 601",
};

const std::vector<std::string> kNoQueryWindowLeft = {"key ctrl+F4",
                                                     "gone query window: (embedded) - Untitled_1 - (New Query)"};

// Output leaves the column for an edge of the document area: Snippets and
// the group take its room, and the screen equals a fresh paint of every
// window. Snippets grew over the group's old place without being drawn
// there: the group's caption and first tree row stayed on the screen in it.
TEST_P(DesktopDockedPanesRepaintTest, ThePanesLeftInTheColumnAreDrawnWholeWhereTheyMoved)
{
    const DockedFromTheColumn& drop = GetParam();
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        const std::string lookName = look ? look : "classic";
        SCOPED_TRACE(lookName);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn,
                                          kSnippetsGroupAndOutputAtTheRight,
                                          drop.documents,
                                          {"shot arranged.xwd", "save arranged.txt", drop.drop, "shot docked.xwd",
                                           "save docked.txt", "close", "end"}}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::map<std::string, PanePlace> arranged = PanesIn(folder / "arranged.txt");
        const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
        ASSERT_EQ(1u, arranged.count("Output")) << Describe(arranged);
        ASSERT_EQ(1u, docked.count("Output")) << Describe(docked);
        EXPECT_GT(arranged.at("Output").left, 1200) << "Output in the right column first: " << Describe(arranged);
        if (drop.row)
            EXPECT_GT(docked.at("Output").width, 1000) << "Output a row across the documents: " << Describe(docked);
        else
            EXPECT_GT(docked.at("Output").height, 500) << "Output a column beside the documents: " << Describe(docked);
        KeepShots(folder, std::string("docked-repaint-") + drop.name + "-" + lookName);
        ForgetRun();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DesktopDockedPanesRepaintTest,
    ::testing::Values(
        DockedFromTheColumn{"TopOfAnEmptyArea", kNoQueryWindowLeft,
                            "drag 1319 787 1200 700 900 400 640 150 640 96 640 95", true},
        DockedFromTheColumn{"BottomOfAnEmptyArea", kNoQueryWindowLeft,
                            "drag 1319 787 1200 700 900 600 640 860 640 876 640 877", true},
        DockedFromTheColumn{"LeftOfAnEmptyArea", kNoQueryWindowLeft,
                            "drag 1319 787 1200 700 600 400 100 400 4 400 2 400 2 401", false},
        DockedFromTheColumn{"RightOfAnEmptyArea", kNoQueryWindowLeft,
                            "drag 1319 787 1200 700 900 400 1250 400 1292 400 1292 401", false},
        DockedFromTheColumn{"TopBesideAQueryWindow", {}, "drag 1319 787 1200 700 900 400 640 150 640 96 640 95",
                            true}),
    [](const ::testing::TestParamInfo<DockedFromTheColumn>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::desktoptest
