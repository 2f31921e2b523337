// Two instances of the program on one registry file, and saves the disk
// refuses.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/registry/Registry.h"
#include "tests/support/Instance.h"

namespace {

// Names of the environment variables through which a parent test hands the other instance its
// orders and the path of the hive file to work on.
constexpr char kOrders[] = "TW_REGISTRY_ORDERS";
constexpr char kHive[] = "TW_REGISTRY_HIVE";

// The buffer is zeroed and only 255 of its 256 bytes are offered, so the last byte stays 0 and the
// result is terminated even for a value stored without a terminator. A missing key and any failed
// read come back as distinct markers, which the tests compare against.
std::string Query(const char* path, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    char buffer[256] = {};
    DWORD size = sizeof buffer - 1;
    const LONG rc = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? buffer : "<missing>";
}

// RegCreateKey opens the key or creates it; the size counts the terminating 0, so "yes" stores 4
// bytes.
LONG Set(const char* path, const char* name, const std::string& text)
{
    HKEY key = nullptr;
    LONG rc = RegCreateKey(HKEY_CURRENT_USER, path, &key);
    if (rc != ERROR_SUCCESS)
        return rc;
    rc = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return rc;
}

// Flushing the root writes the hive file, and the tests below expect it also to take in what
// another instance saved meanwhile.
LONG Flush()
{
    return RegFlushKey(HKEY_CURRENT_USER);
}

// Orders for the other instance, one a line: "set <key> <name> <text>",
// "delvalue <key> <name>", "delkey <key>", "flush"; keys without spaces.
void Obey(const std::string& orders)
{
    // Each line is split on whitespace and text is read as one word, so a value cannot hold a
    // space. Unknown verbs and blank lines do nothing, and a failed ASSERT returns from Obey,
    // which skips the remaining lines.
    std::istringstream lines(orders);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string verb, key, name, text;
        words >> verb >> key >> name >> text;
        if (verb == "set") {
            ASSERT_EQ(Set(key.c_str(), name.c_str(), text), ERROR_SUCCESS) << line;
        } else if (verb == "delvalue") {
            HKEY k = nullptr;
            ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
            EXPECT_EQ(RegDeleteValue(k, name.c_str()), ERROR_SUCCESS) << line;
            RegCloseKey(k);
        } else if (verb == "delkey") {
            EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, key.c_str()), ERROR_SUCCESS) << line;
        } else if (verb == "flush") {
            ASSERT_EQ(Flush(), ERROR_SUCCESS);
        }
    }
}

// The other instance: works on the hive it is given, saves at exit.
TEST(RegistryOtherInstance, Obeys)
{
    // Only a run started with the orders variable does anything; in an ordinary test run this test
    // is skipped.
    const char* orders = getenv(kOrders);
    if (!orders)
        GTEST_SKIP() << "run by the two-instance tests";
    // The hive path must be in place before ReloadRegistry, so that the reload reads the parent's
    // file.
    setenv("TARNWICK_REGISTRY", getenv(kHive), 1);
    tw::ReloadRegistry();
    Obey(orders);
}

int RunOther(const std::string& orders)
{
    // Runs the Obeys test in a separate process with both variables set and returns its status,
    // which the callers require to be 0.
    return tw::test::RunInstance("RegistryOtherInstance.Obeys",
                                 {{kOrders, orders}, {kHive, tw::RegistryFilePath()}});
}

class RegistryInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        // After this, the hive on disk holds Start and the Doomed key before any child starts, and
        // this instance has them loaded.
        tw::ReloadRegistry();
        // This instance has read the hive before the other one starts.
        ASSERT_EQ(Set("Software\\Two\\Shared", "Start", "yes"), ERROR_SUCCESS);
        ASSERT_EQ(Set("Software\\Two\\Doomed", "Old", "yes"), ERROR_SUCCESS);
        ASSERT_EQ(Flush(), ERROR_SUCCESS);
    }
};

TEST_F(RegistryInstances, AStaleInstanceKeepsWhatTheOtherSavedInTheMeantime)
{
    // The child changes the shared key, adds a key, and deletes both a value and the whole Doomed
    // key, all while this instance still holds its older copy.
    ASSERT_EQ(RunOther("set Software\\Two\\Shared Theirs other\n"
                       "set Software\\Two\\New Made other\n"
                       "delvalue Software\\Two\\Doomed Old\n"
                       "delkey Software\\Two\\Doomed\n"),
              0);
    // This instance's own save must merge: Mine is added without undoing any of the child's
    // changes, the deletion included.
    ASSERT_EQ(Set("Software\\Two\\Shared", "Mine", "this"), ERROR_SUCCESS);
    ASSERT_EQ(Flush(), ERROR_SUCCESS);

    // After its save this instance sees the other's work without a reload.
    EXPECT_EQ(Query("Software\\Two\\Shared", "Theirs"), "other");
    tw::ReloadRegistry();
    EXPECT_EQ(Query("Software\\Two\\Shared", "Start"), "yes");
    EXPECT_EQ(Query("Software\\Two\\Shared", "Mine"), "this");
    EXPECT_EQ(Query("Software\\Two\\Shared", "Theirs"), "other");
    EXPECT_EQ(Query("Software\\Two\\New", "Made"), "other");
    EXPECT_EQ(Query("Software\\Two\\Doomed", "Old"), "<no key>") << "a key the other deleted came back";
}

TEST_F(RegistryInstances, TheLastSaveOfOneValueWinsAndDeletionsAreKept)
{
    ASSERT_EQ(Set("Software\\Two\\Shared", "Same", "this first"), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Two\\Shared", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValue(key, "Start"), ERROR_SUCCESS);
    ASSERT_EQ(Flush(), ERROR_SUCCESS);

    ASSERT_EQ(RunOther("set Software\\Two\\Shared Same other\n"), 0);
    // The value was read into memory before the child saved and nothing has reloaded it, so the
    // older text is still seen.
    EXPECT_EQ(Query("Software\\Two\\Shared", "Same"), "this first") << "read once, before the other saved";
    // Saving after the child makes this instance's text the last save of Same, so it wins; the
    // earlier deletion of Start must also survive the merge.
    ASSERT_EQ(Set("Software\\Two\\Shared", "Same", "this again"), ERROR_SUCCESS);
    ASSERT_EQ(Flush(), ERROR_SUCCESS);
    // An open handle still reaches its key after the save took in the other's tree.
    char buffer[64] = {};
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueEx(key, "Same", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "this again");
    RegCloseKey(key);

    tw::ReloadRegistry();
    EXPECT_EQ(Query("Software\\Two\\Shared", "Same"), "this again");
    EXPECT_EQ(Query("Software\\Two\\Shared", "Start"), "<missing>");

    // Now the child saves last, so after a reload its value wins.
    ASSERT_EQ(RunOther("set Software\\Two\\Shared Same other\n"), 0);
    tw::ReloadRegistry();
    EXPECT_EQ(Query("Software\\Two\\Shared", "Same"), "other");
}

TEST_F(RegistryInstances, InstancesSavingAtTheSameTimeLoseNothing)
{
    // Three children each set and flush 40 values in their own key while this instance does the
    // same in Mine, all at once. Every key must end with exactly 40 values, so no save may drop
    // another's.
    constexpr int kInstances = 3, kValues = 40;
    std::vector<pid_t> others;
    for (int i = 0; i < kInstances; ++i) {
        std::string orders;
        for (int v = 0; v < kValues; ++v)
            orders += "set Software\\Two\\I" + std::to_string(i) + " v" + std::to_string(v) + " x\nflush\n";
        // StartInstance returns the child's pid without waiting; WaitInstance later collects each
        // exit status.
        others.push_back(tw::test::StartInstance("RegistryOtherInstance.Obeys",
                                                 {{kOrders, orders}, {kHive, tw::RegistryFilePath()}}));
    }
    for (int v = 0; v < kValues; ++v) {
        ASSERT_EQ(Set("Software\\Two\\Mine", ("v" + std::to_string(v)).c_str(), "x"), ERROR_SUCCESS);
        ASSERT_EQ(Flush(), ERROR_SUCCESS);
    }
    for (pid_t pid : others)
        EXPECT_EQ(tw::test::WaitInstance(pid), 0);
    tw::ReloadRegistry();
    for (const char* key : {"Software\\Two\\I0", "Software\\Two\\I1", "Software\\Two\\I2", "Software\\Two\\Mine"}) {
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_READ, &k), ERROR_SUCCESS) << key;
        DWORD values = 0;
        // The eighth argument receives the number of values in the key; the other outputs are not
        // wanted.
        RegQueryInfoKey(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                        nullptr);
        EXPECT_EQ(values, static_cast<DWORD>(kValues)) << key;
        RegCloseKey(k);
    }
}

// Saves for ever, until killed.
TEST(RegistryOtherInstance, SavesUntilKilled)
{
    const char* hive = getenv(kHive);
    // Skipped unless started with a hive and without orders, which tells this run apart from one
    // meant for Obeys.
    if (!hive || getenv(kOrders))
        GTEST_SKIP() << "run by the kill test";
    setenv("TARNWICK_REGISTRY", hive, 1);
    tw::ReloadRegistry();
    // A 64 KiB value makes every save long, so a kill at a random moment often lands in the middle
    // of writing the file.
    const std::string big(64 * 1024, 'v');
    for (unsigned i = 0;; ++i) {
        Set("Software\\Killed", "Count", std::to_string(i));
        Set("Software\\Killed", "Big", big);
        Flush();
    }
}

// A thread that reads and writes settings while the process ends, after
// the hive's exit-time save: it starts waiting before the hive is first used,
// so whatever the hive sets up for the end of the process comes after it.
constexpr char kEnding[] = "TW_REGISTRY_ENDING";
std::atomic<bool> g_ending{false};
std::thread* g_pLateThread = nullptr;  // never destroyed: it is joined at exit
// The read result lives on the heap for the same reason as the thread; g_lateWrite starts at -1,
// not ERROR_SUCCESS, so a write that never ran fails the check in JoinLateThread.
std::string* g_pLateRead = nullptr;
LONG g_lateWrite = -1;

// Releases the spinning thread and waits for its read and write. If the read did not find "kept"
// or the write failed, it ends the process with status 3 through _exit, which skips the remaining
// exit handlers, so the parent sees a nonzero status.
void JoinLateThread()
{
    g_ending = true;
    g_pLateThread->join();
    if (*g_pLateRead != "kept" || g_lateWrite != ERROR_SUCCESS) {
        fprintf(stderr, "late read \"%s\", late write %ld\n", g_pLateRead->c_str(), static_cast<long>(g_lateWrite));
        _exit(3);
    }
}

TEST(RegistryOtherInstance, ReadsAndWritesWhileEnding)
{
    const char* hive = getenv(kHive);
    if (!hive || !getenv(kEnding))
        GTEST_SKIP() << "run by the ending test";
    setenv("TARNWICK_REGISTRY", hive, 1);
    // atexit handlers run in reverse order of registration, which is why this registration must
    // come before the first Set.
    ASSERT_EQ(std::atexit(JoinLateThread), 0);
    ASSERT_EQ(Set("Software\\Ending", "Before", "kept"), ERROR_SUCCESS);
    g_pLateRead = new std::string;
    // The thread only spins until the exit handler sets g_ending; the test body returns at once,
    // and the real work happens while the process ends.
    g_pLateThread = new std::thread([] {
        while (!g_ending)
            std::this_thread::yield();
        *g_pLateRead = Query("Software\\Ending", "Before");
        g_lateWrite = Set("Software\\Ending", "Late", "saved");
    });
}

TEST(RegistryEnding, AThreadStillUsingSettingsAsTheProcessEndsFindsThemAndItsChangeIsSaved)
{
    // The child must exit with 0, and the file it leaves must hold both the value set before exit
    // and the one the late thread wrote, in the file's "name"="value" form.
    const std::string hive = std::filesystem::absolute("ending.reg").string();
    ASSERT_EQ(tw::test::RunInstance("RegistryOtherInstance.ReadsAndWritesWhileEnding", {{kEnding, "1"}, {kHive, hive}}),
              0);
    std::ifstream in(hive);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"Before\"=\"kept\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"Late\"=\"saved\""), std::string::npos) << "a change made after the exit-time save";
}

std::vector<std::string> HiddenFiles(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Names beginning with a dot are counted as the temporaries a save leaves behind.
        if (name[0] == '.')
            names.push_back(name);
    }
    return names;
}

TEST(RegistryKill, AnInstanceKilledWhileSavingLeavesAWholeHiveAndNoTemporaryAfterTheNextStart)
{
    // A fixed seed gives the same kill delays in every run. Each round waits up to about 5000 ms
    // for the hive to appear, then up to 19999 µs more, then kills the writer; a death by SIGKILL
    // is expected as status 128 + 9 = 137.
    std::mt19937 random(2026);
    int leftovers = 0;
    for (int round = 0; round < 8; ++round) {
        const std::string dir = std::filesystem::absolute("hive" + std::to_string(round)).string();
        std::filesystem::create_directory(dir);
        const std::string hive = dir + "/registry.reg";
        const pid_t victim = tw::test::StartInstance("RegistryOtherInstance.SavesUntilKilled", {{kHive, hive}});
        ASSERT_GT(victim, 0);
        for (int wait = 0; wait < 5000 && !std::filesystem::exists(hive); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(victim, SIGKILL);
        EXPECT_EQ(tw::test::WaitInstance(victim), 128 + SIGKILL);
        // Temporaries left by the kill are only counted, since whether one exists depends on where
        // the kill landed; the total is recorded as a test property, not checked.
        leftovers += static_cast<int>(HiddenFiles(dir).size());

        // The next start reads the hive whole and removes the dead writer's temporary.
        ASSERT_EQ(tw::test::RunInstance("RegistryOtherInstance.Obeys", {{kOrders, "flush\n"}, {kHive, hive}}), 0);
        EXPECT_EQ(HiddenFiles(dir), std::vector<std::string>{}) << "round " << round;
        EXPECT_FALSE(std::filesystem::exists(hive + ".bad")) << "round " << round;
    }
    RecordProperty("temporaries_left_by_kills", leftovers);
}

// A file-size limit makes every write fail as a full disk does, without
// needing one.
class FileSizeLimit {
public:
    // Only the soft limit is lowered and the hard one is kept, so the destructor can raise the
    // limit back to the saved value; writes past the limit fail with EFBIG.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lower = saved;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }

private:
    rlimit saved{};
};

// Said in a sentence that names the file.
std::string SaveFailureText()
{
    // "File too large" is the system's text for EFBIG, the error a write past the file-size limit
    // gets.
    return "The settings could not be saved to \"" + tw::RegistryFilePath() +
           "\": File too large.\n\nThe changes are kept and saved as soon as the file can be written.";
}

TEST(RegistrySaveFailure, ChangesAreKeptRetriedAndTheUserToldOnce)
{
    tw::ReloadRegistry();
    ASSERT_EQ(Set("Software\\Full", "Before", "kept"), ERROR_SUCCESS);
    ASSERT_EQ(Flush(), ERROR_SUCCESS);
    // Taking the failure first clears any message left by earlier tests, so the checks below see
    // only this test's.
    tw::TakeRegistrySaveFailure();
    {
        // With only 16 bytes allowed, the save cannot be written. Set still succeeds in memory and
        // every Flush fails, but the message is handed out once only; the second call returns an
        // empty string.
        FileSizeLimit limit(16);
        ASSERT_EQ(Set("Software\\Full", "During", std::string(100, 'x')), ERROR_SUCCESS);
        EXPECT_EQ(Flush(), ERROR_REGISTRY_IO_FAILED);
        EXPECT_EQ(Flush(), ERROR_REGISTRY_IO_FAILED);
        EXPECT_EQ(tw::TakeRegistrySaveFailure(), SaveFailureText());
        EXPECT_EQ(tw::TakeRegistrySaveFailure(), "") << "told once";
    }
    // The failed saves left the earlier file intact: it still holds Before and nothing of During.
    std::ifstream before(tw::RegistryFilePath());
    std::stringstream text;
    text << before.rdbuf();
    EXPECT_NE(text.str().find("\"Before\"=\"kept\""), std::string::npos) << "the old file was kept";
    EXPECT_EQ(text.str().find("During"), std::string::npos);

    // Once writing works again, the next save also writes the change kept from the failed one.
    ASSERT_EQ(Set("Software\\Full", "After", "also"), ERROR_SUCCESS);
    ASSERT_EQ(Flush(), ERROR_SUCCESS);
    tw::ReloadRegistry();
    EXPECT_EQ(Query("Software\\Full", "During"), std::string(100, 'x')) << "the failed change was retried";
    EXPECT_EQ(Query("Software\\Full", "After"), "also");

    {
        FileSizeLimit limit(16);
        ASSERT_EQ(Set("Software\\Full", "Again", std::string(100, 'y')), ERROR_SUCCESS);
        EXPECT_EQ(Flush(), ERROR_REGISTRY_IO_FAILED);
    }
    // After a successful save in between, a new failure yields the message again; the final Flush,
    // outside the limit, writes the kept Again value.
    EXPECT_EQ(tw::TakeRegistrySaveFailure(), SaveFailureText())
        << "a new failure after a save that worked is told again";
    EXPECT_EQ(Flush(), ERROR_SUCCESS);
}

// The lock beside the settings file made a folder: the failure names the
// lock, not the settings file, which is a plain file the user would look at
// in vain; once the lock is a file again the kept change is saved.
TEST(RegistrySaveFailure, ALockThatCannotBeTakenIsNamed)
{
    tw::ReloadRegistry();
    ASSERT_EQ(Flush(), ERROR_SUCCESS);
    tw::TakeRegistrySaveFailure();
    // The lock is the hive path plus ".lock"; making it a folder keeps the save from taking it.
    const std::string lock = tw::RegistryFilePath() + ".lock";
    std::filesystem::remove(lock);
    ASSERT_TRUE(std::filesystem::create_directory(lock));
    ASSERT_EQ(Set("Software\\Locked", "During", "kept"), ERROR_SUCCESS);
    EXPECT_EQ(Flush(), ERROR_REGISTRY_IO_FAILED);
    // The message names the lock and gives the system's text for the directory error, "Is a
    // directory".
    EXPECT_EQ(tw::TakeRegistrySaveFailure(),
              "The settings could not be saved to \"" + tw::RegistryFilePath() + "\": its lock \"" + lock +
                  "\" cannot be taken (Is a directory).\n\nThe changes are kept and saved as soon as the file can be "
                  "written.");
    std::filesystem::remove(lock);
    // With the folder gone the lock can be taken, and the change kept since the failed save is
    // written.
    ASSERT_EQ(Flush(), ERROR_SUCCESS);
    tw::ReloadRegistry();
    EXPECT_EQ(Query("Software\\Locked", "During"), "kept");
}

}  // namespace
