// SQL Server holds NULL equal to NULL in a unique key: a UNIQUE constraint or
// unique index takes one row whose key has a NULL where another has one.
// SQLite's unique indexes take any number of them, so beside each such key
// the table has a partial unique index over the rows whose key has a NULL,
// each NULL standing as one value ("tw_nulls$<table>$<key>").
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tw::server {

class Catalog;

class NullKeys {
public:
    struct Key {
        std::string name;                 // the constraint's or index's name
        std::vector<std::string> columns; // in the key's order
    };

    // The SQLite index keeping `key` of the table stored as `storage`.
    static std::string IndexName(const std::string& storage, const std::string& key);
    // The key an index named by IndexName keeps; empty when `index` is no such index of the table.
    static std::string KeyOf(const std::string& storage, const std::string& index);

    // The UNIQUE constraints and unique indexes of a catalogued table (a
    // primary key holds no NULL and needs none).
    static std::vector<Key> Of(sqlite3* db, const Catalog& catalog, int64_t table);

    // Brings the table's indexes for NULL keys in line with `keys`: those of
    // keys gone or renamed are dropped, missing ones made. Returns the keys
    // whose rows already hold a NULL key twice: they are left without one.
    static std::vector<std::string> Sync(sqlite3* db, const std::string& schema, const std::string& storage,
                                         const std::vector<Key>& keys);
    // Sync for a catalogued table.
    static std::vector<std::string> Sync(sqlite3* db, const Catalog& catalog, int64_t table);

    // Every user table of the catalogue's database given what it lacks: a
    // file made before the rule keeps the rows it holds and takes no more.
    static void AddMissing(sqlite3* db, const Catalog& catalog);
};

} // namespace tw::server
