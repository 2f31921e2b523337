// One batch each, as people paste them from install and DBA scripts, with
// the answer SQL Server gives: the first error, or every row of every result.
#include "ServerFixture.h"

namespace tw::server::test {

// Pairs one batch with the exact text its run must produce. Both members point at string literals,
// so the values built in the suites below last for the whole program and nothing has to own or
// free them.
struct BatchCase {
    // A whole batch, often several statements, sent in a single Run. Pieces split over lines are
    // adjacent literals that the compiler joins with nothing between them, so every piece but the
    // last ends in a space here. Without that space, "ORDER BY id " followed by "SELECT @s" would
    // become "idSELECT".
    const char* batch;
    // In the expected strings, columns within a row are separated by '|', and the rows of
    // successive result sets continue one ';' list. For example, "1;2;0" in RowCount is the two
    // UNION rows followed by the single @@ROWCOUNT row. Money prints with four decimals, as in
    // "3.0000|2". When a statement fails, the error text stands in place of all rows.
    const char* outcome; // Outcome(): "number text" of the first error, else rows joined by ';'
};

// Several suites instantiate this one fixture, each under its own prefix (Real, RowCount,
// TemporaryIdentity and the rest). gtest therefore reports a case under a name such as
// Real/ScriptAnswersTest.AnswersAsSqlServer/case2, and indexes restart at 0 in each suite.
class ScriptAnswersTest : public ServerTest, public ::testing::WithParamInterface<BatchCase> {};

// Runs once for every BatchCase in every instantiation of this fixture. The whole outcome text is
// compared, so one extra row, a different number format or a different error number fails the
// case. For example, in the first TopWithTies case, TOP 2 over prices 9, 5, 5, 3 sorted descending
// keeps the tied second 5 and gives the three rows "9.0000;5.0000;5.0000".
TEST_P(ScriptAnswersTest, AnswersAsSqlServer)
{
    // The batch reaches Run in one piece, so the temporary tables and variables it declares are
    // visible to its later statements, as the #d, #i and @t cases require.
    const BufferedSink sink = Run(GetParam().batch);
    // The batch text is streamed into the failure message because the case names carry only an
    // index. Without it, a failing "case3" would have to be counted out of the Values list by hand
    // to see which SQL failed.
    EXPECT_EQ(Outcome(sink), GetParam().outcome) << GetParam().batch;
}

// real is a 4-byte float: stored, converted and computed as one, so that money
// taken through a discount rounds to the cent as SQL Server rounds it.
INSTANTIATE_TEST_SUITE_P(
    Real, ScriptAnswersTest,
    ::testing::Values(
        BatchCase{"DECLARE @r real SET @r = 0.1 SELECT CAST(@r AS float)", "0.100000001490116"},
        BatchCase{"SELECT CAST(CAST(0.05 AS real) AS float), CAST(0.5 AS real) * 3", "0.0500000007450581|1.5"},
        // In doubles the second line would come to 1.12.
        BatchCase{"CREATE TABLE #d (p money, q smallint, d real) INSERT #d VALUES (28.50, 3, 0.05) "
                  "INSERT #d VALUES (1.25, 1, 0.1) "
                  "SELECT CAST(p * q * (1 - d) AS float), CAST(CONVERT(money, p * q * (1 - d) / 100) * 100 AS "
                  "varchar(20)) FROM #d ORDER BY p DESC",
                  "81.2249984741211|81.22;1.125|1.13"},
        BatchCase{"CREATE TABLE #d (d real) INSERT #d VALUES (0.05) INSERT #d SELECT 0.15 "
                  "SELECT COUNT(*) FROM #d WHERE d = 0.05 OR d IN (0.15) "
                  "SELECT COUNT(*) FROM #d WHERE d BETWEEN 0.05 AND 0.15 AND 1 - d <> 0.95 "
                  "SELECT COUNT(*) FROM #d WHERE d = CAST(0.05 AS float)",
                  "2;1;0"},
        BatchCase{"CREATE TABLE #d (d real) INSERT #d VALUES (0.1) UPDATE #d SET d = d + 0.2 "
                  "SELECT CAST(d AS float), CAST(SUM(d) AS float) FROM #d GROUP BY d",
                  "0.300000011920929|0.300000011920929"},
        BatchCase{"SELECT CAST(1e39 AS real)", "8115 Arithmetic overflow error converting expression to data type real."}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return "case" + std::to_string(info.index); });

// SET options leave @@ROWCOUNT at 0, an assignment at 1, as do PRINT and the
// other statements that touch no rows.
INSTANTIATE_TEST_SUITE_P(
    RowCount, ScriptAnswersTest,
    ::testing::Values(BatchCase{"SELECT 1 UNION SELECT 2 SET NOCOUNT OFF SELECT @@ROWCOUNT", "1;2;0"},
                      BatchCase{"SELECT 1 UNION SELECT 2 SET ROWCOUNT 0 SELECT @@ROWCOUNT", "1;2;0"},
                      BatchCase{"SELECT 1 UNION SELECT 2 DECLARE @v int SET @v = 5 SELECT @@ROWCOUNT", "1;2;1"},
                      BatchCase{"SELECT 1 UNION SELECT 2 DECLARE @v int SELECT @@ROWCOUNT", "1;2;2"},
                      BatchCase{"SELECT 1 UNION SELECT 2 PRINT 'x' SELECT @@ROWCOUNT", "1;2;0"},
                      BatchCase{"SELECT 1 UNION SELECT 2 BEGIN TRAN SELECT @@ROWCOUNT COMMIT", "1;2;0"}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return "case" + std::to_string(info.index); });

// Temporary tables and table variables number their identity from their own seed by their own increment.
INSTANTIATE_TEST_SUITE_P(
    TemporaryIdentity, ScriptAnswersTest,
    ::testing::Values(
        BatchCase{"CREATE TABLE #i (id int IDENTITY(100, 5), v int) INSERT #i (v) VALUES (1) INSERT #i (v) VALUES (2) "
                  "INSERT #i (v) SELECT v FROM #i SELECT id, v FROM #i ORDER BY id SELECT @@IDENTITY",
                  "100|1;105|2;110|1;115|2;115"},
        BatchCase{"DECLARE @t TABLE (id int IDENTITY(10, -2), v int) INSERT @t (v) VALUES (1) INSERT @t (v) VALUES (2) "
                  "SELECT id, v FROM @t ORDER BY v",
                  "10|1;8|2"},
        BatchCase{"CREATE TABLE #i (id int IDENTITY(100, 5)) DROP TABLE #i CREATE TABLE #i (id int IDENTITY, v int) "
                  "INSERT #i (v) VALUES (1) SELECT id FROM #i",
                  "1"},
        BatchCase{"CREATE TABLE #i (id int IDENTITY(100, 5), v int) SET IDENTITY_INSERT #i ON "
                  "INSERT #i (id, v) VALUES (7, 1) SET IDENTITY_INSERT #i OFF INSERT #i (v) VALUES (2) "
                  "SELECT id FROM #i ORDER BY v",
                  "7;12"}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return "case" + std::to_string(info.index); });

// TOP ... WITH TIES ordered by a name the select list gives.
INSTANTIATE_TEST_SUITE_P(
    TopWithTies, ScriptAnswersTest,
    ::testing::Values(
        BatchCase{"CREATE TABLE #p (n int, price money) INSERT #p VALUES (1, 5) INSERT #p VALUES (2, 3) "
                  "INSERT #p VALUES (3, 5) INSERT #p VALUES (4, 9) "
                  "SELECT TOP 2 WITH TIES price AS p FROM #p ORDER BY p DESC",
                  "9.0000;5.0000;5.0000"},
        BatchCase{"CREATE TABLE #p (n int, price money) INSERT #p VALUES (1, 5) INSERT #p VALUES (2, 3) "
                  "INSERT #p VALUES (3, 5) INSERT #p VALUES (4, 3) "
                  "SELECT TOP 1 WITH TIES price, COUNT(*) AS [count] FROM #p GROUP BY price ORDER BY [count] DESC, price",
                  "3.0000|2"}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return "case" + std::to_string(info.index); });

// CHECKSUM hashes values as the default collation compares them.
INSTANTIATE_TEST_SUITE_P(
    Checksum, ScriptAnswersTest,
    ::testing::Values(
        BatchCase{"SELECT CASE WHEN CHECKSUM('abc ', 1) = CHECKSUM('ABC', 1) THEN 1 ELSE 0 END, "
                  "CASE WHEN CHECKSUM('abc', 1) = CHECKSUM('abd', 1) THEN 1 ELSE 0 END, "
                  "CASE WHEN CHECKSUM(1, NULL) = CHECKSUM(1, 0) THEN 1 ELSE 0 END",
                  "1|0|0"},
        BatchCase{"SELECT COUNT(DISTINCT CHECKSUM(CompanyName, City)) - COUNT(*) FROM Customers", "0"},
        BatchCase{"SELECT CHECKSUM(*) FROM Customers", "40000 CHECKSUM(*) is not supported by the embedded server."}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return "case" + std::to_string(info.index); });

// A refusal names what is not supported with the verb its number takes.
INSTANTIATE_TEST_SUITE_P(
    NotSupportedWording, ScriptAnswersTest,
    ::testing::Values(
        BatchCase{"CREATE TABLE #c (a int, b AS a + 1)",
                  "40000 Computed columns are not supported by the embedded server."},
        BatchCase{"SELECT 1 WHERE 2 > ALL (SELECT 1)",
                  "40000 Comparisons with ALL, ANY or SOME are not supported by the embedded server."},
        BatchCase{"SELECT * FROM far.Northwind.dbo.Customers",
                  "40000 Linked servers are not supported by the embedded server."},
        BatchCase{"CREATE FUNCTION dbo.fm () RETURNS @t TABLE (a int) AS BEGIN INSERT @t VALUES (1) RETURN END",
                  "40000 Multi-statement table-valued functions are not supported by the embedded server."},
        BatchCase{"CREATE TRIGGER tri ON Customers INSTEAD OF INSERT AS SELECT 1",
                  "40000 INSTEAD OF triggers are not supported by the embedded server."},
        BatchCase{"DECLARE @c CURSOR", "40000 Cursor variables are not supported by the embedded server."},
        BatchCase{"DECLARE @c int, @t TABLE (a int)",
                  "40000 Table variables declared beside others are not supported by the embedded server."},
        BatchCase{"BEGIN DISTRIBUTED TRANSACTION",
                  "40000 Distributed transactions are not supported by the embedded server."},
        BatchCase{"DECLARE k CURSOR KEYSET FOR SELECT 1",
                  "40000 Cursors that are KEYSET (only read-only STATIC, FAST_FORWARD and FORWARD_ONLY ones) are not "
                  "supported by the embedded server."},
        BatchCase{"CREATE DATABASE Sorted WITH TRUSTWORTHY ON",
                  "40000 CREATE DATABASE WITH options are not supported by the embedded server."},
        BatchCase{"SELECT CHECKSUM(*) FROM Customers", "40000 CHECKSUM(*) is not supported by the embedded server."}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return "case" + std::to_string(info.index); });

// A SELECT that assigns variables does so row by row, in ORDER BY order: an
// expression reading a variable sees what the rows before gave it, and a later
// assignment of one row sees the earlier ones of that row.
// Each batch runs after one that fills #t with three clients out of id order.
class RowByRowAssignmentTest : public ServerTest, public ::testing::WithParamInterface<BatchCase> {};

// Unlike AnswersAsSqlServer, this test prefixes every case with a fixed setup that creates #t in
// the same batch, inserting ids in the order 3, 1, 2. Cases with no ORDER BY are written so their
// answer does not depend on row order: summing qty gives 5 + 2 + 7 = 14 in any order. The case
// "SELECT @x = qty ... ORDER BY id" instead relies on the sort and ends on Zoë's 5.
TEST_P(RowByRowAssignmentTest, AssignsAsSqlServer)
{
    // Wrapping the case text in std::string makes the + a string concatenation. Adding the setup
    // literal straight to the const char* would try to add two pointers and fail to compile. The
    // setup ends in a space so the case's first keyword stays a separate word.
    const BufferedSink sink = Run("CREATE TABLE #t (id int, client nvarchar(20), qty int) "
                                  "INSERT #t VALUES (3, N'Zoë', 5) INSERT #t VALUES (1, N'Ann', 2) "
                                  "INSERT #t VALUES (2, N'Bob', 7) " +
                                  std::string(GetParam().batch));
    // Same comparison as AnswersAsSqlServer. The failure message shows only the case's own batch,
    // because the setup text is the same fixed prefix for every case.
    EXPECT_EQ(Outcome(sink), GetParam().outcome) << GetParam().batch;
}

// The name lambda numbers cases by position, so inserting a case renames every later one. With
// ORDER BY id the rows come as Ann (2), Bob (7), Zoë (5), so "@n = @n + qty, @c = @c + CAST(@n
// ...)" gives @n 2, 9, 14 and @c "2 9 14 ". Starting from 1 and 1, "@a = @b, @b = @a + @b" moves
// through 1,2 then 2,4 then 4,8. WHERE id > 1 leaves 100 - 5 - 7 = 88.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowByRowAssignmentTest,
    ::testing::Values(
        BatchCase{"DECLARE @s nvarchar(max) = N'' SELECT @s = @s + client + N'; ' FROM #t ORDER BY id "
                                   "SELECT @s",
                  "Ann; Bob; Zoë; "},
        BatchCase{"DECLARE @s nvarchar(max) = N'' SELECT @s = @s + client + N',' FROM #t "
                                   "ORDER BY id DESC SELECT @s",
                  "Zoë,Bob,Ann,"},
        BatchCase{"DECLARE @n int = 0 SELECT @n = @n + qty FROM #t SELECT @n", "14"},
        BatchCase{"DECLARE @n int = 100 SELECT @n = @n - qty FROM #t WHERE id > 1 SELECT @n",
                  "88"},
        BatchCase{"DECLARE @s varchar(100) = '' SELECT TOP 2 @s = @s + CAST(id AS varchar(9)) "
                                   "FROM #t ORDER BY qty DESC SELECT @s",
                  "23"},
        // Left to right within a row: @c reads the @n this row has just given.
        BatchCase{"DECLARE @n int = 0, @c varchar(50) = '' "
                                   "SELECT @n = @n + qty, @c = @c + CAST(@n AS varchar(9)) + ' ' FROM #t ORDER BY id "
                                   "SELECT @n, @c",
                  "14|2 9 14 "},
        BatchCase{"DECLARE @s nvarchar(200) = N'' "
                                   "CREATE TABLE #o (id int, total int) INSERT #o VALUES (1, 10) INSERT #o VALUES (2, 20) "
                                   "SELECT @s = @s + c.client + N'=' + CAST(o.total AS nvarchar(9)) + N' ' "
                                   "FROM #t AS c JOIN #o AS o ON o.id = c.id ORDER BY o.total DESC SELECT @s",
                  "Bob=20 Ann=10 "},
        BatchCase{"DECLARE @v TABLE (k int, w varchar(5)) INSERT @v VALUES (2, 'b') INSERT @v VALUES (1, 'a') "
                  "DECLARE @s varchar(20) = '>' SELECT @s = @s + w FROM @v ORDER BY k SELECT @s",
                  ">ab"},
        BatchCase{"CREATE TABLE ledger (k int, amount int) INSERT ledger VALUES (1, 4) INSERT ledger VALUES (2, 6) "
                  "DECLARE @sum int = 1 SELECT @sum = @sum * amount FROM ledger SELECT @sum DROP TABLE ledger",
                  "24"},
        // No row leaves the variables as they were.
        BatchCase{"DECLARE @s varchar(20) = 'kept', @n int = 7 "
                                   "SELECT @s = @s + client, @n = @n + 1 FROM #t WHERE id > 10 SELECT @s, @n",
                  "kept|7"},
        // Reading none of the assigned variables: the last row's value stays.
        BatchCase{"DECLARE @x int SELECT @x = qty FROM #t ORDER BY id SELECT @x", "5"},
        BatchCase{"DECLARE @c int SELECT @c = COUNT(*) FROM #t SELECT @c", "3"},
        BatchCase{"DECLARE @a int = 1, @b int = 1 SELECT @a = @b, @b = @a + @b FROM #t SELECT @a, @b",
                  "4|8"},
        BatchCase{"DECLARE @n int = 0 SELECT @n = @n + CASE WHEN client = 'ann' THEN 10 ELSE 1 END FROM #t SELECT @n",
                  "12"},
        BatchCase{"DECLARE @s nvarchar(50) = N'' SELECT @s = @s + LEFT(client, 1) FROM #t GROUP BY client "
                  "ORDER BY client DESC SELECT @s",
                  "ZBA"},
        BatchCase{"DECLARE @s varchar(50) = '', @k int = 10 SELECT @s = @s + CAST(qty * @k AS varchar(9)) + ',' "
                  "FROM #t WHERE client LIKE '%o%' ORDER BY qty DESC SELECT @s",
                  "70,50,"},
        BatchCase{"DECLARE @s varchar(50) = '' SELECT @s = @s + CASE WHEN client LIKE 'A%' THEN UPPER(LEFT(client, 2)) "
                  "WHEN id IN (2, 9) THEN LOWER(client) WHEN qty BETWEEN 4 AND 6 THEN 'z' ELSE '?' END "
                  "+ ISNULL(NULL, '') FROM #t ORDER BY id SELECT @s",
                  "ANbobz"},
        BatchCase{"CREATE TABLE #d (d datetime, p decimal(9,2)) INSERT #d VALUES ('20240105', 1.10) "
                  "INSERT #d VALUES ('20240201', 2.25) DECLARE @s varchar(50) = '', @m decimal(9,2) = 0 "
                  "SELECT @s = @s + CONVERT(varchar(10), d, 112) + ';', @m = @m + p FROM #d WHERE d > '20240101' "
                  "ORDER BY d DESC SELECT @s, @m",
                  "20240201;20240105;|3.35"},
        BatchCase{"DECLARE @a int, @b int SELECT @a = 1, @b = @a + 1 SELECT @a, @b", "1|2"}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return "case" + std::to_string(info.index); });

} // namespace tw::server::test
