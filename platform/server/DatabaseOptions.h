// The database options ALTER DATABASE ... SET and sp_dboption change, kept by
// master (tw_database_options) and read back by DATABASEPROPERTYEX. Options
// whose every setting is harmless here (engine tuning, the defaults a client's
// own SET options override) are recorded as given; those whose setting would
// change what the server does are accepted only at the value it keeps.
// RECOVERY and ONLINE/OFFLINE are the executor's own: they live in sysdatabases.status.
#pragma once

#include <string>

struct sqlite3;

namespace tw::server {

class DatabaseOptions {
public:
    struct Rule {
        const char* name;     // as ALTER DATABASE names it; the group of one-word settings (READ_WRITE, ...)
        const char* values;   // the settings it takes, space separated; "=" a number
        const char* kept;     // of those, the ones the server keeps ("*" all)
        const char* initial;  // what a new database has
        const char* property; // DATABASEPROPERTYEX's name of an ON/OFF option, lower case, or ""
        const char* dboption; // sp_dboption's name, or ""
        bool oneWord = false; // set by its value alone (SET READ_WRITE)
    };

    // The rule of an option ALTER DATABASE names, with `word` turned into the
    // group name for one-word settings (READ_ONLY sets UPDATEABILITY); null when unknown.
    static const Rule* Find(std::string& word);
    static const Rule* FindDbOption(const std::string& lowerName);
    // Whether the rule takes `value` as its syntax allows.
    static bool Takes(const Rule& rule, const std::string& value);
    // Throws the server's refusal unless the server keeps `value` for the option.
    static void CheckKept(const Rule& rule, const std::string& value);

    // `db` has master attached.
    static void Set(sqlite3* db, const std::string& database, const Rule& rule, const std::string& value);
    static std::string Get(sqlite3* db, const std::string& database, const Rule& rule);
    // sp_dboption's true and false for an option: its first setting and its second.
    static std::string Setting(const Rule& rule, bool on);
    static bool IsOn(sqlite3* db, const std::string& database, const Rule& rule);
    // DATABASEPROPERTYEX of an ON/OFF option: true and `on` set when `lowerProperty` names one.
    static bool Property(sqlite3* db, const std::string& database, const std::string& lowerProperty, bool* on);
    // A database's options go with it.
    static void Forget(sqlite3* db, const std::string& database);
};

} // namespace tw::server
