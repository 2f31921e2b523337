// A query window's session through a working day on the X desktop, driven
// as a user drives it: the database box lists every database whatever the
// user's SET options, Parse runs nothing, a USE ended by a semicolon moves
// the box, a cancelled batch shows none of the batch before, and Edit-Mode
// works in the window's database.

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopSessionDayTest : public DesktopHarnessTest {};

// The statement pasted over the Batch editor's text (typing would open
// completion lists that take keys), then F5 or Ctrl+F5.
std::vector<std::string> Replace(const std::string& statement, const std::string& run = "F5")
{
    return {"click 640 300", "key ctrl+a", "clip " + statement, "key ctrl+v", "see text: " + statement,
            "key " + run};
}

TEST_F(DesktopSessionDayTest, TheBoxParseUseAndCancelFollowTheUsersSession)
{
    std::vector<std::string> steps = Steps(kLogOn, {"see database: TarnSample"});
    // SET ROWCOUNT 1, away to another window and back: the box still names
    // the window's database, its list whole.
    steps = Steps(steps, Replace("set rowcount 1"));
    steps = Steps(steps, {
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "key ctrl+F6",
        "see document in front: (embedded) - Untitled_1 - (set rowcount 1)",
        "see database: TarnSample",
        "shot box.xwd",
    });
    // Parse of a SET changes nothing: the next select gives all its rows.
    steps = Steps(steps, Replace("set rowcount 0"));
    steps = Steps(steps, {"see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)"});
    steps = Steps(steps, Replace("set rowcount 2", "ctrl+F5"));
    steps = Steps(steps, {"see output in view: No error."});
    steps = Steps(steps, Replace("select v from (select 1 as v union all select 2 union all select 3) t"));
    steps = Steps(steps, {"see query status: Query batch completed | Results Grid #1 of 1; 3 row(s); 1 col(s)",
                          "shot parsed.xwd"});
    // A USE ended by a semicolon moves the box.
    steps = Steps(steps, Replace("USE master;"));
    steps = Steps(steps, {"see database: master"});
    // A batch cancelled before its first result shows nothing of the one before.
    steps = Steps(steps, Replace("select 5 as earlier"));
    steps = Steps(steps, {"see grid: 5"});
    steps = Steps(steps, Replace("waitfor delay '00:10:00' select 1 as later"));
    steps = Steps(steps, {
        "see query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "shot running.xwd",
        "click 211 26",  // Query
        "key c",         // Cancel
        "see query status: Query batch canceled | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "gone grid: 5",
        "shot canceled.xwd",
        "key alt+F4",
        "see   &No",
        "key n",
        "see connections: Total # of connections: 0",
        "close",
        "end",
    });
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"box.xwd", "parsed.xwd", "canceled.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width);
        EXPECT_GT(shot.Count(kActiveCaption), 20) << "the program's windows are on the X screen";
    }
}

// After a script of two batches run in another database, Edit-Mode shows a
// table of that database in one tab of its own, and Save says so in Output.
TEST_F(DesktopSessionDayTest, EditModeWorksInTheWindowsDatabaseInOneTab)
{
    std::vector<std::string> steps = Steps(kLogOn, Replace("use tempdb create table em_day (id int, v varchar(9)) "
                                                           "insert into em_day values (7, 'seven')"));
    steps = Steps(steps, {"see database: tempdb"});
    steps = Steps(steps, {"click 640 300", "key ctrl+a", "clip select 1 as a\ngo\nselect 2 as b", "key ctrl+v",
                          "key F5"});
    steps = Steps(steps, {
        "see query status: Query batch completed | Results Grid #1 of 2; 1 row(s); 1 col(s)",
        "click 458 496",  // the Edit-Mode tab
        "clip select id, v from em_day",
        "key ctrl+v",
        "see text: select id, v from em_day",
        "key F5",
        "see focus: TwDataGrid",  // the Edit-Mode grid
        "save edit-mode.txt",
        "shot edit-mode.xwd",
        "close",
        "see   &No",
        "key n",
        "end",
    });
    // A refusal ("Invalid object name") would take the keyboard to its box.
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string texts = DesktopFileText(folder / "edit-mode.txt");
    EXPECT_TRUE(DesktopHasLine(texts, "focus: TwDataGrid")) << texts;
    const DesktopShot shot = DesktopShot::Read(folder / "edit-mode.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_GT(shot.Count(kActiveCaption), 20) << "the program's windows are on the X screen";
}

}  // namespace
}  // namespace tw::desktoptest
