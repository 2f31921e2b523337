// The frame implementation on its own: the stored placement brought onto the
// work area and saved back in screen coordinates, keys while the frame is
// minimised, customised or under an open menu, and the help key.
#include <optional>

#include "platform/mfc/afxwin.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "platform/mfc/CDockBar.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPFrameImpl.h"
#include "ui/frames/KtvPWorkspace.h"

namespace {

// A workspace whose stored placement is a field of the test.
class PlacementWorkspace : public CKtvPWorkspace {
public:
    // Empty until a test sets it or StoreWindowPlacement writes it; while empty,
    // LoadWindowPlacement reports that nothing is stored.
    std::optional<CRect> stored;
    int storedFlags = 0;
    int storedShowCmd = SW_SHOWNORMAL;
    // Counts calls to OnClosingMainFrame, so a test can see that closing notified the workspace
    // exactly once.
    int closings = 0;

    BOOL LoadWindowPlacement(CRect& rect, int& nFlags, int& nShowCmd) override
    {
        // Returns FALSE without touching the outputs, which leaves the caller's requested
        // CREATESTRUCT as it was.
        if (!stored)
            return FALSE;
        rect = *stored;
        nFlags = storedFlags;
        nShowCmd = storedShowCmd;
        return TRUE;
    }
    BOOL StoreWindowPlacement(const CRect& rect, int nFlags, int nShowCmd) override
    {
        // Overwrites the previous placement, so each OnCloseFrame call in a test can be checked
        // against the latest state.
        stored = rect;
        storedFlags = nFlags;
        storedShowCmd = nShowCmd;
        return TRUE;
    }
    BOOL OnClosingMainFrame(CKtvPFrameImpl*) override
    {
        closings++;
        return TRUE;
    }
};

class KtvPFrameImplTest : public tw::test::HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
        ::SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0);
        // RestorePosition can rewrite the application's show command, so every test starts from
        // SW_SHOWNORMAL.
        AfxGetApp()->m_nCmdShow = SW_SHOWNORMAL;
    }
    void TearDown() override
    {
        ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
        // The handle is kept apart from the object because the frame deletes itself when
        // destroyed, so frame cannot be trusted once its window is gone.
        if (::IsWindow(frameHwnd))
            frame->DestroyWindow();  // the frame deletes itself
        HeadlessWindowTest::TearDown();
    }

    // The size and position the caller asks for, (10, 20) at 300x200; whenever nothing is
    // restored, the expected rectangle is (10, 20, 310, 220).
    CREATESTRUCT Requested() const
    {
        CREATESTRUCT cs{};
        cs.hInstance = AfxGetInstanceHandle();
        cs.x = 10;
        cs.y = 20;
        cs.cx = 300;
        cs.cy = 200;
        return cs;
    }

    // A framework frame window, deleted by its own destruction.
    void CreateFrame()
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 60, 450, 360)));
        frameHwnd = frame->GetSafeHwnd();
    }

    RECT work{0, 40, 1000, 700};
    CFrameWnd* frame = nullptr;
    HWND frameHwnd = nullptr;
};

TEST_F(KtvPFrameImplTest, StoredPlacementIsBroughtOntoTheWorkArea)
{
    struct Case {
        const char* name;
        std::optional<CRect> stored;
        int showCmd;
        CRect expected;  // x, y, cx, cy as a rectangle
    };
    // Partly off: the stored 400x300 rectangle at (-50, 10) keeps its size and is moved to the
    // work area's corner (0, 40), giving (0, 40, 400, 340). Entirely off: the stored placement is
    // dropped, so the requested 300x200 at (10, 20) stays.
    const Case cases[] = {
        {"maximised fills the work area", CRect(100, 100, 500, 400), SW_SHOWMAXIMIZED, CRect(0, 40, 1000, 700)},
        {"inside keeps its place", CRect(100, 100, 500, 400), SW_SHOWNORMAL, CRect(100, 100, 500, 400)},
        {"minimised comes back normal", CRect(100, 100, 500, 400), SW_SHOWMINIMIZED, CRect(100, 100, 500, 400)},
        {"partly off moves to the visible corner", CRect(-50, 10, 350, 310), SW_SHOWNORMAL,
         CRect(0, 40, 400, 340)},
        {"entirely off is ignored", CRect(5000, 5000, 5400, 5300), SW_SHOWNORMAL, CRect(10, 20, 310, 220)},
        {"nothing stored changes nothing", std::nullopt, SW_SHOWMAXIMIZED, CRect(10, 20, 310, 220)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new workspace for each case, so no stored placement carries over from one case to the
        // next.
        PlacementWorkspace workspace;
        workspace.stored = c.stored;
        workspace.storedShowCmd = c.showCmd;
        CKtvPFrameImpl impl(frame);
        CREATESTRUCT cs = Requested();
        impl.RestorePosition(cs);
        EXPECT_EQ(CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy), c.expected);
    }
}

TEST_F(KtvPFrameImplTest, StartUpShowCommandFollowsTheStoredOneUnlessTheCallerChoseAState)
{
    struct Case {
        int appShow;
        int expected;
    };
    // The stored SW_SHOWMAXIMIZED replaces the caller's command unless the caller chose a
    // minimised state (SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE) or the same maximised
    // one; plain, restore and no-activate commands all become maximised.
    const Case cases[] = {
        {SW_HIDE, SW_SHOWMAXIMIZED},          {SW_SHOWNORMAL, SW_SHOWMAXIMIZED},
        {SW_SHOWMINIMIZED, SW_SHOWMINIMIZED}, {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
        {SW_SHOWNOACTIVATE, SW_SHOWMAXIMIZED}, {SW_SHOW, SW_SHOWMAXIMIZED},
        {SW_MINIMIZE, SW_MINIMIZE},           {SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE},
        {SW_SHOWNA, SW_SHOWMAXIMIZED},        {SW_RESTORE, SW_SHOWMAXIMIZED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appShow);
        PlacementWorkspace workspace;
        workspace.stored = CRect(100, 100, 500, 400);
        workspace.storedShowCmd = SW_SHOWMAXIMIZED;
        AfxGetApp()->m_nCmdShow = c.appShow;
        CKtvPFrameImpl impl(frame);
        CREATESTRUCT cs = Requested();
        impl.RestorePosition(cs);
        EXPECT_EQ(AfxGetApp()->m_nCmdShow, c.expected);
    }
}

TEST_F(KtvPFrameImplTest, WithoutWorkspaceOrInstanceNothingIsRestoredOrSaved)
{
    CKtvPFrameImpl impl(frame);
    CREATESTRUCT cs = Requested();
    // No PlacementWorkspace exists yet, so the request is left at x = 10, and closing has nowhere
    // to save.
    impl.RestorePosition(cs);
    EXPECT_EQ(cs.x, 10);
    impl.OnCloseFrame();  // no workspace: nothing to save into

    PlacementWorkspace workspace;
    workspace.stored = CRect(100, 100, 500, 400);
    // Even with a placement stored, a null hInstance must leave the request as it was.
    cs.hInstance = nullptr;
    impl.RestorePosition(cs);
    EXPECT_EQ(cs.x, 10);
}

TEST_F(KtvPFrameImplTest, ClosingSavesTheStateThenThePlacementInScreenCoordinates)
{
    PlacementWorkspace workspace;
    CreateFrame();
    CKtvPFrameImpl impl(frame);

    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    // The placement is read before closing; Win32 gives rcNormalPosition relative to the work
    // area, so adding the work area's origin (0, 40) turns it back into screen coordinates. For
    // example, a frame at (50, 60) is reported at (50, 20) and stored as (50, 60).
    ASSERT_TRUE(frame->GetWindowPlacement(&wp));
    impl.OnCloseFrame();
    EXPECT_EQ(workspace.closings, 1);
    ASSERT_TRUE(workspace.stored.has_value());
    CRect expected(wp.rcNormalPosition);
    expected.OffsetRect(work.left, work.top);
    EXPECT_EQ(*workspace.stored, expected);
    EXPECT_EQ(workspace.storedShowCmd, SW_SHOWNORMAL);

    // Closing while maximised stores SW_SHOWMAXIMIZED, so the next start opens maximised.
    frame->ShowWindow(SW_MAXIMIZE);
    impl.OnCloseFrame();
    EXPECT_EQ(workspace.storedShowCmd, SW_SHOWMAXIMIZED);
    // Closing while minimised stores SW_SHOWNORMAL rather than a minimised state, so the next
    // start opens as a normal window.
    frame->ShowWindow(SW_MINIMIZE);
    impl.OnCloseFrame();
    EXPECT_EQ(workspace.storedShowCmd, SW_SHOWNORMAL);
}

TEST_F(KtvPFrameImplTest, KeysUnderAnOpenMenuOrAMinimisedFrameAreSwallowed)
{
    CreateFrame();
    CKtvPFrameImpl impl(frame);
    BOOL bProcessAccel = FALSE;

    frame->ShowWindow(SW_MINIMIZE);
    // A minimised frame consumes the key and still reports that accelerators may run.
    EXPECT_TRUE(impl.ProcessKeyboard('N', &bProcessAccel));
    EXPECT_TRUE(bProcessAccel);
    frame->ShowWindow(SW_RESTORE);

    // Customise mode lets every key through to the customisation.
    CKtvPToolBar::m_bCustomizeMode = TRUE;
    EXPECT_FALSE(impl.ProcessKeyboard('N', &bProcessAccel));
    CKtvPToolBar::m_bCustomizeMode = FALSE;

    // An open menu gets the key.
    struct RecordingWindow : CWnd {
        std::vector<WPARAM> keys;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_KEYDOWN)
                keys.push_back(wParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } menuWindow;
    ASSERT_TRUE(menuWindow.CreateEx(0, nullptr, "Menu", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CKtvPPopupMenu popup;
    // The popup borrows menuWindow's handle and is registered as the active popup menu, so
    // ProcessKeyboard sends VK_DOWN to that window.
    popup.m_hWnd = menuWindow.GetSafeHwnd();
    CKtvPPopupMenu::m_pActivePopupMenu = &popup;
    EXPECT_TRUE(impl.ProcessKeyboard(VK_DOWN));
    EXPECT_EQ(menuWindow.keys, std::vector<WPARAM>{VK_DOWN});
    // Clears the static pointer and the borrowed handle before the locals go out of scope, so the
    // popup no longer refers to a window it does not own.
    CKtvPPopupMenu::m_pActivePopupMenu = nullptr;
    popup.m_hWnd = nullptr;
    menuWindow.DestroyWindow();
}

TEST_F(KtvPFrameImplTest, OnlyAFreshUnmodifiedF1IsTheHelpKey)
{
    struct Case {
        UINT message;
        WPARAM key;
        LPARAM lParam;
        UINT modifier;
        BOOL help;
    };
    // Win32 marks a repeated key down with bit 30 of lParam (0x40000000), so a held F1 is not
    // help. A key up, another key, or Shift, Ctrl or Alt held down also rules it out.
    const Case cases[] = {
        {WM_KEYDOWN, VK_F1, 0, 0, TRUE},
        {WM_KEYDOWN, VK_F1, 0x40000000, 0, FALSE},
        {WM_KEYDOWN, VK_F2, 0, 0, FALSE},
        {WM_KEYUP, VK_F1, 0, 0, FALSE},
        {WM_KEYDOWN, VK_F1, 0, VK_SHIFT, FALSE},
        {WM_KEYDOWN, VK_F1, 0, VK_CONTROL, FALSE},
        {WM_KEYDOWN, VK_F1, 0, VK_MENU, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.modifier);
        BYTE keys[256] = {};
        if (c.modifier != 0)
            keys[c.modifier] = 0x80;
        ::SetKeyboardState(keys);
        MSG msg{};
        msg.message = c.message;
        msg.wParam = c.key;
        msg.lParam = c.lParam;
        EXPECT_EQ(CKtvPFrameImpl::IsHelpKey(&msg), c.help);
    }
    // The keyboard state is process-wide, so it is cleared again after the loop.
    BYTE none[256] = {};
    ::SetKeyboardState(none);
}

TEST_F(KtvPFrameImplTest, MinimisedFrameSwallowsKeysButLeavesF1ToTheHelp)
{
    CreateFrame();
    CKtvPFrameImpl impl(frame);
    frame->ShowWindow(SW_MINIMIZE);

    auto keyDown = [&](WPARAM key) {
        MSG msg{};
        msg.hwnd = frameHwnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return impl.FilterFrameMessage(&msg, CKtvPFrameImpl::FILTER_SDI);
    };
    // A minimised frame consumes an ordinary key but passes F1 on to the help.
    EXPECT_EQ(keyDown('N'), CKtvPFrameImpl::FILTER_CONSUMED);
    EXPECT_EQ(keyDown(VK_F1), CKtvPFrameImpl::FILTER_PASS);
    frame->ShowWindow(SW_RESTORE);
}

TEST_F(KtvPFrameImplTest, WithoutAnOpenMenuEveryClickAndMoveReachesItsWindow)
{
    CreateFrame();
    CKtvPFrameImpl impl(frame);
    CWnd target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame, 5));

    // With no popup menu open, every kind of filter lets button and move messages through to their
    // window, client area and non-client area alike.
    for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEMOVE,
                         WM_NCLBUTTONDOWN, WM_NCRBUTTONUP, WM_LBUTTONDBLCLK}) {
        SCOPED_TRACE(message);
        MSG msg{};
        msg.hwnd = target.GetSafeHwnd();
        msg.message = message;
        msg.lParam = MAKELPARAM(20, 30);
        for (auto kind : {CKtvPFrameImpl::FILTER_MDI, CKtvPFrameImpl::FILTER_SDI, CKtvPFrameImpl::FILTER_INPLACE})
            EXPECT_EQ(impl.FilterFrameMessage(&msg, kind), CKtvPFrameImpl::FILTER_PASS);
    }
}

TEST_F(KtvPFrameImplTest, AltAloneMovesTheFocusToTheMenuBarAndBack)
{
    CreateFrame();
    CKtvPFrameImpl impl(frame);

    // The menu bar's window is a plain child standing in for the bar.
    CWnd barWindow;
    ASSERT_TRUE(barWindow.CreateEx(0, nullptr, "Menu bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), frame, 1));
    CKtvPMenuBar menuBar;
    menuBar.m_hWnd = barWindow.GetSafeHwnd();
    impl.m_pMenuBar = &menuBar;
    frame->SetFocus();

    // Alt pressed and let go where the frame sees the keys.
    MSG altDown{};
    altDown.hwnd = frameHwnd;
    altDown.message = WM_SYSKEYDOWN;
    altDown.wParam = VK_MENU;
    MSG altUp = altDown;
    altUp.message = WM_SYSKEYUP;
    // The press has to be seen first: the release that follows toggles the focus between the frame
    // and the menu bar.
    impl.FilterFrameMessage(&altDown, CKtvPFrameImpl::FILTER_MDI);
    EXPECT_EQ(impl.FilterFrameMessage(&altUp, CKtvPFrameImpl::FILTER_MDI), CKtvPFrameImpl::FILTER_CONSUMED);
    EXPECT_EQ(::GetFocus(), barWindow.GetSafeHwnd());
    impl.FilterFrameMessage(&altDown, CKtvPFrameImpl::FILTER_MDI);
    EXPECT_EQ(impl.FilterFrameMessage(&altUp, CKtvPFrameImpl::FILTER_MDI), CKtvPFrameImpl::FILTER_CONSUMED);
    EXPECT_EQ(::GetFocus(), frameHwnd);
    // Let go without a press the frame saw (it went to a box): the focus stays.
    EXPECT_EQ(impl.FilterFrameMessage(&altUp, CKtvPFrameImpl::FILTER_MDI), CKtvPFrameImpl::FILTER_CONSUMED);
    EXPECT_EQ(::GetFocus(), frameHwnd);

    // An in-place frame leaves Alt to the framework.
    EXPECT_EQ(impl.FilterFrameMessage(&altUp, CKtvPFrameImpl::FILTER_INPLACE), CKtvPFrameImpl::FILTER_PASS);
    EXPECT_EQ(::GetFocus(), frameHwnd);

    impl.m_pMenuBar = nullptr;
    menuBar.m_hWnd = nullptr;
}

TEST_F(KtvPFrameImplTest, RightClickOnAFrameworkDockBarAsksTheFrameForTheToolbarMenu)
{
    struct RecordingFrame : CFrameWnd {
        std::vector<std::pair<WPARAM, LPARAM>> toolbarMenus;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // Records each toolbar menu request the frame receives, with its parameters.
            if (message == KTVM_TOOLBARMENU && message != 0)
                toolbarMenus.emplace_back(wParam, lParam);
            return CFrameWnd::WindowProc(message, wParam, lParam);
        }
    };
    auto* recording = new RecordingFrame;
    ASSERT_TRUE(recording->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 60, 450, 360)));
    frame = recording;
    frameHwnd = recording->GetSafeHwnd();
    CKtvPFrameImpl impl(frame);

    CDockBar dockBar;
    ASSERT_TRUE(dockBar.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), frame, 2));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 40, 300, 80), frame, 3));

    auto rightUp = [](HWND hwnd) {
        MSG msg{};
        msg.hwnd = hwnd;
        msg.message = WM_RBUTTONUP;
        msg.lParam = MAKELPARAM(7, 9);
        return msg;
    };
    // A right click on a framework dock bar is passed on, but it also sends one toolbar menu
    // request to the frame.
    MSG onDockBar = rightUp(dockBar.GetSafeHwnd());
    EXPECT_EQ(impl.FilterFrameMessage(&onDockBar, CKtvPFrameImpl::FILTER_MDI), CKtvPFrameImpl::FILTER_PASS);
    MSG onOther = rightUp(other.GetSafeHwnd());
    // The click on another child and the click in customise mode must not ask for the menu, so
    // exactly one request is recorded.
    impl.FilterFrameMessage(&onOther, CKtvPFrameImpl::FILTER_SDI);
    CKtvPToolBar::m_bCustomizeMode = TRUE;
    impl.FilterFrameMessage(&onDockBar, CKtvPFrameImpl::FILTER_MDI);
    CKtvPToolBar::m_bCustomizeMode = FALSE;

    CPoint screen(7, 9);
    dockBar.ClientToScreen(&screen);
    ASSERT_EQ(recording->toolbarMenus.size(), 1u);
    // The request carries the frame's handle as wParam and the click turned into screen
    // coordinates as lParam: client point (7, 9) of the dock bar, plus the dock bar's screen
    // origin.
    EXPECT_EQ(recording->toolbarMenus[0].first, reinterpret_cast<WPARAM>(frameHwnd));
    EXPECT_EQ(recording->toolbarMenus[0].second, MAKELPARAM(screen.x, screen.y));

    // A click on a window that is gone is swallowed.
    MSG onGone = rightUp(other.GetSafeHwnd());
    other.DestroyWindow();
    EXPECT_EQ(impl.FilterFrameMessage(&onGone, CKtvPFrameImpl::FILTER_MDI), CKtvPFrameImpl::FILTER_CONSUMED);
}

}  // namespace
