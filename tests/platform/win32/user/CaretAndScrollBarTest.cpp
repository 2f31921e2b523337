// The caret (drawn by inversion, blinking on the process clock) and the
// window scroll bars (their state and the messages dragging them sends).
#include "tests/platform/win32/user/UserTestFixture.h"

#include "platform/display/Display.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/user/PaintSelfCheck.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace tw::user::test {
namespace {

// Converts the client point to screen coordinates and reads that pixel from the display's screen,
// so tests check what was actually drawn.
COLORREF PixelAt(HWND hwnd, int x, int y)
{
    POINT pt{x, y};
    ClientToScreen(hwnd, &pt);
    return tw::display::Display::Instance().GetScreen().PixelColor(pt.x, pt.y);
}

class CaretTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        edit = trace.Create("edit", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 200, 150});
        Pump();
        // Pump lets the first paint run. The assert makes white the background where the caret
        // will go, since the tests read the caret's inversion as white turning black.
        ASSERT_EQ(PixelAt(edit, 6, 6), RGB(255, 255, 255));
    }
    void TearDown() override
    {
        // Destroyed here so that no caret outlives the test that made it.
        DestroyCaret();
        UserTest::TearDown();
    }
    HWND edit = nullptr;
};

TEST_F(CaretTest, BlinksByInversionAtTheBlinkTime)
{
    // A null bitmap with width 2 and height 12 gives a solid block. At (5,5) it covers x 5 to 6
    // and y 5 to 16, so pixel (6,6) is inside it and (7,6) is just past its right edge.
    ASSERT_TRUE(CreateCaret(edit, nullptr, 2, 12));
    SetCaretPos(5, 5);
    EXPECT_EQ(PixelAt(edit, 6, 6), RGB(255, 255, 255)) << "a new caret is hidden";
    ShowCaret(edit);
    EXPECT_EQ(PixelAt(edit, 6, 6), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(edit, 7, 6), RGB(255, 255, 255)) << "two pixels wide";
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    // On the process clock the caret stays shown at 529 ms and turns off at exactly 530. Another
    // 530 ms turns it back on.
    tw::ProcessClock::Advance(529);
    Pump();
    EXPECT_EQ(PixelAt(edit, 6, 6), RGB(0, 0, 0));
    tw::ProcessClock::Advance(1);
    Pump();
    EXPECT_EQ(PixelAt(edit, 6, 6), RGB(255, 255, 255));
    tw::ProcessClock::Advance(530);
    Pump();
    EXPECT_EQ(PixelAt(edit, 6, 6), RGB(0, 0, 0));
    POINT pos;
    // Blinking leaves the caret's position unchanged.
    GetCaretPos(&pos);
    EXPECT_EQ(pos.x, 5);
}

TEST_F(CaretTest, HidingNestsAndPaintingNeverLeavesATrace)
{
    CreateCaret(edit, nullptr, 2, 12);
    SetCaretPos(5, 5);
    ShowCaret(edit);
    // Hides nest: after two hides, one show still leaves the caret hidden, and a second show is
    // needed to draw it.
    HideCaret(edit);
    HideCaret(edit);
    ShowCaret(edit);
    EXPECT_EQ(PixelAt(edit, 6, 6), RGB(255, 255, 255)) << "one show for two hides";
    ShowCaret(edit);
    EXPECT_EQ(PixelAt(edit, 6, 6), RGB(0, 0, 0));
    // A full erase and repaint under a shown caret must end with the caret drawn again, not erased
    // and not inverted twice.
    InvalidateRect(edit, nullptr, TRUE);
    Pump();
    EXPECT_EQ(PixelAt(edit, 6, 6), RGB(0, 0, 0)) << "put back after the repaint";
    // Moving the caret removes it at x 5 and draws it at x 20, so pixel 21 turns black and pixel 6
    // goes back to white.
    SetCaretPos(20, 5);
    EXPECT_EQ(PixelAt(edit, 6, 6), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(edit, 21, 6), RGB(0, 0, 0));
    DestroyCaret();
    EXPECT_EQ(PixelAt(edit, 21, 6), RGB(255, 255, 255));
}

class ScrollBarTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        main = MakeFrame("main", RECT{100, 100, 400, 400});
        view = trace.Create("view", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, RECT{0, 0, 200, 200}, main, 1);
        // Fields in order: cbSize, mask, nMin 0, nMax 99, nPage 20, nPos 0, nTrackPos 0.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
        SetScrollInfo(view, SB_VERT, &si, TRUE);
        Pump();
    }
    std::vector<std::string> Scrolls() const
    {
        std::vector<std::string> out;
        for (const std::string& line : trace.Lines()) {
            if (line.find("WM_VSCROLL") != std::string::npos)
                out.push_back(line);
        }
        return out;
    }
    HWND main = nullptr;
    HWND view = nullptr;
};

TEST_F(ScrollBarTest, PositionStaysWithinTheRangeLessThePage)
{
    // Returns the previous position, 0. The 500 is clamped to nMax minus nPage plus 1, which is 99
    // - 20 + 1 = 80.
    EXPECT_EQ(SetScrollPos(view, SB_VERT, 500, TRUE), 0);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 80);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &si));
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 20u);
}

TEST_F(ScrollBarTest, ABarWithNothingToScrollGoesAwayUnlessKeptDisabled)
{
    RECT client;
    GetClientRect(view, &client);
    // 184 is the 200-pixel client width less the 16 pixels the vertical bar takes.
    EXPECT_EQ(client.right, 184);
    // A page of 50 over the range 0 to 10 leaves nothing to scroll, so the bar goes away,
    // WS_VSCROLL is cleared and the client width grows back to 200.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 10, 50, 0, 0};
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    GetClientRect(view, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_FALSE(GetWindowLongPtr(view, GWL_STYLE) & WS_VSCROLL);
    // With SIF_DISABLENOSCROLL the bar, shown again by ShowScrollBar, stays visible and disabled,
    // so the client width stays at 184.
    si.fMask |= SIF_DISABLENOSCROLL;
    ShowScrollBar(view, SB_VERT, TRUE);
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    GetClientRect(view, &client);
    EXPECT_EQ(client.right, 184);
}

TEST_F(ScrollBarTest, ClickingTheArrowAndDraggingTheThumbSendScrollCodes)
{
    RECT window;
    GetWindowRect(view, &window);
    // Eight pixels in from the right edge falls inside the 16-pixel bar. window.bottom - 8 is on
    // the down arrow.
    const int barX = window.right - 8;
    trace.Start();
    input.Click(tw::display::MouseButton::Left, barX, window.bottom - 8);  // the down arrow
    Pump();
    EXPECT_EQ(Scrolls().size(), 2u) << trace.Text();
    std::vector<WPARAM> codes;
    // The handler records each wParam and returns true with result 0, so it takes the message over
    // from the default handling.
    trace.OnMessage(view, WM_VSCROLL, [&codes](HWND, UINT, WPARAM w, LPARAM, LRESULT* r) {
        codes.push_back(w);
        *r = 0;
        return true;
    });
    input.Click(tw::display::MouseButton::Left, barX, window.bottom - 8);
    Pump();
    // Pressing the arrow sends SB_LINEDOWN, and releasing it sends SB_ENDSCROLL.
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL}));
    codes.clear();
    // The thumb sits just under the up arrow at position 0: drag it to the bottom.
    input.Drag(tw::display::MouseButton::Left, POINT{barX, window.top + 20}, POINT{barX, window.bottom - 20}, 3);
    Pump();
    ASSERT_GE(codes.size(), 3u);
    // The low word of wParam holds the scroll code, and the high word holds the thumb position for
    // THUMBTRACK and THUMBPOSITION. A drag to the end reaches 80, the highest position the clamp
    // allows.
    EXPECT_EQ(LOWORD(codes.front()), SB_THUMBTRACK);
    EXPECT_EQ(LOWORD(codes[codes.size() - 2]), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(codes[codes.size() - 2]), 80) << "dragged all the way: the last position";
    EXPECT_EQ(codes.back(), static_cast<WPARAM>(SB_ENDSCROLL));
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(view, SB_VERT, &si);
    EXPECT_EQ(si.nTrackPos, 80);
}

// A bar changed with redraw asked for shows its new thumb, even when its
// window (or the window's parent) has redraw turned off and back on before
// the next paint and then repaints its client area only.
struct FrozenAfterChange {
    // Used as the test's name suffix by the instantiation below.
    const char* name;
    // Chooses whether main or view is sent WM_SETREDRAW.
    bool parentFrozen;
    UINT mask;
    SCROLLINFO change;
};

class ScrollBarRedrawTest : public ScrollBarTest, public ::testing::WithParamInterface<FrozenAfterChange> {};

TEST_P(ScrollBarRedrawTest, TheNewThumbIsDrawnBeforeRedrawIsTurnedOff)
{
    // The screen must match a fresh paint before the change, so any fault found later comes from
    // the change.
    ASSERT_TRUE(CheckScreenAgainstFreshPaint().faults.empty());
    SCROLLINFO si = GetParam().change;
    si.cbSize = sizeof si;
    si.fMask = GetParam().mask;
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    HWND frozen = GetParam().parentFrozen ? main : view;
    // Redraw is turned off and back on before anything is pumped, so the bar change made with
    // redraw asked for has not been painted yet.
    SendMessage(frozen, WM_SETREDRAW, FALSE, 0);
    SendMessage(frozen, WM_SETREDRAW, TRUE, 0);
    // Invalidates, erases and paints the frozen window and all its children at once. The check
    // then compares the screen with a fresh paint.
    RedrawWindow(frozen, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    const PaintCheckResult result = CheckScreenAgainstFreshPaint();
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(result.faults.empty()) << result.faults.front();
}

// SCROLLINFO fields run cbSize, fMask, nMin, nMax, nPage, nPos, nTrackPos. A page of 60 over 0 to
// 99 caps the position at 40. A position of 70 lies within 0 to 80. A range of 0 to 39 with a page
// of 20 caps the position at 20.
INSTANTIATE_TEST_SUITE_P(
    Changes, ScrollBarRedrawTest,
    ::testing::Values(FrozenAfterChange{"PageOfTheWindowItself", false, SIF_PAGE, {0, 0, 0, 0, 60, 0, 0}},
                      FrozenAfterChange{"PageUnderAFrozenParent", true, SIF_PAGE, {0, 0, 0, 0, 60, 0, 0}},
                      FrozenAfterChange{"Position", false, SIF_POS, {0, 0, 0, 0, 0, 70, 0}},
                      FrozenAfterChange{"Range", false, SIF_RANGE, {0, 0, 0, 39, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

TEST_F(ScrollBarTest, HoldingTheArrowRepeatsOnTheProcessClock)
{
    // Atomic because the handler on the pumping thread increments it while the person thread reads
    // it.
    std::atomic<int> lines{0};
    std::vector<WPARAM> codes;
    trace.OnMessage(view, WM_VSCROLL, [&](HWND, UINT, WPARAM w, LPARAM, LRESULT* r) {
        codes.push_back(w);
        if (w == SB_LINEDOWN)
            ++lines;
        *r = 0;
        return true;
    });
    RECT window;
    GetWindowRect(view, &window);
    // The person holds the button while the clock moves on, then lets go;
    // each step waits for the window to have seen the previous one.
    std::thread person([&] {
        // Polls in real time until the window has seen count line-downs, so each clock step
        // happens after the message it depends on.
        const auto waitFor = [&](int count) {
            while (lines < count)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        waitFor(1);
        // The test expects no repeat at 249 ms. The 30 ms real sleep gives the pumping thread time
        // to act at 249, so an early repeat would show up as an extra code. One more millisecond,
        // to 250, brings the second line-down.
        tw::ProcessClock::Advance(249);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        tw::ProcessClock::Advance(1);
        waitFor(2);
        // Fifty more milliseconds bring the third line-down, after which the button is released.
        tw::ProcessClock::Advance(50);
        waitFor(3);
        input.ButtonUp(tw::display::MouseButton::Left, window.right - 8, window.bottom - 8);
    });
    // This thread presses the button and pumps while the person thread moves the clock. The join
    // waits for that thread to finish.
    input.ButtonDown(tw::display::MouseButton::Left, window.right - 8, window.bottom - 8);
    Pump();
    person.join();
    // Exactly three line-downs and then one end: no repeats beyond those the clock allowed.
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
}

}  // namespace
}  // namespace tw::user::test
