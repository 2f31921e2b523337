/*
 * Builds the catalog objects of a database link and the SQL text that makes, drops and describes
 * them. LoadCatalogObjects reads sysobjects rows into ObjectFacts. Once an object is attached to a
 * link, its getters ask the server afresh through Ask or Rows. CatalogObject::Script assembles a
 * script from the overridable ExistsTest, DropText, CreateText and ExtendedPropertiesText plus
 * permission grants, and TextCatalogObject adds the kept source text. Tables hand out their
 * members as collections that load from copies of the table's facts.
 */
#include "platform/dmo/CatalogObjects.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/dmo/ListObjects.h"
#include "platform/dmo/ObjectCollection.h"
#include "platform/dmo/SqlQuoting.h"
#include "platform/win32/kernel/Files.h"

namespace tw::dmo {

// Raises a DMO error naming the path when the write fails. Script only calls this with a path that
// is not empty.
void WriteScriptFile(const std::string& path, const std::string& text)
{
    // Written beside the target and renamed over it, so a failed write
    // leaves the old file whole.
    if (!tw::WriteFileAtomically(path, text))
        RaiseDmoError(E_FAIL, "The script file '" + path + "' cannot be written.");
}

namespace catalog_detail {

// A null column reads as 0, and so does text that strtol cannot read as a number, so missing ids
// and flags act as zero.
long Number(const ResultValue& value) { return value ? std::strtol(value->c_str(), nullptr, 10) : 0; }
// A null column reads as the empty string.
std::string Text(const ResultValue& value) { return value ? *value : std::string(); }

// Only trailing spaces go. sysobjects pads its two-character type codes, so 'F ' becomes 'F' and
// compares equal to the short codes used below.
std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The rows of sysprotects that hold a privilege on the whole object, not on
// some of its columns (their bitmap has bit 0 clear).
const char* const kWholeObject = " AND (columns IS NULL OR columns = 0x01)";

// The GRANT and DENY statements that give the object's permissions again.
std::string PermissionsText(const ObjectFacts& facts, const std::string& qualified)
{
    std::string text;
    // Uses the same whole-object filter and order as TableObject::Permissions, so both see the
    // same rows.
    const auto rows = facts.link->Rows("SELECT user_name(uid), action, protecttype FROM sysprotects WHERE id = " +
                                           std::to_string(facts.id) + kWholeObject + " ORDER BY uid, action",
                                       facts.database);
    for (const auto& row : rows) {
        const char* privilege = nullptr;
        // Actions other than these six are not scripted.
        switch (Number(row[1])) {
        case 193: privilege = "SELECT"; break;
        case 195: privilege = "INSERT"; break;
        case 196: privilege = "DELETE"; break;
        case 197: privilege = "UPDATE"; break;
        case 224: privilege = "EXECUTE"; break;
        case 26: privilege = "REFERENCES"; break;
        default: continue;
        }
        // 206 scripts a DENY and 204 a GRANT with the grant option; any other value scripts a
        // plain GRANT. Example: action 193 with 204 gives GRANT SELECT ON the object TO the user
        // WITH GRANT OPTION, then GO.
        const long protect = Number(row[2]);
        text += std::string("\r\n") + (protect == 206 ? "DENY " : "GRANT ") + privilege + " ON " + qualified +
                " TO " + QuoteName(Text(row[0])) + (protect == 204 ? " WITH GRANT OPTION" : "") + "\r\nGO\r\n";
    }
    return text;
}

// The object's own place, for the table helpers.
TablePlace PlaceOf(const ObjectFacts& facts)
{
    return {facts.link, facts.database, facts.owner, facts.name, facts.id};
}

// The place of the table or view the object belongs to, used by indexes, keys and triggers.
TablePlace ParentPlaceOf(const ObjectFacts& facts)
{
    return {facts.link, facts.database, facts.parentOwner, facts.parentName, facts.parentId};
}

} // namespace catalog_detail

std::vector<ObjectFacts> LoadCatalogObjects(const ServerLinkRef& link, const std::string& database,
                                            const std::string& condition)
{
    using namespace catalog_detail;
    // condition goes into the WHERE clause as it stands, so callers pass ready SQL. The self join
    // on parent_obj gives each object its parent's name and owner; an object with no parent gets
    // empty ones.
    const auto rows = link->Rows(
        "SELECT o.name, user_name(o.uid), o.id, o.crdate, o.xtype, o.parent_obj, o.status, "
        "OBJECTPROPERTY(o.id, 'IsMSShipped'), p.name, user_name(p.uid) FROM sysobjects o "
        "LEFT JOIN sysobjects p ON p.id = o.parent_obj WHERE " +
            condition + " ORDER BY o.name",
        database);
    std::vector<ObjectFacts> objects;
    for (const auto& row : rows) {
        ObjectFacts facts;
        facts.link = link;
        facts.database = database;
        facts.name = Text(row[0]);
        facts.owner = Text(row[1]);
        facts.id = Number(row[2]);
        facts.createDate = Text(row[3]);
        // Trimmed so the padded type codes compare with the short forms, such as 'F' in
        // KeyObject::GetType.
        facts.xtype = Trimmed(Text(row[4]));
        facts.parentId = Number(row[5]);
        facts.status = Number(row[6]);
        // An object counts as a system one when the server marks it as shipped or its type is S.
        facts.systemObject = Number(row[7]) != 0 || facts.xtype == "S";
        facts.parentName = Text(row[8]);
        facts.parentOwner = Text(row[9]);
        objects.push_back(std::move(facts));
    }
    return objects;
}

// --- the shared members ----------------------------------------------------

template <class Interface>
void CatalogObject<Interface>::PutName(_bstr_t name)
{
    // Only a detached object, one without a link, may be renamed; an attached one raises.
    if (m_facts.link)
        RaiseDmoError(E_ACCESSDENIED, "The name of an existing object is changed by renaming it on the server.");
    m_facts.name = static_cast<const char*>(name);
}

template <class Interface>
const ObjectFacts& CatalogObject<Interface>::Attached() const
{
    // Every server call goes through here, so a detached object raises before any query is built.
    if (!m_facts.link)
        RaiseDmoError(kDmoNotInCollection, "The object '" + m_facts.name + "' does not belong to a database.");
    return m_facts;
}

template <class Interface>
std::string CatalogObject<Interface>::QualifiedSelf() const
{
    return QualifiedName(m_facts.owner, m_facts.name);
}

template <class Interface>
std::string CatalogObject<Interface>::QualifiedParent() const
{
    return QualifiedName(m_facts.parentOwner, m_facts.parentName);
}

template <class Interface>
std::string CatalogObject<Interface>::Ask(const std::string& query) const
{
    // The answer comes back as text; callers compare it with '1' or read numbers from it with
    // strtol.
    const ObjectFacts& facts = Attached();
    return facts.link->Scalar(query, facts.database);
}

template <class Interface>
std::string CatalogObject<Interface>::ObjectPropertyText(const char* property) const
{
    return Ask("SELECT OBJECTPROPERTY(" + std::to_string(Attached().id) + ", '" + property + "')");
}

template <class Interface>
std::string CatalogObject<Interface>::ExistsTest()
{
    // This test finds the object by its owner-qualified name in sysobjects; types override it.
    return "if exists (select * from dbo.sysobjects where id = object_id(" + QuoteLiteral(QualifiedSelf()) + "))";
}

template <class Interface>
_bstr_t CatalogObject<Interface>::Script(long scriptType, const _variant_t& scriptFilePath, long script2Type)
{
    // Called only for its check: a detached object raises before any text is made.
    Attached();
    const bool drops = (scriptType & SQLDMO::SQLDMOScript_Drops) != 0;
    // A type with only the drops bit scripts the drop alone, and 0 scripts only the creation.
    // Drops plus the primary-object bit scripts both, with the existence test guarding the drop.
    const bool creates = (scriptType & SQLDMO::SQLDMOScript_PrimaryObject) != 0 || !drops;
    std::string text;
    if (drops)
        text += ExistsTest() + "\r\n" + DropText() + "\r\nGO\r\n\r\n";
    if (creates)
        text += CreateText();
    // Extended properties and permissions only follow a creation, never a drop-only script.
    if (creates && (script2Type & SQLDMO::SQLDMOScript2_ExtendedProperty))
        text += ExtendedPropertiesText();
    if (creates && (scriptType & SQLDMO::SQLDMOScript_ObjectPermissions))
        text += catalog_detail::PermissionsText(Attached(), QualifiedSelf());
    // The text is returned even when it is also written to a file; an empty or missing path writes
    // nothing.
    const std::string path = ArgumentText(scriptFilePath);
    if (!path.empty())
        WriteScriptFile(path, text);
    return text.c_str();
}

template <class Interface>
std::string CatalogObject<Interface>::ExtendedPropertiesText()
{
    using catalog_detail::Text;
    // A kind with no extended-property type gets no properties scripted.
    const PropertyLevels levels = ExtendedPropertyLevels();
    if (levels.type == nullptr)
        return {};
    const ObjectFacts& facts = Attached();
    const std::string object = "N'user', " + QuoteLiteral(facts.owner) + ", N'" + levels.type + "', " +
                               QuoteLiteral(facts.name);
    std::string text;
    // Lists the properties at one place and scripts each one as sp_addextendedproperty on the
    // object. When entryType is set, the entry level and its name are added. A NULL value is
    // scripted as NULL.
    auto add = [&](const std::string& place, const std::string& entryType) {
        const auto rows = facts.link->Rows("SELECT objname, name, CAST(value AS nvarchar(4000)) FROM "
                                           "::fn_listextendedproperty(NULL, " + place + ") ORDER BY objname, name",
                                           facts.database);
        for (const auto& row : rows) {
            text += "EXEC sp_addextendedproperty " + QuoteLiteral(Text(row[1])) + ", " +
                    (row[2] ? QuoteLiteral(*row[2]) : std::string("NULL")) + ", " + object;
            if (!entryType.empty())
                text += ", N'" + entryType + "', " + QuoteLiteral(Text(row[0]));
            text += "\r\nGO\r\n";
        }
    };
    // First the properties of the object itself, then those of each of its entry kinds.
    add(object + ", NULL, NULL", "");
    for (const char* entryType : levels.entryTypes)
        add(object + ", N'" + entryType + "', NULL", entryType);
    // A leading line break parts the properties from the text before them; no properties give
    // empty text.
    return text.empty() ? text : "\r\n" + text;
}

template <class Interface>
void CatalogObject<Interface>::Remove()
{
    const ObjectFacts& facts = Attached();
    // Drops the object on the server at once, then tells the link that something changed.
    facts.link->Run(DropText(), facts.database);
    facts.link->NoteChange();
}

// --- text objects -----------------------------------------------------------

template <class Interface>
std::string TextCatalogObject<Interface>::StoredText() const
{
    const ObjectFacts& facts = this->Attached();
    return StoredObjectText(facts.link, facts.database, facts.id);
}

template <class Interface>
_bstr_t TextCatalogObject<Interface>::GetText()
{
    return StoredText().c_str();
}

template <class Interface>
VARIANT_BOOL TextCatalogObject<Interface>::GetAnsiNullsStatus()
{
    // The server is asked for both properties, and either one reading '1' counts as on.
    return this->ObjectPropertyText("ExecIsAnsiNullsOn") == "1" || this->ObjectPropertyText("IsAnsiNullsOn") == "1"
               ? VARIANT_TRUE
               : VARIANT_FALSE;
}

template <class Interface>
VARIANT_BOOL TextCatalogObject<Interface>::GetQuotedIdentifierStatus()
{
    return this->ObjectPropertyText("ExecIsQuotedIdentOn") == "1" ||
                   this->ObjectPropertyText("IsQuotedIdentOn") == "1"
               ? VARIANT_TRUE
               : VARIANT_FALSE;
}

template <class Interface>
std::string TextCatalogObject<Interface>::CreateText()
{
    // A script makes the object under its name now, not the one it was created under.
    const ObjectFacts& facts = this->Attached();
    // The kept text is the batch as sent, up to its GO line, so it ends in the
    // line breaks (and blanks) the writer left before GO. They are dropped here,
    // as the script puts one line break before its own GO: a script run and
    // scripted again reads the same, round after round.
    std::string text = NameCreateHeader(StoredText(), facts.owner, facts.name);
    // Only trailing blanks and line breaks go: 'AS SELECT 1 \r\n\r\n' ends at '1'. All-blank text
    // leaves nothing, as find_last_not_of gives npos and npos + 1 is 0.
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    return text + "\r\nGO\r\n";
}

template <class Interface>
std::string TextCatalogObject<Interface>::DropText()
{
    // Each text kind supplies its own keyword through DropWord.
    return std::string("DROP ") + DropWord() + " " + this->QualifiedSelf();
}

// The templates are defined in this file, so each interface they serve is instantiated here for
// other files to use.
template class CatalogObject<SQLDMO::_Column>;
template class CatalogObject<SQLDMO::_Index2>;
template class CatalogObject<SQLDMO::_Key>;
template class CatalogObject<SQLDMO::_Check>;
template class CatalogObject<SQLDMO::_Default>;
template class CatalogObject<SQLDMO::_Rule>;
template class CatalogObject<SQLDMO::_Trigger>;
template class CatalogObject<SQLDMO::_View2>;
template class CatalogObject<SQLDMO::_StoredProcedure>;
template class CatalogObject<SQLDMO::_UserDefinedFunction>;
template class CatalogObject<SQLDMO::_User>;
template class CatalogObject<SQLDMO::_Login>;
template class CatalogObject<SQLDMO::_UserDefinedDatatype>;
template class CatalogObject<SQLDMO::_Table2>;
template class TextCatalogObject<SQLDMO::_Check>;
template class TextCatalogObject<SQLDMO::_Default>;
template class TextCatalogObject<SQLDMO::_Rule>;
template class TextCatalogObject<SQLDMO::_Trigger>;
template class TextCatalogObject<SQLDMO::_View2>;
template class TextCatalogObject<SQLDMO::_StoredProcedure>;
template class TextCatalogObject<SQLDMO::_UserDefinedFunction>;

// --- columns, indexes, keys, checks -----------------------------------------

std::string ColumnObject::CreateText()
{
    // A column is scripted as an addition to its parent table, from the shape it was loaded with.
    return "ALTER TABLE " + QualifiedParent() + " ADD " + ColumnDefinition(Facts().name, m_shape) + "\r\nGO\r\n";
}

std::string ColumnObject::DropText()
{
    return "ALTER TABLE " + QualifiedParent() + " DROP COLUMN " + QuoteName(Facts().name);
}

std::string ColumnObject::ColumnValue(const std::string& expression) const
{
    // Every column getter reads the one syscolumns row named by the parent's id and the column's
    // number.
    const ObjectFacts& facts = Attached();
    return Ask("SELECT " + expression + " FROM syscolumns c WHERE c.id = " + std::to_string(facts.parentId) +
               " AND c.colid = " + std::to_string(facts.number));
}

_bstr_t ColumnObject::GetDefault()
{
    // A DEFAULT constraint belongs to its table; a bound default stands alone.
    return ColumnValue("(SELECT o.name FROM sysobjects o WHERE o.id = c.cdefault AND o.xtype = 'D' AND "
                       "o.parent_obj = 0)")
        .c_str();
}

_bstr_t ColumnObject::GetRule()
{
    // The name of the rule bound to the column's domain, or empty when there is none.
    return ColumnValue("(SELECT o.name FROM sysobjects o WHERE o.id = c.domain AND o.xtype = 'R')").c_str();
}

VARIANT_BOOL ColumnObject::GetIsComputed()
{
    return ColumnValue("c.iscomputed") == "1" ? VARIANT_TRUE : VARIANT_FALSE;
}

_bstr_t ColumnObject::GetComputedText()
{
    // A column that is not computed has no text, and no second query is made.
    if (GetIsComputed() == VARIANT_FALSE)
        return "";
    return ColumnValue("(SELECT m.text FROM syscomments m WHERE m.id = c.id AND m.number = c.colid)").c_str();
}

VARIANT_BOOL ColumnObject::GetIsRowGuidCol()
{
    return ColumnValue("COLUMNPROPERTY(c.id, c.name, 'IsRowGuidCol')") == "1" ? VARIANT_TRUE : VARIANT_FALSE;
}

_bstr_t ColumnObject::GetCollation() { return ColumnValue("c.collation").c_str(); }

void* IndexObject::FindInterface(REFIID riid)
{
    // A request for the _Index interface is answered by this same object; every other request goes
    // to the shared lookup.
    if (IsEqualIID(riid, SQLDMO::IID__Index))
        return static_cast<SQLDMO::_Index*>(this);
    return CatalogObject::FindInterface(riid);
}

long IndexObject::GetType()
{
    const ObjectFacts& facts = Attached();
    // Bit 2 of the status marks uniqueness, and index number 1 counts as clustered. A PK or UQ
    // constraint of the same name adds its flag and uniqueness. Example: status 2 and number 1,
    // named like the table's PK, gives Unique, Clustered and DRIPrimaryKey.
    long type = (facts.status & 2) ? SQLDMO::SQLDMOIndex_Unique : 0;
    if (facts.number == 1)
        type |= SQLDMO::SQLDMOIndex_Clustered;
    // An index with no such constraint gets empty text and neither flag.
    const std::string key = catalog_detail::Trimmed(
        Ask("SELECT xtype FROM sysobjects WHERE parent_obj = " + std::to_string(facts.parentId) +
            " AND name = " + QuoteLiteral(facts.name) + " AND xtype IN ('PK', 'UQ')"));
    if (key == "PK")
        type |= SQLDMO::SQLDMOIndex_DRIPrimaryKey | SQLDMO::SQLDMOIndex_Unique;
    if (key == "UQ")
        type |= SQLDMO::SQLDMOIndex_DRIUniqueKey | SQLDMO::SQLDMOIndex_Unique;
    return type;
}

_bstr_t IndexObject::GetIndexedColumns()
{
    std::string text;
    // The columns come quoted and comma-separated, in the order IndexColumns returns them.
    for (const std::string& name : IndexColumns(catalog_detail::ParentPlaceOf(Attached()), Facts().number))
        text += (text.empty() ? "" : ", ") + QuoteName(name);
    return text.c_str();
}

std::string IndexObject::CreateText()
{
    const long type = GetType();
    const TablePlace table = catalog_detail::ParentPlaceOf(Facts());
    // An index that backs a key is scripted as that constraint, added through ALTER TABLE.
    if (type & SQLDMO::SQLDMOIndex_DRIPrimaryKey)
        return "ALTER TABLE " + QualifiedParent() + " ADD " + KeyConstraintClause(table, Facts().name, "PK") +
               "\r\nGO\r\n";
    if (type & SQLDMO::SQLDMOIndex_DRIUniqueKey)
        return "ALTER TABLE " + QualifiedParent() + " ADD " + KeyConstraintClause(table, Facts().name, "UQ") +
               "\r\nGO\r\n";
    std::string text = "CREATE ";
    text += (type & SQLDMO::SQLDMOIndex_Unique) ? "UNIQUE " : "";
    text += (type & SQLDMO::SQLDMOIndex_Clustered) ? "CLUSTERED " : "";
    return text + "INDEX " + QuoteName(Facts().name) + " ON " + QualifiedParent() + " (" +
           static_cast<const char*>(GetIndexedColumns()) + ")\r\nGO\r\n";
}

std::string IndexObject::DropText()
{
    // Drops follow the same split: constraint indexes go through ALTER TABLE, plain ones through
    // DROP INDEX on table.index.
    if (GetType() & (SQLDMO::SQLDMOIndex_DRIPrimaryKey | SQLDMO::SQLDMOIndex_DRIUniqueKey))
        return "ALTER TABLE " + QualifiedParent() + " DROP CONSTRAINT " + QuoteName(Facts().name);
    return "DROP INDEX " + QualifiedParent() + "." + QuoteName(Facts().name);
}

SQLDMO::SQLDMO_KEY_TYPE KeyObject::GetType()
{
    const std::string& xtype = Attached().xtype;
    if (xtype == "PK")
        return SQLDMO::SQLDMOKey_Primary;
    if (xtype == "UQ")
        return SQLDMO::SQLDMOKey_Unique;
    if (xtype == "F")
        return SQLDMO::SQLDMOKey_Foreign;
    return SQLDMO::SQLDMOKey_Unknown;
}

namespace catalog_detail {

// Reads the key's first sysreferences row. referenced picks the referenced table and its rkey
// slots; otherwise the referencing table and its fkey slots are used.
std::vector<std::string> ReferenceColumns(const ObjectFacts& key, bool referenced)
{
    const auto rows = key.link->Rows(
        "SELECT fkeyid, rkeyid, fkey1, fkey2, fkey3, fkey4, rkey1, rkey2, rkey3, rkey4 FROM sysreferences "
        "WHERE constid = " +
            std::to_string(key.id),
        key.database);
    std::vector<std::string> names;
    if (rows.empty())
        return names;
    const auto& row = rows.front();
    const long tableId = Number(row[referenced ? 1 : 0]);
    // Four column slots are read, and a zero slot is skipped. Example: with referenced false, slot
    // 0 is row[2], fkey1.
    for (size_t i = 0; i < 4; ++i) {
        const long colid = Number(row[(referenced ? 6 : 2) + i]);
        if (colid == 0)
            continue;
        names.push_back(key.link->Scalar("SELECT name FROM syscolumns WHERE id = " + std::to_string(tableId) +
                                             " AND colid = " + std::to_string(colid),
                                         key.database));
    }
    return names;
}

} // namespace catalog_detail

SQLDMO::NamesPtr KeyObject::GetKeyColumns()
{
    const ObjectFacts& facts = Attached();
    // A foreign key's columns come from sysreferences. Any other key finds the index of its own
    // name and lists that index's columns.
    if (GetType() == SQLDMO::SQLDMOKey_Foreign)
        return SQLDMO::NamesPtr(new NamesObject(catalog_detail::ReferenceColumns(facts, false)), false);
    const TablePlace table = catalog_detail::ParentPlaceOf(facts);
    // A key with no index of its name reads indid as 0.
    const long indid = std::strtol(Ask("SELECT indid FROM sysindexes WHERE id = " + std::to_string(facts.parentId) +
                                       " AND name = " + QuoteLiteral(facts.name))
                                       .c_str(),
                                   nullptr, 10);
    return SQLDMO::NamesPtr(new NamesObject(IndexColumns(table, indid)), false);
}

SQLDMO::NamesPtr KeyObject::GetReferencedColumns()
{
    const ObjectFacts& facts = Attached();
    std::vector<std::string> names;
    // Only a foreign key refers to other columns; any other key gets an empty list.
    if (GetType() == SQLDMO::SQLDMOKey_Foreign)
        names = catalog_detail::ReferenceColumns(facts, true);
    return SQLDMO::NamesPtr(new NamesObject(std::move(names)), false);
}

_bstr_t KeyObject::GetReferencedTable()
{
    if (GetType() != SQLDMO::SQLDMOKey_Foreign)
        return "";
    const ObjectFacts& facts = Attached();
    const auto rows = facts.link->Rows("SELECT o.name, user_name(o.uid) FROM sysreferences r JOIN sysobjects o ON "
                                       "o.id = r.rkeyid WHERE r.constid = " +
                                           std::to_string(facts.id),
                                       facts.database);
    if (rows.empty())
        return "";
    // The referenced table's owner-qualified name; empty when the key is not foreign or has no
    // reference row.
    return QualifiedName(catalog_detail::Text(rows.front()[1]), catalog_detail::Text(rows.front()[0])).c_str();
}

std::string KeyObject::CreateText()
{
    const TablePlace table = catalog_detail::ParentPlaceOf(Attached());
    // The xtype passed on is the trimmed one, 'PK' or 'UQ'.
    const std::string clause = GetType() == SQLDMO::SQLDMOKey_Foreign
                                   ? ForeignKeyClause(table, Facts().name, Facts().id)
                                   : KeyConstraintClause(table, Facts().name, Facts().xtype);
    return "ALTER TABLE " + QualifiedParent() + " ADD " + clause + "\r\nGO\r\n";
}

std::string KeyObject::DropText()
{
    return "ALTER TABLE " + QualifiedParent() + " DROP CONSTRAINT " + QuoteName(Facts().name);
}

std::string CheckObject::CreateText()
{
    std::string text = StoredText();
    // The stored condition is wrapped in parentheses unless it starts with one: 'x > 0' becomes
    // '(x > 0)'.
    if (text.empty() || text.front() != '(')
        text = "(" + text + ")";
    return "ALTER TABLE " + QualifiedParent() + " ADD CONSTRAINT " + QuoteName(Facts().name) + " CHECK " + text +
           "\r\nGO\r\n";
}

std::string CheckObject::DropText()
{
    return "ALTER TABLE " + QualifiedParent() + " DROP CONSTRAINT " + QuoteName(Facts().name);
}

// --- views, procedures, functions --------------------------------------------

void* ViewObject::FindInterface(REFIID riid)
{
    if (IsEqualIID(riid, SQLDMO::IID__View))
        return static_cast<SQLDMO::_View*>(this);
    return TextCatalogObject::FindInterface(riid);
}

SQLDMO::SQLDMO_PROCEDURE_TYPE StoredProcedureObject::GetType()
{
    const std::string& xtype = Attached().xtype;
    // The type is read from the trimmed xtype; any other code gives Unknown.
    if (xtype == "X")
        return SQLDMO::SQLDMOProc_Extended;
    if (xtype == "RF")
        return SQLDMO::SQLDMOProc_ReplicationFilter;
    if (xtype == "P")
        return SQLDMO::SQLDMOProc_Standard;
    return SQLDMO::SQLDMOProc_Unknown;
}

VARIANT_BOOL StoredProcedureObject::GetStartup()
{
    return ObjectPropertyText("ExecIsStartup") == "1" ? VARIANT_TRUE : VARIANT_FALSE;
}

void StoredProcedureObject::PutStartup(VARIANT_BOOL startup)
{
    const ObjectFacts& facts = Attached();
    facts.link->Run("EXEC sp_procoption " + QuoteLiteral(QualifiedSelf()) + ", N'startup', " +
                        (startup ? "N'true'" : "N'false'"),
                    facts.database);
}

std::string StoredProcedureObject::CreateText()
{
    // An extended procedure is not made from kept source: its syscomments text is passed as the
    // second argument to sp_addextendedproc.
    if (GetType() == SQLDMO::SQLDMOProc_Extended) {
        const std::string dll = Ask("SELECT text FROM syscomments WHERE id = " + std::to_string(Facts().id));
        return "EXEC sp_addextendedproc " + QuoteLiteral(QualifiedSelf()) + ", " + QuoteLiteral(dll) + "\r\nGO\r\n";
    }
    std::string text = TextCatalogObject::CreateText();
    // The startup flag is not part of the procedure text, so it is scripted after the creation to
    // keep it.
    if (GetStartup())
        text += "EXEC sp_procoption " + QuoteLiteral(QualifiedSelf()) + ", N'startup', N'true'\r\nGO\r\n";
    return text;
}

std::string StoredProcedureObject::DropText()
{
    if (GetType() == SQLDMO::SQLDMOProc_Extended)
        return "EXEC sp_dropextendedproc " + QuoteLiteral(QualifiedSelf());
    return TextCatalogObject::DropText();
}

SQLDMO::SQLDMO_UDF_TYPE UserDefinedFunctionObject::GetType()
{
    const std::string& xtype = Attached().xtype;
    if (xtype == "FN")
        return SQLDMO::SQLDMOUDF_Scalar;
    if (xtype == "TF")
        return SQLDMO::SQLDMOUDF_Table;
    if (xtype == "IF")
        return SQLDMO::SQLDMOUDF_Inline;
    return SQLDMO::SQLDMOUDF_Unknown;
}

// --- users and the plain creatable objects ------------------------------------

std::string UserObject::CreateText()
{
    // m_login is the login the user maps to, set by PutLogin or JoinDatabase.
    return "EXEC sp_grantdbaccess " + QuoteLiteral(m_login) + ", " + QuoteLiteral(Facts().name) + "\r\nGO\r\n";
}

void UserObject::PutLogin(_bstr_t login)
{
    // The login may only be set while Detached() holds.
    if (!Detached())
        RaiseDmoError(E_ACCESSDENIED, "The login of an existing user cannot be changed.");
    m_login = static_cast<const char*>(login);
}

void UserObject::JoinDatabase(ObjectFacts facts, std::string login)
{
    Adopt(std::move(facts));
    m_login = std::move(login);
}

std::string UserObject::DropText() { return "EXEC sp_revokedbaccess " + QuoteLiteral(Facts().name); }

std::string LoginObject::CreateText()
{
    return "EXEC sp_addlogin " + QuoteLiteral(Facts().name) + "\r\nGO\r\n";
}

std::string LoginObject::DropText() { return "EXEC sp_droplogin " + QuoteLiteral(Facts().name); }

std::string UserDefinedDatatypeObject::CreateText()
{
    const ObjectFacts& facts = Attached();
    // Makes the type from its base type text and nullability. The default binding and the rule
    // binding are then scripted from the base's ids.
    std::string text = "EXEC sp_addtype " + QuoteLiteral(facts.name) + ", " + QuoteLiteral(ColumnTypeText(m_base, false)) +
                       ", " + (m_base.allowNulls ? "N'NULL'" : "N'NOT NULL'") + "\r\nGO\r\n";
    text += BindingText(facts.link, facts.database, "sp_bindefault", m_base.defaultId, facts.name);
    text += BindingText(facts.link, facts.database, "sp_bindrule", m_base.ruleId, facts.name);
    return text;
}

std::string UserDefinedDatatypeObject::ExistsTest()
{
    // Types are looked up by name in systypes, not by object id in sysobjects as the shared test
    // does.
    return "if exists (select * from dbo.systypes where name = " + QuoteLiteral(Attached().name) + ")";
}

std::string UserDefinedDatatypeObject::DropText() { return "EXEC sp_droptype " + QuoteLiteral(Facts().name); }

// --- tables --------------------------------------------------------------------

void* TableObject::FindInterface(REFIID riid)
{
    if (IsEqualIID(riid, SQLDMO::IID__Table))
        return static_cast<SQLDMO::_Table*>(this);
    return CatalogObject::FindInterface(riid);
}

namespace catalog_detail {

// The facts an object's members start from: it is their parent.
ObjectFacts MemberFactsOf(ObjectFacts facts)
{
    // Members take this object's id, name and owner as their parent. Each loader then puts the
    // member's own name in place of the object's.
    facts.parentId = facts.id;
    facts.parentName = facts.name;
    facts.parentOwner = facts.owner;
    return facts;
}

} // namespace catalog_detail

ObjectFacts TableObject::MemberFacts() const { return catalog_detail::MemberFactsOf(Attached()); }

SQLDMO::ColumnsPtr TableObject::GetColumns()
{
    const ObjectFacts parent = MemberFacts();
    // The loader captures a copy of the facts, so the collection can load its members whenever it
    // is asked, apart from this call.
    auto loader = [parent] {
        std::vector<SQLDMO::_ColumnPtr> items;
        for (const TableColumn& column : LoadTableColumns(catalog_detail::PlaceOf(parent))) {
            ObjectFacts facts = parent;
            facts.name = column.name;
            facts.number = column.colid;
            // The column's number is its colid, which ColumnValue uses to find its row.
            items.emplace_back(new ColumnObject(facts, column.shape), false);
        }
        return items;
    };
    return SQLDMO::ColumnsPtr(new CollectionObject<SQLDMO::Columns>("Columns", loader), false);
}

SQLDMO::IndexesPtr TableObject::GetIndexes()
{
    const ObjectFacts parent = MemberFacts();
    auto loader = [parent] {
        std::vector<SQLDMO::_IndexPtr> items;
        // Only indid 1 to 254 are read, in index order.
        const auto rows = parent.link->Rows("SELECT name, indid, status FROM sysindexes WHERE id = " +
                                                std::to_string(parent.id) +
                                                " AND indid BETWEEN 1 AND 254 ORDER BY indid",
                                            parent.database);
        for (const auto& row : rows) {
            ObjectFacts facts = parent;
            facts.name = catalog_detail::Text(row[0]);
            facts.number = catalog_detail::Number(row[1]);
            facts.status = catalog_detail::Number(row[2]);
            // Rows whose status has bit 64 set are left out.
            if (facts.status & 64)
                continue;
            items.emplace_back(static_cast<SQLDMO::_Index*>(new IndexObject(facts)), false);
        }
        return items;
    };
    return SQLDMO::IndexesPtr(new CollectionObject<SQLDMO::Indexes>("Indexes", loader), false);
}

namespace catalog_detail {

template <class Object, class ItemPtr>
std::vector<ItemPtr> MembersOfKind(const ObjectFacts& parent, const std::string& xtypes)
{
    std::vector<ItemPtr> items;
    for (ObjectFacts& facts :
         LoadCatalogObjects(parent.link, parent.database,
                            "o.parent_obj = " + std::to_string(parent.id) + " AND o.xtype IN (" + xtypes + ")")) {
        // The parent's name and owner are taken from the given facts rather than from the join.
        facts.parentName = parent.name;
        facts.parentOwner = parent.owner;
        items.emplace_back(new Object(std::move(facts)), false);
    }
    return items;
}

// The CREATE TRIGGER scripts of a table's or view's triggers, when the script type asks for them.
std::string TriggersText(const ObjectFacts& object, long scriptType)
{
    std::string text;
    if ((scriptType & SQLDMO::SQLDMOScript_Triggers) == 0)
        return text;
    // Each trigger is scripted with the primary-object bit alone, so only its creation is added,
    // with no drop or permissions.
    for (const auto& trigger : MembersOfKind<TriggerObject, SQLDMO::_TriggerPtr>(MemberFactsOf(object), "'TR'"))
        text += "\r\n" + std::string(static_cast<const char*>(trigger->Script(SQLDMO::SQLDMOScript_PrimaryObject)));
    return text;
}

} // namespace catalog_detail

SQLDMO::KeysPtr TableObject::GetKeys()
{
    const ObjectFacts parent = MemberFacts();
    auto loader = [parent] {
        // The codes are padded to two characters, as the column holds them.
        return catalog_detail::MembersOfKind<KeyObject, SQLDMO::_KeyPtr>(parent, "'PK', 'UQ', 'F '");
    };
    return SQLDMO::KeysPtr(new CollectionObject<SQLDMO::Keys>("Keys", loader), false);
}

SQLDMO::ChecksPtr TableObject::GetChecks()
{
    const ObjectFacts parent = MemberFacts();
    auto loader = [parent] { return catalog_detail::MembersOfKind<CheckObject, SQLDMO::_CheckPtr>(parent, "'C '"); };
    return SQLDMO::ChecksPtr(new CollectionObject<SQLDMO::Checks>("Checks", loader), false);
}

SQLDMO::TriggersPtr TableObject::GetTriggers()
{
    const ObjectFacts parent = MemberFacts();
    auto loader = [parent] {
        return catalog_detail::MembersOfKind<TriggerObject, SQLDMO::_TriggerPtr>(parent, "'TR'");
    };
    return SQLDMO::TriggersPtr(new CollectionObject<SQLDMO::Triggers>("Triggers", loader), false);
}

long TableObject::GetRows()
{
    // Counts on the server on each call; an answer strtol cannot read gives 0.
    return std::strtol(Ask("SELECT COUNT(*) FROM " + QualifiedSelf()).c_str(), nullptr, 10);
}

// An empty answer from object_id is taken as the table being gone, and raises.
void TableObject::RecalcSpaceUsage()
{
    // The space figures are read fresh on every request; checking that the
    // table still exists is all there is to do.
    if (Ask("SELECT object_id(" + QuoteLiteral(QualifiedSelf()) + ")").empty())
        RaiseDmoError(kDmoNameNotFound, "The table " + QualifiedSelf() + " no longer exists.");
}

namespace catalog_detail {

SQLDMO::SQLDMO_PRIVILEGE_TYPE PrivilegeOfAction(long action)
{
    switch (action) {
    case 193: return SQLDMO::SQLDMOPriv_Select;
    case 195: return SQLDMO::SQLDMOPriv_Insert;
    case 197: return SQLDMO::SQLDMOPriv_Update;
    case 196: return SQLDMO::SQLDMOPriv_Delete;
    case 224: return SQLDMO::SQLDMOPriv_Execute;
    case 26: return SQLDMO::SQLDMOPriv_References;
    default: return SQLDMO::SQLDMOPriv_Unknown;
    }
}

} // namespace catalog_detail

SQLDMO::SQLObjectListPtr TableObject::Permissions(const std::string& condition, long privilegeTypes)
{
    const ObjectFacts& facts = Attached();
    const auto rows = facts.link->Rows("SELECT user_name(uid), action, protecttype FROM sysprotects WHERE id = " +
                                           std::to_string(facts.id) + catalog_detail::kWholeObject + condition +
                                           " ORDER BY uid, action",
                                       facts.database);
    std::vector<IUnknownPtr> items;
    for (const auto& row : rows) {
        PermissionFacts permission;
        permission.privilege = catalog_detail::PrivilegeOfAction(catalog_detail::Number(row[1]));
        // privilegeTypes is a bit mask: a row whose privilege shares no bit with it is skipped.
        if ((permission.privilege & privilegeTypes) == 0)
            continue;
        permission.grantee = catalog_detail::Text(row[0]);
        // Only 206, a DENY, counts as not granted; 204 and the rest count as granted.
        permission.granted = catalog_detail::Number(row[2]) != 206;
        permission.objectName = facts.name;
        permission.objectOwner = facts.owner;
        items.emplace_back(static_cast<SQLDMO::_Permission*>(new PermissionObject(permission)), false);
    }
    return SQLDMO::SQLObjectListPtr(new ObjectListObject(std::move(items)), false);
}

SQLDMO::SQLObjectListPtr TableObject::ListPermissions(long privilegeTypes) { return Permissions("", privilegeTypes); }

SQLDMO::SQLObjectListPtr TableObject::ListUserPermissions(_bstr_t userName)
{
    // The user is matched by name on the server, with every object privilege asked for.
    return Permissions(" AND user_name(uid) = " + QuoteLiteral(static_cast<const char*>(userName)),
                       SQLDMO::SQLDMOPriv_AllObjectPrivs);
}

std::string TableObject::CreateText()
{
    // Constraints and triggers follow the script type that Script stored before.
    return ScriptTable(catalog_detail::PlaceOf(Attached()), TableConstraints::FromScriptType(m_scriptType)) +
           catalog_detail::TriggersText(Attached(), m_scriptType);
}

_bstr_t TableObject::Script(long scriptType, const _variant_t& scriptFilePath, long script2Type)
{
    // Stored first because the shared Script calls CreateText, which reads it.
    m_scriptType = scriptType;
    return CatalogObject::Script(scriptType, scriptFilePath, script2Type);
}

std::string TableObject::DropText() { return "DROP TABLE " + QualifiedSelf(); }

// --- views -----------------------------------------------------------------------

std::string ViewObject::CreateText()
{
    return TextCatalogObject::CreateText() + catalog_detail::TriggersText(Attached(), m_scriptType);
}

_bstr_t ViewObject::Script(long scriptType, const _variant_t& scriptFilePath, long script2Type)
{
    // Stored before the shared Script runs, as CreateText reads it to decide on triggers.
    m_scriptType = scriptType;
    return TextCatalogObject::Script(scriptType, scriptFilePath, script2Type);
}

} // namespace tw::dmo
