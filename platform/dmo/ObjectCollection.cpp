/*
 * Builds on the collection header: argument helpers, a catalogue fingerprint, and name lookup for
 * collection items. CatalogueStamp turns a query's rows into one string, so two reads of a
 * catalogue can be compared by string equality. FindNameEntry resolves an item's index from a
 * name, "owner.name" or a separate owner, falling back step by step through the detail finders.
 */
#include "platform/dmo/ObjectCollection.h"

namespace tw::dmo {

bool IsMissingArgument(const _variant_t& value)
{
    // An omitted optional argument arrives either as VT_EMPTY or as vtMissing's VT_ERROR with
    // DISP_E_PARAMNOTFOUND; both count as missing.
    return value.vt == VT_EMPTY || (value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND);
}

std::string ArgumentText(const _variant_t& value)
{
    // Missing and NULL arguments both read as the empty string.
    if (IsMissingArgument(value) || value.vt == VT_NULL)
        return {};
    return static_cast<const char*>(_bstr_t(value));
}

std::string CatalogueStamp(ServerLink& link, const std::string& query, const std::string& database)
{
    std::string stamp;
    // Example: the row ("ab", NULL) adds "2:ab,-,\n".
    for (const auto& row : link.Rows(query, database)) {
        for (const ResultValue& value : row) {
            // Lengths keep "ab","c" apart from "a","bc"; NULL apart from "".
            stamp += value ? std::to_string(value->size()) + ":" + *value : std::string("-");
            stamp += ',';
        }
        stamp += '\n';
    }
    return stamp;
}

namespace collection_detail {

long FindExact(const std::vector<NameEntry>& entries, const std::string& name, const std::string& owner)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (SameName(entries[i].name, name) && SameName(entries[i].owner, owner))
            return static_cast<long>(i);
    }
    return -1;
}

long FindBare(const std::vector<NameEntry>& entries, const std::string& name)
{
    // Holds the first match in order, returned only when no match is owned by dbo.
    long first = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!SameName(entries[i].name, name))
            continue;
        if (SameName(entries[i].owner, "dbo"))
            return static_cast<long>(i);
        if (first < 0)
            first = static_cast<long>(i);
    }
    return first;
}

} // namespace collection_detail

long FindNameEntry(const std::vector<NameEntry>& entries, const std::string& text, const std::string& owner)
{
    // With an explicit owner, only that owner's object matches.
    if (!owner.empty())
        return collection_detail::FindExact(entries, SplitOwnerName(text).name, owner);
    // The whole text is tried first as a bare name, so a name containing a dot matches before it
    // is split.
    const long whole = collection_detail::FindBare(entries, text);
    if (whole >= 0)
        return whole;
    const OwnerAndName parts = SplitOwnerName(text);
    const long found = parts.owner.empty() ? collection_detail::FindBare(entries, parts.name)
                                           : collection_detail::FindExact(entries, parts.name, parts.owner);
    if (found >= 0)
        return found;
    // "owner.name" joined as it is: a name that itself starts with a bracket
    // ("dbo.[e]f" for the table [e]f) is no bracketed part.
    const size_t stop = text.find('.');
    if (stop == std::string::npos)
        return -1;
    return collection_detail::FindExact(entries, text.substr(stop + 1), text.substr(0, stop));
}

} // namespace tw::dmo
