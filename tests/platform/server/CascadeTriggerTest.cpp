// Rows deleted or changed by a foreign key's cascade fire the AFTER triggers
// of their own tables: once per statement and table, with `inserted` and
// `deleted` holding the cascaded rows, the farthest table first and the
// statement's own table last. An error or ROLLBACK in such a trigger undoes
// the whole statement.
#include "ServerFixture.h"

namespace tw::server::test {

class CascadeTriggerTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(Error("CREATE TABLE TgParent (Id int NOT NULL PRIMARY KEY, Name varchar(20) NULL)"), 0);
        ASSERT_EQ(Error("CREATE TABLE TgChild (Id int NOT NULL PRIMARY KEY, ParentId int NULL "
                        "CONSTRAINT FK_TgChild_Parent REFERENCES TgParent (Id) ON DELETE CASCADE ON UPDATE CASCADE)"),
                  0);
        ASSERT_EQ(Error("CREATE TABLE TgGrand (Id int NOT NULL, ChildId int NOT NULL "
                        "CONSTRAINT FK_TgGrand_Child REFERENCES TgChild (Id) ON DELETE CASCADE)"),
                  0);
        ASSERT_EQ(Error("CREATE TABLE TgLog (Seq int IDENTITY, Source varchar(20), Ins int, Del int, Lo int, Hi int)"),
                  0);
        // Each trigger writes what its inserted and deleted tables hold.
        ASSERT_EQ(Error("CREATE TRIGGER trg_TgParent_Delete ON TgParent FOR DELETE AS "
                        "INSERT TgLog (Source, Ins, Del, Lo, Hi) SELECT 'parent delete', (SELECT COUNT(*) FROM inserted), "
                        "COUNT(*), MIN(Id), MAX(Id) FROM deleted"),
                  0);
        ASSERT_EQ(Error("CREATE TRIGGER trg_TgChild_Delete ON TgChild FOR DELETE AS "
                        "INSERT TgLog (Source, Ins, Del, Lo, Hi) SELECT 'child delete', (SELECT COUNT(*) FROM inserted), "
                        "COUNT(*), MIN(Id), MAX(Id) FROM deleted"),
                  0);
        // Lo: the smallest new parent key, Hi: the smallest old one.
        ASSERT_EQ(Error("CREATE TRIGGER trg_TgChild_Update ON TgChild FOR UPDATE AS "
                        "INSERT TgLog (Source, Ins, Del, Lo, Hi) SELECT 'child update', (SELECT COUNT(*) FROM inserted), "
                        "(SELECT COUNT(*) FROM deleted), (SELECT MIN(ParentId) FROM inserted), "
                        "(SELECT MIN(ParentId) FROM deleted)"),
                  0);
        ASSERT_EQ(Error("CREATE TRIGGER trg_TgGrand_Delete ON TgGrand FOR DELETE AS "
                        "INSERT TgLog (Source, Ins, Del, Lo, Hi) SELECT 'grand delete', (SELECT COUNT(*) FROM inserted), "
                        "COUNT(*), MIN(Id), MAX(Id) FROM deleted"),
                  0);
        ASSERT_EQ(Error("INSERT TgParent VALUES (1, 'one') INSERT TgParent VALUES (2, 'two') "
                        "INSERT TgParent VALUES (3, 'three')\n"
                        "INSERT TgChild VALUES (10, 1) INSERT TgChild VALUES (11, 1) INSERT TgChild VALUES (20, 2)\n"
                        "INSERT TgGrand VALUES (100, 10) INSERT TgGrand VALUES (101, 11) "
                        "INSERT TgGrand VALUES (200, 20)"),
                  0);
    }
    void TearDown() override
    {
        Run("IF @@TRANCOUNT > 0 ROLLBACK");
        for (const char* table : {"TgGuard", "TgLog", "TgGrand", "TgChild", "TgParent"})
            Run(std::string("IF OBJECT_ID('") + table + "') IS NOT NULL DROP TABLE " + table);
    }
    int Error(const std::string& batch)
    {
        const BufferedSink sink = Run(batch);
        return sink.HasError() ? sink.FirstError()->number : 0;
    }
    std::string Value(const std::string& batch) { return Query(batch).rows.at(0).at(0).ToText(); }
    std::vector<std::string> Log()
    {
        return Rows(Query("SELECT Source, Ins, Del, Lo, Hi FROM TgLog ORDER BY Seq"));
    }
    // parent|child|grand row counts.
    std::string Counts()
    {
        return Value("SELECT CAST((SELECT COUNT(*) FROM TgParent) AS varchar) + '|' + "
                     "CAST((SELECT COUNT(*) FROM TgChild) AS varchar) + '|' + "
                     "CAST((SELECT COUNT(*) FROM TgGrand) AS varchar)");
    }
};

struct CascadeFiring {
    const char* batch;
    const char* counts;             // parent|child|grand afterwards
    std::vector<std::string> log;   // source|inserted|deleted|lo|hi, in firing order
};

class CascadeFiringTest : public CascadeTriggerTest, public ::testing::WithParamInterface<CascadeFiring> {};

TEST_P(CascadeFiringTest, EachReachedTableFiresOnceWithItsRows)
{
    const CascadeFiring& c = GetParam();
    const BufferedSink sink = Run(c.batch);
    ASSERT_FALSE(sink.HasError()) << c.batch << "\n" << Describe(sink);
    EXPECT_EQ(Counts(), c.counts) << c.batch;
    EXPECT_EQ(Log(), c.log) << c.batch;
}

INSTANTIATE_TEST_SUITE_P(
    Cascades, CascadeFiringTest,
    ::testing::Values(
        // A parent's delete reaches its children and theirs: farthest first, its own last.
        CascadeFiring{"DELETE TgParent WHERE Id = 1", "2|1|1",
                      {"grand delete|0|2|100|101", "child delete|0|2|10|11", "parent delete|0|1|1|1"}},
        // Several parents at once: still once per table.
        CascadeFiring{"DELETE TgParent WHERE Id IN (1, 2, 3)", "0|0|0",
                      {"grand delete|0|3|100|200", "child delete|0|3|10|20", "parent delete|0|3|1|3"}},
        // A parent without children: only its own trigger.
        CascadeFiring{"DELETE TgParent WHERE Id = 3", "2|3|3", {"parent delete|0|1|3|3"}},
        // Deleting a child reaches its own children only.
        CascadeFiring{"DELETE TgChild WHERE Id = 20", "3|2|2", {"grand delete|0|1|200|200", "child delete|0|1|20|20"}},
        // A changed key carried to the children fires their update trigger with old and new rows.
        CascadeFiring{"UPDATE TgParent SET Id = 7 WHERE Id = 1", "3|3|3", {"child update|2|2|7|1"}},
        CascadeFiring{"UPDATE TgParent SET Id = Id + 10", "3|3|3", {"child update|3|3|11|1"}},
        // No key changed: no cascade and no trigger.
        CascadeFiring{"UPDATE TgParent SET Name = 'renamed'", "3|3|3", {}},
        // Inside a transaction and in a procedure alike.
        CascadeFiring{"BEGIN TRANSACTION DELETE TgParent WHERE Id = 2 COMMIT TRANSACTION", "2|2|2",
                      {"grand delete|0|1|200|200", "child delete|0|1|20|20", "parent delete|0|1|2|2"}},
        CascadeFiring{"EXEC ('DELETE TgChild WHERE ParentId = 1')", "3|1|1",
                      {"grand delete|0|2|100|101", "child delete|0|2|10|11"}}));

TEST_F(CascadeTriggerTest, TheCascadedRowsAreTheTriggersInsertedAndDeletedTables)
{
    // A trigger on the grandchildren reads the rows themselves, not only counts.
    ASSERT_EQ(Error("CREATE TABLE TgGuard (Id int NOT NULL, ChildId int NOT NULL)"), 0);
    ASSERT_EQ(Error("CREATE TRIGGER trg_TgGrand_Keep ON TgGrand FOR DELETE AS "
                    "INSERT TgGuard (Id, ChildId) SELECT Id, ChildId FROM deleted"),
              0);
    ASSERT_EQ(Error("DELETE TgParent WHERE Id = 1"), 0);
    EXPECT_EQ(Rows(Query("SELECT Id, ChildId FROM TgGuard ORDER BY Id")),
              (std::vector<std::string>{"100|10", "101|11"}));
}

TEST_F(CascadeTriggerTest, ATriggersStatementsThatFireTriggersKeepItsRows)
{
    // Every row written to the log fires a trigger of the log's own, nested in the one writing.
    ASSERT_EQ(Error("CREATE TRIGGER trg_TgLog_Mark ON TgLog FOR INSERT AS "
                    "UPDATE TgLog SET Source = Source + '*' WHERE Seq IN (SELECT Seq FROM inserted)"),
              0);
    ASSERT_EQ(Error("CREATE TRIGGER trg_TgChild_Again ON TgChild FOR DELETE AS "
                    "INSERT TgLog (Source, Ins, Del, Lo, Hi) SELECT 'child again', 0, COUNT(*), MIN(Id), MAX(Id) "
                    "FROM deleted"),
              0);
    ASSERT_EQ(Error("DELETE TgChild WHERE Id = 20"), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"grand delete*|0|1|200|200", "child delete*|0|1|20|20",
                                               "child again*|0|1|20|20"}));
}

struct UndoingTrigger {
    const char* trigger;  // created on a table the cascade reaches
    const char* batch;
    int error;
};

class CascadeUndoTest : public CascadeTriggerTest, public ::testing::WithParamInterface<UndoingTrigger> {};

TEST_P(CascadeUndoTest, AnErrorOrRollbackInACascadedTriggerUndoesTheStatement)
{
    const UndoingTrigger& c = GetParam();
    ASSERT_EQ(Error("CREATE TABLE TgGuard (Id int NOT NULL PRIMARY KEY) INSERT TgGuard VALUES (1)"), 0);
    ASSERT_EQ(Error(c.trigger), 0) << c.trigger;
    const BufferedSink sink = Run(std::string(c.batch) + "\nINSERT TgGuard VALUES (2)");
    ASSERT_TRUE(sink.HasError()) << c.batch;
    EXPECT_EQ(sink.FirstError()->number, c.error) << Describe(sink);
    // Every table as it was, the transaction gone, and the batch ended there.
    EXPECT_EQ(Counts(), "3|3|3") << c.batch;
    EXPECT_EQ(Log(), std::vector<std::string>{}) << c.batch;
    EXPECT_EQ(Value("SELECT @@TRANCOUNT"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TgGuard"), "1") << c.batch;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TgParent WHERE Id = 9"), "0") << c.batch;
}

INSTANTIATE_TEST_SUITE_P(
    Undo, CascadeUndoTest,
    ::testing::Values(
        UndoingTrigger{"CREATE TRIGGER trg_TgGrand_Stop ON TgGrand FOR DELETE AS "
                       "IF EXISTS (SELECT * FROM deleted WHERE Id = 200) ROLLBACK TRANSACTION",
                       "DELETE TgParent WHERE Id = 2", 3609},
        UndoingTrigger{"CREATE TRIGGER trg_TgGrand_Stop ON TgGrand FOR DELETE AS "
                       "IF EXISTS (SELECT * FROM deleted WHERE Id = 200) ROLLBACK TRANSACTION",
                       "BEGIN TRANSACTION INSERT TgParent VALUES (9, 'nine') DELETE TgParent WHERE Id = 2", 3609},
        // A duplicate key inside the child's trigger.
        UndoingTrigger{"CREATE TRIGGER trg_TgChild_Fail ON TgChild FOR DELETE AS INSERT TgGuard VALUES (1)",
                       "DELETE TgParent WHERE Id = 1", 2627},
        UndoingTrigger{"CREATE TRIGGER trg_TgChild_Fail ON TgChild FOR UPDATE AS INSERT TgGuard VALUES (1)",
                       "BEGIN TRANSACTION INSERT TgParent VALUES (9, 'nine') UPDATE TgParent SET Id = 5 WHERE Id = 2",
                       2627}));

TEST_F(CascadeTriggerTest, ARaisedMessageAloneLeavesTheStatementDone)
{
    // RAISERROR reports; only a ROLLBACK or a failing statement undoes.
    ASSERT_EQ(Error("CREATE TRIGGER trg_TgGrand_Say ON TgGrand FOR DELETE AS RAISERROR ('grandchildren gone', 16, 1)"),
              0);
    const BufferedSink sink = Run("DELETE TgParent WHERE Id = 2\nSELECT COUNT(*) FROM TgParent");
    ASSERT_TRUE(sink.HasError());
    EXPECT_EQ(sink.FirstError()->text, "grandchildren gone");
    ASSERT_EQ(sink.resultSets.size(), 1u) << Describe(sink);
    EXPECT_EQ(Rows(sink.resultSets[0]), std::vector<std::string>{"2"});
    EXPECT_EQ(Counts(), "2|2|2");
}

// A view's INSTEAD OF trigger runs in place of the statement on the view,
// with the statement's rows as its inserted and deleted tables; the view's
// table is changed only by what the trigger does. A table's INSTEAD OF
// trigger stays refused, and a view takes no AFTER trigger.
TEST_F(CascadeTriggerTest, AViewsInsteadOfTriggerRunsInPlaceOfItsStatement)
{
    ASSERT_EQ(Error("CREATE VIEW vTgParent AS SELECT Id, Name FROM TgParent"), 0);
    ASSERT_EQ(Error("CREATE TRIGGER trg_vTgParent ON vTgParent INSTEAD OF INSERT, UPDATE, DELETE AS "
                    "INSERT TgLog (Source, Ins, Del, Lo, Hi) SELECT 'view', (SELECT COUNT(*) FROM inserted), "
                    "(SELECT COUNT(*) FROM deleted), (SELECT MIN(Id) FROM inserted), (SELECT MIN(Id) FROM deleted) "
                    "INSERT TgParent SELECT Id + 100, Name FROM inserted WHERE Id NOT IN (SELECT Id FROM deleted)"),
              0);
    struct Case {
        const char* batch;
        const char* counts;
        std::vector<std::string> log;
    } const cases[] = {
        {"INSERT vTgParent VALUES (5, 'five')", "4|3|3", {"view|1|0|5|NULL"}},
        {"UPDATE vTgParent SET Name = 'renamed' WHERE Id <= 2", "4|3|3", {"view|1|0|5|NULL", "view|2|2|1|1"}},
        {"DELETE vTgParent WHERE Id = 3", "4|3|3", {"view|1|0|5|NULL", "view|2|2|1|1", "view|0|1|NULL|3"}},
    };
    for (const Case& c : cases) {
        const BufferedSink sink = Run(c.batch);
        EXPECT_FALSE(sink.HasError()) << c.batch << "\n" << Describe(sink);
        EXPECT_EQ(Counts(), c.counts) << c.batch;
        EXPECT_EQ(Log(), c.log) << c.batch;
    }
    EXPECT_EQ(Value("SELECT Name FROM TgParent WHERE Id = 105"), "five");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TgParent WHERE Name = 'renamed'"), "0");
    EXPECT_EQ(Error("CREATE TRIGGER trg_TgParent_Instead ON TgParent INSTEAD OF INSERT AS SELECT 1"), 40000);
    EXPECT_EQ(Error("CREATE TRIGGER trg_vTgParent_After ON vTgParent FOR INSERT AS SELECT 1"), 8197);
    EXPECT_EQ(Error("DROP VIEW vTgParent"), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sysobjects WHERE name = 'trg_vTgParent'"), "0") << "the view's trigger goes with it";
}

} // namespace tw::server::test
