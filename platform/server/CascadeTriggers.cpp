/*
 * Finds, for a change to a table, that table's triggers and the tables its cascading keys reach,
 * and collects each reached table's changed rows while the statement runs. TableTriggers and
 * CascadedTables answer from the catalogue and keep their answers in the thread's LookupMemo when
 * one is active. For each table added, CascadeCapture makes two empty copies of the table and a
 * temporary AFTER trigger that copies NEW and OLD rows into them. Stop drops those triggers. Bring
 * then renames one table's copies to the inserted and deleted tables of the level, using SQLite's
 * legacy rename mode.
 */
#include "platform/server/CascadeTriggers.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <utility>

#include "platform/server/Catalog.h"
#include "platform/server/Lexer.h"
#include "platform/server/ModuleDefinition.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace cascade_triggers_detail {

// Renames the server's own temporary tables; SQLite's legacy renaming leaves
// the rest of the temporary schema (table variables, #tables) unparsed.
void RenameTemporaries(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& names)
{
    // Legacy mode is switched off again on every way out of this function.
    SqliteStatement::Exec(db, "PRAGMA legacy_alter_table = ON");
    try {
        // Each target is dropped before the rename, so a table left under that name never blocks
        // it.
        for (const auto& [from, to] : names)
            SqliteStatement::Exec(db, "DROP TABLE IF EXISTS temp." + to + "; ALTER TABLE temp." + from +
                                          " RENAME TO " + to);
    } catch (...) {
        // This call goes through sqlite3_exec and its result is ignored, so the error that is
        // rethrown is always the first one.
        sqlite3_exec(db, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
        throw;
    }
    SqliteStatement::Exec(db, "PRAGMA legacy_alter_table = OFF");
}

} // namespace cascade_triggers_detail

std::string TriggerRowsTable(const char* which, int level)
{
    // Example: ("deleted", 2) gives tw_deleted_2.
    return std::string("tw_") + which + "_" + std::to_string(level);
}

std::vector<int64_t> TableTriggers(sqlite3* db, const Catalog& catalog, int64_t table, const std::string& event)
{
    // The memo key joins the catalogue schema, the table id and the event with unit separators, so
    // entries for other databases, tables or events never mix.
    const std::string key = "triggers\x1f" + catalog.Schema() + "\x1f" + std::to_string(table) + "\x1f" + event;
    if (const std::vector<int64_t>* known = Catalog::LookupMemo::Recall(key))
        return *known;
    std::vector<int64_t> triggers;
    SqliteStatement find(db, "SELECT id FROM " + catalog.Table("tw_objects") +
                                 " WHERE parent_obj = ? AND xtype = 'TR' ORDER BY id");
    find.Bind(1, table);
    while (find.Step()) {
        const int64_t id = find.Int(0);
        const std::string text = catalog.Text(id);
        // A trigger's events are not stored on their own; each trigger's text is lexed and parsed
        // again to read them. Rows come in id order, and AddObject hands out rising ids, so older
        // triggers come first.
        std::vector<Token> tokens = Lexer(text, true).Tokenize();
        const ModuleDefinition def = ModuleDefinition::Parse(tokens, text);
        if (std::find(def.triggerEvents.begin(), def.triggerEvents.end(), event) != def.triggerEvents.end())
            triggers.push_back(id);
    }
    // An empty list is remembered too, so a table without triggers for this event is not searched
    // again while the memo lives.
    Catalog::LookupMemo::Remember(key, triggers);
    return triggers;
}

std::vector<int64_t> CascadedTables(sqlite3* db, const Catalog& catalog, int64_t table, const std::string& event)
{
    // INSERT, and any other event, reaches no table, and nothing is kept in the memo for it.
    if (event != "DELETE" && event != "UPDATE")
        return {};
    const std::string key = "cascades\x1f" + catalog.Schema() + "\x1f" + std::to_string(table) + "\x1f" + event;
    if (const std::vector<int64_t>* known = Catalog::LookupMemo::Recall(key))
        return *known;
    const std::string column = event == "DELETE" ? "delete_cascade" : "update_cascade";
    // Keys from a table to itself are left out, so the changed table is never among the tables it
    // reaches.
    SqliteStatement children(db, "SELECT fkeyid FROM " + catalog.Table("tw_references") + " WHERE rkeyid = ? AND " +
                                     column + " <> 0 AND fkeyid <> rkeyid ORDER BY constid");
    std::vector<int64_t> reached;
    std::set<int64_t> met{table};
    std::vector<int64_t> parents{table};
    // This is a breadth-first walk: parents grows as children are found, so tables come nearest
    // first. Example: keys A→B and B→C give [B, C] for A. One prepared statement serves every
    // parent and is reset and bound again each time.
    for (size_t at = 0; at < parents.size(); ++at) {
        children.Reset();
        children.Bind(1, parents[at]);
        while (children.Step()) {
            const int64_t child = children.Int(0);
            // A table already met, the start included, is skipped, so each table comes once even
            // if two keys lead to it.
            if (!met.insert(child).second)
                continue;
            reached.push_back(child);
            parents.push_back(child);
        }
    }
    Catalog::LookupMemo::Remember(key, reached);
    return reached;
}

CascadeCapture::CascadeCapture(sqlite3* db, std::string database, std::string event, int level)
    : db_(db), database_(std::move(database)), event_(std::move(event)), level_(level)
{
}

CascadeCapture::~CascadeCapture()
{
    Stop();
    // IF EXISTS is needed because the copies of a table already handed over by Bring no longer
    // exist under their capture names.
    for (size_t i = 0; i < count_; ++i)
        for (const char* part : {"ins", "del"})
            sqlite3_exec(db_, ("DROP TABLE IF EXISTS temp." + Name(i, part)).c_str(), nullptr, nullptr, nullptr);
}

std::string CascadeCapture::Name(size_t index, const char* part) const
{
    // Example: level 1, index 0, part "ins" gives tw_cascade_1_0_ins.
    return "tw_cascade_" + std::to_string(level_) + "_" + std::to_string(index) + "_" + part;
}

size_t CascadeCapture::Add(const std::string& storage)
{
    const size_t index = count_++;
    const std::string table = Translator::Quote(database_) + "." + Translator::Quote(storage);
    const std::string inserted = Name(index, "ins"), deleted = Name(index, "del");
    std::string newValues, oldValues;
    // The table's column names, in order, become the NEW.x and OLD.x value lists, which match the
    // column order of the copies made below.
    SqliteStatement info(db_, "SELECT name FROM pragma_table_info(?, ?)");
    info.Bind(1, storage).Bind(2, database_);
    while (info.Step()) {
        newValues += std::string(newValues.empty() ? "" : ", ") + "NEW." + Translator::Quote(info.Text(0));
        oldValues += std::string(oldValues.empty() ? "" : ", ") + "OLD." + Translator::Quote(info.Text(0));
    }
    // CREATE TABLE ... AS SELECT ... WHERE 0 copies the columns without any row, so each added
    // table starts with empty copies, even if an earlier capture left tables of the same names.
    SqliteStatement::Exec(db_, "DROP TABLE IF EXISTS temp." + inserted + "; DROP TABLE IF EXISTS temp." + deleted +
                                   "; CREATE TEMP TABLE " + inserted + " AS SELECT * FROM " + table + " WHERE 0; " +
                                   "CREATE TEMP TABLE " + deleted + " AS SELECT * FROM " + table + " WHERE 0");
    std::string body;
    // A DELETE has no new rows, so only the deleted copy is filled; the inserted copy stays empty.
    if (event_ == "UPDATE")
        body += "INSERT INTO " + inserted + " VALUES (" + newValues + "); ";
    body += "INSERT INTO " + deleted + " VALUES (" + oldValues + "); ";
    const std::string trigger = "temp." + Name(index, "trg");
    SqliteStatement::Exec(db_, "DROP TRIGGER IF EXISTS " + trigger);
    // The trigger has no WHEN clause and fires for each changed row, so rows pile up in the copies
    // until Stop drops it.
    SqliteStatement::Exec(db_, "CREATE TEMP TRIGGER " + Name(index, "trg") + " AFTER " + event_ + " ON " + table +
                                   " BEGIN " + body + "END");
    collecting_ = true;
    return index;
}

size_t CascadeCapture::AdoptCurrent()
{
    const size_t index = count_++;
    // No trigger is made for an adopted index; Stop's DROP TRIGGER IF EXISTS simply passes over
    // it.
    cascade_triggers_detail::RenameTemporaries(db_, {{TriggerRowsTable("inserted", level_), Name(index, "ins")},
                                                     {TriggerRowsTable("deleted", level_), Name(index, "del")}});
    return index;
}

void CascadeCapture::Stop()
{
    // A second Stop, or one after only AdoptCurrent, does nothing, since only Add sets
    // collecting_.
    if (!collecting_)
        return;
    collecting_ = false;
    for (size_t i = 0; i < count_; ++i)
        sqlite3_exec(db_, ("DROP TRIGGER IF EXISTS temp." + Name(i, "trg")).c_str(), nullptr, nullptr, nullptr);
}

bool CascadeCapture::HasRows(size_t index) const
{
    return SqliteStatement::QueryInt(db_, "SELECT EXISTS (SELECT 1 FROM temp." + Name(index, "ins") +
                                              ") OR EXISTS (SELECT 1 FROM temp." + Name(index, "del") + ")") != 0;
}

void CascadeCapture::Bring(size_t index)
{
    // After the rename the copies no longer exist under their capture names; they are now the
    // tables the triggers at this level read.
    cascade_triggers_detail::RenameTemporaries(db_, {{Name(index, "ins"), TriggerRowsTable("inserted", level_)},
                                                     {Name(index, "del"), TriggerRowsTable("deleted", level_)}});
}

} // namespace tw::server
