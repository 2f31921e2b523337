// Registering the standard classes: once, from any thread, found by name in
// any letter case.
#include "tests/platform/win32/controls/ControlTestFixture.h"

#include <thread>

#include "platform/win32/kernel/ProcessClock.h"

namespace tw::controls::test {
namespace {

// Exercises the standard control classes through the shared ControlTest fixture, which creates
// each control with Make and drives it with synthetic input. The first group checks that
// registration can be repeated from several threads at once, that class names match in any letter
// case, and that each control keeps its font and paints into a device context it is handed. The
// second group attaches a parent handler that destroys the control inside one of its own
// notifications. It then checks that the window is gone afterwards and, for the list box, that
// mouse capture was released.
class StandardControlsTest : public ControlTest {};

TEST_F(StandardControlsTest, RegistrationIsIdempotentAndSafeFromManyThreads)
{
    // Four threads call registration concurrently and a fifth call follows on this thread, so the
    // class table must already hold each class exactly once and tolerate another attempt.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { tw::RegisterStandardControlClasses(); });
    for (std::thread& t : threads)
        t.join();
    tw::RegisterStandardControlClasses();
    for (const char* name : {"Button", "Static", "Edit", "ListBox", "ComboBox", "ComboLBox", "ScrollBar"}) {
        WNDCLASS wc{};
        // Every class, including ComboLBox, which no test creates directly, must be findable and
        // carry a window procedure.
        EXPECT_TRUE(GetClassInfo(nullptr, name, &wc)) << name;
        EXPECT_NE(wc.lpfnWndProc, nullptr) << name;
    }
}

TEST_F(StandardControlsTest, ClassNamesCompareWithoutCase)
{
    struct Case {
        const char* asked;
        const char* registered;
    };
    for (const Case& c : {Case{"BUTTON", "Button"}, Case{"edit", "Edit"}, Case{"LISTBOX", "ListBox"},
                          Case{"combobox", "ComboBox"}, Case{"SCROLLBAR", "ScrollBar"}, Case{"static", "Static"}}) {
        // The name is asked for in a different case from the registered one, and GetClassName must
        // still report the registered spelling.
        HWND control = Make(c.asked, "", 0, RECT{10, 10, 100, 40});
        ASSERT_NE(control, nullptr) << c.asked;
        // 32 bytes easily hold the longest expected name, ScrollBar, plus its terminator.
        char name[32] = {};
        GetClassName(control, name, sizeof name);
        EXPECT_STREQ(name, c.registered);
        DestroyWindow(control);
    }
}

TEST_F(StandardControlsTest, EveryControlKeepsTheFontItIsGiven)
{
    // A stock object is not owned by the test, so it is never deleted.
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (const char* name : {"Button", "Static", "Edit", "ListBox", "ComboBox"}) {
        HWND control = Make(name, "", 0, RECT{10, 10, 100, 60});
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        // WM_GETFONT must hand back the exact handle given to WM_SETFONT, not merely an equivalent
        // font.
        EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font)) << name;
        DestroyWindow(control);
    }
}

// Every control answers the paint messages with its own painter: the
// background is left to the painting, and WM_PRINTCLIENT draws into the DC it
// brings rather than the window's.
TEST_F(StandardControlsTest, EveryControlPaintsIntoTheDcItIsGiven)
{
    struct Case {
        const char* name;
        const char* text;
        DWORD style;
    };
    const Case cases[] = {
        {"Button", "Press", BS_PUSHBUTTON}, {"Static", "Label", SS_LEFT},        {"Edit", "text", WS_BORDER},
        {"ListBox", "", WS_BORDER},         {"ComboBox", "", CBS_DROPDOWNLIST}, {"ScrollBar", "", SBS_HORZ},
    };
    constexpr int kWidth = 100, kHeight = 24;
    // Magenta acts as a sentinel: any pixel that differs from it after WM_PRINTCLIENT was drawn by
    // the control.
    const COLORREF kUnpainted = RGB(255, 0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND control = Make(c.name, c.text, c.style, RECT{10, 10, 10 + kWidth, 10 + kHeight});
        ASSERT_NE(control, nullptr);
        // Returning 1 reports the background as handled, leaving the actual drawing to the paint
        // path.
        EXPECT_EQ(SendMessage(control, WM_ERASEBKGND, 0, 0), 1);

        // The screen DC is needed only to create a compatible memory DC and bitmap, so it is
        // released right away.
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        // The previous bitmap is kept so it can be reselected before the test bitmap is deleted.
        HGDIOBJ previous = SelectObject(dc, bitmap);
        HBRUSH unpainted = CreateSolidBrush(kUnpainted);
        const RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, unpainted);
        EXPECT_EQ(SendMessage(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0), 0);
        // All 100 × 24 = 2400 pixels are scanned, and a single changed pixel is enough to pass.
        int painted = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                painted += GetPixel(dc, x, y) != kUnpainted;
        }
        EXPECT_GT(painted, 0);
        SelectObject(dc, previous);
        DeleteObject(unpainted);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DestroyWindow(control);
    }
}

}  // namespace
}  // namespace tw::controls::test

namespace tw::controls::test {
namespace {

// Owners often close a window in answer to a notification: a control must
// not touch its state after telling its parent.
class DestroyedByOwnerTest : public ControlTest {
protected:
    void DestroyOn(UINT message, int code)
    {
        OnParentMessage([this, message, code](UINT got, WPARAM wParam, LPARAM lParam, LRESULT*) {
            // WM_COMMAND carries its notification code in HIWORD(wParam), so the code is compared
            // only for that message; for WM_VSCROLL the 0 passed in is ignored.
            const bool matches = got == message && (message != WM_COMMAND || HIWORD(wParam) == code);
            if (matches && victim_ && IsWindow(victim_)) {
                // victim_ is cleared before destruction, so any later matching notification finds
                // nothing to destroy.
                HWND doomed = victim_;
                victim_ = nullptr;
                (void)lParam;
                DestroyWindow(doomed);
            }
            return false;
        });
    }
    HWND victim_ = nullptr;
};

TEST_F(DestroyedByOwnerTest, ButtonClickedAway)
{
    victim_ = Make("Button", "Close", BS_PUSHBUTTON, RECT{10, 10, 90, 35});
    HWND button = victim_;
    DestroyOn(WM_COMMAND, BN_CLICKED);
    Click(button, 10, 10);
    EXPECT_FALSE(IsWindow(button));
    OnParentMessage(nullptr);
}

TEST_F(DestroyedByOwnerTest, EditChangedAwayWhileOverItsLimit)
{
    victim_ = Make("Edit", "", ES_AUTOHSCROLL, RECT{10, 10, 200, 34});
    HWND edit = victim_;
    // A limit of 2 against six inserted characters drives EN_CHANGE while the insertion overruns
    // the limit.
    SendMessage(edit, EM_LIMITTEXT, 2, 0);
    DestroyOn(WM_COMMAND, EN_CHANGE);
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("abcdef"));
    EXPECT_FALSE(IsWindow(edit));
    OnParentMessage(nullptr);
}

TEST_F(DestroyedByOwnerTest, ListSelectionChangedAwayOnADoubleClick)
{
    victim_ = Make("ListBox", "", LBS_NOTIFY, RECT{10, 10, 150, 150});
    HWND list = victim_;
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    DestroyOn(WM_COMMAND, LBN_SELCHANGE);
    // A double click sends selection changes while the button is held, and the check below
    // requires that no window keeps the capture after destruction.
    DoubleClick(list, 10, 5);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
    OnParentMessage(nullptr);
}

TEST_F(DestroyedByOwnerTest, ComboChosenAwayFromItsDroppedList)
{
    victim_ = Make("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, RECT{10, 10, 150, 150});
    HWND combo = victim_;
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    DestroyOn(WM_COMMAND, CBN_SELENDOK);
    SetFocus(combo);
    // Down moves the dropped list to the second item, and Return commits it, which produces
    // CBN_SELENDOK.
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(IsWindow(combo));
    OnParentMessage(nullptr);
}

TEST_F(DestroyedByOwnerTest, ScrollBarScrolledAway)
{
    victim_ = Make("ScrollBar", "", SBS_VERT, RECT{10, 10, 27, 150});
    HWND bar = victim_;
    DestroyOn(WM_VSCROLL, 0);
    Click(bar, 8, 135);
    // Advancing the process clock and pumping lets any message the click scheduled for later
    // arrive before the check.
    tw::ProcessClock::Advance(1000);
    Pump();
    EXPECT_FALSE(IsWindow(bar));
    OnParentMessage(nullptr);
}

}  // namespace
}  // namespace tw::controls::test
