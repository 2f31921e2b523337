// Several windows at once on the real program's desktop: query windows
// switched by every road, maximised and restored, cascaded and tiled, the
// dialogs of the menus; each step ends with the screen equal to a fresh
// paint of its windows (the paint self-check) and a screenshot.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopWindowsTest : public DesktopHarnessTest {};

const char* const kFirst = "(embedded) - Untitled_1 - (New Query)";
const char* const kSecond = "(embedded) - Untitled_2 - (New Query)";

std::string Line(const char* what, const std::string& text) { return std::string(what) + ": " + text; }

// Where the roads are on the 1280 x 1024 screen: the MDI tabs above the
// document area, and, cascaded, the caption and the left edge of the window
// behind.
const char* const kFirstTab = "click 340 104";
const char* const kSecondTab = "click 580 104";
const char* const kBackCaption = "click 600 130";
const char* const kBackClientArea = "click 224 700";

// The main title, the document the frame calls active and the one drawn in
// front all name the same window.
std::vector<std::string> InFront(const char* name, bool maximised)
{
    return {
        "see " + Line("document in front", name),
        "see " + Line("document", name) + (maximised ? " (maximised)" : ""),
        "see " + Line("main", maximised ? std::string("Tarnwick - [") + name + "]" : std::string("Tarnwick - ") + name),
    };
}

std::vector<std::string> Then(std::vector<std::string> steps, const std::vector<std::string>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

TEST_F(DesktopWindowsTest, TwoQueryWindowsSwitchedByEveryRoad)
{
    std::vector<std::string> steps = Steps(kLogOn, {"key ctrl+n"});  // a second window, without the logon
    steps = Then(steps, InFront(kSecond, true));
    steps = Then(steps, {"shot second.xwd", "key ctrl+F6"});
    steps = Then(steps, InFront(kFirst, true));
    steps = Then(steps, {"shot next-first.xwd", "key ctrl+Tab"});
    steps = Then(steps, InFront(kSecond, true));
    steps = Then(steps, {"shot ctrltab-second.xwd", "key alt+w 1"});
    steps = Then(steps, InFront(kFirst, true));
    steps = Then(steps, {"shot menu-first.xwd", kSecondTab});
    steps = Then(steps, InFront(kSecond, true));
    steps = Then(steps, {"shot tab-second.xwd", "key alt+w c"});
    // Cascaded: restored, the second in front.
    steps = Then(steps, InFront(kSecond, false));
    steps = Then(steps, {"shot cascade.xwd", kBackCaption});
    steps = Then(steps, InFront(kFirst, false));
    steps = Then(steps, {"shot caption-first.xwd", "key ctrl+Tab"});
    steps = Then(steps, InFront(kSecond, false));
    steps = Then(steps, {"shot ctrltab-restored.xwd", kBackClientArea});
    steps = Then(steps, InFront(kFirst, false));
    steps = Then(steps, {"shot client-first.xwd", kSecondTab});
    steps = Then(steps, InFront(kSecond, false));
    steps = Then(steps, {"shot tab-restored.xwd", "key alt+w 1"});
    steps = Then(steps, InFront(kFirst, false));
    steps = Then(steps, {"shot menu-restored.xwd", "key alt+w t"});
    steps = Then(steps, InFront(kFirst, false));
    steps = Then(steps, {"shot tile.xwd", "key ctrl+F6"});
    steps = Then(steps, InFront(kSecond, false));
    // Closing the window in front brings the other forward and leaves nothing of it.
    steps = Then(steps, {"shot tile-second.xwd", "key ctrl+F4", "gone " + Line("query window", kSecond)});
    steps = Then(steps, InFront(kFirst, false));
    steps = Then(steps, {"shot closed-second.xwd", "close", "end"});
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    // Restored, the window in front has the active caption colour.
    for (const char* name : {"cascade.xwd", "caption-first.xwd", "ctrltab-restored.xwd", "client-first.xwd",
                             "tab-restored.xwd", "menu-restored.xwd", "tile.xwd", "tile-second.xwd",
                             "closed-second.xwd"}) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_GT(shot.Count(kActiveCaption), 100) << name;
    }
}

// Five windows need the tab strip scrolled to show the last; once two are
// closed the other three fit, and the strip shows them all again from the
// first: its tab is where the first tab belongs and a click there brings it.
TEST_F(DesktopWindowsTest, TheTabStripShowsEveryWindowAgainWhenClosedOnesLeaveRoom)
{
    const std::string kFifth = "(embedded) - Untitled_5 - (New Query)";
    std::vector<std::string> steps = Steps(kLogOn, {"key ctrl+n", "key ctrl+n", "key ctrl+n", "key ctrl+n"});
    steps = Then(steps, InFront(kFifth.c_str(), true));
    steps = Then(steps, {"shot five.xwd", "key ctrl+F4", "gone " + Line("query window", kFifth), "key ctrl+F4",
                         "gone " + Line("query window", "(embedded) - Untitled_4 - (New Query)"), "shot three.xwd",
                         kFirstTab});
    steps = Then(steps, InFront(kFirst, true));
    steps = Then(steps, {"shot first.xwd", "close", "end"});
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("first.xwd");
}

// Three windows tiled fill the document area whole; one maximised by its
// caption button and restored from the menu bar's puts them back as they
// were, with no scroll bar and no bare strip of the document area.
TEST_F(DesktopWindowsTest, TiledWindowsMaximisedAndRestoredComeBackWhole)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_3 - (New Query)",
        "key alt+w t",
        "see document: (embedded) - Untitled_3 - (New Query)",
        "shot tiled.xwd",
        "click 1139 131",  // the top window's maximise button
        "see document: (embedded) - Untitled_3 - (New Query) (maximised)",
        "shot maximised.xwd",
        "click 1257 31",  // the restore button at the menu bar's end
        "see document: (embedded) - Untitled_3 - (New Query)",
        "shot restored.xwd",
        "close",
        "end",
    }));
    EXPECT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot tiled = DesktopShot::Read(folder / "tiled.xwd");
    const DesktopShot restored = DesktopShot::Read(folder / "restored.xwd");
    // Along a row through the middle window, right of its status bar's last
    // pane: the window's edge, then the document area's own edge; the bare
    // area (its dark grey) would lie between.
    for (const DesktopShot* shot : {&tiled, &restored})
        EXPECT_LT(shot->CountNear(0x808080, 0, 1100, 500, 1185, 501), 8) << (shot == &tiled ? "tiled" : "restored");
    // Back as they were: the window edges along the same row (the caret may blink inside).
    EXPECT_EQ(tiled.Area(1100, 500, 1185, 501), restored.Area(1100, 500, 1185, 501)) << "back as they were";
}

// A query window opens maximised, whatever the one before was: after the
// restore button at the menu bar's end, a new window fills the document area
// with its title in the main caption and its buttons in the menu bar, and the
// restore button brings it back again; the Window menu then brings another
// forward as the state now is.
TEST_F(DesktopWindowsTest, ANewWindowAfterARestoreOpensMaximisedWithTheBarsButtons)
{
    const char* const kThird = "(embedded) - Untitled_3 - (New Query)";
    std::vector<std::string> steps = Steps(kLogOn, {"key ctrl+n"});
    steps = Then(steps, InFront(kSecond, true));
    steps = Then(steps, {"click 1257 31"});  // the restore button at the menu bar's end
    steps = Then(steps, InFront(kSecond, false));
    steps = Then(steps, {"shot restored.xwd", "key ctrl+n"});
    steps = Then(steps, InFront(kThird, true));
    steps = Then(steps, {"shot new-maximised.xwd", "click 1257 31"});
    steps = Then(steps, InFront(kThird, false));
    steps = Then(steps, {"shot new-restored.xwd", "key alt+w 1"});
    steps = Then(steps, InFront(kFirst, false));
    steps = Then(steps, {"shot menu-first.xwd", "close", "end"});
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// A maximised query window stays maximised while the desktop makes the main
// window small and large again: it fills the document area at each size, its
// title still in the main window's caption.
// At 1024 x 768 the query window opened before Large Icons grew the toolbar
// rows is restored by its button in the menu bar: it comes back whole in the
// smaller document area, without scroll bars to reach the rest of it.
TEST_F(DesktopWindowsTest, AWindowRestoredAfterTheBarsGrewFitsTheDocumentArea)
{
    std::vector<std::string> steps = Steps(Steps(kLogOn, {"size 1024 768"}), kToggleLargeIcons);
    steps = Then(steps, {"see document area scroll bars: none", "shot large.xwd", "click 996 31"});
    steps = Then(steps, InFront(kFirst, false));
    steps = Then(steps, {"see document area scroll bars: none", "shot restored.xwd", "close", "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("restored.xwd");
}

TEST_F(DesktopWindowsTest, AMaximisedWindowStaysMaximisedThroughAResize)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "see document: (embedded) - Untitled_1 - (New Query) (maximised)",
        "size 800 600",
        "shot small.xwd",
        "see document: (embedded) - Untitled_1 - (New Query) (maximised)",
        "size 1280 1024",
        "shot large.xwd",
        "see document: (embedded) - Untitled_1 - (New Query) (maximised)",
        "see main: Tarnwick - [(embedded) - Untitled_1 - (New Query)]",
        "close",
        "end",
    }));
    EXPECT_EQ("0\n", run.exit) << Report(run);
    // The editor's white page spans the document area at the large size.
    EXPECT_GT(DesktopShot::Read(folder / "large.xwd").Count(0xFFFFFF), 200000);
}

// The program's screen has no task bar: minimising the main window
// (Alt+Space, Minimize) minimises the desktop's window, and when the desktop
// shows it again the main window is back whole and active.
TEST_F(DesktopWindowsTest, AMinimisedMainWindowComesBackWithTheDesktopWindow)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+space",
        "key n",
        "unmap",  // at once, as a window manager does
        "shot minimised.xwd",
        "map",
        "see active: Tarnwick - [(embedded) - Untitled_1 - (New Query)]",
        "shot restored.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ(run.exit, "0\n") << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "restored.xwd");
    // The editor's white page fills much of the screen again.
    EXPECT_GT(shot.Count(0xFFFFFF), 200000) << "the main window is not back";
    EXPECT_GT(shot.Count(kActiveCaption), 20) << "nor active";
}

// A desktop without a window manager never iconifies the program's window:
// minimising the main window must not leave the screen blank with the typed
// batch out of reach. After a moment the main window is back on its own,
// active, with its text, and takes keys again.
TEST_F(DesktopWindowsTest, AMainWindowNobodyIconifiesComesBackOnItsOwn)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "type select 1",
        "see text: select 1",
        "key alt+space",
        "key n",
        "see active: ",
        "see active: Tarnwick - [(embedded) - Untitled_1 - (New Query)]",
        "shot back.xwd",
        "type 2",
        "see text: select 12",
        "key alt+F4",
        "see   &No",
        "key n",
        "see connections: Total # of connections: 0",
        "close",
        "end",
    }));
    ASSERT_EQ(run.exit, "0\n") << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "back.xwd");
    EXPECT_GT(shot.Count(0xFFFFFF), 200000) << "the main window is not back";
    EXPECT_GT(shot.Count(kActiveCaption), 20) << "nor active";
}

// A minimised query window's icon at the foot of the document area: each of
// its caption buttons does its work on one click (the first click does not
// merely activate the icon). Restore and Maximise bring the editor back,
// Close closes the window.
TEST_F(DesktopWindowsTest, TheButtonsOfAMinimisedWindowsIconWorkOnOneClick)
{
    struct Case {
        const char* name;
        const char* click;
        std::vector<std::string> then;
        bool editorShown;
    };
    const std::string document = Line("document", kFirst);
    const Case cases[] = {
        {"restore", "click 321 881", {"shot restore.xwd"}, true},
        {"maximise", "click 337 881", {"see " + document + " (maximised)", "shot maximise.xwd"}, true},
        {"close", "click 355 881", {"gone " + Line("query window", kFirst), "shot close.xwd"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home and settings each time: the logon with its Tutorial.
        ForgetRun();
        fs::remove_all(folder / "home");
        fs::remove(folder / "registry.reg");
        fs::create_directories(folder / "home");
        // The menu bar's minimise button of the maximised window; the icon is
        // the document area's only window, and not the active one's caption.
        std::vector<std::string> steps =
            Steps(kLogOn, {"click 1240 31", "see " + document + " (minimised)", "shot icon.xwd", c.click});
        steps = Then(steps, c.then);
        steps = Then(steps, kDisconnectAndClose);
        const DesktopRun run = Run(steps);
        ASSERT_EQ("0\n", run.exit) << Report(run);
        const DesktopShot icon = DesktopShot::Read(folder / "icon.xwd");
        EXPECT_LT(icon.CountNear(0xFFFFFF, 0, 210, 120, 1170, 460), 1000) << "minimised first";
        const DesktopShot shot = DesktopShot::Read(folder / (std::string(c.name) + ".xwd"));
        const int white = shot.CountNear(0xFFFFFF, 0, 210, 120, 1170, 460);
        if (c.editorShown)
            EXPECT_GT(white, 100000) << "the editor is back";
        else
            EXPECT_LT(white, 1000);
    }
}

// The rows of the screen's area where the active caption's colour shows.
std::vector<int> RowsOfActiveCaption(const DesktopShot& shot, int left, int top, int right, int bottom)
{
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y)
        if (shot.CountNear(kActiveCaption, 0, left, y, right, y + 1) > 0)
            rows.push_back(y);
    return rows;
}

// The line of the texts that starts so, empty when there is none.
std::string LineStarting(const std::string& texts, const std::string& start)
{
    std::istringstream lines(texts);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0)
            return line;
    return {};
}

// A query window minimised from the menu bar, restored from its icon,
// minimised by its own button, maximised from its icon and minimised from the
// menu bar again: each time its icon takes the first place at the foot of the
// document area, as the first time, never a row up over the windows behind
// it (where the next click would bring one of them over the icon).
TEST_F(DesktopWindowsTest, AMinimisedWindowsIconTakesTheFirstPlaceEveryTime)
{
    const std::string third = "(embedded) - Untitled_3 - (New Query)";
    const std::string minimised = "see " + Line("document", third) + " (minimised)";
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "key ctrl+n",
        "see " + Line("document", third) + " (maximised)",
        "click 1240 31",  // the menu bar's minimise button
        minimised,
        "save first.txt",
        "shot first.xwd",
        "click 321 881",  // the icon's restore button
        "see " + Line("document", third),
        "shot restored.xwd",
        "click 1121 177",  // the restored window's own minimise button
        minimised,
        "save own.txt",
        "shot own.xwd",
        "click 337 881",  // the icon's maximise button
        "see " + Line("document", third) + " (maximised)",
        "shot maximised.xwd",
        "click 1240 31",
        minimised,
        "save last.txt",
        "shot last.xwd",
    }), kDisconnectAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string icon = "document icon: " + third + " at ";
    const std::string first = LineStarting(DesktopFileText(folder / "first.txt"), icon);
    ASSERT_EQ(first.rfind(icon + "0,", 0), 0u) << "at the left: " << first;
    EXPECT_EQ(LineStarting(DesktopFileText(folder / "last.txt"), icon), first);
    // Minimised by its own button the bar has no buttons to lose: its icon
    // sits at the foot itself, the same row.
    const std::string own = LineStarting(DesktopFileText(folder / "own.txt"), icon);
    ASSERT_EQ(own.rfind(icon + "0,", 0), 0u) << own;
    const int firstTop = std::stoi(first.substr(first.find(',') + 1));
    const int ownTop = std::stoi(own.substr(own.find(',') + 1));
    EXPECT_GE(ownTop, firstTop);
    EXPECT_LT(ownTop, firstTop + 12);
    for (const char* texts : {"first.txt", "own.txt", "last.txt"})
        EXPECT_TRUE(DesktopHasLine(DesktopFileText(folder / texts), "document area scroll bars: none")) << texts;
    // On screen: the icon's caption in the same rows the last time as the first.
    const std::vector<int> firstRows = RowsOfActiveCaption(DesktopShot::Read(folder / "first.xwd"), 205, 700, 400, 1000);
    EXPECT_FALSE(firstRows.empty());
    EXPECT_EQ(RowsOfActiveCaption(DesktopShot::Read(folder / "last.xwd"), 205, 700, 400, 1000), firstRows);
    for (const char* name : {"first.xwd", "restored.xwd", "own.xwd", "maximised.xwd", "last.xwd"})
        ExpectOnScreen(name);
}

// The Windows dialog closes the window in front, whose typed batch the user
// lets go (No): the dialog stays up with the keys, and the window the frame
// brings forward behind it takes none of them.
TEST_F(DesktopWindowsTest, KeysAfterAWindowClosedFromTheWindowsDialogStayWithTheDialog)
{
    const std::string question = std::string("Save changes to ") + kSecond + "?";
    std::vector<std::string> steps = Steps(kLogOn, {"key ctrl+n"});
    steps = Then(steps, InFront(kSecond, true));
    steps = Then(steps, {"type select 1", "see text: select 1", "key alt+w", "see window: ", "key w",
                         "see active: Windows", "key alt+c", "see   " + question, "key n", "gone   " + question,
                         "gone " + Line("query window", kSecond)});
    steps = Then(steps, InFront(kFirst, true));
    // Keys typed now are the dialog's: a letter does nothing, Tab moves
    // between its controls, Escape closes it.
    steps = Then(steps, {"see active: Windows", "see focus: ListBox", "type q", "key Tab", "see focus: Button",
                         "shot after-no.xwd", "key Escape", "gone window: Windows", "see text: ",
                         "shot closed.xwd"});
    steps = Then(steps, kDisconnectAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"after-no.xwd", "closed.xwd"})
        ExpectOnScreen(name);
}

}  // namespace
}  // namespace tw::desktoptest
