/*
 * Builds the contents of the live system tables (sysprocesses, syslockinfo) and of a per-schema
 * check-constraint table as SQLite temp tables on the session's own connection, and produces SQL
 * subqueries for the fn_virtualfilestats and fn_listextendedproperty table functions. Refresh
 * collects one ProcessRow per session from the server. A session waiting on tempdb's shared store
 * gets its blocker only after every session has been seen, through TempdbBlocker. CheckConstraints
 * merges the catalogue's checks with checks parsed from temporary tables' CREATE texts when the
 * schema is tempdb, then empties and refills its table. TableFunction declares its column types on
 * the executor and returns a parenthesized SELECT with the argument expressions spliced in as
 * text.
 */
#include "platform/server/SystemViews.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/server/Catalog.h"
#include "platform/server/ConstraintStates.h"
#include "platform/server/Lexer.h"
#include "platform/server/SqlFunctions.h"
#include "platform/server/Executor.h"
#include "platform/server/ServerState.h"
#include "platform/server/SessionState.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"
#include "platform/server/TypeSpec.h"

namespace tw::server {

namespace sysviews_detail {

// A temporary table's checks are numbered below its own number, a step apart.
constexpr int64_t kTemporaryCheckStep = 100000000;

std::string Lowered(std::string text)
{
    // Each byte goes through unsigned char because std::tolower is undefined for negative char
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The column order here is what Refresh's positional INSERT relies on. IF NOT EXISTS lets every
// refresh reuse the table and just empty it.
const char* const kProcessesTable =
    "CREATE TEMP TABLE IF NOT EXISTS tw_sysprocesses (spid smallint, kpid smallint, blocked smallint, "
    "waittype binary(2), waittime int, lastwaittype nchar(32), waitresource nchar(256), dbid smallint, uid smallint, "
    "cpu int, physical_io bigint, memusage int, login_time datetime, last_batch datetime, ecid smallint, "
    "open_tran smallint, status nchar(30), sid binary(86), hostname nchar(128), program_name nchar(128), "
    "hostprocess nchar(8), cmd nchar(16), nt_domain nchar(128), nt_username nchar(128), net_address nchar(12), "
    "net_library nchar(12), loginame nchar(128), context_info binary(128), stmt_start int, stmt_end int)";

// As with the processes table, Refresh's INSERTs fill these columns by position, so any added
// column needs matching placeholders there.
const char* const kLocksTable =
    "CREATE TEMP TABLE IF NOT EXISTS tw_syslockinfo (rsc_text nchar(32), rsc_bin binary(16), rsc_valblk binary(16), "
    "rsc_dbid smallint, rsc_indid smallint, rsc_objid int, rsc_type tinyint, rsc_flag tinyint, req_mode tinyint, "
    "req_status tinyint, req_refcnt smallint, req_cryrefcnt smallint, req_lifetime int, req_spid int, req_ecid int, "
    "req_ownertype smallint, req_transactionID bigint, req_transactionUOW uniqueidentifier)";

// The defaults describe a session that is not waiting. Processes sets blocked to -1 to mark a
// tempdb wait whose blocker is worked out after all sessions are gathered.
struct ProcessRow {
    int spid;
    int dbid;
    int openTran;
    int blocked = 0;
    int64_t waitMs = 0;
    std::string waitType = "0x0000";
    std::string lastWaitType = "MISCELLANEOUS";
    std::string waitResource;
    std::string status, host, program, command, login, loginTime, lastBatch;
};

// syslockinfo's req_mode numbers.
int ModeNumber(LockMode mode)
{
    // Any mode not listed falls through to 0, which then also shows as waittype 0x0000.
    switch (mode) {
    case LockMode::Shared: return 3;
    case LockMode::Exclusive: return 5;
    case LockMode::IntentShared: return 6;
    case LockMode::IntentExclusive: return 8;
    }
    return 0;
}

// sysprocesses' waittype: the lock wait of each mode has the mode's number.
std::string WaitTypeOf(LockMode mode)
{
    // For example, Exclusive gives "0x0005". Eight bytes hold "0x", four hex digits and the
    // terminator; Refresh parses the digits back into a byte.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", ModeNumber(mode));
    return text;
}

std::string LastWaitTypeOf(LockMode mode)
{
    switch (mode) {
    case LockMode::Shared: return "LCK_M_S";
    case LockMode::Exclusive: return "LCK_M_X";
    case LockMode::IntentShared: return "LCK_M_IS";
    case LockMode::IntentExclusive: return "LCK_M_IX";
    }
    return "MISCELLANEOUS";
}

// syslockinfo's rsc_type: 2 database, 5 table, 7 key, 9 row id.
int ResourceType(const LockResource& r)
{
    // A zero objectId means a database lock, and a zero rowId a table lock. Otherwise keyed picks
    // a key lock over a row-id lock.
    if (!r.objectId)
        return 2;
    if (!r.rowId)
        return 5;
    return r.keyed ? 7 : 9;
}

std::string ResourceText(const LockResource& r)
{
    // With dbid 5, object 123 and rowId 42, a keyed lock reads "KEY: 5:123:1 (42)" and an unkeyed
    // one "RID: 5:123:42".
    const std::string db = std::to_string(r.dbid);
    const std::string object = std::to_string(r.objectId);
    switch (ResourceType(r)) {
    case 2: return "DB: " + db + " [write]";
    case 5: return "TAB: " + db + ":" + object + " []";
    case 7: return "KEY: " + db + ":" + object + ":1 (" + std::to_string(r.rowId) + ")";
    default: return "RID: " + db + ":" + object + ":" + std::to_string(r.rowId);
    }
}

// The session whose hold on tempdb's shared store a waiter for one of its
// tables waits for, or 0 when that cannot be told. The store has one writer at
// a time: another session writing holds every write lock there is, so it
// blocks a reader and a would-be writer alike. With no other writer the
// waiter writes, and waits for a reader; of several, the engine does not say
// which holds the table, and none is named.
int TempdbBlocker(int waiter, const std::vector<int>& writers, const std::vector<int>& readers)
{
    // Any writer other than the waiter is the answer. For waiter 7: writers {9} gives 9; writers
    // {7} and readers {8} gives 8; readers {8, 10} gives 0, because two candidates cannot be told
    // apart.
    for (const int spid : writers)
        if (spid != waiter)
            return spid;
    int blocker = 0;
    for (const int spid : readers) {
        if (spid == waiter)
            continue;
        if (blocker != 0)
            return 0;
        blocker = spid;
    }
    return blocker;
}

std::vector<ProcessRow> Processes(SessionState& self)
{
    std::vector<ProcessRow> rows;
    // Who holds tempdb's shared store: its one writer, and its readers.
    std::vector<int> tempdbWriters;
    std::vector<int> tempdbReaders;
    // The database list is fetched once, outside the per-session callback. A session whose
    // database matches no name keeps dbid 0.
    const std::vector<DatabaseInfo> databases = self.server->Databases();
    self.server->ForEachSession([&](SessionState& s) {
        ProcessRow r;
        r.dbid = 0;
        // The calling session's fields are read directly. Other sessions' fields go through Info.
        const std::string database = &s == &self ? s.database : s.Info(&SessionState::databaseShown);
        for (const DatabaseInfo& d : databases)
            if (d.name == database)
                r.dbid = d.dbid;
        r.spid = s.spid;
        r.openTran = s.tranCount;
        // The caller is always shown runnable and running SELECT, since it is the one reading the
        // view.
        r.status = &s == &self ? "runnable" : s.Info(&SessionState::status);
        r.command = &s == &self ? "SELECT" : s.Info(&SessionState::command);
        r.host = s.host;
        r.program = s.program;
        r.login = s.login;
        r.loginTime = s.loginTime;
        r.lastBatch = s.Info(&SessionState::lastBatchTime);
        LockWait wait;
        // A wait in the lock manager takes precedence. Otherwise a nonzero tableWaitSince means a
        // wait on tempdb's store, shown as an exclusive lock wait whose blocker is not yet known.
        if (self.server->locks.Waiting(s.spid, &wait)) {
            r.blocked = wait.blocker;
            r.waitMs = wait.waitedMs;
            r.waitType = WaitTypeOf(wait.mode);
            r.lastWaitType = LastWaitTypeOf(wait.mode);
            r.waitResource = ResourceText(wait.resource);
            r.status = "sleeping";
        } else if (const int64_t since = s.tableWaitSince.load(); since != 0) {
            r.blocked = -1;
            // The elapsed time is the current steady_clock count in milliseconds minus since, so
            // since must be recorded on that clock in the same unit.
            r.waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch()).count() - since;
            r.waitType = WaitTypeOf(LockMode::Exclusive);
            r.lastWaitType = LastWaitTypeOf(LockMode::Exclusive);
            r.status = "sleeping";
        }
        // tempdbTransaction holds a sqlite3_txn_state value: WRITE makes the session tempdb's
        // writer and READ a reader.
        const int tempdb = s.tempdbTransaction.load();
        if (tempdb == SQLITE_TXN_WRITE)
            tempdbWriters.push_back(s.spid);
        else if (tempdb == SQLITE_TXN_READ)
            tempdbReaders.push_back(s.spid);
        rows.push_back(r);
    });
    // Resolving happens after the callback because TempdbBlocker needs the full writer and reader
    // lists, complete only once every session has been visited.
    for (ProcessRow& r : rows)
        if (r.blocked == -1)
            r.blocked = TempdbBlocker(r.spid, tempdbWriters, tempdbReaders);
    return rows;
}

// The column order matches the positional INSERT in CheckConstraints, and the text columns use the
// TWCI collation.
const char* const kCheckColumns =
    "(name nvarchar(128) COLLATE TWCI, object_id int, principal_id int, schema_id int, parent_object_id int, "
    "type char(2) COLLATE TWCI, type_desc nvarchar(60) COLLATE TWCI, create_date datetime, modify_date datetime, "
    "is_ms_shipped bit, is_published bit, is_schema_published bit, is_disabled bit, is_not_for_replication bit, "
    "is_not_trusted bit, parent_column_id int, definition nvarchar(4000) COLLATE TWCI, "
    "uses_database_collation bit, is_system_named bit)";

// schemaId defaults to 1, which temporary tables' checks keep, since nothing in TemporaryChecks
// sets it.
struct CheckRow {
    std::string name;
    int64_t id = 0;
    int64_t schemaId = 1;
    int64_t parent = 0;
    std::string created;
    bool disabled = false;
    bool notForReplication = false;
    bool notTrusted = false;
    int64_t column = 0;
    std::string definition;
};

// A name the server made for a check ("CK__table__column__1A2B3C4D"), not one the user gave.
bool IsGeneratedCheckName(const std::string& name)
{
    // At least 14 characters are needed: "CK__", then "__" ten characters from the end, then eight
    // hex digits. "CK__t__c__1A2B3C4D" passes; "CK_t" or a name ending in non-hex letters does
    // not.
    if (name.size() < 14 || name.compare(0, 4, "CK__") != 0 || name.compare(name.size() - 10, 2, "__") != 0)
        return false;
    return std::all_of(name.end() - 8, name.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The checks of the session's temporary tables, read from their SQLite texts;
// what the text does not keep comes from the session (temporaryChecks).
std::vector<CheckRow> TemporaryChecks(SessionState& s)
{
    std::vector<CheckRow> rows;
    // Tables come in rowid order, so each check's ordinal, and hence its id, stays the same
    // between calls while the texts are unchanged.
    SqliteStatement tables(s.db, "SELECT name, sql FROM temp.sqlite_master WHERE type = 'table' AND "
                                 "substr(name, 1, 1) = '#' AND name NOT LIKE '#tw[_]%' ORDER BY rowid");
    while (tables.Step()) {
        const std::string table = tables.Text(0);
        const std::string sql = tables.Text(1);
        std::vector<std::string> columns;
        // Column names are gathered in table order, so CheckedColumnId's 1-based index lines up
        // with the column's position.
        SqliteStatement info(s.db, "SELECT name FROM pragma_table_info(?, 'temp')");
        info.Bind(1, table);
        while (info.Step())
            columns.push_back(info.Text(0));
        const int64_t parent = SqlFunctions::TemporaryTableId(s, table);
        const auto kept = s.temporaryChecks.find(Lowered(table));
        const auto created = s.options.temporaryCreated.find(Lowered(table));
        // The loop looks for the token pattern CONSTRAINT name CHECK ( and skips constraint names
        // starting with tw_.
        const std::vector<Token> tokens = Lexer(sql, true).Tokenize();
        int ordinal = 0;
        for (size_t k = 0; k + 3 < tokens.size(); ++k) {
            if (!tokens[k].Is("CONSTRAINT") || !tokens[k + 2].Is("CHECK") || !tokens[k + 3].IsOp("(") ||
                Lowered(tokens[k + 1].text).rfind("tw_", 0) == 0)
                continue;
            // Finds the parenthesis that closes the check, starting at depth 1 after the one at
            // k+3. If the text ends first, close lands on the End token or past the tokens.
            size_t close = k + 4;
            for (int depth = 1; close < tokens.size() && tokens[close].kind != TokenKind::End; ++close) {
                depth += tokens[close].IsOp("(") ? 1 : tokens[close].IsOp(")") ? -1 : 0;
                if (depth == 0)
                    break;
            }
            CheckRow row;
            row.name = tokens[k + 1].text;
            // Numbered after its table, below the numbers of the session's tables.
            row.id = parent - kTemporaryCheckStep * ++ordinal;
            row.parent = parent;
            row.created = created == s.options.temporaryCreated.end() ? std::string() : created->second;
            // A check switched off is kept in the text made to hold whatever the row.
            row.disabled = k + 4 < tokens.size() && tokens[k + 4].kind == TokenKind::String &&
                           tokens[k + 4].text == "tw_nocheck";
            const std::map<std::string, SessionState::TemporaryCheck>* checks =
                kept == s.temporaryChecks.end() ? nullptr : &kept->second;
            // When the session keeps nothing for the table, a default iterator stands in; it is
            // never compared, because known tests checks first.
            const auto check = checks ? checks->find(Lowered(row.name)) : std::map<std::string, SessionState::TemporaryCheck>::const_iterator{};
            const bool known = checks && check != checks->end();
            // A disabled check is always reported as not trusted, whatever the session recorded.
            row.notTrusted = row.disabled || (known && !check->second.trusted);
            const size_t from = tokens[k + 3].offset;
            // The definition runs from the opening parenthesis through the closing one, or to the
            // end of the text when none was found. A definition the session kept takes precedence
            // over this slice.
            const size_t to = close < tokens.size() ? tokens[close].offset + 1 : sql.size();
            row.definition = known ? check->second.definition : sql.substr(from, to - from);
            row.column = SystemViews::CheckedColumnId(row.definition, columns);
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace sysviews_detail

// There is one temp table per schema, named with the schema. It is emptied and refilled on each
// call, and its qualified name is returned for the caller's query to read.
std::string SystemViews::CheckConstraints(SessionState& session, const std::string& schema)
{
    using sysviews_detail::CheckRow;
    const std::string table = "temp." + Translator::Quote("tw_check_constraints " + schema);
    SqliteStatement::Exec(session.db, "CREATE TEMP TABLE IF NOT EXISTS " + Translator::Quote("tw_check_constraints " +
                                                                                               schema) +
                                          " " + sysviews_detail::kCheckColumns);
    SqliteStatement::Exec(session.db, "DELETE FROM " + table);
    std::vector<CheckRow> rows;
    const Catalog catalog(session.db, schema);
    const ConstraintStates states(session.db, catalog);
    // Checks are objects whose xtype is 'C ' (padded to two characters). The join to the parent
    // object supplies the parent's uid, used as schema_id.
    SqliteStatement list(session.db, "SELECT k.id, k.name, k.parent_obj, o.uid, k.crdate FROM " +
                                         catalog.Table("tw_objects") + " AS k JOIN " + catalog.Table("tw_objects") +
                                         " AS o ON o.id = k.parent_obj WHERE k.xtype = 'C ' ORDER BY k.id");
    while (list.Step()) {
        CheckRow row;
        row.id = list.Int(0);
        row.name = list.Text(1);
        row.parent = list.Int(2);
        row.schemaId = list.Int(3);
        row.created = list.Text(4);
        row.disabled = states.IsDisabled(row.id);
        row.notTrusted = states.IsNotTrusted(row.id);
        row.notForReplication = states.IsNotForReplication(row.id);
        row.definition = catalog.Text(row.id);
        std::vector<std::string> columns;
        for (const CatalogColumn& c : catalog.Columns(row.parent))
            columns.push_back(c.name);
        row.column = SystemViews::CheckedColumnId(row.definition, columns);
        rows.push_back(row);
    }
    list.Reset();
    // The schema name is compared case-insensitively, so "TempDB" also adds the session's
    // temporary-table checks.
    if (sysviews_detail::Lowered(schema) == "tempdb")
        for (CheckRow& row : sysviews_detail::TemporaryChecks(session))
            rows.push_back(std::move(row));
    // Twelve placeholders are bound in order. principal_id is NULL, the published and shipped
    // flags are 0 and uses_database_collation is 1 for every row.
    SqliteStatement insert(session.db, "INSERT INTO " + table + " VALUES (?, ?, NULL, ?, ?, 'C ', 'CHECK_CONSTRAINT', "
                                                                "?, ?, 0, 0, 0, ?, ?, ?, ?, ?, 1, ?)");
    for (const CheckRow& row : rows) {
        insert.Bind(1, row.name).Bind(2, row.id).Bind(3, row.schemaId).Bind(4, row.parent);
        // create_date and modify_date both take the creation time. An unknown time, as for a
        // temporary table without a recorded one, becomes NULL.
        insert.BindValue(5, row.created.empty() ? Value::Null() : Value::DateTime(row.created));
        insert.BindValue(6, row.created.empty() ? Value::Null() : Value::DateTime(row.created));
        insert.Bind(7, int64_t{row.disabled}).Bind(8, int64_t{row.notForReplication}).Bind(9, int64_t{row.notTrusted});
        insert.Bind(10, row.column).Bind(11, row.definition);
        insert.Bind(12, int64_t{sysviews_detail::IsGeneratedCheckName(row.name)}).Step();
        // Resetting lets the one prepared statement insert every row.
        insert.Reset();
    }
    return table;
}

// Gives the 1-based position of the single column the definition names, case-insensitively, or 0
// when it names none or several. With columns {a, b}, "(a > 0)" gives 1 and "(a > b)" gives 0. A
// column named twice counts once because of the break.
int64_t SystemViews::CheckedColumnId(const std::string& definition, const std::vector<std::string>& columns)
{
    int64_t found = 0;
    const std::vector<Token> tokens = Lexer(definition, true).Tokenize();
    for (size_t i = 0; i < columns.size(); ++i)
        for (const Token& token : tokens)
            if (token.IsName() && SqlFunctions::CompareNoCase(token.text, columns[i]) == 0) {
                if (found)
                    return 0;
                found = static_cast<int64_t>(i + 1);
                break;
            }
    return found;
}

bool SystemViews::IsLive(const std::string& lowerName)
{
    // These two are the names Refresh knows how to rebuild.
    return lowerName == "sysprocesses" || lowerName == "syslockinfo";
}

bool SystemViews::IsMasterOnly(const std::string& lowerName)
{
    return lowerName == "sysdatabases" || lowerName == "syslogins";
}

void SystemViews::Refresh(SessionState& session, const std::string& lowerName)
{
    // The process rows are gathered for both views: syslockinfo needs each session's database and
    // spid as well.
    const auto rows = sysviews_detail::Processes(session);
    // Any name other than sysprocesses rebuilds syslockinfo.
    if (lowerName == "sysprocesses") {
        SqliteStatement::Exec(session.db, sysviews_detail::kProcessesTable);
        SqliteStatement::Exec(session.db, "DELETE FROM temp.tw_sysprocesses");
        for (const auto& r : rows) {
            SqliteStatement ins(session.db,
                                "INSERT INTO temp.tw_sysprocesses VALUES (?, 0, ?, ?, ?, ?, ?, ?, "
                                "1, 0, 0, 2, ?, ?, 0, ?, ?, X'01', ?, ?, '0', ?, '', '', '000000000000', 'LPC', ?, "
                                "X'00', 0, 0)");
            // The mode number is recovered from the "0x" text, so "0x0008" becomes the binary(2)
            // value 00 08.
            const char code = static_cast<char>(std::strtol(r.waitType.c_str() + 2, nullptr, 16));
            ins.Bind(1, r.spid).Bind(2, r.blocked).BindValue(3, Value::Binary(std::string{'\0', code})).Bind(4, r.waitMs);
            ins.Bind(5, r.lastWaitType).Bind(6, r.waitResource).Bind(7, r.dbid).Bind(8, r.loginTime);
            ins.Bind(9, r.lastBatch).Bind(10, r.openTran).Bind(11, r.status).Bind(12, r.host).Bind(13, r.program);
            ins.Bind(14, r.command).Bind(15, r.login).Step();
        }
        return;
    }
    SqliteStatement::Exec(session.db, sysviews_detail::kLocksTable);
    SqliteStatement::Exec(session.db, "DELETE FROM temp.tw_syslockinfo");
    // Every session holds a shared lock on the database it uses, as on SQL Server.
    for (const auto& r : rows) {
        // One row per session for its database lock: rsc_type 2 and req_mode 3, the shared mode
        // number, granted.
        SqliteStatement ins(session.db, "INSERT INTO temp.tw_syslockinfo VALUES ('', X'00', X'00', ?, 0, 0, 2, 0, 3, 1, "
                                        "1, 0, 0, ?, 0, 4, 0, NULL)");
        ins.Bind(1, r.dbid).Bind(2, r.spid).Step();
    }
    // Database, table and row locks; status 1 granted, 3 waiting; owner 1 the transaction.
    for (const LockInfo& l : session.server->locks.Locks()) {
        SqliteStatement ins(session.db, "INSERT INTO temp.tw_syslockinfo VALUES (?, X'00', X'00', ?, ?, ?, ?, 0, ?, ?, "
                                        "1, 0, 0, ?, 0, 1, 0, NULL)");
        const int type = sysviews_detail::ResourceType(l.resource);
        // Only key and row-id locks carry text, their row id. rsc_indid is 1 only for key locks.
        const std::string text = type == 7 || type == 9 ? std::to_string(l.resource.rowId) : std::string();
        ins.Bind(1, text).Bind(2, l.resource.dbid).Bind(3, type == 7 ? 1 : 0).Bind(4, l.resource.objectId);
        ins.Bind(5, type).Bind(6, sysviews_detail::ModeNumber(l.mode)).Bind(7, l.granted ? 1 : 3);
        ins.Bind(8, l.spid).Step();
    }
}

// Returns SQL text for a subquery, with each argument spliced in as an expression. Column types
// are declared on the executor before the text is used.
std::string SystemViews::TableFunction(Executor& executor, const std::string& name, const std::vector<std::string>& args)
{
    SessionState& s = executor.Session();
    if (name == "fn_virtualfilestats") {
        // A wrong argument count raises error 216, severity 16.
        if (args.size() != 2)
            throw SqlError(216, 16, "Parameters supplied for object 'fn_virtualfilestats' does not match the expected "
                                    "number of parameters.");
        for (const char* column : {"NumberReads", "NumberWrites", "BytesRead", "BytesWritten", "IoStallMS"})
            executor.DeclareColumnType(column, TypeSpec{"bigint"});
        executor.DeclareColumnType("DbId", TypeSpec{"smallint"});
        executor.DeclareColumnType("FileId", TypeSpec{"smallint"});
        executor.DeclareColumnType("TimeStamp", TypeSpec{"int"});
        // Reads and writes of the database file as SQLite counts them for this connection.
        int current = 0, high = 0;
        // Cache misses stand for reads and cache writes for writes, each taken as one 4096-byte
        // page. The high-water value is ignored, and the reset flag 0 leaves the counters running.
        sqlite3_db_status(s.db, SQLITE_DBSTATUS_CACHE_MISS, &current, &high, 0);
        int writes = 0;
        sqlite3_db_status(s.db, SQLITE_DBSTATUS_CACHE_WRITE, &writes, &high, 0);
        const std::string reads = std::to_string(current), written = std::to_string(writes);
        // Produces one row only when the dbid exists in master's database list and the file id is
        // 1 or 2; otherwise the result is empty.
        return "(SELECT CAST(" + args[0] + " AS smallint) AS DbId, CAST(" + args[1] + " AS smallint) AS FileId, "
               "0 AS TimeStamp, " + reads + " AS NumberReads, " + written + " AS NumberWrites, " + reads +
               " * 4096 AS BytesRead, " + written + " * 4096 AS BytesWritten, 0 AS IoStallMS "
               "WHERE EXISTS (SELECT 1 FROM master.tw_databases WHERE dbid = " + args[0] + ") AND " + args[1] +
               " IN (1, 2))";
    }
    if (name == "fn_listextendedproperty") {
        if (args.size() != 7)
            throw SqlError(216, 16, "Parameters supplied for object 'fn_listextendedproperty' does not match the "
                                    "expected number of parameters.");
        const std::string table = Translator::Quote(s.database) + ".tw_extprops";
        executor.DeclareColumnType("objtype", TypeSpec{"sysname"});
        executor.DeclareColumnType("objname", TypeSpec{"sysname"});
        // The properties at the lowest level named; a NULL name there lists every object of that type.
        const std::string depth = "CASE WHEN " + args[5] + " IS NOT NULL THEN 2 WHEN " + args[3] +
                                  " IS NOT NULL THEN 1 WHEN " + args[1] + " IS NOT NULL THEN 0 ELSE -1 END";
        std::string where = "(" + args[0] + " IS NULL OR name = " + args[0] + ")";
        where += " AND (CASE WHEN level2type IS NOT NULL THEN 2 WHEN level1type IS NOT NULL THEN 1 WHEN level0type "
                 "IS NOT NULL THEN 0 ELSE -1 END) = " + depth;
        where += " AND (" + args[1] + " IS NULL OR level0type = " + args[1] + ")";
        where += " AND (" + args[2] + " IS NULL OR level0name = " + args[2] + " OR " + depth + " > 0 AND " + args[2] + " IS NULL)";
        where += " AND (" + args[3] + " IS NULL OR level1type = " + args[3] + ")";
        where += " AND (" + args[4] + " IS NULL OR level1name = " + args[4] + ")";
        where += " AND (" + args[5] + " IS NULL OR level2type = " + args[5] + ")";
        where += " AND (" + args[6] + " IS NULL OR level2name = " + args[6] + ")";
        // objtype is the upper-cased type of a property's deepest level, and objname that level's
        // name.
        return "(SELECT upper(CASE WHEN level2type IS NOT NULL THEN level2type WHEN level1type IS NOT NULL THEN "
               "level1type ELSE level0type END) AS objtype, CASE WHEN level2type IS NOT NULL THEN level2name WHEN "
               "level1type IS NOT NULL THEN level1name ELSE level0name END AS objname, name, value FROM " + table +
               " WHERE " + where + ")";
    }
    // Any other name raises error 208 with batch scope.
    throw SqlError(208, 16, "Invalid object name '" + name + "'.", SqlError::Scope::Batch);
}

} // namespace tw::server
