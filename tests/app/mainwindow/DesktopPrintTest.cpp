// Printing a query to a file on the X desktop: the PDF written holds the
// query as text that a reader can find and copy, and the printer that writes
// files asks where, offering the query window's own name.
#include "tests/app/mainwindow/DesktopHarness.h"
#include "tests/support/PdfPages.h"

namespace tw::desktoptest {
namespace {

class DesktopPrintTest : public DesktopHarnessTest {
protected:
    // Types the query, opens Print, takes `choose` there and answers the Save As
    // box (after `offered`) with the file's path; then closes without saving.
    DesktopRun PrintQuery(const std::string& query, const std::vector<std::string>& choose,
                          const std::vector<std::string>& offered, const fs::path& pdf)
    {
        std::vector<std::string> steps = {"click 640 300", "type " + query, "see text: " + query, "key ctrl+p",
                                          "see active: Print"};
        steps.insert(steps.end(), choose.begin(), choose.end());
        steps.insert(steps.end(), {"key Return", "see active: Save As"});
        steps.insert(steps.end(), offered.begin(), offered.end());
        steps.insert(steps.end(), {
                                      "key alt+n",
                                      "type " + pdf.string(),
                                      "shot saveas.xwd",
                                      "key Return",
                                      "gone active: Save As",
                                      "see active: Tarnwick - [(embedded) - Untitled_1 - (New Query)]",
                                      "shot printed.xwd",
                                      "close",
                                      "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
                                      "key n",
                                      "end",
                                  });
        return Run(Steps(kLogOn, steps));
    }
};

TEST_F(DesktopPrintTest, APrintedQueryIsTextInItsPdf)
{
    const fs::path pdf = folder / "printed.pdf";
    const DesktopRun run = PrintQuery("select name from sysobjects where type = 'U'",
                                      {"key alt+l", "shot print.xwd"},  // Print to file
                                      {}, pdf);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ASSERT_TRUE(fs::exists(pdf)) << Report(run);
    EXPECT_EQ(tw::test::PdfPageCount(pdf), 1);
    const std::string text = tw::test::PdfText(pdf);
    EXPECT_NE(text.find("select name from sysobjects where type = 'U'"), std::string::npos) << text;
}

// The printer that writes files asks where, offering the query window's own
// name rather than its whole title.
TEST_F(DesktopPrintTest, ThePdfPrinterAsksWhereToWriteOfferingTheWindowsName)
{
    const fs::path pdf = folder / "asked.pdf";
    const DesktopRun run = PrintQuery("select 1", {}, {"see   Untitled_1.pdf", "shot offered.xwd"}, pdf);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(tw::test::PdfPageCount(pdf), 1) << Report(run);
}

// A query line far wider than the paper is printed whole: what does not fit
// goes on below it, and every word of it is in the PDF.
TEST_F(DesktopPrintTest, ALineWiderThanThePaperIsPrintedWhole)
{
    std::string query = "select name";
    for (int i = 1; i <= 24; ++i)
        query += ", column" + std::to_string(i);
    query += " from sysobjects";
    const fs::path pdf = folder / "wide.pdf";
    const DesktopRun run = PrintQuery(query, {"key alt+l"}, {}, pdf);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ASSERT_TRUE(fs::exists(pdf)) << Report(run);
    EXPECT_EQ(tw::test::PdfPageCount(pdf), 1);
    const std::string text = tw::test::PdfText(pdf);
    size_t at = 0;
    for (int i = 1; i <= 24; ++i) {
        const std::string word = "column" + std::to_string(i) + (i < 24 ? "," : "");
        const size_t found = text.find(word, at);
        ASSERT_NE(found, std::string::npos) << word << " in:\n" << text;
        at = found + word.size();
    }
    EXPECT_NE(text.find("from sysobjects", at), std::string::npos) << text;
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 2) << "on several printed lines:\n" << text;
    ExpectOnScreen("printed.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
