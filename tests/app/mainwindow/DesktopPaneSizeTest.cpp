// Panes pinned, unpinned, floated and docked back on the real program's main
// window on an X desktop (see the harness): each keeps the size it had, the
// column it shares keeps its width, round after round, in each look.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

class DesktopPaneSizeTest : public DesktopHarnessTest {};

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
        const DesktopRun run = Run(Steps(look ? kLogOnAgain : kLogOn, {
            "drag 60 101 200 300 800 600 1100 500 1230 800 1230 801",  // the group below Snippets
            "click 640 300",
            "click 1255 506",  // the group's pin
            "click 640 300",   // the editor: the group slides in
            "see auto-hidden pane: Object in",
            "shot pinned.xwd",
            "hover 1270 135",  // its button on the right strip
            "see auto-hidden pane: Object out",
            "shot out.xwd",
            "save out.txt",
            "close",
            "end",
        }));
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

}  // namespace
}  // namespace tw::desktoptest
