// Bitmaps and icons loaded from a module's resources.
#include <gtest/gtest.h>

#include "GdiTestCanvas.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/resource/ResourceLoader.h"

// The resource table the fixture registers under its module handle before each test.
const tw::ResourceTable& GdiImageResources();

namespace {

using gditest::Canvas;

class ResourceImageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tw::RegisterResources(m_module, GdiImageResources())); }
    void TearDown() override { tw::UnregisterResources(m_module); }

    // Used only as the handle the table is registered and unregistered under: SetUp registers it
    // and TearDown removes it.
    HINSTANCE m_module = reinterpret_cast<HINSTANCE>(0x7A0000);
};

TEST_F(ResourceImageTest, BitmapResourceDrawsItsPixels)
{
    HBITMAP bitmap = LoadBitmap(m_module, MAKEINTRESOURCE(700));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    // GetObject returns the number of bytes it filled, so a full BITMAP must come back.
    ASSERT_EQ(GetObject(bitmap, sizeof(info), &info), int(sizeof(info)));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);

    // The canvas is black and the bitmap's size, so any pixel the blit missed would stay black.
    Canvas canvas(4, 2, RGB(0, 0, 0));
    HDC source = CreateCompatibleDC(canvas.Dc());
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(canvas.Dc(), 0, 0, 4, 2, source, 0, 0, SRCCOPY);
    // The old bitmap goes back in before the DC and the bitmap are deleted, so the bitmap is never
    // deleted while selected.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);

    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(3, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 255, 255)) << "rows stay in order (the resource is bottom-up)";
    EXPECT_EQ(canvas.At(3, 1), RGB(255, 0, 0));
}

TEST_F(ResourceImageTest, IconResourceKeepsItsClearCorners)
{
    // Width and height 0 with no flags ask for the resource's own size.
    HICON icon = static_cast<HICON>(LoadImage(m_module, MAKEINTRESOURCE(701), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(icon, nullptr);
    Canvas canvas(4, 4, RGB(0, 255, 0));
    ASSERT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // The expected 4 by 4 picture leaves out the four corners, and the next check shows the green
    // background survives there.
    EXPECT_EQ(canvas.Picture(RGB(0, 0, 255)), ".##.\n####\n####\n.##.\n");
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0)) << "the background shows through the clear pixels";
    DestroyIcon(icon);
}

TEST_F(ResourceImageTest, SharedLoadsGiveOneHandleAndSizesScale)
{
    HICON first = LoadIcon(m_module, MAKEINTRESOURCE(701));
    ASSERT_NE(first, nullptr);
    // A repeat LoadIcon returns the same shared handle rather than a new icon.
    EXPECT_EQ(LoadIcon(m_module, MAKEINTRESOURCE(701)), first);
    ICONINFO info{};
    // GetIconInfo hands back bitmaps for the caller to delete, hence the DeleteObject calls that
    // follow.
    ASSERT_TRUE(GetIconInfo(first, &info));
    BITMAP mask{};
    GetObject(info.hbmMask, sizeof(mask), &mask);
    EXPECT_EQ(mask.bmWidth, GetSystemMetrics(SM_CXICON)) << "LoadIcon gives the default icon size";
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
}

// Copies at another size: the icon LoadIcon stretched to the default size
// comes back to its picture at the resource's own size, and a cursor's hot
// spot moves with its pixels.
TEST_F(ResourceImageTest, IconsAndCursorsCopyToAnotherSize)
{
    HICON large = LoadIcon(m_module, MAKEINTRESOURCE(701));
    ASSERT_NE(large, nullptr);
    // Asking for 4 by 4 turns the icon that was stretched to the default size back into the
    // resource's own picture, which lands in the top-left of the 8 by 8 canvas.
    HICON small = static_cast<HICON>(CopyImage(large, IMAGE_ICON, 4, 4, 0));
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, large) << "a copy of its own";
    Canvas canvas(8, 8, RGB(0, 255, 0));
    ASSERT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, small, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.Picture(RGB(0, 0, 255)),
              ".##.....\n####....\n####....\n.##.....\n........\n........\n........\n........\n");
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0)) << "clear where the icon is";
    EXPECT_TRUE(DestroyIcon(small));
    // Destroying the copy leaves the shared icon loadable.
    EXPECT_NE(LoadIcon(m_module, MAKEINTRESOURCE(701)), nullptr) << "the shared one stays";

    HCURSOR cursor = static_cast<HCURSOR>(LoadImage(m_module, MAKEINTRESOURCE(702), IMAGE_CURSOR, 0, 0, 0));
    ASSERT_NE(cursor, nullptr);
    ICONINFO before{};
    ASSERT_TRUE(GetIconInfo(cursor, &before));
    BITMAP size{};
    GetObject(before.hbmMask, sizeof(size), &size);
    // Width doubled, height 0: the copy stretches only across, so the hot spot's x doubles. The
    // resource's hot spot (1, 2) becomes (2, 2).
    HCURSOR doubled = static_cast<HCURSOR>(CopyImage(cursor, IMAGE_CURSOR, 2 * size.bmWidth, 0, 0));
    ASSERT_NE(doubled, nullptr);
    ICONINFO after{};
    ASSERT_TRUE(GetIconInfo(doubled, &after));
    BITMAP doubledSize{};
    GetObject(after.hbmMask, sizeof(doubledSize), &doubledSize);
    EXPECT_EQ(doubledSize.bmWidth, 2 * size.bmWidth);
    EXPECT_EQ(doubledSize.bmHeight, size.bmHeight) << "a side given as 0 is kept";
    EXPECT_FALSE(after.fIcon);
    EXPECT_EQ(after.xHotspot, 2 * before.xHotspot);
    EXPECT_EQ(after.yHotspot, before.yHotspot);
    // Both GetIconInfo results own a mask and a colour bitmap that must be deleted.
    for (ICONINFO* info : {&before, &after}) {
        DeleteObject(info->hbmMask);
        DeleteObject(info->hbmColor);
    }
    DestroyCursor(doubled);
    DestroyCursor(cursor);
}

TEST_F(ResourceImageTest, CursorResourceKeepsItsHotSpot)
{
    HCURSOR cursor = static_cast<HCURSOR>(LoadImage(m_module, MAKEINTRESOURCE(702), IMAGE_CURSOR, 0, 0, 0));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 1u);
    EXPECT_EQ(info.yHotspot, 2u);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyCursor(cursor);
}

TEST_F(ResourceImageTest, TheSystemHasItsApplicationIconAndNoOther)
{
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, IDI_APPLICATION), icon) << "one shared handle";
    // The system application icon is drawn at 32 by 32 on green, so its clear pixels show green.
    Canvas canvas(32, 32, RGB(0, 255, 0));
    ASSERT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0)) << "clear around the window";
    // The title bar uses the classic COLOR_HIGHLIGHT value, RGB(10, 36, 106).
    EXPECT_EQ(canvas.At(10, 6), RGB(10, 36, 106)) << "the title bar";
    EXPECT_EQ(canvas.At(10, 16), RGB(255, 255, 255)) << "the window's inside";
    SetLastError(0);
    // Other system icon ids are unknown and give null with ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(32516)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourceImageTest, MissingResourcesGiveNull)
{
    EXPECT_EQ(LoadBitmap(m_module, MAKEINTRESOURCE(799)), nullptr);
    EXPECT_EQ(LoadIcon(m_module, MAKEINTRESOURCE(700)), nullptr) << "a bitmap id is no icon";
    // Resource 701 is an icon, so loading it as a bitmap fails just as a missing id does.
    EXPECT_EQ(LoadImage(m_module, MAKEINTRESOURCE(701), IMAGE_BITMAP, 0, 0, 0), nullptr);
}

}  // namespace
