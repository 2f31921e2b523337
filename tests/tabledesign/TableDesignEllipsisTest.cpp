// The "..." button drawn inside an edit box's right edge: the client area it
// takes, where it sits, and a table of mouse sequences with the commands they
// post to the box's parent and the look they leave (pressed or raised).
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/CWnd.h"
#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tabledesign/TableDesignColumn.h"
#include "tests/support/window/HeadlessWindowTest.h"

namespace tw::test {
namespace {

// LOWORD(0x12345) is 0x2345, the value each recorded command is compared with.
constexpr UINT kEllipsisCommand = 0x12345; // only the low 16 bits reach the parent
// Pixels the button takes from the right of the client area.
constexpr int kEllipsisWidth = 22;

class TableDesignEllipsis : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        commands.clear();
    }
    HWND MakeEdit(DWORD extraStyle = 0)
    {
        tw::RegisterStandardControlClasses();
        // With WS_VSCROLL the box is made 64 pixels tall instead of 24.
        HWND edit = ::CreateWindowEx(WS_EX_CLIENTEDGE, "EDIT", "abc", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | extraStyle,
                                     20, 20, 160, 24 + (extraStyle & WS_VSCROLL ? 40 : 0), parent, nullptr, nullptr,
                                     nullptr);
        EXPECT_NE(edit, nullptr);
        Pump();
        return edit;
    }
    LRESULT HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only WM_COMMAND with lParam 0 (no control handle) is recorded, and wParam is kept whole,
        // so its high word is checked too.
        if (message == WM_COMMAND && lParam == 0)
            commands.push_back(wParam);
        return HeadlessWindowTest::HandleParentMessage(hwnd, message, wParam, lParam);
    }
    // The button's screen rectangle as the window's edges place it: inside
    // the right edge, the edges' full height.
    static RECT ButtonRect(HWND edit)
    {
        RECT window, client;
        ::GetWindowRect(edit, &window);
        ::GetClientRect(edit, &client);
        POINT origin{0, 0};
        ::ClientToScreen(edit, &origin);
        // left and top are the frame widths before the client area and bottom the frame below it;
        // right subtracts the button width because installing the button took that much from the
        // client.
        const int left = origin.x - window.left;
        const int top = origin.y - window.top;
        const int bottom = window.bottom - (origin.y + client.bottom);
        const int right = window.right - (origin.x + client.right) - kEllipsisWidth;
        // With a 2-pixel frame on each side, the right frame measures 24 after install, so right
        // is 2 and the button spans window.right - 24 to window.right - 2.
        RECT button{window.right - right - kEllipsisWidth, window.top + top, window.right - right, window.bottom - bottom};
        // When the right frame is wider, say 19 against a left of 2, the button shifts 17 pixels
        // right, so its right edge is a left-frame width in from the window's right.
        if (left < right)
            ::OffsetRect(&button, right - left, 0);
        return button;
    }
    // The button's pixels on the screen.
    std::vector<COLORREF> ButtonPixels(HWND edit)
    {
        // Pumps first so pending paints have reached the screen before pixels are read.
        Pump();
        const RECT r = ButtonRect(edit);
        std::vector<COLORREF> pixels;
        // The pixels are read row by row; the vector is compared whole, so any changed pixel
        // counts as a different look.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(ScreenPixel(::GetDesktopWindow(), x, y));
        return pixels;
    }
    std::vector<WPARAM> commands;
};

TEST_F(TableDesignEllipsis, TheButtonTakesItsWidthFromTheClientArea)
{
    HWND edit = MakeEdit();
    RECT before;
    ::GetClientRect(edit, &before);
    ASSERT_TRUE(InstallEllipsisButton(edit, kEllipsisCommand, kEllipsisWidth));
    RECT after;
    ::GetClientRect(edit, &after);
    EXPECT_EQ(after.right, before.right - kEllipsisWidth);
    EXPECT_EQ(after.bottom, before.bottom);
    const RECT button = ButtonRect(edit);
    // The button lies in the non-client frame, so a point inside it hits as HTBORDER; 2 pixels
    // left of it the hit is different.
    EXPECT_EQ(::SendMessage(edit, WM_NCHITTEST, 0, MAKELPARAM(button.left + 2, button.top + 2)), HTBORDER);
    EXPECT_NE(::SendMessage(edit, WM_NCHITTEST, 0, MAKELPARAM(button.left - 2, button.top + 2)), HTBORDER);
    // A null window is refused.
    EXPECT_FALSE(InstallEllipsisButton(nullptr, kEllipsisCommand, kEllipsisWidth));
}

TEST_F(TableDesignEllipsis, AWiderRightEdgePutsTheButtonAtTheFarRight)
{
    // The vertical scroll bar makes the right edge wider than the left.
    HWND edit = MakeEdit(WS_VSCROLL | ES_MULTILINE);
    ASSERT_TRUE(InstallEllipsisButton(edit, kEllipsisCommand, kEllipsisWidth));
    RECT window;
    ::GetWindowRect(edit, &window);
    POINT origin{0, 0};
    ::ClientToScreen(edit, &origin);
    const int leftEdge = origin.x - window.left;
    // The last pixel the shifted button covers: the window's right minus the left-frame width,
    // minus 1.
    const int farRight = window.right - leftEdge - 1;
    EXPECT_EQ(::SendMessage(edit, WM_NCHITTEST, 0, MAKELPARAM(farRight, origin.y + 2)), HTBORDER);
    // One button width further left is already past the button.
    EXPECT_NE(::SendMessage(edit, WM_NCHITTEST, 0, MAKELPARAM(farRight - kEllipsisWidth, origin.y + 2)), HTBORDER);
}

enum class Where { On, Off };
enum class Step { Down, DoubleDown, Move, Up };
struct MouseStep {
    Step step;
    Where where;
    bool pressedAfter; // the button looks pressed afterwards
};
struct EllipsisSequence {
    const char* name;
    std::vector<MouseStep> steps;
    // How many commands the whole sequence must post.
    size_t commands;
};

TEST_F(TableDesignEllipsis, PressReleaseAndDragAsATable)
{
    const EllipsisSequence sequences[] = {
        {"click on it", {{Step::Down, Where::On, true}, {Step::Up, Where::On, false}}, 1},
        {"released outside", {{Step::Down, Where::On, true}, {Step::Up, Where::Off, false}}, 0},
        {"pressed outside, released on it", {{Step::Down, Where::Off, false}, {Step::Up, Where::On, false}}, 0},
        {"dragged out and back",
         {{Step::Down, Where::On, true},
          {Step::Move, Where::Off, false},
          {Step::Move, Where::On, true},
          {Step::Up, Where::On, false}},
         1},
        {"dragged out and released", {{Step::Down, Where::On, true}, {Step::Move, Where::Off, false}, {Step::Up, Where::Off, false}}, 0},
        {"double click", {{Step::DoubleDown, Where::On, true}, {Step::Up, Where::On, false}}, 1},
    };
    HWND edit = MakeEdit();
    ASSERT_TRUE(InstallEllipsisButton(edit, kEllipsisCommand, kEllipsisWidth));
    ::RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    // The look after a forced frame redraw; any later difference from it counts as pressed.
    const std::vector<COLORREF> raised = ButtonPixels(edit);
    const RECT button = ButtonRect(edit);
    const POINT on{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    // 30 pixels left of the button, on the same row as its centre.
    const POINT off{button.left - 30, on.y};
    for (const EllipsisSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        commands.clear();
        for (const MouseStep& s : sequence.steps) {
            const POINT at = s.where == Where::On ? on : off;
            // Moving the clock past the double-click time before each step keeps presses from
            // pairing into a double click; DoubleDown presses twice without moving it in between.
            tw::ProcessClock::Advance(::GetDoubleClickTime() + 1);
            switch (s.step) {
            case Step::Down:
                input.ButtonDown(tw::display::MouseButton::Left, at.x, at.y);
                break;
            case Step::DoubleDown:
                // A first click off the button's tracking, then the second press in time.
                input.ButtonDown(tw::display::MouseButton::Left, at.x, at.y);
                input.ButtonUp(tw::display::MouseButton::Left, at.x, at.y);
                Pump();
                // Commands from the first click are dropped, so only the second press and its
                // release count.
                commands.clear();
                input.ButtonDown(tw::display::MouseButton::Left, at.x, at.y);
                break;
            case Step::Move:
                input.MouseMove(at.x, at.y);
                break;
            case Step::Up:
                input.ButtonUp(tw::display::MouseButton::Left, at.x, at.y);
                break;
            }
            Pump();
            const bool pressed = ButtonPixels(edit) != raised;
            // The step's index comes from its distance to the start of the steps.
            EXPECT_EQ(pressed, s.pressedAfter) << "after step " << (&s - sequence.steps.data());
        }
        ASSERT_EQ(commands.size(), sequence.commands);
        for (WPARAM command : commands)
            EXPECT_EQ(command, static_cast<WPARAM>(LOWORD(kEllipsisCommand)));
        // No sequence may leave the mouse captured, whether it was released inside or outside the
        // button.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

}  // namespace
}  // namespace tw::test
