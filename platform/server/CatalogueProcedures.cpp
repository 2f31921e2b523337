// sp_helpconstraint, sp_columns, sp_depends and sp_configure, and the DBCC
// reports DBA scripts run (SQLPERF(LOGSPACE), SHOWCONTIG), over the catalogue.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/server/BufferedSink.h"
#include "platform/server/Catalog.h"
#include "platform/server/ConstraintStates.h"
#include "platform/server/Executor.h"
#include "platform/server/Lexer.h"
#include "platform/server/ModuleDefinition.h"
#include "platform/server/ObjectName.h"
#include "platform/server/ServerState.h"
#include "platform/server/SessionState.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/SystemProcedures.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace catalogue_procs_detail {

using sysproc_detail::Column;

// The user table or view an @objname names, or 15009.
int64_t NamedObject(Catalog& catalog, const std::string& spelled, const std::string& xtypes, int callerUid)
{
    // Parses the spelling first. A spelling that will not parse, or one with no object name, skips
    // the lookup and ends in the same 15009 as a missing object. Otherwise Resolve applies the
    // owner rules: with no owner it tries the caller's own object before dbo's. A non-empty xtypes
    // string keeps only those two-character types.
    const ObjectName name = ObjectName::Parse(spelled);
    const int64_t id = name.valid && !name.name.empty() ? catalog.Resolve(name.owner, name.name, xtypes, callerUid) : 0;
    if (!id)
        throw SqlError(15009, 16, "The object '" + spelled + "' does not exist in database '" + catalog.Schema() +
                                      "' or is invalid for this operation.");
    return id;
}

// Joins the name of the object's owning user to the object's own name, so an owner 'dbo' and a
// table 'Orders' give "dbo.Orders".
std::string OwnerDotName(const Catalog& catalog, int64_t id)
{
    return catalog.UserName(catalog.ObjectUid(id)) + "." + catalog.ObjectName(id);
}

std::string ColumnName(sqlite3* db, const Catalog& catalog, int64_t table, int64_t colid)
{
    // Reads tw_columns by table id and colid directly, without going through Catalog::Columns and
    // its memo. An unknown colid gives an empty name instead of an error, so a key list can show a
    // blank entry.
    SqliteStatement q(db, "SELECT name FROM " + catalog.Table("tw_columns") + " WHERE id = ? AND colid = ?");
    q.Bind(1, table).Bind(2, colid);
    return q.Step() ? q.Text(0) : std::string();
}

// The one column of the table a check's text names, or empty when it names none or several.
std::string CheckedColumn(const std::string& text, const std::vector<CatalogColumn>& columns)
{
    // Both the text and the column names are lowered, so the match ignores case. Each column
    // counts once, at its first occurrence that stands alone; the loop then breaks to the next
    // column. With columns price and qty, "([qty]>0)" gives "qty", because brackets are not word
    // characters. "(price>qty)" names two columns and gives empty.
    const std::string lower = sysproc_detail::Lowered(text);
    std::string found;
    for (const CatalogColumn& c : columns) {
        const std::string name = sysproc_detail::Lowered(c.name);
        for (size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
            // Letters, digits, '_', '@' and '#' count as parts of a word. So "qty" inside
            // "qty_max", "@qty" or "#qty" is not taken as the column.
            auto word = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '@' || ch == '#'; };
            const bool alone = (at == 0 || !word(lower[at - 1])) &&
                               (at + name.size() >= lower.size() || !word(lower[at + name.size()]));
            if (!alone)
                continue;
            // A second, different column makes the check table-level at once, and no further
            // columns are looked at.
            if (!found.empty() && found != c.name)
                return {};
            found = c.name;
            break;
        }
    }
    return found;
}

// What sp_columns reports of a type, as ODBC 2 describes it: precision, length, scale.
struct OdbcShape {
    // The sizes sp_columns reports. hasScale decides whether SCALE is sent as a number or as NULL,
    // since a scale of 0 and no scale differ.
    int precision = 0;
    int length = 0;
    bool hasScale = false;
    int scale = 0;
};

OdbcShape ShapeOf(const TypeSpec& t)
{
    OdbcShape s;
    const std::string& n = t.name;
    // The declared length in characters. kMax is reported as 2147483647, and a negative length
    // (none given) is taken as 1.
    const int chars = t.length == TypeSpec::kMax ? 2147483647 : t.length < 0 ? 1 : t.length;
    // Single-byte types report the same figure for precision and length, so varchar(30) gives 30
    // and 30.
    if (n == "char" || n == "varchar" || n == "binary" || n == "varbinary") {
        s.precision = s.length = chars;
    } else if (n == "nchar" || n == "nvarchar" || n == "sysname") {
        // sysname has fixed figures, 128 characters in 256 bytes, whatever its TypeSpec length
        // holds.
        s.precision = n == "sysname" ? 128 : chars;
        // Wide types take two bytes per character, so nvarchar(30) has length 60. The max length
        // is kept at 2147483647 because doubling it would overflow int.
        s.length = n == "sysname" ? 256 : chars == 2147483647 ? chars : chars * 2;
    } else if (n == "text" || n == "image") {
        s.precision = s.length = 2147483647;
    } else if (n == "ntext") {
        s.precision = 1073741823;
        s.length = 2147483646;
    } else if (n == "decimal" || n == "numeric") {
        s.precision = t.Precision();
        // Two more than the precision, so decimal(10,2) reports precision 10, length 12 and scale
        // 2.
        s.length = s.precision + 2;
        s.hasScale = true;
        s.scale = t.Scale();
    } else if (n == "money" || n == "smallmoney") {
        s.precision = n == "money" ? 19 : 10;
        // money reports precision 19, length 21, scale 4. smallmoney reports 10, 12 and 4.
        s.length = s.precision + 2;
        s.hasScale = true;
        s.scale = 4;
    } else if (n == "float" || n == "real") {
        s.precision = n == "float" ? 15 : 7;
        s.length = n == "float" ? 8 : 4;
    } else if (n == "datetime" || n == "smalldatetime") {
        // datetime reports precision 23 and scale 3. smalldatetime reports 16 and 0. Both report
        // length 16.
        s.precision = n == "datetime" ? 23 : 16;
        s.length = 16;
        s.hasScale = true;
        s.scale = n == "datetime" ? 3 : 0;
    } else if (n == "uniqueidentifier") {
        s.precision = 36;
        s.length = 16;
    } else if (n == "timestamp") {
        s.precision = s.length = 8;
    } else {
        // Any other type takes its figures from TypeSpec. Only integer types report a scale, which
        // stays 0 in the struct. Every other type here gets a NULL SCALE.
        s.precision = t.Precision();
        s.length = t.StorageLength();
        s.hasScale = t.IsInteger();
    }
    return s;
}

// One sp_configure option and its allowed range.
struct ConfigOption {
    const char* name;
    int minimum;
    int maximum;
    // Only 'show advanced options' reads its configured and running values from ServerState; every
    // other option reports this fixed value for both.
    int value; // what this server does; only 'show advanced options' can change
    bool advanced;
};

// The options are kept in alphabetical order and in lower case. Report rows follow this array's
// order, and the lowered @configname is compared with these names as written.
const ConfigOption kOptions[] = {
    {"allow updates", 0, 1, 0, false},
    {"cursor threshold", -1, 2147483647, -1, true},
    {"default language", 0, 9999, 0, false},
    {"fill factor (%)", 0, 100, 0, true},
    {"locks", 5000, 2147483647, 0, true},
    {"max text repl size (B)", 0, 2147483647, 65536, false},
    {"nested triggers", 0, 1, 1, false},
    {"query wait (s)", -1, 2147483647, -1, true},
    {"recovery interval (min)", 0, 32767, 0, true},
    {"show advanced options", 0, 1, 0, false},
    {"two digit year cutoff", 1753, 9999, 2049, false},
    {"user connections", 0, 32767, 0, true},
    {"user options", 0, 32767, 0, false},
};

} // namespace catalogue_procs_detail

using namespace catalogue_procs_detail;

int SystemProcedures::HelpConstraint(const Args& args)
{
    // Sends three things in order: the object's name, its constraints, and the foreign keys that
    // point at it. Either of the last two becomes an informational message when it is empty.
    SessionState& s = x_.Session();
    const std::string spelled = Text(args, 0, "@objname");
    const ObjectName name = ObjectName::Parse(spelled);
    // A database named in @objname picks which database's catalogue is used; otherwise the
    // session's database is used.
    Catalog catalog(s.db, name.valid ? x_.ResolveDatabase(name.database) : s.database);
    // Only user tables ('U ') count, looked up as the session's login would find them.
    const int64_t id = NamedObject(catalog, spelled, "U ", catalog.LoginUid(s.login));
    x_.SendResult({Column("Object Name", "nvarchar", 776)}, {{Value::String(catalog.ObjectName(id))}});
    SendConstraints(ConstraintRows(catalog, id), "No constraints have been defined for this object.");
    SendReferencingKeys(catalog, id, "No foreign keys reference this table.");
    return 0;
}

// Builds one entry for each PK, UQ, FK, CHECK or DEFAULT object whose parent is the table. An
// entry has one row, or two for a foreign key. The table's columns are read once, for the CHECK
// and DEFAULT cases.
std::vector<SystemProcedures::ConstraintEntry> SystemProcedures::ConstraintRows(Catalog& catalog, int64_t id)
{
    SessionState& s = x_.Session();
    const std::vector<CatalogColumn> columns = catalog.Columns(id);
    const std::string na = "(n/a)";
    std::vector<ConstraintEntry> entries;
    SqliteStatement list(s.db, "SELECT id, name, xtype FROM " + catalog.Table("tw_objects") +
                                   " WHERE parent_obj = ? AND xtype IN ('PK', 'UQ', 'F ', 'C ', 'D ')");
    list.Bind(1, id);
    while (list.Step()) {
        const int64_t cid = list.Int(0);
        const std::string cname = list.Text(1);
        const std::string xtype = list.Text(2);
        ConstraintEntry e;
        e.name = cname;
        // Adds a row to the current entry. Only an entry's first row carries the constraint name,
        // so a foreign key's REFERENCES row shows a blank name.
        auto row = [&](const std::string& type, const std::string& del, const std::string& upd, const std::string& en,
                       const std::string& repl, const std::string& keys) {
            e.rows.push_back({Value::String(type), Value::String(e.rows.empty() ? cname : " "), Value::String(del),
                              Value::String(upd), Value::String(en), Value::String(repl), Value::String(keys)});
        };
        // The enabled and replication states appear only on foreign key and CHECK rows; the other
        // kinds show "(n/a)" there.
        const ConstraintStates states(s.db, catalog);
        const std::string enabled = states.IsDisabled(cid) ? "Disabled" : "Enabled";
        const std::string replication = states.IsNotForReplication(cid) ? "Not_For_Replication" : "Is_For_Replication";
        if (xtype == "PK" || xtype == "UQ") {
            // A key constraint is matched to the index of the same name on the same table.
            SqliteStatement index(s.db, "SELECT indid, status FROM " + catalog.Table("tw_indexes") +
                                            " WHERE id = ? AND name = ?");
            index.Bind(1, id).Bind(2, cname);
            std::string keys;
            bool clustered = false;
            // When no such index exists, the constraint is listed with no key columns and as
            // non-clustered.
            if (index.Step()) {
                // Bit 16 of the index status marks a clustered index.
                clustered = (index.Int(1) & 16) != 0;
                SqliteStatement k(s.db, "SELECT colid FROM " + catalog.Table("tw_indexkeys") +
                                            " WHERE id = ? AND indid = ? ORDER BY keyno");
                k.Bind(1, id).Bind(2, index.Int(0));
                // Key columns are listed in keyno order and joined with ", ", for example
                // "OrderId, LineNo".
                while (k.Step())
                    keys += (keys.empty() ? "" : ", ") + ColumnName(s.db, catalog, id, k.Int(0));
            }
            e.type = std::string(xtype == "PK" ? "PRIMARY KEY" : "UNIQUE") + (clustered ? " (clustered)" : " (non-clustered)");
            row(e.type, na, na, na, na, keys);
        } else if (xtype == "F ") {
            SqliteStatement ref(s.db, "SELECT rkeyid, keycnt, fkey1, fkey2, fkey3, fkey4, rkey1, rkey2, rkey3, rkey4, "
                                      "delete_cascade, update_cascade FROM " +
                                          catalog.Table("tw_references") + " WHERE constid = ?");
            ref.Bind(1, cid);
            std::string from, to, target;
            std::string onDelete = "No Action", onUpdate = "No Action";
            if (ref.Step()) {
                // A nonzero delete_cascade or update_cascade shows "Cascade"; zero, or a
                // constraint with no tw_references row, shows "No Action".
                if (ref.Int(10))
                    onDelete = "Cascade";
                if (ref.Int(11))
                    onUpdate = "Cascade";
                const int64_t rkey = ref.Int(0);
                // tw_references holds at most four column pairs: fkey1 to fkey4 sit at result
                // columns 2 to 5 and rkey1 to rkey4 at 6 to 9. keycnt is capped at 4, so a wider
                // key shows only its first four pairs.
                for (int i = 0; i < std::min<int64_t>(ref.Int(1), 4); ++i) {
                    from += (from.empty() ? "" : ", ") + ColumnName(s.db, catalog, id, ref.Int(2 + i));
                    to += (to.empty() ? "" : ", ") + ColumnName(s.db, catalog, rkey, ref.Int(6 + i));
                }
                // Qualifies the referenced table with the database, for example
                // "shop.dbo.Customers". With no reference row it stays empty, and the second row
                // reads "REFERENCES  ()".
                target = catalog.Schema() + "." + OwnerDotName(catalog, rkey);
            }
            e.type = "FOREIGN KEY";
            row(e.type, onDelete, onUpdate, enabled, replication, from);
            row(" ", " ", " ", " ", " ", "REFERENCES " + target + " (" + to + ")");
        } else if (xtype == "C ") {
            const std::string text = catalog.Text(cid);
            // A check whose text names exactly one of the table's columns is reported against that
            // column; any other check is table-level.
            const std::string column = CheckedColumn(text, columns);
            e.type = column.empty() ? "CHECK Table Level" : "CHECK on column " + column;
            row(e.type, na, na, enabled, replication, text);
        } else {
            std::string column;
            // The column whose defaultId is this constraint. If several match, the last one wins.
            // If none match, the type reads "DEFAULT on column " with no name.
            for (const CatalogColumn& c : columns)
                if (c.defaultId == cid)
                    column = c.name;
            e.type = "DEFAULT on column " + column;
            row(e.type, na, na, na, na, catalog.Text(cid));
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// Takes the entries by value so it can sort them. It sorts on the lowered type and then the
// lowered name. The sort is stable, so ties keep the catalogue's order. An entry's rows are
// flattened only after sorting, so a foreign key's two rows stay together.
void SystemProcedures::SendConstraints(std::vector<ConstraintEntry> entries, const std::string& none)
{
    // No constraints gives an informational message and no result set.
    if (entries.empty()) {
        x_.Inform(none, 0, 0);
        return;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const ConstraintEntry& a, const ConstraintEntry& b) {
        return std::make_pair(sysproc_detail::Lowered(a.type), sysproc_detail::Lowered(a.name)) <
               std::make_pair(sysproc_detail::Lowered(b.type), sysproc_detail::Lowered(b.name));
    });
    std::vector<Row> rows;
    for (const ConstraintEntry& e : entries)
        rows.insert(rows.end(), e.rows.begin(), e.rows.end());
    x_.SendResult({Column("constraint_type", "nvarchar", 292), Column("constraint_name", "nvarchar", 256),
                   Column("delete_action", "nvarchar", 18), Column("update_action", "nvarchar", 18),
                   Column("status_enabled", "varchar", 8), Column("status_for_replication", "varchar", 19),
                   Column("constraint_keys", "nvarchar", 4252)},
                  rows);
}

void SystemProcedures::SendReferencingKeys(Catalog& catalog, int64_t id, const std::string& none)
{
    // Each foreign key whose referenced table is this one, ordered by the referencing table's id
    // and then the constraint id.
    SqliteStatement referencing(x_.Session().db, "SELECT r.constid, r.fkeyid FROM " + catalog.Table("tw_references") +
                                                     " AS r WHERE r.rkeyid = ? ORDER BY r.fkeyid, r.constid");
    referencing.Bind(1, id);
    std::vector<Row> rows;
    while (referencing.Step())
        rows.push_back({Value::String(catalog.Schema() + "." + OwnerDotName(catalog, referencing.Int(1)) + ": " +
                                      catalog.ObjectName(referencing.Int(0)))});
    if (rows.empty())
        x_.Inform(none, 0, 0);
    else
        x_.SendResult({Column("Table is referenced by foreign key", "nvarchar", 1032)}, rows);
}

int SystemProcedures::Columns(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string table = Text(args, 0, "@table_name");
    const std::string owner = Text(args, 1, "@table_owner");
    const std::string qualifier = Text(args, 2, "@table_qualifier");
    const std::string columnPattern = Text(args, 3, "@column_name");
    // The qualifier, when given, must name the session's database.
    sysproc_detail::CheckQualifier(qualifier, s.database);
    Catalog catalog(s.db, s.database);
    std::vector<std::pair<std::string, int64_t>> tables; // owner, id
    {
        // Tables, views and system tables are all listed. They are filtered in memory against the
        // name and owner patterns, in name order.
        SqliteStatement list(s.db, "SELECT id, name, uid FROM " + catalog.Table("tw_objects") +
                                       " WHERE xtype IN ('U ', 'V ', 'S ') ORDER BY name");
        while (list.Step()) {
            const std::string tableOwner = catalog.UserName(static_cast<int>(list.Int(2)));
            if (sysproc_detail::NameMatches(list.Text(1), table) && sysproc_detail::NameMatches(tableOwner, owner))
                tables.emplace_back(tableOwner, list.Int(0));
        }
    }
    // Regroups by lowered owner. The sort is stable, so within one owner the tables keep the name
    // order of the query.
    std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
        return sysproc_detail::Lowered(a.first) < sysproc_detail::Lowered(b.first);
    });
    std::vector<Row> rows;
    for (const auto& [tableOwner, id] : tables) {
        int ordinal = 0;
        for (const CatalogColumn& c : catalog.Columns(id)) {
            // The ordinal counts every column, including those the column pattern drops, so
            // ORDINAL_POSITION stays the column's place in the table.
            ++ordinal;
            if (!sysproc_detail::NameMatches(c.name, columnPattern))
                continue;
            const TypeSpec& t = c.type;
            const OdbcShape shape = ShapeOf(t);
            const int odbc = sysproc_detail::OdbcType(t);
            const bool numeric = t.IsInteger() || t.IsExactNumeric() || t.IsApproximate();
            const bool character = t.IsCharacter() || t.IsBinary();
            // sysname is reported as nvarchar, and an identity column's type name gains "
            // identity", as in "int identity".
            const std::string typeName = (t.name == "sysname" ? std::string("nvarchar") : t.name) +
                                         (c.identity ? " identity" : "");
            // RADIX is 10 for numeric types and NULL for the rest. COLUMN_DEF is the text of the
            // bound default. When OdbcType gives 11, SQL_DATA_TYPE is sent as 9 with
            // SQL_DATETIME_SUB 3; any other code is repeated, with a NULL sub-code.
            // CHAR_OCTET_LENGTH is given only for character and binary types. SS_DATA_TYPE is the
            // type's xtype.
            rows.push_back({Value::String(s.database), Value::String(tableOwner), Value::String(catalog.ObjectName(id)),
                            Value::String(c.name), Value::Int(odbc), Value::String(typeName), Value::Int(shape.precision),
                            Value::Int(shape.length), shape.hasScale ? Value::Int(shape.scale) : Value::Null(),
                            numeric ? Value::Int(10) : Value::Null(), Value::Int(c.nullable ? 1 : 0), Value::Null(),
                            c.defaultId ? Value::String(catalog.Text(c.defaultId)) : Value::Null(),
                            Value::Int(odbc == 11 ? 9 : odbc), odbc == 11 ? Value::Int(3) : Value::Null(),
                            character ? Value::Int(shape.length) : Value::Null(), Value::Int(ordinal),
                            Value::String(c.nullable ? "YES" : "NO"), Value::Int(t.XType())});
        }
    }
    x_.SendResult({Column("TABLE_QUALIFIER", "nvarchar", 256), Column("TABLE_OWNER", "nvarchar", 256),
                   Column("TABLE_NAME", "nvarchar", 256), Column("COLUMN_NAME", "nvarchar", 256),
                   Column("DATA_TYPE", "smallint", 2), Column("TYPE_NAME", "nvarchar", 256),
                   Column("PRECISION", "int", 4), Column("LENGTH", "int", 4), Column("SCALE", "smallint", 2),
                   Column("RADIX", "smallint", 2), Column("NULLABLE", "smallint", 2), Column("REMARKS", "varchar", 254),
                   Column("COLUMN_DEF", "nvarchar", 8000), Column("SQL_DATA_TYPE", "smallint", 2),
                   Column("SQL_DATETIME_SUB", "smallint", 2), Column("CHAR_OCTET_LENGTH", "int", 4),
                   Column("ORDINAL_POSITION", "int", 4), Column("IS_NULLABLE", "varchar", 254),
                   Column("SS_DATA_TYPE", "tinyint", 1)},
                  rows);
    return 0;
}

int SystemProcedures::Depends(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string spelled = Text(args, 0, "@objname");
    const ObjectName name = ObjectName::Parse(spelled);
    // A database part in @objname must name the current database; objects of any type can be asked
    // about.
    if (name.valid)
        sysproc_detail::CheckQualifier(name.database, s.database);
    Catalog catalog(s.db, s.database);
    const int64_t id = NamedObject(catalog, spelled, "", catalog.LoginUid(s.login));
    // Runs one dependency query bound to the object. The first list, the objects it uses, also
    // gets the updated, selected and column fields.
    auto listed = [&](const std::string& sql, bool references) {
        SqliteStatement q(s.db, sql);
        q.Bind(1, id);
        std::vector<Row> rows;
        while (q.Step()) {
            const int64_t other = q.Int(0);
            Row r{Value::String(OwnerDotName(catalog, other)),
                  Value::String(sysproc_detail::TypeDescription(catalog.ObjectType(other)))};
            if (references) {
                // The catalogue keeps which objects are used, not which of their columns.
                r.push_back(Value::String("no"));
                // Every reference is reported as selected and not updated, with no column.
                r.push_back(Value::String("yes"));
                r.push_back(Value::Null());
            }
            rows.push_back(std::move(r));
        }
        return rows;
    };
    // What this object uses: rows where it is the dependent. DISTINCT folds repeated records of
    // the same pair, and the list is ordered by the other object's name.
    const std::vector<Row> uses = listed("SELECT DISTINCT d.depid FROM " + catalog.Table("tw_depends") + " AS d JOIN " +
                                             catalog.Table("tw_objects") + " AS o ON o.id = d.depid WHERE d.id = ? "
                                             "ORDER BY o.name", true);
    // What uses this object: rows where it is the thing depended on. This list has only name and
    // type.
    const std::vector<Row> usedBy = listed("SELECT DISTINCT d.id FROM " + catalog.Table("tw_depends") + " AS d JOIN " +
                                               catalog.Table("tw_objects") + " AS o ON o.id = d.id WHERE d.depid = ? "
                                               "ORDER BY o.name", false);
    // With neither list, one message is sent and no result sets.
    if (uses.empty() && usedBy.empty()) {
        x_.Inform("Object does not reference any object, and no objects reference it.", 0, 0);
        return 0;
    }
    if (!uses.empty()) {
        x_.Inform("In the current database, the specified object references the following:", 0, 0);
        x_.SendResult({Column("name", "nvarchar", 514), Column("type", "nvarchar", 32), Column("updated", "nvarchar", 14),
                       Column("selected", "nvarchar", 16), Column("column", "nvarchar", 256)},
                      uses);
    }
    if (!usedBy.empty()) {
        x_.Inform("In the current database, the specified object is referenced by the following:", 0, 0);
        x_.SendResult({Column("name", "nvarchar", 514), Column("type", "nvarchar", 32)}, usedBy);
    }
    return 0;
}

int SystemProcedures::Configure(const Args& args)
{
    SessionState& s = x_.Session();
    ServerState& server = *s.server;
    const Value nameArg = Arg(args, 0, "@configname");
    const Value valueArg = Arg(args, 1, "@configvalue");
    // Advanced options are hidden, for both the listing and the name match, unless the running
    // value of 'show advanced options' is nonzero.
    const bool advancedShown = server.showAdvancedRunning.load() != 0;
    auto current = [&](const ConfigOption& o, bool running) {
        if (std::string(o.name) == "show advanced options")
            return running ? server.showAdvancedRunning.load() : server.showAdvancedConfigured.load();
        return o.value;
    };
    std::vector<const ConfigOption*> chosen;
    // The wanted name is lowered to meet the lower-case names in kOptions. A NULL name becomes
    // empty.
    const std::string wanted = nameArg.IsNull() ? std::string() : sysproc_detail::Lowered(nameArg.ToText());
    for (const ConfigOption& o : kOptions) {
        if (o.advanced && !advancedShown)
            continue;
        const std::string name = o.name;
        // An exact name chooses that option alone and ends the search. Otherwise every option
        // containing the text is gathered. With an empty name, find matches at 0, so every visible
        // option is gathered.
        if (name == wanted) {
            chosen.assign(1, &o);
            break;
        }
        // For example, "user" gathers 'user connections' and 'user options' while advanced options
        // are shown, which then fails as not unique. It gathers only 'user options' while they are
        // hidden.
        if (name.find(wanted) != std::string::npos)
            chosen.push_back(&o);
    }
    if (!wanted.empty() && chosen.empty())
        throw SqlError(15123, 16, "The configuration option '" + nameArg.ToText() +
                                      "' does not exist, or it may be an advanced option.");
    if (!wanted.empty() && chosen.size() > 1)
        throw SqlError(15123, 16, "The configuration option '" + nameArg.ToText() + "' is not unique.");
    if (!valueArg.IsNull()) {
        const ConfigOption& o = *chosen.front();
        // An integer argument is used as given. Any other kind is read as text with atoll, so text
        // that is not a number becomes 0.
        const int64_t value = valueArg.kind == ValueKind::Int ? valueArg.integer : std::atoll(valueArg.ToText().c_str());
        // The range check comes first, so a value outside the limits fails with 15129 even for
        // options that could never change.
        if (value < o.minimum || value > o.maximum)
            throw SqlError(15129, 16, "'" + std::to_string(value) + "' is not a valid value for configuration option '" +
                                          o.name + "'.");
        const int before = current(o, false);
        // Only the configured value of 'show advanced options' is stored here. run_value still
        // reads showAdvancedRunning, so hidden options stay hidden in this same call.
        if (std::string(o.name) == "show advanced options")
            server.showAdvancedConfigured = static_cast<int>(value);
        else if (value != before)
            throw SqlError(15129, 16, "The embedded server cannot change the configuration option '" +
                                          std::string(o.name) + "': it stays " + std::to_string(before) + ".");
        x_.Inform("Configuration option '" + std::string(o.name) + "' changed from " + std::to_string(before) +
                      " to " + std::to_string(value) + ". Run the RECONFIGURE statement to install.",
                  15457, 0);
        return 0;
    }
    std::vector<Row> rows;
    // With no name, every visible option is listed; with a name, the chosen ones are. Either way
    // rows follow kOptions order, with config_value from the configured value and run_value from
    // the running one.
    for (const ConfigOption& o : kOptions)
        if ((wanted.empty() && (!o.advanced || advancedShown)) ||
            std::find(chosen.begin(), chosen.end(), &o) != chosen.end())
            rows.push_back({Value::String(o.name), Value::Int(o.minimum), Value::Int(o.maximum),
                            Value::Int(current(o, false)), Value::Int(current(o, true))});
    x_.SendResult({Column("name", "nvarchar", 70), Column("minimum", "int", 4), Column("maximum", "int", 4),
                   Column("config_value", "int", 4), Column("run_value", "int", 4)},
                  rows);
    return 0;
}

int SystemProcedures::HelpFile(const Args& args)
{
    // An empty @filename lists every file of the session's database.
    SendFileList(x_.Session().database, Text(args, 0, "@filename"));
    return 0;
}

void SystemProcedures::SendFileList(const std::string& database, const std::string& wanted)
{
    SessionState& s = x_.Session();
    Catalog catalog(s.db, database);
    // Reads the catalogue's sysfiles view; names and file names are trimmed of trailing blanks.
    SqliteStatement files(s.db, "SELECT rtrim(name), fileid, rtrim(filename), groupid, size, maxsize, growth, status FROM " +
                                    catalog.Table("sysfiles") + " ORDER BY fileid");
    std::vector<Row> rows;
    while (files.Step()) {
        // A wanted name keeps only the file with that name, compared case-insensitively.
        if (!wanted.empty() && sysproc_detail::Lowered(files.Text(0)) != sysproc_detail::Lowered(wanted))
            continue;
        // Group 0 marks the log file, which has no filegroup and is shown as "log only".
        const bool log = files.Int(3) == 0;
        const int64_t maxsize = files.Int(5);
        const int64_t growth = files.Int(6);
        // Status bit 0x100000 marks growth as a percentage; otherwise growth is counted in pages.
        const bool percent = (files.Int(7) & 0x100000) != 0;
        // Sizes are kept in 8 KB pages and shown in KB, so a size of 128 becomes "1024 KB". A
        // negative maxsize shows "Unlimited", and percentage growth shows as "10%".
        rows.push_back({Value::String(files.Text(0)), Value::Int(files.Int(1)), Value::String(files.Text(2)),
                        log ? Value::Null() : Value::String("PRIMARY"), Value::String(std::to_string(files.Int(4) * 8) + " KB"),
                        Value::String(maxsize < 0 ? "Unlimited" : std::to_string(maxsize * 8) + " KB"),
                        Value::String(percent ? std::to_string(growth) + "%" : std::to_string(growth * 8) + " KB"),
                        Value::String(log ? "log only" : "data only")});
    }
    x_.SendResult({Column("name", "nvarchar", 256), Column("fileid", "smallint", 2), Column("filename", "nvarchar", 520),
                   Column("filegroup", "nvarchar", 256), Column("size", "nvarchar", 36), Column("maxsize", "nvarchar", 36),
                   Column("growth", "nvarchar", 36), Column("usage", "varchar", 9)},
                  rows);
}

int SystemProcedures::HelpTrigger(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string spelled = Text(args, 0, "@tabname");
    const std::string wanted = sysproc_detail::Lowered(Text(args, 1, "@triggertype"));
    Catalog catalog(s.db, s.database);
    // The table may be a user table or a view.
    const int64_t table = NamedObject(catalog, spelled, "U V ", catalog.LoginUid(s.login));
    SqliteStatement list(s.db, "SELECT id, name, uid FROM " + catalog.Table("tw_objects") +
                                   " WHERE parent_obj = ? AND xtype = 'TR' ORDER BY name");
    list.Bind(1, table);
    std::vector<Row> rows;
    while (list.Step()) {
        const std::string text = catalog.Text(list.Int(0));
        ModuleDefinition def;
        try {
            // The trigger's events are read by parsing its stored text. A trigger whose text fails
            // to parse is left out of the report without an error.
            def = ModuleDefinition::Parse(Lexer(text, true).Tokenize(), text);
        } catch (const SqlError&) {
            continue;
        }
        bool events[3] = {false, false, false}; // update, delete, insert
        for (const std::string& e : def.triggerEvents) {
            const std::string event = sysproc_detail::Lowered(e);
            events[0] = events[0] || event == "update";
            events[1] = events[1] || event == "delete";
            events[2] = events[2] || event == "insert";
        }
        // The type filter is searched for each event word, so "INSERT, UPDATE" matches triggers
        // firing on either event. An empty filter matches every trigger, and a filter naming none
        // of the three matches none.
        const bool matches = wanted.empty() || (wanted.find("update") != std::string::npos && events[0]) ||
                             (wanted.find("delete") != std::string::npos && events[1]) ||
                             (wanted.find("insert") != std::string::npos && events[2]);
        if (!matches)
            continue;
        // INSTEAD OF triggers are refused, so every trigger here runs after its statement.
        rows.push_back({Value::String(list.Text(1)), Value::String(catalog.UserName(static_cast<int>(list.Int(2)))),
                        Value::Int(events[0]), Value::Int(events[1]), Value::Int(events[2]), Value::Int(1), Value::Int(0)});
    }
    x_.SendResult({Column("trigger_name", "nvarchar", 256), Column("trigger_owner", "nvarchar", 256),
                   Column("isupdate", "int", 4), Column("isdelete", "int", 4), Column("isinsert", "int", 4),
                   Column("isafter", "int", 4), Column("isinsteadof", "int", 4)},
                  rows);
    return 0;
}

int SystemProcedures::StoredProcedures(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string name = Text(args, 0, "@sp_name");
    const std::string owner = Text(args, 1, "@sp_owner");
    sysproc_detail::CheckQualifier(Text(args, 2, "@sp_qualifier"), s.database);
    Catalog catalog(s.db, s.database);
    // Procedures, the three function kinds and 'X ' objects are all listed, then filtered in
    // memory against the name and owner patterns.
    SqliteStatement list(s.db, "SELECT name, uid, xtype FROM " + catalog.Table("tw_objects") +
                                   " WHERE xtype IN ('P ', 'FN', 'IF', 'TF', 'X ') ORDER BY name");
    std::vector<std::pair<std::string, Row>> found; // owner, row
    while (list.Step()) {
        const std::string routineOwner = catalog.UserName(static_cast<int>(list.Int(1)));
        if (!sysproc_detail::NameMatches(list.Text(0), name) || !sysproc_detail::NameMatches(routineOwner, owner))
            continue;
        // Procedures and 'X ' objects carry the group number ";1" and functions ";0", so a
        // procedure Load becomes "Load;1".
        const std::string number = list.Text(2) == "P " || list.Text(2) == "X " ? ";1" : ";0";
        // Parameter and result-set counts are reported as -1, and PROCEDURE_TYPE is always 2.
        found.push_back({routineOwner,
                         {Value::String(s.database), Value::String(routineOwner), Value::String(list.Text(0) + number),
                          Value::Int(-1), Value::Int(-1), Value::Int(-1), Value::Null(), Value::Int(2)}});
    }
    // A stable sort by lowered owner keeps the name order within each owner.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return sysproc_detail::Lowered(a.first) < sysproc_detail::Lowered(b.first);
    });
    std::vector<Row> rows;
    for (auto& f : found)
        rows.push_back(std::move(f.second));
    x_.SendResult({Column("PROCEDURE_QUALIFIER", "nvarchar", 256), Column("PROCEDURE_OWNER", "nvarchar", 256),
                   Column("PROCEDURE_NAME", "nvarchar", 268), Column("NUM_INPUT_PARAMS", "int", 4),
                   Column("NUM_OUTPUT_PARAMS", "int", 4), Column("NUM_RESULT_SETS", "int", 4),
                   Column("REMARKS", "varchar", 254), Column("PROCEDURE_TYPE", "smallint", 2)},
                  rows);
    return 0;
}

int SystemProcedures::HelpUser(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string wanted = Text(args, 0, "@name_in_db");
    Catalog catalog(s.db, s.database);
    Catalog master(s.db, "master");
    // Roles and uid 3 are left out, so only database users are listed.
    SqliteStatement users(s.db, "SELECT uid, name, login FROM " + catalog.Table("tw_users") +
                                    " WHERE issqlrole = 0 AND uid <> 3 ORDER BY name"); // INFORMATION_SCHEMA owns views only
    std::vector<Row> rows;
    while (users.Step()) {
        const std::string name = users.Text(1);
        if (!wanted.empty() && sysproc_detail::Lowered(name) != sysproc_detail::Lowered(wanted))
            continue;
        const int uid = static_cast<int>(users.Int(0));
        // dbo's login is always shown as "sa", whatever tw_users holds; any other user shows its
        // stored login, or none when it is NULL.
        const std::string login = uid == Catalog::kDboUid ? "sa" : users.IsNull(2) ? "" : users.Text(2);
        Value defaultDatabase = Value::Null();
        if (!login.empty()) {
            // A user's default database comes from master's tw_logins for its login, and stays
            // NULL when there is no login, no such row or no dbname.
            SqliteStatement d(s.db, "SELECT dbname FROM " + master.Table("tw_logins") + " WHERE name = ?");
            d.Bind(1, login);
            if (d.Step() && !d.IsNull(0))
                defaultDatabase = Value::String(d.Text(0));
        }
        // dbo is in db_owner and every other user in public. Only dbo gets a SID, a single 0x01
        // byte.
        rows.push_back({Value::String(name), Value::String(uid == Catalog::kDboUid ? "db_owner" : "public"),
                        login.empty() ? Value::Null() : Value::String(login), defaultDatabase, Value::Int(uid),
                        uid == Catalog::kDboUid ? Value::Binary(std::string(1, '\x01')) : Value::Null()});
    }
    // A wanted name that matched no user fails with 15198, but only after the whole list has been
    // scanned.
    if (!wanted.empty() && rows.empty())
        throw SqlError(15198, 16, "The name supplied (" + wanted + ") is not a user, role, or aliased login.");
    x_.SendResult({Column("UserName", "nvarchar", 256), Column("GroupName", "nvarchar", 256),
                   Column("LoginName", "nvarchar", 256), Column("DefDBName", "nvarchar", 256),
                   Column("UserID", "smallint", 2), Column("SID", "varbinary", 85)},
                  rows);
    return 0;
}

namespace catalogue_procs_detail {

// The user tables (views too, when asked) whose name and owner match the patterns, by owner and name.
std::vector<std::pair<std::string, int64_t>> MatchingTables(sqlite3* db, const Catalog& catalog, const std::string& name,
                                                            const std::string& owner)
{
    // An empty name pattern matches nothing. ForeignKeys depends on this and checks for an empty
    // name itself, treating that side as unfiltered.
    std::vector<std::pair<std::string, int64_t>> tables;
    if (name.empty())
        return tables;
    // Only user and system tables are listed. The result keeps name order and is not regrouped by
    // owner.
    SqliteStatement list(db, "SELECT id, name, uid FROM " + catalog.Table("tw_objects") +
                                 " WHERE xtype IN ('U ', 'S ') ORDER BY name");
    while (list.Step()) {
        const std::string tableOwner = catalog.UserName(static_cast<int>(list.Int(2)));
        if (sysproc_detail::NameMatches(list.Text(1), name) && sysproc_detail::NameMatches(tableOwner, owner))
            tables.emplace_back(tableOwner, list.Int(0));
    }
    return tables;
}

} // namespace catalogue_procs_detail

int SystemProcedures::PrimaryKeys(const Args& args)
{
    SessionState& s = x_.Session();
    // The qualifier is the third argument and must name the session's database.
    sysproc_detail::CheckQualifier(Text(args, 2, "@table_qualifier"), s.database);
    Catalog catalog(s.db, s.database);
    std::vector<Row> rows;
    for (const auto& [owner, id] :
         MatchingTables(s.db, catalog, Text(args, 0, "@table_name"), Text(args, 1, "@table_owner"))) {
        // A table's primary key constraint is tied to its index by sharing the index's name. One
        // row is sent for each key column in keyno order, with KEY_SEQ taken from keyno.
        SqliteStatement key(s.db, "SELECT o.name, k.colid, k.keyno FROM " + catalog.Table("tw_objects") + " AS o JOIN " +
                                      catalog.Table("tw_indexes") + " AS i ON i.id = o.parent_obj AND i.name = o.name JOIN " +
                                      catalog.Table("tw_indexkeys") + " AS k ON k.id = i.id AND k.indid = i.indid "
                                      "WHERE o.parent_obj = ? AND o.xtype = 'PK' ORDER BY k.keyno");
        key.Bind(1, id);
        while (key.Step())
            rows.push_back({Value::String(s.database), Value::String(owner), Value::String(catalog.ObjectName(id)),
                            Value::String(ColumnName(s.db, catalog, id, key.Int(1))), Value::Int(key.Int(2)),
                            Value::String(key.Text(0))});
    }
    x_.SendResult({Column("TABLE_QUALIFIER", "nvarchar", 256), Column("TABLE_OWNER", "nvarchar", 256),
                   Column("TABLE_NAME", "nvarchar", 256), Column("COLUMN_NAME", "nvarchar", 256),
                   Column("KEY_SEQ", "smallint", 2), Column("PK_NAME", "nvarchar", 256)},
                  rows);
    return 0;
}

int SystemProcedures::ForeignKeys(const Args& args)
{
    SessionState& s = x_.Session();
    sysproc_detail::CheckQualifier(Text(args, 2, "@pktable_qualifier"), s.database);
    sysproc_detail::CheckQualifier(Text(args, 5, "@fktable_qualifier"), s.database);
    const std::string pkName = Text(args, 0, "@pktable_name");
    const std::string fkName = Text(args, 3, "@fktable_name");
    // At least one side must be named. A side whose name is empty is not filtered, so naming only
    // the primary table lists every key that references it.
    if (pkName.empty() && fkName.empty())
        throw SqlError(15252, 16, "The primary key or foreign key table name must be given.");
    Catalog catalog(s.db, s.database);
    std::set<int64_t> pkTables, fkTables;
    for (const auto& t : MatchingTables(s.db, catalog, pkName, Text(args, 1, "@pktable_owner")))
        pkTables.insert(t.second);
    for (const auto& t : MatchingTables(s.db, catalog, fkName, Text(args, 4, "@fktable_owner")))
        fkTables.insert(t.second);
    // Every reference is read in constraint-name order and filtered in memory by the two table
    // sets. update_cascade is result column 13 and delete_cascade is 14.
    SqliteStatement refs(s.db, "SELECT r.constid, r.fkeyid, r.rkeyid, r.keycnt, r.fkey1, r.fkey2, r.fkey3, r.fkey4, r.rkey1, "
                               "r.rkey2, r.rkey3, r.rkey4, o.name, r.update_cascade, r.delete_cascade FROM " +
                               catalog.Table("tw_references") + " AS r JOIN " +
                               catalog.Table("tw_objects") + " AS o ON o.id = r.constid ORDER BY o.name");
    std::vector<Row> rows;
    while (refs.Step()) {
        const int64_t fk = refs.Int(1), pk = refs.Int(2);
        if ((!pkName.empty() && !pkTables.count(pk)) || (!fkName.empty() && !fkTables.count(fk)))
            continue;
        std::string pkConstraint;
        {
            // The referenced table's key name. Ordering by xtype puts 'PK' before 'UQ', so a
            // primary key wins over a unique constraint, and only the first row is used.
            SqliteStatement key(s.db, "SELECT name FROM " + catalog.Table("tw_objects") +
                                          " WHERE parent_obj = ? AND xtype IN ('PK', 'UQ') ORDER BY xtype");
            key.Bind(1, pk);
            if (key.Step())
                pkConstraint = key.Text(0);
        }
        // One row for each column pair, up to four, with KEY_SEQ counting from 1. The primary
        // key's columns come from rkey1 to rkey4 and the foreign key's from fkey1 to fkey4.
        for (int i = 0; i < std::min<int64_t>(refs.Int(3), 4); ++i)
            rows.push_back({Value::String(s.database), Value::String(catalog.UserName(catalog.ObjectUid(pk))),
                            Value::String(catalog.ObjectName(pk)), Value::String(ColumnName(s.db, catalog, pk, refs.Int(8 + i))),
                            Value::String(s.database), Value::String(catalog.UserName(catalog.ObjectUid(fk))),
                            Value::String(catalog.ObjectName(fk)), Value::String(ColumnName(s.db, catalog, fk, refs.Int(4 + i))),
                            // The rules: 0 for CASCADE, 1 for NO ACTION.
                            Value::Int(i + 1), Value::Int(refs.Int(13) ? 0 : 1), Value::Int(refs.Int(14) ? 0 : 1),
                            Value::String(refs.Text(12)),
                            Value::String(pkConstraint), Value::Int(7)});
    }
    x_.SendResult({Column("PKTABLE_QUALIFIER", "nvarchar", 256), Column("PKTABLE_OWNER", "nvarchar", 256),
                   Column("PKTABLE_NAME", "nvarchar", 256), Column("PKCOLUMN_NAME", "nvarchar", 256),
                   Column("FKTABLE_QUALIFIER", "nvarchar", 256), Column("FKTABLE_OWNER", "nvarchar", 256),
                   Column("FKTABLE_NAME", "nvarchar", 256), Column("FKCOLUMN_NAME", "nvarchar", 256),
                   Column("KEY_SEQ", "smallint", 2), Column("UPDATE_RULE", "smallint", 2),
                   Column("DELETE_RULE", "smallint", 2), Column("FK_NAME", "nvarchar", 256),
                   Column("PK_NAME", "nvarchar", 256), Column("DEFERRABILITY", "smallint", 2)},
                  rows);
    return 0;
}

int SystemProcedures::ForEach(bool databases, const Args& args)
{
    SessionState& s = x_.Session();
    // The same body serves the per-database and per-table forms. In the database form @whereand is
    // looked up at position 99, and the pre and post commands move down by one position.
    const std::string commands[] = {Text(args, 0, "@command1"), Text(args, 2, "@command2"), Text(args, 3, "@command3")};
    std::string replace = Text(args, 1, "@replacechar");
    // An empty @replacechar falls back to "?".
    if (replace.empty())
        replace = "?";
    const std::string whereAnd = Text(args, databases ? 99 : 4, "@whereand");
    const std::string pre = Text(args, databases ? 4 : 5, "@precommand");
    const std::string post = Text(args, databases ? 5 : 6, "@postcommand");
    if (commands[0].empty())
        throw SqlError(201, 16, std::string("Procedure or function '") + (databases ? "sp_MSforeachdb" : "sp_MSforeachtable") +
                                    "' expects parameter '@command1', which was not supplied.");
    // The names, found as the caller would find them (@whereand speaks of sysobjects as o).
    std::vector<std::string> names;
    {
        // The names are found by running a nested batch into a buffer, in a frame of its own, so
        // the caller's results stay untouched.
        BufferedSink found;
        Executor lister(s, found);
        s.frames.push_back({});
        // Each table comes back as "[owner].[name]" with any ']' doubled, so a table a]b of dbo
        // gives "[dbo].[a]]b]". @whereand is pasted into the query text just as given.
        lister.RunBatch(databases ? std::string("SELECT name FROM master.dbo.sysdatabases ORDER BY name")
                                  : "SELECT '[' + REPLACE(USER_NAME(o.uid), ']', ']]') + '].[' + REPLACE(o.name, ']', ']]') + ']' "
                                    "FROM dbo.sysobjects AS o WHERE OBJECTPROPERTY(o.id, 'IsUserTable') = 1 " +
                                        whereAnd + " ORDER BY o.name");
        s.frames.pop_back();
        // The first error of the listing batch is raised as this procedure's error, and no command
        // is run.
        if (const Message* error = found.FirstError())
            throw SqlError(error->number, error->severity, error->text);
        for (const ResultSet& r : found.resultSets)
            for (const Row& row : r.rows)
                names.push_back(row[0].ToText());
    }
    int failures = 0;
    // Each batch runs in its own Executor and frame, writing to the caller's sink. A failing batch
    // is counted and does not stop the rest, and any failure makes the procedure return 1.
    auto run = [&](const std::string& text) {
        Executor inner(s, x_.Sink());
        s.frames.push_back({});
        inner.RunBatch(text);
        s.frames.pop_back();
        failures += inner.HadError() ? 1 : 0;
    };
    // The precommand runs once before every name and the postcommand once after them.
    if (!pre.empty())
        run(pre);
    for (const std::string& name : names)
        for (const std::string& command : commands) {
            if (command.empty())
                continue;
            std::string text = command;
            // Each occurrence of the replace text is swapped for the name. The search resumes
            // after the inserted name, so a replace character inside the name is not replaced
            // again. "EXEC sp_spaceused '?'" becomes "EXEC sp_spaceused '[dbo].[T]'".
            for (size_t at = text.find(replace); at != std::string::npos; at = text.find(replace, at + name.size()))
                text.replace(at, replace.size(), name);
            run(text);
        }
    if (!post.empty())
        run(post);
    return failures ? 1 : 0;
}

bool SystemProcedures::DbccReport(const std::string& command, const std::vector<std::string>& args,
                                  const std::vector<std::string>& options)
{
    SessionState& s = x_.Session();
    // Every report it handles ends with this message as message 2528, severity 10.
    const std::string done = "DBCC execution completed. If DBCC printed error messages, contact your system "
                             "administrator.";
    // Values are rounded through float, so they carry a real column's precision.
    auto asReal = [](double v) { return Value::Float(static_cast<double>(static_cast<float>(v))); };
    // Any argument other than a single LOGSPACE fails with 2526.
    if (command == "sqlperf") {
        if (args.size() != 1 || sysproc_detail::Lowered(args[0]) != "logspace")
            throw SqlError(2526, 16, "Incorrect DBCC statement. Check documentation for the correct DBCC syntax and "
                                     "options.");
        // Each database's log is its write-ahead file; what it holds is in use until a checkpoint.
        std::vector<Row> rows;
        for (const DatabaseInfo& d : s.server->Databases()) {
            std::error_code ec;
            // The log size is the size of the database file's "-wal" file. dbid 2 is reported as 0
            // without reading any file, and a missing file counts as 0.
            const auto wal = d.dbid == 2 ? 0 : std::filesystem::file_size(d.path + "-wal", ec);
            const double megabytes = ec ? 0.0 : static_cast<double>(wal) / (1024.0 * 1024.0);
            // The size is never less than 0.5 MB, which keeps the percentage finite. A 0.2 MB log
            // reports a size of 0.5 MB with 40% used.
            const double size = std::max(megabytes, 0.5);
            rows.push_back({Value::String(d.name), asReal(size), asReal(100.0 * megabytes / size), Value::Int(0)});
        }
        x_.SendResult({Column("Database Name", "nvarchar", 256), Column("Log Size (MB)", "real", 4),
                       Column("Log Space Used (%)", "real", 4), Column("Status", "int", 4)},
                      rows);
        x_.Inform(done, 2528, 10);
        return true;
    }
    if (command == "showfilestats") {
        // The data file's extents: those it has, and those its pages fill.
        Catalog catalog(s.db, s.database);
        // Only data files, those with a group above 0, are listed.
        SqliteStatement files(s.db, "SELECT fileid, groupid, size, rtrim(name), rtrim(filename) FROM " +
                                        catalog.Table("sysfiles") + " WHERE groupid > 0 ORDER BY fileid");
        // The data of every file is in the database's one store file, counted for the primary.
        DatabaseInfo store;
        s.server->FindDatabase(s.database, &store);
        std::vector<Row> rows;
        while (files.Step()) {
            std::error_code ec;
            // Only file 1 is measured, as the whole store file; other data files report no used
            // extents. Bytes are rounded up to 64 KB extents, so 100000 bytes give 2.
            const auto bytes = files.Int(0) == 1 ? std::filesystem::file_size(store.path, ec) : 0;
            const int64_t used = ec ? 0 : static_cast<int64_t>((bytes + 65535) / 65536);
            // The total is the used extents or the file's pages in eights rounded up, whichever is
            // larger, so it never falls below the used count.
            const int64_t total = std::max(used, (files.Int(2) + 7) / 8);
            rows.push_back({Value::Int(files.Int(0)), Value::Int(files.Int(1)), Value::Int(total), Value::Int(used),
                            Value::String(files.Text(3)), Value::String(files.Text(4))});
        }
        x_.SendResult({Column("Fileid", "int", 4), Column("FileGroup", "int", 4), Column("TotalExtents", "int", 4),
                       Column("UsedExtents", "int", 4), Column("Name", "nvarchar", 256),
                       Column("FileName", "nvarchar", 520)},
                      rows);
        x_.Inform(done, 2528, 10);
        return true;
    }
    if (command == "opentran") {
        const std::string database = args.empty() ? s.database : args[0];
        DatabaseInfo info;
        // An unknown database fails with 2520 before any session is looked at.
        if (!s.server->FindDatabase(database, &info))
            throw SqlError(2520, 16, "Could not find database '" + database + "'. The database either does not exist, "
                                     "or was dropped before a statement tried to use it.");
        int oldest = 0;
        int uid = 0;
        // The oldest open transaction is taken as the lowest spid with a nonzero tranCount whose
        // shown database matches, ignoring case. Its uid is 1 for sa and -1 for any other login.
        s.server->ForEachSession([&](const SessionState& other) {
            if (other.tranCount > 0 && sysproc_detail::Lowered(other.Info(&SessionState::databaseShown)) ==
                                           sysproc_detail::Lowered(info.name) && (oldest == 0 || other.spid < oldest)) {
                oldest = other.spid;
                uid = other.login == "sa" ? 1 : -1;
            }
        });
        if (oldest == 0) {
            x_.Inform("No active open transactions.", 0, 0);
        } else {
            x_.Inform("Transaction information for database '" + info.name + "'.\n\nOldest active transaction:\n"
                      "    SPID (server process ID) : " + std::to_string(oldest) + "\n    UID (user ID)            : " +
                          std::to_string(uid) + "\n    Name                     : user_transaction",
                      0, 0);
        }
        x_.Inform(done, 2528, 10);
        return true;
    }
    // Any other command is left to the caller, which returns false.
    if (command != "showcontig")
        return false;
    Catalog catalog(s.db, s.database);
    std::vector<int64_t> tables;
    if (!args.empty()) {
        const std::string spelled = args[0];
        int64_t id = 0;
        // An argument starting with a digit is taken as an object id, and anything else as a name,
        // resolved as the login would see it. Either way it must be a user table, or the command
        // fails with 2501.
        if (!spelled.empty() && std::isdigit(static_cast<unsigned char>(spelled[0])))
            id = std::atoll(spelled.c_str());
        else
            id = catalog.Resolve(ObjectName::Parse(spelled).owner, ObjectName::Parse(spelled).name, "U ",
                                 catalog.LoginUid(s.login));
        if (!id || catalog.ObjectType(id) != "U ")
            throw SqlError(2501, 16, "Could not find a table or object named '" + spelled + "'. Check sysobjects.");
        tables.push_back(id);
    } else {
        // With no argument, every user table is reported, in name order.
        SqliteStatement list(s.db, "SELECT id FROM " + catalog.Table("tw_objects") + " WHERE xtype = 'U ' ORDER BY name");
        while (list.Step())
            tables.push_back(list.Int(0));
    }
    DatabaseInfo current;
    s.server->FindDatabase(s.database, &current);
    bool tableResults = false;
    // A TABLERESULTS option, matched ignoring case, turns the per-table messages into one result
    // set sent after the loop.
    for (const std::string& o : options)
        tableResults = tableResults || sysproc_detail::Lowered(o) == "tableresults";
    std::vector<Row> rows;
    for (const int64_t id : tables) {
        const std::string table = catalog.ObjectName(id);
        // SQLite keeps no extents: the figures are those of a freshly built table of its rows,
        // each 8 KB page filled, no fragmentation.
        const int64_t count = SqliteStatement::QueryInt(s.db, "SELECT count(*) FROM " +
                                                                  catalog.Table(Translator::Quote(catalog.StorageName(id))), 0);
        int recordSize = 0;
        // The record size is the sum of the columns' storage lengths, counting any length under 1
        // as 1.
        for (const CatalogColumn& c : catalog.Columns(id))
            recordSize += std::max(1, c.type.StorageLength());
        recordSize += 9; // row header and null bitmap
        // Rows per page, at least 1, out of 8096 bytes. Columns of lengths 4 and 50 give a record
        // of 63 bytes and 128 rows per page. 1000 rows then fill 8 pages in 1 extent.
        const int64_t perPage = std::max<int64_t>(1, 8096 / recordSize);
        const int64_t pages = std::max<int64_t>(1, (count + perPage - 1) / perPage);
        const int64_t extents = (pages + 7) / 8;
        // The free bytes are those of one page holding min(rows, rows per page). With 1000 rows of
        // 63 bytes that is 8096 - 8064 = 32, and the density is about 99.60%. An empty table
        // reports 1 page, 8096 free bytes and 0% density.
        const double freeBytes = static_cast<double>(8096 - std::min<int64_t>(count, perPage) * recordSize);
        const double density = 100.0 * (8096.0 - freeBytes) / 8096.0;
        if (tableResults) {
            // Minimum, maximum and average record sizes all equal the computed size. The best and
            // actual counts both equal the extents, so scan density is 100 with no fragmentation.
            rows.push_back({Value::String(table), Value::Int(id), Value::String(""), Value::Int(0), Value::Int(0),
                            Value::Int(pages), Value::Int(count), Value::Int(recordSize), Value::Int(recordSize),
                            Value::Float(recordSize), Value::Int(0), Value::Int(extents),
                            Value::Int(extents > 0 ? extents - 1 : 0), Value::Float(freeBytes), Value::Float(density),
                            Value::Float(100.0), Value::Int(extents), Value::Int(extents), Value::Float(0.0),
                            Value::Float(0.0)});
            continue;
        }
        char text[1024];
        // The text form reports the same figures. Extent switches are one fewer than the extents,
        // and pages per extent is pages over extents, with extents counted as at least 1.
        std::snprintf(text, sizeof text,
                      "DBCC SHOWCONTIG scanning '%s' table...\nTable: '%s' (%lld); index ID: 0, database ID: %d\n"
                      "TABLE level scan performed.\n"
                      "- Pages Scanned................................: %lld\n"
                      "- Extents Scanned..............................: %lld\n"
                      "- Extent Switches..............................: %lld\n"
                      "- Avg. Pages per Extent........................: %.1f\n"
                      "- Scan Density [Best Count:Actual Count].......: 100.00%% [%lld:%lld]\n"
                      "- Extent Scan Fragmentation ...................: 0.00%%\n"
                      "- Avg. Bytes Free per Page.....................: %.1f\n"
                      "- Avg. Page Density (full).....................: %.2f%%",
                      table.c_str(), table.c_str(), static_cast<long long>(id), current.dbid,
                      static_cast<long long>(pages), static_cast<long long>(extents),
                      static_cast<long long>(extents > 0 ? extents - 1 : 0),
                      static_cast<double>(pages) / static_cast<double>(std::max<int64_t>(1, extents)),
                      static_cast<long long>(extents), static_cast<long long>(extents), freeBytes, density);
        x_.Inform(text, 0, 0);
    }
    // The result set is sent only in the TABLERESULTS form, and holds one row for each table
    // reported.
    if (tableResults)
        x_.SendResult({Column("ObjectName", "nvarchar", 256), Column("ObjectId", "int", 4),
                       Column("IndexName", "nvarchar", 256), Column("IndexId", "int", 4), Column("Level", "int", 4),
                       Column("Pages", "int", 4), Column("Rows", "int", 4), Column("MinimumRecordSize", "int", 4),
                       Column("MaximumRecordSize", "int", 4), Column("AverageRecordSize", "float", 8),
                       Column("ForwardedRecords", "int", 4), Column("Extents", "int", 4),
                       Column("ExtentSwitches", "int", 4), Column("AverageFreeBytes", "float", 8),
                       Column("AveragePageDensity", "float", 8), Column("ScanDensity", "float", 8),
                       Column("BestCount", "int", 4), Column("ActualCount", "int", 4),
                       Column("LogicalFragmentation", "float", 8), Column("ExtentFragmentation", "float", 8)},
                      rows);
    x_.Inform(done, 2528, 10);
    return true;
}

} // namespace tw::server
