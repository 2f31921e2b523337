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

}  // namespace
}  // namespace tw::desktoptest
