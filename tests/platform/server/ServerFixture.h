// One embedded server per test program, opened in the test's working
// directory (so the sample database is built once), and helpers to run a batch.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/server/BufferedSink.h"
#include "platform/server/Server.h"

struct sqlite3;

namespace tw::server::test {

// Opens a database file of the server as plain SQLite, its collation stood in
// for (any order serves an edit), so that a test can take its catalogue back
// to how an earlier build left it; null when it cannot be opened.
sqlite3* OpenServerFileForEdit(const std::filesystem::path& file);

// Opens each file of the server under work (as OpenServerFileForEdit) and
// counts those rewrite says it changed: a test takes a database back to how an
// earlier build left it.
int RewriteServerFiles(const std::filesystem::path& work, const std::function<bool(sqlite3*)>& rewrite);

class ServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Runs a batch on the fixture's session and keeps everything it produced.
    BufferedSink Run(const std::string& batch);
    // Runs a batch that must succeed and returns its first result set.
    ResultSet Query(const std::string& batch);
    std::unique_ptr<Session> NewSession(const std::string& database = Server::kSampleDatabase);
    // Runs every batch of a script file, as a query tool does; each must succeed.
    void RunScript(const std::filesystem::path& file);

    static Server& TheServer();
    std::unique_ptr<Session> session;
};

// The batches of a script file, split at lines holding only GO, as a query tool does.
std::vector<std::string> ScriptBatches(const std::filesystem::path& file);

// Waits until `watch`, another session, sees session `spid` wait for a lock
// that session `by` holds; false if `pending`, the waiting batch, ended first.
bool WaitUntilBlocked(Session& watch, int spid, int by, const std::future<bool>& pending);

// The text of every message, one per line, for failure output.
std::string Describe(const BufferedSink& sink);
// The first error as "number text", else every row of every result set, ";" between rows.
std::string Outcome(const BufferedSink& sink);
// Each row of a result set as its values' text joined by '|'.
std::vector<std::string> Rows(const ResultSet& set);
// The column types of a result set as SQL Server spells them: "decimal(38,2)", "money", "varchar(20)".
std::string ColumnTypes(const ResultSet& set);

// SELECT <expression> gives one value; tables of them are instantiated where their topic is.
struct ExpressionCase {
    const char* expression;
    const char* expected; // Value::ToText of the single result
};

class ExpressionTest : public ServerTest, public ::testing::WithParamInterface<ExpressionCase> {};

// One batch and the answer SQL Server gives it; tables of them are instantiated where their topic is.
struct StatementCase {
    const char* batch;
    const char* outcome; // Outcome(): "number text" of the first error, else rows joined by ';'
};

class StatementTest : public ServerTest, public ::testing::WithParamInterface<StatementCase> {};
std::string StatementCaseName(const ::testing::TestParamInfo<StatementCase>& info);

} // namespace tw::server::test
