// A batch with GO lines runs as its batches, one after another on the
// window's own session, every result and message shown.
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

class QueryWindowScript : public QueryWindowTest {};

TEST_F(QueryWindowScript, EachBatchRunsInTurnAndACountedGoRepeatsIt)
{
    RunBatchAsIs(window, "create table GoCounted (n int)\nGO\ninsert GoCounted values (1)\nGO 3\n"
                         "select count(*) as c from GoCounted\ngo\nselect 'x\nGO\n' as w -- GO\n/* GO\nGO */\n");
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch completed");
    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(Cells(grids[0]), (std::vector<Lines>{{"3"}}));
    EXPECT_EQ(Cells(grids[1]), (std::vector<Lines>{{"x\nGO\n"}}));
    const std::string one = "[1 row(s) affected (application specific)]";
    EXPECT_EQ(OutputLines(), (Lines{one, one, one, one, one}));
}

// A rename the server refuses shows its message in Output, and only that:
// no empty line after it.
TEST_F(QueryWindowScript, ARefusedRenameShowsItsMessageAlone)
{
    RunOnServerOnce("create table RenameKept (a int, b int)\ncreate table RenameOther (a int)\n"
                    "create index IX_KeptA on RenameKept (a)\ncreate index IX_KeptB on RenameKept (b)");
    const struct {
        const char* batch;
        const char* message;
    } cases[] = {
        {"exec sp_rename 'RenameKept', 'RenameOther'",
         "Error: The new name 'RenameOther' is already in use as a OBJECT name and would cause a duplicate that is "
         "not permitted."},
        {"exec sp_rename 'RenameNowhere', 'RenameNew'",
         "Either the parameter @objname is ambiguous or the claimed @objtype (OBJECT) is wrong."},
        {"exec sp_rename 'RenameKept.IX_None', 'IX_New', 'INDEX'",
         "Either the parameter @objname is ambiguous or the claimed @objtype (INDEX) is wrong."},
        {"exec sp_rename 'RenameKept.IX_KeptA', 'IX_KeptB', 'INDEX'",
         "Error: The new name 'IX_KeptB' is already in use as a INDEX name and would cause a duplicate that is "
         "not permitted."},
        {"sp_rename 'RenameKept.c', 'd', 'COLUMN'",
         "Either the parameter @objname is ambiguous or the claimed @objtype (COLUMN) is wrong."},
        {"exec sp_rename 'RenameKept.a', 'b', 'COLUMN'",
         "Error: The new name 'b' is already in use as a COLUMN name and would cause a duplicate that is not "
         "permitted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        ClearOutput();
        RunBatch(window, c.batch);
        EXPECT_EQ(OutputLines(), (Lines{c.message}));
    }
}

// The grids of a script's batches are numbered on from those before, and the
// result pane names the one the user brings to the front among them all.
TEST_F(QueryWindowScript, TheResultPaneNumbersTheGridsOfAllItsBatches)
{
    RunBatchAsIs(window, "select 1 as a\ngo\nselect 2 as b, 3 as c union all select 4, 5\ngo\nselect 6 as d\n");
    ASSERT_EQ(ResultGrids(window).size(), 3u);
    struct Case {
        int tab;
        const char* info;
    };
    for (const Case& c : {Case{1, "Results Grid #2 of 3; 2 row(s); 2 col(s)"},
                          Case{2, "Results Grid #3 of 3; 1 row(s); 1 col(s)"},
                          Case{0, "Results Grid #1 of 3; 1 row(s); 1 col(s)"}}) {
        SCOPED_TRACE(c.tab);
        window->m_pResultView->SetActiveView(c.tab);
        PumpApp();
        EXPECT_EQ(std::string(window->m_strResultInfo), c.info);
    }
    RunBatchAsIs(window, "select 7 as e\ngo\nselect 8 as f\n");
    EXPECT_EQ(std::string(window->m_strResultInfo), "Results Grid #1 of 2; 1 row(s); 1 col(s)");
}

TEST_F(QueryWindowScript, AFailingBatchIsNamedAndTheNextStillRuns)
{
    RunBatchAsIs(window, "select 1 as a\nGO\nselect * from NoSuchTableOfGo\nGO\nselect 2 as b\n");
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch completed with errors");
    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(Cells(grids[0]), (std::vector<Lines>{{"1"}}));
    EXPECT_EQ(Cells(grids[1]), (std::vector<Lines>{{"2"}}));
    const std::string one = "[1 row(s) affected (application specific)]";
    EXPECT_EQ(OutputLines(), (Lines{one, "Invalid object name 'NoSuchTableOfGo'.",
                                    "Batch 2 of 3, from line 3, ended with errors.", one}));
}

// Every batch that fails says so, whichever way it failed and however many
// failed before it: a statement's own error, an error it raised, an object
// the server could not find.
TEST_F(QueryWindowScript, EveryFailingBatchIsNamed)
{
    RunBatchAsIs(window, "select 1/0 as a\nGO\nselect 1 as b\nGO\nraiserror('late', 16, 1)\nGO\n"
                         "select * from NoSuchTableOfGo\n");
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch completed with errors");
    Lines named;
    for (const std::string& line : OutputLines())
        if (line.rfind("Batch ", 0) == 0)
            named.push_back(line);
    EXPECT_EQ(named, (Lines{"Batch 1 of 4, from line 1, ended with errors.",
                            "Batch 3 of 4, from line 5, ended with errors.",
                            "Batch 4 of 4, from line 7, ended with errors."}))
        << ::testing::PrintToString(OutputLines());
}

// What the object commands hand over (a definition ending in GO, then its
// use) runs on the session, whose database a USE in an earlier batch set.
TEST_F(QueryWindowScript, ADefinitionEndingInGoAndAUseCarryOverToTheNextBatch)
{
    RunBatchAsIs(window, "use master\nGO\ncreate procedure GoMadeHere as select db_name() as d\nGO\n"
                         "exec GoMadeHere\nGO\n");
    EXPECT_EQ(std::string(window->m_strStatus), "Query batch completed");
    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(Cells(grids[0]), (std::vector<Lines>{{"master"}}));
    EXPECT_EQ(std::string(window->m_strCurrentDatabase), "master");
    RunBatchAsIs(window, "drop procedure GoMadeHere\n");
}

TEST_F(QueryWindowScript, OnlyGoLinesRunNothing)
{
    RunBatchAsIs(window, "select 5 as five");
    ClearOutput();
    window->m_pQueryView->GetBatchView()->GetEditCtrl()->SetText("GO\n  \ngo 2\n");
    PressKey(VK_F5);
    EXPECT_FALSE(window->m_bExecuting);
    EXPECT_TRUE(OutputLines().empty());
}

}  // namespace
}  // namespace querytest
