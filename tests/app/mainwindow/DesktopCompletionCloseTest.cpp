// The program closed from the desktop while the completion list is open in
// the query window's editor: the list goes, and the close asks about the
// unsaved text as it would without the list. No ends the program; Cancel
// keeps the window and its text.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopCompletionCloseTest : public DesktopHarnessTest {};

const std::string kCompletionCloseQuestion = "see   Save changes to (embedded) - Untitled_1 - (New Query)?";

// Typed into the Batch editor until the completion list holds the keys.
const std::vector<std::string> kCompletionListOpen = {
    "click 640 300",  // into the Batch editor
    "type select * from Orders",
    "see text: select * from Orders",
    "see focus: ListBox",  // the list is open
    "shot list.xwd",
};

TEST_F(DesktopCompletionCloseTest, TheWindowManagersCloseAsksAndNoEndsTheProgram)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCompletionListOpen), {
        "close",
        kCompletionCloseQuestion,
        "shot asked.xwd",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("asked.xwd");
}

// Cancel at the question of the desktop's close, then of Ctrl+F4 (each with
// the list open), keeps the window and its text, and the keys go on into
// the editor; File > Exit then asks again and No ends the program.
TEST_F(DesktopCompletionCloseTest, CancelAtTheQuestionKeepsTheWindowAndItsText)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCompletionListOpen), {
        "close",
        kCompletionCloseQuestion,
        "key Escape",  // Cancel
        "gone   &No",
        "see text: select * from Orders",
        "shot kept.xwd",
        "type , Ord",  // the keys are the editor's again: the list opens anew
        "see focus: ListBox",
        "key ctrl+F4",
        kCompletionCloseQuestion,
        "key Escape",
        "gone   &No",
        "see text: select * from Orders, Ord",
        "type ers",
        "see text: select * from Orders, Orders",
        "see focus: ListBox",
        "shot kept-again.xwd",
        "key alt+f",
        "key x",  // Exit
        kCompletionCloseQuestion,
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("kept.xwd");
    ExpectOnScreen("kept-again.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
