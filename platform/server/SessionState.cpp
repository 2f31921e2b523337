/*
 * Implements the per-session helpers: variable lookup, switching the current database, locked
 * access to the fields other sessions read, and notes of tempdb transaction state and changed
 * rows. Info and SetInfo take a pointer to a string member, so one pair serves every field guarded
 * by infoMutex.
 */
#include "platform/server/SessionState.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/server/ServerState.h"

namespace tw::server {

SessionState::SessionState(std::shared_ptr<ServerState> server_, sqlite3* db_) : server(std::move(server_)), db(db_) {}

SessionState::~SessionState() = default;

Variable* SessionState::FindVariable(const std::string& name)
{
    // Only the innermost frame is searched, and frames must not be empty.
    auto& frame = frames.back();
    auto it = frame.find(name);
    return it == frame.end() ? nullptr : &it->second;
}

void SessionState::SetDatabase(const std::string& name)
{
    // The current database stays attached while it is current (a procedure of
    // another database may have had it detached meanwhile).
    DatabaseInfo info;
    // For a name the server does not know, nothing is attached, but the name is still recorded as
    // current.
    if (db && server && server->FindDatabase(name, &info))
        attached.Use(db, info, name);
    database = name;
    SetInfo(&SessionState::databaseShown, name);
}

std::string SessionState::Info(std::string SessionState::*field) const
{
    std::lock_guard<std::mutex> lock(infoMutex);
    return this->*field;
}

void SessionState::SetInfo(std::string SessionState::*field, std::string value)
{
    std::lock_guard<std::mutex> lock(infoMutex);
    this->*field = std::move(value);
}

void SessionState::NoteTempdbTransaction()
{
    // sqlite3_txn_state gives -1 when the connection has no schema named tempdb; that is clamped
    // to 0, SQLITE_TXN_NONE.
    tempdbTransaction = std::max(sqlite3_txn_state(db, "tempdb"), 0);
}

void SessionState::NoteChangedRow(const char* databaseName, const char* tableName, int64_t rowid)
{
    ChangedTable* entry = nullptr;
    // A linear scan over the tables. Rowids are appended on every change, so a row changed twice
    // appears twice.
    for (ChangedTable& t : changedTables)
        if (t.database == databaseName && t.table == tableName)
            entry = &t;
    if (!entry) {
        changedTables.push_back({databaseName, tableName, {}});
        entry = &changedTables.back();
    }
    entry->rowids.push_back(rowid);
}

} // namespace tw::server
