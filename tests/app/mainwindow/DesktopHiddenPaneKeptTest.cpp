// A pane hidden from the View menu, on the real program's main window on an X
// desktop (see the harness): it stays hidden when the program starts again,
// the other panes keep their places and sizes, and shown again afterwards it
// comes back where it was, as large, and stays so at the next start.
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
