/*
 * Checks the static colour arithmetic of CKtvPDrawManager (scaling, blending, HLS and HSV
 * conversion, smart mixing, setting bitmap pixels) against exact channel values, then its drawing
 * operations on a white 80 by 70 memory canvas. The KtvPDrawCanvas fixture brings up the global
 * data, selects a 32-bit DIB section into a DC and lends that DC to a CDC, so each test builds a
 * draw manager on that CDC and reads pixels back with GetPixel. Band reproduces the colour of one
 * of the 64 gradient bands, and PolygonStripsReference repaints an angled gradient as polygons so
 * it can be compared pixel by pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/win32/gdi/SystemColors.h"
#include "ui/frames/KtvPDrawManager.h"
#include "ui/frames/KtvPGlobalData.h"

namespace {

using DM = CKtvPDrawManager;

// --- colour arithmetic ----------------------------------------------------------------------------

TEST(KtvPColorMathTest, ScaleAndBlendGiveExactChannels)
{
    struct Case {
        COLORREF got;
        COLORREF expected;
    };
    // Scaling is by percent with channels clamped at 255 and truncated: 200 at 150% is 300, kept
    // at 255; 7 at 50% is 3. ScaleColorChannels lifts a zero channel by (factor - 1) * 255 (black
    // at 1.2 gives 51) and rounds (101 * 0.5 gives 51). BlendColors weights the first colour by
    // the percent: 255 * 25 / 100 = 63.75 gives 63.
    const Case cases[] = {
        {DM::ScaleColor(RGB(200, 100, 0), 150), RGB(255, 150, 0)},
        {DM::ScaleColor(RGB(200, 100, 7), 50), RGB(100, 50, 3)},
        {DM::ScaleColorChannels(RGB(0, 0, 0), 1.2, 1.2, 1.2), RGB(51, 51, 51)},
        {DM::ScaleColorChannels(RGB(100, 0, 250), 1.3, 0.5, 1.1), RGB(130, 0, 255)},
        {DM::ScaleColorChannels(RGB(101, 10, 0), 0.5, 0.97, 0.5), RGB(51, 10, 0)},
        {DM::ScaleColorChannels(RGB(200, 100, 0), 0.97), RGB(194, 97, 0)},
        {DM::BlendColors(RGB(255, 0, 0), RGB(0, 0, 255), 25), RGB(63, 0, 191)},
        {DM::BlendColors(RGB(10, 20, 30), RGB(110, 120, 130), 100), RGB(10, 20, 30)},
        {DM::BlendColors(RGB(10, 20, 30), RGB(110, 120, 130), 0), RGB(110, 120, 130)},
    };
    // The index is streamed so that a failure names the case that broke.
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(KtvPColorMathTest, HlsRoundTripsTruncateAsStored)
{
    struct Case {
        COLORREF in;
        double h, s, l;
        COLORREF back;
    };
    // RgbToHls gives hue as a fraction of a turn and saturation and lightness in 0..1; the last
    // two rows lose a unit per channel when converted back.
    const Case cases[] = {
        {RGB(255, 0, 0), 0.0, 1.0, 0.5, RGB(255, 0, 0)},
        {RGB(128, 128, 128), 0.0, 0.0, 128 / 255.0, RGB(128, 128, 128)},
        {RGB(0, 128, 255), 0.5830065359477123, 1.0, 0.5, RGB(0, 128, 255)},
        // Truncation toward zero loses a unit on the way back.
        {RGB(10, 36, 106), 0.6215277777777777, 0.8275862068965518, 0.22745098039215683, RGB(9, 36, 105)},
        {RGB(212, 208, 200), 0.1111111111111112, 0.1224489795918366, 0.807843137254902, RGB(211, 208, 200)},
    };
    for (const Case& c : cases) {
        // Starting from -5, an output the conversion never wrote cannot pass the checks against
        // the 0..1 values.
        double h = -5, s = -5, l = -5;
        DM::RgbToHls(c.in, &h, &s, &l);
        EXPECT_NEAR(h, c.h, 1e-9) << c.in;
        EXPECT_NEAR(s, c.s, 1e-9) << c.in;
        EXPECT_NEAR(l, c.l, 1e-9) << c.in;
        // HlsToRgb takes lightness before saturation, the reverse of the order in which RgbToHls
        // writes them.
        EXPECT_EQ(DM::HlsToRgb(h, l, s), c.back) << c.in;
    }
    EXPECT_EQ(DM::HlsToRgb(0, 0.5, 1), RGB(255, 0, 0));
    // With no saturation the hue is ignored and lightness 0.5 gives 127, since 127.5 is truncated.
    EXPECT_EQ(DM::HlsToRgb(0.3, 0.5, 0), RGB(127, 127, 127));
    // HlsToRgbDegrees takes the hue in degrees: 120 is green, and 240 at lightness 0.25 is blue at
    // 127.
    EXPECT_EQ(DM::HlsToRgbDegrees(0, 0.5, 1), RGB(255, 0, 0));
    EXPECT_EQ(DM::HlsToRgbDegrees(120, 0.5, 1), RGB(0, 255, 0));
    EXPECT_EQ(DM::HlsToRgbDegrees(240, 0.25, 1), RGB(0, 0, 127));
    EXPECT_EQ(DM::HlsToRgbDegrees(77, 0.5, 0), RGB(127, 127, 127));
}

TEST(KtvPColorMathTest, HsvRoundTripsAndSpecialHues)
{
    struct Case {
        COLORREF in;
        double h, s, v;
    };
    // RgbToHsv gives hue in degrees and saturation and value in 0..1; each row converts back to
    // exactly the colour it started from.
    const Case cases[] = {
        {RGB(255, 0, 0), 0.0, 1.0, 1.0},
        {RGB(10, 36, 106), 223.75, 0.9056603773584906, 0.4156862745098039},
        {RGB(255, 200, 0), 47.05882352941176, 1.0, 1.0},
        {RGB(0, 128, 255), 209.88235294117646, 1.0, 1.0},
        {RGB(212, 208, 200), 40.0, 0.0566037735849056, 0.8313725490196078},
        // A grey has hue 60 and no saturation; black has hue -1.
        {RGB(90, 90, 90), 60.0, 0.0, 90 / 255.0},
        {RGB(0, 0, 0), -1.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double h = -5, s = -5, v = -5;
        DM::RgbToHsv(c.in, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-9) << c.in;
        EXPECT_NEAR(s, c.s, 1e-9) << c.in;
        EXPECT_NEAR(v, c.v, 1e-9) << c.in;
        EXPECT_EQ(DM::HsvToRgb(h, s, v), c.in) << c.in;
    }
}

TEST(KtvPColorMathTest, HsvToRgbWrapsHuesOutsideOneTurn)
{
    struct Case {
        double hue;
        COLORREF expected;
    };
    // Hues a whole number of turns apart give the same colour: 420 is 60 (yellow) and -60 is 300
    // (magenta).
    const Case cases[] = {
        {360, RGB(255, 0, 0)}, {720, RGB(255, 0, 0)}, {420, RGB(255, 255, 0)},
        {-60, RGB(255, 0, 255)}, {-360, RGB(255, 0, 0)}, {359.99, RGB(255, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DM::HsvToRgb(c.hue, 1.0, 1.0), c.expected) << c.hue;
}

TEST(KtvPColorMathTest, SmartMixKeepsTheMixHueAndTheSecondValue)
{
    struct Case {
        COLORREF clr1, clr2;
        double lum;
        int k1, k2;
        COLORREF expected;
    };
    // The first two rows show the mix of red and blue at full and half luminance: magenta, then
    // 127 in each of its two channels. With weights of 1 and -1, or 0 and 0, the result is black.
    const Case cases[] = {
        {RGB(255, 0, 0), RGB(0, 0, 255), 1.0, 1, 1, RGB(255, 0, 255)},
        {RGB(255, 0, 0), RGB(0, 0, 255), 0.5, 1, 1, RGB(127, 0, 127)},
        {RGB(10, 36, 106), RGB(212, 208, 200), 1.2, 1, 3, RGB(244, 245, 247)},
        {RGB(255, 255, 255), RGB(10, 36, 106), 1.0, 3, 1, RGB(73, 83, 106)},
        {RGB(255, 255, 255), RGB(10, 36, 106), 1.0, 1, -1, RGB(0, 0, 0)},
        {RGB(255, 255, 255), RGB(10, 36, 106), 1.0, 0, 0, RGB(0, 0, 0)},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        EXPECT_EQ(DM::SmartMixColors(c.clr1, c.clr2, c.lum, c.k1, c.k2), c.expected) << "case " << i;
    }
}

TEST(KtvPColorMathTest, SetBitmapPixelStoresBottomUpAndIgnoresOutsidePoints)
{
    // Twelve words hold the 4 by 3 bitmap and the two words after them act as guards, so a write
    // past the end changes a word that should keep 0xDEADBEEF.
    std::vector<DWORD> bits(4 * 3 + 2, 0xDEADBEEF);  // two guard words past the end
    DWORD* pixels = bits.data();
    // Rows are stored bottom-up, so row 0 of a bitmap 3 rows high lands in stored row 2, at index
    // 2 * 4 + 1 = 9. The word holds red in its high byte, giving 0x112233.
    DM::SetBitmapPixel(pixels, 4, 3, 1, 0, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(pixels[2 * 4 + 1], 0x112233u);
    // Each point lies just outside one edge or far outside; none of them may change any word.
    for (POINT p : {POINT{-1, 0}, POINT{4, 0}, POINT{0, 3}, POINT{0, -1}, POINT{100, 100}})
        DM::SetBitmapPixel(pixels, 4, 3, p.x, p.y, RGB(1, 2, 3));
    int untouched = 0;
    for (DWORD w : bits)
        untouched += w == 0xDEADBEEF;
    // Exactly one word, the pixel written first, may differ from the fill.
    EXPECT_EQ(untouched, int(bits.size()) - 1);
}

// --- pixel operations ------------------------------------------------------------------------------

// A white 32-bit memory DC the operations draw into.
class KtvPDrawCanvas : public testing::Test {
protected:
    // The canvas size, also used to size the reference bitmap in the angled gradient test.
    static constexpr int kW = 80;
    static constexpr int kH = 70;

    void SetUp() override
    {
        // Initialised first because HighlightRect, GrayRect and the checker fill read globalData;
        // TearDown releases it again.
        KtvInitGlobalData();
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = MakeCanvasBitmap();
        old_ = SelectObject(dc_, bitmap_);
        // Painted white through the raw HDC before the CDC takes the handle, so the areas a test
        // leaves alone read as white.
        Fill(RGB(255, 255, 255));
        cdc_.Attach(dc_);
    }
    // A top-down 32-bit bitmap of the canvas's size.
    static HBITMAP MakeCanvasBitmap()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kW;
        // A negative height makes the DIB top-down, so the y that GetPixel uses is also the row
        // the DIB stores.
        info.bmiHeader.biHeight = -kH;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* raw = nullptr;
        return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    }
    void TearDown() override
    {
        // Detached first so that destroying the CDC member does not delete the DC, which DeleteDC
        // below already frees.
        cdc_.Detach();
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        KtvCleanUp();
    }
    void Fill(COLORREF clr)
    {
        RECT all{0, 0, kW, kH};
        HBRUSH brush = CreateSolidBrush(clr);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    CDC cdc_;
};

// The colour of band i of 64, with each channel interpolated in integers and truncated: from 0 to
// 252, band 2 is 252 * 2 / 64 = 7.
COLORREF Band(COLORREF start, COLORREF finish, int i)
{
    auto ch = [i](int s, int f) { return (s * (64 - i) + f * i) / 64; };
    return RGB(ch(GetRValue(start), GetRValue(finish)), ch(GetGValue(start), GetGValue(finish)),
               ch(GetBValue(start), GetBValue(finish)));
}

TEST_F(KtvPDrawCanvas, FillGradientDrawsSixtyFourBandsFromTheBottomOrTheLeft)
{
    const COLORREF start = RGB(0, 64, 255), finish = RGB(252, 0, 3);
    CKtvPDrawManager dm(cdc_);
    dm.FillGradient(CRect(5, 3, 69, 67), start, finish, TRUE);  // 64 lines: one per band
    for (int i = 0; i < 64; i++) {
        const int y = 66 - i;
        ASSERT_EQ(At(5, y), Band(start, finish, i)) << i;
        ASSERT_EQ(At(68, y), Band(start, finish, i)) << i;
    }
    EXPECT_EQ(At(4, 30), RGB(255, 255, 255));
    EXPECT_EQ(At(30, 2), RGB(255, 255, 255));
    EXPECT_EQ(At(30, 67), RGB(255, 255, 255));

    Fill(RGB(255, 255, 255));
    // With the flag FALSE the bands run rightward from the left edge, one column each, from column
    // 10 to column 73.
    dm.FillGradient(CRect(10, 0, 74, 5), start, finish, FALSE);
    for (int i = 0; i < 64; i++)
        ASSERT_EQ(At(10 + i, 4), Band(start, finish, i)) << i;
    EXPECT_EQ(At(74, 0), RGB(255, 255, 255));
}

TEST_F(KtvPDrawCanvas, FillGradientOnFewLinesDrawsOnlyTheNonEmptyBands)
{
    const COLORREF start = RGB(0, 0, 0), finish = RGB(128, 128, 128);
    CKtvPDrawManager dm(cdc_);
    // Ten lines are shared among 64 bands, so most bands are empty and later bands paint over
    // earlier ones.
    dm.FillGradient(CRect(0, 0, 4, 10), start, finish, TRUE);
    // Line bottom-1-k holds the last band whose extent reaches it: band i covers
    // lines from 10 - (10 * (i + 1) >> 6) to 10 - (10 * i >> 6).
    for (int line = 0; line < 10; line++) {
        int lastBand = -1;
        for (int i = 0; i < 64; i++)
            if (10 - ((10 * (i + 1)) >> 6) <= line && line < 10 - ((10 * i) >> 6))
                lastBand = i;
        ASSERT_NE(lastBand, -1);
        EXPECT_EQ(At(0, line), Band(start, finish, lastBand)) << line;
    }
    // Equal colours: one solid fill.
    dm.FillGradient(CRect(0, 20, 4, 30), RGB(7, 8, 9), RGB(7, 8, 9), FALSE);
    EXPECT_EQ(At(3, 29), RGB(7, 8, 9));
}

TEST_F(KtvPDrawCanvas, AngledGradientRunsDiagonallyFromStartToFinish)
{
    const COLORREF start = RGB(0, 0, 0), finish = RGB(252, 252, 252);
    CKtvPDrawManager dm(cdc_);
    // At 45 degrees the start colour sits at the top-left corner and the finish colour at the
    // bottom-right.
    dm.FillGradientAngle(CRect(0, 0, 64, 64), start, finish, 45);
    EXPECT_LE(GetRValue(At(0, 0)), GetRValue(Band(start, finish, 2)));
    EXPECT_GE(GetRValue(At(63, 63)), GetRValue(Band(start, finish, 61)));
    // Darker toward the top-left along every row and column, and constant along
    // the strips' slope.
    for (int x = 1; x < 64; x++)
        ASSERT_GE(GetRValue(At(x, 10)), GetRValue(At(x - 1, 10))) << x;
    for (int y = 1; y < 64; y++)
        ASSERT_GE(GetRValue(At(30, y)), GetRValue(At(30, y - 1))) << y;
    EXPECT_GT(GetRValue(At(63, 0)), GetRValue(At(0, 0)));
    EXPECT_LT(GetRValue(At(63, 0)), GetRValue(At(63, 63)));

    // The right angles are the straight gradients, reversed where they point back.
    dm.FillGradientAngle(CRect(0, 0, 64, 4), start, finish, 180);
    EXPECT_EQ(At(0, 1), finish);
    EXPECT_EQ(At(63, 1), Band(finish, start, 63));
}

// The angled gradient as 64 slanted polygons painted into a copy of the area,
// the copy then put back through the target's clip: the pixels the fill is held to.
void PolygonStripsReference(HDC target, CRect rect, COLORREF start, COLORREF finish, int angle)
{
    const int w = rect.Width(), h = rect.Height();
    HDC mem = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, w, h);
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, target, rect.left, rect.top, SRCCOPY);
    HGDIOBJ oldPen = SelectObject(mem, GetStockObject(NULL_PEN));
    // For 45 degrees and h = 64, cos(225 degrees) * 64 truncates to -45, so each strip leans 45
    // pixels to the left across the height, and span = 45 + 64 = 109.
    const int offset = int(std::cos((angle + 180) * 3.1415926 * (1.0 / 180)) * h);
    const int span = std::abs(offset) + w;
    // A positive offset leans the strips to the right, so they start that far left of the copy in
    // order to still cover its left edge.
    const int shift = offset < 1 ? 0 : -offset;
    for (int i = 0; i < 64; i++) {
        const int a = (i * span) >> 6, b = ((i + 1) * span) >> 6;
        // When span is under 64 some strips have no width and are skipped, just as the gradient
        // skips empty bands.
        if (a == b)
            continue;
        // The top edge of the strip runs from a to b on row 0; the bottom edge is the same run
        // moved by offset on row h.
        const POINT strip[4] = {{shift + a, 0}, {shift + b, 0}, {shift + b + offset, h}, {shift + a + offset, h}};
        HBRUSH brush = CreateSolidBrush(Band(start, finish, i));
        HGDIOBJ oldBrush = SelectObject(mem, brush);
        Polygon(mem, strip, 4);
        SelectObject(mem, oldBrush);
        DeleteObject(brush);
    }
    // The copy goes back through the target's clip, so the reference keeps the same pixels the
    // clip protects from the fill.
    BitBlt(target, rect.left, rect.top, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldPen);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

TEST_F(KtvPDrawCanvas, AngledGradientPaintsTheSlantedStripsPixelForPixelThroughTheClip)
{
    enum Clip { kNone, kFrameOnly, kFrameOnlyMovedOrigin };
    struct Case {
        int angle;
        CRect rect;
        Clip clip;
    };
    // The cases cover angles in all four quadrants, rectangles that reach past the canvas, one
    // pixel, three lines, and clips with and without a moved viewport origin.
    const Case cases[] = {
        {45, CRect(0, 0, 64, 64), kNone},          {45, CRect(3, 5, 80, 30), kNone},
        {30, CRect(0, 0, 80, 70), kFrameOnly},     {45, CRect(-10, -4, 90, 66), kFrameOnly},
        {135, CRect(2, 2, 9, 70), kNone},          {225, CRect(0, 0, 80, 70), kFrameOnly},
        {300, CRect(10, 10, 70, 60), kNone},       {10, CRect(0, 0, 80, 3), kNone},
        {45, CRect(1, 1, 2, 2), kNone},            {89, CRect(0, 0, 80, 70), kFrameOnly},
        {45, CRect(0, 0, 70, 60), kFrameOnlyMovedOrigin},
    };
    const COLORREF start = RGB(255, 255, 255), finish = RGB(10, 36, 106);
    // What the strips leave or the clip keeps out shows as the background.
    auto paintBackground = [](HDC dc) {
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++)
                SetPixel(dc, x, y, RGB((x * 7) & 255, (y * 11) & 255, (x * y) & 255));
    };
    auto prepare = [](HDC dc, Clip clip) {
        if (clip == kNone)
            return;
        if (clip == kFrameOnlyMovedOrigin)
            SetViewportOrgEx(dc, 6, 4, nullptr);
        IntersectClipRect(dc, -20, -20, kW + 20, kH + 20);
        // The clip keeps a frame around an excluded inner rectangle, so only the margins of the
        // canvas can be painted.
        ExcludeClipRect(dc, 4, 12, kW - 12, kH - 5);
    };
    auto unprepare = [](HDC dc) {
        SelectClipRgn(dc, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
    };

    struct {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = nullptr;
    } reference;
    reference.bitmap = MakeCanvasBitmap();
    ASSERT_NE(reference.bitmap, nullptr);
    HGDIOBJ oldReference = SelectObject(reference.dc, reference.bitmap);
    for (size_t n = 0; n < std::size(cases); n++) {
        const Case& c = cases[n];
        paintBackground(dc_);
        paintBackground(reference.dc);
        prepare(dc_, c.clip);
        prepare(reference.dc, c.clip);
        // Both DCs are prepared the same way and painted with the same arguments, so any pixel
        // that differs between the canvas and the reference counts as a fault of the fill.
        CKtvPDrawManager(cdc_).FillGradientAngle(c.rect, start, finish, c.angle);
        PolygonStripsReference(reference.dc, c.rect, start, finish, c.angle);
        unprepare(dc_);
        unprepare(reference.dc);
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++)
                if (At(x, y) != GetPixel(reference.dc, x, y) && wrong++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(wrong, 0) << "case " << n << " (angle " << c.angle << "), first at " << firstX << ", " << firstY;
    }
    SelectObject(reference.dc, oldReference);
    DeleteObject(reference.bitmap);
    DeleteDC(reference.dc);
}

TEST_F(KtvPDrawCanvas, HighlightRectMovesHalfwayToTheHighlightAndSkipsTheTransparentColour)
{
    Fill(RGB(100, 50, 0));
    RECT keep{10, 10, 12, 12};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc_, &keep, red);
    DeleteObject(red);

    CKtvPDrawManager dm(cdc_);
    // -1 moves each channel halfway toward the highlight colour: 100 + (255 - 100) / 2 = 177, 50 +
    // 205 / 2 = 152 and 0 + 255 / 2 = 127. The red pixels, being the transparent colour, stay as
    // they are.
    ASSERT_TRUE(dm.HighlightRect(CRect(5, 5, 20, 20), -1, RGB(255, 0, 0)));
    EXPECT_EQ(At(5, 5), RGB(177, 152, 127));
    EXPECT_EQ(At(19, 19), RGB(177, 152, 127));
    EXPECT_EQ(At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(At(4, 5), RGB(100, 50, 0));
    EXPECT_EQ(At(20, 19), RGB(100, 50, 0));

    ASSERT_TRUE(dm.HighlightRect(CRect(30, 30, 40, 40), 130));
    // 100 * 1.3 = 130 and 50 * 1.3 = 65, while the zero blue channel becomes 0.3 * 255 = 76.5,
    // which rounds to 77.
    EXPECT_EQ(At(30, 30), RGB(130, 65, 77));  // black channels are lightened by (1.3 - 1) * 255

    ASSERT_TRUE(dm.HighlightRect(CRect(50, 50, 60, 60), 100));
    // A percentage of 100 and a reversed rectangle both return TRUE and leave the pixels
    // unchanged.
    ASSERT_TRUE(dm.HighlightRect(CRect(60, 60, 50, 50)));
    EXPECT_EQ(At(55, 55), RGB(100, 50, 0));
}

// A strip of many colours, side by side and repeating in turn, each of them
// lightened by its own value: thousands of colours, some differing only in the
// byte order of their channels.
TEST_F(KtvPDrawCanvas, HighlightRectLightensEachOfManyColoursByItsOwnValue)
{
    auto colourAt = [](int x, int y) {
        // n goes up to 2399, so n / 256 * 25 reaches 225. The two layouts place the same values in
        // different channel orders.
        const int n = (x * 37 + y * 11) % 2400;
        return (x + y) % 3 == 0 ? RGB(n % 256, (n / 256) * 25, n % 256) : RGB((n / 256) * 25, n % 256, n % 256);
    };
    // The keep colour is scattered through both halves so that both the percentage pass and the
    // halfway pass must skip it.
    const COLORREF keep = RGB(1, 2, 3);  // not one of the strip's colours
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++)
            SetPixel(dc_, x, y, (x * y) % 17 == 5 ? keep : colourAt(x, y));
    CKtvPDrawManager dm(cdc_);
    ASSERT_TRUE(dm.HighlightRect(CRect(0, 0, kW, kH / 2), 130, keep));
    ASSERT_TRUE(dm.HighlightRect(CRect(0, kH / 2, kW, kH), -1, keep));
    const COLORREF hilite = globalData.clrBtnHilite;
    // Integer halving as in the fill, capped at 255.
    auto halfway = [](int c, int h) { return std::min(255, c + (h - c) / 2); };
    for (int y = 0; y < kH; y++) {
        for (int x = 0; x < kW; x++) {
            const COLORREF was = colourAt(x, y);
            COLORREF expected = keep;
            if ((x * y) % 17 != 5) {
                expected = y < kH / 2 ? DM::ScaleColorChannels(was, 1.3)
                                      : RGB(halfway(GetRValue(was), GetRValue(hilite)),
                                            halfway(GetGValue(was), GetGValue(hilite)),
                                            halfway(GetBValue(was), GetBValue(hilite)));
            }
            ASSERT_EQ(At(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(KtvPDrawCanvas, GrayRectGreysThenLightens)
{
    Fill(RGB(255, 0, 0));
    CKtvPDrawManager dm(cdc_);
    // The red first turns grey at lightness 0.5 (127), then -1 takes it halfway to white: 127 +
    // 128 / 2 = 191.
    ASSERT_TRUE(dm.GrayRect(CRect(0, 0, 10, 10), -1, (COLORREF)-1));
    EXPECT_EQ(At(3, 3), RGB(191, 191, 191));  // lightness 0.5 -> 127, then halfway to white
    // At 100 percent the grey stays at 127; column 30 is the exclusive right edge and keeps its
    // red.
    ASSERT_TRUE(dm.GrayRect(CRect(20, 0, 30, 10), 100, RGB(0, 0, 1)));
    EXPECT_EQ(At(20, 0), RGB(127, 127, 127));
    EXPECT_EQ(At(30, 0), RGB(255, 0, 0));
}

TEST_F(KtvPDrawCanvas, PixelOperationsFillWithTheCheckerAtEightBitsPerPixel)
{
    const int saved = globalData.m_nBitsPerPixel;
    // At 8 bits per pixel the operations fill with a checker brush instead of computing pixels,
    // and the light brush must be rebuilt to match the changed depth; both are restored at the
    // end.
    globalData.m_nBitsPerPixel = 8;
    globalData.RebuildLightBrush();
    Fill(RGB(0, 0, 0));
    CKtvPDrawManager dm(cdc_);
    ASSERT_TRUE(dm.HighlightRect(CRect(0, 0, 8, 8)));
    const COLORREF face = globalData.clrBtnFace, hilite = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            ASSERT_EQ(At(x, y), ((x + y) % 2 == 0) ? face : hilite) << x << "," << y;
    EXPECT_EQ(At(8, 0), RGB(0, 0, 0));
    globalData.m_nBitsPerPixel = saved;
    globalData.RebuildLightBrush();
}

struct ShadowCase {
    int depth, minBrightness, maxBrightness;
    // Level k is max + k * ((min - max) / depth) with the division truncated: for depth 3, 50 / 3
    // = 16 gives 50, 66, 82, 98.
    std::vector<int> levels;  // pct(0) .. pct(depth)
};

class KtvPShadowTest : public KtvPDrawCanvas, public testing::WithParamInterface<ShadowCase> {};

TEST_P(KtvPShadowTest, ShadesTheRightAndBottomBandsByLevel)
{
    const ShadowCase& c = GetParam();
    const int d = c.depth, left = 4, top = 3, w = 30, h = 24;
    auto shaded = [&](int level) {
        // The percentage level applied to white: 255 * 66 / 100 truncates to 168.
        const int v = 255 * c.levels[level] / 100;
        return RGB(v, v, v);
    };
    const COLORREF white = RGB(255, 255, 255);
    CKtvPDrawManager dm(cdc_);
    ASSERT_TRUE(dm.DrawShadow(CRect(left, top, left + w, top + h), d, c.minBrightness, c.maxBrightness, nullptr,
                              nullptr));
    auto at = [&](int x, int y) { return At(left + x, top + y); };
    for (int k = 0; k < d; k++) {
        // The right band starts at the right edge of the rectangle, and the bottom band starts on
        // the last line inside it.
        EXPECT_EQ(at(w + k, h / 2), shaded(k)) << "right band, level " << k;
        EXPECT_EQ(at(w / 2, h - 1 + k), shaded(k)) << "bottom band, level " << k;
        EXPECT_EQ(at(w + k, h - 1 + k), shaded(k)) << "corner diagonal, level " << k;
    }
    // The ends fade: the top of the right band and the left of the bottom band.
    EXPECT_EQ(at(w, d - 1), shaded(d));
    EXPECT_EQ(at(d, h - 1), shaded(d));
    EXPECT_EQ(at(w + d - 1, d), shaded(d - 1));
    // Untouched: above the right band, left of the bottom band, the last line,
    // the rectangle's inside and everything beyond the area.
    EXPECT_EQ(at(w, d - 2), white);
    EXPECT_EQ(at(d - 1, h), white);
    EXPECT_EQ(at(w, h + d - 1), white);
    EXPECT_EQ(at(w / 2, h / 2), white);
    EXPECT_EQ(at(w + d, h / 2), white);
}

INSTANTIATE_TEST_SUITE_P(Depths, KtvPShadowTest,
                         testing::Values(ShadowCase{3, 100, 50, {50, 66, 82, 98}},
                                         ShadowCase{4, 100, 65, {65, 73, 81, 89, 97}},
                                         ShadowCase{6, 100, 70, {70, 75, 80, 85, 90, 95, 100}}));

TEST_F(KtvPDrawCanvas, ShadowOverABaseColourAndRepaintedFromItsSavedBitmaps)
{
    CKtvPDrawManager dm(cdc_);
    CBitmap bottom, right;
    const CRect rect(4, 4, 24, 20);
    ASSERT_TRUE(dm.DrawShadow(rect, 4, 100, 65, &bottom, &right, RGB(0, 0, 255)));
    // 255 * 65 / 100 = 165, then (base + 3 * c) >> 2.
    EXPECT_EQ(At(24, 12), RGB(123, 123, 187));
    ASSERT_NE(bottom.GetSafeHandle(), nullptr);
    ASSERT_NE(right.GetSafeHandle(), nullptr);
    BITMAP bm{};
    right.GetBitmap(&bm);
    // The saved right strip is depth + 1 = 5 pixels wide and 16 + 4 = 20 high.
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 20);

    const COLORREF shadowed = At(24, 12), corner = At(26, 21), bottomBand = At(12, 20);
    Fill(RGB(0, 255, 0));
    // With the bitmaps already filled, the second call repaints the saved pixels over the green,
    // so the shadow matches even though the background changed; the inside stays green.
    ASSERT_TRUE(dm.DrawShadow(rect, 4, 100, 65, &bottom, &right, RGB(0, 0, 255)));
    EXPECT_EQ(At(24, 12), shadowed);
    EXPECT_EQ(At(26, 21), corner);
    EXPECT_EQ(At(12, 20), bottomBand);
    EXPECT_EQ(At(12, 12), RGB(0, 255, 0));
}

TEST_F(KtvPDrawCanvas, GradientRingStaysInsideItsRectangle)
{
    CKtvPDrawManager dm(cdc_);
    // A ring 8 wide does not fit a rectangle 4 wide, so the call fails.
    EXPECT_FALSE(dm.DrawGradientRing(CRect(0, 0, 4, 16), RGB(0, 0, 0), RGB(255, 0, 0), (COLORREF)-1, 45, 8,
                                     (COLORREF)-1));
    ASSERT_TRUE(dm.DrawGradientRing(CRect(10, 10, 26, 26), RGB(0, 0, 0), RGB(0, 0, 252), RGB(255, 0, 0), 45, 3,
                                    RGB(0, 255, 0)));
    EXPECT_EQ(At(18, 18), RGB(0, 255, 0));  // the face shows inside the three rings
    int borderOnTop = 0;                     // the outer ring takes the border colour
    for (int x = 10; x < 26; x++)
        borderOnTop += At(x, 10) == RGB(255, 0, 0) || At(x, 11) == RGB(255, 0, 0);
    EXPECT_GT(borderOnTop, 0);
    // Neither the column left of the rectangle nor its exclusive right edge may be painted.
    EXPECT_EQ(At(9, 18), RGB(255, 255, 255));
    EXPECT_EQ(At(26, 18), RGB(255, 255, 255));
    // Wide and tall rectangles move points sideways; none may land outside.
    ASSERT_TRUE(dm.DrawGradientRing(CRect(40, 0, 80, 8), RGB(0, 0, 0), RGB(0, 0, 252), (COLORREF)-1, 0, 6,
                                    (COLORREF)-1));
    ASSERT_TRUE(dm.DrawGradientRing(CRect(0, 30, 6, 70), RGB(0, 0, 0), RGB(0, 0, 252), (COLORREF)-1, 0, 6,
                                    (COLORREF)-1));
    // Points moved sideways on the wide and the tall rectangle must not land left of the first one
    // or right of the second.
    EXPECT_EQ(At(39, 4), RGB(255, 255, 255));
    EXPECT_EQ(At(6, 50), RGB(255, 255, 255));
}

}  // namespace
