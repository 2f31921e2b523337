// Printing a query to a file on the X desktop: the PDF written holds the
// query as text that a reader can find and copy.
#include "tests/app/mainwindow/DesktopHarness.h"
#include "tests/support/PdfPages.h"

namespace tw::desktoptest {
namespace {

class DesktopPrintTest : public DesktopHarnessTest {};

TEST_F(DesktopPrintTest, APrintedQueryIsTextInItsPdf)
{
    const fs::path pdf = folder / "printed.pdf";
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select name from sysobjects where type = 'U'",
        "see text: select name from sysobjects where type = 'U'",
        "key ctrl+p",
        "see active: Print",
        "key alt+l",  // Print to file
        "shot print.xwd",
        "key Return",
        "see active: Save As",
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
    }));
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
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select 1",
        "see text: select 1",
        "key ctrl+p",
        "see active: Print",
        "key Return",
        "see active: Save As",
        "see   Untitled_1.pdf",
        "shot offered.xwd",
        "key alt+n",
        "type " + pdf.string(),
        "key Return",
        "gone active: Save As",
        "see active: Tarnwick - [(embedded) - Untitled_1 - (New Query)]",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(tw::test::PdfPageCount(pdf), 1) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
