#include "platform/server/Executor.h"

#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "platform/server/BufferedSink.h"
#include "platform/server/CascadePaths.h"
#include "platform/server/CascadeTriggers.h"
#include "platform/server/Catalog.h"
#include "platform/server/ConstraintStates.h"
#include "platform/server/DatabaseFiles.h"
#include "platform/server/DatabaseOptions.h"
#include "platform/server/DateTimeValue.h"
#include "platform/server/Decimal.h"
#include "platform/server/EngineMemory.h"
#include "platform/server/ErrorMapper.h"
#include "platform/server/ForeignKeyTypes.h"
#include "platform/server/InformationSchema.h"
#include "platform/server/ModuleDefinition.h"
#include "platform/server/ObjectName.h"
#include "platform/server/Server.h"
#include "platform/server/ServerState.h"
#include "platform/server/SessionState.h"
#include "platform/server/SqlFunctions.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/SecurityProcedures.h"
#include "platform/server/SystemProcedures.h"
#include "platform/server/SystemViews.h"
#include "platform/server/TableDefinition.h"
#include "platform/server/TableRebuild.h"
#include "platform/server/ViewBinding.h"

namespace tw::server {

namespace executor_detail {

// A procedure, trigger, view, function or EXEC'd batch runs one level deeper:
// past 32 levels it is refused.
void CheckNestingRoom(int level, SqlError::Scope scope = SqlError::Scope::Batch)
{
    if (level >= 32)
        throw SqlError(217, 16, "Maximum stored procedure, function, trigger, or view nesting level exceeded "
                                "(limit 32).", scope);
}

// A #temporary table's name, or a table variable's storage.
bool IsTemporaryName(const std::string& table) { return !table.empty() && table[0] == '#'; }

// CREATE, ALTER, TRUNCATE or DROP of the session's own temporary tables (and
// their indexes) and table variables only: no other session can hold them.
bool ChangesOnlyTemporaryTables(const ParsedStatement& st)
{
    if (st.kind == StatementKind::CreateTable && !st.words.empty() && st.words[0] == "VARIABLE")
        return true;
    if (st.kind == StatementKind::CreateModule)
        return false;
    if (st.kind != StatementKind::Drop) {
        const ObjectName target = ObjectName::Parse(st.target);
        return IsTemporaryName(target.name);
    }
    if (st.words.size() < 2 || (st.words[0] != "TABLE" && st.words[0] != "INDEX"))
        return false;
    for (size_t i = 1; i < st.words.size(); ++i) {
        const ObjectName name = ObjectName::Parse(st.words[i]);
        const ObjectName table = st.words[0] == "INDEX" ? name.Qualifier() : name;
        if (!IsTemporaryName(table.name))
            return false;
    }
    return true;
}

// A statement's start time for the length of its run; the statement that ran
// it (a loop, a procedure's caller, the query calling a function) takes its own back after.
class StatementClock {
public:
    explicit StatementClock(SessionState& s) : s_(s), outer_(s.statementStart) { Restart(); }
    ~StatementClock() { s_.statementStart = outer_; }
    StatementClock(const StatementClock&) = delete;
    StatementClock& operator=(const StatementClock&) = delete;
    void Restart() { s_.statementStart = std::chrono::system_clock::now(); }

private:
    SessionState& s_;
    std::optional<std::chrono::system_clock::time_point> outer_;
};

int64_t WallMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t CpuMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::string LowerText(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string UpperText(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The raw value of a SQLite column, by its storage class.
Value RawValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: return Value::Null();
    case SQLITE_INTEGER: return Value::Int(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT: return Value::Float(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB:
        return Value::Binary(std::string(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                         sqlite3_column_bytes(stmt, i)));
    default:
        return Value::String(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                         sqlite3_column_bytes(stmt, i)));
    }
}

// A column's value as the client sees it, shaped by the SQL Server type.
Value TypedValue(sqlite3_stmt* stmt, int i, const TypeSpec& type)
{
    const int kind = sqlite3_column_type(stmt, i);
    if (kind == SQLITE_NULL)
        return Value::Null();
    const bool number = kind == SQLITE_INTEGER || kind == SQLITE_FLOAT;
    if (type.IsInteger() && kind == SQLITE_INTEGER)
        return Value::Int(sqlite3_column_int64(stmt, i));
    if (type.IsApproximate() && number)
        return Value::Float(sqlite3_column_double(stmt, i));
    if (type.IsExactNumeric() && number) {
        if (kind == SQLITE_INTEGER) {
            std::string text = std::to_string(sqlite3_column_int64(stmt, i));
            if (type.Scale() > 0)
                text += "." + std::string(type.Scale(), '0');
            return Value::Decimal(text);
        }
        return Value::Decimal(DecimalText(sqlite3_column_double(stmt, i), type.Scale()));
    }
    if (type.IsExactNumeric() && kind == SQLITE_TEXT) {
        // Digits beyond a double's are kept as decimal text.
        const std::string text(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        const auto d = Decimal::ParseStored(text);
        const auto r = d ? d->Rescaled(type.Scale()) : std::nullopt;
        if (r)
            return Value::Decimal(r->ToText());
    }
    if (type.IsDateTime() && kind == SQLITE_TEXT) {
        const std::string text(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        // Values the server wrote itself are canonical already.
        if (text.size() == 23 && text[4] == '-' && text[10] == ' ' && text[19] == '.')
            return Value::DateTime(text);
        auto parsed = DateTimeValue::Parse(text);
        return parsed ? Value::DateTime(parsed->ToCanonical()) : Value::String(text);
    }
    Value v = RawValue(stmt, i);
    if (v.kind == ValueKind::String && (type.name == "char" || type.name == "nchar") && type.length > 0) {
        // char(n) always holds n characters.
        size_t chars = 0;
        for (unsigned char c : v.text)
            chars += (c & 0xC0) != 0x80;
        if (chars < static_cast<size_t>(type.length))
            v.text.append(type.length - chars, ' ');
    }
    return v;
}

// How the cells of one result column are read: worked out once per result
// from the column's type, so that the row loop compares no type names.
struct CellReader {
    const TypeSpec* type = nullptr;
    bool integer = false;   // an integer type: SQLite integers go as they are
    bool exact = false;     // decimal or money: SQLite reals become decimal text
    bool dateTime = false;  // canonical datetime text goes as it is
    bool plainText = false; // a character type that is not padded
    int scale = 0;
};

CellReader CellReaderFor(const TypeSpec& type)
{
    CellReader r;
    r.type = &type;
    r.integer = type.IsInteger();
    r.exact = type.IsExactNumeric();
    r.dateTime = type.IsDateTime();
    r.plainText = type.IsCharacter() && type.name != "char" && type.name != "nchar";
    r.scale = type.Scale();
    return r;
}

// The number of decimals of decimal text as it is stored ("-12.5") when
// writing it with `scale` decimals needs only zeros added: what parsing and
// rescaling would give. -1 for anything else (exponents, more decimals,
// negative zero, ...). With `digits`, text of at most 18 digits also gives
// them there as one number, negative for "-" ("-12.5" gives -125); longer
// text leaves it alone and sets `longer`.
int PlainDecimals(const char* text, size_t size, int scale, int64_t* digits = nullptr, bool* longer = nullptr)
{
    size_t at = text[0] == '-' ? 1 : 0;
    const size_t wholeStart = at;
    bool nonZero = false;
    uint64_t value = 0;
    while (at < size && text[at] >= '0' && text[at] <= '9') {
        nonZero |= text[at] != '0';
        value = value * 10 + static_cast<uint64_t>(text[at++] - '0');
    }
    const size_t whole = at - wholeStart;
    if (whole == 0 || (whole > 1 && text[wholeStart] == '0'))
        return -1;
    size_t decimals = 0;
    if (at < size && text[at] == '.') {
        ++at;
        const size_t fractionStart = at;
        while (at < size && text[at] >= '0' && text[at] <= '9') {
            nonZero |= text[at] != '0';
            value = value * 10 + static_cast<uint64_t>(text[at++] - '0');
        }
        decimals = at - fractionStart;
        if (decimals == 0)
            return -1;
    }
    if (at != size || decimals > static_cast<size_t>(scale) || whole + static_cast<size_t>(scale) > 38 ||
        (wholeStart == 1 && !nonZero))
        return -1;
    // Up to 18 digits the value is exact: it wrapped past 64 bits only for more.
    if (digits != nullptr && whole + decimals <= 18)
        *digits = wholeStart == 1 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    else if (longer != nullptr)
        *longer = true;
    return static_cast<int>(decimals);
}

// Decimal text as it is stored written with `scale` decimals into `out` when
// only zeros need adding (see PlainDecimals); false for anything else.
bool PlainDecimalInto(const char* text, size_t size, int scale, std::string& out)
{
    const int decimals = PlainDecimals(text, size, scale);
    if (decimals < 0)
        return false;
    out.assign(text, size);
    if (scale > 0 && decimals == 0)
        out += '.';
    out.append(static_cast<size_t>(scale - decimals), '0');
    return true;
}

// A cell into `out`, keeping its text buffer: a result's rows are read into
// one Row, so the common kinds cost no allocation per cell. The caller holds
// the connection's lock (RowReadLock), so the column's value is read through
// one call into SQLite instead of one for its type, text and length each.
void ReadCell(sqlite3_stmt* stmt, int i, const CellReader& reader, Value& out)
{
    sqlite3_value* cell = sqlite3_column_value(stmt, i);
    const int kind = sqlite3_value_type(cell);
    if (kind == SQLITE_INTEGER && reader.integer) {
        out.kind = ValueKind::Int;
        out.integer = sqlite3_value_int64(cell);
        out.text.clear();
        return;
    }
    if (kind == SQLITE_FLOAT && reader.exact) {
        DecimalTextInto(sqlite3_value_double(cell), reader.scale, out.text);
        out.kind = ValueKind::Decimal;
        out.integer = 0;
        out.real = 0;
        return;
    }
    if (kind == SQLITE_TEXT && reader.exact) {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
        const size_t size = static_cast<size_t>(sqlite3_value_bytes(cell));
        if (size > 0 && PlainDecimalInto(text, size, reader.scale, out.text)) {
            out.kind = ValueKind::Decimal;
            out.integer = 0;
            out.real = 0;
            return;
        }
    }
    if (kind == SQLITE_TEXT && (reader.dateTime || reader.plainText)) {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
        const size_t size = static_cast<size_t>(sqlite3_value_bytes(cell));
        const bool canonical = size == 23 && text[4] == '-' && text[10] == ' ' && text[19] == '.';
        if (!reader.dateTime || canonical) {
            out.text.assign(text, size);
            out.kind = reader.dateTime ? ValueKind::DateTime : ValueKind::String;
            out.integer = 0;
            out.real = 0;
            return;
        }
    }
    out = TypedValue(stmt, i, *reader.type);
}

// A cell as a view for a sink that takes views: the common kinds point at
// SQLite's own copy of the cell, which stays put until the next step; the
// others are read as ReadCell reads them into `scratch`, which the view then
// points at. The caller holds the connection's lock, as for ReadCell.
void ViewCell(sqlite3_stmt* stmt, int i, const CellReader& reader, Value& scratch, CellView& out)
{
    sqlite3_value* cell = sqlite3_column_value(stmt, i);
    const int kind = sqlite3_value_type(cell);
    if (kind == SQLITE_INTEGER && reader.integer) {
        out = CellView{ValueKind::Int, sqlite3_value_int64(cell), 0, {}};
        return;
    }
    if (kind == SQLITE_TEXT && (reader.plainText || reader.dateTime || reader.exact)) {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
        const size_t size = static_cast<size_t>(sqlite3_value_bytes(cell));
        if (reader.plainText) {
            out = CellView{ValueKind::String, 0, 0, {text, size}};
            return;
        }
        if (reader.dateTime && size == 23 && text[4] == '-' && text[10] == ' ' && text[19] == '.') {
            out = CellView{ValueKind::DateTime, 0, 0, {text, size}};
            return;
        }
        // Decimal text stored with just the column's scale is already as it
        // is sent; up to 18 digits they go as one number too.
        int64_t digits = 0;
        bool longer = false;
        if (reader.exact && size > 0 && PlainDecimals(text, size, reader.scale, &digits, &longer) == reader.scale) {
            out = CellView{ValueKind::Decimal, digits, 0, {text, size}, longer ? -1 : reader.scale};
            return;
        }
    }
    ReadCell(stmt, i, reader, scratch);
    out = CellView::Of(scratch);
}

// Holds the connection's own lock (sqlite3_db_mutex), when it has one, while
// a row's cells are read: the values ReadCell takes from SQLite may be read
// only under it. The lock is recursive, so each call inside re-enters it
// without the atomic operations a first lock costs. The server's connections
// have none (see OpenConnection), and then this costs not even a call.
class RowReadLock {
public:
    explicit RowReadLock(sqlite3_mutex* mutex) : mutex_(mutex)
    {
        if (mutex_ != nullptr)
            sqlite3_mutex_enter(mutex_);
    }
    ~RowReadLock()
    {
        if (mutex_ != nullptr)
            sqlite3_mutex_leave(mutex_);
    }
    RowReadLock(const RowReadLock&) = delete;
    RowReadLock& operator=(const RowReadLock&) = delete;

private:
    sqlite3_mutex* mutex_;
};

TypeSpec TypeOfValue(sqlite3_stmt* stmt, int i)
{
    TypeSpec t;
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: {
        const int64_t v = sqlite3_column_int64(stmt, i);
        t.name = v >= INT32_MIN && v <= INT32_MAX ? "int" : "bigint";
        break;
    }
    case SQLITE_FLOAT: t.name = "float"; break;
    case SQLITE_BLOB: t.name = "varbinary"; t.length = 8000; break;
    case SQLITE_TEXT: t.name = "varchar"; t.length = 8000; break;
    default: t.name = "int"; break;
    }
    return t;
}

// The select item that gives column `column` of a result of `count` columns;
// -1 for a column of a * (where the list has one) or when it cannot be told.
// The list's one * stands for as many columns as the result has beyond the other items.
int SelectItemOf(const Translation& t, int column, int count)
{
    const int items = static_cast<int>(t.columnTypes.size());
    if (items == count)
        return column;
    if (t.starItem < 0 || count < items)
        return -1;
    const int starred = count - items + 1;
    return column < t.starItem ? column : column >= t.starItem + starred ? column - starred + 1 : -1;
}

// A character or binary type of no written length (nor a type of its own
// length) is as long as a value of it can be.
void GiveLength(TypeSpec& type)
{
    if ((type.IsCharacter() || type.IsBinary()) && type.length < 0 && type.length != TypeSpec::kMax &&
        type.name != "text" && type.name != "ntext" && type.name != "image" && type.name != "sysname")
        type.length = 8000;
}

// The columns of a temporary table (a table variable's rows are kept in one)
// with the types the server declared for them, which it writes in lower case.
// A column SQLite typed itself (with the capitals of what it calls an
// affinity) has no type here; the identity column is SQLite's INTEGER key.
struct TemporaryColumn {
    std::string name;
    TypeSpec type;
    bool identity = false;
};

std::vector<TemporaryColumn> TemporaryColumns(sqlite3* db, const std::string& table)
{
    std::vector<TemporaryColumn> columns;
    SqliteStatement info(db, "SELECT name, type, pk FROM pragma_table_info(?, 'temp')");
    info.Bind(1, table);
    while (info.Step()) {
        TemporaryColumn c;
        c.name = info.Text(0);
        const std::string declared = info.Text(1);
        c.identity = declared == "INTEGER" && info.Int(2) != 0;
        if (!declared.empty() && std::islower(static_cast<unsigned char>(declared[0])))
            c.type = TypeSpec::FromDeclared(declared);
        columns.push_back(std::move(c));
    }
    return columns;
}

// SET options a procedure, trigger or dynamic batch sets end with it: SQL
// Server restores the caller's when control returns, however it returns.
class OptionsScope {
public:
    explicit OptionsScope(SessionState& session) : session_(session), saved_(session.options) {}
    ~OptionsScope() { session_.options = saved_; }
    OptionsScope(const OptionsScope&) = delete;
    OptionsScope& operator=(const OptionsScope&) = delete;

private:
    SessionState& session_;
    SessionOptions saved_;
};

constexpr int64_t kOfflineStatus = 512;

// A module's parameters of user types take their base types.
ModuleDefinition ParseModule(const std::vector<Token>& tokens, std::string_view text, const Catalog& catalog)
{
    ModuleDefinition def = ModuleDefinition::Parse(tokens, text);
    for (ModuleParameter& p : def.parameters)
        catalog.ResolveUserType(p.type);
    return def;
}

} // namespace executor_detail

Executor::Executor(SessionState& session, ResultSink& sink) : s_(session), sink_(sink) {}

Executor::~Executor()
{
    for (const auto& variable : tableVariables_)
        sqlite3_exec(s_.db, ("DROP TABLE IF EXISTS temp." + Translator::Quote(variable.second)).c_str(), nullptr,
                     nullptr, nullptr);
}

std::string Executor::TableVariable(const std::string& name)
{
    const auto found = tableVariables_.find(name);
    if (found == tableVariables_.end() && compiling_ && tableVariablesAhead_.count(name))
        throw Deferred{}; // its table is made as its DECLARE runs
    if (found == tableVariables_.end())
        return TranslationContext::TableVariable(name);
    return found->second;
}

// DEFAULT passed for a parameter: the parameter takes its declared default.
Value Executor::DefaultArgument()
{
    Value v;
    v.text = "\001DEFAULT";
    return v;
}

bool Executor::IsDefaultArgument(const Value& v) { return v.kind == ValueKind::Null && v.text == "\001DEFAULT"; }

// --- context ---------------------------------------------------------------------

std::string Executor::ResolveDatabase(const std::string& db) const
{
    if (db.empty())
        return s_.database;
    DatabaseInfo info;
    if (!s_.server->FindDatabase(db, &info))
        throw SqlError(911, 16, "Could not locate entry in sysdatabases for database '" + db +
                                    "'. No entry found with that name. Make sure that the name is entered correctly.",
                       SqlError::Scope::Batch);
    if (info.offline)
        throw SqlError(942, 14, "Database '" + info.name + "' cannot be opened because it is offline.",
                       SqlError::Scope::Batch);
    if (info.suspect) {
        SqlError refusal = SuspectDatabaseError(info.name);
        refusal.scope = SqlError::Scope::Batch;
        throw refusal;
    }
    s_.attached.Use(s_.db, info, s_.database);
    return info.name;
}

void Executor::AttachNamedInLiterals(const ParsedStatement& st)
{
    // Functions read names in literals (object_id('db..t')) while the statement
    // runs, when no database may be detached: their databases are attached now.
    for (size_t i = st.begin; i < st.end && i < tokens_.size(); ++i) {
        if (tokens_[i].kind != TokenKind::String || tokens_[i].text.find('.') == std::string::npos)
            continue;
        const ObjectName n = ObjectName::Parse(tokens_[i].text);
        DatabaseInfo info;
        if (!n.valid || n.database.empty() || !s_.server->FindDatabase(n.database, &info) || info.offline ||
            info.suspect)
            continue;
        try {
            s_.attached.Use(s_.db, info, s_.database);
        } catch (const SqlError&) {
            // the lookup then finds nothing, as for a database it cannot open
        }
    }
}

void Executor::RunCreateDatabase(const ParsedStatement& st)
{
    const std::string& name = st.target;
    if (s_.tranCount > 0)
        throw SqlError(226, 16, "CREATE DATABASE statement not allowed within multi-statement transaction.");
    DatabaseInfo existing;
    if (s_.server->FindDatabase(name, &existing))
        throw SqlError(1801, 16, "Database '" + name + "' already exists.");
    // The name becomes a file name: characters a file name cannot hold are refused.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            throw SqlError::NotSupported("A database name with the character '" + std::string(1, c) + "'");
    if (name.empty() || name == "." || name == ".." || name.size() > 123)
        throw SqlError(1038, 15, "An object or column name is missing or empty.");
    const std::vector<DatabaseFile> files = DatabaseFiles::FromClauses(name, st.words);
    int dbid = 5;
    for (const DatabaseInfo& d : s_.server->Databases())
        dbid = std::max(dbid, d.dbid + 1);
    DatabaseInfo info{name, dbid, s_.server->DataDir() + "/" + name + ".db", Catalog::Now(), 80};
    s_.attached.Use(s_.db, info, s_.database);
    SqliteStatement::Exec(s_.db, "PRAGMA " + Translator::Quote(name) + ".journal_mode = WAL");
    Catalog(s_.db, name).Install(false, info.path);
    DatabaseFiles::Record(s_.db, name, dbid, files);
    SqliteStatement ins(s_.db, "INSERT INTO master.tw_databases VALUES (?, ?, ?, 80, ?)");
    ins.Bind(1, name).Bind(2, dbid).Bind(3, info.crdate).Bind(4, info.path).Step();
    s_.server->AddDatabase(info);
}

void Executor::RunDropDatabase(const ParsedStatement& st)
{
    if (s_.tranCount > 0)
        throw SqlError(226, 16, "DROP DATABASE statement not allowed within multi-statement transaction.");
    for (const std::string& requested : st.words) {
        DatabaseInfo info;
        if (!s_.server->FindDatabase(requested, &info))
            throw SqlError(3701, 11, "Cannot drop the database '" + requested + "', because it does not exist in the "
                                     "system catalog.");
        if (info.dbid <= 4)
            throw SqlError(3708, 16, "Cannot drop the database '" + info.name + "' because it is a system database.");
        bool inUse = false;
        s_.server->ForEachSession([&](SessionState& other) {
            const std::string used = &other == &s_ ? other.database : other.Info(&SessionState::databaseShown);
            inUse = inUse || executor_detail::LowerText(used) == executor_detail::LowerText(info.name);
        });
        if (inUse)
            throw SqlError(3702, 16, "Cannot drop database \"" + info.name + "\" because it is currently in use.");
        s_.server->RemoveDatabase(info.name);
        SqliteStatement del(s_.db, "DELETE FROM master.tw_databases WHERE name = ?");
        del.Bind(1, info.name).Step();
        ForgetDatabase(info);
        s_.attached.Detach(s_.db, info.name);
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(info.path + suffix, ec);
        Inform("Deleting database file '" + info.path + "'.", 0, 0);
    }
}

void Executor::RunAlterDatabase(const ParsedStatement& st)
{
    if (s_.tranCount > 0)
        throw SqlError(226, 16, "ALTER DATABASE statement not allowed within multi-statement transaction.");
    DatabaseInfo info;
    if (!s_.server->FindDatabase(st.target, &info))
        throw SqlError(911, 16, "Could not locate entry in sysdatabases for database '" + st.target +
                                    "'. No entry found with that name. Make sure that the name is entered correctly.");
    // Every setting is checked before any is made, so a refused one leaves the database as it was.
    for (size_t i = 0; i + 1 < st.words.size(); i += 2) {
        std::string option = st.words[i];
        if (const DatabaseOptions::Rule* rule = DatabaseOptions::Find(option))
            DatabaseOptions::CheckKept(*rule, st.words[i + 1]);
    }
    for (size_t i = 0; i + 1 < st.words.size(); i += 2) {
        std::string option = st.words[i];
        const std::string& value = st.words[i + 1];
        if (option == "RECOVERY")
            SetRecovery(info, value);
        else if (option == "OFFLINE" || option == "ONLINE")
            SetOffline(info, option == "OFFLINE");
        else if (const DatabaseOptions::Rule* rule = DatabaseOptions::Find(option))
            DatabaseOptions::Set(s_.db, info.name, *rule, value);
        s_.server->FindDatabase(info.name, &info);
    }
}

void Executor::SetOffline(DatabaseInfo& info, bool offline)
{
    if (info.dbid <= 4)
        throw SqlError(5058, 16, "Option 'OFFLINE' cannot be set in database '" + info.name + "'.");
    if (offline == info.offline)
        return;
    if (offline) {
        bool inUse = false;
        s_.server->ForEachSession([&](SessionState& other) {
            const std::string used = &other == &s_ ? other.database : other.Info(&SessionState::databaseShown);
            inUse = inUse || executor_detail::LowerText(used) == executor_detail::LowerText(info.name);
        });
        if (inUse)
            throw SqlError(5070, 16, "Database state cannot be changed while other users are using the database '" +
                                         info.name + "'");
    }
    SetDatabaseStatus(info.name, executor_detail::kOfflineStatus, offline ? executor_detail::kOfflineStatus : 0);
    s_.server->SetOffline(info.name, offline);
}

// What master keeps of a database beside its entry goes with it, so that a
// database made again under the name starts afresh.
void Executor::ForgetDatabase(const DatabaseInfo& info)
{
    SqliteStatement status(s_.db, "DELETE FROM master.tw_database_status WHERE name = ?");
    status.Bind(1, info.name).Step();
    DatabaseOptions::Forget(s_.db, info.name);
    DatabaseFiles::Forget(s_.db, info.dbid);
}

// The recovery model is kept as sysdatabases.status keeps it: 8 for SIMPLE
// (truncate log on checkpoint), 4 for BULK_LOGGED (select into/bulk copy).
void Executor::SetRecovery(const DatabaseInfo& info, const std::string& model)
{
    if (executor_detail::LowerText(info.name) == "tempdb")
        throw SqlError(5058, 16, "Option 'RECOVERY' cannot be set in database 'tempdb'.");
    const int64_t bits = model == "SIMPLE" ? 8 : model == "BULK_LOGGED" ? 4 : 0;
    SetDatabaseStatus(info.name, 12, bits);
}

void Executor::SetDatabaseStatus(const std::string& database, int64_t mask, int64_t bits)
{
    SqliteStatement get(s_.db, "SELECT status FROM master.tw_database_status WHERE name = ?");
    get.Bind(1, database);
    const int64_t old = get.Step() ? get.Int(0) : 0;
    SqliteStatement put(s_.db, "INSERT OR REPLACE INTO master.tw_database_status VALUES (?, ?)");
    put.Bind(1, database).Bind(2, (old & ~mask) | bits).Step();
}

std::string Executor::SchemaFor(const std::string& db) const { return ResolveDatabase(db); }

Catalog Executor::CurrentCatalog() const { return Catalog(s_.db, s_.database); }

bool Executor::ResolveUserType(TypeSpec& type) { return CurrentCatalog().ResolveUserType(type); }

// A view is compiled as its query in each place that names it, the views it
// names in turn copied into it: views on views, each naming the one below
// twice, explode as CTEs do. A view's names are its schema's own (the engine
// allows no other), written bare.
double Executor::ViewSize(const std::string& schema, const std::string& view, int depth)
{
    const std::string key = schema + "." + executor_detail::LowerText(view);
    if (const auto known = viewSizes_.find(key); known != viewSizes_.end())
        return known->second;
    std::string sql;
    sqlite3_stmt* stmt = nullptr;
    const std::string query = "SELECT sql FROM " + Translator::Quote(schema) +
                              ".sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE";
    if (sqlite3_prepare_v2(s_.db, query.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, view.c_str(), -1, SQLITE_TRANSIENT);
        if (engine_memory::Step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    if (sql.empty())
        return viewSizes_[key] = 1; // a table, or a name of something else
    viewSizes_[key] = 1; // a view that names itself (it cannot run) counts once
    std::vector<Token> tokens;
    try {
        tokens = Lexer(sql, true).Tokenize();
    } catch (const SqlError&) {
        return viewSizes_[key] = static_cast<double>(sql.size());
    }
    // The view's own CTEs are copied into each place that names them, as the
    // views are: a CTE stands for the whole of its query.
    std::map<std::string, double> ctes;
    const auto at_ = [&](size_t i) -> const Token& { return tokens[std::min(i, tokens.size() - 1)]; };
    const auto closing = [&](size_t open) {
        int nesting = 0;
        for (size_t i = open; i + 1 < tokens.size(); ++i) {
            nesting += tokens[i].IsOp("(") ? 1 : tokens[i].IsOp(")") ? -1 : 0;
            if (nesting == 0)
                return i;
        }
        return tokens.size() - 1;
    };
    std::function<double(size_t, size_t)> measure = [&](size_t from, size_t to) {
        double size = 0;
        for (size_t i = from; i < to; ++i) {
            const Token& t = tokens[i];
            if (t.Is("WITH")) {
                size_t at = i + 1;
                if (at_(at).Is("RECURSIVE"))
                    ++at;
                while (at < to && at_(at).IsName()) {
                    const std::string cte = executor_detail::LowerText(at_(at).text);
                    ++at;
                    if (at_(at).IsOp("("))
                        at = closing(at) + 1;
                    if (!at_(at).Is("AS") || !at_(at + 1).IsOp("("))
                        break;
                    const size_t close = closing(at + 1);
                    ctes[cte] = measure(at + 2, close);
                    size += ctes[cte];
                    at = close + 1;
                    if (!at_(at).IsOp(","))
                        break;
                    ++at;
                }
                i = std::max(i, std::min(at, to) - 1);
                continue;
            }
            const bool bare = t.IsName() && !tokens[i + 1].IsOp(".") && !(i > 0 && tokens[i - 1].IsOp("."));
            if (const auto cte = bare ? ctes.find(executor_detail::LowerText(t.text)) : ctes.end(); cte != ctes.end())
                size += cte->second;
            // Views nest no deeper than the engine's own nesting allows a statement.
            else
                size += bare && depth < kMaxNesting && !Lexer::IsReservedWord(t.text) ? ViewSize(schema, t.text, depth + 1)
                                                                                       : 1;
        }
        return size;
    };
    return viewSizes_[key] = measure(0, tokens.size() - 1);
}

std::string Executor::TableReference(const std::string& db, const std::string& owner, const std::string& name)
{
    lastExpansion_ = 0;
    std::string spelled = db.empty() ? (owner.empty() ? name : owner + "." + name) : db + "." + owner + "." + name;
    if (compiling_ && madeAhead_.count(executor_detail::LowerText(name)))
        throw Deferred{};
    spellings_[executor_detail::LowerText(name)] = spelled;
    touchedTables_.push_back(name);
    if (!name.empty() && name[0] == '#')
        return "temp." + Translator::Quote(name);
    if (inTrigger_ && db.empty() && (executor_detail::LowerText(name) == "inserted" ||
                                     executor_detail::LowerText(name) == "deleted"))
        return "temp." + TriggerRowsTable(executor_detail::LowerText(name).c_str(), s_.nestLevel);
    const std::string lower = executor_detail::LowerText(name);
    if (executor_detail::LowerText(owner) == "information_schema") {
        const std::string view = InformationSchema::View(lower, ResolveDatabase(db));
        if (view.empty())
            throw SqlError::InvalidObject(spelled);
        return view;
    }
    if (executor_detail::LowerText(owner) == "sys") {
        if (lower != "check_constraints")
            throw SqlError::InvalidObject(spelled);
        if (compiling_)
            throw Deferred{}; // filled as the statement runs
        return SystemViews::CheckConstraints(s_, ResolveDatabase(db));
    }
    if (SystemViews::IsLive(lower)) {
        if (compiling_)
            throw Deferred{}; // filled as the statement runs
        SystemViews::Refresh(s_, lower);
        return "temp." + Translator::Quote("tw_" + lower);
    }
    std::string schema = ResolveDatabase(db);
    if (SystemViews::IsMasterOnly(lower))
        schema = "master";
    Catalog catalog(s_.db, schema);
    const int64_t id = catalog.Resolve(owner, name, "", CallerUid(catalog));
    if (!id && !owner.empty() && executor_detail::LowerText(owner) != "dbo")
        throw SqlError::InvalidObject(spelled);
    const std::string storage = id ? catalog.StorageName(id) : name;
    lockTargets_.emplace_back(schema, storage);
    lastReference_ = {};
    const std::string type = id ? catalog.ObjectType(id) : std::string();
    if (type == Catalog::kView && !ViewIsBound(s_.db, catalog, id))
        BindView(schema, id);
    lastExpansion_ = type == Catalog::kView ? ViewSize(schema, storage) - 1 : 0;
    DatabaseInfo referenced;
    if (type == Catalog::kTable && s_.server->FindDatabase(schema, &referenced))
        lastReference_ = LockResource{referenced.dbid, id};
    if (dependencies_ && id)
        dependencies_->push_back(id);
    if (unqualifiedNames_)
        return Translator::Quote(storage);
    return Translator::Quote(schema) + "." + Translator::Quote(storage);
}

// Inside a module the names of its own database resolve as its owner's.
int Executor::CallerUid(const Catalog& catalog) const
{
    if (moduleOwnerUid_ > 0 &&
        executor_detail::LowerText(catalog.Schema()) == executor_detail::LowerText(moduleDatabase_))
        return moduleOwnerUid_;
    return catalog.LoginUid(s_.login);
}

int Executor::OwnerUid(const Catalog& catalog, const std::string& owner) const
{
    if (owner.empty())
        return catalog.LoginUid(s_.login);
    const int uid = catalog.UserId(owner);
    if (uid <= 0 || (uid >= 16384) || uid == 3)
        throw SqlError(2760, 16, "Specified owner name '" + owner + "' either does not exist or you do not have "
                                 "permission to use it.");
    return uid;
}

std::string Executor::TableFunction(const std::string& name, const std::vector<std::string>& args)
{
    return SystemViews::TableFunction(*this, name, args);
}

bool Executor::AnsiNulls() const { return s_.options.ansiNulls; }
int64_t Executor::RowCountLimit() const { return s_.options.rowCount; }

bool Executor::InsertColumns(const std::string& db, const std::string& owner, const std::string& table,
                             std::vector<std::string>* columns, std::string* identity)
{
    std::vector<std::string> names;
    std::string identityName;
    if (!ColumnsOf(db, owner, table, "U ", &names, &identityName))
        return false;
    const bool explicitIdentity = s_.options.identityInsert == executor_detail::LowerText(table);
    for (const std::string& name : names) {
        if (name == identityName && !explicitIdentity)
            *identity = name;
        else
            columns->push_back(name);
    }
    return true;
}

bool Executor::TableColumns(const std::string& db, const std::string& owner, const std::string& table,
                            std::vector<std::string>* names, std::string* identity)
{
    try {
        return ColumnsOf(db, owner, table, "U V ", names, identity);
    } catch (const SqlError&) {
        return false; // a database that cannot be read is refused where the statement reads it
    }
}

bool Executor::ColumnsOf(const std::string& db, const std::string& owner, const std::string& table,
                         const std::string& xtypes, std::vector<std::string>* names, std::string* identity)
{
    if (table.empty())
        return false;
    if (compiling_ && madeAhead_.count(executor_detail::LowerText(table)))
        throw Deferred{}; // its columns are those the batch gives it
    if (table[0] == '#') {
        const std::vector<executor_detail::TemporaryColumn> temporary = executor_detail::TemporaryColumns(s_.db, table);
        for (const executor_detail::TemporaryColumn& c : temporary) {
            if (c.identity)
                *identity = c.name;
            names->push_back(c.name);
        }
        return !temporary.empty();
    }
    Catalog catalog(s_.db, ResolveDatabase(db));
    const int64_t id = catalog.Resolve(owner, table, xtypes, CallerUid(catalog));
    if (!id)
        return false;
    for (const CatalogColumn& c : catalog.Columns(id)) {
        if (c.identity)
            *identity = c.name;
        names->push_back(c.name);
    }
    return true;
}
bool Executor::ConcatNullYieldsNull() const { return s_.options.concatNullYieldsNull; }

TypeSpec Executor::VariableType(const std::string& name) const
{
    auto& frame = s_.frames.back();
    auto it = frame.find(executor_detail::LowerText(name));
    if (it == frame.end())
        throw SqlError(137, 15, "Must declare the scalar variable \"" + name + "\".", SqlError::Scope::Batch, 2);
    return it->second.type;
}

// --- batches -----------------------------------------------------------------------

bool Executor::RunBatch(std::string_view text)
{
    text_ = std::string(text);
    // The hook is the caller's again however the batch ends, an error on
    // its way to an outer CATCH included.
    struct HookRestore {
        SessionState& s;
        std::function<Value(const std::string&, const std::vector<Value>&)> previous;
        ~HookRestore() { s.callFunction = previous; }
    } hookRestore{s_, s_.callFunction};
    s_.callFunction = [this](const std::string& name, const std::vector<Value>& args) {
        return CallFunction(name, args);
    };
    try {
        const int64_t startUs = executor_detail::WallMicros();
        const int64_t startCpu = executor_detail::CpuMicros();
        tokens_ = Lexer(text_, s_.options.quotedIdentifier).Tokenize();
        Parser parser(tokens_, text_);
        std::vector<ParsedStatement> list = parser.ParseBatch();
        for (const ParsedStatement& st : list)
            if (st.kind == StatementKind::SetOption && list.size() > 1)
                for (const std::string& w : st.words)
                    if (w == "SHOWPLAN_TEXT" || w == "SHOWPLAN_ALL")
                        throw SqlError(1067, 15, "The SET SHOWPLAN statements must be the only statements in the "
                                                 "batch.", SqlError::Scope::Batch);
        CompileAhead(list);
        if (s_.options.statisticsTime) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "SQL Server parse and compile time: \n   CPU time = %lld ms, elapsed time = %lld ms.",
                          static_cast<long long>((executor_detail::CpuMicros() - startCpu) / 1000),
                          static_cast<long long>((executor_detail::WallMicros() - startUs) / 1000));
            Inform(text);
        }
        RunList(list);
    } catch (const SqlError& e) {
        // The caller's TRY catches what stops a dynamic batch compiling, as it catches what stops it running.
        if (dynamicBatch_ && GoesToCatch(e)) {
            DoomTransactionFor(e, false);
            throw TryTransfer{e, e.line > 0 ? e.line : 1, procedure_};
        }
        Report(e, e.line > 0 ? e.line : 1);
    } catch (const BatchAbort& abort) {
        if (abort.callers) {
            // What a called module reported ends this batch too, as a failure.
            hadError_ = true;
            if (dynamicBatch_)
                throw;
        }
    }
    return !hadError_;
}

void Executor::Report(const SqlError& e, int line)
{
    if (s_.cancelled && e.number == 0) {
        hadError_ = true;
        Message m = e.ToMessage(line, procedure_);
        sink_.MessageReceived(m);
        return;
    }
    if (e.preceding)
        Report(*e.preceding, line);
    Message m = e.ToMessage(line, procedure_);
    sink_.MessageReceived(m);
    if (m.IsError()) {
        hadError_ = true;
        s_.lastError = e.number;
    }
}

void Executor::LockTables(const Translation& t)
{
    const bool changes = !t.targetName.empty() && !t.returnsRows && t.assignments.empty();
    const std::string targetDb = changes ? ResolveDatabase(t.targetDatabase) : std::string();
    const bool holdShared = s_.tranCount > 0 && (s_.options.isolationLevel == "REPEATABLE READ" ||
                                                 s_.options.isolationLevel == "SERIALIZABLE");
    // SQLite takes one writer per database file: the database's write lock
    // makes a second writer wait here, visibly, instead of inside SQLite. A
    // session's temporary tables are in a store of its own.
    if (changes && !executor_detail::IsTemporaryName(t.targetName))
        LockDatabaseForWrite(targetDb);
    for (const auto& [database, table] : lockTargets_) {
        DatabaseInfo info;
        if (!s_.server->FindDatabase(database, &info))
            continue;
        const int64_t id = Catalog(s_.db, info.name).ObjectId(table, "U ");
        if (!id)
            continue; // catalogue views and missing tables take no lock
        const bool target = changes && executor_detail::LowerText(table) == executor_detail::LowerText(t.targetName) &&
                            executor_detail::LowerText(database) == executor_detail::LowerText(targetDb);
        // Rows are locked one by one (see RecordRowLocks and ReadSource): the
        // table takes intent locks, or a whole shared lock held for repeatable reads.
        const LockMode mode = target ? LockMode::IntentExclusive
                              : holdShared ? LockMode::Shared
                                           : LockMode::IntentShared;
        s_.server->locks.Acquire(s_.spid, LockResource{info.dbid, id}, mode, target || holdShared,
                                 s_.options.lockTimeout, s_.cancelled);
    }
}

// Rows changed in a transaction stay locked exclusively to its end. Past a
// few thousand rows of one table the table itself is locked instead when no
// other session is using it, as SQL Server escalates.
void Executor::RecordRowLocks()
{
    constexpr size_t kRowLockEscalation = 5000;
    if (s_.changedTables.empty())
        return;
    std::vector<SessionState::ChangedTable> changed;
    changed.swap(s_.changedTables);
    if (s_.tranCount == 0)
        return;
    std::vector<LockResource> rows;
    for (const SessionState::ChangedTable& entry : changed) {
        DatabaseInfo info;
        if (!s_.server->FindDatabase(entry.database, &info))
            continue;
        Catalog catalog(s_.db, info.name);
        const int64_t id = catalog.StoredTableId(entry.table);
        if (!id)
            continue;
        if (entry.rowids.size() > kRowLockEscalation &&
            s_.server->locks.TryEscalate(s_.spid, LockResource{info.dbid, id}))
            continue;
        const bool keyed = catalog.HasClusteredIndex(id);
        for (int64_t rowid : entry.rowids)
            rows.push_back(LockResource{info.dbid, id, rowid, keyed});
    }
    s_.server->locks.GrantRows(s_.spid, rows);
}

TypeSpec Executor::ColumnTypeOf(const std::string& db, const std::string& owner, const std::string& table,
                                const std::string& column)
{
    if (table.empty())
        return {};
    if (compiling_ && madeAhead_.count(executor_detail::LowerText(table)))
        throw Deferred{};
    if (table[0] == '#') {
        const std::string wanted = executor_detail::LowerText(column);
        for (const executor_detail::TemporaryColumn& c : executor_detail::TemporaryColumns(s_.db, table))
            if (executor_detail::LowerText(c.name) == wanted)
                return c.type;
        return {};
    }
    try {
        DatabaseInfo info;
        if (!s_.server->FindDatabase(db.empty() ? s_.database : db, &info) || info.offline || info.suspect)
            return {};
        const Catalog catalog(s_.db, info.name);
        const int64_t id = catalog.Resolve(owner, table, "U V S ", CallerUid(catalog));
        if (!id)
            return {};
        for (const CatalogColumn& c : catalog.Columns(id))
            if (executor_detail::LowerText(c.name) == executor_detail::LowerText(column))
                return c.type;
    } catch (const SqlError&) {
    }
    return {};
}

TypeSpec Executor::ResultColumnType(sqlite3_stmt* stmt, int i, const Translation& t, bool* nullable) const
{
    const int item = executor_detail::SelectItemOf(t, i, sqlite3_column_count(stmt));
    const bool hinted = item >= 0;
    TypeSpec type;
    *nullable = true;
    // A UNION's column has the type that holds every branch's values, not the first branch's.
    if (hinted && t.compound && t.columnTypes[item].IsKnown())
        return t.columnTypes[item];
    const char* table = sqlite3_column_table_name(stmt, i);
    const char* origin = sqlite3_column_origin_name(stmt, i);
    const char* database = sqlite3_column_database_name(stmt, i);
    if (table && origin && database && std::string(database) != "temp") {
        try {
            if (Catalog(s_.db, database).ColumnType(table, origin, &type, nullable))
                return type;
        } catch (const SqlError&) {
        }
        type = {};
        *nullable = true;
    }
    const char* declared = sqlite3_column_decltype(stmt, i);
    if (declared && *declared) {
        type = TypeSpec::FromDeclared(declared);
        if (type.name == "integer")
            type.name = "int";
        if (table && origin && database) {
            int notNull = 0;
            sqlite3_table_column_metadata(s_.db, database, table, origin, nullptr, nullptr, &notNull, nullptr,
                                          nullptr);
            *nullable = notNull == 0;
        }
        return type;
    }
    const std::string name = sqlite3_column_name(stmt, i);
    if (const auto declaredByFunction = functionColumnTypes_.find(name); declaredByFunction != functionColumnTypes_.end())
        return declaredByFunction->second;
    if (hinted && t.columnTypes[item].IsKnown())
        return t.columnTypes[item];
    // a column a view computes, read by its name
    if (t.columnTypeByName && !(table && origin))
        return t.columnTypeByName(name);
    return {};
}

std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> Executor::PrepareBound(const std::string& sql,
                                                                           const std::vector<std::string>& variables)
{
    sqlite3_stmt* stmt = nullptr;
    if (engine_memory::Prepare(s_.db, sql, &stmt) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(s_.db);
        sqlite3_finalize(stmt);
        throw ErrorMapper::FromSqlite(s_.db, message, &spellings_);
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
    Bind(stmt, variables);
    return guard;
}

// The new table's columns have the types the query's columns have, as a
// client reads them (int, money, decimal(p,s), varchar(n), datetime, ...), so
// that what is read and stored there later goes by those types.
// A SELECT INTO that fails once its table is made takes the table back with
// it: the statement changes nothing and the name stays free.
void Executor::RunSelectInto(const Translation& t)
{
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_into");
    try {
        MakeSelectInto(t);
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_into; RELEASE tw_into", nullptr, nullptr, nullptr);
        throw;
    }
    SqliteStatement::Exec(s_.db, "RELEASE tw_into");
}

void Executor::MakeSelectInto(const Translation& t)
{
    auto prepare = [this, &t](const std::string& sql) { return PrepareBound(sql, t.variables); };
    auto run = [this](sqlite3_stmt* stmt) {
        if (engine_memory::Step(stmt) != SQLITE_DONE)
            throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db), &spellings_);
    };
    // intoTable is temp."#name" or "database"."storage name".
    const bool temporary = t.intoTable.rfind("temp.", 0) == 0;
    std::string schema = "temp", name;
    if (temporary) {
        name = t.intoTable.substr(6, t.intoTable.size() - 7);
    } else {
        const size_t dot = t.intoTable.find("\".\"");
        schema = t.intoTable.substr(1, dot - 1);
        name = t.intoTable.substr(dot + 3, t.intoTable.size() - dot - 4);
    }
    for (std::string* part : {&schema, &name})
        for (size_t at = part->find("\"\""); at != std::string::npos; at = part->find("\"\"", at + 1))
            part->erase(at, 1);
    // Any object's name is taken, a procedure's as much as a table's.
    if (!temporary && Catalog(s_.db, schema).ObjectId(name))
        throw SqlError(2714, 16, "There is already an object named '" + name + "' in the database.",
                       SqlError::Scope::Statement, 6);
    if (t.identityItems > 1)
        throw SqlError(2744, 16, "Multiple identity columns specified for table '" + name +
                                     "'. Only one identity column per table is allowed.");

    std::vector<TypeSpec> types;
    // Each column's nullability where the query tells it (a column read as it
    // is), and the one column that copies a table's identity column as it is.
    std::vector<bool> nullables;
    int identityColumn = -1;
    int copiedIdentities = 0; // columns that read an identity column as it is
    int numberedColumn = -1;  // the column of the IDENTITY function
    int64_t identityTable = 0;
    std::string identitySchema, identitySource;
    {
        const auto query = prepare(t.sql);
        std::set<std::string> sourceTables;
        const int count = sqlite3_column_count(query.get());
        // Every column of the new table needs a name of its own.
        std::set<std::string> names;
        for (int i = 0; i < count; ++i) {
            const std::string column = sqlite3_column_name(query.get(), i);
            if (column.empty())
                throw SqlError(1038, 15, "An object or column name is missing or empty. For SELECT INTO statements, "
                                         "verify each column has a column name. In other statements, look for empty "
                                         "alias names. Aliases defined as \"\" or [] are not allowed. Change the alias "
                                         "to a valid name.");
            if (!names.insert(executor_detail::LowerText(column)).second)
                throw SqlError(2705, 16, "Column names in each table must be unique. Column name '" + column +
                                             "' in table '" + name + "' is specified more than once.");
            bool nullable = true;
            TypeSpec type = ResultColumnType(query.get(), i, t, &nullable);
            const int item = executor_detail::SelectItemOf(t, i, count);
            nullables.push_back(nullable);
            const char* table = sqlite3_column_table_name(query.get(), i);
            const char* origin = sqlite3_column_origin_name(query.get(), i);
            const char* database = sqlite3_column_database_name(query.get(), i);
            if (table && origin && database) {
                sourceTables.insert(std::string(database) + "." + table);
                bool identity = false;
                int64_t id = 0;
                if (std::string(database) != "temp")
                    id = Catalog(s_.db, database).IdentityTable(table, origin, &identity);
                else
                    identity = IsTemporaryIdentity(table, origin);
                if (identity && copiedIdentities++ == 0) {
                    identityColumn = i;
                    identityTable = id;
                    identitySchema = database;
                    identitySource = table;
                }
            }
            if (item >= 0 && item == t.identityItem)
                numberedColumn = i;
            // There is no row to tell the rest by: an item of integer arithmetic tells its type so.
            if (!type.IsKnown() && item >= 0 && t.itemType)
                type = t.itemType(static_cast<size_t>(item));
            executor_detail::GiveLength(type);
            // A number written in the query tells its digits, which its column does not keep.
            if (type.IsInteger())
                type.precision = -1;
            types.push_back(type.IsSupported() ? type : TypeSpec{});
        }
        // Read from one table as it is, the copy keeps its columns' NOT NULL
        // and identity; through a join, a union or a derived table (where an
        // outer join may bring NULLs) it keeps neither. Grouped or aggregated
        // it keeps the NOT NULL but not the identity; an identity column
        // listed twice is an identity in neither place.
        const bool oneTable = sourceTables.size() <= 1 && !t.compound && t.intoReadsOneTable;
        if (!oneTable || t.intoGrouped || copiedIdentities > 1)
            identityColumn = -1;
        if (!oneTable)
            nullables.assign(nullables.size(), true);
        // A literal, ISNULL with a literal, and the IDENTITY function are never NULL.
        for (int i = 0; i < count; ++i) {
            const int item = executor_detail::SelectItemOf(t, i, count);
            if (item >= 0 && size_t(item) < t.notNullItems.size() && t.notNullItems[size_t(item)])
                nullables[size_t(i)] = false;
        }
        if (numberedColumn >= 0 && identityColumn >= 0)
            throw SqlError(8108, 16, "Cannot add identity column, using the SELECT INTO statement, to table '" + name +
                                         "', which already has column '" +
                                         sqlite3_column_name(query.get(), identityColumn) +
                                         "' that inherits the identity property.");
        if (numberedColumn >= 0) {
            const TypeSpec& numbered = types[size_t(numberedColumn)];
            const bool whole = (numbered.name == "decimal" || numbered.name == "numeric") && numbered.scale <= 0;
            // Refused before the table is made, so that a refusal leaves nothing behind.
            if (!numbered.IsInteger() && !whole)
                throw SqlError(2749, 16, "Identity column '" + std::string(sqlite3_column_name(query.get(), numberedColumn)) +
                                             "' must be of data type int, bigint, smallint, tinyint, or decimal or "
                                             "numeric with a scale of 0, and constrained to be nonnullable.");
            identityColumn = numberedColumn;
        }
    }
    // The table is made empty first, for its columns' names and the types SQLite
    // gives those whose type the query does not tell.
    run(prepare("CREATE TABLE " + t.intoTable + " AS SELECT * FROM (" + t.sql + ") LIMIT 0").get());

    std::vector<CatalogColumn> columns;
    TableDefinition definition;
    std::string body, positions, values;
    SqliteStatement info(s_.db, "SELECT name, type, \"notnull\" FROM pragma_table_info(?, ?)");
    info.Bind(1, name).Bind(2, schema);
    for (size_t i = 0; info.Step(); ++i) {
        CatalogColumn c;
        c.name = info.Text(0);
        c.nullable = info.Int(2) == 0 && (i >= nullables.size() || nullables[i]);
        c.identity = static_cast<int>(i) == identityColumn;
        if (c.identity)
            c.nullable = false;
        const std::string position = "c" + std::to_string(i + 1);
        c.type = i < types.size() ? types[i] : TypeSpec{};
        if (!c.type.IsKnown()) {
            const std::string type = executor_detail::LowerText(info.Text(1));
            c.type.name = type == "int" || type == "integer" ? "int" : type == "real" ? "float"
                        : type == "num" ? "decimal" : "varchar";
            if (c.type.name == "varchar")
                c.type.length = 8000;
        }
        ColumnDefinition d;
        d.column = c;
        // Each value is stored as its column keeps it: decimals rounded to their
        // scale, reals as 4-byte floats, numbers as numbers.
        std::string value = position;
        // The IDENTITY function numbers the rows in the query's order.
        if (static_cast<int>(i) == numberedColumn)
            value = "(" + std::to_string(t.identitySeed) + " + (row_number() OVER () - 1) * " +
                    std::to_string(t.identityIncrement) + ")";
        if (c.type.IsExactNumeric())
            value = "tw_decstore(" + value + ", " + Translator::Literal(c.type.Spelling()) + ")";
        else if (c.type.name == "real")
            value = "tw_real(" + value + ")";
        else if (c.type.IsInteger() || c.type.IsApproximate())
            value = "tw_convert(" + value + ", " + Translator::Literal(c.type.Spelling()) + ", NULL)";
        body += (i ? ", " : "") + definition.SqliteColumn(d);
        positions += (i ? ", " : "") + position;
        values += (i ? ", " : "") + value;
        columns.push_back(c);
    }
    info.Reset();
    SqliteStatement::Exec(s_.db, "DROP TABLE " + t.intoTable);
    SqliteStatement::Exec(s_.db, "CREATE TABLE " + t.intoTable + " (" + body + ")");
    run(prepare("INSERT INTO " + t.intoTable + " WITH tw_rows(" + positions + ") AS (" + t.sql + ") SELECT " + values +
                " FROM tw_rows").get());
    const int64_t rows = SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + t.intoTable);
    CountRows(rows);
    // The next row numbers on from the last the IDENTITY function gave, downwards too.
    if (numberedColumn >= 0 && rows > 0) {
        SqliteStatement last(s_.db, "UPDATE " + Translator::Quote(schema) + ".sqlite_sequence SET seq = ? WHERE name = ?");
        last.Bind(1, t.identitySeed + (rows - 1) * t.identityIncrement).Bind(2, name);
        last.Step();
    }
    // The copy numbers on from its rows by the seed and step of the column it copies.
    int64_t seed = 1, increment = 1;
    bool rule = identityColumn >= 0;
    if (identityColumn >= 0 && identityColumn == numberedColumn) {
        seed = t.identitySeed;
        increment = t.identityIncrement;
    } else if (rule && identitySchema == "temp") {
        const auto found = s_.options.temporaryIdentities.find(executor_detail::LowerText(identitySource));
        if (found != s_.options.temporaryIdentities.end())
            seed = found->second.seed, increment = found->second.increment;
    } else if (rule) {
        rule = Catalog(s_.db, identitySchema).IdentityRule(identityTable, &seed, &increment);
    }
    if (temporary) {
        const std::string lower = executor_detail::LowerText(name);
        s_.options.temporaryCreated[lower] = Catalog::Now();
        s_.options.temporaryIdentities.erase(lower);
        s_.temporaryIds.erase(lower);
        s_.temporaryChecks.erase(lower);
        if (rule && (seed != 1 || increment != 1))
            s_.options.temporaryIdentities[lower] = {columns[size_t(identityColumn)].name, seed, increment};
    } else {
        Catalog catalog(s_.db, schema);
        const int64_t id = catalog.AddObject(name, Catalog::kTable);
        catalog.AddColumns(id, columns);
        if (rule)
            catalog.SetIdentityRule(id, seed, increment, false);
    }
}

// A temporary table keeps no catalogue rows: its identity column is the
// table's AUTOINCREMENT key.
bool Executor::IsTemporaryIdentity(const std::string& table, const std::string& column)
{
    SqliteStatement key(s_.db, "SELECT pk FROM pragma_table_info(?, 'temp') WHERE name = ?");
    key.Bind(1, table).Bind(2, column);
    if (!key.Step() || key.Int(0) != 1)
        return false;
    SqliteStatement made(s_.db, "SELECT sql FROM temp.sqlite_master WHERE type = 'table' AND name = ?");
    made.Bind(1, table);
    return made.Step() && made.Text(0).find("AUTOINCREMENT") != std::string::npos;
}

// A table in which other sessions hold rows is read through a filter that
// waits for each such row it meets (repeatable reads in a transaction also
// hold the whole table shared); READ UNCOMMITTED never waits.
std::string Executor::ReadSource(const std::string& reference)
{
    const LockResource table = lastReference_;
    lastReference_ = {};
    // A view's stored text never waits on what is held while it is created.
    if (!table.objectId || unqualifiedNames_ || compiling_ || s_.options.isolationLevel == "READ UNCOMMITTED" ||
        !s_.server->locks.OthersHoldRows(s_.spid, table.dbid, table.objectId))
        return reference;
    guardedRead_ = true;
    return "(SELECT * FROM " + reference + " WHERE tw_rowread(" + std::to_string(table.dbid) + ", " +
           std::to_string(table.objectId) + ", rowid))";
}

// A wait inside a read leaves it reading the data as it was when it began:
// so the read is first counted through until it meets no held row, and the
// rows themselves come from a fresh read that no longer waits.
void Executor::AwaitHeldRows(const Translation& t)
{
    const std::string probe = "SELECT count(*) FROM (" + t.sql + ")";
    do {
        s_.rowWaited = false;
        const auto guard = PrepareBound(probe, t.variables);
        sqlite3_stmt* stmt = guard.get();
        int rc;
        while ((rc = engine_memory::Step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db), &spellings_);
    } while (s_.rowWaited);
    s_.rowWaitsOff = true;
}

void Executor::LockDatabaseForWrite(const std::string& database)
{
    DatabaseInfo info;
    if (!s_.server->FindDatabase(database, &info) || info.dbid == 2)
        return;
    s_.server->locks.Acquire(s_.spid, LockResource{info.dbid, 0}, LockMode::Exclusive, true, s_.options.lockTimeout,
                             s_.cancelled);
}

void Executor::EndStatementLocks()
{
    s_.NoteTempdbTransaction();
    if (s_.tranCount == 0)
        s_.server->locks.ReleaseAll(s_.spid);
    else
        s_.server->locks.ReleaseStatementLocks(s_.spid);
}

// SET XACT_ABORT ON: a run-time error rolls the whole transaction back and ends the batch.
void Executor::AbortTransaction()
{
    if (s_.tranCount > 0) {
        sqlite3_exec(s_.db, "ROLLBACK", nullptr, nullptr, nullptr);
        s_.tranCount = 0;
        savepoints_.clear();
        CloseCursorsAtTransactionEnd();
    }
    throw BatchAbort{true};
}

namespace executor_detail {

// The errors after which SQL Server adds "The statement has been terminated.":
// a key, a NULL, a constraint or a length the new rows break.
bool EndsItsStatement(int number)
{
    return number == 2627 || number == 2601 || number == 1505 || number == 515 || number == 547 || number == 8152;
}

// A value that cannot be converted to the type it meets ends the whole batch,
// its callers included, not just the statement; an open transaction stays
// open, but one such error caught by a CATCH block leaves it uncommittable.
// So does a transaction ended in a trigger (3609): the batch ends with it.
bool EndsTheBatch(int number) { return SqlError::IsConversionFailure(number) || number == 3609; }

} // namespace executor_detail

Executor::Flow Executor::RunList(const std::vector<ParsedStatement>& list)
{
    // Consecutive queries (a script of INSERTs) remember which tables their
    // names resolve to; any other statement may change the catalogue, and
    // forgets them.
    std::optional<Catalog::LookupMemo> queries;
    for (const ParsedStatement& st : list) {
        if (st.kind != StatementKind::Query)
            queries.reset();
        else if (!queries)
            queries.emplace();
        if (s_.cancelled) {
            Report(SqlError(0, 0, "Query was cancelled by user.", SqlError::Scope::Batch), st.line);
            throw BatchAbort{};
        }
        Flow flow = Flow::Normal;
        try {
            s_.nullEliminated = false;
            flow = Run(st);
            if (st.kind != StatementKind::If && st.kind != StatementKind::While && st.kind != StatementKind::Block &&
                st.kind != StatementKind::Raiserror)
                s_.lastError = 0;
            RecordRowLocks();
            EndStatementLocks();
        } catch (const SqlError& e) {
            // A failed statement's changes are undone with it.
            s_.changedTables.clear();
            if (GoesToCatch(e)) {
                EndStatementLocks();
                const bool raised = st.kind == StatementKind::Raiserror;
                DoomTransactionFor(e, raised);
                throw TryTransfer{e, e.line > 0 ? e.line : st.line, procedure_, raised};
            }
            if (e.number == 1205 && s_.tranCount > 0) {
                // The deadlock victim's transaction is rolled back, as SQL Server does.
                sqlite3_exec(s_.db, "ROLLBACK", nullptr, nullptr, nullptr);
                s_.tranCount = 0;
                savepoints_.clear();
            }
            EndStatementLocks();
            Report(e, st.line);
            if (s_.cancelled)
                throw BatchAbort{};
            if (s_.options.xactAbort && e.severity >= 11)
                AbortTransaction();
            const bool arithmetic = e.number == 8134 || e.number == 8115 || e.number == 220;
            // THROW ends the batch, its callers' too, whatever it raised.
            const bool endsBatch = executor_detail::EndsTheBatch(e.number) ||
                                   (s_.options.arithAbort && arithmetic) || st.kind == StatementKind::Throw;
            if (inTrigger_) {
                // An error in a trigger undoes the transaction, the statement that
                // fired it included, and ends the batch, as on SQL Server.
                if (s_.tranCount > 0) {
                    sqlite3_exec(s_.db, "ROLLBACK", nullptr, nullptr, nullptr);
                    s_.tranCount = 0;
                    savepoints_.clear();
                    CloseCursorsAtTransactionEnd();
                }
                triggerFailed_ = true;
                throw BatchAbort{endsBatch};
            }
            if (e.scope != SqlError::Scope::Statement || endsBatch)
                throw BatchAbort{endsBatch};
            // A change refused for what it would have stored is undone whole, and said so.
            if (executor_detail::EndsItsStatement(e.number))
                Report(SqlError(3621, 0, "The statement has been terminated."), st.line);
            continue;
        }
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Executor::Flow Executor::Run(const ParsedStatement& st)
{
    const bool isSetOption = st.kind == StatementKind::SetOption;
    // Under PARSEONLY or NOEXEC nothing runs, SETs included: only the
    // switches that are in force act, so that the text can turn them off again.
    if ((s_.options.parseOnly || s_.options.noExec) && !IsSwitchInForce(st))
        return Flow::Normal;
    if (s_.options.showplanText && !isSetOption) {
        // The plan is of the batch compiled whole: its variables are known, none given a value.
        if (st.kind == StatementKind::Declare)
            RunDeclare(st, false);
        ShowPlan(st);
        return Flow::Normal;
    }
    const int64_t startUs = executor_detail::WallMicros();
    const int64_t startCpu = executor_detail::CpuMicros();
    executor_detail::StatementClock clock(s_);
    switch (st.kind) {
    case StatementKind::InsertExec:
    case StatementKind::Permission: RefuseWriteInDoomedTransaction(); break;
    default: break;
    }
    switch (st.kind) {
    case StatementKind::CreateModule:
    case StatementKind::CreateTable:
    case StatementKind::AlterTable:
    case StatementKind::CreateIndex:
    case StatementKind::Drop:
    case StatementKind::Truncate:
        RefuseWriteInDoomedTransaction();
        if (!executor_detail::ChangesOnlyTemporaryTables(st))
            LockDatabaseForWrite(s_.database);
        break;
    default:
        break;
    }
    switch (st.kind) {
    case StatementKind::Query: RunQuery(st); break;
    case StatementKind::Declare: RunDeclare(st); break;
    case StatementKind::SetVariable: RunSetVariable(st); break;
    case StatementKind::SetOption:
        RunSetOption(st);
        s_.lastRowCount = 0;
        return Flow::Normal;
    case StatementKind::If:
        if (Condition(st.exprBegin))
            return RunList(st.body);
        if (!st.elseBody.empty())
            return RunList(st.elseBody);
        return Flow::Normal;
    case StatementKind::While:
        // Each test of the condition is a statement of its own: a loop waiting for a time ends.
        for (; Condition(st.exprBegin); clock.Restart()) {
            if (s_.cancelled)
                throw SqlError(0, 0, "Query was cancelled by user.", SqlError::Scope::Batch);
            const Flow flow = RunList(st.body);
            if (flow == Flow::Break)
                break;
            if (flow == Flow::Return)
                return flow;
        }
        return Flow::Normal;
    case StatementKind::Block: return RunList(st.body);
    case StatementKind::TryCatch: return RunTryCatch(st);
    case StatementKind::Break: return Flow::Break;
    case StatementKind::Continue: return Flow::Continue;
    case StatementKind::Return: {
        if (st.exprBegin) {
            const Value v = Evaluate(st.exprBegin, TypeSpec{"int"});
            returnValue_ = v.IsNull() ? 0 : static_cast<int>(v.integer);
        }
        return Flow::Return;
    }
    case StatementKind::Print: RunPrint(st); break;
    case StatementKind::Raiserror: RunRaiserror(st); break;
    case StatementKind::Throw: RunThrow(st);
    case StatementKind::Use: RunUse(st); break;
    case StatementKind::BeginTran:
    case StatementKind::CommitTran:
    case StatementKind::RollbackTran:
    case StatementKind::SaveTran: RunTransaction(st); break;
    case StatementKind::Exec: RunExec(st); break;
    case StatementKind::ExecString: RunExecString(st); break;
    case StatementKind::InsertExec: RunInsertExec(st); break;
    case StatementKind::CreateModule: RunCreateModule(st); break;
    case StatementKind::CreateTable: RunCreateTable(st); break;
    case StatementKind::AlterTable: RunAlterTable(st); break;
    case StatementKind::CreateIndex: RunCreateIndex(st); break;
    case StatementKind::Drop: RunDrop(st); break;
    case StatementKind::CreateDatabase: RunCreateDatabase(st); break;
    case StatementKind::DropDatabase: RunDropDatabase(st); break;
    case StatementKind::AlterDatabase: RunAlterDatabase(st); break;
    case StatementKind::Permission: RunPermission(st); break;
    case StatementKind::Dbcc: RunDbcc(st); break;
    case StatementKind::Kill: RunKill(st); break;
    case StatementKind::Truncate: RunTruncate(st); break;
    case StatementKind::WaitFor: RunWaitFor(st); break;
    case StatementKind::Checkpoint: RunCheckpoint(); break;
    case StatementKind::DeclareCursor: RunDeclareCursor(st); break;
    case StatementKind::OpenCursor:
    case StatementKind::FetchCursor:
    case StatementKind::CloseCursor:
    case StatementKind::DeallocateCursor: RunCursorStatement(st); break;
    case StatementKind::UpdateStatistics: RunUpdateStatistics(st); break;
    case StatementKind::Reconfigure:
        // Installs what sp_configure set; only 'show advanced options' can have changed.
        s_.server->showAdvancedRunning = s_.server->showAdvancedConfigured.load();
        break;
    case StatementKind::Unsupported: {
        SqlError refusal = SqlError::NotSupported(
            st.message, st.messageNamesSeveral ? SqlError::Number::Plural : SqlError::Number::Singular);
        refusal.scope = SqlError::Scope::Batch;
        throw refusal;
    }
    }
    // @@ROWCOUNT after statements that touch no rows, as SQL Server sets it: an
    // assignment, a cursor declared or fetched count one; the others none.
    switch (st.kind) {
    case StatementKind::SetVariable:
    case StatementKind::DeclareCursor:
    case StatementKind::FetchCursor: s_.lastRowCount = 1; break;
    case StatementKind::Print:
    case StatementKind::Raiserror:
    case StatementKind::Use:
    case StatementKind::BeginTran:
    case StatementKind::CommitTran:
    case StatementKind::CloseCursor:
    case StatementKind::DeallocateCursor: s_.lastRowCount = 0; break;
    default: break;
    }
    StatementEnd(startUs, startCpu);
    return Flow::Normal;
}

void Executor::DoomTransactionFor(const SqlError& e, bool raisedByRaiserror)
{
    // RAISERROR's own errors leave the transaction as it was, XACT_ABORT or not.
    if (s_.tranCount > 0 && !raisedByRaiserror && (executor_detail::EndsTheBatch(e.number) || s_.options.xactAbort))
        s_.transactionDoomed = true;
}

void Executor::RefuseWriteInDoomedTransaction() const
{
    if (s_.TransactionDoomed())
        throw SqlError(3930, 16, "The current transaction cannot be committed and cannot support operations that "
                                 "write to the log file. Roll back the transaction.");
}

bool Executor::RunClientBatch(std::string_view text)
{
    RunBatch(text);
    if (s_.TransactionDoomed() && !s_.killed) {
        RollBackTransaction();
        Report(SqlError(3998, 16, "Uncommittable transaction is detected at the end of the batch. The transaction "
                                  "is rolled back."),
               1);
    }
    return !hadError_;
}

void Executor::RollBackTransaction()
{
    sqlite3_exec(s_.db, "ROLLBACK", nullptr, nullptr, nullptr);
    savepoints_.clear();
    s_.tranCount = 0;
    s_.transactionDoomed = false;
    CloseCursorsAtTransactionEnd();
}

bool Executor::GoesToCatch(const SqlError& e) const
{
    if (s_.tryDepth == 0 || s_.cancelled || e.severity < 11 || e.severity > 19)
        return false;
    // What stops a statement compiling (a name met unresolved as it runs
    // included) ends the TRY's own level: only a module's or dynamic batch's
    // below it is caught.
    const bool compiling = e.severity == 15 || e.number == 208 || IsCompileError(e.number);
    return !compiling || s_.nestLevel > s_.tryLevel;
}

Executor::Flow Executor::RunTryCatch(const ParsedStatement& st)
{
    std::optional<TryTransfer> transfer;
    ++s_.tryDepth;
    const int outerLevel = std::exchange(s_.tryLevel, s_.nestLevel);
    try {
        const Flow flow = RunList(st.body);
        --s_.tryDepth;
        s_.tryLevel = outerLevel;
        return flow;
    } catch (TryTransfer& t) {
        --s_.tryDepth;
        s_.tryLevel = outerLevel;
        transfer = std::move(t);
    } catch (...) {
        --s_.tryDepth;
        s_.tryLevel = outerLevel;
        throw;
    }
    SessionState::CaughtError caught;
    caught.number = transfer->error.number;
    caught.severity = transfer->error.severity;
    caught.state = transfer->error.state;
    caught.line = transfer->line;
    caught.message = transfer->error.what();
    caught.procedure = transfer->procedure;
    s_.lastError = caught.number;
    s_.caught.push_back(caught);
    struct CaughtEnd {
        SessionState& s;
        ~CaughtEnd() { s.caught.pop_back(); }
    } end{s_};
    return RunList(st.elseBody);
}

void Executor::StatementEnd(int64_t startUs, int64_t startCpu)
{
    if (s_.options.statisticsIo) {
        for (const std::string& table : touchedTables_) {
            if (SystemViews::IsLive(executor_detail::LowerText(table)))
                continue;
            Inform("Table '" + table + "'. Scan count 1, logical reads 1, physical reads 0, read-ahead reads 0.");
        }
    }
    touchedTables_.clear();
    if (s_.options.statisticsTime) {
        char text[160];
        std::snprintf(text, sizeof text, "\nSQL Server Execution Times:\n   CPU time = %lld ms,  elapsed time = %lld ms.",
                      static_cast<long long>((executor_detail::CpuMicros() - startCpu) / 1000),
                      static_cast<long long>((executor_detail::WallMicros() - startUs) / 1000));
        Inform(text);
    }
}

void Executor::Inform(const std::string& text, int number, int severity)
{
    Message m;
    m.number = number;
    m.severity = severity;
    m.state = 1;
    m.line = 1;
    m.procedure = procedure_;
    m.server = Server::kServerName;
    m.text = text;
    sink_.MessageReceived(m);
}

void Executor::CountRows(int64_t count, RowCountOf of)
{
    if (s_.nullEliminated && s_.options.ansiWarnings)
        Inform("Warning: Null value is eliminated by an aggregate or other SET operation.", 8153, 10);
    s_.nullEliminated = false;
    s_.lastRowCount = count;
    if (!s_.options.noCount)
        sink_.RowsAffected(count, of);
}

// --- values and variables -------------------------------------------------------------

void Executor::Bind(sqlite3_stmt* stmt, const std::vector<std::string>& variables, bool lent)
{
    const sqlite3_destructor_type text = lent ? SQLITE_STATIC : SQLITE_TRANSIENT;
    for (const std::string& name : variables) {
        const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
        if (index == 0)
            continue;
        Variable* v = s_.FindVariable(name);
        if (!v)
            throw SqlError(137, 15, "Must declare the scalar variable \"" + name + "\".", SqlError::Scope::Batch, 2);
        switch (v->value.kind) {
        case ValueKind::Null: sqlite3_bind_null(stmt, index); break;
        case ValueKind::Int: sqlite3_bind_int64(stmt, index, v->value.integer); break;
        case ValueKind::Float: sqlite3_bind_double(stmt, index, v->value.real); break;
        case ValueKind::Decimal:
            if (NeedsDecimalText(v->value.text))
                sqlite3_bind_text(stmt, index, v->value.text.data(), static_cast<int>(v->value.text.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(stmt, index, std::strtod(v->value.text.c_str(), nullptr));
            break;
        case ValueKind::Binary:
            sqlite3_bind_blob(stmt, index, v->value.text.data(), static_cast<int>(v->value.text.size()), text);
            break;
        default:
            sqlite3_bind_text(stmt, index, v->value.text.data(), static_cast<int>(v->value.text.size()), text);
        }
    }
}

Value Executor::Evaluate(size_t exprBegin, const TypeSpec& target)
{
    Translator translator(tokens_, text_, this);
    Translation t = translator.Expression(exprBegin);
    std::string sql = t.sql;
    if (target.IsKnown()) {
        const TypeSpec& source = t.columnTypes.empty() ? TypeSpec{} : t.columnTypes[0];
        // A character source is named, for the refusal of a conversion that fails.
        sql = "tw_convert(" + sql + ", " + Translator::Literal(target.Spelling()) + ", NULL" +
              (source.IsDateTime()    ? ", 'datetime'"
               : source.IsCharacter() ? ", " + Translator::Literal(source.name)
                                      : "") +
              ")";
    }
    sqlite3_stmt* stmt = nullptr;
    const std::string query = "SELECT " + sql;
    if (engine_memory::Prepare(s_.db, query, &stmt) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(s_.db);
        sqlite3_finalize(stmt);
        throw ErrorMapper::FromSqlite(s_.db, message, &spellings_);
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
    Bind(stmt, t.variables);
    const int rc = engine_memory::Step(stmt);
    if (rc != SQLITE_ROW)
        throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db), &spellings_);
    return executor_detail::RawValue(stmt, 0);
}

bool Executor::Condition(size_t exprBegin)
{
    const Value v = Evaluate(exprBegin);
    switch (v.kind) {
    case ValueKind::Null: return false;
    case ValueKind::Int: return v.integer != 0;
    case ValueKind::Float: return v.real != 0;
    default: return !v.text.empty();
    }
}

void Executor::Assign(const std::string& name, Value value)
{
    Variable* v = s_.FindVariable(name);
    if (!v)
        throw SqlError(137, 15, "Must declare the scalar variable \"" + name + "\".", SqlError::Scope::Batch, 2);
    if (value.IsNull() || (v->type.IsInteger() && value.kind == ValueKind::Int) ||
        (v->type.IsCharacter() && value.kind == ValueKind::String && v->type.length < 0) || !v->type.IsKnown()) {
        v->value = std::move(value);
        return;
    }
    SqliteStatement convert(s_.db, "SELECT tw_convert(?, ?, NULL)");
    convert.BindValue(1, value).Bind(2, v->type.Spelling());
    convert.Step();
    v->value = executor_detail::RawValue(convert.Handle(), 0);
}

void Executor::RunDeclare(const ParsedStatement& st, bool initialise)
{
    for (const Declaration& d : st.declarations) {
        TypeSpec type = d.type;
        ResolveUserType(type);
        if (!type.IsSupported())
            throw SqlError(2715, 16,
                           "Column, parameter, or variable #1: Cannot find data type " + tokens_[d.typeToken].text + ".",
                           SqlError::Scope::Batch, 6);
        auto& frame = s_.frames.back();
        if (frame.count(d.name))
            throw SqlError(134, 15, "The variable name '" + d.name + "' has already been declared. Variable names "
                                    "must be unique within a query batch or stored procedure.", SqlError::Scope::Batch);
        frame[d.name] = Variable{type, Value::Null()};
        if (d.initBegin && initialise)
            frame[d.name].value = Evaluate(d.initBegin, type);
    }
}

void Executor::RunSetVariable(const ParsedStatement& st)
{
    const TypeSpec type = VariableType(st.target);
    const Value v = Evaluate(st.exprBegin, type);
    s_.FindVariable(st.target)->value = v;
}

void Executor::RunPrint(const ParsedStatement& st)
{
    Value v = Evaluate(st.exprBegin, TypeSpec{"varchar", 8000});
    Message m;
    m.number = 0;
    m.severity = 0;
    m.state = 1;
    m.line = st.line;
    m.procedure = procedure_;
    m.server = Server::kServerName;
    m.text = v.IsNull() ? "" : v.text;
    sink_.MessageReceived(m);
}

void Executor::RunThrow(const ParsedStatement& st)
{
    if (st.arguments.empty()) {
        // The parser takes a bare THROW only inside a CATCH block, which has its error.
        if (s_.caught.empty())
            throw SqlError(10704, 15, "To rethrow an error, a THROW statement must be used inside a CATCH block. "
                                      "Insert the THROW statement inside a CATCH block, or add error parameters to "
                                      "the THROW statement.", SqlError::Scope::Batch);
        const SessionState::CaughtError& caught = s_.caught.back();
        SqlError again(caught.number, caught.severity, caught.message, SqlError::Scope::Batch, caught.state);
        again.line = caught.line;
        again.procedure = caught.procedure;
        throw again;
    }
    const Value number = Evaluate(st.arguments[0].token, TypeSpec{"int"});
    const Value message = Evaluate(st.arguments[1].token, TypeSpec{"nvarchar", 2048});
    const Value state = Evaluate(st.arguments[2].token, TypeSpec{"tinyint"});
    if (number.IsNull() || number.integer < 50000)
        throw SqlError(35100, 16, "Error number " + (number.IsNull() ? std::string() : number.ToText()) +
                                      " in the THROW statement is outside the valid range. Specify an error number "
                                      "in the valid range of 50000 to 2147483647.",
                       SqlError::Scope::Batch, 10);
    // Its text is taken as written: no substitution as RAISERROR makes.
    throw SqlError(static_cast<int>(number.integer), 16, message.IsNull() ? std::string() : message.text,
                   SqlError::Scope::Batch, state.IsNull() ? 1 : static_cast<int>(state.integer));
}

void Executor::RunRaiserror(const ParsedStatement& st)
{
    Translator translator(tokens_, text_, this);
    std::vector<Value> args;
    size_t pos = st.exprBegin;
    const bool legacy = !st.words.empty() && st.words[0] == "legacy";
    if (legacy) {
        args.push_back(Evaluate(pos));
        args.push_back(Evaluate(pos + 1));
    } else {
        for (;;) {
            Translation t = translator.Expression(pos);
            args.push_back(Evaluate(pos));
            pos = t.end;
            if (!tokens_[pos].IsOp(","))
                break;
            ++pos;
        }
    }
    std::string text;
    int number = 50000;
    int severity = 16;
    int state = 1;
    if (legacy) {
        number = static_cast<int>(args[0].integer);
        text = args[1].text;
    } else {
        if (args.size() < 3)
            throw SqlError::Syntax(")");
        severity = static_cast<int>(args[1].integer);
        state = static_cast<int>(args[2].integer);
        if (args[0].kind == ValueKind::Int) {
            number = static_cast<int>(args[0].integer);
            text = "Error " + std::to_string(number) + ", severity " + std::to_string(severity) + ", state " +
                   std::to_string(state) + " was raised, but no message with that error number was found in "
                   "sysmessages.";
            number = 18054;
        } else {
            // printf-style substitution of %s, %d and %i from the remaining arguments.
            const std::string& format = args[0].text;
            size_t next = 3;
            for (size_t i = 0; i < format.size(); ++i) {
                if (format[i] != '%' || i + 1 >= format.size()) {
                    text += format[i];
                    continue;
                }
                size_t j = i + 1;
                while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '-' ||
                                             format[j] == '.' || format[j] == 'l' || format[j] == 'h'))
                    ++j;
                if (j >= format.size())
                    break;
                const char conv = format[j];
                if (conv == '%') {
                    text += '%';
                } else if (next < args.size()) {
                    const Value& a = args[next++];
                    text += a.IsNull() ? "(null)" : a.ToText();
                } else {
                    text += "(null)";
                }
                i = j;
            }
        }
    }
    if (severity > 18 && std::find(st.words.begin(), st.words.end(), "LOG") == st.words.end())
        throw SqlError(2754, 16, "Error severity levels greater than 18 can only be specified by members of the "
                                 "sysadmin role, using the WITH LOG option.");
    if (severity > 25)
        severity = 25;
    // Inside TRY an error goes to CATCH instead of the client.
    if (s_.tryDepth > 0 && severity >= 11 && severity <= 19)
        throw SqlError(number, severity, text, SqlError::Scope::Statement, state);
    Message m;
    m.number = number;
    m.severity = severity;
    m.state = state;
    m.line = st.line;
    m.procedure = procedure_;
    m.server = Server::kServerName;
    m.text = text;
    sink_.MessageReceived(m);
    if (m.IsError()) {
        hadError_ = true;
        s_.lastError = number;
    } else {
        s_.lastError = 0;
    }
}

void Executor::RunUse(const ParsedStatement& st)
{
    const std::string db = ResolveDatabase(st.target);
    s_.SetDatabase(db);
    Inform("Changed database context to '" + db + "'.", 5701, 10);
}

// --- transactions -----------------------------------------------------------------------

void Executor::BeginImplicitTransaction(bool touchesData)
{
    if (!touchesData || !s_.options.implicitTransactions || s_.tranCount > 0)
        return;
    SqliteStatement::Exec(s_.db, "BEGIN");
    s_.tranCount = 1;
    s_.transactionDoomed = false;
    s_.transactionName.clear();
}

void Executor::RunTransaction(const ParsedStatement& st)
{
    switch (st.kind) {
    case StatementKind::BeginTran:
        if (s_.tranCount == 0) {
            SqliteStatement::Exec(s_.db, "BEGIN");
            s_.transactionDoomed = false;
            s_.transactionName = executor_detail::LowerText(st.target);
        }
        ++s_.tranCount;
        return;
    case StatementKind::CommitTran:
        if (s_.tranCount == 0)
            throw SqlError(3902, 16, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
        if (s_.TransactionDoomed())
            throw SqlError(3930, 16, "The current transaction cannot be committed and cannot support operations "
                                     "that write to the log file. Roll back the transaction.");
        if (s_.tranCount == 1) {
            SqliteStatement::Exec(s_.db, "COMMIT");
            savepoints_.clear();
            CloseCursorsAtTransactionEnd();
        }
        --s_.tranCount;
        return;
    case StatementKind::SaveTran:
        if (s_.tranCount == 0)
            throw SqlError(628, 16, "Cannot issue SAVE TRANSACTION when there is no active transaction.");
        SqliteStatement::Exec(s_.db, "SAVEPOINT " + Translator::Quote(st.target));
        savepoints_.push_back(executor_detail::LowerText(st.target));
        return;
    default:
        break;
    }
    if (s_.tranCount == 0)
        throw SqlError(3903, 16, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    const std::string name = executor_detail::LowerText(st.target);
    if (!name.empty() && std::find(savepoints_.begin(), savepoints_.end(), name) != savepoints_.end()) {
        if (s_.TransactionDoomed())
            throw SqlError(3931, 16, "The current transaction cannot be committed and cannot be rolled back to a "
                                     "savepoint. Roll back the entire transaction.");
        SqliteStatement::Exec(s_.db, "ROLLBACK TO " + Translator::Quote(st.target));
        return;
    }
    // Only the outermost transaction's name rolls it back: any other name (a
    // THROW after a ROLLBACK with no semicolon between is one) is refused.
    // A name held in a variable is taken as it is.
    if (!name.empty() && name[0] != '@' && name != s_.transactionName)
        throw SqlError(6401, 16, "Cannot roll back " + st.target + ". No transaction or savepoint of that name was "
                                 "found.");
    RollBackTransaction();
}

// SET CURSOR_CLOSE_ON_COMMIT ON: a transaction's end closes the open cursors.
void Executor::CloseCursorsAtTransactionEnd()
{
    if (!s_.options.cursorCloseOnCommit)
        return;
    for (auto* scope : {&localCursors_, &s_.cursors})
        for (auto& [name, cursor] : *scope) {
            cursor.open = false;
            cursor.rows.clear();
        }
}

// --- queries ------------------------------------------------------------------------------

// SELECT @a = ... where an assignment reads what the list assigns: each row of the query,
// in its order, has its assignments worked out in turn, left to right, from the variables
// as the rows and assignments before left them.
int64_t Executor::AssignRowByRow(const Translation& t, sqlite3_stmt* rows)
{
    struct Step {
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt{nullptr, sqlite3_finalize};
        std::vector<std::pair<int, int>> columns; // parameter index, the query's column
    };
    std::vector<Step> steps(t.rowExpressions.size());
    const int first = static_cast<int>(t.assignments.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        sqlite3_stmt* stmt = nullptr;
        if (engine_memory::Prepare(s_.db, "SELECT " + t.rowExpressions[i], &stmt) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(s_.db);
            sqlite3_finalize(stmt);
            throw ErrorMapper::FromSqlite(s_.db, message, &spellings_);
        }
        steps[i].stmt.reset(stmt);
        for (size_t k = 0; k < t.rowColumns; ++k) {
            const int index = sqlite3_bind_parameter_index(stmt, (":tw_row" + std::to_string(k)).c_str());
            if (index != 0)
                steps[i].columns.emplace_back(index, first + static_cast<int>(k));
        }
    }
    int64_t count = 0;
    int rc;
    while ((rc = engine_memory::Step(rows)) == SQLITE_ROW) {
        ++count;
        for (size_t i = 0; i < steps.size(); ++i) {
            sqlite3_stmt* stmt = steps[i].stmt.get();
            sqlite3_reset(stmt);
            Bind(stmt, t.variables, true);
            for (const auto& column : steps[i].columns)
                sqlite3_bind_value(stmt, column.first, sqlite3_column_value(rows, column.second));
            if (engine_memory::Step(stmt) != SQLITE_ROW)
                throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db), &spellings_);
            Assign(t.assignments[i], executor_detail::RawValue(stmt, 0));
        }
    }
    if (rc != SQLITE_DONE)
        throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db), &spellings_);
    return count;
}

void Executor::RunQuery(const ParsedStatement& st)
{
    // A run of queries shares the lookups of one memo (see RunList).
    std::optional<Catalog::LookupMemo> memo;
    if (!Catalog::LookupMemo::Active())
        memo.emplace();
    Translator translator(tokens_, text_, this);
    spellings_.clear();
    touchedTables_.clear();
    lockTargets_.clear();
    guardedRead_ = false;
    struct StatementDatabases {
        AttachedDatabases& attached;
        const uint64_t previous = attached.BeginStatement();
        ~StatementDatabases() { attached.EndStatement(previous); }
    } statementDatabases{s_.attached};
    AttachNamedInLiterals(st);
    Translation t = translator.Statement(st.begin);
    if (!t.intoTable.empty() || (t.assignments.empty() && !t.returnsRows))
        RefuseWriteInDoomedTransaction();
    LockTables(t);
    BeginImplicitTransaction(!t.returnsRows || t.sql.find(" FROM ") != std::string::npos);

    struct RowWaitsRestore {
        SessionState& s;
        ~RowWaitsRestore() { s.rowWaitsOff = false; }
    } restoreRowWaits{s_};
    if (guardedRead_ && (t.returnsRows || !t.assignments.empty() || !t.intoTable.empty()))
        AwaitHeldRows(t);

    if (!t.intoTable.empty()) {
        RunSelectInto(t);
        return;
    }
    if (t.assignments.empty() && !t.returnsRows) {
        CountRows(RunChange(t));
        return;
    }

    sqlite3_stmt* stmt = nullptr;
    if (engine_memory::Prepare(s_.db, t.sql, &stmt) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(s_.db);
        sqlite3_finalize(stmt);
        throw ErrorMapper::FromSqlite(s_.db, message, &spellings_);
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
    Bind(stmt, t.variables);

    if (!t.rowExpressions.empty()) {
        CountRows(AssignRowByRow(t, stmt));
        return;
    }
    if (!t.assignments.empty()) {
        int64_t rows = 0;
        int rc;
        while ((rc = engine_memory::Step(stmt)) == SQLITE_ROW) {
            ++rows;
            for (size_t i = 0; i < t.assignments.size(); ++i)
                Assign(t.assignments[i], executor_detail::RawValue(stmt, static_cast<int>(i)));
        }
        if (rc != SQLITE_DONE)
            throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db), &spellings_);
        CountRows(rows);
        return;
    }
    if (t.returnsRows) {
        const std::string sql = t.sql;
        (void)sql;
        // Streaming shares its code with the system procedures.
        sqlite3_stmt* raw = guard.release();
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(raw, sqlite3_finalize);
        int rc = engine_memory::Step(raw);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db), &spellings_);
        const int count = sqlite3_column_count(raw);
        std::vector<ColumnInfo> columns(count);
        std::vector<TypeSpec> types(count);
        for (int i = 0; i < count; ++i) {
            ColumnInfo& c = columns[i];
            c.name = sqlite3_column_name(raw, i);
            bool nullable = true;
            TypeSpec type = ResultColumnType(raw, i, t, &nullable);
            if (!type.IsKnown())
                type = rc == SQLITE_ROW ? executor_detail::TypeOfValue(raw, i) : TypeSpec{"int"};
            if (!type.IsSupported()) {
                type.name = "varchar";
                type.length = 8000;
            }
            executor_detail::GiveLength(type);
            types[i] = type;
            c.typeName = type.name == "sysname" ? "nvarchar" : type.name;
            c.size = type.StorageLength() < 0 ? 2147483647 : type.StorageLength();
            c.precision = static_cast<uint8_t>(std::min(type.Precision(), 255));
            c.scale = static_cast<uint8_t>(type.Scale());
            c.nullable = nullable;
        }
        sink_.BeginResultSet(columns);
        int64_t rows = 0;
        const int64_t limit = s_.options.rowCount;
        Row row(count);
        std::vector<executor_detail::CellReader> readers;
        readers.reserve(types.size());
        for (const TypeSpec& type : types)
            readers.push_back(executor_detail::CellReaderFor(type));
        // A sink that takes views gets each row's cells where SQLite holds
        // them; `row` then serves only the cells that need converting.
        const bool views = sink_.TakesCellViews();
        std::vector<CellView> cells(views ? count : 0);
        sqlite3_mutex* const rowLock = sqlite3_db_mutex(s_.db);
        while (rc == SQLITE_ROW) {
            if (limit > 0 && rows >= limit)
                break;
            {
                executor_detail::RowReadLock hold(rowLock);
                if (views) {
                    for (int i = 0; i < count; ++i)
                        executor_detail::ViewCell(raw, i, readers[i], row[i], cells[i]);
                } else {
                    for (int i = 0; i < count; ++i)
                        executor_detail::ReadCell(raw, i, readers[i], row[i]);
                }
            }
            ++rows;
            if (!(views ? sink_.RowViewed(cells.data(), cells.size()) : sink_.RowFetched(row)))
                break;
            rc = engine_memory::Step(raw);
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            sink_.RowsFailed();
        sink_.EndResultSet();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db), &spellings_);
        CountRows(rows, RowCountOf::ResultSet);
    }
}

// An identity numbered other than 1, 2, 3 ...: SQLite hands out the next row
// ids, which are then moved to the seed and increment the table declared.
struct Executor::IdentityNumbering {
    std::string table;   // quoted and qualified
    std::string storage; // the SQLite table's name
    std::string schema;
    std::string column;
    int64_t increment = 1;
    int64_t highest = 0; // the largest row id before the statement
    int64_t last = 0;    // the last identity value handed out
};

std::optional<Executor::IdentityNumbering> Executor::IdentityNumberingFor(const Translation& t)
{
    if (!t.isInsert || t.targetName.empty())
        return std::nullopt;
    if (t.targetName[0] == '#')
        return TemporaryIdentityNumbering(t);
    const std::string database = ResolveDatabase(t.targetDatabase);
    Catalog catalog(s_.db, database);
    const int64_t id = catalog.Resolve(t.targetOwner, t.targetName, "U ", CallerUid(catalog));
    if (!id || s_.options.identityInsert == executor_detail::LowerText(t.targetName))
        return std::nullopt;
    // Numbering other than 1, 2, 3 ... only.
    IdentityNumbering n;
    int64_t seed = 1;
    if (!catalog.IdentityRule(id, &seed, &n.increment) || (seed == 1 && n.increment == 1))
        return std::nullopt;
    for (const CatalogColumn& c : catalog.Columns(id))
        if (c.identity)
            n.column = c.name;
    n.schema = database;
    n.storage = catalog.StorageName(id);
    n.table = Translator::Quote(database) + "." + Translator::Quote(n.storage);
    SqliteStatement sequence(s_.db, "SELECT seq FROM " + Translator::Quote(database) + ".sqlite_sequence WHERE name = ?");
    sequence.Bind(1, n.storage);
    const bool used = sequence.Step();
    const int64_t seq = used ? sequence.Int(0) : 0;
    n.last = used ? seq : seed - n.increment;
    n.highest = std::max(seq, SqliteStatement::QueryInt(s_.db, "SELECT max(rowid) FROM " + n.table, 0));
    return n;
}

std::optional<Executor::IdentityNumbering> Executor::TemporaryIdentityNumbering(const Translation& t)
{
    const std::string lower = executor_detail::LowerText(t.targetName);
    const auto found = s_.options.temporaryIdentities.find(lower);
    if (found == s_.options.temporaryIdentities.end() || s_.options.identityInsert == lower)
        return std::nullopt;
    IdentityNumbering n;
    n.column = found->second.column;
    n.increment = found->second.increment;
    n.schema = "temp";
    n.storage = t.targetName;
    n.table = "temp." + Translator::Quote(n.storage);
    int64_t seq = 0;
    bool used = false;
    try {
        SqliteStatement sequence(s_.db, "SELECT seq FROM temp.sqlite_sequence WHERE name = ?");
        sequence.Bind(1, n.storage);
        used = sequence.Step();
        seq = used ? sequence.Int(0) : 0;
    } catch (const SqlError&) {
        // No temporary table has taken a row yet.
    }
    n.last = used ? seq : found->second.seed - n.increment;
    n.highest = std::max(seq, SqliteStatement::QueryInt(s_.db, "SELECT max(rowid) FROM " + n.table, 0));
    return n;
}

void Executor::RenumberIdentity(const IdentityNumbering& n, int64_t inserted, bool captured)
{
    // Through a far-off range first, so that no moved row meets one still waiting.
    const std::string offset = "4611686018427387904";
    const std::string highest = std::to_string(n.highest);
    const std::string last = std::to_string(n.last);
    const std::string increment = std::to_string(n.increment);
    SqliteStatement::Exec(s_.db, "UPDATE " + n.table + " SET rowid = rowid + " + offset + " WHERE rowid > " + highest);
    SqliteStatement::Exec(s_.db, "UPDATE " + n.table + " SET rowid = " + last + " + (rowid - " + offset + " - " +
                                     highest + ") * " + increment + " WHERE rowid > " + offset + " + " + highest);
    if (captured) {
        const std::string column = Translator::Quote(n.column);
        SqliteStatement::Exec(s_.db, "UPDATE temp." + TriggerRowsTable("inserted", s_.nestLevel + 1) + " SET " + column + " = " + last + " + (" + column + " - " +
                                         highest + ") * " + increment + " WHERE " + column + " > " + highest);
    }
    const int64_t newLast = n.last + inserted * n.increment;
    SqliteStatement seq(s_.db, "UPDATE " + Translator::Quote(n.schema) + ".sqlite_sequence SET seq = ? WHERE name = ?");
    seq.Bind(1, newLast).Bind(2, n.storage).Step();
    s_.lastIdentity = newLast;
}

bool Executor::InsertsIntoIdentity(const Translation& t)
{
    if (t.targetName.empty())
        return false;
    std::string schema = "temp";
    std::string storage = t.targetName;
    if (t.targetName[0] != '#') {
        schema = ResolveDatabase(t.targetDatabase);
        Catalog catalog(s_.db, schema);
        const int64_t id = catalog.Resolve(t.targetOwner, t.targetName, "U ", CallerUid(catalog));
        if (!id)
            return false;
        storage = catalog.StorageName(id);
    }
    // Identity columns are SQLite's AUTOINCREMENT keys, which keep a row in
    // sqlite_sequence (from their first insert on, so asked after an insert).
    const std::string key = "identity\x1f" + schema + "\x1f" + storage;
    if (const std::vector<int64_t>* known = Catalog::LookupMemo::Recall(key))
        return !known->empty() && known->front() != 0;
    try {
        SqliteStatement find(s_.db, "SELECT 1 FROM " + Translator::Quote(schema) + ".sqlite_sequence WHERE name = ?");
        find.Bind(1, storage);
        const bool found = find.Step();
        Catalog::LookupMemo::Remember(key, {found ? 1 : 0});
        return found;
    } catch (const SqlError&) {
        return false; // a schema without AUTOINCREMENT tables has no sqlite_sequence
    }
}

int64_t Executor::RunChange(const Translation& t)
{
    const std::optional<IdentityNumbering> numbering = IdentityNumberingFor(t);
    bool capturing = false;
    auto step = [&] {
        // A change run again (a loop's body) keeps its statement prepared;
        // one run once is not kept.
        const bool again = std::find(recentChanges_.begin(), recentChanges_.end(), t.sql) != recentChanges_.end();
        if (!again) {
            if (recentChanges_.size() >= kRecentChanges)
                recentChanges_.erase(recentChanges_.begin());
            recentChanges_.push_back(t.sql);
        }
        sqlite3_stmt* stmt = SqliteStatement::Prepare(s_.db, t.sql);
        if (!stmt)
            throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db), &spellings_);
        struct Release {
            sqlite3* db;
            const std::string& sql;
            sqlite3_stmt* stmt;
            bool keep;
            ~Release()
            {
                if (keep)
                    SqliteStatement::Keep(db, sql, stmt);
                else
                    sqlite3_finalize(stmt);
            }
        } release{s_.db, t.sql, stmt, again};
        Bind(stmt, t.variables);
        const int rc = engine_memory::Step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const std::string message = sqlite3_errmsg(s_.db);
            const std::string rule = "CHECK constraint failed: tw_rule_";
            if (message.rfind(rule, 0) == 0)
                throw SqlError(513, 16, "A column insert or update conflicts with a rule imposed by a previous CREATE "
                                        "RULE statement. The statement was terminated. The conflict occurred in "
                                        "database '" + ResolveDatabase(t.targetDatabase) + "', table '" +
                                        t.targetName + "', column '" + message.substr(rule.size()) + "'.",
                               SqlError::Scope::Statement, 2);
            const SqlError error = ErrorMapper::FromSqlite(s_.db, message, &spellings_);
            if (error.number == 547 && message.rfind("FOREIGN KEY", 0) == 0)
                throw ForeignKeyConflict(t, stmt, error);
            const std::string check = "CHECK constraint failed: ";
            if (error.number == 547 && message.rfind(check, 0) == 0)
                throw CheckConflict(t, message.substr(check.size()), error);
            if (error.number == 2627)
                throw DuplicateKey(t, stmt, message, error);
            if (error.number == 515)
                throw NotNullConflict(t, error);
            throw error;
        }
        const int64_t changed = sqlite3_changes64(s_.db);
        if (t.isInsert && changed > 0) {
            // Only a table with an identity column gives @@IDENTITY a value; others leave it NULL.
            s_.lastIdentity = InsertsIntoIdentity(t) ? sqlite3_last_insert_rowid(s_.db) : SessionState::kNoIdentity;
            if (numbering)
                RenumberIdentity(*numbering, changed, capturing);
        }
        return changed;
    };
    const std::string event = t.isInsert ? "INSERT" : t.sql.rfind("UPDATE", 0) == 0 ? "UPDATE" : "DELETE";
    std::vector<int64_t> triggers;
    // Tables the statement's cascades reach that have triggers for the event: storage name, triggers.
    std::vector<std::pair<std::string, std::vector<int64_t>>> cascaded;
    std::string database;
    std::string storage = t.targetName;
    bool insteadOf = false;
    if (!t.targetName.empty() && t.targetName[0] != '#') {
        database = ResolveDatabase(t.targetDatabase);
        Catalog catalog(s_.db, database);
        const int64_t table = catalog.Resolve(t.targetOwner, t.targetName, "U ", CallerUid(catalog));
        const int64_t view = table ? 0 : catalog.Resolve(t.targetOwner, t.targetName, "V ", CallerUid(catalog));
        if (view) {
            // A view's triggers are INSTEAD OF ones: its statement only hands them their rows.
            triggers = TableTriggers(s_.db, catalog, view, event);
            if (!triggers.empty()) {
                storage = catalog.StorageName(view);
                insteadOf = true;
            }
        }
        if (table) {
            storage = catalog.StorageName(table);
            triggers = TableTriggers(s_.db, catalog, table, event);
            for (const int64_t reached : CascadedTables(s_.db, catalog, table, event)) {
                std::vector<int64_t> theirs = TableTriggers(s_.db, catalog, reached, event);
                if (!theirs.empty())
                    cascaded.emplace_back(catalog.StorageName(reached), std::move(theirs));
            }
        }
    }
    if (triggers.empty() && cascaded.empty())
        return step();

    // The statement and its triggers are one transaction, as on SQL Server.
    const bool ownTransaction = s_.tranCount == 0;
    if (ownTransaction) {
        SqliteStatement::Exec(s_.db, "BEGIN");
        s_.tranCount = 1;
        s_.transactionName.clear();
    }
    const std::string table = Translator::Quote(database) + "." + Translator::Quote(storage);
    // The triggers run one level deeper and read their rows there, so that a
    // trigger's own statements firing triggers keep its inserted and deleted.
    const int firing = s_.nestLevel + 1;
    const std::string inserted = TriggerRowsTable("inserted", firing), deleted = TriggerRowsTable("deleted", firing);
    const std::string capture = "tw_capture_" + std::to_string(firing);
    auto dropCapture = [&] {
        sqlite3_exec(s_.db, ("DROP TRIGGER IF EXISTS temp." + capture).c_str(), nullptr, nullptr, nullptr);
    };
    try {
        if (!triggers.empty()) {
            std::string newValues, oldValues;
            SqliteStatement info(s_.db, "SELECT name FROM pragma_table_info(?, ?)");
            info.Bind(1, storage).Bind(2, database);
            while (info.Step()) {
                newValues += std::string(newValues.empty() ? "" : ", ") + "NEW." + Translator::Quote(info.Text(0));
                oldValues += std::string(oldValues.empty() ? "" : ", ") + "OLD." + Translator::Quote(info.Text(0));
            }
            SqliteStatement::Exec(s_.db, "DROP TABLE IF EXISTS temp." + inserted + "; DROP TABLE IF EXISTS temp." +
                                         deleted + "; CREATE TEMP TABLE " + inserted + " AS SELECT * FROM " + table +
                                         " WHERE 0; CREATE TEMP TABLE " + deleted + " AS SELECT * FROM " + table +
                                         " WHERE 0");
            std::string body;
            if (event != "DELETE")
                body += "INSERT INTO " + inserted + " VALUES (" + newValues + "); ";
            if (event != "INSERT")
                body += "INSERT INTO " + deleted + " VALUES (" + oldValues + "); ";
            dropCapture();
            SqliteStatement::Exec(s_.db, "CREATE TEMP TRIGGER " + capture + (insteadOf ? " INSTEAD OF " : " AFTER ") +
                                             event + " ON " + table + " BEGIN " + body + "END");
            capturing = true;
        }
        CascadeCapture cascades(s_.db, database, event, firing);
        std::vector<size_t> collected;
        for (const auto& reached : cascaded)
            collected.push_back(cascades.Add(reached.first));
        int64_t changed = step();
        dropCapture();
        cascades.Stop();
        if (insteadOf)
            changed = SqliteStatement::QueryInt(s_.db, "SELECT COUNT(*) FROM temp." +
                                                           (event == "DELETE" ? deleted : inserted));
        // The tables the cascades changed fire first, the farthest first, as on
        // SQL Server; then the statement's own table. Each fires once, and only
        // when the cascade changed rows there.
        if (!cascaded.empty()) {
            const size_t own = triggers.empty() ? 0 : cascades.AdoptCurrent();
            for (size_t k = cascaded.size(); k-- > 0 && s_.tranCount > 0;) {
                if (!cascades.HasRows(collected[k]))
                    continue;
                cascades.Bring(collected[k]);
                FireTriggers(database, cascaded[k].second);
            }
            if (!triggers.empty() && s_.tranCount > 0)
                cascades.Bring(own);
        }
        if (!triggers.empty() && s_.tranCount > 0)
            FireTriggers(database, triggers);
        if (s_.tranCount == 0)
            throw SqlError(3609, 16, "The transaction ended in the trigger. The batch has been aborted.",
                           SqlError::Scope::Batch);
        if (ownTransaction) {
            SqliteStatement::Exec(s_.db, "COMMIT");
            s_.tranCount = 0;
        }
        return changed;
    } catch (...) {
        dropCapture();
        if (ownTransaction && s_.tranCount > 0) {
            sqlite3_exec(s_.db, "ROLLBACK", nullptr, nullptr, nullptr);
            s_.tranCount = 0;
        }
        throw;
    }
}

void Executor::FireTriggers(const std::string& database, const std::vector<int64_t>& triggers)
{
    Catalog catalog(s_.db, database);
    for (int64_t id : triggers) {
        executor_detail::CheckNestingRoom(s_.nestLevel);
        Executor inner(s_, sink_);
        inner.text_ = catalog.Text(id);
        inner.tokens_ = Lexer(inner.text_, true).Tokenize();
        inner.procedure_ = catalog.ObjectName(id);
        inner.inTrigger_ = true;
        inner.moduleDatabase_ = database;
        inner.moduleOwnerUid_ = catalog.ObjectUid(id);
        const ModuleDefinition def = ModuleDefinition::Parse(inner.tokens_, inner.text_);
        Parser parser(inner.tokens_, inner.text_);
        std::vector<ParsedStatement> body = parser.ParseFrom(def.bodyStart);
        s_.frames.push_back({});
        const executor_detail::OptionsScope options(s_);
        const Catalog::LookupMemo::Suspension fresh;
        ++s_.nestLevel;
        bool callers = false;
        try {
            inner.RunList(body);
        } catch (const BatchAbort& abort) {
            callers = abort.callers;
        } catch (const TryTransfer& transfer) {
            // An error leaving a trigger for a CATCH block around its statement
            // would have ended the batch: an open transaction is left
            // uncommittable. RAISERROR's leaves it as it was.
            if (!transfer.raisedByRaiserror && s_.tranCount > 0)
                s_.transactionDoomed = true;
            --s_.nestLevel;
            s_.frames.pop_back();
            throw;
        } catch (...) {
            --s_.nestLevel;
            s_.frames.pop_back();
            throw;
        }
        --s_.nestLevel;
        s_.frames.pop_back();
        if (inner.hadError_)
            hadError_ = true;
        if (inner.triggerFailed_ || callers) {
            // Passed on through every trigger between this statement and the
            // batch, and through every module and dynamic batch that called it.
            triggerFailed_ = true;
            throw BatchAbort{true};
        }
        if (s_.tranCount == 0)
            return;
    }
}

void Executor::StreamQuery(const std::string& sql, const std::vector<Value>& params, const std::vector<TypeSpec>& types)
{
    const auto guard = PrepareBound(sql, {});
    sqlite3_stmt* stmt = guard.get();
    for (size_t i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        const int index = static_cast<int>(i) + 1;
        switch (v.kind) {
        case ValueKind::Null: sqlite3_bind_null(stmt, index); break;
        case ValueKind::Int: sqlite3_bind_int64(stmt, index, v.integer); break;
        case ValueKind::Float: sqlite3_bind_double(stmt, index, v.real); break;
        default: sqlite3_bind_text(stmt, index, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
        }
    }
    const int count = sqlite3_column_count(stmt);
    int rc = engine_memory::Step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db));
    std::vector<ColumnInfo> columns(count);
    std::vector<TypeSpec> columnTypes(count);
    for (int i = 0; i < count; ++i) {
        TypeSpec type = i < static_cast<int>(types.size()) ? types[i] : TypeSpec{};
        if (!type.IsKnown())
            type = rc == SQLITE_ROW ? executor_detail::TypeOfValue(stmt, i) : TypeSpec{"varchar", 8000};
        columnTypes[i] = type;
        columns[i].name = sqlite3_column_name(stmt, i);
        columns[i].typeName = type.name == "sysname" ? "nvarchar" : type.name;
        columns[i].size = type.StorageLength();
        columns[i].precision = static_cast<uint8_t>(std::min(type.Precision(), 255));
        columns[i].scale = static_cast<uint8_t>(type.Scale());
    }
    sink_.BeginResultSet(columns);
    int64_t rows = 0;
    while (rc == SQLITE_ROW) {
        Row row(count);
        for (int i = 0; i < count; ++i)
            row[i] = executor_detail::TypedValue(stmt, i, columnTypes[i]);
        ++rows;
        if (!sink_.RowFetched(row))
            break;
        rc = engine_memory::Step(stmt);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        sink_.RowsFailed();
    sink_.EndResultSet();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw ErrorMapper::FromSqlite(s_.db, sqlite3_errmsg(s_.db));
    CountRows(rows, RowCountOf::ResultSet);
}

void Executor::SendResult(const std::vector<ColumnInfo>& columns, const std::vector<Row>& rows)
{
    sink_.BeginResultSet(columns);
    for (const Row& row : rows)
        if (!sink_.RowFetched(row))
            break;
    sink_.EndResultSet();
    CountRows(static_cast<int64_t>(rows.size()), RowCountOf::ResultSet);
}

// A cursor that is not LOCAL is GLOBAL, as in a database whose default is global cursors.
void Executor::RunDeclareCursor(const ParsedStatement& st)
{
    const auto has = [&](const char* word) { return std::find(st.words.begin(), st.words.end(), word) != st.words.end(); };
    std::map<std::string, Cursor>& scope = has("LOCAL") ? localCursors_ : s_.cursors;
    const std::string key = executor_detail::LowerText(st.target);
    if (scope.count(key))
        throw SqlError(16915, 16, "A cursor with the name '" + st.target + "' already exists.");
    Cursor cursor;
    const size_t end = Translator(tokens_, text_, nullptr).Statement(st.exprBegin).end;
    cursor.query = text_.substr(tokens_[st.exprBegin].offset, tokens_[end - 1].offset + tokens_[end - 1].length -
                                                                  tokens_[st.exprBegin].offset);
    const bool forwardOnly = has("FORWARD_ONLY") || has("FAST_FORWARD");
    cursor.scroll = !forwardOnly && (has("SCROLL") || has("STATIC"));
    scope[key] = std::move(cursor);
}

Cursor& Executor::FindCursor(const std::string& name, bool global)
{
    const std::string key = executor_detail::LowerText(name);
    if (!global)
        if (auto local = localCursors_.find(key); local != localCursors_.end())
            return local->second;
    if (auto found = s_.cursors.find(key); found != s_.cursors.end())
        return found->second;
    throw SqlError(16916, 16, "A cursor with the name '" + name + "' does not exist.");
}

void Executor::RunCursorStatement(const ParsedStatement& st)
{
    const bool global = st.words[0] == "GLOBAL";
    Cursor& cursor = FindCursor(st.target, global);
    if (st.kind == StatementKind::DeallocateCursor) {
        const std::string key = executor_detail::LowerText(st.target);
        if (!global && localCursors_.erase(key))
            return;
        s_.cursors.erase(key);
        return;
    }
    if (st.kind == StatementKind::OpenCursor) {
        if (cursor.open)
            throw SqlError(16905, 16, "The cursor is already open.");
        // The query runs as its own batch on this session, so it sees the variables in scope.
        BufferedSink rows;
        Executor reader(s_, rows);
        reader.moduleDatabase_ = moduleDatabase_;
        reader.moduleOwnerUid_ = moduleOwnerUid_;
        reader.tableVariables_ = tableVariables_; // lent, not the reader's to drop
        reader.RunBatch(cursor.query);
        reader.tableVariables_.clear();
        if (const Message* error = rows.FirstError())
            throw SqlError(error->number, error->severity, error->text);
        cursor.columns = rows.resultSets.empty() ? std::vector<ColumnInfo>{} : rows.resultSets[0].columns;
        cursor.rows = rows.resultSets.empty() ? std::vector<Row>{} : std::move(rows.resultSets[0].rows);
        cursor.position = -1;
        cursor.open = true;
        s_.cursorRows = static_cast<int64_t>(cursor.rows.size());
        return;
    }
    if (!cursor.open)
        throw SqlError(16917, 16, "Cursor is not open.");
    if (st.kind == StatementKind::CloseCursor) {
        cursor.open = false;
        cursor.rows.clear();
        return;
    }
    RunFetch(cursor, st);
}

void Executor::RunFetch(Cursor& cursor, const ParsedStatement& st)
{
    const std::string& direction = st.words[1];
    if (direction != "NEXT" && !cursor.scroll)
        throw SqlError(16911, 16, "fetch: The fetch type " + executor_detail::LowerText(direction) +
                                      " cannot be used with forward only cursors.");
    const std::vector<std::string> into(st.words.begin() + 2, st.words.end());
    if (!into.empty() && into.size() != cursor.columns.size())
        throw SqlError(16924, 16, "Cursorfetch: The number of variables declared in the INTO list must match that "
                                  "of selected columns.");
    const int64_t count = static_cast<int64_t>(cursor.rows.size());
    int64_t at = cursor.position;
    if (direction == "NEXT")
        at = at + 1;
    else if (direction == "PRIOR")
        at = at - 1;
    else if (direction == "FIRST")
        at = 0;
    else if (direction == "LAST")
        at = count - 1;
    else {
        const Value n = Evaluate(st.exprBegin, TypeSpec{"int"});
        if (n.IsNull() || n.kind != ValueKind::Int)
            throw SqlError(16902, 16, "FETCH: The row number must be an integer.");
        if (direction == "RELATIVE")
            at = at + n.integer;
        else
            at = n.integer > 0 ? n.integer - 1 : n.integer < 0 ? count + n.integer : -1;
    }
    const bool found = at >= 0 && at < count;
    cursor.position = found ? at : at < 0 ? -1 : count;
    s_.fetchStatus = found ? 0 : -1;
    if (into.empty()) {
        SendResult(cursor.columns, found ? std::vector<Row>{cursor.rows[static_cast<size_t>(at)]} : std::vector<Row>{});
        return;
    }
    if (!found)
        return;
    const Row& row = cursor.rows[static_cast<size_t>(at)];
    for (size_t i = 0; i < into.size(); ++i)
        Assign(into[i], row[i]);
}

void Executor::ShowPlan(const ParsedStatement& st)
{
    const Token& last = tokens_[st.end > st.begin ? st.end - 1 : st.begin];
    const std::string text = text_.substr(tokens_[st.begin].offset, last.offset + last.length - tokens_[st.begin].offset);
    ColumnInfo column{"StmtText", "nvarchar", 8000, 0, 0, true};
    SendResult({column}, {{Value::String(text)}});
    if (st.kind != StatementKind::Query)
        return;
    Translator translator(tokens_, text_, this);
    Translation t = translator.Statement(st.begin);
    SqliteStatement plan(s_.db, "EXPLAIN QUERY PLAN " + t.sql);
    std::vector<Row> rows;
    while (plan.Step())
        rows.push_back({Value::String("  |--" + plan.Text(3))});
    SendResult({column}, rows);
}

// --- procedures and functions --------------------------------------------------------------

Value Executor::ArgumentValue(const ExecArgument& a)
{
    if (a.isDefault)
        return Value::Null();
    const Token& t = tokens_[a.token];
    switch (t.kind) {
    case TokenKind::Number:
        if (t.text.find_first_of(".eE") == std::string::npos)
            return Value::Int(std::stoll(t.text));
        return Value::Float(std::stod(t.text));
    case TokenKind::String: return Value::String(t.text);
    case TokenKind::Variable: {
        Variable* v = s_.FindVariable(executor_detail::LowerText(t.text));
        if (!v)
            throw SqlError(137, 15, "Must declare the scalar variable \"" + t.text + "\".", SqlError::Scope::Batch, 2);
        return v->value;
    }
    case TokenKind::Operator: {
        const Token& n = tokens_[a.token + 1];
        const bool negative = t.IsOp("-");
        if (n.text.find_first_of(".eE") == std::string::npos)
            return Value::Int(negative ? -std::stoll(n.text) : std::stoll(n.text));
        return Value::Float(negative ? -std::stod(n.text) : std::stod(n.text));
    }
    case TokenKind::Binary: return Value::Binary(t.text);
    default:
        if (t.Is("NULL"))
            return Value::Null();
        return Value::String(t.text);
    }
}

void Executor::RunExec(const ParsedStatement& st)
{
    const ObjectName name = ObjectName::Parse(st.target);
    const std::string lower = executor_detail::LowerText(name.name);
    std::vector<std::pair<std::string, Value>> args;
    for (const ExecArgument& a : st.arguments)
        args.emplace_back(a.name, a.isDefault ? DefaultArgument() : ArgumentValue(a));
    BeginImplicitTransaction(false);

    int status = 0;
    std::map<std::string, Value> outputs;
    if (SystemProcedures::Has(lower) && name.server.empty()) {
        if (!name.database.empty())
            ResolveDatabase(name.database);
        if (SystemProcedures::Writes(lower, args))
            RefuseWriteInDoomedTransaction();
        status = SystemProcedures(*this, name.database).Run(lower, args, st.arguments);
    } else if (SecurityProcedures::Has(lower) && name.server.empty()) {
        if (!name.database.empty())
            ResolveDatabase(name.database);
        // Each of them changes a login, a user or an option.
        RefuseWriteInDoomedTransaction();
        BeginImplicitTransaction(true);
        status = SecurityProcedures(*this).Run(lower, args);
    } else {
        const std::string db = ResolveDatabase(name.database);
        Catalog catalog(s_.db, db);
        const int64_t id = catalog.Resolve(name.owner, name.name, "P X ", CallerUid(catalog));
        if (!id)
            throw SqlError::NoProcedure(st.target);
        if (catalog.ObjectType(id) == "X ")
            RefuseExtendedProcedure(catalog, id);
        status = RunProcedure(db, id, name.name, args, &outputs);
        for (size_t i = 0; i < st.arguments.size(); ++i) {
            const ExecArgument& a = st.arguments[i];
            if (!a.output || tokens_[a.token].kind != TokenKind::Variable)
                continue;
            // Outputs come back by parameter: by name, or by position.
            std::string param = a.name;
            if (param.empty()) {
                auto it = outputs.find("#" + std::to_string(i));
                if (it == outputs.end())
                    continue;
                param = it->second.text;
            }
            auto value = outputs.find(param);
            if (value == outputs.end())
                continue;
            Assign(executor_detail::LowerText(tokens_[a.token].text), value->second);
            if (s_.nestLevel == 0)
                sink_.OutputParameter(param, value->second);
        }
    }
    if (!st.returnVariable.empty())
        Assign(st.returnVariable, Value::Int(status));
    if (s_.nestLevel == 0)
        sink_.ReturnStatus(status);
}

// No library can be loaded into this server, so an extended procedure fails
// as one whose library is missing does.
void Executor::RefuseExtendedProcedure(const Catalog& catalog, int64_t id)
{
    throw SqlError(17750, 16, "Could not load the DLL " + catalog.Text(id) +
                                  ", or one of the DLLs it references. Reason: 126(The specified module could not "
                                  "be found.).");
}

int Executor::RunProcedure(const std::string& database, int64_t id, const std::string& name,
                           const std::vector<std::pair<std::string, Value>>& args,
                           std::map<std::string, Value>* outputs)
{
    executor_detail::CheckNestingRoom(s_.nestLevel);
    Catalog catalog(s_.db, database);
    const std::string text = catalog.Text(id);
    Executor inner(s_, sink_);
    inner.text_ = text;
    inner.tokens_ = Lexer(inner.text_, true).Tokenize();
    inner.procedure_ = catalog.ObjectName(id);
    inner.moduleDatabase_ = database;
    inner.moduleOwnerUid_ = catalog.ObjectUid(id);
    const ModuleDefinition def = executor_detail::ParseModule(inner.tokens_, inner.text_, catalog);

    std::map<std::string, Variable> frame;
    std::vector<bool> supplied(def.parameters.size(), false);
    size_t position = 0;
    for (const auto& [argName, value] : args) {
        size_t index = def.parameters.size();
        if (argName.empty()) {
            index = position++;
            if (index >= def.parameters.size())
                throw SqlError(8144, 16, "Procedure or function " + name + " has too many arguments specified.");
        } else {
            for (size_t k = 0; k < def.parameters.size(); ++k)
                if (def.parameters[k].name == argName)
                    index = k;
            if (index == def.parameters.size())
                throw SqlError(8145, 16, argName + " is not a parameter for procedure " + name + ".");
        }
        const ModuleParameter& p = def.parameters[index];
        if (IsDefaultArgument(value))
            continue;
        frame[p.name] = Variable{p.type, value};
        supplied[index] = true;
        if (argName.empty() && p.output)
            (*outputs)["#" + std::to_string(index)] = Value::String(p.name);
    }
    for (size_t k = 0; k < def.parameters.size(); ++k) {
        const ModuleParameter& p = def.parameters[k];
        if (supplied[k])
            continue;
        if (!p.hasDefault)
            throw SqlError(201, 16, "Procedure '" + name + "' expects parameter '" + p.spelling +
                                        "', which was not supplied.", SqlError::Scope::Statement, 4);
        frame[p.name] = Variable{p.type, p.defaultValue};
    }
    // Arguments take the parameter's type, as SQL Server converts them.
    s_.frames.push_back({});
    for (auto& [pname, variable] : frame) {
        s_.frames.back()[pname] = Variable{variable.type, Value::Null()};
        try {
            inner.Assign(pname, variable.value);
        } catch (const SqlError& e) {
            // Text that is no number is refused as an argument's conversion, not a value's.
            if (e.number != 245)
                throw;
            s_.frames.pop_back();
            throw SqlError(8114, 16, "Error converting data type varchar to " + variable.type.name + ".", e.scope);
        }
    }
    const std::string savedDatabase = s_.database;
    const executor_detail::OptionsScope options(s_);
    const Catalog::LookupMemo::Suspension fresh;
    s_.SetDatabase(database);
    ++s_.nestLevel;
    int status = 0;
    try {
        Parser parser(inner.tokens_, inner.text_);
        std::vector<ParsedStatement> body = parser.ParseFrom(def.bodyStart);
        try {
            inner.RunList(body);
            status = inner.returnValue_;
        } catch (const BatchAbort& abort) {
            if (abort.callers)
                throw;
            status = -6;
        }
    } catch (...) {
        --s_.nestLevel;
        s_.SetDatabase(savedDatabase);
        s_.frames.pop_back();
        throw;
    }
    --s_.nestLevel;
    s_.SetDatabase(savedDatabase);
    for (const ModuleParameter& p : def.parameters)
        if (p.output)
            (*outputs)[p.name] = s_.frames.back()[p.name].value;
    s_.frames.pop_back();
    if (inner.hadError_) {
        hadError_ = true;
        if (s_.cancelled)
            throw BatchAbort{};
    }
    return status;
}

Value Executor::CallFunction(const std::string& spelled, const std::vector<Value>& args)
{
    const ObjectName name = ObjectName::Parse(spelled);
    const std::string db = ResolveDatabase(name.database);
    Catalog catalog(s_.db, db);
    const int64_t id = catalog.Resolve(name.owner, name.name, "FN", CallerUid(catalog));
    if (!id)
        throw SqlError(4121, 16, "Cannot find either column \"" + (name.owner.empty() ? "dbo" : name.owner) +
                                     "\" or the user-defined function or aggregate \"" + spelled +
                                     "\", or the name is ambiguous.");
    executor_detail::CheckNestingRoom(s_.nestLevel, SqlError::Scope::Statement);
    const Catalog::LookupMemo::Suspension fresh;
    // A function runs inside SQLite's call: its errors return through SQLite
    // to the statement (and from there to a CATCH), never past SQLite's frames.
    struct TryDepthRestore {
        SessionState& s;
        int depth;
        ~TryDepthRestore() { s.tryDepth = depth; }
    } tryDepthRestore{s_, s_.tryDepth};
    s_.tryDepth = 0;
    Executor inner(s_, sink_);
    inner.text_ = catalog.Text(id);
    inner.tokens_ = Lexer(inner.text_, true).Tokenize();
    inner.procedure_ = name.name;
    inner.moduleDatabase_ = db;
    inner.moduleOwnerUid_ = catalog.ObjectUid(id);
    const ModuleDefinition def = executor_detail::ParseModule(inner.tokens_, inner.text_, catalog);
    if (args.size() != def.parameters.size())
        throw SqlError(313, 16, "An insufficient number of arguments were supplied for the procedure or function " +
                                    spelled + ".");
    s_.frames.push_back({});
    for (size_t i = 0; i < args.size(); ++i) {
        s_.frames.back()[def.parameters[i].name] = Variable{def.parameters[i].type, Value::Null()};
        inner.Assign(def.parameters[i].name, args[i]);
    }
    ++s_.nestLevel;
    // A function's RETURN carries a value: keep it in a variable of the frame.
    Value result;
    try {
        Parser parser(inner.tokens_, inner.text_);
        std::vector<ParsedStatement> body = parser.ParseFrom(def.bodyStart);
        std::function<bool(const std::vector<ParsedStatement>&)> run;
        inner.returnValue_ = 0;
        s_.frames.back()["@@return"] = Variable{def.returns, Value::Null()};
        // Run statement by statement so that RETURN's expression is evaluated in the function's frame.
        std::function<bool(const std::vector<ParsedStatement>&)> walk = [&](const std::vector<ParsedStatement>& list) {
            for (const ParsedStatement& st : list) {
                if (st.kind == StatementKind::Return) {
                    if (st.exprBegin)
                        result = inner.Evaluate(st.exprBegin, def.returns);
                    return true;
                }
                if (st.kind == StatementKind::Block) {
                    if (walk(st.body))
                        return true;
                    continue;
                }
                if (st.kind == StatementKind::If) {
                    if (inner.Condition(st.exprBegin) ? walk(st.body) : walk(st.elseBody))
                        return true;
                    continue;
                }
                if (st.kind == StatementKind::Query || st.kind == StatementKind::Exec || st.kind == StatementKind::Print)
                    throw SqlError(443, 16, "Invalid use of side-effecting or time-dependent operator in a function.");
                inner.Run(st);
            }
            return false;
        };
        walk(body);
    } catch (...) {
        --s_.nestLevel;
        s_.frames.pop_back();
        throw;
    }
    --s_.nestLevel;
    s_.frames.pop_back();
    return result;
}

void Executor::RunExecString(const ParsedStatement& st)
{
    const Value text = Evaluate(st.exprBegin, TypeSpec{"nvarchar", TypeSpec::kMax});
    if (!RunDynamicBatch(text.IsNull() ? "" : text.text))
        hadError_ = true;
}

bool Executor::RunDynamicBatch(const std::string& text)
{
    // A batch run by EXEC is one nesting level, as a procedure is.
    executor_detail::CheckNestingRoom(s_.nestLevel);
    Executor inner(s_, sink_);
    inner.dynamicBatch_ = true;
    const executor_detail::OptionsScope options(s_);
    const Catalog::LookupMemo::Suspension fresh;
    s_.frames.push_back({});
    ++s_.nestLevel;
    try {
        inner.RunBatch(text);
    } catch (...) {
        --s_.nestLevel;
        s_.frames.pop_back();
        throw;
    }
    --s_.nestLevel;
    s_.frames.pop_back();
    return !inner.hadError_;
}

// --- DDL -------------------------------------------------------------------------------------

namespace executor_detail {

// A view column that is a table's column, through any views between, has
// that column's type and nullability, as SQLite traces it to its origin.
void TakeBaseColumns(sqlite3* db, const std::string& database, const std::string& view,
                     std::vector<CatalogColumn>& columns)
{
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT * FROM " + Translator::Quote(database) + "." + Translator::Quote(view);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        const int count = std::min(sqlite3_column_count(stmt), static_cast<int>(columns.size()));
        for (int i = 0; i < count; ++i) {
            const char* base = sqlite3_column_database_name(stmt, i);
            const char* table = sqlite3_column_table_name(stmt, i);
            const char* origin = sqlite3_column_origin_name(stmt, i);
            if (!base || !table || !origin)
                continue;
            const Catalog catalog(db, base);
            const int64_t id = catalog.StoredTableId(table);
            for (const CatalogColumn& c : id ? catalog.Columns(id) : std::vector<CatalogColumn>{})
                if (LowerText(c.name) == LowerText(origin)) {
                    columns[static_cast<size_t>(i)].type = c.type;
                    columns[static_cast<size_t>(i)].nullable = c.nullable;
                    break;
                }
        }
    }
    sqlite3_finalize(stmt);
}

// A column that objects depend on is neither dropped nor changed: one 5074
// names each of them as what it is (an index, statistics, else an object such
// as a constraint or default), and 4922 ends the statement ("DROP COLUMN" or
// "ALTER COLUMN").
[[noreturn]] void RefuseChangingColumn(const std::string& clause, const std::string& column,
                                       const std::vector<ColumnHolder>& objects)
{
    std::shared_ptr<const SqlError> preceding;
    for (const ColumnHolder& object : objects) {
        SqlError dependent(5074, 16, "The " + object.kind + " '" + object.name + "' is dependent on column '" +
                                         column + "'.");
        dependent.preceding = preceding;
        preceding = std::make_shared<const SqlError>(dependent);
    }
    SqlError refused(4922, 16, "ALTER TABLE " + clause + " " + column +
                                   " failed because one or more objects access this column.");
    refused.preceding = preceding;
    throw refused;
}

// A default is given to a column that has none and is no identity; the
// statement is refused as one that could not make its constraint.
void CheckDefaultTarget(const std::string& table, const std::string& column, bool exists, bool identity,
                        bool hasDefault)
{
    if (!exists)
        throw SqlError(1911, 16, "Column name '" + column + "' does not exist in the target table or view.");
    if (identity)
        throw SqlError::ConstraintNotCreated(
            SqlError(1754, 16, "Defaults cannot be created on columns with an IDENTITY attribute. Table '" + table +
                                   "', column '" + column + "'."));
    if (hasDefault)
        throw SqlError::ConstraintNotCreated(SqlError(1781, 16, "Column already has a DEFAULT bound to it."));
}

// An identity column added to a table that has rows: the table has no other
// identity, no key on other columns (the identity is SQLite's row id), and the
// last number the rows take fits the column's type.
void CheckIdentityAdded(const std::string& table, bool hasIdentity, const std::vector<std::string>& items,
                        const ColumnDefinition& added, int64_t rows)
{
    if (hasIdentity)
        throw TableDefinition::MultipleIdentities(table);
    for (const std::string& item : items)
        if (item.find(" PRIMARY KEY ") != std::string::npos)
            throw SqlError::NotSupported("An IDENTITY column beside a PRIMARY KEY on other columns");
    if (rows <= 0)
        return;
    const TypeSpec& type = added.column.type;
    const long double last = static_cast<long double>(added.identitySeed) +
                             static_cast<long double>(rows - 1) * static_cast<long double>(added.identityIncrement);
    long double low = -9223372036854775808.0L, high = 9223372036854775807.0L;
    if (type.name == "tinyint")
        low = 0, high = 255;
    else if (type.name == "smallint")
        low = -32768, high = 32767;
    else if (type.name == "int")
        low = -2147483648.0L, high = 2147483647;
    else if (type.IsExactNumeric() && type.Precision() > 0 && type.Precision() < 19)
        high = std::pow(10.0L, type.Precision()) - 1, low = -high;
    if (last < low || last > high)
        throw SqlError(8115, 16, "Arithmetic overflow error converting IDENTITY to data type " + type.name + ".");
}

// The numbers an identity column added to a table gives its rows: in the
// order they were put in, from the seed by the increment.
std::string IdentityNumbers(const ColumnDefinition& added)
{
    return std::to_string(added.identitySeed) + " + (row_number() OVER (ORDER BY rowid) - 1) * " +
           std::to_string(added.identityIncrement);
}

// After an identity column is added, later rows go on from the last number
// given, whichever way the numbers run; with no rows the first takes the seed
// (SQLite leaves a sequence of 0 even after an empty copy).
void ContinueIdentity(sqlite3* db, const std::string& schema, const std::string& storage, const ColumnDefinition& added,
                      int64_t rows)
{
    const std::string sequence = Translator::Quote(schema) + ".sqlite_sequence";
    if (rows > 0) {
        SqliteStatement seq(db, "UPDATE " + sequence + " SET seq = ? WHERE name = ?");
        seq.Bind(1, added.identitySeed + (rows - 1) * added.identityIncrement).Bind(2, storage).Step();
    } else {
        SqliteStatement seq(db, "DELETE FROM " + sequence + " WHERE name = ?");
        seq.Bind(1, storage).Step();
    }
}

SqlError NoSuchConstraint(const std::string& name)
{
    return SqlError(4917, 16, "Constraint '" + name + "' does not exist.");
}

} // namespace executor_detail

void Executor::RunCreateModule(const ParsedStatement& st)
{
    const std::string kind = st.words[0];
    const bool alter = st.words.size() > 1 && st.words.back() == "ALTER";
    const ObjectName name = ObjectName::Parse(st.target);
    if (!name.database.empty())
        throw SqlError(166, 15, "'CREATE/ALTER " + kind + "' does not allow specifying the database name as a "
                                "prefix to the object name.");
    Catalog catalog(s_.db, s_.database);
    const ModuleDefinition def = executor_detail::ParseModule(
        std::vector<Token>(tokens_.begin() + st.begin, tokens_.end()), text_, catalog);
    if (kind == "FUNCTION" && def.multiStatementTable)
        throw SqlError::NotSupported("Multi-statement table-valued functions", SqlError::Number::Plural);
    const int uid = OwnerUid(catalog, name.owner);
    const int64_t existing = catalog.Resolve(catalog.UserName(uid), name.name);
    const std::string storage = catalog.StorageName(uid, name.name);
    if (existing && !alter)
        throw SqlError(2714, 16, "There is already an object named '" + name.name + "' in the database.",
                       SqlError::Scope::Statement, 6);
    if (!existing && alter)
        throw SqlError::InvalidObject(name.name);
    // A view or function outlives the session whose temporary tables it would read.
    if (kind == "VIEW" || kind == "FUNCTION")
        for (size_t k = st.begin + def.bodyStart; k < tokens_.size(); ++k)
            if (tokens_[k].IsName() && tokens_[k].text[0] == '#') {
                if (kind == "FUNCTION" && !def.returnsTable)
                    throw SqlError(2772, 16, "Cannot access temporary tables from within a function.");
                throw SqlError(4508, 16, "Views or functions are not allowed on temporary tables. Table names that "
                                         "begin with '#' denote temporary tables.");
            }
    CompileModuleAhead(def, st.begin + def.bodyStart);
    BeginImplicitTransaction(true);

    std::string text = text_.substr(tokens_[st.begin].offset);
    if (alter)
        text.replace(0, 5, "CREATE");

    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_ddl");
    try {
        int64_t parent = 0;
        if (kind == "TRIGGER") {
            parent = catalog.Resolve(def.triggerOwner, def.triggerTable, def.insteadOf ? "V " : "U ",
                                     CallerUid(catalog));
            // A table's INSTEAD OF trigger is beyond this server; a view's runs in place of its statement.
            if (!parent && def.insteadOf && catalog.Resolve(def.triggerOwner, def.triggerTable, "U ", CallerUid(catalog)))
                throw SqlError::NotSupported("INSTEAD OF triggers", SqlError::Number::Plural);
            if (!parent)
                throw SqlError(8197, 16, "The object '" + def.triggerTable + "' does not exist or is invalid for "
                                         "this operation.");
        }
        std::string xtype = kind == "PROCEDURE" ? Catalog::kProcedure : kind == "VIEW" ? Catalog::kView
                          : kind == "TRIGGER" ? Catalog::kTrigger : kind == "DEFAULT" ? Catalog::kDefault
                          : kind == "RULE" ? Catalog::kRule
                          : def.returnsTable ? Catalog::kInlineFunction : Catalog::kScalarFunction;
        int64_t id = existing;
        const bool replacesView = existing && catalog.ObjectType(existing) == Catalog::kView;
        if (existing) {
            SqliteStatement del(s_.db, "DELETE FROM " + catalog.Table("tw_columns") + " WHERE id = ?");
            del.Bind(1, existing).Step();
            SqliteStatement dep(s_.db, "DELETE FROM " + catalog.Table("tw_depends") + " WHERE id = ?");
            dep.Bind(1, existing).Step();
        } else {
            id = catalog.AddObject(name.name, xtype, parent, kind == "TRIGGER" ? catalog.ObjectUid(parent) : uid);
        }
        std::vector<int64_t> dependencies;
        if (kind == "VIEW") {
            const Translation t = ViewQuery(st.begin + def.bodyStart, true, &dependencies);
            // The old query is the engine's until the new one is read; the views
            // over it are bound again to what it now gives.
            if (replacesView) {
                UnbindDependentViews(s_.db, catalog, existing);
                SqliteStatement::Exec(s_.db, "DROP VIEW IF EXISTS " + catalog.Table(Translator::Quote(storage)));
            }
            SqliteStatement::Exec(s_.db, "CREATE VIEW " + catalog.Table(Translator::Quote(storage)) + " AS " + t.sql);
            std::vector<CatalogColumn> columns;
            SqliteStatement info(s_.db, "SELECT name, type FROM pragma_table_info(?, ?)");
            info.Bind(1, storage).Bind(2, s_.database);
            int position = 0;
            while (info.Step()) {
                ++position;
                CatalogColumn c;
                c.name = info.Text(0);
                if (c.name.empty())
                    throw SqlError(4511, 16, "Create View or Function failed because no column name was specified "
                                             "for column " + std::to_string(position) + ".");
                c.type = TypeSpec::FromDeclared(info.Text(1));
                // A column computed by the view has the type its expression has, where that is known.
                const size_t index = static_cast<size_t>(position - 1);
                const TypeSpec computed = c.type.IsKnown() || !t.itemType ? TypeSpec{} : t.itemType(index);
                if (!c.type.IsKnown() && computed.IsSupported()) {
                    c.type = computed;
                    if (c.type.IsInteger())
                        c.type.precision = -1;
                    if ((c.type.IsCharacter() || c.type.IsBinary()) && c.type.length < 0 &&
                        c.type.length != TypeSpec::kMax && c.type.name != "text" && c.type.name != "ntext")
                        c.type.length = 8000;
                }
                if (!c.type.IsSupported()) {
                    c.type.name = "varchar";
                    c.type.length = 8000;
                }
                columns.push_back(c);
            }
            executor_detail::TakeBaseColumns(s_.db, s_.database, storage, columns);
            catalog.AddColumns(id, columns);
        } else {
            std::vector<CatalogColumn> parameters;
            for (const ModuleParameter& p : def.parameters) {
                CatalogColumn c;
                c.name = p.spelling;
                c.type = p.type;
                c.output = p.output;
                parameters.push_back(c);
            }
            catalog.AddColumns(id, parameters);
            // Objects the body names that exist now are its dependencies.
            for (size_t i = st.begin + def.bodyStart; i < tokens_.size(); ++i)
                if (tokens_[i].IsName() && !(i > 0 && tokens_[i - 1].IsOp("."))) {
                    std::string objectName = tokens_[i].text;
                    if (tokens_[i + 1].IsOp(".") && tokens_[i + 2].IsName())
                        objectName = tokens_[i + 2].text;
                    if (const int64_t dep = catalog.ObjectId(objectName, "U V P FNIF"))
                        if (dep != id)
                            dependencies.push_back(dep);
                }
        }
        std::sort(dependencies.begin(), dependencies.end());
        dependencies.erase(std::unique(dependencies.begin(), dependencies.end()), dependencies.end());
        for (int64_t dep : dependencies)
            catalog.AddDependency(id, dep);
        catalog.SetText(id, text);
        SqliteStatement::Exec(s_.db, "RELEASE tw_ddl");
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_ddl; RELEASE tw_ddl", nullptr, nullptr, nullptr);
        throw;
    }
}

Translation Executor::ViewQuery(size_t bodyStart, bool bare, std::vector<int64_t>* dependencies)
{
    Translator translator(tokens_, text_, this);
    translator.TranslateViewQuery();
    unqualifiedNames_ = bare;
    dependencies_ = dependencies;
    Translation t;
    try {
        t = translator.Statement(bodyStart);
    } catch (...) {
        unqualifiedNames_ = false;
        dependencies_ = nullptr;
        throw;
    }
    unqualifiedNames_ = false;
    dependencies_ = nullptr;
    if (!t.returnsRows)
        throw SqlError::Syntax(tokens_[bodyStart].text, true);
    return t;
}

void Executor::BindView(const std::string& database, int64_t id)
{
    executor_detail::CheckNestingRoom(s_.nestLevel);
    Catalog catalog(s_.db, database);
    const std::string name = catalog.ObjectName(id);
    Executor inner(s_, sink_);
    inner.text_ = catalog.Text(id);
    inner.procedure_ = name;
    inner.moduleDatabase_ = database;
    inner.moduleOwnerUid_ = catalog.ObjectUid(id);
    // Compiled ahead with its batch, the view reads the tables the batch makes when it runs.
    inner.compiling_ = compiling_;
    inner.madeAhead_ = madeAhead_;
    const std::string savedDatabase = s_.database;
    const Catalog::LookupMemo::Suspension fresh;
    s_.SetDatabase(database);
    ++s_.nestLevel;
    struct Restore {
        SessionState& s;
        std::string database;
        ~Restore()
        {
            --s.nestLevel;
            s.SetDatabase(database);
        }
    } restore{s_, savedDatabase};
    size_t bodyStart = 0;
    try {
        inner.tokens_ = Lexer(inner.text_, true).Tokenize();
        bodyStart = executor_detail::ParseModule(inner.tokens_, inner.text_, catalog).bodyStart;
        // Prepared with its names in full, the query meets what it reads as any statement does.
        inner.PrepareAhead(inner.ViewQuery(bodyStart, false, nullptr).sql);
    } catch (SqlError& e) {
        if (e.number == 0 || e.severity >= 20)
            throw; // cancelled, or the session's end: no binding error
        if (e.procedure.empty())
            e.procedure = name;
        if (e.line == 0 && bodyStart < inner.tokens_.size())
            e.line = inner.tokens_[bodyStart].line;
        SqlError unbound(4413, 16, "Could not use view or function '" + name + "' because of binding errors.",
                         SqlError::Scope::Batch);
        unbound.preceding = std::make_shared<const SqlError>(e);
        throw unbound;
    }
    if (compiling_)
        throw Deferred{}; // made when the statement runs
    std::vector<int64_t> dependencies;
    inner.compiling_ = false;
    const Translation t = inner.ViewQuery(bodyStart, true, &dependencies);
    LockDatabaseForWrite(database);
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_bind");
    try {
        SqliteStatement::Exec(s_.db, "CREATE VIEW " + catalog.Table(Translator::Quote(catalog.StorageName(id))) +
                                         " AS " + t.sql);
        // What it reads now is what a later change to it unbinds it from.
        SqliteStatement gone(s_.db, "DELETE FROM " + catalog.Table("tw_depends") + " WHERE id = ?");
        gone.Bind(1, id).Step();
        std::sort(dependencies.begin(), dependencies.end());
        dependencies.erase(std::unique(dependencies.begin(), dependencies.end()), dependencies.end());
        for (const int64_t dependency : dependencies)
            if (dependency != id)
                catalog.AddDependency(id, dependency);
        SqliteStatement::Exec(s_.db, "RELEASE tw_bind");
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_bind; RELEASE tw_bind", nullptr, nullptr, nullptr);
        throw;
    }
}

// A table variable's rows live in a temporary table whose name no batch can write.
std::string Executor::TableVariableStorage(const ParsedStatement& st)
{
    if (st.words.empty() || st.words[0] != "VARIABLE")
        return st.target;
    static std::atomic<int64_t> tables{0};
    if (tableVariables_.count(st.target))
        throw SqlError(134, 15, "The variable name '" + st.target + "' has already been declared. Variable names "
                                "must be unique within a query batch or stored procedure.", SqlError::Scope::Batch);
    const std::string storage = "[#tw_table " + std::to_string(++tables) + " " + st.target + "]";
    tableVariables_[st.target] = storage.substr(1, storage.size() - 2);
    return storage;
}

void Executor::RunCreateTable(const ParsedStatement& st)
{
    const ObjectName name = ObjectName::Parse(TableVariableStorage(st));
    if (!name.valid || name.name.empty())
        throw SqlError(1038, 15, "An object or column name is missing or empty. For SELECT INTO statements, verify "
                                 "each column has a column name. In other statements, look for empty alias names. "
                                 "Aliases defined as \"\" or [] are not allowed. Change the alias to a valid name.",
                       SqlError::Scope::Batch);
    const bool temporary = !name.name.empty() && name.name[0] == '#';
    const std::string db = temporary ? "temp" : ResolveDatabase(name.database);
    if (name.name.size() > 128)
        throw SqlError(103, 15, "The identifier that starts with '" + name.name.substr(0, 128) + "' is too long.");
    BeginImplicitTransaction(true);
    TableDefinition def = TableDefinition::Parse(tokens_, text_, st.exprBegin, this, name.name,
                                                 s_.options.ansiNullDefaultOn, false);
    if (temporary) {
        const std::string qualified = Translator::Quote(db) + "." + Translator::Quote(name.name);
        if (SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM temp.sqlite_master WHERE name = " +
                                                 Translator::Literal(name.name)) > 0)
            throw SqlError(2714, 16, "There is already an object named '" + name.name + "' in the database.",
                           SqlError::Scope::Statement, 6);
        SkipTemporaryKeys(def);
        SqliteStatement::Exec(s_.db, "CREATE TABLE " + qualified + " (" + def.SqliteBody() + ")");
        NullKeys::Sync(s_.db, "temp", name.name, TemporaryNullKeys(name.name));
        s_.options.temporaryCreated[executor_detail::LowerText(name.name)] = Catalog::Now();
        s_.options.temporaryIdentities.erase(executor_detail::LowerText(name.name));
        s_.temporaryIds.erase(executor_detail::LowerText(name.name));
        auto& checks = s_.temporaryChecks[executor_detail::LowerText(name.name)];
        checks.clear();
        for (const ConstraintDefinition& c : def.constraints)
            if (c.kind == "C ")
                checks[executor_detail::LowerText(c.name)] = {c.checkText, true};
        for (const ColumnDefinition& c : def.columns) {
            if (c.column.type.IsDateTime())
                NormaliseDates("temp", name.name, c.column);
            if (c.column.identity && (c.identitySeed != 1 || c.identityIncrement != 1))
                s_.options.temporaryIdentities[executor_detail::LowerText(name.name)] = {c.column.name, c.identitySeed,
                                                                                        c.identityIncrement};
        }
        return;
    }
    Catalog catalog(s_.db, db);
    const int uid = OwnerUid(catalog, name.owner);
    const std::string storage = catalog.StorageName(uid, name.name);
    const std::string qualified = Translator::Quote(db) + "." + Translator::Quote(storage);
    if (catalog.Resolve(catalog.UserName(uid), name.name))
        throw SqlError(2714, 16, "There is already an object named '" + name.name + "' in the database.",
                       SqlError::Scope::Statement, 6);
    // A constraint's name, a default's too, is an object's name in the database.
    for (const ColumnDefinition& c : def.columns)
        if (!c.defaultName.empty() && catalog.ObjectId(c.defaultName))
            throw SqlError(2714, 16, "There is already an object named '" + c.defaultName + "' in the database.",
                           SqlError::Scope::Statement, 5);
    for (const ConstraintDefinition& c : def.constraints)
        if (catalog.ObjectId(c.name))
            throw SqlError(2714, 16, "There is already an object named '" + c.name + "' in the database.",
                           SqlError::Scope::Statement, 5);
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_ddl");
    try {
        std::vector<CascadePaths::NewKey> foreignKeys;
        for (ConstraintDefinition& c : def.constraints)
            if (c.kind == "F ") {
                const bool self = executor_detail::LowerText(c.refTable) == executor_detail::LowerText(name.name);
                const int64_t referenced = self ? CascadePaths::kNewTable : catalog.ObjectId(c.refTable, "U ");
                if (!referenced)
                    throw SqlError(1767, 16, "Foreign key '" + c.name + "' references invalid table '" + c.refTable + "'.");
                // Naming no column, the key refers to the primary key, in the catalogue as in the file.
                if (c.refColumns.empty()) {
                    std::vector<std::string> primaryKey;
                    if (self) {
                        for (const ConstraintDefinition& k : def.constraints)
                            if (k.kind == "PK")
                                primaryKey = k.columns;
                    } else {
                        primaryKey = ForeignKeyTypes::ReferencedColumns(s_.db, catalog, referenced, {});
                    }
                    c.refColumns = ForeignKeyTypes::KeyColumnsOf(
                        c.name, self ? name.name : catalog.ObjectName(referenced), primaryKey);
                }
                CheckNewTableKeyTypes(catalog, def, name.name, c, self ? 0 : referenced);
                foreignKeys.push_back({c.name, referenced, CascadePaths::kNewTable, c.deleteCascade, c.updateCascade});
            }
        CascadePaths::Check(s_.db, catalog, foreignKeys, name.name);
        SqliteStatement::Exec(s_.db, "CREATE TABLE " + qualified + " (" + def.SqliteBody() + ")");
        const int64_t id = catalog.AddObject(name.name, Catalog::kTable, 0, uid);
        std::vector<CatalogColumn> columns;
        for (ColumnDefinition& c : def.columns) {
            if (!c.defaultName.empty()) {
                const int64_t defaultId = catalog.AddObject(c.defaultName, Catalog::kDefault, id, uid);
                catalog.SetText(defaultId, c.defaultText);
                c.column.defaultId = defaultId;
            }
            columns.push_back(c.column);
        }
        catalog.AddColumns(id, columns);
        BindTypeRules(catalog, id);
        for (const ColumnDefinition& c : def.columns) {
            if (c.column.type.IsDateTime())
                NormaliseDates(db, storage, c.column);
            if (c.column.identity)
                catalog.SetIdentityRule(id, c.identitySeed, c.identityIncrement, c.identityNotForReplication);
        }
        int nextIndex = 2;
        for (const ConstraintDefinition& c : def.constraints) {
            // A table's constraints belong to the table's owner.
            const int64_t constraintId = catalog.AddObject(c.name, c.kind, id, uid);
            if (c.notForReplication)
                ConstraintStates(s_.db, catalog).MarkNotForReplication(constraintId);
            std::vector<int> keys;
            for (const std::string& column : c.columns)
                keys.push_back(catalog.ColumnId(id, column));
            if (c.kind == "PK" || c.kind == "UQ") {
                const bool clustered = c.kind == "PK" ? c.clustered : c.clustered;
                catalog.AddIndex(id, clustered ? 1 : nextIndex++, c.name, true, clustered, keys, c.name);
            } else if (c.kind == "F ") {
                const int64_t referenced =
                    executor_detail::LowerText(c.refTable) == executor_detail::LowerText(name.name) ? id
                                                                                                   : catalog.ObjectId(c.refTable, "U ");
                std::vector<int> refKeys;
                for (const std::string& column : c.refColumns)
                    refKeys.push_back(catalog.ColumnId(referenced, column));
                catalog.AddReference(constraintId, id, referenced, keys, refKeys, c.deleteCascade, c.updateCascade);
            } else if (c.kind == "C ") {
                catalog.SetText(constraintId, c.checkText);
            }
        }
        NullKeys::Sync(s_.db, catalog, id);
        SqliteStatement::Exec(s_.db, "RELEASE tw_ddl");
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_ddl; RELEASE tw_ddl", nullptr, nullptr, nullptr);
        throw;
    }
}

void Executor::SkipTemporaryKeys(TableDefinition& def)
{
    std::vector<ConstraintDefinition> kept;
    for (ConstraintDefinition& c : def.constraints) {
        if (c.kind != "F ") {
            kept.push_back(std::move(c));
            continue;
        }
        Inform("Skipping FOREIGN KEY constraint '" + c.name + "' definition for temporary table. FOREIGN KEY "
               "constraints are not enforced on local or global temporary tables.",
               1756, 10);
    }
    def.constraints = std::move(kept);
}

// A key of a table CREATE TABLE is making, to another table (`referenced`)
// or, with 0, to the new table itself.
void Executor::CheckNewTableKeyTypes(const Catalog& catalog, const TableDefinition& def, const std::string& tableName,
                                     const ConstraintDefinition& key, int64_t referenced)
{
    std::vector<CatalogColumn> newColumns;
    for (const ColumnDefinition& c : def.columns)
        newColumns.push_back(c.column);
    const ForeignKeyTypes::Side referencing{tableName, &newColumns, key.columns};
    if (referenced) {
        const std::vector<CatalogColumn> columns = catalog.Columns(referenced);
        ForeignKeyTypes::Check(key.name, referencing,
                               {catalog.ObjectName(referenced), &columns,
                                ForeignKeyTypes::ReferencedColumns(s_.db, catalog, referenced, key.refColumns)});
        return;
    }
    std::vector<std::string> keyColumns = key.refColumns;
    for (const ConstraintDefinition& c : def.constraints)
        if (keyColumns.empty() && c.kind == "PK")
            keyColumns = c.columns;
    ForeignKeyTypes::Check(key.name, referencing, {tableName, &newColumns, keyColumns});
}

// Dates arrive in many spellings ('20240301', '3/1/2024 10:00'); the stored
// form is always the canonical one, so that dates compare and sort as dates.
void Executor::NormaliseDates(const std::string& db, const std::string& table, const CatalogColumn& column)
{
    const std::string quotedTable = Translator::Quote(table);
    const std::string col = Translator::Quote(column.name);
    const std::string canonical = "tw_convert(NEW." + col + ", " + Translator::Literal(column.type.Spelling()) + ", NULL)";
    const std::string when = " WHEN NEW." + col + " IS NOT NULL AND NEW." + col + " IS NOT " + canonical;
    const std::string action = " BEGIN UPDATE " + quotedTable + " SET " + col + " = " + canonical +
                               " WHERE rowid = NEW.rowid; END";
    const std::string prefix = Translator::Quote(db) + "." + Translator::Quote("tw_date_" + table + "_" + column.name);
    SqliteStatement::Exec(s_.db, "CREATE TRIGGER " + prefix.substr(0, prefix.size() - 1) + "_i\" AFTER INSERT ON " +
                                     quotedTable + when + action);
    SqliteStatement::Exec(s_.db, "CREATE TRIGGER " + prefix.substr(0, prefix.size() - 1) + "_u\" AFTER UPDATE OF " +
                                     col + " ON " + quotedTable + when + action);
}

void Executor::RunAlterTable(const ParsedStatement& st)
{
    const ObjectName name = ObjectName::Parse(st.target);
    if (executor_detail::IsTemporaryName(name.name))
        return RunAlterTemporaryTable(st, name.name);
    const std::string db = ResolveDatabase(name.database);
    Catalog catalog(s_.db, db);
    const int64_t id = catalog.Resolve(name.owner, name.name, "U ", CallerUid(catalog));
    if (!id)
        throw SqlError(4902, 16, "Cannot find the object \"" + name.name + "\" because it does not exist or you do "
                                 "not have permissions.");
    BeginImplicitTransaction(true);
    const std::string storage = catalog.StorageName(id);
    const std::string table = Translator::Quote(db) + "." + Translator::Quote(storage);
    // A rebuilt table is dropped and made again: the foreign keys are not enforced
    // meanwhile, so that dropping a parent neither fails nor cascades, inside a
    // transaction as well as outside one.
    const ForeignKeysPaused keysPaused(s_.db);
    const bool switching = st.words[0] == "CHECK" || st.words[0] == "NOCHECK";
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_ddl");
    try {
        if (switching) {
            SwitchConstraints(catalog, id, name.name, st);
        } else if (st.words[0] == "ALTER") {
            AlterColumn(catalog, id, name.name, st.exprBegin);
        } else if (st.words[0] == "DROP" && tokens_[st.exprBegin].Is("CONSTRAINT")) {
            DropConstraint(catalog, id, name.name, st.exprBegin + 1);
        } else if (st.words[0] == "ADD" && (tokens_[st.exprBegin].Is("DEFAULT") ||
                                            (tokens_[st.exprBegin].Is("CONSTRAINT") &&
                                             tokens_[st.exprBegin + 2].Is("DEFAULT")))) {
            AddDefaultFor(catalog, id, name.name, st.exprBegin);
        } else if (st.words[0] == "DROP") {
            size_t i = st.exprBegin;
            do {
                const std::string column = tokens_[i].text;
                const int colid = catalog.ColumnId(id, column);
                if (!colid)
                    throw SqlError(4924, 16, "ALTER TABLE DROP COLUMN failed because column '" + column +
                                                 "' does not exist in table '" + name.name + "'.");
                // A key, index, foreign key, default or check on the column keeps it, as the server does.
                const std::vector<ColumnHolder> dependents = ObjectsOnColumn(catalog, id, colid);
                if (!dependents.empty())
                    executor_detail::RefuseChangingColumn("DROP COLUMN", catalog.Columns(id)[size_t(colid - 1)].name,
                                                         dependents);
                for (const char* suffix : {"_i", "_u"})
                    SqliteStatement::Exec(s_.db, "DROP TRIGGER IF EXISTS " + Translator::Quote(db) + "." +
                                                     Translator::Quote("tw_date_" + storage + "_" + column + suffix));
                // A bound rule goes with its column.
                if (catalog.RuleOf(id, colid))
                    BindRule(catalog, 0, id, colid);
                UnbindDependentViews(s_.db, catalog, id);
                SqliteStatement::Exec(s_.db, "ALTER TABLE " + table + " DROP COLUMN " + Translator::Quote(column));
                SqliteStatement del(s_.db, "DELETE FROM " + catalog.Table("tw_columns") + " WHERE id = ? AND colid = ?");
                del.Bind(1, id).Bind(2, colid).Step();
                // So do the permissions on it.
                SqliteStatement grants(s_.db, "DELETE FROM " + catalog.Table("tw_column_protects") +
                                                  " WHERE id = ? AND colid = ?");
                grants.Bind(1, id).Bind(2, colid).Step();
                i += 1;
                if (!tokens_[i].IsOp(","))
                    break;
                ++i;
                if (tokens_[i].Is("COLUMN"))
                    ++i;
            } while (true);
        } else {
            TableDefinition def =
                TableDefinition::Parse(tokens_, text_, st.exprBegin, this, name.name, s_.options.ansiNullDefaultOn, true);
            const int64_t rows = SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + table);
            int colid = static_cast<int>(SqliteStatement::QueryInt(
                s_.db, "SELECT max(colid) FROM " + catalog.Table("tw_columns") + " WHERE id = " + std::to_string(id)));
            const int firstAdded = colid + 1;
            for (ColumnDefinition& c : def.columns) {
                if (catalog.ColumnId(id, c.column.name))
                    throw SqlError(2705, 16, "Column names in each table must be unique. Column name '" +
                                                 c.column.name + "' in table '" + name.name + "' is specified more than once.");
                if (c.column.identity) {
                    AddIdentityColumn(catalog, id, name.name, def, c, ++colid);
                    continue;
                }
                if (!c.column.nullable && c.defaultSql.empty() && rows > 0)
                    throw SqlError(4901, 16, "ALTER TABLE only allows columns to be added that can contain nulls or "
                                             "have a DEFAULT definition specified. Column '" + c.column.name +
                                             "' cannot be added to table '" + name.name + "' because it does not allow "
                                             "nulls and does not specify a DEFAULT definition.");
                ColumnDefinition added = c;
                // SQLite needs a default for a NOT NULL column added to a table, even an empty one.
                std::string sql = def.SqliteColumn(added);
                if (!c.column.nullable && c.defaultSql.empty())
                    sql += c.column.type.IsCharacter() ? " DEFAULT ''" : " DEFAULT 0";
                {
                    // SQLite would try every check of the table on the rows, those
                    // switched on unchecked too: only the new column's own are.
                    const ChecksIgnored ignored(s_.db, true);
                    SqliteStatement::Exec(s_.db, "ALTER TABLE " + table + " ADD COLUMN " + sql);
                }
                HoldChecks(s_.db, table, sql, {});
                if (c.column.type.IsDateTime())
                    NormaliseDates(db, storage, c.column);
                if (!c.defaultName.empty()) {
                    const int64_t defaultId =
                        catalog.AddObject(c.defaultName, Catalog::kDefault, id, catalog.ObjectUid(id));
                    catalog.SetText(defaultId, c.defaultText);
                    c.column.defaultId = defaultId;
                }
                SqliteStatement ins(s_.db, "SELECT 1");
                (void)ins;
                std::vector<CatalogColumn> one{c.column};
                // Append with the next column id.
                Catalog(s_.db, db).AddColumns(-id, one);
                SqliteStatement fix(s_.db, "UPDATE " + catalog.Table("tw_columns") + " SET id = ?, colid = ? WHERE id = ?");
                fix.Bind(1, id).Bind(2, ++colid).Bind(3, -id).Step();
            }
            BindTypeRules(catalog, id, firstAdded);
            if (!def.constraints.empty())
                AddConstraints(catalog, id, name.name, def.constraints, st.words[1] != "NOCHECK");
        }
        NullKeys::Sync(s_.db, catalog, id);
        SqliteStatement::Exec(s_.db, "RELEASE tw_ddl");
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_ddl; RELEASE tw_ddl", nullptr, nullptr, nullptr);
        throw;
    }
}

void Executor::RunCreateIndex(const ParsedStatement& st)
{
    const bool unique = st.words[0] == "UNIQUE";
    const std::string indexName = st.words[1];
    const ObjectName name = ObjectName::Parse(st.target);
    if (!name.name.empty() && name.name[0] == '#' && st.words[0] != "STATISTICS")
        return RunCreateTemporaryIndex(st, unique, indexName, name.name);
    const std::string db = ResolveDatabase(name.database);
    Catalog catalog(s_.db, db);
    const int64_t id = catalog.Resolve(name.owner, name.name, "U V ", CallerUid(catalog));
    if (!id)
        throw SqlError(1088, 16, "Cannot find the object \"" + name.name + "\" because it does not exist or you do "
                                 "not have permissions.");
    const std::string sameName = " WHERE id = " + std::to_string(id) + " AND name = " + Translator::Literal(indexName);
    if (SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + catalog.Table("tw_indexes") + sameName) > 0 ||
        SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + catalog.Table("tw_statistics") + sameName) > 0)
        throw SqlError(1913, 16, "The operation failed because an index or statistics with name '" + indexName +
                                     "' already exists on table '" + name.name + "'.");
    std::vector<int> keys;
    std::vector<std::string> keyColumns;
    const std::string list = IndexKeyList(st, [&](const std::string& column) {
        const int colid = catalog.ColumnId(id, column);
        if (!colid)
            return std::string();
        keys.push_back(colid);
        keyColumns.push_back(column);
        return column;
    });
    BeginImplicitTransaction(true);
    if (st.words[0] == "STATISTICS") {
        std::string colids;
        for (int colid : keys)
            colids += (colids.empty() ? "" : ",") + std::to_string(colid);
        SqliteStatement add(s_.db, "INSERT INTO " + catalog.Table("tw_statistics") + " VALUES (?, ?, ?)");
        add.Bind(1, id).Bind(2, indexName).Bind(3, colids).Step();
        return;
    }
    const std::string storage = catalog.StorageName(id);
    const std::string sqliteName = storage + "$" + indexName;
    // Rows that hold a key value twice, a NULL one included, stop a unique index being made.
    auto refuseDuplicates = [&] {
        if (std::optional<SqlError> twice = DuplicateKeyFound(catalog.Table(Translator::Quote(storage)),
                                                              OwnedTableName(catalog, id), indexName, keyColumns))
            throw *twice;
    };
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_ddl");
    try {
        if (unique)
            refuseDuplicates();
        SqliteStatement::Exec(s_.db, std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                                         Translator::Quote(db) + "." + Translator::Quote(sqliteName) + " ON " +
                                         Translator::Quote(storage) + " (" + list + ")");
        const int indid = static_cast<int>(std::max<int64_t>(
            2, SqliteStatement::QueryInt(s_.db, "SELECT max(indid) + 1 FROM " + catalog.Table("tw_indexes") +
                                                    " WHERE id = " + std::to_string(id), 2)));
        catalog.AddIndex(id, indid, indexName, unique, false, keys, sqliteName);
        if (unique)
            NullKeys::Sync(s_.db, catalog, id);
        SqliteStatement::Exec(s_.db, "RELEASE tw_ddl");
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_ddl; RELEASE tw_ddl", nullptr, nullptr, nullptr);
        throw;
    }
}

std::string Executor::IndexKeyList(const ParsedStatement& st,
                                   const std::function<std::string(const std::string&)>& column)
{
    std::string list;
    for (size_t i = st.exprBegin + 1; i < st.end && !tokens_[i].IsOp(")"); ++i) {
        if (!tokens_[i].IsName() || tokens_[i].Is("ASC") || tokens_[i].Is("DESC")) {
            if (tokens_[i].Is("DESC"))
                list += " DESC";
            continue;
        }
        const std::string found = column(tokens_[i].text);
        if (found.empty())
            throw SqlError(1911, 16, "Column name '" + tokens_[i].text + "' does not exist in the target table or view.");
        list += std::string(list.empty() ? "" : ", ") + Translator::Quote(found);
    }
    return list;
}

void Executor::RunCreateTemporaryIndex(const ParsedStatement& st, bool unique, const std::string& indexName,
                                       const std::string& table)
{
    if (SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM temp.sqlite_master WHERE type = 'table' AND name = " +
                                             Translator::Literal(table)) == 0)
        throw SqlError(1088, 16, "Cannot find the object \"" + table + "\" because it does not exist or you do "
                                 "not have permissions.");
    // A temporary table has no catalogue rows: its index is "<table>$<index>" in SQLite's own list.
    const std::string sqliteName = table + "$" + indexName;
    if (SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM temp.sqlite_master WHERE type = 'index' AND name = " +
                                             Translator::Literal(sqliteName) + " COLLATE NOCASE") > 0)
        throw SqlError(1913, 16, "The operation failed because an index or statistics with name '" + indexName +
                                     "' already exists on table '" + table + "'.");
    std::vector<std::string> columns;
    const std::string list = IndexKeyList(st, [&](const std::string& written) {
        SqliteStatement column(s_.db, "SELECT name FROM pragma_table_info(?, 'temp') WHERE name = ? COLLATE NOCASE");
        column.Bind(1, table).Bind(2, written);
        if (!column.Step())
            return std::string();
        columns.push_back(column.Text(0));
        return columns.back();
    });
    BeginImplicitTransaction(true);
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_ddl");
    try {
        if (unique)
            if (std::optional<SqlError> twice =
                    DuplicateKeyFound("temp." + Translator::Quote(table), "dbo." + table, indexName, columns))
                throw *twice;
        SqliteStatement::Exec(s_.db, std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX temp." +
                                         Translator::Quote(sqliteName) + " ON " + Translator::Quote(table) + " (" +
                                         list + ")");
        if (unique)
            NullKeys::Sync(s_.db, "temp", table, TemporaryNullKeys(table));
        SqliteStatement::Exec(s_.db, "RELEASE tw_ddl");
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_ddl; RELEASE tw_ddl", nullptr, nullptr, nullptr);
        throw;
    }
}

void Executor::RunDrop(const ParsedStatement& st)
{
    const std::string kind = st.words[0];
    BeginImplicitTransaction(true);
    for (size_t i = 1; i < st.words.size(); ++i) {
        const ObjectName name = ObjectName::Parse(st.words[i]);
        if (kind == "TABLE" && !name.name.empty() && name.name[0] == '#') {
            if (SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM temp.sqlite_master WHERE name = " +
                                                     Translator::Literal(name.name)) == 0)
                throw SqlError(3701, 11, "Cannot drop the table '" + name.name + "', because it does not exist in the "
                                         "system catalog.");
            SqliteStatement::Exec(s_.db, "DROP TABLE temp." + Translator::Quote(name.name));
            continue;
        }
        if (kind == "STATISTICS") {
            // DROP STATISTICS table.statistics
            const ObjectName table = name.Qualifier();
            Catalog catalog(s_.db, ResolveDatabase(table.database));
            const int64_t id = name.owner.empty() && name.database.empty()
                                   ? 0 : catalog.Resolve(table.owner, table.name, "U V ", CallerUid(catalog));
            SqliteStatement del(s_.db, "DELETE FROM " + catalog.Table("tw_statistics") + " WHERE id = ? AND name = ?");
            del.Bind(1, id).Bind(2, name.name).Step();
            if (sqlite3_changes(s_.db) == 0)
                throw SqlError(3701, 11, "Cannot drop the statistics '" + st.words[i] + "', because it does not exist "
                                         "in the system catalog.");
            continue;
        }
        if (kind == "INDEX") {
            // DROP INDEX table.index
            const ObjectName table = name.Qualifier();
            if (!table.name.empty() && table.name[0] == '#') {
                SqliteStatement find(s_.db, "SELECT name FROM temp.sqlite_master WHERE type = 'index' AND "
                                            "tbl_name = ? AND name = ? COLLATE NOCASE");
                find.Bind(1, table.name).Bind(2, table.name + "$" + name.name);
                if (!find.Step())
                    throw SqlError(3701, 11, "Cannot drop the index '" + st.words[i] + "', because it does not exist "
                                             "in the system catalog.");
                const std::string sqliteIndex = find.Text(0);
                find.Reset();
                SqliteStatement::Exec(s_.db, "DROP INDEX temp." + Translator::Quote(sqliteIndex));
                NullKeys::Sync(s_.db, "temp", table.name, TemporaryNullKeys(table.name));
                continue;
            }
            const std::string db = ResolveDatabase(table.database);
            Catalog catalog(s_.db, db);
            const int64_t id = catalog.Resolve(table.owner, table.name, "U V ", CallerUid(catalog));
            SqliteStatement find(s_.db, "SELECT indid, sqlname FROM " + catalog.Table("tw_indexes") +
                                            " WHERE id = ? AND name = ?");
            find.Bind(1, id).Bind(2, name.name);
            if (!id || !find.Step())
                throw SqlError(3701, 11, "Cannot drop the index '" + st.words[i] + "', because it does not exist in "
                                         "the system catalog.");
            const int64_t indid = find.Int(0);
            const std::string sqliteIndex = find.Text(1);
            // An open read of the catalogue would make SQLite refuse the DROP as a locked table.
            find.Reset();
            if (catalog.ObjectId(name.name, "PKUQ"))
                throw SqlError(3723, 16, "An explicit DROP INDEX is not allowed on index '" + st.words[i] +
                                             "'. It is being used for PRIMARY KEY constraint enforcement.");
            SqliteStatement::Exec(s_.db, "DROP INDEX " + Translator::Quote(db) + "." + Translator::Quote(sqliteIndex));
            SqliteStatement del(s_.db, "DELETE FROM " + catalog.Table("tw_indexes") + " WHERE id = ? AND indid = ?");
            del.Bind(1, id).Bind(2, indid).Step();
            SqliteStatement keys(s_.db, "DELETE FROM " + catalog.Table("tw_indexkeys") + " WHERE id = ? AND indid = ?");
            keys.Bind(1, id).Bind(2, indid).Step();
            NullKeys::Sync(s_.db, catalog, id);
            continue;
        }
        const std::string db = ResolveDatabase(name.database);
        Catalog catalog(s_.db, db);
        const char* types = kind == "TABLE" ? "U " : kind == "VIEW" ? "V " : kind == "PROCEDURE" ? "P "
                          : kind == "FUNCTION" ? "FNIFTF" : kind == "TRIGGER" ? "TR" : kind == "DEFAULT" ? "D " : "R ";
        const int64_t id = catalog.Resolve(name.owner, name.name, types, CallerUid(catalog));
        if (!id)
            throw SqlError(3701, 11, "Cannot drop the " + executor_detail::LowerText(kind) + " '" + st.words[i] +
                                         "', because it does not exist in the system catalog.");
        if (kind == "RULE" && catalog.RuleInUse(id))
            throw SqlError(3716, 16, "The rule '" + st.words[i] + "' cannot be dropped because it is bound to one or "
                                     "more column.");
        if (kind == "TABLE") {
            const int64_t referencing = SqliteStatement::QueryInt(
                s_.db, "SELECT count(*) FROM " + catalog.Table("tw_references") + " WHERE rkeyid = " +
                           std::to_string(id) + " AND fkeyid <> " + std::to_string(id));
            if (referencing > 0)
                throw SqlError(3726, 16, "Could not drop object '" + name.name + "' because it is referenced by a "
                                         "FOREIGN KEY constraint.");
        }
        const std::string storage = catalog.StorageName(id);
        SqliteStatement::Exec(s_.db, "SAVEPOINT tw_ddl");
        try {
            UnbindDependentViews(s_.db, catalog, id);
            if (kind == "TABLE")
                SqliteStatement::Exec(s_.db, "DROP TABLE " + Translator::Quote(db) + "." + Translator::Quote(storage));
            else if (kind == "VIEW")
                SqliteStatement::Exec(s_.db, "DROP VIEW IF EXISTS " + Translator::Quote(db) + "." +
                                                 Translator::Quote(storage));
            catalog.DropObject(id);
            SqliteStatement::Exec(s_.db, "RELEASE tw_ddl");
        } catch (...) {
            sqlite3_exec(s_.db, "ROLLBACK TO tw_ddl; RELEASE tw_ddl", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

void Executor::RunTruncate(const ParsedStatement& st)
{
    const ObjectName name = ObjectName::Parse(st.target);
    BeginImplicitTransaction(true);
    std::string table, schema = "temp", storage = name.name;
    if (!name.name.empty() && name.name[0] == '#') {
        table = "temp." + Translator::Quote(name.name);
    } else {
        const std::string db = ResolveDatabase(name.database);
        Catalog catalog(s_.db, db);
        const int64_t id = catalog.ObjectId(name.name, "U ");
        if (!id)
            throw SqlError(4701, 16, "Cannot find the object \"" + name.name + "\" because it does not exist or you "
                                     "do not have permissions.");
        // Emptying a parent would run its children's cascades or break their keys.
        if (SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + catalog.Table("tw_references") +
                                                 " WHERE rkeyid = " + std::to_string(id) + " AND fkeyid <> " +
                                                 std::to_string(id)) > 0)
            throw SqlError(4712, 16, "Cannot truncate table '" + name.name + "' because it is being referenced by a "
                                     "FOREIGN KEY constraint.");
        table = Translator::Quote(db) + "." + Translator::Quote(name.name);
        schema = db;
        storage = catalog.StorageName(id);
    }
    SqliteStatement::Exec(s_.db, "DELETE FROM " + table);
    // Its identity numbering starts again from the seed.
    if (SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + Translator::Quote(schema) +
                                             ".sqlite_master WHERE name = 'sqlite_sequence'") > 0) {
        SqliteStatement reset(s_.db, "DELETE FROM " + Translator::Quote(schema) + ".sqlite_sequence WHERE name = ?");
        reset.Bind(1, storage).Step();
    }
}

void Executor::RunWaitFor(const ParsedStatement& st)
{
    const Value v = Evaluate(st.exprBegin);
    int h = 0, m = 0, sec = 0, ms = 0;
    if (std::sscanf(v.text.c_str(), "%d:%d:%d.%d", &h, &m, &sec, &ms) < 2)
        throw SqlError(148, 15, "Incorrect time syntax in time string '" + v.text + "' used with WAITFOR.");
    int64_t total = ((h * 60LL + m) * 60 + sec) * 1000 + ms;
    if (st.target == "time") {
        const DateTimeValue now = DateTimeValue::Now();
        total = (total - now.ms + 86400000LL) % 86400000LL;
    }
    // Sleeps in slices so that Cancel and KILL end it promptly.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(total);
    while (std::chrono::steady_clock::now() < until) {
        if (s_.cancelled)
            throw SqlError(0, 0, "Query was cancelled by user.", SqlError::Scope::Batch);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Executor::RunCheckpoint()
{
    DatabaseInfo info;
    if (!s_.server->FindDatabase(s_.database, &info) || info.dbid == 2)
        return; // tempdb lives in memory and keeps no log
    SqliteStatement::Exec(s_.db, "PRAGMA " + Translator::Quote(s_.database) + ".wal_checkpoint(PASSIVE)");
}

void Executor::RunUpdateStatistics(const ParsedStatement& st)
{
    const ObjectName name = ObjectName::Parse(st.target);
    const std::string db = ResolveDatabase(name.database);
    Catalog catalog(s_.db, db);
    const int64_t id = catalog.Resolve(name.owner, name.name, "U ", CallerUid(catalog));
    if (!id)
        throw SqlError(15009, 16, "The object '" + st.target + "' does not exist in database '" + db +
                                      "' or is invalid for this operation.");
    SqliteStatement::Exec(s_.db, "ANALYZE " + Translator::Quote(db) + "." + Translator::Quote(catalog.StorageName(id)));
}

void Executor::RunKill(const ParsedStatement& st)
{
    const int spid = std::atoi(st.target.c_str());
    if (spid == s_.spid)
        throw SqlError(6104, 16, "Cannot use KILL to kill your own process.");
    if (spid < 1 || spid > 32767 || st.target.find_first_not_of("0123456789") != std::string::npos)
        throw SqlError(6112, 16, "Process ID " + st.target + " is not a valid process ID. Choose a number between 1 "
                                 "and 32767.");
    if (!s_.server->KillSession(spid))
        throw SqlError(6106, 16, "Process ID " + std::to_string(spid) + " is not an active process ID.");
}

void Executor::RunDbcc(const ParsedStatement& st)
{
    SystemProcedures(*this).Dbcc(st, tokens_);
}

bool Executor::IsSwitchInForce(const ParsedStatement& st) const
{
    // Under PARSEONLY only PARSEONLY itself; under NOEXEC either switch.
    // Under the client's hold, nothing.
    if (s_.parseOnlyHeld)
        return false;
    const bool parseOnly = s_.options.parseOnly;
    return st.kind == StatementKind::SetOption && !st.words.empty() &&
           std::all_of(st.words.begin(), st.words.end(), [parseOnly](const std::string& w) {
               return w == "PARSEONLY" || (w == "NOEXEC" && !parseOnly);
           });
}

void Executor::RunSetOption(const ParsedStatement& st)
{
    SessionOptions& o = s_.options;
    const std::string& first = st.words.empty() ? std::string() : st.words[0];
    if (first == "ROWCOUNT" || first == "TEXTSIZE" || first == "LOCK_TIMEOUT" || first == "DATEFIRST") {
        const Value v = st.exprBegin ? Evaluate(st.exprBegin, TypeSpec{"int"}) : Value::Null();
        if (v.IsNull())
            throw SqlError(102, 15, "Incorrect syntax near '" + st.target + "'.", SqlError::Scope::Batch);
        if (first == "ROWCOUNT") o.rowCount = v.integer < 0 ? 0 : v.integer;
        else if (first == "TEXTSIZE") o.textSize = static_cast<int>(v.integer);
        else if (first == "LOCK_TIMEOUT") o.lockTimeout = static_cast<int>(v.integer);
        else {
            if (v.integer < 1 || v.integer > 7)
                throw SqlError(1005, 15, "Line 1: Invalid parameter 1 specified for datefirst.");
            o.dateFirst = static_cast<int>(v.integer);
        }
        return;
    }
    if (first == "DATEFORMAT") {
        const std::string f = executor_detail::LowerText(st.target.empty() ? Evaluate(st.exprBegin).text : st.target);
        if (f != "mdy" && f != "dmy" && f != "ymd" && f != "ydm" && f != "myd" && f != "dym")
            throw SqlError(2741, 16, "SET DATEFORMAT date order '" + f + "' is invalid.");
        o.dateFormat = f;
        return;
    }
    if (first == "LANGUAGE") {
        const std::string l = executor_detail::LowerText(st.target.empty() ? Evaluate(st.exprBegin).text : st.target);
        if (l != "us_english" && l != "english")
            throw SqlError::NotSupported("SET LANGUAGE " + l);
        return;
    }
    if (first == "DEADLOCK_PRIORITY") {
        const std::string p = executor_detail::UpperText(st.target);
        if (p != "LOW" && p != "NORMAL")
            throw SqlError::NotSupported("SET DEADLOCK_PRIORITY " + p);
        return;
    }
    if (first == "TRANSACTION ISOLATION LEVEL") {
        static const char* const levels[] = {"READ UNCOMMITTED", "READ COMMITTED", "REPEATABLE READ", "SERIALIZABLE"};
        if (std::none_of(std::begin(levels), std::end(levels), [&](const char* l) { return st.target == l; }))
            throw SqlError::Syntax(st.target);
        o.isolationLevel = st.target;
        return;
    }
    if (first == "IDENTITY_INSERT") {
        const ObjectName name = ObjectName::Parse(st.message);
        bool hasIdentity = false;
        if (!name.name.empty() && name.name[0] == '#') {
            const std::vector<executor_detail::TemporaryColumn> columns =
                executor_detail::TemporaryColumns(s_.db, name.name);
            if (columns.empty())
                throw SqlError::InvalidObject(st.message);
            for (const executor_detail::TemporaryColumn& c : columns)
                hasIdentity = hasIdentity || c.identity;
        } else {
            Catalog catalog(s_.db, ResolveDatabase(name.database));
            const int64_t id = catalog.ObjectId(name.name, "U ");
            if (!id)
                throw SqlError::InvalidObject(st.message);
            for (const CatalogColumn& c : catalog.Columns(id))
                hasIdentity = hasIdentity || c.identity;
        }
        if (!hasIdentity)
            throw SqlError(8106, 16, "Table '" + name.name + "' does not have the identity property. Cannot perform "
                                     "SET operation.");
        const std::string lower = executor_detail::LowerText(name.name);
        if (st.target == "ON" && !o.identityInsert.empty() && o.identityInsert != lower)
            throw SqlError(8107, 16, "IDENTITY_INSERT is already ON for table '" + o.identityInsert +
                                     "'. Cannot perform SET operation for table '" + name.name + "'.");
        if (st.target == "ON")
            o.identityInsert = lower;
        else if (o.identityInsert == lower)
            o.identityInsert.clear();
        return;
    }
    if (first == "QUERY_GOVERNOR_COST_LIMIT") {
        // 0 is no limit; a limit needs cost estimates, which the server does not make.
        const Value v = st.exprBegin ? Evaluate(st.exprBegin, TypeSpec{"int"}) : Value::Null();
        if (v.IsNull())
            throw SqlError(102, 15, "Incorrect syntax near '" + st.target + "'.", SqlError::Scope::Batch);
        if (v.integer != 0)
            throw SqlError::NotSupported("SET QUERY_GOVERNOR_COST_LIMIT " + std::to_string(v.integer));
        return;
    }
    const bool on = st.target == "ON";
    for (const std::string& w : st.words) {
        if (w == "ANSI_NULLS") o.ansiNulls = on;
        else if (w == "ANSI_NULL_DFLT_ON") o.ansiNullDefaultOn = on;
        else if (w == "ANSI_NULL_DFLT_OFF") o.ansiNullDefaultOn = !on;
        // Recorded: OFF turns division by zero and overflow into NULL (with ARITHABORT off);
        // columns still keep trailing blanks and refuse data that does not fit.
        else if (w == "ANSI_PADDING") o.ansiPadding = on;
        else if (w == "ANSI_WARNINGS") o.ansiWarnings = on;
        // Recorded: the NULL of an arithmetic error comes without a warning either way.
        else if (w == "ARITHIGNORE") o.arithIgnore = on;
        else if (w == "ARITHABORT") o.arithAbort = on;
        else if (w == "CONCAT_NULL_YIELDS_NULL") o.concatNullYieldsNull = on;
        else if (w == "QUOTED_IDENTIFIER") o.quotedIdentifier = on;
        else if (w == "NOCOUNT") o.noCount = on;
        else if (w == "NOEXEC") o.noExec = on;
        else if (w == "PARSEONLY") o.parseOnly = on;
        else if (w == "SHOWPLAN_TEXT") o.showplanText = on;
        else if (w == "STATISTICS TIME") o.statisticsTime = on;
        else if (w == "STATISTICS IO") o.statisticsIo = on;
        else if (w == "IMPLICIT_TRANSACTIONS") o.implicitTransactions = on;
        else if (w == "CURSOR_CLOSE_ON_COMMIT") o.cursorCloseOnCommit = on;
        else if (w == "ANSI_DEFAULTS") {
            o.ansiNulls = o.ansiNullDefaultOn = o.ansiPadding = o.ansiWarnings = on;
            o.cursorCloseOnCommit = o.implicitTransactions = o.quotedIdentifier = on;
        } else if (w == "XACT_ABORT") {
            o.xactAbort = on;
        } else if (w == "FORCEPLAN") {
            // Joins in the order written: a plan choice, the rows are the same either way.
        } else if (w == "NUMERIC_ROUNDABORT" || w == "FMTONLY" ||
                   w == "REMOTE_PROC_TRANSACTIONS" || w == "SHOWPLAN_ALL" ||
                   w == "STATISTICS PROFILE" || w == "STATISTICS XML" || w == "IDENTITY_INSERT" ||
                   w == "OFFSETS" || w == "CONTEXT_INFO") {
            if (on)
                throw SqlError::NotSupported("SET " + w + (on ? " ON" : " OFF"));
        } else {
            throw SqlError(195, 15, "'" + w + "' is not a recognized SET option.", SqlError::Scope::Batch);
        }
    }
}

// --- ALTER TABLE: constraints and column changes ----------------------------------------

namespace executor_detail {

std::vector<std::string> ColumnNames(const std::vector<CatalogColumn>& columns)
{
    std::vector<std::string> names;
    for (const CatalogColumn& c : columns)
        names.push_back(c.name);
    return names;
}

std::vector<std::string> QuotedNames(const std::vector<std::string>& names)
{
    std::vector<std::string> quoted;
    for (const std::string& n : names)
        quoted.push_back(Translator::Quote(n));
    return quoted;
}

} // namespace executor_detail

void Executor::AddConstraints(Catalog& catalog, int64_t id, const std::string& tableName,
                              std::vector<ConstraintDefinition> constraints, bool validate)
{
    const std::vector<CatalogColumn> columns = catalog.Columns(id);
    const std::string storage = catalog.StorageName(id);
    TableRebuild rebuild(s_.db, catalog.Schema(), storage);
    bool hasIdentity = false;
    for (const CatalogColumn& c : columns)
        hasIdentity = hasIdentity || c.identity;
    std::vector<CascadePaths::NewKey> foreignKeys;
    for (ConstraintDefinition& c : constraints) {
        if (catalog.ObjectId(c.name))
            throw SqlError(2714, 16, "There is already an object named '" + c.name + "' in the database.");
        for (const std::string& column : c.columns)
            if (!catalog.ColumnId(id, column))
                throw SqlError(1911, 16, "Column name '" + column + "' does not exist in the target table or view.");
        TableDefinition one;
        if (c.kind == "PK") {
            if (SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + catalog.Table("tw_objects") +
                                                     " WHERE parent_obj = " + std::to_string(id) + " AND xtype = 'PK'") > 0)
                throw SqlError(1779, 16, "Table '" + tableName + "' already has a primary key defined on it.");
            for (const std::string& column : c.columns)
                for (const CatalogColumn& col : columns)
                    if (executor_detail::LowerText(col.name) == executor_detail::LowerText(column) && col.nullable)
                        throw SqlError(8111, 16, "Cannot define PRIMARY KEY constraint on nullable column in table '" +
                                                     tableName + "'.");
        }
        if (c.kind == "F ") {
            const int64_t referenced = catalog.ObjectId(c.refTable, "U ");
            if (!referenced)
                throw SqlError(1767, 16, "Foreign key '" + c.name + "' references invalid table '" + c.refTable + "'.");
            c.refColumns = ForeignKeyTypes::KeyColumnsOf(
                c.name, catalog.ObjectName(referenced),
                ForeignKeyTypes::ReferencedColumns(s_.db, catalog, referenced, c.refColumns));
            const std::vector<CatalogColumn> referencedColumns = catalog.Columns(referenced);
            ForeignKeyTypes::Check(
                c.name, {catalog.ObjectName(id), &columns, c.columns},
                {catalog.ObjectName(referenced), &referencedColumns,
                 ForeignKeyTypes::ReferencedColumns(s_.db, catalog, referenced, c.refColumns)});
            foreignKeys.push_back({c.name, referenced, id, c.deleteCascade, c.updateCascade});
        }
        ConstraintDefinition sqlite = c;
        // The identity column already is SQLite's key: another key is kept unique instead.
        if (c.kind == "PK" && hasIdentity)
            sqlite.kind = "UQ";
        one.constraints.push_back(sqlite);
        rebuild.items.push_back(one.SqliteBody().substr(2));
    }
    CascadePaths::Check(s_.db, catalog, foreignKeys, tableName);
    const std::vector<std::string> names = executor_detail::ColumnNames(columns);
    std::vector<std::string> added;
    for (const ConstraintDefinition& c : constraints)
        added.push_back(c.name);
    try {
        rebuild.Apply(names, executor_detail::QuotedNames(names), validate, added);
    } catch (const SqlError& error) {
        throw AlterConflict(catalog, id, error, constraints, {});
    }

    const int uid = catalog.ObjectUid(id);
    ConstraintStates states(s_.db, catalog);
    for (const ConstraintDefinition& c : constraints) {
        const int64_t constraintId = catalog.AddObject(c.name, c.kind, id, uid);
        if (c.notForReplication)
            states.MarkNotForReplication(constraintId);
        // Added WITH NOCHECK, a key or check has not met the rows already there.
        if (!validate && (c.kind == "F " || c.kind == "C "))
            states.SetTrusted(constraintId, false);
        std::vector<int> keys;
        for (const std::string& column : c.columns)
            keys.push_back(catalog.ColumnId(id, column));
        if (c.kind == "PK" || c.kind == "UQ") {
            const bool clusteredFree = SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " +
                                                                            catalog.Table("tw_indexes") + " WHERE id = " +
                                                                            std::to_string(id) + " AND indid = 1") == 0;
            const bool clustered = c.clustered && clusteredFree;
            const int indid = clustered ? 1 : static_cast<int>(std::max<int64_t>(
                2, SqliteStatement::QueryInt(s_.db, "SELECT max(indid) + 1 FROM " + catalog.Table("tw_indexes") +
                                                        " WHERE id = " + std::to_string(id), 2)));
            catalog.AddIndex(id, indid, c.name, true, clustered, keys, c.name);
        } else if (c.kind == "F ") {
            const int64_t referenced = catalog.ObjectId(c.refTable, "U ");
            std::vector<int> refKeys;
            for (const std::string& column : c.refColumns)
                refKeys.push_back(catalog.ColumnId(referenced, column));
            catalog.AddReference(constraintId, id, referenced, keys, refKeys, c.deleteCascade, c.updateCascade);
        } else if (c.kind == "C ") {
            catalog.SetText(constraintId, c.checkText);
        }
    }
    // Rows with a NULL key twice pass SQLite's own index: not the key's.
    for (const std::string& twice : NullKeys::Sync(s_.db, catalog, id))
        for (const ConstraintDefinition& c : constraints)
            if (c.name == twice)
                throw SqlError::ConstraintNotCreated(
                    DuplicateKeyFound(catalog.Table(Translator::Quote(catalog.StorageName(id))),
                                      OwnedTableName(catalog, id), c.name, c.columns)
                        .value_or(ErrorMapper::FromSqlite(s_.db, "UNIQUE constraint failed")));
}

Executor::DefaultFor Executor::ReadDefaultFor(size_t at)
{
    DefaultFor d;
    if (tokens_[at].Is("CONSTRAINT")) {
        d.name = tokens_[at + 1].text;
        at += 2;
    }
    ++at; // DEFAULT
    Translator translator(tokens_, text_, this);
    const Translation value = translator.Expression(at);
    const size_t textEnd = value.end < tokens_.size() ? tokens_[value.end].offset : text_.size();
    d.written = text_.substr(tokens_[at].offset, textEnd - tokens_[at].offset);
    while (!d.written.empty() && (d.written.back() == ' ' || d.written.back() == '\n' || d.written.back() == '\r'))
        d.written.pop_back();
    if (!tokens_[value.end].Is("FOR") || !tokens_[value.end + 1].IsName())
        throw SqlError::Syntax(tokens_[value.end].text);
    d.sql = value.sql;
    d.column = tokens_[value.end + 1].text;
    return d;
}

void Executor::AddDefaultFor(Catalog& catalog, int64_t id, const std::string& tableName, size_t at)
{
    DefaultFor d = ReadDefaultFor(at);
    const int colid = catalog.ColumnId(id, d.column);
    std::vector<CatalogColumn> columns = catalog.Columns(id);
    const CatalogColumn* target = colid ? &columns[colid - 1] : nullptr;
    executor_detail::CheckDefaultTarget(tableName, target ? target->name : d.column, target != nullptr,
                                        target && target->identity, target && target->defaultId);
    if (d.name.empty())
        d.name = TableDefinition::GeneratedName("DF", tableName, target->name);
    if (catalog.ObjectId(d.name))
        throw SqlError(2714, 16, "There is already an object named '" + d.name + "' in the database.");

    const int64_t defaultId = catalog.AddObject(d.name, Catalog::kDefault, id, catalog.ObjectUid(id));
    catalog.SetText(defaultId, "(" + d.written + ")");
    SetColumnDefault(catalog, id, colid, d.sql, defaultId);
}

void Executor::SetColumnDefault(Catalog& catalog, int64_t id, int colid, const std::string& defaultSql,
                                int64_t defaultId)
{
    const std::vector<CatalogColumn> columns = catalog.Columns(id);
    TableRebuild rebuild(s_.db, catalog.Schema(), catalog.StorageName(id));
    ColumnDefinition changed;
    changed.column = columns[colid - 1];
    changed.defaultSql = defaultSql;
    rebuild.items[rebuild.ColumnItem(changed.column.name)] = TableDefinition().SqliteColumn(changed);
    // A default changes no row: the rows stay as they are.
    const std::vector<std::string> names = executor_detail::ColumnNames(columns);
    rebuild.Apply(names, executor_detail::QuotedNames(names), false);
    SqliteStatement set(s_.db, "UPDATE " + catalog.Table("tw_columns") + " SET cdefault = ? WHERE id = ? AND colid = ?");
    set.Bind(1, defaultId).Bind(2, id).Bind(3, int64_t{colid}).Step();
}

std::string Executor::BoundExpression(Catalog& catalog, int64_t objectId, const std::string& column)
{
    // The kept text is "CREATE DEFAULT name AS expression" or "CREATE RULE name AS condition".
    std::string text = catalog.Text(objectId);
    std::vector<Token> tokens = Lexer(text, true).Tokenize();
    if (!column.empty()) {
        std::string quoted = "[";
        for (char ch : column)
            quoted += ch == ']' ? std::string("]]") : std::string(1, ch);
        quoted += "]";
        // From the end, so that the earlier tokens' offsets stay right.
        for (auto t = tokens.rbegin(); t != tokens.rend(); ++t)
            if (t->kind == TokenKind::Variable)
                text.replace(t->offset, t->length, quoted);
        tokens = Lexer(text, true).Tokenize();
    }
    size_t at = 0;
    while (at < tokens.size() && tokens[at].kind != TokenKind::End && !tokens[at].Is("AS"))
        ++at;
    if (!objectId || at + 1 >= tokens.size())
        return {};
    return Translator(tokens, text, this).Expression(at + 1).sql;
}

void Executor::BindRule(Catalog& catalog, int64_t ruleId, int64_t id, int colid)
{
    const std::vector<CatalogColumn> columns = catalog.Columns(id);
    const std::string column = columns[colid - 1].name;
    const std::string sql = BoundExpression(catalog, ruleId, column);
    BeginImplicitTransaction(true);
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_bind");
    try {
        TableRebuild rebuild(s_.db, catalog.Schema(), catalog.StorageName(id));
        // The check is named after the column; a failed one is SQL Server's rule conflict (RunChange).
        const std::string name = "tw_rule_" + column;
        const int item = rebuild.ConstraintItem(name);
        if (item >= 0)
            rebuild.items.erase(rebuild.items.begin() + item);
        if (ruleId)
            rebuild.items.push_back("CONSTRAINT " + Translator::Quote(name) + " CHECK (" + sql + ")");
        const std::vector<std::string> names = executor_detail::ColumnNames(columns);
        rebuild.Apply(names, executor_detail::QuotedNames(names), false);
        catalog.SetRule(id, colid, ruleId);
        SqliteStatement::Exec(s_.db, "RELEASE tw_bind");
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_bind; RELEASE tw_bind", nullptr, nullptr, nullptr);
        throw;
    }
}

void Executor::AddIdentityColumn(Catalog& catalog, int64_t id, const std::string& tableName,
                                 const TableDefinition& def, ColumnDefinition& added, int colid)
{
    const std::vector<CatalogColumn> columns = catalog.Columns(id);
    added.column.nullable = false;
    const std::string storage = catalog.StorageName(id);
    TableRebuild rebuild(s_.db, catalog.Schema(), storage);
    const int64_t rows = SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + catalog.Table(Translator::Quote(storage)));
    executor_detail::CheckIdentityAdded(
        tableName, std::any_of(columns.begin(), columns.end(), [](const CatalogColumn& c) { return c.identity; }),
        rebuild.items, added, rows);
    int last = -1;
    for (const CatalogColumn& c : columns)
        last = std::max(last, rebuild.ColumnItem(c.name));
    rebuild.items.insert(rebuild.items.begin() + last + 1, def.SqliteColumn(added));
    // The rows are numbered in the order they were put in.
    std::vector<std::string> names = executor_detail::ColumnNames(columns);
    std::vector<std::string> sources = executor_detail::QuotedNames(names);
    names.push_back(added.column.name);
    sources.push_back(executor_detail::IdentityNumbers(added));
    rebuild.Apply(names, sources, false);
    executor_detail::ContinueIdentity(s_.db, catalog.Schema(), storage, added, rows);
    catalog.SetIdentityRule(id, added.identitySeed, added.identityIncrement, added.identityNotForReplication);
    std::vector<CatalogColumn> one{added.column};
    catalog.AddColumns(-id, one);
    SqliteStatement fix(s_.db, "UPDATE " + catalog.Table("tw_columns") + " SET id = ?, colid = ? WHERE id = ?");
    fix.Bind(1, id).Bind(2, int64_t{colid}).Bind(3, -id).Step();
}

void Executor::BindTypeRules(Catalog& catalog, int64_t id, int firstColid)
{
    const std::vector<CatalogColumn> columns = catalog.Columns(id);
    for (int colid = firstColid; colid <= static_cast<int>(columns.size()); ++colid) {
        const int userType = columns[colid - 1].type.userType;
        if (const int64_t rule = userType ? catalog.RuleOf(Catalog::kTypeRule, userType) : 0)
            BindRule(catalog, rule, id, colid);
    }
}

void Executor::BindDefault(Catalog& catalog, int64_t defaultId, int64_t id, int colid)
{
    const std::string sql = BoundExpression(catalog, defaultId, {});
    BeginImplicitTransaction(true);
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_bind");
    try {
        SetColumnDefault(catalog, id, colid, sql, defaultId);
        SqliteStatement::Exec(s_.db, "RELEASE tw_bind");
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_bind; RELEASE tw_bind", nullptr, nullptr, nullptr);
        throw;
    }
}

void Executor::SwitchConstraints(Catalog& catalog, int64_t id, const std::string& tableName, const ParsedStatement& st)
{
    (void)tableName;
    const bool enable = st.words[0] == "CHECK";
    // Switching a constraint back on checks the rows only when asked (WITH CHECK).
    const bool validate = enable && st.words[1] == "CHECK";
    std::vector<std::pair<int64_t, std::string>> chosen;
    const std::string query = "SELECT id, name FROM " + catalog.Table("tw_objects") +
                              " WHERE parent_obj = ? AND xtype IN ('F ', 'C ')";
    if (tokens_[st.exprBegin].Is("ALL")) {
        SqliteStatement all(s_.db, query + " ORDER BY id");
        all.Bind(1, id);
        while (all.Step())
            chosen.emplace_back(all.Int(0), all.Text(1));
    } else {
        for (size_t i = st.exprBegin; i < st.end; i += 2) {
            SqliteStatement one(s_.db, query + " AND name = ?");
            one.Bind(1, id).Bind(2, tokens_[i].text);
            if (!one.Step())
                throw executor_detail::NoSuchConstraint(tokens_[i].text);
            chosen.emplace_back(one.Int(0), one.Text(1));
        }
    }
    TableRebuild rebuild(s_.db, catalog.Schema(), catalog.StorageName(id));
    bool changed = false;
    for (const auto& constraint : chosen) {
        SqliteStatement disabled(s_.db, "SELECT item FROM " + catalog.Table("tw_disabled") + " WHERE id = ?");
        disabled.Bind(1, constraint.first);
        const bool isDisabled = disabled.Step();
        if (enable && isDisabled) {
            rebuild.items.push_back(disabled.Text(0));
            SqliteStatement del(s_.db, "DELETE FROM " + catalog.Table("tw_disabled") + " WHERE id = ?");
            del.Bind(1, constraint.first).Step();
            changed = true;
        } else if (!enable && !isDisabled) {
            const int item = rebuild.ConstraintItem(constraint.second);
            if (item < 0)
                continue;
            SqliteStatement keep(s_.db, "INSERT INTO " + catalog.Table("tw_disabled") + " (id, item) VALUES (?, ?)");
            keep.Bind(1, constraint.first).Bind(2, rebuild.items[static_cast<size_t>(item)]).Step();
            rebuild.items.erase(rebuild.items.begin() + item);
            changed = true;
        }
    }
    // Switched off, a constraint is no longer trusted; switched on it is trusted
    // again only when the rows were checked against it (WITH CHECK).
    ConstraintStates states(s_.db, catalog);
    for (const auto& constraint : chosen)
        if (!enable || validate)
            states.SetTrusted(constraint.first, validate);
    if (!changed && !validate)
        return;
    const std::vector<std::string> names = executor_detail::ColumnNames(catalog.Columns(id));
    std::vector<int64_t> checked;
    std::vector<std::string> checkedNames;
    for (const auto& constraint : chosen) {
        checked.push_back(constraint.first);
        checkedNames.push_back(constraint.second);
    }
    try {
        rebuild.Apply(names, executor_detail::QuotedNames(names), validate, checkedNames);
    } catch (const SqlError& error) {
        throw AlterConflict(catalog, id, error, {}, checked);
    }
}

SqlError Executor::DuplicateKeyConflict(Catalog& catalog, int64_t id, const SqlError& error,
                                        const std::vector<ConstraintDefinition>& added)
{
    // SQL Server builds the key's index over the rows there and names the
    // first key value it finds twice.
    for (const ConstraintDefinition& c : added) {
        if (c.kind != "PK" && c.kind != "UQ")
            continue;
        if (std::optional<SqlError> twice = DuplicateKeyFound(catalog.Table(Translator::Quote(catalog.StorageName(id))),
                                                              OwnedTableName(catalog, id), c.name, c.columns))
            return SqlError::ConstraintNotCreated(*twice);
    }
    return error;
}

std::optional<SqlError> Executor::DuplicateKeyFound(const std::string& table, const std::string& object,
                                                    const std::string& key, const std::vector<std::string>& columns)
{
    std::string list;
    for (const std::string& column : columns)
        list += (list.empty() ? "" : ", ") + Translator::Quote(column);
    SqliteStatement twice(s_.db, "SELECT " + list + " FROM " + table + " GROUP BY " + list +
                                     " HAVING count(*) > 1 LIMIT 1");
    if (!twice.Step())
        return std::nullopt;
    std::string value;
    for (size_t i = 0; i < columns.size(); ++i)
        value += (i ? ", " : "") + (twice.IsNull(static_cast<int>(i)) ? std::string("<NULL>")
                                                                      : twice.Text(static_cast<int>(i)));
    return SqlError(1505, 16, "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the "
                              "object name '" + object + "' and the index name '" + key +
                              "'. The duplicate key value is (" + value + ").");
}

namespace executor_detail {

// The column a check's tokens name, when they name one only; empty otherwise.
std::string CheckedColumn(const std::vector<Token>& check, const std::vector<std::string>& columns)
{
    std::string column;
    int named = 0;
    for (const std::string& c : columns)
        for (const Token& token : check)
            if (token.IsName() && LowerText(token.text) == LowerText(c)) {
                column = c;
                ++named;
                break;
            }
    return named == 1 ? column : std::string();
}

SqlError CheckConflict(const std::string& verb, const std::string& check, const std::string& database,
                       const std::string& table, const std::string& column)
{
    return SqlError(547, 16, "The " + verb + " statement conflicted with the CHECK constraint \"" + check +
                                 "\". The conflict occurred in database \"" + database + "\", table \"" + table + "\"" +
                                 (column.empty() ? "." : ", column '" + column + "'."),
                    SqlError::Scope::Statement);
}

// Where "CONSTRAINT name KEYWORD (...)" is in SQLite text's tokens: the
// index of CONSTRAINT, and that of the closing parenthesis (of the end when
// the text ends first); false when the text has no such clause.
bool FindNamedClause(const std::vector<Token>& tokens, const std::string& name, const char* keyword, size_t* first,
                     size_t* close)
{
    for (size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (!tokens[i].Is("CONSTRAINT") || LowerText(tokens[i + 1].text) != LowerText(name) ||
            !tokens[i + 2].Is(keyword) || !tokens[i + 3].IsOp("("))
            continue;
        size_t end = i + 4;
        for (int level = 1; end < tokens.size() && tokens[end].kind != TokenKind::End; ++end) {
            level += tokens[end].IsOp("(") ? 1 : tokens[end].IsOp(")") ? -1 : 0;
            if (level == 0)
                break;
        }
        *first = i;
        *close = end;
        return true;
    }
    return false;
}

// The tokens of check `name` in the SQLite text of a table.
std::vector<Token> CheckInTableText(const std::string& sql, const std::string& name)
{
    const std::vector<Token> tokens = Lexer(sql, true).Tokenize();
    size_t first = 0, close = 0;
    if (!FindNamedClause(tokens, name, "CHECK", &first, &close))
        return {};
    return std::vector<Token>(tokens.begin() + static_cast<std::ptrdiff_t>(first + 4),
                              tokens.begin() + static_cast<std::ptrdiff_t>(close));
}

} // namespace executor_detail

namespace executor_detail {

// The items of a table's SQLite text between its outer parentheses: its
// columns and its table constraints, split at the commas outside parentheses,
// quoted names and strings.
std::vector<std::string> TableItems(const std::string& sql)
{
    std::vector<std::string> items;
    const size_t open = sql.find('('), close = sql.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return items;
    std::string item;
    int level = 0;
    char quote = 0;
    for (size_t i = open + 1; i < close; ++i) {
        const char c = sql[i];
        if (quote) {
            quote = c == quote ? 0 : quote; // a doubled quote closes and opens again
        } else if (c == '"' || c == '\'' || c == '[' || c == '`') {
            quote = c == '[' ? ']' : c;
        } else if (c == '(') {
            ++level;
        } else if (c == ')') {
            --level;
        } else if (c == ',' && level == 0) {
            items.push_back(item);
            item.clear();
            continue;
        }
        item += c;
    }
    items.push_back(item);
    for (std::string& i : items)
        i = i.substr(std::min(i.find_first_not_of(' '), i.size()));
    return items;
}

// The name an item of TableItems begins with, in lower case: a column's, or
// after CONSTRAINT a table constraint's.
std::string ItemName(const std::string& item)
{
    const std::vector<Token> tokens = Lexer(item, true).Tokenize();
    const size_t at = !tokens.empty() && tokens[0].Is("CONSTRAINT") ? 1 : 0;
    return at < tokens.size() ? LowerText(tokens[at].text) : std::string();
}

bool IsConstraintItem(const std::string& item)
{
    const std::vector<Token> tokens = Lexer(item, true).Tokenize();
    return !tokens.empty() && tokens[0].Is("CONSTRAINT");
}

// A check of a temporary table switched off is kept in its text, made to
// hold whatever the row: CHECK ('tw_nocheck' IS NOT NULL OR (expression)).
std::string SwitchedCheck(const std::string& item, bool on)
{
    static const std::string kOff = "'tw_nocheck' IS NOT NULL OR (";
    const std::vector<Token> tokens = Lexer(item, true).Tokenize();
    const size_t open = tokens[3].offset + 1, close = item.rfind(')');
    const bool off = item.compare(open, kOff.size(), kOff) == 0;
    if (on != off)
        return item;
    if (!on)
        return item.substr(0, open) + kOff + item.substr(open, close - open) + "))";
    return item.substr(0, open) + item.substr(open + kOff.size(), close - 1 - open - kOff.size()) + ")";
}

// Takes default `name` out of a column's text; false when the column has no such default.
bool DropColumnDefault(std::string& item, const std::string& name)
{
    const std::vector<Token> tokens = Lexer(item, true).Tokenize();
    size_t first = 0, close = 0;
    if (!FindNamedClause(tokens, name, "DEFAULT", &first, &close) || close >= tokens.size() ||
        tokens[close].kind == TokenKind::End)
        return false;
    size_t from = tokens[first].offset;
    while (from > 0 && item[from - 1] == ' ')
        --from;
    item.erase(from, tokens[close].offset + 1 - from);
    return true;
}

// Whether SQLite text names `column` (a quoted name, or one bare).
bool NamesColumn(const std::string& sql, const std::string& column)
{
    for (const Token& token : Lexer(sql, true).Tokenize())
        if (token.IsName() && LowerText(token.text) == LowerText(column))
            return true;
    return false;
}

} // namespace executor_detail

// A session's temporary table, which has no catalogue, altered in its SQLite
// text: columns added (an identity too), dropped or retyped, defaults and
// table constraints added or dropped, checks switched off and on; the table
// is made again under that text and its rows copied in.
void Executor::RunAlterTemporaryTable(const ParsedStatement& st, const std::string& table)
{
    using executor_detail::LowerText;
    const std::string quoted = "temp." + Translator::Quote(table);
    SqliteStatement source(s_.db, "SELECT sql FROM temp.sqlite_master WHERE type = 'table' AND name = ?");
    source.Bind(1, table);
    if (!source.Step())
        throw SqlError(4902, 16, "Cannot find the object \"" + table + "\" because it does not exist or you do "
                                 "not have permissions.");
    const std::string sql = source.Text(0);
    source.Reset();
    std::vector<std::string> items = executor_detail::TableItems(sql);
    auto itemOf = [&](const std::string& name, bool constraint) {
        for (size_t i = 0; i < items.size(); ++i)
            if (executor_detail::IsConstraintItem(items[i]) == constraint &&
                executor_detail::ItemName(items[i]) == LowerText(name))
                return i;
        return items.size();
    };
    // What else the table has: its indexes, and the triggers that keep its dates canonical.
    std::vector<std::pair<std::string, std::string>> dependents;
    SqliteStatement others(s_.db, "SELECT name, sql FROM temp.sqlite_master WHERE type IN ('index', 'trigger') AND "
                                  "tbl_name = ? AND sql IS NOT NULL");
    others.Bind(1, table);
    while (others.Step())
        dependents.emplace_back(others.Text(0), others.Text(1));
    others.Reset();
    // What holds column `column` (item `at`) as it is: its own default, the
    // table's constraints that name it, its indexes.
    auto holders = [&](size_t at, const std::string& column) {
        std::vector<ColumnHolder> objects;
        const std::vector<Token> written = Lexer(items[at], true).Tokenize();
        for (size_t k = 0; k + 2 < written.size(); ++k)
            if (written[k].Is("CONSTRAINT") && written[k + 2].Is("DEFAULT"))
                objects.push_back({"object", written[k + 1].text});
        for (size_t i = 0; i < items.size(); ++i)
            if (executor_detail::IsConstraintItem(items[i]) && executor_detail::NamesColumn(items[i], column))
                objects.push_back({"object", Lexer(items[i], true).Tokenize()[1].text});
        // The index keeping a unique key's NULL keys is the key's own, named already.
        for (const auto& [name, text] : dependents)
            if (text.rfind("CREATE TRIGGER", 0) != 0 && NullKeys::KeyOf(table, name).empty() &&
                executor_detail::NamesColumn(text.substr(text.find(" ON ")), column))
                objects.push_back({"index", name.substr(name.find('$') + 1)});
        return objects;
    };
    // A column that is gone or retyped takes its date triggers with it; what holds it keeps it.
    std::vector<std::string> changedColumns;
    auto release = [&](size_t at, const std::string& column, const char* clause) {
        const std::vector<ColumnHolder> objects = holders(at, column);
        if (!objects.empty())
            executor_detail::RefuseChangingColumn(clause, column, objects);
        changedColumns.push_back(LowerText(column));
    };
    // Whether a column's default or a table constraint has the name already.
    auto named = [&](const std::string& name) {
        for (const std::string& item : items) {
            const std::vector<Token> written = Lexer(item, true).Tokenize();
            for (size_t k = 0; k + 1 < written.size(); ++k)
                if (written[k].Is("CONSTRAINT") && LowerText(written[k + 1].text) == LowerText(name))
                    return true;
        }
        return false;
    };
    const std::vector<executor_detail::TemporaryColumn> columns = executor_detail::TemporaryColumns(s_.db, table);
    const bool hasIdentity = std::any_of(columns.begin(), columns.end(),
                                         [](const executor_detail::TemporaryColumn& c) { return c.identity; });
    std::vector<CatalogColumn> datesAdded;
    std::optional<ColumnDefinition> numbered; // an identity column added, its rows numbered
    // The rows copied are held to the engine's own checks, and to the checks
    // being added or switched on WITH CHECK, but for a change that adds nothing
    // to check; a check switched on unchecked keeps the rows it found.
    bool validate = true;
    std::vector<std::string> checked;
    std::vector<std::pair<std::string, SessionState::TemporaryCheck>> checksKept; // checks added
    std::vector<std::pair<std::string, bool>> trustKept;                           // checks switched
    const int64_t rows = SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + quoted);
    const std::string first = st.words.empty() ? std::string() : st.words[0];
    if (first == "ALTER") {
        const std::string column = tokens_[st.exprBegin].text;
        const size_t at = itemOf(column, false);
        if (at == items.size())
            throw SqlError(4924, 16, "ALTER TABLE ALTER COLUMN failed because column '" + column +
                                         "' does not exist in table '" + table + "'.");
        release(at, column, "ALTER COLUMN");
        size_t end = st.exprBegin + 1;
        ColumnDefinition c;
        c.column.name = Lexer(items[at], true).Tokenize()[0].text;
        c.column.type = Translator(tokens_, text_, nullptr).Type(st.exprBegin + 1, end);
        if (!c.column.type.IsSupported())
            throw SqlError(2715, 16, "Column or parameter #" + std::to_string(at + 1) + ": Cannot find data type " +
                                         tokens_[st.exprBegin + 1].text + ".");
        c.column.nullable = !(tokens_[end].Is("NOT") && tokens_[end + 1].Is("NULL")) &&
                            (tokens_[end].Is("NULL") || s_.options.ansiNullDefaultOn);
        items[at] = TableDefinition{}.SqliteColumn(c);
        if (c.column.type.IsDateTime())
            datesAdded.push_back(c.column);
    } else if (first == "DROP" && tokens_[st.exprBegin].Is("CONSTRAINT")) {
        const std::string constraint = tokens_[st.exprBegin + 1].text;
        const size_t at = itemOf(constraint, true);
        bool found = at != items.size();
        if (found)
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
        // A column's default is named in the column's own text.
        for (size_t i = 0; !found && i < items.size(); ++i)
            found = executor_detail::DropColumnDefault(items[i], constraint);
        if (!found)
            throw SqlError(3728, 16, "'" + constraint + "' is not a constraint.");
        validate = false;
    } else if (first == "DROP") {
        for (size_t i = st.exprBegin;; ++i) {
            const std::string column = tokens_[i].text;
            const size_t at = itemOf(column, false);
            if (at == items.size())
                throw SqlError(4924, 16, "ALTER TABLE DROP COLUMN failed because column '" + column +
                                             "' does not exist in table '" + table + "'.");
            release(at, column, "DROP COLUMN");
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
            if (!tokens_[i + 1].IsOp(","))
                break;
            i += tokens_[i + 2].Is("COLUMN") ? 2 : 1;
        }
        validate = false;
    } else if (first == "ADD" && (tokens_[st.exprBegin].Is("DEFAULT") ||
                                  (tokens_[st.exprBegin].Is("CONSTRAINT") && tokens_[st.exprBegin + 2].Is("DEFAULT")))) {
        const DefaultFor d = ReadDefaultFor(st.exprBegin);
        const size_t at = itemOf(d.column, false);
        const std::vector<Token> written = at < items.size() ? Lexer(items[at], true).Tokenize() : std::vector<Token>{};
        ColumnDefinition c;
        c.column.name = written.empty() ? d.column : written[0].text;
        const auto has = [&written](const char* word) {
            return std::any_of(written.begin(), written.end(), [word](const Token& t) { return t.Is(word); });
        };
        executor_detail::CheckDefaultTarget(table, c.column.name, !written.empty(), has("AUTOINCREMENT"), has("DEFAULT"));
        c.defaultName = d.name.empty() ? TableDefinition::GeneratedName("DF", table, c.column.name) : d.name;
        if (named(c.defaultName))
            throw SqlError(2714, 16, "There is already an object named '" + c.defaultName + "' in the database.");
        for (const executor_detail::TemporaryColumn& column : columns)
            if (LowerText(column.name) == LowerText(c.column.name))
                c.column.type = column.type;
        c.defaultSql = d.sql;
        items[at] += TableDefinition::DefaultClause(c);
        validate = false;
    } else if (first == "ADD") {
        TableDefinition def =
            TableDefinition::Parse(tokens_, text_, st.exprBegin, this, table, s_.options.ansiNullDefaultOn, true);
        SkipTemporaryKeys(def);
        for (const ColumnDefinition& c : def.columns) {
            if (itemOf(c.column.name, false) != items.size())
                throw SqlError(2705, 16, "Column names in each table must be unique. Column name '" + c.column.name +
                                             "' in table '" + table + "' is specified more than once.");
            if (c.column.identity) {
                executor_detail::CheckIdentityAdded(table, hasIdentity, items, c, rows);
                numbered = c;
                continue;
            }
            if (!c.column.nullable && c.defaultSql.empty() && rows > 0)
                throw SqlError(4901, 16, "ALTER TABLE only allows columns to be added that can contain nulls or "
                                         "have a DEFAULT definition specified. Column '" + c.column.name +
                                         "' cannot be added to table '" + table + "' because it does not allow "
                                         "nulls and does not specify a DEFAULT definition.");
            if (c.column.type.IsDateTime())
                datesAdded.push_back(c.column);
        }
        for (const ConstraintDefinition& c : def.constraints)
            if (named(c.name))
                throw SqlError(2714, 16, "There is already an object named '" + c.name + "' in the database.");
        // Columns come before the table's constraints in SQLite's text.
        size_t columnEnd = 0;
        while (columnEnd < items.size() && !executor_detail::IsConstraintItem(items[columnEnd]))
            ++columnEnd;
        for (const std::string& item : executor_detail::TableItems("(" + def.SqliteBody() + ")")) {
            if (item.empty())
                continue;
            if (executor_detail::IsConstraintItem(item))
                items.push_back(item);
            else
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(columnEnd++), item);
        }
        // Only what is added is checked: new constraints (unless WITH NOCHECK), and the defaults new columns take.
        const bool unchecked = st.words.size() >= 2 && st.words[1] == "NOCHECK";
        for (const ConstraintDefinition& c : def.constraints) {
            if (!unchecked)
                checked.push_back(c.name);
            if (c.kind == "C ")
                checksKept.emplace_back(LowerText(c.name), SessionState::TemporaryCheck{c.checkText, !unchecked});
        }
    } else if (first == "CHECK" || first == "NOCHECK") {
        // Checks switched off stay in the table's text, kept from holding.
        auto isCheck = [&](size_t at) {
            const std::vector<Token> written = Lexer(items[at], true).Tokenize();
            return written.size() > 3 && written[0].Is("CONSTRAINT") && written[2].Is("CHECK") &&
                   LowerText(written[1].text).rfind("tw_", 0) != 0;
        };
        std::vector<size_t> chosen;
        if (tokens_[st.exprBegin].Is("ALL")) {
            for (size_t i = 0; i < items.size(); ++i)
                if (isCheck(i))
                    chosen.push_back(i);
        } else {
            for (size_t i = st.exprBegin; i < st.end; i += 2) {
                const size_t at = itemOf(tokens_[i].text, true);
                if (at == items.size() || !isCheck(at))
                    throw executor_detail::NoSuchConstraint(tokens_[i].text);
                chosen.push_back(at);
            }
        }
        for (const size_t at : chosen)
            items[at] = executor_detail::SwitchedCheck(items[at], first == "CHECK");
        // Switched back on, a check looks at the rows there only when asked (WITH CHECK).
        validate = first == "CHECK" && st.words[1] == "CHECK";
        for (const size_t at : chosen)
            checked.push_back(Lexer(items[at], true).Tokenize()[1].text);
        // Switched off a check is not trusted; switched on, only once its rows were checked.
        if (first == "NOCHECK" || validate)
            for (const std::string& name : checked)
                trustKept.emplace_back(LowerText(name), validate);
    } else {
        throw SqlError::NotSupported("this ALTER TABLE of a temporary table");
    }
    // The columns kept, copied by name into the table made again; an identity
    // column added numbers the rows.
    std::string kept;
    for (const executor_detail::TemporaryColumn& c : columns)
        if (itemOf(c.name, false) != items.size())
            kept += (kept.empty() ? "" : ", ") + Translator::Quote(c.name);
    std::string targets = kept, sources = kept;
    if (numbered) {
        targets += ", " + Translator::Quote(numbered->column.name);
        sources += ", " + executor_detail::IdentityNumbers(*numbered);
    }
    std::string body;
    for (const std::string& item : items)
        body += (body.empty() ? "" : ", ") + item;
    // Made again, the table keeps its number.
    const int64_t number = SqlFunctions::TemporaryTableId(s_, table);
    BeginImplicitTransaction(true);
    const std::string rebuilt = "#tw_alter " + table;
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_ddl");
    try {
        const IdentityKept identity(s_.db, "temp", table);
        SqliteStatement::Exec(s_.db, "CREATE TABLE temp." + Translator::Quote(rebuilt) + " (" + body + ")");
        try {
            {
                const ChecksIgnored ignored(s_.db, true);
                SqliteStatement::Exec(s_.db, "INSERT INTO temp." + Translator::Quote(rebuilt) + " (" + targets +
                                                 ") SELECT " + sources + " FROM " + quoted);
            }
            if (validate)
                HoldChecks(s_.db, "temp." + Translator::Quote(rebuilt), body, checked);
        } catch (const SqlError& e) {
            const std::string text = e.what();
            const std::string mark = "CHECK constraint \"";
            const size_t at = text.find(mark);
            if (e.number != 547 || at == std::string::npos)
                throw;
            const size_t start = at + mark.size();
            const std::string check = text.substr(start, std::max(text.rfind('"'), start) - start);
            std::vector<std::string> columns;
            for (const executor_detail::TemporaryColumn& c : executor_detail::TemporaryColumns(s_.db, rebuilt))
                columns.push_back(c.name);
            throw executor_detail::CheckConflict(
                "ALTER TABLE", check, "tempdb", "dbo." + table,
                executor_detail::CheckedColumn(executor_detail::CheckInTableText(body, check), columns));
        }
        SqliteStatement::Exec(s_.db, "DROP TABLE " + quoted);
        SqliteStatement::Exec(s_.db, "ALTER TABLE temp." + Translator::Quote(rebuilt) + " RENAME TO " +
                                         Translator::Quote(table));
        identity.Restore();
        for (const auto& dependent : dependents) {
            const std::string& text = dependent.second;
            const std::string lowerName = LowerText(dependent.first);
            const bool dateTrigger = text.rfind("CREATE TRIGGER", 0) == 0;
            const bool gone = std::any_of(changedColumns.begin(), changedColumns.end(), [&](const std::string& c) {
                return dateTrigger && lowerName.find("_" + c + "_") != std::string::npos;
            });
            if (!gone)
                SqliteStatement::Exec(s_.db, text);
        }
        for (const CatalogColumn& c : datesAdded)
            NormaliseDates("temp", table, c);
        if (numbered) {
            executor_detail::ContinueIdentity(s_.db, "temp", table, *numbered, rows);
            if (numbered->identitySeed != 1 || numbered->identityIncrement != 1)
                s_.options.temporaryIdentities[LowerText(table)] = {numbered->column.name, numbered->identitySeed,
                                                                    numbered->identityIncrement};
        }
        NullKeys::Sync(s_.db, "temp", table, TemporaryNullKeys(table));
        SqliteStatement::Exec(s_.db, "RELEASE tw_ddl");
        s_.temporaryIds[LowerText(table)] = number;
        auto& checks = s_.temporaryChecks[LowerText(table)];
        for (const auto& [name, check] : checksKept)
            checks[name] = check;
        for (const auto& [name, trusted] : trustKept)
            checks[name].trusted = trusted;
    } catch (...) {
        sqlite3_exec(s_.db, "ROLLBACK TO tw_ddl; RELEASE tw_ddl", nullptr, nullptr, nullptr);
        throw;
    }
}

SqlError Executor::AlterConflict(Catalog& catalog, int64_t id, const SqlError& error,
                                 const std::vector<ConstraintDefinition>& added, const std::vector<int64_t>& checked)
{
    if (error.number == 2627)
        return DuplicateKeyConflict(catalog, id, error, added);
    if (error.number != 547)
        return error;
    const std::string text = error.what();
    const std::string where = "The conflict occurred in database \"" + catalog.Schema() + "\", table \"";
    auto tableOf = [&](int64_t table) { return OwnedTableName(catalog, table); };
    const std::string checkMark = "conflicted with the CHECK constraint \"";
    if (const size_t at = text.find(checkMark); at != std::string::npos) {
        // The name runs to the last quote: it may hold quotes itself.
        const size_t start = at + checkMark.size();
        const std::string name = text.substr(start, std::max(text.rfind('"'), start) - start);
        std::string expression;
        for (const ConstraintDefinition& c : added)
            if (executor_detail::LowerText(c.name) == executor_detail::LowerText(name))
                expression = c.checkText;
        if (expression.empty())
            if (const int64_t constraint = catalog.ObjectId(name, "C "))
                expression = catalog.Text(constraint);
        std::vector<std::string> columns;
        for (const CatalogColumn& c : catalog.Columns(id))
            columns.push_back(c.name);
        return executor_detail::CheckConflict("ALTER TABLE", name, catalog.Schema(), tableOf(id),
                                              executor_detail::CheckedColumn(Lexer(expression, true).Tokenize(),
                                                                             columns));
    }
    if (text.find("FOREIGN KEY") == std::string::npos)
        return error;
    // The key the rows break (named in the refusal when it could be told), and
    // the table and first column it refers to.
    const std::string keyMark = "FOREIGN KEY constraint \"";
    const size_t named = text.find(keyMark);
    const std::string broken =
        named == std::string::npos ? std::string()
                                   : text.substr(named + keyMark.size(),
                                                 text.find("\". ", named + keyMark.size()) - named - keyMark.size());
    auto isBroken = [&broken](const std::string& key) {
        return broken.empty() || executor_detail::LowerText(key) == executor_detail::LowerText(broken);
    };
    std::string name;
    int64_t referenced = 0;
    std::string column;
    for (const ConstraintDefinition& c : added)
        if (c.kind == "F " && name.empty() && isBroken(c.name)) {
            name = c.name;
            referenced = catalog.ObjectId(c.refTable, "U ");
            column = c.refColumns.empty() ? std::string() : c.refColumns.front();
        }
    for (const int64_t constraint : checked) {
        SqliteStatement key(s_.db, "SELECT o.name, r.rkeyid, r.rkey1 FROM " + catalog.Table("tw_references") +
                                       " AS r JOIN " + catalog.Table("tw_objects") +
                                       " AS o ON o.id = r.constid WHERE r.constid = ?");
        key.Bind(1, constraint);
        if (name.empty() && key.Step() && isBroken(key.Text(0))) {
            name = key.Text(0);
            referenced = key.Int(1);
            const std::vector<CatalogColumn> columns = catalog.Columns(referenced);
            const int64_t colid = key.Int(2);
            if (colid >= 1 && colid <= static_cast<int64_t>(columns.size()))
                column = columns[static_cast<size_t>(colid - 1)].name;
        }
    }
    if (name.empty() || !referenced)
        return error;
    // A key that names no columns refers to the table's primary key.
    if (column.empty()) {
        const std::vector<CatalogColumn> columns = catalog.Columns(referenced);
        for (size_t i = 0; i < columns.size() && column.empty(); ++i)
            if (!KeyOnColumn(catalog, referenced, static_cast<int>(i + 1)).empty())
                column = columns[i].name;
    }
    return SqlError(547, 16, "The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"" + name +
                                 "\". " + where + tableOf(referenced) + "\"" +
                                 (column.empty() ? std::string(".") : ", column '" + column + "'."));
}

std::string Executor::OwnedTableName(Catalog& catalog, int64_t table)
{
    SqliteStatement name(s_.db, "SELECT name FROM " + catalog.Table("tw_objects") + " WHERE id = ?");
    name.Bind(1, table);
    return catalog.UserName(catalog.ObjectUid(table)) + "." + (name.Step() ? name.Text(0) : std::string());
}

namespace executor_detail {

// A key a change can find a row holding already: a PRIMARY KEY or UNIQUE
// constraint ("PK", "UQ") or a unique index ("IX").
struct UniqueKey {
    std::string name;
    std::string kind;
    std::vector<std::string> columns; // in the key's order
};

// A temporary table has no catalogue rows: its keys are read from the
// definition it was made with.
std::vector<UniqueKey> TemporaryKeys(sqlite3* db, const std::string& table)
{
    std::vector<UniqueKey> keys;
    SqliteStatement definition(db, "SELECT sql FROM temp.sqlite_master WHERE type = 'table' AND name = ?");
    definition.Bind(1, table);
    if (!definition.Step())
        return keys;
    const std::string sql = definition.Text(0);
    const std::vector<Token> tokens = Lexer(sql, true).Tokenize();
    for (size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (!tokens[i].Is("CONSTRAINT"))
            continue;
        UniqueKey key;
        key.name = tokens[i + 1].text;
        size_t at = i + 2;
        if (tokens[at].Is("PRIMARY") && tokens[at + 1].Is("KEY"))
            key.kind = "PK", at += 2;
        else if (tokens[at].Is("UNIQUE"))
            key.kind = "UQ", at += 1;
        if (key.kind.empty() || !tokens[at].IsOp("("))
            continue;
        for (++at; at < tokens.size() && tokens[at].IsName(); at += tokens[at + 1].IsOp(",") ? 2 : 1)
            key.columns.push_back(tokens[at].text);
        keys.push_back(std::move(key));
    }
    definition.Reset();
    // CREATE UNIQUE INDEX makes "<table>$<index>".
    SqliteStatement indexes(db, "SELECT l.name, i.name FROM pragma_index_list(?1, 'temp') AS l, "
                                "pragma_index_info(l.name, 'temp') AS i WHERE l.[unique] AND l.origin = 'c' AND "
                                "substr(l.name, 1, length(?1) + 1) = ?1 || '$' ORDER BY l.name, i.seqno");
    indexes.Bind(1, table);
    while (indexes.Step()) {
        const std::string name = indexes.Text(0).substr(table.size() + 1);
        if (keys.empty() || keys.back().kind != "IX" || keys.back().name != name)
            keys.push_back({name, "IX", {}});
        keys.back().columns.push_back(indexes.Text(1));
    }
    return keys;
}

std::set<std::string> LowerSet(const std::vector<std::string>& names)
{
    std::set<std::string> lower;
    for (const std::string& n : names)
        lower.insert(LowerText(n));
    return lower;
}

} // namespace executor_detail

std::vector<NullKeys::Key> Executor::TemporaryNullKeys(const std::string& table)
{
    std::vector<NullKeys::Key> keys;
    for (executor_detail::UniqueKey& key : executor_detail::TemporaryKeys(s_.db, table))
        if (key.kind != "PK")
            keys.push_back({std::move(key.name), std::move(key.columns)});
    return keys;
}

SqlError Executor::DuplicateKey(const Translation& t, sqlite3_stmt* stmt, const std::string& message,
                                const SqlError& error)
{
    // SQLite lists the key's columns ("UNIQUE constraint failed: T.a, T.b"); the key is the table's
    // PRIMARY KEY, UNIQUE constraint or unique index on just those.
    std::set<std::string> failed;
    // An index over expressions is named instead: "UNIQUE constraint failed: index '<name>'".
    const std::string indexMark = "UNIQUE constraint failed: index '";
    const std::string failedIndex = message.rfind(indexMark, 0) == 0 && message.size() > indexMark.size()
                                        ? message.substr(indexMark.size(), message.size() - indexMark.size() - 1)
                                        : std::string();
    const size_t colon = failedIndex.empty() ? message.find(": ") : std::string::npos;
    for (size_t at = colon == std::string::npos ? message.size() : colon + 2; at < message.size();) {
        const size_t comma = std::min(message.find(", ", at), message.size());
        const std::string column = message.substr(at, comma - at);
        failed.insert(executor_detail::LowerText(column.substr(column.rfind('.') + 1)));
        at = comma + 2;
    }
    if ((failed.empty() && failedIndex.empty()) || t.targetName.empty())
        return error;
    std::vector<executor_detail::UniqueKey> keys;
    std::string table;   // the SQLite name of the changed table
    std::string object;  // ... and its name as the refusal shows it
    std::string storage; // ... and as the NULL keys' indexes name it
    if (t.targetName[0] == '#') {
        keys = executor_detail::TemporaryKeys(s_.db, t.targetName);
        table = "temp." + Translator::Quote(t.targetName);
        object = "dbo." + t.targetName;
        storage = t.targetName;
    } else {
        Catalog catalog(s_.db, ResolveDatabase(t.targetDatabase));
        const int64_t target = catalog.Resolve(t.targetOwner, t.targetName, "U ", CallerUid(catalog));
        if (!target)
            return error;
        SqliteStatement found(s_.db, "SELECT i.name, coalesce(o.xtype, 'IX'), c.name FROM " +
                                         catalog.Table("tw_indexes") + " AS i LEFT JOIN " + catalog.Table("tw_objects") +
                                         " AS o ON o.parent_obj = i.id AND o.name = i.name AND o.xtype IN ('PK', 'UQ') "
                                         "JOIN " + catalog.Table("tw_indexkeys") + " AS k ON k.id = i.id AND "
                                         "k.indid = i.indid JOIN " + catalog.Table("tw_columns") + " AS c ON c.id = k.id "
                                         "AND c.colid = k.colid WHERE i.id = ? AND (o.id IS NOT NULL OR i.status & 2) "
                                         "ORDER BY i.indid, k.keyno");
        found.Bind(1, target);
        while (found.Step()) {
            if (keys.empty() || keys.back().name != found.Text(0))
                keys.push_back({found.Text(0), found.Text(1), {}});
            keys.back().columns.push_back(found.Text(2));
        }
        storage = catalog.StorageName(target);
        table = Translator::Quote(catalog.Schema()) + "." + Translator::Quote(storage);
        object = OwnedTableName(catalog, target);
    }
    const std::string nullKey = NullKeys::KeyOf(storage, failedIndex);
    const auto key = std::find_if(keys.begin(), keys.end(), [&](const executor_detail::UniqueKey& k) {
        return failedIndex.empty() ? executor_detail::LowerSet(k.columns) == failed : k.name == nullKey;
    });
    if (key == keys.end())
        return error;
    const std::string value = DuplicateKeyValue(stmt, table, key->columns);
    const std::string valueText = value.empty() ? "" : " The duplicate key value is (" + value + ").";
    SqlError named = key->kind == "IX"
                         ? SqlError(2601, 14, "Cannot insert duplicate key row in object '" + object +
                                                  "' with unique index '" + key->name + "'." + valueText,
                                    error.scope, error.state)
                         : SqlError(2627, 14, "Violation of " + std::string(key->kind == "PK" ? "PRIMARY KEY" : "UNIQUE KEY") +
                                                  " constraint '" + key->name + "'. Cannot insert duplicate key in object '" +
                                                  object + "'." + valueText,
                                    error.scope, error.state);
    named.line = error.line;
    named.preceding = error.preceding;
    return named;
}

// The key value of the row `stmt` could not store: the change is made again
// inside a savepoint it is rolled back to, with triggers that note the first
// row whose key another row holds already and stop there. Empty when it
// cannot be told.
std::string Executor::DuplicateKeyValue(sqlite3_stmt* stmt, const std::string& table,
                                        const std::vector<std::string>& columns)
{
    std::string same, values;
    for (const std::string& column : columns) {
        const std::string quoted = Translator::Quote(column);
        same += (same.empty() ? "" : " AND ") + std::string("k.") + quoted + " IS NEW." + quoted;
        values += (values.empty() ? "" : ", ") + std::string("NEW.") + quoted;
    }
    auto trigger = [&](const char* event, const std::string& otherRow) {
        return "CREATE TEMP TRIGGER tw_duplicate_" + std::string(event) + " BEFORE " + event + " ON " + table +
               " WHEN EXISTS (SELECT 1 FROM " + table + " AS k WHERE " + same + otherRow + ") BEGIN "
               "SELECT tw_duplicatekey(" + values + "); SELECT RAISE(ABORT, 'duplicate key'); END";
    };
    s_.duplicateKey.clear();
    sqlite3_reset(stmt);
    if (sqlite3_exec(s_.db, "SAVEPOINT tw_duplicate_key", nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};
    if (sqlite3_exec(s_.db, (trigger("INSERT", "") + "; " + trigger("UPDATE", " AND k.rowid <> OLD.rowid")).c_str(),
                     nullptr, nullptr, nullptr) == SQLITE_OK) {
        try {
            while (engine_memory::Step(stmt) == SQLITE_ROW) {
            }
        } catch (const SqlError&) {
            s_.duplicateKey.clear(); // stopped before it reached the row (a lock wait, a cancel)
        }
    }
    sqlite3_reset(stmt);
    sqlite3_exec(s_.db, "ROLLBACK TO tw_duplicate_key; RELEASE tw_duplicate_key", nullptr, nullptr, nullptr);
    sqlite3_exec(s_.db, "DROP TRIGGER IF EXISTS temp.tw_duplicate_INSERT; DROP TRIGGER IF EXISTS temp.tw_duplicate_UPDATE",
                 nullptr, nullptr, nullptr);
    std::string value;
    value.swap(s_.duplicateKey);
    return value;
}

SqlError Executor::CheckConflict(const Translation& t, const std::string& check, const SqlError& error)
{
    const std::string verb = t.isInsert ? "INSERT" : "UPDATE";
    std::vector<std::string> columns;
    if (executor_detail::IsTemporaryName(t.targetName)) {
        for (const executor_detail::TemporaryColumn& c : executor_detail::TemporaryColumns(s_.db, t.targetName))
            columns.push_back(c.name);
        SqliteStatement sql(s_.db, "SELECT sql FROM temp.sqlite_master WHERE type = 'table' AND name = ?");
        sql.Bind(1, t.targetName);
        if (!sql.Step())
            return error;
        return executor_detail::CheckConflict(
            verb, check, "tempdb", "dbo." + t.targetName,
            executor_detail::CheckedColumn(executor_detail::CheckInTableText(sql.Text(0), check), columns));
    }
    Catalog catalog(s_.db, ResolveDatabase(t.targetDatabase));
    const int64_t target = catalog.Resolve(t.targetOwner, t.targetName, "U ", CallerUid(catalog));
    const int64_t constraint = catalog.ObjectId(check, "C ");
    if (!target || !constraint)
        return error;
    for (const CatalogColumn& c : catalog.Columns(target))
        columns.push_back(c.name);
    return executor_detail::CheckConflict(
        verb, check, catalog.Schema(), OwnedTableName(catalog, target),
        executor_detail::CheckedColumn(Lexer(catalog.Text(constraint), true).Tokenize(), columns));
}

SqlError Executor::NotNullConflict(const Translation& t, const SqlError& error)
{
    // SQLite names the bare table and not the statement: the message names the
    // table with its database and owner, and the verb that was refused.
    const std::string text = error.what();
    const std::string column = text.substr(0, text.find("', table '"));
    std::string table;
    if (executor_detail::IsTemporaryName(t.targetName)) {
        table = "tempdb.dbo." + t.targetName;
    } else {
        Catalog catalog(s_.db, ResolveDatabase(t.targetDatabase));
        const int64_t target = catalog.Resolve(t.targetOwner, t.targetName, "U ", CallerUid(catalog));
        if (!target)
            return error;
        table = catalog.Schema() + "." + OwnedTableName(catalog, target);
    }
    return SqlError(515, 16, column + "', table '" + table + "'; column does not allow nulls. " +
                                 (t.isInsert ? "INSERT" : "UPDATE") + " fails.",
                    error.scope, error.state);
}

SqlError Executor::ForeignKeyConflict(const Translation& t, sqlite3_stmt* stmt, const SqlError& error)
{
    // SQLite refuses the change without saying which key it breaks. The key
    // is the one with more rows that break it once the change is made with
    // the keys' checks put off to the end: the change is made so inside a
    // savepoint, counted, and undone.
    Catalog catalog(s_.db, ResolveDatabase(t.targetDatabase));
    const int64_t target = catalog.Resolve(t.targetOwner, t.targetName, "U ", CallerUid(catalog));
    if (!target)
        return error;
    struct Key {
        std::string name;
        int64_t child = 0;
        int64_t parent = 0;
        std::vector<std::string> columns;
        std::vector<std::string> referenced;
        std::string broken; // counts the child's rows without their parent
        int64_t before = 0;
    };
    std::vector<Key> keys;
    const ConstraintStates states(s_.db, catalog);
    SqliteStatement list(s_.db, "SELECT r.constid, o.name, r.fkeyid, r.rkeyid, r.keycnt, r.fkey1, r.fkey2, r.fkey3, "
                                "r.fkey4, r.rkey1, r.rkey2, r.rkey3, r.rkey4 FROM " + catalog.Table("tw_references") +
                                " AS r JOIN " + catalog.Table("tw_objects") + " AS o ON o.id = r.constid "
                                "ORDER BY r.constid");
    while (list.Step()) {
        if (states.IsDisabled(list.Int(0)))
            continue;
        Key key;
        key.name = list.Text(1);
        key.child = list.Int(2);
        key.parent = list.Int(3);
        const std::vector<CatalogColumn> childColumns = catalog.Columns(key.child);
        const std::vector<CatalogColumn> parentColumns = catalog.Columns(key.parent);
        std::string present;
        std::string matched;
        for (int i = 0; i < list.Int(4) && i < 4; ++i) {
            const int64_t from = list.Int(5 + i);
            const int64_t to = list.Int(9 + i);
            if (from < 1 || from > static_cast<int64_t>(childColumns.size()) || to < 1 ||
                to > static_cast<int64_t>(parentColumns.size()))
                break;
            key.columns.push_back(childColumns[from - 1].name);
            key.referenced.push_back(parentColumns[to - 1].name);
            present += " AND c." + Translator::Quote(key.columns.back()) + " IS NOT NULL";
            matched += std::string(matched.empty() ? "" : " AND ") + "p." + Translator::Quote(key.referenced.back()) +
                       " = c." + Translator::Quote(key.columns.back());
        }
        if (key.columns.empty())
            continue;
        key.broken = "SELECT count(*) FROM " + catalog.Table(Translator::Quote(catalog.StorageName(key.child))) +
                     " AS c WHERE 1 = 1" + present + " AND NOT EXISTS (SELECT 1 FROM " +
                     catalog.Table(Translator::Quote(catalog.StorageName(key.parent))) + " AS p WHERE " + matched +
                     ")";
        key.before = SqliteStatement::QueryInt(s_.db, key.broken);
        keys.push_back(key);
    }
    const Key* found = nullptr;
    sqlite3_reset(stmt);
    SqliteStatement::Exec(s_.db, "SAVEPOINT tw_key_named");
    try {
        SqliteStatement::Exec(s_.db, "PRAGMA defer_foreign_keys = ON");
        int rc;
        while ((rc = engine_memory::Step(stmt)) == SQLITE_ROW) {
        }
        sqlite3_reset(stmt);
        for (size_t i = 0; rc == SQLITE_DONE && i < keys.size() && !found; ++i)
            if (SqliteStatement::QueryInt(s_.db, keys[i].broken) > keys[i].before)
                found = &keys[i];
    } catch (const SqlError&) {
        found = nullptr;
    }
    sqlite3_exec(s_.db, "ROLLBACK TO tw_key_named; RELEASE tw_key_named; PRAGMA defer_foreign_keys = OFF", nullptr,
                 nullptr, nullptr);
    if (!found)
        return error;
    std::string verb = "INSERT";
    if (!t.isInsert)
        verb = t.sql.find("DELETE ") < t.sql.find("UPDATE ") ? "DELETE" : "UPDATE";
    // A row of the changed table without its parent breaks the key (FOREIGN
    // KEY); a parent taken from rows that still refer to it breaks it too
    // (REFERENCE), the rows being the child's.
    const bool reference = verb == "DELETE" || (verb == "UPDATE" && found->child != target);
    return SqlError(547, 16, "The " + verb + " statement conflicted with the " +
                                 (reference ? "REFERENCE" : "FOREIGN KEY") + " constraint \"" + found->name +
                                 "\". The conflict occurred in database \"" + catalog.Schema() + "\", table \"" +
                                 OwnedTableName(catalog, reference ? found->child : found->parent) + "\", column '" +
                                 (reference ? found->columns : found->referenced).front() + "'.",
                    SqlError::Scope::Statement);
}

void Executor::DropConstraint(Catalog& catalog, int64_t id, const std::string& tableName, size_t at)
{
    const std::string constraint = tokens_[at].text;
    SqliteStatement find(s_.db, "SELECT id, xtype FROM " + catalog.Table("tw_objects") +
                                    " WHERE name = ? AND parent_obj = ? AND xtype IN ('PK', 'UQ', 'F ', 'C ', 'D ')");
    find.Bind(1, constraint).Bind(2, id);
    if (!find.Step())
        throw SqlError(3728, 16, "'" + constraint + "' is not a constraint.");
    const int64_t constraintId = find.Int(0);
    const std::string kind = find.Text(1);
    find.Reset();
    if (kind == "PK" || kind == "UQ") {
        // The foreign keys of other tables that refer to this key's columns,
        // not to another unique key of the table.
        const std::string keyColumns = "SELECT k.colid FROM " + catalog.Table("tw_indexkeys") + " AS k JOIN " +
                                       catalog.Table("tw_indexes") + " AS i ON i.id = k.id AND i.indid = k.indid "
                                       "WHERE i.id = ?1 AND i.name = ?2";
        SqliteStatement referencing(s_.db, "SELECT c.name, f.name FROM " + catalog.Table("tw_references") +
                                               " AS r JOIN " + catalog.Table("tw_objects") + " AS c ON c.id = r.constid "
                                               "JOIN " + catalog.Table("tw_objects") + " AS f ON f.id = r.fkeyid "
                                               "WHERE r.rkeyid = ?1 AND r.fkeyid <> ?1 AND r.keycnt = (SELECT count(*) "
                                               "FROM (" + keyColumns + ")) AND NOT EXISTS (" + keyColumns +
                                               " AND k.colid NOT IN (coalesce(r.rkey1, 0), coalesce(r.rkey2, 0), "
                                               "coalesce(r.rkey3, 0), coalesce(r.rkey4, 0)))");
        referencing.Bind(1, id).Bind(2, constraint);
        (void)tableName;
        if (kind == "PK" && referencing.Step())
            throw SqlError(3725, 16, "The constraint '" + constraint + "' is being referenced by table '" +
                                         referencing.Text(1) + "', foreign key constraint '" + referencing.Text(0) + "'.");
    }
    std::vector<CatalogColumn> columns = catalog.Columns(id);
    TableRebuild rebuild(s_.db, catalog.Schema(), catalog.StorageName(id));
    if (kind == "D ") {
        for (CatalogColumn& c : columns)
            if (c.defaultId == constraintId) {
                c.defaultId = 0;
                ColumnDefinition plain;
                plain.column = c;
                rebuild.items[rebuild.ColumnItem(c.name)] = TableDefinition().SqliteColumn(plain);
            }
    } else if (const int item = rebuild.ConstraintItem(constraint); item >= 0) {
        rebuild.items.erase(rebuild.items.begin() + item);
    }
    // The rows stay as they are: those a constraint added WITH NOCHECK never
    // met must not stop another constraint going.
    const std::vector<std::string> names = executor_detail::ColumnNames(columns);
    rebuild.Apply(names, executor_detail::QuotedNames(names), false);

    SqliteStatement index(s_.db, "SELECT indid FROM " + catalog.Table("tw_indexes") + " WHERE id = ? AND name = ?");
    index.Bind(1, id).Bind(2, constraint);
    if (index.Step()) {
        const int64_t indid = index.Int(0);
        index.Reset();
        for (const char* table : {"tw_indexes", "tw_indexkeys"}) {
            SqliteStatement del(s_.db, "DELETE FROM " + catalog.Table(table) + " WHERE id = ? AND indid = ?");
            del.Bind(1, id).Bind(2, indid).Step();
        }
    }
    SqliteStatement clear(s_.db, "UPDATE " + catalog.Table("tw_columns") + " SET cdefault = 0 WHERE cdefault = ?");
    clear.Bind(1, constraintId).Step();
    catalog.DropObject(constraintId);
}

std::vector<ColumnHolder> Executor::ObjectsOnColumn(Catalog& catalog, int64_t id, int colid)
{
    // A key or foreign key is a constraint, an object (another table's foreign
    // key referring to the column too); an index made alone is an index.
    std::vector<ColumnHolder> objects;
    for (const std::string& key : KeysOnColumn(catalog, id, colid)) {
        SqliteStatement constraint(s_.db, "SELECT 1 FROM " + catalog.Table("tw_objects") +
                                              " WHERE name = ?2 AND (parent_obj = ?1 OR id IN (SELECT constid FROM " +
                                              catalog.Table("tw_references") + " WHERE rkeyid = ?1))");
        constraint.Bind(1, id).Bind(2, key);
        objects.push_back({constraint.Step() ? "object" : "index", key});
    }
    const CatalogColumn target = catalog.Columns(id)[size_t(colid - 1)];
    if (target.defaultId)
        objects.push_back({"object", catalog.ObjectName(target.defaultId)});
    // A check holds the column when its expression names it: a longer name
    // that starts alike, or the name inside a literal, does not.
    SqliteStatement checks(s_.db, "SELECT o.id, o.name FROM " + catalog.Table("tw_objects") +
                                      " AS o WHERE o.parent_obj = ? AND o.xtype = 'C ' ORDER BY o.id");
    checks.Bind(1, id);
    while (checks.Step())
        for (const Token& token : Lexer(catalog.Text(checks.Int(0)), true).Tokenize())
            if (token.IsName() && executor_detail::LowerText(token.text) == executor_detail::LowerText(target.name)) {
                objects.push_back({"object", checks.Text(1)});
                break;
            }
    // Statistics made on the column hold it too.
    SqliteStatement statistics(s_.db, "SELECT name, colids FROM " + catalog.Table("tw_statistics") +
                                          " WHERE id = ? ORDER BY rowid");
    statistics.Bind(1, id);
    while (statistics.Step()) {
        const std::string colids = "," + statistics.Text(1) + ",";
        if (colids.find("," + std::to_string(colid) + ",") != std::string::npos)
            objects.push_back({"statistics", statistics.Text(0)});
    }
    return objects;
}

std::string Executor::KeyOnColumn(Catalog& catalog, int64_t id, int colid)
{
    const std::vector<std::string> keys = KeysOnColumn(catalog, id, colid);
    return keys.empty() ? std::string() : keys[0];
}

std::vector<std::string> Executor::KeysOnColumn(Catalog& catalog, int64_t id, int colid)
{
    SqliteStatement key(s_.db,
        "SELECT i.name FROM " + catalog.Table("tw_indexkeys") + " AS k JOIN " + catalog.Table("tw_indexes") +
        " AS i ON i.id = k.id AND i.indid = k.indid WHERE k.id = ?1 AND k.colid = ?2 "
        "UNION ALL SELECT (SELECT o.name FROM " + catalog.Table("tw_objects") + " AS o WHERE o.id = constid) FROM " +
        catalog.Table("tw_references") + " WHERE (fkeyid = ?1 AND ?2 IN (fkey1, fkey2, fkey3, fkey4)) OR (rkeyid = ?1 AND ?2 IN (rkey1, rkey2, rkey3, rkey4))");
    key.Bind(1, id).Bind(2, int64_t{colid});
    std::vector<std::string> keys;
    while (key.Step())
        if (std::find(keys.begin(), keys.end(), key.Text(0)) == keys.end())
            keys.push_back(key.Text(0));
    return keys;
}

void Executor::AlterColumn(Catalog& catalog, int64_t id, const std::string& tableName, size_t at)
{
    const std::string column = tokens_[at].text;
    const int colid = catalog.ColumnId(id, column);
    if (!colid)
        throw SqlError(4924, 16, "ALTER TABLE ALTER COLUMN failed because column '" + column +
                                     "' does not exist in table '" + tableName + "'.");
    std::vector<CatalogColumn> columns = catalog.Columns(id);
    CatalogColumn& target = columns[colid - 1];
    if (target.identity)
        throw SqlError::NotSupported("ALTER COLUMN of an IDENTITY column");
    // Keys, indexes, checks and defaults on the column keep it as it is, as the server does.
    const std::vector<ColumnHolder> dependents = ObjectsOnColumn(catalog, id, colid);
    if (!dependents.empty())
        executor_detail::RefuseChangingColumn("ALTER COLUMN", target.name, dependents);

    size_t end = at + 1;
    Translator types(tokens_, text_, nullptr);
    TypeSpec type = types.Type(at + 1, end);
    catalog.ResolveUserType(type);
    if (!type.IsSupported())
        throw SqlError(2715, 16, "Column or parameter #" + std::to_string(colid) + ": Cannot find data type " +
                                     tokens_[at + 1].text + ".");
    type.CheckDeclaredRange(colid, target.name);
    bool nullable = s_.options.ansiNullDefaultOn;
    if (tokens_[end].Is("NULL"))
        nullable = true;
    else if (tokens_[end].Is("NOT") && tokens_[end + 1].Is("NULL"))
        nullable = false;
    const bool wasDate = target.type.IsDateTime();
    target.type = type;
    target.nullable = nullable;

    const std::string storage = catalog.StorageName(id);
    TableRebuild rebuild(s_.db, catalog.Schema(), storage);
    ColumnDefinition changed;
    changed.column = target;
    rebuild.items[rebuild.ColumnItem(target.name)] = TableDefinition().SqliteColumn(changed);
    const std::vector<std::string> names = executor_detail::ColumnNames(columns);
    std::vector<std::string> sources = executor_detail::QuotedNames(names);
    sources[colid - 1] = "tw_convert(" + Translator::Quote(target.name) + ", " + Translator::Literal(type.Spelling()) +
                         ", NULL)";
    // CONVERT cuts text to the new length; the column must not lose what it holds.
    if (type.IsCharacter() && type.length != TypeSpec::kMax && type.name != "text" && type.name != "ntext") {
        const std::string whole = "tw_convert(" + Translator::Quote(target.name) + ", " +
                                  Translator::Literal(type.IsUnicode() ? "nvarchar(4000)" : "varchar(8000)") + ", NULL)";
        if (SqliteStatement::QueryInt(s_.db, "SELECT count(*) FROM " + catalog.Table(Translator::Quote(storage)) +
                                                 " WHERE length(rtrim(" + whole + ")) > " +
                                                 std::to_string(std::max(type.length, 1))) > 0)
            throw SqlError(8152, 16, "String or binary data would be truncated.", SqlError::Scope::Statement, 14);
    }
    rebuild.Apply(names, sources);
    if (wasDate != type.IsDateTime()) {
        for (const char* suffix : {"_i", "_u"})
            SqliteStatement::Exec(s_.db, "DROP TRIGGER IF EXISTS " + Translator::Quote(catalog.Schema()) + "." +
                                             Translator::Quote("tw_date_" + storage + "_" + target.name + suffix));
        if (type.IsDateTime())
            NormaliseDates(catalog.Schema(), storage, target);
    }

    SqliteStatement update(s_.db, "UPDATE " + catalog.Table("tw_columns") + " SET typename = ?, xtype = ?, "
                                  "xusertype = ?, length = ?, prec = ?, scale = ?, isnullable = ? WHERE id = ? AND colid = ?");
    update.Bind(1, type.Spelling()).Bind(2, int64_t{type.XType()});
    update.Bind(3, int64_t{type.XUserType()}).Bind(4, int64_t{type.StorageLength()});
    update.Bind(5, int64_t{type.Precision()}).Bind(6, int64_t{type.Scale()}).Bind(7, int64_t{nullable ? 1 : 0});
    update.Bind(8, id).Bind(9, int64_t{colid}).Step();
}

// --- GRANT, REVOKE, DENY -----------------------------------------------------------------

namespace executor_detail {

struct PermissionAction {
    const char* name;
    int code;
    const char* xtypes; // the objects it applies to
};

const PermissionAction kPermissionActions[] = {
    {"SELECT", 193, "U V IFTFS "}, {"INSERT", 195, "U V IFTF"}, {"DELETE", 196, "U V IFTF"},
    {"UPDATE", 197, "U V IFTF"},   {"EXECUTE", 224, "P FNX "},  {"REFERENCES", 26, "U FN"},
};

} // namespace executor_detail

void Executor::RunPermission(const ParsedStatement& st)
{
    const std::string verb = st.words[0];
    const bool withGrant = st.words[1] == "1";
    const bool optionOnly = st.words[2] == "1";
    const ObjectName name = ObjectName::Parse(st.target);
    const std::string db = ResolveDatabase(name.database);
    Catalog catalog(s_.db, db);
    const int64_t id = catalog.Resolve(name.owner, name.name, "", CallerUid(catalog));
    if (!id)
        throw SqlError::InvalidObject(st.target);
    const std::string xtype = catalog.ObjectType(id);
    // Privileges on some columns: SELECT, UPDATE and REFERENCES, of a table or a view.
    std::vector<int> colids;
    for (const std::string& column : st.columns) {
        const int colid = catalog.ColumnId(id, column);
        if (colid <= 0)
            throw SqlError::InvalidColumn(column);
        colids.push_back(colid);
    }
    size_t at = 3;
    std::vector<int> actions;
    for (; at < st.words.size() && st.words[at] != "TO"; ++at) {
        const std::string& word = st.words[at];
        bool known = false;
        for (const executor_detail::PermissionAction& a : executor_detail::kPermissionActions) {
            const bool onColumns = a.code == 193 || a.code == 197 || a.code == 26;
            const bool applies = std::string_view(a.xtypes).find(xtype) != std::string_view::npos &&
                                 std::string_view(a.xtypes).find(xtype) % 2 == 0 &&
                                 (colids.empty() || (onColumns && (xtype == "U " || xtype == "V ")));
            if (word == "ALL" && applies)
                actions.push_back(a.code);
            if (word != a.name)
                continue;
            known = true;
            if (!applies)
                throw SqlError(4606, 16, "Granted or revoked privilege " + word + " is not compatible with object.");
            actions.push_back(a.code);
        }
        if (!known && word != "ALL")
            throw SqlError::Syntax(word);
    }
    std::vector<int> users;
    for (++at; at < st.words.size(); ++at) {
        const int uid = catalog.UserId(st.words[at]);
        if (uid < 0 || uid == 3)
            throw SqlError(4604, 16, "There is no such user or group '" + st.words[at] + "'.");
        users.push_back(uid);
    }
    BeginImplicitTransaction(true);
    const int grantor = CallerUid(catalog);
    if (!colids.empty()) {
        RunColumnPermission(catalog, verb, withGrant, optionOnly, id, colids, users, actions, grantor);
        return;
    }
    for (const int uid : users)
        for (const int action : actions) {
            // A privilege given, refused or taken on the whole object replaces
            // what its columns had of it.
            if (!(verb == "REVOKE" && optionOnly)) {
                SqliteStatement columns(s_.db, "DELETE FROM " + catalog.Table("tw_column_protects") +
                                                   " WHERE id = ? AND uid = ? AND action = ?");
                columns.Bind(1, id).Bind(2, int64_t{uid}).Bind(3, int64_t{action}).Step();
            }
            if (verb == "REVOKE" && optionOnly) {
                SqliteStatement weaken(s_.db, "UPDATE " + catalog.Table("tw_protects") + " SET protecttype = 205 "
                                              "WHERE id = ? AND uid = ? AND action = ? AND protecttype = 204");
                weaken.Bind(1, id).Bind(2, int64_t{uid}).Bind(3, int64_t{action}).Step();
                continue;
            }
            if (verb == "REVOKE") {
                SqliteStatement remove(s_.db, "DELETE FROM " + catalog.Table("tw_protects") +
                                              " WHERE id = ? AND uid = ? AND action = ?");
                remove.Bind(1, id).Bind(2, int64_t{uid}).Bind(3, int64_t{action}).Step();
                continue;
            }
            // A grant replaces a deny and a deny a grant: one row per user and action.
            const int type = verb == "DENY" ? 206 : withGrant ? 204 : 205;
            SqliteStatement put(s_.db, "INSERT OR REPLACE INTO " + catalog.Table("tw_protects") +
                                       " VALUES (?, ?, ?, ?, ?)");
            put.Bind(1, id).Bind(2, int64_t{uid}).Bind(3, int64_t{action}).Bind(4, int64_t{type});
            put.Bind(5, int64_t{grantor}).Step();
        }
}

void Executor::RunColumnPermission(Catalog& catalog, const std::string& verb, bool withGrant, bool optionOnly,
                                   int64_t id, const std::vector<int>& colids, const std::vector<int>& users,
                                   const std::vector<int>& actions, int grantor)
{
    SqliteStatement weaken(s_.db, "UPDATE " + catalog.Table("tw_column_protects") + " SET protecttype = 205 "
                                  "WHERE id = ? AND uid = ? AND action = ? AND colid = ? AND protecttype = 204");
    SqliteStatement remove(s_.db, "DELETE FROM " + catalog.Table("tw_column_protects") +
                                  " WHERE id = ? AND uid = ? AND action = ? AND colid = ?");
    SqliteStatement put(s_.db, "INSERT OR REPLACE INTO " + catalog.Table("tw_column_protects") +
                               " (id, uid, action, colid, protecttype, grantor) VALUES (?, ?, ?, ?, ?, ?)");
    // One row per user, action and column; a grant replaces a deny and a deny a grant.
    const int type = verb == "DENY" ? 206 : withGrant ? 204 : 205;
    for (const int uid : users)
        for (const int action : actions)
            for (const int colid : colids) {
                SqliteStatement& change = verb != "REVOKE" ? put : optionOnly ? weaken : remove;
                change.Reset();
                change.Bind(1, id).Bind(2, int64_t{uid}).Bind(3, int64_t{action}).Bind(4, int64_t{colid});
                if (verb != "REVOKE")
                    change.Bind(5, int64_t{type}).Bind(6, int64_t{grantor});
                change.Step();
            }
}

} // namespace tw::server
