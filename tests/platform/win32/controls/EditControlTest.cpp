// Edit controls: typing and its notifications, limits and filters, the
// selection, undo, the clipboard, lines, keys, the mouse and scrolling.
#include "tests/platform/win32/controls/ControlTestFixture.h"

#include <cstring>

#include "platform/win32/controls/EditControl.h"
#include "platform/win32/gdi/TextEngine.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace tw::controls::test {
namespace {

class EditTest : public ControlTest {
protected:
    // Adds WS_BORDER and uses id 50. The control is focused and the log is cleared, so a test
    // starts with the focus in place and no notifications recorded.
    HWND MakeEdit(DWORD style, const char* text = "", RECT rect = RECT{10, 10, 210, 34})
    {
        HWND edit = Make("Edit", text, style | WS_BORDER, rect, 50);
        SetFocus(edit);
        Pump();
        Clear();
        return edit;
    }
    std::pair<DWORD, DWORD> Selection(HWND edit)
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // EM_GETLINE reads its capacity from the first WORD of the buffer and copies no terminator.
    // The capacity is one less than the buffer, and the returned count sizes the string.
    std::string Line(HWND edit, int line)
    {
        char buffer[256] = {};
        const WORD capacity = sizeof buffer - 1;
        std::memcpy(buffer, &capacity, sizeof capacity);
        const LRESULT got = SendMessage(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
        return std::string(buffer, static_cast<size_t>(got));
    }
    // Returns "<closed>" when the clipboard cannot be opened, and an empty string when it holds no
    // CF_TEXT.
    static std::string ClipboardText()
    {
        if (!OpenClipboard(nullptr))
            return "<closed>";
        std::string text;
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
    static void SetClipboardText(const std::string& text)
    {
        // A failed ASSERT here returns only from this helper, not from the test that called it.
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        // Copies the terminating NUL too, since CF_TEXT is read up to that NUL.
        std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        SetClipboardData(CF_TEXT, memory);
        CloseClipboard();
    }
};

TEST_F(EditTest, EachTypedCharacterNotifiesUpdateThenChange)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    Type("ab");
    EXPECT_EQ(TextOf(edit), "ab");
    EXPECT_EQ(Commands(), (std::vector<std::string>{CommandLine(50, EN_UPDATE), CommandLine(50, EN_CHANGE),
                                                    CommandLine(50, EN_UPDATE), CommandLine(50, EN_CHANGE)}));
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    POINT caret{};
    GetCaretPos(&caret);
    // EM_POSFROMCHAR packs x in its low word, read as signed; the caret stands at the x of offset
    // 2, just after "ab".
    EXPECT_EQ(caret.x, static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, 2, 0)))) << "the caret follows";
}

TEST_F(EditTest, KeyStrokesReachTheControlThroughTranslation)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    Key('H');
    Key('I');
    // Keys go through translation into characters: 'H' without Shift gives "h", and Shift+'1'
    // gives "!".
    KeyWith(VK_SHIFT, '1');
    EXPECT_EQ(TextOf(edit), "hi!");
}

TEST_F(EditTest, SetTextNotifiesAndLeavesTheControlUnmodified)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    Type("x");
    Clear();
    SetWindowText(edit, "fresh");
    EXPECT_EQ(TextOf(edit), "fresh");
    EXPECT_EQ(GetWindowTextLength(edit), 5);
    // Setting text notifies the parent but clears the modified flag and the undo, and puts the
    // caret at 0.
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 0}));
    EXPECT_EQ(Commands(), (std::vector<std::string>{CommandLine(50, EN_UPDATE), CommandLine(50, EN_CHANGE)}));
}

// A text holding a NUL is set whole, in a one-line and in a many-line
// control: what follows the NUL is kept, shown and edited like the rest;
// a window that is no edit control refuses it.
TEST_F(EditTest, SetEditTextKeepsANulAndWhatFollowsIt)
{
    using namespace std::string_literals;
    // Runs once as a one-line and once as a many-line control; SCOPED_TRACE labels any failure
    // with the style.
    for (const DWORD style : {DWORD(ES_AUTOHSCROLL), DWORD(ES_MULTILINE | ES_AUTOVSCROLL)}) {
        SCOPED_TRACE(style);
        HWND edit = MakeEdit(style);
        // The std::string literal keeps the NUL, so all 5 bytes are passed.
        ASSERT_TRUE(SetEditText(edit, "ab\0cd"s));
        EXPECT_EQ(GetWindowTextLength(edit), 5);
        EXPECT_EQ(TextOf(edit), "ab\0cd"s);
        EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
        EXPECT_EQ(Commands(), (std::vector<std::string>{CommandLine(50, EN_UPDATE), CommandLine(50, EN_CHANGE)}));
        // End moves past "cd", so the Z lands after the text beyond the NUL.
        Key(VK_END);
        Type("Z");
        EXPECT_EQ(TextOf(edit), "ab\0cdZ"s);
        DestroyWindow(edit);
    }
    HWND button = Make("Button", "b", BS_PUSHBUTTON, RECT{10, 40, 90, 64}, 51);
    // A button is no edit control, so the call fails and the button keeps its text.
    EXPECT_FALSE(SetEditText(button, "ab\0cd"s));
    EXPECT_EQ(TextOf(button), "b");
}

TEST_F(EditTest, LimitCutsTypingAndPastingAndSaysSo)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 4);
    Type("abcdef");
    // With a limit of 4 bytes, only the first four of six characters go in, and the last
    // notification is EN_MAXTEXT.
    EXPECT_EQ(TextOf(edit), "abcd");
    const auto commands = Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), CommandLine(50, EN_MAXTEXT));
    // Selects "bc" in "abcd". Replacing it leaves room for 4 - 2 = 2 bytes, so only "XY" of "XYZW"
    // goes in, giving "aXYd".
    SendMessage(edit, EM_SETSEL, 1, 3);
    SetClipboardText("XYZW");
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), "aXYd") << "the pasted text replaces the selection up to the limit";
}

TEST_F(EditTest, LimitNeverSplitsAUtf8Character)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("a\xC3\xA9\xC3\xA9"));
    // The limit counts bytes: "a" plus é is 3 bytes, and a second é would make 5, so it is dropped
    // whole rather than cut in half.
    EXPECT_EQ(TextOf(edit), "a\xC3\xA9");
}

TEST_F(EditTest, NumberStyleRefusesAnythingButDigits)
{
    HWND edit = MakeEdit(ES_NUMBER | ES_AUTOHSCROLL);
    // Typed non-digits are dropped one at a time, while the digits get in.
    Type("1a2-3");
    EXPECT_EQ(TextOf(edit), "123");
    SetClipboardText("45x");
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), "123") << "a paste with a non-digit is refused whole";
    SetClipboardText("45");
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), "12345");
}

TEST_F(EditTest, CaseStylesConvertTypedAndPastedText)
{
    struct Case {
        DWORD style;
        const char* expected;
    };
    // The expected strings end in É. replace swaps the two bytes from offset 5 for É's UTF-8
    // bytes, which neither case style changes, while ASCII letters are converted.
    for (const Case& c : {Case{ES_UPPERCASE, "ABC-DÉ"}, Case{ES_LOWERCASE, "abc-dÉ"}}) {
        HWND edit = MakeEdit(c.style | ES_AUTOHSCROLL);
        Type("aBc");
        SetClipboardText("-d\xC3\x89");
        SendMessage(edit, WM_PASTE, 0, 0);
        EXPECT_EQ(TextOf(edit), std::string(c.expected).replace(5, 2, "\xC3\x89")) << c.style;
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, SetSelFollowsThePlatformRules)
{
    struct Case {
        int start;
        int end;
        DWORD selStart;
        DWORD selEnd;
    };
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "hello");
    const Case cases[] = {
        {0, -1, 0, 5},   // everything
        {4, 1, 1, 4},    // reversed ends
        {2, 99, 2, 5},   // past the end
        {-1, 0, 5, 5},   // -1 removes the selection, keeping the caret (at 5 from the last case)
    };
    for (const Case& c : cases) {
        SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
        EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{c.selStart, c.selEnd})) << c.start << "," << c.end;
    }
    // With null pointers, EM_GETSEL returns start and end packed into the low and high words.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(5, 5));
    EXPECT_TRUE(Commands().empty()) << "selecting changes no text";
}

TEST_F(EditTest, ReplaceSelUndoesAndASecondUndoRedoes)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "one two");
    SendMessage(edit, EM_SETSEL, 4, 7);
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("three"));
    EXPECT_EQ(TextOf(edit), "one three");
    ASSERT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(edit), "one two");
    // Undo brings back "two" and selects it again at 4..7.
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{4, 7})) << "the restored text comes back selected";
    // A second undo, here sent as WM_UNDO, redoes the replacement.
    EXPECT_TRUE(SendMessage(edit, WM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(edit), "one three");
    SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(edit, EM_UNDO, 0, 0));
}

TEST_F(EditTest, ReplaceSelWithoutUndoForgetsTheEarlierStep)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    Type("abc");
    // FALSE makes this step impossible to undo, and it also discards the undo of the typing before
    // it.
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("d"));
    EXPECT_EQ(TextOf(edit), "abcd");
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
}

TEST_F(EditTest, ARunOfTypingIsOneUndoStep)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "x");
    SendMessage(edit, EM_SETSEL, 1, 1);
    // Typing "yz" is one undo step, so a single undo takes both characters away.
    Type("yz");
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(edit), "x");
}

TEST_F(EditTest, CutCopyPasteGoThroughTheClipboard)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "alpha beta");
    SendMessage(edit, EM_SETSEL, 0, 5);
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), "alpha");
    EXPECT_EQ(TextOf(edit), "alpha beta");
    SendMessage(edit, EM_SETSEL, 6, 10);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(ClipboardText(), "beta");
    EXPECT_EQ(TextOf(edit), "alpha ");
    SendMessage(edit, EM_SETSEL, 0, 0);
    SendMessage(edit, WM_PASTE, 0, 0);
    // Pasting "beta" at offset 0 of "alpha " gives "betaalpha ".
    EXPECT_EQ(TextOf(edit), "betaalpha ");
    SendMessage(edit, EM_SETSEL, 0, 4);
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(TextOf(edit), "alpha ");
    // Ctrl+Z undoes only the last step, the clear of "beta".
    KeyWith(VK_CONTROL, 'Z');
    EXPECT_EQ(TextOf(edit), "betaalpha ") << "Ctrl+Z undoes the clear";
}

TEST_F(EditTest, PasswordControlShowsStarsAndRefusesToCopy)
{
    HWND edit = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL, "secret");
    EXPECT_EQ(SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
    SetClipboardText("before");
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_COPY, 0, 0);
    SendMessage(edit, WM_CUT, 0, 0);
    // Copy and cut are refused for a password control, so the clipboard keeps "before" and the
    // text stays whole.
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_EQ(TextOf(edit), "secret");
    // Setting the password character to 0 also removes the ES_PASSWORD style.
    SendMessage(edit, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(GetWindowLong(edit, GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(EditTest, MultiLineQueriesCountLinesWithoutTheirBreaks)
{
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, "one\r\ntwo\r\nthree",
                         RECT{10, 10, 210, 110});
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 5);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 3, 0), -1);
    // EM_LINELENGTH takes a character offset, not a line: offset 5 is in "two" (3 bytes) and
    // offset 10 is in "three" (5 bytes).
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 5, 0), 3);
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 10, 0), 5);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 6, 0), 1);
    // An offset past the end maps to the last line, 2.
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 99, 0), 2);
    EXPECT_EQ(Line(edit, 2), "three");
    EXPECT_EQ(Line(edit, 0), "one");
    // A line past the end copies nothing.
    EXPECT_EQ(Line(edit, 7), "");
    SendMessage(edit, EM_SETSEL, 7, 7);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 5) << "-1 is the caret's line";
}

TEST_F(EditTest, GetLineStopsAtTheCallersCapacity)
{
    HWND edit = MakeEdit(ES_MULTILINE, "abcdef", RECT{10, 10, 210, 110});
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    const WORD capacity = 3;
    std::memcpy(buffer, &capacity, sizeof capacity);
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 3);
    // With a capacity of 3, exactly 3 bytes are copied and no terminator is written, so byte 3 is
    // still '#'.
    EXPECT_EQ(std::string(buffer, 4), "abc#");
}

TEST_F(EditTest, EnterBreaksTheLineOnlyInMultiLineControls)
{
    HWND single = MakeEdit(ES_AUTOHSCROLL, "ab");
    SendMessage(single, EM_SETSEL, 1, 1);
    Type("\r");
    // A one-line control drops the carriage return.
    EXPECT_EQ(TextOf(single), "ab");
    HWND multi = MakeEdit(ES_MULTILINE | ES_WANTRETURN, "ab", RECT{10, 50, 210, 150});
    SendMessage(multi, EM_SETSEL, 1, 1);
    Type("\r");
    EXPECT_EQ(TextOf(multi), "a\r\nb");
    EXPECT_EQ(SendMessage(multi, EM_GETLINECOUNT, 0, 0), 2);
    Key(VK_BACK);
    // Enter inserted CR LF, and a single backspace removes both bytes.
    EXPECT_EQ(TextOf(multi), "ab") << "one backspace takes the whole line break";
}

TEST_F(EditTest, DialogCodeLeavesEnterToTheDialogUnlessWantReturn)
{
    HWND single = MakeEdit(ES_AUTOHSCROLL);
    HWND plain = MakeEdit(ES_MULTILINE, "", RECT{10, 40, 210, 100});
    HWND wants = MakeEdit(ES_MULTILINE | ES_WANTRETURN, "", RECT{10, 110, 210, 170});
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    // What every edit control here reports; only the answer about Enter differs.
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    EXPECT_EQ(SendMessage(single, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), base);
    EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), base);
    // Only the ES_WANTRETURN control asks for Enter, through DLGC_WANTALLKEYS.
    EXPECT_EQ(SendMessage(wants, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), base | DLGC_WANTALLKEYS);
    // Asked without a message, a many-line control does report DLGC_WANTALLKEYS.
    EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
}

TEST_F(EditTest, ArrowsStepOverWholeUtf8CharactersAndWords)
{
    // "añb cd": ñ is two bytes.
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "a\xC3\xB1" "b cd");
    SendMessage(edit, EM_SETSEL, 1, 1);
    Key(VK_RIGHT);
    // Offsets: a 0, ñ 1 and 2, b 3, space 4, c 5, d 6, 7 bytes in all. Right from 1 steps over
    // both bytes of ñ to 3.
    EXPECT_EQ(Selection(edit).first, 3u);
    Key(VK_LEFT);
    EXPECT_EQ(Selection(edit).first, 1u);
    KeyWith(VK_CONTROL, VK_RIGHT);
    // Ctrl+Right from 1 goes to 5, the start of "cd".
    EXPECT_EQ(Selection(edit).first, 5u) << "to the start of the next word";
    KeyWith(VK_CONTROL, VK_LEFT);
    EXPECT_EQ(Selection(edit).first, 0u);
    KeyWith(VK_SHIFT, VK_END);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 7}));
    Key(VK_HOME);
    Key(VK_DELETE);
    // Home puts the caret at 0; the two deletes remove "a" and then the two-byte "ñ" each as one
    // character, leaving "b cd".
    Key(VK_DELETE);
    EXPECT_EQ(TextOf(edit), "b cd");
    // A selection end inside a character moves to its start.
    SetWindowText(edit, "\xC3\xB1x");
    SendMessage(edit, EM_SETSEL, 1, 1);
    // Offset 1 is inside the two-byte ñ, so the selection moves to its start, 0.
    EXPECT_EQ(Selection(edit).first, 0u);
}

TEST_F(EditTest, Utf8BytesArrivingOneMessageEachMakeOneCharacter)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    // Type sends the three bytes in three WM_CHAR messages; the control joins them into one euro
    // sign.
    Type("\xE2\x82\xAC");  // the euro sign, byte by byte
    // A WM_CHAR value above 0xFF is taken as a code point and stored as UTF-8, here CE B1.
    SendMessage(edit, WM_CHAR, 0x03B1, 1);  // above 0xFF: a code point, alpha
    EXPECT_EQ(TextOf(edit), "\xE2\x82\xAC\xCE\xB1");
    // Four commands mean two update and change pairs, so the three bytes counted as one character.
    EXPECT_EQ(Commands().size(), 4u) << "two characters, two update and change pairs";
}

TEST_F(EditTest, ReadOnlyRefusesEditsButNotSelection)
{
    HWND edit = MakeEdit(ES_READONLY | ES_AUTOHSCROLL, "fixed");
    Type("x");
    Key(VK_DELETE);
    KeyWith(VK_SHIFT, VK_END);
    EXPECT_EQ(TextOf(edit), "fixed");
    // MakeEdit left the caret at 0, so Shift+End selects all 5 bytes even though edits are
    // refused.
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 5}));
    SendMessage(edit, EM_SETREADONLY, FALSE, 0);
    Type("x");
    // Once writable, the typed "x" replaces the whole selection.
    EXPECT_EQ(TextOf(edit), "x");
}

TEST_F(EditTest, MouseClickDragAndDoubleClickSelect)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "word other");
    const LRESULT at5 = SendMessage(edit, EM_POSFROMCHAR, 5, 0);
    const LRESULT at8 = SendMessage(edit, EM_POSFROMCHAR, 8, 0);
    const int x5 = static_cast<short>(LOWORD(at5));
    const int x8 = static_cast<short>(LOWORD(at8));
    Click(edit, x5, 5);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{5, 5}));
    const POINT from = ScreenPointOf(edit, x5, 5);
    const POINT to = ScreenPointOf(edit, x8, 5);
    // Moving the clock past the double-click time keeps the next press from pairing with the
    // earlier click into a double click.
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    input.ButtonDown(tw::display::MouseButton::Left, from.x, from.y);
    Pump();
    input.MouseMove(to.x, to.y);
    input.ButtonUp(tw::display::MouseButton::Left, to.x, to.y);
    Pump();
    // Pressing at offset 5 and releasing at offset 8 selects 5..8.
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{5, 8}));
    DoubleClick(edit, x5 + 2, 5);
    // A double click inside "other" selects that word, 5..10.
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{5, 10}));
}

TEST_F(EditTest, CaretMovesBelowTheViewScrollTheLines)
{
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "", RECT{10, 10, 210, 60});
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    SetWindowText(edit, text.c_str());
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    KeyWith(VK_CONTROL, VK_END);
    const LRESULT first = SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    // Ctrl+End on 20 lines in a 50-pixel view scrolls so that the first visible line is past 15.
    EXPECT_GT(first, 15);
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(edit, SB_VERT, &si);
    EXPECT_EQ(si.nPos, first) << "the scroll bar follows the view";
    Clear();
    SendMessage(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // Scrolling by message sends EN_VSCROLL to the parent.
    EXPECT_EQ(Commands(), std::vector<std::string>{CommandLine(50, EN_VSCROLL)});
    SendMessage(edit, EM_SCROLLCARET, 0, 0);
    // EM_SCROLLCARET brings the caret, still at the end, back into view at the same first line.
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), first);
}

TEST_F(EditTest, SingleLineWithoutAutoScrollTakesOnlyWhatFits)
{
    // Without ES_AUTOHSCROLL, a 40-pixel-wide control takes only the characters that fit, then
    // reports EN_MAXTEXT.
    HWND narrow = MakeEdit(0, "", RECT{10, 10, 50, 34});
    std::string many(40, 'm');
    Type(many);
    const std::string kept = TextOf(narrow);
    EXPECT_LT(kept.size(), many.size());
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(Commands().back(), CommandLine(50, EN_MAXTEXT));
    HWND scrolling = MakeEdit(ES_AUTOHSCROLL, "", RECT{10, 40, 50, 64});
    Type(many);
    EXPECT_EQ(TextOf(scrolling), many);
    // With ES_AUTOHSCROLL, everything is kept, and offset 0 lies left of the view, at a negative
    // x.
    EXPECT_LT(static_cast<short>(LOWORD(SendMessage(scrolling, EM_POSFROMCHAR, 0, 0))), 0)
        << "the start scrolled out of view to show the caret";
}

// Ten million characters pasted into a field that does not scroll: it takes
// what fits its width, weighing the paste without laying it out.
TEST_F(EditTest, AHugePasteIntoAFieldThatDoesNotScrollKeepsWhatFits)
{
    HWND narrow = MakeEdit(0, "", RECT{10, 10, 110, 34});
    // A limit of 0 lifts the text limit as far as the control allows, so only the width cuts the
    // paste.
    SendMessage(narrow, EM_LIMITTEXT, 0, 0);
    std::string huge;
    huge.reserve(10'000'010);
    while (huge.size() < 10'000'000)
        huge += "value ";
    SetClipboardText(huge);
    auto& engine = tw::gdi::TextEngine::Instance();
    // This call returns and resets the longest run laid out; the earlier result is discarded so
    // that only the paste is measured.
    engine.TakeLongestLaidOut();
    SendMessage(narrow, WM_PASTE, 0, 0);
    const std::string kept = TextOf(narrow);
    EXPECT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), size_t(40));
    // What is kept is the start of the paste, under 40 bytes for a 100-pixel field.
    EXPECT_EQ(kept, huge.substr(0, kept.size()));
    EXPECT_EQ(Commands().back(), CommandLine(50, EN_MAXTEXT));
    // Nothing close to the whole paste was laid out: the longest run stays under 64 KB.
    EXPECT_LT(engine.TakeLongestLaidOut(), size_t(64 * 1024)) << "the paste was laid out whole";
}

TEST_F(EditTest, WrappingMultiLineBreaksLongLinesAtBlanks)
{
    HWND edit = MakeEdit(ES_MULTILINE, "", RECT{10, 10, 110, 110});
    SetWindowText(edit, "aaaa bbbb cccc dddd eeee ffff gggg");
    const LRESULT lines = SendMessage(edit, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 1);
    for (LRESULT line = 1; line < lines; ++line) {
        const LRESULT start = SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        // Words are four letters and a blank, so every word starts at a multiple of 5; each
        // wrapped line must start there.
        EXPECT_EQ((start) % 5, 0) << "line " << line << " starts at a word";
    }
}

TEST_F(EditTest, MarginsMoveTheText)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "abc");
    // The low word is the left margin (7) and the high word the right margin (3).
    SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(7, 3));
    EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), MAKELONG(7, 3));
    EXPECT_EQ(LOWORD(SendMessage(edit, EM_POSFROMCHAR, 0, 0)), 7);
    RECT format{};
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    RECT client{};
    GetClientRect(edit, &client);
    EXPECT_EQ(format.left, 7);
    // The formatting rectangle is the client area less both margins.
    EXPECT_EQ(format.right, client.right - 3);
}

// A font given to the control (as a dialog gives its font to every control)
// brings margins from the font, so the first character never sits on the
// border; margins set afterwards still rule.
TEST_F(EditTest, AFontGivenToTheControlKeepsTheTextOffTheBorder)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "Wabc");
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const LRESULT margins = SendMessage(edit, EM_GETMARGINS, 0, 0);
    // The font brings left and right margins of at least 1 pixel each.
    EXPECT_GE(LOWORD(margins), 1);
    EXPECT_GE(HIWORD(margins), 1);
    EXPECT_EQ(static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, 0, 0))), LOWORD(margins));
    Pump();
    RECT client{};
    GetClientRect(edit, &client);
    // Every row of client column 0 must be window colour, so the "W" never touches the border.
    for (int y = 0; y < client.bottom; ++y)
        EXPECT_EQ(ScreenPixel(edit, 0, y), GetSysColor(COLOR_WINDOW)) << "the client's first column is blank, row " << y;

    // A margin set after the font replaces the font's margin.
    SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(9, 0));
    EXPECT_EQ(LOWORD(SendMessage(edit, EM_GETMARGINS, 0, 0)), 9);
    DeleteObject(font);
}

TEST_F(EditTest, SelectionIsDrawnInHighlightColoursWhileFocused)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "mmmmmm");
    HWND other = Make("Button", "x", BS_PUSHBUTTON, RECT{300, 10, 350, 30}, 9);
    SendMessage(edit, EM_SETSEL, 0, -1);
    Pump();
    // The row above the glyphs: the band is solid there.
    const int y = 1;
    // The x of offset 1 lies within the selection, which covers the whole text.
    const int x = static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, 1, 0)));
    EXPECT_EQ(ScreenPixel(edit, x, y), GetSysColor(COLOR_HIGHLIGHT));
    // 2 pixels past the end of "mmmmmm" is outside the selection band.
    const int pastEnd = static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, 6, 0))) + 2;
    EXPECT_EQ(ScreenPixel(edit, pastEnd, y), GetSysColor(COLOR_WINDOW));
    SetFocus(other);
    Pump();
    EXPECT_NE(ScreenPixel(edit, x, y), GetSysColor(COLOR_HIGHLIGHT)) << "the selection hides without focus";
}

// A value of ten million characters on one line, as the grid's cell editor
// gets it: only the part in view is laid out, the caret goes to its end and
// back with the view, typing and clicking land where they show, and the whole
// value stays in the control and on the clipboard.
TEST_F(EditTest, ALineOfTenMillionCharactersIsLaidOutOnlyWhereItShows)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    std::string value;
    value.reserve(10'000'010);
    while (value.size() < 10'000'000)
        value += "value ";
    // The value is "value " repeated up to ten million bytes; typing adds one byte, hence the
    // length + 1 checks below.
    const DWORD length = static_cast<DWORD>(value.size());
    auto& engine = tw::gdi::TextEngine::Instance();
    engine.TakeLongestLaidOut();
    SetWindowText(edit, value.c_str());
    Pump();
    RECT client{};
    GetClientRect(edit, &client);
    auto xOf = [&](DWORD offset) { return static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, offset, 0))); };

    Key(VK_END);
    Type("x");
    Pump();
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{length + 1, length + 1}));
    // After End and typing, the end of the text is on screen, at an x inside the client area.
    const int endX = xOf(length);
    EXPECT_GT(endX, 0);
    EXPECT_LT(endX, client.right) << "the view went along to the end";
    POINT caret{};
    GetCaretPos(&caret);
    EXPECT_GT(caret.x, endX) << "the caret stands after the x typed";
    int inked = 0;
    // Counts non-background pixels in up to 40 columns before the end, away from the top and
    // bottom 2 rows; more than 10 means glyphs were drawn there.
    for (int x = std::max(0, endX - 40); x < endX; ++x)
        for (int y = 2; y < client.bottom - 2; ++y)
            inked += ScreenPixel(edit, x, y) != GetSysColor(COLOR_WINDOW) ? 1 : 0;
    EXPECT_GT(inked, 10) << "the end of the line is drawn";

    Key(VK_HOME);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{0, 0}));
    const int x3 = xOf(3);
    EXPECT_LT(xOf(0), x3);
    Click(edit, x3, 5);
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{3, 3})) << "a click lands where the character shows";
    // Home, POSFROMCHAR, the click and the drawing all ran without laying out as much as 64 KB at
    // once.
    EXPECT_LT(engine.TakeLongestLaidOut(), size_t(64 * 1024)) << "the line was laid out whole";

    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(length) + 1);
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_COPY, 0, 0);
    const std::string copied = ClipboardText();
    EXPECT_EQ(copied.size(), static_cast<size_t>(length) + 1);
    // The copy is the whole value plus the typed x, so it ends with "value x".
    EXPECT_EQ(copied.substr(copied.size() - 7), "value x");
}

// The width of a long line follows every edit, before or after the places
// already measured on it, and its undo.
TEST_F(EditTest, ALongLinesWidthFollowsEditsAnywhereOnIt)
{
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, "", RECT{10, 10, 310, 80});
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    SetWindowText(edit, std::string(300'000, 'i').c_str());
    Pump();
    // The horizontal scroll range's maximum is used as the width of the longest line.
    auto width = [&] {
        SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
        GetScrollInfo(edit, SB_HORZ, &si);
        return si.nMax;
    };
    auto xOf = [&](DWORD offset) { return static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, offset, 0))); };
    const int before = width();
    // The width of one 'i', from the x of offset 1 minus the x of offset 0.
    const int i = xOf(1) - xOf(0);
    ASSERT_GT(i, 0);
    KeyWith(VK_CONTROL, VK_END);
    Type("W");
    // Typing W at the end widens the line by w, the width of a W.
    const int w = width() - before;
    EXPECT_GT(w, i) << "a W is wider than an i";
    KeyWith(VK_CONTROL, VK_HOME);
    // Measuring at the start does not change what has already been measured.
    EXPECT_EQ(xOf(1) - xOf(0), i);
    Type("WW");
    // "WW" at the start adds 2w more, so the width is before + 3w, and the two W's take 2w of x.
    EXPECT_EQ(width(), before + 3 * w) << "an edit before the measured places";
    EXPECT_EQ(xOf(2) - xOf(0), 2 * w);
    SendMessage(edit, EM_UNDO, 0, 0);
    // The two typed W's are one undo step, so undo leaves only the W at the end: before + w.
    EXPECT_EQ(width(), before + w);
    KeyWith(VK_CONTROL, VK_END);
    KeyWith(VK_SHIFT, VK_LEFT);
    Key(VK_DELETE);
    // Shift+Left from the end selects the last W; deleting it brings the width back to before.
    EXPECT_EQ(width(), before);
}

TEST_F(EditTest, FocusChangesNotify)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    HWND other = Make("Button", "x", BS_PUSHBUTTON, RECT{300, 10, 350, 30}, 9);
    SetFocus(other);
    SetFocus(edit);
    // Leaving reports EN_KILLFOCUS and returning reports EN_SETFOCUS, one each.
    EXPECT_EQ(Commands(), (std::vector<std::string>{CommandLine(50, EN_KILLFOCUS), CommandLine(50, EN_SETFOCUS)}));
    POINT caret{};
    GetCaretPos(&caret);
    // In an empty control the caret stands at x 0.
    EXPECT_EQ(caret.x, 0);
}

}  // namespace
}  // namespace tw::controls::test

namespace tw::controls::test {
namespace {

class EditLayoutTest : public ControlTest {
protected:
    // Unlike MakeEdit in EditTest, this adds no border, uses id 51, gives no focus, and defaults
    // to a 200 by 100 control.
    HWND MakeEdit(DWORD style, const char* text, RECT rect = RECT{10, 10, 210, 110})
    {
        HWND edit = Make("Edit", text, style, rect, 51);
        Pump();
        Clear();
        return edit;
    }
    // POSFROMCHAR's low word, read as signed, so x left of the view comes out negative.
    int XOf(HWND edit, int index) { return static_cast<short>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, index, 0))); }
};

TEST_F(EditLayoutTest, AlignmentStylesPlaceTheLines)
{
    HWND left = MakeEdit(ES_MULTILINE | ES_LEFT, "ab");
    HWND centre = MakeEdit(ES_MULTILINE | ES_CENTER, "ab", RECT{10, 120, 210, 220});
    HWND right = MakeEdit(ES_MULTILINE | ES_RIGHT, "ab", RECT{220, 10, 420, 110});
    // The width of "ab", from x of offset 2 minus x of offset 0.
    const int width = XOf(left, 2) - XOf(left, 0);
    EXPECT_EQ(XOf(left, 0), 0);
    // Centred text starts half the free width in: if "ab" is 14 pixels wide, it starts at (200 -
    // 14) / 2 = 93, give or take 1.
    EXPECT_NEAR(XOf(centre, 0), (200 - width) / 2, 1);
    // Right-aligned text ends at 200, the client width with no border.
    EXPECT_EQ(XOf(right, 2), 200);
}

TEST_F(EditLayoutTest, PastedLineBreaksBecomeCrLfInMultiLineAndCutTheTextInSingleLine)
{
    HWND multi = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, "");
    HWND single = MakeEdit(ES_AUTOHSCROLL, "", RECT{10, 120, 210, 144});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // A bare LF and a bare CR, with the NUL copied too by sizeof.
    const char text[] = "one\ntwo\rthree";
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(memory), text, sizeof text);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    SendMessage(multi, WM_PASTE, 0, 0);
    SendMessage(single, WM_PASTE, 0, 0);
    // Each break becomes CR LF in the many-line control, making 3 lines.
    EXPECT_EQ(TextOf(multi), "one\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(multi, EM_GETLINECOUNT, 0, 0), 3);
    // The one-line control keeps only the text before the first break.
    EXPECT_EQ(TextOf(single), "one");
}

TEST_F(EditLayoutTest, TabStopsSetInDialogUnitsMoveTheTextAfterATab)
{
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, "a\tb");
    const int before = XOf(edit, 2);
    int stop = 100;
    // One tab stop at 100 dialog units.
    EXPECT_TRUE(SendMessage(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)));
    const int after = XOf(edit, 2);
    EXPECT_NE(before, after);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A horizontal dialog unit is a quarter of the system font's average character width. With an
    // average width of 8, the text after the tab starts at 100 * 8 / 4 = 200.
    EXPECT_EQ(after, 100 * tm.tmAveCharWidth / 4);
}

TEST_F(EditLayoutTest, HorizontalScrollBarScrollsAndNotifies)
{
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL,
                         "a line much longer than the control is wide, to have somewhere to scroll to");
    EXPECT_EQ(XOf(edit, 0), 0);
    // A page right moves offset 0 to a negative x and sends EN_HSCROLL.
    SendMessage(edit, WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_LT(XOf(edit, 0), 0);
    EXPECT_EQ(Commands(), std::vector<std::string>{CommandLine(51, EN_HSCROLL)});
    SendMessage(edit, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(XOf(edit, 0), 0);
}

TEST_F(EditLayoutTest, WithoutAutoVScrollOnlyTheVisibleLinesAreTaken)
{
    // Two lines of the system font fit in 36 pixels, three do not.
    HWND fixed = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, "", RECT{10, 10, 210, 46});
    HWND scrolling = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, "", RECT{10, 60, 210, 96});
    for (HWND edit : {fixed, scrolling}) {
        SetFocus(edit);
        // Sent straight as WM_CHAR to each control while it has focus; "\r" asks for a line break.
        for (char c : std::string("one\rtwo\rthree"))
            SendMessage(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    EXPECT_EQ(TextOf(fixed), "one\r\ntwothree") << "the third line break is refused; typing goes on";
    EXPECT_EQ(TextOf(scrolling), "one\r\ntwo\r\nthree");
    // The scrolling control went down one line to show the third.
    EXPECT_EQ(SendMessage(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    std::vector<std::string> maxText;
    for (const std::string& line : Commands())
        if (line == CommandLine(51, EN_MAXTEXT))
            maxText.push_back(line);
    // The refused line break in the fixed control reports EN_MAXTEXT.
    EXPECT_FALSE(maxText.empty());
}

struct RoundTripCase {
    const char* name;
    DWORD style;
    const char* text;
};

class EditRoundTripTest : public EditLayoutTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Every character boundary maps to a point and back to itself.
TEST_P(EditRoundTripTest, CharFromPosInvertsPosFromChar)
{
    // 400 pixels wide, so every test text fits on one line.
    HWND edit = MakeEdit(GetParam().style, GetParam().text, RECT{10, 10, 410, 110});
    const std::string text = GetParam().text;
    for (size_t k = 0; k <= text.size(); ++k) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so no boundary lies before them;
        // the end offset is still checked.
        if (k < text.size() && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80)
            continue;  // inside a character
        const LRESULT pos = SendMessage(edit, EM_POSFROMCHAR, k, 0);
        const LRESULT back = SendMessage(edit, EM_CHARFROMPOS, 0, pos);
        // The low word of EM_CHARFROMPOS is the character offset, which must equal k.
        EXPECT_EQ(LOWORD(back), k) << "offset " << k;
    }
}

// Plain, UTF-8, password and tabbed texts; each instance is named by its case.
INSTANTIATE_TEST_SUITE_P(
    Texts, EditRoundTripTest,
    ::testing::Values(RoundTripCase{"Plain", ES_AUTOHSCROLL, "word other, more"},
                      RoundTripCase{"Utf8", ES_AUTOHSCROLL, "na\xC3\xAFve \xE2\x82\xAC" "5"},
                      RoundTripCase{"Password", ES_AUTOHSCROLL | ES_PASSWORD, "s\xC3\xA9" "cret"},
                      RoundTripCase{"Tabs", ES_MULTILINE | ES_AUTOHSCROLL, "a\tbb\tc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditLayoutTest, DragSelectingBelowTheTextScrollsItIntoView)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, text.c_str(), RECT{10, 10, 210, 60});
    const POINT start = ScreenPointOf(edit, 0, 2);
    RECT client{};
    GetClientRect(edit, &client);
    // 8 pixels below the client area, so the drag runs past the last visible line.
    const POINT below = ScreenPointOf(edit, 2, client.bottom + 8);
    // Moving the clock on keeps this press from pairing with any earlier click into a double
    // click.
    tw::ProcessClock::Advance(1000);
    input.MouseMove(start.x, start.y);
    input.ButtonDown(tw::display::MouseButton::Left, start.x, start.y);
    Pump();
    input.MouseMove(below.x, below.y);
    Pump();
    const LRESULT firstAfterMove = SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    // With the button held below the view, each 100 ms step and pump scrolls further; four steps
    // scroll at least four more lines.
    for (int i = 0; i < 4; ++i) {
        tw::ProcessClock::Advance(100);
        Pump();
    }
    EXPECT_GE(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), firstAfterMove + 4);
    input.ButtonUp(tw::display::MouseButton::Left, below.x, below.y);
    Pump();
    DWORD selStart = 0;
    DWORD selEnd = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selStart, 0u);
    // The selection runs from the press at 0 into lines scrolled in, past offset 30.
    EXPECT_GT(selEnd, 30u) << "the selection reaches the scrolled-in lines";
}

TEST_F(EditLayoutTest, ClickOnALowerLinePlacesTheCaretThere)
{
    HWND edit = MakeEdit(ES_MULTILINE, "first\r\nsecond\r\nthird");
    // Offset 10 is "first" and its CR LF (7 bytes) plus "sec" (3).
    const LRESULT pos = SendMessage(edit, EM_POSFROMCHAR, 10, 0);  // "second", after "sec"
    // The click lands 3 pixels below the point's y, inside the line's height.
    Click(edit, static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)) + 3);
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 10u);
    EXPECT_EQ(end, 10u);
    const LRESULT at = SendMessage(edit, EM_CHARFROMPOS, 0, pos);
    EXPECT_EQ(LOWORD(at), 10);
    // EM_CHARFROMPOS puts the line in its high word.
    EXPECT_EQ(HIWORD(at), 1) << "the line";
    Key(VK_UP);
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const LRESULT above = SendMessage(edit, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pos), 2));
    EXPECT_EQ(start, LOWORD(above)) << "straight up, at the same x";
    EXPECT_GT(start, 2u);
    EXPECT_LT(start, 5u);
}

}  // namespace
}  // namespace tw::controls::test
