// sp_rename's change of an object's own name, and sp_changeobjectowner's of its owner: the SQLite table or view behind
// it and its catalogue row.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace tw::server {

class Catalog;
class SqlError;

// Renames object `id` of `catalog` to `newName` under the same owner. A table
// keeps its rows, a view its definition (its kept text still reads as it was
// written, as the server keeps a renamed view's text). Throws SqlError.
void RenameObject(sqlite3* db, const Catalog& catalog, int64_t id, const std::string& newName);
// Gives object `id` owner `uid` and name `newName`; a table's constraints and
// triggers follow it to the new owner.
void MoveObject(sqlite3* db, const Catalog& catalog, int64_t id, int uid, const std::string& newName);

// `text` (an expression of table `table`) with each name of its column `from`
// spelled `to`, written as the text wrote it: bare where `to` can stand bare,
// else [bracketed]; "quoted" where it was quoted. Strings, functions, longer
// names and other tables' qualified names are left as they are.
std::string RenameColumnInText(const std::string& text, const std::string& table, const std::string& from,
                               const std::string& to);
// Renames column `from` of table `id` to `to`: its rows, its catalogue row,
// the kept texts of the table's checks, the constraints switched off that
// name it and its descriptions. Throws SqlError.
void RenameColumn(sqlite3* db, Catalog& catalog, int64_t id, const std::string& from, const std::string& to);

// 15335: `name` is taken already by `what` ("a OBJECT", "an INDEX") of that name.
SqlError NameInUse(const std::string& name, const std::string& what);
// The key index `name` of table `table` belongs to (a PRIMARY KEY or UNIQUE
// constraint of its name), 0 for an index of its own; -1 when the table has
// no index of that name.
int64_t IndexKey(sqlite3* db, const Catalog& catalog, int64_t table, const std::string& name);
// Renames index `from` of table `table` to `to`: its catalogue row, the SQLite
// index behind it and the one keeping its NULL keys; a key's index is renamed
// with its key. Throws SqlError 15335 when the table has an index or
// statistics of that name already.
void RenameIndex(sqlite3* db, const Catalog& catalog, int64_t table, const std::string& from, const std::string& to);

} // namespace tw::server
