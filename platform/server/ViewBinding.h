// A view is kept as its text; the engine's own copy of it (a SQLite view) is
// what statements read. A change that takes away or renames what a view
// reads drops the engine's copies of the views over it, which are bound
// again from their text the next time they are used: SQLite would otherwise
// carry a renamed name into them, or keep them over a table that is gone.
#pragma once

#include <cstdint>

struct sqlite3;

namespace tw::server {

class Catalog;

// Whether the engine holds its copy of the view `view` of the catalogue's database.
bool ViewIsBound(sqlite3* db, const Catalog& catalog, int64_t view);

// Drops the engine's copies of the views reading the object `id`, and of the
// views reading those in turn; their catalogue entries and texts stay.
void UnbindDependentViews(sqlite3* db, const Catalog& catalog, int64_t id);

} // namespace tw::server
