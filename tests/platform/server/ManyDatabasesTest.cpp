// A server with far more databases than one SQLite connection can attach at
// once (ten): every database stays reachable by name, across statements,
// sessions, transactions and a restart of the server.
#include <filesystem>
#include <string>

#include "ServerFixture.h"
#include "tests/support/server/ServerTemplate.h"

namespace tw::server::test {
namespace {

constexpr int kManyDatabases = 200;

std::string ManyName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "Many%03d", i);
    return name;
}

// Makes 200 databases, each with a table holding its number.
bool MakeManyDatabases(Session& session)
{
    for (int i = 1; i <= kManyDatabases; ++i) {
        const std::string db = ManyName(i);
        BufferedSink sink;
        session.Execute("CREATE DATABASE " + db + "\nCREATE TABLE " + db + ".dbo.Kept (n int NOT NULL)\n"
                        "INSERT INTO " + db + ".dbo.Kept VALUES (" + std::to_string(i) + ")",
                        sink);
        EXPECT_FALSE(sink.HasError()) << db << ": " << Describe(sink);
        if (sink.HasError())
            return false;
    }
    return true;
}

// A server of those databases in `folder`.
bool BuildManyDatabases(const std::filesystem::path& folder)
{
    return tw::test::FillNewServer(folder, [](Server&, Session& session) { return MakeManyDatabases(session); });
}

// One server of 200 databases for the whole suite. Building it is the slow
// part: the program's first test builds it, the others open a copy.
class ManyDatabasesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = std::filesystem::current_path() / "many-databases";
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        ASSERT_TRUE(tw::test::CopyServerTemplate("many-databases", folder_, BuildManyDatabases));
        std::string error;
        server_ = Server::Open(folder_.string(), &error);
        ASSERT_NE(server_, nullptr) << error;
    }
    static void TearDownTestSuite() { server_.reset(); }

    static LoginInfo Login(const std::string& database = "master")
    {
        LoginInfo login;
        login.database = database;
        return login;
    }
    static std::string Answer(Session& session, const std::string& batch)
    {
        BufferedSink sink;
        session.Execute(batch, sink);
        return Outcome(sink);
    }

    static std::filesystem::path folder_;
    static std::unique_ptr<Server> server_;
};

std::filesystem::path ManyDatabasesTest::folder_;
std::unique_ptr<Server> ManyDatabasesTest::server_;

TEST_F(ManyDatabasesTest, TheDatabaseListShowsEveryDatabaseOnline)
{
    ASSERT_NE(server_, nullptr);
    auto session = server_->Connect(Login());
    ASSERT_NE(session, nullptr);
    BufferedSink sink;
    session->Execute("use master;select Name,DATABASEPROPERTYEX(name,'Status') as Status from sysdatabases", sink);
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    ASSERT_EQ(sink.resultSets.size(), 1u);
    int many = 0;
    for (const std::string& row : Rows(sink.resultSets[0])) {
        EXPECT_EQ(row.substr(row.find('|')), "|ONLINE") << row;
        many += row.rfind("Many", 0) == 0;
    }
    EXPECT_EQ(many, kManyDatabases);
}

TEST_F(ManyDatabasesTest, NamesReachEveryDatabaseInAnyOrder)
{
    ASSERT_NE(server_, nullptr);
    auto session = server_->Connect(Login());
    ASSERT_NE(session, nullptr);
    // Forwards, backwards and by stride: each read needs another database attached.
    for (int i : {1, 200, 2, 199, 57, 3, 150, 1, 101, 200}) {
        const std::string db = ManyName(i);
        EXPECT_EQ(Answer(*session, "SELECT n FROM " + db + "..Kept"), std::to_string(i)) << db;
        EXPECT_EQ(Answer(*session, "SELECT count(*) FROM " + db + ".dbo.sysobjects WHERE name = 'Kept'"), "1") << db;
    }
    for (int i = 1; i <= kManyDatabases; ++i)
        ASSERT_EQ(Answer(*session, "USE " + ManyName(i) + "\nSELECT n, db_name() FROM Kept"),
                  std::to_string(i) + "|" + ManyName(i));
    // One statement naming databases far apart, with the current one elsewhere.
    EXPECT_EQ(Answer(*session, "USE Many100\nSELECT (SELECT n FROM Many001..Kept) + (SELECT n FROM Many150..Kept) + "
                               "(SELECT n FROM Many199.dbo.Kept) + (SELECT n FROM Kept)"),
              "450");
    EXPECT_EQ(Answer(*session, "SELECT object_id('Many177..Kept') IS NOT NULL"), "1");
    // One statement naming more databases than a connection holds is refused, naming the reason.
    std::string nine = "SELECT 0";
    for (int i = 11; i <= 19; ++i)
        nine += " + (SELECT n FROM " + ManyName(i) + "..Kept)";
    const std::string refused = Answer(*session, nine);
    EXPECT_EQ(refused.substr(0, 4), "945 ") << refused;
    EXPECT_NE(refused.find("in use by this statement"), std::string::npos) << refused;
}

TEST_F(ManyDatabasesTest, WritesAndTransactionsKeepTheirDatabases)
{
    ASSERT_NE(server_, nullptr);
    auto session = server_->Connect(Login(ManyName(10)));
    ASSERT_NE(session, nullptr);
    // A transaction keeps every database it read or wrote until it ends: as
    // many as the connection holds, and one more is refused clearly.
    EXPECT_EQ(Answer(*session, "BEGIN TRAN\nINSERT INTO Many020..Kept VALUES (1000)"), "");
    for (int i = 30; i <= 35; ++i)
        ASSERT_EQ(Answer(*session, "SELECT n FROM " + ManyName(i) + "..Kept"), std::to_string(i));
    const std::string refused = Answer(*session, "SELECT n FROM Many036..Kept");
    EXPECT_EQ(refused.substr(0, 4), "945 ") << refused;
    EXPECT_NE(refused.find("its transaction"), std::string::npos) << refused;
    EXPECT_EQ(Answer(*session, "SELECT count(*) FROM Many020..Kept"), "2");
    Answer(*session, "IF @@TRANCOUNT > 0 ROLLBACK");
    EXPECT_EQ(Answer(*session, "SELECT count(*) FROM Many020..Kept"), "1");
    // Once it has ended, every database can be reached again.
    for (int i = 36; i < 60; ++i)
        ASSERT_EQ(Answer(*session, "SELECT n FROM " + ManyName(i) + "..Kept"), std::to_string(i));

    // Outside a transaction each write commits on its own, in any number of databases.
    for (int i = 61; i <= 75; ++i)
        ASSERT_EQ(Answer(*session, "UPDATE " + ManyName(i) + "..Kept SET n = n + 1000"), "");
    EXPECT_EQ(Answer(*session, "SELECT (SELECT n FROM Many061..Kept) + (SELECT n FROM Many075..Kept)"), "2136");
    for (int i = 61; i <= 75; ++i)
        ASSERT_EQ(Answer(*session, "UPDATE " + ManyName(i) + "..Kept SET n = n - 1000"), "");
}

TEST_F(ManyDatabasesTest, ProceduresOfOtherDatabasesAndTheSearchSeeEveryDatabase)
{
    ASSERT_NE(server_, nullptr);
    auto session = server_->Connect(Login(ManyName(5)));
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(Answer(*session, "IF object_id('Reach') IS NULL EXEC ('CREATE PROCEDURE Reach AS "
                               "SELECT (SELECT n FROM Many090..Kept) + (SELECT n FROM Many091..Kept) + "
                               "(SELECT n FROM Many092..Kept) + (SELECT n FROM Many093..Kept) + "
                               "(SELECT n FROM Many094..Kept) + (SELECT n FROM Many095..Kept) + "
                               "(SELECT n FROM Many096..Kept)')"),
              "");
    // The procedure's reads push the caller's database out; it is back when the call returns.
    EXPECT_EQ(Answer(*session, "USE Many006\nEXEC Many005..Reach\nSELECT n FROM Kept"), "651;6");
    BufferedSink found;
    session->Execute("exec master.dbo.sp_MSobjsearch @searchkey = N'Kept', @objecttype = 1, @dbname = N'%', "
                     "@casesensitive = 1, @hitlimit = 0, @status = 1, @extpropname = NULL, @extpropvalue = NULL",
                     found);
    ASSERT_FALSE(found.HasError()) << Describe(found);
    ASSERT_EQ(found.resultSets.size(), 1u);
    EXPECT_EQ(found.resultSets[0].rows.size(), static_cast<size_t>(kManyDatabases));
}

TEST_F(ManyDatabasesTest, AFreshSessionAndARestartedServerOpenEveryDatabase)
{
    ASSERT_NE(server_, nullptr);
    {
        auto session = server_->Connect(Login(ManyName(199)));
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(Answer(*session, "SELECT n FROM Kept"), "199");
    }
    server_.reset();
    std::string error;
    server_ = Server::Open(folder_.string(), &error);
    ASSERT_NE(server_, nullptr) << error;
    auto session = server_->Connect(Login());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(Answer(*session, "SELECT count(*) FROM sysdatabases WHERE name LIKE 'Many%'"),
              std::to_string(kManyDatabases));
    EXPECT_EQ(Answer(*session, "SELECT n FROM Many123..Kept"), "123");
    EXPECT_EQ(Answer(*session, "DROP DATABASE Many200\nSELECT count(*) FROM sysdatabases WHERE name LIKE 'Many%'"),
              std::to_string(kManyDatabases - 1));
    EXPECT_EQ(Answer(*session, "CREATE DATABASE Many200\nCREATE TABLE Many200..Kept (n int NOT NULL)\n"
                               "INSERT INTO Many200..Kept VALUES (200)\nSELECT n FROM Many200..Kept"),
              "200");
}

} // namespace
} // namespace tw::server::test
