/*
 * Exercises GDI text on a Canvas: font creation and metrics, extents, drawing with TextOut,
 * ExtTextOut and TabbedTextOut, alignment, font enumeration, and repeat drawing of the same runs.
 * TextFixture selects a 13-pixel face, the ink colour and transparent background mode in SetUp,
 * and restores the previous font in TearDown. Tests that select another font put the fixture's
 * font (or a stock one) back before deleting theirs, so a DC never keeps a deleted font selected.
 * Checks read pixels back through BoundsOfNot, Count and At, and treat any pixel other than
 * kTextPaper as drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GdiTestCanvas.h"

using gditest::Canvas;

namespace {

// The colour every check compares against: any pixel that differs is counted as ink.
constexpr COLORREF kTextPaper = RGB(255, 255, 255);
// The ink has a zero green channel, so an anti-aliased edge pixel's green value shows how far it
// blends toward the paper; the repeat-drawing test digitises that value.
constexpr COLORREF kTextInk = RGB(0, 0, 160);

// Escapement is passed as both escapement and orientation, so the glyphs turn with the baseline. A
// negative height asks for the characters' own height; a positive one asks for the whole cell.
HFONT MakeTextFont(int height, const char* face, int escapement = 0, int weight = FW_NORMAL, bool underline = false)
{
    return CreateFont(height, 0, escapement, escapement, weight, FALSE, underline, FALSE, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

}  // namespace

// A canvas with a font selected and transparent text in one colour.
class TextFixture : public ::testing::Test {
protected:
    // A 200x120 surface; several tests compare 200 * 120 pixels or scan its full width and height.
    Canvas canvas{200, 120};
    HFONT font = MakeTextFont(-13, "Tahoma");
    // Holds whatever font the DC had before SetUp, so TearDown can select it back.
    HGDIOBJ oldFont = nullptr;

    void SetUp() override
    {
        oldFont = SelectObject(canvas.Dc(), font);
        SetTextColor(canvas.Dc(), kTextInk);
        SetBkMode(canvas.Dc(), TRANSPARENT);
    }
    // Restoring the old font first means the fixture font is no longer selected when it is
    // deleted.
    void TearDown() override
    {
        SelectObject(canvas.Dc(), oldFont);
        DeleteObject(font);
    }
    // Uses strlen, so it cannot measure text with an embedded NUL; the NUL test calls
    // GetTextExtentPoint32 directly with an explicit length.
    SIZE Extent(const char* text)
    {
        SIZE size{};
        GetTextExtentPoint32(canvas.Dc(), text, int(std::strlen(text)), &size);
        return size;
    }
    // RECTs here are edge-exclusive on right and bottom, so the ink bounds may touch the outer
    // rectangle's right and bottom values but not pass them.
    static bool Inside(const RECT& inner, const RECT& outer)
    {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }
};

TEST_F(TextFixture, MetricsFollowTheRequestedHeight)
{
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.Dc(), &tm));
    // The cell height minus internal leading is the character height, which the negative request
    // fixes at exactly 13.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13);  // negative height: the characters' own height
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);

    // A positive height of 16 asks for the whole cell, which may come out a little smaller (14 to
    // 16) but never taller.
    HFONT cell = MakeTextFont(16, "Arial");
    SelectObject(canvas.Dc(), cell);
    GetTextMetrics(canvas.Dc(), &tm);
    EXPECT_LE(tm.tmHeight, 16);  // positive height: the whole cell
    EXPECT_GE(tm.tmHeight, 14);
    // The fixture font goes back in before the cell font is deleted.
    SelectObject(canvas.Dc(), font);
    DeleteObject(cell);
}

TEST_F(TextFixture, ExtentsAddUpPerCharacter)
{
    const SIZE whole = Extent("Select");
    int widths[6] = {};
    int sum = 0;
    for (int i = 0; i < 6; ++i) {
        // Passing the same character as first and last fetches a single advance width.
        ASSERT_TRUE(GetCharWidth32(canvas.Dc(), UINT("Select"[i]), UINT("Select"[i]), &widths[i]));
        sum += widths[i];
    }
    // The run's width equals the plain sum of its characters' widths, so no kerning or spacing is
    // applied between them.
    EXPECT_EQ(whole.cx, sum);
    EXPECT_EQ(Extent("").cx, 0);
    EXPECT_GT(Extent("WWW").cx, Extent("iii").cx);

    int fit = 0;
    int partial[6] = {};
    SIZE size{};
    // With room for one pixel less than the whole run, only five characters fit; the partial array
    // is still filled for all six, ending at the full width.
    ASSERT_TRUE(GetTextExtentExPoint(canvas.Dc(), "Select", 6, whole.cx - 1, &fit, partial, &size));
    EXPECT_EQ(fit, 5);
    EXPECT_EQ(partial[5], whole.cx);
    EXPECT_EQ(partial[0], widths[0]);

    // UTF-8 characters are measured whole.
    EXPECT_GT(Extent("é").cx, 0);
    // The literal is two UTF-8 bytes, yet it measures as one character of the same width as "e".
    EXPECT_EQ(Extent("é").cx, Extent("e").cx);

    // Two extra pixels per character over six characters adds 12 pixels.
    SetTextCharacterExtra(canvas.Dc(), 2);
    EXPECT_EQ(Extent("Select").cx, whole.cx + 12);
}

TEST_F(TextFixture, TextLandsInsideItsExtentInTheTextColour)
{
    ASSERT_TRUE(TextOut(canvas.Dc(), 20, 30, "Hello", 5));
    const SIZE size = Extent("Hello");
    const RECT ink = canvas.BoundsOfNot(kTextPaper);
    EXPECT_TRUE(Inside(ink, RECT{20, 30, 20 + size.cx, 30 + size.cy}));
    // The first ink lies within 2 pixels of the start and the last within 3 pixels of the extent's
    // end, allowing for side bearings.
    EXPECT_LE(ink.left, 22);
    EXPECT_GE(ink.right, 20 + size.cx - 3);
    // Exact ink pixels only appear where a stem fully covers a pixel; blended edges do not count.
    EXPECT_GT(canvas.Count(kTextInk), 10);  // stems are fully covered
}

// A NUL inside a run is no end of it: it shows as a box holding its code, as
// other control characters do, as wide as theirs, and the text after it is
// drawn where the extent says.
TEST_F(TextFixture, ANulInARunShowsAsABoxWithItsCodeAndTheRestIsDrawn)
{
    // An explicit length keeps the NUL as the third of five characters.
    const std::string withNul("ab\0cd", 5);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(canvas.Dc(), withNul.data(), 5, &size));
    // The run is measured against the same text with U+0001 in place of the NUL, so the NUL's box
    // must be exactly as wide as that control character's.
    EXPECT_EQ(size.cx, Extent("ab\x01" "cd").cx) << "the box as wide as another control character's";
    EXPECT_GT(size.cx, Extent("abcd").cx + Extent("a").cx / 2);
    ASSERT_TRUE(TextOut(canvas.Dc(), 20, 30, withNul.data(), 5));
    const RECT ink = canvas.BoundsOfNot(kTextPaper);
    EXPECT_GE(ink.right, 20 + size.cx - 3) << "the text after the NUL is drawn";
    // The box itself is drawn, and reads otherwise than U+0001's.
    const int boxLeft = 20 + Extent("ab").cx;
    const int boxRight = 20 + size.cx - Extent("cd").cx;
    // A second canvas set up like the fixture draws the U+0001 version, so the two boxes can be
    // compared pixel by pixel.
    Canvas other{200, 120};
    SelectObject(other.Dc(), font);
    SetTextColor(other.Dc(), kTextInk);
    SetBkMode(other.Dc(), TRANSPARENT);
    ASSERT_TRUE(TextOut(other.Dc(), 20, 30, "ab\x01" "cd", 5));
    int inked = 0;
    int differing = 0;
    // Only the box's columns are scanned, over the run's full height, so any difference comes from
    // the box and not from the letters around it.
    for (int y = 30; y < 30 + size.cy; ++y) {
        for (int x = boxLeft; x < boxRight; ++x) {
            inked += canvas.At(x, y) != kTextPaper;
            differing += canvas.At(x, y) != other.At(x, y);
        }
    }
    EXPECT_GT(inked, 10);
    EXPECT_GT(differing, 0) << "the box shows the code 0000, not 0001";
    // Selecting a stock font releases the fixture's font from the second canvas before TearDown
    // deletes it.
    SelectObject(other.Dc(), GetStockObject(SYSTEM_FONT));
}

TEST_F(TextFixture, AlignmentMovesTheTextAroundTheReferencePoint)
{
    const SIZE size = Extent("Hello");
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.Dc(), &tm);
    struct AlignCase {
        UINT align;
        RECT expected;  // the extent box for the reference point (100, 60)
    };
    // Each expected box is the extent placed around (100, 60) as the alignment says.
    const AlignCase cases[] = {
        {TA_LEFT | TA_TOP, {100, 60, 100 + size.cx, 60 + size.cy}},
        {TA_RIGHT | TA_TOP, {100 - size.cx, 60, 100, 60 + size.cy}},
        {TA_CENTER | TA_BOTTOM, {100 - size.cx / 2, 60 - size.cy, 100 - size.cx / 2 + size.cx, 60}},
        {TA_LEFT | TA_BASELINE, {100, 60 - tm.tmAscent, 100 + size.cx, 60 + tm.tmDescent}},
    };
    for (const AlignCase& c : cases) {
        // The canvas is refilled for each case because BoundsOfNot measures the whole surface.
        canvas.Fill(kTextPaper);
        SetTextAlign(canvas.Dc(), c.align);
        TextOut(canvas.Dc(), 100, 60, "Hello", 5);
        const RECT ink = canvas.BoundsOfNot(kTextPaper);
        EXPECT_TRUE(Inside(ink, c.expected)) << c.align << ": " << ink.left << "," << ink.top << "," << ink.right
                                             << "," << ink.bottom;
        // The ink must also start within 2 pixels of the expected left, so text shifted inside its
        // box would fail.
        EXPECT_LE(ink.left - c.expected.left, 2) << c.align;
    }
    // With TA_UPDATECP, TextOut ignores its (0, 0) arguments, draws at the current position and
    // then advances it by the run's width: 10 + cx.
    SetTextAlign(canvas.Dc(), TA_LEFT | TA_TOP | TA_UPDATECP);
    MoveToEx(canvas.Dc(), 10, 10, nullptr);
    TextOut(canvas.Dc(), 0, 0, "Hello", 5);
    POINT now{};
    GetCurrentPositionEx(canvas.Dc(), &now);
    EXPECT_EQ(now.x, 10 + size.cx);
}

TEST_F(TextFixture, OpaqueModeFillsTheExtentWithTheBackground)
{
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), RGB(255, 255, 0));
    TextOut(canvas.Dc(), 10, 10, "Hi", 2);
    const SIZE size = Extent("Hi");
    // Opaque mode fills exactly the extent box, so the drawn bounds end at the extent and both its
    // first and last pixels carry the background colour.
    EXPECT_EQ(canvas.BoundsOfNot(kTextPaper).right, 10 + size.cx);
    EXPECT_EQ(canvas.BoundsOfNot(kTextPaper).bottom, 10 + size.cy);
    EXPECT_EQ(canvas.At(10, 10), RGB(255, 255, 0));
    EXPECT_EQ(canvas.At(10 + size.cx - 1, 10 + size.cy - 1), RGB(255, 255, 0));
}

TEST_F(TextFixture, ExtTextOutClipsOpaquesAndSpacesCharacters)
{
    RECT box{10, 10, 40, 40};
    SetBkColor(canvas.Dc(), RGB(0, 255, 0));
    // Ten W's are far wider than the 30-pixel box; ETO_CLIPPED cuts them at x 40, and ETO_OPAQUE
    // fills the whole box, including the 2 pixels left of the text's start at x 12.
    ASSERT_TRUE(ExtTextOut(canvas.Dc(), 12, 12, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWWWWWW", 10, nullptr));
    const RECT drawn = canvas.BoundsOfNot(kTextPaper);
    EXPECT_EQ(drawn.left, 10);
    EXPECT_EQ(drawn.right, 40);
    // The bottom-left pixel of the box is below and left of the glyphs, so only the opaque fill
    // can colour it.
    EXPECT_EQ(canvas.At(10, 39), RGB(0, 255, 0));

    canvas.Fill(kTextPaper);
    // Each character advances 30 pixels, putting the three l's at 0, 30 and 60; a narrow last l
    // keeps the ink's right edge between 61 and 70.
    const INT spacing[3] = {30, 30, 30};
    ASSERT_TRUE(ExtTextOut(canvas.Dc(), 0, 50, 0, nullptr, "lll", 3, spacing));
    const RECT ink = canvas.BoundsOfNot(kTextPaper);
    EXPECT_GE(ink.right, 61);
    EXPECT_LE(ink.right, 70);
    // Each 'l' sits at its own 30-pixel step with paper between.
    EXPECT_EQ(canvas.BoundsOfNot(kTextPaper).left < 10, true);
    bool gap = true;
    // Column 20 lies between the first and second l, so it must stay paper across the run's rows.
    for (int y = 50; y < 70; ++y)
        if (canvas.At(20, y) != kTextPaper)
            gap = false;
    EXPECT_TRUE(gap);
}

TEST_F(TextFixture, VerticalTextRunsUpOrDownFromTheReferencePoint)
{
    const SIZE size = Extent("Vertical");
    // 900 and 2700 are tenths of a degree: a quarter turn each way.
    for (int escapement : {900, 2700}) {
        Canvas tall(120, 200);
        HFONT turned = MakeTextFont(-13, "Tahoma", escapement);
        SelectObject(tall.Dc(), turned);
        SetBkMode(tall.Dc(), TRANSPARENT);
        TextOut(tall.Dc(), 60, 100, "Vertical", 8);
        const RECT ink = tall.BoundsOfNot(kTextPaper);
        // Turned text is taller than it is wide, and at least as tall as the unturned run is wide,
        // less 4 pixels.
        EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left) << escapement;
        EXPECT_GE(ink.bottom - ink.top, size.cx - 4) << escapement;
        // At 900 the run rises from the reference point and its cell lies to the right of x 60; at
        // 2700 it descends and the cell lies to the left.
        if (escapement == 900) {
            EXPECT_LE(ink.bottom, 101);
            EXPECT_GE(ink.left, 60);
            EXPECT_LE(ink.right, 60 + size.cy);
        } else {
            EXPECT_GE(ink.top, 100);
            EXPECT_LE(ink.right, 60);
            EXPECT_GE(ink.left, 60 - size.cy);
        }
        // A stock font replaces the turned one before it is deleted; the tall canvas is rebuilt on
        // each pass.
        SelectObject(tall.Dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(turned);
    }
}

TEST_F(TextFixture, TabsStopAtTheGivenPositions)
{
    const INT stops[] = {60};
    // The return packs the width into the low word and the height into the high word; the stop at
    // 60 is counted from the tab origin at x 10, so "c" starts at x 70.
    const LONG extent = TabbedTextOut(canvas.Dc(), 10, 10, "ab\tc", 4, 1, stops, 10);
    const SIZE c = Extent("c");
    EXPECT_EQ(LOWORD(extent), 60 + c.cx);
    EXPECT_EQ(HIWORD(extent), Extent("a").cy);
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(canvas.Dc(), "ab\tc", 4, 1, stops)), 60 + c.cx);
    // Nothing between the end of "ab" and the stop.
    const SIZE ab = Extent("ab");
    // From just past "ab" to 2 pixels before the stop at x 70, the tab leaves nothing drawn.
    for (int x = 10 + ab.cx + 2; x < 68; ++x)
        for (int y = 10; y < 10 + c.cy; ++y)
            ASSERT_EQ(canvas.At(x, y), kTextPaper) << x << "," << y;
    EXPECT_NE(canvas.BoundsOfNot(kTextPaper).right, 0);
    const INT list[] = {30, 80};
    // With two stops, "a" moves to 30 and "b" to 80, so the width is 80 plus the width of "c";
    // this holds only while "a" and "b" each fit before the next stop.
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(canvas.Dc(), "a\tb\tc", 5, 2, list)), 80 + c.cx);
}

TEST_F(TextFixture, FaceNamesMapToInstalledFontsAndAreReportedAsAsked)
{
    char face[LF_FACESIZE] = {};
    ASSERT_GT(GetTextFace(canvas.Dc(), LF_FACESIZE, face), 0);
    // The face reported is the name that was asked for.
    EXPECT_STREQ(face, "Tahoma");
    HFONT mono = MakeTextFont(-12, "Courier New");
    SelectObject(canvas.Dc(), mono);
    // In a fixed-pitch face, four narrow letters measure the same as four wide ones.
    EXPECT_EQ(Extent("iiii").cx, Extent("WWWW").cx);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.Dc(), &tm);
    // In TEXTMETRIC this bit is set for variable-pitch fonts, so a clear bit confirms fixed pitch.
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    SelectObject(canvas.Dc(), font);
    DeleteObject(mono);
    LOGFONT lf{};
    // GetObject returns the LOGFONT as created, with the negative height and face name unchanged.
    ASSERT_EQ(GetObject(font, sizeof(lf), &lf), int(sizeof(lf)));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    FONTSIGNATURE sig{};
    EXPECT_EQ(GetTextCharsetInfo(canvas.Dc(), &sig, 0), ANSI_CHARSET);
}

TEST_F(TextFixture, EnumerationListsInstalledAndWindowsFaces)
{
    std::vector<std::string> seen;
    // The callback records each face and continues only for TrueType entries; a zero return stops
    // enumeration.
    auto collect = [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM lParam) -> int {
        auto* names = reinterpret_cast<std::vector<std::string>*>(lParam);
        names->push_back(lf->lfFaceName);
        return type == TRUETYPE_FONTTYPE ? 1 : 0;
    };
    // A result of 1 means every entry returned 1, so enumeration ran to its end and all listed
    // faces were TrueType.
    EXPECT_EQ(EnumFontFamilies(canvas.Dc(), nullptr, collect, LPARAM(&seen)), 1);
    auto has = [&](const char* name) { return std::find(seen.begin(), seen.end(), name) != seen.end(); };
    EXPECT_TRUE(has("Liberation Sans"));
    EXPECT_TRUE(has("Tahoma"));
    EXPECT_TRUE(has("MS Sans Serif"));
    EXPECT_TRUE(has("Courier New"));

    seen.clear();
    EnumFontFamilies(canvas.Dc(), "Tahoma", collect, LPARAM(&seen));
    // Naming a family lists each of its styles rather than the family once.
    EXPECT_EQ(seen.size(), 4u);  // its four styles
    seen.clear();
    EnumFontFamilies(canvas.Dc(), "No Such Face", collect, LPARAM(&seen));
    // An unknown name produces no callback at all.
    EXPECT_TRUE(seen.empty());

    int calls = 0;
    auto stopAtOnce = [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam) -> int {
        ++*reinterpret_cast<int*>(lParam);
        return 0;
    };
    // The first zero return ends enumeration, and that value is what EnumFontFamilies returns.
    EXPECT_EQ(EnumFontFamilies(canvas.Dc(), nullptr, stopAtOnce, LPARAM(&calls)), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextFixture, MarlettGlyphsAreDrawnInsideTheirCell)
{
    HFONT marlett = MakeTextFont(-16, "Marlett");
    SelectObject(canvas.Dc(), marlett);
    // The glyph cell is square: 16 pixels wide at a 16-pixel height.
    EXPECT_EQ(Extent("6").cx, 16);
    for (const char* glyph : {"0", "1", "2", "r", "s", "3", "4", "5", "6", "a", "o", "p", "h", "8"}) {
        canvas.Fill(kTextPaper);
        TextOut(canvas.Dc(), 40, 40, glyph, 1);
        const RECT ink = canvas.BoundsOfNot(kTextPaper);
        // Each glyph's ink must stay within the 16x16 cell drawn at (40, 40).
        EXPECT_TRUE(Inside(ink, RECT{40, 40, 56, 56})) << glyph;
        EXPECT_GT(canvas.Count(kTextInk), 3) << glyph;
    }
    // The down arrow points down: wider at its top than at its bottom.
    canvas.Fill(kTextPaper);
    TextOut(canvas.Dc(), 40, 40, "6", 1);
    const RECT ink = canvas.BoundsOfNot(kTextPaper);
    // Only exact-ink pixels are counted in the first and last inked rows, across the cell's 16
    // columns.
    int topRow = 0, bottomRow = 0;
    for (int x = 40; x < 56; ++x) {
        topRow += canvas.At(x, ink.top) == kTextInk;
        bottomRow += canvas.At(x, ink.bottom - 1) == kTextInk;
    }
    EXPECT_GT(topRow, bottomRow);
    SelectObject(canvas.Dc(), font);
    DeleteObject(marlett);
}

TEST_F(TextFixture, StockFontsHaveTheirFaces)
{
    char face[LF_FACESIZE] = {};
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    GetTextFace(canvas.Dc(), LF_FACESIZE, face);
    EXPECT_STREQ(face, "MS Shell Dlg");
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.Dc(), &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    GetTextMetrics(canvas.Dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(canvas.Dc(), font);
}

TEST_F(TextFixture, NonAntialiasedFontsDrawWholePixels)
{
    // NONANTIALIASED_QUALITY requests glyphs with no blended edge pixels.
    HFONT sharp = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Tahoma");
    SelectObject(canvas.Dc(), sharp);
    TextOut(canvas.Dc(), 10, 10, "Sharp edges", 11);
    EXPECT_GT(canvas.Count(kTextInk), 20);
    // Every pixel is either exact ink or exact paper, so the two counts add up to the whole
    // 200x120 surface.
    EXPECT_EQ(canvas.Count(kTextInk) + canvas.Count(kTextPaper), 200 * 120);
    SelectObject(canvas.Dc(), font);
    DeleteObject(sharp);
}

// Names that come to one installed family (and differ only in character set
// or quality) measure and draw alike at one size; size, weight and underline
// still tell fonts apart.
TEST_F(TextFixture, FacesOfOneFamilyMeasureAndDrawAlike)
{
    struct Case {
        int height;
        const char* face;
        BYTE charSet;
        BYTE quality;
        int weight;
        bool underline;
        // Whether this case must match case 0 in metrics, extent and every pixel.
        bool sameAsFirst;
    };
    const Case cases[] = {
        {15, "Tahoma", ANSI_CHARSET, DEFAULT_QUALITY, FW_NORMAL, false, true},
        {15, "Arial", DEFAULT_CHARSET, DEFAULT_QUALITY, FW_NORMAL, false, true},
        {15, "MS Shell Dlg", ANSI_CHARSET, PROOF_QUALITY, FW_NORMAL, false, true},
        {15, "Tahoma", DEFAULT_CHARSET, DRAFT_QUALITY, FW_NORMAL, false, true},
        {14, "Tahoma", ANSI_CHARSET, DEFAULT_QUALITY, FW_NORMAL, false, false},
        {15, "Tahoma", ANSI_CHARSET, DEFAULT_QUALITY, FW_BOLD, false, false},
        {15, "Arial", ANSI_CHARSET, DEFAULT_QUALITY, FW_NORMAL, true, false},
    };
    // Creates the case's font, records its metrics and run extent, draws the run, then reselects
    // the fixture font before deleting the new one and returns the whole canvas row by row.
    auto draw = [&](const Case& c, TEXTMETRIC& tm, SIZE& extent) {
        HFONT each = CreateFont(c.height, 0, 0, 0, c.weight, FALSE, c.underline, FALSE, c.charSet, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, c.quality, DEFAULT_PITCH, c.face);
        SelectObject(canvas.Dc(), each);
        GetTextMetrics(canvas.Dc(), &tm);
        extent = Extent("Hamburgefonts");
        canvas.Fill(kTextPaper);
        TextOut(canvas.Dc(), 2, 2, "Hamburgefonts", 13);
        SelectObject(canvas.Dc(), font);
        DeleteObject(each);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                pixels.push_back(canvas.At(x, y));
        return pixels;
    };
    TEXTMETRIC first{};
    SIZE firstExtent{};
    // Case 0 is drawn again inside the loop, so it must reproduce its own first picture exactly.
    const std::vector<COLORREF> firstPicture = draw(cases[0], first, firstExtent);
    ASSERT_GT(firstExtent.cx, 0);
    for (const Case& c : cases) {
        TEXTMETRIC tm{};
        SIZE extent{};
        const std::vector<COLORREF> picture = draw(c, tm, extent);
        // Sameness needs all of these at once: height, ascent, average and maximum widths, run
        // extent and the full picture.
        const bool same = tm.tmHeight == first.tmHeight && tm.tmAscent == first.tmAscent &&
                          tm.tmAveCharWidth == first.tmAveCharWidth && tm.tmMaxCharWidth == first.tmMaxCharWidth &&
                          extent.cx == firstExtent.cx && picture == firstPicture;
        EXPECT_EQ(same, c.sameAsFirst) << c.face << " " << c.height << " " << c.weight << " " << c.underline;
        // Each font reports the weight and underline it asked for, even where it otherwise draws
        // like case 0.
        EXPECT_EQ(tm.tmWeight, c.weight) << c.face;
        EXPECT_EQ(tm.tmUnderlined != 0, c.underline) << c.face;
    }
}

TEST_F(TextFixture, AGivenAverageWidthStretchesTheFaceAcross)
{
    const SIZE natural = Extent("Stretch me");
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.Dc(), &tm);
    // A nonzero width asks for twice the natural average character width at the same height.
    HFONT wide = CreateFont(-13, tm.tmAveCharWidth * 2, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    SelectObject(canvas.Dc(), wide);
    TEXTMETRIC wideMetrics{};
    GetTextMetrics(canvas.Dc(), &wideMetrics);
    EXPECT_EQ(wideMetrics.tmAveCharWidth, tm.tmAveCharWidth * 2);
    EXPECT_EQ(wideMetrics.tmHeight, tm.tmHeight);
    const SIZE stretched = Extent("Stretch me");
    // Doubling the average width roughly doubles the run, within 3 pixels.
    EXPECT_NEAR(stretched.cx, natural.cx * 2, 3);
    TextOut(canvas.Dc(), 0, 0, "Stretch me", 10);
    const RECT ink = canvas.BoundsOfNot(kTextPaper);
    // The drawn ink, not just the measurement, must stretch past one and a half times the natural
    // width.
    EXPECT_GT(ink.right, natural.cx * 3 / 2);
    EXPECT_LE(ink.right, stretched.cx + 2);
    SelectObject(canvas.Dc(), font);
    DeleteObject(wide);
}

// The same short runs are measured and drawn again and again by repaints: a
// run in one font never stands in for the same text in another, and a run
// drawn again, after thousands of others, looks and measures as it did.
TEST_F(TextFixture, ARunDrawnAgainMatchesItsFirstDrawingInEachFont)
{
    struct Variant {
        const char* name;
        HFONT font;
    };
    const Variant variants[] = {
        {"Tahoma 13", MakeTextFont(-13, "Tahoma")},
        {"Tahoma 13 bold", MakeTextFont(-13, "Tahoma", 0, FW_BOLD)},
        {"Tahoma 13 underlined", MakeTextFont(-13, "Tahoma", 0, FW_NORMAL, true)},
        {"Tahoma 20", MakeTextFont(-20, "Tahoma")},
        {"Courier New 13", MakeTextFont(-13, "Courier New")},
    };
    const char* const run = "c123 Wide";
    // Draws the run into a freshly filled canvas and encodes it as one character per pixel: '.'
    // for paper, otherwise the green channel divided by 26 as a digit, so 0 gives '0' and 255
    // gives '9'. Anti-aliasing levels are therefore part of the comparison.
    auto draw = [&](HFONT font, std::string& picture, SIZE& extent, int& boundaryTotal) {
        canvas.Fill(kTextPaper);
        SelectObject(canvas.Dc(), font);
        TextOut(canvas.Dc(), 4, 4, run, int(std::strlen(run)));
        picture.clear();
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                picture += canvas.At(x, y) == kTextPaper ? '.' : char('0' + GetGValue(canvas.At(x, y)) / 26);
        extent = Extent(run);
        // Measured character by character, apart from the whole run's extent.
        std::vector<int> dx(std::strlen(run));
        SIZE ignored{};
        // A zero maximum with no fit pointer only fills the cumulative widths; the last one must
        // equal the run's extent, tying per-character measurement to whole-run measurement.
        GetTextExtentExPoint(canvas.Dc(), run, int(dx.size()), 0, nullptr, dx.data(), &ignored);
        boundaryTotal = dx.back();
    };
    std::vector<std::string> first(std::size(variants));
    for (size_t i = 0; i < std::size(variants); ++i) {
        SIZE extent{};
        int total = 0;
        draw(variants[i].font, first[i], extent, total);
        EXPECT_EQ(total, extent.cx) << variants[i].name;
        // No two fonts may draw the run alike, so a drawing reused from one font for another would
        // show up.
        for (size_t j = 0; j < i; ++j)
            EXPECT_TRUE(first[j] != first[i]) << variants[j].name << " and " << variants[i].name << " look alike";
    }

    // Enough other runs to outgrow anything kept of the first drawings.
    auto expectAsFirst = [&](size_t v, const char* when) {
        std::string picture;
        SIZE extent{};
        int total = 0;
        draw(variants[v].font, picture, extent, total);
        EXPECT_TRUE(first[v] == picture) << variants[v].name << ", drawn again " << when;
        EXPECT_EQ(total, extent.cx) << variants[v].name;
    };
    // 12,000 distinct runs, each drawn and measured once, to push the variants' first drawings out
    // of anything that keeps them.
    for (int i = 0; i < 12000; ++i) {
        const std::string other = "r" + std::to_string(i);
        TextOut(canvas.Dc(), 4, 40, other.c_str(), int(other.size()));
        Extent(other.c_str());
        if (i == 6000) {
            // Counts down from the last variant to the first, checking them halfway through in
            // reverse order.
            for (size_t v = std::size(variants); v-- > 0;)
                expectAsFirst(v, "in the other order");
        }
    }
    for (size_t v = 0; v < std::size(variants); ++v)
        expectAsFirst(v, "after many other runs");
    // The fixture font goes back in before the variants are deleted.
    SelectObject(canvas.Dc(), font);
    for (const Variant& variant : variants)
        DeleteObject(variant.font);
}

// A run wider than any one drawing surface holds (a message line of
// thousands of characters) still draws: its start where it begins, and its
// end when the caller shifts the run left to show it, as a scrolled list does.
TEST_F(TextFixture, AVeryLongRunDrawsAtItsStartAndAtItsEnd)
{
    for (const int length : {100, 5000, 6000, 20000}) {
        SCOPED_TRACE(length);
        const std::string text(size_t(length), 'x');
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32(canvas.Dc(), text.c_str(), length, &size));
        // x 4 shows the run's start; 150 - cx places the run's end at x 150.
        for (const int x : {4, 150 - int(size.cx)}) {
            canvas.Fill(kTextPaper);
            ASSERT_TRUE(TextOut(canvas.Dc(), x, 10, text.c_str(), length));
            const RECT inked = canvas.BoundsOfNot(kTextPaper);
            ASSERT_LT(inked.left, inked.right) << "nothing drawn at x " << x;
            // A positive x checks that the ink starts within 2 pixels of it; otherwise the ink
            // must reach x 145, so the last characters appear.
            if (x > 0)
                EXPECT_LE(inked.left, x + 2);
            else
                EXPECT_GE(inked.right, 145) << "the run's last characters";
            // A run shifted left must stop by x 152, within 2 pixels of its end.
            if (x < 0) {
                EXPECT_LE(inked.right, 152) << "nothing past the run's end";
            }
        }
    }
}
