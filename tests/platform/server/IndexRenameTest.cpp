// sp_rename of an index, named 'table.index' or 'owner.table.index', with the
// type INDEX or none: the index answers to its new name in the catalogue, in
// DROP INDEX and in the duplicate-key refusal, also for a second NULL key;
// its old name is free again, and what SQL Server refuses is refused.
#include "ServerFixture.h"

namespace tw::server::test {
namespace {

// Every numbered message and PRINT line of a batch, then its rows.
std::string Transcript(const BufferedSink& sink)
{
    std::string out;
    for (const Message& m : sink.messages)
        out += (out.empty() ? "" : " / ") + (m.number ? std::to_string(m.number) + " " : std::string()) + m.text;
    const std::string rows = sink.HasError() ? std::string() : Outcome(sink);
    return out + (rows.empty() ? "" : (out.empty() ? "" : " / ") + rows);
}

#define CAUTION "15477 Caution: Changing any part of an object name could break scripts and stored procedures."
#define RENAMED CAUTION " / 15503 The index was renamed to 'IX_New'."
#define TERMINATED " / 3621 The statement has been terminated."
#define INDEXES " SELECT name FROM sysindexes WHERE id = OBJECT_ID('dbo.Parts') AND indid > 0 ORDER BY name"

// Parts(a, b, c) with a unique index IX_Parts (a, b), an index IX_Other (b)
// and a unique key UQ_Parts (c).
class IndexRenameTest : public ServerTest, public ::testing::WithParamInterface<StatementCase> {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        const BufferedSink sink = Run("IF OBJECT_ID('dbo.Parts') IS NOT NULL DROP TABLE dbo.Parts\n"
                                      "CREATE TABLE dbo.Parts (a int NULL, b int NULL, "
                                      "c int NULL CONSTRAINT UQ_Parts UNIQUE)\n"
                                      "CREATE UNIQUE INDEX IX_Parts ON dbo.Parts (a, b)\n"
                                      "CREATE INDEX IX_Other ON dbo.Parts (b)");
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
    }
    void TearDown() override { Run("DROP TABLE dbo.Parts"); }
};

TEST_P(IndexRenameTest, AnswersAsSqlServer)
{
    const BufferedSink sink = Run(GetParam().batch);
    EXPECT_EQ(Transcript(sink), GetParam().outcome) << GetParam().batch << "\n" << Describe(sink);
}

INSTANTIATE_TEST_SUITE_P(
    Renames, IndexRenameTest,
    ::testing::Values(
        StatementCase{"EXEC sp_rename 'Parts.IX_Parts', 'IX_New', 'INDEX'", RENAMED},
        StatementCase{"EXEC sp_rename 'dbo.Parts.IX_Parts', 'IX_New', 'index'" INDEXES,
                      RENAMED " / IX_New;IX_Other;UQ_Parts"},
        // Without a type the name is a column's first, then an index's.
        StatementCase{"EXEC sp_rename 'Parts.IX_Parts', 'IX_New'" INDEXES, RENAMED " / IX_New;IX_Other;UQ_Parts"},
        // The new name is the one a duplicate key, a second NULL one too, is refused by; the old one is free.
        StatementCase{"EXEC sp_rename 'Parts.IX_Parts', 'IX_New', 'INDEX' INSERT dbo.Parts VALUES (NULL, 1, 1) "
                      "INSERT dbo.Parts VALUES (2, NULL, 2) INSERT dbo.Parts VALUES (2, NULL, 3)",
                      RENAMED " / 2601 Cannot insert duplicate key row in object 'dbo.Parts' with unique index "
                              "'IX_New'. The duplicate key value is (2, <NULL>)." TERMINATED},
        StatementCase{"EXEC sp_rename 'Parts.IX_Parts', 'IX_New', 'INDEX' INSERT dbo.Parts VALUES (3, 4, 1) "
                      "INSERT dbo.Parts VALUES (3, 4, 2)",
                      RENAMED " / 2601 Cannot insert duplicate key row in object 'dbo.Parts' with unique index "
                              "'IX_New'. The duplicate key value is (3, 4)." TERMINATED},
        StatementCase{"EXEC sp_rename 'Parts.IX_Parts', 'IX_New', 'INDEX' CREATE UNIQUE INDEX IX_Parts ON dbo.Parts (b) "
                      "DROP INDEX dbo.Parts.IX_New" INDEXES,
                      RENAMED " / IX_Other;IX_Parts;UQ_Parts"},
        StatementCase{"EXEC sp_rename 'Parts.IX_Other', 'IX_New', 'INDEX' EXEC sp_helpindex 'dbo.Parts'",
                      RENAMED " / IX_New|nonclustered located on PRIMARY|b;IX_Parts|nonclustered, unique located on "
                              "PRIMARY|a, b;UQ_Parts|nonclustered, unique, unique key located on PRIMARY|c"},
        // A key's index is renamed with its key.
        StatementCase{"EXEC sp_rename 'Parts.UQ_Parts', 'IX_New', 'INDEX' INSERT dbo.Parts VALUES (1, 1, NULL) "
                      "INSERT dbo.Parts VALUES (2, 2, NULL)",
                      RENAMED " / 2627 Violation of UNIQUE KEY constraint 'IX_New'. Cannot insert duplicate key in "
                              "object 'dbo.Parts'. The duplicate key value is (<NULL>)." TERMINATED},
        // A rename in a transaction rolled back is undone with it.
        StatementCase{"BEGIN TRAN EXEC sp_rename 'Parts.IX_Parts', 'IX_New', 'INDEX' ROLLBACK" INDEXES,
                      RENAMED " / IX_Other;IX_Parts;UQ_Parts"}),
    StatementCaseName);

INSTANTIATE_TEST_SUITE_P(
    Refusals, IndexRenameTest,
    ::testing::Values(
        StatementCase{"EXEC sp_rename 'Parts.Nope', 'IX_New', 'INDEX'",
                      "15248 Either the parameter @objname is ambiguous or the claimed @objtype (INDEX) is wrong."},
        StatementCase{"EXEC sp_rename 'Nowhere.IX_Parts', 'IX_New', 'Index'",
                      "15248 Either the parameter @objname is ambiguous or the claimed @objtype (Index) is wrong."},
        StatementCase{"EXEC sp_rename 'Parts.Nope', 'IX_New', 'index'",
                      "15248 Either the parameter @objname is ambiguous or the claimed @objtype (index) is wrong."},
        StatementCase{"EXEC sp_rename 'Parts.Nope', 'IX_New'",
                      "15248 Either the parameter @objname is ambiguous or the claimed @objtype (OBJECT) is wrong."},
        StatementCase{"EXEC sp_rename 'Parts.IX_Parts', 'IX_Other', 'INDEX'",
                      "15335 Error: The new name 'IX_Other' is already in use as a INDEX name and would cause a "
                      "duplicate that is not permitted."},
        StatementCase{"EXEC sp_rename 'Parts.a', 'B', 'COLUMN'",
                      "15335 Error: The new name 'B' is already in use as a COLUMN name and would cause a "
                      "duplicate that is not permitted."},
        StatementCase{"EXEC sp_rename 'Parts.IX_Parts', 'ix_other', 'INDEX'",
                      "15335 Error: The new name 'ix_other' is already in use as a INDEX name and would cause a "
                      "duplicate that is not permitted."}),
    StatementCaseName);

} // namespace
} // namespace tw::server::test
