// A unique key holds NULL as one value: a database file made before the
// server kept that rule takes it up when it is opened, without losing rows.
#include <sqlite3.h>

#include <filesystem>

#include "ServerFixture.h"
#include "platform/server/Session.h"

namespace tw::server::test {

TEST(OneNullKeyTest, AnEarlierFileTakesTheRuleWhenOpened)
{
    namespace fs = std::filesystem;
    const fs::path work = fs::current_path() / "one-null-keys";
    fs::remove_all(work);
    auto run = [](Session& session, const std::string& batch) {
        BufferedSink sink;
        session.Execute(batch, sink);
        return sink;
    };
    LoginInfo login;
    login.database = Server::kSampleDatabase;
    {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        auto session = server->Connect(login);
        const BufferedSink made = run(*session, "CREATE TABLE dbo.Kept (a int CONSTRAINT UQ_Kept UNIQUE, b int) "
                                                "CREATE UNIQUE INDEX IX_Kept ON dbo.Kept (b) "
                                                "CREATE TABLE dbo.Twice (a int CONSTRAINT UQ_Twice UNIQUE) "
                                                "INSERT dbo.Kept VALUES (NULL, 1) INSERT dbo.Twice VALUES (NULL)");
        ASSERT_FALSE(made.HasError()) << Describe(made);
    }
    // The file as an earlier build left it: SQLite's own unique indexes only,
    // and a table that took a second NULL.
    const int rewritten = RewriteServerFiles(work, [](sqlite3* db) {
        std::vector<std::string> rule; // the indexes that keep one NULL
        sqlite3_stmt* list = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name IN ('Kept', "
                                   "'Twice') AND sql IS NOT NULL AND name NOT LIKE 'Kept$%'", -1, &list,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(list) == SQLITE_ROW)
                rule.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);
        std::string sql;
        for (const std::string& index : rule)
            sql += "DROP INDEX \"" + index + "\"; ";
        sql += "INSERT INTO \"Twice\" VALUES (NULL);";
        return !rule.empty() && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    });
    ASSERT_EQ(rewritten, 1);
    {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        auto session = server->Connect(login);
        struct Case {
            const char* batch;
            const char* outcome;
        };
        const Case cases[] = {
            {"INSERT dbo.Kept VALUES (NULL, 2)",
             "2627 Violation of UNIQUE KEY constraint 'UQ_Kept'. Cannot insert duplicate key in object 'dbo.Kept'. "
             "The duplicate key value is (<NULL>)."},
            {"INSERT dbo.Kept VALUES (2, NULL) INSERT dbo.Kept VALUES (3, NULL)",
             "2601 Cannot insert duplicate key row in object 'dbo.Kept' with unique index 'IX_Kept'. The duplicate "
             "key value is (<NULL>)."},
            {"INSERT dbo.Kept VALUES (7, 7)", ""},
            {"UPDATE dbo.Kept SET a = NULL WHERE a = 7",
             "2627 Violation of UNIQUE KEY constraint 'UQ_Kept'. Cannot insert duplicate key in object 'dbo.Kept'. "
             "The duplicate key value is (<NULL>)."},
            // The table that holds a NULL twice keeps both rows; the rest of it still runs.
            {"SELECT COUNT(*) FROM dbo.Twice", "2"},
            {"INSERT dbo.Twice VALUES (1) SELECT COUNT(*) FROM dbo.Twice", "3"},
            {"SELECT a, b FROM dbo.Kept ORDER BY a", "NULL|1;2|NULL;7|7"},
        };
        for (const Case& c : cases) {
            const BufferedSink sink = run(*session, c.batch);
            EXPECT_EQ(Outcome(sink), c.outcome) << c.batch << "\n" << Describe(sink);
        }
    }
    fs::remove_all(work);
}

} // namespace tw::server::test
