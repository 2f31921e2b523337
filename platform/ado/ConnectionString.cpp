/*
 * Parses connection text into a map whose keys compare without case, answers lookups on it, and
 * writes it back out. Parse reads one ';'-ended part at a time, taking each value as plain, braced
 * or quoted. Get, Has and IsIntegrated read the map. Set changes it, and ToText braces values so
 * that Parse reads them back unchanged.
 */
#include "platform/ado/ConnectionString.h"

namespace tw::ado {

namespace csdetail {

// Strips spaces, tabs, CR and LF from both ends; text that is empty or all blanks gives "", and "
// a b\t" gives "a b".
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace csdetail

std::optional<ConnectionString> ConnectionString::Parse(const std::string& text, std::string* error)
{
    ConnectionString result;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t equals = text.find('=', pos);
        const size_t semicolon = text.find(';', pos);
        // A part with no '=' before its ';' must be blank, so ";;" and a trailing ';' are skipped
        // while "abc;" fails.
        if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
            const std::string rest = csdetail::Trimmed(text.substr(pos, semicolon == std::string::npos ? std::string::npos : semicolon - pos));
            if (!rest.empty()) {
                if (error)
                    *error = "Format of the initialization string is not valid: '" + rest + "'.";
                return std::nullopt;
            }
            if (semicolon == std::string::npos)
                break;
            pos = semicolon + 1;
            continue;
        }
        const std::string key = csdetail::Trimmed(text.substr(pos, equals - pos));
        if (key.empty()) {
            if (error)
                *error = "Format of the initialization string is not valid: empty keyword.";
            return std::nullopt;
        }
        // Only spaces and tabs are skipped to find a brace or quote; a value that is blank to the
        // end takes the plain branch and comes out empty.
        size_t valueStart = text.find_first_not_of(" \t", equals + 1);
        std::string value;
        if (valueStart != std::string::npos && text[valueStart] == '{') {
            // Braced, as the driver form writes values holding ";": "}}" stands for "}".
            size_t at = valueStart + 1;
            for (; at < text.size(); ++at) {
                if (text[at] != '}')
                    value += text[at];
                else if (at + 1 < text.size() && text[at + 1] == '}')
                    value += text[++at];
                else
                    break;
            }
            // Reaching the end means no single '}' closed the value, as in "Pwd={a}}".
            if (at >= text.size()) {
                if (error)
                    *error = "Format of the initialization string is not valid: unclosed brace.";
                return std::nullopt;
            }
            // Only blanks may sit between the closing brace and the next ';': "Pwd={a} ;" parses,
            // "Pwd={a}b;" fails.
            const size_t next = text.find(';', at);
            if (!csdetail::Trimmed(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1))
                     .empty()) {
                if (error)
                    *error = "Format of the initialization string is not valid: text after a braced value.";
                return std::nullopt;
            }
            pos = next == std::string::npos ? text.size() : next + 1;
        } else if (valueStart != std::string::npos && (text[valueStart] == '\'' || text[valueStart] == '"')) {
            const char quote = text[valueStart];
            const size_t close = text.find(quote, valueStart + 1);
            if (close == std::string::npos) {
                if (error)
                    *error = "Format of the initialization string is not valid: unclosed quote.";
                return std::nullopt;
            }
            value = text.substr(valueStart + 1, close - valueStart - 1);
            const size_t next = text.find(';', close);
            pos = next == std::string::npos ? text.size() : next + 1;
        } else {
            // A plain value runs to the first ';' and is trimmed, so "Server= x ;" gives "x".
            const size_t end = text.find(';', equals + 1);
            value = csdetail::Trimmed(text.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1));
            pos = end == std::string::npos ? text.size() : end + 1;
        }
        // emplace keeps the first of two keys that differ only in case, so "Server=a;SERVER=b"
        // leaves "a".
        result.m_values.emplace(key, value);
    }
    return result;
}

// Keys are tried in the order given, and a present key whose value is empty still wins; the "" for
// no key present is why Has is needed to tell absent from empty.
std::string ConnectionString::Get(std::initializer_list<const char*> keys) const
{
    for (const char* key : keys) {
        auto found = m_values.find(key);
        if (found != m_values.end())
            return found->second;
    }
    return {};
}

bool ConnectionString::IsIntegrated() const
{
    // Only the first present key counts, so "Trusted_Connection=no;Integrated Security=SSPI" is
    // not integrated; "Yes" and "sspi" both match because case is ignored.
    const std::string trusted = Get({"Trusted_Connection", "Integrated Security"});
    return strcasecmp(trusted.c_str(), "yes") == 0 || strcasecmp(trusted.c_str(), "sspi") == 0;
}

bool ConnectionString::Has(const char* key) const { return m_values.count(key) != 0; }

// Unlike Parse, Set replaces the value of a key already held, keeping the key's stored spelling.
void ConnectionString::Set(const std::string& key, const std::string& value) { m_values[key] = value; }

std::string ConnectionString::ToText(std::initializer_list<const char*> excluded) const
{
    std::string text;
    for (const auto& [key, value] : m_values) {
        bool skip = false;
        for (const char* name : excluded)
            skip = skip || strcasecmp(name, key.c_str()) == 0;
        if (skip)
            continue;
        // Values that would end early or read as braced are braced, "}" doubled.
        const bool brace = value.find_first_of(";{}") != std::string::npos ||
                           (!value.empty() && (value.front() == ' ' || value.back() == ' '));
        // For example, "a}b" is written "{a}}b}" and parsed back as "a}b"; values with edge spaces
        // are braced because Parse trims plain values.
        std::string written;
        for (char c : value) {
            written += c;
            if (brace && c == '}')
                written += c;
        }
        text += key + "=" + (brace ? "{" + written + "}" : written) + ";";
    }
    return text;
}

} // namespace tw::ado
