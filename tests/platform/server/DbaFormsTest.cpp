// Forms DBA scripts lean on: INSERT ... EXEC, master's spt_values, INDEXKEY_PROPERTY
// and GROUP BY ROLLUP (...) / CUBE (...), each answered as SQL Server answers it.
#include "ServerFixture.h"

namespace tw::server::test {

// The rows of every result set the procedure or batch gives go into the table; its
// messages still reach the client, its results do not.
INSTANTIATE_TEST_SUITE_P(
    InsertExec, StatementTest,
    ::testing::Values(
        StatementCase{"CREATE TABLE #o (OrderID int, OrderDate datetime, ShippedDate datetime, Freight money) "
                      "DECLARE @n int "
                      "INSERT INTO #o EXEC dbo.usp_CustomerOrders 1, @n OUTPUT "
                      "SELECT COUNT(*) - @n, SUM(CASE WHEN Freight IS NULL THEN 1 ELSE 0 END) FROM #o "
                      "SELECT COUNT(*) FROM #o o JOIN Orders x ON x.OrderID = o.OrderID AND x.Freight = o.Freight "
                      "AND x.OrderDate = o.OrderDate WHERE x.CustomerID = 1 HAVING COUNT(*) = @n",
                      "0|0;" /* the same rows, every one */ "3"},
        StatementCase{"DECLARE @t TABLE (n int, name nvarchar(20), price decimal(9,2), b varbinary(4)) "
                      "INSERT @t (n, name, price, b) EXEC ('SELECT 1, N''it''''s'', 12.5, 0x0A0B "
                      "SELECT 2, NULL, -0.25, NULL PRINT ''printed''') SELECT n, name, price, b FROM @t ORDER BY n",
                      "1|it's|12.50|0x0A0B;2|NULL|-0.25|NULL"},
        StatementCase{"CREATE TABLE #w (spid smallint, ecid smallint, status nchar(30), loginame nchar(128), "
                      "hostname nchar(128), blk char(5), dbname nvarchar(128), cmd nchar(16)) "
                      "INSERT INTO #w EXECUTE sp_who SELECT COUNT(*) FROM #w WHERE spid = @@SPID",
                      "1"},
        StatementCase{"CREATE TABLE #e (a int) INSERT #e EXEC ('SELECT 1 WHERE 1 = 0') SELECT COUNT(*) FROM #e", "0"},
        StatementCase{"CREATE TABLE #e (a int) INSERT #e EXEC ('SELECT 1, 2') SELECT COUNT(*) FROM #e",
                      "213 Insert Error: Column name or number of supplied values does not match table definition."},
        StatementCase{"CREATE TABLE #e (a int) INSERT #e EXEC ('SELECT 1 SELECT 2, 3')",
                      "213 Insert Error: Column name or number of supplied values does not match table definition."},
        StatementCase{"CREATE TABLE #e (a int) INSERT #e EXEC no_such_procedure",
                      "2812 Could not find stored procedure 'no_such_procedure'."}),
    StatementCaseName);

// master..spt_values: numbers, and the names of object types, index and database status bits.
INSTANTIATE_TEST_SUITE_P(
    ServerValues, StatementTest,
    ::testing::Values(
        StatementCase{"SELECT COUNT(*), MIN(number), MAX(number) FROM master..spt_values WHERE type = 'P'", "2048|0|2047"},
        StatementCase{"SELECT v.name FROM master.dbo.spt_values v, sysobjects o WHERE o.name = 'Customers' AND "
                      "v.type = 'O9T' AND SUBSTRING(v.name, 1, 2) = o.xtype",
                      "U  user table"},
        StatementCase{"SELECT name FROM master.dbo.spt_values WHERE type = 'I' AND number IN (2, 16) ORDER BY number",
                      "unique;clustered"},
        StatementCase{"SELECT name FROM master.dbo.spt_values WHERE type = 'D' AND number = 512", "offline"}),
    StatementCaseName);

// INDEXKEY_PROPERTY takes the object id, the index id, the key's position and a property name. For
// Customers' index 1, key 1 is column 1 and ascending, while key 2 and an unknown property both
// give NULL. For IX_KeyProps on (c, a), key 1 is column 3 (c) and key 2 is column 1 (a): the key
// order follows the index, not the table. The table is dropped in the same batch.
INSTANTIATE_TEST_SUITE_P(
    IndexKeyProperty, StatementTest,
    ::testing::Values(
        StatementCase{"CREATE TABLE #k (a int, b int, c int) "
                      "SELECT INDEXKEY_PROPERTY(OBJECT_ID('Customers'), 1, 1, 'ColumnId'), "
                      "INDEXKEY_PROPERTY(OBJECT_ID('Customers'), 1, 1, 'IsDescending'), "
                      "INDEXKEY_PROPERTY(OBJECT_ID('Customers'), 1, 2, 'ColumnId'), "
                      "INDEXKEY_PROPERTY(OBJECT_ID('Customers'), 1, 1, 'NoSuchProperty')",
                      "1|0|NULL|NULL"},
        StatementCase{"CREATE TABLE dbo.KeyProps (a int, b int, c int) CREATE INDEX IX_KeyProps ON KeyProps (c, a) "
                      "SELECT k.keyno, INDEXKEY_PROPERTY(k.id, k.indid, k.keyno, 'ColumnId') FROM sysindexkeys k "
                      "JOIN sysindexes i ON i.id = k.id AND i.indid = k.indid WHERE i.name = 'IX_KeyProps' "
                      "ORDER BY k.keyno DROP TABLE KeyProps",
                      "1|3;2|1"}),
    StatementCaseName);

// ROLLUP (...) and CUBE (...) are WITH ROLLUP and WITH CUBE.
INSTANTIATE_TEST_SUITE_P(
    Grouping, StatementTest,
    ::testing::Values(
        StatementCase{"CREATE TABLE #g (a char(1), b int, n int) INSERT #g VALUES ('x', 1, 1) INSERT #g VALUES ('x', 2, 2) "
                      "INSERT #g VALUES ('y', 1, 4) "
                      "SELECT a, b, SUM(n) FROM #g GROUP BY ROLLUP (a, b)",
                      "x|1|1;x|2|2;x|NULL|3;y|1|4;y|NULL|4;NULL|NULL|7"},
        StatementCase{"CREATE TABLE #g (a char(1), b int, n int) INSERT #g VALUES ('x', 1, 1) INSERT #g VALUES ('y', 1, 4) "
                      "SELECT a, b, SUM(n) FROM #g GROUP BY CUBE (a, b)",
                      "x|1|1;x|NULL|1;y|1|4;y|NULL|4;NULL|1|5;NULL|NULL|5"},
        StatementCase{"CREATE TABLE #g (a char(1), n int) INSERT #g VALUES ('x', 1) "
                      "SELECT a, SUM(n) FROM #g GROUP BY ROLLUP (a) WITH ROLLUP",
                      "156 Incorrect syntax near the keyword 'WITH'."}),
    StatementCaseName);

} // namespace tw::server::test

namespace tw::server::test {

// SET options the session properties send: those whose meaning the server keeps are taken.
INSTANTIATE_TEST_SUITE_P(
    SessionOptions, StatementTest,
    ::testing::Values(
        StatementCase{"SET QUERY_GOVERNOR_COST_LIMIT 0 SELECT 1", "1"},
        StatementCase{"SET QUERY_GOVERNOR_COST_LIMIT 300",
                      "40000 SET QUERY_GOVERNOR_COST_LIMIT 300 is not supported by the embedded server."},
        StatementCase{"SET FORCEPLAN ON SELECT COUNT(*) FROM Orders o JOIN Customers c "
                      "ON c.CustomerID = o.CustomerID WHERE o.OrderID = 1 SET FORCEPLAN OFF",
                      "1"},
        StatementCase{"SET XACT_ABORT ON SELECT @@OPTIONS & 16384 SET XACT_ABORT OFF SELECT @@OPTIONS & 16384",
                      "16384;0"}),
    StatementCaseName);

// With XACT_ABORT ON a run-time error rolls the transaction back and ends the batch.
TEST_F(ServerTest, XactAbortRollsBackAndEndsTheBatch)
{
    // #x is created before BEGIN TRAN, so it outlives the rollback. The second INSERT repeats the
    // primary key and so raises the error that XACT_ABORT acts on.
    const BufferedSink sink = Run("CREATE TABLE #x (a int PRIMARY KEY) SET XACT_ABORT ON BEGIN TRAN "
                                  "INSERT #x VALUES (1) INSERT #x VALUES (1) SELECT 'not reached'");
    // Asserted non-null before it is dereferenced on the next line.
    ASSERT_NE(sink.FirstError(), nullptr);
    EXPECT_EQ(sink.FirstError()->number, 2627);
    // No result set, because the batch ended at the failed INSERT and the SELECT never ran.
    EXPECT_TRUE(sink.resultSets.empty()) << Describe(sink);
    // Zero: XACT_ABORT rolled back the transaction the batch opened.
    EXPECT_EQ(session->TranCount(), 0);
    // The first INSERT was undone with the transaction, so the table is empty. The trailing SET
    // turns the option off for the part that follows.
    EXPECT_EQ(Outcome(Run("SELECT COUNT(*) FROM #x SET XACT_ABORT OFF")), "0");
    // Off, the failed statement alone is undone and the batch goes on.
    EXPECT_EQ(Outcome(Run("BEGIN TRAN INSERT #x VALUES (1) INSERT #x VALUES (1)")).substr(0, 5), "2627 ");
    // The failed batch left its transaction open: @@TRANCOUNT is 1, and the first row of that
    // batch is kept. The ROLLBACK closes the transaction so the session ends the test with none
    // open.
    EXPECT_EQ(Outcome(Run("SELECT @@TRANCOUNT, COUNT(*) FROM #x ROLLBACK")), "1|1");
}

} // namespace tw::server::test
