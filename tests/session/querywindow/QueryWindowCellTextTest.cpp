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
        {"7", "h\xC3\xA9llo", "1/5/2024 10:01:00 AM", "12.5", "(...)<Binary>/<Raw>"},
        {"8", "abcde", "1/6/2024 10:02:00 AM", "13.25", "(...)<Binary>/<Raw>"},
        {"-123456", "\xE6\x97\xA5\xE6\x9C\xAC", "7/4/1999", "1234.5", "(...)<Binary>/<Raw>"},
        {"NULL", "NULL", "NULL", "NULL", "(...)<Binary>/<Raw>"},
        {"9", "x", "12/31/2024 11:59:59 PM", "0", "(...)<Binary>/<Raw>"},
    };
    EXPECT_EQ(Cells(grids[0]), expected);
    EXPECT_EQ(OutputLines(), (Lines{"[5 row(s) affected (application specific)]"}));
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

}  // namespace
}  // namespace querytest
