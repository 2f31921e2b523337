// Where keys and typed text land: bound to the focus when the thread reads
// them, and every character delivered exactly once, whichever path made it.
#include "tests/platform/win32/user/UserTestFixture.h"

#include <map>
#include <string>

#include "platform/win32/controls/stdctrl.h"

namespace tw::user::test {
namespace {

// An edit-like field: keeps the characters it gets, and passes the focus on
// to its next sibling on Tab, as a dialog does.
std::map<HWND, std::string>& TypedInto()
{
    // Two fields of a class that records each WM_CHAR in a process-wide map keyed by window sit in
    // a dialog frame, and the first field has the focus. The tests inject keys, move or destroy
    // the focus while those keys are still queued, and check which field's string grew. A second
    // fixture types into the standard Edit control and reads its text back. That includes a
    // parameterised test in which a key sent with and without its typed text gives one letter.
    static std::map<HWND, std::string> typed;
    return typed;
}

LRESULT CALLBACK FieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Everything except WM_CHAR, key-downs included, goes to the default processing.
    if (message != WM_CHAR)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Tab is never recorded. It moves the focus to the next sibling in z-order when there is one.
    if (wParam == '\t') {
        if (HWND next = GetWindow(hwnd, GW_HWNDNEXT))
            SetFocus(next);
        return 0;
    }
    // wParam is narrowed to a single char, so each byte of multi-byte input is appended on its
    // own.
    TypedInto()[hwnd] += static_cast<char>(wParam);
    return 0;
}

class KeyboardFocusTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        // The map outlives each test, so it is emptied at the start of every one.
        TypedInto().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = FieldProc;
        wc.lpszClassName = "KeyboardFocusTestField";
        // The result is not checked, and this runs in every SetUp with the same class name.
        RegisterClass(&wc);
        dialog = MakeFrame("dialog", RECT{100, 100, 400, 300});
        first = CreateWindowEx(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, dialog, nullptr,
                               nullptr, nullptr);
        second = CreateWindowEx(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 10, 40, 100, 20, dialog, nullptr,
                                nullptr, nullptr);
        Pump();
        SetFocus(first);
    }

    HWND dialog = nullptr;
    HWND first = nullptr;
    HWND second = nullptr;
};

TEST_F(KeyboardFocusTest, KeysTypedAfterATabReachTheControlItMovedTo)
{
    // Fast typing: the letter goes down before the Tab comes up.
    input.KeyDown(VK_TAB);
    // A goes down while Tab is still held, and B follows after. Both must reach second in lower
    // case, since no Shift is down.
    input.KeyDown('A');
    input.KeyUp(VK_TAB);
    input.KeyUp('A');
    input.KeyStroke('B');
    Pump();
    EXPECT_EQ(GetFocus(), second);
    EXPECT_EQ(TypedInto()[first], "");
    EXPECT_EQ(TypedInto()[second], "ab");
}

TEST_F(KeyboardFocusTest, AQueuedKeyGoesToTheFocusWhenItIsTaken)
{
    input.KeyDown('A');
    MSG peeked{};
    // With PM_NOREMOVE the key-down is only looked at and stays queued. At this point it is
    // addressed to first.
    ASSERT_TRUE(PeekMessage(&peeked, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(peeked.hwnd, first);
    SetFocus(second);
    MSG taken{};
    // The same key-down, removed after the focus moved, now carries second as its window.
    ASSERT_TRUE(PeekMessage(&taken, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(taken.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(taken.hwnd, second);
    input.KeyUp('A');
    Pump();
}

TEST_F(KeyboardFocusTest, AWindowFilterSeesKeysOfTheCurrentFocus)
{
    input.KeyStroke('A');
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    SetFocus(second);
    // A filter on first now finds nothing, since the queued keys are bound to the current focus,
    // second.
    EXPECT_FALSE(PeekMessage(&msg, first, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, second, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, second);
    Pump();
}

TEST_F(KeyboardFocusTest, KeysQueuedForADestroyedWindowReachTheNextFocus)
{
    input.KeyStroke('A');
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    // first is destroyed while a key is queued for it, and that key is then typed into second once
    // second takes the focus.
    DestroyWindow(first);
    SetFocus(second);
    Pump();
    EXPECT_EQ(TypedInto()[second], "a");
}

// Typed text into the standard edit control, as the desktop backend and
// tests deliver it.
class TypedTextTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        tw::RegisterStandardControlClasses();
        frame = MakeFrame("frame", RECT{100, 100, 400, 300});
        edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_LEFT, 10, 10, 200, 24, frame, nullptr,
                              nullptr, nullptr);
        Pump();
        SetFocus(edit);
    }

    std::string EditText()
    {
        char buffer[64] = {};
        // The 64-byte buffer holds at most 63 characters of text, and the tests type only a few.
        GetWindowText(edit, buffer, sizeof buffer);
        return buffer;
    }

    HWND frame = nullptr;
    HWND edit = nullptr;
};

TEST_F(TypedTextTest, CharactersNoKeyMakesArriveWhole)
{
    input.Text("\xC3\xA9\xE2\x82\xAC");  // é€
    Pump();
    EXPECT_EQ(EditText(), "\xC3\xA9\xE2\x82\xAC");
}

TEST_F(TypedTextTest, TextFollowsTheKeysTypedBeforeIt)
{
    input.KeyStroke('A');
    input.Text("\xC3\xBC");  // ü
    input.KeyStroke('B');
    Pump();
    EXPECT_EQ(EditText(), "a\xC3\xBC" "b");
}

TEST_F(TypedTextTest, BrokenSequencesAreDroppedWithoutSwallowingWhatFollows)
{
    // Only the last, complete sequence must appear. The two malformed pieces add nothing and do
    // not consume the bytes of the next call.
    input.Text("\xE2\x82");  // a cut-off character
    input.Text("\xA9");      // a stray continuation byte
    input.Text("\xC3\xA9");
    Pump();
    EXPECT_EQ(EditText(), "\xC3\xA9");
}

struct LetterCase {
    const char* name;
    bool withText;  // the desktop backend's key with the text it typed
};

class TypedLetter : public TypedTextTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(TypedLetter, ArrivesOnce)
{
    // When withText is true, KeyDownTyping sends the key together with the text it made. Either
    // way exactly one a must reach the edit.
    if (GetParam().withText)
        input.KeyDownTyping('A', "a");
    else
        input.KeyDown('A');
    input.KeyUp('A');
    Pump();
    EXPECT_EQ(EditText(), "a");
}

// The name generator names each instance after its case, KeyOnly or KeyAndText.
INSTANTIATE_TEST_SUITE_P(Paths, TypedLetter,
                         ::testing::Values(LetterCase{"KeyOnly", false}, LetterCase{"KeyAndText", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::user::test
