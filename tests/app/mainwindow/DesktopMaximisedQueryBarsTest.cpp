// The menu bar, the toolbars and the panes as the maximised query windows
// come and go, on the real program's main window on an X desktop (see the
// harness), in the three looks.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

class DesktopMaximisedQueryBarsTest : public DesktopMadeHomeTest {};

// The query window of the logon is maximised: its icon and caption buttons
// are on the menu bar. Closed (the last one), then a new one opened
// maximised in its place: the menu bar, every toolbar and every pane keep
// their rectangles, and the documents their room. The caption buttons were
// taller than the menu's row: the bar grew by three pixels with them and
// everything below it moved down and up again.
TEST_F(DesktopMaximisedQueryBarsTest, TheFramesBarsAndPanesStayAsTheLastQueryWindowClosesAndAnotherOpens)
{
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        const std::string lookName = look ? look : "classic";
        SCOPED_TRACE(lookName);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn,
                                          {"click 640 300", "shot maximised.xwd", "save maximised.txt", "key ctrl+F4",
                                           "gone query window: (embedded) - Untitled_1 - (New Query)",
                                           "shot none.xwd", "save none.txt", "key ctrl+n", "see   Connect", "key Return",
                                           "see query window: (embedded) - Untitled_2 - (New Query)",
                                           "click 640 300", "shot again.xwd", "save again.txt", "close", "end"}}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::string maximised = BarsAndPanes(folder / "maximised.txt");
        ASSERT_NE(std::string::npos, maximised.find("menu bar: ")) << maximised;
        ASSERT_NE(std::string::npos, maximised.find("toolbar: ")) << maximised;
        for (const char* texts : {"none.txt", "again.txt"}) {
            SCOPED_TRACE(texts);
            EXPECT_EQ(maximised, BarsAndPanes(folder / texts));
        }
        EXPECT_EQ(DocumentArea(folder / "maximised.txt"), DocumentArea(folder / "none.txt")) << "the documents' room";
        KeepShots(folder, "maximised-query-bars-" + lookName);
        ForgetRun();
    }
}

}  // namespace
}  // namespace tw::desktoptest
