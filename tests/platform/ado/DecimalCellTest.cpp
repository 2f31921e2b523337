#include <gtest/gtest.h>

#include "platform/ado/ValueMapping.h"
#include "platform/com/Bstr.h"

namespace {

// A decimal cell's value as a numeric field reads it.
_variant_t NumericValue(const char* text)
{
    tw::ado::FieldInfo numeric;
    numeric.type = ADODB::adNumeric;
    return tw::ado::VariantFromValue(tw::server::Value::Decimal(text), numeric);
}

// Decimal cells become exact decimals where one holds their digits, and stay
// as their text where it cannot, never a rounded or failed value.
TEST(AdoDecimalCell, ExactWhereADecimalHoldsItTextOtherwise)
{
    const struct {
        const char* text;
        VARTYPE vt;
        const char* literal;
    } cases[] = {
        {"24999.75", VT_DECIMAL, "24999.75"},
        {"0.00", VT_DECIMAL, "0"},
        {"-7.50", VT_DECIMAL, "-7.5"},
        {"79228162514264337593543950335", VT_DECIMAL, "79228162514264337593543950335"},
        {"12345678901234567890123456789012345678", VT_BSTR, "N'12345678901234567890123456789012345678'"},
        {"-99999999999999999999999999999999999999", VT_BSTR, "N'-99999999999999999999999999999999999999'"},
        // More decimals than a DECIMAL's 28, or more digits than its 96 bits.
        {"-0.12345678901234567890123456789012345678", VT_BSTR, "N'-0.12345678901234567890123456789012345678'"},
        {"0.00000000000000000000000000000000000001", VT_BSTR, "N'0.00000000000000000000000000000000000001'"},
        {"9999999999999999999999999999.9999999999", VT_BSTR, "N'9999999999999999999999999999.9999999999'"},
        {"0.12345678901234567890123456789012345670", VT_BSTR, "N'0.12345678901234567890123456789012345670'"},
        // Zeros at the end are places of the scale, which a DECIMAL cannot hold here.
        {"0.50000000000000000000000000000000000000", VT_BSTR, "N'0.50000000000000000000000000000000000000'"},
        {"1234567890123456789012345678.9000000000", VT_BSTR, "N'1234567890123456789012345678.9000000000'"},
        {"0.0000000000000000000000000001", VT_DECIMAL, "0.0000000000000000000000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        _variant_t value = NumericValue(c.text);
        EXPECT_EQ(value.vt, c.vt);
        EXPECT_EQ(tw::ado::SqlLiteral(value), c.literal);
    }
}

// A decimal keeps the scale its text comes with, the column's, so that it
// shows every place of it: zero too, which has no sign.
TEST(AdoDecimalCell, KeepsTheScaleOfItsText)
{
    const struct {
        const char* text;
        BYTE scale;
        bool negative;
    } cases[] = {
        {"0.00", 2, false}, {"-0.000", 3, false}, {"0.50", 2, false}, {"-7.50", 2, true},
        {"0", 0, false},    {"0.000000", 6, false}, {"-1.500", 3, true},
        {"0.0000000000000000000000000", 25, false}, {"-0.0000000000000000000000000100", 28, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        _variant_t value = NumericValue(c.text);
        ASSERT_EQ(value.vt, VT_DECIMAL);
        EXPECT_EQ(value.decVal.scale, c.scale);
        EXPECT_EQ((value.decVal.sign & DECIMAL_NEG) != 0, c.negative);
    }
}

}  // namespace
