// The keyboard follows the user on the real program's desktop: after F5,
// a closed drop-down or a closed message box the keys go where the user
// types, and every editor shortcut works at once. Typed letters outside
// ASCII arrive as typed, in the editor, in a dialog's box and at the server.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopKeyboardTest : public DesktopHarnessTest {};

// The query window closed without keeping its text, then the program.
const std::vector<std::string> kCloseUnsaved = {"close", "see   &No", "key n", "end"};
// Logged on, a statement typed into the Batch editor.
const std::vector<std::string> kTypedSelect = Steps(kLogOn, {"click 640 300", "type select 1", "see text: select 1"});

// After F5 the results come up below, yet the editor keeps the keyboard and
// its commands: Ctrl+A selects the old batch, which typing replaces;
// Ctrl+W comments it and Ctrl+Z takes that back; F5 runs the new batch.
TEST_F(DesktopKeyboardTest, AfterF5TheEditorsShortcutsWorkAtOnce)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
                                                       "click 640 300",  // into the Batch editor
                                                       "type select 1 as a",
                                                       "key F5",
                                                       "see grid: 1",
                                                       "key ctrl+a",
                                                       "type select 2 as b",
                                                       "see text: select 2 as b",
                                                       "key ctrl+w",
                                                       "see text: --select 2 as b",
                                                       "key ctrl+z",
                                                       "see text: select 2 as b",
                                                       "key F5",
                                                       "see grid: 2",
                                                       "key ctrl+a",
                                                       "type select 3 as c",
                                                       "see text: select 3 as c",
                                                       "shot after-f5.xwd",
                                                   }),
                                     kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_FALSE(DesktopHasLine(run.texts, "text: select 2 as bselect 3 as c")) << Report(run);
    ExpectPaintClean(run);
}

// The window texts count each key release, click and wheel turn the program
// has taken, written when it is next idle: a driver waits on the count for
// what its input caused to be drawn. Shift counts where a letter needs it.
TEST_F(DesktopKeyboardTest, TheWindowTextsCountEveryKeyClickAndTurnTaken)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
                                                       "see input: 2",  // Return and Escape
                                                       "click 640 300",
                                                       "see input: 3",
                                                       "type Ab",
                                                       "see input: 6",
                                                       "key ctrl+a Right",
                                                       "see input: 9",
                                                       "dblclick 640 300",
                                                       "see input: 11",
                                                       "wheel 640 300 down",
                                                       "see input: 12",
                                                   }),
                                     kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.texts, "input: 12")) << Report(run);
}

// Esc closes the database box's list and hands the keyboard back to the
// editor: typing goes on there, not into the box.
TEST_F(DesktopKeyboardTest, EscInTheDatabaseBoxGivesTheKeysBackToTheEditor)
{
    const DesktopRun run = Run(Steps(Steps(kTypedSelect, {
                                                       "click 150 76",  // the database box's arrow
                                                       "see focus: ComboBox",
                                                       "shot dropped.xwd",
                                                       "key Escape",
                                                       "type  as a",
                                                       "see text: select 1 as a",
                                                       "shot closed.xwd",
                                                       "click 640 300",
                                                       "type , 2",
                                                       "see text: select 1 as a, 2",
                                                   }),
                                     kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.texts, "database: TarnSample")) << Report(run);
    ExpectPaintClean(run);
}

// A message box that a command of the object tree brought up, once closed,
// leaves the next click into the editor taking the keyboard.
TEST_F(DesktopKeyboardTest, AfterABoxFromTheObjectTreeAClickIntoTheEditorTakesTheKeys)
{
    const DesktopRun run = Run(Steps(Steps(kTypedSelect, {
                                                       "clickrow TarnSample",  // in the object tree
                                                       "key Right",
                                                       "key Down Right",  // its User Table folder, open
                                                       "key Down",
                                                       "rclickrow TarnSample > User Table > dbo.Customers",
                                                       "shot popup.xwd",
                                                       "clickmenu 60 109",  // Check Table
                                                       "see   Successed to check this table!",
                                                       "key Return",
                                                       "gone   Successed to check this table!",
                                                       "click 640 300",
                                                       "type  as a",
                                                       "see text: select 1 as a",
                                                       "shot typed.xwd",
                                                   }),
                                     kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// A box that a command of the object tree brought up gives the keys back to
// the tree, however it is closed: a message box by Return, Esc or its close
// box, a dialog by Esc, a question by No. The next key moves the tree's
// selection. Where the user was typing in the editor, a box leaves the keys
// there.
TEST_F(DesktopKeyboardTest, ABoxFromTheObjectTreeGivesTheKeysBackToTheTree)
{
    std::vector<std::string> steps = Steps(kTypedSelect, {
                                                             "clickrow TarnSample",  // in the object tree
                                                             "key Right",
                                                             "key Down Right",  // its User Table folder, open
                                                             "key Down",
                                                         });
    const std::string checked = "Successed to check this table!";
    const std::string drop = "Drop the table dbo.Customers? This cannot be undone.";
    const std::string messageBox = "see active: Tarnwick";
    struct Box {
        std::string command;  // where in the popup of dbo.Customers
        std::vector<std::string> shown;
        std::string close;
    };
    const std::vector<Box> boxes = {
        {"clickmenu 60 109", {messageBox, "see   " + checked}, "key Return"},  // Check Table
        {"clickmenu 60 109", {messageBox, "see   " + checked}, "key Escape"},
        {"clickmenu 60 109", {messageBox, "see   " + checked}, "click 737 464"},  // its close box
        {"clickmenu 65 131", {"see active: Input new object name,Please!"}, "key Escape"},  // Rename Table
        {"clickmenu 40 86", {messageBox, "see   " + drop}, "key n"},  // Drop
    };
    for (const Box& box : boxes) {
        steps = Steps(steps, {"rclickrow TarnSample > User Table > dbo.Customers", "shot popup.xwd", box.command});
        steps = Steps(steps, box.shown);
        steps = Steps(steps, {"shot box.xwd", box.close, "see focus: SysTreeView32"});
    }
    steps = Steps(steps, {
                             "key Down",  // dbo.Order Details
                             "shot tree.xwd",
                             "save tree.txt",
                             "click 640 300",
                             "type  as a",
                             "see text: select 1 as a",
                             "key alt+F4",  // Disconnect All asks about the typed batch
                             "see   &No",
                             "key Escape",
                             "type , 2",
                             "see text: select 1 as a, 2",
                         });
    const DesktopRun run = Run(Steps(steps, kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // dbo.Order Details, selected in the focused tree.
    const ShownPlace node =
        PlaceIn(folder / "tree.txt", "    row: (embedded) > TarnSample > User Table > dbo.Order Details ");
    ASSERT_GE(node.top, 0) << DesktopFileText(folder / "tree.txt");
    EXPECT_GT(DesktopShot::Read(folder / "tree.xwd").CountNear(kActiveCaption, 2, node.left, node.top, node.Right(),
                                                               node.Bottom()),
              200);
    ExpectPaintClean(run);
}

// The Menu Bar floated by its gripper: the keys stay with the editor, so a
// space and an "n" typed next are text, not the main window's system menu and
// its Minimize. With the bar in its keyboard mode (F10), a click into the
// editor ends that mode. Alt+F still opens the floating bar's File menu; Esc
// closes it, a second Esc leaves the bar, and the keys are the editor's again.
TEST_F(DesktopKeyboardTest, WithTheMenuBarFloatingTypedKeysReachTheEditor)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
                                                       "click 640 300",
                                                       "drag 4 27 40 120 300 400 500 520",
                                                       "see window: Menu Bar",
                                                       "type SELECT 'unterminated",
                                                       "see text: SELECT 'unterminated",
                                                       "shot typed.xwd",
                                                       "key F10",
                                                       "click 640 300",
                                                       "type  n",
                                                       "see text: SELECT 'unterminated n",
                                                       "shot clicked.xwd",
                                                       "key alt+f",
                                                       "shot file-menu.xwd",
                                                       "key Escape",
                                                       "key Escape",
                                                       "type  n",
                                                       "see text: SELECT 'unterminated n n",
                                                   }),
                                     kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_GT(DesktopShot::Read(folder / "typed.xwd").Count(kActiveCaption), 100) << "the main window is up, not minimised";
    // The floating bar's File button, lit in its keyboard mode, is plain again.
    auto litFile = [](const DesktopShot& shot) { return shot.CountNear(0x808080, 8, 280, 528, 320, 548); };
    EXPECT_EQ(0, litFile(DesktopShot::Read(folder / "clicked.xwd")));
    ExpectPaintClean(run);
}

// Letters typed outside ASCII reach the editor, the server and a dialog's box
// as typed, on a keyboard whose layout has them (Swiss German: ü and é on
// keys of their own, the quote and brackets where the US keyboard has other
// signs, € and @ with AltGr, the keys after them typing as usual), through
// the desktop's own key and text input.
TEST_F(DesktopKeyboardTest, TypedAccentedLettersArriveAsTyped)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
                                                       "layout ch",
                                                       "click 640 300",
                                                       "type select len('\xC3\xBC') as n, 'M\xC3\xBCller \xE2\x82\xAC' as "
                                                       "name, 'a@b' as mail",
                                                       "see text: select len('\xC3\xBC') as n, 'M\xC3\xBCller \xE2\x82\xAC' "
                                                       "as name, 'a@b' as mail",
                                                       "key F5",
                                                       "see grid: 1 | M\xC3\xBCller \xE2\x82\xAC | a@b",
                                                       "shot typed.xwd",
                                                       "key ctrl+f",
                                                       "see active: Find",
                                                       "type \xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
                                                       "see   \xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
                                                       "shot find.xwd",
                                                       "key Escape",
                                                       "gone window: Find",
                                                   }),
                                     kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// Accents typed with dead keys land on the letter typed next, from the
// first dead key of the run on, in the editor, at the server and in a
// dialog's box: on a German keyboard acute, grave (Shift) and circumflex
// have keys of their own.
TEST_F(DesktopKeyboardTest, DeadKeysPutTheirAccentOnTheNextLetter)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
                                                       "layout de",
                                                       "click 640 300",
                                                       "type select '",
                                                       "key dead_acute e dead_grave a dead_circumflex o",
                                                       "type ' as w",
                                                       "see text: select '\xC3\xA9\xC3\xA0\xC3\xB4' as w",
                                                       "key F5",
                                                       "see grid: \xC3\xA9\xC3\xA0\xC3\xB4",
                                                       "shot typed.xwd",
                                                       "key ctrl+f",
                                                       "see active: Find",
                                                       "key dead_acute e t dead_acute e",
                                                       "see   \xC3\xA9t\xC3\xA9",
                                                       "shot find.xwd",
                                                       "key Escape",
                                                       "gone window: Find",
                                                   }),
                                     kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// With the keyboard in a result grid the query window's function keys still
// work: a click into the results, then F5 runs the editor's new text.
TEST_F(DesktopKeyboardTest, F5WorksWithTheKeysInAResultGrid)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
                                                       "click 640 300",
                                                       "type select 1 as first_run",
                                                       "key F5",
                                                       "see grid: 1",
                                                       "key ctrl+a",
                                                       "type select 2 as second_run",
                                                       "click 214 551",  // the first cell of the result grid
                                                       "key F5",
                                                       "see grid: 2",
                                                       "shot grid-f5.xwd",
                                                   }),
                                     kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// The parameter tip that typing a procedure's name opened goes when the
// batch starts, and when the keyboard leaves the editor.
TEST_F(DesktopKeyboardTest, TheParameterTipClosesWhenTheBatchStartsOrTheEditorLosesTheKeys)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
                                                       "click 640 300",
                                                       "type sp_helptext ",
                                                       "see window: ",  // the tip, the only window over the frame
                                                       "shot tip.xwd",
                                                       "key F5",
                                                       "gone window: ",
                                                       "shot after-f5.xwd",
                                                       "key ctrl+a",
                                                       "type exec sp_helptext ",
                                                       "see window: ",
                                                       "clickrow TarnSample",  // in the object tree
                                                       "see focus: SysTreeView32",
                                                       "gone window: ",
                                                       "shot after-click.xwd",
                                                   }),
                                     kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
