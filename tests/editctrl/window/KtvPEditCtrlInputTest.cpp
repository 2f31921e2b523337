// The edit window driven by messages: text, keys, characters, the mouse and
// the undo state they leave, and the notices its parent gets.
#include "tests/editctrl/window/EditWindowFixture.h"
#include <algorithm>

#include "platform/display/InputInjector.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace ktvp_window_test {
namespace {

TEST_F(EditWindowTest, SetTextAndGetTextRoundTripAndGetTextNeverOverrunsTheBuffer)
{
    // WM_SETTEXT returns TRUE once the text is taken.
    ASSERT_TRUE(::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("select *\nfrom t")));
    EXPECT_EQ(Text(), "select *\nfrom t");
    // Every byte is filled with 'x' so a write past the limit would show.
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    // A wParam of 4 allows three characters plus the NUL. small[4] keeping its 'x' shows nothing
    // was written past that.
    EXPECT_EQ(::SendMessage(edit.m_hWnd, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_STREQ(small, "sel");
    EXPECT_EQ(small[4], 'x');
    // Loading text through WM_SETTEXT leaves nothing to undo.
    EXPECT_FALSE(edit.CanUndo()) << "loaded text is not an edit";
}

TEST_F(EditWindowTest, TypedCharactersAndKeysEditWithUndoAndNotifyTheParent)
{
    Type("abc");
    // VK_LEFT moves the caret from 3 to 2, so "X" goes in before "c" and the caret ends at 3.
    Key(VK_LEFT);
    Type("X");
    EXPECT_EQ(Text(), "abXc");
    EXPECT_EQ(edit.GetCaretOffset(), 3);
    EXPECT_GT(parent.m_nChangeNotices, 0);
    Key(VK_BACK);
    EXPECT_EQ(Text(), "abc");
    ::SendMessage(edit.m_hWnd, WM_CHAR, 127, 0);  // Ctrl+Backspace
    EXPECT_EQ(Text(), "abc");
    // The single Undo brings back the "X", so the Backspace was the last recorded step. The typing
    // is still in place, so the editor stays modified.
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "abXc");
    EXPECT_TRUE(edit.IsModified());
}

// A focused editor given another font keeps its caret after the same
// character, at the new font's place and row height.
TEST_F(EditWindowTest, ANewFontMovesTheCaretOfTheFocusedEditor)
{
    Type("WWWW");
    // A negative height asks CreateFont for a character height. A large font and then a small one
    // check both directions of the change.
    for (int height : {-26, -10}) {
        SCOPED_TRACE(height);
        CFont font;
        ASSERT_TRUE(font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, "Courier New"));
        ::SendMessage(edit.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
        Pump();
        POINT expected{};
        // Offset 4 is after the last of the four W's, where the caret was left by typing.
        edit.OffsetToPoint(4, expected);
        POINT caret{};
        ASSERT_TRUE(::GetCaretPos(&caret));
        EXPECT_EQ(caret.x, expected.x);
        EXPECT_EQ(caret.y, expected.y);
        ::SendMessage(edit.m_hWnd, WM_SETFONT, 0, FALSE);
    }
}

TEST_F(EditWindowTest, ShiftHeldWhileArrowsAreInjectedSelects)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hello world"));
    // Injected keys go through the input queue, so Pump is needed before the editor sees them.
    // Shift held around two right arrows selects offsets 0 to 2.
    tw::display::InputInjector input;
    input.KeyDown(VK_SHIFT);
    input.KeyStroke(VK_RIGHT);
    input.KeyStroke(VK_RIGHT);
    input.KeyUp(VK_SHIFT);
    Pump();
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    // Typing replaces the selected "he".
    Type("J");
    EXPECT_EQ(Text(), "Jllo world");
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "hello world") << "the replaced selection comes back in the same step";
}

TEST_F(EditWindowTest, ClickPlacesTheCaretAndShiftClickSelectsFromIt)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("first row\nsecond row"));
    // "first row\n" is ten bytes, so offset 12 lies in "second". The Shift-click selection from 3
    // to 12 spans the line feed.
    Click(PointOf(3));
    EXPECT_EQ(edit.GetCaretOffset(), 3);
    EXPECT_FALSE(edit.HasSelection());
    Click(PointOf(12), true);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 12);
    Click(PointOf(1));
    EXPECT_FALSE(edit.HasSelection()) << "a plain click drops the selection";
}

TEST_F(EditWindowTest, DraggingTheMouseSelectsAndDoubleClickSelectsTheWord)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("alpha beta gamma"));
    // In "alpha beta gamma", offset 8 is inside "beta". The drag selects from the press point to
    // the move point.
    const POINT from = PointOf(1);
    const POINT to = PointOf(8);
    ::SendMessage(edit.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(from.x, from.y));
    ::SendMessage(edit.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(to.x, to.y));
    ::SendMessage(edit.m_hWnd, WM_LBUTTONUP, 0, MAKELONG(to.x, to.y));
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 8);
    // The mouse capture taken for the drag must be released on button up.
    EXPECT_EQ(::GetCapture(), nullptr);

    // Offset 12 is inside "gamma", which spans offsets 11 to 16. The double-click selects the word
    // and leaves the caret at its end.
    const POINT word = PointOf(12);
    ::SendMessage(edit.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(word.x, word.y));
    edit.GetSel(start, end);
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 16);
    EXPECT_EQ(edit.GetCaretOffset(), 16);
}

TEST_F(EditWindowTest, DragBelowTheWindowScrollsOnTheTimerAndKeepsSelecting)
{
    std::string text;
    // Sixty rows are more than the window shows. The move to y = 260 is expected to lie below the
    // window.
    for (int row = 0; row < 60; ++row)
        text += "row " + std::to_string(row) + "\n";
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const POINT from = PointOf(0);
    ::SendMessage(edit.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(from.x, from.y));
    ::SendMessage(edit.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(from.x, 260));
    const int firstRow = edit.m_nFirstVisibleRow;
    int start = -1, endBefore = -1, endAfter = -1;
    edit.GetSel(start, endBefore);
    // The process clock is moved ahead and messages are pumped so the scroll timer gets its turn
    // without a real wait.
    tw::ProcessClock::Advance(1000);
    Pump();
    EXPECT_GT(edit.m_nFirstVisibleRow, firstRow) << "the view moves while the mouse stays below";
    edit.GetSel(start, endAfter);
    EXPECT_EQ(start, 0);
    EXPECT_GT(endAfter, endBefore);
    ::SendMessage(edit.m_hWnd, WM_LBUTTONUP, 0, MAKELONG(from.x, 260));
    const int stopped = edit.m_nFirstVisibleRow;
    tw::ProcessClock::Advance(1000);
    Pump();
    EXPECT_EQ(edit.m_nFirstVisibleRow, stopped) << "releasing the button stops the scrolling";
}

TEST_F(EditWindowTest, FailuresOfTheKeyTableAreReported)
{
    struct Case {
        const char* name;
        const char* text;
        UINT key;
        DWORD code;
    };
    // Each case reloads its text, which puts the caret at the start. In "ab" that is both the
    // first column and the only row. In the empty text, the start is also the end.
    const Case cases[] = {
        {"left at start", "ab", VK_LEFT, KTVP_FAIL_MOVE_LEFT},
        {"up on first row", "ab", VK_UP, KTVP_FAIL_MOVE_UP},
        {"delete at end", "", VK_DELETE, KTVP_FAIL_DELETE_AT_END},
    };
    for (const Case& c : cases) {
        ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
        Key(c.key);
        EXPECT_EQ(edit.GetLastFailure(), c.code) << c.name;
    }
    // The text is empty because the last case loaded "".
    edit.m_bReadOnly = TRUE;
    Type("z");
    EXPECT_EQ(Text(), "") << "a read-only control takes no characters";
}

}  // namespace
}  // namespace ktvp_window_test

namespace ktvp_window_test {
namespace {

// Each row is "row N" followed by a line feed, so the text ends in a line feed.
std::string Rows(int count)
{
    std::string text;
    for (int row = 0; row < count; ++row)
        text += "row " + std::to_string(row) + "\n";
    return text;
}

TEST_F(EditWindowTest, WheelScrollsOneRowPerNotchOnlyWhenTheTextIsTallerThanThePage)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("short"));
    // "short" fits in the page, so the wheel message is not handled and returns FALSE. The delta
    // is cast to WORD because MAKEWPARAM packs 16-bit halves.
    EXPECT_FALSE(::SendMessage(edit.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0));
    const std::string text = Rows(80);
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Two notches down move the view two rows, and one notch up moves it back by one.
    EXPECT_TRUE(::SendMessage(edit.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0));
    EXPECT_EQ(edit.m_nFirstVisibleRow, 2);
    ::SendMessage(edit.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(edit.m_nFirstVisibleRow, 1);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(edit.m_hWnd, SB_VERT, &info));
    EXPECT_EQ(info.nPos, 1) << "the bar follows the view";
}

TEST_F(EditWindowTest, RightClickKeepsASelectionUnderItAndElsewhereMovesTheCaret)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("alpha beta"));
    // The selection covers "alpha". A right-click at 2 is inside it, and one at 8 is in "beta",
    // outside it.
    edit.SetSelection(0, 5, FALSE, TRUE);
    const POINT inside = PointOf(2);
    ::SendMessage(edit.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELONG(inside.x, inside.y));
    EXPECT_TRUE(edit.HasSelection());
    const POINT outside = PointOf(8);
    ::SendMessage(edit.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELONG(outside.x, outside.y));
    EXPECT_FALSE(edit.HasSelection());
    EXPECT_EQ(edit.GetCaretOffset(), 8);
}

TEST_F(EditWindowTest, CursorIsTheIBeamOverTextAndNotOverTheMarginOrTheSelection)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("alpha beta"));
    const HCURSOR ibeam = ::LoadCursor(nullptr, IDC_IBEAM);
    // The real cursor is moved and cleared. WM_SETCURSOR with HTCLIENT lets the editor choose the
    // shape, which GetCursor then reports.
    auto cursorAt = [&](POINT pt) {
        ::ClientToScreen(edit.m_hWnd, &pt);
        ::SetCursorPos(pt.x, pt.y);
        ::SetCursor(nullptr);
        ::SendMessage(edit.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELONG(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    EXPECT_EQ(cursorAt(PointOf(7)), ibeam);
    // x = 2 lies in the marker margin at the left of the window.
    EXPECT_NE(cursorAt(POINT{2, 5}), ibeam) << "the marker margin";
    // The selection from 6 to 10 covers offset 7, the point tested before it was made.
    edit.SetSelection(6, 10, FALSE, TRUE);
    EXPECT_NE(cursorAt(PointOf(7)), ibeam) << "over the selection, ready to drag";
}

TEST_F(EditWindowTest, PaintingTheWindowPutsTheTextOnScreen)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("WWWW"));
    ::UpdateWindow(edit.m_hWnd);
    // UpdateWindow has already painted, so the window's DC holds the drawn text. Pixels in the
    // cells of "WWWW" that differ from the background count as ink.
    HDC screen = ::GetDC(edit.m_hWnd);
    ASSERT_NE(screen, nullptr);
    POINT from{}, to{};
    edit.OffsetToPoint(0, from);
    edit.OffsetToPoint(4, to);
    const COLORREF back = edit.GetDefaultBackColor();
    int inked = 0;
    for (int y = from.y; y < from.y + edit.m_nRowHeight; ++y)
        for (int x = from.x; x < to.x; ++x)
            inked += ::GetPixel(screen, x, y) != back ? 1 : 0;
    ::ReleaseDC(edit.m_hWnd, screen);
    EXPECT_GT(inked, 0);
}

}  // namespace
}  // namespace ktvp_window_test

namespace ktvp_window_test {
namespace {

TEST_F(EditWindowTest, ARowLongerThanTheLimitIsKeptWholeAndTheHorizontalBarReachesItsEnd)
{
    // A 5000-character row is kept whole, and the horizontal range reaches at least its length.
    const std::string row(5000, 'a');
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>((row + "\nb").c_str()));
    EXPECT_EQ(Text(), row + "\nb");
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(edit.m_hWnd, SB_HORZ, &info));
    EXPECT_GE(info.nMax, 5000);
    Key(VK_END);
    EXPECT_EQ(edit.GetCaretOffset(), 5000);
    EXPECT_GT(edit.m_nFirstVisibleColumn, 0) << "the view follows the caret to the row's end";
}

TEST_F(EditWindowTest, TypedMultibyteCharactersMoveTheCaretByWholeCharacters)
{
    // e acute as the keyboard sends it, a byte of its UTF-8 form a message;
    // the euro sign as one code point.
    ::SendMessage(edit.m_hWnd, WM_CHAR, 0xC3, 0);
    ::SendMessage(edit.m_hWnd, WM_CHAR, 0xA9, 0);
    ::SendMessage(edit.m_hWnd, WM_CHAR, 0x20AC, 0);
    // é arrives as two bytes in two messages, and the euro sign is stored as its three UTF-8
    // bytes, for five bytes in all.
    EXPECT_EQ(Text(), "\xC3\xA9\xE2\x82\xAC");
    // Left from offset 5 skips the euro sign's three bytes and stops at 2.
    Key(VK_LEFT);
    EXPECT_EQ(edit.GetCaretOffset(), 2);
    POINT caret = edit.GetCaretPoint();
    POINT expected{};
    edit.OffsetToPoint(2, expected);
    EXPECT_EQ(caret.x, expected.x);
    // Backspace removes both bytes of é together.
    Key(VK_BACK);
    EXPECT_EQ(Text(), "\xE2\x82\xAC");
}

}  // namespace
}  // namespace ktvp_window_test

namespace ktvp_window_test {
namespace {

// Rows have no length limit: what is typed into a long row goes in where the
// caret is and nothing else in the text changes (no line break is added).
TEST_F(EditWindowTest, TypingIntoALongRowKeepsTheRowWhole)
{
    const std::string full(2047, 'a');
    const std::string half(1100, 'b');
    struct Case {
        const char* name;
        std::string loaded;
        int caret;
        UINT key;  // 0: type "Z"
        std::string expected;
    };
    // The rows are 2047, 2048, 5000 and 2044 characters long. The Delete at offset 1100 removes
    // the line feed between the two 1100-character halves.
    const Case cases[] = {
        {"character inside a 2047-character row", full + "\nnext", 1000, 0,
         std::string(1000, 'a') + "Z" + std::string(1047, 'a') + "\nnext"},
        {"character at the end of a 2048-character last row", full + "a", 2048, 0, full + "aZ"},
        {"character in a 5000-character row", std::string(5000, 'c'), 2500, 0,
         std::string(2500, 'c') + "Z" + std::string(2500, 'c')},
        {"tab in a 2044-character row", std::string(2044, 'a') + "\n", 10, VK_TAB,
         std::string(10, 'a') + "\t" + std::string(2034, 'a') + "\n"},
        {"delete joining two long rows", half + "\n" + half, 1100, VK_DELETE, half + half},
    };
    tw::display::InputInjector input;
    for (const Case& c : cases) {
        ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.loaded.c_str()));
        edit.SetCaret(c.caret);
        if (c.key == 0)
            input.Text("Z");
        else
            input.KeyStroke(c.key);
        Pump();
        // The texts are compared whole but reported by their shape: thousands
        // of characters say nothing in a failure.
        const std::string typed = Text();
        // The comparison is made with == so a failure prints only the length and the count of line
        // feeds, not the whole text.
        EXPECT_TRUE(typed == c.expected) << c.name << ": " << typed.size() << " characters, "
                                         << std::count(typed.begin(), typed.end(), '\n') << " line feeds";
        // One Undo per case must restore the loaded text exactly, before the next case loads its
        // own.
        ASSERT_TRUE(edit.Undo()) << c.name;
        EXPECT_TRUE(Text() == c.loaded) << c.name << ": one undo takes back exactly what was typed";
    }
}


// Whether the caret's row and its place in it are inside the text area.
bool CaretInSight(const CKtvPEditCtrl& edit)
{
    // The caret's whole row must lie between the top and bottom of the text area, and its x must
    // lie in [left, right).
    const POINT caret = edit.GetCaretPoint();
    const RECT& area = edit.GetTextArea();
    return caret.y >= area.top && caret.y + edit.m_nRowHeight <= area.bottom && caret.x >= area.left &&
           caret.x < area.right;
}

// The caret at the end of a long last row below short ones, the view
// scrolled sideways to it: made smaller, the editor keeps that row in sight
// (the short rows alone would show nothing); given no room at all and its
// size back, as a minimised window is, its view is as it was.
TEST_F(EditWindowTest, AnEditorMadeSmallerKeepsItsCaretInSight)
{
    std::string text;
    for (int row = 0; row < 40; ++row)
        text += "select " + std::to_string(row) + "\n";
    // The last row is "select '", 300 y's, then "' as wide": 317 characters with no line feed
    // after it.
    text += "select '" + std::string(300, 'y') + "' as wide";
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Forty presses of Down reach the last row, and End puts the caret at text.size(), the end of
    // the text.
    for (int row = 0; row < 40; ++row)
        Key(VK_DOWN);
    Key(VK_END);
    ASSERT_EQ(edit.GetCaretOffset(), static_cast<int>(text.size()));
    ASSERT_TRUE(CaretInSight(edit));
    ASSERT_GT(edit.m_nFirstVisibleColumn, 0);

    // First the height shrinks, then the width. After each change the caret row must still be in
    // view.
    edit.MoveWindow(0, 0, 400, 100);
    EXPECT_TRUE(CaretInSight(edit)) << "a shorter editor";
    edit.MoveWindow(0, 0, 250, 100);
    EXPECT_TRUE(CaretInSight(edit)) << "a narrower editor";

    const int firstRow = edit.m_nFirstVisibleRow;
    const int firstColumn = edit.m_nFirstVisibleColumn;
    // A 0×0 size, as a minimised window gets, followed by the old size must restore the same first
    // row and column.
    edit.MoveWindow(0, 0, 0, 0);
    edit.MoveWindow(0, 0, 250, 100);
    EXPECT_EQ(edit.m_nFirstVisibleRow, firstRow);
    EXPECT_EQ(edit.m_nFirstVisibleColumn, firstColumn);
    EXPECT_TRUE(CaretInSight(edit));
}

}  // namespace
}  // namespace ktvp_window_test
