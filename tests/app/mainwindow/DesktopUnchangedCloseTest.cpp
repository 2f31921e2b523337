// Windows the program filled for the user, in the real program on an X
// desktop: a procedure's Edit window and a table's designer, left as they
// were opened, go without a question on every road out (closing the window,
// Disconnect All, File > Exit); once the user has typed in the Edit window,
// closing it asks to save it.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopUnchangedCloseTest : public DesktopHarnessTest {};

// The sample database's Procedure folder read and opened, after the logon.
const std::vector<std::string> kProcedures = Steps(kLogOn, {
    "clickrow TarnSample",  // in the object tree
    "key Right",
    "clickrow TarnSample > Procedure",  // read
    "key Right",      // and opened on dbo.usp_CustomerOrders
});

// Edit on dbo.usp_CustomerOrders: a new window holds its script.
std::vector<std::string> EditProcedure(int window)
{
    return {"rclickrow TarnSample > Procedure > dbo.usp_CustomerOrders", "clickmenu 40 35",
            "see document in front: (embedded) - Untitled_" + std::to_string(window) + " - (New Query)"};
}

TEST_F(DesktopUnchangedCloseTest, AnEditWindowClosesWithoutAQuestionUntilItsTextIsChanged)
{
    std::vector<std::string> steps = Steps(kProcedures, EditProcedure(2));
    steps = Steps(steps, {
        "shot edit.xwd",
        "key ctrl+F4",  // nothing to ask: the window goes at once
        "see document in front: (embedded) - Untitled_1 - (New Query)",
    });
    steps = Steps(steps, EditProcedure(3));
    steps = Steps(steps, {
        "click 640 300",
        "type x",
        "key ctrl+F4",
        "see   Save changes to (embedded) - Untitled_3 - (New Query)?",
        "shot asked.xwd",
        "key n",
        "see document in front: (embedded) - Untitled_1 - (New Query)",
    });
    // Disconnect All with an Edit window and a designer, neither changed.
    steps = Steps(steps, EditProcedure(4));
    steps = Steps(steps, {
        "clickrow TarnSample > User Table",  // read
        "key Right",
        "rclickrow TarnSample > User Table > dbo.Customers",
        "clickmenu 47 65",  // Design
        "see document in front: Table Designer - dbo.Customers",
        "key alt+F4",
        "see connections: Total # of connections: 0",
        "shot disconnected.xwd",
        "close",
        "end",
    });
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"edit.xwd", "asked.xwd", "disconnected.xwd"})
        ExpectOnScreen(shot);
}

// File > Exit with an Edit window and a designer, neither changed: the
// program ends without a question.
TEST_F(DesktopUnchangedCloseTest, ExitAsksNothingOfUnchangedEditAndDesignWindows)
{
    std::vector<std::string> steps = Steps(kProcedures, EditProcedure(2));
    steps = Steps(steps, {
        "clickrow TarnSample > User Table",  // read
        "key Right",
        "rclickrow TarnSample > User Table > dbo.Customers",
        "clickmenu 47 65",  // Design
        "see document in front: Table Designer - dbo.Customers",
        "shot both.xwd",
        "key alt+f",
        "key x",  // Exit
        "end",
    });
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("both.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
