/*
 * Keeps SQL Server's NULL rule for unique keys through extra SQLite partial unique indexes. Of
 * reads a table's unique keys from the catalogue, and Definition builds each index's CREATE text
 * the way sqlite_master stores it. Sync compares those texts with the prefixed indexes already
 * present: it drops any that differ or are unwanted, creates the missing ones, and reports keys
 * whose rows already collide. AddMissing runs Sync for every user table with such a key.
 */
#include "platform/server/NullKeys.h"

#include <map>

#include "platform/server/Catalog.h"
#include "platform/server/ErrorMapper.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace null_keys_detail {

// Marks these indexes in sqlite_master, so Sync can find and replace them without touching the
// table's other indexes.
const std::string kPrefix = "tw_nulls$";

// The collation a column of the table compares by, as the table was made.
std::string CollationOf(sqlite3* db, const std::string& schema, const std::string& storage, const std::string& column)
{
    const char* collation = nullptr;
    // Falls back to BINARY when the column's metadata cannot be read or names no collation.
    if (sqlite3_table_column_metadata(db, schema.c_str(), storage.c_str(), column.c_str(), nullptr, &collation,
                                      nullptr, nullptr, nullptr) != SQLITE_OK ||
        !collation)
        return "BINARY";
    return collation;
}

// "CREATE UNIQUE INDEX <name> ON <table> (...) WHERE ...", as SQLite keeps it
// (without the schema). Each column stands as whether it is NULL and its
// value with a NULL as 0: two rows are the same key only where they have
// their NULLs in the same columns and equal values in the others.
std::string Definition(sqlite3* db, const std::string& schema, const std::string& storage, const NullKeys::Key& key)
{
    // For key (a, b) the index columns are "a IS NULL, ifnull(a, 0) COLLATE .., b IS NULL,
    // ifnull(b, 0) COLLATE ..", and the WHERE clause is "a IS NULL OR b IS NULL". The IS NULL term
    // keeps a NULL apart from a real 0. The column's own collation makes text compare as it does
    // in the table.
    std::string columns, anyNull;
    for (const std::string& column : key.columns) {
        const std::string quoted = Translator::Quote(column);
        columns += (columns.empty() ? "" : ", ") + quoted + " IS NULL, ifnull(" + quoted + ", 0) COLLATE " +
                   Translator::Quote(CollationOf(db, schema, storage, column));
        anyNull += (anyNull.empty() ? "" : " OR ") + quoted + " IS NULL";
    }
    // No schema in the name, since Sync compares this text with the sql column of sqlite_master.
    return "CREATE UNIQUE INDEX " + Translator::Quote(NullKeys::IndexName(storage, key.name)) + " ON " +
           Translator::Quote(storage) + " (" + columns + ") WHERE " + anyNull;
}

} // namespace null_keys_detail

std::string NullKeys::IndexName(const std::string& storage, const std::string& key)
{
    // E.g. storage "t" and key "uq" give "tw_nulls$t$uq".
    return null_keys_detail::kPrefix + storage + "$" + key;
}

std::string NullKeys::KeyOf(const std::string& storage, const std::string& index)
{
    // IndexName with an empty key gives the prefix, the storage name and '$'. What follows is the
    // key, e.g. "tw_nulls$t$uq" gives "uq". The name must be longer than that head, so the head
    // alone yields empty.
    const std::string head = IndexName(storage, "");
    return index.size() > head.size() && index.compare(0, head.size(), head) == 0 ? index.substr(head.size())
                                                                                 : std::string();
}

std::vector<NullKeys::Key> NullKeys::Of(sqlite3* db, const Catalog& catalog, int64_t table)
{
    std::vector<Key> keys;
    // Orders by index and key position so each index's columns arrive together and in key order.
    // An index whose name matches a PK object on the same table is left out.
    SqliteStatement found(db, "SELECT i.name, c.name FROM " + catalog.Table("tw_indexes") + " AS i JOIN " +
                                  catalog.Table("tw_indexkeys") + " AS k ON k.id = i.id AND k.indid = i.indid JOIN " +
                                  catalog.Table("tw_columns") + " AS c ON c.id = k.id AND c.colid = k.colid "
                                  "WHERE i.id = ? AND i.status & 2 AND NOT EXISTS (SELECT 1 FROM " +
                                  catalog.Table("tw_objects") + " AS o WHERE o.parent_obj = i.id AND o.name = i.name "
                                  "AND o.xtype = 'PK') ORDER BY i.indid, k.keyno");
    found.Bind(1, table);
    while (found.Step()) {
        // Starts a new Key whenever the index name changes, which relies on the ORDER BY above.
        if (keys.empty() || keys.back().name != found.Text(0))
            keys.push_back({found.Text(0), {}});
        keys.back().columns.push_back(found.Text(1));
    }
    return keys;
}

std::vector<std::string> NullKeys::Sync(sqlite3* db, const std::string& schema, const std::string& storage,
                                        const std::vector<Key>& keys)
{
    std::map<std::string, std::string> wanted; // index name -> definition
    for (const Key& key : keys)
        wanted[IndexName(storage, key.name)] = null_keys_detail::Definition(db, schema, storage, key);
    std::map<std::string, std::string> present;
    {
        // The substr test selects only this table's indexes that carry the prefix.
        SqliteStatement read(db, "SELECT name, sql FROM " + Translator::Quote(schema) + ".sqlite_master WHERE "
                                 "type = 'index' AND tbl_name = ? AND substr(name, 1, ?) = ?");
        read.Bind(1, storage).Bind(2, static_cast<int64_t>(null_keys_detail::kPrefix.size()));
        read.Bind(3, null_keys_detail::kPrefix);
        while (read.Step())
            present[read.Text(0)] = read.Text(1);
    }
    for (const auto& [name, sql] : present) {
        const auto it = wanted.find(name);
        // Drops an index whose key is gone or whose text no longer matches, e.g. after a column's
        // collation or the key's columns changed.
        if (it == wanted.end() || it->second != sql)
            SqliteStatement::Exec(db, "DROP INDEX " + Translator::Quote(schema) + "." + Translator::Quote(name));
    }
    std::vector<std::string> twice;
    for (const Key& key : keys) {
        const std::string name = IndexName(storage, key.name);
        // Always found, since `wanted` was filled from these same keys.
        const std::string& definition = wanted[name];
        const auto it = present.find(name);
        if (it != present.end() && it->second == definition)
            continue;
        const std::string head = "CREATE UNIQUE INDEX ";
        // Puts the schema after "CREATE UNIQUE INDEX " so the index is made in that attached
        // database. The text compared stays without the schema.
        const std::string sql = head + Translator::Quote(schema) + "." + definition.substr(head.size());
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            continue;
        // A constraint failure means existing rows already repeat a NULL key. That key is reported
        // and left without its index; any other error is thrown.
        if ((sqlite3_extended_errcode(db) & 0xff) != SQLITE_CONSTRAINT)
            throw ErrorMapper::FromSqlite(db, sqlite3_errmsg(db));
        twice.push_back(key.name);
    }
    return twice;
}

std::vector<std::string> NullKeys::Sync(sqlite3* db, const Catalog& catalog, int64_t table)
{
    return Sync(db, catalog.Schema(), catalog.StorageName(table), Of(db, catalog, table));
}

void NullKeys::AddMissing(sqlite3* db, const Catalog& catalog)
{
    // A file open read-only takes no rows: its keys stay as they are.
    if (sqlite3_db_readonly(db, catalog.Schema().c_str()) == 1)
        return;
    std::vector<int64_t> tables;
    {
        // The object type is compared with its trailing blank, 'U '.
        SqliteStatement keyed(db, "SELECT DISTINCT i.id FROM " + catalog.Table("tw_indexes") + " AS i JOIN " +
                                      catalog.Table("tw_objects") + " AS t ON t.id = i.id AND t.xtype = 'U ' "
                                      "WHERE i.status & 2");
        // Collects the ids and closes this statement before Sync's DROP and CREATE run on the same
        // connection.
        while (keyed.Step())
            tables.push_back(keyed.Int(0));
    }
    for (const int64_t table : tables)
        Sync(db, catalog, table);
}

} // namespace tw::server
