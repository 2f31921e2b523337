#include "platform/ado/BaseTable.h"

#include <strings.h>

namespace tw::ado {

namespace basetable_detail {

enum class Kind { Word, BracketedName, Literal, Number, Symbol, End, Unreadable };

struct Token {
    Kind kind = Kind::End;
    std::string_view text;
};

// ASCII only: the classification must not change with the process's locale.
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Names may hold any UTF-8 sequence, as the server's own names do.
bool IsWordStart(unsigned char c) { return IsLetter(c) || c == '_' || c == '#' || c == '@' || c >= 0x80; }
bool IsWordPart(unsigned char c) { return IsWordStart(c) || IsDigit(c) || c == '$'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsWord(const Token& token, std::string_view lowerWord)
{
    if (token.kind != Kind::Word || token.text.size() != lowerWord.size())
        return false;
    for (size_t i = 0; i < lowerWord.size(); ++i)
        if (Lower(token.text[i]) != lowerWord[i])
            return false;
    return true;
}

bool IsSymbol(const Token& token, char symbol)
{
    return token.kind == Kind::Symbol && token.text.size() == 1 && token.text[0] == symbol;
}

bool IsNamePart(const Token& token) { return token.kind == Kind::Word || token.kind == Kind::BracketedName; }

// Words that, at a statement's own level after its FROM, mean its rows are not
// one table's alone or that another statement follows in the same batch.
bool StartsAnotherResult(const Token& token)
{
    for (std::string_view word : {"select", "union", "except", "intersect", "exec", "execute"})
        if (IsWord(token, word))
            return true;
    return false;
}

// Tokens left to right. Blanks and comments (-- to the end of the line, and
// /* */ nested as the server nests them) are skipped; a loop, never recursion.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    Token Next()
    {
        if (!SkipBlanksAndComments())
            return {Kind::Unreadable, {}};
        if (m_pos >= m_text.size())
            return {Kind::End, {}};
        const unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
        if (c == '[')
            return Delimited(']', Kind::BracketedName);
        if (c == '\'' || c == '"')
            return Delimited(static_cast<char>(c), Kind::Literal);
        if (IsDigit(c))
            return Run(Kind::Number, [](unsigned char ch) { return IsWordPart(ch) || ch == '.'; });
        if (IsWordStart(c))
            return Run(Kind::Word, IsWordPart);
        return {Kind::Symbol, m_text.substr(m_pos++, 1)};
    }

private:
    // False when a /* comment is never closed.
    bool SkipBlanksAndComments()
    {
        while (m_pos < m_text.size()) {
            if (IsBlank(static_cast<unsigned char>(m_text[m_pos]))) {
                ++m_pos;
            } else if (m_text.compare(m_pos, 2, "--") == 0) {
                const size_t end = m_text.find('\n', m_pos);
                m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
            } else if (m_text.compare(m_pos, 2, "/*") == 0) {
                if (!SkipBlockComment())
                    return false;
            } else {
                break;
            }
        }
        return true;
    }

    bool SkipBlockComment()
    {
        size_t depth = 0;
        while (m_pos + 1 < m_text.size()) {
            if (m_text[m_pos] == '/' && m_text[m_pos + 1] == '*') {
                ++depth;
                m_pos += 2;
            } else if (m_text[m_pos] == '*' && m_text[m_pos + 1] == '/') {
                m_pos += 2;
                if (--depth == 0)
                    return true;
            } else {
                ++m_pos;
            }
        }
        m_pos = m_text.size();
        return false;
    }

    // From an opening bracket or quote to its close; a doubled close is part of the text.
    Token Delimited(char close, Kind kind)
    {
        const size_t start = m_pos;
        size_t at = m_pos + 1;
        for (;;) {
            at = m_text.find(close, at);
            if (at == std::string_view::npos) {
                m_pos = m_text.size();
                return {Kind::Unreadable, {}};
            }
            if (at + 1 < m_text.size() && m_text[at + 1] == close) {
                at += 2;
                continue;
            }
            m_pos = at + 1;
            return {kind, m_text.substr(start, m_pos - start)};
        }
    }

    template <typename Part>
    Token Run(Kind kind, Part isPart)
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && isPart(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        return {kind, m_text.substr(start, m_pos - start)};
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

// Follows the bracket depth over `t`: false on a ")" that closes nothing.
bool TrackDepth(const Token& t, size_t& depth)
{
    if (IsSymbol(t, '('))
        ++depth;
    else if (IsSymbol(t, ')') && depth-- == 0)
        return false;
    return true;
}

// Moves past the statement's own FROM (not one of a subquery in its select list).
bool SkipPastFrom(Scanner& scanner)
{
    size_t depth = 0;
    for (Token t = scanner.Next();; t = scanner.Next()) {
        if (t.kind == Kind::End || t.kind == Kind::Unreadable)
            return false;
        const bool bracket = IsSymbol(t, '(') || IsSymbol(t, ')');
        if (!TrackDepth(t, depth))
            return false;
        if (!bracket && depth == 0) {
            if (IsWord(t, "from"))
                return true;
            if (IsSymbol(t, ';') || StartsAnotherResult(t))
                return false;
        }
    }
}

// "t", "[t]", "owner.t", "db..t" as written; empty when the FROM is not
// followed by such a name. `after` receives the token that follows it.
std::string ReadTableName(Scanner& scanner, Token& after)
{
    std::string name;
    bool wantPart = true;  // at the start and after each dot
    for (after = scanner.Next();; after = scanner.Next()) {
        if (wantPart && IsNamePart(after)) {
            name += after.text;
            wantPart = false;
        } else if (IsSymbol(after, '.') && !name.empty()) {
            name += '.';
            wantPart = true;
        } else {
            break;
        }
    }
    return wantPart ? std::string() : name;
}

// The rest of the text from `t` on: true when it ends this one statement and
// nothing else follows but semicolons (no join or second table at all, which
// the caller has refused already, and no union or second statement).
bool RestIsThisStatementOnly(Scanner& scanner, Token t)
{
    size_t depth = 0;
    bool ended = false;
    for (;; t = scanner.Next()) {
        if (t.kind == Kind::End)
            return depth == 0;
        if (t.kind == Kind::Unreadable)
            return false;
        if (IsSymbol(t, ';') && depth == 0) {
            ended = true;
            continue;
        }
        if (ended)
            return false;
        const bool bracket = IsSymbol(t, '(') || IsSymbol(t, ')');
        if (!TrackDepth(t, depth))
            return false;
        if (!bracket && depth == 0 && StartsAnotherResult(t)) {
            return false;
        }
    }
}

bool JoinsAnotherTable(const Token& t)
{
    if (IsSymbol(t, ','))
        return true;
    for (std::string_view word : {"join", "inner", "left", "right", "full", "cross", "outer", "apply"})
        if (IsWord(t, word))
            return true;
    return false;
}

// What the statement's own level holds after its FROM, told from the first
// thing found that keeps its rows from being one table's.
std::string ReasonAfterFrom(Scanner& scanner)
{
    Token t = scanner.Next();
    if (IsSymbol(t, '('))
        return "come from a subquery, not from a table";
    size_t depth = 0;
    bool grouped = false;
    for (;; t = scanner.Next()) {
        if (t.kind == Kind::End || t.kind == Kind::Unreadable || (IsSymbol(t, ';') && depth == 0))
            break;
        const bool bracket = IsSymbol(t, '(') || IsSymbol(t, ')');
        if (!TrackDepth(t, depth))
            break;
        if (bracket || depth != 0)
            continue;
        if (IsWord(t, "union") || IsWord(t, "except") || IsWord(t, "intersect"))
            return "come from more than one query";
        if (JoinsAnotherTable(t))
            return "come from more than one table";
        if (IsWord(t, "group") || IsWord(t, "having"))
            grouped = true;
    }
    if (grouped)
        return "are groups of rows, not a table's own rows";
    return "cannot be traced back to one table";
}

}  // namespace basetable_detail

namespace basetable_detail {

// The first token after any leading USE <database> statements: the rows of
// "use [db]; select * from t" are t's, in the database the batch chose.
Token FirstAfterUse(Scanner& scanner)
{
    Token t = scanner.Next();
    while (IsWord(t, "use")) {
        if (!IsNamePart(scanner.Next()))
            return {Kind::Unreadable, {}};
        t = scanner.Next();
        if (IsSymbol(t, ';'))
            t = scanner.Next();
    }
    return t;
}

}  // namespace basetable_detail

std::string BaseTableOf(std::string_view command)
{
    namespace bt = basetable_detail;
    bt::Scanner scanner(command);
    if (!bt::IsWord(bt::FirstAfterUse(scanner), "select") || !bt::SkipPastFrom(scanner))
        return {};
    bt::Token after;
    std::string table = bt::ReadTableName(scanner, after);
    if (table.empty())
        return {};
    const bool clauseFollows = bt::IsWord(after, "where") || bt::IsWord(after, "order");
    if (!clauseFollows && after.kind != bt::Kind::End && !bt::IsSymbol(after, ';'))
        return {};
    return bt::RestIsThisStatementOnly(scanner, after) ? table : std::string();
}

}  // namespace tw::ado

namespace tw::ado {

std::string WhyNoBaseTable(std::string_view command)
{
    namespace bt = basetable_detail;
    if (!BaseTableOf(command).empty())
        return {};
    bt::Scanner scanner(command);
    if (!bt::IsWord(bt::FirstAfterUse(scanner), "select"))
        return "do not come from a SELECT of a table";
    if (!bt::SkipPastFrom(scanner))
        return "do not come from a table";
    return bt::ReasonAfterFrom(scanner);
}

}  // namespace tw::ado

namespace tw::ado {

namespace basetable_detail {

// One item of a select list, as far as writing back goes.
struct SelectItem {
    enum class Kind { Column, AllColumns, Worked } kind = Kind::Worked;
    std::string column;  // of a Column, unbracketed
};

std::string Unbracketed(std::string_view part)
{
    if (part.size() < 2 || part.front() != '[')
        return std::string(part);
    std::string name;
    for (size_t i = 1; i + 1 < part.size(); ++i) {
        name += part[i];
        if (part[i] == ']')
            ++i;  // "]]" stands for one "]"
    }
    return name;
}

// Words that read like a column but are values: a variable, NULL, and the
// functions called without brackets.
bool IsValueWord(const Token& token)
{
    if (token.kind != Kind::Word)
        return false;
    if (token.text.front() == '@')
        return true;
    for (std::string_view word : {"null", "default", "current_timestamp", "current_user", "session_user",
                                  "system_user", "user"})
        if (IsWord(token, word))
            return true;
    return false;
}

bool IsAlias(const Token& token) { return IsNamePart(token) || token.kind == Kind::Literal; }

// The longest item that can still be a column: "db.owner.t.c as [alias]",
// "alias = db.owner.t.c".
constexpr size_t kLongestColumnItem = 10;

// A name ("c", "t.c", "db..t.c"), "*" or "t.*", then, where `aliasMayFollow`,
// an alias with or without AS.
SelectItem ItemOf(const Token* t, size_t n, bool aliasMayFollow)
{
    using ItemKind = SelectItem::Kind;
    if (n == 1 && IsSymbol(t[0], '*'))
        return {ItemKind::AllColumns, {}};
    size_t i = 0;
    const Token* last = nullptr;
    while (i < n) {
        if (!IsNamePart(t[i]))
            return {};
        last = &t[i++];
        if (i == n || !IsSymbol(t[i], '.'))
            break;
        while (i < n && IsSymbol(t[i], '.'))
            ++i;
        if (i + 1 == n && IsSymbol(t[i], '*'))
            return {ItemKind::AllColumns, {}};
    }
    if (last == nullptr || IsValueWord(*last))
        return {};
    const size_t rest = n - i;
    if (rest == 1 && aliasMayFollow && IsAlias(t[i])) {
        // N'text' is a literal, not a column N under an alias.
        if (t[i].kind == Kind::Literal && last->text.data() + last->text.size() == t[i].text.data())
            return {};
    } else if (!(rest == 0 || (rest == 2 && aliasMayFollow && IsWord(t[i], "as") && IsAlias(t[i + 1])))) {
        return {};
    }
    return {ItemKind::Column, Unbracketed(last->text)};
}

SelectItem ClassifyItem(const Token* t, size_t n)
{
    if (n >= 3 && IsAlias(t[0]) && IsSymbol(t[1], '='))
        return ItemOf(t + 2, n - 2, false);
    return ItemOf(t, n, true);
}

// Moves past ALL, DISTINCT and TOP (n) [PERCENT] [WITH TIES]; the first token
// of the select list.
Token SkipSelectModifiers(Scanner& scanner)
{
    Token t = scanner.Next();
    if (IsWord(t, "all") || IsWord(t, "distinct"))
        t = scanner.Next();
    if (!IsWord(t, "top"))
        return t;
    t = scanner.Next();
    if (IsSymbol(t, '(')) {
        size_t depth = 1;
        while (depth > 0) {
            t = scanner.Next();
            if (t.kind == Kind::End || t.kind == Kind::Unreadable || !TrackDepth(t, depth))
                return {Kind::Unreadable, {}};
        }
    }
    t = scanner.Next();
    if (IsWord(t, "percent"))
        t = scanner.Next();
    if (IsWord(t, "with")) {
        if (!IsWord(scanner.Next(), "ties"))
            return {Kind::Unreadable, {}};
        t = scanner.Next();
    }
    return t;
}

// The items of the statement's select list, until its FROM (or INTO); false
// when it cannot be read or holds more items than `most`.
bool ReadSelectList(Scanner& scanner, size_t most, std::vector<SelectItem>& items)
{
    Token t = SkipSelectModifiers(scanner);
    Token held[kLongestColumnItem];
    size_t count = 0;
    bool worked = false;  // the item holds a bracket or is too long for a column
    size_t depth = 0;
    for (;; t = scanner.Next()) {
        if (t.kind == Kind::End || t.kind == Kind::Unreadable)
            return false;
        const bool ends = depth == 0 && (IsSymbol(t, ',') || IsWord(t, "from") || IsWord(t, "into"));
        if (ends) {
            items.push_back(worked || count == 0 ? SelectItem{} : ClassifyItem(held, count));
            if (items.size() > most)
                return false;
            if (!IsSymbol(t, ','))
                return true;
            count = 0;
            worked = false;
            continue;
        }
        if (!TrackDepth(t, depth))
            return false;
        if (IsSymbol(t, '(') || IsSymbol(t, ')') || depth > 0 || count == kLongestColumnItem)
            worked = true;
        else
            held[count++] = t;
    }
}

}  // namespace basetable_detail

std::vector<std::string> BaseColumnsOf(std::string_view command, const std::vector<std::string>& fieldNames)
{
    namespace bt = basetable_detail;
    std::vector<std::string> columns(fieldNames.size());
    if (BaseTableOf(command).empty())
        return columns;
    bt::Scanner scanner(command);
    bt::FirstAfterUse(scanner);
    std::vector<bt::SelectItem> items;
    if (!bt::ReadSelectList(scanner, fieldNames.size(), items))
        return columns;
    size_t stars = 0;
    for (const bt::SelectItem& item : items)
        stars += item.kind == bt::SelectItem::Kind::AllColumns;
    const size_t others = items.size() - stars;
    if (stars == 0 ? others != fieldNames.size() : (fieldNames.size() - others) % stars != 0)
        return columns;
    const size_t starWidth = stars == 0 ? 0 : (fieldNames.size() - others) / stars;
    size_t field = 0;
    for (const bt::SelectItem& item : items) {
        if (item.kind == bt::SelectItem::Kind::AllColumns) {
            for (size_t i = 0; i < starWidth; ++i, ++field)
                columns[field] = fieldNames[field];
        } else {
            columns[field++] = item.column;
        }
    }
    // Two cells writing one column would lose one of the values typed: the
    // column belongs to the first field that reads it, the others show it.
    for (size_t i = 0; i < columns.size(); ++i)
        for (size_t j = 0; j < i && !columns[i].empty(); ++j)
            if (strcasecmp(columns[j].c_str(), columns[i].c_str()) == 0)
                columns[i].clear();
    return columns;
}

}  // namespace tw::ado
