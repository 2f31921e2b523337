// Popups closing on an X desktop: the logon, its refusal, dialogs closed with
// Esc and menus leave nothing of themselves behind; the windows beneath paint
// again what each covered.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopUncoveredTest : public DesktopHarnessTest {};

TEST_F(DesktopUncoveredTest, ClosedDialogsAndMenusLeaveNoBands)
{
    const DesktopRun run = Run(Steps(kWrongSaPassword, {
        "key Return",
        "gone   Login failed for user 'sa'.",
        "shot refused.xwd",
        "key alt+p",
        "key ctrl+a BackSpace",
        "key Return",
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "see active: Tutorial...",
        "key Escape",
        "gone window: Tutorial...",
        "shot connected.xwd",
        "key alt+t",
        "see window: ",
        "key c",
        "see active: Customize",
        "shot customize.xwd",
        "key Escape",
        "gone window: Customize",
        "shot customize-closed.xwd",
        "key alt+t",
        "see window: ",
        "key Escape Escape",
        "shot menu-closed.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // What the sheet draws inside itself while open is the sheet's own
    // business; once closed, nothing of it may stay on the windows beneath.
    std::vector<std::string> faults;
    for (const std::string& fault : PaintFaults(run))
        if (fault.find("in \"Customize\"") == std::string::npos)
            faults.push_back(fault);
    EXPECT_TRUE(faults.empty()) << faults.size() << " areas differ, first: " << faults.front();
    for (const char* name : {"refused.xwd", "connected.xwd", "customize-closed.xwd", "menu-closed.xwd"})
        EXPECT_EQ(1280, DesktopShot::Read(folder / name).width) << name;
}

}  // namespace
}  // namespace tw::desktoptest
