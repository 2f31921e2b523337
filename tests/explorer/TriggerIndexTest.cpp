// The Trigger and Index popups of the object tree: scripts into a new query
// window, drops, rebuilding an index and refilling the sub-folder.
#include <algorithm>

#include "platform/server/BatchRecorder.h"
#include "session/ChildFrame.h"
#include "session/VelQryViews.h"
#include "tests/explorer/ExplorerFixture.h"
#include "tests/explorer/ModalScript.h"

namespace explorertest {
namespace {

// Adds helpers to make a throwaway table on the server with one index and one trigger, and to read
// the tree's entries under one of its sub-folders.
class TriggerIndexTest : public ScriptedExplorerTest {
protected:
    // A table of its own with an index and a trigger, and its entries filled.
    void MakeTable(const std::string& table)
    {
        RunOnServer("CREATE TABLE dbo." + table + " (a int NOT NULL, b int NULL)", kFixtureDatabase);
        // The drop is registered straight after the create, so the table is removed even if a
        // later step fails. Dropping the table also drops its index and trigger.
        UndoAfterwards("DROP TABLE dbo." + table);
        RunOnServer("CREATE INDEX IX_" + table + " ON dbo." + table + " (b)", kFixtureDatabase);
        RunOnServer("CREATE TRIGGER dbo.trg_" + table + " ON dbo." + table + " FOR INSERT AS SELECT 1",
                    kFixtureDatabase);
    }

    std::vector<std::string> EntriesOf(const std::string& table, const char* subFolder)
    {
        // Gives the texts of the children under the table's Trigger or Index folder.
        return Children({kFixtureDatabase, "User Table", ("dbo." + table).c_str(), subFolder});
    }
};

struct EntryCase {
    const char* name;
    const char* subFolder;
    const char* entryPrefix;  // "IX_" or "trg_"
    UINT drop;
    UINT refresh;
    const char* dropped;
    // The start of a count query; the quoted entry name is appended to it to finish the statement.
    const char* gone;  // count of the entry on the server afterwards
    const char* kind;  // as the question names it
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryDropTest : public TriggerIndexTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryDropTest, DropRemovesItAndRefreshTakesTheEntryAway)
{
    const EntryCase& c = GetParam();
    // Each case gets its own table, for example DropTrigger with the entry trg_DropTrigger, so the
    // cases do not touch each other's objects.
    const std::string table = std::string("Drop") + c.name;
    MakeTable(table);
    const std::string entry = c.entryPrefix + table;
    HTREEITEM hEntry = Filled({kFixtureDatabase, "User Table", ("dbo." + table).c_str(), c.subFolder, entry.c_str()});
    ASSERT_NE(hEntry, nullptr) << ::testing::PrintToString(EntriesOf(table, c.subFolder));
    const std::string question = std::string("Drop the ") + c.kind + " " + entry + "? This cannot be undone.";
    // Presses are used in the order the boxes appear. The first run answers No, so the entry must
    // still be counted as 1.
    script.Press(IDNO);
    RunCommand(hEntry, c.drop);
    EXPECT_EQ(Scalar(c.gone + ("'" + entry + "'")), "1") << "No keeps it";
    // The second run answers Yes to the question and then OK to the message reporting the drop.
    script.Press(IDYES);
    script.Press(IDOK);
    RunCommand(hEntry, c.drop);
    // The log holds the question once per run, then the success text from the second run.
    EXPECT_EQ(script.Log(), (std::vector<std::string>{question, question, c.dropped}));
    EXPECT_EQ(Scalar(c.gone + ("'" + entry + "'")), "0");
    std::vector<std::string> entries = EntriesOf(table, c.subFolder);
    // Dropping does not change the tree; the entry stays listed until a refresh.
    EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << "kept until refreshed";
    RunCommand(hEntry, c.refresh);
    entries = EntriesOf(table, c.subFolder);
    EXPECT_EQ(std::find(entries.begin(), entries.end(), entry), entries.end()) << ::testing::PrintToString(entries);
    // The refilled folder holds real entries only, with no OBJTREE_DUMMY_ITEM left in it.
    EXPECT_EQ(std::find(entries.begin(), entries.end(), std::string(OBJTREE_DUMMY_ITEM)), entries.end());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryDropTest,
    ::testing::Values(EntryCase{"Trigger", "Trigger", "trg_", 40096, 40097, "Successed to remove this trigger!",
                                "select count(*) from sysobjects where xtype = 'TR' and name = ", "trigger"},
                      EntryCase{"Index", "Index", "IX_", 40070, 40073, "Successed to remove this index!",
                                "select count(*) from sysindexes where name = ", "index"}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// Refresh reads the sub-folder again: what another connection added shows.
TEST_F(TriggerIndexTest, RefreshShowsWhatWasAddedMeanwhile)
{
    MakeTable("Grown");
    HTREEITEM hEntry = Filled({kFixtureDatabase, "User Table", "dbo.Grown", "Index", "IX_Grown"});
    ASSERT_NE(hEntry, nullptr);
    // The index is made directly on the server after the tree was filled, so only a refresh can
    // list it.
    RunOnServer("CREATE INDEX IX_Grown_a ON dbo.Grown (a)", kFixtureDatabase);
    RunCommand(hEntry, 40073);
    EXPECT_EQ(EntriesOf("Grown", "Index"), (std::vector<std::string>{"IX_Grown", "IX_Grown_a"}));
    // Refresh shows no message box.
    EXPECT_TRUE(script.Log().empty());
}

TEST_F(TriggerIndexTest, RebuildIndexRunsTheRebuildOnTheTable)
{
    HTREEITEM hEntry = Filled({kFixtureDatabase, "User Table", "dbo.Orders", "Index", "IX_Orders_PartID"});
    ASSERT_NE(hEntry, nullptr);
    script.Press(IDOK);
    // The recorder is made just before the command, so the statements it collects are the ones
    // that command sends.
    tw::server::BatchRecorder recorder;
    RunCommand(hEntry, 40072);
    EXPECT_EQ(script.Log(), std::vector<std::string>{"Successed to rebuild this index!"});
    const std::vector<std::string> texts = recorder.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "DBCC DBREINDEX ('dbo.Orders', 'IX_Orders_PartID')"), texts.end())
        << ::testing::PrintToString(texts);
}

// The server's index rebuild: a table and an index it does not have are
// refused with their names.
TEST_F(TriggerIndexTest, TheServerRefusesARebuildOfWhatIsNotThere)
{
    // Each statement should throw a _com_error whose description names the missing table or index.
    // If nothing throws, the message stays empty and the find fails.
    const struct {
        const char* statement;
        const char* named;
    } cases[] = {{"DBCC DBREINDEX ('dbo.Orders', 'IX_Nowhere')", "IX_Nowhere"},
                 {"DBCC DBREINDEX ('dbo.NoTable', 'IX_Orders_PartID')", "dbo.NoTable"},
                 {"DBCC DBREINDEX ('mara.Orders')", "mara.Orders"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        std::string message;
        try {
            RunOnServer(c.statement, kFixtureDatabase);
        } catch (const _com_error& error) {
            message = static_cast<const char*>(error.Description());
        }
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
    // The well-formed forms must succeed. ADD_FAILURE records the error and lets the loop try the
    // next statement.
    for (const char* statement :
         {"DBCC DBREINDEX ('dbo.Orders')", "DBCC DBREINDEX ('dbo.Orders', 'IX_Orders_PartID')"}) {
        try {
            RunOnServer(statement, kFixtureDatabase);
        } catch (const _com_error& error) {
            ADD_FAILURE() << statement << ": " << static_cast<const char*>(error.Description());
        }
    }
}

// Edit puts the object's script into a new query window's Batch tab, in the
// table's database, without running it.
struct ScriptCase {
    const char* name;
    std::vector<const char*> path;
    UINT command;
    std::vector<std::string> words;  // the script holds these
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class EntryScriptTest : public TriggerIndexTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(EntryScriptTest, EditOpensTheScriptInANewWindow)
{
    const ScriptCase& c = GetParam();
    // A first query window is opened here, so after Edit the count must be 2: the command opens a
    // new window rather than reusing this one.
    ASSERT_NE(nullptr, frame->NewQueryWindow("Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=master;"
                                             "Data Source=(embedded)",
                                             nullptr, nullptr));
    Pump();
    HTREEITEM hEntry = Filled(c.path);
    ASSERT_NE(hEntry, nullptr);
    RunCommand(hEntry, c.command);
    EXPECT_TRUE(script.Log().empty()) << ::testing::PrintToString(script.Log());
    ASSERT_EQ(frame->GetQueryWindowCount(), 2);
    auto* pWindow = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(pWindow, nullptr);
    // The new window is set to the fixture database, not the master database used by the first
    // window's connection string.
    EXPECT_STREQ(pWindow->m_strCurrentDatabase, kFixtureDatabase);
    ASSERT_EQ(pWindow->m_pQueryView->GetActiveView(), pWindow->m_pQueryView->GetBatchView());
    const std::string text(static_cast<LPCTSTR>(pWindow->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText()));
    // Each word is checked on its own, so a failure names the word that is missing.
    for (const std::string& word : c.words)
        EXPECT_NE(text.find(word), std::string::npos) << word << " in:\n" << text;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, EntryScriptTest,
    ::testing::Values(ScriptCase{"Trigger",
                                 {kFixtureDatabase, "User Table", "dbo.Orders", "Trigger", "trg_Orders"},
                                 40095,
                                 {"CREATE TRIGGER", "trg_Orders", "Orders"}},
                      ScriptCase{"Index",
                                 {kFixtureDatabase, "User Table", "dbo.Orders", "Index", "IX_Orders_PartID"},
                                 40071,
                                 {"CREATE", "INDEX", "IX_Orders_PartID", "PartID"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// An entry another connection dropped: the lookup's error, once, and nothing else.
TEST_F(TriggerIndexTest, AnEntryDroppedElsewhereGivesItsErrorOnce)
{
    MakeTable("Gone");
    HTREEITEM hEntry = Filled({kFixtureDatabase, "User Table", "dbo.Gone", "Trigger", "trg_Gone"});
    ASSERT_NE(hEntry, nullptr);
    // The trigger is dropped behind the tree's back, so the tree still lists it when Drop runs.
    RunOnServer("DROP TRIGGER dbo.trg_Gone", kFixtureDatabase);
    script.Press(IDOK);
    RunCommand(hEntry, 40096);
    const std::vector<std::string> boxes = script.Boxes();
    // Exactly one box appears: the lookup's error naming the trigger, with no drop question after
    // it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("trg_Gone"), std::string::npos) << boxes[0];
}

}  // namespace
}  // namespace explorertest
