// The program's menus on an X desktop, used with the mouse: the Tools menu's
// Source Control sub-menu opens with all its commands on a fresh home (the
// menus are short: none hides commands behind its chevron), and an item
// picked there runs its command.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopMenusTest : public DesktopHarnessTest {};

// Where the menus open on the 1280 x 1024 screen with the program's own fonts.
const char* const kToolsMenu = "305 27";
const char* const kSourceControlItem = "350 136";
const char* const kHistoryItem = "520 203";

// The area right of the Tools menu where the Source Control sub-menu shows
// its items in the menu's face colour; a bare chevron is narrow and leaves
// the empty query window there.
int MenuFacePixels(const DesktopShot& shot) { return shot.CountNear(0xD4D0C8, 4, 560, 135, 680, 240); }

TEST_F(DesktopMenusTest, ASubMenuOpensWithAllItsCommandsAndTheOnePickedRuns)
{
    const std::string kNoFolder = "No working folder is chosen yet: put scripts under source control first.";
    const DesktopRun run = Run(Steps(kLogOn, {
        std::string("hover ") + kToolsMenu,
        std::string("click ") + kToolsMenu,
        std::string("hover ") + kSourceControlItem,
        std::string("click ") + kSourceControlItem,
        "shot submenu.xwd",
        std::string("hover ") + kHistoryItem,
        std::string("click ") + kHistoryItem,
        "see   " + kNoFolder,  // the History command ran: it asks for a working folder first
        "shot history.xwd",
        "key Return",
        "gone   " + kNoFolder,
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot submenu = DesktopShot::Read(folder / "submenu.xwd");
    ASSERT_EQ(1280, submenu.width);
    EXPECT_GT(MenuFacePixels(submenu), 5000) << "the sub-menu shows all its items at once";
    EXPECT_GT(DesktopShot::Read(folder / "history.xwd").Count(kActiveCaption), 20) << "the command's message in front";
}

// On a fresh home there are no user tools: the Tools menu opens on its first
// command, with no separator line above it where the tools would stand.
TEST_F(DesktopMenusTest, TheToolsMenuStartsWithACommandWhenThereAreNoUserTools)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        std::string("hover ") + kToolsMenu,
        std::string("click ") + kToolsMenu,
        "shot tools.xwd",
        "key Escape",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot tools = DesktopShot::Read(folder / "tools.xwd");
    ASSERT_EQ(1280, tools.width);
    EXPECT_GT(MenuFacePixels(tools) + tools.CountNear(0xD4D0C8, 4, 290, 40, 460, 200), 5000) << "the menu is open";
    // A separator is a grey line across the menu; the top item's picture and
    // text have no such row.
    for (int y = 34; y < 52; ++y)
        EXPECT_LT(tools.CountNear(0x808080, 0, 290, y, 460, y + 1), 100) << "a line across the menu at " << y;
}

// Help > Keyboard Map lists every command with its keys and, in its
// Description column, the command's prompt.
TEST_F(DesktopMenusTest, TheKeyboardMapDescribesTheCommands)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "hover 399 27",
        "click 399 27",
        "hover 440 100",
        "click 440 100",
        "see active: Help Keyboard",
        "shot keymap.xwd",
        "key Escape",
        "gone window: Help Keyboard",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "keymap.xwd");
    ASSERT_EQ(1280, shot.width);
    EXPECT_GT(shot.Count(kActiveCaption), 20);
    // Text in the Description column of the File commands' rows, where the
    // column stayed white while the commands had no prompts.
    EXPECT_GT(shot.CountNear(0x000000, 90, 605, 433, 860, 580), 300);
}

// The menu bar dragged off by its gripper floats in the middle of the window.
// A letter typed in one of its menus chooses the command it marks, as in the
// docked bar: File's "n" opens a new query window and the menu goes, Help's
// "a" brings the About box up. The commands went to the bar's small frame,
// which handles none, and were lost.
TEST_F(DesktopMenusTest, ALetterInAMenuOfTheFloatingMenuBarRunsItsCommand)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "drag 4 27 50 100 200 300 400 500 500 500",
        "some menu bar: 268,511 465 x ",  // floating there, as high as its row
        "click 304 518",  // File on the floating bar
        "shot file.xwd",
        "key n",  // New Query Window
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "see active: Tarnwick - [(embedded) - Untitled_2 - (New Query)]",
        "shot opened.xwd",
        "click 658 518",  // Help
        "key a",          // About
    }), kAboutShotThenEnd));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"file.xwd", "opened.xwd", "about.xwd"})
        ExpectOnScreen(name);
}

// On a French keyboard the key that types 'a' sits where a US keyboard has 'q':
// a menu item's mnemonic follows the character the key types, so Alt+H then
// 'a' opens Help > About.
TEST_F(DesktopMenusTest, MnemonicsFollowTheCharacterTheKeyTypesOnAnotherLayout)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "layout fr",
        "key alt+h",
        "key a",  // the key at the US 'q'
    }), kAboutShotThenEnd));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_GT(DesktopShot::Read(folder / "about.xwd").Count(kActiveCaption), 20) << "the About box in front";
}

// A menu opened with Alt and its letter lights its first item; one click on
// another item runs that one: About's box comes up.
TEST_F(DesktopMenusTest, AMenuOpenedByItsLetterTakesTheFirstClick)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "key alt+h",
        "shot open.xwd",
        "click 450 174",  // About Tarnwick...
    }), kAboutShotThenEnd));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_GT(DesktopShot::Read(folder / "about.xwd").Count(kActiveCaption), 20) << "the About box in front";
}

// One move of the pointer onto an item of a menu just opened lights it, as
// its prompt on the status line shows: in a menu opened with Alt and its
// letter, and in one opened with a click.
TEST_F(DesktopMenusTest, TheFirstMoveIntoANewMenuLightsTheItemUnderThePointer)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "hover 600 600",
        "key alt+h",
        "see status: Shows the help contents",  // the first item is lit
        "hover 450 174",                         // one move, onto About Tarnwick...
        "see status: Shows the program's version and copyright",
        "shot about.xwd",
        "key Escape",
        "key Escape",
        "gone status: Shows the program's version and copyright",
        std::string("hover ") + kToolsMenu,
        std::string("click ") + kToolsMenu,
        "hover 350 48",  // one move, onto Script File Executor
        "see status: Runs script files on a server",
        "shot executor.xwd",
        "key Escape",
        "key Escape",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

// The View menu walked with the arrows: Full Screen's prompt on the status
// line, then, on the Toolbars sub-menu's item, the idle prompt again. With
// the mouse, a command inside a sub-menu shows its prompt too.
TEST_F(DesktopMenusTest, TheStatusPromptFollowsTheItemLitInAMenu)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+v",
        "see window: ",  // the View menu is up, Tab MDI lit
        "key Down",
        "shot fullscreen.xwd",
        "key Down",
        "shot toolbars.xwd",
        "key Escape",
        "key Escape",
        "gone window: ",
        "shot closed.xwd",  // the menus closed: the idle prompt
        std::string("hover ") + kToolsMenu,
        std::string("click ") + kToolsMenu,
        std::string("hover ") + kSourceControlItem,
        std::string("click ") + kSourceControlItem,
        "hover 500 156",  // into the sub-menu, then onto Check Out...
        "hover 500 159",
        "see status: Checks out scripts of the working folder for editing",
        "shot checkout.xwd",
        "key Escape",
        "key Escape",
        "gone window: ",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // The status line's prompt pane.
    auto prompt = [&](const char* name) { return DesktopShot::Read(folder / name).Area(0, 1008, 500, 1022); };
    EXPECT_NE(prompt("closed.xwd"), prompt("fullscreen.xwd")) << "Full Screen's prompt";
    EXPECT_EQ(prompt("closed.xwd"), prompt("toolbars.xwd")) << "the idle prompt";
}

// A click in the object tree while the Help menu is open closes the menu and
// still reaches the tree, which takes the focus.
TEST_F(DesktopMenusTest, AClickOutsideAnOpenMenuClosesItAndReachesTheTree)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "hover 399 27",
        "click 399 27",
        "shot open.xwd",
        "hover 80 142",
        "click 80 142",  // "master" in the object tree
        "see focus: SysTreeView32",
        "shot closed.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // Where the menu hung over the editor, and the tree's "master".
    auto menuFace = [](const DesktopShot& shot) { return shot.CountNear(0xD4D0C8, 2, 400, 125, 540, 180); };
    auto selected = [](const DesktopShot& shot) { return shot.CountNear(kActiveCaption, 2, 58, 135, 98, 150); };
    const DesktopShot open = DesktopShot::Read(folder / "open.xwd");
    const DesktopShot closed = DesktopShot::Read(folder / "closed.xwd");
    EXPECT_GT(menuFace(open), 5000) << "the Help menu was open";
    EXPECT_LT(menuFace(closed), 200) << "and is closed";
    EXPECT_EQ(0, selected(open));
    EXPECT_GT(selected(closed), 200) << "the click selected the item under it";
}

// The keyboard's menu key pressed again while the editor's context menu is
// open opens it anew in place of the first: one Escape leaves no menu on the
// screen, and the keys go to the editor again.
TEST_F(DesktopMenusTest, AContextMenuOpenedAgainLeavesNoMenuBehindAfterEscape)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "hover 600 200",
        "click 600 200",  // the editor, the pointer where the menu opens
        "key Menu",
        "key Menu",
        "shot open.xwd",
        "key Escape",
        "shot closed.xwd",
        "type x",
        "see text: x",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // Where the menu hangs over the editor, right of and below the pointer.
    auto menuFace = [](const DesktopShot& shot) { return shot.CountNear(0xD4D0C8, 2, 610, 210, 780, 360); };
    EXPECT_GT(menuFace(DesktopShot::Read(folder / "open.xwd")), 5000) << "the context menu was open";
    EXPECT_LT(menuFace(DesktopShot::Read(folder / "closed.xwd")), 200) << "and no menu is left after Escape";
    ExpectPaintClean(run);
}

// A command chosen in the object tree's context menu closes the menu inside
// its bar's own click: the menu's object outlives that click, and nothing is
// reported deleted under it.
TEST_F(DesktopMenusTest, ACommandChosenInTheTreesMenuLeavesNoObjectDeletedUnderItsClick)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "shot designer.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("designer.xwd");
    EXPECT_EQ(run.errors.find("was deleted while"), std::string::npos) << run.errors;
}

// A tool added on the Customize sheet's Tools page that names no program:
// picked from the Tools menu, it says it cannot run, and the menu has closed
// before the box comes up.
TEST_F(DesktopMenusTest, AToolThatCannotRunSaysSoWithTheMenuClosed)
{
    const std::string kCannotRun = "window: Tarnwick";  // the box; the main window is "main: "
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 600 300",  // the editor, which keeps the keys
        "key alt+t",
        "see window: ",  // the Tools menu is up
        "key c",
        "see active: Customize",
        "key ctrl+Tab",
        "key ctrl+Tab",  // the Tools page
        "see   &Initial directory:",
        "click 762 421",  // New
        "type Missing",
        "key Return",
        "click 671 533",  // Command
        "type /nonexistent/tool",
        "key Tab",
        "click 813 659",  // Close
        "gone window: Customize",
        std::string("hover ") + kToolsMenu,
        std::string("click ") + kToolsMenu,
        "shot tools.xwd",
        "hover 350 48",
        "click 350 48",  // Missing, the first item
        "see " + kCannotRun,
        "save boxed.txt",
        "shot boxed.xwd",
        "key Return",
        "gone " + kCannotRun,
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string boxed = DesktopFileText(folder / "boxed.txt");
    EXPECT_NE(boxed.find("Can't run the tool \"/nonexistent/tool\""), std::string::npos) << boxed;
    EXPECT_FALSE(DesktopHasLine(boxed, "window: ")) << "no menu is left open under the box:\n" << boxed;
    auto menuFace = [](const DesktopShot& shot) { return shot.CountNear(0xD4D0C8, 4, 300, 125, 460, 225); };
    EXPECT_GT(menuFace(DesktopShot::Read(folder / "tools.xwd")), 5000) << "the Tools menu was open";
    EXPECT_LT(menuFace(DesktopShot::Read(folder / "boxed.xwd")), 200) << "and has closed";
}

// The pale yellow of a tooltip, below the Standard toolbar's Save button.
int TipPixels(const DesktopShot& shot) { return shot.CountNear(0xFFFFE1, 0, 50, 60, 250, 100); }

// The pointer resting on the Save button brings its tip; the Help menu, which
// opens beside the button, takes it away, and opened by the keys before the
// tip came it keeps it away while it is open.
TEST_F(DesktopMenusTest, NoToolbarTipShowsWhileAMenuIsOpen)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 70 124",  // the object tree's top item, where no caret blinks
        "hover 63 54",   // Save
        // Its tip comes once the pointer has rested the tip's delay (the
        // double-click time), which a second of still screen outlasts; it goes
        // by itself ten such times later, on a busy machine before the screen
        // is still: the shot may or may not hold it.
        "still rested.xwd",
        "key alt+h",
        "see window: ",  // the Help menu is up
        "shot over.xwd",
        "key Escape",
        "key Escape",
        "hover 100 500",
        "shot away.xwd",
        "hover 63 54",
        "key alt+h",  // at once, before the tip
        "see window: ",
        "shot keys.xwd",
        "key Escape",
        "key Escape",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    auto tip = [&](const char* name) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width) << name;
        return TipPixels(shot);
    };
    EXPECT_EQ(0, tip("over.xwd")) << "gone as the menu opened";
    EXPECT_EQ(0, tip("away.xwd"));
    EXPECT_EQ(0, tip("keys.xwd")) << "none while the menu is open";
    ExpectPaintClean(run);
}

// The pointer passes over the database box on its way to the floating Object
// pane and rests there: the box's tip, whose delay ends with the pointer over
// the pane, does not come up over the pane's tree.
TEST_F(DesktopMenusTest, NoTipShowsForAToolThePointerOnlyPassedOver)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 70 124",
        "dblclick 60 101",  // the Object pane floats where it was docked
        "hover 700 600",
        "shot floated.xwd",
        "hover 80 78",   // the database box
        "hover 100 300", // at once on to the pane's tree
        "still passed.xwd",  // a second of still screen outlasts the box's tip delay (the double-click time)
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "passed.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_EQ(0, shot.CountNear(0xFFFFE1, 0, 60, 290, 300, 360)) << "a tip below the pointer, over the pane";
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
