/*
 * Looks up, checks, stores and reads database options through a fixed table of rules, one per
 * option. Settings are kept in master's tw_database_options under the database name. Callers find
 * a rule by its ALTER DATABASE word, its sp_dboption name or its DATABASEPROPERTYEX name, and test
 * the value's syntax with Takes. Set then refuses any value outside the rule's kept list before
 * storing it. Get falls back to the rule's initial value when nothing is stored, and IsOn compares
 * that value with the rule's first setting.
 */
#include "platform/server/DatabaseOptions.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <strings.h>

#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"

namespace tw::server {

namespace dboptions_detail {

using Rule = DatabaseOptions::Rule;

// Each rule's fields follow Rule's order. Only the last three set oneWord, so their settings alone
// name them, as in SET READ_ONLY or SET SINGLE_USER.
const Rule kRules[] = {
    // What a client's own SET options override, and engine tuning without a visible effect here.
    {"ANSI_NULL_DEFAULT", "ON OFF", "*", "OFF", "isansinulldefault", "ANSI null default"},
    {"ANSI_NULLS", "ON OFF", "*", "OFF", "isansinullsenabled", "ANSI nulls"},
    {"ANSI_PADDING", "ON OFF", "*", "OFF", "isansipaddingenabled", "ANSI padding"},
    {"ANSI_WARNINGS", "ON OFF", "*", "OFF", "isansiwarningsenabled", "ANSI warnings"},
    {"ARITHABORT", "ON OFF", "*", "OFF", "isarithmeticabortenabled", "arithabort"},
    {"CONCAT_NULL_YIELDS_NULL", "ON OFF", "*", "OFF", "isnullconcat", "concat null yields null"},
    {"NUMERIC_ROUNDABORT", "ON OFF", "*", "OFF", "isnumericroundabortenabled", "numeric roundabort"},
    {"QUOTED_IDENTIFIER", "ON OFF", "*", "OFF", "isquotedidentifiersenabled", "quoted identifier"},
    {"CURSOR_CLOSE_ON_COMMIT", "ON OFF", "*", "OFF", "isclosecursorsoncommitenabled", "cursor close on commit"},
    {"AUTO_CLOSE", "ON OFF", "*", "OFF", "isautoclose", "autoclose"},
    {"AUTO_SHRINK", "ON OFF", "*", "OFF", "isautoshrink", "autoshrink"},
    {"AUTO_CREATE_STATISTICS", "ON OFF", "*", "ON", "isautocreatestatistics", "auto create statistics"},
    {"AUTO_UPDATE_STATISTICS", "ON OFF", "*", "ON", "isautoupdatestatistics", "auto update statistics"},
    {"AUTO_UPDATE_STATISTICS_ASYNC", "ON OFF", "*", "OFF", "", ""},
    {"TORN_PAGE_DETECTION", "ON OFF", "*", "ON", "istornpagedetectionenabled", "torn page detection"},
    {"PAGE_VERIFY", "CHECKSUM TORN_PAGE_DETECTION NONE", "*", "TORN_PAGE_DETECTION", "", ""},
    {"DATE_CORRELATION_OPTIMIZATION", "ON OFF", "*", "OFF", "", ""},
    {"PARAMETERIZATION", "SIMPLE FORCED", "*", "SIMPLE", "", ""},
    {"TARGET_RECOVERY_TIME", "=", "*", "0", "", ""},
    // Settings that would change what the server does: only the one it keeps.
    {"CURSOR_DEFAULT", "LOCAL GLOBAL", "GLOBAL", "GLOBAL", "islocalcursorsdefault", "default to local cursor"},
    {"RECURSIVE_TRIGGERS", "ON OFF", "OFF", "OFF", "isrecursivetriggersenabled", "recursive triggers"},
    {"DB_CHAINING", "ON OFF", "OFF", "OFF", "", "db chaining"},
    {"TRUSTWORTHY", "ON OFF", "OFF", "OFF", "", ""},
    {"ALLOW_SNAPSHOT_ISOLATION", "ON OFF", "OFF", "OFF", "", ""},
    {"READ_COMMITTED_SNAPSHOT", "ON OFF", "OFF", "OFF", "", ""},
    {"HONOR_BROKER_PRIORITY", "ON OFF", "OFF", "OFF", "", ""},
    {"DELAYED_DURABILITY", "DISABLED ALLOWED FORCED", "DISABLED", "DISABLED", "", ""},
    {"QUERY_STORE", "ON OFF", "OFF", "OFF", "", ""},
    {"COMPATIBILITY_LEVEL", "=", "80", "80", "", ""},
    {"UPDATEABILITY", "READ_WRITE READ_ONLY", "READ_WRITE", "READ_WRITE", "", "", true},
    {"USER_ACCESS", "MULTI_USER SINGLE_USER RESTRICTED_USER", "MULTI_USER", "MULTI_USER", "", "", true},
    {"BROKER", "DISABLE_BROKER ENABLE_BROKER NEW_BROKER ERROR_BROKER_CONVERSATIONS", "DISABLE_BROKER",
     "DISABLE_BROKER", "", "", true},
};

bool HasWord(const char* list, const std::string& word)
{
    // Splits on whitespace and compares exactly, so case matters: "on" is not found in "ON OFF".
    std::istringstream words(list);
    std::string w;
    while (words >> w)
        if (w == word)
            return true;
    return false;
}

} // namespace dboptions_detail

const DatabaseOptions::Rule* DatabaseOptions::Find(std::string& word)
{
    // The first rule that matches wins, either by its name or, for one-word groups, by one of its
    // settings.
    for (const Rule& r : dboptions_detail::kRules) {
        if (word == r.name)
            return &r;
        if (r.oneWord && dboptions_detail::HasWord(r.values, word)) {
            // Rewrites the caller's word, so SET SINGLE_USER comes back as USER_ACCESS with that
            // rule.
            word = r.name;
            return &r;
        }
    }
    return nullptr;
}

const DatabaseOptions::Rule* DatabaseOptions::FindDbOption(const std::string& lowerName)
{
    // Rules without an sp_dboption name are skipped, and the match ignores case.
    for (const Rule& r : dboptions_detail::kRules)
        if (*r.dboption && strcasecmp(r.dboption, lowerName.c_str()) == 0)
            return &r;
    return nullptr;
}

bool DatabaseOptions::Takes(const Rule& rule, const std::string& value)
{
    // A numeric rule takes only a non-empty run of digits, so "90" passes while "-1" and "" do
    // not.
    if (std::string(rule.values) == "=")
        return !value.empty() && std::all_of(value.begin(), value.end(),
                                             [](unsigned char c) { return std::isdigit(c) != 0; });
    return dboptions_detail::HasWord(rule.values, value);
}

void DatabaseOptions::CheckKept(const Rule& rule, const std::string& value)
{
    if (std::string(rule.kept) == "*" || dboptions_detail::HasWord(rule.kept, value))
        return;
    // The refusal repeats the statement's shape: SET READ_ONLY for one-word rules,
    // COMPATIBILITY_LEVEL = 90 for numeric ones, and RECURSIVE_TRIGGERS ON otherwise.
    const bool equals = std::string(rule.values) == "=";
    throw SqlError::NotSupported("ALTER DATABASE ... SET " +
                                 (rule.oneWord ? value : std::string(rule.name) + (equals ? " = " : " ") + value));
}

void DatabaseOptions::Set(sqlite3* db, const std::string& database, const Rule& rule, const std::string& value)
{
    // Checking first means a value the server does not keep is never stored.
    CheckKept(rule, value);
    SqliteStatement put(db, "INSERT OR REPLACE INTO master.tw_database_options VALUES (?, ?, ?)");
    put.Bind(1, database).Bind(2, std::string(rule.name)).Bind(3, value).Step();
}

std::string DatabaseOptions::Get(sqlite3* db, const std::string& database, const Rule& rule)
{
    SqliteStatement get(db, "SELECT value FROM master.tw_database_options WHERE name = ? AND optname = ?");
    get.Bind(1, database).Bind(2, std::string(rule.name));
    // With no stored row, the option reads as a new database's initial setting, for example ON for
    // AUTO_CREATE_STATISTICS.
    return get.Step() ? get.Text(0) : std::string(rule.initial);
}

std::string DatabaseOptions::Setting(const Rule& rule, bool on)
{
    std::istringstream words(rule.values);
    std::string first, second;
    // For CURSOR_DEFAULT the first setting is LOCAL, so on means local cursors, matching
    // islocalcursorsdefault. A numeric rule has only one word, so its off setting comes back
    // empty.
    words >> first >> second;
    return on ? first : second;
}

bool DatabaseOptions::IsOn(sqlite3* db, const std::string& database, const Rule& rule)
{
    return Get(db, database, rule) == Setting(rule, true);
}

bool DatabaseOptions::Property(sqlite3* db, const std::string& database, const std::string& lowerProperty, bool* on)
{
    for (const Rule& r : dboptions_detail::kRules)
        if (*r.property && lowerProperty == r.property) {
            *on = IsOn(db, database, r);
            return true;
        }
    return false;
}

void DatabaseOptions::Forget(sqlite3* db, const std::string& database)
{
    // Removes every option row stored for that database.
    SqliteStatement del(db, "DELETE FROM master.tw_database_options WHERE name = ?");
    del.Bind(1, database).Step();
}

} // namespace tw::server
