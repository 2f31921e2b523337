// The caption of a docked pane: its height from the text height, its buttons
// laid out from the right with their margins, inapplicable buttons hidden, the
// title's room, the tooltips of the buttons, and a press on a button that only
// acts when released on it.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/comctl/commctrl.h"
#include "tests/ui/docking/DockingPaneTest.h"
#include "ui/commandbars/KtvPMenuImages.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPCaptionButton.h"
#include "ui/frames/KtvPGlobalData.h"

namespace {

using tw::display::MouseButton;
using tw::test::DockingPaneTest;
using tw::test::TestPane;

class DockingCaptionTest : public DockingPaneTest {
protected:
    static CKtvPCaptionButton* Button(CKtvPDockingControlBar* pPane, UINT nHit)
    {
        const CObArray& buttons = pPane->GetCaptionButtonList();
        for (INT_PTR i = 0; i < buttons.GetSize(); i++) {
            auto* pBtn = static_cast<CKtvPCaptionButton*>(buttons[i]);
            if (pBtn->GetHit() == nHit) {
                return pBtn;
            }
        }
        return nullptr;
    }

    static CPoint ButtonCentre(CKtvPDockingControlBar* pPane, UINT nHit)
    {
        CRect rect = Button(pPane, nHit)->GetRect();
        rect.OffsetRect(Rect(pPane).TopLeft());
        return rect.CenterPoint();
    }

    CString TipText(CKtvPDockingControlBar* pPane, UINT nTool)
    {
        TOOLTIPTEXTA info{};
        info.hdr.hwndFrom = pPane->GetCaptionToolTip().GetSafeHwnd();
        info.hdr.idFrom = nTool;
        info.hdr.code = TTN_NEEDTEXTA;
        pPane->SendMessage(WM_NOTIFY, nTool, (LPARAM)&info);
        return info.lpszText != nullptr ? CString(info.lpszText) : CString();
    }
};

TEST_F(DockingCaptionTest, CaptionHeightAndButtonPlacesFollowTheTextHeightAndMargins)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 180, 100);
    ASSERT_GT(globalData.m_nTextHeight, 0);
    EXPECT_EQ(globalData.m_nTextHeight + 5, pPane->GetCaptionHeightSetting());
    const CSize B = CKtvPCaptionButton::GetSize();
    EXPECT_EQ(CKtvPMenuImages::Size() + CSize(4, 4), B);

    CKtvPCaptionButton* pClose = Button(pPane, KTVP_HTCLOSE_BAR);
    CKtvPCaptionButton* pPin = Button(pPane, KTVP_HTPIN);
    ASSERT_NE(nullptr, pClose);
    ASSERT_NE(nullptr, pPin);
    EXPECT_FALSE(pClose->m_bHidden);
    EXPECT_EQ(CPoint(180 - 2 - B.cx, (pPane->GetCaptionHeightSetting() - B.cy) / 2), pClose->m_ptOrigin);
    // No auto-hide strip on this side: the pin does not apply and is hidden.
    EXPECT_TRUE(pPin->m_bHidden);
    // The title ends four pixels before the close button.
    EXPECT_EQ(pClose->m_ptOrigin.x - 4, pPane->GetCaptionTextRect().right);
    // The client area starts under the caption.
    CRect rectClient;
    pPane->GetClientRect(rectClient);
    EXPECT_EQ(400 - pPane->GetCaptionHeightSetting(), rectClient.Height());
}

// A pane squeezed below its caption's height (a main window sized very
// small) has no client area: none may lie outside the pane and paint over
// the panes beside it.
TEST_F(DockingCaptionTest, APaneShorterThanItsCaptionKeepsItsClientAreaInside)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 180, 100);
    for (int nHeight : {0, 5, pPane->GetCaptionHeightSetting() - 1}) {
        pPane->SetWindowPos(nullptr, 0, 0, 180, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rectWindow;
        pPane->GetWindowRect(rectWindow);
        CRect rectClient;
        pPane->GetClientRect(rectClient);
        pPane->ClientToScreen(rectClient);
        EXPECT_EQ(0, rectClient.Height()) << "height " << nHeight;
        EXPECT_LE(rectClient.bottom, rectWindow.bottom) << "height " << nHeight;
        EXPECT_GE(rectClient.top, rectWindow.top) << "height " << nHeight;
    }
}

TEST_F(DockingCaptionTest, APaneThatCannotCloseShowsNoButtonsAndItsTitleRunsToTheEnd)
{
    TestPane* pPane = AddPane(1, 180, 100, RGB(255, 255, 255), KTVP_CBRS_FLOAT | KTVP_CBRS_RESIZE);
    ASSERT_TRUE(pPane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    Pump();
    EXPECT_TRUE(Button(pPane, KTVP_HTCLOSE_BAR)->m_bHidden);
    EXPECT_TRUE(Button(pPane, KTVP_HTPIN)->m_bHidden);
    EXPECT_EQ(180 - 4, pPane->GetCaptionTextRect().right);
}

TEST_F(DockingCaptionTest, AFloatingPaneHasNoCaptionOfItsOwn)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 180, 100);
    ASSERT_TRUE(pPane->FloatControlBar(CRect(200, 150, 400, 300), KTVP_DM_DBL_CLICK, TRUE));
    Pump();
    EXPECT_TRUE(pPane->IsFloating());
    EXPECT_EQ(0, pPane->GetCaptionHeight());
    EXPECT_TRUE(Button(pPane, KTVP_HTCLOSE_BAR)->m_bHidden);
}

TEST_F(DockingCaptionTest, TooltipsNameTheButtonsAndCtrlAsksForAllPanes)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 180, 100);
    EXPECT_EQ("Close", TipText(pPane, 1));
    EXPECT_EQ("Auto Hide", TipText(pPane, 2));
    pPane->EnableAutoHideAll(TRUE);
    input.KeyDown(VK_CONTROL);
    Pump();
    EXPECT_EQ("Auto Hide All", TipText(pPane, 2));
    EXPECT_EQ("Close", TipText(pPane, 1));
    input.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ("Auto Hide", TipText(pPane, 2));
}

TEST_F(DockingCaptionTest, ACloseButtonActsOnlyWhenReleasedOnIt)
{
    TestPane* pPane = DockedPane(1, CBRS_ALIGN_LEFT, 180, 100);
    const CPoint ptClose = ButtonCentre(pPane, KTVP_HTCLOSE_BAR);

    // Pressed, moved off and released: nothing happens.
    Drag(ptClose, {CPoint(-60, 0)});
    EXPECT_TRUE(pPane->IsWindowVisible());
    EXPECT_EQ(0u, pPane->GetPressedButton());
    EXPECT_TRUE(pPane->IsDocked());

    // Pressed and released on it: the pane closes and gives its side back.
    Drag(ptClose, {});
    EXPECT_FALSE(pPane->IsWindowVisible());
    EXPECT_EQ(0, manager->GetClientAreaBounds().left);
}

// Tabs closed one after the other by their group's close button: the pointer
// rests on the button, and each press and release there closes the tab then in
// front, without the pointer having to move off and back between them.
TEST_F(DockingCaptionTest, TheCloseButtonClosesTabAfterTabWhileThePointerRestsOnIt)
{
    TestPane* pFirst = DockedPane(1, CBRS_ALIGN_LEFT, 180, 300);
    TestPane* pSecond = AddPane(2, 180, 300);
    TestPane* pThird = AddPane(3, 180, 300);
    ASSERT_NE(nullptr, pSecond->AttachToTabbedBar(pFirst, KTVP_DM_MOUSE, TRUE));
    ASSERT_NE(nullptr, pThird->AttachToTabbedBar(pFirst, KTVP_DM_MOUSE, TRUE));
    Pump();
    CKtvPBaseTabbedBar* pTabbed = pFirst->GetParentTabbedBar();
    ASSERT_NE(nullptr, pTabbed);
    const CPoint ptClose = ButtonCentre(pTabbed, KTVP_HTCLOSE_BAR);

    Drag(ptClose, {});
    const int nShownAfterOne = (int)pFirst->IsVisible() + (int)pSecond->IsVisible() + (int)pThird->IsVisible();
    ASSERT_EQ(2, nShownAfterOne) << "the first press and release closes the tab in front";

    const struct {
        const char* what;
        int nShown;
    } clicks[] = {{"a second click, the pointer still there", 1}, {"a third one", 0}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.what);
        Advance(1000);
        input.ButtonDown(MouseButton::Left, ptClose.x, ptClose.y);
        Pump();
        input.ButtonUp(MouseButton::Left, ptClose.x, ptClose.y);
        Pump();
        EXPECT_EQ(click.nShown, (int)pFirst->IsVisible() + (int)pSecond->IsVisible() + (int)pThird->IsVisible());
        EXPECT_EQ(0u, pTabbed->GetPressedButton()) << "no button stays pressed";
    }
}


// A pane too narrow for its title shows as much of it as fits followed by
// an ellipsis, as a tab too narrow for its label does: the caption is drawn
// as the same pane titled with that shortened text, which fits whole. The
// title was cut off at the caption's end, with no sign that it goes on.
TEST_F(DockingCaptionTest, ATitleTooLongForItsCaptionEndsInAnEllipsis)
{
    struct Case {
        const char* title;
        int cx;
    };
    const Case cases[] = {{"Output", 44}, {"Snippets", 50}, {"Object Explorer", 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + ", " + std::to_string(c.cx) + " wide");
        TestPane* pPane = AddPane(1, c.cx, 100);
        ASSERT_TRUE(pPane->DockToFrameWindow(CBRS_ALIGN_LEFT));
        pPane->SetWindowText(c.title);
        Pump();
        const CRect rectText = pPane->GetCaptionTextRect();
        ASSERT_GT(rectText.Width(), 0);
        // The title as it fits in that room, shortened with an ellipsis.
        char szShort[64] = {};
        std::strncpy(szShort, c.title, sizeof(szShort) - 1);
        {
            CClientDC dc(pPane);
            CFont* pOld = dc.SelectObject(&globalData.fontRegular);
            CRect rect(0, 0, rectText.Width(), rectText.Height());
            ::DrawTextEx(dc.GetSafeHdc(), szShort, -1, &rect,
                         DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT, nullptr);
            dc.SelectObject(pOld);
        }
        ASSERT_STRNE(c.title, szShort) << "the title fits in " << rectText.Width();
        const CRect rectOnScreen = rectText + Rect(pPane).TopLeft();
        auto captionText = [&] {
            pPane->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            Pump();
            const std::vector<uint32_t> pixels = tw::test::ScreenPixels();
            const int cxScreen = tw::display::Display::Instance().GetScreen().Width();
            std::vector<uint32_t> area;
            for (int y = rectOnScreen.top; y < rectOnScreen.bottom; y++)
                for (int x = rectOnScreen.left; x < rectOnScreen.right; x++)
                    area.push_back(pixels[(size_t)y * cxScreen + x]);
            return area;
        };
        const std::vector<uint32_t> drawn = captionText();
        pPane->SetWindowText(szShort);
        EXPECT_TRUE(drawn == captionText()) << "drawn as \"" << szShort << "\"";
        pPane->DestroyWindow();
        Pump();
    }
}

}  // namespace
