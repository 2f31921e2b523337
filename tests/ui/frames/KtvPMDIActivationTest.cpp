// Every road that activates an MDI child, taken with the child in front
// maximised and restored: the activated child ends on top of the client's
// order, active, in the tabs, maximised exactly when the one before was.
#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/frames/KtvPMDIChildWnd.h"
#include "ui/frames/KtvPMDIFrameWnd.h"

namespace {

using namespace tw::test;

// Each road is one way of bringing the first child forward while the second is in front;
// CloseFront gets there by closing the second, which leaves the first as the only child for the
// MDI client to activate.
enum class Road { WindowMenu, Tab, Caption, ClientArea, CtrlTab, CloseFront };

struct Case {
    const char* name;
    Road road;
    // Whether the second child is maximised before the road is taken; the final check expects the
    // first child to end maximised exactly when this is set.
    bool maximised;
    bool minimisedFirst;  // the child to activate starts minimised
};

class KtvPMDIActivationTest : public HeadlessWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
        frame = new CKtvPMDIFrameWnd;
        // The wanted client area, 800 by 600 at (20, 20); AdjustWindowRectEx grows it to the
        // window rectangle of an overlapped window without a menu.
        CRect rect(20, 20, 820, 620);
        ::AdjustWindowRectEx(rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        // The strip must be on for the Tab road and for the last check, which asks the strip for
        // its active window.
        frame->EnableMDITabs(TRUE, TRUE, CKtvPTabWnd::LOCATION_TOP, TRUE, CKtvPTabWnd::TABSTYLE_3D_SCROLLED);
        frame->SetActiveWindow();
    }
    CKtvPMDIChildWnd* AddChild(const char* title)
    {
        auto* child = new CKtvPMDIChildWnd;
        EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                  frame));
        child->InitialUpdateFrame(nullptr, TRUE);
        Pump();
        return child;
    }
    HWND Front() const
    {
        // Walks the MDI client's children from the top of the z-order and returns the first
        // visible one, or nullptr when none is visible.
        HWND front = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD);
        while (front != nullptr && !::IsWindowVisible(front))
            front = ::GetWindow(front, GW_HWNDNEXT);
        return front;
    }
    CKtvPTabWnd& Tabs() const { return frame->m_wndClientArea.m_wndTab; }
    void ClickScreen(POINT pt)
    {
        // Moving the process clock past the double-click time keeps this click from pairing with
        // an earlier one into a double click.
        tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
        input.Click(tw::display::MouseButton::Left, pt.x, pt.y);
        Pump();
    }

    // As the program's message loop: the frame sees each message first.
    void PumpThroughFrame()
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message the frame's PreTranslateMessage claims is neither translated nor
            // dispatched; the CtrlTab road pumps with this so its keys reach the frame first.
            if (frame->PreTranslateMessage(&msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }

    CKtvPMDIFrameWnd* frame = nullptr;
};

TEST_P(KtvPMDIActivationTest, TheActivatedChildComesToTheTopInTheStateOfTheOneBefore)
{
    const Case& c = GetParam();
    CKtvPMDIChildWnd* first = AddChild("First");
    CKtvPMDIChildWnd* second = AddChild("Second");
    if (c.minimisedFirst) {
        first->ShowWindow(SW_MINIMIZE);
        Pump();
        // Activation is handed back to the second child so that it is in front when the road
        // starts.
        frame->MDIActivate(second);
    }
    if (c.maximised)
        frame->MDIMaximize(second);
    else if (c.road == Road::Caption || c.road == Road::ClientArea)
        frame->MDICascade();  // the first's caption shows behind the second
    Pump();
    ASSERT_EQ(Front(), second->GetSafeHwnd());

    switch (c.road) {
    case Road::WindowMenu:
        // Posted as a menu selection would be, then pumped.
        frame->PostMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);  // "1 First"
        Pump();
        break;
    case Road::Tab: {
        CRect tab;
        // Tab 0 belongs to the first child, since each child's tab is appended in creation order.
        ASSERT_TRUE(Tabs().GetTabRect(0, tab));
        Click(Tabs().GetSafeHwnd(), tab.CenterPoint().x, tab.CenterPoint().y);
        break;
    }
    case Road::Caption: {
        CRect window;
        first->GetWindowRect(window);
        // 40 pixels in from the left and just below the top sizing border: a point in the first
        // child's caption that the cascade leaves uncovered.
        ClickScreen(POINT{window.left + 40, window.top + ::GetSystemMetrics(SM_CYFRAME) + 4});
        break;
    }
    case Road::ClientArea: {
        CRect window;
        first->GetWindowRect(window);
        ClickScreen(POINT{window.left + 12, window.bottom - 12});
        break;
    }
    case Road::CtrlTab:
        // Keys go to the focused window, so the second child takes the focus first.
        second->SetFocus();
        input.KeyDown(VK_CONTROL);
        input.KeyStroke(VK_TAB);
        input.KeyUp(VK_CONTROL);
        PumpThroughFrame();
        break;
    case Road::CloseFront:
        // Closing the front child leaves the first as the only one; in the maximised case it is
        // expected to take over the maximised state.
        second->SendMessage(WM_CLOSE);
        Pump();
        break;
    }

    BOOL maximised = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&maximised), first);
    EXPECT_EQ(Front(), first->GetSafeHwnd());
    EXPECT_EQ(maximised, c.maximised);
    EXPECT_FALSE(first->IsIconic());
    EXPECT_EQ(Tabs().GetActiveWnd(), first);
}

// Caption and ClientArea have no maximised cases, because a maximised second child covers the
// first one's caption and area.
const Case kCases[] = {
    {"WindowMenu", Road::WindowMenu, false, false},
    {"WindowMenuMaximised", Road::WindowMenu, true, false},
    {"WindowMenuMinimised", Road::WindowMenu, false, true},
    {"Tab", Road::Tab, false, false},
    {"TabMaximised", Road::Tab, true, false},
    {"TabMinimised", Road::Tab, false, true},
    {"Caption", Road::Caption, false, false},
    {"ClientArea", Road::ClientArea, false, false},
    {"CtrlTab", Road::CtrlTab, false, false},
    {"CtrlTabMaximised", Road::CtrlTab, true, false},
    {"CloseFront", Road::CloseFront, false, false},
    {"CloseFrontMaximised", Road::CloseFront, true, false},
};

// Each case's name becomes the test's name suffix, so the names must stay unique.
INSTANTIATE_TEST_SUITE_P(Roads, KtvPMDIActivationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
