#include "session/VariantText.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/mfc/COleCurrency.h"
#include "platform/com/VariantDate.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/win32/kernel/Utf8Text.h"

namespace {

// Names of the types 0 to 31 and 64 to 72; null where a type has none.
const char* VariantTypeName(VARTYPE vt)
{
    static const char* const kLow[] = {
        "VT_EMPTY", "VT_NULL", "VT_I2", "VT_I4", "VT_R4", "VT_R8", "VT_CY", "VT_DATE", "VT_BSTR",
        "VT_DISPATCH", "VT_ERROR", "VT_BOOL", "VT_VARIANT", "VT_UNKNOWN", nullptr, nullptr, "VT_I1", "VT_UI1",
        "VT_UI2", "VT_UI4", "VT_I8", "VT_UI8", "VT_INT", "VT_UINT", "VT_VOID", "VT_HRESULT", "VT_PTR",
        "VT_SAFEARRAY", "VT_CARRAY", "VT_USERDEFINED", "VT_LPSTR", "VT_LPWSTR"};
    static const char* const kHigh[] = {"VT_FILETIME",        "VT_BLOB",          "VT_STREAM",
                                        "VT_STORAGE",         "VT_STREAMED_OBJECT", "VT_STORED_OBJECT",
                                        "VT_BLOB_OBJECT",     "VT_CF",            "VT_CLSID"};
    if (vt < 32)
        return kLow[vt];
    if (vt >= 64 && vt <= 72)
        return kHigh[vt - 64];
    return nullptr;
}

CString FormatScalar(const VARIANT& value)
{
    CString text;
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return "NULL";
    case VT_I2:
        text.Format("%hd", value.iVal);
        return text;
    case VT_I4:
        text.Format("%d", static_cast<int>(value.lVal));
        return text;
    case VT_R4:
        text.Format("%e", static_cast<double>(value.fltVal));
        return text;
    case VT_R8:
        text.Format("%e", value.dblVal);
        return text;
    case VT_CY:
        return COleCurrency(value.cyVal).Format(0, LOCALE_USER_DEFAULT);
    case VT_DATE:
        return COleDateTime(value.date).Format("%c");
    case VT_BSTR:
        return value.bstrVal ? CString(static_cast<const char*>(_bstr_t(value.bstrVal, true))) : CString();
    case VT_BOOL:
        return value.boolVal ? "TRUE" : "FALSE";
    case VT_UI1:
        text.Format("0x%02hX", static_cast<unsigned short>(value.bVal));
        return text;
    case VT_I1:
        return "VT_I1";
    default:
        break;
    }
    const char* name = VariantTypeName(value.vt);
    return name ? CString(name) : CString("<Unknown>");
}

// Writes `value` in decimal at `at`, at least `width` digits; answers the end.
char* PutDigits(char* at, unsigned value, int width)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n < width)
        digits[n++] = '0';
    while (n > 0)
        *at++ = digits[--n];
    return at;
}

// The date part of a day's text, "M/d/yyyy", or that the day is past the
// last one there is. A result's dates mostly fall on a few days, and the
// calendar reckoning is the costly part of a date's text: the last days
// shown on this thread are kept, each in its place by its number.
struct DayText {
    long number = LONG_MIN;
    bool valid = false;
    unsigned char length = 0;
    char text[16];
};

const DayText& TextOfDay(long dayNumber)
{
    thread_local DayText days[64];
    DayText& day = days[static_cast<unsigned long>(dayNumber) % 64];
    if (day.number == dayNumber)
        return day;
    SYSTEMTIME parts{};
    day.number = dayNumber;
    day.valid = tw::vardate::ToSystemTime(static_cast<DATE>(dayNumber), parts);
    char* at = day.text;
    if (day.valid) {
        at = PutDigits(at, parts.wMonth, 1);
        *at++ = '/';
        at = PutDigits(at, parts.wDay, 1);
        *at++ = '/';
        at = PutDigits(at, parts.wYear, 1);
    }
    day.length = static_cast<unsigned char>(at - day.text);
    return day;
}

// A date as the standard conversion shows it ("M/d/yyyy h:mm:ss AM", the
// time left out at midnight and the date on day zero), written digit by
// digit at the end of `out`.
bool DateText(DATE value, std::string& out)
{
    long dayNumber = 0;
    long secondOfDay = 0;
    if (!tw::vardate::SplitDate(value, dayNumber, secondOfDay))
        return false;
    const DayText& day = TextOfDay(dayNumber);
    if (!day.valid)
        return false;
    // Day zero is 12/30/1899, the day a value under one day falls on.
    const bool showDate = dayNumber != 0;
    const bool showTime = secondOfDay != 0 || !showDate;
    char buffer[32];
    char* at = buffer;
    if (showDate) {
        std::memcpy(at, day.text, day.length);
        at += day.length;
    }
    if (showTime) {
        const long hour = secondOfDay / 3600;
        if (showDate)
            *at++ = ' ';
        at = PutDigits(at, unsigned(hour % 12 == 0 ? 12 : hour % 12), 1);
        *at++ = ':';
        at = PutDigits(at, unsigned(secondOfDay / 60 % 60), 2);
        *at++ = ':';
        at = PutDigits(at, unsigned(secondOfDay % 60), 2);
        *at++ = ' ';
        *at++ = hour < 12 ? 'A' : 'P';
        *at++ = 'M';
    }
    out.append(buffer, at);
    return true;
}

// A decimal as the standard conversion shows it: its digits with the point
// placed by the scale, trailing zeros of the fraction and a lone point left
// out, a minus sign unless the value is zero; at the end of `out`.
void DecimalText(const DECIMAL& value, std::string& out)
{
    // 29 digits at most, a point, a sign and the zeros a scale up to 28 puts in front.
    char buffer[64];
    char* const end = buffer + sizeof buffer;
    char* at = end;
    int digits = 0;
    if (value.Hi32 == 0) {
        uint64_t magnitude = value.Lo64;
        do {
            *--at = char('0' + magnitude % 10);
            magnitude /= 10;
            ++digits;
        } while (magnitude != 0);
    } else {
        unsigned __int128 magnitude = (static_cast<unsigned __int128>(value.Hi32) << 64) | value.Lo64;
        do {
            *--at = char('0' + int(magnitude % 10));
            magnitude /= 10;
            ++digits;
        } while (magnitude != 0);
    }
    const bool zero = digits == 1 && *at == '0';
    const int scale = value.scale;
    char* last = end; // one past the last character kept
    if (scale > 0) {
        while (digits <= scale) {
            *--at = '0';
            ++digits;
        }
        // The fraction's digits move one place right to make room for the point.
        char* point = end - scale;
        std::memmove(at - 1, at, size_t(point - at));
        --at;
        *(point - 1) = '.';
        last = end;
        while (last[-1] == '0')
            --last;
        if (last[-1] == '.')
            --last;
    }
    if ((value.sign & DECIMAL_NEG) != 0 && !zero)
        *--at = '-';
    out.append(at, last);
}

template <class Number>
void IntegerText(Number value, std::string& out)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

CString VariantToText(const VARIANT& value)
{
    const VARTYPE flags = value.vt & (VT_ARRAY | VT_BYREF);
    if ((value.vt & ~(VT_ARRAY | VT_BYREF | VT_TYPEMASK)) != 0)
        return "<Unknown>";
    if (flags == 0)
        return FormatScalar(value);
    CString text;
    if (flags & VT_ARRAY)
        text += "Array of ";
    if (flags & VT_BYREF)
        text += "Pointer to ";
    if (const char* name = VariantTypeName(value.vt & VT_TYPEMASK))
        text += name;
    return text;
}

int FindNoCase(const CString& text, LPCTSTR piece, int start)
{
    if (piece == nullptr || start < 0 || start > text.GetLength())
        return -1;
    CString lowerText(text);
    CString lowerPiece(piece);
    lowerText.MakeLower();
    lowerPiece.MakeLower();
    return lowerText.Find(lowerPiece, start);
}

namespace {

// UTF-16 text as UTF-8 at the end of `out`; the ASCII run most texts are
// made of is narrowed in one pass.
void AppendWideText(std::u16string_view text, std::string& out)
{
    size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80)
        ++ascii;
    const size_t at = out.size();
    out.resize(at + ascii);
    std::copy(text.begin(), text.begin() + ascii, out.begin() + at);
    if (ascii < text.size())
        tw::AppendUtf16AsUtf8(out, text.substr(ascii));
}

std::u16string_view WideTextOf(BSTR text) { return std::u16string_view(text ? text : u"", SysStringLen(text)); }

// Money as the server keeps it: with its four decimals, trailing zeros too.
void CurrencyText(LONGLONG value, std::string& out)
{
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic: the smallest value has no positive twin.
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%04llu", negative ? "-" : "", magnitude / 10000, magnitude % 10000);
    out += text;
}

}  // namespace

bool CellValueText(const VARIANT& value, std::string& out)
{
    out.clear();
    return AppendCellValueText(value, out);
}

bool AppendCellValueText(const VARIANT& value, std::string& out)
{
    switch (value.vt) {
    case VT_I1: IntegerText(int(value.cVal), out); return true;
    case VT_UI1: IntegerText(unsigned(value.bVal), out); return true;
    case VT_I2: IntegerText(value.iVal, out); return true;
    case VT_UI2: IntegerText(value.uiVal, out); return true;
    case VT_I4: IntegerText(value.lVal, out); return true;
    case VT_UI4: IntegerText(value.ulVal, out); return true;
    case VT_INT: IntegerText(value.intVal, out); return true;
    case VT_UINT: IntegerText(value.uintVal, out); return true;
    case VT_I8: IntegerText(value.llVal, out); return true;
    case VT_UI8: IntegerText(value.ullVal, out); return true;
    case VT_DATE: return DateText(value.date, out);
    case VT_DECIMAL: DecimalText(value.decVal, out); return true;
    case VT_BSTR: AppendWideText(WideTextOf(value.bstrVal), out); return true;
    // A bit as it is written in SQL: 1 or 0.
    case VT_BOOL: out += value.boolVal != VARIANT_FALSE ? '1' : '0'; return true;
    case VT_CY: CurrencyText(value.cyVal.int64, out); return true;
    default:
        break;
    }
    // The rarer kinds (reals among them) through the conversion itself.
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR)))
        return false;
    AppendWideText(WideTextOf(text.bstrVal), out);
    VariantClear(&text);
    return true;
}
