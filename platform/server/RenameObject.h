// sp_rename's change of an object's own name, and sp_changeobjectowner's of its owner: the SQLite table or view behind
// it and its catalogue row.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace tw::server {

class Catalog;

// Renames object `id` of `catalog` to `newName` under the same owner. A table
// keeps its rows, a view its definition (its kept text still reads as it was
// written, as the server keeps a renamed view's text). Throws SqlError.
void RenameObject(sqlite3* db, const Catalog& catalog, int64_t id, const std::string& newName);
// Gives object `id` owner `uid` and name `newName`; a table's constraints and
// triggers follow it to the new owner.
void MoveObject(sqlite3* db, const Catalog& catalog, int64_t id, int uid, const std::string& newName);

} // namespace tw::server
