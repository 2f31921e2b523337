/*
 * Builds and checks pieces of T-SQL text: it looks words up in two sorted keyword tables, decides
 * whether a name may appear bare, and quotes names with brackets and strings with single quotes.
 * SqlNameIsPlain is the shared test behind SqlQuoteName and SqlProcArgument, and
 * SqlRoutineArguments splits a dotted name into arguments in reverse order. Two helpers convert
 * database names to and from a bracketed display form. SqlGoLineRepeat recognises a GO batch
 * separator line with its repeat count, and SqlIsBatchSeparatorAt applies it to the line around a
 * text offset.
 */
#include "sqleditor/SqlNames.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// T-SQL's reserved keywords, lower case, sorted for binary search.
const char* const kSqlNamesReserved[] = {
    "add", "all", "alter", "and", "any", "as", "asc", "authorization", "backup", "begin", "between", "break",
    "browse", "bulk", "by", "cascade", "case", "check", "checkpoint", "close", "clustered", "coalesce",
    "collate", "column", "commit", "compute", "constraint", "contains", "containstable", "continue", "convert",
    "create", "cross", "current", "current_date", "current_time", "current_timestamp", "current_user",
    "cursor", "database", "dbcc", "deallocate", "declare", "default", "delete", "deny", "desc", "disk",
    "distinct", "distributed", "double", "drop", "dummy", "dump", "else", "end", "errlvl", "escape", "except",
    "exec", "execute", "exists", "exit", "fetch", "file", "fillfactor", "for", "foreign", "freetext",
    "freetexttable", "from", "full", "function", "goto", "grant", "group", "having", "holdlock", "identity",
    "identity_insert", "identitycol", "if", "in", "index", "inner", "insert", "intersect", "into", "is",
    "join", "key", "kill", "left", "like", "lineno", "load", "national", "nocheck", "nonclustered", "not",
    "null", "nullif", "of", "off", "offsets", "on", "open", "opendatasource", "openquery", "openrowset",
    "openxml", "option", "or", "order", "outer", "over", "percent", "plan", "precision", "primary", "print",
    "proc", "procedure", "public", "raiserror", "read", "readtext", "reconfigure", "references",
    "replication", "restore", "restrict", "return", "revoke", "right", "rollback", "rowcount", "rowguidcol",
    "rule", "save", "schema", "select", "session_user", "set", "setuser", "shutdown", "some", "statistics",
    "system_user", "table", "textsize", "then", "to", "top", "tran", "transaction", "trigger", "truncate",
    "tsequal", "union", "unique", "update", "updatetext", "use", "user", "values", "varying", "view",
    "waitfor", "when", "where", "while", "with", "writetext",
};

// Words of the language besides the reserved ones: the system's data types
// and the keywords of statements, options, hints and cursors. Lower case,
// sorted for binary search.
const char* const kSqlNamesLanguage[] = {
    "absolute", "action", "after", "always", "ansi_null_dflt_on", "ansi_nulls", "ansi_padding", "ansi_warnings",
    "apply", "arithabort", "at", "auto", "before", "bigint", "binary", "bit", "called", "caller", "cast", "catch",
    "char", "character", "committed", "concat_null_yields_null", "cursor_close_on_commit", "date", "datefirst",
    "dateformat", "datetime", "datetime2", "datetimeoffset", "deadlock_priority", "dec", "decimal", "delay",
    "dynamic", "encryption", "fast_forward", "first", "float", "fmtonly", "following", "forward_only", "global",
    "go", "image", "implicit_transactions", "include", "insensitive", "instead", "int", "integer", "isolation",
    "keyset", "language", "last", "level", "local", "lock_timeout", "login", "mark", "matched", "max", "merge",
    "money", "nchar", "next", "no", "nocount", "noexec", "nolock", "none", "nowait", "ntext", "numeric",
    "numeric_roundabort", "nvarchar", "offset", "only", "optimistic", "out", "output", "owner", "paglock",
    "parseonly", "partition", "persisted", "preceding", "prior", "quoted_identifier", "range", "read_only",
    "readcommitted", "readonly", "readpast", "readuncommitted", "real", "recompile", "relative", "repeatable",
    "repeatableread", "returns", "row", "rowlock", "rows", "rowversion", "schemabinding", "scroll", "scroll_locks",
    "serializable", "showplan_all", "showplan_text", "smalldatetime", "smallint", "smallmoney", "snapshot",
    "sql_variant", "static", "sysname", "tablock", "tablockx", "text", "throw", "ties", "time", "timestamp",
    "tinyint", "try", "type", "unbounded", "uncommitted", "uniqueidentifier", "updlock", "using", "varbinary",
    "varchar", "work", "xact_abort", "xlock", "xml",
};

// Characters allowed inside an unquoted name: letters and digits by isalnum, plus _, @, # and $,
// so variable and temporary-table names such as @id or #tmp count.
bool SqlNamesIsNameChar(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '_' || c == '@' || c == '#' || c == '$';
}

} // namespace

namespace {

// Binary search works only because each table is sorted in plain byte order, matching the
// std::string less-than comparator; a null word is never a member.
template <size_t N>
BOOL SqlNamesIsIn(const char* const (&words)[N], LPCTSTR lpszWord)
{
    if (lpszWord == nullptr)
        return FALSE;
    // Lowered on a copy, since both tables hold lower-case words: "SELECT" and "Select" both
    // match.
    std::string lower(lpszWord);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::binary_search(std::begin(words), std::end(words), lower,
                              [](const std::string& a, const std::string& b) { return a < b; })
               ? TRUE
               : FALSE;
}

} // namespace

BOOL SqlIsReservedWord(LPCTSTR lpszWord)
{
    return SqlNamesIsIn(kSqlNamesReserved, lpszWord);
}

BOOL SqlIsLanguageWord(LPCTSTR lpszWord)
{
    // A word counts as language if it is in either table.
    return SqlIsReservedWord(lpszWord) || SqlNamesIsIn(kSqlNamesLanguage, lpszWord);
}

// A name is plain when it is non-empty, does not start with a digit, has only ASCII name
// characters and is not reserved; "Order" fails as reserved, "2nd" for its digit, "my col" for the
// blank.
BOOL SqlNameIsPlain(LPCTSTR lpszName)
{
    if (lpszName == nullptr || *lpszName == '\0')
        return FALSE;
    if (std::isdigit(static_cast<unsigned char>(*lpszName)) != 0)
        return FALSE;
    for (const char* p = lpszName; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Bytes at or above 0x80 are rejected outright, since isalnum may accept them under some
        // locales.
        if (c >= 0x80 || !SqlNamesIsNameChar(c))
            return FALSE;
    }
    // Only reserved words force quoting; language words such as int stay bare.
    return !SqlIsReservedWord(lpszName);
}

CString SqlQuoteName(LPCTSTR lpszName, BOOL bAlways)
{
    const char* name = lpszName != nullptr ? lpszName : "";
    if (!bAlways && SqlNameIsPlain(name))
        return CString(name);
    // Each closing bracket is doubled: a]b becomes [a]]b]. A null or empty name is never plain, so
    // it always comes out as [].
    CString strResult("[");
    for (const char* p = name; *p != '\0'; ++p) {
        strResult += *p;
        if (*p == ']')
            strResult += ']';
    }
    strResult += ']';
    return strResult;
}

CString SqlQuoteLiteral(LPCTSTR lpszText)
{
    const char* text = lpszText != nullptr ? lpszText : "";
    bool bWide = false;
    // Any byte at or above 0x80 marks the text as non-ASCII and switches to the N' prefix.
    for (const char* p = text; *p != '\0'; ++p)
        bWide = bWide || static_cast<unsigned char>(*p) >= 0x80;
    CString strResult(bWide ? "N'" : "'");
    for (const char* p = text; *p != '\0'; ++p) {
        strResult += *p;
        // Each single quote is doubled: it's becomes 'it''s'.
        if (*p == '\'')
            strResult += '\'';
    }
    strResult += '\'';
    return strResult;
}

CString SqlQuoteUnicodeLiteral(LPCTSTR lpszText)
{
    const CString strQuoted = SqlQuoteLiteral(lpszText);
    // Adds the N prefix only when SqlQuoteLiteral did not already choose it.
    return strQuoted.Left(1) == "N" ? strQuoted : "N" + strQuoted;
}

CString SqlProcArgument(LPCTSTR lpszValue)
{
    // Plain names pass bare, anything else becomes a quoted string literal: dbo stays dbo, my
    // table becomes 'my table'.
    return SqlNameIsPlain(lpszValue) ? CString(lpszValue) : SqlQuoteLiteral(lpszValue);
}

// Lists the parts of a dotted name last first, as name, owner and qualifier, so "db.dbo.proc"
// gives proc, dbo, db.
CString SqlRoutineArguments(LPCTSTR lpszDottedName)
{
    const std::string name(lpszDottedName != nullptr ? lpszDottedName : "");
    std::vector<std::string> parts;
    size_t start = 0;
    // Each dot ends a part, so "a.b" gives two parts and a trailing dot leaves an empty last part.
    for (;;) {
        const size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    // Only qualifier.owner.name splits; any other number of dots is one name.
    if (parts.size() > 3 || parts.back().empty())
        return SqlProcArgument(name.c_str());
    CString strResult = SqlProcArgument(parts.back().c_str());
    // The post-decrement test walks i from size-2 down to 0 without the unsigned index wrapping;
    // "db..t" gives t, NULL, db.
    for (size_t i = parts.size() - 1; i-- > 0;) {
        // An empty owner (as in "db..name") is left to the server's default.
        strResult += ", ";
        strResult += parts[i].empty() ? CString("NULL") : SqlProcArgument(parts[i].c_str());
    }
    return strResult;
}

CString SqlDatabaseBoxText(LPCTSTR lpszDatabase)
{
    const CString name(lpszDatabase != nullptr ? lpszDatabase : "");
    // Brackets names holding a blank or starting with [, so SqlDatabaseFromBoxText can strip
    // exactly one pair back: "my db" shows as "[my db]".
    if (name.Find(' ') >= 0 || (!name.IsEmpty() && name[0] == '['))
        return "[" + name + "]";
    return name;
}

// Reverses SqlDatabaseBoxText: "[my db]" gives "my db", while a lone "[" is shorter than two
// characters and stays as it is.
CString SqlDatabaseFromBoxText(LPCTSTR lpszBoxText)
{
    const CString text(lpszBoxText != nullptr ? lpszBoxText : "");
    // Only a bracketed box text starts with "[": the name is what the one pair holds.
    if (text.GetLength() >= 2 && text[0] == '[' && text[text.GetLength() - 1] == ']')
        return text.Mid(1, text.GetLength() - 2);
    return text;
}

namespace {

// Blanks that may surround GO; \r covers CRLF lines whose line feed was already cut off.
bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

// Returns the repeat count of a GO line, or 0 when the line is not one. It accepts leading blanks,
// GO in any case, an optional count after at least one blank, trailing blanks and a closing --
// comment: "  go 3 -- x" gives 3, "GO" gives 1, "GOTO" and "GO5" give 0.
int SqlGoLineRepeat(std::string_view line)
{
    size_t i = 0;
    while (i < line.size() && IsLineBlank(line[i]))
        ++i;
    // Needs room for two characters after the leading blanks, so a blank or empty line returns 0.
    if (i + 2 > line.size() || (line[i] != 'g' && line[i] != 'G') || (line[i + 1] != 'o' && line[i + 1] != 'O'))
        return 0;
    i += 2;
    const size_t afterGo = i;
    while (i < line.size() && IsLineBlank(line[i]))
        ++i;
    long count = 1;
    if (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        if (i == afterGo)
            return 0;  // "GO5" is a word, not a separator
        count = 0;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            count = count * 10 + (line[i] - '0');
            // Clamped at each digit so a long run of digits cannot overflow; the count then stays
            // at INT_MAX.
            if (count > INT_MAX)
                count = INT_MAX;
            ++i;
        }
        while (i < line.size() && IsLineBlank(line[i]))
            ++i;
    }
    // A comment may close the line.
    if (i + 1 < line.size() && line[i] == '-' && line[i + 1] == '-')
        i = line.size();
    if (i != line.size())
        return 0;
    // "GO 0" still returns 1, so a separator line always yields at least one run.
    return count < 1 ? 1 : int(count);
}

// TRUE only when nOffset falls on the G or O of a GO separator line.
BOOL SqlIsBatchSeparatorAt(std::string_view text, int nOffset)
{
    if (nOffset < 0 || static_cast<size_t>(nOffset) >= text.size())
        return FALSE;
    const size_t at = static_cast<size_t>(nOffset);
    // rfind starts at at-1, so a line feed at nOffset itself belongs to the line it ends rather
    // than the next one.
    const size_t lineFeed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    const size_t start = lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (SqlGoLineRepeat(line) == 0)
        return FALSE;
    // The GO is the line's first word: the offset must lie in it.
    const size_t go = line.find_first_not_of(" \t\r");
    // With text "x\n  GO\n" and offset 4, the line is "  GO" starting at 2 with go at 2, so only
    // offsets 4 and 5 qualify.
    return at >= start + go && at < start + go + 2;
}
