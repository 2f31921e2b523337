// The table designer keeps what its user typed, in the real program on an X
// desktop: numbers typed into the property boxes and saved straight from the
// toolbar, the focus still in the box, reach the table; a number that cannot
// be saved is refused with its reason; closing with edits asks first.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDesignerEditsTest : public DesktopHarnessTest {
protected:
    // The steps, then Ctrl+S answered Yes and the catalogue asked in the query
    // window (titled by the query's start): its grid shows the row, and the
    // page's shot and the catalogue's are drawn on the screen.
    void SaveWithCtrlSAndAsk(std::vector<std::string> steps, const char* shot, const std::string& query,
                             const std::string& row, const std::string& titled)
    {
        steps.push_back("key ctrl+s");
        steps = Steps(steps, SaveAnsweredYes("dbo.AaTyped"));
        steps = Steps(steps, AskTheCatalogueAndEnd("366 105", "(embedded) - Untitled_1 - (create table db...)", query,
                                                   {row}, titled));
        const DesktopRun run = Run(steps);
        ASSERT_EQ("0\n", run.exit) << Report(run);
        for (const char* name : {shot, "catalogue.xwd"})
            ExpectOnScreen(name);
    }
};

// A table of its own, made in the query window, then the designer on it
// from the object tree (it is the first user table there).
const std::vector<std::string> kDesignTyped =
    DesignOwnTable("create table dbo.AaTyped (id int not null, amount decimal(9,2) null)", "dbo.AaTyped");

// The Precision (or another) box clicked, its old text rubbed out, the new
// typed: the box holds it before anything else is done.
std::vector<std::string> TypeInto(int x, int y, const std::string& text)
{
    return {"click " + std::to_string(x) + " " + std::to_string(y), "key End BackSpace BackSpace BackSpace",
            "type " + text, "see text: " + text};
}

// Save on the toolbar, the focus still in the box: the question, Yes, the word.
const std::vector<std::string> kSaveFromTheToolbar = Steps({"click 276 154"}, SaveAnsweredYes("dbo.AaTyped"));

// Back in the query window that made the table, the catalogue asked.
std::vector<std::string> AskTheCatalogueAndEnd(const std::string& query, const std::vector<std::string>& rows,
                                               const std::string& titled)
{
    return tw::desktoptest::AskTheCatalogueAndEnd("366 105", "(embedded) - Untitled_1 - (create table db...)", query,
                                                  rows, titled);
}

// The program closed from the desktop, the query window that made the table let go unsaved.
const std::vector<std::string> kCloseDroppingTheQuery = {
    "close", "see   Save changes to (embedded) - Untitled_1 - (create table db...)?", "key n", "end"};

constexpr const char* kPrecisionRefused = "Column 'amount': the Precision of a decimal must be a number from 1 to 38.";

// A new decimal with Precision 9; the existing column's Precision 12; 39
// refused: each saved from the toolbar, then the catalogue asked in the
// query window. The Precision box is clicked at once after the row, before
// the program has shown that row's boxes: the click counts as the box is
// when the program takes it.
TEST_F(DesktopDesignerEditsTest, NumbersTypedAreWhatSaveMakes)
{
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    // A new decimal column, its Precision typed.
    steps = Steps(steps, {"click 230 154", "click 313 228", "type extra", "key Tab", "type decimal", "key Return",
                          "see focus: TwDataGrid"});
    steps = Steps(Steps(steps, TypeInto(371, 585, "9")), {"shot precision.xwd"});
    steps = Steps(steps, kSaveFromTheToolbar);
    // The existing column's Precision.
    steps = Steps(Steps(steps, {"click 300 211"}), TypeInto(371, 585, "12"));
    steps = Steps(steps, kSaveFromTheToolbar);
    // A Precision that cannot be saved.
    steps = Steps(Steps(steps, {"click 300 211"}), TypeInto(371, 585, "39"));
    steps = Steps(steps, {"click 276 154", std::string("see   ") + kPrecisionRefused, "shot refused.xwd", "key Return",
                          std::string("gone   ") + kPrecisionRefused, "see focus: Edit"});
    steps = Steps(Steps(steps, TypeInto(371, 585, "12")), {"key Tab"});
    steps = Steps(steps, AskTheCatalogueAndEnd("select c.name, c.xprec, c.xscale from syscolumns c where c.id = "
                                         "object_id('dbo.AaTyped') and c.name in ('amount', 'extra') order by c.name",
                                         {"amount | 12 | 2", "extra | 9 | 0"}, "select c.name, ..."));
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"precision.xwd", "refused.xwd", "catalogue.xwd"}) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width) << name;
    }
}

// A new int column made an identity not for replication from the Identity
// list, its Seed and Increment typed and saved straight from the toolbar,
// the focus still in the Increment box: the SQL Text page's script and the
// catalogue have what was typed and chosen.
TEST_F(DesktopDesignerEditsTest, IdentityTypedAndChosenIsWhatSaveMakes)
{
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    steps = Steps(steps, {"click 230 154", "click 313 228", "type counter", "key Tab", "type int", "key Return",
                          "see focus: TwDataGrid"});
    // The Identity list dropped and its last entry taken.
    steps = Steps(steps, {"click 376 639", "see window: ", "click 366 683", "gone window: "});
    steps = Steps(Steps(steps, TypeInto(371, 666, "100")), TypeInto(385, 690, "5"));
    steps = Steps(steps, {"shot identity.xwd"});
    steps = Steps(steps, kSaveFromTheToolbar);
    const std::string notice = "  This page shows the table's script and the changes not saved yet.";
    steps = Steps(steps, {"click 782 132", "see " + notice, "key Return", "gone " + notice, "click 700 400",
                          "see text: \t[counter] [int] IDENTITY (100, 5) NOT FOR REPLICATION NOT NULL",
                          "shot sqltext.xwd"});
    steps = Steps(steps, AskTheCatalogueAndEnd("select ident_seed('dbo.AaTyped'), ident_incr('dbo.AaTyped'), "
                                         "columnproperty(object_id('dbo.AaTyped'), 'counter', 'IsIdNotForRepl')",
                                         {"100 | 5 | 1"}, "select ident_se..."));
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"identity.xwd", "sqltext.xwd", "catalogue.xwd"})
        ExpectOnScreen(name);
}

// A new int column made an identity from the Identity list: its Not Null box
// is ticked at once, as Save makes it, and the catalogue has it NOT NULL.
TEST_F(DesktopDesignerEditsTest, ANewIdentityColumnShowsNotNull)
{
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    steps = Steps(steps, {"click 230 154", "click 313 228", "type counter", "key Tab", "type int", "key Return",
                          "see focus: TwDataGrid"});
    // The Identity list dropped and "Yes" taken.
    steps = Steps(steps, {"click 376 639", "see window: ", "click 366 667", "gone window: ", "shot notnull.xwd"});
    steps = Steps(steps, kSaveFromTheToolbar);
    steps = Steps(steps, AskTheCatalogueAndEnd("select c.name, c.isnullable from syscolumns c where c.id = "
                                               "object_id('dbo.AaTyped') and c.name = 'counter'",
                                               {"counter | 0"}, "select c.name, ..."));
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"notnull.xwd", "catalogue.xwd"})
        ExpectOnScreen(name);
}

// A new row given the name of another column, then Save on the toolbar: the
// refusal names it, and the property boxes below are the refused row's (it
// is not stored: nothing to edit), not the decimal's shown before.
TEST_F(DesktopDesignerEditsTest, ARowRefusedForItsNameShowsItsOwnBoxes)
{
    constexpr const char* kRefused = "Column 'id' has existed.";
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    steps = Steps(steps, {"click 300 211", "shot decimal.xwd", "click 230 154", "click 313 228", "type id",
                          "key Return", "click 276 154", std::string("see   ") + kRefused, "key Return",
                          std::string("gone   ") + kRefused, "shot refused.xwd"});
    steps = Steps(steps, {"close", "see   Save changes to Table Designer - dbo.AaTyped?", "key n",
                          "see   Save changes to (embedded) - Untitled_1 - (create table db...)?", "key n", "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"decimal.xwd", "refused.xwd"})
        ExpectOnScreen(name);
}

// A trigger added on its page, its body typed at once after the heading Add
// proposes, then a click into the script box and Ctrl+S: the question comes
// from there too, and the catalogue holds the body after the heading.
TEST_F(DesktopDesignerEditsTest, ATriggerTypedAndSavedWithCtrlSFromItsBox)
{
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    steps = Steps(steps, {"click 606 132", "click 230 154", "see window: New trigger", "key Return",
                          "gone window: New trigger", "see focus: Edit", "type select 5", "click 900 700",
                          "see focus: Edit", "shot trigger.xwd"});
    SaveWithCtrlSAndAsk(steps, "trigger.xwd",
                        "select o.name, case when c.text like '%AS%select 5' then 'after AS' else c.text end "
                        "from sysobjects o join syscomments c on c.id = o.id where o.name = 'TR_AaTyped'",
                        "TR_AaTyped | after AS", "select o.name, ...");
}

// A new varchar without its Length, Ctrl+S on the SQL Text page: the refusal
// names the column, then the Columns page is in front with that row's Length
// cell taking what the user types; the next Ctrl+S saves it.
TEST_F(DesktopDesignerEditsTest, ALengthRefusedOnAnotherPageIsMendedInItsCell)
{
    constexpr const char* kRefused = "Column 'extra': the Length of a varchar must be a number from 1 to 8000.";
    constexpr const char* kNotice = "This page shows the table's script and the changes not saved yet.";
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    steps = Steps(steps, {"click 230 154", "click 313 228", "type extra", "key Tab", "type varchar", "key Return",
                          "see focus: TwDataGrid", "click 783 132", std::string("see   ") + kNotice, "key Return",
                          std::string("gone   ") + kNotice, "key ctrl+s", std::string("see   ") + kRefused,
                          "key Return", std::string("gone   ") + kRefused, "see focus: TwDataGrid",
                          "shot refused.xwd", "type 25", "key Return"});
    SaveWithCtrlSAndAsk(steps, "refused.xwd",
                        "select c.name, c.length from syscolumns c where c.id = object_id('dbo.AaTyped') and "
                        "c.name = 'extra'",
                        "extra | 25", "select c.name, ...");
}

// The Not Null box of a column ticked with the mouse, the row not left, then
// the SQL Text tab: the page shows the change Save makes, and Save makes it.
TEST_F(DesktopDesignerEditsTest, ANotNullTickedInTheGridIsOnTheSqlTextPage)
{
    constexpr const char* kNotice = "This page shows the table's script and the changes not saved yet.";
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    steps = Steps(steps, {"click 287 211", "click 550 211", "click 783 132", std::string("see   ") + kNotice,
                          "key Return", std::string("gone   ") + kNotice, "click 700 400",
                          "see text: Alter table dbo.AaTyped alter column amount decimal(9,2) not null;",
                          "shot sqltext.xwd"});
    SaveWithCtrlSAndAsk(steps, "sqltext.xwd",
                        "select c.name, c.isnullable from syscolumns c where c.id = object_id('dbo.AaTyped') and "
                        "c.name = 'amount'",
                        "amount | 0", "select c.name, ...");
}

// Large Icons switched on with a designer open: its toolbar band grows to
// hold the large buttons whole, above the grid, and its Add and Save buttons
// take clicks where they are drawn.
TEST_F(DesktopDesignerEditsTest, LargeIconsKeepTheDesignersToolbarWhole)
{
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    steps = Steps(Steps(steps, {"shot small.xwd"}), kToggleLargeIcons);
    steps = Steps(steps, {
        "shot large.xwd",
        // The large Add and Save, where the grown band shows them.
        "click 242 208",
        "click 313 291",
        "type grown",
        "key Tab",
        "type int",
        "key Return",
        "see focus: TwDataGrid",
        "click 330 208",
        "see   Apply these changes to dbo.AaTyped?",
        "key y",
        "see   The changes to dbo.AaTyped were saved.",
        "key Return",
        "gone   The changes to dbo.AaTyped were saved.",
    });
    const DesktopRun run = Run(Steps(steps, kCloseDroppingTheQuery));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"small.xwd", "large.xwd"})
        ExpectOnScreen(name);
}

// A column a check and a foreign key hold, renamed and given a new type, and
// another a foreign key holds made Not Null: the SQL Text page shows the
// check made again naming the column's new name and the key made again,
// Ctrl+S saves it all, and the catalogue has both under their own names.
TEST_F(DesktopDesignerEditsTest, ColumnsHeldByACheckAndAForeignKeyAreSaved)
{
    constexpr const char* kNotice = "This page shows the table's script and the changes not saved yet.";
    std::vector<std::string> steps = Steps(
        kLogOn, DesignOwnTable("create table dbo.AaHeld (id int not null, qty int null constraint CK_AaHeld_qty "
                               "check ([qty] >= 0), cust int null constraint FK_AaHeld_cust references "
                               "dbo.Customers (CustomerID))",
                               "dbo.AaHeld"));
    steps = Steps(steps, {"click 313 211", "type onHand", "key Tab", "type bigint", "key Return",
                          "click 550 228", "shot edited.xwd", "click 783 132", std::string("see   ") + kNotice,
                          "key Return", std::string("gone   ") + kNotice, "click 700 400",
                          "see text: EXEC sp_rename 'dbo.AaHeld.qty', 'onHand', 'COLUMN';",
                          "see text: Alter table dbo.AaHeld add constraint CK_AaHeld_qty check ([onHand] >= 0);",
                          "see text: Alter table dbo.AaHeld add constraint FK_AaHeld_cust foreign key (cust) "
                          "references dbo.Customers (CustomerID);",
                          "shot sqltext.xwd", "key ctrl+s"});
    steps = Steps(steps, SaveAnsweredYes("dbo.AaHeld"));
    steps = Steps(steps, AskTheCatalogueAndEnd("select o.name, coalesce(m.text, col_name(o.parent_obj, 3)) from "
                                               "sysobjects o left join syscomments m on m.id = o.id where "
                                               "o.parent_obj = object_id('dbo.AaHeld') order by o.name",
                                               {"CK_AaHeld_qty | ([onHand] >= 0)", "FK_AaHeld_cust | cust"},
                                               "select o.name, ..."));
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"edited.xwd", "sqltext.xwd", "catalogue.xwd"})
        ExpectOnScreen(name);
}

// A foreign key's column given another type than the column it refers to:
// Save is refused with the server's reason in a box drawn whole (its two
// errors, on two lines), and the table keeps its column as it was.
TEST_F(DesktopDesignerEditsTest, AKeysColumnOfAnotherTypeThanItsParentIsRefusedWithTheReason)
{
    const std::string reason = "Column 'Customers.CustomerID' is not the same data type as referencing column "
                               "'AaKeyType.cust' in foreign key 'FK_AaKeyType_cust'. Could not create constraint or "
                               "index. See previous errors.";
    std::vector<std::string> steps = Steps(
        kLogOn, DesignOwnTable("create table dbo.AaKeyType (id int not null, cust int null constraint "
                               "FK_AaKeyType_cust references dbo.Customers (CustomerID))",
                               "dbo.AaKeyType"));
    steps = Steps(steps, {"click 313 211", "key Tab", "type bigint", "key Return", "key ctrl+s",
                          "see   Apply these changes to dbo.AaKeyType?", "key y",
                          "gone   Apply these changes to dbo.AaKeyType?", "see   " + reason, "shot refused.xwd",
                          "key Return", "gone   " + reason, "click 366 105",
                          "see document in front: (embedded) - Untitled_1 - (create table db...)", "click 640 300",
                          "key ctrl+a"});
    steps = Steps(steps, PastedText("select c.name, t.name from syscolumns c join systypes t on t.xusertype = "
                                    "c.xusertype where c.id = object_id('dbo.AaKeyType') order by c.colid"));
    steps = Steps(steps, {"key F5", "see grid: cust | int", "shot catalogue.xwd", "close",
                          "see   Save changes to (embedded) - Untitled_1 - (select c.name, ...)?", "key n",
                          "see   Save changes to Table Designer - dbo.AaKeyType?", "key n", "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"refused.xwd", "catalogue.xwd"})
        ExpectOnScreen(name);
}

// A column a check names, renamed in the grid and saved: the Check
// Constraints page shows the check naming the new name, and the catalogue
// keeps the check's text so.
TEST_F(DesktopDesignerEditsTest, ACheckNamesARenamedColumnByItsNewName)
{
    std::vector<std::string> steps = Steps(
        kLogOn, DesignOwnTable("create table dbo.AaRenamed (id int not null, qty int null constraint "
                               "CK_AaRenamed_qty check (qty >= 0))",
                               "dbo.AaRenamed"));
    steps = Steps(steps, {"click 313 211", "type onHand", "key Return", "key ctrl+s"});
    steps = Steps(steps, SaveAnsweredYes("dbo.AaRenamed"));
    steps = Steps(steps, {"click 376 132", "click 700 650", "see text: (onHand >= 0)", "shot checks.xwd"});
    steps = Steps(steps, AskTheCatalogueAndEnd("select o.name, m.text from sysobjects o join syscomments m on m.id = "
                                               "o.id where o.parent_obj = object_id('dbo.AaRenamed')",
                                               {"CK_AaRenamed_qty | (onHand >= 0)"}, "select o.name, ..."));
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"checks.xwd", "catalogue.xwd"})
        ExpectOnScreen(name);
}

// Columns given another type in their Data Type cells: the Length cells
// show the new types' lengths at once (a varchar 50, an int 4), the SQL Text
// page scripts what the grid shows, and Ctrl+S makes the columns so.
TEST_F(DesktopDesignerEditsTest, ATypeChangedInTheGridShowsItsLengthAndSavesIt)
{
    constexpr const char* kNotice = "This page shows the table's script and the changes not saved yet.";
    std::vector<std::string> steps = Steps(
        kLogOn, DesignOwnTable("create table dbo.AaRetype (id int not null, n int null, v varchar(20) null)",
                               "dbo.AaRetype"));
    steps = Steps(steps, {"click 313 211", "key Tab", "type varchar", "key Return", "click 313 228", "key Tab",
                          "type int", "key Return", "click 300 194", "shot retyped.xwd", "click 783 132",
                          std::string("see   ") + kNotice, "key Return", std::string("gone   ") + kNotice,
                          "click 700 400", "see text: Alter table dbo.AaRetype alter column n varchar(50) null;",
                          "see text: Alter table dbo.AaRetype alter column v int null;", "shot sqltext.xwd",
                          "key ctrl+s"});
    steps = Steps(steps, SaveAnsweredYes("dbo.AaRetype"));
    steps = Steps(steps, AskTheCatalogueAndEnd("select c.name, t.name, c.length, c.isnullable from syscolumns c join "
                                               "systypes t on "
                                               "t.xusertype = c.xusertype where c.id = object_id('dbo.AaRetype') "
                                               "order by c.colid",
                                               {"id | int | 4 | 0", "n | varchar | 50 | 1", "v | int | 4 | 1"},
                                               "select c.name, ..."));
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"retyped.xwd", "sqltext.xwd", "catalogue.xwd"})
        ExpectOnScreen(name);
}

// Closing the designer with an edit not saved, by each road: Ctrl+F4 and
// Cancel keep the window and the edit; the tab's close box and No drop it;
// the program's close and Yes save it before the program ends.
TEST_F(DesktopDesignerEditsTest, ClosingWithEditsAsksByEachRoad)
{
    const std::string question = "Save changes to Table Designer - dbo.AaTyped?";
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    steps = Steps(steps, {
        "click 287 211",  // amount
        "click 253 154",  // Delete
        "key ctrl+F4",
        "see   " + question,
        "shot asked.xwd",
        "key Escape",
        "gone   " + question,
        "see document in front: Table Designer - dbo.AaTyped",
        "click 1151 104",  // the tab strip's close box
        "see   " + question,
        "key n",
        "gone   " + question,
        "gone document in front: Table Designer - dbo.AaTyped",
        "rclickrow TarnSample > User Table > dbo.AaTyped",
        "shot popup2.xwd",
        "clickmenu 47 65",  // Design again: amount is still there
        "see document in front: Table Designer - dbo.AaTyped",
        "click 287 211",
        "click 253 154",  // Delete
        "close",
        "see   " + question,
        "key y",
        "see   Save changes to (embedded) - Untitled_1 - (create table db...)?",
        "key n",
        "end",
    });
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "asked.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_GT(shot.Count(kActiveCaption), 500) << "the question is on the X screen";
}

// A new row named and deleted at once, the name still in its cell: nothing is
// left to save, so Ctrl+F4 closes the designer without a question.
TEST_F(DesktopDesignerEditsTest, ARowNamedAndDeletedLeavesNothingToSave)
{
    std::vector<std::string> steps = Steps(kLogOn, kDesignTyped);
    steps = Steps(steps, {
        "click 230 154",  // Add
        "click 313 228",
        "type extra",
        "key Tab",
        "click 253 154",  // Delete
        "shot deleted.xwd",
        "key ctrl+F4",
        "gone document in front: Table Designer - dbo.AaTyped",
    });
    const DesktopRun run = Run(Steps(steps, kCloseDroppingTheQuery));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("deleted.xwd");
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// Not Null ticked on dbo.Orders' ShippedDate, which holds NULLs, and saved:
// the refusal names the column and dbo.Orders as SQL Server does, never the
// server's work table; the same change typed in the query window is refused
// in the same words, and the column still allows NULLs.
TEST_F(DesktopDesignerEditsTest, NotNullOverNullsIsRefusedNamingTheUsersTable)
{
    const std::string reason = "Cannot insert the value NULL into column 'ShippedDate', table "
                               "'TarnSample.dbo.Orders'; column does not allow nulls. UPDATE fails.";
    std::vector<std::string> steps = Steps(kLogOn, {
        "clickrow TarnSample",  // in the object tree
        "key Right",
        "key Down Right",  // its User Table folder, open
        "key Down",
        "rclickrow TarnSample > User Table > dbo.Orders",
        "shot popup.xwd",
        "clickmenu 47 65",  // Design
        "see document in front: Table Designer - dbo.Orders",
        "click 287 245",  // ShippedDate's row
        "click 550 245",  // its Not Null box
        "key ctrl+s",
        "see   Apply these changes to dbo.Orders?",
        "key y",
        "gone   Apply these changes to dbo.Orders?",
        "see   " + reason,
        "shot refused.xwd",
        "key Return",
        "gone   " + reason,
        "click 366 105",  // the query window's tab
        "see document in front: (embedded) - Untitled_1 - (New Query)",
        "click 640 300",
    });
    steps = Steps(Steps(steps, PastedText("alter table dbo.Orders alter column ShippedDate datetime not null")),
                  {"key F5", "see output above: " + reason, "see output in view: The statement has been terminated.",
                   "key ctrl+a"});
    steps = Steps(steps, PastedText("select isnullable from syscolumns where id = object_id('dbo.Orders') and name = "
                                    "'ShippedDate'"));
    steps = Steps(steps, {
        "key F5",
        "see grid: 1",
        "shot typed.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select isnullab...)?",
        "key n",
        "see   Save changes to Table Designer - dbo.Orders?",
        "key n",
        "end",
    });
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(run.texts.find("tw_rebuild"), std::string::npos);
    for (const char* name : {"refused.xwd", "typed.xwd"})
        ExpectOnScreen(name);
}

// Primary ticked on a column whose rows repeat a value, and saved: the box
// names the table, the key and the value, with the server's second line, all
// drawn whole; the table is left without a key.
TEST_F(DesktopDesignerEditsTest, APrimaryKeyOverRepeatedValuesIsRefusedNamingTheValue)
{
    const std::string reason = "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for "
                               "the object name 'dbo.AaDup' and the index name 'PK_AaDup'. The duplicate key value "
                               "is (7). Could not create constraint or index. See previous errors.";
    std::vector<std::string> steps = Steps(
        kLogOn, DesignOwnTable("create table dbo.AaDup (id int not null, note varchar(10) null) insert into "
                               "dbo.AaDup values (7, 'a') insert into dbo.AaDup values (7, 'b')",
                               "dbo.AaDup"));
    steps = Steps(steps, {"click 221 194", "key ctrl+s", "see   Apply these changes to dbo.AaDup?", "key y",
                          "gone   Apply these changes to dbo.AaDup?", "see   " + reason, "shot refused.xwd",
                          "key Return", "gone   " + reason});
    steps = Steps(steps, AskTheCatalogueAndEnd("select count(*) from sysobjects where parent_obj = "
                                               "object_id('dbo.AaDup')",
                                               {"0"}, "select count(*)..."));
    steps.insert(steps.end() - 1, {"see   Save changes to Table Designer - dbo.AaDup?", "key n"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"refused.xwd", "catalogue.xwd"})
        ExpectOnScreen(name);
}

}  // namespace
}  // namespace tw::desktoptest
