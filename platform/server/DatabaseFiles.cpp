/*
 * Turns CREATE DATABASE file clauses into numbered file records and stores them both in the
 * database's own file table and in master's. FromWords reads each seven-word group into a
 * DatabaseFile. FromClauses adds a default data or log file where none is given, then orders and
 * numbers the files and refuses duplicate names. Record replaces every earlier row for the
 * database in both tables.
 */
#include "platform/server/DatabaseFiles.h"

#include <strings.h>

#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace dbfiles_detail {

DatabaseFile FromWords(const std::vector<std::string>& words, size_t at)
{
    DatabaseFile f;
    // Any first word other than LOG makes a data file: group 1, 128 pages, status 2. A log gets
    // group 0, 64 pages and status 2 with kLogStatus set. Empty size, maxsize or growth words keep
    // these defaults or the struct's own.
    const bool log = words[at] == "LOG";
    f.groupid = log ? 0 : 1;
    f.size = log ? 64 : 128;
    f.status = log ? 2 | DatabaseFile::kLogStatus : 2;
    f.name = words[at + 1];
    if (!words[at + 3].empty())
        f.size = std::stoll(words[at + 3]);
    if (!words[at + 4].empty())
        f.maxsize = std::stoll(words[at + 4]);
    if (!words[at + 5].empty())
        f.growth = std::stoll(words[at + 5]);
    // A % in the seventh word marks growth as a percent rather than pages.
    if (words[at + 6] == "%")
        f.status |= DatabaseFile::kPercentGrowth;
    return f;
}

} // namespace dbfiles_detail

bool DatabaseFiles::Pages(int64_t number, const std::string& unit, int64_t* pages)
{
    const char* u = unit.c_str();
    int64_t perUnit = 0;
    if (strcasecmp(u, "kb") == 0)
        perUnit = 0; // kilobytes: eight to a page, rounded up
    else if (unit.empty() || strcasecmp(u, "mb") == 0)
        perUnit = 128;
    else if (strcasecmp(u, "gb") == 0)
        perUnit = 128 * 1024;
    else if (strcasecmp(u, "tb") == 0)
        perUnit = 128 * 1024 * 1024;
    else
        return false;
    // KB rounds up at eight to a page, so 100 KB gives (100+7)/8 = 13 pages, while 10 MB gives
    // 1280. A negative number, or a number or result past 2147483647, is refused.
    const int64_t result = perUnit ? number * perUnit : (number + 7) / 8;
    if (number < 0 || number > 2147483647 || result > 2147483647)
        return false;
    *pages = result;
    return true;
}

std::vector<DatabaseFile> DatabaseFiles::FromClauses(const std::string& database, const std::vector<std::string>& words)
{
    std::vector<DatabaseFile> data, logs;
    // Only whole seven-word groups are read; trailing words short of a group are ignored.
    for (size_t at = 0; at + kWordsPerFile <= words.size(); at += kWordsPerFile)
        (words[at] == "LOG" ? logs : data).push_back(dbfiles_detail::FromWords(words, at));
    if (data.empty()) {
        data.emplace_back();
        data.back().name = database;
    }
    if (logs.empty()) {
        // An all-empty clause takes the log defaults from FromWords and is named after the
        // database with _log.
        std::vector<std::string> log{"LOG", database + "_log", "", "", "", "", ""};
        logs.push_back(dbfiles_detail::FromWords(log, 0));
    }
    // The primary file is 1 and the first log 2, as SQL Server numbers them; the rest follow in order.
    std::vector<DatabaseFile> files{data[0], logs[0]};
    // With data files A, B and logs L1, L2 the order is A, L1, B, L2, which gives ids 1 to 4.
    files.insert(files.end(), data.begin() + 1, data.end());
    files.insert(files.end(), logs.begin() + 1, logs.end());
    for (size_t i = 0; i < files.size(); ++i) {
        files[i].fileid = static_cast<int>(i) + 1;
        // Each name is compared, ignoring case, with the names numbered before it, so the second
        // of two equal names is the one reported.
        for (size_t j = 0; j < i; ++j)
            if (strcasecmp(files[j].name.c_str(), files[i].name.c_str()) == 0)
                throw SqlError(1828, 16, "The logical file name \"" + files[i].name +
                                             "\" is already in use. Choose a different name.");
    }
    return files;
}

void DatabaseFiles::Record(sqlite3* db, const std::string& database, int dbid, const std::vector<DatabaseFile>& files)
{
    const std::string own = Translator::Quote(database) + ".tw_files";
    // All old rows go first from both lists, so recording again leaves exactly the given files.
    SqliteStatement::Exec(db, "DELETE FROM " + own);
    Forget(db, dbid);
    for (const DatabaseFile& f : files) {
        SqliteStatement mine(db, "INSERT INTO " + own + " (fileid, groupid, size, maxsize, growth, status, perf, "
                                 "name) VALUES (?, ?, ?, ?, ?, ?, 0, ?)");
        mine.Bind(1, f.fileid).Bind(2, f.groupid).Bind(3, f.size).Bind(4, f.maxsize).Bind(5, f.growth);
        mine.Bind(6, f.status).Bind(7, f.name).Step();
        SqliteStatement master(db, "INSERT INTO master.tw_database_files (dbid, fileid, groupid, size, maxsize, "
                                   "growth, status, name) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        master.Bind(1, dbid).Bind(2, f.fileid).Bind(3, f.groupid).Bind(4, f.size).Bind(5, f.maxsize);
        master.Bind(6, f.growth).Bind(7, f.status).Bind(8, f.name).Step();
    }
}

void DatabaseFiles::Forget(sqlite3* db, int dbid)
{
    SqliteStatement del(db, "DELETE FROM master.tw_database_files WHERE dbid = ?");
    del.Bind(1, dbid).Step();
}

} // namespace tw::server
