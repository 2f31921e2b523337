// A UNION's column has the type of higher precedence among its branches', and
// every row comes as a value of that type, converted as SQL Server converts it
// (a first branch of a typed NULL included); and the string functions build
// values past 8,000 bytes for (max) arguments only.
#include "ServerFixture.h"

namespace tw::server::test {

struct CompoundCase {
    const char* batch;
    const char* typeName; // of the first column, as the client is told it
    ValueKind kind;       // of every non-NULL cell of the first column
    const char* outcome;  // Outcome(): the rows, or "number text" of the error
};

class CompoundColumnTest : public ServerTest, public ::testing::WithParamInterface<CompoundCase> {};

TEST_P(CompoundColumnTest, EveryRowHasTheColumnsType)
{
    const CompoundCase& c = GetParam();
    const BufferedSink sink = Run(c.batch);
    EXPECT_EQ(Outcome(sink), c.outcome) << c.batch << "\n" << Describe(sink);
    if (sink.HasError() || sink.resultSets.empty())
        return;
    const ResultSet& set = sink.resultSets.front();
    ASSERT_FALSE(set.columns.empty());
    EXPECT_EQ(set.columns[0].typeName, c.typeName) << c.batch;
    for (const Row& row : set.rows)
        if (row[0].kind != ValueKind::Null) {
            EXPECT_EQ(row[0].kind, c.kind) << c.batch << ": " << row[0].ToText();
        }
}

INSTANTIATE_TEST_SUITE_P(
    TypedNullFirst, CompoundColumnTest,
    ::testing::Values(
        CompoundCase{"SELECT CAST(NULL AS datetime) dt UNION ALL SELECT '2000-02-29'", "datetime", ValueKind::DateTime,
                     "NULL;2000-02-29 00:00:00.000"},
        CompoundCase{"SELECT CAST(NULL AS varbinary(4)) vb UNION ALL SELECT 0x01", "varbinary", ValueKind::Binary,
                     "NULL;0x01"},
        CompoundCase{"SELECT CAST(NULL AS int) i UNION ALL SELECT '42'", "int", ValueKind::Int, "NULL;42"},
        CompoundCase{"SELECT CAST(NULL AS decimal(5,2)) d UNION ALL SELECT 1.5", "decimal", ValueKind::Decimal,
                     "NULL;1.50"},
        CompoundCase{"SELECT CAST(NULL AS money) m UNION ALL SELECT 2", "money", ValueKind::Decimal, "NULL;2.0000"},
        CompoundCase{"SELECT CAST(NULL AS bit) b UNION ALL SELECT 'true'", "bit", ValueKind::Int, "NULL;1"},
        CompoundCase{"SELECT CAST(NULL AS nvarchar(10)) s UNION ALL SELECT 'abc'", "nvarchar", ValueKind::String,
                     "NULL;abc"},
        CompoundCase{"SELECT CAST(NULL AS uniqueidentifier) g UNION ALL SELECT '6F9619FF-8B86-D011-B42D-00C04FC964FF'",
                     "uniqueidentifier", ValueKind::String, "NULL;6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        // Both columns of one query, as typed in a query window.
        CompoundCase{"SELECT CAST(NULL AS datetime) dt, CAST(NULL AS varbinary(4)) vb UNION ALL SELECT '2000-02-29', "
                     "0x01",
                     "datetime", ValueKind::DateTime, "NULL|NULL;2000-02-29 00:00:00.000|0x01"},
        // The first branch is converted too, and keeps its column's name.
        CompoundCase{"SELECT '2000-02-29' AS d UNION ALL SELECT CAST(NULL AS datetime) ORDER BY d", "datetime",
                     ValueKind::DateTime, "NULL;2000-02-29 00:00:00.000"},
        CompoundCase{"SELECT CAST(NULL AS datetime) UNION ALL SELECT 'not a date'", "", ValueKind::Null,
                     "241 Conversion failed when converting datetime from character string."},
        CompoundCase{"SELECT CAST(NULL AS int) UNION ALL SELECT 'abc'", "", ValueKind::Null,
                     "245 Conversion failed when converting the varchar value 'abc' to data type int."},
        // A branch of a bare NULL, anywhere, leaves the column the type of the others.
        CompoundCase{"SELECT CAST(NULL AS datetime) dt UNION ALL SELECT NULL UNION ALL SELECT '2000-02-29'",
                     "datetime", ValueKind::DateTime, "NULL;NULL;2000-02-29 00:00:00.000"},
        CompoundCase{"SELECT CAST(1 AS decimal(5,2)) d UNION ALL SELECT NULL UNION ALL SELECT 0.5", "decimal",
                     ValueKind::Decimal, "1.00;NULL;0.50"},
        CompoundCase{"SELECT NULL AS n UNION ALL SELECT CAST(NULL AS datetime) UNION ALL SELECT '2000-02-29'",
                     "datetime", ValueKind::DateTime, "NULL;NULL;2000-02-29 00:00:00.000"},
        // UNION compares the converted values: one row.
        CompoundCase{"SELECT CAST('2000-02-29' AS datetime) UNION SELECT '2000-02-29 00:00'", "datetime",
                     ValueKind::DateTime, "2000-02-29 00:00:00.000"}));

struct LongStringCase {
    const char* expression; // SELECT'ed
    const char* expected;
};

class LongStringTest : public ServerTest, public ::testing::WithParamInterface<LongStringCase> {};

TEST_P(LongStringTest, MaxTypesGrowPast8000Bytes)
{
    EXPECT_EQ(Outcome(Run(std::string("SELECT ") + GetParam().expression)), GetParam().expected)
        << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, LongStringTest,
    ::testing::Values(
        LongStringCase{"LEN(REPLICATE(CAST('x' AS varchar(max)), 9000))", "9000"},
        LongStringCase{"LEN(REPLICATE('x', 9000))", "8000"},
        LongStringCase{"DATALENGTH(REPLICATE('abc', 3000))", "8000"},
        LongStringCase{"LEN(REPLICATE(CAST(N'x' AS nvarchar(max)), 5000))", "5000"},
        LongStringCase{"LEN(REPLICATE(N'x', 5000))", "4000"},
        LongStringCase{"DATALENGTH(REPLICATE(N'x', 5000))", "8000"},
        LongStringCase{"LEN(REPLICATE(CAST('ab' AS varchar(max)), 5000))", "10000"},
        LongStringCase{"DATALENGTH(SPACE(9000))", "8000"},
        LongStringCase{"LEN(CAST('x' AS varchar(max)) + SPACE(8000) + 'y')", "8002"},
        LongStringCase{"LEN(STUFF(REPLICATE(CAST('x' AS varchar(max)), 9000), 1, 1, 'yy'))", "9001"},
        LongStringCase{"LEN(REPLACE(REPLICATE(CAST('x' AS varchar(max)), 5000), 'x', 'ab'))", "10000"},
        LongStringCase{"LEN(REPLICATE(CAST('x' AS varchar(max)), 4000) + REPLICATE(CAST('y' AS varchar(max)), 5000))",
                       "9000"}));

// Strings joined by + and STUFF's result are cut at 8,000 bytes (4,000
// characters of nvarchar) unless a (max) value takes part; the cut keeps the
// first characters.
INSTANTIATE_TEST_SUITE_P(
    JoinedAndStuffed, LongStringTest,
    ::testing::Values(
        LongStringCase{"LEN(REPLICATE('x', 5000) + REPLICATE('y', 5000))", "8000"},
        LongStringCase{"DATALENGTH(REPLICATE('x', 5000) + REPLICATE('y', 5000))", "8000"},
        LongStringCase{"LEN(REPLACE(REPLICATE('x', 5000) + REPLICATE('y', 5000), 'x', ''))", "3000"},
        LongStringCase{"LEN(REPLICATE('a', 3000) + REPLICATE('b', 3000) + REPLICATE('c', 3000))", "8000"},
        LongStringCase{"RIGHT(REPLICATE('a', 3000) + REPLICATE('b', 3000) + REPLICATE('c', 3000), 1)", "c"},
        LongStringCase{"LEN(REPLICATE(N'x', 3000) + REPLICATE(N'y', 3000))", "4000"},
        LongStringCase{"DATALENGTH(REPLICATE(N'x', 3000) + REPLICATE(N'y', 3000))", "8000"},
        LongStringCase{"LEN(REPLICATE('x', 3000) + REPLICATE(N'y', 3000))", "4000"},
        LongStringCase{"LEN(REPLICATE('x', 7999) + 'yz')", "8000"},
        LongStringCase{"LEN(SPACE(10) + REPLICATE('x', 7000) + 'abc')", "7013"},
        // A (max) value anywhere makes the result (max); what was joined before it was cut already.
        LongStringCase{"LEN(CAST(REPLICATE('x', 5000) AS varchar(max)) + REPLICATE('y', 5000))", "10000"},
        LongStringCase{"LEN(REPLICATE('x', 5000) + CAST(REPLICATE('y', 5000) AS varchar(max)))", "10000"},
        LongStringCase{"LEN(REPLICATE('x', 5000) + REPLICATE('y', 5000) + CAST('z' AS varchar(max)))", "8001"},
        LongStringCase{"LEN(REPLICATE(N'x', 3000) + CAST(REPLICATE(N'y', 3000) AS nvarchar(max)))", "6000"},
        LongStringCase{"LEN(STUFF(REPLICATE('x', 8000), 1, 0, 'yy'))", "8000"},
        LongStringCase{"LEFT(STUFF(REPLICATE('x', 8000), 1, 0, 'yy'), 3)", "yyx"},
        LongStringCase{"LEN(STUFF(REPLICATE(N'x', 4000), 2, 1, N'abc'))", "4000"},
        LongStringCase{"LEN(STUFF(CAST(REPLICATE('x', 8000) AS varchar(max)), 1, 0, 'yy'))", "8002"},
        LongStringCase{"STUFF('abcdef', 2, 3, 'XY')", "aXYef"},
        LongStringCase{"STUFF('abc', 5, 1, 'x')", "NULL"}));

// The same in batches: columns, variables and CONCAT_NULL_YIELDS_NULL OFF.
INSTANTIATE_TEST_SUITE_P(
    JoinedInBatches, StatementTest,
    ::testing::Values(
        StatementCase{"CREATE TABLE #Halves (a varchar(6000), b varchar(6000)) "
                      "INSERT #Halves VALUES (REPLICATE('x', 6000), REPLICATE('y', 6000)) "
                      "SELECT LEN(a + b), LEN(b + a + a) FROM #Halves DROP TABLE #Halves",
                      "8000|8000"},
        StatementCase{"DECLARE @a varchar(6000), @m varchar(max) SET @a = REPLICATE('x', 6000) SET @m = @a "
                      "SELECT LEN(@a + @a), LEN(@m + @a), LEN(@a + @a + @m)",
                      "8000|12000|14000"},
        StatementCase{"DECLARE @n nvarchar(3000) SET @n = REPLICATE(N'n', 3000) SELECT LEN(@n + @n)", "4000"},
        StatementCase{"SET CONCAT_NULL_YIELDS_NULL OFF SELECT LEN(REPLICATE('x', 5000) + REPLICATE('y', 5000)), "
                      "LEN(REPLICATE('x', 5000) + NULL) SET CONCAT_NULL_YIELDS_NULL ON",
                      "8000|5000"},
        // CONCAT came after this server's version: it is no function here.
        StatementCase{"SELECT CONCAT('a', 'b')", "195 'CONCAT' is not a recognized built-in function name."}),
    StatementCaseName);

// NCHAR gives the character of every UTF-16 code unit, and UNICODE gives the
// code back; codes outside 0 to 65535 give NULL.
INSTANTIATE_TEST_SUITE_P(
    NationalCharacters, ExpressionTest,
    ::testing::Values(ExpressionCase{"NCHAR(26085)", "\xE6\x97\xA5"}, ExpressionCase{"NCHAR(1055)", "\xD0\x9F"},
                      ExpressionCase{"NCHAR(65)", "A"}, ExpressionCase{"NCHAR(233)", "\xC3\xA9"},
                      ExpressionCase{"NCHAR(8364) + NCHAR(256)", "\xE2\x82\xAC\xC4\x80"},
                      ExpressionCase{"NCHAR(65536)", "NULL"}, ExpressionCase{"NCHAR(-1)", "NULL"},
                      ExpressionCase{"NCHAR(NULL)", "NULL"}, ExpressionCase{"LEN(NCHAR(26085))", "1"},
                      ExpressionCase{"DATALENGTH(NCHAR(1055))", "2"}, ExpressionCase{"UNICODE(NCHAR(1))", "1"},
                      ExpressionCase{"UNICODE(NCHAR(127))", "127"}, ExpressionCase{"UNICODE(NCHAR(128))", "128"},
                      ExpressionCase{"UNICODE(NCHAR(255))", "255"}, ExpressionCase{"UNICODE(NCHAR(256))", "256"},
                      ExpressionCase{"UNICODE(NCHAR(1055))", "1055"}, ExpressionCase{"UNICODE(NCHAR(2047))", "2047"},
                      ExpressionCase{"UNICODE(NCHAR(2048))", "2048"}, ExpressionCase{"UNICODE(NCHAR(26085))", "26085"},
                      ExpressionCase{"UNICODE(NCHAR(55295))", "55295"}, ExpressionCase{"UNICODE(NCHAR(57344))", "57344"},
                      ExpressionCase{"UNICODE(NCHAR(65535))", "65535"},
                      ExpressionCase{"UNICODE(N'x' + NCHAR(1055))", "120"},
                      ExpressionCase{"CHARINDEX(NCHAR(26085), N'ab' + NCHAR(26085))", "3"}));

} // namespace tw::server::test
