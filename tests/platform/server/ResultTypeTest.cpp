// The type a value keeps where SQL Server keeps it: a sign over money,
// decimal and int; the string functions over varchar and nvarchar; the
// columns of a table made by SELECT ... INTO, temporary or not.
#include "ServerFixture.h"

namespace tw::server::test {

// Gadgets(Name varchar(20), Wide nvarchar(20), Code char(6), Price money,
// Weight decimal(7,2), Qty int, Made datetime, Ratio float, Small smallint).
class ResultTypeTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        BufferedSink sink = Run(
            "IF OBJECT_ID('dbo.Gadgets') IS NOT NULL DROP TABLE dbo.Gadgets\n"
            "IF OBJECT_ID('dbo.GadgetCopy') IS NOT NULL DROP TABLE dbo.GadgetCopy\n"
            "CREATE TABLE dbo.Gadgets (Name varchar(20) NULL, Wide nvarchar(20) NULL, Code char(6) NULL, "
            "Price money NULL, Weight decimal(7,2) NULL, Qty int NULL, Made datetime NULL, Ratio float NULL, "
            "Small smallint NULL)\n"
            "INSERT dbo.Gadgets VALUES (' Widget', N' Widget', 'ab', 12.5, 3.25, 7, '20240102', 0.5, 3)");
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
    }
    void TearDown() override
    {
        Run("DROP TABLE dbo.Gadgets\nIF OBJECT_ID('dbo.GadgetCopy') IS NOT NULL DROP TABLE dbo.GadgetCopy");
    }
};

struct TypedQueryCase {
    const char* batch;
    const char* types; // of the last result set's columns, as ColumnTypes spells them
    const char* rows;  // Outcome() of the batch
};

class TypedQueryTest : public ResultTypeTest, public ::testing::WithParamInterface<TypedQueryCase> {};

TEST_P(TypedQueryTest, AnswersWithSqlServersTypeAndValue)
{
    const BufferedSink sink = Run(GetParam().batch);
    ASSERT_FALSE(sink.HasError()) << GetParam().batch << "\n" << Describe(sink);
    ASSERT_FALSE(sink.resultSets.empty()) << GetParam().batch;
    EXPECT_EQ(ColumnTypes(sink.resultSets.back()), GetParam().types) << GetParam().batch;
    EXPECT_EQ(Outcome(sink), GetParam().rows) << GetParam().batch;
}

// A sign keeps its operand's type: money keeps its four decimals.
INSTANTIATE_TEST_SUITE_P(
    Signs, TypedQueryTest,
    ::testing::Values(
        TypedQueryCase{"SELECT -Price, +Price, -Weight, +Weight FROM dbo.Gadgets", "money money decimal(7,2) decimal(7,2)",
                       "-12.5000|12.5000|-3.25|3.25"},
        TypedQueryCase{"SELECT -Qty, +Qty, -Small, -Ratio FROM dbo.Gadgets", "int int smallint float", "-7|7|-3|-0.5"},
        TypedQueryCase{"SELECT -Price * Qty, -(Price), - -Price FROM dbo.Gadgets", "money money money",
                       "-87.5000|-12.5000|12.5000"},
        TypedQueryCase{"SELECT -g.Price FROM dbo.Gadgets g WHERE -g.Price < 0", "money", "-12.5000"},
        TypedQueryCase{"DECLARE @m money, @d decimal(5,1) SELECT @m = Price, @d = Weight FROM dbo.Gadgets "
                       "SELECT -@m, -@d",
                       "money decimal(5,1)", "-12.5000|-3.3"}));

// The string functions give varchar over varchar and char, nvarchar over
// nvarchar: DATALENGTH counts one byte a character of the one, two of the other.
INSTANTIATE_TEST_SUITE_P(
    StringFunctions, TypedQueryTest,
    ::testing::Values(
        TypedQueryCase{"SELECT DATALENGTH(RIGHT(Name, 2)), DATALENGTH(RIGHT(Wide, 2)) FROM dbo.Gadgets", "int int",
                       "2|4"},
        TypedQueryCase{"SELECT DATALENGTH(LEFT(Name, 3)), DATALENGTH(LEFT(Wide, 3)) FROM dbo.Gadgets", "int int",
                       "3|6"},
        TypedQueryCase{"SELECT DATALENGTH(SUBSTRING(Name, 2, 3)), DATALENGTH(SUBSTRING(Wide, 2, 3)) FROM dbo.Gadgets",
                       "int int", "3|6"},
        TypedQueryCase{"SELECT DATALENGTH(UPPER(Name)), DATALENGTH(UPPER(Wide)) FROM dbo.Gadgets", "int int", "7|14"},
        TypedQueryCase{"SELECT DATALENGTH(LOWER(Name)), DATALENGTH(LOWER(Wide)) FROM dbo.Gadgets", "int int", "7|14"},
        TypedQueryCase{"SELECT DATALENGTH(LTRIM(Name)), DATALENGTH(LTRIM(Wide)) FROM dbo.Gadgets", "int int", "6|12"},
        TypedQueryCase{"SELECT DATALENGTH(RTRIM(Code)), DATALENGTH(Code) FROM dbo.Gadgets", "int int", "2|6"},
        TypedQueryCase{"SELECT DATALENGTH(REPLACE(Name, 'W', 'ww')), DATALENGTH(REPLACE(Wide, N'W', N'ww')) "
                       "FROM dbo.Gadgets",
                       "int int", "8|16"},
        TypedQueryCase{"SELECT DATALENGTH(REVERSE(Name)), DATALENGTH(REVERSE(Wide)) FROM dbo.Gadgets", "int int",
                       "7|14"},
        TypedQueryCase{"SELECT DATALENGTH(UPPER(LEFT(Name, 2))), DATALENGTH(RIGHT('abc', 2)), "
                       "DATALENGTH(RIGHT(N'abc', 2)) FROM dbo.Gadgets",
                       "int int int", "2|2|4"},
        TypedQueryCase{"SELECT RIGHT(Name, 2), RIGHT(Wide, 2), LEFT(Code, 2) FROM dbo.Gadgets",
                       "varchar(20) nvarchar(20) varchar(6)", "et|et|ab"}));

// UPPER and LOWER change every letter with a case, not only ASCII's, and keep
// varchar over varchar, nvarchar over nvarchar.
INSTANTIATE_TEST_SUITE_P(
    LetterCase, TypedQueryTest,
    ::testing::Values(
        TypedQueryCase{"UPDATE dbo.Gadgets SET Name = 'h\xC3\xA9llo', Wide = N'\xC3\x89" "COLE \xC3\x80 \xC3\x96L' "
                       "SELECT UPPER(Name), LOWER(Wide), UPPER(LOWER(Wide)) FROM dbo.Gadgets",
                       "varchar(20) nvarchar(20) nvarchar(20)",
                       "H\xC3\x89LLO|\xC3\xA9" "cole \xC3\xA0 \xC3\xB6l|\xC3\x89" "COLE \xC3\x80 \xC3\x96L"},
        TypedQueryCase{"SELECT UNICODE(UPPER(NCHAR(233))), UNICODE(LOWER(NCHAR(201))), UNICODE(UPPER(NCHAR(255))), "
                       "UNICODE(LOWER(NCHAR(376))), UNICODE(UPPER(NCHAR(223))), UNICODE(UPPER(NCHAR(215)))",
                       "int int int int int int", "201|233|376|255|223|215"},
        // Latin Extended-A in its pairs, Greek and Cyrillic.
        TypedQueryCase{"SELECT UNICODE(UPPER(NCHAR(257))), UNICODE(LOWER(NCHAR(256))), UNICODE(UPPER(NCHAR(322))), "
                       "UNICODE(LOWER(NCHAR(321))), UNICODE(UPPER(NCHAR(945))), UNICODE(LOWER(NCHAR(913))), "
                       "UNICODE(UPPER(NCHAR(1103))), UNICODE(LOWER(NCHAR(1025)))",
                       "int int int int int int int int", "256|257|321|322|913|945|1071|1105"},
        TypedQueryCase{"UPDATE dbo.Gadgets SET Name = 'cr\xC3\xA8me', Wide = N'\xC5\x81\xC3\x93" "D\xC5\xB9' "
                       "SELECT UPPER(Name), LOWER(Wide), DATALENGTH(UPPER(Wide)) FROM dbo.Gadgets",
                       "varchar(20) nvarchar(20) int", "CR\xC3\x88ME|\xC5\x82\xC3\xB3" "d\xC5\xBA|8"}));

// NULLIF has its first argument's type, in a query and in the table
// SELECT ... INTO makes of it: arithmetic over it adds, it does not join text.
INSTANTIATE_TEST_SUITE_P(
    NullIf, TypedQueryTest,
    ::testing::Values(
        TypedQueryCase{"SELECT NULLIF(Qty, 0) + NULLIF(Qty, 0), NULLIF(Ratio, 0), NULLIF(Small, 3), NULLIF(Made, 0), "
                       "NULLIF(Name, 'x') FROM dbo.Gadgets",
                       "int float smallint datetime varchar(20)", "14|0.5|NULL|2024-01-02 00:00:00.000| Widget"},
        TypedQueryCase{"UPDATE dbo.Gadgets SET Qty = -3 SELECT NULLIF(Qty, 0) AS NQ, NULLIF(Small, 0) AS NS INTO #t "
                       "FROM dbo.Gadgets SELECT NQ + NQ, NS * 2, NQ FROM #t",
                       "int int int", "-6|6|-3"}));

// A decimal shows every place of its type's scale, zero and negatives too:
// columns, literals, casts, arithmetic and aggregates.
INSTANTIATE_TEST_SUITE_P(
    DecimalScale, TypedQueryTest,
    ::testing::Values(
        TypedQueryCase{"UPDATE dbo.Gadgets SET Weight = 0 SELECT Weight, -Weight, Weight * 2 FROM dbo.Gadgets",
                       "decimal(7,2) decimal(7,2) decimal(9,2)", "0.00|0.00|0.00"},
        TypedQueryCase{"UPDATE dbo.Gadgets SET Weight = 0.5 SELECT Weight, -Weight FROM dbo.Gadgets",
                       "decimal(7,2) decimal(7,2)", "0.50|-0.50"},
        TypedQueryCase{"SELECT -CAST(1.5 AS decimal(5,3)), CAST(-2 AS decimal(6,2)), CAST(0 AS decimal(4,1))",
                       "decimal(5,3) decimal(6,2) decimal(4,1)", "-1.500|-2.00|0.0"},
        TypedQueryCase{"SELECT 1.50, 0.00, -3.10", "numeric(3,2) numeric(2,2) numeric(3,2)", "1.50|0.00|-3.10"},
        TypedQueryCase{"UPDATE dbo.Gadgets SET Weight = 0 SELECT Weight / 3, Weight + 1.5 FROM dbo.Gadgets",
                       "decimal(11,6) decimal(8,2)", "0.000000|1.50"},
        TypedQueryCase{"DECLARE @a decimal(9,2) SET @a = 0 SELECT @a / 3, @a * 1.0", "decimal(13,6) decimal(12,3)",
                       "0.000000|0.000"},
        TypedQueryCase{"INSERT dbo.Gadgets (Weight) VALUES (-1.5) "
                       "SELECT SUM(Weight), MIN(Weight), MAX(Weight), AVG(Weight) FROM dbo.Gadgets",
                       "decimal(38,2) decimal(7,2) decimal(7,2) decimal(38,6)", "1.75|-1.50|3.25|0.875000"},
        TypedQueryCase{"UPDATE dbo.Gadgets SET Weight = 0 SELECT SUM(Weight), MAX(Weight), AVG(Weight) FROM dbo.Gadgets",
                       "decimal(38,2) decimal(7,2) decimal(38,6)", "0.00|0.00|0.000000"}));

// A table SELECT ... INTO makes has the query's columns' types: arithmetic
// over them later goes by those types (money's scale, int division).
INSTANTIATE_TEST_SUITE_P(
    SelectInto, TypedQueryTest,
    ::testing::Values(
        TypedQueryCase{"SELECT Qty, Price, Weight, Name, Wide, Made, Ratio, Small INTO #Copy FROM dbo.Gadgets "
                       "SELECT * FROM #Copy",
                       "int money decimal(7,2) varchar(20) nvarchar(20) datetime float smallint",
                       "7|12.5000|3.25| Widget| Widget|2024-01-02 00:00:00.000|0.5|3"},
        TypedQueryCase{"SELECT Qty, Price INTO #Copy FROM dbo.Gadgets SELECT Qty * Price, Qty / 2, Qty % 4 FROM #Copy",
                       "money int int", "87.5000|3|3"},
        TypedQueryCase{"SELECT Qty AS q, Price * 2 AS p, LEFT(Name, 3) AS n, Qty + 1 AS r INTO #Copy "
                       "FROM dbo.Gadgets SELECT q * p, r / 3, DATALENGTH(n), n FROM #Copy",
                       "money int int varchar(20)", "175.0000|2|3| Wi"},
        TypedQueryCase{"SELECT Qty, Price, Name INTO dbo.GadgetCopy FROM dbo.Gadgets "
                       "SELECT Qty * Price, Qty / 2, DATALENGTH(Name) FROM dbo.GadgetCopy",
                       "money int int", "87.5000|3|7"},
        // Beside a * the other items keep their types.
        TypedQueryCase{"SELECT Qty, Price INTO #Copy FROM dbo.Gadgets SELECT *, Qty * Price AS Total, -Price FROM #Copy",
                       "int money money money", "7|12.5000|87.5000|-12.5000"},
        TypedQueryCase{"SELECT Qty * Price AS Total, g.*, Qty / 2 AS Half INTO #Copy FROM dbo.Gadgets g "
                       "SELECT Total, Half, Weight FROM #Copy",
                       "money int decimal(7,2)", "87.5000|3|3.25"},
        // Strings joined by + are as long as the strings joined can be.
        TypedQueryCase{"SELECT Name + 'abc' AS V, Wide + Name AS N, Name + Name + 'x' AS L INTO #Copy "
                       "FROM dbo.Gadgets SELECT * FROM #Copy",
                       "varchar(23) nvarchar(40) varchar(41)", " Widgetabc| Widget Widget| Widget Widgetx"},
        // A temporary table's copy, and a copy's copy, keep them too.
        TypedQueryCase{"SELECT Qty, Price INTO #Copy FROM dbo.Gadgets SELECT Qty, Price INTO #Again FROM #Copy "
                       "SELECT Qty * Price, Qty / 2 FROM #Again",
                       "money int", "87.5000|3"}));

// A number added to a date, or taken from it, moves it by that many days, a
// fraction of one a time of day; the result is a date.
INSTANTIATE_TEST_SUITE_P(
    DateArithmetic, TypedQueryTest,
    ::testing::Values(
        TypedQueryCase{"SELECT Made + 1, Made - 1, 1 + Made FROM dbo.Gadgets", "datetime datetime datetime",
                       "2024-01-03 00:00:00.000|2024-01-01 00:00:00.000|2024-01-03 00:00:00.000"},
        TypedQueryCase{"SELECT Made + 0.5, Made - 1.25, Made + Qty - Small FROM dbo.Gadgets",
                       "datetime datetime datetime",
                       "2024-01-02 12:00:00.000|2023-12-31 18:00:00.000|2024-01-06 00:00:00.000"},
        TypedQueryCase{"SELECT DATEDIFF(hour, getdate(), getdate() + 1), DATEDIFF(day, getdate() - 2, getdate())",
                       "int int", "24|2"},
        TypedQueryCase{"SELECT COUNT(*) FROM dbo.Gadgets WHERE Made + 1 > '20240102 23:59'", "int", "1"}));

// ISNULL has its first argument's type, COALESCE the highest of its
// arguments': '' beside a date is the first day of 1900.
INSTANTIATE_TEST_SUITE_P(
    NullReplacements, TypedQueryTest,
    ::testing::Values(
        TypedQueryCase{"SELECT ISNULL(Made, ''), COALESCE(Made, '') FROM dbo.Gadgets", "datetime datetime",
                       "2024-01-02 00:00:00.000|2024-01-02 00:00:00.000"},
        TypedQueryCase{"UPDATE dbo.Gadgets SET Made = NULL SELECT ISNULL(Made, ''), COALESCE('', Made) FROM dbo.Gadgets",
                       "datetime datetime", "1900-01-01 00:00:00.000|1900-01-01 00:00:00.000"},
        // A string replacing a NULL takes the first argument's type: two bytes a character of nvarchar.
        TypedQueryCase{"UPDATE dbo.Gadgets SET Wide = NULL, Name = NULL "
                       "SELECT ISNULL(Wide, 'none'), DATALENGTH(ISNULL(Wide, 'none')), ISNULL(Name, N'none'), "
                       "DATALENGTH(ISNULL(Name, N'none')) FROM dbo.Gadgets",
                       "nvarchar(20) int varchar(20) int", "none|8|none|4"},
        TypedQueryCase{"SELECT DATALENGTH(ISNULL(Wide, 'x')), DATALENGTH(COALESCE(Name, N'x')), "
                       "DATALENGTH(COALESCE(Wide, 'x')) FROM dbo.Gadgets",
                       "int int int", "14|14|14"}));

// A date becomes a number of days since the first of January 1900: a float or
// decimal keeps the time of day as a fraction, an int rounds to the nearest day.
INSTANTIATE_TEST_SUITE_P(
    DatesAsNumbers, TypedQueryTest,
    ::testing::Values(
        TypedQueryCase{"SELECT CAST(Made AS int), CONVERT(int, CAST('20240105' AS datetime)), "
                       "CAST(CAST('20240105' AS datetime) AS bigint) FROM dbo.Gadgets",
                       "int int bigint", "45291|45294|45294"},
        TypedQueryCase{"SELECT CAST(CAST('20240105 12:00' AS datetime) AS int), "
                       "CAST(CAST('20240105 11:59' AS datetime) AS int), CAST(CAST('18991231 18:00' AS datetime) AS int)",
                       "int int int", "45295|45294|0"},
        TypedQueryCase{"SELECT CAST(CAST('20240105 06:00' AS datetime) AS float), "
                       "CAST(CAST('20240105 18:00' AS datetime) AS decimal(10,2)), CAST(Made AS decimal(10,2)) "
                       "FROM dbo.Gadgets",
                       "float decimal(10,2) decimal(10,2)", "45294.25|45294.75|45291.00"},
        TypedQueryCase{"SELECT CAST(CAST('20240105' AS datetime) - Made AS int), CAST(Made - Made AS float) "
                       "FROM dbo.Gadgets",
                       "int float", "3|0"},
        TypedQueryCase{"SELECT CAST(45294 AS datetime), CAST(45294.5 AS datetime), CAST(CAST(Made AS float) AS datetime) "
                       "FROM dbo.Gadgets",
                       "datetime datetime datetime",
                       "2024-01-05 00:00:00.000|2024-01-05 12:00:00.000|2024-01-02 00:00:00.000"},
        TypedQueryCase{"DECLARE @now datetime SET @now = getdate() "
                       "SELECT DATEDIFF(day, 0, @now) - FLOOR(CAST(@now AS float))", "float", "0"}));

// Binary values joined by + make one longer binary value.
INSTANTIATE_TEST_SUITE_P(
    BinaryConcatenation, TypedQueryTest,
    ::testing::Values(TypedQueryCase{"CREATE TABLE #Bytes (B varbinary(4)) INSERT #Bytes VALUES (0xAB01) "
                                     "SELECT B + B, B + 0x02, DATALENGTH(B + B) FROM #Bytes",
                                     "varbinary varbinary int", "0xAB01AB01|0xAB0102|4"}));

// A table SELECT ... INTO makes in the database is catalogued with those types.
TEST_F(ResultTypeTest, SelectIntoCataloguesTheQuerysTypes)
{
    const BufferedSink sink = Run(
        "SELECT Qty, Price, Weight, Name, Wide, Made, Qty * Weight AS Heavy, LEFT(Name, 2) AS Head "
        "INTO dbo.GadgetCopy FROM dbo.Gadgets "
        "SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE FROM INFORMATION_SCHEMA.COLUMNS "
        "WHERE TABLE_NAME = 'GadgetCopy' ORDER BY ORDINAL_POSITION");
    EXPECT_EQ(Outcome(sink), "int|NULL|10|0;money|NULL|19|4;decimal|NULL|7|2;varchar|20|NULL|NULL;"
                             "nvarchar|20|NULL|NULL;datetime|NULL|NULL|NULL;decimal|NULL|18|2;varchar|20|NULL|NULL")
        << Describe(sink);
}

// A copy made by SELECT ... INTO keeps a copied column's identity and NOT
// NULL; a later row of the copy is numbered on from the copied ones.
struct CopiedColumnCase {
    const char* batch;
    const char* answer; // Outcome() of the batch
};

class CopiedColumnTest : public ResultTypeTest, public ::testing::WithParamInterface<CopiedColumnCase> {};

TEST_P(CopiedColumnTest, KeepsIdentityAndNullability)
{
    Run("IF OBJECT_ID('dbo.Numbered') IS NOT NULL DROP TABLE dbo.Numbered\n"
        "CREATE TABLE dbo.Numbered (Id int IDENTITY(1, 1) NOT NULL, Label varchar(10) NOT NULL, Note varchar(10) NULL)\n"
        "INSERT dbo.Numbered (Label) VALUES ('one') INSERT dbo.Numbered (Label) VALUES ('two')");
    const BufferedSink sink = Run(GetParam().batch);
    Run("DROP TABLE dbo.Numbered");
    EXPECT_EQ(Outcome(sink), GetParam().answer) << GetParam().batch << "\n" << Describe(sink);
}

INSTANTIATE_TEST_SUITE_P(
    SelectInto, CopiedColumnTest,
    ::testing::Values(
        CopiedColumnCase{"SELECT Id, Label, Note INTO dbo.GadgetCopy FROM dbo.Numbered "
                         "SELECT COLUMNPROPERTY(OBJECT_ID('dbo.GadgetCopy'), 'Id', 'IsIdentity'), "
                         "COLUMNPROPERTY(OBJECT_ID('dbo.GadgetCopy'), 'Label', 'IsIdentity')",
                         "1|0"},
        CopiedColumnCase{"SELECT Id, Label, Note INTO dbo.GadgetCopy FROM dbo.Numbered "
                         "SELECT COLUMN_NAME, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS "
                         "WHERE TABLE_NAME = 'GadgetCopy' ORDER BY ORDINAL_POSITION",
                         "Id|NO;Label|NO;Note|YES"},
        CopiedColumnCase{"SELECT Id, Label INTO dbo.GadgetCopy FROM dbo.Numbered "
                         "INSERT dbo.GadgetCopy (Label) VALUES ('three') SELECT Id, Label FROM dbo.GadgetCopy ORDER BY Id",
                         "1|one;2|two;3|three"},
        CopiedColumnCase{"SELECT Id, Label INTO #Copy FROM dbo.Numbered "
                         "INSERT #Copy (Label) VALUES ('three') SELECT Id, Label FROM #Copy ORDER BY Id",
                         "1|one;2|two;3|three"},
        // A temporary table's identity column copied from another temporary
        // table, by its seed and step, and into the database.
        CopiedColumnCase{"CREATE TABLE #Source (Id int IDENTITY(1, 1), Label varchar(10)) "
                         "INSERT #Source (Label) VALUES ('one') SELECT * INTO #Copy FROM #Source "
                         "INSERT #Copy (Label) VALUES ('two') SELECT Id, Label FROM #Copy ORDER BY Id",
                         "1|one;2|two"},
        CopiedColumnCase{"CREATE TABLE #Source (Id int IDENTITY(10, 5), Label varchar(10)) "
                         "INSERT #Source (Label) VALUES ('one') SELECT * INTO #Copy FROM #Source "
                         "INSERT #Copy (Label) VALUES ('two') SELECT Id, Label FROM #Copy ORDER BY Id",
                         "10|one;15|two"},
        CopiedColumnCase{"CREATE TABLE #Source (Id int IDENTITY(10, 5), Label varchar(10)) "
                         "INSERT #Source (Label) VALUES ('one') SELECT * INTO dbo.GadgetCopy FROM #Source "
                         "INSERT dbo.GadgetCopy (Label) VALUES ('two') SELECT Id, Label FROM dbo.GadgetCopy ORDER BY Id",
                         "10|one;15|two"},
        // Through an expression the identity is not kept.
        CopiedColumnCase{"SELECT Id + 0 AS Id, Label INTO dbo.GadgetCopy FROM dbo.Numbered "
                         "SELECT COLUMNPROPERTY(OBJECT_ID('dbo.GadgetCopy'), 'Id', 'IsIdentity')",
                         "0"},
        // A bare NULL makes a nullable int column.
        CopiedColumnCase{"SELECT NULL AS e, Label INTO dbo.GadgetCopy FROM dbo.Numbered "
                         "SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS "
                         "WHERE TABLE_NAME = 'GadgetCopy' AND COLUMN_NAME = 'e'",
                         "int|NULL|YES"},
        CopiedColumnCase{"SELECT NULL AS e INTO #Copy SELECT DATALENGTH(e), e + 1 FROM #Copy "
                         "INSERT #Copy VALUES (5) SELECT e * 2 FROM #Copy WHERE e IS NOT NULL",
                         "NULL|NULL;10"},
        // Through an outer join a copied NOT NULL column may hold NULL: it is kept nullable.
        CopiedColumnCase{"SELECT n.Label INTO dbo.GadgetCopy FROM dbo.Gadgets g LEFT JOIN dbo.Numbered n ON n.Id = 0 "
                         "SELECT IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'GadgetCopy'",
                         "YES"}));

#define TW_COPY_IDENTITY "SELECT COLUMNPROPERTY(OBJECT_ID('dbo.GadgetCopy'), 'Id', 'IsIdentity')"
#define TW_COPY_NULLABLE                                                                                              \
    "SELECT COLUMN_NAME, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'GadgetCopy' "                \
    "ORDER BY ORDINAL_POSITION"

// The copy inherits the identity only from a query that reads one table as
// it is, however the query is spelled: a join of any kind, GROUP BY, an
// aggregate, a UNION, a derived table or the column listed twice lose it;
// TOP, WHERE, DISTINCT and subqueries in WHERE keep it.
INSTANTIATE_TEST_SUITE_P(
    IdentityByStructure, CopiedColumnTest,
    ::testing::Values(
        CopiedColumnCase{"SELECT n.Id INTO dbo.GadgetCopy FROM dbo.Numbered n, dbo.Gadgets g " TW_COPY_IDENTITY, "0"},
        CopiedColumnCase{"SELECT n.Id INTO dbo.GadgetCopy FROM dbo.Numbered n\n\tJOIN dbo.Gadgets g ON 1 = 1 "
                         TW_COPY_IDENTITY, "0"},
        CopiedColumnCase{"select n.Id into dbo.GadgetCopy from dbo.Numbered n inner\njoin dbo.Gadgets g on 1 = 1 "
                         TW_COPY_IDENTITY, "0"},
        CopiedColumnCase{"SELECT n.Id INTO dbo.GadgetCopy FROM dbo.Numbered n CROSS JOIN dbo.Gadgets " TW_COPY_IDENTITY,
                         "0"},
        CopiedColumnCase{"SELECT Id INTO dbo.GadgetCopy FROM dbo.Numbered GROUP BY Id " TW_COPY_IDENTITY, "0"},
        CopiedColumnCase{"SELECT Id, COUNT(*) AS Rows INTO dbo.GadgetCopy FROM dbo.Numbered GROUP BY Id "
                         TW_COPY_IDENTITY, "0"},
        CopiedColumnCase{"SELECT Id INTO dbo.GadgetCopy FROM dbo.Numbered UNION ALL SELECT Id FROM dbo.Numbered "
                         TW_COPY_IDENTITY, "0"},
        CopiedColumnCase{"SELECT d.Id INTO dbo.GadgetCopy FROM (SELECT Id FROM dbo.Numbered) d " TW_COPY_IDENTITY,
                         "0"},
        CopiedColumnCase{"SELECT Id, Id AS Again INTO dbo.GadgetCopy FROM dbo.Numbered " TW_COPY_IDENTITY
                         ", COLUMNPROPERTY(OBJECT_ID('dbo.GadgetCopy'), 'Again', 'IsIdentity')", "0|0"},
        CopiedColumnCase{"SELECT TOP 1 Id, Label INTO dbo.GadgetCopy FROM dbo.Numbered WHERE Id IN (SELECT Id FROM "
                         "dbo.Numbered) ORDER BY Id " TW_COPY_IDENTITY, "1"},
        CopiedColumnCase{"select Id\n  into dbo.GadgetCopy\tfrom dbo.Numbered where exists (select * from dbo.Gadgets) "
                         TW_COPY_IDENTITY, "1"},
        CopiedColumnCase{"SELECT DISTINCT Id, Label INTO dbo.GadgetCopy FROM dbo.Numbered WHERE Label = (SELECT "
                         "MIN(Label) FROM dbo.Numbered) " TW_COPY_IDENTITY, "1"},
        CopiedColumnCase{"SELECT Id, Label, Note INTO dbo.GadgetCopy FROM dbo.Numbered WHERE Note IS NULL AND Id IN "
                         "(SELECT Id FROM dbo.Numbered) " TW_COPY_NULLABLE, "Id|NO;Label|NO;Note|YES"}));

// A value that cannot be NULL makes a NOT NULL column: a literal, ISNULL
// with a literal second argument, the IDENTITY function; any other
// expression makes a nullable one.
INSTANTIATE_TEST_SUITE_P(
    NullabilityOfValues, CopiedColumnTest,
    ::testing::Values(
        CopiedColumnCase{"SELECT 1 AS One, 'x' AS Letter, N'y' AS Wide, -2.5 AS Minus, NULL AS Nothing, "
                         "ISNULL(Note, '') AS Filled, ISNULL(Note, ISNULL(Note, 0x01)) AS Nested, "
                         "ISNULL(Note, NULL) AS Unfilled, Label + '' AS Joined INTO dbo.GadgetCopy FROM dbo.Numbered "
                         TW_COPY_NULLABLE,
                         "One|NO;Letter|NO;Wide|NO;Minus|NO;Nothing|YES;Filled|NO;Nested|NO;Unfilled|YES;Joined|YES"},
        CopiedColumnCase{"SELECT ISNULL(Note, 'none') AS Filled, Note INTO dbo.GadgetCopy FROM dbo.Numbered "
                         "SELECT name, isnullable FROM syscolumns WHERE id = OBJECT_ID('dbo.GadgetCopy') ORDER BY colid",
                         "Filled|0;Note|1"},
        CopiedColumnCase{"SELECT 0 AS Zero, n.Label INTO dbo.GadgetCopy FROM dbo.Gadgets g LEFT JOIN dbo.Numbered n "
                         "ON n.Id = 0 " TW_COPY_NULLABLE, "Zero|NO;Label|YES"},
        CopiedColumnCase{"SELECT 1 AS One, 2 AS Two INTO dbo.GadgetCopy UNION ALL SELECT 3, NULL " TW_COPY_NULLABLE,
                         "One|NO;Two|YES"},
        CopiedColumnCase{"SELECT 1 AS One, ISNULL(Note, 'none') AS Note INTO #Copy FROM dbo.Numbered "
                         "BEGIN TRY INSERT #Copy (One, Note) VALUES (NULL, 'x') END TRY "
                         "BEGIN CATCH SELECT ERROR_NUMBER() END CATCH SELECT COUNT(*) FROM #Copy",
                         "515;2"},
        CopiedColumnCase{"SELECT 1 AS One, ISNULL(Note, 'none') AS Note INTO dbo.GadgetCopy FROM dbo.Numbered "
                         "BEGIN TRY UPDATE dbo.GadgetCopy SET Note = NULL END TRY "
                         "BEGIN CATCH SELECT ERROR_NUMBER() END CATCH SELECT DISTINCT Note FROM dbo.GadgetCopy",
                         "515;none"}));

// IDENTITY(type [, seed, increment]) in a SELECT ... INTO numbers the new
// table's rows by its seed and step, in the query's order, and the table
// numbers on from them.
INSTANTIATE_TEST_SUITE_P(
    IdentityFunction, CopiedColumnTest,
    ::testing::Values(
        CopiedColumnCase{"SELECT IDENTITY(int, 5, 1) AS id, Label INTO #Copy FROM dbo.Numbered ORDER BY Id "
                         "INSERT #Copy (Label) VALUES ('three') SELECT id, Label FROM #Copy ORDER BY id",
                         "5|one;6|two;7|three"},
        CopiedColumnCase{"SELECT IDENTITY(bigint, 100, -10) AS n, Label INTO dbo.GadgetCopy FROM dbo.Numbered "
                         "ORDER BY Label DESC INSERT dbo.GadgetCopy (Label) VALUES ('three') "
                         "SELECT n, Label FROM dbo.GadgetCopy ORDER BY n DESC",
                         "100|two;90|one;80|three"},
        CopiedColumnCase{"select n = identity(int), Note into dbo.GadgetCopy from dbo.Numbered "
                         "SELECT COLUMN_NAME, DATA_TYPE, IS_NULLABLE, COLUMNPROPERTY(OBJECT_ID('dbo.GadgetCopy'), "
                         "COLUMN_NAME, 'IsIdentity') FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'GadgetCopy' "
                         "ORDER BY ORDINAL_POSITION",
                         "n|int|NO|1;Note|varchar|YES|0"},
        CopiedColumnCase{"SELECT IDENTITY(smallint, 1, 1) AS n, g.Name, x.Id + 0 AS Old INTO #Copy FROM dbo.Gadgets g "
                         "JOIN dbo.Numbered x ON 1 = 1 ORDER BY x.Id SELECT n, Old FROM #Copy ORDER BY n",
                         "1|1;2|2"},
        // A refused type leaves no table behind: the name is free for the next try.
        CopiedColumnCase{"BEGIN TRY SELECT IDENTITY(varchar(10), 1, 1) AS n, Label INTO dbo.GadgetCopy FROM "
                         "dbo.Numbered END TRY BEGIN CATCH SELECT ERROR_NUMBER() END CATCH "
                         "SELECT IDENTITY(numeric(9, 0), 1, 1) AS n, Label INTO dbo.GadgetCopy FROM dbo.Numbered "
                         "SELECT MAX(n) FROM dbo.GadgetCopy",
                         "2749;2"},
        CopiedColumnCase{"SELECT IDENTITY(int, 1, 1) AS n, Id INTO #Copy FROM dbo.Numbered",
                         "8108 Cannot add identity column, using the SELECT INTO statement, to table '#Copy', which "
                         "already has column 'Id' that inherits the identity property."},
        CopiedColumnCase{"SELECT IDENTITY(int, 1, 1) AS n, Label INTO dbo.GadgetCopy FROM dbo.Numbered UNION ALL "
                         "SELECT IDENTITY(int, 1, 1), Label FROM dbo.Numbered",
                         "177 The IDENTITY function can only be used when the SELECT statement has an INTO clause."}));

#undef TW_COPY_NULLABLE
#undef TW_COPY_IDENTITY

} // namespace tw::server::test
