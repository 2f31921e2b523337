// A DELETE or UPDATE whose foreign keys cascade changes rows of other tables
// too; as on SQL Server, those tables' AFTER triggers fire once for the
// statement, with `inserted` and `deleted` holding the rows the cascade
// changed there. These helpers find the tables and collect their rows while
// the statement runs (temporary SQLite triggers on each table).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace tw::server {

class Catalog;

// The temporary table holding a trigger's "inserted" or "deleted" rows, for
// the triggers running at a nesting level (each level has its own).
std::string TriggerRowsTable(const char* which, int level);

// The server's AFTER triggers of a table for one event, oldest first.
std::vector<int64_t> TableTriggers(sqlite3* db, const Catalog& catalog, int64_t table, const std::string& event);

// The tables a change of `table` reaches through cascading keys (ON DELETE
// CASCADE for DELETE, ON UPDATE CASCADE for UPDATE), nearest first; none
// for INSERT. The catalogue refuses cascades that loop or meet, so each table
// comes once.
std::vector<int64_t> CascadedTables(sqlite3* db, const Catalog& catalog, int64_t table, const std::string& event);

// Collects the rows an event changes in each of several tables of one
// database into temporary tables, until Stop; then hands each table's rows
// over as the inserted and deleted tables of the triggers at `level`.
class CascadeCapture {
public:
    CascadeCapture(sqlite3* db, std::string database, std::string event, int level);
    ~CascadeCapture();
    CascadeCapture(const CascadeCapture&) = delete;
    CascadeCapture& operator=(const CascadeCapture&) = delete;

    // Starts collecting a table's rows; gives its index.
    size_t Add(const std::string& storage);
    // Keeps the rows already in the level's inserted and deleted tables as one
    // more table's (the statement's own target, collected by the caller); gives its index.
    size_t AdoptCurrent();
    // Ends collecting: the statement has run.
    void Stop();
    bool HasRows(size_t index) const;
    // Makes a table's rows the inserted and deleted tables; each table's once.
    void Bring(size_t index);

private:
    std::string Name(size_t index, const char* part) const;

    sqlite3* db_;
    std::string database_;
    std::string event_;
    int level_;
    size_t count_ = 0;
    bool collecting_ = false;
};

} // namespace tw::server
