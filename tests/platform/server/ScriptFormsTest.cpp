// Forms older scripts use that the server answers as SQL Server does:
// DELETE with a second FROM clause, the spread aggregates, SOUNDEX.
#include "ServerFixture.h"

namespace tw::server::test {

// Parents(id, keep) 1 kept, 2 and 3 not; Children(id, pid) 10..13 under 1, 2, 3, 2.
struct JoinedDeleteCase {
    // Appended to a SELECT of Children's ids in one batch, so it may hold several statements on
    // separate lines, and anything they select comes out before the ids.
    const char* statement;
    const char* remaining; // Children's ids after it, or the error
};

// Each test starts from the same rows: SetUp builds both tables afresh and TearDown drops them, so
// a case that deletes or changes rows cannot leak into the next one.
class ParentsAndChildrenTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // Removes tables an earlier run may have left, so the CREATE TABLE statements below do not
        // fail on an existing name.
        Run("IF OBJECT_ID('Children') IS NOT NULL DROP TABLE Children\n"
            "IF OBJECT_ID('Parents') IS NOT NULL DROP TABLE Parents");
        BufferedSink sink = Run("CREATE TABLE Parents (id int PRIMARY KEY, keep bit NOT NULL)\n"
                                "CREATE TABLE Children (id int PRIMARY KEY, pid int NOT NULL)\n"
                                "INSERT Parents VALUES (1, 1)\nINSERT Parents VALUES (2, 0)\n"
                                "INSERT Parents VALUES (3, 0)\nINSERT Children VALUES (10, 1)\n"
                                "INSERT Children VALUES (11, 2)\nINSERT Children VALUES (12, 3)\n"
                                "INSERT Children VALUES (13, 2)");
        // A fatal failure here keeps the test body from running against half-built tables.
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
    }
    // Runs even when the test failed, so the next case's SetUp finds nothing left to drop.
    void TearDown() override { Run("DROP TABLE Children\nDROP TABLE Parents"); }
};

class JoinedDeleteTest : public ParentsAndChildrenTest, public ::testing::WithParamInterface<JoinedDeleteCase> {};

TEST_P(JoinedDeleteTest, DeletesTheRowsTheJoinFinds)
{
    // The statement and the listing share one batch and one session; if the statement raises an
    // error, Outcome gives that error's number and text instead of any rows.
    BufferedSink sink = Run(std::string(GetParam().statement) + "\nSELECT id FROM Children ORDER BY id");
    // Worked case: in the first row of the table, parents 2 and 3 have keep 0, so children 11, 12
    // and 13 join them; c.id > 11 leaves 12 and 13 to go, and Children keeps 10;11.
    EXPECT_EQ(Outcome(sink), GetParam().remaining) << GetParam().statement;
}

// In the ROWCOUNT case, SET ROWCOUNT 1 lets one of children 11, 12 and 13 go, so @@ROWCOUNT is 1.
// The NOT IN delete finds nothing, the count of ids above 10 is 2, and the last delete leaves 10,
// giving 1;2;10. In the table-variable case, the first join removes 11 from @gone and leaves 99.
// The second delete then removes child 13 alone, the only id above 12, so 99 comes before
// 10;11;12.
INSTANTIATE_TEST_SUITE_P(
    Table, JoinedDeleteTest,
    ::testing::Values(
        JoinedDeleteCase{"DELETE FROM c FROM Children c JOIN Parents p ON p.id = c.pid WHERE p.keep = 0 AND c.id > 11",
                         "10;11"},
        JoinedDeleteCase{"DELETE Children FROM Children INNER JOIN Parents ON Parents.id = Children.pid "
                         "WHERE Parents.id = 2",
                         "10;12"},
        JoinedDeleteCase{"DELETE dbo.Children FROM Parents p, dbo.Children WHERE p.id = Children.pid AND p.keep = 1",
                         "11;12;13"},
        // SET ROWCOUNT limits it as any DELETE; one of the three rows goes.
        JoinedDeleteCase{"SET ROWCOUNT 1\nDELETE c FROM Children c JOIN Parents p ON p.id = c.pid WHERE p.keep = 0\n"
                         "SELECT @@ROWCOUNT\nSET ROWCOUNT 0\nDELETE Children WHERE id NOT IN (10, 11, 12, 13)\n"
                         "SELECT COUNT(*) FROM Children WHERE id > 10\nDELETE Children WHERE id > 10",
                         "1;2;10"},
        JoinedDeleteCase{"DELETE x FROM Children c", "208 Invalid object name 'x'."},
        // A table variable is named by its alias; its rows go as a table's do.
        JoinedDeleteCase{"DECLARE @gone TABLE (id int)\nINSERT @gone VALUES (11)\nINSERT @gone VALUES (99)\n"
                         "DELETE g FROM @gone AS g JOIN Children c ON c.id = g.id\n"
                         "DELETE c FROM Children c, @gone g WHERE c.id <> g.id AND c.id > 12\nSELECT id FROM @gone",
                         "99;10;11;12"}));

// UPDATE naming its target by the alias (or name) of a table of its FROM
// clause changes the rows the FROM clause and WHERE find, each once.
struct AliasedUpdateCase {
    // Runs with a SELECT of Children's id and pid appended in the same batch; any SELECT inside
    // it, such as @@ROWCOUNT, comes out first.
    const char* statement;
    const char* outcome; // what it selects, then Children's id|pid after it; or the error
};

// Shares the rows that ParentsAndChildrenTest sets up, so every case starts from children 10|1,
// 11|2, 12|3 and 13|2.
class AliasedUpdateTest : public ParentsAndChildrenTest, public ::testing::WithParamInterface<AliasedUpdateCase> {};

TEST_P(AliasedUpdateTest, ChangesTheRowsTheFromClauseFinds)
{
    const AliasedUpdateCase& c = GetParam();
    // Listing each row's pid lets a case check which rows changed and to what, not only how many.
    BufferedSink sink = Run(std::string(c.statement) + "\nSELECT id, pid FROM Children ORDER BY id");
    EXPECT_EQ(Outcome(sink), c.outcome) << c.statement;
}

// Worked cases: p.id * 10 + p.keep gives child 10 (parent 1, kept) the value 11, while children of
// parents 2 and 3 get 20 and 30. Where Parents is the target, children 11, 12 and 13 find parents
// 2, 3 and 2. Parent 2 changes once, so @@ROWCOUNT is 2, and with parent 1 already kept, three
// parents have keep 1.
INSTANTIATE_TEST_SUITE_P(
    Table, AliasedUpdateTest,
    ::testing::Values(
        AliasedUpdateCase{"UPDATE c SET pid = 5 FROM Children c WHERE c.id = 11\nSELECT @@ROWCOUNT",
                         "1;10|1;11|5;12|3;13|2"},
        AliasedUpdateCase{"UPDATE c SET c.pid = 9 FROM Children AS c JOIN Parents p ON p.id = c.pid WHERE p.keep = 0\n"
                         "SELECT @@ROWCOUNT",
                         "3;10|1;11|9;12|9;13|9"},
        AliasedUpdateCase{"UPDATE ch SET pid = 7 FROM dbo.Children ch WHERE ch.id >= 12", "10|1;11|2;12|7;13|7"},
        AliasedUpdateCase{"UPDATE c SET pid = 4 FROM Children c, Parents p WHERE p.id = c.pid AND p.id = 3",
                         "10|1;11|2;12|4;13|2"},
        // The value comes from the joined table's row.
        AliasedUpdateCase{"UPDATE c SET pid = p.id * 10 + p.keep FROM Children c JOIN Parents p ON p.id = c.pid",
                         "10|11;11|20;12|30;13|20"},
        // A column named alone is the one table of the FROM clause that has it.
        AliasedUpdateCase{"UPDATE c SET pid = pid + 100 FROM Children c JOIN Parents p ON p.id = c.pid WHERE keep = 1",
                         "10|101;11|2;12|3;13|2"},
        // Named by its table's name, the table of the FROM clause is the target.
        AliasedUpdateCase{"UPDATE Children SET pid = 6 FROM Children JOIN Parents ON Parents.id = Children.pid "
                         "WHERE Parents.id = 2\nSELECT @@ROWCOUNT",
                         "2;10|1;11|6;12|3;13|6"},
        // A parent with two children changes once.
        AliasedUpdateCase{"UPDATE p SET keep = 1 FROM Parents p JOIN Children c ON c.pid = p.id WHERE c.id > 10\n"
                         "SELECT @@ROWCOUNT\nSELECT count(*) FROM Parents WHERE keep = 1",
                         "2;3;10|1;11|2;12|3;13|2"},
        // SET ROWCOUNT limits it as any UPDATE: two of the three rows change.
        AliasedUpdateCase{"SET ROWCOUNT 2\nUPDATE c SET pid = 8 FROM Children c JOIN Parents p ON p.id = c.pid "
                         "WHERE p.keep = 0\nSELECT @@ROWCOUNT\nSET ROWCOUNT 0\n"
                         "SELECT count(*) FROM Children WHERE pid = 8",
                         "2;2;10|1;11|8;12|8;13|2"},
        AliasedUpdateCase{"UPDATE x SET pid = 1 FROM Children c", "208 Invalid object name 'x'."},
        AliasedUpdateCase{"UPDATE c SET pid = 1",
                         "208 Invalid object name 'c'."}));

// How UPDATE and DELETE name their target: a table the FROM clause holds twice
// under aliases is named by one alias (its name alone is ambiguous), and table
// hints may follow the target. A statement refused changes nothing.
struct TargetCase {
    // Run alone in its own batch; when it is refused, Children must still read as kChildrenAsMade.
    const char* statement;
    const char* outcome;  // Outcome() of the statement alone
    const char* children; // Children's id|pid after it
};

class TargetNamingTest : public ParentsAndChildrenTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetNamingTest, ChangesTheNamedTargetOrNothing)
{
    const TargetCase& c = GetParam();
    // The statement and the listing run as separate batches, so an error that stops the whole
    // first batch still leaves the listing to show what stayed.
    EXPECT_EQ(Outcome(Run(c.statement)), c.outcome) << c.statement;
    EXPECT_EQ(Outcome(Run("SELECT id, pid FROM Children ORDER BY id")), c.children) << c.statement;
}

// Children exactly as SetUp inserts it, as id|pid rows; this is the expected listing whenever a
// statement is refused or only reads.
constexpr const char* kChildrenAsMade = "10|1;11|2;12|3;13|2";

// Worked case: ON b.id = a.id + 1 pairs 10 with 11, 11 with 12, and 12 with 13. Updating a from b
// gives 10, 11 and 12 the pids 2, 3 and 2 and leaves 13 alone, so @@ROWCOUNT is 3. Updating b from
// a gives 11, 12 and 13 the pids 1, 2 and 3. With a.id + 2, only 12 and 13 are b, so deleting b
// leaves 10 and 11.
INSTANTIATE_TEST_SUITE_P(
    SelfJoins, TargetNamingTest,
    ::testing::Values(
        TargetCase{"UPDATE Children SET pid = 0 FROM Children a JOIN Children b ON b.id = a.id + 1",
                   "8154 The table 'Children' is ambiguous.", kChildrenAsMade},
        TargetCase{"UPDATE Children SET pid = 0 FROM Children a, Children b WHERE b.id = a.id + 1 SELECT 1",
                   "8154 The table 'Children' is ambiguous.", kChildrenAsMade},
        TargetCase{"DELETE Children FROM Children a JOIN Children b ON b.id = a.id + 1",
                   "8154 The table 'Children' is ambiguous.", kChildrenAsMade},
        TargetCase{"DELETE FROM Children FROM Children AS a JOIN Parents p ON p.id = a.pid JOIN Children b "
                   "ON b.pid = p.id",
                   "8154 The table 'Children' is ambiguous.", kChildrenAsMade},
        // Named by an alias, the instance is the one the alias names.
        TargetCase{"UPDATE a SET pid = b.pid FROM Children a JOIN Children b ON b.id = a.id + 1 SELECT @@ROWCOUNT",
                   "3", "10|2;11|3;12|2;13|2"},
        TargetCase{"UPDATE b SET pid = a.pid FROM Children a JOIN Children b ON b.id = a.id + 1", "",
                   "10|1;11|1;12|2;13|3"},
        TargetCase{"DELETE b FROM Children a JOIN Children b ON b.id = a.id + 2", "", "10|1;11|2"},
        // Named by its name, the instance without an alias is the target, wherever it stands.
        TargetCase{"UPDATE Children SET pid = b.pid FROM Children JOIN Children b ON b.id = Children.id + 1", "",
                   "10|2;11|3;12|2;13|2"},
        TargetCase{"UPDATE Children SET pid = b.pid FROM Children b JOIN Children ON Children.id = b.id + 1", "",
                   "10|1;11|1;12|2;13|3"},
        TargetCase{"DELETE Children FROM Children b JOIN Children ON Children.id = b.id + 3", "", "10|1;11|2;12|3"}));

// In these cases, NOLOCK, READUNCOMMITTED and READPAST on an UPDATE or DELETE target are refused
// with error 1065. Each case with other hints expects the effect the statement would have without
// them. Worked case: only parent 1 has keep 1, so the ROWLOCK update through that join sets child
// 10's pid to 4, and the other children stay as made.
INSTANTIATE_TEST_SUITE_P(
    Hints, TargetNamingTest,
    ::testing::Values(
        TargetCase{"UPDATE c WITH (ROWLOCK) SET pid = 5 FROM Children c WHERE c.id = 11", "", "10|1;11|5;12|3;13|2"},
        TargetCase{"UPDATE c WITH (UPDLOCK, HOLDLOCK) SET pid = p.id * 10 FROM Children c JOIN Parents p "
                   "ON p.id = c.pid WHERE p.keep = 0",
                   "", "10|1;11|20;12|30;13|20"},
        TargetCase{"UPDATE Children WITH (TABLOCK) SET pid = 4 WHERE id = 12", "", "10|1;11|2;12|4;13|2"},
        TargetCase{"UPDATE dbo.Children WITH (ROWLOCK) SET pid = 4 FROM Children JOIN Parents ON Parents.id = "
                   "Children.pid WHERE Parents.keep = 1",
                   "", "10|4;11|2;12|3;13|2"},
        TargetCase{"UPDATE c WITH (TABLOCK) SET pid = 1 FROM Children c JOIN Parents p WITH (NOLOCK) ON p.id = c.pid "
                   "WHERE p.id = 3",
                   "", "10|1;11|2;12|1;13|2"},
        TargetCase{"DELETE c WITH (ROWLOCK) FROM Children c WHERE c.id = 13", "", "10|1;11|2;12|3"},
        TargetCase{"DELETE Children WITH (TABLOCK) WHERE id = 10", "", "11|2;12|3;13|2"},
        TargetCase{"DELETE FROM Children WITH (ROWLOCK) FROM Children JOIN Parents ON Parents.id = Children.pid "
                   "WHERE Parents.keep = 1",
                   "", "11|2;12|3;13|2"},
        // A target is not read dirty: NOLOCK and its like are for SELECT.
        TargetCase{"UPDATE c WITH (NOLOCK) SET pid = 5 FROM Children c",
                   "1065 The NOLOCK, READUNCOMMITTED, and READPAST lock hints are only allowed in a SELECT statement.",
                   kChildrenAsMade},
        TargetCase{"UPDATE Children WITH (READUNCOMMITTED) SET pid = 5",
                   "1065 The NOLOCK, READUNCOMMITTED, and READPAST lock hints are only allowed in a SELECT statement.",
                   kChildrenAsMade},
        TargetCase{"DELETE Children WITH (ROWLOCK, READPAST) WHERE id = 10",
                   "1065 The NOLOCK, READUNCOMMITTED, and READPAST lock hints are only allowed in a SELECT statement.",
                   kChildrenAsMade},
        TargetCase{"DELETE c WITH (NOLOCK) FROM Children c",
                   "1065 The NOLOCK, READUNCOMMITTED, and READPAST lock hints are only allowed in a SELECT statement.",
                   kChildrenAsMade}));

// INSERT takes hints after WITH (a bracket alone opens its column list), and
// the old form in brackets without WITH may follow a table of a FROM clause,
// aliased or not, the target's own included.
INSTANTIATE_TEST_SUITE_P(
    InsertAndOldFormHints, TargetNamingTest,
    ::testing::Values(
        TargetCase{"INSERT Children WITH (TABLOCK) (id, pid) VALUES (14, 1)", "", "10|1;11|2;12|3;13|2;14|1"},
        TargetCase{"INSERT INTO Children WITH (TABLOCKX, HOLDLOCK) VALUES (14, 2)", "", "10|1;11|2;12|3;13|2;14|2"},
        TargetCase{"INSERT INTO dbo.Children WITH (ROWLOCK) (pid, id) SELECT pid, id + 10 FROM Children WHERE id = 10",
                   "", "10|1;11|2;12|3;13|2;20|1"},
        TargetCase{"INSERT Children WITH (NOLOCK) (id, pid) VALUES (14, 1)",
                   "1065 The NOLOCK, READUNCOMMITTED, and READPAST lock hints are only allowed in a SELECT statement.",
                   kChildrenAsMade},
        TargetCase{"INSERT INTO Children WITH (READPAST) SELECT 14, 1",
                   "1065 The NOLOCK, READUNCOMMITTED, and READPAST lock hints are only allowed in a SELECT statement.",
                   kChildrenAsMade},
        TargetCase{"INSERT Children (TABLOCK) VALUES (14)", "207 Invalid column name 'TABLOCK'.", kChildrenAsMade},
        TargetCase{"SELECT c.id FROM Children c (NOLOCK) WHERE c.pid = 2", "11;13", kChildrenAsMade},
        TargetCase{"SELECT c.id FROM Children AS c (NOLOCK) JOIN Parents p (NOLOCK) ON p.id = c.pid WHERE p.id = 3",
                   "12", kChildrenAsMade},
        TargetCase{"SELECT id FROM Children (NOLOCK) WHERE id = 10", "10", kChildrenAsMade},
        TargetCase{"SELECT c.id FROM Children c (UPDLOCK, ROWLOCK) WHERE c.id = 12", "12", kChildrenAsMade},
        TargetCase{"UPDATE c SET pid = 5 FROM Children c (NOLOCK) WHERE c.id = 11", "", "10|1;11|5;12|3;13|2"},
        TargetCase{"UPDATE c SET pid = p.id FROM Children c (ROWLOCK) JOIN Parents p (NOLOCK) ON p.id = c.pid + 1 "
                   "WHERE c.id = 10",
                   "", "10|2;11|2;12|3;13|2"},
        TargetCase{"DELETE c FROM Children c (NOLOCK) WHERE c.id = 13", "", "10|1;11|2;12|3"},
        TargetCase{"DELETE Children FROM Children (TABLOCK) WHERE id = 12", "", "10|1;11|2;13|2"},
        TargetCase{"SELECT * FROM Children c (NOLOCK) WHERE c.id = 10", "10|1", kChildrenAsMade},
        TargetCase{"SELECT * FROM Children children (nolock) WHERE id = 10", "10|1", kChildrenAsMade},
        TargetCase{"UPDATE children SET pid = 7 FROM Children children (NOLOCK) WHERE id = 10", "",
                   "10|7;11|2;12|3;13|2"}));

// The OUTPUT clause is not this server's: it is a syntax error, so the batch
// does not run at all.
INSTANTIATE_TEST_SUITE_P(
    OutputClause, TargetNamingTest,
    ::testing::Values(
        TargetCase{"INSERT Children VALUES (14, 1)\nUPDATE Children SET pid = 9 OUTPUT inserted.id WHERE id = 10",
                   "102 Incorrect syntax near 'OUTPUT'.", kChildrenAsMade},
        TargetCase{"UPDATE Children SET pid = 9 WHERE id = 11\nDELETE Children OUTPUT deleted.id WHERE id = 10",
                   "102 Incorrect syntax near 'OUTPUT'.", kChildrenAsMade},
        TargetCase{"INSERT Children OUTPUT inserted.id VALUES (14, 1)", "102 Incorrect syntax near 'OUTPUT'.",
                   kChildrenAsMade}));

// Through an alias, as plainly named, an UPDATE or DELETE meets the table's
// foreign keys and fires its triggers once, with the rows it changed.
TEST_F(ServerTest, AliasedUpdateAndDeleteKeepKeysAndFireTriggers)
{
    // Drops the child table before its parent, because a table that a foreign key references
    // cannot be dropped while the reference remains. This clears what an earlier run left if it
    // stopped before the drops at the end.
    Run("IF OBJECT_ID('AlChild') IS NOT NULL DROP TABLE AlChild\n"
        "IF OBJECT_ID('AlParent') IS NOT NULL DROP TABLE AlParent\n"
        "IF OBJECT_ID('AlLog') IS NOT NULL DROP TABLE AlLog");
    BufferedSink made = Run("CREATE TABLE AlParent (id int PRIMARY KEY, keep bit NOT NULL)\n"
                            "CREATE TABLE AlChild (id int PRIMARY KEY, pid int NOT NULL REFERENCES AlParent (id))\n"
                            "CREATE TABLE AlLog (what varchar(10), n int)\n"
                            "INSERT AlParent VALUES (1, 1)\nINSERT AlParent VALUES (2, 0)\n"
                            "INSERT AlChild VALUES (10, 1)\nINSERT AlChild VALUES (11, 2)\n"
                            "INSERT AlChild VALUES (12, 2)");
    ASSERT_FALSE(made.HasError()) << Describe(made);
    // Logs one row per firing: 'update' when the inserted table has rows, else 'delete', together
    // with the count of deleted rows, which for an UPDATE is the number of rows changed.
    BufferedSink trigger = Run("CREATE TRIGGER AlChildChanged ON AlChild FOR UPDATE, DELETE AS "
                               "INSERT AlLog SELECT CASE WHEN EXISTS (SELECT * FROM inserted) THEN 'update' "
                               "ELSE 'delete' END, (SELECT count(*) FROM deleted)");
    ASSERT_FALSE(trigger.HasError()) << Describe(trigger);

    // Parent 2 has keep 0, so children 11 and 12 would point at 99, which no parent has; only the
    // first 60 characters of the conflict message are compared.
    EXPECT_EQ(Outcome(Run("UPDATE c SET pid = 99 FROM AlChild c JOIN AlParent p ON p.id = c.pid WHERE p.keep = 0"))
                  .substr(0, 60),
              "547 The UPDATE statement conflicted with the FOREIGN KEY con");
    // Moves children 11 and 12 to parent 1, so the trigger logs update|2 and the last row count is
    // 2.
    BufferedSink moved = Run("UPDATE c SET pid = 1 FROM AlChild c JOIN AlParent p ON p.id = c.pid WHERE p.keep = 0");
    EXPECT_FALSE(moved.HasError()) << Describe(moved);
    ASSERT_FALSE(moved.rowCounts.empty());
    EXPECT_EQ(moved.rowCounts.back(), 2);
    // Parent 1 now holds all the children, so deleting it through the join conflicts with the
    // reference; the trigger is on AlChild only.
    EXPECT_EQ(Outcome(Run("DELETE p FROM AlParent AS p JOIN AlChild c ON c.pid = p.id WHERE c.id = 10")).substr(0, 60),
              "547 The DELETE statement conflicted with the REFERENCE const");
    // Deletes child 10 alone, so the trigger logs delete|1.
    BufferedSink gone = Run("DELETE c FROM AlChild AS c JOIN AlParent p ON p.id = c.pid WHERE c.id = 10");
    EXPECT_FALSE(gone.HasError()) << Describe(gone);
    ASSERT_FALSE(gone.rowCounts.empty());
    EXPECT_EQ(gone.rowCounts.back(), 1);
    // The log holds just two rows, so the two refused statements added nothing, and each statement
    // that succeeded logged once with the rows it changed.
    EXPECT_EQ(Outcome(Run("SELECT id, pid FROM AlChild ORDER BY id\nSELECT what, n FROM AlLog")),
              "11|1;12|1;update|2;delete|1");
    // Reached only when no ASSERT above returned early; otherwise the drops at the top of the next
    // run clean up.
    Run("DROP TABLE AlChild\nDROP TABLE AlParent\nDROP TABLE AlLog");
}

TEST_F(ServerTest, JoinedDeleteCountsItsRows)
{
    Run("IF OBJECT_ID('Marks') IS NOT NULL DROP TABLE Marks");
    ASSERT_FALSE(Run("CREATE TABLE Marks (id int, v int)\nINSERT Marks VALUES (1, 1)\nINSERT Marks VALUES (2, 2)")
                     .HasError());
    // Marks has no key, and each row joins only itself on id, so each of the two rows is found
    // once and @@ROWCOUNT is 2.
    EXPECT_EQ(Outcome(Run("DELETE m FROM Marks m JOIN Marks n ON n.id = m.id WHERE m.v > 0\nSELECT @@ROWCOUNT")),
              "2");
    Run("DROP TABLE Marks");
}

// Worked case: 2, 4, 4, 4, 5, 5, 7 and 9 have mean 5, and their squared deviations sum to 32.
// Dividing by 8 gives VARP 4 and STDEVP 2. VAR of 1 and 3 divides 2 by n - 1 = 1, giving 2.
// STDEV(DISTINCT) over 1, 1, 3 keeps 1 and 3, so its result is the square root of 2. 1e300 squared
// lies outside a double's range, yet a single value must still give STDEVP 0.
INSTANTIATE_TEST_SUITE_P(
    Spreads, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"(SELECT STDEVP(v) FROM (SELECT 2 AS v UNION ALL SELECT 4 UNION ALL SELECT 4 UNION ALL SELECT 4 "
                       "UNION ALL SELECT 5 UNION ALL SELECT 5 UNION ALL SELECT 7 UNION ALL SELECT 9) x)",
                       "2"},
        ExpressionCase{"(SELECT VARP(v) FROM (SELECT 2 AS v UNION ALL SELECT 4 UNION ALL SELECT 4 UNION ALL SELECT 4 "
                       "UNION ALL SELECT 5 UNION ALL SELECT 5 UNION ALL SELECT 7 UNION ALL SELECT 9) x)",
                       "4"},
        ExpressionCase{"(SELECT VAR(v) FROM (SELECT 1 AS v UNION ALL SELECT 3) x)", "2"},
        ExpressionCase{"(SELECT STDEV(DISTINCT v) FROM (SELECT 1 AS v UNION ALL SELECT 1 UNION ALL SELECT 3) x)",
                       "1.4142135623731"},
        // One value has no sample spread, and a population spread of nothing.
        ExpressionCase{"(SELECT STDEV(v) FROM (SELECT 1e300 AS v) x)", "NULL"},
        ExpressionCase{"(SELECT STDEVP(v) FROM (SELECT 1e300 AS v) x)", "0"},
        ExpressionCase{"(SELECT VAR(v) FROM (SELECT 1 AS v WHERE 1 = 0) x)", "NULL"}));

// Soundex keeps the first letter and codes the rest: Robert and Rupert both give R163, since b and
// p are 1, r is 6 and t is 3. In Pfister the f shares P's code and is dropped. In Tymczak, c, z
// and k all code 2, but the a between them keeps k. Lee pads with zeros. DIFFERENCE counts
// matching code characters: Smith and Smythe both give S530, so 4; Green and Brown give G650 and
// B650, so 3.
INSTANTIATE_TEST_SUITE_P(
    Soundex, ExpressionTest,
    ::testing::Values(ExpressionCase{"SOUNDEX('Robert') + SOUNDEX('Rupert')", "R163R163"},
                      ExpressionCase{"SOUNDEX('Ashcraft')", "A261"}, ExpressionCase{"SOUNDEX('Tymczak')", "T522"},
                      ExpressionCase{"SOUNDEX('Pfister')", "P236"}, ExpressionCase{"SOUNDEX('Lee')", "L000"},
                      ExpressionCase{"DIFFERENCE('Smith', 'Smythe')", "4"},
                      ExpressionCase{"DIFFERENCE('Green', 'Brown')", "3"},
                      ExpressionCase{"SOUNDEX(NULL)", "NULL"}));

} // namespace tw::server::test

namespace tw::server::test {

// sp_lock spells out what syslockinfo holds: the session's database lock, and
// inside a transaction the table and key locks of what it changed.
TEST_F(ServerTest, LockListingNamesTypesAndModes)
{
    Run("IF OBJECT_ID('Locked') IS NOT NULL DROP TABLE Locked");
    ASSERT_FALSE(Run("CREATE TABLE Locked (id int PRIMARY KEY)\nINSERT Locked VALUES (1)").HasError());
    // The UPDATE inside the transaction keeps its locks held while sp_lock lists this session's
    // own spid; ROLLBACK then undoes the update and ends the transaction.
    BufferedSink sink = Run("BEGIN TRAN\nUPDATE Locked SET id = 1 WHERE id = 1\n"
                            "DECLARE @me int\nSET @me = @@SPID\nEXEC sp_lock @me\nROLLBACK");
    // Only sp_lock returns a result set here; the UPDATE and the variable statements return none.
    ASSERT_EQ(sink.resultSets.size(), 1u) << Describe(sink);
    const ResultSet& locks = sink.resultSets[0];
    ASSERT_EQ(locks.columns.size(), 8u);
    EXPECT_EQ(locks.columns[4].name, "Type");
    std::vector<std::string> kinds;
    for (const Row& row : locks.rows)
        kinds.push_back(row[4].ToText() + row[6].ToText() + row[7].ToText());
    EXPECT_EQ(kinds, (std::vector<std::string>{"DB  SGRANT", "DB  XGRANT", "KEY XGRANT", "TAB IXGRANT"}));
    // No session has spid 32000, so sp_lock returns its result set with no rows rather than an
    // error.
    BufferedSink none = Run("EXEC sp_lock 32000");
    ASSERT_EQ(none.resultSets.size(), 1u) << Describe(none);
    EXPECT_TRUE(none.resultSets[0].rows.empty());
    Run("DROP TABLE Locked");
}

} // namespace tw::server::test

namespace tw::server::test {

// TOP n WITH TIES: the first n rows by the ORDER BY and every row tied with the last of them.
struct TiesCase {
    // Run alone as a batch; Outcome joins the selected values with ';'.
    const char* query; // over Scores(name, points decimal(5,1), team)
    const char* expected;
};

class TopWithTiesTest : public ServerTest, public ::testing::WithParamInterface<TiesCase> {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        Run("IF OBJECT_ID('Scores') IS NOT NULL DROP TABLE Scores");
        // Three players share 9.5, so a cut inside that group shows the ties. Numeric order puts
        // 100.0 above 10.0 and 9.5, which text order would not.
        BufferedSink sink = Run("CREATE TABLE Scores (name varchar(10) NOT NULL, points decimal(5,1) NOT NULL, "
                                "team char(1) NOT NULL)\n"
                                "INSERT Scores VALUES ('ann', 9.5, 'a')\nINSERT Scores VALUES ('bob', 10.0, 'b')\n"
                                "INSERT Scores VALUES ('cy', 9.5, 'a')\nINSERT Scores VALUES ('dee', 7.0, 'b')\n"
                                "INSERT Scores VALUES ('eve', 9.5, 'b')\nINSERT Scores VALUES ('fay', 100.0, 'a')");
        ASSERT_FALSE(sink.HasError()) << Describe(sink);
    }
    void TearDown() override { Run("DROP TABLE Scores"); }
};

TEST_P(TopWithTiesTest, KeepsRowsTiedWithTheLast)
{
    EXPECT_EQ(Outcome(Run(GetParam().query)), GetParam().expected) << GetParam().query;
}

// Ties are judged on every ORDER BY key. Ordered by points and then name, the third row is (9.5,
// ann), and cy differs by name, so no tie joins. Ordered by points alone, all three 9.5 rows
// follow 100.0 and 10.0. With TOP (@n) = 2 ascending, the cut falls after dee (7.0) and the first
// 9.5, and the other two 9.5 rows join, giving four names. Grouping by team gives counts of 3 and
// 3, which tie.
INSTANTIATE_TEST_SUITE_P(
    Table, TopWithTiesTest,
    ::testing::Values(
        TiesCase{"SELECT TOP 3 WITH TIES name FROM Scores ORDER BY points DESC, name", "fay;bob;ann"},
        TiesCase{"SELECT TOP 3 WITH TIES points FROM Scores ORDER BY points DESC", "100.0;10.0;9.5;9.5;9.5"},
        TiesCase{"SELECT TOP 1 WITH TIES s.name FROM Scores s WHERE s.team = 'a' ORDER BY s.points, s.team",
                 "ann;cy"},
        TiesCase{"SELECT TOP 1 WITH TIES COUNT(*) FROM Scores GROUP BY team ORDER BY COUNT(*) DESC", "3;3"},
        TiesCase{"DECLARE @n int\nSET @n = 2\nSELECT TOP (@n) WITH TIES name FROM Scores ORDER BY points", "dee;ann;cy;eve"},
        TiesCase{"SELECT TOP 2 WITH TIES name FROM Scores",
                 "1062 The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY clause."},
        TiesCase{"SELECT TOP 2 PERCENT WITH TIES name FROM Scores ORDER BY points",
                 "40000 TOP ... PERCENT WITH TIES is not supported by the embedded server."},
        TiesCase{"SELECT TOP 2 WITH TIES name FROM Scores ORDER BY 1",
                 "40000 TOP ... WITH TIES ordered by column numbers is not supported by the embedded server."}));

} // namespace tw::server::test
