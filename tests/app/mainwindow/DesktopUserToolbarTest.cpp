// Toolbars as the user arranges them on the real program's desktop (see the
// harness): the Customize sheet's Toolbars page, controls put on a toolbar of
// the user's own, a floating toolbar brought back on a smaller desktop. Each
// step that shows something ends with a screenshot.
#include <cstdio>
#include <cstdlib>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

// Tools > Customize by the keyboard, up to the sheet being active.
const std::vector<std::string> kOpenCustomize = {
    "key alt+t",
    "see window: ",  // the Tools menu is up
    "key c",
    "see active: Customize",
};

constexpr const char kSheetClose[] = "click 813 659";

// The toolbar "Mine" made on the Toolbars page: it floats, the sheet stays.
const std::vector<std::string> kNewToolbarMine = {
    "key ctrl+Tab",  // the Toolbars page
    "see   Rena&me...",
    "key alt+n",
    "see active: Toolbar Name",
    "type Mine",
    "key Return",
    "see     item: Mine",
    "see window: Mine",
    "see active: Customize",
};

// Mine dragged by its caption off the sheet, low on the screen, and the
// sheet's Commands page shown.
const std::vector<std::string> kMineLowOnCommandsPage = Steps(kNewToolbarMine, {
    "drag 652 512 600 600 400 700 300 720",
    "see toolbar: Mine 291,729 42 x 24",
    "click 465 386",
});

// Where the named toolbar's line of the window texts puts it on the screen.
struct Place {
    int left = 0, top = 0, width = 0, height = 0;
};
bool ToolbarPlace(const std::string& texts, const std::string& name, Place& place)
{
    std::istringstream lines(texts);
    const std::string head = "toolbar: " + name + " ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(head, 0) == 0 &&
            std::sscanf(line.c_str() + head.size(), "%d,%d %d x %d", &place.left, &place.top, &place.width,
                        &place.height) == 4)
            return true;
    }
    return false;
}

class DesktopUserToolbarTest : public DesktopHarnessTest {
protected:
    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopHarnessTest::TearDown();
    }
};

// Rename on the Toolbars page gives the floating toolbar "Mine" a name much
// longer than its frame is wide: the frame's caption shows the new name (cut
// where the frame ends) and the frame keeps its place and size, also once the
// sheet has closed and laid the toolbars out again, and at the next start;
// it grew to the name's width and went behind the sheet, and later grew when
// the sheet closed and when the program started again.
TEST_F(DesktopUserToolbarTest, RenameOnTheToolbarsPageKeepsAFloatingToolbarsFrame)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kOpenCustomize), Steps(kNewToolbarMine, {
        "drag 652 512 600 600 400 700 300 720",  // off the sheet, low on the screen
        "see toolbar: Mine 291,729 42 x 24",
        "shot named.xwd",
        "save named.txt",
        "key alt+m",
        "see active: Toolbar Name",
        "key BackSpace",
        "key BackSpace",
        "key BackSpace",
        "key BackSpace",
        "type Your toolbar, with a name longer than its frame",
        "key Return",
        "see window: Your toolbar, with a name longer than its frame",
        "see active: Customize",
        "shot renamed.xwd",
        kSheetClose,
        "gone window: Customize",
        "shot closed.xwd",
        "save closed.txt",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("renamed.xwd");
    ExpectOnScreen("closed.xwd");
    ExpectPaintClean(run);
    // The frame, moved: 285,712 to 333,757, its caption from 715 to 728.
    const DesktopShot named = DesktopShot::Read(folder / "named.xwd");
    const DesktopShot renamed = DesktopShot::Read(folder / "renamed.xwd");
    const DesktopShot closed = DesktopShot::Read(folder / "closed.xwd");
    EXPECT_FALSE(named.Area(287, 715, 320, 729) == renamed.Area(287, 715, 320, 729)) << "the caption's new name";
    EXPECT_TRUE(named.Area(280, 730, 420, 765) == renamed.Area(280, 730, 420, 765))
        << "the frame below its caption and right of it as it was";
    EXPECT_TRUE(renamed.Area(287, 712, 420, 765) == closed.Area(287, 712, 420, 765))
        << "the renamed frame as it was after the sheet closed";
    Place place;
    ASSERT_TRUE(ToolbarPlace(DesktopFileText(folder / "closed.txt"), "Your toolbar, with a name longer than its frame",
                             place));
    EXPECT_EQ(42, place.width) << "the toolbar as wide as before its new name";

    // Started again, the frame comes back as it was left, not as wide as the name.
    ForgetRun();
    const DesktopRun again = Run({
        "see   Connect",
        "see window: Your toolbar, with a name longer than its frame",
        "save again.txt",
        "shot again.xwd",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", again.exit) << Report(again);
    const DesktopShot shotAgain = DesktopShot::Read(folder / "again.xwd");
    // Beside it now the empty document area, no query window yet.
    EXPECT_TRUE(renamed.Area(289, 711, 334, 755) == shotAgain.Area(289, 711, 334, 755))
        << "the renamed frame as it was at the next start";
    ASSERT_TRUE(ToolbarPlace(DesktopFileText(folder / "again.txt"), "Your toolbar, with a name longer than its frame",
                             place));
    EXPECT_EQ(42, place.width) << "the toolbar as wide as before its new name at the next start";
}

// A toolbar of the user's own left floating: at the next start, once logged
// on, the keys typed go into the query window, not to the toolbar's frame.
TEST_F(DesktopUserToolbarTest, AfterTheLogonTheQueryWindowTakesTheKeysNotAFloatingToolbar)
{
    const DesktopRun run = Run(Steps({kLogOn, kOpenCustomize, kNewToolbarMine, {
        kSheetClose,
        "gone window: Customize",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);

    ForgetRun();
    const DesktopRun again = Run(Steps({kLogOnAgain, {
        "see window: Mine",
        "type select 1",
        "see text: select 1",
        "shot typed.xwd",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectOnScreen("typed.xwd");
}

// A click on a toolbar's check box on the Toolbars page hides that toolbar at
// once, and a second click shows it again, while another item is selected
// (the new toolbar, just made) and the click does not select its own.
TEST_F(DesktopUserToolbarTest, ACheckBoxClickOnTheToolbarsPageHidesAndShowsItsToolbar)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kOpenCustomize), Steps(kNewToolbarMine, {
        "shot created.xwd",
        "save created.txt",
        "click 455 515",  // Session Toolbar's box
        "none toolbar: Session Toolbar ",
        "still hidden.xwd",  // a second of still screen outlasts the double-click time: the next click is a click of its own
        "click 455 515",
        "some toolbar: Session Toolbar ",
        "shot shown.xwd",
        "save shown.txt",
        kSheetClose,
        "gone window: Customize",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // Shown again where it was.
    const ShownPlace created = PlaceIn(folder / "created.txt", "toolbar: Session Toolbar ");
    const ShownPlace shown = PlaceIn(folder / "shown.txt", "toolbar: Session Toolbar ");
    ASSERT_GT(created.top, 0) << DesktopFileText(folder / "created.txt");
    EXPECT_EQ(std::make_pair(created.left, created.top), std::make_pair(shown.left, shown.top));
    EXPECT_EQ(std::make_pair(created.width, created.height), std::make_pair(shown.width, shown.height));
    ExpectOnScreen("hidden.xwd");
    ExpectOnScreen("shown.xwd");
    ExpectPaintClean(run);
}

// Parse, the Select Database box and Execute dragged from the Commands page
// onto a toolbar of the user's own: the box lists the databases of the query
// window and shows its database, as the Query toolbar's box does; once the
// last query window has closed, Parse and Execute are greyed there as on the
// Query toolbar, and so they are after a restart with no query window. The
// toolbar, left floating low on the screen, comes back whole on a smaller
// desktop, its box showing the database again after the logon.
TEST_F(DesktopUserToolbarTest, ControlsOnAUserToolbarShowTheStateTheyActOn)
{
    const std::string box = "toolbar button: Select Database enabled, showing TarnSample, 4 in its list";
    const DesktopRun run = Run(Steps(Steps(kLogOn, kOpenCustomize), Steps(kMineLowOnCommandsPage, {
        "click 463 488",  // the Query category
        "shot query-commands.xwd",
        "drag 640 528 620 548 312 746 313 746",  // Parse
        "see toolbar button: Parse enabled",
        "drag 640 440 620 460 312 746 313 746",  // Select Database
        "drag 645 550 625 570 312 746 313 746",  // Execute
        "see toolbar button: Execute enabled",
        "save dropped.txt",
        "shot dropped.xwd",
        kSheetClose,
        "gone window: Customize",
        "click 640 300",
        "key ctrl+F4",  // the last query window closed
        "gone query window: (embedded) - Untitled_1 - (New Query)",
        "save closed.txt",
        "shot closed.xwd",
        "drag 330 720 500 800 700 880 700 900",  // Mine floated low, off the strips
        "shot low.xwd",
        "save low.txt",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    EXPECT_TRUE(DesktopHasLine(DesktopFileText(folder / "dropped.txt"), box)) << DesktopFileText(folder / "dropped.txt");
    const std::string closed = DesktopFileText(folder / "closed.txt");
    EXPECT_TRUE(DesktopHasLine(closed, "toolbar button: Parse disabled")) << closed;
    EXPECT_TRUE(DesktopHasLine(closed, "toolbar button: Execute disabled")) << closed;
    Place low;
    ASSERT_TRUE(ToolbarPlace(DesktopFileText(folder / "low.txt"), "Mine", low)) << Report(run);
    ASSERT_GT(low.top + low.height, 600) << "Mine below where a smaller desktop ends";

    // Started again on a desktop of 800 x 600.
    ForgetRun();
    ::setenv("TW_XVFB_SCREEN", "800x600x24", 1);
    const DesktopRun again = Run({
        "see   Connect",
        "save again-start.txt",
        "shot again.xwd",
        "key Return",
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "see toolbar button: Parse enabled",
        "save again.txt",
        "shot again-connected.xwd",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", again.exit) << Report(again);
    const std::string start = DesktopFileText(folder / "again-start.txt");
    EXPECT_TRUE(DesktopHasLine(start, "toolbar button: Parse disabled")) << start;
    EXPECT_TRUE(DesktopHasLine(start, "toolbar button: Execute disabled")) << start;
    const std::string connected = DesktopFileText(folder / "again.txt");
    EXPECT_TRUE(DesktopHasLine(connected, box)) << connected;
    Place place;
    ASSERT_TRUE(ToolbarPlace(connected, "Mine", place)) << connected;
    EXPECT_GE(place.left, 0);
    EXPECT_GE(place.top, 0);
    EXPECT_LE(place.left + place.width, 800);
    EXPECT_LE(place.top + place.height, 600);
}

// The "<Toolbars>" entry of the View category held over a toolbar of the
// user's own and let go there: the toolbar does not take it (the entry
// stands for the toolbar list of a menu), no dialog asks for its look, and
// the toolbar stays empty. It made a button there that did nothing.
TEST_F(DesktopUserToolbarTest, TheToolbarListEntryIsRefusedByAToolbar)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kOpenCustomize), Steps(kMineLowOnCommandsPage, {
        "click 463 462",  // the View category
        "shot view-commands.xwd",
        "hold 640 484 620 504 312 746 313 746",  // <Toolbars>, over Mine
        "shot over-mine.xwd",
        "release",
        "shot let-go.xwd",
        "save let-go.txt",
        kSheetClose,
        "gone window: Customize",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    ExpectOnScreen("over-mine.xwd");
    const std::string texts = DesktopFileText(folder / "let-go.txt");
    EXPECT_TRUE(DesktopHasLine(texts, "toolbar: Mine 291,729 42 x 24")) << texts;
    EXPECT_EQ(texts.find("toolbar button: <Toolbars>"), std::string::npos) << texts;
}

// The Object pane docked below Output, the keys in the editor: Output hidden
// by Alt+2, the Object pane moves up into its place with its own caption
// drawn there at once.
TEST_F(DesktopUserToolbarTest, APaneMovedUpWhenOutputHidesShowsItsOwnCaption)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "drag 60 101 200 300 500 700 600 900 600 990 600 1000",
        "click 640 300",  // the editor: the Object pane's caption inactive, as Output's
        "shot docked.xwd",
        "key alt+2",
        "gone pane: Output 204,905 1076 x 100",
        "shot hidden.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
