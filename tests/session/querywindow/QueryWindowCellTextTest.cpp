// The fetch worker keeps each column's cell from row to row: texts of the
// same length are written over the last row's, others replace it. Every row
// must still read its own values, whatever its neighbours held.
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

class QueryWindowCellText : public QueryWindowTest {};

TEST_F(QueryWindowCellText, EachRowReadsItsOwnValuesWhateverTheRowBeforeHeld)
{
    RunOnServer("create table CellRows (n int, id int NULL, t nvarchar(20) NULL, d datetime NULL, "
                "m decimal(8,2) NULL, b varbinary(4) NULL)\n"
                "insert into CellRows values (1, 7, N'h\xC3\xA9llo', '2024-01-05 10:01:00', 12.5, 0x0102)\n"
                "insert into CellRows values (2, 8, N'abcde', '2024-01-06 10:02:00', 13.25, NULL)\n"
                "insert into CellRows values (3, -123456, N'\xE6\x97\xA5\xE6\x9C\xAC', '1999-07-04', 1234.5, 0x03)\n"
                "insert into CellRows values (4, NULL, NULL, NULL, NULL, NULL)\n"
                "insert into CellRows values (5, 9, N'x', '2024-12-31 23:59:59', 0, 0x04)\n");
    RunBatchAsIs(window, "select id, t, d, m, b from CellRows order by n");

    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    const std::vector<Lines> expected = {
        {"7", "h\xC3\xA9llo", "1/5/2024 10:01:00 AM", "12.50", "(...)<Binary>/<Raw>"},
        {"8", "abcde", "1/6/2024 10:02:00 AM", "13.25", "(...)<Binary>/<Raw>"},
        {"-123456", "\xE6\x97\xA5\xE6\x9C\xAC", "7/4/1999", "1234.50", "(...)<Binary>/<Raw>"},
        {"NULL", "NULL", "NULL", "NULL", "(...)<Binary>/<Raw>"},
        {"9", "x", "12/31/2024 11:59:59 PM", "0.00", "(...)<Binary>/<Raw>"},
    };
    EXPECT_EQ(Cells(grids[0]), expected);
    EXPECT_EQ(OutputLines(), (Lines{"[5 row(s) affected (application specific)]"}));
}

// Dates at the ends of their ranges and at their rounding steps, one row
// after another, from the server through the recordset into the grid: the
// grid shows each to the second, as the standard conversion does.
TEST_F(QueryWindowCellText, DatesAtTheirEdgesReadAsTheirOwnValues)
{
    const struct {
        const char* datetime;
        const char* smalldatetime;
        Lines shown;
    } rows[] = {
        {"'1753-01-01'", "'1900-01-01'", {"1/1/1753", "1/1/1900"}},
        {"'9999-12-31 23:59:59'", "'2079-06-06 23:59'", {"12/31/9999 11:59:59 PM", "6/6/2079 11:59:00 PM"}},
        {"'2024-01-05 00:00:00.003'", "'2024-01-05 00:00:29.998'", {"1/5/2024", "1/5/2024"}},
        {"'2024-01-05 10:07:00.007'", "'2024-01-05 10:07:30'", {"1/5/2024 10:07:00 AM", "1/5/2024 10:08:00 AM"}},
        {"'2024-03-09 10:07:59.997'", "'2024-03-09 12:00'", {"3/9/2024 10:08:00 AM", "3/9/2024 12:00:00 PM"}},
        {"'2024-01-05 23:59:59.998'", "'2024-01-05 23:59:29.998'", {"1/6/2024", "1/5/2024 11:59:00 PM"}},
        {"'9999-12-31 23:59:59.997'", "'2024-01-05 23:59:59'", {"12/31/9999 11:59:59 PM", "1/6/2024"}},
        {"'1899-12-30 12:00'", "'1900-01-01 00:00:01'", {"12:00:00 PM", "1/1/1900"}},
        {"'1899-12-29 18:30:15.250'", "'2024-02-29 12:30'", {"12/29/1899 6:30:15 PM", "2/29/2024 12:30:00 PM"}},
    };
    std::string batch = "create table DateRows (n int, d datetime NULL, s smalldatetime NULL)\n";
    for (size_t i = 0; i < std::size(rows); ++i)
        batch += "insert into DateRows values (" + std::to_string(i) + ", " + rows[i].datetime + ", " +
                 rows[i].smalldatetime + ")\n";
    RunOnServer(batch);
    RunBatchAsIs(window, "select d, s from DateRows order by n");

    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    std::vector<Lines> expected;
    for (const auto& row : rows)
        expected.push_back(row.shown);
    EXPECT_EQ(Cells(grids[0]), expected);
}

// Each kind of value a column may hold, from the server through the
// recordset into the grid, at its edges and beside NULL: numbers without
// separators, decimals with every place of their scale, money with its four decimals,
// bits as 1 or 0, text beyond ASCII (outside the basic plane too) whole.
TEST_F(QueryWindowCellText, EachKindOfValueReadsAsItsOwnText)
{
    const struct {
        const char* type;
        const char* value;
        const char* shown;
    } cases[] = {
        {"tinyint", "0", "0"},
        {"tinyint", "255", "255"},
        {"smallint", "-32768", "-32768"},
        {"int", "2147483647", "2147483647"},
        {"int", "-2147483648", "-2147483648"},
        {"int", "-7", "-7"},
        {"bigint", "-9223372036854775808", "-9223372036854775808"},
        {"bigint", "9223372036854775807", "9223372036854775807"},
        {"bigint", "1000000", "1000000"},
        {"decimal(12,2)", "1234.50", "1234.50"},
        {"decimal(12,2)", "-0.05", "-0.05"},
        {"decimal(12,2)", "100.00", "100.00"},
        {"decimal(12,2)", "0", "0.00"},
        {"decimal(12,4)", "-10.0100", "-10.0100"},
        {"decimal(38,0)", "99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
        {"decimal(28,10)", "123456789012345678.0123456789", "123456789012345678.0123456789"},
        {"decimal(5,5)", "0.00001", "0.00001"},
        {"decimal(30,25)", "0", "0.0000000000000000000000000"},
        {"decimal(9,2)", "-0.5", "-0.50"},
        // Past what a DECIMAL holds (28 decimals, 96 bits): every digit still shows.
        {"decimal(38,0)", "-99999999999999999999999999999999999999", "-99999999999999999999999999999999999999"},
        {"decimal(38,38)", "-0.12345678901234567890123456789012345678", "-0.12345678901234567890123456789012345678"},
        {"decimal(38,38)", "0.00000000000000000000000000000000000001", "0.00000000000000000000000000000000000001"},
        {"decimal(38,38)", "0.5", "0.50000000000000000000000000000000000000"},
        {"decimal(38,10)", "9999999999999999999999999999.9999999999", "9999999999999999999999999999.9999999999"},
        {"decimal(38,10)", "-9999999999999999999999999999.9999999999", "-9999999999999999999999999999.9999999999"},
        {"decimal(38,10)", "1234567890123456789012345678.9000000000", "1234567890123456789012345678.9000000000"},
        {"decimal(38,10)", "0.0000000001", "0.0000000001"},
        {"money", "12.5", "12.5000"},
        {"money", "-922337203685477.5808", "-922337203685477.5808"},
        {"money", "0", "0.0000"},
        {"smallmoney", "-3.0001", "-3.0001"},
        {"float", "1.5", "1.5"},
        {"float", "-0.000123", "-0.000123"},
        {"real", "2.25", "2.25"},
        {"bit", "1", "1"},
        {"bit", "0", "0"},
        {"datetime", "'2024-01-05 10:01:00'", "1/5/2024 10:01:00 AM"},
        {"datetime", "'2024-11-25 21:09:05'", "11/25/2024 9:09:05 PM"},
        {"datetime", "'2024-11-25 00:00:00'", "11/25/2024"},
        {"datetime", "'2000-02-29 12:59:59'", "2/29/2000 12:59:59 PM"},
        {"smalldatetime", "'2024-06-30 09:30'", "6/30/2024 9:30:00 AM"},
        {"varchar(20)", "'plain text'", "plain text"},
        {"varchar(20)", "''", ""},
        {"nvarchar(30)", "N'caf\xC3\xA9 au lait'", "caf\xC3\xA9 au lait"},
        {"nvarchar(30)", "N'abcdefg\xE6\x97\xA5\xE6\x9C\xAC'", "abcdefg\xE6\x97\xA5\xE6\x9C\xAC"},
        {"nvarchar(30)", "N'smile \xF0\x9F\x98\x80 there'", "smile \xF0\x9F\x98\x80 there"},
        {"nvarchar(30)", "N'\xC3\xA9'", "\xC3\xA9"},
    };
    std::string batch;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string table = "KindRows" + std::to_string(i);
        batch += "create table " + table + " (n int, v " + cases[i].type + " NULL)\n";
        batch += "insert into " + table + " values (1, " + cases[i].value + ")\n";
        batch += "insert into " + table + " values (2, NULL)\n";
        batch += "insert into " + table + " values (3, " + cases[i].value + ")\n";
    }
    RunOnServer(batch);
    std::string select;
    for (size_t i = 0; i < std::size(cases); ++i)
        select += "select v from KindRows" + std::to_string(i) + " order by n\n";
    RunBatchAsIs(window, select);

    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].type) + " " + cases[i].value);
        EXPECT_EQ(Cells(grids[i]), (std::vector<Lines>{{cases[i].shown}, {"NULL"}, {cases[i].shown}}));
    }
}

TEST_F(QueryWindowCellText, ASecondResultSetStartsFromItsOwnColumns)
{
    // The second set has other columns and types at the same positions.
    RunBatchAsIs(window, "select 1 as a, 'one' as b union all select 22, 'two'\n"
                         "select 'text' as c, 5 as d union all select 'more text', 66\n");
    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(Cells(grids[0]), (std::vector<Lines>{{"1", "one"}, {"22", "two"}}));
    EXPECT_EQ(Cells(grids[1]), (std::vector<Lines>{{"text", "5"}, {"more text", "66"}}));
}

// The worker hands rows to the grid a block at a time: rows beyond one block,
// texts as long as the server makes them, NULLs and text beyond ASCII all
// arrive whole, in order and each once, in every result set of the batch.
TEST_F(QueryWindowCellText, RowsOfManyBlocksArriveWholeInOrderAndEachOnce)
{
    RunOnServer("create table BlockDigits (d int)\n"
                "insert into BlockDigits values (0)\ninsert into BlockDigits values (1)\n"
                "insert into BlockDigits values (2)\ninsert into BlockDigits values (3)\n"
                "insert into BlockDigits values (4)\ninsert into BlockDigits values (5)\n"
                "insert into BlockDigits values (6)\ninsert into BlockDigits values (7)\n"
                "insert into BlockDigits values (8)\ninsert into BlockDigits values (9)\n");
    RunBatchAsIs(window, "select n, case when n % 7 = 0 then NULL else N'\xC3\xA9' + cast(n as nvarchar(10)) end as t "
                         "from (select a.d * 100 + b.d * 10 + c.d as n from BlockDigits a, BlockDigits b, "
                         "BlockDigits c) s order by n\n"
                         "select 1 as n, replicate(cast(N'\xC3\xA9x' as nvarchar(max)), 2600) as t union all "
                         "select 2, NULL union all select 3, replicate(cast(N'ab' as nvarchar(max)), 4000) "
                         "union all select 4, N'short'\n");

    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 2u);
    std::vector<Lines> numbered;
    for (int n = 0; n < 1000; ++n)
        numbered.push_back({std::to_string(n), n % 7 == 0 ? "NULL" : "\xC3\xA9" + std::to_string(n)});
    EXPECT_EQ(Cells(grids[0]), numbered);
    std::string accented, pairs;
    for (int i = 0; i < 2600; ++i)
        accented += "\xC3\xA9x";
    for (int i = 0; i < 4000; ++i)
        pairs += "ab";
    const std::vector<Lines> longCells = {{"1", accented}, {"2", "NULL"}, {"3", pairs}, {"4", "short"}};
    const std::vector<Lines> cells = Cells(grids[1]);
    ASSERT_EQ(cells.size(), longCells.size());
    for (size_t row = 0; row < cells.size(); ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(cells[row].size(), 2u);
        EXPECT_EQ(cells[row][0], longCells[row][0]);
        // Compared by size and then whole, so a failure does not print megabytes.
        ASSERT_EQ(cells[row][1].size(), longCells[row][1].size());
        EXPECT_TRUE(cells[row][1] == longCells[row][1]);
    }
    EXPECT_EQ(OutputLines(), (Lines{"[1000 row(s) affected (application specific)]",
                                    "[4 row(s) affected (application specific)]"}));
}

}  // namespace
}  // namespace querytest
