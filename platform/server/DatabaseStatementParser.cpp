// The parser's part for CREATE DATABASE's file clauses and ALTER DATABASE ... SET.
#include <algorithm>
#include <cctype>

#include "platform/server/DatabaseFiles.h"
#include "platform/server/DatabaseOptions.h"
#include "platform/server/Parser.h"
#include "platform/server/SqlError.h"

namespace tw::server {

namespace dbparser_detail {

// Upper-cased copy of `word`, so the checks below ignore case; each char goes through unsigned
// char, as toupper requires.
std::string Upper(const std::string& word)
{
    std::string upper(word.size(), ' ');
    std::transform(word.begin(), word.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

// Only digits, one to twelve of them, so a sign or point fails here and std::stoll below can't
// overflow: twelve nines is far below 2^63.
bool IsInteger(const Token& t)
{
    if (t.kind != TokenKind::Number || t.text.empty() || t.text.size() > 12)
        return false;
    for (char c : t.text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace dbparser_detail

// Each data or log file clause appends seven words to s.words; FILEGROUP, COLLATE, FOR and WITH
// turn the statement Unsupported instead of failing it.
void Parser::ParseCreateDatabase(ParsedStatement& s)
{
    s.kind = StatementKind::CreateDatabase;
    if (!Peek().IsName())
        Fail();
    s.target = Next().text;
    // Drops the file words already gathered, so a refused statement carries only its message;
    // `several` marks the plural "options" message.
    auto refuse = [&](const std::string& what, bool several = false) {
        s.kind = StatementKind::Unsupported;
        s.message = what;
        s.messageNamesSeveral = several;
        s.words.clear();
        SkipToStatementEnd();
    };
    if (Accept("ON")) {
        Accept("PRIMARY");
        // The comma is consumed by (Next(), true) in the loop condition, so a trailing comma sends
        // ParseFileClause to a missing '(' and fails.
        do {
            if (Peek().Is("FILEGROUP"))
                return refuse("CREATE DATABASE with file groups other than PRIMARY");
            ParseFileClause(s, "DATA");
        } while (Peek().IsOp(",") && (Next(), true));
    }
    // LOG is taken only when ON follows it.
    if (Peek().Is("LOG") && Peek(1).Is("ON")) {
        Next();
        Next();
        do
            ParseFileClause(s, "LOG");
        while (Peek().IsOp(",") && (Next(), true));
    }
    if (Peek().Is("COLLATE"))
        return refuse("CREATE DATABASE with a collation");
    if (Peek().Is("FOR") || Peek().Is("WITH"))
        return refuse("CREATE DATABASE " + dbparser_detail::Upper(Peek().text) + " options", true);
    // Anything left but the input's end, a semicolon or another statement's first word is a syntax
    // error.
    if (Peek().kind != TokenKind::End && !Peek().IsOp(";") && !StartsStatement(Peek()))
        Fail();
}

// ( NAME = name, FILENAME = 'file' [, SIZE = n [KB|MB|GB|TB]] [, MAXSIZE = n [unit] | UNLIMITED]
//   [, FILEGROWTH = n [unit | %]] ), kept as seven words: kind, name, file, size, maxsize, growth, "%" or "".
void Parser::ParseFileClause(ParsedStatement& s, const char* kind)
{
    if (!Peek().IsOp("("))
        Fail();
    Next();
    // An option left out keeps its empty slot; SIZE, MAXSIZE and FILEGROWTH, indexes 2 to 4 in
    // `options`, land at option + 1, slots 3 to 5.
    std::vector<std::string> clause{kind, "", "", "", "", "", ""};
    bool seen[5] = {};
    for (;;) {
        static const char* const options[] = {"NAME", "FILENAME", "SIZE", "MAXSIZE", "FILEGROWTH"};
        int option = -1;
        for (int i = 0; i < 5; ++i)
            if (Peek().Is(options[i]))
                option = i;
        // A word not in the list, or one given twice, is a syntax error.
        if (option < 0 || seen[option])
            Fail();
        seen[option] = true;
        Next();
        if (!Peek().IsOp("="))
            Fail();
        Next();
        const Token& value = Peek();
        if (option == 0) {
            if (!value.IsName() && value.kind != TokenKind::String)
                Fail();
            clause[1] = Next().text;
        } else if (option == 1) {
            if (value.kind != TokenKind::String || value.text.empty())
                Fail();
            clause[2] = Next().text;
        } else if (option == 3 && value.Is("UNLIMITED")) {
            Next();
            // UNLIMITED is kept as "-1" instead of a page count.
            clause[4] = "-1";
        } else {
            if (!dbparser_detail::IsInteger(value))
                Fail();
            const int64_t number = std::stoll(Next().text);
            std::string unit;
            // FILEGROWTH = 10% keeps "10" as written, with "%" beside it; every other size becomes
            // a page count.
            if (option == 4 && Peek().IsOp("%")) {
                Next();
                clause[6] = "%";
                clause[5] = std::to_string(number);
            } else {
                if (Peek().kind == TokenKind::Name) {
                    unit = Peek().text;
                    int64_t unused = 0;
                    // The unit is checked alone, with a count of one, so an unknown unit fails
                    // while it is still the current token.
                    if (!DatabaseFiles::Pages(1, unit, &unused))
                        Fail();
                    Next();
                }
                int64_t pages = 0;
                if (!DatabaseFiles::Pages(number, unit, &pages)) {
                    // The unit is known but this number can't be converted with it; stepping back
                    // one token leaves the position on the value's last token before failing.
                    --pos_;
                    Fail();
                }
                clause[option + 1] = std::to_string(pages);
            }
        }
        if (Peek().IsOp(")")) {
            // NAME and FILENAME may come in any order, but both must be set before ')'.
            if (clause[1].empty() || clause[2].empty())
                Fail();
            Next();
            break;
        }
        if (!Peek().IsOp(","))
            Fail();
        Next();
    }
    s.words.insert(s.words.end(), clause.begin(), clause.end());
}

// SET yields pairs in s.words, option then value: SET RECOVERY SIMPLE, OFFLINE gives RECOVERY,
// SIMPLE, OFFLINE, "".
void Parser::ParseAlterDatabase(ParsedStatement& s)
{
    if (!Peek().IsName())
        Fail();
    s.target = Next().text;
    s.kind = StatementKind::AlterDatabase;
    if (!Peek().Is("SET")) {
        s.kind = StatementKind::Unsupported;
        s.message = "ALTER DATABASE ... " + dbparser_detail::Upper(Peek().text);
        SkipToStatementEnd();
        return;
    }
    Next();
    do {
        if (!Peek().IsName())
            Fail();
        std::string word = dbparser_detail::Upper(Peek().text);
        if (word == "ONLINE" || word == "OFFLINE") {
            Next();
            s.words.push_back(word);
            s.words.push_back("");
            continue;
        }
        if (word == "RECOVERY") {
            Next();
            const std::string model = dbparser_detail::Upper(Peek().text);
            if (model != "FULL" && model != "SIMPLE" && model != "BULK_LOGGED")
                Fail();
            Next();
            s.words.push_back(word);
            s.words.push_back(model);
            continue;
        }
        const std::string spelled = word;
        const DatabaseOptions::Rule* rule = DatabaseOptions::Find(word);
        // A one-word rule passes only through a word other than its own name, and that word then
        // stands as its value.
        if (!rule || (rule->oneWord && spelled == rule->name))
            Fail();
        Next();
        std::string value = spelled;
        if (!rule->oneWord) {
            // A values string of exactly "=" requires an equals sign before the value; Takes then
            // decides whether the value fits the rule.
            const bool equals = std::string(rule->values) == "=";
            if (equals) {
                if (!Peek().IsOp("="))
                    Fail();
                Next();
            }
            value = dbparser_detail::Upper(Peek().text);
            if (!DatabaseOptions::Takes(*rule, value))
                Fail();
            Next();
            // A trailing SECONDS or MINUTES is consumed and dropped, so only the number is kept.
            if (word == "TARGET_RECOVERY_TIME" && !Accept("SECONDS"))
                Accept("MINUTES");
        }
        s.words.push_back(word);
        s.words.push_back(value);
    } while (Peek().IsOp(",") && (Next(), true));
    // How other sessions' transactions end first: nothing waits here, as nothing is refused for them.
    if (Accept("WITH")) {
        // Consumed only: none of ROLLBACK AFTER n [SECONDS], ROLLBACK IMMEDIATE or NO_WAIT adds to
        // s.words.
        if (Accept("ROLLBACK")) {
            if (Accept("AFTER")) {
                if (Peek().kind != TokenKind::Number)
                    Fail();
                Next();
                Accept("SECONDS");
            } else {
                Expect("IMMEDIATE");
            }
        } else {
            Expect("NO_WAIT");
        }
    }
    if (Peek().kind != TokenKind::End && !Peek().IsOp(";") && !StartsStatement(Peek()))
        Fail();
}

} // namespace tw::server
