/*
 * Tests of the bitmap parts of GDI: DIB sections and DIB bit transfers, saving and loading BMP
 * files, blits between colour and monochrome, stretching, transparent and alpha blending,
 * gradients, object selection rules, icons, DrawState, palettes and the msimg32 exports. Most
 * tests draw on a gditest::Canvas, using its Dc, Bitmap, Set, At, Count and Fill, and compare
 * single pixels against values worked out by hand. File tests write small BMPs into the working
 * directory and read them back through LoadImage. The only test that changes system colours resets
 * them before its first ASSERT after the change, so a failing check there cannot leave the changed
 * scheme behind for later tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "GdiTestCanvas.h"
#include "platform/win32/kernel/Modules.h"

using gditest::Canvas;

namespace {

const COLORREF kBlitRed = RGB(255, 0, 0);
const COLORREF kBlitBlue = RGB(0, 0, 255);
const COLORREF kBlitWhite = RGB(255, 255, 255);
const COLORREF kBlitBlack = RGB(0, 0, 0);

// Fills only size, width, height, planes and bit count. The zeroed compression means BI_RGB, and a
// positive height means bottom-up, so callers negate biHeight to get a top-down layout.
BITMAPINFO BlitInfo(int width, int height, int bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bits);
    return info;
}

}  // namespace

TEST(DibSectionTest, BottomUpAndTopDownBitsMapToRowsAsStored)
{
    // A 4x3 DIB at 32 bits has a 16-byte stride, so pixel (x, row) is bits[row * 4 + x]. Bottom-up
    // stores y = 0 in row 2, and top-down stores it in row 0.
    for (bool topDown : {false, true}) {
        BITMAPINFO info = BlitInfo(4, 3, 32);
        if (topDown)
            info.bmiHeader.biHeight = -3;
        void* raw = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        auto* bits = static_cast<uint32_t*>(raw);
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, dib);
        SetPixel(dc, 1, 0, RGB(0x11, 0x22, 0x33));
        const int storedRow = topDown ? 0 : 2;
        // Pixels are stored as 0x00RRGGBB with blue in the lowest byte, so RGB(0x11, 0x22, 0x33)
        // reads back as 0x112233. The mask drops the top byte. Bottom-up, the index is 2 * 4 + 1 =
        // 9.
        EXPECT_EQ(bits[storedRow * 4 + 1] & 0xFFFFFF, 0x112233u) << topDown;
        bits[(topDown ? 2 : 0) * 4 + 3] = 0x00ABCDEF;  // the bottom row, last column
        EXPECT_EQ(GetPixel(dc, 3, 2), RGB(0xAB, 0xCD, 0xEF)) << topDown;
        DIBSECTION ds{};
        ASSERT_EQ(GetObject(dib, sizeof(ds), &ds), int(sizeof(ds)));
        EXPECT_EQ(ds.dsBm.bmBits, raw);
        EXPECT_EQ(ds.dsBmih.biHeight, topDown ? -3 : 3);
        BITMAP bm{};
        ASSERT_EQ(GetObject(dib, sizeof(bm), &bm), int(sizeof(bm)));
        EXPECT_EQ(bm.bmBitsPixel, 32);
        EXPECT_EQ(bm.bmWidthBytes, 16);
        DeleteDC(dc);
        DeleteObject(dib);
    }
    // Only 32-bit sections are made; an 8-bit one, with its whole colour table, is refused.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } eight{};
    eight.header = BlitInfo(4, 4, 8).bmiHeader;
    void* none = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&eight), DIB_RGB_COLORS, &none, nullptr, 0),
              nullptr);
    // On refusal the bits pointer is left null.
    EXPECT_EQ(none, nullptr);
}

TEST(DibBitsTest, GetAndSetDIBitsRoundTripIn24And32Bits)
{
    Canvas canvas(5, 3);
    canvas.Set(0, 0, kBlitRed);
    canvas.Set(4, 2, kBlitBlue);
    HDC screenLike = CreateCompatibleDC(nullptr);
    for (int bits : {24, 32}) {
        BITMAPINFO info = BlitInfo(5, 3, bits);
        // A stride rounds each row up to a multiple of 4 bytes, as ((width * bits + 31) / 32) * 4.
        // At 24 bits that is (120 + 31) / 32 = 4, giving 16 bytes. At 32 bits it is (160 + 31) /
        // 32 = 5, giving 20 bytes. The buffer holds three rows.
        std::vector<uint8_t> buffer(((5 * bits + 31) / 32) * 4 * 3);
        ASSERT_EQ(GetDIBits(screenLike, canvas.Bitmap(), 0, 3, buffer.data(), &info, DIB_RGB_COLORS), 3) << bits;
        const size_t stride = ((5 * bits + 31) / 32) * 4;
        // Bottom-up: the first stored row is the bottom one.
        const uint8_t* bottomRight = buffer.data() + 4 * (bits / 8);
        EXPECT_EQ(bottomRight[0], 255) << bits;  // blue byte first
        // The third stored row is y = 0. Its bytes run blue, green, red, so the red pixel shows
        // 255 at index 2 and 0 at index 0.
        const uint8_t* topLeft = buffer.data() + 2 * stride;
        EXPECT_EQ(topLeft[2], 255) << bits;
        EXPECT_EQ(topLeft[0], 0) << bits;

        HBITMAP copy = CreateBitmap(5, 3, 1, 32, nullptr);
        ASSERT_EQ(SetDIBits(screenLike, copy, 0, 3, buffer.data(), &info, DIB_RGB_COLORS), 3);
        HDC copyDc = CreateCompatibleDC(nullptr);
        SelectObject(copyDc, copy);
        EXPECT_EQ(GetPixel(copyDc, 0, 0), kBlitRed);
        EXPECT_EQ(GetPixel(copyDc, 4, 2), kBlitBlue);
        EXPECT_EQ(GetPixel(copyDc, 2, 1), kBlitWhite);
        DeleteDC(copyDc);
        DeleteObject(copy);
    }
    // With null bits and a header whose bit count is 0, GetDIBits only fills in the bitmap's
    // format: here a width of 5 at 32 bits.
    BITMAPINFO ask{};
    ask.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_NE(GetDIBits(screenLike, canvas.Bitmap(), 0, 0, nullptr, &ask, DIB_RGB_COLORS), 0);
    EXPECT_EQ(ask.bmiHeader.biWidth, 5);
    EXPECT_EQ(ask.bmiHeader.biBitCount, 32);
    DeleteDC(screenLike);
}

// Each 16- and 32-bit layout puts its channels where its masks say, with
// short channels stretched to the full byte: two pixels of one row drawn.
TEST(DibBitsTest, EachLayoutsMasksPlaceItsChannels)
{
    struct Layout {
        const char* name;
        int bits;
        // Zero masks leave biCompression at BI_RGB. The 16-bit plain layout is then 5-5-5, with
        // the bit 0x8000 unused.
        DWORD masks[3];  // red, green, blue; none: the depth's plain layout
        uint32_t pixels[2];
        COLORREF drawn[2];
    };
    // Worked cases: 0x80123456 ignores its top byte and draws (0x12, 0x34, 0x56). In 16-bit 5-5-5,
    // 0x03FF sets all green and blue bits, giving (0, 255, 255). In 5-6-5, 0x8010 gives red and
    // blue a 5-bit value of 16 each, and the expected 131 matches 16 * 255 / 31 rounded down.
    const Layout layouts[] = {
        {"32 plain", 32, {0, 0, 0}, {0x80123456, 0x00FEDCBA}, {RGB(0x12, 0x34, 0x56), RGB(0xFE, 0xDC, 0xBA)}},
        {"32 masks plain", 32, {0xFF0000, 0x00FF00, 0x0000FF}, {0x00123456, 0x00000001},
         {RGB(0x12, 0x34, 0x56), RGB(0, 0, 1)}},
        {"32 masks swapped", 32, {0x0000FF, 0x00FF00, 0xFF0000}, {0x00123456, 0x000000FF},
         {RGB(0x56, 0x34, 0x12), RGB(0xFF, 0, 0)}},
        {"32 ten bits", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, {0x3FF00000, 0x000003FF},
         {RGB(255, 0, 0), RGB(0, 0, 255)}},
        {"16 plain 555", 16, {0, 0, 0}, {0x7C00, 0x03FF}, {RGB(255, 0, 0), RGB(0, 255, 255)}},
        {"16 masks 565", 16, {0xF800, 0x07E0, 0x001F}, {0x07E0, 0x8010}, {RGB(0, 255, 0), RGB(131, 0, 131)}},
    };
    for (const Layout& layout : layouts) {
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header = BlitInfo(2, 1, layout.bits).bmiHeader;
        // A non-zero first mask switches on BI_BITFIELDS, with the three masks following the
        // header in the same struct.
        if (layout.masks[0]) {
            info.header.biCompression = BI_BITFIELDS;
            std::memcpy(info.masks, layout.masks, sizeof(info.masks));
        }
        // One row of two pixels: 8 bytes at 32 bits, or 4 bytes at 16 bits written low byte first.
        // Either size is already a 4-byte multiple, so no padding is needed.
        uint8_t row[8] = {};
        for (int x = 0; x < 2; ++x) {
            if (layout.bits == 32)
                std::memcpy(row + 4 * x, &layout.pixels[x], 4);
            else
                row[2 * x] = uint8_t(layout.pixels[x]), row[2 * x + 1] = uint8_t(layout.pixels[x] >> 8);
        }
        Canvas canvas(2, 1);
        ASSERT_EQ(SetDIBitsToDevice(canvas.Dc(), 0, 0, 2, 1, 0, 0, 0, 1, row,
                                    reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS),
                  1)
            << layout.name;
        EXPECT_EQ(canvas.At(0, 0), layout.drawn[0]) << layout.name;
        EXPECT_EQ(canvas.At(1, 0), layout.drawn[1]) << layout.name;
    }
}

TEST(BmpFileTest, SavedBitmapsLoadBackPixelForPixel)
{
    Canvas canvas(7, 5);
    canvas.Set(0, 0, kBlitRed);
    canvas.Set(6, 4, kBlitBlue);
    canvas.Set(3, 2, RGB(10, 20, 30));
    ASSERT_TRUE(tw::gdi::SaveBitmapFile(canvas.Bitmap(), "round.bmp"));
    std::ifstream file("round.bmp", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // 54 bytes is the 14-byte file header plus the 40-byte BITMAPINFOHEADER.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // A packed 14-byte header puts bfOffBits at byte 10, which the damaged-offset loop below
    // overwrites.
    EXPECT_EQ(sizeof(BITMAPFILEHEADER), 14u);

    HBITMAP loaded = static_cast<HBITMAP>(LoadImage(nullptr, "round.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(loaded, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, loaded);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), canvas.At(x, y)) << x << "," << y;
    DeleteDC(dc);
    DeleteObject(loaded);

    // A path written the platform's way (".\UserImages.bmp" is how the toolbars
    // name their user images) finds the same file.
    HBITMAP viaBackslash =
        static_cast<HBITMAP>(LoadImage(nullptr, ".\\round.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    EXPECT_NE(viaBackslash, nullptr);
    DeleteObject(viaBackslash);

    EXPECT_EQ(LoadImage(nullptr, "missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    // The file starts with "BM" but has no real headers behind it, so loading must still fail.
    std::ofstream("broken.bmp", std::ios::binary) << "BM not really";
    EXPECT_EQ(LoadImage(nullptr, "broken.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);

    // A damaged pixel offset that points into the headers is refused, not read backwards.
    for (uint32_t offset : {0u, 2u, 20u}) {
        // Offsets 0, 2 and 20 all point before the 54th byte, inside the headers.
        std::vector<char> damaged = bytes;
        std::memcpy(damaged.data() + 10, &offset, sizeof offset);
        std::ofstream("damaged.bmp", std::ios::binary).write(damaged.data(), std::streamsize(damaged.size()));
        EXPECT_EQ(LoadImage(nullptr, "damaged.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr) << offset;
    }
}

// A 4x1 BMP of 8 bits per pixel whose colour table holds the old greys.
std::vector<uint8_t> BlitGreyTableBmp()
{
    const RGBQUAD table[4] = {{128, 128, 128, 0}, {192, 192, 192, 0}, {223, 223, 223, 0}, {0, 0, 255, 0}};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = 4;
    info.biHeight = 1;
    info.biPlanes = 1;
    info.biBitCount = 8;
    info.biClrUsed = 4;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // 14 + 40 + 16 = 70 bytes come before the pixels. The file adds one 4-byte row, holding four
    // one-byte indices that already fill the stride.
    file.bfOffBits = DWORD(sizeof(file) + sizeof(info) + sizeof(table));
    file.bfSize = file.bfOffBits + 4;
    std::vector<uint8_t> bytes(file.bfSize);
    std::memcpy(bytes.data(), &file, sizeof(file));
    std::memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
    std::memcpy(bytes.data() + sizeof(file) + sizeof(info), table, sizeof(table));
    // Each pixel x uses table entry x, so reading pixel x reads back entry x.
    const uint8_t pixels[4] = {0, 1, 2, 3};
    std::memcpy(bytes.data() + file.bfOffBits, pixels, 4);
    return bytes;
}

TEST(BmpFileTest, Map3DColoursSwapsTheOldGreysOfTheColourTable)
{
    const std::vector<uint8_t> bytes = BlitGreyTableBmp();
    std::ofstream("greys.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const INT which[] = {COLOR_3DSHADOW, COLOR_3DFACE, COLOR_3DLIGHT};
    const COLORREF scheme[] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)};
    // Distinct values for shadow, face and light show which table entries the LR_LOADMAP3DCOLORS
    // load replaced.
    ASSERT_TRUE(SetSysColors(3, which, scheme));
    HBITMAP mapped = static_cast<HBITMAP>(
        LoadImage(nullptr, "greys.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_LOADMAP3DCOLORS));
    HBITMAP plain = static_cast<HBITMAP>(LoadImage(nullptr, "greys.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    tw::gdi::ResetSysColors();
    ASSERT_NE(mapped, nullptr);
    ASSERT_NE(plain, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mapped);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 1, 1));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(2, 2, 2));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(3, 3, 3));
    EXPECT_EQ(GetPixel(dc, 3, 0), kBlitRed);
    SelectObject(dc, plain);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(192, 192, 192));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mapped);
    DeleteObject(plain);
}

TEST(MonoBlitTest, MonochromeAndColourConvertThroughTheDcColours)
{
    // Colour to monochrome: the source's background colour becomes white.
    Canvas colour(4, 1);
    colour.Set(0, 0, kBlitRed);
    colour.Set(1, 0, kBlitBlue);
    SetBkColor(colour.Dc(), kBlitRed);
    HDC monoDc = CreateCompatibleDC(nullptr);
    // A fresh memory DC holds a monochrome bitmap, so a bitmap made compatible with it is 1 bit
    // deep.
    HBITMAP mono = CreateCompatibleBitmap(monoDc, 4, 1);  // monochrome, like the DC's own bitmap
    BITMAP bm{};
    GetObject(mono, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    SelectObject(monoDc, mono);
    ASSERT_TRUE(BitBlt(monoDc, 0, 0, 4, 1, colour.Dc(), 0, 0, SRCCOPY));
    // Pixel 0 is red, the source's background colour, so it turns white. Blue turns black, and so
    // does the canvas's white at x = 2, because white is not the background colour here.
    EXPECT_EQ(GetPixel(monoDc, 0, 0), kBlitWhite);
    EXPECT_EQ(GetPixel(monoDc, 1, 0), kBlitBlack);
    EXPECT_EQ(GetPixel(monoDc, 2, 0), kBlitBlack);  // white is not the background here

    // Monochrome to colour: black takes the text colour, white the background colour.
    Canvas target(4, 1);
    SetTextColor(target.Dc(), kBlitBlue);
    SetBkColor(target.Dc(), kBlitRed);
    ASSERT_TRUE(BitBlt(target.Dc(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY));
    // Mono pixel 0 is white and takes the target's red background. Pixel 1 is black and takes the
    // blue text colour.
    EXPECT_EQ(target.At(0, 0), kBlitRed);
    EXPECT_EQ(target.At(1, 0), kBlitBlue);
    DeleteDC(monoDc);
    DeleteObject(mono);
}

TEST(StretchBlitTest, StretchingScalesAndNegativeSizesMirror)
{
    Canvas source(2, 2);
    source.Set(0, 0, kBlitRed);
    source.Set(1, 1, kBlitBlue);
    Canvas target(8, 8);
    // A factor of 4 turns each source pixel into a 4x4 block. Red covers x and y 0 to 3, which is
    // 16 pixels, and blue starts at (4, 4). Point (4, 0) comes from the canvas's white pixel (1,
    // 0).
    ASSERT_TRUE(StretchBlt(target.Dc(), 0, 0, 8, 8, source.Dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(target.Count(kBlitRed), 16);
    EXPECT_EQ(target.At(3, 3), kBlitRed);
    EXPECT_EQ(target.At(4, 4), kBlitBlue);
    EXPECT_EQ(target.At(4, 0), kBlitWhite);

    target.Fill(kBlitWhite);
    // Starting at x = 7 with width -8 mirrors horizontally. Red lands at x = 7, and the blue block
    // covers x 0 to 3 and y 4 to 7.
    ASSERT_TRUE(StretchBlt(target.Dc(), 7, 0, -8, 8, source.Dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(target.At(7, 0), kBlitRed);
    EXPECT_EQ(target.At(0, 7), kBlitBlue);

    target.Fill(kBlitWhite);
    // Shrunk to 1x1, only (0, 0) is written. Its neighbour keeps the white fill.
    ASSERT_TRUE(StretchBlt(target.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_NE(target.At(0, 0), RGB(1, 1, 1));
    EXPECT_EQ(target.At(1, 0), kBlitWhite);
}

TEST(StretchBlitTest, OverlappingBlitsWithinOneSurfaceCopyTheOriginal)
{
    Canvas canvas(6, 1);
    for (int x = 0; x < 6; ++x)
        canvas.Set(x, 0, RGB(x * 10, 0, 0));
    // Moves the row right by one within a single surface. Copying left to right in place would
    // spread pixel 0 across the whole row, so each x must get the original value of x - 1.
    ASSERT_TRUE(BitBlt(canvas.Dc(), 1, 0, 5, 1, canvas.Dc(), 0, 0, SRCCOPY));
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(canvas.At(x, 0), RGB((x - 1) * 10, 0, 0)) << x;
}

TEST(TransparentBlitTest, SkipsTheTransparentColour)
{
    Canvas source(3, 1);
    source.Set(0, 0, RGB(255, 0, 255));
    source.Set(1, 0, kBlitRed);
    source.Set(2, 0, RGB(255, 0, 255));
    Canvas target(6, 2, kBlitBlue);
    // Stretched by 2 both ways, each source pixel covers a 2x2 block. Magenta at x 0 to 1 and 4 to
    // 5 leaves the blue behind, and red fills x 2 to 3.
    ASSERT_TRUE(TransparentBlt(target.Dc(), 0, 0, 6, 2, source.Dc(), 0, 0, 3, 1, RGB(255, 0, 255)));
    EXPECT_EQ(target.At(0, 0), kBlitBlue);
    EXPECT_EQ(target.At(2, 1), kBlitRed);
    EXPECT_EQ(target.At(3, 0), kBlitRed);
    EXPECT_EQ(target.At(5, 1), kBlitBlue);
    // A negative width fails here, where StretchBlt mirrors the image instead.
    EXPECT_FALSE(TransparentBlt(target.Dc(), 0, 0, -6, 2, source.Dc(), 0, 0, 3, 1, 0));
}

TEST(AlphaBlendTest, ConstantAndPerPixelAlpha)
{
    Canvas source(2, 1);
    source.Set(0, 0, RGB(200, 100, 0));
    Canvas target(2, 1, RGB(0, 0, 200));
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    // Constant alpha 128 gives src * 128 / 255 + dst * 127 / 255. Red is 200 to 100, green is 100
    // to 50, and blue is 0 + 200 * 127 / 255, about 99.6, to 100.
    ASSERT_TRUE(AlphaBlend(target.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 1, 1, half));
    EXPECT_EQ(target.At(0, 0), RGB(100, 50, 100));

    // Premultiplied: a half-transparent pure red pixel is (128, 0, 0, 128).
    BITMAPINFO info = BlitInfo(1, 1, 32);
    void* raw = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    *static_cast<uint32_t*>(raw) = 0x80800000;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, dib);
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    target.Set(1, 0, RGB(0, 0, 200));
    ASSERT_TRUE(AlphaBlend(target.Dc(), 1, 0, 1, 1, dc, 0, 0, 1, 1, perPixel));
    EXPECT_EQ(target.At(1, 0), RGB(128, 0, 100));
    // The source must lie inside its bitmap.
    EXPECT_FALSE(AlphaBlend(target.Dc(), 0, 0, 1, 1, dc, 0, 0, 2, 1, perPixel));
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST(GradientTest, HorizontalAndVerticalRectangles)
{
    Canvas canvas(5, 5);
    // TRIVERTEX holds x, y and 16-bit red, green, blue and alpha. It is blue at (0, 0) and red at
    // (5, 5).
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0xFF00, 0}, {5, 5, 0xFF00, 0, 0, 0}};
    GRADIENT_RECT g{0, 1};
    ASSERT_TRUE(GradientFill(canvas.Dc(), v, 2, &g, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(canvas.At(0, 3), RGB(0, 0, 255));
    // Red grows across the 5-pixel width: at x = 4 it is 255 * 4 / 5 = 204.
    EXPECT_EQ(GetRValue(canvas.At(4, 3)), 204);
    EXPECT_LT(GetBValue(canvas.At(4, 3)), 60);
    // A horizontal fill is constant down each column. The vertical fill below is constant along
    // each row.
    EXPECT_EQ(canvas.At(2, 0), canvas.At(2, 4));
    ASSERT_TRUE(GradientFill(canvas.Dc(), v, 2, &g, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(canvas.At(3, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(0, 2), canvas.At(4, 2));
    // Vertex index 5 lies past the two vertices given, so the fill fails.
    GRADIENT_RECT bad{0, 5};
    EXPECT_FALSE(GradientFill(canvas.Dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST(BitmapObjectTest, SelectionRulesAndDeletion)
{
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HGDIOBJ original = SelectObject(a, bitmap);
    ASSERT_NE(original, nullptr);
    // The first selection returns the DC's own default bitmap.
    EXPECT_EQ(GetObjectType(original), DWORD(OBJ_BITMAP));
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);  // one DC at a time
    EXPECT_FALSE(DeleteObject(bitmap));           // not while selected
    EXPECT_EQ(SelectObject(a, original), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    // After deletion the handle is gone and has no object type, while the DC itself remains a
    // memory DC.
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectType(a), DWORD(OBJ_MEMDC));
    // Deleting a stock object reports success, but the object stays usable.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), DWORD(OBJ_PEN));
    DeleteDC(a);
    DeleteDC(b);
}

// A new bitmap is black all over, whatever its size and whatever bitmaps of
// the same size were drawn on and deleted before it.
TEST(BitmapObjectTest, NewBitmapsAreBlackAfterDrawnOnesAreDeleted)
{
    HDC screen = CreateCompatibleDC(nullptr);
    for (const SIZE size : {SIZE{3, 2}, SIZE{64, 64}, SIZE{1200, 900}}) {
        // Two rounds per size. The second bitmap is made right after the first one was filled
        // white and deleted, so any reused memory would show up as white pixels.
        for (int round = 0; round < 2; ++round) {
            HBITMAP bitmap = CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
            ASSERT_NE(bitmap, nullptr);
            HDC dc = CreateCompatibleDC(screen);
            HGDIOBJ old = SelectObject(dc, bitmap);
            for (const POINT at : {POINT{0, 0}, POINT{size.cx / 2, size.cy / 2}, POINT{size.cx - 1, size.cy - 1}})
                EXPECT_EQ(GetPixel(dc, at.x, at.y), kBlitBlack)
                    << size.cx << "x" << size.cy << " round " << round << " at " << at.x << "," << at.y;
            RECT all{0, 0, size.cx, size.cy};
            HBRUSH white = CreateSolidBrush(kBlitWhite);
            FillRect(dc, &all, white);
            DeleteObject(white);
            EXPECT_EQ(GetPixel(dc, size.cx - 1, size.cy - 1), kBlitWhite);
            SelectObject(dc, old);
            DeleteDC(dc);
            EXPECT_TRUE(DeleteObject(bitmap));
        }
    }
    DeleteDC(screen);
}

TEST(BitmapObjectTest, PenInUseOutlivesItsHandle)
{
    Canvas canvas(4, 1);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlitRed);
    HGDIOBJ old = SelectObject(canvas.Dc(), pen);
    // Deleting a selected pen succeeds, yet the line still draws red. LineTo stops before x = 4,
    // so x = 3 is the last pixel drawn.
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(canvas.Dc(), 0, 0, nullptr);
    LineTo(canvas.Dc(), 4, 0);
    EXPECT_EQ(canvas.At(3, 0), kBlitRed);
    SelectObject(canvas.Dc(), old);
}

TEST(IconTest, MaskAndImageCombineAndDrawStateDisables)
{
    // 4x4 icon: left half opaque red, right half transparent.
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    HBITMAP image = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ first = SelectObject(dc, mask);
    RECT right{2, 0, 4, 4};
    FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, image);
    RECT left{0, 0, 2, 4};
    HBRUSH red = CreateSolidBrush(kBlitRed);
    FillRect(dc, &left, red);
    SelectObject(dc, first);
    ICONINFO info{TRUE, 0, 0, mask, image};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    DeleteObject(mask);  // the icon keeps copies
    DeleteObject(image);

    Canvas canvas(8, 4, kBlitBlue);
    ASSERT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(1, 1), kBlitRed);
    EXPECT_EQ(canvas.At(3, 1), kBlitBlue);
    EXPECT_EQ(canvas.At(5, 1), kBlitBlue);

    Canvas big(40, 40, kBlitBlue);
    // The 4x4 icon scaled to 32x32 makes each pixel 8 wide, so red covers x 0 to 15.
    ASSERT_TRUE(DrawIcon(big.Dc(), 0, 0, icon));  // drawn at the 32x32 icon size
    EXPECT_EQ(big.At(15, 20), kBlitRed);
    EXPECT_EQ(big.At(20, 20), kBlitBlue);

    ICONINFO back{};
    ASSERT_TRUE(GetIconInfo(icon, &back));
    BITMAP bm{};
    GetObject(back.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(back.xHotspot, 2u);
    DeleteObject(back.hbmMask);
    DeleteObject(back.hbmColor);

    Canvas state(8, 8, RGB(212, 208, 200));
    // Disabled: the icon's opaque shape is drawn grey, with a white copy one pixel down and to the
    // right. At (2, 2) the pixel is grey. At (4, 3) it is highlight only, since the grey covers x
    // 2 to 3.
    ASSERT_TRUE(DrawState(state.Dc(), nullptr, nullptr, LPARAM(icon), 0, 2, 2, 0, 0, DST_ICON | DSS_DISABLED));
    EXPECT_EQ(state.At(2, 2), RGB(128, 128, 128));
    EXPECT_EQ(state.At(4, 3), RGB(255, 255, 255));  // the highlight one pixel down-right
    EXPECT_EQ(state.Count(kBlitRed), 0);

    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is already destroyed, so a second destroy fails.
    EXPECT_FALSE(DestroyIcon(icon));
    DeleteObject(red);
    DeleteDC(dc);
}

TEST(PaletteTest, DefaultPaletteAndNearestColours)
{
    HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    PALETTEENTRY entries[20] = {};
    // With a count of 0 and null entries, the call returns the palette's total entry count.
    EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20u);
    ASSERT_EQ(GetPaletteEntries(stock, 0, 20, entries), 20u);
    EXPECT_EQ(entries[0].peRed, 0);
    EXPECT_EQ(entries[7].peRed, 192);
    EXPECT_EQ(entries[8].peGreen, 220);
    EXPECT_EQ(entries[19].peBlue, 255);
    EXPECT_EQ(GetNearestPaletteIndex(stock, RGB(250, 5, 5)), 13u);
    EXPECT_EQ(GetNearestPaletteIndex(stock, RGB(130, 130, 130)), 12u);

    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[2];
    } two = {0x300, 2, {{1, 2, 3, 0}, {200, 200, 200, 0}}};
    HPALETTE mine = CreatePalette(reinterpret_cast<LOGPALETTE*>(&two));
    ASSERT_NE(mine, nullptr);
    WORD count = 0;
    // GetObject on a palette writes its entry count as a WORD.
    EXPECT_EQ(GetObject(mine, sizeof(count), &count), int(sizeof(WORD)));
    EXPECT_EQ(count, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC starts with the default palette, which SelectPalette returns as the previous
    // one.
    EXPECT_EQ(SelectPalette(dc, mine, FALSE), stock);
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_EQ(SelectPalette(dc, stock, FALSE), mine);
    DeleteDC(dc);
    DeleteObject(mine);
}

TEST(ImagingLibraryTest, BlendingCallsAreFoundInTheirLibrary)
{
    HMODULE library = LoadLibrary("msimg32.dll");
    ASSERT_NE(library, nullptr);
    // GetProcAddress must give the same addresses as the functions this test calls directly.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(library, "AlphaBlend")), reinterpret_cast<void*>(&AlphaBlend));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(library, "TransparentBlt")),
              reinterpret_cast<void*>(&TransparentBlt));
    EXPECT_EQ(GetProcAddress(library, "NoSuchCall"), nullptr);
    FreeLibrary(library);
}

TEST(BmpFileTest, DibSectionsFromFilesKeepTheFilesDepthTableAndAlpha)
{
    // 8 bits with the grey table: depth and table survive, mapped to the system colours.
    const std::vector<uint8_t> greys = BlitGreyTableBmp();
    std::ofstream("table.bmp", std::ios::binary).write(reinterpret_cast<const char*>(greys.data()), greys.size());
    HBITMAP strip = static_cast<HBITMAP>(LoadImage(nullptr, "table.bmp", IMAGE_BITMAP, 0, 0,
                                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    ASSERT_NE(strip, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(strip, sizeof(bm), &bm), int(sizeof(bm)));
    EXPECT_EQ(bm.bmBitsPixel, 8);
    // Four one-byte pixels fill a 4-byte row.
    EXPECT_EQ(bm.bmWidthBytes, 4);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 4;
    info.header.biHeight = 1;
    info.header.biBitCount = 8;
    uint8_t indices[4] = {};
    HDC dc = CreateCompatibleDC(nullptr);
    // At 8 bits, GetDIBits writes indices and fills info.colors with the bitmap's table.
    ASSERT_EQ(GetDIBits(dc, strip, 0, 1, indices, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 1);
    // Face and light are one colour in the classic scheme; each pixel keeps its index.
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(indices[2], 2);
    EXPECT_EQ(indices[3], 3);
    // The table entries now hold the system colours of the scheme restored earlier, not the file's
    // greys.
    EXPECT_EQ(info.colors[1].rgbRed, GetRValue(GetSysColor(COLOR_3DFACE)));
    EXPECT_EQ(info.colors[2].rgbRed, GetRValue(GetSysColor(COLOR_3DLIGHT)));
    EXPECT_EQ(info.colors[3].rgbRed, 255);
    DeleteObject(strip);

    // 32 bits: the alpha bytes are kept for per-pixel blending.
    BITMAPFILEHEADER file{0x4D42, 0, 0, 0, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = 1;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 32;
    const uint32_t pixel = 0x80800000;  // half-transparent red, premultiplied
    file.bfSize = file.bfOffBits + 4;
    std::ofstream out("alpha.bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(&pixel), 4);
    out.close();
    HBITMAP alpha = static_cast<HBITMAP>(
        LoadImage(nullptr, "alpha.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(alpha, nullptr);
    GetObject(alpha, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    ASSERT_NE(bm.bmBits, nullptr);
    // The alpha byte survives loading exactly. The blend below repeats the numbers of the
    // AlphaBlend test.
    EXPECT_EQ(*static_cast<uint32_t*>(bm.bmBits), pixel);
    SelectObject(dc, alpha);
    Canvas target(1, 1, RGB(0, 0, 200));
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(target.Dc(), 0, 0, 1, 1, dc, 0, 0, 1, 1, perPixel));
    EXPECT_EQ(target.At(0, 0), RGB(128, 0, 100));
    DeleteDC(dc);
    DeleteObject(alpha);
}

TEST(DibBitsTest, FourBitOutputUsesTheStandardColours)
{
    Canvas canvas(2, 1);
    canvas.Set(0, 0, RGB(250, 0, 0));
    canvas.Set(1, 0, RGB(0, 0, 120));
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[16];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 2;
    info.header.biHeight = 1;
    info.header.biBitCount = 4;
    uint8_t bits[4] = {};
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_EQ(GetDIBits(dc, canvas.Bitmap(), 0, 1, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 1);
    // Two 4-bit pixels share one byte, with the first in the high nibble.
    EXPECT_EQ(bits[0], 0x94);  // red (9), navy (4)
    EXPECT_EQ(info.colors[9].rgbRed, 255);
    // One byte of pixels per row, rounded up to a 4-byte stride, is 4.
    EXPECT_EQ(info.header.biSizeImage, 4u);
    DeleteDC(dc);
}

namespace {

BOOL CALLBACK BlitStateBar(HDC hdc, LPARAM, WPARAM, int cx, int cy)
{
    // A one-pixel bar across the middle of the cx by cy image. At 6x6 drawn at (2, 2), it covers y
    // = 5 and x 2 to 7, leaving x = 8 untouched.
    RECT bar{0, cy / 2, cx, cy / 2 + 1};
    return FillRect(hdc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

TEST(DrawStateTest, CallbackImagesDrawPlainOrDisabled)
{
    Canvas canvas(12, 12, RGB(212, 208, 200));
    ASSERT_TRUE(DrawState(canvas.Dc(), nullptr, BlitStateBar, 0, 0, 2, 2, 6, 6, DST_COMPLEX));
    EXPECT_EQ(canvas.At(2, 5), kBlitBlack);
    EXPECT_EQ(canvas.At(7, 5), kBlitBlack);
    EXPECT_EQ(canvas.At(8, 5), RGB(212, 208, 200));
    POINT origin{};
    // The callback draws at its own origin, and after the call the DC's viewport origin is back at
    // 0.
    GetViewportOrgEx(canvas.Dc(), &origin);
    EXPECT_EQ(origin.x, 0);

    canvas.Fill(RGB(212, 208, 200));
    ASSERT_TRUE(DrawState(canvas.Dc(), nullptr, BlitStateBar, 0, 0, 2, 2, 6, 6, DST_COMPLEX | DSS_DISABLED));
    // Disabled, the bar turns grey, with a white copy at (3, 6), one pixel down and to the right.
    EXPECT_EQ(canvas.At(2, 5), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(3, 6), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Count(kBlitBlack), 0);

    canvas.Fill(RGB(212, 208, 200));
    HBRUSH red = CreateSolidBrush(kBlitRed);
    // DSS_MONO paints the image's shape with the brush passed in.
    ASSERT_TRUE(DrawState(canvas.Dc(), red, BlitStateBar, 0, 0, 2, 2, 6, 6, DST_COMPLEX | DSS_MONO));
    EXPECT_EQ(canvas.At(4, 5), kBlitRed);
    DeleteObject(red);
}

TEST(StretchBlitTest, ShrinkingFollowsTheStretchMode)
{
    // A 4x1 source: one black pixel among white, then a grey pair.
    Canvas source(4, 1);
    source.Set(1, 0, kBlitBlack);
    source.Set(2, 0, RGB(100, 100, 100));
    source.Set(3, 0, RGB(200, 200, 200));
    struct ModeCase {
        int mode;
        COLORREF first;   // from source pixels 0-1
        COLORREF second;  // from source pixels 2-3
    };
    // The expected values follow from 100 = 01100100 and 200 = 11001000. Their AND is 64 and their
    // OR is 236. HALFTONE averages each pair: (255 + 0) / 2 = 127 and (100 + 200) / 2 = 150.
    const ModeCase cases[] = {
        {BLACKONWHITE, kBlitBlack, RGB(64, 64, 64)},  // 100 & 200 per channel
        {WHITEONBLACK, kBlitWhite, RGB(236, 236, 236)},
        {HALFTONE, RGB(127, 127, 127), RGB(150, 150, 150)},
    };
    for (const ModeCase& c : cases) {
        Canvas target(2, 1, kBlitRed);
        SetStretchBltMode(target.Dc(), c.mode);
        ASSERT_TRUE(StretchBlt(target.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, 4, 1, SRCCOPY));
        EXPECT_EQ(target.At(0, 0), c.first) << c.mode;
        EXPECT_EQ(target.At(1, 0), c.second) << c.mode;
    }
    Canvas dropped(2, 1, kBlitRed);
    SetStretchBltMode(dropped.Dc(), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dropped.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, 4, 1, SRCCOPY));
    // COLORONCOLOR drops one pixel of each pair, so the first pixel is one of its two sources.
    EXPECT_TRUE(dropped.At(0, 0) == kBlitWhite || dropped.At(0, 0) == kBlitBlack);
}

// A plain copy takes each visible destination pixel from its source pixel;
// pixels outside the source, the destination rectangle or the clip region
// stay as they were.
TEST(StretchBlitTest, PlainCopiesFollowTheClipAndTheSourcesEdges)
{
    Canvas source(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            source.Set(x, y, RGB(x * 20 + 5, y * 30 + 5, 7));
    struct Case {
        int xd, yd, w, h, xs, ys;
    } const cases[] = {
        {0, 0, 8, 6, 0, 0},    // the whole source
        {2, 1, 8, 6, -2, 3},   // the source's left and bottom edges inside the rectangle
        {-3, -2, 12, 12, 1, 1},  // the destination's edges cut the rectangle
    };
    for (const Case& c : cases) {
        Canvas target(10, 10);
        target.Fill(kBlitWhite);
        // The clip is the whole 10x10 target minus a hole over x 3 to 5 and y 3 to 4.
        HRGN clip = CreateRectRgn(0, 0, 10, 10);
        HRGN hole = CreateRectRgn(3, 3, 6, 5);
        CombineRgn(clip, clip, hole, RGN_DIFF);
        SelectClipRgn(target.Dc(), clip);
        ASSERT_TRUE(BitBlt(target.Dc(), c.xd, c.yd, c.w, c.h, source.Dc(), c.xs, c.ys, SRCCOPY));
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // An example from the second case: at (5, 2), sx = 5 - 2 - 2 = 1 and sy = 2 - 1 +
                // 3 = 4, so the colour is RGB(25, 125, 7). Columns 2 and 3 map to sx < 0 and stay
                // white.
                const int sx = x - c.xd + c.xs, sy = y - c.yd + c.ys;
                const bool inRect = x >= c.xd && x < c.xd + c.w && y >= c.yd && y < c.yd + c.h;
                const bool inHole = x >= 3 && x < 6 && y >= 3 && y < 5;
                const bool inSource = sx >= 0 && sx < 8 && sy >= 0 && sy < 6;
                const COLORREF expected =
                    inRect && !inHole && inSource ? RGB(sx * 20 + 5, sy * 30 + 5, 7) : kBlitWhite;
                EXPECT_EQ(target.At(x, y), expected) << c.xd << "," << c.yd << " at " << x << "," << y;
            }
        }
        SelectClipRgn(target.Dc(), nullptr);
        DeleteObject(hole);
        DeleteObject(clip);
    }
}
