#include "session/SqlBatchSplitter.h"

#include "sqleditor/SqlNames.h"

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
