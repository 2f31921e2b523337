// Toolbars loaded from toolbar resources and painted headless: sizes and
// images from the resource, and the pixels of hot, pressed, checked,
// disabled and cold buttons, separators, the selection frame and the
// insertion marker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/Display.h"
#include "platform/win32/gdi/SystemColors.h"
#include "tests/support/window/PaintCounts.h"
#include "tests/ui/commandbars/KtvPToolBarTestSupport.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager2003.h"

namespace tw::test {
namespace {

using display::MouseButton;

class ToolBarLoadTest : public ToolBarTest {
protected:
    void SetUp() override
    {
        tbres::Register();
        ToolBarTest::SetUp();
    }
    // A docked bar loaded from a resource; NULL when loading failed.
    CKtvPToolBar* Load(UINT uiResID, UINT uiColdResID = 0, BOOL bLocked = FALSE, UINT uiDisabledResID = 0,
                       UINT nID = 0xE840)
    {
        // The fixture's bars list owns the bar, so it outlives this call even when the load fails,
        // and a test can still inspect it through bars.back().
        auto owned = std::make_unique<CKtvPToolBar>();
        CKtvPToolBar* pBar = owned.get();
        bars.push_back(std::move(owned));
        // EXPECT is used here rather than ASSERT because gtest's fatal assertions can only return
        // from functions that return void, and this helper returns a pointer.
        EXPECT_TRUE(pBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, nID));
        // A failed load returns before the bar is docked, so the caller gets nullptr and the
        // undocked bar stays in bars.
        if (!pBar->LoadToolBar(uiResID, uiColdResID, 0, bLocked, uiDisabledResID))
            return nullptr;
        // Docking to the top dock bar and AdjustLayout give every button its m_rect, and Pump lets
        // the paint messages run, so the pixel reads that follow see a drawn bar.
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
        pBar->AdjustLayout();
        Pump();
        return pBar;
    }
    // The colour at the centre of button i, as the screen shows it.
    COLORREF CentreColour(CKtvPToolBar* pBar, int i)
    {
        // Centre gives a point in the bar's client coordinates, and ScreenPixel reads the colour
        // there through the bar's window handle.
        const CPoint c = Centre(pBar, i);
        return ScreenPixel(pBar->GetSafeHwnd(), c.x, c.y);
    }
    COLORREF PixelOf(CKtvPToolBar* pBar, int x, int y) { return ScreenPixel(pBar->GetSafeHwnd(), x, y); }
    // The frame lays its bars out again, as a real frame's RecalcLayout has its dock manager do.
    void LayOutFrame()
    {
        // A null manager ends only this helper, because ASSERT returns from the void function and
        // not from the test.
        CKtvPDockManager* pManager = globalUtils.GetDockManager(frame);
        ASSERT_NE(pManager, nullptr);
        pManager->RecalcLayout(TRUE);
        Pump();
    }
    void Repaint(CKtvPToolBar* pBar)
    {
        // RDW_INVALIDATE with RDW_UPDATENOW marks the whole bar dirty and paints it at once, so
        // the next pixel read sees the new state rather than the old drawing.
        pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
    }
};

TEST_F(ToolBarLoadTest, TheResourceGivesTheSizesTheButtonsAndTheirImages)
{
    CKtvPToolBar* pBar = Load(tbres::kBar);
    ASSERT_NE(pBar, nullptr);
    // Both sizes are static members, so every bar in the process shares the 22 x 21 button and the
    // 16 x 15 image that this resource sets.
    EXPECT_EQ(CKtvPToolBar::m_sizeButton, CSize(22, 21));
    EXPECT_EQ(CKtvPToolBar::m_sizeImage, CSize(16, 15));
    EXPECT_EQ(Layout(pBar), "101 102 | 103");
    EXPECT_EQ(pBar->m_uiOriginalResID, tbres::kBar);
    // There are four buttons because the separator counts as a button, although it takes no image.
    EXPECT_EQ(pBar->m_OrigButtons.GetCount(), 4);
    EXPECT_EQ(pBar->m_OrigResetButtons.GetCount(), 4);
    EXPECT_EQ(frame->resets, std::vector<UINT>{tbres::kBar}) << "the frame may replace buttons";

    int iImage = -1;
    ASSERT_TRUE(CKtvPToolBar::m_DefaultImages.Lookup(103, iImage));
    // Command 103 is the fourth button but uses the third image in the strip, because the
    // separator before it uses none, which gives the offset + 2.
    EXPECT_EQ(iImage, pBar->m_iImagesOffset + 2);
    EXPECT_EQ(pBar->GetButton(3)->m_iImage, iImage);

    for (int i : {0, 1, 3})
        EXPECT_EQ(CentreColour(pBar, i), tbres::kImage[i == 3 ? 2 : i]) << i;
}

TEST_F(ToolBarLoadTest, ALockedBarKeepsItsOwnImagesAndRegistersNoCommand)
{
    CKtvPToolBar* pBar = Load(tbres::kSecondBar, 0, TRUE);
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->m_bLocked);
    EXPECT_EQ(pBar->m_sizeButtonLocked, CSize(22, 21));
    // A locked bar writes nothing into the shared command-to-image map or the shared strip; its
    // two pictures go only into its own m_ImagesLocked.
    EXPECT_EQ(CKtvPToolBar::m_DefaultImages.GetCount(), 0);
    EXPECT_EQ(CKtvPToolBar::m_Images.GetCount(), 0);
    EXPECT_EQ(pBar->m_ImagesLocked.GetCount(), 2);
    EXPECT_EQ(CentreColour(pBar, 1), tbres::kImage[1]);
}

TEST_F(ToolBarLoadTest, ImagesOfABarNeverShownStillGiveTheirCommandsImages)
{
    EXPECT_TRUE(CKtvPToolBar::AddToolBarForImageCollection(tbres::kSecondBar));
    int iImage = -1;
    ASSERT_TRUE(CKtvPToolBar::m_DefaultImages.Lookup(202, iImage));
    // Command 202 is the second picture of its strip, so it maps to index 1 of the shared images.
    EXPECT_EQ(iImage, 1);
    EXPECT_EQ(CKtvPToolBar::m_Images.GetCount(), 2);
    EXPECT_TRUE(CKtvPToolBar::GetAllToolbars().IsEmpty()) << "the bar that read them is gone";
}

TEST_F(ToolBarLoadTest, ARecordWithoutItsImagesOrMissingAltogetherFailsTheLoad)
{
    // A record without a bitmap leaves the bar with no buttons at all, not a partly filled one.
    EXPECT_EQ(Load(tbres::kNoBitmap), nullptr);
    EXPECT_EQ(bars.back()->GetCount(), 0);
    EXPECT_EQ(Load(9999), nullptr);
    // The main resource is valid here, so only the unloadable cold strip can be what makes the
    // load fail.
    EXPECT_EQ(Load(tbres::kBar, 9998), nullptr) << "a cold strip that cannot be loaded";
}

TEST_F(ToolBarLoadTest, AButtonAtRestShowsItsColdImage_TheHotOneItsStandardImage)
{
    // With a cold strip, buttons at rest draw from kCold and only the hot button draws from the
    // standard strip.
    CKtvPToolBar* pBar = Load(tbres::kBar, tbres::kColdBitmap);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(CentreColour(pBar, 0), tbres::kCold[0]);
    EXPECT_EQ(CentreColour(pBar, 1), tbres::kCold[1]);

    const CPoint c = Centre(pBar, 1);
    // ScreenPointOf turns the client point into the screen coordinates that the synthetic mouse
    // input needs.
    const POINT at = ScreenPointOf(pBar->GetSafeHwnd(), c.x, c.y);
    input.MouseMove(at.x, at.y);
    Pump();
    EXPECT_EQ(CentreColour(pBar, 1), tbres::kImage[1]);
    // Only the button under the mouse turns hot, so button 0 keeps its cold picture.
    EXPECT_EQ(CentreColour(pBar, 0), tbres::kCold[0]);
}

TEST_F(ToolBarLoadTest, ADisabledButtonDrawsFromTheDisabledStrip_OrGreyedWithoutOne)
{
    CKtvPToolBar* pWith = Load(tbres::kBar, 0, FALSE, tbres::kDisabledBitmap);
    ASSERT_NE(pWith, nullptr);
    pWith->SetButtonStyle(1, TBBS_DISABLED);
    Repaint(pWith);
    EXPECT_EQ(CentreColour(pWith, 1), tbres::kDisabled[1]);
    EXPECT_EQ(CentreColour(pWith, 0), tbres::kImage[0]);

    // Clearing the shared disabled strip makes the same disabled button fall back to a greyed copy
    // of its standard picture.
    CKtvPToolBar::m_DisabledImages.Clear();
    Repaint(pWith);
    const COLORREF greyed = CentreColour(pWith, 1);
    EXPECT_NE(greyed, tbres::kImage[1]);
    // A grey pixel has equal red, green and blue, and the two checks together require all three
    // channels to match.
    EXPECT_EQ(GetRValue(greyed), GetGValue(greyed)) << "greyed, not coloured";
    EXPECT_EQ(GetGValue(greyed), GetBValue(greyed));
}

TEST_F(ToolBarLoadTest, HotPressedAndCheckedButtonsDrawTheirBorders)
{
    CKtvPToolBar* pBar = Load(tbres::kBar);
    ASSERT_NE(pBar, nullptr);
    const CRect rect = pBar->GetButton(0)->m_rect;
    // The top-left pixel of the button's rect is where a border would be drawn, so it shows the
    // border state.
    const COLORREF face = PixelOf(pBar, rect.left, rect.top);
    EXPECT_EQ(face, globalData.clrBarFace) << "a button at rest has no border";

    const CPoint c = Centre(pBar, 0);
    const POINT at = ScreenPointOf(pBar->GetSafeHwnd(), c.x, c.y);
    input.MouseMove(at.x, at.y);
    Pump();
    const COLORREF hotTopLeft = PixelOf(pBar, rect.left, rect.top);
    const COLORREF hotBottomRight = PixelOf(pBar, rect.right - 1, rect.bottom - 1);
    // When the button is hot, both corners change, which shows that the light edge and the dark
    // edge are both drawn.
    EXPECT_NE(hotTopLeft, face);
    EXPECT_NE(hotBottomRight, face);

    input.ButtonDown(MouseButton::Left, at.x, at.y);
    Pump();
    // Pressing swaps the edges, so the top-left corner now has the colour the hot bottom-right
    // corner had.
    EXPECT_EQ(PixelOf(pBar, rect.left, rect.top), hotBottomRight) << "pressed: the shadow moves to the top left";
    input.ButtonUp(MouseButton::Left, at.x, at.y);
    // Moving the mouse away cools button 0, so no hot border remains when the checked button 1 is
    // painted.
    input.MouseMove(5, 5);
    Pump();

    pBar->SetButtonStyle(1, TBBS_CHECKBOX | TBBS_CHECKED);
    Repaint(pBar);
    const CRect rect1 = pBar->GetButton(1)->m_rect;
    // A checked button draws the pressed edge with no mouse involved.
    EXPECT_EQ(PixelOf(pBar, rect1.left, rect1.top), hotBottomRight) << "checked looks pushed in";
}

// The pictures' grey surround is the button face; on a look whose bars are
// not that face it would stand out as a square around each picture.
TEST_F(ToolBarLoadTest, APictureShowsTheBarsOwnBackgroundAroundIt)
{
    struct Look {
        const char* name;
        CRuntimeClass* pClass;
    };
    const Look looks[] = {{"flat", RUNTIME_CLASS(CKtvPVisualManagerXP)},
                          {"gradient", RUNTIME_CLASS(CKtvPVisualManager2003)}};
    // Each pass loads a new bar under the chosen visual manager and destroys it at the end of the
    // pass, so the two looks never share a bar.
    for (const Look& look : looks) {
        CKtvPVisualManager::SetDefaultManager(look.pClass);
        CKtvPToolBar* pBar = Load(tbres::kBar);
        ASSERT_NE(pBar, nullptr) << look.name;
        Repaint(pBar);
        const CRect rect = pBar->GetButton(0)->m_rect;
        const int y = Centre(pBar, 0).y;
        int x = rect.left;
        // The centre row is scanned from the left edge until the first pixel in the picture's
        // colour; that pixel is the picture's left edge.
        while (x < rect.right && PixelOf(pBar, x, y) != tbres::kImage[0])
            x++;
        ASSERT_LT(x, rect.right) << look.name << ": the picture is drawn";
        // The picture's surround, one pixel left of its colour, against the
        // bar's background in the same row beside the picture.
        const COLORREF surround = PixelOf(pBar, x - 1, y);
        // The pixel just left of the picture must match the bar's background one pixel inside the
        // button, so no square of a different colour is drawn around the picture.
        EXPECT_EQ(surround, PixelOf(pBar, rect.left + 1, y)) << look.name;
        EXPECT_NE(surround, globalData.clrBtnFace) << look.name;
        // A value of -1 means the strip has no transparent key colour, so the surround cannot be
        // masked out; it has to be drawn in the background colour.
        EXPECT_EQ(pBar->m_Images.GetTransparentColor(), (COLORREF)-1) << look.name << ": the strip keeps no key";
        pBar->DestroyWindow();
    }
    // The default manager is process-wide, so it is reset to the base class for the tests that
    // follow.
    CKtvPVisualManager::SetDefaultManager(RUNTIME_CLASS(CKtvPVisualManager));
}

// Large icons draw the small pictures at twice their size: centred in the
// doubled button like the small ones in theirs, never cut at its bottom.
TEST_F(ToolBarLoadTest, ALargePictureIsCentredInItsButton)
{
    CKtvPToolBar* pBar = Load(tbres::kBar);
    ASSERT_NE(pBar, nullptr);
    CKtvPToolBar::SetLargeIcons(TRUE);
    Repaint(pBar);
    const CRect rect = pBar->GetButton(0)->m_rect;
    // With large icons each button is twice the small button's height, for example 2 × 21 = 42
    // pixels.
    ASSERT_EQ(rect.Height(), 2 * CKtvPToolBar::m_sizeButton.cy);
    const int x = rect.CenterPoint().x;
    int first = -1, last = -1;
    // The centre column is scanned top to bottom, recording the first and last rows that have the
    // picture's colour.
    for (int y = rect.top; y < rect.bottom; ++y) {
        if (PixelOf(pBar, x, y) == tbres::kImage[0]) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    ASSERT_GE(first, 0) << "the picture is drawn";
    // With a 15-pixel image the drawn colour spans 2 × (15 − 2) = 26 rows.
    EXPECT_EQ(last - first + 1, 2 * (CKtvPToolBar::m_sizeImage.cy - 2)) << "whole, at twice its size";
    // The margins above and below the picture may differ by at most 2 pixels.
    EXPECT_LE(std::abs((first - rect.top) - (rect.bottom - 1 - last)), 2) << "centred";
}

TEST_F(ToolBarLoadTest, SeparatorsTheSelectionFrameAndTheInsertionMarker)
{
    CKtvPToolBar* pBar = Load(tbres::kBar);
    ASSERT_NE(pBar, nullptr);
    const CRect sep = pBar->GetButton(2)->m_rect;
    ASSERT_EQ(sep.Width(), 8);
    bool etched = false;
    for (int x = sep.left; x < sep.right; x++)
        etched = etched || PixelOf(pBar, x, sep.CenterPoint().y) == globalData.clrBarShadow;
    EXPECT_TRUE(etched) << "the separator draws a line";

    CKtvPToolBar::SetCustomizeMode(TRUE);
    // The selection frame is drawn only in customize mode, and only on the bar set as
    // m_pSelToolbar, at the button in m_iSelected.
    CKtvPToolBar::m_pSelToolbar = pBar;
    pBar->m_iSelected = 1;
    Repaint(pBar);
    const CRect sel = pBar->GetButton(1)->m_rect;
    for (CPoint p : {sel.TopLeft(), CPoint(sel.left + 1, sel.top + 1), CPoint(sel.right - 1, sel.bottom - 1),
                     CPoint(sel.CenterPoint().x, sel.bottom - 2)})
        EXPECT_EQ(PixelOf(pBar, p.x, p.y), globalData.clrBtnText) << p.x << "," << p.y;
    // The frame is two pixels thick, so the point two pixels in from the corner is the button
    // again.
    EXPECT_NE(PixelOf(pBar, sel.left + 2, sel.top + 2), globalData.clrBtnText) << "two pixels wide";

    pBar->m_iSelected = -1;
    pBar->m_iDragIndex = 1;
    // The marker rect is 6 pixels wide and centred on button 1's left edge; for a left edge of 30
    // it is (27, 0, 33, 22).
    pBar->m_rectDrag = CRect(pBar->GetButton(1)->m_rect.left - 3, 0, pBar->GetButton(1)->m_rect.left + 3, 22);
    Repaint(pBar);
    const CRect& m = pBar->m_rectDrag;
    // For that example xMid is 30, so x 29 and x 30 on row 11 form the two-pixel vertical bar.
    const int xMid = m.left + m.Width() / 2;
    EXPECT_EQ(PixelOf(pBar, xMid - 1, m.CenterPoint().y), globalData.clrBtnText);
    EXPECT_EQ(PixelOf(pBar, xMid, m.CenterPoint().y), globalData.clrBtnText);
    EXPECT_EQ(PixelOf(pBar, m.left, m.top), globalData.clrBtnText) << "the serif";
    // The drag state is cleared because the bar keeps drawing the marker while m_iDragIndex is
    // set.
    pBar->m_iDragIndex = -1;
    pBar->m_rectDrag.SetRectEmpty();
}

TEST_F(ToolBarLoadTest, AFrameWithALabelledBarAndALockedBar)
{
    CKtvPToolBar* pLabelled = Load(tbres::kBar, tbres::kColdBitmap);
    ASSERT_NE(pLabelled, nullptr);
    // The extra button gives the labelled bar a command whose text comes out as "Open", which is
    // checked below.
    pLabelled->InsertButton(new CKtvPToolbarButton(tbres::kOpenCommand, 0, nullptr, FALSE, TRUE));
    pLabelled->EnableTextLabels();
    // The locked bar gets its own control id, so the two bars do not share one on the same frame.
    CKtvPToolBar* pLocked = Load(tbres::kSecondBar, 0, TRUE, 0, 0xE841);
    ASSERT_NE(pLocked, nullptr);

    // The labelled bar keeps the rows it is given: two buttons to a row.
    pLabelled->SetBarStyle((pLabelled->GetBarStyle() & ~CBRS_SIZE_DYNAMIC) | CBRS_SIZE_FIXED);
    // A width of two columns plus 4 pixels holds two buttons per row, so the bar's buttons wrap
    // onto at least two rows.
    const int nRows = pLabelled->WrapToolBar(2 * pLabelled->GetColumnWidth() + 4);
    EXPECT_GE(nRows, 2);
    frame->RecalcLayout();
    Pump();
    const CRect top = pLabelled->GetButton(0)->m_rect;
    const CRect bottom = pLabelled->GetButton(pLabelled->GetCount() - 1)->m_rect;
    EXPECT_GE(bottom.top, top.bottom) << "the last button is on a row of its own below the first";
    CRect rectWrapped;
    pLabelled->GetClientRect(rectWrapped);
    EXPECT_GE(rectWrapped.bottom, bottom.bottom) << "the docked bar is as tall as its rows";

    const CRect first = pLabelled->GetButton(0)->m_rect;
    const CRect open = pLabelled->GetButton(pLabelled->CommandToIndex(tbres::kOpenCommand))->m_rect;
    EXPECT_GT(first.Height(), 22) << "room for the label under the image";
    EXPECT_EQ(open.Height(), first.Height()) << "every button of the row is as tall";
    EXPECT_EQ(pLabelled->GetButton(pLabelled->CommandToIndex(tbres::kOpenCommand))->m_strText, "Open");
    EXPECT_EQ(CentreColour(pLocked, 0), tbres::kImage[0]);

    // The environment variable lets a run save an extra screenshot to a path of its own choosing;
    // the save below always writes into the test binary directory.
    if (const char* path = std::getenv("TARNWICK_TOOLBAR_SHOT"))
        display::Display::Instance().GetScreen().SavePng(path);
    EXPECT_TRUE(display::Display::Instance().GetScreen().SavePng(std::string(TW_COMMANDBARS_TEST_BINARY_DIR) +
                                                                 "/wrapped-labels-and-locked.png"));
}

TEST_F(ToolBarLoadTest, AFrameLaidOutAgainPaintsOnlyTheBarsWhoseButtonsChanged)
{
    CKtvPToolBar* pLabelled = Load(tbres::kBar, tbres::kColdBitmap);
    ASSERT_NE(pLabelled, nullptr);
    pLabelled->EnableTextLabels();
    CKtvPToolBar* pOther = Load(tbres::kSecondBar, 0, FALSE, 0, 0xE841);
    ASSERT_NE(pOther, nullptr);
    LayOutFrame();
    const HWND hwndLabelled = pLabelled->GetSafeHwnd();
    const HWND hwndOther = pOther->GetSafeHwnd();
    {
        // PaintCounts counts the paints of the two windows only while it is in scope, so each
        // block measures one relayout.
        PaintCounts paints({hwndLabelled, hwndOther});
        LayOutFrame();
        // When nothing about a bar has changed, a second layout must not repaint it.
        EXPECT_EQ(0, paints.Of(hwndLabelled)) << "nothing of it changed";
        EXPECT_EQ(0, paints.Of(hwndOther)) << "nothing of it changed";
    }
    CRect rectOther;
    pOther->GetWindowRect(rectOther);
    {
        // A label changed by its command's owner shows when the frame lays its bars out.
        PaintCounts paints({hwndLabelled, hwndOther});
        ASSERT_TRUE(pLabelled->SetButtonText(0, "Opened"));
        LayOutFrame();
        EXPECT_GE(paints.Of(hwndLabelled), 1);
        CRect rectOtherNow;
        pOther->GetWindowRect(rectOtherNow);
        // The other bar can move when the labelled bar changes size, and a moved bar is expected
        // to repaint, so zero paints is required only when its window rect is unchanged.
        if (rectOtherNow == rectOther) {
            EXPECT_EQ(0, paints.Of(hwndOther)) << "it stayed where it was";
        }
    }
}

}  // namespace
}  // namespace tw::test
