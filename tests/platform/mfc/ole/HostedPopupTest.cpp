// A hosted control made by CreateControl is the kind of window its style
// asks for: a pop-up is a top-level window owned by the container's frame
// (FindWindow finds it by its title), a child sits inside its parent.
#include <gtest/gtest.h>

#include "platform/controls/grid/GridAutomation.h"
#include "tests/platform/mfc/ole/OleWindowTest.h"

namespace tw::mfc::ole_test {
namespace {

using HostedPopupTest = OleWindowTest;

TEST_F(HostedPopupTest, APopUpControlIsATopLevelWindowOwnedByTheFrame)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Container", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                               400, nullptr, nullptr));
    CWnd pane;
    ASSERT_TRUE(pane.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 300), &frame, 7));
    struct Case {
        const char* title;
        DWORD style;
        bool topLevel;
    };
    const Case cases[] = {
        {"Grid pop-up", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, true},
        {"Grid child", WS_CHILD | WS_VISIBLE, false},
        {"Grid without a kind", WS_VISIBLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CWnd control;
        ASSERT_TRUE(control.CreateControl(CLSID_DataGrid, c.title, c.style, CRect(40, 40, 240, 200), &pane, 101));
        const HWND hControl = control.GetSafeHwnd();
        EXPECT_EQ((control.GetStyle() & WS_CHILD) == 0, c.topLevel);
        EXPECT_EQ(::GetAncestor(hControl, GA_ROOT) == hControl, c.topLevel);
        EXPECT_EQ(::FindWindow(nullptr, c.title) == hControl, c.topLevel);
        if (c.topLevel)
            EXPECT_EQ(::GetWindow(hControl, GW_OWNER), frame.GetSafeHwnd());
        else
            EXPECT_EQ(::FindWindowEx(pane.GetSafeHwnd(), nullptr, nullptr, c.title), hControl);
        control.DestroyWindow();
    }
    frame.DestroyWindow();
}

}  // namespace
}  // namespace tw::mfc::ole_test
