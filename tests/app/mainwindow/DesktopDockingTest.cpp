// Panes and toolbars moved about the real program's main window on an X
// desktop, as a user moves them (see the harness): each step ends with a
// screenshot, looked at by whoever changes this layout, and the paint
// self-check's report.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {


// Places on the 1280 x 1024 screen of the layout a fresh home starts with.
constexpr const char kOutputCaption[] = "300 913";     // the Output pane, docked at the bottom
constexpr const char kOutputFloating[] = "300 916";    // its floating frame's caption, where it was docked
constexpr const char kObjectCaption[] = "60 101";      // the Object pane (Object and Depot tabs), at the left
constexpr const char kObjectFloating[] = "100 104";    // its floating frame's caption
constexpr const char kOutputPin[] = "1255 913";        // the Output pane's pin button
constexpr const char kOutputHidden[] = "35 995";       // the Output button on the bottom auto-hide strip
constexpr const char kOutputSlidPin[] = "1255 892";    // the pin of the Output pane slid out over the strip
constexpr const char kObjectTree[] = "100 600";        // the Object pane's tree, below its items

std::string At(const char* place) { return place; }

void ExpectShots(const fs::path& folder, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width) << name;
        EXPECT_GT(shot.Count(kActiveCaption), 100) << name;
    }
}

// Tools > Customize by the keyboard, up to the sheet being active.
const std::vector<std::string> kOpenCustomize = {
    "key alt+t",
    "see window: ",  // the Tools menu is up
    "key c",
    "see active: Customize",
};

// On the sheet: the Toolbars page, Reset All answered Yes, the sheet closed.
const std::vector<std::string> kResetAllAndClose = {
    "key ctrl+Tab",  // the Toolbars page
    "see   Rena&me...",
    "click 756 468",  // Reset All
    "see   All your changes will be lost! Do you really want to reset all toolbars and menus?",
    "key Return",  // Yes
    "see active: Customize",
    "click 813 659",  // Close
    "gone window: Customize",
};

class DesktopDockingTest : public DesktopMadeHomeTest {
protected:
    // Logs on, shoots the screen, makes the one drag and shoots it again:
    // the screen before and after, each drawn whole and painted clean.
    std::pair<DesktopShot, DesktopShot> ShotsAroundDrag(const std::string& drag, const char* after)
    {
        const DesktopRun run = Run(Steps(kLogOn, {"shot start.xwd", drag, std::string("shot ") + after, "close", "end"}));
        EXPECT_EQ("0\n", run.exit) << Report(run);
        ExpectShots(folder, {"start.xwd", after});
        ExpectPaintClean(run);
        return {DesktopShot::Read(folder / "start.xwd"), DesktopShot::Read(folder / after)};
    }

    // The screen at the start, while the button is held and after it is let
    // go, for one drag made after logging on, the `before` steps and a click
    // on the Object pane's tree; `after` runs once it is let go. Each shot is
    // drawn whole and the run painted clean; a failed run fails fatally and
    // gives empty shots.
    struct HeldDragShots {
        DesktopShot start, held, floating;
    };
    HeldDragShots ShotsAroundHeldDrag(const std::vector<std::string>& before, const std::string& hold,
                                      const char* held, const std::vector<std::string>& after = {})
    {
        RunHeldDrag(Steps({
            kLogOn,
            before,
            {"click " + At(kObjectTree), "shot start.xwd", hold, std::string("shot ") + held, "release",
             "shot floating.xwd"},
            after,
            {"close", "end"},
        }));
        if (HasFatalFailure())
            return {};
        return {DesktopShot::Read(folder / "start.xwd"), DesktopShot::Read(folder / held),
                DesktopShot::Read(folder / "floating.xwd")};
    }

    void RunHeldDrag(const std::vector<std::string>& steps)
    {
        const DesktopRun run = Run(steps);
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectShots(folder, {"start.xwd", "floating.xwd"});
        ExpectPaintClean(run);
    }

    // The program started again on the same home and logged on (no tutorial
    // this time), then the steps.
    DesktopRun StartAgain(const std::vector<std::string>& steps)
    {
        for (const char* name : {"steps.txt", "exit.txt", "texts.txt", "display.txt", "paint.txt"})
            fs::remove(folder / name);
        return Run(Steps({"see   Connect", "key Return", "see query window: (embedded) - Untitled_1 - (New Query)"},
                         steps));
    }

    // The run's files and the program's home go, so that the next run starts
    // as on a fresh home; the screenshots stay.
    void StartAfresh()
    {
        for (const char* name : {"steps.txt", "exit.txt", "texts.txt", "display.txt", "paint.txt", "registry.reg"})
            fs::remove(folder / name);
        fs::remove_all(folder / "home");
        fs::create_directories(folder / "home");
    }

    // Where the layout a fresh home starts with puts the menu bar and the
    // panes, as the program's window texts give them once logged on. The
    // Object pane's group draws its caption above the pane, from 24 rows
    // over the pane's top (its edge line, then the caption); Output's caption
    // is the top of its own.
    struct FreshPlaces {
        int menuBottom = -1;
        ShownPlace object, output;
        // A press 9 rows into the Object pane's caption, or 8 into Output's.
        std::string OnObjectCaption(int x) const { return std::to_string(x) + " " + std::to_string(object.top - 15); }
        std::string OnOutputCaption(int x) const { return std::to_string(x) + " " + std::to_string(output.top + 8); }
    };

    // The places, from a run that logs on and closes; the home is fresh
    // again after it.
    void PlacesOfAFreshHome(FreshPlaces& places)
    {
        const DesktopRun run = Run(Steps(kLogOn, {"save places.txt", "close", "end"}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        places.menuBottom = PlaceIn(folder / "places.txt", "menu bar: ").Bottom();
        places.object = PlaceIn(folder / "places.txt", "pane: Object ");
        places.output = PlaceIn(folder / "places.txt", "pane: Output ");
        ASSERT_GT(places.menuBottom, 0) << run.texts;
        ASSERT_GT(places.object.top, places.menuBottom) << run.texts;
        ASSERT_GT(places.output.top, places.object.top) << run.texts;
        StartAfresh();
    }
};

// Floated by a double click on its caption and docked back by another, on the
// floating frame's caption; the tabbed Object pane likewise; Output dragged to
// the left edge, then onto the Object pane's caption as a tab; pinned to the
// auto-hide strip and shown from its button.
TEST_F(DesktopDockingTest, PanesFloatDockTabAndAutoHide)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "shot start.xwd",
        "dblclick " + At(kOutputCaption),
        "shot output-floating.xwd",
        "dblclick " + At(kOutputFloating),
        "shot output-docked.xwd",
        "dblclick " + At(kObjectCaption),
        "shot object-floating.xwd",
        "dblclick " + At(kObjectFloating),
        "shot object-docked.xwd",
        // Slides run on timers: their pictures wait for the pane's slide to end.
        "click " + At(kOutputPin),
        "click " + At(kObjectTree),  // elsewhere, where no caret blinks: the pane slides away
        "see auto-hidden pane: Output in",
        "shot output-pinned.xwd",
        "click " + At(kOutputHidden),
        "see auto-hidden pane: Output out",
        "shot output-shown.xwd",
        "click " + At(kObjectTree),
        "see auto-hidden pane: Output in",
        "shot output-hidden.xwd",
        "click " + At(kOutputHidden),
        "see auto-hidden pane: Output out",
        "shot output-again.xwd",
        "click " + At(kOutputSlidPin),  // pinned back in its place
        "none auto-hidden pane: Output",
        "shot output-unpinned.xwd",
        "drag 300 913 300 800 600 500 100 500 4 500 3 502 3 503",
        "shot output-left.xwd",
        "drag 30 101 60 200 140 120 140 101 141 101",
        "shot output-tabbed.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "output-floating.xwd", "output-docked.xwd", "object-floating.xwd",
                         "object-docked.xwd", "output-pinned.xwd", "output-shown.xwd", "output-hidden.xwd", "output-again.xwd",
                         "output-unpinned.xwd", "output-left.xwd", "output-tabbed.xwd"});
}

// The Output pane pinned, slid out and given the keys by a click on its
// button on the strip: a click on the Object pane's tree slides it back.
TEST_F(DesktopDockingTest, AClickElsewhereSlidesAnAutoHiddenPaneBackAtOnce)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click " + At(kOutputPin),
        "click " + At(kObjectTree),  // where no caret blinks
        "see auto-hidden pane: Output in",
        "shot pinned.xwd",
        "click " + At(kOutputHidden),
        "see auto-hidden pane: Output out",
        "shot shown.xwd",
        "click " + At(kObjectTree),
        "see auto-hidden pane: Output in",  // its slide back runs on timers
        "shot clicked.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"pinned.xwd", "shown.xwd", "clicked.xwd"});
    // The band above the strip where the pane slides out.
    auto band = [&](const char* name) { return DesktopShot::Read(folder / name).Area(200, 800, 1280, 980); };
    EXPECT_FALSE(band("pinned.xwd") == band("shown.xwd")) << "the pane was out";
    EXPECT_TRUE(band("pinned.xwd") == band("clicked.xwd")) << "and went back after the click";
    ExpectPaintClean(run);
}

// A toolbar dragged by its gripper from its own row into the first one, then
// another off into the MDI area where it floats; the main window sized to
// 300 x 200 by the desktop and back: the panes and the document area come back
// as they were.
TEST_F(DesktopDockingTest, AToolbarMovesRowsAndFloatsAndTheWindowShrinksAndGrowsBack)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "shot start.xwd",
        "drag 6 79 50 54 400 54 980 54",  // the Query toolbar, along the first row to its free end
        "shot toolbar-row.xwd",
        "drag 222 54 600 100 600 300 600 400",  // the Edit toolbar
        "see window: Edit Toolbar",
        "shot toolbar-floating.xwd",
        "size 300 200",
        "shot small.xwd",
        "size 1280 1024",
        "shot back.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "toolbar-row.xwd", "toolbar-floating.xwd", "back.xwd"});
}

// The main window restored from maximised, made small by its corner and then
// as large as it was: the menu bar, wrapped onto two lines when small, spans
// its row again on one line and everything below it is where it was, the
// whole screen alike, pixel for pixel.
TEST_F(DesktopDockingTest, TheMenuBarSpansItsRowAgainAfterTheWindowShrankAndGrew)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 70 124",   // the object tree's top item, where no caret blinks
        "click 1251 8",   // the main window's restore button
        "shot restored.xwd",
        "drag 1276 1020 900 700 456 400",  // its bottom right corner
        "shot small.xwd",
        "drag 456 400 1276 1020",  // back in one move
        "shot grown.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"restored.xwd", "small.xwd", "grown.xwd"});
    const DesktopShot restored = DesktopShot::Read(folder / "restored.xwd");
    const DesktopShot small = DesktopShot::Read(folder / "small.xwd");
    const DesktopShot grown = DesktopShot::Read(folder / "grown.xwd");
    EXPECT_FALSE(restored.pixels == small.pixels) << "the window was made small";
    int differ = 0, top = grown.height, bottom = -1, left = grown.width, right = -1;
    for (int y = 0; y < grown.height && restored.height == grown.height; ++y) {
        for (int x = 0; x < grown.width; ++x) {
            const size_t at = size_t(y) * size_t(grown.width) + size_t(x);
            if (restored.pixels[at] == grown.pixels[at])
                continue;
            ++differ;
            top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
        }
    }
    EXPECT_EQ(0, differ) << "pixels differ in (" << left << ", " << top << ") - (" << right << ", " << bottom << ")";
    ExpectPaintClean(run);
}

// Where a block of pixels of one screenshot shows in another, searched row by
// row; (-1, -1) when it shows nowhere.
std::pair<int, int> FindArea(const DesktopShot& shot, const DesktopShot& from, int left, int top, int right, int bottom)
{
    const std::vector<uint32_t> block = from.Area(left, top, right, bottom);
    const int width = right - left, height = bottom - top;
    for (int y = 0; y + height <= shot.height; ++y) {
        for (int x = 0; x + width <= shot.width; ++x) {
            bool alike = true;
            for (int row = 0; row < height && alike; ++row)
                alike = std::equal(block.begin() + row * width, block.begin() + (row + 1) * width,
                                   shot.pixels.begin() + (size_t(y + row) * size_t(shot.width) + size_t(x)));
            if (alike)
                return {x, y};
        }
    }
    return {-1, -1};
}

// The Object pane, as tall as the main window, dragged by its caption into
// the middle of the editor and let go: it floats wholly on the screen, its
// tab strip (Object and Depot) in view, not below the screen's bottom.
TEST_F(DesktopDockingTest, APaneFloatedByItsCaptionLiesWhollyOnTheScreen)
{
    const auto [start, floating] = ShotsAroundDrag("drag 60 101 200 200 500 400 600 420", "floating.xwd");
    if (HasFailure())
        return;
    // The pane's Object and Depot tabs, found where it floats.
    const std::pair<int, int> tabs = FindArea(floating, start, 4, 983, 118, 1001);
    EXPECT_GT(tabs.first, 300) << "the tabs at (" << tabs.first << ", " << tabs.second << ")";
    // Its caption, the active one, at the top of the frame above them.
    EXPECT_GT(floating.CountNear(kActiveCaption, 2, tabs.first, 90, tabs.first + 150, tabs.second), 1000);
}

// A slider is a thin strip: a press on the pane just beside it, on the
// Output pane's caption below the strip over it or on the Object pane's edge
// left of the strip beside it, drags the slider and sizes the pane; the pane
// stays docked and is not dragged away.
struct SliderGrab {
    const char* name;
    std::string drag;  // pressed beside the strip, moved 100 pixels away
    bool across;       // the strip runs across the screen (the pane's caption top moves), else down (its right end)
    int before, after; // where the docked pane's caption edge was and must be
};

// The edge of a docked pane's caption (the inactive caption's grey): the
// Output pane's top, found down its middle, or the Object pane's right end,
// found along its caption's first rows (from `top`), above its buttons.
int CaptionEdge(const DesktopShot& shot, bool across, int top)
{
    if (across) {
        for (int y = 700; y < 1000; ++y)
            if (shot.CountNear(0x808080, 0, 250, y, 350, y + 10) == 1000)
                return y;
        return -1;
    }
    int x = 100;
    while (x < 600 && shot.CountNear(0x808080, 0, x, top, x + 1, top + 3) == 3)
        ++x;
    return x > 100 ? x - 1 : -1;
}

TEST_F(DesktopDockingTest, APressBesideASliderOnAPaneDragsTheSlider)
{
    FreshPlaces places;
    PlacesOfAFreshHome(places);
    if (HasFatalFailure())
        return;
    const int outputTop = places.output.top;
    auto row = [](int x, int y) { return " " + std::to_string(x) + " " + std::to_string(y); };
    const SliderGrab grabs[] = {
        // The Output caption's top row, under its strip (the 4 rows above it).
        {"output", "drag" + row(300, outputTop + 1) + row(300, outputTop - 45) + row(300, outputTop - 99), true,
         outputTop, outputTop - 99},
        // The Object pane's edge left of its strip (200-203); its caption ends at 199.
        {"object", "drag 198 500 240 500 298 500", false, 199, 297},
    };
    const int objectCaptionTop = places.object.top - 24;
    for (const SliderGrab& grab : grabs) {
        SCOPED_TRACE(grab.name);
        const DesktopRun run = Run(Steps(kLogOn, {"shot before.xwd", grab.drag, "shot after.xwd", "close", "end"}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectShots(folder, {"before.xwd", "after.xwd"});
        EXPECT_EQ(grab.before, CaptionEdge(DesktopShot::Read(folder / "before.xwd"), grab.across, objectCaptionTop));
        EXPECT_NEAR(grab.after, CaptionEdge(DesktopShot::Read(folder / "after.xwd"), grab.across, objectCaptionTop), 2)
            << "the pane stays docked and its edge follows the pointer";
        ExpectPaintClean(run);
        fs::copy_file(folder / "after.xwd", folder / (std::string(grab.name) + ".xwd"),
                      fs::copy_options::overwrite_existing);
        StartAfresh();
    }
}

// The Edit toolbar's gripper dragged a row down and to the left, as a hand
// moves, to the second row's start: it lands there, first in the row, and
// the Query toolbar (the database box) makes room after it.
TEST_F(DesktopDockingTest, AToolbarDraggedIntoTheNextRowLandsWhereItIsDropped)
{
    const auto [start, dropped] = ShotsAroundDrag("drag 222 54 150 64 80 74 2 84", "dropped.xwd");
    if (HasFailure())
        return;
    // The Edit toolbar's buttons, from the first row.
    const std::pair<int, int> edit = FindArea(dropped, start, 226, 44, 330, 62);
    EXPECT_LT(edit.first, 20) << "at (" << edit.first << ", " << edit.second << ")";
    EXPECT_GT(edit.second, 66) << "in the second row";
    // The database box, from the start of the second row.
    const std::pair<int, int> box = FindArea(dropped, start, 10, 70, 150, 86);
    EXPECT_GT(box.first, edit.first + 100) << "the box at (" << box.first << ", " << box.second << ")";
    EXPECT_EQ(70, box.second);
}

// The Edit toolbar's gripper dragged along its row to the left in small
// steps, as a hand moves, over the Standard toolbar, the first of the row, to
// the row's start: while held the Edit toolbar shows in front of it, and let
// go it stays there, the Standard toolbar right after it and the rest of the
// row where it was; started again, the program shows the row so.
TEST_F(DesktopDockingTest, AToolbarDraggedInFrontOfTheFirstOfItsRowGoesThere)
{
    std::string hold = "hold 222 54";
    for (int x = 202; x >= 2; x -= 20)
        hold += " " + std::to_string(x) + " 54";
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 600 300",  // the editor, which keeps the keys
        "shot start.xwd",
        hold,
        "shot held.xwd",
        "release",
        "shot dropped.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const DesktopRun again = StartAgain({"click 600 300", "shot restarted.xwd", "close", "end"});
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
    ExpectShots(folder, {"start.xwd", "held.xwd", "dropped.xwd", "restarted.xwd"});
    const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
    for (const char* name : {"held.xwd", "dropped.xwd", "restarted.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        // The Edit toolbar's buttons, and the Standard toolbar's first ones.
        const std::pair<int, int> edit = FindArea(shot, start, 226, 44, 330, 62);
        const std::pair<int, int> standard = FindArea(shot, start, 14, 44, 110, 62);
        EXPECT_LT(edit.first, 30) << "the Edit toolbar first in the row, at (" << edit.first << ", " << edit.second
                                  << ")";
        EXPECT_EQ(44, edit.second);
        EXPECT_GT(standard.first, edit.first + 100)
            << "the Standard toolbar after it, at (" << standard.first << ", " << standard.second << ")";
        EXPECT_EQ(44, standard.second);
        // The Session toolbar onwards stay where they were.
        EXPECT_TRUE(shot.Area(575, 40, 1280, 66) == start.Area(575, 40, 1280, 66));
    }
}

// The Session toolbar's gripper dragged on a slant, in small steps as a hand
// moves, from its row to the middle of the editor: it floats there.
TEST_F(DesktopDockingTest, AToolbarDraggedOnASlantFloats)
{
    std::string drag = "drag 579 54";
    for (int i = 1; i <= 25; ++i)
        drag += " " + std::to_string(579 + 8 * i) + " " + std::to_string(54 + 16 * i);
    const DesktopRun run = Run(Steps(kLogOn, {
        drag,
        "see window: Session Toolbar",
        "shot floating.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"floating.xwd"});
    // Its caption under the pointer, let go at (779, 454).
    const DesktopShot shot = DesktopShot::Read(folder / "floating.xwd");
    EXPECT_GT(shot.CountNear(kActiveCaption, 2, 700, 430, 860, 470), 300);
}

// The Navigate toolbar, last in the top row with room beside it, dragged by
// its gripper down and to the right in small steps, as a hand moves, into the
// empty end of the second row: it lands there, though each step carried it
// along its own row as well.
TEST_F(DesktopDockingTest, AToolbarDraggedOnASlantInSmallStepsReachesTheNextRow)
{
    std::string drag = "drag 722 54";
    for (int i = 1; i <= 28; ++i)
        drag += " " + std::to_string(722 + 2 * i) + " " + std::to_string(54 + i);
    const auto [start, dropped] = ShotsAroundDrag(drag, "dropped.xwd");
    if (HasFailure())
        return;
    // The Navigate toolbar's buttons, from the first row.
    const std::pair<int, int> navigate = FindArea(dropped, start, 735, 44, 930, 62);
    EXPECT_GT(navigate.second, 66) << "in the second row, at (" << navigate.first << ", " << navigate.second << ")";
    EXPECT_GT(navigate.first, 735) << "along to where it was let go";
}

// The Output pane floated and dragged to the screen's right edge, where the
// Snippets pane stands: it docks there, its caption along the top.
TEST_F(DesktopDockingTest, APaneDocksOnTheRightWhereTheSnippetsPaneIs)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "dblclick " + At(kOutputCaption),
        "shot output-floating.xwd",
        "drag 300 916 800 600 1200 500 1277 500 1277 501",
        "shot output-right.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"output-floating.xwd", "output-right.xwd"});
    // The docked pane's caption and Snippets' beside it, the inactive
    // caption's grey, at the top right (the editor there before).
    const DesktopShot right = DesktopShot::Read(folder / "output-right.xwd");
    EXPECT_GT(right.CountNear(0x808080, 0, 1080, 96, 1240, 106), 1100);
}

// The Output pane floated and dragged onto the Snippets pane, which stands at
// the screen's right edge and takes no page: let go over Snippets' upper or
// lower part it docks above or below Snippets, the two sharing the right
// side; over Snippets' left edge it docks between Snippets and the editor;
// at the screen's very edge it docks outside Snippets; docked above, it is
// there again after a restart. Docked on the side,
// it is as wide as it was made (it was never docked on a side before), not
// as wide as its floating frame, which spans the editor.
struct SnippetsDrop {
    const char* name;
    const char* at;  // where the pointer rests and lets go
    // Where the pane's caption label must be, against the Snippets pane's.
    std::function<void(std::pair<int, int> output, std::pair<int, int> snippets)> expect;
    bool restarted = false;  // checked again after the program was ended and started again
    bool floated = true;     // floated by a double click first, else dragged from where it is docked
};

// The panes' caption labels, grey on a docked pane not in use, as a fresh
// home shows them: Output at the bottom, Snippets at the right.
constexpr int kOutputLabel[] = {202, 908, 240, 918};
constexpr int kSnippetsLabel[] = {1182, 95, 1232, 107};

TEST_F(DesktopDockingTest, APaneDroppedOnTheSnippetsPaneDocksBesideIt)
{
    const SnippetsDrop drops[] = {
        {"above", "1230 250",
         [](std::pair<int, int> output, std::pair<int, int> snippets) {
             EXPECT_GT(output.first, 1170) << "Output at the right side";
             EXPECT_GT(snippets.first, 1170) << "Snippets at the right side";
             EXPECT_LT(output.second, snippets.second - 100) << "Output above Snippets";
         },
         true},
        {"below", "1230 800",
         [](std::pair<int, int> output, std::pair<int, int> snippets) {
             EXPECT_EQ(std::make_pair(kSnippetsLabel[0], kSnippetsLabel[1]), snippets) << "Snippets where it was";
             EXPECT_GT(output.first, 1170) << "Output at the right side";
             EXPECT_GT(output.second, snippets.second + 100) << "Output below Snippets";
         }},
        {"inside", "1180 500",
         [](std::pair<int, int> output, std::pair<int, int> snippets) {
             EXPECT_EQ(std::make_pair(kSnippetsLabel[0], kSnippetsLabel[1]), snippets) << "Snippets where it was";
             EXPECT_GT(output.first, 600) << "Output beside the editor";
             EXPECT_LT(output.first, snippets.first - 100) << "Output left of Snippets";
             EXPECT_GT(output.first, snippets.first - 200) << "Output as wide as it was made, not half the screen";
             EXPECT_LT(output.second, 110) << "Output from the top";
         }},
        {"outside", "1278 500",
         [](std::pair<int, int> output, std::pair<int, int> snippets) {
             EXPECT_LT(snippets.first, kSnippetsLabel[0] - 100) << "Snippets moved in";
             EXPECT_GT(snippets.first, kSnippetsLabel[0] - 200) << "Output as wide as it was made, not half the screen";
             EXPECT_GT(output.first, snippets.first + 50) << "Output right of Snippets";
             EXPECT_LT(output.second, 110) << "Output from the top";
         }},
        // Dragged by its caption from the bottom, where it is docked as wide
        // as the frame, straight to the edge: as wide as the outline showed.
        {"outside, from the bottom", "1278 500",
         [](std::pair<int, int> output, std::pair<int, int> snippets) {
             EXPECT_LT(snippets.first, kSnippetsLabel[0] - 100) << "Snippets moved in";
             EXPECT_GT(snippets.first, kSnippetsLabel[0] - 200) << "Output as wide as it was made, not half the screen";
             EXPECT_GT(output.first, snippets.first + 50) << "Output right of Snippets";
             EXPECT_LT(output.second, 110) << "Output from the top";
         },
         false, false},
    };
    for (const SnippetsDrop& drop : drops) {
        SCOPED_TRACE(drop.name);
        const std::string at = drop.at;
        const std::string rest = at.substr(0, at.find(' ')) + " " + std::to_string(std::stoi(at.substr(at.find(' '))) + 1);
        const std::string move = "800 600 1100 500 " + at + " " + rest;
        const DesktopRun run = Run(Steps(kLogOn, {
            "shot start.xwd",
            // Dragged from its dock it is the pane in use, its caption lit: a
            // click on the tree afterwards greys it as the others are.
            drop.floated ? "dblclick " + At(kOutputCaption) : "hover " + At(kObjectTree),
            (drop.floated ? "drag 300 916 " : "drag " + At(kOutputCaption) + " ") + move,
            drop.floated ? "hover " + At(kObjectTree) : "click " + At(kObjectTree),
            "shot dropped.xwd",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectShots(folder, {"start.xwd", "dropped.xwd"});
        ExpectPaintClean(run);
        std::vector<const char*> shots = {"dropped.xwd"};
        if (drop.restarted) {
            const DesktopRun again = StartAgain({"shot again.xwd", "close", "end"});
            ASSERT_EQ("0\n", again.exit) << Report(again);
            ExpectPaintClean(again);
            shots.push_back("again.xwd");
        }
        const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
        for (const char* shot : shots) {
            SCOPED_TRACE(shot);
            const DesktopShot dropped = DesktopShot::Read(folder / shot);
            const auto label = [&](const int (&area)[4]) {
                return FindArea(dropped, start, area[0], area[1], area[2], area[3]);
            };
            const std::pair<int, int> output = label(kOutputLabel), snippets = label(kSnippetsLabel);
            SCOPED_TRACE("Output's label at (" + std::to_string(output.first) + ", " + std::to_string(output.second) +
                         "), Snippets' at (" + std::to_string(snippets.first) + ", " +
                         std::to_string(snippets.second) + ")");
            EXPECT_NE(-1, output.first) << "Output docked, its caption shown";
            EXPECT_NE(-1, snippets.first) << "Snippets' caption shown";
            if (output.first != -1 && snippets.first != -1)
                drop.expect(output, snippets);
        }
        fs::copy_file(folder / "dropped.xwd", folder / (std::string(drop.name) + ".xwd"),
                      fs::copy_options::overwrite_existing);
        StartAfresh();
    }
}

// The Output pane docked above the Snippets pane, the two sharing the right
// side: the screen made very small and as large as before, the two panes
// have their heights again, the whole screen as it was.
TEST_F(DesktopDockingTest, PanesSharingASideGetTheirProportionsBackAfterTheScreenWasSmall)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "dblclick " + At(kOutputCaption),
        "drag 300 916 800 600 1100 500 1230 250 1230 251",
        "click " + At(kObjectTree),  // where no caret blinks
        "shot before.xwd",
        "size 200 150",
        "shot small.xwd",
        "size 1280 1024",
        "shot after.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"before.xwd", "after.xwd"});
    const DesktopShot before = DesktopShot::Read(folder / "before.xwd");
    const DesktopShot after = DesktopShot::Read(folder / "after.xwd");
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    int differ = 0, top = before.height, bottom = -1;
    for (size_t at = 0; at < before.pixels.size(); ++at) {
        if (before.pixels[at] == after.pixels[at])
            continue;
        ++differ;
        top = std::min(top, int(at / size_t(before.width))), bottom = std::max(bottom, int(at / size_t(before.width)));
    }
    EXPECT_EQ(0, differ) << "pixels differ in rows " << top << " - " << bottom;
    ExpectPaintClean(run);
}

// Dragged out of its column by its caption and docked back by a double
// click on its floating frame's caption, the Object pane, docked under the
// Snippets pane before, is there again at its size: the Snippets pane keeps
// its place and the query window its room, then and after a restart.
TEST_F(DesktopDockingTest, ADoubleClickDocksAPaneBackWhereItWasAndTheQueryWindowKeepsItsRoom)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "shot start.xwd",
        "drag 60 101 200 200 500 400 600 400 600 401",     // floats, its caption under the pointer
        "drag 600 401 800 500 1100 600 1230 800 1230 801",  // onto Snippets' lower half: docked under it
        "shot below.xwd",
        "drag 1210 734 1000 600 800 450 600 400 600 401",   // out again by its caption
        "shot out.xwd",
        "dblclick 600 401",
        "click 600 300",  // on in the query window: the pane's caption greys
        "shot back.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "below.xwd", "out.xwd", "back.xwd"});
    ExpectPaintClean(run);
    const DesktopRun again = StartAgain({"shot again.xwd", "close", "end"});
    ASSERT_EQ("0\n", again.exit) << Report(again);

    const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
    const DesktopShot below = DesktopShot::Read(folder / "below.xwd");
    // The Object pane's caption label, under Snippets.
    const std::pair<int, int> object = FindArea(below, start, 4, 95, 34, 107);
    ASSERT_GT(object.first, 1170) << "docked in the Snippets pane's column, at (" << object.first << ", "
                                  << object.second << ")";
    ASSERT_GT(object.second, 400);
    for (const char* name : {"back.xwd", "again.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        const std::pair<int, int> back = FindArea(shot, start, 4, 95, 34, 107);
        EXPECT_EQ(object.first, back.first) << "Object's label back in the column, at (" << back.first << ", "
                                            << back.second << ")";
        EXPECT_EQ(object.second, back.second) << "at its height, not some pixels taller";
        EXPECT_EQ(std::make_pair(kSnippetsLabel[0], kSnippetsLabel[1]),
                  FindArea(shot, start, kSnippetsLabel[0], kSnippetsLabel[1], kSnippetsLabel[2], kSnippetsLabel[3]))
            << "Snippets where it was";
        // The query window's tab, whole, left of the column.
        const std::pair<int, int> tab = FindArea(shot, start, 246, 95, 460, 110);
        EXPECT_NE(-1, tab.first) << "the query window's tab shown";
        EXPECT_EQ(95, tab.second);
    }
}

// Panes dragged out by their caption or their tab float at the size they
// were made with, where they are let go, and never over the main window's
// caption and menu bar.
struct FloatDrop {
    const char* name;
    std::string drag;
    // Where the pointer is let go: the floating frame lies around it.
    int x, y;
};

TEST_F(DesktopDockingTest, APaneFloatsAtItsMadeSizeWhereItIsLetGoBelowTheMenu)
{
    FreshPlaces places;
    PlacesOfAFreshHome(places);
    if (HasFatalFailure())
        return;
    const FloatDrop drops[] = {
        {"caption", "drag " + places.OnObjectCaption(60) + " 200 200 500 400 600 400 600 401", 600, 401},
        {"tab", "drag 95 991 95 900 400 600 600 400 600 401", 600, 401},
        {"caption, let go on the menu", "drag " + places.OnObjectCaption(60) + " 200 200 500 100 600 30 600 31", 600, 31},
    };
    const int menuBottom = places.menuBottom;
    for (const FloatDrop& drop : drops) {
        SCOPED_TRACE(drop.name);
        const auto [start, floating] = ShotsAroundDrag(drop.drag, "floating.xwd");
        if (HasFailure())
            return;
        // The title and menu bars as they were.
        EXPECT_TRUE(start.Area(0, 0, 1280, menuBottom) == floating.Area(0, 0, 1280, menuBottom))
            << "nothing over the menu";
        // The frame's caption, the active one, around where it was let go.
        const int top = std::max(menuBottom, drop.y - 100);
        EXPECT_GT(floating.CountNear(kActiveCaption, 2, drop.x - 60, top, drop.x + 60, drop.y + 100), 1000);
        // The editor well below it as it was: the frame is no taller than it was made.
        EXPECT_TRUE(start.Area(drop.x - 60, drop.y + 300, drop.x + 60, drop.y + 400) ==
                    floating.Area(drop.x - 60, drop.y + 300, drop.x + 60, drop.y + 400))
            << "the frame reaches far below where it was let go";
        fs::copy_file(folder / "floating.xwd", folder / (std::string(drop.name) + ".xwd"),
                      fs::copy_options::overwrite_existing);
        StartAfresh();
    }
}

// The Depot tab of the Object pane, brought to the front and closed by its
// caption's close button, comes back from View > Depot in front as it was;
// the Project pane, never shown at first, joins the group from View >
// Project in front of the others, its empty tree shown.
TEST_F(DesktopDockingTest, ClosedPanesComeBackFromTheViewMenu)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "shot start.xwd",
        "click 95 991",   // the Depot tab
        "shot depot-front.xwd",
        "click 190 101",  // the group's close button: the Depot pane closes
        "shot closed.xwd",
        "key alt+v",
        "see window: ",  // the View menu is up
        "key d",
        "shot depot.xwd",
        "key alt+v",
        "see window: ",
        "key p",
        "shot project.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "depot-front.xwd", "closed.xwd", "depot.xwd", "project.xwd"});
    // The Object pane's column: its caption, its tree and its tab strip.
    auto pane = [&](const char* name) { return DesktopShot::Read(folder / name).Area(0, 92, 200, 1004); };
    auto tabs = [&](const char* name) { return DesktopShot::Read(folder / name).Area(0, 975, 200, 1004); };
    EXPECT_FALSE(tabs("depot-front.xwd") == tabs("closed.xwd")) << "the Depot tab is gone";
    EXPECT_TRUE(pane("depot-front.xwd") == pane("depot.xwd")) << "the Depot pane in front as before";
    EXPECT_FALSE(tabs("depot.xwd") == tabs("project.xwd")) << "a third tab";
    // In front, the Project pane's tree holds nothing: white below its caption.
    const DesktopShot project = DesktopShot::Read(folder / "project.xwd");
    EXPECT_EQ(project.CountNear(0xFFFFFF, 0, 10, 120, 180, 300), 170 * 180) << "the Project pane's empty tree";
    EXPECT_TRUE(project.CountNear(0xFFFFFF, 0, 10, 120, 180, 300) !=
                DesktopShot::Read(folder / "start.xwd").CountNear(0xFFFFFF, 0, 10, 120, 180, 300))
        << "the object tree shows its items";
}

// Large Icons switched on and off from the customise sheet's Options page:
// the toolbar rows grow to hold the large buttons whole and come back exactly
// as they were, without the gaps the large layout would leave.
TEST_F(DesktopDockingTest, LargeIconsOnAndOffRefitTheToolbarRows)
{
    std::vector<std::string> steps = Steps(kLogOn, {"shot start.xwd", "save start.txt"});
    steps = Steps(steps, kToggleLargeIcons);
    steps = Steps(steps, {"shot large.xwd", "save large.txt"});
    steps = Steps(steps, kToggleLargeIcons);
    steps = Steps(steps, {"shot back.xwd", "close", "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "large.xwd", "back.xwd"});
    const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
    const DesktopShot large = DesktopShot::Read(folder / "large.xwd");
    const DesktopShot back = DesktopShot::Read(folder / "back.xwd");
    // The menu bar and the two toolbar rows: the screen's lines down to where they end.
    const int barsBottom = BarsBottom(folder / "start.txt");
    ASSERT_GT(barsBottom, 0) << run.texts;
    auto band = [barsBottom](const DesktopShot& shot) {
        return std::vector<uint32_t>(shot.pixels.begin(), shot.pixels.begin() + barsBottom * 1280);
    };
    EXPECT_NE(band(start), band(large)) << "large buttons";
    EXPECT_EQ(band(start), band(back)) << "the rows as they were";
    // Large, the Object pane's caption (a block of the inactive caption's
    // grey) moves down by both rows' growth: they hold the large buttons.
    auto paneTop = [](const DesktopShot& shot) {
        for (int y = 60; y < 400; ++y)
            if (shot.CountNear(0x808080, 0, 60, y, 140, y + 10) == 800)
                return y;
        return 0;
    };
    EXPECT_GE(paneTop(large) - paneTop(start), 40);
    // In the tall second row the database box (its white face) is level with
    // the Execute button's green arrow, not at the row's top.
    const ShownPlace secondRow = PlaceIn(folder / "large.txt", "toolbar: Query(execute sql) Toolbar ");
    ASSERT_GT(secondRow.top, 0) << DesktopFileText(folder / "large.txt");
    auto middleOf = [&](const std::function<bool(uint32_t)>& wanted, int left, int right) {
        int first = -1, last = -1;
        for (int y = secondRow.top + 1; y < secondRow.Bottom(); ++y)  // inside the row's white top edge
            for (int x = left; x < right; ++x)
                if (wanted(large.pixels[size_t(y) * 1280 + size_t(x)])) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
        return (first + last) / 2;
    };
    const int box = middleOf([](uint32_t pixel) { return pixel == 0xFFFFFF; }, 60, 61);
    const int arrow = middleOf(
        [](uint32_t pixel) { return (pixel >> 8 & 0xFF) > 100 && (pixel >> 16 & 0xFF) < 80 && (pixel & 0xFF) < 80; },
        355, 385);
    EXPECT_LE(std::abs(box - arrow), 3) << "box at " << box << ", arrow at " << arrow;
}

// A toolbar row with a gap: the Edit toolbar moved down to the second row
// leaves the Session and Result toolbars where they were in the first. Large
// Icons on and off again: every toolbar is back in its place, the gap too.
TEST_F(DesktopDockingTest, LargeIconsOnAndOffKeepTheToolbarsPlaces)
{
    std::vector<std::string> steps = Steps(kLogOn, {"drag 222 54 150 64 80 74 2 84", "shot start.xwd"});
    steps = Steps(steps, kToggleLargeIcons);
    steps = Steps(steps, {"shot large.xwd"});
    steps = Steps(steps, kToggleLargeIcons);
    steps = Steps(steps, {"shot back.xwd", "close", "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "large.xwd", "back.xwd"});
    // The menu bar and the two toolbar rows.
    auto rows = [&](const char* name) { return DesktopShot::Read(folder / name).Area(0, 0, 1280, 92); };
    EXPECT_TRUE(rows("start.xwd") != rows("large.xwd")) << "large buttons";
    EXPECT_TRUE(rows("start.xwd") == rows("back.xwd")) << "the toolbars where they were";
    ExpectPaintClean(run);
}

// Reset All on the customise sheet's Toolbars page puts every toolbar back as
// it came: the database box still names the query window's database and lists
// the server's databases, and the rows look as they did, every button shown.
TEST_F(DesktopDockingTest, ResetAllKeepsTheDatabaseBoxAndTheToolbarRows)
{
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, {
        "click 600 300",  // the editor, which keeps the keys
        "shot start.xwd",
        "click 150 79",  // the database box's arrow
        "shot list.xwd",
        "key Escape",
    }), kOpenCustomize), kResetAllAndClose), {
        "click 600 300",
        "shot reset.xwd",
        "save reset.txt",
        "click 150 79",
        "shot list-reset.xwd",
        "key Escape",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "list.xwd", "reset.xwd", "list-reset.xwd"});
    EXPECT_TRUE(DesktopHasLine(DesktopFileText(folder / "reset.txt"), "database: TarnSample"));
    // The menu bar and both toolbar rows; the box's open list below it.
    auto rows = [&](const char* name) { return DesktopShot::Read(folder / name).Area(0, 40, 1280, 92); };
    auto list = [&](const char* name) { return DesktopShot::Read(folder / name).Area(0, 88, 180, 200); };
    EXPECT_TRUE(rows("start.xwd") == rows("reset.xwd")) << "the rows as they were";
    EXPECT_FALSE(list("start.xwd") == list("list.xwd")) << "the list was open";
    EXPECT_TRUE(list("list.xwd") == list("list-reset.xwd")) << "the same databases listed";
    ExpectPaintClean(run);
}

// A button dragged from the Commands page onto the Standard toolbar widens it
// and pushes the toolbars after it along the row. Reset All takes the button
// away again: every toolbar goes back to where a fresh home has it, with no
// gap after the Standard toolbar, and a restart shows the same.
TEST_F(DesktopDockingTest, ResetAllAfterAButtonWasAddedLeavesTheRowsAsOnAFreshHome)
{
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(Steps(Steps(kLogOn, {
        "click 600 300",  // the editor, which keeps the keys
        "shot start.xwd",
    }), kOpenCustomize), {
        "drag 648 484 500 300 200 64 186 54",  // Close, from the File commands, onto the Standard toolbar
        "see active: Customize",
        "click 813 659",  // Close
        "gone window: Customize",
        "click 600 300",
        "shot added.xwd",
    }), kOpenCustomize), kResetAllAndClose), {
        "click 600 300",
        "shot reset.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const DesktopRun again = StartAgain({"click 600 300", "shot restarted.xwd", "close", "end"});
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
    ExpectShots(folder, {"start.xwd", "added.xwd", "reset.xwd", "restarted.xwd"});
    // The title, the menu bar and both toolbar rows.
    auto rows = [&](const char* name) { return DesktopShot::Read(folder / name).Area(0, 0, 1280, 92); };
    EXPECT_TRUE(rows("start.xwd") != rows("added.xwd")) << "the button was added";
    EXPECT_TRUE(rows("start.xwd") == rows("reset.xwd")) << "the rows as on a fresh home";
    EXPECT_TRUE(rows("start.xwd") == rows("restarted.xwd")) << "and so after a restart";
}

// The same with a restart between the drop and the reset: the next start
// shows the toolbars pushed along as they were left, and Reset All then puts
// them back in their own places, with no gap after the Standard toolbar.
TEST_F(DesktopDockingTest, ResetAllAfterARestartLeavesNoGapAfterTheWidenedToolbar)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 600 300",
        "shot start.xwd",
    }), Steps(kOpenCustomize, {
        "drag 648 484 500 300 200 64 186 54",  // Close, from the File commands, onto the Standard toolbar
        "see active: Customize",
        "click 813 659",  // Close
        "gone window: Customize",
        "click 600 300",
        "shot added.xwd",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const DesktopRun again = StartAgain(Steps(Steps(Steps({
        "click 600 300",
        "shot restarted.xwd",
    }, kOpenCustomize), kResetAllAndClose), {
        "click 600 300",
        "shot reset.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
    ExpectShots(folder, {"start.xwd", "added.xwd", "restarted.xwd", "reset.xwd"});
    auto rows = [&](const char* name) { return DesktopShot::Read(folder / name).Area(0, 0, 1280, 92); };
    EXPECT_TRUE(rows("added.xwd") == rows("restarted.xwd")) << "the restart shows the rows as they were left";
    EXPECT_TRUE(rows("start.xwd") == rows("reset.xwd")) << "the rows as on a fresh home";
}

// While customising, a button dragged off its toolbar and dropped in the
// editor is deleted; the status line that described it goes back to the idle
// prompt, and the toolbar closes up without it. The sheet stays active:
// Escape closes it.
TEST_F(DesktopDockingTest, AButtonDraggedOffItsToolbarTakesItsPromptAlong)
{
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {
        "click 600 300",  // the editor, which keeps the keys
        "shot start.xwd",
    }), kOpenCustomize), {
        "see status: Ready",
        "drag 168 54 200 150 300 700",  // Print, off the Standard toolbar into the editor
        "see status: Ready",
        "see active: Customize",  // the sheet is still the window the keys go to
        "shot removed.xwd",
        "key Escape",
        "gone window: Customize",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "removed.xwd"});
    // The Standard toolbar's buttons from Print on moved left.
    auto print = [&](const char* name) { return DesktopShot::Read(folder / name).Area(156, 44, 180, 64); };
    EXPECT_FALSE(print("start.xwd") == print("removed.xwd")) << "Print is gone from the toolbar";
    ExpectPaintClean(run);
}

// While customising, a floating toolbar that the sheet partly covers is
// edited from a button: its customise menu opens on a right click, and the
// toolbar comes in front of the sheet, all of it, and stays there once the
// menu is closed.
TEST_F(DesktopDockingTest, AFloatingToolbarEditedWhileCustomisingComesInFrontOfTheSheet)
{
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {
        "click 600 300",  // the editor, which keeps the keys
        "drag 577 54 600 100 600 300 600 400",  // the Session toolbar, floated over the editor
        "see window: Session Toolbar",
    }), kOpenCustomize), {
        "drag 500 352 600 352 700 352",  // the sheet, by its caption, over the toolbar's right part
        "shot covered.xwd",
        "rclick 553 422",  // the toolbar's first button
        "shot menu.xwd",
        "key Escape",
        "see active: Session Toolbar",
        "shot edited.xwd",
        "click 800 352",  // the sheet's caption
        "see active: Customize",
        "key Escape",
        "gone window: Customize",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"covered.xwd", "menu.xwd", "edited.xwd"});
    // The toolbar's caption where the sheet lay over it.
    auto barCaption = [&](const char* name) {
        return DesktopShot::Read(folder / name).CountNear(kActiveCaption, 2, 618, 394, 663, 410);
    };
    EXPECT_EQ(0, barCaption("covered.xwd")) << "the sheet over the toolbar";
    EXPECT_GT(barCaption("menu.xwd"), 250) << "the toolbar in front while its menu is open";
    EXPECT_GT(barCaption("edited.xwd"), 250) << "and after it";
    ExpectPaintClean(run);
}

// The user's own button images, ".\UserImages.bmp" in the home folder: a strip
// of two 16 x 15 images, a red one and a blue one, as a 24-bit BMP.
void WriteUserImages(const fs::path& home)
{
    const int width = 32, height = 15, rowBytes = width * 3;
    const uint32_t pixelBytes = uint32_t(rowBytes * height), offset = 54;
    std::vector<uint8_t> bmp(offset + pixelBytes, 0);
    auto put16 = [&](size_t at, uint32_t v) { bmp[at] = uint8_t(v); bmp[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, v); put16(at + 2, v >> 16); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, offset + pixelBytes);
    put32(10, offset);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, pixelBytes);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* bgr = &bmp[offset + size_t(y) * rowBytes + size_t(x) * 3];
            bgr[x < 16 ? 2 : 0] = 255;  // red, then blue
        }
    }
    std::ofstream(home / "UserImages.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                                  std::streamsize(bmp.size()));
}

// With user images in the home folder, Button Appearance offers them: the
// New Query Window button is given the red one, drawn on in blue in the
// image editor (the colour picked from the editor's palette), and shows it
// on the toolbar. Back from the editor the keys are where they were, on
// Edit..., and OK is pressed from the keyboard; the customise sheet is the
// active window again.
TEST_F(DesktopDockingTest, AButtonTakesAUserImageChosenAndRedrawnOnButtonAppearance)
{
    WriteUserImages(folder / "home");
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {
        "click 600 300",  // the editor, which keeps the keys
        "shot start.xwd",
    }), kOpenCustomize), {
        "rclick 20 53",  // New Query Window, on the Standard toolbar
        "shot menu.xwd",  // its customise menu is up
        "click 80 133",  // Button Appearance...
        "see active: Button Appearance",
        "shot appearance.xwd",
        "click 460 436",  // Select User-defined Image
        "click 576 467",  // the red image
        "shot chosen.xwd",
        "click 790 492",  // Edit...
        "see active: Edit Button Image",
        "click 708 478",  // blue, on the palette
        "drag 503 464 573 464 643 464",  // the pencil, pressed, moved and let go across the picture
        "shot drawn.xwd",
        "click 699 665",  // OK
        "gone window: Edit Button Image",
        "see focus: Button",  // Edit... has the keys again
        "shot back.xwd",
        "key Tab",     // on to OK (the label is greyed for an image only)
        "key Return",
        "gone window: Button Appearance",
        "see active: Customize",  // back where the user came from
        "shot red.xwd",
        "click 813 659",  // Close
        "gone window: Customize",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "red.xwd"});
    auto redOnNew = [&](const char* name) {
        return DesktopShot::Read(folder / name).CountNear(0xFF0000, 8, 10, 44, 32, 64);
    };
    EXPECT_EQ(0, redOnNew("start.xwd"));
    EXPECT_GT(redOnNew("red.xwd"), 100) << "the button shows the red user image";
    const int blueOnNew = DesktopShot::Read(folder / "red.xwd").CountNear(0x0000FF, 8, 10, 44, 32, 64);
    EXPECT_GE(blueOnNew, 3) << "with the blue drawn on it";
    ExpectPaintClean(run);
}

// A toolbar made on the customise sheet's Toolbars page floats with nothing
// on it yet, as wide as its caption needs to show its whole name, and the
// sheet stays the active window: Escape closes it.
TEST_F(DesktopDockingTest, ANewToolbarFloatsWithItsWholeNameInItsCaption)
{
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {
        "click 600 300",
    }), kOpenCustomize), {
        "key ctrl+Tab",  // the Toolbars page
        "see   &New...",
        "key alt+n",
        "see active: Toolbar Name",
        "type My Own Toolbar",
        "key Return",
        "see window: My Own Toolbar",
        "see active: Customize",  // the sheet, not the new bar's frame
        "shot newbar.xwd",
        "key Escape",
        "gone window: Customize",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"newbar.xwd"});
    // The new bar's caption, active or not, right of the sheet's toolbar list.
    const DesktopShot shot = DesktopShot::Read(folder / "newbar.xwd");
    const int caption = shot.CountNear(kActiveCaption, 2, 630, 500, 800, 520) + shot.CountNear(0x808080, 2, 630, 500, 800, 520);
    EXPECT_GT(caption, 700) << "a caption wide enough for the name";
    ExpectPaintClean(run);
}

// Started, ended and started again, twice: the panes keep the first layout,
// the Output pane running under the Snippets pane to the screen's edge, from
// the first restart on.
TEST_F(DesktopDockingTest, ARestartKeepsThePanesWhereTheyWere)
{
    const DesktopRun first = Run(Steps(kLogOn, {"shot first.xwd", "close", "end"}));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    for (const char* shot : {"second.xwd", "third.xwd"}) {
        const DesktopRun again = StartAgain({std::string("shot ") + shot, "close", "end"});
        ASSERT_EQ("0\n", again.exit) << Report(again);
    }
    ExpectShots(folder, {"first.xwd", "second.xwd", "third.xwd"});
    // The panes' corner: the right part of Output and the Snippets pane.
    auto corner = [](const DesktopShot& shot) {
        std::vector<uint32_t> pixels;
        for (int y = 90; y < 1004; ++y)
            for (int x = 1120; x < 1280; ++x)
                pixels.push_back(shot.pixels[size_t(y) * 1280 + size_t(x)]);
        return pixels;
    };
    const DesktopShot one = DesktopShot::Read(folder / "first.xwd");
    EXPECT_EQ(corner(one), corner(DesktopShot::Read(folder / "second.xwd"))) << "the first restart";
    EXPECT_EQ(corner(one), corner(DesktopShot::Read(folder / "third.xwd"))) << "a later restart";
}

// The layout the program is left with, the one a fresh home starts with or
// one the user arranged, is the one the next start shows: the whole screen
// after the restart's logon is the same, pixel for pixel, as before the exit.
// A first run makes the sample database and is forgotten but for it (its
// settings file goes), so that each run connects as fast and says so alike.
struct ArrangedLayout {
    const char* name;
    std::vector<std::string> steps;  // done after the logon, before the picture
    const char* treeTop = "70 124";  // the object tree's top item in that layout
    const char* look = nullptr;      // the look option selected, when not the classic one
    const char* pinned = nullptr;    // the pane pinned away: it slides in once the editor has the focus
};

void PrintTo(const ArrangedLayout& layout, std::ostream* out) { *out << layout.name; }

class DesktopLayoutRestartTest : public DesktopHarnessTest, public ::testing::WithParamInterface<ArrangedLayout> {
protected:
    // A run that logs on, does the steps, takes the picture with the object
    // tree's top item chosen (where no caret blinks; the editor was clicked
    // first, so that its commands show alike) and ends the program.
    DesktopRun LogOnAndLeave(const std::vector<std::string>& steps, const std::string& shot)
    {
        const std::string treeTop = GetParam().treeTop;
        for (const char* name : {"steps.txt", "exit.txt", "texts.txt", "display.txt", "paint.txt"})
            fs::remove(folder / name);
        std::vector<std::string> all = {
            "see   Connect",
            "key Return",
            "see query window: (embedded) - Untitled_1 - (New Query)",
        };
        all = Steps(Steps(all, steps), {"click 600 300", "click " + treeTop});
        // The picture once the pinned pane's slide has ended.
        if (GetParam().pinned != nullptr)
            all.push_back(std::string("see auto-hidden pane: ") + GetParam().pinned + " in");
        return Run(Steps(all, {"shot " + shot, "close", "end"}));
    }
};

TEST_P(DesktopLayoutRestartTest, TheWholeScreenComesBackAsItWasLeft)
{
    const DesktopRun made = Run(Steps(kLogOn, {"close", "end"}));
    ASSERT_EQ("0\n", made.exit) << Report(made);
    ASSERT_TRUE(fs::remove(folder / "home" / "data" / "PosImg.dat"));
    if (GetParam().look != nullptr)
        WriteLookSettings(folder / "home" / "data" / "PosImg.dat", GetParam().look);

    const DesktopRun left = LogOnAndLeave(GetParam().steps, "left.xwd");
    ASSERT_EQ("0\n", left.exit) << Report(left);
    for (const char* shot : {"again.xwd", "third.xwd"}) {
        const DesktopRun again = LogOnAndLeave({}, shot);
        ASSERT_EQ("0\n", again.exit) << Report(again);
    }
    const DesktopShot before = DesktopShot::Read(folder / "left.xwd");
    ASSERT_EQ(1280, before.width);
    for (const char* shot : {"again.xwd", "third.xwd"}) {
        const DesktopShot after = DesktopShot::Read(folder / shot);
        ASSERT_EQ(before.pixels.size(), after.pixels.size()) << shot;
        int differ = 0, top = before.height, bottom = -1, leftmost = before.width, rightmost = -1;
        for (int y = 0; y < before.height; ++y) {
            for (int x = 0; x < before.width; ++x) {
                const size_t at = size_t(y) * size_t(before.width) + size_t(x);
                if (before.pixels[at] == after.pixels[at])
                    continue;
                ++differ;
                top = std::min(top, y), bottom = std::max(bottom, y);
                leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
            }
        }
        EXPECT_EQ(0, differ) << shot << ": pixels differ in (" << leftmost << ", " << top << ") - (" << rightmost
                             << ", " << bottom << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DesktopLayoutRestartTest,
    ::testing::Values(ArrangedLayout{"Default", {}},
                      // The Result toolbar floated, the Session toolbar moved
                      // to the second row, the Output pane pinned away.
                      ArrangedLayout{"Arranged",
                                     {"drag 722 54 722 120 700 400 700 500", "drag 579 54 590 79 500 79 420 79",
                                      "click " + At(kOutputPin)},
                                     "70 124",
                                     nullptr,
                                     "Output"},
                      // The Object pane docked at the screen's right edge,
                      // outside the Snippets pane.
                      ArrangedLayout{"ObjectOutsideSnippets",
                                     {"drag 60 101 300 300 800 400 1200 500 1277 500 1277 501"},
                                     "1150 124"},
                      // The Object pane docked at the Snippets pane's inner
                      // side, between the editor and Snippets.
                      ArrangedLayout{"ObjectInsideSnippets",
                                     {"drag 60 101 300 300 800 400 1150 500 1176 500 1176 501"},
                                     "1050 124"},
                      // The Object pane docked inside the Snippets pane, the
                      // Output pane pinned away to the bottom strip.
                      ArrangedLayout{"ObjectInsideSnippetsOutputPinned",
                                     {"drag 60 101 300 300 800 400 1150 500 1176 500 1176 501", "click " + At(kOutputPin)},
                                     "1050 124",
                                     nullptr,
                                     "Output"},
                      // The Snippets pane, which cannot be moved, widened by
                      // the splitter at its left.
                      ArrangedLayout{"SnippetsWidened", {"drag 1178 500 1100 500 900 500 780 500 780 501"}},
                      // The Output pane docked above the Snippets pane, in its column.
                      ArrangedLayout{"OutputAboveSnippets",
                                     {"dblclick " + At(kOutputCaption), "drag 300 916 800 600 1100 500 1230 250 1230 251"}},
                      // The flat look: the Edit toolbar floated (its frame
                      // as wide as its buttons), the Output pane pinned away.
                      ArrangedLayout{"NetArranged",
                                     {"drag 222 54 222 120 700 400 700 500", "click " + At(kOutputPin)},
                                     "70 124",
                                     "APPLookNet",
                                     "Output"},
                      // The flat look: the Navigate toolbar floated into the
                      // editor, then the Query toolbar (the database box)
                      // dragged by its gripper past the end of the top row: it
                      // stops against the row's end, which the row, laid out
                      // again at the next start before the frame takes its
                      // full width, is at first too short to reach.
                      ArrangedLayout{"NetQueryToolbarAtTheTopRowsEnd",
                                     {"drag 722 54 722 120 700 400 700 500", "drag 4 78 200 70 600 60 900 54 1100 54 1100 55"},
                                     "70 124",
                                     "APPLookNet"},
                      // The flat look: the Output pane floating, the Object
                      // pane pinned away to the left side's strip.
                      ArrangedLayout{"FloatingAndPinnedAway",
                                     {"dblclick " + At(kOutputCaption), "click 175 101"},
                                     "600 960",  // the floating Output pane's body
                                     "APPLookNet",
                                     "Object"},
                      // The gradient look, arranged as above: its toolbars'
                      // rounded corners drawn afresh in their new places.
                      ArrangedLayout{"Office2003Arranged",
                                     {"drag 722 54 722 120 700 400 700 500", "drag 579 54 590 79 500 79 420 79",
                                      "click " + At(kOutputPin)},
                                     "70 124",
                                     "APPLookOff2003",
                                     "Output"},
                      // The gradient look: the Output pane a tab of the Object
                      // pane's group.
                      ArrangedLayout{"OutputTabbedWithObject",
                                     {"dblclick " + At(kOutputCaption), "drag 300 916 300 600 100 300 60 101 60 102"},
                                     "70 124",
                                     "APPLookOff2003"}),
    [](const ::testing::TestParamInfo<ArrangedLayout>& info) { return std::string(info.param.name); });

// The tops of the pane captions (the active blue or the inactive grey, a
// caption's height tall) down one column of a screenshot, from a row on.
std::vector<int> CaptionTops(const DesktopShot& shot, int x, int from)
{
    std::vector<int> tops;
    for (int y = from, run = 0; y < shot.height; ++y) {
        const uint32_t pixel = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
        run = pixel == kActiveCaption || pixel == 0x808080 ? run + 1 : 0;
        if (run == 15)
            tops.push_back(y - 14);
    }
    return tops;
}

// The first row, from one on, where two screenshots differ down one column
// (where an outline drawn over the screen begins); -1 when none does.
int FirstChangedRow(const DesktopShot& before, const DesktopShot& after, int x, int from, int to)
{
    for (int y = from; y < to; ++y) {
        const size_t at = size_t(y) * size_t(before.width) + size_t(x);
        if (before.pixels[at] != after.pixels[at])
            return y;
    }
    return -1;
}

// The Object pane dragged by its caption, in a hand's steps, down to the
// frame's bottom edge below the Output pane: the outline shows it below
// Output at about the 200 pixels it was made with, and let go it docks
// there at that height; Output keeps its 100 pixels, the bottom row grows.
TEST_F(DesktopDockingTest, APaneDockedBelowTheBottomPaneTakesItsDockedSize)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "shot start.xwd",
        "hold 60 101 200 300 500 700 600 900 600 990 600 1000",
        "shot preview.xwd",
        "release",
        "shot docked.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "docked.xwd"});
    ExpectPaintClean(run);
    const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
    const DesktopShot preview = DesktopShot::Read(folder / "preview.xwd");
    const DesktopShot docked = DesktopShot::Read(folder / "docked.xwd");
    const std::vector<int> tops = CaptionTops(docked, 600, 500);
    ASSERT_EQ(2u, tops.size()) << "Output and Object below the editor";
    const int nStatusTop = 1004;  // the frame's status bar
    EXPECT_GE(tops[1] - tops[0], 96) << "Output keeps its 100 pixels";
    EXPECT_GE(nStatusTop - tops[1], 190) << "Object is about as tall as it was made";
    const int nOutline = FirstChangedRow(start, preview, 600, 500, nStatusTop);
    EXPECT_NEAR(tops[1], nOutline, 4) << "the outline showed where it docks";
}

// The Object pane docked below the Output pane as above; the slider between
// them dragged down past the frame's bottom, or up past the editor, in a
// hand's steps: the pane it pushes stops with its caption, its tabs and a
// line of its content in view. Output hidden and shown again with Alt+2 is
// in view again, at the size it had.
TEST_F(DesktopDockingTest, TheSliderBetweenBottomPanesStopsAtEachPanesMinimum)
{
    const int nStatusTop = 1004;
    const int nCaption = 18, nTabs = 24, nLine = 16;
    for (const bool bDown : {true, false}) {
        SCOPED_TRACE(bDown ? "down" : "up");
        StartAfresh();
        const DesktopRun run = Run(Steps(kLogOn, {
            "drag 60 101 200 300 500 700 600 900 600 990 600 1000",
            "shot docked.xwd",
            bDown ? "drag 600 802 600 850 600 950 600 1010 600 1020" : "drag 600 802 600 700 600 400 600 200",
            "shot pushed.xwd",
            "key alt+2",
            "shot hidden.xwd",
            "key alt+2",
            "shot shown.xwd",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectShots(folder, {"docked.xwd", "pushed.xwd", "shown.xwd"});
        ExpectPaintClean(run);
        const std::vector<int> docked = CaptionTops(DesktopShot::Read(folder / "docked.xwd"), 600, 500);
        ASSERT_EQ(2u, docked.size()) << "Output and Object below the editor";
        ASSERT_EQ(802, docked[1] - 3) << "the slider the drag presses";

        const std::vector<int> pushed = CaptionTops(DesktopShot::Read(folder / "pushed.xwd"), 600, 500);
        ASSERT_EQ(2u, pushed.size()) << "both panes still show their caption";
        if (bDown) {
            EXPECT_GE(nStatusTop - pushed[1], nCaption + nTabs + nLine) << "Object at its minimum";
            EXPECT_LT(nStatusTop - pushed[1], 90) << "and no more";
        } else {
            EXPECT_GE(pushed[1] - pushed[0], nCaption + nLine) << "Output at its minimum";
            EXPECT_LT(pushed[1] - pushed[0], 70) << "and no more";
        }

        // Hidden and shown again, Output is in view at the size it had, also
        // where that was more than half the row (it came back at half).
        EXPECT_EQ(1u, CaptionTops(DesktopShot::Read(folder / "hidden.xwd"), 600, 500).size()) << "Output hidden";
        const std::vector<int> shown = CaptionTops(DesktopShot::Read(folder / "shown.xwd"), 600, 500);
        ASSERT_EQ(2u, shown.size()) << "Output shown again";
        EXPECT_NEAR(pushed[1] - pushed[0], shown[1] - shown[0], 4) << "its size";
        EXPECT_GE(nStatusTop - shown[1], nCaption + nTabs + nLine) << "Object keeps its minimum";
    }
}

// How many pixels two screenshots differ in outside a rectangle, right of
// the Object pane and below the editor's first line (the pane's caption and
// the caret change as the drag begins).
int ChangedOutside(const DesktopShot& before, const DesktopShot& after, int left, int top, int right, int bottom)
{
    int changed = 0;
    for (int y = 150; y < before.height; ++y) {
        for (int x = 200; x < before.width; ++x) {
            const size_t at = size_t(y) * size_t(before.width) + size_t(x);
            if ((x < left || x >= right || y < top || y >= bottom) && before.pixels[at] != after.pixels[at])
                ++changed;
        }
    }
    return changed;
}

// The Object pane dragged by its caption, in a hand's steps, over the Output
// pane's body (it would float there), onto Output's caption (the tab shape
// over Output shows it would join it as a tab) and on to the Snippets pane's
// lower part (the outline over Snippets' lower half shows it would dock
// below Snippets), and let go there: one outline is on the screen at a time,
// the one before erased whole, and the pane docks where the last one showed.
TEST_F(DesktopDockingTest, ADraggedPaneShowsOneOutlineAtATimeAndDocksWhereTheLastShowed)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "shot start.xwd",
        "hold 60 101 200 300 500 700 600 940 600 960",
        "shot body.xwd",
        "hover 600 930",
        "hover 600 915",
        "shot caption.xwd",
        "hover 900 800",
        "hover 1230 780",
        "hover 1230 800",
        "shot snippets.xwd",
        "release",
        "shot dropped.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "dropped.xwd"});
    ExpectPaintClean(run);
    const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
    const DesktopShot body = DesktopShot::Read(folder / "body.xwd");
    const DesktopShot caption = DesktopShot::Read(folder / "caption.xwd");
    const DesktopShot snippets = DesktopShot::Read(folder / "snippets.xwd");
    const DesktopShot dropped = DesktopShot::Read(folder / "dropped.xwd");
    const int kOutput[] = {200, 903, 1280, 1006};     // the Output pane
    const int kSnippets[] = {1176, 88, 1280, 902};    // the Snippets pane

    EXPECT_GT(ChangedOutside(start, body, 0, 0, 0, 0), 100) << "an outline over Output's body";
    EXPECT_GT(ChangedOutside(start, caption, 0, 0, 0, 0), 100) << "the tab shape over Output shows";
    EXPECT_EQ(0, ChangedOutside(start, caption, kOutput[0], kOutput[1], kOutput[2], kOutput[3]))
        << "only over Output: the outline before is gone";
    EXPECT_GT(ChangedOutside(start, snippets, 0, 0, 0, 0), 100) << "an outline over Snippets";
    EXPECT_EQ(0, ChangedOutside(start, snippets, kSnippets[0], kSnippets[1], kSnippets[2], kSnippets[3]))
        << "only over Snippets: the tab shape over Output is gone";

    // Let go, the pane is below Snippets, its caption where the outline began.
    const std::vector<int> tops = CaptionTops(dropped, 1230, 80);
    ASSERT_EQ(3u, tops.size()) << "Snippets, the pane below it and Output";
    EXPECT_LT(tops[0], 100) << "Snippets where it was";
    const int nOutline = FirstChangedRow(start, snippets, 1230, 120, 900);
    EXPECT_NEAR(nOutline, tops[1], 4) << "the pane where the outline showed it";

    // Let go where the tab shape over Output shows, it joins Output's tabs.
    StartAfresh();
    const DesktopRun tab = Run(Steps(kLogOn, {
        "hold 60 101 200 300 500 700 600 940 600 960 600 930 600 915",
        "release",
        "shot tabbed.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", tab.exit) << Report(tab);
    ExpectPaintClean(tab);
    const DesktopShot tabbed = DesktopShot::Read(folder / "tabbed.xwd");
    EXPECT_EQ(1u, CaptionTops(tabbed, 600, 500).size()) << "one pane below the editor, not two";
    EXPECT_EQ(CaptionTops(tabbed, 600, 500), CaptionTops(tabbed, 60, 80)) << "the left side empty";
}

// A drag of each kind, in a hand's steps, down to the frame's bottom edge
// (or, for the slider and a toolbar, across the editor), Escape pressed with the button
// still down and then let go: the drag ends where it was, nothing is moved,
// docked or floated, and the outline is gone.
struct EscapedDrag {
    const char* name;
    const char* hold;  // pressed and moved through, the button kept down
};

TEST_F(DesktopDockingTest, EscapeDuringADragPutsEverythingBack)
{
    const EscapedDrag drags[] = {
        {"caption", "hold 60 101 200 300 500 700 600 1000 600 1001"},
        {"tab", "hold 95 991 95 900 500 900 600 1000 600 1001"},
        {"slider", "hold 198 500 250 500 350 500 400 500"},
        {"toolbar", "hold 577 54 600 100 600 300 600 400"},  // the Session toolbar, floated over the editor
    };
    for (const EscapedDrag& drag : drags) {
        SCOPED_TRACE(drag.name);
        StartAfresh();
        const DesktopRun run = Run(Steps(kLogOn, {
            "click " + At(kObjectTree),
            "shot start.xwd",
            "click 95 991",  // the Depot tab in front
            "shot depot.xwd",
            "click 40 991",  // and the Object tab again
            drag.hold,
            "shot dragging.xwd",
            "key Escape",
            "shot escaped.xwd",
            "release",
            "click " + At(kObjectTree),
            "shot after.xwd",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectShots(folder, {"start.xwd", "after.xwd"});
        ExpectPaintClean(run);
        const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
        const DesktopShot depot = DesktopShot::Read(folder / "depot.xwd");
        const DesktopShot dragging = DesktopShot::Read(folder / "dragging.xwd");
        const DesktopShot escaped = DesktopShot::Read(folder / "escaped.xwd");
        const DesktopShot after = DesktopShot::Read(folder / "after.xwd");
        EXPECT_GT(ChangedOutside(start, dragging, 0, 0, 0, 0), 100) << "the drag showed an outline";
        EXPECT_EQ(0, ChangedOutside(start, escaped, 0, 0, 0, 0)) << "Escape took the outline away";
        EXPECT_EQ(CaptionTops(start, 600, 500), CaptionTops(after, 600, 500)) << "Output alone below the editor";
        EXPECT_EQ(CaptionTops(start, 60, 80), CaptionTops(after, 60, 80)) << "the Object group where it was";
        EXPECT_EQ(std::make_pair(kOutputLabel[0], kOutputLabel[1]),
                  FindArea(after, start, kOutputLabel[0], kOutputLabel[1], kOutputLabel[2], kOutputLabel[3]))
            << "Output's caption where it was";
        // The group's Object and Depot tabs, one or the other in front.
        const std::pair<int, int> tabs = FindArea(after, start, 4, 983, 118, 1001);
        const std::pair<int, int> tabsDepot = FindArea(after, depot, 4, 983, 118, 1001);
        EXPECT_TRUE(tabs == std::make_pair(4, 983) || tabsDepot == std::make_pair(4, 983)) << "both tabs in the group";
        fs::copy_file(folder / "after.xwd", folder / (std::string(drag.name) + ".xwd"),
                      fs::copy_options::overwrite_existing);
    }
}

// The Depot tab joined to the Output pane, the two tabbed at the bottom; the
// Object pane dragged by its caption, in a hand's steps, onto that group's
// tab strip (a tab for it shows in the strip) and on over the status bar
// (the outline below the group shows): the tab it showed is gone from the
// strip, one preview at a time, and let go the pane docks below the group.
TEST_F(DesktopDockingTest, APaneDraggedOffATabStripLeavesNoTabThere)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "drag 95 991 95 900 300 900 300 913 300 914",  // Depot onto Output's caption
        "click " + At(kObjectTree),
        "shot grouped.xwd",
        "hold 60 101 200 300 300 700 300 985 300 990",
        "shot strip.xwd",
        "hover 400 1000",
        "hover 500 1012",
        "hover 500 1013",
        "shot edge.xwd",
        "release",
        "shot dropped.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"grouped.xwd", "dropped.xwd"});
    ExpectPaintClean(run);
    const DesktopShot grouped = DesktopShot::Read(folder / "grouped.xwd");
    const DesktopShot strip = DesktopShot::Read(folder / "strip.xwd");
    const DesktopShot edge = DesktopShot::Read(folder / "edge.xwd");
    const DesktopShot dropped = DesktopShot::Read(folder / "dropped.xwd");
    ASSERT_EQ(1u, CaptionTops(grouped, 600, 500).size()) << "Output and Depot one group below the editor";
    const int kStrip[] = {210, 980, 700, 998};  // the group's tabs and the strip right of them
    EXPECT_FALSE(grouped.Area(kStrip[0], kStrip[1], kStrip[2], kStrip[3]) ==
                 strip.Area(kStrip[0], kStrip[1], kStrip[2], kStrip[3]))
        << "a tab for the pane shows in the strip";
    EXPECT_TRUE(grouped.Area(kStrip[0], kStrip[1], kStrip[2], kStrip[3]) ==
                edge.Area(kStrip[0], kStrip[1], kStrip[2], kStrip[3]))
        << "over the status bar the strip is as it was";
    EXPECT_GT(ChangedOutside(grouped, edge, 0, 975, 1280, 1000), 100) << "the outline at the bottom edge";
    const std::vector<int> tops = CaptionTops(dropped, 600, 500);
    ASSERT_EQ(2u, tops.size()) << "let go, the pane docks below the group";
    EXPECT_NEAR(tops[1], FirstChangedRow(grouped, edge, 600, 500, 1004), 2) << "where the outline showed it";
}

// The Depot tab dragged onto the Output pane's caption, then the Output tab
// out of that group to the foot of the Snippets column, in a hand's steps:
// Depot is left alone in the group's place below the editor. After the exit
// each of two restarts shows the panes as they were left, in each look: the
// Object pane at the left, Depot below the editor with its content, Output
// below Snippets; no pane moved, no empty band. Before the exit Depot's
// caption, where the group's active one was, shows Depot no longer active
// once the drag took the focus away (the paint self-check sees it).
TEST_F(DesktopDockingTest, APaneLeftAloneWhereItsGroupWasComesBackThereAtEachRestart)
{
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookNet", "APPLookOff2003"}) {
        SCOPED_TRACE(look != nullptr ? look : "classic look");
        MadeHome(look);
        if (HasFatalFailure())
            return;
        const DesktopRun left = StartAgain({
            "drag 95 991 95 900 300 900 300 913 300 914",               // Depot onto Output's caption
            "drag 228 991 400 900 900 800 1230 890 1230 886 1230 887",  // Output's tab below Snippets
            "shot left.xwd",
            "close",
            "end",
        });
        ASSERT_EQ("0\n", left.exit) << Report(left);
        for (const char* shot : {"again.xwd", "third.xwd"}) {
            const DesktopRun again = StartAgain({std::string("shot ") + shot, "close", "end"});
            ASSERT_EQ("0\n", again.exit) << Report(again);
        }
        ExpectShots(folder, {"left.xwd", "again.xwd", "third.xwd"});
        const DesktopShot before = DesktopShot::Read(folder / "left.xwd");
        // The screen below the toolbars but for the editor (its caret blinks).
        auto panes = [](const DesktopShot& shot) {
            std::vector<uint32_t> pixels;
            for (int y = 88; y < 1004; ++y)
                for (int x = 0; x < 1280; ++x)
                    if (!(x >= 196 && x < 1180 && y < 902))
                        pixels.push_back(shot.pixels[size_t(y) * 1280 + size_t(x)]);
            return pixels;
        };
        EXPECT_GT(before.CountColoured(210, 935, 320, 960), 20) << "Depot's toolbar below the editor before the exit";
        for (const char* shot : {"again.xwd", "third.xwd"}) {
            const DesktopShot after = DesktopShot::Read(folder / shot);
            EXPECT_TRUE(panes(before) == panes(after)) << shot << ": the panes are not as they were left";
            EXPECT_GT(after.CountColoured(210, 935, 320, 960), 20) << shot << ": Depot's toolbar below the editor";
        }
    }
}

// The Depot tab dragged out of the Object group, in a hand's steps, over the
// editor, the button still down: the outline shows where it would float, and
// the group it left shows one caption, not the dragged pane's own over its
// body.
TEST_F(DesktopDockingTest, ATabDraggedOutLeavesNoCaptionOfItsOwnInTheGroup)
{
    const auto [start, dragging, floating] =
        ShotsAroundHeldDrag({}, "hold 95 991 95 900 300 700 600 400 600 401", "dragging.xwd");
    if (HasFatalFailure())
        return;
    EXPECT_GT(ChangedOutside(start, dragging, 0, 0, 0, 0), 100) << "the outline over the editor";
    EXPECT_EQ(CaptionTops(start, 60, 80), CaptionTops(dragging, 60, 80)) << "one caption on the left, the group's";
}

// The Object pane dragged by its caption, in a hand's steps, up onto the main
// window's menu bar: the outline of where it would float is drawn below the
// menu, not over the caption and menu, and let go there the floating frame
// lies where the outline was.
TEST_F(DesktopDockingTest, TheOutlineOfAFloatOverTheMenuShowsWhereItLands)
{
    FreshPlaces places;
    PlacesOfAFreshHome(places);
    if (HasFatalFailure())
        return;
    const auto [start, preview, floating] = ShotsAroundHeldDrag(
        {}, "hold " + places.OnObjectCaption(60) + " 200 200 500 100 600 30 600 31", "preview.xwd");
    if (HasFatalFailure())
        return;
    const int menuBottom = places.menuBottom;
    EXPECT_TRUE(start.Area(0, 0, 1280, menuBottom) == preview.Area(0, 0, 1280, menuBottom))
        << "no outline over the menu";
    const int nOutline = FirstChangedRow(start, preview, 600, menuBottom, 1000);
    const int nFrame = FirstChangedRow(start, floating, 600, menuBottom, 1000);
    EXPECT_NE(-1, nOutline) << "an outline shows";
    EXPECT_EQ(nOutline, nFrame) << "the frame's top where the outline's was";
}

// The pixels of a row, from left to right, that a user sees changed: one
// channel or more moved by a quarter of its range or more.
int PlainlyChangedInRow(const DesktopShot& before, const DesktopShot& after, int y, int left, int right)
{
    int count = 0;
    for (int x = left; x < right; ++x) {
        const size_t at = size_t(y) * size_t(before.width) + size_t(x);
        for (int shift : {0, 8, 16}) {
            const int a = int(before.pixels[at] >> shift) & 0xFF;
            const int b = int(after.pixels[at] >> shift) & 0xFF;
            if (std::abs(a - b) >= 64) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// The Object pane dragged by its caption, in a hand's steps, over the
// document area, with a query window there and with none: the outline of
// the frame it floats in shows plainly, over the editor's white and over the
// empty area's dark grey alike, and let go the frame lies where it showed.
// Over the grey the outline's dots were the grey's own shade: no outline
// to be seen, and the pane floated where the user could not tell.
struct OutlinedFloat {
    const char* name;
    std::vector<std::string> before;  // the document area the drag crosses
};

TEST_F(DesktopDockingTest, TheOutlineOfAFloatShowsOverEveryDocumentArea)
{
    const OutlinedFloat drags[] = {
        {"editor", {}},
        {"empty document area", {"key ctrl+F4", "gone query window: (embedded) - Untitled_1 - (New Query)"}},
    };
    for (const OutlinedFloat& drag : drags) {
        SCOPED_TRACE(drag.name);
        StartAfresh();
        const auto [start, outline, floating] =
            ShotsAroundHeldDrag(drag.before, "hold 60 101 200 300 500 400 600 400 600 401", "outline.xwd");
        if (HasFatalFailure())
            return;
        const int nTop = FirstChangedRow(start, outline, 600, 120, 1000);
        ASSERT_NE(-1, nTop) << "an outline above the pointer";
        EXPECT_GT(PlainlyChangedInRow(start, outline, nTop, 560, 640), 30) << "the outline's top edge seen";
        EXPECT_EQ(nTop, FirstChangedRow(start, floating, 600, 120, 1000)) << "the frame's top where the outline's was";
        fs::copy_file(folder / "outline.xwd", folder / (std::string(drag.name) + ".xwd"),
                      fs::copy_options::overwrite_existing);
    }
}

// A splitter's strip dragged, in a hand's steps, across the empty document
// area's grey (the query window closed), the button still down: its
// tracking line shows plainly all along where it crosses the grey; let go,
// the pane's edge lies there. Inverted, the line was the grey's own shade
// and the user let go blind.
struct TrackedStrip {
    const char* name;
    const char* hold;  // pressed on the strip, moved across the documents
    int left, top, right, bottom;  // the band over the grey the line crosses
    int nPixels;                   // how many of its pixels the line covers
};

TEST_F(DesktopDockingTest, ASplittersTrackingLineShowsOverTheEmptyDocumentArea)
{
    const TrackedStrip strips[] = {
        // Output's strip (901-904) up to 600: a line 4 high from 400 to 900.
        {"output", "hold 600 902 600 850 600 700 600 600 600 601", 400, 590, 900, 612, 4 * 500},
        // The Object pane's strip (200-203) right to 500: a line 4 wide from 300 to 700.
        {"object", "hold 201 500 260 500 400 500 500 500 501 500", 490, 300, 512, 700, 4 * 400},
    };
    for (const TrackedStrip& strip : strips) {
        SCOPED_TRACE(strip.name);
        StartAfresh();
        const auto [start, tracking, moved] = ShotsAroundHeldDrag(
            {"key ctrl+F4", "gone query window: (embedded) - Untitled_1 - (New Query)"}, strip.hold, "tracking.xwd");
        if (HasFatalFailure())
            return;
        int nSeen = 0;
        for (int y = strip.top; y < strip.bottom; ++y)
            nSeen += PlainlyChangedInRow(start, tracking, y, strip.left, strip.right);
        // Every other pixel of the line moves by half the range at least.
        EXPECT_GE(nSeen * 2, strip.nPixels) << "the tracking line seen over the grey";
        EXPECT_GT(ChangedOutside(start, moved, 0, 0, 0, 0), 1000) << "the pane's edge moved where the line was";
        fs::copy_file(folder / "tracking.xwd", folder / (std::string(strip.name) + ".xwd"),
                      fs::copy_options::overwrite_existing);
    }
}

// The Output pane, made 100 pixels high, dragged by its caption, in a hand's
// steps, over the editor and let go: it floats at a size a pane can be used
// at, not at 100 by 100, and where its outline showed it.
TEST_F(DesktopDockingTest, APaneFloatsNoSmallerThanAUsableSize)
{
    const auto [start, preview, floating] =
        ShotsAroundHeldDrag({}, "hold 300 913 300 800 500 700 600 600 600 601", "preview.xwd", {
                                "key alt+2",  // Output hidden: its frame goes
                                "shot hidden.xwd",
                            });
    if (HasFatalFailure())
        return;
    const DesktopArea frame = ShownArea(floating, DesktopShot::Read(folder / "hidden.xwd"));
    ASSERT_FALSE(frame.Empty()) << "a floating frame";
    // The frame's outer line at the top and left is the face colour, as the
    // grey below it, and shows no difference: a line more each way.
    EXPECT_GE(frame.right - frame.left + 1, 200) << "wide enough to use";
    EXPECT_GE(frame.bottom - frame.top + 1, 100) << "tall enough to use";
    EXPECT_EQ(frame.top - 1, FirstChangedRow(start, preview, frame.CentreX(), 300, 1000)) << "where the outline showed it";
}

// The Object group floated, then dragged by its floating frame's caption, in
// a hand's steps, onto the Snippets pane's lower half: the outline shows it
// below Snippets, and let go it docks there, its caption where the outline
// began.
TEST_F(DesktopDockingTest, AFloatingPaneDocksBelowSnippetsWhereItsOutlineShowed)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "drag 60 101 200 200 500 400 600 400 600 401",  // floats, its caption under the pointer
        "click " + At(kObjectTree),
        "shot floating.xwd",
        "hold 600 401 800 500 1100 600 1230 780 1230 800 1230 801",
        "shot preview.xwd",
        "release",
        "click 700 700",
        "shot docked.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"floating.xwd", "docked.xwd"});
    ExpectPaintClean(run);
    const DesktopShot floating = DesktopShot::Read(folder / "floating.xwd");
    const DesktopShot preview = DesktopShot::Read(folder / "preview.xwd");
    const DesktopShot docked = DesktopShot::Read(folder / "docked.xwd");
    const int nOutline = FirstChangedRow(floating, preview, 1230, 120, 900);
    ASSERT_NE(-1, nOutline) << "an outline over Snippets";
    const std::vector<int> tops = CaptionTops(docked, 1230, 80);
    ASSERT_GE(tops.size(), 2u) << "Snippets and the group below it";
    EXPECT_NEAR(nOutline, tops[1], 2) << "the group's caption where the outline began";
}

// Output dragged by its caption, in a hand's steps, onto the lower part of
// Snippets shares the right column with it. After a restart, Reset All on
// the Toolbars page moves neither pane, and neither does the next restart,
// nor a second Reset All and restart: the column is the same to the pixel,
// in each look.
TEST_F(DesktopDockingTest, ResetAllLeavesThePanesOfTheRightColumnAsTheyWereAfterARestart)
{
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookNet", "APPLookOff2003"}) {
        SCOPED_TRACE(look != nullptr ? look : "classic look");
        MadeHome(look);
        if (HasFatalFailure())
            return;
        const DesktopRun made = StartAgain({
            "drag 300 913 400 880 700 850 1000 820 1230 800 1230 801",  // Output onto Snippets' lower part
            "close",
            "end",
        });
        ASSERT_EQ("0\n", made.exit) << Report(made);
        for (const std::string round : {"first", "second"}) {
            const std::vector<std::string> before = {"click 600 300", "shot " + round + "-before.xwd"};
            const std::vector<std::string> after = {"click 600 300", "shot " + round + "-reset.xwd", "close", "end"};
            const DesktopRun reset = StartAgain(Steps(Steps(Steps(before, kOpenCustomize), kResetAllAndClose), after));
            ASSERT_EQ("0\n", reset.exit) << Report(reset);
            ExpectPaintClean(reset);
        }
        const DesktopRun last = StartAgain({"click 600 300", "shot last.xwd", "close", "end"});
        ASSERT_EQ("0\n", last.exit) << Report(last);
        ExpectShots(folder, {"first-before.xwd", "first-reset.xwd", "second-before.xwd", "second-reset.xwd", "last.xwd"});
        // Snippets' caption at the top of the column, Output's below it (the
        // classic look's captions are the ones told by their colour).
        if (look == nullptr) {
            const std::vector<int> tops = CaptionTops(DesktopShot::Read(folder / "first-before.xwd"), 1230, 80);
            ASSERT_GE(tops.size(), 2u) << "Snippets and Output below it";
            EXPECT_GT(tops[1], 600) << "Output in the column's lower part";
        }
        // The right column, from below the toolbars to the status bar.
        auto column = [&](const char* name) { return DesktopShot::Read(folder / name).Area(1170, 92, 1280, 1004); };
        for (const char* shot : {"first-reset.xwd", "second-before.xwd", "second-reset.xwd", "last.xwd"})
            EXPECT_TRUE(column("first-before.xwd") == column(shot)) << shot << ": the column is not as it was";
    }
}

// The query window and the main window restored, the main window shrunk by
// its corner to 260 by 210 in one move, grown back, then shrunk to the same
// size in a hand's steps: the menu bar wraps whole both times, every menu in
// view at the same place, none cut at the bar's end or left out.
TEST_F(DesktopDockingTest, TheMenuBarWrapsWholeHoweverTheWindowIsShrunk)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 70 124",   // the object tree's top item, where no caret blinks
        "click 1255 29",  // the query window's restore button on the menu bar
        "click 1251 8",   // the main window's restore button
        "drag 1276 1020 260 210",
        "shot once.xwd",
        "drag 260 210 1276 1020",
        "drag 1276 1020 1150 900 1000 780 850 660 700 540 550 420 400 300 260 210",
        "shot steps.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const DesktopShot once = DesktopShot::Read(folder / "once.xwd");
    const DesktopShot steps = DesktopShot::Read(folder / "steps.xwd");
    // The window's caption, its menu bar (two rows) and the toolbar row below.
    EXPECT_TRUE(once.Area(0, 0, 262, 90) == steps.Area(0, 0, 262, 90)) << "the menus wrapped alike";
    EXPECT_GT(once.CountNear(0x000000, 60, 0, 40, 262, 60), 50) << "a second row of menus";
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// The size of the document area, as the program's window texts saved in the
// file give it; (-1, -1) when they name none.
std::pair<int, int> DocumentAreaIn(const fs::path& texts)
{
    std::istringstream lines(DesktopFileText(texts));
    for (std::string line; std::getline(lines, line);) {
        int cx = -1, cy = -1;
        if (std::sscanf(line.c_str(), "document area: %d x %d", &cx, &cy) == 2)
            return {cx, cy};
    }
    return {-1, -1};
}

// Room for a query window's tab label, some lines of its editor and its result tabs.
constexpr int kUsableWidth = 320;
constexpr int kUsableHeight = 200;

// Panes let go over the status bar, where the outline lies along the frame's
// bottom edge below every pane: first the Depot pane dragged by its tab out of
// the Object pane's group, then, with the Object pane a tab of Output's group
// above Depot, the Object pane dragged by that tab into the documents and
// back down. Each docks at the bottom as high as its outline showed, the
// panes above keep theirs, the documents their room; a restart keeps it all.
TEST_F(DesktopDockingTest, APaneLetGoAtTheFramesBottomEdgeTakesTheHeightItsOutlineShowed)
{
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 70 124",
        "shot start.xwd",
        "hold 90 990 300 700 600 500 600 800 600 1000 600 1015 600 1016",
        "shot depot-outline.xwd",
        "release",
        "click 70 124",
        "shot depot.xwd",
        // Object onto Output's caption: the two are a group above Depot.
        "hold 60 101 200 300 500 500 600 720 600 709 600 710",
        "release",
        "shot group.xwd",
        "hold 84 788 300 600 600 300 600 600 600 900 600 1000 600 1015 600 1016",
        "shot object-outline.xwd",
        "release",
    }, ShotAndEnd("object")}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
    const DesktopShot depotOutline = DesktopShot::Read(folder / "depot-outline.xwd");
    const DesktopShot depot = DesktopShot::Read(folder / "depot.xwd");
    const DesktopShot group = DesktopShot::Read(folder / "group.xwd");
    const DesktopShot objectOutline = DesktopShot::Read(folder / "object-outline.xwd");
    const DesktopShot object = DesktopShot::Read(folder / "object.xwd");
    constexpr int kColumn = 640;  // down the middle of the documents and the bottom panes
    constexpr int kBottom = 1004; // the status bar's top

    // Depot: its caption where its outline began, the pane down to the status bar.
    const int nDepotOutline = FirstChangedRow(start, depotOutline, kColumn, 700, kBottom);
    ASSERT_GT(nDepotOutline, 700) << "an outline along the bottom edge";
    const std::vector<int> depotTops = CaptionTops(depot, kColumn, 500);
    ASSERT_EQ(2u, depotTops.size()) << "Output and Depot below it";
    EXPECT_NEAR(nDepotOutline, depotTops[1], 1) << "Depot as high as its outline";
    const int nDepotHeight = kBottom - depotTops[1];

    // Object: the same, Depot and Output's group above it keeping their heights.
    const std::vector<int> groupTops = CaptionTops(group, kColumn, 500);
    ASSERT_EQ(2u, groupTops.size()) << "the group and Depot";
    // From Depot's caption on: the dragged pane's frame is drawn over the group above.
    const int nObjectOutline = FirstChangedRow(group, objectOutline, kColumn, groupTops[1], kBottom);
    ASSERT_GE(nObjectOutline, groupTops[1]) << "an outline along the bottom edge";
    const std::vector<int> tops = CaptionTops(object, kColumn, 300);
    ASSERT_EQ(3u, tops.size()) << "Output, Depot and Object";
    EXPECT_NEAR(nObjectOutline, tops[2], 1) << "Object as high as its outline";
    constexpr int kSlider = 4;  // the splitter between two panes
    EXPECT_NEAR(nDepotHeight, tops[2] - tops[1] - kSlider, 1) << "Depot keeps its height";
    EXPECT_GE(tops[1] - tops[0], 60) << "Output keeps its caption and a body";
    const std::pair<int, int> area = DocumentAreaIn(folder / "object.txt");
    EXPECT_GE(area.first, kUsableWidth);
    EXPECT_GE(area.second, kUsableHeight);

    const DesktopRun again = StartAgain({"shot again.xwd", "close", "end"});
    ASSERT_EQ("0\n", again.exit) << Report(again);
    EXPECT_EQ(tops, CaptionTops(DesktopShot::Read(folder / "again.xwd"), kColumn, 300)) << "after a restart";
}

struct SqueezingRoute {
    const char* name;
    std::vector<std::string> steps;  // after the logon
};

// Each way of giving the panes more room than the screen has: splitters
// dragged across the documents, a pane docked back beside a pane widened
// meanwhile, the screen made small under wide panes. The documents keep room
// for a query window, then and after a restart.
TEST_F(DesktopDockingTest, TheDocumentAreaKeepsRoomForAQueryWindow)
{
    const std::vector<SqueezingRoute> routes = {
        {"SplittersDraggedAcross",
         {"key alt+v", "key p", "key alt+v", "key h", "shot shown.xwd",  // Project and Object Search shown
          "drag 901 500 600 500 300 500 5 500", "drag 600 902 600 600 600 300 600 60"}},
        {"PaneDockedBackBesideAWidenedPane",
         {"drag 201 400 400 400 600 400", "dblclick 60 101", "shot floated.xwd",
          "drag 1177 500 900 500 700 500 500 500", "dblclick 100 104"}},
        {"ScreenMadeSmall", {"drag 201 400 400 400 600 400", "drag 800 902 800 750 800 600", "size 800 600"}},
    };
    for (const SqueezingRoute& route : routes) {
        SCOPED_TRACE(route.name);
        StartAfresh();
        const std::string name = route.name;
        const DesktopRun run = Run(Steps(Steps(kLogOn, route.steps),
                                         {"click 70 124", "shot " + name + ".xwd", "save " + name + ".txt", "close", "end"}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::pair<int, int> area = DocumentAreaIn(folder / (name + ".txt"));
        EXPECT_GE(area.first, kUsableWidth) << area.first << " x " << area.second;
        EXPECT_GE(area.second, kUsableHeight) << area.first << " x " << area.second;

        const DesktopRun again = StartAgain({"shot " + name + "-again.xwd", "save " + name + "-again.txt", "close", "end"});
        ASSERT_EQ("0\n", again.exit) << Report(again);
        const std::pair<int, int> areaAgain = DocumentAreaIn(folder / (name + "-again.txt"));
        EXPECT_GE(areaAgain.first, kUsableWidth) << "after a restart: " << areaAgain.first << " x " << areaAgain.second;
        EXPECT_GE(areaAgain.second, kUsableHeight) << "after a restart: " << areaAgain.first << " x " << areaAgain.second;
    }
}

// The Object pane docked back beside the widened Snippets pane, both sharing
// what the documents leave: the Object pane's splitter dragged 300 pixels to
// the left gives those pixels to the documents, and Snippets stays as it is.
TEST_F(DesktopDockingTest, RoomASplitterFreesGoesToTheDocuments)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "shot start.xwd",
        "drag 201 400 400 400 600 400", "dblclick 60 101", "shot floated.xwd",
        "drag 1177 500 900 500 700 500 500 500", "dblclick 100 104",
        "click 70 124", "shot before.xwd", "save before.txt",
        "drag 414 500 300 500 200 500 114 500",
        "click 70 124", "shot after.xwd", "save after.txt", "close", "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const std::pair<int, int> before = DocumentAreaIn(folder / "before.txt");
    const std::pair<int, int> after = DocumentAreaIn(folder / "after.txt");
    EXPECT_NEAR(before.first + 300, after.first, 2) << "from " << before.first;
    EXPECT_EQ(before.second, after.second);
    // Snippets' caption label, where it was.
    const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
    auto snippets = [&](const char* shot) {
        return FindArea(DesktopShot::Read(folder / shot), start, kSnippetsLabel[0], kSnippetsLabel[1], kSnippetsLabel[2],
                        kSnippetsLabel[3]);
    };
    const std::pair<int, int> label = snippets("before.xwd");
    ASSERT_GT(label.first, 600) << "Snippets wide, beside the documents";
    EXPECT_EQ(label, snippets("after.xwd")) << "Snippets as it was";
}

// The panes shown, as the program's window texts saved in the file give
// them: each pane's name and the part of it in view ("L,T W x H"), or "out
// of view" for a pane shown where nobody can see it.
std::map<std::string, std::string> PanesIn(const fs::path& texts)
{
    std::map<std::string, std::string> panes;
    std::istringstream lines(DesktopFileText(texts));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("pane: ", 0) != 0)
            continue;
        const size_t nameEnd = line.find(' ', 6);
        panes[line.substr(6, nameEnd - 6)] = nameEnd == std::string::npos ? std::string() : line.substr(nameEnd + 1);
    }
    return panes;
}

// Every pane shown lies in view and draws its content there: its tree or
// list, white, fills much of it (an empty band is the button face's grey).
void ExpectPanesDrawnWhole(const fs::path& folder, const std::string& step)
{
    const DesktopShot shot = DesktopShot::Read(folder / (step + ".xwd"));
    const std::map<std::string, std::string> panes = PanesIn(folder / (step + ".txt"));
    EXPECT_FALSE(panes.empty()) << step;
    for (const auto& [name, place] : panes) {
        int left = 0, top = 0, width = 0, height = 0;
        if (std::sscanf(place.c_str(), "%d,%d %d x %d", &left, &top, &width, &height) != 4) {
            ADD_FAILURE() << step << ": " << name << " is shown " << place;
            continue;
        }
        const int white = shot.CountNear(0xFFFFFF, 0, left, top, left + width, top + height);
        EXPECT_GT(white * 10, width * height * 4) << step << ": " << name << " at " << place << " is drawn empty";
    }
}

// A pane's part in view as "L,T W x H" gives it; its height, -1 when it has none.
int PaneHeight(const std::string& place)
{
    int left = 0, top = 0, width = 0, height = -1;
    return std::sscanf(place.c_str(), "%d,%d %d x %d", &left, &top, &width, &height) == 4 ? height : -1;
}

// Output hidden by Alt+2, the Object pane docked across the top and its
// splitter dragged down until the documents are at their least; Output shown
// again by Alt+2 takes its whole height back, as when it was hidden: the
// Object pane above gives way, the documents keep their room. It got only
// what the Object pane left it.
TEST_F(DesktopDockingTest, APaneShownAgainGetsItsSizeBack)
{
    const DesktopRun run = Run(Steps({kLogOn, {
        "shot start.xwd",
        "save start.txt",
        "key alt+2",
        "drag 60 101 200 300 500 300 600 150 600 95 600 94",
        "drag 600 292 600 400 600 700 600 1000 600 1010",
        "shot squeezed.xwd",
        "save squeezed.txt",
        "key alt+2",
        "click 70 124",
    }, ShotAndEnd("shown")}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    ExpectShots(folder, {"shown.xwd"});
    const int nOutput = PaneHeight(PanesIn(folder / "start.txt")["Output"]);
    ASSERT_GT(nOutput, 50) << "Output as a fresh home shows it";
    ASSERT_EQ(0u, PanesIn(folder / "squeezed.txt").count("Output")) << "Output hidden";
    const std::pair<int, int> squeezed = DocumentAreaIn(folder / "squeezed.txt");
    ASSERT_LT(squeezed.second, kUsableHeight + 10) << "the documents at their least";

    const std::map<std::string, std::string> shown = PanesIn(folder / "shown.txt");
    EXPECT_EQ(nOutput, PaneHeight(shown.count("Output") ? shown.at("Output") : std::string())) << "Output's height back";
    EXPECT_GT(PaneHeight(shown.count("Object") ? shown.at("Object") : std::string()), 100) << "Object gave way, in view";
    const std::pair<int, int> area = DocumentAreaIn(folder / "shown.txt");
    EXPECT_GE(area.first, kUsableWidth) << area.first << " x " << area.second;
    EXPECT_GE(area.second, kUsableHeight) << area.first << " x " << area.second;
    ExpectPanesDrawnWhole(folder, "shown");
}

// The Object group dragged onto the right end of Output docks beside it, in
// about a quarter of the bottom row; Output hidden and shown again with
// Alt+2, twice: both panes have the sizes they had. They came back half and
// half.
TEST_F(DesktopDockingTest, ASplitBesideOutputComesBackWhenOutputIsHiddenAndShown)
{
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookOff2003"}) {
        const std::string name = look ? look : "classic";
        SCOPED_TRACE(name);
        MadeHome(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = StartAgain({
            "drag 60 101 200 300 500 700 900 900 1200 950 1265 955 1266 955",
            "click 600 300",
            "shot beside.xwd",
            "save beside.txt",
            "key alt+2",
            "shot hidden.xwd",
            "save hidden.txt",
            "key alt+2",
            "key alt+2",
            "key alt+2",
            "click 600 300",
            "shot shown.xwd",
            "save shown.txt",
            "close",
            "end",
        });
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        ExpectShots(folder, {"shown.xwd"});
        fs::copy_file(folder / "shown.xwd", folder / (name + "-split-shown.xwd"), fs::copy_options::overwrite_existing);
        std::map<std::string, std::string> beside = PanesIn(folder / "beside.txt");
        ASSERT_EQ(1u, beside.count("Output")) << "Output docked";
        ASSERT_EQ(1u, beside.count("Object")) << "the Object group docked";
        ASSERT_GT(std::stoi(beside["Object"]), 800) << "beside Output, at the right: " << beside["Object"];
        ASSERT_EQ(0u, PanesIn(folder / "hidden.txt").count("Output")) << "Output hidden";
        std::map<std::string, std::string> shown = PanesIn(folder / "shown.txt");
        EXPECT_EQ(beside["Output"], shown["Output"]);
        EXPECT_EQ(beside["Object"], shown["Object"]);
    }
}

// The Depot tab dropped on Output's caption (Depot joins Output), then
// Output's tab dragged to the bottom of the Snippets column: after each
// docking and after a restart every pane shown draws its whole content at
// once. Depot, a tab of a group after the restart, was also laid out by the
// bottom row it had left, off its group's window: the group showed Depot's
// caption over an empty band until a splitter moved.
TEST_F(DesktopDockingTest, EveryPaneShownDrawsItsContentAfterDockingAndARestart)
{
    const std::vector<std::string> steps = {
        "drag 94 991 150 950 250 920 300 913 301 913", "click 70 124", "shot joined.xwd", "save joined.txt",
        "drag 228 991 400 900 800 800 1100 800 1230 850 1230 851", "click 70 124", "shot moved.xwd", "save moved.txt",
        "close", "end",
    };
    const DesktopRun run = Run(Steps(kLogOn, steps));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    ExpectShots(folder, {"joined.xwd", "moved.xwd"});
    ExpectPanesDrawnWhole(folder, "joined");
    ExpectPanesDrawnWhole(folder, "moved");
    EXPECT_EQ(1u, PanesIn(folder / "moved.txt").count("Depot")) << "Depot shown";

    const DesktopRun again = StartAgain({"shot again.xwd", "save again.txt", "close", "end"});
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
    ExpectPanesDrawnWhole(folder, "again");
    EXPECT_EQ(1u, PanesIn(folder / "again.txt").count("Depot")) << "Depot shown after the restart";
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// A tab dragged by a hand along its group's strip (over the other tab, which
// it changes places with while held), or along and out of it (it is torn
// off, an outline shows where it would float), Escape pressed with the
// button still down and then let go: the group is as it was, its tabs in
// their order, the one in front before the press (which brought a tab behind
// to the front) in front again, the panes at their sizes.
struct EscapedTabDrag {
    const char* name;
    std::vector<std::string> setup;  // after the logon: the group made, its tab in front
    const char* hold;                // the tab pressed and moved through, the button kept down
};

TEST_F(DesktopDockingTest, EscapeDuringATabDragKeepsTheTabsAsTheyWere)
{
    const EscapedTabDrag drags[] = {
        {"along the strip", {}, "hold 40 991 60 991 80 991 100 991 120 991 121 991"},
        {"along and out", {}, "hold 40 991 70 991 100 991 130 991 200 900 400 700 400 701"},
        {"the tab behind, along the strip", {}, "hold 95 991 75 991 55 991 35 991 34 991"},
        {"the tab behind, out", {}, "hold 95 991 95 900 300 700 500 500 500 501"},
        // Depot floated, Output dropped on the Object pane's caption: the
        // group is Object and Output, Object brought to the front.
        {"two tabs, along and out",
         {"drag 95 991 95 900 300 700 600 500 600 501", "drag 300 913 300 800 200 400 60 110 60 101 60 102",
          "click 35 991"},
         "hold 35 991 60 991 85 991 110 991 135 991 160 991 185 991 210 991 235 991 260 991"},
        {"two tabs, the tab behind, out",
         {"drag 95 991 95 900 300 700 600 500 600 501", "drag 300 913 300 800 200 400 60 110 60 101 60 102",
          "click 35 991"},
         "hold 85 991 85 900 300 700 700 300 700 301"},
    };
    // The drags from one setup share a start: each begins on the screen the
    // one before it left, which is the one the start showed (checked below).
    std::vector<std::vector<const EscapedTabDrag*>> starts;
    for (const EscapedTabDrag& drag : drags) {
        if (starts.empty() || starts.back().front()->setup != drag.setup)
            starts.emplace_back();
        starts.back().push_back(&drag);
    }
    for (const std::vector<const EscapedTabDrag*>& shared : starts) {
        StartAfresh();
        std::vector<std::string> steps = Steps(kLogOn, shared.front()->setup);
        for (size_t i = 0; i < shared.size(); ++i) {
            const std::string n = std::to_string(i);
            steps = Steps(steps, {
                "click " + At(kObjectTree),
                "shot start" + n + ".xwd",
                shared[i]->hold,
                "shot dragging" + n + ".xwd",
                "key Escape",
                "release",
                "click " + At(kObjectTree),
                "shot after" + n + ".xwd",
            });
        }
        const DesktopRun run = Run(Steps(steps, {"close", "end"}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const DesktopShot first = DesktopShot::Read(folder / "start0.xwd");
        for (size_t i = 0; i < shared.size(); ++i) {
            SCOPED_TRACE(shared[i]->name);
            const std::string n = std::to_string(i);
            ExpectShots(folder, {("start" + n + ".xwd").c_str(), ("after" + n + ".xwd").c_str()});
            const DesktopShot start = DesktopShot::Read(folder / ("start" + n + ".xwd"));
            const DesktopShot dragging = DesktopShot::Read(folder / ("dragging" + n + ".xwd"));
            const DesktopShot after = DesktopShot::Read(folder / ("after" + n + ".xwd"));
            EXPECT_TRUE(first.Area(0, 88, 1280, 1004) == start.Area(0, 88, 1280, 1004)) << "begun as the start showed";
            // The group's column: its caption, the pane in front and the tab strip.
            EXPECT_FALSE(start.Area(0, 88, 200, 1004) == dragging.Area(0, 88, 200, 1004)) << "the tab was dragged";
            EXPECT_TRUE(start.Area(0, 88, 200, 1004) == after.Area(0, 88, 200, 1004)) << "the group as it was";
            EXPECT_TRUE(start.Area(200, 88, 1280, 1004) == after.Area(200, 88, 1280, 1004)) << "the rest as it was";
            fs::copy_file(folder / ("after" + n + ".xwd"), folder / (std::string(shared[i]->name) + ".xwd"),
                          fs::copy_options::overwrite_existing);
        }
    }
}

// Where the active caption of the frame the pointer rests on begins: the
// first column and row of the active caption's colour up to 300 pixels left
// of and 30 above the pointer; (-1, -1) when there is none.
std::pair<int, int> ActiveCaptionCorner(const DesktopShot& shot, int x, int y)
{
    int left = -1, top = -1;
    for (int row = std::max(0, y - 30); row <= y + 30 && row < shot.height; ++row) {
        for (int column = std::max(0, x - 300); column <= x && column < shot.width; ++column) {
            if (shot.pixels[size_t(row) * size_t(shot.width) + size_t(column)] != kActiveCaption)
                continue;
            left = left < 0 ? column : std::min(left, column);
            top = top < 0 ? row : top;
        }
    }
    return {left, top};
}

// A docked pane dragged out by its caption, in a hand's steps, and let go over
// the editor: it floats with the pointer where it held the caption, as far
// from the caption's left end and top as when it was pressed, whichever way
// the drag went (over the main menu, where the outline is kept below it, and
// back). Pressed farther along a wide caption than the floating frame is
// wide, the pointer holds the frame's caption far along, not its close button.
struct CaptionGrab {
    const char* name;
    std::string drag;  // let go at (600, 401)
    int x, y;          // where the caption was held, from its top left; x -1: farther than the frame is wide
};

TEST_F(DesktopDockingTest, APaneFloatsWithThePointerWhereItHeldTheCaption)
{
    FreshPlaces places;
    PlacesOfAFreshHome(places);
    if (HasFatalFailure())
        return;
    // The Object pane's caption from the screen's left edge, Output's from its own left; each held 8 rows
    // below the caption's top (past the Object group's edge line above it).
    const int outputLeft = places.output.left;
    const CaptionGrab grabs[] = {
        {"near the start", "drag " + places.OnObjectCaption(60) + " 200 200 500 400 600 400 600 401", 60, 8},
        {"along", "drag " + places.OnObjectCaption(150) + " 250 200 500 400 600 400 600 401", 150, 8},
        {"over the menu and back",
         "drag " + places.OnObjectCaption(60) + " 100 60 200 30 400 200 600 400 600 401", 60, 8},
        {"Output", "drag " + places.OnOutputCaption(300) + " 300 800 500 600 600 400 600 401", 300 - outputLeft, 8},
        {"Output, far along", "drag " + places.OnOutputCaption(900) + " 900 800 700 600 600 400 600 401", -1, 8},
    };
    for (const CaptionGrab& grab : grabs) {
        SCOPED_TRACE(grab.name);
        StartAfresh();
        const auto [start, floating] = ShotsAroundDrag(grab.drag, "floating.xwd");
        if (floating.width != 1280)
            continue;
        const std::pair<int, int> corner = ActiveCaptionCorner(floating, 600, 401);
        ASSERT_NE(-1, corner.first) << "a floating frame's caption under the pointer";
        if (grab.x >= 0)
            EXPECT_EQ(grab.x, 600 - corner.first) << "the caption begins at " << corner.first;
        else
            EXPECT_GT(600 - corner.first, 150) << "the caption begins at " << corner.first;
        for (const int y : {corner.second, corner.second + 15})  // its top and bottom rows, below the pointer
            EXPECT_EQ(kActiveCaption, floating.pixels[size_t(y) * size_t(floating.width) + 600])
                << "the caption under the pointer, not a button, in row " << y;
        EXPECT_EQ(grab.y, 401 - corner.second) << "the caption's top at " << corner.second;
        fs::copy_file(folder / "floating.xwd", folder / (std::string(grab.name) + ".xwd"),
                      fs::copy_options::overwrite_existing);
    }
}

// In each look, the Object pane dragged onto the Snippets pane's lower part
// docks below it at the height its outline showed; dragged out again by its
// caption and docked back by a double click on its floating frame's caption,
// it is where it was, to the pixel, and so is everything around it.
TEST_F(DesktopDockingTest, ADoubleClickDocksAPaneBackToThePixelInEachLook)
{
    for (const char* look : {"APPLookVS", "APPLookNet", "APPLookOff2003"}) {
        SCOPED_TRACE(look);
        MadeHome(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = StartAgain({
            "drag 60 101 200 200 500 400 800 500 1100 600 1230 700 1230 701",
            "click 600 300",
            "shot below.xwd",
            "drag 1210 503 1000 600 800 450 600 400 600 401",  // out by its caption
            "shot out.xwd",
            "dblclick 600 401",
            "click 600 300",
            "shot back.xwd",
            "close",
            "end",
        });
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const DesktopShot below = DesktopShot::Read(folder / "below.xwd");
        const DesktopShot out = DesktopShot::Read(folder / "out.xwd");
        const DesktopShot back = DesktopShot::Read(folder / "back.xwd");
        ASSERT_EQ(1280, below.width);
        // The right column: Snippets above, the Object pane below it.
        EXPECT_FALSE(below.Area(1176, 88, 1280, 1004) == out.Area(1176, 88, 1280, 1004)) << "the pane was out";
        int differ = 0, top = below.height, bottom = -1;
        for (int y = 88; y < 1004; ++y) {
            for (int x = 200; x < 1280; ++x) {  // the editor, whose caret blinks, left out
                const size_t at = size_t(y) * size_t(below.width) + size_t(x);
                if (x < 1176 && y < 860)
                    continue;
                if (below.pixels[at] != back.pixels[at])
                    ++differ, top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(0, differ) << "pixels differ in rows " << top << " - " << bottom;
        for (const char* name : {"below.xwd", "back.xwd"})
            fs::copy_file(folder / name, folder / (std::string(look) + "-" + name), fs::copy_options::overwrite_existing);
    }
}

// The Object group floated by a double click on its caption, the Object tab
// in front, then dragged by its floating frame's caption onto the Output
// pane's caption: both its panes join Output's tabs, and the Object pane, the
// one in front of the group dropped, is in front there.
TEST_F(DesktopDockingTest, AFloatingGroupDroppedOnAPaneKeepsItsPaneInFront)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click " + At(kObjectTree),
        "shot start.xwd",
        "dblclick " + At(kObjectCaption),
        "drag 60 104 200 300 300 700 300 900 300 913 300 914",
        "click 600 300",
        "shot merged.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectShots(folder, {"start.xwd", "merged.xwd"});
    ExpectPaintClean(run);
    const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
    const DesktopShot merged = DesktopShot::Read(folder / "merged.xwd");
    EXPECT_EQ(1u, CaptionTops(merged, 600, 500).size()) << "one group below the editor";
    // The object tree's first item, "(embedded)", shown in the group.
    const std::pair<int, int> item = FindArea(merged, start, 10, 112, 100, 128);
    EXPECT_GT(item.second, 800) << "the object tree in front, at (" << item.first << ", " << item.second << ")";
}

// A pane's part in view as "L,T W x H" gives it; all -1 when it has none.
struct PanePlace {
    int left = -1, top = -1, width = -1, height = -1;
};

PanePlace PanePlaceIn(const fs::path& texts, const std::string& name)
{
    PanePlace place;
    const std::map<std::string, std::string> panes = PanesIn(texts);
    if (panes.count(name) != 0)
        std::sscanf(panes.at(name).c_str(), "%d,%d %d x %d", &place.left, &place.top, &place.width, &place.height);
    return place;
}

// In each look, docked panes that never floated floated by a double click:
// the Depot pane by its tab in the Object pane's group, the Output pane by
// its caption at the bottom, then the group by its caption. Each floats
// where it lay, at the size it was made with (raised to the floating
// minimum), not as tall or as wide as its place was, and never over the main
// window's caption and menu bar. They floated at their docked size: Depot
// and the group as tall as the window, Output as wide.
TEST_F(DesktopDockingTest, APaneFloatedByADoubleClickLiesWhereItWasAtItsMadeSize)
{
    struct Float {
        const char* pane;
        const char* dblclick;
        const char* placeBefore;  // the docked pane whose place it floats at
    };
    const Float floats[] = {
        {"Depot", "dblclick 95 991", "Object"},  // its tab: it lay in the group
        {"Output", "dblclick 300 913", "Output"},
        {"Object", "dblclick 60 101", "Object"},
    };
    for (const char* look : {"APPLookVS", "APPLookNet", "APPLookOff2003"}) {
        SCOPED_TRACE(look);
        MadeHome(look);
        if (HasFatalFailure())
            return;
        std::vector<std::string> steps = {"click " + At(kObjectTree), "shot start.xwd", "save start.txt"};
        for (const Float& each : floats) {
            const std::string name = std::string(look) + "-" + each.pane;
            steps.insert(steps.end(), {each.dblclick, "shot " + name + ".xwd", "save " + name + ".txt"});
        }
        const DesktopRun run = StartAgain(Steps(steps, {"close", "end"}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const DesktopShot start = DesktopShot::Read(folder / "start.xwd");
        for (const Float& each : floats) {
            SCOPED_TRACE(each.pane);
            const std::string name = std::string(look) + "-" + each.pane;
            const PanePlace docked = PanePlaceIn(folder / "start.txt", each.placeBefore);
            const PanePlace floating = PanePlaceIn(folder / (name + ".txt"), each.pane);
            ASSERT_GT(docked.height, 0) << "the place docked";
            ASSERT_GT(floating.height, 0) << "floating, in view";
            // Its frame no bigger than 200 x 200, made so: the pane inside it smaller.
            EXPECT_LE(floating.width, 200) << "as wide as it was docked";
            EXPECT_LE(floating.height, 200) << "as tall as it was docked";
            EXPECT_GE(floating.width, 150);
            EXPECT_GE(floating.height, 60);
            // Where it lay: its frame's caption and border around the docked pane's top left.
            EXPECT_NEAR(docked.left, floating.left, 12) << "floated away from its place";
            EXPECT_NEAR(docked.top, floating.top, 30) << "floated away from its place";
            const DesktopShot shot = DesktopShot::Read(folder / (name + ".xwd"));
            EXPECT_TRUE(start.Area(0, 0, 1280, 41) == shot.Area(0, 0, 1280, 41)) << "nothing over the menu";
        }
    }
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// In each look, the Depot pane dragged by its tab out of the Object pane's
// group, in a hand's steps, and let go at the frame's left edge, over the
// group: the outline shows a column as wide as the group, and the pane docks
// so, a column of its own beside the group, which keeps its width; the
// documents give the room. Before, the two shared the group's column, each
// too narrow for its tree labels and toolbar.
TEST_F(DesktopDockingTest, APaneLetGoAtTheLeftEdgeOverTheLeftPaneGetsAColumnOfItsOwnInEachLook)
{
    for (const char* look : {"APPLookVS", "APPLookNet", "APPLookOff2003"}) {
        SCOPED_TRACE(look);
        MadeHome(look);
        if (HasFatalFailure())
            return;
        const std::string name = look;
        const DesktopRun run = StartAgain({
            "click " + At(kObjectTree),
            "save " + name + "-start.txt",
            "drag 95 991 95 900 300 700 100 500 2 500 2 501",
            "click 600 300",
            "shot " + name + "-left.xwd",
            "save " + name + "-left.txt",
            "close",
            "end",
        });
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const PanePlace group = PanePlaceIn(folder / (name + "-start.txt"), "Object");
        const PanePlace depot = PanePlaceIn(folder / (name + "-left.txt"), "Depot");
        const PanePlace object = PanePlaceIn(folder / (name + "-left.txt"), "Object");
        ASSERT_GT(group.width, 150) << "the group at the left";
        EXPECT_EQ(0, depot.left) << "Depot at the frame's edge";
        EXPECT_GE(depot.width, group.width) << "Depot as wide as the group was";
        EXPECT_GE(object.width, group.width) << "the Object pane keeps its width";
        EXPECT_GT(object.left, depot.left + depot.width) << "the Object pane beside Depot";
        const std::pair<int, int> area = DocumentAreaIn(folder / (name + "-left.txt"));
        EXPECT_GE(area.first, kUsableWidth);
    }
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// The journeys below run on a desktop of 1400 x 900, the size the places in
// them are given for.
class DesktopDockingSmallScreenTest : public DesktopDockingTest {
protected:
    void SetUp() override
    {
        DesktopDockingTest::SetUp();
        ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    }
    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopDockingTest::TearDown();
    }
};

constexpr const char kQueryToolbar[] = "Query(execute sql) Toolbar";

// The line of the window texts that tells where the named toolbar is.
std::string ToolbarLineIn(const fs::path& texts, const std::string& name)
{
    std::istringstream lines(DesktopFileText(texts));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("toolbar: " + name + " ", 0) == 0)
            return line;
    }
    return {};
}

// The Query toolbar floated by its gripper, then dragged by its floating
// caption, in a hand's steps, over the documents and Escape pressed with the
// button still down: it floats where it floated before, as large, and the
// rows of docked toolbars are as they were. Before, it went back into its
// docked row.
TEST_F(DesktopDockingSmallScreenTest, EscapeDuringAFloatingToolbarsDragLeavesItFloatingWhereItWas)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "drag 7 79 100 200 400 500 700 600 700 601",  // the Query toolbar by its gripper: it floats
        "click 70 124",  // the object tree's top item, where no caret blinks
        "shot floated.xwd",
        "save floated.txt",
        "hold 600 602 500 500 400 350 300 250 300 251",
        "shot held.xwd",
        "key Escape",
        "release",
        "click 70 124",
        "shot escaped.xwd",
        "save escaped.txt",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const std::string floated = ToolbarLineIn(folder / "floated.txt", kQueryToolbar);
    ASSERT_FALSE(floated.empty()) << DesktopFileText(folder / "floated.txt");
    int left = 0, top = 0;
    ASSERT_EQ(2, std::sscanf(floated.c_str() + std::string("toolbar: ").size() + std::strlen(kQueryToolbar), " %d,%d", &left, &top)) << floated;
    ASSERT_GT(top, 400) << "floated over the documents: " << floated;
    EXPECT_EQ(floated, ToolbarLineIn(folder / "escaped.txt", kQueryToolbar)) << "where it floated before the drag";
    EXPECT_GT(ChangedOutside(DesktopShot::Read(folder / "floated.xwd"), DesktopShot::Read(folder / "held.xwd"), 0, 0,
                             0, 0),
              100)
        << "the drag moved it";
    EXPECT_EQ(0, ChangedOutside(DesktopShot::Read(folder / "floated.xwd"), DesktopShot::Read(folder / "escaped.xwd"),
                                0, 0, 0, 0))
        << "the screen as before the drag";
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// A toolbar's drag that changes it from floating to docked, or from docked to
// floating, while the button is still down, then Escape with the button down:
// the toolbar is back as it was before the drag, floating where it floated or
// docked at its place in its row, and the screen is as before; in each look.
// Before, a floating toolbar docked by its drag stayed docked.
TEST_F(DesktopDockingSmallScreenTest, EscapeAfterADragDockedOrFloatedAToolbarPutsItBackAsItWas)
{
    struct Turned {
        const char* name;
        std::vector<std::string> before;  // what the user did first
        const char* held;                 // the drag, the button kept down
    };
    const Turned cases[] = {
        // By its floating caption up into the row of the Standard toolbar.
        {"floating-docked",
         {"drag 7 79 100 200 400 500 700 600 700 601"},
         "hold 600 602 500 500 400 300 400 150 400 60 420 55 421 55"},
        // By its gripper down over the documents.
        {"docked-floated", {}, "hold 7 79 100 200 400 500 700 600 700 601"},
    };
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookNet", "APPLookOff2003"})
    for (const Turned& turned : cases) {
        const std::string name = std::string(look ? look : "classic") + "-" + turned.name;
        SCOPED_TRACE(name);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn, turned.before, {
            "click 70 124",  // the object tree's top item, where no caret blinks
            "shot " + name + "-before.xwd",
            "save before.txt",
            turned.held,
            "shot " + name + "-held.xwd",
            "save held.txt",
            "key Escape",
            "release",
            "click 70 124",
            "shot " + name + "-escaped.xwd",
            "save escaped.txt",
            "close",
            "end",
        }}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::string before = ToolbarLineIn(folder / "before.txt", kQueryToolbar);
        ASSERT_FALSE(before.empty()) << DesktopFileText(folder / "before.txt");
        // Docked, it lies in the rows above the documents; floating, over them.
        auto docked = [this](const char* texts) {
            const std::string line = ToolbarLineIn(folder / texts, kQueryToolbar);
            int left = 0, top = 0;
            const size_t at = std::string("toolbar: ").size() + std::strlen(kQueryToolbar);
            return line.size() > at && std::sscanf(line.c_str() + at, " %d,%d", &left, &top) == 2 && top < 120;
        };
        EXPECT_NE(docked("before.txt"), docked("held.txt"))
            << "the drag turned it:\n" << ToolbarLineIn(folder / "held.txt", kQueryToolbar);
        EXPECT_EQ(before, ToolbarLineIn(folder / "escaped.txt", kQueryToolbar)) << "where it was before the drag";
        EXPECT_EQ(0, ChangedOutside(DesktopShot::Read(folder / (name + "-before.xwd")), DesktopShot::Read(folder / (name + "-escaped.xwd")),
                                    0, 0, 0, 0))
            << "the screen as before the drag";
    }
}

// How many pixels two screenshots differ in within a rectangle.
int PixelsChangedWithin(const DesktopShot& before, const DesktopShot& after, int left, int top, int right, int bottom)
{
    int changed = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, before.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, before.width); ++x) {
            const size_t at = size_t(y) * size_t(before.width) + size_t(x);
            if (before.pixels[at] != after.pixels[at])
                ++changed;
        }
    }
    return changed;
}

// The lines of the window texts that tell where each toolbar is.
std::string ToolbarLinesIn(const fs::path& texts)
{
    std::istringstream lines(DesktopFileText(texts));
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("toolbar: ", 0) == 0)
            found += line + "\n";
    }
    return found;
}

// A docked toolbar held by its gripper, in a hand's steps, while the rows
// change under it live (the Edit toolbar into the second row, along that
// row, onto the frame's left side, off into a floating frame; the menu bar
// over the toolbars' first row), then Escape
// with the button still down and the release: every toolbar is back where it
// was, the rows of bars the same to the pixel, in each look. Before, the
// toolbar stayed where the drag had taken it within the docked rows.
TEST_F(DesktopDockingSmallScreenTest, EscapeDuringADockedToolbarsDragPutsTheRowsBackAsTheyWere)
{
    struct Held {
        const char* name;
        std::vector<std::string> before;  // what the user did first
        const char* held;                 // the drag, the button kept down
    };
    const Held cases[] = {
        {"next-row", {}, "hold 222 51 240 52 400 52 600 78 601 78"},
        {"along-row", {"drag 222 51 240 52 400 52 600 78 601 78"}, "hold 612 77 700 77 800 77 801 77"},
        {"left-side", {}, "hold 222 51 222 90 150 300 60 400 3 400 2 400"},
        {"floated", {}, "hold 222 51 230 100 300 300 500 500 501 500"},
        // The menu bar, which keeps a row to itself, down over the first toolbar row.
        {"menu-bar", {}, "hold 4 27 5 35 6 45 7 55 7 56"},
    };
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookNet", "APPLookOff2003"})
    for (const Held& held : cases) {
        const std::string name = std::string(look ? look : "classic") + "-" + held.name;
        SCOPED_TRACE(name);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn, held.before, {
            "click 70 124",  // the object tree's top item, where no caret blinks
            "shot " + name + "-before.xwd",
            "save before.txt",
            held.held,
            "shot " + name + "-held.xwd",
            "key Escape",
            "shot " + name + "-escaped.xwd",
            "save escaped.txt",
            "release",
            "click 70 124",
            "shot " + name + "-released.xwd",
            "save released.txt",
            "close",
            "end",
        }}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::string before = ToolbarLinesIn(folder / "before.txt");
        ASSERT_FALSE(before.empty()) << DesktopFileText(folder / "before.txt");
        EXPECT_EQ(before, ToolbarLinesIn(folder / "escaped.txt")) << "each toolbar where it was";
        EXPECT_EQ(before, ToolbarLinesIn(folder / "released.txt")) << "and the release moved none";
        const DesktopShot shotBefore = DesktopShot::Read(folder / (name + "-before.xwd"));
        const DesktopShot shotHeld = DesktopShot::Read(folder / (name + "-held.xwd"));
        const DesktopShot shotEscaped = DesktopShot::Read(folder / (name + "-escaped.xwd"));
        const DesktopShot shotReleased = DesktopShot::Read(folder / (name + "-released.xwd"));
        ASSERT_GT(shotBefore.width, 0);
        // The rows of bars below the caption, above the panes' captions: the
        // panes' contents may differ until the click gives the tree the keys
        // again (a floated toolbar takes them).
        const int rowsBottom = 93;
        EXPECT_GT(PixelsChangedWithin(shotBefore, shotHeld, 0, 0, shotBefore.width, shotBefore.height), 100)
            << "the drag moved the toolbar";
        EXPECT_EQ(0, PixelsChangedWithin(shotBefore, shotEscaped, 0, 0, shotBefore.width, rowsBottom))
            << "the rows as before the drag";
        // All but the status bar's prompt, which the pointer over the menu bar sets.
        EXPECT_EQ(0, PixelsChangedWithin(shotBefore, shotReleased, 0, 0, shotBefore.width, shotBefore.height - 20))
            << "the screen as before the drag";
    }
}

// A pane or group held by its caption, in a hand's steps, over a part of the
// frame, and let go there: it lies where the outline showed it while it was
// held, docked in the outline's rectangle or floating in it, below its
// caption, in the look named (none: the classic one).
struct DropShown {
    const char* name;
    std::vector<std::string> arrange;  // the layout made before the drag
    const char* pane;                  // the pane dragged, or the group's pane in front
    const char* hold;                  // pressed and moved through, the button kept down
    const char* look = nullptr;
    // Let go on a tab shape: the pane whose place it takes, as its tab.
    const char* joins = nullptr;
    // Panes standing beside the place that keep their width (a group's page
    // is a few pixels narrower than the same pane alone).
    std::vector<const char*> keepWidth = {};
    // Where the outline is looked for from: left of it the held layout,
    // without the dragged pane, differs from the one before.
    int outlineFrom = 0;
};

// Layouts made on the 1400 x 900 desktop from the one a fresh home starts
// with: Output made as low as it goes by its splitter; the Object group
// floated, its caption at 700 396; Output floated, its caption at 700 500.
const std::vector<std::string> kOutputAtItsLowest = {"drag 700 779 700 830 700 880 700 881"};
const std::vector<std::string> kGroupFloated = {"drag 60 101 200 300 500 400 700 396 700 397"};
const std::vector<std::string> kOutputFloated = {"drag 300 790 500 600 700 500 700 501"};
// The group floated, Output joined to it as a tab: a floating group of three.
const std::vector<std::string> kGroupWithOutputFloated = {kGroupFloated[0],
                                                          "drag 300 790 500 600 690 397 700 397 700 398"};

class DesktopDropShownTest : public DesktopDockingSmallScreenTest {
protected:
    void ExpectEachLiesWhereShown(const std::vector<DropShown>& drops)
    {
        for (const DropShown& drop : drops) {
            const std::string name = std::string(drop.look != nullptr ? drop.look : "classic") + "-" + drop.name;
            SCOPED_TRACE(name);
            HomeInLook(drop.look);
            if (HasFatalFailure())
                return;
            const DesktopRun run = Run(Steps({drop.look != nullptr ? kLogOnAgain : kLogOn, drop.arrange, {
                "click 1350 200",  // the Snippets pane, where no caret blinks
                "shot before.xwd",
                "save before.txt",
                drop.hold,
                "shot held.xwd",
                "release",
                "click 1350 200",
                "shot after.xwd",
                "save after.txt",
                "close",
                "end",
            }}));
            ASSERT_EQ("0\n", run.exit) << Report(run);
            ExpectPaintClean(run);
            for (const char* shot : {"held", "after"})
                fs::copy_file(folder / (std::string(shot) + ".xwd"), folder / (name + "-" + shot + ".xwd"),
                              fs::copy_options::overwrite_existing);
            const PanePlace pane = PanePlaceIn(folder / "after.txt", drop.pane);
            for (const char* kept : drop.keepWidth) {
                const PanePlace was = PanePlaceIn(folder / "before.txt", kept);
                const PanePlace now = PanePlaceIn(folder / "after.txt", kept);
                std::string places;
                for (const auto& [each, place] : PanesIn(folder / "after.txt"))
                    places += each + " " + place + "; ";
                EXPECT_NEAR(was.width, now.width, 6) << kept << " kept its width; after: " << places;
            }
            DesktopShot held = DesktopShot::Read(folder / "held.xwd");
            DesktopShot before = DesktopShot::Read(folder / "before.xwd");
            for (DesktopShot* shot : {&held, &before})
                for (int y = 0; y < shot->height; ++y)
                    for (int x = 0; x < drop.outlineFrom && x < shot->width; ++x)
                        shot->pixels[size_t(y) * size_t(shot->width) + size_t(x)] = 0;
            const DesktopArea outline = ShownArea(held, before);
            ASSERT_FALSE(outline.Empty()) << "an outline was shown";
            if (drop.joins != nullptr) {
                const PanePlace joined = PanePlaceIn(folder / "before.txt", drop.joins);
                const std::string places = std::string(drop.joins) + " " + std::to_string(joined.left) + "," +
                                           std::to_string(joined.top) + " before, " + drop.pane + " " +
                                           std::to_string(pane.left) + "," + std::to_string(pane.top) + " after";
                EXPECT_NEAR(joined.left, pane.left, 2) << places;
                EXPECT_NEAR(joined.top, pane.top, 2) << places;
                EXPECT_NEAR(joined.width, pane.width, 2) << places;
                EXPECT_NEAR(joined.height, pane.height, 2) << places;
                // Held, the group's tab strip below that pane showed the tab
                // it gets (a floating outline elsewhere left it as it was).
                const int stripTop = joined.top + joined.height, stripRight = joined.left + joined.width;
                const std::vector<uint32_t> stripBefore =
                    DesktopShot::Read(folder / "before.xwd").Area(joined.left, stripTop, stripRight, stripTop + 28);
                const std::vector<uint32_t> stripHeld =
                    DesktopShot::Read(folder / "held.xwd").Area(joined.left, stripTop, stripRight, stripTop + 28);
                int changed = 0;
                for (size_t at = 0; at < stripHeld.size() && at < stripBefore.size(); ++at)
                    changed += stripHeld[at] != stripBefore[at];
                EXPECT_GT(changed, 50) << "a tab shown in the strip; " << places;
                continue;
            }
            const std::string shown = "outline " + std::to_string(outline.left) + "," + std::to_string(outline.top) +
                                      " " + std::to_string(outline.right - outline.left) + " x " +
                                      std::to_string(outline.bottom - outline.top) + "; " + drop.pane + " " +
                                      std::to_string(pane.left) + "," + std::to_string(pane.top) + " " +
                                      std::to_string(pane.width) + " x " + std::to_string(pane.height);
            // Inside the outline: within its border at the sides, below its
            // caption at the top and above a tab strip at the bottom.
            EXPECT_GE(pane.left, outline.left - 2) << shown;
            EXPECT_LE(pane.left, outline.left + 8) << shown;
            EXPECT_LE(pane.left + pane.width, outline.right + 2) << shown;
            EXPECT_GE(pane.left + pane.width, outline.right - 8) << shown;
            EXPECT_GE(pane.top, outline.top - 2) << shown;
            EXPECT_LE(pane.top, outline.top + 30) << shown;
            EXPECT_LE(pane.top + pane.height, outline.bottom + 2) << shown;
            EXPECT_GE(pane.top + pane.height, outline.bottom - 35) << shown;
        }
    }
};

// Over each part of the frame: the documents with a query window and with
// none, Output at its lowest, each edge, Snippets' lower half, Output's lower
// part; and floating, a group and a pane. Before, the floating group let go
// at the right edge docked left of Snippets though its outline showed the
// outermost column, and over Output at its lowest the outline showed the
// pane floating while it docked above Output across the window.
TEST_F(DesktopDropShownTest, APaneLetGoLiesWhereItsOutlineShowedIt)
{
    ExpectEachLiesWhereShown({
        {"OverTheDocuments", {}, "Object", "hold 60 101 200 300 500 400 700 400 700 401"},
        {"OverNoDocument",
         {"key ctrl+F4", "gone query window: (embedded) - Untitled_1 - (New Query)"},
         "Object",
         "hold 60 101 200 300 500 400 700 400 700 401"},
        {"OverOutputAtItsLowest", kOutputAtItsLowest, "Object", "hold 60 101 200 300 500 600 700 860 700 861"},
        {"AtTheLeftEdge", {}, "Output", "hold 300 790 300 600 100 400 2 400 2 401"},
        {"AtTheTopEdge", {}, "Output", "hold 300 790 500 600 700 300 700 96 700 95"},
        {"AtTheBottomEdge", {}, "Object", "hold 60 101 200 300 500 600 700 876 700 877"},
        {"AtTheRightEdge", {}, "Object", "hold 60 101 200 300 800 400 1390 400 1396 400 1396 401"},
        {"OntoTheObjectGroupsLowerPart", {}, "Output", "hold 300 790 300 700 100 700 100 760 100 761"},
        {"OntoSnippetsLowerHalf", {}, "Object", "hold 60 101 200 300 800 500 1350 650 1350 651"},
        {"OverTheMiddleOfSnippets", {}, "Object", "hold 60 101 200 300 800 500 1350 450 1350 451"},
        {"FloatingGroupOverOutputAtItsLowest",
         Steps(kOutputAtItsLowest, kGroupFloated),
         "Object",
         "hold 700 396 700 500 700 700 700 860 700 861"},
        {"GroupBelowSnippetsOntoOutput",
         {"drag 60 101 200 300 800 500 1350 700 1350 701"},
         "Object",
         "hold 1350 444 1100 600 900 800 700 866 700 867"},
        {"FloatingGroupAtTheRightEdge", kGroupWithOutputFloated, "Output",
         "hold 700 396 900 400 1200 400 1390 400 1396 400"},
        {"FloatingPaneAtTheRightEdge", kOutputFloated, "Output", "hold 700 500 900 400 1200 400 1390 400 1396 400"},
        {"FloatingPaneOverTheDocuments", kOutputFloated, "Output", "hold 700 500 600 400 500 300 500 301"},
        {"OntoAFloatingGroupsCaption", kGroupFloated, "Output", "hold 300 790 500 600 690 397 700 397 700 398",
         nullptr, "Object"},
    });
}

// Where the look's captions and borders change the places: Snippets' lower
// half and the right edge, in the two other looks.
TEST_F(DesktopDropShownTest, APaneLetGoLiesWhereItsOutlineShowedItInTheOtherLooks)
{
    std::vector<DropShown> drops;
    for (const char* look : {"APPLookNet", "APPLookOff2003"}) {
        drops.insert(drops.end(), {
            {"OntoSnippetsLowerHalf", {}, "Object", "hold 60 101 200 300 800 500 1350 650 1350 651", look},
            {"OverTheMiddleOfSnippets", {}, "Object", "hold 60 101 200 300 800 500 1350 450 1350 451", look},
            {"OutputOntoSnippetsLowerHalf", {}, "Output", "hold 300 790 500 600 1000 700 1350 700 1350 701", look},
            {"FloatingPaneOntoSnippetsLowerHalf", kOutputFloated, "Output",
             "hold 700 500 1000 600 1350 650 1350 651", look},
            {"FloatingGroupOntoSnippetsLowerHalf", kGroupFloated, "Object",
             "hold 700 396 900 500 1200 600 1350 650 1350 651", look},
            {"FloatingGroupAtTheRightEdge", kGroupWithOutputFloated, "Output",
             "hold 700 396 900 400 1200 400 1390 400 1396 400", look},
            {"OverOutputAtItsLowest", kOutputAtItsLowest, "Object", "hold 60 101 200 300 500 600 700 860 700 861",
             look},
            {"OntoAFloatingGroupsCaption", kGroupFloated, "Output", "hold 300 790 500 600 690 397 700 397 700 398",
             look, "Object"},
        });
    }
    ExpectEachLiesWhereShown(drops);
}

// Output moved to the frame's left edge, outside the Object group, and
// Depot brought in front in the group.
const std::vector<std::string> kOutputAtTheLeftEdge = {"drag 300 790 300 600 100 400 2 400 2 401", "click 199 867"};

// Output at the frame's left edge, and Depot dragged by its tab to the top
// edge, a row across the frame.
const std::vector<std::string> kDepotATopRow = {"drag 300 790 300 600 100 400 2 400 2 401",
                                                "drag 199 867 300 600 700 300 700 96 700 95"};

// A pane let go beside a column where other columns stand, from a group or
// from a row across the top: the new column takes its room from the
// documents, as its outline shows, and the columns standing there keep their
// widths. Before, the room was shared out among them: a column was crushed
// to its caption's width and another widened.
TEST_F(DesktopDropShownTest, ANewColumnBesideColumnsTakesItsRoomFromTheDocuments)
{
    ExpectEachLiesWhereShown({
        {"ObjectRightOfItsGroup", kOutputAtTheLeftEdge, "Object", "hold 140 867 160 700 292 500 292 501", nullptr,
         nullptr, {"Depot", "Output"}, 306},
        {"TopRowAtOutputsLeftEdge", kDepotATopRow, "Depot", "hold 500 101 400 300 100 500 6 500 6 501", nullptr,
         nullptr, {"Output", "Object"}},
    });
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// Output at its lowest and the Depot pane dropped on its caption: the two
// make a group as low as Output was, with no room for the pane above the tab
// strip. The edge above the tabs is drawn as when the group is taller, in
// every look. Before, the group's content area was turned inside out, the
// frame's rows above the strip were left out of the paint and showed what
// the paint buffer held last: a dark line under Snippets, gaps elsewhere.
TEST_F(DesktopDropShownTest, APaneDroppedOnOutputAtItsLowestLeavesTheEdgeAboveTheTabsDrawn)
{
    for (const char* look : {"APPLookOff2003", "APPLookVS", static_cast<const char*>(nullptr)}) {
        const std::string name = look ? look : "classic";
        SCOPED_TRACE(name);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look != nullptr ? kLogOnAgain : kLogOn, kOutputAtItsLowest, {
            "click 1350 200",
            "drag 95 867 200 800 500 845 600 845 601 845 600 845",  // the Depot tab onto Output's caption
            "click 1350 200",
            "shot low.xwd",
            "save low.txt",
            "drag 700 833 700 700 700 600 700 601",  // the splitter above the group, up
            "click 1350 200",
            "shot tall.xwd",
            "save tall.txt",
            "close",
            "end",
        }}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        ASSERT_EQ(0u, PanesIn(folder / "low.txt").count("Output")) << "Output and Depot made one group";
        // The group's lowest rows, its tab strip and the edge above it, low and tall.
        const DesktopShot low = DesktopShot::Read(folder / "low.xwd");
        const DesktopShot tall = DesktopShot::Read(folder / "tall.xwd");
        for (int y = 857; y < 881; ++y)
            EXPECT_TRUE(tall.Area(204, y, 1400, y + 1) == low.Area(204, y, 1400, y + 1)) << "row " << y;
        for (const char* shot : {"low", "tall"})
            fs::copy_file(folder / (std::string(shot) + ".xwd"), folder / (name + "-" + shot + ".xwd"),
                          fs::copy_options::overwrite_existing);
    }
}

// The Object pane's splitter dragged to the left until the pane is too
// narrow for its title: the caption shows as much of "Object" as fits and an
// ellipsis, as a tab too narrow for its label does, in each look. The title
// was cut off at the caption's end.
TEST_F(DesktopDockingTest, ATitleTooLongForANarrowPaneEndsInAnEllipsisInEachLook)
{
    for (const char* look : {"APPLookVS", "APPLookNet", "APPLookOff2003"}) {
        SCOPED_TRACE(look);
        MadeHome(look);
        if (HasFatalFailure())
            return;
        const std::string name = look;
        const DesktopRun run = StartAgain({
            "click " + At(kObjectTree),
            "drag 201 400 150 400 100 400 69 400 68 400",  // the Object pane's splitter, to the left
            "click 600 300",
            "shot " + name + "-narrow.xwd",
            "save " + name + "-narrow.txt",
            "close",
            "end",
        });
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const PanePlace object = PanePlaceIn(folder / (name + "-narrow.txt"), "Object");
        EXPECT_LT(object.width, 70) << "the Object pane narrowed";
    }
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// The Object group docked at the frame's top edge as a row, and Output let
// go on the row's lower edge: the two share that row, one above the other.
const std::vector<std::string> kRowSharedWithOutput = {"drag 60 101 200 300 500 400 700 300 700 91 700 90",
                                                       "drag 300 790 500 600 700 400 700 260 700 259"};

// One of the two dragged by its caption to the frame's left edge, across
// the row they share, and let go: it lies where the outline showed. Before,
// the outline was worked out with the other filling the whole row while the
// group was dragged (a column as high as the row at the left), and the group
// let go made a column along the whole frame; let go over its own place it
// floated though the frame's edge was there.
TEST_F(DesktopDropShownTest, APaneLetGoAtTheLeftEdgeAcrossTheRowItSharesLiesWhereItsOutlineShowedIt)
{
    ExpectEachLiesWhereShown({
        {"GroupBesideOutput", kRowSharedWithOutput, "Object", "hold 60 101 200 300 100 300 2 380 2 381"},
        {"GroupOverItsOwnPlace", kRowSharedWithOutput, "Object", "hold 60 101 200 300 100 300 2 200 2 201"},
        {"OutputOverTheGroup", kRowSharedWithOutput, "Output", "hold 300 305 500 500 100 300 2 200 2 201"},
    });
}

// Output floated, held by its caption at the screen's right edge beside
// Snippets, as wide as Output is docked and Snippets stands: the outline of
// the new column, where Snippets stands now and makes room for it, is shaded
// whole, not a frame that looked like Snippets' own. Let go, Output lies
// there and Snippets beside it.
TEST_F(DesktopDropShownTest, TheOutlineOfANewColumnBesideSnippetsIsShadedWhole)
{
    ExpectEachLiesWhereShown({
        {"FloatingOutputBesideSnippets", kOutputFloated, "Output", "hold 700 500 900 400 1200 400 1390 400 1396 400"},
    });
    if (HasFailure())
        return;
    const DesktopShot before = DesktopShot::Read(folder / "before.xwd");
    const DesktopShot held = DesktopShot::Read(folder / "classic-FloatingOutputBesideSnippets-held.xwd");
    const DesktopArea outline = ShownArea(held, before);
    ASSERT_FALSE(outline.Empty());
    EXPECT_GE(outline.right, 1398) << "at the screen's right edge, where Snippets stands";
    // Rows of the outline's middle, away from its lines: most pixels marked.
    int marked = 0, counted = 0;
    for (int y = outline.top + 20; y < outline.bottom - 20; y += 7)
        for (int x = outline.left + 10; x < outline.right - 10; ++x, ++counted)
            marked += held.pixels[size_t(y) * size_t(held.width) + size_t(x)] !=
                      before.pixels[size_t(y) * size_t(before.width) + size_t(x)];
    EXPECT_GT(marked * 10, counted * 9) << marked << " of " << counted << " marked inside the outline";
}

}  // namespace
}  // namespace tw::desktoptest
