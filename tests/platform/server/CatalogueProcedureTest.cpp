// The catalogue procedures people and the program call: what each lists, and
// which of several same-named objects it picks.
#include "ServerFixture.h"

namespace tw::server::test {

namespace catalogue_procedure_detail {

// One column of the first result set, its cells joined by '|'.
std::string ColumnCells(const BufferedSink& sink, const std::string& column)
{
    // Only the first result set is read. When it is missing, the function returns a marker string
    // instead of indexing into nothing, so a comparison fails with a readable value rather than
    // crashing the test.
    if (sink.resultSets.empty())
        return "(no result set)";
    const ResultSet& r = sink.resultSets.front();
    size_t at = 0;
    // Looks the column up by exact, case-sensitive name; if two columns share a name, the first
    // one wins.
    while (at < r.columns.size() && r.columns[at].name != column)
        ++at;
    // An unknown column also gives a marker string, which never equals an expected list of cells.
    if (at == r.columns.size())
        return "(no column " + column + ")";
    std::string cells;
    // Cells are joined in row order with '|' between them, so a result set with no rows gives "".
    // The cases that expect no match rely on that empty string.
    for (const Row& row : r.rows)
        cells += (cells.empty() ? "" : "|") + row[at].ToText();
    return cells;
}

} // namespace catalogue_procedure_detail

using catalogue_procedure_detail::ColumnCells;

// The same procedure name under dbo and under another user.
class ProcedureOwnersTest : public ServerTest {
protected:
    // Each suite makes the objects and takes them away again: other tests list
    // the database's users and procedures.
    static void SetUpTestSuite()
    {
        // The base suite setup runs first. Each CREATE PROCEDURE is wrapped in EXEC(...) because
        // T-SQL requires it to be the first statement of its batch. In bracket quoting, [usp_[x]]]
        // names the procedure usp_[x], since ]] stands for one ].
        ServerTest::SetUpTestSuite();
        // RunAlone returns "" on success and the described error otherwise, so a failed setup
        // prints the server's message.
        ASSERT_EQ(RunAlone("EXEC sp_addlogin 'mara', 'x', 'TarnSample' EXEC sp_adduser 'mara' "
                           "EXEC('CREATE PROCEDURE mara.usp_CustomerOrders @Region nvarchar(15), @Top int OUTPUT "
                           "AS SELECT 1') "
                           "EXEC('CREATE PROCEDURE dbo.[usp_[x]]] @v int AS SELECT @v')"),
                  "");
    }
    // The procedures are dropped before the user that owns one of them, and the user before its
    // login, because a user that still owns objects cannot be dropped.
    static void TearDownTestSuite()
    {
        EXPECT_EQ(RunAlone("DROP PROCEDURE mara.usp_CustomerOrders DROP PROCEDURE dbo.[usp_[x]]] "
                           "EXEC sp_dropuser 'mara' EXEC sp_droplogin 'mara'"),
                  "");
    }
    // The first error of a batch run on a session of its own, else "".
    static std::string RunAlone(const std::string& batch)
    {
        // The suite hooks are static and have no per-test session, so a separate session is opened
        // on the sample database for each call.
        LoginInfo login;
        login.database = Server::kSampleDatabase;
        auto s = TheServer().Connect(login);
        // A failed connection is reported as a non-empty string, so the ASSERT_EQ or EXPECT_EQ
        // against "" still fails.
        if (!s)
            return "no session";
        BufferedSink sink;
        s->Execute(batch, sink);
        return sink.HasError() ? Describe(sink) : "";
    }
};

// Holds one call and the owner and column lists it should produce. An empty owners and columns
// pair means the call returns no rows.
struct SprocColumnsCase {
    const char* call;
    // Compared with ColumnCells, so the owners appear '|'-joined, one per parameter row, in result
    // order.
    const char* owners;  // PROCEDURE_OWNER of each row
    const char* columns; // COLUMN_NAME of each row
};

// Mixes the owner fixture with gtest parameters, so every case sees both usp_CustomerOrders
// procedures.
class SprocColumnsTest : public ProcedureOwnersTest, public ::testing::WithParamInterface<SprocColumnsCase> {};

TEST_P(SprocColumnsTest, ListsTheParametersOfTheOwnerAsked)
{
    // The call runs on the fixture's own session, not through RunAlone.
    const BufferedSink sink = Run(GetParam().call);
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    EXPECT_EQ(ColumnCells(sink, "PROCEDURE_OWNER"), GetParam().owners);
    EXPECT_EQ(ColumnCells(sink, "COLUMN_NAME"), GetParam().columns);
}

// The name generator labels the cases case0, case1, and so on by their index.
INSTANTIATE_TEST_SUITE_P(
    Calls, SprocColumnsTest,
    ::testing::Values(
        // sa acts as dbo: without an owner its own procedure wins over mara's.
        SprocColumnsCase{"EXEC sp_sproc_columns usp_CustomerOrders", "dbo|dbo|dbo",
                         "@RETURN_VALUE|@CustomerID|@OrderCount"},
        SprocColumnsCase{"EXEC sp_sproc_columns usp_customerorders, dbo", "dbo|dbo|dbo",
                         "@RETURN_VALUE|@CustomerID|@OrderCount"},
        SprocColumnsCase{"EXEC sp_sproc_columns usp_customerorders, MARA", "mara|mara|mara",
                         "@RETURN_VALUE|@Region|@Top"},
        SprocColumnsCase{"EXEC sp_sproc_columns @procedure_name = 'usp_CustomerOrders', @procedure_owner = '%'",
                         "dbo|dbo|dbo|mara|mara|mara", "@RETURN_VALUE|@CustomerID|@OrderCount|@RETURN_VALUE|@Region|@Top"},
        SprocColumnsCase{"EXEC sp_sproc_columns 'mara.usp_CustomerOrders'", "mara|mara|mara",
                         "@RETURN_VALUE|@Region|@Top"},
        SprocColumnsCase{"EXEC sp_sproc_columns usp_CustomerOrders, nobody", "", ""},
        SprocColumnsCase{"EXEC sp_sproc_columns usp_CustomerOrders, mara, TarnSample, '@reg%'", "mara", "@Region"},
        // A name holding pattern characters still finds itself.
        SprocColumnsCase{"EXEC sp_sproc_columns 'usp_[x]'", "dbo|dbo", "@RETURN_VALUE|@v"}),
    [](const ::testing::TestParamInfo<SprocColumnsCase>& info) { return "case" + std::to_string(info.index); });

// A third argument that names another database is refused. Only the error number, with its
// trailing space, is checked, taken from the start of Outcome's text.
TEST_F(ProcedureOwnersTest, SprocColumnsRefusesAnotherDatabasesQualifier)
{
    const BufferedSink sink = Run("EXEC sp_sproc_columns usp_CustomerOrders, dbo, master");
    EXPECT_EQ(Outcome(sink).substr(0, 6), "15250 ");
}

// sp_help finds a table by its owner's name and says who owns it, in its
// first result and in the list of the database's objects.
TEST_F(ProcedureOwnersTest, HelpFindsAnOwnedTableAndNamesItsOwner)
{
    // Runs as dbo but places the table under mara's name, which the suite setup made a user in
    // this database.
    ASSERT_FALSE(Run("CREATE TABLE mara.Shelved (a int)").HasError());
    // The plain two-part name and the bracket-quoted one must resolve to the same table.
    for (const char* call : {"EXEC sp_help 'mara.Shelved'", "EXEC sp_help '[mara].[Shelved]'"}) {
        const BufferedSink help = Run(call);
        EXPECT_FALSE(help.HasError()) << call << ": " << Describe(help);
        EXPECT_EQ(ColumnCells(help, "Owner"), "mara") << call;
    }
    // With no argument, sp_help lists every object. Its Name and Owner columns are read as two
    // parallel '|'-joined strings.
    const BufferedSink all = Run("EXEC sp_help");
    const std::string names = ColumnCells(all, "Name"), owners = ColumnCells(all, "Owner");
    std::vector<std::string> ownerOf;
    size_t n = 0, o = 0;
    // Walks both strings one field at a time, in step, so the i-th name pairs with the i-th owner.
    // Example: names "A|Shelved" and owners "dbo|mara" give "A" then "Shelved", and "mara" is
    // pushed.
    for (;;) {
        const size_t nEnd = names.find('|', n), oEnd = owners.find('|', o);
        if (names.substr(n, nEnd == std::string::npos ? std::string::npos : nEnd - n) == "Shelved")
            ownerOf.push_back(owners.substr(o, oEnd == std::string::npos ? std::string::npos : oEnd - o));
        // The walk ends when either string has no separator left, after its last field has been
        // checked.
        if (nEnd == std::string::npos || oEnd == std::string::npos)
            break;
        n = nEnd + 1;
        o = oEnd + 1;
    }
    // Exactly one Shelved must appear, and it must be mara's; a second object of that name would
    // add another entry.
    EXPECT_EQ(ownerOf, std::vector<std::string>{"mara"});
    Run("DROP TABLE mara.Shelved");
}

// A parent and a child table with every kind of constraint, the child's foreign key switched off.
class ConstraintTablesTest : public ServerTest {
protected:
    // Everything is built in one batch. NOCHECK leaves FK_Book_Shelf in place but disabled, which
    // sp_helpconstraint later reports. Loose is a table with no constraints at all.
    void SetUp() override
    {
        ServerTest::SetUp();
        const BufferedSink made = Run(
            "CREATE TABLE Shelf (ShelfID int NOT NULL CONSTRAINT PK_Shelf PRIMARY KEY, Code char(4) NOT NULL "
            "CONSTRAINT UQ_Shelf_Code UNIQUE NONCLUSTERED)\n"
            "CREATE TABLE Book (BookID int IDENTITY(1, 1) NOT NULL, ShelfID int NULL CONSTRAINT FK_Book_Shelf "
            "REFERENCES Shelf (ShelfID), Title nvarchar(40) NOT NULL, Price decimal(10, 2) NULL CONSTRAINT "
            "DF_Book_Price DEFAULT (0) CONSTRAINT CK_Book_Price CHECK (Price >= 0), Printed datetime NULL, "
            "CONSTRAINT CK_Book_Title CHECK (Title <> '' OR Price > 0))\n"
            "ALTER TABLE Book NOCHECK CONSTRAINT FK_Book_Shelf\n"
            "CREATE TABLE Loose (a int)\n");
        ASSERT_FALSE(made.HasError()) << Describe(made);
    }
    // Book is dropped before Shelf because Book's foreign key references Shelf.
    void TearDown() override { Run("DROP TABLE Book DROP TABLE Shelf DROP TABLE Loose"); }
};

// Writes each row of the chosen result set, with its cells '|'-joined, as one line ending in a
// newline. An index past the last result set gives a marker string.
std::string AllRows(const BufferedSink& sink, size_t set)
{
    if (set >= sink.resultSets.size())
        return "(no result set " + std::to_string(set) + ")";
    std::string rows;
    for (const std::string& row : Rows(sink.resultSets[set]))
        rows += row + "\n";
    return rows;
}

// The result sets of sp_helpconstraint are: 0, the object's name; 1, its constraints; and 2, the
// tables that reference it, which appears only when some table does.
TEST_F(ConstraintTablesTest, HelpConstraintListsEachConstraintAndWhoReferencesTheTable)
{
    const BufferedSink book = Run("EXEC sp_helpconstraint Book");
    ASSERT_FALSE(book.HasError()) << Describe(book);
    EXPECT_EQ(AllRows(book, 0), "Book\n");
    // The foreign key reads Disabled because SetUp switched it off. Its referenced table is given
    // on a continuation row whose other cells hold a single space.
    EXPECT_EQ(AllRows(book, 1),
              "CHECK on column Price|CK_Book_Price|(n/a)|(n/a)|Enabled|Is_For_Replication|(Price >= 0)\n"
              "CHECK Table Level|CK_Book_Title|(n/a)|(n/a)|Enabled|Is_For_Replication|(Title <> '' OR Price > 0)\n"
              "DEFAULT on column Price|DF_Book_Price|(n/a)|(n/a)|(n/a)|(n/a)|((0))\n"
              "FOREIGN KEY|FK_Book_Shelf|No Action|No Action|Disabled|Is_For_Replication|ShelfID\n"
              " | | | | | |REFERENCES TarnSample.dbo.Shelf (ShelfID)\n");
    EXPECT_EQ(book.resultSets.size(), 2u) << "nothing references Book";

    const BufferedSink shelf = Run("EXEC sp_helpconstraint 'dbo.Shelf'");
    ASSERT_FALSE(shelf.HasError()) << Describe(shelf);
    EXPECT_EQ(AllRows(shelf, 1), "PRIMARY KEY (clustered)|PK_Shelf|(n/a)|(n/a)|(n/a)|(n/a)|ShelfID\n"
                                 "UNIQUE (non-clustered)|UQ_Shelf_Code|(n/a)|(n/a)|(n/a)|(n/a)|Code\n");
    // Shelf is referenced by Book, so a third result set names the referencing table and key.
    EXPECT_EQ(AllRows(shelf, 2), "TarnSample.dbo.Book: FK_Book_Shelf\n");

    const BufferedSink loose = Run("EXEC sp_helpconstraint Loose");
    // A table without constraints gets only the name result set plus the message.
    EXPECT_EQ(loose.resultSets.size(), 1u);
    EXPECT_NE(Describe(loose).find("No constraints have been defined for this object."), std::string::npos);
    EXPECT_EQ(Outcome(Run("EXEC sp_helpconstraint NoSuchTable")).substr(0, 6), "15009 ");
}

// LENGTH is in bytes, so nvarchar(40) reports 80. The IDENTITY column shows its type as "int
// identity".
TEST_F(ConstraintTablesTest, ColumnsDescribesEachColumnAsOdbcDoes)
{
    const BufferedSink sink = Run("EXEC sp_columns Book");
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    EXPECT_EQ(ColumnCells(sink, "COLUMN_NAME"), "BookID|ShelfID|Title|Price|Printed");
    EXPECT_EQ(ColumnCells(sink, "TYPE_NAME"), "int identity|int|nvarchar|decimal|datetime");
    EXPECT_EQ(ColumnCells(sink, "PRECISION"), "10|10|40|10|23");
    EXPECT_EQ(ColumnCells(sink, "LENGTH"), "4|4|80|12|16");
    EXPECT_EQ(ColumnCells(sink, "SCALE"), "0|0|NULL|2|3");
    EXPECT_EQ(ColumnCells(sink, "NULLABLE"), "0|1|0|1|1");
    EXPECT_EQ(ColumnCells(sink, "COLUMN_DEF"), "NULL|NULL|NULL|((0))|NULL");
    EXPECT_EQ(ColumnCells(sink, "ORDINAL_POSITION"), "1|2|3|4|5");
    // Both arguments are LIKE patterns and must match together: only Book's columns beginning with
    // P qualify.
    EXPECT_EQ(ColumnCells(Run("EXEC sp_columns @table_name = 'B%', @column_name = 'P%'"), "COLUMN_NAME"),
              "Price|Printed");
    // An owner that owns no Book gives no rows and no error.
    EXPECT_EQ(ColumnCells(Run("EXEC sp_columns Book, nobody"), "COLUMN_NAME"), "");
}

TEST_F(ConstraintTablesTest, KeysAsOdbcCataloguesListThem)
{
    const BufferedSink pk = Run("EXEC sp_pkeys Shelf");
    ASSERT_FALSE(pk.HasError()) << Describe(pk);
    EXPECT_EQ(AllRows(pk, 0), "TarnSample|dbo|Shelf|ShelfID|1|PK_Shelf\n");
    // Order Details comes from the sample database and has a two-column key, listed in key order.
    EXPECT_EQ(ColumnCells(Run("EXEC sp_pkeys [Order Details]"), "COLUMN_NAME"), "OrderID|ProductID");
    EXPECT_EQ(ColumnCells(Run("EXEC sp_pkeys Loose"), "COLUMN_NAME"), "");

    // sp_fkeys with one table lists the foreign keys that point at it, so Book's key shows up
    // under Shelf.
    const BufferedSink byParent = Run("EXEC sp_fkeys Shelf");
    ASSERT_FALSE(byParent.HasError()) << Describe(byParent);
    EXPECT_EQ(AllRows(byParent, 0), "TarnSample|dbo|Shelf|ShelfID|TarnSample|dbo|Book|ShelfID|1|1|1|FK_Book_Shelf|PK_Shelf|7\n");
    EXPECT_EQ(ColumnCells(Run("EXEC sp_fkeys @fktable_name = 'Order Details'"), "FK_NAME"),
              "FK_OrderDetails_Orders|FK_OrderDetails_Products");
    // Naming both ends filters to keys between them; Loose references nothing, so the result is
    // empty.
    EXPECT_EQ(ColumnCells(Run("EXEC sp_fkeys @pktable_name = 'Shelf', @fktable_name = 'Loose'"), "FK_NAME"), "");
}

// Each ? in the command is replaced by a table name. The @whereand text is appended to the table
// filter, with quotes doubled inside the string literal.
TEST_F(ConstraintTablesTest, ForEachTableRunsEachCommandWithTheTablesName)
{
    const BufferedSink off = Run("EXEC sp_MSforeachtable @command1 = 'ALTER TABLE ? NOCHECK CONSTRAINT ALL', "
                                 "@whereand = 'AND o.name IN (''Book'', ''Shelf'')'\n"
                                 "SELECT COUNT(*) FROM sysobjects WHERE OBJECTPROPERTY(id, 'CnstIsDisabled') = 1 "
                                 "AND parent_obj = OBJECT_ID('Book')\n"
                                 "SELECT COUNT(*) FROM sysobjects WHERE OBJECTPROPERTY(id, 'CnstIsDisabled') = 1 "
                                 "AND parent_obj = OBJECT_ID('Orders')");
    EXPECT_EQ(Outcome(off), "3;0") << "Book's foreign key and two checks; Orders is not named";
    // Without a filter the command reaches every table, including Book's FK_Book_Shelf that SetUp
    // disabled, so the database-wide count drops to 0.
    const BufferedSink on = Run("EXEC sp_MSforeachtable 'ALTER TABLE ? CHECK CONSTRAINT ALL'\n"
                                "SELECT COUNT(*) FROM sysobjects WHERE OBJECTPROPERTY(id, 'CnstIsDisabled') = 1");
    EXPECT_EQ(Outcome(on), "0");

    // @replacechar makes # the placeholder in place of ?. The printed name is owner-qualified and
    // bracketed.
    const BufferedSink names = Run("EXEC sp_MSforeachtable @command1 = 'PRINT ''#''', @replacechar = '#', "
                                   "@whereand = 'AND o.name LIKE ''Sh%'''");
    EXPECT_NE(Describe(names).find("[dbo].[Shelf]"), std::string::npos) << Describe(names);
    // Only the sample database passes the IF; its Shelf is empty, so the single result is 0. On
    // failure, the streamed message lists the databases the server knows.
    EXPECT_EQ(Outcome(Run("EXEC sp_MSforeachdb 'IF ''?'' = ''TarnSample'' SELECT COUNT(*) FROM ?..Shelf'")), "0")
        << Outcome(Run("SELECT name FROM master..sysdatabases"));
}

// Uses the plain fixture: the sample database has exactly one data file and one log file.
TEST_F(ServerTest, HelpFileAndOpenTransactions)
{
    const BufferedSink files = Run("EXEC sp_helpfile");
    ASSERT_FALSE(files.HasError()) << Describe(files);
    EXPECT_EQ(ColumnCells(files, "fileid"), "1|2");
    EXPECT_EQ(ColumnCells(files, "usage"), "data only|log only");

    const BufferedSink stats = Run("DBCC SHOWFILESTATS");
    ASSERT_FALSE(stats.HasError()) << Describe(stats);
    EXPECT_EQ(ColumnCells(stats, "Fileid"), "1");
    ASSERT_EQ(stats.resultSets.size(), 1u);
    EXPECT_GE(std::stoll(stats.resultSets[0].rows[0][2].ToText()), std::stoll(stats.resultSets[0].rows[0][3].ToText()))
        << "a file holds no more extents than it has";
    EXPECT_GT(std::stoll(stats.resultSets[0].rows[0][3].ToText()), 0) << "the sample database fills some";

    EXPECT_NE(Describe(Run("DBCC OPENTRAN")).find("No active open transactions."), std::string::npos);
    // The transaction is opened and rolled back in one batch, so DBCC OPENTRAN sees this session's
    // spid and nothing is left open afterwards.
    const BufferedSink open = Run("BEGIN TRAN DBCC OPENTRAN ROLLBACK");
    EXPECT_NE(Describe(open).find("SPID (server process ID) : " + std::to_string(session->Spid())), std::string::npos)
        << Describe(open);
}

TEST_F(ServerTest, HelpTriggerListsEachTriggersEvents)
{
    ASSERT_FALSE(Run("CREATE TABLE Watched (a int)").HasError());
    ASSERT_FALSE(Run("CREATE TRIGGER trg_Watched_Changes ON Watched FOR INSERT, DELETE AS SELECT 1").HasError());
    // Each outcome is captured into a string before the table is dropped, so the checks run after
    // the drop.
    const std::string all = Outcome(Run("EXEC sp_helptrigger Watched"));
    const std::string updates = Outcome(Run("EXEC sp_helptrigger 'Watched', 'UPDATE'"));
    const std::string deletes = Outcome(Run("EXEC sp_helptrigger 'Watched', 'DELETE'"));
    Run("DROP TABLE Watched");
    EXPECT_EQ(all, "trg_Watched_Changes|dbo|0|1|1|1|0");
    EXPECT_EQ(updates, "");
    EXPECT_EQ(deletes, all);
    // Products already carries a trigger in the sample database, and its row differs from the new
    // trigger's flags.
    EXPECT_EQ(Outcome(Run("EXEC sp_helptrigger Products")), "trg_Products_NoNegativeStock|dbo|1|0|0|1|0");
}

TEST_F(ServerTest, StoredProceduresListsRoutinesByNamePattern)
{
    const BufferedSink all = Run("EXEC sp_stored_procedures");
    ASSERT_FALSE(all.HasError()) << Describe(all);
    // With no pattern, every routine visible to the caller is listed by name.
    EXPECT_EQ(ColumnCells(all, "PROCEDURE_NAME"), "fn_LineTotal;0|usp_CustomerOrders;1");
    EXPECT_EQ(Outcome(Run("EXEC sp_stored_procedures 'usp%', 'dbo'")), "TarnSample|dbo|usp_CustomerOrders;1|-1|-1|-1|NULL|2");
    EXPECT_EQ(Outcome(Run("EXEC sp_stored_procedures @sp_name = 'usp%', @sp_owner = 'nobody'")), "");
}

// The user is added and removed inside the test, and all outcomes are taken before it is dropped.
TEST_F(ServerTest, HelpUserListsTheDatabasesUsersAndTheirLogins)
{
    ASSERT_FALSE(Run("EXEC sp_addlogin 'vera', 'x', 'TarnSample' EXEC sp_adduser 'vera'").HasError());
    const BufferedSink all = Run("EXEC sp_helpuser");
    // The lookup ignores case: 'VERA' finds vera.
    const std::string one = Outcome(Run("EXEC sp_helpuser 'VERA'"));
    const std::string unknown = Outcome(Run("EXEC sp_helpuser 'nobody'"));
    Run("EXEC sp_dropuser 'vera' EXEC sp_droplogin 'vera'");
    ASSERT_FALSE(all.HasError()) << Describe(all);
    EXPECT_EQ(ColumnCells(all, "UserName"), "dbo|guest|vera");
    EXPECT_EQ(ColumnCells(all, "LoginName"), "sa|NULL|vera");
    EXPECT_EQ(ColumnCells(all, "GroupName"), "db_owner|public|public");
    // Keeps the text up to the second '|'. For "vera|public|…" that is "vera|public".
    EXPECT_EQ(one.substr(0, one.find("|", one.find("|") + 1)), "vera|public");
    EXPECT_NE(one.find("|vera|TarnSample|"), std::string::npos) << one;
    EXPECT_EQ(unknown, "15198 The name supplied (nobody) is not a user, role, or aliased login.");
}

TEST_F(ServerTest, DependsListsWhatAnObjectUsesAndWhatUsesIt)
{
    // For a view, sp_depends lists the objects it uses; for a table, the objects that use it. Each
    // case returns one result set.
    const BufferedSink view = Run("EXEC sp_depends 'OrderTotals'");
    ASSERT_FALSE(view.HasError()) << Describe(view);
    ASSERT_EQ(view.resultSets.size(), 1u);
    EXPECT_EQ(ColumnCells(view, "name"), "dbo.Order Details|dbo.Orders");
    EXPECT_EQ(ColumnCells(view, "type"), "user table|user table");

    const BufferedSink table = Run("EXEC sp_depends 'dbo.Orders'");
    ASSERT_EQ(table.resultSets.size(), 1u) << Describe(table);
    EXPECT_EQ(ColumnCells(table, "name"), "dbo.OrderTotals|dbo.usp_CustomerOrders");
    EXPECT_EQ(ColumnCells(table, "type"), "view|stored procedure");

    ASSERT_FALSE(Run("CREATE TABLE Alone (a int)").HasError());
    const BufferedSink alone = Run("EXEC sp_depends Alone");
    Run("DROP TABLE Alone");
    // An object with no dependencies in either direction returns no result set, only the message.
    EXPECT_TRUE(alone.resultSets.empty());
    EXPECT_NE(Describe(alone).find("Object does not reference any object, and no objects reference it."),
              std::string::npos);
}

TEST_F(ServerTest, ConfigureListsTheOptionsAndRefusesWhatItCannotChange)
{
    const BufferedSink all = Run("EXEC sp_configure");
    ASSERT_FALSE(all.HasError()) << Describe(all);
    EXPECT_EQ(ColumnCells(all, "name"), "allow updates|default language|max text repl size (B)|nested triggers|"
                                        "show advanced options|two digit year cutoff|user options");
    EXPECT_EQ(Outcome(Run("EXEC sp_configure 'two digit'")), "two digit year cutoff|1753|9999|2049|2049");
    struct Refusal {
        const char* call;
        const char* outcome;
    } const refusals[] = {
        {"EXEC sp_configure 'nested triggers', 0",
         "15129 The embedded server cannot change the configuration option 'nested triggers': it stays 1."},
        {"EXEC sp_configure 'nested triggers', 2", "15129 '2' is not a valid value for configuration option 'nested triggers'."},
        {"EXEC sp_configure 'no such option'",
         "15123 The configuration option 'no such option' does not exist, or it may be an advanced option."},
        {"EXEC sp_configure 'fill factor (%)'",
         "15123 The configuration option 'fill factor (%)' does not exist, or it may be an advanced option."},
        {"EXEC sp_configure 'options'", "15123 The configuration option 'options' is not unique."},
        // No setting turns it on here, so the refusal does not send the user to sp_configure.
        {"EXEC master..xp_cmdshell 'dir'",
         "15281 The embedded server does not offer the procedure 'xp_cmdshell': it runs no operating-system commands."},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(Outcome(Run(r.call)), r.outcome) << r.call;
    // The same value again is no change.
    EXPECT_FALSE(Run("EXEC sp_configure 'nested triggers', 1").HasError());

    // Advanced options show once the switch is installed.
    ASSERT_FALSE(Run("EXEC sp_configure 'show advanced options', 1").HasError());
    // The switch is set but not yet reconfigured: the config_value column is 1 and the run_value
    // column is still 0, so advanced options such as fill factor stay hidden.
    EXPECT_EQ(Outcome(Run("EXEC sp_configure 'show advanced options'")), "show advanced options|0|1|1|0");
    EXPECT_EQ(Outcome(Run("EXEC sp_configure 'fill factor (%)'")).substr(0, 6), "15123 ");
    ASSERT_FALSE(Run("RECONFIGURE WITH OVERRIDE").HasError());
    // After RECONFIGURE the run value takes effect, and the advanced option is listed with its
    // range and values.
    EXPECT_EQ(Outcome(Run("EXEC sp_configure 'fill factor (%)'")), "fill factor (%)|0|100|0|0");
    // Switches the option back off so later tests see the default listing, and checks that it is
    // back to 0.
    Run("EXEC sp_configure 'show advanced options', 0 RECONFIGURE");
    EXPECT_EQ(Outcome(Run("EXEC sp_configure 'show advanced options'")), "show advanced options|0|1|0|0");
}

TEST_F(ServerTest, DbccReportsLogSpaceAndTableContiguity)
{
    // Only the LOGSPACE form is offered; WAITSTATS fails with 2526.
    const BufferedSink log = Run("DBCC SQLPERF(LOGSPACE)");
    ASSERT_FALSE(log.HasError()) << Describe(log);
    ASSERT_EQ(log.resultSets.size(), 1u);
    const ResultSet& space = log.resultSets[0];
    ASSERT_EQ(space.columns.size(), 4u);
    EXPECT_EQ(space.columns[1].name, "Log Size (MB)");
    EXPECT_EQ(space.columns[1].typeName, "real");
    EXPECT_NE(ColumnCells(log, "Database Name").find("TarnSample"), std::string::npos);
    EXPECT_EQ(Outcome(Run("DBCC SQLPERF(WAITSTATS)")).substr(0, 5), "2526 ");

    const BufferedSink text = Run("DBCC SHOWCONTIG ('Orders')");
    ASSERT_FALSE(text.HasError()) << Describe(text);
    EXPECT_NE(Describe(text).find("DBCC SHOWCONTIG scanning 'Orders' table..."), std::string::npos);
    EXPECT_NE(Describe(text).find("- Pages Scanned"), std::string::npos);

    // With TABLERESULTS the report becomes a result set. Its Rows cell is compared with a COUNT(*)
    // taken in the same batch.
    const BufferedSink rows = Run("DBCC SHOWCONTIG (Orders) WITH TABLERESULTS SELECT COUNT(*) FROM Orders");
    ASSERT_FALSE(rows.HasError()) << Describe(rows);
    ASSERT_EQ(rows.resultSets.size(), 2u);
    EXPECT_EQ(ColumnCells(rows, "ObjectName"), "Orders");
    EXPECT_EQ(ColumnCells(rows, "Rows"), rows.resultSets[1].rows[0][0].ToText());
    // An unknown table is refused with 2501.
    EXPECT_EQ(Outcome(Run("DBCC SHOWCONTIG (NoSuchTable)")).substr(0, 5), "2501 ");
}

} // namespace tw::server::test
