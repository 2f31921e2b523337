// The embedded server's answers in the real program's query window: a
// temporary table found by its tempdb name, so that the usual "drop it if it
// is there" lets the script make it again; a date cast to a number of days;
// ISNULL over an nvarchar column counting two bytes a character.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopServerAnswersTest : public DesktopHarnessTest {};

TEST_F(DesktopServerAnswersTest, TemporaryTableDatesAndNullReplacements)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table #oi (a int not null) "
                                    "if object_id('tempdb..#oi') is not null drop table #oi "
                                    "create table #oi (a int null) "
                                    "select case when object_id('tempdb..#oi') is null then 'missing' else 'found' end "
                                    "as TempTable, columnproperty(object_id('tempdb..#oi'), 'a', 'AllowsNull') as Nulls, "
                                    "cast(cast('20240105' as datetime) as int) as Days, "
                                    "cast(cast('20240105 18:00' as datetime) as decimal(10,2)) as Fraction, "
                                    "datalength(isnull(Phone, 'none')) as Bytes from Customers where CustomerID = 1"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: found | 1 | 45294 | 45294.75 | 24",
        "shot answers.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("answers.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
