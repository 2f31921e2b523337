// Every test process works in a run folder of its own and never writes the
// developer's home; TARNWICK_TEST_DIR keeps the folder and a failure names it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(RunFolder, EveryHomeAndSettingsFolderLiesInTheRunFolder)
{
    // The working folder lies in the run folder, beside the home.
    const std::string here = fs::current_path().parent_path().string();
    for (const char* variable : {"HOME", "TARNWICK_HOME", "TARNWICK_REGISTRY", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const char* value = std::getenv(variable);
        ASSERT_NE(value, nullptr) << variable;
        EXPECT_EQ(std::string(value).rfind(here, 0), 0u) << variable << "=" << value << " outside " << here;
    }
}

// Started by the test below with TARNWICK_TEST_DIR, as a developer would run a
// test program to look at what it left: writes into its home, then fails.
TEST(RunFolderKept, WritesHomeAndFails)
{
    if (!std::getenv("TW_RUN_FOLDER_CHILD"))
        GTEST_SKIP() << "run by RunFolder.ANamedFolderIsKeptTheHomeWithinItAndAFailureSaysWhere";
    std::ofstream(fs::path(std::getenv("HOME")) / "written") << "x";
    ADD_FAILURE() << "failing on purpose";
}

TEST(RunFolder, ANamedFolderIsKeptTheHomeWithinItAndAFailureSaysWhere)
{
    const fs::path keep = fs::absolute("keep");
    const fs::path realHome = fs::absolute("developer");
    fs::create_directories(realHome);
    const std::string command = "env -u TARNWICK_TEST -u TARNWICK_REGISTRY -u TARNWICK_HOME -u XDG_CONFIG_HOME "
                                "-u XDG_DATA_HOME TW_RUN_FOLDER_CHILD=1 HOME='" +
                                realHome.string() + "' TARNWICK_TEST_DIR='" + keep.string() +
                                "' '" + fs::read_symlink("/proc/self/exe").string() + "' --gtest_filter=RunFolderKept.WritesHomeAndFails 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    EXPECT_NE(pclose(pipe), 0) << output;

    EXPECT_TRUE(fs::is_empty(realHome)) << "the developer's home was written";
    ASSERT_TRUE(fs::is_directory(keep)) << output;
    fs::path run;
    for (const auto& entry : fs::directory_iterator(keep))
        run = entry.path();
    ASSERT_FALSE(run.empty()) << "no run folder kept in " << keep;
    EXPECT_TRUE(fs::exists(run / "home" / "written"));
    EXPECT_TRUE(fs::is_directory(run / "work"));
    EXPECT_NE(output.find("RunFolderKept.WritesHomeAndFails ran in " + run.string()), std::string::npos) << output;
}

}  // namespace
