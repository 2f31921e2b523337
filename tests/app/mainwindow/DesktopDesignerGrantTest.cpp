// Permissions and the description changed on the designer's pages of
// dbo.Customers in the real program on an X desktop, saved, and found in the
// catalogue asked in the query window.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDesignerGrantTest : public DesktopHarnessTest {};

TEST_F(DesktopDesignerGrantTest, AGrantClickedIsSavedFromTheToolbar)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "click 540 132",  // Permissions
        "shot page.xwd",
        "click 320 211",  // guest's SELECT: ticked, granted
        "click 620 228",  // public's DELETE: ticked,
        "click 620 228",  // then crossed, denied
        "shot ticked.xwd",
        "click 276 154",  // Save changes
        "see   Apply these changes to dbo.Customers?",
        "key y",
        "gone   Apply these changes to dbo.Customers?",
        "see   The changes to dbo.Customers were saved.",
        "key Return",
        "gone   The changes to dbo.Customers were saved.",
        "shot saved.xwd",
        "click 340 105",  // the query window's tab
        "see document in front: (embedded) - Untitled_1 - (New Query)",
        "click 640 300",
        "type select user_name(uid), action, protecttype from sysprotects "
        "where id = object_id('dbo.Customers') order by 1",
        "key F5",
        "see grid: guest | 193 | 205",
        "see grid: public | 196 | 206",
        "shot catalogue.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select user_nam...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

// The table's description typed on the Properties page and saved by
// File/Save's key; the catalogue then holds the words typed.
TEST_F(DesktopDesignerGrantTest, ADescriptionTypedIsSaved)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kDesignCustomers), {
        "see document in front: Table Designer - dbo.Customers",
        "click 721 132",  // Properties
        "click 400 200",  // the description
        "key ctrl+End",
        "type  Kept.",
        "shot typed.xwd",
        "key ctrl+s",
        "see   Apply these changes to dbo.Customers?",
        "key y",
        "gone   Apply these changes to dbo.Customers?",
        "see   The changes to dbo.Customers were saved.",
        "key Return",
        "gone   The changes to dbo.Customers were saved.",
        "shot saved.xwd",
        "click 340 105",  // the query window's tab
        "see document in front: (embedded) - Untitled_1 - (New Query)",
        "click 640 300",
        "type select cast(value as varchar(100)) from ::fn_listextendedproperty('MS_Description', "
        "'user', 'dbo', 'table', 'Customers', NULL, NULL)",
        "key F5",
        "see grid: Customers who place orders. Kept.",
        "shot catalogue.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select cast(val...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
