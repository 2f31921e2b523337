// The embedded server's answers in the real program's query window: a
// temporary table found by its tempdb name, so that the usual "drop it if it
// is there" lets the script make it again; a date cast to a number of days;
// ISNULL over an nvarchar column counting two bytes a character; rows kept
// past an unchecked check, and a temporary table's parts renamed; a temporary
// table's checks listed, its default renamed and its numbering told; rows
// kept past an unchecked foreign key, and sp_help's list of constraints; a
// temporary table's foreign key told skipped, a row with no parent kept; an
// empty table changed by ALTER TABLE still numbering its first row from its seed;
// a view over a renamed column refused with both its messages, then answering
// once the column has its name back; a conversion error ending its batch; a
// transaction a caught conversion error left uncommittable, told in Output; a
// date out of range ending its batch; a date moved past its type refused,
// the batch going on; a trigger's error caught leaving the transaction
// uncommittable; sp_rename refused in such a transaction; rows numbered
// within their partitions; THROW's error ending its batch.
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

// Rows kept past a check switched back on unchecked do not stop a column
// being changed or added; in tempdb a temporary table's index and column are
// renamed, and the index is named as an index where it holds the column.
TEST_F(DesktopServerAnswersTest, UncheckedRowsKeptAndTemporaryPartsRenamed)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table T2 (id int not null, q int constraint ck2 check (q >= 0)) "
                                    "alter table T2 nocheck constraint ck2 insert T2 values (1, -1) "
                                    "alter table T2 check constraint ck2 alter table T2 alter column id bigint not null "
                                    "alter table T2 add note varchar(10) null select * from T2"));
    steps = Steps(steps, {
        "key F5",
        "see grid: 1 | -1 | NULL",
        "shot unchecked.xwd",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("create table #t (id int not null, name varchar(20), qty int constraint ckQty "
                                    "check (qty >= 0)) create index ixName on #t (name) "
                                    "alter table #t nocheck constraint ckQty insert #t values (1, 'a', -1) "
                                    "alter table #t check constraint ckQty alter table #t alter column id bigint "
                                    "exec tempdb..sp_rename '#t.ixName', 'ixName2', 'INDEX' "
                                    "exec tempdb..sp_rename '#t.name', 'label', 'COLUMN' "
                                    "alter table #t drop column label"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see output above: The column was renamed to 'label'.",
        "see output above: The index 'ixName2' is dependent on column 'label'.",
        "see output in view: ALTER TABLE DROP COLUMN label failed because one or more objects access this column.",
        "drag 640 902 640 800 640 600 640 599",  // the splitter above Output, up: the messages in view
        "shot renamed.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("could not be prepared")) << Report(run);
    ExpectOnScreen("unchecked.xwd");
    ExpectOnScreen("renamed.xwd");
}

// In tempdb a temporary table's default is renamed; its checks are listed
// with their state by sys.check_constraints, and its numbering by IDENT_SEED
// and IDENT_INCR, its number kept while ALTER TABLE makes it again.
TEST_F(DesktopServerAnswersTest, TemporaryChecksListedAndDefaultRenamed)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table #t (id int identity(10, 5), a int constraint DF_t_a default 7, "
                                    "b int constraint ckB check (b > 0)) declare @id int "
                                    "set @id = object_id('tempdb..#t') alter table #t nocheck constraint ckB "
                                    "insert #t (b) values (-1) exec tempdb..sp_rename 'DF_t_a', 'DF_t_a2' "
                                    "alter table #t add c int alter table #t drop constraint DF_t_a2 "
                                    "select ident_seed('tempdb..#t') as Seed, ident_incr('tempdb..#t') as Step, "
                                    "case when object_id('tempdb..#t') = @id then 'kept' end as Number, k.name, "
                                    "k.is_disabled, k.is_not_trusted, k.definition from tempdb.sys.check_constraints k "
                                    "where k.parent_object_id = @id"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see output above: The object was renamed to 'DF_t_a2'.",
        "see grid: 10 | 5 | kept | ckB | 1 | 1 | (b > 0)",
        "shot checks.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("checks.xwd");
}

// A foreign key added WITH NOCHECK keeps the rows it found through a column
// changed; sp_help then lists the table's constraints after its indexes.
TEST_F(DesktopServerAnswersTest, UncheckedKeyRowsKeptAndConstraintsListed)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table P3 (id int constraint PK_P3 primary key) "
                                    "create table C3 (id int not null, p int) insert C3 values (1, 5) "
                                    "alter table C3 with nocheck add constraint FK_C3 foreign key (p) references P3 (id) "
                                    "alter table C3 alter column id bigint not null alter table C3 add note varchar(10) "
                                    "select * from C3"));
    steps = Steps(steps, {
        "key F5",
        "see grid: 1 | 5 | NULL",
        "shot unchecked-key.xwd",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("exec sp_help 'C3'"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: FOREIGN KEY | FK_C3 | No Action | No Action | Enabled | Is_For_Replication | p",
        "click 441 865",  // the fourth Result tab (C3 has no index): its constraints
        "see query status: Query batch completed | Results Grid #4 of 4; 2 row(s); 7 col(s)",
        "shot help.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("unchecked-key.xwd");
    ExpectOnScreen("help.xwd");
}

// A temporary table is made without the foreign key it was written with:
// Output tells the key skipped, and a row with no parent goes in.
TEST_F(DesktopServerAnswersTest, TemporaryTableKeySkipped)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table #o (id int constraint PK_o primary key, CustomerID int "
                                    "constraint FK_o_Customers references Customers (CustomerID)) "
                                    "insert #o values (1, 9999) select * from #o"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: 1 | 9999",
        "see output above: Skipping FOREIGN KEY constraint 'FK_o_Customers' definition for temporary table. "
        "FOREIGN KEY constraints are not enforced on local or global temporary tables.",
        "shot temporary-key.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("temporary-key.xwd");
}

// Empty tables, one temporary, are changed by ALTER TABLE (made anew beneath):
// the first row put in each still takes the identity seed, and IDENT_CURRENT says so.
TEST_F(DesktopServerAnswersTest, EmptyTableAlteredKeepsItsSeed)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table #z (id int identity(100,7) primary key, a int) "
                                    "alter table #z add b int null alter table #z alter column a bigint null "
                                    "insert #z (a) values (1) "
                                    "create table Zs (id int identity(100,7) primary key, a int) "
                                    "alter table Zs add b int null insert Zs (a) values (1) "
                                    "select z.id as TempId, ident_current('tempdb..#z') as TempCurrent, "
                                    "s.id as TableId, ident_current('Zs') as TableCurrent from #z z cross join Zs s"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: 100 | 100 | 100 | 100",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 4 col(s)",
        "shot seed-kept.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("seed-kept.xwd");
}

// A view reads its columns by the names it was written with: after one is
// renamed, the query window's Messages tell what the view could not bind and
// then that the view could not be used; with the name back the view answers.
TEST_F(DesktopServerAnswersTest, AViewOverARenamedColumnTellsWhyItCannotBeUsed)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table ViewStock (a int) insert ViewStock values (4) "
                                    "exec('create view ViewRead as select a from ViewStock') "
                                    "exec sp_rename 'ViewStock.a', 'aa', 'COLUMN'"));
    steps = Steps(steps, {
        "key F5",
        "see output in view: The column was renamed to 'aa'.",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("select * from ViewRead"));
    steps = Steps(steps, {
        "key F5",
        "see output above: Invalid column name 'a'.",
        "see output in view: Could not use view or function 'ViewRead' because of binding errors.",
        "drag 640 902 640 800 640 700 640 699",  // the splitter above Output, up: both messages in view
        "shot unbound-view.xwd",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("exec sp_rename 'ViewStock.aa', 'a', 'COLUMN'"));
    steps = Steps(steps, {
        "key F5",
        "see output in view: The column was renamed to 'a'.",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("select * from ViewRead"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: 4",
        "shot bound-view.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("unbound-view.xwd");
    ExpectOnScreen("bound-view.xwd");
}

// A value that cannot be converted ends its batch: Output tells the error and
// the select after it gives no result.
TEST_F(DesktopServerAnswersTest, ConversionErrorEndsTheBatch)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("select convert(int, 'x') as Bad select 'later' as Later"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see output in view: Conversion failed when converting the varchar value 'x' to data type int.",
        "see query status: Query batch completed with errors | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "shot conversion.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("conversion.xwd");
}

// A conversion error caught inside a transaction leaves it uncommittable:
// CATCH reads XACT_STATE() -1, Output tells the COMMIT refused and the end of
// the batch rolling the transaction back, and the next batch finds nothing of it.
TEST_F(DesktopServerAnswersTest, ACaughtConversionErrorDoomsTheTransaction)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table Ledger (id int, amount money) begin tran "
                                    "insert Ledger values (1, 10) begin try "
                                    "update Ledger set amount = 'lots' end try begin catch "
                                    "select xact_state() as State, error_number() as Error commit end catch"));
    steps = Steps(steps, {
        "key F5",
        "see grid: -1 | 235",
        "see output above: The current transaction cannot be committed and cannot support operations that write "
        "to the log file. Roll back the transaction.",
        "see output in view: Uncommittable transaction is detected at the end of the batch. The transaction is "
        "rolled back.",
        "drag 640 902 640 800 640 700 640 699",  // the splitter above Output, up: the messages in view
        "shot doomed.xwd",
        "key ctrl+a",
    });
    steps = Steps(steps, PastedText("select count(*) as Kept, @@trancount as Open from Ledger"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: 0 | 0",
        "shot nothing-kept.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("doomed.xwd");
    ExpectOnScreen("nothing-kept.xwd");
}

// A date out of range ends its batch as the other conversion errors do:
// Output tells it, and the select after it gives no result.
TEST_F(DesktopServerAnswersTest, ADateOutOfRangeEndsTheBatch)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("select convert(datetime, '02/30/2001') as Bad select 'later' as Later"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see output in view: The conversion of a char data type to a datetime data type resulted in an "
        "out-of-range datetime value.",
        "see query status: Query batch completed with errors | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "shot date-out-of-range.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("date-out-of-range.xwd");
}

// A date moved past the last day a datetime holds is refused, ending only its
// statement: Output tells the overflow, and the select after it answers.
TEST_F(DesktopServerAnswersTest, ADateMovedPastItsTypeIsRefused)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("select dateadd(day, 1, cast('9999-12-31' as datetime)) as Bad "
                                    "select 'later' as Later"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: later",
        "see output above: Adding a value to a 'datetime' column caused overflow.",
        "see query status: Query batch completed with errors | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "drag 640 902 640 800 640 700 640 699",  // the splitter above Output, up: both messages in view
        "shot date-moved-past.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("date-moved-past.xwd");
}

// An error in a trigger, caught around the statement that fired it, leaves
// the transaction uncommittable: CATCH reads XACT_STATE() -1, and the end of
// the batch rolls the transaction back.
TEST_F(DesktopServerAnswersTest, ACaughtTriggerErrorDoomsTheTransaction)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table Stock (id int) "
                                    "exec('create trigger StockCheck on Stock for insert as "
                                    "declare @x int select @x = 1 / 0') "
                                    "begin tran begin try insert Stock values (1) end try begin catch "
                                    "select xact_state() as State, error_number() as Error end catch"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: -1 | 8134",
        "see output in view: Uncommittable transaction is detected at the end of the batch. The transaction is "
        "rolled back.",
        "shot trigger-doomed.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("trigger-doomed.xwd");
}

// In a transaction left uncommittable, sp_rename is refused as a write is,
// and the table keeps its name.
TEST_F(DesktopServerAnswersTest, ARenameInADoomedTransactionIsRefused)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table Journal (id int) begin tran begin try "
                                    "select convert(int, 'x') end try begin catch "
                                    "exec sp_rename 'Journal', 'JournalOld' "
                                    "select count(*) as Renamed from sysobjects where name = 'JournalOld' end catch"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: 0",
        "see output above: The current transaction cannot be committed and cannot support operations that write "
        "to the log file. Roll back the transaction.",
        "see output in view: Uncommittable transaction is detected at the end of the batch. The transaction is "
        "rolled back.",
        "drag 640 902 640 800 640 700 640 699",  // the splitter above Output, up: the messages in view
        "shot rename-refused.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("rename-refused.xwd");
}

// ROW_NUMBER() numbers each country's customers afresh, in the order its OVER clause gives.
TEST_F(DesktopServerAnswersTest, RowsNumberedWithinTheirPartitions)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("select CompanyName, Country, row_number() over (partition by Country "
                                    "order by CustomerID) as Nr from Customers where CustomerID in (1, 2, 7, 13) "
                                    "order by Nr desc, CompanyName"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: Company 13 | UK | 3",
        "see query status: Query batch completed | Results Grid #1 of 1; 4 row(s); 3 col(s)",
        "shot row-numbers.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("row-numbers.xwd");
}

// THROW raises the user's error: Output tells it, and the select after it gives no result.
TEST_F(DesktopServerAnswersTest, ThrowEndsTheBatchWithItsError)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("select 'before' as Step; throw 50001, 'Stock too low for this order.', 1; "
                                    "select 'after' as Step"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see grid: before",
        "see output above: [1 row(s) affected (application specific)]",
        "see output in view: Stock too low for this order.",
        "see query status: Query batch completed with errors | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "shot throw.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("throw.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
