/*
 * Checks new foreign keys against the stored cascading keys of the database, once for ON DELETE
 * and once for ON UPDATE. Each pass loads a graph that maps each referenced table to its referring
 * tables. It then adds the new keys of that kind one at a time, so a later key is judged together
 * with the earlier new ones. After each addition it searches the graph for a table reached twice
 * from any one start.
 */
#include "platform/server/CascadePaths.h"

#include <map>
#include <set>

#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"

namespace tw::server {

namespace cascade_paths_detail {

using CascadeGraph = std::map<int64_t, std::vector<int64_t>>; // parent table -> child tables

// From `table`, is any table met twice (a cycle back, or two ways to one table)?
bool MeetsTwice(const CascadeGraph& graph, int64_t table, std::set<int64_t>& met)
{
    // The met set is shared by the whole walk from one start, so a table reached along two
    // branches is found on its second visit. Example: with A→B, A→C, B→D and C→D, the walk from A
    // meets D through B, then meets it again through C and returns true.
    const auto children = graph.find(table);
    if (children == graph.end())
        return false;
    for (const int64_t child : children->second) {
        if (!met.insert(child).second)
            return true;
        if (MeetsTwice(graph, child, met))
            return true;
    }
    return false;
}

bool HasConflict(const CascadeGraph& graph)
{
    for (const auto& start : graph) {
        // Each start gets a fresh set that already holds the start, so a key from a table to
        // itself is a conflict at once.
        std::set<int64_t> met{start.first};
        if (MeetsTwice(graph, start.first, met))
            return true;
    }
    return false;
}

CascadeGraph StoredCascades(sqlite3* db, const Catalog& catalog, const char* column)
{
    CascadeGraph graph;
    SqliteStatement s(db, "SELECT rkeyid, fkeyid FROM " + catalog.Table("tw_references") + " WHERE " + column +
                              " <> 0");
    while (s.Step())
        graph[s.Int(0)].push_back(s.Int(1));
    return graph;
}

} // namespace cascade_paths_detail

void CascadePaths::Check(sqlite3* db, const Catalog& catalog, const std::vector<NewKey>& keys,
                         const std::string& tableName)
{
    using namespace cascade_paths_detail;
    for (const bool onDelete : {true, false}) {
        CascadeGraph graph = StoredCascades(db, catalog, onDelete ? "delete_cascade" : "update_cascade");
        // A graph that was in conflict before (kept by an older server) does not hold up new keys.
        const bool conflictBefore = HasConflict(graph);
        for (const NewKey& key : keys) {
            if (!(onDelete ? key.deleteCascade : key.updateCascade))
                continue;
            // kNewTable (-1) is one more node in the graph, so keys of a table being created are
            // joined to each other through it.
            graph[key.parent].push_back(key.child);
            if (!conflictBefore && HasConflict(graph))
                throw SqlError(1785, 16, "Introducing FOREIGN KEY constraint '" + key.name + "' on table '" +
                                             tableName +
                                             "' may cause cycles or multiple cascade paths. Specify ON DELETE NO "
                                             "ACTION or ON UPDATE NO ACTION, or modify other FOREIGN KEY constraints.");
        }
    }
}

} // namespace tw::server
