// A start that cannot finish building the server's own databases (the disk
// fills up part-way, or the program is killed) leaves nothing the next start
// takes for whole: that start says so once and builds them again from the start.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/server/BufferedSink.h"
#include "platform/server/Server.h"
#include "platform/server/Session.h"
#include "tests/platform/server/ServerFixture.h"

namespace tw::server::test {
namespace {

namespace fs = std::filesystem;

// A disk that fills up once one database has taken a number of writes: the
// file system's own VFS with each write to that database's log counted.
// With `killAt`, the program dies there instead, as a killed one does.
class FillingDisk {
public:
    static constexpr int kKilled = 3; // the exit status of a program killed by it

    // `budget` < 0: count only.
    FillingDisk(std::string fileName, long budget, bool killAt = false)
    {
        s_fileName = std::move(fileName);
        s_budget = budget;
        s_kill = killAt;
        s_writes = 0;
        s_base = sqlite3_vfs_find(nullptr);
        s_vfs = *s_base;
        s_vfs.zName = "tw-filling-disk";
        s_vfs.xOpen = Open;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~FillingDisk() { sqlite3_vfs_unregister(&s_vfs); }
    FillingDisk(const FillingDisk&) = delete;
    FillingDisk& operator=(const FillingDisk&) = delete;

    static long Writes() { return s_writes; }

private:
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        const int rc = s_base->xOpen(s_base, name, file, flags, outFlags);
        // Its write-ahead log takes every change; the database file itself is
        // left alone, as its methods are compared with the file system's own.
        if (rc != SQLITE_OK || !name || !file->pMethods || !(flags & SQLITE_OPEN_WAL) ||
            fs::path(name).filename().string().rfind(s_fileName, 0) != 0)
            return rc;
        s_realMethods = file->pMethods;
        s_methods = *file->pMethods;
        s_methods.xWrite = Write;
        file->pMethods = &s_methods;
        return rc;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        if (s_budget >= 0 && s_writes >= s_budget) {
            if (s_kill)
                ::_exit(kKilled);
            return SQLITE_FULL;
        }
        ++s_writes;
        return s_realMethods->xWrite(file, data, amount, offset);
    }

    static inline std::string s_fileName;
    static inline long s_budget = -1;
    static inline bool s_kill = false;
    static inline long s_writes = 0;
    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline const sqlite3_io_methods* s_realMethods = nullptr;
    static inline sqlite3_io_methods s_methods{};
};

// Every object of the sample database, and the rows of each of its tables.
std::vector<std::string> SampleContents(Server& server)
{
    LoginInfo login;
    login.database = Server::kSampleDatabase;
    std::unique_ptr<Session> session = server.Connect(login);
    EXPECT_NE(session, nullptr);
    if (!session)
        return {};
    BufferedSink objects;
    EXPECT_TRUE(session->Execute("SELECT name, xtype FROM sysobjects ORDER BY name", objects)) << Describe(objects);
    std::vector<std::string> contents = Rows(objects.resultSets.at(0));
    for (const std::string& row : Rows(objects.resultSets.at(0))) {
        if (row.substr(row.find('|') + 1).rfind("U", 0) != 0)
            continue;
        const std::string table = row.substr(0, row.find('|'));
        BufferedSink count;
        EXPECT_TRUE(session->Execute("SELECT count(*) FROM [" + table + "]", count)) << Describe(count);
        contents.push_back(table + " rows " + Rows(count.resultSets.at(0)).at(0));
    }
    return contents;
}

struct UnfinishedCase {
    const char* database;  // whose files fill the disk
    const char* rebuilt;   // what the next start says it builds again
    bool killed;           // the program dies there rather than seeing the disk full
};

class UnfinishedBuild : public ::testing::TestWithParam<UnfinishedCase> {};

TEST_P(UnfinishedBuild, IsFoundAtTheNextStartSaidOnceAndBuiltAgainWhole)
{
    const std::string fileName = std::string(GetParam().database) + ".db";
    const fs::path here = fs::current_path() / (std::string(GetParam().database) + (GetParam().killed ? "-killed" : ""));
    std::string error;
    std::vector<std::string> whole;
    {
        std::unique_ptr<Server> reference = Server::Open((here / "reference").string(), &error);
        ASSERT_NE(reference, nullptr) << error;
        whole = SampleContents(*reference);
    }
    long writes = 0;
    {
        FillingDisk counting(fileName, -1);
        ASSERT_NE(Server::Open((here / "counting").string(), &error), nullptr) << error;
        writes = FillingDisk::Writes();
    }
    ASSERT_GT(writes, 2);

    const std::string work = (here / "interrupted").string();
    if (GetParam().killed) {
        EXPECT_EXIT(
            {
                FillingDisk killing(fileName, writes / 2, true);
                Server::Open(work, &error);
                std::fprintf(stderr, "the start meant to be killed finished");
                std::exit(0);
            },
            ::testing::ExitedWithCode(FillingDisk::kKilled), "");
    } else {
        FillingDisk full(fileName, writes / 2);
        EXPECT_EQ(Server::Open(work, &error), nullptr) << "the start with a full disk succeeded";
        EXPECT_NE(error.find("full"), std::string::npos) << error;
    }
    testing::internal::CaptureStderr();
    std::unique_ptr<Server> next = Server::Open(work, &error);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(next, nullptr) << error;
    EXPECT_NE(said.find(std::string("did not finish building ") + GetParam().rebuilt), std::string::npos) << said;
    EXPECT_EQ(SampleContents(*next), whole);
    next.reset();

    testing::internal::CaptureStderr();
    std::unique_ptr<Server> third = Server::Open(work, &error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said again";
    ASSERT_NE(third, nullptr) << error;
    EXPECT_EQ(SampleContents(*third), whole);
}

INSTANTIATE_TEST_SUITE_P(Databases, UnfinishedBuild,
                         ::testing::Values(UnfinishedCase{"TarnSample", "master and TarnSample", false},
                                           UnfinishedCase{"master", "master and TarnSample", false},
                                           UnfinishedCase{"TarnSample", "master and TarnSample", true},
                                           UnfinishedCase{"master", "master and TarnSample", true}),
                         [](const ::testing::TestParamInfo<UnfinishedCase>& info) {
                             return std::string(info.param.database) + (info.param.killed ? "Killed" : "Full");
                         });

TEST(UnfinishedBuildLater, ASampleDatabaseRemovedAndCutShortIsBuiltAgainAloneKeepingMaster)
{
    const fs::path work = fs::current_path() / "later";
    std::string error;
    std::vector<std::string> whole;
    {
        std::unique_ptr<Server> server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        whole = SampleContents(*server);
        BufferedSink sink;
        ASSERT_TRUE(server->Connect({})->Execute("EXEC sp_addlogin 'kept', 'k3pt!'", sink))
            << Describe(sink);
    }
    fs::remove(work / "data" / "server" / (std::string(Server::kSampleDatabase) + ".db"));
    {
        FillingDisk full(Server::kSampleDatabase, 20);
        EXPECT_EQ(Server::Open(work.string(), &error), nullptr);
    }
    testing::internal::CaptureStderr();
    std::unique_ptr<Server> next = Server::Open(work.string(), &error);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(next, nullptr) << error;
    EXPECT_NE(said.find(std::string("did not finish building ") + Server::kSampleDatabase + " when"), std::string::npos)
        << said;
    EXPECT_EQ(SampleContents(*next), whole);
    BufferedSink logins;
    ASSERT_TRUE(next->Connect({})->Execute("SELECT name FROM syslogins WHERE name = 'kept'", logins));
    EXPECT_EQ(logins.resultSets.at(0).rows.size(), 1u) << "master was kept";
}

// What master's file may have become since the last start.
struct UnusableMaster {
    const char* name;
    void (*make)(const fs::path& master);
    const char* said;  // why, as the start gives it
};

const UnusableMaster kUnusableMasters[] = {
    {"LinkLoop", [](const fs::path& master) { fs::create_symlink(master, master); },
     "Too many levels of symbolic links"},
    {"RandomBytes", [](const fs::path& master) { std::ofstream(master, std::ios::binary) << std::string(8192, 'x'); },
     "cannot be read (file is not a database)"},
    {"RandomBytesWithItsLogs",
     [](const fs::path& master) {
         std::ofstream(master, std::ios::binary) << std::string(8192, 'x');
         std::ofstream(master.string() + "-wal", std::ios::binary) << std::string(4096, 'w');
         std::ofstream(master.string() + "-shm", std::ios::binary) << std::string(4096, 's');
     },
     "cannot be read (file is not a database)"},
    {"HalfTheFile",
     [](const fs::path& master) { fs::resize_file(master, fs::file_size(master) / 2); },
     "cannot be read (database disk image is malformed)"},
    {"ThreeGigabytesSparse",
     [](const fs::path& master) {
         std::ofstream(master, std::ios::binary | std::ios::trunc) << "x";
         fs::resize_file(master, uintmax_t(3) << 30);
     },
     "cannot be read (file is not a database)"},
    {"Folder", [](const fs::path& master) { fs::create_directories(master); }, "is a folder, not a file"},
    {"NamedPipe", [](const fs::path& master) { ASSERT_EQ(mkfifo(master.c_str(), 0600), 0); },
     "is a named pipe, not a file"},
    {"LinkToDevZero", [](const fs::path& master) { fs::create_symlink("/dev/zero", master); },
     "is a device, not a file"},
};

void PrintTo(const UnusableMaster& kind, std::ostream* out) { *out << kind.name; }

// What a folder holds: each name with its kind and, for a plain file, its bytes.
std::map<std::string, std::string> FolderContents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::file_type type = entry.symlink_status().type();
        std::string& held = contents[entry.path().filename().string()];
        held = std::to_string(static_cast<int>(type));
        if (type == fs::file_type::regular && entry.file_size() < (uintmax_t(64) << 20)) {
            std::ifstream in(entry.path(), std::ios::binary);
            held += std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return contents;
}

// What a batch run in a database gives (see Outcome).
std::string Ask(Server& server, const std::string& database, const std::string& batch)
{
    LoginInfo login;
    login.database = database;
    Message refused;
    std::unique_ptr<Session> session = server.Connect(login, &refused);
    if (!session)
        return refused.text;
    BufferedSink sink;
    session->Execute(batch, sink);
    return Outcome(sink);
}

// A server used for a while: a marked row in the sample database, a second
// database with a row of its own, and a login; then closed, its logs gone
// into its files, as a start finds them.
fs::path UsedServer(const fs::path& work)
{
    std::string error;
    std::unique_ptr<Server> server = Server::Open(work.string(), &error);
    EXPECT_NE(server, nullptr) << error;
    if (!server)
        return {};
    EXPECT_EQ(Ask(*server, Server::kSampleDatabase,
                      "CREATE TABLE Marker (said varchar(20)); INSERT INTO Marker VALUES ('kept by the user')"),
              "");
    EXPECT_EQ(Ask(*server, "master", "CREATE DATABASE Shop"), "");
    EXPECT_EQ(Ask(*server, "Shop", "CREATE TABLE Sales (item varchar(20)); INSERT INTO Sales VALUES ('tea')"), "");
    EXPECT_EQ(Ask(*server, "master", "EXEC sp_addlogin 'earlier', 'e4rlier!'"), "");
    return work / "data" / "server";
}

class UnusableMasterTest : public ::testing::TestWithParam<UnusableMaster> {};

// Master's file made into something no start can use: it is kept aside as
// master.db.bad (its logs beside it), a new master lists the databases whose
// files are in the folder again, the user's rows are all there, nothing else
// in the folder is touched, and the start says so once, naming the copy.
TEST_P(UnusableMasterTest, IsKeptAsideAndANewMasterListsTheDatabasesAgain)
{
    const fs::path work = fs::current_path() / "unusable" / GetParam().name;
    const fs::path folder = UsedServer(work);
    ASSERT_FALSE(folder.empty());
    const fs::path master = folder / "master.db";
    ASSERT_FALSE(fs::exists(master.string() + "-wal")) << "the closed server left its log";
    if (std::string(GetParam().name) != "HalfTheFile")
        fs::remove(master);
    GetParam().make(master);
    const fs::file_type made = fs::symlink_status(master).type();
    const bool hadLogs = fs::exists(master.string() + "-wal");
    std::map<std::string, std::string> before = FolderContents(folder);
    const std::string damaged = before.at("master.db");

    std::string error;
    std::unique_ptr<Server> server;
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(server = Server::Open(work.string(), &error));
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(server, nullptr) << error;

    EXPECT_EQ(Ask(*server, Server::kSampleDatabase, "SELECT said FROM Marker"), "kept by the user");
    EXPECT_EQ(Ask(*server, "Shop", "SELECT item FROM Sales"), "tea");
    EXPECT_EQ(Ask(*server, "master", "SELECT name FROM sysdatabases ORDER BY dbid"),
              "master;tempdb;TarnSample;Shop");
    EXPECT_NE(Ask(*server, Server::kSampleDatabase, "SELECT count(*) FROM Customers"), "0");

    // The damaged master is kept as it was found, under the new name.
    EXPECT_EQ(fs::symlink_status(master.string() + ".bad").type(), made);
    std::map<std::string, std::string> after = FolderContents(folder);
    EXPECT_EQ(after.at("master.db.bad"), damaged);
    if (hadLogs) {
        EXPECT_EQ(after.at("master.db-wal.bad"), before.at("master.db-wal"));
        // Its index is only read again from the log, as any look at a log does.
        EXPECT_EQ(after.count("master.db-shm.bad"), 1u);
    }
    // Nothing else in the folder is moved, rebuilt or written.
    for (auto* files : {&before, &after})
        for (auto it = files->begin(); it != files->end();)
            it = it->first.rfind("master.db", 0) == 0 ? files->erase(it) : std::next(it);
    EXPECT_EQ(after, before);

    // Told once: where the copy is and what the new master lacks.
    const std::string notice = server->TakeStartNotice();
    EXPECT_NE(notice.find(master.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find(GetParam().said), std::string::npos) << notice;
    EXPECT_NE(notice.find("It was kept as " + master.string() + ".bad"), std::string::npos) << notice;
    EXPECT_NE(notice.find("logins and server settings made before are only in that copy"), std::string::npos)
        << notice;
    EXPECT_EQ(server->TakeStartNotice(), "") << "told again";
    EXPECT_NE(said.find(notice), std::string::npos) << said;
    EXPECT_EQ(Ask(*server, "master", "SELECT count(*) FROM syslogins WHERE name = 'earlier'"), "0");
    server.reset();

    // The next start finds nothing to say.
    testing::internal::CaptureStderr();
    server = Server::Open(work.string(), &error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(server, nullptr) << error;
    EXPECT_EQ(server->TakeStartNotice(), "");
    EXPECT_EQ(Ask(*server, Server::kSampleDatabase, "SELECT said FROM Marker"), "kept by the user");
}

INSTANTIATE_TEST_SUITE_P(UnreadableServerFiles, UnusableMasterTest, ::testing::ValuesIn(kUnusableMasters),
                         [](const ::testing::TestParamInfo<UnusableMaster>& info) { return std::string(info.param.name); });

// A damaged master that cannot be put aside (as many copies as are ever kept
// are already there) is refused as before: named with why, left as it is.
TEST(UnusableMasterKeptInPlace, WhenItCannotBePutAsideTheStartIsRefusedAndNothingMoves)
{
    const fs::path work = fs::current_path() / "unusable" / "NoRoomForACopy";
    const fs::path folder = UsedServer(work);
    ASSERT_FALSE(folder.empty());
    const fs::path master = folder / "master.db";
    std::ofstream(master, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
    for (int copy = 1; copy <= 99; ++copy)
        std::ofstream(master.string() + (copy == 1 ? ".bad" : ".bad." + std::to_string(copy))) << copy;
    const std::map<std::string, std::string> before = FolderContents(folder);
    std::string error;
    std::unique_ptr<Server> server;
    EXPECT_NO_THROW(server = Server::Open(work.string(), &error));
    EXPECT_EQ(server, nullptr);
    EXPECT_NE(error.find(master.string() + " cannot be read (file is not a database)"), std::string::npos) << error;
    EXPECT_NE(error.find("it could not be put aside (99 damaged copies of it are already kept beside it); the file "
                         "is left as it is."),
              std::string::npos)
        << error;
    EXPECT_EQ(FolderContents(folder), before);
}
}  // namespace
}  // namespace tw::server::test
