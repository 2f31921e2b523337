// CREATE DATABASE with its file clauses and ALTER DATABASE ... SET, as install
// scripts send them: the database is made in the server's own store, its files
// recorded as given and named under the data folder, its options recorded.
#include <filesystem>

#include "ServerFixture.h"

namespace tw::server::test {
namespace {

// The databases these tests make are dropped after each test, so that the
// process's shared server holds what it held before, in whatever order the
// tests run.
class MadeDatabasesTest : public ServerTest {
protected:
    // gtest calls TearDown after every test here, even one stopped by a failed ASSERT, so
    // databases made before the failure are still dropped.
    void TearDown() override
    {
        // Every database any test in this file may make has to be named here, or it stays in the
        // shared server after the test. Files6 and Opts5 are listed although their cases expect
        // the CREATE or ALTER to be refused, so a case that wrongly succeeds does not leave its
        // database behind.
        static const char* const kMade[] = {"Files1", "Files2", "Files3", "Files4", "Files5", "Files6",
                                            "Opts1",  "Opts2",  "Opts3",  "Opts4",  "Opts5",  "Forms1",
                                            "Forms2", "Forms3", "Named1"};
        // The batch starts in master so that the session is not inside one of the databases it is
        // about to drop, for example after a failed test left it in Forms1 or Named1.
        std::string batch = "USE master";
        // Each DROP is guarded by db_id so that names this test never made, which is most of them
        // in any one test, are skipped silently instead of raising an error that would fail the
        // check below.
        for (const char* name : kMade)
            batch += std::string("\nIF db_id('") + name + "') IS NOT NULL DROP DATABASE " + name;
        // All drops go in one batch, so one round trip cleans up whatever subset of the names
        // exists.
        const BufferedSink sink = Run(batch);
        // Describe(sink) is streamed only on failure, to show what the server answered.
        EXPECT_FALSE(sink.HasError()) << Describe(sink);
    }
};

// Joins the cleanup fixture with a StatementCase parameter, the batch and its expected outcome.
// Each INSTANTIATE_TEST_SUITE_P below feeds it cases, and StatementCaseName gives each case its
// test name.
class DatabaseStatementTest : public MadeDatabasesTest, public ::testing::WithParamInterface<StatementCase> {};

// In the first CreateWithFiles case, SIZE = 2MB is 2048 KB / 8 = 256 pages and MAXSIZE = 10MB is
// 1280. The 10% growth is stored as 10, with status 1048578, which is 0x100000 plus 2. The log's
// 1024KB and 512KB give 128 and 64, with status 66, which is 0x40 plus 2.
TEST_P(DatabaseStatementTest, AnswersAsSqlServer)
{
    // The whole batch goes in one call. A size with no unit is read as megabytes: in Files2, SIZE
    // = 1 gives 128 pages and 3 MB gives 384. The default log Files2_log takes fileid 2 and 64
    // pages, ahead of the second data file. In Files3, 1GB is 1048576 KB / 8 = 131072 pages.
    const BufferedSink sink = Run(GetParam().batch);
    // As the cases show, Outcome is the rows joined by ';' with columns joined by '|', or an error
    // number followed by its message. On a mismatch the batch and Describe's dump are printed, to
    // tell which case failed.
    EXPECT_EQ(Outcome(sink), GetParam().outcome) << GetParam().batch << "\n" << Describe(sink);
}

// File clauses are checked for form and recorded in 8-KB pages; a growth in
// percent is marked in the status (0x100000), a log file by 0x40.
INSTANTIATE_TEST_SUITE_P(
    CreateWithFiles, DatabaseStatementTest,
    ::testing::Values(
        StatementCase{"CREATE DATABASE Files1 ON PRIMARY (NAME = N'Files1', FILENAME = N'/x/f1.mdf', SIZE = 2MB, "
                      "MAXSIZE = 10MB, FILEGROWTH = 10%) LOG ON (NAME = N'Files1_log', FILENAME = N'/x/f1.ldf', "
                      "SIZE = 1024KB, FILEGROWTH = 512KB) "
                      "SELECT fileid, groupid, rtrim(name), size, maxsize, growth, status FROM Files1..sysfiles "
                      "ORDER BY fileid",
                      "1|1|Files1|256|1280|10|1048578;2|0|Files1_log|128|-1|64|66"},
        // Several data files, bare names, no log clause: the log gets the default name.
        StatementCase{"CREATE DATABASE Files2 ON (NAME = f2a, FILENAME = 'f2a.mdf', SIZE = 1), "
                      "(NAME = f2b, FILENAME = 'f2b.ndf', SIZE = 3 MB, MAXSIZE = UNLIMITED, FILEGROWTH = 1MB) "
                      "SELECT fileid, rtrim(name), size, maxsize, growth FROM master..sysaltfiles "
                      "WHERE dbid = DB_ID('Files2') ORDER BY fileid",
                      "1|f2a|128|-1|10;2|Files2_log|64|-1|10;3|f2b|384|-1|128"},
        StatementCase{"CREATE DATABASE Files3 LOG ON (NAME = f3log, FILENAME = 'f3.ldf', SIZE = 1GB) "
                      "SELECT rtrim(name), size FROM Files3..sysfiles ORDER BY fileid",
                      "Files3|128;f3log|131072"},
        // Through EXECUTE, as scripts build it around the data folder they read.
        StatementCase{"DECLARE @d nvarchar(520) SET @d = N'/var/where/' "
                      "EXECUTE (N'CREATE DATABASE Files4 ON PRIMARY (NAME = N''Files4'', FILENAME = N''' + @d + "
                      "N'f4.mdf'') LOG ON (NAME = N''Files4_log'', FILENAME = N''' + @d + N'f4.ldf'')') "
                      "SELECT count(*) FROM master..sysdatabases WHERE name = 'Files4'",
                      "1"},
        StatementCase{"CREATE DATABASE Files5 ON (NAME = same, FILENAME = 'a.mdf') LOG ON (NAME = same, "
                      "FILENAME = 'b.ldf') SELECT count(*) FROM master..sysdatabases WHERE name = 'Files5'",
                      "1828 The logical file name \"same\" is already in use. Choose a different name."},
        StatementCase{"CREATE DATABASE Files6 ON (NAME = f6, SIZE = 1MB)", "102 Incorrect syntax near ')'."},
        StatementCase{"CREATE DATABASE Files6 ON (NAME = f6, FILENAME = f6)", "102 Incorrect syntax near 'f6'."},
        StatementCase{"CREATE DATABASE Files6 ON (NAME = f6, FILENAME = 'f6', SIZE = 1XB)",
                      "102 Incorrect syntax near 'XB'."},
        StatementCase{"CREATE DATABASE Files6 ON (NAME = f6, FILENAME = 'f6', SIZE = 1MB, SIZE = 2MB)",
                      "102 Incorrect syntax near 'SIZE'."},
        StatementCase{"CREATE DATABASE Files6 ON (NAME = f6, FILENAME = 'f6') COLLATE Latin1_General_BIN",
                      "40000 CREATE DATABASE with a collation is not supported by the embedded server."},
        StatementCase{"CREATE DATABASE Files6 ON PRIMARY (NAME = f6, FILENAME = 'f6'), FILEGROUP more "
                      "(NAME = f6b, FILENAME = 'f6b')",
                      "40000 CREATE DATABASE with file groups other than PRIMARY is not supported by the embedded "
                      "server."},
        StatementCase{"SELECT count(*) FROM master..sysdatabases WHERE name = 'Files6'", "0"}),
    StatementCaseName);

// The options scripts set are recorded, and DATABASEPROPERTYEX and sp_dboption
// answer them; those whose meaning the server cannot keep are refused.
INSTANTIATE_TEST_SUITE_P(
    AlterSet, DatabaseStatementTest,
    ::testing::Values(
        StatementCase{"CREATE DATABASE Opts1 ALTER DATABASE Opts1 SET RECOVERY SIMPLE WITH NO_WAIT "
                      "SELECT DATABASEPROPERTYEX('Opts1', 'Recovery') "
                      "ALTER DATABASE Opts1 SET RECOVERY BULK_LOGGED WITH ROLLBACK IMMEDIATE "
                      "SELECT DATABASEPROPERTYEX('Opts1', 'Recovery') "
                      "ALTER DATABASE Opts1 SET RECOVERY FULL WITH ROLLBACK AFTER 5 SECONDS "
                      "SELECT DATABASEPROPERTYEX('Opts1', 'Recovery')",
                      "SIMPLE;BULK_LOGGED;FULL"},
        StatementCase{"CREATE DATABASE Opts2 ALTER DATABASE Opts2 SET AUTO_CLOSE ON "
                      "ALTER DATABASE [Opts2] SET ANSI_NULLS ON, QUOTED_IDENTIFIER ON "
                      "ALTER DATABASE Opts2 SET AUTO_CREATE_STATISTICS OFF; "
                      "ALTER DATABASE Opts2 SET TORN_PAGE_DETECTION OFF "
                      "SELECT DATABASEPROPERTYEX('Opts2', 'IsAutoClose'), DATABASEPROPERTYEX('Opts2', "
                      "'IsAnsiNullsEnabled'), DATABASEPROPERTYEX('Opts2', 'IsQuotedIdentifiersEnabled'), "
                      "DATABASEPROPERTYEX('Opts2', 'IsAutoCreateStatistics'), DATABASEPROPERTYEX('Opts2', "
                      "'IsTornPageDetectionEnabled'), DATABASEPROPERTYEX('Opts2', 'IsAutoShrink') "
                      "EXEC sp_dboption 'Opts2', 'autoclose'",
                      "1|1|1|0|0|0;autoclose|ON"},
        StatementCase{"CREATE DATABASE Opts3 EXEC sp_dboption 'Opts3', 'ANSI nulls', 'true' "
                      "SELECT DATABASEPROPERTYEX('Opts3', 'IsAnsiNullsEnabled')",
                      "1"},
        StatementCase{"CREATE DATABASE Opts4 ALTER DATABASE Opts4 SET MULTI_USER ALTER DATABASE Opts4 SET READ_WRITE "
                      "ALTER DATABASE Opts4 SET PAGE_VERIFY CHECKSUM ALTER DATABASE Opts4 SET CURSOR_DEFAULT GLOBAL "
                      "ALTER DATABASE Opts4 SET RECURSIVE_TRIGGERS OFF ALTER DATABASE Opts4 SET "
                      "COMPATIBILITY_LEVEL = 80 SELECT DATABASEPROPERTYEX('Opts4', 'UserAccess'), "
                      "DATABASEPROPERTYEX('Opts4', 'Updateability')",
                      "MULTI_USER|READ_WRITE"},
        StatementCase{"IF db_id('Opts5') IS NULL CREATE DATABASE Opts5 "
                      "ALTER DATABASE Opts5 SET SINGLE_USER WITH ROLLBACK IMMEDIATE",
                      "40000 ALTER DATABASE ... SET SINGLE_USER is not supported by the embedded server."},
        StatementCase{"IF db_id('Opts5') IS NULL CREATE DATABASE Opts5 ALTER DATABASE Opts5 SET READ_ONLY",
                      "40000 ALTER DATABASE ... SET READ_ONLY is not supported by the embedded server."},
        StatementCase{"ALTER DATABASE Opts5 SET NO_SUCH_OPTION ON", "102 Incorrect syntax near 'NO_SUCH_OPTION'."},
        StatementCase{"ALTER DATABASE Opts5 SET AUTO_CLOSE MAYBE", "102 Incorrect syntax near 'MAYBE'."},
        StatementCase{"ALTER DATABASE NoSuchDb SET AUTO_CLOSE ON",
                      "911 Could not locate entry in sysdatabases for database 'NoSuchDb'. No entry found with that "
                      "name. Make sure that the name is entered correctly."}),
    StatementCaseName);

// The batch install scripts send after making their database, and the quoted USE after it.
INSTANTIATE_TEST_SUITE_P(
    ScriptForms, DatabaseStatementTest,
    ::testing::Values(
        StatementCase{"IF db_id('Forms1') IS NULL CREATE DATABASE Forms1 "
                      "IF CAST(SERVERPROPERTY('ProductMajorVersion') AS INT) < 12\n"
                      "BEGIN\n  exec sp_dboption 'Forms1', 'trunc. log on chkpt.', 'true'\n"
                      "  exec sp_dboption 'Forms1', 'select into/bulkcopy', 'true'\nEND\n"
                      "ELSE ALTER DATABASE [Forms1] SET RECOVERY SIMPLE WITH NO_WAIT\n"
                      "SELECT DATABASEPROPERTYEX('Forms1', 'Recovery')",
                      "SIMPLE"},
        StatementCase{"CREATE DATABASE Forms3 ALTER DATABASE Forms3 SET RECOVERY SIMPLE "
                      "IF 1 = 0 ALTER DATABASE [Forms3] SET RECOVERY FULL WITH NO_WAIT ELSE "
                      "ALTER DATABASE [Forms3] SET AUTO_SHRINK ON SELECT DATABASEPROPERTYEX('Forms3', 'Recovery'), "
                      "DATABASEPROPERTYEX('Forms3', 'IsAutoShrink')",
                      "SIMPLE|1"},
        StatementCase{"IF db_id('Forms1') IS NULL CREATE DATABASE Forms1 "
                      "SET QUOTED_IDENTIFIER ON use \"Forms1\" SELECT db_name() use \"TarnSample\"",
                      "Forms1"},
        StatementCase{"use 'Forms1'", "102 Incorrect syntax near ''Forms1''."}),
    StatementCaseName);

// With QUOTED_IDENTIFIER OFF "Forms1" is a string, yet USE takes it as the name it quotes.
TEST_F(MadeDatabasesTest, UseTakesADoubleQuotedNameWhateverQuotedIdentifier)
{
    // The QUOTED_IDENTIFIER OFF set here lasts into the next Run. The ASSERT stops the test if
    // Forms2 could not be made, since the USE below needs it.
    ASSERT_FALSE(Run("IF db_id('Forms2') IS NULL CREATE DATABASE Forms2 SET QUOTED_IDENTIFIER OFF").HasError());
    // With the option off, the double-quoted "text" is a string, so it comes back as the word
    // text, while USE "Forms2" still switches to the database.
    EXPECT_EQ(Outcome(Run("use \"Forms2\" SELECT db_name(), \"text\"")), "Forms2|text");
    // This turns the option back on and returns the session to TarnSample, the database the other
    // tests here go back to.
    EXPECT_EQ(Outcome(Run("SET QUOTED_IDENTIFIER ON use TarnSample SELECT db_name()")), "TarnSample");
}

// The FILENAME clauses point outside the data folder. The test checks that the recorded paths are
// rebuilt from the data folder and the logical NAME instead.
TEST_F(MadeDatabasesTest, EveryFileIsNamedUnderTheDataFolderByItsLogicalName)
{
    // The trailing slash makes the prefix checks below match only files inside the folder, not a
    // sibling whose name merely starts the same way.
    const std::string folder = TheServer().DataDirectory() + "/";
    // ASSERT, because every later query reads Named1's catalog.
    ASSERT_FALSE(Run("CREATE DATABASE Named1 ON (NAME = N'Named1_data', FILENAME = '/tmp/elsewhere/n1.mdf') "
                      "LOG ON (NAME = N'Named1_log', FILENAME = '/tmp/elsewhere/n1.ldf')")
                     .HasError());
    // Nothing is written where the clauses point: the database lives in the server's store.
    EXPECT_FALSE(std::filesystem::exists("/tmp/elsewhere"));
    // Six result sets come back; the two USE statements give none. Set 0 is master's folder: if
    // its file is folder + "master.mdf", CHARINDEX returns len(folder) + 1, so the SUBSTRING keeps
    // len(folder) characters, slash included. Set 1 is Named1's files in master. Set 2 counts
    // every file of every database that is outside the folder, or not named by its name plus .ldf
    // (for status bit 64) or .mdf. Set 3 is Named1's own sysfiles. Sets 4 and 5 come from
    // sp_helpdb.
    const BufferedSink sink =
        Run("SELECT SUBSTRING(filename, 1, CHARINDEX(N'master.mdf', LOWER(filename)) - 1) FROM master.dbo.sysaltfiles "
            "WHERE dbid = 1 AND fileid = 1\n"
            "SELECT rtrim(filename) FROM master..sysaltfiles WHERE dbid = DB_ID('Named1') ORDER BY fileid\n"
            "SELECT count(*) FROM master..sysaltfiles WHERE filename NOT LIKE '" + folder + "%' OR filename NOT LIKE "
            "'%/' + rtrim(name) + CASE WHEN status & 64 <> 0 THEN '.ldf' ELSE '.mdf' END\n"
            "USE Named1 SELECT rtrim(filename) FROM sysfiles ORDER BY fileid USE TarnSample\n"
            "EXEC sp_helpdb 'Named1'");
    // Checked before indexing into resultSets, so an error shows its message instead of an
    // out-of-range failure.
    ASSERT_FALSE(sink.HasError()) << Describe(sink);
    // The index 5 below is valid only with exactly six sets.
    ASSERT_EQ(sink.resultSets.size(), 6u);
    // The folder recorded for master must equal the server's DataDirectory plus the slash.
    EXPECT_EQ(Rows(sink.resultSets[0]), std::vector<std::string>{folder});
    // The names come from NAME, not FILENAME: n1.mdf and n1.ldf are dropped, and the log takes
    // .ldf.
    const std::vector<std::string> files{folder + "Named1_data.mdf", folder + "Named1_log.ldf"};
    EXPECT_EQ(Rows(sink.resultSets[1]), files);
    // Zero covers master and any other database present, not only Named1.
    EXPECT_EQ(Rows(sink.resultSets[2]), std::vector<std::string>{"0"});
    // Named1's own sysfiles, read after USE, must agree with master's sysaltfiles.
    EXPECT_EQ(Rows(sink.resultSets[3]), files);
    // sp_helpdb names the database, then lists its files as sp_helpfile does.
    ASSERT_EQ(sink.resultSets[5].rows.size(), 2u);
    // Columns 0 and 2 of sp_helpdb's file list hold the logical name and the full path.
    EXPECT_EQ(sink.resultSets[5].rows[0][0].ToText(), "Named1_data");
    EXPECT_EQ(sink.resultSets[5].rows[0][2].ToText(), files[0]);
    // The second row is the log file; its column 7 reads "log only".
    EXPECT_EQ(sink.resultSets[5].rows[1][7].ToText(), "log only");
}

} // namespace
} // namespace tw::server::test
