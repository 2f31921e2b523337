#include "platform/server/RenameObject.h"

#include "platform/server/Catalog.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace {

// SQLite cannot rename a view: it is made again under the new name from the
// statement SQLite keeps for it ("CREATE VIEW <name> AS <select>").
void RenameSqliteView(sqlite3* db, const Catalog& catalog, const std::string& from, const std::string& to)
{
    SqliteStatement q(db, "SELECT sql FROM " + catalog.Table("sqlite_master") + " WHERE type = 'view' AND name = ?");
    q.Bind(1, from);
    if (!q.Step())
        throw SqlError::InvalidObject(from);
    const std::string sql = q.Text(0);
    q.Reset();
    const std::string head = "CREATE VIEW " + Translator::Quote(from);
    if (sql.compare(0, head.size(), head) != 0)
        throw SqlError::NotSupported("Renaming a view whose stored definition does not begin with its name");
    SqliteStatement::Exec(db, "DROP VIEW " + catalog.Table(Translator::Quote(from)));
    SqliteStatement::Exec(db, "CREATE VIEW " + catalog.Table(Translator::Quote(to)) + sql.substr(head.size()));
}

} // namespace

void RenameObject(sqlite3* db, const Catalog& catalog, int64_t id, const std::string& newName)
{
    MoveObject(db, catalog, id, catalog.ObjectUid(id), newName);
}

void MoveObject(sqlite3* db, const Catalog& catalog, int64_t id, int uid, const std::string& newName)
{
    const std::string xtype = catalog.ObjectType(id);
    const std::string from = catalog.StoredName(id);
    const std::string to = catalog.StorageName(uid, newName);
    if (xtype == "U ")
        SqliteStatement::Exec(db, "ALTER TABLE " + catalog.Table(Translator::Quote(from)) + " RENAME TO " +
                                      Translator::Quote(to));
    else if (xtype == "V ")
        RenameSqliteView(db, catalog, from, to);
    // Its descriptions are kept by owner and name: they follow it.
    SqliteStatement owners(db, "SELECT o.name, u.name, (SELECT n.name FROM " + catalog.Table("tw_users") +
                                   " n WHERE n.uid = ?) FROM " + catalog.Table("tw_objects") + " o JOIN " +
                                   catalog.Table("tw_users") + " u ON u.uid = o.uid WHERE o.id = ? AND o.parent_obj = 0");
    owners.Bind(1, int64_t{uid}).Bind(2, id);
    if (owners.Step()) {
        SqliteStatement e(db, "UPDATE " + catalog.Table("tw_extprops") + " SET level0name = ?, level1name = ? "
                                  "WHERE level0type = 'USER' AND level0name = ? AND level1name = ?");
        e.Bind(1, owners.Text(2)).Bind(2, newName).Bind(3, owners.Text(1)).Bind(4, owners.Text(0)).Step();
    }
    SqliteStatement u(db, "UPDATE " + catalog.Table("tw_objects") + " SET name = ?, uid = ? WHERE id = ?");
    u.Bind(1, newName).Bind(2, uid).Bind(3, id).Step();
    // A table's constraints and triggers belong to its owner.
    SqliteStatement c(db, "UPDATE " + catalog.Table("tw_objects") + " SET uid = ? WHERE parent_obj = ?");
    c.Bind(1, uid).Bind(2, id).Step();
}

} // namespace tw::server
