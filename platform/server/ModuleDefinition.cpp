/*
 * Reads the header of a module's CREATE or ALTER text from its tokens, walking one index in the
 * order T-SQL writes it. That order is verb, kind, dotted name, the trigger clause, parameters,
 * RETURNS, WITH options and AS. Parameter and return types are read by a Translator, and parameter
 * defaults by ConstantValue. Each malformed step throws through SyntaxAt. The result records
 * bodyStart, the token after AS, where the caller starts on the body.
 */
#include "platform/server/ModuleDefinition.h"

#include <cctype>

#include "platform/server/SqlError.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace module_detail {

std::string UpperWord(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string LowerWord(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

[[noreturn]] void SyntaxAt(const std::vector<Token>& tokens, const Token& t, std::string_view text)
{
    // At the End token the error names the word the text ends with. Otherwise it names the token
    // as written and is flagged when that token is a reserved word.
    SqlError e = t.kind == TokenKind::End
                     ? SqlError::SyntaxAtEnd(Lexer::TrailingKeyword(tokens, text))
                     : SqlError::Syntax(t.Spelling(text), t.kind == TokenKind::Name && Lexer::IsReservedWord(t.text));
    e.line = Lexer::ErrorLine(tokens, t);
    throw e;
}

// Reads one literal at `i` and leaves `i` past it; a leading minus negates it. A number with no
// '.', 'e' or 'E' is an Int, e.g. "-5" gives Int(-5), while "1.5e3" gives Float(1500). A plain
// name other than NULL is taken as a string, so "= abc" gives 'abc'. Any other token is a syntax
// error at that token.
Value ConstantValue(const std::vector<Token>& tokens, size_t& i, std::string_view text)
{
    bool negative = false;
    if (tokens[i].IsOp("-")) {
        negative = true;
        ++i;
    }
    const Token& t = tokens[i++];
    switch (t.kind) {
    case TokenKind::Number:
        if (t.text.find_first_of(".eE") == std::string::npos) {
            const int64_t v = std::stoll(t.text);
            return Value::Int(negative ? -v : v);
        } else {
            const double v = std::stod(t.text);
            return Value::Float(negative ? -v : v);
        }
    case TokenKind::String: return Value::String(t.text);
    case TokenKind::Name:
        if (t.Is("NULL"))
            return Value::Null();
        return Value::String(t.text);
    default: SyntaxAt(tokens, t, text);
    }
}

} // namespace module_detail

ModuleDefinition ModuleDefinition::Parse(const std::vector<Token>& tokens, std::string_view text)
{
    ModuleDefinition def;
    size_t i = 0;
    // Clamps the index to the last token, End. Reading past the text yields End, and the checks
    // below then fail with a syntax error at the end instead of going out of range.
    auto at = [&](size_t k) -> const Token& { return tokens[std::min(k, tokens.size() - 1)]; };
    if (!at(i).Is("CREATE") && !at(i).Is("ALTER"))
        module_detail::SyntaxAt(tokens, at(i), text);
    ++i;
    // Takes whatever word follows the verb, uppercased; the kinds handled below are recognised
    // only by these exact strings.
    def.kind = module_detail::UpperWord(at(i).text);
    if (def.kind == "PROC")
        def.kind = "PROCEDURE";
    ++i;
    // The name, possibly owner.name.
    if (!at(i).IsName())
        module_detail::SyntaxAt(tokens, at(i), text);
    def.name = at(i++).text;
    while (at(i).IsOp(".")) {
        ++i;
        if (!at(i).IsName())
            module_detail::SyntaxAt(tokens, at(i), text);
        def.name += "." + at(i++).text;
    }
    // Skips the ';' and the number after it, e.g. "p;2".
    if (def.kind == "PROCEDURE" && at(i).IsOp(";")) // numbered procedures: name;2
        i += 2;
    if (def.kind == "TRIGGER") {
        if (!at(i).Is("ON"))
            module_detail::SyntaxAt(tokens, at(i), text);
        ++i;
        // For "ON a.b" the loop shifts the parts, leaving triggerOwner "a" and triggerTable "b".
        // With more parts the owner is the one just before the last.
        def.triggerTable = at(i++).text;
        while (at(i).IsOp(".")) {
            ++i;
            def.triggerOwner = def.triggerTable;
            def.triggerTable = at(i++).text;
        }
        // Skips WITH and the one option word after it.
        if (at(i).Is("WITH"))
            i += 2;
        if (!at(i).Is("FOR") && !at(i).Is("AFTER") && !at(i).Is("INSTEAD"))
            module_detail::SyntaxAt(tokens, at(i), text);
        // INSTEAD OF spans two tokens: this ++i and the one after the block skip both. FOR and
        // AFTER take one token each.
        if (at(i).Is("INSTEAD")) {
            if (!at(i + 1).Is("OF"))
                module_detail::SyntaxAt(tokens, at(i + 1), text);
            def.insteadOf = true;
            ++i;
        }
        ++i;
        do {
            if (!at(i).Is("INSERT") && !at(i).Is("UPDATE") && !at(i).Is("DELETE"))
                module_detail::SyntaxAt(tokens, at(i), text);
            def.triggerEvents.push_back(module_detail::UpperWord(at(i++).text));
        } while (at(i).IsOp(",") && ++i);
        if (at(i).Is("WITH") && at(i + 1).Is("APPEND"))
            i += 2;
        if (at(i).Is("NOT") && at(i + 1).Is("FOR") && at(i + 2).Is("REPLICATION")) {
            def.notForReplication = true;
            i += 3;
        }
    }
    // Parameters may stand in parentheses or bare; ')' is required only when '(' opened the list.
    const bool parenthesised = at(i).IsOp("(");
    if (parenthesised)
        ++i;
    if (def.kind == "PROCEDURE" || def.kind == "FUNCTION") {
        while (at(i).kind == TokenKind::Variable) {
            ModuleParameter p;
            p.spelling = at(i).text;
            // The lowered name is used for matching, while spelling keeps the case as written.
            p.name = module_detail::LowerWord(at(i++).text);
            if (at(i).Is("AS"))
                ++i;
            Translator translator(tokens, text, nullptr);
            size_t end = i;
            // Type reads the type at `i` and writes the position after it into `end`.
            p.type = translator.Type(i, end);
            i = end;
            if (at(i).Is("VARYING"))
                ++i;
            if (at(i).IsOp("=")) {
                ++i;
                p.hasDefault = true;
                p.defaultValue = module_detail::ConstantValue(tokens, i, text);
            }
            if (at(i).Is("OUTPUT") || at(i).Is("OUT")) {
                p.output = true;
                ++i;
            }
            if (at(i).Is("READONLY"))
                ++i;
            def.parameters.push_back(p);
            if (!at(i).IsOp(","))
                break;
            ++i;
        }
    }
    if (parenthesised) {
        if (!at(i).IsOp(")"))
            module_detail::SyntaxAt(tokens, at(i), text);
        ++i;
    }
    if (def.kind == "FUNCTION") {
        if (!at(i).Is("RETURNS"))
            module_detail::SyntaxAt(tokens, at(i), text);
        ++i;
        if (at(i).Is("TABLE")) {
            def.returnsTable = true;
            ++i;
        } else if (at(i).kind == TokenKind::Variable) {
            // For "RETURNS @t TABLE (...)" the table's columns are not read: tokens are skipped up
            // to AS.
            def.returnsTable = true;
            def.multiStatementTable = true;
            while (at(i).kind != TokenKind::End && !at(i).Is("AS"))
                ++i;
        } else {
            Translator translator(tokens, text, nullptr);
            size_t end = i;
            def.returns = translator.Type(i, end);
            i = end;
        }
    }
    // Options between the header and AS.
    if (at(i).Is("WITH")) {
        ++i;
        // Skips option names, each with an optional following comma, until AS or a token that is
        // not a name.
        while (at(i).IsName() && !at(i).Is("AS")) {
            ++i;
            if (at(i).IsOp(","))
                ++i;
        }
    }
    if (at(i).Is("FOR") && at(i + 1).Is("REPLICATION"))
        i += 2;
    // These kinds need AS before their body. Any other kind reaches bodyStart without it.
    if (def.kind == "DEFAULT" || def.kind == "RULE" || def.kind == "VIEW" || def.kind == "PROCEDURE" ||
        def.kind == "FUNCTION" || def.kind == "TRIGGER") {
        if (!at(i).Is("AS"))
            module_detail::SyntaxAt(tokens, at(i), text);
        ++i;
    }
    def.bodyStart = i;
    return def;
}

} // namespace tw::server
