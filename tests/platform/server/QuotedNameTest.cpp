// Names SQL Server allows between brackets, quotes, blanks and brackets
// included, in every kind of statement: each reaches the store spelled
// as the user wrote it, and nothing of the store's own texts comes back.
#include "ServerFixture.h"

namespace tw::server::test {
namespace {

struct QuotedName {
    const char* label;
    const char* name;
};

// `name` between brackets, a closing bracket doubled.
std::string Bracketed(const std::string& name)
{
    std::string out = "[";
    for (const char c : name)
        out += c == ']' ? std::string("]]") : std::string(1, c);
    return out + "]";
}

// `text` inside a literal: an apostrophe doubled.
std::string InLiteral(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out;
}

// The statement with each {B}, {L} and {N} filled with the name, and each
// {B:x}, {L:x} and {N:x} with the name followed by x: B bracketed, L
// bracketed within a literal, N bare within a literal (or as it is, `raw`,
// for what the server answers).
std::string Filled(const std::string& text, const std::string& name, bool raw = false)
{
    std::string out;
    size_t done = 0;
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', done)) {
        const size_t close = text.find('}', at);
        if (close == std::string::npos || close < at + 2 || std::string("BLN").find(text[at + 1]) == std::string::npos ||
            (close > at + 2 && text[at + 2] != ':'))
            break;
        const std::string whole = name + (close > at + 2 ? text.substr(at + 3, close - at - 3) : std::string());
        const char form = text[at + 1];
        out += text.substr(done, at - done) +
               (form == 'B'   ? Bracketed(whole)
                : form == 'L' ? InLiteral(Bracketed(whole))
                : raw         ? whole
                              : InLiteral(whole));
        done = close + 1;
    }
    return out + text.substr(done);
}

class QuotedNameTest : public ServerTest, public ::testing::WithParamInterface<QuotedName> {
protected:
    void TearDown() override { Run(Filled(kDropAll, GetParam().name)); }

    static constexpr const char* kDropAll =
        "IF OBJECT_ID('dbo.{L:C}') IS NOT NULL DROP TABLE dbo.{B:C} "
        "IF OBJECT_ID('dbo.{L:V}') IS NOT NULL DROP VIEW dbo.{B:V} "
        "IF OBJECT_ID('dbo.{L:P}') IS NOT NULL DROP PROCEDURE dbo.{B:P} "
        "IF OBJECT_ID('dbo.{L:Q}') IS NOT NULL DROP PROCEDURE dbo.{B:Q} "
        "IF OBJECT_ID('dbo.{L:Q2}') IS NOT NULL DROP PROCEDURE dbo.{B:Q2} "
        "IF OBJECT_ID('dbo.{L:W}') IS NOT NULL DROP VIEW dbo.{B:W} "
        "IF OBJECT_ID('dbo.{L:W2}') IS NOT NULL DROP VIEW dbo.{B:W2} "
        "IF OBJECT_ID('dbo.{L}') IS NOT NULL DROP TABLE dbo.{B} "
        "IF OBJECT_ID('dbo.{L: 2}') IS NOT NULL DROP TABLE dbo.{B: 2} "
        "IF OBJECT_ID('dbo.{L:D}') IS NOT NULL DROP DEFAULT dbo.{B:D}";
};

// Each statement and what it answers: "" for success without rows, else its
// rows as Outcome() joins them, or the first error.
struct NameStatement {
    const char* batch;
    const char* outcome;
};

const NameStatement kStatements[] = {
    {"CREATE TABLE dbo.{B} (id int NOT NULL CONSTRAINT {B:K} UNIQUE, {B} int NULL, "
     "v varchar(10) NULL CONSTRAINT {B:F} DEFAULT 'it''s', d datetime NULL)",
     ""},
    // A view and a procedure on the table from the start: the table's changes keep them working.
    {"CREATE VIEW dbo.{B:W} AS SELECT id, {B} FROM dbo.{B} WHERE {B} > 0", ""},
    {"CREATE PROCEDURE dbo.{B:Q} AS SELECT count(*) FROM dbo.{B:W}", ""},
    {"INSERT INTO dbo.{B} (id, {B}, d) VALUES (1, 2, '20240105')", ""},
    {"SELECT id, {B}, v, CONVERT(varchar(10), d, 112) FROM dbo.{B}", "1|2|it's|20240105"},
    {"SELECT name FROM sysobjects WHERE id = OBJECT_ID('dbo.{L}')", "{N}"},
    {"SELECT name FROM syscolumns WHERE id = OBJECT_ID('{L}') AND colid = 2", "{N}"},
    // A plain column added, then the changes that make the table anew.
    {"ALTER TABLE dbo.{B} ADD y int NULL", ""},
    {"ALTER TABLE dbo.{B} ADD n int IDENTITY(1, 1) NOT NULL", ""},
    {"ALTER TABLE dbo.{B} ALTER COLUMN {B} bigint NULL", ""},
    {"ALTER TABLE dbo.{B} ALTER COLUMN d smalldatetime NULL", ""},
    {"ALTER TABLE dbo.{B} ADD CONSTRAINT {B:CK} CHECK ({B} > 0)", ""},
    {"ALTER TABLE dbo.{B} ADD CONSTRAINT {B:CX} CHECK ({B} > 100)",
     "547 The ALTER TABLE statement conflicted with the CHECK constraint \"{N:CX}\". The conflict occurred in database "
     "\"TarnSample\", table \"dbo.{N}\", column '{N}'."},
    {"ALTER TABLE dbo.{B} NOCHECK CONSTRAINT {B:CK}", ""},
    {"ALTER TABLE dbo.{B} CHECK CONSTRAINT {B:CK}", ""},
    {"ALTER TABLE dbo.{B} ADD CONSTRAINT {B:DF} DEFAULT 7 FOR y", ""},
    {"INSERT INTO dbo.{B} (id, {B}) VALUES (2, 3)", ""},
    {"SELECT id, {B}, v, y, n FROM dbo.{B} ORDER BY id", "1|2|it's|NULL|1;2|3|it's|7|2"},
    {"INSERT INTO dbo.{B} (id, {B}) VALUES (3, 0)",
     "547 The INSERT statement conflicted with the CHECK constraint \"{N:CK}\". The conflict occurred in database "
     "\"TarnSample\", table \"dbo.{N}\", column '{N}'."},
    {"CREATE INDEX {B:IX} ON dbo.{B} (y)", ""},
    {"ALTER TABLE dbo.{B} ALTER COLUMN d datetime NULL", ""},
    {"SELECT name FROM sysindexes WHERE id = OBJECT_ID('dbo.{L}') AND name = '{N:IX}'", "{N:IX}"},
    {"CREATE TABLE dbo.{B:C} (id int NOT NULL CONSTRAINT {B:FK} REFERENCES dbo.{B} (id))", ""},
    {"INSERT INTO dbo.{B:C} VALUES (1)", ""},
    {"CREATE VIEW dbo.{B:V} AS SELECT id, {B} FROM dbo.{B}", ""},
    {"SELECT {B} FROM dbo.{B:V} WHERE id = 1", "2"},
    {"CREATE PROCEDURE dbo.{B:P} @id int = 1 AS SELECT {B} FROM dbo.{B} WHERE id = @id", ""},
    {"EXEC dbo.{B:P} 2", "3"},
    {"CREATE TRIGGER dbo.{B:T} ON dbo.{B} FOR UPDATE AS INSERT INTO dbo.{B:C} SELECT id FROM inserted", ""},
    {"UPDATE dbo.{B} SET v = 'x' WHERE id = 1", ""},
    {"SELECT id FROM dbo.{B:C} ORDER BY id", "1;1"},
    {"CREATE DEFAULT dbo.{B:D} AS 5", ""},
    {"EXEC sp_bindefault 'dbo.{L:D}', 'dbo.{L}.{L}'", ""},
    {"EXEC sp_unbindefault 'dbo.{L}.{L}'", ""},
    {"EXEC sp_addextendedproperty 'MS_Description', 'it''s {N}', 'user', 'dbo', 'table', '{N}', 'column', '{N}'",
     ""},
    {"SELECT objname, CAST(value AS varchar(60)) FROM ::fn_listextendedproperty(NULL, 'user', 'dbo', 'table', "
     "'{N}', 'column', DEFAULT)",
     "{N}|it's {N}"},
    {"SELECT id, {B} FROM dbo.{B:W} ORDER BY id", "1|2;2|3"},
    {"EXEC dbo.{B:Q}", "2"},
    {"EXEC sp_helptext 'dbo.{L:P}'", "CREATE PROCEDURE dbo.{B:P} @id int = 1 AS SELECT {B} FROM dbo.{B} WHERE id = @id"},
    {"EXEC sp_rename 'dbo.{L}.{L}', '{N} 2', 'COLUMN'", ""},
    {"EXEC sp_rename 'dbo.{L}', '{N} 2'", ""},
    {"ALTER TABLE dbo.{B: 2} ADD z int NULL", ""},
    {"ALTER TABLE dbo.{B: 2} ALTER COLUMN z varchar(5) NULL", ""},
    {"ALTER TABLE dbo.{B: 2} DROP CONSTRAINT {B:CK}", ""},
    {"SELECT id, {B: 2}, z FROM dbo.{B: 2} ORDER BY id", "1|2|NULL;2|3|NULL"},
    {"SELECT objname FROM ::fn_listextendedproperty(NULL, 'user', 'dbo', 'table', '{N: 2}', 'column', DEFAULT)", "{N: 2}"},
    {"DROP INDEX dbo.{B: 2}.{B:IX}", ""},
    {"ALTER TABLE dbo.{B: 2} DROP COLUMN z", ""},
    {"DROP TRIGGER dbo.{B:T}", ""},
    {"EXEC sp_rename 'dbo.{L:W}', '{N:W2}'", ""},
    // The view reads the table and column by the names they had: it no longer binds.
    {"SELECT count(*) FROM dbo.{B:W2}", "208 Invalid object name 'dbo.{N}'."},
    {"EXEC sp_rename 'dbo.{L:Q}', '{N:Q2}'", ""},
    {"EXEC sp_helpindex 'dbo.{L: 2}'", "{N:K}|nonclustered, unique, unique key located on PRIMARY|id"},
    {"DROP VIEW dbo.{B:V}", ""},
    {"DROP VIEW dbo.{B:W2}", ""},
    {"DROP PROCEDURE dbo.{B:Q2}", ""},
    {"DROP PROCEDURE dbo.{B:P}", ""},
    {"DROP TABLE dbo.{B:C}", ""},
    {"DROP TABLE dbo.{B: 2}", ""},
    {"SELECT count(*) FROM sysobjects WHERE LEFT(name, LEN('{N}')) = '{N}' AND xtype <> 'D '", "0"},
};

TEST_P(QuotedNameTest, EveryStatementTakesTheName)
{
    const std::string name = GetParam().name;
    for (const NameStatement& s : kStatements) {
        const std::string batch = Filled(s.batch, name);
        SCOPED_TRACE(batch);
        const BufferedSink sink = Run(batch);
        std::string outcome = Outcome(sink);
        // sp_helptext gives the text in lines of its own.
        if (batch.rfind("EXEC sp_helptext", 0) == 0)
            while (!outcome.empty() && (outcome.back() == '\n' || outcome.back() == '\r'))
                outcome.pop_back();
        ASSERT_EQ(outcome, Filled(s.outcome, name, true)) << Describe(sink);
    }
}

TEST_P(QuotedNameTest, SpHelpDescribesTheTable)
{
    const std::string name = GetParam().name;
    ASSERT_EQ(Outcome(Run(Filled("CREATE TABLE dbo.{B} ({B} int NULL)", name))), "");
    const BufferedSink sink = Run(Filled("EXEC sp_help 'dbo.{L}'", name));
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    ASSERT_GE(sink.resultSets.size(), 2u);
    EXPECT_EQ(Rows(sink.resultSets[0]).at(0).substr(0, name.size() + 4), name + "|dbo");
    EXPECT_EQ(Rows(sink.resultSets[1]).at(0).substr(0, name.size() + 4), name + "|int");
}

INSTANTIATE_TEST_SUITE_P(Names, QuotedNameTest,
                         ::testing::Values(QuotedName{"Plain", "QPlain"}, QuotedName{"Apostrophe", "New T'1"}, QuotedName{"TwoApostrophes", "Q''T"},
                                           QuotedName{"DoubleQuote", "Q\"T"}, QuotedName{"Blanks", "Q  T"},
                                           QuotedName{"ClosingBracket", "Q]T"}, QuotedName{"OpeningBracket", "Q[T"},
                                           QuotedName{"LeadingDigit", "1QT"}, QuotedName{"Dot", "Q.T"},
                                           QuotedName{"Unicode", "Q\xC3\xBC\xE2\x82\xAC" "T"},
                                           QuotedName{"AllAtOnce", "1 '\"]["}),
                         [](const ::testing::TestParamInfo<QuotedName>& info) { return std::string(info.param.label); });

// What the store refuses comes back as the server's own errors: a number and
// its text, never the store's wording.
INSTANTIATE_TEST_SUITE_P(
    StoreRefusals, StatementTest,
    ::testing::Values(
        StatementCase{"SELECT 1 UNION SELECT 1, 2",
                      "205 All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number "
                      "of expressions in their target lists."},
        StatementCase{"SELECT 1 INTERSECT SELECT 1, 2",
                      "205 All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number "
                      "of expressions in their target lists."},
        StatementCase{"SELECT (SELECT 1, 2)", "116 Only one expression can be specified in the select list when the "
                                              "subquery is not introduced with EXISTS."},
        StatementCase{"SELECT 1 WHERE 1 IN (SELECT 1, 2)", "116 Only one expression can be specified in the select "
                                                           "list when the subquery is not introduced with EXISTS."}),
    StatementCaseName);

// A refusal no rule names: SQL Server's word for a statement it could not prepare.
TEST_F(ServerTest, ARefusalWithoutAMatchingErrorIsAStatementThatCouldNotBePrepared)
{
    // More columns than the engine gives a result.
    std::string batch = "SELECT 1";
    for (int i = 0; i < 2100; ++i)
        batch += ", 1";
    EXPECT_EQ(Outcome(Run(batch)), "8180 Statement(s) could not be prepared.");
}

} // namespace
} // namespace tw::server::test
