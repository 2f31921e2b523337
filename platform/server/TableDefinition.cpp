/*
 * Parses the element list of a CREATE TABLE, or of an ALTER TABLE ADD list when addMode is set,
 * into a TableDefinition, and renders that definition as the body of a SQLite CREATE TABLE. Parse
 * moves a token cursor (Reader) over the list. It passes DEFAULT and CHECK expressions to
 * Translator and keeps both the translated SQL and the user's source text. Once the list is read,
 * it makes key columns not nullable and refuses repeated names and a second identity column.
 * SqliteBody then emits each column through SqliteColumn and DefaultClause, followed by the table
 * constraints, and GeneratedName names any constraint or default the user left unnamed.
 */
#include "platform/server/TableDefinition.h"

#include <algorithm>
#include <cstdlib>

#include <cctype>
#include <cstdio>
#include <random>

#include "platform/server/SqlError.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace tabledef_detail {

// A cursor over the lexer's tokens and the source text. pos is public because Parse's translate
// lambda moves it past each expression that Translator has read.
class Reader {
public:
    Reader(const std::vector<Token>& tokens, std::string_view text, size_t pos) : tokens_(tokens), text_(text), pos(pos) {}
    // The index is clamped to the last token, so looking past the end returns the final token
    // instead of reading out of range. The token vector must therefore not be empty.
    const Token& Peek(size_t ahead = 0) const { return tokens_[std::min(pos + ahead, tokens_.size() - 1)]; }
    // Returns the current token and advances, but never past the last token, so repeated reads at
    // the end keep returning it.
    const Token& Next() { const Token& t = Peek(); if (pos < tokens_.size() - 1) ++pos; return t; }
    bool Accept(std::string_view w) { if (!Peek().Is(w)) return false; Next(); return true; }
    bool AcceptOp(std::string_view op) { if (!Peek().IsOp(op)) return false; Next(); return true; }
    // Always throws. At the End token the error names the trailing keyword; a reserved word is
    // reported as a keyword, and any other token by its spelling in the source. The error carries
    // the token's line.
    [[noreturn]] void Fail() const
    {
        const Token& t = Peek();
        const bool keyword = t.kind == TokenKind::Name && Lexer::IsReservedWord(t.text);
        SqlError e = t.kind == TokenKind::End ? SqlError::SyntaxAtEnd(Lexer::TrailingKeyword(tokens_, text_))
                                              : SqlError::Syntax(keyword ? t.text : t.Spelling(text_), keyword);
        e.line = Lexer::ErrorLine(tokens_, t);
        throw e;
    }
    void ExpectOp(std::string_view op) { if (!AcceptOp(op)) Fail(); }
    // Requires a name token here and fails on anything else.
    std::string Name() { if (!Peek().IsName()) Fail(); return Next().text; }
    // Reads "(a, b DESC, ...)". ASC or DESC after a name is accepted and dropped. "()" fails
    // because Name is required before the first comma.
    std::vector<std::string> NameList()
    {
        std::vector<std::string> names;
        ExpectOp("(");
        do {
            names.push_back(Name());
            if (!Accept("ASC"))
                Accept("DESC");
        } while (AcceptOp(","));
        ExpectOp(")");
        return names;
    }
    // Returns the source from token `from` through the last consumed token (pos - 1), including
    // any whitespace between them. It returns an empty string when nothing was consumed since
    // `from`. For example, after reading "qty > 0" starting at qty, it returns exactly "qty > 0".
    std::string Source(size_t from) const
    {
        if (from >= pos)
            return {};
        const Token& last = tokens_[pos - 1];
        return std::string(text_.substr(tokens_[from].offset, last.offset + last.length - tokens_[from].offset));
    }

    // Held by reference, so the token vector must outlive the Reader.
    const std::vector<Token>& tokens_;
    std::string_view text_;
    size_t pos;
};

// NOT FOR REPLICATION, when it comes next.
bool ReadNotForReplication(Reader& r)
{
    // A NOT not followed by FOR REPLICATION fails here. Callers that may meet NOT NULL must look
    // at the next token first, as the IDENTITY branch does.
    if (!r.Accept("NOT"))
        return false;
    if (!r.Accept("FOR") || !r.Accept("REPLICATION"))
        r.Fail();
    return true;
}

// ON DELETE / ON UPDATE, each at most once, then NOT FOR REPLICATION.
void ReadReferenceActions(Reader& r, ConstraintDefinition& c)
{
    bool deleteSeen = false, updateSeen = false;
    // ON is consumed only when DELETE or UPDATE follows, so an ON meaning anything else stays
    // unread.
    while (r.Peek().Is("ON") && (r.Peek(1).Is("DELETE") || r.Peek(1).Is("UPDATE"))) {
        r.Next();
        const bool onDelete = r.Peek().Is("DELETE");
        bool& seen = onDelete ? deleteSeen : updateSeen;
        // A second ON DELETE, or a second ON UPDATE, is a syntax error.
        if (seen)
            r.Fail();
        seen = true;
        r.Next();
        bool cascade = false;
        // NO ACTION leaves the flag false. Any other word after ON DELETE or ON UPDATE fails.
        if (r.Accept("CASCADE"))
            cascade = true;
        else if (!r.Accept("NO") || !r.Accept("ACTION"))
            r.Fail();
        (onDelete ? c.deleteCascade : c.updateCascade) = cascade;
    }
    // The action text is rebuilt from the two flags, and NO ACTION adds nothing to it. For
    // example, "ON DELETE NO ACTION ON UPDATE CASCADE" yields " ON UPDATE CASCADE".
    c.actions.clear();
    if (c.deleteCascade)
        c.actions += " ON DELETE CASCADE";
    if (c.updateCascade)
        c.actions += " ON UPDATE CASCADE";
    c.notForReplication = ReadNotForReplication(r);
}

bool SameName(const std::string& a, const std::string& b)
{
    // Each byte is cast to unsigned char before tolower, which keeps the call defined for bytes
    // above 127. The length check comes first, so names of different lengths never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Names compare without regard to case, as the server's names do. A
// constraint's name (a default's too) is an object's: two of one name clash.
void RefuseRepeatedNames(const TableDefinition& def, const std::string& table)
{
    // Pairwise comparison. The error names the later of the two clashing columns. Columns are
    // checked before object names.
    for (size_t i = 0; i < def.columns.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (SameName(def.columns[i].column.name, def.columns[j].column.name))
                throw SqlError(2705, 16, "Column names in each table must be unique. Column name '" +
                                             def.columns[i].column.name + "' in table '" + table +
                                             "' is specified more than once.", SqlError::Scope::Statement, 3);
    // Default names and constraint names share one namespace, and generated names are included in
    // it.
    std::vector<std::string> objects;
    for (const ColumnDefinition& c : def.columns)
        if (!c.defaultName.empty())
            objects.push_back(c.defaultName);
    for (const ConstraintDefinition& c : def.constraints)
        objects.push_back(c.name);
    for (size_t i = 0; i < objects.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (SameName(objects[i], objects[j]))
                throw SqlError(2714, 16, "There is already an object named '" + objects[i] + "' in the database.",
                               SqlError::Scope::Statement, 5);
}

} // namespace tabledef_detail

// The name is built as prefix__table__[column__]XXXXXXXX, with table and column cut to 16
// characters and eight random hex digits from a generator seeded once. For example, ("PK",
// "Orders", "") gives a name like "PK__Orders__1A2B3C4D". The 16-byte buffer holds the eight
// digits and the terminator.
std::string TableDefinition::GeneratedName(const std::string& prefix, const std::string& table,
                                           const std::string& column)
{
    static std::mt19937 rng{std::random_device{}()};
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(rng()));
    std::string name = prefix + "__" + table.substr(0, 16) + "__";
    if (!column.empty())
        name += column.substr(0, 16) + "__";
    return name + hex;
}

// `open` is the index of the list's "(" or, in addMode, of its first element. The returned
// definition's end is the index just past the list.
TableDefinition TableDefinition::Parse(const std::vector<Token>& tokens, std::string_view text, size_t open,
                                       TranslationContext* context, const std::string& table, bool ansiNullDefaultOn,
                                       bool addMode)
{
    using tabledef_detail::Reader;
    TableDefinition def;
    Reader r(tokens, text, open);
    if (!addMode)
        r.ExpectOp("(");
    // Translator reads one expression starting at `at`. The cursor is moved to where that
    // expression ended, `written` receives its source text, and the translated SQL is returned.
    auto translate = [&](size_t at, std::string* written) {
        Translator translator(tokens, text, context);
        Translation t = translator.Expression(at);
        r.pos = t.end;
        *written = r.Source(at);
        return t.sql;
    };
    do {
        // Catches "()" and a comma right before ")".
        if (!addMode && r.Peek().IsOp(")"))
            r.Fail();
        // A table constraint.
        std::string constraintName;
        if (r.Accept("CONSTRAINT"))
            constraintName = r.Name();
        if (r.Peek().Is("PRIMARY") || r.Peek().Is("UNIQUE") || r.Peek().Is("FOREIGN") || r.Peek().Is("CHECK")) {
            ConstraintDefinition c;
            c.name = constraintName;
            if (r.Accept("PRIMARY")) {
                if (!r.Accept("KEY"))
                    r.Fail();
                c.kind = "PK";
                // A PRIMARY KEY is clustered unless NONCLUSTERED is written; a UNIQUE constraint
                // is nonclustered unless CLUSTERED is written.
                c.clustered = !r.Accept("NONCLUSTERED");
                r.Accept("CLUSTERED");
                c.columns = r.NameList();
            } else if (r.Accept("UNIQUE")) {
                c.kind = "UQ";
                c.clustered = r.Accept("CLUSTERED");
                r.Accept("NONCLUSTERED");
                c.columns = r.NameList();
            } else if (r.Accept("FOREIGN")) {
                if (!r.Accept("KEY"))
                    r.Fail();
                // Kinds are two-character codes, and "F " and "C " carry a trailing space. Every
                // comparison of kind in this file uses the same spelling.
                c.kind = "F ";
                c.columns = r.NameList();
                if (!r.Accept("REFERENCES"))
                    r.Fail();
                // Only the last part of a qualified name is kept, so dbo.Parent becomes "Parent".
                c.refTable = r.Name();
                while (r.AcceptOp("."))
                    c.refTable = r.Name();
                if (r.Peek().IsOp("("))
                    c.refColumns = r.NameList();
                tabledef_detail::ReadReferenceActions(r, c);
            } else {
                // Consumes CHECK.
                r.Next();
                c.kind = "C ";
                c.notForReplication = tabledef_detail::ReadNotForReplication(r);
                r.ExpectOp("(");
                // checkSql is the translated expression, which SqliteBody emits. checkText is the
                // user's text wrapped in parentheses, so CHECK (qty > 0) gives "(qty > 0)".
                c.checkSql = translate(r.pos, &c.checkText);
                c.checkText = "(" + c.checkText + ")";
                r.ExpectOp(")");
            }
            // PK and UQ names get no column part. FK names use the first key column, so FOREIGN
            // KEY (CustomerId) on Orders gives "FK__Orders__CustomerId__" followed by hex digits.
            // A table CHECK has no columns, so its name has no column part.
            if (c.name.empty())
                c.name = GeneratedName(c.kind == "PK" ? "PK" : c.kind == "UQ" ? "UQ" : c.kind == "F " ? "FK" : "CK",
                                       table, c.kind == "F " || c.kind == "C " ? c.columns.empty() ? "" : c.columns[0] : "");
            def.constraints.push_back(c);
            continue;
        }
        if (!constraintName.empty())
            r.Fail();
        // A column.
        ColumnDefinition col;
        col.column.name = r.Name();
        // AS after a column name introduces a computed column, which is refused.
        if (r.Peek().Is("AS"))
            throw SqlError::NotSupported("Computed columns", SqlError::Number::Plural);
        // Taken before Translator moves the cursor, so the error below quotes the type as written.
        const std::string typeSpelled = tokens[r.pos].text; // a type not found is named as the user wrote it
        {
            // Types are read without the context. User types are resolved through it just after.
            Translator translator(tokens, text, nullptr);
            size_t end = r.pos;
            col.column.type = translator.Type(r.pos, end);
            r.pos = end;
        }
        if (context)
            context->ResolveUserType(col.column.type);
        // The column number in the message is 1-based: the column being added is counted.
        if (!col.column.type.IsSupported())
            throw SqlError(2715, 16, "Column or parameter #" + std::to_string(def.columns.size() + 1) +
                                         ": Cannot find data type " + typeSpelled + ".", SqlError::Scope::Statement, 6);
        col.column.type.CheckDeclaredRange(static_cast<int>(def.columns.size() + 1), col.column.name);
        std::string explicitNull;
        // Column options come in any order, each optionally preceded by CONSTRAINT name, which
        // applies to the option after it. The loop ends at the first token that is not an option,
        // and a dangling CONSTRAINT name there fails.
        for (;;) {
            std::string name;
            if (r.Accept("CONSTRAINT"))
                name = r.Name();
            if (r.Accept("COLLATE")) {
                // The collation name is read and discarded.
                r.Name();
            } else if (r.Accept("IDENTITY")) {
                col.column.identity = true;
                if (r.AcceptOp("(")) {
                    // An optional minus sign followed by digits only, so "1.5" or "1e3" is a
                    // syntax error.
                    auto number = [&] {
                        const bool negative = r.AcceptOp("-");
                        const Token& t = r.Next();
                        if (t.kind != TokenKind::Number || t.text.find_first_not_of("0123456789") != std::string::npos)
                            throw SqlError::Syntax(t.text);
                        const int64_t value = std::strtoll(t.text.c_str(), nullptr, 10);
                        return negative ? -value : value;
                    };
                    // IDENTITY(1000, -1) gives seed 1000 and increment -1. Without parentheses,
                    // the seed and increment keep the values they had.
                    col.identitySeed = number();
                    r.ExpectOp(",");
                    col.identityIncrement = number();
                    r.ExpectOp(")");
                    if (col.identityIncrement == 0)
                        throw SqlError(2754, 16, "Identity column '" + col.column.name +
                                                     "' contains invalid INCREMENT.");
                }
                // NOT NULL may follow as well.
                col.identityNotForReplication =
                    r.Peek().Is("NOT") && r.Peek(1).Is("FOR") && tabledef_detail::ReadNotForReplication(r);
            } else if (r.Accept("ROWGUIDCOL")) {
            } else if (r.Accept("NULL")) {
                explicitNull = "NULL";
            } else if (r.Peek().Is("NOT") && r.Peek(1).Is("NULL")) {
                r.Next();
                r.Next();
                explicitNull = "NOT NULL";
            } else if (r.Accept("PRIMARY")) {
                if (!r.Accept("KEY"))
                    r.Fail();
                ConstraintDefinition c;
                c.kind = "PK";
                // A column-level key's generated name has no column part, like a table-level one.
                c.name = name.empty() ? GeneratedName("PK", table, "") : name;
                c.clustered = !r.Accept("NONCLUSTERED");
                r.Accept("CLUSTERED");
                c.columns = {col.column.name};
                def.constraints.push_back(c);
            } else if (r.Accept("UNIQUE")) {
                ConstraintDefinition c;
                c.kind = "UQ";
                c.name = name.empty() ? GeneratedName("UQ", table, "") : name;
                c.clustered = r.Accept("CLUSTERED");
                r.Accept("NONCLUSTERED");
                c.columns = {col.column.name};
                def.constraints.push_back(c);
            } else if (r.Accept("DEFAULT")) {
                // The default's name is generated even when the user wrote none, so DefaultClause
                // always emits a CONSTRAINT name for it.
                col.defaultName = name.empty() ? GeneratedName("DF", table, col.column.name) : name;
                col.defaultSql = translate(r.pos, &col.defaultText);
                col.defaultText = "(" + col.defaultText + ")";
            } else if (r.Accept("CHECK")) {
                ConstraintDefinition c;
                c.kind = "C ";
                c.name = name.empty() ? GeneratedName("CK", table, col.column.name) : name;
                c.notForReplication = tabledef_detail::ReadNotForReplication(r);
                r.ExpectOp("(");
                c.checkSql = translate(r.pos, &c.checkText);
                c.checkText = "(" + c.checkText + ")";
                r.ExpectOp(")");
                def.constraints.push_back(c);
            } else if (r.Peek().Is("REFERENCES") || r.Peek().Is("FOREIGN")) {
                // Both "REFERENCES t" and "FOREIGN KEY REFERENCES t" are accepted.
                if (r.Accept("FOREIGN") && !r.Accept("KEY"))
                    r.Fail();
                if (!r.Accept("REFERENCES"))
                    r.Fail();
                ConstraintDefinition c;
                c.kind = "F ";
                c.name = name.empty() ? GeneratedName("FK", table, col.column.name) : name;
                c.columns = {col.column.name};
                c.refTable = r.Name();
                while (r.AcceptOp("."))
                    c.refTable = r.Name();
                if (r.Peek().IsOp("("))
                    c.refColumns = r.NameList();
                tabledef_detail::ReadReferenceActions(r, c);
                def.constraints.push_back(c);
            } else {
                if (!name.empty())
                    r.Fail();
                break;
            }
        }
        // Only a single-column key on this column that is already in the list counts here.
        // Multi-column keys and keys declared later are handled after the list. In the precedence
        // below, an explicit NULL wins over identity and key, but that later loop still clears
        // nullability for key columns.
        bool inKey = false;
        for (const ConstraintDefinition& c : def.constraints)
            if (c.kind == "PK" && c.columns.size() == 1 && c.columns[0] == col.column.name)
                inKey = true;
        // Nullability not written follows the user type's, else ANSI_NULL_DFLT_ON,
        // as on SQL Server; key and identity columns are never nullable.
        if (explicitNull == "NULL")
            col.column.nullable = true;
        else if (explicitNull == "NOT NULL" || col.column.identity || inKey)
            col.column.nullable = false;
        else if (col.column.type.userType)
            col.column.nullable = col.column.type.userTypeAllowsNulls;
        else
            col.column.nullable = ansiNullDefaultOn;
        def.columns.push_back(col);
    } while (r.AcceptOp(","));
    if (!addMode)
        r.ExpectOp(")");
    // Key columns declared elsewhere in the list are not nullable either.
    for (const ConstraintDefinition& c : def.constraints)
        if (c.kind == "PK")
            for (const std::string& k : c.columns)
                for (ColumnDefinition& col : def.columns)
                    if (col.column.name == k)
                        col.column.nullable = false;
    // Runs once the whole list is read, so names are compared across columns and constraints in
    // any order.
    tabledef_detail::RefuseRepeatedNames(def, table);
    // A second identity column fails with error 2744.
    if (std::count_if(def.columns.begin(), def.columns.end(), [](const ColumnDefinition& c) { return c.column.identity; }) > 1)
        throw MultipleIdentities(table);
    // Tells the caller where parsing of the statement continues.
    def.end = r.pos;
    return def;
}

std::string TableDefinition::SqliteColumn(const ColumnDefinition& c) const
{
    const TypeSpec& t = c.column.type;
    const std::string name = Translator::Quote(c.column.name);
    std::string sql = name + " ";
    bool rowidKey = false;
    // An identity column becomes SQLite's row id. It may stand beside a PRIMARY KEY only when that
    // key is this column alone.
    if (c.column.identity) {
        for (const ConstraintDefinition& k : constraints)
            if (k.kind == "PK" && !(k.columns.size() == 1 && k.columns[0] == c.column.name))
                throw SqlError::NotSupported("An IDENTITY column beside a PRIMARY KEY on other columns");
        if (!t.IsInteger() && !t.IsExactNumeric())
            throw SqlError(2749, 16, "Identity column '" + c.column.name +
                                         "' must be of data type int, bigint, smallint, tinyint, or decimal or numeric "
                                         "with a scale of 0, and constrained to be nonnullable.");
        // The identity column becomes SQLite's row id; its values never repeat.
        sql += "INTEGER PRIMARY KEY AUTOINCREMENT";
        rowidKey = true;
    } else {
        // A type with no parenthesis keeps an empty suffix because find's npos is clamped to the
        // size, so money gives "money TEXT COLLATE TWDEC".
        const std::string spelling = t.Spelling();
        // Decimals and money are kept as decimal text ordered by value, so that
        // digits past a double's survive and still compare and sort exactly:
        // "decimal TEXT(10,2)" gives the column text affinity and keeps its type.
        if (t.IsExactNumeric())
            sql += t.name + " TEXT" + spelling.substr(std::min(spelling.find('('), spelling.size())) + " COLLATE TWDEC";
        // SQLite reports a column declared plainly "real", "int" or "text" by
        // the name of its own type ("REAL"), as it does the columns of CREATE
        // TABLE AS; spelt so, the type stays known where only SQLite keeps it
        // (a #temporary table's columns).
        else if (t.name == "real")
            sql += "real REAL";
        else if (t.name == "int")
            sql += "int INT";
        else if (t.name == "text")
            sql += "text TEXT";
        else
            sql += spelling;
        // Dates are kept as text: with SQLite's numeric affinity '20240301'
        // would turn into a number.
        if (t.IsDateTime())
            sql += " TEXT";
    }
    if (t.IsCharacter())
        sql += " COLLATE TWCI";
    // The row id column gets no NOT NULL, since SQLite assigns it a value.
    if (!c.column.nullable && !rowidKey)
        sql += " NOT NULL";
    sql += DefaultClause(c);
    // Sized character and binary columns are limited by length, so varchar(10) gets CHECK
    // (length("x") <= 10). The large text, ntext and image types, and lengths of zero or less, get
    // no check.
    if ((t.IsCharacter() || t.IsBinary()) && t.length > 0 && t.name != "text" && t.name != "ntext" && t.name != "image")
        sql += " CONSTRAINT " + Translator::Quote("tw_length_" + c.column.name) + " CHECK (length(" + name +
               ") <= " + std::to_string(t.length) + ")";
    // The check refuses any value that SQLite stores as something other than an integer or NULL.
    if (t.IsInteger() && !rowidKey)
        sql += " CONSTRAINT " + Translator::Quote("tw_type_" + c.column.name) + " CHECK (typeof(" + name +
               ") IN ('integer', 'null'))";
    // SQLite keeps any 64-bit integer; the narrower types refuse what they cannot hold.
    // (An identity column is numbered by the server, through values beyond its range.)
    static const struct {
        const char* type;
        const char* range;
    } ranges[] = {{"int", "-2147483648 AND 2147483647"}, {"smallint", "-32768 AND 32767"}, {"tinyint", "0 AND 255"}};
    for (const auto& r : ranges) {
        if (t.name == r.type && !rowidKey)
            sql += " CONSTRAINT " + Translator::Quote(std::string("tw_range_") + r.type + "_" + c.column.name) +
                   " CHECK (" + name + " BETWEEN " + r.range + ")";
    }
    // Float and real values may be stored as integers or reals, and so may an identity decimal,
    // which is an integer row id. Every other decimal or money value must pass tw_isdecimal.
    if (t.IsApproximate() || (t.IsExactNumeric() && rowidKey))
        sql += " CONSTRAINT " + Translator::Quote("tw_type_" + c.column.name) + " CHECK (typeof(" + name +
               ") IN ('integer', 'real', 'null'))";
    else if (t.IsExactNumeric())
        sql += " CONSTRAINT " + Translator::Quote("tw_type_" + c.column.name) + " CHECK (tw_isdecimal(" + name + "))";
    return sql;
}

// Returns an empty string when the column has no default. Otherwise it returns the leading-space
// clause to append to the column definition.
std::string TableDefinition::DefaultClause(const ColumnDefinition& c)
{
    if (c.defaultSql.empty())
        return std::string();
    // A decimal or money default is kept as the column keeps any value (an
    // identity column, SQLite's row id, keeps whole numbers). Its name goes
    // with it: a temporary table keeps no catalogue to tell it.
    const TypeSpec& t = c.column.type;
    const std::string head =
        c.defaultName.empty() ? " DEFAULT (" : " CONSTRAINT " + Translator::Quote(c.defaultName) + " DEFAULT (";
    if (t.IsExactNumeric() && !c.column.identity)
        return head + "tw_decstore(" + c.defaultSql + ", " + Translator::Literal(t.Spelling()) + "))";
    // A string default of a whole or floating number converts when it is used, refused then in its own words.
    const size_t first = c.defaultSql.find_first_not_of(" (");
    if ((t.IsInteger() || t.name == "float") && first != std::string::npos && c.defaultSql[first] == '\'')
        return head + "tw_convert(" + c.defaultSql + ", " + Translator::Literal(t.Spelling()) + ", NULL))";
    return head + c.defaultSql + ")";
}

// Only builds the error; the caller throws it.
SqlError TableDefinition::MultipleIdentities(const std::string& table)
{
    return SqlError(2744, 16, "Multiple identity columns specified for table '" + table +
                                  "'. Only one identity column per table is allowed.");
}

// The result is comma-separated column definitions followed by table constraints, without
// enclosing parentheses.
std::string TableDefinition::SqliteBody() const
{
    std::string sql;
    bool identityKey = false;
    for (const ColumnDefinition& c : columns) {
        sql += (sql.empty() ? "" : ", ") + SqliteColumn(c);
        identityKey = identityKey || c.column.identity;
    }
    auto list = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& n : names)
            out += (out.empty() ? "" : ", ") + Translator::Quote(n);
        return out;
    };
    for (const ConstraintDefinition& c : constraints) {
        const std::string head = ", CONSTRAINT " + Translator::Quote(c.name);
        if (c.kind == "PK") {
            // When a column is an identity column, SqliteColumn has already refused any key on
            // other columns, so the only key left is the row id itself.
            if (identityKey)
                continue; // the identity column already is the key
            sql += head + " PRIMARY KEY (" + list(c.columns) + ")";
        } else if (c.kind == "UQ") {
            sql += head + " UNIQUE (" + list(c.columns) + ")";
        } else if (c.kind == "F ") {
            // The referenced table is quoted as a single name, because Parse kept only its last
            // part.
            sql += head + " FOREIGN KEY (" + list(c.columns) + ") REFERENCES " + Translator::Quote(c.refTable);
            if (!c.refColumns.empty())
                sql += " (" + list(c.refColumns) + ")";
            sql += c.actions;
        } else if (c.kind == "C ") {
            // The translated checkSql is emitted, not the user's text.
            sql += head + " CHECK (" + c.checkSql + ")";
        }
    }
    return sql;
}

} // namespace tw::server
