// A new table designed in the real program on an X desktop: New Table... on
// the sample database's User Table folder, two columns typed, Save asks the
// table's name, refuses a taken one, makes the table, and the designer
// becomes its designer; the tree shows it after a refresh. Before it is
// made, its columns and its Properties page show the owner it will have.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDesignerNewTableTest : public DesktopHarnessTest {};

// New Table... on the sample database's User Table folder, after the logon.
const std::vector<std::string> kNewTable = Steps(kLogOn, {
    "clickrow TarnSample",  // in the object tree
    "key Right",
    "key Down",      // its User Table folder
    "rclickrow TarnSample > User Table",
    "shot popup.xwd",
    "clickmenu 60 12",  // New Table...
    "see document in front: Table Designer - New Table",
});

// Add on the Columns page, and straight on with the keys: the column Code int.
const std::vector<std::string> kAddCodeColumn = {
    "click 230 154",
    "type Code",
    "key Tab",
    "type int",
    "key Return",
};

const std::string kTaken = "There is already an object named 'Customers' in the database.";

TEST_F(DesktopDesignerNewTableTest, NewTableIsNamedAtSaveAndMade)
{
    const DesktopRun run = Run(Steps(kNewTable, {
        "shot empty.xwd",
        "click 230 154",  // Add
        "click 313 194",  // the new row's name
        "type Id",
        "key Tab",
        "type int",
        "key Return",
        "click 230 154",
        "click 313 211",
        "type Label",
        "key Tab",
        "type varchar",
        "key Tab",
        "type 30",
        "key Return",
        "shot columns.xwd",
        "click 721 132",  // Properties
        "shot properties.xwd",
        "click 296 132",  // Columns
        "click 276 154",  // Save changes
        "see active: Choose Name",
        "type Customers",
        "key Return",
        "see   " + kTaken,
        "shot taken.xwd",
        "key Return",
        "gone   " + kTaken,
        "see active: Choose Name",
        "type AaFresh",
        "shot named.xwd",
        "key Return",
        "see   Apply these changes to AaFresh?",
        "key y",
        "see   The table dbo.AaFresh was created.",
        "key Return",
        "gone   The table dbo.AaFresh was created.",
        "see document in front: Table Designer - dbo.AaFresh",
        "shot made.xwd",
        "rclickrow TarnSample > User Table",  // Refresh
        "shot popup2.xwd",
        "clickmenu 60 42",
        "clickrow TarnSample > User Table",
        "key Right",
        "shot tree.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"columns.xwd", "properties.xwd"})
        ExpectOnScreen(name);
    // The new column's Owner box shows the owner the table will be made
    // under (its text, not an empty field).
    const DesktopShot columns = DesktopShot::Read(folder / "columns.xwd");
    EXPECT_LT(columns.CountNear(0xFFFFFF, 0, 566, 553, 656, 565), 90 * 12 - 20);
}

// The name and description typed on a new table's Properties page: SQL
// Text scripts the table under that name, and Save makes it so without
// asking the name again.
TEST_F(DesktopDesignerNewTableTest, TheNameTypedOnThePropertiesPageIsTheNameSaved)
{
    const DesktopRun run = Run(Steps(Steps(kNewTable, kAddCodeColumn), {
        "click 721 132",  // Properties
        "shot properties.xwd",
        "click 300 166",  // Table Name
        "type AaNamed",
        "click 300 220",  // Describe
        "type Rows kept apart",
        "shot typed.xwd",
        "click 783 132",  // SQL Text
        "see   This page shows the table's script and the changes not saved yet.",
        "key Return",
        "gone   This page shows the table's script and the changes not saved yet.",
        "shot sql.xwd",
        "click 296 132",  // Columns
        "click 276 154",  // Save changes
        "see   Apply these changes to AaNamed?",
        "key y",
        "see   The table dbo.AaNamed was created.",
        "key Return",
        "gone   The table dbo.AaNamed was created.",
        "see document in front: Table Designer - dbo.AaNamed",
        "shot made.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"typed.xwd", "sql.xwd", "made.xwd"})
        ExpectOnScreen(name);
}

// Add on a designer just opened puts the user in the new row's name: the
// name and type typed at once make the column the table is made with.
TEST_F(DesktopDesignerNewTableTest, AddThenTypeMakesTheColumn)
{
    const DesktopRun run = Run(Steps(Steps(kNewTable, kAddCodeColumn), {
        "shot typed.xwd",
        "click 276 154",  // Save changes
        "see active: Choose Name",
        "type AaTyped",
        "key Return",
        "see   Apply these changes to AaTyped?",
        "key y",
        "see   The table dbo.AaTyped was created.",
        "key Return",
        "gone   The table dbo.AaTyped was created.",
        "see document in front: Table Designer - dbo.AaTyped",
        "shot made.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("typed.xwd");
}

// A decimal column added to a new table starts at precision 18 (its Length
// 9 bytes); a precision typed below the grid changes the Length at once. The
// Properties page opens with the caret in its Table Name box; a foreign key
// added without its parent shows on the SQL Text page as the reason Save
// gives, not as a statement.
TEST_F(DesktopDesignerNewTableTest, ADecimalStartsAt18AndAKeyWithoutItsParentIsNamedAsMissing)
{
    const DesktopRun run = Run(Steps(kNewTable, {
        "click 230 154",  // Add, and straight on with the keys
        "type Amount",
        "key Tab",
        "type decimal",
        "key Return",
        "click 371 585",  // Precision: 18 shown, the Length cell 9
        "see text: 18",
        "shot decimal.xwd",
        "key End BackSpace BackSpace",
        "type 25",
        "click 371 610",  // Scale: the Precision box left
        "see text: 0",
        "shot precision.xwd",
        "click 721 132",  // Properties: the name can be typed at once
        "see focus: Edit",
        "shot properties.xwd",
        "click 467 132",  // Foreign Keys
        "click 230 154",  // Add
        "see active: New foreign key",
        "key Return",
        "gone active: New foreign key",
        "click 783 132",  // SQL Text
        "see   This page shows the table's script and the changes not saved yet.",
        "key Return",
        "gone   This page shows the table's script and the changes not saved yet.",
        "shot sql.xwd",
        "save sql.txt",
        "close",
        "see   Save changes to Table Designer - New Table?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"decimal.xwd", "precision.xwd", "properties.xwd", "sql.xwd"})
        ExpectOnScreen(name);
}

// A check constraint added on the Check Constraints page of dbo.Customers:
// Add asks its name, its expression is typed, Save makes it and the SQL Text
// page shows it in the table's script.
TEST_F(DesktopDesignerNewTableTest, ACheckAddedIsSaved)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "click 376 132",  // Check Constraints
        "click 230 154",  // Add
        "see active: New check constraint",
        "shot name.xwd",
        "key Return",
        "gone active: New check constraint",
        "click 700 650",  // the expression
        "type Phone <> 'none'",
        "shot added.xwd",
        "click 276 154",  // Save changes
        "see   Apply these changes to dbo.Customers?",
        "key y",
        "gone   Apply these changes to dbo.Customers?",
        "see   The changes to dbo.Customers were saved.",
        "key Return",
        "gone   The changes to dbo.Customers were saved.",
        "shot saved.xwd",
        "click 783 132",  // SQL Text: the table's script has the constraint
        "see   This page shows the table's script and the changes not saved yet.",
        "key Return",
        "gone   This page shows the table's script and the changes not saved yet.",
        "shot sql.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
