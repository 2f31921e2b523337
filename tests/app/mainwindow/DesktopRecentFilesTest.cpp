// The File menu's recent files on an X desktop: none listed on a fresh
// home, the opened file listed afterwards and kept for the next run.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopRecentFilesTest : public DesktopHarnessTest {};

TEST_F(DesktopRecentFilesTest, AnOpenedFileIsListedInTheFileMenuAndKept)
{
    const fs::path script = folder / "recent.sql";
    std::ofstream(script, std::ios::binary) << "select 1\n";
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 44 27",  // File
        "shot file-none.xwd",
        "key Escape",
    }), Steps(OpenScript(script), {
        "click 44 27",
        "shot file-one.xwd",
        "key Escape",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_NE(DesktopFileText(folder / "registry.reg").find(script.string()), std::string::npos)
        << "the list is kept for the next run";
}

// A recent file chosen while the window holds unsaved text, and Cancel at the
// question whether to save it: nothing opens, and the file stays listed in
// the File menu and for the next run.
TEST_F(DesktopRecentFilesTest, CancelAtTheSaveQuestionKeepsTheFileListed)
{
    const fs::path script = folder / "kept.sql";
    std::ofstream(script, std::ios::binary) << "select 'kept'\n";
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "key ctrl+End",
        "type -- edited",
        "click 44 27",  // File
        "key 1",        // its first recent file
        "see   Save changes to (embedded) - kept.sql?",
        "key Escape",
        "gone   Save changes to (embedded) - kept.sql?",
        "click 44 27",
        "shot file-kept.xwd",
        "key Escape",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_NE(DesktopFileText(folder / "registry.reg").find(script.string()), std::string::npos)
        << "the file is still listed";
    ExpectPaintClean(run);
}

// File / Open starts in the folder a script was last opened from, also after
// the program was closed and started again.
TEST_F(DesktopRecentFilesTest, OpenStartsInTheFolderUsedLastAfterARestart)
{
    const fs::path scripts = folder / "scripts";
    fs::create_directories(scripts);
    const fs::path script = scripts / "kept.sql";
    std::ofstream(script, std::ios::binary) << "select 'kept'\n";
    const DesktopRun first = Run(Steps(Steps(kLogOn, OpenScript(script)), {"close", "end"}));
    ASSERT_EQ("0\n", first.exit) << Report(first);

    ForgetRun();
    const DesktopRun again = Run(Steps(kLogOnAgain, {
        "key ctrl+o",
        "see active: Open",
        "see   " + scripts.string(),  // the folder the dialog shows
        "see     item: kept.sql",     // and its file listed
        "shot open-again.xwd",
        "key Escape",
        "gone active: Open",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
}

}  // namespace
}  // namespace tw::desktoptest
