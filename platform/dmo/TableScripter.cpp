/*
 * Builds a CREATE TABLE script from the system catalogue of one database, running every query
 * through the table's link in that database. LoadTableColumns reads the columns, and
 * ColumnDefinition with ColumnTypeText renders each one. ScriptTable adds inline DEFAULT
 * constraints, then the key, check and foreign-key clauses that a TableConstraints selects, then
 * sp_bindefault and sp_bindrule calls, and last the indexes that no PRIMARY KEY or UNIQUE
 * constraint made. Each statement ends in a GO line, and lines break with CR LF. The
 * scripter_detail helpers turn nullable result cells into numbers and text.
 */
#include "platform/dmo/TableScripter.h"

#include <cstdlib>

#include "platform/dmo/SqlQuoting.h"

namespace tw::dmo {

namespace scripter_detail {

// A null cell reads as 0, and so does text that strtol cannot parse; base 10 means a leading zero
// is never read as octal.
long Number(const ResultValue& value) { return value ? std::strtol(value->c_str(), nullptr, 10) : 0; }

// A null cell becomes the empty string, so callers cannot tell NULL from ''.
std::string Text(const ResultValue& value) { return value ? *value : std::string(); }

std::string Trimmed(std::string text)
{
    // Only trailing spaces are removed. The catalogue's two-character type codes come back as 'C '
    // or 'F ', and ScriptTable compares the trimmed codes with "C" and "F".
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

bool SizedByLength(const std::string& type)
{
    // For these types the stored length is already the declared size, so ColumnTypeText prints it
    // unchanged, unlike nchar and nvarchar.
    return type == "char" || type == "varchar" || type == "binary" || type == "varbinary";
}

std::string ColumnName(const TablePlace& table, long tableId, long colid)
{
    // The lookup uses tableId rather than table.id, so ForeignKeyClause can name columns of the
    // referenced table as well as its own.
    return table.link->Scalar("SELECT name FROM syscolumns WHERE id = " + std::to_string(tableId) +
                                  " AND colid = " + std::to_string(colid),
                              table.database);
}

std::string JoinedNames(const std::vector<std::string>& names)
{
    // Each name goes through QuoteName and the names are joined with ", ": {"a", "b"} gives "[a],
    // [b]", and an empty list gives "".
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + QuoteName(name);
    return text;
}

// "(x)" -> "x" when the first bracket closes at the end; "(a) + (b)" stays.
std::string WithoutOuterBrackets(const std::string& text)
{
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return text;
    // depth counts open brackets; if it falls to 0 before the last character, the first bracket
    // closed early and the text is kept. For "((0))" depth runs 1, 2, 1, 0 and reaches 0 only at
    // the last index, so one pair comes off and "(0)" is returned; for "(a) + (b)" depth is 0 at
    // index 2.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        if (depth == 0 && i + 1 < text.size())
            return text;
    }
    return text.substr(1, text.size() - 2);
}

std::string Parenthesised(const std::string& text)
{
    // Stored text that already starts with '(' and ends with ')' is used as it stands; anything
    // else gets one pair, since CHECK needs its expression in brackets.
    if (!text.empty() && text.front() == '(' && text.back() == ')')
        return text;
    return "(" + text + ")";
}

// A server without IDENT_SEED answers with an error; its identities then
// keep the (1, 1) they were read with.
void ReadIdentitySeed(const TablePlace& table, const std::string& column, ColumnShape& shape)
{
    // The owner-qualified name is passed as a string literal, which is the form IDENT_SEED and
    // IDENT_INCR take.
    const std::string name = QuoteLiteral(QualifiedName(table.owner, table.name));
    try {
        const auto rows = table.link->Rows("SELECT IDENT_SEED(" + name + "), IDENT_INCR(" + name + "), COLUMNPROPERTY(" +
                                               std::to_string(table.id) + ", " + QuoteLiteral(column) +
                                               ", 'IsIdNotForRepl')",
                                           table.database);
        // Seed and increment must both be non-null; otherwise the shape keeps its (1, 1). A null
        // third cell counts as not NOT FOR REPLICATION.
        if (rows.empty() || !rows.front()[0] || !rows.front()[1])
            return;
        // strtoll matches the long long fields, so a seed beyond the range of a 32-bit long
        // survives.
        shape.identitySeed = std::strtoll(rows.front()[0]->c_str(), nullptr, 10);
        shape.identityIncrement = std::strtoll(rows.front()[1]->c_str(), nullptr, 10);
        shape.identityNotForReplication = rows.front()[2] && std::strtoll(rows.front()[2]->c_str(), nullptr, 10) != 0;
    } catch (const _com_error&) {
    }
}

} // namespace scripter_detail

std::vector<TableColumn> LoadTableColumns(const TablePlace& table)
{
    using namespace scripter_detail;
    // One row per column in colid order, so the script lists the columns in table order. The join
    // on xusertype supplies the type name.
    const auto rows = table.link->Rows(
        "SELECT c.name, c.colid, t.name, c.length, c.prec, c.scale, c.isnullable, c.colstat, c.cdefault, "
        "c.domain "
        "FROM syscolumns c JOIN systypes t ON t.xusertype = c.xusertype WHERE c.id = " +
            std::to_string(table.id) + " ORDER BY c.colid",
        table.database);
    std::vector<TableColumn> columns;
    for (const auto& row : rows) {
        TableColumn column;
        column.name = Text(row[0]);
        column.colid = Number(row[1]);
        column.shape.datatype = Text(row[2]);
        column.shape.length = Number(row[3]);
        column.shape.precision = Number(row[4]);
        column.shape.scale = Number(row[5]);
        column.shape.allowNulls = Number(row[6]) != 0;
        // Bit 1 of colstat is read as the identity flag; only identity columns pay for the extra
        // ReadIdentitySeed query.
        column.shape.identity = (Number(row[7]) & 1) != 0;
        column.shape.defaultId = Number(row[8]);
        column.shape.ruleId = Number(row[9]);
        if (column.shape.identity)
            ReadIdentitySeed(table, column.name, column.shape);
        columns.push_back(std::move(column));
    }
    return columns;
}

std::string ColumnTypeText(const ColumnShape& shape, bool bracketed)
{
    const std::string& type = shape.datatype;
    const std::string name = bracketed ? QuoteName(type) : type;
    if (scripter_detail::SizedByLength(type))
        return name + " (" + std::to_string(shape.length) + ")";
    if (type == "nchar" || type == "nvarchar")
        return name + " (" + std::to_string(shape.length / 2) + ")";
    if (type == "decimal" || type == "numeric")
        return name + " (" + std::to_string(shape.precision) + ", " + std::to_string(shape.scale) + ")";
    return name;
}

std::string BindingText(const ServerLinkRef& link, const std::string& database, const char* procedure, long id,
                        const std::string& target)
{
    using scripter_detail::Text;
    // An id of 0 means nothing is bound, so no query runs.
    if (id == 0)
        return {};
    const auto rows = link->Rows(
        "SELECT o.name, u.name FROM sysobjects o JOIN sysusers u ON u.uid = o.uid WHERE o.id = " + std::to_string(id),
        database);
    if (rows.empty())
        return {};
    // The owner comes from sysusers through the object's uid, so the procedure receives the
    // owner-qualified name of the default or rule, then the target, then a GO line.
    return std::string("EXEC ") + procedure + " " + QuoteLiteral(QualifiedName(Text(rows[0][1]), Text(rows[0][0]))) +
           ", " + QuoteLiteral(target) + "\r\nGO\r\n";
}

std::string ColumnDefinition(const std::string& name, const ColumnShape& shape)
{
    std::string text = QuoteName(name) + " " + ColumnTypeText(shape);
    // The parts follow the CREATE TABLE grammar: type, IDENTITY (seed, increment), NOT FOR
    // REPLICATION, then nullability. A non-null int identity starting at 100 and stepping by 5
    // gives "[id] [int] IDENTITY (100, 5) NOT NULL".
    if (shape.identity)
        text += " IDENTITY (" + std::to_string(shape.identitySeed) + ", " + std::to_string(shape.identityIncrement) +
                ")";
    if (shape.identity && shape.identityNotForReplication)
        text += " NOT FOR REPLICATION";
    text += shape.allowNulls ? " NULL" : " NOT NULL";
    return text;
}

std::vector<std::string> IndexColumns(const TablePlace& table, long indid)
{
    const auto rows = table.link->Rows("SELECT c.name FROM sysindexkeys k JOIN syscolumns c ON c.id = k.id AND "
                                       "c.colid = k.colid WHERE k.id = " +
                                           std::to_string(table.id) + " AND k.indid = " + std::to_string(indid) +
                                           " ORDER BY k.keyno",
                                       table.database);
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(scripter_detail::Text(row[0]));
    return names;
}

std::string KeyConstraintClause(const TablePlace& table, const std::string& keyName, const std::string& xtype)
{
    // The index behind the key carries the key's name. indid 1 is written CLUSTERED and any other
    // value NONCLUSTERED, and the same indid selects the key columns.
    const long indid = std::strtol(table.link
                                       ->Scalar("SELECT indid FROM sysindexes WHERE id = " + std::to_string(table.id) +
                                                    " AND name = " + QuoteLiteral(keyName),
                                                table.database)
                                       .c_str(),
                                   nullptr, 10);
    std::string text = "CONSTRAINT " + QuoteName(keyName) + (xtype == "PK" ? " PRIMARY KEY" : " UNIQUE");
    text += indid == 1 ? " CLUSTERED" : " NONCLUSTERED";
    return text + " (" + scripter_detail::JoinedNames(IndexColumns(table, indid)) + ")";
}

std::string ForeignKeyClause(const TablePlace& table, const std::string& keyName, long constraintId)
{
    using namespace scripter_detail;
    const auto rows = table.link->Rows("SELECT fkeyid, rkeyid, fkey1, fkey2, fkey3, fkey4, rkey1, rkey2, rkey3, rkey4 "
                                       "FROM sysreferences WHERE constid = " +
                                           std::to_string(constraintId),
                                       table.database);
    if (rows.empty())
        return {};
    const auto& row = rows.front();
    const long fkeyid = Number(row[0]);
    const long rkeyid = Number(row[1]);
    std::vector<std::string> keyColumns, referencedColumns;
    // sysreferences holds up to four column pairs, in fkey1 to fkey4 and rkey1 to rkey4, and a
    // zero marks an unused slot. A key on columns 2 and 3 that references columns 1 and 4 yields
    // two names on each side.
    for (size_t i = 0; i < 4; ++i) {
        if (Number(row[2 + i]) != 0)
            keyColumns.push_back(ColumnName(table, fkeyid, Number(row[2 + i])));
        if (Number(row[6 + i]) != 0)
            referencedColumns.push_back(ColumnName(table, rkeyid, Number(row[6 + i])));
    }
    // Reads the referenced table's name and owner; if no row comes back, both are empty.
    const auto target = table.link->Rows(
        "SELECT name, user_name(uid) FROM sysobjects WHERE id = " + std::to_string(rkeyid), table.database);
    const std::string targetName = target.empty() ? std::string() : Text(target.front()[0]);
    const std::string targetOwner = target.empty() ? std::string() : Text(target.front()[1]);
    std::string text = "CONSTRAINT " + QuoteName(keyName) + " FOREIGN KEY (" + JoinedNames(keyColumns) +
                       ") REFERENCES " + QualifiedName(targetOwner, targetName) + " (" +
                       JoinedNames(referencedColumns) + ")";
    // The cascades go with the key, so that the script makes the same key again.
    const auto actions = table.link->Rows("SELECT OBJECTPROPERTY(" + std::to_string(constraintId) +
                                              ", 'CnstIsDeleteCascade'), OBJECTPROPERTY(" +
                                              std::to_string(constraintId) + ", 'CnstIsUpdateCascade'), OBJECTPROPERTY(" +
                                              std::to_string(constraintId) + ", 'CnstIsNotRepl')",
                                          table.database);
    // Each property adds its clause only when it reads 1; a missing row or any other value adds
    // nothing.
    if (!actions.empty() && Number(actions.front()[0]) == 1)
        text += " ON DELETE CASCADE";
    if (!actions.empty() && Number(actions.front()[1]) == 1)
        text += " ON UPDATE CASCADE";
    if (!actions.empty() && Number(actions.front()[2]) == 1)
        text += " NOT FOR REPLICATION";
    return text;
}

// A key or check left out of replication keeps saying so in the script.
bool NotForReplication(const TablePlace& table, long constraintId)
{
    // The Scalar text is compared with "1", so NULL or any other answer gives false.
    return table.link->Scalar("SELECT OBJECTPROPERTY(" + std::to_string(constraintId) + ", 'CnstIsNotRepl')",
                              table.database) == "1";
}

std::string StoredObjectText(const ServerLinkRef& link, const std::string& database, long id)
{
    std::string text;
    // A long definition is spread over several syscomments rows; joining them in colid order
    // rebuilds the whole text.
    for (const auto& row : link->Rows("SELECT text FROM syscomments WHERE id = " + std::to_string(id) +
                                          " ORDER BY colid",
                                      database))
        text += scripter_detail::Text(row[0]);
    return text;
}

TableConstraints TableConstraints::FromScriptType(long scriptType)
{
    TableConstraints parts;
    const long dri = SQLDMO::SQLDMOScript_DRI_Checks | SQLDMO::SQLDMOScript_DRI_Defaults |
                     SQLDMO::SQLDMOScript_DRI_UniqueKeys | SQLDMO::SQLDMOScript_DRI_ForeignKeys |
                     SQLDMO::SQLDMOScript_DRI_PrimaryKey;
    // NoDRI wins over any DRI bits set with it. It still keeps inline defaults, matching
    // ScriptTable with withKeys false.
    if (scriptType & SQLDMO::SQLDMOScript_NoDRI)
        return TableConstraints{false, false, false, false, true};
    // With no DRI bit at all, every part is included. With only DRI_PrimaryKey set, only
    // primaryKey stays true.
    if ((scriptType & dri) == 0)
        return parts;
    parts.primaryKey = (scriptType & SQLDMO::SQLDMOScript_DRI_PrimaryKey) != 0;
    parts.uniqueKeys = (scriptType & SQLDMO::SQLDMOScript_DRI_UniqueKeys) != 0;
    parts.checks = (scriptType & SQLDMO::SQLDMOScript_DRI_Checks) != 0;
    parts.foreignKeys = (scriptType & SQLDMO::SQLDMOScript_DRI_ForeignKeys) != 0;
    parts.defaults = (scriptType & SQLDMO::SQLDMOScript_DRI_Defaults) != 0;
    return parts;
}

std::string ScriptTable(const TablePlace& table, bool withKeys)
{
    return ScriptTable(table, withKeys ? TableConstraints{} : TableConstraints{false, false, false, false, true});
}

std::string ScriptTable(const TablePlace& table, const TableConstraints& parts)
{
    using namespace scripter_detail;
    std::vector<std::string> lines;
    // Defaults and rules made on their own are bound again once the table is made.
    std::string bindings;
    const std::string qualified = QualifiedName(table.owner, table.name);
    // Binding statements collect here and are appended after the table's GO, because sp_bindefault
    // and sp_bindrule need the column to exist already.
    auto bind = [&](const char* procedure, long id, const std::string& column) {
        bindings += BindingText(table.link, table.database, procedure, id, qualified + "." + QuoteName(column));
    };
    for (const TableColumn& column : LoadTableColumns(table)) {
        std::string line = ColumnDefinition(column.name, column.shape);
        // If the default's sysobjects row has this table as parent_obj, it is a DEFAULT constraint
        // and is written inline. A default with another parent is standalone and is bound
        // afterwards. A constraint default is left out entirely when parts.defaults is false.
        const auto dflt = column.shape.defaultId == 0
                              ? decltype(table.link->Rows("", "")){}
                              : table.link->Rows("SELECT name, parent_obj FROM sysobjects WHERE id = " +
                                                     std::to_string(column.shape.defaultId),
                                                 table.database);
        const bool constraint = !dflt.empty() && Number(dflt[0][1]) == table.id;
        if (constraint && parts.defaults) {
            const std::string name = Text(dflt[0][0]);
            // The server brackets the expression it stores; one pair comes
            // off so that running the script again stores the same text.
            line += " CONSTRAINT " + QuoteName(name) + " DEFAULT " +
                    WithoutOuterBrackets(StoredObjectText(table.link, table.database, column.shape.defaultId));
        } else if (!dflt.empty() && !constraint) {
            bind("sp_bindefault", column.shape.defaultId, column.name);
        }
        // Rules are bound whatever parts selects.
        if (column.shape.ruleId != 0)
            bind("sp_bindrule", column.shape.ruleId, column.name);
        lines.push_back(line);
    }
    // Constraint clauses follow the columns, in object id order, each as one more comma-separated
    // line.
    if (parts.primaryKey || parts.uniqueKeys || parts.checks || parts.foreignKeys) {
        const auto constraints = table.link->Rows("SELECT name, id, xtype FROM sysobjects WHERE parent_obj = " +
                                                      std::to_string(table.id) +
                                                      " AND xtype IN ('PK', 'UQ', 'C ', 'F ') ORDER BY id",
                                                  table.database);
        for (const auto& row : constraints) {
            const std::string name = Text(row[0]);
            const std::string xtype = Trimmed(Text(row[2]));
            if ((xtype == "PK" && parts.primaryKey) || (xtype == "UQ" && parts.uniqueKeys))
                lines.push_back(KeyConstraintClause(table, name, xtype));
            else if (xtype == "C" && parts.checks)
                lines.push_back("CONSTRAINT " + QuoteName(name) + " CHECK " +
                                (NotForReplication(table, Number(row[1])) ? "NOT FOR REPLICATION " : "") +
                                Parenthesised(StoredObjectText(table.link, table.database, Number(row[1]))));
            else if (xtype == "F" && parts.foreignKeys)
                lines.push_back(ForeignKeyClause(table, name, Number(row[1])));
        }
    }
    std::string text = "CREATE TABLE " + qualified + " (\r\n";
    // Every line but the last ends with a comma: two columns and one key give three tab-indented
    // lines, and the first two end in ",\r\n".
    for (size_t i = 0; i < lines.size(); ++i)
        text += "\t" + lines[i] + (i + 1 < lines.size() ? ",\r\n" : "\r\n");
    text += ")\r\nGO\r\n" + bindings;

    // Indexes whose name matches a PK or UQ constraint of the table are skipped, since the
    // constraint already made them. The rest follow the table in indid order.
    const auto indexes = table.link->Rows(
        "SELECT i.name, i.indid, i.status FROM sysindexes i WHERE i.id = " + std::to_string(table.id) +
            " AND i.indid BETWEEN 1 AND 254 AND NOT EXISTS (SELECT * FROM sysobjects o WHERE o.parent_obj = i.id "
            "AND o.name = i.name AND o.xtype IN ('PK', 'UQ')) ORDER BY i.indid",
        table.database);
    for (const auto& row : indexes) {
        const long indid = Number(row[1]);
        const long status = Number(row[2]);
        if (status & 64) // statistics, not an index
            continue;
        text += "\r\nCREATE ";
        // Bit 2 of status makes the index UNIQUE and indid 1 makes it CLUSTERED, for example
        // "CREATE UNIQUE CLUSTERED INDEX [ix] ON [dbo].[t] ([a])".
        text += (status & 2) ? "UNIQUE " : "";
        text += indid == 1 ? "CLUSTERED " : "";
        text += "INDEX " + QuoteName(Text(row[0])) + " ON " + qualified + " (" +
                JoinedNames(IndexColumns(table, indid)) + ")\r\nGO\r\n";
    }
    return text;
}

} // namespace tw::dmo
