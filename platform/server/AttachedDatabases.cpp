/*
 * Tracks which databases are attached to one SQLite connection, keyed by lower-cased name, each
 * with the spelling it was first given and a tick of a use clock. Use attaches a database on
 * demand. When SQLite's attach limit is reached, it detaches the least recently used database that
 * the current statement has not touched, and tries the next one if SQLite refuses.
 */
#include "platform/server/AttachedDatabases.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/server/ServerState.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace {

std::string AttachLower(std::string text)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127, so names differing only
    // in case share one key.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

SqlError SuspectDatabaseError(const std::string& name)
{
    return SqlError(926, 14, "Database '" + name + "' cannot be opened. It has been marked SUSPECT by recovery. "
                                                   "See the SQL Server errorlog for more information.");
}

bool AttachedDatabases::IsAttached(const std::string& name) const { return used_.count(AttachLower(name)) != 0; }

// Each note takes a fresh clock tick, so a higher lastUse means a later use.
void AttachedDatabases::Note(const std::string& name) { used_[AttachLower(name)] = {name, ++clock_}; }

bool AttachedDatabases::HasRoom(sqlite3* db) const
{
    // SQLite's limit counts the attached files besides the connection's own main and temp.
    return Count() < sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, -1);
}

void AttachedDatabases::Attach(sqlite3* db, const DatabaseInfo& info)
{
    SqliteStatement::Exec(db, "ATTACH DATABASE " + Translator::Literal(info.path) + " AS " + Translator::Quote(info.name));
    Note(info.name);
}

bool AttachedDatabases::UseIfRoom(sqlite3* db, const DatabaseInfo& info)
{
    auto it = used_.find(AttachLower(info.name));
    // Already attached: only the use time moves, and no ATTACH runs.
    if (it != used_.end()) {
        it->second.lastUse = ++clock_;
        return true;
    }
    // Returns false without attaching so that Use can decide between throwing and detaching
    // another database.
    if (info.suspect || !HasRoom(db))
        return false;
    Attach(db, info);
    return true;
}

void AttachedDatabases::Use(sqlite3* db, const DatabaseInfo& info, const std::string& current)
{
    if (info.suspect)
        throw SuspectDatabaseError(info.name);
    if (UseIfRoom(db, info))
        return;
    std::vector<std::pair<uint64_t, std::string>> candidates;
    const std::string keep = AttachLower(current);
    // master, tempdb and the session's current database are never detached, nor is any entry used
    // at or after statementStart_.
    for (const auto& [lower, entry] : used_)
        if (lower != "master" && lower != "tempdb" && lower != keep && entry.lastUse < statementStart_)
            candidates.emplace_back(entry.lastUse, lower);
    // Pairs sort by lastUse first: entries used at ticks 3 and 7 are tried in that order.
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [lastUse, lower] : candidates) {
        // SQLite refuses to detach a file that a statement or the transaction still reads or writes.
        const std::string sql = "DETACH DATABASE " + Translator::Quote(used_[lower].name);
        // A refused DETACH leaves the entry recorded, and the next candidate is tried.
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            continue;
        used_.erase(lower);
        Attach(db, info);
        return;
    }
    throw SqlError(945, 14, "Database '" + info.name + "' cannot be opened: this session has " +
                                std::to_string(Count()) + " databases in use by this statement, open statements or its transaction.");
}

void AttachedDatabases::Detach(sqlite3* db, const std::string& name)
{
    auto it = used_.find(AttachLower(name));
    if (it == used_.end())
        return;
    sqlite3_exec(db, ("DETACH DATABASE " + Translator::Quote(it->second.name)).c_str(), nullptr, nullptr, nullptr);
    // The record goes even when the DETACH fails.
    used_.erase(it);
}

} // namespace tw::server
