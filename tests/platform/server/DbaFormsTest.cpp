// Forms DBA scripts lean on: INSERT ... EXEC, master's spt_values, INDEXKEY_PROPERTY
// and GROUP BY ROLLUP (...) / CUBE (...), each answered as SQL Server answers it.
#include "ServerFixture.h"

namespace tw::server::test {

struct DbaCase {
    const char* batch;
    const char* outcome; // Outcome(): "number text" of the first error, else rows joined by ';'
};

class DbaFormsTest : public ServerTest, public ::testing::WithParamInterface<DbaCase> {};

TEST_P(DbaFormsTest, AnswersAsSqlServer)
{
    const BufferedSink sink = Run(GetParam().batch);
    EXPECT_EQ(Outcome(sink), GetParam().outcome) << GetParam().batch << "\n" << Describe(sink);
}

namespace {
auto CaseName = [](const ::testing::TestParamInfo<DbaCase>& info) { return "case" + std::to_string(info.index); };
} // namespace

// The rows of every result set the procedure or batch gives go into the table; its
// messages still reach the client, its results do not.
INSTANTIATE_TEST_SUITE_P(
    InsertExec, DbaFormsTest,
    ::testing::Values(
        DbaCase{"CREATE TABLE #o (OrderID int, OrderDate datetime, ShippedDate datetime, Freight money) "
                "DECLARE @n int "
                "INSERT INTO #o EXEC dbo.usp_CustomerOrders 1, @n OUTPUT "
                "SELECT COUNT(*) - @n, SUM(CASE WHEN Freight IS NULL THEN 1 ELSE 0 END) FROM #o "
                "SELECT COUNT(*) FROM #o o JOIN Orders x ON x.OrderID = o.OrderID AND x.Freight = o.Freight "
                "AND x.OrderDate = o.OrderDate WHERE x.CustomerID = 1 HAVING COUNT(*) = @n",
                "0|0;" /* the same rows, every one */ "3"},
        DbaCase{"DECLARE @t TABLE (n int, name nvarchar(20), price decimal(9,2), b varbinary(4)) "
                "INSERT @t (n, name, price, b) EXEC ('SELECT 1, N''it''''s'', 12.5, 0x0A0B "
                "SELECT 2, NULL, -0.25, NULL PRINT ''printed''') SELECT n, name, price, b FROM @t ORDER BY n",
                "1|it's|12.50|0x0A0B;2|NULL|-0.25|NULL"},
        DbaCase{"CREATE TABLE #w (spid smallint, ecid smallint, status nchar(30), loginame nchar(128), "
                "hostname nchar(128), blk char(5), dbname nvarchar(128), cmd nchar(16)) "
                "INSERT INTO #w EXECUTE sp_who SELECT COUNT(*) FROM #w WHERE spid = @@SPID",
                "1"},
        DbaCase{"CREATE TABLE #e (a int) INSERT #e EXEC ('SELECT 1 WHERE 1 = 0') SELECT COUNT(*) FROM #e", "0"},
        DbaCase{"CREATE TABLE #e (a int) INSERT #e EXEC ('SELECT 1, 2') SELECT COUNT(*) FROM #e",
                "213 Insert Error: Column name or number of supplied values does not match table definition."},
        DbaCase{"CREATE TABLE #e (a int) INSERT #e EXEC ('SELECT 1 SELECT 2, 3')",
                "213 Insert Error: Column name or number of supplied values does not match table definition."},
        DbaCase{"CREATE TABLE #e (a int) INSERT #e EXEC no_such_procedure",
                "2812 Could not find stored procedure 'no_such_procedure'."}),
    CaseName);

// master..spt_values: numbers, and the names of object types, index and database status bits.
INSTANTIATE_TEST_SUITE_P(
    ServerValues, DbaFormsTest,
    ::testing::Values(
        DbaCase{"SELECT COUNT(*), MIN(number), MAX(number) FROM master..spt_values WHERE type = 'P'", "2048|0|2047"},
        DbaCase{"SELECT v.name FROM master.dbo.spt_values v, sysobjects o WHERE o.name = 'Customers' AND "
                "v.type = 'O9T' AND SUBSTRING(v.name, 1, 2) = o.xtype",
                "U  user table"},
        DbaCase{"SELECT name FROM master.dbo.spt_values WHERE type = 'I' AND number IN (2, 16) ORDER BY number",
                "unique;clustered"},
        DbaCase{"SELECT name FROM master.dbo.spt_values WHERE type = 'D' AND number = 512", "offline"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    IndexKeyProperty, DbaFormsTest,
    ::testing::Values(
        DbaCase{"CREATE TABLE #k (a int, b int, c int) "
                "SELECT INDEXKEY_PROPERTY(OBJECT_ID('Customers'), 1, 1, 'ColumnId'), "
                "INDEXKEY_PROPERTY(OBJECT_ID('Customers'), 1, 1, 'IsDescending'), "
                "INDEXKEY_PROPERTY(OBJECT_ID('Customers'), 1, 2, 'ColumnId'), "
                "INDEXKEY_PROPERTY(OBJECT_ID('Customers'), 1, 1, 'NoSuchProperty')",
                "1|0|NULL|NULL"},
        DbaCase{"CREATE TABLE dbo.KeyProps (a int, b int, c int) CREATE INDEX IX_KeyProps ON KeyProps (c, a) "
                "SELECT k.keyno, INDEXKEY_PROPERTY(k.id, k.indid, k.keyno, 'ColumnId') FROM sysindexkeys k "
                "JOIN sysindexes i ON i.id = k.id AND i.indid = k.indid WHERE i.name = 'IX_KeyProps' "
                "ORDER BY k.keyno DROP TABLE KeyProps",
                "1|3;2|1"}),
    CaseName);

// ROLLUP (...) and CUBE (...) are WITH ROLLUP and WITH CUBE.
INSTANTIATE_TEST_SUITE_P(
    Grouping, DbaFormsTest,
    ::testing::Values(
        DbaCase{"CREATE TABLE #g (a char(1), b int, n int) INSERT #g VALUES ('x', 1, 1) INSERT #g VALUES ('x', 2, 2) "
                "INSERT #g VALUES ('y', 1, 4) "
                "SELECT a, b, SUM(n) FROM #g GROUP BY ROLLUP (a, b)",
                "x|1|1;x|2|2;x|NULL|3;y|1|4;y|NULL|4;NULL|NULL|7"},
        DbaCase{"CREATE TABLE #g (a char(1), b int, n int) INSERT #g VALUES ('x', 1, 1) INSERT #g VALUES ('y', 1, 4) "
                "SELECT a, b, SUM(n) FROM #g GROUP BY CUBE (a, b)",
                "x|1|1;x|NULL|1;y|1|4;y|NULL|4;NULL|1|5;NULL|NULL|5"},
        DbaCase{"CREATE TABLE #g (a char(1), n int) INSERT #g VALUES ('x', 1) "
                "SELECT a, SUM(n) FROM #g GROUP BY ROLLUP (a) WITH ROLLUP",
                "156 Incorrect syntax near the keyword 'WITH'."}),
    CaseName);

} // namespace tw::server::test
