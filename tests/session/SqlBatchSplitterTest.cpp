// Cutting a script at its GO lines, as the query window and the script file
// executor both do.
#include <gtest/gtest.h>

#include "session/SqlBatchSplitter.h"

namespace {

struct SplitCase {
    const char* name;
    const char* script;
    std::vector<SqlBatch> batches;
};

TEST(SqlBatchSplitter, GoLinesSeparateOnlyOutsideStringsNamesAndComments)
{
    const SplitCase cases[] = {
        {"no GO", "select 1\nselect 2", {{"select 1\nselect 2", 1, 1}}},
        {"GO in any case, blanks around", "select 1\n  gO \t\nselect 2\n",
         {{"select 1\n", 1, 1}, {"select 2\n", 3, 1}}},
        {"CR LF line ends", "select 1\r\nGO\r\nselect 2\r\n", {{"select 1\r\n", 1, 1}, {"select 2\r\n", 3, 1}}},
        {"a last GO and empty batches left out", "GO\n\nselect 1\nGO\n  \nGO\n", {{"\nselect 1\n", 2, 1}}},
        {"GO with a count", "insert t values (1)\nGO 3\nselect 1", {{"insert t values (1)\n", 1, 3}, {"select 1", 3, 1}}},
        {"GO and a comment", "select 1\nGO -- next\nselect 2", {{"select 1\n", 1, 1}, {"select 2", 3, 1}}},
        {"GO inside a string", "select 'a\nGO\nb'\nGO\nselect 2",
         {{"select 'a\nGO\nb'\n", 1, 1}, {"select 2", 5, 1}}},
        {"a doubled quote stays in the string", "select 'it''s\nGO\n'\nGO\nselect 2",
         {{"select 'it''s\nGO\n'\n", 1, 1}, {"select 2", 5, 1}}},
        {"GO inside a block comment, nested", "/* a /* b */\nGO\n*/ select 1\nGO\nselect 2",
         {{"/* a /* b */\nGO\n*/ select 1\n", 1, 1}, {"select 2", 5, 1}}},
        {"GO after a line comment's end", "select 1 -- it's\nGO\nselect 2", {{"select 1 -- it's\n", 1, 1}, {"select 2", 3, 1}}},
        {"GO inside a bracketed name", "select 1 as [x\nGO\n]\nGO", {{"select 1 as [x\nGO\n]\n", 1, 1}}},
        {"words that start with GO", "GOTO done\nGO5\ngo to\nselect 1",
         {{"GOTO done\nGO5\ngo to\nselect 1", 1, 1}}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitSqlBatches(c.script), c.batches) << c.name;
}

}  // namespace

// Parse keeps the check on: the text's own PARSEONLY OFF, however written,
// becomes ON, and nothing else changes: lines, columns and every other
// statement stay where they were.
TEST(SqlBatchSplitter, ParseOnlySwitchesOffBecomeOnAndNothingElseChanges)
{
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"set parseonly off\ncreate table t (a int)", "set parseonly on \ncreate table t (a int)"},
        {"SET /*x*/ PARSEONLY\r\n OFF;", "SET /*x*/ PARSEONLY\r\n on ;"},
        {"set [parseonly] off raiserror('x', 16, 1)", "set [parseonly] on  raiserror('x', 16, 1)"},
        {"Set \"ParseOnly\" Off", "Set \"ParseOnly\" on "},
        {"set noexec, [ParseOnly] OFF", "set noexec, [ParseOnly] on "},
        {"set parseonly [off]", "set parseonly [on] "},
        {"set -- off\n parseonly /* off */ off", "set -- off\n parseonly /* off */ on "},
        {"if 1=1 set parseonly off else set parseonly off", "if 1=1 set parseonly on  else set parseonly on "},
        {"set noexec, parseonly on", "set noexec, parseonly on"},
        {"set noexec off", "set noexec off"},
        {"set [parse only] off", "set [parse only] off"},
        {"select 'set parseonly off'", "select 'set parseonly off'"},
        {"set 'parseonly' off", "set 'parseonly' off"},
        {"-- set parseonly off\nselect 1", "-- set parseonly off\nselect 1"},
        {"select [set parseonly off]", "select [set parseonly off]"},
        {"exec('set parseonly off')", "exec('set parseonly off')"},
        {"set @parseonly = 1", "set @parseonly = 1"},
        {"set parseonly", "set parseonly"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepParseOnlyOn(c.text), c.kept) << c.text;
}

// The server ends a token where its kind ends, so a SET glued to the token
// before it is a statement of its own to the server, and its switch is found
// the same; a word that runs on into SET is no switch to either.
TEST(SqlBatchSplitter, ParseOnlySwitchesGluedToTheTokenBeforeThemAreFound)
{
    const struct {
        const char* glued;  // the text in front of "set parseonly off"
    } switched[] = {
        {"print 1"},       {"print 1."},        {"print 1.5"},       {"print .5"},       {"print 1e5"},
        {"print 1.5E+2"},  {"print 2e-1"},      {"print $1"},        {"print $1.5"},     {"print $.5"},
        {"select 0x"},     {"select 0x1"},      {"select 0xAB"},     {"select 0x1e"},    {"print 'a'"},
        {"print ''"},      {"print N'a'"},      {"select 1 as [a]"}, {"select 1 as \"a\""}, {"print 1/*c*/"},
        {"print 1--c\n"},  {"print(1)"},        {"print -1"},        {"print 1;"},       {"select 1 where 1<>1"},
    };
    for (const auto& c : switched) {
        const std::string text = std::string(c.glued) + "set parseonly off\ndelete from t";
        EXPECT_EQ(KeepParseOnlyOn(text), std::string(c.glued) + "set parseonly on \ndelete from t") << text;
    }
    // One word to the server, as to the text: no SET begins inside it.
    for (const char* text : {"print @vset parseonly off", "print @@spidset parseonly off", "select #tset parseonly off",
                             "select aset parseonly off", "select 1eset parseonly off"})
        EXPECT_EQ(KeepParseOnlyOn(text), text);
}

TEST(SqlBatchSplitter, BatchesThatMayChangeTheCatalogueAreToldApart)
{
    const struct {
        const char* batch;
        bool changes;
    } cases[] = {
        {"create table t (a int)", true},
        {"Drop Procedure p", true},
        {"alter view v as select 1 as a", true},
        {"exec sp_rename 'a', 'b'", true},
        {"select * into t2 from t", true},
        {"insert into t values (1)", false},
        {"select 'create table x' as s -- drop", false},
        {"select [drop] from t /* alter */", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchMayChangeCatalogue(c.batch), c.changes) << c.batch;
}
