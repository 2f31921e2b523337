/*
 * Checks BitBlt, PatBlt and pen drawing against each raster operation written as a bit formula.
 * kRop3Cases pairs a ternary ROP code with a lambda over 0xRRGGBB pixel values. RopFixture builds
 * one-row pattern, source and destination strips; their first eight columns cover every bit
 * combination, so each result row is compared both with the lambda and with the code's own
 * truth-table byte. PatBlt runs over the same table and must refuse codes that read the source.
 * Rop2Test does the same for SetROP2 on a drawn line and checks that an XOR line drawn twice
 * restores the canvas.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GdiTestCanvas.h"

using gditest::Canvas;

namespace {

struct Rop3Case {
    const char* name;
    DWORD rop;
    // The lambda works on 0xRRGGBB values; ~ also sets the bits above 24, so every result is
    // masked with 0xFFFFFF before it is compared.
    std::function<uint32_t(uint32_t p, uint32_t s, uint32_t d)> expected;
};

const Rop3Case kRop3Cases[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
    {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
    // Destination where the source is white, pattern where it is black: a
    // monochrome mask painted in the brush's colour.
    {"0xB8074A", 0x00B8074A, [](uint32_t p, uint32_t s, uint32_t d) { return (s & d) | (~s & p); }},
    // The same the other way round, destination left alone, and destination kept where the source is white.
    {"0xE20746", 0x00E20746, [](uint32_t p, uint32_t s, uint32_t d) { return (s & p) | (~s & d); }},
    {"0xAA0029", 0x00AA0029, [](uint32_t, uint32_t, uint32_t d) { return d; }},
    {"0x220326", 0x00220326, [](uint32_t, uint32_t s, uint32_t d) { return ~s & d; }},
};

// A COLORREF from RGB keeps red in its low byte, the reverse of the 0xRRGGBB form, so every pixel
// value goes through this conversion before a compare or a Set.
COLORREF RopPixelToColor(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
COLORREF RopColor(uint32_t p) { return RopPixelToColor(p); }

}  // namespace

// Eight columns hold every combination of pattern, source and destination
// bits (column i: P = bit 2, S = bit 1, D = bit 0), each bit as a whole
// channel value; further columns hold mixed colours.
class RopFixture : public ::testing::Test {
protected:
    // Eight combination columns plus four mixed-colour columns.
    static constexpr int kWidth = 12;
    std::vector<uint32_t> pattern, source, dest;

    void SetUp() override
    {
        for (int i = 0; i < 8; ++i) {
            // For example, column 5 has a white pattern, a black source and a white destination.
            pattern.push_back((i & 4) ? 0xFFFFFF : 0);
            source.push_back((i & 2) ? 0xFFFFFF : 0);
            dest.push_back((i & 1) ? 0xFFFFFF : 0);
        }
        // Channels that are neither 0 nor 255 show the operation works bit by bit, not just on
        // black and white.
        const uint32_t mixedP[] = {0x12A4F0, 0xFF00FF, 0x0F0F0F, 0x808080};
        const uint32_t mixedS[] = {0x3C5A69, 0x00FF00, 0xF0F0F0, 0x7F7F7F};
        const uint32_t mixedD[] = {0xC3A5E1, 0x123456, 0x00FFFF, 0xFFFFFF};
        for (int i = 0; i < 4; ++i) {
            pattern.push_back(mixedP[i]);
            source.push_back(mixedS[i]);
            dest.push_back(mixedD[i]);
        }
    }

    // The tile is as wide as the strip, so in a blit starting at x 0 the brush pixel under column
    // i is pattern[i].
    HBRUSH MakePatternBrush()
    {
        Canvas tile(kWidth, 1);
        for (int i = 0; i < kWidth; ++i)
            tile.Set(i, 0, RopColor(pattern[i]));
        return CreatePatternBrush(tile.Bitmap());
    }
};

TEST_F(RopFixture, EveryTernaryRopMatchesItsTruthTable)
{
    Canvas src(kWidth, 1);
    for (int i = 0; i < kWidth; ++i)
        src.Set(i, 0, RopColor(source[i]));
    HBRUSH brush = MakePatternBrush();
    // Each case gets a fresh destination, since the blit overwrites it; the source strip and the
    // brush are shared by all cases.
    for (const Rop3Case& c : kRop3Cases) {
        Canvas dst(kWidth, 1);
        for (int i = 0; i < kWidth; ++i)
            dst.Set(i, 0, RopColor(dest[i]));
        HGDIOBJ old = SelectObject(dst.Dc(), brush);
        ASSERT_TRUE(BitBlt(dst.Dc(), 0, 0, kWidth, 1, src.Dc(), 0, 0, c.rop)) << c.name;
        SelectObject(dst.Dc(), old);
        for (int i = 0; i < kWidth; ++i) {
            const uint32_t want = c.expected(pattern[i], source[i], dest[i]) & 0xFFFFFF;
            EXPECT_EQ(dst.At(i, 0), RopColor(want)) << c.name << " column " << i;
        }
        // The index byte of the code is the truth table itself.
        for (int i = 0; i < 8; ++i) {
            // Bits 16 to 23 of the code hold the result for combinations 0 to 7. These columns use
            // only 0 or 255 in each channel, so each result is pure white or pure black.
            const bool bit = (c.rop >> (16 + i)) & 1;
            EXPECT_EQ(dst.At(i, 0), bit ? RGB(255, 255, 255) : RGB(0, 0, 0)) << c.name << " combination " << i;
        }
    }
    DeleteObject(brush);
}

TEST_F(RopFixture, PatBltTakesOnlyPatternAndDestinationRops)
{
    HBRUSH brush = MakePatternBrush();
    for (const Rop3Case& c : kRop3Cases) {
        Canvas dst(kWidth, 1);
        for (int i = 0; i < kWidth; ++i)
            dst.Set(i, 0, RopColor(dest[i]));
        HGDIOBJ old = SelectObject(dst.Dc(), brush);
        // The codes whose formula reads S; PatBlt has no source DC, so it must refuse them.
        const bool needsSource = c.rop == SRCCOPY || c.rop == SRCAND || c.rop == SRCPAINT || c.rop == SRCINVERT ||
                                 c.rop == SRCERASE || c.rop == NOTSRCCOPY || c.rop == NOTSRCERASE ||
                                 c.rop == MERGECOPY || c.rop == MERGEPAINT || c.rop == PATPAINT || c.rop == 0x00B8074A ||
                                 c.rop == 0x00E20746 || c.rop == 0x00220326;
        const BOOL ok = PatBlt(dst.Dc(), 0, 0, kWidth, 1, c.rop);
        SelectObject(dst.Dc(), old);
        if (needsSource) {
            EXPECT_FALSE(ok) << c.name;
            // Column 1 has a white destination, which must still be white after the refused call.
            EXPECT_EQ(dst.At(1, 0), RopColor(dest[1])) << c.name;
            continue;
        }
        ASSERT_TRUE(ok) << c.name;
        for (int i = 0; i < kWidth; ++i)
            EXPECT_EQ(dst.At(i, 0), RopColor(c.expected(pattern[i], 0, dest[i]) & 0xFFFFFF)) << c.name << " " << i;
    }
    DeleteObject(brush);
}

TEST(Rop2Test, EveryBinaryRopOfAPenMatchesItsFormula)
{
    struct Rop2Case {
        int rop2;
        std::function<uint32_t(uint32_t pen, uint32_t d)> expected;
    };
    const Rop2Case cases[] = {
        {R2_BLACK, [](uint32_t, uint32_t) { return 0u; }},
        {R2_NOTMERGEPEN, [](uint32_t p, uint32_t d) { return ~(p | d); }},
        {R2_MASKNOTPEN, [](uint32_t p, uint32_t d) { return ~p & d; }},
        {R2_NOTCOPYPEN, [](uint32_t p, uint32_t) { return ~p; }},
        {R2_MASKPENNOT, [](uint32_t p, uint32_t d) { return p & ~d; }},
        {R2_NOT, [](uint32_t, uint32_t d) { return ~d; }},
        {R2_XORPEN, [](uint32_t p, uint32_t d) { return p ^ d; }},
        {R2_NOTMASKPEN, [](uint32_t p, uint32_t d) { return ~(p & d); }},
        {R2_MASKPEN, [](uint32_t p, uint32_t d) { return p & d; }},
        {R2_NOTXORPEN, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
        {R2_NOP, [](uint32_t, uint32_t d) { return d; }},
        {R2_MERGENOTPEN, [](uint32_t p, uint32_t d) { return ~p | d; }},
        {R2_COPYPEN, [](uint32_t p, uint32_t) { return p; }},
        {R2_MERGEPENNOT, [](uint32_t p, uint32_t d) { return p | ~d; }},
        {R2_MERGEPEN, [](uint32_t p, uint32_t d) { return p | d; }},
        {R2_WHITE, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
    };
    // A pen colour with three different channels, against destinations of black, white and two
    // mixes.
    const uint32_t penPixel = 0x3C9A0F;
    const uint32_t dests[] = {0x000000, 0xFFFFFF, 0xC35A96, 0x0F0FF0};
    HPEN pen = CreatePen(PS_SOLID, 1, RopColor(penPixel));
    for (const Rop2Case& c : cases) {
        Canvas canvas(4, 1);
        for (int i = 0; i < 4; ++i)
            canvas.Set(i, 0, RopColor(dests[i]));
        HGDIOBJ old = SelectObject(canvas.Dc(), pen);
        SetROP2(canvas.Dc(), c.rop2);
        // LineTo leaves out its end point, so the line from x 0 to x 4 touches pixels 0 to 3, each
        // once.
        MoveToEx(canvas.Dc(), 0, 0, nullptr);
        LineTo(canvas.Dc(), 4, 0);
        SelectObject(canvas.Dc(), old);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(canvas.At(i, 0), RopColor(c.expected(penPixel, dests[i]) & 0xFFFFFF)) << "R2 " << c.rop2 << " " << i;
    }
    DeleteObject(pen);
}

TEST(Rop2Test, XorLineDrawnTwiceLeavesNoTrace)
{
    // 400 pixels, of which 399 have the background colour once the one odd pixel is set.
    Canvas canvas(20, 20, RGB(10, 200, 30));
    canvas.Set(5, 5, RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(canvas.Dc(), pen);
    SetROP2(canvas.Dc(), R2_XORPEN);
    const POINT path[] = {{1, 1}, {18, 12}, {3, 17}, {1, 1}};
    Polyline(canvas.Dc(), path, 4);
    // After one pass some background pixels have changed, so the count is no longer 399.
    EXPECT_NE(canvas.Count(RGB(10, 200, 30)), 400 - 1);
    Polyline(canvas.Dc(), path, 4);
    // XOR with the same pen twice gives back each pixel's value, so both the background and the
    // odd pixel are restored.
    EXPECT_EQ(canvas.Count(RGB(10, 200, 30)), 399);
    EXPECT_EQ(canvas.At(5, 5), RGB(1, 2, 3));
    SelectObject(canvas.Dc(), old);
    DeleteObject(pen);
}
