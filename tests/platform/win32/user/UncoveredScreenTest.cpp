// A box closed while its thread goes on working (a print job, an export
// after Save As) reads no message for a long while: what the box covered,
// the bare desktop and the program's own windows, must be drawn and handed
// to the desktop when it goes, not at the next idle pass.
#include "tests/platform/win32/user/UserTestFixture.h"

#include <memory>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/win32/dialog/windlg.h"
#include "platform/win32/gdi/windraw.h"

namespace tw::user::test {
namespace uncovered_screen {

const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kMagenta = RGB(255, 0, 255);

// A desktop that keeps the picture it was last handed, as a person sees it.
class ShownDesktop : public tw::display::HeadlessBackend {
public:
    void Pump(tw::display::Screen& screen, tw::display::InputQueue& input) override
    {
        HeadlessBackend::Pump(screen, input);
        Show(screen);
    }
    void Present(tw::display::Screen& screen) override { Show(screen); }

    COLORREF ShownAt(POINT pt) const
    {
        const uint32_t rgb = shown_.at(size_t(pt.y) * width_ + pt.x);
        return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    }

private:
    void Show(tw::display::Screen& screen)
    {
        auto lock = screen.Lock();
        screen.TakeDirtyRects();
        shown_ = screen.CopyPixels();
        width_ = screen.Width();
    }

    std::vector<uint32_t> shown_;
    int width_ = 0;
};

class UncoveredScreenTest : public UserTest {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<ShownDesktop>();
        desktop = backend.get();
        tw::display::Display::Use(std::move(backend));
        keys = std::make_unique<tw::display::InputInjector>(tw::display::Display::Instance().Input());
        UserTest::SetUp();
        main = MakeFrame("main", RECT{100, 100, 400, 300});
        trace.OnMessage(main, WM_PAINT, PaintWith(kGreen));
        RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        Pump();
    }
    void TearDown() override
    {
        UserTest::TearDown();
        tw::display::Display::Reset();
    }

    // A box half over the main window's client area, half over the bare desktop.
    HWND OpenBox()
    {
        HWND box = trace.Create("box", WS_POPUP | WS_VISIBLE, 0, RECT{300, 150, 500, 250}, main);
        trace.OnMessage(box, WM_PAINT, PaintWith(kMagenta));
        Pump();
        return box;
    }

    ShownDesktop* desktop = nullptr;
    // The fixture's own injector feeds the display it was made with, not this one.
    std::unique_ptr<tw::display::InputInjector> keys;
    HWND main = nullptr;
    const POINT overDesktop{450, 200};
    const POINT overMain{350, 200};
};

struct ClosingRoad {
    const char* name;
    void (*close)(HWND box);
};

class ClosedBox : public UncoveredScreenTest, public ::testing::WithParamInterface<ClosingRoad> {};

// Any top-level window that goes away gives the desktop it covered back at
// once; the program's own windows under a popup paint at its next message.
TEST_P(ClosedBox, ShowsTheDesktopItCoveredBeforeTheThreadReadsAnotherMessage)
{
    HWND box = OpenBox();
    ASSERT_EQ(kMagenta, desktop->ShownAt(overDesktop));
    GetParam().close(box);
    // No message is read from here on: the thread is busy.
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), desktop->ShownAt(overDesktop));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ClosedBox,
    ::testing::Values(ClosingRoad{"Hidden", [](HWND box) { ShowWindow(box, SW_HIDE); }},
                      ClosingRoad{"Destroyed", [](HWND box) { DestroyWindow(box); }},
                      ClosingRoad{"HiddenBySetWindowPos",
                                  [](HWND box) {
                                      SetWindowPos(box, nullptr, 0, 0, 0, 0,
                                                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                                       SWP_NOACTIVATE);
                                  }}),
    [](const auto& info) { return info.param.name; });

// A message box answered with Esc: its caller gets the answer back, and may
// work on at once, with the box's area already drawn again and shown.
TEST_F(UncoveredScreenTest, AnAnsweredMessageBoxLeavesNothingOfItselfWhenItsCallerGetsTheAnswer)
{
    int idles = 0;
    COLORREF shownUnderBox = CLR_INVALID;
    trace.OnMessage(main, WM_ENTERIDLE, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT* result) {
        HWND box = reinterpret_cast<HWND>(lParam);
        if (++idles == 1) {
            // Half over the main window, half over the bare desktop.
            SetWindowPos(box, nullptr, 300, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (idles == 2) {
            shownUnderBox = desktop->ShownAt(overDesktop);
            keys->KeyStroke(VK_ESCAPE);
        }
        *result = 0;
        return true;
    });
    EXPECT_EQ(IDCANCEL, MessageBox(main, "Save changes?", "Box", MB_OKCANCEL));
    ASSERT_GE(idles, 2);
    ASSERT_NE(GetSysColor(COLOR_BACKGROUND), shownUnderBox) << "the box was not over the desktop";
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), desktop->ShownAt(overDesktop));
    EXPECT_EQ(kGreen, desktop->ShownAt(overMain));
}

}  // namespace uncovered_screen
}  // namespace tw::user::test
