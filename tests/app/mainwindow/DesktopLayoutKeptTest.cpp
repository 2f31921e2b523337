// The layout of toolbars and panes kept across what should not change it, on
// the real program's main window on an X desktop (see the harness): another
// copy on the same home that only starts and ends, a print preview, a run on
// a smaller screen.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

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

// Another copy on the same home and settings, its logon cancelled, ended by
// File > Exit; then a click on the first copy's query window.
const std::vector<std::string> kTwinOnlyStartsAndEnds = {
    "twin", "see2   Connect", "key Escape", "see2 active: Tarnwick", "key alt+f", "key x", "end2", "click 640 300",
};

class DesktopLayoutKeptTest : public DesktopMadeHomeTest {
protected:
    // The home made by a first run, which leaves a layout in the settings.
    void HomeWithALayout()
    {
        const DesktopRun made = Run(Steps(kLogOn, {"close", "end"}));
        ASSERT_EQ("0\n", made.exit) << Report(made);
        ForgetRun();
    }

    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopHarnessTest::TearDown();
    }

    // The main window restored and made 1200 x 850 by its corner, then the
    // `leaving` steps and the end. The next start opens it maximised and
    // `restore` gives it the size and place the user left it at.
    void ExpectTheUsersSizeBackAfterARestart(const std::vector<std::string>& leaving, const std::string& restore)
    {
        const std::vector<std::string> sizing = {
            "click 70 124",  // the object tree's top item, where no caret blinks
            "click 1251 8",  // the main window's restore button
            "drag 1276 1020 900 700 1196 846",  // its corner: 1200 x 850
            "click 70 124",
            "shot sized.xwd",
        };
        const DesktopRun made = Run(Steps({kLogOn, sizing, leaving, {"close", "end"}}));
        ASSERT_EQ("0\n", made.exit) << Report(made);
        ForgetRun();
        const DesktopRun again = Run(Steps(kLogOnAgain, {
            "click 70 124",
            "shot maximised.xwd",
            restore,
            "click 70 124",
            "shot restored.xwd",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        ExpectOnScreen("restored.xwd");
        const DesktopShot sized = DesktopShot::Read(folder / "sized.xwd");
        const DesktopShot maximised = DesktopShot::Read(folder / "maximised.xwd");
        const DesktopShot restored = DesktopShot::Read(folder / "restored.xwd");
        // Beside and below the window of the user's size lies the bare desktop.
        EXPECT_FALSE(maximised.Area(1205, 0, 1280, 1024) == sized.Area(1205, 0, 1280, 1024)) << "started maximised";
        EXPECT_TRUE(restored.Area(1205, 0, 1280, 1024) == sized.Area(1205, 0, 1280, 1024))
            << "as wide as the user left it";
        EXPECT_TRUE(restored.Area(0, 855, 1280, 1024) == sized.Area(0, 855, 1280, 1024))
            << "as tall as the user left it";
        EXPECT_TRUE(restored.Area(0, 0, 1190, 30) == sized.Area(0, 0, 1190, 30)) << "where the user left it";
    }

    // The Object pane's width in the window texts saved under that name.
    int ObjectWidth(const std::string& name) const
    {
        const std::map<std::string, PanePlace> panes = PanesIn(folder / name);
        const auto object = panes.find("Object");
        EXPECT_NE(panes.end(), object) << name << ": " << Describe(panes);
        return object == panes.end() ? -1 : object->second.width;
    }

    // What the user arranged before pinning a pane, and where to reach it.
    struct Arranged {
        const char* name;
        const char* look;  // none: the classic one
        std::vector<std::string> arrange;
        const char* pane;     // the pane in front, whose button slides its group out
        const char* pin;      // its pin, docked
        const char* button;   // its button on the strip
        const char* slidPin;  // its pin, slid out
    };

    // On a screen of 1400 x 900 the user arranges the panes, pins one, ends
    // the program by File > Exit and starts it again; slid out from its
    // button and unpinned by its pin, the pane is back where it was docked
    // before the pin, as large, and the other panes and the documents are as
    // they were.
    void ExpectTheArrangementBackAfterAPinnedRestart(const Arranged& each)
    {
        SCOPED_TRACE(each.name);
        ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
        HomeInLook(each.look);
        if (HasFatalFailure())
            return;
        const DesktopRun arranged = Run(Steps({each.look ? kLogOnAgain : kLogOn, each.arrange,
                                               {"click 640 300", "shot docked.xwd", "save docked.txt"},
                                               PinnedSteps(each.pane, each.pin, "640 300"),
                                               {"save pinned.txt", "key alt+f", "key x", "end"}}));
        ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
        ForgetRun();
        const DesktopRun again = Run(Steps({kLogOnAgain,
                                            {"see auto-hidden pane: " + std::string(each.pane) + " in",
                                             "click 640 300", "shot started.xwd", "save started.txt"},
                                            UnpinnedSteps(each.pane, each.button, each.slidPin, "640 300", "out.xwd"),
                                            {"close", "end"}}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        {
            SCOPED_TRACE("pinned, before and after the restart");
            ExpectSameLayout(folder, "pinned.txt", "started.txt");
        }
        const DesktopShot back = DesktopShot::Read(folder / "back.xwd");
        EXPECT_EQ(1400, back.width) << "the whole screen";
        EXPECT_GT(back.Count(kActiveCaption), 20) << "our active window on it";
        ExpectSameLayout(folder, "docked.txt", "back.txt");
        KeepShots(folder, each.name);
    }
};

}  // namespace

// The first copy hides Output; meanwhile a second copy on the same home and
// settings starts, its logon cancelled, and ends at once. The first closes
// without a word of the other one changing the layout (the second only wrote
// it anew), and its own change is what the next start finds. The same on a
// fresh home, where neither copy found a settings file: the second wrote the
// layout it started with, and the first was told that it had changed it.
TEST_F(DesktopLayoutKeptTest, ACopyThatOnlyStartedAndEndedChangedNoLayout)
{
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "a fresh home" : "a home with a layout");
        FreshHomeInLook(nullptr);
        if (!fresh)
            HomeWithALayout();
        const DesktopRun run = Run(Steps(Steps(Steps(fresh ? kLogOn : kLogOnAgain, {
            "shot shown.xwd",
            "save shown.txt",
            "key alt+2",  // Output hidden: this copy's own layout change
            "shot hidden.xwd",
            "save hidden.txt",
        }), kTwinOnlyStartsAndEnds), {
            "shot twin-ended.xwd",
            "close",
            "end",  // no box about the layout stands in the way
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ASSERT_TRUE(HasPane(folder / "shown.txt", "Output"));
        ASSERT_FALSE(HasPane(folder / "hidden.txt", "Output"));
        ExpectOnScreen("twin-ended.xwd");
        KeepShots(folder, fresh ? "fresh" : "made");
        ForgetRun();
        const DesktopRun again = Run(Steps(kLogOnAgain, {"shot again.xwd", "close", "end"}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        EXPECT_FALSE(HasPane(folder / "texts.txt", "Output"))
            << "Output stays hidden, as the first copy left it";
    }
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

// Depot and Output dragged into the right column, which holds three panes
// then (Output, Snippets, Depot); Print Preview opened and closed: every pane
// is where it was and as large. The panes of the column came back with other
// heights, the top one some 200 px taller.
TEST_F(DesktopLayoutKeptTest, APrintPreviewLeavesThePanesAsTheyWere)
{
    const DesktopRun run = Run(Steps({kLogOn, {
        "drag 95 991 95 900 400 600 1100 600 1230 800 1230 801",  // Depot by its tab, below Snippets
        "drag 300 913 600 700 1100 500 1230 400 1230 401",        // Output by its caption, above Snippets
        "click 70 124",  // the object tree's top item, where no caret blinks
        "shot before.xwd",
        "save before.txt",
        "click 640 300",
        "key alt+f",
        "key v",  // Print Preview
        "see status: Page 1",
        "shot preview.xwd",
        "key alt+c",
        "gone status: Page 1",
        "click 70 124",
    }, ShotAndEnd("after")}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    const std::map<std::string, PanePlace> before = PanesIn(folder / "before.txt");
    ASSERT_EQ(3u, before.size()) << Describe(before);
    ASSERT_GT(before.at("Output").left, 1100) << "Output in the right column: " << Describe(before);
    ASSERT_GT(before.at("Depot").left, 1100) << "Depot in the right column: " << Describe(before);
    ExpectOnScreen("after.xwd");
    EXPECT_EQ(Describe(before), Describe(PanesIn(folder / "after.txt")));
}

// A run on a screen of 800 x 600 between two on 1400 x 900, where the user
// made the Object pane wider. The small screen squeezes the panes; what the
// user did there decides what the next large run finds.
TEST_F(DesktopLayoutKeptTest, ARunOnASmallerScreenGivesThePanesBackUnlessTheUserChangedThem)
{
    struct SmallRun {
        const char* name;
        std::vector<std::string> steps;
        bool paneChanged;  // the user sized the Object pane there
    };
    const SmallRun smallRuns[] = {
        {"NothingTouched", {}, false},
        {"MainWindowSizedAndBack", {"size 700 500", "size 800 600"}, false},
        {"MainWindowLeftSmaller", {"size 700 500"}, false},
        {"ObjectSized", {"drag 392 300 350 300 300 300 290 300"}, true},
    };
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookOff2003"}) {
        for (const SmallRun& small : smallRuns) {
            SCOPED_TRACE(std::string(look ? look : "classic") + " " + small.name);
            ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
            // The run that widens the pane is the same for every small run
            // after it: made once a look, its home kept for the others.
            const std::string sizedHome = std::string(look ? look : "classic") + "-sized";
            if (!HomeKeptAs(sizedHome)) {
                HomeInLook(look);
                if (HasFatalFailure())
                    return;
                const DesktopRun sized = Run(Steps({look ? kLogOnAgain : kLogOn, {
                    "drag 199 400 300 400 450 400 504 400",  // the Object pane's right edge
                    "click 70 124",  // the object tree's top item, where no caret blinks
                }, ShotAndEnd("sized")}));
                ASSERT_EQ("0\n", sized.exit) << Report(sized);
                KeepHome(sizedHome);
                ForgetRun();
            }
            ::setenv("TW_XVFB_SCREEN", "800x600x24", 1);
            const DesktopRun smallRun = Run(Steps(Steps(kLogOnAgain, {"save small-start.txt"}), Steps(small.steps, {
                "click 70 124",
                "shot small.xwd",
                "save small.txt",
                "close",
                "end",
            })));
            ASSERT_EQ("0\n", smallRun.exit) << Report(smallRun);
            ForgetRun();
            ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
            const DesktopRun again = Run(Steps(kLogOnAgain, {"click 70 124", "shot again.xwd", "save again.txt", "close",
                                                             "end"}));
            ASSERT_EQ("0\n", again.exit) << Report(again);
            const DesktopShot shot = DesktopShot::Read(folder / "again.xwd");
            EXPECT_EQ(1400, shot.width) << "the whole screen";
            EXPECT_GT(shot.Count(kActiveCaption), 20) << "our active window on it";
            KeepShots(folder, std::string(look ? look : "classic") + "-" + small.name);
            const int made = ObjectWidth("sized.txt");
            ASSERT_GT(made, 480) << "the user made the Object pane wider";
            ASSERT_LT(ObjectWidth("small-start.txt"), made) << "the small screen squeezed it";
            if (small.paneChanged) {
                EXPECT_NE(ObjectWidth("small-start.txt"), ObjectWidth("small.txt")) << "the user sized it there";
                EXPECT_EQ(ObjectWidth("small.txt"), ObjectWidth("again.txt")) << "as the user left it on the small screen";
            } else {
                EXPECT_EQ(made, ObjectWidth("again.txt")) << "as the user left it on the large screen";
            }
        }
    }
}

// On a screen of 400 x 300, which cuts the columns of panes to fit, the user
// docks Depot below Snippets, floats the Object pane by its caption and hides
// Output from the View menu, and ends. The next start on 1280 x 1024 finds
// each as the user left it, the columns as wide as the large screen had them.
// It gave back the panes of the start before, Output shown and Object docked.
TEST_F(DesktopLayoutKeptTest, WhatTheUserDidToThePanesOnASmallScreenStaysAtTheNextLargeStart)
{
    const DesktopRun first = Run(Steps(kLogOn, {"save made.txt", "close", "end"}));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    ForgetRun();
    ::setenv("TW_XVFB_SCREEN", "400x300x24", 1);
    const DesktopRun small = Run(Steps({kLogOnAgain, {
        "save small-start.txt",
        "drag 95 267 95 240 200 200 350 200 365 210 365 211",  // Depot by its tab onto Snippets' lower half
        "dblclick 20 123",                                     // the Object pane's caption: floated
        "key alt+v",
        "see window: ",  // the View menu is up
        "key o",         // Output hidden
        "gone window: ",
    }, ShotAndEnd("small")}));
    ASSERT_EQ("0\n", small.exit) << Report(small);
    ExpectPaintClean(small);
    ForgetRun();
    ::unsetenv("TW_XVFB_SCREEN");
    const DesktopRun again = Run(Steps({kLogOnAgain, {
        "shot again.xwd",
        "save again.txt",
        "key alt+v",
        "see window: ",
        "key o",  // Output shown again
        "gone window: ",
    }, ShotAndEnd("shown")}));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
    ExpectOnScreen("again.xwd");
    KeepShots(folder, "small-screen-changes");

    const std::map<std::string, PanePlace> start = PanesIn(folder / "small-start.txt");
    const std::map<std::string, PanePlace> changed = PanesIn(folder / "small.txt");
    ASSERT_EQ(1u, start.count("Output")) << Describe(start);
    ASSERT_EQ(1u, changed.count("Depot")) << Describe(changed);
    ASSERT_GT(changed.at("Depot").left, 250) << "Depot in the right column: " << Describe(changed);
    ASSERT_TRUE(DesktopHasLine(DesktopFileText(folder / "small.txt"), "window: Object")) << "the Object pane floats";
    ASSERT_FALSE(HasPane(folder / "small.txt", "Output"));

    const std::map<std::string, PanePlace> large = PanesIn(folder / "again.txt");
    EXPECT_FALSE(HasPane(folder / "again.txt", "Output")) << "Output stays hidden: " << Describe(large);
    EXPECT_TRUE(DesktopHasLine(DesktopFileText(folder / "again.txt"), "window: Object"))
        << "the Object pane still floats: " << Describe(large);
    ASSERT_EQ(1u, large.count("Depot")) << Describe(large);
    EXPECT_GT(large.at("Depot").left, 1000) << "Depot still in the right column: " << Describe(large);
    EXPECT_EQ(100, large.at("Depot").width) << "the right column as wide as the large screen has it";
    // Shown again, Output has the height the large screen gave it, not the
    // one the small screen cut it to before it was hidden.
    const std::map<std::string, PanePlace> made = PanesIn(folder / "made.txt");
    const std::map<std::string, PanePlace> shown = PanesIn(folder / "shown.txt");
    ASSERT_EQ(1u, shown.count("Output")) << Describe(shown);
    ASSERT_LT(start.at("Output").height, made.at("Output").height) << "the small screen cut Output";
    EXPECT_EQ(made.at("Output").height, shown.at("Output").height) << Describe(shown);
}

// A fresh home started on a screen of 400 x 300, then on 1280 x 1024. What
// the small screen squeezed was the program's own layout, not the user's:
// unless the user changed something there, the large start lays toolbars and
// panes out as a fresh home does on it. It brought the squeezed layout back,
// the Object pane 138 px wide instead of 194, Output 81 px high instead of
// 100 and the toolbars in another order.
TEST_F(DesktopLayoutKeptTest, TheLayoutASmallScreenSqueezedOnAFreshHomeGivesWayOnALargerOne)
{
    struct FreshSmallRun {
        const char* look;  // none: the classic one
        int smallRuns;     // started and ended on the small screen, one after the other
        std::vector<std::string> steps;  // what the user did there, on the first
    };
    const FreshSmallRun cases[] = {
        {nullptr, 1, {}},
        {"APPLookOff2003", 2, {}},
        {nullptr, 1, {"key alt+v", "see window: ", "key o", "gone window: "}},  // Output hidden
    };
    for (const FreshSmallRun& fresh : cases) {
        const std::string name = std::string(fresh.look ? fresh.look : "classic") + "-" +
                                 std::to_string(fresh.smallRuns) + (fresh.steps.empty() ? "" : "-changed");
        SCOPED_TRACE(name);
        ::unsetenv("TW_XVFB_SCREEN");
        HomeInLook(fresh.look);
        if (HasFatalFailure())
            return;
        const std::vector<std::string>& logOn = fresh.look ? kLogOnAgain : kLogOn;
        const DesktopRun large = Run(Steps({logOn, {"click 70 124"}, ShotAndEnd("large")}));
        ASSERT_EQ("0\n", large.exit) << Report(large);
        HomeInLook(fresh.look);
        ::setenv("TW_XVFB_SCREEN", "400x300x24", 1);
        for (int round = 0; round < fresh.smallRuns; ++round) {
            const std::vector<std::string> none;
            const DesktopRun small =
                Run(Steps({round == 0 ? logOn : kLogOnAgain, round == 0 ? fresh.steps : none, ShotAndEnd("small")}));
            ASSERT_EQ("0\n", small.exit) << Report(small);
            ForgetRun();
        }
        ::unsetenv("TW_XVFB_SCREEN");
        const DesktopRun again = Run(Steps({kLogOnAgain, {"click 70 124"}, ShotAndEnd("again")}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        ExpectOnScreen("again.xwd");
        KeepShots(folder, name);
        const std::map<std::string, PanePlace> small = PanesIn(folder / "small.txt");
        ASSERT_EQ(1u, small.count("Object")) << Describe(small);
        ASSERT_LT(small.at("Object").width, ObjectWidth("large.txt")) << "the small screen squeezed the Object pane";
        if (fresh.steps.empty()) {
            EXPECT_EQ(BarsAndPanes(folder / "large.txt"), BarsAndPanes(folder / "again.txt"));
            EXPECT_EQ(DocumentArea(folder / "large.txt"), DocumentArea(folder / "again.txt")) << "the documents' room";
        } else {
            // The layout the user changed stays whole, as it was saved there.
            EXPECT_FALSE(HasPane(folder / "again.txt", "Output")) << "as the user left it";
            EXPECT_NE(ObjectWidth("large.txt"), ObjectWidth("again.txt")) << "not laid out anew";
        }
    }
}

// The main window restored, made 1200 x 850 by its corner and maximised
// again, then the program ended. The next start opens it maximised; Restore
// gives it the size and place the user left it at. It gave a window as large
// as the screen.
TEST_F(DesktopLayoutKeptTest, RestoreAfterARestartGivesTheMainWindowTheUsersOwnSize)
{
    ExpectTheUsersSizeBackAfterARestart({"click 1167 8"},  // maximised again
                                        "click 1251 8");   // the restore button
}

// The main window restored and made 1200 x 850 by its corner, the program
// ended so. The next start opens it maximised, as the program always starts;
// a double click on its title gives it the size and place the user left it
// at. It gave a window as large as the screen.
TEST_F(DesktopLayoutKeptTest, AMainWindowLeftRestoredGetsItsSizeBackAfterARestart)
{
    ExpectTheUsersSizeBackAfterARestart({}, "dblclick 600 8");  // the title
}

// The left group (Object in front, Depot behind) pinned, Depot slid out from
// its button and closed by its X, the program ended by File > Exit. At the
// next start Object is unpinned and View brings Depot back: the group's tabs
// read "Object | Depot" as they did, Depot in front, the group where it was.
// They read "Depot | Object": the restart lost Depot's place among the tabs.
TEST_F(DesktopLayoutKeptTest, APaneClosedOutOfAPinnedGroupComesBackAtItsPlaceAmongTheTabsAcrossARestart)
{
    constexpr int kTabStrip[] = {0, 975, 200, 1004};  // below the group, above the status bar
    const DesktopRun made = Run(Steps(kLogOn, {
        "click 95 991",  // Depot's tab: Depot in front, as View will bring it
        "click 640 300",
        "shot reference.xwd",
        "click 35 991",  // Object's tab: Object in front again
        "click 640 300",
        "click 176 101",  // the group's pin
        "click 640 300",
        "see auto-hidden pane: Object in",
        "hover 10 188",  // Depot's button on the left strip
        "see auto-hidden pane: Depot out",
        "click 212 101",  // the X of Depot slid out
        "none auto-hidden pane: Depot",
        "click 640 300",
        "shot closed.xwd",
        "key alt+f",
        "key x",  // Exit
        "end",
    }));
    ASSERT_EQ("0\n", made.exit) << Report(made);
    ForgetRun();
    const DesktopRun again = Run(Steps({kLogOnAgain, {
        "see auto-hidden pane: Object in",
        "hover 10 115",  // Object's button
        "see auto-hidden pane: Object out",
        "click 195 101",  // its pin
        "none auto-hidden pane: ",
        "click 640 300",
        "key alt+v",
        "see window: ",  // the View menu is up
        "key d",  // Depot
        "click 640 300",
    }, ShotAndEnd("shown")}));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
    ExpectOnScreen("shown.xwd");
    EXPECT_TRUE(HasPane(folder / "shown.txt", "Depot"));
    const DesktopShot reference = DesktopShot::Read(folder / "reference.xwd");
    const DesktopShot shown = DesktopShot::Read(folder / "shown.xwd");
    EXPECT_TRUE(reference.Area(kTabStrip[0], kTabStrip[1], kTabStrip[2], kTabStrip[3]) ==
                shown.Area(kTabStrip[0], kTabStrip[1], kTabStrip[2], kTabStrip[3]))
        << "the tabs as they were, Depot in front";
    KeepShots(folder, "tabs");
}

// The Object group docked below Snippets and made taller by the split
// between them, pinned across a restart: unpinned, it is as tall as the user
// made it. It came back at the height the dock had given it, some 105 px
// shorter.
TEST_F(DesktopLayoutKeptTest, AGroupMadeTallerAndPinnedAcrossARestartComesBackAsTall)
{
    const std::vector<std::string> objectBelowSnippetsTaller = {
        "drag 20 101 200 300 800 500 1200 600 1330 600 1330 601",  // the Object group by its caption, below Snippets
        "drag 1330 431 1330 400 1330 350 1330 331",                // the split between them, 100 px up
    };
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookNet"})
        ExpectTheArrangementBackAfterAPinnedRestart(
            {look ? look : "classic", look, objectBelowSnippetsTaller, "Object", "1375 342", "1390 135", "1353 101"});
}

// Output docked at the screen's right edge, a column of its own outside
// Snippets, pinned across a restart: unpinned, it is back outside Snippets.
// It came back inside it, between Snippets and the documents.
TEST_F(DesktopLayoutKeptTest, AColumnPinnedAcrossARestartComesBackOnItsSideOfTheOthers)
{
    const std::vector<std::string> outputAtTheRightEdge = {
        "drag 300 789 600 600 1200 450 1390 450 1396 450 1396 451",  // Output by its caption, to the screen's right edge
    };
    const std::vector<std::string> outputInsideSnippets = {
        "drag 300 789 600 600 1100 450 1280 450 1290 450 1290 451",  // Output by its caption, to the documents' right edge
    };
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookOff2003"}) {
        const std::string name = look ? look : "classic";
        ExpectTheArrangementBackAfterAPinnedRestart(
            {(name + "-outside").c_str(), look, outputAtTheRightEdge, "Output", "1375 101", "1390 135", "1353 101"});
        ExpectTheArrangementBackAfterAPinnedRestart(
            {(name + "-inside").c_str(), look, outputInsideSnippets, "Output", "1271 101", "1390 135", "1353 101"});
    }
}

// Columns at a side, one of them pinned across a restart: while pinned the
// others stand as they stood before the restart, and unpinned it is back
// among them at its place. At the right, Output | Object | Snippets: the
// Object group docked inside Snippets first and Output inside it then. With
// the Object group pinned from the middle, Output came back outside Snippets
// at the screen's edge: the group, docked at the left by the program until
// the layout pinned it, was taken for a column standing there, and Output's
// column was put in front of it and so of Snippets. At the left, Output
// docked at the screen's edge outside the Object group.
TEST_F(DesktopLayoutKeptTest, APinnedColumnAmongOthersComesBackAtItsPlace)
{
    const std::vector<std::string> rightOutputObjectSnippets = {
        "drag 20 101 300 400 700 400 1200 450 1292 450 1292 451",    // the Object group inside Snippets
        "drag 300 789 600 600 1000 450 1085 450 1092 450 1092 451",  // Output inside the Object group
    };
    const std::vector<std::string> leftOutputObject = {
        "drag 300 789 300 600 100 450 4 450 2 450 2 451",  // Output at the screen's left edge
    };
    struct Pinned {
        const char* name;
        const std::vector<std::string>* arrange;
        const char* pane;
        const char* pin;
        const char* button;
        const char* slidPin;
    };
    const Pinned cases[] = {
        {"right-middle", &rightOutputObjectSnippets, "Object", "1268 101", "1390 135", "1353 101"},
        {"right-inner", &rightOutputObjectSnippets, "Output", "1067 101", "1390 135", "1353 101"},
        {"left-outer", &leftOutputObject, "Output", "76 101", "10 130", "97 101"},
        {"left-inner", &leftOutputObject, "Object", "281 101", "10 115", "195 101"},
    };
    for (const char* look : {"APPLookOff2003", "APPLookVS", static_cast<const char*>(nullptr)})
        for (const Pinned& each : cases) {
            const std::string name = std::string(look ? look : "classic") + "-" + each.name;
            ExpectTheArrangementBackAfterAPinnedRestart(
                {name.c_str(), look, *each.arrange, each.pane, each.pin, each.button, each.slidPin});
        }
}

// A group or a pane docked by its caption at the screen's right edge, a
// column of its own outside Snippets, pinned across a restart: unpinned, it
// is back outside Snippets. The Object group came back inside it, between
// Snippets and the documents.
TEST_F(DesktopLayoutKeptTest, APinnedColumnOutsideSnippetsComesBackOutsideIt)
{
    const std::vector<std::string> objectAtTheRightEdge = {
        "drag 60 102 300 300 900 300 1300 300 1399 300 1399 301",  // the Object group by its caption
    };
    for (const char* look : {"APPLookOff2003", "APPLookVS", static_cast<const char*>(nullptr)}) {
        const std::string name = std::string(look ? look : "classic") + "-object";
        ExpectTheArrangementBackAfterAPinnedRestart(
            {name.c_str(), look, objectAtTheRightEdge, "Object", "1375 102", "1390 135", "1353 102"});
    }
}

// Output docked by its caption at the screen's right edge, a column of its
// own outside Snippets, floated by a double click on its caption and the
// program ended so: after a restart a double click on the floating caption
// docks it back outside Snippets as it was, the other panes as they were.
// It docked inside Snippets, between it and the documents.
TEST_F(DesktopLayoutKeptTest, AFloatedColumnDocksBackOutsideSnippetsAfterARestart)
{
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    for (const char* look : {"APPLookVS", "APPLookOff2003", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(look ? look : "classic");
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn, {
            "drag 300 789 600 600 1200 300 1390 300 1399 300 1399 301",  // Output by its caption, to the right edge
            "click 640 300",
            "shot docked.xwd",
            "save docked.txt",
            "dblclick 1350 102",  // its caption: it floats where it was
            "click 640 300",
            "shot floated.xwd",
            "key alt+f",
            "key x",
            "end",
        }}));
        ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
        ForgetRun();
        const DesktopRun again = Run(Steps({kLogOnAgain, {
            "click 640 300",
            "shot started.xwd",
            "dblclick 1350 102",  // the floating caption
            "click 640 300",
        }, ShotAndEnd("back")}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        const DesktopShot back = DesktopShot::Read(folder / "back.xwd");
        EXPECT_EQ(1400, back.width) << "the whole screen";
        EXPECT_GT(back.Count(kActiveCaption), 20) << "our active window on it";
        ExpectSameLayout(folder, "docked.txt", "back.txt");
        KeepShots(folder, look ? look : "classic");
    }
}

// In the right column beside Snippets, the Object group and Output: one of
// them floated by a double click on its caption (a tab of the group by its
// tab), the program ended so and started once or twice: a double click on
// the floating caption docks it back at its place in the column, or among
// the group's tabs at its tab's place, the other panes and the documents as
// they were. A group docked at the screen's left edge, and a pane was drawn
// blank, its contents at their floating size. With the group closed
// meanwhile, Output docks back below Snippets, in view. Output pinned and
// unpinned below Snippets before it floated docked back above Snippets.
// Output where it starts, at the bottom beside Object, docked back across the
// whole window under Object, which it cut short.
TEST_F(DesktopLayoutKeptTest, AFloatedPaneDocksBackAtItsPlaceInTheColumnItSharedAfterARestart)
{
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    struct Place {
        const char* name;
        std::vector<std::string> arrange;
        const char* caption;   // what floats: its caption docked there, or its tab
        const char* floating;  // its floating frame's caption, where it floats from there
        int restarts;
        std::vector<std::string> meanwhile;  // after the last start, before the double click
        std::vector<std::string> then;       // after it
        bool bOutputTop = false;             // Output the column's first pane
        bool bRightColumn = true;            // Output in the right column, else in its row at the bottom
    };
    const char* const objectBelow = "drag 20 101 200 300 800 500 1200 600 1330 600 1330 601";
    const std::vector<std::string> above = {objectBelow, "drag 300 789 600 600 1100 300 1330 150 1330 104 1330 105"};
    const std::vector<std::string> between = {objectBelow, "drag 300 789 600 600 1100 300 1330 400 1330 440 1330 441"};
    // Output below Snippets, then the group between them.
    const std::vector<std::string> groupBetween = {"drag 300 789 600 600 1100 300 1330 600 1330 601 1330 602",
                                                   "drag 20 101 200 300 800 500 1200 600 1330 440 1330 441"};
    // Then Output, the column's last part, pinned by its pin, slid out from its button and unpinned.
    const std::vector<std::string> pinnedRound = Steps({groupBetween, PinnedSteps("Output", "1375 790", "640 300"),
                                                        UnpinnedSteps("Output", "1390 130", "1353 101", "640 300")});
    const Place places[] = {
        {"bottom", groupBetween, "1330 790", "1330 793", 1, {}, {}},  // Output, its room given to both above it
        {"pinned", pinnedRound, "1330 790", "1330 793", 1, {}, {}},    // as at the bottom, after a pin round
        {"above", above, "1330 102", "1330 105", 1, {}, {}, true},
        {"between", between, "1330 392", "1330 395", 1, {}, {}},
        {"group", groupBetween, "1330 444", "1250 446", 1, {}, {}},
        {"tab", between, "1370 867", "1250 521", 1, {}, {"click 1327 867"}},  // then the Object tab in front
        {"twice", between, "1330 392", "1330 395", 2, {}, {}},
        // Output where it starts, alone at the bottom between Object and the
        // window's right edge (in a look that groups it there, the group).
        {"default", {}, "300 789", "300 792", 1, {}, {}, false, false},
        {"alone", between, "1330 392", "1330 395", 1,
         {"key alt+v", "see window: ", "key j", "none pane: Object", "key alt+v", "see window: ", "key d",
          "none pane: Depot"}, {}},  // the group closed
    };
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"})
        for (const Place& each : places) {
            const std::string name = std::string(look ? look : "classic") + "-" + each.name;
            SCOPED_TRACE(name);
            HomeInLook(look);
            if (HasFatalFailure())
                return;
            const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn, each.arrange, {
                "click 640 300",
                "shot docked.xwd",
                "save docked.txt",
                std::string("dblclick ") + each.caption,  // it floats where it was
                "click 640 300",
                "shot floated.xwd",
                "save floated.txt",
                "key alt+f",
                "key x",
                "end",
            }}));
            ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
            EXPECT_NE(Describe(PanesIn(folder / "docked.txt")), Describe(PanesIn(folder / "floated.txt")))
                << "it floated";
            const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
            ASSERT_EQ(1u, docked.count("Output")) << Describe(docked);
            ASSERT_EQ(1u, docked.count("Object")) << Describe(docked);
            if (each.bRightColumn) {
                EXPECT_NEAR(docked.at("Object").left, docked.at("Output").left, 4)
                    << "Output in the right column: " << Describe(docked);
                EXPECT_EQ(each.bOutputTop, docked.at("Output").top < 150)
                    << "Output above Snippets: " << Describe(docked);
            } else {
                EXPECT_GT(docked.at("Output").left, docked.at("Object").left + 100)
                    << "Output beside Object, not under it: " << Describe(docked);
            }
            for (int i = 1; i < each.restarts; i++) {
                ForgetRun();
                const DesktopRun between = Run(Steps({kLogOnAgain, {"click 640 300", "key alt+f", "key x", "end"}}));
                ASSERT_EQ("0\n", between.exit) << Report(between);
            }
            ForgetRun();
            const DesktopRun again = Run(Steps({kLogOnAgain, {
                "click 640 300",
                "shot started.xwd",
                "save started.txt",
            }, each.meanwhile, {
                "click 640 300",
                "save before.txt",
                std::string("dblclick ") + each.floating,
            }, each.then, {"click 640 300"}, ShotAndEnd("back")}));
            ASSERT_EQ("0\n", again.exit) << Report(again);
            ExpectPaintClean(again);
            KeepShots(folder, name);
            const DesktopShot back = DesktopShot::Read(folder / "back.xwd");
            EXPECT_EQ(1400, back.width) << "the whole screen";
            EXPECT_GT(back.Count(kActiveCaption), 20) << "our active window on it";
            EXPECT_NE(Describe(PanesIn(folder / "before.txt")), Describe(PanesIn(folder / "back.txt")))
                << "docked by the double click";
            if (each.meanwhile.empty()) {
                ExpectSameLayout(folder, "docked.txt", "back.txt");
                continue;
            }
            const std::map<std::string, PanePlace> alone = PanesIn(folder / "back.txt");
            ASSERT_EQ(1u, alone.count("Output")) << Describe(alone);
            EXPECT_EQ(0u, alone.count("Object")) << Describe(alone);
            const PanePlace output = alone.at("Output");
            EXPECT_EQ(docked.at("Output").left, output.left) << "in the right column: " << Describe(alone);
            EXPECT_EQ(1400, output.left + output.width) << Describe(alone);
            EXPECT_GT(output.top, 150) << "below Snippets: " << Describe(alone);
            EXPECT_LE(output.top + output.height, 900) << Describe(alone);
        }
}

// Output docked by its caption at the screen's right edge, a column of its
// own outside Snippets; the main window restored and made about 1000 x 700
// by its corner, Output dragged away and docked again at that window's right
// edge, floated there by a double click on its caption, the program ended
// so. It starts maximised: a double click on the floating caption docks
// Output back outside Snippets, the panes and the documents as before the
// window was restored, though its place was last taken in the smaller window.
TEST_F(DesktopLayoutKeptTest, AColumnFloatedInARestoredWindowDocksBackOutsideSnippetsInTheMaximisedOne)
{
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    for (const char* look : {"APPLookVS", "APPLookOff2003", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(look ? look : "classic");
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn, {
            "drag 300 789 600 600 1200 300 1390 300 1399 300 1399 301",  // Output by its caption, to the right edge
            "click 640 300",
            "shot docked.xwd",
            "save docked.txt",
            "dblclick 600 8",                            // the title: restored
            "drag 1396 896 1200 800 1000 700 1001 701",  // its corner: about 1000 x 700
            "click 640 300",
            "shot restored.xwd",
            "save restored.txt",
            "drag 930 106 700 300 300 500 300 600",                  // Output dragged away, floating
            "drag 300 597 600 400 900 300 995 300 1002 300 1002 301",  // and docked at this window's right edge
            "click 640 300",
            "shot redocked.xwd",
            "save redocked.txt",
            "dblclick 930 106",  // Output's caption: it floats where it floated before
            "click 640 300",
            "shot floated.xwd",
            "key alt+f",
            "key x",
            "end",
        }}));
        ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
        // Output's column at the window's right edge, from the toolbar rows down.
        for (const char* texts : {"restored.txt", "redocked.txt"})
            EXPECT_NE(std::string::npos, DesktopFileText(folder / texts)
                                             .find("\npane: Output 901," + std::to_string(BarsBottom(folder / texts)) +
                                                   " 100 x "))
                << texts << ": Output outside Snippets in the restored window:\n" << BarsAndPanes(folder / texts);
        ForgetRun();
        const DesktopRun again = Run(Steps({kLogOnAgain, {
            "click 640 300",
            "shot started.xwd",
            "dblclick 300 597",  // the floating caption
            "click 640 300",
        }, ShotAndEnd("back")}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        const DesktopShot back = DesktopShot::Read(folder / "back.xwd");
        EXPECT_EQ(1400, back.width) << "the whole screen";
        EXPECT_GT(back.Count(kActiveCaption), 20) << "our active window on it";
        ExpectSameLayout(folder, "docked.txt", "back.txt");
        KeepShots(folder, look ? look : "classic");
    }
}

// The Object group docked on the lower half of Snippets, then the main
// window restored, made some 700 x 500 by its corner and the program ended
// so, twice: each start, maximised, shows the panes and the documents as
// they were before the window was made small. The split between Snippets
// and the group was laid out anew from its small size at each start and
// moved by rounding, 4 px a round.
TEST_F(DesktopLayoutKeptTest, TheMaximisedLayoutComesBackAfterRestartsFromASmallWindow)
{
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    const std::vector<std::string> exitRestored = {"click 1371 8", "click 300 300", "shot small.xwd",
                                                   "key alt+f",    "key x",         "end"};
    for (const char* look : {"APPLookOff2003", "APPLookVS", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(look ? look : "classic");
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn, {
            "drag 20 101 300 400 700 400 1200 600 1330 600 1330 601",  // the Object group, on Snippets' lower half
            "click 640 300",
            "shot docked.xwd",
            "save docked.txt",
            "click 1371 8",  // the restore button
            "drag 1397 897 1000 700 700 500 699 500",  // the window's corner
            "click 300 300",
            "key alt+f",
            "key x",
            "end",
        }}));
        ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
        for (const char* started : {"started.txt", "again.txt"}) {
            ForgetRun();
            const DesktopRun again =
                Run(Steps({kLogOnAgain, {"click 640 300", "shot started.xwd", std::string("save ") + started},
                           exitRestored}));
            ASSERT_EQ("0\n", again.exit) << Report(again);
            ExpectPaintClean(again);
            SCOPED_TRACE(started);
            ExpectSameLayout(folder, "docked.txt", started);
        }
        KeepShots(folder, std::string("small-") + (look ? look : "classic"));
    }
}

}  // namespace tw::desktoptest

namespace tw::desktoptest {

// The left group (Object in front, Depot behind) pinned; one of its panes
// slid out from its button and closed by its X, in some runs the program then
// ended by File > Exit and started again. View brings the closed pane back
// pinned with its group: it slides out from its own button, and back in the
// strip is as it was before the close, the documents keep their room and no
// pane is docked; unpinned, the group is as it was docked. It came back as a
// docked column beside the documents.
TEST_F(DesktopLayoutKeptTest, APaneClosedOutOfAPinnedGroupComesBackPinnedWithIt)
{
    struct Closed {
        const char* look;  // none: the classic one
        const char* pane;
        const char* other;
        const char* button;   // its button on the left strip
        const char* viewKey;  // its item on the View menu
        bool restart;
    };
    const Closed cases[] = {
        {nullptr, "Object", "Depot", "10 115", "j", false}, {nullptr, "Depot", "Object", "10 188", "d", false},
        {nullptr, "Object", "Depot", "10 115", "j", true},  {nullptr, "Depot", "Object", "10 188", "d", true},
        {"APPLookOff2003", "Depot", "Object", "10 188", "d", true},
        {"APPLookNet", "Object", "Depot", "10 115", "j", true},
    };
    constexpr int kStrip[] = {0, 90, 22, 1000};      // the left strip with the group's buttons
    constexpr int kTabStrip[] = {0, 975, 200, 1004};  // the docked group's tabs, above the status bar
    for (const Closed& closed : cases) {
        const std::string name = std::string(closed.look ? closed.look : "classic") + "-" + closed.pane +
                                 (closed.restart ? "-restarted" : "");
        SCOPED_TRACE(name);
        HomeInLook(closed.look);
        if (HasFatalFailure())
            return;
        const std::string pane = closed.pane, button = closed.button;
        const std::vector<std::string> back = {
            "key alt+v",
            "see window: ",  // the View menu is up
            std::string("key ") + closed.viewKey,
            "see auto-hidden pane: " + pane + " out",
            "click 640 300",
            "see auto-hidden pane: " + pane + " in",
            "shot back.xwd",
            "save back.txt",
            "hover " + button,
            "see auto-hidden pane: " + pane + " out",
            "click 195 101",  // its pin
            "none auto-hidden pane: ",
            "click 640 300",
            "shot unpinned.xwd",
            "save unpinned.txt",
            "close",
            "end",
        };
        const std::vector<std::string> pinnedAndClosed = {
            "click 640 300",
            "shot docked.xwd",
            "save docked.txt",
            "click 176 101",  // the group's pin
            "click 640 300",
            "see auto-hidden pane: Object in",
            "hover " + button,
            "see auto-hidden pane: " + pane + " out",
            "click 640 300",
            "see auto-hidden pane: " + pane + " in",
            "shot pinned.xwd",
            "save pinned.txt",
            "hover " + button,
            "see auto-hidden pane: " + pane + " out",
            "click 212 101",  // its X
            "none auto-hidden pane: " + pane,
            "click 640 300",
        };
        const std::vector<std::string> exit = {"key alt+f", "key x", "end"};
        const std::vector<std::string>& logOn = closed.look ? kLogOnAgain : kLogOn;
        const DesktopRun made = Run(Steps({logOn, pinnedAndClosed, closed.restart ? exit : back}));
        ASSERT_EQ("0\n", made.exit) << Report(made);
        if (closed.restart) {
            ForgetRun();
            const DesktopRun again =
                Run(Steps({kLogOnAgain, {std::string("see auto-hidden pane: ") + closed.other + " in"}, back}));
            ASSERT_EQ("0\n", again.exit) << Report(again);
            ExpectPaintClean(again);
        } else {
            ExpectPaintClean(made);
        }
        ExpectOnScreen("back.xwd");
        const std::string texts = DesktopFileText(folder / "back.txt");
        for (const char* each : {"Object", "Depot"})
            EXPECT_TRUE(DesktopHasLine(texts, std::string("auto-hidden pane: ") + each + " in")) << each << "\n" << texts;
        // The same pixels in that area of two shots.
        auto sameArea = [this](const char* before, const char* after, const int (&area)[4]) {
            return DesktopShot::Read(folder / before).Area(area[0], area[1], area[2], area[3]) ==
                   DesktopShot::Read(folder / after).Area(area[0], area[1], area[2], area[3]);
        };
        ExpectSameLayout(folder, "pinned.txt", "back.txt");
        EXPECT_TRUE(sameArea("pinned.xwd", "back.xwd", kStrip)) << "the group's buttons as they were";
        // Unpinned, the group is back as it was docked, its tabs in their
        // order with the same one in front.
        ExpectSameLayout(folder, "docked.txt", "unpinned.txt");
        EXPECT_TRUE(sameArea("docked.xwd", "unpinned.xwd", kTabStrip)) << "the group's tabs as they were";
        KeepShots(folder, name);
        ForgetRun();
    }
}

}  // namespace tw::desktoptest

namespace tw::desktoptest {

// On a screen of 1400 x 900, Output and then the Depot pane docked at the
// right edge as columns of their own outside Snippets (shot and saved as
// docked); the main window restored and made 800 x 600 at 100,100 (shot and
// saved as small).
const std::vector<std::string> kColumnsAtTheRightThenASmallerWindow = {
    "drag 300 790 600 600 1200 300 1390 300 1399 300 1399 301",  // Output by its caption, to the right edge
    "drag 95 867 400 700 1200 500 1390 500 1399 500 1399 501",   // the Depot pane by its tab, there too
    "click 640 300",
    "shot docked.xwd",
    "save docked.txt",
    "click 1372 8",                                    // the restore button
    "drag 1396 896 1200 800 800 600 801 600 800 600",  // the window's corner
    "drag 300 11 350 60 400 111 401 111 400 111",      // the window by its title
    "click 440 300",
    "shot small.xwd",
    "save small.txt",
};

// On a screen of 1400 x 900, Output and then the Depot pane docked at the
// right edge as columns of their own outside Snippets; the main window
// restored and made smaller, Depot pinned there, the window maximised again,
// and Depot slid out and unpinned: the columns and the documents are as they
// were before the pin. Pinned in the small window, Depot's place went to
// Output instead of the documents, and unpinned in the large one Output and
// Depot came back grown with the window, over the documents.
TEST_F(DesktopLayoutKeptTest, AColumnPinnedInASmallerWindowComesBackAsItWasInTheLargerOne)
{
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    HomeInLook("APPLookVS");
    if (HasFatalFailure())
        return;
    const DesktopRun run = Run(Steps({kLogOnAgain, kColumnsAtTheRightThenASmallerWindow, {
        "click 875 206",  // Depot's pin
        "click 440 300",
        "see auto-hidden pane: Depot in",
        "shot pinned.xwd",
        "save pinned.txt",
        "dblclick 300 111",  // the title: maximised again
        "click 640 300",
        "shot maximised.xwd",
    }, UnpinnedSteps("Depot", "1390 130", "1353 102", "640 300", "out.xwd"), {"close", "end"}}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
    // The window cut the columns; pinned, Depot leaves room enough for
    // Output's own size, never more: the rest goes to the documents.
    const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
    const std::map<std::string, PanePlace> pinned = PanesIn(folder / "pinned.txt");
    ASSERT_TRUE(docked.count("Output") && pinned.count("Output")) << Describe(docked) << "\n" << Describe(pinned);
    EXPECT_LE(pinned.at("Output").width, docked.at("Output").width) << "the documents take the pinned column's place";
    ExpectSameLayout(folder, "docked.txt", "back.txt");
    KeepShots(folder, "smaller-window");
}

// On a screen of 1400 x 900, Output docked at the right edge as a column of
// its own outside Snippets (shot and saved as docked); the main window
// restored and made 642 x 472 by its corner (shot and saved as small).
const std::vector<std::string> kOutputAtTheRightThenRestored = {
    "drag 300 790 600 600 1200 400 1390 400 1397 400 1397 401",  // Output by its caption, to the right edge
    "click 640 300",
    "shot docked.xwd",
    "save docked.txt",
    "click 1372 8",                                    // the restore button
    "drag 1396 896 1200 800 700 500 643 473 642 472",  // the window's corner
    "click 200 300",
    "shot small.xwd",
    "save small.txt",
};

// As above, but the program ended by File > Exit and started again between
// the pin and the unpin. The start opens the window maximised; Depot pinned
// in the smaller window or maximised, and unpinned maximised or in the window
// restored to the smaller size, then maximised again: each time the columns
// and the documents are as they were before the pin in that window, and
// maximised as they were before the window was made smaller. Pinned small
// and unpinned after the restart, Depot came back some 152 px wide instead of
// 200, the width the smaller window had cut it to. Output alone outside
// Snippets, pinned in the window restored and made 642 x 472 and
// unpinned maximised after the restart, came back 76 px wide instead of 98.
TEST_F(DesktopLayoutKeptTest, AColumnPinnedInOneWindowSizeComesBackAsItWasInTheOtherAfterARestart)
{
    struct Round {
        const char* look;
        bool pinnedSmall;    // pinned in the smaller window, else maximised
        bool unpinnedSmall;  // unpinned in the window restored to it, else maximised
        bool outputAlone = false;  // Output alone outside Snippets, else Output and Depot
    };
    const Round rounds[] = {
        {nullptr, true, false},   {"APPLookVS", true, false},  {"APPLookOff2003", true, false},
        {"APPLookVS", true, true}, {"APPLookOff2003", true, true}, {"APPLookVS", false, true},
        {"APPLookOff2003", false, true}, {nullptr, true, false, true}, {"APPLookVS", true, false, true},
        {"APPLookOff2003", true, false, true},
    };
    const std::vector<std::string> outputPinnedSmall = {"click 617 105", "click 200 300",
                                                        "see auto-hidden pane: Output in", "shot pinned.xwd"};
    const std::vector<std::string> outputUnpinnedMaximised =
        UnpinnedSteps("Output", "1390 130", "1353 102", "640 300", "out.xwd");
    const std::vector<std::string> pinnedSmall = {"click 875 206", "click 440 300", "see auto-hidden pane: Depot in",
                                                  "shot pinned.xwd"};
    const std::vector<std::string> pinnedMaximised =
        Steps({"dblclick 300 111", "click 640 300"}, PinnedSteps("Depot", "1375 101", "640 300"));
    const std::vector<std::string> unpinnedMaximised =
        UnpinnedSteps("Depot", "1390 130", "1353 102", "640 300", "out.xwd");
    const std::vector<std::string> unpinnedSmall =
        Steps({{"click 1372 8", "click 440 300", "shot restored.xwd"},
               UnpinnedSteps("Depot", "890 235", "853 207", "440 300", "out.xwd"),
               {"shot small-back.xwd", "save small-back.txt", "dblclick 300 111", "click 640 300", "shot back.xwd",
                "save back.txt"}});
    for (const Round& round : rounds) {
        const std::string name = std::string(round.look ? round.look : "classic") +
                                 (round.outputAlone ? "-output-alone" : "") + (round.pinnedSmall ? "-pinned-small" : "-pinned-maximised") +
                                 (round.unpinnedSmall ? "-unpinned-small" : "-unpinned-maximised");
        SCOPED_TRACE(name);
        ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
        HomeInLook(round.look);
        if (HasFatalFailure())
            return;
        // Nothing of the round before is taken for this one's.
        for (const char* saved : {"docked", "small", "pinned", "started", "restored", "out", "small-back", "back"})
            for (const char* kind : {".xwd", ".txt"})
                fs::remove(folder / (std::string(saved) + kind));
        const std::string pane = round.outputAlone ? "Output" : "Depot";
        const std::vector<std::string>& arranged =
            round.outputAlone ? kOutputAtTheRightThenRestored : kColumnsAtTheRightThenASmallerWindow;
        const std::vector<std::string>& pinned =
            round.outputAlone ? outputPinnedSmall : round.pinnedSmall ? pinnedSmall : pinnedMaximised;
        const std::vector<std::string>& unpinned =
            round.outputAlone ? outputUnpinnedMaximised : round.unpinnedSmall ? unpinnedSmall : unpinnedMaximised;
        const DesktopRun first =
            Run(Steps({round.look ? kLogOnAgain : kLogOn, arranged, pinned, {"key alt+f", "key x", "end"}}));
        ASSERT_EQ("0\n", first.exit) << Report(first);
        ForgetRun();
        const DesktopRun again = Run(Steps({kLogOnAgain,
                                            {"see auto-hidden pane: " + pane + " in", "click 640 300", "shot started.xwd"},
                                            unpinned,
                                            {"close", "end"}}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        KeepShots(folder, name);
        if (round.unpinnedSmall) {
            SCOPED_TRACE("unpinned in the smaller window");
            ExpectSameLayout(folder, "small.txt", "small-back.txt");
        }
        ExpectSameLayout(folder, "docked.txt", "back.txt");
        ForgetRun();
    }
}

}  // namespace tw::desktoptest

namespace tw::desktoptest {

// The Object group dragged by its caption out into the documents, Output by
// its caption and the Query toolbar by its gripper float as large on a fresh
// home's first run as after a run that only logged on and ended by File >
// Exit, in every look. After the restart the group floated half as tall: the
// layout read back gave it no floating size, as none is stored for a group
// that never floated, and it took a floating frame's default.
TEST_F(DesktopLayoutKeptTest, AGroupFloatedAfterARestartIsAsLargeAsOnTheFirstRun)
{
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    const std::vector<std::string> floated = {
        "drag 60 101 200 200 500 300 700 400 701 400 700 400",  // the Object group by its caption
        "click 300 700",
        "drag 300 790 300 700 250 400 200 250 201 250 200 250",  // Output by its caption
        "click 1000 300",
        "drag 4 80 100 200 500 600 900 650 901 650 900 650",  // the Query toolbar by its gripper
        "click 1000 300",
    };
    // The floating size of each: the panes' and the toolbar's.
    auto sizes = [](const fs::path& texts) {
        std::map<std::string, std::string> sized;
        for (const auto& [name, place] : PanesIn(texts))
            sized[name] = std::to_string(place.width) + " x " + std::to_string(place.height);
        std::istringstream lines(DesktopFileText(texts));
        const std::string toolbar = "toolbar: Query(execute sql) Toolbar ";
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(toolbar, 0) == 0)
                sized["Query toolbar"] = line.substr(line.find(' ', toolbar.size()) + 1);
        return sized;
    };
    for (const char* look : {"APPLookOff2003", "APPLookVS", static_cast<const char*>(nullptr)}) {
        const std::string name = look ? look : "classic";
        SCOPED_TRACE(name);
        FreshHomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun first =
            Run(Steps({look ? kLogOnAgain : kLogOn, floated, {"shot first.xwd", "save first.txt", "close", "end"}}));
        ASSERT_EQ("0\n", first.exit) << Report(first);
        ForgetRun();
        FreshHomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun exited = Run(Steps(look ? kLogOnAgain : kLogOn, {"key alt+f", "key x", "end"}));
        ASSERT_EQ("0\n", exited.exit) << Report(exited);
        ForgetRun();
        const DesktopRun again = Run(Steps({kLogOnAgain, floated, {"shot again.xwd", "save again.txt", "close", "end"}}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        const std::map<std::string, std::string> onFirst = sizes(folder / "first.txt");
        const std::map<std::string, std::string> afterRestart = sizes(folder / "again.txt");
        for (const char* each : {"Object", "Output", "Query toolbar"}) {
            ASSERT_TRUE(onFirst.count(each) && afterRestart.count(each)) << each;
            EXPECT_EQ(onFirst.at(each), afterRestart.at(each)) << each;
        }
        KeepShots(folder, "floated-" + name);
        ForgetRun();
    }
}

}  // namespace tw::desktoptest

namespace tw::desktoptest {

// On a screen of 1400 x 900 the Object group, made wider, dropped on the
// right end of Output docks beside it in the bottom row, below the Snippets
// column. That layout comes back after a restart; pinned, Output takes the
// row and the others keep their places, nothing over Snippets' caption;
// unpinned, in the same run and after a restart, the group is back beside
// Output as it was. Pinned at once and across a restart likewise.
TEST_F(DesktopLayoutKeptTest, AGroupBesideOutputComesBackBesideItPinnedOrNotAcrossRestarts)
{
    // Pinned (as the shot named shows), Snippets' caption as it was while
    // docked; unpinned, the panes and the documents as they were.
    const auto ExpectPinnedThenBack = [this](const char* pinnedShot, const char* unpinned) {
        const DesktopShot docked = DesktopShot::Read(folder / "docked.xwd");
        EXPECT_TRUE(DesktopShot::Read(folder / pinnedShot).Area(1290, 90, 1400, 112) ==
                    docked.Area(1290, 90, 1400, 112))
            << pinnedShot << ": Snippets' caption as it was docked";
        SCOPED_TRACE(unpinned);
        ExpectSameLayout(folder, "docked.txt", "back.txt");
    };
    const std::vector<std::string> besideOutput = {
        "drag 197 400 250 400 320 400 329 400 330 400",  // the left column's split, wider
        "drag 20 101 200 300 500 600 900 800 1200 830 1385 830 1386 830",  // the Object group onto Output's right end
    };
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"})
        ExpectTheArrangementBackAfterAPinnedRestart({(std::string(look ? look : "classic") + "-pinned-at-once").c_str(),
                                                     look, besideOutput, "Object", "1375 789", "40 870", "1375 767"});
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        const std::string name = std::string(look ? look : "classic") + "-beside-output";
        SCOPED_TRACE(name);
        ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn, besideOutput,
                                               {"click 640 300", "shot docked.xwd", "save docked.txt", "key alt+f",
                                                "key x", "end"}}));
        ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
        ForgetRun();
        const DesktopRun pinned = Run(Steps({kLogOnAgain,
                                             {"click 640 300", "shot restarted.xwd", "save restarted.txt"},
                                             PinnedSteps("Object", "1375 789", "640 300"),
                                             {"save pinned.txt"},
                                             UnpinnedSteps("Object", "40 870", "1375 767", "640 300", "out-same-run.xwd"),
                                             PinnedSteps("Object", "1375 789", "640 300"),
                                             {"key alt+f", "key x", "end"}}));
        ASSERT_EQ("0\n", pinned.exit) << Report(pinned);
        ExpectPaintClean(pinned);
        {
            SCOPED_TRACE("docked, before and after a restart");
            ExpectSameLayout(folder, "docked.txt", "restarted.txt");
        }
        ExpectPinnedThenBack("pinned.xwd", "unpinned in the same run");
        fs::copy_file(folder / "back.txt", folder / "back-same-run.txt", fs::copy_options::overwrite_existing);
        fs::copy_file(folder / "back.xwd", folder / "back-same-run.xwd", fs::copy_options::overwrite_existing);
        ForgetRun();
        const DesktopRun again = Run(Steps({kLogOnAgain,
                                            {"see auto-hidden pane: Object in", "click 640 300", "shot started.xwd",
                                             "save started.txt"},
                                            UnpinnedSteps("Object", "40 870", "1375 767", "640 300", "out.xwd"),
                                            {"close", "end"}}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        {
            SCOPED_TRACE("pinned, before and after a restart");
            ExpectSameLayout(folder, "pinned.txt", "started.txt");
        }
        ExpectPinnedThenBack("started.xwd", "unpinned after a restart");
        KeepShots(folder, name);
    }
}

// The Object group floated (by a double click on its caption, or dragged
// off its column) and dragged onto Output's right end, then pinned and
// unpinned round after round in one run, and once more across a restart:
// each time it comes back beside Output as wide as it was docked, and the
// bottom row and the documents keep their room.
TEST_F(DesktopLayoutKeptTest, AGroupFloatedAndDockedBesideOutputComesBackAtItsSizeRoundAfterRound)
{
    struct Floated {
        const char* name;
        std::vector<std::string> floating;  // the group floated, its caption then under the mouse at 600 400
    };
    const Floated ways[] = {
        {"double-click", {"dblclick 60 102", "drag 100 104 300 250 590 395 600 400"}},
        {"drag", {"drag 60 102 200 200 400 300 590 395 600 400"}},
    };
    const std::vector<std::string> roundTrip = Steps(PinnedSteps("Object", "1375 790", "640 300"),
                                                     UnpinnedSteps("Object", "45 871", "1375 767", "640 300"));
    for (const Floated& way : ways) {
        for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
            const std::string name = std::string(look ? look : "classic") + "-floated-by-" + way.name;
            SCOPED_TRACE(name);
            ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
            HomeInLook(look);
            if (HasFatalFailure())
                return;
            std::vector<std::string> steps = Steps({look ? kLogOnAgain : kLogOn, way.floating,
                                                    {"drag 600 400 900 600 1200 800 1390 828 1396 830",
                                                     "click 640 300", "shot docked.xwd", "save docked.txt"}});
            for (int round = 1; round <= 3; round++) {
                steps = Steps(steps, roundTrip);
                steps.push_back("save back" + std::to_string(round) + ".txt");
            }
            steps = Steps(steps, PinnedSteps("Object", "1375 790", "640 300"));
            steps = Steps(steps, {"key alt+f", "key x", "end"});
            const DesktopRun arranged = Run(steps);
            ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
            ExpectPaintClean(arranged);
            for (int round = 1; round <= 3; round++) {
                SCOPED_TRACE("round " + std::to_string(round));
                ExpectSameLayout(folder, "docked.txt", ("back" + std::to_string(round) + ".txt").c_str());
            }
            ForgetRun();
            const DesktopRun again = Run(Steps({kLogOnAgain, {"see auto-hidden pane: Object in"},
                                                UnpinnedSteps("Object", "45 871", "1375 767", "640 300", "out.xwd"),
                                                {"close", "end"}}));
            ASSERT_EQ("0\n", again.exit) << Report(again);
            ExpectPaintClean(again);
            {
                SCOPED_TRACE("unpinned after a restart");
                ExpectSameLayout(folder, "docked.txt", "back.txt");
            }
            KeepShots(folder, name);
        }
    }
}

}  // namespace tw::desktoptest

namespace tw::desktoptest {

// Output docked on Snippets' lower half, then the Object group docked on
// Snippets' lower half, between the two.
const std::vector<std::string> kOutputThenGroupOnSnippets = {
    "drag 300 790 500 600 1000 700 1350 700 1350 701",
    "drag 20 101 300 400 700 400 1200 600 1330 600 1330 601",
};

// The rows top..bottom between left and right (the screen's right edge for
// -1) alike in two shots of the run's folder; the first row that differs is
// told.
void ExpectRowsAlike(const fs::path& folder, const std::string& before, const std::string& after, int left, int top,
                     int right, int bottom)
{
    const DesktopShot was = DesktopShot::Read(folder / before);
    const DesktopShot is = DesktopShot::Read(folder / after);
    for (int y = top; y < bottom; y++) {
        if (was.Area(left, y, right < 0 ? was.width : right, y + 1) !=
            is.Area(left, y, right < 0 ? is.width : right, y + 1)) {
            ADD_FAILURE() << "the column differs from " << before << " in " << after << " first at row " << y;
            return;
        }
    }
}

// The right column: Output docked on Snippets' lower half, then the Object
// group docked on Snippets' lower half, between the two. The group pinned
// by its pin, the program ended by File > Exit and started again, the group
// slid out from its button and unpinned by its pin, twice: each start shows
// the others as they stood before it, and unpinned the group, Output and the
// documents are where they were docked, the column drawn as it was. Output
// moved down 3 px each round, the group with it.
TEST_F(DesktopLayoutKeptTest, AGroupPinnedInTheMiddleOfAColumnLeavesItAsItWasRoundAfterRound)
{
    // The right column without the strip at the screen's edge.
    constexpr int kColumnLeft = 1296;
    constexpr int kColumnTop = 95;
    constexpr int kColumnRight = 1385;
    constexpr int kColumnBottom = 880;
    const auto expectColumnAsIn = [this](const char* before, const std::string& after) {
        ExpectRowsAlike(folder, before, after, kColumnLeft, kColumnTop, kColumnRight, kColumnBottom);
    };
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        const std::string name = look ? look : "classic";
        SCOPED_TRACE(name);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn,
                                               kOutputThenGroupOnSnippets,
                                               {"click 640 300", "shot docked.xwd", "save docked.txt"},
                                               PinnedSteps("Object", "1375 444", "640 300"),
                                               {"save pinned1.txt", "key alt+f", "key x", "end"}}));
        ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
        {
            const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
            ASSERT_EQ(1u, docked.count("Object")) << Describe(docked);
            ASSERT_EQ(1u, docked.count("Output")) << Describe(docked);
            ASSERT_GT(docked.at("Object").left, 1200) << "the group in the right column: " << Describe(docked);
            ASSERT_GT(docked.at("Output").left, 1200) << "Output in the column too: " << Describe(docked);
            ASSERT_GT(docked.at("Output").top, docked.at("Object").top) << "below the group: " << Describe(docked);
        }
        fs::copy_file(folder / "pinned.xwd", folder / "pinned1.xwd", fs::copy_options::overwrite_existing);
        ForgetRun();
        for (const std::string round : {"1", "2"}) {
            SCOPED_TRACE("round " + round);
            const bool last = round == "2";
            const DesktopRun again = Run(Steps({kLogOnAgain,
                                                {"see auto-hidden pane: Object in", "click 640 300",
                                                 "shot started" + round + ".xwd", "save started" + round + ".txt"},
                                                UnpinnedSteps("Object", "1390 135", "1353 101", "640 300"),
                                                {"save back" + round + ".txt"},
                                                last ? std::vector<std::string>{"close", "end"}
                                                     : Steps(PinnedSteps("Object", "1375 444", "640 300"),
                                                             {"save pinned2.txt", "key alt+f", "key x", "end"})}));
            ASSERT_EQ("0\n", again.exit) << Report(again);
            ExpectPaintClean(again);
            {
                SCOPED_TRACE("pinned, before and after the restart");
                ExpectSameLayout(folder, ("pinned" + round + ".txt").c_str(), ("started" + round + ".txt").c_str());
                expectColumnAsIn(("pinned" + round + ".xwd").c_str(), "started" + round + ".xwd");
            }
            ExpectSameLayout(folder, "docked.txt", ("back" + round + ".txt").c_str());
            fs::copy_file(folder / "back.xwd", folder / ("back" + round + ".xwd"),
                          fs::copy_options::overwrite_existing);
            expectColumnAsIn("docked.xwd", "back" + round + ".xwd");
            if (!last)
                fs::copy_file(folder / "pinned.xwd", folder / "pinned2.xwd", fs::copy_options::overwrite_existing);
            ForgetRun();
        }
        KeepShots(folder, "column-of-three-" + name);
    }
}

}  // namespace tw::desktoptest

namespace tw::desktoptest {

// The right column: the Object group docked on Snippets' lower half, then
// Output docked on Snippets' lower half, between the two, in a run of its
// own. After a restart the group, the column's last part, pinned by its pin;
// then round after round the program started again, the group slid out from
// its button and unpinned, pinned again and the program ended by File >
// Exit: each start shows the column as wide as before it, and unpinned the
// group, Output and the documents are where they were docked. The column
// came back wider by the strip's breadth at each start.
TEST_F(DesktopLayoutKeptTest, AColumnWhoseLastPartIsAPinnedGroupKeepsItsWidthRoundAfterRound)
{
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        const std::string name = look ? look : "classic";
        SCOPED_TRACE(name);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        for (const char* saved : {"docked", "pinned", "started", "back"})
            for (const char* kind : {".xwd", ".txt"})
                fs::remove(folder / (std::string(saved) + kind));
        const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn,
                                               {"drag 20 101 300 400 700 400 1200 600 1330 600 1330 601",  // the group
                                                "click 640 300",
                                                "drag 300 790 500 600 1000 500 1350 400 1350 401",  // Output
                                                "click 640 300", "shot docked.xwd", "save docked.txt", "key alt+f",
                                                "key x", "end"}}));
        ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
        const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
        ASSERT_EQ(1u, docked.count("Object")) << Describe(docked);
        ASSERT_EQ(1u, docked.count("Output")) << Describe(docked);
        ASSERT_GT(docked.at("Object").left, 1200) << "the group in the right column: " << Describe(docked);
        ASSERT_GT(docked.at("Output").left, 1200) << "Output in the column too: " << Describe(docked);
        ASSERT_GT(docked.at("Object").top, docked.at("Output").top) << "the group last: " << Describe(docked);
        const std::string pin = "1375 " + std::to_string(docked.at("Object").top - 14);  // on the group's caption
        ForgetRun();
        const DesktopRun pinned = Run(Steps({kLogOnAgain,
                                             {"click 640 300", "save restarted.txt"},
                                             PinnedSteps("Object", pin, "640 300"),
                                             {"save pinned.txt", "key alt+f", "key x", "end"}}));
        ASSERT_EQ("0\n", pinned.exit) << Report(pinned);
        {
            SCOPED_TRACE("docked, before and after a restart");
            ExpectSameLayout(folder, "docked.txt", "restarted.txt");
        }
        fs::copy_file(folder / "pinned.xwd", folder / "pinned1.xwd", fs::copy_options::overwrite_existing);
        fs::copy_file(folder / "pinned.txt", folder / "pinned1.txt", fs::copy_options::overwrite_existing);
        ForgetRun();
        for (const std::string round : {"1", "2", "3"}) {
            SCOPED_TRACE("round " + round);
            const DesktopRun again = Run(Steps({kLogOnAgain,
                                                {"see auto-hidden pane: Object in", "click 640 300",
                                                 "shot started" + round + ".xwd", "save started" + round + ".txt"},
                                                UnpinnedSteps("Object", "1390 135", "1353 101", "640 300"),
                                                {"save back" + round + ".txt", "shot back" + round + ".xwd"},
                                                PinnedSteps("Object", pin, "640 300"),
                                                {"save pinned.txt", "key alt+f", "key x", "end"}}));
            ASSERT_EQ("0\n", again.exit) << Report(again);
            ExpectPaintClean(again);
            {
                SCOPED_TRACE("pinned, before and after the restart");
                ExpectSameLayout(folder, "pinned1.txt", ("started" + round + ".txt").c_str());
            }
            ExpectSameLayout(folder, "docked.txt", ("back" + round + ".txt").c_str());
            ForgetRun();
        }
        KeepShots(folder, "last-part-pinned-" + name);
    }
}

}  // namespace tw::desktoptest

namespace tw::desktoptest {

// The right column: Output docked on Snippets' lower half, then the Object
// group docked on Snippets' lower half, between the two. After a restart,
// round after round Output and the group pinned by their pins and unpinned
// from their buttons, then both pinned, the program ended by File > Exit,
// started again and both unpinned: every round leaves every pane and the
// documents where they were docked, as wide and as high, the column drawn
// as docked to the pixel, and the restart leaves it as the first round did.
// The group's pin widened the strip by a pixel (its button shows an icon)
// and moved the column over; the group's hidden place stayed where it was,
// and Output, unpinned beside it, took the column a pixel wider each round.
// The group, shown again in a column that Output's pin had made taller and
// its unpin short again, split it by a share it never had and came back a
// few pixels higher than docked.
TEST_F(DesktopLayoutKeptTest, TwoPanesOfTheRightColumnPinnedAndUnpinnedLeaveItAsItWasRoundAfterRound)
{
    // The right column and the strip at the screen's edge.
    constexpr int kColumnLeft = 1270;
    constexpr int kColumnTop = 95;
    constexpr int kColumnBottom = 880;
    const auto expectColumnAsIn = [this](const char* before, const std::string& after) {
        ExpectRowsAlike(folder, before, after, kColumnLeft, kColumnTop, -1, kColumnBottom);
    };
    const std::vector<std::string> pinBoth = Steps(PinnedSteps("Output", "1375 790", "640 300"),
                                                   PinnedSteps("Object", "1354 496", "640 300"));
    const std::vector<std::string> unpinBoth = Steps(UnpinnedSteps("Output", "1392 115", "1353 101", "640 300"),
                                                     UnpinnedSteps("Object", "1390 135", "1353 101", "640 300"));
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        const std::string name = look ? look : "classic";
        SCOPED_TRACE(name);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun arranged = Run(Steps({look ? kLogOnAgain : kLogOn,
                                               kOutputThenGroupOnSnippets,
                                               {"click 640 300", "shot docked.xwd", "save docked.txt", "key alt+f",
                                                "key x", "end"}}));
        ASSERT_EQ("0\n", arranged.exit) << Report(arranged);
        {
            const std::map<std::string, PanePlace> docked = PanesIn(folder / "docked.txt");
            ASSERT_EQ(1u, docked.count("Object")) << Describe(docked);
            ASSERT_EQ(1u, docked.count("Output")) << Describe(docked);
            ASSERT_GT(docked.at("Object").left, 1200) << "the group in the right column: " << Describe(docked);
            ASSERT_GT(docked.at("Output").left, 1200) << "Output in the column too: " << Describe(docked);
            ASSERT_GT(docked.at("Output").top, docked.at("Object").top) << "below the group: " << Describe(docked);
        }
        ForgetRun();
        std::vector<std::string> rounds = {kLogOnAgain.begin(), kLogOnAgain.end()};
        rounds = Steps(rounds, {"click 640 300", "shot restarted.xwd", "save restarted.txt"});
        for (const std::string round : {"1", "2", "3"}) {
            rounds = Steps({rounds, pinBoth, unpinBoth});
            rounds = Steps(rounds, {"shot back" + round + ".xwd", "save back" + round + ".txt"});
        }
        rounds = Steps({rounds, pinBoth, {"save pinned.txt", "key alt+f", "key x", "end"}});
        const DesktopRun cycled = Run(rounds);
        ASSERT_EQ("0\n", cycled.exit) << Report(cycled);
        ExpectPaintClean(cycled);
        fs::copy_file(folder / "pinned.xwd", folder / "pinnedlast.xwd", fs::copy_options::overwrite_existing);
        {
            SCOPED_TRACE("docked, before and after a restart");
            ExpectSameLayout(folder, "docked.txt", "restarted.txt");
            expectColumnAsIn("docked.xwd", "restarted.xwd");
        }
        for (const std::string round : {"1", "2", "3"}) {
            SCOPED_TRACE("round " + round);
            ExpectSameLayout(folder, "docked.txt", ("back" + round + ".txt").c_str());
            expectColumnAsIn("docked.xwd", "back" + round + ".xwd");
        }
        ForgetRun();
        const DesktopRun again = Run(Steps({kLogOnAgain,
                                            {"see auto-hidden pane: Object in", "see auto-hidden pane: Output in",
                                             "click 640 300", "shot started.xwd", "save started.txt"},
                                            unpinBoth,
                                            {"save backlast.txt", "shot backlast.xwd", "close", "end"}}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        {
            SCOPED_TRACE("pinned, before and after the restart");
            ExpectSameLayout(folder, "pinned.txt", "started.txt");
            expectColumnAsIn("pinnedlast.xwd", "started.xwd");
        }
        {
            SCOPED_TRACE("unpinned after the restart");
            ExpectSameLayout(folder, "back1.txt", "backlast.txt");
            expectColumnAsIn("back1.xwd", "backlast.xwd");
        }
        ForgetRun();
        KeepShots(folder, "two-pinned-" + name);
    }
}

}  // namespace tw::desktoptest
