// Sounds on SDL's dummy audio driver, and the failure without any driver.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/shell/SoundPlayer.h"
#include "platform/shell/mmsystem.h"
#include "platform/win32/registry/Registry.h"

namespace {

// A mono 8-bit wave at 8000 Hz of the given length.
std::vector<uint8_t> MakeWave(int milliseconds)
{
    // The wave is 8000 one-byte samples a second, so each millisecond is 8 samples: 30 ms gives
    // 240 samples and 240 data bytes.
    const uint32_t samples = uint32_t(8 * milliseconds);
    std::vector<uint8_t> wave;
    // Fields go in least significant byte first, as the RIFF format stores them.
    auto put32 = [&wave](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wave.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&wave](uint16_t v) {
        wave.push_back(uint8_t(v));
        wave.push_back(uint8_t(v >> 8));
    };
    auto tag = [&wave](const char* t) {
        for (int i = 0; i < 4; ++i)
            wave.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts all that follows it: "WAVE" (4), the fmt chunk with its header (8 + 16)
    // and the data header (8), so 36 plus the sample bytes; for 30 ms that is 276.
    put32(36 + samples);
    tag("WAVE");
    tag("fmt ");
    // A 16-byte PCM format block: format 1, one channel, 8000 samples a second, 8000 bytes a
    // second (8000 × 1 channel × 1 byte), blocks of 1 byte, 8 bits a sample.
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    tag("data");
    put32(samples);
    // 8-bit PCM is unsigned with silence at 128; samples flip between 168 and 88 every 8 samples,
    // a period of 16 samples, so a 500 Hz square tone.
    for (uint32_t i = 0; i < samples; ++i)
        wave.push_back(uint8_t(128 + ((i / 8) % 2 ? 40 : -40)));
    return wave;
}

bool DisplayLibraryLoaded()
{
    // RTLD_NOLOAD only finds a library already in the process and never loads one; dlclose gives
    // back the reference this dlopen took.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

// This test and those that ran before it in the same process.
int TestsStartedInThisProcess()
{
    // A test counts once its start timestamp is set, so the running test counts too and a result
    // above 1 means others ran before it.
    const auto* unit = testing::UnitTest::GetInstance();
    int started = 0;
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const auto* suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j)
            started += suite->GetTestInfo(j)->result()->start_timestamp() != 0;
    }
    return started;
}

void WriteWaveFile(const char* path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // any test reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class PlaySoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before every test so each sound opens the dummy driver; the no-device test changes
        // it, and TearDown sets it back.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WriteWaveFile("click.wav", MakeWave(30));
        WriteWaveFile("long.wav", MakeWave(3000));
        // It starts with the RIFF tag but carries no valid wave header.
        std::ofstream("broken.wav") << "RIFF not really";
    }
    void TearDown() override
    {
        // Stops any asynchronous sound a test left playing, so the next test starts with none.
        PlaySound(nullptr, nullptr, SND_PURGE);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(PlaySoundTest, FilesAndImagesPlayOnTheDummyDevice)
{
    EXPECT_TRUE(PlaySound("click.wav", nullptr, SND_FILENAME | SND_SYNC));
    EXPECT_TRUE(PlaySound("click.wav", nullptr, SND_FILENAME | SND_ASYNC));
    const auto image = MakeWave(20);
    // With SND_MEMORY the first argument carries the bytes of the wave image, not a name.
    EXPECT_TRUE(PlaySound(reinterpret_cast<LPCSTR>(image.data()), nullptr, SND_MEMORY));
    EXPECT_TRUE(sndPlaySound("click.wav", SND_ASYNC | SND_NODEFAULT));
}

TEST_F(PlaySoundTest, UnreadableSoundsFail)
{
    EXPECT_FALSE(PlaySound("missing.wav", nullptr, SND_FILENAME | SND_NODEFAULT));
    EXPECT_FALSE(PlaySound("broken.wav", nullptr, SND_FILENAME | SND_NODEFAULT));
    const char notAWave[] = "abcdefgh";
    EXPECT_FALSE(PlaySound(notAWave, nullptr, SND_MEMORY));
}

TEST_F(PlaySoundTest, NoStopLeavesAPlayingSoundAloneAndPurgeStopsIt)
{
    ASSERT_TRUE(PlaySound("long.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(tw::shell::SoundPlayer::Instance().IsPlaying());
    // SND_NOSTOP refuses while the three-second sound still plays; after the purge the same call
    // succeeds.
    EXPECT_FALSE(PlaySound("click.wav", nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
    EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));
    EXPECT_FALSE(tw::shell::SoundPlayer::Instance().IsPlaying());
    EXPECT_TRUE(PlaySound("click.wav", nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
}

TEST_F(PlaySoundTest, AliasesPlayTheFileTheUserChoseAndFailWithoutOne)
{
    const DWORD menuFlags = SND_ALIAS | SND_NOWAIT | SND_NODEFAULT;
    // No sound is chosen for the alias yet, and SND_NODEFAULT forbids falling back to a default
    // sound, so it fails.
    EXPECT_FALSE(PlaySound("MenuCommand", nullptr, menuFlags));

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "AppEvents\\Schemes\\Apps\\.Default\\MenuCommand\\.Current", 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string file = "click.wav";
    // The key's default value names the file to play; the size includes the terminating zero.
    RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()), DWORD(file.size() + 1));
    RegCloseKey(key);
    EXPECT_TRUE(PlaySound("MenuCommand", nullptr, menuFlags));
    // Only MenuCommand was given a file, so another alias still fails.
    EXPECT_FALSE(PlaySound("MenuPopup", nullptr, menuFlags));
}

TEST_F(PlaySoundTest, WithoutAnAudioDeviceEveryPlayFails)
{
    // Purged first, so no sound from earlier is still playing when the driver name changes.
    PlaySound(nullptr, nullptr, SND_PURGE);
    setenv("SDL_AUDIODRIVER", "tw-no-such-driver", 1);
    EXPECT_FALSE(PlaySound("click.wav", nullptr, SND_FILENAME));
    EXPECT_FALSE(PlaySound("click.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE)) << "stopping nothing is no failure";
}

// A headless program, like every test, runs without the display library and
// what it brings along; the first sound opens it.
TEST_F(PlaySoundTest, TheDisplayLibraryOpensWithTheFirstSoundNotBefore)
{
    // The library may have been loaded by an earlier test's sound, which makes the start check
    // meaningless.
    if (TestsStartedInThisProcess() > 1 && DisplayLibraryLoaded())
        GTEST_SKIP() << "an earlier test in this process may have played a sound";
    EXPECT_FALSE(DisplayLibraryLoaded()) << "loaded at start";
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "TwSoundWindow";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(0, "TwSoundWindow", "shown", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    MSG msg;
    // Draining the queue lets the window's creation and painting messages run before the library
    // is checked.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_TRUE(tw::display::Display::Instance().IsHeadless());
    EXPECT_FALSE(DisplayLibraryLoaded()) << "loaded by a window on the headless display";
    EXPECT_TRUE(PlaySound("click.wav", nullptr, SND_FILENAME | SND_SYNC));
    // Only playing a sound brings the display library in.
    EXPECT_TRUE(DisplayLibraryLoaded());
    DestroyWindow(window);
}

}  // namespace
