/*
 * Rebuilds a SQLite table that cannot be altered in place. The TableRebuild constructor reads the
 * table's CREATE text and its index and trigger texts from sqlite_master, and splits the column
 * and constraint list into `items` at top-level commas. Callers edit `items`, then call Apply.
 * Apply makes a work table from them, copies the rows with checks ignored, holds the chosen
 * checks, drops the old table, renames the work table, puts the dependents back and checks foreign
 * keys. ForeignKeysPaused and ChecksIgnored switch connection settings for as long as they live,
 * and IdentityKept saves the AUTOINCREMENT sequence before the copy and writes it back after the
 * rename.
 */
#include "platform/server/TableRebuild.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "platform/server/Catalog.h"
#include "platform/server/ErrorMapper.h"
#include "platform/server/Lexer.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace rebuild_detail {

// The end of the quoted run starting at `at` ("..." or '...', doubled quotes inside).
size_t SkipQuoted(const std::string& text, size_t at)
{
    // Returns the index just past the closing quote, or text.size() when the run never closes. For
    // example, at 0 in `"a""b" x` the doubled quote at 2 is skipped and the result is 6.
    const char quote = text[at];
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != quote)
            continue;
        if (i + 1 < text.size() && text[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return text.size();
}

// The first "..." identifier at or after `at`, unquoted.
std::string LeadingName(const std::string& text, size_t at)
{
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at >= text.size() || text[at] != '"')
        return std::string();
    const size_t end = SkipQuoted(text, at);
    std::string name;
    // Walks from after the opening quote up to, but not including, the closing one, keeping one
    // quote of each doubled pair. An item not starting with a quote (after spaces) gives an empty
    // name, which matches nothing.
    for (size_t i = at + 1; i + 1 < end; ++i) {
        name += text[i];
        if (text[i] == '"')
            ++i;
    }
    return name;
}

bool SameName(const std::string& a, const std::string& b)
{
    // An ASCII case-insensitive comparison; names of different lengths never match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Trim(const std::string& text)
{
    // Only spaces are trimmed; tabs and newlines stay.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace rebuild_detail

ForeignKeysPaused::ForeignKeysPaused(sqlite3* db) : db_(db)
{
    // Passing -1 reads the current setting into was_ without changing it, so the destructor
    // switches enforcement back on only if it was on.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FKEY, -1, &was_);
    if (was_)
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FKEY, 0, nullptr);
}

ForeignKeysPaused::~ForeignKeysPaused()
{
    if (was_)
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr);
}

ChecksIgnored::ChecksIgnored(sqlite3* db, bool ignore) : db_(ignore ? db : nullptr)
{
    // db_ is null unless ignoring was asked for, so the destructor then does nothing too.
    if (db_)
        SqliteStatement::Exec(db_, "PRAGMA ignore_check_constraints = ON");
}

ChecksIgnored::~ChecksIgnored()
{
    // Uses sqlite3_exec and drops its result because a destructor must not throw.
    if (db_)
        sqlite3_exec(db_, "PRAGMA ignore_check_constraints = OFF", nullptr, nullptr, nullptr);
}

void HoldChecks(sqlite3* db, const std::string& table, const std::string& definition,
                const std::vector<std::string>& checked)
{
    const std::vector<Token> tokens = Lexer(definition, true).Tokenize();
    for (size_t k = 0; k + 3 < tokens.size(); ++k) {
        // Matches `CONSTRAINT name CHECK (` token by token; an unnamed CHECK is never found.
        if (!tokens[k].Is("CONSTRAINT") || !tokens[k + 2].Is("CHECK") || !tokens[k + 3].IsOp("("))
            continue;
        const std::string& name = tokens[k + 1].text;
        // Names starting with tw_ (except tw_rule_) count as the engine's own checks and are
        // always held.
        const bool own = name.rfind("tw_", 0) == 0 && name.rfind("tw_rule_", 0) != 0;
        const bool asked = std::any_of(checked.begin(), checked.end(),
                                       [&name](const std::string& c) { return rebuild_detail::SameName(c, name); });
        size_t close = k + 4;
        // Finds the ")" matching the CHECK's "(" by counting depth. If none is found before End,
        // `close` runs off the end and the check is skipped.
        for (int depth = 1; close < tokens.size() && tokens[close].kind != TokenKind::End; ++close) {
            depth += tokens[close].IsOp("(") ? 1 : tokens[close].IsOp(")") ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (close >= tokens.size() || !(own || asked))
            continue;
        // The expression is cut from the definition text by token offsets, so it keeps its SQLite
        // spelling exactly.
        const size_t from = tokens[k + 3].offset + 1;
        const std::string expression = definition.substr(from, tokens[close].offset - from);
        // A row where the expression is NULL is not selected, because NOT NULL is NULL; such rows
        // pass, as a CHECK passes them.
        SqliteStatement broken(db, "SELECT 1 FROM " + table + " WHERE NOT (" + expression + ") LIMIT 1");
        if (broken.Step())
            throw ErrorMapper::FromSqlite(db, "CHECK constraint failed: " + name);
    }
}

namespace rebuild_detail {

// The table's AUTOINCREMENT key in its schema's text.
bool Numbered(sqlite3* db, const std::string& schema, const std::string& table)
{
    SqliteStatement made(db, "SELECT sql FROM " + Translator::Quote(schema) +
                                 ".sqlite_master WHERE type = 'table' AND name = ?");
    made.Bind(1, table);
    // Detected by a plain substring search of the table's CREATE text.
    return made.Step() && made.Text(0).find("AUTOINCREMENT") != std::string::npos;
}

} // namespace rebuild_detail

IdentityKept::IdentityKept(sqlite3* db, std::string schema, std::string table)
    : db_(db), schema_(std::move(schema)), table_(std::move(table))
{
    numbered_ = rebuild_detail::Numbered(db_, schema_, table_);
    if (!numbered_)
        return;
    // A schema whose AUTOINCREMENT tables never took a row has no sequence.
    if (SqliteStatement::QueryInt(db_, "SELECT count(*) FROM " + Translator::Quote(schema_) +
                                           ".sqlite_master WHERE name = 'sqlite_sequence'") == 0)
        return;
    // used_ is false when the table has no sequence row, that is, it never took a row.
    SqliteStatement seq(db_, "SELECT seq FROM " + Translator::Quote(schema_) + ".sqlite_sequence WHERE name = ?");
    seq.Bind(1, table_);
    used_ = seq.Step();
    last_ = used_ ? seq.Int(0) : 0;
}

void IdentityKept::Restore() const
{
    // An identity column added is numbered by its adder; one dropped takes its numbering with it.
    if (!numbered_ || !rebuild_detail::Numbered(db_, schema_, table_))
        return;
    const std::string sequence = Translator::Quote(schema_) + ".sqlite_sequence";
    SqliteStatement drop(db_, "DELETE FROM " + sequence + " WHERE name = ?");
    // Removes whatever row the copy left, then writes back the saved one. A table that had none
    // stays without one, so its next row starts the numbering afresh.
    drop.Bind(1, table_).Step();
    if (!used_)
        return;
    SqliteStatement keep(db_, "INSERT INTO " + sequence + " (name, seq) VALUES (?, ?)");
    keep.Bind(1, table_).Bind(2, static_cast<int64_t>(last_)).Step();
}

TableRebuild::TableRebuild(sqlite3* db, std::string schema, std::string table)
    : db_(db), schema_(std::move(schema)), table_(std::move(table))
{
    SqliteStatement read(db_, "SELECT type, sql FROM " + Translator::Quote(schema_) +
                                  ".sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL ORDER BY type = 'table' DESC");
    read.Bind(1, table_);
    std::string definition;
    while (read.Step()) {
        if (read.Text(0) == "table")
            definition = read.Text(1);
        else
            dependents_.push_back(read.Text(1));
    }
    // The list runs from the first "(" outside quotes to its match.
    size_t i = 0;
    // Quoted runs are skipped so that a "(" inside a quoted table name is not taken as the list's
    // start.
    while (i < definition.size() && definition[i] != '(')
        i = definition[i] == '"' || definition[i] == '\'' ? rebuild_detail::SkipQuoted(definition, i) : i + 1;
    int depth = 0;
    std::string item;
    // A missing table leaves `definition` empty, and the loop then adds no items. For example,
    // `"a" int, CHECK (x IN (1,2)))` gives `"a" int` and `CHECK (x IN (1,2))`.
    for (++i; i < definition.size(); ++i) {
        const char c = definition[i];
        if (c == '"' || c == '\'') {
            const size_t end = rebuild_detail::SkipQuoted(definition, i);
            item += definition.substr(i, end - i);
            i = end - 1;
            continue;
        }
        if (depth == 0 && (c == ',' || c == ')')) {
            items.push_back(rebuild_detail::Trim(item));
            item.clear();
            if (c == ')')
                break;
            continue;
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        item += c;
    }
}

int TableRebuild::ColumnItem(const std::string& column) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].rfind("CONSTRAINT ", 0) != 0 && rebuild_detail::SameName(rebuild_detail::LeadingName(items[i], 0), column))
            return static_cast<int>(i);
    return -1;
}

int TableRebuild::ConstraintItem(const std::string& name) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].rfind("CONSTRAINT ", 0) == 0 && rebuild_detail::SameName(rebuild_detail::LeadingName(items[i], 11), name))
            return static_cast<int>(i);
    return -1;
}

std::string TableRebuild::DefaultOf(const std::string& item)
{
    int depth = 0;
    for (size_t i = 0; i < item.size(); ++i) {
        const char c = item[i];
        if (c == '"' || c == '\'') {
            i = rebuild_detail::SkipQuoted(item, i) - 1;
            continue;
        }
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            continue;
        }
        // Matches " DEFAULT (" only at top level and outside quotes, so a DEFAULT inside a CHECK
        // expression is ignored.
        if (depth != 0 || item.compare(i, 10, " DEFAULT (") != 0)
            continue;
        // The pattern is 10 characters long, so i + 9 is the "(" itself. For `"a" int DEFAULT
        // (1+(2))` the result is `1+(2)`.
        const size_t open = i + 9;
        int inner = 0;
        for (size_t j = open; j < item.size(); ++j) {
            if (item[j] == '"' || item[j] == '\'') {
                j = rebuild_detail::SkipQuoted(item, j) - 1;
                continue;
            }
            inner += item[j] == '(' ? 1 : item[j] == ')' ? -1 : 0;
            if (inner == 0)
                return item.substr(open + 1, j - open - 1);
        }
    }
    return std::string();
}

std::string TableRebuild::WorkTableName() const
{
    // A user's table may hold any name: the work table takes one nobody has.
    SqliteStatement taken(db_, "SELECT count(*) FROM " + Translator::Quote(schema_) +
                                   ".sqlite_master WHERE lower(name) = lower(?)");
    std::string name = "tw_rebuild";
    // Tries tw_rebuild, then tw_rebuild2, tw_rebuild3 and so on. The comparison ignores case
    // because SQLite table names do, and Reset lets the same statement be bound again.
    for (int n = 2;; ++n) {
        taken.Bind(1, name);
        const bool used = taken.Step() && taken.Int(0) > 0;
        taken.Reset();
        if (!used)
            return name;
        name = "tw_rebuild" + std::to_string(n);
    }
}

std::string TableRebuild::UserTableName() const
{
    Catalog catalog(db_, schema_);
    const int64_t id = catalog.StoredTableId(table_);
    // A table the catalogue does not know is named with owner dbo and the name as given.
    if (!id)
        return schema_ + ".dbo." + table_;
    return schema_ + "." + catalog.UserName(catalog.ObjectUid(id)) + "." + catalog.ObjectName(id);
}

void TableRebuild::CopyRows(const std::string& insert)
{
    char* failure = nullptr;
    if (sqlite3_exec(db_, insert.c_str(), nullptr, nullptr, &failure) == SQLITE_OK)
        return;
    const std::string message = failure ? failure : sqlite3_errmsg(db_);
    sqlite3_free(failure);
    // SQLite names the work table; the user knows only the table being changed,
    // whose rows are changed in place as far as SQL Server's answer goes.
    const std::string notNull = "NOT NULL constraint failed: ";
    if (message.rfind(notNull, 0) == 0) {
        const std::string where = message.substr(notNull.size());
        // SQLite reports "table.column", so the text after the first '.' is the column. For
        // "...failed: tw_rebuild.b" the column is b.
        const std::string column = where.substr(where.find('.') + 1);
        throw SqlError(515, 16, "Cannot insert the value NULL into column '" + column + "', table '" +
                                    UserTableName() + "'; column does not allow nulls. UPDATE fails.",
                       SqlError::Scope::Statement, 2);
    }
    if (message.rfind("UNIQUE constraint failed: ", 0) == 0 || message.rfind("PRIMARY KEY constraint failed", 0) == 0) {
        const std::string name = UserTableName();
        // Dropping the part up to the first '.' removes the database name, leaving owner.table.
        throw SqlError(2627, 14, "Violation of PRIMARY KEY or UNIQUE KEY constraint. Cannot insert duplicate key in "
                                 "object '" + name.substr(name.find('.') + 1) + "'.", SqlError::Scope::Statement);
    }
    throw ErrorMapper::FromSqlite(db_, message);
}

void TableRebuild::Apply(const std::vector<std::string>& columns, const std::vector<std::string>& sources,
                         bool validate, const std::vector<std::string>& checked)
{
    // Dropping the old table must neither fail nor cascade for the rows that
    // refer to it, whichever statement asked for the rebuild.
    const ForeignKeysPaused keysPaused(db_);
    const std::string schema = Translator::Quote(schema_);
    const std::string fresh = schema + "." + Translator::Quote(WorkTableName());
    std::string list, names, values;
    for (const std::string& item : items)
        list += (list.empty() ? "" : ", ") + item;
    // `sources` is read at each index of `columns`, so it must be at least as long.
    for (size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", " : "") + Translator::Quote(columns[i]);
        values += (i ? ", " : "") + sources[i];
    }
    // Read before the old table is dropped, while its sequence row still exists.
    const IdentityKept identity(db_, schema_, table_);
    SqliteStatement::Exec(db_, "CREATE TABLE " + fresh + " (" + list + ")");
    {
        // The scope ends before the checks are held and before the rename, so later statements
        // enforce checks again.
        const ChecksIgnored ignored(db_, true);
        CopyRows("INSERT INTO " + fresh + " (" + names + ") SELECT " + values + " FROM " + schema + "." +
                 Translator::Quote(table_));
    }
    // Runs against the work table while the old table still exists, so a refused check stops the
    // rebuild before anything is dropped.
    if (validate)
        HoldChecks(db_, fresh, list, checked);
    SqliteStatement::Exec(db_, "DROP TABLE " + schema + "." + Translator::Quote(table_));
    // Views naming the table are left as they are while it is briefly missing.
    SqliteStatement::Exec(db_, "PRAGMA legacy_alter_table = ON");
    try {
        SqliteStatement::Exec(db_, "ALTER TABLE " + fresh + " RENAME TO " + Translator::Quote(table_));
    } catch (...) {
        sqlite3_exec(db_, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
        throw;
    }
    SqliteStatement::Exec(db_, "PRAGMA legacy_alter_table = OFF");
    // The sequence row is keyed by table name, so it can only be restored after the rename.
    identity.Restore();
    for (std::string sql : dependents_) {
        // The first quote in each dependent's text is taken as where its object's name begins, and
        // the schema qualifier is inserted there. Texts with no quote are skipped.
        const size_t name = sql.find('"');
        if (name == std::string::npos)
            continue;
        sql.insert(name, schema + ".");
        SqliteStatement::Exec(db_, sql);
    }
    if (!validate)
        return;
    // As with checks, only the keys being added or switched on WITH CHECK look
    // at the rows: one kept past them unchecked does not. SQLite numbers a
    // table's keys from the last one its text declares.
    std::vector<std::string> keys;
    const std::vector<Token> tokens = Lexer(list, true).Tokenize();
    // Collects foreign key constraint names in the order the table text declares them.
    for (size_t k = 0; k + 2 < tokens.size(); ++k)
        if (tokens[k].Is("CONSTRAINT") && tokens[k + 2].Is("FOREIGN"))
            keys.push_back(tokens[k + 1].text);
    SqliteStatement check(db_, "SELECT DISTINCT fkid FROM pragma_foreign_key_check(?, ?) ORDER BY fkid DESC");
    check.Bind(1, table_).Bind(2, schema_);
    while (check.Step()) {
        // fkid counts from the last declared key. With three keys, fkid 0 maps to keys[2]; an
        // unnamed key falls outside the list and gets an empty name.
        const int64_t key = static_cast<int64_t>(keys.size()) - 1 - check.Int(0);
        const std::string name = key >= 0 ? keys[static_cast<size_t>(key)] : std::string();
        // An empty name is always refused, and a named key is refused only when it is among
        // `checked`.
        if (!name.empty() && std::none_of(checked.begin(), checked.end(), [&name](const std::string& c) {
                return rebuild_detail::SameName(c, name);
            }))
            continue;
        throw SqlError(547, 16, "The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"" + name +
                                    "\". The conflict occurred in table '" + table_ + "'.");
    }
}

} // namespace tw::server
