// A session's temporary table found by its tempdb name: OBJECT_ID gives it a
// number of its own, so that the usual "drop it if it is there" runs, and
// COLUMNPROPERTY answers about its columns.
#include "ServerFixture.h"

namespace tw::server::test {

struct TemporaryIdCase {
    const char* batch;
    const char* answer; // Outcome() of the batch
};

class TemporaryObjectIdTest : public ServerTest, public ::testing::WithParamInterface<TemporaryIdCase> {
protected:
    void TearDown() override { Run("IF OBJECT_ID('tempdb..#oi') IS NOT NULL DROP TABLE #oi"); }
};

TEST_P(TemporaryObjectIdTest, FindsTheSessionsTemporaryTable)
{
    const BufferedSink sink = Run(GetParam().batch);
    EXPECT_FALSE(sink.HasError()) << GetParam().batch << "\n" << Describe(sink);
    EXPECT_EQ(Outcome(sink), GetParam().answer) << GetParam().batch << "\n" << Describe(sink);
}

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
                        "NULL"}));

} // namespace tw::server::test
