/*
 * Tests the BSTR routines: allocation by characters or by bytes, the length prefix that lets
 * counted text hold NUL characters, null standing for the empty string, reallocation, UTF-8
 * conversion through tw::SysAllocStringUtf8 and tw::BstrToUtf8, and tw::OverwriteBstrAscii
 * rewriting a string in place. Each test frees what it allocates with SysFreeString.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/com/OleAuto.h"

namespace {

TEST(Bstr, LengthComesFromThePrefixSoEmbeddedNulsSurvive)
{
    // Four units with a NUL second; the length is passed explicitly, so the NUL does not end the
    // string, and 4 units make 8 bytes.
    const OLECHAR text[] = {u'a', 0, u'b', u'c'};
    BSTR b = SysAllocStringLen(text, 4);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 4u);
    EXPECT_EQ(SysStringByteLen(b), 8u);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[3], u'c');
    EXPECT_EQ(b[4], 0) << "terminated after the counted characters";
    SysFreeString(b);
}

TEST(Bstr, NullIsTheEmptyString)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(tw::BstrToUtf8(nullptr), "");
}

TEST(Bstr, ByteLengthKeepsOddCountsAndTerminates)
{
    // Three bytes make one and a half wide units, so SysStringLen rounds down to 1 while the byte
    // length keeps 3.
    BSTR b = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringByteLen(b), 3u);
    EXPECT_EQ(SysStringLen(b), 1u);
    EXPECT_EQ(reinterpret_cast<const char*>(b)[3], 0);
    // Bytes 4 and 5 form b[2], so a full wide NUL follows the byte NUL at offset 3.
    EXPECT_EQ(b[2], 0) << "a wide NUL follows as well";
    SysFreeString(b);
}

TEST(Bstr, ReallocFromItsOwnTail)
{
    BSTR b = SysAllocString(u"hello world");
    // The new text starts six units into the very string being replaced, so the source overlaps
    // the storage that is given up.
    ASSERT_TRUE(SysReAllocString(&b, b + 6));
    EXPECT_EQ(std::u16string(b), u"world");
    EXPECT_EQ(SysStringLen(b), 5u);
    SysFreeString(b);
}

TEST(Bstr, Utf8RoundTripKeepsSurrogatePairs)
{
    const char* text = "caf\xC3\xA9 \xF0\x9F\x98\x80";
    BSTR b = tw::SysAllocStringUtf8(text);
    EXPECT_EQ(SysStringLen(b), 7u) << "e-acute is one unit, the emoji two";
    EXPECT_EQ(tw::BstrToUtf8(b), text);
    SysFreeString(b);
}

TEST(Bstr, MalformedUtf8BecomesReplacementCharacters)
{
    // 0xC3 starts a two-byte sequence that '(' cannot continue, so the lead byte alone becomes
    // U+FFFD and '(' is kept; 0xFF can start no sequence and becomes one more U+FFFD.
    BSTR b = tw::SysAllocStringUtf8("a\xC3(\xFF");
    EXPECT_EQ(std::u16string(b, SysStringLen(b)), u"a\uFFFD(\uFFFD");
    SysFreeString(b);
}

// Text written over a string keeps its storage when the block has room:
// shorter and equal always fit; a little longer fits when the allocator gave
// the block room to spare (not every allocator does); much longer is refused
// and the string stays as it was. Either way the result reads as a whole string.
TEST(Bstr, AsciiWrittenOverFitsOrLeavesTheStringAlone)
{
    enum class Fits { Yes, No, IfRoomToSpare };
    struct Case {
        const char* before;
        const char* after;
        Fits fits;
    };
    const Case cases[] = {
        {"customer 12345", "customer 12345", Fits::Yes},
        {"customer 12345", "C17", Fits::Yes},
        {"customer 12345", "", Fits::Yes},
        {"C1", "C12", Fits::IfRoomToSpare},
        {"C1", "a text far longer than any block a two-character string was given", Fits::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        BSTR b = tw::SysAllocStringUtf8(c.before);
        ASSERT_NE(b, nullptr);
        const std::string after = c.after;
        const bool written = tw::OverwriteBstrAscii(b, after.data(), after.size());
        // The spare-room case checks only that whichever outcome came back left a consistent
        // string.
        if (c.fits != Fits::IfRoomToSpare) {
            EXPECT_EQ(written, c.fits == Fits::Yes);
        }
        const std::string expected = written ? after : c.before;
        EXPECT_EQ(tw::BstrToUtf8(b), expected);
        EXPECT_EQ(SysStringLen(b), expected.size());
        EXPECT_EQ(b[expected.size()], 0) << "terminated after the counted characters";
        SysFreeString(b);
    }
    // A null string has no block to write into, so the call reports failure.
    EXPECT_FALSE(tw::OverwriteBstrAscii(nullptr, "x", 1));
}

} // namespace
