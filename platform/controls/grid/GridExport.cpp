/*
 * Renders the grid's visible columns and every dataset row in three text formats. Tab-separated
 * text is left to the model. The HTML page has a caption header row. The XML document has a
 * columns section followed by rows of cells. The detail helpers check and escape text for each
 * format, and XML falls back to base64 for any value it cannot hold as characters, so values are
 * carried unaltered. WriteFile stores a finished string to disk.
 */
#include "platform/controls/grid/GridExport.h"

#include <fstream>
#include <string_view>
#include <vector>

namespace tw::grid {

namespace gridexport_detail {

// Whether XML 1.0 can hold the text as characters at all: well-formed UTF-8
// without the control characters, surrogates and non-characters it forbids
// (TAB, LF and CR it holds, as character references).
bool XmlCanHold(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
                return false;
            ++i;
            continue;
        }
        // The lead byte fixes the sequence length. Leads 0x80 to 0xC1 are continuation bytes or
        // could only spell overlong two-byte forms, so they get 0 and fail.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || i + length > text.size())
            return false;
        // The lead keeps only its bits after the length marker: for C3 A9, length 2 keeps 0xC3 &
        // 0x1F = 0x03, and the continuation byte adds 0x29, giving 0xE9.
        char32_t code = lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Rejecting codes below the smallest one of the length refuses overlong forms: E0 80 80
        // decodes to 0, which is under 0x800.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
            return false;
        i += length;
    }
    return true;
}

std::string Base64(std::string_view bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Three bytes become four digits, and a short last group is padded with '=': the single
        // byte "M" gives 0x4D0000, digits 19 and 16, so "TQ==".
        const unsigned value = (static_cast<unsigned char>(bytes[i]) << 16) |
                               (left > 1 ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0);
        out.push_back(digits[(value >> 18) & 63]);
        out.push_back(digits[(value >> 12) & 63]);
        out.push_back(left > 1 ? digits[(value >> 6) & 63] : '=');
        out.push_back(left > 2 ? digits[value & 63] : '=');
    }
    return out;
}

// Markup-escaped text. A carriage return is a character reference: written
// raw, a reader would take CR LF for LF. In an attribute TAB and LF are too,
// which a reader would otherwise take for spaces.
void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute)
{
    for (char c : text) {
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        // Quotes are escaped in both contexts, so one routine serves element text and the
        // double-quoted attributes alike.
        case '"': out.append("&quot;"); break;
        case '\r': out.append("&#13;"); break;
        case '\t': out.append(attribute ? "&#9;" : "\t"); break;
        case '\n': out.append(attribute ? "&#10;" : "\n"); break;
        default: out.push_back(c);
        }
    }
}

// HTML holds every control character as a reference but NUL, which no page
// can hold: it becomes U+FFFD, as a reader would make it.
void AppendHtmlEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        case '\t':
        case '\n': out.push_back(c); break;
        case '\0': out.append("\xEF\xBF\xBD"); break;
        default:
            // Bytes from 0x80 up pass through unchanged, so UTF-8 sequences survive whole; DEL
            // becomes &#127;.
            if (byte < 0x20 || byte == 0x7F)
                out.append("&#" + std::to_string(byte) + ";");
            else
                out.push_back(c);
        }
    }
}

std::vector<int> FieldsOfColumns(const GridModel& model)
{
    std::vector<int> fields;
    // Computed once per export, so every row reads the fields of the visible columns in the same
    // order as the header.
    for (int c : model.Columns().VisibleIndexes())
        fields.push_back(model.FieldOfColumn(c));
    return fields;
}

}  // namespace gridexport_detail

std::string GridExport::Text(const GridModel& model)
{
    const int count = model.Dataset().RowCount();
    // All rows go as one run from 0 to count - 1, so five rows give {0, 4}; an empty dataset
    // passes no runs at all.
    return model.TabSeparated(count > 0 ? std::vector<RowRun>{{0, count - 1}} : std::vector<RowRun>{}, true);
}

std::string GridExport::Html(const GridModel& model)
{
    const auto AppendEscaped = gridexport_detail::AppendHtmlEscaped;
    // Cells keep their line breaks, tabs and runs of spaces as the grid holds them.
    std::string out = "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Rows</title>"
                      "<style>td, th { white-space: pre-wrap; }</style></head>\n<body>\n"
                      "<table border=\"1\" cellspacing=\"0\">\n<tr>";
    for (int c : model.Columns().VisibleIndexes()) {
        out.append("<th>");
        AppendEscaped(out, model.Columns().Item(c)->caption);
        out.append("</th>");
    }
    out.append("</tr>\n");
    const std::vector<int> fields = gridexport_detail::FieldsOfColumns(model);
    // Every dataset row is written, each cell escaped the same way as the captions.
    for (int row = 0; row < model.Dataset().RowCount(); ++row) {
        out.append("<tr>");
        for (int field : fields) {
            out.append("<td>");
            AppendEscaped(out, model.Dataset().Text(row, field));
            out.append("</td>");
        }
        out.append("</tr>\n");
    }
    out.append("</table>\n</body>\n</html>\n");
    return out;
}

std::string GridExport::Xml(const GridModel& model)
{
    using gridexport_detail::AppendXmlEscaped;
    using gridexport_detail::Base64;
    using gridexport_detail::XmlCanHold;
    // A text XML cannot hold as characters (a control character, bytes that
    // are not UTF-8) is written in base64 and marked so, never changed.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rows>\n  <columns>\n";
    for (int c : model.Columns().VisibleIndexes()) {
        const GridColumn& column = *model.Columns().Item(c);
        // A column is encoded as a whole when any of its three names cannot be held, so a reader
        // decodes all attributes of a marked element alike.
        const bool encoded = !XmlCanHold(column.name) || !XmlCanHold(column.fieldName) || !XmlCanHold(column.caption);
        auto attribute = [&](const char* name, const std::string& value) {
            out.append(" ").append(name).append("=\"");
            if (encoded)
                out.append(Base64(value));
            else
                AppendXmlEscaped(out, value, true);
            out.append("\"");
        };
        out.append("    <column");
        if (encoded)
            out.append(" encoding=\"base64\"");
        attribute("name", column.name);
        attribute("field", column.fieldName);
        attribute("caption", column.caption);
        out.append("/>\n");
    }
    out.append("  </columns>\n");
    const std::vector<int> fields = gridexport_detail::FieldsOfColumns(model);
    for (int row = 0; row < model.Dataset().RowCount(); ++row) {
        out.append("  <row>");
        for (int field : fields) {
            // A null cell is marked by an attribute, so it stays distinct from an empty string,
            // which is written as an empty cell element.
            if (model.Dataset().IsNull(row, field)) {
                out.append("<cell null=\"true\"/>");
                continue;
            }
            const std::string_view text = model.Dataset().Text(row, field);
            if (XmlCanHold(text)) {
                out.append("<cell>");
                AppendXmlEscaped(out, text, false);
            } else {
                out.append("<cell encoding=\"base64\">").append(Base64(text));
            }
            out.append("</cell>");
        }
        out.append("</row>\n");
    }
    out.append("</rows>\n");
    return out;
}

bool GridExport::WriteFile(const std::string& path, const std::string& contents)
{
    // Binary mode keeps the line breaks exactly as built, and trunc replaces any earlier file. The
    // result is false when opening, writing or flushing fails.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    return file && file.write(contents.data(), std::streamsize(contents.size())) && file.flush();
}

}  // namespace tw::grid
