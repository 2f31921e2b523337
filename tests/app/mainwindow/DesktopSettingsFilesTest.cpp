// The settings files as the real program on an X desktop meets them: damaged
// ones are set aside and told once the main window is up; read-only ones are
// told at start and left as they are at exit.
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <fstream>
#include <functional>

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
    // Bytes that are no bitmap, as a disk fault or another program leaves them.
    const std::string damagedImages = "BM this is no bitmap";
    std::ofstream(folder / "home" / "UserImages.bmp", std::ios::binary) << damagedImages;
    // Named in full where it really is, not as the program spells it.
    const std::string layout = fs::weakly_canonical(folder / "home" / "data" / "PosImg.dat").string();
    const std::string images = fs::weakly_canonical(folder / "home" / "UserImages.bmp").string();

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
            SeeBox("The toolbar images in \"" + images + "\" were damaged (it is no bitmap the program reads).\n\n"
                   "The file was kept as \"" + images + ".bad\"; the toolbars show no user images."),
            "shot images-box.xwd",
            "key Return",
        },
        Steps(kLogOn, {"close", "end"})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(registry.string() + ".bad"), damagedRegistry);
    EXPECT_EQ(DesktopFileText(folder / "home" / "data" / "PosImg.dat.bad"), damagedLayout);
    EXPECT_EQ(DesktopFileText(folder / "home" / "UserImages.bmp.bad"), damagedImages);
    EXPECT_NE(DesktopFileText(registry).find("[HKEY_CURRENT_USER\\Software\\Corvane"), std::string::npos)
        << "made again whole";
    for (const char* shot : {"registry-box.xwd", "layout-box.xwd", "images-box.xwd"})
        ExpectOnScreen(shot);
}

// A store damaged at one start and again at the next: each box names the
// copy it kept, and the first copy is not written over by the second, which
// may be the one the user recovers from.
TEST_F(DesktopSettingsFilesTest, AStoreDamagedAgainKeepsEveryDamagedCopy)
{
    const fs::path registry = folder / "registry.reg";
    const fs::path snippets = folder / "home" / "data" / "SnsDap.dll";
    fs::create_directories(snippets.parent_path());
    const std::string registryDamage[] = {
        "Tarnwick Registry 1\n\n[HKEY_CURRENT_USER\\Software\\Corvane]\nfirst damaged line\n",
        "Tarnwick Registry 1\n\n[HKEY_CURRENT_USER\\Software\\Corvane]\nsecond damaged line\n",
    };
    const std::string snippetsDamage[] = {
        "<?xml version=\"1.0\"?>\r\n<registry>\r\n<k name=\"HKEY_CURRENT_USER\">\r\n<k name=\"Sof",
        "<?xml version=\"1.0\"?>\r",
    };
    const std::string snippetsDamageTold[] = {"Parse error in line 4 : (The file ends inside an element)",
                                              "Parse error in line 1 : (The file ends before its first element)"};
    // Named in full where it really is, as the program tells it.
    const std::string snippetsFile = fs::weakly_canonical(snippets).string();
    const char* suffixes[] = {".bad", ".bad.2"};
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(suffixes[start]);
        std::ofstream(registry, std::ios::binary | std::ios::trunc) << registryDamage[start];
        std::ofstream(snippets, std::ios::binary | std::ios::trunc) << snippetsDamage[start];
        const std::string shot = std::to_string(start + 1);
        ForgetRun();
        const DesktopRun run = Run(Steps(
            {
                SeeBox("The settings file \"" + registry.string() + "\" was damaged (1 line could not be read).\n\n"
                       "It was kept as \"" + registry.string() + suffixes[start] + "\"; the settings that could be "
                       "read were kept and the others are back to their defaults."),
                "see main: Tarnwick",
                "shot registry-box-" + shot + ".xwd",
                "key Return",
                SeeBox("The snippets in \"" + snippetsFile + "\" were damaged (" + snippetsDamageTold[start] +
                       ").\n\nThe file was kept as \"" + snippetsFile + suffixes[start] + "\"; the snippets that "
                       "could be read were kept and the others are missing."),
                "shot snippets-box-" + shot + ".xwd",
                "key Return",
            },
            Steps(start == 0 ? kLogOn : kLogOnAgain, {"close", "end"})));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectOnScreen(("registry-box-" + shot + ".xwd").c_str());
        ExpectOnScreen(("snippets-box-" + shot + ".xwd").c_str());
    }
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(DesktopFileText(registry.string() + suffixes[start]), registryDamage[start]);
        EXPECT_EQ(DesktopFileText(snippets.string() + suffixes[start]), snippetsDamage[start]);
    }
}

// A settings file both damaged and read-only is one trouble: one box says
// what was read and that nothing can be saved, and the file stays as it is.
TEST_F(DesktopSettingsFilesTest, ADamagedReadOnlyFileIsToldInOneBox)
{
    const fs::path registry = folder / "registry.reg";
    const std::string damaged =
        "Tarnwick Registry 1\n\n[HKEY_CURRENT_USER\\Software\\Corvane]\nthis line is damaged\n";
    std::ofstream(registry, std::ios::binary) << damaged;
    ASSERT_EQ(chmod(registry.c_str(), 0444), 0);
    const DesktopRun run = Run(Steps(
        {
            SeeBox("The settings file \"" + registry.string() + "\" was damaged (1 line could not be read).\n\nIt is "
                   "read-only and was left as it is; the settings that could be read were kept and the others are "
                   "back to their defaults.\n\nThe settings cannot be saved: \"" + registry.string() + "\" is "
                   "read-only.\n\nWhat is changed now lasts until Tarnwick ends."),
            "see main: Tarnwick",
            "shot registry-box.xwd",
            "key Return",  // the logon comes next, no second box
        },
        Steps(kLogOn, {"close", "end"})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(registry), damaged);
    EXPECT_FALSE(fs::exists(registry.string() + ".bad"));
    ExpectOnScreen("registry-box.xwd");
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

// The settings file's lock made a folder: the box names the lock, not the
// settings file (which is whole), once; the program goes on and ends.
TEST_F(DesktopSettingsFilesTest, ALockThatCannotBeTakenIsNamedOnce)
{
    const fs::path registry = folder / "registry.reg";
    const fs::path lock = folder / "registry.reg.lock";
    fs::create_directories(lock);
    const DesktopRun run = Run(Steps(
        {
            SeeBox("The settings could not be saved to \"" + registry.string() + "\": its lock \"" + lock.string() +
                   "\" cannot be taken (Is a directory).\n\nThe changes are kept and saved as soon as the file can "
                   "be written."),
            "see main: Tarnwick",
            "shot lock-box.xwd",
            "key Return",
        },
        Steps(kLogOn, {"close", "end"})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("could not be saved")) << "told once\n" << Report(run);
    ExpectOnScreen("lock-box.xwd");
}

// A read-only snippets file past the largest a snippets file can be: told at
// the start, not again when Snippet Setup opens; a Save there then names
// the file and why it could not be written, and the dialog stays.
TEST_F(DesktopSettingsFilesTest, SnippetSetupTellsNothingTwiceAndASaveThatFailsSaysWhy)
{
    const fs::path data = folder / "home" / "data";
    fs::create_directories(data);
    const fs::path snippets = data / "SnsDap.dll";
    std::ofstream(snippets) << "<";
    fs::resize_file(snippets, uintmax_t(100) << 20);
    ASSERT_EQ(chmod(snippets.c_str(), 0444), 0);
    const std::string full = fs::weakly_canonical(snippets).string();
    const DesktopRun run = Run(Steps(
        {
            SeeBox("The snippets in \"" + full + "\" could not be read (it is 100 MB, and such a file is at most 64 "
                   "MB).\n\nIt is read-only and was left as it is; no snippets are shown."),
            "key Return",
        },
        Steps(kLogOn, {
                          "key alt+t",
                          "key Down Down Down Return",
                          // No second box about the file before the dialog.
                          "see active: Snippets Setup Editor",
                          "click 402 684",  // Add Page
                          "see active: Insert new snippet page",
                          "type Tables",
                          "key Return",
                          "see active: Snippets Setup Editor",
                          "click 796 684",  // Save
                          SeeBox("The snippets could not be saved to \"" + full + "\": it is read-only.\n\nThe "
                                 "changes are kept until Tarnwick ends."),
                          "shot save-box.xwd",
                          "key Return",
                          "see active: Snippets Setup Editor",
                          "shot setup.xwd",
                          "key Escape",
                          "gone window: Snippets Setup Editor",
                          "close",
                          "end",
                      })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(fs::file_size(snippets), uintmax_t(100) << 20) << "the file is as it was";
    ExpectOnScreen("save-box.xwd");
    ExpectOnScreen("setup.xwd");
}

// What a store is made into in place of its file: something the program
// must not read, and how it is told.
struct UnreadableStore {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> is;         // the thing is still what it was made
    std::function<std::string(const char*)> why;  // with the store's largest size
};

const UnreadableStore kUnreadable[] = {
    {"TwoGigabytesSparse",
     [](const fs::path& file) {
         std::ofstream(file, std::ios::binary) << "x";
         fs::resize_file(file, uintmax_t(2) << 30);
     },
     [](const fs::path& file) {
         return fs::is_regular_file(fs::symlink_status(file)) && fs::file_size(file) == uintmax_t(2) << 30;
     },
     [](const char* bound) { return "it is 2048 MB, and such a file is at most " + std::string(bound); }},
    {"LinkToDevZero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
     [](const fs::path& file) { return fs::is_symlink(fs::symlink_status(file)); },
     [](const char*) { return std::string("it is a device, not a file"); }},
    {"NamedPipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
     [](const fs::path& file) { return fs::is_fifo(fs::symlink_status(file)); },
     [](const char*) { return std::string("it is a named pipe, not a file"); }},
    {"Folder", [](const fs::path& file) { fs::create_directories(file); },
     [](const fs::path& file) { return fs::is_directory(fs::symlink_status(file)); },
     [](const char*) { return std::string("it is a folder, not a file"); }},
    {"LinkLoop", [](const fs::path& file) { fs::create_symlink(file.filename(), file); },
     [](const fs::path& file) { return fs::is_symlink(fs::symlink_status(file)); },
     [](const char*) { return std::string("Too many levels of symbolic links"); }},
};

void PrintTo(const UnreadableStore& store, std::ostream* out) { *out << store.name; }

class DesktopUnreadableStoresTest : public DesktopHarnessTest,
                                    public ::testing::WithParamInterface<UnreadableStore> {};

// Every store the program reads, put in place as something it must not
// read: a file grown past what such a file can be, a link to a device that
// never ends, a named pipe nobody writes to, a folder, a link that leads
// back to itself. The start runs under
// an address space like a small machine's; each store is set aside as
// NAME.bad and told once the main window is up (the profiles at the logon),
// the program goes on with defaults, and the start after it finds nothing
// to tell.
TEST_P(DesktopUnreadableStoresTest, EachStoreIsSetAsideUnreadAndToldOnce)
{
    const UnreadableStore& kind = GetParam();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    addressSpaceKb = 4L << 20;  // 4 GB
#endif
    const fs::path data = folder / "home" / "data";
    fs::create_directories(data);
    const fs::path registry = folder / "registry.reg";
    // Named in full where they really are, as the program tells them.
    auto full = [&](const char* name) { return fs::weakly_canonical(data / name).string(); };
    const fs::path userImages = folder / "home" / "UserImages.bmp";
    const struct {
        fs::path file;
        std::string told;
    } stores[] = {
        {registry, "The settings file \"" + registry.string() + "\" could not be read (" + kind.why("128 MB") +
                       ").\n\nIt was kept as \"" + registry.string() + ".bad\"; all settings are back to their "
                       "defaults."},
        {data / "PosImg.dat", "The window layout and options in \"" + full("PosImg.dat") + "\" could not be read (" +
                                  kind.why("64 MB") + ").\n\nThe file was kept as \"" + full("PosImg.dat") +
                                  ".bad\"; they are back to their defaults."},
        {data / "DazoRer.dat", "The editor settings file \"" + full("DazoRer.dat") + "\" could not be read (" +
                                   kind.why("16 MB") + ").\n\nIt was kept as \"" + full("DazoRer.dat") +
                                   ".bad\" and the default settings were written in its place."},
        {userImages, "The toolbar images in \"" + fs::weakly_canonical(userImages).string() + "\" could not be read (" +
                         kind.why("16 MB") + ").\n\nThe file was kept as \"" + fs::weakly_canonical(userImages).string() +
                         ".bad\"; the toolbars show no user images."},
        {data / "SnsDap.dll", "The snippets in \"" + full("SnsDap.dll") + "\" could not be read (" + kind.why("64 MB") +
                                  ").\n\nThe file was kept as \"" + full("SnsDap.dll") +
                                  ".bad\"; no snippets are shown."},
        {data / "ProData.dat", "The connection profiles in \"" + full("ProData.dat") + "\" could not be read (" +
                                   kind.why("64 MB") + ").\n\nThe file was kept as \"" + full("ProData.dat") +
                                   ".bad\" and a new one was made with the embedded server's profile."},
    };
    std::vector<std::string> steps;
    std::vector<std::string> shots;
    for (const auto& store : stores) {
        kind.make(store.file);
        steps.push_back(SeeBox(store.told));
        if (&store == &stores[0])
            steps.push_back("see main: Tarnwick");
        shots.push_back(store.file.filename().string() + ".xwd");
        steps.push_back("shot " + shots.back());
        steps.push_back("key Return");
    }
    const DesktopRun run = Run(Steps(steps, Steps(kLogOn, {"close", "end"})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const std::string& shot : shots)
        ExpectOnScreen(shot.c_str());
    for (const auto& store : stores) {
        fs::path aside = store.file;
        aside += ".bad";
        EXPECT_TRUE(kind.is(aside)) << aside << " is kept as it was";
        const fs::file_status now = fs::symlink_status(store.file);
        EXPECT_TRUE(!fs::exists(now) || fs::is_regular_file(now)) << store.file;
    }
    EXPECT_NE(DesktopFileText(registry).find("[HKEY_CURRENT_USER\\Software\\Corvane"), std::string::npos)
        << "made again whole";

    // The next start finds nothing to tell.
    ForgetRun();
    const DesktopRun again = Run(Steps({"see main: Tarnwick"}, Steps(kLogOnAgain, {"close", "end"})));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    EXPECT_EQ(std::string::npos, again.texts.find("could not be read")) << Report(again);
}

INSTANTIATE_TEST_SUITE_P(Stores, DesktopUnreadableStoresTest, ::testing::ValuesIn(kUnreadable),
                         [](const ::testing::TestParamInfo<UnreadableStore>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::desktoptest
