// Parse (Ctrl+F5): the server checks the text and runs none of it, whatever
// the text holds; the window's session is as it was for the next F5.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include "platform/server/BatchRecorder.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

// What a parsed text must not have done, read by F5 in the same window: no
// row, no object, no column, no changed procedure, the same database, no
// transaction. A session left parsing would show no rows at all.
constexpr const char* kProbe =
    "select (select count(*) from ParseTarget) as rows_in,"
    " (select count(*) from sysobjects where name like 'ParseMade%') as made,"
    " (select count(*) from master..sysobjects where name like 'ParseMade%') as made_in_master,"
    " (select count(*) from syscolumns where id = object_id('ParseTarget')) as columns_of,"
    " (select count(*) from syscomments where id = object_id('ParseKeep') and text like '%select 1 as kept%') as kept,"
    " db_name() as db, @@trancount as trancount";
const Lines kUntouched = {"0", "0", "0", "1", "1", "TarnSample", "0"};

constexpr const char* kNoError = "No error.";
constexpr const char* kSyntax = "Incorrect syntax near";

class QueryWindowParse : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        Reset();
    }

    // An empty ParseTarget and procedure ParseKeep, nothing else of the names
    // the texts use (left over from an earlier run or a parse that ran).
    void Reset()
    {
        for (const char* drop : {"drop table ParseTarget", "drop procedure ParseKeep", "drop procedure ParseMadeProc",
                                 "drop view ParseMadeView", "drop function ParseMadeFn", "drop default ParseMadeDefault",
                                 "drop rule ParseMadeRule", "drop table ParseMadeTable", "drop table ParseMadeInto",
                                 "drop table master..ParseMadeInMaster"}) {
            try {
                RunOnServer(drop);
            } catch (const _com_error&) {
            }
        }
        RunOnServer("create table ParseTarget (a int)\ncreate procedure ParseKeep as select 1 as kept");
    }

    // The Batch editor holds the text as it is; Ctrl+F5 and the program's loop.
    Lines Parse(const std::string& text)
    {
        window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nBatchTab);
        CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
        pEdit->SetText(text.c_str());
        pEdit->SetFocus();
        Pump();
        ClearOutput();
        PressKey(VK_F5, true);
        PumpApp();
        return OutputLines();
    }

    // Parse answers `answer` (exactly, or for an error its start) and F5 in
    // the same window then finds nothing of the text done.
    void ExpectParsedAndUntouched(const std::string& text, const char* answer)
    {
        Reset();
        const Lines output = Parse(text);
        ASSERT_EQ(output.size(), 1u) << ::testing::PrintToString(output);
        if (answer == kSyntax)
            EXPECT_EQ(output[0].rfind(kSyntax, 0), 0u) << output[0];
        else
            EXPECT_EQ(output[0], answer);
        EXPECT_EQ(std::string(window->m_strCurrentDatabase), "TarnSample");
        RunBatchAsIs(window, kProbe);
        const auto grids = ResultGrids(window);
        ASSERT_EQ(grids.size(), 1u) << "F5 after Parse brought no rows";
        EXPECT_EQ(Cells(grids[0]), (std::vector<Lines>{kUntouched}));
    }
};

TEST_F(QueryWindowParse, ParseAnswersForTheTextAloneAndRunsNoneOfIt)
{
    const struct {
        const char* text;
        // The one line Output shows: exactly, or (for an error) its start.
        const char* answer;
    } cases[] = {
        // A switch of the text's own, however written, cannot end the check.
        {"set [parseonly] off\nraiserror('Parse ran this statement', 16, 1)", kNoError},
        {"set parseonly off\ninsert into ParseTarget values (1)", kNoError},
        {"SET PARSEONLY OFF insert into ParseTarget values (1)", kNoError},
        {"Set ParseOnly Off; raiserror('Parse ran this statement', 16, 1)", kNoError},
        {"set \"parseonly\" off\ninsert into ParseTarget values (1)", kNoError},
        {"set [PARSEONLY] OFF create table ParseMadeTable (a int)", kNoError},
        {"set\n  parseonly\n  off\ninsert into ParseTarget values (1)", kNoError},
        {"set /* off */ parseonly -- on\n off;\ninsert into ParseTarget values (1)", kNoError},
        {"set nocount, parseonly off\ninsert into ParseTarget values (1)", kNoError},
        {"set noexec off\nset parseonly off\ninsert into ParseTarget values (1)", kNoError},
        {"set parseonly on\nset parseonly off\ninsert into ParseTarget values (1)", kNoError},
        {"if 1 = 1 set parseonly off\ninsert into ParseTarget values (1)", kNoError},
        {"exec('set parseonly off insert into ParseTarget values (1)')", kNoError},
        {"exec('set parseonly off')\ninsert into ParseTarget values (1)", kNoError},
        {"select 1\ngo\nset parseonly off\ngo\ninsert into ParseTarget values (1)", kNoError},
        // Statements that must start a batch.
        {"create procedure ParseMadeProc as select 1", kNoError},
        {"create view ParseMadeView as select 1 as a", kNoError},
        {"create function ParseMadeFn() returns int as begin return 1 end", kNoError},
        {"create trigger ParseMadeTrigger on ParseTarget for insert as select 1", kNoError},
        {"create default ParseMadeDefault as 0", kNoError},
        {"create rule ParseMadeRule as @v > 0", kNoError},
        {"alter procedure ParseKeep as select 2 as kept", kNoError},
        {"alter table ParseTarget add ParseMadeColumn int", kNoError},
        // The text's last statement is its own, not the start of something else.
        {"select 1 as a", kNoError},
        {"if 1=1", kSyntax},
        {"while 1=0", kSyntax},
        {"if 1=0 select 1 else", kSyntax},
        // Several batches; the first failing one answers.
        {"select 1\ngo\ncreate procedure ParseMadeProc as select 1\ngo\ninsert into ParseTarget values (1)", kNoError},
        {"insert into ParseTarget values (1)\ngo\nselec 1 frm\ngo\ncreate table ParseMadeTable (a int)", kSyntax},
        // What would change data, the catalogue, the database or the transaction.
        {"insert into ParseTarget values (1)", kNoError},
        {"create table ParseMadeTable (a int)", kNoError},
        {"select a into ParseMadeInto from ParseTarget", kNoError},
        {"use master", kNoError},
        {"use master\ncreate table ParseMadeInMaster (a int)", kNoError},
        {"begin transaction\ninsert into ParseTarget values (1)", kNoError},
        {"set implicit_transactions on\ninsert into ParseTarget values (1)", kNoError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectParsedAndUntouched(c.text, c.answer);
    }
}

// A switch glued to the token before it is a statement of its own to the
// server, whatever kind of token that is; it does not end the check either.
TEST_F(QueryWindowParse, ASwitchGluedToAnyTokenBeforeItDoesNotEndTheCheck)
{
    const char* const glued[] = {
        "print 1",       "print 1.",      "print 1.5",   "print .5",        "print 1e5",       "print 1.5E+2",
        "print 2e-1",    "print $1",      "print $1.5",  "print $.5",       "select 0x",       "select 0x1",
        "select 0xAB",   "select 0x1e",   "print 'a'",   "print ''",        "print N'a'",      "select 1 as [a]",
        "select 1 as \"a\"", "print 1/*c*/", "print 1--c\n", "print(1)",   "print -1",        "print 1;",
        "select 1 where 1<>1",
    };
    for (const char* before : glued) {
        for (const char* after : {"insert into ParseTarget values (1)", "create table ParseMadeTable (a int)"}) {
            const std::string text = std::string(before) + "set parseonly off\n" + after;
            SCOPED_TRACE(text);
            ExpectParsedAndUntouched(text, kNoError);
        }
    }
}

// The batches the window's session sends: the switch on and off as batches of
// their own around each of the text's batches, sent as written but for a
// switch of the text's own, which can only turn the check on.
TEST_F(QueryWindowParse, TheSwitchGoesAsBatchesOfItsOwnAroundTheTextsBatches)
{
    const struct {
        const char* text;
        Lines sent;
    } cases[] = {
        {"select 1 as a", {"SET PARSEONLY ON", "select 1 as a", "SET PARSEONLY OFF"}},
        {"select 1\ngo\ncreate procedure p as select 1\nGO 3\nif 1=1",
         {"SET PARSEONLY ON", "select 1\n", "create procedure p as select 1\n", "if 1=1", "SET PARSEONLY OFF"}},
        // A failing batch ends the check: the switch still goes off.
        {"selec 1 frm\ngo\nselect 2", {"SET PARSEONLY ON", "selec 1 frm\n", "SET PARSEONLY OFF"}},
        {"set [parseonly] off\nraiserror('x', 16, 1)",
         {"SET PARSEONLY ON", "set [parseonly] on \nraiserror('x', 16, 1)", "SET PARSEONLY OFF"}},
        {"Set \"ParseOnly\" Off;select 'set parseonly off' -- set parseonly off",
         {"SET PARSEONLY ON", "Set \"ParseOnly\" on ;select 'set parseonly off' -- set parseonly off",
          "SET PARSEONLY OFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tw::server::BatchRecorder recorder;
        Parse(c.text);
        EXPECT_EQ(recorder.Texts(), c.sent);
    }
}

// An empty editor parses nothing: no batch goes to the server, Output stays empty.
TEST_F(QueryWindowParse, AnEmptyEditorParsesNothing)
{
    tw::server::BatchRecorder recorder;
    EXPECT_EQ(Parse(""), Lines{});
    EXPECT_EQ(recorder.Texts(), Lines{});
}

// The window's commands, idle, while a batch runs and after its session was
// lost: Execute, Cancel and Parse always at hand and never checked; Pause only
// while a batch runs; Select Database and New Query Window only on an open
// session, Select Database not while a batch runs.
TEST_F(QueryWindowParse, TheWindowsCommandsAreEnabledAsTheWindowsStateSays)
{
    struct CommandCase {
        UINT command;
        bool idle;
        bool running;
        bool closed;
    };
    const CommandCase cases[] = {
        {ID_QUERY_EXECUTE, true, true, true},
        {ID_QUERY_CANCEL, true, true, true},
        {ID_QUERY_PARSE, true, true, true},
        {ID_QUERY_PAUSE, false, true, false},
        {ID_QUERY_SELECT_DATABASE, true, false, false},
        {ID_QUERY_NEW_WINDOW, true, true, false},
    };
    const auto expect = [&](const char* state, bool CommandCase::*column) {
        SCOPED_TRACE(state);
        for (const auto& c : cases) {
            const CommandState got = StateOf(window, c.command);
            EXPECT_EQ(bool(got.enabled), c.*column) << c.command;
            if (c.command != ID_QUERY_PAUSE) {
                EXPECT_EQ(got.checked, 0) << c.command;
            }
        }
    };
    expect("idle", &CommandCase::idle);
    ExecuteAtOnce("waitfor delay '00:10:00' select 1 as late");
    ASSERT_TRUE(PumpUntil([&] { return bool(window->m_bExecuting); }));
    expect("running", &CommandCase::running);
    Command(ID_QUERY_CANCEL);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    RunBatchAsIs(window, "select @@spid as s");
    const std::string spid = Cells(ResultGrids(window).at(0)).at(0).at(0);
    RunOnServer("kill " + spid);
    RunBatchAsIs(window, "select 1 as one");
    ASSERT_NE(window->m_nConnectionState, ADODB::adStateOpen);
    expect("closed", &CommandCase::closed);
}

}  // namespace
}  // namespace querytest
