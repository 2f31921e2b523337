// An install script of our own in the classic shape (samples/harbour_install.sql):
// it reads the data folder from master's sysaltfiles, makes its database with
// file clauses through EXECUTE, chooses the recovery model in an IF ... ELSE
// whose branch is an ALTER DATABASE, and moves to it with a quoted USE; its
// objects and rows must then all be in that database, none in master.
#include "ServerFixture.h"

namespace tw::server::test {

namespace {

const std::filesystem::path kHarbourScript =
    std::filesystem::path(TW_SOURCE_DIR) / "tests/platform/server/samples/harbour_install.sql";

} // namespace

class HarbourScriptTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        session = NewSession("master");
        ASSERT_TRUE(session);
        RunScript(kHarbourScript);
    }
    void TearDown() override
    {
        session = NewSession("master");
        Run("IF DB_ID('Harbour') IS NOT NULL DROP DATABASE Harbour");
    }
};

TEST_F(HarbourScriptTest, MakesItsDatabaseAndLoadsEveryTableThere)
{
    EXPECT_EQ(Outcome(Run("SELECT DB_NAME(), (SELECT COUNT(*) FROM Vessels), (SELECT COUNT(*) FROM Items), "
                          "(SELECT COUNT(*) FROM Orders), (SELECT COUNT(*) FROM [Order Lines]), "
                          "(SELECT COUNT(*) FROM [Order Totals])")),
              "Harbour|3|4|3|5|3");
    EXPECT_EQ(Outcome(Run("EXEC [Vessel Orders] 'Morning Tern'")), "10|182.0000;12|231.2000");
    EXPECT_EQ(Outcome(Run("SELECT COUNT(*) FROM master..sysobjects WHERE name IN ('Vessels', 'Items', 'Orders', "
                          "'Order Lines', 'Order Totals', 'Vessel Orders')")),
              "0");
}

TEST_F(HarbourScriptTest, KeepsTheFilesAndRecoveryTheScriptChose)
{
    const std::string folder = TheServer().DataDirectory() + "/";
    EXPECT_EQ(Outcome(Run("SELECT fileid, rtrim(name), size, growth, status & 1048576, rtrim(filename) FROM "
                          "master..sysaltfiles WHERE dbid = DB_ID('Harbour') ORDER BY fileid")),
              "1|Harbour|384|10|1048576|" + folder + "Harbour.mdf;2|Harbour_log|128|10|0|" + folder +
                  "Harbour_log.ldf");
    EXPECT_EQ(Outcome(Run("SELECT DATABASEPROPERTYEX('Harbour', 'Recovery')")), "SIMPLE");
}

} // namespace tw::server::test
