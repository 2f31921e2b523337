/*
 * Reads and writes recordsets in an XML rowset layout. On reading, libxml2 parses the text into a
 * tree, and RowsetFromDocument finds the Schema, ElementType and data elements by local name.
 * ReadField turns each AttributeType into a FieldInfo plus the attribute name rows use for it, and
 * ReadRows and ReadRow turn each row's attributes into variants through ValueFromText. Writing
 * builds the text directly: RowsetToXml emits one schema entry per FieldInfo through TypeTextOf,
 * then one z:row per record that is not deleted, formatting values with TextOfValue and Escaped.
 * Every malformed document raises the same kInvalidSource failure with the kDamaged text.
 */
#include "platform/ado/PersistXml.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "platform/ado/AdoFailure.h"
#include "platform/ado/RecordCursor.h"
#include "platform/ado/ValueMapping.h"
#include "platform/com/VariantNumber.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/SpecialFiles.h"

namespace tw::ado {

namespace xmldetail {

constexpr HRESULT kInvalidSource = static_cast<HRESULT>(0x80004005u);
constexpr const char* kDamaged = "Recordset cannot be created. Source XML is incomplete or invalid.";

// Deleter for the unique_ptr in ParseRowsetXml, so the parsed tree is freed on every way out,
// including when RowsetFromDocument fails.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Compares only the local name, since libxml keeps the prefix apart, so "s:Schema" matches
// "Schema" whatever its prefix; text and comment nodes never match.
bool Named(const xmlNode* node, const char* localName)
{
    return node->type == XML_ELEMENT_NODE && strcmp(reinterpret_cast<const char*>(node->name), localName) == 0;
}

// Searches direct children only and returns the first match, so the reader expects the nesting
// root, then Schema, then ElementType.
const xmlNode* Child(const xmlNode* parent, const char* localName)
{
    for (const xmlNode* node = parent->children; node; node = node->next)
        if (Named(node, localName))
            return node;
    return nullptr;
}

// An attribute by local name, whatever its prefix.
bool Attribute(const xmlNode* node, const char* localName, std::string& value)
{
    // Matches by local name whatever the namespace, and the first such attribute in document order
    // wins.
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
        if (strcmp(reinterpret_cast<const char*>(attr->name), localName) != 0)
            continue;
        // With inLine set to 1, the attribute's text and entity children are joined into one
        // string with entities substituted; the caller frees it, and a null result is taken as
        // empty.
        xmlChar* text = xmlNodeListGetString(node->doc, attr->children, 1);
        value = text ? reinterpret_cast<const char*>(text) : "";
        xmlFree(text);
        return true;
    }
    return false;
}

std::string AttributeOr(const xmlNode* node, const char* localName, const char* fallback = "")
{
    std::string value;
    return Attribute(node, localName, value) ? value : fallback;
}

// Accepts "1", "-1" and "true" in any case; anything else is false, including "" for an absent
// attribute.
bool IsTrue(const std::string& text)
{
    return text == "1" || text == "-1" || strcasecmp(text.c_str(), "true") == 0;
}

// Maps dt:type, refined by rs:dbtype, to an ADO type; e.g. "number" with dbtype "currency" gives
// adCurrency and "number" alone gives adNumeric. Unknown types fall through to text, which is wide
// unless dbtype is "str", and the long check comes before fixed, so a fixed long wide string is
// adLongVarWChar.
ADODB::DataTypeEnum TypeOf(const std::string& dtType, const std::string& dbType, bool fixed, bool isLong)
{
    if (dtType == "boolean") return ADODB::adBoolean;
    if (dtType == "i1") return ADODB::adTinyInt;
    if (dtType == "ui1") return ADODB::adUnsignedTinyInt;
    if (dtType == "i2") return ADODB::adSmallInt;
    if (dtType == "ui2") return ADODB::adUnsignedSmallInt;
    if (dtType == "i4" || dtType == "int") return ADODB::adInteger;
    if (dtType == "ui4") return ADODB::adUnsignedInt;
    if (dtType == "i8") return ADODB::adBigInt;
    if (dtType == "ui8") return ADODB::adUnsignedBigInt;
    if (dtType == "r4") return ADODB::adSingle;
    if (dtType == "r8" || dtType == "float") return ADODB::adDouble;
    if (dtType == "number") {
        if (dbType == "currency") return ADODB::adCurrency;
        if (dbType == "decimal") return ADODB::adDecimal;
        if (dbType == "varnumeric") return ADODB::adVarNumeric;
        return ADODB::adNumeric;
    }
    if (dtType == "dateTime" || dtType == "dateTime.tz")
        return dbType == "variantdate" ? ADODB::adDate : ADODB::adDBTimeStamp;
    if (dtType == "date") return ADODB::adDBDate;
    if (dtType == "time" || dtType == "time.tz") return ADODB::adDBTime;
    if (dtType == "bin.hex" || dtType == "bin.base64")
        return isLong ? ADODB::adLongVarBinary : (fixed ? ADODB::adBinary : ADODB::adVarBinary);
    if (dtType == "uuid") return ADODB::adGUID;
    const bool narrow = dbType == "str";
    if (isLong) return narrow ? ADODB::adLongVarChar : ADODB::adLongVarWChar;
    if (fixed) return narrow ? ADODB::adChar : ADODB::adWChar;
    return narrow ? ADODB::adVarChar : ADODB::adVarWChar;
}

// xmlName is the attribute name rows carry for this field; info.name is the name the recordset
// shows, and the two differ when rs:name was given.
struct XmlField {
    std::string xmlName;
    FieldInfo info;
};

// Without a datatype child, the field is a nullable, variable-length wide string with a defined
// size of 0.
XmlField ReadField(const xmlNode* attributeType)
{
    XmlField field;
    // The row attribute's name is the plain "name"; rs:name carries a field
    // name that is not a valid XML name.
    std::string rsName;
    // The plain name and rs:name share the local name "name", so they are told apart by whether
    // the attribute has a namespace; a later one of either kind overwrites an earlier one.
    for (const xmlAttr* attr = attributeType->properties; attr; attr = attr->next) {
        if (strcmp(reinterpret_cast<const char*>(attr->name), "name") != 0)
            continue;
        xmlChar* text = xmlNodeListGetString(attributeType->doc, attr->children, 1);
        (attr->ns ? rsName : field.xmlName) = text ? reinterpret_cast<const char*>(text) : "";
        xmlFree(text);
    }
    // Without the plain name, no row attribute could be matched to this field.
    if (field.xmlName.empty())
        FailWith(kInvalidSource, kDamaged);
    field.info.name = rsName.empty() ? field.xmlName : rsName;
    const xmlNode* datatype = Child(attributeType, "datatype");
    std::string dtType = "string", dbType, maxLength = "0", fixed, maybeNull = "true", isLong, precision, scale;
    if (datatype) {
        dtType = AttributeOr(datatype, "type", "string");
        dbType = AttributeOr(datatype, "dbtype");
        maxLength = AttributeOr(datatype, "maxLength", "0");
        fixed = AttributeOr(datatype, "fixedlength");
        maybeNull = AttributeOr(datatype, "maybenull", "true");
        isLong = AttributeOr(datatype, "long");
        precision = AttributeOr(datatype, "precision");
        scale = AttributeOr(datatype, "scale");
    }
    field.info.type = TypeOf(dtType, dbType, IsTrue(fixed), IsTrue(isLong));
    // atol and atoi give 0 for an absent or non-numeric value; precision and scale are cut to a
    // byte.
    field.info.definedSize = atol(maxLength.c_str());
    field.info.precision = static_cast<BYTE>(atoi(precision.c_str()));
    field.info.numericScale = static_cast<BYTE>(atoi(scale.c_str()));
    if (IsTrue(fixed))
        field.info.attributes |= ADODB::adFldFixed;
    if (IsTrue(isLong))
        field.info.attributes |= ADODB::adFldLong;
    // maybenull defaults to true, so a field is non-null only when the datatype says
    // maybenull='false' and the element has no true nullable.
    if (IsTrue(maybeNull) || IsTrue(AttributeOr(attributeType, "nullable")))
        field.info.attributes |= ADODB::adFldIsNullable | ADODB::adFldMayBeNull;
    return field;
}

// Reads two hex digits per byte, so "0aff" gives 0x0a then 0xff; std::stoi throws on a pair that
// is not hex.
std::string BytesFromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Booleans, dates and binary are parsed by their own rules; every other type is converted from the
// text as a string variant, e.g. "42" for an adInteger field, and text that does not convert fails
// as damaged.
_variant_t ValueFromText(const std::string& text, const FieldInfo& field)
{
    _variant_t source;
    source.SetString(text.c_str());
    switch (field.type) {
    case ADODB::adBoolean: return _variant_t(IsTrue(text));
    case ADODB::adDBTimeStamp:
    case ADODB::adDate:
    case ADODB::adDBDate: {
        DATE date = 0;
        // A date text that DateFromIsoText rejects fails the whole load.
        if (!DateFromIsoText(text, date))
            FailWith(kInvalidSource, kDamaged);
        return _variant_t(date, VT_DATE);
    }
    case ADODB::adBinary:
    case ADODB::adVarBinary:
    case ADODB::adLongVarBinary: {
        // Turns any std::exception from BytesFromHex, such as stoi's invalid_argument, into the
        // rowset failure.
        try {
            return BinaryVariant(BytesFromHex(text));
        } catch (const std::exception&) {
            FailWith(kInvalidSource, kDamaged);
        }
    }
    default: break;
    }
    // When the target is empty or a string, the text variant is returned as it stands.
    const VARTYPE target = VariantTypeOf(field.type);
    if (target == VT_EMPTY || target == VT_BSTR)
        return source;
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &source, 0, target)))
        FailWith(kInvalidSource, kDamaged);
    // The false argument makes _variant_t take over `converted` instead of copying it, so it is
    // cleared once.
    return _variant_t(converted, false);
}

void ReadRow(const xmlNode* row, const std::vector<XmlField>& fields, Rowset& rowset)
{
    // Values are kept by field position; a row without a field's attribute gives NULL for it,
    // which matches how RowsetToXml writes NULL and empty values.
    std::vector<_variant_t> values(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string text;
        if (Attribute(row, fields[i].xmlName.c_str(), text))
            values[i] = ValueFromText(text, fields[i].info);
        else
            values[i].vt = VT_NULL;
    }
    rowset.AppendRecord(std::move(values));
}

// Rows of rs:data, including rows a saved batch had pending: inserted and
// updated rows count with their current values; deleted ones do not.
void ReadRows(const xmlNode* data, const std::vector<XmlField>& fields, Rowset& rowset)
{
    // Recurses into rs:insert and rs:update, so their z:row children read as ordinary rows;
    // rs:delete and any other element are passed over.
    for (const xmlNode* node = data->children; node; node = node->next) {
        if (Named(node, "row"))
            ReadRow(node, fields, rowset);
        else if (Named(node, "insert") || Named(node, "update"))
            ReadRows(node, fields, rowset);
    }
}

// The root may have any name. The AttributeType children of ElementType fix the field order in
// document order, and other children such as s:extends are skipped.
Rowset RowsetFromDocument(xmlDoc* doc)
{
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (!root)
        FailWith(kInvalidSource, kDamaged);
    const xmlNode* schema = Child(root, "Schema");
    const xmlNode* elementType = schema ? Child(schema, "ElementType") : nullptr;
    const xmlNode* data = Child(root, "data");
    if (!elementType || !data)
        FailWith(kInvalidSource, kDamaged);
    std::vector<XmlField> fields;
    Rowset rowset;
    for (const xmlNode* node = elementType->children; node; node = node->next) {
        if (!Named(node, "AttributeType"))
            continue;
        fields.push_back(ReadField(node));
        rowset.fields.push_back(fields.back().info);
    }
    // A schema with no AttributeType is refused, just like a missing Schema, ElementType or data
    // element.
    if (fields.empty())
        FailWith(kInvalidSource, kDamaged);
    ReadRows(data, fields, rowset);
    return rowset;
}

// ---- writing

std::string Escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Newline, carriage return and tab are written as character references, because an XML
    // parser's attribute-value normalisation would otherwise turn them into spaces.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#xA;"; break;
        case '\r': out += "&#xD;"; break;
        case '\t': out += "&#x9;"; break;
        default: out += c;
        }
    }
    return out;
}

// Tests whether a field name can itself be an attribute name: a letter or underscore first, then
// letters, digits, '_', '-', '.' or bytes from 0x80 up, with no colon, and not starting with "xml"
// in any case. For example, "Order Id" fails on its space.
bool IsXmlName(const std::string& name)
{
    if (name.empty() || !(isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (unsigned char c : name)
        if (!(isalnum(c) || c == '_' || c == '-' || c == '.' || c >= 0x80))
            return false;
    return strncasecmp(name.c_str(), "xml", 3) != 0;
}

struct TypeText {
    const char* dtType;
    const char* dbType;
};

// Inverse of TypeOf for each type listed, e.g. adCurrency writes number/currency. Binary and
// narrow-string kinds share one text and are told apart on reading by the rs:fixedlength and
// rs:long written beside them.
TypeText TypeTextOf(ADODB::DataTypeEnum type)
{
    switch (type) {
    case ADODB::adBoolean: return {"boolean", nullptr};
    case ADODB::adTinyInt: return {"i1", nullptr};
    case ADODB::adUnsignedTinyInt: return {"ui1", nullptr};
    case ADODB::adSmallInt: return {"i2", nullptr};
    case ADODB::adUnsignedSmallInt: return {"ui2", nullptr};
    case ADODB::adInteger: return {"int", nullptr};
    case ADODB::adUnsignedInt: return {"ui4", nullptr};
    case ADODB::adBigInt: return {"i8", nullptr};
    case ADODB::adUnsignedBigInt: return {"ui8", nullptr};
    case ADODB::adSingle: return {"r4", nullptr};
    case ADODB::adDouble: return {"float", nullptr};
    case ADODB::adCurrency: return {"number", "currency"};
    case ADODB::adDecimal: return {"number", "decimal"};
    case ADODB::adNumeric: return {"number", "numeric"};
    case ADODB::adVarNumeric: return {"number", "varnumeric"};
    case ADODB::adDate: return {"dateTime", "variantdate"};
    case ADODB::adDBDate: return {"date", nullptr};
    case ADODB::adDBTime: return {"time", nullptr};
    case ADODB::adDBTimeStamp: return {"dateTime", "timestamp"};
    case ADODB::adBinary:
    case ADODB::adVarBinary:
    case ADODB::adLongVarBinary: return {"bin.hex", nullptr};
    case ADODB::adGUID: return {"uuid", nullptr};
    case ADODB::adChar:
    case ADODB::adVarChar:
    case ADODB::adLongVarChar: return {"string", "str"};
    default: return {"string", nullptr};
    }
}

// Writes forms that ValueFromText reads back. Booleans become True or False, which IsTrue accepts
// in any case, and dates become ISO text with a 'T', dropping a zero millisecond part. Binary
// becomes lowercase hex, e.g. byte 0xAF gives "af". Other kinds convert to a string and fail as a
// data-conversion error when they cannot.
std::string TextOfValue(const _variant_t& value, const FieldInfo& field)
{
    char buffer[64];
    switch (value.vt) {
    case VT_BOOL: return value.boolVal ? "True" : "False";
    case VT_DATE: {
        std::string text = IsoTextFromDate(value.date, 'T', true);
        if (text.size() > 4 && text.compare(text.size() - 4, 4, ".000") == 0)
            text.resize(text.size() - 4);
        return text;
    }
    // %.9g and %.17g give enough significant digits for any float or double to read back to the
    // same value.
    case VT_R4: snprintf(buffer, sizeof buffer, "%.9g", value.fltVal); return buffer;
    case VT_R8: snprintf(buffer, sizeof buffer, "%.17g", value.dblVal); return buffer;
    case VT_CY: return tw::varnum::FormatCurrency(value.cyVal.int64);
    case VT_DECIMAL: return tw::varnum::FormatDecimal(value.decVal);
    case VT_ARRAY | VT_UI1: {
        static const char kDigits[] = "0123456789abcdef";
        std::string hex;
        for (unsigned char byte : BytesOf(value)) {
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 15];
        }
        return hex;
    }
    default: {
        (void)field;
        _variant_t text;
        if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR)))
            FailWith(AdoHresult(ADODB::adErrDataConversion), AdoErrorText(ADODB::adErrDataConversion));
        return tw::BstrToUtf8(text.bstrVal);
    }
    }
}

} // namespace xmldetail

Rowset ParseRowsetXml(const std::string& text)
{
    // XML_PARSE_NONET keeps the parser from fetching anything over the network, and NOERROR with
    // NOWARNING keeps libxml from printing diagnostics; any parse failure becomes the
    // damaged-source failure.
    std::unique_ptr<xmlDoc, xmldetail::DocFree> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        FailWith(xmldetail::kInvalidSource, xmldetail::kDamaged);
    return xmldetail::RowsetFromDocument(doc.get());
}

Rowset LoadRowsetXml(const std::string& path)
{
    // Looked at by its size before a byte is read.
    if (struct stat st {}; stat(tw::MapPath(path.c_str()).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                           uint64_t(st.st_size) > kRowsetFileBound)
        FailWith(HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE),
                 "File '" + path + "' could not be opened: it is " + tw::MegabytesText(uint64_t(st.st_size)) +
                     ", and such a file is at most " + tw::MegabytesText(kRowsetFileBound) + ".");
    // A name that is no file is refused as every open refuses it: a pipe
    // would keep the reader waiting for a writer, a device may never end.
    std::string bytes;
    // A path that SpecialFileKind names gets a message saying what it is, along with the system
    // error; any other failed read, a missing file included, gets one fixed result.
    if (!tw::ReadWholeFile(path, bytes)) {
        const DWORD error = GetLastError();
        if (const std::string kind = tw::SpecialFileKind(path); !kind.empty())
            FailWith(HRESULT_FROM_WIN32(error), "File '" + path + "' could not be opened: it is " + kind + ", not a file.");
        FailWith(static_cast<HRESULT>(0x80030002u), "File '" + path + "' could not be opened.");
    }
    return ParseRowsetXml(bytes);
}

std::string RowsetToXml(const Rowset& rowset)
{
    using namespace xmldetail;
    // The prefixes and namespace URIs are fixed text of the layout; the reader itself matches by
    // local name only.
    std::string xml =
        "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
        "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
        "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
        "\txmlns:z='#RowsetSchema'>\n"
        "<s:Schema id='RowsetSchema'>\n"
        "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n";
    std::vector<std::string> xmlNames;
    for (size_t i = 0; i < rowset.fields.size(); ++i) {
        const FieldInfo& field = rowset.fields[i];
        const bool plain = IsXmlName(field.name);
        // A name that is not a valid XML name is written as c plus its 0-based index, e.g. field 2
        // "Order Id" becomes c2 with rs:name='Order Id', which ReadField shows as the field's
        // name; rs:number counts from 1.
        xmlNames.push_back(plain ? field.name : "c" + std::to_string(i));
        xml += "\t\t<s:AttributeType name='" + Escaped(xmlNames.back()) + "'";
        if (!plain)
            xml += " rs:name='" + Escaped(field.name) + "'";
        xml += " rs:number='" + std::to_string(i + 1) + "'";
        // A field without either nullable flag gets rs:maybenull='false' on its datatype, which
        // ReadField needs, because maybenull otherwise defaults to true.
        const bool nullable = (field.attributes & (ADODB::adFldIsNullable | ADODB::adFldMayBeNull)) != 0;
        if (nullable)
            xml += " rs:nullable='true'";
        xml += " rs:write='true'>\n\t\t\t<s:datatype";
        const TypeText type = TypeTextOf(field.type);
        xml += std::string(" dt:type='") + type.dtType + "'";
        if (type.dbType)
            xml += std::string(" rs:dbtype='") + type.dbType + "'";
        xml += " dt:maxLength='" + std::to_string(field.definedSize) + "'";
        // A precision or scale of 0 is left out, and reading a missing one gives 0 again.
        if (field.precision)
            xml += " rs:precision='" + std::to_string(field.precision) + "'";
        if (field.numericScale)
            xml += " rs:scale='" + std::to_string(field.numericScale) + "'";
        if (field.attributes & ADODB::adFldFixed)
            xml += " rs:fixedlength='true'";
        if (field.attributes & ADODB::adFldLong)
            xml += " rs:long='true'";
        if (!nullable)
            xml += " rs:maybenull='false'";
        xml += "/>\n\t\t</s:AttributeType>\n";
    }
    xml += "\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n</s:Schema>\n<rs:data>\n";
    for (const Record& record : rowset.records) {
        // Deleted records are dropped and the rest are written flat, with no rs:insert or
        // rs:update wrappers, so a pending batch saves only its current rows.
        if (record.status == RecordStatus::Deleted)
            continue;
        xml += "\t<z:row";
        for (size_t i = 0; i < rowset.fields.size(); ++i) {
            const _variant_t& value = record.values[i];
            // An omitted attribute reads back as NULL, so an empty value comes back as VT_NULL.
            if (value.vt == VT_NULL || value.vt == VT_EMPTY)
                continue;
            // The name is not escaped because it either passed IsXmlName or has the form c plus
            // digits.
            xml += " " + xmlNames[i] + "='" + Escaped(TextOfValue(value, rowset.fields[i])) + "'";
        }
        xml += "/>\n";
    }
    xml += "</rs:data>\n</xml>";
    return xml;
}

void SaveRowsetXml(const Rowset& rowset, const std::string& path)
{
    const std::string xml = RowsetToXml(rowset);
    // Mode 0600 gives read and write access to the owner only; the reason text comes from errno,
    // read straight after the failed write.
    if (!tw::WriteFileAtomically(tw::MapPath(path.c_str()), xml, 0600)) {
        const std::string reason = strerror(errno);
        FailWith(HRESULT_FROM_WIN32(GetLastError()), "File '" + path + "' could not be written: " + reason + ".");
    }
}

} // namespace tw::ado
