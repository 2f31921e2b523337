#include "session/SqlBatchSplitter.h"

#include "sqleditor/SqlNames.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsBlankText(std::string_view text)
{
    for (char c : text)
        if (!IsBlank(c) && c != '\n')
            return false;
    return true;
}

// Where the text stands after a run of characters: inside a string, a quoted
// name, a comment, or none of them.
class SqlTextState {
public:
    bool Plain() const { return m_close == 0 && m_blockDepth == 0 && !m_lineComment; }

    void Feed(std::string_view text)
    {
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (m_lineComment) {
                m_lineComment = c != '\n';
            } else if (m_blockDepth > 0) {
                // Block comments nest.
                if (c == '/' && next == '*') {
                    ++m_blockDepth;
                    ++i;
                } else if (c == '*' && next == '/') {
                    --m_blockDepth;
                    ++i;
                }
            } else if (m_close != 0) {
                // A doubled closing character stays inside.
                if (c == m_close) {
                    if (next == m_close)
                        ++i;
                    else
                        m_close = 0;
                }
            } else if (c == '-' && next == '-') {
                m_lineComment = true;
                ++i;
            } else if (c == '/' && next == '*') {
                m_blockDepth = 1;
                ++i;
            } else if (c == '\'' || c == '"') {
                m_close = c;
            } else if (c == '[') {
                m_close = ']';
            }
        }
    }

private:
    char m_close = 0;
    int m_blockDepth = 0;
    bool m_lineComment = false;
};

}  // namespace

std::vector<SqlBatch> SplitSqlBatches(std::string_view script)
{
    std::vector<SqlBatch> batches;
    SqlTextState state;
    size_t batchStart = 0;
    int batchLine = 1;
    int line = 1;
    const auto finish = [&](size_t end, int repeat) {
        const std::string_view body = script.substr(batchStart, end - batchStart);
        if (!IsBlankText(body))
            batches.push_back({std::string(body), batchLine, repeat});
    };
    for (size_t pos = 0; pos < script.size(); ++line) {
        size_t eol = script.find('\n', pos);
        const size_t next = eol == std::string_view::npos ? script.size() : eol + 1;
        if (eol == std::string_view::npos)
            eol = script.size();
        const std::string_view text = script.substr(pos, eol - pos);
        if (const int count = state.Plain() ? SqlGoLineRepeat(text) : 0) {
            finish(pos, count);
            batchStart = next;
            batchLine = line + 1;
        } else {
            state.Feed(script.substr(pos, next - pos));
        }
        pos = next;
    }
    finish(script.size(), 1);
    return batches;
}

namespace {

struct SqlToken {
    size_t begin = 0;
    size_t end = 0;
    std::string word;  // upper case; empty for anything but a plain word
    std::string name;  // upper case: the word, or a [bracketed] or "quoted" name without its quotes
    char punct = 0;    // ',' for a comma, else 0
};

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' || c == '$' ||
           (static_cast<unsigned char>(c) & 0x80) != 0;
}

// The batch's tokens outside strings, quoted names and comments, which are
// tokens of their own (neither word nor comma) or skipped.
std::vector<SqlToken> PlainTokens(std::string_view text)
{
    std::vector<SqlToken> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && next == '-') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '/' && next == '*') {
            int depth = 1;
            i += 2;
            while (i < text.size() && depth > 0) {
                if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*') {
                    ++depth;
                    i += 2;
                } else if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const size_t begin = i++;
            std::string name;
            while (i < text.size()) {
                if (text[i] == close) {
                    if (i + 1 < text.size() && text[i + 1] == close) {
                        name += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
                ++i;
            }
            tokens.push_back({begin, i, {}, c == '\'' ? std::string() : std::move(name), 0});
        } else if (IsWordChar(c)) {
            const size_t begin = i;
            while (i < text.size() && IsWordChar(text[i]))
                ++i;
            std::string word(text.substr(begin, i - begin));
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
            std::string name = word;
            tokens.push_back({begin, i, std::move(word), std::move(name), 0});
        } else {
            tokens.push_back({i, i + 1, {}, {}, c == ',' ? ',' : '\0'});
            ++i;
        }
    }
    return tokens;
}

}  // namespace

std::string KeepParseOnlyOn(std::string_view batch)
{
    std::string result(batch);
    const std::vector<SqlToken> tokens = PlainTokens(batch);
    const auto isOnOrOff = [](const SqlToken& token) { return token.name == "ON" || token.name == "OFF"; };
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].word != "SET")
            continue;
        // SET option [, option ...] ON | OFF; the server takes a quoted option name too.
        bool namesParseOnly = false;
        size_t u = t + 1;
        while (u < tokens.size() && !tokens[u].name.empty() && !isOnOrOff(tokens[u])) {
            namesParseOnly = namesParseOnly || tokens[u].name == "PARSEONLY";
            ++u;
            if (u < tokens.size() && tokens[u].punct == ',')
                ++u;
        }
        if (!namesParseOnly || u >= tokens.size() || tokens[u].name != "OFF")
            continue;
        // OFF becomes ON in its own quotes, padded to its length: the statement
        // parses as before and the lines and columns stay where they were.
        const SqlToken& off = tokens[u];
        const bool quoted = off.word.empty();
        std::string on = quoted ? std::string(1, batch[off.begin]) + "on" + batch[off.end - 1] : "on";
        on.resize(off.end - off.begin, ' ');
        result.replace(off.begin, off.end - off.begin, on);
        t = u;
    }
    return result;
}

bool BatchMayChangeCatalogue(std::string_view batch)
{
    const std::vector<SqlToken> tokens = PlainTokens(batch);
    for (size_t t = 0; t < tokens.size(); ++t) {
        const std::string& word = tokens[t].word;
        if (word == "CREATE" || word == "DROP" || word == "ALTER" || word == "SP_RENAME")
            return true;
        // SELECT ... INTO makes a table; INSERT INTO does not.
        if (word == "INTO" && (t == 0 || tokens[t - 1].word != "INSERT"))
            return true;
    }
    return false;
}
