/*
 * Tests of the display layer: how a backend is chosen from environment variables, the headless
 * display's default screen, the order and counting of injected input, waits and wakes, the
 * headless clipboard, SDL key translation, remote X display names and screenshot requests. The
 * fixture saves three environment variables before each test and puts them back afterwards, then
 * resets the display, so a test may set them freely and gets a new Display::Instance(). One test
 * starts another test of this binary in a child process with a marker variable set, and expects
 * that child to print the no-desktop message and exit with 1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/display/Display.h"
#include "platform/display/InputInjector.h"
#include "platform/display/SdlBackend.h"
#include "tests/support/Instance.h"

using namespace tw::display;

// Restores the environment variables a backend choice reads.
class DisplayEnvFixture : public ::testing::Test {
protected:
    // The variables are saved before the test body can change them; the bool in each slot tells a
    // variable set to an empty string apart from one that was never set.
    void SetUp() override
    {
        Save("TARNWICK_DISPLAY", savedDisplayKind_);
        Save("DISPLAY", savedX11_);
        Save("WAYLAND_DISPLAY", savedWayland_);
    }
    void TearDown() override
    {
        Restore("TARNWICK_DISPLAY", savedDisplayKind_);
        Restore("DISPLAY", savedX11_);
        Restore("WAYLAND_DISPLAY", savedWayland_);
        // Display::Reset() runs only after the variables are back, so a display this test created
        // is not used by the next one.
        Display::Reset();
    }

private:
    // getenv returns null for an unset variable; the slot then becomes {false, ""}, otherwise
    // {true, value}.
    static void Save(const char* name, std::pair<bool, std::string>& slot)
    {
        const char* value = std::getenv(name);
        slot = {value != nullptr, value ? value : ""};
    }
    // setenv with overwrite 1 restores the old value, even an empty one; a variable that was unset
    // before is removed, so one added by a test goes away again.
    static void Restore(const char* name, const std::pair<bool, std::string>& slot)
    {
        if (slot.first)
            setenv(name, slot.second.c_str(), 1);
        else
            unsetenv(name);
    }
    std::pair<bool, std::string> savedDisplayKind_, savedX11_, savedWayland_;
};

// A headless request wins even though DISPLAY names an X display, and no message is produced.
TEST_F(DisplayEnvFixture, HeadlessIsForcedByTheEnvironment)
{
    setenv("TARNWICK_DISPLAY", "headless", 1);
    setenv("DISPLAY", ":0", 1);
    std::string message;
    auto backend = ChooseDisplayBackend(message);
    EXPECT_TRUE(backend->IsHeadless());
    EXPECT_TRUE(message.empty());
}

TEST_F(DisplayEnvFixture, WithoutADesktopNoBackendIsChosenAndTheUserIsToldWhatToDo)
{
    // Both an empty request and an explicit "sdl" one, with neither DISPLAY nor WAYLAND_DISPLAY
    // set, must give a null backend and a message that names the headless setting; streaming
    // `wanted` shows which pass failed.
    for (const char* wanted : {"", "sdl"}) {
        setenv("TARNWICK_DISPLAY", wanted, 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::string message;
        EXPECT_EQ(ChooseDisplayBackend(message), nullptr) << wanted;
        EXPECT_NE(message.find("a desktop is needed"), std::string::npos) << message;
        EXPECT_NE(message.find("TARNWICK_DISPLAY=headless"), std::string::npos) << message;
    }
}

// A program started without a desktop.
TEST(DisplayOtherInstance, StartsWithoutADesktop)
{
    // Runs only in the child started by the next test; GTEST_SKIP() leaves the test body at once.
    if (!getenv("TW_NO_DESKTOP"))
        GTEST_SKIP() << "run by the no-desktop test";
    unsetenv("TARNWICK_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Display::Reset();
    // Instance() is expected to end the process here; if it returns instead, the next line marks
    // the run as failed.
    Display::Instance();
    ADD_FAILURE() << "went on without a desktop";
}

TEST(DisplayStart, WithoutADesktopTheProgramSaysSoAndExitsWith1)
{
    const std::string errors = "no-desktop.txt";
    // RunInstance is expected to return the child's exit status; the child's error output goes to
    // the named file.
    EXPECT_EQ(tw::test::RunInstance("DisplayOtherInstance.StartsWithoutADesktop",
                                    {{"TW_NO_DESKTOP", "1"}},
                                    errors),
              1);
    std::ifstream in(errors);
    // Reads the whole file through stream iterators; a missing file gives an empty text, and the
    // find below then fails.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("a desktop is needed"), std::string::npos) << text;
}

// Nothing is set here, so this test depends on the test run's environment leading to the headless
// backend; that backend's default screen is expected to be 1280 by 1024.
TEST_F(DisplayEnvFixture, InstanceIsHeadlessWithTheDefaultScreen)
{
    Display& display = Display::Instance();
    EXPECT_TRUE(display.IsHeadless());
    EXPECT_STREQ(display.BackendName(), "headless");
    EXPECT_EQ(display.GetScreen().Width(), 1280);
    EXPECT_EQ(display.GetScreen().Height(), 1024);
}

TEST_F(DisplayEnvFixture, InjectedInputArrivesInOrderWithThePointerPosition)
{
    InputInjector inject;
    // The click should give a move to (30, 40), then a down and an up. Every later event carries
    // that last pointer position, which is why the loop checks 30, 40 for all seven events.
    inject.Click(MouseButton::Left, 30, 40);
    inject.Wheel(-120);
    // Setting the modifiers queues no event of its own; the key's KeyDown carries ModControl
    // instead.
    inject.SetModifiers(ModControl);
    inject.KeyStroke('C');
    inject.Text("é");

    Display& display = Display::Instance();
    const InputKind expected[] = {InputKind::MouseMove, InputKind::ButtonDown, InputKind::ButtonUp,
                                  InputKind::Wheel,     InputKind::KeyDown,    InputKind::KeyUp,
                                  InputKind::Text};
    for (InputKind kind : expected) {
        InputEvent e;
        ASSERT_TRUE(display.PollInput(e));
        EXPECT_EQ(e.kind, kind);
        EXPECT_EQ(e.pos.x, 30);
        EXPECT_EQ(e.pos.y, 40);
        if (kind == InputKind::ButtonDown) {
            EXPECT_EQ(e.button, MouseButton::Left);
        }
        if (kind == InputKind::Wheel) {
            EXPECT_EQ(e.wheelDelta, -120);
        }
        if (kind == InputKind::KeyDown) {
            EXPECT_EQ(e.vk, UINT('C'));
            EXPECT_EQ(e.scanCode, 0x2Eu);
            EXPECT_EQ(e.modifiers, unsigned(ModControl));
        }
        if (kind == InputKind::Text) {
            EXPECT_EQ(e.text, "é");
        }
    }
    InputEvent none;
    // Once the seven events are taken, PollInput reports an empty queue.
    EXPECT_FALSE(display.PollInput(none));
}

// Each key, click or wheel turn from outside ends with one release or turn:
// counted as the window layer takes it, not when it arrives.
TEST_F(DisplayEnvFixture, EveryKeyClickAndTurnTakenIsCountedOnceAtItsEnd)
{
    InputInjector inject;
    inject.Click(MouseButton::Left, 30, 40);
    inject.Wheel(-120);
    inject.KeyStroke('C');
    inject.Text("é");
    inject.MouseMove(50, 60);

    Display& display = Display::Instance();
    EXPECT_EQ(display.InputEndsTaken(), 0u) << "nothing taken yet";
    // Traced: only the button's up, the wheel and the key's up move the count, when polled. Moves,
    // downs and text leave it unchanged, so it reads 3 after the final move.
    const uint64_t expected[] = {0, 0, 1, 2, 2, 3, 3, 3};  // move, down, up, wheel, key down, up, text, move
    for (uint64_t ends : expected) {
        InputEvent e;
        ASSERT_TRUE(display.PollInput(e));
        EXPECT_EQ(display.InputEndsTaken(), ends) << int(e.kind);
    }
    inject.KeyStroke('D');
    // The 'D' stroke is dropped without being polled, so the count must stay at 3.
    display.Input().Clear();
    EXPECT_EQ(display.InputEndsTaken(), 3u) << "input thrown away was not taken";
}

TEST_F(DisplayEnvFixture, DragMovesInStepsBetweenDownAndUp)
{
    InputQueue queue;
    // The injector writes into its own queue, so the display takes no part. Four steps from (0,0)
    // to (40,20) go (10,5) at a time: move to the start, down, moves to (10,5), (20,10), (30,15)
    // and (40,20), then up, which makes seven events.
    InputInjector inject(queue);
    inject.Drag(MouseButton::Right, POINT{0, 0}, POINT{40, 20}, 4);
    std::vector<InputEvent> events;
    for (InputEvent e; queue.TryPop(e);)
        events.push_back(e);
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[1].kind, InputKind::ButtonDown);
    EXPECT_EQ(events[3].pos.x, 20);
    EXPECT_EQ(events[3].pos.y, 10);
    EXPECT_EQ(events[6].kind, InputKind::ButtonUp);
    EXPECT_EQ(events[6].pos.x, 40);
}

TEST_F(DisplayEnvFixture, WaitEndsOnInputFromAnotherThreadOrOnWake)
{
    Display& display = Display::Instance();
    // Whether the thread queues its key before or after the wait begins, WaitForInput must return
    // true within 5 s.
    std::thread pusher([] { InputInjector().KeyStroke(0x0D); });
    EXPECT_TRUE(display.WaitForInput(5000));
    pusher.join();
    // The queue is emptied so the key cannot end the next wait; a Wake() from another thread must
    // then end it with false.
    display.Input().Clear();

    std::thread waker([&] { display.Wake(); });
    EXPECT_FALSE(display.WaitForInput(5000));
    waker.join();
}

TEST_F(DisplayEnvFixture, HeadlessClipboardKeepsText)
{
    Display& display = Display::Instance();
    std::string text;
    // A new headless clipboard reads as failed, not as an empty text.
    EXPECT_FALSE(display.GetClipboardText(text));
    ASSERT_TRUE(display.SetClipboardText("select 1"));
    ASSERT_TRUE(display.GetClipboardText(text));
    EXPECT_EQ(text, "select 1");
}

TEST(SdlKeyMapTest, NativeKeysMapToVirtualKeysAndScanCodes)
{
    struct Case {
        int sdl;
        UINT vk;
        UINT scan;
        bool extended;
    };
    const Case cases[] = {
        {4, 'A', 0x1E, false},      // A
        {29, 'Z', 0x2C, false},     // Z
        {30, '1', 0x02, false},     // 1
        {39, '0', 0x0B, false},     // 0
        {58, 0x70, 0x3B, false},    // F1
        {69, 0x7B, 0x58, false},    // F12
        {40, 0x0D, 0x1C, false},    // Return
        {88, 0x0D, 0x1C, true},     // keypad Enter
        {80, 0x25, 0x4B, true},     // Left arrow
        {228, 0x11, 0x1D, true},    // right Ctrl
        {224, 0x11, 0x1D, false},   // left Ctrl
        {76, 0x2E, 0x53, true},     // Delete
        {54, 0xBC, 0x33, false},    // comma
    };
    for (const Case& c : cases) {
        NativeKey key{};
        // ASSERT stops the test at the first scancode that does not translate; the streamed SDL
        // number tells which row failed. Left and right Ctrl, and Return and keypad Enter, differ
        // only in the extended flag.
        ASSERT_TRUE(TranslateSdlScancode(c.sdl, key)) << c.sdl;
        EXPECT_EQ(key.vk, c.vk) << c.sdl;
        EXPECT_EQ(key.scanCode, c.scan) << c.sdl;
        EXPECT_EQ(key.extended, c.extended) << c.sdl;
    }
    NativeKey unknown{};
    // Scancode 0 does not translate.
    EXPECT_FALSE(TranslateSdlScancode(0, unknown));
}

// Under another layout a character key takes the virtual key of the character
// it types, keeping the scan code of its place; keys that type no character of
// a US key, and keys that type no character at all, keep the US virtual key.
TEST(SdlKeyMapTest, CharacterKeysFollowTheLayout)
{
    struct Case {
        const char* what;
        int scancode;
        int keycode;
        UINT vk;
        UINT scan;
    };
    const Case cases[] = {
        {"French: 'a' at the US q", 20, 'a', 'A', 0x10},
        {"French: 'q' at the US a", 4, 'q', 'Q', 0x1E},
        {"French: 'm' at the US semicolon", 51, 'm', 'M', 0x27},
        {"French: '&' at the US 1", 30, '&', '1', 0x02},
        {"German: 'z' at the US y", 28, 'z', 'Z', 0x15},
        {"German: '-' at the US slash", 56, '-', 0xBD, 0x35},
        {"German: a letter past ASCII at the US semicolon", 51, 0xF6, 0xBA, 0x27},
        {"US: 'a'", 4, 'a', 'A', 0x1E},
        {"keypad 1 types no key of its own", 89, 0x40000059, 0x61, 0x4F},
        {"F1 stays F1", 58, 0x4000003A, 0x70, 0x3B},
        {"Return stays Return", 40, '\r', 0x0D, 0x1C},
    };
    // Here each EXPECT puts the expected value first. A character key keeps the scan code of its
    // US position but takes the virtual key of the character its keycode types.
    for (const Case& c : cases) {
        NativeKey key{};
        ASSERT_TRUE(TranslateSdlKey(c.scancode, c.keycode, key)) << c.what;
        EXPECT_EQ(c.vk, key.vk) << c.what;
        EXPECT_EQ(c.scan, key.scanCode) << c.what;
    }
    NativeKey unknown{};
    // A keycode of 'a' alone does not make a key: scancode 0 still fails.
    EXPECT_FALSE(TranslateSdlKey(0, 'a', unknown));
}

// A session is remote when its X display is reached over the network.
TEST(SdlDisplayNameTest, AHostInTheDisplayNameMakesTheSessionRemote)
{
    struct Case {
        const char* name;
        bool remote;
    };
    // Empty and null names count as local, as do "unix:" and socket paths. A host before the
    // colon, even localhost or one after a "tcp/" prefix, makes the session remote.
    const Case cases[] = {
        {":0", false},
        {":1.0", false},
        {"unix:0", false},
        {"/private/tmp/com.example.launchd/org.example:0", false},
        {"localhost:10.0", true},  // forwarded by a remote shell
        {"build-server:0", true},
        {"tcp/build-server:0.1", true},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.remote, IsRemoteX11DisplayName(c.name)) << (c.name ? c.name : "(none)");
}

TEST_F(DisplayEnvFixture, RequestedScreenshotIsWrittenOnce)
{
    Display& display = Display::Instance();
    unsetenv("TARNWICK_SCREENSHOT");
    // With the variable unset, no screenshot is taken.
    EXPECT_FALSE(display.TakeRequestedScreenshot());
    display.GetScreen().Resize(64, 48);
    display.GetScreen().Fill(0x336699);
    setenv("TARNWICK_SCREENSHOT", "idle.png", 1);
    EXPECT_TRUE(display.TakeRequestedScreenshot());
    // A second call while the variable still names the file returns false.
    EXPECT_FALSE(display.TakeRequestedScreenshot());
    unsetenv("TARNWICK_SCREENSHOT");
    FILE* f = std::fopen("idle.png", "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    // Bytes 1 and 2 of a PNG signature are 'P' and 'N'.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
}
