#include "platform/server/RenameObject.h"

#include <vector>

#include "platform/server/Catalog.h"
#include "platform/server/Lexer.h"
#include "platform/server/NullKeys.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"
#include "platform/server/ViewBinding.h"

namespace tw::server {

namespace {

// SQLite cannot rename a view: it is made again under the new name from the
// statement SQLite keeps for it ("CREATE VIEW <name> AS <select>"). A view
// the engine holds no copy of is bound under its new name when next used.
void RenameSqliteView(sqlite3* db, const Catalog& catalog, const std::string& from, const std::string& to)
{
    SqliteStatement q(db, "SELECT sql FROM " + catalog.Table("sqlite_master") + " WHERE type = 'view' AND name = ?");
    q.Bind(1, from);
    if (!q.Step())
        return;
    const std::string sql = q.Text(0);
    q.Reset();
    const std::string head = "CREATE VIEW " + Translator::Quote(from);
    if (sql.compare(0, head.size(), head) != 0)
        throw SqlError::NotSupported("Renaming a view whose stored definition does not begin with its name");
    SqliteStatement::Exec(db, "DROP VIEW " + catalog.Table(Translator::Quote(from)));
    SqliteStatement::Exec(db, "CREATE VIEW " + catalog.Table(Translator::Quote(to)) + sql.substr(head.size()));
}

// `name` delimited by `open` ('[' or '"'), its closing mark doubled inside.
std::string Delimited(const std::string& name, char open)
{
    const char close = open == '[' ? ']' : open;
    std::string out(1, open);
    for (const char c : name) {
        out += c;
        if (c == close)
            out += c;
    }
    return out + close;
}

// `text` with the name tokens `picked` chooses spelled `to`, each in the form
// it was written: "quoted" or [bracketed] as it was, bare where `to` can stand bare.
template <typename Pick>
std::string Respelled(const std::string& text, const std::string& to, Pick picked)
{
    std::vector<Token> tokens;
    try {
        tokens = Lexer(text, true).Tokenize();
    } catch (const SqlError&) {
        return text; // not a text the server wrote; kept as it is
    }
    std::string renamed;
    size_t done = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!picked(tokens, i))
            continue;
        std::string spelled = Lexer::CanStandBare(to) ? to : Delimited(to, '[');
        if (t.kind == TokenKind::QuotedName)
            spelled = Delimited(to, text[t.offset]);
        renamed += text.substr(done, t.offset - done) + spelled;
        done = t.offset + t.length;
    }
    return renamed + text.substr(done);
}

// A name of the column in an expression: not a function of that name, nor a
// table or owner so named; qualified only by `table` (empty: never qualified).
bool NamesColumn(const std::vector<Token>& tokens, size_t i, const std::string& table, const std::string& column)
{
    const Token& t = tokens[i];
    if (!t.IsName() || !Lexer::SameName(t.text, column))
        return false;
    const Token& next = tokens[i + 1]; // the last token is End, never a name
    if (next.IsOp("(") || next.IsOp("."))
        return false;
    if (i < 2 || !tokens[i - 1].IsOp("."))
        return true;
    return tokens[i - 2].IsName() && Lexer::SameName(tokens[i - 2].text, table);
}

// A constraint switched off keeps the SQLite text of its table item:
// "CONSTRAINT "name" CHECK (...)" or "CONSTRAINT "name" FOREIGN KEY (...) REFERENCES "table" (...)".
// Its own table's columns come before REFERENCES, the referred table's in the list after.
std::string RenamedInItem(const std::string& item, bool ownTable, const std::string& storage, const std::string& from,
                          const std::string& to)
{
    return Respelled(item, to, [&](const std::vector<Token>& tokens, size_t i) {
        size_t references = 0;
        while (references < i && !tokens[references].Is("REFERENCES"))
            ++references;
        if (references == i)
            return ownTable && !(i > 0 && tokens[i - 1].Is("CONSTRAINT")) && NamesColumn(tokens, i, "", from);
        return i > references + 2 && tokens[references + 1].IsName() && tokens[references + 1].text == storage &&
               tokens[i].IsName() && Lexer::SameName(tokens[i].text, from);
    });
}

} // namespace

std::string RenameColumnInText(const std::string& text, const std::string& table, const std::string& from,
                               const std::string& to)
{
    return Respelled(text, to,
                     [&](const std::vector<Token>& tokens, size_t i) { return NamesColumn(tokens, i, table, from); });
}

void RenameColumn(sqlite3* db, Catalog& catalog, int64_t id, const std::string& from, const std::string& to)
{
    const std::string storage = catalog.StorageName(id);
    // The views reading the table read its columns by their old names: they no longer bind as they were.
    UnbindDependentViews(db, catalog, id);
    SqliteStatement::Exec(db, "ALTER TABLE " + catalog.Table(Translator::Quote(storage)) + " RENAME COLUMN " +
                                  Translator::Quote(from) + " TO " + Translator::Quote(to));
    SqliteStatement u(db, "UPDATE " + catalog.Table("tw_columns") + " SET name = ? WHERE id = ? AND name = ?");
    u.Bind(1, to).Bind(2, id).Bind(3, from).Step();
    // The kept texts of the table's checks, as sp_helpconstraint and scripts show them.
    const std::string table = catalog.ObjectName(id);
    std::vector<int64_t> checks;
    SqliteStatement q(db, "SELECT id FROM " + catalog.Table("tw_objects") + " WHERE parent_obj = ? AND xtype = ?");
    q.Bind(1, id).Bind(2, std::string(Catalog::kCheck));
    while (q.Step())
        checks.push_back(q.Int(0));
    for (const int64_t check : checks) {
        const std::string text = catalog.Text(check);
        const std::string renamed = RenameColumnInText(text, table, from, to);
        if (renamed != text)
            catalog.SetText(check, renamed);
    }
    // Constraints switched off are out of the table SQLite renamed in: they are put back as they were kept.
    std::vector<std::pair<int64_t, std::string>> items;
    SqliteStatement off(db, "SELECT d.id, d.item, o.parent_obj FROM " + catalog.Table("tw_disabled") + " d JOIN " +
                                catalog.Table("tw_objects") + " o ON o.id = d.id");
    while (off.Step()) {
        const std::string item = off.Text(1);
        const std::string renamed = RenamedInItem(item, off.Int(2) == id, storage, from, to);
        if (renamed != item)
            items.emplace_back(off.Int(0), renamed);
    }
    for (const auto& [constraint, item] : items) {
        SqliteStatement keep(db, "UPDATE " + catalog.Table("tw_disabled") + " SET item = ? WHERE id = ?");
        keep.Bind(1, item).Bind(2, constraint).Step();
    }
    // The column's descriptions are kept by its name: they follow it.
    SqliteStatement e(db, "UPDATE " + catalog.Table("tw_extprops") + " SET level2name = ? WHERE level0type = 'USER' "
                          "AND level0name = ? AND level1type = 'TABLE' AND level1name = ? AND level2type = 'COLUMN' "
                          "AND level2name = ?");
    e.Bind(1, to).Bind(2, catalog.UserName(catalog.ObjectUid(id))).Bind(3, table).Bind(4, from).Step();
}

void RenameObject(sqlite3* db, const Catalog& catalog, int64_t id, const std::string& newName)
{
    MoveObject(db, catalog, id, catalog.ObjectUid(id), newName);
}

void MoveObject(sqlite3* db, const Catalog& catalog, int64_t id, int uid, const std::string& newName)
{
    const std::string xtype = catalog.ObjectType(id);
    const std::string from = catalog.StoredName(id);
    const std::string to = catalog.StorageName(uid, newName);
    // The views reading the object name it as it was: they no longer bind as they were.
    UnbindDependentViews(db, catalog, id);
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
    owners.Reset();
    // A key's index is named as the key is.
    int64_t table = xtype == "U " ? id : 0;
    if (xtype == "PK" || xtype == "UQ") {
        SqliteStatement parent(db, "SELECT parent_obj FROM " + catalog.Table("tw_objects") + " WHERE id = ?");
        parent.Bind(1, id);
        table = parent.Step() ? parent.Int(0) : 0;
        parent.Reset();
        SqliteStatement index(db, "UPDATE " + catalog.Table("tw_indexes") + " SET name = ? WHERE id = ? AND name = "
                                  "(SELECT name FROM " + catalog.Table("tw_objects") + " WHERE id = ?)");
        index.Bind(1, newName).Bind(2, table).Bind(3, id).Step();
    }
    SqliteStatement u(db, "UPDATE " + catalog.Table("tw_objects") + " SET name = ?, uid = ? WHERE id = ?");
    u.Bind(1, newName).Bind(2, uid).Bind(3, id).Step();
    // A table's constraints and triggers belong to its owner.
    SqliteStatement c(db, "UPDATE " + catalog.Table("tw_objects") + " SET uid = ? WHERE parent_obj = ?");
    c.Bind(1, uid).Bind(2, id).Step();
    if (table)
        NullKeys::Sync(db, catalog.Schema(), table == id ? to : catalog.StoredName(table),
                       NullKeys::Of(db, catalog, table));
}

// `what` is the kind the name is in use as (OBJECT, COLUMN, INDEX), put in one
// sentence for them all, its article and all.
SqlError NameInUse(const std::string& name, const std::string& what)
{
    return SqlError(15335, 11, "Error: The new name '" + name + "' is already in use as a " + what +
                                   " name and would cause a duplicate that is not permitted.");
}

int64_t IndexKey(sqlite3* db, const Catalog& catalog, int64_t table, const std::string& name)
{
    SqliteStatement q(db, "SELECT (SELECT o.id FROM " + catalog.Table("tw_objects") + " AS o WHERE o.parent_obj = "
                          "i.id AND o.name = i.name AND o.xtype IN ('PK', 'UQ')) FROM " + catalog.Table("tw_indexes") +
                          " AS i WHERE i.id = ? AND i.name = ?");
    q.Bind(1, table).Bind(2, name);
    return q.Step() ? q.Int(0) : -1;
}

void RenameIndex(sqlite3* db, const Catalog& catalog, int64_t table, const std::string& from, const std::string& to)
{
    SqliteStatement index(db, "SELECT indid, sqlname FROM " + catalog.Table("tw_indexes") + " WHERE id = ? AND name = ?");
    index.Bind(1, table).Bind(2, from);
    if (!index.Step())
        throw SqlError::InvalidObject(from);
    const int64_t indid = index.Int(0);
    const std::string sqlName = index.Text(1);
    index.Reset();
    // Names are told apart without regard to case; the index may take its own in other capitals.
    const std::string same = " WHERE id = ? AND name = ?";
    SqliteStatement indexes(db, "SELECT count(*) FROM " + catalog.Table("tw_indexes") + same + " AND indid <> ?");
    indexes.Bind(1, table).Bind(2, to).Bind(3, indid);
    SqliteStatement statistics(db, "SELECT count(*) FROM " + catalog.Table("tw_statistics") + same);
    statistics.Bind(1, table).Bind(2, to);
    if ((indexes.Step() && indexes.Int(0) > 0) || (statistics.Step() && statistics.Int(0) > 0))
        throw NameInUse(to, "INDEX");
    indexes.Reset();
    statistics.Reset();
    // A key's index is renamed with its key, an object whose name no other may have.
    const int64_t key = IndexKey(db, catalog, table, from);
    if (key > 0 && catalog.Resolve(catalog.UserName(catalog.ObjectUid(key)), to))
        throw NameInUse(to, "OBJECT");
    if (key > 0)
        return RenameObject(db, catalog, key, to);
    // SQLite cannot rename an index: it is made again under the new name from
    // the statement SQLite keeps for it, so that the old name is free again.
    const std::string renamed = catalog.StorageName(table) + "$" + to;
    SqliteStatement q(db, "SELECT sql FROM " + catalog.Table("sqlite_master") + " WHERE type = 'index' AND name = ?");
    q.Bind(1, sqlName);
    const std::string sql = q.Step() ? q.Text(0) : std::string();
    q.Reset();
    const std::string quoted = Translator::Quote(sqlName);
    const size_t at = sql.find(quoted);
    if (at == std::string::npos)
        throw SqlError::NotSupported("Renaming an index whose stored definition does not name it");
    SqliteStatement::Exec(db, "DROP INDEX " + catalog.Table(quoted));
    SqliteStatement::Exec(db, sql.substr(0, at) + catalog.Table(Translator::Quote(renamed)) +
                                  sql.substr(at + quoted.size()));
    SqliteStatement u(db, "UPDATE " + catalog.Table("tw_indexes") + " SET name = ?, sqlname = ? WHERE id = ? AND "
                          "indid = ?");
    u.Bind(1, to).Bind(2, renamed).Bind(3, table).Bind(4, indid).Step();
    NullKeys::Sync(db, catalog, table);
}

} // namespace tw::server
