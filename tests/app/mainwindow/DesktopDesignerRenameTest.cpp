// A table renamed on the designer's Properties page in the real program on an
// X desktop, saved from the toolbar: the designer's title follows the new
// name, and the catalogue asked in the query window has the table under it.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDesignerRenameTest : public DesktopHarnessTest {};

TEST_F(DesktopDesignerRenameTest, ATableRenamedOnThePropertiesPageIsSavedFromTheToolbar)
{
    std::vector<std::string> steps =
        Steps(kLogOn, DesignOwnTable("create table dbo.AaNamed (id int not null)", "dbo.AaNamed"));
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
    });
    steps = Steps(steps, tw::desktoptest::AskTheCatalogueAndEnd("366 105", "(embedded) - Untitled_1 - (create table db...)",
                                               "select user_name(uid) + '.' + name from sysobjects where name in "
                                               "('AaNamed', 'AaRenamed')",
                                               {"dbo.AaRenamed"}, "select user_nam..."));
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
