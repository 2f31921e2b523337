/*
 * Keeps one server for the whole test program, gives each test its own session on it, and turns
 * what a batch produced into strings that tests compare. SetUpTestSuite copies a fresh server into
 * the working directory and opens it once. SetUp, which gtest runs after it, connects the session
 * that Run, Query and RunScript all use. Outcome, Rows and Describe flatten a BufferedSink for
 * expectations and failure output, and ScriptBatches splits script files at GO lines. The SQLite
 * helpers open the server's data files directly so that a test can rewrite their catalogues.
 */
#include "ServerFixture.h"

#include "tests/support/server/ServerTemplate.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tw::server::test {

namespace {
// Never reset, and TearDownTestSuite leaves it open, so every later suite reuses the same server
// and its files.
std::shared_ptr<Server> g_server;
}

void ServerTest::SetUpTestSuite()
{
    // Later suites return here, so the fresh copy is made only before the first suite opens the
    // server.
    if (g_server)
        return;
    // A copy of a server as it first opens, the sample database built.
    tw::test::CopyFreshServer(std::filesystem::current_path());
    std::string error;
    // The process's shared server, which opens at the working directory.
    g_server = Server::Shared(&error);
    ASSERT_TRUE(g_server) << error;
}

void ServerTest::TearDownTestSuite() {}

Server& ServerTest::TheServer() { return *g_server; }

void ServerTest::SetUp()
{
    // Fails every test when SetUpTestSuite could not open the server.
    ASSERT_TRUE(g_server);
    session = NewSession();
    ASSERT_TRUE(session);
}

std::unique_ptr<Session> ServerTest::NewSession(const std::string& database)
{
    LoginInfo login;
    login.database = database;
    login.programName = "test_server";
    Message error;
    auto s = g_server->Connect(login, &error);
    // Uses EXPECT rather than ASSERT because this function returns a value; on failure the caller
    // receives null.
    EXPECT_TRUE(s) << error.text;
    return s;
}

BufferedSink ServerTest::Run(const std::string& batch)
{
    BufferedSink sink;
    session->Execute(batch, sink);
    return sink;
}

ResultSet ServerTest::Query(const std::string& batch)
{
    BufferedSink sink = Run(batch);
    EXPECT_FALSE(sink.HasError()) << batch << "\n" << Describe(sink);
    EXPECT_FALSE(sink.resultSets.empty()) << batch << "\n" << Describe(sink);
    // Falls back to an empty set, so a failed batch is reported through the expectations above
    // instead of by reading an empty vector.
    return sink.resultSets.empty() ? ResultSet{} : sink.resultSets.front();
}

std::vector<std::string> Rows(const ResultSet& set)
{
    std::vector<std::string> rows;
    for (const Row& row : set.rows) {
        std::string text;
        for (const Value& v : row)
            text += (text.empty() ? "" : "|") + v.ToText();
        rows.push_back(text);
    }
    return rows;
}

void ServerTest::RunScript(const std::filesystem::path& file)
{
    for (const std::string& batch : ScriptBatches(file)) {
        const BufferedSink sink = Run(batch);
        ASSERT_FALSE(sink.HasError()) << Describe(sink) << "\nin:\n" << batch;
    }
}

TEST_P(StatementTest, AnswersAsSqlServer)
{
    const BufferedSink sink = Run(GetParam().batch);
    EXPECT_EQ(Outcome(sink), GetParam().outcome) << GetParam().batch << "\n" << Describe(sink);
}

std::string StatementCaseName(const ::testing::TestParamInfo<StatementCase>& info)
{
    return "case" + std::to_string(info.index);
}

std::string Outcome(const BufferedSink& sink)
{
    // An error takes precedence over any rows that earlier statements of the batch returned.
    if (sink.HasError())
        return std::to_string(sink.FirstError()->number) + " " + sink.FirstError()->text;
    std::string got;
    for (const ResultSet& set : sink.resultSets)
        for (const std::string& row : Rows(set))
            got += (got.empty() ? "" : ";") + row;
    return got;
}

std::string ColumnTypes(const ResultSet& set)
{
    std::string types;
    for (const ColumnInfo& c : set.columns) {
        std::string type = c.typeName;
        // nchar and nvarchar are tested before the general char match, which they would also
        // satisfy; their size is halved, so a size of 20 prints as nvarchar(10).
        if (type == "decimal" || type == "numeric")
            type += "(" + std::to_string(c.precision) + "," + std::to_string(c.scale) + ")";
        else if (type == "nchar" || type == "nvarchar")
            type += "(" + std::to_string(c.size / 2) + ")";
        else if (type.find("char") != std::string::npos)
            type += "(" + std::to_string(c.size) + ")";
        types += (types.empty() ? "" : " ") + type;
    }
    return types;
}

std::vector<std::string> ScriptBatches(const std::filesystem::path& file)
{
    std::ifstream in(file);
    // Starts with one empty batch so that lines before any GO have a place; a file ending in GO
    // leaves a last, empty batch.
    std::vector<std::string> batches(1);
    std::string line;
    while (std::getline(in, line)) {
        std::string word;
        std::istringstream(line) >> word;
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The line's first word, upper-cased, must be GO, and only spaces, tabs or a carriage
        // return may follow those two letters. A line of go splits the script, while GO 5 stays in
        // the batch as text.
        if (word == "GO" && line.find_first_not_of(" \t\r", line.find_first_of("gG") + 2) == std::string::npos) {
            batches.emplace_back();
            continue;
        }
        batches.back() += line + "\n";
    }
    return batches;
}

bool WaitUntilBlocked(Session& watch, int spid, int by, const std::future<bool>& pending)
{
    const std::string ask = "SELECT blocked FROM master..sysprocesses WHERE spid = " + std::to_string(spid);
    for (;;) {
        // Checks the waiting batch first: if it has ended, it was never seen blocked. There is no
        // other limit on the polling.
        if (pending.wait_for(std::chrono::milliseconds(2)) == std::future_status::ready)
            return false;
        BufferedSink seen;
        watch.Execute(ask, seen);
        // True once the blocked column of spid's row names the session by.
        if (!seen.resultSets.empty() && !seen.resultSets[0].rows.empty() &&
            seen.resultSets[0].rows[0][0].ToText() == std::to_string(by))
            return true;
    }
}

std::string Describe(const BufferedSink& sink)
{
    std::string out;
    for (const Message& m : sink.messages)
        out += "Msg " + std::to_string(m.number) + ", Level " + std::to_string(m.severity) + ", Line " +
               std::to_string(m.line) + ": " + m.text + "\n";
    return out;
}

sqlite3* OpenServerFileForEdit(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // The catalogue's indexes name the server's own collation.
    sqlite3_create_collation(db, "TWCI", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                                 // Compares bytes only, with no case folding; when one string is a
                                 // prefix of the other, the shorter sorts first, so ab comes
                                 // before abc.
                                 const int common = std::memcmp(a, b, size_t(std::min(n1, n2)));
                                 return common != 0 ? common : n1 - n2;
                             });
    return db;
}

int RewriteServerFiles(const std::filesystem::path& work, const std::function<bool(sqlite3*)>& rewrite)
{
    int rewritten = 0;
    // Files that fail to open are skipped and not counted; each opened file is closed whatever
    // rewrite returned.
    for (const auto& entry : std::filesystem::directory_iterator(work / "data" / "server")) {
        if (sqlite3* db = OpenServerFileForEdit(entry.path())) {
            if (rewrite(db))
                ++rewritten;
            sqlite3_close(db);
        }
    }
    return rewritten;
}

} // namespace tw::server::test
