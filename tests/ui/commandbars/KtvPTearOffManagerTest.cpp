// Tear-off ids in sub-menu labels, their use counts, and the menu-sound worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/menu/winmenu.h"
#include "tests/support/Instance.h"
#include "ui/commandbars/KtvPTearOffManager.h"

namespace {

// This is a one-character string with character code 1. Build wraps the id between two of these,
// and Parse looks for them at the start of a label.
const std::string kTag(1, '\x01');

// --- labels and ids -----------------------------------------------------------------

TEST(TearOffLabels, TheIdTravelsBetweenTwoCodeOnesBeforeTheLabel)
{
    CString strLabel("Tools");
    // Build rewrites the label in place as tag, decimal id, tag, then the old text.
    CKtvPTearOffManager::Build(1234, strLabel);
    EXPECT_EQ(std::string(strLabel.GetString()), kTag + "1234" + kTag + "Tools");

    struct Case {
        std::string label;
        UINT id;
        std::string left;
    };
    // A label with no leading tag gives id 0 and stays as it was. A tag with digits but no closing
    // tag gives id 77 and leaves "77". When more tags follow, id 5 is read and only the text after
    // the last tag, "b", is left.
    const Case cases[] = {
        {kTag + "1234" + kTag + "Tools", 1234, "Tools"},
        {"Tools", 0, "Tools"},
        {"", 0, ""},
        {kTag + "77", 77, "77"},
        {kTag + "5" + kTag + "a" + kTag + "b", 5, "b"},
    };
    for (const auto& c : cases) {
        CString str(c.label.c_str());
        // Parse returns the id and strips the tagged prefix from the label in place.
        EXPECT_EQ(CKtvPTearOffManager::Parse(str), c.id) << c.label;
        EXPECT_EQ(std::string(str.GetString()), c.left) << c.label;
    }
}

TEST(TearOffIds, IdsAreHandedOutFromTheRangeAndGivenBack)
{
    CKtvPTearOffManager manager;
    // Until Initialize succeeds there is no range, and 0 is the "no free id" answer throughout.
    EXPECT_EQ(manager.GetFreeTearOffID(), 0u);  // no range
    // A range starting at 0, or one whose start lies past its end, is refused.
    EXPECT_FALSE(manager.Initialize(0, 5));
    EXPECT_FALSE(manager.Initialize(102, 100));
    // Both ends are included, so 100 to 102 holds three ids, handed out lowest first.
    ASSERT_TRUE(manager.Initialize(100, 102));
    EXPECT_EQ(manager.GetFreeTearOffID(), 100u);
    EXPECT_EQ(manager.GetFreeTearOffID(), 101u);
    EXPECT_EQ(manager.GetFreeTearOffID(), 102u);
    EXPECT_EQ(manager.GetFreeTearOffID(), 0u);

    // Marking an id not in use lets it be handed out again.
    manager.SetInUse(101, FALSE);
    EXPECT_EQ(manager.GetFreeTearOffID(), 101u);

    // Two users hold 100: it is free only after both let go.
    manager.SetInUse(100, TRUE);
    // 100 was already taken, so the TRUE raises its count to two and one FALSE leaves it held.
    manager.SetInUse(100, FALSE);
    EXPECT_EQ(manager.GetFreeTearOffID(), 0u);
    manager.SetInUse(100, FALSE);
    // An extra release leaves the count at free instead of going further down.
    manager.SetInUse(100, FALSE);  // never below free
    // 99 and 103 lie outside 100 to 102 and change nothing, so 100 is the only free id.
    manager.SetInUse(99, TRUE);    // outside the range: ignored
    manager.SetInUse(103, TRUE);
    EXPECT_EQ(manager.GetFreeTearOffID(), 100u);
    EXPECT_EQ(manager.GetFreeTearOffID(), 0u);

    // Without a menu, Reset frees the range, and the lowest id, 100, comes first again.
    manager.Reset(nullptr);
    EXPECT_EQ(manager.GetFreeTearOffID(), 100u);
}

// Reads a menu item's text by position into a 64-character buffer, so longer labels come back cut
// short.
std::string LabelAt(HMENU hMenu, int pos)
{
    char label[64] = {};
    ::GetMenuString(hMenu, static_cast<UINT>(pos), label, sizeof label, MF_BYPOSITION);
    return label;
}

// Only pop-ups marked MF_MENUBARBREAK are tagged: File stays plain. Tools is tagged before its own
// sub-menu More, so they get 200 and 201.
TEST(TearOffIds, MarkedSubMenusAreTaggedDepthFirstAndResetFreesTheirIds)
{
    HMENU hBar = ::CreateMenu();
    HMENU hFile = ::CreatePopupMenu();
    HMENU hTools = ::CreatePopupMenu();
    HMENU hMore = ::CreatePopupMenu();
    ::AppendMenu(hMore, MF_STRING, 10, "Deep");
    ::AppendMenu(hTools, MF_STRING, 11, "Options");
    ::AppendMenu(hTools, MF_POPUP | MF_MENUBARBREAK, reinterpret_cast<UINT_PTR>(hMore), "More");
    ::AppendMenu(hFile, MF_STRING, 12, "Open");
    ::AppendMenu(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "File");
    ::AppendMenu(hBar, MF_POPUP | MF_MENUBARBREAK, reinterpret_cast<UINT_PTR>(hTools), "Tools");

    CKtvPTearOffManager manager;
    ASSERT_TRUE(manager.Initialize(200, 209));
    manager.SetupTearOffMenus(hBar);
    EXPECT_EQ(LabelAt(hBar, 0), "File");
    EXPECT_EQ(LabelAt(hBar, 1), kTag + "200" + kTag + "Tools");
    // The tagged item still opens the same sub-menu handle.
    EXPECT_EQ(::GetSubMenu(hBar, 1), hTools);
    EXPECT_EQ(LabelAt(hTools, 1), kTag + "201" + kTag + "More");
    EXPECT_EQ(::GetSubMenu(hTools, 1), hMore);

    // Tagged labels keep their ids.
    manager.SetupTearOffMenus(hBar);
    // A second pass reads the ids already in the labels and takes none from the range, so the next
    // free id is 202.
    EXPECT_EQ(LabelAt(hBar, 1), kTag + "200" + kTag + "Tools");
    EXPECT_EQ(manager.GetFreeTearOffID(), 202u);

    // Reset with the menu frees only the ids found in its labels, 200 and 201. 202, handed out
    // above, stays taken, so the third request gets 203.
    manager.Reset(hBar);
    EXPECT_EQ(LabelAt(hBar, 1), kTag + "200" + kTag + "Tools");  // the menu is not changed
    EXPECT_EQ(manager.GetFreeTearOffID(), 200u);
    EXPECT_EQ(manager.GetFreeTearOffID(), 201u);
    EXPECT_EQ(manager.GetFreeTearOffID(), 203u);
    ::DestroyMenu(hBar);
}

// The only id in the range, 300, is taken first, so the sub-menu cannot be tagged and keeps its
// plain label and handle.
TEST(TearOffIds, WithoutAFreeIdTheSubMenuStaysUntagged)
{
    HMENU hBar = ::CreateMenu();
    HMENU hTools = ::CreatePopupMenu();
    ::AppendMenu(hBar, MF_POPUP | MF_MENUBARBREAK, reinterpret_cast<UINT_PTR>(hTools), "Tools");
    CKtvPTearOffManager manager;
    ASSERT_TRUE(manager.Initialize(300, 300));
    ASSERT_EQ(manager.GetFreeTearOffID(), 300u);
    manager.SetupTearOffMenus(hBar);
    EXPECT_EQ(LabelAt(hBar, 0), "Tools");
    EXPECT_EQ(::GetSubMenu(hBar, 0), hTools);
    ::DestroyMenu(hBar);
}

// --- menu sounds --------------------------------------------------------------------

// Records what the worker plays; the first play may be held until released.
struct SoundRecorder {
    // The mutex guards every field below, and changed wakes waiters when a sound is recorded or
    // the hold is released.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> played;  // "" for the purge at the worker's end
    // When set, Play blocks on the first named sound until Release, keeping the worker busy while
    // more requests arrive.
    bool holdFirst = false;
    bool released = false;

    // A single shared recorder is used because Play is installed as a plain function pointer with
    // no context.
    static SoundRecorder& Instance()
    {
        static SoundRecorder recorder;
        return recorder;
    }

    // Play has PlaySound's signature so that it can replace m_pfnPlaySound.
    static BOOL Play(LPCSTR pszSound, HMODULE, DWORD fdwSound)
    {
        SoundRecorder& r = Instance();
        std::unique_lock lock(r.mutex);
        const bool purge = pszSound == nullptr;
        // A purge must come with SND_PURGE alone, and each named sound with exactly 0x12002.
        EXPECT_EQ(fdwSound, purge ? static_cast<DWORD>(SND_PURGE) : static_cast<DWORD>(0x12002));
        r.played.emplace_back(purge ? "" : pszSound);
        r.changed.notify_all();
        // The wait releases the mutex, so Release and WaitFor can still run while the worker is
        // held.
        if (!purge && r.holdFirst && r.played.size() == 1)
            r.changed.wait(lock, [&r] { return r.released; });
        return FALSE;  // as without a sound device
    }

    // Waits (up to 10 s) until n sounds were recorded.
    std::vector<std::string> WaitFor(size_t n)
    {
        std::unique_lock lock(mutex);
        // After the timeout it returns whatever was recorded, so a stalled worker shows up as a
        // failed comparison rather than a hang.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return played.size() >= n; });
        return played;
    }

    void Release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

class MenuSoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with an empty record and no hold, and the worker's sound calls go to
        // the recorder.
        SoundRecorder& r = SoundRecorder::Instance();
        std::lock_guard lock(r.mutex);
        r.played.clear();
        r.holdFirst = false;
        r.released = false;
        CKtvPMenuSound::m_pfnPlaySound = &SoundRecorder::Play;
    }
    void TearDown() override
    {
        // Release comes first, because a worker still held in Play would otherwise never reach its
        // end when Terminate asks it to stop.
        SoundRecorder::Instance().Release();
        CKtvPMenuSound::Terminate();
        // The real PlaySound and the enabled flag are restored for the tests that follow.
        CKtvPMenuSound::m_pfnPlaySound = &::PlaySound;
        CKtvPMenuSound::m_bEnabled = TRUE;
    }

    static void WaitUntilNoWorker()
    {
        // Polls for at most 1000 rounds of 10 ms, about 10 s, until the worker reports that
        // nothing is playing.
        for (int i = 0; i < 1000 && CKtvPMenuSound::m_nSound != CKtvPMenuSound::ktvpSoundNotPlaying; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
};

TEST_F(MenuSoundTest, RequestsWhileASoundPlaysCollapseIntoTheLastOne)
{
    SoundRecorder& r = SoundRecorder::Instance();
    r.holdFirst = true;
    // The first sound is held in Play, so the 51 requests made meanwhile all arrive while the
    // worker is busy.
    CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuCommand);
    ASSERT_EQ(r.WaitFor(1), std::vector<std::string>{"MenuCommand"});
    for (int i = 0; i < 50; i++)
        CKtvPMenuSound::PlayMenuSound(i % 2 ? CKtvPMenuSound::ktvpSoundMenuPopup : CKtvPMenuSound::ktvpSoundMenuCommand);
    // The last request is MenuPopup, and after the release it is the only one of the 51 that
    // plays.
    CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuPopup);
    r.Release();
    EXPECT_EQ(r.WaitFor(2), (std::vector<std::string>{"MenuCommand", "MenuPopup"}));
    CKtvPMenuSound::Terminate();
    // Terminate makes the worker purge with a null sound, recorded as "", and leaves m_nSound at
    // not-playing.
    EXPECT_EQ(r.WaitFor(3), (std::vector<std::string>{"MenuCommand", "MenuPopup", ""}));
    EXPECT_EQ(CKtvPMenuSound::m_nSound, CKtvPMenuSound::ktvpSoundNotPlaying);
}

TEST_F(MenuSoundTest, AStopEndsTheWorkerAndTheNextRequestStartsAnother)
{
    SoundRecorder& r = SoundRecorder::Instance();
    CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuPopup);
    ASSERT_EQ(r.WaitFor(1).size(), 1u);
    // A stop request ends the worker, which purges on its way out.
    CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundTerminate);
    WaitUntilNoWorker();
    EXPECT_EQ(CKtvPMenuSound::m_nSound, CKtvPMenuSound::ktvpSoundNotPlaying);
    // With no worker left, a second stop has nothing to end and records nothing.
    CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundTerminate);  // nothing to stop

    CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuCommand);
    // The next sound starts a new worker, so its name follows the first worker's purge.
    EXPECT_EQ(r.WaitFor(3), (std::vector<std::string>{"MenuPopup", "", "MenuCommand"}));
}

TEST_F(MenuSoundTest, DisabledSoundsStartNoWorker)
{
    // With sounds disabled no worker starts, so the recorder is never called and reading played
    // without the lock is not racing anything.
    CKtvPMenuSound::m_bEnabled = FALSE;
    CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuPopup);
    EXPECT_EQ(CKtvPMenuSound::m_nSound, CKtvPMenuSound::ktvpSoundNotPlaying);
    EXPECT_TRUE(SoundRecorder::Instance().played.empty());
}

TEST_F(MenuSoundTest, WithoutASoundDeviceRequestsDoNoHarm)
{
    // SDL's audio driver variable names a driver that does not exist, so the real PlaySound that
    // is put back below finds no device.
    setenv("SDL_AUDIODRIVER", "tw-no-such-driver", 1);
    CKtvPMenuSound::m_pfnPlaySound = &::PlaySound;
    for (int i = 0; i < 20; i++)
        CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuPopup);
    CKtvPMenuSound::Terminate();
    EXPECT_EQ(CKtvPMenuSound::m_nSound, CKtvPMenuSound::ktvpSoundNotPlaying);
    unsetenv("SDL_AUDIODRIVER");
}

// A process that ends while its worker looks a menu sound up: the worker's
// first look-up came after the exit hook that ends it was registered, so
// what that look-up set up for itself must still be there when the hook runs.
constexpr char kEndingWithSound[] = "TW_MENU_SOUND_ENDING";
// Set once the worker has finished its first real look-up.
std::atomic<bool> g_bLookedUp{false};

// Purges pass straight through. A named sound is looked up once, flagged, then looked up again
// only after m_nSound becomes ktvpSoundTerminate, so the second look-up runs while the process is
// ending.
BOOL LookUpAgainAsTheProcessEnds(LPCSTR pszSound, HMODULE hModule, DWORD fdwSound)
{
    if (pszSound == nullptr)
        return ::PlaySound(pszSound, hModule, fdwSound);
    ::PlaySound(pszSound, hModule, fdwSound);
    g_bLookedUp = true;
    // Told to stop only by the exit hook: the process is ending.
    while (CKtvPMenuSound::m_nSound != CKtvPMenuSound::ktvpSoundTerminate)
        std::this_thread::yield();
    return ::PlaySound(pszSound, hModule, fdwSound);
}

TEST(MenuSoundOtherInstance, EndsWhileTheWorkerLooksASoundUp)
{
    // This test only does its work in the child process that RunInstance starts with the variable
    // set.
    if (!getenv(kEndingWithSound))
        GTEST_SKIP() << "run by the ending test";
    CKtvPMenuSound::m_pfnPlaySound = &LookUpAgainAsTheProcessEnds;
    CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuPopup);
    // The test returns as soon as the worker has looked up once, so the process ends with the
    // worker still inside its replacement.
    while (!g_bLookedUp)
        std::this_thread::yield();
}

TEST(MenuSoundEnding, AProcessEndingWhileTheWorkerLooksASoundUpEndsCleanly)
{
    // Runs the test above in a separate process and expects it to exit with 0.
    EXPECT_EQ(tw::test::RunInstance("MenuSoundOtherInstance.EndsWhileTheWorkerLooksASoundUp",
                                    {{kEndingWithSound, "1"}}),
              0);
}

}  // namespace
