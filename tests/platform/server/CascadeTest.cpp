// Foreign keys with ON DELETE / ON UPDATE CASCADE: the server keeps the
// actions, runs them when parent rows go or change key, reports them where
// the catalogue functions and procedures show a key, and refuses keys whose
// cascades could loop or reach a table twice.
#include "ServerFixture.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/server/Session.h"

namespace tw::server::test {

class CascadeTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(Error("CREATE TABLE CasParent (Id int NOT NULL PRIMARY KEY, Name varchar(20) NULL)"), 0);
        ASSERT_EQ(Error("CREATE TABLE CasChild (Id int NOT NULL PRIMARY KEY, ParentId int NULL "
                        "CONSTRAINT FK_CasChild_Parent REFERENCES CasParent (Id) ON DELETE CASCADE ON UPDATE CASCADE)"),
                  0);
        ASSERT_EQ(Error("CREATE TABLE CasGrand (Id int NOT NULL, ChildId int NOT NULL, "
                        "CONSTRAINT FK_CasGrand_Child FOREIGN KEY (ChildId) REFERENCES CasChild (Id) ON DELETE CASCADE)"),
                  0);
        ASSERT_EQ(Error("CREATE TABLE CasNote (Id int NOT NULL, ParentId int NULL)\n"
                        "ALTER TABLE CasNote ADD CONSTRAINT FK_CasNote_Parent FOREIGN KEY (ParentId) "
                        "REFERENCES CasParent (Id) ON UPDATE CASCADE ON DELETE NO ACTION"),
                  0);
        ASSERT_EQ(Error("INSERT CasParent VALUES (1, 'one') INSERT CasParent VALUES (2, 'two') "
                        "INSERT CasParent VALUES (3, 'three')\n"
                        "INSERT CasChild VALUES (10, 1) INSERT CasChild VALUES (11, 1) INSERT CasChild VALUES (20, 2)\n"
                        "INSERT CasGrand VALUES (100, 10) INSERT CasGrand VALUES (101, 11) "
                        "INSERT CasGrand VALUES (200, 20)\n"
                        "INSERT CasNote VALUES (1, 3)"),
                  0);
    }
    void TearDown() override
    {
        // Children before parents.
        for (const char* table : {"CasLoop", "CasSecond", "CasNote", "CasGrand", "CasChild", "CasParent"})
            Run(std::string("IF OBJECT_ID('") + table + "') IS NOT NULL DROP TABLE " + table);
    }
    int Error(const std::string& batch)
    {
        const BufferedSink sink = Run(batch);
        return sink.HasError() ? sink.FirstError()->number : 0;
    }
    std::string Value(const std::string& batch) { return Query(batch).rows.at(0).at(0).ToText(); }
    // Every table's rows as "parent|child|grand|note" counts.
    std::string Counts()
    {
        return Value("SELECT CAST((SELECT COUNT(*) FROM CasParent) AS varchar) + '|' + "
                     "CAST((SELECT COUNT(*) FROM CasChild) AS varchar) + '|' + "
                     "CAST((SELECT COUNT(*) FROM CasGrand) AS varchar) + '|' + "
                     "CAST((SELECT COUNT(*) FROM CasNote) AS varchar)");
    }
    // CnstIsDeleteCascade and CnstIsUpdateCascade as "d|u".
    std::string Cascades(const std::string& key)
    {
        return Value("SELECT CAST(OBJECTPROPERTY(OBJECT_ID('" + key + "'), 'CnstIsDeleteCascade') AS varchar) + '|' + "
                     "CAST(OBJECTPROPERTY(OBJECT_ID('" + key + "'), 'CnstIsUpdateCascade') AS varchar)");
    }
};

TEST_F(CascadeTest, ObjectPropertyGivesEachKeysActions)
{
    EXPECT_EQ(Cascades("FK_CasChild_Parent"), "1|1");
    EXPECT_EQ(Cascades("FK_CasGrand_Child"), "1|0");
    EXPECT_EQ(Cascades("FK_CasNote_Parent"), "0|1");
    EXPECT_EQ(Cascades("FK_OrderDetails_Orders"), "0|0");
    // Not a foreign key: no answer.
    EXPECT_EQ(Query("SELECT OBJECTPROPERTY(OBJECT_ID('CasParent'), 'CnstIsDeleteCascade')").rows.at(0).at(0).IsNull(),
              true);
}

struct CascadeChange {
    const char* batch;
    int error;           // 0, or the number of the statement's error
    const char* counts;  // parent|child|grand|note afterwards
    const char* check;   // a SELECT of one value, and what it gives afterwards
    const char* expected;
};

class CascadeChangeTest : public CascadeTest, public ::testing::WithParamInterface<CascadeChange> {};

TEST_P(CascadeChangeTest, RunsTheKeysActions)
{
    const CascadeChange& c = GetParam();
    EXPECT_EQ(Error(c.batch), c.error) << c.batch;
    EXPECT_EQ(Counts(), c.counts) << c.batch;
    EXPECT_EQ(Value(c.check), c.expected) << c.batch;
}

INSTANTIATE_TEST_SUITE_P(
    Cascades, CascadeChangeTest,
    ::testing::Values(
        // A deleted parent takes its children and theirs; the row count is the parent's alone.
        CascadeChange{"DELETE CasParent WHERE Id = 1", 0, "2|1|1|1", "SELECT MIN(Id) FROM CasGrand", "200"},
        CascadeChange{"DELETE CasParent WHERE Id = 1 SELECT @@ROWCOUNT", 0, "2|1|1|1",
                      "SELECT COUNT(*) FROM CasChild WHERE ParentId = 1", "0"},
        // A child deleted by itself takes only its own children.
        CascadeChange{"DELETE CasChild WHERE Id = 10", 0, "3|2|2|1", "SELECT MIN(Id) FROM CasGrand", "101"},
        // NO ACTION on delete: the parent a note refers to stays, and so does everything else.
        CascadeChange{"DELETE CasParent", 547, "3|3|3|1", "SELECT COUNT(*) FROM CasChild WHERE ParentId = 1", "2"},
        // A changed key is carried to the children that cascade updates.
        CascadeChange{"UPDATE CasParent SET Id = 7 WHERE Id = 1", 0, "3|3|3|1",
                      "SELECT COUNT(*) FROM CasChild WHERE ParentId = 7", "2"},
        CascadeChange{"UPDATE CasParent SET Id = 9 WHERE Id = 3", 0, "3|3|3|1",
                      "SELECT ParentId FROM CasNote", "9"},
        // The grandchild's key to the child has no update cascade: the child's key cannot change.
        CascadeChange{"UPDATE CasChild SET Id = 12 WHERE Id = 10", 547, "3|3|3|1",
                      "SELECT COUNT(*) FROM CasGrand WHERE ChildId = 10", "1"},
        // Inside a transaction rolled back, the cascaded rows come back too.
        CascadeChange{"BEGIN TRANSACTION DELETE CasParent WHERE Id = 2 ROLLBACK TRANSACTION", 0, "3|3|3|1",
                      "SELECT ChildId FROM CasGrand WHERE Id = 200", "20"}));

TEST_F(CascadeTest, CascadesAreReportedByTheProceduresAndViews)
{
    const BufferedSink help = Run("EXEC sp_helpconstraint 'CasChild'");
    ASSERT_FALSE(help.HasError()) << Describe(help);
    ASSERT_GE(help.resultSets.size(), 2u);
    std::vector<std::string> foreign;
    for (const std::string& row : Rows(help.resultSets[1]))
        if (row.rfind("FOREIGN KEY|", 0) == 0)
            foreign.push_back(row);
    ASSERT_EQ(foreign.size(), 1u);
    EXPECT_EQ(foreign[0], "FOREIGN KEY|FK_CasChild_Parent|Cascade|Cascade|Enabled|Is_For_Replication|ParentId");
    const BufferedSink note = Run("EXEC sp_helpconstraint 'CasNote'");
    ASSERT_GE(note.resultSets.size(), 2u);
    EXPECT_EQ(Rows(note.resultSets[1]).at(0),
              "FOREIGN KEY|FK_CasNote_Parent|No Action|Cascade|Enabled|Is_For_Replication|ParentId");

    // sp_fkeys: 0 is CASCADE, 1 is NO ACTION.
    const ResultSet keys = Query("EXEC sp_fkeys @pktable_name = 'CasParent'");
    const int name = keys.ColumnIndex("FK_NAME"), update = keys.ColumnIndex("UPDATE_RULE"),
              remove = keys.ColumnIndex("DELETE_RULE");
    std::vector<std::string> rules;
    for (const Row& row : keys.rows)
        rules.push_back(row.at(name).ToText() + " " + row.at(update).ToText() + " " + row.at(remove).ToText());
    EXPECT_EQ(rules, (std::vector<std::string>{"FK_CasChild_Parent 0 0", "FK_CasNote_Parent 0 1"}));

    EXPECT_EQ(Rows(Query("SELECT CONSTRAINT_NAME, UPDATE_RULE, DELETE_RULE FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS "
                         "WHERE CONSTRAINT_NAME LIKE 'FK_Cas%' ORDER BY CONSTRAINT_NAME")),
              (std::vector<std::string>{"FK_CasChild_Parent|CASCADE|CASCADE", "FK_CasGrand_Child|NO ACTION|CASCADE",
                                        "FK_CasNote_Parent|CASCADE|NO ACTION"}));
}

struct RefusedKey {
    const char* batch;
    const char* created; // the table or key the batch tried to make; it must not exist afterwards
};

class CascadeRefusalTest : public CascadeTest, public ::testing::WithParamInterface<RefusedKey> {};

TEST_P(CascadeRefusalTest, KeysThatCouldLoopOrMeetAreRefused)
{
    const RefusedKey& c = GetParam();
    const BufferedSink sink = Run(c.batch);
    ASSERT_TRUE(sink.HasError()) << c.batch;
    EXPECT_EQ(sink.FirstError()->number, 1785) << Describe(sink);
    EXPECT_NE(sink.FirstError()->text.find("may cause cycles or multiple cascade paths"), std::string::npos);
    EXPECT_EQ(Value(std::string("SELECT COUNT(*) FROM sysobjects WHERE name = '") + c.created + "'"), "0");
    // Nothing else changed either.
    EXPECT_EQ(Counts(), "3|3|3|1");
    EXPECT_EQ(Cascades("FK_CasChild_Parent"), "1|1");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CascadeRefusalTest,
    ::testing::Values(
        // A table cascading to itself.
        RefusedKey{"CREATE TABLE CasLoop (Id int NOT NULL PRIMARY KEY, Up int NULL "
                   "REFERENCES CasLoop (Id) ON DELETE CASCADE)",
                   "CasLoop"},
        // Two cascading ways from the parent to one table.
        RefusedKey{"CREATE TABLE CasSecond (Id int NOT NULL, ChildId int NULL, ParentId int NULL, "
                   "CONSTRAINT FK_CasSecond_Child FOREIGN KEY (ChildId) REFERENCES CasChild (Id) ON DELETE CASCADE, "
                   "CONSTRAINT FK_CasSecond_Parent FOREIGN KEY (ParentId) REFERENCES CasParent (Id) ON DELETE CASCADE)",
                   "CasSecond"},
        // The same, made by adding a key to an existing table: only the key is refused.
        RefusedKey{"ALTER TABLE CasGrand ADD CONSTRAINT FK_CasGrand_Parent FOREIGN KEY (Id) REFERENCES CasParent (Id) "
                   "ON DELETE CASCADE",
                   "FK_CasGrand_Parent"},
        // A cycle of updates back to the parent.
        RefusedKey{"ALTER TABLE CasParent ADD CONSTRAINT FK_CasParent_Note FOREIGN KEY (Id) REFERENCES CasChild (Id) "
                   "ON UPDATE CASCADE",
                   "FK_CasParent_Note"}));

TEST_F(CascadeTest, KeysWithoutOverlappingCascadesAreAccepted)
{
    // A table referring to itself without a cascade, and a second way to one table that does not cascade.
    EXPECT_EQ(Error("CREATE TABLE CasLoop (Id int NOT NULL PRIMARY KEY, Up int NULL REFERENCES CasLoop (Id), "
                    "ChildId int NULL REFERENCES CasChild (Id) ON DELETE CASCADE, "
                    "ParentId int NULL REFERENCES CasParent (Id))"),
              0);
    // Deletes cascade one way and update another: no path meets itself.
    EXPECT_EQ(Error("CREATE TABLE CasSecond (Id int NOT NULL, ChildId int NULL REFERENCES CasChild (Id) ON DELETE CASCADE, "
                    "ParentId int NULL REFERENCES CasParent (Id) ON UPDATE CASCADE)"),
              0);
}

TEST_F(CascadeTest, ActionsSurviveTableChangesAndAKeyCanBeMadeAgainWithOthers)
{
    // The child's table is rebuilt by a column change and by switching its key off and on.
    ASSERT_EQ(Error("ALTER TABLE CasGrand ALTER COLUMN Id bigint NOT NULL"), 0);
    ASSERT_EQ(Error("ALTER TABLE CasGrand NOCHECK CONSTRAINT FK_CasGrand_Child"), 0);
    ASSERT_EQ(Error("ALTER TABLE CasGrand CHECK CONSTRAINT FK_CasGrand_Child"), 0);
    EXPECT_EQ(Cascades("FK_CasGrand_Child"), "1|0");
    ASSERT_EQ(Error("DELETE CasChild WHERE Id = 20"), 0);
    EXPECT_EQ(Counts(), "3|2|2|1");

    // Dropped and made again with other actions, in one transaction.
    ASSERT_EQ(Error("BEGIN TRANSACTION\n"
                    "ALTER TABLE [dbo].[CasGrand] DROP CONSTRAINT [FK_CasGrand_Child]\n"
                    "ALTER TABLE [dbo].[CasGrand] ADD CONSTRAINT [FK_CasGrand_Child] FOREIGN KEY ([ChildId]) "
                    "REFERENCES [dbo].[CasChild] ([Id]) ON UPDATE CASCADE\n"
                    "COMMIT TRANSACTION"),
              0);
    EXPECT_EQ(Cascades("FK_CasGrand_Child"), "0|1");
    EXPECT_EQ(Error("DELETE CasChild WHERE Id = 10"), 547);
    EXPECT_EQ(Error("UPDATE CasChild SET Id = 15 WHERE Id = 10"), 0);
    EXPECT_EQ(Value("SELECT ChildId FROM CasGrand WHERE Id = 100"), "15");
}

struct BadKeyText {
    const char* batch;
    int error;
};

class CascadeSyntaxTest : public CascadeTest, public ::testing::WithParamInterface<BadKeyText> {};

TEST_P(CascadeSyntaxTest, RefusedWithTheServersError)
{
    EXPECT_EQ(Error(GetParam().batch), GetParam().error) << GetParam().batch;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sysobjects WHERE name = 'CasLoop'"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CascadeSyntaxTest,
    ::testing::Values(
        BadKeyText{"CREATE TABLE CasLoop (Id int NULL REFERENCES CasParent (Id) ON DELETE CASCADE ON DELETE NO ACTION)",
                   156},
        BadKeyText{"CREATE TABLE CasLoop (Id int NULL REFERENCES CasParent (Id) ON DELETE SET NULL)", 156},
        BadKeyText{"CREATE TABLE CasLoop (Id int NULL REFERENCES CasParent (Id) ON UPDATE NO)", 102}));

TEST_F(CascadeTest, AParentCannotBeTruncatedButASelfReferringTableCan)
{
    const BufferedSink sink = Run("TRUNCATE TABLE CasParent");
    ASSERT_TRUE(sink.HasError());
    EXPECT_EQ(sink.FirstError()->number, 4712);
    EXPECT_EQ(sink.FirstError()->text,
              "Cannot truncate table 'CasParent' because it is being referenced by a FOREIGN KEY constraint.");
    EXPECT_EQ(Counts(), "3|3|3|1");
    // The last child in the chain is nobody's parent.
    EXPECT_EQ(Error("TRUNCATE TABLE CasGrand"), 0);
    ASSERT_EQ(Error("CREATE TABLE CasLoop (Id int NOT NULL PRIMARY KEY, Up int NULL REFERENCES CasLoop (Id)) "
                    "INSERT CasLoop VALUES (1, NULL) INSERT CasLoop VALUES (2, 1)"),
              0);
    EXPECT_EQ(Error("TRUNCATE TABLE CasLoop"), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CasLoop"), "0");
}

// Files written before the catalogue kept the actions: their tables were made
// with them, and opening the file reads them back from there.
TEST(CascadeFileTest, KeysOfAnEarlierFileKeepTheirCascades)
{
    namespace fs = std::filesystem;
    const fs::path work = fs::current_path() / "cascade-earlier-file";
    fs::remove_all(work);
    LoginInfo login;
    login.database = Server::kSampleDatabase;
    auto run = [](Session& session, const std::string& batch) {
        BufferedSink sink;
        session.Execute(batch, sink);
        EXPECT_FALSE(sink.HasError()) << batch << "\n" << Describe(sink);
        return sink;
    };
    {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        auto session = server->Connect(login);
        run(*session, "CREATE TABLE OldParent (id int NOT NULL PRIMARY KEY) CREATE TABLE OldOther (id int NOT NULL PRIMARY KEY)\n"
                      "CREATE TABLE OldChild (p int NULL CONSTRAINT FK_OldChild_Both REFERENCES OldParent (id) "
                      "ON DELETE CASCADE ON UPDATE CASCADE, q int NULL CONSTRAINT FK_OldChild_Off REFERENCES OldOther (id) "
                      "ON DELETE CASCADE, r int NULL CONSTRAINT FK_OldChild_None REFERENCES OldParent (id))\n"
                      "ALTER TABLE OldChild NOCHECK CONSTRAINT FK_OldChild_Off");
    }
    // Take the catalogue back to how the earlier build kept it.
    const int rewritten = RewriteServerFiles(work, [](sqlite3* db) {
        sqlite3_stmt* found = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM tw_objects WHERE name = 'FK_OldChild_Both' COLLATE BINARY", -1, &found, nullptr);
        const bool holds = found != nullptr && sqlite3_step(found) == SQLITE_ROW && sqlite3_column_int(found, 0) > 0;
        sqlite3_finalize(found);
        char* message = nullptr;
        const bool done = holds && sqlite3_exec(db, "ALTER TABLE tw_references DROP COLUMN delete_cascade; "
                                                    "ALTER TABLE tw_references DROP COLUMN update_cascade",
                                                nullptr, nullptr, &message) == SQLITE_OK;
        EXPECT_EQ(message, nullptr) << message;
        sqlite3_free(message);
        return done;
    });
    ASSERT_EQ(rewritten, 1);
    {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        auto session = server->Connect(login);
        std::string cascades;
        for (const char* key : {"FK_OldChild_Both", "FK_OldChild_Off", "FK_OldChild_None"}) {
            const BufferedSink read = run(*session, std::string("SELECT OBJECTPROPERTY(OBJECT_ID('") + key +
                                                        "'), 'CnstIsDeleteCascade'), OBJECTPROPERTY(OBJECT_ID('" + key +
                                                        "'), 'CnstIsUpdateCascade')");
            ASSERT_EQ(read.resultSets.size(), 1u);
            cascades += Rows(read.resultSets[0]).at(0) + " ";
        }
        EXPECT_EQ(cascades, "1|1 1|0 0|0 ");
    }
    fs::remove_all(work);
}

} // namespace tw::server::test
