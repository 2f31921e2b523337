// INSERT [INTO] table [(columns)] EXEC ...: the rows of every result set the
// procedure or batch gives go into the table, in one INSERT, so that they all
// go in or none do; the EXEC's messages reach the client, its results do not.
#include <cstdio>

#include "platform/server/Executor.h"
#include "platform/server/Lexer.h"
#include "platform/server/Parser.h"
#include "platform/server/SessionState.h"
#include "platform/server/SqlError.h"
#include "platform/server/Translator.h"

namespace tw::server {

bool Parser::ParseInsertExec(ParsedStatement& s)
{
    // Looked at before reading anything: INSERT, INTO, a name of parts, a column list, then EXEC.
    size_t at = pos_ + 1;
    auto is = [&](std::string_view word) { return tokens_[std::min(at, tokens_.size() - 1)].Is(word); };
    auto op = [&](std::string_view o) { return tokens_[std::min(at, tokens_.size() - 1)].IsOp(o); };
    if (is("INTO"))
        ++at;
    const Token& first = tokens_[std::min(at, tokens_.size() - 1)];
    if (!first.IsName() && first.kind != TokenKind::Variable)
        return false;
    ++at;
    while (op(".")) {
        ++at;
        if (tokens_[std::min(at, tokens_.size() - 1)].IsName())
            ++at;
    }
    if (op("(")) {
        while (at < tokens_.size() && !op(")"))
            ++at;
        ++at;
    }
    if (!is("EXEC") && !is("EXECUTE"))
        return false;
    s.kind = StatementKind::InsertExec;
    s.exprBegin = at;
    pos_ = at + 1;
    ParsedStatement exec;
    exec.begin = at;
    exec.line = tokens_[at].line;
    ParseExec(exec, true);
    exec.end = pos_;
    s.body.push_back(exec);
    return true;
}

namespace insert_exec_detail {

// Keeps the rows of an EXEC's result sets; its messages go on to the client.
class RowsCollector final : public ResultSink {
public:
    explicit RowsCollector(ResultSink& client) : client_(client) {}

    void BeginResultSet(const std::vector<ColumnInfo>& columns) override
    {
        if (width_ && columns.size() != width_)
            mixed_ = true;
        width_ = columns.size();
    }
    bool RowFetched(const Row& row) override
    {
        rows.push_back(row);
        return true;
    }
    void EndResultSet() override {}
    void RowsAffected(int64_t, RowCountOf) override {}
    void MessageReceived(const Message& message) override { client_.MessageReceived(message); }
    void ReturnStatus(int) override {}
    void OutputParameter(const std::string&, const Value&) override {}

    bool Mixed() const { return mixed_; }
    std::vector<Row> rows;

private:
    ResultSink& client_;
    size_t width_ = 0;
    bool mixed_ = false;
};

// A value as a T-SQL literal of its own type.
std::string Literal(const Value& v)
{
    switch (v.kind) {
    case ValueKind::Null: return "NULL";
    case ValueKind::Int: return std::to_string(v.integer);
    case ValueKind::Decimal: return v.text;
    case ValueKind::Float: {
        // With an exponent the literal is a float, as the value was.
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v.real);
        const std::string literal = text;
        return literal.find_first_of("eE") == std::string::npos ? literal + "E0" : literal;
    }
    case ValueKind::DateTime: return "CONVERT(datetime, '" + v.text + "', 121)";
    case ValueKind::Binary: {
        static const char digits[] = "0123456789ABCDEF";
        std::string hex = "0x";
        for (unsigned char c : v.text) {
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        return hex;
    }
    case ValueKind::String: return "N" + Translator::Literal(v.text);
    }
    return "NULL";
}

} // namespace insert_exec_detail

void Executor::RunInsertExec(const ParsedStatement& st)
{
    const ParsedStatement& exec = st.body.at(0);
    const size_t execStart = tokens_[exec.begin].offset;
    const Token& last = tokens_[exec.end - 1];
    insert_exec_detail::RowsCollector collected(sink_);
    {
        // The EXEC runs as a statement of this batch would: its variables are the batch's.
        Executor inner(s_, collected);
        inner.moduleDatabase_ = moduleDatabase_;
        inner.moduleOwnerUid_ = moduleOwnerUid_;
        inner.procedure_ = procedure_;
        inner.RunBatch(std::string_view(text_).substr(execStart, last.offset + last.length - execStart));
        if (inner.hadError_) {
            hadError_ = true;
            return;
        }
    }
    if (collected.Mixed())
        throw SqlError(213, 16, "Insert Error: Column name or number of supplied values does not match table "
                                "definition.");
    if (collected.rows.empty()) {
        s_.lastRowCount = 0;
        if (!s_.options.noCount)
            sink_.RowsAffected(0, RowCountOf::Statement);
        return;
    }
    std::string insert = text_.substr(tokens_[st.begin].offset, execStart - tokens_[st.begin].offset) + " VALUES ";
    for (size_t r = 0; r < collected.rows.size(); ++r) {
        insert += r ? ", (" : "(";
        const Row& row = collected.rows[r];
        for (size_t c = 0; c < row.size(); ++c)
            insert += (c ? ", " : "") + insert_exec_detail::Literal(row[c]);
        insert += ")";
    }
    // Run as a statement of this batch, so that its table variables and temporary tables are the batch's.
    struct Restore {
        Executor& x;
        std::vector<Token> tokens;
        std::string text;
        ~Restore()
        {
            x.tokens_ = std::move(tokens);
            x.text_ = std::move(text);
        }
    } restore{*this, std::move(tokens_), std::move(text_)};
    text_ = std::move(insert);
    tokens_ = Lexer(text_, s_.options.quotedIdentifier).Tokenize();
    std::vector<ParsedStatement> parsed = Parser(tokens_, text_).ParseBatch();
    try {
        RunQuery(parsed.at(0));
    } catch (const SqlError& e) {
        // A row the table does not take refuses them all, as the one INSERT it is.
        if (e.number == 109 || e.number == 110)
            throw SqlError(213, 16, "Insert Error: Column name or number of supplied values does not match table "
                                    "definition.");
        throw;
    }
}

} // namespace tw::server
