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

// Window A holds a table in a transaction it has not ended; the designer on
// that table saves a new column: the box names window A's session at once,
// over a program drawn whole. Window A ends its transaction, and the same
// Save, the column still there, goes through.
TEST_F(DesktopDesignerSaveTest, ASaveOnATableAnotherWindowHoldsNamesItsSession)
{
    std::vector<std::string> steps = Steps(kLogOn, DesignOwnTable("create table dbo.AaGadgets (id int not null, "
        "Price money null) insert dbo.AaGadgets values (1, 5) begin tran update dbo.AaGadgets set Price = 1",
        "dbo.AaGadgets"));
    const std::string locked = "  Nothing was saved: the table dbo.AaGadgets is locked by session 51 (login sa, host "
                               "localhost).  Your changes are kept: save again when that session has ended its "
                               "transaction.";
    steps = Steps(steps, {"click 230 154", "click 313 228", "type extra", "key Tab", "type int", "key Return",
                          "see focus: TwDataGrid", "click 276 154", "see   Apply these changes to dbo.AaGadgets?",
                          "key y", "see " + locked, "shot locked.xwd", "key Return", "gone " + locked,
                          // Window A ends its transaction.
                          "click 366 105", "see document in front: (embedded) - Untitled_1 - (create table db...)",
                          "click 640 300", "key ctrl+a"});
    steps = Steps(Steps(steps, PastedText("rollback print 'let go'")), {"key F5", "see output in view: let go",
                          "click 598 104", "see document in front: Table Designer - dbo.AaGadgets", "click 276 154"});
    steps = Steps(Steps(steps, SaveAnsweredYes("dbo.AaGadgets")), {"shot saved.xwd", "close", "see   &No", "key n",
                                                                     "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"locked.xwd", "saved.xwd"})
        ExpectOnScreen(shot);
}

}  // namespace
}  // namespace tw::desktoptest
