// The query window's commands on an X desktop, driven as a user drives them:
// File/Exit with two windows, the database box following the active window.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopQueryTest : public DesktopHarnessTest {};

// File/Exit with two query windows holding typed text: one question for each,
// the active window's first, then the program ends, at the first Exit.
TEST_F(DesktopQueryTest, FileExitAsksOnceForEachWindowAndEndsTheProgram)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select 1",
        "see text: select 1",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type select 2",
        "see text: select 2",
        "key alt+f x",
        "see   Save changes to (embedded) - Untitled_2 - (New Query)?",
        "shot exit.xwd",
        "key n",
        "gone query window: (embedded) - Untitled_2 - (New Query)",
        "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
        "shot exit2.xwd",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"exit.xwd", "exit2.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width);
        EXPECT_GT(shot.Count(kActiveCaption), 20) << "the question's caption is the active one";
    }
}

// Two windows in different databases: the toolbar's box shows the database
// of whichever window is activated.
TEST_F(DesktopQueryTest, TheDatabaseBoxFollowsTheActiveWindow)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "see database: TarnSample",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type use master",
        "key F5",
        "see database: master",
        "key ctrl+F6",
        "see database: TarnSample",
        "shot first.xwd",
        "key ctrl+F6",
        "see database: master",
        "shot second.xwd",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    EXPECT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"first.xwd", "second.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width);
        EXPECT_GT(shot.Count(kActiveCaption), 100) << "the program's windows are on the X screen";
    }
}

}  // namespace
}  // namespace tw::desktoptest
