// Names that need brackets and quotes in T-SQL (a "]", a "'" and blanks):
// typed in brackets they give the same lists and tips as plain names, and the
// server receives them quoted, with nothing else run.
#include "tests/sqleditor/CompletionNamesFixture.h"

#include <algorithm>

#include "sqleditor/FuncTipWnd.h"

using sqled_names_test::CompletionTest;

namespace {

// The fixture's objects have names with a "]", a "'" and a blank, so each must be written
// bracketed or quoted before T-SQL accepts it.
class CompletionQuotedNames : public CompletionTest {
protected:
    void SetUp() override
    {
        CompletionTest::SetUp();
        // Inside brackets "]]" stands for one "]", and inside a literal "''" stands for one "'";
        // the if-guards keep a rerun from failing on objects a previous run left behind.
        Run("if db_id('odd ]''db') is null create database [odd ]]'db]");
        Run("use [odd ]]'db]; if object_id('[odd ]]''table]') is null "
            "create table [odd ]]'table] ([col one] int, [it's] varchar(10))");
        // CREATE PROCEDURE must begin its own batch, so it runs through exec, and its quote is
        // doubled once more for the outer literal.
        Run("use [odd ]]'db]; if object_id('[odd ]]''proc]') is null "
            "exec('create procedure [odd ]]''proc] @p int, @q varchar(5) as select 1')");
        // The database list holds the name unquoted, as the server stores it.
        frame->m_DatabaseList.AddTail("odd ]'db");
        SwitchDatabase("odd ]'db");
        // Cleared so that TakeBatches in each test sees only the batches sent while typing.
        recorder->Clear();
    }

    bool Offered(const std::string& text)
    {
        const std::vector<std::string> texts = ListTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(CompletionQuotedNames, TheMapsKeepTheNamesUnquoted)
{
    // The names go in unbracketed and undoubled: the database with a trailing full stop, and again
    // with its owner.
    EXPECT_EQ(Code("odd ]'table"), CompletionTable);
    EXPECT_EQ(Code("odd ]'proc"), CompletionProcedure);
    EXPECT_EQ(Code("odd ]'db."), CompletionDatabase);
    EXPECT_EQ(Code("odd ]'db.dbo."), CompletionDatabaseUser);
}

TEST_F(CompletionQuotedNames, ABracketedTableListsItsColumns)
{
    Type("select * from [odd ]]'table].");
    EXPECT_TRUE(Offered("col one"));
    EXPECT_TRUE(Offered("it's"));
    // Exactly one batch: the database is bracketed in the use, and the table's quote is doubled
    // inside the object_id literal.
    EXPECT_EQ(TakeBatches(), std::vector<std::string>{
                                 "use [odd ]]'db]; Select name From syscolumns Where id = object_id('[odd ]]''table]');"});
}

TEST_F(CompletionQuotedNames, ABracketedProcedureShowsItsTip)
{
    Type("exec [odd ]]'proc] ");
    ASSERT_NE(edit->m_pFuncTipWnd, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(edit->m_pFuncTipWnd->m_dlgTip.m_wndText.GetSignature())),
              "int odd ]'proc (@p int, @q varchar(5))");
    // The procedure's name reaches sp_sproc_columns as a literal with its quote doubled, with no
    // brackets.
    EXPECT_EQ(TakeBatches(),
              std::vector<std::string>{"use [odd ]]'db]; Execute sp_sproc_columns 'odd ]''proc';"});
}

TEST_F(CompletionQuotedNames, ABracketedDatabaseListsItsOwnersAndFromElsewhereItsObjects)
{
    Type("select * from [odd ]]'db].");
    EXPECT_TRUE(Offered("dbo"));
    // The current database's owners are listed without any server read.
    EXPECT_TRUE(TakeBatches().empty());

    SwitchDatabase("TarnSample");
    recorder->Clear();
    CloseList();
    SetText("");
    Type("select * from [odd ]]'db]..");
    EXPECT_TRUE(Offered("odd ]'table"));
    EXPECT_TRUE(Offered("odd ]'proc"));
    const std::vector<std::string> batches = TakeBatches();
    ASSERT_EQ(batches.size(), 1u);
    // rfind with position 0 tests for a prefix: the objects are read under a use of the bracketed
    // database.
    EXPECT_EQ(batches[0].rfind("use [odd ]]'db];select name,xtype,type from sysobjects where ", 0), 0u);
}

TEST_F(CompletionQuotedNames, BracketsInsideLiteralsAndUnclosedNamesOfferNothing)
{
    // Each row must offer nothing and send nothing: a bracketed name inside a string literal, a
    // bracket never closed, and a closed name that matches no object of the fixture.
    const char* typed[] = {"select '[odd ]]''table]'.", "select * from [odd ]]'table.", "select [odd ]]]."};
    for (const char* text : typed) {
        CloseList();
        SetText("");
        Type(text);
        EXPECT_TRUE(MemberEntries().empty()) << text;
        EXPECT_TRUE(TakeBatches().empty()) << text;
    }
}

} // namespace
