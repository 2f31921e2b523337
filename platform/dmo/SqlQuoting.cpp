/*
 * Builds bracketed names and N'...' literals for T-SQL by doubling the closing quote, splits
 * "owner.name" text, and rewrites the name in the header of a stored CREATE statement.
 * NameCreateHeader walks the text with a small scanner: SkipSpace passes blanks and comments,
 * WordAt reads keywords, and ReadIdentifier reads bracketed, double-quoted or plain name parts.
 */
#include "platform/dmo/SqlQuoting.h"

#include <cctype>
#include <vector>

namespace tw::dmo {

namespace quoting_detail {

// For example Doubled("a]b", ']') gives "a]]b", which QuoteName wraps as "[a]]b]".
std::string Doubled(const std::string& text, char quote)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        out += c;
        if (c == quote)
            out += c;
    }
    return out;
}

// One part of a dotted name starting at pos; pos ends past the part.
std::string ReadPart(const std::string& text, size_t& pos)
{
    std::string part;
    // A bracketed part ends at the first single "]", with "]]" read as one "]". An unclosed
    // bracket runs to the end of the text, and a plain part runs to the next full stop.
    if (pos < text.size() && text[pos] == '[') {
        ++pos;
        while (pos < text.size()) {
            if (text[pos] == ']') {
                if (pos + 1 < text.size() && text[pos + 1] == ']') {
                    part += ']';
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            part += text[pos++];
        }
        return part;
    }
    while (pos < text.size() && text[pos] != '.')
        part += text[pos++];
    return part;
}

// Past blanks and comments from pos.
size_t SkipSpace(const std::string& text, size_t pos)
{
    while (pos < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[pos]))) {
            ++pos;
        } else if (text.compare(pos, 2, "--") == 0) {
            pos = text.find('\n', pos);
            if (pos == std::string::npos)
                return text.size();
        } else if (text.compare(pos, 2, "/*") == 0) {
            // Block comments nest.
            int depth = 0;
            do {
                if (text.compare(pos, 2, "/*") == 0) {
                    ++depth;
                    pos += 2;
                } else if (text.compare(pos, 2, "*/") == 0) {
                    --depth;
                    pos += 2;
                } else {
                    ++pos;
                }
            } while (depth > 0 && pos < text.size());
        } else {
            break;
        }
    }
    return pos;
}

bool IsWordChar(char c)
{
    // Bytes from 0x80 up count as word characters, so a name in UTF-8 is read whole.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The word at pos, or empty when none starts there.
std::string WordAt(const std::string& text, size_t pos)
{
    size_t end = pos;
    while (end < text.size() && IsWordChar(text[end]))
        ++end;
    return text.substr(pos, end - pos);
}

// One identifier at pos: bracketed, double-quoted or regular; its text
// undoubled. FALSE when none starts there.
bool ReadIdentifier(const std::string& text, size_t& pos, std::string& part)
{
    part.clear();
    if (pos >= text.size())
        return false;
    const char open = text[pos];
    if (open == '[' || open == '"') {
        const char close = open == '[' ? ']' : '"';
        for (size_t at = pos + 1; at < text.size(); ++at) {
            if (text[at] != close) {
                part += text[at];
                continue;
            }
            // A doubled closing quote stands for one. A quote never closed gives false and leaves
            // pos where it was.
            if (at + 1 < text.size() && text[at + 1] == close) {
                part += close;
                ++at;
                continue;
            }
            pos = at + 1;
            return true;
        }
        return false;
    }
    part = WordAt(text, pos);
    pos += part.size();
    return !part.empty();
}

} // namespace quoting_detail

std::string QuoteName(const std::string& name) { return "[" + quoting_detail::Doubled(name, ']') + "]"; }

std::string QuoteLiteral(const std::string& text) { return "N'" + quoting_detail::Doubled(text, '\'') + "'"; }

std::string QualifiedName(const std::string& owner, const std::string& name)
{
    if (owner.empty())
        return QuoteName(name);
    return QuoteName(owner) + "." + QuoteName(name);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

OwnerAndName SplitOwnerName(const std::string& text)
{
    size_t pos = 0;
    std::string first = quoting_detail::ReadPart(text, pos);
    // No full stop after the first part means the whole text is the name and the owner is empty.
    if (pos >= text.size() || text[pos] != '.')
        return {"", first};
    // For example "a.b.c" gives owner "a" and name "b.c".
    ++pos;
    std::string rest = quoting_detail::ReadPart(text, pos);
    if (pos < text.size()) // more than two parts: keep the remainder as the name
        rest += text.substr(pos);
    return {first, rest};
}

std::string NameCreateHeader(const std::string& text, const std::string& owner, const std::string& name)
{
    using namespace quoting_detail;
    size_t pos = SkipSpace(text, 0);
    // The first word must be exactly CREATE in any letter case. "CREATED", or text with no CREATE,
    // comes back unchanged.
    if (!SameName(WordAt(text, pos), "CREATE"))
        return text;
    pos = SkipSpace(text, pos + 6);
    const std::string kind = WordAt(text, pos);
    bool known = false;
    // Only these object kinds are renamed; CREATE TABLE and the other kinds come back as they are.
    for (const char* word : {"PROCEDURE", "PROC", "VIEW", "FUNCTION", "TRIGGER", "DEFAULT", "RULE"})
        known = known || SameName(kind, word);
    if (!known)
        return text;
    pos = SkipSpace(text, pos + kind.size());
    const size_t start = pos;
    // server.database.owner.name at most; blanks may stand around the stops.
    std::vector<std::string> parts;
    std::string part;
    size_t end = pos;
    for (;;) {
        // A fifth part, or a part that cannot be read, leaves the text unchanged.
        if (parts.size() == 4 || !ReadIdentifier(text, pos, part))
            return text;
        parts.push_back(part);
        // end marks the close of the last part, so blanks and comments after the name survive the
        // rewrite.
        end = pos;
        pos = SkipSpace(text, pos);
        if (pos >= text.size() || text[pos] != '.')
            break;
        pos = SkipSpace(text, pos + 1);
    }
    // The owner is checked only when the text names one and an owner is given. For example,
    // "CREATE PROC dbo.old AS" with owner "dbo" and name "new" reads the parts dbo and old. The
    // owner matches but the name does not, so the text becomes "CREATE PROC [dbo].[new] AS".
    const bool sameOwner = parts.size() < 2 || owner.empty() || SameName(parts[parts.size() - 2], owner);
    if (sameOwner && SameName(parts.back(), name))
        return text;
    // Any server or database parts are replaced too, leaving only [owner].[name], or just [name]
    // with an empty owner.
    return text.substr(0, start) + QualifiedName(owner, name) + text.substr(end);
}

} // namespace tw::dmo
