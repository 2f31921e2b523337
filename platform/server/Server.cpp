#include "platform/server/Server.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/server/BufferedSink.h"
#include "platform/server/Catalog.h"
#include "platform/server/EngineMemory.h"
#include "platform/server/Logins.h"
#include "platform/server/SampleDatabase.h"
#include "platform/server/ServerState.h"
#include "platform/server/SessionState.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqlFunctions.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"
#include "platform/win32/kernel/DamagedFile.h"
#include "platform/win32/kernel/DataHome.h"
#include "platform/win32/kernel/SpecialFiles.h"

namespace tw::server {

namespace server_detail {

// Notes the rows of user tables a session changes in a transaction (the
// server's own tw_ tables, temporary tables and autocommit changes aside).
void NoteChangedRow(void* data, int, const char* database, const char* table, sqlite3_int64 rowid)
{
    auto* session = static_cast<SessionState*>(data);
    if (session->tranCount == 0 || !database || !table)
        return;
    const std::string db = database;
    const std::string name = table;
    if (db == "temp" || db == "main" || name.rfind("tw_", 0) == 0 || name.rfind("sqlite_", 0) == 0)
        return;
    session->NoteChangedRow(database, table, rowid);
}

// A connection with the server's functions, master and tempdb attached under their names.
// It has no lock of its own: one thread at a time uses it (a session's batches
// run under its executeMutex, KILL rolls an idle session back holding that
// mutex), and what other threads may call meanwhile, sqlite3_interrupt, needs
// none. SQLite would otherwise lock and unlock it on every call, each cell's too.
sqlite3* OpenConnection(ServerState& state, SessionState* session, std::string* error)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(":memory:", &db, flags, nullptr) != SQLITE_OK) {
        if (error)
            *error = db ? sqlite3_errmsg(db) : "out of memory";
        SqliteStatement::Close(db);
        return nullptr;
    }
    // A misspelt column in double quotes must be an error, never a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 125);
    // SQLite lifts each constant of a statement out of its loop and, for each
    // one, looks through all those lifted before for an equal one: a megabyte
    // of "or x = 'n'" terms kept it busy for many seconds at prepare. Without
    // the lifting a literal is loaded where it is used, which costs a row no
    // more; a build without the test controls keeps its default.
    constexpr int kFactorOutConstants = 0x00000008;
    // A join SQLite indexes for itself is filtered first by a hash of the
    // key's bytes, which its collation does not see: '2.50' of one decimal
    // column would never meet '2.500' of another, nor 'abc' 'ABC'.
    constexpr int kBloomFilter = 0x00080000;
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, kFactorOutConstants | kBloomFilter);
    sqlite3_busy_timeout(db, 5000);
    SqlFunctions::Register(db, session);
    if (session)
        sqlite3_update_hook(db, NoteChangedRow, session);
    try {
        SqliteStatement::Exec(db, "PRAGMA foreign_keys = ON");
        // master and tempdb always; the others when a statement names them.
        for (const DatabaseInfo& d : state.Databases()) {
            if (d.dbid > 2)
                continue;
            SqliteStatement::Exec(db, "ATTACH DATABASE " + Translator::Literal(d.path) + " AS " + Translator::Quote(d.name));
            if (session)
                session->attached.Note(d.name);
        }
    } catch (const SqlError& e) {
        if (error)
            *error = e.what();
        SqliteStatement::Close(db);
        return nullptr;
    }
    return db;
}

std::string DatabasePath(const std::string& dataDir, const std::string& name)
{
    return dataDir + "/" + name + ".db";
}

// master holds password digests: every database file the server creates is
// its user's alone (SQLite gives journals and WAL files the database's mode).
sqlite3_vfs* g_baseVfs = nullptr;
sqlite3_vfs g_privateVfs;

int OpenPrivately(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    if (name && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_CREATE)) {
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    return g_baseVfs->xOpen(g_baseVfs, name, file, flags, outFlags);
}

void CreateFilesPrivately()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_baseVfs = sqlite3_vfs_find(nullptr);
        if (!g_baseVfs)
            return;
        g_privateVfs = *g_baseVfs;
        g_privateVfs.zName = "tw-private";
        g_privateVfs.xOpen = OpenPrivately;
        sqlite3_vfs_register(&g_privateVfs, 1);
    });
}

// Files an older version left readable by others are made private.
void MakeFilesPrivate(const std::string& dataDir)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
        struct stat st {};
        if (lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077))
            chmod(entry.path().c_str(), st.st_mode & 07700);
    }
}

// While the server builds databases of its own (master and the sample database
// at the first start, the sample database when its file has gone), a file in
// its folder names them; it is removed as the build's last step. A start that
// finds it knows the build was cut short (a full disk, a killed program): what
// it names is half made, and is thrown away and built again from the start.
std::string BuildMarkerPath(const std::string& dataDir)
{
    return dataDir + "/unfinished-build";
}

std::string ErrnoText(int err)
{
    return std::error_code(err, std::generic_category()).message();
}

// Written and flushed, with the folder's entry for it, before any file it names exists.
bool BeginBuild(const std::string& dataDir, const std::vector<std::string>& names, std::string* error)
{
    const std::string path = BuildMarkerPath(dataDir);
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::fsync(fd) == 0;
    const int err = errno;
    if (fd >= 0)
        ::close(fd);
    if (written) {
        const int dir = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        written = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0)
            ::close(dir);
    }
    if (!written) {
        ::unlink(path.c_str());
        if (error)
            *error = "Cannot write " + path + ": " + ErrnoText(err);
    }
    return written;
}

bool SyncPath(const std::string& path, bool folder, std::string* error)
{
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int err = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced && error)
        *error = "Cannot write " + path + " to the disk: " + ErrnoText(err);
    return synced;
}

// The marker goes only once its entry's removal is on the disk too: a marker
// that came back after a power cut would throw away what was made since.
bool EndBuild(const std::string& dataDir, std::string* error)
{
    const std::string path = BuildMarkerPath(dataDir);
    if (::unlink(path.c_str()) == 0)
        return SyncPath(dataDir, true, error);
    if (errno == ENOENT)
        return true;
    if (error)
        *error = "Cannot remove " + path + ": " + ErrnoText(errno);
    return false;
}

// While the marker names a database, any start that finds it throws the file
// away, so the build's writes need not reach the disk one commit at a time:
// the connection writes them unsynced, and FlushBuild puts the finished files
// on the disk before the marker goes.
void BuildUnsynced(sqlite3* db, const std::string& database)
{
    SqliteStatement::Exec(db, "PRAGMA " + Translator::Quote(database) + ".synchronous = OFF");
}

// Every connection to the built files is closed: each file, and a log that
// is left, is flushed, then the folder's entries for them.
bool FlushBuild(const std::string& dataDir, const std::vector<std::string>& names, std::string* error)
{
    for (const std::string& name : names) {
        const std::string path = DatabasePath(dataDir, name);
        std::error_code ec;
        if (!SyncPath(path, false, error) ||
            (std::filesystem::exists(path + "-wal", ec) && !SyncPath(path + "-wal", false, error)))
            return false;
    }
    return names.empty() || SyncPath(dataDir, true, error);
}

// Throws away what an interrupted build left and says so once, as the
// server's other start-up notes are given, on the standard error.
bool DiscardUnfinishedBuild(const std::string& dataDir, std::string* error)
{
    std::ifstream marker(BuildMarkerPath(dataDir));
    if (!marker)
        return true;
    std::vector<std::string> discarded;
    for (std::string name; std::getline(marker, name);) {
        // Only the server's own databases are ever built this way.
        if (name != "master" && name != Server::kSampleDatabase)
            continue;
        const std::string path = DatabasePath(dataDir, name);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (::unlink((path + suffix).c_str()) != 0 && errno != ENOENT) {
                if (error)
                    *error = "Cannot remove the unfinished " + path + suffix + ": " + ErrnoText(errno);
                return false;
            }
        }
        discarded.push_back(name);
    }
    marker.close();
    std::string names;
    for (const std::string& name : discarded)
        names += (names.empty() ? "" : " and ") + name;
    if (!names.empty())
        std::fprintf(stderr,
                     "tarnwick: the embedded server in %s did not finish building %s when it last started; "
                     "%s built again from the start\n",
                     dataDir.c_str(), names.c_str(), discarded.size() > 1 ? "they are" : "it is");
    return EndBuild(dataDir, error);
}

// Why the file of a database cannot serve it, or "" when it can: gone, no
// plain file, not a database, or (with `needsCatalogue`) emptied. Nothing is
// created or changed: the file stays as it was found, for its owner to put
// right. A pipe or a device is not opened at all.
std::string DamagedFileReason(const std::string& path, bool needsCatalogue = true)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return "its file " + path + " is missing";
    if (const std::string kind = SpecialFileKind(path); !kind.empty())
        return "its file " + path + " is " + kind + ", not a file";
    sqlite3* db = nullptr;
    std::string reason;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        reason = "its file " + path + " cannot be opened (" + (db ? sqlite3_errmsg(db) : "out of memory") + ")";
    } else {
        // Its log, whatever it holds, is left beside it: closing would
        // otherwise fold it in and delete it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = 'tw_objects'", -1, &query,
                               nullptr) != SQLITE_OK ||
            sqlite3_step(query) != SQLITE_ROW)
            reason = "its file " + path + " cannot be read (" + sqlite3_errmsg(db) + ")";
        else if (needsCatalogue && sqlite3_column_int(query, 0) == 0)
            reason = "its file " + path + " holds no database";
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return reason;
}

// The user databases whose files the folder holds, each named as
// DatabasePath names its file: the sample database first, the others by name.
std::vector<std::string> DatabasesInFolder(const std::string& dataDir)
{
    std::vector<std::string> names{Server::kSampleDatabase};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
        const std::filesystem::path file = entry.path().filename();
        // The server's own names are never a user database's, whatever file bears them.
        if (file.extension() == ".db" && file.stem() != "master" && file.stem() != "tempdb" &&
            file.stem() != Server::kSampleDatabase && !file.stem().empty())
            names.push_back(file.stem().string());
    }
    std::sort(names.begin() + 1, names.end());
    return names;
}

// Puts a damaged master (and the logs beside it) aside with the shared
// ".bad" naming; what the user is told of it, or "" with `error` filled when
// it could not be moved, and then it is left as it is.
std::string PutDamagedMasterAside(const std::string& dataDir, const std::string& damage, std::string* error)
{
    const std::string masterPath = DatabasePath(dataDir, "master");
    const std::string refused = "the master database cannot be used: " + damage;
    std::string reason;
    const std::string suffix = tw::PutDamagedFileAside(masterPath, reason);
    if (suffix.empty()) {
        if (error)
            *error = refused + "; it could not be put aside (" + reason + "); the file is left as it is.";
        return {};
    }
    for (const char* log : {"-wal", "-shm", "-journal"}) {
        std::error_code ec;
        const std::string logPath = masterPath + log;
        if (!std::filesystem::exists(std::filesystem::symlink_status(logPath, ec)))
            continue;
        if (tw::PutDamagedFileAside(logPath, reason).empty()) {
            if (error)
                *error = refused + "; it was kept as " + masterPath + suffix + ", but its log " + logPath +
                         " could not be put aside (" + reason + ").";
            return {};
        }
    }
    return "The embedded server's master database could not be used: " + damage + ". It was kept as " +
           masterPath + suffix + " and a new master database was made, listing again the databases whose files are in " +
           dataDir + "; the logins and server settings made before are only in that copy.";
}

} // namespace server_detail

Server::Server(std::shared_ptr<ServerState> state) : state_(std::move(state)) {}

Server::~Server() = default;

std::shared_ptr<Server> Server::Shared(std::string* error)
{
    static std::mutex sharedMutex;
    static std::shared_ptr<Server> shared;
    std::lock_guard lock(sharedMutex);
    if (shared)
        return shared;
    std::error_code ec;
    // Absolute, so that a later change of directory does not move the server's files.
    const std::filesystem::path home = std::filesystem::absolute(DataHome(), ec);
    if (ec) {
        if (error)
            *error = "Cannot find the data folder " + DataHome() + ": " + ec.message();
        return nullptr;
    }
    shared = Open(home.string(), error);
    return shared;
}

const std::string& Server::DataDirectory() const { return state_->DataDir(); }

std::string Server::TakeStartNotice()
{
    std::lock_guard lock(noticeMutex_);
    return std::exchange(startNotice_, std::string());
}

std::unique_ptr<Server> Server::Open(const std::string& workDir, std::string* error)
{
    namespace fs = std::filesystem;
    engine_memory::Configure();
    const std::string dataDir = (fs::path(workDir) / "data" / "server").string();
    if (!MakePrivateFolder(dataDir, error))
        return nullptr;
    server_detail::CreateFilesPrivately();
    server_detail::MakeFilesPrivate(dataDir);
    auto state = std::make_shared<ServerState>(dataDir);
    state->startTime = Catalog::Now();
    char uri[96];
    std::snprintf(uri, sizeof uri, "file:tw_tempdb_%p?mode=memory&cache=shared", static_cast<void*>(state.get()));
    if (sqlite3_open_v2(uri, &state->tempdbKeeper,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        if (error)
            *error = "Cannot create tempdb";
        return nullptr;
    }
    const std::string masterPath = server_detail::DatabasePath(dataDir, "master");
    if (!server_detail::DiscardUnfinishedBuild(dataDir, error))
        return nullptr;
    std::error_code unreadable;
    bool firstRun = !fs::exists(masterPath, unreadable) && !unreadable;
    // Looked at before anything reads it: what a SQL statement would report
    // on a damaged file names neither the file nor why. A damaged one is kept
    // aside for its owner and a new master made in its place.
    std::string notice;
    if (const std::string damage = unreadable ? "its file " + masterPath + " cannot be read (" + unreadable.message() + ")"
                                   : firstRun ? ""
                                              : server_detail::DamagedFileReason(masterPath, false);
        !damage.empty()) {
        notice = server_detail::PutDamagedMasterAside(dataDir, damage, error);
        if (notice.empty())
            return nullptr;
        firstRun = true;
    }
    // The sample database is built only where its file is not: one the user
    // has is attached as it is, and so never named as the build's to throw away.
    std::error_code unreadableSample;
    const bool sampleGone = !fs::exists(server_detail::DatabasePath(dataDir, kSampleDatabase), unreadableSample) &&
                            !unreadableSample;
    bool sampleIsNew = firstRun && sampleGone;
    std::vector<std::string> building;
    if (firstRun)
        building.push_back("master");
    if (sampleIsNew)
        building.push_back(kSampleDatabase);
    if (!building.empty() && !server_detail::BeginBuild(dataDir, building, error))
        return nullptr;
    state->AddDatabase({"master", 1, masterPath, state->startTime, 80});
    state->AddDatabase({"tempdb", 2, uri, state->startTime, 80});
    // The list of user databases lives in master.
    try {
        {
            std::string openError;
            sqlite3* db = server_detail::OpenConnection(*state, nullptr, &openError);
            if (!db)
                throw SqlError(945, 14, openError);
            std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, SqliteStatement::Close);
            if (firstRun)
                server_detail::BuildUnsynced(db, "master");
            SqliteStatement::Exec(db, "PRAGMA master.journal_mode = WAL");
            Catalog(db, "master").Install(true, masterPath);
            Catalog(db, "tempdb").Install(false, "tempdb");
            SqliteStatement::Exec(db, "INSERT INTO master.tw_objects (id, name, xtype, uid, crdate, status, type) "
                                      "SELECT 1000, 'xp_cmdshell', 'X ', 1, " + Translator::Literal(state->startTime) +
                                      ", 1, 'X ' WHERE NOT EXISTS (SELECT 1 FROM master.tw_objects WHERE name = 'xp_cmdshell')");
            SqliteStatement::Exec(db, "INSERT INTO master.tw_comments (id, colid, text) SELECT 1000, 1, 'xplog70.dll' "
                                      "WHERE NOT EXISTS (SELECT 1 FROM master.tw_comments WHERE id = 1000)");
            if (firstRun) {
                SqliteStatement ins(db, "INSERT INTO master.tw_databases VALUES (?, ?, ?, 80, ?)");
                ins.Bind(1, std::string("master")).Bind(2, 1).Bind(3, state->startTime).Bind(4, masterPath).Step();
                ins.Reset();
                ins.Bind(1, std::string("tempdb")).Bind(2, 2).Bind(3, state->startTime).Bind(4, std::string("tempdb.mdf")).Step();
                // The sample database, then every other whose file the folder
                // holds (a master made anew lists them again).
                int dbid = 5;
                for (const std::string& name : server_detail::DatabasesInFolder(dataDir)) {
                    ins.Reset();
                    ins.Bind(1, name).Bind(2, dbid++).Bind(3, state->startTime)
                        .Bind(4, server_detail::DatabasePath(dataDir, name)).Step();
                }
            }
            SqliteStatement list(db, "SELECT d.name, d.dbid, d.crdate, d.cmptlevel, coalesce((SELECT s.status FROM "
                                     "master.tw_database_status AS s WHERE s.name = d.name), 0) FROM "
                                     "master.tw_databases AS d WHERE d.dbid > 2 ORDER BY d.dbid");
            while (list.Step()) {
                const std::string name = list.Text(0);
                const std::string path = server_detail::DatabasePath(dataDir, name);
                // A sample database that is gone is built again; any other
                // whose file is gone or damaged stays listed, marked SUSPECT.
                const bool rebuilt = name == kSampleDatabase && sampleGone;
                sampleIsNew = sampleIsNew || rebuilt;
                DatabaseInfo info{name, static_cast<int>(list.Int(1)), path, list.Text(2),
                                  static_cast<int>(list.Int(3)), (list.Int(4) & 512) != 0};
                const std::string damage = rebuilt ? "" : server_detail::DamagedFileReason(path);
                info.suspect = !damage.empty();
                if (info.suspect)
                    std::fprintf(stderr,
                                 "tarnwick: the embedded server in %s marked database '%s' SUSPECT: %s; the file is "
                                 "left as it is\n",
                                 dataDir.c_str(), name.c_str(), damage.c_str());
                state->AddDatabase(info);
            }
            // sysdatabases shows the suspect ones with status bit 256 until a start finds them whole.
            SqliteStatement::Exec(db, "UPDATE master.tw_database_status SET status = status & ~256 WHERE status & 256");
            SqliteStatement mark(db, "INSERT OR REPLACE INTO master.tw_database_status VALUES (?, 256 | coalesce("
                                     "(SELECT status FROM master.tw_database_status WHERE name = ?), 0))");
            for (const DatabaseInfo& d : state->Databases()) {
                if (!d.suspect)
                    continue;
                mark.Reset();
                mark.Bind(1, d.name).Bind(2, d.name).Step();
            }
        }
        // Its file is made just below, when each database gets its catalogue.
        std::string markError;
        if (sampleIsNew && !firstRun && !server_detail::BeginBuild(dataDir, {kSampleDatabase}, &markError))
            throw SqlError(5123, 16, markError);
        // Give each user database its catalogue, attaching them in turn.
        std::string openError;
        sqlite3* db = server_detail::OpenConnection(*state, nullptr, &openError);
        if (!db)
            throw SqlError(945, 14, openError);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, SqliteStatement::Close);
        AttachedDatabases attached;
        attached.Note("master");
        attached.Note("tempdb");
        if (firstRun)
            server_detail::BuildUnsynced(db, "master");
        for (const DatabaseInfo& d : state->Databases()) {
            if (d.dbid <= 2 || d.suspect)
                continue;
            attached.Use(db, d, "master");
            if (sampleIsNew && d.name == kSampleDatabase)
                server_detail::BuildUnsynced(db, d.name);
            SqliteStatement::Exec(db, "PRAGMA " + Translator::Quote(d.name) + ".journal_mode = WAL");
            Catalog(db, d.name).Install(false, d.path);
        }
        // A data folder copied or moved elsewhere names its files where they
        // are now: master's list alone changes, so nothing else is attached.
        SqliteStatement where(db, "UPDATE master.tw_databases SET filename = ? WHERE name = ? AND filename <> ?");
        for (const DatabaseInfo& d : state->Databases()) {
            if (d.dbid == 2 || d.suspect)
                continue;
            where.Reset();
            where.Bind(1, d.path).Bind(2, d.name).Bind(3, d.path).Step();
        }
    } catch (const SqlError& e) {
        if (error)
            *error = e.what();
        return nullptr;
    }
    std::unique_ptr<Server> server(new Server(state));
    server->startNotice_ = notice;
    if (sampleIsNew) {
        LoginInfo login;
        login.programName = "Tarnwick setup";
        login.database = kSampleDatabase;
        Message failure;
        auto session = server->Open(login, false, &failure);
        if (!session) {
            if (error)
                *error = failure.text;
            return nullptr;
        }
        try {
            server_detail::BuildUnsynced(session->state_->db, kSampleDatabase);
            if (firstRun)
                server_detail::BuildUnsynced(session->state_->db, "master");
        } catch (const SqlError& e) {
            if (error)
                *error = e.what();
            return nullptr;
        }
        // One transaction for the whole build: a commit per statement would
        // wait for the disk some seven hundred times at the first start.
        std::vector<std::string> batches = SampleDatabase::Batches();
        batches.insert(batches.begin(), "BEGIN TRANSACTION");
        batches.push_back("COMMIT TRANSACTION");
        for (const std::string& batch : batches) {
            BufferedSink sink;
            if (!session->Execute(batch, sink)) {
                if (error)
                    *error = "Creating the sample database failed: " + sink.FirstError()->text;
                return nullptr;
            }
        }
    }
    std::vector<std::string> built;
    if (firstRun)
        built.push_back("master");
    if (sampleIsNew)
        built.push_back(kSampleDatabase);
    if (!server_detail::FlushBuild(dataDir, built, error) || !server_detail::EndBuild(dataDir, error))
        return nullptr;
    if (!notice.empty())
        std::fprintf(stderr, "tarnwick: %s\n", notice.c_str());
    return server;
}

std::unique_ptr<Session> Server::Connect(const LoginInfo& login, Message* error)
{
    return Open(login, true, error);
}

std::unique_ptr<Session> Server::Open(const LoginInfo& login, bool checkPassword, Message* error)
{
    auto fail = [&](int number, const std::string& text) {
        if (error) {
            error->number = number;
            error->severity = number == 4060 ? 11 : number == 4064 ? 16 : 14;
            error->state = 1;
            error->server = kServerName;
            error->text = text;
        }
        return nullptr;
    };
    const std::string loginName = login.integrated ? "sa" : login.login;
    if (loginName.empty())
        return fail(18456, "Login failed for user ''.");
    const bool passwordNeeded = checkPassword && !login.integrated;
    auto sessionState = std::make_unique<SessionState>(state_, nullptr);
    std::string openError;
    sqlite3* db = server_detail::OpenConnection(*state_, sessionState.get(), &openError);
    if (!db)
        return fail(945, openError);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, SqliteStatement::Close);
    Logins::Login known;
    try {
        const Logins logins(db);
        if (!logins.Find(loginName, &known) ||
            (passwordNeeded && !logins.PasswordMatches(known.name, login.password)))
            return fail(18456, "Login failed for user '" + loginName + "'.");
    } catch (const SqlError& e) {
        return fail(e.number, e.what());
    }
    DatabaseInfo info;
    if (login.database.empty() && !state_->FindDatabase(known.defaultDatabase, &info))
        return fail(4064, "Cannot open user default database. Login failed.");
    const std::string database = login.database.empty() ? known.defaultDatabase : login.database;
    if (!state_->FindDatabase(database, &info))
        return fail(4060, "Cannot open database \"" + database + "\" requested by the login. The login failed.");
    if (info.suspect) {
        const SqlError refusal = SuspectDatabaseError(info.name);
        return fail(refusal.number, refusal.what());
    }
    sessionState->db = guard.release();
    sessionState->login = known.name;
    sessionState->host = login.hostName;
    sessionState->program = login.programName;
    sessionState->fromClient = checkPassword;
    try {
        sessionState->SetDatabase(info.name);
    } catch (const SqlError& e) {
        SqliteStatement::Close(sessionState->db);
        sessionState->db = nullptr;
        return fail(945, e.what());
    }
    sessionState->loginTime = Catalog::Now();
    sessionState->lastBatchTime = sessionState->loginTime;
    state_->RegisterSession(sessionState.get());
    return std::unique_ptr<Session>(new Session(std::move(sessionState)));
}

} // namespace tw::server
