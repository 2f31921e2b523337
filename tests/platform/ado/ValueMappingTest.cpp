/*
 * Checks how server values become OLE Automation variants. DateFromIsoText turns date text into a
 * DATE, decimal text becomes exact currency or decimal variants, and SqlLiteral and QuoteName
 * write values and names back as SQL text. Each expected DATE is built with tw::vardate::FromParts
 * and then given its milliseconds as a fraction of a day, so the parser is measured against the
 * date routines rather than against hand-written doubles. The last test reads many dates in a row
 * on one fresh thread, so no result can depend on what an earlier call left behind.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/ado/ValueMapping.h"

using tw::ado::DateFromIsoText;

// One date text and, when valid is true, the parts it must give; an invalid case leaves the parts
// at zero and they are never read.
struct DateTextCase {
    const char* text;
    bool valid;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
};

class AdoDateText : public testing::TestWithParam<DateTextCase> {};

TEST_P(AdoDateText, ReadsTheServersAndTheFilesDateTexts)
{
    const DateTextCase& c = GetParam();
    DATE date = 0;
    // The return value alone decides validity; on failure the test stops before date is looked at,
    // so what a failed parse writes into it is not checked.
    ASSERT_EQ(c.valid, DateFromIsoText(c.text, date)) << c.text;
    if (!c.valid)
        return;
    DATE expected = 0;
    ASSERT_TRUE(tw::vardate::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, expected));
    // A day holds 86,400,000 milliseconds, so 123 ms adds about 1.42e-6; adding it straight on is
    // right here because every valid case in this suite lies on or after 1899-12-30, day zero.
    expected += c.millis / 86400000.0;
    // A tolerance of 1e-9 days is under a tenth of a millisecond, so it still tells neighbouring
    // milliseconds apart.
    EXPECT_NEAR(expected, date, 1e-9) << c.text;
}

// Accepted forms are a space or 'T' between date and time, a fraction of three digits or one, or a
// date alone; an impossible day, a bare hour, trailing text or another separator all fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdoDateText,
    testing::Values(DateTextCase{"2003-04-05 10:20:30.123", true, 2003, 4, 5, 10, 20, 30, 123},
                    DateTextCase{"2003-04-05T10:20:30", true, 2003, 4, 5, 10, 20, 30, 0},
                    DateTextCase{"2003-04-05T10:20:30.5", true, 2003, 4, 5, 10, 20, 30, 500},
                    DateTextCase{"2003-04-05", true, 2003, 4, 5, 0, 0, 0, 0},
                    DateTextCase{"1899-12-30 00:00:00.000", true, 1899, 12, 30, 0, 0, 0, 0},
                    DateTextCase{"2003-02-30", false}, DateTextCase{"2003-04-05 10", false},
                    DateTextCase{"not a date", false}, DateTextCase{"2003-04-05 10:20:30x", false},
                    // The server's own layout, read at fixed places: each part checked still.
                    DateTextCase{"9999-12-31 23:59:59.997", true, 9999, 12, 31, 23, 59, 59, 997},
                    DateTextCase{"1900-01-01 00:00:00.003", true, 1900, 1, 1, 0, 0, 0, 3},
                    DateTextCase{"2003-13-05 10:20:30.123", false}, DateTextCase{"2003-04-05 25:20:30.123", false},
                    DateTextCase{"2003-04-05 10:2x:30.123", false}, DateTextCase{"2003-04-05 10:20:30.12x", false},
                    DateTextCase{"2003-04-05+10:20:30.123", false}));

struct MoneyCase {
    const char* text;
    long long scaled; // the value times 10,000
};

class AdoMoneyText : public testing::TestWithParam<MoneyCase> {};

// The decimal text must land in the CY's 64-bit integer: "-0.0001" is -1, the largest case is
// exactly INT64_MAX, and "1.23456" has a fifth decimal place that is rounded, 12345.6 becoming
// 12346.
TEST_P(AdoMoneyText, BecomesExactCurrency)
{
    tw::ado::FieldInfo money;
    money.type = ADODB::adCurrency;
    _variant_t value = tw::ado::VariantFromValue(tw::server::Value::Decimal(GetParam().text), money);
    ASSERT_EQ(VT_CY, value.vt);
    EXPECT_EQ(GetParam().scaled, value.cyVal.int64);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdoMoneyText,
                         testing::Values(MoneyCase{"12.3400", 123400}, MoneyCase{"-0.0001", -1},
                                         MoneyCase{"922337203685477.5807", 9223372036854775807LL},
                                         MoneyCase{"7", 70000}, MoneyCase{".5", 5000},
                                         MoneyCase{"1.23456", 12346}));

// Text is written as an N'...' literal with each quote doubled, null as the keyword NULL, binary
// as 0x with two upper-case hex digits per byte, and a name inside brackets with each ] doubled.
TEST(AdoSqlLiteral, QuotesTextAndWritesBinaryAndNull)
{
    _variant_t text("it's");
    EXPECT_EQ("N'it''s'", tw::ado::SqlLiteral(text));
    _variant_t null;
    null.vt = VT_NULL;
    EXPECT_EQ("NULL", tw::ado::SqlLiteral(null));
    EXPECT_EQ("0x0AFF", tw::ado::SqlLiteral(tw::ado::BinaryVariant(std::string("\x0a\xff", 2))));
    EXPECT_EQ("[a]]b]", tw::ado::QuoteName("a]b"));
}

TEST(AdoDecimalText, KeepsDigitsPastADouble)
{
    tw::ado::FieldInfo numeric;
    numeric.type = ADODB::adNumeric;
    // The third value is 2^53 + 1, which a double cannot hold, and the first two have more
    // significant digits than a double keeps; the trip through VT_DECIMAL and SqlLiteral must give
    // each text back unchanged.
    for (const char* text : {"12345678901234567890.12", "-0.10000000000000000001", "9007199254740993"}) {
        _variant_t value = tw::ado::VariantFromValue(tw::server::Value::Decimal(text), numeric);
        ASSERT_EQ(VT_DECIMAL, value.vt) << text;
        EXPECT_EQ(text, tw::ado::SqlLiteral(value));
    }
}

// The server's dates one after another, as a result's rows bring them: the
// same day again, another day, days 64 apart, a day before the epoch, an
// invalid text whose digits add up as a valid day's would, an invalid text
// between valid ones. Each must be the very double the parts give, whatever
// came before it.
TEST(AdoDateTextInARow, EachIsTheDateItsPartsGiveWhateverCameBefore)
{
    const DateTextCase cases[] = {
        {"0000-00-00 00:00:00.000", false},
        {"2024-01-05 10:07:00.000", true, 2024, 1, 5, 10, 7, 0, 0},
        {"2024-01-05 23:59:59.997", true, 2024, 1, 5, 23, 59, 59, 997},
        {"2024-01-05 24:00:00.000", false},
        {"2024-01-05 10:07:0 .000", false},
        {"2024-01-05 10:07:00.00/", false},
        {"2024-01-06 00:00:00.003", true, 2024, 1, 6, 0, 0, 0, 3},
        {"2023-02-29 10:00:00.000", false},
        {"0000-00-00 00:00:00.000", false},
        {"2023-02-28 10:00:00.000", true, 2023, 2, 28, 10, 0, 0, 0},
        {"1899-12-29 06:00:00.500", true, 1899, 12, 29, 6, 0, 0, 500},
        {"1899-12-29 18:30:15.250", true, 1899, 12, 29, 18, 30, 15, 250},
        {"1899-12-30 00:00:00.000", true, 1899, 12, 30, 0, 0, 0, 0},
        {"1753-01-01 12:00:00.000", true, 1753, 1, 1, 12, 0, 0, 0},
        {"1753-01-01 12:00:60.000", false},
        {"1753-01-01 12:00:59.000", true, 1753, 1, 1, 12, 0, 59, 0},
        {"2024-04-25 10:07:00.000", true, 2024, 4, 25, 10, 7, 0, 0},
        {"2024-02-05 10:07:00.000", true, 2024, 2, 5, 10, 7, 0, 0},
        {"2024-01-37 10:07:00.000", false},
        {"2024-00-105 10:07:00.00", false},
        {"2024-02-00 10:07:00.000", false},
        // A place holding the character just past '9' or just before '0', a
        // digit with its top bit set, a separator where a digit belongs.
        {"2024-01-05 10:07:00.0:0", false},
        {"2024-01-05 10:07:00./00", false},
        {"2024-01-05 10:07:\xb0" "0.000", false},
        {"2024-01-05 10:07:00:000", false},
        {"2024-01-05\t10:07:00.000", false},
        {"2024-01-05 10:07:00.123", true, 2024, 1, 5, 10, 7, 0, 123},
        {"9999-12-31 23:59:59.997", true, 9999, 12, 31, 23, 59, 59, 997},
    };
    // Unlike the suite above, the comparison is exact, so the milliseconds must be added the way a
    // DATE stores them.
    auto check = [](const DateTextCase& c) {
        SCOPED_TRACE(c.text);
        DATE date = 0;
        EXPECT_EQ(c.valid, DateFromIsoText(c.text, date));
        if (!c.valid)
            return;
        DATE expected = 0;
        EXPECT_TRUE(tw::vardate::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, expected));
        const double millis = c.millis / 86400000.0;
        // Before day zero a DATE counts whole days downward, but its fraction still moves forward
        // in time, so it is added away from zero: 1899-12-29 06:00:00 is -1.25, and its 500 ms
        // make it about -1.2500058, not -1.2499942.
        expected += expected >= 0 ? millis : -millis;
        EXPECT_EQ(expected, date);
    };
    // On a thread of its own, which has read no date before: each in turn,
    // then each after each.
    std::thread reader([&cases, &check] {
        for (const DateTextCase& c : cases)
            check(c);
        for (const DateTextCase& before : cases)
            for (const DateTextCase& c : cases) {
                SCOPED_TRACE(testing::Message() << "after " << before.text);
                DATE date = 0;
                // The earlier text's result is ignored; only what that call may leave behind
                // matters to the check that follows.
                DateFromIsoText(before.text, date);
                check(c);
            }
    });
    reader.join();
}
