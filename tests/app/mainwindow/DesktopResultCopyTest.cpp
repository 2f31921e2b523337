// Copying out of a result grid on the real program's desktop: Ctrl+C takes
// the selected row, the grid's own context menu copies with the captions, a
// cell, a column or every row; each pasted into the editor and read back, or
// into another program when it is larger than the editor would show.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopResultCopyTest : public DesktopHarnessTest {};

// The clipboard pasted over the editor's text.
const std::vector<std::string> kPasteIntoEditor = {"click 640 300", "key ctrl+a", "key ctrl+v"};

TEST_F(DesktopResultCopyTest, CtrlCAndTheGridsMenuCopyTabSeparatedText)
{
    const DesktopRun run = Run(Steps(
        Steps(Steps(Steps(Steps(kLogOn,
                                {
                                    "click 640 300",
                                    "type select CustomerID, City from Customers where CustomerID <= 3 order by CustomerID",
                                    "key F5",
                                    "see grid: 3 | Lyon",
                                    "click 295 568",  // Madrid, the second row
                                    "see focus: TwDataGrid",
                                    "key ctrl+c",
                                }),
                          Steps(kPasteIntoEditor, {"see text: 2\tMadrid", "click 295 585", "rclick 295 585",
                                                   "shot menu.xwd", "click 360 613"})),  // Copy with Headers
                    Steps(kPasteIntoEditor, {"see text: CustomerID\tCity", "see text: 3\tLyon", "save headers.txt",
                                             "rclick 240 551", "shot menu-cell.xwd", "click 360 596"})),  // Copy Cell
              Steps(kPasteIntoEditor,
                    {"see text: 1", "save cell.txt", "rclick 295 551", "shot menu-column.xwd", "click 360 613"})),  // Copy Column
        Steps(kPasteIntoEditor, {"see text: City", "see text: London", "see text: Lyon", "save column.txt", "close",
                                 "see   &No", "key n", "end"})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string headers = DesktopFileText(folder / "headers.txt");
    EXPECT_FALSE(DesktopHasLine(headers, "text: 2\tMadrid")) << "only the row clicked last\n" << headers;
    const std::string cell = DesktopFileText(folder / "cell.txt");
    EXPECT_FALSE(DesktopHasLine(cell, "text: CustomerID")) << "the cell alone\n" << cell;
    const std::string column = DesktopFileText(folder / "column.txt");
    EXPECT_FALSE(DesktopHasLine(column, "text: 1\tLondon")) << "the column alone\n" << column;
    ExpectPaintClean(run);
}

// Ctrl+A selects every row; Ctrl+Down moves the focus among them and
// Ctrl+Space lets the focused one go: Ctrl+C copies the others, in row order.
TEST_F(DesktopResultCopyTest, ARowLetGoFromEveryRowIsLeftOutOfTheCopy)
{
    const DesktopRun run = Run(Steps(
        Steps(kLogOn,
              {
                  "click 640 300",
                  "type select CustomerID, City from Customers where CustomerID <= 3 order by CustomerID",
                  "key F5",
                  "see grid: 3 | Lyon",
                  "click 295 551",  // London, the first row
                  "key ctrl+a",
                  "key ctrl+Down",
                  "key ctrl+space",  // Madrid let go
                  "shot holed.xwd",
                  "key ctrl+c",
              }),
        Steps(kPasteIntoEditor, {"see text: 1\tLondon", "see text: 3\tLyon", "save pasted.txt", "close", "see   &No",
                                 "key n", "end"})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string pasted = DesktopFileText(folder / "pasted.txt");
    EXPECT_FALSE(DesktopHasLine(pasted, "text: 2\tMadrid")) << "the row let go\n" << pasted;
    ExpectPaintClean(run);
    ExpectOnScreen("holed.xwd");
}

// A click on a column's header selects the whole column for Ctrl+C; a click
// on a row ends it; the header's own menu copies its column with the caption.
TEST_F(DesktopResultCopyTest, AHeaderClickSelectsItsColumnForCtrlCAndTheMenu)
{
    const DesktopRun run = Run(Steps(
        Steps(Steps(Steps(kLogOn,
                          {
                              "click 640 300",
                              "type select CustomerID, City from Customers where CustomerID <= 3 order by CustomerID",
                              "key F5",
                              "see grid: 3 | Lyon",
                              "click 295 534",  // the City header
                              "shot column.xwd",
                              "key ctrl+c",
                          }),
                    Steps(kPasteIntoEditor, {"see text: London", "see text: Madrid", "see text: Lyon", "save city.txt",
                                             "click 295 568", "key ctrl+c"})),
              Steps(kPasteIntoEditor, {"see text: 2\tMadrid", "rclick 240 534", "shot header-menu.xwd", "key h"})),
        Steps(kPasteIntoEditor, {"see text: CustomerID", "see text: 3", "save id.txt", "close", "see   &No", "key n",
                                 "end"})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string city = DesktopFileText(folder / "city.txt");
    EXPECT_FALSE(DesktopHasLine(city, "text: 1\tLondon")) << "the column alone\n" << city;
    EXPECT_FALSE(DesktopHasLine(city, "text: City")) << "Ctrl+C copies no caption\n" << city;
    const std::string id = DesktopFileText(folder / "id.txt");
    EXPECT_FALSE(DesktopHasLine(id, "text: CustomerID\tCity")) << "the header's column alone\n" << id;
    ExpectPaintClean(run);
}

// A result of that many rows of a hundred times one letter run from the
// editor, and the grid's menu's Copy All chosen.
std::vector<std::string> CopyAllOfRows(int rows, char letter)
{
    const std::string query = "select top " + std::to_string(rows) + " replicate('" + letter +
                              "', 100) as Filler from Orders o cross join Customers c cross join Products p";
    return {
        "click 640 300",
        "clip " + query,
        "key ctrl+v",
        "see text: " + query,
        "key F5",
        "see query status: Query batch completed | Results Grid #1 of 1; " + std::to_string(rows) +
            " row(s); 1 col(s)",
        "rclick 295 551",
        "shot menu.xwd",
        "key a",  // Copy All
        "shot copied.xwd",  // once the program has taken the key: the copy is made
    };
}

const std::vector<std::string> kCloseTheCopiedResult = {
    "close", "see   Save changes to (embedded) - Untitled_1 - (select top 3000...)?", "key n", "end"};

// The caption, then every row, each on a line of its own.
void ExpectEveryRow(const fs::path& pasted, int rows, char letter)
{
    std::string expected = "Filler\r\n";
    for (int row = 0; row < rows; ++row)
        expected += std::string(100, letter) + "\r\n";
    const std::string text = DesktopFileText(pasted);
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected) << "the rows arrived changed";
}

// Copy All of a result of some thirty megabytes, more than the X server takes
// in one request: another program pasting gets every row.
TEST_F(DesktopResultCopyTest, CopyAllOfAResultLargerThanTheDesktopTakesAtOnceReachesAnotherProgram)
{
    const fs::path pasted = folder / "pasted.txt";
    const DesktopRun run =
        Run(Steps(Steps(kLogOn, CopyAllOfRows(300000, 'x')), Steps({"paste " + pasted.string()}, kCloseTheCopiedResult)));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectEveryRow(pasted, 300000, 'x');
    ExpectPaintClean(run);
    for (const char* name : {"menu.xwd", "copied.xwd"})
        ExpectOnScreen(name);
}

// Programs that ask for a Copy All and close before they have it all, at
// once or between its pieces, leave the program running: the next program
// pasting gets every row.
TEST_F(DesktopResultCopyTest, ProgramsClosingMidPasteLeaveTheCopyWholeForTheNext)
{
    const fs::path pasted = folder / "pasted.txt";
    const DesktopRun run = Run(Steps(Steps(kLogOn, CopyAllOfRows(30000, 'y')),
                                     Steps({"pasteleave 0", "pasteleave 1", "pasteleave 2", "pasteleave 3",
                                            "paste " + pasted.string(), "click 295 568", "shot after.xwd"},
                                           kCloseTheCopiedResult)));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectEveryRow(pasted, 30000, 'y');
    ExpectPaintClean(run);
    for (const char* name : {"copied.xwd", "after.xwd"})
        ExpectOnScreen(name);
}

}  // namespace
}  // namespace tw::desktoptest
