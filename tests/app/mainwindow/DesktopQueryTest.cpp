// The query window's commands on an X desktop, driven as a user drives them:
// File/Exit with two windows, the database box following the active window.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopQueryTest : public DesktopHarnessTest {
protected:
    // The change run from the query window: the Output pane shows the
    // refusal, then `shown` runs (shooting `shot`); the count run after it
    // finds the one row as it was, and the window closes unsaved.
    // A refusal that ends its statement is followed by the words that it was terminated.
    enum class Ends { Batch, Statement };
    void ExpectRefusedAndRowKept(const std::string& change, const std::string& refusal,
                                 const std::vector<std::string>& shown, const char* shot, const std::string& count,
                                 Ends ends = Ends::Batch)
    {
        const std::vector<std::string> said =
            ends == Ends::Statement
                ? std::vector<std::string>{"see output above: " + refusal,
                                           "see output in view: The statement has been terminated."}
                : std::vector<std::string>{"see output in view: " + refusal};
        const DesktopRun run = Run(Steps({
            kLogOn,
            {"click 640 300", "type " + change, "key F5"},
            said,
            shown,
            {
                "key ctrl+a",
                "type " + count,
                "key F5",
                "see grid: 1",
                "close",
                "see   Save changes to (embedded) - Untitled_1 - (select count(*)...)?",
                "key n",
                "end",
            },
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectOnScreen(shot);
    }
};

// The title names the batch whose results the window shows: it changes when
// a batch runs, not when the text is typed over, and a new query window is
// titled as new.
TEST_F(DesktopQueryTest, TheTitleNamesTheBatchWhoseResultsAreShown)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select 1 as first",
        "key Escape F5",
        "see grid: 1",
        "see query window: (embedded) - Untitled_1 - (select 1 as fir...)",
        "key ctrl+a",
        "type select 2 as second",
        "key Escape",
        "see text: select 2 as second",
        "see query window: (embedded) - Untitled_1 - (select 1 as fir...)",
        "see grid: 1",
        "shot typed-over.xwd",
        "key F5",
        "see grid: 2",
        "see query window: (embedded) - Untitled_1 - (select 2 as sec...)",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "shot new-window.xwd",
        "key alt+f x",
        "see   Save changes to (embedded) - Untitled_1 - (select 2 as sec...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"typed-over.xwd", "new-window.xwd"})
        ExpectOnScreen(name);
    ExpectPaintClean(run);
}

// File/Exit with two query windows holding typed text: one question for each,
// the active window's first, then the program ends, at the first Exit.
TEST_F(DesktopQueryTest, FileExitAsksOnceForEachWindowAndEndsTheProgram)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select 1",
        "see text: select 1",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type select 2",
        "see text: select 2",
        "key alt+f x",
        "see   Save changes to (embedded) - Untitled_2 - (New Query)?",
        "shot exit.xwd",
        "key n",
        // Every window is asked before any goes.
        "gone   Save changes to (embedded) - Untitled_2 - (New Query)?",
        "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
        "shot exit2.xwd",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"exit.xwd", "exit2.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width);
        EXPECT_GT(shot.Count(kActiveCaption), 20) << "the question's caption is the active one";
    }
}

// A query typed as a user types it: the money column met by a CAST of the
// amount finds its order, and the order's date plus one is the next day.
TEST_F(DesktopQueryTest, AMoneyCastFindsItsOrderAndADatePlusOneIsTheNextDay)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select OrderID, OrderDate + 1 from Orders where Freight = CAST('13.75' AS money)",
        "key F5",
        "see grid: 1 | 1/5/2024",
        "shot moneydate.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select OrderID,...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("moneydate.xwd");
}

// A change that breaks a foreign key, run from the query window: the Output
// pane gives the server's refusal naming the key, the database, the table and
// the column, and the row keeps its value.
TEST_F(DesktopQueryTest, ARowThatBreaksAForeignKeyIsRefusedNamingTheKey)
{
    ExpectRefusedAndRowKept(
        "delete from dbo.Customers where CustomerID = (select min(CustomerID) from dbo.Orders)",
        "The DELETE statement conflicted with the REFERENCE constraint \"FK_Orders_Customers\". "
        "The conflict occurred in database \"TarnSample\", table \"dbo.Orders\", column 'CustomerID'.",
        {"shot refused.xwd"}, "refused.xwd",
        "select count(*) from dbo.Customers where CustomerID = (select min(CustomerID) from dbo.Orders)", Ends::Statement);
}

// An update of an identity key after another update, run from the query
// window as one batch: the Output pane gives SQL Server's refusal, the batch
// never ran, and the key and the freight keep their values.
TEST_F(DesktopQueryTest, AnIdentityKeyUpdateIsRefusedAndTheKeyKept)
{
    ExpectRefusedAndRowKept("update Orders set Freight = 999.5 where OrderId = 3; "
                            "update Orders set OrderId = 500 where OrderId = 3",
                            "Cannot update identity column 'OrderId'.",
                            {"save refused-identity.txt", "shot refused-identity.xwd"}, "refused-identity.xwd",
                            "select count(*) from Orders where OrderID = 3 and Freight <> 999.5");
    const std::string texts = DesktopFileText(folder / "refused-identity.txt");
    EXPECT_EQ(texts.find("row(s) affected"), std::string::npos) << texts;
}

// A row whose key is there already: the Output pane names the key and the
// value found again, and the row is there once.
TEST_F(DesktopQueryTest, ADuplicateKeyIsRefusedNamingTheKeyAndItsValue)
{
    ExpectRefusedAndRowKept("insert into [Order Details] select top 1 * from [Order Details] order by OrderID, ProductID",
                            "Violation of PRIMARY KEY constraint 'PK_Order_Details'. Cannot insert duplicate key in "
                            "object 'dbo.Order Details'. The duplicate key value is (1, 4).",
                            {"shot refused-duplicate.xwd"}, "refused-duplicate.xwd",
                            "select count(*) from [Order Details] where OrderID = 1 and ProductID = 4", Ends::Statement);
}

// A second row whose unique key is NULL: SQL Server holds NULLs equal in a
// key, so the Output pane names the key and the NULL, and one row is there.
TEST_F(DesktopQueryTest, ASecondNullInAUniqueKeyIsRefusedNamingTheKey)
{
    ExpectRefusedAndRowKept("create table dbo.Badges (id int, code varchar(5) constraint UQ_Badges unique) "
                            "insert dbo.Badges values (1, null) insert dbo.Badges values (2, null)",
                            "Violation of UNIQUE KEY constraint 'UQ_Badges'. Cannot insert duplicate key in object "
                            "'dbo.Badges'. The duplicate key value is (<NULL>).",
                            {"shot refused-null.xwd"}, "refused-null.xwd",
                            "select count(*) from dbo.Badges where code is null", Ends::Statement);
}

// A batch that ends at FROM is refused near that word; money added up
// through a derived table shows its four places in the grid.
TEST_F(DesktopQueryTest, AnEndingFromIsNamedAndDerivedMoneyKeepsItsPlaces)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select * from",
        "key F5",
        "see output in view: Incorrect syntax near 'from'.",
        "shot ending-from.xwd",
        "key ctrl+a",
        "type select sum(x.Freight) as total, avg(x.Freight) as mean from (select Freight from Orders "
        "where OrderID <= 2) x",
        "key F5",
        "see grid: 40.5000 | 20.2500",
        "shot derived-money.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select sum(x.Fr...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("ending-from.xwd");
    ExpectOnScreen("derived-money.xwd");
}

// A product of a #temporary table's int and money columns is money, shown
// with its four places; a batch ending in an operator is refused near it.
TEST_F(DesktopQueryTest, ATemporaryTablesMoneyProductKeepsItsPlacesAndAnEndingPlusIsNamed)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type create table #m (q int, p money) insert #m values (5, 1.25) select q * p as amount from #m",
        "key F5",
        "see grid: 6.2500",
        "shot temporary-money.xwd",
        "key ctrl+a",
        "type select 1 +",
        "key F5",
        "see output in view: Incorrect syntax near '+'.",
        "shot ending-plus.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select 1 +)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("temporary-money.xwd");
    ExpectOnScreen("ending-plus.xwd");
}

// A #temporary copy made by SELECT ... INTO keeps its columns' types: a
// negated price and a product with it show money's four places, an int
// quotient is whole, and a varchar's right end counts one byte a character.
// An index renamed by sp_rename is the one a second NULL key is refused by.
TEST_F(DesktopQueryTest, ACopysMoneyKeepsItsPlacesAndARenamedIndexNamesTheRefusal)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select ProductID, UnitPrice, UnitsInStock, convert(varchar(40), ProductName) as name into #p "
        "from Products where ProductID = 1 select -UnitPrice as neg, UnitsInStock * UnitPrice as stock, "
        "(ProductID + 2) / 2 as half, datalength(right(name, 2)) as bytes from #p",
        "key F5",
        "see grid: -9.5000 | 123.5000 | 1 | 2",
        "shot copied-money.xwd",
        "key ctrl+a",
        "type create table dbo.Bins (a int, b int) create unique index IX_Bins on dbo.Bins (a, b) "
        "exec sp_rename 'Bins.IX_Bins', 'IX_Shelf', 'INDEX' insert dbo.Bins values (1, null) "
        "insert dbo.Bins values (1, null)",
        "key F5",
        "see output above: Caution: Changing any part of an object name could break scripts and stored procedures.",
        "see output above: The index was renamed to 'IX_Shelf'.",
        "see output above: Cannot insert duplicate key row in object 'dbo.Bins' with unique index 'IX_Shelf'. The "
        "duplicate key value is (1, <NULL>).",
        "see output in view: The statement has been terminated.",
        "shot renamed-index.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (create table db...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("copied-money.xwd");
    ExpectOnScreen("renamed-index.xwd");
}

// Decimals show every place of their type's scale, zero and negatives too;
// UPPER changes an accented letter; a refused index rename names the type
// as the user wrote it, as the last line of Output.
TEST_F(DesktopQueryTest, DecimalsKeepTheirPlacesAndARefusedRenameNamesTheClaimedType)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select cast(0 as decimal(9,2)) as zero, cast(0.5 as decimal(9,2)) as half, "
        "-cast(1.5 as decimal(5,3)) as neg, cast(0 as decimal(9,2)) / 3 as third, "
        "unicode(upper(nchar(233))) as up",
        "key F5",
        "see grid: 0.00 | 0.50 | -1.500 | 0.000000 | 201",
        "shot decimal-places.xwd",
        "key ctrl+a",
        "type exec sp_rename 'Orders.IX_None', 'IX_New', 'INDEX'",
        "key F5",
        "see output in view: Either the parameter @objname is ambiguous or the claimed @objtype (INDEX) is wrong.",
        "shot refused-rename.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (exec sp_rename ...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("decimal-places.xwd");
    ExpectOnScreen("refused-rename.xwd");
}

// A session's temporary table altered, one datetime less another shown as the
// span from 1900-01-01, then an int sum past its range refused in Output.
TEST_F(DesktopQueryTest, ATemporaryTableIsAlteredADateSpanShowsAndAnOverflowIsRefused)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type create table #t (d1 datetime, d2 datetime) insert #t values ('20000103 12:00', '20000101') "
        "alter table #t add c int not null default 7 select d1 - d2 as span, c from #t",
        "key F5",
        "see grid: 1/3/1900 12:00:00 PM | 7",
        "shot altered-span.xwd",
        "key ctrl+a",
        "type select cast(2147483647 as int) + 1",
        "key F5",
        "see output in view: Arithmetic overflow error converting expression to data type int.",
        "shot int-overflow.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select cast(214...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("altered-span.xwd");
    ExpectOnScreen("int-overflow.xwd");
}

// A session's temporary table given a default and an identity, its check
// switched off, then named from tempdb by its number; a column its default
// and check hold is kept, each holder named in Output.
TEST_F(DesktopQueryTest, ATemporaryTableTakesADefaultAndAnIdentityAndKeepsAHeldColumn)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type create table #t (a int, b int constraint DF_t default 0 constraint CK_t check (b >= 0)) "
        "insert #t (a) values (5) alter table #t add constraint DF_a default 7 for a "
        "alter table #t add id int identity(1, 1) alter table #t nocheck constraint CK_t "
        "insert #t (b) values (-1) select object_name(object_id('tempdb..#t'), db_id('tempdb')) as name, a, b, id "
        "from #t order by id alter table #t alter column b bigint",
        "key F5",
        "see grid: #t | 5 | 0 | 1",
        "see grid: #t | 7 | -1 | 2",
        "see output above: The object 'DF_t' is dependent on column 'b'.",
        "see output above: The object 'CK_t' is dependent on column 'b'.",
        "see output in view: ALTER TABLE ALTER COLUMN b failed because one or more objects access this column.",
        "shot temporary-alter.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (create table #t...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("temporary-alter.xwd");
}

// A sum of a derived table's text after a change, run as one batch: the
// Output pane gives SQL Server's refusal and the change before it is not made.
TEST_F(DesktopQueryTest, ASumOfADerivedTablesTextIsRefusedAndTheBatchNotRun)
{
    ExpectRefusedAndRowKept("update Orders set Freight = 999.5 where OrderId = 3; "
                            "select sum(x.City) from (select City from Customers) x",
                            "Operand data type nvarchar is invalid for sum operator.",
                            {"shot refused-sum.xwd"}, "refused-sum.xwd",
                            "select count(*) from Orders where OrderID = 3 and Freight <> 999.5");
}

// Characters made by NCHAR past the Latin range show as their letters in the
// grid, and UNICODE gives their code back.
TEST_F(DesktopQueryTest, NationalCharactersShowAsTheirLetters)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select nchar(26085) as ri, nchar(1055) as pe, unicode(nchar(26085)) as back, nchar(65536) as outside",
        "key F5",
        "see grid: \xE6\x97\xA5 | \xD0\x9F | 26085 | NULL",
        "shot nchar.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select nchar(26...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("nchar.xwd");
}

// Batches whose first fifteen characters end inside a character of two or of
// four bytes: the window's caption and tab show the start cut before it, and
// nothing drawn is broken text.
TEST_F(DesktopQueryTest, TheCaptionCutsTheBatchBetweenCharacters)
{
    struct Case {
        std::string batch;
        std::string titled;
    };
    const std::string clef = "\xF0\x9D\x84\x9E";
    const Case cases[] = {
        {"select '\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7\xC3\xA9' as x", "select '\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7\xC3\xA9' ..."},
        {"select '" + clef + clef + clef + clef + clef + clef + clef + clef + "' as clef",
         "select '" + clef + clef + clef + clef + clef + clef + clef + "..."},
    };
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    for (const Case& c : cases) {
        steps = Steps(Steps(steps, {"key ctrl+a"}), PastedText(c.batch));
        steps = Steps(steps, {"key F5", "see query window: (embedded) - Untitled_1 - (" + c.titled + ")",
                              "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
                              "shot titled.xwd"});
    }
    const DesktopRun run = Run(Steps(steps, {"close", "see   &No", "key n", "end"}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(run.errors.find("Invalid UTF-8"), std::string::npos) << run.errors;
    ExpectOnScreen("titled.xwd");
}

// A statement that stamps many rows with GETDATE() gives them all the one
// time its statement began: the grid counts one time for all the rows.
TEST_F(DesktopQueryTest, EveryRowOfAStatementIsStampedWithOneTime)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type with n as (select 1 as i union all select i + 1 from n where i < 40000) select i, getdate() as at "
        "into #stamped from n option (maxrecursion 0) select count(distinct at) as times, count(*) as stamped "
        "from #stamped",
        "key F5",
        "see grid: 1 | 40000",
        "shot stamped.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (with n as (sele...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("stamped.xwd");
}

// The Output pane is the program's one log of every window's messages, in the
// order they came: a new window finds the earlier window's lines there and
// adds its own after them, and going back to the first window leaves the log
// as it is.
TEST_F(DesktopQueryTest, TheOutputPaneKeepsEveryWindowsMessagesInTheOrderTheyCame)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type print 'one'",
        "key F5",
        "see output in view: one",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "see output in view: one",
        "click 640 300",
        "type print 'two'",
        "key F5",
        "see output in view: two",
        "shot second.xwd",
        "key ctrl+F6",
        "see document in front: (embedded) - Untitled_1 - (print 'one')",
        "see output in view: two",
        "shot first.xwd",
        "key alt+f x",
        "see   Save changes to (embedded) - Untitled_1 - (print 'one')?",
        "key n",
        "see   Save changes to (embedded) - Untitled_2 - (print 'two')?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // Both lines stand in the pane, one above the other, in both windows.
    for (const char* name : {"second.xwd", "first.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        const int rows = [&] {
            int count = 0;
            for (int y = 925; y < 1000; ++y)
                count += shot.CountNear(0x000000, 60, 206, y, 260, y + 1) > 0;
            return count;
        }();
        EXPECT_GE(rows, 10) << "two lines of text, one alone has about six rows";
    }
}

// Errors and printed lines reach the Output pane in the order their
// statements ran, and a duplicate key's refusal is followed by the words that
// its statement was terminated.
TEST_F(DesktopQueryTest, ErrorsAndPrintedLinesComeInTheOrderTheStatementsRan)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select 1/0; print 'z1'; select 1/0; print 'z2'",
        "key F5",
        "see output in view: z2",
        "save divide.txt",
        "key ctrl+a",
        "type set nocount on create table #k (a int constraint pk_k primary key) insert #k values (1) "
        "insert #k values (1) print 'z3'",
        "key F5",
        "see output in view: z3",
        "save key.txt",
        "shot order.xwd",
        "close",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string divide = "Divide by zero error encountered.";
    const struct {
        const char* file;
        std::vector<std::string> last; // the last lines the Output pane shows, in order
    } readings[] = {
        {"divide.txt", {divide, "z1", divide, "z2"}},
        {"key.txt",
         {"Violation of PRIMARY KEY constraint 'pk_k'. Cannot insert duplicate key in object 'dbo.#k'. The "
          "duplicate key value is (1).",
          "The statement has been terminated.", "z3"}},
    };
    for (const auto& r : readings) {
        const std::string texts = DesktopFileText(folder / r.file);
        std::vector<std::string> lines;
        std::istringstream in(texts);
        for (std::string line; std::getline(in, line);)
            for (const std::string start : {"output above: ", "output in view: "})
                if (line.rfind(start, 0) == 0)
                    lines.push_back(line.substr(start.size()));
        ASSERT_GE(lines.size(), r.last.size()) << texts;
        EXPECT_EQ(std::vector<std::string>(lines.end() - r.last.size(), lines.end()), r.last) << texts;
    }
    ExpectOnScreen("order.xwd");
}

// The highest n of the "line <n>" lines in the Output pane's view (-1: none).
int NewestPrintedInView(const std::string& texts)
{
    int newest = -1;
    std::istringstream lines(texts);
    for (std::string line; std::getline(lines, line);) {
        for (const std::string start : {"output above: line ", "output in view: line "})
            if (line.rfind(start, 0) == 0)
                newest = std::max(newest, std::atoi(line.c_str() + start.size()));
    }
    return newest;
}

// The main window made small and large again, round after round, while a
// batch prints a line and returns a grid four times a second: Output shows
// every line as it comes, at every size, and its last error; the result pane
// keeps the first grid in front.
TEST_F(DesktopQueryTest, OutputFollowsEveryLineWhileTheWindowIsMadeSmallAndLargeAgain)
{
    const std::string batch =
        "declare @i int; set @i = 0; while @i < 40 begin select @i as n; print 'line ' + cast(@i as varchar(10)); "
        "waitfor delay '00:00:00.250'; set @i = @i + 1 end; raiserror('last words', 16, 1)";
    const DesktopRun run = Run(Steps(Steps(kLogOn, PastedText(batch)), {
        "key F5",
        "see grid: 2",
        "size 600 400",
        "see grid: 6",
        "save small.txt",
        "size 500 350",
        "see grid: 10",
        "size 450 300",
        "see grid: 14",
        "shot smallest.xwd",
        "size 500 350",
        "see grid: 18",
        "size 600 400",
        "see grid: 22",
        "size 1280 1024",
        "see grid: 30",
        "save large.txt",
        "see query status: Query batch completed with errors | Results Grid #1 of 40; 1 row(s); 1 col(s)",
        "save ended.txt",
        "shot ended.xwd",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // A grid seen was made after the line printed before it reached Output.
    const std::string small = DesktopFileText(folder / "small.txt");
    EXPECT_GE(NewestPrintedInView(small), 5) << small;
    const std::string large = DesktopFileText(folder / "large.txt");
    EXPECT_GE(NewestPrintedInView(large), 29) << large;
    const std::string ended = DesktopFileText(folder / "ended.txt");
    EXPECT_TRUE(DesktopHasLine(ended, "output in view: last words")) << ended;
    EXPECT_TRUE(DesktopHasLine(ended, "output above: line 39")) << ended;
    ExpectOnScreen("ended.xwd");
    ExpectPaintClean(run);
}

// The database box's prompt shows in the status bar while the pointer is on
// the box; after a database is chosen there and the user types on in the
// editor, the status bar says its idle text again.
TEST_F(DesktopQueryTest, TheDatabaseBoxsPromptGoesOnceTheUserTypesOn)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "hover 60 79",  // the database box
        "see status: Chooses the database of the active query",
        "click 60 79",
        "key Down Return",
        "see database: tempdb",
        "click 640 300",  // into the Batch editor
        "type select 1",
        "see text: select 1",
        "see status: Ready",
        "shot typed.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

// A batch whose first rows are shown while the rest still runs: the result
// pane counts them then, not only once the batch has ended.
TEST_F(DesktopQueryTest, TheResultPaneCountsTheRowsShownWhileTheBatchRuns)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",
        // Long enough that a loaded machine's slow steps never see the batch
        // end by itself before the cancel.
        "type select CustomerID, City from Customers where CustomerID <= 3; waitfor delay '00:10:00'",
        "key F5",
        "see query status: Executing query batch... | Results Grid #1 of 1; 3 row(s); 2 col(s)",
        "shot running.xwd",
        "click 211 26",  // Query
        "key c",         // Cancel
        "see query status: Query batch canceled | Results Grid #1 of 1; 3 row(s); 2 col(s)",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// After a cancel: the window takes and runs another batch.
const std::vector<std::string> kRunTheNextBatch = {
    "click 640 300", "key ctrl+a", "clip select 42", "key ctrl+v", "see text: select 42", "key F5", "see grid: 42",
};

// Cancel while a statement prints long messages for ever: the batch ends as
// cancelled at once, long before the messages would reach their bound, and
// the window runs the next batch and shows its rows. The messages wait in
// the session until the statement stops; then those it printed before the
// cancel reach Output, above the cancel's own line.
TEST_F(DesktopQueryTest, CancelEndsABatchPrintingLongMessagesAndTheWindowRunsTheNext)
{
    const std::string endless = "while 1=1 print replicate('x', 8000)";
    ::setenv("TARNWICK_TEST_RESULT_BYTES", "268435456", 1);
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, {
        "click 640 300",
        "clip " + endless,
        "key ctrl+v",
        "see text: " + endless,
        "key F5",
        "see query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "click 211 26",  // Query
        "key c",         // Cancel
        "see query status: Query batch canceled | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "see output in view: Query canceled by user.",
        "see output above: " + std::string(8000, 'x'),
        "shot canceled.xwd",
    }), kRunTheNextBatch), {"shot next.xwd"}), kDisconnectUnsavedAndClose));
    ::unsetenv("TARNWICK_TEST_RESULT_BYTES");
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("canceled.xwd");
    ExpectOnScreen("next.xwd");
}

// A batch that prints two lines, then waits: Cancel ends it, and Output shows
// the two lines, then the cancel's own line; the window then runs the next.
TEST_F(DesktopQueryTest, CancelShowsTheLinesTheBatchPrintedBeforeIt)
{
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {
        "click 640 300",
        "clip print 'first'\nprint 'second'\nwaitfor delay '00:10:00'",
        "key ctrl+v",
        "see text: waitfor delay '00:10:00'",
        "key F5",
        "see query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "click 211 26",  // Query
        "key c",         // Cancel
        "see query status: Query batch canceled | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "see output in view: Query canceled by user.",
        "see output above: first",
        "see output above: second",
        "save canceled.txt",
        "shot canceled.xwd",
    }), kRunTheNextBatch), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("canceled.xwd");
    const std::string texts = DesktopFileText(folder / "canceled.txt");
    EXPECT_LT(texts.find("output above: first\n"), texts.find("output above: second\n")) << texts;
}

// A batch pasted and run until the query status reads `running`, then
// cancelled from the Query menu until it reads `canceled`.
std::vector<std::string> RunThenCancel(const std::string& batch, const std::string& lastLine,
                                       const std::string& running, const std::string& canceled)
{
    return {
        "click 640 300",
        "clip " + batch,
        "key ctrl+v",
        "see text: " + lastLine,
        "key F5",
        "see query status: Executing query batch... | " + running,
        "click 211 26",  // Query
        "key c",         // Cancel
        "see query status: Query batch canceled | " + canceled,
    };
}

// Thousands of result tabs, then a wait: Cancel ends the batch, and the next
// F5 in the same window takes all the tabs away at once and shows its row.
TEST_F(DesktopQueryTest, TheNextBatchAfterThousandsOfResultsStartsAtOnce)
{
    const std::string waiting = "waitfor delay '00:10:00'";
    const std::string batch =
        "declare @i int\nset @i = 0\nwhile @i < 3000 begin select @i as n set @i = @i + 1 end\n" + waiting;
    const std::string tabs = "Results Grid #1 of 3000; 1 row(s); 1 col(s)";
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, RunThenCancel(batch, waiting, tabs, tabs)),
                                                 {"shot canceled.xwd"}),
                                           Steps(kRunTheNextBatch, {"see query status: Query batch completed | "
                                                                    "Results Grid #1 of 1; 1 row(s); 1 col(s)",
                                                                    "shot next.xwd"})),
                                     kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("canceled.xwd");
    ExpectOnScreen("next.xwd");
}

// Cancel after a statement printed thousands of short lines that wait in the
// session: they reach Output at once, above the cancel's own line, and the
// window runs the next batch.
TEST_F(DesktopQueryTest, CancelAfterThousandsOfPrintedLinesShowsThemAtOnce)
{
    const std::string waiting = "waitfor delay '00:10:00'";
    const std::string batch = "declare @i int\nset @i = 0\nwhile @i < 20000 begin print 'x' set @i = @i + 1 end\n"
                              "print 'all printed'\n" + waiting;
    const std::string none = "Results Grid #0 of 0; 0 row(s); 0 col(s)";
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, RunThenCancel(batch, waiting, none, none)),
                                                 {"see output in view: Query canceled by user.",
                                                  "see output above: x", "shot canceled.xwd"}),
                                           Steps(kRunTheNextBatch, {"shot next.xwd"})),
                                     kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("canceled.xwd");
    ExpectOnScreen("next.xwd");
}

// Disconnect All leaves no session: the database box names none and lists
// none; the next connection fills it again.
TEST_F(DesktopQueryTest, TheDatabaseBoxIsEmptyWhileNoWindowIsConnected)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "see database: TarnSample",
        "key alt+F4",
        "see connections: Total # of connections: 0",
        "gone database: TarnSample",
        "shot disconnected.xwd",
        "key ctrl+q",
        "see   Connect",
        "key Return",
        "see connections: Total # of connections: 1",
        "see database: TarnSample",
    }), kDisconnectAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// Query > Transaction from the menu: Commit while the user's own transaction
// is still open inside the window's says so in Output and keeps Commit at
// hand; the second Commit ends it, and the session holds none.
TEST_F(DesktopQueryTest, CommitSaysWhenATransactionIsStillOpenAndTheNextEndsIt)
{
    // The Query menu's Transaction > Commit Transaction.
    const std::vector<std::string> kCommit = {"click 211 27", "key Down Down Right Down Return"};
    std::vector<std::string> steps = Steps(kLogOn, {
        "click 640 300",
        "click 211 27",  // the Query menu
        "key Down Down Right Return",  // Transaction > Begin Transaction
        // Pasted: a completion list opened by typing would hold the keys.
        "clip begin transaction print 'begun'",
        "key ctrl+v",
        "key F5",
        "see output in view: begun",
    });
    steps = Steps(Steps(steps, kCommit), {
        "see output in view: A transaction is still open in this window (@@TRANCOUNT is 1).",
        "shot open.xwd",
    });
    steps = Steps(Steps(steps, kCommit), {
        "key ctrl+a",
        "clip select @@trancount as t",
        "key ctrl+v",
        "key F5",
        "see grid: 0",
        "shot ended.xwd",
    });
    const DesktopRun run = Run(Steps(steps, kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

// Two windows in different databases: the toolbar's box shows the database
// of whichever window is activated.
TEST_F(DesktopQueryTest, TheDatabaseBoxFollowsTheActiveWindow)
{
    const DesktopRun run = Run(Steps({kLogOn, {
        "see database: TarnSample",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type use master",
        "key F5",
        "see database: master",
        "key ctrl+F6",
        "see database: TarnSample",
        "shot first.xwd",
        "key ctrl+F6",
        "see database: master",
        "shot second.xwd",
    }, kCloseUnsaved}));
    EXPECT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"first.xwd", "second.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width);
        EXPECT_GT(shot.Count(kActiveCaption), 100) << "the program's windows are on the X screen";
    }
}

// The query window's first batch shows its session, then its text is selected
// for the next one.
const std::vector<std::string> kOwnSessionFirst = {
    "click 640 300",
    "type select @@spid as me",
    "key F5",
    "see grid: 51",  // the first session of a fresh server
    "click 640 300",
    "key ctrl+a",
};

// The Process Monitor kills the session of the query window (the first of a
// fresh server), and the window tells of it.
const std::vector<std::string> kKillOwnSession = {
    "click 304 27",  // Tools
    "click 330 69",  // Actived Process List
    "see main: Tarnwick - [Process Monitor]",
    "click 219 200",  // the row of SPID 51
    "click 265 159",  // Kill
    "see output in view: The connection was closed by the server.",
    "see query status: Query batch completed with errors | _ConnectionPtr::State == adStateClosed",
};

// The window's own session killed from the Process Monitor while its batch
// waits on the server: the batch ends with one message, the window says its
// connection is closed, and Ctrl+F4 closes it as any other, asking first
// about the typed text.
TEST_F(DesktopQueryTest, AWindowWhoseSessionIsKilledWhileItRunsEndsItsBatchAndCloses)
{
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, kOwnSessionFirst), {
        "type waitfor delay '00:10:00'",
        "key F5",
        "see query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)",
    }), Steps(kKillOwnSession, {
        "key ctrl+F6",
        "see document: (embedded) - Untitled_1 - (waitfor delay '...) (maximised)",
        "see database: TarnSample",  // the closed session's database, not a failed listing
        "shot killed.xwd",
        "save killed.txt",
        "key ctrl+F4",
        "see   Save changes to (embedded) - Untitled_1 - (waitfor delay '...)?",
        "shot ask.xwd",
        "key n",
        "see connections: Total # of connections: 0",
        "shot closed.xwd",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string killed = DesktopFileText(folder / "killed.txt");
    EXPECT_FALSE(DesktopHasLine(killed, "database: Provider Error")) << killed;
    for (const char* name : {"killed.xwd", "ask.xwd", "closed.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width);
        EXPECT_GT(shot.Count(kActiveCaption), 20) << "the program's windows are on the X screen";
    }
}

// The same kill while the window waits for the next rows of a result: the
// two hundred orders come at once, every one of them in the grid, then the
// scan goes on through a great many combinations finding none (whatever
// order the server walks them in, no sum of four order numbers is below 4).
// The rows stay, the Output pane gets the broken link alone, and the window
// says its connection is closed.
TEST_F(DesktopQueryTest, AWindowWhoseSessionIsKilledWhileRowsComeEndsItsBatchOnce)
{
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, kOwnSessionFirst), {
        "type select OrderID from Orders union all select a.OrderID from Orders a, Orders b, Orders c, Orders d "
        "where a.OrderID + b.OrderID + c.OrderID + d.OrderID < 4",
        "key F5",
        "see grid: 1",
        "see grid: 200",
    }), Steps(kKillOwnSession, {
        "key ctrl+F6",
        "see database: TarnSample",
        "shot killed.xwd",
        "close",
        "see   &No",
        "key n",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "killed.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_GT(shot.Count(kActiveCaption), 20) << "the program's windows are on the X screen";
}

// A variable that a SELECT adds each row's name to, in the order asked for:
// PRINT shows in Output every name of the table, not the last alone.
TEST_F(DesktopQueryTest, AVariableGathersEveryRowsNameInOrder)
{
    std::vector<std::string> steps = Steps(kLogOn, {"click 640 300"});
    steps = Steps(steps, PastedText("create table #t (id int, client nvarchar(20)) insert #t values (3, N'Zo\xC3\xAB') "
                                    "insert #t values (1, N'Ann') insert #t values (2, N'Bob') "
                                    "declare @s nvarchar(max) = N''; select @s = @s + client + N'; ' from #t "
                                    "order by id; print @s"));
    steps = Steps(Steps(steps, {
        "key F5",
        "see output in view: Ann; Bob; Zo\xC3\xAB; ",
        "shot gathered.xwd",
    }), kDisconnectUnsavedAndClose);
    const DesktopRun run = Run(steps);
    EXPECT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("gathered.xwd");
}

// A string column compared with a number is refused in the Output pane when
// a value is no number, and nothing is shown as rows; digits compare as numbers.
TEST_F(DesktopQueryTest, AStringColumnMetByANumberIsRefusedWhenItsValueIsNone)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type set nocount on create table #t1 (id int, s varchar(20)) insert #t1 values (1, 'x') "
        "insert #t1 values (2, '12') select * from #t1 where s > 0",
        "key F5",
        "see output in view: Conversion failed when converting the varchar value 'x' to data type int.",
        "save refused.txt",
        "shot refused.xwd",
        "key ctrl+a",
        "type select id from #t1 where id = 2 and s > 5 print 'compared'",
        "key F5",
        "see output in view: compared",
        "shot compared.xwd",
        "close",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("refused.xwd");
    ExpectOnScreen("compared.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
