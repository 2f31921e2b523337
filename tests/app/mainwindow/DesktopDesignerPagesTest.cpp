// The table designer's pages in the real program on an X desktop: each of
// the eight drawn whole, its texts uncut and no picture on magenta.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDesignerPagesTest : public DesktopHarnessTest {};

constexpr uint32_t kPureMagenta = 0xFF00FF;

// The designer opened on dbo.Customers from the object tree, then each page
// chosen on the page strip and shot.
TEST_F(DesktopDesignerPagesTest, EveryPageIsDrawnWholeWithoutMagenta)
{
    struct Page {
        const char* shot;
        int x;                           // its tab on the page strip
        const char* label;               // the page's name, once it is shown
        const char* notice = nullptr;    // what coming to it tells first
    };
    const Page pages[] = {
        {"checks.xwd", 376, "Check Constraints"},
        {"keys.xwd", 467, "Foreign Keys"},
        {"permissions.xwd", 542, "Permissions"},
        {"triggers.xwd", 606, "Triggers"},
        {"statistics.xwd", 661, "Statistics"},
        {"properties.xwd", 721, "Properties"},
        {"sql.xwd", 783, "SQL Text", "This page shows the table's script and the changes not saved yet."},
        {"columns.xwd", 296, "Columns"},
    };
    std::vector<std::string> steps = Steps(kLogOn, kDesignCustomers);
    steps.push_back("see document in front: Table Designer - dbo.Customers");
    for (const Page& page : pages) {
        steps.push_back("click " + std::to_string(page.x) + " 132");
        // The click is taken once the page is shown; a screenshot taken before
        // that (a busy machine) would show the page before.
        steps.push_back(std::string("see document page: ") + page.label);
        if (page.notice != nullptr)
            steps.push_back(std::string("see   ") + page.notice);
        // A click whose page opens a notice is counted as taken only once the
        // notice's own loop ends: the picture under the notice waits for the
        // screen to settle instead.
        steps.push_back(std::string(page.notice != nullptr ? "still " : "shot ") + page.shot);
        if (page.notice != nullptr) {
            steps.push_back("key Return");
            steps.push_back(std::string("gone   ") + page.notice);
        }
    }
    steps.push_back("close");
    steps.push_back("end");
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    std::vector<uint32_t> before;
    for (const Page& page : pages) {
        const DesktopShot shot = DesktopShot::Read(folder / page.shot);
        ASSERT_EQ(1280, shot.width) << page.shot;
        EXPECT_EQ(0, shot.Count(kPureMagenta)) << page.shot;
        EXPECT_NE(before, shot.pixels) << page.shot << ": the page did not change";
        before = shot.pixels;
    }
}

// At 1024 x 768 with Large Icons, the designer opened on dbo.Customers from
// the object tree (below the large buttons), then the steps given.
std::vector<std::string> DesignCustomersSmallWithLargeIcons(const std::vector<std::string>& then)
{
    std::vector<std::string> steps = Steps(Steps(kLogOn, {"size 1024 768"}), kToggleLargeIcons);
    steps = Steps(steps, {
        "clickrow TarnSample",
        "key Right",
        "key Down Right",
        "key Down",
        "rclickrow TarnSample > User Table > dbo.Customers",
        "shot popup.xwd",
        "clickmenu 47 65",  // Design
        "see document in front: Table Designer - dbo.Customers",
    });
    return Steps(steps, then);
}

// At 1024 x 768 with Large Icons, the designer's Foreign Keys page: the page
// fits its band and views into the window, so only its detail view scrolls,
// and its list of keys has its share of the page.
TEST_F(DesktopDesignerPagesTest, TheForeignKeysPageAtASmallScreenWithLargeIcons)
{
    const DesktopRun run = Run(DesignCustomersSmallWithLargeIcons({
        "shot columns.xwd",
        "click 466 176",  // Foreign Keys
        "shot keys.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"columns.xwd", "keys.xwd"})
        ExpectOnScreen(name);
    // The list of keys reaches the page's right edge: no bar of the page's
    // own stands beside it (the detail view's bar is below, beside its boxes).
    const DesktopShot keys = DesktopShot::Read(folder / "keys.xwd");
    EXPECT_EQ(14 * 70, keys.CountNear(0xFFFFFF, 0, 896, 260, 910, 330));
}

// At 1024 x 768 with Large Icons, a designer tiled beside the query window:
// its Foreign Keys page's detail view is shorter than its form, and keeps the
// list of pairs under the Parent table line, its boxes under that, reached by
// its scroll bar.
TEST_F(DesktopDesignerPagesTest, ATiledDesignersForeignKeysKeepTheirBoxesApart)
{
    const DesktopRun run = Run(DesignCustomersSmallWithLargeIcons({
        "click 466 176",  // Foreign Keys
        "key alt+w t",
        "shot keys.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("keys.xwd");
    // The list of pairs, empty, under the Parent table line: white, with no
    // box drawn over it.
    const DesktopShot keys = DesktopShot::Read(folder / "keys.xwd");
    EXPECT_EQ(570 * 30, keys.CountNear(0xFFFFFF, 0, 230, 360, 800, 390));
}

}  // namespace
}  // namespace tw::desktoptest
