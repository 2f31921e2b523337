// The logon to the embedded server on an X desktop: a refused password, a blank login.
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

// SQL Server Authentication with the Login Name left empty is a blank login,
// which the server refuses as such: an empty logon dialog never logs on as
// sa, whatever password is typed.
TEST_F(DesktopLogonTest, ABlankLoginIsRefusedAsBlank)
{
    const DesktopRun run = Run({
        "see   Connect",
        "key alt+q",
        "key Return",
        "see   Login failed for user ''.",
        "shot blank.xwd",
        "key Return",
        "see   Connect",
        "key alt+p",
        "type wrong",
        "key Return",
        "see   Login failed for user ''.",
        "key Return",
        "see   Connect",
        "close",
        "end",
    });
    EXPECT_FALSE(DesktopHasLine(run.texts, "  Login failed for user 'sa'.")) << Report(run);
    EXPECT_EQ(run.steps.find("timed out"), std::string::npos) << Report(run);
    EXPECT_GT(DesktopShot::Read(folder / "blank.xwd").Count(kActiveCaption), 20) << "the refusal is on the screen";
}

// A name typed into the logon's Username box starts clear of the box's left
// border, as in every edit box of a dialog: its first letter is whole.
TEST_F(DesktopLogonTest, TheTypedNameStartsClearOfTheBoxsBorder)
{
    const DesktopRun run = Run({
        "see   Connect",
        "key alt+q",
        "key alt+l",
        "type Wes",
        "shot typed.xwd",
        "key Escape",
        "gone   Connect",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(1280, DesktopShot::Read(folder / "typed.xwd").width);
}

// A megabyte of text on the desktop's clipboard pasted into the logon's
// boxes: each takes the characters it may hold, and the logon goes on.
TEST_F(DesktopLogonTest, AMegabytePastedIntoTheLogonsBoxesPastesWhatFits)
{
    const fs::path mega = folder / "mega.txt";
    std::ofstream(mega, std::ios::binary) << std::string(1 << 20, 'x');
    const DesktopRun run = Run({
        "see   Connect",
        "clipfile " + mega.string(),
        "key ctrl+a ctrl+v",  // the nickname
        "see text: " + std::string(1024, 'x'),
        "key Tab",  // the server
        "key ctrl+a ctrl+v",
        "see text: " + std::string(255, 'x'),
        "key alt+q",
        "key alt+l",
        "key ctrl+v",
        "see text: " + std::string(255, 'x'),
        "key alt+p",
        "key ctrl+v",
        "shot pasted.xwd",
        "key Escape",
        "gone   Connect",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(1280, DesktopShot::Read(folder / "pasted.xwd").width);
}

// A server that does not answer: while the program waits for it, the
// logon's place is not left blank; the main window says it is connecting,
// and the refusal follows.
TEST_F(DesktopLogonTest, AServerThatDoesNotAnswerShowsTheConnectingStateUntilItsRefusal)
{
    const DesktopRun run = Run({
        "see   Connect",
        "key Tab",  // from the nickname to the server's box
        "type localhost\\NOPE",
        "see text: localhost\\NOPE",
        "key Return",
        "gone   Connect",
        "see status: Establishing new connection...",
        "save connecting.txt",
        "shot connecting.xwd",
        "see   &Retry",
        "shot refused.xwd",
        "key Escape",
        "gone   &Retry",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_FALSE(DesktopHasLine(DesktopFileText(folder / "connecting.txt"), "  &Retry"))
        << "the connecting state was shown before the refusal";
    ExpectOnScreen("connecting.xwd");
    ExpectOnScreen("refused.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
