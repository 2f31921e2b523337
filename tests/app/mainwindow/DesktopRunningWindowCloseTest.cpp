// Closing a query window on the real program's desktop while its batch runs:
// the script's question comes before the batch is stopped, so Cancel keeps
// the window with its batch still running; No lets the close go on.
#include "tests/app/mainwindow/DesktopHarness.h"

#include <fstream>

namespace tw::desktoptest {
namespace {

class DesktopRunningWindowCloseTest : public DesktopHarnessTest {};

TEST_F(DesktopRunningWindowCloseTest, CancelAtTheScriptsQuestionLeavesTheBatchRunning)
{
    const std::string question = "  Save changes to (embedded) - Untitled_1 - (waitfor delay '...)?";
    const std::string running = "query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)";
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type waitfor delay '00:02:00'",
        "key F5",
        "see " + running,
        "key ctrl+F4",
        "see " + question,
        "shot question.xwd",
        "key Escape",
        "gone " + question,
        "see " + running,
        "save kept.txt",
        "shot kept.xwd",
        // The program's close asks again; No stops the batch and lets all go.
        "close",
        "see " + question,
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    const std::string kept = DesktopFileText(folder / "kept.txt");
    EXPECT_TRUE(DesktopHasLine(kept, running)) << kept;
    EXPECT_FALSE(kept.find("Query canceled by user.") != std::string::npos) << kept;
    for (const char* shot : {"question.xwd", "kept.xwd"})
        ExpectOnScreen(shot);
}

// File > Exit over two windows: the one in front runs a saved script, the
// other holds text never saved. Every window is asked before any batch is
// stopped, so Cancel at the second window's question keeps both windows and
// the batch runs on to its result.
TEST_F(DesktopRunningWindowCloseTest, CancelAtALaterWindowsQuestionOfExitKeepsAnEarlierWindowsBatchRunning)
{
    const fs::path script = folder / "long.sql";
    std::ofstream(script, std::ios::binary) << "waitfor delay '00:00:20'\nselect 'finished' as state\n";
    const std::string exitQuestion = "  Save changes to (embedded) - Untitled_2 - (New Query)?";
    const std::string stillRunning =
        "query status: Executing query batch... | Results Grid #0 of 0; 0 row(s); 0 col(s)";
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "key F5",
        "see " + stillRunning,
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type select 'unsaved'",
        "key ctrl+F6",
        "see document in front: (embedded) - long.sql - (waitfor delay '...)",
        "see " + stillRunning,
        "key alt+f",
        "key x",
        "see " + exitQuestion,
        "shot exit-question.xwd",
        "key Escape",
        "gone " + exitQuestion,
        "see " + stillRunning,
        // The window asked about last is in front: the other comes back to it.
        "see document in front: (embedded) - Untitled_2 - (New Query)",
        "key ctrl+F6",
        "see document in front: (embedded) - long.sql - (waitfor delay '...)",
        "save exit-kept.txt",
        "shot exit-kept.xwd",
        "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 1 col(s)",
        "see grid: finished",
        "save exit-finished.txt",
        "shot exit-finished.xwd",
        // Exit again: the unsaved text asked about once more, No lets all go.
        "key alt+f",
        "key x",
        "see " + exitQuestion,
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    const std::string kept = DesktopFileText(folder / "exit-kept.txt");
    EXPECT_TRUE(DesktopHasLine(kept, "query window: (embedded) - long.sql - (waitfor delay '...)")) << kept;
    EXPECT_FALSE(kept.find("Query canceled by user.") != std::string::npos) << kept;
    const std::string finished = DesktopFileText(folder / "exit-finished.txt");
    EXPECT_FALSE(finished.find("Query canceled by user.") != std::string::npos) << finished;
    for (const char* shot : {"exit-question.xwd", "exit-kept.xwd", "exit-finished.xwd"})
        ExpectOnScreen(shot);
}

// A script already open in one window, its text changed, opened again from
// the recent files while another window with its own unsaved text is in
// front: nothing is asked, the window holding the script comes to the front
// with its changes, and the other keeps its text.
TEST_F(DesktopRunningWindowCloseTest, ARecentFileOpenElsewhereBringsItsWindowToTheFront)
{
    const fs::path script = folder / "held.sql";
    std::ofstream(script, std::ios::binary) << "select 'held'";
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "click 640 300",
        "key ctrl+End",
        "type  -- changed",
        "see text: select 'held' -- changed",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type select 'mine'",
        "key Escape",
        "key alt+f",
        "key 1",
        "see document in front: (embedded) - held.sql",
        "see text: select 'held' -- changed",
        "save opened.txt",
        "shot opened.xwd",
        "key ctrl+F6",
        "see document in front: (embedded) - Untitled_2 - (New Query)",
        "see text: select 'mine'",
        "shot other.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_2 - (New Query)?",
        "key n",
        "see   Save changes to (embedded) - held.sql?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("", DesktopFileText(folder / "errors.txt")) << Report(run);
    const std::string opened = DesktopFileText(folder / "opened.txt");
    EXPECT_EQ(opened.find("Save changes"), std::string::npos) << opened;
    EXPECT_EQ(opened.find("held.sql:2"), std::string::npos) << opened;
    ExpectOnScreen("opened.xwd");
    ExpectOnScreen("other.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
