/*
 * Checks that the program's printf gives the same text the Windows C runtime does, and that its
 * UTF-8 and UTF-16 conversions behave as the platform's do. The formatter pads exponents to three
 * digits, prints non-finite values as "1.#INF", "1.#QNAN" or "-1.#IND", sizes %ld as a 32-bit LONG
 * and takes %S and %ls as UTF-16 strings. FormatPrintf returns a std::string; tw_snprintf reports
 * the full length on overflow, while _snprintf answers -1. The conversion tests check round trips,
 * U+FFFD for broken input, and that Utf8RoomFor bounds every byte WriteUtf16AsUtf8 writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/win32/kernel/PlatformPrintf.h"
#include "platform/win32/kernel/Utf8Text.h"

namespace {

struct DoubleCase {
    const char* format;
    double value;
    const char* expected;
};

class PrintfDoubleForms : public testing::TestWithParam<DoubleCase> {};

TEST_P(PrintfDoubleForms, MatchPlatformText)
{
    const DoubleCase& c = GetParam();
    EXPECT_EQ(tw::FormatPrintf(c.format, c.value), c.expected) << c.format;
}

const double kInf = std::numeric_limits<double>::infinity();

// Exponents are padded to three digits, so 10.0 under %le gives "e+001"; infinity prints as
// "1.#INF", its digits padded with zeros to the precision, with "e+000" added under %e.
INSTANTIATE_TEST_SUITE_P(
    ThreeDigitExponentsAndNonFinite, PrintfDoubleForms,
    testing::Values(DoubleCase{"%le", 10.0, "1.000000e+001"}, DoubleCase{"%e", 1e-5, "1.000000e-005"},
                    DoubleCase{"%E", 1.5e300, "1.500000E+300"}, DoubleCase{"%.2e", -12345.0, "-1.23e+004"},
                    DoubleCase{"%12.1e", 5.0, "    5.0e+000"}, DoubleCase{"%-12.1e|", 5.0, "5.0e+000    |"},
                    DoubleCase{"%012.1e", -5.0, "-0005.0e+000"}, DoubleCase{"%g", 1e20, "1e+020"},
                    DoubleCase{"%g", 0.5, "0.5"}, DoubleCase{"%G", 2.5e-7, "2.5E-007"},
                    DoubleCase{"%f", 1.25, "1.250000"}, DoubleCase{"%.16lf", 0.1, "0.1000000000000000"},
                    DoubleCase{"%f", kInf, "1.#INF00"}, DoubleCase{"%f", -kInf, "-1.#INF00"},
                    DoubleCase{"%.16lf", kInf, "1.#INF000000000000"}, DoubleCase{"%le", kInf, "1.#INF00e+000"},
                    DoubleCase{"%g", kInf, "1.#INF"},
                    DoubleCase{"%g", std::numeric_limits<double>::quiet_NaN(), "1.#QNAN"},
                    DoubleCase{"%8g|", kInf, "  1.#INF|"}, DoubleCase{"%+g", kInf, "+1.#INF"}));

// A failed operation's NaN prints as "-1.#IND", unlike the quiet NaN from numeric_limits; volatile
// stops the compiler from folding 0/0 at compile time.
TEST(PlatformPrintf, DefaultNaNOfAFailedOperationIsIndefinite)
{
    volatile double zero = 0.0;
    EXPECT_EQ(tw::FormatPrintf("%g", zero / zero), "-1.#IND");
    EXPECT_EQ(tw::FormatPrintf("%f", std::sqrt(-1.0 - zero)), "-1.#IND00");
}

TEST(PlatformPrintf, IntegerSizesFollowThePlatform)
{
    // %ld takes a 32-bit LONG; %I64d a 64-bit integer; the rest stay in step.
    EXPECT_EQ(tw::FormatPrintf("%ld %lu %lx|%d", LONG(-5), DWORD(0xFFFFFFFFu), DWORD(0xABCu), 7), "-5 4294967295 abc|7");
    EXPECT_EQ(tw::FormatPrintf("%I64d %I64u %I64X|%d", INT64(-9000000000), UINT64(18446744073709551615u),
                               UINT64(0x1234567890ABull), 8),
              "-9000000000 18446744073709551615 1234567890AB|8");
    // %hd of 70000 keeps the low 16 bits: 70000 - 65536 = 4464; %hhu of 300 keeps 8 bits: 300 -
    // 256 = 44.
    EXPECT_EQ(tw::FormatPrintf("%lld %hd %hhu %zu", -1ll, 70000, 300, size_t(12)), "-1 4464 44 12");
    EXPECT_EQ(tw::FormatPrintf("[%5d|%-5d|%05d|%+d|%#x|%.3d]", 42, 42, 42, 42, 255, 7), "[   42|42   |00042|+42|0xff|007]");
    // Each * takes an int argument before the value, so 2.26 printed with precision 1 gives "2.3".
    EXPECT_EQ(tw::FormatPrintf("[%*d|%-*d|%.*f]", 4, 1, 3, 2, 1, 2.26), "[   1|2  |2.3]");
    // A negative * width means a left-justified width of 4.
    EXPECT_EQ(tw::FormatPrintf("[%*d]", -4, 1), "[1   ]");
}

TEST(PlatformPrintf, StringsAndCharacters)
{
    const char16_t wide[] = u"Gr\u00fc\u00dfe \U0001F600";
    // %S and %ls convert UTF-16 to UTF-8, keeping the emoji's surrogate pair as a single
    // character.
    EXPECT_EQ(tw::FormatPrintf("%s|%S|%ls", "abc", wide, u"x"), "abc|Gr\u00fc\u00dfe \U0001F600|x");
    EXPECT_EQ(tw::FormatPrintf("%s|%S", static_cast<const char*>(nullptr), static_cast<const char16_t*>(nullptr)),
              "(null)|(null)");
    EXPECT_EQ(tw::FormatPrintf("%c%c|%C|%lc", 'o', 'k', u'\u00e9', u'\u20ac'), "ok|\u00e9|\u20ac");
    EXPECT_EQ(tw::FormatPrintf("[%6s|%-6s|%.2s]", "ab", "ab", "abcdef"), "[    ab|ab    |ab]");
    // An unknown conversion such as %y prints its letter without the percent sign.
    EXPECT_EQ(tw::FormatPrintf("100%% %y"), "100% y");
}

TEST(PlatformPrintf, PrecisionNeverSplitsAUtf8Sequence)
{
    // "é" is two bytes: cutting at 2 would leave half of it.
    EXPECT_EQ(tw::FormatPrintf("%.2s", "a\u00e9b"), "a");
    // At precision 3 the cut falls after the second byte of "é", so the whole character is kept.
    EXPECT_EQ(tw::FormatPrintf("%.3s", "a\u00e9b"), "a\u00e9");
}

TEST(PlatformPrintf, PercentNWritesNothing)
{
    int target = 1234;
    // %n uses up its pointer argument, so 5 still reaches %d, yet target is left unwritten.
    EXPECT_EQ(tw::FormatPrintf("ab%ncd%d", &target, 5), "abcd5");
    EXPECT_EQ(target, 1234);
}

TEST(PlatformPrintf, BufferFormsReportWhatDidNotFit)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // Like C99 snprintf, the answer is the full length of 10, while only 7 characters and a NUL
    // are written.
    EXPECT_EQ(tw_snprintf(buffer, sizeof buffer, "%s", "0123456789"), 10);
    EXPECT_STREQ(buffer, "0123456");

    // The platform's names answer -1 when the text does not fit, and still terminate it.
    std::memset(buffer, 'x', sizeof buffer);
    // Eight digits need 9 bytes with the NUL and so do not fit; seven digits do.
    EXPECT_EQ(_snprintf(buffer, sizeof buffer, "%d", 12345678), -1);
    EXPECT_EQ(buffer[7], '\0');
    EXPECT_EQ(_snprintf(buffer, sizeof buffer, "%d", 1234567), 7);
    EXPECT_STREQ(buffer, "1234567");
}

TEST(PlatformPrintf, GrowingBufferLoopTerminates)
{
    // The retry pattern callers use: double the buffer while the result is negative.
    std::string buffer(4, '\0');
    int written;
    // The text is 19 characters and needs 20 bytes: sizes 4, 8 and 16 answer -1, and 32 succeeds.
    while ((written = _snprintf(buffer.data(), buffer.size(), "%s-%le", "value", 1234.5)) < 0)
        buffer.resize(buffer.size() * 2);
    EXPECT_EQ(std::string(buffer.c_str()), "value-1.234500e+003");
    EXPECT_EQ(written, 19);
}

TEST(Utf16Conversion, RoundTripsAndReplacesBrokenInput)
{
    const std::u16string text = u"a\u00e9\u20ac\U0001F600";
    EXPECT_EQ(tw::Utf8ToUtf16(tw::Utf16ToUtf8(text)), text);
    // A lone high surrogate becomes U+FFFD, and the character after it is kept.
    EXPECT_EQ(tw::Utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\uFFFDx");
    EXPECT_EQ(tw::Utf8ToUtf16("\xC3(\xE2\x82"), u"\uFFFD(\uFFFD\uFFFD");
    EXPECT_EQ(tw::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD"); // overlong '/'
}

// Written into a buffer of just the room it is given, each text reads as its
// UTF-8, wherever in it ASCII runs end and other characters stand, and not a
// byte is written past the room.
TEST(Utf16Conversion, WritesEachTextWithinItsRoom)
{
    const struct {
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"abcd", "abcd"},
        {u"customer 123456", "customer 123456"},
        {u"\u00e9", "\xC3\xA9"},
        {u"caf\u00e9 au lait", "caf\xC3\xA9 au lait"},
        {u"abcdefg\u00e9", "abcdefg\xC3\xA9"},
        {u"abcdefgh\u20ac", "abcdefgh\xE2\x82\xAC"},
        {u"\u20ac\u20ac\u20ac\u20ac", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
        {u"abc\u007f\u0080def", "abc\x7F\xC2\x80" "def"},
        {u"\u07ff\u0800\uffff", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"abcdefg\U0001F600", "abcdefg\xF0\x9F\x98\x80"},
        {u"\U0010FFFFx", "\xF4\x8F\xBF\xBFx"},
        {std::u16string(u"abcdefg") + char16_t(0xD800), "abcdefg\xEF\xBF\xBD"},
        {std::u16string(1, char16_t(0xDC00)) + u"abcd", "\xEF\xBF\xBD" "abcd"},
        {std::u16string(1, char16_t(0xD83D)) + u"x\u00e9", "\xEF\xBF\xBDx\xC3\xA9"},
        {std::u16string(3, char16_t(0xDFFF)), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        // The room is computed from the UTF-16 unit count alone; the 8 '#' bytes past it show any
        // overrun.
        const size_t room = tw::Utf8RoomFor(c.text.size());
        std::string buffer(room + 8, '#');
        const char* end = tw::WriteUtf16AsUtf8(c.text, buffer.data());
        ASSERT_LE(end, buffer.data() + room) << c.utf8;
        EXPECT_EQ(std::string(static_cast<const char*>(buffer.data()), end), c.utf8);
        EXPECT_EQ(buffer.substr(room), std::string(8, '#')) << c.utf8;
        std::string appended = "before ";
        // Appending must give the same bytes as writing into the buffer.
        tw::AppendUtf16AsUtf8(appended, c.text);
        EXPECT_EQ(appended, "before " + c.utf8);
    }
}

} // namespace
