// What the control leaves on the screen after a change: its paints go through
// a bitmap kept between paints, so after a resize, new text, typing or a
// scroll along a long line the screen must hold exactly what a paint of the
// whole control onto a new bitmap gives, with nothing left of earlier paints.
#include "tests/editctrl/window/EditWindowFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"

namespace ktvp_window_test {
namespace {

// SelectOfColumns(3) gives "select 1 as c1, 2 as c2, 3 as c3". With 200 columns the line is far
// wider than the window, so End and Home scroll it sideways.
std::string SelectOfColumns(int columns)
{
    std::string text = "select ";
    for (int i = 1; i <= columns; ++i)
        text += (i > 1 ? ", " : "") + std::to_string(i) + " as c" + std::to_string(i);
    return text;
}

// What a case does to the control, as its user and its owner do it.
struct EditDriver {
    // Holds a reference to the fixture's control and drives it only through window messages, as a
    // user or owner would.
    CKtvPEditCtrl& edit;
    void SetText(const std::string& text) const
    {
        ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Key(UINT vk) const { ::SendMessage(edit.m_hWnd, WM_KEYDOWN, vk, 0); }
    void Type(const std::string& text) const
    {
        for (unsigned char ch : text)
            ::SendMessage(edit.m_hWnd, WM_CHAR, ch, 0);
    }
};

class EditPaintTest : public EditWindowTest {
protected:
    // Reads the client area from the screen row by row, in the same order as FreshPaintPixels, so
    // that equal indices are the same pixel.
    std::vector<COLORREF> ScreenPixels()
    {
        CRect client;
        edit.GetClientRect(&client);
        POINT origin{0, 0};
        ::ClientToScreen(edit.m_hWnd, &origin);
        const auto& screen = tw::display::Display::Instance().GetScreen();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                pixels.push_back(screen.PixelColor(origin.x + x, origin.y + y));
        return pixels;
    }

    std::vector<COLORREF> FreshPaintPixels()
    {
        CRect client;
        edit.GetClientRect(&client);
        CDC canvas;
        CBitmap bitmap;
        EXPECT_TRUE(canvas.Attach(::CreateCompatibleDC(nullptr)));
        EXPECT_TRUE(bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
        // Keeps the bitmap that was selected before and puts it back before returning, so the new
        // bitmap is no longer selected into the canvas.
        CBitmap* pOld = canvas.SelectObject(&bitmap);
        edit.PaintClient(&canvas);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                pixels.push_back(canvas.GetPixel(x, y));
        canvas.SelectObject(pOld);
        return pixels;
    }
};

struct RepaintCase {
    const char* name;
    std::function<void(const EditDriver&)> before;  // then painted
    std::function<void(const EditDriver&)> change;  // then painted as the loop paints
};

class EditRepaint : public EditPaintTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(EditRepaint, TheScreenHoldsWhatAWholeFreshPaintGives)
{
    const RepaintCase& c = GetParam();
    const EditDriver driver{edit};
    // The first state is painted and its messages are pumped, so the kept bitmap holds the earlier
    // paint before the change.
    c.before(driver);
    ::UpdateWindow(edit.m_hWnd);
    Pump();
    c.change(driver);
    // After the change, pumping and UpdateWindow let every pending paint reach the screen. Hiding
    // the caret keeps its blink out of the comparison.
    Pump();
    ::UpdateWindow(edit.m_hWnd);
    ::HideCaret(edit.m_hWnd);
    const std::vector<COLORREF> screen = ScreenPixels();
    const std::vector<COLORREF> fresh = FreshPaintPixels();
    ASSERT_EQ(fresh.size(), screen.size());
    CRect client;
    edit.GetClientRect(&client);
    // Counts the pixels that differ and remembers the first one. Its index is turned into x and y
    // by the client width, so with width 400, index 810 is (10, 2).
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
        if (fresh[i] != screen[i] && differing++ == 0)
            first = i;
    }
    EXPECT_EQ(0u, differing) << "first at (" << first % client.Width() << ", " << first / client.Width() << ")";
}

const std::string kTwoLines = "select name, id from sysobjects\nwhere type = 'U' -- user tables";

INSTANTIATE_TEST_SUITE_P(
    Changes, EditRepaint,
    ::testing::Values(
        RepaintCase{"Grown", [](const EditDriver& t) { t.SetText(kTwoLines); },
                    [](const EditDriver& t) { t.edit.MoveWindow(0, 0, 560, 300); }},
        RepaintCase{"Shrunk", [](const EditDriver& t) { t.SetText(kTwoLines); },
                    [](const EditDriver& t) { t.edit.MoveWindow(0, 0, 230, 90); }},
        RepaintCase{"TextReplacedByShorter", [](const EditDriver& t) { t.SetText(kTwoLines + "\n" + kTwoLines); },
                    [](const EditDriver& t) { t.SetText("go"); }},
        RepaintCase{"Typed", [](const EditDriver& t) { t.SetText("select 1"); },
                    [](const EditDriver& t) {
                        t.Key(VK_END);
                        t.Type(", 2");
                    }},
        RepaintCase{"LongLineToItsEnd", [](const EditDriver& t) { t.SetText(SelectOfColumns(200)); },
                    [](const EditDriver& t) { t.Key(VK_END); }},
        RepaintCase{"LongLineBackHome",
                    [](const EditDriver& t) {
                        t.SetText(SelectOfColumns(200));
                        t.Key(VK_END);
                    },
                    [](const EditDriver& t) { t.Key(VK_HOME); }}),
    [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ktvp_window_test
