// The settings files as the real program on an X desktop meets them: damaged
// ones are set aside and told once the main window is up; read-only ones are
// told at start and left as they are at exit.
#include <sys/stat.h>

#include <algorithm>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopSettingsFilesTest : public DesktopHarnessTest {};

// The step that waits for a message box with this text (its line breaks are
// blanks in the window texts).
std::string SeeBox(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return "see   " + text;
}

TEST_F(DesktopSettingsFilesTest, DamagedFilesAreSetAsideAndToldOverTheMainWindow)
{
    const fs::path registry = folder / "registry.reg";
    const std::string damagedRegistry =
        "Tarnwick Registry 1\n\n[HKEY_CURRENT_USER\\Software\\Corvane]\nthis line is damaged\n";
    const std::string damagedLayout = "<CURRENT_USER>\r\n<Settings>\r\n";
    std::ofstream(registry, std::ios::binary) << damagedRegistry;
    fs::create_directories(folder / "home" / "data");
    std::ofstream(folder / "home" / "data" / "PosImg.dat", std::ios::binary) << damagedLayout;
    // Named in full where it really is, not as the program spells it.
    const std::string layout = fs::weakly_canonical(folder / "home" / "data" / "PosImg.dat").string();

    const DesktopRun run = Run(Steps(
        {
            SeeBox("The settings file \"" + registry.string() + "\" was damaged (1 line could not be read).\n\nIt was "
                   "kept as \"" + registry.string() + ".bad\"; the settings that could be read were kept and the "
                   "others are back to their defaults."),
            "see main: Tarnwick",
            "shot registry-box.xwd",
            "key Return",
            SeeBox("The window layout and options in \"" + layout + "\" were damaged (they could not be read to "
                   "the end).\n\nThe file was kept as \"" + layout + ".bad\"; the settings that could be read "
                   "were kept and the others are back to their defaults."),
            "shot layout-box.xwd",
            "key Return",
        },
        Steps(kLogOn, {"close", "end"})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(registry.string() + ".bad"), damagedRegistry);
    EXPECT_EQ(DesktopFileText(folder / "home" / "data" / "PosImg.dat.bad"), damagedLayout);
    EXPECT_NE(DesktopFileText(registry).find("[HKEY_CURRENT_USER\\Software\\Corvane"), std::string::npos)
        << "made again whole";
    ExpectOnScreen("registry-box.xwd");
    ExpectOnScreen("layout-box.xwd");
}

TEST_F(DesktopSettingsFilesTest, ReadOnlyFilesAreToldAtStartAndLeftAsTheyAreAtExit)
{
    const DesktopRun first = Run(Steps(kLogOn, {"close", "end"}));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    const fs::path registry = folder / "registry.reg";
    const fs::path layout = folder / "home" / "data" / "PosImg.dat";
    ASSERT_EQ(chmod(registry.c_str(), 0444), 0);
    ASSERT_EQ(chmod(layout.c_str(), 0444), 0);
    const std::string registryBefore = DesktopFileText(registry);
    const std::string layoutBefore = DesktopFileText(layout);
    ForgetRun();

    // Told at start; the program then ends, which writes its settings.
    const DesktopRun run = Run(Steps(
        {
            SeeBox("The settings cannot be saved: \"" + registry.string() + "\" is read-only.\n\nWhat is changed now "
                   "lasts until Tarnwick ends."),
            "shot registry-box.xwd",
            "key Return",
            SeeBox("The window layout and options cannot be saved: \"" + fs::weakly_canonical(layout).string() +
                   "\" is read-only.\n\nWhat is "
                   "changed now lasts until Tarnwick ends."),
            "shot layout-box.xwd",
            "key Return",
        },
        Steps(kLogOnAgain, {"close", "end"})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("cannot be saved")) << "nothing more at exit\n" << Report(run);
    EXPECT_EQ(DesktopFileText(registry), registryBefore);
    EXPECT_EQ(DesktopFileText(layout), layoutBefore);
    for (const fs::path& file : {registry, layout}) {
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u) << file;
    }
    ExpectOnScreen("registry-box.xwd");
    ExpectOnScreen("layout-box.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
