// A query window and a tool window together on the real program's desktop:
// whichever road the user takes back to the query window, it comes to the
// front, maximised as the tool window was, and named everywhere.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopActivationTest : public DesktopHarnessTest {};

const std::string kQuery = "(embedded) - Untitled_1 - (New Query)";
const std::string kMonitor = "Process Monitor";

// The main title, the document the frame calls active and the one drawn in
// front all name the same maximised window.
std::vector<std::string> InFront(const std::string& name)
{
    return {
        "see document in front: " + name,
        "see document: " + name + " (maximised)",
        "see main: Tarnwick - [" + name + "]",
    };
}

// The maximised Process Monitor gives the front back to the query window
// by its MDI tab and by its Window-menu entry, and comes back by its own tab.
TEST_F(DesktopActivationTest, AMaximisedToolWindowGivesTheFrontBackByTabAndWindowMenu)
{
    std::vector<std::string> steps = Steps(kLogOn, {
        "click 303 26",
        "click 350 70",  // Tools, Actived Process List
    });
    steps = Steps(steps, InFront(kMonitor));
    steps = Steps(steps, {"shot monitor.xwd", "click 340 104"});  // the query window's tab
    steps = Steps(steps, InFront(kQuery));
    steps = Steps(steps, {"shot tab-query.xwd", "click 527 104"});  // the monitor's tab
    steps = Steps(steps, InFront(kMonitor));
    steps = Steps(steps, {"shot tab-monitor.xwd", "click 352 26", "click 450 144"});  // Window, 1 (the query window)
    steps = Steps(steps, InFront(kQuery));
    steps = Steps(steps, {"shot menu-query.xwd", "click 527 104"});
    steps = Steps(steps, InFront(kMonitor));
    steps = Steps(steps, {"key alt+w 1"});  // the same from the keyboard, the monitor holding the focus
    steps = Steps(steps, InFront(kQuery));
    steps = Steps(steps, {"shot keys-query.xwd", "close", "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"tab-query.xwd", "menu-query.xwd", "keys-query.xwd"}) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        // The monitor's caption bar, green, is not on the screen.
        EXPECT_LT(shot.Count(0x33FF66), 100) << name << ": the monitor stays behind";
    }
}

// Two copies of the program on a desktop with no window manager: when the
// second one ends, the first, clicked, takes the keys again.
TEST_F(DesktopActivationTest, TheCopyLeftWhenAnotherEndsTakesTheKeysOnceClicked)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "second",
        "see2   Connect",  // the other copy's logon, in front
        "key Escape",
        "see2 active: Tutorial...",  // its home is fresh
        "key Escape",
        "see2 active: Tarnwick",
        "key alt+f",
        "key x",
        "end2",
        "click 640 300",  // the first copy's query window
        "type select 42",
        "see text: select 42",
        "shot typed.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("typed.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
