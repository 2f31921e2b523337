#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/display/Display.h"
#include "platform/display/FrameGate.h"
#include "platform/display/SdlBackend.h"
#include "tests/platform/display/OtherXProgram.h"

using namespace tw::display;

// Runs the desktop backend against a private virtual X server, so the native
// path is checked without anyone's desktop; skipped where none is installed.
class SdlBackendFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "no Xvfb";
        const char* old = std::getenv("DISPLAY");
        savedDisplay_ = old ? old : "";
        hadDisplay_ = old != nullptr;
        // Servers started side by side may race for a display number; the loser is retried.
        std::string error;
        for (int attempt = 0; attempt < 5 && !backend_; ++attempt) {
            StopServer();
            const std::string display = StartServer();
            if (display.empty())
                continue;
            setenv("DISPLAY", display.c_str(), 1);
            backend_ = SdlBackend::Open(320, 240, error);
        }
        ASSERT_NE(backend_, nullptr) << error;
    }

    std::string StartServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        server_ = fork();
        if (server_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // No reset when a client leaves: a connection made during one is refused.
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
                  "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes the number and its line end apart, and dies if the
        // line end finds the pipe closed: read up to the line end.
        std::string display;
        char ch = 0;
        while (server_ > 0 && display.size() < 16) {
            const ssize_t got = read(fds[0], &ch, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0 || ch == '\n')
                break;
            display += ch;
        }
        close(fds[0]);
        if (ch != '\n' || display.empty())
            return {};
        return ":" + display;
    }

    void StopServer()
    {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        server_ = -1;
    }

    void TearDown() override
    {
        backend_.reset();
        StopServer();
        if (hadDisplay_)
            setenv("DISPLAY", savedDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

    std::unique_ptr<SdlBackend> backend_;
    pid_t server_ = -1;
    std::string savedDisplay_;
    bool hadDisplay_ = false;
};

TEST_F(SdlBackendFixture, OnASmallDesktopTheScreenTakesItsUsableArea)
{
    std::string error;
    auto fitted = SdlBackend::Open(0, 0, error);
    ASSERT_NE(fitted, nullptr) << error;
    int width = 0, height = 0;
    ASSERT_TRUE(fitted->NativeSize(width, height));
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_LE(width, 640);
    EXPECT_LE(height, 480);
    EXPECT_EQ(width, usable.w);
    EXPECT_EQ(height, usable.h);

    // The display sizes its screen from the desktop at start.
    fitted.reset();
    unsetenv("TARNWICK_DISPLAY");
    Display::Reset();
    Display& display = Display::Instance();
    EXPECT_FALSE(display.IsHeadless());
    EXPECT_EQ(display.GetScreen().Width(), usable.w);
    EXPECT_EQ(display.GetScreen().Height(), usable.h);
    Display::Reset();
    setenv("TARNWICK_DISPLAY", "headless", 1);
}

TEST_F(SdlBackendFixture, ShowsExactlyTheScreensPixels)
{
    Screen screen(320, 240);
    screen.Fill(0x123456);
    screen.SetPixel(10, 20, 0xFF0000);
    screen.SetPixel(319, 239, 0x00FF00);
    InputQueue input;
    backend_->Pump(screen, input);
    backend_->Present(screen);
    EXPECT_FALSE(screen.HasDirtyRects());
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    EXPECT_EQ(shown[20 * 320 + 10], 0xFF0000u);
    EXPECT_EQ(shown[239 * 320 + 319], 0x00FF00u);
    EXPECT_EQ(shown[100 * 320 + 100], 0x123456u);

    // Only what changed goes to the window, and it arrives; the rest of the
    // window still shows the screen.
    screen.SetPixel(50, 50, 0x0000FF);
    backend_->Pump(screen, input);
    backend_->Present(screen);
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    EXPECT_EQ(shown[50 * 320 + 50], 0x0000FFu);
    EXPECT_EQ(shown[20 * 320 + 10], 0xFF0000u);
    EXPECT_EQ(shown[100 * 320 + 100], 0x123456u);

    // A window shown again after something covered it gets the whole screen.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    backend_->Pump(screen, input);
    backend_->Present(screen);
    EXPECT_FALSE(screen.HasDirtyRects());
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    EXPECT_EQ(shown[239 * 320 + 319], 0x00FF00u);
    EXPECT_EQ(shown[50 * 320 + 50], 0x0000FFu);
}

// A busy program reads its queue many times a frame: what it draws meanwhile
// reaches the window at most once a frame, and all of it once the program is
// about to wait (Present).
TEST_F(SdlBackendFixture, WhileBusyTheScreenGoesToTheWindowOnceAFrameAndWholeBeforeAWait)
{
    Screen screen(320, 240);
    screen.Fill(0x123456);
    InputQueue input;
    backend_->Present(screen);
    const auto presented = std::chrono::steady_clock::now();
    screen.SetPixel(30, 40, 0xFF0000);
    backend_->Pump(screen, input);
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    // Only a pump within the frame of the present shows the frame held back.
    if (std::chrono::steady_clock::now() - presented < std::chrono::milliseconds(16)) {
        EXPECT_EQ(shown[40 * 320 + 30], 0x123456u);
        EXPECT_TRUE(screen.HasDirtyRects());
    }

    backend_->Present(screen);
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    EXPECT_EQ(shown[40 * 320 + 30], 0xFF0000u);
    EXPECT_FALSE(screen.HasDirtyRects());

    // A frame later a pump shows what was drawn since.
    screen.SetPixel(31, 40, 0x00FF00);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend_->Pump(screen, input);
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    EXPECT_EQ(shown[40 * 320 + 31], 0x00FF00u);
}

// While the window layer says a window just shown has yet to draw itself, a
// busy pump keeps the last frame; a present before a wait, a window that
// drew itself, or a second's wait show the screen.
TEST_F(SdlBackendFixture, WhileAWindowHasYetToDrawItselfABusyPumpKeepsTheLastFrame)
{
    bool ready = false;
    struct GateBack {
        std::function<bool()> before;
        ~GateBack() { tw::display::SetFrameGate(std::move(before)); }
    } gateBack{tw::display::SetFrameGate([&ready] { return ready; })};
    Screen screen(320, 240);
    screen.Fill(0x123456);
    InputQueue input;
    backend_->Present(screen);
    std::vector<uint32_t> shown;
    int width = 0, height = 0;

    screen.SetPixel(30, 40, 0x000000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend_->Pump(screen, input);
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    EXPECT_EQ(shown[40 * 320 + 30], 0x123456u) << "a frame of a window yet to draw itself";

    backend_->Present(screen);
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    EXPECT_EQ(shown[40 * 320 + 30], 0x000000u) << "a present before a wait shows the screen as it is";

    screen.SetPixel(30, 40, 0xFF0000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend_->Pump(screen, input);
    ready = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend_->Pump(screen, input);
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    EXPECT_EQ(shown[40 * 320 + 30], 0xFF0000u) << "the window drew itself";

    // A program that keeps its window waiting has its screen shown within a second.
    ready = false;
    screen.SetPixel(31, 40, 0x00FF00);
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        backend_->Pump(screen, input);
        ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
        if (shown[40 * 320 + 31] == 0x00FF00u)
            break;
    }
    EXPECT_EQ(shown[40 * 320 + 31], 0x00FF00u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(SdlBackendFixture, NativeEventsBecomeInputEvents)
{
    Screen screen(320, 240);
    InputQueue input;
    backend_->Pump(screen, input);
    for (InputEvent drop; input.TryPop(drop);) {
    }

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 40;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 31;
    e.button.y = 41;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "ü");
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    backend_->Pump(screen, input);

    std::vector<InputEvent> got;
    for (InputEvent event; input.TryPop(event);)
        got.push_back(event);
    ASSERT_GE(got.size(), 7u);
    EXPECT_EQ(got[0].kind, InputKind::MouseMove);
    EXPECT_EQ(got[0].pos.x, 30);
    EXPECT_EQ(got[1].kind, InputKind::ButtonDown);
    EXPECT_EQ(got[1].button, MouseButton::Right);
    EXPECT_EQ(got[1].pos.y, 41);
    EXPECT_EQ(got[2].kind, InputKind::Wheel);
    EXPECT_EQ(got[2].wheelDelta, -240);
    EXPECT_EQ(got[2].pos.x, 31);  // the pointer's last known place
    EXPECT_EQ(got[3].kind, InputKind::KeyDown);
    EXPECT_EQ(got[3].vk, 0x0Du);
    EXPECT_EQ(got[4].kind, InputKind::KeyUp);
    EXPECT_EQ(got[5].kind, InputKind::Text);
    EXPECT_EQ(got[5].text, "ü");
    EXPECT_EQ(got.back().kind, InputKind::Quit);
}

// A key carries the modifiers held when it was pressed, not those held once
// the whole batch it came in was read: "o" typed just before Alt+T is no Alt+O.
TEST_F(SdlBackendFixture, KeysCarryTheModifiersHeldWithThem)
{
    Screen screen(320, 240);
    InputQueue input;
    backend_->Pump(screen, input);
    for (InputEvent drop; input.TryPop(drop);) {
    }
    struct Case {
        SDL_Keymod withKey;
        SDL_Keymod afterBatch;
        unsigned modifiers;
    } const cases[] = {
        {KMOD_NONE, KMOD_LALT, 0u},
        {KMOD_LALT, KMOD_NONE, unsigned(ModAlt)},
        {SDL_Keymod(KMOD_LCTRL | KMOD_LSHIFT), KMOD_NONE, unsigned(ModControl | ModShift)},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_O;
        e.key.keysym.mod = Uint16(c.withKey);
        SDL_PushEvent(&e);
        SDL_SetModState(c.afterBatch);
        backend_->Pump(screen, input);
        InputEvent got;
        ASSERT_TRUE(input.TryPop(got));
        EXPECT_EQ(got.kind, InputKind::KeyDown);
        EXPECT_EQ(got.modifiers, c.modifiers) << c.withKey;
    }
    SDL_SetModState(KMOD_NONE);
}

// The text the desktop sends right after a key is what that key typed under
// the desktop's layout: the key carries it. Ctrl and Alt as the menu key
// leave the key's characters to the US layout, a key with Alt that typed
// something other than its own character had Alt as the level shift, and a
// key that types characters and sent none was a dead key.
TEST_F(SdlBackendFixture, AKeyCarriesTheTextItTyped)
{
    Screen screen(320, 240);
    InputQueue input;
    backend_->Pump(screen, input);
    for (InputEvent drop; input.TryPop(drop);) {
    }
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        SDL_Keymod mod;
        const char* typed;  // nullptr: no text came
        bool typesText;
        bool altGraph;
    } const cases[] = {
        {"u umlaut", SDL_SCANCODE_LEFTBRACKET, 0xFC, KMOD_NONE, "\xC3\xBC", true, false},
        {"slash on the 7 key", SDL_SCANCODE_7, '7', KMOD_LSHIFT, "/", true, false},
        {"euro with AltGr", SDL_SCANCODE_E, 'e', KMOD_RALT, "\xE2\x82\xAC", true, true},
        {"mnemonic with Alt", SDL_SCANCODE_E, 'e', KMOD_LALT, "e", true, false},
        {"capital mnemonic", SDL_SCANCODE_E, 'e', SDL_Keymod(KMOD_LALT | KMOD_LSHIFT), "E", true, false},
        {"shortcut with Ctrl", SDL_SCANCODE_1, '1', KMOD_LCTRL, "1", false, false},
        {"dead key", SDL_SCANCODE_GRAVE, SDLK_CARET, KMOD_NONE, nullptr, true, false},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = c.scancode;
        e.key.keysym.sym = c.keycode;
        e.key.keysym.mod = Uint16(c.mod);
        SDL_PushEvent(&e);
        if (c.typed) {
            e = SDL_Event{};
            e.type = SDL_TEXTINPUT;
            std::strcpy(e.text.text, c.typed);
            SDL_PushEvent(&e);
        }
        backend_->Pump(screen, input);
        std::vector<InputEvent> got;
        for (InputEvent event; input.TryPop(event);)
            got.push_back(event);
        ASSERT_EQ(got.size(), 1u) << "the text is the key's, no event of its own";
        EXPECT_EQ(got[0].kind, InputKind::KeyDown);
        EXPECT_EQ(got[0].typesText, c.typesText);
        EXPECT_EQ(got[0].altGraph, c.altGraph);
        EXPECT_EQ(got[0].text, c.typesText && c.typed ? c.typed : "");
    }
}

// Letters the layout lacks, typed by a tool that binds a spare key to each,
// presses it and takes the binding back a few milliseconds later, all before
// the program reads its events (it was busy): each letter arrives, as typed.
TEST_F(SdlBackendFixture, LettersTypedOnSpareKeysArriveAfterTheirBindingIsGone)
{
    test::OtherXProgram tool;
    ASSERT_TRUE(tool.Connected());
    Screen screen(320, 240);
    InputQueue input;
    backend_->Pump(screen, input);  // shown: the window takes the keyboard
    for (InputEvent drop; input.TryPop(drop);) {
    }
    struct Case {
        const char* name;
        std::vector<unsigned long> keysyms;
        const char* typed;
    } const cases[] = {
        {"Latin-1 letters", {0xE9, 0xEF}, "\xC3\xA9\xC3\xAF"},
        {"a capital", {0xC9}, "\xC3\x89"},
        {"a letter named by its code point", {0x1000153}, "\xC5\x93"},
        {"the same letter twice", {0xE9, 0xE9}, "\xC3\xA9\xC3\xA9"},
    };
    // The time a typing tool keeps a letter bound, typing 12 ms a key.
    constexpr int kBoundMs = 6;
    // The binding is read on a thread of its own within those milliseconds;
    // on a machine so busy that the thread gets no processor for that long
    // a letter is lost, so a case is typed again, up to three times: one
    // that never arrives whole is the program's fault, not the machine's.
    constexpr int kTries = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (int attempt = 0; attempt < kTries && text != c.typed; ++attempt) {
            text.clear();
            ASSERT_TRUE(tool.TypeOnSpareKey(c.keysyms, kBoundMs));
            // Everything typed is at the server: read until it all came, or
            // until the program has waited a while for more.
            for (int wait = 0; wait < 20 && text.size() < std::strlen(c.typed); ++wait) {
                backend_->WaitNative(100);
                backend_->Pump(screen, input);
                for (InputEvent event; input.TryPop(event);)
                    if (event.kind == InputKind::Text || (event.kind == InputKind::KeyDown && event.typesText))
                        text += event.text;
            }
        }
        EXPECT_EQ(text, c.typed);
    }
}

TEST_F(SdlBackendFixture, ResizingTheWindowResizesTheScreen)
{
    Screen screen(320, 240);
    InputQueue input;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 400;
    e.window.data2 = 300;
    SDL_PushEvent(&e);
    backend_->Pump(screen, input);
    EXPECT_EQ(screen.Width(), 400);
    EXPECT_EQ(screen.Height(), 300);
    backend_->Present(screen);
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(backend_->ReadShownPixels(shown, width, height));
    EXPECT_EQ(width, 400);
}

TEST_F(SdlBackendFixture, ClipboardTextGoesBothWays)
{
    ASSERT_TRUE(backend_->SetClipboardText("select 1"));
    std::string text;
    ASSERT_TRUE(backend_->GetClipboardText(text));
    EXPECT_EQ(text, "select 1");
}

// Text another program copied reaches this one whole, whatever its size:
// above about a megabyte such a program hands it over in pieces.
TEST_F(SdlBackendFixture, TextAnotherProgramCopiedArrivesWholeAtAnySize)
{
    const auto repeated = [](const std::string& piece, size_t size) {
        std::string text;
        while (text.size() + piece.size() <= size)
            text += piece;
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a short line", "select 1"},
        {"one line of a megabyte", repeated("x", 1050658)},
        {"many lines of five megabytes, accented", repeated("select 'd\xC3\xA9j\xC3\xA0 vu' as caf\xC3\xA9\n", 5 << 20)},
        {"twenty megabytes", repeated("0123456789abcdef\xC3\x89\n", 20 << 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tw::display::test::OtherXProgram other;
        ASSERT_TRUE(other.CopyText(c.text));
        std::string text;
        ASSERT_TRUE(backend_->GetClipboardText(text));
        EXPECT_EQ(text.size(), c.text.size());
        EXPECT_TRUE(text == c.text) << "the text arrived changed";
    }
}

// A program that took the clipboard and does not answer: the read gives up
// after a while and says it failed, never that the clipboard is empty.
TEST_F(SdlBackendFixture, AClipboardOwnerThatDoesNotAnswerIsAFailedRead)
{
    tw::display::test::OtherXProgram other;
    ASSERT_TRUE(other.CopyText("select 1", false));
    std::string text = "before";
    EXPECT_EQ(backend_->ReadClipboardText(text), ClipboardRead::Failed);
    EXPECT_EQ(text, "");
}

// The desktop tells when its clipboard changes hands, so that its contents
// need not be asked for again until then: another program copying, the
// clipboard's owner going away and this program copying each move the count
// on; nothing else does.
TEST_F(SdlBackendFixture, TheClipboardChangingHandsIsNoticed)
{
    Screen screen;
    InputQueue input;
    uint64_t count = 0;
    ASSERT_TRUE(backend_->ClipboardChangeCount(count)) << "the desktop cannot tell of clipboard changes";
    // Pumps until the count moves, for a few seconds at most.
    const auto moved = [&](int waits = 100) {
        uint64_t before = count;
        for (int wait = 0; wait < waits && count == before; ++wait) {
            backend_->WaitNative(50);
            backend_->Pump(screen, input);
            backend_->ClipboardChangeCount(count);
        }
        return count != before;
    };
    tw::display::test::OtherXProgram other;
    ASSERT_TRUE(other.Connected());
    EXPECT_FALSE(moved(10)) << "nothing changed";
    input.Clear();  // what the window's showing brought
    ASSERT_TRUE(other.TakeClipboard());
    EXPECT_TRUE(moved()) << "another program copied";
    other.Leave();
    EXPECT_TRUE(moved()) << "the clipboard's owner went away";
    ASSERT_TRUE(backend_->SetClipboardText("select 1"));
    EXPECT_TRUE(moved()) << "this program copied";
    InputEvent event;
    EXPECT_FALSE(input.TryPop(event)) << "the desktop's notices are no input: " << static_cast<int>(event.kind);
}

TEST_F(SdlBackendFixture, WakeEndsANativeWait)
{
    backend_->Wake();
    EXPECT_TRUE(backend_->WaitNative(5000));
}

TEST_F(SdlBackendFixture, ADesktopIsChosenWhenOneExists)
{
    const char* kind = std::getenv("TARNWICK_DISPLAY");
    const std::string savedKind = kind ? kind : "";
    unsetenv("TARNWICK_DISPLAY");
    std::string message;
    auto chosen = ChooseDisplayBackend(message);
    if (kind)
        setenv("TARNWICK_DISPLAY", savedKind.c_str(), 1);
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(chosen->IsHeadless()) << message;
    EXPECT_STREQ(chosen->Name(), "sdl");
    EXPECT_TRUE(message.empty());
}

TEST_F(SdlBackendFixture, FilesOfOneDropArriveAsOneEvent)
{
    Screen screen(320, 240);
    InputQueue input;
    SDL_Event e{};
    e.type = SDL_DROPBEGIN;
    SDL_PushEvent(&e);
    for (const char* path : {"/tmp/a.sql", "/tmp/b c.txt"}) {
        e = SDL_Event{};
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup(path);
        SDL_PushEvent(&e);
    }
    e = SDL_Event{};
    e.type = SDL_DROPCOMPLETE;
    SDL_PushEvent(&e);
    backend_->Pump(screen, input);

    std::vector<InputEvent> drops;
    for (InputEvent event; input.TryPop(event);) {
        if (event.kind == InputKind::DropFiles)
            drops.push_back(event);
    }
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].files, (std::vector<std::string>{"/tmp/a.sql", "/tmp/b c.txt"}));
}

TEST_F(SdlBackendFixture, TextPiecesOfOneDropArriveJoinedAfterItsFiles)
{
    Screen screen(320, 240);
    InputQueue input;
    SDL_Event e{};
    e.type = SDL_DROPBEGIN;
    SDL_PushEvent(&e);
    const std::pair<Uint32, const char*> pieces[] = {
        {SDL_DROPTEXT, "select 1"}, {SDL_DROPFILE, "/tmp/a.sql"}, {SDL_DROPTEXT, "from t"}};
    for (const auto& [type, text] : pieces) {
        e = SDL_Event{};
        e.type = type;
        e.drop.file = SDL_strdup(text);
        SDL_PushEvent(&e);
    }
    e = SDL_Event{};
    e.type = SDL_DROPCOMPLETE;
    SDL_PushEvent(&e);
    backend_->Pump(screen, input);

    std::vector<InputEvent> drops;
    for (InputEvent event; input.TryPop(event);) {
        if (event.kind == InputKind::DropFiles || event.kind == InputKind::DropText)
            drops.push_back(event);
    }
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].kind, InputKind::DropFiles);
    EXPECT_EQ(drops[0].files, (std::vector<std::string>{"/tmp/a.sql"}));
    EXPECT_EQ(drops[1].kind, InputKind::DropText);
    EXPECT_EQ(drops[1].text, "select 1\nfrom t");
}

// The fixture's X server runs no window manager, so nobody hands the keyboard
// on when a window goes: the window left behind takes it when it is clicked,
// as when another copy of the program ends over it. Where a window manager
// says it runs, the focus is its business and the window leaves it alone.
TEST_F(SdlBackendFixture, TheWindowLeftWhenAnotherClosesTakesKeysOnceClickedWhereNoWindowManagerRuns)
{
    if (access("/usr/bin/xdotool", X_OK) != 0 || access("/usr/bin/xprop", X_OK) != 0)
        GTEST_SKIP() << "no xdotool or xprop";
    Screen screen(320, 240);
    InputQueue input;
    // Events until one of this kind came, within that many short waits.
    auto pumpUntil = [&](InputKind kind, InputEvent& got, int waits) {
        for (; waits > 0; --waits) {
            backend_->Pump(screen, input);
            while (input.TryPop(got))
                if (got.kind == kind)
                    return true;
            backend_->WaitNative(50);
        }
        return false;
    };
    struct Case {
        const char* name;
        bool windowManager;
        bool keyArrives;
    } const cases[] = {
        {"no window manager", false, true},
        {"a window manager", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.windowManager) {
            ASSERT_EQ(std::system("xprop -root -f _NET_SUPPORTING_WM_CHECK 32c -set _NET_SUPPORTING_WM_CHECK 1"), 0);
        }
        InputEvent got;
        pumpUntil(InputKind::Quit, got, 4);  // what came so far
        {
            std::string error;
            auto other = SdlBackend::Open(200, 100, error);
            ASSERT_NE(other, nullptr) << error;
            Screen otherScreen(200, 100);
            other->Pump(otherScreen, input);
        }
        pumpUntil(InputKind::Quit, got, 4);
        // Both windows sat in the middle of the X screen; the pointer comes
        // from elsewhere so that the move is a move.
        ASSERT_EQ(std::system("xdotool mousemove 10 10 mousemove 330 250 click 1"), 0);
        ASSERT_TRUE(pumpUntil(InputKind::ButtonDown, got, 100)) << "the click reached the window";
        ASSERT_EQ(std::system("xdotool key a"), 0);
        EXPECT_EQ(pumpUntil(InputKind::KeyDown, got, c.keyArrives ? 100 : 20), c.keyArrives);
        if (c.keyArrives) {
            EXPECT_EQ(got.vk, unsigned('A'));
        }
    }
}

// A copy larger than the X server takes in one request (16 MB) is handed to
// other programs in pieces; one below goes whole. Either way another program
// pasting gets it unchanged, and so does this one; a copy of hundreds of
// megabytes is offered in moments.
TEST_F(SdlBackendFixture, ACopyReachesOtherProgramsWholeWhateverItsSize)
{
    const auto repeated = [](const std::string& unit, size_t size) {
        std::string text;
        text.reserve(size + unit.size());
        while (text.size() < size)
            text += unit;
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"five megabytes", repeated("select 5\n", size_t(5) << 20)},
        {"twenty megabytes, accented", repeated("caf\xC3\xA9 d\xC3\xA9j\xC3\xA0 vu\n", size_t(20) << 20)},
        {"seventy megabytes", repeated("0123456789abcdef\n", size_t(70) << 20)},
        // As a large result's rows copied: once the program waited minutes on
        // the server keeping so much, with every window frozen.
        {"three hundred megabytes", repeated("1\t2\t3\r\n", size_t(300) << 20)},
        {"back to a short line", "select 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(backend_->SetClipboardText(c.text));
        tw::display::test::OtherXProgram other;
        std::string pasted;
        ASSERT_TRUE(other.PasteText(pasted)) << "the other program got no text";
        EXPECT_EQ(pasted.size(), c.text.size());
        EXPECT_TRUE(pasted == c.text) << "the text arrived changed";
        std::string text;
        ASSERT_TRUE(backend_->GetClipboardText(text));
        EXPECT_TRUE(text == c.text) << "this program reads back another text";
    }
}

// A program that asks for our copy and closes before it has all of it, at
// once or between the pieces of a large text, leaves our later requests on its
// window failing: that paste alone ends, and the next program pasting gets the
// text whole.
TEST_F(SdlBackendFixture, APasterClosingMidwayEndsOnlyItsOwnPaste)
{
    std::string large;
    for (size_t size = size_t(5) << 20; large.size() < size;)
        large += "select 'caf\xC3\xA9' as x\n";
    struct Case {
        const char* name;
        const std::string& text;
        int answers;  // the owner's answers the paster waits for before closing
    };
    const std::string small = "select 1";
    const Case cases[] = {
        {"a short text, closing at once", small, 0},
        {"a short text, closing as it comes", small, 1},
        {"a large text, closing at once", large, 0},
        {"a large text, closing on its size", large, 1},
        {"a large text, closing after its first piece", large, 2},
        {"a large text, closing after its third piece", large, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(backend_->SetClipboardText(c.text));
        // Connected first: the server gives each closing program in turn the
        // same window number, which this one would get after them.
        tw::display::test::OtherXProgram other;
        for (int paster = 0; paster < 3; ++paster)
            tw::display::test::OtherXProgram().PasteAndLeave(c.answers);
        std::string pasted;
        ASSERT_TRUE(other.PasteText(pasted)) << "the next program got no text";
        EXPECT_EQ(pasted.size(), c.text.size());
        EXPECT_TRUE(pasted == c.text) << "the text arrived changed";
    }
}
