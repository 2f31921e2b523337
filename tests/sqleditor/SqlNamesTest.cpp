// The quoting of names and literals every statement of the program uses.
#include <gtest/gtest.h>

#include "sqleditor/SqlNames.h"

namespace {

// One input with its expected bracketed-name and literal forms.
struct SqlNamesQuoteCase {
    const char* input;
    const char* name;     // SqlQuoteName
    const char* literal;  // SqlQuoteLiteral
};

// Plain identifiers, with a leading @ or # and $ inside, stay bare; empty, digit-led, reserved in
// any case, or with blanks or punctuation get brackets with an inner ] doubled; literals double
// each quote, and the last two rows take the N prefix.
const SqlNamesQuoteCase kSqlNamesQuoteCases[] = {
    {"authors", "authors", "'authors'"},
    {"sp_help", "sp_help", "'sp_help'"},
    {"@p1", "@p1", "'@p1'"},
    {"#temp$1", "#temp$1", "'#temp$1'"},
    {"", "[]", "''"},
    {"1abc", "[1abc]", "'1abc'"},
    {"order details", "[order details]", "'order details'"},
    {"a]b", "[a]]b]", "'a]b'"},
    {"o'neil", "[o'neil]", "'o''neil'"},
    {"table", "[table]", "'table'"},
    {"Select", "[Select]", "'Select'"},
    {"my-db", "[my-db]", "'my-db'"},
    {"a.b", "[a.b]", "'a.b'"},
    {"caf\xC3\xA9", "[caf\xC3\xA9]", "N'caf\xC3\xA9'"},
    {"it's caf\xC3\xA9", "[it's caf\xC3\xA9]", "N'it''s caf\xC3\xA9'"},
};

TEST(SqlNames, NamesAreBracketedOnlyWhenNeededAndLiteralsAlwaysDoubleQuotes)
{
    for (const auto& c : kSqlNamesQuoteCases) {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(SqlQuoteName(c.input), c.name);
        EXPECT_STREQ(SqlQuoteLiteral(c.input), c.literal);
    }
}

TEST(SqlNames, AlwaysBracketingKeepsBracketsOnPlainNames)
{
    // TRUE brackets even a plain name; "x]]" gives x, two doubled brackets, then the closing one.
    EXPECT_STREQ(SqlQuoteName("master", TRUE), "[master]");
    EXPECT_STREQ(SqlQuoteName("x]]", TRUE), "[x]]]]]");
}

TEST(SqlNames, RoutineArgumentsTakeTheDottedPartsFromTheRight)
{
    // Parts come out last first, joined by comma and blank; an empty part becomes NULL, a part
    // needing quotes becomes a literal, and more than three parts or an empty last part make the
    // whole input one literal.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"sp_who", "sp_who"},
        {"dbo.byroyalty", "byroyalty, dbo"},
        {"pubs.dbo.byroyalty", "byroyalty, dbo, pubs"},
        {"pubs..byroyalty", "byroyalty, NULL, pubs"},
        {"dbo.my proc", "'my proc', dbo"},
        {"o'wner.p]x", "'p]x', 'o''wner'"},
        {"select", "'select'"},
        {"a.b.c.d", "'a.b.c.d'"},
        {"dbo.", "'dbo.'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(SqlRoutineArguments(c.input), c.expected);
    }
}

TEST(SqlNames, TheDatabaseBoxBracketsBlanksAndGivesEveryNameBack)
{
    // The box form brackets names with a blank or a leading bracket without doubling an inner ],
    // and every box text must turn back into its name.
    const struct {
        const char* name;
        const char* box;
    } cases[] = {
        {"TarnSample", "TarnSample"},
        {"My Db", "[My Db]"},
        {"odd]name", "odd]name"},
        {"it's a]db", "[it's a]db]"},
        {"[x]", "[[x]]"},
        {"[", "[[]"},
        {"a]", "a]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(SqlDatabaseBoxText(c.name), c.box);
        EXPECT_STREQ(SqlDatabaseFromBoxText(c.box), c.name);
    }
}

} // namespace
