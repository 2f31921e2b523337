// A user database whose file is damaged or gone does not keep the server from
// starting: the server starts, marks that database SUSPECT, refuses every use
// of it with the reason, and leaves its file as it found it. Once the file is
// put back, the next start brings the database back online.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/server/BufferedSink.h"
#include "platform/server/Server.h"
#include "platform/server/Session.h"
#include "tests/platform/server/ServerFixture.h"

namespace tw::server::test {
namespace {

namespace fs = std::filesystem;

// The text of error 926. A query naming Shop, USE Shop, and a connection made into Shop must all
// give it word for word.
constexpr const char* kRefused =
    "Database 'Shop' cannot be opened. It has been marked SUSPECT by recovery. See the SQL Server errorlog for "
    "more information.";

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    // trunc empties the file first, so the empty string leaves a file of zero bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs `sql` and gives the first cell, or "error <number>: <text>".
std::string Answer(Session& session, const std::string& sql)
{
    BufferedSink sink;
    // A failed batch gives its first error's number and text, or plain "error" when no error
    // message was kept.
    if (!session.Execute(sql, sink)) {
        const Message* error = sink.FirstError();
        return error ? "error " + std::to_string(error->number) + ": " + error->text : "error";
    }
    // The first row of the first result set that has rows, with columns joined by Rows. A batch
    // with no rows, such as CREATE, gives "".
    for (const auto& set : sink.resultSets)
        if (!set.rows.empty())
            return Rows(set).at(0);
    return "";
}

// name names both the work folder and the test instance; apply damages the database file in place.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};

const Damage kDamages[] = {
    {"NotADatabase", [](const fs::path& file) { WriteBytes(file, std::string(8192, 'x')); }},
    {"Gone", [](const fs::path& file) { fs::remove(file); }},
    {"Emptied", [](const fs::path& file) { WriteBytes(file, ""); }},
};

class DamagedDatabase : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override
    {
        // Each damage gets its own folder, so the instances do not share files.
        work_ = fs::current_path() / (std::string("damaged-") + GetParam().name);
        std::string error;
        std::unique_ptr<Server> server = Server::Open(work_.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        std::unique_ptr<Session> session = server->Connect({});
        ASSERT_EQ(Answer(*session, "CREATE DATABASE Shop"), "");
        ASSERT_EQ(Answer(*session, "CREATE TABLE Shop..Goods (id int); INSERT Shop..Goods VALUES (7)"), "");
        // The session goes before the server, and the server closes so Shop.db is whole on disk.
        session.reset();
        server.reset();
        file_ = work_ / "data" / "server" / "Shop.db";
        ASSERT_TRUE(fs::exists(file_));
        // The whole bytes are kept so the file can be put back at the end.
        whole_ = FileBytes(file_);
        // No -wal file means every write reached Shop.db before its bytes were copied.
        ASSERT_FALSE(fs::exists(file_.string() + "-wal")) << "the database was not closed cleanly";
    }

    fs::path work_;
    fs::path file_;
    std::string whole_;
};

TEST_P(DamagedDatabase, IsMarkedSuspectRefusedWithItsReasonAndLeftAsItWas)
{
    GetParam().apply(file_);
    // The damaged state is recorded so the server can be shown to leave it unchanged.
    const bool existed = fs::exists(file_);
    const std::string damaged = existed ? FileBytes(file_) : "";

    std::string error;
    // The server reports the suspect database on stderr while it opens.
    testing::internal::CaptureStderr();
    std::unique_ptr<Server> server = Server::Open(work_.string(), &error);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(server, nullptr) << "one damaged database kept the server from starting: " << error;
    EXPECT_NE(said.find("Shop"), std::string::npos) << said;
    EXPECT_NE(said.find("SUSPECT"), std::string::npos) << said;

    std::unique_ptr<Session> session = server->Connect({});
    ASSERT_NE(session, nullptr);
    const struct {
        const char* sql;
        std::string answer;
    } cases[] = {
        {"SELECT CAST(DATABASEPROPERTYEX('Shop', 'Status') AS nvarchar(60))", "SUSPECT"},
        {"SELECT DATABASEPROPERTYEX('Shop', 'Recovery')", "NULL"},
        {"SELECT status & 256 FROM master..sysdatabases WHERE name = 'Shop'", "256"},
        {"SELECT count(*) FROM master..sysdatabases WHERE name = 'Shop'", "1"},
        {"SELECT * FROM Shop..Goods", std::string("error 926: ") + kRefused},
        {"USE Shop", std::string("error 926: ") + kRefused},
        {"SELECT db_name()", "master"},
        {"SELECT count(*) FROM TarnSample..sysobjects WHERE xtype = 'U'", "4"},
    };
    // USE Shop is refused, so the session stays in master. The sample database still opens, with
    // its 4 user tables.
    for (const auto& c : cases)
        EXPECT_EQ(Answer(*session, c.sql), c.answer) << c.sql;

    BufferedSink helpdb;
    EXPECT_TRUE(session->Execute("EXEC sp_helpdb", helpdb)) << Describe(helpdb);
    bool listed = false;
    for (const std::string& row : Rows(helpdb.resultSets.at(0)))
        listed = listed || (row.rfind("Shop|", 0) == 0 && row.find("Status=SUSPECT") != std::string::npos);
    EXPECT_TRUE(listed) << Describe(helpdb);

    LoginInfo intoShop;
    intoShop.database = "Shop";
    Message refusal;
    // A login into Shop is refused with no session, and the reason is filled in.
    EXPECT_EQ(server->Connect(intoShop, &refusal), nullptr);
    EXPECT_EQ(refusal.number, 926);
    EXPECT_EQ(refusal.text, kRefused);

    session.reset();
    // The server closes before the file is compared, so anything written at shutdown is caught
    // too.
    server.reset();
    EXPECT_EQ(fs::exists(file_), existed) << "the damaged file was made or removed";
    if (existed) {
        EXPECT_TRUE(FileBytes(file_) == damaged) << "the damaged file was changed";
    }

    // Put back, it is online again with its rows, and no longer said to be suspect.
    WriteBytes(file_, whole_);
    testing::internal::CaptureStderr();
    server = Server::Open(work_.string(), &error);
    // A clean start writes nothing to stderr, so no suspect message remains.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(server, nullptr) << error;
    session = server->Connect({});
    EXPECT_EQ(Answer(*session, "SELECT CAST(DATABASEPROPERTYEX('Shop', 'Status') AS nvarchar(60))"), "ONLINE");
    EXPECT_EQ(Answer(*session, "SELECT status & 256 FROM master..sysdatabases WHERE name = 'Shop'"), "0");
    EXPECT_EQ(Answer(*session, "SELECT id FROM Shop..Goods"), "7");
}

// Names the instances after each damage instead of after their index.
INSTANTIATE_TEST_SUITE_P(Files, DamagedDatabase, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::server::test
