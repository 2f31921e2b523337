// Scripts opened on an X desktop where the window they would go into is in
// the way: its text unsaved, its batch running, the file gone since.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopFileRoadsTest : public DesktopHarnessTest {};

// A recent file deleted since the last run, chosen while the window holds
// unsaved text: the box says the file was not found, and nothing is asked
// about the window's text, which stays as typed.
TEST_F(DesktopFileRoadsTest, ARecentFileDeletedSinceIsToldMissingBeforeAnyQuestion)
{
    const fs::path script = folder / "deleted.sql";
    std::ofstream(script, std::ios::binary) << "select 'deleted'\n";
    const DesktopRun first = Run(Steps(Steps(kLogOn, OpenScript(script)), {"close", "end"}));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    fs::remove(script);

    ForgetRun();
    const std::string missing = "see   " + script.string() + " was not found.";
    const DesktopRun run = Run(Steps({kLogOnAgain, PastedText("select 'mine'"), {
        "click 44 27",  // File
        "key 1",        // its first recent file
        missing,
        "shot missing.xwd",
        "key Return",
        "gone" + missing.substr(3),
        "see text: select 'mine'",
        "see query window: (embedded) - Untitled_1 - (New Query)",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// A script opened with Ctrl+O while the window's batch runs: it comes up in
// a window of its own, connected without a logon; the running window keeps
// its text and runs on, asked nothing.
TEST_F(DesktopFileRoadsTest, AScriptOpenedWhileTheBatchRunsComesUpInAWindowOfItsOwn)
{
    const fs::path script = folder / "beside.sql";
    std::ofstream(script, std::ios::binary) << "select 'beside' as origin\n";
    const DesktopRun run = Run(Steps({kLogOn, {"click 640 300"}, PastedText("waitfor delay '00:10:00'"), {
        "key F5",
        "see query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "key ctrl+o",
        "see active: Open",
        "type " + script.string(),
        "key Return",
        "see document in front: (embedded) - beside.sql",
        "see text: select 'beside' as origin",
        "see query window: (embedded) - Untitled_1 - (waitfor delay '...)",
        "see connections: Total # of connections: 2",
        "shot beside.xwd",
        "key ctrl+F6",  // back to the running window
        "see document in front: (embedded) - Untitled_1 - (waitfor delay '...)",
        "see query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "see text: waitfor delay '00:10:00'",
        "shot running.xwd",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// One script opened in three windows: the tabs tell them apart by a number
// after the name, and the question whether to save names the window closed.
TEST_F(DesktopFileRoadsTest, ThreeWindowsOnOneScriptAreToldApartAndSoIsTheSaveQuestion)
{
    const fs::path script = folder / "same.sql";
    std::ofstream(script, std::ios::binary) << "select 'same' as origin\n";
    const auto openScript = [&](const std::string& title) {
        return std::vector<std::string>{"key ctrl+o", "see active: Open", "type " + script.string(), "key Return",
                                        "see document in front: " + title};
    };
    // A script open in a window already is not opened twice: the others
    // come to hold it by saving over it.
    const DesktopRun run = Run(Steps({kLogOn, openScript("(embedded) - same.sql"), {
        "key ctrl+n",
        "see document in front: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type select 'same' as origin",
    }, SaveOverScript(script), {
        "see document in front: (embedded) - same.sql:2",
        "key ctrl+n",
        "see document in front: (embedded) - Untitled_3 - (New Query)",
        "click 640 300",
        "type select 'same' as origin",
    }, SaveOverScript(script), {
        "see document in front: (embedded) - same.sql:3",
        "click 640 300",
        "key ctrl+End",
        "clip  -- changed",
        "key ctrl+v",
        "see text: select 'same' as origin -- changed",
    }, {
        "key ctrl+F4",
        "see   Save changes to (embedded) - same.sql:3?",
        "see query window: (embedded) - same.sql",
        "see query window: (embedded) - same.sql:2",
        "shot question.xwd",
        "key n",
        "gone query window: (embedded) - same.sql:3",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// A script whose window went behind another, scrolled sideways to the end
// of its last row, below short ones: the main window made smaller, the
// script chosen again from File > Open brings that window to front with the
// row the caret is on in sight, not an editor of blank rows.
TEST_F(DesktopFileRoadsTest, AScriptBroughtToFrontAfterTheMainWindowShrankShowsTheCaretRow)
{
    const fs::path script = folder / "wide.sql";
    const std::string wide = "select '" + std::string(300, 'y') + "' as wide";
    {
        std::ofstream out(script, std::ios::binary);
        for (int row = 0; row < 40; ++row)
            out << "select " << row << "\n";
        out << wide;
    }
    // The editor's text area of a maximised query window on a 1024 x 640
    // desktop: coloured there is text of the long row (its string and its
    // keyword), the short rows being scrolled out of sight to the left.
    const auto editorText = [](const DesktopShot& shot) { return shot.CountColoured(225, 118, 880, 272); };
    const DesktopRun run = Run(Steps({kLogOn, OpenScript(script), {
        "click 640 300",
        "key ctrl+End",
        "see caret after: " + wide.substr(wide.size() - 100),
        "key ctrl+n",
        "see document in front: (embedded) - Untitled_2 - (New Query)",
        "size 1024 640",
        "key ctrl+o",
        "see active: Open",
        "type " + script.string(),
        "key Return",
        "see document in front: (embedded) - wide.sql",
        "see caret after: " + wide.substr(wide.size() - 100),
        "shot front.xwd",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_GT(editorText(DesktopShot::Read(folder / "front.xwd")), 100) << "the caret's row in sight";
    ExpectPaintClean(run);
}

// Two windows saving one script in turn: the one that held it first keeps
// its bare name on every save and on reading the file again, the other keeps
// its number, and a third window saved over it takes the bare name freed by
// a close. No save numbers a window past a name nobody shows.
TEST_F(DesktopFileRoadsTest, WindowsSavingOneScriptInTurnKeepTheirNames)
{
    const fs::path script = folder / "turns.sql";
    const std::string changed = "  " + script.string() +
                                " was changed on disk after this window read or saved it: another window or program "
                                "saved it since.  Save over it, losing what was saved there?";
    const DesktopRun run = Run(Steps({kLogOn, {"click 640 300"}, PastedText("select 'first'"), {
        "key ctrl+s",
        "see active: Save As",
        "key ctrl+a",
        "type " + script.string(),
        "key Return",
        "see document in front: (embedded) - turns.sql",
        "key ctrl+n",
        "see document in front: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
    }, PastedText("select 'second'"), SaveOverScript(script), {
        "see document in front: (embedded) - turns.sql:2",
        "key ctrl+F6",
        "see document in front: (embedded) - turns.sql",
        "click 640 300",
        "key ctrl+End",
        "type  -- again",
        "see text: select 'first' -- again",
        "key ctrl+s",
        "see " + changed,
        "key y",
        "gone " + changed,
        "see query window: (embedded) - turns.sql:2",
        "save saved-again.txt",
        "shot saved-again.xwd",
        // Read again into the window holding it: the title stays.
        "key ctrl+o",
        "see active: Open",
        "type " + script.string(),
        "key Return",
        "gone active: Open",
        "see text: select 'first' -- again",
        "save read-again.txt",
        "key ctrl+F4",
        "gone query window: (embedded) - turns.sql",
        "see document in front: (embedded) - turns.sql:2",
        "key ctrl+n",
        "see document in front: (embedded) - Untitled_3 - (New Query)",
        "click 640 300",
    }, PastedText("select 'third'"), SaveOverScript(script), {
        "see document in front: (embedded) - turns.sql",
        "see query window: (embedded) - turns.sql:2",
        "shot third.xwd",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* texts : {"saved-again.txt", "read-again.txt"}) {
        const std::string shown = DesktopFileText(folder / texts);
        EXPECT_NE(std::string::npos, shown.find("\ndocument in front: (embedded) - turns.sql\n")) << texts << "\n" << shown;
        EXPECT_NE(std::string::npos, shown.find("\nquery window: (embedded) - turns.sql\n")) << texts << "\n" << shown;
        EXPECT_EQ(std::string::npos, shown.find("turns.sql:3")) << texts << "\n" << shown;
    }
    for (const char* shot : {"saved-again.xwd", "third.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

// The question whether to save a script names its window as the window's
// title does, with the server: alone on its file, and beside a second window
// on the same file at the program's close, which asks both.
TEST_F(DesktopFileRoadsTest, TheSaveQuestionNamesTheWindowAsItsTitleDoes)
{
    const fs::path script = folder / "q2.sql";
    std::ofstream(script, std::ios::binary) << "select 'q2' as origin";
    const std::string alone = "  Save changes to (embedded) - q2.sql?";
    const std::string second = "  Save changes to (embedded) - q2.sql:2?";
    const DesktopRun run = Run(Steps({kLogOn, OpenScript(script), {
        "click 640 300",
        "key ctrl+End",
        "type  -- one",
        "see text: select 'q2' as origin -- one",
        "key ctrl+F4",
        "see " + alone,
        "shot alone.xwd",
        "key Escape",
        "gone " + alone,
        "see query window: (embedded) - q2.sql",
        "key ctrl+n",
        "see document in front: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type select 'q2' as origin",
    }, SaveOverScript(script), {
        "see document in front: (embedded) - q2.sql:2",
        "click 640 300",
        "key ctrl+End",
        "type  -- two",
        "see text: select 'q2' as origin -- two",
        "close",
        "see " + second,
        "shot second.xwd",
        "key n",
        "see " + alone,
        "shot first.xwd",
        "key n",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    for (const char* shot : {"alone.xwd", "second.xwd", "first.xwd"})
        ExpectOnScreen(shot);
    ExpectPaintClean(run);
}

// Ctrl+S with the Edit-Mode tab in front: the window's file holds its Batch
// script, so the Batch tab comes forward before the Save As dialog asks for
// a name, and the file written holds the script.
TEST_F(DesktopFileRoadsTest, CtrlSFromTheEditModeTabShowsTheScriptItSaves)
{
    const fs::path script = folder / "script-saved.sql";
    const DesktopRun run = Run(Steps({kLogOn, {"click 640 300"}, PastedText("select 'the script'"), {
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "see document page: Edit-Mode",
    }, PastedText("select * from Customers"), {
        "key ctrl+s",
        "see active: Save As",
        "see document page: Batch",
        "shot save-as.xwd",
        "key ctrl+a",
        "type " + script.string(),
        "key Return",
        "gone active: Save As",
        "see query window: (embedded) - script-saved.sql",
        "see document page: Batch",
        "shot saved.xwd",
        // The Edit-Mode text was not saved: the close asks about it alone.
        "close",
        "see   The text of the Edit-Mode tab has not been saved. Save it to a file before closing? Yes saves it, No "
        "lets it go, Cancel keeps the window open.",
        "key n",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(script), "select 'the script'");
    ExpectPaintClean(run);
}


// A script opened over one whose results are shown: the window is titled by
// the server and the new file, the old results and panes go as in a new
// window; a change typed and undone leaves nothing to save, so the close
// asks nothing.
TEST_F(DesktopFileRoadsTest, AScriptOpenedOverResultsShowsNoneOfThemAndAnUndoneChangeAsksNothing)
{
    const fs::path script = folder / "fresh.sql";
    std::ofstream(script, std::ios::binary) << "select 'fresh' as now";
    const DesktopRun run = Run(Steps({kLogOn, {"click 640 300"}, PastedText("select 'old' as was"), {
        "key F5",
        "see grid: old",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "key ctrl+o",
        "see active: Open",
        "type " + script.string(),
        "key Return",
        "see   Save changes to (embedded) - Untitled_1 - (select 'old' as...)?",
        "key n",
        "see query window: (embedded) - fresh.sql",
        "see text: select 'fresh' as now",
        "gone grid: old",
        "see query status: Ready | _ConnectionPtr::State == adStateOpen",
        "see query time: Exec time: 00:00:00",
        "shot opened.xwd",
        "key ctrl+End",
        "type zq",
        "see text: select 'fresh' as nowzq",
        "key ctrl+z",
        "see text: select 'fresh' as now",
        "shot undone.xwd",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
