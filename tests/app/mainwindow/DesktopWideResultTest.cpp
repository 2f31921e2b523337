// A one-row result of two hundred columns on an X desktop: the SELECT, one
// line far wider than the screen, opened from a file and run with F5; the grid
// shows its first columns, a click and Ctrl+End scroll it to the last ones and
// Ctrl+Home back, and every step leaves the screen as a fresh paint would draw it.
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
        "key ctrl+Home",  // the first cell
        "shot clicked.xwd",
        "key ctrl+End",   // the last cell, in the last column
        "shot last.xwd",
        "key ctrl+Home",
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
    EXPECT_FALSE(scrolled.Empty()) << "Ctrl+End scrolled the grid to its last columns";
    // F5 leaves the keys in the editor; once the click gave them to the grid,
    // back home the grid looks as it did before Ctrl+End.
    const DesktopArea back = ShownArea(home, clicked);
    EXPECT_LT(back.right - back.left, 60) << "Ctrl+Home shows the first columns as they were before Ctrl+End";
    ExpectPaintClean(run);
}

// A cell of 12,000 characters and decimals of 38 digits: the long text shows
// its start, cut at its column's edge, the column after it is on the screen,
// and the decimals read with every digit.
TEST_F(DesktopWideResultTest, ALongCellShowsItsStartAndDecimalsEveryDigit)
{
    const fs::path script = folder / "long.sql";
    std::string text;
    for (int i = 0; i < 6000; ++i)
        text += "ab";
    text += "END";
    {
        std::ofstream out(script, std::ios::binary);
        out << "select replicate(cast('ab' as varchar(max)), 6000) + 'END' as vmax, 1 as x, "
               "cast(-0.12345678901234567890123456789012345678 as decimal(38,38)) as d, "
               "cast(0.00000000000000000000000000000000000001 as decimal(38,38)) as e\n";
    }
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "key F5",
        "see grid: " + text + " | 1 | -0.12345678901234567890123456789012345678 | "
                              "0.00000000000000000000000000000000000001",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 4 col(s)",
        "shot long.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "long.xwd");
    ASSERT_GT(shot.Count(kActiveCaption), 100) << "the program's windows are on the X screen";
    // The selected first row: its text white on the selection's blue, in the
    // long cell (left) and in the cells after it (right of its fitted width).
    const int rowTop = 540, rowBottom = 565;
    EXPECT_GT(shot.CountNear(0xFFFFFF, 40, 215, rowTop, 700, rowBottom), 100) << "the long cell shows its text";
    EXPECT_GT(shot.CountNear(0xFFFFFF, 40, 1020, rowTop, 1170, rowBottom), 50) << "the next cells are on the screen";
    ExpectPaintClean(run);
}

// A cell of fifty megabytes: the grid draws its start at once and the program
// answers its menus right after, as with any other result.
TEST_F(DesktopWideResultTest, AFiftyMegabyteCellShowsAndTheProgramAnswers)
{
    const fs::path script = folder / "huge.sql";
    std::ofstream(script, std::ios::binary) << "SELECT replicate(cast('ab' as varchar(max)), 25000000) AS big\n";
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, OpenScript(script)), {
        "key F5",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "shot huge.xwd",
        "key alt+h",
        "key a",
    }), kAboutShotThenEnd));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "huge.xwd");
    ASSERT_GT(shot.Count(kActiveCaption), 100) << "the program's windows are on the X screen";
    // The selected first row's text, white on the selection's blue.
    EXPECT_GT(shot.CountNear(0xFFFFFF, 40, 215, 540, 700, 565), 100) << "the cell shows its text";
    EXPECT_GT(DesktopShot::Read(folder / "about.xwd").Count(kActiveCaption), 20) << "the About box in front";
    ExpectPaintClean(run);
}

// A ten-million-character value on the Edit-Mode tab: F2 opens it in the
// cell's editor, selected whole, End goes to its end and what is typed there
// is stored with Enter: closing asks to save the changed row.
TEST_F(DesktopWideResultTest, ATenMillionCharacterValueIsEditedInItsCell)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type create table big (id int primary key, v text) "
        "insert big select 1, replicate(cast('ab' as varchar(max)), 5000000)",
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "click 457 496",  // the Edit-Mode tab
        "see document page: Edit-Mode",
        "click 640 300",
        "type select * from big",
        "key F5",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 2 col(s)",
        "shot rows.xwd",  // the rows are in
        "click 355 571",   // the value's cell
        "see focus: TwDataGrid",
        "shot focused.xwd",
        "key F2",
        "see focus: Edit",
        "shot opened.xwd",
        "key End",
        "type xyz",
        "key Return",
        "see focus: TwDataGrid",
        "shot stored.xwd",
        "close",
        "see   Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_1 - (create table bi...)\"?",
        "key n",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("opened.xwd");
    ExpectOnScreen("stored.xwd");
    // The cell's editor opens with the whole value selected.
    EXPECT_GT(DesktopShot::Read(folder / "opened.xwd").CountNear(kActiveCaption, 30, 312, 563, 420, 580), 100);
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
