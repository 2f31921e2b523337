// A statement of a megabyte opened from a file into the query window on an X
// desktop and run with F5: its first line, far wider than the screen, shows,
// its rows show and the program lives on.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopLongStatementTest : public DesktopHarnessTest {};

TEST_F(DesktopLongStatementTest, AMegabyteSelectOpensRunsAndShowsItsRows)
{
    // A long comment, then an IN list of numbers, twenty to a line.
    const fs::path script = folder / "long.sql";
    {
        std::ofstream out(script, std::ios::binary);
        out << "/* " << std::string(200000, 'x') << " */\n";
        out << "select CustomerID, City from Customers where CustomerID <= 2 and CustomerID in (1, 2";
        for (int n = 3; n < 130000; ++n)
            out << (n % 20 == 0 ? ",\n" : ", ") << n;
        out << ")\norder by CustomerID\n";
    }
    ASSERT_GT(fs::file_size(script), 1000000u);
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "shot opened.xwd",
        "key F5",
        "see grid: 2 | Madrid",
        "see query status: Query batch completed | Results Grid #1 of 1; 2 row(s); 2 col(s)",
        "shot long.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.texts, "grid: 1 | London")) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "long.xwd");
    EXPECT_GT(shot.Count(kActiveCaption), 100) << "the program's windows are on the X screen";
    // The comment's green along the editor's first row.
    const DesktopShot opened = DesktopShot::Read(folder / "opened.xwd");
    EXPECT_GT(opened.CountNear(0x008000, 60, 230, 118, 1170, 140), 200) << "the first line is drawn";
}

}  // namespace
}  // namespace tw::desktoptest
