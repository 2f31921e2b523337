// sysforeignkeys lists every column pair of a foreign key, one row each with
// its keyno, as sysreferences counts them; a database file made when the view
// listed only the first pair gets the whole list when the server next opens
// it, and nothing else in the file changes.
#include <sqlite3.h>

#include <map>

#include "ServerFixture.h"

namespace tw::server::test {
namespace {

// Finds every column pair of the keys on the FkPair tables, each with its constraint, referencing
// column, referenced column and keyno. The LIKE filter keeps other tables in the sample database
// out of the result. Sorting by constraint name and then keyno fixes the order, so FK_FkPairOne
// comes before FK_FkPairThree.
const char* const kFkPairsQuery =
    "SELECT object_name(f.constid), col_name(f.fkeyid, f.fkey), col_name(f.rkeyid, f.rkey), f.keyno "
    "FROM sysforeignkeys AS f WHERE object_name(f.fkeyid) LIKE 'FkPair%' ORDER BY 1, f.keyno";

// The one-column key gives a single row with keyno 1. The three-column key gives three rows, keyno
// 1 to 3, pairing x with a, y with b and z with c in the order they were declared. Columns are
// joined by '|' and rows by ';', the form Outcome is compared in.
const char* const kFkPairs =
    "FK_FkPairOne|p|id|1;FK_FkPairThree|x|a|1;FK_FkPairThree|y|b|2;FK_FkPairThree|z|c|3";

class ForeignKeyCatalogueTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // Removes tables left behind by an earlier run that stopped partway. The child is dropped
        // before the parent because its keys refer to the parent.
        for (const char* table : {"FkPairChild", "FkPairParent"})
            Run(std::string("IF object_id('") + table + "') IS NOT NULL DROP TABLE " + table);
    }
};

TEST_F(ForeignKeyCatalogueTest, EachPairOfAKeyIsARowNumberedAsSysreferencesCountsThem)
{
    // The create is asserted, because the checks below mean nothing if either table is missing.
    // The newline separates two statements in one batch.
    ASSERT_FALSE(Run("CREATE TABLE FkPairParent (id int NOT NULL PRIMARY KEY, a int NOT NULL, b int NOT NULL, "
                     "c int NOT NULL, CONSTRAINT UQ_FkPairParent UNIQUE (a, b, c))\n"
                     "CREATE TABLE FkPairChild (p int NULL CONSTRAINT FK_FkPairOne REFERENCES FkPairParent (id), "
                     "x int NULL, y int NULL, z int NULL, CONSTRAINT FK_FkPairThree FOREIGN KEY (x, y, z) "
                     "REFERENCES FkPairParent (a, b, c))")
                     .HasError());
    // Every pair must appear, not only the first: FK_FkPairThree must give three rows.
    EXPECT_EQ(Outcome(Run(kFkPairsQuery)), kFkPairs);
    // Counts pairs whose keyno is above sysreferences' keycnt for the same constraint.
    // FK_FkPairThree has keycnt 3, so keynos 1 to 3 pass and a 4 would be counted. Together with
    // the check above, this ties the numbering to sysreferences.
    EXPECT_EQ(Outcome(Run("SELECT count(*) FROM sysforeignkeys AS f JOIN sysreferences AS r ON r.constid = f.constid "
                          "WHERE object_name(f.fkeyid) = 'FkPairChild' AND f.keyno > r.keycnt")),
              "0");
    // The drop is not checked; if this test stops early, SetUp of the next test removes the
    // tables.
    Run("DROP TABLE FkPairChild\nDROP TABLE FkPairParent");
}

// A key that names no column of the table it refers to refers to that
// table's primary key, column for column; without one it is refused.
struct ImplicitKeyCase {
    const char* tables; // makes FkPairParent, then FkPairChild
    const char* pairs;  // kFkPairsQuery's rows, or the first error
};

// The tables are dropped even when a case fails partway. The child goes first because its key
// refers to the parent.
class ImplicitKeyTest : public ForeignKeyCatalogueTest, public ::testing::WithParamInterface<ImplicitKeyCase> {
protected:
    void TearDown() override { Run("IF object_id('FkPairChild') IS NOT NULL DROP TABLE FkPairChild\n"
                                   "IF object_id('FkPairParent') IS NOT NULL DROP TABLE FkPairParent"); }
};

TEST_P(ImplicitKeyTest, RefersToTheParentsPrimaryKey)
{
    // A failed batch leaves at most the tables created before the error, so the query would be
    // meaningless. In that case the batch's own messages are compared instead.
    const BufferedSink made = Run(GetParam().tables);
    // The batch text is streamed so a failure names the case it came from.
    EXPECT_EQ(made.HasError() ? Outcome(made) : Outcome(Run(kFkPairsQuery)), GetParam().pairs) << GetParam().tables;
}

// The second case declares PRIMARY KEY (b, a), so x pairs with b and y with a: the key follows the
// primary key's order, not the order of the columns. The unique-only parent is refused with 1773
// both in CREATE TABLE and in ALTER TABLE ADD CONSTRAINT.
INSTANTIATE_TEST_SUITE_P(
    Table, ImplicitKeyTest,
    ::testing::Values(
        ImplicitKeyCase{"CREATE TABLE FkPairParent (id int NOT NULL PRIMARY KEY)\n"
                        "CREATE TABLE FkPairChild (p int NULL CONSTRAINT FK_FkPairOne REFERENCES FkPairParent)",
                        "FK_FkPairOne|p|id|1"},
        ImplicitKeyCase{"CREATE TABLE FkPairParent (a int NOT NULL, b int NOT NULL, c int NOT NULL UNIQUE, "
                        "PRIMARY KEY (b, a))\nCREATE TABLE FkPairChild (x int NULL, y int NULL, "
                        "CONSTRAINT FK_FkPairTwo FOREIGN KEY (x, y) REFERENCES FkPairParent)",
                        "FK_FkPairTwo|x|b|1;FK_FkPairTwo|y|a|2"},
        // The key is the primary key's column, wherever it stands, and holds its values.
        ImplicitKeyCase{"CREATE TABLE FkPairParent (n int NOT NULL, code int NOT NULL PRIMARY KEY)\n"
                        "INSERT FkPairParent VALUES (1, 50)\n"
                        "CREATE TABLE FkPairChild (c int NULL CONSTRAINT FK_FkPairCode REFERENCES FkPairParent)\n"
                        "INSERT FkPairChild VALUES (50)",
                        "FK_FkPairCode|c|code|1"},
        ImplicitKeyCase{"CREATE TABLE FkPairParent (id int NOT NULL PRIMARY KEY)\n"
                        "CREATE TABLE FkPairChild (id int NOT NULL PRIMARY KEY, "
                        "up int NULL CONSTRAINT FK_FkPairUp REFERENCES FkPairChild)",
                        "FK_FkPairUp|up|id|1"},
        ImplicitKeyCase{"CREATE TABLE FkPairParent (id int NOT NULL UNIQUE)\n"
                        "CREATE TABLE FkPairChild (p int NULL CONSTRAINT FK_FkPairNone REFERENCES FkPairParent)",
                        "1773 Foreign key 'FK_FkPairNone' has implicit reference to object 'FkPairParent' which "
                        "does not have a primary key defined on it."},
        ImplicitKeyCase{"CREATE TABLE FkPairParent (id int NOT NULL UNIQUE)\nCREATE TABLE FkPairChild (p int NULL)\n"
                        "ALTER TABLE FkPairChild ADD CONSTRAINT FK_FkPairLate FOREIGN KEY (p) REFERENCES FkPairParent",
                        "1773 Foreign key 'FK_FkPairLate' has implicit reference to object 'FkPairParent' which "
                        "does not have a primary key defined on it."}));

// The refusal is followed by 1750, and no table is left behind.
TEST_F(ForeignKeyCatalogueTest, AnImplicitKeyToATableWithoutPrimaryKeyMakesNoTable)
{
    ASSERT_FALSE(Run("CREATE TABLE FkPairParent (id int NOT NULL)").HasError());
    // No column list follows REFERENCES, and the parent has no primary key or unique key.
    const BufferedSink refused = Run("CREATE TABLE FkPairChild (p int NULL REFERENCES FkPairParent)");
    std::vector<int> numbers;
    // Message numbers are collected in the order they arrived, so the check also requires 1773 to
    // come before 1750.
    for (const Message& m : refused.messages)
        numbers.push_back(m.number);
    EXPECT_EQ(numbers, (std::vector<int>{1773, 1750})) << Describe(refused);
    // A count of 0 in sysobjects means the refused CREATE left no child table.
    EXPECT_EQ(Outcome(Run("SELECT count(*) FROM sysobjects WHERE name = 'FkPairChild'")), "0");
    Run("DROP TABLE FkPairParent");
}

// How the view read before it listed every pair.
const char* const kFirstPairOnlyView =
    "CREATE VIEW sysforeignkeys AS SELECT constid, fkeyid, rkeyid, fkey1 AS fkey, rkey1 AS rkey, "
    "1 AS keyno FROM tw_references";

// Each entry of the file's schema but sysforeignkeys, by name, and every row of the catalogue's and the user's tables.
std::map<std::string, std::string> FkFileContents(const std::filesystem::path& file)
{
    // Each entry is keyed "schema <name>" or "rows <table>", so a comparison shows which entry
    // changed. If the file cannot be opened, the map is empty; the caller asserts that it is not
    // empty.
    std::map<std::string, std::string> contents;
    sqlite3* db = OpenServerFileForEdit(file);
    if (db == nullptr)
        return contents;
    std::vector<std::string> tables;
    sqlite3_stmt* schema = nullptr;
    // sysforeignkeys is left out because it is the one entry expected to differ after the server
    // rebuilds it.
    sqlite3_prepare_v2(db, "SELECT type, name, coalesce(sql, '') FROM sqlite_master WHERE name <> 'sysforeignkeys'",
                       -1, &schema, nullptr);
    while (sqlite3_step(schema) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(schema, 1));
        // coalesce turns entries with no SQL text, such as automatic indexes, into an empty string
        // instead of a null pointer.
        contents["schema " + name] = reinterpret_cast<const char*>(sqlite3_column_text(schema, 2));
        if (type == "table")
            tables.push_back(name);
    }
    sqlite3_finalize(schema);
    for (const std::string& table : tables) {
        sqlite3_stmt* rows = nullptr;
        // ORDER BY 1, 2 makes the row text stable between snapshots. SQLite refuses to prepare it
        // for a table with a single column, so the query is prepared again without ordering.
        if (sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\" ORDER BY 1, 2").c_str(), -1, &rows, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(rows);
            sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &rows, nullptr);
        }
        std::string text;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                const unsigned char* value = sqlite3_column_text(rows, c);
                // A NULL value is written as "NULL". Each value is followed by '|' and each row by
                // ';'.
                text += (value != nullptr ? reinterpret_cast<const char*>(value) : "NULL") + std::string("|");
            }
            text += ";";
        }
        sqlite3_finalize(rows);
        contents["rows " + table] = text;
    }
    sqlite3_close(db);
    return contents;
}

// Opens a fresh session on the sample database of the given server and runs the batch. Any error
// is recorded as a non-fatal failure that shows the batch. The sink is returned so its results can
// be compared.
BufferedSink FkRunIn(Server& server, const std::string& batch)
{
    LoginInfo login;
    login.database = Server::kSampleDatabase;
    auto session = server.Connect(login);
    BufferedSink sink;
    session->Execute(batch, sink);
    EXPECT_FALSE(sink.HasError()) << batch << "\n" << Describe(sink);
    return sink;
}

TEST(ForeignKeyCatalogueFileTest, AFileWhoseViewListedTheFirstPairOnlyListsEveryPairOnceOpened)
{
    namespace fs = std::filesystem;
    const fs::path work = fs::current_path() / "foreign-key-view-file";
    // Starts from an empty directory, so Server::Open builds a new file tree.
    fs::remove_all(work);
    {
        std::string error;
        // The server is scoped to this block, so it is gone before the file is edited directly
        // below.
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        FkRunIn(*server, "CREATE TABLE FkPairParent (id int NOT NULL PRIMARY KEY, a int NOT NULL, b int NOT NULL, "
                         "c int NOT NULL, CONSTRAINT UQ_FkPairParent UNIQUE (a, b, c))\n"
                         "CREATE TABLE FkPairChild (p int NULL CONSTRAINT FK_FkPairOne REFERENCES FkPairParent (id), "
                         "x int NULL, y int NULL, z int NULL, CONSTRAINT FK_FkPairThree FOREIGN KEY (x, y, z) "
                         "REFERENCES FkPairParent (a, b, c))\n"
                         "INSERT INTO FkPairParent VALUES (1, 2, 3, 4)\nINSERT INTO FkPairChild VALUES (1, 2, 3, 4)");
    }
    // The sample database's file as an earlier build left it.
    const fs::path file = work / "data" / "server" / (std::string(Server::kSampleDatabase) + ".db");
    {
        sqlite3* db = OpenServerFileForEdit(file);
        ASSERT_NE(db, nullptr) << file;
        // Replaces the current view with the old form, which lists only fkey1 and rkey1 as keyno
        // 1. This makes the file look as it did before every pair was listed.
        ASSERT_EQ(sqlite3_exec(db, "DROP VIEW sysforeignkeys", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, kFirstPairOnlyView, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Snapshots every schema entry except the view, plus all table rows, before the server touches
    // the file again.
    const auto before = FkFileContents(file);
    ASSERT_FALSE(before.empty());
    {
        std::string error;
        auto server = Server::Open(work.string(), &error);
        ASSERT_NE(server, nullptr) << error;
        // Opening the server again must rebuild the view, so all four pairs appear, including
        // keyno 2 and 3 of FK_FkPairThree.
        EXPECT_EQ(Outcome(FkRunIn(*server, kFkPairsQuery)), kFkPairs);
    }
    // Both snapshots exclude sysforeignkeys, so this requires that nothing but the view changed,
    // including the rows inserted earlier.
    EXPECT_EQ(FkFileContents(file), before);
    fs::remove_all(work);
}

}  // namespace
}  // namespace tw::server::test
