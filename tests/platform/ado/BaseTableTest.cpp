// The table a recordset writes its changes to, read off its command text, and
// commands of any length run through the provider.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/ado/BaseTable.h"
#include "tests/platform/ado/AdoTestSupport.h"
#include "tests/platform/ado/LongStatements.h"

using namespace ADODB;
using adotest::LongStatement;
using adotest::LongStatements;
using adotest::OpenEmbedded;
using tw::ado::BaseColumnsOf;
using tw::ado::BaseTableOf;
using tw::ado::WhyNoBaseTable;

namespace {

// Each command is paired with the table text expected back exactly as written: brackets, schema
// and database prefixes kept, such as "[Order Details]" or "TarnSample..Customers".
struct BaseTableCase {
    const char* command;
    const char* table;
};

TEST(BaseTable, APlainSelectOfOneTableNamesItAsWritten)
{
    // Covers layout and noise that must not change the answer: whitespace, line and nested block
    // comments, string literals holding "from" and commas, subqueries in WHERE or the select list,
    // trailing semicolons, and leading use statements.
    const BaseTableCase cases[] = {
        {"select * from Customers", "Customers"},
        {"SELECT CustomerID, CompanyName FROM dbo.Customers WHERE Country = 'Germany'", "dbo.Customers"},
        {"select a from t order by a", "t"},
        {"  \n\tselect a\nfrom\tt\n", "t"},
        {"select a from [Order Details] where x = 1", "[Order Details]"},
        {"select a from TarnSample..Customers", "TarnSample..Customers"},
        {"select a from TarnSample.dbo.[Customers];", "TarnSample.dbo.[Customers]"},
        {"select a from t where b in (1, 2, 3)", "t"},
        {"select a from t where b in (select c from u, v)", "t"},
        {"select (select max(x) from u) as m from t", "t"},
        {"select a from #work", "#work"},
        {"select a from @rows", "@rows"},
        {"select 'a from b, c' from t", "t"},
        {"select top 10 a into #copy from t where a > 1 group by a", "t"},
        {"select a from t -- the whole table", "t"},
        {"/* header */ select a -- from u, v\nfrom /* a /* nested */ comment */ t", "t"},
        {"select a from t WHERE b IN (1, 2)", "t"},
        {"select a from t order by a, b", "t"},
        {"select a from t where x in (select y from u where z = ')')", "t"},
        {"select a from [t]]x] where b = 'it''s'", "[t]]x]"},
        {"select a from Größe", "Größe"},
        {"select a from t;;  ", "t"},
        // Return All Rows and Return Top choose the database first.
        {"use [TarnSample];\r\nSelect * From dbo.[Customers];", "dbo.[Customers]"},
        {"USE TarnSample select top 7 * from t", "t"},
        {"use a; use [b c]; select a from t", "t"},
    };
    // Streaming the command names the failing case in the output.
    for (const BaseTableCase& c : cases)
        EXPECT_EQ(BaseTableOf(c.command), c.table) << c.command;
}

// Each command must give an empty name. These include joins, aliases, table hints and GROUP BY.
// They also include statements other than SELECT, unions, and more than one SELECT. Unbalanced
// quotes, comments, brackets or parentheses are covered too.
TEST(BaseTable, RowsNotOfOneTableOrNotOneStatementHaveNone)
{
    const char* const commands[] = {
        "",
        "select 1",
        "select a from t1 join t2 on t1.id = t2.id",
        "select a from t1, t2",
        "select a from t x",
        "select a from t with (nolock)",
        "select a from t group by a",
        "update t set a = 1",
        "exec sp_help",
        "-- select a from t",
        "select a from t union select a from u",
        "select a from t where x = 1 union all select a from u",
        "select a from t\nselect b from u",
        "select a from t; select b from u",
        "select a from t where x = 1 exec p",
        "select a from t where x = 'never closed",
        "select a from t /* never closed",
        "select a from [t",
        "select a from t where (x = 1",
        "select a from t where x = 1)",
        "select a from t.",
        "select a from .t",
        "select a from 12",
        "select a; select b from t",
        "use",
        "use ; select a from t",
        "use db; select a from t; select b from u",
    };
    // An empty result, not an exception, is the expected answer for every command here.
    for (const char* command : commands)
        EXPECT_EQ(BaseTableOf(command), "") << command;
}

TEST(BaseTable, RowsWithoutATableSayWhy)
{
    // An empty reason means a table was found: a two-table subquery inside WHERE still leaves t. A
    // derived table in FROM counts as a second source. An alias alone is "cannot be traced back".
    const std::pair<const char*, const char*> cases[] = {
        {"select a from t", ""},
        {"select a from t1 join t2 on t1.id = t2.id", "come from more than one table"},
        {"select a from t1 x inner join t2 y on x.id = y.id", "come from more than one table"},
        {"select a from t1, t2", "come from more than one table"},
        {"select a from t where x in (select y from u, v)", ""},
        {"select a from t x, (select 1 as b) y", "come from more than one table"},
        {"select a from t union select a from u", "come from more than one query"},
        {"select a, count(*) from t group by a", "are groups of rows, not a table's own rows"},
        {"select a from (select a from t) x", "come from a subquery, not from a table"},
        {"select 1", "do not come from a table"},
        {"update t set a = 1", "do not come from a SELECT of a table"},
        {"exec sp_help", "do not come from a SELECT of a table"},
        {"use db; update t set a = 1", "do not come from a SELECT of a table"},
        {"use db; select a from t1, t2", "come from more than one table"},
        {"select a from t x", "cannot be traced back to one table"},
    };
    // The pair of pointers is copied into command and reason for each case.
    for (auto [command, reason] : cases)
        EXPECT_EQ(WhyNoBaseTable(command), reason) << command;
}

// Each statement LongStatements builds around the name must resolve to that name; the shape label
// identifies which one failed.
TEST(BaseTable, AStatementOfAMegabyteIsReadInOnePass)
{
    for (const LongStatement& statement : LongStatements("t"))
        EXPECT_EQ(BaseTableOf(statement.text), "t") << statement.shape;
    // 1 << 20 = 1,048,576 opening parentheses that never close: the call must return, with "",
    // even at this depth.
    EXPECT_EQ(BaseTableOf("select a from t where x in (" + std::string(1 << 20, '(')), "");
}

// One case pairs the server's field names with the table column each should map to.
struct BaseColumnsCase {
    const char* command;
    std::vector<std::string> fields;   // as the server names them
    std::vector<std::string> columns;  // of the table, "" for a worked-out value
};

// Aliases in their three forms must map back to the column: AS, "name =" and a quoted name.
// Qualified names drop their prefix, "]]" reads as "]", and "*" expands to the fields in order.
// Matching ignores case. Expressions, literals and variables give "".
TEST(BaseTable, EachFieldReadsItsColumnOfTheTableOrIsWorkedOut)
{
    // Worked case: for "select x, Orders.*, * from Orders" the fields are x, a, b, a, b. x maps to
    // x and Orders.* claims a and b, so the trailing * finds a and b already taken and gives ""
    // twice.
    const BaseColumnsCase cases[] = {
        {"select OrderID, Freight * 2 as tc from Orders", {"OrderID", "tc"}, {"OrderID", ""}},
        {"select OrderDate as d, d2 = ShipDate, [Ship Name] 'n' from Orders", {"d", "d2", "n"},
         {"OrderDate", "ShipDate", "Ship Name"}},
        {"select Orders.OrderID, dbo.Orders.[a]]b] from dbo.Orders", {"OrderID", "a]b"}, {"OrderID", "a]b"}},
        {"select *, 1 from Orders", {"a", "b", ""}, {"a", "b", ""}},
        // A column read by two fields is the first one's: typed into both, one value would be lost.
        {"select x, Orders.*, * from Orders", {"x", "a", "b", "a", "b"}, {"x", "a", "b", "", ""}},
        {"select id, n, n as nm, N as [upper] from em", {"id", "n", "nm", "upper"}, {"id", "n", "", ""}},
        {"select [Order Date] as d, [order date] from Orders", {"d", "order date"}, {"Order Date", ""}},
        {"select 'lit', N'x', 0x1F, -a, $5 from t", {"", "", "", "", ""}, {"", "", "", "", ""}},
        {"select upper(a), (select 1) as s, a + b, a collate Latin1_General_CI_AS from t", {"", "s", "", "a"},
         {"", "", "", ""}},
        {"select case when a > 1 then a else b end as c, cast(a as int) as i from t", {"c", "i"}, {"", ""}},
        {"select null as n, @v as v, @@spid as s, current_timestamp as now, user as u from t",
         {"n", "v", "s", "now", "u"}, {"", "", "", "", ""}},
        {"select distinct top (3) percent with ties a, b from t order by a", {"a", "b"}, {"a", "b"}},
        {"select top 5 a from t", {"a"}, {"a"}},
        {"use db; select a -- , b\n, /* c, */ b as [x y] from t", {"a", "x y"}, {"a", "b"}},
        // Rows of no one table, or a list that does not match the fields: no field is the table's.
        {"select a, b from t1 join t2 on t1.id = t2.id", {"a", "b"}, {"", ""}},
        {"select a, b from t", {"a"}, {""}},
        {"select a from t", {"a", "b"}, {"", ""}},
        {"select *, * from t", {"a", "b", "c"}, {"", "", ""}},
    };
    // Whole vectors are compared, so one wrong position fails the case.
    for (const BaseColumnsCase& c : cases)
        EXPECT_EQ(BaseColumnsOf(c.command, c.fields), c.columns) << c.command;
}

// Runs `body` in a child process: a crash there (the stack overflowing) is
// this test's failure with the signal named, not the end of the test run.
void InChildProcess(const std::function<void()>& body)
{
    // fork gives the child its own copy of the process; a crash there ends only the child.
    const pid_t child = fork();
    // A negative value means no child was created.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Thrown errors end the child with 3; the _com_error's description goes to the shared
        // stderr first, so the parent's output shows it.
        try {
            body();
        } catch (const _com_error& e) {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(e.Description()));
            // _exit skips atexit handlers and static destructors, so the child does not run the
            // test framework's shutdown as if it were the whole run.
            _exit(3);
        } catch (...) {
            _exit(3);
        }
        // HasFailure reads the child's own copy of the test state; exit code 2 is the only way
        // those failures reach the parent.
        _exit(::testing::Test::HasFailure() ? 2 : 0);
    }
    int status = 0;
    // Blocks until the child ends and fills status with how it ended.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A death by signal, such as a stack overflow's segmentation fault, is reported by its number
    // instead of taking down the run.
    if (WIFSIGNALED(status))
        FAIL() << "the child process died of signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    // 0 is success; the message decodes the child's other two exit codes.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: an expectation failed in the child, 3: it threw";
}

TEST(BaseTable, AMegabyteSelectRunsThroughTheProviderAndItsRowsCanBeChanged)
{
    InChildProcess([] {
        // Everything runs inside the child, so the connection and its server session belong to the
        // child process.
        _ConnectionPtr connection = OpenEmbedded();
        // Slow builds (the sanitizers') take more than the default half minute for the longest shapes.
        connection->PutCommandTimeout(0);
        // The table starts with two rows, ids 0 and 1; each statement shape must read both.
        connection->Execute("create table Wide (id int primary key, name varchar(20))", nullptr, adCmdText);
        connection->Execute("insert into Wide values (0, 'zero') insert into Wide values (1, 'one')", nullptr,
                            adCmdText);
        int changed = 0;
        for (const LongStatement& statement : LongStatements("Wide")) {
            _RecordsetPtr rs("ADODB.Recordset");
            // A keyset cursor with optimistic locking is needed so the recordset can scroll back
            // and write a change.
            rs->Open(statement.text.c_str(), _variant_t(static_cast<IDispatch*>(connection)), adOpenKeyset,
                     adLockOptimistic, adCmdText);
            long rows = 0;
            for (; !rs->GetEOF(); rs->MoveNext())
                ++rows;
            EXPECT_EQ(rows, 2) << statement.shape;
            // The provider found the table: a change goes back to it.
            rs->MoveFirst();
            // Each shape writes a fresh id, 100 + changed: the first writes 100, the next 101, so
            // no write repeats an id already in the primary key.
            rs->GetFields()->GetItem("id")->PutValue(100L + changed);
            rs->Update();
            ++changed;
            rs->Close();
            // After ++changed, 99 + changed is the id just written: changed 0 writes 100, becomes
            // 1, and 99 + 1 = 100 is sought. The count of 1 is read on the connection, so it shows
            // the change reached the table.
            _RecordsetPtr check = connection->Execute(
                ("select count(*) from Wide where id = " + std::to_string(99 + changed)).c_str(), nullptr, adCmdText);
            EXPECT_EQ(static_cast<long>(check->GetCollect(0L)), 1) << statement.shape;
        }
    });
}

}  // namespace
