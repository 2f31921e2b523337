/*
 * Splits dotted name text into up to four parts in one pass. It honours [..] and "..." delimiters,
 * where a doubled closer stands for itself. Each part is then trimmed of blanks, and the parts are
 * assigned from the right: name, owner, database, server. Qualifier shifts those parts one place
 * to the right.
 */
#include "platform/server/ObjectName.h"

#include <vector>

namespace tw::server {

ObjectName ObjectName::Parse(const std::string& text)
{
    std::vector<std::string> parts(1);
    ObjectName result;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside a delimiter a dot is literal, e.g. "[a.b].c" gives owner "a.b" and name "c".
        if (c == '[' || c == '"') {
            const char close = c == '[' ? ']' : '"';
            size_t j = i + 1;
            for (;; ++j) {
                if (j >= text.size()) {
                    result.valid = false;
                    return result;
                }
                if (text[j] == close) {
                    // A doubled closer inside the delimiter, e.g. "]]", adds one closer and stays
                    // inside.
                    if (j + 1 < text.size() && text[j + 1] == close) {
                        parts.back() += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                parts.back() += text[j];
            }
            i = j;
        } else if (c == '.') {
            // Each dot starts a new part, so "db..t" gives an empty owner.
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    // Blanks around an unbracketed part do not belong to the name.
    for (std::string& p : parts) {
        while (!p.empty() && p.back() == ' ')
            p.pop_back();
        while (!p.empty() && p.front() == ' ')
            p.erase(p.begin());
    }
    // More than four parts, e.g. "a.b.c.d.e", is invalid and leaves the name fields empty.
    if (parts.size() > 4) {
        result.valid = false;
        return result;
    }
    result.name = parts.back();
    if (parts.size() >= 2) result.owner = parts[parts.size() - 2];
    if (parts.size() >= 3) result.database = parts[parts.size() - 3];
    if (parts.size() == 4) result.server = parts[0];
    return result;
}

ObjectName ObjectName::Qualifier() const
{
    // E.g. "dbo.t.ix" parses to database dbo, owner t and name ix; its qualifier has owner dbo and
    // name t.
    ObjectName q;
    q.valid = valid;
    q.database = server;
    q.owner = database;
    q.name = owner;
    return q;
}

} // namespace tw::server
