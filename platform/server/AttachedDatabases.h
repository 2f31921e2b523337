// The databases attached to one SQLite connection. A connection holds only a
// few attached files, so a server with more databases attaches each one when a
// statement first names it and, when the connection is full, detaches the one
// used least recently. master, tempdb and the session's current database stay.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct sqlite3;

namespace tw::server {

struct DatabaseInfo;
class SqlError;

// The refusal of a database marked SUSPECT: its file could not be opened when
// the server started, so nothing reads or writes it until it is put right.
SqlError SuspectDatabaseError(const std::string& name);

class AttachedDatabases {
public:
    // Attaches `info` under its name unless it already is, and marks it used.
    // With the connection full, detaches the least recently used database other
    // than master, tempdb, `current` and those the current statement names; one
    // that an open statement or the transaction still uses stays. Throws
    // SqlError when none can go.
    void Use(sqlite3* db, const DatabaseInfo& info, const std::string& current);
    // As Use, but attaches only when the connection has room (never detaches):
    // for lookups made while a statement runs. False when not attached.
    bool UseIfRoom(sqlite3* db, const DatabaseInfo& info);
    // Notes a database the connection attached by other means.
    void Note(const std::string& name);
    bool IsAttached(const std::string& name) const;
    // Detaches the database if attached (a dropped database).
    void Detach(sqlite3* db, const std::string& name);
    int Count() const { return static_cast<int>(used_.size()); }
    // A statement is about to be translated: the databases it names from now
    // on stay attached until EndStatement, given what BeginStatement returned.
    uint64_t BeginStatement()
    {
        const uint64_t previous = statementStart_;
        statementStart_ = clock_ + 1;
        return previous;
    }
    void EndStatement(uint64_t previous) { statementStart_ = previous; }

private:
    struct Entry {
        std::string name;
        uint64_t lastUse = 0;
    };
    bool HasRoom(sqlite3* db) const;
    void Attach(sqlite3* db, const DatabaseInfo& info);
    std::map<std::string, Entry> used_; // by lower-case name
    uint64_t clock_ = 0;
    uint64_t statementStart_ = UINT64_MAX; // no statement: none is kept for one
};

} // namespace tw::server
