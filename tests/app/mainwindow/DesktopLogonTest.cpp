// The logon to the embedded server on an X desktop: a refused password.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopLogonTest : public DesktopHarnessTest {};

// SQL Server Authentication to the embedded server: a wrong password for sa
// is refused with the server's message; Retry brings the logon back with the
// authentication and user kept, and the empty password sa starts with then
// connects.
TEST_F(DesktopLogonTest, AWrongSaPasswordIsRefusedAndTheRightOneConnects)
{
    const DesktopRun run = Run(Steps(kWrongSaPassword, {
        "shot refused.xwd",
        "key Return",
        "see   Connect",
        "see   sa",  // the user name typed before is still there
        "shot again.xwd",
        "key alt+p",
        "key ctrl+a BackSpace",
        "key Return",
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "refused.xwd");
    EXPECT_GT(shot.Count(kActiveCaption), 20) << "the message's active caption is on the X screen";
    // Retry brings the logon back as it was left: SQL Server Authentication,
    // so the connection is sa's (its profile is stored under that user).
    EXPECT_GT(DesktopShot::Read(folder / "again.xwd").Count(kActiveCaption), 20);
}

}  // namespace
}  // namespace tw::desktoptest
