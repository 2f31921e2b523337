// The fixture of the docking-pane tests: the test frame with panes that paint
// themselves in one colour, and helpers that dock, drag and read their places.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tests/support/ui/KtvTestDockFrame.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "ui/docking/KtvPAutoHideButton.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPBarContainerManager.h"
#include "ui/docking/KtvPCaptionButton.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPSlider.h"

namespace tw::test {

// Float, auto-hide, resize and close: the style the program's panes have.
constexpr DWORD kPaneStyle = KTVP_CBRS_FLOAT | KTVP_CBRS_AUTOHIDE | KTVP_CBRS_RESIZE | KTVP_CBRS_CLOSE;

// A rectangle as text, so that a failure shows where things went.
inline std::string RectText(const CRect& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom) + ")";
}

// A pane (in the frame's client coordinates) docked at the frame's edge of
// that side, outside a pane that cannot float standing there.
inline void ExpectOutsideFixedPane(DWORD dwSide, const CRect& rectOuter, const CRect& rectPane, const CRect& rectFixed)
{
    const std::string places = "pane " + RectText(rectPane) + ", fixed " + RectText(rectFixed);
    switch (dwSide) {
    case CBRS_ALIGN_LEFT:
        EXPECT_EQ(rectOuter.left, rectPane.left) << places;
        EXPECT_LE(rectPane.right, rectFixed.left) << places;
        break;
    case CBRS_ALIGN_RIGHT:
        EXPECT_EQ(rectOuter.right, rectPane.right) << places;
        EXPECT_GE(rectPane.left, rectFixed.right) << places;
        break;
    case CBRS_ALIGN_TOP:
        EXPECT_EQ(rectOuter.top, rectPane.top) << places;
        EXPECT_LE(rectPane.bottom, rectFixed.top) << places;
        break;
    default:
        EXPECT_EQ(rectOuter.bottom, rectPane.bottom) << places;
        EXPECT_GE(rectPane.top, rectFixed.bottom) << places;
        break;
    }
}

// Every pixel of the screen, to compare before and after.
inline std::vector<uint32_t> ScreenPixels()
{
    const auto& screen = tw::display::Display::Instance().GetScreen();
    auto lock = screen.Lock();
    return std::vector<uint32_t>(screen.Data(), screen.Data() + screen.Width() * screen.Height());
}

// An object's stored record, and reading one back into an object.
inline std::vector<BYTE> StoreObject(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    const auto nLength = (size_t)file.GetLength();
    BYTE* pData = file.Detach();
    std::vector<BYTE> bytes(pData, pData + nLength);
    std::free(pData);
    return bytes;
}

inline void LoadObject(CObject& object, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

// A toolbar-like bar that paints itself in one colour, so the screen shows where it is.
class ColouredBar : public KtvTestBar {
public:
    ColouredBar(int nLength, int nThickness, COLORREF clr) : KtvTestBar(nLength, nThickness), m_clr(clr) {}
    void DoPaint(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(rect);
        pDC->FillSolidRect(rect, m_clr);
    }
    COLORREF m_clr;
};

class TestPane : public CKtvPDockingControlBar {
public:
    explicit TestPane(COLORREF clr = RGB(255, 255, 255)) : m_clr(clr) { SetMinSize(CSize(20, 20)); }

    void DoPaint(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(rect);
        pDC->FillSolidRect(rect, m_clr);
    }

    COLORREF m_clr;

protected:
    void PostNcDestroy() override { delete this; }
};

class DockingPaneTest : public DockFrameTest {
protected:
    void SetUp() override
    {
        KtvPrepareUiTest();
        DockFrameTest::SetUp();
        // The frames here are a few hundred pixels: the document area keeps
        // the room a small screen leaves it, as the tests of its minimum say.
        m_sizeMinDocumentBefore = CKtvPDockManager::m_sizeMinDocumentArea;
        CKtvPDockManager::m_sizeMinDocumentArea = CSize(100, 100);
    }

    void TearDown() override
    {
        CKtvPDockManager::m_sizeMinDocumentArea = m_sizeMinDocumentBefore;
        DockFrameTest::TearDown();
    }

    CSize m_sizeMinDocumentBefore;

    TestPane* AddPane(UINT nID, int cx, int cy, COLORREF clr = RGB(255, 255, 255), DWORD dwStyle = kPaneStyle,
                      LPCTSTR lpszCaption = "Pane")
    {
        auto* pPane = new TestPane(clr);
        EXPECT_TRUE(pPane->Create(lpszCaption, frame, CRect(0, 0, cx, cy), TRUE, nID,
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, dwStyle));
        pPane->EnableDocking(CBRS_ALIGN_ANY);
        return pPane;
    }

    // A pane docked at a frame side, cx wide (or cy high) there.
    TestPane* DockedPane(UINT nID, DWORD dwSide, int cx, int cy, COLORREF clr = RGB(255, 255, 255))
    {
        TestPane* pPane = AddPane(nID, cx, cy, clr);
        EXPECT_TRUE(pPane->DockToFrameWindow(dwSide));
        Pump();
        return pPane;
    }

    static CRect Rect(const CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(rect);
        return rect;
    }

    CRect ClientRectOf(const CWnd* pWnd)
    {
        CRect rect = Rect(pWnd);
        frame->ScreenToClient(rect);
        return rect;
    }

    // Presses at a screen point, moves by the given steps, and releases unless told not to.
    void Drag(CPoint ptStart, std::initializer_list<CPoint> moves, bool bRelease = true)
    {
        // Far in time from any earlier press, so it is no double click.
        Advance(1000);
        input.MouseMove(ptStart.x, ptStart.y);
        Pump();
        input.ButtonDown(tw::display::MouseButton::Left, ptStart.x, ptStart.y);
        Pump();
        CPoint pt = ptStart;
        for (CPoint delta : moves) {
            pt += delta;
            input.MouseMove(pt.x, pt.y);
            Pump();
        }
        if (bRelease) {
            input.ButtonUp(tw::display::MouseButton::Left, pt.x, pt.y);
            Pump();
        }
    }

    // A double click there, far in time from any earlier click.
    void DoubleClickAt(CPoint pt)
    {
        Advance(1000);
        input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
        input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
        Pump();
    }

    // A point on the floating frame's caption, left of its buttons.
    static CPoint FrameCaptionPoint(CKtvPMiniFrameWnd* pFrame)
    {
        CRect rectCaption;
        pFrame->GetCaptionRect(rectCaption);
        rectCaption.OffsetRect(Rect(pFrame).TopLeft());
        return CPoint(rectCaption.left + 8, rectCaption.CenterPoint().y);
    }

    // A point on the pane's caption, left of its buttons.
    static CPoint CaptionPoint(const CKtvPDockingControlBar* pPane)
    {
        const CRect rect = Rect(pPane);
        return CPoint(rect.left + 10, rect.top + pPane->GetCaptionHeightSetting() / 2);
    }

    void Advance(uint64_t ms)
    {
        tw::ProcessClock::Advance(ms);
        Pump();
    }

    // The mouse to the middle of the frame's client area, away from every strip.
    void MoveAway()
    {
        CRect rectClient;
        frame->GetClientRect(rectClient);
        frame->ClientToScreen(rectClient);
        input.MouseMove(rectClient.CenterPoint().x, rectClient.CenterPoint().y);
        Pump();
    }

    static CPoint ButtonCentre(CKtvPAutoHideButton* pButton)
    {
        CRect rect = pButton->GetRect();
        pButton->GetParentToolBar()->ClientToScreen(rect);
        return rect.CenterPoint();
    }

    // Rests on the pane's button until the pane is out.
    void SlideOut(CKtvPDockingControlBar* pPane)
    {
        const CPoint ptButton = ButtonCentre(pPane->GetAutoHideButton());
        input.MouseMove(ptButton.x, ptButton.y);
        Pump();
        Advance(CKtvPAutoHideToolBar::m_nHoverDelay + 5);
        FinishSlide(pPane);
    }

    // Slides run on 1 ms steps of the process clock.
    void FinishSlide(CKtvPDockingControlBar* pPane)
    {
        for (int i = 0; i < 400 && pPane->IsSliding(); i++) {
            Advance(1);
        }
    }

    // A click on one of the buttons of a docked pane's caption (close, pin).
    void ClickCaptionButton(CKtvPDockingControlBar* pPane, UINT nHit)
    {
        CKtvPCaptionButton* pBtn = pPane->FindButtonByHit(nHit);
        ASSERT_NE(nullptr, pBtn);
        CRect rectBtn = pBtn->GetRect();
        rectBtn.OffsetRect(Rect(pPane).TopLeft());
        Advance(1000);
        input.Click(tw::display::MouseButton::Left, rectBtn.CenterPoint().x, rectBtn.CenterPoint().y);
        Pump();
    }
};

}  // namespace tw::test
