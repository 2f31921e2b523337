// The command console: input only after the last prompt (what is typed
// elsewhere goes there), continuation rows,
// one execute message per statement, the statement text, the history walk
// before and after it wraps, pasting line by line, and printing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/kernel/GlobalMemory.h"
#include "sqleditor/CustomerCommandEditCtrl.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "tests/support/ClipboardText.h"

namespace sqled_console_test {
namespace {

class ConsoleTest : public tw::test::HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        ASSERT_TRUE(console.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 400}, CWnd::FromHandle(parent), 100));
        // As the command view sets it up.
        console.m_hWndNotify = parent;
        console.m_nNotifyMsg = WM_CONSOLE_EXECUTE;
        console.m_strPrompt = "SQL> ";
        console.AppendText("SQL> ");
        console.m_arrHistory.SetSize(50);
        console.SetFocus();
        Pump();
    }

    void TearDown() override
    {
        console.DestroyWindow();
        HeadlessWindowTest::TearDown();
    }

    // The command view's side: take the statement, and, as the finished
    // batch does, print a new prompt and clear the input after it.
    LRESULT HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONSOLE_EXECUTE) {
            statements.push_back(console.GetCommandText().GetString());
            progress = reinterpret_cast<const char*>(lParam);
            if (holdStatements) {
                // Still running: the waiting row, as the command view shows it.
                console.BeginOutput(TRUE);
                console.AppendText(progress.c_str());
                return 0;
            }
            console.AppendText("SQL> ");
            console.ClearCurrentInput();
            return 0;
        }
        return HeadlessWindowTest::HandleParentMessage(hwnd, message, wParam, lParam);
    }

    std::string Text() const { return console.GetText().GetString(); }
    void Type(const std::string& text)
    {
        for (unsigned char ch : text)
            ::SendMessage(console.m_hWnd, WM_CHAR, ch, 0);
    }
    void KeyDown(UINT vk) { ::SendMessage(console.m_hWnd, WM_KEYDOWN, vk, 0); }
    void Enter()
    {
        KeyDown(VK_RETURN);
        Type("\r");
    }
    void Line(const std::string& text)
    {
        Type(text);
        Enter();
    }
    // The text after the last row's prompt.
    std::string Input() const
    {
        const std::string text = Text();
        const size_t rowStart = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
        return text.substr(std::min(text.size(), rowStart + 5));
    }
    void SetClipboard(const std::string& text) { ASSERT_TRUE(twtest::PutTextOnClipboard(text)); }

    CCustomerCommandEditCtrl console;
    bool holdStatements = false;
    std::vector<std::string> statements;
    std::string progress;
};

TEST_F(ConsoleTest, InputGoesOnlyAfterTheLastPrompt)
{
    EXPECT_EQ(Text(), "SQL> ");
    Type("ab");
    EXPECT_EQ(Text(), "SQL> ab");

    console.SetCaret(2);  // inside the prompt
    KeyDown(VK_DELETE);
    EXPECT_EQ(Text(), "SQL> ab");
    Type("x");
    EXPECT_EQ(Text(), "SQL> xab") << "a character typed in the prompt goes in after it";
    KeyDown(VK_BACK);
    EXPECT_EQ(Text(), "SQL> ab");

    console.SetCaret(5);  // right after the prompt
    KeyDown(VK_BACK);
    EXPECT_EQ(Text(), "SQL> ab") << "Backspace cannot eat the prompt";
    KeyDown(VK_DELETE);
    EXPECT_EQ(Text(), "SQL> b");
    console.SetCaret(6);
    KeyDown(VK_BACK);
    EXPECT_EQ(Text(), "SQL> ");

    Line("select 1");
    EXPECT_EQ(Text(), "SQL> select 1\n   > ");
    console.SetCaret(7);  // an earlier row
    KeyDown(VK_BACK);
    KeyDown(VK_DELETE);
    Enter();
    EXPECT_EQ(Text(), "SQL> select 1\n   > ");
    Type("zz");
    EXPECT_EQ(Text(), "SQL> select 1\n   > zz") << "what is typed on an earlier row goes into the input";
    EXPECT_TRUE(statements.empty());
}

// Keys pressed with the caret where no input goes (an earlier row, the
// prompt, a selection over the whole text): what is typed is never dropped.
// It goes into the input row, after the prompt; Ctrl+End reaches the input's
// end from any row.
TEST_F(ConsoleTest, KeysTypedAwayFromTheInputGoIntoIt)
{
    Line("select 1");  // "SQL> select 1\n   > ", still waiting for ";"
    struct AwayCase {
        const char* name;
        int caret;         // where the caret is put (-1: the whole text selected)
        bool ctrlEnd;      // Ctrl+End pressed before typing
        const char* text;  // the console afterwards
    };
    const AwayCase cases[] = {
        {"an earlier row", 9, false, "SQL> select 1\n   > ab"},
        {"inside the last prompt", 16, false, "SQL> select 1\n   > ab"},
        {"the whole text selected", -1, false, "SQL> select 1\n   > ab"},
        {"Ctrl+End from an earlier row", 2, true, "SQL> select 1\n   > ab"},
    };
    tw::display::InputInjector keys;
    for (const AwayCase& each : cases) {
        SCOPED_TRACE(each.name);
        console.SetText("SQL> select 1\n   > ");
        if (each.caret < 0)
            console.SetSel(0, console.GetTextLength());
        else
            console.SetCaret(each.caret);
        Pump();
        if (each.ctrlEnd) {
            keys.KeyDown(VK_CONTROL);
            keys.KeyStroke(VK_END);
            keys.KeyUp(VK_CONTROL);
            Pump();
            EXPECT_EQ(console.GetCaretOffset(), console.GetTextLength());
        }
        keys.KeyStroke('A');
        keys.KeyStroke('B');
        Pump();
        EXPECT_EQ(Text(), each.text);
        EXPECT_EQ(console.GetCaretOffset(), console.GetTextLength());
    }
}

TEST_F(ConsoleTest, ASelectionNeverReachesIntoThePrompt)
{
    Type("abc");
    tw::display::InputInjector keys;
    keys.KeyDown(VK_SHIFT);
    keys.KeyStroke(VK_HOME);
    keys.KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(std::min(console.m_nSelStart, console.m_nSelEnd), 5);
    EXPECT_EQ(std::max(console.m_nSelStart, console.m_nSelEnd), 8);
    Type("x");
    EXPECT_EQ(Text(), "SQL> x");
}

TEST_F(ConsoleTest, StatementsRunOnceWhenARowEndsThemAndContinuationRowsJoin)
{
    Line("select a,");
    Line("b");
    EXPECT_TRUE(statements.empty());
    EXPECT_EQ(Text(), "SQL> select a,\n   > b\n   > ");
    Line("from t;");
    ASSERT_EQ(statements.size(), 1u);
    // The row after a continuation row took its blanks (auto-indent) before
    // the prompt went in front of them.
    EXPECT_EQ(statements[0], "select a, b from t;\n  ");
    EXPECT_EQ(progress, "---Please waiting...");
    EXPECT_EQ(Text(), "SQL> select a,\n   > b\n   > from t;\nSQL> ");

    Line("-- note;");
    EXPECT_EQ(statements.size(), 1u) << "a comment row is never sent";
    Line("  select 2 ;  ");
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[1], "-- note;  select 2 ; \n  ");
    Line(";");
    EXPECT_EQ(statements.size(), 3u);
}

// Enter while a completion list follows the typing takes the highlighted
// entry, as in the batch editor; the next Enter ends the row (and runs a
// finished statement).
TEST_F(ConsoleTest, EnterWithACompletionListOpenTakesTheEntryThenEndsTheRow)
{
    console.EnableIntelliSense(TRUE);
    console.m_mapKnownNames.SetAt("selection", nullptr);
    tw::display::InputInjector keys;
    Type("select * from sel");
    ASSERT_NE(console.m_pIntelliSenseWnd, nullptr) << "the list follows the typed word";
    keys.KeyStroke(VK_RETURN);
    Pump();
    EXPECT_EQ(console.m_pIntelliSenseWnd, nullptr);
    EXPECT_EQ(Text(), "SQL> select * from selection");
    EXPECT_EQ(::GetFocus(), console.m_hWnd);
    keys.KeyStroke(VK_RETURN);
    Pump();
    EXPECT_EQ(Text(), "SQL> select * from selection\n   > ");

    Type("where sel");
    ASSERT_NE(console.m_pIntelliSenseWnd, nullptr);
    Type(";");
    keys.KeyStroke(VK_RETURN);
    Pump();
    ASSERT_EQ(statements.size(), 1u) << "the statement ran";
    EXPECT_EQ(statements[0].substr(0, 34), "select * from selection where sel;");
}

// While a statement runs no key changes the waiting row, so the result
// prints where it belongs; once it ended the history works after the prompt.
TEST_F(ConsoleTest, KeysWhileAStatementRunsLeaveTheWaitingRowAlone)
{
    Line("select 1;");
    holdStatements = true;
    Line("select 2;");
    const std::string waiting = "SQL> select 1;\nSQL> select 2;\n---Please waiting...";
    ASSERT_EQ(Text(), waiting);
    tw::display::InputInjector keys;
    for (UINT vk : {VK_UP, VK_UP, VK_DOWN, VK_BACK, VK_DELETE, VK_RETURN})
        keys.KeyStroke(vk);
    keys.Text("x;");
    Pump();
    SetClipboard("select 3;\n");
    console.Paste();
    ::SendMessage(console.m_hWnd, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), waiting);
    EXPECT_EQ(statements.size(), 2u) << "nothing else ran";

    // The statement's end, as the command view writes it.
    console.DeleteText(static_cast<int>(waiting.size()) - 18, static_cast<int>(waiting.size()), FALSE);
    console.AppendText("(1 row(s) affected)\nSQL> ");
    console.SetCaret(console.GetTextLength());
    keys.KeyStroke(VK_UP);
    Pump();
    EXPECT_EQ(Input(), "select 2;");
}

TEST_F(ConsoleTest, CommandTextIsWhatFollowsTheLastPrompt)
{
    const struct {
        const char* text;
        const char* command;
    } cases[] = {
        {"SQL> select 1", "select 1"},
        {"SQL> ", ""},
        {"SQL> a;\nresult\nSQL> select\n   > 2", "select 2"},
        {"SQL> a;\nSQL> ", ""},
        {"SQL> x\n   > y", "x y"},
        {"SQL> x\n   >  y", "x  y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ::SendMessage(console.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
        EXPECT_STREQ(console.GetCommandText(), c.command);
    }
}

TEST_F(ConsoleTest, HistoryWalksNewestToOldestBeforeAndAfterItWraps)
{
    Line("a;");
    Line("b;");
    KeyDown(VK_UP);
    EXPECT_EQ(Input(), "b;");
    KeyDown(VK_UP);
    EXPECT_EQ(Input(), "a;");
    KeyDown(VK_UP);
    EXPECT_EQ(Input(), "a;") << "the oldest stays";
    KeyDown(VK_DOWN);
    EXPECT_EQ(Input(), "b;");
    KeyDown(VK_DOWN);
    EXPECT_EQ(Input(), "b;") << "the newest stays";
    EXPECT_EQ(console.GetText().Right(7), CString("SQL> b;")) << "Up and Down never move the caret row";

    console.ClearCurrentInput();
    for (int i = 0; i < 51; ++i)
        Line("c" + std::to_string(i) + ";");
    EXPECT_EQ(console.m_arrHistory[0], CString("c48;")) << "the 51st entry overwrote the first slot";
    KeyDown(VK_UP);
    EXPECT_EQ(Input(), "c50;");
    KeyDown(VK_UP);
    EXPECT_EQ(Input(), "c49;");
    KeyDown(VK_UP);
    EXPECT_EQ(Input(), "c48;");
    KeyDown(VK_DOWN);
    EXPECT_EQ(Input(), "c49;");
    KeyDown(VK_DOWN);
    EXPECT_EQ(Input(), "c50;");
    for (int i = 0; i < 60; ++i)
        KeyDown(VK_UP);
    EXPECT_EQ(Input(), "c1;") << "the oldest kept entry; the walk stays inside the slots";
    EXPECT_EQ(console.m_arrHistory.GetSize(), 50);
}

// A pasted block goes in row by row, every character kept, and runs only
// when Enter is pressed after it; a comment row still never runs.
TEST_F(ConsoleTest, PastedRowsWaitForEnter)
{
    const struct {
        const char* name;
        bool byMessage;  // WM_PASTE, else the Paste command
        const char* clip;
        const char* typed;  // after the paste, then Enter
        const char* shown;
        std::vector<std::string> run;
    } cases[] = {
        {"paste command", false, "select 1;\r\nselect 2\r\nfrom t;\r\nx", ";",
         "SQL> select 1;\n   > select 2\n   > from t;\n   > x;\n", {"select 1; select 2 from t; x;\n  "}},
        {"WM_PASTE", true, "select 1;\r\nselect 2\r\nfrom t;\r\nx", ";",
         "SQL> select 1;\n   > select 2\n   > from t;\n   > x;\n", {"select 1; select 2 from t; x;\n  "}},
        {"ending with a line end", true, "select 1;\r\n", "", "SQL> select 1;\n   > \n", {"select 1; \n  "}},
        {"a comment", false, "-- note;\r\n", "", "SQL> -- note;\n   > \n   > ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        statements.clear();
        ::SendMessage(console.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("SQL> "));
        console.SetCaret(5);
        SetClipboard(c.clip);
        if (c.byMessage)
            ::SendMessage(console.m_hWnd, WM_PASTE, 0, 0);
        else
            EXPECT_TRUE(console.Paste());
        EXPECT_TRUE(statements.empty()) << "ran unasked: " << statements.front();
        Type(c.typed);
        Enter();
        EXPECT_EQ(statements, c.run);
        EXPECT_EQ(Text().substr(0, std::string(c.shown).size()), c.shown);
    }
}

TEST_F(ConsoleTest, PasteRefusesOutsideTheInputAndWithoutText)
{
    SetClipboard("abc");
    console.SetCaret(1);
    EXPECT_FALSE(console.Paste());
    console.SetCaret(5);
    console.m_bReadOnly = TRUE;
    EXPECT_FALSE(console.Paste());
    EXPECT_EQ(console.GetLastFailure(), KTVP_FAIL_PASTE_READ_ONLY);
    console.m_bReadOnly = FALSE;
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_FALSE(console.Paste());
    EXPECT_EQ(console.GetLastFailure(), KTVP_FAIL_PASTE_EMPTY);
    EXPECT_EQ(Text(), "SQL> ");
}

TEST_F(ConsoleTest, PrintingKeepsTheTextAndGoesInFrontOfTrailingBlanks)
{
    console.AppendText("   \t ");
    EXPECT_EQ(Text(), "SQL> ") << "blanks alone print nothing";
    console.AppendText("\n");
    EXPECT_EQ(Text(), "SQL>\n ") << "a line feed prints, in front of the blank ending the console";
    ::SendMessage(console.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("out"));
    console.AppendText("  two  \n");
    EXPECT_EQ(Text(), "out  two  \n");
    EXPECT_FALSE(console.CanUndo()) << "output is not an edit";

    const std::string longText(200, 'w');
    EXPECT_EQ(console.AppendFormat("%s|%d", longText.c_str(), 42), 203);
    EXPECT_EQ(Text(), "out  two  \n" + longText + "|42");

    ::SendMessage(console.m_hWnd, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(), "out  two  \n" + longText + "|42") << "WM_CLEAR does nothing";
}

TEST_F(ConsoleTest, ClearCurrentInputKeepsThePrompt)
{
    const struct {
        const char* text;
        const char* after;
    } cases[] = {
        {"SQL> select 1", "SQL> "},
        {"SQL> a;\n   > b", "SQL> a;\n   > "},
        {"SQL> ", "SQL> "},
        {"no prompt", "n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ::SendMessage(console.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
        console.ClearCurrentInput();
        EXPECT_EQ(Text(), c.after);
    }
}

} // namespace
} // namespace sqled_console_test
