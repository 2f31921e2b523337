// A result cell's text made without the conversion's own strings must read
// exactly as the standard conversion to a string reads, bits, money and the
// places of a decimal's scale apart: those read as SQL writes them.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/com/VariantDate.h"
#include "session/VariantText.h"

namespace {

_variant_t OfType(VARTYPE vt, LONGLONG bits)
{
    _variant_t value;
    value.vt = vt;
    value.llVal = bits;
    return value;
}

_variant_t Date(int year, int month, int day, int hour, int minute, int second)
{
    DATE date = 0;
    tw::vardate::FromParts(year, month, day, hour, minute, second, date);
    _variant_t value;
    value.vt = VT_DATE;
    value.date = date;
    return value;
}

// A date by its count of days since day zero, fraction and all.
_variant_t Days(double days)
{
    _variant_t value;
    value.vt = VT_DATE;
    value.date = days;
    return value;
}

// A decimal by its parts, trailing zeros of the scale kept.
_variant_t DecimalOf(ULONG high, ULONGLONG low, BYTE scale, bool negative)
{
    _variant_t value;
    value.vt = VT_DECIMAL;
    value.decVal.Hi32 = high;
    value.decVal.Lo64 = low;
    value.decVal.scale = scale;
    value.decVal.sign = negative ? DECIMAL_NEG : 0;
    return value;
}

_variant_t Decimal(const char* text)
{
    _variant_t source(text);
    _variant_t value;
    VariantChangeType(&value, &source, 0, VT_DECIMAL);
    return value;
}

std::string StandardText(const _variant_t& value)
{
    _variant_t text;
    if (FAILED(VariantChangeType(&text, const_cast<_variant_t*>(&value), 0, VT_BSTR)))
        return "<fails>";
    return tw::BstrToUtf8(text.bstrVal);
}

TEST(CellValueText, ReadsAsTheStandardConversionForEveryKindOfValue)
{
    _variant_t byte;
    byte.vt = VT_UI1;
    byte.bVal = 200;
    _variant_t signedByte;
    signedByte.vt = VT_I1;
    signedByte.cVal = -7;
    _variant_t shortValue;
    shortValue.vt = VT_I2;
    shortValue.iVal = SHRT_MIN;
    const struct {
        const char* name;
        _variant_t value;
    } cases[] = {
        {"int", _variant_t(42L)},
        {"int at its least", _variant_t(long(INT_MIN))},
        {"unsigned int at its most", OfType(VT_UI4, 0xFFFFFFFFLL)},
        {"bigint at its least", OfType(VT_I8, LLONG_MIN)},
        {"unsigned bigint", OfType(VT_UI8, -1)},
        {"byte", byte},
        {"signed byte", signedByte},
        {"smallint at its least", shortValue},
        {"date and time", Date(2024, 1, 5, 10, 1, 0)},
        {"afternoon", Date(2024, 12, 31, 23, 59, 59)},
        {"midnight", Date(1999, 7, 4, 0, 0, 0)},
        {"before 1900", Date(1753, 1, 1, 6, 30, 0)},
        {"noon", Date(2001, 11, 9, 12, 0, 0)},
        {"just after midnight", Date(2010, 10, 10, 0, 0, 1)},
        {"just before noon", Date(2010, 10, 10, 11, 59, 59)},
        {"first day there is", Date(100, 1, 1, 0, 0, 0)},
        {"last second there is", Date(9999, 12, 31, 23, 59, 59)},
        {"time of day alone", Days(0)},
        {"day zero at noon", Days(0.5)},
        {"day before day zero, evening", Days(-1.75)},
        {"half a second before the next day", Days(45000.0 + 86399.6 / 86400.0)},
        {"decimal", Decimal("12345.25")},
        {"negative decimal", Decimal("-0.05")},
        {"whole decimal", Decimal("100")},
        {"decimal under one, scale beyond its digits", DecimalOf(0, 7, 5, true)},
        {"decimal of 29 digits", DecimalOf(0xFFFFFFFFu, ~0ULL, 0, true)},
        {"decimal of 29 digits at the finest scale", DecimalOf(0xFFFFFFFFu, ~0ULL, 28, false)},
        {"decimal just over 64 bits", DecimalOf(1, 5, 3, false)},
        {"decimal of 64 bits, whole", DecimalOf(0, ~0ULL, 0, false)},
        {"decimal of 64 bits, point inside", DecimalOf(0, ~0ULL, 7, true)},
        {"decimal of 64 bits, all fraction", DecimalOf(0, ~0ULL, 20, false)},
        {"decimal of one at the finest scale", DecimalOf(0, 1, 28, true)},
        {"decimal with an odd scale", DecimalOf(0, 1234567, 3, false)},
        {"decimal of nine, odd scale", DecimalOf(0, 9, 1, true)},
        {"decimal of ninety-nine whole", DecimalOf(0, 99, 0, false)},
        {"decimal with fraction zeros inside", DecimalOf(0, 10050001, 4, false)},
        {"real", _variant_t(1.5)},
        {"small real", _variant_t(0.000123)},
        {"string", _variant_t("caf\xC3\xA9 au lait")},
        {"empty string", _variant_t("")},
    };
    for (const auto& c : cases) {
        std::string text = "left over from the cell before";
        EXPECT_TRUE(CellValueText(c.value, text)) << c.name;
        EXPECT_EQ(text, StandardText(c.value)) << c.name;
    }
}

// A decimal shows every place of its scale, as SQL writes a decimal(p,s)
// value: the zeros at the end of its fraction and a zero's places too.
TEST(CellValueText, DecimalsShowEveryPlaceOfTheirScale)
{
    const struct {
        const char* name;
        _variant_t value;
        const char* text;
    } cases[] = {
        {"decimal with zeros after the point", DecimalOf(0, 10000, 2, false), "100.00"},
        {"decimal with a zero at the end of its fraction", DecimalOf(0, 1050, 3, false), "1.050"},
        {"half at two places", DecimalOf(0, 50, 2, false), "0.50"},
        {"negative at three places", DecimalOf(0, 1500, 3, true), "-1.500"},
        {"negative zero decimal", DecimalOf(0, 0, 2, true), "0.00"},
        {"zero decimal with a scale", DecimalOf(0, 0, 6, false), "0.000000"},
        {"decimal of ten tens", DecimalOf(0, 1000, 1, false), "100.0"},
        {"decimal just over 64 bits, a zero at the end", DecimalOf(1, 4, 3, false), "18446744073709551.620"},
        {"zero of 96 bits' room at the finest scale", DecimalOf(0, 0, 28, true), "0.0000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        std::string text = "left over from the cell before";
        EXPECT_TRUE(CellValueText(c.value, text)) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// Dates one after another, as a column of a result brings them: whatever
// date was shown before, each reads as the standard conversion reads it.
// Among them days 64 apart, the same day at other times, day zero, days
// before it, and the last day, whose last half second is past the last.
TEST(CellValueText, EachDateReadsItsOwnWhateverDateCameBefore)
{
    const _variant_t dates[] = {
        Date(2024, 1, 5, 10, 7, 0),
        Date(2024, 1, 5, 0, 0, 0),
        Days(Date(2024, 1, 5, 0, 0, 0).date + 64),
        Days(Date(2024, 1, 5, 0, 0, 0).date - 64 + 0.75),
        Date(2024, 1, 6, 23, 59, 59),
        Days(Date(2024, 1, 5, 23, 59, 59).date + 0.6 / 86400),
        Date(1753, 1, 1, 0, 0, 0),
        Days(Date(1753, 1, 1, 0, 0, 0).date + 0.003 / 86400),
        Date(1899, 12, 29, 23, 59, 59),
        Days(-1.25),
        Days(0),
        Days(0.5),
        Days(1),
        Days(64.25),
        Date(9999, 12, 31, 0, 0, 0),
        Date(9999, 12, 31, 23, 59, 59),
        Days(Date(9999, 12, 31, 23, 59, 59).date + 0.997 / 86400),
        Days(tw::vardate::kMinimumDate),
    };
    for (const _variant_t& before : dates) {
        for (const _variant_t& date : dates) {
            std::string text;
            CellValueText(before, text);
            const bool read = CellValueText(date, text);
            const std::string standard = StandardText(date);
            SCOPED_TRACE(testing::Message() << "after " << before.date << ", " << date.date);
            EXPECT_EQ(read, standard != "<fails>");
            if (read) {
                EXPECT_EQ(text, standard);
            }
        }
    }
}

// Bits and money read as a SQL user writes and expects them: a bit as 1 or
// 0, money with its four decimals whatever they are.
TEST(CellValueText, BitsReadAsOneOrZeroAndMoneyWithFourDecimals)
{
    const struct {
        const char* name;
        _variant_t value;
        const char* text;
    } cases[] = {
        {"bit set", _variant_t(true), "1"},
        {"bit clear", _variant_t(false), "0"},
        {"money, whole", OfType(VT_CY, 200000), "20.0000"},
        {"money with cents", OfType(VT_CY, 29900), "2.9900"},
        {"money with four decimals", OfType(VT_CY, 123456), "12.3456"},
        {"negative money under one", OfType(VT_CY, -5), "-0.0005"},
        {"no money", OfType(VT_CY, 0), "0.0000"},
        {"money at its least", OfType(VT_CY, LLONG_MIN), "-922337203685477.5808"},
        {"money at its most", OfType(VT_CY, LLONG_MAX), "922337203685477.5807"},
    };
    for (const auto& c : cases) {
        std::string text = "left over from the cell before";
        EXPECT_TRUE(CellValueText(c.value, text)) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// Strings read as their UTF-8, whatever their length: ASCII is read eight
// and four units at a time, so a character that is not ASCII sits at each
// place of those steps; unpaired surrogates read as U+FFFD.
TEST(CellValueText, StringsReadAsTheirUtf8AtAnyLength)
{
    const struct {
        const char* name;
        std::u16string value;
        std::string text;
    } cases[] = {
        {"seven", u"custome", "custome"},
        {"eight", u"customer", "customer"},
        {"nine", u"customer ", "customer "},
        {"fifteen", u"customer 123456", "customer 123456"},
        {"sixteen", u"customer 1234567", "customer 1234567"},
        {"seventeen", u"customer 12345678", "customer 12345678"},
        {"accent first", u"\u00e9t\u00e9 2024 chez nous", "\xc3\xa9t\xc3\xa9 2024 chez nous"},
        {"accent eighth", u"caf\u00e9 au lait", "caf\xc3\xa9 au lait"},
        {"accent ninth", u"customer\u00e9 x", "customer\xc3\xa9 x"},
        {"accent seventeenth", u"0123456789abcdef\u00e9", "0123456789abcdef\xc3\xa9"},
        {"DEL and tilde", u"\u007f~0123456789", "\x7f~0123456789"},
        {"three-byte text", u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3067\u3059",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83\x88"
         "\xe3\x81\xa7\xe3\x81\x99"},
        {"pair after eight", u"01234567\U0001F600", "01234567\xf0\x9f\x98\x80"},
        {"unpaired surrogate", u"0123456\xd800" "0123", "0123456\xef\xbf\xbd" "0123"},
        {"NUL inside", std::u16string(u"0123456789\0abcdef", 17), std::string("0123456789\0abcdef", 17)},
    };
    for (const auto& c : cases) {
        _variant_t value;
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocStringLen(c.value.data(), UINT(c.value.size()));
        std::string text = "left over from the cell before";
        EXPECT_TRUE(CellValueText(value, text)) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(CellValueText, FailsWhereTheConversionFails)
{
    _variant_t array;
    array.vt = VT_ARRAY | VT_UI1;
    array.parray = SafeArrayCreateVector(VT_UI1, 0, 2);
    const struct {
        const char* name;
        _variant_t value;
    } cases[] = {
        {"NULL", OfType(VT_NULL, 0)},
        {"bytes", array},
        {"date past the last there is", Days(3.0e6)},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_FALSE(CellValueText(c.value, text)) << c.name;
        EXPECT_EQ(StandardText(c.value), "<fails>") << c.name;
    }
}

// The fetch worker tells by a value's kind alone whether its text is made
// in place, and gives every kind but a string the same room: each kind must
// be told as CellTextRoom tells it, and the longest text of each kind must
// fit that room.
TEST(CellValueText, KindsWithTextMadeInPlaceAreToldByTheirKindAlone)
{
    _variant_t text("x");
    ASSERT_EQ(text.vt, VT_BSTR);
    for (VARTYPE vt = 0; vt < 80; ++vt) {
        VARIANT value;
        VariantInit(&value);
        value.vt = vt;
        value.llVal = 0;
        if (vt == VT_BSTR)
            value.bstrVal = text.bstrVal;
        size_t room = 0;
        const bool bounded = CellTextRoom(value, room);
        EXPECT_EQ(CellTextBounded(vt), bounded) << "kind " << vt;
        if (bounded && vt != VT_BSTR) {
            EXPECT_LE(room, kCellTextRoom) << "kind " << vt;
        }
    }
    for (VARTYPE vt : {VARTYPE(VT_ARRAY | VT_UI1), VARTYPE(VT_BYREF | VT_I4), VARTYPE(VT_ARRAY | VT_BSTR)})
        EXPECT_FALSE(CellTextBounded(vt)) << "kind " << vt;
    const struct {
        const char* name;
        _variant_t value;
    } longest[] = {
        {"bigint at its least", OfType(VT_I8, LLONG_MIN)},
        {"unsigned bigint at its most", OfType(VT_UI8, -1)},
        {"money at its least", OfType(VT_CY, LLONG_MIN)},
        {"a date of a two-digit hour", Date(2000, 12, 28, 23, 59, 59)},
        {"decimal of 29 digits, negative, the finest scale", DecimalOf(0xFFFFFFFFu, ~0ULL, 28, true)},
        {"decimal of one, negative, the finest scale", DecimalOf(0, 1, 28, true)},
    };
    for (const auto& c : longest) {
        char room[kCellTextRoom + 16];
        std::memset(room, '#', sizeof room);
        const char* end = PutCellValueText(c.value, room);
        ASSERT_NE(end, nullptr) << c.name;
        EXPECT_LE(size_t(end - room), kCellTextRoom) << c.name;
        std::string made;
        ASSERT_TRUE(CellValueText(c.value, made));
        EXPECT_EQ(std::string(room, size_t(end - room)), made) << c.name;
    }
}

}  // namespace
