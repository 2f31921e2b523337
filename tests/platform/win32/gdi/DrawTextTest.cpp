/*
 * Tests the text drawing call's measuring, wrapping, alignment, prefix, ellipsis, tab and clipping
 * behaviour by reading pixels back from an off-screen test canvas. Before each test the fixture
 * selects a small font into the canvas's device context with a transparent background, and
 * afterwards it restores the previous font. Two helpers supply a string's pixel width and the
 * rectangle that DT_CALCRECT reports. Each test checks those measurements, or the bounds and
 * colours of drawn ink, against values built from the font's line height and text widths. Between
 * draws that are checked separately, the canvas is refilled with paper.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/gdi/TextEngine.h"

#include "GdiTestCanvas.h"

using gditest::Canvas;

namespace {

// The canvas is expected to start in this colour and is refilled with it; tests count or bound the
// pixels that differ from it.
constexpr COLORREF kDrawPaper = RGB(255, 255, 255);
// SetUp never changes the text colour, so the underline check relies on the device context's
// default text colour matching this value.
constexpr COLORREF kDrawInk = RGB(0, 0, 0);

}  // namespace

// A canvas with an 8-point face selected, transparent black text.
class DrawTextFixture : public ::testing::Test {
protected:
    Canvas canvas{300, 200};
    // A negative height asks for a character height of 11 logical units rather than a cell height.
    // The font is created during member initialisation, so it exists before SetUp selects it.
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = nullptr;
    // Filled from tmHeight in SetUp; every expected bottom below is a multiple or offset of it.
    int lineHeight = 0;

    void SetUp() override
    {
        old = SelectObject(canvas.Dc(), font);
        // Transparent mode leaves each glyph cell's background unpainted, so only glyph pixels
        // differ from paper and the ink bounds stay tight.
        SetBkMode(canvas.Dc(), TRANSPARENT);
        TEXTMETRIC tm{};
        GetTextMetrics(canvas.Dc(), &tm);
        lineHeight = tm.tmHeight;
    }
    void TearDown() override
    {
        // The old font must be selected back first, because a font still selected into a device
        // context should not be deleted.
        SelectObject(canvas.Dc(), old);
        DeleteObject(font);
    }
    int Width(const char* text)
    {
        SIZE size{};
        GetTextExtentPoint32(canvas.Dc(), text, int(std::strlen(text)), &size);
        return size.cx;
    }
    // r is taken by value, and DT_CALCRECT makes the call write the needed extent into it without
    // drawing anything. A length of -1 means the text is nul-terminated.
    RECT Calc(const char* text, RECT r, UINT format)
    {
        DrawText(canvas.Dc(), text, -1, &r, format | DT_CALCRECT);
        return r;
    }
};

TEST_F(DrawTextFixture, CalcRectMeasuresLinesWithoutDrawing)
{
    // Starting from an empty rectangle at (10,20), right grows to 10 plus the widest line's width
    // and bottom grows to 20 plus two line heights.
    RECT r = Calc("one\ntwo lines", RECT{10, 20, 10, 20}, DT_LEFT);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 10 + Width("two lines"));
    EXPECT_EQ(r.bottom, 20 + 2 * lineHeight);
    // All 60000 pixels must still be paper, which proves that measuring drew nothing.
    EXPECT_EQ(canvas.Count(kDrawPaper), 300 * 200);
    // Single line: line breaks are not lines.
    r = Calc("one\ntwo", RECT{0, 0, 0, 0}, DT_SINGLELINE);
    EXPECT_EQ(r.bottom, lineHeight);
    EXPECT_EQ(r.right, Width("onetwo"));
    // "\r\n" is one break.
    r = Calc("a\r\nb", RECT{0, 0, 0, 0}, 0);
    EXPECT_EQ(r.bottom, 2 * lineHeight);
}

TEST_F(DrawTextFixture, WordBreakWrapsAtSpacesWithinTheWidth)
{
    // Two pixels of slack let each two-word pair fit on a line while a third word does not, which
    // gives exactly two lines.
    const int width = std::max(Width("alpha beta"), Width("gamma delta")) + 2;
    RECT r = Calc("alpha beta gamma delta", RECT{0, 0, width, 0}, DT_WORDBREAK);
    EXPECT_EQ(r.bottom, 2 * lineHeight);
    EXPECT_LE(r.right, width);
    // A word wider than the line stays whole unless it is edit-control text.
    const int narrow = Width("abc");
    // narrow is only three letters wide, yet the word is not split without DT_EDITCONTROL, so it
    // stays as one full-width line.
    r = Calc("abcdefghij", RECT{0, 0, narrow, 0}, DT_WORDBREAK);
    EXPECT_EQ(r.bottom, lineHeight);
    EXPECT_EQ(r.right, Width("abcdefghij"));
    r = Calc("abcdefghij", RECT{0, 0, narrow, 0}, DT_WORDBREAK | DT_EDITCONTROL);
    // With DT_EDITCONTROL the word breaks between characters; ten letters in lines of at most
    // about three need three or more lines.
    EXPECT_GE(r.bottom, 3 * lineHeight);
    EXPECT_LE(r.right, narrow);
}

TEST_F(DrawTextFixture, EditControlLeavesOutAPartlyVisibleLastLine)
{
    // One pixel short of two lines, so the second line is only partly visible.
    RECT r{0, 0, 300, lineHeight * 2 - 1};
    DrawText(canvas.Dc(), "first\nsecond", -1, &r, DT_EDITCONTROL);
    EXPECT_LE(canvas.BoundsOfNot(kDrawPaper).bottom, lineHeight);
    canvas.Fill(kDrawPaper);
    DrawText(canvas.Dc(), "first\nsecond", -1, &r, 0);
    EXPECT_GT(canvas.BoundsOfNot(kDrawPaper).bottom, lineHeight);
    // Without DT_EDITCONTROL the second line is drawn but clipped at the rectangle's bottom edge.
    EXPECT_LE(canvas.BoundsOfNot(kDrawPaper).bottom, lineHeight * 2 - 1);  // clipped to the rectangle
}

TEST_F(DrawTextFixture, AlignmentPlacesSingleLines)
{
    const int width = Width("Centre");
    struct AlignCase {
        UINT format;
        int left;
        int top;
    };
    const RECT box{20, 10, 220, 90};
    // The box is 200 by 80 pixels. For example, a 40-pixel word gives a centred left edge of 20 +
    // 80 = 100.
    const AlignCase cases[] = {
        {DT_SINGLELINE, 20, 10},
        {DT_SINGLELINE | DT_CENTER, 20 + (200 - width) / 2, 10},
        {DT_SINGLELINE | DT_RIGHT, 220 - width, 10},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, 20 + (200 - width) / 2, 10 + (80 - lineHeight) / 2},
        {DT_SINGLELINE | DT_BOTTOM, 20, 90 - lineHeight},
    };
    for (const AlignCase& c : cases) {
        canvas.Fill(kDrawPaper);
        RECT r = box;
        const int height = DrawText(canvas.Dc(), "Centre", -1, &r, c.format);
        const RECT ink = canvas.BoundsOfNot(kDrawPaper);
        EXPECT_GE(ink.left, c.left) << c.format;
        // Two pixels of slack allow for glyph ink that starts slightly right of its cell's origin.
        EXPECT_LE(ink.left, c.left + 2) << c.format;
        EXPECT_GE(ink.top, c.top) << c.format;
        EXPECT_LE(ink.bottom, c.top + lineHeight) << c.format;
        // The return value counts from the box top. For DT_BOTTOM that is 90 - lineHeight - 10 +
        // lineHeight = 80, and for top-aligned cases it is simply lineHeight.
        EXPECT_EQ(height, c.top - 10 + lineHeight) << c.format;
    }
}

TEST_F(DrawTextFixture, PrefixesAreUnderlinedUnlessTurnedOff)
{
    RECT calc = Calc("&File", RECT{0, 0, 0, 0}, DT_SINGLELINE);
    // A single ampersand is dropped from the measured text, while a doubled one shows as one
    // ampersand.
    EXPECT_EQ(calc.right, Width("File"));
    calc = Calc("Save && Exit", RECT{0, 0, 0, 0}, DT_SINGLELINE);
    EXPECT_EQ(calc.right, Width("Save & Exit"));
    calc = Calc("&File", RECT{0, 0, 0, 0}, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(calc.right, Width("&File"));

    TEXTMETRIC tm{};
    GetTextMetrics(canvas.Dc(), &tm);
    // The row one pixel below the baseline of text drawn with its top at y = 10.
    const int underlineY = 10 + tm.tmAscent + 1;
    auto underlined = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            if (canvas.At(x, underlineY) != kDrawInk)
                return false;
        return true;
    };
    RECT r{10, 10, 200, 40};
    DrawText(canvas.Dc(), "&File", -1, &r, DT_SINGLELINE);
    // Only the letter after the ampersand is underlined, not the letter that follows it.
    EXPECT_TRUE(underlined(10, 10 + Width("F")));
    EXPECT_FALSE(underlined(10 + Width("F"), 10 + Width("Fi")));

    canvas.Fill(kDrawPaper);
    DrawText(canvas.Dc(), "&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_FALSE(underlined(10, 10 + Width("F")));
    // DT_HIDEPREFIX hides the underline but still draws the text.
    EXPECT_NE(canvas.Count(kDrawPaper), 300 * 200);

    canvas.Fill(kDrawPaper);
    DrawText(canvas.Dc(), "&File", -1, &r, DT_SINGLELINE | DT_PREFIXONLY);
    EXPECT_TRUE(underlined(10, 10 + Width("F")));
    // DT_PREFIXONLY draws only the underline, so the topmost ink is the underline row.
    EXPECT_EQ(canvas.BoundsOfNot(kDrawPaper).top, underlineY);
}

TEST_F(DrawTextFixture, EllipsesShortenTextThatDoesNotFit)
{
    const char* text = "A rather long caption for a narrow column";
    const int width = Width("A rather long");
    RECT r = Calc(text, RECT{0, 0, width, 0}, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(r.right, width);
    EXPECT_GE(r.right, width - Width("WW") - Width("..."));

    char buffer[64];
    std::strcpy(buffer, text);
    RECT box{0, 0, width, 30};
    // DT_MODIFYSTRING writes the shortened text back into the buffer, which must have room for the
    // result; 64 bytes holds the 41-character caption and its nul.
    DrawTextEx(canvas.Dc(), buffer, -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    const std::string shortened = buffer;
    ASSERT_GE(shortened.size(), 4u);
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
    // rfind with position 0 checks that the kept text is a prefix of the original.
    EXPECT_EQ(std::string(text).rfind(shortened.substr(0, shortened.size() - 3), 0), 0u);
    EXPECT_LE(Width(buffer), width);

    // A path keeps its last part.
    std::strcpy(buffer, "C:\\Program Files\\Tarnwick\\data\\PosImg.dat");
    // The width fits the drive, a stub of the first folder, the ellipsis and the file name, plus
    // two pixels of slack.
    const int pathWidth = Width("C:\\Prog...\\PosImg.dat") + 2;
    RECT pathBox{0, 0, pathWidth, 30};
    DrawTextEx(canvas.Dc(), buffer, -1, &pathBox, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    const std::string path = buffer;
    EXPECT_NE(path.find("...\\PosImg.dat"), std::string::npos) << path;
    EXPECT_EQ(path.rfind("C:\\", 0), 0u) << path;
    EXPECT_LE(Width(buffer), pathWidth);

    // Text that fits is left alone.
    std::strcpy(buffer, "short");
    RECT wide{0, 0, 300, 30};
    DrawTextEx(canvas.Dc(), buffer, -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    EXPECT_STREQ(buffer, "short");
}

// A line of megabytes with an ellipsis draws as a short line of the same
// start does, and only about as much of it as the box can hold is laid out.
TEST_F(DrawTextFixture, AHugeLineIsShortenedWithoutLayingItOutWhole)
{
    // 500000 repetitions of six bytes make a 3,000,000-byte line.
    std::string huge;
    for (int i = 0; i < 500000; ++i)
        huge += "ab cd ";
    // The first 600 characters are already far wider than the 120-pixel box, so both draws should
    // end at the same ellipsis.
    const std::string start = huge.substr(0, 600);
    RECT box{0, 0, 120, 30};
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    DrawText(canvas.Dc(), start.data(), int(start.size()), &box, format);
    std::vector<COLORREF> expected;
    // Capturing 130 columns, ten past the box edge, also catches any drawing to the right of the
    // box.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 130; ++x)
            expected.push_back(canvas.At(x, y));
    ASSERT_NE(canvas.BoundsOfNot(kDrawPaper).right, 0) << "the short line draws";

    canvas.Fill(kDrawPaper);
    auto& engine = tw::gdi::TextEngine::Instance();
    engine.TakeLongestLaidOut();
    DrawText(canvas.Dc(), huge.data(), int(huge.size()), &box, format);
    // The value read before drawing is discarded; the value read afterwards must stay under 65536
    // characters, far less than the 3 MB line.
    EXPECT_LT(engine.TakeLongestLaidOut(), size_t(64 * 1024));
    int differing = 0;
    for (int y = 0, i = 0; y < 30; ++y)
        for (int x = 0; x < 130; ++x, ++i)
            differing += canvas.At(x, y) != expected[size_t(i)];
    EXPECT_EQ(differing, 0);
}

TEST_F(DrawTextFixture, ModifyStringNeverWritesPastTheCallersText)
{
    // Two characters cannot take an ellipsis in place.
    char buffer[3] = {'W', 'W', 0};
    RECT tiny{0, 0, 3, 20};
    DrawTextEx(canvas.Dc(), buffer, 2, &tiny, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    EXPECT_EQ(buffer[2], 0);
}

TEST_F(DrawTextFixture, TabsExpandToEightAverageCharacters)
{
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.Dc(), &tm);
    RECT r = Calc("a\tb", RECT{0, 0, 0, 0}, DT_SINGLELINE | DT_EXPANDTABS);
    // The tab advances to 8 average character widths, and then "b" follows.
    EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + Width("b"));
    // DT_TABSTOP takes the tab size from the high byte, so it cannot measure.
    RECT box{0, 0, 300, 40};
    // The value 4 placed in bits 8 to 15 sets a tab stop every 4 average character widths.
    DrawText(canvas.Dc(), "a\tb", -1, &box, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    const RECT ink = canvas.BoundsOfNot(kDrawPaper);
    EXPECT_GE(ink.right, 4 * tm.tmAveCharWidth + 1);
    EXPECT_LE(ink.right, 4 * tm.tmAveCharWidth + Width("b"));
    for (int y = 0; y < 40; ++y)
        for (int x = Width("a") + 1; x < 4 * tm.tmAveCharWidth; ++x)
            ASSERT_EQ(canvas.At(x, y), kDrawPaper) << x << "," << y;
}

TEST_F(DrawTextFixture, ClipsToTheRectangleUnlessNoClip)
{
    RECT r{10, 10, 30, 30};
    // Ten W's are far wider than the 20-pixel box, so clipping has to stop the ink at x = 30.
    DrawText(canvas.Dc(), "WWWWWWWWWW", -1, &r, DT_SINGLELINE);
    EXPECT_LE(canvas.BoundsOfNot(kDrawPaper).right, 30);
    canvas.Fill(kDrawPaper);
    DrawText(canvas.Dc(), "WWWWWWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(canvas.BoundsOfNot(kDrawPaper).right, 30);
}
