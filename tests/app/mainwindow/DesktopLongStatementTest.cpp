// A statement of a megabyte opened from a file into the query window on an X
// desktop and run with F5: its first line, far wider than the screen, shows,
// its rows show and the program lives on.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopLongStatementTest : public DesktopHarnessTest {};

// A statement printing for ever, run under a bound on results (300 KB unless
// said): Output says the messages were stopped.
const std::string kEndless = "while 1=1 print 'x'";
std::vector<std::string> PrintForeverToTheBound(const std::string& bound = "300 KB")
{
    return {
        "click 640 300",
        "clip " + kEndless,
        "key ctrl+v",
        "see text: " + kEndless,
        "key F5",
        "see output in view: The messages are too many to show all: those before are shown, and the query was "
        "stopped. Query results may take " + bound + " of memory, in all windows together.",
    };
}
const std::vector<std::string> kPrintForeverToTheBound = PrintForeverToTheBound();

// After a statement refused or cut: the window's next batch, typed over the
// text, runs whole and shows its row; the window then closes unsaved.
const std::string kNextBatch = "select CustomerID, City from Customers where CustomerID = 2";
const std::vector<std::string> kNextBatchRunsWhole = {
    "click 640 300",
    "key ctrl+a",
    "clip " + kNextBatch,
    "key ctrl+v",
    "see text: " + kNextBatch,
    "key F5",
    "see grid: 2 | Madrid",
    "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 2 col(s)",
    "shot next.xwd",
    "close",
    "see   Save changes to (embedded) - Untitled_1 - (select Customer...)?",
    "key n",
    "end",
};

TEST_F(DesktopLongStatementTest, AMegabyteSelectOpensRunsAndShowsItsRows)
{
    // A long comment, then an IN list of numbers, twenty to a line.
    const fs::path script = folder / "long.sql";
    {
        std::ofstream out(script, std::ios::binary);
        out << "/* " << std::string(200000, 'x') << " */\n";
        out << "select CustomerID, City from Customers where CustomerID <= 2 and CustomerID in (1, 2";
        for (int n = 3; n < 130000; ++n)
            out << (n % 20 == 0 ? ",\n" : ", ") << n;
        out << ")\norder by CustomerID\n";
    }
    ASSERT_GT(fs::file_size(script), 1000000u);
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "shot opened.xwd",
        "key F5",
        "see grid: 2 | Madrid",
        "see query status: Query batch completed | Results Grid #1 of 1; 2 row(s); 2 col(s)",
        "shot long.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.texts, "grid: 1 | London")) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "long.xwd");
    EXPECT_GT(shot.Count(kActiveCaption), 100) << "the program's windows are on the X screen";
    // The comment's green along the editor's first row.
    const DesktopShot opened = DesktopShot::Read(folder / "opened.xwd");
    EXPECT_GT(opened.CountNear(0x008000, 60, 230, 118, 1170, 140), 200) << "the first line is drawn";
}

// A kilobyte statement the engine would compile into many gigabytes (each CTE
// names the one before twice), pasted into the query window and run with F5:
// the server refuses it at once, Cancel from the Query menu finds nothing left
// running, and the next batch in the same window runs and shows its rows.
TEST_F(DesktopLongStatementTest, AStatementThatWouldFillTheMemoryIsRefusedAndTheWindowGoesOn)
{
    std::string statement = "WITH c0 AS (SELECT 1 AS a)";
    for (int i = 1; i <= 22; ++i)
        statement += ", c" + std::to_string(i) + " AS (SELECT x.a FROM c" + std::to_string(i - 1) + " x, c" +
                     std::to_string(i - 1) + " y)";
    statement += " SELECT count(*) FROM c22";
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",
        "clip " + statement,
        "key ctrl+v",
        "see text: " + statement,
        "key F5",
        "see output in view: The query processor ran out of internal resources and could not produce a query "
        "plan. This is a rare event and only expected for extremely complex queries or queries that reference a "
        "very large number of tables or partitions. Please simplify the query. If you believe you have received "
        "this message in error, contact Customer Support Services for more information.",
        "shot refused.xwd",
        "click 211 26",  // Query
        "key c",         // Cancel
        "key Escape",    // the menu, should Cancel have found nothing to stop
        "key Escape",
    }), kNextBatchRunsWhole));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"refused.xwd", "next.xwd"})
        ExpectOnScreen(name);
}

// A gigabyte value built by the server's own string functions, run with F5 in
// the query window: LEN counts it in place and the program lives on; a value
// past 2 GB is refused with SQL Server's error and the window goes on.
TEST_F(DesktopLongStatementTest, AGigabyteStringIsCountedAndOneOverTwoGigabytesIsRefused)
{
    const std::string counted = "SELECT len(replicate(replicate(cast('x' as varchar(max)), 100000), 10000))";
    const std::string refused = "SELECT len(replicate(replicate(cast('x' as varchar(max)), 100000), 30000))";
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "clip " + counted,
        "key ctrl+v",
        "see text: " + counted,
        "key F5",
        "see grid: 1000000000",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "shot counted.xwd",
        "click 640 300",
        "key ctrl+a",
        "clip " + refused,
        "key ctrl+v",
        "see text: " + refused,
        "key F5",
        "see output in view: Attempting to grow LOB beyond maximum allowed size of 2147483647 bytes.",
        "shot refused.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (SELECT len(repl...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"counted.xwd", "refused.xwd"})
        ExpectOnScreen(name);
}

// A cross join of the sample's orders, run with F5 under a small bound on the
// memory results may take (a test run names it): the rows up to the bound
// stay in the grid, the query is stopped, Output says why, the program lives
// on and the window runs its next batch. The statement after the cut one
// never runs: the city it would change is the one the next batch shows.
TEST_F(DesktopLongStatementTest, AResultPastTheMemoryBoundIsCutAndSaidAndTheWindowGoesOn)
{
    // One digit a cell: each row takes the same in the grid, 15 bytes, so the
    // bound holds the grid (16 KB) and 198907 rows of the eight million.
    const std::string cross =
        "select a.OrderID % 10 as a, b.OrderID % 10 as b, c.OrderID % 10 as c from Orders a, Orders b, Orders c "
        "update Customers set City = 'Cut' where CustomerID = 2";
    ::setenv("TARNWICK_TEST_RESULT_BYTES", "3000000", 1);
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",
        "clip " + cross,
        "key ctrl+v",
        "see text: " + cross,
        "key F5",
        "see output in view: The result is too large to show whole: the first 198907 row(s) are shown, and the "
        "query was stopped. Query results may take 2930 KB of memory, in all windows together.",
        "see query status: Query batch stopped: result too large | Results Grid #1 of 1; 198907 row(s); 3 col(s)",
        "shot cut.xwd",
    }), kNextBatchRunsWhole));
    ::unsetenv("TARNWICK_TEST_RESULT_BYTES");
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.texts, "grid: 2 | Madrid")) << Report(run);
    for (const char* name : {"cut.xwd", "next.xwd"})
        ExpectOnScreen(name);
}

// One statement printing for ever, run with F5 under a small bound on the
// memory results may take: the messages stop at the bound, Output says why,
// the program lives on and the window runs its next batch.
TEST_F(DesktopLongStatementTest, AStatementPrintingForeverStopsAtTheMemoryBoundAndTheWindowGoesOn)
{
    ::setenv("TARNWICK_TEST_RESULT_BYTES", "307200", 1);
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, kPrintForeverToTheBound), {
        "see query status: Query batch stopped: result too large | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "shot printed.xwd",
    }), kNextBatchRunsWhole));
    ::unsetenv("TARNWICK_TEST_RESULT_BYTES");
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"printed.xwd", "next.xwd"})
        ExpectOnScreen(name);
}

// More lines than the Output pane keeps (a test run names a thousand): the
// oldest go and the pane's first line says so; Ctrl+Home in the pane shows it.
TEST_F(DesktopLongStatementTest, OutputPastItsLinesSaysAtItsTopThatEarlierLinesWereDropped)
{
    // The messages on their way to Output count too: a megabyte holds more than a thousand lines.
    ::setenv("TARNWICK_TEST_RESULT_BYTES", "1048576", 1);
    ::setenv("TARNWICK_TEST_OUTPUT_LINES", "1000", 1);
    const DesktopRun run = Run(Steps(Steps(kLogOn, PrintForeverToTheBound("1024 KB")), {
        "click 640 960",
        "key ctrl+Home",
        "see output in view: x",
        "shot top.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (while 1=1 print...)?",
        "key n",
        "end",
    }));
    ::unsetenv("TARNWICK_TEST_RESULT_BYTES");
    ::unsetenv("TARNWICK_TEST_OUTPUT_LINES");
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("top.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
