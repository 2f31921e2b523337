// Keyboard messages, their lParam bits, characters on the US layout and the
// key names and mappings the program shows in its shortcut lists.
#include "tests/platform/win32/user/UserTestFixture.h"
#include "platform/display/InputQueue.h"
#include "platform/win32/user/KeyboardLayout.h"

#include "platform/display/Display.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace tw::user::test {
namespace {

class KeyboardTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        main = MakeFrame("main", RECT{100, 100, 400, 300});
        Pump();
        ASSERT_EQ(GetFocus(), main);
    }
    HWND main = nullptr;
};

TEST_F(KeyboardTest, KeyDownAndUpCarryTheScanCodeAndTransitionBits)
{
    MSG down{};
    MSG up{};
    input.KeyDown('A');
    input.KeyUp('A');
    ASSERT_TRUE(PeekMessage(&down, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&up, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(down.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(static_cast<DWORD>(down.lParam), 0x001E0001u);
    EXPECT_EQ(up.message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(static_cast<DWORD>(up.lParam), 0xC01E0001u);
    EXPECT_EQ(down.hwnd, main);
}

struct CharCase {
    const char* name;
    UINT vk;
    bool shift;
    WPARAM expected;
};

class TypedCharacter : public KeyboardTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(TypedCharacter, TranslateMessageMakesTheUsLayoutCharacter)
{
    const CharCase& c = GetParam();
    if (c.shift)
        input.KeyDown(VK_SHIFT);
    input.KeyStroke(c.vk);
    if (c.shift)
        input.KeyUp(VK_SHIFT);
    trace.Start();
    Pump();
    const std::string expected = "main WM_CHAR 0x" + [&] {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%lX", static_cast<unsigned long>(c.expected));
        return std::string(buffer);
    }();
    EXPECT_NE(std::find(trace.Lines().begin(), trace.Lines().end(), expected), trace.Lines().end()) << trace.Text();
}

INSTANTIATE_TEST_SUITE_P(UsLayout, TypedCharacter,
                         ::testing::Values(CharCase{"Lower", 'A', false, 'a'}, CharCase{"Upper", 'A', true, 'A'},
                                           CharCase{"Bang", '1', true, '!'}, CharCase{"Semicolon", VK_OEM_1, false, ';'},
                                           CharCase{"Colon", VK_OEM_1, true, ':'}, CharCase{"Space", VK_SPACE, false, ' '},
                                           CharCase{"Enter", VK_RETURN, false, '\r'},
                                           CharCase{"NumPad", VK_NUMPAD7, false, '7'}),
                         [](const auto& info) { return info.param.name; });

TEST_F(KeyboardTest, AltWithALetterIsASystemKeyAndAltAloneOpensTheMenu)
{
    trace.Start();
    input.KeyDown(VK_MENU);
    input.KeyStroke('X');
    input.KeyUp(VK_MENU);
    input.KeyDown(VK_MENU);
    input.KeyUp(VK_MENU);
    Pump();
    ExpectTrace("alt_keys", trace.Text());
}

// On another layout a key types what the desktop says it typed, not the US
// key's character: the German key at the US '[' types ü, Shift+7 types '/',
// Right Alt as the level shift (AltGr) types € with no menu opened, while
// Alt as the menu key still makes the system character of a mnemonic. A dead
// key types nothing by itself; text that came with no key is typed whole.
TEST_F(KeyboardTest, KeysTypeWhatTheDesktopLayoutMade)
{
    struct Case {
        const char* name;
        UINT modifier;  // held around the key, 0 for none
        UINT vk;        // 0: the text came with no key
        const char* typed;
        bool altGraph;
        std::vector<std::string> expected;  // the window's key-down and character messages
    } const cases[] = {
        {"u umlaut", 0, VK_OEM_4, "\xC3\xBC", false, {"WM_KEYDOWN 0xDB", "WM_CHAR 0xC3", "WM_CHAR 0xBC"}},
        {"slash", VK_SHIFT, '7', "/", false, {"WM_KEYDOWN 0x10", "WM_KEYDOWN 0x37", "WM_CHAR 0x2F"}},
        {"euro with AltGr", VK_RMENU, 'E', "\xE2\x82\xAC", true,
         {"WM_SYSKEYDOWN 0xA5", "WM_KEYDOWN 0x45", "WM_CHAR 0xE2", "WM_CHAR 0x82", "WM_CHAR 0xAC"}},
        {"mnemonic with Alt", VK_MENU, 'E', "e", false, {"WM_SYSKEYDOWN 0x12", "WM_SYSKEYDOWN 0x45", "WM_SYSCHAR 0x65"}},
        {"dead key", 0, VK_OEM_3, "", false, {"WM_KEYDOWN 0xC0"}},
        {"text with no key", 0, 0, "a\xE2\x82\xAC", false, {"WM_CHAR 0x61", "WM_CHAR 0xE2", "WM_CHAR 0x82", "WM_CHAR 0xAC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.Start();
        if (c.modifier)
            input.KeyDown(c.modifier);
        if (c.vk) {
            input.KeyDownTyping(c.vk, c.typed, c.altGraph);
            input.KeyUp(c.vk);
        } else {
            input.Text(c.typed);
        }
        if (c.modifier)
            input.KeyUp(c.modifier);
        Pump();
        std::vector<std::string> got;
        for (const std::string& line : trace.Lines()) {
            if (line.rfind("main ", 0) == 0 && (line.find("KEYDOWN") != std::string::npos ||
                                                line.find("CHAR") != std::string::npos))
                got.push_back(line.substr(5));
        }
        EXPECT_EQ(got, c.expected) << trace.Text();
        const bool menu = trace.Text().find("WM_SYSCOMMAND") != std::string::npos;
        EXPECT_EQ(menu, c.modifier == VK_MENU) << "only Alt as the menu key reaches the menu";
    }
}

// A window that takes its key-downs itself (an editor) never passes them on
// to the default processing: the right Alt held as the level shift for a
// character still makes no menu key of its release, whichever key the typist
// lets go first, and the keys after it type as usual.
TEST_F(KeyboardTest, AltGrInAWindowThatTakesItsOwnKeysOpensNoMenu)
{
    static WNDPROC s_previous = nullptr;
    s_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_KEYDOWN)
                return LRESULT(0);
            return CallWindowProc(s_previous, hwnd, message, wParam, lParam);
        })));
    for (const bool altFirst : {true, false}) {
        SCOPED_TRACE(altFirst ? "Alt let go first" : "the letter let go first");
        trace.Start();
        input.KeyDown(VK_MENU);
        input.KeyDownTyping('E', "\xE2\x82\xAC", true);
        input.KeyUp(altFirst ? VK_MENU : 'E');
        input.KeyUp(altFirst ? 'E' : VK_MENU);
        input.KeyStroke('B');
        Pump();
        EXPECT_EQ(trace.Text().find("WM_SYSCOMMAND"), std::string::npos) << trace.Text();
        EXPECT_NE(trace.Text().find("WM_CHAR 0x62"), std::string::npos) << trace.Text();
    }
    SetWindowLongPtr(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_previous));
}

TEST_F(KeyboardTest, KeyStateFollowsTheMessagesRead)
{
    input.KeyDown(VK_CONTROL);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000) << "nothing read yet";
    Pump();
    EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
    input.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
    input.KeyStroke(VK_CAPITAL);
    Pump();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "Caps Lock toggled on";
    input.KeyStroke(VK_CAPITAL);
    Pump();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

// The keyboard's state follows the keys even when the window they were
// typed into is destroyed before the thread reads them and no other window
// of the thread has the focus: a key let go then is not left down for the
// windows that read the state afterwards.
// The desktop reports Alt, Ctrl and Shift by their generic keys, the side
// in the extended flag (Alt, Ctrl) or the scan code (Shift): the sided states
// follow, so that right Alt is known as the level shift it is on many layouts.
TEST_F(KeyboardTest, AModifiersSideFollowsTheKeyTheDesktopReported)
{
    const struct {
        const char* name;
        UINT vk;
        UINT scanCode;
        bool extended;
        UINT pressed;
        UINT other;
    } keys[] = {
        {"left Alt", VK_MENU, 0x38, false, VK_LMENU, VK_RMENU},
        {"right Alt", VK_MENU, 0x38, true, VK_RMENU, VK_LMENU},
        {"left Ctrl", VK_CONTROL, 0x1D, false, VK_LCONTROL, VK_RCONTROL},
        {"right Ctrl", VK_CONTROL, 0x1D, true, VK_RCONTROL, VK_LCONTROL},
        {"left Shift", VK_SHIFT, 0x2A, false, VK_LSHIFT, VK_RSHIFT},
        {"right Shift", VK_SHIFT, 0x36, false, VK_RSHIFT, VK_LSHIFT},
    };
    auto send = [](const auto& key, tw::display::InputKind kind) {
        tw::display::InputEvent event;
        event.kind = kind;
        event.vk = key.vk;
        event.scanCode = key.scanCode;
        event.extendedKey = key.extended;
        tw::display::Display::Instance().Input().Push(std::move(event));
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        send(key, tw::display::InputKind::KeyDown);
        Pump();
        EXPECT_TRUE(GetKeyState(key.pressed) & 0x8000);
        EXPECT_TRUE(GetAsyncKeyState(key.pressed) & 0x8000);
        EXPECT_TRUE(GetKeyState(key.vk) & 0x8000);
        EXPECT_FALSE(GetKeyState(key.other) & 0x8000);
        send(key, tw::display::InputKind::KeyUp);
        Pump();
        EXPECT_FALSE(GetKeyState(key.pressed) & 0x8000);
        EXPECT_FALSE(GetAsyncKeyState(key.pressed) & 0x8000);
        EXPECT_FALSE(GetKeyState(key.vk) & 0x8000);
    }
}

TEST_F(KeyboardTest, KeysForAWindowGoneBeforeTheyAreReadStillChangeTheKeyState)
{
    ShowWindow(main, SW_HIDE);
    enum class Gone { BeforeQueued, AfterQueued, AfterQueuedThenPeeked };
    const struct {
        UINT vk;
        Gone gone;
    } cases[] = {
        {VK_CONTROL, Gone::BeforeQueued},
        {VK_CONTROL, Gone::AfterQueued},
        {VK_SHIFT, Gone::AfterQueued},
        {'A', Gone::AfterQueued},
        // Looked at without removing, as an idle loop does, before it is read.
        {VK_CONTROL, Gone::AfterQueuedThenPeeked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vk << " gone " << static_cast<int>(c.gone));
        HWND typedInto = MakeFrame("typed into", RECT{150, 150, 350, 250});
        Pump();
        ASSERT_EQ(GetFocus(), typedInto);
        input.KeyDown(c.vk);
        Pump();
        ASSERT_TRUE(GetKeyState(c.vk) & 0x8000);
        input.KeyUp(c.vk);
        MSG peeked;
        if (c.gone != Gone::BeforeQueued) {
            // The key-up reaches the window's queue, still unread.
            ASSERT_TRUE(PeekMessage(&peeked, nullptr, WM_KEYUP, WM_KEYUP, PM_NOREMOVE));
            ASSERT_EQ(peeked.hwnd, typedInto);
        }
        DestroyWindow(typedInto);
        ASSERT_EQ(GetActiveWindow(), nullptr);
        if (c.gone == Gone::AfterQueuedThenPeeked)
            PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE);
        Pump();
        EXPECT_FALSE(GetKeyState(c.vk) & 0x8000) << "left down";
        EXPECT_FALSE(GetAsyncKeyState(c.vk) & 0x8000);
    }
    // A whole stroke of a toggle key counts too.
    const SHORT toggledBefore = GetKeyState(VK_CAPITAL) & 1;
    HWND typedInto = MakeFrame("typed into", RECT{150, 150, 350, 250});
    Pump();
    input.KeyStroke(VK_CAPITAL);
    DestroyWindow(typedInto);
    Pump();
    EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, toggledBefore) << "Caps Lock toggled";
    EXPECT_FALSE(GetKeyState(VK_CAPITAL) & 0x8000);
    input.KeyStroke(VK_CAPITAL);
    Pump();
}

struct KeyNameCase {
    LONG lParam;
    const char* name;
};

class KeyName : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyName, IsTheUsName)
{
    char buffer[32];
    const int length = GetKeyNameText(GetParam().lParam, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, GetParam().name);
    EXPECT_EQ(length, static_cast<int>(std::strlen(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(UsNames, KeyName,
                         ::testing::Values(KeyNameCase{0x1E << 16, "A"}, KeyNameCase{0x1C << 16, "Enter"},
                                           KeyNameCase{(0x1C << 16) | (1 << 24), "Num Enter"},
                                           KeyNameCase{(0x53 << 16) | (1 << 24), "Delete"},
                                           KeyNameCase{0x53 << 16, "Num Del"}, KeyNameCase{0x3B << 16, "F1"},
                                           KeyNameCase{0x36 << 16, "Right Shift"},
                                           KeyNameCase{(0x36 << 16) | (1 << 25), "Shift"},
                                           KeyNameCase{0x39 << 16, "Space"}, KeyNameCase{0x33 << 16, ","},
                                           KeyNameCase{(0x49 << 16) | (1 << 24), "Page Up"}));

TEST(KeyboardMapping, MapsBetweenKeysScanCodesAndCharacters)
{
    EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(MapVirtualKey(0x1E, MAPVK_VSC_TO_VK), static_cast<UINT>('A'));
    EXPECT_EQ(MapVirtualKey(0x2A, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_SHIFT));
    EXPECT_EQ(MapVirtualKey(0x36, MAPVK_VSC_TO_VK_EX), static_cast<UINT>(VK_RSHIFT));
    EXPECT_EQ(MapVirtualKey(VK_OEM_2, MAPVK_VK_TO_CHAR), static_cast<UINT>('/'));
    EXPECT_EQ(MapVirtualKeyEx(VK_DELETE, MAPVK_VK_TO_VSC, GetKeyboardLayout(0)), 0x53u);
    BYTE keys[256] = {};
    WORD ch = 0;
    keys[VK_CONTROL] = 0x80;
    EXPECT_EQ(ToAscii('C', 0x2E, keys, &ch, 0), 1);
    EXPECT_EQ(ch, 3) << "Ctrl+C is the control character";
    EXPECT_EQ(ToAscii('C', 0x2E | 0x8000, keys, &ch, 0), 0) << "a release gives nothing";
    EXPECT_EQ(VkKeyScan('?'), 0x100 | VK_OEM_2);
}

TEST(KeyboardMapping, TypedTextIsTheLayoutsKeysWithShiftWhereNeeded)
{
    tw::display::InputQueue queue;
    tw::display::InputInjector input(queue);
    TypeKeys(input, "a!\n");
    std::vector<std::pair<tw::display::InputKind, UINT>> keys;
    for (tw::display::InputEvent event; queue.TryPop(event);)
        keys.emplace_back(event.kind, event.vk);
    using tw::display::InputKind;
    const std::vector<std::pair<InputKind, UINT>> expected = {
        {InputKind::KeyDown, 'A'},        {InputKind::KeyUp, 'A'},        {InputKind::KeyDown, VK_SHIFT},
        {InputKind::KeyDown, '1'},        {InputKind::KeyUp, '1'},        {InputKind::KeyUp, VK_SHIFT},
        {InputKind::KeyDown, VK_RETURN}, {InputKind::KeyUp, VK_RETURN},
    };
    EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace tw::user::test
