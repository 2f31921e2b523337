// What the user set up in the tools and dialogs stays as it was left: rows
// typed in the property editor before an object was chosen, the executor's
// script list after Enter, a profile's switch through a second Save.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopWorkKeptTest : public DesktopHarnessTest {};

// A property typed before any object was chosen: closing asks about it, and
// choosing the object in the tree then keeps it beside the object's own,
// the caption bar naming the object.
TEST_F(DesktopWorkKeptTest, TheExtendedPropertyEditorKeepsARowTypedBeforeAnObjectIsChosen)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "click 221 159",  // Add: a new row
        "click 240 217",  // its name
        "type Owner",
        "key Tab",
        "type Ann",
        "key Return",
        "shot typed.xwd",
        "key ctrl+F4",
        "see   Save the extended properties typed?",
        "shot question.xwd",
        "key Escape",  // the editor stays, with its row
        "gone   Save the extended properties typed?",
        "see main: Tarnwick - [Extended Property Editor]",
        "clickrow TarnSample",  // in the object tree
        "key Right",
        "key Down Right",  // its User Table folder, open
        "shot tree.xwd",
        "clickrow TarnSample > User Table > dbo.Customers",
        "shot chosen.xwd",
        "save chosen.txt",
        "key ctrl+F4",
        "see   Save the changes to the extended properties of dbo.Customers?",
        "key n",
        "gone main: Tarnwick - [Extended Property Editor]",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("question.xwd");
    ExpectOnScreen("chosen.xwd");
}

// Enter ends the edit of a row typed into the Script File Executor's list;
// a second Enter leaves the dialog open with its list.
TEST_F(DesktopWorkKeptTest, TheScriptFileExecutorKeepsItsListThroughASecondEnter)
{
    const std::string path = (folder / "first.sql").string();
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+t",
        "see window: ",
        "key Return",
        "see active: Script File Executor",
        "click 821 373",  // Add
        "type " + path,
        "key Return",
        "shot listed.xwd",
        "key Return",
        "shot kept.xwd",
        "save kept.txt",
        "key Escape",
        "gone window: Script File Executor",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string kept = DesktopFileText(folder / "kept.txt");
    EXPECT_TRUE(DesktopHasLine(kept, "active: Script File Executor")) << kept;
    EXPECT_NE(kept.find(path), std::string::npos) << kept;
    ExpectOnScreen("kept.xwd");
}

// A new profile with "Default display." ticked, saved twice, keeps it: the
// dialog opened again shows it ticked.
TEST_F(DesktopWorkKeptTest, AProfileKeepsDefaultDisplayThroughASecondSave)
{
    const std::vector<std::string> openProfiles = {
        "key alt+v Right",
        "see window: ",
        "key Down Down Down Return",
        "see active: Configurate logon history",
    };
    const DesktopRun run = Run(Steps({kLogOn, openProfiles, {
        "click 460 342",  // New: the fields shown, Default display ticked, start the new profile
        "click 759 368",  // Nickname
        "key ctrl+a",
        "type Work",
        "click 505 342",  // Save
        "see   Similar connection has been existed,will you be sure of create other connect?",
        "key y",
        "gone   Similar connection has been existed,will you be sure of create other connect?",
        "click 505 342",  // Save again
        "shot saved.xwd",
        "click 794 697",  // Close
        "gone active: Configurate logon history",
    }, openProfiles, {
        "click 515 404",  // Work
        "shot again.xwd",
        "save again.txt",
        "key Escape",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("again.xwd");
    // The tick's dark strokes inside "Default display."'s box; "Connect Lock."'s box below is clear.
    const DesktopShot shot = DesktopShot::Read(folder / "again.xwd");
    const int ticked = shot.CountNear(0x000000, 60, 598, 608, 606, 616);
    const int clear = shot.CountNear(0x000000, 60, 598, 629, 606, 637);
    EXPECT_GT(ticked, clear + 5) << ticked << " dark pixels in the box, " << clear << " in an unticked one";
}

}  // namespace
}  // namespace tw::desktoptest
