// The program's look on an X desktop: its dialogs and pages drawn without a
// picture's magenta background.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace {

using namespace tw::desktoptest;
namespace fs = std::filesystem;

constexpr uint32_t kMagenta = 0xFF00FF;

class DesktopLookTest : public DesktopHarnessTest {};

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

}  // namespace
