// Edit-Mode rows changed while a transaction begun in a Batch tab holds
// their database, on the real program's desktop: the window's own COMMIT
// still runs and the rows wait, unsaved, for their save; another window's
// lock is named by that window's title, and a close of every window saves
// the rows said Yes to once that window's transaction has been ended as
// answered, asking about the typed Edit-Mode text as well.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopEditModeTransactionTest : public DesktopHarnessTest {};

const std::string kHeldRowsQuestion = "  Save changes to the rows of the Edit-Mode tab?";
const std::string kHeldTextQuestion =
    "  The text of the Edit-Mode tab has not been saved. Save it to a file before closing? "
    "Yes saves it, No lets it go, Cancel keeps the window open.";
const std::string kHeldTransactionQuestion =
    "  This window has an open transaction. Commit it before closing? "
    "Yes commits, No rolls it back, Cancel keeps the window open.";

TEST_F(DesktopEditModeTransactionTest, TheWindowsOwnCommitRunsAndTheRowsWaitToBeSaved)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type create table Held (id int primary key, qty int) insert into Held values (1, 10)",
        "key F5",
        "some query status: Query batch completed",
        // A transaction left open in the Batch tab holds the database.
        "key ctrl+a",
        "type begin tran update Customers set City = City where CustomerID = 1",
        "key F5",
        "some query status: Query batch completed",
        // Rows changed in the Edit-Mode grid.
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select id, qty from Held",
        "key ctrl+v",
        "see text: select id, qty from Held",
        "key F5",
        "see focus: TwDataGrid",
        "key Right",
        "type 55",
        "key Return",
        // COMMIT from the Batch tab: Yes to the rows is refused for the
        // window's own transaction, and the COMMIT runs all the same.
        "click 280 496",  // the Batch tab
        "click 640 300",
        "key ctrl+a",
        "type commit",
        "key F5",
        "see " + kHeldRowsQuestion,
        "key y",
        "some   Nothing was saved: the database",
        "shot refused.xwd",
        "key Return",
        "some query status: Query batch completed",
        "shot committed.xwd",
        // The next run asks about the rows again, and Yes saves them now.
        "click 640 300",
        "key ctrl+a",
        "type select qty from Held",
        "key F5",
        "see " + kHeldRowsQuestion,
        "key y",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "none   Nothing was saved",
        "shot saved.xwd",
        "close",
        "some   Save changes to",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    for (const char* shot : {"refused.xwd", "committed.xwd", "saved.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

// After the COMMIT that ran with the rows kept, the pane under the Batch tab
// shows the batch's own outcome, not the rows; the Edit-Mode tab shows the
// rows again, and their grid's Save saves them there.
TEST_F(DesktopEditModeTransactionTest, AfterTheCommitEachTabShowsItsOwnPane)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type create table Held3 (id int primary key, qty int) insert into Held3 values (1, 10)",
        "key F5",
        "some query status: Query batch completed",
        "key ctrl+a",
        "type begin tran update Customers set City = City where CustomerID = 1",
        "key F5",
        "some query status: Query batch completed",
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select id, qty from Held3",
        "key ctrl+v",
        "see text: select id, qty from Held3",
        "key F5",
        "see focus: TwDataGrid",
        "key Right",
        "type 77",
        "key Return",
        "click 280 496",  // the Batch tab
        "click 640 300",
        "key ctrl+a",
        "type commit",
        "key F5",
        "see " + kHeldRowsQuestion,
        "key y",
        "some   Nothing was saved: the database",
        "key Return",
        "see output in view: The command(s) completed successfully.",
        "shot batch.xwd",
        "click 458 496",  // the Edit-Mode tab: its rows
        "see document page: Edit-Mode",
        "shot rows.xwd",
        "click 280 496",  // the Batch tab again
        "see document page: Batch",
        "shot batchagain.xwd",
        "click 458 496",
        "see document page: Edit-Mode",
        "click 243 526",  // the grid's Save
        "see output in view: The changes were saved to the database.",
        "shot saved.xwd",
        "close",
        "some   Save changes to",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    for (const char* shot : {"batch.xwd", "rows.xwd", "batchagain.xwd", "saved.xwd"})
        ExpectOnScreen(shot);
    // The rows' toolbar and grid show under the Edit-Mode tab only.
    for (const auto& [name, rows] : {std::pair<const char*, bool>{"batch.xwd", false}, {"rows.xwd", true},
                                     {"batchagain.xwd", false}, {"saved.xwd", true}}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        ASSERT_EQ(1280, shot.width);
        if (rows)
            EXPECT_GT(shot.CountColoured(205, 517, 480, 536), 200) << "the grid's toolbar";
        else
            EXPECT_LT(shot.CountColoured(205, 517, 480, 536), 20) << "no grid's toolbar";
    }
    ExpectPaintClean(run);
}

TEST_F(DesktopEditModeTransactionTest, DisconnectAllSavesRowsOnceTheHoldingWindowHasRolledBack)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type create table Held2 (id int primary key, qty int) insert into Held2 values (1, 10)",
        "key F5",
        "some query status: Query batch completed",
        // Window 1 holds the database in a transaction left open.
        "key ctrl+a",
        "type begin tran update Customers set City = City where CustomerID = 1",
        "key F5",
        "some query status: Query batch completed",
        // Window 2: rows changed in its Edit-Mode grid.
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "hover 458 496",
        "click 458 496",
        "clip select id, qty from Held2",
        "key ctrl+v",
        "see text: select id, qty from Held2",
        "key F5",
        "see focus: TwDataGrid",
        "key Right",
        "type 66",
        "key Return",
        // Reading the rows again asks first; Yes is refused, naming window 1.
        "click 700 300",
        "key F5",
        "see " + kHeldRowsQuestion,
        "key y",
        "some   Nothing was saved: the database",
        "shot named.xwd",
        "save named.txt",
        "key Return",
        // More typed in the Edit-Mode editor.
        "click 700 300",
        "key ctrl+End",
        "type  -- mine",
        "see text: select id, qty from Held2 -- mine",
        // Disconnect All: Yes to the rows, No to the text, No to window 1's
        // script and No (roll back) to its transaction: every window goes
        // and the rows are saved.
        "key alt+F4",
        "see   Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_2 - (New Query)\"?",
        "key y",
        "see " + kHeldTextQuestion,
        "shot text.xwd",
        "key n",
        "some   Save changes to (embedded) - Untitled_1",
        "key n",
        "see " + kHeldTransactionQuestion,
        "key n",
        "see connections: Total # of connections: 0",
        "none   Nothing was saved",
        "shot closed.xwd",
        // A new window reads the rows as saved.
        "key ctrl+n",
        "see   Connect",
        "key Return",
        "see query window: (embedded) - Untitled_3 - (New Query)",
        "click 640 300",
        "type select qty from Held2",
        "key F5",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "shot saved.xwd",
        "close",
        "some   Save changes to",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    const std::string named = DesktopFileText(folder / "named.txt");
    EXPECT_NE(named.find("the connection of the query window \"(embedded) - Untitled_1 - (begin tran upda...)\""),
              std::string::npos)
        << named;
    for (const char* shot : {"named.xwd", "text.xwd", "closed.xwd", "saved.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
