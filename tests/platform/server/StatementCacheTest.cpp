// Prepared statements kept per connection and text: a text asked again and
// again keeps its statement while many other texts pass through a full cache.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/server/SqliteStatement.h"

namespace {

class StatementCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        tw::server::SqliteStatement::Exec(db_, "CREATE TABLE t (id int PRIMARY KEY, name text)");
        tw::server::SqliteStatement::Exec(db_, "INSERT INTO t VALUES (1, 'one'), (2, 'two')");
    }
    void TearDown() override { tw::server::SqliteStatement::Close(db_); }

    // Runs a text once; true when its statement had run before (taken from the cache).
    bool RunReused(const std::string& sql)
    {
        tw::server::SqliteStatement s(db_, sql);
        const bool reused = sqlite3_stmt_status(s.Handle(), SQLITE_STMTSTATUS_RUN, 0) > 0;
        while (s.Step()) {
        }
        return reused;
    }

    sqlite3* db_ = nullptr;
};

// Many distinct texts first fill the cache; then a few texts asked in turn,
// as a function asks them for every row, must come back already prepared.
TEST_F(StatementCacheTest, FewTextsAskedInTurnStayPreparedInAFullCache)
{
    for (int i = 0; i < 600; ++i)
        RunReused("SELECT name FROM t WHERE id = " + std::to_string(i));
    const std::vector<std::string> asked = {"SELECT name FROM t WHERE id = ?1 + 0",
                                            "SELECT id FROM t WHERE name = 'one'",
                                            "SELECT count(*) FROM t"};
    for (const std::string& sql : asked)
        RunReused(sql);
    for (int round = 0; round < 5; ++round)
        for (const std::string& sql : asked)
            EXPECT_TRUE(RunReused(sql)) << sql << " was prepared again in round " << round;
}

// A full cache still gives every text its own answer.
TEST_F(StatementCacheTest, EvictedTextsAnswerRightWhenAskedAgain)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 400; ++i) {
            tw::server::SqliteStatement s(db_, "SELECT " + std::to_string(i) + " + count(*) FROM t");
            ASSERT_TRUE(s.Step());
            EXPECT_EQ(s.Int(0), i + 2) << "pass " << pass;
        }
    }
}

}  // namespace
