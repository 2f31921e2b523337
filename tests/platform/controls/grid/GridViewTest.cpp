#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/mfc/CException.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/TextEngine.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/user/BeepTrace.h"
#include "tests/platform/controls/grid/GridViewFixture.h"
#include "tests/platform/controls/grid/SelectedRows.h"

namespace tw::grid::test {
namespace {

std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(memory))) {
            text = bytes;
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

TEST_F(GridViewFixture, AnEmptyGridTakesKeysClicksAndCopyWithoutAFocusedRow)
{
    for (UINT vk : {UINT(VK_DOWN), UINT(VK_UP), UINT(VK_NEXT), UINT(VK_PRIOR), UINT(VK_END), UINT(VK_HOME)}) {
        KeyWith(vk, false, false);
        KeyWith(vk, true, true);
    }
    Click(20, grid->HeaderHeight() + 5);
    KeyWith('C', false, true);
    EXPECT_EQ(grid->Selection().Focused(), -1);
    EXPECT_EQ(grid->Selection().Count(), 0);
    EXPECT_FALSE(grid->CopySelection());
    EXPECT_EQ(grid->TopRow(), 0);
}

// A desktop whose clipboard takes no text of ours.
class RefusingDesktop : public tw::display::HeadlessBackend {
public:
    const char* Name() const override { return "refusing desktop"; }
    bool IsHeadless() const override { return false; }
    bool SetClipboardText(const std::string&) override { return false; }
};

// In use before the fixture's input reaches for the display; after it, a
// fresh screen is drawn whole again for the tests that follow.
struct OnARefusingDesktop {
    OnARefusingDesktop() { Use(std::make_unique<RefusingDesktop>()); }
    ~OnARefusingDesktop() { Use(std::make_unique<tw::display::HeadlessBackend>()); }
    static void Use(std::unique_ptr<tw::display::DisplayBackend> backend)
    {
        tw::display::Display::Use(std::move(backend));
        RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
};

class GridOnARefusingDesktopTest : private OnARefusingDesktop, public GridViewFixture {
protected:
    void SetUp() override
    {
        GridViewFixture::SetUp();
        Fill(3);
    }
};

// A copy the desktop does not take is no silent success: the grid's Copy
// says so and the user hears the program's failure beep, by the keys and by
// the menu alike; the clipboard keeps no text nobody else could paste.
TEST_F(GridOnARefusingDesktopTest, ACopyTheDesktopRefusesFailsAudibly)
{
    tw::user::ResetBeepTrace();
    KeyWith('C', false, true);
    EXPECT_EQ(tw::user::BeepTrace(), (std::vector<UINT>{UINT(-1)})) << "Ctrl+C";
    tw::user::ResetBeepTrace();
    EXPECT_FALSE(grid->Copy(GridView::CopyWhat::All));
    EXPECT_EQ(tw::user::BeepTrace(), (std::vector<UINT>{UINT(-1)})) << "Copy All";
    EXPECT_EQ(ClipboardText(), "");
}

class GridViewTest : public GridViewFixture {
protected:
    void SetUp() override
    {
        GridViewFixture::SetUp();
        Fill(100);
    }
};

TEST_F(GridViewTest, FirstRowIsFocusedOnceRowsArrive)
{
    EXPECT_EQ(grid->Selection().Focused(), 0);
    EXPECT_GT(grid->PageRows(), 3);
    EXPECT_LT(grid->PageRows(), 100);
}

struct KeyCase {
    const char* name;
    UINT vk;
    bool ctrl;
    int from;
    // Expected focus, with -1 meaning "the last row" and -2 "from plus a page".
    int to;
};

class GridKeyTest : public GridViewTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeyTest, KeyMovesFocusSelectsItAloneAndKeepsItInView)
{
    const KeyCase& c = GetParam();
    grid->FocusRow(c.from);
    KeyWith(c.vk, false, c.ctrl);
    const int page = grid->PageRows();
    int expected = c.to == -1 ? 99 : c.to == -2 ? c.from + page : c.to;
    const int focused = grid->Selection().Focused();
    EXPECT_EQ(focused, expected);
    EXPECT_EQ(SelectedRows(grid->Selection()), std::vector<int>{expected});
    EXPECT_GE(focused, grid->TopRow());
    EXPECT_LT(focused, grid->TopRow() + page);
}

INSTANTIATE_TEST_SUITE_P(Keys, GridKeyTest,
                         ::testing::Values(KeyCase{"Down", VK_DOWN, false, 5, 6}, KeyCase{"Up", VK_UP, false, 5, 4},
                                           KeyCase{"UpAtTop", VK_UP, false, 0, 0},
                                           KeyCase{"DownAtBottom", VK_DOWN, false, 99, 99},
                                           KeyCase{"PageDown", VK_NEXT, false, 20, -2},
                                           KeyCase{"PageDownNearEnd", VK_NEXT, false, 97, 99},
                                           KeyCase{"PageUpNearTop", VK_PRIOR, false, 2, 0},
                                           KeyCase{"End", VK_END, false, 3, -1},
                                           KeyCase{"Home", VK_HOME, false, 80, 0},
                                           KeyCase{"CtrlEnd", VK_END, true, 3, -1},
                                           KeyCase{"CtrlHome", VK_HOME, true, 80, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridViewTest, ScrollingToTheEndShowsTheLastRowAtTheBottom)
{
    KeyWith(VK_END, false, true);
    EXPECT_EQ(grid->TopRow(), 100 - grid->PageRows());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &info));
    EXPECT_EQ(info.nPos, grid->TopRow());
    EXPECT_EQ(info.nMax, 99);
    EXPECT_EQ(int(info.nPage), grid->PageRows());
}

TEST_F(GridViewTest, ScrollBarAndWheelMoveTheViewButNotTheFocus)
{
    SendMessage(hwnd, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(grid->TopRow(), grid->PageRows());
    SendMessage(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(grid->TopRow(), grid->PageRows() - 3);
    SendMessage(hwnd, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(grid->TopRow(), 100 - grid->PageRows());
    EXPECT_EQ(grid->Selection().Focused(), 0);
    // The next arrow brings the focused row back into view.
    Key(VK_DOWN);
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(GridViewTest, HorizontalScrollingStopsAtTheLastColumn)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const int maxX = kColumns * kColumnWidth - client.right;
    ASSERT_GT(maxX, 0);
    SendMessage(hwnd, WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(grid->ScrollX(), maxX);
    SendMessage(hwnd, WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(grid->ScrollX(), maxX - 20);
    SendMessage(hwnd, WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(grid->ScrollX(), 0);
}

// Home and End take the focus to the first and the last row and leave the
// column where it is; Ctrl+Home and Ctrl+End go on to the first and the last
// column, scrolled into view; Shift selects from the anchor on the way.
TEST_F(GridViewTest, HomeAndEndGoToTheEndRowsCtrlToTheCornerCells)
{
    RECT client;
    GetClientRect(hwnd, &client);
    grid->FocusRow(40);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    const int scrolled = grid->ScrollX();

    Key(VK_END);
    EXPECT_EQ(grid->Selection().Focused(), 99);
    EXPECT_EQ(SelectedRows(grid->Selection()), std::vector<int>{99});
    EXPECT_EQ(grid->TopRow(), 100 - grid->PageRows());
    EXPECT_EQ(grid->FocusedColumn(), 2);
    EXPECT_EQ(grid->ScrollX(), scrolled);

    Key(VK_HOME);
    EXPECT_EQ(grid->Selection().Focused(), 0);
    EXPECT_EQ(grid->TopRow(), 0);
    EXPECT_EQ(grid->FocusedColumn(), 2);

    KeyWith(VK_END, false, true);
    EXPECT_EQ(grid->Selection().Focused(), 99);
    EXPECT_EQ(grid->FocusedColumn(), kColumns - 1);
    EXPECT_EQ(grid->ScrollX(), kColumns * kColumnWidth - client.right);

    KeyWith(VK_HOME, false, true);
    EXPECT_EQ(grid->Selection().Focused(), 0);
    EXPECT_EQ(grid->FocusedColumn(), 0);
    EXPECT_EQ(grid->ScrollX(), 0);

    grid->FocusRow(95);
    KeyWith(VK_END, true, false);
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{95, 96, 97, 98, 99}));
    KeyWith(VK_HOME, true, true);
    EXPECT_EQ(grid->Selection().Count(), 96);
    EXPECT_EQ(grid->Selection().Focused(), 0);
}

TEST_F(GridViewTest, ShiftExtendsFromTheAnchorAndCtrlMovesWithoutSelecting)
{
    grid->FocusRow(10);
    KeyWith(VK_DOWN, true, false);
    KeyWith(VK_DOWN, true, false);
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{10, 11, 12}));
    KeyWith(VK_UP, true, false);
    KeyWith(VK_UP, true, false);
    KeyWith(VK_UP, true, false);
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{10, 9}));

    KeyWith(VK_DOWN, false, true);
    KeyWith(VK_DOWN, false, true);
    EXPECT_EQ(grid->Selection().Focused(), 11);
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{10, 9}));
    KeyWith(VK_SPACE, false, true);
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{10, 9, 11}));
}

TEST_F(GridViewTest, ShiftExtendsFromTheRowTheRowsArrivedOnOrTheContainerMovedTo)
{
    KeyWith(VK_DOWN, true, false);
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{0, 1}));
    grid->Model().MoveTo(5);
    KeyWith(VK_DOWN, true, false);
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{5, 6}));
}

TEST_F(GridViewTest, ClicksSelectToggleAndExtendInTheOrderMade)
{
    const POINT row2 = RowPoint(2), row6 = RowPoint(6), row4 = RowPoint(4);
    Click(row2.x, row2.y);
    EXPECT_EQ(SelectedRows(grid->Selection()), std::vector<int>{2});
    Click(row6.x, row6.y, VK_CONTROL);
    Click(row2.x, row2.y, VK_CONTROL);
    Click(row4.x, row4.y, VK_CONTROL);
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{6, 4}));
    EXPECT_EQ(grid->Selection().Focused(), 4);
    Click(row6.x, row6.y, VK_SHIFT);
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{4, 5, 6}));
    Click(row2.x, row2.y);
    EXPECT_EQ(SelectedRows(grid->Selection()), std::vector<int>{2});
}

TEST_F(GridViewTest, DraggingOverRowsSelectsFromWhereThePressWas)
{
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    input.Drag(tw::display::MouseButton::Left, ScreenPointOf(RowPoint(2).x, RowPoint(2).y),
               ScreenPointOf(RowPoint(5).x, RowPoint(5).y), 3);
    Pump();
    EXPECT_EQ(SelectedRows(grid->Selection()), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(grid->Selection().Focused(), 5);
    EXPECT_EQ(GetCapture(), nullptr);

    // Held below the rows, each move reaches one row further and scrolls.
    RECT client;
    GetClientRect(hwnd, &client);
    const POINT start = ScreenPointOf(RowPoint(1).x, RowPoint(1).y);
    input.ButtonDown(tw::display::MouseButton::Left, start.x, start.y);
    Pump();
    const int page = grid->PageRows();
    for (int i = 0; i < page + 3; ++i) {
        const POINT below = ScreenPointOf(20, client.bottom + 5 + (i % 2));
        input.MouseMove(below.x, below.y);
        Pump();
    }
    input.ButtonUp(tw::display::MouseButton::Left, start.x, client.bottom + 5);
    Pump();
    const int reached = 1 + page + 3;
    EXPECT_EQ(grid->Selection().Focused(), reached);
    EXPECT_EQ(grid->Selection().Count(), reached);  // rows 1..reached
    EXPECT_EQ(grid->TopRow(), reached - page + 1);
}

TEST_F(GridViewTest, ClicksBelowTheRowsChangeNothing)
{
    grid->Dataset().Clear();
    grid->Dataset().Append({"only"});
    grid->Refresh();
    EXPECT_EQ(grid->Selection().Focused(), 0);  // the focus stays on a row that exists
    grid->FocusRow(0);
    const POINT below = RowPoint(4);
    Click(below.x, below.y, VK_SHIFT);
    EXPECT_EQ(SelectedRows(grid->Selection()), std::vector<int>{0});
    EXPECT_EQ(grid->Selection().Focused(), 0);
}

TEST_F(GridViewTest, DraggingAHeaderDividerResizesItsColumn)
{
    const int y = grid->HeaderHeight() / 2;
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    input.Drag(tw::display::MouseButton::Left, ScreenPointOf(kColumnWidth, y), ScreenPointOf(kColumnWidth + 35, y), 3);
    Pump();
    EXPECT_EQ(grid->Columns().Item(0)->width, kColumnWidth + 35);
    EXPECT_EQ(grid->Columns().Item(1)->width, kColumnWidth);
    EXPECT_EQ(GetCapture(), nullptr);

    // Dragging far left stops at the minimum width rather than going negative.
    const int divider = 2 * kColumnWidth + 35;
    input.Drag(tw::display::MouseButton::Left, ScreenPointOf(divider, y), ScreenPointOf(divider - 200, y), 3);
    Pump();
    EXPECT_EQ(grid->Columns().Item(1)->width, GridColumns::kMinWidth);
}

TEST_F(GridViewTest, BestFitSizesColumnsToTheWidestTextOfTheSampledRows)
{
    const std::string longText = "a much longer piece of text than any other";
    grid->Dataset().SetText(3, 0, longText);
    grid->Dataset().SetText(80, 1, longText);  // past the sample: not measured
    grid->BestFitColumns(50);

    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
    SIZE longSize{}, captionSize{};
    GetTextExtentPoint32(dc, longText.c_str(), int(longText.size()), &longSize);
    GetTextExtentPoint32(dc, "Caption 1", 9, &captionSize);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);

    EXPECT_EQ(grid->Columns().Item(0)->width, longSize.cx + 5);
    EXPECT_GE(grid->Columns().Item(1)->width, captionSize.cx + 8);
    EXPECT_LT(grid->Columns().Item(1)->width, longSize.cx);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    GetScrollInfo(hwnd, SB_HORZ, &info);
    EXPECT_EQ(info.nMax, grid->Columns().TotalWidth() - 1);
}

// A text far wider than any screen (12,000 characters) in a fitted column:
// the column stops at a width the grid can draw, the cell shows the text's
// start, the columns after it are drawn and reached, and the cell copies whole.
TEST_F(GridViewTest, ALongTextIsCutAtItsFittedColumnAndTheNextColumnsStayInReach)
{
    std::string longText;
    for (int i = 0; i < 6000; ++i)
        longText += "ab";
    longText += "END";
    grid->Dataset().SetText(1, 0, longText);
    grid->BestFitColumns();
    EXPECT_LE(grid->Columns().Item(0)->width, GridView::kBestFitMaxWidth);

    RECT client;
    GetClientRect(hwnd, &client);
    // Dark pixels (text) in a row's cell, within the client area.
    auto ink = [&](int row, int column) {
        Pump();
        RECT cell = grid->CellRect(row, column);
        int count = 0;
        for (int x = std::max<int>(cell.left, 0); x < std::min<int>(cell.right, client.right); ++x)
            for (int y = cell.top; y < cell.bottom; ++y)
                count += GetGValue(ScreenPixel(hwnd, x, y)) < 128 ? 1 : 0;
        return count;
    };
    EXPECT_GT(ink(1, 0), 20);

    for (int i = 1; i < kColumns; ++i)
        Key(VK_RIGHT);
    EXPECT_EQ(grid->FocusedColumn(), kColumns - 1);
    const RECT last = grid->CellRect(1, kColumns - 1);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, client.right);
    EXPECT_GT(ink(1, kColumns - 1), 20);

    grid->FocusRow(1);
    KeyWith(VK_HOME, false, true);
    Key(VK_DOWN);
    const std::string copied = grid->CopyText(GridView::CopyWhat::Cell);
    EXPECT_TRUE(copied == longText) << copied.size() << " bytes: " << copied.substr(0, 20);
}

// A column of NULLs under a one-letter heading is made wide enough to read
// NULL whole, as the cells show it.
TEST_F(GridViewTest, BestFitMakesRoomForNullInANarrowColumn)
{
    grid->Columns().Item(2)->caption = "n";
    for (int row = 0; row < 100; ++row)
        grid->Dataset().SetText(row, 2, std::nullopt);
    grid->BestFitColumns(50);

    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
    SIZE nullSize{};
    GetTextExtentPoint32(dc, "NULL", 4, &nullSize);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(grid->Columns().Item(2)->width, nullSize.cx + 5);
}

TEST_F(GridViewTest, CtrlCCopiesSelectedRowsInRowOrderAsTabSeparatedText)
{
    grid->Dataset().SetText(7, 1, "a\tb \"q\"");
    grid->FocusRow(7);
    Click(RowPoint(3).x, RowPoint(3).y, VK_CONTROL);
    KeyWith('C', false, true);
    EXPECT_EQ(ClipboardText(), "r3c0\tr3c1\tr3c2\tr3c3\tr3c4\r\n"
                               "r7c0\t\"a\tb \"\"q\"\"\"\tr7c2\tr7c3\tr7c4\r\n");
}

// The process's address space, mapped or reserved, as `ulimit -v` bounds it.
size_t AddressSpaceBytes()
{
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * size_t(sysconf(_SC_PAGESIZE));
}

// Ctrl+A on a grid of many rows holds a few bytes for each row it selects
// (its place in the selection's order and a bit), not a set's node; a click
// on one row gives them back.
TEST_F(GridViewFixture, EveryRowSelectedHoldsAFewBytesARow)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps its own books";
#endif
    constexpr int kRows = 300000;
    Fill(kRows);
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return int64_t(info.uordblks + info.hblkhd);
    };
    const int64_t before = heapInUse();
    KeyWith('A', false, true);
    ASSERT_EQ(grid->Selection().Count(), kRows);
    const int64_t selected = heapInUse() - before;
    EXPECT_LE(selected, int64_t(kRows) * 5) << selected / kRows << " bytes a row";
    Click(RowPoint(2).x, RowPoint(2).y);
    ASSERT_EQ(grid->Selection().Count(), 1);
    EXPECT_LE(heapInUse() - before, int64_t(kRows) / 8 + 4096) << "the selection of every row is held still";
}

// The process's address space bounded to `bytes` while it lives.
class AddressSpaceBound {
public:
    explicit AddressSpaceBound(size_t bytes)
    {
        getrlimit(RLIMIT_AS, &saved_);
        rlimit bounded = saved_;
        bounded.rlim_cur = std::min<rlim_t>(rlim_t(bytes), saved_.rlim_max);
        EXPECT_EQ(setrlimit(RLIMIT_AS, &bounded), 0);
    }
    ~AddressSpaceBound() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceBound(const AddressSpaceBound&) = delete;
    AddressSpaceBound& operator=(const AddressSpaceBound&) = delete;

private:
    rlimit saved_{};
};

// A copy whose text cannot have its memory, under an address space bounded
// just above what the process has: a box says what was not copied, that
// memory lacked and how large the text is; the clipboard keeps what it held,
// and the same copy works once the memory is there.
class GridCopyWithoutMemoryTest : public GridViewFixture {
protected:
    static int RecordBox(LPCTSTR text, UINT, UINT)
    {
        boxes.push_back(text != nullptr ? text : "");
        return 1;
    }
    // Ctrl+C, or Copy All from the grid's menu.
    void Copy(bool all)
    {
        if (!all) {
            KeyWith('C', false, true);
            return;
        }
        tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
        const POINT at = ScreenPointOf(RowPoint(3).x, RowPoint(3).y);
        input.Click(tw::display::MouseButton::Right, at.x, at.y);
        input.KeyStroke('A');
        Pump();
    }
    static inline std::vector<std::string> boxes;
};

TEST_F(GridCopyWithoutMemoryTest, SaysWhatCouldNotBeCopiedAndKeepsTheClipboard)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit a bounded address space";
#endif
    const struct {
        const char* how;
        bool all;          // Copy All from the menu, else Ctrl+C
        const char* what;  // the box's start
    } kCases[] = {
        {"Ctrl+C on every row selected", false, "The 24 row(s) selected"},
        {"Copy All from the grid's menu", true, "All 24 row(s)"},
    };
    // Rows of 4 MB each: their text far larger than whatever the heap keeps free.
    constexpr int kRows = 24;
    grid->DisableControls();
    for (int row = 0; row < kRows; ++row)
        grid->Dataset().Append({std::string(size_t(4) << 20, char('a' + row)), "x", "", "", ""});
    grid->EnableControls();
    Pump();
    KeyWith('A', false, true);
    const tw::ErrorBoxFunction previous = tw::SetErrorBoxFunction(&RecordBox);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.how);
        boxes.clear();
        OpenClipboard(nullptr);
        EmptyClipboard();
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 7)) {
            std::memcpy(GlobalLock(memory), "before", 7);
            GlobalUnlock(memory);
            SetClipboardData(CF_TEXT, memory);
        }
        CloseClipboard();
        {
            // Room for what a key and a box take, not for the text.
            AddressSpaceBound bound(AddressSpaceBytes() + (size_t(2) << 20));
            Copy(c.all);
        }
        // The text each copy takes: every row's cells, tab-separated, a line end after each, and
        // for Copy All a line of captions first.
        const size_t bytes = kRows * ((size_t(4) << 20) + 1 + 1 + 3 + 2) + (c.all ? 4 * 10 + 9 + 2 : 0);
        const std::string size = std::to_string((bytes + (size_t(1) << 19)) >> 20) + " MB";
        EXPECT_EQ(boxes, (std::vector<std::string>{std::string(c.what) +
                                                   " could not be copied: there was not enough memory for their "
                                                   "text, " + size + ". The clipboard holds what it held before."}));
        const std::string kept = ClipboardText();
        EXPECT_EQ(kept.substr(0, 40), "before") << kept.size() << " bytes";
        boxes.clear();
        Copy(c.all);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(ClipboardText().size(), bytes);
    }
    tw::SetErrorBoxFunction(previous);
}

// Clicks on the column headers (a plain one, with Ctrl or Shift, or a right
// click that opens the grid's menu, answered by a mnemonic), then what the
// clipboard holds: Ctrl+C unless the menu copied.
struct HeaderClickCase {
    const char* name;
    std::vector<std::string> steps;  // "<column>", "ctrl <column>", "shift <column>", "menu <column> <key>", "row 1", "ctrl+a"
    const char* copied;
};

void PrintTo(const HeaderClickCase& c, std::ostream* out) { *out << c.name; }

class GridHeaderClickTest : public GridViewFixture, public ::testing::WithParamInterface<HeaderClickCase> {};

TEST_P(GridHeaderClickTest, SelectsColumnsThatCopyWithEveryRow)
{
    Fill(2);
    const int headerY = grid->HeaderHeight() / 2;
    auto columnX = [](int column) { return column * kColumnWidth + kColumnWidth / 2; };
    bool menuCopied = false;
    for (const std::string& step : GetParam().steps) {
        const size_t blank = step.find(' ');
        const std::string verb = blank == std::string::npos ? "" : step.substr(0, blank);
        const std::string rest = blank == std::string::npos ? step : step.substr(blank + 1);
        if (step == "ctrl+a") {
            KeyWith('A', false, true);
        } else if (verb == "row") {
            Click(RowPoint(std::stoi(rest)).x, RowPoint(std::stoi(rest)).y);
        } else if (verb == "menu") {
            tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
            const POINT at = ScreenPointOf(columnX(std::stoi(rest)), headerY);
            input.Click(tw::display::MouseButton::Right, at.x, at.y);
            input.KeyStroke(UINT(std::toupper(rest.back())));
            Pump();
            menuCopied = true;
        } else {
            Click(columnX(std::stoi(rest)), headerY, verb == "ctrl" ? VK_CONTROL : verb == "shift" ? VK_SHIFT : 0);
        }
    }
    if (!menuCopied) {
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
        KeyWith('C', false, true);
    }
    EXPECT_EQ(ClipboardText(), GetParam().copied);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridHeaderClickTest,
    ::testing::Values(
        HeaderClickCase{"OneColumn", {"1"}, "r0c1\r\nr1c1\r\n"},
        HeaderClickCase{"CtrlAddsAColumn", {"1", "ctrl 3"}, "r0c1\tr0c3\r\nr1c1\tr1c3\r\n"},
        HeaderClickCase{"CtrlTakesOneAway", {"1", "ctrl 3", "ctrl 1"}, "r0c3\r\nr1c3\r\n"},
        HeaderClickCase{"ShiftTakesTheColumnsBetweenInTheOrderShown",
                        {"3", "shift 1"},
                        "r0c1\tr0c2\tr0c3\r\nr1c1\tr1c2\tr1c3\r\n"},
        HeaderClickCase{"APlainClickStartsAgain", {"1", "ctrl 3", "2"}, "r0c2\r\nr1c2\r\n"},
        HeaderClickCase{"ARowClickEndsTheColumns", {"2", "row 1"}, "r1c0\tr1c1\tr1c2\tr1c3\tr1c4\r\n"},
        HeaderClickCase{"CtrlAEndsTheColumns",
                        {"2", "ctrl+a"},
                        "r0c0\tr0c1\tr0c2\tr0c3\tr0c4\r\nr1c0\tr1c1\tr1c2\tr1c3\tr1c4\r\n"},
        HeaderClickCase{"TheMenuOfAnUnselectedHeaderCopiesItWithItsCaption",
                        {"row 1", "menu 2 h"},
                        "Caption 2\r\nr0c2\r\nr1c2\r\n"},
        HeaderClickCase{"TheMenuOfASelectedHeaderKeepsTheOthers",
                        {"0", "ctrl 3", "menu 3 h"},
                        "Caption 0\tCaption 3\r\nr0c0\tr0c3\r\nr1c0\tr1c3\r\n"},
        HeaderClickCase{"CopyColumnTakesTheSelectedColumns",
                        {"0", "ctrl 3", "menu 0 o"},
                        "Caption 0\tCaption 3\r\nr0c0\tr0c3\r\nr1c0\tr1c3\r\n"}),
    [](const ::testing::TestParamInfo<HeaderClickCase>& info) { return std::string(info.param.name); });

TEST_F(GridViewTest, ASelectedColumnPaintsInTheHighlightUnderAPressedHeader)
{
    grid->FocusRow(1);
    const int headerY = grid->HeaderHeight() / 2;
    const COLORREF raisedTop = Pixel(kColumnWidth + 20, 0);
    Click(kColumnWidth + kColumnWidth / 2, headerY);
    SetFocus(parent);
    Pump();
    const int x = 2 * kColumnWidth - 4;  // inside the second column, where no text reaches
    EXPECT_EQ(Pixel(x, RowPoint(0).y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(x, RowPoint(5).y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(kColumnWidth - 4, RowPoint(1).y), GetSysColor(COLOR_WINDOW)) << "the row clicked before is let go";
    EXPECT_NE(Pixel(kColumnWidth + 20, 0), raisedTop) << "the header is drawn pressed in";
    EXPECT_EQ(Pixel(20, 0), raisedTop);
}

TEST_F(GridViewTest, SelectedRowsPaintInTheHighlightAndOthersInTheWindowColour)
{
    grid->FocusRow(1);
    Click(RowPoint(3).x, RowPoint(3).y, VK_CONTROL);
    SetFocus(parent);  // no focus rectangle over the rows
    Pump();
    // A point inside the second column's cell where no text reaches.
    const int x = 2 * kColumnWidth - 4;
    auto rowY = [&](int row) { return RowPoint(row).y; };
    EXPECT_EQ(Pixel(x, rowY(1)), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(x, rowY(3)), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(x, rowY(2)), GetSysColor(COLOR_WINDOW));
    // Grid lines between cells and under each row.
    EXPECT_EQ(Pixel(kColumnWidth - 1, rowY(2)), GetSysColor(COLOR_BTNFACE));
    const int bottomOfRow2 = grid->HeaderHeight() + 3 * grid->RowHeight() - 1;
    EXPECT_EQ(Pixel(x, bottomOfRow2), GetSysColor(COLOR_BTNFACE));
    // The header band.
    EXPECT_EQ(Pixel(kColumnWidth / 2, grid->HeaderHeight() - 4), GetSysColor(COLOR_BTNFACE));
}

TEST_F(GridViewTest, RowsAppendedWhileDisabledAppearOnEnable)
{
    grid->DisableControls();
    grid->DisableControls();
    grid->Dataset().Append({"new"});
    grid->EnableControls();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    GetScrollInfo(hwnd, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 99);
    grid->EnableControls();
    GetScrollInfo(hwnd, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 100);
    KeyWith(VK_END, false, true);
    EXPECT_EQ(grid->Selection().Focused(), 100);
}

// A load holds back the repaints rows would cause, not those of the focus:
// the focused cell's outline comes and goes at once, whatever the load does.
TEST_F(GridViewTest, FocusRepaintsWhileALoadHoldsTheControls)
{
    struct Case {
        const char* name;
        bool focusedBefore;
    };
    for (const Case& c : {Case{"focus comes", false}, Case{"focus goes", true}}) {
        SCOPED_TRACE(c.name);
        SetFocus(c.focusedBefore ? hwnd : parent);
        Pump();
        ValidateRect(hwnd, nullptr);
        grid->DisableControls();
        SetFocus(c.focusedBefore ? parent : hwnd);
        RECT pending{};
        EXPECT_TRUE(GetUpdateRect(hwnd, &pending, FALSE));
        grid->EnableControls();
        Pump();
    }
}

// Nor those of the user's own moves: a key that moves the focus or scrolls
// while a load holds the controls shows its effect at once.
TEST_F(GridViewTest, KeysRepaintWhileALoadHoldsTheControls)
{
    grid->DisableControls();
    for (UINT vk : {UINT(VK_END), UINT(VK_HOME), UINT(VK_NEXT), UINT(VK_DOWN)}) {
        SCOPED_TRACE(vk);
        Key(vk);
        // A pixel of the focused row that neither text nor the focus outline covers.
        const RECT cell = grid->CellRect(grid->Selection().Focused(), 1);
        EXPECT_EQ(Pixel(cell.right - 1, (cell.top + cell.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
    }
    grid->EnableControls();
}

// A value of megabytes in a cell a few pixels wide: what shows of it is drawn,
// measured and copied as before, and no more of it than can show is laid out.
class GridHugeCellTest : public GridViewFixture {
protected:
    // The first cells of two rows show the same pixels, and some ink.
    void ExpectFirstCellsDrawAlike(int first, int second)
    {
        int differing = 0, inked = 0;
        const int firstTop = grid->HeaderHeight() + first * grid->RowHeight();
        const int secondTop = grid->HeaderHeight() + second * grid->RowHeight();
        for (int x = 0; x < kColumnWidth - 1; ++x) {
            for (int dy = 0; dy < grid->RowHeight() - 1; ++dy) {
                const COLORREF firstPixel = ScreenPixel(hwnd, x, firstTop + dy);
                differing += firstPixel != ScreenPixel(hwnd, x, secondTop + dy);
                inked += firstPixel != GetSysColor(COLOR_WINDOW);
            }
        }
        EXPECT_EQ(differing, 0) << "rows " << first << " and " << second;
        EXPECT_GT(inked, 20) << "the cell's text is drawn";
    }
};

TEST_F(GridHugeCellTest, LaysOutOnlyWhatCanShow)
{
    auto repeat = [](int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += "ab\r\ncd ";
        return text;
    };
    const std::string huge = repeat(400000);  // 2.8 MB
    const std::string shortOne = repeat(60);  // far wider than the cell all the same
    grid->DisableControls();
    grid->Dataset().Append({"r0", "x", "", "", ""});
    grid->Dataset().Append({huge, "x", "", "", ""});
    grid->Dataset().Append({shortOne, "x", "", "", ""});
    grid->EnableControls();
    SetFocus(parent);  // no focus rectangle over a cell
    Pump();
    auto& engine = tw::gdi::TextEngine::Instance();
    engine.TakeLongestLaidOut();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    Pump();
    EXPECT_LT(engine.TakeLongestLaidOut(), size_t(64 * 1024)) << "the cell's text was laid out whole";

    // The long cell reads, ellipsis and all, as the short one of the same start.
    ExpectFirstCellsDrawAlike(1, 2);

    grid->BestFitColumns();
    EXPECT_EQ(grid->Columns().Item(0)->width, GridView::kBestFitMaxWidth);
    EXPECT_LT(engine.TakeLongestLaidOut(), size_t(64 * 1024)) << "best fit measured the cell whole";

    // Copying the cell still takes all of it.
    grid->FocusRow(1);
    EXPECT_EQ(grid->CopyText(GridView::CopyWhat::Cell), huge);
}

// A cell's line breaks show as blanks between its lines, never running them
// together; the cell keeps them.
TEST_F(GridHugeCellTest, LineBreaksShowAsBlanks)
{
    const std::vector<std::string> values = {"ab cd", "ab\r\ncd", "ab\ncd", "ab\rcd"};
    grid->DisableControls();
    for (const std::string& value : values)
        grid->Dataset().Append({value, "x", "", "", ""});
    grid->EnableControls();
    SetFocus(parent);  // no focus rectangle over a cell
    Pump();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    Pump();
    for (int row = 1; row < int(values.size()); ++row)
        ExpectFirstCellsDrawAlike(0, row);
    grid->FocusRow(1);
    EXPECT_EQ(grid->CopyText(GridView::CopyWhat::Cell), "ab\r\ncd");
}

}  // namespace
}  // namespace tw::grid::test
