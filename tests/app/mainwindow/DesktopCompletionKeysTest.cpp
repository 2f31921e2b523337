// The completion list of the Batch editor on the X desktop: Home, End and the
// page keys look through the list without choosing an entry, so Tab takes
// the entry the typing reached, or types a tab when none begins with the
// word; after an owner the list offers objects and none of a table's
// constraints.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopCompletionKeysTest : public DesktopHarnessTest {};

TEST_F(DesktopCompletionKeysTest, HomeAndEndInTheListLeaveTabToTheTypedEntry)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select * from dbo.prod",
        "see focus: ListBox",
        "key Home",
        "key Page_Down",
        "key Home",
        "shot home.xwd",
        "key Tab",
        "gone focus: ListBox",
        "see text: select * from dbo.Products",
        "key Return",
        "type select * from dbo.zq",
        "see focus: ListBox",
        "key End",
        "shot end.xwd",
        "key Tab",
        "gone focus: ListBox",
        "see text: select * from dbo.zq\t",
        "shot typed.xwd",
    }), kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("home.xwd");
    ExpectOnScreen("end.xwd");
    ExpectOnScreen("typed.xwd");
    ExpectPaintClean(run);
}

// The sample's tables carry primary keys, checks and defaults (PK_Orders,
// CK_OrderDetails_Quantity, DF_Orders_OrderDate): none of them is offered
// behind "dbo.", so a constraint's name typed there stays as typed.
TEST_F(DesktopCompletionKeysTest, AfterAnOwnerTheListOffersNoConstraint)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",
        "type select * from dbo.",
        "see focus: ListBox",
        "shot owner.xwd",
        "type PK_Ord",
        "key Tab",
        "gone focus: ListBox",
        "see text: select * from dbo.PK_Ord\t",
        "key Return",
        "type select dbo.fn_l",
        "see focus: ListBox",
        "key Tab",
        "see text: select dbo.fn_LineTotal",
        "shot function.xwd",
    }), kCloseUnsaved));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("owner.xwd");
    ExpectOnScreen("function.xwd");
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
