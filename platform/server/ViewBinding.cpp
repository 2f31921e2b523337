/*
 * Keeps the engine's SQLite copies of views in step with the catalogue. One function asks whether
 * a view's copy exists in sqlite_master. The other drops the copies of every view that reads an
 * object, directly or through other views, by walking the tw_depends records. Catalogue entries
 * are left untouched.
 */
#include "platform/server/ViewBinding.h"

#include <set>
#include <vector>

#include "platform/server/Catalog.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"

namespace tw::server {

bool ViewIsBound(sqlite3* db, const Catalog& catalog, int64_t view)
{
    SqliteStatement q(db, "SELECT count(*) FROM " + catalog.Table("sqlite_master") +
                              " WHERE type = 'view' AND name = ?");
    q.Bind(1, catalog.StorageName(view));
    return q.Step() && q.Int(0) > 0;
}

void UnbindDependentViews(sqlite3* db, const Catalog& catalog, int64_t id)
{
    SqliteStatement readers(db, "SELECT DISTINCT d.id FROM " + catalog.Table("tw_depends") + " d JOIN " +
                                    catalog.Table("tw_objects") + " o ON o.id = d.id "
                                    "WHERE d.depid = ? AND o.xtype = ?");
    // seen starts with the object itself, so a cycle or a view reached by two routes is dropped
    // and walked once. pending is a stack, which makes the walk depth-first.
    std::set<int64_t> seen{id};
    std::vector<int64_t> pending{id};
    while (!pending.empty()) {
        const int64_t read = pending.back();
        pending.pop_back();
        readers.Bind(1, read).Bind(2, std::string(Catalog::kView));
        std::vector<int64_t> views;
        while (readers.Step())
            views.push_back(readers.Int(0));
        // All readers of one object are gathered and the statement reset before any drop runs. The
        // same prepared statement is then rebound for the next object.
        readers.Reset();
        for (const int64_t view : views) {
            if (!seen.insert(view).second)
                continue;
            const std::string storage = catalog.StoredName(view);
            SqliteStatement::Exec(db, "DROP VIEW IF EXISTS " + catalog.Table(Translator::Quote(storage)));
            pending.push_back(view);
        }
    }
}

} // namespace tw::server
