/*
 * Smoke tests against the fixture's sample database. One checks that a grouped join returns rows
 * along with the expected column names and type names. The other checks that the catalogue reports
 * database and file paths under the working directory's data/server folder, so the fixture's
 * copied folder must sit there.
 */
#include "ServerFixture.h"

namespace tw::server::test {

TEST_F(ServerTest, SampleDatabaseAnswersAJoin)
{
    // Only the row count and the column metadata are checked, so which three companies come back
    // does not matter.
    ResultSet r = Query("SELECT TOP 3 c.CompanyName, COUNT(*) AS Orders FROM Customers c JOIN Orders o "
                        "ON o.CustomerID = c.CustomerID GROUP BY c.CompanyName ORDER BY c.CompanyName");
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.columns[0].name, "CompanyName");
    EXPECT_EQ(r.columns[0].typeName, "nvarchar");
    EXPECT_EQ(r.columns[1].typeName, "int");
}

} // namespace tw::server::test

#include <filesystem>

namespace tw::server::test {

// The fixture copies a data folder built elsewhere: the files it names must be the copies.
TEST_F(ServerTest, ACopiedDataFolderNamesItsOwnFiles)
{
    // The expected paths are built from the working directory at run time, so they change with
    // wherever the test is started.
    const std::string here = std::filesystem::current_path().string() + "/data/server/";
    // One batch with two SELECTs gives two result sets. Ordering by fileid puts the data file
    // before the log file, matching the two checks below.
    BufferedSink names = Run("SELECT filename FROM master..sysdatabases WHERE name = 'TarnSample'\n"
                             "SELECT filename FROM sysfiles ORDER BY fileid");
    ASSERT_FALSE(names.HasError()) << Describe(names);
    ASSERT_EQ(names.resultSets.size(), 2u);
    EXPECT_EQ(names.resultSets[0].rows[0][0].ToText(), here + "TarnSample.db");
    // sysfiles.filename is nchar(260): blank padded.
    auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of(' ') + 1); };
    // The lambda cuts the trailing blanks. On an all-blank cell, find_last_not_of gives npos, and
    // npos + 1 wraps to 0, so the cell trims to empty.
    EXPECT_EQ(trimmed(names.resultSets[1].rows[0][0].ToText()), here + "TarnSample.mdf");
    EXPECT_EQ(trimmed(names.resultSets[1].rows[1][0].ToText()), here + "TarnSample_log.ldf");
}

} // namespace tw::server::test
