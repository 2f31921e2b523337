// The visual-style library as programs find it: through LoadLibrary and
// GetProcAddress, answering the blue scheme of the standard style.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/gdi/uxtheme.h"
#include "platform/win32/kernel/Modules.h"
#include "tests/platform/win32/gdi/GdiTestCanvas.h"

namespace {

// Looks up an export by name and returns it typed as the header's declaration; the lookup result
// passes through a plain function pointer type before the final cast. A name that is not exported
// gives null, which the tests check before calling.
template <class Fn>
Fn Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Each test loads the library by name and frees it afterwards, reaching every call only through
// GetProcAddress.
class ThemeCallsTest : public testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibrary("UxTheme.dll");
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }
    HMODULE module = nullptr;
};

// Copies a null-terminated WCHAR string so EXPECT_EQ compares contents, not pointers; this file
// passes u"" literals where WCHAR strings are expected.
std::u16string Text(const WCHAR* text)
{
    return std::u16string(text);
}

TEST_F(ThemeCallsTest, TheCurrentThemeIsTheStandardStyleInItsBlueScheme)
{
    auto getName = Export<decltype(&GetCurrentThemeName)>(module, "GetCurrentThemeName");
    ASSERT_NE(getName, nullptr);
    WCHAR file[MAX_PATH] = {}, color[64] = {}, size[64] = {};
    ASSERT_EQ(getName(file, MAX_PATH, color, 64, size, 64), S_OK);
    const std::u16string path = Text(file);
    // When the path holds no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole
    // path is compared.
    EXPECT_EQ(path.substr(path.rfind(u'\\') + 1), u"Luna.msstyles");
    EXPECT_EQ(Text(color), u"NormalColor");
    EXPECT_EQ(Text(size), u"NormalSize");
    // Buffers may be left out; a short one is refused.
    EXPECT_EQ(getName(nullptr, 0, color, 64, nullptr, 0), S_OK);
    // Five characters cannot hold the scheme name plus its terminator, so the whole call is
    // refused.
    EXPECT_EQ(getName(file, MAX_PATH, color, 5, size, 64), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(ThemeCallsTest, OnlyTheClassesWithThemeDataOpen)
{
    auto open = Export<decltype(&OpenThemeData)>(module, "OpenThemeData");
    auto close = Export<decltype(&CloseThemeData)>(module, "CloseThemeData");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    const struct {
        const WCHAR* list;
        bool opens;
    } cases[] = {{u"BUTTON", true}, {u"window", true}, {u"ExplorerBar", true}, {u"TOOLBAR", false},
                 {u"PROGRESS", false}, {u"TOOLBAR;Button", true}, {u"", false}};
    for (const auto& c : cases) {
        HTHEME theme = open(nullptr, c.list);
        EXPECT_EQ(theme != nullptr, c.opens) << std::string(Text(c.list).begin(), Text(c.list).end());
        if (theme) {
            EXPECT_EQ(close(theme), S_OK);
        }
    }
    // A list that resolves to the button class yields the same handle as asking for it directly,
    // so handles are per class rather than per call.
    EXPECT_EQ(open(nullptr, u"BUTTON"), open(nullptr, u"TOOLBAR;BUTTON"));
    // A value not obtained from OpenThemeData is refused with E_HANDLE.
    EXPECT_EQ(close(reinterpret_cast<HTHEME>(0x1234)), E_HANDLE);
}

TEST_F(ThemeCallsTest, ColoursComeFromTheSchemeAndUnknownOnesAreRefused)
{
    auto open = Export<decltype(&OpenThemeData)>(module, "OpenThemeData");
    auto color = Export<decltype(&GetThemeColor)>(module, "GetThemeColor");
    auto sysColor = Export<decltype(&GetThemeSysColor)>(module, "GetThemeSysColor");
    ASSERT_NE(color, nullptr);
    ASSERT_NE(sysColor, nullptr);
    HTHEME button = open(nullptr, u"BUTTON");
    HTHEME bar = open(nullptr, u"EXPLORERBAR");
    COLORREF value = 0;
    // Only the result is checked here; the next call overwrites value with the explorer bar part
    // 12's fill colour.
    EXPECT_EQ(color(button, BP_PUSHBUTTON, 0, TMT_ACCENTCOLORHINT, &value), S_OK);
    EXPECT_EQ(color(bar, 12, 0, TMT_FILLCOLOR, &value), S_OK);
    EXPECT_EQ(value, RGB(0, 73, 181));
    // A property the scheme has no value for, a wrong class, no handle, no out pointer.
    EXPECT_EQ(color(button, BP_PUSHBUTTON, 0, TMT_GRADIENTCOLOR1, &value), HRESULT_FROM_WIN32(1168));
    EXPECT_EQ(color(bar, BP_PUSHBUTTON, 0, TMT_ACCENTCOLORHINT, &value), HRESULT_FROM_WIN32(1168));
    EXPECT_EQ(color(nullptr, BP_PUSHBUTTON, 0, TMT_ACCENTCOLORHINT, &value), E_HANDLE);
    EXPECT_EQ(color(button, BP_PUSHBUTTON, 0, TMT_ACCENTCOLORHINT, nullptr), E_POINTER);
    // The scheme's selection blue and beige face; the system's own without a theme.
    EXPECT_EQ(sysColor(button, COLOR_MENUHILIGHT), RGB(49, 106, 197));
    EXPECT_EQ(sysColor(button, COLOR_BTNFACE), RGB(236, 233, 216));
    // Without a handle, and for indexes the scheme does not override, the system's own colour is
    // returned.
    EXPECT_EQ(sysColor(nullptr, COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(sysColor(button, COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(ThemeCallsTest, WithVisualStylesOffThereIsNoThemeAtAll)
{
    auto open = Export<decltype(&OpenThemeData)>(module, "OpenThemeData");
    auto getName = Export<decltype(&GetCurrentThemeName)>(module, "GetCurrentThemeName");
    // This switch is global; it is turned back on at the end because EXPECT does not stop the
    // test, so later tests still see styles enabled.
    tw::gdi::SetVisualStyles(false);
    WCHAR file[MAX_PATH] = {};
    EXPECT_EQ(open(nullptr, u"BUTTON"), nullptr);
    EXPECT_TRUE(FAILED(getName(file, MAX_PATH, nullptr, 0, nullptr, 0)));
    tw::gdi::SetVisualStyles(true);
    EXPECT_NE(open(nullptr, u"BUTTON"), nullptr);
}

TEST_F(ThemeCallsTest, PushButtonsAreDrawnAndOtherPartsSayTheyAreNot)
{
    auto open = Export<decltype(&OpenThemeData)>(module, "OpenThemeData");
    auto draw = Export<decltype(&DrawThemeBackground)>(module, "DrawThemeBackground");
    ASSERT_NE(draw, nullptr);
    HTHEME button = open(nullptr, u"BUTTON");
    // The green background marks every pixel the draw leaves alone, such as the rounded corner at
    // (0, 0).
    gditest::Canvas canvas(40, 20, RGB(0, 255, 0));
    const RECT rect{0, 0, 40, 20};
    ASSERT_EQ(draw(button, canvas.Dc(), BP_PUSHBUTTON, PBS_NORMAL, &rect, nullptr), S_OK);
    EXPECT_EQ(canvas.At(20, 0), RGB(0, 60, 116));   // the dark blue edge
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0));     // rounded corner
    EXPECT_EQ(canvas.At(20, 1), RGB(255, 255, 255));  // the light face at the top
    // The clip rectangle keeps the rest untouched.
    canvas.Fill(RGB(0, 255, 0));
    const RECT clip{0, 0, 10, 20};
    // The clip limits drawing to the first 10 columns: the disabled edge shows at x 5 and x 20
    // stays green.
    ASSERT_EQ(draw(button, canvas.Dc(), BP_PUSHBUTTON, PBS_DISABLED, &rect, &clip), S_OK);
    EXPECT_EQ(canvas.At(5, 0), RGB(201, 199, 186));
    EXPECT_EQ(canvas.At(20, 0), RGB(0, 255, 0));
    // Only push buttons are drawn; other parts and classes report E_NOTIMPL, and a null theme
    // gives E_HANDLE.
    EXPECT_EQ(draw(button, canvas.Dc(), BP_RADIOBUTTON, 1, &rect, nullptr), E_NOTIMPL);
    EXPECT_EQ(draw(open(nullptr, u"WINDOW"), canvas.Dc(), 1, 1, &rect, nullptr), E_NOTIMPL);
    EXPECT_EQ(draw(nullptr, canvas.Dc(), BP_PUSHBUTTON, 1, &rect, nullptr), E_HANDLE);
}

}  // namespace
