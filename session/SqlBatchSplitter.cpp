#include "session/SqlBatchSplitter.h"

#include "platform/server/Lexer.h"
#include "platform/server/SqlError.h"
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

// The batch's tokens as the server reads them, so that a switch is found
// wherever the server would find one (`print 1set ...` is two statements to
// it). A batch the server cannot read gives none: it refuses such a batch
// whole, before running any of it.
std::vector<tw::server::Token> ServerTokens(std::string_view batch)
{
    try {
        return tw::server::Lexer(batch, true).Tokenize();
    } catch (const tw::server::SqlError&) {
        return {};
    }
}

// A name the server takes as a SET option or ON/OFF: plain, [bracketed] or
// "quoted", upper case; empty for any other token.
std::string OptionName(const tw::server::Token& token)
{
    if (!token.IsName())
        return {};
    std::string name = token.text;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return name;
}

}  // namespace

std::string KeepParseOnlyOn(std::string_view batch)
{
    std::string result(batch);
    const std::vector<tw::server::Token> tokens = ServerTokens(batch);
    const auto isOnOrOff = [](const std::string& name) { return name == "ON" || name == "OFF"; };
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (!tokens[t].Is("SET"))
            continue;
        // SET option [, option ...] ON | OFF; the server takes a quoted option name too.
        bool namesParseOnly = false;
        size_t u = t + 1;
        for (std::string name; u < tokens.size() && !(name = OptionName(tokens[u])).empty() && !isOnOrOff(name);) {
            namesParseOnly = namesParseOnly || name == "PARSEONLY";
            ++u;
            if (u < tokens.size() && tokens[u].IsOp(","))
                ++u;
        }
        if (!namesParseOnly || u >= tokens.size() || OptionName(tokens[u]) != "OFF")
            continue;
        // OFF becomes ON in its own quotes, padded to its length: the statement
        // parses as before and the lines and columns stay where they were.
        const tw::server::Token& off = tokens[u];
        const bool quoted = off.kind == tw::server::TokenKind::QuotedName;
        std::string on = quoted ? std::string(1, batch[off.offset]) + "on" + batch[off.offset + off.length - 1] : "on";
        on.resize(off.length, ' ');
        result.replace(off.offset, off.length, on);
        t = u;
    }
    return result;
}

bool BatchMayChangeCatalogue(std::string_view batch)
{
    const std::vector<tw::server::Token> tokens = ServerTokens(batch);
    for (size_t t = 0; t < tokens.size(); ++t) {
        const tw::server::Token& token = tokens[t];
        if (token.Is("CREATE") || token.Is("DROP") || token.Is("ALTER") || token.Is("SP_RENAME"))
            return true;
        // SELECT ... INTO makes a table; INSERT INTO does not.
        if (token.Is("INTO") && (t == 0 || !tokens[t - 1].Is("INSERT")))
            return true;
    }
    return false;
}
