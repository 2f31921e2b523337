// Session > Disconnect All (Alt+F4) on the real program with windows in every
// state a working day leaves them: text never saved, a batch still running,
// a result grid, Edit-Mode rows changed and not saved. Every window is asked
// before any goes: Cancel at any question keeps them all as they were, the
// running batch too, and the next round asks again; a round answered No
// throughout closes them all. The program lives on, and the object tree
// shows a server only while something is connected.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDisconnectAllTest : public DesktopHarnessTest {};

// Dark pixels of the object tree's labels (the Object pane, left of the
// document area, below its caption).
int TreeLabelPixels(const DesktopShot& shot)
{
    return shot.CountNear(0x000000, 90, 20, 115, 190, 400);
}

TEST_F(DesktopDisconnectAllTest, CancelAtAnyQuestionKeepsEveryWindowNoToAllClosesThemAndTheTreeFollows)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        // 1: text typed and never saved.
        "click 640 300",
        "type select 'kept'",
        // 2: a batch still running when the windows are closed.
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type waitfor delay '00:02:00'",
        "key F5",
        "see query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        // 3: a result grid.
        "key ctrl+n",
        "see query window: (embedded) - Untitled_3 - (New Query)",
        "click 640 300",
        "type select * from Customers",
        "key F5",
        "see query window: (embedded) - Untitled_3 - (select * from C...)",
        "see query status: Query batch completed | Results Grid #1 of 1; 60 row(s); 6 col(s)",
        // 4: Edit-Mode rows changed and not saved.
        "key ctrl+n",
        "see query window: (embedded) - Untitled_4 - (New Query)",
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select * from Customers",
        "key ctrl+v",
        "see text: select * from Customers",
        "key F5",
        "see focus: TwDataGrid",
        "key Right",  // the company's name: a number column would refuse the letter
        "type Z",
        "key Return",
        "shot before.xwd",

        // Round one: No to the Edit-Mode rows, Cancel at the next window
        // keeps every window, the one said No to too.
        "key alt+F4",
        "see   Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_4 - (New Query)\"?",
        "key n",
        "see   Save changes to (embedded) - Untitled_3 - (select * from C...)?",
        "shot question.xwd",
        "key Escape",
        "gone   Save changes to (embedded) - Untitled_3 - (select * from C...)?",
        "see connections: Total # of connections: 4",
        "see document in front: (embedded) - Untitled_3 - (select * from C...)",
        "gone window: Tarnwick",
        "save kept.txt",
        "shot kept.xwd",

        // Round two, from the window in front (the one kept at the Cancel):
        // No to each; the running batch goes with its window.
        "key alt+F4",
        "see   Save changes to (embedded) - Untitled_3 - (select * from C...)?",
        "key n",
        "see   Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_4 - (New Query)\"?",
        "key n",
        "see   Save changes to (embedded) - Untitled_2 - (waitfor delay '...)?",
        "key n",
        "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
        "key n",
        "see connections: Total # of connections: 0",
        "see main: Tarnwick",
        "shot empty.xwd",

        // The next logon shows its server again.
        "key ctrl+n",
        "see   Connect",
        "key Return",
        "see query window: (embedded) - Untitled_5 - (New Query)",
        "shot again.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);

    // Cancel kept every window as it was.
    const std::string kept = DesktopFileText(folder / "kept.txt");
    for (const char* line : {"query window: (embedded) - Untitled_1 - (New Query)",
                             "query window: (embedded) - Untitled_2 - (waitfor delay '...)",
                             "query window: (embedded) - Untitled_3 - (select * from C...)",
                             "query window: (embedded) - Untitled_4 - (New Query)"})
        EXPECT_TRUE(DesktopHasLine(kept, line)) << line << "\n" << kept;
    EXPECT_TRUE(DesktopHasLine(kept, "query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)"))
        << kept;

    // The tree shows the server while windows are connected, nothing once
    // none is, and the server again after the next logon.
    for (const char* shot : {"before.xwd", "question.xwd", "kept.xwd", "empty.xwd", "again.xwd"})
        ExpectOnScreen(shot);
    EXPECT_GT(TreeLabelPixels(DesktopShot::Read(folder / "kept.xwd")), 50) << "the tree with its server";
    EXPECT_EQ(TreeLabelPixels(DesktopShot::Read(folder / "empty.xwd")), 0) << "an empty tree";
    EXPECT_GT(TreeLabelPixels(DesktopShot::Read(folder / "again.xwd")), 50) << "the tree with its server again";
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
