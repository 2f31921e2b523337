/*
 * Turns a batch's tokens into a tree of ParsedStatement records that hold positions in the shared
 * token vector rather than copies. These include begin, end, exprBegin and argument tokens.
 * ParseStatement dispatches on the first word to helpers, which move through Peek, Next, Accept
 * and Expect. Those helpers hand expressions, queries and types to a Translator only to find where
 * they end. BEGIN blocks, IF, WHILE and TRY recurse into ParseStatement. All helpers share the
 * parse state in pos_, afterTerminator_, singleBody_ and catchDepth_, and Fail reports any
 * unexpected token as a syntax error there.
 */
#include "platform/server/Parser.h"

#include <algorithm>
#include <cctype>

#include "platform/server/SqlError.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace parser_detail {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace parser_detail


Parser::Parser(const std::vector<Token>& tokens, std::string_view batch) : tokens_(tokens), batch_(batch) {}

bool Parser::StartsStatement(const Token& t)
{
    // Used to stop optional names and option lists, so "BEGIN TRAN SELECT 1" does not take SELECT
    // as the transaction's name. Only unquoted Name tokens count, so [select] is no statement
    // word.
    static const char* const words[] = {
        "SELECT", "INSERT", "UPDATE", "DELETE", "DECLARE", "SET", "IF", "ELSE", "WHILE", "BEGIN", "END", "PRINT",
        "RAISERROR", "RETURN", "USE", "COMMIT", "ROLLBACK", "SAVE", "EXEC", "EXECUTE", "CREATE", "ALTER", "DROP",
        "DBCC", "KILL", "BREAK", "CONTINUE", "TRUNCATE", "WAITFOR", "GRANT", "REVOKE", "DENY", "GOTO", "OPEN",
        "FETCH", "CLOSE", "DEALLOCATE", "MERGE", "BULK", "BACKUP", "RESTORE", "CHECKPOINT", "RECONFIGURE",
        "SHUTDOWN", "READTEXT", "WRITETEXT", "UPDATETEXT", "WITH", "SETUSER", "LOAD", "DUMP"};
    if (t.kind != TokenKind::Name)
        return false;
    for (const char* w : words)
        if (t.Is(w))
            return true;
    return false;
}

// Clamped to the last token, End, so looking ahead past the text reads End.
const Token& Parser::Peek(size_t ahead) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }

const Token& Parser::Next()
{
    const Token& t = Peek();
    // Never moves past End, so Next repeated at the end stays on End.
    if (pos_ < tokens_.size() - 1)
        ++pos_;
    return t;
}

bool Parser::Accept(std::string_view word)
{
    if (!Peek().Is(word))
        return false;
    Next();
    return true;
}

void Parser::Expect(std::string_view word)
{
    if (!Accept(word))
        Fail();
}

void Parser::Fail() const
{
    const Token& t = Peek();
    const bool keyword = t.kind == TokenKind::Name && Lexer::IsReservedWord(t.text);
    // At End the error names the word the batch ends with. A reserved word is named by its text,
    // and any other token by its spelling as written, brackets and all.
    SqlError e = t.kind == TokenKind::End ? SqlError::SyntaxAtEnd(Lexer::TrailingKeyword(tokens_, batch_))
                                          : SqlError::Syntax(keyword ? t.text : t.Spelling(batch_), keyword);
    e.line = Lexer::ErrorLine(tokens_, t);
    throw e;
}

std::vector<ParsedStatement> Parser::ParseBatch() { return ParseFrom(0); }

std::vector<ParsedStatement> Parser::ParseFrom(size_t begin)
{
    pos_ = begin;
    std::vector<ParsedStatement> list;
    // Room for a script of short statements at once: a statement is rarely
    // shorter than a dozen tokens, and regrowing moves every statement parsed.
    list.reserve((tokens_.size() - std::min(begin, tokens_.size())) / 12 + 1);
    afterTerminator_ = false;
    while (Peek().kind != TokenKind::End) {
        if (Peek().IsOp(";")) {
            Next();
            // Lets the next statement be a procedure call without EXEC, or a THROW.
            afterTerminator_ = true;
            continue;
        }
        // Only the statement at `begin` counts as first in the batch.
        list.push_back(ParseStatement(list.empty() && pos_ == begin));
        afterTerminator_ = false;
    }
    return list;
}

size_t Parser::SkipExpression(size_t begin)
{
    Translator translator(tokens_, batch_, nullptr);
    // The expression is parsed only to find its end; the result is dropped.
    return translator.Expression(begin).end;
}

std::vector<ParsedStatement> Parser::ParseUntilEnd(std::string_view word)
{
    std::vector<ParsedStatement> list;
    // Stops at END followed by `word` (TRY or CATCH); the two Next calls below consume both.
    while (!(Peek().Is("END") && Peek(1).Is(word))) {
        if (Peek().kind == TokenKind::End)
            Fail();
        if (Peek().IsOp(";")) {
            Next();
            continue;
        }
        list.push_back(ParseStatement(false));
    }
    Next();
    Next();
    return list;
}

ParsedStatement Parser::ParseBlockOrSingle()
{
    while (Peek().IsOp(";"))
        Next();
    if (Peek().kind == TokenKind::End)
        Fail();
    // Set after the ';' are skipped, and read by ThrowStartsHere before ParseStatement clears it,
    // so a THROW can be the body of IF or WHILE.
    singleBody_ = true;
    return ParseStatement(false);
}

ParsedStatement Parser::ParseStatement(bool firstInBatch)
{
    Nesting level(depth_);
    ParsedStatement s;
    s.begin = pos_;
    s.line = Peek().line;
    const Token& t = Peek();
    // Computed before singleBody_ is cleared on the next line, since ThrowStartsHere reads it.
    const bool throwStarts = t.Is("THROW") && ThrowStartsHere(firstInBatch);
    singleBody_ = false;

    if (t.Is("UPDATE") && Peek(1).Is("STATISTICS")) {
        // UPDATE STATISTICS table [index | (index, ...)] [WITH options]
        Next();
        Next();
        s.kind = StatementKind::UpdateStatistics;
        s.target = ObjectName();
        // A parenthesised list of indexes is skipped whole. A single index is taken only when it
        // is a name that is neither WITH nor a statement word.
        if (Peek().IsOp("("))
            pos_ = SkipParenthesised(pos_);
        else if (Peek().IsName() && !Peek().Is("WITH") && !StartsStatement(Peek()))
            Next();
        if (Accept("WITH")) {
            while ((Peek().IsName() && !StartsStatement(Peek())) || Peek().kind == TokenKind::Number ||
                   Peek().IsOp(","))
                Next();
        }
    } else if (t.Is("OPEN") || t.Is("FETCH") || t.Is("CLOSE") || t.Is("DEALLOCATE")) {
        ParseCursorStatement(s);
    } else if (t.Is("RECONFIGURE")) {
        Next();
        s.kind = StatementKind::Reconfigure;
        if (Accept("WITH") && !Accept("OVERRIDE"))
            Fail();
    } else if (t.Is("CHECKPOINT")) {
        Next();
        s.kind = StatementKind::Checkpoint;
        if (Peek().kind == TokenKind::Number)
            Next();
    } else if (t.Is("INSERT") && ParseInsertExec(s)) {
    } else if (t.Is("SELECT") || t.Is("INSERT") || t.Is("UPDATE") || t.Is("DELETE") || t.IsOp("(") ||
               t.Is("WITH")) {
        // A query's tokens are read by the Translator only to find its end. INSERT is here only
        // when ParseInsertExec has not taken it.
        Translator translator(tokens_, batch_, nullptr);
        pos_ = translator.Statement(pos_).end;
        s.kind = StatementKind::Query;
    } else if (t.Is("BEGIN")) {
        Next();
        if (Accept("TRAN") || Accept("TRANSACTION")) {
            s.kind = StatementKind::BeginTran;
            // An optional transaction name: a name that starts no statement, or a variable.
            if ((Peek().IsName() && !StartsStatement(Peek())) || Peek().kind == TokenKind::Variable)
                s.target = Next().text;
        } else if (Peek().Is("DISTRIBUTED")) {
            s.kind = StatementKind::Unsupported;
            s.message = "Distributed transactions";
            s.messageNamesSeveral = true;
            SkipToStatementEnd();
        } else if (Accept("TRY")) {
            s.kind = StatementKind::TryCatch;
            // The TRY body runs to END TRY, then BEGIN CATCH is required. catchDepth_ counts the
            // CATCH blocks being read, for THROW with no arguments.
            s.body = ParseUntilEnd("TRY");
            while (Peek().IsOp(";"))
                Next();
            Expect("BEGIN");
            Expect("CATCH");
            ++catchDepth_;
            s.elseBody = ParseUntilEnd("CATCH");
            --catchDepth_;
        } else {
            s.kind = StatementKind::Block;
            // Reads statements until END; reaching End first is a syntax error.
            while (!Peek().Is("END")) {
                if (Peek().kind == TokenKind::End)
                    Fail();
                if (Peek().IsOp(";")) {
                    Next();
                    continue;
                }
                s.body.push_back(ParseStatement(false));
            }
            Expect("END");
        }
    } else if (t.Is("IF")) {
        Next();
        s.kind = StatementKind::If;
        s.exprBegin = pos_;
        pos_ = SkipExpression(pos_);
        s.body.push_back(ParseBlockOrSingle());
        // Restoring the position leaves the ';' to the enclosing loop when no ELSE follows, so
        // afterTerminator_ is set for the next statement.
        size_t save = pos_;
        while (Peek().IsOp(";"))
            Next();
        if (Accept("ELSE"))
            s.elseBody.push_back(ParseBlockOrSingle());
        else
            pos_ = save;
    } else if (t.Is("WHILE")) {
        Next();
        s.kind = StatementKind::While;
        s.exprBegin = pos_;
        pos_ = SkipExpression(pos_);
        s.body.push_back(ParseBlockOrSingle());
    } else if (t.Is("BREAK") || t.Is("CONTINUE")) {
        s.kind = t.Is("BREAK") ? StatementKind::Break : StatementKind::Continue;
        Next();
    } else if (t.Is("DECLARE")) {
        Next();
        ParseDeclare(s);
    } else if (t.Is("SET")) {
        Next();
        ParseSet(s);
    } else if (t.Is("PRINT")) {
        Next();
        s.kind = StatementKind::Print;
        s.exprBegin = pos_;
        pos_ = SkipExpression(pos_);
    } else if (t.Is("RAISERROR")) {
        Next();
        ParseRaiserror(s);
    } else if (t.Is("RETURN")) {
        Next();
        s.kind = StatementKind::Return;
        // The value is optional: in "RETURN SELECT 1", SELECT starts a new statement and RETURN
        // has no expression.
        if (Peek().kind != TokenKind::End && !Peek().IsOp(";") && !StartsStatement(Peek())) {
            s.exprBegin = pos_;
            pos_ = SkipExpression(pos_);
        }
    } else if (t.Is("USE")) {
        Next();
        s.kind = StatementKind::Use;
        // "name" is a name here even where QUOTED_IDENTIFIER OFF makes it a string.
        const bool doubleQuoted = Peek().kind == TokenKind::String && !Peek().national &&
                                  Peek().Spelling(batch_).front() == '"';
        // A plain string is refused; only a name or a double-quoted string is accepted.
        if (!Peek().IsName() && !doubleQuoted)
            Fail();
        s.target = Next().text;
    } else if (t.Is("COMMIT") || t.Is("ROLLBACK") || t.Is("SAVE")) {
        s.kind = t.Is("COMMIT") ? StatementKind::CommitTran
                 : t.Is("ROLLBACK") ? StatementKind::RollbackTran : StatementKind::SaveTran;
        Next();
        const bool hasWord = Accept("TRAN") || Accept("TRANSACTION") || Accept("WORK");
        // SAVE needs TRAN or TRANSACTION; COMMIT and ROLLBACK may stand alone.
        if (s.kind == StatementKind::SaveTran && !hasWord)
            Fail();
        if ((Peek().kind == TokenKind::Name && !StartsStatement(Peek())) || Peek().kind == TokenKind::QuotedName ||
            Peek().kind == TokenKind::Variable)
            s.target = Next().text;
    } else if (t.Is("EXEC") || t.Is("EXECUTE")) {
        Next();
        ParseExec(s, true);
    } else if (t.Is("CREATE")) {
        Next();
        ParseCreate(s, firstInBatch);
    } else if (t.Is("ALTER")) {
        Next();
        ParseAlter(s, firstInBatch);
    } else if (t.Is("DROP")) {
        Next();
        ParseDrop(s);
    } else if (t.Is("DBCC")) {
        Next();
        ParseDbcc(s);
    } else if (t.Is("KILL")) {
        Next();
        s.kind = StatementKind::Kill;
        if (Peek().kind != TokenKind::Number && Peek().kind != TokenKind::String)
            Fail();
        s.target = Next().text;
    } else if (t.Is("GRANT") || t.Is("REVOKE") || t.Is("DENY")) {
        ParsePermission(s);
    } else if (t.Is("TRUNCATE")) {
        Next();
        Expect("TABLE");
        s.kind = StatementKind::Truncate;
        s.target = ObjectName();
        // The token after TRUNCATE TABLE, where the table's name starts.
        s.exprBegin = s.begin + 2;
    } else if (t.Is("WAITFOR")) {
        Next();
        s.kind = StatementKind::WaitFor;
        if (!Accept("DELAY") && !Accept("TIME"))
            Fail();
        // Target becomes "delay" or "time", from the word just accepted.
        s.target = parser_detail::Lower(tokens_[pos_ - 1].text);
        s.exprBegin = pos_;
        pos_ = SkipExpression(pos_);
    } else if (throwStarts) {
        Next();
        ParseThrow(s);
    } else if (t.kind == TokenKind::Name && (t.Is("GO"))) {
        // GO is no statement inside a batch.
        Fail();
    } else if ((t.kind == TokenKind::Name || t.kind == TokenKind::QuotedName) && !StartsStatement(t) &&
               !Lexer::IsReservedWord(t.text) && (firstInBatch || afterTerminator_)) {
        // A procedure call without EXEC: SQL Server takes it as the first
        // statement of a batch; we also take it right after a ';'.
        ParseExec(s, false);
    } else if (StartsStatement(t) || t.Is("MERGE") || t.Is("CURSOR")) {
        // Statement words not handled above become an Unsupported statement that takes the rest of
        // the batch.
        s.kind = StatementKind::Unsupported;
        s.message = "The " + parser_detail::Upper(t.text) + " statement";
        // A stray ELSE or END, e.g. ELSE with no IF, is a syntax error rather than an unsupported
        // statement.
        if (t.Is("ELSE") || t.Is("END"))
            Fail();
        Next();
        SkipToStatementEnd();
    } else {
        Fail();
    }
    s.end = pos_;
    return s;
}

void Parser::SkipToStatementEnd()
{
    // What follows a statement the server refuses cannot be read reliably
    // (a cursor's SELECT, a CTE's query): the refusal takes the batch's rest.
    while (Peek().kind != TokenKind::End)
        Next();
}

void Parser::ParseDeclare(ParsedStatement& s)
{
    s.kind = StatementKind::Declare;
    do {
        if (Peek().kind != TokenKind::Variable) {
            // A cursor is recognised only as the first declaration, by the word after its name.
            if (s.declarations.empty() && Peek().IsName() &&
                (Peek(1).Is("CURSOR") || Peek(1).Is("INSENSITIVE") || Peek(1).Is("SCROLL")))
                return ParseDeclareCursor(s);
            Fail();
        }
        Declaration d;
        d.name = parser_detail::Lower(Next().text);
        Accept("AS");
        // A table variable becomes a CreateTable with "VARIABLE" in words, but only as the first
        // declaration. Its column list is skipped whole, and its first token is kept at exprBegin.
        if (Peek().Is("TABLE") && s.declarations.empty()) {
            Next();
            s.kind = StatementKind::CreateTable;
            s.target = d.name;
            s.words.push_back("VARIABLE");
            if (!Peek().IsOp("("))
                Fail();
            s.exprBegin = pos_;
            pos_ = SkipParenthesised(pos_);
            return;
        }
        if (Peek().Is("TABLE") || Peek().Is("CURSOR")) {
            s.kind = StatementKind::Unsupported;
            s.message = Peek().Is("TABLE") ? "Table variables declared beside others" : "Cursor variables";
            s.messageNamesSeveral = true;
            SkipToStatementEnd();
            return;
        }
        Translator translator(tokens_, batch_, nullptr);
        size_t end = pos_;
        // The type's first token, kept beside the parsed type.
        d.typeToken = pos_;
        d.type = translator.Type(pos_, end);
        pos_ = end;
        if (Peek().IsOp("=")) {
            Next();
            // The initial value's first token; the expression is only skipped here.
            d.initBegin = pos_;
            pos_ = SkipExpression(pos_);
        }
        s.declarations.push_back(d);
    } while (Peek().IsOp(",") && (Next(), true));
}

namespace parser_detail {

// Compares exactly, so the caller uppercases the word first.
bool CursorOption(const std::string& word)
{
    static const char* const options[] = {"LOCAL", "GLOBAL", "FORWARD_ONLY", "SCROLL", "STATIC", "KEYSET",
                                          "DYNAMIC", "FAST_FORWARD", "READ_ONLY", "SCROLL_LOCKS", "OPTIMISTIC",
                                          "TYPE_WARNING", "INSENSITIVE"};
    return std::any_of(std::begin(options), std::end(options), [&](const char* o) { return word == o; });
}

} // namespace parser_detail

void Parser::ParseDeclareCursor(ParsedStatement& s)
{
    s.kind = StatementKind::DeclareCursor;
    // The token after DECLARE is the cursor's name.
    s.target = Next().text;
    bool sawCursor = false;
    // Options may stand before or after CURSOR, which must appear exactly once. At End the token
    // is no option word, so Fail ends the loop.
    while (!Peek().Is("FOR")) {
        const std::string word = parser_detail::Upper(Next().text);
        if (word == "CURSOR" && !sawCursor)
            sawCursor = true;
        else if (parser_detail::CursorOption(word))
            s.words.push_back(word);
        else
            Fail();
    }
    if (!sawCursor)
        Fail();
    Expect("FOR");
    if (!Peek().Is("SELECT") && !Peek().IsOp("("))
        Fail();
    s.exprBegin = pos_;
    Translator translator(tokens_, batch_, nullptr);
    pos_ = translator.Statement(pos_).end;
    // FOR READ ONLY is kept as READ_ONLY. FOR UPDATE is kept, and its OF column list is checked
    // but not kept.
    if (Accept("FOR")) {
        if (Accept("READ")) {
            Expect("ONLY");
            s.words.push_back("READ_ONLY");
        } else {
            Expect("UPDATE");
            s.words.push_back("FOR UPDATE");
            if (Accept("OF"))
                do {
                    if (!Peek().IsName())
                        Fail();
                    Next();
                } while (Peek().IsOp(",") && (Next(), true));
        }
    }
    // Only cursors that read a copy of their rows are kept: one that would
    // see or make changes through itself is refused rather than faked.
    for (const std::string& w : s.words)
        if (w == "KEYSET" || w == "DYNAMIC" || w == "SCROLL_LOCKS" || w == "OPTIMISTIC" || w == "FOR UPDATE") {
            // Any option that makes the cursor see or make changes marks it Unsupported; the last
            // one found names the message.
            s.kind = StatementKind::Unsupported;
            s.message = "Cursors that are " + w + " (only read-only STATIC, FAST_FORWARD and FORWARD_ONLY ones)";
            s.messageNamesSeveral = true;
        }
}

void Parser::ParseCursorStatement(ParsedStatement& s)
{
    const std::string verb = parser_detail::Upper(Next().text);
    s.kind = verb == "OPEN" ? StatementKind::OpenCursor
             : verb == "FETCH" ? StatementKind::FetchCursor
             : verb == "CLOSE" ? StatementKind::CloseCursor : StatementKind::DeallocateCursor;
    std::string direction = "NEXT";
    if (s.kind == StatementKind::FetchCursor) {
        if (Peek().Is("NEXT") || Peek().Is("PRIOR") || Peek().Is("FIRST") || Peek().Is("LAST")) {
            direction = parser_detail::Upper(Next().text);
        } else if (Peek().Is("ABSOLUTE") || Peek().Is("RELATIVE")) {
            direction = parser_detail::Upper(Next().text);
            s.exprBegin = pos_;
            pos_ = SkipExpression(pos_);
        }
        // Any direction but NEXT, or one with an offset, needs FROM. So "FETCH c" and "FETCH NEXT
        // c" pass, while "FETCH PRIOR c" fails.
        if (direction != "NEXT" || s.exprBegin)
            Expect("FROM");
        else
            Accept("FROM");
    }
    // words[0] is the scope. GLOBAL counts as scope only when a name follows it; otherwise it is
    // the cursor's own name.
    s.words.push_back(Peek().Is("GLOBAL") && Peek(1).IsName() ? (Next(), "GLOBAL") : "");
    if (Peek().kind == TokenKind::Variable)
        throw SqlError::NotSupported("Cursor variables", SqlError::Number::Plural);
    if (!Peek().IsName())
        Fail();
    s.target = Next().text;
    if (s.kind != StatementKind::FetchCursor)
        return;
    // For FETCH, words holds the scope, then the direction, then the INTO variables lowercased.
    s.words.push_back(direction);
    if (!Accept("INTO"))
        return;
    do {
        if (Peek().kind != TokenKind::Variable)
            Fail();
        s.words.push_back(parser_detail::Lower(Next().text));
    } while (Peek().IsOp(",") && (Next(), true));
}

void Parser::ParseSet(ParsedStatement& s)
{
    if (Peek().kind == TokenKind::Variable) {
        s.kind = StatementKind::SetVariable;
        s.target = parser_detail::Lower(Next().text);
        if (!Peek().IsOp("="))
            Fail();
        Next();
        s.exprBegin = pos_;
        pos_ = SkipExpression(pos_);
        return;
    }
    s.kind = StatementKind::SetOption;
    if (!Peek().IsName())
        Fail();
    // Options taking a value rather than ON/OFF.
    static const char* const valued[] = {"ROWCOUNT", "TEXTSIZE", "LOCK_TIMEOUT", "DATEFORMAT", "DATEFIRST",
                                         "LANGUAGE", "DEADLOCK_PRIORITY", "QUERY_GOVERNOR_COST_LIMIT"};
    // A name value is kept in target with exprBegin 0, e.g. "SET DATEFORMAT dmy" gives "dmy".
    // Anything else is an expression at exprBegin, e.g. "SET ROWCOUNT 10".
    for (const char* v : valued)
        if (Peek().Is(v)) {
            s.words.push_back(parser_detail::Upper(Next().text));
            if (Peek().kind == TokenKind::End || Peek().IsOp(";"))
                Fail();
            s.exprBegin = pos_;
            if (Peek().kind == TokenKind::Name) {
                s.target = Next().text;
                s.exprBegin = 0;
            } else {
                pos_ = SkipExpression(pos_);
            }
            return;
        }
    if (Peek().Is("IDENTITY_INSERT")) {
        Next();
        s.words.push_back("IDENTITY_INSERT");
        s.exprBegin = 0;
        // The table's name goes into message, and target holds ON or OFF.
        s.message = ObjectName();
        if (Accept("ON"))
            s.target = "ON";
        else if (Accept("OFF"))
            s.target = "OFF";
        else
            Fail();
        return;
    }
    if (Peek().Is("TRANSACTION")) {
        Next();
        Expect("ISOLATION");
        Expect("LEVEL");
        s.words.push_back("TRANSACTION ISOLATION LEVEL");
        std::string level;
        // The level words are joined, e.g. "READ UNCOMMITTED".
        while (Peek().kind == TokenKind::Name && !StartsStatement(Peek()))
            level += (level.empty() ? "" : " ") + parser_detail::Upper(Next().text);
        if (level.empty())
            Fail();
        s.target = level;
        return;
    }
    do {
        if (!Peek().IsName())
            Fail();
        std::string word = parser_detail::Upper(Next().text);
        if (word == "STATISTICS" || word == "SHOWPLAN_TEXT" || word == "SHOWPLAN_ALL") {
            // STATISTICS takes a second word, e.g. "STATISTICS IO".
            if (word == "STATISTICS") {
                if (!Peek().IsName())
                    Fail();
                word += " " + parser_detail::Upper(Next().text);
            }
        }
        s.words.push_back(word);
    } while (Peek().IsOp(",") && (Next(), true));
    // One ON or OFF applies to the whole list, e.g. "SET NOCOUNT, XACT_ABORT ON".
    if (Accept("ON"))
        s.target = "ON";
    else if (Accept("OFF"))
        s.target = "OFF";
    else
        Fail();
}

void Parser::ParseRaiserror(ParsedStatement& s)
{
    s.kind = StatementKind::Raiserror;
    if (Peek().IsOp("(")) {
        Next();
        // exprBegin marks the first argument; the others are only skipped.
        s.exprBegin = pos_;
        pos_ = SkipExpression(pos_);
        while (Peek().IsOp(",")) {
            Next();
            pos_ = SkipExpression(pos_);
        }
        if (!Peek().IsOp(")"))
            Fail();
        Next();
    } else {
        // The old form: RAISERROR number 'text'.
        if (Peek().kind != TokenKind::Number && Peek().kind != TokenKind::Variable)
            Fail();
        s.words.push_back("legacy");
        // exprBegin marks the number, and the message token follows it.
        s.exprBegin = pos_;
        Next();
        if (Peek().kind != TokenKind::String && Peek().kind != TokenKind::Variable)
            Fail();
        Next();
    }
    if (Accept("WITH")) {
        do {
            if (!Peek().Is("LOG") && !Peek().Is("NOWAIT") && !Peek().Is("SETERROR"))
                Fail();
            s.words.push_back(parser_detail::Upper(Next().text));
        } while (Peek().IsOp(",") && (Next(), true));
    }
}

bool Parser::ThrowStartsHere(bool firstInBatch) const
{
    // THROW begins a statement only where one may begin: first in the batch or the parse, after
    // ';', as an IF or WHILE body, or after BEGIN, BEGIN TRY or BEGIN CATCH.
    if (firstInBatch || afterTerminator_ || singleBody_ || pos_ == 0)
        return true;
    const Token& before = tokens_[pos_ - 1];
    if (before.IsOp(";") || before.Is("BEGIN"))
        return true;
    return (before.Is("TRY") || before.Is("CATCH")) && pos_ >= 2 && tokens_[pos_ - 2].Is("BEGIN");
}

void Parser::ParseThrow(ParsedStatement& s)
{
    s.kind = StatementKind::Throw;
    const Token& next = Peek();
    // End, ';', END or a statement word next means THROW has no arguments.
    if (next.kind == TokenKind::End || next.IsOp(";") || next.Is("END") || StartsStatement(next)) {
        // Without arguments it raises the error being handled: only a CATCH block has one.
        if (catchDepth_ > 0)
            return;
        SqlError e(10704, 15, "To rethrow an error, a THROW statement must be used inside a CATCH block. Insert the "
                              "THROW statement inside a CATCH block, or add error parameters to the THROW statement.",
                   SqlError::Scope::Batch);
        e.line = s.line;
        throw e;
    }
    // The error's number, message and state: each a constant or a variable.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (!Peek().IsOp(","))
                Fail();
            Next();
        }
        // The second argument must be a string and the other two numbers, though a variable may
        // stand for any of them. Each is kept as its token position.
        const TokenKind constant = i == 1 ? TokenKind::String : TokenKind::Number;
        if (Peek().kind != constant && Peek().kind != TokenKind::Variable)
            Fail();
        ExecArgument argument;
        argument.token = pos_;
        s.arguments.push_back(argument);
        Next();
    }
}

namespace parser_detail {

// A part of a dotted name as ObjectName::Parse reads it back: bracketed when
// it holds what would otherwise split or quote it.
std::string NamePart(const std::string& part)
{
    // E.g. "a.b" becomes "[a.b]" and "x]y" becomes "[x]]y]", while "dbo" stays as it is. Leading
    // or trailing blanks are bracketed so the blanks survive the text being read back.
    if (part.find_first_of(".[]\"") == std::string::npos && (part.empty() || (part.front() != ' ' && part.back() != ' ')))
        return part;
    std::string out = "[";
    for (char c : part) {
        out += c;
        if (c == ']')
            out += ']';
    }
    return out + "]";
}

} // namespace parser_detail

// Rebuilds the dotted name as text. A dot right after a dot keeps an empty part, so "db..t" stays
// "db..t".
std::string Parser::ObjectName()
{
    std::string name;
    if (!Peek().IsName())
        Fail();
    name = parser_detail::NamePart(Next().text);
    while (Peek().IsOp(".")) {
        Next();
        name += ".";
        if (Peek().IsOp("."))
            continue;
        if (!Peek().IsName())
            Fail();
        name += parser_detail::NamePart(Next().text);
    }
    return name;
}

void Parser::ParseExec(ParsedStatement& s, bool keyword)
{
    (void)keyword;
    // EXEC (expression) runs a string; exprBegin marks the expression inside the parentheses.
    if (Peek().IsOp("(")) {
        s.kind = StatementKind::ExecString;
        Next();
        s.exprBegin = pos_;
        pos_ = SkipExpression(pos_);
        if (!Peek().IsOp(")"))
            Fail();
        Next();
        return;
    }
    s.kind = StatementKind::Exec;
    // "EXEC @r = p" keeps @r, lowercased, for the procedure's return value.
    if (Peek().kind == TokenKind::Variable && Peek(1).IsOp("=")) {
        s.returnVariable = parser_detail::Lower(Next().text);
        Next();
    }
    if (Peek().kind == TokenKind::Variable)
        throw SqlError::NotSupported("EXEC of a procedure named by a variable");
    // Arguments are read only when something other than End, ';' or a statement word follows the
    // name.
    s.target = ObjectName();
    // Arguments: constants, variables or bare words, optionally by name.
    if (Peek().kind == TokenKind::End || Peek().IsOp(";") || (StartsStatement(Peek()) && !Peek(1).IsOp("=")))
        return;
    do {
        ExecArgument a;
        if (Peek().kind == TokenKind::Variable && Peek(1).IsOp("=")) {
            a.name = parser_detail::Lower(Next().text);
            Next();
        }
        // The value's first token; for "-5" that is the sign.
        a.token = pos_;
        const Token& v = Peek();
        if (v.Is("DEFAULT")) {
            a.isDefault = true;
            Next();
        } else if (v.IsOp("-") || v.IsOp("+")) {
            Next();
            if (Peek().kind != TokenKind::Number)
                Fail();
            Next();
        } else if (v.kind == TokenKind::Number || v.kind == TokenKind::String || v.kind == TokenKind::Binary ||
                   v.kind == TokenKind::Variable || v.IsName()) {
            Next();
        } else {
            Fail();
        }
        if (Accept("OUTPUT") || Accept("OUT"))
            a.output = true;
        s.arguments.push_back(a);
    } while (Peek().IsOp(",") && (Next(), true));
}

void Parser::ParseCreate(ParsedStatement& s, bool firstInBatch, const char* verb)
{
    bool unique = false;
    if (Accept("UNIQUE"))
        unique = true;
    if (Accept("CLUSTERED") || Accept("NONCLUSTERED")) {
        if (!Peek().Is("INDEX"))
            Fail();
    }
    const Token& kind = Peek();
    if (kind.Is("PROCEDURE") || kind.Is("PROC") || kind.Is("VIEW") || kind.Is("FUNCTION") ||
        kind.Is("TRIGGER") || kind.Is("DEFAULT") || kind.Is("RULE")) {
        std::string word = parser_detail::Upper(Next().text);
        if (word == "PROC")
            word = "PROCEDURE";
        // Error 111 names the verb and kind, e.g. "'CREATE PROCEDURE' must be the first statement
        // in a query batch."
        if (!firstInBatch)
            throw SqlError(111, 15, "'" + std::string(verb) + " " + word + "' must be the first statement in a query batch.",
                           SqlError::Scope::Batch);
        s.kind = StatementKind::CreateModule;
        s.words.push_back(word);
        s.target = ObjectName();
        s.exprBegin = pos_;
        // The module body runs to the end of the batch; procedures and
        // triggers are parsed now so that a syntax error stops the CREATE.
        // A view is one query and a default or rule one expression: what
        // follows it is refused, never kept as part of the object's text.
        const bool single = word == "VIEW" || word == "DEFAULT" || word == "RULE";
        if (word == "PROCEDURE" || word == "TRIGGER" || single) {
            // Scans ahead for the first AS; finding none is a syntax error at the end of the
            // batch.
            size_t asPos = pos_;
            while (tokens_[asPos].kind != TokenKind::End && !tokens_[asPos].Is("AS"))
                ++asPos;
            if (tokens_[asPos].kind == TokenKind::End) {
                pos_ = asPos;
                Fail();
            }
            if (single) {
                ParseSingleBody(verb, word, asPos + 1);
                return;
            }
            // A second parser over the same tokens reads the body only so a syntax error stops the
            // CREATE; its statements are dropped.
            Parser body(tokens_, batch_);
            body.ParseFrom(asPos + 1);
        }
        // The module takes every token to the end of the batch.
        while (Peek().kind != TokenKind::End)
            Next();
        return;
    }
    if (kind.Is("TABLE")) {
        Next();
        s.kind = StatementKind::CreateTable;
        s.target = ObjectName();
        if (!Peek().IsOp("("))
            Fail();
        s.exprBegin = pos_;
        pos_ = SkipParenthesised(pos_);
        // Skips one word after ON.
        if (Accept("ON"))
            Next();
        return;
    }
    if (kind.Is("DATABASE")) {
        Next();
        ParseCreateDatabase(s);
        return;
    }
    if (kind.Is("INDEX") || (kind.Is("STATISTICS") && !unique)) {
        // CREATE STATISTICS name ON table (columns) takes the shape of CREATE INDEX.
        s.kind = StatementKind::CreateIndex;
        // words[0] is "STATISTICS", "UNIQUE" or empty; words[1] is the index's name.
        s.words.push_back(kind.Is("STATISTICS") ? "STATISTICS" : unique ? "UNIQUE" : "");
        Next();
        if (!Peek().IsName())
            Fail();
        s.words.push_back(Next().text);
        Expect("ON");
        s.target = ObjectName();
        if (!Peek().IsOp("("))
            Fail();
        s.exprBegin = pos_;
        pos_ = SkipParenthesised(pos_);
        if (Accept("WITH")) {
            if (Peek().IsOp("("))
                pos_ = SkipParenthesised(pos_);
            else  // FULLSCAN, SAMPLE 10 PERCENT, NORECOMPUTE, ...
                while ((Peek().IsName() && !StartsStatement(Peek()) && !Peek().Is("ON")) ||
                       Peek().kind == TokenKind::Number || Peek().IsOp(","))
                    Next();
        }
        if (Accept("ON"))
            Next();
        return;
    }
    s.kind = StatementKind::Unsupported;
    s.message = "CREATE " + parser_detail::Upper(kind.text);
    SkipToStatementEnd();
}

void Parser::ParseSingleBody(const std::string& verb, const std::string& word, size_t bodyBegin)
{
    // A view is one query, optionally followed by WITH CHECK OPTION; a default or rule is one
    // expression. Only ';' may follow. A statement word after it raises error 111, and anything
    // else is a syntax error.
    if (word == "VIEW") {
        Translator translator(tokens_, batch_, nullptr);
        pos_ = translator.Statement(bodyBegin).end;
        if (Peek().Is("WITH") && Peek(1).Is("CHECK") && Peek(2).Is("OPTION")) {
            Next();
            Next();
            Next();
        }
    } else {
        pos_ = SkipExpression(bodyBegin);
    }
    while (Peek().IsOp(";"))
        Next();
    if (StartsStatement(Peek()))
        throw SqlError(111, 15, "'" + verb + " " + word + "' must be the first statement in a query batch.",
                       SqlError::Scope::Batch);
    if (Peek().kind != TokenKind::End)
        Fail();
}

void Parser::ParseAlter(ParsedStatement& s, bool firstInBatch)
{
    if (Peek().Is("TABLE")) {
        Next();
        s.kind = StatementKind::AlterTable;
        s.target = ObjectName();
        s.exprBegin = pos_;
        // WITH CHECK / WITH NOCHECK: whether the rows already there are checked.
        std::string with;
        // WITH CHECK or WITH NOCHECK is kept in `with` for the clause that follows.
        if (Peek().Is("WITH") && (Peek(1).Is("CHECK") || Peek(1).Is("NOCHECK"))) {
            Next();
            with = parser_detail::Upper(Next().text);
        }
        if (Peek().Is("CHECK") || Peek().Is("NOCHECK")) {
            // words holds CHECK or NOCHECK, then the WITH word or empty. exprBegin marks ALL or
            // the list of constraint names.
            s.words.push_back(parser_detail::Upper(Next().text));
            s.words.push_back(with);
            Expect("CONSTRAINT");
            s.exprBegin = pos_;
            if (Accept("ALL"))
                return;
            do {
                if (!Peek().IsName())
                    Fail();
                Next();
            } while (Peek().IsOp(",") && (Next(), true));
            return;
        }
        // A WITH word may stand only before ADD.
        if (!with.empty() && !Peek().Is("ADD"))
            Fail();
        if (Accept("ADD")) {
            s.words.push_back("ADD");
            s.words.push_back(with);
        } else if (Accept("DROP")) {
            s.words.push_back("DROP");
            Accept("COLUMN");
        } else if (Accept("ALTER")) {
            s.words.push_back("ALTER");
            Expect("COLUMN");
        } else {
            Fail();
        }
        s.exprBegin = pos_;
        int depth = 0;
        // The clause runs to a ';' or a statement word outside parentheses. Depth counting keeps
        // words inside a column list or check from ending it.
        while (Peek().kind != TokenKind::End && !(depth == 0 && (Peek().IsOp(";") || StartsStatement(Peek())))) {
            // A foreign key's ON DELETE / ON UPDATE belongs to it, not to a next statement.
            if (Peek().Is("ON") && (Peek(1).Is("DELETE") || Peek(1).Is("UPDATE"))) {
                Next();
                Next();
                continue;
            }
            if (Peek().IsOp("("))
                ++depth;
            if (Peek().IsOp(")"))
                --depth;
            Next();
        }
        return;
    }
    if (Peek().Is("DATABASE")) {
        Next();
        ParseAlterDatabase(s);
        return;
    }
    if (Peek().Is("PROCEDURE") || Peek().Is("PROC") || Peek().Is("VIEW") || Peek().Is("FUNCTION") ||
        Peek().Is("TRIGGER")) {
        // ALTER of a module reuses ParseCreate with "ALTER" as its verb. "ALTER" is appended to
        // words only when ParseCreate recorded a kind.
        ParseCreate(s, firstInBatch, "ALTER");
        if (!s.words.empty())
            s.words.push_back("ALTER");
        return;
    }
    s.kind = StatementKind::Unsupported;
    s.message = "ALTER " + parser_detail::Upper(Peek().text);
    SkipToStatementEnd();
}

void Parser::ParsePermission(ParsedStatement& s)
{
    s.kind = StatementKind::Permission;
    s.words.push_back(parser_detail::Upper(Next().text));
    // words layout: [0] verb, [1] WITH GRANT OPTION flag, [2] REVOKE GRANT OPTION FOR flag, then
    // actions, "TO" and the principals.
    const bool revoke = s.words[0] == "REVOKE";
    // The comma chain consumes GRANT OPTION FOR only after REVOKE GRANT OPTION; Expect fails when
    // FOR is missing.
    const bool optionFor = revoke && Peek().Is("GRANT") && Peek(1).Is("OPTION") && (Next(), Next(), Expect("FOR"), true);
    s.words.push_back("0");
    s.words.push_back(optionFor ? "1" : "0");
    do {
        if (!Peek().IsName())
            Fail();
        std::string action = parser_detail::Upper(Next().text);
        if (action == "EXEC")
            action = "EXECUTE";
        if (action == "ALL")
            Accept("PRIVILEGES");
        s.words.push_back(action);
    } while (Peek().IsOp(",") && (Next(), true));
    // The columns the privileges are on: after the privileges or after the object.
    auto columns = [&] {
        // Called at the '('; it consumes the list and the closing ')'.
        Next();
        do {
            if (!Peek().IsName())
                Fail();
            s.columns.push_back(Next().text);
        } while (Peek().IsOp(",") && (Next(), true));
        if (!Peek().IsOp(")"))
            Fail();
        Next();
    };
    if (Peek().IsOp("("))
        columns();
    if (!Accept("ON")) {
        // Statement permissions (CREATE TABLE, BACKUP DATABASE, ...) are not kept.
        s.kind = StatementKind::Unsupported;
        s.message = s.words[0] + " of statement permissions";
        SkipToStatementEnd();
        return;
    }
    s.target = ObjectName();
    // Columns may follow the object only when none followed the privileges.
    if (Peek().IsOp("(") && s.columns.empty())
        columns();
    if (!(Accept("TO") || (revoke && Accept("FROM"))))
        Fail();
    s.words.push_back("TO");
    do {
        if (!Peek().IsName())
            Fail();
        s.words.push_back(Next().text);
    } while (Peek().IsOp(",") && (Next(), true));
    if (s.words[0] == "GRANT" && Peek().Is("WITH")) {
        Next();
        Expect("GRANT");
        Expect("OPTION");
        s.words[1] = "1";
    }
    if (s.words[0] != "GRANT")
        Accept("CASCADE");
    // Skips AS and the one name after it.
    if (Accept("AS"))
        Next();
}

void Parser::ParseDrop(ParsedStatement& s)
{
    s.kind = StatementKind::Drop;
    if (!Peek().IsName())
        Fail();
    std::string word = parser_detail::Upper(Next().text);
    if (word == "PROC")
        word = "PROCEDURE";
    if (word == "DATABASE") {
        // words holds each database named.
        s.kind = StatementKind::DropDatabase;
        do {
            if (!Peek().IsName())
                Fail();
            s.words.push_back(Next().text);
        } while (Peek().IsOp(",") && (Next(), true));
        return;
    }
    static const char* const kinds[] = {"TABLE", "VIEW", "PROCEDURE", "FUNCTION", "TRIGGER", "INDEX", "DEFAULT",
                                        "RULE", "STATISTICS"};
    if (std::none_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return word == k; })) {
        s.kind = StatementKind::Unsupported;
        s.message = "DROP " + word;
        SkipToStatementEnd();
        return;
    }
    // words[0] is the object kind; each object name follows it.
    s.words.push_back(word);
    do {
        s.words.push_back(ObjectName());
    } while (Peek().IsOp(",") && (Next(), true));
}

void Parser::ParseDbcc(ParsedStatement& s)
{
    s.kind = StatementKind::Dbcc;
    if (!Peek().IsName())
        Fail();
    s.target = Next().text;
    if (Peek().IsOp("(")) {
        // exprBegin is the token after '('.
        s.exprBegin = pos_ + 1;
        pos_ = SkipParenthesised(pos_);
    }
    if (Accept("WITH")) {
        do {
            if (!Peek().IsName())
                Fail();
            s.words.push_back(Next().text);
        } while (Peek().IsOp(",") && (Next(), true));
    }
}

size_t Parser::SkipParenthesised(size_t begin)
{
    // Starts at `begin` and leaves pos_ after the matching ')'. E.g. "(a,(b))" goes 1,1,1,2,2,1,0
    // and stops after the last ')'. Reaching End first is a syntax error, and a first token that
    // is not '(' is passed alone.
    pos_ = begin;
    int depth = 0;
    do {
        if (Peek().kind == TokenKind::End)
            Fail();
        if (Peek().IsOp("("))
            ++depth;
        else if (Peek().IsOp(")"))
            --depth;
        Next();
    } while (depth > 0);
    return pos_;
}

} // namespace tw::server
