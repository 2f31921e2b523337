// Statements the engine would compile into more than the machine holds: a CTE
// (or view) naming the one before twice doubles at each link. The server
// refuses them before the engine sees them (8623), a statement that still
// reaches the engine's memory ceiling fails (701), a Cancel stops one still
// being compiled, and the session goes on in each case.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServerFixture.h"
#include "platform/server/EngineMemory.h"
#include "platform/server/Translator.h"

namespace tw::server::test {

namespace {

// WITH c0 AS (SELECT 1 AS a), c1 AS (SELECT x.a FROM c0 x, c0 y), ... <last>,
// each CTE naming the one before twice; `from` shapes how the two are named.
std::string DoublingCtes(int last, const char* from = "c{} x, c{} y")
{
    std::string sql = "WITH c0 AS (SELECT 1 AS a)";
    for (int i = 1; i <= last; ++i) {
        std::string names = from;
        for (size_t at = names.find("{}"); at != std::string::npos; at = names.find("{}"))
            names.replace(at, 2, std::to_string(i - 1));
        sql += ", c" + std::to_string(i) + " AS (SELECT x.a FROM " + names + ")";
    }
    return sql;
}

std::string CountOf(int last) { return DoublingCtes(last) + " SELECT count(*) FROM c" + std::to_string(last); }

bool WasCancelled(const BufferedSink& sink)
{
    for (const Message& m : sink.messages)
        if (m.text == "Query was cancelled by user.")
            return true;
    return false;
}

constexpr const char* kPlanText =
    "The query processor ran out of internal resources and could not produce a query plan. This is a rare event and "
    "only expected for extremely complex queries or queries that reference a very large number of tables or "
    "partitions. Please simplify the query. If you believe you have received this message in error, contact "
    "Customer Support Services for more information.";

// Lifts the server's bound on a statement's expansion and puts the engine's
// memory ceiling a little above what it holds now, for as long as it lives,
// so that a statement reaches the engine and its ceiling soon.
class EngineOnItsOwn {
public:
    explicit EngineOnItsOwn(int64_t headroom)
        : bound_(SetMaxExpandedSize(1e300)), ceiling_(engine_memory::SetCeiling(sqlite3_memory_used() + headroom))
    {
    }
    ~EngineOnItsOwn()
    {
        engine_memory::SetCeiling(ceiling_);
        SetMaxExpandedSize(bound_);
    }

private:
    double bound_;
    int64_t ceiling_;
};

constexpr int64_t kMB = 1024 * 1024;

} // namespace

struct ExplodingCase {
    const char* name;
    std::string batch;
};

class ExplodingStatementTest : public ServerTest, public ::testing::WithParamInterface<ExplodingCase> {};

TEST_P(ExplodingStatementTest, IsRefusedBeforeTheEngineCompilesIt)
{
    const BufferedSink sink = Run("PRINT 'ran'\n" + GetParam().batch);
    ASSERT_TRUE(sink.HasError()) << Describe(sink);
    EXPECT_EQ(sink.FirstError()->number, 8623);
    EXPECT_EQ(sink.FirstError()->severity, 16);
    EXPECT_EQ(sink.FirstError()->text, kPlanText);
    // Refused as the batch is compiled: nothing of it ran.
    for (const Message& m : sink.messages)
        EXPECT_NE(m.text, "ran");
    EXPECT_EQ(Query("SELECT 1 + 1").rows[0][0].ToText(), "2");
}

INSTANTIATE_TEST_SUITE_P(
    Statements, ExplodingStatementTest,
    ::testing::Values(
        // 1 KB of text; the engine would take many gigabytes to compile it.
        ExplodingCase{"TwentyThreeDoublingCtes", CountOf(22)},
        ExplodingCase{"FirstDoublingChainPastTheBound", CountOf(14)},
        ExplodingCase{"CteUnderTheBoundNamedFourTimes",
                      DoublingCtes(12) + " SELECT count(*) FROM c12 a, c12 b, c12 c, c12 d"},
        ExplodingCase{"DoublingThroughDerivedTables",
                      DoublingCtes(22, "(SELECT a FROM c{}) x, (SELECT a FROM c{}) y") + " SELECT * FROM c22"},
        ExplodingCase{"DoublingThroughSubqueries",
                      DoublingCtes(22, "c{} x WHERE x.a IN (SELECT a FROM c{})") + " SELECT * FROM c22"},
        ExplodingCase{"InsertFromDoublingCtes", "CREATE TABLE #t (a int) " + DoublingCtes(22) +
                                                    " INSERT INTO #t SELECT a FROM c22"}),
    [](const ::testing::TestParamInfo<ExplodingCase>& info) { return std::string(info.param.name); });

TEST_F(ServerTest, DoublingChainsUnderTheBoundRun)
{
    EXPECT_EQ(Query(CountOf(13)).rows[0][0].ToText(), "1");
    EXPECT_EQ(Query(DoublingCtes(12) + " SELECT count(*) FROM c12 a, c12 b, c12 c").rows[0][0].ToText(), "1");
    // Many CTEs side by side, each named many times: no copy of a copy.
    std::string wide = "WITH t AS (SELECT 1 AS a)";
    std::string from;
    for (int i = 0; i < 200; ++i) {
        wide += ", w" + std::to_string(i) + " AS (SELECT t1.a FROM t t1, t t2)";
        from += std::string(from.empty() ? "" : " UNION ALL ") + "SELECT a FROM w" + std::to_string(i);
    }
    EXPECT_EQ(Query(wide + " SELECT count(*) FROM (" + from + ") u").rows[0][0].ToText(), "200");
}

TEST_F(ServerTest, DoublingViewsAreRefusedWhereTheyWouldExplode)
{
    ASSERT_FALSE(Run("CREATE VIEW Doubling0 AS SELECT 1 AS a").HasError());
    int made = 0;
    BufferedSink refused;
    for (int i = 1; i <= 22 && !refused.HasError(); ++i) {
        const std::string view = "Doubling" + std::to_string(i), below = "Doubling" + std::to_string(i - 1);
        refused = Run("CREATE VIEW " + view + " AS SELECT x.a FROM " + below + " x, " + below + " y");
        made = refused.HasError() ? made : i;
    }
    ASSERT_TRUE(refused.HasError());
    EXPECT_EQ(refused.FirstError()->number, 8623) << Describe(refused);
    // A dozen levels of views, each naming the one below twice, are made
    // (the engine itself reads no more than 200 tables in one query).
    EXPECT_GE(made, 12);
    EXPECT_EQ(Query("SELECT count(*) FROM Doubling6").rows[0][0].ToText(), "1");
    // Naming the deepest three times passes the bound.
    const BufferedSink twice = Run("SELECT count(*) FROM Doubling" + std::to_string(made) + " p, Doubling" +
                                   std::to_string(made) + " q, Doubling" + std::to_string(made) + " r");
    EXPECT_TRUE(twice.HasError() && twice.FirstError()->number == 8623) << Describe(twice);
    for (int i = made; i >= 0; --i)
        Run("DROP VIEW Doubling" + std::to_string(i));
}

// A query may name only so many tables once its views are copied in: the
// engine's limit (64 in one join) lies below SQL Server's 260, and a query
// past it is refused there in SQL Server's words. Each view names the one
// below twice: a view of depth d names 2^d tables.
TEST_F(ServerTest, AQueryOverNestedViewsPastTheTableLimitIsRefusedAsSqlServerRefusesIt)
{
    ASSERT_FALSE(Run("CREATE TABLE Leaf (a int) INSERT INTO Leaf VALUES (1)").HasError());
    ASSERT_FALSE(Run("CREATE VIEW Nest0 AS SELECT a FROM Leaf").HasError());
    for (int i = 1; i <= 8; ++i) {
        const std::string below = "Nest" + std::to_string(i - 1);
        ASSERT_FALSE(Run("CREATE VIEW Nest" + std::to_string(i) + " AS SELECT x.a FROM " + below + " x, " + below +
                         " y").HasError());
    }
    const std::string refused = "4414 Could not allocate ancillary table for view or function resolution. The "
                                "maximum number of tables in a query (260) was exceeded.";
    const struct {
        int depth;
        std::string outcome;
    } cases[] = {
        {5, "1"},
        {6, "1"},        // 64 tables
        {7, refused},    // 128
        {8, refused},    // 256: more than one FROM list of the engine holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const BufferedSink sink = Run("SELECT count(*) FROM Nest" + std::to_string(c.depth));
        EXPECT_EQ(Outcome(sink), c.outcome);
        if (sink.HasError()) {
            EXPECT_EQ(sink.FirstError()->severity, 16);
        }
        EXPECT_EQ(Outcome(Run("SELECT 42")), "42") << "the session goes on";
    }
}

TEST_F(ServerTest, StatementPastTheMemoryCeilingFailsAndTheSessionGoesOn)
{
    BufferedSink sink;
    {
        const EngineOnItsOwn engine(64 * kMB);
        sink = Run(CountOf(22));
        // Still under the ceiling: the session's next statement runs.
        EXPECT_EQ(Outcome(Run("SELECT 42")), "42");
    }
    ASSERT_TRUE(sink.HasError()) << Describe(sink);
    EXPECT_EQ(sink.FirstError()->number, 701);
    EXPECT_EQ(sink.FirstError()->severity, 17);
    EXPECT_EQ(sink.FirstError()->text, "There is insufficient system memory in resource pool 'default' to run this query.");
    EXPECT_EQ(Outcome(Run("SELECT name FROM sysobjects WHERE name = 'sysobjects'")), "sysobjects");
}

TEST_F(ServerTest, CancelStopsAStatementStillBeingCompiled)
{
    BufferedSink sink;
    std::atomic<bool> done{false};
    bool compiling = false, stopped = false;
    {
        // A Cancel that does not reach the compiling lets it run on to the
        // ceiling (701); the ceiling also keeps it from filling the machine.
        const EngineOnItsOwn engine(512 * kMB);
        const int64_t before = sqlite3_memory_used();
        std::thread runner([&] {
            session->Execute(CountOf(22), sink);
            done = true;
        });
        // Waits until the engine is well into compiling it.
        for (int waited = 0; !done && !compiling && waited < 6000; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            compiling = sqlite3_memory_used() > before + 32 * kMB;
        }
        session->Cancel();
        for (int waited = 0; !done && waited < 6000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stopped = done;
        if (!stopped)
            engine_memory::SetCeiling(1); // ends it, so that the failure is reported instead of the test hanging
        runner.join();
    }
    EXPECT_TRUE(compiling) << "the statement never reached the engine: " << Describe(sink);
    EXPECT_TRUE(stopped) << "the Cancel was lost";
    EXPECT_TRUE(WasCancelled(sink)) << Describe(sink);
    for (const Message& m : sink.messages)
        EXPECT_NE(m.number, 701) << "the statement ran on to the memory ceiling";
    EXPECT_EQ(Outcome(Run("SELECT 42")), "42");
}

} // namespace tw::server::test
