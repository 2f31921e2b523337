/*
 * Carries out the T-SQL system procedures and a handful of DBCC commands over the server's
 * SQLite-backed catalogue. Run dispatches a procedure name to one member. Each member reads its
 * arguments by name or position through Arg and Text, resolves names through Catalog and
 * ObjectName, and answers through the Executor `x_`: result sets via SendResult or StreamQuery,
 * messages via Inform, or a thrown SqlError. Has and Writes let a caller learn, before calling
 * Run, whether a name is handled here and whether a call changes state. A session's temporary
 * tables exist only in SQLite's temp schema, so sp_help and sp_rename read and rewrite their
 * SQLite text directly, and multi-row renames run inside a savepoint.
 */
#include "platform/server/SystemProcedures.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>

#include "platform/server/Catalog.h"
#include "platform/server/DatabaseOptions.h"
#include "platform/server/Executor.h"
#include "platform/server/NullKeys.h"
#include "platform/server/ObjectName.h"
#include "platform/server/RenameObject.h"
#include "platform/server/ServerState.h"
#include "platform/server/SessionState.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqlFunctions.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/SystemViews.h"
#include "platform/server/TableRebuild.h"
#include "platform/server/Translator.h"
#include "platform/server/ViewBinding.h"

namespace tw::server {

namespace sysproc_detail {

// Lower-cases byte by byte for the case-insensitive name comparisons in this file. The cast to
// unsigned char keeps std::tolower's argument in its defined range for bytes above 127.
std::string Lowered(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Builds one result-set column description. For int and smallint the fixed storage (4, 2) and
// precision (10, 5) override what the caller passed, so Column("Length", "int", 4) and
// Column("Length", "int", 99) describe the same column. Every other type keeps the size it was
// given.
ColumnInfo Column(const std::string& name, const std::string& type, int size, bool nullable)
{
    ColumnInfo c;
    c.name = name;
    c.typeName = type;
    c.size = size;
    c.nullable = nullable;
    if (type == "int") { c.size = 4; c.precision = 10; }
    if (type == "smallint") { c.size = 2; c.precision = 5; }
    return c;
}

// An empty string becomes SQL NULL, so this helper cannot send an empty string.
Value TextOrNull(const std::string& s) { return s.empty() ? Value::Null() : Value::String(s); }

// Maps a type's base name to the numeric code reported in sp_sproc_columns' DATA_TYPE. The search
// is linear and uses an exact, case-sensitive match on TypeSpec::name. Any name not in the table,
// such as 'table' or a user type's own name, gives 0.
int OdbcType(const TypeSpec& t)
{
    static const std::pair<const char*, int> codes[] = {
        {"int", 4}, {"smallint", 5}, {"tinyint", -6}, {"bigint", -5}, {"bit", -7}, {"varchar", 12}, {"char", 1},
        {"nvarchar", -9}, {"nchar", -8}, {"sysname", -9}, {"text", -1}, {"ntext", -10}, {"datetime", 11},
        {"smalldatetime", 11}, {"decimal", 3}, {"numeric", 2}, {"money", 3}, {"smallmoney", 3}, {"float", 6},
        {"real", 7}, {"binary", -2}, {"varbinary", -3}, {"image", -4}, {"uniqueidentifier", -11},
        {"timestamp", -2}, {"sql_variant", -150}};
    for (const auto& [name, code] : codes)
        if (t.name == name)
            return code;
    return 0;
}

// Turns a two-character xtype into sp_help's Object_type wording. The code must carry the
// catalogue's trailing space, so 'U ' matches and 'U' falls through to 'unknown'. The CASE
// expression in Help's object list repeats this mapping in SQL, and the two must change together.
const char* TypeDescription(const std::string& xtype)
{
    if (xtype == "U ") return "user table";
    if (xtype == "S ") return "system table";
    if (xtype == "V ") return "view";
    if (xtype == "P ") return "stored procedure";
    if (xtype == "FN") return "scalar function";
    if (xtype == "IF") return "inline function";
    if (xtype == "TR") return "trigger";
    if (xtype == "D ") return "default";
    if (xtype == "R ") return "rule";
    if (xtype == "X ") return "extended stored proc";
    if (xtype == "PK") return "primary key cns";
    if (xtype == "F ") return "foreign key cns";
    if (xtype == "C ") return "check cns";
    return "unknown";
}

} // namespace sysproc_detail

// `database_` is the database the procedure runs in. Help and Rename fall back to the session's
// current database when it is empty.
SystemProcedures::SystemProcedures(Executor& executor, std::string database)
    : x_(executor), database_(std::move(database))
{
}

// Exact, case-sensitive membership test. Every name listed here needs a branch in Run; a listed
// name without one reaches Run's final NoProcedure error.
bool SystemProcedures::Has(const std::string& n)
{
    static const std::set<std::string> names = {
        "sp_help", "sp_helptext", "sp_helpdb", "sp_who", "sp_who2", "sp_rename", "sp_recompile", "sp_refreshview",
        "sp_tableoption", "sp_sproc_columns", "sp_helpextendedproc", "sp_addextendedproperty",
        "sp_updateextendedproperty", "sp_dropextendedproperty", "sp_msobjsearch", "xp_cmdshell", "sp_databases",
        "sp_tables", "sp_executesql", "sp_addextendedproc", "sp_dropextendedproc", "sp_addtype", "sp_droptype",
        "sp_ms_marksystemobject", "sp_dboption", "sp_helpindex", "sp_spaceused", "sp_lock", "sp_helpconstraint",
        "sp_columns", "sp_depends", "sp_configure", "sp_helpfile", "sp_helptrigger", "sp_stored_procedures", "sp_helpuser", "sp_pkeys", "sp_fkeys", "sp_msforeachtable",
        "sp_msforeachdb", "sp_changeobjectowner", "sp_bindefault", "sp_unbindefault",
        "sp_bindrule", "sp_unbindrule"};
    return names.count(n) > 0;
}

// Decides whether a call changes state. The names in `always` write on every call. sp_configure
// and sp_dboption write only when their value argument is present and not NULL. Every other
// procedure never writes.
bool SystemProcedures::Writes(const std::string& n, const Args& args)
{
    static const std::set<std::string> always = {
        "sp_rename", "sp_changeobjectowner", "sp_bindefault", "sp_unbindefault", "sp_bindrule", "sp_unbindrule",
        "sp_refreshview", "sp_tableoption", "sp_addextendedproc", "sp_dropextendedproc", "sp_addextendedproperty",
        "sp_updateextendedproperty", "sp_dropextendedproperty", "sp_addtype", "sp_droptype",
        "sp_ms_marksystemobject"};
    if (always.count(n) > 0)
        return true;
    // These list what is set when given no value, and set it when given one.
    const auto given = [&args](size_t position, const std::string& name) {
        // The first argument carrying this exact name decides. For example, with sp_configure 'x',
        // @configvalue = NULL the call only reads, even though two arguments were passed.
        for (const auto& [named, v] : args)
            if (!named.empty() && named == name)
                return !v.IsNull();
        // Otherwise the position decides, but only if that slot is unnamed and non-NULL. For
        // example, args [('', 'show advanced'), ('', 1)] give true for position 1. A call with a
        // single argument gives false.
        return position < args.size() && args[position].first.empty() && !args[position].second.IsNull();
    };
    if (n == "sp_configure")
        return given(1, "@configvalue");
    if (n == "sp_dboption")
        return given(2, "@optvalue");
    return false;
}

// Looks an argument up by name first, then by position, and gives NULL when neither finds it. For
// example, with args [('', 'T'), ('@newname', 'U')], Arg(args, 1, "@newname") finds 'U' by name
// and Arg(args, 0, "@objname") finds 'T' by position. A named argument sitting in the slot being
// asked for is never taken positionally.
Value SystemProcedures::Arg(const Args& args, size_t position, const std::string& name) const
{
    for (const auto& [n, v] : args)
        if (!n.empty() && n == name)
            return v;
    if (position < args.size() && args[position].first.empty())
        return args[position].second;
    return Value::Null();
}

// A NULL or absent argument reads as an empty string, so callers test empty() to mean 'not given'.
// An explicit '' cannot be told apart from no argument.
std::string SystemProcedures::Text(const Args& args, size_t position, const std::string& name) const
{
    const Value v = Arg(args, position, name);
    return v.IsNull() ? std::string() : v.ToText();
}

// Returns the procedure's return status; failures come back as thrown SqlError. sp_who and sp_who2
// share one member. Each bind/unbind pair shares one member and passes a flag to pick the
// direction.
int SystemProcedures::Run(const std::string& n, const Args& args, const std::vector<ExecArgument>&)
{
    if (n == "sp_help") return Help(args);
    if (n == "sp_helptext") return HelpText(args);
    if (n == "sp_helpdb") return HelpDb(args);
    if (n == "sp_who" || n == "sp_who2") return Who(args);
    if (n == "sp_rename") return Rename(args);
    if (n == "sp_recompile") return Recompile(args);
    if (n == "sp_changeobjectowner") return ChangeObjectOwner(args);
    if (n == "sp_bindefault") return BindDefault(true, args);
    if (n == "sp_unbindefault") return BindDefault(false, args);
    if (n == "sp_bindrule") return BindRule(true, args);
    if (n == "sp_unbindrule") return BindRule(false, args);
    if (n == "sp_refreshview") return RefreshView(args);
    if (n == "sp_tableoption") return TableOption(args);
    if (n == "sp_sproc_columns") return SprocColumns(args);
    if (n == "sp_helpextendedproc") return HelpExtendedProc(args);
    if (n == "sp_addextendedproc") return AddExtendedProc(args);
    if (n == "sp_dropextendedproc") return DropExtendedProc(args);
    if (n == "sp_addextendedproperty") return ExtendedProperty("add", args);
    if (n == "sp_updateextendedproperty") return ExtendedProperty("update", args);
    if (n == "sp_dropextendedproperty") return ExtendedProperty("drop", args);
    if (n == "sp_msobjsearch") return ObjectSearch(args);
    if (n == "sp_databases") return Databases(args);
    if (n == "sp_tables") return Tables(args);
    if (n == "sp_executesql") return ExecuteSql(args);
    if (n == "sp_addtype") return AddType(args);
    if (n == "sp_droptype") return DropType(args);
    if (n == "sp_ms_marksystemobject") return MarkSystemObject(args);
    if (n == "sp_dboption") return DbOption(args);
    if (n == "sp_helpindex") return HelpIndex(args);
    if (n == "sp_spaceused") return SpaceUsed(args);
    if (n == "sp_lock") return Lock(args);
    if (n == "sp_helpconstraint") return HelpConstraint(args);
    if (n == "sp_columns") return Columns(args);
    if (n == "sp_depends") return Depends(args);
    if (n == "sp_configure") return Configure(args);
    if (n == "sp_helpfile") return HelpFile(args);
    if (n == "sp_helptrigger") return HelpTrigger(args);
    if (n == "sp_stored_procedures") return StoredProcedures(args);
    if (n == "sp_helpuser") return HelpUser(args);
    if (n == "sp_pkeys") return PrimaryKeys(args);
    if (n == "sp_fkeys") return ForeignKeys(args);
    if (n == "sp_msforeachtable") return ForEach(false, args);
    if (n == "sp_msforeachdb") return ForEach(true, args);
    if (n == "xp_cmdshell") {
        // Listed so that scripts and the object tree find it, but this server
        // runs no operating-system commands, and no setting changes that.
        throw SqlError(15281, 16, "The embedded server does not offer the procedure 'xp_cmdshell': it runs no "
                                  "operating-system commands.");
    }
    // Any name without a branch above is reported as an unknown procedure.
    throw SqlError::NoProcedure(n);
}

// Sends sp_help's column list, then the identity row, as two consecutive result sets. `catalog` is
// null for temporary tables; user-type names are then never looked up and each column shows its
// base type.
void SystemProcedures::SendColumnsAndIdentity(const std::vector<CatalogColumn>& columns, const Catalog* catalog,
                                              int64_t seed, int64_t increment, bool notForReplication)
{
    SessionState& s = x_.Session();
    std::vector<Row> rows;
    // Held in an optional so the tw_types lookup is prepared only when there is a catalogue. It is
    // prepared once and reused for every column through Bind, Step and Reset.
    std::optional<SqliteStatement> userType;
    if (catalog)
        userType.emplace(s.db, "SELECT name FROM " + catalog->Table("tw_types") + " WHERE xusertype = ?");
    for (const CatalogColumn& c : columns) {
        // Prec and Scale are filled only for exact, integer and approximate numeric types. Other
        // types get five blanks, the width of the char(5) columns declared below.
        const bool exact = c.type.IsExactNumeric() || c.type.IsInteger() || c.type.IsApproximate();
        // A user type's column shows the user type, as SQL Server's does.
        std::string typeName = c.type.name;
        // userType 0 means a built-in type. A user type with no tw_types row keeps its base name.
        // The Reset after each lookup lets the same statement be bound again for the next column.
        if (c.type.userType && userType) {
            userType->Bind(1, int64_t{c.type.userType});
            if (userType->Step())
                typeName = userType->Text(0);
            userType->Reset();
        }
        // TrimTrailingBlanks and FixedLenNullInSource read 'no' for character and binary types and
        // '(n/a)' otherwise. The collation cell is filled only for character types and is NULL for
        // all others.
        rows.push_back({Value::String(c.name), Value::String(typeName), Value::String("no"),
                        Value::Int(c.type.StorageLength()),
                        exact ? Value::String(std::to_string(c.type.Precision())) : Value::String("     "),
                        exact ? Value::String(std::to_string(c.type.Scale())) : Value::String("     "),
                        Value::String(c.nullable ? "yes" : "no"),
                        Value::String(c.type.IsCharacter() || c.type.IsBinary() ? "no" : "(n/a)"),
                        Value::String(c.type.IsCharacter() || c.type.IsBinary() ? "no" : "(n/a)"),
                        c.type.IsCharacter() ? Value::String("SQL_Latin1_General_CP1_CI_AS") : Value::Null()});
    }
    x_.SendResult({sysproc_detail::Column("Column_name", "nvarchar", 256), sysproc_detail::Column("Type", "nvarchar", 256),
                   sysproc_detail::Column("Computed", "varchar", 35), sysproc_detail::Column("Length", "int", 4),
                   sysproc_detail::Column("Prec", "char", 5), sysproc_detail::Column("Scale", "char", 5),
                   sysproc_detail::Column("Nullable", "varchar", 35),
                   sysproc_detail::Column("TrimTrailingBlanks", "varchar", 35),
                   sysproc_detail::Column("FixedLenNullInSource", "varchar", 35),
                   sysproc_detail::Column("Collation", "nvarchar", 256)},
                  rows);
    // If several columns are marked identity, the last one wins. With none, the identity row
    // carries the 'No identity column defined.' text and NULL in the other three cells.
    std::string identity;
    for (const CatalogColumn& c : columns)
        if (c.identity)
            identity = c.name;
    // Seed and increment go out as decimal text built from the integers, so a seed of 1 becomes
    // Decimal("1").
    x_.SendResult({sysproc_detail::Column("Identity", "nvarchar", 256), sysproc_detail::Column("Seed", "numeric", 17),
                   sysproc_detail::Column("Increment", "numeric", 17),
                   sysproc_detail::Column("Not For Replication", "int", 4)},
                  {{Value::String(identity.empty() ? "No identity column defined." : identity),
                    identity.empty() ? Value::Null() : Value::Decimal(std::to_string(seed)),
                    identity.empty() ? Value::Null() : Value::Decimal(std::to_string(increment)),
                    identity.empty() ? Value::Null() : Value::Int(notForReplication ? 1 : 0)}});
}

// sp_help for a session temporary table, built from the temp schema's SQLite metadata rather than
// the catalogue. It sends, in order: the object row, the columns and identity, the indexes, the
// constraints, and the other temporary tables that refer to it (or a message in place of the last
// two when there are none).
int SystemProcedures::HelpTemporaryTable(const std::string& table)
{
    SessionState& s = x_.Session();
    // The types the server declared for the columns, in lower case; the
    // identity column is SQLite's INTEGER key.
    std::vector<CatalogColumn> columns;
    SqliteStatement info(s.db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?, 'temp')");
    info.Bind(1, table);
    while (info.Step()) {
        CatalogColumn c;
        c.name = info.Text(0);
        const std::string declared = info.Text(1);
        // Only a column declared exactly INTEGER that also belongs to the primary key counts as
        // the identity. It is shown as int and is never nullable. Every other column's type is
        // rebuilt from its declared SQLite type.
        c.identity = declared == "INTEGER" && info.Int(3) != 0;
        c.type = c.identity ? TypeSpec{"int"} : TypeSpec::FromDeclared(declared);
        c.nullable = !c.identity && info.Int(2) == 0;
        columns.push_back(std::move(c));
    }
    // SQLite returning no columns means the temp schema has no such table, so the error names
    // tempdb.
    if (columns.empty())
        throw SqlError(15009, 16, "The object '" + table + "' does not exist in database 'tempdb'.");
    // The creation time is looked up in the session under the lowered table name. A table without
    // an entry shows NULL as Created_datetime.
    const auto created = s.options.temporaryCreated.find(sysproc_detail::Lowered(table));
    x_.SendResult({sysproc_detail::Column("Name", "nvarchar", 256), sysproc_detail::Column("Owner", "nvarchar", 256),
                   sysproc_detail::Column("Type", "nvarchar", 62), sysproc_detail::Column("Created_datetime", "datetime", 8)},
                  {{Value::String(table), Value::String("dbo"), Value::String(sysproc_detail::TypeDescription("U ")),
                    created == s.options.temporaryCreated.end() ? Value::Null() : Value::DateTime(created->second)}});
    // Seed and increment stay 1 unless the session kept numbering for this table, again keyed by
    // its lowered name.
    int64_t seed = 1, increment = 1;
    const auto numbered = s.options.temporaryIdentities.find(sysproc_detail::Lowered(table));
    if (numbered != s.options.temporaryIdentities.end()) {
        seed = numbered->second.seed;
        increment = numbered->second.increment;
    }
    // Null catalogue: no user-type lookups are made, and not-for-replication is always reported as
    // 0.
    SendColumnsAndIdentity(columns, nullptr, seed, increment, false);
    // Its indexes as a table's: the keys its text declares, as they were made
    // with it, then the indexes made on it ("<table>$<index>" in SQLite's list).
    std::vector<Row> indexes;
    // The table's CREATE text is read once for its inline keys. When the table has no row the text
    // is empty and the token scan below finds no constraints.
    SqliteStatement text(s.db, "SELECT sql FROM temp.sqlite_master WHERE type = 'table' AND name = ?");
    text.Bind(1, table);
    const std::string definition = text.Step() ? text.Text(0) : std::string();
    text.Reset();
    const std::vector<Token> tokens = Lexer(definition, true).Tokenize();
    // Each CONSTRAINT <name> PRIMARY KEY (...) or CONSTRAINT <name> UNIQUE (...) in the text
    // becomes an index row, in the order it is written. The bound k + 3 keeps the lookahead to
    // tokens[k + 3] in range.
    for (size_t k = 0; k + 3 < tokens.size(); ++k) {
        if (!tokens[k].Is("CONSTRAINT"))
            continue;
        const bool primary = tokens[k + 2].Is("PRIMARY") && tokens[k + 3].Is("KEY");
        if (!primary && !tokens[k + 2].Is("UNIQUE"))
            continue;
        std::string keys;
        // Key names begin after the opening parenthesis, at k+5 for PRIMARY KEY ( and at k+4 for
        // UNIQUE (. Collection stops at the first ')' and takes only name tokens. For example,
        // CONSTRAINT pk PRIMARY KEY (a, b) gives 'a, b'.
        for (size_t i = k + (primary ? 5 : 4); i < tokens.size() && !tokens[i].IsOp(")"); ++i)
            if (tokens[i].IsName())
                keys += (keys.empty() ? "" : ", ") + tokens[i].text;
        indexes.push_back({Value::String(tokens[k + 1].text),
                           Value::String(primary ? "clustered, unique, primary key located on PRIMARY"
                                                 : "nonclustered, unique, unique key located on PRIMARY"),
                           Value::String(keys)});
    }
    // Only indexes with SQL text are listed, which leaves out SQLite's automatic ones. Ordering by
    // rowid lists them in creation order.
    SqliteStatement made(s.db, "SELECT name, sql FROM temp.sqlite_master WHERE type = 'index' AND tbl_name = ? AND "
                               "sql IS NOT NULL ORDER BY rowid");
    made.Bind(1, table);
    while (made.Step()) {
        const std::string name = made.Text(0);
        // Only indexes named '<table>$...' are treated as this table's T-SQL indexes. The prefix
        // is cut off for display, so '#t$ix' shows as 'ix'.
        if (name.rfind(table + "$", 0) != 0)
            continue;
        // Uniqueness is judged from the start of the index's stored CREATE text.
        const bool unique = made.Text(1).rfind("CREATE UNIQUE", 0) == 0;
        std::string keys;
        // A fresh statement per index reads its key columns in seqno order and joins them with ',
        // '.
        SqliteStatement key(s.db, "SELECT name FROM pragma_index_info(?, 'temp') ORDER BY seqno");
        key.Bind(1, name);
        while (key.Step())
            keys += (keys.empty() ? "" : ", ") + key.Text(0);
        indexes.push_back({Value::String(name.substr(table.size() + 1)),
                           Value::String(unique ? "nonclustered, unique located on PRIMARY"
                                                : "nonclustered located on PRIMARY"),
                           Value::String(keys)});
    }
    x_.SendResult({sysproc_detail::Column("index_name", "sysname", 256),
                   sysproc_detail::Column("index_description", "varchar", 210),
                   sysproc_detail::Column("index_keys", "nvarchar", 2078)},
                  indexes);
    // TemporaryConstraintRows supplies the constraint entries. The message below is shown instead
    // when there are none.
    SendConstraints(TemporaryConstraintRows(table),
                    "No constraints are defined on object 'dbo." + table + "', or you do not have permissions.");
    // The session's other temporary tables whose keys refer to it.
    std::vector<Row> referencing;
    // Only the session's own '#' tables are scanned. The server's '#tw_' work tables are left out;
    // the [_] makes the underscore literal in LIKE.
    SqliteStatement others(s.db, "SELECT name, sql FROM temp.sqlite_master WHERE type = 'table' AND "
                                 "substr(name, 1, 1) = '#' AND name NOT LIKE '#tw[_]%' ORDER BY rowid");
    while (others.Step()) {
        const std::vector<Token> written = Lexer(others.Text(1), true).Tokenize();
        // A FOREIGN constraint's REFERENCES clause is searched for only up to the next CONSTRAINT
        // keyword. The table name is compared ignoring case, and each constraint is listed once.
        // For example, table #b holding CONSTRAINT fk FOREIGN KEY (x) REFERENCES #a (y) gives
        // 'tempdb.dbo.#b: fk' for sp_help '#a'.
        for (size_t k = 0; k + 2 < written.size(); ++k)
            if (written[k].Is("CONSTRAINT") && written[k + 2].Is("FOREIGN"))
                for (size_t r = k + 3; r + 1 < written.size() && !written[r].Is("CONSTRAINT"); ++r)
                    if (written[r].Is("REFERENCES") && sysproc_detail::Lowered(written[r + 1].text) ==
                                                           sysproc_detail::Lowered(table)) {
                        referencing.push_back({Value::String("tempdb.dbo." + others.Text(0) + ": " +
                                                             written[k + 1].text)});
                        break;
                    }
    }
    // With no referencing table only the message is sent, never an empty result set.
    if (referencing.empty())
        x_.Inform("No foreign keys reference table 'dbo." + table + "', or you do not have permissions.", 0, 0);
    else
        x_.SendResult({sysproc_detail::Column("Table is referenced by foreign key", "nvarchar", 1032)}, referencing);
    return 0;
}

// A temporary table's constraints as sp_help lists a table's, read from its
// SQLite text; a check's text as written and its state come from the session.
std::vector<SystemProcedures::ConstraintEntry> SystemProcedures::TemporaryConstraintRows(const std::string& table)
{
    // Reads the table's CREATE text and column names, then walks the tokens once. It tracks
    // parenthesis depth so it knows which item of the column list each CONSTRAINT belongs to.
    SessionState& s = x_.Session();
    SqliteStatement text(s.db, "SELECT sql FROM temp.sqlite_master WHERE type = 'table' AND name = ?");
    text.Bind(1, table);
    const std::string definition = text.Step() ? text.Text(0) : std::string();
    text.Reset();
    std::vector<std::string> columns;
    SqliteStatement info(s.db, "SELECT name FROM pragma_table_info(?, 'temp')");
    info.Bind(1, table);
    while (info.Step())
        columns.push_back(info.Text(0));
    // The session's kept check texts for this table, keyed by lowered constraint name. When there
    // are none, the iterator equals end() and SQLite's text is used for every check.
    const auto kept = s.temporaryChecks.find(sysproc_detail::Lowered(table));
    const std::vector<Token> tokens = Lexer(definition, true).Tokenize();
    // The tokens from `open`, a parenthesis, to its match: their text, and the match's index.
    auto enclosed = [&](size_t open, size_t* close) {
        // Counts depth from `open` until it returns to 0. For example, ( a ( b ) ) moves through
        // depths 1, 2, 1, 0 and stops at the last ')'. The text is cut from `definition` by token
        // offsets, so the spacing stays as written. With no matching ')' the rest of the text is
        // returned and *close is set past the last token.
        int depth = 0;
        for (size_t i = open; i < tokens.size() && tokens[i].kind != TokenKind::End; ++i) {
            depth += tokens[i].IsOp("(") ? 1 : tokens[i].IsOp(")") ? -1 : 0;
            if (depth == 0) {
                *close = i;
                return definition.substr(tokens[open].offset, tokens[i].offset + 1 - tokens[open].offset);
            }
        }
        *close = tokens.size();
        return definition.substr(tokens[open].offset);
    };
    auto names = [&](size_t open, size_t* close) {
        // Called to find the matching ')'; only name tokens between the parentheses are kept. For
        // example, (a, b) gives 'a, b' and sets *close to the index of the ')'.
        enclosed(open, close);
        std::string list;
        for (size_t i = open + 1; i < *close; ++i)
            if (tokens[i].IsName())
                list += (list.empty() ? "" : ", ") + tokens[i].text;
        return list;
    };
    const std::string na = "(n/a)";
    std::vector<ConstraintEntry> entries;
    std::string column; // the column whose item the scan is in
    // Depth 1 is inside the table's column list; greater depths are inside an item's own
    // parentheses.
    int depth = 0;
    // Set at the list's opening '(' and after each top-level comma, so that the next token is read
    // as the start of an item.
    bool itemStart = false;
    for (size_t k = 0; k < tokens.size() && tokens[k].kind != TokenKind::End; ++k) {
        // A '(' at depth 0 opens the column list and so starts its first item. Any other
        // parenthesis only changes the depth.
        if (tokens[k].IsOp("(") || tokens[k].IsOp(")")) {
            itemStart = depth == 0 && tokens[k].IsOp("(");
            depth += tokens[k].IsOp("(") ? 1 : -1;
            continue;
        }
        if (depth == 1 && tokens[k].IsOp(",")) {
            itemStart = true;
            continue;
        }
        // An item that starts with a name is a column definition, and its inline constraints are
        // tied to that column. An item that starts with CONSTRAINT clears it. For example, in (a
        // int CONSTRAINT d DEFAULT 0, CONSTRAINT pk PRIMARY KEY (a)), `column` is 'a' for d and
        // empty for pk.
        if (itemStart) {
            column = tokens[k].Is("CONSTRAINT") ? std::string() : tokens[k].text;
            itemStart = false;
        }
        // Constraints whose names start with 'tw_' (in any case) are the server's own and are not
        // listed. The bound k + 3 keeps tokens[k + 3] readable in the branches below.
        if (!tokens[k].Is("CONSTRAINT") || k + 3 >= tokens.size() ||
            sysproc_detail::Lowered(tokens[k + 1].text).rfind("tw_", 0) == 0)
            continue;
        ConstraintEntry e;
        e.name = tokens[k + 1].text;
        // Every row of an entry repeats its type. Only the entry's first row shows the constraint
        // name; later rows, such as a foreign key's REFERENCES line, show a blank.
        auto row = [&e](const std::string& type, const std::string& del, const std::string& upd,
                        const std::string& en, const std::string& repl, const std::string& keys) {
            e.rows.push_back({Value::String(type), Value::String(e.rows.empty() ? e.name : " "), Value::String(del),
                              Value::String(upd), Value::String(en), Value::String(repl), Value::String(keys)});
        };
        const Token& kind = tokens[k + 2];
        size_t close = k + 2;
        // A key written without its own column list is an inline column constraint, so it keys on
        // the current item's column.
        if (kind.Is("PRIMARY") || kind.Is("UNIQUE")) {
            const bool primary = kind.Is("PRIMARY");
            // The '(' sits after PRIMARY KEY at k+4, or after UNIQUE at k+3.
            const size_t open = k + (primary ? 4 : 3);
            const std::string keys = open < tokens.size() && tokens[open].IsOp("(") ? names(open, &close) : column;
            e.type = primary ? "PRIMARY KEY (clustered)" : "UNIQUE (non-clustered)";
            row(e.type, na, na, na, na, keys);
        } else if (kind.Is("CHECK") && tokens[k + 3].IsOp("(")) {
            // The check's text runs from its '(' to the matching ')'. `close` then points past it,
            // though the scan does not use it further.
            const std::string written = enclosed(k + 3, &close);
            // A check whose parenthesis opens with the string token 'tw_nocheck' is reported as
            // Disabled.
            const bool disabled = k + 4 < tokens.size() && tokens[k + 4].kind == TokenKind::String &&
                                  tokens[k + 4].text == "tw_nocheck";
            std::string check = written;
            // A kept, as-written definition replaces SQLite's text for display and for finding the
            // checked column.
            if (kept != s.temporaryChecks.end())
                if (const auto found = kept->second.find(sysproc_detail::Lowered(e.name)); found != kept->second.end())
                    check = found->second.definition;
            // CheckedColumnId gives the 1-based position of the single column a check names, or 0
            // for a table-level check. The 1-based value indexes `columns` from 0, so 2 picks
            // columns[1].
            const int64_t named = SystemViews::CheckedColumnId(check, columns);
            e.type = named ? "CHECK on column " + columns[static_cast<size_t>(named - 1)] : "CHECK Table Level";
            row(e.type, na, na, disabled ? "Disabled" : "Enabled", "Is_For_Replication", check);
        } else if (kind.Is("DEFAULT")) {
            // A DEFAULT belongs to the current item's column. Its value is shown as the
            // parenthesised text when it starts with '(', otherwise as the single following token.
            e.type = "DEFAULT on column " + column;
            row(e.type, na, na, na, na, tokens[k + 3].IsOp("(") ? enclosed(k + 3, &close) : tokens[k + 3].text);
        } else if (kind.Is("FOREIGN") && k + 4 < tokens.size() && tokens[k + 4].IsOp("(")) {
            // After the local column list, the scan runs to the item's end (a comma or the next
            // CONSTRAINT keyword) looking for REFERENCES <table> (cols) and ON DELETE/UPDATE
            // CASCADE. names(r + 2, &r) moves r to the referenced list's ')'. Any ON action other
            // than CASCADE leaves 'No Action'.
            const std::string from = names(k + 4, &close);
            std::string target, to, onDelete = "No Action", onUpdate = "No Action";
            for (size_t r = close + 1; r + 1 < tokens.size() && !tokens[r].IsOp(",") && !tokens[r].Is("CONSTRAINT");
                 ++r) {
                if (tokens[r].Is("REFERENCES")) {
                    target = tokens[r + 1].text;
                    if (r + 2 < tokens.size() && tokens[r + 2].IsOp("("))
                        to = names(r + 2, &r);
                } else if (tokens[r].Is("ON") && r + 2 < tokens.size() && tokens[r + 2].Is("CASCADE")) {
                    (tokens[r + 1].Is("DELETE") ? onDelete : onUpdate) = "Cascade";
                }
            }
            e.type = "FOREIGN KEY";
            row(e.type, onDelete, onUpdate, "Enabled", "Is_For_Replication", from);
            // The second row carries only the REFERENCES description; its other cells are blanks.
            row(" ", " ", " ", " ", " ", "REFERENCES tempdb.dbo." + target + " (" + to + ")");
        } else {
            // Any other constraint kind adds no entry.
            continue;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// sp_help: with no name, a list of objects. With a name, up to six result sets, depending on the
// object's kind: a table, view, routine or session temporary table.
int SystemProcedures::Help(const Args& args)
{
    SessionState& s = x_.Session();
    Catalog catalog(s.db, s.database);
    const std::string object = Text(args, 0, "@objname");
    // Without a name, every top-level object (parent_obj 0) of the current database is streamed
    // with its owner's name and its type described. The CASE here mirrors TypeDescription.
    if (object.empty()) {
        x_.StreamQuery("SELECT name AS Name, (SELECT u.name FROM " + catalog.Table("tw_users") +
                           " AS u WHERE u.uid = o.uid) AS Owner, "
                       "CASE xtype WHEN 'U ' THEN 'user table' WHEN 'S ' THEN 'system table' WHEN 'V ' THEN 'view' "
                       "WHEN 'P ' THEN 'stored procedure' WHEN 'FN' THEN 'scalar function' WHEN 'IF' THEN "
                       "'inline function' WHEN 'TR' THEN 'trigger' WHEN 'D ' THEN 'default' WHEN 'R ' THEN 'rule' "
                       "WHEN 'X ' THEN 'extended stored proc' WHEN 'PK' THEN 'primary key cns' WHEN 'F ' THEN "
                       "'foreign key cns' WHEN 'C ' THEN 'check cns' ELSE 'unknown' END AS Object_type FROM " +
                           catalog.Table("tw_objects") + " AS o WHERE parent_obj = 0 ORDER BY xtype, name",
                       {}, {TypeSpec{"nvarchar", 128}, TypeSpec{"nvarchar", 128}, TypeSpec{"nvarchar", 31}});
        return 0;
    }
    // Resolved as the server resolves a name: the owner named, else the caller's own and then dbo's.
    const ObjectName name = ObjectName::Parse(object);
    // A temporary table is tempdb's: found when the procedure runs there.
    const std::string where = database_.empty() ? s.database : database_;
    // It looks only where it runs: a name of another database is refused, whatever that database holds.
    if (name.valid && name.server.empty())
        sysproc_detail::CheckQualifier(name.database, where);
    // A '#' name is looked for only when running in tempdb, where it is answered from SQLite's
    // temp schema rather than the catalogue.
    if (!name.name.empty() && name.name[0] == '#' && sysproc_detail::Lowered(where) == "tempdb")
        return HelpTemporaryTable(name.name);
    // An invalid or empty parsed name resolves to 0 and reaches the not-found error, which quotes
    // the name as the caller typed it.
    const int64_t id = name.valid && !name.name.empty()
                           ? catalog.Resolve(name.owner, name.name, "", catalog.LoginUid(s.login))
                           : 0;
    if (!id)
        throw SqlError(15009, 16, "The object '" + object + "' does not exist in database '" + s.database + "'.");
    const std::string xtype = catalog.ObjectType(id);
    SqliteStatement created(s.db, "SELECT crdate FROM " + catalog.Table("tw_objects") + " WHERE id = ?");
    // Bind returns the statement, so Step can be chained; its row is read for crdate in the result
    // below.
    created.Bind(1, id).Step();
    x_.SendResult({sysproc_detail::Column("Name", "nvarchar", 256), sysproc_detail::Column("Owner", "nvarchar", 256),
                   sysproc_detail::Column("Type", "nvarchar", 62), sysproc_detail::Column("Created_datetime", "datetime", 8)},
                  {{Value::String(catalog.ObjectName(id)), Value::String(catalog.UserName(catalog.ObjectUid(id))),
                    Value::String(sysproc_detail::TypeDescription(xtype)), Value::DateTime(created.Text(0))}});
    const std::vector<CatalogColumn> columns = catalog.Columns(id);
    // Tables, views and system tables get the column and identity sets. Only user tables also get
    // the index, constraint and referencing-key sets.
    if (xtype == "U " || xtype == "V " || xtype == "S ") {
        std::string identity;
        for (const CatalogColumn& c : columns)
            if (c.identity)
                identity = c.name;
        int64_t seed = 1, increment = 1;
        // IdentityRule is asked only when some column is an identity. Otherwise 1 and 1 are passed
        // but never shown, because the identity row's cells are NULL.
        if (!identity.empty())
            catalog.IdentityRule(id, &seed, &increment);
        SendColumnsAndIdentity(columns, &catalog, seed, increment, catalog.IdentityNotForReplication(id));
        if (xtype == "U ") {
            // Status bit 16 gives 'clustered' and bit 2 gives ', unique'. The LEFT JOIN looks for
            // a constraint object with the index's name and table to add 'primary key' (PK) or
            // 'unique key' (UQ), the same wording HelpIndex builds in C++.
            x_.StreamQuery("SELECT i.name AS index_name, CASE WHEN i.status & 16 THEN 'clustered' ELSE 'nonclustered' "
                           "END || CASE WHEN i.status & 2 THEN ', unique' ELSE '' END || CASE WHEN o.xtype = 'PK' THEN "
                           "', primary key' WHEN o.xtype = 'UQ' THEN ', unique key' ELSE '' END || ' located on PRIMARY' "
                           "AS index_description, (SELECT group_concat(c.name, ', ') FROM " + catalog.Table("tw_indexkeys") +
                               " AS k JOIN " + catalog.Table("tw_columns") + " AS c ON c.id = k.id AND c.colid = k.colid "
                           "WHERE k.id = i.id AND k.indid = i.indid ORDER BY k.keyno) AS index_keys FROM " +
                               catalog.Table("tw_indexes") + " AS i LEFT JOIN " + catalog.Table("tw_objects") +
                               " AS o ON o.name = i.name AND o.parent_obj = i.id WHERE i.id = ? ORDER BY i.indid",
                           {Value::Int(id)}, {TypeSpec{"sysname"}, TypeSpec{"varchar", 210}, TypeSpec{"nvarchar", 2078}});
            // 'owner.name' as the two 'No ... ' messages quote the table.
            const std::string owned = catalog.UserName(catalog.ObjectUid(id)) + "." + catalog.ObjectName(id);
            SendConstraints(ConstraintRows(catalog, id),
                            "No constraints are defined on object '" + owned + "', or you do not have permissions.");
            SendReferencingKeys(catalog, id,
                                "No foreign keys reference table '" + owned + "', or you do not have permissions.");
        }
        return 0;
    }
    // Procedures and functions list their parameters, with Param_order counted from 1. A routine
    // with no parameters sends no result set at all.
    if (xtype == "P " || xtype == "FN" || xtype == "IF") {
        std::vector<Row> rows;
        int order = 1;
        for (const CatalogColumn& c : columns)
            rows.push_back({Value::String(c.name), Value::String(c.type.name), Value::Int(c.type.StorageLength()),
                            Value::Int(c.type.Precision()), Value::Int(c.type.Scale()), Value::Int(order++),
                            c.type.IsCharacter() ? Value::String("SQL_Latin1_General_CP1_CI_AS") : Value::Null()});
        if (!rows.empty())
            x_.SendResult({sysproc_detail::Column("Parameter_name", "nvarchar", 256), sysproc_detail::Column("Type", "nvarchar", 256),
                           sysproc_detail::Column("Length", "smallint", 2), sysproc_detail::Column("Prec", "int", 4),
                           sysproc_detail::Column("Scale", "int", 4), sysproc_detail::Column("Param_order", "smallint", 2),
                           sysproc_detail::Column("Collation", "nvarchar", 256)},
                          rows);
    }
    return 0;
}

int SystemProcedures::HelpText(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string object = Text(args, 0, "@objname");
    const ObjectName name = ObjectName::Parse(object);
    // The database comes from the name's qualifier. Only the bare name is looked up through
    // ObjectId; the owner part plays no role.
    const std::string db = x_.ResolveDatabase(name.database);
    Catalog catalog(s.db, db);
    const int64_t id = catalog.ObjectId(name.name);
    if (!id)
        throw SqlError(15009, 16, "The object '" + object + "' does not exist in database '" + db + "'.");
    const std::string text = catalog.Text(id);
    // Whether text exists is judged by the object having rows in tw_comments, not by the text read
    // above being empty.
    if (SqliteStatement::QueryInt(s.db, "SELECT count(*) FROM " + catalog.Table("tw_comments") + " WHERE id = " +
                                            std::to_string(id)) == 0)
        throw SqlError(15197, 16, "There is no text for object '" + object + "'.");
    // One row per line, each keeping its line end, as sp_helptext gives them.
    std::vector<Row> rows;
    // Splits after each '\n' and keeps it with its line. For example, "a\nb" gives the rows "a\n"
    // and "b". A last line without a newline is kept whole, and an empty text gives no rows.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        rows.push_back({Value::String(text.substr(start, end - start))});
        start = end;
    }
    x_.SendResult({sysproc_detail::Column("Text", "nvarchar", 510)}, rows);
    return 0;
}

int SystemProcedures::HelpDb(const Args& args)
{
    const std::string name = Text(args, 0, "@dbname");
    std::vector<Row> rows;
    // Prepared once, then reset and rebound for each database listed.
    SqliteStatement status(x_.Session().db, "SELECT status FROM master.sysdatabases WHERE name = ?");
    for (const DatabaseInfo& d : x_.Session().server->Databases()) {
        // The name filter ignores case. With no name, every database the server knows is listed.
        if (!name.empty() && sysproc_detail::Lowered(name) != sysproc_detail::Lowered(d.name))
            continue;
        status.Reset();
        status.Bind(1, d.name);
        const int64_t bits = status.Step() ? status.Int(0) : 0;
        // Recovery comes from the status bits, with 8 taking precedence: 12 gives SIMPLE, 4 gives
        // BULK_LOGGED, and 0 (including a database with no status row) gives FULL.
        const char* recovery = (bits & 8) ? "SIMPLE" : (bits & 4) ? "BULK_LOGGED" : "FULL";
        // Size, owner and most status words are fixed text. 'created' keeps the first 11
        // characters of crdate.
        rows.push_back({Value::String(d.name), Value::String("       1.00 MB"), Value::String("sa"), Value::Int(d.dbid),
                        Value::String(d.crdate.substr(0, 11)),
                        Value::String(std::string("Status=") + (d.offline ? "OFFLINE" : d.suspect ? "SUSPECT" : "ONLINE") +
                                      ", Updateability=READ_WRITE, UserAccess=MULTI_USER, Recovery=" +
                                      std::string(recovery) +
                                      ", Version=539, Collation=SQL_Latin1_General_CP1_CI_AS, SQLSortOrder=52"),
                        Value::Int(d.cmptlevel)});
    }
    // Only a named database that matched nothing is an error. Listing all databases when there are
    // none sends an empty set.
    if (!name.empty() && rows.empty())
        throw SqlError(15010, 16, "The database '" + name + "' does not exist. Supply a valid database name. To see "
                                  "available databases, use sys.databases.");
    x_.SendResult({sysproc_detail::Column("name", "nvarchar", 256), sysproc_detail::Column("db_size", "nvarchar", 26),
                   sysproc_detail::Column("owner", "nvarchar", 256), sysproc_detail::Column("dbid", "smallint", 2),
                   sysproc_detail::Column("created", "nvarchar", 22), sysproc_detail::Column("status", "nvarchar", 1200),
                   sysproc_detail::Column("compatibility_level", "tinyint", 1)},
                  rows);
    // A named database that is neither offline nor suspect also gets its file list, sent as one
    // more result set.
    DatabaseInfo named;
    if (!name.empty() && x_.Session().server->FindDatabase(name, &named) && !named.offline && !named.suspect)
        SendFileList(x_.ResolveDatabase(named.name), "");
    return 0;
}

int SystemProcedures::Who(const Args&)
{
    // Refresh fills temp.tw_sysprocesses before it is read. sp_who2 gets the same columns as
    // sp_who.
    SystemViews::Refresh(x_.Session(), "sysprocesses");
    x_.StreamQuery("SELECT spid, ecid, status, loginame, hostname, blocked AS blk, db_name(dbid) AS dbname, cmd "
                   "FROM temp.tw_sysprocesses ORDER BY spid",
                   {}, {TypeSpec{"smallint"}, TypeSpec{"smallint"}, TypeSpec{"nchar", 30}, TypeSpec{"nchar", 128},
                        TypeSpec{"nchar", 128}, TypeSpec{"char", 5}, TypeSpec{"nvarchar", 128}, TypeSpec{"nchar", 16}});
    return 0;
}

// The table of a column or index named "table.part" or "owner.table.part": a
// bare table is the caller's own, then dbo's, as any other name resolves.
int64_t SystemProcedures::TableOfPart(const Catalog& catalog, const ObjectName& part, int callerUid)
{
    // A part named with a server is never found. For 'owner.table.part' the parse puts the table
    // in `owner` and its owner in `database`, so those two are passed to Resolve in those places.
    // For 't.c' the owner is empty and the caller's table, then dbo's, is found.
    if (part.server.size())
        return 0;
    return catalog.Resolve(part.database, part.owner, "U ", callerUid);
}

namespace {

// A rename changes several catalogue rows: all of them, or none when one fails.
template <typename Change>
void WholeOrNothing(sqlite3* db, Change change)
{
    // A named savepoint nests inside any transaction already open, so a failure undoes only this
    // change and leaves the outer transaction running.
    SqliteStatement::Exec(db, "SAVEPOINT tw_rename");
    try {
        change();
        SqliteStatement::Exec(db, "RELEASE tw_rename");
    } catch (...) {
        // The rollback's own result is not checked, so the exception from `change` is the one that
        // propagates.
        sqlite3_exec(db, "ROLLBACK TO tw_rename; RELEASE tw_rename", nullptr, nullptr, nullptr);
        throw;
    }
}

// A temporary table's index, "<table>$<index>" in SQLite's own list, made
// again under its new name (SQLite renames no index); so is the index that
// keeps its NULL keys, when it has one.
void RenameTemporaryIndex(sqlite3* db, const std::string& table, const std::string& from, const std::string& to)
{
    // Two candidate indexes are handled: the server's '<table>$<name>' index and the NULL-keys
    // index NullKeys names for it. Each one found is dropped and created again from its own SQL
    // with the quoted name replaced. A candidate that does not exist is skipped.
    const std::pair<std::string, std::string> names[] = {{table + "$" + from, table + "$" + to},
                                                         {NullKeys::IndexName(table, from), NullKeys::IndexName(table, to)}};
    for (const auto& renamed : names) {
        SqliteStatement index(db, "SELECT name, sql FROM temp.sqlite_master WHERE type = 'index' AND tbl_name = ? AND "
                                  "name = ? COLLATE NOCASE AND sql IS NOT NULL");
        index.Bind(1, table).Bind(2, renamed.first);
        if (!index.Step())
            continue;
        const std::string old = index.Text(0);
        std::string sql = index.Text(1);
        index.Reset();
        // Only the first occurrence of the quoted old name is replaced. When the text does not
        // contain it, the rename is refused as unsupported before anything is dropped.
        const size_t at = sql.find(Translator::Quote(old));
        if (at == std::string::npos)
            throw SqlError::NotSupported("sp_rename of this index of a temporary table");
        sql.replace(at, Translator::Quote(old).size(), Translator::Quote(renamed.second));
        SqliteStatement::Exec(db, "DROP INDEX temp." + Translator::Quote(old));
        // Text that already names the temp schema runs as it is. Otherwise 'temp.' is put before
        // the new quoted name so the index is created in the temp schema again; substr(7) skips
        // 'CREATE '. For example, 'CREATE UNIQUE INDEX <new> ON ...' becomes 'CREATE UNIQUE INDEX
        // temp.<new> ON ...'.
        SqliteStatement::Exec(db, sql.rfind("CREATE UNIQUE INDEX temp.", 0) == 0 ||
                                          sql.rfind("CREATE INDEX temp.", 0) == 0
                                      ? sql
                                      : "CREATE " + sql.substr(7, sql.find(Translator::Quote(renamed.second)) - 7) +
                                            "temp." + sql.substr(sql.find(Translator::Quote(renamed.second))));
    }
}

// A constraint of a session's temporary table, named in the table's SQLite text only.
struct TemporaryConstraint {
    // The temporary table whose text holds the constraint.
    std::string table;
    std::string definition; // the table's SQLite text
    size_t offset = 0;      // where the constraint's name is in it
    // The name token's length, so the name can be spliced out of `definition` at `offset`.
    size_t length = 0;
    bool key = false;       // a PRIMARY KEY or UNIQUE constraint, which has an index of its name
};

std::optional<TemporaryConstraint> FindTemporaryConstraint(sqlite3* db, const std::string& name)
{
    // Scans each session '#' table's text for CONSTRAINT <name>, ignoring case; the server's
    // '#tw_' tables are skipped. The first match in SQLite's listing wins, and nullopt means no
    // table has it.
    SqliteStatement tables(db, "SELECT name, sql FROM temp.sqlite_master WHERE type = 'table' AND "
                               "substr(name, 1, 1) = '#' AND name NOT LIKE '#tw[_]%'");
    while (tables.Step()) {
        const std::string sql = tables.Text(1);
        const std::vector<Token> tokens = Lexer(sql, true).Tokenize();
        for (size_t k = 0; k + 1 < tokens.size(); ++k)
            if (tokens[k].Is("CONSTRAINT") && sysproc_detail::Lowered(tokens[k + 1].text) == sysproc_detail::Lowered(name))
                return TemporaryConstraint{tables.Text(0), sql, tokens[k + 1].offset, tokens[k + 1].length,
                                           k + 2 < tokens.size() &&
                                               (tokens[k + 2].Is("PRIMARY") || tokens[k + 2].Is("UNIQUE"))};
    }
    return std::nullopt;
}

// A temporary table made again under SQLite text `definition`: its rows, its
// indexes and date triggers, the point its numbering reached and its number kept.
void RemakeTemporaryTable(SessionState& s, const std::string& table, const std::string& definition)
{
    // The OBJECT_ID number is read before the drop and written back at the end, so the rebuilt
    // table keeps the number the session gave it.
    const int64_t number = SqlFunctions::TemporaryTableId(s, table);
    std::vector<std::string> dependents;
    // Index and trigger SQL is captured first because dropping the table removes them; each is run
    // again once the rebuilt table has the old name.
    SqliteStatement others(s.db, "SELECT sql FROM temp.sqlite_master WHERE type IN ('index', 'trigger') AND "
                                 "tbl_name = ? AND sql IS NOT NULL");
    others.Bind(1, table);
    while (others.Step())
        dependents.push_back(others.Text(0));
    others.Reset();
    // Taken while the old table still exists, and restored only after the rename puts the new
    // table under its name.
    const IdentityKept identity(s.db, "temp", table);
    // Only the text from the first '(' on is used, so the column list and constraints are reused
    // under the work table's name.
    size_t open = 0;
    for (const Token& token : Lexer(definition, true).Tokenize())
        if (token.IsOp("(")) {
            open = token.offset;
            break;
        }
    // The work table's '#tw_' name keeps it out of the listings that skip '#tw[_]' tables.
    const std::string work = "temp." + Translator::Quote("#tw_remade " + table);
    // These guards last to the end of the function, so the copy, drop and rename all run with
    // foreign keys paused and checks ignored.
    const ForeignKeysPaused keysPaused(s.db);
    const ChecksIgnored checksIgnored(s.db, true);
    SqliteStatement::Exec(s.db, "CREATE TABLE " + work + " " + definition.substr(open));
    // SELECT * copies by column position. That holds because the new text declares the same
    // columns in the same order; only a constraint name differs.
    SqliteStatement::Exec(s.db, "INSERT INTO " + work + " SELECT * FROM temp." + Translator::Quote(table));
    SqliteStatement::Exec(s.db, "DROP TABLE temp." + Translator::Quote(table));
    SqliteStatement::Exec(s.db, "ALTER TABLE " + work + " RENAME TO " + Translator::Quote(table));
    identity.Restore();
    for (const std::string& sql : dependents)
        SqliteStatement::Exec(s.db, sql);
    // Written under the lowered name, as SqlFunctions::TemporaryTableId is then asked for the same
    // table.
    s.temporaryIds[sysproc_detail::Lowered(table)] = number;
}

// A constraint of a session's temporary table renamed in its table's text,
// with the index keeping a key's NULL keys and what is kept of a check.
void RenameTemporaryConstraint(SessionState& s, const TemporaryConstraint& constraint, const std::string& from,
                               const std::string& to)
{
    // Splices the new quoted name in place of the old name's token. For example, '... CONSTRAINT
    // ck1 CHECK ...' with `offset` at ck1 becomes '... CONSTRAINT <quoted ck2> CHECK ...'.
    const std::string definition = constraint.definition.substr(0, constraint.offset) + Translator::Quote(to) +
                                   constraint.definition.substr(constraint.offset + constraint.length);
    // The rebuild and the index rename share one savepoint. The session's kept check text is moved
    // only after both succeed, so a failure leaves it as it was.
    WholeOrNothing(s.db, [&] {
        RemakeTemporaryTable(s, constraint.table, definition);
        // A key's own index keeping its NULL keys is named for it.
        RenameTemporaryIndex(s.db, constraint.table, from, to);
    });
    // operator[] adds an empty map for a table with no kept checks. Nothing is then found in it,
    // and nothing is moved.
    auto& checks = s.temporaryChecks[sysproc_detail::Lowered(constraint.table)];
    if (const auto kept = checks.find(sysproc_detail::Lowered(from)); kept != checks.end()) {
        // Copied before erase, since the iterator's value is gone once erased.
        const SessionState::TemporaryCheck check = kept->second;
        checks.erase(kept);
        checks[sysproc_detail::Lowered(to)] = check;
    }
}

// A temporary table's column renamed; the triggers that keep its dates
// canonical are named for it and follow it. SQLite cannot rename a column a
// temporary trigger names: they are dropped first and made again after.
void RenameTemporaryColumn(sqlite3* db, const std::string& table, const std::string& from, const std::string& to)
{
    // Looks for the two date triggers named 'tw_date_<table>_<column>' with suffix '_i' or '_u'.
    // Each one found gets its own name and every quoted mention of the column changed in its SQL,
    // is dropped, and is recreated after the column rename.
    std::vector<std::string> triggers;
    for (const char* suffix : {"_i", "_u"}) {
        SqliteStatement trigger(db, "SELECT name, sql FROM temp.sqlite_master WHERE type = 'trigger' AND name = ? "
                                    "COLLATE NOCASE");
        trigger.Bind(1, "tw_date_" + table + "_" + from + suffix);
        if (!trigger.Step())
            continue;
        const std::string quoted = Translator::Quote(trigger.Text(0));
        std::string sql = trigger.Text(1);
        trigger.Reset();
        // A trigger whose SQL does not contain its quoted name is left as it is and not recreated.
        const size_t at = sql.find(quoted);
        if (at == std::string::npos)
            continue;
        // The new trigger name carries 'temp.' so the trigger is created in the temp schema again.
        sql.replace(at, quoted.size(), "temp." + Translator::Quote("tw_date_" + table + "_" + to + suffix));
        // The search resumes past the text just written, so a new name containing the old one is
        // not replaced again. For example, renaming a to ab changes each quoted a exactly once.
        for (size_t column = sql.find(Translator::Quote(from)); column != std::string::npos;
             column = sql.find(Translator::Quote(from), column + Translator::Quote(to).size()))
            sql.replace(column, Translator::Quote(from).size(), Translator::Quote(to));
        SqliteStatement::Exec(db, "DROP TRIGGER temp." + quoted);
        triggers.push_back(sql);
    }
    // Runs after the triggers are dropped and before they are recreated, so SQLite never has to
    // rename a column a temporary trigger names.
    SqliteStatement::Exec(db, "ALTER TABLE temp." + Translator::Quote(table) + " RENAME COLUMN " +
                                  Translator::Quote(from) + " TO " + Translator::Quote(to));
    for (const std::string& sql : triggers)
        SqliteStatement::Exec(db, sql);
}

} // namespace

// A session's temporary table is tempdb's: run there, sp_rename renames its
// columns and indexes as it renames those of the database's tables.
int SystemProcedures::RenameTemporaryPart(const std::string& table, const std::string& part, const std::string& newName,
                                          const std::string& type, const SqlError& notFound)
{
    // Finds, ignoring case, the column named `part` (kept in its stored spelling) and any column
    // already named `newName`.
    SessionState& s = x_.Session();
    std::string column, clash;
    SqliteStatement columns(s.db, "SELECT name FROM pragma_table_info(?, 'temp')");
    columns.Bind(1, table);
    while (columns.Step()) {
        if (sysproc_detail::Lowered(columns.Text(0)) == sysproc_detail::Lowered(part))
            column = columns.Text(0);
        if (sysproc_detail::Lowered(columns.Text(0)) == sysproc_detail::Lowered(newName))
            clash = columns.Text(0);
    }
    columns.Reset();
    const char* caution = "Caution: Changing any part of an object name could break scripts and stored procedures.";
    // A column match is taken unless the caller claimed 'index'.
    if (!column.empty() && type != "index") {
        // Renaming a column to its own name in another case is allowed. Any other column already
        // holding the name is refused before the caution is sent.
        if (!clash.empty() && sysproc_detail::Lowered(column) != sysproc_detail::Lowered(newName))
            throw NameInUse(newName, "COLUMN");
        x_.Inform(caution, 15477, 10);
        WholeOrNothing(s.db, [&] { RenameTemporaryColumn(s.db, table, column, newName); });
        // The checks' texts as written name the column as SQLite's text of the table does.
        const auto checks = s.temporaryChecks.find(sysproc_detail::Lowered(table));
        // RenameColumnInText rewrites each kept check of the table so that it names the new
        // column.
        if (checks != s.temporaryChecks.end())
            for (auto& check : checks->second)
                check.second.definition = RenameColumnInText(check.second.definition, table, column, newName);
        // The session's identity record follows the column when the column renamed is the identity
        // one.
        const auto numbered = s.options.temporaryIdentities.find(sysproc_detail::Lowered(table));
        if (numbered != s.options.temporaryIdentities.end() &&
            sysproc_detail::Lowered(numbered->second.column) == sysproc_detail::Lowered(column))
            numbered->second.column = newName;
        x_.Inform("The column was renamed to '" + newName + "'.", 15502, 10);
        return 0;
    }
    // Counts temp indexes named '<table>$<index>', ignoring case. It answers false outright once a
    // column matched or the caller claimed 'column'. Literal embeds the names in the SQL text,
    // since QueryInt binds nothing.
    auto indexNamed = [&](const std::string& index) {
        return !column.empty() || type == "column"
                   ? false
                   : SqliteStatement::QueryInt(s.db, "SELECT count(*) FROM temp.sqlite_master WHERE type = 'index' AND "
                                                     "tbl_name = " + Translator::Literal(table) + " AND name = " +
                                                     Translator::Literal(table + "$" + index) + " COLLATE NOCASE") > 0;
    };
    // A key's index is renamed with its key, as the key is by its own name.
    std::optional<TemporaryConstraint> key;
    // When no index has the name, a PRIMARY KEY or UNIQUE constraint of this same table with that
    // name is used instead. A check, a default, or another table's key is dropped from
    // consideration.
    if (column.empty() && type != "column" && !indexNamed(part)) {
        key = FindTemporaryConstraint(s.db, part);
        if (key && (!key->key || key->table != table))
            key.reset();
    }
    // A claimed 'column' reaching here found no column. Otherwise, neither a key nor an index has
    // the name.
    if (type == "column" || (!key && !indexNamed(part)))
        throw notFound;
    // An existing index of this table with the new name is refused. This is checked before the key
    // and index cases split.
    if (indexNamed(newName))
        throw NameInUse(newName, "INDEX");
    if (key) {
        // A key's name is an object name in tempdb, so another constraint or temporary table with
        // the new name is refused. A change in case only is allowed.
        if (sysproc_detail::Lowered(part) != sysproc_detail::Lowered(newName) &&
            (FindTemporaryConstraint(s.db, newName) || SqlFunctions::TemporaryTableId(s, newName)))
            throw NameInUse(newName, "OBJECT");
        // RenameTemporaryConstraint rebuilds the table and renames the key's own indexes in one
        // savepoint.
        RenameTemporaryConstraint(s, *key, part, newName);
    } else {
        WholeOrNothing(s.db, [&] { RenameTemporaryIndex(s.db, table, part, newName); });
    }
    // Both messages come after the rename on this path; the column path sends its caution before
    // renaming.
    x_.Inform(caution, 15477, 10);
    x_.Inform("The index was renamed to '" + newName + "'.", 15503, 10);
    return 0;
}

// sp_rename: routes a session temporary table's part, a temporary constraint, a column, an index
// or a whole object to its own renamer, refusing clashes before anything changes.
int SystemProcedures::Rename(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string object = Text(args, 0, "@objname");
    const std::string newName = Text(args, 1, "@newname");
    const std::string claimed = Text(args, 2, "@objtype");
    // The claimed type compared lower-cased, while `claimed` keeps the caller's spelling for error
    // texts.
    const std::string type = sysproc_detail::Lowered(claimed);
    // Trailing blanks do not count in a comparison, so blanks alone are empty.
    if (newName.find_first_not_of(' ') == std::string::npos)
        throw SqlError(15223, 11, "Error: The input parameter '@newname' is not allowed to be null.");
    // Catalogue of the session's current database, used for every resolution below.
    Catalog catalog(s.db, s.database);
    // The caution comes with a rename that is made, never before a refusal.
    auto caution = [this] {
        x_.Inform("Caution: Changing any part of an object name could break scripts and stored procedures.", 15477,
                  10);
    };
    // A name found neither way is refused as the type claimed, spelt as the
    // caller spelt it, an object when none was.
    auto notFound = [&type, &claimed] {
        // For example, a failed rename with @objtype 'Index' reports '(Index)', and one with no
        // type reports '(OBJECT)'.
        return SqlError(15248, 11, "Either the parameter @objname is ambiguous or the claimed @objtype (" +
                                       (type.empty() ? std::string("OBJECT") : claimed) + ") is wrong.");
    };
    const ObjectName name = ObjectName::Parse(object);
    const std::string where = database_.empty() ? s.database : database_;
    // For '#t.col' run in tempdb, the parse puts the temporary table in `owner` and the part in
    // `name`. Only an unclaimed type, 'column' or 'index' takes this path.
    if (!name.owner.empty() && name.owner[0] == '#' && name.server.empty() &&
        sysproc_detail::Lowered(where) == "tempdb" && (type.empty() || type == "column" || type == "index"))
        return RenameTemporaryPart(name.owner, name.name, newName, type, notFound());
    // An owner-qualified name names that owner's object; a bare one the caller's, then dbo's.
    const int64_t id = catalog.Resolve(name.owner, name.name, "", catalog.LoginUid(s.login));
    // A constraint of a session's temporary table is tempdb's.
    if (!id && sysproc_detail::Lowered(where) == "tempdb" && (type.empty() || type == "object") &&
        name.server.empty() && (name.owner.empty() || sysproc_detail::Lowered(name.owner) == "dbo"))
        if (const std::optional<TemporaryConstraint> constraint = FindTemporaryConstraint(s.db, name.name)) {
            // A clash is any catalogue object, temporary constraint or temporary table that
            // already has the new name.
            if (catalog.Resolve("", newName) || FindTemporaryConstraint(s.db, newName) ||
                SqlFunctions::TemporaryTableId(s, newName))
                throw NameInUse(newName, "OBJECT");
            // Sent before the rebuild, which can still fail after the message has gone out.
            caution();
            RenameTemporaryConstraint(s, *constraint, name.name, newName);
            x_.Inform("The object was renamed to '" + newName + "'.", 15501, 10);
            return 0;
        }
    // A qualified name no object has is a table's column, else its index.
    if (type == "column" || type == "index" || (type.empty() && name.owner.size() && !id)) {
        // Reached for a claimed column or index, or for an unclaimed qualified name that no object
        // has, such as 'dbo.t.c' or 't.c'.
        const int64_t table = TableOfPart(catalog, name, catalog.LoginUid(s.login));
        // A column of that name is taken before an index of that name, unless 'index' was claimed.
        if (table && type != "index" && catalog.ColumnId(table, name.name)) {
            // Another column of the table has the new name already: refused before the caution.
            if (sysproc_detail::Lowered(name.name) != sysproc_detail::Lowered(newName) && catalog.ColumnId(table, newName))
                throw NameInUse(newName, "COLUMN");
            caution();
            WholeOrNothing(s.db, [&] { RenameColumn(s.db, catalog, table, name.name, newName); });
            x_.Inform("The column was renamed to '" + newName + "'.", 15502, 10);
            return 0;
        }
        // A negative IndexKey means the table has no such index.
        if (!table || type == "column" || IndexKey(s.db, catalog, table, name.name) < 0)
            throw notFound();
        // On the index path the caution follows the rename, so a failed rename never sends it.
        WholeOrNothing(s.db, [&] { RenameIndex(s.db, catalog, table, name.name, newName); });
        caution();
        x_.Inform("The index was renamed to '" + newName + "'.", 15503, 10);
        return 0;
    }
    // Any claimed type other than those handled above, such as 'userdatatype', is refused as
    // unsupported.
    if (!type.empty() && type != "object")
        throw SqlError::NotSupported("sp_rename of the type " + type);
    if (!id)
        throw notFound();
    // The clash is checked in the namespace of the object's own owner.
    if (catalog.Resolve(catalog.UserName(catalog.ObjectUid(id)), newName))
        throw NameInUse(newName, "OBJECT");
    caution();
    WholeOrNothing(s.db, [&] { RenameObject(s.db, catalog, id, newName); });
    x_.Inform("The object was renamed to '" + newName + "'.", 15501, 10);
    return 0;
}

int SystemProcedures::ChangeObjectOwner(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string object = Text(args, 0, "@objname");
    const std::string newOwner = Text(args, 1, "@newowner");
    Catalog catalog(s.db, s.database);
    // A database-qualified name is refused outright. The allowed kinds are passed as two-character
    // xtype codes written together: 'U ', 'V ', 'P ', 'FN', 'IF', 'TF' and 'X '.
    const ObjectName name = ObjectName::Parse(object);
    // Only objects of their own can change hands: not columns, indexes or a table's constraints.
    const int64_t id = name.valid && name.database.empty()
                           ? catalog.Resolve(name.owner, name.name, "U V P FNIFTFX ", catalog.LoginUid(s.login))
                           : 0;
    if (!id)
        throw SqlError(15001, 16, "Object '" + object + "' does not exist or is not a valid object for this operation.");
    // UserId returns a negative value for an unknown user or role.
    const int uid = catalog.UserId(newOwner);
    if (uid < 0)
        throw SqlError(15410, 11, "User or role '" + newOwner + "' does not exist in this database.");
    // When the new owner is already the owner, nothing is done and no message is sent.
    if (uid == catalog.ObjectUid(id))
        return 0;
    // Checked before the caution, so a refusal never follows it.
    if (catalog.Resolve(newOwner, name.name))
        throw SqlError(15505, 16, "Cannot change owner of object '" + object + "' or one of its child objects because "
                                  "the new owner '" + newOwner + "' already has an object with the same name.");
    x_.Inform("Caution: Changing any part of an object name could break scripts and stored procedures.", 15477, 10);
    // Same savepoint pattern as WholeOrNothing: the move lands whole or is rolled back and the
    // error rethrown.
    SqliteStatement::Exec(s.db, "SAVEPOINT tw_chown");
    try {
        // MoveObject keeps the object's current name; only the owner changes.
        MoveObject(s.db, catalog, id, uid, catalog.ObjectName(id));
        SqliteStatement::Exec(s.db, "RELEASE tw_chown");
    } catch (...) {
        sqlite3_exec(s.db, "ROLLBACK TO tw_chown; RELEASE tw_chown", nullptr, nullptr, nullptr);
        throw;
    }
    return 0;
}

// The column "table.column" or "owner.table.column" that sp_bindefault and sp_bindrule bind to.
int SystemProcedures::BoundColumn(const Catalog& catalog, const std::string& object, int callerUid, int64_t* table)
{
    // Accepts 'table.column' or 'owner.table.column'. An invalid parse, a missing table or a
    // missing column all give the same error, which names the table's stored name when the table
    // was found.
    const ObjectName column = ObjectName::Parse(object);
    *table = column.valid ? TableOfPart(catalog, column, callerUid) : 0;
    const int colid = *table ? catalog.ColumnId(*table, column.name) : 0;
    if (!colid)
        throw SqlError(15104, 16, "You do not own a table named '" + (*table ? catalog.ObjectName(*table) : object) +
                                      "' that has a column named '" + column.name + "'.");
    return colid;
}

int SystemProcedures::BindDefault(bool bind, const Args& args)
{
    SessionState& s = x_.Session();
    // Binding reads @defname then @objname; unbinding has only @objname, so the column comes at
    // position 0.
    const std::string defaultName = bind ? Text(args, 0, "@defname") : "";
    const std::string object = Text(args, bind ? 1 : 0, "@objname");
    Catalog catalog(s.db, s.database);
    const int caller = catalog.LoginUid(s.login);
    // A default constraint belongs to its table; a default object to none.
    const auto parent = [&](int64_t id) {
        // parent_obj is 0 for a standalone default object and nonzero for a table's DEFAULT
        // constraint.
        return SqliteStatement::QueryInt(s.db, "SELECT parent_obj FROM " + catalog.Table("tw_objects") +
                                                   " WHERE id = " + std::to_string(id));
    };
    int64_t defaultId = 0;
    if (bind) {
        const ObjectName name = ObjectName::Parse(defaultName);
        defaultId = name.valid ? catalog.Resolve(name.owner, name.name, "D ", caller) : 0;
        // Only a standalone default object can be bound; a constraint of the same name is refused
        // as not existing.
        if (!defaultId || parent(defaultId))
            throw SqlError(15016, 16, "The default '" + defaultName + "' does not exist.");
    }
    int64_t table = 0;
    const int colid = BoundColumn(catalog, object, caller, &table);
    // colid - 1 turns the 1-based column id into the vector position.
    const int64_t current = catalog.Columns(table)[colid - 1].defaultId;
    // A column whose current default is a constraint refuses both bind and unbind.
    if (current && parent(current))
        throw SqlError(15103, 16, "Cannot bind a default to a column created with or altered to have a default "
                                  "value.");
    if (!bind && !current)
        throw SqlError(15236, 16, "Column '" + object + "' has no default.");
    // defaultId stays 0 on unbind, which clears the column's binding.
    x_.BindDefault(catalog, defaultId, table, colid);
    x_.Inform(bind ? "Default bound to column." : "Default unbound from table column.", bind ? 15511 : 15519, 10);
    return 0;
}

int SystemProcedures::BindRule(bool bind, const Args& args)
{
    SessionState& s = x_.Session();
    const std::string ruleName = bind ? Text(args, 0, "@rulename") : "";
    const std::string object = Text(args, bind ? 1 : 0, "@objname");
    // Any non-empty futureonly value counts, whatever its text.
    const bool futureOnly = !Text(args, bind ? 2 : 1, "@futureonly").empty();
    Catalog catalog(s.db, s.database);
    const int caller = catalog.LoginUid(s.login);
    int64_t ruleId = 0;
    if (bind) {
        const ObjectName name = ObjectName::Parse(ruleName);
        ruleId = name.valid ? catalog.Resolve(name.owner, name.name, "R ", caller) : 0;
        if (!ruleId)
            throw SqlError(15017, 16, "The rule '" + ruleName + "' does not exist.");
    }
    // A name without a full stop is a user type's.
    if (object.find('.') == std::string::npos) {
        // A bare name binds to or unbinds from a user type.
        TypeSpec type;
        type.name = object;
        if (!catalog.ResolveUserType(type))
            throw SqlError(15148, 16, "The data type or table column '" + object + "' does not exist or you do not "
                                      "have permission.");
        // The rule the type held before, kept so that columns still carrying it can be told apart
        // below.
        const int64_t old = catalog.RuleOf(Catalog::kTypeRule, type.userType);
        if (!bind && !old)
            throw SqlError(15239, 16, "User data type '" + object + "' has no rule.");
        catalog.SetRule(Catalog::kTypeRule, type.userType, ruleId);
        x_.Inform(bind ? "Rule bound to data type." : "Rule unbound from data type.", bind ? 15515 : 15522, 10);
        if (futureOnly)
            return 0;
        // Columns that keep a rule of their own are left with it.
        bool changed = false;
        // Without futureonly the change also reaches existing columns of the type. On bind,
        // columns with no rule or still with the type's old rule get the new one. On unbind, only
        // columns still holding the old rule lose it. For example, binding r2 where the type had
        // r1: a column with r1 gets r2, one with its own r3 keeps r3, and one with none gets r2.
        for (const auto& [table, colid] : catalog.ColumnsOfType(type.userType)) {
            const int64_t current = catalog.RuleOf(table, colid);
            if (bind ? current && current != old : current != old)
                continue;
            x_.BindRule(catalog, ruleId, table, colid);
            changed = true;
        }
        // The message about columns is sent only when at least one column changed.
        if (changed)
            x_.Inform(bind ? "The new rule has been bound to column(s) of the specified user data type."
                           : "Columns of the specified user data type had their rules unbound.",
                      bind ? 15516 : 15523, 10);
        return 0;
    }
    int64_t table = 0;
    const int colid = BoundColumn(catalog, object, caller, &table);
    // Unbinding a column with no rule is refused before anything changes.
    if (!bind && !catalog.RuleOf(table, colid))
        throw SqlError(15238, 16, "Column '" + object + "' has no rule.");
    x_.BindRule(catalog, ruleId, table, colid);
    x_.Inform(bind ? "Rule bound to table column." : "Rule unbound from table column.", bind ? 15514 : 15520, 10);
    return 0;
}

int SystemProcedures::Recompile(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string object = Text(args, 0, "@objname");
    Catalog catalog(s.db, s.database);
    // An owner-qualified name finds that owner's object; a bare one the caller's, then dbo's.
    const ObjectName name = ObjectName::Parse(object);
    // The allowed kinds are 'U ', 'P ', 'TR', 'FN', 'IF' and 'V '. Nothing is changed; the object
    // only has to exist.
    const int64_t id = catalog.Resolve(name.owner, name.name, "U P TRFNIFV ", catalog.LoginUid(s.login));
    if (!id)
        throw SqlError(15009, 16, "The object '" + object + "' does not exist in database '" + s.database + "'.");
    // Modules are read from their text at every run, so every one is always "recompiled".
    x_.Inform("Object '" + object + "' was successfully marked for recompilation.", 15070, 10);
    return 0;
}

int SystemProcedures::RefreshView(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string object = Text(args, 0, "@viewname");
    Catalog catalog(s.db, s.database);
    const ObjectName name = ObjectName::Parse(object);
    // Only the bare name is looked up, and only among views.
    const int64_t id = catalog.ObjectId(name.name, "V ");
    if (!id)
        throw SqlError(15165, 16, "Could not find object '" + object + "' or you do not have permission.");
    // A view not yet bound is bound first, through the Executor.
    if (!ViewIsBound(s.db, catalog, id))
        x_.BindView(s.database, id);
    // Re-reads the view's columns from the tables as they are now.
    SqliteStatement del(s.db, "DELETE FROM " + catalog.Table("tw_columns") + " WHERE id = ?");
    // The old column rows are removed before the new ones are added.
    del.Bind(1, id).Step();
    std::vector<CatalogColumn> columns;
    SqliteStatement info(s.db, "SELECT name, type FROM pragma_table_info(?, ?)");
    info.Bind(1, name.name).Bind(2, s.database);
    while (info.Step()) {
        CatalogColumn c;
        c.name = info.Text(0);
        c.type = TypeSpec::FromDeclared(info.Text(1));
        // A declared type the server does not support is recorded as varchar(8000).
        if (!c.type.IsSupported()) {
            c.type.name = "varchar";
            c.type.length = 8000;
        }
        columns.push_back(c);
    }
    catalog.AddColumns(id, columns);
    return 0;
}

int SystemProcedures::TableOption(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string table = Text(args, 0, "@tablenamepattern");
    const std::string option = sysproc_detail::Lowered(Text(args, 1, "@optionname"));
    const std::string value = sysproc_detail::Lowered(Text(args, 2, "@optionvalue"));
    Catalog catalog(s.db, s.database);
    // An owner in the name picks that owner's table among tables of one name.
    const ObjectName name = ObjectName::Parse(table);
    // A name that does not parse, or names no user table, is refused with the same message.
    const int64_t id = name.valid ? catalog.Resolve(name.owner, name.name, "U ", catalog.LoginUid(s.login)) : 0;
    if (!id)
        throw SqlError(15388, 11, "There is no user table matching the input name '" + table + "' in the current "
                                  "database or you do not have permission to access the table.");
    int64_t stored = 0;
    // For text in row, ON stores 256, and OFF or 0 stores 0. Anything else must be digits only,
    // from 24 to 7000. For example, '100' stores 100, while '20' and '5000x' are refused; atoll
    // reads '5000x' as 5000, but the digit check catches it.
    if (option == "text in row") {
        if (value == "on")
            stored = 256;
        else if (value == "off" || value == "0")
            stored = 0;
        else {
            stored = std::atoll(value.c_str());
            if (stored < 24 || stored > 7000 || value.find_first_not_of("0123456789") != std::string::npos)
                throw SqlError(7634, 16, "Invalid value for text in row limit. Valid values are ON, OFF, 0, or 24 "
                                         "through 7000.");
        }
    } else if (option == "pintable" || option == "table lock on bulk load") {
        // Boolean options accept on/off, true/false and 1/0, and store 1 or 0.
        if (value != "on" && value != "off" && value != "true" && value != "false" && value != "1" && value != "0")
            throw SqlError(15241, 11, "Usage: sp_tableoption @TableNamePattern [, '@OptionName'] [, '@OptionValue'] "
                                      "where @OptionValue must be 'on' or 'off'.");
        stored = value == "on" || value == "true" || value == "1";
    } else {
        throw SqlError(15600, 15, "An invalid parameter or option was specified for procedure 'sp_tableoption'.");
    }
    // The option is stored under its lowered name, so 'PinTable' and 'pintable' write the same
    // option.
    SqliteStatement u(s.db, "INSERT OR REPLACE INTO " + catalog.Table("tw_tableoptions") + " VALUES (?, ?, ?)");
    u.Bind(1, id).Bind(2, option).Bind(3, stored).Step();
    return 0;
}

namespace sysproc_detail {

// Catalogue procedures take name patterns; a name holding pattern characters
// of its own ("[", "_") still finds itself.
bool NameMatches(const std::string& name, const std::string& pattern)
{
    // An empty pattern matches everything. Equality is tested before LIKE, so a table named 'x[1]'
    // matches itself even though the LIKE pattern 'x[1]' would match only 'x1'.
    return pattern.empty() || Lowered(name) == Lowered(pattern) || SqlFunctions::Like(name, pattern);
}

void CheckQualifier(const std::string& qualifier, const std::string& database)
{
    // An empty qualifier is always allowed; otherwise it must equal the database name, ignoring
    // case.
    if (!qualifier.empty() && Lowered(qualifier) != Lowered(database))
        throw SqlError(15250, 16, "The database name component of the object qualifier must be the name of the "
                                  "current database.");
}

} // namespace sysproc_detail

int SystemProcedures::SprocColumns(const Args& args)
{
    SessionState& s = x_.Session();
    std::string procedure = Text(args, 0, "@procedure_name");
    std::string owner = Text(args, 1, "@procedure_owner");
    const std::string qualifier = Text(args, 2, "@procedure_qualifier");
    const std::string columnPattern = Text(args, 3, "@column_name");
    sysproc_detail::CheckQualifier(qualifier, s.database);
    // Typed as owner.name, the name still finds its procedure.
    if (procedure.find('.') != std::string::npos) {
        // 'dbo.p' gives owner 'dbo', unless an owner was passed separately, and name 'p'. An
        // invalid parse leaves the text as it was.
        const ObjectName dotted = ObjectName::Parse(procedure);
        if (dotted.valid) {
            if (owner.empty())
                owner = dotted.owner;
            procedure = dotted.name;
        }
    }
    Catalog catalog(s.db, s.database);
    struct Routine {
        int64_t id;
        int uid;
        std::string owner;
    };
    std::vector<Routine> routines;
    {
        // Only procedures and the three function kinds are listed. The scan is ordered by name,
        // then uid, and the name pattern is applied in C++.
        SqliteStatement list(s.db, "SELECT id, name, uid FROM " + catalog.Table("tw_objects") +
                                       " WHERE xtype IN ('P ', 'FN', 'IF', 'TF') ORDER BY name, uid");
        while (list.Step())
            if (sysproc_detail::NameMatches(list.Text(1), procedure))
                routines.push_back({list.Int(0), static_cast<int>(list.Int(2)), catalog.UserName(static_cast<int>(list.Int(2)))});
    }
    // Without an owner the caller's own routine wins when there is one; otherwise every owner's is listed.
    const int caller = catalog.LoginUid(s.login);
    // Whether any matching routine belongs to the caller, computed once before choosing.
    const bool callerOwnsOne =
        std::any_of(routines.begin(), routines.end(), [&](const Routine& r) { return r.uid == caller; });
    std::vector<Routine> chosen;
    // With an owner pattern, routines whose owner name matches are chosen. Without one, the
    // caller's own routines are chosen when there are any, otherwise all of them.
    for (const Routine& r : routines)
        if (owner.empty() ? (!callerOwnsOne || r.uid == caller) : sysproc_detail::NameMatches(r.owner, owner))
            chosen.push_back(r);
    // The stable sort orders by lowered owner and keeps the name order within each owner.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Routine& a, const Routine& b) {
        return sysproc_detail::Lowered(a.owner) < sysproc_detail::Lowered(b.owner);
    });
    std::vector<Row> rows;
    for (const Routine& routine : chosen) {
        const int64_t id = routine.id;
        const std::string xtype = catalog.ObjectType(id);
        // Procedures get ';1' and functions ';0' appended to their name.
        const std::string procName = catalog.ObjectName(id) + (xtype == "P " ? ";1" : ";0");
        // Adds one row unless the column name fails the pattern. Every row repeats the database,
        // owner and decorated routine name.
        auto row = [&](const std::string& column, int columnType, const TypeSpec& t, bool nullable, int ordinal) {
            if (!sysproc_detail::NameMatches(column, columnPattern))
                return;
            const bool character = t.IsCharacter() || t.IsBinary();
            const bool numeric = t.IsInteger() || t.IsExactNumeric() || t.IsApproximate();
            // Floating-point types have no decimal scale: the server reports none.
            const bool scaled = numeric && !t.IsApproximate();
            // SQL_DATA_TYPE repeats DATA_TYPE, except that code 11 is reported as 9 with
            // SQL_DATETIME_SUB 3. CHAR_OCTET_LENGTH is filled only for character and binary types,
            // and RADIX is 10 for numeric ones.
            rows.push_back({Value::String(s.database), Value::String(routine.owner), Value::String(procName),
                            Value::String(column), Value::Int(columnType), Value::Int(sysproc_detail::OdbcType(t)),
                            Value::String(t.name), Value::Int(t.Precision()), Value::Int(t.StorageLength()),
                            scaled ? Value::Int(t.Scale()) : Value::Null(), numeric ? Value::Int(10) : Value::Null(),
                            Value::Int(nullable ? 1 : 0), Value::Null(), Value::Null(),
                            Value::Int(sysproc_detail::OdbcType(t) == 11 ? 9 : sysproc_detail::OdbcType(t)),
                            sysproc_detail::OdbcType(t) == 11 ? Value::Int(3) : Value::Null(),
                            character ? Value::Int(t.StorageLength()) : Value::Null(), Value::Int(ordinal),
                            Value::String(nullable ? "YES" : "NO"), Value::Int(t.XType())});
        };
        // A procedure reports an int return value as COLUMN_TYPE 5, not nullable.
        if (xtype == "P ") {
            row("@RETURN_VALUE", 5, TypeSpec{"int"}, false, 0);
        } else if (xtype == "FN") {
            // A scalar function's return type is parsed from its text at the first RETURNS token.
            // With no RETURNS token followed by a type, the return row is left out.
            const std::string text = catalog.Text(id);
            std::vector<Token> tokens = Lexer(text, true).Tokenize();
            size_t i = 0;
            while (i < tokens.size() && !tokens[i].Is("RETURNS"))
                ++i;
            if (i + 1 < tokens.size()) {
                size_t end = i + 1;
                const TypeSpec returns = Translator(tokens, text, nullptr).Type(i + 1, end);
                row("@RETURN_VALUE", 5, returns, true, 0);
            }
        } else {
            // A function returning a table reports it as its one result column.
            row("@TABLE_RETURN_VALUE", 3, TypeSpec{"table"}, false, 0);
        }
        // Parameters are numbered from 1. Output ones are COLUMN_TYPE 2 and the rest 1; all are
        // reported nullable.
        int ordinal = 1;
        for (const CatalogColumn& c : catalog.Columns(id))
            row(c.name, c.output ? 2 : 1, c.type, true, ordinal++);
    }
    x_.SendResult({sysproc_detail::Column("PROCEDURE_QUALIFIER", "nvarchar", 256),
                   sysproc_detail::Column("PROCEDURE_OWNER", "nvarchar", 256),
                   sysproc_detail::Column("PROCEDURE_NAME", "nvarchar", 268),
                   sysproc_detail::Column("COLUMN_NAME", "nvarchar", 256),
                   sysproc_detail::Column("COLUMN_TYPE", "smallint", 2), sysproc_detail::Column("DATA_TYPE", "smallint", 2),
                   sysproc_detail::Column("TYPE_NAME", "nvarchar", 256), sysproc_detail::Column("PRECISION", "int", 4),
                   sysproc_detail::Column("LENGTH", "int", 4), sysproc_detail::Column("SCALE", "smallint", 2),
                   sysproc_detail::Column("RADIX", "smallint", 2), sysproc_detail::Column("NULLABLE", "smallint", 2),
                   sysproc_detail::Column("REMARKS", "varchar", 254), sysproc_detail::Column("COLUMN_DEF", "nvarchar", 8000),
                   sysproc_detail::Column("SQL_DATA_TYPE", "smallint", 2),
                   sysproc_detail::Column("SQL_DATETIME_SUB", "smallint", 2),
                   sysproc_detail::Column("CHAR_OCTET_LENGTH", "int", 4),
                   sysproc_detail::Column("ORDINAL_POSITION", "int", 4), sysproc_detail::Column("IS_NULLABLE", "varchar", 254),
                   sysproc_detail::Column("SS_DATA_TYPE", "tinyint", 1)},
                  rows);
    return 0;
}

int SystemProcedures::HelpExtendedProc(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string name = Text(args, 0, "@funcname");
    // Extended procedures are read from master whichever database is current.
    Catalog master(s.db, "master");
    // The library's name is the procedure's text, as the server keeps it.
    std::string sql = "SELECT o.name, coalesce((SELECT c.text FROM " + master.Table("tw_comments") +
                      " AS c WHERE c.id = o.id), 'xplog70.dll') AS dll FROM " + master.Table("tw_objects") +
                      " AS o WHERE o.xtype = 'X '";
    std::vector<Value> params;
    // The filter is an exact match on the parsed bare name; any owner part is ignored.
    if (!name.empty()) {
        sql += " AND o.name = ?";
        params.push_back(Value::String(ObjectName::Parse(name).name));
    }
    x_.StreamQuery(sql + " ORDER BY o.name", params, {TypeSpec{"sysname"}, TypeSpec{"nvarchar", 255}});
    return 0;
}

// Extended procedures are registered in master whichever database is current;
// they are only ever names, as no library can be loaded here.
int SystemProcedures::AddExtendedProc(const Args& args)
{
    SessionState& s = x_.Session();
    // Refused inside an open transaction, checked before the arguments.
    if (s.tranCount > 0)
        throw SqlError(15002, 16, "The procedure 'sp_addextendedproc' cannot be executed within a transaction.");
    const std::string spelled = Text(args, 0, "@functname");
    const std::string dll = Text(args, 1, "@dllname");
    const ObjectName name = ObjectName::Parse(spelled);
    // Both arguments are required. The name may carry only 'dbo' as owner and no database.
    if (spelled.empty() || dll.empty() || !name.valid || !name.database.empty() ||
        !(name.owner.empty() || sysproc_detail::Lowered(name.owner) == "dbo"))
        throw SqlError(15600, 15, "An invalid parameter or option was specified for procedure 'sp_addextendedproc'.");
    Catalog master(s.db, "master");
    // An object of any kind with that name in master is a clash.
    if (master.ObjectId(name.name))
        throw SqlError(2714, 16, "There is already an object named '" + name.name + "' in the database.");
    const int64_t id = master.AddObject(name.name, "X ");
    // The library name is kept as the object's text, which HelpExtendedProc reads back.
    master.SetText(id, dll);
    return 0;
}

int SystemProcedures::DropExtendedProc(const Args& args)
{
    SessionState& s = x_.Session();
    if (s.tranCount > 0)
        throw SqlError(15002, 16, "The procedure 'sp_dropextendedproc' cannot be executed within a transaction.");
    const std::string spelled = Text(args, 0, "@functname");
    const ObjectName name = ObjectName::Parse(spelled);
    Catalog master(s.db, "master");
    // Only 'X ' objects are found. An invalid parse gives the same error as a missing one.
    const int64_t id = name.valid ? master.Resolve(name.owner, name.name, "X ") : 0;
    if (!id)
        throw SqlError(3701, 11, "Cannot drop the procedure '" + spelled +
                                     "', because it does not exist or you do not have permission.");
    master.DropObject(id);
    return 0;
}

int SystemProcedures::ExtendedProperty(const std::string& action, const Args& args)
{
    SessionState& s = x_.Session();
    const std::string name = Text(args, 0, "@name");
    // Drop takes no @value, so its level arguments start at position 1 instead of 2.
    const Value value = action == "drop" ? Value::Null() : Arg(args, 1, "@value");
    const size_t base = action == "drop" ? 1 : 2;
    std::string levels[6];
    static const char* const names[] = {"@level0type", "@level0name", "@level1type", "@level1name", "@level2type",
                                        "@level2name"};
    // Reads the six level arguments, each by name or by position from `base`.
    for (size_t i = 0; i < 6; ++i)
        levels[i] = Text(args, base + i, names[i]);
    if (name.empty())
        throw SqlError(15600, 15, "An invalid parameter or option was specified for procedure 'sp_" + action +
                                      "extendedproperty'.");
    Catalog catalog(s.db, s.database);
    // The object (and its column or parameter) must exist.
    std::string described = levels[1];
    // Existence is checked only when a level-1 type is given. The object is looked up by its
    // level-1 name alone, ignoring level 0, and with a level-2 type its column or parameter by
    // level-2 name. A level-0-only property is never checked.
    if (!levels[2].empty()) {
        const int64_t id = catalog.ObjectId(levels[3]);
        described = levels[1] + "." + levels[3];
        bool valid = id != 0;
        if (valid && !levels[4].empty()) {
            described += "." + levels[5];
            valid = catalog.ColumnId(id, levels[5]) != 0;
        }
        if (!valid)
            throw SqlError(15135, 16, "Object is invalid. Extended properties are not permitted on '" + described +
                                          "', or the object does not exist.");
    }
    const std::string table = catalog.Table("tw_extprops");
    // 'IS ?' rather than '= ?', so that an unused level bound as NULL matches a stored NULL.
    const std::string match = " WHERE name = ? AND level0type IS ? AND level0name IS ? AND level1type IS ? AND "
                              "level1name IS ? AND level2type IS ? AND level2name IS ?";
    // Empty level strings bind as NULL, matching how they are stored on add.
    auto bindLevels = [&](SqliteStatement& st, int first) {
        for (int i = 0; i < 6; ++i) {
            if (levels[i].empty())
                st.BindNull(first + i);
            else
                st.Bind(first + i, levels[i]);
        }
    };
    // One count decides every action: add needs none to exist, while update and drop need one.
    SqliteStatement exists(s.db, "SELECT count(*) FROM " + table + match);
    exists.Bind(1, name);
    bindLevels(exists, 2);
    exists.Step();
    const bool present = exists.Int(0) > 0;
    if (action == "add") {
        if (present)
            throw SqlError(15233, 16, "Property cannot be added. Property '" + name + "' already exists for '" +
                                          described + "'.");
        SqliteStatement ins(s.db, "INSERT INTO " + table + " (name, value, level0type, level0name, level1type, "
                                  "level1name, level2type, level2name) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        ins.Bind(1, name).BindValue(2, value);
        bindLevels(ins, 3);
        ins.Step();
        return 0;
    }
    if (!present)
        throw SqlError(15217, 16, "Property cannot be updated or deleted. Property '" + name + "' does not exist for '" +
                                      described + "'.");
    if (action == "update") {
        SqliteStatement up(s.db, "UPDATE " + table + " SET value = ?" + match);
        up.BindValue(1, value).Bind(2, name);
        bindLevels(up, 3);
        up.Step();
    } else {
        SqliteStatement del(s.db, "DELETE FROM " + table + match);
        del.Bind(1, name);
        bindLevels(del, 2);
        del.Step();
    }
    return 0;
}

int SystemProcedures::ObjectSearch(const Args& args)
{
    SessionState& s = x_.Session();
    std::string key = Text(args, 0, "@searchkey");
    const std::string dbPattern = Text(args, 2, "@dbname");
    // A limit of 0 or less means no limit, by the checks at the end of each loop.
    const bool caseSensitive = Arg(args, 3, "@casesensitive").integer != 0;
    const int64_t limit = Arg(args, 4, "@hitlimit").integer;
    // With a property name only objects carrying a matching extended property
    // are found; the value pattern then narrows those.
    const Value propName = Arg(args, 6, "@extpropname");
    const Value propValue = Arg(args, 7, "@extpropvalue");
    const bool byProperty = !propName.IsNull();
    const std::string namePattern = byProperty ? Text(args, 6, "@extpropname") : "";
    // Without a value pattern, any property value matches '%'.
    const std::string valuePattern = propValue.IsNull() ? "%" : Text(args, 7, "@extpropvalue");
    if (key.empty())
        key = "%";
    // LIKE ignores case; for a case-sensitive search capitals become bytes of
    // their own on both sides, which no lower-case letter can match.
    const auto marked = [](std::string text) {
        // Each capital A to Z becomes byte 1 to 26, in both subject and pattern. 'Abc' against
        // 'a%' then compares byte 1 with 'a' and fails, while 'Abc' against 'A%' still matches.
        // The pattern characters '%', '_' and '[' are left as they are.
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 1);
        return text;
    };
    const auto matches = [&](const std::string& pattern, const std::string& subject) {
        return caseSensitive ? SqlFunctions::Like(marked(subject), marked(pattern)) : SqlFunctions::Like(subject, pattern);
    };
    std::vector<Row> rows;
    for (const DatabaseInfo& d : s.server->Databases()) {
        // Empty, '%' or the literal text "N'%'" mean every database. Any other text must equal a
        // database name ignoring case; it is not used as a pattern.
        if (!dbPattern.empty() && dbPattern != "%" && dbPattern != "N'%'" &&
            sysproc_detail::Lowered(dbPattern) != sysproc_detail::Lowered(d.name))
            continue;
        if (d.suspect)
            continue; // its file cannot be read
        // Each database is searched on its own: the ones searched before may make room.
        const uint64_t searched = s.attached.BeginStatement();
        // Makes d's catalogue reachable on the session's connection for the queries below.
        s.attached.Use(s.db, d, s.database);
        s.attached.EndStatement(searched);
        Catalog catalog(s.db, d.name);
        // Objects other than system tables, by name; the key pattern is applied in C++.
        SqliteStatement q(s.db, "SELECT name, xtype, crdate, uid FROM " + catalog.Table("tw_objects") +
                                    " WHERE xtype <> 'S ' ORDER BY name");
        // The level-0 name is the owner and the level-1 name the object. A NULL level2type limits
        // the search to properties of the object itself.
        SqliteStatement props(s.db, "SELECT name, CAST(value AS TEXT) FROM " + catalog.Table("tw_extprops") +
                                        " WHERE level0name = ? AND level1name = ? AND level2type IS NULL");
        while (q.Step()) {
            const std::string name = q.Text(0);
            if (!matches(key, name))
                continue;
            const std::string owner = catalog.UserName(static_cast<int>(q.Int(3)));
            if (byProperty) {
                bool found = false;
                props.Reset();
                props.Bind(1, owner).Bind(2, name);
                // Stops at the first property whose name and value both match.
                while (!found && props.Step())
                    found = matches(namePattern, props.Text(0)) && matches(valuePattern, props.Text(1));
                if (!found)
                    continue;
            }
            rows.push_back({Value::String(d.name), Value::String(owner), Value::String(name),
                            Value::String(sysproc_detail::TypeDescription(q.Text(1))), Value::DateTime(q.Text(2))});
            // The hit limit counts across all databases, and the outer check stops the database
            // loop as well.
            if (limit > 0 && static_cast<int64_t>(rows.size()) >= limit)
                break;
        }
        if (limit > 0 && static_cast<int64_t>(rows.size()) >= limit)
            break;
    }
    x_.SendResult({sysproc_detail::Column("Database Name", "nvarchar", 256), sysproc_detail::Column("Owner", "nvarchar", 256),
                   sysproc_detail::Column("Object Name", "nvarchar", 256), sysproc_detail::Column("Object Type", "nvarchar", 60),
                   sysproc_detail::Column("Create Date", "datetime", 8)},
                  rows);
    return 0;
}

int SystemProcedures::Databases(const Args&)
{
    std::vector<Row> rows;
    // Each database is listed with a fixed size of 1024 and no remarks.
    for (const DatabaseInfo& d : x_.Session().server->Databases())
        rows.push_back({Value::String(d.name), Value::Int(1024), Value::Null()});
    x_.SendResult({sysproc_detail::Column("DATABASE_NAME", "nvarchar", 256), sysproc_detail::Column("DATABASE_SIZE", "int", 4),
                   sysproc_detail::Column("REMARKS", "varchar", 254)},
                  rows);
    return 0;
}

int SystemProcedures::Tables(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string pattern = Text(args, 0, "@table_name");
    Catalog catalog(s.db, s.database);
    // tw_like takes the pattern first and the name second. An empty pattern becomes '%' and lists
    // every table, view and system table. The owner is always 'dbo'.
    x_.StreamQuery("SELECT ? AS TABLE_QUALIFIER, 'dbo' AS TABLE_OWNER, name AS TABLE_NAME, CASE xtype WHEN 'U ' THEN "
                   "'TABLE' WHEN 'V ' THEN 'VIEW' ELSE 'SYSTEM TABLE' END AS TABLE_TYPE, NULL AS REMARKS FROM " +
                       catalog.Table("tw_objects") + " WHERE xtype IN ('U ', 'V ', 'S ') AND tw_like(?, name) "
                   "ORDER BY TABLE_TYPE, name",
                   {Value::String(s.database), Value::String(pattern.empty() ? "%" : pattern)},
                   {TypeSpec{"sysname"}, TypeSpec{"sysname"}, TypeSpec{"sysname"}, TypeSpec{"varchar", 32},
                    TypeSpec{"varchar", 254}});
    return 0;
}

int SystemProcedures::ExecuteSql(const Args& args)
{
    // Only the statement alone is supported. A false from RunDynamicBatch becomes return status 1.
    if (args.size() > 1)
        throw SqlError::NotSupported("sp_executesql with parameters");
    return x_.RunDynamicBatch(Text(args, 0, "@statement")) ? 0 : 1;
}

int SystemProcedures::AddType(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string name = Text(args, 0, "@typename");
    const std::string physical = Text(args, 1, "@phystype");
    const std::string nullType = sysproc_detail::Lowered(Text(args, 2, "@nulltype"));
    if (name.empty() || physical.empty())
        throw SqlError(15600, 15, "An invalid parameter or option was specified for procedure 'sp_addtype'.");
    const std::vector<Token> tokens = Lexer(physical, true).Tokenize();
    TypeSpec base;
    // A type text that fails to parse, or leaves tokens after the type (such as 'int extra'),
    // becomes an empty TypeSpec and is refused below as not existing.
    try {
        size_t end = 0;
        base = Translator(tokens, physical, nullptr).Type(0, end);
        if (tokens[end].kind != TokenKind::End)
            base = TypeSpec{};
    } catch (const SqlError&) {
    }
    // sysname and timestamp are refused as base types even though they parse.
    if (!base.IsSupported() || base.name == "sysname" || base.name == "timestamp")
        throw SqlError(15036, 16, "The data type '" + physical + "' does not exist.");
    // 'nonull' is accepted alongside 'not null' and counts as NOT NULL, since only 'null' allows
    // nulls.
    if (nullType != "" && nullType != "null" && nullType != "not null" && nullType != "nonull")
        throw SqlError(15040, 16, "User-defined data types can only be NULL or NOT NULL, not '" + nullType + "'.");
    Catalog catalog(s.db, s.database);
    TypeSpec existing;
    existing.name = name;
    // A built-in type name, or an existing user type, counts as a clash.
    if (existing.IsSupported() || catalog.ResolveUserType(existing))
        throw SqlError(15029, 16, "The type '" + name + "' already exists, or you do not have permission to create it.");
    // With no @nulltype, the session's ANSI_NULL_DFLT_ON setting decides.
    const bool allowNulls = nullType.empty() ? s.options.ansiNullDefaultOn : nullType == "null";
    catalog.AddUserType(name, base, allowNulls);
    x_.Inform("Type added.", 15089, 10);
    return 0;
}

int SystemProcedures::DropType(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string name = Text(args, 0, "@typename");
    Catalog catalog(s.db, s.database);
    TypeSpec type;
    type.name = name;
    if (name.empty() || !catalog.ResolveUserType(type))
        throw SqlError(15148, 16, "The data type or table name given does not exist or you do not have permission.");
    // A type still used anywhere the catalogue tracks is not dropped.
    if (catalog.TypeInUse(type.userType))
        throw SqlError(15180, 16, "Cannot drop. The data type is being used.");
    catalog.DropUserType(type.userType);
    x_.Inform("Type has been dropped.", 15090, 10);
    return 0;
}

int SystemProcedures::MarkSystemObject(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string spelled = Text(args, 0, "@objname");
    const ObjectName name = ObjectName::Parse(spelled);
    Catalog catalog(s.db, s.database);
    // Any kind of object is accepted; the name resolves through owner and bare name.
    const int64_t id = name.valid ? catalog.Resolve(name.owner, name.name) : 0;
    if (!id)
        return 1; // as SQL Server's own: a name it cannot find only fails the return status
    catalog.MarkSystem(id);
    return 0;
}

namespace sysproc_detail {

// The options sp_dboption knows: the sysdatabases.status bit of those a
// database keeps, and for the others the one setting every database here has
// (as DATABASEPROPERTYEX reports it).
struct DbOptionEntry {
    const char* name;
    // The status bit in master.tw_database_status for options a database keeps; 0 for the others.
    int64_t bit;
    // For a bit-less option with no DatabaseOptions rule, the value every database reports.
    bool fixedOn;
};

// Listed in the order sp_dboption shows them. DbOption's prefix matching compares against these
// names lowered.
constexpr DbOptionEntry kDbOptions[] = {
    {"ANSI null default", 0, false}, {"ANSI nulls", 0, false}, {"ANSI padding", 0, false},
    {"ANSI warnings", 0, false}, {"arithabort", 0, false}, {"auto create statistics", 0, true},
    {"auto update statistics", 0, true}, {"autoclose", 0, false}, {"autoshrink", 0, false},
    {"concat null yields null", 0, false}, {"cursor close on commit", 0, false}, {"db chaining", 0, false},
    {"dbo use only", 0, false}, {"default to local cursor", 0, false}, {"merge publish", 0, false},
    {"numeric roundabort", 0, false}, {"offline", 0, false}, {"published", 0, false},
    {"quoted identifier", 0, false}, {"read only", 0, false}, {"recursive triggers", 0, false},
    {"select into/bulkcopy", 4, false}, {"single user", 0, false}, {"subscribed", 0, false},
    {"torn page detection", 0, true}, {"trunc. log on chkpt.", 8, false}};

// Checks in order: a status bit, else a rule DatabaseOptions knows for the lowered name, else the
// fixed value.
bool DbOptionSet(sqlite3* db, const std::string& database, const DbOptionEntry& entry, int64_t status)
{
    if (entry.bit)
        return (status & entry.bit) != 0;
    if (const DatabaseOptions::Rule* rule = DatabaseOptions::FindDbOption(Lowered(entry.name)))
        return DatabaseOptions::IsOn(db, database, *rule);
    return entry.fixedOn;
}

} // namespace sysproc_detail

// sp_dboption: without arguments the options there are, with a database the
// ones set on it, with an option and a value sets it. The options a database
// keeps here are those of its recovery (truncating the log on checkpoint,
// minimal logging of bulk copies); the others are refused, not pretended.
int SystemProcedures::DbOption(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string database = Text(args, 0, "@dbname");
    const std::string option = Text(args, 1, "@optname");
    const std::string value = sysproc_detail::Lowered(Text(args, 2, "@optvalue"));
    // Without a database, only the option names are listed.
    if (database.empty()) {
        std::vector<Row> rows;
        for (const auto& entry : sysproc_detail::kDbOptions)
            rows.push_back({Value::String(entry.name)});
        x_.SendResult({sysproc_detail::Column("Settable database options:", "varchar", 35)}, rows);
        return 0;
    }
    DatabaseInfo info;
    if (!s.server->FindDatabase(database, &info))
        throw SqlError(15010, 16, "The database '" + database + "' does not exist. Use sp_helpdb to show available "
                                  "databases.");
    // A database without a status row reads as 0, which means every bit is off.
    SqliteStatement get(s.db, "SELECT status FROM master.tw_database_status WHERE name = ?");
    get.Bind(1, info.name);
    const int64_t status = get.Step() ? get.Int(0) : 0;
    if (option.empty()) {
        std::vector<Row> rows;
        for (const auto& entry : sysproc_detail::kDbOptions)
            if (sysproc_detail::DbOptionSet(s.db, info.name, entry, status))
                rows.push_back({Value::String(entry.name)});
        x_.SendResult({sysproc_detail::Column("The following options are set:", "varchar", 35)}, rows);
        return 0;
    }
    // An option may be named by the start of its name, as long as that names one.
    const std::string wanted = sysproc_detail::Lowered(option);
    const sysproc_detail::DbOptionEntry* found = nullptr;
    int matches = 0;
    // An exact name stops the search at once. Otherwise every name starting with the text counts:
    // 'trunc' finds only 'trunc. log on chkpt.', while 'auto' matches four options and is refused
    // as not unique.
    for (const auto& entry : sysproc_detail::kDbOptions) {
        const std::string name = sysproc_detail::Lowered(entry.name);
        if (name == wanted) {
            found = &entry;
            matches = 1;
            break;
        }
        if (name.rfind(wanted, 0) == 0) {
            found = &entry;
            ++matches;
        }
    }
    if (!found)
        throw SqlError(15011, 16, "Database option '" + option + "' does not exist. Specify a valid database option.");
    if (matches > 1)
        throw SqlError(15242, 16, "Database option '" + option + "' is not unique.");
    // Without a value, the option's current setting is shown as ON or OFF.
    if (value.empty()) {
        std::vector<Row> rows{
            {Value::String(found->name),
             Value::String(sysproc_detail::DbOptionSet(s.db, info.name, *found, status) ? "ON" : "OFF")}};
        x_.SendResult({sysproc_detail::Column("OptionName", "varchar", 35),
                       sysproc_detail::Column("CurrentSetting", "varchar", 3)},
                      rows);
        return 0;
    }
    // Only true/on and false/off are accepted; anything else gets the usage message.
    const bool on = value == "true" || value == "on";
    if (!on && value != "false" && value != "off")
        throw SqlError(15241, 16, "Usage: sp_dboption [dbname [,optname [,'true' | 'false']]]");
    // Options with a DatabaseOptions rule are set through it, ahead of the bit and fixed cases.
    if (const DatabaseOptions::Rule* rule = DatabaseOptions::FindDbOption(sysproc_detail::Lowered(found->name))) {
        DatabaseOptions::Set(s.db, info.name, *rule, DatabaseOptions::Setting(*rule, on));
        return 0;
    }
    if (!found->bit) {
        // What every database here already is needs no change; anything else cannot be kept.
        if (on == found->fixedOn)
            return 0;
        throw SqlError::NotSupported(std::string("Setting the database option '") + found->name + "' to " +
                                     (on ? "true" : "false"));
    }
    // tempdb refuses the bit options only; options handled by rules above are not affected.
    if (sysproc_detail::Lowered(info.name) == "tempdb")
        throw SqlError(5058, 16, std::string("Option '") + found->name + "' cannot be set in database 'tempdb'.");
    SqliteStatement put(s.db, "INSERT OR REPLACE INTO master.tw_database_status VALUES (?, ?)");
    // Sets or clears only this option's bit and keeps the others. For example, status 8 with
    // 'select into/bulkcopy' turned on gives 12, and turning it off gives 8 again.
    put.Bind(1, info.name).Bind(2, on ? (status | found->bit) : (status & ~found->bit)).Step();
    return 0;
}

// sp_helpindex: a table's or view's indexes, each with its kind and its key columns.
int SystemProcedures::HelpIndex(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string spelled = Text(args, 0, "@objname");
    const ObjectName name = ObjectName::Parse(spelled);
    // The database comes from the name's qualifier when the name parses, otherwise the current
    // one.
    const std::string database = name.valid ? x_.ResolveDatabase(name.database) : s.database;
    Catalog catalog(s.db, database);
    // Tables, views and system tables only; the owner is passed without the caller's uid.
    const int64_t id = name.valid && !name.name.empty() ? catalog.Resolve(name.owner, name.name, "U V S ") : 0;
    if (!id)
        throw SqlError(15009, 16, "The object '" + spelled + "' does not exist in database '" + database +
                                      "' or is invalid for this operation.");
    // Indexes are ordered by name. The subquery finds a PK or UQ constraint with the index's name
    // on the same table.
    SqliteStatement indexes(s.db, "SELECT i.indid, i.name, i.status, (SELECT k.xtype FROM " +
                                      catalog.Table("tw_objects") + " AS k WHERE k.parent_obj = i.id AND k.name = "
                                      "i.name AND k.xtype IN ('PK', 'UQ')) FROM " + catalog.Table("tw_indexes") +
                                      " AS i WHERE i.id = ? ORDER BY i.name");
    indexes.Bind(1, id);
    // Prepared once, then reset and rebound for each index.
    SqliteStatement keys(s.db, "SELECT c.name FROM " + catalog.Table("tw_indexkeys") + " AS k JOIN " +
                                   catalog.Table("tw_columns") + " AS c ON c.id = k.id AND c.colid = k.colid "
                                   "WHERE k.id = ? AND k.indid = ? ORDER BY k.keyno");
    std::vector<Row> rows;
    while (indexes.Step()) {
        const int64_t status = indexes.Int(2);
        const std::string constraint = indexes.IsNull(3) ? "" : indexes.Text(3);
        // Status bit 16 gives clustered and bit 2 gives unique; the constraint kind adds 'primary
        // key' or 'unique key'.
        std::string description = (status & 16) ? "clustered" : "nonclustered";
        if (status & 2)
            description += ", unique";
        if (constraint == "PK")
            description += ", primary key";
        else if (constraint == "UQ")
            description += ", unique key";
        description += " located on PRIMARY";
        std::string columns;
        keys.Reset();
        keys.Bind(1, id).Bind(2, indexes.Int(0));
        while (keys.Step())
            columns += (columns.empty() ? "" : ", ") + keys.Text(0);
        rows.push_back({Value::String(indexes.Text(1)), Value::String(description), Value::String(columns)});
    }
    // An object with no indexes gets only a message, no result set.
    if (rows.empty()) {
        x_.Inform("The object does not have any indexes.", 0, 0);
        return 0;
    }
    x_.SendResult({sysproc_detail::Column("index_name", "nvarchar", 256),
                   sysproc_detail::Column("index_description", "varchar", 210),
                   sysproc_detail::Column("index_keys", "nvarchar", 4252)},
                  rows);
    return 0;
}

// sp_spaceused: the space a table, or the whole database, takes, in the pages
// sysindexes counts (8 KB each) and, for the database, its file's size.
int SystemProcedures::SpaceUsed(const Args& args)
{
    SessionState& s = x_.Session();
    Catalog catalog(s.db, s.database);
    const std::string spelled = Text(args, 0, "@objname");
    // indid below 2 is the table's own data and above 1 its other indexes. The kb helper
    // multiplies pages by 8, so 10 pages become '80 KB'.
    const std::string pages = "SELECT coalesce(sum(CASE WHEN indid < 2 THEN rows END), 0), "
                              "coalesce(sum(reserved), 0), coalesce(sum(CASE WHEN indid < 2 THEN dpages END), 0), "
                              "coalesce(sum(CASE WHEN indid > 1 THEN used END), 0) FROM " +
                              catalog.Table("sysindexes");
    auto kb = [](int64_t count) { return std::to_string(count * 8) + " KB"; };
    if (spelled.empty()) {
        const std::string schema = Translator::Quote(s.database);
        const int64_t pageSize = SqliteStatement::QueryInt(s.db, "PRAGMA " + schema + ".page_size");
        const int64_t pageCount = SqliteStatement::QueryInt(s.db, "PRAGMA " + schema + ".page_count");
        const int64_t freePages = SqliteStatement::QueryInt(s.db, "PRAGMA " + schema + ".freelist_count");
        auto mb = [pageSize](int64_t count) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(count * pageSize) / (1024.0 * 1024.0));
            return std::string(text);
        };
        x_.SendResult({sysproc_detail::Column("database_name", "nvarchar", 256),
                       sysproc_detail::Column("database_size", "varchar", 18),
                       sysproc_detail::Column("unallocated space", "varchar", 18)},
                      {{Value::String(s.database), Value::String(mb(pageCount)), Value::String(mb(freePages))}});
        // The totals for the database sum the pages of user tables only.
        SqliteStatement total(s.db, pages + " WHERE id IN (SELECT id FROM " + catalog.Table("tw_objects") +
                                        " WHERE xtype = 'U ')");
        total.Step();
        // unused is reserved minus data minus index pages, for the whole database or, below, for
        // one table.
        x_.SendResult({sysproc_detail::Column("reserved", "varchar", 18), sysproc_detail::Column("data", "varchar", 18),
                       sysproc_detail::Column("index_size", "varchar", 18),
                       sysproc_detail::Column("unused", "varchar", 18)},
                      {{Value::String(kb(total.Int(1))), Value::String(kb(total.Int(2))),
                        Value::String(kb(total.Int(3))),
                        Value::String(kb(total.Int(1) - total.Int(2) - total.Int(3)))}});
        return 0;
    }
    const ObjectName name = ObjectName::Parse(spelled);
    // Database-qualified names are refused, and only user tables are found.
    const int64_t id = name.valid && name.database.empty() ? catalog.Resolve(name.owner, name.name, "U ") : 0;
    if (!id)
        throw SqlError(15009, 16, "The object '" + spelled + "' does not exist in database '" + s.database +
                                      "' or is invalid for this operation.");
    SqliteStatement table(s.db, pages + " WHERE id = ?");
    table.Bind(1, id).Step();
    x_.SendResult({sysproc_detail::Column("name", "nvarchar", 256), sysproc_detail::Column("rows", "char", 11),
                   sysproc_detail::Column("reserved", "varchar", 18), sysproc_detail::Column("data", "varchar", 18),
                   sysproc_detail::Column("index_size", "varchar", 18), sysproc_detail::Column("unused", "varchar", 18)},
                  {{Value::String(catalog.ObjectName(id)), Value::String(std::to_string(table.Int(0))),
                    Value::String(kb(table.Int(1))), Value::String(kb(table.Int(2))), Value::String(kb(table.Int(3))),
                    Value::String(kb(table.Int(1) - table.Int(2) - table.Int(3)))}});
    return 0;
}

// sp_lock [spid1 [, spid2]]: the locks syslockinfo holds, spelled out.
int SystemProcedures::Lock(const Args& args)
{
    SystemViews::Refresh(x_.Session(), "syslockinfo");
    std::vector<Value> spids;
    // Up to two spid filters, each by name or by position; NULL ones are dropped.
    for (size_t i = 0; i < 2; ++i) {
        const Value v = Arg(args, i, i == 0 ? "@spid1" : "@spid2");
        if (!v.IsNull())
            spids.push_back(v);
    }
    std::string where;
    // Builds ' WHERE req_spid IN (?, ?)' with one placeholder per spid, bound from `spids` in
    // order. One spid gives ' WHERE req_spid IN (?)', and none gives no filter.
    for (size_t i = 0; i < spids.size(); ++i)
        where += (i ? ", ?" : " WHERE req_spid IN (?");
    if (!where.empty())
        where += ")";
    // rsc_type, req_mode and req_status are turned into their short names; unknown values fall to
    // '', 'NULL' and 'WAIT'.
    x_.StreamQuery("SELECT req_spid AS spid, rsc_dbid AS dbid, rsc_objid AS ObjId, rsc_indid AS IndId, "
                   "CASE rsc_type WHEN 2 THEN 'DB' WHEN 3 THEN 'FIL' WHEN 5 THEN 'TAB' WHEN 6 THEN 'PAG' "
                   "WHEN 7 THEN 'KEY' WHEN 8 THEN 'EXT' WHEN 9 THEN 'RID' ELSE '' END AS Type, rsc_text AS Resource, "
                   "CASE req_mode WHEN 1 THEN 'Sch-S' WHEN 2 THEN 'Sch-M' WHEN 3 THEN 'S' WHEN 4 THEN 'U' "
                   "WHEN 5 THEN 'X' WHEN 6 THEN 'IS' WHEN 7 THEN 'IU' WHEN 8 THEN 'IX' WHEN 9 THEN 'SIU' "
                   "WHEN 10 THEN 'SIX' WHEN 11 THEN 'UIX' WHEN 12 THEN 'BU' ELSE 'NULL' END AS Mode, "
                   "CASE req_status WHEN 1 THEN 'GRANT' WHEN 2 THEN 'CNVT' ELSE 'WAIT' END AS Status "
                   "FROM temp.tw_syslockinfo" + where + " ORDER BY spid, dbid, ObjId, Type",
                   spids,
                   {TypeSpec{"smallint"}, TypeSpec{"smallint"}, TypeSpec{"int"}, TypeSpec{"smallint"},
                    TypeSpec{"nchar", 4}, TypeSpec{"nchar", 16}, TypeSpec{"nvarchar", 8}, TypeSpec{"nvarchar", 5}});
    return 0;
}

void SystemProcedures::Dbcc(const ParsedStatement& st, const std::vector<Token>& tokens)
{
    SessionState& s = x_.Session();
    const std::string command = sysproc_detail::Lowered(st.target);
    std::vector<std::string> args;
    // The arguments are the raw token texts from exprBegin to the first ')', with commas skipped;
    // (a, b) gives 'a' and 'b'.
    if (st.exprBegin)
        for (size_t i = st.exprBegin; i < st.end && !tokens[i].IsOp(")"); ++i)
            if (!tokens[i].IsOp(","))
                args.push_back(tokens[i].text);
    const std::string done = "DBCC execution completed. If DBCC printed error messages, contact your system "
                             "administrator.";
    // A missing argument and an unknown table give the same error, except for the quoted name.
    if (command == "checktable") {
        if (args.empty())
            throw SqlError(2501, 16, "Could not find a table or object named ''. Check sysobjects.");
        const ObjectName name = ObjectName::Parse(args[0]);
        const std::string db = x_.ResolveDatabase(name.database);
        Catalog catalog(s.db, db);
        const int64_t id = catalog.ObjectId(name.name, "U S ");
        if (!id)
            throw SqlError(2501, 16, "Could not find a table or object named '" + args[0] + "'. Check sysobjects.");
        const std::string table = catalog.ObjectName(id);
        // Rows are counted only for user tables; system tables report 0.
        const int64_t rows = catalog.ObjectType(id) == "U "
                                 ? SqliteStatement::QueryInt(s.db, "SELECT count(*) FROM " + catalog.Table(Translator::Quote(table)))
                                 : 0;
        // quick_check covers the whole database schema, not only the named table. Any line other
        // than 'ok' is gathered into the error.
        SqliteStatement check(s.db, "PRAGMA " + Translator::Quote(db) + ".quick_check");
        std::string problems;
        while (check.Step())
            if (check.Text(0) != "ok")
                problems += check.Text(0) + "\n";
        if (!problems.empty())
            throw SqlError(8928, 16, "Table error: object '" + table + "': " + problems);
        x_.Inform("DBCC results for '" + table + "'.", 2536, 10);
        // Pages are estimated at 50 rows each: 120 rows report 3 pages, and 0 rows report 1.
        x_.Inform("There are " + std::to_string(rows) + " rows in " + std::to_string(rows / 50 + 1) +
                      " pages for object '" + table + "'.", 2593, 10);
        x_.Inform(done, 2528, 10);
        return;
    }
    if (command == "dbreindex") {
        // Rebuilds one index of the table, or all of them without a name.
        const ObjectName name = ObjectName::Parse(args.empty() ? std::string() : args[0]);
        Catalog catalog(s.db, s.database);
        const int64_t id =
            name.valid ? catalog.Resolve(name.owner, name.name, "U ", catalog.LoginUid(s.login)) : 0;
        if (!id)
            throw SqlError(2501, 16, "Could not find a table or object named '" + (args.empty() ? "" : args[0]) +
                                         "'. Check sysobjects.");
        const std::string index = args.size() > 1 ? args[1] : std::string();
        // An empty index name binds '' twice, so the filter passes every index of the table.
        SqliteStatement stored(s.db, "SELECT sqlname FROM " + catalog.Table("tw_indexes") +
                                         " WHERE id = ? AND (? = '' OR name = ?)");
        stored.Bind(1, id).Bind(2, index).Bind(3, index);
        std::vector<std::string> names;
        while (stored.Step())
            names.push_back(stored.Text(0));
        if (!index.empty() && names.empty())
            throw SqlError(2536, 16, "Index '" + index + "' not found on table '" + catalog.ObjectName(id) + "'.");
        // Keys kept without an index of the storage's own have nothing to rebuild.
        SqliteStatement present(s.db, "SELECT count(*) FROM " + Translator::Quote(s.database) +
                                          ".sqlite_master WHERE type = 'index' AND name = ?");
        // Only names present in SQLite's schema are reindexed; an empty sqlname is skipped.
        for (const std::string& sqliteName : names) {
            present.Reset();
            present.Bind(1, sqliteName).Step();
            if (!sqliteName.empty() && present.Int(0) > 0)
                SqliteStatement(s.db, "REINDEX " + Translator::Quote(s.database) + "." + Translator::Quote(sqliteName))
                    .Step();
        }
        x_.Inform(done, 2528, 10);
        return;
    }
    if (command == "checkdb") {
        // The first problem line ends the check with an error; a clean check sends the two
        // messages.
        SqliteStatement check(s.db, "PRAGMA " + Translator::Quote(s.database) + ".quick_check");
        while (check.Step())
            if (check.Text(0) != "ok")
                throw SqlError(8928, 16, "Database error: " + check.Text(0));
        x_.Inform("CHECKDB found 0 allocation errors and 0 consistency errors in database '" + s.database + "'.", 8989, 10);
        x_.Inform(done, 2528, 10);
        return;
    }
    if (command == "inputbuffer") {
        const int spid = args.empty() ? 0 : std::atoi(args[0].c_str());
        // Declared outside the branches, so a lock LockSession takes stays held while the other
        // session's text is copied.
        std::unique_lock<std::mutex> lock;
        std::string text;
        bool found = false;
        // The caller's own session is read without taking the server's session lock.
        if (spid == s.spid) {
            text = s.Info(&SessionState::lastBatch);
            found = true;
        } else if (SessionState* other = s.server->LockSession(spid, lock)) {
            text = other->Info(&SessionState::lastBatch);
            found = true;
        }
        if (!found)
            throw SqlError(7940, 16, "System processes cannot be specified; SPID " + std::to_string(spid) +
                                         " is not an active process ID.");
        // Cut to 255 bytes, which can split a multi-byte character at the end.
        if (text.size() > 255)
            text.resize(255);
        x_.SendResult({sysproc_detail::Column("EventType", "nvarchar", 60), sysproc_detail::Column("Parameters", "int", 4),
                       sysproc_detail::Column("EventInfo", "nvarchar", 510)},
                      {{Value::String("Language Event"), Value::Int(0), Value::String(text)}});
        x_.Inform(done, 2528, 10);
        return;
    }
    if (command == "useroptions") {
        const SessionOptions& o = s.options;
        // These four settings are always listed; the flags below appear only when on.
        std::vector<Row> rows = {{Value::String("textsize"), Value::String(std::to_string(o.textSize))},
                                 {Value::String("language"), Value::String("us_english")},
                                 {Value::String("dateformat"), Value::String(o.dateFormat)},
                                 {Value::String("datefirst"), Value::String(std::to_string(o.dateFirst))}};
        auto flag = [&](const char* name, bool on) {
            if (on)
                rows.push_back({Value::String(name), Value::String("SET")});
        };
        flag("quoted_identifier", o.quotedIdentifier);
        flag("arithabort", o.arithAbort);
        flag("arithignore", o.arithIgnore);
        flag("ansi_null_dflt_on", o.ansiNullDefaultOn);
        flag("ansi_warnings", o.ansiWarnings);
        flag("ansi_padding", o.ansiPadding);
        flag("ansi_nulls", o.ansiNulls);
        flag("concat_null_yields_null", o.concatNullYieldsNull);
        flag("implicit_transactions", o.implicitTransactions);
        flag("cursor_close_on_commit", o.cursorCloseOnCommit);
        flag("nocount", o.noCount);
        flag("xact_abort", o.xactAbort);
        // rowcount is listed only when it is non-zero.
        if (o.rowCount)
            rows.push_back({Value::String("rowcount"), Value::String(std::to_string(o.rowCount))});
        rows.push_back({Value::String("isolation level"), Value::String(sysproc_detail::Lowered(o.isolationLevel))});
        x_.SendResult({sysproc_detail::Column("Set Option", "nvarchar", 256), sysproc_detail::Column("Value", "nvarchar", 256)},
                      rows);
        x_.Inform(done, 2528, 10);
        return;
    }
    // Accepted and reported as done, with nothing to free here.
    if (command == "freeproccache" || command == "dropcleanbuffers" || command == "freesystemcache") {
        x_.Inform(done, 2528, 10);
        return;
    }
    // DbccReport handles the remaining reporting commands and returns true when it has.
    if (DbccReport(command, args, st.words))
        return;
    // DBCC <library> (FREE) unloads an extended-procedure library; none stays loaded here.
    if (args.size() == 1 && sysproc_detail::Lowered(args[0]) == "free") {
        x_.Inform(done, 2528, 10);
        return;
    }
    // Every other DBCC command falls through to this error.
    throw SqlError(2526, 16, "Incorrect DBCC statement. Check documentation for the correct DBCC syntax and options.");
}

} // namespace tw::server
