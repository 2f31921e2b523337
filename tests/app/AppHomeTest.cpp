// The program's data home: made when missing, its data folder within, both
// readable by their owner only (the profiles file and saved scripts lie
// there), and entered as the current directory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>

#include "app/AppHome.h"

namespace apphome_test {

namespace fs = std::filesystem;

mode_t FolderMode(const fs::path& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class AppHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        start = fs::current_path();
        const char* saved = std::getenv("TARNWICK_HOME");
        hadHome = saved != nullptr;
        savedHome = saved ? saved : "";
    }
    void TearDown() override
    {
        fs::current_path(start);
        if (hadHome)
            setenv("TARNWICK_HOME", savedHome.c_str(), 1);
        else
            unsetenv("TARNWICK_HOME");
    }
    fs::path start;
    bool hadHome = false;
    std::string savedHome;
};

TEST_F(AppHomeTest, TheDataHomeAndItsDataFolderAreTheOwnersOnly)
{
    // Under the usual umask a folder made without a mode is 0755.
    const mode_t oldMask = umask(022);
    struct Case {
        const char* name;
        bool madeBefore;  // an earlier version left it 0755
    };
    for (const Case& c : {Case{"fresh", false}, Case{"left open", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path home = start / (std::string("home-") + c.name) / "tarnwick";
        if (c.madeBefore)
            fs::create_directories(home / "data");
        setenv("TARNWICK_HOME", home.c_str(), 1);
        std::string error;
        ASSERT_TRUE(tw::app::EnterHomeFolder(error)) << error;
        EXPECT_EQ(fs::current_path(), home);
        EXPECT_EQ(FolderMode(home), 0700u);
        EXPECT_EQ(FolderMode(home / "data"), 0700u);
        fs::current_path(start);
    }
    umask(oldMask);
}

TEST_F(AppHomeTest, AHomeThatCannotBeMadeSaysWhy)
{
    const fs::path file = start / "a-file";
    { std::FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    setenv("TARNWICK_HOME", (file / "home").c_str(), 1);
    std::string error;
    EXPECT_FALSE(tw::app::EnterHomeFolder(error));
    EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

// The address space the process uses now, in bytes.
rlim_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return rlim_t(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
    return 0;
}

// Work the start hands to a thread of its own is done all the same when no
// thread can be started (here: no room left for a thread's stack), instead
// of ending the program.
TEST(RunAside, WithoutRoomForAThreadTheWorkIsDoneHere)
{
    const pid_t child = fork();
    if (child == 0) {
        // Room for small allocations, none for a thread's stack.
        const rlim_t in_use = AddressSpaceInUse();
        const rlimit tight{in_use + (rlim_t(2) << 20), in_use + (rlim_t(2) << 20)};
        if (in_use == 0 || setrlimit(RLIMIT_AS, &tight) != 0)
            _exit(2);
        // As in the program: an error escaping the start ends the process.
        const bool done = []() noexcept {
            bool worked = false;
            {
                std::jthread aside = tw::app::RunAside([&worked] { worked = true; });
            }
            return worked;
        }();
        _exit(done ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no limit set, 3: the work was not done";
}

}  // namespace apphome_test
