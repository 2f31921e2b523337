// What panes and toolbar menus show on the real program's desktop (see the
// harness) once the user is done with them: a menu a drag opened, a pane slid
// out from its strip, a pane moved up into a hidden pane's place.
#include "tests/app/mainwindow/DesktopHarness.h"
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

// Tools > Customize by the keyboard, up to the sheet being active.
const std::vector<std::string> kOpenCustomize = {
    "key alt+t",
    "see window: ",  // the Tools menu is up
    "key c",
    "see active: Customize",
    "gone window: ",
};

class DesktopPaneStateTest : public DesktopHarnessTest {};

// Where the Edit toolbar's description menu opens, over the editor's white.
constexpr int kMenuArea[] = {560, 110, 700, 170};
constexpr uint32_t kEditorWhite = 0xFFFFFF;

bool MenuShownIn(const DesktopShot& shot)
{
    const int area = (kMenuArea[2] - kMenuArea[0]) * (kMenuArea[3] - kMenuArea[1]);
    return shot.CountNear(kEditorWhite, 0, kMenuArea[0], kMenuArea[1], kMenuArea[2], kMenuArea[3]) < area / 2;
}

// New Query Window on the Commands page dragged up across the Edit toolbar's
// description menu button: the drag opens its menu there, and the menu goes
// when the drag is cancelled by Escape, leaves it for elsewhere, or is
// dropped where nothing takes it; it stays while the drag goes on into it.
TEST_F(DesktopPaneStateTest, AMenuADragOpenedClosesWhenTheDragLeavesOrEnds)
{
    // The Edit toolbar where a fresh home's layout puts it, as the program
    // tells: its description menu button 10 rows down the bar, near its foot
    // 21 rows down, and the menu below it.
    const DesktopRun placed = Run(Steps(kLogOn, {"save places.txt", "close", "end"}));
    ASSERT_EQ("0\n", placed.exit) << Report(placed);
    const int barTop = PlaceIn(folder / "places.txt", "toolbar: Edit Toolbar ").top;
    ASSERT_GT(barTop, 0) << placed.texts;
    FreshHomeInLook(nullptr);
    auto down = [barTop](int x, int rows) { return std::to_string(x) + " " + std::to_string(barTop + rows) + " "; };
    const std::string onButton = down(533, 10);
    const std::string fromCommands = "681 440 640 300 560 120 ";
    const DesktopRun run = Run(Steps(Steps(kLogOn, kOpenCustomize), {
        "hold " + fromCommands + onButton,
        "shot opened.xwd",
        "key Escape",
        "release",
        "shot escaped.xwd",
        "save escaped.txt",
        "hold " + fromCommands + onButton + down(533, 21) + down(600, 39),
        "shot inmenu.xwd",
        "hover 640 250",
        "shot left.xwd",
        "release",
        "drag " + fromCommands + onButton + "640 250",  // dropped on the disabled editor
        "shot dropped.xwd",
        "save dropped.txt",
        "click 813 659",  // Close
        "gone window: Customize",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    struct Seen {
        const char* shot;
        bool menu;
    };
    for (const Seen& seen : {Seen{"opened.xwd", true}, Seen{"escaped.xwd", false}, Seen{"inmenu.xwd", true},
                             Seen{"left.xwd", false}, Seen{"dropped.xwd", false}})
        EXPECT_EQ(seen.menu, MenuShownIn(DesktopShot::Read(folder / seen.shot))) << seen.shot;
    for (const char* texts : {"escaped.txt", "dropped.txt"})
        EXPECT_FALSE(DesktopHasLine(DesktopFileText(folder / texts), "window: ")) << texts;
    ExpectOnScreen("dropped.xwd");
    ExpectPaintClean(run);
}

// The Object pane docked below Output at the bottom edge, in the 2003 and VS
// looks: Output hidden by its close button, shown and hidden again from the
// View menu. Each time the Object pane moves up into Output's place drawn
// whole, its own caption there (the screen equals a fresh paint), and comes
// back below Output when Output shows again.
TEST_F(DesktopPaneStateTest, APaneMovedUpByOutputsCloseButtonOrTheViewMenuIsDrawnWhole)
{
    const std::string output = "pane: Output 0,701 1280 x 100";
    const std::string movedUp = "pane: Object 3,724 1274 x 254";
    for (const char* look : {"APPLookOff2003", "APPLookVS"}) {
        SCOPED_TRACE(look);
        FreshHomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps(kLogOnAgain, {
            "drag 60 101 200 300 500 700 600 900 600 990 600 1000",  // below Output, at the bottom edge
            "click 640 300",
            "see " + output,
            "click 1271 710",  // Output's close button
            "see " + movedUp,
            "shot closed.xwd",
            "key alt+v",
            "key o",  // View > Output: shown again
            "see " + output,
            "shot shown.xwd",
            "key alt+v",
            "key o",  // and hidden
            "see " + movedUp,
            "shot hidden.xwd",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        for (const char* shot : {"closed.xwd", "shown.xwd", "hidden.xwd"})
            ExpectOnScreen(shot);
    }
}

// The Object pane docked below Output at the bottom edge, Output pushed to
// its minimum, the Object group floated and docked back at the bottom edge:
// Alt+2 hides Output and the group moves up into its place under its own
// caption, drawn whole (the screen equals a fresh paint), in each look. It
// moved up under Output's caption: its row moved after it had painted.
TEST_F(DesktopPaneStateTest, AGroupDockedBackBelowOutputMovesUpUnderItsOwnCaption)
{
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookOff2003", "APPLookVS"}) {
        SCOPED_TRACE(look != nullptr ? look : "classic look");
        FreshHomeInLook(look);
        if (HasFatalFailure())
            return;
        // The classic look's home is a fresh one: the Tutorial shows at the logon.
        const DesktopRun run = Run(Steps(look != nullptr ? kLogOnAgain : kLogOn, {
            "drag 60 101 200 300 500 700 600 900 600 990 600 1000",  // below Output, at the bottom edge
            "drag 600 802 600 700 600 400 600 200",                  // Output at its minimum
            "see pane: Object 3,773 1274 x 205",
            "drag 600 759 600 700 600 500 600 400 600 401",  // the group floated
            "drag 600 401 600 700 600 900 600 990 600 1000",  // and docked back at the bottom edge
            "see pane: Object 3,773 1274 x 205",
            "key alt+2",
            "see pane: Object 3,724 1274 x 254",
            "click 640 300",
            "shot hidden.xwd",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        ExpectOnScreen("hidden.xwd");
        fs::copy_file(folder / "hidden.xwd", folder / (std::string(look != nullptr ? look : "classic") + ".xwd"),
                      fs::copy_options::overwrite_existing);
    }
}

// The Output pane pinned to its strip, the keys in the editor, in each look:
// Alt+2 slides it out with the keys, Alt+2 again slides it back and gives the
// editor its keys, a third Alt+2 slides it out again and Esc there slides it
// back: the letters typed next reach the editor. Output stayed out and kept
// the keys: Alt+2 never hid it, Esc did nothing and the letters were lost.
TEST_F(DesktopPaneStateTest, AltTwoAndEscSlideAPinnedOutputPaneBackAndTheEditorGetsTheKeys)
{
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        SCOPED_TRACE(look != nullptr ? look : "classic look");
        if (look != nullptr) {
            FreshHomeInLook(look);
            if (HasFatalFailure())
                return;
        }
        const DesktopRun run = Run(Steps({look != nullptr ? kLogOnAgain : kLogOn, {
            "click 1255 913",  // Output's pin
            "click 640 300",   // the editor: Output slides in
            "see auto-hidden pane: Output in",
            "shot pinned.xwd",
            "key alt+2",
            "see auto-hidden pane: Output out",
            "shot out.xwd",
            "save out.txt",
            "key alt+2",
            "see auto-hidden pane: Output in",
            "shot back.xwd",
            "save back.txt",
            "key alt+2",
            "see auto-hidden pane: Output out",
            "shot again.xwd",
            "key Escape",
            "see auto-hidden pane: Output in",
            "shot escaped.xwd",
            "type zz",
            "see text: zz",
            "shot typed.xwd",
            "save typed.txt",
        }, kCloseUnsaved}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        struct Seen {
            const char* texts;
            bool shown;
        };
        for (const Seen& seen : {Seen{"out.txt", true}, Seen{"back.txt", false}, Seen{"typed.txt", false}}) {
            const std::string texts = DesktopFileText(folder / seen.texts);
            EXPECT_EQ(seen.shown, DesktopHasLine(texts, "auto-hidden pane: Output out")) << seen.texts << "\n" << texts;
            EXPECT_EQ(!seen.shown, texts.find("\ncaret after: ") != std::string::npos)
                << seen.texts << ": the editor has the keys while Output is back\n" << texts;
        }
        for (const char* shot : {"pinned.xwd", "out.xwd", "back.xwd", "again.xwd", "escaped.xwd", "typed.xwd"})
            ExpectOnScreen(shot);
        // Its button on the strip as it was before Output first slid out.
        auto button = [&](const char* name) { return DesktopShot::Read(folder / name).Area(0, 990, 200, 1024); };
        EXPECT_TRUE(button("pinned.xwd") == button("typed.xwd")) << "the button as it was";
        if (look == nullptr)
            for (const char* shot : {"pinned", "out", "back", "again", "escaped", "typed"})
                fs::copy_file(folder / (std::string(shot) + ".xwd"), folder / (std::string("classic-") + shot + ".xwd"),
                              fs::copy_options::overwrite_existing);
    }
}

// The Output pane pinned, a batch run that prints: Output slides out to show
// the line, but the keys typed next still go to the editor, and Output slides
// back in by itself. They were lost: Output took the keyboard.
TEST_F(DesktopPaneStateTest, ABatchWritingToAPinnedOutputPaneLeavesTheKeysToTheEditor)
{
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 1255 913",  // Output's pin
        "click 640 300",   // the editor: Output slides in
        "see auto-hidden pane: Output in",
        "type print 'seen'",
        "key F5",
        "type --typed",
        "see text: print 'seen'--typed",
        "see auto-hidden pane: Output in",
        "shot typed.xwd",
        "save typed.txt",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    ExpectOnScreen("typed.xwd");
}

// The Output pane pinned, the pointer resting where it slides out, a batch
// that fails: Output slides out with the error and stays out while the
// pointer rests on it, the keys still the editor's; the pointer gone, it
// slides back in.
// The Output pane pinned, the pointer resting where it slides out, a batch
// whose first part fails and whose second waits two seconds: Output slides
// out with the error and stays out while the pointer rests on it, the keys
// still the editor's; the pointer gone, it slides back in. Output holds the
// error line all the while.
TEST_F(DesktopPaneStateTest, APinnedOutputPaneABatchSlidOutStaysWhileThePointerRestsOnIt)
{
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 1255 913",  // Output's pin
        "click 640 300",   // the editor: Output slides in
        "see auto-hidden pane: Output in",
        "type select * from NoSuchTable",
        "key Return",
        "type go",
        "key Return",
        "type waitfor delay '00:00:02'",
        "hover 640 960",  // where Output slides out
        "key F5",
        "see auto-hidden pane: Output out",
        "some query status: Query batch completed",
        "type --typed",
        "see text: waitfor delay '00:00:02'--typed",
        "shot out.xwd",
        "save out.txt",
        "hover 640 300",
        "see auto-hidden pane: Output in",
        "shot in.xwd",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const std::string out = DesktopFileText(folder / "out.txt");
    EXPECT_TRUE(DesktopHasLine(out, "auto-hidden pane: Output out")) << "still out:\n" << out;
    EXPECT_NE(std::string::npos, out.find("\ncaret after: ")) << "the editor has the keys:\n" << out;
    ExpectOnScreen("out.xwd");
    ExpectOnScreen("in.xwd");
}

// In each look, a pane the user clicked into and then pinned by its pin: the
// Object group at the left, Output at the bottom. Once the pointer has left
// it, it slides in behind its button, and the letters typed next reach the
// editor. The Object group stayed out over the documents with the keys until
// the editor was clicked; the letters were lost.
TEST_F(DesktopPaneStateTest, APaneClickedIntoAndPinnedSlidesInAndTheEditorGetsTheKeys)
{
    struct Pinned {
        const char* pane;
        const char* body;  // a click there gives it the keys
        const char* pin;
    };
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        SCOPED_TRACE(look != nullptr ? look : "classic look");
        if (look != nullptr) {
            FreshHomeInLook(look);
            if (HasFatalFailure())
                return;
        }
        const Pinned panes[] = {{"Object", "100 600", "175 101"}, {"Output", "600 960", "1255 913"}};
        std::vector<std::string> steps = look != nullptr ? kLogOnAgain : kLogOn;
        std::string typed;
        for (const Pinned& pinned : panes) {
            const std::string name = pinned.pane;
            typed += "z" + name;
            steps = Steps(steps, {
                "click " + std::string(pinned.body),
                "shot " + name + "-active.xwd",
                "click " + std::string(pinned.pin),
                "hover 640 300",  // over the editor, not clicked
                "see auto-hidden pane: " + name + " in",
                "type z" + name,
                "see text: " + typed,
                "shot " + name + "-typed.xwd",
                "save " + name + "-typed.txt",
            });
        }
        const DesktopRun run = Run(Steps(steps, kCloseUnsaved));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        for (const Pinned& pinned : panes)
            ExpectOnScreen((std::string(pinned.pane) + "-typed.xwd").c_str());
        KeepShots(folder, look != nullptr ? look : "classic");
    }
}

// Right after the start, the editor never clicked: each road by which a
// pane hands the keys back (pinning the Object group or Output while it has
// them, Esc in Output slid out by Alt+2, closing the floating Object group
// by its X) leaves them with the query window's editor, which holds the
// letters typed next.
TEST_F(DesktopPaneStateTest, KeysAPaneHandsBackRightAfterTheStartReachTheEditor)
{
    struct Road {
        const char* name;
        std::vector<std::string> steps;  // from the start up to the keys handed back
    };
    const Road roads[] = {
        {"tree-pinned", {"click 100 600", "see focus: SysTreeView32", "click 175 101", "hover 640 300",
                         "see auto-hidden pane: Object in"}},
        {"output-pinned", {"click 600 960", "see focus: ListBox", "click 1255 913", "hover 640 300",
                           "see auto-hidden pane: Output in"}},
        {"output-gone", {"click 1255 913", "hover 640 300", "see auto-hidden pane: Output in", "key alt+2",
                            "see auto-hidden pane: Output out", "some focus: KtvControlBar", "key Escape",
                            "see auto-hidden pane: Output in"}},
        {"float-closed", {"dblclick 60 101", "click 100 200", "see focus: SysTreeView32", "click 188 104",
                          "hover 640 300"}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        FreshHomeInLook(nullptr);
        const std::string name = road.name;
        const std::string typed = "z" + name;
        const DesktopRun run = Run(Steps({kLogOn, road.steps, {
            "type " + typed,
            "see text: " + typed,
            "shot " + name + ".xwd",
            "save " + name + ".txt",
        }, kCloseUnsaved}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        ExpectOnScreen((name + ".xwd").c_str());
        const std::string texts = DesktopFileText(folder / (name + ".txt"));
        EXPECT_TRUE(DesktopHasLine(texts, "caret after: " + typed)) << "typed into the editor:\n" << texts;
        KeepShots(folder, name);
    }
}

// In each look, Output docked at the screen's right edge, and the Object
// group dragged by its caption onto Output's top edge, just below Output's
// caption, and let go there: the group docks above Output in its column. It
// floated where it was let go.
TEST_F(DesktopPaneStateTest, AGroupLetGoAtTheTopEdgeOfOutputAtTheRightDocksAboveIt)
{
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        SCOPED_TRACE(look != nullptr ? look : "classic look");
        if (look != nullptr) {
            FreshHomeInLook(look);
            if (HasFatalFailure())
                return;
        }
        const DesktopRun run = Run(Steps({look != nullptr ? kLogOnAgain : kLogOn, {
            "drag 300 913 600 600 1200 300 1270 300 1279 300 1279 301",  // Output by its caption, to the right edge
            "click 640 300",
            "shot docked.xwd",
            "save docked.txt",
            "drag 60 101 300 300 800 300 1150 200 1230 116 1230 117",  // the group to Output's top edge
            "click 640 300",
            "shot dropped.xwd",
            "save dropped.txt",
            "close",
            "end",
        }}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        ExpectOnScreen("dropped.xwd");
        const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
        const std::map<std::string, PanePlace> dropped = PanesIn(folder / "dropped.txt");
        ASSERT_EQ(1u, docked.count("Output")) << Describe(docked);
        ASSERT_EQ(1280, docked.at("Output").left + docked.at("Output").width) << "Output at the right edge";
        ASSERT_EQ(1u, dropped.count("Object")) << Describe(dropped);
        ASSERT_EQ(1u, dropped.count("Output")) << Describe(dropped);
        const PanePlace group = dropped.at("Object");
        const PanePlace output = dropped.at("Output");
        // The Object tab lies inside its group's border, in Output's column.
        EXPECT_LE(output.left, group.left) << Describe(dropped);
        EXPECT_GE(output.left + output.width, group.left + group.width) << Describe(dropped);
        EXPECT_GT(group.width, output.width - 10) << "as wide as the column: " << Describe(dropped);
        EXPECT_LE(group.top + group.height, output.top) << "above Output: " << Describe(dropped);
        KeepShots(folder, look != nullptr ? look : "classic");
    }
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

class DesktopPaneStripTest : public DesktopHarnessTest {};

// Black drawn on the auto-hide strip at the left edge (no button paints it).
int BlackOnLeftStrip(const DesktopShot& shot)
{
    return shot.CountNear(0x000000, 0, 0, 90, 22, 1000);
}

// In each look, Output dropped onto the Object pane's caption joins its tabs
// (Object, Depot, Output) and the group is pinned: a click on each tab's
// button on the strip slides that pane out at once, and a click elsewhere
// slides it back. Before, the first click drew the other buttons long and
// black, moved the clicked one away from the pointer and slid nothing out.
TEST_F(DesktopPaneStripTest, AClickOnEachTabOfAPinnedGroupSlidesItsPaneOutAndDrawsNoBlack)
{
    struct Tab {
        const char* pane;
        const char* click;  // its button on the left strip, where it is then
    };
    // The clicked button grows to show its label, so the lower ones first.
    const Tab tabs[] = {{"Output", "click 9 175"}, {"Depot", "click 9 131"}, {"Object", "click 9 107"}};
    for (const char* look : {"APPLookNet", "APPLookVS", "APPLookOff2003"}) {
        SCOPED_TRACE(look);
        FreshHomeInLook(look);
        if (HasFatalFailure())
            return;
        std::vector<std::string> steps = Steps(kLogOnAgain, {
            "drag 300 913 300 800 200 300 100 101 101 101",  // onto the Object pane's caption
            "click 176 101",  // the group's pin
            "click 640 700",  // elsewhere, where no caret blinks
            "see auto-hidden pane: Output in",
            "shot pinned.xwd",
        });
        for (const Tab& tab : tabs) {
            const std::string name = std::string(look) + "-" + tab.pane;
            steps = Steps(steps, {
                tab.click,
                "see auto-hidden pane: " + std::string(tab.pane) + " out",
                "shot " + name + "-out.xwd",
                "click 640 700",
                "see auto-hidden pane: " + std::string(tab.pane) + " in",
                "shot " + name + "-in.xwd",
            });
        }
        const DesktopRun run = Run(Steps(steps, {"close", "end"}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        EXPECT_EQ(0, BlackOnLeftStrip(DesktopShot::Read(folder / "pinned.xwd")));
        for (const Tab& tab : tabs) {
            for (const char* when : {"-out.xwd", "-in.xwd"}) {
                const std::string name = std::string(look) + "-" + tab.pane + when;
                ExpectOnScreen(name.c_str());
                EXPECT_EQ(0, BlackOnLeftStrip(DesktopShot::Read(folder / name))) << name;
            }
        }
    }
}

// Pixels that differ between two shots in a band of rows, inside and outside a rectangle.
std::pair<int, int> ChangedInAndOut(const DesktopShot& a, const DesktopShot& b, std::pair<int, int> rows, int left,
                                    int top, int right, int bottom)
{
    std::pair<int, int> changed{0, 0};
    for (int y = rows.first; y < std::min({a.height, b.height, rows.second}); ++y) {
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const size_t at = size_t(y) * size_t(a.width) + size_t(x);
            if (a.pixels[at] == b.pixels[at])
                continue;
            const bool in = x >= left && x < right && y >= top && y < bottom;
            ++(in ? changed.first : changed.second);
        }
    }
    return changed;
}

// In each look, Output dragged by its caption into the middle of the Object
// pane's body, away from its caption, tab strip and edges: the outline shows
// the floating frame there (not a docked place), and the drop floats Output
// there, the Object pane as it was.
TEST_F(DesktopPaneStripTest, APaneLetGoOnAnotherPanesBodyDoesWhatItsOutlineShowed)
{
    for (const char* look : {"APPLookNet", "APPLookVS", "APPLookOff2003"}) {
        SCOPED_TRACE(look);
        FreshHomeInLook(look);
        if (HasFatalFailure())
            return;
        const std::string name = look;
        const DesktopRun run = Run(Steps(kLogOnAgain, {
            "click 100 600",  // the object tree, where no caret blinks
            "save " + name + "-start.txt",
            "shot " + name + "-start.xwd",
            "hold 300 913 300 800 200 500 100 500 101 500",
            "shot " + name + "-body.xwd",
            "release",
            "click 100 600",
            "see window: Output",  // its floating frame
            "save " + name + "-floated.txt",
            "shot " + name + "-floated.xwd",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const DesktopShot start = DesktopShot::Read(folder / (name + "-start.xwd"));
        const DesktopShot body = DesktopShot::Read(folder / (name + "-body.xwd"));
        // The outline lies in the pane's body around the pointer; between the captions
        // (Output's lit while it is dragged, the Object pane's not) nothing else changed.
        const std::pair<int, int> outline = ChangedInAndOut(start, body, {116, 880}, 0, 400, 400, 620);
        EXPECT_GT(outline.first, 200) << "an outline around the pointer";
        EXPECT_LT(outline.second, 500) << "no docked place shown elsewhere";
        const PanePlace object = PanesIn(folder / (name + "-start.txt"))["Object"];
        const PanePlace after = PanesIn(folder / (name + "-floated.txt"))["Object"];
        EXPECT_EQ(object.height, after.height) << "the Object pane keeps its place";
        EXPECT_EQ(object.width, after.width);
        ExpectOnScreen((name + "-floated.xwd").c_str());
    }
}

// The 2003 look with docking tab colours: the left group, Depot in front,
// pinned by its pin and unpinned from Depot slid out, comes back in its
// place with coloured tabs. Each tab takes the table's colour of its place
// when first drawn: Depot comes back after the hidden Project tab, third,
// so it shows the third colour where it showed the second.
TEST_F(DesktopPaneStripTest, AGroupPinnedAndUnpinnedShowsItsTabsInTheColoursOfTheirPlaces)
{
    FreshHomeInLook("APPLookOff2003", {"APPLookOff23TabClr"});
    if (HasFatalFailure())
        return;
    const std::vector<std::string> depotInFront = {
        "click 95 991",  // Depot's tab: in front
        "click 640 700",
        "shot docked.xwd",
        "save docked.txt",
    };
    // Pinned by the group's pin; slid out from Depot's button on the strip
    // and unpinned by its pin there.
    const DesktopRun run = Run(Steps({kLogOnAgain, depotInFront, PinnedSteps("Depot", "176 101", "640 700"),
                                      UnpinnedSteps("Depot", "10 165", "195 101", "640 700"), {"close", "end"}}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    ExpectOnScreen("back.xwd");
    ExpectSameLayout(folder, "docked.txt", "back.txt");
    constexpr uint32_t kFirst = 0x94AFE6, kSecond = 0xFFDB75, kThird = 0xBDCD9F;  // the default colour table
    const DesktopShot docked = DesktopShot::Read(folder / "docked.xwd");
    const DesktopShot back = DesktopShot::Read(folder / "back.xwd");
    const auto objectTab = [](const DesktopShot& shot, uint32_t rgb) {
        return shot.CountNear(rgb, 12, 0, 978, 58, 1003);
    };
    const auto depotTab = [](const DesktopShot& shot, uint32_t rgb) {
        return shot.CountNear(rgb, 12, 60, 978, 125, 1003);
    };
    EXPECT_GT(objectTab(docked, kFirst), 150);
    EXPECT_GT(depotTab(docked, kSecond), 400);
    EXPECT_GT(objectTab(back, kFirst), 150);
    EXPECT_GT(depotTab(back, kThird), 400);
}

}  // namespace
}  // namespace tw::desktoptest
