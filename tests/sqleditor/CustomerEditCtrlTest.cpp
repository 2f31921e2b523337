// The SQL editor control: comment marks, case change, replace, its answers
// to failed operations, hover tips, the marker rule and typed characters.
#include "tests/sqleditor/SqlEditorFixture.h"

#include <filesystem>
#include <fstream>

#include "editctrl/KtvPEditMarker.h"
#include "sqleditor/CustomerCommandEditCtrl.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/user/BeepTrace.h"

namespace sqled_test {
namespace {

// One row of the comment table: the starting text, the selection set before the call (a selStart
// of -1 leaves none), whether to comment or uncomment, and the expected text and selection
// afterwards. The result pair is compared in the order Selection() returns it, so a backwards
// selection lists its active end first.
struct CommentCase {
    const char* name;
    const char* text;
    int selStart;  // -1: no selection
    int selEnd;
    BOOL comment;
    const char* result;
    int resultStart;
    int resultEnd;
};

// The numbers follow from two hyphens added or removed per row. "  a\n\n  b" (8 characters) gains
// three pairs, giving 14. Uncommenting "    select 1" drops two of its four blanks, leaving 10. A
// selection ending at a row start (0 to 4) leaves that row as it is, and a row with a single
// hyphen is not changed.
const CommentCase kCommentCases[] = {
    {"rows with blanks and an empty row", "  a\n\n  b", 0, 8, TRUE, "  --a\n--\n  --b", 0, 14},
    {"no selection takes every row", "a\nb", -1, -1, TRUE, "--a\n--b", 0, 7},
    {"last row of one character", "select\nx", 0, 8, TRUE, "--select\n--x", 0, 12},
    {"selection ending at a row start", "abc\ndef\n", 0, 4, TRUE, "--abc\ndef\n", 0, 6},
    {"backwards selection keeps its active end first", "abc\ndef", 6, 1, TRUE, "--abc\n--def", 11, 0},
    {"final line break leaves the empty row", "a\n", -1, -1, TRUE, "--a\n", 0, 4},
    {"selection inside one row takes the row", "x = 1\ny = 2", 8, 9, TRUE, "x = 1\n--y = 2", 6, 13},
    {"uncomment four blanks loses two", "    select 1", -1, -1, FALSE, "  select 1", 0, 10},
    {"uncomment removes the marks after blanks", "  --select 1\nselect 2", -1, -1, FALSE,
     "  select 1\nselect 2", 0, 19},
    {"uncomment over empty rows", "--a\n\n--b\n", -1, -1, FALSE, "a\n\nb\n", 0, 5},
    {"uncomment one hyphen only", "-a", 0, 2, FALSE, "-a", 0, 2},
    {"uncomment a row without marks", "select 1", -1, -1, FALSE, "select 1", 0, 8},
    {"uncomment a row with one leading blank", " a\n--b", 0, 6, FALSE, "a\nb", 0, 3},
};

// Each case starts from fresh text. The check that one Undo restores the whole text and leaves
// nothing more to undo is what holds every row's change to a single step.
TEST_F(SqlEditorTest, CommentAndUncommentChangeTheRowsAndUndoInOneStep)
{
    for (const auto& c : kCommentCases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        // With no selection set, the command covers every row, as the "no selection" cases expect.
        if (c.selStart >= 0)
            edit.SetSelection(c.selStart, c.selEnd, FALSE, TRUE);
        ASSERT_TRUE(edit.CommentSelection(c.comment));
        EXPECT_EQ(Text(), c.result);
        EXPECT_EQ(Selection(), std::make_pair(c.resultStart, c.resultEnd));
        // The caret ends on the second value of the expected selection, its active end, so in the
        // backwards case it sits at 0.
        EXPECT_EQ(edit.GetCaretOffset(), c.resultEnd);
        // A case whose result equals its input must leave nothing to undo; Undo and Redo are
        // checked only where the text changed.
        if (std::string(c.text) == c.result) {
            EXPECT_FALSE(edit.CanUndo()) << "nothing changed, nothing to undo";
            continue;
        }
        ASSERT_TRUE(edit.Undo());
        EXPECT_EQ(Text(), c.text) << "one undo puts back every row";
        EXPECT_FALSE(edit.CanUndo());
        ASSERT_TRUE(edit.Redo());
        EXPECT_EQ(Text(), c.result);
        EXPECT_EQ(TakeBeeps(), 0u);
    }
}

TEST_F(SqlEditorTest, CommentScrollsBackToItsFirstRowWhenThatIsAboveTheView)
{
    // 100 rows, each ending with a line break, are enough that moving the caret to the end scrolls
    // the view past row 10, which the assertion needs before the two checks.
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "row" + std::to_string(i) + "\n";
    SetText(text);
    edit.SetCaret(edit.GetTextLength());
    ASSERT_GT(edit.m_nFirstVisibleRow, 10);
    const int firstVisible = edit.m_nFirstVisibleRow;

    // Rows inside the view: the view stays where it is.
    edit.SetSelection(edit.GetRowStartByNumber(firstVisible + 1), edit.GetTextLength(), FALSE, FALSE);
    ASSERT_TRUE(edit.CommentSelection(TRUE));
    EXPECT_EQ(edit.m_nFirstVisibleRow, firstVisible);

    // Rows 2 to 5 lie above the view, so commenting them must scroll back until row 2 is the top
    // row.
    edit.SetSelection(edit.GetRowStartByNumber(2), edit.GetRowStartByNumber(5), FALSE, FALSE);
    ASSERT_TRUE(edit.CommentSelection(TRUE));
    EXPECT_EQ(edit.m_nFirstVisibleRow, 2) << "the first commented row becomes the top row";
}

TEST_F(SqlEditorTest, CommentInBlockModeOrOnNoTextChangesNothingSilently)
{
    // The recorder counts the message boxes shown while it lives; no box and no beep means each
    // refusal is silent.
    MessageBoxRecorder boxes;
    EXPECT_FALSE(edit.CommentSelection(TRUE));
    EXPECT_EQ(Text(), "");
    SetText("a\nb");
    edit.SetSelection(0, 3, FALSE, TRUE);
    edit.m_bBlockMode = TRUE;
    for (BOOL comment : {TRUE, FALSE}) {
        EXPECT_FALSE(edit.CommentSelection(comment));
        EXPECT_EQ(Text(), "a\nb");
    }
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_EQ(boxes.boxes, 0);
    EXPECT_EQ(TakeBeeps(), 0u);
}

TEST_F(SqlEditorTest, CaseChangeReplacesTheSelectionAsOneStep)
{
    // Each case gives the text, the selection (-1 for none), upper or lower case, the expected
    // return value and the text afterwards. The selection 0 to 5 in the third case spans a letter
    // written with two bytes, and the upper-case result is also five bytes long.
    const struct {
        const char* text;
        int selStart;
        int selEnd;
        BOOL upper;
        BOOL result;
        const char* after;
    } cases[] = {
        {"select From t", 0, 11, TRUE, TRUE, "SELECT FROM t"},
        {"SELECT From t", 11, 0, FALSE, TRUE, "select from t"},
        {"caf\xC3\xA9 x", 0, 5, TRUE, TRUE, "CAF\xC3\x89 x"},
        {"Mixed", -1, -1, TRUE, FALSE, "Mixed"},
        {"Mixed", -1, -1, FALSE, FALSE, "Mixed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetText(c.text);
        if (c.selStart >= 0)
            edit.SetSelection(c.selStart, c.selEnd, FALSE, TRUE);
        // The return value tells whether anything changed; where it is FALSE, the text and the
        // undo list must stay untouched.
        EXPECT_EQ(edit.ChangeSelectionCase(c.upper), c.result);
        EXPECT_EQ(Text(), c.after);
        if (!c.result) {
            EXPECT_FALSE(edit.CanUndo());
            continue;
        }
        ASSERT_TRUE(edit.Undo());
        EXPECT_EQ(Text(), c.text);
        // The change deletes the selection and inserts the new text; this check proves the two are
        // grouped into one undo step.
        EXPECT_FALSE(edit.CanUndo()) << "deletion and insertion are one step";
    }
}

TEST_F(SqlEditorTest, ReplaceSelTextTakesTheSelectionOrTheGivenRange)
{
    // A start and end of -1 mean the selection, or the caret if there is none, is replaced.
    // Otherwise the given range is replaced in either order, and an equal pair only inserts. For
    // example, 8,7 replaces the "*" at offset 7 of "select * from t".
    const struct {
        const char* name;
        int selStart;
        int selEnd;
        const char* with;
        int start;
        int end;
        const char* after;
    } cases[] = {
        {"the selection", 7, 8, "name", -1, -1, "select name from t"},
        {"a range given backwards", -1, -1, "a, b", 8, 7, "select a, b from t"},
        {"an empty range inserts", -1, -1, "top 1 ", 7, 7, "select top 1 * from t"},
        {"no selection inserts at the caret", -1, -1, "x", -1, -1, "xselect * from t"},
        {"empty text deletes", 6, 8, "", -1, -1, "select from t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetText("select * from t");
        // After SetText the caret is at 0, so the case with neither a selection nor a range puts
        // "x" in front.
        if (c.selStart >= 0)
            edit.SetSelection(c.selStart, c.selEnd, FALSE, TRUE);
        edit.ReplaceSelText(c.with, FALSE, c.start, c.end);
        EXPECT_EQ(Text(), c.after);
        // Every replacement, deletion included, must undo in one step back to the original text.
        ASSERT_TRUE(edit.Undo());
        EXPECT_EQ(Text(), "select * from t");
        EXPECT_FALSE(edit.CanUndo());
    }
}

TEST_F(SqlEditorTest, FailedOperationsShowTheirBoxOrBeep)
{
    // Each case gives the code passed to OnFailedOperation, the text of the box it must show (null
    // for none) and how many beeps it must cause. Some codes give a box and one beep, some only a
    // beep, and some neither.
    const struct {
        DWORD code;
        const char* box;  // null: no box
        size_t beeps;
    } cases[] = {
        {0x100, "PGUP Failed", 1},  {0x10000, "Edit Failed", 1}, {0x20000, "Edit Failed", 1},
        {0x40000, "Edit Failed", 1}, {0x80000, "Edit Failed", 1}, {0x100000, nullptr, 0},
        {0x400000, nullptr, 0},      {0x800000, nullptr, 0},      {0x200, nullptr, 1},
        {1, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh recorder for each case keeps one code's boxes out of the next case's count.
        MessageBoxRecorder boxes;
        edit.OnFailedOperation(c.code);
        Pump();
        if (c.box != nullptr) {
            EXPECT_EQ(boxes.boxes, 1);
            // The expected text is searched among all the recorded texts, so other text shown with
            // it does not fail the case.
            EXPECT_NE(std::find(boxes.texts.begin(), boxes.texts.end(), c.box), boxes.texts.end());
        } else {
            EXPECT_EQ(boxes.boxes, 0);
        }
        EXPECT_EQ(TakeBeeps(), c.beeps);
    }
}

// Here the two failures come from real actions rather than a direct call: Copy with nothing
// selected, and Page Up (VK_PRIOR) in an empty editor.
TEST_F(SqlEditorTest, CopyWithNothingSelectedAndPageUpOnNoTextShowTheirBoxes)
{
    {
        MessageBoxRecorder boxes;
        SetText("select 1");
        edit.Copy();
        Pump();
        ASSERT_EQ(boxes.boxes, 1);
        EXPECT_NE(std::find(boxes.texts.begin(), boxes.texts.end(), "Edit Failed"), boxes.texts.end());
        EXPECT_EQ(TakeBeeps(), 1u);
    }
    {
        MessageBoxRecorder boxes;
        SetText("");
        KeyDown(VK_PRIOR);
        Pump();
        ASSERT_EQ(boxes.boxes, 1);
        EXPECT_NE(std::find(boxes.texts.begin(), boxes.texts.end(), "PGUP Failed"), boxes.texts.end());
        EXPECT_EQ(TakeBeeps(), 1u);
    }
}

TEST_F(SqlEditorTest, HoverTipsComeFromTheDictionary)
{
    // InitTipMap fills the dictionary. OnGetTipText takes the word in the string and, on a match,
    // replaces it with the tip.
    edit.InitTipMap();
    CString tip("ind");
    EXPECT_TRUE(edit.OnGetTipText(tip));
    EXPECT_STREQ(tip, "int ind = -1");

    tip = "other";
    // With completion on, a word not in the dictionary returns TRUE and leaves the string
    // unchanged. With completion off it returns FALSE, and the dictionary lookup is
    // case-sensitive.
    EXPECT_TRUE(edit.OnGetTipText(tip)) << "completion on: the base's tip stays";
    EXPECT_STREQ(tip, "other");
    edit.EnableIntelliSense(FALSE);
    EXPECT_FALSE(edit.OnGetTipText(tip)) << "completion off: no tip";
    tip = "Ind";
    EXPECT_FALSE(edit.OnGetTipText(tip)) << "the dictionary's keys match case";
}

TEST_F(SqlEditorTest, RestingTheMouseOnAWordShowsItsHoverTip)
{
    SetText("select ind from t\n");
    edit.InitTipMap();
    edit.ActivateToolTips(TRUE);
    // restOn puts the mouse two pixels right of the offset's position and half a row down. It then
    // advances the process clock past the double-click time so the hover can fire, and reports
    // whether the tooltip window is visible.
    const auto restOn = [&](int offset) {
        POINT pt{};
        edit.OffsetToPoint(offset, pt);
        pt.x += 2;
        pt.y += edit.m_nRowHeight / 2;
        ::ClientToScreen(edit.m_hWnd, &pt);
        input.MouseMove(pt.x, pt.y);
        Pump();
        tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
        Pump();
        return ::IsWindowVisible(edit.GetToolTipWindow()) != FALSE;
    };
    // away moves the mouse to near the text area's lower right corner and waits the same time, so
    // each restOn begins with a fresh move onto a word.
    const auto away = [&]() {
        POINT pt{edit.GetTextArea().right - 5, edit.GetTextArea().bottom - 5};
        ::ClientToScreen(edit.m_hWnd, &pt);
        input.MouseMove(pt.x, pt.y);
        Pump();
        tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
        Pump();
    };
    // In "select ind from t", offset 8 is inside "ind" and offset 12 is inside "from".
    ASSERT_TRUE(restOn(8));
    EXPECT_STREQ(CKtvPEditCtrl::GetTipBuffer(), "int ind = -1");
    away();
    ASSERT_TRUE(restOn(12));
    EXPECT_STREQ(CKtvPEditCtrl::GetTipBuffer(), "from") << "other words keep the base's tip";
    away();
    edit.EnableIntelliSense(FALSE);
    EXPECT_FALSE(restOn(12)) << "without completion no tip but the dictionary's";
    away();
    // With completion off, the dictionary word still gets its tip.
    EXPECT_TRUE(restOn(8));
}

TEST_F(SqlEditorTest, PinnedMarkersNeitherMoveNorGo)
{
    SetText("a\nb\nc\nd");
    // The marker is created with new and handed to InsertMarker; the test never deletes it. Its
    // type combines SQLED_MARKER_PINNED with another bit.
    CKtvPEditMarker* pPinned = new CKtvPEditMarker;
    pPinned->m_dwMarkerType = SQLED_MARKER_PINNED | 0x10;
    edit.InsertMarker(pPinned, 2);
    // A second marker without the pinned bit, on row 3, gives the contrast.
    edit.ToggleMarker(3, 0x2);
    EXPECT_FALSE(edit.CanMoveMarker(pPinned));
    EXPECT_FALSE(edit.CanDeleteMarker(pPinned));

    edit.SetCaret(0);
    // Inserting two rows at offset 0 moves the row-3 marker to row 5, while the pinned marker must
    // still be found on row 2.
    edit.InsertText("x\ny\n", 0);
    CKtvPEditMarker* pFound = nullptr;
    EXPECT_NE(edit.FindMarker(2, &pFound, SQLED_MARKER_PINNED), nullptr) << "the pinned marker stays on its row";
    EXPECT_NE(edit.FindMarker(5, &pFound, 0x2), nullptr) << "others follow their row";

    // Deleting every character empties all rows, yet the pinned marker must still be there.
    edit.DeleteText(0, edit.GetTextLength());
    EXPECT_NE(edit.FindMarker(2, &pFound, SQLED_MARKER_PINNED), nullptr) << "and is not removed with it";
}

TEST_F(SqlEditorTest, TypedCharactersInsertAsTypingAndReadOnlyRefusesThem)
{
    Type("sel");
    EXPECT_EQ(Text(), "sel");
    edit.SetSelection(0, 3, FALSE, TRUE);
    // Only "x" is a printable character; the carriage return, tab, escape and delete characters
    // that follow it insert nothing.
    Type("x\r\t\x1b\x7f");
    EXPECT_EQ(Text(), "x") << "control characters insert nothing";
    // One Undo brings "sel" back, so the typed "x" and the selection it replaced form one step.
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "sel") << "the replaced selection comes back with the typed character";

    // With read-only set, typed characters change nothing and no completion list opens.
    edit.m_bReadOnly = TRUE;
    Type("abc");
    EXPECT_EQ(Text(), "sel");
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr);
}

TEST(SqlEditorControls, BothControlsLoadTheSettingsFileAndOnlyTheEditorCompletes)
{
    tw::test::DestroyTopLevelWindows(true);
    std::filesystem::create_directories("data");
    // The controls read this file from the working directory. Setting the completion characters to
    // "(" lets the test see that both controls loaded it, and the file is removed at the end.
    std::ofstream("data/DazoRer.dat") << "<SETTINGS>\r\n<OPTIONS>\r\n<IntelliSenseChars>\"(\"</IntelliSenseChars>\r\n"
                                         "</OPTIONS>\r\n</SETTINGS>\r\n";
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr));
    CCustomerViewEditCtrl plain;
    CCustomerEditCtrl full;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 100}, &parent, 1));
    ASSERT_TRUE(full.Create(WS_CHILD | WS_VISIBLE, RECT{0, 100, 200, 200}, &parent, 2));
    // Both controls loaded the same characters, but only the full editor has completion on.
    EXPECT_FALSE(plain.m_bEnableIntelliSense);
    EXPECT_TRUE(full.m_bEnableIntelliSense);
    EXPECT_STREQ(plain.m_strIntelliSenseChars, "(");
    EXPECT_STREQ(full.m_strIntelliSenseChars, "(");
    ::SendMessage(plain.m_hWnd, WM_CHAR, 'a', 0);
    ::SendMessage(plain.m_hWnd, WM_CHAR, '.', 0);
    // The plain control inserts the typed characters and opens no completion list.
    EXPECT_EQ(plain.GetText(), CString("a."));
    EXPECT_EQ(plain.m_pIntelliSenseWnd, nullptr);
    plain.DestroyWindow();
    full.DestroyWindow();
    parent.DestroyWindow();
    std::filesystem::remove("data/DazoRer.dat");
}

// Letters outside ASCII typed on the keyboard reach every editor of the
// program as the characters typed: the SQL editor, a plain editor and the
// command console, each with the keyboard focus in turn.
TEST_F(SqlEditorTest, TypedLettersOutsideAsciiArriveWhole)
{
    CCustomerViewEditCtrl plainEditor;
    CCustomerCommandEditCtrl console;
    // Both extra controls share the parent and the same rectangle; focus moves to each in turn, so
    // keyboard input reaches only that one.
    ASSERT_TRUE(plainEditor.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 100}, CWnd::FromHandle(parent), 41));
    ASSERT_TRUE(console.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 100}, CWnd::FromHandle(parent), 42));
    struct Case {
        const char* name;
        // A reference to the base class lets the loop drive all three controls through the same
        // calls.
        CKtvPEditCtrl& editor;
        const char* before;  // the text the control starts with
    } cases[] = {{"SQL editor", edit, ""}, {"plain editor", plainEditor, ""}, {"console", console, "SQL> "}};
    // u umlaut, e acute, the euro sign, a CJK ideograph, an emoji.
    const std::string typed = "select len('\xC3\xBC'), 'M\xC3\xBCller caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80'";
    for (const Case& each : cases) {
        each.editor.SetText(each.before);
        each.editor.SetCaret(each.editor.GetTextLength());
        each.editor.SetFocus();
        // As a keyboard gives them: ASCII by its keys, the rest as text.
        for (size_t at = 0; at < typed.size();) {
            // The loop splits the UTF-8 text into characters: end moves past every byte whose top
            // bits are 10 (mask 0xC0 equals 0x80), which are continuation bytes. A lead byte
            // followed by two such bytes puts end three past at. Single-byte characters are typed
            // by key, and longer ones are sent as text.
            size_t end = at + 1;
            while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80)
                ++end;
            if (end - at == 1)
                TypeKeys(typed.substr(at, 1));
            else
                input.Text(typed.substr(at, end - at));
            at = end;
        }
        Pump();
        // The console starts with its prompt, so its expected text is the prompt followed by
        // everything typed.
        EXPECT_EQ(std::string(each.editor.GetText().GetString()), each.before + typed) << each.name;
    }
    console.DestroyWindow();
    plainEditor.DestroyWindow();
}

} // namespace
} // namespace sqled_test
