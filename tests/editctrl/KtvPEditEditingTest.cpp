/*
 * Tests the edit model's editing operations: loading text with mixed line ends, pasting, typing,
 * deleting, indenting, overwriting, tabs, cutting, vetoes and change notices. Each test loads text
 * with SetText, places the caret or a selection, makes one edit, then checks the stored text, the
 * caret offset, the row or line feed counts and the records the model keeps in m_failures and
 * m_changes. Tests clear those records first when they want to see only what the next call adds.
 */
#include "EditModelFixture.h"

using EditEditingTest = EditModelTest;

TEST_F(EditEditingTest, LoadingSplitsRowsAtEveryKindOfLineEnd)
{
    // Each case gives the bytes loaded, the text stored once every line end becomes a line feed,
    // and the rows expected. "\n\r" counts as two line ends, so an empty row falls between a and
    // b.
    const struct {
        const char* loaded;
        const char* stored;
        int rows;
    } cases[] = {
        {"a\r\nb\r\nc", "a\nb\nc", 3},
        {"a\nb\nc\n", "a\nb\nc\n", 3},
        {"a\rb\rc", "a\nb\nc", 3},  // old-style line ends still end rows
        {"a\r\n\r\nb", "a\n\nb", 3},
        {"a\n\rb", "a\n\nb", 3},
    };
    for (const auto& c : cases) {
        m_model.SetText(c.loaded);
        EXPECT_EQ(Text(), c.stored);
        EXPECT_EQ(m_model.GetVisibleRowCount(), c.rows);
    }
}

TEST_F(EditEditingTest, LongRowsAreKeptWholeWhenLoadedOrPasted)
{
    const std::string longRow(5000, 'q');
    m_model.SetText(Join({"x\n", longRow, "\ny"}).c_str());
    EXPECT_EQ(m_model.GetLineFeedCount(), 2);
    EXPECT_EQ(Text(), Join({"x\n", longRow, "\ny"}));

    m_model.SetText("ab");
    m_model.SetCaret(1);
    ASSERT_TRUE(m_model.InsertText(longRow.c_str()));
    EXPECT_EQ(Text(), Join({"a", longRow, "b"}));
    // The caret was at 1 and moves past the 5000 inserted characters: 1 + 5000 = 5001.
    EXPECT_EQ(m_model.GetCaretOffset(), 5001);
    EXPECT_TRUE(m_model.m_failures.empty());
}

TEST_F(EditEditingTest, PastedTextLosesCarriageReturnsAndMovesTheCaretAfterIt)
{
    m_model.SetText("start end");
    m_model.SetCaret(6);
    ASSERT_TRUE(m_model.InsertText("one\r\ntwo\r\n"));
    EXPECT_EQ(Text(), "start one\ntwo\nend");
    // "start " is 6 characters and the paste stores 8 once its carriage returns are dropped, so
    // the caret ends at 6 + 8 = 14.
    EXPECT_EQ(m_model.GetCaretOffset(), 14);
    EXPECT_EQ(m_model.GetLineFeedCount(), 2);
}

TEST_F(EditEditingTest, TypingTabsAndJoinsNeverBreakOrRefuseALongRow)
{
    const std::string full(2047, 'a');
    m_model.SetText(Join({full, "\nnext"}).c_str());
    m_model.SetCaret(1000);
    ASSERT_TRUE(m_model.InsertChar('Z'));
    // The row of 2047 splits around the typed character as 1000, Z, then the remaining 1047.
    EXPECT_TRUE(Text() == Join({std::string(1000, 'a'), "Z", std::string(1047, 'a'), "\nnext"}));
    EXPECT_EQ(m_model.GetCaretOffset(), 1001);

    m_model.SetText(Join({std::string(2044, 'a'), "\n"}).c_str());
    m_model.SetCaret(10);
    ASSERT_TRUE(m_model.InsertTab());
    // 2044 characters plus the line feed is 2045, and the tab adds exactly one character.
    EXPECT_EQ(m_model.GetTextLength(), 2046);

    m_model.SetText(Join({std::string(1100, 'a'), "\n", std::string(1100, 'b')}).c_str());
    m_model.SetCaret(1100);
    // Offset 1100 is the line feed itself, so deleting it joins the two rows into one of 2200
    // characters.
    ASSERT_TRUE(m_model.DeleteChar());
    EXPECT_EQ(m_model.GetLineFeedCount(), 0);
    EXPECT_TRUE(m_model.m_failures.empty());
}

TEST_F(EditEditingTest, DeleteAtTheEndAndBackspaceAtTheStart)
{
    m_model.SetText("ab");
    m_model.SetCaret(2);
    EXPECT_FALSE(m_model.DeleteChar());
    // Deleting at the end is recorded as a failure, while Backspace at offset 0 fails without
    // recording anything.
    EXPECT_EQ(m_model.LastFailure(), KTVP_FAIL_DELETE_AT_END);
    m_model.SetCaret(0);
    // Cleared so that the check below sees only what Backspace records.
    m_model.m_failures.clear();
    EXPECT_FALSE(m_model.Backspace());
    EXPECT_TRUE(m_model.m_failures.empty());
    EXPECT_EQ(Text(), "ab");
}

TEST_F(EditEditingTest, BackspaceAndDeleteRemoveWholeCharacters)
{
    m_model.SetText("a\xE2\x82\xAC" "b\xC3\xA9");
    m_model.SetCaret(4);
    // Offset 4 is just after the three-byte character, so Backspace removes all three bytes and
    // leaves the caret at 1. Offset 2 is then before the two-byte character, and DeleteChar
    // removes both of its bytes.
    ASSERT_TRUE(m_model.Backspace());
    EXPECT_EQ(Text(), "ab\xC3\xA9");
    EXPECT_EQ(m_model.GetCaretOffset(), 1);
    m_model.SetCaret(2);
    ASSERT_TRUE(m_model.DeleteChar());
    EXPECT_EQ(Text(), "ab");
}

TEST_F(EditEditingTest, TypedControlCharactersAndDelInsertNothing)
{
    m_model.SetText("ab");
    m_model.SetCaret(1);
    for (UINT ch : {8u, 9u, 13u, 27u, 127u})
        EXPECT_FALSE(m_model.TypeChar(ch)) << ch;
    EXPECT_EQ(Text(), "ab");
    EXPECT_TRUE(m_model.TypeChar(0xE9));  // e-acute goes in as UTF-8
    EXPECT_EQ(Text(), "a\xC3\xA9" "b");
    // The typed character takes two bytes, so the caret goes from 1 to 3.
    EXPECT_EQ(m_model.GetCaretOffset(), 3);
}

TEST_F(EditEditingTest, ReadOnlyRefusesTyping)
{
    m_model.SetText("ab");
    m_model.m_bReadOnly = TRUE;
    EXPECT_FALSE(m_model.TypeChar('x'));
    EXPECT_EQ(Text(), "ab");
}

TEST_F(EditEditingTest, EnterRepeatsTheLeadingBlanksBeforeTheCaret)
{
    m_model.SetText("    body");
    m_model.SetCaret(2);  // inside the leading blanks
    ASSERT_TRUE(m_model.InsertNewLine());
    // Only the two blanks before the caret are repeated, so the caret lands at 2 + 1 + 2 = 5.
    EXPECT_EQ(Text(), "  \n    body");
    EXPECT_EQ(m_model.GetCaretOffset(), 5);

    m_model.SetText("\tif x");
    m_model.SetCaret(5);
    ASSERT_TRUE(m_model.InsertNewLine());
    // The caret at the end copies the leading tab, so it lands at 5 + 1 + 1 = 7.
    EXPECT_EQ(Text(), "\tif x\n\t");
    EXPECT_EQ(m_model.GetCaretOffset(), 7);
}

TEST_F(EditEditingTest, OverwriteReplacesButNotALineFeed)
{
    m_model.SetOverwriteMode(TRUE);
    m_model.SetText("ab\ncd");
    m_model.SetCaret(0);
    Type("xyz");
    EXPECT_EQ(Text(), "xyz\ncd");  // the third character went in before the line feed

    m_model.SetCaret(1);
    ASSERT_TRUE(m_model.InsertChar('\n'));  // Enter in overwrite mode moves, inserts nothing
    EXPECT_EQ(Text(), "xyz\ncd");
    EXPECT_EQ(m_model.OffsetToRow(m_model.GetCaretOffset()), 1);
    m_model.SetOverwriteMode(FALSE);
}

TEST_F(EditEditingTest, TabInsertsTheIndentStringOrSpaces)
{
    m_model.SetText("ab");
    m_model.SetCaret(1);
    ASSERT_TRUE(m_model.InsertTab());
    EXPECT_EQ(Text(), "a\tb");
    m_model.m_bKeepTabs = FALSE;
    m_model.SetText("ab");
    m_model.SetCaret(1);
    ASSERT_TRUE(m_model.InsertTab());
    // With m_bKeepTabs off, four spaces go in, and the caret moves from 1 to 5.
    EXPECT_EQ(Text(), "a    b");
    EXPECT_EQ(m_model.GetCaretOffset(), 5);
}

TEST_F(EditEditingTest, DeleteSelectedTextReportsMissingSelectionAndFailedCopy)
{
    m_model.SetText("abcdef");
    EXPECT_FALSE(m_model.DeleteSelectedText());
    EXPECT_EQ(m_model.LastFailure(), KTVP_FAIL_NO_SELECTION);
    m_model.SetSel(1, 3);
    // The model has no clipboard: a cut cannot copy and leaves the text.
    EXPECT_FALSE(m_model.DeleteSelectedText(TRUE, TRUE));
    EXPECT_EQ(m_model.LastFailure(), KTVP_FAIL_CUT_COPY);
    EXPECT_EQ(Text(), "abcdef");
    // Deleting selection 1..3 removes "bc" and puts the caret where the selection began.
    ASSERT_TRUE(m_model.DeleteSelectedText());
    EXPECT_EQ(Text(), "adef");
    EXPECT_EQ(m_model.GetCaretOffset(), 1);
    EXPECT_FALSE(m_model.HasSelection());
}

TEST_F(EditEditingTest, InsertTextWithLineBreakRequestedReportsTheNotice)
{
    m_model.SetText("abc");
    m_model.SetCaret(3);
    ASSERT_TRUE(m_model.InsertText("x", -1, TRUE, FALSE, TRUE, FALSE, FALSE));
    EXPECT_EQ(m_model.LastFailure(), KTVP_NOTICE_LINE_BREAK);
    // The call succeeds, yet LastFailure holds the notice, and the text goes after a new line
    // feed.
    EXPECT_EQ(Text(), "abc\nx");
}

namespace {

// Lets a test refuse every insert or every delete through the model's two veto hooks.
class VetoingModel : public RecordingEditModel {
public:
    BOOL CanInsertText(LPCTSTR, int) override { return m_bAllowInsert; }
    BOOL CanDeleteText(int, LPCTSTR) override { return m_bAllowDelete; }
    BOOL m_bAllowInsert = TRUE;
    BOOL m_bAllowDelete = TRUE;
};

}  // namespace

TEST_F(EditEditingTest, VetoesStopEditsSilently)
{
    VetoingModel model;
    Attach(model);
    model.SetText("abc");
    model.m_bAllowInsert = FALSE;
    model.SetSel(0, 1);
    EXPECT_FALSE(model.TypeChar('x'));
    // The selected "a" was deleted before the insert was vetoed, so it stays gone even though
    // TypeChar returned false.
    EXPECT_EQ(std::string(model.GetText()), "bc");  // the selection went before the veto
    model.m_bAllowDelete = FALSE;
    model.SetCaret(0);
    EXPECT_FALSE(model.DeleteChar());
    EXPECT_FALSE(model.DeleteText(0, 2));
    EXPECT_EQ(std::string(model.GetText()), "bc");
    // Vetoed edits add no entry to m_failures.
    EXPECT_TRUE(model.m_failures.empty());
}

TEST_F(EditEditingTest, ChangeNoticesFollowEveryEdit)
{
    m_model.SetText("ab");
    m_model.m_changes.clear();
    m_model.SetCaret(1);
    m_model.InsertChar('x');
    m_model.DeleteText(0, 1);
    // Each notice is the sign, the offset, a colon and the text: x inserted at 1, then a deleted
    // at 0.
    EXPECT_EQ(m_model.m_changes, (std::vector<std::string>{"+1:x", "-0:a"}));
}
