// A frame keeps its caption active while the user works in one of its
// synchronised floating frames, and only then; while a modal box waits, its
// floating frames take no input.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Display.h"
#include "platform/display/InputInjector.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace {

class FloatingFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tw::ProcessClock::Freeze();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        frameHwnd = frame->m_hWnd;
        frame->SetActiveWindow();
    }
    void TearDown() override
    {
        for (HWND hwnd : {otherHwnd, floatHwnd, frameHwnd}) {
            if (hwnd && IsWindow(hwnd))
                DestroyWindow(hwnd);
        }
        AfxDeleteTempMaps();
        tw::ProcessClock::Resume();
    }
    CMiniFrameWnd* MakeFloat(DWORD extraStyle)
    {
        auto* mini = new CMiniFrameWnd;
        EXPECT_TRUE(mini->Create(nullptr, "Float", WS_POPUP | WS_CAPTION | WS_VISIBLE | extraStyle,
                                 CRect(50, 50, 200, 150), frame));
        floatHwnd = mini->m_hWnd;
        return mini;
    }

    CFrameWnd* frame = nullptr;
    HWND frameHwnd = nullptr;
    HWND floatHwnd = nullptr;
    HWND otherHwnd = nullptr;
};

TEST_F(FloatingFrameTest, SynchronisedFloatKeepsTheOwnerCaptionActive)
{
    ASSERT_TRUE(frame->IsCaptionActive());
    CMiniFrameWnd* mini = MakeFloat(MFS_SYNCACTIVE);
    mini->SetActiveWindow();
    EXPECT_EQ(GetActiveWindow(), floatHwnd);
    EXPECT_TRUE(frame->IsCaptionActive());
    EXPECT_TRUE(frame->m_nFlags & WF_STAYACTIVE);
    EXPECT_TRUE(mini->IsCaptionActive());

    // Back to the owner: both captions active, and the float no longer holds it.
    frame->SetActiveWindow();
    EXPECT_TRUE(frame->IsCaptionActive());
    EXPECT_FALSE(frame->m_nFlags & WF_STAYACTIVE);
    EXPECT_TRUE(mini->IsCaptionActive());
}

TEST_F(FloatingFrameTest, UnrelatedWindowOrPlainFloatTakesTheCaption)
{
    CMiniFrameWnd* mini = MakeFloat(0);
    mini->SetActiveWindow();
    EXPECT_FALSE(frame->IsCaptionActive());

    frame->SetActiveWindow();
    auto* other = new CFrameWnd;
    ASSERT_TRUE(other->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(300, 300, 500, 400)));
    otherHwnd = other->m_hWnd;
    other->SetActiveWindow();
    EXPECT_FALSE(frame->IsCaptionActive());
}

// A frame that ends a box it owns still up once the queued input has been
// read (the input went elsewhere), so a box that never got it does not wait
// for ever.
class WatchingFrame : public CFrameWnd {
protected:
    LRESULT OnEnterIdle(WPARAM, LPARAM lParam)
    {
        if (tw::display::Display::Instance().Input().Empty())
            ::PostMessage(reinterpret_cast<HWND>(lParam), WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WatchingFrame, CFrameWnd)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

// A float that notes how it is enabled and disabled, whether its caption
// turns inactive while it is disabled, and whether a click reaches it.
class WatchedFloat : public CMiniFrameWnd {
public:
    std::vector<BOOL> enables;
    bool captionInactiveWhileDisabled = false;
    int clicks = 0;

protected:
    void OnEnable(BOOL bEnable)
    {
        enables.push_back(bEnable);
        CMiniFrameWnd::OnEnable(bEnable);
    }
    BOOL OnNcActivate(BOOL bActive)
    {
        captionInactiveWhileDisabled = captionInactiveWhileDisabled || (!bActive && !IsWindowEnabled());
        return CMiniFrameWnd::OnNcActivate(bActive);
    }
    void OnNcLButtonDown(UINT nHitTest, CPoint point)
    {
        ++clicks;
        CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WatchedFloat, CMiniFrameWnd)
    ON_WM_ENABLE()
    ON_WM_NCACTIVATE()
    ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(FloatingFrameTest, AModalBoxDisablesTheFloatsAndKeepsTheKeyboard)
{
    DestroyWindow(frameHwnd);
    auto* watching = new WatchingFrame;
    ASSERT_TRUE(watching->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 500)));
    frame = watching;
    frameHwnd = watching->m_hWnd;
    auto* mini = new WatchedFloat;
    ASSERT_TRUE(mini->Create(nullptr, "Float", WS_POPUP | WS_CAPTION | WS_VISIBLE | MFS_SYNCACTIVE,
                             CRect(50, 50, 200, 150), frame));
    floatHwnd = mini->m_hWnd;
    mini->SetActiveWindow();
    ASSERT_EQ(GetActiveWindow(), floatHwnd);
    ASSERT_TRUE(mini->IsCaptionActive());

    // While the box waits: a click on the float's caption, then Return.
    tw::display::InputInjector input;
    input.Click(tw::display::MouseButton::Left, 120, 55);
    input.KeyStroke(VK_RETURN);
    const int answer = MessageBox(frameHwnd, "Incorrect syntax near '*'.", "Query", MB_OKCANCEL);

    EXPECT_EQ(answer, IDOK) << "Return reached the box";
    EXPECT_EQ(mini->enables, (std::vector<BOOL>{FALSE, TRUE})) << "disabled while the box waits, then enabled";
    EXPECT_EQ(mini->clicks, 0) << "the click on the float went nowhere";
    EXPECT_TRUE(mini->captionInactiveWhileDisabled) << "it does not look as if it took input";
    EXPECT_TRUE(IsWindowEnabled(floatHwnd));
    EXPECT_TRUE(IsWindowEnabled(frameHwnd));
}

TEST_F(FloatingFrameTest, AFloatDisabledBeforeTheModalStateStaysDisabled)
{
    MakeFloat(0);
    EnableWindow(floatHwnd, FALSE);
    EnableWindow(frameHwnd, FALSE);
    EnableWindow(frameHwnd, TRUE);
    EXPECT_FALSE(IsWindowEnabled(floatHwnd));
    EnableWindow(floatHwnd, TRUE);
    EnableWindow(frameHwnd, FALSE);
    EXPECT_FALSE(IsWindowEnabled(floatHwnd));
    EnableWindow(frameHwnd, TRUE);
    EXPECT_TRUE(IsWindowEnabled(floatHwnd));
}

}  // namespace
