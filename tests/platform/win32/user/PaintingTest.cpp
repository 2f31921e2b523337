// Painting management: update regions, the order of the painting messages,
// WM_SETREDRAW, clipping between windows on the one screen, scrolling and
// the screen's own device context.
#include "tests/platform/win32/user/UserTestFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/display/Display.h"
#include "platform/display/FrameGate.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/user/PaintSelfCheck.h"

namespace tw::user::test {
namespace {

// These pure colours are what the paint handlers fill with through PaintWith, so reading one
// screen pixel tells which window last painted that spot.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);

// Reads the display's screen buffer straight at a screen coordinate, not through any window DC, so
// it shows what actually reached the screen after clipping, locking or redraw settings took
// effect.
COLORREF ScreenPixel(POINT pt)
{
    return tw::display::Display::Instance().GetScreen().PixelColor(pt.x, pt.y);
}

// Each test starts with one frame "main" at screen rectangle 100,100 to 400,300, pumped once so
// its first painting messages are handled before the test body runs.
class PaintingTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        main = MakeFrame("main", RECT{100, 100, 400, 300});
        Pump();
    }
    HWND main = nullptr;
};

// RDW_UPDATENOW sends the painting messages before RedrawWindow returns, so the trace is complete
// without Pump: frame first, then background, then client area, each at top level.
TEST_F(PaintingTest, RedrawNowSendsFrameEraseAndPaintInThatOrder)
{
    trace.Start();
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"main WM_NCPAINT", "main WM_ERASEBKGND", "main WM_PAINT"}));
}

// Without RDW_UPDATENOW nothing is sent at once; WM_PAINT comes from the queue, and the indented
// WM_NCPAINT and WM_ERASEBKGND are nested sends made while WM_PAINT was being handled.
TEST_F(PaintingTest, QueuedPaintErasesInsideBeginPaint)
{
    trace.Start();
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    EXPECT_TRUE(trace.Lines().empty()) << "nothing is sent before the queue is read";
    Pump();
    EXPECT_EQ(trace.Lines(),
              (std::vector<std::string>{"main WM_PAINT", "  main WM_NCPAINT", "  main WM_ERASEBKGND"}));
}

TEST_F(PaintingTest, UpdateRegionCollectsInvalidationsInClientCoordinates)
{
    RECT a{10, 10, 20, 20};
    RECT b{50, 40, 60, 70};
    InvalidateRect(main, &a, FALSE);
    InvalidateRect(main, &b, FALSE);
    RECT bounds;
    // The bounds cover both rectangles: left and top from a (10,10), right and bottom from b
    // (60,70).
    ASSERT_TRUE(GetUpdateRect(main, &bounds, FALSE));
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.right, 60);
    EXPECT_EQ(bounds.bottom, 70);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // Two disjoint rectangles make a COMPLEXREGION; 30,30 lies inside the bounding box yet in
    // neither rectangle, so the region is not just the box.
    EXPECT_EQ(GetUpdateRgn(main, rgn, FALSE), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(rgn, 30, 30));
    DeleteObject(rgn);
    // Validating a leaves only b, so the bounds shrink to b and their left becomes 50.
    ValidateRect(main, &a);
    ASSERT_TRUE(GetUpdateRect(main, &bounds, FALSE));
    EXPECT_EQ(bounds.left, 50);
    PAINTSTRUCT ps;
    BeginPaint(main, &ps);
    EXPECT_EQ(ps.rcPaint.left, 50);
    EXPECT_EQ(ps.rcPaint.bottom, 70);
    // Both invalidations passed FALSE for erase, so BeginPaint reports no pending erase.
    EXPECT_FALSE(ps.fErase);
    EndPaint(main, &ps);
    // EndPaint validates what BeginPaint took, leaving no update region.
    EXPECT_FALSE(GetUpdateRect(main, &bounds, FALSE));
    // Entirely left of and above the client area: nothing remains after clipping to the client
    // area, even with erase requested.
    RECT outside{-50, -50, -10, -10};
    InvalidateRect(main, &outside, TRUE);
    EXPECT_FALSE(GetUpdateRect(main, &bounds, FALSE)) << "clipped to the client area";
}

TEST_F(PaintingTest, SetRedrawOffStopsPaintingAndInvalidationUntilTurnedBackOn)
{
    // With redraw off the invalidation just below is dropped: no WM_PAINT arrives and
    // GetUpdateRect finds nothing.
    SendMessage(main, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(main, nullptr, TRUE);
    trace.Start();
    Pump();
    EXPECT_TRUE(trace.Lines().empty());
    RECT bounds;
    EXPECT_FALSE(GetUpdateRect(main, &bounds, FALSE));
    // Drawing through a DC meanwhile reaches nothing.
    const POINT probe = ScreenPointOf(main, 5, 5);
    const COLORREF before = ScreenPixel(probe);
    HDC hdc = GetDC(main);
    RECT all{0, 0, 50, 50};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(hdc, &all, red);
    ReleaseDC(main, hdc);
    // The red fill through GetDC also leaves the screen pixel unchanged while redraw is off.
    EXPECT_EQ(ScreenPixel(probe), before);
    SendMessage(main, WM_SETREDRAW, TRUE, 0);
    trace.Start();
    Pump();
    // Turning redraw back on sends nothing by itself; a new InvalidateRect is needed to get a
    // WM_PAINT.
    EXPECT_TRUE(trace.Lines().empty()) << "what was invalidated while off is not remembered";
    InvalidateRect(main, nullptr, TRUE);
    Pump();
    EXPECT_EQ(trace.Messages(main).front(), "WM_PAINT");
    hdc = GetDC(main);
    FillRect(hdc, &all, red);
    ReleaseDC(main, hdc);
    DeleteObject(red);
    // With redraw on again, the same GetDC fill reaches the screen.
    EXPECT_EQ(ScreenPixel(probe), kRed);
}

// parentStyle is OR'ed into the parent's style; childAreaAfterParentRepaint is the colour expected
// inside the child after the parent alone repaints.
struct ClipCase {
    const char* name;
    DWORD parentStyle;
    COLORREF childAreaAfterParentRepaint;
};

class ClipChildren : public UserTest, public ::testing::WithParamInterface<ClipCase> {};

// The child (parent 50,50 to 100,100) paints blue and the parent paints red; RDW_NOCHILDREN
// repaints only the parent, so the child's pixel shows whether the parent's red fill went over it:
// blue with WS_CLIPCHILDREN, red without.
TEST_P(ClipChildren, DecidesWhetherTheParentPaintsOverItsChild)
{
    HWND parent = trace.Create("parent", WS_POPUP | WS_VISIBLE | GetParam().parentStyle, 0, RECT{100, 100, 300, 300});
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE, 0, RECT{50, 50, 100, 100}, parent, 1);
    trace.OnMessage(parent, WM_PAINT, PaintWith(kRed));
    trace.OnMessage(child, WM_PAINT, PaintWith(kBlue));
    Pump();
    const POINT inChild = ScreenPointOf(child, 10, 10);
    EXPECT_EQ(ScreenPixel(inChild), kBlue);
    EXPECT_EQ(ScreenPixel(ScreenPointOf(parent, 10, 10)), kRed);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(ScreenPixel(inChild), GetParam().childAreaAfterParentRepaint);
}

INSTANTIATE_TEST_SUITE_P(Styles, ClipChildren,
                         ::testing::Values(ClipCase{"Clipped", WS_CLIPCHILDREN, kBlue}, ClipCase{"NotClipped", 0, kRed}),
                         [](const auto& info) { return info.param.name; });

// Bars and splitters erase nothing and draw all of themselves when painted:
// until then the screen under them has nothing of them. A frame shown in
// between would show that, so none is ready until each window just shown has
// drawn itself once.
TEST_F(PaintingTest, NoFrameIsReadyWhileAWindowJustShownHasYetToDrawItself)
{
    // Baseline: with the fixture's frame pumped, no just-shown window is waiting for its first
    // paint.
    ASSERT_TRUE(tw::display::FrameReady()) << "every window shown has drawn itself";
    // The parent is created without WS_VISIBLE, so its two WS_VISIBLE children are not yet shown
    // either.
    HWND parent = trace.Create("parent", WS_POPUP | WS_CLIPCHILDREN, 0, RECT{100, 100, 300, 300});
    HWND bar = trace.Create("bar", WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 200, 30}, parent, 1);
    HWND strip = trace.Create("strip", WS_CHILD | WS_VISIBLE, 0, RECT{100, 30, 104, 200}, parent, 2);
    // Returning 1 from WM_ERASEBKGND reports the background erased while drawing nothing, so until
    // WM_PAINT the screen under bar and strip holds none of their pixels.
    const auto erasesNothing = [](HWND, UINT, WPARAM, LPARAM, LRESULT* result) {
        *result = 1;
        return true;
    };
    for (HWND hwnd : {bar, strip})
        trace.OnMessage(hwnd, WM_ERASEBKGND, erasesNothing);
    trace.OnMessage(parent, WM_PAINT, PaintWith(kRed));
    trace.OnMessage(bar, WM_PAINT, PaintWith(kBlue));
    trace.OnMessage(strip, WM_PAINT, PaintWith(kGreen));
    EXPECT_TRUE(tw::display::FrameReady()) << "windows made hidden hold no frame";

    // Showing the parent shows all three windows at once; none has drawn yet, so no frame is ready
    // until Pump delivers their WM_PAINTs.
    ShowWindow(parent, SW_SHOW);
    EXPECT_FALSE(tw::display::FrameReady()) << "shown, none painted yet";
    Pump();
    EXPECT_TRUE(tw::display::FrameReady());
    EXPECT_EQ(ScreenPixel(ScreenPointOf(bar, 5, 5)), kBlue);
    EXPECT_EQ(ScreenPixel(ScreenPointOf(strip, 1, 50)), kGreen);

    // Only a first paint is waited for; a later invalidation holds no frame,
    // nor does a new window whose owner validates it without drawing.
    InvalidateRect(bar, nullptr, TRUE);
    // The bar has already drawn itself once, so this invalidation does not hold the frame.
    EXPECT_TRUE(tw::display::FrameReady());
    // A visible child created under the shown parent is itself just shown and holds the frame;
    // ValidateRect clears its update region without drawing, and that releases the frame too.
    HWND validated = trace.Create("validated", WS_CHILD | WS_VISIBLE, 0, RECT{0, 40, 50, 60}, parent, 3);
    EXPECT_FALSE(tw::display::FrameReady());
    ValidateRect(validated, nullptr);
    EXPECT_TRUE(tw::display::FrameReady());
    Pump();
}

TEST_F(PaintingTest, WindowsBehindNeverPaintOverWindowsInFront)
{
    // The front popup, created after main, covers main's square 150,150 to 250,250; redrawing main
    // with RDW_UPDATENOW paints red around it while 200,200 stays green.
    HWND front = trace.Create("front", WS_POPUP | WS_VISIBLE, 0, RECT{150, 150, 250, 250});
    trace.OnMessage(main, WM_PAINT, PaintWith(kRed));
    trace.OnMessage(front, WM_PAINT, PaintWith(kGreen));
    Pump();
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(ScreenPixel(POINT{200, 200}), kGreen);
    EXPECT_EQ(ScreenPixel(ScreenPointOf(main, 5, 5)), kRed);
    // Hiding the front window uncovers the one behind, which repaints there.
    ShowWindow(front, SW_HIDE);
    // Hiding front uncovers that square of main, which Pump repaints red.
    Pump();
    EXPECT_EQ(ScreenPixel(POINT{200, 200}), kRed);
}

TEST_F(PaintingTest, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers)
{
    // A 100 by 100 pane whose top half is filled red and bottom half green through GetDC, not
    // through a paint handler.
    HWND pane = trace.Create("pane", WS_POPUP | WS_VISIBLE, 0, RECT{500, 100, 600, 200});
    Pump();
    HDC hdc = GetDC(pane);
    HBRUSH red = CreateSolidBrush(kRed);
    HBRUSH green = CreateSolidBrush(kGreen);
    RECT top{0, 0, 100, 50};
    RECT bottom{0, 50, 100, 100};
    FillRect(hdc, &top, red);
    FillRect(hdc, &bottom, green);
    ReleaseDC(pane, hdc);
    DeleteObject(red);
    DeleteObject(green);
    RECT uncovered;
    // Scrolling up by 20 moves rows 20 to 99 to rows 0 to 79 and returns the one uncovered band,
    // rows 80 to 100, as a SIMPLEREGION; SW_INVALIDATE also adds that band to the update region.
    EXPECT_EQ(ScrollWindowEx(pane, 0, -20, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(uncovered.top, 80);
    EXPECT_EQ(uncovered.bottom, 100);
    EXPECT_EQ(ScreenPixel(ScreenPointOf(pane, 5, 35)), kGreen) << "row 55 moved up to row 35";
    // Row 25 came from row 45, still in the red top half, while row 35 came from green row 55.
    EXPECT_EQ(ScreenPixel(ScreenPointOf(pane, 5, 25)), kRed);
    RECT pending;
    ASSERT_TRUE(GetUpdateRect(pane, &pending, FALSE));
    // The invalidated band matches the uncovered rectangle: the update region starts at row 80.
    EXPECT_EQ(pending.top, 80);
}

// DSTINVERT flips every bit of the pixel: blue RGB(0,0,255) becomes RGB(255,255,0), and a second
// identical PatBlt restores blue.
TEST_F(PaintingTest, ScreenDcDrawsOverEverythingAndInvertingTwiceRestoresIt)
{
    trace.OnMessage(main, WM_PAINT, PaintWith(kBlue));
    InvalidateRect(main, nullptr, TRUE);
    Pump();
    const POINT probe = ScreenPointOf(main, 20, 20);
    ASSERT_EQ(ScreenPixel(probe), kBlue);
    HDC screen = GetDC(nullptr);
    // The 40 by 40 square starts 10 pixels up and left of the probe, so the probe lies inside it.
    PatBlt(screen, probe.x - 10, probe.y - 10, 40, 40, DSTINVERT);
    EXPECT_EQ(ScreenPixel(probe), RGB(255, 255, 0));
    // The screen is also readable as a blit source.
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies the inverted pixels out of the screen DC into a 4 by 4 memory bitmap to show the
    // screen can be read as a blit source.
    BitBlt(memory, 0, 0, 4, 4, screen, probe.x, probe.y, SRCCOPY);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 255, 0));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    PatBlt(screen, probe.x - 10, probe.y - 10, 40, 40, DSTINVERT);
    EXPECT_EQ(ScreenPixel(probe), kBlue);
    // The screen DC from GetDC(nullptr) belongs to no window.
    EXPECT_EQ(WindowFromDC(screen), nullptr);
    ReleaseDC(nullptr, screen);
}

TEST_F(PaintingTest, UncoveredDesktopIsPaintedInTheDesktopColour)
{
    ShowWindow(main, SW_HIDE);
    Pump();
    // Hiding main, the only window over 150,150, leaves that point to the desktop, painted in
    // COLOR_BACKGROUND.
    EXPECT_EQ(ScreenPixel(POINT{150, 150}), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(PaintingTest, FramePaintingShowsTheActiveCaptionColour)
{
    Pump();
    // The caption's left end (inside the 4-pixel frame) is the first gradient colour.
    EXPECT_EQ(ScreenPixel(POINT{104, 106}), GetSysColor(COLOR_ACTIVECAPTION));
    HWND other = MakeFrame("other", RECT{500, 100, 700, 300});
    Pump();
    // Making the new frame takes activation from main, whose caption is then repainted in the
    // inactive colour at the same point.
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(ScreenPixel(POINT{104, 106}), GetSysColor(COLOR_INACTIVECAPTION));
}

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

TEST_F(PaintingTest, ClipSiblingsKeepsALowerSiblingOffAnUpperOne)
{
    HWND parent = trace.Create("parent", WS_POPUP | WS_VISIBLE, 0, RECT{500, 100, 700, 300});
    // Upper (0..100) and lower (50..150) overlap in parent square 50..100; upper is raised to the
    // top explicitly, so the overlap is upper's.
    HWND upper = trace.Create("upper", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, RECT{0, 0, 100, 100}, parent, 1);
    HWND lower = trace.Create("lower", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, RECT{50, 50, 150, 150}, parent, 2);
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    trace.OnMessage(upper, WM_PAINT, PaintWith(kGreen));
    trace.OnMessage(lower, WM_PAINT, PaintWith(kRed));
    Pump();
    // Repainting lower alone: WS_CLIPSIBLINGS keeps its red out of the overlap (upper's 75,75),
    // while lower's own 75,75, parent point 125,125, lies outside upper and turns red.
    RedrawWindow(lower, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(ScreenPixel(ScreenPointOf(upper, 75, 75)), kGreen) << "the overlap belongs to the upper sibling";
    EXPECT_EQ(ScreenPixel(ScreenPointOf(lower, 75, 75)), kRed);
}

// Among many hidden siblings (a strip's hidden pages), a window shown or
// hidden in any of the ways a program has is painted, and clips the sibling
// beneath it, exactly while it is visible; so does one raised, lowered or
// destroyed.
TEST_F(PaintingTest, AWindowAmongManyHiddenSiblingsPaintsAndClipsWhileVisible)
{
    // A pair of functions that show and hide a window by one API, so every way runs the same
    // checks.
    struct Way {
        const char* name;
        void (*show)(HWND);
        void (*hide)(HWND);
    };
    const Way ways[] = {
        {"ShowWindow", [](HWND w) { ShowWindow(w, SW_SHOWNA); }, [](HWND w) { ShowWindow(w, SW_HIDE); }},
        {"SetWindowPos",
         [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW); },
         [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW); }},
        {"SetWindowLong",
         [](HWND w) {
             // Only the style bit changes here, so each lambda invalidates explicitly to get a
             // repaint: the window itself on show, and on hide its parent, where the window was.
             SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) | WS_VISIBLE);
             InvalidateRect(w, nullptr, TRUE);
         },
         [](HWND w) {
             SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) & ~WS_VISIBLE);
             InvalidateRect(GetParent(w), nullptr, TRUE);
         }},
    };
    // Every child clips its siblings; of the 42 children created below only lower starts visible.
    const DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        HWND parent = trace.Create("parent", WS_POPUP | WS_VISIBLE, 0, RECT{500, 100, 700, 300});
        // Twenty hidden siblings before upper and twenty after place it among many hidden windows;
        // each covers the parent's whole client area, overlap included.
        for (int i = 0; i < 20; ++i)
            trace.Create("hidden", kChild, 0, RECT{0, 0, 200, 200}, parent, 10 + i);
        HWND upper = trace.Create("upper", kChild, 0, RECT{0, 0, 100, 100}, parent, 1);
        for (int i = 0; i < 20; ++i)
            trace.Create("hidden", kChild, 0, RECT{0, 0, 200, 200}, parent, 30 + i);
        HWND lower = trace.Create("lower", kChild | WS_VISIBLE, 0, RECT{50, 50, 150, 150}, parent, 2);
        trace.OnMessage(upper, WM_PAINT, PaintWith(kGreen));
        trace.OnMessage(lower, WM_PAINT, PaintWith(kRed));
        Pump();
        // Lower's 25,25 is parent point 75,75, inside both upper (0..100) and lower (50..150).
        const POINT overlap = ScreenPointOf(lower, 25, 25);
        // Repaints only lower, at once, then reads the overlap pixel: green means upper kept
        // lower's paint off it, red means lower painted there.
        const auto overlapAfterLowerRedraws = [&] {
            RedrawWindow(lower, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            return ScreenPixel(overlap);
        };
        EXPECT_EQ(overlapAfterLowerRedraws(), kRed) << "the upper window is hidden";

        way.show(upper);
        Pump();
        EXPECT_EQ(ScreenPixel(overlap), kGreen) << "the shown window is painted";
        EXPECT_EQ(overlapAfterLowerRedraws(), kGreen) << "the shown window keeps the lower one off";

        way.hide(upper);
        Pump();
        EXPECT_EQ(ScreenPixel(overlap), kRed) << "what the hidden window covered is painted again";
        EXPECT_EQ(overlapAfterLowerRedraws(), kRed) << "the hidden window clips nothing";

        way.show(upper);
        Pump();
        // Raising lower puts it in front of upper, so its redraw now reaches the overlap.
        SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Pump();
        EXPECT_EQ(overlapAfterLowerRedraws(), kRed) << "the raised lower window is in front";
        SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // After lowering, upper is invalidated so it repaints the overlap green over lower's red
        // before the lambda checks that lower is clipped again.
        RedrawWindow(upper, nullptr, nullptr, RDW_INVALIDATE);
        Pump();
        EXPECT_EQ(overlapAfterLowerRedraws(), kGreen) << "the lowered window is behind again";

        // Destroying upper leaves nothing to clip lower, so its redraw paints the overlap red.
        DestroyWindow(upper);
        Pump();
        EXPECT_EQ(overlapAfterLowerRedraws(), kRed) << "a destroyed window clips nothing";
        // Destroying the parent takes its children with it, so the next way starts from fresh
        // windows.
        DestroyWindow(parent);
    }
}

TEST_F(PaintingTest, LockedWindowDrawsNothingUntilUnlockedAndIsThenRepainted)
{
    trace.OnMessage(main, WM_PAINT, PaintWith(kBlue));
    InvalidateRect(main, nullptr, TRUE);
    Pump();
    const POINT probe = ScreenPointOf(main, 10, 10);
    ASSERT_TRUE(LockWindowUpdate(main));
    // While main holds the lock, a second LockWindowUpdate fails.
    EXPECT_FALSE(LockWindowUpdate(main)) << "one window at a time";
    HDC hdc = GetDC(main);
    RECT all{0, 0, 50, 50};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(hdc, &all, red);
    DeleteObject(red);
    ReleaseDC(main, hdc);
    // The red GetDC fill did not reach the screen: the probe keeps the blue from main's last
    // paint.
    EXPECT_EQ(ScreenPixel(probe), kBlue);
    trace.Start();
    // Unlocking with nullptr leaves main to be repainted, so Pump delivers a WM_PAINT.
    ASSERT_TRUE(LockWindowUpdate(nullptr));
    Pump();
    const auto got = trace.Messages(main);
    EXPECT_NE(std::find(got.begin(), got.end(), "WM_PAINT"), got.end());
}

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

TEST_F(PaintingTest, MovedWindowCarriesItsPixelsAndPaintsOnlyWhatWasHidden)
{
    HWND pane = trace.Create("pane", WS_POPUP | WS_VISIBLE, 0, RECT{500, 100, 600, 200});
    // The cover overlaps pane's bottom-right 20 by 20 corner (580..600, 180..200), so that corner
    // of pane never reached the screen.
    HWND cover = trace.Create("cover", WS_POPUP | WS_VISIBLE, 0, RECT{580, 180, 640, 240});
    trace.OnMessage(pane, WM_PAINT, PaintWith(kRed));
    trace.OnMessage(cover, WM_PAINT, PaintWith(kGreen));
    Pump();
    trace.Start();
    SetWindowPos(pane, nullptr, 700, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The move copies pane's visible pixels to 700,300 at once; 710,310 is red before any message
    // is handled.
    EXPECT_EQ(ScreenPixel(POINT{710, 310}), kRed) << "copied at once, before any painting";
    Pump();
    const auto got = trace.Messages(pane);
    // Only the corner that was under the cover must be painted, so exactly one WM_PAINT arrives.
    EXPECT_EQ(std::count(got.begin(), got.end(), "WM_PAINT"), 1) << "the corner that was under the cover";
    // 795,395 is pane point 95,95, the corner that was under the cover, now painted red.
    EXPECT_EQ(ScreenPixel(POINT{795, 395}), kRed);
    SetWindowPos(pane, nullptr, 720, 320, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    trace.Start();
    Pump();
    // Pane was fully visible at both 700,300 and 720,320, so everything was copied and Pump sends
    // pane nothing.
    EXPECT_TRUE(trace.Messages(pane).empty()) << "fully visible before and after: nothing to repaint";
}

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

// A child larger than its parent (a maximised document window's frame lies
// outside the document area) only ever showed inside the parent's client
// area: resized or hidden, it uncovers nothing beyond, so the windows beside
// its parent are not painted again.
TEST_F(PaintingTest, AChildThatShrinksOrHidesRepaintsOnlyWhatItsParentLetItCover)
{
    // holder (10..110) clips its children and beside (120..220) sits next to it; big reaches from
    // -20 to 160 in holder's coordinates, past holder on every side, but only holder's client area
    // ever showed it.
    HWND holder = trace.Create("holder", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, RECT{10, 10, 110, 110}, main, 1);
    HWND beside = trace.Create("beside", WS_CHILD | WS_VISIBLE, 0, RECT{120, 10, 220, 110}, main, 2);
    HWND big = trace.Create("big", WS_CHILD | WS_VISIBLE, 0, RECT{-20, -20, 160, 160}, holder, 3);
    trace.OnMessage(holder, WM_PAINT, PaintWith(kBlue));
    trace.OnMessage(beside, WM_PAINT, PaintWith(kGreen));
    trace.OnMessage(big, WM_PAINT, PaintWith(kRed));
    Pump();
    POINT inHolder{50, 50};
    ClientToScreen(holder, &inHolder);
    // Holder point 50,50 starts red: big covers it.
    ASSERT_EQ(ScreenPixel(inHolder), kRed);

    trace.Start();
    // Shrinking big to 30 by 30 at 0,0 uncovers holder's point 50,50; holder repaints once in
    // blue, and beside gets nothing because big's part beyond holder was never on the screen.
    SetWindowPos(big, nullptr, 0, 0, 30, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    EXPECT_TRUE(trace.Messages(beside).empty()) << "it never covered it";
    const auto holderMessages = trace.Messages(holder);
    EXPECT_EQ(std::count(holderMessages.begin(), holderMessages.end(), "WM_PAINT"), 1);
    EXPECT_EQ(ScreenPixel(inHolder), kBlue) << "what it uncovered in its parent is painted";

    // Big is restored to 180 by 180 at -20,-20, then hidden: the same rule holds and beside is
    // left alone.
    SetWindowPos(big, nullptr, -20, -20, 180, 180, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    trace.Start();
    ShowWindow(big, SW_HIDE);
    Pump();
    EXPECT_TRUE(trace.Messages(beside).empty()) << "it never covered it";
    EXPECT_EQ(ScreenPixel(inHolder), kBlue);
}

TEST_F(PaintingTest, UpdateNowReachesTheChildrenTheInvalidationReached)
{
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 60, 60}, main, 1);
    Pump();
    trace.Start();
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The invalidation reached the child, so RDW_UPDATENOW sent it its frame and client paint
    // before returning.
    EXPECT_EQ(trace.Messages(child), (std::vector<std::string>{"WM_NCPAINT", "WM_PAINT"}))
        << "its frame and client painted before RedrawWindow returned";
    trace.Start();
    // RDW_NOCHILDREN keeps the invalidation off the child, and so the child gets no painting
    // messages.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    EXPECT_TRUE(trace.Messages(child).empty());
}

}  // namespace
}  // namespace tw::user::test


namespace tw::user::test {
namespace {

// The paint self-check: the screen as built step by step against a fresh
// paint of every window, the screen itself left as it was.
class PaintSelfCheckTest : public PaintingTest {
protected:
    // Before each test main gets a red paint handler and a full redraw of frame, background and
    // all children, pumped so the screen matches what a fresh paint would give.
    void SetUp() override
    {
        PaintingTest::SetUp();
        trace.OnMessage(main, WM_PAINT, PaintWith(kRed));
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        Pump();
    }
    // Draws through GetDC outside any paint handler, so these pixels are something a fresh paint
    // of the window would not redo.
    static void FillOnScreen(HWND hwnd, RECT client, COLORREF colour)
    {
        HDC hdc = GetDC(hwnd);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(hdc, &client, brush);
        DeleteObject(brush);
        ReleaseDC(hwnd, hdc);
    }
};

TEST_F(PaintSelfCheckTest, AScreenBuiltByItsWindowsIsClean)
{
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 60, 60}, main, 1);
    trace.OnMessage(child, WM_PAINT, PaintWith(kBlue));
    Pump();
    const PaintCheckResult result = CheckScreenAgainstFreshPaint();
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(result.faults.empty()) << result.faults.front();
}

TEST_F(PaintSelfCheckTest, DrawingNoPaintWouldRedoIsReportedWithItsWindowAndPutBack)
{
    // The green block is 30 by 10, 300 pixels, at main's client 20,30 to 50,40.
    FillOnScreen(main, RECT{20, 30, 50, 40}, kGreen);
    const POINT stale = ScreenPointOf(main, 25, 35);
    const PaintCheckResult result = CheckScreenAgainstFreshPaint();
    ASSERT_TRUE(result.checked);
    ASSERT_EQ(1u, result.faults.size());
    const POINT topLeft = ScreenPointOf(main, 20, 30);
    // The fault names the area as left,top-right,bottom in screen coordinates: the block's
    // top-left plus 30 across and 10 down.
    const std::string area = std::to_string(topLeft.x) + "," + std::to_string(topLeft.y) + "-" +
                             std::to_string(topLeft.x + 30) + "," + std::to_string(topLeft.y + 10);
    EXPECT_NE(std::string::npos, result.faults[0].find(area)) << result.faults[0];
    EXPECT_NE(std::string::npos, result.faults[0].find("class \"TraceWindow\"")) << result.faults[0];
    EXPECT_NE(std::string::npos, result.faults[0].find("(300 pixels)")) << result.faults[0];
    // The check compares without repainting: the stray green stays on the screen.
    EXPECT_EQ(kGreen, ScreenPixel(stale)) << "the check leaves the screen as it found it";
}

// Overlapping siblings painted in queue order: unless they clip one another
// the one behind paints over the one in front, which the fresh paint (back
// to front) does not.
struct SiblingCase {
    // style is added to both siblings; faults is how many differences the check is expected to
    // report.
    const char* name;
    DWORD style;
    size_t faults;
};

class PaintSelfCheckSiblings : public PaintSelfCheckTest, public ::testing::WithParamInterface<SiblingCase> {};

TEST_P(PaintSelfCheckSiblings, ReportsASiblingPaintedOverTheOneInFront)
{
    // back (10..110) and front (60..160) overlap in a 50 by 50 square, 2500 pixels.
    const DWORD style = WS_CHILD | WS_VISIBLE | GetParam().style;
    HWND back = trace.Create("back", style, 0, RECT{10, 10, 110, 110}, main, 1);
    HWND front = trace.Create("front", style, 0, RECT{60, 60, 160, 160}, main, 2);
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    trace.OnMessage(back, WM_PAINT, PaintWith(kBlue));
    trace.OnMessage(front, WM_PAINT, PaintWith(kGreen));
    Pump();
    // Repainting back alone paints blue over front's overlap unless WS_CLIPSIBLINGS stops it; a
    // fresh paint, back to front, leaves that square green, so one fault of 2500 pixels is
    // reported.
    RedrawWindow(back, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const PaintCheckResult result = CheckScreenAgainstFreshPaint();
    ASSERT_TRUE(result.checked);
    ASSERT_EQ(GetParam().faults, result.faults.size());
    if (!result.faults.empty()) {
        EXPECT_NE(std::string::npos, result.faults[0].find("(2500 pixels)")) << result.faults[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, PaintSelfCheckSiblings,
                         ::testing::Values(SiblingCase{"Overlapping", 0, 1u},
                                           SiblingCase{"ClippingSiblings", WS_CLIPSIBLINGS, 0u}),
                         [](const auto& info) { return info.param.name; });

// A parent that does not clip its children paints over them: invalidating it
// must bring them to repaint too, or a dialog's controls vanish under its
// background until clicked.
TEST_F(PaintSelfCheckTest, InvalidatingAParentThatPaintsOverItsChildrenRepaintsThem)
{
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 60, 60}, main, 1);
    trace.OnMessage(child, WM_PAINT, PaintWith(kBlue));
    Pump();
    const POINT inChild = ScreenPointOf(child, 5, 5);
    ASSERT_EQ(kBlue, ScreenPixel(inChild));
    // Invalidating main must bring the child to repaint too: its pixel is blue again after Pump.
    InvalidateRect(main, nullptr, TRUE);
    Pump();
    EXPECT_EQ(kBlue, ScreenPixel(inChild));
    EXPECT_TRUE(CheckScreenAgainstFreshPaint().faults.empty());
}

// A child painted at once (UpdateWindow) while its parent's paint is still
// pending: the parent paints over it later, so the child paints again after.
TEST_F(PaintSelfCheckTest, AChildPaintedBeforeItsParentIsPaintedAgainAfterIt)
{
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 60, 60}, main, 1);
    trace.OnMessage(child, WM_PAINT, PaintWith(kBlue));
    // RDW_ALLCHILDREN invalidates the child too; UpdateWindow paints it blue at once, and Pump
    // then paints main red under the child before the child's second paint restores the blue.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    UpdateWindow(child);
    Pump();
    EXPECT_EQ(kBlue, ScreenPixel(ScreenPointOf(child, 5, 5)));
    EXPECT_TRUE(CheckScreenAgainstFreshPaint().faults.empty());
}

// The same a generation down: the parent that does not clip paints over its
// grandchildren too, even where the child between them clips its own.
TEST_F(PaintSelfCheckTest, AGrandchildPaintedBeforeItsGrandparentIsPaintedAgainAfterIt)
{
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, RECT{10, 10, 90, 90}, main, 1);
    HWND grandchild = trace.Create("grandchild", WS_CHILD | WS_VISIBLE, 0, RECT{5, 5, 45, 45}, child, 2);
    trace.OnMessage(child, WM_PAINT, PaintWith(kGreen));
    trace.OnMessage(grandchild, WM_PAINT, PaintWith(kBlue));
    Pump();
    // Main is invalidated without RDW_ALLCHILDREN; the grandchild is painted at once, before
    // main's pending paint.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    UpdateWindow(grandchild);
    Pump();
    EXPECT_EQ(kBlue, ScreenPixel(ScreenPointOf(grandchild, 5, 5)));
    const PaintCheckResult result = CheckScreenAgainstFreshPaint();
    EXPECT_TRUE(result.faults.empty()) << result.faults.front();
}

// A child whose frame and background were drawn at once while its client
// paint and its parent's paint are still pending: the parent, which does not
// clip its children, paints over the child's scroll bar too, so the child
// draws its frame again after, not only its client area.
TEST_F(PaintSelfCheckTest, AChildsFrameDrawnBeforeItsParentIsDrawnAgainAfterIt)
{
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE | WS_HSCROLL, 0, RECT{10, 10, 110, 90}, main, 1);
    trace.OnMessage(child, WM_PAINT, PaintWith(kBlue));
    // A range of 0 to 299 with a page of 100 is larger than one page, so the child has a
    // horizontal scroll bar in its frame for main's paint to cover.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 299, 100, 0, 0};
    SetScrollInfo(child, SB_HORZ, &si, TRUE);
    Pump();
    ASSERT_TRUE(CheckScreenAgainstFreshPaint().faults.empty());
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // RDW_ERASENOW draws the child's frame and background at once while its client paint and
    // main's paint stay pending for Pump.
    RedrawWindow(child, nullptr, nullptr, RDW_ERASENOW);
    Pump();
    const PaintCheckResult result = CheckScreenAgainstFreshPaint();
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(result.faults.empty()) << result.faults.front();
}

// A parent that does not clip its children paints a strip that covers only
// a child's sunken edge, none of its client area (the child grew or shrank
// and the parent paints the line at its side): the child draws its edge
// again after, or the edge keeps the parent's background.
TEST_F(PaintSelfCheckTest, AChildsEdgeAloneUnderItsParentsPaintIsDrawnAgainAfterIt)
{
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, RECT{10, 10, 110, 90}, main, 1);
    trace.OnMessage(child, WM_PAINT, PaintWith(kBlue));
    Pump();
    ASSERT_TRUE(CheckScreenAgainstFreshPaint().faults.empty());
    // In main's client coordinates the child spans 10 to 110, so column 109 is its right edge from
    // WS_EX_CLIENTEDGE and holds none of its client area.
    RECT rectEdge{109, 10, 110, 90};  // the child's right-most column, in the parent's client area
    RedrawWindow(main, &rectEdge, nullptr, RDW_INVALIDATE | RDW_ERASE);
    Pump();
    const PaintCheckResult result = CheckScreenAgainstFreshPaint();
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(result.faults.empty()) << result.faults.front();
}

TEST_F(PaintSelfCheckTest, WaitsWhilePaintIsPending)
{
    InvalidateRect(main, nullptr, TRUE);
    // With an invalidation pending the check does not run and reports checked as false; after Pump
    // it runs.
    EXPECT_FALSE(CheckScreenAgainstFreshPaint().checked);
    Pump();
    EXPECT_TRUE(CheckScreenAgainstFreshPaint().checked);
}

TEST_F(PaintSelfCheckTest, TheIdleCheckReportsToItsFileOncePerChange)
{
    const std::string file = "paint-check.txt";
    // Removes a report left by an earlier run so only this run's lines are counted; failure when
    // no file exists is ignored.
    std::remove(file.c_str());
    // The environment variable names the file the idle check writes its report to; it is unset
    // again before the file is read.
    setenv("TARNWICK_PAINT_CHECK", file.c_str(), 1);
    FillOnScreen(main, RECT{0, 0, 10, 10}, kGreen);
    // The first idle check sees the green block and writes one line; the second finds nothing
    // drawn since and writes nothing.
    PaintSelfCheckWhenIdle();
    PaintSelfCheckWhenIdle();  // nothing drawn since: not checked again
    unsetenv("TARNWICK_PAINT_CHECK");
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("paint check: window ")) << lines[0];
}

}  // namespace
}  // namespace tw::user::test

namespace tw::user::test {
namespace {

// A popup over a window with children, closed: everything it covered is
// painted again by the windows beneath, their children included, or a band
// of the popup stays on the screen.
struct ClosingCase {
    // parentStyle is OR'ed into main's style; destroy chooses DestroyWindow over hiding the popup.
    const char* name;
    DWORD parentStyle;
    bool destroy;
};

class ClosingPopup : public PaintSelfCheckTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingPopup, LeavesEveryWindowBeneathRepainted)
{
    SetWindowLongPtr(main, GWL_STYLE, GetWindowLongPtr(main, GWL_STYLE) | GetParam().parentStyle);
    HWND child = trace.Create("child", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 90, 90}, main, 1);
    HWND grandchild = trace.Create("grandchild", WS_CHILD | WS_VISIBLE, 0, RECT{5, 5, 45, 45}, child, 2);
    trace.OnMessage(child, WM_PAINT, PaintWith(kGreen));
    trace.OnMessage(grandchild, WM_PAINT, PaintWith(kBlue));
    Pump();
    // The popup spans 20 pixels up and left of the child's top-left to 60 beyond it, covering the
    // grandchild's 2,2 (child 7,7) and the child's 50,50.
    const POINT corner = ScreenPointOf(child, 0, 0);
    HWND popup = trace.Create("popup", WS_POPUP | WS_VISIBLE, 0,
                              RECT{corner.x - 20, corner.y - 20, corner.x + 60, corner.y + 60}, main);
    // Magenta differs from the three fill colours, so any of the popup left on the screen shows.
    trace.OnMessage(popup, WM_PAINT, PaintWith(RGB(255, 0, 255)));
    Pump();
    // Precondition: the popup is painted over the grandchild.
    ASSERT_EQ(RGB(255, 0, 255), ScreenPixel(ScreenPointOf(grandchild, 2, 2)));
    if (GetParam().destroy)
        DestroyWindow(popup);
    else
        ShowWindow(popup, SW_HIDE);
    Pump();
    // After the popup goes, the grandchild and the child each repaint what it covered, with or
    // without WS_CLIPCHILDREN on main.
    EXPECT_EQ(kBlue, ScreenPixel(ScreenPointOf(grandchild, 2, 2)));
    EXPECT_EQ(kGreen, ScreenPixel(ScreenPointOf(child, 50, 50)));
    const PaintCheckResult result = CheckScreenAgainstFreshPaint();
    ASSERT_TRUE(result.checked);
    EXPECT_TRUE(result.faults.empty()) << result.faults.front();
}

INSTANTIATE_TEST_SUITE_P(Roads, ClosingPopup,
                         ::testing::Values(ClosingCase{"Hidden", 0, false}, ClosingCase{"Destroyed", 0, true},
                                           ClosingCase{"HiddenOverClipping", WS_CLIPCHILDREN, false},
                                           ClosingCase{"DestroyedOverClipping", WS_CLIPCHILDREN, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tw::user::test
