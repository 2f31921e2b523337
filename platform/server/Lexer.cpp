/*
 * Turns T-SQL text into tokens, each carrying its kind, its value text, its byte offset and length
 * in the source, and the line it starts on. Tokenize drives the scan: it skips blanks and
 * comments, then picks a reader by the first one or two characters. The readers advance pos_ and
 * build tokens through Make, which measures each token from its start to the current position. An
 * unclosed comment or quotation and an over-long name throw batch-scoped SqlErrors. Static helpers
 * answer questions about words and finished token lists: reserved words, bare names, a trailing
 * keyword and the line to report.
 */
#include "platform/server/Lexer.h"

#include <cctype>
#include <set>

#include "platform/server/SqlError.h"

namespace tw::server {

namespace lexer_detail {

bool IsNameStart(unsigned char c)
{
    // '@' is absent here because Tokenize reads variables before names. Every byte from 0x80 up
    // counts, so UTF-8 names lex as names byte by byte.
    return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80;
}

bool IsNamePart(unsigned char c)
{
    // Inside a name '@' and '$' are allowed, so a@b and x$ are each a single name.
    return std::isalnum(c) || c == '_' || c == '#' || c == '@' || c == '$' || c >= 0x80;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Strings of different byte length never match, so the case folding below runs only on equal
    // lengths.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace lexer_detail

// Only Name tokens can match, so [FROM] or "FROM" as a quoted name is never taken for the word
// FROM.
bool Token::Is(std::string_view word) const
{
    return kind == TokenKind::Name && lexer_detail::EqualsNoCase(text, word);
}

bool Lexer::SameName(std::string_view a, std::string_view b) { return lexer_detail::EqualsNoCase(a, b); }

// True when the name could be written without brackets: nonempty, starting with a name-start byte,
// made only of name bytes, and not reserved. "1a" fails on its first byte, and "order" fails as a
// reserved word.
bool Lexer::CanStandBare(std::string_view name)
{
    if (name.empty() || !lexer_detail::IsNameStart(static_cast<unsigned char>(name[0])) || IsReservedWord(name))
        return false;
    for (const char c : name)
        if (!lexer_detail::IsNamePart(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool Lexer::IsReservedWord(std::string_view word)
{
    static const std::set<std::string> words = {
        "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "BEGIN", "BETWEEN", "BREAK", "BY", "CASE", "CHECK",
        "CLOSE", "COLUMN", "COMMIT", "CONSTRAINT", "CONTINUE", "CONVERT", "CREATE", "CROSS", "CURSOR", "DBCC",
        "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "END", "ESCAPE",
        "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "FETCH", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GOTO",
        "GRANT", "GROUP", "HAVING", "IDENTITY", "IF", "IN", "INDEX", "INNER", "INSERT", "INTERSECT", "INTO",
        "IS", "JOIN", "KEY", "KILL", "LEFT", "LIKE", "MERGE", "NOT", "NULL", "OF", "ON", "OPEN", "OPENROWSET",
        "OPENQUERY", "OPTION", "OR", "ORDER", "OUTER", "PRIMARY", "PRINT", "PROC", "PROCEDURE", "RAISERROR",
        "REFERENCES", "RETURN", "REVOKE", "RIGHT", "ROLLBACK", "SELECT", "SET", "TABLE", "THEN", "TO", "TOP",
        "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE", "UNION", "UNIQUE", "UPDATE", "USE", "VALUES", "VIEW",
        "WAITFOR", "WHEN", "WHERE", "WHILE", "WITH"};
    // The lookup is done in upper case, so any spelling of a listed word counts as reserved.
    return words.count(lexer_detail::Upper(word)) > 0;
}

// Returns the source spelling of the last real token when it leaves the statement waiting for
// more, else an empty string. "SELECT * FROM" gives "FROM" and "SELECT a," gives ",", while
// "SELECT (1)", "SELECT 1;" and a trailing name that is not reserved give nothing.
std::string Lexer::TrailingKeyword(const std::vector<Token>& tokens, std::string_view text)
{
    size_t last = tokens.size();
    // End tokens are stepped over; a list holding only End tokens gives an empty string.
    while (last > 0 && tokens[last - 1].kind == TokenKind::End)
        --last;
    if (last == 0)
        return std::string();
    const Token& t = tokens[last - 1];
    // An operator or a comma wants something after it, as a keyword does; a
    // closing parenthesis or a semicolon ends something.
    const bool wantsMore = t.kind == TokenKind::Operator ? !t.IsOp(")") && !t.IsOp(";")
                                                         : t.kind == TokenKind::Name && IsReservedWord(t.text);
    if (!wantsMore)
        return std::string();
    return tokens[last - 1].Spelling(text);
}

Lexer::Lexer(std::string_view text, bool quotedIdentifier) : text_(text), quotedIdentifier_(quotedIdentifier) {}

std::vector<Token> Lexer::Tokenize()
{
    std::vector<Token> tokens;
    // Room for a script's tokens at once: regrowing a vector of a few hundred
    // thousand tokens copies them and touches fresh memory each time.
    // A script of short statements ("INSERT ... VALUES (1, 'a', 1.25);") has a
    // token every three or four characters.
    tokens.reserve(text_.size() / 3 + 2);
    // Each pass emits one token. Once the text runs out, an End token with empty text and the
    // text's length as its offset is pushed, so the list is never empty.
    for (;;) {
        SkipBlanksAndComments();
        if (pos_ >= text_.size()) {
            tokens.push_back(Make(TokenKind::End, pos_, ""));
            return tokens;
        }
        const unsigned char c = static_cast<unsigned char>(text_[pos_]);
        const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
        // N'...' is tested before names because N is itself a name start. The token's offset and
        // length are widened to include the N, and national marks it.
        if ((c == 'N' || c == 'n') && next == '\'') {
            const size_t start = pos_++;
            Token t = ReadDelimited('\'', TokenKind::String);
            t.offset = start;
            t.length = pos_ - start;
            t.national = true;
            tokens.push_back(std::move(t));
        } else if (c == '0' && (next == 'x' || next == 'X')) {
            const size_t start = pos_;
            pos_ += 2;
            while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            tokens.push_back(Make(TokenKind::Binary, start, std::string(text_.substr(start + 2, pos_ - start - 2))));
        } else if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(next)))) {
            tokens.push_back(ReadNumber());
        } else if (c == '$' && (std::isdigit(static_cast<unsigned char>(next)) || next == '.')) {
            // A money constant: $20.00.
            const size_t start = pos_++;
            // The '$' counts in offset and length but not in the token text, which holds only the
            // number that ReadNumber read.
            Token t = ReadNumber();
            t.offset = start;
            t.length = pos_ - start;
            t.money = true;
            tokens.push_back(std::move(t));
        } else if (c == '\'') {
            tokens.push_back(ReadDelimited('\'', TokenKind::String));
        } else if (c == '[') {
            tokens.push_back(ReadDelimited(']', TokenKind::QuotedName));
            CheckNameLength(tokens.back().text);
        } else if (c == '"') {
            tokens.push_back(ReadDelimited('"', quotedIdentifier_ ? TokenKind::QuotedName : TokenKind::String));
            if (quotedIdentifier_)
                CheckNameLength(tokens.back().text);
        } else if (c == '@') {
            const size_t start = pos_;
            // @@ starts a system variable. The token text keeps its @ or @@ prefix, so a lone @
            // yields a variable whose text is "@".
            const bool system = next == '@';
            pos_ += system ? 2 : 1;
            while (pos_ < text_.size() && lexer_detail::IsNamePart(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            tokens.push_back(Make(system ? TokenKind::SystemVariable : TokenKind::Variable, start,
                                  std::string(text_.substr(start, pos_ - start))));
            CheckNameLength(tokens.back().text);
        } else if (lexer_detail::IsNameStart(c)) {
            tokens.push_back(ReadName());
            CheckNameLength(tokens.back().text);
        } else {
            // Anything else, including a dot not followed by a digit, becomes an operator.
            tokens.push_back(ReadOperator());
        }
    }
}

void Lexer::SkipBlanksAndComments()
{
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        // Lines are counted only where a newline is consumed, here and inside block comments and
        // quoted runs.
        if (c == '\n') {
            ++line_;
            ++pos_;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos_;
        } else if (c == '-' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '-') {
            // A -- comment stops before its newline, which the next pass then counts.
            while (pos_ < text_.size() && text_[pos_] != '\n')
                ++pos_;
        } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
            int depth = 0;
            do {
                if (pos_ + 1 < text_.size() && text_[pos_] == '/' && text_[pos_ + 1] == '*') {
                    ++depth;
                    pos_ += 2;
                } else if (pos_ + 1 < text_.size() && text_[pos_] == '*' && text_[pos_ + 1] == '/') {
                    --depth;
                    pos_ += 2;
                } else {
                    if (text_[pos_] == '\n')
                        ++line_;
                    ++pos_;
                }
            } while (depth > 0 && pos_ < text_.size());
            if (depth > 0)
                throw SqlError(113, 15, "Missing end comment mark '*/'.", SqlError::Scope::Batch);
        } else {
            return;
        }
    }
}

void Lexer::CheckNameLength(const std::string& name) const
{
    constexpr size_t kMaxName = 128;
    size_t characters = 0;
    size_t cut = name.size();
    // Continuation bytes (10xxxxxx) are skipped, so characters are counted as UTF-8 sequences. cut
    // records the byte index where the 129th character begins.
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
            continue;
        if (++characters == kMaxName + 1)
            cut = i;
    }
    if (characters <= kMaxName)
        return;
    // The message shows the first 128 characters: a 130-letter ASCII name gives cut 128 and
    // substr(0, 128).
    throw SqlError(103, 15, "The identifier that starts with '" + name.substr(0, cut) +
                                "' is too long. Maximum length is 128.", SqlError::Scope::Batch);
}

// Call this only after the reader has moved pos_ past the token, because length is pos_ minus
// start and the line is the current one.
Token Lexer::Make(TokenKind kind, size_t start, std::string text)
{
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    t.offset = start;
    t.length = pos_ - start;
    t.line = line_;
    return t;
}

Token Lexer::ReadName()
{
    const size_t start = pos_;
    while (pos_ < text_.size() && lexer_detail::IsNamePart(static_cast<unsigned char>(text_[pos_])))
        ++pos_;
    return Make(TokenKind::Name, start, std::string(text_.substr(start, pos_ - start)));
}

// A quoted run where the closing character doubled stands for itself.
Token Lexer::ReadDelimited(char close, TokenKind kind)
{
    const size_t start = pos_;
    const int startLine = line_;
    ++pos_;
    std::string value;
    for (;;) {
        // Reaching the end before the closer throws error 105, quoting everything after the
        // opening character. The wording says "after" for strings and "before" for names.
        if (pos_ >= text_.size()) {
            const std::string rest(text_.substr(start + 1));
            if (kind == TokenKind::String)
                throw SqlError(105, 15, "Unclosed quotation mark after the character string '" + rest + "'.",
                               SqlError::Scope::Batch);
            throw SqlError(105, 15, "Unclosed quotation mark before the character string '" + rest + "'.",
                           SqlError::Scope::Batch);
        }
        const char c = text_[pos_];
        if (c == close) {
            // 'It''s' yields It's; a closer followed by anything else ends the token.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == close) {
                value += close;
                pos_ += 2;
                continue;
            }
            ++pos_;
            break;
        }
        if (c == '\n')
            ++line_;
        value += c;
        ++pos_;
    }
    Token t = Make(kind, start, std::move(value));
    // The line is reset to where the opening character stood, since Make records the line reached
    // after any newlines inside.
    t.line = startLine;
    return t;
}

Token Lexer::ReadNumber()
{
    const size_t start = pos_;
    auto digits = [&] {
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    };
    // Reads digits, an optional dot with more digits, then an optional exponent. "12." is taken
    // whole as "12.".
    digits();
    if (pos_ < text_.size() && text_[pos_] == '.') {
        ++pos_;
        digits();
    }
    // An e not followed by digits, after an optional sign, is given back. "1e" yields the number
    // "1" and then the name "e", and "1e+" yields "1", leaving "e+" to be read next.
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        size_t save = pos_++;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            digits();
        else
            pos_ = save;
    }
    return Make(TokenKind::Number, start, std::string(text_.substr(start, pos_ - start)));
}

Token Lexer::ReadOperator()
{
    static const char* const twoChar[] = {"<=", ">=", "<>", "!=", "!<", "!>", "::"};
    const size_t start = pos_;
    // Two-character operators are tried first, so "<=" is one token rather than "<" and "=".
    if (pos_ + 1 < text_.size()) {
        const std::string_view pair = text_.substr(pos_, 2);
        for (const char* op : twoChar)
            if (pair == op) {
                pos_ += 2;
                return Make(TokenKind::Operator, start, std::string(pair));
            }
    }
    // A stray UTF-8 byte or control character is still one token so that the
    // parser can report it.
    ++pos_;
    return Make(TokenKind::Operator, start, std::string(text_.substr(start, 1)));
}

int Lexer::ErrorLine(const std::vector<Token>& tokens, const Token& t)
{
    // For an error at the End token, the line of the last real token is used, so a statement cut
    // off at the end of the batch reports the line where its text stopped. With no real tokens,
    // End's own line is returned.
    if (t.kind != TokenKind::End)
        return t.line;
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
        if (it->kind != TokenKind::End)
            return it->line;
    return t.line;
}

} // namespace tw::server
