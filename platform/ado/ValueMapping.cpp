#include "platform/ado/ValueMapping.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <strings.h>

#include "platform/com/Bstr.h"
#include "platform/com/OleAuto.h"
#include "platform/com/VariantNumber.h"
#include "platform/win32/kernel/Utf8Text.h"

namespace tw::ado {

_variant_t TextVariant(std::string_view text)
{
    VARIANT v;
    VariantInit(&v);
    v.bstrVal = tw::SysAllocStringUtf8(text);
    if (!v.bstrVal)
        _com_issue_error(E_OUTOFMEMORY);
    v.vt = VT_BSTR;
    return _variant_t(v, false);
}

namespace mapdetail {

struct TypeRow {
    const char* serverName;
    ADODB::DataTypeEnum type;
    bool fixed;
    bool isLong;
};

constexpr TypeRow kTypes[] = {
    {"bit", ADODB::adBoolean, true, false},
    {"tinyint", ADODB::adUnsignedTinyInt, true, false},
    {"smallint", ADODB::adSmallInt, true, false},
    {"int", ADODB::adInteger, true, false},
    {"bigint", ADODB::adBigInt, true, false},
    {"real", ADODB::adSingle, true, false},
    {"float", ADODB::adDouble, true, false},
    {"money", ADODB::adCurrency, true, false},
    {"smallmoney", ADODB::adCurrency, true, false},
    {"decimal", ADODB::adNumeric, true, false},
    {"numeric", ADODB::adNumeric, true, false},
    {"datetime", ADODB::adDBTimeStamp, true, false},
    {"smalldatetime", ADODB::adDBTimeStamp, true, false},
    {"char", ADODB::adChar, true, false},
    {"varchar", ADODB::adVarChar, false, false},
    {"text", ADODB::adLongVarChar, false, true},
    {"nchar", ADODB::adWChar, true, false},
    {"nvarchar", ADODB::adVarWChar, false, false},
    {"sysname", ADODB::adVarWChar, false, false},
    {"ntext", ADODB::adLongVarWChar, false, true},
    {"binary", ADODB::adBinary, true, false},
    {"varbinary", ADODB::adVarBinary, false, false},
    {"image", ADODB::adLongVarBinary, false, true},
    {"timestamp", ADODB::adBinary, true, false},
    {"uniqueidentifier", ADODB::adGUID, true, false},
    {"sql_variant", ADODB::adVariant, false, false},
};

const TypeRow* FindType(const std::string& name)
{
    for (const TypeRow& row : kTypes)
        if (strcasecmp(row.serverName, name.c_str()) == 0)
            return &row;
    return nullptr;
}

// Money arrives as exact decimal text with at most four decimals.
bool CurrencyFromText(std::string_view text, CY& out)
{
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++at;
    int64_t units = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        if (units > (INT64_MAX / 10000 - 9) / 10)
            return false;
        units = units * 10 + (text[at] - '0');
    }
    int64_t fraction = 0;
    int scale = 0;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++scale) {
            if (scale >= 4)
                return false;
            fraction = fraction * 10 + (text[at] - '0');
        }
    }
    if (at != text.size() || (digits == 0 && scale == 0))
        return false;
    for (; scale < 4; ++scale)
        fraction *= 10;
    out.int64 = (units * 10000 + fraction) * (negative ? -1 : 1);
    return true;
}

// Plain decimal text ("-123.45") of at most 18 digits straight into a DECIMAL
// of the text's scale, zero too ("0.00" keeps its two places, without a sign):
// the scale is the column's, which the value shows; false for anything else.
bool ShortDecimalFromText(std::string_view text, DECIMAL& out)
{
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++at;
    uint64_t digits = 0;
    int count = 0; // digits from the first that is not a leading zero
    int scale = 0;
    bool point = false;
    bool any = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        if ((digits != 0 || c != '0') && ++count > 18)
            return false;
        any = true;
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
        scale += point ? 1 : 0;
    }
    if (!any || (point && scale == 0) || scale > 28)
        return false;
    out = DECIMAL{};
    out.scale = static_cast<BYTE>(scale);
    out.sign = negative && digits != 0 ? DECIMAL_NEG : 0;
    out.Hi32 = 0;
    out.Lo64 = digits;
    return true;
}

// A DECIMAL holds the number at its own scale: no more than 28 places and
// 96 bits of digits, the zeros at the end of its fraction counted.
bool DecimalHoldsExactly(const tw::varnum::Number& number)
{
    if (number.isReal)
        return true;  // a double is a double's digits, exact or not
    return number.scale <= 28 && (number.magnitude >> 96) == 0;
}

_variant_t DecimalTextVariant(std::string_view text, VARTYPE vt)
{
    CY currency;
    if (vt == VT_CY && CurrencyFromText(text, currency))
        return _variant_t(currency);
    DECIMAL shortDecimal;
    if (vt == VT_DECIMAL && ShortDecimalFromText(text, shortDecimal)) {
        _variant_t result;
        result.decVal = shortDecimal;
        result.vt = VT_DECIMAL;
        return result;
    }
    // Straight from the text, as the conversion from a string would, without
    // making the string first: a decimal column costs this for every row.
    tw::varnum::Number number;
    DECIMAL exact;
    if (vt == VT_DECIMAL && SUCCEEDED(tw::varnum::ParseText(text, number))) {
        // The conversion would round or shorten what a DECIMAL cannot hold
        // (more than 28 places or 96 bits of digits): such a value stays as
        // its own text, every place of its scale kept.
        if (!DecimalHoldsExactly(number))
            return TextVariant(std::string(text));
        if (SUCCEEDED(tw::varnum::ToDecimal(number, exact))) {
            _variant_t result;
            result.decVal = exact;
            result.vt = VT_DECIMAL;
            return result;
        }
    }
    _variant_t source = TextVariant(std::string(text));
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &source, 0, vt)))
        return source;
    return _variant_t(converted, false);
}

_variant_t IntegerVariant(int64_t value, ADODB::DataTypeEnum type)
{
    switch (type) {
    case ADODB::adBoolean: return _variant_t(value != 0);
    case ADODB::adUnsignedTinyInt: return _variant_t(static_cast<BYTE>(value));
    case ADODB::adSmallInt: return _variant_t(static_cast<short>(value));
    case ADODB::adInteger: return _variant_t(static_cast<int>(value));
    case ADODB::adCurrency: {
        CY cy;
        cy.int64 = value * 10000;
        return _variant_t(cy);
    }
    case ADODB::adDouble: return _variant_t(static_cast<double>(value));
    default:
        if (value >= INT32_MIN && value <= INT32_MAX && type != ADODB::adBigInt)
            return _variant_t(static_cast<int>(value));
        return _variant_t(static_cast<long long>(value));
    }
}

std::string DoubleText(double value)
{
    char buffer[40];
    snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string HexBytes(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// A NUL cannot stand in the text of a statement (the engine reads it as the
// statement's end): it is joined in as NCHAR(0).
std::string QuotedText(const std::string& text, bool national)
{
    const std::string open = national ? "N'" : "'";
    std::string literal = open;
    for (char c : text) {
        if (c == '\0') {
            literal += "' + " + std::string(national ? "NCHAR(0)" : "CHAR(0)") + " + " + open;
            continue;
        }
        literal += c;
        if (c == '\'')
            literal += '\'';
    }
    literal += '\'';
    return literal;
}

} // namespace mapdetail

FieldInfo FieldFromColumn(const tw::server::ColumnInfo& column)
{
    FieldInfo field;
    field.name = column.name;
    field.definedSize = column.size;
    field.precision = column.precision;
    field.numericScale = column.scale;
    const mapdetail::TypeRow* row = mapdetail::FindType(column.typeName);
    field.type = row ? row->type : ADODB::adVarChar;
    if (row && row->fixed)
        field.attributes |= ADODB::adFldFixed;
    if (row && row->isLong)
        field.attributes |= ADODB::adFldLong;
    if (column.nullable)
        field.attributes |= ADODB::adFldIsNullable | ADODB::adFldMayBeNull;
    if (field.type == ADODB::adVarWChar || field.type == ADODB::adWChar || field.type == ADODB::adLongVarWChar)
        field.definedSize = column.size / 2 > 0 ? column.size / 2 : column.size;
    return field;
}

_variant_t VariantFromValue(const tw::server::Value& value, const FieldInfo& field)
{
    using tw::server::ValueKind;
    switch (value.kind) {
    case ValueKind::Null: {
        _variant_t null;
        null.vt = VT_NULL;
        return null;
    }
    case ValueKind::Int: return mapdetail::IntegerVariant(value.integer, field.type);
    case ValueKind::Float:
        if (field.type == ADODB::adSingle)
            return _variant_t(static_cast<float>(value.real));
        return _variant_t(value.real);
    case ValueKind::Decimal:
        if (field.type == ADODB::adCurrency)
            return mapdetail::DecimalTextVariant(value.text, VT_CY);
        if (field.type == ADODB::adDouble || field.type == ADODB::adSingle)
            return mapdetail::DecimalTextVariant(value.text, VT_R8);
        return mapdetail::DecimalTextVariant(value.text, VT_DECIMAL);
    case ValueKind::DateTime: {
        DATE date = 0;
        if (!DateFromIsoText(value.text, date))
            return TextVariant(value.text);
        return _variant_t(date, VT_DATE);
    }
    case ValueKind::Binary: return BinaryVariant(value.text);
    case ValueKind::String:
        if (field.type == ADODB::adBoolean)
            return _variant_t(value.text == "1" || strcasecmp(value.text.c_str(), "true") == 0);
        return TextVariant(value.text);
    }
    return _variant_t();
}

namespace mapdetail {

// Writes ASCII text over the string `out` already holds when its storage
// has room: a row written over an old one keeps its strings' storage. Text
// with a NUL is left to the string made anew.
bool OverwriteAsciiText(std::string_view text, VARIANT& out)
{
    if (out.vt != VT_BSTR || !out.bstrVal || !tw::IsPlainAscii(text))
        return false;
    return tw::OverwriteBstrAscii(out.bstrVal, text.data(), text.size());
}

// VariantClear, without its checks for a value that holds nothing to free:
// most cells a row is written over held a number or a date.
[[gnu::always_inline]] inline void ClearForStore(VARIANT& out)
{
    switch (out.vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BOOL:
    case VT_DECIMAL:
    case VT_UI1:
    case VT_I8:
        out.vt = VT_EMPTY;
        out.wReserved1 = out.wReserved2 = out.wReserved3 = 0;
        out.llVal = 0;
        return;
    default: VariantClear(&out);
    }
}

} // namespace mapdetail

void StoreVariantFromValue(const tw::server::Value& value, const FieldInfo& field, VARIANT& out)
{
    StoreVariantFromCell(tw::server::CellView::Of(value), field, out);
}

void StoreVariantFromCell(const tw::server::CellView& cell, const FieldInfo& field, VARIANT& out)
{
    using tw::server::ValueKind;
    if (cell.kind == ValueKind::String && field.type != ADODB::adBoolean &&
        mapdetail::OverwriteAsciiText(cell.text, out))
        return;
    mapdetail::ClearForStore(out);
    switch (cell.kind) {
    case ValueKind::Null:
        out.vt = VT_NULL;
        return;
    case ValueKind::Int:
        if (field.type == ADODB::adInteger) {
            out.vt = VT_I4;
            out.lVal = static_cast<LONG>(cell.integer);
            return;
        }
        break;
    case ValueKind::String:
        if (field.type != ADODB::adBoolean) {
            BSTR text = tw::SysAllocStringUtf8(cell.text);
            if (!text)
                _com_issue_error(E_OUTOFMEMORY);
            out.vt = VT_BSTR;
            out.bstrVal = text;
            return;
        }
        break;
    case ValueKind::DateTime:
        if (DateFromIsoText(cell.text, out.date)) {
            out.vt = VT_DATE;
            return;
        }
        break;
    case ValueKind::Decimal:
        if (field.type != ADODB::adNumeric && field.type != ADODB::adDecimal)
            break;
        // The digits the server read already, as ShortDecimalFromText reads them.
        if (cell.digitsScale >= 0 && cell.integer != 0) {
            out.decVal = DECIMAL{};
            out.decVal.scale = static_cast<BYTE>(cell.digitsScale);
            out.decVal.sign = cell.integer < 0 ? DECIMAL_NEG : 0;
            out.decVal.Lo64 = cell.integer < 0 ? 0 - static_cast<uint64_t>(cell.integer) : static_cast<uint64_t>(cell.integer);
            out.vt = VT_DECIMAL;
            return;
        }
        if (mapdetail::ShortDecimalFromText(cell.text, out.decVal)) {
            out.vt = VT_DECIMAL;
            return;
        }
        break;
    case ValueKind::Binary: {
        _variant_t bytes = BinaryVariant(cell.text);
        out = bytes.Detach();
        return;
    }
    default: break;
    }
    // The rest through the general conversion, from a value of its own.
    tw::server::Value value;
    value.kind = cell.kind;
    value.integer = cell.integer;
    value.real = cell.real;
    value.text.assign(cell.text);
    _variant_t made = VariantFromValue(value, field);
    out = made.Detach();
}

std::string SqlLiteral(const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: return "NULL";
    case VT_BOOL: return value.boolVal ? "1" : "0";
    case VT_UI1: return std::to_string(value.bVal);
    case VT_I2: return std::to_string(value.iVal);
    case VT_I4: return std::to_string(value.lVal);
    case VT_I8: return std::to_string(value.llVal);
    case VT_R4: return mapdetail::DoubleText(value.fltVal);
    case VT_R8: return mapdetail::DoubleText(value.dblVal);
    case VT_CY: return tw::varnum::FormatCurrency(value.cyVal.int64);
    case VT_DECIMAL: return tw::varnum::FormatDecimal(value.decVal);
    case VT_DATE: return "'" + IsoTextFromDate(value.date) + "'";
    case VT_BSTR: return mapdetail::QuotedText(tw::BstrToUtf8(value.bstrVal), true);
    case VT_ARRAY | VT_UI1: return mapdetail::HexBytes(BytesOf(value));
    default: {
        _variant_t text;
        if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR)))
            return "NULL";
        return mapdetail::QuotedText(tw::BstrToUtf8(text.bstrVal), true);
    }
    }
}

std::string QuoteName(const std::string& name)
{
    std::string quoted = "[";
    for (char c : name) {
        quoted += c;
        if (c == ']')
            quoted += ']';
    }
    return quoted + "]";
}

_variant_t BinaryVariant(std::string_view bytes)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array)
        _com_issue_error(E_OUTOFMEMORY);
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    if (!bytes.empty())
        memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = array;
    return _variant_t(v, false);
}

std::string BytesOf(const VARIANT& value)
{
    if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray)
        return {};
    const ULONG count = value.parray->rgsabound[0].cElements;
    return std::string(static_cast<const char*>(value.parray->pvData), count);
}

namespace mapdetail {

// The parts of "YYYY-MM-DD hh:mm:ss.fff", the layout the server sends every
// datetime in, read at their fixed places; false for any other text. Every
// date of a result passes here, so the text is read eight bytes at a time:
// each byte is compared with what its place holds ('0' for a digit, or the
// separator), which leaves a digit's value or, for a separator, zero; one
// test then finds any place that does not hold what it should.
[[gnu::always_inline]] inline bool CanonicalDateParts(std::string_view text, int (&parts)[7])
{
    if (text.size() != 23)
        return false;
    // Little-endian: the first character is the lowest byte of a word.
    static_assert(std::endian::native == std::endian::little);
    // The three words cover places 0-7, 8-15 and 15-22.
    static constexpr uint64_t kLayout[3] = {0x2D30302D30303030ULL,  // "0000-00-"
                                            0x30303A3030203030ULL,  // "00 00:00"
                                            0x3030302E30303A30ULL}; // "0:00.000"
    // Added to each byte of the difference: a digit's value 0-9, and only
    // that, stays under 0x80; a separator's difference stays under 0x80
    // only when it is zero. A byte that overflows into the next has its
    // own top bit set already, so the word fails either way.
    static constexpr uint64_t kLimits[3] = {0x7F76767F76767676ULL, 0x76767F76767F7676ULL, 0x7676767F76767F76ULL};
    static constexpr uint64_t kTop = 0x8080808080808080ULL;
    uint64_t word[3];
    std::memcpy(&word[0], text.data(), 8);
    std::memcpy(&word[1], text.data() + 8, 8);
    std::memcpy(&word[2], text.data() + 15, 8);
    uint64_t bad = 0;
    for (int i = 0; i < 3; ++i) {
        word[i] ^= kLayout[i];
        bad |= (word[i] | (word[i] + kLimits[i])) & kTop;
    }
    if (bad)
        return false;
    // Each byte with ten times itself and the next byte's value: two digits
    // read as one number where the first of them stands.
    uint64_t pairs[3];
    for (int i = 0; i < 3; ++i)
        pairs[i] = word[i] * 10 + (word[i] >> 8);
    auto byteAt = [](uint64_t w, int place) { return static_cast<int>((w >> (8 * place)) & 0xFF); };
    parts[0] = byteAt(pairs[0], 0) * 100 + byteAt(pairs[0], 2);
    parts[1] = byteAt(pairs[0], 5);
    parts[2] = byteAt(pairs[1], 0);
    parts[3] = byteAt(pairs[1], 3);
    parts[4] = byteAt(pairs[1], 6);
    parts[5] = byteAt(pairs[2], 2);
    parts[6] = byteAt(pairs[2], 5) * 10 + byteAt(word[2], 7);
    return true;
}

bool DateFromParts(int year, int month, int day, int hour, int minute, int second, int millis, DATE& out)
{
    if (!tw::vardate::FromParts(year, month, day, hour, minute, second, out))
        return false;
    const double fraction = millis / 86400000.0;
    out += out >= 0 ? fraction : -fraction;
    return true;
}

// The date of canonical parts, as DateFromParts makes it. A result's dates
// mostly fall on a few days, so the midnights of the last days read on this
// thread are kept, each in its place by the day; the time of day is then
// added as vardate::FromParts adds it, and the milliseconds as
// DateFromParts does.
[[gnu::always_inline]] inline bool CanonicalDate(const int (&parts)[7], DATE& out)
{
    struct Day {
        // No year read from four digits is negative: no day matches at first.
        int key = -1;
        DATE midnight = 0;
    };
    thread_local Day days[64];
    const int hour = parts[3], minute = parts[4], second = parts[5];
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    // Distinct for every year, month and day two digits can write, valid or not.
    const int key = parts[0] * 10000 + parts[1] * 100 + parts[2];
    Day& day = days[static_cast<unsigned>(key) % 64];
    if (day.key != key) {
        if (!tw::vardate::FromParts(parts[0], parts[1], parts[2], 0, 0, 0, day.midnight)) {
            day.key = -1;
            return false;
        }
        day.key = key;
    }
    const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    out = day.midnight >= 0 ? day.midnight + fraction : day.midnight - fraction;
    const double millis = parts[6] / 86400000.0;
    out += out >= 0 ? millis : -millis;
    return true;
}

} // namespace mapdetail

bool DateFromIsoText(std::string_view text, DATE& out)
{
    int parts[7];
    if (mapdetail::CanonicalDateParts(text, parts))
        return mapdetail::CanonicalDate(parts, out);
    // Any other "YYYY-MM-DD[ |T]hh:mm:ss[.fff]", read by hand, part by part.
    size_t at = 0;
    auto number = [&](size_t maxDigits, int& value) {
        const size_t start = at;
        value = 0;
        while (at < text.size() && at - start < maxDigits && text[at] >= '0' && text[at] <= '9')
            value = value * 10 + (text[at++] - '0');
        return at > start;
    };
    auto expect = [&](char c) {
        if (at >= text.size() || text[at] != c)
            return false;
        ++at;
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    if (!number(4, year) || !expect('-') || !number(2, month) || !expect('-') || !number(2, day))
        return false;
    if (at < text.size() && (text[at] == ' ' || text[at] == 'T')) {
        ++at;
        if (!number(2, hour) || !expect(':') || !number(2, minute))
            return false;
        if (expect(':') && !number(2, second))
            return false;
        if (expect('.')) {
            const size_t start = at;
            if (!number(3, millis))
                return false;
            for (size_t digits = at - start; digits < 3; ++digits)
                millis *= 10;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
        }
    }
    return at == text.size() && mapdetail::DateFromParts(year, month, day, hour, minute, second, millis, out);
}

std::string IsoTextFromDate(DATE value, char separator, bool withMilliseconds)
{
    SYSTEMTIME st{};
    if (!tw::vardate::ToSystemTime(value, st))
        return {};
    const double dayFraction = std::fabs(value - std::trunc(value));
    const long totalMillis = std::lround(dayFraction * 86400000.0);
    const int millis = static_cast<int>(totalMillis % 1000);
    char buffer[40];
    if (withMilliseconds && millis != 0 && st.wSecond == (totalMillis / 1000) % 60)
        snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%c%02d:%02d:%02d.%03d", st.wYear, st.wMonth, st.wDay,
                 separator, st.wHour, st.wMinute, st.wSecond, millis);
    else if (withMilliseconds)
        snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%c%02d:%02d:%02d.000", st.wYear, st.wMonth, st.wDay, separator,
                 st.wHour, st.wMinute, st.wSecond);
    else
        snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%c%02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, separator,
                 st.wHour, st.wMinute, st.wSecond);
    return buffer;
}

} // namespace tw::ado
