// The edit window and the clipboard: CR LF written on copy, CR removed on
// paste, and the failures of copy and paste.
#include "tests/editctrl/window/EditWindowFixture.h"

#include <string>

namespace ktvp_window_test {
namespace {

TEST_F(EditWindowTest, CopyWritesCrLfAndPasteBringsBackLineFeedsOnly)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one\ntwo\nthree"));
    // Offsets 0 to 7 cover "one\ntwo": three letters, the line feed at 3, then "two" at 4 to 6.
    // The copy writes these seven characters with a CR put before the line feed.
    edit.SetSelection(0, 7, FALSE, TRUE);
    ASSERT_TRUE(edit.Copy());
    EXPECT_EQ(ClipboardText(), "one\r\ntwo");
    // With the caret at the end and the selection dropped, the paste is appended and does not
    // replace "one\ntwo".
    edit.SetCaret(edit.GetTextLength(), FALSE, FALSE);
    edit.RemoveSelection(FALSE, TRUE, FALSE);
    ASSERT_TRUE(edit.Paste());
    // The CR LF on the clipboard comes back as a bare line feed.
    EXPECT_EQ(Text(), "one\ntwo\nthreeone\ntwo");
}

TEST_F(EditWindowTest, CutRemovesTheSelectionAndOneUndoPutsItBack)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("keep cut keep"));
    // Offsets 5 to 9 are "cut " with its trailing space, so one space is left between the two
    // words.
    edit.SetSelection(5, 9, FALSE, TRUE);
    ASSERT_TRUE(edit.Cut());
    EXPECT_EQ(Text(), "keep keep");
    EXPECT_EQ(ClipboardText(), "cut ");
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "keep cut keep");
}

TEST_F(EditWindowTest, PasteOverASelectionIsUndoneInOneStep)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("a OLD b"));
    // The clipboard holds CR LF, and the selection from 2 to 5 is "OLD".
    SetClipboard("new\r\nrow");
    edit.SetSelection(2, 5, FALSE, TRUE);
    ASSERT_TRUE(edit.Paste());
    EXPECT_EQ(Text(), "a new\nrow b");
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "a OLD b");
}

// A NUL in pasted text is kept with all that follows it, as an opened file's
// is; a cut across it and its Undo, and the paste's own Undo, move the whole
// text.
TEST_F(EditWindowTest, APastedNulIsKeptWithTheTextAfterIt)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("a  b"));
    // The length is given explicitly so the embedded NUL does not end the string: x, NUL, y, CR,
    // LF, z make six bytes.
    SetClipboard(std::string("x\0y\r\nz", 6));
    edit.SetCaret(2, FALSE, FALSE);
    ASSERT_TRUE(edit.Paste());
    // The result has nine bytes: "a " (2), the pasted "x\0y\nz" with its CR removed (5), then " b"
    // (2).
    const std::string pasted("a x\0y\nz b", 9);
    EXPECT_EQ(Text(), pasted);
    // Offsets 2 to 7 are exactly the five pasted bytes, so cutting them restores the text from
    // before the paste.
    edit.SetSelection(2, 7, FALSE, TRUE);
    ASSERT_TRUE(edit.Cut());
    EXPECT_EQ(Text(), "a  b");
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), pasted);
    ASSERT_TRUE(edit.Redo());
    EXPECT_EQ(Text(), "a  b");
    // After the Redo, the first Undo takes back the cut and the second takes back the whole paste.
    ASSERT_TRUE(edit.Undo());
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "a  b");
    ASSERT_TRUE(edit.Redo());
    EXPECT_EQ(Text(), pasted);
}

TEST_F(EditWindowTest, CopyAndPasteFailuresLeaveTheClipboardAndTextAlone)
{
    // "before" on the clipboard shows that a failed Copy does not empty it. The Copy comes right
    // after WM_SETTEXT, with no selection made.
    SetClipboard("before");
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("text"));
    EXPECT_FALSE(edit.Copy());
    EXPECT_EQ(edit.GetLastFailure(), KTVP_FAIL_COPY);
    EXPECT_EQ(ClipboardText(), "before");

    // Read-only is turned on only for this Paste and off again afterwards, so the next Paste fails
    // because the clipboard is empty.
    edit.m_bReadOnly = TRUE;
    EXPECT_FALSE(edit.Paste());
    EXPECT_EQ(edit.GetLastFailure(), KTVP_FAIL_PASTE_READ_ONLY);
    edit.m_bReadOnly = FALSE;

    // Emptying the clipboard leaves nothing to paste.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(edit.CanPaste());
    EXPECT_FALSE(edit.Paste());
    EXPECT_EQ(edit.GetLastFailure(), KTVP_FAIL_PASTE_EMPTY);
    EXPECT_EQ(Text(), "text");
}

TEST_F(EditWindowTest, BlockModeCopyOffersThePrivateFormatBesideText)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab\ncd"));
    // Offsets 0 to 4 cover "ab\nc".
    edit.SetSelection(0, 4, FALSE, TRUE);
    edit.m_bBlockMode = TRUE;
    ASSERT_TRUE(edit.Copy());
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat("KTVP_TEXT")));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    edit.m_bBlockMode = FALSE;
    // A Copy outside block mode replaces what is on the clipboard, so the private format from the
    // block copy is gone.
    ASSERT_TRUE(edit.Copy());
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat("KTVP_TEXT")));
}

}  // namespace
}  // namespace ktvp_window_test
