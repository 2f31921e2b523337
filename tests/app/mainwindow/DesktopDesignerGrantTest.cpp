// Permissions and the description changed on the designer's pages of
// dbo.Customers in the real program on an X desktop, saved, and found in the
// catalogue asked in the query window.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDesignerGrantTest : public DesktopHarnessTest {};

// Back in the first query window, still empty, the catalogue asked.
std::vector<std::string> AskInTheQueryWindowAndEnd(const std::string& query, const std::vector<std::string>& rows,
                                                   const std::string& titled)
{
    return tw::desktoptest::AskTheCatalogueAndEnd("340 105", "(embedded) - Untitled_1 - (New Query)", query, rows, titled);
}

TEST_F(DesktopDesignerGrantTest, AGrantClickedIsSavedFromTheToolbar)
{
    std::vector<std::string> steps = Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "click 540 132",  // Permissions
        "shot page.xwd",
        "click 320 211",  // guest's SELECT: ticked, granted
        "click 620 228",  // public's DELETE: ticked,
        "click 620 228",  // then crossed, denied
        "shot ticked.xwd",
        "click 276 154",  // Save changes
    });
    steps = Steps(Steps(steps, SaveAnsweredYes("dbo.Customers")), {"shot saved.xwd"});
    const DesktopRun run = Run(Steps(steps, AskInTheQueryWindowAndEnd("select user_name(uid), action, protecttype "
                                                                      "from sysprotects where id = "
                                                                      "object_id('dbo.Customers') order by 1",
                                                                      {"guest | 193 | 205", "public | 196 | 206"},
                                                                      "select user_nam...")));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

// The table's description typed on the Properties page and saved by
// File/Save's key; the catalogue then holds the words typed.
TEST_F(DesktopDesignerGrantTest, ADescriptionTypedIsSaved)
{
    std::vector<std::string> steps = Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "click 721 132",  // Properties
        "click 400 200",  // the description
        "key ctrl+End",
        "type  Kept.",
        "shot typed.xwd",
        "key ctrl+s",
    });
    steps = Steps(Steps(steps, SaveAnsweredYes("dbo.Customers")), {"shot saved.xwd"});
    const DesktopRun run = Run(Steps(steps, AskInTheQueryWindowAndEnd("select cast(value as varchar(100)) from "
                                                                      "::fn_listextendedproperty('MS_Description', "
                                                                      "'user', 'dbo', 'table', 'Customers', NULL, NULL)",
                                                                      {"Customers who place orders. Kept."},
                                                                      "select cast(val...")));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

// A column's description typed into the Columns page's Description box (the
// first column's, shown when the designer opens), saved by File/Save's key;
// the program started again shows it in the designer opened again.
TEST_F(DesktopDesignerGrantTest, AColumnsDescriptionTypedIsSavedAndShownAfterARestart)
{
    std::vector<std::string> steps = Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "click 371 559",  // CustomerID's description
        "see focus: Edit",
        "type Row key",
        "see text: Row key",
        "shot typed.xwd",
        "key ctrl+s",
    });
    steps = Steps(Steps(steps, SaveAnsweredYes("dbo.Customers")), {"shot saved.xwd", "close", "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // Started again on the same home.
    for (const char* name : {"steps.txt", "exit.txt", "texts.txt", "display.txt", "paint.txt"})
        fs::remove(folder / name);
    const DesktopRun again = Run(Steps(Steps(kLogOnAgain, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "click 371 559",  // CustomerID's description, as the server keeps it
        "see focus: Edit",
        "see text: Row key",
        "shot reopened.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    for (const char* shot : {"typed.xwd", "saved.xwd", "reopened.xwd"})
        ExpectOnScreen(shot);
}

// guest chosen on the Permissions page, its SELECT on one column of
// dbo.Customers ticked below and saved from the toolbar; the catalogue then
// has the grant on that column alone.
TEST_F(DesktopDesignerGrantTest, AColumnsGrantClickedIsSavedFromTheToolbar)
{
    std::vector<std::string> steps = Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "click 540 132",  // Permissions
        "click 240 211",  // guest: its columns show below
        "click 320 614",  // City's SELECT: ticked, granted
        "shot columns.xwd",
        "click 276 154",  // Save changes
    });
    steps = Steps(Steps(steps, SaveAnsweredYes("dbo.Customers")), {"shot saved.xwd"});
    const DesktopRun run = Run(Steps(
        steps, AskInTheQueryWindowAndEnd("select user_name(p.uid) + ' ' + c.name from sysprotects p join syscolumns c "
                                         "on c.id = p.id where p.id = object_id('dbo.Customers') and convert(int, "
                                         "substring(p.columns, 1, 1)) & 1 = 0 and convert(int, substring(p.columns, "
                                         "c.colid / 8 + 1, 1)) & power(2, c.colid % 8) <> 0",
                                         {"guest City"}, "select user_nam...")));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
