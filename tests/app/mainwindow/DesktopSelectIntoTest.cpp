// SELECT ... INTO in the real program's query window: the IDENTITY function
// numbers the new table's rows from its seed, a literal and ISNULL with a
// literal make NOT NULL columns that refuse a NULL, and IDENTITY without INTO
// is refused with the server's own words.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopSelectIntoTest : public DesktopHarnessTest {};

TEST_F(DesktopSelectIntoTest, IdentityFunctionNumbersAndLiteralsAreNotNull)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("select identity(int, 5, 1) as id, CompanyName, 1 as One, isnull(Phone, '') as "
                                    "Phone into dbo.Picked from Customers where CustomerID <= 2 order by CustomerID "
                                    "select * from dbo.Picked order by id "
                                    "select COLUMN_NAME, IS_NULLABLE from INFORMATION_SCHEMA.COLUMNS "
                                    "where TABLE_NAME = 'Picked' order by ORDINAL_POSITION"));
    steps = Steps(steps, {
        "key F5",
        "see grid: 5 | Company 1 | 1 | (555) 037-01",
        "see grid: 6 | Company 2 | 1 | (555) 074-02",
        "see grid: id | NO",
        "see grid: One | NO",
        "see grid: Phone | NO",
        "shot numbered.xwd",
        "click 327 865",  // the second result set's tab: the columns' nullability
        "shot nullable.xwd",
        "click 640 300",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("insert dbo.Picked (CompanyName, One, Phone) values ('Late', null, '') "
                                    "select identity(int, 1, 1) as n from Customers"));
    steps = Steps(steps, {
        "key F5",
        "see output in view: The IDENTITY function can only be used when the SELECT statement has an INTO clause.",
        "shot refused.xwd",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("insert dbo.Picked (CompanyName, One, Phone) values ('Late', null, '')"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see output in view: The statement has been terminated.",
        "shot not-null.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
