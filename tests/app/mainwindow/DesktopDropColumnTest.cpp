// A column that a default or a check holds is not dropped: the query
// window's Messages name each object that holds it, then the refusal; and a
// SELECT INTO the server refuses leaves its table's name free.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDropColumnTest : public DesktopHarnessTest {};

TEST_F(DesktopDropColumnTest, HeldColumnsStayAndARefusedSelectIntoMakesNoTable)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("alter table Products drop column Discontinued"));
    steps = Steps(steps, {
        "key F5",
        "see output above: The object 'DF_Products_Discontinued' is dependent on column 'Discontinued'.",
        "see output in view: ALTER TABLE DROP COLUMN Discontinued failed because one or more objects access this column.",
        "drag 640 902 640 800 640 700 640 699",  // the splitter above Output, up: both messages in view
        "shot discontinued.xwd",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("alter table Products drop column UnitPrice"));
    steps = Steps(steps, {
        "key F5",
        "see output above: The object 'CK_Products_UnitPrice' is dependent on column 'UnitPrice'.",
        "see output in view: ALTER TABLE DROP COLUMN UnitPrice failed because one or more objects access this column.",
        "shot unit-price.xwd",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("select identity(int,1,1) as n, identity(int,1,1) as n2 into #n3 from Customers"));
    steps = Steps(steps, {
        "key F5",
        "see output in view: Multiple identity columns specified for table '#n3'. Only one identity column per table "
        "is allowed.",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("select 7 as a into #n3 select a from #n3"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: 7",
        "shot name-free.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
