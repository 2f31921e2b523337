// The files of a database as CREATE DATABASE's clauses give them: recorded in
// the database's own list (sysfiles) and in master's (sysaltfiles). The data
// lives in the server's store whatever the clauses name; each file is shown
// under the data folder by its logical name, .mdf for data and .ldf for logs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace tw::server {

struct DatabaseFile {
    int fileid = 0;
    int groupid = 1;         // 0 for a log file
    int64_t size = 128;      // in 8-KB pages
    int64_t maxsize = -1;    // -1: unlimited
    int64_t growth = 10;     // pages, or percent when status has kPercentGrowth
    int64_t status = 2;
    std::string name;

    static constexpr int64_t kLogStatus = 0x40;
    static constexpr int64_t kPercentGrowth = 0x100000;
};

class DatabaseFiles {
public:
    // One file clause as the parser keeps it: seven words each.
    static constexpr size_t kWordsPerFile = 7;
    // Pages of `number` in `unit` (KB, MB, GB, TB; "" for MB); false when it does not fit.
    static bool Pages(int64_t number, const std::string& unit, int64_t* pages);

    // The files of a new database from its clauses (words as the parser
    // lists them, possibly none), in file id order, with a default data or
    // log file where the clauses have none. Refuses a logical name used twice (1828).
    static std::vector<DatabaseFile> FromClauses(const std::string& database, const std::vector<std::string>& words);

    // Replaces the database's files in its own list and master's (`db` has both attached).
    static void Record(sqlite3* db, const std::string& database, int dbid, const std::vector<DatabaseFile>& files);
    static void Forget(sqlite3* db, int dbid);
};

} // namespace tw::server
