// Characters typed outside ASCII come one WM_CHAR per UTF-8 byte, or as one
// code point above 0xFF: collected, they give whole characters only, and a
// broken sequence gives none rather than a wrong one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/kernel/Utf8Text.h"
#include "platform/win32/user/TypedCharacter.h"

namespace {

struct TypedCase {
    const char* name;
    std::vector<WPARAM> messages;
    std::vector<unsigned> characters;  // code points given, in order
};

TEST(TypedCharacterTest, MessagesMakeWholeCharactersOnly)
{
    const TypedCase cases[] = {
        {"ASCII", {'a', 'b'}, {'a', 'b'}},
        {"two bytes", {0xC3, 0xBC}, {0xFC}},
        {"three bytes", {0xE2, 0x82, 0xAC}, {0x20AC}},
        {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, {0x1F600}},
        {"a code point in one message", {0x4E2D, 'x'}, {0x4E2D, 'x'}},
        {"a trail byte with no lead", {0xBC, 'a'}, {'a'}},
        {"a lead cut short by ASCII", {0xC3, 'a', 0xC3, 0xA9}, {'a', 0xE9}},
        {"a lead cut short by another lead", {0xE2, 0x82, 0xC3, 0xBC}, {0xFC}},
        {"an overlong form", {0xC0, 0x80, 'z'}, {'z'}},
    };
    for (const TypedCase& each : cases) {
        tw::user::TypedCharacter typed;
        std::vector<unsigned> got;
        std::string bytes;
        for (WPARAM message : each.messages) {
            if (typed.Add(message)) {
                got.push_back(typed.CodePoint());
                bytes += typed.Utf8();
            }
        }
        EXPECT_EQ(got, each.characters) << each.name;
        std::string expected;
        for (unsigned code : each.characters)
            tw::AppendUtf8(expected, char32_t(code));
        EXPECT_EQ(bytes, expected) << each.name << ": the characters' UTF-8";
    }
}

TEST(TypedCharacterTest, ResetDropsBytesStillDue)
{
    tw::user::TypedCharacter typed;
    EXPECT_FALSE(typed.Add(0xC3));
    typed.Reset();
    EXPECT_FALSE(typed.Add(0xBC)) << "the trail byte of a character begun before the reset";
    EXPECT_FALSE(typed.Add(0xC3));
    EXPECT_TRUE(typed.Add(0xA9));
    EXPECT_EQ(typed.Utf8(), "\xC3\xA9");
}

}  // namespace
