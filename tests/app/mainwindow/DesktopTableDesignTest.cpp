// The table designer in the real program on an X desktop: windows that point
// the main window at another table or database leave the designer's Save on
// its own table.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopTableDesignTest : public DesktopHarnessTest {};

// Query, Select Database: master; then Tools, the Process Monitor.
const std::vector<std::string> kMasterThenTheMonitor = {
    "click 211 26",
    "click 258 48",  // Query, Select Database
    "see active: Select database - (embedded)",
    "click 449 378",  // master
    "shot select.xwd",  // the list has taken the click
    "click 817 363",  // OK
    "gone window: Select database - (embedded)",
    "see database: master",
    "click 303 26",
    "click 350 70",  // Tools, Actived Process List
    "see document in front: Process Monitor",
    "shot monitor.xwd",
};

// Save asks about dbo.Customers and changes it; a second Save finds nothing.
const std::vector<std::string> kSaveAsksAboutCustomers = {
    "click 276 154",  // Save changes
    "see   Apply these changes to dbo.Customers?",
    "shot question.xwd",
    "key y",
    "gone   Apply these changes to dbo.Customers?",
    "see   The changes to dbo.Customers were saved.",
    "key Return",
    "gone   The changes to dbo.Customers were saved.",
    "click 276 154",
    "see   No change to save.",
    "key Return",
    "gone   No change to save.",
    "shot saved.xwd",
};

const std::string kOneCollation = "The embedded server keeps every character column in its one collation; on a SQL "
                                  "Server the designer changes a column's collation.";

// Two table designers, the object tree between them: the first designer, on
// dbo.Customers, loses its column Phone; the tree then opens dbo.Products'
// folders (which points the main window's table there) and a second designer
// opens on it. Save in the first asks about dbo.Customers and changes it
// alone: saving again finds nothing left to save. The last query window was
// closed first: the designers keep logins of their own.
TEST_F(DesktopTableDesignTest, TwoTableDesignersEachSaveTheirOwnTable)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "key ctrl+F4",
        "gone query window: (embedded) - Untitled_1 - (New Query)",
    }), Steps(kDesignCustomers, {
        "see main: Tarnwick - Table Designer - dbo.Customers",
        "click 298 302",  // the row of Phone
        "shot designer.xwd",
        "click 257 177",  // Delete
        "clickrow TarnSample > User Table > dbo.Products",  // its folders opened
        "key Right Down Right",
        "clickrow dbo.Products > Foreign Key",  // read
        "rclickrow TarnSample > User Table > dbo.Products",
        "shot popup2.xwd",
        "clickmenu 47 65",  // Design: the second designer
        "see focus: #32770",  // it is up: its page has the keys, the tree no longer
        "shot second.xwd",
        "click 293 105",  // back to the first designer's tab
        "click 280 177",  // Save changes
        "see   Apply these changes to dbo.Customers?",
        "shot question.xwd",
        "key y",
        "gone   Apply these changes to dbo.Customers?",
        "see   The changes to dbo.Customers were saved.",
        "key Return",
        "gone   The changes to dbo.Customers were saved.",
        "click 280 177",
        "see   No change to save.",
        "key Return",
        "gone   No change to save.",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("could not")) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "question.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_GT(shot.Count(kActiveCaption), 500) << "the question is on the X screen";
}


// Select Database chooses master for the query window (and the main
// window's database), and the process monitor opens, pointing the main
// window at master again; a designer opened on dbo.Customers from the object
// tree has Phone deleted, and Save asks about dbo.Customers and changes it:
// saving again finds nothing left to save. The Collation box's "..." says the
// embedded server has one collation; the pages that show only are shot.
TEST_F(DesktopTableDesignTest, SelectDatabaseAndTheProcessMonitorLeaveTheDesignersSaveOnItsTable)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kMasterThenTheMonitor), Steps(kDesignCustomers, Steps(Steps({
        "see document in front: Table Designer - dbo.Customers",
        "click 287 279",  // the row of Phone
        "click 253 154",  // Delete
        "shot designer.xwd",
    }, kSaveAsksAboutCustomers), {
        "click 308 211",  // CompanyName, then the Collation box's "..."
        "click 678 691",
        "see   " + kOneCollation,
        "shot collation.xwd",
        "key Return",
        "gone   " + kOneCollation,
        "click 374 132",  // the pages that show only: Check Constraints,
        "shot checks.xwd",
        "click 466 132",  // Foreign Keys
        "shot keys.xwd",
        "click 721 132",  // Properties
        "shot properties.xwd",
        "close",
        "end",
    }))));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("Cannot find")) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("not connected")) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "question.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_GT(shot.Count(kActiveCaption), 500) << "the question is on the X screen";
}

// With a designer open on dbo.Customers, the tree opens dbo.Products'
// folders, the query window chooses master by Select Database and the
// process monitor opens: each points the main window at another table or
// database. Back in the designer by its tab, its page strip is drawn whole;
// Phone deleted, Save asks about dbo.Customers and changes it alone: saving
// again finds nothing left to save, and Products keeps its columns.
TEST_F(DesktopTableDesignTest, WindowsOpenedWhileTheDesignerIsOpenLeaveItsSaveOnItsTable)
{
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "shot designer.xwd",
        "clickrow TarnSample > User Table > dbo.Products",  // its folders opened
        "key Right Down Right",
        "click 340 104",  // the query window's tab
        "see document in front: (embedded) - Untitled_1 - (New Query)",
    }), kMasterThenTheMonitor), {
        "click 523 105",  // the designer's tab
        "see document in front: Table Designer - dbo.Customers",
        "shot back.xwd",
        "click 287 279",  // the row of Phone
        "click 253 154",  // Delete
    }), kSaveAsksAboutCustomers), {
        "click 340 104",  // the query window reads both tables' columns
        "see document in front: (embedded) - Untitled_1 - (New Query)",
        "click 640 300",
        "type use TarnSample select case when col_length('dbo.Customers', 'Phone') is null then 'gone' else 'kept' end, "
        "case when col_length('dbo.Products', 'ProductName') is null then 'gone' else 'kept' end",
        "key F5",
        "see grid: gone | kept",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (use TarnSample ...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("Cannot find")) << Report(run);
    for (const char* name : {"back.xwd", "question.xwd"}) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width) << name;
        EXPECT_GT(shot.Count(kActiveCaption), 500) << name << ": the designer is on the X screen";
    }
}

// The designer tiled beside the query window (Window > Tile): its page strip
// is drawn whole in its smaller window, every page's coloured tab there.
TEST_F(DesktopTableDesignTest, ATiledDesignerShowsItsWholePageStrip)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "key alt+w t",
        "see document: Table Designer - dbo.Customers",
        "shot tiled.xwd",
        "close",
        "end",
    }));
    EXPECT_EQ("0\n", run.exit) << Report(run);
    // The last page's tab, SQL Text, in its own colour at the strip's end.
    EXPECT_GT(DesktopShot::Read(folder / "tiled.xwd").CountNear(0xD5A4BB, 4, 760, 145, 830, 160), 150);
}

}  // namespace
}  // namespace tw::desktoptest
