// The move that follows tearing a menu off into a floating toolbar: the new
// floating frame follows the mouse with the grab point 5 pixels under its top
// edge; releasing the button keeps it there and closes the menu; Esc or the
// right button gives the menu back and the toolbar goes; other keys are eaten;
// with the mouse held by another window nothing starts.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/ui/docking/DockingPaneTest.h"

namespace {

using tw::display::MouseButton;
using tw::test::ColouredBar;

// Stands for the menu that was torn off, and for the window with the focus: it
// records the keys it is given, and on WM_APP does what the user does once the
// loop has started (the loop dispatches posted messages before it reads input).
class KeyRecorder : public CWnd {
public:
    std::vector<UINT> m_keys;
    std::function<void()> m_onApp;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_KEYDOWN) {
            m_keys.push_back((UINT)wParam);
        }
        if (nMsg == WM_APP && m_onApp) {
            m_onApp();
            return 0;
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

class TearOffLoopTest : public tw::test::DockFrameTest {
protected:
    void SetUp() override
    {
        DockFrameTest::SetUp();
        Arrange();
    }

    // A toolbar just torn off into its floating frame, its menu, and a window with the focus.
    void Arrange()
    {
        m_pBar = new ColouredBar(100, 24, RGB(0, 0, 255));
        ASSERT_TRUE(m_pBar->CreateBar(frame, 2));
        DockAt(m_pBar, AFX_IDW_DOCKBAR_TOP, 0, 0);
        ASSERT_TRUE(m_pBar->FloatControlBar(CRect(300, 250, 400, 290), KTVP_DM_DBL_CLICK, TRUE));
        Pump();
        m_pFrame = m_pBar->GetParentMiniFrame();
        ASSERT_NE(nullptr, m_pFrame);
        ASSERT_TRUE(m_menu.CreateEx(0, AfxRegisterWndClass(0), "Menu", WS_POPUP | WS_VISIBLE, CRect(300, 60, 420, 200),
                                    nullptr, 0));
        ASSERT_TRUE(m_focus.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), frame,
                                     77));
        m_focus.SetFocus();
        Pump();
    }

    void TearDown() override
    {
        for (CWnd* pWnd : {(CWnd*)&m_menu, (CWnd*)&m_focus}) {
            if (pWnd->GetSafeHwnd() != nullptr) {
                pWnd->DestroyWindow();
            }
        }
        DockFrameTest::TearDown();
    }

    // The user's input, given once the loop holds the mouse.
    void WhileTheLoopRuns(std::function<void()> userInput)
    {
        m_focus.m_onApp = std::move(userInput);
        m_focus.PostMessage(WM_APP);
    }

    CRect FrameRect() const
    {
        CRect rect;
        m_pFrame->GetWindowRect(rect);
        return rect;
    }

    ColouredBar* m_pBar = nullptr;
    CKtvPMiniFrameWnd* m_pFrame = nullptr;
    KeyRecorder m_menu;
    KeyRecorder m_focus;
};

TEST_F(TearOffLoopTest, TheFrameFollowsTheMouseUntilTheButtonComesUpAndTheMenuCloses)
{
    const CRect rectStart = FrameRect();
    const int nGrabX = rectStart.Width() / 2;
    WhileTheLoopRuns([&] {
        input.MouseMove(150, 120);
        input.MouseMove(180, 140);
        input.KeyDown('A');  // any key but Esc is eaten
        input.ButtonUp(MouseButton::Left, 180, 140);
    });

    const HWND hMenu = m_menu.GetSafeHwnd();
    EXPECT_TRUE(m_pFrame->MoveLoop(&m_menu));
    Pump();
    EXPECT_EQ(CPoint(180 - nGrabX, 140 - 5), FrameRect().TopLeft());
    EXPECT_EQ(rectStart.Size(), FrameRect().Size());
    EXPECT_FALSE(::IsWindow(hMenu)) << "the menu was closed";
    EXPECT_TRUE(m_focus.m_keys.empty()) << "the key went nowhere";
    EXPECT_TRUE(::IsWindow(m_pBar->GetSafeHwnd()));
    EXPECT_EQ(m_pFrame, m_pBar->GetParentMiniFrame());
    EXPECT_EQ(nullptr, CWnd::GetCapture());
}

TEST_F(TearOffLoopTest, EscOrTheRightButtonGivesTheMenuBackAndTheToolbarGoes)
{
    struct Case {
        const char* lpszName;
        bool bEsc;
    };
    for (const Case& c : {Case{"Esc", true}, Case{"right button", false}}) {
        SCOPED_TRACE(c.lpszName);
        if (m_pFrame == nullptr) {
            Arrange();
        }
        WhileTheLoopRuns([&] {
            input.MouseMove(150, 120);
            if (c.bEsc) {
                input.KeyDown(VK_ESCAPE);
            } else {
                input.ButtonDown(MouseButton::Right, 150, 120);
            }
        });
        const HWND hBar = m_pBar->GetSafeHwnd();
        EXPECT_FALSE(m_pFrame->MoveLoop(&m_menu));
        Pump();
        EXPECT_FALSE(::IsWindow(hBar)) << "the torn-off toolbar is gone";
        ASSERT_TRUE(::IsWindow(m_menu.GetSafeHwnd()));
        EXPECT_TRUE(m_menu.IsWindowVisible()) << "the menu is back";
        EXPECT_EQ(nullptr, CWnd::GetCapture());
        EXPECT_TRUE(m_focus.m_keys.empty());
        m_menu.DestroyWindow();
        m_focus.DestroyWindow();
        m_pFrame = nullptr;
    }
}

TEST_F(TearOffLoopTest, WithTheMouseHeldElsewhereNothingStarts)
{
    m_focus.SetCapture();
    const CRect rectStart = FrameRect();
    input.MouseMove(150, 120);
    input.ButtonUp(MouseButton::Left, 150, 120);
    EXPECT_FALSE(m_pFrame->MoveLoop(&m_menu));
    EXPECT_EQ(m_focus.GetSafeHwnd(), ::GetCapture());
    ::ReleaseCapture();
    Pump();
    EXPECT_EQ(rectStart, FrameRect());
    EXPECT_TRUE(::IsWindow(m_pBar->GetSafeHwnd())) << "the toolbar stays";
    EXPECT_FALSE(m_menu.IsWindowVisible()) << "the menu stays hidden";
}

}  // namespace
