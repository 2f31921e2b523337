// The documents' edge dragged with two columns of panes at the left: only
// the column next to the documents changes, on the real program's main
// window on an X desktop (see the harness) of 1400 x 900, in the three looks.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

// The edge stopped at the group's minimum dragged back to where it was
// before, x = 313.
const char* const kEdgeAtTheGroupsMinimum = "drag 152 500 200 500 300 500 313 500";

class DesktopDockingDocumentsEdgeTest : public DesktopMadeHomeTest {
protected:
    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopMadeHomeTest::TearDown();
    }
};

// Output dragged by its caption to the screen's left edge stands outside the
// Object group; the edge between the group and the documents dragged 40
// pixels to the right, then 30 back: the group grows by 40 and narrows by
// 30, Output stays as it was, and the documents give and take the room.
// Both columns grew, Output by about twice what the group did. Then the edge
// dragged to x = 30, past the group's minimum: it stops there, Output keeps
// its width, and dragged back it gives the group its width again. Output
// shrank to 48 pixels with the group and stayed so when the edge came back.
TEST_F(DesktopDockingDocumentsEdgeTest, OnlyTheColumnNextToTheDocumentsChanges)
{
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    for (const char* look : {static_cast<const char*>(nullptr), "APPLookVS", "APPLookOff2003"}) {
        const std::string lookName = look ? look : "classic";
        SCOPED_TRACE(lookName);
        HomeInLook(look);
        if (HasFatalFailure())
            return;
        const DesktopRun run = Run(Steps({look ? kLogOnAgain : kLogOn,
                                          {"drag 300 789 300 600 100 400 4 400 2 400 2 401", "click 640 300",
                                           "shot columns.xwd", "save columns.txt",
                                           "drag 303 500 320 500 343 500", "click 640 300", "shot wider.xwd",
                                           "save wider.txt", "drag 343 500 330 500 313 500", "click 640 300",
                                           "shot narrower.xwd", "save narrower.txt",
                                           "drag 313 500 200 500 100 500 30 500", "click 640 300",
                                           "shot past.xwd", "save past.txt", kEdgeAtTheGroupsMinimum,
                                           "click 640 300", "shot back.xwd", "save back.txt", "close", "end"}}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectPaintClean(run);
        const std::map<std::string, PanePlace> columns = PanesIn(folder / "columns.txt");
        ASSERT_EQ(1u, columns.count("Output")) << Describe(columns);
        ASSERT_EQ(1u, columns.count("Object")) << Describe(columns);
        ASSERT_EQ(0, columns.at("Output").left) << "Output at the left edge: " << Describe(columns);
        ASSERT_GT(columns.at("Object").left, columns.at("Output").left + columns.at("Output").width)
            << "the group beside it: " << Describe(columns);
        // The group's width beyond the one it had, as the pointer moved the
        // edge (where on the edge's few pixels it was taken decides a pixel or two).
        // Past the group's minimum: far narrower than it was.
        struct Edge {
            const char* texts;
            int grown;
            bool toMinimum;
        };
        for (const Edge& edge : {Edge{"wider.txt", 40, false}, Edge{"narrower.txt", 10, false},
                                 Edge{"past.txt", 0, true}, Edge{"back.txt", 10, false}}) {
            SCOPED_TRACE(edge.texts);
            const std::map<std::string, PanePlace> moved = PanesIn(folder / edge.texts);
            ASSERT_EQ(1u, moved.count("Output")) << Describe(moved);
            ASSERT_EQ(1u, moved.count("Object")) << Describe(moved);
            EXPECT_EQ(Describe({{"Output", columns.at("Output")}}), Describe({{"Output", moved.at("Output")}}));
            EXPECT_EQ(columns.at("Object").left, moved.at("Object").left) << Describe(moved);
            if (edge.toMinimum)
                EXPECT_LT(moved.at("Object").width, columns.at("Object").width - 100) << Describe(moved);
            else
                EXPECT_NEAR(columns.at("Object").width + edge.grown, moved.at("Object").width, 3) << Describe(moved);
            int documentsBefore = 0, documentsNow = 0;
            std::sscanf(DocumentArea(folder / "columns.txt").c_str(), "%d", &documentsBefore);
            std::sscanf(DocumentArea(folder / edge.texts).c_str(), "%d", &documentsNow);
            EXPECT_EQ(documentsBefore - documentsNow, moved.at("Object").width - columns.at("Object").width)
                << "the documents give the group its room";
        }
        KeepShots(folder, "documents-edge-" + lookName);
        ForgetRun();
    }
}

}  // namespace
}  // namespace tw::desktoptest
