// The object tree and the server tools after the user has changed the server,
// in the real program on an X desktop: a database made by a script is browsed
// and chosen without a restart, and a session killed in mid-batch stops.
#include <sstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopServerChangesTest : public DesktopHarnessTest {};

// An install script makes the database Shop and a table in it; Refresh on
// the server lists Shop, its User Table folder opens on dbo.Items, and
// Select Database, which lists it by name among the others, chooses it for
// the query window.
TEST_F(DesktopServerChangesTest, ADatabaseAScriptMadeIsBrowsedAndChosenWithoutARestart)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        // Escape before each line end closes a completion list the typing opened.
        "type create database Shop",
        "key Escape Return",
        "type go",
        "key Escape Return",
        "type use Shop",
        "key Escape Return",
        "type create table dbo.Items (Id int)",
        "key Escape F5",
        "see output in view: Changed database context to 'Shop'.",
        "rclick 70 125",  // the server's node: Refresh
        "shot refresh-menu.xwd",
        "click 113 138",
        "shot refreshed.xwd",
        "click 72 193",  // Shop, below TarnSample
        "key Right",
        "key Down Right",  // its User Table folder, open
        "shot tree.xwd",
        "click 211 26",
        "click 258 48",  // Query, Select Database
        "see active: Select database - (embedded)",
        "click 443 393",  // Shop, the second row: the list is by name
        "shot select.xwd",
        "click 818 363",  // OK
        "gone window: Select database - (embedded)",
        "see database: Shop",
        "shot chosen.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (create database...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("was not found")) << Report(run);
    ExpectOnScreen("tree.xwd");
    ExpectOnScreen("select.xwd");
    ExpectOnScreen("chosen.xwd");
}

// Two databases made after the others, zoo and Apple, are listed by name in
// Select Database, case not counted: Apple first, zoo last, and the first row
// clicked is Apple's.
TEST_F(DesktopServerChangesTest, SelectDatabaseListsTheDatabasesByName)
{
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {"click 640 300"}),
                                           PastedText("create database zoo create database Apple print 'made'")),
                                     {
                                         "key F5",
                                         "see output in view: made",
                                         "click 211 26",
                                         "click 258 48",  // Query, Select Database
                                         "see active: Select database - (embedded)",
                                         "shot listed.xwd",
                                         "click 443 378",  // the first row: Apple
                                         "shot select.xwd",
                                         "click 818 363",  // OK
                                         "gone window: Select database - (embedded)",
                                         "see database: Apple",
                                         "shot chosen.xwd",
                                         "close",
                                         "see   Save changes to (embedded) - Untitled_1 - (create database...)?",
                                         "key n",
                                         "end",
                                     }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"listed.xwd", "select.xwd", "chosen.xwd"})
        ExpectOnScreen(shot);
}

// The database Zeta is made, listed by a Refresh of the server and opened;
// then the query window drops it. Refresh on Zeta's node reads the databases
// again: the node goes, a box names the database, and a click where it was
// finds nothing to read.
TEST_F(DesktopServerChangesTest, ADroppedDatabaseLeavesTheTreeOnItsRefresh)
{
    const std::string gone = "  The database Zeta is no longer on the server: it has been taken out of the tree.";
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {"click 640 300"}), PastedText("create database Zeta print 'made'")), {
        "key F5",
        "see output in view: made",
        "rclick 70 125",  // the server's node: Refresh
        "click 113 138",
        "click 72 192",  // Zeta, the last database
        "key Right",
        "shot zeta.xwd",
        "click 640 300",
        "key ctrl+a",
        "clip drop database Zeta print 'dropped'",
        "key ctrl+v",
        "see text: drop database Zeta print 'dropped'",
        "key F5",
        "see output in view: dropped",
        "rclick 72 192",  // Zeta's node: Refresh
        "shot database-menu.xwd",
        "click 115 205",
        "see " + gone,
        "shot gone.xwd",
        "key Return",
        "gone " + gone,
        "click 72 192",  // where Zeta was
        "shot after.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (drop database Z...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"zeta.xwd", "gone.xwd", "after.xwd"})
        ExpectOnScreen(shot);
}

// The database Yota is made and listed by a Refresh of the server, then the
// query window drops it. Opening Yota's node from the keyboard does what its
// Refresh does: the node goes and a box names the database, instead of an
// error about a name not found and a node left standing.
TEST_F(DesktopServerChangesTest, ADroppedDatabaseLeavesTheTreeWhenItIsOpened)
{
    const std::string gone = "  The database Yota is no longer on the server: it has been taken out of the tree.";
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {"click 640 300"}), PastedText("create database Yota print 'made'")), {
        "key F5",
        "see output in view: made",
        "rclick 70 125",  // the server's node: Refresh
        "click 113 138",
        "click 72 192",  // Yota, the last database
        "shot yota.xwd",
        "click 640 300",
        "key ctrl+a",
        "clip drop database Yota print 'dropped'",
        "key ctrl+v",
        "see text: drop database Yota print 'dropped'",
        "key F5",
        "see output in view: dropped",
        "click 72 192",  // Yota's node, then opened from the keyboard
        "key Right",
        "see " + gone,
        "shot gone.xwd",
        "key Return",
        "gone " + gone,
        "see focus: SysTreeView32",
        "shot after.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (drop database Y...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("was not found")) << Report(run);
    for (const char* shot : {"yota.xwd", "gone.xwd", "after.xwd"})
        ExpectOnScreen(shot);
}

// A session is killed from the Process Monitor while its window runs a long
// batch: the batch stops there (the select after the wait never shows), the
// window says its connection was closed, and Session/Connect from that
// window opens a new connection.
TEST_F(DesktopServerChangesTest, KillStopsTheRunningBatchAndTheWindowConnectsAgain)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type select @@spid as me waitfor delay '00:10:00' select 'done' as d",
        "key Escape F5",
        "see grid: 53",  // its session, still waiting
        "click 304 27",  // Tools
        "click 330 69",  // Actived Process List
        "see main: Tarnwick - [Process Monitor]",
        "click 219 234",  // the row of SPID 53
        "shot selected.xwd",
        "click 265 159",  // Kill
        "see output in view: The connection was closed by the server.",
        "click 604 105",  // back to the killed window
        "see main: Tarnwick - [(embedded) - Untitled_2 - (select @@spid a...)]",
        "shot killed.xwd",
        "click 154 27",  // Session
        "click 180 46",  // Connect...
        "see   Connect",
        "key Return",
        "see query window: (embedded) - Untitled_3 - (New Query)",
        "shot connected.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_2 - (select @@spid a...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("grid: done")) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("Provider Error")) << Report(run);
    // The selected row shows the selection's dark blue, not the lock holders' green.
    const DesktopShot selected = DesktopShot::Read(folder / "selected.xwd");
    EXPECT_GT(selected.CountNear(0x0A246A, 20, 250, 226, 900, 242), 200) << "row 53 drawn selected";
    ExpectOnScreen("killed.xwd");
    ExpectOnScreen("connected.xwd");
}

// The sample's Procedure folder opened in the tree, then the Parameter List
// of dbo.usp_CustomerOrders by its context menu's Execute.
const std::vector<std::string> kOpenProcedures = {
    "click 90 175",  // TarnSample
    "key Right",
    "click 105 244",  // its Procedure folder, open
    "key Right",
    "shot procedures.xwd",
};
const std::vector<std::string> kOpenParameterList = {
    "rclick 140 261",  // dbo.usp_CustomerOrders
    "shot popup.xwd",
    "click 190 274",  // Execute
    "see active: Parameter List --- [dbo.usp_CustomerOrders]",
};

// Execute clicked with customer 5 given: the run in a new window with the
// OUTPUT parameter's variable, the customer's order count handed back, and
// the new window closed unsaved.
const std::vector<std::string> kExecuteForCustomerFive = {
    "click 737 702",  // Execute
    "see text:  Execute dbo.usp_CustomerOrders 5, @OrderCount OUTPUT",
    "see grid: 3",
    "shot ran.xwd",
    "close",
    "see   Save changes to (embedded) - Untitled_2 - (use TarnSample;...)?",
    "key n",
    "end",
};

// Procedure/Execute on the sample's dbo.usp_CustomerOrders: Esc leaves the
// Parameter List; opened again, a customer number ended with Enter shows in
// the script at once, and Execute runs it with the OUTPUT parameter's value
// coming back after the orders.
TEST_F(DesktopServerChangesTest, ExecuteRunsAProcedureWithAnOutputParameterAndShowsItsValue)
{
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, kOpenProcedures), kOpenParameterList),
                                           {
                                               "key Escape",
                                               "see active: Tarnwick - [(embedded) - Untitled_1 - (New Query)]",
                                           }),
                                     Steps(Steps(kOpenParameterList,
                                                 {
                                                     "click 728 352",  // @CustomerID's value
                                                     "type 5",
                                                     "key Return",
                                                     "shot parameters.xwd",
                                                 }),
                                           kExecuteForCustomerFive)));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("was not supplied")) << Report(run);
    ExpectOnScreen("parameters.xwd");
    ExpectOnScreen("ran.xwd");
    // The script under the grid shows the 5 once Enter has stored it: black
    // where the keyword DEFAULT stood in blue before.
    const DesktopShot parameters = DesktopShot::Read(folder / "parameters.xwd");
    EXPECT_GT(parameters.CountNear(0x000000, 60, 621, 597, 634, 611), 5) << "the 5 in the Execute line";
}

// The same procedure, its customer number typed and Execute clicked at once,
// without Enter: the number typed is the one that runs.
TEST_F(DesktopServerChangesTest, ExecuteTakesTheValueStillBeingTyped)
{
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, kOpenProcedures), kOpenParameterList),
                                           {
                                               "click 728 352",  // @CustomerID's value
                                               "type 5",
                                               "shot typed.xwd",
                                           }),
                                     kExecuteForCustomerFive));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("was not supplied")) << Report(run);
    ExpectOnScreen("typed.xwd");
    ExpectOnScreen("ran.xwd");
}

// Letters typed for the customer number and ended with Enter: one message
// names the parameter and its type at once; the cell keeps the letters and
// the focus, and mended there the number runs.
TEST_F(DesktopServerChangesTest, AValueItsTypeCannotTakeIsRefusedWhenItsCellIsLeft)
{
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, kOpenProcedures), kOpenParameterList),
                                           {
                                               "click 728 352",  // @CustomerID's value
                                               "type abc",
                                               "key Return",
                                               "see   'abc' is not a valid value for @CustomerID (int).  Type a whole "
                                               "number from -2147483648 to 2147483647, or press Esc in the cell to "
                                               "take back what was typed.",
                                               "shot refused.xwd",
                                               "key Return",
                                               "see active: Parameter List --- [dbo.usp_CustomerOrders]",
                                               "shot kept.xwd",
                                               "key BackSpace BackSpace BackSpace",
                                               "type 5",
                                               "key Return",
                                               "shot mended.xwd",
                                           }),
                                     kExecuteForCustomerFive));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("was not supplied")) << Report(run);
    ExpectOnScreen("refused.xwd");
    ExpectOnScreen("kept.xwd");
    ExpectOnScreen("mended.xwd");
    ExpectOnScreen("ran.xwd");
    // The box over the dialog: its caption the active one, where the grid's first row is.
    const DesktopShot refused = DesktopShot::Read(folder / "refused.xwd");
    EXPECT_GT(refused.CountNear(kActiveCaption, 10, 370, 446, 700, 460), 200) << "the message box is in front";
}

// The customer number typed with a blank after it: taken as the number, not
// refused, and run as typed without the blank.
TEST_F(DesktopServerChangesTest, ANumberTypedWithABlankAfterItIsTaken)
{
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, kOpenProcedures), kOpenParameterList),
                                           {
                                               "click 728 352",  // @CustomerID's value
                                               "type 5",
                                               "key space Return",
                                               "see active: Parameter List --- [dbo.usp_CustomerOrders]",
                                               "shot blank.xwd",
                                           }),
                                     kExecuteForCustomerFive));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("is not a valid value")) << Report(run);
    ExpectOnScreen("blank.xwd");
    ExpectOnScreen("ran.xwd");
}

// Rename Table on the sample's dbo.Customers: the box opens with its name,
// and after the success the tree shows the new name without a Refresh.
TEST_F(DesktopServerChangesTest, RenameTableOffersTheNameAndTheTreeShowsTheNewOne)
{
    const DesktopRun run = Run(Steps(kLogOn, {
                                                 "click 90 175",  // TarnSample
                                                 "key Right",
                                                 "key Down Right",  // its User Table folder, open
                                                 "key Down",
                                                 "rclick 140 210",  // dbo.Customers
                                                 "shot popup.xwd",  // its menu up before a click on it
                                                 "click 205 341",   // Rename Table
                                                 "see active: Input new object name,Please!",
                                                 "shot offered.xwd",
                                                 "key ctrl+a",
                                                 "type Clients",
                                                 "key Return",
                                                 "see   Successed to rename this table!",
                                                 "key Return",
                                                 "see focus: SysTreeView32",
                                                 "shot renamed.xwd",
                                                 "close",
                                                 "end",
                                             }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("offered.xwd");
    ExpectOnScreen("renamed.xwd");
    // The name offered stands selected in the box, to be typed over.
    const DesktopShot offered = DesktopShot::Read(folder / "offered.xwd");
    EXPECT_GT(offered.CountNear(0x0A246A, 20, 570, 488, 615, 500), 100) << "Customers selected in the box";
    // The selected node is as wide as dbo.Clients: no longer dbo.Customers.
    const DesktopShot renamed = DesktopShot::Read(folder / "renamed.xwd");
    EXPECT_GT(renamed.CountNear(0x0A246A, 20, 100, 203, 150, 217), 100) << "the node drawn selected";
    EXPECT_EQ(renamed.CountNear(0x0A246A, 20, 158, 203, 172, 217), 0) << "the old, longer name";
}

// Rename on a procedure: the box opens with its name, the node shows the new
// one, and Edit on it scripts the procedure under that name.
TEST_F(DesktopServerChangesTest, RenameProcedureOffersTheNameAndEditScriptsTheNewOne)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kOpenProcedures),
                                     {
                                         "rclick 140 261",  // dbo.usp_CustomerOrders
                                         "click 190 348",   // Rename
                                         "see active: Input new object name,Please!",
                                         "shot offered.xwd",
                                         "key ctrl+a",
                                         "type usp_OrdersOfCustomer",
                                         "key Return",
                                         "see   Successed to rename this procedure!",
                                         "key Return",
                                         "see focus: SysTreeView32",
                                         "shot renamed.xwd",
                                         "rclick 140 261",
                                         "click 190 296",  // Edit
                                         "see text: CREATE PROCEDURE [dbo].[usp_OrdersOfCustomer]",
                                         "shot edited.xwd",
                                         "close",
                                         "end",
                                     }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("was not found")) << Report(run);
    ExpectOnScreen("offered.xwd");
    ExpectOnScreen("renamed.xwd");
    ExpectOnScreen("edited.xwd");
}

// The script Edit opens, turned into an ALTER and run, then Edit again: the
// window reads the same each round, no blank line gathering before its GO.
TEST_F(DesktopServerChangesTest, AProcedureEditedAndRunReadsTheSameWhenEditedAgain)
{
    const std::vector<std::string> editAndSave = {
        "rclick 140 261",  // dbo.usp_CustomerOrders
        "click 190 296",   // Edit
        "see text: CREATE PROCEDURE dbo.usp_CustomerOrders",
    };
    const std::vector<std::string> alterAndRun = {
        "key ctrl+Home Delete Delete Delete Delete Delete Delete",
        "type ALTER",
        "key Escape",  // a completion list the typing opened
        "see text: ALTER PROCEDURE dbo.usp_CustomerOrders",
        "key F5",
        "see output in view: The command(s) completed successfully.",
        "key ctrl+F4",
        "see   &No",
        "key n",
        "gone   &No",
    };
    const DesktopRun run = Run(Steps({kLogOn, kOpenProcedures, editAndSave, {"save round1.txt"}, alterAndRun,
                                      editAndSave, {"save round2.txt"}, alterAndRun, editAndSave,
                                      {"save round3.txt", "shot round3.xwd", "close", "end"}}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    auto editorText = [&](const char* file) {
        std::istringstream lines(DesktopFileText(folder / file));
        std::string text;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("text: ", 0) == 0 || line == "text:")
                text += line + "\n";
        return text;
    };
    const std::string first = editorText("round1.txt");
    EXPECT_NE(std::string::npos, first.find("text: GO\n")) << first;
    EXPECT_EQ(editorText("round2.txt"), first);
    EXPECT_EQ(editorText("round3.txt"), first);
    ExpectOnScreen("round3.xwd");
}

// Tools > Customize with a table designer open: the Toolbars page lists the
// main window's toolbars, none of the designer's own bands as "<Untitled>".
TEST_F(DesktopServerChangesTest, TheToolbarsPageListsNoneOfAnOpenDesignersBands)
{
    const DesktopRun run = Run(Steps(kLogOn, {
                                                 "click 90 175",  // TarnSample
                                                 "key Right",
                                                 "key Down Right",  // its User Table folder, open
                                                 "key Down",
                                                 "rclick 140 210",  // dbo.Customers
                                                 "click 187 275",   // Design
                                                 "see document in front: Table Designer - dbo.Customers",
                                                 "key alt+t",
                                                 "see window: ",
                                                 "key c",
                                                 "see active: Customize",
                                                 "key ctrl+Tab",  // the Toolbars page
                                                 "see   Rena&me...",
                                                 "see     item: Standard",
                                                 "gone     item: <Untitled>",
                                                 "shot toolbars.xwd",
                                                 "key Escape",
                                                 "gone window: Customize",
                                                 "close",
                                                 "end",
                                             }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("toolbars.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
