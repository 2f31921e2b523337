// The result pane of a query window on the real program's desktop while the
// user moves between the editor tabs: it holds what the window ran last, and
// after every tab click it is drawn whole, never the picture of an earlier grid.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopResultTabsTest : public DesktopHarnessTest {};

TEST_F(DesktopResultTabsTest, TheResultPaneIsDrawnWholeAcrossTheEditorTabs)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select 'abc' as s, 42 as n",
        "key F5",
        "see grid: abc | 42",
        "click 460 493",  // the Edit-Mode tab
        "see grid: abc | 42",
        "shot edit-mode-tab.xwd",
        "click 640 300",
        "type select * from Customers",
        "key F5",
        "see query status: Query batch completed | Results Grid #1 of 1; 60 row(s); 6 col(s)",
        "shot edit-grid.xwd",
        "click 285 493",  // back to the Batch tab
        "see query status: Query batch completed | Results Grid #1 of 1; 60 row(s); 6 col(s)",
        "shot batch-tab.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
