// A result's cells are made in place on the provider's thread, the common
// kinds by short paths: each must give exactly the VARIANT the general
// conversion gives.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ado/ValueMapping.h"
#include "platform/com/Bstr.h"
#include "platform/com/VariantNumber.h"
#include "tests/platform/ado/SameVariant.h"

namespace {

using tw::server::Value;

using adotest::SameVariant;

tw::ado::FieldInfo FieldOf(ADODB::DataTypeEnum type)
{
    tw::ado::FieldInfo field;
    field.type = type;
    return field;
}

TEST(AdoCellStore, InPlaceCellsEqualTheGeneralConversion)
{
    const struct {
        Value value;
        ADODB::DataTypeEnum type;
    } cases[] = {
        {Value::Null(), ADODB::adInteger},
        {Value::Int(-2147483648LL), ADODB::adInteger},
        {Value::Int(300), ADODB::adSmallInt},
        {Value::Int(1), ADODB::adBoolean},
        {Value::Int(5000000000LL), ADODB::adBigInt},
        {Value::String("customer 42"), ADODB::adVarChar},
        {Value::String(""), ADODB::adVarChar},
        {Value::String("Gr\xc3\xbc\xc3\x9f" "e"), ADODB::adVarWChar},
        {Value::String("true"), ADODB::adBoolean},
        {Value::DateTime("2024-01-05 10:07:00.000"), ADODB::adDBTimeStamp},
        {Value::DateTime("not a date"), ADODB::adDBTimeStamp},
        {Value::Decimal("24999.75"), ADODB::adNumeric},
        {Value::Decimal("12.3400"), ADODB::adCurrency},
        {Value::Float(0.5), ADODB::adDouble},
        {Value::Binary(std::string("\x01\x00\xff", 3)), ADODB::adVarBinary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.ToText());
        const tw::ado::FieldInfo field = FieldOf(c.type);
        _variant_t general = tw::ado::VariantFromValue(c.value, field);
        _variant_t stored("left over");
        tw::ado::StoreVariantFromValue(c.value, field, stored);
        EXPECT_TRUE(SameVariant(general, stored)) << general.vt << " against " << stored.vt;
    }
}

// A cell is written over the one an earlier row left in the same place: the
// result must not depend on what that held (a same-length string is written
// in its storage, anything else replaced).
TEST(AdoCellStore, CellsWrittenOverAnEarlierRowsCell)
{
    const struct {
        _variant_t before;
        Value value;
        ADODB::DataTypeEnum type;
    } cases[] = {
        {_variant_t("customer 41"), Value::String("customer 42"), ADODB::adVarChar},
        {_variant_t("customer 41"), Value::String("customer 4"), ADODB::adVarChar},
        {_variant_t("customer 4"), Value::String("customer 42"), ADODB::adVarChar},
        {_variant_t("abcdefg"), Value::String("Gr\xc3\xbc\xc3\x9f" "e"), ADODB::adVarWChar},
        {_variant_t("Gr\xc3\xbc\xc3\x9f" "e"), Value::String("Grosse"), ADODB::adVarWChar},
        {_variant_t("x"), Value::Null(), ADODB::adVarChar},
        {_variant_t("1"), Value::String("0"), ADODB::adBoolean},
        {_variant_t(12L), Value::String("ab"), ADODB::adVarChar},
        {_variant_t("24999.75"), Value::Decimal("24999.75"), ADODB::adNumeric},
        {_variant_t("ab"), Value::Decimal("-0.00"), ADODB::adNumeric},
        {_variant_t("ab"), Value::Decimal("99999999999999999999.5"), ADODB::adNumeric},
        {_variant_t("abcdefghijklmnopqrstuvw"), Value::DateTime("2024-01-05 10:07:00.000"), ADODB::adDBTimeStamp},
        // Text read sixteen and eight bytes at a time, a byte that is not
        // ASCII at each place of those steps, and a NUL, which the string keeps.
        {_variant_t("0123456789abcdefghijklmnopqrstuvwxyz0123"),
         Value::String("customer 1234567 of 98765432101 rows"), ADODB::adVarChar},
        {_variant_t("0123456789abcdefghijklmnopqrstuvwxyz0123"),
         Value::String("0123456789abcde\xc3\xa9 of all"), ADODB::adVarWChar},
        {_variant_t("0123456789abcdefghijklmnopqrstuvwxyz0123"),
         Value::String("0123456789abcdefghijklm\xc3\xa9"), ADODB::adVarWChar},
        {_variant_t("0123456789abcdefghijklmnopqrstuvwxyz0123"),
         Value::String("\xe6\x97\xa5\xe6\x9c\xac 0123456789abcdefghij"), ADODB::adVarWChar},
        {_variant_t("0123456789abcdefghijklmnopqrstuvwxyz0123"), Value::String(std::string("ab\0cd", 5)),
         ADODB::adVarChar},
        {_variant_t("0123456789abcdefghijklmnopqrstuvwxyz0123"),
         Value::String(std::string("0123456789abcdefghij\0klm", 24)), ADODB::adVarChar},
        {_variant_t("0123456789abcdefghijklmnopqrstuvwxyz0123"), Value::String(std::string("\0", 1)),
         ADODB::adChar},
        {_variant_t("0123456789abcdefghijklmnopqrstuvwxyz0123"), Value::String("\x7f~ "), ADODB::adChar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.ToText());
        const tw::ado::FieldInfo field = FieldOf(c.type);
        _variant_t general = tw::ado::VariantFromValue(c.value, field);
        _variant_t stored(c.before);
        tw::ado::StoreVariantFromValue(c.value, field, stored);
        EXPECT_TRUE(SameVariant(general, stored)) << general.vt << " against " << stored.vt;
    }
}

// Short decimal text takes a path of its own; the full parse is the judge,
// signs and scales included (a zero with places keeps them: its own test).
TEST(AdoCellStore, ShortDecimalTextGivesWhatTheFullParseGives)
{
    const char* texts[] = {"0",   "5",  "-7.50", "0.05",  "123456789012345678", "-99999999.99",
                           "1.0", "10",   ".5",    "5.", "1e3",   "1,000", "1234567890123456789"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        tw::varnum::Number number;
        DECIMAL expected{};
        ASSERT_TRUE(SUCCEEDED(tw::varnum::ParseText(text, number)) &&
                    SUCCEEDED(tw::varnum::ToDecimal(number, expected)));
        VARIANT wanted;
        VariantInit(&wanted);
        wanted.decVal = expected; // over the whole VARIANT, its type too
        wanted.vt = VT_DECIMAL;
        _variant_t made = tw::ado::VariantFromValue(Value::Decimal(text), FieldOf(ADODB::adNumeric));
        EXPECT_TRUE(SameVariant(wanted, made)) << tw::ado::SqlLiteral(made);
    }
}

}  // namespace
