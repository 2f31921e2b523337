// Panes hidden from the View menu across restarts, on the real program's
// main window on an X desktop (see the harness): a hidden pane stays hidden
// when the program starts again, the other panes keep their places and
// sizes, and shown again afterwards it comes back where it was, as large; a
// pane of a column closed while another one floats out of it leaves the
// column in its order when both come back.
#include "tests/app/mainwindow/DesktopPanePlaces.h"

namespace tw::desktoptest {
namespace {

// The panes' places (the four that float and pin, Snippets and the Object
// Search pane) and the documents' room, as the window texts give them.
std::string PanesAndDocuments(const fs::path& texts)
{
    std::istringstream lines(DesktopFileText(texts));
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("pane: ", 0) == 0 || line.rfind("side pane: ", 0) == 0 ||
            line.rfind("document area: ", 0) == 0)
            kept += line + "\n";
    return kept;
}

// View > Snippets view: the item has no letter of its own; it is the eighth
// of the menu, below Project.
const std::vector<std::string> kViewSnippets = {
    "key alt+v", "see window: ", "key Down Down Down Down Down Down Down", "key Return", "gone window: ",
};

std::vector<std::string> ViewMenu(const char* letter)
{
    return {"key alt+v", "see window: ", std::string("key ") + letter, "gone window: "};
}

struct HiddenPane {
    const char* name;
    std::vector<std::string> arrange;  // what the user did before hiding it
    std::vector<std::string> toggle;   // its View menu item chosen
    const char* line;                  // the start of its line in the window texts
};

std::ostream& operator<<(std::ostream& out, const HiddenPane& pane) { return out << pane.name; }

class DesktopHiddenPaneKeptTest : public DesktopHarnessTest, public ::testing::WithParamInterface<HiddenPane> {};

// The pane hidden and the program closed; started again, the layout is as it
// was left, the pane hidden; shown again, it is where it was before it was
// hidden, as large, and the next start finds it so.
TEST_P(DesktopHiddenPaneKeptTest, StaysHiddenAcrossARestartAndComesBackToItsPlace)
{
    const HiddenPane& pane = GetParam();
    const std::string line = pane.line;
    // "click 640 300": the editor, where the keys go back after each choice.
    const DesktopRun first = Run(Steps({kLogOn, pane.arrange,
                                        {"click 640 300", "some " + line, "shot shown.xwd", "save shown.txt"},
                                        pane.toggle,
                                        {"none " + line, "click 640 300", "shot hidden.xwd", "save hidden.txt",
                                         "close", "end"}}));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    ForgetRun();
    const DesktopRun again = Run(Steps({kLogOnAgain,
                                        {"click 640 300", "shot started.xwd", "save started.txt"},
                                        pane.toggle,
                                        {"some " + line, "click 640 300", "shot back.xwd", "save back.txt",
                                         "close", "end"}}));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
    ForgetRun();
    const DesktopRun third = Run(Steps(kLogOnAgain, {"click 640 300", "shot third.xwd", "save third.txt",
                                                      "close", "end"}));
    ASSERT_EQ("0\n", third.exit) << Report(third);
    ExpectPaintClean(third);
    for (const char* shot : {"started.xwd", "back.xwd", "third.xwd"})
        ExpectOnScreen(shot);
    const std::string shown = PanesAndDocuments(folder / "shown.txt");
    const std::string hiddenLayout = PanesAndDocuments(folder / "hidden.txt");
    ASSERT_NE(std::string::npos, shown.find("\n" + line)) << shown;
    ASSERT_EQ(std::string::npos, hiddenLayout.find("\n" + line)) << hiddenLayout;
    EXPECT_EQ(hiddenLayout, PanesAndDocuments(folder / "started.txt")) << "hidden, after the restart";
    EXPECT_EQ(shown, PanesAndDocuments(folder / "back.txt")) << "shown again";
    EXPECT_EQ(shown, PanesAndDocuments(folder / "third.txt")) << "shown, after the next restart";
    KeepShots(folder, pane.name);
}

// Each pane the View menu hides; the Object Search pane and Project are shown
// first (they start hidden), Depot brought in front of its group by its tab.
const HiddenPane kHiddenPanes[] = {
    {"Snippets", {}, kViewSnippets, "side pane: Snippets "},
    {"SnippetsBesideObjectSearch", ViewMenu("h"), kViewSnippets, "side pane: Snippets "},
    // Depot by its tab out of its group, below Snippets: the two share the right column.
    {"SnippetsAboveDepot", {"drag 95 991 95 900 400 600 1100 600 1230 800 1230 801"}, kViewSnippets,
     "side pane: Snippets "},
    {"ObjectSearch", ViewMenu("h"), ViewMenu("h"), "side pane: Object Search "},
    {"Output", {}, ViewMenu("o"), "pane: Output "},
    {"ObjectTree", {}, ViewMenu("j"), "pane: Object "},
    {"Depot", {"click 95 991"}, ViewMenu("d"), "pane: Depot "},
    {"Project", ViewMenu("p"), ViewMenu("p"), "pane: Project "},
};

INSTANTIATE_TEST_SUITE_P(EachPane, DesktopHiddenPaneKeptTest, ::testing::ValuesIn(kHiddenPanes),
                         [](const ::testing::TestParamInfo<HiddenPane>& info) { return info.param.name; });

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// The right column on a screen of 1400 x 900: the Object group docked below
// Snippets, Output between the two.
const std::vector<std::string> kOutputBetween = {
    "drag 20 101 200 300 800 500 1200 600 1330 600 1330 601",
    "drag 300 789 600 600 1100 300 1330 400 1330 440 1330 441",
};
const char* const kOutputCaption = "dblclick 1330 392";   // docked: it floats where it was
const char* const kFloatingCaption = "dblclick 1330 395";  // floating: it docks back

// The group closed, then shown again, from the View menu: Depot first, so
// that Object is in front as it was.
const std::vector<std::string> kGroupClosed = {
    "key alt+v", "see window: ", "key j", "none pane: Object",
    "key alt+v", "see window: ", "key d", "none pane: Depot",
};
const std::vector<std::string> kGroupShown = {
    "key alt+v", "see window: ", "key d", "some pane: Depot",
    "key alt+v", "see window: ", "key j", "some pane: Object",
};

struct ClosedWhileFloating {
    const char* name;
    std::vector<std::vector<std::string>> runs;  // the steps of each start after the first
    std::vector<std::string> first;              // after the column was arranged
    // Output floated before the group closed: each pane is back at its place
    // and size. Floated after, Output docks back with the size it had beside
    // Snippets alone: the order is the column's, the sizes are not.
    bool asDocked;
    const char* closed = "pane: Object";  // the start of the closed pane's line
};

// The top of the pane's line in the window texts; -1 without one, or one
// outside the right column.
int TopInRightColumn(const std::string& panes, const std::string& line)
{
    const size_t at = panes.find(line);
    int left = -1, top = -1;
    if (at == std::string::npos || std::sscanf(panes.c_str() + at + line.size(), "%d,%d", &left, &top) != 2)
        return -1;
    return left >= 1290 ? top : -1;
}

// Snippets, Output and the group, top to bottom in the right column.
void ExpectTheColumnsOrder(const std::string& panes)
{
    const int snippets = TopInRightColumn(panes, "side pane: Snippets ");
    const int output = TopInRightColumn(panes, "\npane: Output ");
    const int group = TopInRightColumn(panes, "\npane: Object ");
    EXPECT_GE(snippets, 0) << panes;
    EXPECT_LT(snippets, output) << "Output below Snippets: " << panes;
    EXPECT_LT(output, group) << "the group below Output: " << panes;
}

std::ostream& operator<<(std::ostream& out, const ClosedWhileFloating& each) { return out << each.name; }

class DesktopClosedWhileFloatingTest : public DesktopHarnessTest,
                                       public ::testing::WithParamInterface<ClosedWhileFloating> {
protected:
    void TearDown() override
    {
        ::unsetenv("TW_XVFB_SCREEN");
        DesktopHarnessTest::TearDown();
    }
};

// Output floated out of the right column and the group below it closed, in
// either order, the program ended; after one or two starts Output docked back
// by its floating caption and the group shown again by the View menu's keys,
// in either order: the column is in its order, Snippets, Output and the
// group, and so it is at the next start.
TEST_P(DesktopClosedWhileFloatingTest, TheColumnComesBackInItsOrder)
{
    const ClosedWhileFloating& each = GetParam();
    ::setenv("TW_XVFB_SCREEN", "1400x900x24", 1);
    const DesktopRun first = Run(Steps({kLogOn, kOutputBetween, {"click 640 300", "shot docked.xwd", "save docked.txt"}, each.first,
                                        {"click 640 300", "shot left.xwd", "save left.txt", "key alt+f", "key x", "end"}}));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    const std::string docked = PanesAndDocuments(folder / "docked.txt");
    ASSERT_NE(std::string::npos, docked.find("pane: Object 1")) << "the group in the right column: " << docked;
    ASSERT_NE(std::string::npos, docked.find("pane: Output 1")) << "Output in the right column: " << docked;
    const std::string left = PanesAndDocuments(folder / "left.txt");
    ASSERT_NE(std::string::npos, left.find("pane: Output 120")) << "Output floating: " << left;
    ASSERT_EQ(std::string::npos, left.find(each.closed)) << "closed: " << left;
    int round = 0;
    for (const std::vector<std::string>& steps : each.runs) {
        SCOPED_TRACE("start " + std::to_string(++round));
        ForgetRun();
        const DesktopRun again = Run(Steps({kLogOnAgain, {"click 640 300"}, steps,
                                            {"click 640 300", "shot round.xwd", "save round.txt", "key alt+f",
                                             "key x", "end"}}));
        ASSERT_EQ("0\n", again.exit) << Report(again);
        ExpectPaintClean(again);
        const DesktopShot shot = DesktopShot::Read(folder / "round.xwd");
        EXPECT_EQ(1400, shot.width) << "the whole screen";
        EXPECT_GT(shot.Count(kActiveCaption), 20) << "our active window on it";
    }
    const std::string back = PanesAndDocuments(folder / "round.txt");
    ExpectTheColumnsOrder(back);
    if (each.asDocked) {
        EXPECT_EQ(docked, back) << "docked back and shown again";
    }
    ForgetRun();
    const DesktopRun last = Run(Steps(kLogOnAgain, {"click 640 300", "shot last.xwd", "save last.txt", "close",
                                                     "end"}));
    ASSERT_EQ("0\n", last.exit) << Report(last);
    EXPECT_EQ(back, PanesAndDocuments(folder / "last.txt")) << "at the next start";
    KeepShots(folder, each.name);
}

// Output's caption once the group is closed, Snippets and Output sharing the column.
const char* const kOutputAloneCaption = "dblclick 1330 497";
const char* const kFloatingFromThereCaption = "dblclick 1330 500";

const std::vector<std::string> kFloatThenClose = Steps({kOutputCaption}, kGroupClosed);
const std::vector<std::string> kCloseThenFloat = Steps(kGroupClosed, {kOutputAloneCaption});
const std::vector<std::string> kDockThenShow = Steps({kFloatingCaption, "click 640 300"}, kGroupShown);
const std::vector<std::string> kShowThenDock = Steps(kGroupShown, {kFloatingCaption});
const std::vector<std::string> kDockFromThereThenShow = Steps({kFloatingFromThereCaption, "click 640 300"}, kGroupShown);
const std::vector<std::string> kShowThenDockFromThere = Steps(kGroupShown, {kFloatingFromThereCaption});

// Snippets hidden and shown again by the View menu.
const std::vector<std::string> kSnippetsClosed = Steps(kViewSnippets, {"none side pane: Snippets"});
const std::vector<std::string> kSnippetsShown = Steps(kViewSnippets, {"some side pane: Snippets"});

const ClosedWhileFloating kClosedWhileFloating[] = {
    // Shown after Output docked back, Snippets takes the height it was hidden with.
    {"SnippetsClosedDockedShown", {Steps({kFloatingCaption, "click 640 300"}, kSnippetsShown)},
     Steps({kOutputCaption}, kSnippetsClosed), false, "side pane: Snippets"},
    {"SnippetsClosedShownDocked", {Steps(kSnippetsShown, {kFloatingCaption})}, Steps({kOutputCaption}, kSnippetsClosed),
     true, "side pane: Snippets"},
    {"FloatedClosedDockedShown", {kDockThenShow}, kFloatThenClose, true},
    {"FloatedClosedShownDocked", {kShowThenDock}, kFloatThenClose, true},
    {"ClosedFloatedDockedShown", {kDockFromThereThenShow}, kCloseThenFloat, false},
    {"ClosedFloatedShownDocked", {kShowThenDockFromThere}, kCloseThenFloat, false},
    {"DockedRestartedShown", {{kFloatingCaption}, kGroupShown}, kFloatThenClose, true},
    {"ShownRestartedDocked", {kGroupShown, {kFloatingCaption}}, kFloatThenClose, true},
    {"RestartedDockedShown", {{}, kDockThenShow}, kFloatThenClose, true},
    {"ClosedFloatedRestartedShownDocked", {{}, kGroupShown, {kFloatingFromThereCaption}}, kCloseThenFloat, false},
};

INSTANTIATE_TEST_SUITE_P(EachOrder, DesktopClosedWhileFloatingTest, ::testing::ValuesIn(kClosedWhileFloating),
                         [](const ::testing::TestParamInfo<ClosedWhileFloating>& info) { return info.param.name; });

}  // namespace
}  // namespace tw::desktoptest
