// The program's look on an X desktop: its dialogs and pages drawn without a
// picture's magenta background, and the 2003 look, chosen on the Options
// page, drawing its bars in the desktop theme's blue after a restart.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace {

using namespace tw::desktoptest;
namespace fs = std::filesystem;

constexpr uint32_t kMagenta = 0xFF00FF;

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

class DesktopLookTest : public DesktopHarnessTest {
protected:
    // A later run in the same home folder starts with fresh records.
    void ForgetRun()
    {
        for (const char* name : {"steps.txt", "exit.txt", "texts.txt"})
            fs::remove(folder / name);
    }
};

TEST_F(DesktopLookTest, TheLogonAndEveryCustomizePageShowNoMagenta)
{
    std::vector<std::string> steps = {"see   Connect", "shot logon.xwd"};
    steps.insert(steps.end(), kLogOn.begin() + 1, kLogOn.end());
    for (const char* step : {"key alt+t c", "see active: Customize", "shot page1.xwd"})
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

TEST_F(DesktopLookTest, The2003LookDrawsItsBarsInTheDesktopThemesBlue)
{
    // The Options dialog opens at the screen's corner; the look's radio
    // button and OK are where its page puts them.
    const DesktopRun choose = Run(Steps(kLogOn, {
        "shot classic.xwd",
        "key alt+t o",
        "see active: Options",
        "click 187 196",  // "Microsoft Office 2003"
        "click 457 382",  // OK
        "gone window: Options",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", choose.exit) << Report(choose);
    ForgetRun();
    const DesktopRun again = Run({
        "see   Connect",
        "key Return",
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "shot gradient.xwd",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", again.exit) << Report(again);
    const DesktopShot classic = DesktopShot::Read(folder / "classic.xwd");
    const DesktopShot gradient = DesktopShot::Read(folder / "gradient.xwd");
    ASSERT_EQ(1280, gradient.width);
    EXPECT_LT(BlueBarPixels(classic), 20000) << "the classic look's bars are grey";
    EXPECT_GT(BlueBarPixels(gradient), 40000) << "the 2003 look's bars and panes are blue";
    EXPECT_EQ(0, gradient.Count(kMagenta));
}

}  // namespace
