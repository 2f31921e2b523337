/*
 * Checks the SQL naming helpers with fixed inputs and expected outputs: quoting names and
 * literals, splitting owner-qualified names, renaming the object in a CREATE header, finding a
 * name in a list of entries, and reading server sections from configuration text. Each helper is
 * called on its own with literal strings, so no state is shared between tests. The server tests
 * chain three steps: parse sections with hosts, then filter them through a caller-supplied
 * resolver.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dmo/ObjectCollection.h"
#include "platform/dmo/SqlQuoting.h"
#include "platform/dmo/SqlServerObject.h"

namespace dmonames {

using namespace tw::dmo;

// One quoting case: the raw text, its expected bracket-quoted name, and its expected N-prefixed
// string literal.
struct QuoteCase {
    const char* raw;
    const char* name;
    const char* literal;
};

class DmoQuoting : public ::testing::TestWithParam<QuoteCase> {};

// Each quoter doubles only its own closing character: "a]b" doubles the bracket in the name but
// not in the literal, and "it's" doubles the apostrophe only in the literal.
TEST_P(DmoQuoting, DoublesTheClosingCharacter)
{
    EXPECT_EQ(QuoteName(GetParam().raw), GetParam().name);
    EXPECT_EQ(QuoteLiteral(GetParam().raw), GetParam().literal);
}

// The last case shows text holding quotes, a semicolon and a comment marker still comes back as
// one quoted token.
INSTANTIATE_TEST_SUITE_P(Names, DmoQuoting,
                         ::testing::Values(QuoteCase{"plain", "[plain]", "N'plain'"},
                                           QuoteCase{"a]b", "[a]]b]", "N'a]b'"},
                                           QuoteCase{"it's", "[it's]", "N'it''s'"},
                                           QuoteCase{"with blank", "[with blank]", "N'with blank'"},
                                           QuoteCase{"x');DROP TABLE t--", "[x');DROP TABLE t--]",
                                                     "N'x'');DROP TABLE t--'"}));

// The split happens at the first dot outside brackets, and brackets are removed and undoubled. A
// name with no dot gets an empty owner.
TEST(DmoOwnerNames, SplitsAtTheFirstStopOutsideBrackets)
{
    EXPECT_EQ(SplitOwnerName("dbo.Orders").owner, "dbo");
    EXPECT_EQ(SplitOwnerName("dbo.Orders").name, "Orders");
    EXPECT_EQ(SplitOwnerName("[own.er].[na]]me]").owner, "own.er");
    EXPECT_EQ(SplitOwnerName("[own.er].[na]]me]").name, "na]me");
    EXPECT_EQ(SplitOwnerName("Orders").owner, "");
    EXPECT_EQ(SplitOwnerName("Orders").name, "Orders");
}

struct HeaderCase {
    const char* text;
    const char* owner;
    const char* name;
    const char* expected;
};

class DmoCreateHeader : public ::testing::TestWithParam<HeaderCase> {};

// NameCreateHeader swaps the object name after the CREATE keyword for the given owner and name,
// bracket-quoted, and leaves the rest of the text as written.
TEST_P(DmoCreateHeader, NamesTheObjectAsItIsCalledNow)
{
    EXPECT_EQ(NameCreateHeader(GetParam().text, GetParam().owner, GetParam().name), GetParam().expected);
}

// Cases cover double-quoted parts with spaces around the dot, and comments skipped even when
// nested. A three-part name loses its first part but keeps ";1", and a trigger's ON clause is
// untouched. A case-insensitive match, or a bare name equal to the new name, is left alone.
// Tables, an unclosed bracket, an empty middle part, and an unclosed comment return the text
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    RenamedObjects, DmoCreateHeader,
    ::testing::Values(
        HeaderCase{"CREATE PROCEDURE usp_Old AS SELECT 1", "dbo", "usp_New", "CREATE PROCEDURE [dbo].[usp_New] AS SELECT 1"},
        HeaderCase{"create proc dbo.usp_Old(@a int) as select @a", "dbo", "usp_New",
                   "create proc [dbo].[usp_New](@a int) as select @a"},
        HeaderCase{"CREATE VIEW [dbo].[Old ]]View] AS SELECT 1 AS a", "dbo", "New]View",
                   "CREATE VIEW [dbo].[New]]View] AS SELECT 1 AS a"},
        HeaderCase{"CREATE VIEW \"dbo\" . \"Old\"\"V\" AS SELECT 1 AS a", "dbo", "v2", "CREATE VIEW [dbo].[v2] AS SELECT 1 AS a"},
        HeaderCase{"-- CREATE PROCEDURE decoy\n/* a /* nested */ CREATE VIEW x */\nCREATE FUNCTION fn_Old() RETURNS int",
                   "dbo", "fn_New", "-- CREATE PROCEDURE decoy\n/* a /* nested */ CREATE VIEW x */\nCREATE FUNCTION [dbo].[fn_New]() RETURNS int"},
        HeaderCase{"CREATE TRIGGER trOld ON dbo.T FOR INSERT AS SELECT 1", "dbo", "trNew",
                   "CREATE TRIGGER [dbo].[trNew] ON dbo.T FOR INSERT AS SELECT 1"},
        HeaderCase{"CREATE PROCEDURE shop.dbo.usp_Old;1 AS SELECT 1", "dbo", "usp_New",
                   "CREATE PROCEDURE [dbo].[usp_New];1 AS SELECT 1"},
        HeaderCase{"CREATE PROCEDURE mara.usp_X AS SELECT 1", "rhea", "usp_X", "CREATE PROCEDURE [rhea].[usp_X] AS SELECT 1"},
        // Text that already names the object keeps its own spelling.
        HeaderCase{"CREATE PROCEDURE dbo.USP_same AS SELECT 1", "dbo", "usp_Same", "CREATE PROCEDURE dbo.USP_same AS SELECT 1"},
        HeaderCase{"CREATE PROCEDURE usp_Same AS SELECT 1", "mara", "usp_Same", "CREATE PROCEDURE usp_Same AS SELECT 1"},
        // No header to name: unchanged.
        HeaderCase{"SELECT 1", "dbo", "x", "SELECT 1"},
        HeaderCase{"CREATE TABLE t (a int)", "dbo", "x", "CREATE TABLE t (a int)"},
        HeaderCase{"CREATE PROCEDURE [unclosed AS SELECT 1", "dbo", "x", "CREATE PROCEDURE [unclosed AS SELECT 1"},
        HeaderCase{"CREATE VIEW db..v AS SELECT 1", "dbo", "x", "CREATE VIEW db..v AS SELECT 1"},
        HeaderCase{"/* never closed CREATE VIEW v", "dbo", "x", "/* never closed CREATE VIEW v"}));

// Two tables named x under owners a and b, and one under dbo named "a.x".
class DmoNameLookup : public ::testing::Test {
protected:
    // Each entry is name then owner; the lookups below expect the index of the matching entry.
    std::vector<NameEntry> entries{{"x", "a"}, {"x", "b"}, {"y", "b"}, {"a.x", "dbo"}};
};

TEST_F(DmoNameLookup, OwnerQualifiedNamesKeepTheOwner)
{
    // The owner can come inside the text, bracketed or not, or as the separate argument. Matching
    // ignores case, so "X" under "A" finds index 0.
    EXPECT_EQ(FindNameEntry(entries, "b.x", ""), 1);
    EXPECT_EQ(FindNameEntry(entries, "[b].[x]", ""), 1);
    EXPECT_EQ(FindNameEntry(entries, "x", "b"), 1);
    EXPECT_EQ(FindNameEntry(entries, "X", "A"), 0);
}

TEST_F(DmoNameLookup, AWholeNameWithAStopWinsOverASplit)
{
    // The unquoted text "a.x" equals entry 3's whole name and wins. Bracketing the parts forces a
    // split, giving owner a and name x, which is index 0.
    EXPECT_EQ(FindNameEntry(entries, "a.x", ""), 3);
    EXPECT_EQ(FindNameEntry(entries, "[a].[x]", ""), 0);
}

// Names as the tree and the designer join them, owner and name as they are:
// a name that starts with a bracket, or holds brackets and stops, is found.
TEST(DmoNameLookupJoined, NamesWithBracketsJoinedUnquotedAreFound)
{
    // Names here start with brackets or hold brackets, dots and quotes, as they appear when joined
    // to their owner without quoting.
    const std::vector<NameEntry> entries{{"[e]f", "dbo"}, {"[a]b", "dbo"}, {"a]b", "dbo"}, {"[x.y]", "dbo"},
                                         {"New T'1", "dbo"}};
    const struct {
        const char* text;
        long found;
    } cases[] = {
        {"dbo.[e]f", 0}, {"[e]f", 0},     {"dbo.[a]b", 1},  {"[dbo].[[a]]b]", 1}, {"dbo.a]b", 2},
        {"dbo.[x.y]", 3}, {"dbo.New T'1", 4}, {"dbo.[e]", -1}, {"dbo.e", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNameEntry(entries, c.text, ""), c.found) << c.text;
}

TEST_F(DmoNameLookup, BareNamesAndMisses)
{
    EXPECT_EQ(FindNameEntry(entries, "y", ""), 2);
    // A bare name held by two owners gives the first match, index 0.
    EXPECT_EQ(FindNameEntry(entries, "x", ""), 0);
    EXPECT_EQ(FindNameEntry(entries, "z", ""), -1);
    EXPECT_EQ(FindNameEntry(entries, "c.x", ""), -1);
    // An owner that does not hold the name gives -1, even though the name exists under another
    // owner.
    EXPECT_EQ(FindNameEntry(entries, "y", "a"), -1);
}

TEST(DmoServerList, ReadsSectionsOtherThanGlobalOnce)
{
    const char* text = "[global]\n tds version = 7.3\n# [commented]\n[Prod Server]\n host = 10.0.0.1\n"
                       "  [backup]  \n[prod server]\n";
    // The global section and commented lines are skipped, and names are trimmed. A repeat that
    // differs only in case is dropped, and the first spelling is kept.
    EXPECT_EQ(ServerSectionsOf(text), (std::vector<std::string>{"Prod Server", "backup"}));
}

// The list offers servers a user can reach: not the examples the driver's
// configuration ships, not hosts no lookup answers.
TEST(DmoServerList, LeavesOutShippedExamplesAndHostsThatDoNotResolve)
{
    const char* text = "[global]\n host = global.example\n[egServer50]\n host = symachine.domain.com\n"
                       "[egServer73]\n\thost = ntmachine.domain.com\n[Prod]\n  HOST = db1\n[gone]\n host = nowhere\n"
                       "[local]\n[egServerX]\n host = db1\n";
    // The host key is matched regardless of case and leading whitespace. Six sections remain
    // because global is excluded.
    const std::vector<ServerSection> sections = ServerSectionsWithHostsOf(text);
    ASSERT_EQ(sections.size(), 6u);
    EXPECT_EQ(sections[2].host, "db1");
    EXPECT_EQ(sections[3].host, "nowhere");
    EXPECT_EQ(sections[4].host, "local") << "a section without a host names itself";
    std::vector<std::string> asked;
    // The resolver records every host it is asked about, so the test can show which hosts were
    // looked up.
    const auto resolves = [&](const std::string& host) {
        asked.push_back(host);
        return host != "nowhere";
    };
    // The two egServer example sections are dropped without being looked up. "gone" is dropped
    // because its host fails the resolver. egServerX stays even though its name resembles the
    // examples.
    EXPECT_EQ(ReachableServerNames(sections, resolves), (std::vector<std::string>{"Prod", "local", "egServerX"}));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "symachine.domain.com"), 0) << "examples are not even looked up";
    // Unlike the lambda above, HostResolves does a real lookup, here on localhost.
    EXPECT_TRUE(HostResolves("localhost"));
}

} // namespace dmonames
