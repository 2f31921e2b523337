// Saving the columns page: the statements that take the server's table to
// the column set, shown on the SQL text page, confirmed and run in one
// transaction on the designer's own table.
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "platform/com/ComError.h"
#include "platform/mfc/CWinApp.h"
#include "session/LockHolders.h"
#include "sqleditor/SqlNames.h"
#include "tabledesign/TableDesignColumn.h"
#include "tabledesign/TableDesignPages.h"
#include "tabledesign/TableDesignWindow.h"

namespace {

CString TdChangeText(const _variant_t& value)
{
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return CString();
    return CString(static_cast<const char*>(_bstr_t(value)));
}

long TdChangeNumber(const _variant_t& value)
{
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return 0;
    return (long)_variant_t(value);
}

bool TdIsLengthType(const CString& type)
{
    return type == "char" || type == "nchar" || type == "varchar" || type == "nvarchar" || type == "binary" ||
           type == "varbinary";
}

bool TdIsExactType(const CString& type) { return type == "decimal" || type == "numeric"; }

// One record of the column set, as loaded ("") and as edited ("New").
struct TdColumnRow {
    ADODB::_RecordsetPtr set;
    CString Text(const char* prefix, const char* name) const
    {
        return TdChangeText(set->GetCollect((CString(prefix) + name).GetString()));
    }
    long Number(const char* prefix, const char* name) const
    {
        return TdChangeNumber(set->GetCollect((CString(prefix) + name).GetString()));
    }
    CString Server() const { return Text("", "ColumnName"); }
    CString Edited() const { return Text("New", "ColumnName"); }
    bool IsNew() const { return Server().IsEmpty(); }
    bool Flag(const char* prefix, const char* name) const { return Number(prefix, name) == -1; }
};

// The column's type as ALTER TABLE writes it, with the blank that follows,
// then its identity, row-GUID mark and nullability and the statement's end.
CString TdTypeClause(const TdColumnRow& row, const char* prefix)
{
    const CString type = row.Text(prefix, "DataType");
    CString text = type;
    if (TdIsLengthType(type))
        text += "(" + row.Text(prefix, "Length") + ") ";
    else if (type == "float")
        text += "(53) ";
    else if (TdIsExactType(type)) {
        const CString scale = row.Text(prefix, "Scale");
        text += "(" + row.Text(prefix, "Precision");
        if (scale != "0" && !scale.IsEmpty())
            text += "," + scale;
        text += ") ";
    } else
        text += " ";
    // A collation chosen in the designer; the loaded one is the column's already.
    const CString collation = row.Text(prefix, "Collation");
    if (!collation.IsEmpty() && collation != row.Text("", "Collation"))
        text += "collate " + collation + " ";
    if (row.Flag(prefix, "Identity")) {
        CString identity;
        identity.Format("identity(%ld,%ld) ", row.Number(prefix, "IdentitySeed"), row.Number(prefix, "IdentityIncre"));
        text += identity;
        if (row.Flag(prefix, "NotForRepl"))
            text += "not for replication ";
    }
    if (row.Flag(prefix, "IsRowGuid") && row.IsNew())
        text += "rowguidcol ";
    // An identity column never takes nulls.
    text += row.Flag(prefix, "IsNull") || row.Flag(prefix, "Identity") ? "not null;" : "null;";
    return text;
}

bool TdShapeChanged(const TdColumnRow& row)
{
    for (const char* name : {"DataType", "Length", "IsNull", "Precision", "Scale", "Collation"})
        if (row.Text("", name) != row.Text("New", name))
            return true;
    return false;
}

// Why the column's edited type cannot be sent as it is; empty when it can.
// pField gets the field of the property box that holds the refused value.
CString TdTypeRefusal(const TdColumnRow& row, CString* pField)
{
    const CString name = row.Edited();
    const CString type = row.Text("New", "DataType");
    if (type.IsEmpty()) {
        *pField = "DataType";
        return "Column '" + name + "' has no Data Type: choose one from the list.";
    }
    if (TdIsLengthType(type)) {
        *pField = "Length";
        const CString length = row.Text("New", "Length");
        const long largest = type.GetAt(0) == 'n' ? 4000 : 8000;
        char* end = nullptr;
        const long value = std::strtol(length, &end, 10);
        if (length.IsEmpty() || *end != '\0' || value < 1 || value > largest) {
            CString text;
            text.Format("Column '%s': the Length of a %s must be a number from 1 to %ld.", (LPCTSTR)name,
                        (LPCTSTR)type, largest);
            return text;
        }
    }
    if (TdIsExactType(type)) {
        const long precision = row.Number("New", "Precision");
        const long scale = row.Number("New", "Scale");
        CString text = TdPrecisionRefusal(name, type, TRUE, precision);
        *pField = "Precision";
        if (text.IsEmpty()) {
            CString typed;
            typed.Format("%ld", scale);
            text = TdScaleRefusal(name, typed, TRUE, scale, precision);
            *pField = "Scale";
        }
        return text;
    }
    return CString();
}

// A binding of a default or rule that changed: unbind the old, bind the new.
void TdRebind(std::vector<CString>& lines, const TdColumnRow& row, const char* field, const char* bind,
              const char* unbind, const CString& column)
{
    const CString before = row.IsNew() ? CString() : row.Text("", field);
    const CString after = row.Text("New", field);
    if (before == after)
        return;
    if (!before.IsEmpty())
        lines.push_back(CString("EXEC ") + unbind + " " + SqlQuoteLiteral(column) + ";");
    if (!after.IsEmpty())
        lines.push_back(CString("EXEC ") + bind + " " + SqlQuoteLiteral(after) + ", " + SqlQuoteLiteral(column) + ";");
}

// A description that changed, kept as the column's extended property:
// added, changed or dropped.
void TdDescribe(std::vector<CString>& lines, const TdColumnRow& row, const CString& owner, const CString& table,
                const CString& column)
{
    const CString before = row.IsNew() ? CString() : row.Text("", "Description");
    const CString after = row.Text("New", "Description");
    if (before == after)
        return;
    const CString place = "'user', " + SqlQuoteLiteral(owner.IsEmpty() ? CString("dbo") : owner) + ", 'table', " +
                          SqlQuoteLiteral(table) + ", 'column', " + SqlQuoteLiteral(column);
    if (after.IsEmpty()) {
        lines.push_back("EXEC sp_dropextendedproperty 'MS_Description', " + place + ";");
        return;
    }
    lines.push_back(CString(before.IsEmpty() ? "EXEC sp_addextendedproperty" : "EXEC sp_updateextendedproperty") +
                    " 'MS_Description', " + SqlQuoteUnicodeLiteral(after) + ", " + place + ";");
}

// The rows a query on the designer's database answers, each as its texts.
std::vector<std::vector<CString>> TdRowsOf(SQLDMO::_DatabasePtr database, const CString& query)
{
    SQLDMO::_QueryResultsPtr results = database->ExecuteWithResults((LPCTSTR)query);
    std::vector<std::vector<CString>> rows;
    for (long r = 1; r <= results->GetRows(); ++r) {
        std::vector<CString> row;
        for (long c = 1; c <= results->GetColumns(); ++c)
            row.push_back(TdChangeText(_variant_t(results->GetColumnString(r, c))));
        rows.push_back(row);
    }
    return rows;
}

// The expression without the one pair of brackets the server put around the
// whole of it when it kept it, so that a default made again reads as it did.
CString TdUnbracketed(const CString& text)
{
    if (text.GetLength() < 2 || text.GetAt(0) != '(' || text.GetAt(text.GetLength() - 1) != ')')
        return text;
    int depth = 0;
    for (int i = 0; i < text.GetLength() - 1; ++i) {
        depth += text.GetAt(i) == '(' ? 1 : text.GetAt(i) == ')' ? -1 : 0;
        if (depth == 0)
            return text;
    }
    return text.Mid(1, text.GetLength() - 2);
}

// A name in an expression: where it starts in the text, how long it is as
// written, and the name itself (brackets or double quotes taken off).
struct TdNameInText {
    int start;
    int length;
    CString name;
};

bool TdIsNameStart(char c) { return std::isalpha((unsigned char)c) || c == '_' || c == '@' || c == '#' || (c & 0x80); }
bool TdIsNamePart(char c) { return TdIsNameStart(c) || std::isdigit((unsigned char)c) || c == '$'; }

// The end (one past the closing mark) of a run opened at `at` that closes
// with `close`, a doubled `close` standing for itself inside it.
int TdQuotedEnd(const CString& text, int at, char close, CString* pInside)
{
    int i = at + 1;
    for (; i < text.GetLength(); ++i) {
        if (text.GetAt(i) != close)
            *pInside += text.GetAt(i);
        else if (i + 1 < text.GetLength() && text.GetAt(i + 1) == close)
            *pInside += text.GetAt(i++);
        else
            return i + 1;
    }
    return i;
}

// Every name the expression holds, bare, [bracketed] or "quoted", as the
// server reads them: literals, numbers and comments are passed over.
std::vector<TdNameInText> TdNamesIn(const CString& text)
{
    std::vector<TdNameInText> names;
    const int length = text.GetLength();
    for (int i = 0; i < length;) {
        const char c = text.GetAt(i);
        const char next = i + 1 < length ? text.GetAt(i + 1) : '\0';
        CString inside;
        if (c == '\'') {
            i = TdQuotedEnd(text, i, '\'', &inside);
        } else if (c == '[' || c == '"') {
            const int end = TdQuotedEnd(text, i, c == '[' ? ']' : '"', &inside);
            names.push_back({i, end - i, inside});
            i = end;
        } else if (c == '-' && next == '-') {
            while (i < length && text.GetAt(i) != '\n')
                ++i;
        } else if (c == '/' && next == '*') {
            const int end = text.Find("*/", i + 2);
            i = end < 0 ? length : end + 2;
        } else if (std::isdigit((unsigned char)c)) {
            while (i < length && (TdIsNamePart(text.GetAt(i)) || text.GetAt(i) == '.'))
                ++i;
        } else if (TdIsNameStart(c)) {
            int end = i;
            while (end < length && TdIsNamePart(text.GetAt(end)))
                ++end;
            // N'...' is a literal, not a name N.
            if (!(end == i + 1 && (c == 'N' || c == 'n') && next == '\''))
                names.push_back({i, end - i, text.Mid(i, end - i)});
            i = end;
        } else
            ++i;
    }
    return names;
}

// Whether the expression names the column.
bool TdNamesColumn(const CString& text, const CString& column)
{
    for (const TdNameInText& name : TdNamesIn(text))
        if (name.name.CompareNoCase(column) == 0)
            return true;
    return false;
}

// A column the save renames: its name on the server, and after.
using TdRename = std::pair<CString, CString>;

// The expression with each column the save renames named by its new name,
// written as the expression wrote it: bare where the new name can stand
// bare, else in brackets; in double quotes where it was quoted so.
CString TdRenamedIn(const CString& text, const std::vector<TdRename>& renames)
{
    CString renamed;
    int done = 0;
    for (const TdNameInText& name : TdNamesIn(text)) {
        const TdRename* rename = nullptr;
        for (const TdRename& r : renames)
            if (name.name.CompareNoCase(r.first) == 0)
                rename = &r;
        if (rename == nullptr)
            continue;
        CString written;
        const char mark = text.GetAt(name.start);
        if (mark == '"') {
            CString doubled = rename->second;
            doubled.Replace("\"", "\"\"");
            written = "\"" + doubled + "\"";
        } else
            written = SqlQuoteName(rename->second, mark == '[');
        renamed += text.Mid(done, name.start - done) + written;
        done = name.start + name.length;
    }
    return renamed + text.Mid(done);
}

// What the server keeps on a column that stops ALTER COLUMN changing it: its
// DEFAULT constraint, the checks that name it, the foreign keys over it (the
// table's own and other tables' that refer to it), and the indexes and
// unique keys over it (the primary key is made again by the key's own
// statements).
// Each goes before the column changes and is made again after, under its own
// name and as it was, so that the save makes the change the user asked for.
class TdHeldColumns {
public:
    TdHeldColumns(SQLDMO::_DatabasePtr database, const CString& table) : m_database(database), m_table(table) {}

    // A column the save renames, before anything is lifted: what is made
    // again after the script names each column as the script leaves it.
    void Rename(const CString& server, const CString& edited) { m_renames.push_back({server, edited}); }

    // The column of that name on the server changes shape.
    void Lift(const CString& server)
    {
        const CString edited = NameAfter(server);
        const CString id = "object_id(" + SqlQuoteLiteral(m_table) + ")";
        const CString column = SqlQuoteLiteral(server);
        // Its DEFAULT constraint (a bound default does not hold it).
        CString name;
        CString text;
        for (const auto& row :
             TdRowsOf(m_database, "select o.name, m.text from syscolumns c join sysobjects o on o.id = c.cdefault "
                                  "join syscomments m on m.id = o.id where c.id = " + id + " and c.name = " + column +
                                      " and o.parent_obj = c.id order by m.colid")) {
            name = row[0];
            text += row[1];
        }
        if (!name.IsEmpty() && Take(name))
            Add("Alter table " + m_table + " drop constraint " + SqlQuoteName(name) + ";",
                "Alter table " + m_table + " add constraint " + SqlQuoteName(name) + " default " + TdUnbracketed(text) + " for " +
                    SqlQuoteName(edited) + ";");
        // The checks whose expression names it, as the server finds them.
        std::vector<std::vector<CString>> checks;
        for (const auto& row : TdRowsOf(m_database,
                                        "select o.name, m.text, objectproperty(o.id, 'CnstIsNotTrusted'), "
                                        "objectproperty(o.id, 'CnstIsNotRepl'), objectproperty(o.id, 'CnstIsDisabled') "
                                        "from sysobjects o join syscomments m on m.id = o.id where o.parent_obj = " +
                                            id + " and o.xtype = 'C' order by o.name, m.colid")) {
            if (!checks.empty() && checks.back()[0] == row[0])
                checks.back()[1] += row[1];
            else
                checks.push_back(row);
        }
        for (const auto& check : checks) {
            if (!TdNamesColumn(check[1], server) || !Take(check[0]))
                continue;
            // Made again after the column took its new name.
            CString expression = TdRenamedIn(check[1], m_renames);
            if (expression.IsEmpty() || expression.GetAt(0) != '(')
                expression = "(" + expression + ")";
            CString make = "Alter table " + m_table + (check[2] == "1" ? " with nocheck" : "") + " add constraint " +
                           SqlQuoteName(check[0]) + " check " + (check[3] == "1" ? "not for replication " : "") +
                           expression + ";";
            if (check[4] == "1")
                make += "\r\nAlter table " + m_table + " nocheck constraint " + SqlQuoteName(check[0]) + ";";
            Add("Alter table " + m_table + " drop constraint " + SqlQuoteName(check[0]) + ";", make);
        }
        LiftForeignKeys(id, column);
        // The indexes and unique keys over it.
        for (const auto& index :
             TdRowsOf(m_database, "select i.name, i.indid, i.status, coalesce(o.xtype, '') from sysindexes i "
                                  "left join sysobjects o on o.parent_obj = i.id and o.name = i.name and o.xtype in "
                                  "('PK', 'UQ') where i.id = " + id + " and i.indid between 1 and 254 and exists "
                                  "(select * from sysindexkeys k join syscolumns c on c.id = k.id and c.colid = "
                                  "k.colid where k.id = i.id and k.indid = i.indid and c.name = " + column + ")")) {
            CString kind = index[3];
            kind.Trim();
            if (kind == "PK" || !Take(index[0]))
                continue;
            CString keys;
            for (const auto& key :
                 TdRowsOf(m_database, "select c.name from sysindexkeys k join syscolumns c on c.id = k.id and "
                                      "c.colid = k.colid where k.id = " + id + " and k.indid = " + index[1] +
                                      " order by k.keyno")) {
                keys += (keys.IsEmpty() ? "" : ", ") + SqlQuoteName(NameAfter(key[0]));
            }
            const bool clustered = index[1] == "1";
            if (kind == "UQ")
                Add("Alter table " + m_table + " drop constraint " + SqlQuoteName(index[0]) + ";",
                    "Alter table " + m_table + " add constraint " + SqlQuoteName(index[0]) + " unique " +
                        (clustered ? "clustered " : "") + "(" + keys + ");");
            else
                Add("Drop index " + m_table + "." + SqlQuoteName(index[0]) + ";",
                    CString("Create ") + ((std::atol(index[2]) & 2) != 0 ? "unique " : "") +
                        (clustered ? "clustered " : "") + "index " + SqlQuoteName(index[0]) + " on " + m_table +
                        " (" + keys + ");");
        }
    }

    // Foreign keys the designer's own page drops already.
    void Leave(const std::vector<CString>& names) { m_names.insert(m_names.end(), names.begin(), names.end()); }

    // The statements before the script's own, and after: the foreign keys go
    // first and come back last, as a key they refer to may go and come back
    // in between.
    std::vector<CString> Drops() const
    {
        std::vector<CString> drops = m_keyDrops;
        drops.insert(drops.end(), m_drops.begin(), m_drops.end());
        return drops;
    }
    std::vector<CString> Makes() const
    {
        std::vector<CString> makes = m_makes;
        makes.insert(makes.end(), m_keyMakes.begin(), m_keyMakes.end());
        return makes;
    }

private:
    // The foreign keys over the column (of the table `id` names, the column
    // as a literal): the table's own and those of other tables referring to
    // it, each made again under its name, with its columns and its state.
    void LiftForeignKeys(const CString& id, const CString& column)
    {
        for (const auto& key : TdRowsOf(
                 m_database,
                 "select o.name, user_name(f.uid), f.name, user_name(p.uid), p.name, r.constid, "
                 "case when r.fkeyid = " + id + " then 1 else 0 end, case when r.rkeyid = " + id + " then 1 else 0 "
                 "end, objectproperty(o.id, 'CnstIsNotTrusted'), objectproperty(o.id, 'CnstIsNotRepl'), "
                 "objectproperty(o.id, 'CnstIsDisabled'), objectproperty(o.id, 'CnstIsDeleteCascade'), "
                 "objectproperty(o.id, 'CnstIsUpdateCascade') from sysreferences r join sysobjects o on o.id = "
                 "r.constid join sysobjects f on f.id = r.fkeyid join sysobjects p on p.id = r.rkeyid where exists "
                 "(select * from sysforeignkeys k where k.constid = r.constid and ((k.fkeyid = " + id +
                 " and col_name(k.fkeyid, k.fkey) = " + column + ") or (k.rkeyid = " + id +
                 " and col_name(k.rkeyid, k.rkey) = " + column + "))) order by o.name")) {
            const bool ownChild = key[6] == "1";
            const bool ownParent = key[7] == "1";
            if (!Take(key[0]))
                continue;
            TdForeignShape shape;
            shape.parentOwner = key[3];
            shape.parent = key[4];
            for (const auto& pair :
                 TdRowsOf(m_database, "select col_name(fkeyid, fkey), col_name(rkeyid, rkey) from sysforeignkeys "
                                      "where constid = " + key[5] + " order by keyno")) {
                shape.columns.push_back(ownChild ? NameAfter(pair[0]) : pair[0]);
                shape.referenced.push_back(ownParent ? NameAfter(pair[1]) : pair[1]);
            }
            shape.bCheckExisting = key[8] != "1";
            shape.bReplication = key[9] != "1";
            shape.bEnforce = key[10] != "1";
            shape.bCascadeDelete = key[11] == "1";
            shape.bCascadeUpdate = key[12] == "1";
            const CString child = ownChild ? m_table : SqlQuoteName(key[1]) + "." + SqlQuoteName(key[2]);
            CString make = TdForeignKeyScript(child, key[0], shape);
            make.TrimRight("\r\n");
            m_keyDrops.push_back("Alter table " + child + " drop constraint " + SqlQuoteName(key[0]) + ";");
            m_keyMakes.push_back(make);
        }
    }

    CString NameAfter(const CString& server) const
    {
        for (const TdRename& rename : m_renames)
            if (rename.first.CompareNoCase(server) == 0)
                return rename.second;
        return server;
    }

    // Whether the object is not lifted yet: one held by two changed columns
    // goes and comes back once.
    bool Take(const CString& name)
    {
        for (const CString& taken : m_names)
            if (taken.CompareNoCase(name) == 0)
                return false;
        m_names.push_back(name);
        return true;
    }
    void Add(const CString& drop, const CString& make)
    {
        m_drops.push_back(drop);
        m_makes.push_back(make);
    }

    SQLDMO::_DatabasePtr m_database;
    CString m_table;
    std::vector<CString> m_names;
    std::vector<TdRename> m_renames;
    std::vector<CString> m_drops;
    std::vector<CString> m_makes;
    std::vector<CString> m_keyDrops;
    std::vector<CString> m_keyMakes;
};

// The statements of the edits on the other pages (checks, foreign keys,
// triggers, permissions, the table's description), for the table of that
// SQL name.
CString TdPagesScript(CTableView* pView, const CString& table)
{
    CString script;
    CKtvPTabWnd& tabs = pView->GetTabControl();
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        if (auto* pPage = dynamic_cast<CTableDesignTextPage*>(tabs.GetTabWnd(i)))
            script += pPage->BuildScript(table);
        else if (auto* pKeys = dynamic_cast<CTableDesignForeign*>(tabs.GetTabWnd(i)))
            script += pKeys->BuildScript(table);
        if (auto* pGrants = dynamic_cast<CTableDesignPermissions*>(tabs.GetTabWnd(i)))
            script += pGrants->BuildScript(table);
        if (auto* pProperties = dynamic_cast<CTableDesignProperty*>(tabs.GetTabWnd(i)))
            script += pProperties->BuildScript();
    }
    return script;
}

// The designer's page of that class, NULL before it exists.
template <class Page>
Page* TdPageOf(CTableView* pView)
{
    CKtvPTabWnd& tabs = pView->GetTabControl();
    for (int i = 0; i < tabs.GetTabsNum(); ++i)
        if (auto* pPage = dynamic_cast<Page*>(tabs.GetTabWnd(i)))
            return pPage;
    return nullptr;
}

CTableDesignForeign* TdKeysPage(CTableView* pView) { return TdPageOf<CTableDesignForeign>(pView); }

// The whole script of a save on an existing table: foreign keys dropped (or
// made again) first, so that a column a key used may go or change, then the
// columns' statements, then the other pages', and last the table's new name
// and owner, since every statement before names the table as it was.
CString TdSaveScript(CTableView* pView, const CString& table, const CString& columns)
{
    CTableDesignForeign* pKeys = TdKeysPage(pView);
    CTableDesignProperty* pProperties = TdPropertiesPage(pView);
    return (pKeys != nullptr ? pKeys->BuildDropScript(table) : CString()) + columns + TdPagesScript(pView, table) +
           (pProperties != nullptr ? pProperties->BuildRenameScript() : CString());
}

// Whether an edit on another page cannot be saved: TRUE after telling why.
BOOL TdRefusePages(CTableView* pView)
{
    CTableDesignForeign* pKeys = TdKeysPage(pView);
    CTableDesignProperty* pProperties = TdPropertiesPage(pView);
    return (pKeys != nullptr && pKeys->RefuseKeys()) || (pProperties != nullptr && pProperties->RefuseProperties());
}

// The other pages read their items again from the server.
void TdReloadPages(CTableView* pView)
{
    CKtvPTabWnd& tabs = pView->GetTabControl();
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        if (auto* pPage = dynamic_cast<CTableDesignTextPage*>(tabs.GetTabWnd(i)))
            pPage->Reload();
        else if (auto* pKeys = dynamic_cast<CTableDesignForeign*>(tabs.GetTabWnd(i)))
            pKeys->Reload();
        if (auto* pGrants = dynamic_cast<CTableDesignPermissions*>(tabs.GetTabWnd(i)))
            pGrants->Reload();
        if (auto* pProperties = dynamic_cast<CTableDesignProperty*>(tabs.GetTabWnd(i)))
            pProperties->Reload();
    }
}

// The SQL name of the designer's table on the server.
CString TdTableSqlName(SQLDMO::_TablePtr table)
{
    return SqlQuoteName(static_cast<const char*>(table->GetOwner())) + "." +
           SqlQuoteName(static_cast<const char*>(table->GetName()));
}

// The object tree lists the table under the name it has now (before: the
// "owner.name" it had, empty for a table just made).
void TdShowInTree(CTableView* pView, const CString& before)
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pFrame->GetObjectTree().ShowTableChange(pView->m_strDatabase, before, pView->TableTitle());
}

}  // namespace

CTableDesignProperty* TdPropertiesPage(CTableView* pView) { return TdPageOf<CTableDesignProperty>(pView); }

CString CTableDesignColumn::CheckColumns(CString* pColumn, CString* pField)
{
    CString column;
    CString field;
    if (pColumn == nullptr)
        pColumn = &column;
    if (pField == nullptr)
        pField = &field;
    if (m_pColumnSet == nullptr || m_pColumnSet->GetState() == ADODB::adStateClosed ||
        m_pColumnSet->GetRecordCount() == 0)
        return CString();
    for (m_pColumnSet->MoveFirst(); !m_pColumnSet->GetadoEOF(); m_pColumnSet->MoveNext()) {
        const TdColumnRow row{m_pColumnSet};
        if (row.Edited().IsEmpty())
            continue;
        if (row.IsNew() || TdShapeChanged(row)) {
            const CString refusal = TdTypeRefusal(row, pField);
            if (!refusal.IsEmpty()) {
                *pColumn = row.Edited();
                return refusal;
            }
            pField->Empty();
        }
        if (row.Flag("New", "Primary") && !row.Flag("New", "IsNull")) {
            *pColumn = row.Edited();
            *pField = "IsNull";
            return "Column '" + row.Edited() + "' is part of the primary key: tick its Not Null.";
        }
    }
    return CString();
}

CString CTableDesignColumn::BuildChangeScript()
{
    SQLDMO::_TablePtr own = TdTableOf(this);
    if (own == nullptr || m_pColumnSet == nullptr || m_pColumnSet->GetState() == ADODB::adStateClosed)
        return CString();
    const CString owner = static_cast<const char*>(own->GetOwner());
    const CString tableName = static_cast<const char*>(own->GetName());
    const CString table = SqlQuoteName(owner) + "." + SqlQuoteName(tableName);
    auto columnPath = [&](const CString& column) { return table + "." + SqlQuoteName(column); };

    // The key as loaded and as edited; it is made again when its columns,
    // or the shape of one of them, change.
    std::vector<CString> keyAfter;
    bool keyChanged = false;
    std::vector<CString> changes;
    std::vector<CString> adds;
    std::vector<CString> keptKey;
    std::vector<CString> describes;
    TdHeldColumns held(TdDatabaseOf(this), table);
    if (CTableView* pView = GetTableView())
        if (CTableDesignForeign* pKeys = TdKeysPage(pView))
            held.Leave(pKeys->DroppedKeys());
    ADODB::_RecordsetPtr set = m_pColumnSet;
    if (set->GetRecordCount() > 0) {
        for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext()) {
            const TdColumnRow row{set};
            if (!row.IsNew() && !row.Edited().IsEmpty() && row.Edited() != row.Server())
                held.Rename(row.Server(), row.Edited());
        }
        for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext()) {
            const TdColumnRow row{set};
            const CString edited = row.Edited();
            if (edited.IsEmpty())
                continue;
            const bool wasKey = !row.IsNew() && row.Flag("", "Primary");
            const bool isKey = row.Flag("New", "Primary");
            if (isKey)
                keyAfter.push_back(edited);
            if (wasKey)
                keptKey.push_back(row.Server());
            if (wasKey != isKey || ((wasKey || isKey) && !row.IsNew() && TdShapeChanged(row)))
                keyChanged = true;
            if (row.IsNew()) {
                adds.push_back("Alter table " + table + " add " + SqlQuoteName(edited) + " " + TdTypeClause(row, "New"));
                TdRebind(adds, row, "Default", "sp_bindefault", "sp_unbindefault", columnPath(edited));
                TdRebind(adds, row, "Rule", "sp_bindrule", "sp_unbindrule", columnPath(edited));
                TdDescribe(describes, row, owner, tableName, edited);
                continue;
            }
            if (edited != row.Server())
                changes.push_back("EXEC sp_rename " + SqlQuoteLiteral(columnPath(row.Server())) + ", " +
                                  SqlQuoteLiteral(edited) + ", 'COLUMN';");
            if (TdShapeChanged(row)) {
                held.Lift(row.Server());
                changes.push_back("Alter table " + table + " alter column " + SqlQuoteName(edited) + " " +
                                  TdTypeClause(row, "New"));
            }
            if (row.Flag("", "IsRowGuid") != row.Flag("New", "IsRowGuid"))
                changes.push_back("Alter table " + table + " alter column " + SqlQuoteName(edited) +
                                  (row.Flag("New", "IsRowGuid") ? " add" : " drop") + " rowguidcol;");
            TdRebind(changes, row, "Default", "sp_bindefault", "sp_unbindefault", columnPath(edited));
            TdRebind(changes, row, "Rule", "sp_bindrule", "sp_unbindrule", columnPath(edited));
            TdDescribe(describes, row, owner, tableName, edited);
        }
    }
    // A deleted column of the key changes the key too.
    if (keptKey.size() != m_PrimaryColumns.size())
        keyChanged = true;

    std::vector<CString> lines = held.Drops();
    if (keyChanged && !m_strPrimaryKeyName.IsEmpty())
        lines.push_back("Alter table " + table + " drop constraint " + SqlQuoteName(m_strPrimaryKeyName) + ";");
    // Drops first, so that a new column may take a dropped one's name.
    POSITION pos = m_DeletedColumns.GetHeadPosition();
    if (pos != nullptr)
        m_DeletedColumns.GetNext(pos);
    while (pos != nullptr)
        lines.push_back("Alter table " + table + " drop column " + SqlQuoteName(m_DeletedColumns.GetNext(pos)) + ";");
    lines.insert(lines.end(), changes.begin(), changes.end());
    lines.insert(lines.end(), adds.begin(), adds.end());
    if (keyChanged && !keyAfter.empty()) {
        const CString keyName = m_strPrimaryKeyName.IsEmpty() ? "PK_" + tableName : m_strPrimaryKeyName;
        CString columns;
        for (const CString& column : keyAfter)
            columns += (columns.IsEmpty() ? "" : ", ") + SqlQuoteName(column);
        lines.push_back("Alter table " + table + " add constraint " + SqlQuoteName(keyName) + " primary key (" +
                        columns + ");");
    }
    const std::vector<CString> makes = held.Makes();
    lines.insert(lines.end(), makes.begin(), makes.end());
    // The columns as the script leaves them, each under its new name.
    lines.insert(lines.end(), describes.begin(), describes.end());
    CString script;
    for (const CString& line : lines)
        script += line + "\r\n";
    return script;
}

CString CTableDesignColumn::BuildCreateScript(const CString& strName)
{
    if (m_pColumnSet == nullptr || m_pColumnSet->GetState() == ADODB::adStateClosed)
        return CString();
    const CString table = SqlQuoteName(strName);
    auto columnPath = [&](const CString& column) { return table + "." + SqlQuoteName(column); };
    CString columns;
    CString key;
    std::vector<CString> bindings;
    ADODB::_RecordsetPtr set = m_pColumnSet;
    if (set->GetRecordCount() > 0) {
        for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext()) {
            const TdColumnRow row{set};
            const CString edited = row.Edited();
            if (edited.IsEmpty())
                continue;
            CString clause = TdTypeClause(row, "New");
            clause.TrimRight(';');
            columns += (columns.IsEmpty() ? "" : ", ") + SqlQuoteName(edited) + " " + clause;
            if (row.Flag("New", "Primary"))
                key += (key.IsEmpty() ? "" : ", ") + SqlQuoteName(edited);
            TdRebind(bindings, row, "Default", "sp_bindefault", "sp_unbindefault", columnPath(edited));
            TdRebind(bindings, row, "Rule", "sp_bindrule", "sp_unbindrule", columnPath(edited));
            TdDescribe(bindings, row, row.Text("New", "Owner"), strName, edited);
        }
    }
    if (columns.IsEmpty())
        return CString();
    if (!key.IsEmpty())
        columns += ", constraint " + SqlQuoteName("PK_" + strName) + " primary key (" + key + ")";
    CString script = "Create table " + table + " (" + columns + ");\r\n";
    for (const CString& line : bindings)
        script += line + "\r\n";
    return script;
}

BOOL CTableDesignColumn::TakePendingEdits()
{
    auto* pGrid = dynamic_cast<CTableDesignColGridView*>(m_pListView);
    if (pGrid != nullptr && !pGrid->StoreChangedRows(TRUE))
        return FALSE;
    auto* pDetail = dynamic_cast<CTableDesignColPropertyView*>(m_pDetailView);
    return pDetail == nullptr || pDetail->TakeTypedNumbers(TRUE);
}

BOOL CTableDesignColumn::HasEdits()
{
    auto* pGrid = dynamic_cast<CTableDesignColGridView*>(m_pListView);
    if (pGrid != nullptr && !pGrid->StoreChangedRows(FALSE))
        return TRUE;
    auto* pDetail = dynamic_cast<CTableDesignColPropertyView*>(m_pDetailView);
    if (pDetail != nullptr && !pDetail->TakeTypedNumbers(FALSE))
        return TRUE;
    if (m_AddedColumns.GetCount() > 1 || m_DeletedColumns.GetCount() > 1)
        return TRUE;
    if (CTableView* pView = GetTableView(); pView != nullptr && !TdSaveScript(pView, "t", CString()).IsEmpty())
        return TRUE;
    // A name, owner or file group typed counts, even one Save would refuse.
    if (CTableView* pView = GetTableView(); pView != nullptr && TdPropertiesPage(pView) != nullptr &&
                                             TdPropertiesPage(pView)->Changed())
        return TRUE;
    try {
        return !BuildChangeScript().IsEmpty();
    } catch (const _com_error&) {
        // A set that cannot be read holds nothing to save.
        return FALSE;
    }
}

void CTableDesignColumn::ShowPendingScript()
{
    CTableView* pView = GetTableView();
    if (pView == nullptr)
        return;
    // The row being edited is finished as Save finishes it, with no box: this
    // runs inside the tab change, and a row Save would refuse is left out.
    if (auto* pGrid = dynamic_cast<CTableDesignColGridView*>(m_pListView); pGrid != nullptr)
        pGrid->StoreChangedRows(TRUE, TRUE);
    auto* pDetail = dynamic_cast<CTableDesignColPropertyView*>(m_pDetailView);
    if (pDetail != nullptr)
        pDetail->TakeTypedNumbers(FALSE);
    CString script;
    try {
        // A table not made yet shows under the name its title gives it.
        if (m_bNewTable)
            script = BuildCreateScript(pView->TableTitle()) + TdPagesScript(pView, SqlQuoteName(pView->TableTitle()));
        else if (SQLDMO::_TablePtr table = TdTableOf(this); table != nullptr)
            script = TdSaveScript(pView, TdTableSqlName(table), BuildChangeScript());
    } catch (const _com_error& error) {
        TdReportComError(error);
    }
    TdShowChanges(pView, script);
}

BOOL CTableDesignColumn::RefuseColumns()
{
    CString column;
    CString field;
    const CString refusal = CheckColumns(&column, &field);
    if (refusal.IsEmpty())
        return FALSE;
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    // This page comes forward with the refused column, its cell or its box
    // taking the focus, whichever page the user saved from.
    if (CTableView* pView = GetTableView()) {
        CKtvPTabWnd& tabs = pView->GetTabControl();
        for (int i = 0; i < tabs.GetTabsNum(); ++i)
            if (tabs.GetTabWnd(i) == this && tabs.GetActiveTab() != i)
                tabs.SetActiveTab(i);
    }
    if (auto* pGrid = dynamic_cast<CTableDesignColGridView*>(m_pListView); pGrid != nullptr && !column.IsEmpty())
        pGrid->ShowRefused(column, field);
    auto* pDetail = dynamic_cast<CTableDesignColPropertyView*>(m_pDetailView);
    if (pDetail != nullptr && !field.IsEmpty() && pDetail->m_strShown == column)
        pDetail->FocusBox(field);
    return TRUE;
}

BOOL CTableDesignColumn::SaveNewTable(BOOL bAsk)
{
    CTableView* pView = GetTableView();
    if (!TakePendingEdits())
        return FALSE;
    try {
        pView->BindServerObjects();
        if (RefuseColumns() || TdRefusePages(pView))
            return FALSE;
        if (BuildCreateScript("t").IsEmpty()) {
            AfxMessageBox("Add the table's columns before saving it.", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    } catch (const _com_error& error) {
        TdReportComError(error);
        return FALSE;
    }
    SQLDMO::_DatabasePtr database = pView->m_Database;
    // The name typed on the Properties page is the table's; without one it is asked.
    CTableDesignProperty* pProperties = TdPropertiesPage(pView);
    CString strName = pProperties != nullptr ? pProperties->TypedNewName() : CString();
    if (!strName.IsEmpty()) {
        CString refusal;
        try {
            refusal = TdNameTakenText(database, strName);
        } catch (const _com_error& error) {
            TdReportComError(error);
            return FALSE;
        }
        if (!refusal.IsEmpty()) {
            AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
            pProperties->FocusNameBox();
            return FALSE;
        }
    } else {
        CTableDesignNameDlg dlg("Choose Name", "Table name:", pView);
        dlg.m_checkName = [database](const CString& name) { return TdNameTakenText(database, name); };
        if (dlg.DoModal() != IDOK)
            return FALSE;
        strName = dlg.m_strName;
    }
    // Checks and keys still named as proposed before the table had its name
    // take the name chosen, as the primary key does; they are given back
    // when the table is not made.
    pView->FollowTypedName();
    const CString placeholder = pView->m_strProposedUnder;
    std::vector<std::pair<CTableDesignTextPage*, TdRenames>> itemRenames;
    TdRenames keyRenames;
    CKtvPTabWnd& tabs = pView->GetTabControl();
    for (int i = 0; i < tabs.GetTabsNum(); ++i)
        if (auto* pPage = dynamic_cast<CTableDesignTextPage*>(tabs.GetTabWnd(i)))
            itemRenames.emplace_back(pPage, pPage->FollowTableName(placeholder, strName));
    CTableDesignForeign* pKeys = TdKeysPage(pView);
    if (pKeys != nullptr)
        keyRenames = pKeys->FollowTableName(placeholder, strName);
    auto undoRenames = [&]() {
        for (auto& [pPage, renames] : itemRenames)
            pPage->UndoRenames(renames);
        if (pKeys != nullptr)
            pKeys->UndoRenames(keyRenames);
    };
    // The question, the title and the description's statement name the table from now on.
    pView->m_strTable = strName;
    CString script;
    try {
        script = BuildCreateScript(strName) + TdPagesScript(pView, SqlQuoteName(strName));
    } catch (const _com_error& error) {
        pView->m_strTable.Empty();
        undoRenames();
        TdReportComError(error);
        return FALSE;
    }
    if (!TdApplyChanges(pView, script, bAsk)) {
        pView->m_strTable.Empty();
        undoRenames();
        return FALSE;
    }
    while (m_AddedColumns.GetCount() > 1)
        m_AddedColumns.RemoveTail();
    while (m_DeletedColumns.GetCount() > 1)
        m_DeletedColumns.RemoveTail();
    pView->BecomeTable(strName);
    TdReloadPages(pView);
    TdShowInTree(pView, CString());
    if (bAsk)
        AfxMessageBox("The table " + pView->TableTitle() + " was created.", MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

BOOL CTableDesignColumn::SaveChanges(BOOL bAsk)
{
    CTableView* pView = GetTableView();
    if (pView == nullptr)
        return FALSE;
    if (m_bNewTable)
        return SaveNewTable(bAsk);
    // What the user typed counts, whichever box still has the focus.
    if (!TakePendingEdits())
        return FALSE;
    CString script;
    try {
        // The designer's own table, found again by its name: whatever other
        // windows did since, this is the table the script alters.
        pView->BindServerObjects();
        if (RefuseColumns() || TdRefusePages(pView))
            return FALSE;
        script = TdSaveScript(pView, TdTableSqlName(pView->m_Table), BuildChangeScript());
    } catch (const _com_error& error) {
        TdReportComError(error);
        return FALSE;
    }
    if (script.IsEmpty()) {
        if (bAsk)
            AfxMessageBox("No change to save.", MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    // The name and owner the table has once the script ran.
    CTableDesignProperty* pProperties = TdPropertiesPage(pView);
    const CString renamed =
        pProperties != nullptr && !pProperties->BuildRenameScript().IsEmpty() ? pProperties->SavedTitle() : CString();
    const CString before = pView->TableTitle();
    if (!TdApplyChanges(pView, script, bAsk))
        return FALSE;
    // The table as the server now has it, under the name it now has.
    try {
        if (!renamed.IsEmpty())
            pView->m_strTable = renamed;
        pView->BindServerObjects();
        if (CDocument* pDoc = pView->GetDocument(); pDoc != nullptr && !renamed.IsEmpty())
            pDoc->SetTitle(pView->DesignerTitle());
    } catch (const _com_error& error) {
        TdReportComError(error);
        return FALSE;
    }
    if (auto* pText = dynamic_cast<CTableDesignSQLText*>(pView->GetTabControl().GetTabWnd(pView->m_nSQLTextTab)))
        pText->ReloadScript();
    LoadColumnSet(TRUE);
    while (m_AddedColumns.GetCount() > 1)
        m_AddedColumns.RemoveTail();
    while (m_DeletedColumns.GetCount() > 1)
        m_DeletedColumns.RemoveTail();
    if (auto* pGrid = dynamic_cast<CTableDesignColGridView*>(m_pListView))
        pGrid->ReloadColumns();
    TdReloadPages(pView);
    if (!renamed.IsEmpty())
        TdShowInTree(pView, before);
    // The user needs to know that the table changed; a window closing after
    // its Yes says nothing more.
    if (bAsk)
        AfxMessageBox("The changes to " + pView->TableTitle() + " were saved.", MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

std::vector<CString> TdStatementsOf(const CString& script)
{
    std::vector<CString> statements;
    bool inBatch = false;
    CString batch;
    int start = 0;
    for (int end = script.Find("\r\n"); end >= 0; start = end + 2, end = script.Find("\r\n", start)) {
        const CString line = script.Mid(start, end - start);
        if (line == "GO") {
            if (inBatch && !batch.IsEmpty())
                statements.push_back(batch);
            batch.Empty();
            inBatch = !inBatch;
        } else if (inBatch) {
            batch += (batch.IsEmpty() ? "" : "\r\n") + line;
        } else if (!line.IsEmpty()) {
            statements.push_back(line);
        }
    }
    return statements;
}

CString TdTransactionScript(const CString& script)
{
    return "BEGIN TRANSACTION\r\n" + script + "COMMIT TRANSACTION\r\n";
}

void TdShowChanges(CTableView* pView, const CString& script)
{
    if (pView != nullptr)
        if (auto* pText = dynamic_cast<CTableDesignSQLText*>(pView->GetTabControl().GetTabWnd(pView->m_nSQLTextTab)))
            pText->ShowChanges(script.IsEmpty() ? script : TdTransactionScript(script));
}

// Gives the focus back to the window that had it when the user chose Save,
// once the boxes that answered it are gone: an unsaved edit is mended where
// it was typed.
static void TdGiveFocusBack(HWND hWnd)
{
    if (hWnd != nullptr && ::IsWindow(hWnd) && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd))
        ::SetFocus(hWnd);
}

// What "Nothing was saved" says when another session holds the table (or,
// where a writer locks its whole database, the database) the save must
// change: that session, as the server's process list names it. Empty when
// no other session holds either.
static CString TdLockedText(CTableView* pView)
{
    SQLDMO::_DatabasePtr database = pView->m_Database;
    const CString table = pView->m_Table != nullptr ? TdTableSqlName(pView->m_Table) : CString();
    SQLDMO::_QueryResultsPtr holders = database->ExecuteWithResults((LPCTSTR)lockholders::HoldersQuery(table));
    if (holders == nullptr || holders->GetRows() < 1)
        return CString();
    const lockholders::LockHolder holder = lockholders::LockHolderOf(
        [&](long column) { return CString(static_cast<const char*>(holders->GetColumnString(1, column))); });
    return lockholders::LockedText(holder, pView->TableTitle(), pView->m_strDatabase);
}

BOOL TdApplyChanges(CTableView* pView, const CString& script, BOOL bAsk)
{
    TdShowChanges(pView, script);
    const HWND hFocus = ::GetFocus();
    if (bAsk &&
        AfxMessageBox("Apply these changes to " + pView->TableTitle() + "?", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        TdGiveFocusBack(hFocus);
        return FALSE;
    }
    SQLDMO::_DatabasePtr database = pView->m_Database;
    // A table another session holds is found before anything waits on it;
    // one taken after that look is waited for no longer than the lock
    // time-out, so that the program never stands still on another's
    // transaction.
    CString locked;
    try {
        database->ExecuteImmediate(("SET LOCK_TIMEOUT " + std::to_string(kTdSaveLockTimeoutMs)).c_str());
        locked = TdLockedText(pView);
    } catch (const _com_error& error) {
        TdReportComError(error);
        TdGiveFocusBack(hFocus);
        return FALSE;
    }
    const auto unlimited = [&]() {
        try {
            database->ExecuteImmediate("SET LOCK_TIMEOUT -1");
        } catch (const _com_error&) {
        }
    };
    if (!locked.IsEmpty()) {
        unlimited();
        AfxMessageBox(locked, MB_OK | MB_ICONEXCLAMATION);
        TdGiveFocusBack(hFocus);
        return FALSE;
    }
    // Exactly the lines the SQL text page shows: one statement a line, and
    // the lines between two GO lines (a trigger's text) as one.
    const CString run = TdTransactionScript(script);
    try {
        for (const CString& statement : TdStatementsOf(run))
            database->ExecuteImmediate((LPCTSTR)statement);
    } catch (const _com_error& error) {
        // Nothing of the script stays.
        try {
            database->ExecuteImmediate("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
            locked = TdLockedText(pView);
        } catch (const _com_error&) {
        }
        unlimited();
        if (locked.IsEmpty())
            TdReportComError(error);
        else
            AfxMessageBox(locked, MB_OK | MB_ICONEXCLAMATION);
        TdGiveFocusBack(hFocus);
        return FALSE;
    }
    unlimited();
    return TRUE;
}
