// The program's look on an X desktop: its dialogs and pages drawn without a
// picture's magenta background, and each of the three looks the Options
// sheet offers drawing the main window in its own colours after a restart,
// also in the panes made while the program runs.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace {

using namespace tw::desktoptest;
namespace fs = std::filesystem;

constexpr uint32_t kMagenta = 0xFF00FF;
// The classic button face: the bars of the classic look, and the square a
// toolbar picture would sit on if its surround were not keyed out.
constexpr uint32_t kButtonFace = 0xD4D0C8;

class DesktopLookTest : public DesktopHarnessTest {};

TEST_F(DesktopLookTest, TheLogonAndEveryCustomizePageShowNoMagenta)
{
    std::vector<std::string> steps = {"see   Connect", "shot logon.xwd"};
    steps.insert(steps.end(), kLogOn.begin() + 1, kLogOn.end());
    for (const char* step : {"key alt+t", "see window: ", "key c", "see active: Customize", "shot page1.xwd"})
        steps.push_back(step);
    for (int page = 2; page <= 7; ++page) {
        steps.push_back("key ctrl+Tab");
        steps.push_back("shot page" + std::to_string(page) + ".xwd");
    }
    for (const char* step : {"key Escape", "gone window: Customize", "close", "end"})
        steps.push_back(step);
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    std::vector<std::string> shots = {"logon.xwd"};
    for (int page = 1; page <= 7; ++page)
        shots.push_back("page" + std::to_string(page) + ".xwd");
    for (const std::string& name : shots) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        ASSERT_EQ(1280, shot.width) << name;
        EXPECT_EQ(0, shot.Count(kMagenta)) << name;
    }
}

// Pixels of the light blues the 2003 look's bars and panes are made of.
int BlueBarPixels(const DesktopShot& shot)
{
    int count = 0;
    for (uint32_t pixel : shot.pixels) {
        const int r = int(pixel >> 16), b = int(pixel & 0xFF);
        count += b > 180 && b > r + 30;
    }
    return count;
}

// The top-left corner of the active window's caption: the first pixel, line
// by line, of the caption's starting colour. Only the active window has it.
bool FindActiveCaption(const DesktopShot& shot, int& x, int& y)
{
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        if (shot.pixels[i] == kActiveCaption) {
            x = int(i % size_t(shot.width));
            y = int(i / size_t(shot.width));
            return true;
        }
    }
    return false;
}

std::string ClickAt(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y); }

// The look chosen on Options / Environment / General takes effect at the next
// start: the sheet is found on the screen by its caption, its look radio
// buttons and OK clicked where they sit in it.
TEST_F(DesktopLookTest, EachLookOfTheOptionsSheetDrawsTheMainWindowInItsColours)
{
    const DesktopRun first = Run(Steps(kLogOn, {
        "shot studio.xwd",
        "save studio.txt",
        "key alt+t",
        "see window: ",  // the Tools menu is up
        "key o",
        "see active: Options",
        "see   Microsoft Office 2003",
        "shot options.xwd",
        "key Escape",
        "gone window: Options",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    int left = 0, top = 0;
    ASSERT_TRUE(FindActiveCaption(DesktopShot::Read(folder / "options.xwd"), left, top));
    // Places within the sheet, from its caption's top-left corner.
    const std::string dotNet = ClickAt(left + 184, top + 155);  // "Microsoft Visual Studio.Net"
    const std::string office = ClickAt(left + 184, top + 194);  // "Microsoft Office 2003"
    const std::string ok = ClickAt(left + 453, top + 380);

    auto choose = [&](const std::string& radio, const char* shot, const char* texts) {
        ForgetRun();
        const DesktopRun run = Run(Steps(kLogOnAgain, {
            std::string("shot ") + shot,
            std::string("save ") + texts,
            "key alt+t",
            "see window: ",  // the Tools menu is up
            "key o",
            "see active: Options",
            "see   Microsoft Office 2003",  // the page is up
            radio,
            std::string("shot chosen-") + shot,  // the choice drawn before OK
            ok,
            "gone window: Options",
            "close",
            "end",
        }));
        EXPECT_EQ("0\n", run.exit) << Report(run);
    };
    choose(dotNet, "studio-again.xwd", "studio-again.txt");
    choose(office, "dotnet.xwd", "dotnet.txt");
    ForgetRun();
    const DesktopRun last = Run(Steps(kLogOnAgain, {"shot office.xwd", "save office.txt", "close", "end"}));
    ASSERT_EQ("0\n", last.exit) << Report(last);

    const DesktopShot studio = DesktopShot::Read(folder / "studio.xwd");
    const DesktopShot dotnet = DesktopShot::Read(folder / "dotnet.xwd");
    const DesktopShot gradient = DesktopShot::Read(folder / "office.xwd");
    for (const DesktopShot* shot : {&studio, &dotnet, &gradient}) {
        ASSERT_EQ(1280, shot->width);
        EXPECT_EQ(0, shot->Count(kMagenta));
    }
    // The standard toolbar's background beside its pictures, in each look:
    // 13 rows down the bar, where the texts saved with the shot place it.
    auto barAt = [&](const DesktopShot& shot, const char* texts) {
        const ShownPlace standard = PlaceIn(folder / texts, "toolbar: Standard ");
        EXPECT_GT(standard.top, 0) << texts << ": the Standard toolbar's place";
        return standard.top > 0 ? shot.pixels[size_t(standard.top + 13) * 1280 + 100] : 0u;
    };
    EXPECT_EQ(kButtonFace, barAt(studio, "studio.txt")) << "the classic look's bars are the button face";
    EXPECT_NE(barAt(studio, "studio.txt"), barAt(dotnet, "dotnet.txt")) << "the flat look's bars are lighter";
    EXPECT_NE(barAt(dotnet, "dotnet.txt"), barAt(gradient, "office.txt"));
    EXPECT_LT(BlueBarPixels(studio), 20000) << "the classic look's bars are grey";
    EXPECT_GT(BlueBarPixels(gradient), 40000) << "the 2003 look's bars and panes are blue";
    // On the blue bars no picture sits on a square of the button face: the
    // toolbar rows, inside their first and last lines.
    const int barsTop = PlaceIn(folder / "office.txt", "toolbar: Standard ").top;
    const int barsBottom = BarsBottom(folder / "office.txt");
    EXPECT_LT(gradient.CountNear(kButtonFace, 0, 0, barsTop + 1, 960, barsBottom - 1), 40);
}

// Where two screenshots differ within an area: how many pixels, and the box
// around them ("" when they are alike).
std::string Differences(const DesktopShot& one, const DesktopShot& other, int left, int top, int right, int bottom)
{
    int count = 0, minX = right, minY = bottom, maxX = -1, maxY = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const size_t at = size_t(y) * size_t(one.width) + size_t(x);
            if (one.pixels[at] == other.pixels[at])
                continue;
            ++count;
            minX = std::min(minX, x), minY = std::min(minY, y);
            maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        }
    }
    if (count == 0)
        return "";
    return std::to_string(count) + " pixels differ in (" + std::to_string(minX) + ", " + std::to_string(minY) +
           ") - (" + std::to_string(maxX) + ", " + std::to_string(maxY) + ")";
}

// Panes made while the program runs take the look it started with as they are
// made: the Object Search pane opened for the first time (with the slider
// beside it), two pages added to the Snippets pane on Snippet Setup, and the
// Output pane floated for the first time (its floating frame) are drawn
// pixel for pixel as the same panes made again by the next start.
class DesktopSessionPanesLookTest : public DesktopHarnessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DesktopSessionPanesLookTest, PanesMadeWhileRunningLookAsAfterARestart)
{
    fs::create_directories(folder / "home" / "data");
    WriteLookSettings(folder / "home" / "data" / "PosImg.dat", GetParam());
    const DesktopRun made = Run(Steps(kLogOn, {
        "key alt+v",
        "see window: ",  // the View menu is up
        "key h",         // Object Search
        "shot search.xwd",
        "key alt+t",
        "see window: ",  // the Tools menu is up
        "key Down Down Down Return",  // Snippet Setup
        "see active: Snippets Setup Editor",
        "click 403 685",  // Add Page
        "see active: Insert new snippet page",
        "type Mine",
        "key Return",
        "see active: Snippets Setup Editor",
        "click 484 685",  // Add Item
        "see active: Insert new item in the [Mine]",
        "type Top rows",
        "key Return",
        "see active: Snippets Setup Editor",
        "click 418 353",  // the tree's top node, then a second page
        "click 403 685",
        "see active: Insert new snippet page",
        "type Yours",
        "key Return",
        "see active: Snippets Setup Editor",
        "click 484 685",
        "see active: Insert new item in the [Yours]",
        "type Row count",
        "key Return",
        "see active: Snippets Setup Editor",
        "click 796 685",  // Save
        "see   Save success.",
        "key Return",
        "gone   Save success.",
        "dblclick 300 913",  // the Output pane's caption: it floats
        "see window: Output",
        "drag 300 916 300 850 300 700",  // off the Snippets pane's page buttons
        "click 640 300",  // the editor, then the object tree's top item: no caret blinks
        "click 70 124",
        "shot session.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", made.exit) << Report(made);
    ForgetRun();
    const DesktopRun again = Run(Steps(kLogOnAgain, {"see window: Output", "click 640 300", "click 70 124", "shot restart.xwd",
                                                     "close", "end"}));
    ASSERT_EQ("0\n", again.exit) << Report(again);

    const DesktopShot session = DesktopShot::Read(folder / "session.xwd");
    const DesktopShot restart = DesktopShot::Read(folder / "restart.xwd");
    ASSERT_EQ(1280, session.width);
    ASSERT_EQ(session.pixels.size(), restart.pixels.size());
    // The Object Search pane is there, its form in the dialog face beside the editor.
    EXPECT_GT(session.CountNear(kButtonFace, 0, 920, 120, 1160, 480), 20000);
    const struct {
        const char* what;
        int left, top, right, bottom;
    } areas[] = {
        {"the Object pane and its slider", 0, 88, 215, 1000},
        {"the Object Search pane, its slider and the Snippets pane", 880, 88, 1280, 900},
        {"the floating Output pane", 195, 660, 1280, 800},
    };
    for (const auto& area : areas)
        EXPECT_EQ("", Differences(session, restart, area.left, area.top, area.right, area.bottom)) << area.what;
}

INSTANTIATE_TEST_SUITE_P(Looks, DesktopSessionPanesLookTest, ::testing::Values("APPLookOff2003", "APPLookNet", "APPLookVS"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Sliders made while the program runs are drawn in its look, also after the
// completion list was opened in the editor (the list reads the system's
// colours anew when it is made): the Object pane pinned to its strip and
// pinned back, and the Output pane dragged by its caption onto the lower half
// of the Snippets pane, docking below it; their new sliders, like the rest of
// the two sides, are drawn pixel for pixel as the same layout made again by
// the next start.
class DesktopSessionSliderLookTest : public DesktopHarnessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DesktopSessionSliderLookTest, ASliderMadeByDockingIsDrawnAsAfterARestart)
{
    fs::create_directories(folder / "home" / "data");
    WriteLookSettings(folder / "home" / "data" / "PosImg.dat", GetParam());
    const DesktopRun made = Run(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select * from Orders",
        "see focus: ListBox",  // the completion list is open
        "key Escape",
        "click 176 102",  // the Object pane's pin: to its strip
        "click 640 300",
        "see auto-hidden pane: Object in",
        "click 9 135",  // its button on the strip, then its pin again
        "see auto-hidden pane: Object out",
        "click 199 102",
        "none auto-hidden pane: Object",
        "hover 100 600",
        "drag 300 913 800 600 1100 500 1230 800 1230 801",  // Output's caption onto Snippets' lower half
        "click 640 300",  // the editor, then the object tree's top item: no caret blinks
        "click 70 124",
        "shot docked.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", made.exit) << Report(made);
    ForgetRun();
    const DesktopRun again =
        Run(Steps(kLogOnAgain, {"click 640 300", "click 70 124", "shot restart.xwd", "close", "end"}));
    ASSERT_EQ("0\n", again.exit) << Report(again);

    const DesktopShot docked = DesktopShot::Read(folder / "docked.xwd");
    const DesktopShot restart = DesktopShot::Read(folder / "restart.xwd");
    ASSERT_EQ(1280, docked.width);
    ASSERT_EQ(docked.pixels.size(), restart.pixels.size());
    // The gradient look's slider beside the Object pane is not the classic face.
    if (std::string(GetParam()) == "APPLookOff2003") {
        EXPECT_NE(kButtonFace, docked.pixels[500 * 1280 + 201]);
    }
    EXPECT_EQ("", Differences(docked, restart, 180, 120, 204, 1000)) << "the Object pane's slider";
    EXPECT_EQ("", Differences(docked, restart, 1170, 88, 1280, 1000)) << "the Snippets and Output panes and the slider";
}

INSTANTIATE_TEST_SUITE_P(Looks, DesktopSessionSliderLookTest, ::testing::Values("APPLookOff2003", "APPLookNet", "APPLookVS"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
