// A query window's result pane on the real program's desktop: a batch with
// two result sets shows both "Result" tabs at once, without a click.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopResultSetsTest : public DesktopHarnessTest {};

TEST_F(DesktopResultSetsTest, TwoResultSetsShowBothTabs)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select 11 as first_set; select 22 as second_set",
        "key F5",
        "see grid: 11",
        "see grid: 22",
        "shot two-results.xwd",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    EXPECT_EQ("0\n", run.exit) << Report(run);
    // The second tab's label, right of the first in the strip under the grid.
    const DesktopShot shot = DesktopShot::Read(folder / "two-results.xwd");
    EXPECT_GT(shot.CountNear(0x000000, 60, 300, 850, 420, 874), 20) << "the second result set's tab is drawn";
}

// A batch of two hundred results: a tab for each, the first shown, the
// result pane counting them all and the Output pane listing every row count.
TEST_F(DesktopResultSetsTest, TwoHundredResultsEachGetATab)
{
    std::string batch;
    for (int i = 0; i < 200; ++i)
        batch += "select " + std::to_string(1000 + i) + " as n ";
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "clip " + batch,
        "click 640 300",
        "key ctrl+v",
        "key F5",
        "see grid: 1000",
        "see query status: Query batch completed | Results Grid #1 of 200; 1 row(s); 1 col(s)",
        "shot two-hundred.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
