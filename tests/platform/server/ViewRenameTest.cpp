// sp_rename of views and of another owner's objects: the object answers to
// its new name only, keeps its rows, columns and kept text, and a refusal or
// a rolled-back transaction leaves everything as it was.
#include "ServerFixture.h"

namespace tw::server::test {
namespace {

class ViewRenameTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        Run("IF NOT EXISTS (SELECT 1 FROM master..syslogins WHERE name = 'tw_viewren') "
            "EXEC sp_addlogin 'tw_viewren', 'x'");
        Run("IF NOT EXISTS (SELECT 1 FROM sysusers WHERE name = 'tw_viewren') EXEC sp_adduser 'tw_viewren'");
        MakeObjects();
    }
    // Other tests list the database's users: the owner goes with its objects.
    void TearDown() override
    {
        Clean();
        const BufferedSink gone = Run("EXEC sp_dropuser 'tw_viewren' EXEC sp_droplogin 'tw_viewren'");
        EXPECT_FALSE(gone.HasError()) << Describe(gone);
    }

    // A table, dbo's view of it, another owner's view of the same name and that owner's table.
    void MakeObjects()
    {
        Clean();
        Expect("CREATE TABLE dbo.RenStock (item varchar(10) NOT NULL, qty int NOT NULL)");
        Expect("INSERT INTO dbo.RenStock VALUES ('bolt', 5)\nINSERT INTO dbo.RenStock VALUES ('nut', 7)");
        Expect("CREATE VIEW dbo.RenView AS SELECT item, qty * 2 AS twice FROM dbo.RenStock");
        Expect("CREATE VIEW tw_viewren.RenView AS SELECT item FROM dbo.RenStock WHERE qty > 6");
        Expect("CREATE TABLE tw_viewren.RenOwned (a int)\nINSERT INTO tw_viewren.RenOwned VALUES (3)");
    }

    void Clean()
    {
        for (const char* drop :
             {"DROP VIEW dbo.RenView", "DROP VIEW dbo.RenNew", "DROP VIEW dbo.[Ren ]]'Odd]", "DROP VIEW tw_viewren.RenView",
              "DROP VIEW tw_viewren.RenNew", "DROP TABLE tw_viewren.RenOwned", "DROP TABLE tw_viewren.RenOwnedNew",
              "DROP TABLE dbo.RenStock"})
            Run(drop);
    }
    void Expect(const std::string& batch)
    {
        BufferedSink sink = Run(batch);
        ASSERT_FALSE(sink.HasError()) << batch << ": " << Describe(sink);
    }
};

TEST_F(ViewRenameTest, RenamedObjectsAnswerToTheirNewNamesOnly)
{
    const struct {
        const char* rename;
        const char* message;   // the last message
        const char* newQuery;  // reads the object by its new name
        const char* newRows;
        const char* oldQuery;  // by its old name: invalid, or another owner's object that stays
        const char* oldOutcome;
    } cases[] = {
        {"EXEC sp_rename 'dbo.RenView','RenNew','OBJECT'", "The object was renamed to 'RenNew'.",
         "SELECT item, twice FROM dbo.RenNew ORDER BY item", "bolt|10;nut|14",
         "SELECT count(*) FROM dbo.RenView", "208 Invalid object name 'dbo.RenView'."},
        // A bare name is the caller's (sa: dbo's) view; the other owner's view of that name stays.
        {"EXEC sp_rename RenView, 'RenNew'", "The object was renamed to 'RenNew'.",
         "SELECT count(*) FROM RenNew", "2", "SELECT item FROM tw_viewren.RenView", "nut"},
        {"EXEC sp_rename 'tw_viewren.RenView','RenNew'", "The object was renamed to 'RenNew'.",
         "SELECT item FROM tw_viewren.RenNew", "nut", "SELECT count(*) FROM dbo.RenView", "2"},
        // The new name is taken as it is: brackets and quotes stay part of it.
        {"EXEC sp_rename 'dbo.RenView','Ren ]''Odd'", "The object was renamed to 'Ren ]'Odd'.",
         "SELECT count(*) FROM dbo.[Ren ]]'Odd]", "2", "SELECT count(*) FROM sysobjects WHERE name = 'RenView'", "1"},
        {"EXEC sp_rename 'tw_viewren.RenOwned','RenOwnedNew'", "The object was renamed to 'RenOwnedNew'.",
         "SELECT a FROM tw_viewren.RenOwnedNew", "3", "SELECT count(*) FROM sysobjects WHERE name = 'RenOwned'", "0"},
    };
    for (const auto& c : cases) {
        MakeObjects();
        BufferedSink sink = Run(c.rename);
        ASSERT_FALSE(sink.HasError()) << c.rename << ": " << Describe(sink);
        ASSERT_FALSE(sink.messages.empty()) << c.rename;
        EXPECT_EQ(sink.messages.back().text, c.message) << c.rename;
        EXPECT_EQ(Outcome(Run(c.newQuery)), c.newRows) << c.rename;
        EXPECT_EQ(Outcome(Run(c.oldQuery)), c.oldOutcome) << c.rename;
    }
}

TEST_F(ViewRenameTest, ARenamedViewKeepsItsColumnsTextAndDependency)
{
    Expect("EXEC sp_rename 'dbo.RenView','RenNew'");
    EXPECT_EQ(Outcome(Run("SELECT c.name FROM syscolumns c WHERE c.id = object_id('dbo.RenNew') ORDER BY c.colid")),
              "item;twice");
    EXPECT_EQ(Outcome(Run("SELECT xtype FROM sysobjects WHERE id = object_id('dbo.RenNew')")), "V ");
    // The kept text still reads as it was written, as the server keeps a renamed view's text.
    const std::string text = Outcome(Run("EXEC sp_helptext 'dbo.RenNew'"));
    EXPECT_NE(text.find("CREATE VIEW dbo.RenView AS SELECT item"), std::string::npos) << text;
    // The view still reads the table as it changes.
    Expect("INSERT INTO dbo.RenStock VALUES ('washer', 1)");
    EXPECT_EQ(Outcome(Run("SELECT twice FROM dbo.RenNew WHERE item = 'washer'")), "2");
    Expect("DROP VIEW dbo.RenNew");
    EXPECT_EQ(Outcome(Run("SELECT count(*) FROM sysobjects WHERE name IN ('RenNew', 'RenView') AND uid = 1")), "0");
}

TEST_F(ViewRenameTest, RefusalsAndRollbackLeaveTheViewAsItWas)
{
    const struct {
        const char* batch;
        int error;
    } refusals[] = {
        {"EXEC sp_rename 'dbo.RenView','RenStock'", 15335},   // a table of the owner has the name
        {"EXEC sp_rename 'dbo.NoSuchView','RenNew'", 15248},
        {"EXEC sp_rename 'dbo.RenView',NULL", 15223},
    };
    for (const auto& r : refusals) {
        BufferedSink sink = Run(r.batch);
        ASSERT_TRUE(sink.HasError()) << r.batch;
        EXPECT_EQ(sink.FirstError()->number, r.error) << r.batch << ": " << Describe(sink);
        EXPECT_EQ(Outcome(Run("SELECT count(*) FROM dbo.RenView")), "2") << r.batch;
    }
    Expect("BEGIN TRAN\nEXEC sp_rename 'dbo.RenView','RenNew'");
    EXPECT_EQ(Outcome(Run("SELECT count(*) FROM dbo.RenNew")), "2");
    Expect("ROLLBACK");
    EXPECT_EQ(Outcome(Run("SELECT count(*) FROM dbo.RenView")), "2");
    EXPECT_EQ(Outcome(Run("SELECT count(*) FROM sysobjects WHERE name = 'RenNew'")), "0");
}

} // namespace
} // namespace tw::server::test
