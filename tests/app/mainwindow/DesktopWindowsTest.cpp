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

TEST_F(DesktopWindowsTest, TwoQueryWindowsSwitchedByEveryRoad)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key ctrl+n",  // a second window on the same connection, without the logon
        "see " + Line("query window", kSecond),
        "see " + Line("document in front", kSecond),
        "shot second.xwd",
        "key ctrl+F6",
        "see " + Line("document in front", kFirst),
        "see " + Line("document", kFirst) + " (maximised)",
        "shot next-first.xwd",
        "key ctrl+F6",
        "see " + Line("document in front", kSecond),
        "shot next-second.xwd",
        "key alt+w c",
        "see " + Line("document", kSecond),
        "shot cascade.xwd",
        "key alt+w t",
        "shot tile.xwd",
        "key ctrl+F6",
        "see " + Line("document in front", kFirst),
        "shot tile-first.xwd",
        "close",
        "end",
    }));
    EXPECT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"second.xwd", "next-first.xwd", "cascade.xwd", "tile.xwd", "tile-first.xwd"}) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_GT(shot.Count(kActiveCaption), 100) << name;
    }
}

}  // namespace
}  // namespace tw::desktoptest
