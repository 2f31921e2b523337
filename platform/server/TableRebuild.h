// Changes SQLite cannot make to a table in place (constraints added or
// dropped, a column's type or nullability): the table is created anew from
// its edited column and constraint list, its rows copied across and its
// indexes and triggers put back, inside the caller's savepoint.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace tw::server {

// While one lives, SQLite does not enforce foreign keys on the connection, so
// that a rebuilt parent can be dropped and made again without its children's
// keys cascading or failing. The pragma cannot do this inside a transaction
// (it is ignored there); the connection's configuration can, and the keys
// are checked again by the rebuild itself.
class ForeignKeysPaused {
public:
    explicit ForeignKeysPaused(sqlite3* db);
    ~ForeignKeysPaused();
    ForeignKeysPaused(const ForeignKeysPaused&) = delete;
    ForeignKeysPaused& operator=(const ForeignKeysPaused&) = delete;

private:
    std::string WorkTableName() const;
    // "database.owner.table", as SQL Server names the table in its errors.
    std::string UserTableName() const;
    // Runs the copy into the work table; its refusals name the user's table.
    void CopyRows(const std::string& insert);

    sqlite3* db_;
    int was_ = 0;
};

// While one lives (when asked), SQLite does not check the rows written
// against the table's checks: what was there is copied as it was.
class ChecksIgnored {
public:
    ChecksIgnored(sqlite3* db, bool ignore);
    ~ChecksIgnored();
    ChecksIgnored(const ChecksIgnored&) = delete;
    ChecksIgnored& operator=(const ChecksIgnored&) = delete;

private:
    sqlite3* db_;
};

// Rows copied with the checks ignored are held to the checks that must hold on
// them: the engine's own (a column's type, length and range) and `checked`, the
// user's checks being added or switched on WITH CHECK. A check switched on
// unchecked keeps the rows it found. `definition` is the table's SQLite text;
// the first check broken is refused as SQLite refuses it.
void HoldChecks(sqlite3* db, const std::string& table, const std::string& definition,
                const std::vector<std::string>& checked);

// A table's identity numbering (SQLite's AUTOINCREMENT sequence), read before
// the table is made anew and put back after: copying the rows would otherwise
// number on from the highest row kept, and an empty copy from 0, losing the
// seed of a table that took no row yet and the last number given of one whose
// rows were deleted.
class IdentityKept {
public:
    IdentityKept(sqlite3* db, std::string schema, std::string table);
    // Once the table has its new definition under its own name.
    void Restore() const;

private:
    sqlite3* db_;
    std::string schema_;
    std::string table_;
    bool numbered_ = false;   // the table had an identity column
    bool used_ = false;       // ... that had given a number
    long long last_ = 0;      // ... the last it gave
};

class TableRebuild {
public:
    // Reads the table's definition, indexes and triggers from the schema.
    TableRebuild(sqlite3* db, std::string schema, std::string table);

    // The items of the column and constraint list, as SQLite holds them.
    std::vector<std::string> items;

    // The item defining a column or a named constraint; -1 when there is none.
    int ColumnItem(const std::string& column) const;
    int ConstraintItem(const std::string& name) const;
    // The DEFAULT expression of a column item, without its parentheses; empty when none.
    static std::string DefaultOf(const std::string& item);

    // Rewrites the table from `items`; each column's rows come from the matching
    // expression over the old table. Unless `validate` is false (WITH NOCHECK)
    // foreign keys are checked on the rows, and the checks HoldChecks holds,
    // `checked` among them.
    void Apply(const std::vector<std::string>& columns, const std::vector<std::string>& sources,
               bool validate = true, const std::vector<std::string>& checked = {});

private:
    std::string WorkTableName() const;
    // "database.owner.table", as SQL Server names the table in its errors.
    std::string UserTableName() const;
    // Runs the copy into the work table; its refusals name the user's table.
    void CopyRows(const std::string& insert);

    sqlite3* db_;
    std::string schema_;
    std::string table_;
    std::vector<std::string> dependents_; // CREATE INDEX / CREATE TRIGGER texts
};

} // namespace tw::server
