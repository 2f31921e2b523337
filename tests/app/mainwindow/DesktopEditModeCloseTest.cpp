// Closing a query window on the real program's desktop while its Edit-Mode
// tab holds work: rows said Yes to are saved first and a refusal is shown at
// once, keeping the window; text typed in the tab's editor is asked about,
// and Cancel keeps the window with the text.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopEditModeCloseTest : public DesktopHarnessTest {};

const std::string kCloseRowsQuestion = "  Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_1 - (create table Ch...)\"?";
const std::string kCloseTextQuestion =
    "  The text of the Edit-Mode tab has not been saved. Save it to a file before closing? "
    "Yes saves it, No lets it go, Cancel keeps the window open.";

TEST_F(DesktopEditModeCloseTest, RowsAreSavedFirstAndTypedTextIsAskedAbout)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        // A table whose quantities stay below 100, made from the Batch tab.
        "click 640 300",
        "type create table Checked (id int primary key, qty int check (qty < 100)) "
        "insert into Checked values (1, 10)",
        "key F5",
        "some query status: Query batch completed",
        // Its rows in the Edit-Mode grid, a quantity the table refuses typed in.
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select id, qty from Checked",
        "key ctrl+v",
        "see text: select id, qty from Checked",
        "key F5",
        "see focus: TwDataGrid",
        "key Right",
        "type 500",
        "key Return",
        // More typed in the Edit-Mode editor after its run.
        "click 700 300",
        "key ctrl+End",
        "type  -- mine",
        "see text: select id, qty from Checked -- mine",

        // Yes to the rows: the refusal comes at once, and nothing after it.
        "key ctrl+F4",
        "see " + kCloseRowsQuestion,
        "key y",
        "gone " + kCloseRowsQuestion,
        "some   Row 1 was not saved: The UPDATE statement conflicted with the CHECK constraint",
        "shot refused.xwd",
        "key Return",
        "none   Row 1 was not saved",
        "see query window: (embedded) - Untitled_1 - (create table Ch...)",

        // No to the rows, then the typed text: Cancel keeps the window with it.
        "key ctrl+F4",
        "see " + kCloseRowsQuestion,
        "key n",
        "see " + kCloseTextQuestion,
        "shot question.xwd",
        "key Escape",
        "gone " + kCloseTextQuestion,
        "click 700 300",
        "see text: select id, qty from Checked -- mine",
        "save kept.txt",
        "shot kept.xwd",

        // The program's close asks again, each question once; No lets all go.
        "close",
        "see " + kCloseRowsQuestion,
        "key n",
        "see " + kCloseTextQuestion,
        "key n",
        "see   Save changes to (embedded) - Untitled_1 - (create table Ch...)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    const std::string kept = DesktopFileText(folder / "kept.txt");
    EXPECT_TRUE(DesktopHasLine(kept, "query window: (embedded) - Untitled_1 - (create table Ch...)")) << kept;
    for (const char* shot : {"refused.xwd", "question.xwd", "kept.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

// Two windows with changed Edit-Mode rows closed together: each question
// about the rows names its window by the title the user sees on its tab.
TEST_F(DesktopEditModeCloseTest, EachWindowsRowsQuestionNamesThatWindow)
{
    const auto changedRows = [](const char* qty) {
        return std::vector<std::string>{
            "hover 458 496",  // the Edit-Mode tab under the editor
            "click 458 496",
            "clip select id, qty from Pair",
            "key ctrl+v",
            "see text: select id, qty from Pair",
            "key F5",
            "see focus: TwDataGrid",
            "key Right",
            std::string("type ") + qty,
            "key Return",
        };
    };
    const std::string firstRows =
        "  Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_1 - (create table Pa...)\"?";
    const std::string secondRows =
        "  Save changes to the rows of the Edit-Mode tab of \"(embedded) - Untitled_2 - (New Query)\"?";
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {
        "click 640 300",
        "type create table Pair (id int primary key, qty int) insert into Pair values (1, 10)",
        "key F5",
        "some query status: Query batch completed",
    }), changedRows("11")), Steps(Steps({
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
    }, changedRows("22")), {
        // Disconnect All: the window in front is asked first, then the other.
        "key alt+F4",
        "see " + secondRows,
        "shot second.xwd",
        "key n",
        "see " + firstRows,
        "shot first.xwd",
        "key n",
        "see   Save changes to (embedded) - Untitled_1 - (create table Pa...)?",
        "key n",
        "see connections: Total # of connections: 0",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    for (const char* shot : {"second.xwd", "first.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
