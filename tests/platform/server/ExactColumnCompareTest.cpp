// A money or decimal column compared with a value of another spelling of the
// same amount (a CAST or CONVERT of text, a variable, an arithmetic result, a
// column of another table) finds the rows holding that amount, by whatever
// road SQLite reaches them: a scan, the column's index or a join's own index.
#include "tests/platform/server/ServerFixture.h"

namespace tw::server::test {

// One parameterised case: a batch run as written and the text it must produce.
// ExactColumnCompareTest compares `expected` with the rows the batch returns, joined by ';'.
// ExactColumnIndexTest reuses the same struct but treats `expected` as text that must appear
// somewhere in the query plan.
struct ExactCompareCase {
    const char* query;
    const char* expected; // rows joined by ';'
};

// Every case starts from the same data. Tills holds ids 1, 2 and 3, with amounts 13.75, 2.50 and
// 100 in all three number columns (units truncated to 13, 2 and 100). Counted has one row. Its
// cash (13.75) matches only Tills 1 and its weight (2.5) matches only Tills 2, so a join on cash
// expects "1" and a join on weight expects "2".
class ExactColumnCompareTest : public ServerTest, public ::testing::WithParamInterface<ExactCompareCase> {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The IF OBJECT_ID guards make the drops a no-op when the tables are absent. Dropping
        // first keeps tables left by an aborted earlier run from making the CREATE below fail.
        Run("IF OBJECT_ID('Tills') IS NOT NULL DROP TABLE Tills IF OBJECT_ID('Counted') IS NOT NULL DROP TABLE Counted");
        // Counted.weight is decimal(12,3) while Tills.weight is decimal(10,2). Joins between them
        // therefore compare equal amounts held at different scales. IX_Tills_cash is the index
        // ExactColumnIndexTest looks for in its plans.
        BufferedSink sink = Run("CREATE TABLE Tills (id int NOT NULL, cash money NOT NULL, weight decimal(10,2) NOT "
                                "NULL, units int NOT NULL)\n"
                                "CREATE INDEX IX_Tills_cash ON Tills (cash)\n"
                                "INSERT INTO Tills VALUES (1, 13.75, 13.75, 13)\n"
                                "INSERT INTO Tills VALUES (2, 2.50, 2.5, 2)\n"
                                "INSERT INTO Tills VALUES (3, 100, 100, 100)\n"
                                "CREATE TABLE Counted (cash money NOT NULL, weight decimal(12,3) NOT NULL)\n"
                                "INSERT INTO Counted VALUES (13.75, 2.5)");
        // An ASSERT failing in SetUp ends the test before its body runs, so no case is judged
        // against a half-built table.
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
    }
    void TearDown() override { Run("DROP TABLE Tills DROP TABLE Counted"); }
};

// The failure message prints the query and the whole sink, so a wrong result shows any error text
// as well as the rows.
TEST_P(ExactColumnCompareTest, FindsTheRowsOfThatAmount)
{
    const BufferedSink sink = Run(GetParam().query);
    EXPECT_EQ(Outcome(sink), GetParam().expected) << GetParam().query << "\n" << Describe(sink);
}

// Each expectation follows from the fixture rows. For example, `cash < 13.75` keeps only 2.50, so
// "2". `CAST('27.5' AS money) / 2` is exactly 13.75, so "1". `weight = 13.5 + 0.25` reaches the
// same value through arithmetic on literals. In the last case 'abc' and 'ABC ' are expected to
// match, so text compared through a join ignores letter case and trailing spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ExactColumnCompareTest,
    ::testing::Values(
        ExactCompareCase{"select OrderID from Orders where Freight = CAST('13.75' AS money)", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CAST('13.75' AS money)", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE CAST('13.75' AS money) = cash", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CONVERT(money, '$13.75')", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CAST(N'13.75' AS money)", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash <> CAST('13.75' AS money) ORDER BY id", "2;3"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash < CAST('13.75' AS money)", "2"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash > CAST('13.75' AS money)", "3"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash >= CAST('13.75' AS money) ORDER BY id", "1;3"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash BETWEEN CAST('2.5' AS money) AND CAST('13.750' AS money) "
                         "ORDER BY id",
                         "1;2"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash IN (CAST('13.75' AS money), CAST('2.5' AS money)) ORDER BY id",
                         "1;2"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash IN (SELECT CAST('2.5' AS money))", "2"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CAST('13.75' AS decimal(10,2))", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CAST('100' AS int)", "3"},
        ExactCompareCase{"SELECT id FROM Tills WHERE weight = CONVERT(int, '100')", "3"},
        ExactCompareCase{"SELECT id FROM Tills WHERE weight = CAST('13.750' AS decimal(10,3))", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE weight = '13.750'", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE weight IN ('2.500', '100') ORDER BY id", "2;3"},
        ExactCompareCase{"SELECT id FROM Tills WHERE weight BETWEEN '2.50' AND '13.750' ORDER BY id", "1;2"},
        ExactCompareCase{"SELECT id FROM Tills WHERE units = CAST('13.00' AS decimal(5,2))", "1"},
        // Arithmetic of exact values, and values no literal spells.
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CAST('13.5' AS money) + CAST('0.25' AS money)", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CAST('13.5' AS money) + 0.25", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CAST('27.5' AS money) / 2", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE weight = 13.5 + 0.25", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = ISNULL(NULL, CAST('13.75' AS money))", "1"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CASE WHEN id > 0 THEN CAST('13.75' AS money) END", "1"},
        // Variables.
        ExactCompareCase{"DECLARE @m money SET @m = 13.75 SELECT id FROM Tills WHERE cash = @m", "1"},
        ExactCompareCase{"DECLARE @m money SET @m = 13.75 SELECT id FROM Tills WHERE weight > @m", "3"},
        ExactCompareCase{"DECLARE @t varchar(10) SET @t = '13.75' SELECT id FROM Tills WHERE cash = CAST(@t AS money)",
                         "1"},
        ExactCompareCase{"DECLARE @d decimal(12,3) SET @d = 2.5 SELECT id FROM Tills WHERE cash = @d", "2"},
        // Columns of another table.
        ExactCompareCase{"SELECT t.id FROM Tills t JOIN Counted c ON t.cash = c.cash", "1"},
        ExactCompareCase{"SELECT t.id FROM Tills t JOIN Counted c ON t.weight = c.weight", "2"},
        ExactCompareCase{"SELECT t.id FROM Tills t JOIN Counted c ON c.weight = t.cash", "2"},
        ExactCompareCase{"SELECT t.id FROM Tills t JOIN Counted c ON t.cash = CAST(c.weight AS money)", "2"},
        ExactCompareCase{"SELECT t.id FROM Tills t, Counted c WHERE t.weight = c.weight", "2"},
        ExactCompareCase{"SELECT t.id FROM Tills t WHERE EXISTS (SELECT 1 FROM Counted c WHERE c.weight = t.weight)",
                         "2"},
        // Text columns meet under their own rules through a join's index too.
        ExactCompareCase{"CREATE TABLE #Lower (s varchar(10)) INSERT #Lower VALUES ('abc') "
                         "CREATE TABLE #Upper (s varchar(10)) INSERT #Upper VALUES ('ABC ') "
                         "SELECT COUNT(*) FROM #Lower l, #Upper u WHERE l.s = u.s",
                         "1"}));

// Comparisons that found an indexed column through its index still do.
class ExactColumnIndexTest : public ExactColumnCompareTest {};

// The cases here expect a plan line naming the index, written as table$index, rather than rows.
TEST_P(ExactColumnIndexTest, SearchesTheIndex)
{
    // If plan mode cannot be switched on, the plan check below would read ordinary results, so the
    // test stops here.
    ASSERT_FALSE(Run("SET SHOWPLAN_TEXT ON").HasError());
    const BufferedSink plan = Run(GetParam().query);
    // Plan mode is switched off before any assertion can return early. In plan mode statements are
    // only planned, so leaving it on would keep TearDown's DROP from running.
    Run("SET SHOWPLAN_TEXT OFF");
    // The plan steps are read from the second of exactly two result sets. Any other count means
    // the plan did not come back in that form.
    ASSERT_EQ(plan.resultSets.size(), 2u) << Describe(plan);
    std::string steps;
    for (const std::string& row : Rows(plan.resultSets[1]))
        steps += row + "\n";
    // A substring search over all plan rows joined by newlines. The index may be named on any
    // step, including the inner side of a join.
    EXPECT_NE(steps.find(GetParam().expected), std::string::npos) << GetParam().query << "\n" << steps;
}

// The last case lists Counted first, yet Tills must still be reached through its cash index. The
// BETWEEN case mixes a money bound with an int bound (14) and must keep the index all the same.
INSTANTIATE_TEST_SUITE_P(
    Table, ExactColumnIndexTest,
    ::testing::Values(
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = 13.75", "USING INDEX Tills$IX_Tills_cash"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = '13.75'", "USING INDEX Tills$IX_Tills_cash"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash = CAST('13.75' AS money)", "USING INDEX Tills$IX_Tills_cash"},
        ExactCompareCase{"SELECT id FROM Tills WHERE CAST('13.75' AS money) = cash", "USING INDEX Tills$IX_Tills_cash"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash > CAST('13.75' AS money)", "USING INDEX Tills$IX_Tills_cash"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash BETWEEN CAST('2.5' AS money) AND 14",
                         "USING INDEX Tills$IX_Tills_cash"},
        ExactCompareCase{"SELECT id FROM Tills WHERE cash IN (CAST('13.75' AS money), 2.5)",
                         "USING INDEX Tills$IX_Tills_cash"},
        ExactCompareCase{"SELECT t.id FROM Counted c JOIN Tills t ON t.cash = c.cash", "USING INDEX Tills$IX_Tills_cash"}));

} // namespace tw::server::test
