// Keys and checks left out of replication keep NOT FOR REPLICATION in the
// table's script, so that running the script makes them so again.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/dmo/DmoTestSupport.h"

namespace dmoreplscript {

using namespace SQLDMO;
using dmotest::Text;

// Each test gets a child table with one foreign key and one check left out of replication and one
// of each kept in, so the four constraint flags can be told apart.
class DmoReplicationScript : public dmotest::ScriptFixture {
protected:
    void SetUp() override
    {
        Login();
        // The db_id guard lets SetUp run even when the database is already there.
        server->ExecuteImmediate("if db_id('DmoReplScript') is null create database DmoReplScript");
        OpenDatabase("DmoReplScript");
        database->ExecuteImmediate(
            "create table ReplParent (id int not null constraint PK_ReplParent primary key)\n"
            "create table ReplChild (id int not null, "
            "parent int null constraint FK_ReplChild_Out references ReplParent (id) on delete cascade "
            "not for replication, "
            "other int null constraint FK_ReplChild_In references ReplParent (id), "
            "qty int null constraint CK_ReplChild_Out check not for replication (qty > 0), "
            "size int null constraint CK_ReplChild_In check (size < 10))");
    }
    void TearDown() override
    {
        // TearDown is skipped when no server connection exists; it switches to master first
        // because a database in use cannot be dropped.
        if (server)
            server->ExecuteImmediate("use master; drop database DmoReplScript");
    }
    // CnstIsNotRepl of each constraint, in the order named.
    std::string NotRepl()
    {
        std::string flags;
        for (const char* name : {"FK_ReplChild_Out", "FK_ReplChild_In", "CK_ReplChild_Out", "CK_ReplChild_In"}) {
            _QueryResultsPtr state = database->ExecuteWithResults(
                ("select OBJECTPROPERTY(object_id('" + std::string(name) + "'), 'CnstIsNotRepl')").c_str());
            // OBJECTPROPERTY gives 1 or 0 in row 1, column 1, so the result is one digit per
            // constraint, e.g. "1010".
            flags += std::to_string(state->GetColumnLong(1, 1));
        }
        return flags;
    }
};

TEST_F(DmoReplicationScript, TheScriptKeepsWhichConstraintsAreLeftOutOfReplication)
{
    // In the order NotRepl reads them, the two "_Out" constraints give 1 and the two "_In"
    // constraints give 0.
    ASSERT_EQ(NotRepl(), "1010");
    _TablePtr child = database->GetTables()->Item("ReplChild");
    const std::string script = Text(child->Script(SQLDMOScript_Default, vtMissing, 4));
    EXPECT_NE(script.find("REFERENCES [dbo].[ReplParent] ([id]) ON DELETE CASCADE NOT FOR REPLICATION"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("CONSTRAINT [CK_ReplChild_Out] CHECK NOT FOR REPLICATION ("), std::string::npos) << script;
    EXPECT_NE(script.find("CONSTRAINT [CK_ReplChild_In] CHECK ("), std::string::npos) << script;
    // Exactly the two left out say so.
    size_t count = 0;
    // Each search starts one past the last match, so every occurrence is counted once.
    for (size_t at = script.find("NOT FOR REPLICATION"); at != std::string::npos;
         at = script.find("NOT FOR REPLICATION", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << script;
    // Rebuilding the table from the script alone shows the flags come back from the text and not
    // from the old table.
    child->Remove();
    RunScript(script);
    EXPECT_EQ(NotRepl(), "1010");
}

} // namespace dmoreplscript
