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
        if (row[0].kind != ValueKind::Null)
            EXPECT_EQ(row[0].kind, c.kind) << c.batch << ": " << row[0].ToText();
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

} // namespace tw::server::test
