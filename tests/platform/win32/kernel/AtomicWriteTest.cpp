// Atomic writes: modes under different umasks, a writer killed at a random
// moment, and a write the disk refuses.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/kernel/Files.h"
#include "tests/support/Instance.h"

namespace {

// Reads the file as raw bytes through its stream buffer; a file that cannot be opened yields an
// empty string.
std::string Text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps only the permission and special bits, so a regular file with st_mode 0100644 gives 0644; a
// stat failure gives 0.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Lists dot-names other than "." and "..", which is how these tests find temporaries left beside a
// file; a folder that cannot be opened gives an empty list.
std::vector<std::string> HiddenFiles(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.' && std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.emplace_back(e->d_name);
        }
        closedir(d);
    }
    return names;
}

// One row of the mode table: the umask in force, the mode of a file already present, the mode
// asked of the writer, and the mode the file must end with.
struct ModeCase {
    mode_t umask;
    mode_t existing;  // 0: no file yet
    mode_t asked;
    mode_t expected;
};

class AtomicWriteModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AtomicWriteModes, NewFilesFollowTheUmaskAndRewritesKeepTheirMode)
{
    const ModeCase c = GetParam();
    // The case fields go into the name in decimal so each row writes its own file; umask 022 with
    // no file and 0666 asked gives "mode-18-0-438.dat".
    const std::string path = "mode-" + std::to_string(c.umask) + "-" + std::to_string(c.existing) + "-" +
                             std::to_string(c.asked) + ".dat";
    if (c.existing) {
        std::ofstream(path) << "old";
        ASSERT_EQ(chmod(path.c_str(), c.existing), 0);
    }
    // The umask belongs to the whole process, so it is restored before any assertion can end the
    // test early and leave it changed.
    const mode_t saved = umask(c.umask);
    const BOOL written = tw::WriteFileAtomically(path, "new", c.asked);
    umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(Text(path), "new");
    EXPECT_EQ(ModeOf(path), c.expected) << std::oct << "umask " << c.umask << " existing " << c.existing;
}

// A new file gets asked & ~umask, so 0666 with 022 gives 0644; the rows for an existing file show
// its mode kept and masked by the asked mode, with the umask ignored, so 0664 under 077 stays 0664
// and 0644 asked 0600 becomes 0600.
INSTANTIATE_TEST_SUITE_P(Umasks, AtomicWriteModes,
                         ::testing::Values(ModeCase{022, 0, 0666, 0644}, ModeCase{077, 0, 0666, 0600},
                                           ModeCase{022, 0, 0600, 0600}, ModeCase{077, 0, 0600, 0600},
                                           // a file its user made private stays private
                                           ModeCase{022, 0600, 0666, 0600}, ModeCase{022, 0640, 0666, 0640},
                                           ModeCase{077, 0664, 0666, 0664},
                                           // a file of passwords never opens up
                                           ModeCase{022, 0644, 0600, 0600}, ModeCase{077, 0604, 0600, 0600}));

// The writer killed by the test below: rewrites its file for ever.
TEST(AtomicWriteVictim, WritesUntilKilled)
{
    // Only the kill test sets this variable, to the file to rewrite; in an ordinary run the test
    // skips.
    const char* path = getenv("TW_VICTIM_FILE");
    if (!path)
        GTEST_SKIP() << "run by the kill test";
    // Each write flips between 256 KiB of 'a' and of 'b', so a half-replaced file shows up as
    // mixed bytes or a wrong size.
    for (unsigned i = 0;; ++i)
        tw::WriteFileAtomically(path, std::string(256 * 1024, static_cast<char>('a' + i % 2)));
}

// A later start of the program, which reads the file.
TEST(AtomicWriteNextStart, Opens)
{
    const char* path = getenv("TW_VICTIM_FILE");
    if (!path)
        GTEST_SKIP() << "run by the kill test";
    // If the file cannot be opened, the failed assertion makes this process exit nonzero, which
    // the parent checks.
    HANDLE h = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST(AtomicWrite, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileAndNoTemporaryAfterTheNextStart)
{
    // A fixed seed repeats the same kill delays in every run, so a failing round can be replayed.
    std::mt19937 random(12345);
    size_t leftovers = 0;
    for (int round = 0; round < 12; ++round) {
        const std::string dir = "kill" + std::to_string(round);
        // A fresh folder for each round; one left over from an earlier run makes mkdir fail and
        // stops the test.
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        const std::string path = dir + "/store.dat";
        // The file holds 'a' bytes before the writer starts, and both contents it may hold
        // afterwards are also exactly 256 KiB.
        ASSERT_TRUE(tw::WriteFileAtomically(path, std::string(256 * 1024, 'a')));
        const pid_t victim = tw::test::StartInstance("AtomicWriteVictim.WritesUntilKilled", {{"TW_VICTIM_FILE", path}});
        ASSERT_GT(victim, 0);
        // Once the writer is at work, kill it at a random moment.
        for (int wait = 0; wait < 5000 && HiddenFiles(dir).empty(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // After the first temporary appears, a delay of 0 to 19999 microseconds puts the kill at a
        // different point of the write loop in each round.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(victim, SIGKILL);
        // A child ended by a signal is expected to report 128 plus the signal number, 137 for
        // SIGKILL.
        EXPECT_EQ(tw::test::WaitInstance(victim), 128 + SIGKILL);

        const std::string text = Text(path);
        // 256 * 1024 = 262144 bytes; a cut-off or partly copied file fails here before its
        // contents are checked.
        ASSERT_EQ(text.size(), 256u * 1024) << "round " << round;
        EXPECT_TRUE(text == std::string(text.size(), 'a') || text == std::string(text.size(), 'b'));
        // Temporaries left by the kill are only counted here; they must be gone after the next
        // start below.
        leftovers += HiddenFiles(dir).size();
        // The next start opens the file, and the dead writer's temporary goes.
        ASSERT_EQ(tw::test::RunInstance("AtomicWriteNextStart.Opens", {{"TW_VICTIM_FILE", path}}), 0);
        EXPECT_EQ(HiddenFiles(dir), std::vector<std::string>{}) << "round " << round;
    }
    // The count is written to the test report as a property, not checked.
    RecordProperty("temporaries_left_by_kills", static_cast<int>(leftovers));
}

TEST(AtomicWrite, ALiveWritersTemporaryAndOtherHiddenFilesAreLeftAlone)
{
    ASSERT_EQ(mkdir("alive", 0700), 0);
    const std::string mine = "alive/.x.tw-" + std::to_string(getpid()) + "-1.tmp";
    const std::string parent = "alive/.x.tw-" + std::to_string(getppid()) + "-1.tmp";
    std::ofstream(mine) << "writing";
    std::ofstream(parent) << "writing";
    std::ofstream("alive/.profile") << "not ours";
    std::ofstream("alive/.y.tw-x-1.tmp") << "not a process";
    tw::RemoveDeadWritersFiles("alive");
    // All four survive: the two of live processes, the unrelated dot-file, and the one whose
    // process field is not a number.
    EXPECT_EQ(HiddenFiles("alive").size(), 4u);
}

TEST(AtomicWrite, AReadOnlyFileIsNotReplaced)
{
    ASSERT_TRUE(tw::WriteFileAtomically("fixed.dat", "kept"));
    ASSERT_EQ(chmod("fixed.dat", 0444), 0);
    EXPECT_TRUE(tw::IsReadOnlyFile("fixed.dat"));
    const BOOL written = tw::WriteFileAtomically("fixed.dat", "new");
    // Read at once, because the EXPECT macros that follow may change errno.
    const int err = errno;
    EXPECT_FALSE(written);
    EXPECT_EQ(err, EACCES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Text("fixed.dat"), "kept");
    struct stat st {};
    ASSERT_EQ(stat("fixed.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u) << "its mode is left as its owner set it";
    ASSERT_TRUE(tw::WriteFileAtomically("other.dat", "other"));
    EXPECT_FALSE(CopyFile("other.dat", "fixed.dat", FALSE)) << "nor replaced by a copy";
    EXPECT_EQ(Text("fixed.dat"), "kept");
    // The refused write must leave no temporary named after the file.
    for (const auto& name : HiddenFiles("."))
        EXPECT_EQ(name.find("fixed.dat"), std::string::npos) << name;
    ASSERT_EQ(chmod("fixed.dat", 0644), 0);
    EXPECT_FALSE(tw::IsReadOnlyFile("fixed.dat"));
    EXPECT_TRUE(tw::WriteFileAtomically("fixed.dat", "new"));
}

// The stores write through a symbolic link into the file it leads to, and
// the link stays; a link to nothing or a loop of links fails and makes nothing.
TEST(AtomicWrite, ALinkStaysALinkAndItsFileTakesTheBytes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, where it leads
        // Null marks a case that must fail with the errno in err; otherwise the name of the file
        // that must hold the new bytes.
        const char* written;  // null: the write fails
        int err;
    };
    const Case cases[] = {
        {"a link beside its file", {{"store.dat", "real_\xC3\xA9.dat"}}, "real_\xC3\xA9.dat", 0},
        {"a chain of links", {{"mid.dat", "real_\xC3\xA9.dat"}, {"store.dat", "mid.dat"}}, "real_\xC3\xA9.dat", 0},
        {"a link to a file that is gone", {{"store.dat", "gone.dat"}}, nullptr, ENOENT},
        {"a loop of links", {{"store.dat", "back.dat"}, {"back.dat", "store.dat"}}, nullptr, ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the names of the previous case, so the symlink calls below do not fail with
        // EEXIST.
        for (const char* old : {"store.dat", "mid.dat", "back.dat", "gone.dat", "real_\xC3\xA9.dat"})
            unlink(old);
        ASSERT_TRUE(tw::WriteFileAtomically("real_\xC3\xA9.dat", "old"));
        for (const auto& link : c.links)
            ASSERT_EQ(symlink(link.second.c_str(), link.first.c_str()), 0);
        const BOOL written = tw::WriteFileAtomically("store.dat", "new");
        const int err = errno;
        EXPECT_EQ(written != FALSE, c.written != nullptr);
        struct stat st {};
        // lstat examines the link itself, not what it points to, so a link replaced by a regular
        // file is caught.
        ASSERT_EQ(lstat("store.dat", &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
        if (c.written != nullptr) {
            EXPECT_EQ(Text(c.written), "new");
        } else {
            EXPECT_EQ(err, c.err);
            // Writing through a dangling link must not create the file it points to.
            EXPECT_NE(lstat("gone.dat", &st), 0) << "a file was made at the end of the link";
            EXPECT_EQ(Text("real_\xC3\xA9.dat"), "old");
        }
    }
}

TEST(AtomicWrite, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    ASSERT_TRUE(tw::WriteFileAtomically("full.dat", "old"));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lower = saved;
    // Only the soft limit is lowered, to 64 bytes, below the 1000 bytes written; the hard limit
    // stays, so the saved limit can be set back.
    lower.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &lower);
    // Beyond the limit the process is not killed (SIGXFSZ is ignored): the write fails.
    const BOOL written = tw::WriteFileAtomically("full.dat", std::string(1000, 'x'));
    // errno and the Win32 error are both read before setrlimit, which may change errno.
    const int err = errno;
    const DWORD error = GetLastError();
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(err, EFBIG);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
    EXPECT_EQ(Text("full.dat"), "old");
    // The failed write must leave no temporary named after the file.
    for (const auto& name : HiddenFiles("."))
        EXPECT_EQ(name.find("full.dat"), std::string::npos) << name;
}

}  // namespace

namespace {

// The part of a temporary's name after the writer's process id.
std::string AfterWriter(const std::string& name)
{
    // Skips the four characters of ".tw-", then the process id up to the next dash;
    // ".x.tw-4321-1.tmp" gives "1.tmp", and a name without the tag comes back whole.
    const size_t tag = name.rfind(".tw-");
    const size_t dash = tag == std::string::npos ? tag : name.find('-', tag + 4);
    return dash == std::string::npos ? name : name.substr(dash + 1);
}

// The first temporary name a process just started would choose.
std::string FirstNameInANewProcess()
{
    // A forked child starts from the parent's memory, but the test expects its random part to
    // differ per process; the child passes its name through a pipe. A failed pipe gives an empty
    // name.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "";
    const pid_t child = fork();
    if (child == 0) {
        const std::string name = tw::TemporaryPathBeside("seeded.txt");
        (void)!write(pipeEnds[1], name.data(), name.size());
        // _exit skips the exit handlers and the test framework state copied from the parent.
        _exit(0);
    }
    // The parent closes its write end, so the read loop sees end of file once the child exits.
    close(pipeEnds[1]);
    std::string name;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        name.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return name;
}

}  // namespace

// Two runs of the program never pick the same temporary name beside a file,
// whatever their process ids: the random part differs from run to run.
TEST(AtomicWrite, EachRunPicksItsOwnRandomTemporaryNames)
{
    const std::string first = FirstNameInANewProcess();
    const std::string second = FirstNameInANewProcess();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Two children always have different process ids, so only the part after the id shows whether
    // the random part differs.
    EXPECT_NE(AfterWriter(first), AfterWriter(second)) << first << "\n" << second;
}
