/*
 * Answers a database's properties by querying master..sysdatabases and the database's own
 * catalogue through the server link, and hands out its tables, views, procedures, functions,
 * types, defaults, rules and users as collections built on first request and kept afterwards. Each
 * getter calls Link() first, so a database with no server raises before any query runs. A
 * catalogue collection gets a loader that turns rows into objects and a stamp query over the same
 * rows. Command execution turns the BSTR into UTF-8 text, optionally cut to a length, and runs it
 * in the database, with parse-only and no-exec done by SET switches around the command.
 */
#include "platform/dmo/DatabaseObject.h"

#include <cstdlib>

#include "platform/com/Bstr.h"
#include "platform/dmo/CatalogObjects.h"
#include "platform/dmo/ObjectCollection.h"
#include "platform/dmo/QueryResultsObject.h"
#include "platform/dmo/SqlQuoting.h"
#include "platform/dmo/UserCollection.h"

namespace tw::dmo {

namespace database_detail {

// A collection of the catalogue objects a condition on sysobjects picks,
// stamped with who they are and what they are called.
template <class Collection, class Object>
Collection* NewCatalogCollection(const char* kindName, const ServerLinkRef& link, const std::string& database,
                                 const std::string& condition)
{
    using ItemPtr = typename Collection::ItemPtr;
    // The lambdas capture link, database and condition by value, so the collection can run them
    // after this function has returned; the false argument makes the item pointer take over the
    // new object's reference instead of adding one.
    auto loader = [link, database, condition] {
        std::vector<ItemPtr> items;
        for (ObjectFacts& facts : LoadCatalogObjects(link, database, condition))
            items.emplace_back(new Object(std::move(facts)), false);
        return items;
    };
    // The stamp selects id, name and owner uid of exactly the rows the loader reads, in id order,
    // so adding, dropping, renaming or changing the owner of one of them changes the query's
    // result.
    auto stamp = [link, database, condition] {
        return CatalogueStamp(*link, "SELECT o.id, o.name, o.uid FROM sysobjects o WHERE " + condition +
                                         " ORDER BY o.id", database);
    };
    return new CollectionObject<Collection>(kindName, loader, link, stamp);
}

} // namespace database_detail

SQLDMO::_QueryResults2Ptr RunWithMessages(ServerLink& link, const std::string& command, const std::string& database,
                                          BSTR* messages)
{
    // Messages gather in answer during the run, so they can be handed out whether it succeeds or
    // throws.
    BatchAnswer answer;
    // A null messages pointer skips the hand-out; otherwise Detach gives the caller ownership of a
    // new BSTR, set on the failing path too so server messages for a failed batch reach the caller
    // before the error is rethrown.
    const auto handOut = [&] {
        if (messages)
            *messages = _bstr_t(answer.messages.c_str()).Detach();
    };
    try {
        link.Run(command, database, answer);
    } catch (...) {
        handOut();
        throw;
    }
    handOut();
    return SQLDMO::_QueryResults2Ptr(new QueryResultsObject(std::move(answer.resultSets)), false);
}

void ExecuteImmediateOn(ServerLink& link, const std::string& command, SQLDMO::SQLDMO_EXEC_TYPE execType,
                        const std::string& database)
{
    // ParseOnly is tested first, so a type holding both ParseOnly and NoExec picks "PARSEONLY";
    // with neither bit the command runs plainly in the database.
    const char* option = (execType & SQLDMO::SQLDMOExec_ParseOnly) ? "PARSEONLY"
                         : (execType & SQLDMO::SQLDMOExec_NoExec)  ? "NOEXEC"
                                                                   : nullptr;
    if (!option) {
        link.Run(command, database);
        return;
    }
    // The switch goes on before the command and off again on both the normal and the throwing
    // path, so the connection is not left refusing to execute later commands.
    link.Run(std::string("SET ") + option + " ON", database);
    // A parse runs nothing of the command, whatever switch it holds.
    const bool parse = execType & SQLDMO::SQLDMOExec_ParseOnly;
    try {
        if (parse)
            link.HoldParseOnly(true);
        link.Run(command);
    } catch (...) {
        // The parse hold is released before SET OFF on both paths.
        if (parse)
            link.HoldParseOnly(false);
        link.Run(std::string("SET ") + option + " OFF");
        throw;
    }
    if (parse)
        link.HoldParseOnly(false);
    link.Run(std::string("SET ") + option + " OFF");
}

// With a missing length the whole text is used; a positive length shorter than the text cuts it,
// while zero, a negative number or one past the end keep it whole. Lengths count bytes of the
// UTF-8 text, so "SELECT 1" with length 6 gives "SELECT".
std::string CommandText(_bstr_t command, const _variant_t& length)
{
    // The whole command: a NUL in a literal is not its end.
    std::string text = tw::BstrToUtf8(command.GetBSTR());
    if (IsMissingArgument(length))
        return text;
    const long count = static_cast<long>(_variant_t(length));
    if (count > 0 && static_cast<size_t>(count) < text.size())
        text.resize(static_cast<size_t>(count));
    return text;
}

void* DatabaseObject::FindInterface(REFIID riid)
{
    if (IsEqualIID(riid, SQLDMO::IID__Database))
        return static_cast<SQLDMO::_Database*>(this);
    return ComObject::FindInterface(riid);
}

ServerLink& DatabaseObject::Link() const
{
    // Getters call Link() just for this check; it raises kDmoNotInCollection for a database that
    // has no server.
    if (!m_link)
        RaiseDmoError(kDmoNotInCollection, "The database '" + m_name + "' does not belong to a server.");
    return *m_link;
}

std::string DatabaseObject::MasterFact(const std::string& column) const
{
    return Link().Scalar("SELECT " + column + " FROM master..sysdatabases WHERE name = " + QuoteLiteral(m_name));
}

_bstr_t DatabaseObject::GetOwner()
{
    const std::string owner = MasterFact("suser_sname(sid)");
    // An empty answer, from a missing row or a null login name, is reported as "sa".
    return (owner.empty() ? std::string("sa") : owner).c_str();
}

// A missing row yields an empty string, which strtol turns into 0.
long DatabaseObject::GetID() { return std::strtol(MasterFact("dbid").c_str(), nullptr, 10); }

_bstr_t DatabaseObject::GetCreateDate() { return MasterFact("crdate").c_str(); }

VARIANT_BOOL DatabaseObject::GetSystemObject()
{
    // The four system databases report true; any other name is a user database.
    for (const char* name : {"master", "model", "msdb", "tempdb"}) {
        if (SameName(m_name, name))
            return VARIANT_TRUE;
    }
    return VARIANT_FALSE;
}

long DatabaseObject::GetStatus()
{
    const std::string status =
        Link().Scalar("SELECT CAST(DATABASEPROPERTYEX(" + QuoteLiteral(m_name) + ", 'Status') AS nvarchar(60))");
    // An empty status, from a missing database or a null property, counts as normal; any value not
    // listed below maps to Inaccessible.
    if (status.empty() || status == "ONLINE")
        return SQLDMO::SQLDMODBStat_Normal;
    if (status == "OFFLINE")
        return SQLDMO::SQLDMODBStat_Offline;
    if (status == "RESTORING")
        return SQLDMO::SQLDMODBStat_Loading;
    if (status == "RECOVERING")
        return SQLDMO::SQLDMODBStat_Recovering;
    if (status == "SUSPECT")
        return SQLDMO::SQLDMODBStat_Suspect;
    return SQLDMO::SQLDMODBStat_Inaccessible;
}

long DatabaseObject::GetSize()
{
    const std::string pages = Link().Scalar("SELECT SUM(size) FROM sysfiles", m_name);
    // sysfiles sizes are 8 KB pages, so times 8 then divided by 1024 gives whole megabytes,
    // truncated: 1280 pages is 10240 KB, 10 MB. The product is taken in long long before the cast.
    return static_cast<long>(std::strtoll(pages.c_str(), nullptr, 10) * 8 / 1024);
}

long DatabaseObject::GetVersion() { return std::strtol(MasterFact("version").c_str(), nullptr, 10); }

float DatabaseObject::UsedKilobytes(const std::string& indexCondition) const
{
    const std::string pages = Link().Scalar("SELECT SUM(used) FROM sysindexes WHERE " + indexCondition, m_name);
    // Used pages times 8 gives kilobytes; no matching rows gives an empty string and so 0.
    return static_cast<float>(std::strtod(pages.c_str(), nullptr) * 8.0);
}

// Index ids 0, 1 and 255 are the heap, the clustered index and text or image data.
float DatabaseObject::GetDataSpaceUsage() { return UsedKilobytes("indid IN (0, 1, 255)"); }

// Index ids 2 to 254 are nonclustered indexes.
float DatabaseObject::GetIndexSpaceUsage() { return UsedKilobytes("indid BETWEEN 2 AND 254"); }

long DatabaseObject::GetSpaceAvailable()
{
    const std::string pages = Link().Scalar("SELECT SUM(size) FROM sysfiles", m_name);
    const double sizeKb = std::strtod(pages.c_str(), nullptr) * 8.0;
    const double available = sizeKb - GetDataSpaceUsage() - GetIndexSpaceUsage();
    // Space used can exceed the file sizes summed here, so a negative difference is clamped to 0.
    return available > 0 ? static_cast<long>(available) : 0;
}

// The layout the report reads: each figure follows its label, and every
// label after the first is 32 characters wide with its separator.
_bstr_t DatabaseObject::GetMemoryUsage()
{
    // Kilobytes back to pages: 800 KB of data plus 160 KB of index gives 120 pages.
    const long usedPages = static_cast<long>((GetDataSpaceUsage() + GetIndexSpaceUsage()) / 8);
    // xtype is char(2), so the user-table code is written with its padding space.
    const std::string tables = Link().Scalar("SELECT COUNT(*) FROM sysobjects WHERE xtype = 'U '", m_name);
    // A missing count is shown as "0" so the line keeps its figure.
    std::string text = "Buffer Cache Top " + (tables.empty() ? std::string("0") : tables) + "\r\n";
    text += "Total Buffer Pool Page Count =  " + std::to_string(usedPages) + "\r\n";
    text += "Total Buffer Pool Dirty Count = 0";
    return text.c_str();
}

SQLDMO::TablesPtr DatabaseObject::GetTables()
{
    Link();
    // The collection is made once and the same one returned afterwards; 'U ' and 'S ' take user
    // and system tables.
    if (!m_tables)
        m_tables = SQLDMO::TablesPtr(database_detail::NewCatalogCollection<SQLDMO::Tables, TableObject>(
                                         "Tables", m_link, m_name, "o.xtype IN ('U ', 'S ')"),
                                     false);
    return m_tables;
}

SQLDMO::ViewsPtr DatabaseObject::GetViews()
{
    Link();
    if (!m_views)
        m_views = SQLDMO::ViewsPtr(
            database_detail::NewCatalogCollection<SQLDMO::Views, ViewObject>("Views", m_link, m_name, "o.xtype = 'V '"),
            false);
    return m_views;
}

SQLDMO::StoredProceduresPtr DatabaseObject::GetStoredProcedures()
{
    Link();
    if (!m_procedures)
        m_procedures = SQLDMO::StoredProceduresPtr(
            database_detail::NewCatalogCollection<SQLDMO::StoredProcedures, StoredProcedureObject>(
                "StoredProcedures", m_link, m_name, "o.xtype IN ('P ', 'X ', 'RF')"),
            false);
    return m_procedures;
}

SQLDMO::UserDefinedFunctionsPtr DatabaseObject::GetUserDefinedFunctions()
{
    Link();
    if (!m_functions)
        m_functions = SQLDMO::UserDefinedFunctionsPtr(
            database_detail::NewCatalogCollection<SQLDMO::UserDefinedFunctions, UserDefinedFunctionObject>(
                "UserDefinedFunctions", m_link, m_name, "o.xtype IN ('FN', 'IF', 'TF')"),
            false);
    return m_functions;
}

SQLDMO::UserDefinedDatatypesPtr DatabaseObject::GetUserDefinedDatatypes()
{
    Link();
    if (m_types)
        return m_types;
    // Copies go into the lambdas so they do not depend on this object staying alive.
    const ServerLinkRef link = m_link;
    const std::string database = m_name;
    // The system's types have numbers up to 256; sysname is one of them.
    const std::string own = " FROM systypes t JOIN systypes b ON b.xusertype = t.xtype WHERE t.xusertype > 256";
    auto loader = [link, database, own] {
        std::vector<SQLDMO::_UserDefinedDatatypePtr> items;
        // Each row's columns are read by position in this select's order; a null value becomes an
        // empty string or 0.
        const auto rows = link->Rows("SELECT t.name, user_name(t.uid), t.xusertype, b.name, t.length, t.prec, "
                                     "t.scale, t.allownulls, t.tdefault, t.domain" + own + " ORDER BY t.name",
                                     database);
        for (const auto& row : rows) {
            auto text = [&](size_t i) { return row[i] ? *row[i] : std::string(); };
            auto number = [&](size_t i) { return row[i] ? std::strtol(row[i]->c_str(), nullptr, 10) : 0L; };
            ObjectFacts facts;
            facts.link = link;
            facts.database = database;
            facts.name = text(0);
            facts.owner = text(1);
            facts.id = number(2);
            ColumnShape base;
            base.datatype = text(3);
            base.length = number(4);
            base.precision = number(5);
            base.scale = number(6);
            base.allowNulls = number(7) != 0;
            base.defaultId = number(8);
            base.ruleId = number(9);
            items.emplace_back(new UserDefinedDatatypeObject(std::move(facts), std::move(base)), false);
        }
        return items;
    };
    // The stamp covers type number and name, the rows the loader builds from.
    auto stamp = [link, database, own] {
        return CatalogueStamp(*link, "SELECT t.xusertype, t.name" + own + " ORDER BY t.xusertype", database);
    };
    m_types = SQLDMO::UserDefinedDatatypesPtr(
        new CollectionObject<SQLDMO::UserDefinedDatatypes>("UserDefinedDatatypes", loader, link, stamp), false);
    return m_types;
}

SQLDMO::DefaultsPtr DatabaseObject::GetDefaults()
{
    Link();
    // Bound defaults stand alone; a column's DEFAULT constraint is its table's.
    if (!m_defaults)
        m_defaults = SQLDMO::DefaultsPtr(database_detail::NewCatalogCollection<SQLDMO::Defaults, DefaultObject>(
                                             "Defaults", m_link, m_name, "o.xtype = 'D ' AND o.parent_obj = 0"),
                                         false);
    return m_defaults;
}

SQLDMO::RulesPtr DatabaseObject::GetRules()
{
    Link();
    if (!m_rules)
        m_rules = SQLDMO::RulesPtr(
            database_detail::NewCatalogCollection<SQLDMO::Rules, RuleObject>("Rules", m_link, m_name, "o.xtype = 'R '"),
            false);
    return m_rules;
}

SQLDMO::UsersPtr DatabaseObject::GetUsers()
{
    Link();
    if (!m_users)
        m_users = SQLDMO::UsersPtr(new UserCollectionObject(m_link, m_name), false);
    return m_users;
}

void DatabaseObject::ExecuteImmediate(_bstr_t command, SQLDMO::SQLDMO_EXEC_TYPE execType, const _variant_t& length)
{
    // The length cut applies before the exec type chooses how the command runs.
    ExecuteImmediateOn(Link(), CommandText(command, length), execType, m_name);
}

SQLDMO::_QueryResultsPtr DatabaseObject::ExecuteWithResults(_bstr_t command, const _variant_t& length)
{
    // Messages from the batch are dropped here; only the result sets are kept.
    BatchAnswer answer = Link().Run(CommandText(command, length), m_name);
    return SQLDMO::_QueryResultsPtr(
        static_cast<SQLDMO::_QueryResults*>(new QueryResultsObject(std::move(answer.resultSets))), false);
}

SQLDMO::_QueryResults2Ptr DatabaseObject::ExecuteWithResultsAndMessages2(_bstr_t command, BSTR* messages,
                                                                         const _variant_t& length)
{
    return RunWithMessages(Link(), CommandText(command, length), m_name, messages);
}

_bstr_t DatabaseObject::Script(long, const _variant_t&, long)
{
    Link();
    // The arguments are ignored: the script is always the CREATE DATABASE statement on the quoted
    // name followed by GO.
    return ("CREATE DATABASE " + QuoteName(m_name) + "\r\nGO\r\n").c_str();
}

} // namespace tw::dmo
