// Rows of the Edit-Mode grid on the real program's desktop: Return in the
// last cell ends its edit and adds no row, and a new row left empty neither
// reaches the table nor keeps the rows changed from being saved.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopEditModeRowsTest : public DesktopHarnessTest {};

constexpr const char* kRowsNewRowButton = "click 219 526";
constexpr const char* kRowsSaveButton = "click 243 526";
constexpr const char* kRowsDeleteButton = "click 267 526";
constexpr const char* kRowsRefreshButton = "click 463 526";  // the last button of the Edit-Mode toolbar

TEST_F(DesktopEditModeRowsTest, ReturnInTheLastCellAddsNoRowAndANewRowLeftEmptyIsNotSaved)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type create table Filled (id int primary key, qty int) insert into Filled values (1, 10) "
        "insert into Filled values (2, 20)",
        "key F5",
        "some query status: Query batch completed",
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select id, qty from Filled",
        "key ctrl+v",
        "see text: select id, qty from Filled",
        "key F5",
        "see focus: TwDataGrid",
        // The last cell typed into, Return, and Return again: two rows still.
        "key Down",
        "key Right",
        "type 55",
        "key Return",
        "key Return",
        "see query status: Query batch completed | Results Grid #1 of 1; 2 row(s); 2 col(s)",
        "shot returned.xwd",
        // A new row, left empty; Save saves the changed row and lets the empty one go.
        kRowsNewRowButton,
        "shot empty.xwd",
        "save empty.txt",
        kRowsSaveButton,
        "see output in view: The changes were saved to the database.",
        "none   Row ",
        "shot saved.xwd",
        // The table as the Batch tab reads it; nothing is left to ask about.
        "click 280 496",  // the Batch tab
        "click 640 300",
        "key ctrl+a",
        "type select id, qty from Filled",
        "key F5",
        "see grid: 1 | 10",
        "see grid: 2 | 55",
        "see query status: Query batch completed | Results Grid #1 of 1; 2 row(s); 2 col(s)",
        "shot read.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select id, qty ...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    for (const char* shot : {"returned.xwd", "empty.xwd", "saved.xwd", "read.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

// After a batch that failed on the Batch tab, the Edit-Mode tab's select says
// in the status bar that it completed; the row count there follows the grid
// as a row is appended, saved, read again, deleted and the delete saved.
TEST_F(DesktopEditModeRowsTest, TheStatusSaysWhatTheEditModeRunDidAndCountsTheRowsShown)
{
    const auto status = [](const char* text, int rows) {
        return std::string("see query status: ") + text + " | Results Grid #1 of 1; " + std::to_string(rows) +
               " row(s); 2 col(s)";
    };
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 640 300",
        "type create table Counted (id int primary key, qty int) insert into Counted values (1, 10) "
        "insert into Counted values (2, 20) insert into Counted values (3, 30)",
        "key F5",
        "some query status: Query batch completed",
        "key ctrl+a",
        "type select * from NoSuchCounted",
        "key F5",
        "some query status: Query batch completed with errors",
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select id, qty from Counted",
        "key ctrl+v",
        "see text: select id, qty from Counted",
        "key F5",
        "see focus: TwDataGrid",
        status("Query batch completed", 3),
        "shot opened.xwd",
        kRowsNewRowButton,
        status("Query batch completed", 4),
        "type 4",
        "key Tab",
        "type 40",
        "key Tab",
        kRowsSaveButton,
        "see output in view: The changes were saved to the database.",
        status("Query batch completed", 4),
        kRowsRefreshButton,
        status("Query batch completed", 4),
        "shot refreshed.xwd",
        "click 250 588",  // the row of id 2
        kRowsDeleteButton,
        status("Query batch completed", 3),
        "shot deleted.xwd",
        kRowsSaveButton,
        status("Query batch completed", 3),
        "save deleted.txt",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    for (const char* shot : {"opened.xwd", "refreshed.xwd", "deleted.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

// A select the server refuses opens no grid, and the status bar says so as
// after any failed batch. Esc takes back a new row nobody typed into; while a
// cell of it is being edited, Esc first gives up that edit.
TEST_F(DesktopEditModeRowsTest, AFailedSelectShowsNoGridAndEscTakesBackAnUntouchedNewRow)
{
    const auto rows = [](int n) {
        return std::string("see query status: Query batch completed | Results Grid #1 of 1; ") + std::to_string(n) +
               " row(s); 2 col(s)";
    };
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 640 300",
        "type create table Escaped (id int primary key, qty int) insert into Escaped values (1, 10) "
        "insert into Escaped values (2, 20)",
        "key F5",
        "some query status: Query batch completed",
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select id, qty from NoSuchEscaped",
        "key ctrl+v",
        "key F5",
        "see   Invalid object name 'NoSuchEscaped'.",
        "key Return",
        "gone   Invalid object name 'NoSuchEscaped'.",
        "see query status: Query batch completed with errors | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "shot failed.xwd",
        "key ctrl+a",
        "clip select id, qty from Escaped",
        "key ctrl+v",
        "see text: select id, qty from Escaped",
        "key F5",
        "see focus: TwDataGrid",
        rows(2),
        kRowsNewRowButton,
        rows(3),
        "shot newrow.xwd",
        "key Escape",
        rows(2),
        "shot escaped.xwd",
        // Typed into a cell of a new row: the first Esc gives up the typing, the second the row.
        kRowsNewRowButton,
        "type 7",
        "key Escape",
        rows(3),
        "shot celledit.xwd",
        "key Escape",
        rows(2),
        "shot escapedagain.xwd",
        "save escaped.txt",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    for (const char* shot : {"failed.xwd", "newrow.xwd", "escaped.xwd", "celledit.xwd", "escapedagain.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

// Tables opened for editing from the object tree, each in a query window of
// its own. A decimal and a money value show every place of their column, as
// read, as typed and after Save and Refresh; the server holds what is shown.
// A read the server refuses (the table dropped, a column renamed under the
// rows) says so in the status bar while its box is up, not the success of
// the read or batch before it.
TEST_F(DesktopEditModeRowsTest, TablesOpenedFromTheTreeShowTheirPlacesAndTheirFailedReads)
{
    const auto status = [](const char* text, int rows, int columns) {
        return "see query status: " + std::string(text) + " | Results Grid #" + (columns > 0 ? "1 of 1" : "0 of 0") +
               "; " + std::to_string(rows) + " row(s); " + std::to_string(columns) + " col(s)";
    };
    const char* refused = "see   Invalid column name 'price'.";
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 640 300",
        "type use TarnSample create table dbo.Adropped (id int) "
        "create table dbo.Aprices (id int primary key, price decimal(9,2), fee money) "
        "insert into Aprices values (1, 1.50, 2) insert into Aprices values (2, 3, 0.5)",
        "key Escape F5",
        "some query status: Query batch completed",
        "clickrow TarnSample",  // in the object tree
        "key Right",
        "key Down Right",  // its User Table folder, open: dbo.Adropped, dbo.Aprices, ...
        "key Down",
        "click 640 300",
        "key ctrl+a",
        "type drop table dbo.Adropped",
        "key Escape F5",
        "some query status: Query batch completed",
        // The table the tree still lists is gone: its read fails in its new window.
        "rclickrow TarnSample > User Table > dbo.Adropped",
        "shot popup.xwd",
        "clickmenu 68 13",  // Return All Rows
        "see   Invalid object name 'dbo.Adropped'.",
        status("Query batch completed with errors", 0, 0),
        "shot dropped.xwd",
        "key Return",
        "gone   Invalid object name 'dbo.Adropped'.",
        status("Query batch completed with errors", 0, 0),
        // The table beside it, in a third window: its values at their places.
        "rclickrow TarnSample > User Table > dbo.Aprices",
        "shot popup2.xwd",
        "clickmenu 68 13",  // Return All Rows
        "some query window: (embedded) - Untitled_3",
        "see focus: TwDataGrid",
        "see edit grid: 1 | 1.50 | 2.0000",
        "see edit grid: 2 | 3.00 | 0.5000",
        status("Query batch completed", 2, 3),
        "shot opened.xwd",
        kRowsNewRowButton,
        "type 3",
        "key Tab",
        "type 2.5",
        "key Tab",
        "type 2.5",
        "key Return",
        "see edit grid: 3 | 2.50 | 2.5000",
        kRowsSaveButton,
        "see output in view: The changes were saved to the database.",
        "see edit grid: 3 | 2.50 | 2.5000",
        status("Query batch completed", 3, 3),
        kRowsRefreshButton,
        "see edit grid: 3 | 2.50 | 2.5000",
        status("Query batch completed", 3, 3),
        "shot saved.xwd",
        // The rows of named columns; a column renamed under them: Refresh and
        // Execute are refused, and the status says so while the box is up.
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "click 640 300",
        "key ctrl+a",
        "clip select id, price, fee from dbo.Aprices",
        "key ctrl+v",
        "see text: select id, price, fee from dbo.Aprices",
        "key F5",
        "see focus: TwDataGrid",
        status("Query batch completed", 3, 3),
        "click 374 106",  // the first window's tab
        "click 640 300",
        "key ctrl+a",
        "type exec sp_rename 'Aprices.price', 'cost', 'COLUMN'",
        "key Escape F5",
        "see output in view: The column was renamed to 'cost'.",
        "click 866 106",  // the third window's tab
        "see active: Tarnwick - [(embedded) - Untitled_3 - (New Query)]",
        kRowsRefreshButton,
        refused,
        status("Query batch completed with errors", 3, 3),
        "shot refused.xwd",
        "key Return",
        "gone   Invalid column name 'price'.",
        status("Query batch completed with errors", 3, 3),
        "hover 458 496",
        "click 458 496",
        "key F5",
        refused,
        status("Query batch completed with errors", 3, 3),
        "key Return",
        "gone   Invalid column name 'price'.",
        status("Query batch completed with errors", 3, 3),
        // What the server holds, as the Batch tab reads it.
        "click 280 496",  // the Batch tab
        "click 640 300",
        "key ctrl+a",
        "type select id, convert(varchar(20), cost), convert(varchar(20), fee, 2) from dbo.Aprices",
        "key Escape F5",
        "see grid: 1 | 1.50 | 2.0000",
        "see grid: 3 | 2.50 | 2.5000",
        "shot read.xwd",
        "close",
        "see   &No",
        "key n",
        "see   Save changes to (embedded) - Untitled_1 - (exec sp_rename ...)?",
        "key n",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    for (const char* shot : {"dropped.xwd", "opened.xwd", "saved.xwd", "refused.xwd", "read.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

// The rows of every column (Select *) and the table's columns changed by
// another window: Refresh shows a renamed column's values under its new name,
// Execute on the Edit-Mode tab a column added, and a value typed under the
// renamed column is saved to it.
TEST_F(DesktopEditModeRowsTest, RowsReadAgainShowTheColumnsAnotherWindowChanged)
{
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 640 300",
        "type create table dbo.Arenamed (id int primary key, price int) insert into Arenamed values (1, 10) "
        "insert into Arenamed values (2, 20)",
        "key Escape F5",
        "some query status: Query batch completed",
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip Select * From dbo.Arenamed",
        "key ctrl+v",
        "see text: Select * From dbo.Arenamed",
        "key F5",
        "see focus: TwDataGrid",
        "see edit grid columns: id | price",
        "see edit grid: 1 | 10",
        // Another window renames the column.
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type exec sp_rename 'dbo.Arenamed.price', 'cost', 'COLUMN'",
        "key Escape F5",
        "see output in view: The column was renamed to 'cost'.",
        "key ctrl+F6",  // back to the rows' window
        "some active: Tarnwick - [(embedded) - Untitled_1",
        kRowsRefreshButton,
        "see edit grid columns: id | cost",
        "see edit grid: 1 | 10",
        "see edit grid: 2 | 20",
        "see query status: Query batch completed | Results Grid #1 of 1; 2 row(s); 2 col(s)",
        "shot renamed.xwd",
        // A column added, the rows read by Execute on the Edit-Mode tab.
        "key ctrl+F6",
        "some active: Tarnwick - [(embedded) - Untitled_2",
        "click 640 300",
        "key ctrl+a",
        "type alter table dbo.Arenamed add note varchar(10)",
        "key Escape F5",
        "some query status: Query batch completed",
        "key ctrl+F6",
        "some active: Tarnwick - [(embedded) - Untitled_1",
        "click 700 300",
        "key F5",
        "see edit grid columns: id | cost | note",
        "see edit grid: 1 | 10 | NULL",
        "see query status: Query batch completed | Results Grid #1 of 1; 2 row(s); 3 col(s)",
        "click 360 571",  // the first row's cost
        "key F2",
        "key ctrl+a",
        "type 15",
        "key Return",
        kRowsSaveButton,
        "see output in view: The changes were saved to the database.",
        "see edit grid: 1 | 15 | NULL",
        "shot added.xwd",
        "save added.txt",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (create table db...)?",
        "key n",
        "see   Save changes to (embedded) - Untitled_2 - (alter table dbo...)?",
        "key n",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    for (const char* shot : {"renamed.xwd", "added.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
