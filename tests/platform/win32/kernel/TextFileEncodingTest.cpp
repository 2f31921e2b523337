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

TEST(TextFileEncodingTest, BrokenUtf16ReadsAsReplacementCharacters)
{
    // An unpaired high surrogate, then an odd last byte.
    const std::string bytes("\xFF\xFE" "a\0\x3D\xD8" "b\0c", 9);
    EXPECT_EQ(tw::DecodeTextFile(bytes, tw::DetectTextFileEncoding(bytes)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
