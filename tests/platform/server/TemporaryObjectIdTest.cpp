// A session's temporary table found by its tempdb name: OBJECT_ID gives it a
// number of its own, so that the usual "drop it if it is there" runs, and
// COLUMNPROPERTY answers about its columns.
#include "ServerFixture.h"

namespace tw::server::test {

// Each case pairs a batch with the text that Outcome() of its sink must equal. The expected texts
// join the cells of a row with '|' and separate result sets with ';'. For example, "10|5|10;15" is
// a three-cell SELECT followed by a one-cell SELECT.
struct TemporaryIdCase {
    const char* batch;
    const char* answer; // Outcome() of the batch
};

class TemporaryObjectIdTest : public ServerTest, public ::testing::WithParamInterface<TemporaryIdCase> {
protected:
    // Most cases create #oi and leave it in place, so this drop runs after every case. It is
    // guarded by the same OBJECT_ID('tempdb..#oi') lookup the cases test. A case that already
    // dropped #oi therefore leaves it nothing to do.
    void TearDown() override { Run("IF OBJECT_ID('tempdb..#oi') IS NOT NULL DROP TABLE #oi"); }
};

TEST_P(TemporaryObjectIdTest, FindsTheSessionsTemporaryTable)
{
    // Each case sends its whole batch in one Run, so the CREATE TABLE and the lookups share one
    // batch and one session.
    const BufferedSink sink = Run(GetParam().batch);
    // Describe(sink) is streamed into the failure so that an unexpected error's text is shown
    // alongside the batch.
    EXPECT_FALSE(sink.HasError()) << GetParam().batch << "\n" << Describe(sink);
    // The answer is compared only after the error check, so a failing batch reports both its error
    // and the partial outcome it produced.
    EXPECT_EQ(Outcome(sink), GetParam().answer) << GetParam().batch << "\n" << Describe(sink);
}

// The cases cover several lookups. Case-insensitive tempdb names give the same number, while '#oi'
// alone outside tempdb gives NULL. The type filter 'U' matches and 'V' does not. OBJECT_NAME needs
// tempdb's DB_ID, or the current database being tempdb. IDENT_SEED, IDENT_INCR and IDENT_CURRENT
// read the identity column, with 10 then 15 after two inserts stepping by 5. ALTER TABLE keeps the
// number. The last case wraps its permanent table in BEGIN TRAN and ROLLBACK so that nothing
// outlasts it.
INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryObjectIdTest,
    ::testing::Values(
        TemporaryIdCase{"CREATE TABLE #oi (a int) SELECT CASE WHEN OBJECT_ID('tempdb..#oi') IS NULL THEN 'none' "
                        "ELSE 'found' END, CASE WHEN OBJECT_ID('tempdb.dbo.#oi') = OBJECT_ID('tempdb..#OI') "
                        "THEN 'same' ELSE 'differs' END",
                        "found|same"},
        // Outside tempdb a temporary table is not named without it.
        TemporaryIdCase{"CREATE TABLE #oi (a int) SELECT OBJECT_ID('#oi'), OBJECT_ID('tempdb..#other')", "NULL|NULL"},
        TemporaryIdCase{"CREATE TABLE #oi (a int) SELECT COUNT(*) FROM sysobjects WHERE id = OBJECT_ID('tempdb..#oi')",
                        "0"},
        TemporaryIdCase{"CREATE TABLE #oi (a int) SELECT CASE WHEN OBJECT_ID('tempdb..#oi', 'U') IS NULL "
                        "THEN 'none' ELSE 'found' END, OBJECT_ID('tempdb..#oi', 'V')",
                        "found|NULL"},
        TemporaryIdCase{"CREATE TABLE #oi (a int) INSERT #oi VALUES (1)\n"
                        "IF OBJECT_ID('tempdb..#oi') IS NOT NULL DROP TABLE #oi\n"
                        "CREATE TABLE #oi (b varchar(5)) INSERT #oi VALUES ('two') SELECT b FROM #oi",
                        "two"},
        TemporaryIdCase{"IF OBJECT_ID('tempdb..#oi') IS NOT NULL DROP TABLE #oi\n"
                        "CREATE TABLE #oi (a int) SELECT COUNT(*) FROM #oi",
                        "0"},
        TemporaryIdCase{"CREATE TABLE #oi (a int NOT NULL, b varchar(5) NULL, c int IDENTITY(1, 1), d decimal(7, 2))\n"
                        "DECLARE @id int SELECT @id = OBJECT_ID('tempdb..#oi')\n"
                        "SELECT COLUMNPROPERTY(@id, 'a', 'AllowsNull'), COLUMNPROPERTY(@id, 'b', 'AllowsNull'), "
                        "COLUMNPROPERTY(@id, 'b', 'ColumnId'), COLUMNPROPERTY(@id, 'c', 'IsIdentity'), "
                        "COLUMNPROPERTY(@id, 'a', 'IsIdentity'), COLUMNPROPERTY(@id, 'd', 'Precision'), "
                        "COLUMNPROPERTY(@id, 'd', 'Scale'), COLUMNPROPERTY(@id, 'none', 'AllowsNull')",
                        "0|1|2|1|0|7|2|NULL"},
        // Its name is tempdb's: given there, or with tempdb's number; elsewhere no object has the number.
        TemporaryIdCase{"CREATE TABLE #oi (a int) SELECT OBJECT_NAME(OBJECT_ID('tempdb..#OI'), DB_ID('tempdb')), "
                        "OBJECT_NAME(OBJECT_ID('tempdb..#oi'))",
                        "#oi|NULL"},
        TemporaryIdCase{"CREATE TABLE #oi (a int) USE tempdb SELECT OBJECT_NAME(OBJECT_ID('#oi')), "
                        "OBJECT_NAME(OBJECT_ID('tempdb..#oi'), DB_ID()) USE TarnSample",
                        "#oi|#oi"},
        TemporaryIdCase{"CREATE TABLE #oi (a int) DECLARE @id int SET @id = OBJECT_ID('tempdb..#oi') DROP TABLE #oi "
                        "SELECT OBJECT_NAME(@id, DB_ID('tempdb'))",
                        "NULL"},
        // Its identity's seed and increment, as a table's.
        TemporaryIdCase{"CREATE TABLE #oi (a int IDENTITY(10, 5), b int) SELECT IDENT_SEED('tempdb..#oi'), "
                        "IDENT_INCR('tempdb..#oi'), IDENT_CURRENT('tempdb..#oi') INSERT #oi (b) VALUES (1) "
                        "INSERT #oi (b) VALUES (2) SELECT IDENT_CURRENT('tempdb..#oi')",
                        "10|5|10;15"},
        TemporaryIdCase{"CREATE TABLE #oi (a int IDENTITY, b int) USE tempdb SELECT IDENT_SEED('#oi'), "
                        "IDENT_INCR('dbo.#oi'), IDENT_SEED('tempdb..#other') USE TarnSample",
                        "1|1|NULL"},
        TemporaryIdCase{"CREATE TABLE #oi (a int, b int) SELECT IDENT_SEED('tempdb..#oi'), IDENT_INCR('tempdb..#oi')",
                        "NULL|NULL"},
        TemporaryIdCase{"CREATE TABLE #oi (a int) ALTER TABLE #oi ADD id bigint IDENTITY(100, -2) "
                        "SELECT IDENT_SEED('tempdb..#oi'), IDENT_INCR('tempdb..#oi')",
                        "100|-2"},
        // A table made again by ALTER TABLE keeps its number, and is named by it.
        TemporaryIdCase{"CREATE TABLE #oi (a int, b int) CREATE TABLE #later (x int) DECLARE @id int "
                        "SET @id = OBJECT_ID('tempdb..#oi') ALTER TABLE #oi ADD c int ALTER TABLE #oi ALTER COLUMN b "
                        "bigint ALTER TABLE #oi DROP COLUMN a SELECT CASE WHEN OBJECT_ID('tempdb..#oi') = @id THEN "
                        "'same' ELSE 'changed' END, OBJECT_NAME(@id, DB_ID('tempdb')), CASE WHEN "
                        "OBJECT_ID('tempdb..#later') = @id THEN 'taken' ELSE 'own' END DROP TABLE #later",
                        "same|#oi|own"},
        TemporaryIdCase{"CREATE TABLE #oi (a int) DECLARE @id int SET @id = OBJECT_ID('tempdb..#oi') "
                        "ALTER TABLE #oi ADD b int DROP TABLE #oi "
                        "SELECT OBJECT_NAME(@id, DB_ID('tempdb')), OBJECT_ID('tempdb..#oi')",
                        "NULL|NULL"},
        // A table of the database keeps its number too.
        TemporaryIdCase{"BEGIN TRAN CREATE TABLE dbo.Renumbered (a int, b int) DECLARE @id int "
                        "SET @id = OBJECT_ID('dbo.Renumbered') ALTER TABLE dbo.Renumbered ADD c int "
                        "ALTER TABLE dbo.Renumbered ALTER COLUMN b bigint ALTER TABLE dbo.Renumbered DROP COLUMN a "
                        "SELECT CASE WHEN OBJECT_ID('dbo.Renumbered') = @id THEN 'same' ELSE 'changed' END ROLLBACK",
                        "same"}));

} // namespace tw::server::test
