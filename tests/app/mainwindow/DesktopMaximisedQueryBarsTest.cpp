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

// The document windows' icon's blue: the lines of its page.
constexpr uint32_t kDocumentIconBlue = 0x2F6FBF;

// Pixels of the document icon's blue on the menu bar's first button, where
// a maximised document window shows its icon.
int IconInkAtTheMenuBarsStart(const fs::path& folder, const std::string& name)
{
    const ShownPlace menu = PlaceIn(folder / (name + ".txt"), "menu bar: ");
    const DesktopShot shot = DesktopShot::Read(folder / (name + ".xwd"));
    return shot.CountNear(kDocumentIconBlue, 0, menu.left, menu.top, menu.left + 24, menu.top + menu.height);
}

// Each kind of document window maximised in turn: the query window of the
// logon, a table designer, the Process Monitor: each shows the document's
// icon at the menu bar's start, and a click there opens its system menu
// (no other window of ours is up meanwhile), whose Close closes it.
// The button drew nothing: the windows' class had only its large icon, and
// the menu bar asks for the small one.
TEST_F(DesktopMaximisedQueryBarsTest, EveryMaximisedDocumentWindowShowsItsIconAtTheMenuBarsStart)
{
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        const std::string lookName = look ? look : "classic";
        SCOPED_TRACE(lookName);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn,
                                          {"click 640 300", "see document: (embedded) - Untitled_1 - (New Query) (maximised)",
                                           "shot query.xwd", "save query.txt"},
                                          kDesignCustomers,
                                          {"see document in front: Table Designer - dbo.Customers",
                                           "see document: Table Designer - dbo.Customers (maximised)", "shot designer.xwd",
                                           "save designer.txt", "click 303 26", "click 350 70",  // Tools, Actived Process List
                                           "see document in front: Process Monitor",
                                           "see document: Process Monitor (maximised)", "shot monitor.xwd",
                                           "save monitor.txt",
                                           // the icon: the system menu drops down; its Close closes the window
                                           "click 10 26", "see window: ", "shot sysmenu.xwd", "save sysmenu.txt",
                                           "key c", "gone window: ", "gone document in front: Process Monitor",
                                           "close", "end"}}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        for (const char* window : {"query", "designer", "monitor"}) {
            SCOPED_TRACE(window);
            EXPECT_GT(IconInkAtTheMenuBarsStart(folder, window), 20) << "the document's icon";
        }
        KeepShots(folder, "maximised-icons-" + lookName);
        ForgetRun();
    }
}

}  // namespace
}  // namespace tw::desktoptest
