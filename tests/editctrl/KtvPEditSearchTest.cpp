// The search under find and replace: direction, letter case, whole words,
// the wrap round the text, the up-search step past the found occurrence,
// and the one pass of replace-all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editctrl/KtvPEditSearch.h"

namespace {

// Both whole-word cases rely on space and period being delimiters: in "abc ab." the "ab" at 4
// counts as a word only because a space comes before it and a period after it.
constexpr const char* kDelimiters = " \t\n,./?<>;:\"'{[}]~`%^&*()-+=!";

// One FindFrom call and the offset it should give; the name becomes the suffix of the generated
// test name, so each name must be unique and usable as an identifier.
struct FindCase {
    const char* name;
    const char* text;
    const char* what;
    int start;
    BOOL down;
    BOOL matchCase;
    BOOL wholeWord;
    // Passed to FindFrom as its second argument; the up-search cases show what it does: from 8 in
    // "ab ab ab" it gives 3 when set, passing over the occurrence that ends at the start, and 6
    // when clear.
    BOOL skipAtStart;
    int expected;  // -1: not found
};

class SearchFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(SearchFindTest, FindsTheNextOccurrence)
{
    const FindCase& c = GetParam();
    const CKtvPEditSearch search(c.text, c.what, CKtvPEditSearch::Options{c.down, c.matchCase, c.wholeWord},
                                 kDelimiters);
    // -2 is neither a found offset nor the -1 that means not found, so the check below proves
    // FindFrom wrote the offset on both outcomes.
    int offset = -2;
    // The result must agree with the offset: true exactly when an occurrence is expected.
    EXPECT_EQ(search.FindFrom(c.start, c.skipAtStart, offset), c.expected >= 0);
    EXPECT_EQ(offset, c.expected);
}

// Offsets are byte offsets into UTF-8 text. MultibyteTextKeepsByteOffsets expects 2 because the
// leading e-acute takes two bytes. DownWrapsToTheFirst starts at 9, the end of "x ab y ab", and
// wraps round to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchFindTest,
    ::testing::Values(
        FindCase{"WholeWordRefusesAPrefix", "abc", "ab", 0, TRUE, FALSE, TRUE, FALSE, -1},
        FindCase{"WholeWordTakesAWordBetweenDelimiters", "abc ab.", "ab", 0, TRUE, FALSE, TRUE, FALSE, 4},
        FindCase{"WithoutCaseLettersFold", "x SELECT", "select", 0, TRUE, FALSE, FALSE, FALSE, 2},
        FindCase{"WithCaseLettersCount", "x SELECT", "select", 0, TRUE, TRUE, FALSE, FALSE, -1},
        FindCase{"DownFromTheStart", "ab ab ab", "ab", 1, TRUE, FALSE, FALSE, FALSE, 3},
        FindCase{"DownWrapsToTheFirst", "x ab y ab", "ab", 9, TRUE, FALSE, FALSE, FALSE, 2},
        FindCase{"DownAtTheEndWrapsEvenForOneCharacter", "aba", "a", 3, TRUE, FALSE, FALSE, FALSE, 0},
        FindCase{"WrapFindsAnOccurrenceAcrossTheStart", "hello", "ll", 3, TRUE, FALSE, FALSE, FALSE, 2},
        FindCase{"UpFindsTheOneBefore", "ab ab ab", "ab", 6, FALSE, FALSE, FALSE, FALSE, 3},
        FindCase{"UpPassesTheOneEndingAtTheCaret", "ab ab ab", "ab", 8, FALSE, FALSE, FALSE, TRUE, 3},
        FindCase{"UpTakesTheOneEndingAtTheCaretWithoutASelection", "ab ab ab", "ab", 8, FALSE, FALSE, FALSE,
                 FALSE, 6},
        FindCase{"UpWrapsToTheLast", "ab x ab y", "ab", 1, FALSE, FALSE, FALSE, FALSE, 5},
        FindCase{"UpWithWholeWord", "abab ab", "ab", 7, FALSE, FALSE, TRUE, TRUE, -1},
        FindCase{"MultibyteTextKeepsByteOffsets", "\xc3\xa9t\xc3\xa9 T\xc3\xa9", "t\xc3\xa9", 0, TRUE, FALSE,
                 FALSE, FALSE, 2},
        // Every letter folds without Match case, not ASCII letters alone.
        FindCase{"WithoutCaseEveryLetterFolds", "x \xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x82\xC3\xB3" "d\xC5\xBA", 0,
                 TRUE, FALSE, FALSE, FALSE, 2},
        FindCase{"WithoutCaseAnUpperFindTextFindsLowerLetters", "x \xC5\x82\xC3\xB3" "d\xC5\xBA",
                 "\xC5\x81\xC3\x93" "D\xC5\xB9", 0, TRUE, FALSE, FALSE, FALSE, 2},
        FindCase{"WithoutCaseUpwardsEveryLetterFolds", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 x", "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
                 14, FALSE, FALSE, FALSE, FALSE, 0},
        FindCase{"WithoutCaseFinalSigmaMeetsSigma", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xCE\x9F\xCE\xA3", 0, TRUE, FALSE,
                 FALSE, FALSE, 6},
        FindCase{"WithCaseAccentedLettersCount", "x \xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x82\xC3\xB3" "d\xC5\xBA", 0, TRUE,
                 TRUE, FALSE, FALSE, -1},
        FindCase{"EmptyFindTextFindsNothing", "abc", "", 0, TRUE, FALSE, FALSE, FALSE, -1},
        FindCase{"LongerThanTheText", "ab", "abc", 0, TRUE, FALSE, FALSE, FALSE, -1}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

// FindAllFrom lists offsets in the order one pass finds them. Down from 4 in "ab ab ab" it takes
// 6, wraps to 0, then takes 3. Up from 4 it takes 0 first, wraps to 6, then takes 3.
TEST(SearchFindAllTest, OnePassRoundTheTextWithoutOverlaps)
{
    struct Case {
        const char* text;
        const char* what;
        int start;
        BOOL down;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"aaa", "a", 0, TRUE, {0, 1, 2}},
        {"aaaa", "aa", 1, TRUE, {1}},  // the one across the start would overlap the first taken
        {"ab ab ab", "ab", 4, TRUE, {6, 0, 3}},
        {"ab ab ab", "ab", 4, FALSE, {0, 6, 3}},  // the one across the start comes last
        {"xyz", "a", 1, TRUE, {}},
    };
    for (const Case& c : cases) {
        // The trace labels each failure with its text, find text and start, because every case
        // runs inside this one test.
        SCOPED_TRACE(std::string(c.text) + " / " + c.what + " from " + std::to_string(c.start));
        // Match case and whole word are both off here, so only the direction and the wrap decide
        // which offsets are found and in what order.
        const CKtvPEditSearch search(c.text, c.what, CKtvPEditSearch::Options{c.down, FALSE, FALSE}, kDelimiters);
        EXPECT_EQ(search.FindAllFrom(c.start), c.expected);
    }
}

}  // namespace
