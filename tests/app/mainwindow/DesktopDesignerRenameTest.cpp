// A table renamed on the designer's Properties page in the real program on an
// X desktop, saved from the toolbar: the designer's title follows the new
// name, and the catalogue asked in the query window has the table under it.
// The Foreign Keys page then offers the table under its new name: a key from
// the table to itself saves.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDesignerRenameTest : public DesktopHarnessTest {};

TEST_F(DesktopDesignerRenameTest, ATableRenamedOnThePropertiesPageIsSavedFromTheToolbar)
{
    std::vector<std::string> steps =
        Steps(kLogOn, DesignOwnTable("create table dbo.AaNamed (id int not null primary key, up int null)",
                                     "dbo.AaNamed"));
    steps = Steps(steps, {
        "click 721 132",  // Properties
        "click 400 160",  // the table's name
        "see text: AaNamed",
        "key End BackSpace BackSpace BackSpace BackSpace BackSpace",
        "type Renamed",
        "see text: AaRenamed",
        "shot typed.xwd",
        "click 296 132",  // Columns
        "click 276 154",  // Save changes on its toolbar
        "see   Apply these changes to dbo.AaNamed?",
        "key y",
        "gone   Apply these changes to dbo.AaNamed?",
        "see   The changes to dbo.AaRenamed were saved.",
        "key Return",
        "gone   The changes to dbo.AaRenamed were saved.",
        "see document in front: Table Designer - dbo.AaRenamed",
        "shot saved.xwd",
        "click 467 132",  // Foreign Keys
        "click 230 154",  // Add
        "see active: New foreign key",
        "key Return",
        "gone active: New foreign key",
        "click 440 393",  // the parent table's list opened
        "key Home",       // the table itself, first
        "shot parents.xwd",
        "key Return",
        "click 264 442",  // the pair's Foreign Key Column cell
        "type up",
        "key Return",
        "click 276 154",  // Save changes
    });
    steps = Steps(steps, SaveAnsweredYes("dbo.AaRenamed"));
    steps = Steps(steps, tw::desktoptest::AskTheCatalogueAndEnd(
                             "366 105", "(embedded) - Untitled_1 - (create table db...)",
                             "select user_name(o.uid) + '.' + o.name, object_name(f.rkeyid) from sysobjects o "
                             "left join sysforeignkeys f on f.fkeyid = o.id where o.name in ('AaNamed', 'AaRenamed')",
                             {"dbo.AaRenamed | AaRenamed"}, "select user_nam..."));
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"saved.xwd", "parents.xwd"})
        ExpectOnScreen(name);
}

// A table renamed to a name with an apostrophe and saved; then an identity
// column added, which makes the table anew: saved as well, and the catalogue
// has the column under the new name.
TEST_F(DesktopDesignerRenameTest, ATableRenamedWithAnApostropheTakesAnIdentityColumn)
{
    std::vector<std::string> steps =
        Steps(kLogOn, DesignOwnTable("create table dbo.AaQuote (id int not null, up int null)", "dbo.AaQuote"));
    steps = Steps(steps, {
        "click 721 132",  // Properties
        "click 400 160",  // the table's name
        "see text: AaQuote",
        "key End BackSpace BackSpace BackSpace BackSpace BackSpace",
        "type T'1",
        "see text: AaT'1",
        "click 296 132",  // Columns
        "click 276 154",  // Save changes on its toolbar
        "see   Apply these changes to dbo.AaQuote?",
        "key y",
        "gone   Apply these changes to dbo.AaQuote?",
        "see   The changes to dbo.AaT'1 were saved.",
        "key Return",
        "gone   The changes to dbo.AaT'1 were saved.",
        "see document in front: Table Designer - dbo.AaT'1",
        // A new int column, its Identity list dropped and "Yes" taken.
        "click 230 154",
        "click 313 228",
        "type counter",
        "key Tab",
        "type int",
        "key Return",
        "see focus: TwDataGrid",
        "click 376 639",
        "see window: ",
        "click 366 667",
        "gone window: ",
        "shot identity.xwd",
        "click 276 154",  // Save changes
    });
    steps = Steps(steps, SaveAnsweredYes("dbo.AaT'1"));
    steps = Steps(steps, {"shot saved.xwd"});
    steps = Steps(steps, tw::desktoptest::AskTheCatalogueAndEnd(
                             "366 105", "(embedded) - Untitled_1 - (create table db...)",
                             "select c.name, columnproperty(c.id, c.name, 'IsIdentity') from syscolumns c "
                             "where c.id = object_id('dbo.[AaT''1]') order by c.colid",
                             {"id | 0", "up | 0", "counter | 1"}, "select c.name, ..."));
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("embedded server could not")) << Report(run);
    for (const char* name : {"identity.xwd", "saved.xwd", "catalogue.xwd"})
        ExpectOnScreen(name);
}

}  // namespace
}  // namespace tw::desktoptest
