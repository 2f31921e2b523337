/*
 * Reads a line-based layout text into a GridLayout and puts that layout onto a GridModel. Parse
 * cuts the text at each '\n' and Tokenize splits every line into tokens, where '#' at the start of
 * a token ends the line. A line with tokens goes to Statement, which knows the dataset, key, band,
 * field and column statements and passes each column option to ColumnOption. The first bad line
 * stops parsing and yields "line N: problem". ApplyTo closes the model, replaces its fields and
 * columns, and then announces one change.
 */
#include "platform/controls/grid/GridLayout.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace tw::grid {

namespace gridlayout_detail {

// A bare word fills key only, key=value also sets hasValue, and a standalone quoted text has an
// empty key, quoted set and hasValue clear.
struct Token {
    std::string key;    // before '=', or the word itself
    std::string value;  // after '=', or the quoted text
    bool quoted = false;
    bool hasValue = false;
};

// Splits a line into words, quoted strings ("" for a quote) and key=value pairs.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error)
{
    size_t at = 0;
    // Entered on the opening quote, it leaves `at` just past the closing quote, so "a""b" yields
    // a"b.
    auto readQuoted = [&](std::string& out) {
        ++at;
        for (; at < line.size(); ++at) {
            if (line[at] != '"') {
                out.push_back(line[at]);
                continue;
            }
            if (at + 1 < line.size() && line[at + 1] == '"') {
                out.push_back('"');
                ++at;
                continue;
            }
            ++at;
            return true;
        }
        error = "a quoted text is not closed";
        return false;
    };
    while (at < line.size()) {
        // Skipping '\r' lets lines that end in CR LF parse the same as LF lines.
        if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
            ++at;
            continue;
        }
        // '#' opens a comment only where a token would start, so a#b stays one word.
        if (line[at] == '#')
            break;
        Token token;
        if (line[at] == '"') {
            token.quoted = true;
            if (!readQuoted(token.value))
                return false;
            tokens.push_back(std::move(token));
            continue;
        }
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '=' && line[at] != '\r')
            token.key.push_back(line[at++]);
        if (at < line.size() && line[at] == '=') {
            ++at;
            token.hasValue = true;
            if (at < line.size() && line[at] == '"') {
                token.quoted = true;
                if (!readQuoted(token.value))
                    return false;
            } else {
                while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
                    token.value.push_back(line[at++]);
            }
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// The whole text must be a decimal int: "12x" fails because ptr stops short of end, and overflow
// fails through ec.
bool Number(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

const std::map<std::string, EditorKind>& EditorNames()
{
    // Built once, on the first call.
    static const std::map<std::string, EditorKind> names{
        {"text", EditorKind::Text},         {"mask", EditorKind::Mask},         {"button", EditorKind::Button},
        {"date", EditorKind::Date},         {"check", EditorKind::Check},       {"spin", EditorKind::Spin},
        {"picklist", EditorKind::PickList}, {"image", EditorKind::Image},       {"memo", EditorKind::Memo},
        {"time", EditorKind::Time},         {"lookup", EditorKind::Lookup},     {"currency", EditorKind::Currency},
        {"hyperlink", EditorKind::Hyperlink},
    };
    return names;
}

const std::map<std::string, FieldType>& FieldTypeNames()
{
    static const std::map<std::string, FieldType> names{
        {"text", FieldType::Text}, {"string", FieldType::String}, {"boolean", FieldType::Boolean}, {"flag", FieldType::Flag}};
    return names;
}

// One column option; false with error set when it is not one.
bool ColumnOption(const Token& token, GridColumn& column, std::string& error)
{
    const std::string& key = token.key;
    int number = 0;
    // hidden and readonly are bare flags, so hidden=1 falls through to the bad-option error.
    if (key == "hidden" && !token.hasValue) {
        column.visible = false;
        return true;
    }
    if (key == "readonly" && !token.hasValue) {
        column.editable = false;
        return true;
    }
    if (!token.hasValue) {
        error = "unknown column option '" + key + "'";
        return false;
    }
    if (key == "caption")
        column.caption = token.value;
    else if (key == "field")
        column.fieldName = token.value;
    else if (key == "mask")
        column.mask = token.value;
    else if (key == "checked")
        column.checkedText = token.value;
    else if (key == "unchecked")
        column.uncheckedText = token.value;
    else if (key == "editor") {
        auto kind = EditorNames().find(token.value);
        if (kind == EditorNames().end()) {
            error = "unknown editor '" + token.value + "'";
            return false;
        }
        column.editor = kind->second;
    } else if ((key == "width" || key == "increment" || key == "rows") && Number(token.value, number) && number > 0) {
        (key == "width" ? column.width : key == "increment" ? column.spinIncrement : column.dropDownRows) =
            key == "width" ? std::min(number, GridColumns::kMaxWidth) : number;
    } else {
        // Reached for an unknown key, or for a width, increment or rows value that is not a
        // positive number. A width above GridColumns::kMaxWidth is clamped to it rather than
        // refused.
        error = "bad column option '" + key + "=" + token.value + "'";
        return false;
    }
    return true;
}

bool Statement(const std::vector<Token>& tokens, GridLayout& layout, std::string& error)
{
    // Parse calls this only with at least one token.
    const std::string& word = tokens[0].key;
    // Only a standalone quoted text counts here, not a key="..." pair.
    auto quotedAt = [&](size_t i) { return i < tokens.size() && tokens[i].quoted && !tokens[i].hasValue; };
    int number = 0;
    if (word == "dataset" && tokens.size() == 2 && Number(tokens[1].key, number)) {
        layout.datasetType = number;
        return true;
    }
    // A bare key line clears keyField.
    if (word == "key" && (tokens.size() == 1 || (tokens.size() == 2 && quotedAt(1)))) {
        layout.keyField = tokens.size() == 2 ? tokens[1].value : "";
        return true;
    }
    // Each band line appends a width, so repeated lines add up, and any int is kept.
    if (word == "band" && tokens.size() == 2 && Number(tokens[1].key, number)) {
        layout.bandWidths.push_back(number);
        return true;
    }
    if (word == "field" && quotedAt(1) && (tokens.size() == 3 || tokens.size() == 4)) {
        auto type = FieldTypeNames().find(tokens[2].key);
        if (type == FieldTypeNames().end()) {
            error = "unknown field type '" + tokens[2].key + "'";
            return false;
        }
        int size = 0;
        // Without a fourth token the size stays 0.
        if (tokens.size() == 4 && !Number(tokens[3].key, size)) {
            error = "a field size is a number";
            return false;
        }
        layout.fields.push_back({tokens[1].value, type->second, size});
        return true;
    }
    if (word == "column" && quotedAt(1)) {
        GridColumn column;
        // The quoted text names the column and starts its caption; a later caption= option changes
        // only the caption.
        column.name = column.caption = tokens[1].value;
        for (size_t i = 2; i < tokens.size(); ++i) {
            if (!ColumnOption(tokens[i], column, error))
                return false;
        }
        layout.columns.push_back(std::move(column));
        return true;
    }
    error = "not a layout statement: '" + word + "'";
    return false;
}

}  // namespace gridlayout_detail

std::optional<GridLayout> GridLayout::Parse(std::string_view text, std::string& error)
{
    using namespace gridlayout_detail;
    GridLayout layout;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without '\n' is still read, and a final '\n' adds no empty extra line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<Token> tokens;
        std::string problem;
        // A blank or comment-only line yields no tokens and is skipped, but it still counts toward
        // the line number.
        if (!Tokenize(line, tokens, problem) || (!tokens.empty() && !Statement(tokens, layout, problem))) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
    }
    return layout;
}

void GridLayout::ApplyTo(GridModel& model) const
{
    // Close first drops every row and the selection, so no row outlives the old fields. It leaves
    // the model inactive, and ApplyTo does not reopen it. keyField, datasetType and bandWidths are
    // not applied here.
    model.Close();
    model.Dataset().ClearFields();
    for (const FieldDef& field : fields)
        model.Dataset().AddField(field);
    model.Columns().Destroy();
    for (const GridColumn& column : columns)
        model.Columns().Add(column);
    // One announcement after both fields and columns are rebuilt.
    model.Changed();
}

}  // namespace tw::grid
