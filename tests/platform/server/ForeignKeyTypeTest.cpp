// A foreign key's columns must be of the very types of the columns they refer
// to (length, precision and scale included; a user type counts as its base
// type): the server refuses any other key with error 1778 and then 1750, as
// SQL Server does, and makes nothing of the statement.
#include "ServerFixture.h"

namespace tw::server::test {

class ForeignKeyTypeTest : public ServerTest {
protected:
    // Drops tables before the type, because test tables use ft_code. The type is ft_code, char(5)
    // NOT NULL. Every FtParent column that a case refers to is a primary or unique key, and
    // UQ_FtParent_Pair covers (Id, Code) for the two-column case.
    void SetUp() override
    {
        ServerTest::SetUp();
        DropTables();
        Run("IF EXISTS (SELECT * FROM systypes WHERE name = 'ft_code') EXEC sp_droptype ft_code");
        ASSERT_FALSE(Run("EXEC sp_addtype ft_code, 'char(5)', 'NOT NULL'").HasError());
        const BufferedSink made =
            Run("CREATE TABLE FtParent (Id int NOT NULL PRIMARY KEY, Code char(5) NOT NULL UNIQUE, "
                "Name varchar(20) NOT NULL UNIQUE, Tag binary(4) NOT NULL UNIQUE, Amount decimal(10, 2) NOT NULL "
                "UNIQUE, Login sysname NOT NULL UNIQUE, Rate float NOT NULL UNIQUE, "
                "CONSTRAINT UQ_FtParent_Pair UNIQUE (Id, Code))");
        // Asserted, because every case refers to FtParent.
        ASSERT_FALSE(made.HasError()) << Describe(made);
    }
    void TearDown() override
    {
        // Tables go before the type, for the same reason as in SetUp.
        DropTables();
        Run("IF EXISTS (SELECT * FROM systypes WHERE name = 'ft_code') EXEC sp_droptype ft_code");
    }
    void DropTables()
    {
        // The referencing tables go before FtParent, which they refer to.
        for (const char* table : {"FtChild", "FtSelf", "FtParent"})
            Run(std::string("IF OBJECT_ID('") + table + "') IS NOT NULL DROP TABLE " + table);
    }
    // Every message of a batch as "number severity text", one per line.
    static std::string Errors(const BufferedSink& sink)
    {
        std::string all;
        for (const Message& m : sink.messages)
            all += std::to_string(m.number) + " " + std::to_string(m.severity) + " " + m.text + "\n";
        // A batch with no messages gives an empty string, which is how the tests check that
        // nothing was reported.
        return all;
    }
    // Returns the first column of the first row as text. at() throws if the query returned no
    // rows.
    std::string Value(const std::string& batch) { return Query(batch).rows.at(0).at(0).ToText(); }
};

struct MismatchedKey {
    const char* before; // makes the referencing table, when the statement alters it
    // The statement that must be refused.
    const char* statement;
    const char* referenced; // "Table.Column"
    // The column named as referencing in the 1778 message, as "Table.Column".
    const char* referencing;
    // The constraint name expected in the message.
    const char* key;
};

TEST_F(ForeignKeyTypeTest, AKeyBetweenColumnsOfDifferentTypesIsRefusedAndNothingIsMade)
{
    // Width counts: smallint and bigint both differ from int. The kind of type also counts:
    // varchar(5) is not char(5), and money is not decimal(10, 2). Login is sysname, so
    // nvarchar(100) differs. real differs from float.
    const MismatchedKey cases[] = {
        {"", "CREATE TABLE FtChild (P bigint NULL CONSTRAINT FK_Ft REFERENCES FtParent (Id))", "FtParent.Id",
         "FtChild.P", "FK_Ft"},
        // Without columns the key refers to the primary key.
        {"", "CREATE TABLE FtChild (P bigint NULL, CONSTRAINT FK_Ft FOREIGN KEY (P) REFERENCES FtParent)",
         "FtParent.Id", "FtChild.P", "FK_Ft"},
        {"", "CREATE TABLE FtChild (P smallint NULL CONSTRAINT FK_Ft REFERENCES FtParent (Id))", "FtParent.Id",
         "FtChild.P", "FK_Ft"},
        {"", "CREATE TABLE FtChild (C char(4) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Code))", "FtParent.Code",
         "FtChild.C", "FK_Ft"},
        {"", "CREATE TABLE FtChild (C varchar(5) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Code))",
         "FtParent.Code", "FtChild.C", "FK_Ft"},
        {"", "CREATE TABLE FtChild (N varchar(30) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Name))",
         "FtParent.Name", "FtChild.N", "FK_Ft"},
        {"", "CREATE TABLE FtChild (N nvarchar(20) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Name))",
         "FtParent.Name", "FtChild.N", "FK_Ft"},
        {"", "CREATE TABLE FtChild (T binary(8) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Tag))", "FtParent.Tag",
         "FtChild.T", "FK_Ft"},
        {"", "CREATE TABLE FtChild (T varbinary(4) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Tag))",
         "FtParent.Tag", "FtChild.T", "FK_Ft"},
        {"", "CREATE TABLE FtChild (A decimal(10, 3) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Amount))",
         "FtParent.Amount", "FtChild.A", "FK_Ft"},
        {"", "CREATE TABLE FtChild (A decimal(12, 2) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Amount))",
         "FtParent.Amount", "FtChild.A", "FK_Ft"},
        {"", "CREATE TABLE FtChild (A money NULL CONSTRAINT FK_Ft REFERENCES FtParent (Amount))", "FtParent.Amount",
         "FtChild.A", "FK_Ft"},
        {"", "CREATE TABLE FtChild (L nvarchar(100) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Login))",
         "FtParent.Login", "FtChild.L", "FK_Ft"},
        {"", "CREATE TABLE FtChild (R real NULL CONSTRAINT FK_Ft REFERENCES FtParent (Rate))", "FtParent.Rate",
         "FtChild.R", "FK_Ft"},
        // A user type is its base type: char(5) is not char(4).
        {"", "CREATE TABLE FtChild (C ft_code NULL CONSTRAINT FK_Ft REFERENCES FtParent (Name))", "FtParent.Name",
         "FtChild.C", "FK_Ft"},
        // Of a key of two columns, the pair that differs is named.
        {"", "CREATE TABLE FtChild (P int NULL, C char(6) NULL, CONSTRAINT FK_Ft FOREIGN KEY (P, C) "
             "REFERENCES FtParent (Id, Code))",
         "FtParent.Code", "FtChild.C", "FK_Ft"},
        // A table referring to itself.
        {"", "CREATE TABLE FtSelf (Id int NOT NULL PRIMARY KEY, Boss bigint NULL CONSTRAINT FK_FtSelf REFERENCES "
             "FtSelf)",
         "FtSelf.Id", "FtSelf.Boss", "FK_FtSelf"},
        {"CREATE TABLE FtChild (P bigint NULL)",
         "ALTER TABLE FtChild ADD CONSTRAINT FK_Ft FOREIGN KEY (P) REFERENCES FtParent (Id)", "FtParent.Id",
         "FtChild.P", "FK_Ft"},
        {"CREATE TABLE FtChild (P bigint NULL)",
         "ALTER TABLE FtChild WITH NOCHECK ADD CONSTRAINT FK_Ft FOREIGN KEY (P) REFERENCES FtParent", "FtParent.Id",
         "FtChild.P", "FK_Ft"},
        // The column added with the key goes too.
        {"CREATE TABLE FtChild (P int NULL)",
         "ALTER TABLE FtChild ADD Q bigint NULL CONSTRAINT FK_Ft REFERENCES FtParent (Id)", "FtParent.Id",
         "FtChild.Q", "FK_Ft"},
    };
    // Each case starts with only FtParent. The before statement creates the table that an ALTER
    // case changes.
    for (const MismatchedKey& c : cases) {
        SCOPED_TRACE(c.statement);
        Run("IF OBJECT_ID('FtChild') IS NOT NULL DROP TABLE FtChild");
        Run("IF OBJECT_ID('FtSelf') IS NOT NULL DROP TABLE FtSelf");
        if (*c.before) {
            ASSERT_FALSE(Run(c.before).HasError());
        }
        // Counts objects and columns before the statement. The same counts afterward show that no
        // table, constraint or added column such as Q was left.
        const std::string before = Value("SELECT CAST(COUNT(*) AS varchar) FROM sysobjects") + "|" +
                                   Value("SELECT CAST(COUNT(*) AS varchar) FROM syscolumns");
        const BufferedSink refused = Run(c.statement);
        // Requires exactly two messages, both severity 16, in this order, with this exact wording.
        EXPECT_EQ(Errors(refused), std::string("1778 16 Column '") + c.referenced +
                                       "' is not the same data type as referencing column '" + c.referencing +
                                       "' in foreign key '" + c.key +
                                       "'.\n1750 16 Could not create constraint or index. See previous errors.\n");
        EXPECT_EQ(Value("SELECT CAST(COUNT(*) AS varchar) FROM sysobjects") + "|" +
                      Value("SELECT CAST(COUNT(*) AS varchar) FROM syscolumns"),
                  before);
    }
    // The child takes rows its key would have refused.
    EXPECT_EQ(Errors(Run("INSERT FtChild (P) VALUES (12345)")), "");
}

TEST_F(ForeignKeyTypeTest, AKeyBetweenColumnsOfOneTypeIsMade)
{
    // Each case matches exactly: ft_code's base type is char(5), sysname is nvarchar(128), and
    // float(53) is float.
    const char* const cases[] = {
        "CREATE TABLE FtChild (P int NULL CONSTRAINT FK_Ft REFERENCES FtParent (Id))",
        "CREATE TABLE FtChild (P int NOT NULL, CONSTRAINT FK_Ft FOREIGN KEY (P) REFERENCES FtParent)",
        "CREATE TABLE FtChild (C char(5) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Code))",
        "CREATE TABLE FtChild (C ft_code NULL CONSTRAINT FK_Ft REFERENCES FtParent (Code))",
        "CREATE TABLE FtChild (N varchar(20) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Name))",
        "CREATE TABLE FtChild (T binary(4) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Tag))",
        "CREATE TABLE FtChild (A decimal(10, 2) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Amount))",
        "CREATE TABLE FtChild (L nvarchar(128) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Login))",
        "CREATE TABLE FtChild (R float(53) NULL CONSTRAINT FK_Ft REFERENCES FtParent (Rate))",
        "CREATE TABLE FtChild (P int NULL, C char(5) NULL, CONSTRAINT FK_Ft FOREIGN KEY (P, C) "
        "REFERENCES FtParent (Id, Code))",
        "CREATE TABLE FtChild (P int NULL)\n"
        "ALTER TABLE FtChild ADD CONSTRAINT FK_Ft FOREIGN KEY (P) REFERENCES FtParent (Id)",
        "CREATE TABLE FtChild (P int NULL)\nALTER TABLE FtChild ADD Q int NULL CONSTRAINT FK_Ft REFERENCES FtParent",
    };
    for (const char* statement : cases) {
        SCOPED_TRACE(statement);
        // Each case starts without a child, so the previous FK_Ft is gone.
        Run("IF OBJECT_ID('FtChild') IS NOT NULL DROP TABLE FtChild");
        EXPECT_EQ(Errors(Run(statement)), "");
        // One sysreferences row for FK_Ft shows that the key was recorded, not only that no error
        // was raised.
        EXPECT_EQ(Value("SELECT CAST(COUNT(*) AS varchar) FROM sysreferences WHERE constid = OBJECT_ID('FK_Ft')"),
                  "1");
    }
    // A table referring to its own primary key with the same type is accepted.
    const BufferedSink self =
        Run("CREATE TABLE FtSelf (Id int NOT NULL PRIMARY KEY, Boss int NULL CONSTRAINT FK_FtSelf REFERENCES FtSelf)");
    EXPECT_EQ(Errors(self), "");
}

// In TRY, CATCH sees the last of the two errors, and so does @@ERROR after them.
TEST_F(ForeignKeyTypeTest, CatchAndErrorSeeTheConstraintThatWasNotMade)
{
    // CATCH reports 1750, the last of the two errors, not 1778.
    EXPECT_EQ(Outcome(Run("BEGIN TRY CREATE TABLE FtChild (P bigint NULL CONSTRAINT FK_Ft REFERENCES FtParent (Id)) "
                          "END TRY BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_MESSAGE() END CATCH")),
              "1750|Could not create constraint or index. See previous errors.");
    // Without TRY, the batch goes on to the SELECT after the refused CREATE.
    const BufferedSink after = Run("CREATE TABLE FtChild (P bigint NULL CONSTRAINT FK_Ft REFERENCES FtParent (Id)) "
                                   "SELECT @@ERROR, OBJECT_ID('FtChild')");
    ASSERT_EQ(after.resultSets.size(), 1u) << Describe(after);
    // @@ERROR holds 1750, and OBJECT_ID gives NULL because FtChild was not created.
    EXPECT_EQ(Rows(after.resultSets[0]), std::vector<std::string>{"1750|NULL"});
}

} // namespace tw::server::test
