// The SQL editors on the X desktop, keys typed as a user types them: Tab
// without a selection leaves the batch alone, and a block pasted into the
// console waits for Enter before it runs.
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

TEST_F(DesktopScriptsTest, TabWithoutASelectionLeavesTheBatchAlone)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select a",
        "key Tab",
        "type x",
        "see text: select ax",
        "shot tab.xwd",
    }), kScriptsDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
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

}  // namespace
}  // namespace tw::desktoptest
