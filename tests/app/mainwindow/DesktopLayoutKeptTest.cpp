// The layout of toolbars and panes kept across what should not change it, on
// the real program's main window on an X desktop (see the harness): another
// copy on the same home that only starts and ends.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

// Whether the window texts show the pane named in view.
bool HasPane(const fs::path& texts, const std::string& name)
{
    std::istringstream lines(DesktopFileText(texts));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("pane: " + name + " ", 0) == 0 && line.find("out of view") == std::string::npos)
            return true;
    return false;
}

class DesktopLayoutKeptTest : public DesktopHarnessTest {
protected:
    // The home made by a first run, which leaves a layout in the settings.
    void HomeWithALayout()
    {
        const DesktopRun made = Run(Steps(kLogOn, {"close", "end"}));
        ASSERT_EQ("0\n", made.exit) << Report(made);
        ForgetRun();
    }
};

}  // namespace

// The first copy hides Output; meanwhile a second copy on the same home and
// settings starts, its logon cancelled, and ends at once. The first closes
// without a word of the other one changing the layout (the second only wrote
// it anew), and its own change is what the next start finds.
TEST_F(DesktopLayoutKeptTest, ACopyThatOnlyStartedAndEndedChangedNoLayout)
{
    HomeWithALayout();
    const DesktopRun run = Run(Steps(kLogOnAgain, {
        "shot shown.xwd",
        "save shown.txt",
        "key alt+2",  // Output hidden: this copy's own layout change
        "shot hidden.xwd",
        "save hidden.txt",
        "twin",
        "see2   Connect",
        "key Escape",
        "see2 active: Tarnwick",
        "key alt+f",
        "key x",
        "end2",
        "click 640 300",  // the first copy's query window
        "shot twin-ended.xwd",
        "close",
        "end",  // no box about the layout stands in the way
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ASSERT_TRUE(HasPane(folder / "shown.txt", "Output"));
    ASSERT_FALSE(HasPane(folder / "hidden.txt", "Output"));
    ExpectOnScreen("twin-ended.xwd");
    ForgetRun();
    const DesktopRun again = Run(Steps(kLogOnAgain, {"shot again.xwd", "close", "end"}));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    EXPECT_FALSE(HasPane(folder / "texts.txt", "Output"))
        << "Output stays hidden, as the first copy left it";
}

// As above, but the second copy hides the Object pane before it ends: the
// first, closed last, says that the other's layout gave way to its own, and
// the next start finds the first copy's layout.
TEST_F(DesktopLayoutKeptTest, ACopyThatChangedTheLayoutIsToldOfWhenTheOtherEndsLast)
{
    HomeWithALayout();
    const DesktopRun run = Run(Steps(kLogOnAgain, {
        "key alt+2",  // Output hidden
        "twin",
        "see2   Connect",
        "key Escape",
        "see2 active: Tarnwick",
        "key alt+v",
        "see2 window: ",  // the View menu is up
        "key j",          // the Object pane hidden: the other copy's change
        "key alt+f",
        "key x",
        "end2",
        "click 640 300",
        "close",
        "see   Another Tarnwick window that was closed earlier changed the layout of toolbars and panes. The "
        "layout of this window, closed last, has been kept; the other settings of both windows have been kept.",
        "shot told.xwd",
        "key Return",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("told.xwd");
    ForgetRun();
    const DesktopRun again = Run(Steps(kLogOnAgain, {"close", "end"}));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    EXPECT_FALSE(HasPane(folder / "texts.txt", "Output")) << "the first copy's layout";
    EXPECT_TRUE(HasPane(folder / "texts.txt", "Object")) << "the first copy's layout";
}

}  // namespace tw::desktoptest
