// Changes to a database's schema and its security: dropping indexes, owners
// other than dbo, constraints added and dropped, permissions, identity
// properties and awkward database names.
#include "ServerFixture.h"

#include <cstdio>

namespace tw::server::test {

namespace schemachange_detail {

std::string Cell(const BufferedSink& sink, size_t set = 0, size_t row = 0, size_t column = 0)
{
    // The checks run from outer to inner, so each index is tested only after the level that holds
    // it is known to exist.
    if (sink.resultSets.size() <= set || sink.resultSets[set].rows.size() <= row ||
        sink.resultSets[set].rows[row].size() <= column)
        return "<none>";
    return sink.resultSets[set].rows[row][column].ToText();
}

int ErrorNumber(const BufferedSink& sink)
{
    const Message* error = sink.FirstError();
    return error ? error->number : 0;
}

} // namespace schemachange_detail

using schemachange_detail::Cell;
using schemachange_detail::ErrorNumber;

// Both spellings of DROP INDEX, table.index and the bracketed owner.table.index, appear in one
// comma list.
TEST_F(ServerTest, DropIndexByTableAndNameRemovesItFromTheCatalogue)
{
    ASSERT_FALSE(Run("CREATE TABLE DropIx (a int NOT NULL, b int NULL)\n"
                     "CREATE INDEX IX_a ON DropIx (a)\nCREATE UNIQUE INDEX UX_b ON DropIx (b)").HasError());
    BufferedSink dropped = Run("DROP INDEX DropIx.IX_a, [dbo].[DropIx].[UX_b]");
    EXPECT_FALSE(dropped.HasError()) << Describe(dropped);
    // indid > 0 leaves out the table's own row, so "0" shows that both drops reached the
    // catalogue.
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM sysindexes WHERE id = object_id('DropIx') AND indid > 0")), "0");
    // With UX_b gone nothing holds b unique, so two rows that are both NULL in b go in.
    EXPECT_FALSE(Run("INSERT INTO DropIx VALUES (1, NULL) INSERT INTO DropIx VALUES (2, NULL)").HasError());
    // A second drop of an index that no longer exists must fail, with number 3701.
    EXPECT_EQ(ErrorNumber(Run("DROP INDEX DropIx.IX_a")), 3701);
    // Inside a transaction the drop rolls back with it.
    ASSERT_FALSE(Run("CREATE INDEX IX_a ON DropIx (a)").HasError());
    // IX_a is made again so the drop inside the transaction has something to remove; after
    // ROLLBACK the catalogue must name IX_a once more.
    BufferedSink rolled = Run("BEGIN TRAN DROP INDEX DropIx.IX_a ROLLBACK");
    EXPECT_FALSE(rolled.HasError()) << Describe(rolled);
    EXPECT_EQ(Cell(Run("SELECT name FROM sysindexes WHERE id = object_id('DropIx') AND indid > 0")), "IX_a");
    EXPECT_FALSE(Run("DROP TABLE DropIx").HasError());
}

// A dropped object's descriptions go with it: a new object of that name
// starts without them, and may be given its own.
TEST_F(ServerTest, DropTableTakesItsDescriptionsWithIt)
{
    // The %s takes the function's level-2 arguments: "NULL, NULL" asks about the table itself, and
    // "'column', 'a'" asks about its column a.
    const char* const listed =
        "SELECT COUNT(*) FROM ::fn_listextendedproperty('MS_Description', 'user', 'dbo', 'table', 'Described', %s)";
    // Fills the template into a 256-byte buffer, runs it and returns the single count as text.
    auto count = [&](const char* level2) {
        char query[256];
        std::snprintf(query, sizeof query, listed, level2);
        return Cell(Run(query));
    };
    ASSERT_FALSE(Run("CREATE TABLE Described (a int NULL)\n"
                     "EXEC sp_addextendedproperty 'MS_Description', 'The table', 'user', 'dbo', 'table', 'Described'\n"
                     "EXEC sp_addextendedproperty 'MS_Description', 'A column', 'user', 'dbo', 'table', 'Described', "
                     "'column', 'a'")
                     .HasError());
    // Before the drop each description is listed once, which shows that the counting query finds
    // what sp_addextendedproperty stored.
    ASSERT_EQ(count("NULL, NULL"), "1");
    ASSERT_EQ(count("'column', 'a'"), "1");
    ASSERT_FALSE(Run("DROP TABLE Described").HasError());
    ASSERT_FALSE(Run("CREATE TABLE Described (a int NULL)").HasError());
    // A new table under the same name lists neither description, so they went with the drop and do
    // not attach to the name.
    EXPECT_EQ(count("NULL, NULL"), "0");
    EXPECT_EQ(count("'column', 'a'"), "0");
    // The new table can take a description of its own.
    EXPECT_FALSE(
        Run("EXEC sp_addextendedproperty 'MS_Description', 'Anew', 'user', 'dbo', 'table', 'Described'").HasError());
    EXPECT_FALSE(Run("DROP TABLE Described").HasError());
}

} // namespace tw::server::test

namespace tw::server::test {

// Two users owning objects in a scratch database of their own, so that the
// sample database keeps only dbo's.
class OwnersTest : public ServerTest {
protected:
    // Drops any Owners database left by an earlier run, makes it afresh, and adds ann and bob as
    // its users. The batch ends in USE Owners, so the body of each OwnersTest runs inside Owners,
    // and the sample database keeps only dbo's objects.
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_FALSE(Run("IF db_id('Owners') IS NOT NULL DROP DATABASE Owners").HasError());
        BufferedSink setup = Run("CREATE DATABASE Owners");
        ASSERT_FALSE(setup.HasError()) << Describe(setup);
        // A login is added only when master..syslogins lacks it, since logins live in master and
        // outlast each Owners database. The users are new with each database, so sp_adduser runs
        // unconditionally.
        setup = Run("IF NOT EXISTS (SELECT * FROM master..syslogins WHERE name = 'ann') EXEC sp_addlogin 'ann'\n"
                    "IF NOT EXISTS (SELECT * FROM master..syslogins WHERE name = 'bob') EXEC sp_addlogin 'bob'\n"
                    "USE Owners\nEXEC sp_adduser 'ann'\nEXEC sp_adduser 'bob'");
        ASSERT_FALSE(setup.HasError()) << Describe(setup);
    }
    // USE master comes first because SetUp left the session inside Owners, the database being
    // dropped; the result goes unchecked.
    void TearDown() override { Run("USE master DROP DATABASE Owners"); }
};

TEST_F(OwnersTest, UsersGetTheirOwnUidsAndNames)
{
    // The users are listed by uid. ann, added first, is expected at uid 5, and column 2 checks
    // that user_name maps bob's uid back to his name.
    BufferedSink users = Run("SELECT name, uid, user_name(uid) FROM sysusers WHERE name IN ('ann', 'bob') ORDER BY uid");
    ASSERT_FALSE(users.HasError()) << Describe(users);
    ASSERT_EQ(users.resultSets[0].rows.size(), 2u);
    EXPECT_EQ(Cell(users, 0, 0, 0), "ann");
    EXPECT_EQ(Cell(users, 0, 0, 1), "5");
    EXPECT_EQ(Cell(users, 0, 1, 2), "bob");
    EXPECT_EQ(Cell(Run("SELECT user_name(1), user_name(), user_name(999)")), "dbo");
    EXPECT_EQ(Cell(Run("SELECT user_name()")), "dbo");
    EXPECT_EQ(Cell(Run("SELECT ISNULL(user_name(999), 'none')")), "none");
    // Four sp_adduser and sp_dropuser misuses are each checked by number: ann added twice, a name
    // with no login added, an unknown user dropped, and dbo dropped.
    EXPECT_EQ(ErrorNumber(Run("EXEC sp_adduser 'ann'")), 15023);
    EXPECT_EQ(ErrorNumber(Run("EXEC sp_adduser 'nobody'")), 15007);
    EXPECT_EQ(ErrorNumber(Run("EXEC sp_dropuser 'nobody'")), 15008);
    EXPECT_EQ(ErrorNumber(Run("EXEC sp_dropuser 'dbo'")), 15150);
    // bob owns nothing at this point, so his drop succeeds and his sysusers row goes.
    EXPECT_FALSE(Run("EXEC sp_dropuser 'bob'").HasError());
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM sysusers WHERE name = 'bob'")), "0");
}

TEST_F(OwnersTest, OneNameUnderTwoOwnersStaysTwoObjects)
{
    // ann.x and dbo.x share a name. 'ann''s' is the quoted form of ann's, and the bare CREATE
    // TABLE x puts the table under dbo, the caller.
    BufferedSink created = Run("CREATE TABLE ann.x (a int NOT NULL PRIMARY KEY, label varchar(10) NULL)\n"
                               "CREATE TABLE x (b int NULL)\n"
                               "CREATE INDEX IX_label ON ann.x (label)\n"
                               "INSERT INTO ann.x VALUES (1, 'ann''s')\nINSERT INTO dbo.x VALUES (2)");
    ASSERT_FALSE(created.HasError()) << Describe(created);
    // bob owns a view over ann.x and a procedure that names a bare x, and he has no x of his own.
    ASSERT_FALSE(Run("CREATE VIEW bob.v AS SELECT a, label FROM ann.x").HasError());
    ASSERT_FALSE(Run("CREATE PROCEDURE bob.p AS SELECT b FROM x").HasError());
    EXPECT_EQ(Cell(Run("SELECT label FROM ann.x")), "ann's");
    // A bare x from this dbo session finds dbo.x and not ann.x.
    EXPECT_EQ(Cell(Run("SELECT b FROM x")), "2");
    EXPECT_EQ(Cell(Run("SELECT label FROM bob.v")), "ann's");
    // The bare x inside bob.p resolves to dbo.x, since bob has no x, and the procedure returns 2.
    EXPECT_EQ(Cell(Run("EXEC bob.p")), "2");
    // EXEC p without an owner, run as dbo, finds no dbo.p and fails with 2812.
    EXPECT_EQ(ErrorNumber(Run("EXEC p")), 2812);
    // The checks give 208 for bob.x, which does not exist, and 2714 for ann.x made a second time.
    // An owner with no user behind it gives 2760.
    EXPECT_EQ(ErrorNumber(Run("SELECT * FROM bob.x")), 208);
    EXPECT_EQ(ErrorNumber(Run("CREATE TABLE ann.x (c int)")), 2714);
    EXPECT_EQ(ErrorNumber(Run("CREATE TABLE nobody.x (c int)")), 2760);

    // Six SELECTs give six result sets, read below as sets 0 to 5.
    BufferedSink catalogue = Run(
        "SELECT user_name(uid), xtype FROM sysobjects WHERE name = 'x' ORDER BY uid\n"
        "SELECT object_id('ann.x') - object_id('dbo.x'), object_id('x') - object_id('dbo.x'), object_id('bob.x')\n"
        "SELECT COUNT(*) FROM syscolumns WHERE id = object_id('ann.x')\n"
        "SELECT name FROM sysindexes WHERE id = object_id('ann.x') AND name = 'IX_label'\n"
        "SELECT COUNT(*) FROM syscomments WHERE id = object_id('bob.v')\n"
        "SELECT user_name(uid) FROM sysobjects WHERE id = object_id('bob.p')");
    ASSERT_FALSE(catalogue.HasError()) << Describe(catalogue);
    ASSERT_EQ(catalogue.resultSets[0].rows.size(), 2u);
    // Ordered by uid, dbo's x comes before ann's.
    EXPECT_EQ(Cell(catalogue, 0, 0, 0), "dbo");
    EXPECT_EQ(Cell(catalogue, 0, 1, 0), "ann");
    // The first column is nonzero because the two tables have distinct ids. The second is zero
    // because a bare x resolves to dbo.x, and bob.x has no id, so the third is NULL.
    EXPECT_NE(Cell(catalogue, 1, 0, 0), "0");
    EXPECT_EQ(Cell(catalogue, 1, 0, 1), "0");
    EXPECT_EQ(Cell(catalogue, 1, 0, 2), "NULL");
    // With only a set index, Cell reads row 0, column 0. ann.x has 2 columns, IX_label is
    // catalogued under ann's table, and the view's text is one syscomments row.
    EXPECT_EQ(Cell(catalogue, 2), "2");
    EXPECT_EQ(Cell(catalogue, 3), "IX_label");
    EXPECT_EQ(Cell(catalogue, 4), "1");
    EXPECT_EQ(Cell(catalogue, 5), "bob");

    // ann still owns ann.x and its index here, and dropping her as a user is refused with 15183.
    EXPECT_EQ(ErrorNumber(Run("EXEC sp_dropuser 'ann'")), 15183);
    BufferedSink dropped = Run("DROP VIEW bob.v\nDROP INDEX ann.x.IX_label\nDROP TABLE ann.x");
    ASSERT_FALSE(dropped.HasError()) << Describe(dropped);
    // Removing ann's view, index and table leaves dbo.x and its row untouched.
    EXPECT_EQ(Cell(Run("SELECT b FROM x")), "2");
    EXPECT_EQ(ErrorNumber(Run("SELECT * FROM ann.x")), 208);
}

// Constraints named in CREATE TABLE ann.lines and in a later ALTER TABLE ADD should all be owned
// by ann.
TEST_F(OwnersTest, ConstraintsMadeWithATableBelongToItsOwner)
{
    BufferedSink created = Run("CREATE TABLE ann.lines (id int NOT NULL CONSTRAINT PK_lines PRIMARY KEY, "
                               "qty int NULL CONSTRAINT DF_qty DEFAULT (1) CONSTRAINT CK_qty CHECK (qty > 0))\n"
                               "ALTER TABLE ann.lines ADD note varchar(10) NULL CONSTRAINT DF_note DEFAULT ('n')");
    ASSERT_FALSE(created.HasError()) << Describe(created);
    BufferedSink owners = Run("SELECT name, user_name(uid) FROM sysobjects WHERE parent_obj = object_id('ann.lines') "
                              "ORDER BY name");
    ASSERT_FALSE(owners.HasError()) << Describe(owners);
    // The four rows are PK_lines, DF_qty, CK_qty and DF_note. The loop checks the owner of each
    // row and puts its name into any failure message.
    ASSERT_EQ(owners.resultSets[0].rows.size(), 4u);
    for (const Row& row : owners.resultSets[0].rows)
        EXPECT_EQ(row[1].ToText(), "ann") << row[0].ToText();
    // dbo's namespace stays free for constraints of the same names.
    EXPECT_EQ(Cell(Run("SELECT ISNULL(object_id('dbo.CK_qty'), 0)")), "0");
    // dbo's own table can take the name PK_lines because ann's PK_lines sits under her owner.
    EXPECT_FALSE(Run("CREATE TABLE lines (id int NOT NULL CONSTRAINT PK_lines PRIMARY KEY)").HasError());
}

TEST_F(OwnersTest, NamesInsideAModuleResolveAsItsOwner)
{
    // ann.t holds 'ann' and dbo.t holds 'dbo', so each read of t shows which table a bare name
    // found.
    BufferedSink created = Run("CREATE TABLE ann.t (who varchar(10) NULL)\nCREATE TABLE t (who varchar(10) NULL)\n"
                               "INSERT INTO ann.t VALUES ('ann')\nINSERT INTO t VALUES ('dbo')");
    ASSERT_FALSE(created.HasError()) << Describe(created);
    // The two procedures have the same text and differ only in owner.
    ASSERT_FALSE(Run("CREATE PROCEDURE ann.whose AS SELECT who FROM t").HasError());
    ASSERT_FALSE(Run("CREATE PROCEDURE bob.whose AS SELECT who FROM t").HasError());
    ASSERT_FALSE(Run("CREATE FUNCTION ann.count_t () RETURNS int AS BEGIN RETURN (SELECT COUNT(*) FROM t "
                     "WHERE who = 'ann') END").HasError());
    // ann's procedure finds ann's table; bob has none, so his finds dbo's.
    EXPECT_EQ(Cell(Run("EXEC ann.whose")), "ann");
    EXPECT_EQ(Cell(Run("EXEC bob.whose")), "dbo");
    // The function's bare t is ann.t as well: one row there has who = 'ann', so the count is 1,
    // where dbo.t would give 0.
    EXPECT_EQ(Cell(Run("SELECT ann.count_t()")), "1");
    // Dynamic text runs as the caller, as on SQL Server.
    ASSERT_FALSE(Run("CREATE PROCEDURE ann.dynamic AS EXEC ('SELECT who FROM t')").HasError());
    // The text passed to EXEC resolves t as the dbo caller and not as ann, so it reads 'dbo'.
    EXPECT_EQ(Cell(Run("EXEC ann.dynamic")), "dbo");
}

} // namespace tw::server::test

namespace tw::server::test {

TEST_F(ServerTest, AnOfflineDatabaseRefusesUseUntilBroughtOnline)
{
    // Drops any Sleepy left by an earlier run, then makes it with one row, a = 7, in t.
    ASSERT_FALSE(Run("IF db_id('Sleepy') IS NOT NULL DROP DATABASE Sleepy").HasError());
    ASSERT_FALSE(Run("CREATE DATABASE Sleepy\nCREATE TABLE Sleepy.dbo.t (a int)\nINSERT Sleepy..t VALUES (7)")
                     .HasError());
    // While a session sits inside Sleepy, taking it offline fails with 5070. reset closes that
    // session so the next attempt can go through.
    auto inside = NewSession("Sleepy");
    EXPECT_EQ(ErrorNumber(Run("ALTER DATABASE Sleepy SET OFFLINE")), 5070);
    inside.reset();

    // Goes offline and reads the status in the same batch. DATABASEPROPERTYEX must say OFFLINE,
    // and sysdatabases.status must carry bit 512.
    BufferedSink offline = Run("ALTER DATABASE Sleepy SET OFFLINE\n"
                               "SELECT DATABASEPROPERTYEX('Sleepy', 'Status'), status & 512 FROM master..sysdatabases "
                               "WHERE name = 'Sleepy'");
    ASSERT_FALSE(offline.HasError()) << Describe(offline);
    EXPECT_EQ(Cell(offline, 0, 0, 0), "OFFLINE");
    EXPECT_EQ(Cell(offline, 0, 0, 1), "512");
    // Column 5 of sp_helpdb's first result set holds the status text. rfind with position 0 only
    // tests whether that text starts with "Status=OFFLINE, ".
    const std::string helpOffline = Cell(Run("EXEC sp_helpdb 'Sleepy'"), 0, 0, 5);
    EXPECT_EQ(helpOffline.rfind("Status=OFFLINE, ", 0), 0u) << helpOffline;
    // USE on the offline database fails with 942 and the exact text checked below, and a
    // three-part read fails the same way.
    BufferedSink use = Run("USE Sleepy");
    ASSERT_TRUE(use.HasError());
    EXPECT_EQ(use.FirstError()->number, 942);
    EXPECT_EQ(use.FirstError()->text, "Database 'Sleepy' cannot be opened because it is offline.");
    EXPECT_EQ(ErrorNumber(Run("SELECT * FROM Sleepy..t")), 942);
    // master itself cannot be taken offline: 5058.
    EXPECT_EQ(ErrorNumber(Run("ALTER DATABASE master SET OFFLINE")), 5058);

    // After ONLINE the row is readable again (7), the status says ONLINE and bit 512 is clear.
    BufferedSink online = Run("ALTER DATABASE Sleepy SET ONLINE\nSELECT a FROM Sleepy..t\n"
                              "SELECT DATABASEPROPERTYEX('Sleepy', 'Status'), status & 512 FROM master..sysdatabases "
                              "WHERE name = 'Sleepy'");
    ASSERT_FALSE(online.HasError()) << Describe(online);
    EXPECT_EQ(Cell(online, 0), "7");
    EXPECT_EQ(Cell(online, 1, 0, 0), "ONLINE");
    EXPECT_EQ(Cell(online, 1, 0, 1), "0");
    const std::string helpOnline = Cell(Run("EXEC sp_helpdb 'Sleepy'"), 0, 0, 5);
    EXPECT_EQ(helpOnline.rfind("Status=ONLINE, ", 0), 0u) << helpOnline;
    EXPECT_FALSE(Run("DROP DATABASE Sleepy").HasError());
}

TEST_F(ServerTest, SysindexesCountsEachTablesRows)
{
    // Counted has a nonclustered primary key and IX_b, so its rows show in sysindexes as a heap
    // row plus two index rows. Empty has only its heap row.
    ASSERT_FALSE(Run("CREATE TABLE Counted (a int NOT NULL PRIMARY KEY NONCLUSTERED, b int NULL)\n"
                     "CREATE INDEX IX_b ON Counted (b)\nCREATE TABLE Empty (a int NULL)").HasError());
    // 120 rows go in with a from 0 to 119, then the 20 rows with a < 20 are deleted, leaving 100.
    BufferedSink filled = Run("DECLARE @i int SET @i = 0\n"
                              "WHILE @i < 120 BEGIN INSERT INTO Counted VALUES (@i, @i % 7) SET @i = @i + 1 END\n"
                              "DELETE FROM Counted WHERE a < 20");
    ASSERT_FALSE(filled.HasError()) << Describe(filled);
    BufferedSink rows = Run("SELECT indid, rows, rowcnt, CASE WHEN dpages > 0 THEN 1 ELSE 0 END FROM sysindexes "
                            "WHERE id = object_id('Counted') ORDER BY indid\n"
                            "SELECT rows, rowcnt FROM sysindexes WHERE id = object_id('Empty')");
    ASSERT_FALSE(rows.HasError()) << Describe(rows);
    // The heap (0) and both nonclustered indexes see the 100 rows left.
    ASSERT_EQ(rows.resultSets[0].rows.size(), 3u);
    for (const Row& row : rows.resultSets[0].rows) {
        EXPECT_EQ(row[1].ToText(), "100") << "indid " << row[0].ToText();
        EXPECT_EQ(row[2].ToText(), "100") << "indid " << row[0].ToText();
    }
    // Only the heap row, first by ORDER BY indid, reports data pages; the first index row reports
    // none.
    EXPECT_EQ(Cell(rows, 0, 0, 3), "1");
    EXPECT_EQ(Cell(rows, 0, 1, 3), "0");
    // Empty's single sysindexes row counts 0 rows.
    EXPECT_EQ(Cell(rows, 1, 0, 0), "0");
    // Rows a transaction adds count for it before it commits.
    BufferedSink inside = Run("BEGIN TRAN INSERT INTO Empty VALUES (1) "
                              "SELECT rows FROM sysindexes WHERE id = object_id('Empty') ROLLBACK");
    // The count read inside the open transaction is 1, and the ROLLBACK then leaves Empty empty
    // again for the drop.
    EXPECT_EQ(Cell(inside), "1");
    EXPECT_FALSE(Run("DROP TABLE Counted DROP TABLE Empty").HasError());
}

} // namespace tw::server::test

namespace tw::server::test {

TEST_F(ServerTest, StartupOptionOnlyForDboProceduresInMaster)
{
    // The startup option is tried in master first, where dbo's procedures are the ones that can
    // take it.
    BufferedSink created = Run("USE master");
    ASSERT_FALSE(created.HasError());
    // Removes an AtStart left by an earlier run; the result is ignored because there may be
    // nothing to drop.
    Run("IF object_id('dbo.AtStart') IS NOT NULL DROP PROCEDURE dbo.AtStart");
    ASSERT_FALSE(Run("CREATE PROCEDURE dbo.AtStart AS SELECT 1").HasError());
    // Sets the mark with positional arguments and 'true', then clears it with named arguments and
    // 'off'. ExecIsStartup must read 1, then 0.
    BufferedSink set = Run("EXEC sp_procoption 'AtStart', 'startup', 'true'\n"
                           "SELECT OBJECTPROPERTY(object_id('AtStart'), 'ExecIsStartup')\n"
                           "EXEC sp_procoption @ProcName = 'dbo.AtStart', @OptionName = 'startup', @OptionValue = 'off'\n"
                           "SELECT OBJECTPROPERTY(object_id('AtStart'), 'ExecIsStartup')");
    ASSERT_FALSE(set.HasError()) << Describe(set);
    EXPECT_EQ(Cell(set, 0), "1");
    EXPECT_EQ(Cell(set, 1), "0");

    struct Refusal {
        const char* batch;
        int number;
    };
    // An option other than startup and a value such as 'maybe' both give 15600, and a missing
    // procedure gives 15009. A system table, and a procedure in TarnSample instead of master, both
    // give 15398.
    const Refusal refusals[] = {
        {"EXEC sp_procoption 'AtStart', 'autostart', 'true'", 15600},
        {"EXEC sp_procoption 'AtStart', 'startup', 'maybe'", 15600},
        {"EXEC sp_procoption 'NoSuchProc', 'startup', 'true'", 15009},
        {"EXEC sp_procoption 'sysobjects', 'startup', 'true'", 15398},
        {"USE TarnSample EXEC sp_procoption 'usp_CustomerOrders', 'startup', 'true'", 15398},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(ErrorNumber(Run(r.batch)), r.number) << r.batch;
    // The USE in the last refusal leaves the session in TarnSample. This therefore reads
    // usp_CustomerOrders there and shows that the refused call did not mark it.
    EXPECT_EQ(Cell(Run("SELECT OBJECTPROPERTY(object_id('usp_CustomerOrders'), 'ExecIsStartup')")), "0");
    // Goes back to master, where AtStart was made, before dropping it.
    Run("USE master DROP PROCEDURE dbo.AtStart");
}

} // namespace tw::server::test

namespace tw::server::test {

// A parent and a child with rows, an index and a trigger, changed by ALTER
// TABLE: every change rebuilds the child and must keep all of them.
class AlterTableTest : public ServerTest {
protected:
    // Drops any tables left by an earlier run, the child first, since a foreign key a test adds
    // from AltChild holds AltParent.
    void SetUp() override
    {
        ServerTest::SetUp();
        Run("IF object_id('AltChild') IS NOT NULL DROP TABLE AltChild\n"
            "IF object_id('AltParent') IS NOT NULL DROP TABLE AltParent");
        BufferedSink setup = Run(
            "CREATE TABLE AltParent (id int NOT NULL CONSTRAINT PK_AltParent PRIMARY KEY, name varchar(20) NULL)\n"
            "CREATE TABLE AltChild (line int IDENTITY(1,1) NOT NULL, parent int NOT NULL, qty smallint NULL, "
            "note varchar(10) NULL, made datetime NULL)\n"
            "CREATE INDEX IX_AltChild_qty ON AltChild (qty)\n"
            "INSERT INTO AltParent VALUES (1, 'one')\nINSERT INTO AltParent VALUES (2, 'two')\n"
            "INSERT INTO AltChild (parent, qty, note) VALUES (1, 5, 'a')\n"
            "INSERT INTO AltChild (parent, qty, note) VALUES (2, 7, '12')");
        ASSERT_FALSE(setup.HasError()) << Describe(setup);
        // The trigger rewrites a note of 'fire' to 'trig'. Inserting 'fire' after an ALTER then
        // shows whether the trigger survived the rebuild.
        ASSERT_FALSE(Run("CREATE TRIGGER trg_AltChild ON AltChild FOR INSERT AS "
                         "UPDATE AltChild SET note = 'trig' WHERE note = 'fire'").HasError());
    }
    // Drops the child before its parent, for the same reason as in SetUp.
    void TearDown() override { Run("DROP TABLE AltChild DROP TABLE AltParent"); }

    // Counts the sysobjects rows whose parent is AltChild, constraints and the trigger alike,
    // narrowed by the SQL condition given, such as an xtype list.
    std::string Count(const std::string& where)
    {
        return Cell(Run("SELECT COUNT(*) FROM sysobjects WHERE parent_obj = object_id('AltChild') AND " + where));
    }
};

TEST_F(AlterTableTest, AddedConstraintsAreEnforcedAndCatalogued)
{
    // Adds one constraint of each of the five kinds, over three ALTER statements.
    BufferedSink added = Run("ALTER TABLE AltChild ADD CONSTRAINT FK_AltChild_Parent FOREIGN KEY (parent) "
                             "REFERENCES AltParent (id), CONSTRAINT CK_AltChild_qty CHECK (qty > 0), "
                             "CONSTRAINT UQ_AltChild_note UNIQUE (note)\n"
                             "ALTER TABLE AltChild ADD CONSTRAINT PK_AltChild PRIMARY KEY (line)\n"
                             "ALTER TABLE AltChild ADD CONSTRAINT DF_AltChild_qty DEFAULT (3) FOR qty");
    ASSERT_FALSE(added.HasError()) << Describe(added);
    EXPECT_EQ(Count("xtype IN ('F', 'C', 'UQ', 'PK', 'D')"), "5");
    // fkey1 = 2 and rkey1 = 1 are the colids of parent in AltChild and of id in AltParent.
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM sysreferences WHERE fkeyid = object_id('AltChild') AND "
                       "rkeyid = object_id('AltParent') AND fkey1 = 2 AND rkey1 = 1")), "1");
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM sysconstraints WHERE id = object_id('AltChild')")), "5");
    // The unique key and the primary key each bring an index, alongside the IX_AltChild_qty made
    // in SetUp.
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM sysindexes WHERE id = object_id('AltChild') AND "
                       "name IN ('UQ_AltChild_note', 'PK_AltChild', 'IX_AltChild_qty')")), "3");
    // The default's text is stored wrapped as ((3)).
    EXPECT_EQ(Cell(Run("SELECT c.text FROM syscomments c WHERE c.id = object_id('DF_AltChild_qty')")), "((3))");

    struct Refused {
        const char* batch;
        int number;
    };
    // A row with parent 9 breaks the foreign key, and a row with qty -1 breaks the check; both
    // give 547. A repeat of note 'a' breaks the unique key. A second primary key, a second default
    // on qty and constraints on a column that does not exist are refused with their own numbers.
    const Refused refused[] = {
        {"INSERT INTO AltChild (parent, qty, note) VALUES (9, 1, 'x')", 547},
        {"INSERT INTO AltChild (parent, qty, note) VALUES (1, -1, 'y')", 547},
        {"INSERT INTO AltChild (parent, qty, note) VALUES (1, 1, 'a')", 2627},
        {"ALTER TABLE AltChild ADD CONSTRAINT PK_Again PRIMARY KEY (parent)", 1779},
        {"ALTER TABLE AltChild ADD CONSTRAINT DF_Again DEFAULT (1) FOR qty", 1781},
        {"ALTER TABLE AltChild ADD CONSTRAINT CK_Missing CHECK (nosuch > 0)", 207},
        {"ALTER TABLE AltChild ADD CONSTRAINT UQ_x UNIQUE (nosuch)", 1911},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(ErrorNumber(Run(r.batch)), r.number) << r.batch;
    // Rows, the index, the trigger and the new default all survived.
    BufferedSink kept = Run("INSERT INTO AltChild (parent, note) VALUES (2, 'fire')\n"
                            "SELECT COUNT(*), SUM(qty) FROM AltChild\nSELECT note FROM AltChild WHERE line = 3");
    ASSERT_FALSE(kept.HasError()) << Describe(kept);
    EXPECT_EQ(Cell(kept, 0, 0, 0), "3");
    EXPECT_EQ(Cell(kept, 0, 0, 1), "15");
    EXPECT_EQ(Cell(kept, 1), "trig");
}

TEST_F(AlterTableTest, AddingAConstraintTheRowsBreakChangesNothing)
{
    EXPECT_EQ(ErrorNumber(Run("ALTER TABLE AltChild ADD CONSTRAINT CK_big CHECK (qty > 6)")), 547);
    // A child row whose parent is gone breaks the key.
    ASSERT_FALSE(Run("DELETE AltParent WHERE id = 2").HasError());
    EXPECT_EQ(ErrorNumber(Run("ALTER TABLE AltChild ADD CONSTRAINT FK_none FOREIGN KEY (parent) REFERENCES AltParent (id)")),
              547);
    // Neither refused constraint stayed in the catalogue, both rows remain, and qty 1, which
    // CK_big would refuse, goes in.
    EXPECT_EQ(Count("xtype IN ('C', 'F')"), "0");
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM AltChild")), "2");
    EXPECT_FALSE(Run("INSERT INTO AltChild (parent, qty) VALUES (1, 1)").HasError());
}

TEST_F(AlterTableTest, DroppedConstraintsStopApplyingAndLeaveTheCatalogue)
{
    ASSERT_FALSE(Run("ALTER TABLE AltChild ADD CONSTRAINT FK_AltChild_Parent FOREIGN KEY (parent) "
                     "REFERENCES AltParent (id), CONSTRAINT CK_AltChild_qty CHECK (qty > 0)\n"
                     "ALTER TABLE AltChild ADD CONSTRAINT DF_AltChild_note DEFAULT ('dflt') FOR note").HasError());
    // PK_AltParent cannot be dropped while FK_AltChild_Parent refers to it: 3725.
    EXPECT_EQ(ErrorNumber(Run("ALTER TABLE AltParent DROP CONSTRAINT PK_AltParent")), 3725);
    // Once the three constraints are gone, a row with an unknown parent and a negative qty goes
    // in. Its note, given no value, is NULL and not 'dflt'.
    BufferedSink dropped = Run("ALTER TABLE AltChild DROP CONSTRAINT CK_AltChild_qty\n"
                               "ALTER TABLE AltChild DROP CONSTRAINT FK_AltChild_Parent\n"
                               "ALTER TABLE AltChild DROP CONSTRAINT DF_AltChild_note\n"
                               "INSERT INTO AltChild (parent, qty) VALUES (99, -4)\n"
                               "SELECT note FROM AltChild WHERE parent = 99");
    ASSERT_FALSE(dropped.HasError()) << Describe(dropped);
    EXPECT_EQ(Cell(dropped), "NULL");
    EXPECT_EQ(Count("1 = 1"), "1"); // the trigger
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM sysreferences WHERE fkeyid = object_id('AltChild')")), "0");
    // A nonzero cdefault would mark a column still bound to a default.
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM syscolumns WHERE id = object_id('AltChild') AND cdefault <> 0")), "0");
    // Dropping a constraint that is already gone gives 3728.
    EXPECT_EQ(ErrorNumber(Run("ALTER TABLE AltChild DROP CONSTRAINT CK_AltChild_qty")), 3728);
    // Without its referencing key the parent's key can go, and comes back.
    ASSERT_FALSE(Run("ALTER TABLE AltParent DROP CONSTRAINT PK_AltParent\nINSERT INTO AltParent VALUES (1, 'dup')")
                     .HasError());
    // The key's index, at indid 1, is gone, which is why a second row with id 1 could go in.
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM sysindexes WHERE id = object_id('AltParent') AND indid = 1")), "0");
    // Over the repeated id the key is not made: SQL Server's 1505, then 1750.
    EXPECT_EQ(ErrorNumber(Run("ALTER TABLE AltParent ADD CONSTRAINT PK_AltParent PRIMARY KEY (id)")), 1505);
}

// A column a key, an index or a foreign key uses stays: its drop is refused
// naming the object, and the table keeps the column and its rows.
TEST_F(AlterTableTest, DroppingAColumnAKeyUsesIsRefusedNamingTheKey)
{
    // These two constraints are two of the four objects that hold a column. PK_AltParent and
    // IX_AltChild_qty come from SetUp.
    ASSERT_FALSE(Run("ALTER TABLE AltChild ADD CONSTRAINT FK_AltChild_Parent FOREIGN KEY (parent) "
                     "REFERENCES AltParent (id), CONSTRAINT UQ_AltChild_note UNIQUE (note)").HasError());
    const struct {
        const char* table;
        const char* column;
        const char* object;
        const char* kind; // a constraint is an object; an index made alone is an index
    } cases[] = {
        {"AltChild", "parent", "FK_AltChild_Parent", "object"},
        {"AltParent", "id", "PK_AltParent", "object"},
        {"AltChild", "qty", "IX_AltChild_qty", "index"},
        {"AltChild", "note", "UQ_AltChild_note", "object"},
    };
    for (const auto& c : cases) {
        // Each drop is refused. The first message is 5074 and names the holder, and the last is
        // 4922 and names the column.
        const BufferedSink refused = Run(std::string("ALTER TABLE ") + c.table + " DROP COLUMN " + c.column);
        ASSERT_TRUE(refused.HasError()) << c.column;
        EXPECT_EQ(refused.FirstError()->number, 5074) << c.column;
        EXPECT_EQ(refused.FirstError()->text,
                  std::string("The ") + c.kind + " '" + c.object + "' is dependent on column '" + c.column + "'.");
        EXPECT_EQ(refused.messages.back().number, 4922) << c.column;
        EXPECT_EQ(refused.messages.back().text, std::string("ALTER TABLE DROP COLUMN ") + c.column +
                                                    " failed because one or more objects access this column.");
        // The column is still in syscolumns after the refusal.
        EXPECT_EQ(Cell(Run(std::string("SELECT COUNT(*) FROM syscolumns WHERE id = object_id('") + c.table +
                           "') AND name = '" + c.column + "'")),
                  "1")
            << c.column;
    }
    // AltChild keeps both of its rows.
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM AltChild")), "2");
    // Without its key the column goes.
    EXPECT_FALSE(Run("ALTER TABLE AltChild DROP CONSTRAINT FK_AltChild_Parent\n"
                     "ALTER TABLE AltChild DROP COLUMN parent").HasError());
}

TEST_F(AlterTableTest, AlterColumnChangesTypeAndNullabilityKeepingData)
{
    // note holds 'a', which cannot become an int, so the change fails with 245 and the value
    // stays.
    EXPECT_EQ(ErrorNumber(Run("ALTER TABLE AltChild ALTER COLUMN note int NULL")), 245);
    EXPECT_EQ(Cell(Run("SELECT note FROM AltChild WHERE line = 1")), "a");
    BufferedSink altered = Run("UPDATE AltChild SET note = '3' WHERE note = 'a'\n"
                               "ALTER TABLE AltChild ALTER COLUMN note int NULL\n"
                               "ALTER TABLE AltChild ALTER COLUMN parent bigint NOT NULL\n"
                               "SELECT SUM(note) FROM AltChild WHERE parent = 2\n"
                               "SELECT t.name, c.isnullable FROM syscolumns c JOIN systypes t ON t.xusertype = c.xusertype "
                               "WHERE c.id = object_id('AltChild') AND c.name IN ('note', 'parent') ORDER BY c.colid");
    ASSERT_FALSE(altered.HasError()) << Describe(altered);
    EXPECT_EQ(Cell(altered, 0), "12");
    EXPECT_EQ(Cell(altered, 1, 0, 0), "bigint");
    EXPECT_EQ(Cell(altered, 1, 0, 1), "0");
    EXPECT_EQ(Cell(altered, 1, 1, 0), "int");
    EXPECT_EQ(Cell(altered, 1, 1, 1), "1");
    // 'x' no longer fits the int column note.
    EXPECT_EQ(ErrorNumber(Run("UPDATE AltChild SET note = 'x'")), 245);
    // Data that does not fit refuses the change and leaves the column as it was.
    EXPECT_EQ(ErrorNumber(Run("ALTER TABLE AltChild ALTER COLUMN made datetime NOT NULL")), 515);
    // The trigger, written while note held text, now compares an int with 'fire', which SQL Server
    // cannot convert: the row goes with the trigger's failure.
    EXPECT_EQ(ErrorNumber(Run("INSERT INTO AltChild (parent) VALUES (1)")), 245);
    // qty is held by IX_AltChild_qty, so its type cannot change, and an unknown column gives 4924.
    // The count and the last ALTER show that both rows remain and that made can still change type
    // while staying nullable.
    EXPECT_EQ(ErrorNumber(Run("ALTER TABLE AltChild ALTER COLUMN qty int")), 5074);
    EXPECT_EQ(ErrorNumber(Run("ALTER TABLE AltChild ALTER COLUMN nosuch int")), 4924);
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM AltChild")), "2");
    EXPECT_FALSE(Run("ALTER TABLE AltChild ALTER COLUMN made varchar(30) NULL").HasError());
}

// A check holds a column its expression names, written bare or in brackets;
// a column whose name starts alike, or stands in a literal, is not held.
TEST_F(AlterTableTest, AlterColumnIsHeldByTheChecksThatNameIt)
{
    // The check names parentNote bare and note in brackets. parent appears only as the start of
    // parentNote and inside the literal 'parent', so it is not held.
    ASSERT_FALSE(Run("ALTER TABLE AltChild ADD parentNote varchar(10) NULL CONSTRAINT CK_AltChild_parentNote "
                     "CHECK (parentNote <> 'parent' AND [note] <> 'x')").HasError());
    const struct {
        const char* change;
        const char* refusedBy;  // nullptr: made
    } cases[] = {
        {"parent bigint NOT NULL", nullptr},
        {"parentNote varchar(20) NULL", "CK_AltChild_parentNote"},
        {"note varchar(20) NULL", "CK_AltChild_parentNote"},
    };
    // Each ALTER COLUMN runs alone, against the table as the case before left it.
    for (const auto& c : cases) {
        const BufferedSink altered = Run(std::string("ALTER TABLE AltChild ALTER COLUMN ") + c.change);
        if (c.refusedBy == nullptr) {
            EXPECT_FALSE(altered.HasError()) << c.change << ": " << Describe(altered);
            continue;
        }
        ASSERT_TRUE(altered.HasError()) << c.change;
        EXPECT_EQ(altered.FirstError()->number, 5074) << c.change;
        EXPECT_NE(altered.FirstError()->text.find(c.refusedBy), std::string::npos) << altered.FirstError()->text;
    }
}

// A primary key is held by the foreign keys that refer to its columns only:
// one referring to another unique key of the table lets it go.
TEST_F(AlterTableTest, APrimaryKeyIsHeldByTheForeignKeysReferringToIt)
{
    // FK_AltChild_name refers to UQ_AltParent_name and not to the primary key, so PK_AltParent
    // drops freely.
    ASSERT_FALSE(Run("ALTER TABLE AltParent ADD CONSTRAINT UQ_AltParent_name UNIQUE (name)\n"
                     "ALTER TABLE AltChild ADD parentName varchar(20) NULL\n"
                     "ALTER TABLE AltChild ADD CONSTRAINT FK_AltChild_name FOREIGN KEY (parentName) "
                     "REFERENCES AltParent (name)").HasError());
    const BufferedSink dropped = Run("ALTER TABLE AltParent DROP CONSTRAINT PK_AltParent");
    EXPECT_FALSE(dropped.HasError()) << Describe(dropped);
    // Made again and referenced through id by FK_AltChild_Parent, the key's drop is refused with a
    // message that names the table and the foreign key.
    ASSERT_FALSE(Run("ALTER TABLE AltParent ADD CONSTRAINT PK_AltParent PRIMARY KEY (id)\n"
                     "ALTER TABLE AltChild ADD CONSTRAINT FK_AltChild_Parent FOREIGN KEY (parent) "
                     "REFERENCES AltParent (id)").HasError());
    const BufferedSink refused = Run("ALTER TABLE AltParent DROP CONSTRAINT PK_AltParent");
    ASSERT_TRUE(refused.HasError());
    EXPECT_EQ(refused.FirstError()->text, "The constraint 'PK_AltParent' is being referenced by table 'AltChild', "
                                          "foreign key constraint 'FK_AltChild_Parent'.");
}

TEST_F(AlterTableTest, ChangesInsideATransactionRollBack)
{
    // ROLLBACK undoes both the new check and the widened note, so no check is left and qty -1 goes
    // in.
    BufferedSink rolled = Run("BEGIN TRAN\nALTER TABLE AltChild ADD CONSTRAINT CK_AltChild_qty CHECK (qty > 0)\n"
                              "ALTER TABLE AltChild ALTER COLUMN note varchar(40) NULL\nROLLBACK");
    ASSERT_FALSE(rolled.HasError()) << Describe(rolled);
    EXPECT_EQ(Count("xtype = 'C'"), "0");
    EXPECT_FALSE(Run("INSERT INTO AltChild (parent, qty) VALUES (1, -1)").HasError());
    // An ALTER inside an open transaction succeeds (ErrorNumber 0). The batch ends with the
    // transaction still open, and the next line rolls it back so TearDown's drops do not run
    // inside it.
    EXPECT_EQ(ErrorNumber(Run("BEGIN TRAN ALTER TABLE AltParent ALTER COLUMN name varchar(30) NULL")), 0);
    Run("IF @@TRANCOUNT > 0 ROLLBACK");
}

} // namespace tw::server::test

namespace tw::server::test {

TEST_F(OwnersTest, PermissionsAreKeptInSysprotects)
{
    ASSERT_FALSE(Run("CREATE TABLE dbo.Guarded (a int)").HasError());
    ASSERT_FALSE(Run("CREATE PROCEDURE dbo.Act AS SELECT 1").HasError());
    // Traced through the expected rows: ann's SELECT (193) and INSERT (195) go in WITH GRANT
    // OPTION as 204, and REVOKE GRANT OPTION turns INSERT into a plain grant, 205. DENY DELETE
    // gives 196 with 206. GRANT ALL gives bob 26, 193, 195, 196 and 197 at 205, and REVOKE UPDATE
    // removes 197.
    BufferedSink granted = Run("GRANT SELECT, INSERT ON Guarded TO ann WITH GRANT OPTION\n"
                               "GRANT ALL ON dbo.Guarded TO bob\nDENY DELETE ON Guarded TO ann\n"
                               "GRANT EXEC ON Act TO public\nREVOKE UPDATE ON Guarded FROM bob\n"
                               "REVOKE GRANT OPTION FOR INSERT ON Guarded TO ann");
    ASSERT_FALSE(granted.HasError()) << Describe(granted);
    BufferedSink rows = Run("SELECT user_name(uid), action, protecttype FROM sysprotects "
                            "WHERE id = object_id('Guarded') ORDER BY uid, action\n"
                            "SELECT user_name(uid), action, protecttype, user_name(grantor) FROM sysprotects "
                            "WHERE id = object_id('Act')");
    ASSERT_FALSE(rows.HasError()) << Describe(rows);
    struct Expected {
        const char* user;
        const char* action;
        const char* type;
    };
    // Ordered by uid and then action, so ann (uid 5) comes before bob.
    const Expected expected[] = {
        {"ann", "193", "204"}, {"ann", "195", "205"}, {"ann", "196", "206"},
        {"bob", "26", "205"},  {"bob", "193", "205"}, {"bob", "195", "205"}, {"bob", "196", "205"},
    };
    ASSERT_EQ(rows.resultSets[0].rows.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Cell(rows, 0, i, 0), expected[i].user) << i;
        EXPECT_EQ(Cell(rows, 0, i, 1), expected[i].action) << i;
        EXPECT_EQ(Cell(rows, 0, i, 2), expected[i].type) << i;
    }
    // The EXEC grant on Act goes to public as action 224, with dbo as grantor.
    EXPECT_EQ(Cell(rows, 1, 0, 0), "public");
    EXPECT_EQ(Cell(rows, 1, 0, 1), "224");
    EXPECT_EQ(Cell(rows, 1, 0, 2), "205");
    EXPECT_EQ(Cell(rows, 1, 0, 3), "dbo");

    // A grant replaces the deny; dropping the user or the object takes its rows along.
    ASSERT_FALSE(Run("GRANT DELETE ON Guarded TO ann").HasError());
    // The grant overwrites ann's deny on action 196 instead of adding a second row.
    EXPECT_EQ(Cell(Run("SELECT protecttype FROM sysprotects WHERE uid = user_id('ann') AND action = 196")), "205");
    // EXECUTE on a table, an unknown user and an unknown object are each refused with the number
    // given.
    EXPECT_EQ(ErrorNumber(Run("GRANT EXECUTE ON Guarded TO ann")), 4606);
    EXPECT_EQ(ErrorNumber(Run("GRANT SELECT ON Guarded TO nobody")), 4604);
    EXPECT_EQ(ErrorNumber(Run("GRANT SELECT ON NoSuchTable TO ann")), 208);
    ASSERT_FALSE(Run("DROP TABLE Guarded\nEXEC sp_dropuser 'ann'").HasError());
    // After Guarded and ann are gone, only public's row on Act is left.
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM sysprotects")), "1");
}

TEST_F(OwnersTest, PermissionsOnColumnsAreKeptWithTheBitmapOfTheirColumns)
{
    // Cols has nine int columns, a to i, with colids 1 to 9. Worked bitmaps: (a, c) sets bits 1
    // and 3 of the first byte, giving 0x0A, and b alone gives 0x04. i, colid 9, falls in the
    // second byte as bit 1, giving 0x0002, and 0x01 (bit 0) marks a whole-table row.
    const struct {
        const char* batch;
        // Rows are written as user|action|protecttype|columns and joined by ';'. An error is
        // written as its number and text, and "" means no row.
        const char* outcome;  // the first error, else "user|action|protecttype|columns" rows of sysprotects
    } cases[] = {
        {"GRANT SELECT (a, c) ON Cols TO ann", "ann|193|205|0x0A"},
        {"GRANT SELECT, UPDATE ON dbo.Cols ([b]) TO ann, bob",
         "ann|193|205|0x04;ann|197|205|0x04;bob|193|205|0x04;bob|197|205|0x04"},
        {"GRANT UPDATE (i) ON Cols TO ann", "ann|197|205|0x0002"},
        {"GRANT REFERENCES (a) ON Cols TO ann WITH GRANT OPTION", "ann|26|204|0x02"},
        {"GRANT ALL (a) ON Cols TO ann", "ann|26|205|0x02;ann|193|205|0x02;ann|197|205|0x02"},
        {"GRANT SELECT ON Cols TO ann\nDENY SELECT (b) ON Cols TO ann", "ann|193|205|0x01;ann|193|206|0x04"},
        {"GRANT SELECT (a, b) ON Cols TO ann\nREVOKE SELECT (a) ON Cols FROM ann", "ann|193|205|0x04"},
        {"DENY SELECT (a) ON Cols TO ann\nGRANT SELECT (a) ON Cols TO ann", "ann|193|205|0x02"},
        {"GRANT SELECT (a) ON Cols TO ann WITH GRANT OPTION\nREVOKE GRANT OPTION FOR SELECT (a) ON Cols FROM ann",
         "ann|193|205|0x02"},
        // The whole table's privilege replaces its columns'.
        {"GRANT SELECT (a) ON Cols TO ann\nGRANT SELECT ON Cols TO ann", "ann|193|205|0x01"},
        {"DENY UPDATE (a, b) ON Cols TO ann\nREVOKE UPDATE ON Cols FROM ann", ""},
        // A column dropped takes its permissions along.
        {"GRANT SELECT (a, b) ON Cols TO ann\nALTER TABLE Cols DROP COLUMN b", "ann|193|205|0x02"},
        {"GRANT INSERT (a) ON Cols TO ann", "4606 Granted or revoked privilege INSERT is not compatible with object."},
        {"GRANT SELECT (a, nosuch) ON Cols TO ann", "207 Invalid column name 'nosuch'."},
        {"GRANT SELECT (a) ON Cols TO nobody", "4604 There is no such user or group 'nobody'."},
        {"GRANT EXECUTE (a) ON Act TO ann", "207 Invalid column name 'a'."},
    };
    ASSERT_FALSE(Run("CREATE PROCEDURE dbo.Act AS SELECT 1").HasError());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        // Cols is dropped and made again for each case, so no row from the case before carries
        // over.
        Run("IF object_id('Cols') IS NOT NULL DROP TABLE Cols");
        ASSERT_FALSE(Run("CREATE TABLE dbo.Cols (a int, b int, c int, d int, e int, f int, g int, h int, i int)")
                         .HasError());
        BufferedSink ran = Run(c.batch);
        const std::string rows = Outcome(Run("SELECT user_name(uid), action, protecttype, columns FROM sysprotects "
                                             "WHERE id = object_id('Cols') ORDER BY uid, action, protecttype"));
        // A batch that fails must leave no sysprotects row for Cols at all, which the following
        // check tests.
        EXPECT_EQ(ran.HasError() ? Outcome(ran) : rows, c.outcome);
        if (ran.HasError()) {
            EXPECT_EQ(rows, "");
        }
    }
    // A column's bit is read as SQL Server's bitmap is read: the byte of its colid, then the bit.
    ASSERT_FALSE(Run("GRANT SELECT ON Cols TO ann\nGRANT SELECT (b, i) ON Cols TO bob").HasError());
    // Rows with bit 0 clear are the column-level ones, so ann's whole-table row drops out. For
    // each column the query tests byte colid / 8 + 1 at bit colid % 8: b (colid 2) is byte 1, bit
    // 2, and i (colid 9) is byte 2, bit 1.
    EXPECT_EQ(Outcome(Run("SELECT user_name(p.uid), c.name FROM sysprotects p JOIN syscolumns c ON c.id = p.id "
                          "WHERE p.id = object_id('Cols') AND convert(int, substring(p.columns, 1, 1)) & 1 = 0 "
                          "AND convert(int, substring(p.columns, c.colid / 8 + 1, 1)) & power(2, c.colid % 8) <> 0 "
                          "ORDER BY c.colid")),
              "bob|b;bob|i");
    // Dropping the user or the table takes the rows along.
    ASSERT_FALSE(Run("REVOKE SELECT ON Cols FROM ann\nREVOKE SELECT ON Cols FROM bob").HasError());
    // Dropping ann takes her column row and leaves bob's, and dropping Cols then takes bob's.
    ASSERT_FALSE(Run("GRANT SELECT (a) ON Cols TO ann\nGRANT UPDATE (b) ON Cols TO bob\nEXEC sp_dropuser 'ann'")
                     .HasError());
    EXPECT_EQ(Outcome(Run("SELECT user_name(uid) FROM sysprotects WHERE id = object_id('Cols')")), "bob");
    ASSERT_FALSE(Run("DROP TABLE Cols").HasError());
    // Counts bob's select and update rows on any object, and none remain.
    EXPECT_EQ(Outcome(Run("SELECT count(*) FROM sysprotects WHERE action IN (193, 197) AND uid = user_id('bob')")),
              "0");
}

} // namespace tw::server::test

namespace tw::server::test {

// One case: the text after "n int" in the column declaration, the five identities in v order, the
// "seed,incr,current" text after the inserts, and the not-for-replication flag.
struct IdentityCase {
    const char* declaration;
    // Worked: IDENTITY(10, 5) gives 10, 15 and 20 to v = 1, 2 and 3. The two-row insert then
    // copies v = 1 and 2 as 11 and 12, which are numbered 25 and 30.
    std::vector<std::string> values; // the identities of three single inserts and one of two rows
    const char* seedIncrCurrent;
    const char* notForReplication = "0"; // COLUMNPROPERTY's IsIdNotForRepl and sp_help's column
};

// Runs on the ServerTest session, with one IdentityCase as its parameter.
class IdentityNumberingTest : public ServerTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityNumberingTest, NumbersFromTheSeedByTheIncrement)
{
    const IdentityCase& c = GetParam();
    Run("IF object_id('Numbered') IS NOT NULL DROP TABLE Numbered");
    ASSERT_FALSE(Run(std::string("CREATE TABLE Numbered (n int ") + c.declaration + ", v int NULL)").HasError());
    // Before any insert, IDENT_CURRENT must read as the seed: "1" for cases that start at 1,
    // otherwise whatever IDENT_SEED returns as text.
    EXPECT_EQ(Cell(Run("SELECT IDENT_CURRENT('Numbered')")), c.values[0] == "1" ? "1" : Cell(Run("SELECT IDENT_SEED('Numbered')")));
    BufferedSink inserted = Run("INSERT INTO Numbered (v) VALUES (1)\nSELECT @@IDENTITY\n"
                                "INSERT INTO Numbered (v) VALUES (2)\nINSERT INTO Numbered (v) VALUES (3)\n"
                                "INSERT INTO Numbered (v) SELECT v + 10 FROM Numbered WHERE v < 3 ORDER BY v\n"
                                "SELECT n FROM Numbered ORDER BY v\n"
                                "SELECT CAST(IDENT_SEED('Numbered') AS varchar) + ',' + CAST(IDENT_INCR('Numbered') AS "
                                "varchar) + ',' + CAST(IDENT_CURRENT('Numbered') AS varchar), @@IDENTITY");
    ASSERT_FALSE(inserted.HasError()) << Describe(inserted);
    // Set 0 is @@IDENTITY after the first single insert.
    EXPECT_EQ(Cell(inserted, 0), c.values[0]);
    std::vector<std::string> got;
    // Set 1 lists n in v order 1, 2, 3, 11, 12, so its order follows the order of the inserts.
    for (size_t row = 0; row < inserted.resultSets[1].rows.size(); ++row)
        got.push_back(Cell(inserted, 1, row));
    EXPECT_EQ(got, c.values);
    EXPECT_EQ(Cell(inserted, 2, 0, 0), c.seedIncrCurrent);
    // @@IDENTITY after the two-row insert is the last number handed out.
    EXPECT_EQ(Cell(inserted, 2, 0, 1), c.values.back());
    // sp_help's identity result set says the same seed and increment.
    const BufferedSink help = Run("EXEC sp_help 'Numbered'");
    ASSERT_FALSE(help.HasError()) << Describe(help);
    std::string shown = "(no identity result set)";
    // Finds sp_help's result set whose first column is named Identity and joins its columns 1 to 3
    // as seed, increment and not-for-replication.
    for (const ResultSet& set : help.resultSets)
        if (!set.columns.empty() && set.columns[0].name == "Identity")
            shown = set.rows.at(0)[1].ToText() + "," + set.rows.at(0)[2].ToText() + "," + set.rows.at(0)[3].ToText();
    const std::string seedIncr = c.seedIncrCurrent;
    // "10,5,30" cut at its last comma gives "10,5", which is then followed by ",0" or ",1".
    EXPECT_EQ(shown, seedIncr.substr(0, seedIncr.rfind(',')) + "," + c.notForReplication) << "sp_help";
    EXPECT_EQ(Cell(Run("SELECT COLUMNPROPERTY(OBJECT_ID('Numbered'), 'n', 'IsIdNotForRepl')")), c.notForReplication);
    Run("DROP TABLE Numbered");
}

// Covers the default, explicit seeds, a step of 5, NOT FOR REPLICATION, a zero seed and a negative
// seed with a negative step.
INSTANTIATE_TEST_SUITE_P(
    Seeds, IdentityNumberingTest,
    ::testing::Values(IdentityCase{"IDENTITY", {"1", "2", "3", "4", "5"}, "1,1,5"},
                      IdentityCase{"IDENTITY(100, 1)", {"100", "101", "102", "103", "104"}, "100,1,104"},
                      IdentityCase{"IDENTITY(10, 5) NOT NULL", {"10", "15", "20", "25", "30"}, "10,5,30"},
                      IdentityCase{"IDENTITY(10, 5) NOT FOR REPLICATION NOT NULL", {"10", "15", "20", "25", "30"},
                                   "10,5,30", "1"},
                      IdentityCase{"IDENTITY NOT FOR REPLICATION", {"1", "2", "3", "4", "5"}, "1,1,5", "1"},
                      IdentityCase{"IDENTITY(0, 1)", {"0", "1", "2", "3", "4"}, "0,1,4"},
                      IdentityCase{"IDENTITY(-1, -1)", {"-1", "-2", "-3", "-4", "-5"}, "-1,-1,-5"}));

TEST_F(ServerTest, IdentityFunctionsOnTablesWithoutOne)
{
    ASSERT_FALSE(Run("CREATE TABLE #plain (a int)\nCREATE TABLE Plain (a int)").HasError());
    // IDENT_SEED on a table without an identity and IDENT_CURRENT on a missing table both give
    // NULL, which ISNULL shows as 'null'.
    BufferedSink none = Run("SELECT ISNULL(CAST(IDENT_SEED('Plain') AS varchar), 'null'), "
                            "ISNULL(CAST(IDENT_CURRENT('NoSuchTable') AS varchar), 'null')");
    EXPECT_EQ(Cell(none, 0, 0, 0), "null");
    EXPECT_EQ(Cell(none, 0, 0, 1), "null");
    Run("DROP TABLE Plain");
    // An increment of 0 is refused with 2754.
    EXPECT_EQ(ErrorNumber(Run("CREATE TABLE NoStep (n int IDENTITY(1, 0))")), 2754);
}

} // namespace tw::server::test

namespace tw::server::test {

class OddDatabaseNameTest : public ServerTest, public ::testing::WithParamInterface<const char*> {};

// Each name is given as T-SQL spells it in brackets and in a string.
TEST_P(OddDatabaseNameTest, WorksInEveryStatementAndFunction)
{
    // Builds both spellings of the name: ] is doubled inside brackets and ' is doubled inside a
    // string. "a]b" gives [a]]b] and 'a]b'; "o'k" gives [o'k] and 'o''k'.
    const std::string name = GetParam();
    std::string bracketed = "[", literal = "'";
    for (char c : name) {
        bracketed += c == ']' ? "]]" : std::string(1, c);
        literal += c == '\'' ? "''" : std::string(1, c);
    }
    bracketed += "]";
    literal += "'";
    // Starts in master and drops any database of this name left by an earlier run; the result goes
    // unchecked.
    Run("USE master IF db_id(" + literal + ") IS NOT NULL DROP DATABASE " + bracketed);
    BufferedSink made = Run("CREATE DATABASE " + bracketed + "\nUSE " + bracketed +
                            "\nCREATE TABLE t (a int)\nINSERT INTO t VALUES (4)");
    ASSERT_FALSE(made.HasError()) << Describe(made);
    // Reads first from inside the new database: db_name(), db_id() subtracted from its own
    // literal's id (0), and t in sysobjects. It then reads from master through two- and three-part
    // names, checks the status and the sysdatabases name, and runs sp_helpdb on the literal.
    BufferedSink read = Run("SELECT db_name(), db_id(" + literal + ") - db_id(), COUNT(*) FROM sysobjects WHERE name = 't'\n"
                            "USE master\nSELECT a FROM " + bracketed + "..t\nSELECT a FROM " + bracketed + ".dbo.t\n"
                            "SELECT DATABASEPROPERTYEX(" + literal + ", 'Status'), name FROM sysdatabases WHERE name = " +
                            literal + "\nEXEC sp_helpdb " + literal);
    ASSERT_FALSE(read.HasError()) << Describe(read);
    EXPECT_EQ(Cell(read, 0, 0, 0), name);
    EXPECT_EQ(Cell(read, 0, 0, 1), "0");
    EXPECT_EQ(Cell(read, 0, 0, 2), "1");
    EXPECT_EQ(Cell(read, 1), "4");
    EXPECT_EQ(Cell(read, 2), "4");
    EXPECT_EQ(Cell(read, 3, 0, 0), "ONLINE");
    EXPECT_EQ(Cell(read, 3, 0, 1), name);
    // The name must also pass through OFFLINE, ONLINE and DROP, and the last check finds no
    // sysdatabases row left.
    BufferedSink offline = Run("ALTER DATABASE " + bracketed + " SET OFFLINE\nALTER DATABASE " + bracketed +
                               " SET ONLINE\nDROP DATABASE " + bracketed);
    ASSERT_FALSE(offline.HasError()) << Describe(offline);
    EXPECT_EQ(Cell(Run("SELECT COUNT(*) FROM sysdatabases WHERE name = " + literal)), "0");
}

// Each name has a bracket, a quote, both of these, or a semicolon in it.
INSTANTIATE_TEST_SUITE_P(Names, OddDatabaseNameTest, ::testing::Values("a]b", "o'k", "[x] 'y'", "semi;colon"));

} // namespace tw::server::test

namespace tw::server::test {

TEST_F(ServerTest, IdentityIsNullAfterAnInsertIntoATableWithoutOne)
{
    // After an insert into #plain, @@IDENTITY must read NULL instead of keeping #counted's 1.
    BufferedSink sink = Run("CREATE TABLE #counted (n int IDENTITY, v int NULL)\nCREATE TABLE #plain (v int NULL)\n"
                            "INSERT INTO #counted (v) VALUES (1)\nSELECT @@IDENTITY\n"
                            "INSERT INTO #plain VALUES (1)\nSELECT ISNULL(CAST(@@IDENTITY AS varchar), 'null')");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    EXPECT_EQ(Cell(sink, 0), "1");
    EXPECT_EQ(Cell(sink, 1), "null");
}

} // namespace tw::server::test

namespace tw::server::test {

TEST_F(OwnersTest, InsertsAndTriggersFindTheOwnersTable)
{
    // dbo.t has three columns, and ann.t numbers n from 5 by 5. A single value can only fit
    // ann.t's one non-identity column a.
    ASSERT_FALSE(Run("CREATE TABLE dbo.t (a int NULL, b int NULL, c int NULL)\n"
                     "CREATE TABLE ann.t (n int IDENTITY(5, 5), a int NULL)").HasError());
    ASSERT_FALSE(Run("CREATE TRIGGER ann.t_count ON ann.t FOR INSERT AS "
                     "UPDATE ann.t SET a = a * 10 WHERE n IN (SELECT n FROM inserted)").HasError());
    // Each insert fills a, and the trigger multiplies it by 10, giving rows (5, 10) and (10, 20).
    // @@IDENTITY is 10, and dbo.t received no rows.
    BufferedSink inserted = Run("INSERT INTO ann.t VALUES (1)\nINSERT INTO ann.t VALUES (2)\n"
                                "SELECT n, a FROM ann.t ORDER BY n\nSELECT @@IDENTITY, COUNT(*) FROM dbo.t");
    ASSERT_FALSE(inserted.HasError()) << Describe(inserted);
    EXPECT_EQ(Cell(inserted, 0, 0, 0), "5");
    EXPECT_EQ(Cell(inserted, 0, 0, 1), "10");
    EXPECT_EQ(Cell(inserted, 0, 1, 0), "10");
    EXPECT_EQ(Cell(inserted, 0, 1, 1), "20");
    EXPECT_EQ(Cell(inserted, 1, 0, 0), "10");
    EXPECT_EQ(Cell(inserted, 1, 0, 1), "0");
}

} // namespace tw::server::test
