// A view is its kept text, bound again to the tables as they are when it is
// used: once a column or table it reads is renamed or dropped it answers the
// binding error and then 4413, each a message of its own, and it answers
// again once the name is back. The view itself stays in the catalogue with
// the text it was written with.
#include "ServerFixture.h"

#include <filesystem>

#include "tests/support/server/ServerTemplate.h"

namespace tw::server::test {
namespace {

// Each error message of a batch as "number procedure: text", in order.
std::vector<std::string> Errors(const BufferedSink& sink)
{
    std::vector<std::string> errors;
    for (const Message& m : sink.messages)
        if (m.IsError())
            errors.push_back(std::to_string(m.number) + " " + m.procedure + ": " + m.text);
    return errors;
}

const char* const kCouldNotUseBindView = "4413 : Could not use view or function 'BindView' because of binding errors.";

class ViewBindingTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        MakeObjects();
    }
    void TearDown() override { Clean(); }

    void MakeObjects()
    {
        Clean();
        Expect("CREATE TABLE BindStock (item varchar(10) NOT NULL, qty int NOT NULL, bin int NULL)\n"
               "INSERT INTO BindStock VALUES ('bolt', 5, 1)\nINSERT INTO BindStock VALUES ('nut', 7, 2)");
        Expect("CREATE VIEW BindView AS SELECT item, qty FROM BindStock");
        Expect("CREATE VIEW dbo.BindOuter AS SELECT item FROM dbo.BindView WHERE qty > 6");
        Expect("CREATE PROCEDURE BindRead AS SELECT item, qty FROM BindView ORDER BY item");
    }
    void Clean()
    {
        for (const char* drop : {"DROP PROCEDURE BindRead", "DROP VIEW BindOuter", "DROP VIEW BindView",
                                 "DROP VIEW BindSight", "DROP TABLE BindStock", "DROP TABLE BindStore"})
            Run(drop);
    }
    void Expect(const std::string& batch)
    {
        const BufferedSink sink = Run(batch);
        ASSERT_FALSE(sink.HasError()) << batch << ": " << Describe(sink);
    }
};

// The changes that take away what the view reads, and what the view and
// those reading it answer afterwards.
struct BrokenViewCase {
    const char* change;
    const char* query;
    std::vector<std::string> errors;
};

TEST_F(ViewBindingTest, AViewOverWhatIsGoneAnswersTheBindingErrorThenCouldNotUse)
{
    const std::string column = "207 BindView: Invalid column name 'qty'.";
    const std::string table = "208 BindView: Invalid object name 'BindStock'.";
    const BrokenViewCase cases[] = {
        {"EXEC sp_rename 'BindStock.qty', 'amount', 'COLUMN'", "SELECT * FROM BindView", {column, kCouldNotUseBindView}},
        {"EXEC sp_rename 'BindStock', 'BindStore'", "SELECT * FROM BindView", {table, kCouldNotUseBindView}},
        {"ALTER TABLE BindStock DROP COLUMN qty", "SELECT item FROM BindView", {column, kCouldNotUseBindView}},
        {"DROP TABLE BindStock", "SELECT count(*) FROM dbo.BindView", {table, kCouldNotUseBindView}},
        // A view on the view, and a procedure reading it, meet its binding errors.
        {"EXEC sp_rename 'BindStock.qty', 'amount', 'COLUMN'", "SELECT * FROM BindOuter",
         {column, "4413 BindOuter: Could not use view or function 'BindView' because of binding errors.",
          "4413 : Could not use view or function 'BindOuter' because of binding errors."}},
        {"DROP TABLE BindStock", "EXEC BindRead",
         {table, "4413 BindRead: Could not use view or function 'BindView' because of binding errors."}},
        {"DROP VIEW BindView", "SELECT * FROM BindOuter",
         {"208 BindOuter: Invalid object name 'dbo.BindView'.",
          "4413 : Could not use view or function 'BindOuter' because of binding errors."}},
        {"ALTER VIEW BindView AS SELECT item FROM BindStock", "SELECT * FROM BindOuter",
         {"207 BindOuter: Invalid column name 'qty'.",
          "4413 : Could not use view or function 'BindOuter' because of binding errors."}},
        {"EXEC sp_rename 'BindView', 'BindSight'", "SELECT * FROM BindOuter",
         {"208 BindOuter: Invalid object name 'dbo.BindView'.",
          "4413 : Could not use view or function 'BindOuter' because of binding errors."}},
        // Compiled with the rest of its batch: nothing of the batch runs.
        {"DROP TABLE BindStock", "PRINT 'ran'\nSELECT * FROM BindView", {table, kCouldNotUseBindView}},
    };
    for (const BrokenViewCase& c : cases) {
        MakeObjects();
        Expect(c.change);
        const BufferedSink sink = Run(c.query);
        EXPECT_EQ(Errors(sink), c.errors) << c.change << " / " << c.query << "\n" << Describe(sink);
        EXPECT_TRUE(sink.resultSets.empty()) << c.change << " / " << c.query;
        for (const Message& m : sink.messages)
            EXPECT_NE(m.text, "ran") << c.change;
        // A run of the batch again finds the view as broken as before.
        EXPECT_EQ(Errors(Run(c.query)), c.errors) << c.change << " / " << c.query;
    }
}

TEST_F(ViewBindingTest, TheLastErrorIsTheOneCaughtAndKept)
{
    Expect("EXEC sp_rename 'BindStock.qty', 'amount', 'COLUMN'");
    // A batch below the TRY hands its CATCH the last error; the client hears of neither.
    const BufferedSink caught = Run("BEGIN TRY EXEC('SELECT * FROM BindView') END TRY\n"
                                    "BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_MESSAGE() END CATCH");
    EXPECT_EQ(Errors(caught), std::vector<std::string>{}) << Describe(caught);
    EXPECT_EQ(Outcome(caught), "4413|Could not use view or function 'BindView' because of binding errors.");
    const BufferedSink procedure = Run("BEGIN TRY EXEC BindRead END TRY BEGIN CATCH SELECT ERROR_NUMBER() END CATCH");
    EXPECT_EQ(Outcome(procedure), "4413") << Describe(procedure);
    // The TRY's own level does not compile: the batch ends, as at a name not found.
    const BufferedSink own = Run("BEGIN TRY SELECT * FROM BindView END TRY BEGIN CATCH SELECT 'caught' END CATCH");
    EXPECT_EQ(Errors(own), (std::vector<std::string>{"207 BindView: Invalid column name 'qty'.", kCouldNotUseBindView}));
    EXPECT_TRUE(own.resultSets.empty());
    // The session's last error is the last one sent.
    EXPECT_EQ(Errors(Run("SELECT qty FROM BindView")).size(), 2u);
    EXPECT_EQ(Outcome(Run("SELECT @@ERROR")), "4413");
}

TEST_F(ViewBindingTest, TheBrokenViewKeepsItsPlaceAndText)
{
    Expect("EXEC sp_rename 'BindStock', 'BindStore'");
    ASSERT_EQ(Errors(Run("SELECT * FROM BindView")).size(), 2u);
    EXPECT_EQ(Outcome(Run("SELECT xtype FROM sysobjects WHERE id = object_id('BindView')")), "V ");
    EXPECT_EQ(Outcome(Run("SELECT name FROM syscolumns WHERE id = object_id('BindView') ORDER BY colid")), "item;qty");
    const std::string text = Outcome(Run("EXEC sp_helptext 'BindView'"));
    EXPECT_EQ(text, "CREATE VIEW BindView AS SELECT item, qty FROM BindStock");
    // The engine's refusal of a view it cannot bind is the same binding error.
    EXPECT_EQ(Errors(Run("EXEC sp_refreshview 'BindView'")),
              (std::vector<std::string>{"208 BindView: Invalid object name 'BindStock'.", kCouldNotUseBindView}));
    EXPECT_EQ(Outcome(Run("SELECT name FROM syscolumns WHERE id = object_id('BindView') ORDER BY colid")), "item;qty");
    // It can still be renamed, altered or dropped.
    Expect("EXEC sp_rename 'BindView', 'BindSight'");
    Expect("EXEC sp_rename 'BindSight', 'BindView'");
    Expect("DROP VIEW BindOuter");
    Expect("DROP VIEW BindView");
    EXPECT_EQ(Outcome(Run("SELECT count(*) FROM sysobjects WHERE name IN ('BindView', 'BindOuter')")), "0");
}

// A change undone, or one that leaves what the view reads as it was, leaves
// the view answering its rows.
struct KeptViewCase {
    const char* change;
    const char* restore; // empty: the change alone
};

TEST_F(ViewBindingTest, TheViewAnswersWhileWhatItReadsIsThere)
{
    const KeptViewCase cases[] = {
        {"EXEC sp_rename 'BindStock.qty', 'amount', 'COLUMN'", "EXEC sp_rename 'BindStock.amount', 'qty', 'COLUMN'"},
        {"EXEC sp_rename 'BindStock', 'BindStore'", "EXEC sp_rename 'BindStore', 'BindStock'"},
        {"ALTER TABLE BindStock DROP COLUMN qty",
         "ALTER TABLE BindStock ADD qty int NULL\nUPDATE BindStock SET qty = CASE item WHEN 'nut' THEN 7 ELSE 5 END"},
        {"DROP TABLE BindStock", "CREATE TABLE BindStock (item varchar(10), qty int)\n"
                                 "INSERT INTO BindStock VALUES ('bolt', 5)\nINSERT INTO BindStock VALUES ('nut', 7)"},
        {"DROP VIEW BindView", "CREATE VIEW BindView AS SELECT item, qty FROM BindStock"},
        {"EXEC sp_rename 'BindStock.bin', 'shelf', 'COLUMN'", ""},
        {"ALTER TABLE BindStock ADD note varchar(20) NULL", ""},
        {"ALTER TABLE BindStock DROP COLUMN bin", ""},
        {"ALTER TABLE BindStock ALTER COLUMN qty bigint NOT NULL", ""},
        {"CREATE TABLE BindStore (x int)\nEXEC sp_rename 'BindStore', 'BindShelf'\nDROP TABLE BindShelf", ""},
    };
    for (const KeptViewCase& c : cases) {
        MakeObjects();
        Expect(c.change);
        if (*c.restore) {
            ASSERT_FALSE(Errors(Run("SELECT * FROM BindOuter")).empty()) << c.change;
            Expect(c.restore);
        }
        EXPECT_EQ(Outcome(Run("SELECT item, qty FROM BindView ORDER BY item")), "bolt|5;nut|7") << c.change;
        EXPECT_EQ(Outcome(Run("SELECT * FROM BindOuter")), "nut") << c.change;
        EXPECT_EQ(Outcome(Run("EXEC BindRead")), "bolt|5;nut|7") << c.change;
        // Bound again, the view follows what it reads as before: a later rename breaks it again.
        Expect("EXEC sp_rename 'BindStock.item', 'label', 'COLUMN'");
        EXPECT_EQ(Errors(Run("SELECT * FROM BindView")),
                  (std::vector<std::string>{"207 BindView: Invalid column name 'item'.", kCouldNotUseBindView}))
            << c.change;
    }
}

// The server's files reopened: a view broken stays broken, and one bound
// again answers.
TEST(ViewBindingFileTest, BrokenAndBoundViewsSurviveReopening)
{
    namespace fs = std::filesystem;
    const fs::path work = fs::current_path() / "view-binding-file";
    fs::remove_all(work);
    fs::create_directories(work);
    tw::test::CopyFreshServer(work);
    const auto run = [&work](const std::string& batch) {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        EXPECT_NE(server, nullptr) << error;
        BufferedSink sink;
        if (!server)
            return sink;
        LoginInfo login;
        login.database = Server::kSampleDatabase;
        auto session = server->Connect(login);
        session->Execute(batch, sink);
        return sink;
    };
    const BufferedSink made = run("CREATE TABLE FileStock (item varchar(10), qty int)\n"
                                  "INSERT INTO FileStock VALUES ('nut', 7)\n"
                                  "EXEC('CREATE VIEW FileView AS SELECT item, qty FROM FileStock')\n"
                                  "EXEC sp_rename 'FileStock.qty', 'amount', 'COLUMN'");
    ASSERT_FALSE(made.HasError()) << Describe(made);
    EXPECT_EQ(Errors(run("SELECT * FROM FileView")),
              (std::vector<std::string>{"207 FileView: Invalid column name 'qty'.",
                                        "4413 : Could not use view or function 'FileView' because of binding errors."}));
    const BufferedSink back = run("EXEC sp_rename 'FileStock.amount', 'qty', 'COLUMN'");
    ASSERT_FALSE(back.HasError()) << Describe(back);
    EXPECT_EQ(Outcome(run("SELECT * FROM FileView")), "nut|7");
    EXPECT_EQ(Outcome(run("SELECT * FROM FileView")), "nut|7");
}

} // namespace
} // namespace tw::server::test
