// The SQL editors on the X desktop, keys typed as a user types them: Tab
// without a selection leaves the batch alone, and a block pasted into the
// console waits for Enter before it runs.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopScriptsTest : public DesktopHarnessTest {};

const std::vector<std::string> kScriptsDisconnectAndClose = {
    "key alt+F4", "see connections: Total # of connections: 0", "close", "end",
};
const std::vector<std::string> kScriptsDisconnectUnsavedAndClose = Steps({"key alt+F4", "see   &No", "key n"},
                                                                         {kScriptsDisconnectAndClose.begin() + 1,
                                                                          kScriptsDisconnectAndClose.end()});

TEST_F(DesktopScriptsTest, TabWithoutASelectionTypesATabInTheBatch)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select a",
        "key Tab",
        "type x",
        "shot tab.xwd",
        "save tab.txt",
    }), kScriptsDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string texts = DesktopFileText(folder / "tab.txt");
    EXPECT_TRUE(DesktopHasLine(texts, "text: select a\tx")) << texts;
}

TEST_F(DesktopScriptsTest, ABlockPastedIntoTheConsoleRunsOnlyAfterEnter)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 360 494",  // the Command tab
        "see text: SQL> ",
        "clip select 1 as first;\nselect 2 as second;\n",
        "key ctrl+v",
        "see text:    > select 2 as second;",
        "save pasted.txt",
        "shot pasted.xwd",
        "key Return",
        "see text: --Query batch completed",
        "save ran.txt",
        "shot ran.xwd",
    }), kScriptsDisconnectAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string pasted = DesktopFileText(folder / "pasted.txt");
    EXPECT_TRUE(DesktopHasLine(pasted, "text: SQL> select 1 as first;")) << pasted;
    EXPECT_EQ(std::string::npos, pasted.find("Please waiting")) << "ran before Enter\n" << pasted;
    EXPECT_EQ(std::string::npos, pasted.find("Query batch completed")) << "ran before Enter\n" << pasted;
}

// The console's "!!!file;" on a file that is not there: the box says so in
// the words File / Open uses, and the console takes the next statement.
TEST_F(DesktopScriptsTest, TheConsoleTellsAMissingScriptFileInFileOpensWords)
{
    const std::string missing = (folder / "gone.sql").string();
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 360 494",  // the Command tab
        "see text: SQL> ",
        "clip !!!" + missing + ";",
        "key ctrl+v",
        "key Return",
        "see   " + missing + " was not found.",
        "shot missing.xwd",
        "key Return",
        "gone   " + missing + " was not found.",
        "see text: The script file was not run.",
        "shot back.xwd",
    }), kScriptsDisconnectAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("missing.xwd");
    ExpectOnScreen("back.xwd");
    ExpectPaintClean(run);
}

// File / Open by its box, from the object tree: a name that is a loop of
// symbolic links is refused with the system's reason, and the script then
// chosen opens with its editor taking the keys typed next.
TEST_F(DesktopScriptsTest, AScriptChosenInTheOpenBoxTakesTheKeysTypedNext)
{
    const fs::path script = folder / "kept.sql";
    std::ofstream(script, std::ios::binary) << "select 'kept'\n";
    const fs::path loop = folder / "loop.sql";
    fs::create_symlink(loop.filename(), loop);
    const DesktopRun run = Run(Steps(kLogOn, {
        "clickrow TarnSample",  // in the object tree, which keeps the focus
        "key ctrl+o",
        "see active: Open",
        "type " + loop.string(),
        "key Return",
        "see   loop.sql The name of the file cannot be resolved by the system. Check the file name and try again.",
        "shot loop.xwd",
        "key Return",
        "see active: Open",
        "type " + script.string(),
        "key Return",
        "see query window: (embedded) - kept.sql",
        "type -- typed ",
        "see text: -- typed select 'kept'",
        "shot typed.xwd",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("loop.xwd");
    ExpectOnScreen("typed.xwd");
    ExpectPaintClean(run);
}

// A script of one line of ten million characters: End shows the line's end
// at once, typing goes in, and the program answers its menus right after.
TEST_F(DesktopScriptsTest, AScriptOfOneTenMegabyteLineShowsItsEndAndTakesTyping)
{
    const fs::path script = folder / "longline.sql";
    {
        std::ofstream out(script, std::ios::binary);
        out << "select 1 as one -- ";
        for (int i = 0; i < 1'000'000; ++i)
            out << "abcdefghij";
        out << " end\n";
    }
    // What the window texts show of the row before the caret: its last 100
    // characters, the typed "zz" at the end of the one long row.
    std::string rowEnd = "ghij";
    for (int i = 0; i < 9; ++i)
        rowEnd += "abcdefghij";
    rowEnd += " endzz";
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "key End",
        "shot end.xwd",
        "type zz",
        "see caret after: " + rowEnd,  // typed into the row as it is
        "shot typed.xwd",
        "key ctrl+Home",
        "see caret after: ",
        "shot home.xwd",
        "key alt+h",
        "key a",
        "see active: About Tarnwick",
        "key Escape",
        "gone active: About Tarnwick",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("end.xwd");
    // The comment's end in its green on the editor's first row, at the end
    // and at the start of the line.
    constexpr uint32_t kCommentGreen = 0x008000;
    EXPECT_GT(DesktopShot::Read(folder / "end.xwd").CountNear(kCommentGreen, 40, 225, 120, 1170, 145), 100);
    EXPECT_GT(DesktopShot::Read(folder / "home.xwd").CountNear(kCommentGreen, 40, 225, 120, 1170, 145), 100);
    ExpectPaintClean(run);
}

// The Save As of a query window holding "select 1", its name box taken.
const std::vector<std::string> kSaveAsOfSelectOne = {
    "click 640 300",
    "type select 1",
    "see text: select 1",
    "key alt+f",
    "key a",
    "see active: Save As",
    "key alt+n",
};
// Back in that window, its text there; closed without keeping it.
const std::vector<std::string> kBackToSelectOneAndClose = {
    "see active: Tarnwick - [(embedded) - Untitled_1 - (New Query)]",
    "see text: select 1",
    "shot back.xwd",
    "close",
    "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
    "key n",
    "end",
};

// Save As into a folder that takes no files: the box names the file chosen
// and why, and the window stays as it was, its text not lost.
TEST_F(DesktopScriptsTest, SaveAsIntoAFolderThatTakesNoFilesSaysWhyNamingTheFile)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kSaveAsOfSelectOne), Steps({
        "type /proc/x.sql",
        "key Return",
        "see   Access to /proc/x.sql was denied.",
        "shot refused.xwd",
        "key Return",
        "gone   Access to /proc/x.sql was denied.",
    }, kBackToSelectOneAndClose)));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find(".tw-")) << Report(run);
    ExpectOnScreen("refused.xwd");
    ExpectOnScreen("back.xwd");
    ExpectPaintClean(run);
}

// Save As over a file that is there, here the editors' settings file in the
// program's own data folder: the dialog asks first; No goes back to it, and
// Cancel leaves the file as it was and the window's text with it.
TEST_F(DesktopScriptsTest, SaveAsOverAFileThatIsThereAsksAndNoLeavesItAsItWas)
{
    const fs::path settings = folder / "home" / "data" / "DazoRer.dat";
    const DesktopRun run = Run(Steps(Steps(kLogOn, kSaveAsOfSelectOne), Steps({
        "type " + settings.string(),
        "key Return",
        "see   DazoRer.dat already exists. Do you want to replace it?",
        "shot replace.xwd",
        "key n",
        "gone   DazoRer.dat already exists. Do you want to replace it?",
        "see active: Save As",
        "key Escape",
        "gone active: Save As",
    }, kBackToSelectOneAndClose)));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string kept = DesktopFileText(settings);
    EXPECT_NE(std::string::npos, kept.find("<SETTINGS>")) << "the settings file was replaced:\n" << kept;
    EXPECT_EQ(std::string::npos, kept.find("select 1")) << kept;
    ExpectOnScreen("replace.xwd");
    ExpectOnScreen("back.xwd");
    ExpectPaintClean(run);
}

// The Script File Executor on a list whose only file is not there: the run
// is not told complete; the box says nothing ran and where the reason is.
TEST_F(DesktopScriptsTest, TheScriptFileExecutorSaysNoScriptRanWhenEveryFileWasSkipped)
{
    const std::string missing = (folder / "gone.sql").string();
    const std::string told = "  No script was run: every file of the list was skipped. The reasons are in the Output pane.";
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+t",
        "see window: ",
        "key Return",
        "see active: Script File Executor",
        "click 821 373",  // Add
        "type " + missing,
        "key Return",
        "click 717 676",  // Execute
        "see " + told,
        "shot skipped.xwd",
        "key Return",
        "gone " + told,
        "gone window: Script File Executor",
        "save after.txt",
        "shot after.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string after = DesktopFileText(folder / "after.txt");
    EXPECT_NE(std::string::npos, after.find(missing + " was not found. It was skipped.")) << after;
    ExpectOnScreen("skipped.xwd");
    ExpectOnScreen("after.xwd");
    ExpectPaintClean(run);
}

// The Script File Executor on a file whose second batch has a syntax error:
// the box names the file's line the error is on, counted from where the
// batch starts, not the batch's first line.
TEST_F(DesktopScriptsTest, TheScriptFileExecutorNamesTheLineOfASyntaxError)
{
    const fs::path script = folder / "typo.sql";
    std::ofstream(script) << "PRINT 'one'\nGO\n-- a note\n\nPRINT 'two'\nSELECT 1 +\nGO\nPRINT 'not run'\n";
    const std::string named = "  " + script.string() + ", line 6:";
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+t",
        "see window: ",
        "key Return",
        "see active: Script File Executor",
        "click 821 373",  // Add
        "type " + script.string(),
        "key Return",
        "click 717 676",  // Execute
        "some " + named,
        "save failed.txt",
        "shot failed.xwd",
        "key Return",
        "gone window: Script File Executor",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string failed = DesktopFileText(folder / "failed.txt");
    EXPECT_NE(std::string::npos, failed.find(script.string() + ", line 6:")) << failed;
    EXPECT_NE(std::string::npos, failed.find("Incorrect syntax near '+'.")) << failed;
    EXPECT_EQ(std::string::npos, failed.find(", batch from line")) << failed;
    ExpectOnScreen("failed.xwd");
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
