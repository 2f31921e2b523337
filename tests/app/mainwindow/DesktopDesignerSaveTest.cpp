// The table designer's Save in the real program on an X desktop: after any
// other page was looked at, Columns' Save still answers.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDesignerSaveTest : public DesktopHarnessTest {};

// The designer on dbo.Customers; each other page chosen on the page strip,
// then Columns again and its Save clicked: Save answers each time.
TEST_F(DesktopDesignerSaveTest, SaveAnswersAfterEachOtherPage)
{
    struct Page {
        const char* name;
        int x;                         // its tab on the page strip
        const char* notice = nullptr;  // what coming to it tells first
    };
    const Page pages[] = {
        {"checks", 376},     {"keys", 467},       {"permissions", 542}, {"triggers", 606},
        {"statistics", 661}, {"properties", 721}, {"sql", 783, "This page shows the table's script and the changes not saved yet."},
    };
    std::vector<std::string> steps = Steps(kLogOn, kDesignCustomers);
    steps.push_back("see document in front: Table Designer - dbo.Customers");
    for (const Page& page : pages) {
        steps.push_back("click " + std::to_string(page.x) + " 132");
        if (page.notice != nullptr) {
            steps.push_back(std::string("see   ") + page.notice);
            steps.push_back("key Return");
            steps.push_back(std::string("gone   ") + page.notice);
        }
        steps.push_back("click 296 132");  // Columns
        steps.push_back(std::string("shot ") + page.name + ".xwd");
        steps.push_back("click 276 154");  // Save changes
        steps.push_back("see   No change to save.");
        steps.push_back("key Return");
        steps.push_back("gone   No change to save.");
    }
    steps.push_back("close");
    steps.push_back("end");
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

}  // namespace
}  // namespace tw::desktoptest
