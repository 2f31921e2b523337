// A one-row result of two hundred columns on an X desktop: the SELECT, one
// line far wider than the screen, opened from a file and run with F5; the grid
// shows its first columns, a click and End scroll it to the last ones and Home
// back, and every step leaves the screen as a fresh paint would draw it.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopWideResultTest : public DesktopHarnessTest {};

TEST_F(DesktopWideResultTest, TwoHundredColumnsShowAndScrollToTheLast)
{
    const fs::path script = folder / "wide.sql";
    std::string row;
    {
        std::ofstream out(script, std::ios::binary);
        out << "select ";
        for (int i = 1; i <= 200; ++i) {
            out << (i > 1 ? ", " : "") << i << " as c" << i;
            row += (i > 1 ? " | " : "") + std::to_string(i);
        }
        out << "\n";
    }
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "key F5",
        "see grid: " + row,
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 200 col(s)",
        "shot first.xwd",
        "click 400 700",  // a cell of the grid: the focus to the results
        "shot clicked.xwd",
        "key End",
        "shot last.xwd",
        "key Home",
        "shot home.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot first = DesktopShot::Read(folder / "first.xwd");
    const DesktopShot last = DesktopShot::Read(folder / "last.xwd");
    const DesktopShot clicked = DesktopShot::Read(folder / "clicked.xwd");
    const DesktopShot home = DesktopShot::Read(folder / "home.xwd");
    ASSERT_GT(first.Count(kActiveCaption), 100) << "the program's windows are on the X screen";
    const DesktopArea scrolled = ShownArea(last, home);
    EXPECT_FALSE(scrolled.Empty()) << "End scrolled the grid to its last columns";
    // F5 leaves the keys in the editor; once the click gave them to the grid,
    // back home only the focused cell's frame tells it from the look before End.
    const DesktopArea back = ShownArea(home, clicked);
    EXPECT_LT(back.right - back.left, 60) << "Home shows the first columns as they were before End";
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
