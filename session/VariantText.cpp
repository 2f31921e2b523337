#include "session/VariantText.h"

#include <charconv>
#include <climits>
#include <cstdint>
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

// "00" to "99", for writing two digits at once.
constexpr struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text()
    {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = char('0' + i / 10);
            text[2 * i + 1] = char('0' + i % 10);
        }
    }
} kDigitPairs;

// `value`, under 100, as two digits at `at`; answers the end.
char* PutTwoDigits(char* at, unsigned value)
{
    std::memcpy(at, kDigitPairs.text + 2 * value, 2);
    return at + 2;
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
// time left out at midnight and the date on day zero), written at `at`;
// answers the end, or null for a date past the last day there is.
constexpr size_t kDateRoom = 32;
[[gnu::noinline]] char* DateText(DATE value, char* at)
{
    long dayNumber = 0;
    long secondOfDay = 0;
    if (!tw::vardate::SplitDate(value, dayNumber, secondOfDay))
        return nullptr;
    const DayText& day = TextOfDay(dayNumber);
    if (!day.valid)
        return nullptr;
    // Day zero is 12/30/1899, the day a value under one day falls on.
    const bool showDate = dayNumber != 0;
    const bool showTime = secondOfDay != 0 || !showDate;
    if (showDate) {
        std::memcpy(at, day.text, sizeof day.text);
        at += day.length;
    }
    if (showTime) {
        // The second of the day (under 86,400) split by two divisions, the
        // hour on the twelve-hour clock by a table.
        static constexpr unsigned char kHour12[24] = {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                                      12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        const unsigned seconds = unsigned(secondOfDay);
        const unsigned minutes = seconds / 60;
        const unsigned hour = minutes / 60;
        const unsigned hour12 = kHour12[hour];
        if (showDate)
            *at++ = ' ';
        if (hour12 >= 10)
            at = PutTwoDigits(at, hour12);
        else
            *at++ = char('0' + hour12);
        *at++ = ':';
        at = PutTwoDigits(at, minutes - hour * 60);
        *at++ = ':';
        at = PutTwoDigits(at, seconds - minutes * 60);
        *at++ = ' ';
        *at++ = hour < 12 ? 'A' : 'P';
        *at++ = 'M';
    }
    return at;
}

// A decimal as SQL writes it: its digits with the point placed by the scale
// and every place of the scale shown ("0.50", "0.000"), a minus sign unless
// the value is zero; written at `at`, answering the end.
// 29 digits at most, a point, a sign and the zeros a scale up to 28 puts in front.
constexpr size_t kDecimalRoom = 64;
[[gnu::noinline]] char* DecimalText(const DECIMAL& value, char* out)
{
    char buffer[kDecimalRoom];
    char* const end = buffer + sizeof buffer;
    char* at = end;
    if (value.Hi32 == 0 && value.scale <= 28) {
        // Every decimal of a result passes here: made from its last digit
        // back, the fraction's digits, then the point, then the whole part's
        // (one at least), with nothing moved.
        uint64_t magnitude = value.Lo64;
        const bool zero = magnitude == 0;
        if (value.scale > 0) {
            int fraction = value.scale;
            for (; fraction >= 2; fraction -= 2) {
                at -= 2;
                PutTwoDigits(at, unsigned(magnitude % 100));
                magnitude /= 100;
            }
            if (fraction == 1) {
                *--at = char('0' + magnitude % 10);
                magnitude /= 10;
            }
            *--at = '.';
        }
        while (magnitude >= 100) {
            at -= 2;
            PutTwoDigits(at, unsigned(magnitude % 100));
            magnitude /= 100;
        }
        if (magnitude >= 10) {
            at -= 2;
            PutTwoDigits(at, unsigned(magnitude));
        } else {
            *--at = char('0' + magnitude);
        }
        if ((value.sign & DECIMAL_NEG) != 0 && !zero)
            *--at = '-';
        std::memcpy(out, at, size_t(end - at));
        return out + (end - at);
    }
    int digits = 0;
    if (value.Hi32 == 0) {
        uint64_t magnitude = value.Lo64;
        while (magnitude >= 10) {
            at -= 2;
            PutTwoDigits(at, unsigned(magnitude % 100));
            magnitude /= 100;
            digits += 2;
        }
        if (magnitude != 0 || digits == 0) {
            *--at = char('0' + magnitude);
            ++digits;
        }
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
    }
    if ((value.sign & DECIMAL_NEG) != 0 && !zero)
        *--at = '-';
    std::memcpy(out, at, size_t(end - at));
    return out + (end - at);
}

// A sign and 20 digits at most.
constexpr size_t kIntegerRoom = 24;
template <class Number>
char* IntegerText(Number value, char* at)
{
    return std::to_chars(at, at + kIntegerRoom, value).ptr;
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

std::u16string_view WideTextOf(BSTR text) { return std::u16string_view(text ? text : u"", SysStringLen(text)); }

// Money as the server keeps it: with its four decimals, trailing zeros too.
constexpr size_t kCurrencyRoom = 24;
[[gnu::noinline]] char* CurrencyText(LONGLONG value, char* at)
{
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic: the smallest value has no positive twin.
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (negative)
        *at++ = '-';
    at = IntegerText(magnitude / 10000, at);
    *at++ = '.';
    at = PutTwoDigits(at, unsigned(magnitude % 10000 / 100));
    return PutTwoDigits(at, unsigned(magnitude % 100));
}

}  // namespace

bool CellValueText(const VARIANT& value, std::string& out)
{
    out.clear();
    return AppendCellValueText(value, out);
}

static_assert(kIntegerRoom <= kCellTextRoom && kDateRoom <= kCellTextRoom && kDecimalRoom <= kCellTextRoom &&
              kCurrencyRoom <= kCellTextRoom);

bool CellTextRoom(const VARIANT& value, size_t& room)
{
    switch (value.vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8: room = kIntegerRoom; return true;
    case VT_DATE: room = kDateRoom; return true;
    case VT_DECIMAL: room = kDecimalRoom; return true;
    case VT_BSTR: room = tw::Utf8RoomFor(SysStringLen(value.bstrVal)); return true;
    case VT_BOOL: room = 1; return true;
    case VT_CY: room = kCurrencyRoom; return true;
    default: return false;
    }
}

// A plain dispatch: the texts that need room of their own on the stack
// (dates, decimals, money) are made apart, so an integer's costs no more.
char* PutCellValueText(const VARIANT& value, char* at)
{
    switch (value.vt) {
    case VT_I1: return IntegerText(int(value.cVal), at);
    case VT_UI1: return IntegerText(unsigned(value.bVal), at);
    case VT_I2: return IntegerText(value.iVal, at);
    case VT_UI2: return IntegerText(value.uiVal, at);
    case VT_I4: return IntegerText(value.lVal, at);
    case VT_UI4: return IntegerText(value.ulVal, at);
    case VT_INT: return IntegerText(value.intVal, at);
    case VT_UINT: return IntegerText(value.uintVal, at);
    case VT_I8: return IntegerText(value.llVal, at);
    case VT_UI8: return IntegerText(value.ullVal, at);
    case VT_DATE: return DateText(value.date, at);
    case VT_DECIMAL: return DecimalText(value.decVal, at);
    case VT_BSTR: return tw::WriteUtf16AsUtf8(WideTextOf(value.bstrVal), at);
    // A bit as it is written in SQL: 1 or 0.
    case VT_BOOL: *at = value.boolVal != VARIANT_FALSE ? '1' : '0'; return at + 1;
    case VT_CY: return CurrencyText(value.cyVal.int64, at);
    default: return nullptr;
    }
}

bool AppendCellValueText(const VARIANT& value, std::string& out)
{
    const size_t at = out.size();
    size_t room = 0;
    if (CellTextRoom(value, room)) {
        out.resize(at + room);
        const char* end = PutCellValueText(value, out.data() + at);
        out.resize(end != nullptr ? size_t(end - out.data()) : at);
        return end != nullptr;
    }
    // The rarer kinds (reals among them) through the conversion itself.
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR)))
        return false;
    tw::AppendUtf16AsUtf8(out, WideTextOf(text.bstrVal));
    VariantClear(&text);
    return true;
}
