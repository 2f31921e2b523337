// A text file's encoding told by its mark, its text read as UTF-8, and the
// text written back in that encoding byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/kernel/TextFileEncoding.h"

namespace {

// "Müller €" and an emoji, which takes a surrogate pair in UTF-16.
constexpr char kText[] = "M\xC3\xBCller \xE2\x82\xAC\r\n\xF0\x9F\x98\x80";

struct EncodingCase {
    const char* name;
    std::string bytes;
    tw::TextFileEncoding encoding;
};

TEST(TextFileEncodingTest, EachEncodingIsReadAndWrittenBackAsItCame)
{
    const EncodingCase cases[] = {
        {"UTF-8 without a mark", kText, tw::TextFileEncoding::Utf8},
        {"UTF-8 with its mark", std::string("\xEF\xBB\xBF") + kText, tw::TextFileEncoding::Utf8WithMark},
        {"UTF-16 little-endian",
         std::string("\xFF\xFE" "M\0\xFC\0l\0l\0e\0r\0 \0\xAC\x20\r\0\n\0\x3D\xD8\x00\xDE", 26),
         tw::TextFileEncoding::Utf16LittleEndian},
        {"UTF-16 big-endian",
         std::string("\xFE\xFF" "\0M\0\xFC\0l\0l\0e\0r\0 \x20\xAC\0\r\0\n\xD8\x3D\xDE\x00", 26),
         tw::TextFileEncoding::Utf16BigEndian},
    };
    for (const EncodingCase& each : cases) {
        EXPECT_EQ(tw::DetectTextFileEncoding(each.bytes), each.encoding) << each.name;
        EXPECT_EQ(tw::DecodeTextFile(each.bytes, each.encoding), kText) << each.name;
        EXPECT_EQ(tw::EncodeTextFile(kText, each.encoding), each.bytes) << each.name;
    }
}

// A file with no mark that is not valid UTF-8 is in the single-byte code
// page: read as Windows-1252 and written back byte for byte, the bytes the
// code page leaves free included.
TEST(TextFileEncodingTest, AFileThatIsNotUtf8IsReadAndWrittenAsWindows1252)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"accented letters", "M\xFCller, Bront\xEB, caf\xE9\r\n", "M\xC3\xBCller, Bront\xC3\xAB, caf\xC3\xA9\r\n"},
        {"the euro sign and quotes", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"the free bytes", "\x81\x8D\x8F\x90\x9D\xFF", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xC3\xBF"},
    };
    for (const auto& each : cases) {
        ASSERT_EQ(tw::DetectTextFileEncoding(each.bytes), tw::TextFileEncoding::Windows1252) << each.name;
        EXPECT_EQ(tw::DecodeTextFile(each.bytes, tw::TextFileEncoding::Windows1252), each.text) << each.name;
        EXPECT_TRUE(tw::CanEncodeTextFile(each.text, tw::TextFileEncoding::Windows1252)) << each.name;
        EXPECT_EQ(tw::EncodeTextFile(each.text, tw::TextFileEncoding::Windows1252), each.bytes) << each.name;
    }
    // Valid UTF-8 stays UTF-8, even where it could be read as the code page.
    EXPECT_EQ(tw::DetectTextFileEncoding("M\xC3\xBCller"), tw::TextFileEncoding::Utf8);
}

TEST(TextFileEncodingTest, ACharacterWindows1252CannotHoldIsToldBeforeItIsWritten)
{
    const std::string text = "\xC5\x81\xC3\xB3" "d\xC5\xBA";  // Łódź
    EXPECT_FALSE(tw::CanEncodeTextFile(text, tw::TextFileEncoding::Windows1252));
    EXPECT_EQ(tw::EncodeTextFile(text, tw::TextFileEncoding::Windows1252), "?\xF3" "d?");
    for (auto encoding : {tw::TextFileEncoding::Utf8, tw::TextFileEncoding::Utf8WithMark,
                          tw::TextFileEncoding::Utf16LittleEndian, tw::TextFileEncoding::Utf16BigEndian})
        EXPECT_TRUE(tw::CanEncodeTextFile(text, encoding));
}

TEST(TextFileEncodingTest, BrokenUtf16ReadsAsReplacementCharacters)
{
    // An unpaired high surrogate, then an odd last byte.
    const std::string bytes("\xFF\xFE" "a\0\x3D\xD8" "b\0c", 9);
    EXPECT_EQ(tw::DecodeTextFile(bytes, tw::DetectTextFileEncoding(bytes)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace

namespace {

// A UTF-16 file written without its mark has a NUL in every other place: it
// is read in that byte order and written back without a mark, byte for byte.
TEST(TextFileEncodingTest, Utf16WithoutAMarkIsToldByItsNulsAndWrittenBackWithoutOne)
{
    const struct {
        const char* name;
        std::string bytes;
        tw::TextFileEncoding encoding;
        std::string text;
    } cases[] = {
        {"little-endian", std::string("s\0e\0l\0e\0c\0t\0 \0\xFC\0\r\0\n\0g\0o\0", 24),
         tw::TextFileEncoding::Utf16LittleEndianNoMark, "select \xC3\xBC\r\ngo"},
        {"big-endian", std::string("\0s\0e\0l\0e\0c\0t\0 \0\xFC\0\r\0\n\0g\0o", 24),
         tw::TextFileEncoding::Utf16BigEndianNoMark, "select \xC3\xBC\r\ngo"},
        {"little-endian, a lone CR and a letter whose low byte is 0",
         std::string("a\0\r\0\0\x01" "b\0", 8), tw::TextFileEncoding::Utf16LittleEndianNoMark, "a\r\xC4\x80" "b"},
        {"one character", std::string("x\0", 2), tw::TextFileEncoding::Utf16LittleEndianNoMark, "x"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_EQ(tw::DetectTextFileEncoding(each.bytes), each.encoding);
        EXPECT_EQ(tw::DecodeTextFile(each.bytes, each.encoding), each.text);
        EXPECT_EQ(tw::EncodeTextFile(each.text, each.encoding), each.bytes);
    }
    // NULs that do not stand in every other place are no UTF-16: the bytes stay text.
    for (const std::string& bytes : {std::string("select 1\r\n\0tail\r\ngo", 19), std::string("\0\0ab", 4),
                                     std::string("a\0b\0cd", 6)})
        EXPECT_EQ(tw::DetectTextFileEncoding(bytes), tw::TextFileEncoding::Utf8);
}

}  // namespace

namespace {

// UTF-32 is told by its mark or by the NULs at the top of every unit; the
// encodings the program reads are never taken for it.
TEST(TextFileEncodingTest, Utf32IsToldAsAnEncodingNotRead)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"little-endian with its mark", std::string("\xFF\xFE\0\0s\0\0\0", 8), "UTF-32 (little-endian)"},
        {"big-endian with its mark", std::string("\0\0\xFE\xFF\0\0\0s", 8), "UTF-32 (big-endian)"},
        {"little-endian without a mark, one character beyond the first plane",
         std::string("s\0\0\0" "e\0\0\0" "l\0\0\0" "\x00\xF6\x01\0", 16), "UTF-32 (little-endian)"},
        {"big-endian without a mark", std::string("\0\0\0s\0\0\0" "1", 8), "UTF-32 (big-endian)"},
        {"only the first bytes are looked at",
         [] {
             std::string bytes;
             while (bytes.size() < tw::kTextFileSniffBytes)
                 bytes.append("s\0\0\0", 4);
             return bytes + "tail";
         }(),
         "UTF-32 (little-endian)"},
        {"UTF-8", "select 1\r\n", ""},
        {"UTF-16 with its mark, a NUL first", std::string("\xFF\xFE\0\x01", 4), ""},
        {"UTF-16 without a mark, every other character a line end", std::string("a\0\n\0b\0\n\0", 8), ""},
        {"UTF-16 big-endian without a mark", std::string("\0s\0" "1", 4), ""},
        {"NULs only", std::string(8, '\0'), ""},
        {"shorter than a unit", std::string("s\0\0", 3), ""},
        {"a character beyond Unicode", std::string("s\0\0\0\0\0\x11\0", 8), ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(tw::UnreadTextFileEncoding(each.bytes), each.told) << each.name;
}

// Bytes a UTF-16 file's text cannot keep are named with the first place;
// every other file keeps its bytes.
TEST(TextFileEncodingTest, BytesUtf16TextCannotKeepAreNamed)
{
    const std::string broken = "\"f.sql\" holds bytes that are not UTF-16 text";
    const struct {
        const char* name;
        std::string bytes;
        std::string told;
    } cases[] = {
        {"a lone high surrogate", std::string("\xFF\xFE" "a\0\x3D\xD8" "b\0", 8),
         broken + ": a lone surrogate 0xD83D at byte 5."},
        {"a high surrogate last", std::string("\xFE\xFF\0a\xD8\x3D", 6), broken + ": a lone surrogate 0xD83D at byte 5."},
        {"a lone low surrogate, without a mark", std::string("\x00\xDE" "a\0" "b\0" "c\0", 8),
         broken + ": a lone surrogate 0xDE00 at byte 1."},
        {"an odd last byte", std::string("\xFF\xFE" "a\0c", 5), broken + ": an odd last byte 0x63 at byte 5."},
        {"two high surrogates, then a low one, then an odd byte",
         std::string("\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE" "c", 9),
         broken + ", in 2 places: the first is a lone surrogate 0xD83D at byte 3."},
        {"a pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), ""},
        {"only the mark", "\xFF\xFE", ""},
        {"UTF-8 that is not valid", "a\xC3", ""},
        {"the code page", "M\xFCller", ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(tw::UnkeptTextFileBytes("f.sql", each.bytes, tw::DetectTextFileEncoding(each.bytes)), each.told)
            << each.name;
}

}  // namespace
