// Device contexts and drawing objects: the framework's own drawing helpers
// by pixel, point-size fonts, objects that delete or keep their handles, and
// the DCs a window hands out.
#include <algorithm>
#include <cstdlib>

#include "tests/platform/mfc/windows/WindowTestFixture.h"

namespace tw::mfc::test {
namespace {

// Exact colours, so a 32-bit bitmap returns them unchanged from GetPixel.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Each test gets a 10 by 10, 32-bit bitmap selected into a memory DC and filled white.
class MemoryCanvas : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateBitmap(10, 10, 1, 32, nullptr));
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 10, 10, kWhite);
    }
    void TearDown() override
    {
        // Selects the old bitmap back, so the bitmap member is no longer selected when it is
        // destroyed.
        dc.SelectObject(old);
        WindowTest::TearDown();
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(MemoryCanvas, Draw3dRectPutsTopLeftAndBottomRightColoursOnTheirEdges)
{
    dc.Draw3dRect(CRect(0, 0, 10, 10), kRed, kBlue);
    // The top-left colour covers the top row for x 0..8 and the left column for y 0..8. Both far
    // corners, (9,0) and (0,9), take the bottom-right colour.
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(8, 0), kRed);
    EXPECT_EQ(dc.GetPixel(0, 8), kRed);
    EXPECT_EQ(dc.GetPixel(9, 0), kBlue);
    EXPECT_EQ(dc.GetPixel(9, 9), kBlue);
    EXPECT_EQ(dc.GetPixel(0, 9), kBlue);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite);
}

TEST_F(MemoryCanvas, FillSolidRectFillsExactlyAndLeavesTheBackgroundColourSet)
{
    // The right and bottom edges are exclusive: pixels 2..4 by 3..5 turn blue, while (5,5) and
    // (4,6) stay white.
    dc.FillSolidRect(CRect(2, 3, 5, 6), kBlue);
    EXPECT_EQ(dc.GetPixel(2, 3), kBlue);
    EXPECT_EQ(dc.GetPixel(4, 5), kBlue);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite);
    EXPECT_EQ(dc.GetPixel(4, 6), kWhite);
    // The fill works through the background colour and leaves it set to the fill colour.
    EXPECT_EQ(dc.GetBkColor(), kBlue);
}

TEST_F(MemoryCanvas, DragRectDrawnTwiceErasesItself)
{
    const CRect frame(1, 1, 9, 9);
    // A 2-pixel frame, so row 1 lies in its top edge while (5,5) lies inside it. Drawing it a
    // second time restores every pixel.
    dc.DrawDragRect(frame, CSize(2, 2), nullptr, CSize(0, 0));
    bool changed = false;
    for (int x = 0; x < 10; ++x)
        changed = changed || dc.GetPixel(x, 1) != kWhite;
    EXPECT_TRUE(changed);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite);  // the inside is untouched
    dc.DrawDragRect(frame, CSize(2, 2), nullptr, CSize(0, 0));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(dc.GetPixel(x, 1), kWhite) << x;
}

// How far a colour moved: the least change over its three channels.
int LeastChannelChange(COLORREF a, COLORREF b)
{
    const int r = std::abs(GetRValue(a) - GetRValue(b));
    const int g = std::abs(GetGValue(a) - GetGValue(b));
    const int bl = std::abs(GetBValue(a) - GetBValue(b));
    return std::min(r, std::min(g, bl));
}

// A splitter's tracking line (a frame half its width thick, so solid) drawn,
// moved and taken off over backgrounds of many colours, the middle greys of
// an empty document area among them: wherever it stands, no two pixels side
// by side stay near the background, and what it leaves is the background.
TEST_F(WindowTest, DragFeedbackShowsOnEveryBackgroundAndLeavesItAsItWas)
{
    struct Background {
        const char* name;
        COLORREF clr;
    };
    const Background backgrounds[] = {
        {"document area", RGB(128, 128, 128)}, {"just below the middle", RGB(127, 127, 127)},
        {"white", RGB(255, 255, 255)},         {"black", RGB(0, 0, 0)},
        {"face", RGB(212, 208, 200)},          {"dark shadow", RGB(64, 64, 64)},
        {"highlight", RGB(10, 36, 106)},       {"light grey", RGB(192, 192, 192)},
    };
    for (const Background& bg : backgrounds) {
        SCOPED_TRACE(bg.name);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(40, 20, 1, 32, nullptr));
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 20, bg.clr);
        const CRect first(10, 0, 14, 20);
        const CRect second(25, 0, 29, 20);
        // The first call draws. The second passes first as the last rectangle, which takes it off
        // and draws second: a move.
        dc.DrawDragRect(first, CSize(2, 2), nullptr, CSize(2, 2));
        dc.DrawDragRect(second, CSize(2, 2), first, CSize(2, 2));
        // For every pair of neighbouring pixels in second, at least one must differ from the
        // background by 100 or more in every channel.
        for (int y = second.top; y < second.bottom; ++y) {
            for (int x = second.left; x + 1 < second.right; ++x) {
                const int nChange = std::max(LeastChannelChange(dc.GetPixel(x, y), bg.clr),
                                             LeastChannelChange(dc.GetPixel(x + 1, y), bg.clr));
                EXPECT_GE(nChange, 100) << "the line is lost at " << x << "," << y;
            }
        }
        // An empty new rectangle with second as the last one only takes the line off.
        dc.DrawDragRect(CRect(0, 0, 0, 0), CSize(2, 2), second, CSize(2, 2));
        // Counts pixels that still differ from the background. It must be zero.
        int nLeft = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                nLeft += dc.GetPixel(x, y) != bg.clr;
        EXPECT_EQ(nLeft, 0) << "pixels left changed after the line went";
        dc.SelectObject(pOld);
    }
}

TEST_F(WindowTest, PointFontHeightIsTheCharacterHeightOfTheScreen)
{
    CFont font;
    // 90 is in tenths of a point, so this asks for 9 points.
    ASSERT_TRUE(font.CreatePointFont(90, "Tahoma"));
    LOGFONT lf{};
    ASSERT_GT(font.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -12);  // 9 points at 96 dots per inch
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
}

// Detach keeps the handle alive after the destructor, so GetObject still reads the red brush. A
// brush that keeps its handle deletes it, and GetObject then returns 0.
TEST_F(WindowTest, ObjectDeletesItsHandleUnlessDetached)
{
    HGDIOBJ kept;
    {
        CBrush brush(kRed);
        kept = brush.Detach();
    }
    LOGBRUSH lb{};
    EXPECT_EQ(::GetObject(kept, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, kRed);

    HGDIOBJ deleted;
    {
        CBrush brush(kBlue);
        deleted = brush.m_hObject;
        // FromHandle on a handle owned by a permanent object returns that object.
        EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(deleted)), &brush);
    }
    EXPECT_EQ(::GetObject(deleted, sizeof lb, &lb), 0);
    ::DeleteObject(kept);
}

// FromHandle makes a temporary wrapper and returns the same one when asked again.
// AfxDeleteTempMaps frees the wrapper but leaves the brush alive.
TEST_F(WindowTest, TemporaryDrawingObjectNeverDeletesTheHandle)
{
    HBRUSH handle = ::CreateSolidBrush(kRed);
    CBrush* temp = CBrush::FromHandle(handle);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hObject, handle);
    EXPECT_EQ(CBrush::FromHandle(handle), temp);
    AfxDeleteTempMaps();
    LOGBRUSH lb{};
    EXPECT_EQ(::GetObject(handle, sizeof lb, &lb), static_cast<int>(sizeof lb));
    ::DeleteObject(handle);
}

TEST_F(WindowTest, ClientDcDrawsIntoTheWindowAndIsReleased)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Canvas", WS_POPUP | WS_VISIBLE, CRect(20, 20, 120, 120), nullptr, 0));
    // Lets pending messages run before drawing.
    Pump();
    {
        CClientDC dc(&wnd);
        ASSERT_NE(dc.m_hDC, nullptr);
        EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
        dc.FillSolidRect(0, 0, 10, 10, kBlue);
        EXPECT_EQ(dc.GetPixel(5, 5), kBlue);
    }
    CWindowDC screen(nullptr);
    // A popup has no border, so client pixel (5,5) sits at screen (20 + 5, 20 + 5) = (25,25).
    EXPECT_EQ(screen.GetPixel(25, 25), kBlue);
}

}  // namespace
}  // namespace tw::mfc::test
