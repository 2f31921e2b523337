// GETDATE() and its kin give one time for the whole of a statement, however
// many rows it reads or writes; the next statement takes a time of its own.
#include "ServerFixture.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>

namespace tw::server::test {

// One case: a name for the test and its printout, a batch whose values are all times, and how many
// distinct times those values must hold.
struct ClockCase {
    const char* name;
    const char* batch; // every value of every result set it gives is a time
    size_t times;      // how many different times those values hold
};

// GoogleTest calls this to print a ClockCase, so failures show the case's name rather than raw
// bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

namespace {

// Enough rows that reading them takes many of the clock's 1/300 s ticks.
constexpr const char* kManyRows =
    "WITH n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
    "SELECT i INTO Many FROM n OPTION (MAXRECURSION 0)";

} // namespace

// Before each case, SetUp builds Many with 40000 rows from a recursive query, and TearDown drops
// it. ServerTest::SetUp runs first so that Run has a session.
class StatementClockTest : public ServerTest, public ::testing::WithParamInterface<ClockCase> {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        const BufferedSink sink = Run(kManyRows);
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
    }
    void TearDown() override { Run("DROP TABLE Many"); }
};

TEST_P(StatementClockTest, EachStatementReadsTheClockOnce)
{
    // Every value of every result set is gathered as text. A statement that reads the clock once
    // gives one distinct text however many rows it has.
    const BufferedSink sink = Run(GetParam().batch);
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    ASSERT_FALSE(sink.resultSets.empty());
    std::set<std::string> times;
    size_t values = 0;
    for (const ResultSet& set : sink.resultSets)
        for (const Row& row : set.rows)
            for (const Value& v : row) {
                // A NULL would turn into one shared "NULL" text and could pass the count, so it
                // fails at once.
                ASSERT_FALSE(v.IsNull());
                times.insert(v.ToText());
                ++values;
            }
    // This guards against meeting the distinct-time count merely by having too few values.
    EXPECT_GE(values, GetParam().times);
    // On failure, the smallest and largest texts show the spread of the times.
    EXPECT_EQ(times.size(), GetParam().times) << *times.begin() << " to " << *times.rbegin();
}

// Most cases expect one time per statement. NextStatementOfTheBatch expects two SELECTs 50 ms
// apart. EachTurnOfALoop expects three inserts 20 ms apart. LoopWaitingForTheClock only ends if
// each test of its condition reads the clock anew, and it then reports @until twice, so one time.
INSTANTIATE_TEST_SUITE_P(
    Statements, StatementClockTest,
    ::testing::Values(
        ClockCase{"SelectOverManyRows", "SELECT GETDATE() FROM Many", 1},
        ClockCase{"CurrentTimestamp", "SELECT CURRENT_TIMESTAMP FROM Many", 1},
        ClockCase{"UtcDate", "SELECT GETUTCDATE() FROM Many", 1},
        ClockCase{"SysDateTime", "SELECT SYSDATETIME() FROM Many", 1},
        ClockCase{"BothInOneRow", "SELECT GETDATE(), CURRENT_TIMESTAMP FROM Many", 1},
        ClockCase{"SelectIntoFromRecursion",
                  "WITH n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                  "SELECT i, GETDATE() AS at INTO #Stamped FROM n OPTION (MAXRECURSION 0) "
                  "SELECT at FROM #Stamped",
                  1},
        ClockCase{"InsertSelect",
                  "CREATE TABLE #Stamped (at datetime) INSERT #Stamped SELECT GETDATE() FROM Many "
                  "SELECT at FROM #Stamped",
                  1},
        ClockCase{"UpdateSettingAColumn",
                  "ALTER TABLE Many ADD at datetime NULL "
                  "EXEC ('UPDATE Many SET at = GETDATE() SELECT at FROM Many')",
                  1},
        ClockCase{"DefaultOfManyRowsInsertedAtOnce",
                  "CREATE TABLE #Stamped (i int, at datetime NOT NULL DEFAULT GETDATE()) "
                  "INSERT #Stamped (i) SELECT i FROM Many SELECT at FROM #Stamped",
                  1},
        ClockCase{"NextStatementOfTheBatch",
                  "SELECT GETDATE() WAITFOR DELAY '00:00:00.050' SELECT GETDATE()", 2},
        ClockCase{"EachTurnOfALoop",
                  "CREATE TABLE #Stamped (at datetime) DECLARE @turn int SET @turn = 0 "
                  "WHILE @turn < 3 BEGIN "
                  "  INSERT #Stamped VALUES (GETDATE()) WAITFOR DELAY '00:00:00.020' SET @turn = @turn + 1 "
                  "END "
                  "SELECT at FROM #Stamped",
                  3},
        ClockCase{"LoopWaitingForTheClock",
                  "DECLARE @until datetime SET @until = DATEADD(ms, 50, GETDATE()) "
                  "WHILE GETDATE() < @until SET @until = @until "
                  "SELECT @until, @until",
                  1}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// Sets TZ to a fixed zone for one test and restores the previous value, or its absence,
// afterwards.
class ZoneClockTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (const char* zone = std::getenv("TZ"))
            savedZone_ = zone;
        // Five and a half hours ahead of UTC, with no zone files needed.
        setenv("TZ", "IST-5:30", 1);
        // tzset makes the C library reread TZ, so local time follows the new zone at once.
        tzset();
    }
    void TearDown() override
    {
        if (savedZone_)
            setenv("TZ", savedZone_->c_str(), 1);
        else
            unsetenv("TZ");
        // tzset is called again so local time goes back to the restored zone.
        tzset();
    }

private:
    std::optional<std::string> savedZone_;
};

TEST_F(ZoneClockTest, UtcDateIsTheLocalTimeLessTheZonesOffset)
{
    const BufferedSink sink = Run("SELECT DATEDIFF(minute, GETUTCDATE(), GETDATE()), "
                                  "DATEDIFF(minute, GETUTCDATE(), SYSDATETIME())");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    // Both differences are 330 minutes, five and a half hours, for GETDATE and for SYSDATETIME.
    EXPECT_EQ(Rows(sink.resultSets.at(0)), std::vector<std::string>{"330|330"});
}

} // namespace tw::server::test
