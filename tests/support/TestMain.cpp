// The main of every test program: each test process runs in a fresh run
// folder of its own (its working directory, registry file, home, config, data
// and cache folders) on the headless display, and never writes the
// developer's own home. The folder is removed at exit, unless
// TARNWICK_TEST_DIR names a folder to make it in: then it is kept there, and
// a failed test says where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path g_work, g_previous;

void RemoveWorkFolder()
{
    if (g_work.empty())
        return;
    std::error_code ec;
    fs::current_path(g_previous, ec);
    fs::remove_all(g_work, ec);
}

// Names the kept run folder under each failed test.
class KeptFolderReport : public testing::EmptyTestEventListener {
public:
    explicit KeptFolderReport(fs::path folder) : folder_(std::move(folder)) {}

    void OnTestEnd(const testing::TestInfo& test) override
    {
        if (test.result()->Failed())
            printf("[  FOLDER  ] %s.%s ran in %s\n", test.test_suite_name(), test.name(), folder_.c_str());
    }

private:
    fs::path folder_;
};

}  // namespace

int main(int argc, char** argv)
{
    // Registered before any store's singleton exists, so it runs after their
    // exit-time saves, which would otherwise re-create the folder.
    std::atexit(RemoveWorkFolder);
    // Before the tests are registered: some test tables read the screen.
    setenv("TARNWICK_DISPLAY", "headless", 1);
    // Only the project's fonts, so text metrics are the same on every machine.
    setenv("FONTCONFIG_FILE", TW_SOURCE_DIR "/tests/support/fonts.conf", 0);
    testing::InitGoogleTest(&argc, argv);

    const char* named = getenv("TARNWICK_TEST_DIR");
    const std::string keepIn = named ? named : "";
    // Another instance started by a test (tests/support/Instance.h) works in
    // that test's folder, with its environment, and the folder stays its
    // owner's to remove: a killed instance leaves nothing behind.
    if (!keepIn.empty() && getenv("TARNWICK_TEST")) {
        fs::current_path(keepIn);
        return RUN_ALL_TESTS();
    }
    // Each process makes a folder of its own in the one named, so that test
    // programs running side by side (ctest -j) share nothing; the instances
    // it starts are told its own folder.
    unsetenv("TARNWICK_TEST_DIR");

    std::error_code ec;
    const fs::path parent = keepIn.empty() ? fs::temp_directory_path() : fs::absolute(keepIn);
    fs::create_directories(parent, ec);
    std::string pattern = (parent / "tarnwick-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        perror(pattern.c_str());
        return 2;
    }
    // The run folder holds the working folder, where the test's own files,
    // registry and settings go, and beside it the home with the user's data,
    // cache and state folders, so that a test listing its working folder
    // finds only what it made.
    const fs::path run = pattern;
    const fs::path work = run / "work", home = run / "home";
    fs::create_directories(work);
    fs::create_directories(home);
    // The home's user has a name for the version-control tool, as a
    // developer's has: tests check files in.
    std::ofstream(home / ".gitconfig") << "[user]\n\tname = Tarnwick Test\n\temail = test@localhost\n";
    if (keepIn.empty())
        g_work = run;
    else
        testing::UnitTest::GetInstance()->listeners().Append(new KeptFolderReport(run));
    g_previous = fs::current_path();
    fs::current_path(work);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("TARNWICK_REGISTRY", (work / "registry.reg").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("TARNWICK_HOME", work.c_str(), 1);
    setenv("TARNWICK_TEST", "1", 1);

    return RUN_ALL_TESTS();
}
