/*
 * Tests the Screen pixel buffer and PaintCheck: reading and writing pixels with clipping, dirty
 * rectangles, resizing with listeners, PNGs saved and read back through cairo, copying and
 * restoring pixels, and CompareScreenPictures, which groups differing pixels into areas.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/display/PaintCheck.h"
#include "platform/display/Screen.h"

using tw::display::Screen;

TEST(ScreenTest, PixelsReadBackAsRgbAndColorref)
{
    Screen screen(8, 4);
    screen.SetPixel(3, 2, 0x112233);
    // Pixel gives 0xRRGGBB, and PixelColor gives the same colour packed by RGB().
    EXPECT_EQ(screen.Pixel(3, 2), 0x112233u);
    EXPECT_EQ(screen.PixelColor(3, 2), RGB(0x11, 0x22, 0x33));
    // Outside the screen: ignored and read as black.
    screen.SetPixel(8, 0, 0xFFFFFF);
    EXPECT_EQ(screen.Pixel(8, 0), 0u);
    EXPECT_EQ(screen.Pixel(-1, 0), 0u);
}

TEST(ScreenTest, DirtyRectsAreClippedMergedAndTakenOnce)
{
    Screen screen(100, 100);
    // Clipped to the 100x100 screen, so the first rectangle ends at 100, 100; the second and third
    // merge into left 10, right 22.
    screen.MarkDirty(RECT{90, 90, 200, 200});
    screen.MarkDirty(RECT{10, 10, 20, 20});
    screen.MarkDirty(RECT{12, 12, 22, 22});  // overlaps the second: merged
    auto dirty = screen.TakeDirtyRects();
    ASSERT_EQ(dirty.size(), 2u);
    EXPECT_EQ(dirty[0].right, 100);
    EXPECT_EQ(dirty[0].bottom, 100);
    EXPECT_EQ(dirty[1].left, 10);
    EXPECT_EQ(dirty[1].right, 22);
    EXPECT_FALSE(screen.HasDirtyRects());
    // A rectangle wholly off the screen adds nothing.
    screen.MarkDirty(RECT{-10, -10, -1, -1});
    EXPECT_FALSE(screen.HasDirtyRects());
}

TEST(ScreenTest, ManyScatteredUpdatesCollapseIntoTheirBounds)
{
    Screen screen(1000, 1000);
    // 200 one-pixel rectangles on the diagonal at 0, 4, ..., 796. At most 64 may come back, but
    // their union must still span from left 0 to bottom 796 + 1 = 797.
    for (int i = 0; i < 200; ++i)
        screen.MarkDirty(RECT{i * 4, i * 4, i * 4 + 1, i * 4 + 1});
    auto dirty = screen.TakeDirtyRects();
    ASSERT_FALSE(dirty.empty());
    EXPECT_LE(dirty.size(), 64u);
    RECT all = dirty[0];
    for (const RECT& r : dirty) {
        all.left = std::min(all.left, r.left);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    EXPECT_EQ(all.left, 0);
    EXPECT_EQ(all.bottom, 797);
}

TEST(ScreenTest, ResizeKeepsTheOverlapAndTellsListeners)
{
    Screen screen(10, 10);
    screen.SetPixel(2, 3, 0xABCDEF);
    screen.SetPixel(9, 9, 0x010101);
    int seenWidth = 0, seenHeight = 0;
    const int id = screen.AddResizeListener([&](int w, int h) { seenWidth = w, seenHeight = h; });
    // Going from 10x10 to 5x20 keeps (2,3) and drops (9,9), whose x of 9 is outside 5 columns;
    // (4,15) is new area and reads black.
    screen.Resize(5, 20);
    EXPECT_EQ(seenWidth, 5);
    EXPECT_EQ(seenHeight, 20);
    EXPECT_EQ(screen.Width(), 5);
    EXPECT_EQ(screen.Pixel(2, 3), 0xABCDEFu);
    EXPECT_EQ(screen.Pixel(4, 15), 0u);
    screen.RemoveResizeListener(id);
    // After the listener is removed, this resize leaves seenWidth at 5.
    screen.Resize(6, 6);
    EXPECT_EQ(seenWidth, 5);
}

TEST(ScreenTest, ScreenshotIsAReadablePngOfTheRequestedArea)
{
    Screen screen(40, 30);
    screen.Fill(0x0000FF);
    screen.SetPixel(10, 5, 0xFF0000);
    ASSERT_TRUE(screen.SavePng("whole.png"));
    // Right and bottom are exclusive, so the part is 20 - 10 by 12 - 5 = 10x7 pixels.
    const RECT area{10, 5, 20, 12};
    ASSERT_TRUE(screen.SavePng("part.png", &area));

    cairo_surface_t* whole = cairo_image_surface_create_from_png("whole.png");
    ASSERT_EQ(cairo_surface_status(whole), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(whole), 40);
    EXPECT_EQ(cairo_image_surface_get_height(whole), 30);
    cairo_surface_destroy(whole);

    cairo_surface_t* part = cairo_image_surface_create_from_png("part.png");
    ASSERT_EQ(cairo_surface_status(part), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(part), 10);
    EXPECT_EQ(cairo_image_surface_get_height(part), 7);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(part));
    // The stride is in bytes, so dividing by 4 gives pixels per row. data[0] is screen pixel
    // (10,5), the red one; data[stride + 1] is (11,6), still blue. The top byte, alpha, is masked
    // off.
    const int stride = cairo_image_surface_get_stride(part) / 4;
    EXPECT_EQ(data[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(data[stride + 1] & 0xFFFFFF, 0x0000FFu);
    cairo_surface_destroy(part);

    const RECT outside{100, 100, 120, 120};
    // An area wholly outside the 40x30 screen saves nothing and returns false.
    EXPECT_FALSE(screen.SavePng("none.png", &outside));
}

TEST(ScreenTest, PaintCheckComparesPicturesByConnectedAreas)
{
    const int width = 64, height = 32;
    std::vector<uint32_t> built(size_t(width) * height, 0x808080);
    std::vector<uint32_t> fresh = built;
    EXPECT_TRUE(tw::display::CompareScreenPictures(built, fresh, width, height).empty());
    built[0] = 0xFF808080;  // the unused top byte does not count
    EXPECT_TRUE(tw::display::CompareScreenPictures(built, fresh, width, height).empty());
    // Two pixels close together form one area, a pixel far away another.
    fresh[size_t(3) * width + 5] = 0;
    fresh[size_t(9) * width + 11] = 0;
    fresh[size_t(30) * width + 60] = 0;
    const auto found = tw::display::CompareScreenPictures(built, fresh, width, height);
    ASSERT_EQ(2u, found.size());
    // The differences at (5,3) and (11,9) form one area with exclusive right and bottom: 5, 3, 11
    // + 1, 9 + 1. The pixel at (60,30) forms a second area, ending at bottom 31.
    EXPECT_EQ((std::vector<LONG>{5, 3, 12, 10}),
              (std::vector<LONG>{found[0].area.left, found[0].area.top, found[0].area.right, found[0].area.bottom}));
    EXPECT_EQ(2, found[0].pixels);
    EXPECT_EQ(60, found[1].area.left);
    EXPECT_EQ(31, found[1].area.bottom);
    // Pictures of another size differ everywhere.
    fresh.pop_back();
    // One pixel short: a single result covering all 64 * 32 = 2048 pixels.
    EXPECT_EQ(width * height, tw::display::CompareScreenPictures(built, fresh, width, height).at(0).pixels);
}

TEST(ScreenTest, PixelsCopiedArePutBackAndCountAsAChange)
{
    Screen screen(4, 4);
    screen.SetPixel(1, 1, 0x123456);
    const auto copy = screen.CopyPixels();
    const uint64_t before = screen.ChangeCount();
    screen.SetPixel(1, 1, 0);
    // Restoring the copy must raise ChangeCount. A vector of the wrong size (3 instead of 16) is
    // refused.
    EXPECT_TRUE(screen.RestorePixels(copy));
    EXPECT_EQ(0x123456u, screen.Pixel(1, 1));
    EXPECT_GT(screen.ChangeCount(), before);
    EXPECT_FALSE(screen.RestorePixels(std::vector<uint32_t>(3)));
}

// A copy taken again into the same vector is written over the one before,
// in the storage it already has.
TEST(ScreenTest, PixelsCopiedIntoAVectorAgainKeepItsStorage)
{
    Screen screen(4, 4);
    std::vector<uint32_t> into(1, 7);
    screen.SetPixel(1, 1, 0x123456);
    // The one-element vector is resized to 16 and must then equal CopyPixels().
    screen.CopyPixelsInto(into);
    EXPECT_EQ(screen.CopyPixels(), into);
    const uint32_t* storage = into.data();
    screen.SetPixel(2, 3, 0xabcdef);
    screen.CopyPixelsInto(into);
    // The second copy reuses the same storage.
    EXPECT_EQ(storage, into.data());
    EXPECT_EQ(screen.CopyPixels(), into);
    // Row 3, column 2 of a screen 4 pixels wide, stored row by row.
    EXPECT_EQ(0xabcdefu, into[3 * 4 + 2]);
}
