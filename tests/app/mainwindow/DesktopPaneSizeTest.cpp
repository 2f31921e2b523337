// Panes pinned, unpinned, floated and docked back on the real program's main
// window on an X desktop (see the harness): each keeps the size it had, the
// column it shares keeps its width, round after round, in each look.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

class DesktopPaneSizeTest : public DesktopHarnessTest {
protected:
    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopHarnessTest::TearDown();
    }

    // The screenshot is the whole desktop of that width with our active window on it.
    void ExpectWholeScreen(const std::string& name, int width) const
    {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(width, shot.width) << name;
        EXPECT_GT(shot.Count(kActiveCaption), 20) << name << ": the active window is on the X screen";
    }
};

// The journeys below run on a desktop of 1400 x 900, the size the places in
// them are given for.
class DesktopPaneSizeSmallScreenTest : public DesktopPaneSizeTest {
protected:
    void SetUp() override
    {
        DesktopPaneSizeTest::SetUp();
        ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    }

    void ExpectWholeScreen(const std::string& name) const { DesktopPaneSizeTest::ExpectWholeScreen(name, 1400); }
};

// Depot floated by its tab and docked below Object at the bottom of the left
// column, the two sharing it.
const std::vector<std::string> kDepotBelowObject = {
    "drag 95 868 95 800 400 600 700 500 700 501",  // Depot by its tab: it floats
    "drag 650 503 400 700 100 870 100 874 100 875",  // by its caption to the column's bottom
    "click 100 850",  // Depot's tree, where no caret blinks
};

// One of two panes sharing the left column pinned, slid out from its button
// on the strip and unpinned by its pin there: both get back the heights they
// had. The upper one came back with half the column, taken from the lower.
TEST_F(DesktopPaneSizeSmallScreenTest, APanePinnedAndUnpinnedInAColumnOfTwoGetsItsSizeBack)
{
    struct Pinned {
        const char* pane;
        const char* pin;      // its pin, docked
        const char* button;   // its button on the left strip
        const char* slidPin;  // its pin, slid out
    };
    for (const Pinned& pinned : {Pinned{"Object", "176 101", "10 115", "195 101"},
                                 Pinned{"Depot", "176 714", "10 115", "195 101"}}) {
        SCOPED_TRACE(pinned.pane);
        FreshHomeInLook(nullptr);
        const DesktopRun run = Run(Steps(Steps(kLogOn, kDepotBelowObject), {
            "shot stacked.xwd",
            "save stacked.txt",
            std::string("click ") + pinned.pin,
            "click 100 850",
            "still pinned.xwd",
            std::string("hover ") + pinned.button,
            "still out.xwd",
            std::string("click ") + pinned.slidPin,
            "click 100 850",
            "still back.xwd",
            "save back.txt",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::map<std::string, PanePlace> stacked = PanesIn(folder / "stacked.txt");
        ASSERT_EQ(1u, stacked.count("Object")) << Describe(stacked);
        ASSERT_EQ(1u, stacked.count("Depot")) << Describe(stacked);
        ASSERT_EQ(stacked.at("Object").left, stacked.at("Depot").left) << "one column: " << Describe(stacked);
        ASSERT_GT(stacked.at("Depot").top, stacked.at("Object").top + stacked.at("Object").height - 10)
            << "Depot below Object: " << Describe(stacked);
        for (const char* shot : {"stacked.xwd", "pinned.xwd", "out.xwd", "back.xwd"})
            ExpectWholeScreen(shot);
        EXPECT_EQ(Describe(stacked), Describe(PanesIn(folder / "back.txt")));
        KeepShots(folder, pinned.pane);
    }
}

// In each look, the Object pane's group (Object in front, Depot behind)
// dropped on Snippets' lower half, pinned, one of its panes slid out from its
// button on the right strip and unpinned by its pin there: the group is back
// as large as it was, with the tab that was in front before the pin in front
// again, and the documents have their room. Depot slid out and unpinned came
// back in front of Object.
TEST_F(DesktopPaneSizeSmallScreenTest, AGroupUnpinnedBelowSnippetsComesBackWithItsSizeAndFrontTab)
{
    struct SlidOut {
        const char* pane;
        const char* button;  // its button on the right strip
    };
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        SCOPED_TRACE(look ? look : "classic");
        FreshHomeInLook(look);
        if (HasFatalFailure())
            return;
        std::vector<std::string> steps = Steps(look ? kLogOnAgain : kLogOn, {
            "drag 60 101 200 300 800 600 1100 500 1330 600 1330 601",  // the group on Snippets' lower half
            "click 640 300",
            "shot docked.xwd",
            "save docked.txt",
        });
        for (const SlidOut& slid : {SlidOut{"Object", "1390 135"}, SlidOut{"Depot", "1390 188"}}) {
            const std::string name = slid.pane;
            steps = Steps(steps, {
                "click 1375 444",  // the group's pin
                "click 640 300",   // the editor: the group slides in
                "see auto-hidden pane: Object in",
                "shot " + name + "-pinned.xwd",
                std::string("hover ") + slid.button,
                "see auto-hidden pane: " + name + " out",
                "shot " + name + "-out.xwd",
                "click 1353 101",  // the pin of the pane slid out
                "none auto-hidden pane: ",
                "click 640 300",
                "shot " + name + "-back.xwd",
                "save " + name + "-back.txt",
            });
        }
        const DesktopRun run = Run(Steps(steps, {"close", "end"}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
        ASSERT_EQ(1u, docked.count("Object")) << "Object in front: " << Describe(docked);
        ASSERT_GT(docked.at("Object").left, 1200) << "the group below Snippets: " << Describe(docked);
        for (const char* pane : {"Object", "Depot"}) {
            SCOPED_TRACE(pane);
            for (const char* shot : {"-pinned.xwd", "-out.xwd", "-back.xwd"})
                ExpectWholeScreen(pane + std::string(shot));
            const fs::path back = folder / (pane + std::string("-back.txt"));
            EXPECT_EQ(Describe(docked), Describe(PanesIn(back)));
            EXPECT_EQ(DocumentArea(folder / "docked.txt"), DocumentArea(back)) << "the documents' room";
        }
        KeepShots(folder, look ? look : "classic");
    }
}

// Output given a column of its own at the left edge, then taken away again:
// docked back at the bottom, and pinned to the left strip. Each time the
// Object column keeps its width and the documents get the room. The Object
// column took the freed room instead.
TEST_F(DesktopPaneSizeSmallScreenTest, AColumnTakenFromTheLeftEdgeGivesItsRoomToTheDocuments)
{
    const std::string toLeftEdge = "drag 400 790 400 700 200 450 4 450 3 450 3 451";
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 100 850",  // the object tree, where no caret blinks
        "shot start.xwd",
        "save start.txt",
        toLeftEdge,
        "click 200 850",
        "shot left.xwd",
        "save left.txt",
        "drag 30 101 200 300 700 700 700 880 700 881",  // back to the bottom edge
        "click 100 850",
        "shot bottom.xwd",
        "save bottom.txt",
        toLeftEdge,
        "click 76 101",  // its pin
        "click 200 850",
        "see auto-hidden pane: Output in",
        "shot pinned.xwd",
        "save pinned.txt",
        "hover 10 115",  // its button on the strip: it slides out
        "see auto-hidden pane: Output out",
        "shot out.xwd",
        "click 97 101",  // its pin there: back in its column
        "click 200 850",
        "none auto-hidden pane: Output",
    }, ShotAndEnd("unpinned")}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    for (const char* shot : {"start.xwd", "left.xwd", "bottom.xwd", "pinned.xwd", "out.xwd", "unpinned.xwd"})
        ExpectWholeScreen(shot);
    const std::map<std::string, PanePlace> start = PanesIn(folder / "start.txt");
    const std::map<std::string, PanePlace> left = PanesIn(folder / "left.txt");
    ASSERT_EQ(1u, start.count("Object")) << Describe(start);
    ASSERT_EQ(1u, left.count("Output")) << Describe(left);
    ASSERT_EQ(0, left.at("Output").left) << "Output a column at the left edge: " << Describe(left);
    ASSERT_GT(left.at("Output").height, 600) << Describe(left);
    const PanePlace object = start.at("Object");
    int startWidth = 0, startHeight = 0;
    std::sscanf(DocumentArea(folder / "start.txt").c_str(), "%d x %d", &startWidth, &startHeight);
    struct Taken {
        const char* texts;
        int strip;  // the width of the strip at the left edge
    };
    for (const Taken& taken : {Taken{"bottom.txt", 0}, Taken{"pinned.txt", 21}}) {
        SCOPED_TRACE(taken.texts);
        const std::map<std::string, PanePlace> panes = PanesIn(folder / taken.texts);
        ASSERT_EQ(1u, panes.count("Object")) << Describe(panes);
        EXPECT_EQ(object.left + taken.strip, panes.at("Object").left) << Describe(panes);
        EXPECT_EQ(object.width, panes.at("Object").width) << "the Object column as wide as before: " << Describe(panes);
        int width = 0, height = 0;
        std::sscanf(DocumentArea(folder / taken.texts).c_str(), "%d x %d", &width, &height);
        EXPECT_EQ(startWidth - taken.strip, width) << "the documents get the room";
    }
    // Unpinned, it is the column it was and the others are as they were.
    EXPECT_EQ(Describe(left), Describe(PanesIn(folder / "unpinned.txt")));
    EXPECT_EQ(DocumentArea(folder / "left.txt"), DocumentArea(folder / "unpinned.txt"));
}

// The Object pane's group (Object and Depot) dragged below Snippets, the two
// sharing the right column; three times the group pinned, slid out from its
// button on the strip and unpinned by its pin there. Each time it comes back
// as high as it was below Snippets and the column as wide as it was: it came
// back with a line of its tree and the column grew at each round. Each step
// waits for what the one before it shows: the pane in behind its button, out
// and still at its place, the group out of the strip.
TEST_F(DesktopPaneSizeTest, AGroupUnpinnedBelowSnippetsGetsItsSizeBackRoundAfterRound)
{
    std::vector<std::string> steps = Steps(kLogOn, {
        "drag 60 101 200 300 800 600 1100 500 1230 800 1230 801",  // the group below Snippets
        "click 640 300",
        "shot docked.xwd",
        "save docked.txt",
    });
    for (const std::string round : {"1", "2", "3"}) {
        for (const std::string& step : {
                 std::string("click 1255 506"),  // the group's pin
                 std::string("click 640 300"),   // the editor: the group slides in
                 std::string("see auto-hidden pane: Object in"),
                 "shot pinned" + round + ".xwd",
                 std::string("hover 1270 135"),  // its button on the right strip: it slides out
                 std::string("see auto-hidden pane: Object out"),
                 "shot out" + round + ".xwd",
                 "save out" + round + ".txt",
                 std::string("click 1233 101"),  // the pin of the group slid out
                 std::string("gone auto-hidden pane: Depot in"),  // the whole group back
                 std::string("click 640 300"),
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
    const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
    ASSERT_EQ(1u, docked.count("Object")) << Describe(docked);
    const PanePlace group = docked.at("Object");
    ASSERT_GT(group.left, 1100) << "the group in the right column";
    ASSERT_GT(group.height, 200) << "the group below Snippets, with room for its tree";
    for (const char* round : {"back1", "back2", "back3"}) {
        SCOPED_TRACE(round);
        ExpectOnScreen((std::string(round) + ".xwd").c_str());
        const std::map<std::string, PanePlace> back = PanesIn(folder / (std::string(round) + ".txt"));
        ASSERT_EQ(1u, back.count("Object")) << Describe(back);
        EXPECT_EQ(group.left, back.at("Object").left) << "the column as wide as before: " << Describe(back);
        EXPECT_EQ(group.width, back.at("Object").width) << Describe(back);
        EXPECT_EQ(group.top, back.at("Object").top) << "the group as high as before: " << Describe(back);
        EXPECT_EQ(group.height, back.at("Object").height) << Describe(back);
    }
}

// Where the pane in the column left of the right strip begins, as the screen
// shows its caption band (rows [top, bottom)): the first column, from the
// strip leftwards, that is not the caption's colour in all its rows but one
// (a letter of the title never fills a column).
int RightColumnLeft(const DesktopShot& shot, int top, int bottom)
{
    const int inside = 1250;
    for (int x = inside; x > inside - 400; --x) {
        int differing = 0;
        for (int y = top; y < bottom; ++y)
            differing += shot.Area(x, y, x + 1, y + 1) != shot.Area(inside, y, inside + 1, y + 1);
        if (differing >= bottom - top - 1)
            return x + 1;
    }
    return -1;
}

// The Object pane's group below Snippets, pinned to the right strip and slid
// out from its button: the pane covers the column it left, in each look; a
// sliver of Snippets, its caption's first letter, showed at its left edge.
TEST_F(DesktopPaneSizeTest, AGroupSlidOutOverSnippetsCoversItsColumn)
{
    for (const char* look : {(const char*)nullptr, "APPLookOff2003", "APPLookVS"}) {
        SCOPED_TRACE(look ? look : "classic");
        FreshHomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn, {
            "drag 60 101 200 300 800 600 1100 500 1230 800 1230 801",  // the group below Snippets
            "click 640 300",
            "click 1255 506",  // the group's pin
            "click 640 300",   // the editor: the group slides in
            "see auto-hidden pane: Object in",
            "shot pinned.xwd",
            "hover 1270 135",  // its button on the right strip
            "see auto-hidden pane: Object out",
        }, ShotAndEnd("out")}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::map<std::string, PanePlace> out = PanesIn(folder / "out.txt");
        ASSERT_EQ(1u, out.count("Object")) << Describe(out);
        const PanePlace pane = out.at("Object");
        const int column = RightColumnLeft(DesktopShot::Read(folder / "pinned.xwd"), pane.top + 1, pane.top + 15);
        ASSERT_GT(column, 1000) << "Snippets' column beside the strip";
        EXPECT_LE(pane.left, column) << "the pane slid out over the whole column: " << Describe(out);
        EXPECT_EQ(1258, pane.left + pane.width) << "and up to the strip: " << Describe(out);
        for (const char* name : {"pinned.xwd", "out.xwd"})
            fs::copy_file(folder / name, folder / ((look ? look : "classic") + std::string("-") + name),
                          fs::copy_options::overwrite_existing);
    }
}

// On a desktop of 800 x 600, the left group (Object in front, Depot behind)
// pinned, one of its panes slid out from its button and closed by its X: the
// pane goes, the other one stays pinned behind its button and the documents
// keep the room the pin gave them. Unpinned, the one left comes back to the
// group's place, and View brings the closed one back into the group. The
// close unpinned the other pane too: it docked as a column and the documents
// lost its room.
TEST_F(DesktopPaneSizeTest, APaneOfAPinnedGroupClosedLeavesTheOtherPinned)
{
    struct Closed {
        const char* pane;
        const char* button;  // its button on the left strip
        const char* other;
        const char* viewKey;  // its item on the View menu
    };
    for (const Closed& closed : {Closed{"Object", "10 115", "Depot", "j"}, Closed{"Depot", "10 188", "Object", "d"}}) {
        SCOPED_TRACE(closed.pane);
        FreshHomeInLook(nullptr);
        ::setenv("TW_XVFB_SCREEN", "800x600x24", 1);
        const std::string pane = closed.pane, other = closed.other;
        const DesktopRun run = Run(Steps({kLogOn, {
            "click 400 200",  // the editor
            "shot docked.xwd",
            "save docked.txt",
            "click 176 101",  // the group's pin
            "click 400 200",
            "see auto-hidden pane: Object in",
            "shot pinned.xwd",
            "save pinned.txt",
            std::string("hover ") + closed.button,
            "see auto-hidden pane: " + pane + " out",
            "shot out.xwd",
            "click 212 101",  // the X of the pane slid out
            "none auto-hidden pane: " + pane,
            "click 400 200",
            "shot closed.xwd",
            "save closed.txt",
            "hover 10 130",  // the other's button, alone at the top of the strip now
            "see auto-hidden pane: " + other + " out",
            "shot other-out.xwd",
            "click 195 101",  // its pin
            "none auto-hidden pane: ",
            "click 400 200",
            "shot unpinned.xwd",
            "save unpinned.txt",
            "key alt+v",
            "see window: ",  // the View menu is up
            std::string("key ") + closed.viewKey,
            "click 400 200",
        }, ShotAndEnd("shown")}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        for (const char* shot :
             {"docked.xwd", "pinned.xwd", "out.xwd", "closed.xwd", "other-out.xwd", "unpinned.xwd", "shown.xwd"})
            ExpectWholeScreen(shot, 800);
        const std::string closedTexts = DesktopFileText(folder / "closed.txt");
        EXPECT_TRUE(DesktopHasLine(closedTexts, "auto-hidden pane: " + other + " in")) << "still pinned:\n" << closedTexts;
        const std::map<std::string, PanePlace> pinned = PanesIn(folder / "pinned.txt");
        EXPECT_EQ(Describe(pinned), Describe(PanesIn(folder / "closed.txt"))) << "nothing docked";
        EXPECT_EQ(DocumentArea(folder / "pinned.txt"), DocumentArea(folder / "closed.txt")) << "the documents' room";
        // Unpinned, the pane left is the group at its place, its only tab
        // (so without a tab strip round it), the documents as before the pin.
        const PanePlace tab = PanesIn(folder / "docked.txt").at("Object");
        const std::map<std::string, PanePlace> unpinned = PanesIn(folder / "unpinned.txt");
        ASSERT_EQ(1u, unpinned.count(other)) << Describe(unpinned);
        EXPECT_EQ(0u, unpinned.count(pane)) << "the closed pane stays closed: " << Describe(unpinned);
        const PanePlace back = unpinned.at(other);
        EXPECT_LE(back.left, tab.left) << Describe(unpinned);
        EXPECT_LE(back.top, tab.top) << Describe(unpinned);
        EXPECT_GE(back.left + back.width, tab.left + tab.width) << Describe(unpinned);
        EXPECT_GE(back.top + back.height, tab.top + tab.height) << Describe(unpinned);
        EXPECT_LE(back.width, tab.width + 10) << "the group's width: " << Describe(unpinned);
        EXPECT_LE(back.height, tab.height + 40) << "the group's height: " << Describe(unpinned);
        EXPECT_EQ(DocumentArea(folder / "docked.txt"), DocumentArea(folder / "unpinned.txt")) << "the documents' room";
        // Nothing lost: View brings the closed pane back in front in its group.
        const std::map<std::string, PanePlace> shown = PanesIn(folder / "shown.txt");
        ASSERT_EQ(1u, shown.count(pane)) << Describe(shown);
        EXPECT_EQ(Describe({{pane, tab}}), Describe({{pane, shown.at(pane)}})) << "a tab of the group again";
        EXPECT_EQ(DocumentArea(folder / "docked.txt"), DocumentArea(folder / "shown.txt")) << "the documents' room";
        KeepShots(folder, pane);
    }
}

}  // namespace
}  // namespace tw::desktoptest
