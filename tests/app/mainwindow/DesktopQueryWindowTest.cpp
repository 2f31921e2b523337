// A query window's own windows on the real program's desktop: the Edit-Mode
// grid with its toolbar, the Find dialog over the Batch editor, and the
// Session Properties drop-down lists. Each step ends with a screenshot and
// the paint self-check clean.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopQueryWindowTest : public DesktopHarnessTest {
protected:
    // The session the holder's window showed in its grid; empty when it showed none.
    std::string HolderSession() const
    {
        std::string session;
        std::istringstream holder(DesktopFileText(folder / "holder.txt"));
        for (std::string line; std::getline(holder, line);)
            if (line.rfind("grid: ", 0) == 0)
                session = line.substr(6);
        return session;
    }
};

constexpr uint32_t kFace = 0xD4D0C8;       // the classic look's button face
constexpr uint32_t kGreyFrame = 0x808080;  // a grey rectangle, as a placement frame draws
constexpr uint32_t kEditorSelection = 0x052579;

int NotFace(const DesktopShot& shot, int left, int top, int right, int bottom)
{
    return (right - left) * (bottom - top) - shot.CountNear(kFace, 0, left, top, right, bottom);
}

// The Customers table opened from the Edit-Mode tab: its grid has the keyboard.
const std::vector<std::string> kCustomersInEditMode = {
    "hover 458 496",  // the Edit-Mode tab under the editor
    "click 458 496",
    // Pasted: a completion list opened by typing would hold the keys.
    "clip select * from Customers",
    "key ctrl+v",
    "see text: select * from Customers",
    "key F5",
    "see focus: TwDataGrid",  // the Edit-Mode grid has the keyboard
};

// A statement run from the Edit-Mode tab opens its rows in the editable grid
// under the Edit-Mode toolbar, whose buttons are drawn at once: not a grey
// frame where the toolbar is placed, not the bare face.
TEST_F(DesktopQueryWindowTest, EditModeShowsItsGridUnderItsToolbar)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersInEditMode), {
        "shot edit-mode.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "edit-mode.xwd");
    ASSERT_EQ(1280, shot.width);
    // The toolbar's row of buttons, left under the tab strip.
    EXPECT_GT(NotFace(shot, 205, 517, 480, 536), 1000) << "the toolbar's buttons";
    EXPECT_LT(shot.CountNear(kGreyFrame, 0, 205, 517, 480, 536), 400) << "a grey frame over the toolbar";
    // The grid's rows below it: text on white.
    EXPECT_GT(shot.CountNear(0x000000, 90, 205, 560, 800, 800), 1000) << "the grid's rows";
    ExpectPaintClean(run);
}

// On a German keyboard a cell's edit started with ö, a key of its own, or
// with é, a dead key and then e, keeps that letter with what follows it,
// and the rows saved hold them.
TEST_F(DesktopQueryWindowTest, AnAccentedLetterStartingACellsEditIsKept)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersInEditMode), {
        "layout de",
        "key Right",  // the company's name
        "key odiaeresis",
        "type l",
        "see text: \xC3\xB6l",
        "shot typed.xwd",
        "key Return",
        "key Down",
        "key dead_acute e",
        "type x",
        "see text: \xC3\xA9x",
        "key Return",
        "click 700 300",  // into the Edit-Mode editor: Execute saves, then reads the rows again
        "key F5",
        "see   Save changes to the rows of the Edit-Mode tab?",
        "key Return",
        "gone   Save changes to the rows of the Edit-Mode tab?",
        "see output in view: The changes were saved to the database.",
        "see focus: TwDataGrid",
        "shot saved.xwd",
        "click 280 496",  // the Batch tab: the server's rows
        "click 640 300",
        "type select top 2 CompanyName from Customers order by CustomerID",
        "key F5",
        "see grid: \xC3\xB6l",
        "see grid: \xC3\xA9x",
        "see query status: Query batch completed | Results Grid #1 of 1; 2 row(s); 1 col(s)",
        "shot read.xwd",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"typed.xwd", "saved.xwd", "read.xwd"})
        ExpectOnScreen(name);
    ExpectPaintClean(run);
}

// A table made from the Batch tab (one whose text holds a NUL) and opened in the
// Edit-Mode grid, which then has the keyboard on the row's first cell.
std::vector<std::string> NulRowInEditMode(const std::string& create, const std::string& select)
{
    return {
        "click 640 300",
        "type " + create,
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip " + select,
        "key ctrl+v",
        "key F5",
        "see focus: TwDataGrid",
    };
}

// Execute in the Edit-Mode editor saves the rows; the Batch tab then shows
// the one row the select reads from the server, and the program is closed.
std::vector<std::string> SavedThenSelected(const std::string& select, const std::string& row, const std::string& shot)
{
    return {
        "click 700 300",  // into the Edit-Mode editor: Execute saves, then reads the rows again
        "key F5",
        "see   Save changes to the rows of the Edit-Mode tab?",
        "key Return",
        "see output in view: The changes were saved to the database.",
        "click 280 496",  // the Batch tab: the server's rows
        "click 640 300",
        "key ctrl+a",
        "type " + select,
        "key F5",
        "see grid: " + row,
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "shot " + shot,
        "close",
        "see   &No",
        "key n",
        "end",
    };
}

// A text holding a NUL opens in the Edit-Mode grid whole, and its row, an
// other cell of it changed, is saved: the server keeps every character.
TEST_F(DesktopQueryWindowTest, ATextHoldingANulIsKeptWhenItsRowIsSaved)
{
    const DesktopRun run = Run(Steps({kLogOn,
        NulRowInEditMode("create table NulKept (id int primary key, t nvarchar(20), q int) "
                         "insert NulKept values (1, N'ab' + NCHAR(0) + N'cd', 1)", "select id, t, q from NulKept"), {
        "shot nul-grid.xwd",
        "key Right",
        "key Right",  // the q column
        "type 5",
        "key Return",
    }, SavedThenSelected("select replace(t, NCHAR(0), N'|') + N' ' + cast(q as nvarchar(9)) from NulKept",
                         "ab|cd 5", "nul-kept.xwd")}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"nul-grid.xwd", "nul-kept.xwd"})
        ExpectOnScreen(name);
}

// The text holding a NUL is itself edited: the grid and the cell's editor
// show what follows the NUL (the NUL drawn as a box holding its code), End
// reaches the real end, and the text saved keeps every character.
TEST_F(DesktopQueryWindowTest, ATextHoldingANulIsEditedAndSavedWhole)
{
    const DesktopRun run = Run(Steps({kLogOn,
        NulRowInEditMode("create table NulEdited (id int primary key, t nvarchar(20)) "
                         "insert NulEdited values (1, N'ab' + NCHAR(0) + N'cd')", "select id, t from NulEdited"), {
        "key Right",  // the t column
        "key F2",
        "see text: ab\\0cd",
        "key End",
        "type Z",
        "see text: ab\\0cdZ",
        "shot nul-editing.xwd",
        "key Return",
        "see focus: TwDataGrid",
        "shot nul-edited.xwd",
    }, SavedThenSelected("select replace(t, NCHAR(0), N'|') + N' ' + cast(len(t) as nvarchar(9)) from NulEdited",
                         "ab|cdZ 6", "nul-saved.xwd")}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"nul-editing.xwd", "nul-edited.xwd", "nul-saved.xwd"})
        ExpectOnScreen(name);
}

// Rows mixing a table's columns with a value the query works out: typing on
// the worked-out cell changes nothing, the row's own cells are saved, and a
// column under an alias goes back to its column.
TEST_F(DesktopQueryWindowTest, AWorkedOutCellTakesNoTypingAndTheRowsOtherCellsAreSaved)
{
    const DesktopRun run = Run(Steps({kLogOn,
        NulRowInEditMode("create table Priced (id int primary key, name nvarchar(20), price int) "
                         "insert Priced values (1, N'bolt', 4)",
                         "select id, name as label, price * 2 as doubled from Priced"), {
        "key Right",
        "key Right",  // the doubled column
        "type 7",
        "key Return",
        "see focus: TwDataGrid",
        "shot worked-typed.xwd",
        "key Left",  // the label column
        "type nut",
        "key Return",
        "shot label-typed.xwd",
    }, SavedThenSelected("select name + N' ' + cast(price as nvarchar(9)) from Priced", "nut 4", "priced-saved.xwd")}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"worked-typed.xwd", "label-typed.xwd", "priced-saved.xwd"})
        ExpectOnScreen(name);
    ExpectPaintClean(run);
}

// A column shown twice in the Edit-Mode grid is written through its first
// cell: the second takes no typing, so what is typed in the first is saved.
TEST_F(DesktopQueryWindowTest, AColumnShownTwiceTakesTypingInItsFirstCellOnly)
{
    const DesktopRun run = Run(Steps({kLogOn,
        NulRowInEditMode("create table Twice (id int primary key, name nvarchar(20)) "
                         "insert Twice values (1, N'bolt')",
                         "select id, name, name as again from Twice"), {
        "key Right",
        "key Right",  // the second name
        "type omega",
        "key Return",
        "see focus: TwDataGrid",
        "shot twice-typed.xwd",
        "key Left",  // the first name
        "type gamma",
        "key Return",
    }, SavedThenSelected("select name from Twice", "gamma", "twice-saved.xwd")}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"twice-typed.xwd", "twice-saved.xwd"})
        ExpectOnScreen(name);
    ExpectPaintClean(run);
}

// An order's number is the table's identity: typing on it in the Edit-Mode
// grid changes nothing, and the order's freight typed beside it is saved.
TEST_F(DesktopQueryWindowTest, AnIdentityCellTakesNoTypingAndTheRowsOtherCellsAreSaved)
{
    const DesktopRun run = Run(Steps({kLogOn, {
        "hover 458 496",  // the Edit-Mode tab
        "click 458 496",
        "clip select OrderID, Freight from Orders where OrderID = 3",
        "key ctrl+v",
        "key F5",
        "see focus: TwDataGrid",
        "type 500",
        "key Return",
        "see focus: TwDataGrid",
        "shot identity-typed.xwd",
        "key Right",  // the freight
        "type 12",
        "key Return",
    }, SavedThenSelected("select count(*) from Orders where OrderID = 3 and Freight = 12", "1",
                         "identity-saved.xwd")}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"identity-typed.xwd", "identity-saved.xwd"})
        ExpectOnScreen(name);
    ExpectPaintClean(run);
}

// The first window holds a transaction that changed a row of Customers and
// shows its session; a second window is opened beside it.
const std::vector<std::string> kHolderThenNewWindow = {
    "click 640 300",
    "type begin tran update Customers set City = City where CustomerID = 1 select @@spid",
    "key F5",
    "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
    "save holder.txt",  // its session, as the server numbers it
    "key ctrl+n",
    "see query window: (embedded) - Untitled_2 - (New Query)",
};

// The program closed with the holder's text not kept and its transaction rolled back.
const std::vector<std::string> kHolderClosed = {
    "see   Save changes to (embedded) - Untitled_1 - (begin tran upda...)?",
    "key n",
    "gone   Save changes to (embedded) - Untitled_1 - (begin tran upda...)?",
    "see   This window has an open transaction. Commit it before closing? Yes commits, No rolls it back, "
    "Cancel keeps the window open.",
    "key n",
    "end",
};

// The first orders' freight changed in the Edit-Mode grid, then Execute
// from its editor, which asks to save the rows first: Yes.
const std::vector<std::string> kOrdersFreightSavedByExecute = {
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select OrderID, Freight from Orders where OrderID <= 2 order by OrderID",
        "key ctrl+v",
        "key F5",
        "see focus: TwDataGrid",
        "key Right",  // the freight
        "type 7",
        "key Return",
        "click 700 300",  // into the Edit-Mode editor: Execute saves first
        "key F5",
        "see   Save changes to the rows of the Edit-Mode tab?",
        "key Return",
};

// The box that begins so, kept and shot, closed; then the program closed
// with the Edit-Mode rows' edit let go.
std::vector<std::string> LockedBoxThenRowsDropped(const std::string& box)
{
    return {"some " + box, "save locked.txt", "shot locked.xwd", "key Return", "none " + box, "close",
            "some   Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_", "key n"};
}

// One window holds a transaction that wrote to Customers; another saves its
// Edit-Mode rows of Orders. The database takes one writer at a time: the save
// answers within a moment that nothing was saved, naming the first window's
// session as the table designer names one and the window by its title, the
// program stays drawn, and the rows keep their edit.
TEST_F(DesktopQueryWindowTest, AnEditModeSaveWhileAnotherWindowHoldsTheDatabaseNamesItsSession)
{
    const std::string kLocked = "  Nothing was saved: the database ";
    const DesktopRun run = Run(Steps(
        {kLogOn, kHolderThenNewWindow, kOrdersFreightSavedByExecute, LockedBoxThenRowsDropped(kLocked), kHolderClosed}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("locked.xwd");
    const std::string session = HolderSession();
    ASSERT_FALSE(session.empty()) << "the holder's @@SPID";
    EXPECT_TRUE(DesktopHasLine(DesktopFileText(folder / "locked.txt"),
                               kLocked + "TarnSample is locked by session " + session +
                                   " (login sa, host localhost), the connection of the query window \"(embedded) - "
                                   "Untitled_1 - (begin tran upda...)\".  Your changes are kept: save again when "
                                   "that window has ended its transaction (COMMIT or ROLLBACK in its Batch tab)."))
        << DesktopFileText(folder / "locked.txt");
}

// The window's own Batch tab left a transaction open that wrote to
// Customers; its Edit-Mode rows of Orders are saved. The box names the
// session, says it is this window's own, and how to end its transaction.
TEST_F(DesktopQueryWindowTest, AnEditModeSaveHeldByTheWindowsOwnTransactionSaysItIsThisWindows)
{
    const std::string kOwnLocked = "  Nothing was saved: the database ";
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 640 300",
        "type begin tran update Customers set City = City where CustomerID = 1 select @@spid",
        "key F5",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "save holder.txt",  // its session, as the server numbers it
    }, kOrdersFreightSavedByExecute, LockedBoxThenRowsDropped(kOwnLocked), kHolderClosed}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("locked.xwd");
    const std::string session = HolderSession();
    ASSERT_FALSE(session.empty()) << "the window's @@SPID";
    EXPECT_TRUE(DesktopHasLine(DesktopFileText(folder / "locked.txt"),
                               kOwnLocked + "TarnSample is locked by session " + session +
                                   " (login sa, host localhost).  Session " + session +
                                   " is this query window's own connection: a transaction begun in its Batch tab is "
                                   "still open and holds it. Run COMMIT or ROLLBACK in the Batch tab, then save again. "
                                   "Your changes are kept."))
        << DesktopFileText(folder / "locked.txt");
}

// One window holds a transaction that changed a row of Customers; another
// opens Customers from its Edit-Mode tab. The rows are not waited for: the box
// says within a moment that they cannot be read now and names the first
// window's session and title, the program stays drawn, and the grid is left empty.
TEST_F(DesktopQueryWindowTest, EditModeRowsAnotherWindowHoldsNameItsSessionAtOnce)
{
    const std::string kLocked = "  The rows of Customers cannot be read now: the table is locked by session ";
    const DesktopRun run = Run(Steps({kLogOn, kHolderThenNewWindow, {
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select * from Customers",
        "key ctrl+v",
        "key F5",
        "some " + kLocked,
        "save locked.txt",
        "shot locked.xwd",
        "key Return",
        "none " + kLocked,
        "shot after.xwd",
        "close",
    }, kHolderClosed}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("locked.xwd");
    ExpectOnScreen("after.xwd");
    const std::string session = HolderSession();
    ASSERT_FALSE(session.empty()) << "the holder's @@SPID";
    EXPECT_TRUE(DesktopHasLine(DesktopFileText(folder / "locked.txt"),
                               kLocked + session +
                                   " (login sa, host localhost), the connection of the query window \"(embedded) - "
                                   "Untitled_1 - (begin tran upda...)\".  Read them again when that window has "
                                   "ended its transaction (COMMIT or ROLLBACK in its Batch tab)."))
        << DesktopFileText(folder / "locked.txt");
}

// The rows of Customers another window holds, asked for from the Edit-Mode
// tab: the box says they cannot be read now, Refresh says so again while they
// are held, and reads them once the holder has rolled back.
TEST_F(DesktopQueryWindowTest, EditModeRefreshReadsTheRowsOnceTheHolderLetsGo)
{
    const std::string kLocked = "  The rows of Customers cannot be read now: the table is locked by session ";
    const char* kRefresh = "click 463 526";  // the last button of the Edit-Mode toolbar
    const DesktopRun run = Run(Steps({kLogOn, kHolderThenNewWindow, {
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select CustomerID, CompanyName from Customers where CustomerID <= 2 order by CustomerID",
        "key ctrl+v",
        "key F5",
        "some " + kLocked,
        "key Return",
        "none " + kLocked,
        "some query status: Query batch completed with errors",
        kRefresh,
        "some " + kLocked,
        "shot refresh-locked.xwd",
        "key Return",
        "none " + kLocked,
        "click 366 105",  // the holder's tab
        "see document in front: (embedded) - Untitled_1 - (begin tran upda...)",
        "click 640 300",
        "key ctrl+a",
    }, PastedText("rollback"), {
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "click 600 105",  // the second window's tab
        "see document in front: (embedded) - Untitled_2 - (New Query)",
        kRefresh,
        // The rows read at last: the status says so, no longer the refusal.
        "see query status: Query batch completed | Results Grid #1 of 1; 2 row(s); 2 col(s)",
        "click 350 572",  // the first row's company: the rows read hold the keys
        "key ctrl+Home",
        "shot refreshed.xwd",
        // The focused row copied over the Edit-Mode editor's text, so the window texts show it.
        "key ctrl+c",
        "click 700 300",
        "key ctrl+a",
        "key ctrl+v",
        "see text: 1\tCompany 1",
        "close",
        // The row pasted over the Edit-Mode editor's text is asked about, and let go.
        "see   The text of the Edit-Mode tab has not been saved. Save it to a file before closing? "
        "Yes saves it, No lets it go, Cancel keeps the window open.",
        "key n",
        "see   Save changes to (embedded) - Untitled_1 - (rollback)?",
        "key n",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("refresh-locked.xwd");
    ExpectOnScreen("refreshed.xwd");
}

// A window whose transaction changed a price and whose text is not saved:
// Ctrl+F4 asks about the text first, then about the transaction. Cancel at
// either keeps the window with its transaction and the changed price;
// closing it again asks both questions again.
TEST_F(DesktopQueryWindowTest, CancelAtTheSaveQuestionKeepsTheOpenTransaction)
{
    const std::string kTransaction = "  This window has an open transaction. Commit it before closing? Yes commits, No "
                                     "rolls it back, Cancel keeps the window open.";
    const std::string kSave = "  Save changes to (embedded) - Untitled_1 - (begin tran upda...)?";
    const std::string kSaveAgain = "  Save changes to (embedded) - Untitled_1 - (select @@TRANCO...)?";
    const DesktopRun run = Run(Steps({kLogOn, {"click 640 300"},
        PastedText("begin tran update Products set UnitPrice = 7 where ProductID = 3"), {
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "key ctrl+F4",
        "see " + kSave,
        "see active: Tarnwick",
        "shot save-question.xwd",
        "key Escape",
        "gone " + kSave,
        "see query window: (embedded) - Untitled_1 - (begin tran upda...)",
        "click 640 300",
        "key ctrl+a",
    }, PastedText("select @@TRANCOUNT, UnitPrice from Products where ProductID = 3"), {
        "key F5",
        "see grid: 1 | 7.0000",
        "shot kept.xwd",
        "key ctrl+F4",
        "see " + kSaveAgain,
        "key n",
        "gone " + kSaveAgain,
        "see " + kTransaction,
        "see active: Tarnwick",
        "shot transaction-question.xwd",
        "key Escape",
        "gone " + kTransaction,
        "see query window: (embedded) - Untitled_1 - (select @@TRANCO...)",
        "click 640 300",
        "key ctrl+a",
    }, PastedText("select @@TRANCOUNT, UnitPrice from Products where ProductID = 3"), {
        "key F5",
        "see grid: 1 | 7.0000",
        "shot kept-again.xwd",
        "key ctrl+F4",
        "see " + kSaveAgain,
        "key n",
        "gone " + kSaveAgain,
        "see " + kTransaction,
        "key n",
        "see connections: Total # of connections: 0",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("save-question.xwd");
    ExpectOnScreen("kept.xwd");
    ExpectOnScreen("transaction-question.xwd");
    ExpectOnScreen("kept-again.xwd");
}

// A window whose transaction changed a price, closed with Ctrl+F4 while a
// long batch runs in it: the script's question comes first, then the batch
// is stopped and the transaction's question asked. Cancel keeps the window, idle, with its transaction and the changed
// price; closing it again and Yes commits the price.
TEST_F(DesktopQueryWindowTest, ClosingWhileABatchRunsStopsItAndAsksAboutTheOpenTransaction)
{
    const std::string kTransaction = "  This window has an open transaction. Commit it before closing? Yes commits, No "
                                     "rolls it back, Cancel keeps the window open.";
    const DesktopRun run = Run(Steps({kLogOn, {"click 640 300"},
        PastedText("begin tran update Products set UnitPrice = 9 where ProductID = 4"), {
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "key ctrl+a",
    }, PastedText("while 1 = 1 waitfor delay '00:01:00'"), {
        "key F5",
        "see query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "key ctrl+F4",
        // The script's question comes while the batch still runs.
        "see   Save changes to (embedded) - Untitled_1 - (while 1 = 1 wai...)?",
        "see query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "key n",
        "see " + kTransaction,
        "see active: Tarnwick",
        "see query status: Query batch canceled | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "shot running-question.xwd",
        "key Escape",
        "gone " + kTransaction,
        "see query window: (embedded) - Untitled_1 - (while 1 = 1 wai...)",
        "click 640 300",
        "key ctrl+a",
    }, PastedText("select @@TRANCOUNT, UnitPrice from Products where ProductID = 4"), {
        "key F5",
        "see grid: 1 | 9.0000",
        "shot running-kept.xwd",
        "key ctrl+F4",
        "see   Save changes to (embedded) - Untitled_1 - (select @@TRANCO...)?",
        "key n",
        "gone   Save changes to (embedded) - Untitled_1 - (select @@TRANCO...)?",
        "see " + kTransaction,
        "key y",
        "see connections: Total # of connections: 0",
        "key ctrl+n",
        "see   Connect",
        "key Return",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
    }, PastedText("select @@TRANCOUNT, UnitPrice from Products where ProductID = 4"), {
        "key F5",
        "see grid: 0 | 9.0000",
        "shot running-committed.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_2 - (select @@TRANCO...)?",
        "key n",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"running-question.xwd", "running-kept.xwd", "running-committed.xwd"})
        ExpectOnScreen(shot);
}

// One window holds a transaction that changed a row of Customers; the second
// window's own temporary table is made, filled and dropped at once (within a
// lock time-out of three seconds), its money times a decimal shows SQL
// Server's five places, and a row its check refuses is named by the check,
// the table and the column.
TEST_F(DesktopQueryWindowTest, ATemporaryTableBesideAnotherWindowsTransactionIsItsOwnAtOnce)
{
    const std::string refusal = "The INSERT statement conflicted with the CHECK constraint \"CK_Own\". The conflict "
                                "occurred in database \"tempdb\", table \"dbo.#Own\", column 'a'.";
    const DesktopRun run = Run(Steps({kLogOn, kHolderThenNewWindow, {
        "click 640 300",
        "type set lock_timeout 3000 create table #Own (a money constraint CK_Own check (a > 0)) "
        "insert #Own values ($3.7035) select a * 1.5 as product from #Own",
        "key F5",
        "see grid: 5.55525",
        "shot temporary.xwd",
        "key ctrl+a",
        "type insert #Own values (0) drop table #Own",
        "key F5",
        "see output above: " + refusal,
        "see output in view: The statement has been terminated.",
        "shot temporary-check.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_2 - (insert #Own val...)?",
        "key n",
    }, kHolderClosed}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("temporary.xwd");
    ExpectOnScreen("temporary-check.xwd");
}

// Alt+F4 with the Edit-Mode rows holding the keys is Disconnect All, as
// anywhere else in the window: the windows go, the program stays.
TEST_F(DesktopQueryWindowTest, AltF4InTheEditModeRowsDisconnectsAndKeepsTheProgram)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersInEditMode), {
        "key alt+F4",
        "see connections: Total # of connections: 0",
        "see main: Tarnwick",
        "shot disconnected.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// The keys after Execute on the Edit-Mode tab: a query the server refuses is
// told in a box, and after OK the user mends it in the editor at once; the
// rows of a good one take the keys, so Down walks them.
TEST_F(DesktopQueryWindowTest, EditModesKeysGoBackToTheEditorAfterARefusalAndToTheRowsOpened)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "hover 458 496",  // the Edit-Mode tab
        "click 458 496",
        "clip select * from Customerz",
        "key ctrl+v",
        "key F5",
        "see   Invalid object name 'Customerz'.",
        "key Return",
        "gone   Invalid object name 'Customerz'.",
        "key BackSpace",
        "see text: select * from Customer",
        // Pasted: a completion list opened by typing would hold the keys.
        "clip s",
        "key ctrl+v",
        "see text: select * from Customers",
        "key F5",
        "see focus: TwDataGrid",
        "key Down",
        "shot rows.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "rows.xwd");
    ASSERT_EQ(1280, shot.width);
    EXPECT_GT(shot.CountNear(0x000000, 90, 205, 560, 800, 800), 1000) << "the grid's rows";
    ExpectPaintClean(run);
}

// A script of several batches pasted into the Edit-Mode editor is one query
// to the server, which refuses it: the box says why, and after OK the keys
// are back in the editor with the script, nothing of it made.
TEST_F(DesktopQueryWindowTest, AScriptOfSeveralBatchesInEditModeIsRefusedInABox)
{
    const fs::path script = folder / "script.sql";
    std::ofstream(script, std::ios::binary) << "create default dfZero as 0\ngo\n"
                                                "create table Gadgets (id int, n int)\ngo\n"
                                                "exec sp_bindefault 'dfZero', 'Gadgets.n'\n"
                                                "insert Gadgets (id) values (1)\nselect * from Gadgets";
    const DesktopRun run = Run(Steps(kLogOn, {
        "hover 458 496",  // the Edit-Mode tab
        "click 458 496",
        "clipfile " + script.string(),
        "key ctrl+v",
        "see text: insert Gadgets (id) values (1)",
        "key F5",
        "see   Incorrect syntax near 'go'.",
        "shot refused.xwd",
        "key Return",
        "gone   Incorrect syntax near 'go'.",
        "see text: insert Gadgets (id) values (1)",
        "click 280 496",  // the Batch tab: the script made nothing
        "click 640 300",
        "clip select count(*) from sysobjects where name in ('dfZero', 'Gadgets')",
        "key ctrl+v",
        "key F5",
        "see grid: 0",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "shot nothing-made.xwd",
        "close",
        "see   &No",  // the typed batch is not kept
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// The Edit-Mode grid stays in the result pane while the user goes to the
// Batch tab and back, and its toolbar stays live: its buttons keep their
// colours though the keyboard is in an editor.
TEST_F(DesktopQueryWindowTest, EditModesGridAndToolbarStayThroughAVisitToTheBatchTab)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersInEditMode), {
        "click 280 496",  // the Batch tab
        "see text: ",
        "shot batch.xwd",
        "click 458 496",  // back to Edit-Mode
        "see text: select * from Customers",
        "shot back.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"batch.xwd", "back.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        ASSERT_EQ(1280, shot.width);
        EXPECT_GT(shot.CountColoured(205, 517, 480, 536), 200) << "the grid's toolbar is live";
        EXPECT_GT(shot.CountNear(0x000000, 90, 205, 560, 800, 800), 1000) << "the grid's rows";
    }
    ExpectPaintClean(run);
}

// A cell changed in the Edit-Mode rows and not saved: closing the window asks
// first, Cancel keeps the window and the change, and Yes at a new Execute
// saves it, so the rows read again show it.
TEST_F(DesktopQueryWindowTest, UnsavedEditModeRowsAreAskedAboutBeforeTheyGo)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersInEditMode), {
        "key Right",  // the company's name
        "type Zed",
        "key Return",
        "key ctrl+F4",
        "see   Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_1 - (New Query)\"?",
        "shot question.xwd",
        "key Escape",
        "gone   Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_1 - (New Query)\"?",
        "save kept.txt",
        "shot kept.xwd",
        "click 700 300",  // into the Edit-Mode editor, then Execute
        "key F5",
        "see   Save changes to the rows of the Edit-Mode tab?",
        "key Return",  // Yes
        "gone   Save changes to the rows of the Edit-Mode tab?",
        "see focus: TwDataGrid",
        "save saved.txt",
        "shot saved.xwd",
        "key ctrl+F4",  // saved: nothing to ask
        "see connections: Total # of connections: 0",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"question.xwd", "kept.xwd", "saved.xwd"})
        ExpectOnScreen(name);
    EXPECT_TRUE(DesktopHasLine(DesktopFileText(folder / "kept.txt"), "query window: (embedded) - Untitled_1 - (New Query)"));
    EXPECT_TRUE(DesktopHasLine(DesktopFileText(folder / "saved.txt"),
                               "output in view: The changes were saved to the database."));
    ExpectPaintClean(run);
}

// Rows of a join open read-only: Output says why as they open, typing on a
// cell changes nothing, and closing the window has nothing to ask.
TEST_F(DesktopQueryWindowTest, EditModeRowsOfAJoinOpenReadOnlyAndSayWhy)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "hover 458 496",  // the Edit-Mode tab
        "click 458 496",
        "clip select c.CompanyName, o.OrderID from Customers c join Orders o on o.CustomerID = c.CustomerID",
        "key ctrl+v",
        "key F5",
        "see focus: TwDataGrid",
        "see output in view: The rows cannot be changed: they come from more than one table. They are shown "
        "read-only.",
        "type Zed",
        "key Return",
        "shot read-only.xwd",
        "key ctrl+F4",
        "see connections: Total # of connections: 0",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("read-only.xwd");
    const DesktopShot shot = DesktopShot::Read(folder / "read-only.xwd");
    EXPECT_GT(shot.CountNear(0x000000, 90, 205, 560, 800, 800), 1000) << "the grid's rows";
    ExpectPaintClean(run);
}

// The Find dialog opens centred on the main window, over the text it is
// about to find; Find Next moves it off the found text, which stays in
// sight with its selection.
TEST_F(DesktopQueryWindowTest, FindMovesOffTheTextItFound)
{
    // Row 22 of the Batch editor, indented to the middle of the screen: under
    // the Find dialog as it opens.
    std::string returns;
    for (int i = 0; i < 21; ++i)
        returns += i == 0 ? "Return" : " Return";
    const DesktopRun run = Run(Steps({kLogOn, {
        "click 640 300",
        "key " + returns,
        "type " + std::string(40, ' ') + "needle",
        "see text: " + std::string(40, ' ') + "needle",
        "key ctrl+Home",
        "shot find-before.xwd",
        "key ctrl+f",
        "see active: Find",
        "shot find-open.xwd",
        "key ctrl+a",
        "type needle",
        "key Return",  // Find Next
        "shot find-found.xwd",
        "key Escape",
        "gone window: Find",
        "shot find-closed.xwd",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot open = DesktopShot::Read(folder / "find-open.xwd");
    const DesktopShot found = DesktopShot::Read(folder / "find-found.xwd");
    const DesktopShot closed = DesktopShot::Read(folder / "find-closed.xwd");
    ASSERT_EQ(1280, found.width);
    // Where the dialog opened, against the same text before it did.
    const DesktopArea before = ShownArea(open, DesktopShot::Read(folder / "find-before.xwd"));
    const DesktopArea after = ShownArea(found, closed);
    ASSERT_FALSE(before.Empty());
    ASSERT_FALSE(after.Empty());
    // The editor's text area above the dialog, where the selection shows in
    // the editor's highlight colour.
    EXPECT_GT(found.CountNear(kEditorSelection, 0, 218, 115, 1170, std::min(472, after.top)), 300)
        << "the found text is in sight, selected";
    EXPECT_EQ(after.left, before.left) << "the dialog moves up or down only";
    EXPECT_NE(after.top, before.top) << "the dialog moved";
    EXPECT_GT(found.CountNear(kActiveCaption, 0, after.left, after.top, after.right, after.top + 30), 20)
        << "the dialog stays in front, active";
    ExpectPaintClean(run);
}

// Session Properties: a number typed into RowCount and Enter twice, the
// first taking it into its row, the second closing the dialog as OK does;
// the window's next select then stops at that many rows.
TEST_F(DesktopQueryWindowTest, SessionPropertiesEnterAppliesATypedValue)
{
    const DesktopRun run = Run(Steps({kLogOn, {
                                                 "key alt+v Right",  // Session has no mnemonic: from View
                                                 "see window: ",
                                                 "key Down Down Down Down Return",
                                                 "see active: Connect Properties",
                                                 "click 730 462",  // RowCount's value
                                                 "key ctrl+a",
                                                 "type 5",
                                                 "key Return",
                                                 "shot typed.xwd",
                                                 "key Return",
                                                 "gone window: Connect Properties",
                                                 "click 640 300",
                                                 "type select * from [order details]",
                                                 "key F5",
                                                 "see query status: Query batch completed | Results Grid #1 of 1; 5 row(s); 5 col(s)",
                                                 "shot rows.xwd",
                                             }, kCloseUnsaved}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// Session Properties opened and Enter pressed at once: the dialog closes as
// OK does, the focus having started in the list, not on Reset.
TEST_F(DesktopQueryWindowTest, SessionPropertiesOpensWithTheFocusInItsList)
{
    const DesktopRun run = Run(Steps(kLogOn, {
                                                 "key alt+v Right",  // Session has no mnemonic: from View
                                                 "see window: ",
                                                 "key Down Down Down Down Return",
                                                 "see active: Connect Properties",
                                                 "shot opened.xwd",
                                                 "key Return",
                                                 "gone window: Connect Properties",
                                                 "close",
                                                 "end",
                                             }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("opened.xwd");
}

// Session Properties: a value's drop-down list opened, a choice made, the
// list gone without a hole where it was; OK applies the value, which the
// dialog shows when opened again.
TEST_F(DesktopQueryWindowTest, SessionPropertiesDropDownChoosesAValue)
{
    const std::vector<std::string> openProperties = {
        "key alt+v Right",  // Session has no mnemonic: from View
        "see window: ",
        "key Down Down Down Down Return",
        "see active: Connect Properties",
        "click 730 343",  // Nocount's value
    };
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, openProperties), {
                                                                               "see   False",
                                                                               "shot value.xwd",
                                                                               "click 833 345",  // its drop button
                                                                               "see focus: ComboBox",
                                                                               "shot dropped.xwd",
                                                                               "click 655 362",  // True
                                                                               "see   True",
                                                                               "shot chosen.xwd",
                                                                               "click 730 723",  // OK
                                                                               "gone window: Connect Properties",
                                                                           }),
                                     Steps(openProperties, {
                                                               "see   True",
                                                               "shot again.xwd",
                                                               "click 806 723",  // Cancel
                                                               "gone window: Connect Properties",
                                                               "close",
                                                               "end",
                                                           })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot value = DesktopShot::Read(folder / "value.xwd");
    const DesktopShot dropped = DesktopShot::Read(folder / "dropped.xwd");
    const DesktopShot chosen = DesktopShot::Read(folder / "chosen.xwd");
    ASSERT_EQ(1280, chosen.width);
    // The list hung below the value, over the next rows; once closed, those
    // rows are drawn again: no face-coloured hole.
    const DesktopArea list = ShownArea(dropped, value);
    ASSERT_FALSE(list.Empty());
    EXPECT_LT(chosen.CountNear(kFace, 0, list.left, list.top + 20, list.right, list.bottom),
              (list.right - list.left) * (list.bottom - list.top - 20) / 4)
        << "a hole where the list was";
    ExpectPaintClean(run);
}

// Letters typed for a price, still in the open cell when Disconnect All asks
// about the rows: Yes refuses them, naming the column and its type, reports
// no save and keeps the window; mended, the price is saved.
TEST_F(DesktopQueryWindowTest, APriceOfLettersIsRefusedAndNeverReportedSaved)
{
    const char* refused = "see   'abc' is not a valid value for UnitPrice (money).  Type a number, or press Esc in the "
                          "cell to take back what was typed.";
    const DesktopRun run = Run(Steps(kLogOn, {
        "hover 458 496",  // the Edit-Mode tab
        "click 458 496",
        "clip select * from dbo.Products",
        "key ctrl+v",
        "see text: select * from dbo.Products",
        "key F5",
        "see focus: TwDataGrid",
        "key Right Right",  // the first product's price
        "key F2",
        "type abc",
        "key alt+F4",
        "see   Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_1 - (New Query)\"?",
        "key Return",  // Yes
        refused,
        "shot refused.xwd",
        "key Return",
        "gone   'abc' is not a valid value for UnitPrice (money).  Type a number, or press Esc in the cell to take "
        "back what was typed.",
        "see connections: Total # of connections: 1",
        "save kept.txt",
        "shot kept.xwd",
        // The focus is back in the cell: mended there, the price is saved.
        "key BackSpace BackSpace BackSpace",
        "type 99",
        "key Return",
        "click 243 526",  // the grid's Save
        "see output in view: The changes were saved to the database.",
        "shot saved.xwd",
        "key ctrl+F4",  // saved: nothing to ask
        "see connections: Total # of connections: 0",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"refused.xwd", "kept.xwd", "saved.xwd"})
        ExpectOnScreen(name);
    EXPECT_FALSE(DesktopHasLine(DesktopFileText(folder / "kept.txt"),
                                "output in view: The changes were saved to the database."));
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
