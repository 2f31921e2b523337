// The real program on an X desktop, driven as a user drives it (see the
// harness): logon, a query, closing, the menus' dialogs.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopRunTest : public DesktopHarnessTest {};

// A newcomer's first minutes: Enter connects, a typed batch runs with F5 and
// its rows show; Alt+F4 is the program's Disconnect All (its menu says so),
// so every query window closes, after the question on the typed batch, and
// the main window stays; the desktop's close (the window manager's Alt+F4 or
// close box) then ends the program, which leaves its profile and settings.
TEST_F(DesktopRunTest, EnterConnectsF5RunsAltF4DisconnectsAllAndTheDesktopCloseEnds)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor, the middle of the maximised query window
        "type select CustomerID, City from Customers where CustomerID <= 2 order by CustomerID",
        "key F5",
        "see grid: 2 | Madrid",
        "shot query.xwd",
        "key alt+F4",
        "see   &No",  // the typed batch is not kept
        "key n",
        "see connections: Total # of connections: 0",
        "gone query window: (embedded) - Untitled_1 - (New Query)",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.texts, "main: Tarnwick")) << Report(run);
    EXPECT_FALSE(DesktopHasLine(run.texts, "query window: (embedded) - Untitled_1 - (New Query)")) << Report(run);
    EXPECT_TRUE(fs::exists(folder / "home" / "data" / "ProData.dat"));
    EXPECT_TRUE(fs::exists(folder / "home" / "data" / "PosImg.dat"));

    const DesktopShot shot = DesktopShot::Read(folder / "query.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_EQ(1024, shot.height);
    EXPECT_GT(shot.Count(kActiveCaption), 500) << "the program's windows are on the X screen";
}

// Ctrl+F4 is Disconnect: only the active query window closes.
TEST_F(DesktopRunTest, CtrlF4ClosesOnlyTheActiveQueryWindow)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key ctrl+n",  // a second window on the same connection, without the logon
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "see connections: Total # of connections: 2",
        "key ctrl+F4",
        "gone query window: (embedded) - Untitled_2 - (New Query)",
        "see connections: Total # of connections: 1",
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "close",
        "end",
    }));
    EXPECT_EQ("0\n", run.exit) << Report(run);
}

// The desktop closing the program while a modal dialog is up closes the
// dialog as its Close button would, then the program: the logon cancelled,
// the Tutorial after it, the main window.
TEST_F(DesktopRunTest, TheDesktopCloseOverTheLogonEndsTheProgram)
{
    const DesktopRun run = Run({"see   Connect", "close", "end"});
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.texts, "main: Tarnwick")) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("query window:")) << Report(run);
}

// The X server ending under the program (the desktop session closed) ends
// it, with a word on its error output, instead of leaving it spinning on the
// dead connection for ever.
TEST_F(DesktopRunTest, TheDisplayGoingAwayEndsTheProgram)
{
    const DesktopRun run = Run(Steps(kLogOn, {"xquit", "end"}));
    ASSERT_EQ("1\n", run.exit) << Report(run);
    EXPECT_NE(std::string::npos, DesktopFileText(folder / "errors.txt").find("the connection to the display was lost"))
        << Report(run);
}

// A journey that stops short says where the program was: its threads'
// stacks come with the report, so a hang seen only on a loaded machine can be
// told from a slow start.
TEST_F(DesktopRunTest, AJourneyStoppedShortReportsWhereTheProgramWas)
{
    if (!Installed("gdb"))
        GTEST_SKIP() << "gdb is not installed";
    const DesktopRun run = Run({"see   Connect", "clipfile " + (folder / "missing.txt").string()});
    ASSERT_EQ("killed\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.steps, "could not put the file's text on the clipboard")) << Report(run);
    EXPECT_NE(std::string::npos, run.stacks.find(" in main(")) << Report(run);
    EXPECT_NE(std::string::npos, Report(run).find(run.stacks)) << Report(run);
}

// Tools/Options and Help/Tutorial from the main window's menus by keys:
// each comes up over the main window and closes with Escape.
TEST_F(DesktopRunTest, OptionsAndTutorialOpenFromTheMenusAndClose)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+t o",
        "see active: Options",
        "shot options.xwd",
        "key Escape",
        "gone window: Options",
        "key alt+h Down Return",
        "see active: Tutorial...",
        "shot tutorial.xwd",
        "key Escape",
        "gone window: Tutorial...",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"options.xwd", "tutorial.xwd"}) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width) << name;
        EXPECT_GT(shot.Count(kActiveCaption), 100) << name;
    }
}

// A script with GO lines runs as its batches, its USE holding for the next;
// Ctrl+N opens a second window on the same connection and database without
// the logon (a logon dialog would hold the journey).
TEST_F(DesktopRunTest, GoBatchesAndASecondWindowOnTheSameDatabaseWithoutTheLogon)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type use master",
        "key Escape Return",
        "type GO",
        "key Escape Return",
        "type select 7 as w",
        "key Escape Return",
        "type GO 2",
        "key Escape F5",
        "see grid: 7",
        "see database: master",
        "shot go.xwd",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "see connections: Total # of connections: 2",
        "see database: master",
        "key alt+F4",
        "see   &No",  // the first window's script is not kept
        "key n",
        "see connections: Total # of connections: 0",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "go.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_GT(shot.Count(kActiveCaption), 100) << "the program's windows are on the X screen";
}

}  // namespace
}  // namespace tw::desktoptest
