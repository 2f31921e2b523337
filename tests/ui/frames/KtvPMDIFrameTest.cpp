// The library's MDI frame: what its creation sets up, its layout with bars on
// four sides and the MDI client with its tab strip in what is left, a full
// layout on maximise and restore and after an outline drag but none during a
// full-window border drag or while minimised, and a child that ignores the
// sizes it is sent while the MDI client destroys it.
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/user/PaintSelfCheck.h"
#include "tests/support/ui/KtvTestFrameBars.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPMDIChildWnd.h"
#include "ui/frames/KtvPMDIFrameWnd.h"

namespace {

using namespace tw::test;

// Counts its layouts and runs a test's step when it is being destroyed.
class WatchedChild : public CKtvPMDIChildWnd {
public:
    // Counts each layout before passing it on, so a test can see whether a WM_SIZE reached the
    // layout.
    void RecalcLayout(BOOL bNotify) override
    {
        layouts++;
        CKtvPMDIChildWnd::RecalcLayout(bNotify);
    }
    int layouts = 0;
    // Called from WindowProc on WM_DESTROY before the base class handles it, so the window still
    // exists while it runs.
    std::function<void(WatchedChild&)> onDestroy;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY && onDestroy)
            onDestroy(*this);
        return CKtvPMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};

class KtvPMDIFrameTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
    }
    void TearDown() override
    {
        ::SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
        HeadlessWindowTest::TearDown();
    }

    // A frame with a 600 x 400 client area, docking on every side.
    void CreateFrame(CKtvPMDIFrameWnd* pFrame = new CKtvPMDIFrameWnd)
    {
        // A test that has to watch the frame's messages passes its own subclass; otherwise a plain
        // frame is made.
        frame = pFrame;
        // The wanted client rectangle, 600 by 400; AdjustWindowRectEx grows it to the window size,
        // so the client area comes out at exactly that size.
        CRect rect(20, 20, 620, 420);
        ::AdjustWindowRectEx(rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        // Docking on every side has to be enabled before DockFourBars can place bars on all four
        // edges.
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    }
    template <class Child = CKtvPMDIChildWnd>
    Child* AddChild(const char* title)
    {
        auto* child = new Child;
        EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_OVERLAPPEDWINDOW,
                                  CFrameWnd::rectDefault, frame));
        child->InitialUpdateFrame(nullptr, TRUE);  // as a document template does
        Pump();
        return child;
    }
    void DockFourBars()
    {
        // The thicknesses, 24 top, 20 bottom, 30 left and 26 right, are what Free() subtracts;
        // only the top bar is kept, and its layout count stands for a full frame layout.
        top = KtvDockBarAt(frame, frame, 1, AFX_IDW_DOCKBAR_TOP, 200, 24, 0, 0);
        KtvDockBarAt(frame, frame, 2, AFX_IDW_DOCKBAR_BOTTOM, 150, 20, 0, 380);
        KtvDockBarAt(frame, frame, 3, AFX_IDW_DOCKBAR_LEFT, 120, 30, 0, 40);
        KtvDockBarAt(frame, frame, 4, AFX_IDW_DOCKBAR_RIGHT, 100, 26, 570, 40);
        // Lays the frame out once with all bars in place, so every test starts from a settled
        // layout.
        frame->RecalcLayout();
        Pump();
    }
    CWnd* Client() const { return CWnd::FromHandle(frame->m_hWndMDIClient); }
    CKtvPTabWnd& Tabs() const { return frame->m_wndClientArea.m_wndTab; }
    // The rectangle between the bars in the frame's client area.
    CRect Free() const
    {
        CRect client;
        frame->GetClientRect(client);
        // With the 600 by 400 client area this is (30, 24, 574, 380): 30 for the left bar, 24 for
        // the top, 26 for the right and 20 for the bottom.
        return CRect(30, 24, client.right - 26, client.bottom - 20);
    }

    CKtvPMDIFrameWnd* frame = nullptr;
    KtvCountingBar* top = nullptr;
};

TEST_F(KtvPMDIFrameTest, CreationBindsTheDockManagerSubclassesTheClientAndMakesAHiddenTabStrip)
{
    struct ProbingFrame : CKtvPMDIFrameWnd {
        CKtvPDockManager* implManagerBeforeCreate = nullptr;
        // Starts as this rather than nullptr, so a nullptr afterwards shows that the probe ran and
        // read no dock site.
        CFrameWnd* siteBeforeCreate = this;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // WM_NCCREATE comes before WM_CREATE, so what is read here is the state after
            // PreCreateWindow and before WM_CREATE.
            if (message == WM_NCCREATE) {
                implManagerBeforeCreate = m_Impl.m_pDockManager;
                siteBeforeCreate = m_dockManager.GetDockSiteFrameWnd();
            }
            return CKtvPMDIFrameWnd::WindowProc(message, wParam, lParam);
        }
    };
    auto* probing = new ProbingFrame;
    CreateFrame(probing);

    EXPECT_EQ(probing->implManagerBeforeCreate, &frame->m_dockManager) << "bound in PreCreateWindow";
    EXPECT_EQ(probing->siteBeforeCreate, nullptr) << "the window does not exist yet";
    EXPECT_EQ(frame->m_dockManager.GetDockSiteFrameWnd(), frame) << "attached in WM_CREATE";
    ASSERT_NE(frame->m_hWndMDIClient, nullptr);
    EXPECT_EQ(frame->m_wndClientArea.GetSafeHwnd(), frame->m_hWndMDIClient);

    // The tab strip is the frame's child, hidden until the tabs are switched on, set up for MDI use.
    CKtvPTabWnd& tabs = Tabs();
    ASSERT_TRUE(::IsWindow(tabs.GetSafeHwnd()));
    EXPECT_EQ(tabs.GetParent(), frame);
    EXPECT_FALSE(tabs.IsWindowVisible());
    EXPECT_TRUE(tabs.IsHideNoTabs());
    EXPECT_TRUE(tabs.IsActiveTabBoldFont());
    EXPECT_TRUE(tabs.IsDrawNoPrefix());
    // These flags leave destroying, hiding and sizing the children out of the strip's hands.
    EXPECT_FALSE(tabs.m_bAutoDestroyWindow);
    EXPECT_FALSE(tabs.m_bHideInactiveWnd);
    EXPECT_FALSE(tabs.m_bAutoSizeWindow);
    EXPECT_TRUE(tabs.m_bDontEraseBkgnd);
    EXPECT_TRUE(tabs.m_bTopEdge);
    int cx = 0, cy = 0;
    // The frame's tab image list is made with the system's small icon size.
    ASSERT_TRUE(ImageList_GetIconSize(frame->m_wndClientArea.m_TabIcons.GetSafeHandle(), &cx, &cy));
    EXPECT_EQ(CSize(cx, cy), globalData.m_sizeSmallIcon);
}

TEST_F(KtvPMDIFrameTest, TheTabStripAndTheClientShareWhatTheBarsOnFourSidesLeave)
{
    CreateFrame();
    DockFourBars();
    frame->EnableMDITabs(TRUE, TRUE, CKtvPTabWnd::LOCATION_TOP, TRUE, CKtvPTabWnd::TABSTYLE_3D_SCROLLED);
    for (const char* title : {"One", "Two", "Three"})
        AddChild(title);

    EXPECT_EQ(KtvRectIn(frame, &Tabs()), Free());
    EXPECT_EQ(Tabs().GetTabsNum(), 3);
    EXPECT_TRUE(Tabs().IsWindowVisible());
    // The strip's content area is in the strip's client coordinates; it goes through screen
    // coordinates into the frame's, where KtvRectIn measures the client.
    CRect content = Tabs().m_rectWndArea;
    Tabs().ClientToScreen(content);
    frame->ScreenToClient(content);
    EXPECT_EQ(KtvRectIn(frame, Client()), content) << "the children live in the strip's content area";
    EXPECT_GT(content.top, Free().top) << "the strip is on top";

    // With the tabs off the client takes the whole free rectangle.
    frame->EnableMDITabs(FALSE);
    EXPECT_FALSE(Tabs().IsWindowVisible());
    EXPECT_EQ(KtvRectIn(frame, Client()), Free());
}

TEST_F(KtvPMDIFrameTest, FullLayoutOnMaximiseRestoreAndOutlineDragsButNotDuringFullWindowDrags)
{
    CreateFrame();
    DockFourBars();

    // Reset before each step, so each check counts only the layouts of that step.
    top->layouts = 0;
    frame->ShowWindow(SW_MAXIMIZE);
    EXPECT_GT(top->layouts, 0);
    EXPECT_EQ(KtvRectIn(frame, Client()), Free());
    top->layouts = 0;
    frame->ShowWindow(SW_RESTORE);
    EXPECT_GT(top->layouts, 0);
    EXPECT_EQ(KtvRectIn(frame, Client()), Free());

    CRect window;
    frame->GetWindowRect(window);
    top->layouts = 0;
    // Full-window dragging is on by default, so the frame is resized live while the border moves.
    KtvDragBorderTo(frame, window.Width() + 60, window.Height() + 40);
    EXPECT_EQ(top->layouts, 0) << "full-window dragging only adjusts the docking layout";
    EXPECT_EQ(KtvRectIn(frame, Client()), Free());

    ::SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
    // With outline dragging the size changes once, when the drag ends.
    KtvDragBorderTo(frame, window.Width() - 40, window.Height() - 30);
    EXPECT_GT(top->layouts, 0) << "after an outline drag the frame lays out fully";
    EXPECT_EQ(KtvRectIn(frame, Client()), Free());
}

TEST_F(KtvPMDIFrameTest, MinimisedFrameIgnoresLayout)
{
    CreateFrame();
    DockFourBars();
    frame->ShowWindow(SW_MINIMIZE);
    top->layouts = 0;
    // A layout asked for while minimised reaches no bar, and restoring afterwards still gives the
    // free rectangle to the client.
    frame->RecalcLayout(TRUE);
    EXPECT_EQ(top->layouts, 0);
    frame->ShowWindow(SW_RESTORE);
    EXPECT_EQ(KtvRectIn(frame, Client()), Free());
}

TEST_F(KtvPMDIFrameTest, ViewToolbarCommandTogglesTheBar)
{
    CreateFrame();
    // ID_VIEW_TOOLBAR toggles the bar with the id AFX_IDW_TOOLBAR; docked on top with thickness
    // 24, it puts the client's top at 24 while shown and at 0 while hidden.
    KtvCountingBar* toolbar = KtvDockBarAt(frame, frame, AFX_IDW_TOOLBAR, AFX_IDW_DOCKBAR_TOP, 200, 24, 0, 0);
    frame->RecalcLayout();
    ASSERT_EQ(KtvRectIn(frame, Client()).top, 24);

    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(toolbar->IsWindowVisible());
    EXPECT_EQ(KtvRectIn(frame, Client()).top, 0);
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(toolbar->IsWindowVisible());
    EXPECT_EQ(KtvRectIn(frame, Client()).top, 24);
}

TEST_F(KtvPMDIFrameTest, AChildIgnoresTheSizesItIsSentWhileTheClientDestroysIt)
{
    CreateFrame();
    frame->EnableMDITabs(TRUE, TRUE, CKtvPTabWnd::LOCATION_TOP, FALSE, CKtvPTabWnd::TABSTYLE_3D_SCROLLED);
    AddChild("Stays");
    auto* child = AddChild<WatchedChild>("Goes");
    const HWND hwnd = child->m_hWnd;

    // The same sizes reach a living child's layout.
    child->layouts = 0;
    // A baseline: the same WM_SIZE reaches a living child's layout, so the zero below means the
    // sizes were ignored, not that they were never handled.
    child->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200));
    EXPECT_GT(child->layouts, 0);

    // As a maximised child's neighbours may size it while it goes.
    int layoutsWhileDestroyed = -1;
    child->onDestroy = [&](WatchedChild& self) {
        const int before = self.layouts;
        self.SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200));
        self.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
        layoutsWhileDestroyed = self.layouts - before;
    };
    // Destroys the child through the MDI client, which sends it WM_DESTROY and so runs onDestroy
    // while the window still exists.
    child->MDIDestroy();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(layoutsWhileDestroyed, 0);
}

TEST_F(KtvPMDIFrameTest, HelpThatCannotStartSaysSo)
{
    // Reads the message box it owns and closes it.
    struct HelpFrame : CKtvPMDIFrameWnd {
        std::string shown;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // While a modal dialog's loop is idle, its owner gets WM_ENTERIDLE with MSGF_DIALOGBOX
            // and the dialog's handle in lParam; each child's text is collected, and IDOK is
            // posted to close the box.
            if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
                const HWND box = reinterpret_cast<HWND>(lParam);
                for (HWND item = ::GetWindow(box, GW_CHILD); item != nullptr; item = ::GetWindow(item, GW_HWNDNEXT)) {
                    // A text longer than 255 characters is cut to fit.
                    char text[256] = {};
                    ::GetWindowText(item, text, sizeof(text));
                    shown += text;
                    shown += "\n";
                }
                ::PostMessage(box, WM_COMMAND, IDOK, 0);
            }
            return CKtvPMDIFrameWnd::WindowProc(message, wParam, lParam);
        }
    };
    auto* helpFrame = new HelpFrame;
    CreateFrame(helpFrame);
    // The frame is the application's main window for this call and is cleared again afterwards.
    AfxGetApp()->m_pMainWnd = frame;
    frame->SetActiveWindow();

    frame->WinHelp(0x20000 + 12, HELP_CONTEXT);
    // On failure the collected texts are printed.
    EXPECT_NE(helpFrame->shown.find("Failed to launch help"), std::string::npos) << helpFrame->shown;
    AfxGetApp()->m_pMainWnd = nullptr;
}

// --- the MDI tabs ----------------------------------------------------------------------------------

// A small icon of one colour; the frame's image list copies it.
HICON SolidIcon(COLORREF colour)
{
    // Sized to the system's small icon size, which is the size the frame's image list is made
    // with.
    const int cx = globalData.m_sizeSmallIcon.cx;
    const int cy = globalData.m_sizeSmallIcon.cy;
    HBITMAP mask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    HBITMAP image = ::CreateBitmap(cx, cy, 1, 32, nullptr);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, image);
    RECT rect{0, 0, cx, cy};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::SelectObject(dc, old);
    ::DeleteObject(brush);
    ::DeleteDC(dc);
    // TRUE makes an icon rather than a cursor; CreateIconIndirect copies both bitmaps, so they are
    // deleted below and the caller owns only the icon.
    ICONINFO info{TRUE, 0, 0, mask, image};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(image);
    return icon;
}

class KtvPMDITabsTest : public KtvPMDIFrameTest {
protected:
    void SetUp() override
    {
        KtvPMDIFrameTest::SetUp();
        CreateFrame();
        frame->EnableMDITabs(TRUE, TRUE, CKtvPTabWnd::LOCATION_TOP, TRUE, CKtvPTabWnd::TABSTYLE_3D_SCROLLED);
    }
    // Every tab's label, in tab order.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (int i = 0; i < Tabs().GetTabsNum(); i++) {
            CString label;
            Tabs().GetTabLabel(i, label);
            labels.emplace_back(static_cast<LPCTSTR>(label));
        }
        return labels;
    }
    // The tab's index into the frame's shared image list.
    int IconOf(int iTab) const { return static_cast<int>(Tabs().GetTabIcon(iTab)); }
    int ImageCount() const { return frame->m_wndClientArea.m_TabIcons.GetImageCount(); }
};

TEST_F(KtvPMDITabsTest, EachNewChildGetsTheLastTabAndTheActiveTabFollowsActivation)
{
    CKtvPMDIChildWnd* first = AddChild("First");
    EXPECT_EQ(Tabs().GetActiveTab(), 0);
    AddChild("Second");
    EXPECT_EQ(Tabs().GetActiveTab(), 1);
    AddChild("Third");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(Tabs().GetActiveTab(), 2);

    frame->MDIActivate(first);
    EXPECT_EQ(Tabs().GetActiveTab(), 0);
    EXPECT_EQ(Tabs().GetActiveWnd(), first);
}

// A child made hidden (a query window waiting for its logon) has no tab and
// stays hidden: a tab would show it at once; it gets its tab when shown.
TEST_F(KtvPMDITabsTest, AHiddenChildStaysHiddenWithoutATabUntilShown)
{
    AddChild("First");
    auto* hidden = new CKtvPMDIChildWnd;
    // Made without WS_VISIBLE and without InitialUpdateFrame, so it stays hidden.
    ASSERT_TRUE(hidden->Create(nullptr, "Hidden", WS_CHILD | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame));
    hidden->SetWindowText("Hidden, renamed");  // what makes the strip look at the children again
    Pump();
    EXPECT_FALSE(hidden->IsWindowVisible());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"First"}));
    // Showing the child gives it its tab, and it becomes the active one.
    hidden->InitialUpdateFrame(nullptr, TRUE);
    Pump();
    EXPECT_TRUE(hidden->IsWindowVisible());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"First", "Hidden, renamed"}));
    EXPECT_EQ(Tabs().GetActiveWnd(), hidden);
}

TEST_F(KtvPMDITabsTest, RenamesAndIconsChangeOnlyTheirOwnTabAndIconsAreSharedByHandle)
{
    CKtvPMDIChildWnd* a = AddChild("A");
    CKtvPMDIChildWnd* b = AddChild("B");
    CKtvPMDIChildWnd* c = AddChild("C");
    HICON red = SolidIcon(RGB(200, 0, 0));
    HICON blue = SolidIcon(RGB(0, 0, 200));
    a->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red));
    b->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red));
    c->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(blue));
    // a and b pass the same red handle, so the list holds two images, red and blue, and their tabs
    // share one index.
    EXPECT_EQ(ImageCount(), 2) << "one entry per icon handle";
    EXPECT_EQ(IconOf(0), IconOf(1));
    EXPECT_NE(IconOf(0), IconOf(2));
    EXPECT_EQ(Tabs().GetImageList()->GetSafeHandle(), frame->m_wndClientArea.m_TabIcons.GetSafeHandle());

    // The ampersand stays in the label because the strip draws without prefix handling, as the
    // creation test checks.
    b->SetWindowText("B & more");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B & more", "C"}));

    const int iconOfA = IconOf(0);
    HICON green = SolidIcon(RGB(0, 200, 0));
    b->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(green));
    // Green is a new handle, so it is added as the third image, at index 2; red's entry stays
    // where it was, so a's index does not change.
    EXPECT_EQ(ImageCount(), 3);
    EXPECT_EQ(IconOf(0), iconOfA);
    EXPECT_EQ(IconOf(1), 2);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B & more", "C"}));
}

TEST_F(KtvPMDITabsTest, RenamingAChildBringsTheActiveTabBackIntoView)
{
    CKtvPMDIChildWnd* last = nullptr;
    // Twelve long titles are more than the strip shows at once, so it has to scroll.
    for (int i = 0; i < 12; i++) {
        CString title;
        title.Format("A rather long query window title %d", i);
        last = AddChild(title);
    }
    ASSERT_EQ(Tabs().GetActiveTab(), 11);
    // True when tab 11, the active one, lies wholly inside the strip's tab area from left to
    // right.
    auto activeInView = [&]() {
        CRect strip, tab;
        Tabs().GetTabsRect(strip);
        Tabs().GetTabRect(11, tab);
        return tab.left >= strip.left && tab.right <= strip.right;
    };
    Tabs().EnsureVisible(0);  // the user scrolls back to the first tab
    ASSERT_FALSE(activeInView());

    last->SetWindowText("Renamed");
    EXPECT_TRUE(activeInView());
}

TEST_F(KtvPMDITabsTest, ClosingTheLastChildHidesTheStripWithOneLayout)
{
    DockFourBars();
    CKtvPMDIChildWnd* only = AddChild("Only");
    // Precondition: with one child the strip is shown and pushes the client below the top of the
    // free rectangle.
    ASSERT_GT(KtvRectIn(frame, Client()).top, Free().top);

    top->layouts = 0;
    only->MDIDestroy();
    EXPECT_EQ(Tabs().GetTabsNum(), 0);
    EXPECT_EQ(Tabs().GetTabsHeight(), 0);
    // Exactly one frame layout when the last tab goes.
    EXPECT_EQ(top->layouts, 1);
    EXPECT_EQ(KtvRectIn(frame, Client()).top, Free().top) << "the client takes the strip's place";
}

TEST_F(KtvPMDITabsTest, AChildBeingDestroyedNeverGetsATabAgain)
{
    AddChild("Stays");
    auto* goes = AddChild<WatchedChild>("Goes");
    goes->onDestroy = [this](WatchedChild&) {
        // Makes the strip rebuild its tabs from the children while the dying child handles
        // WM_DESTROY; that child must not be listed.
        frame->m_wndClientArea.SendMessage(KTVP_WM_UPDATE_MDI_TABS);
        EXPECT_EQ(Labels(), std::vector<std::string>{"Stays"});
    };
    goes->MDIDestroy();
    EXPECT_EQ(Labels(), std::vector<std::string>{"Stays"});
}

TEST_F(KtvPMDITabsTest, WithoutTabsMinimisedChildrenKeepTheirDistanceToTheBottomEdge)
{
    // The tabs are switched off so the minimised child sits in the MDI client's own area for
    // icons.
    frame->EnableMDITabs(FALSE);
    CKtvPMDIChildWnd* child = AddChild("Icon");
    AddChild("Open");
    child->ShowWindow(SW_MINIMIZE);
    Pump();
    auto distance = [&]() {
        CRect client;
        Client()->GetClientRect(client);
        // Distance from the minimised child's bottom edge to the bottom of the MDI client's client
        // area.
        return client.bottom - KtvRectIn(Client(), child).bottom;
    };
    const int before = distance();

    CRect window;
    frame->GetWindowRect(window);
    // Both drags are measured from the original window size: first 60 pixels shorter, then 40
    // taller.
    KtvDragBorderTo(frame, window.Width(), window.Height() - 60);
    EXPECT_EQ(distance(), before);
    KtvDragBorderTo(frame, window.Width(), window.Height() + 40);
    EXPECT_EQ(distance(), before);
}

// WM_SETREDRAW FALSE counted as the document area (a frame's MDI client) and the frame get it.
struct RedrawRecorder {
    // Static because the window procedure is a plain function with no object to reach; clientProc
    // keeps the MDI client's own procedure, so messages can be forwarded to it and it can be put
    // back.
    static inline int redrawOff = 0;
    static inline int frameRedrawOff = 0;
    static inline WNDPROC clientProc = nullptr;
    static LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_SETREDRAW && wParam == FALSE)
            redrawOff++;
        return ::CallWindowProc(clientProc, hwnd, message, wParam, lParam);
    }
};

TEST_F(KtvPMDITabsTest, SwitchingTabsOfAClosingFrameLeavesItsDrawingAlone)
{
    // The switch freezes the document area (the frame's MDI client) while the
    // children change places; the frame's bars around it stay drawn.
    struct FrameRecorder : CKtvPMDIFrameWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_SETREDRAW && wParam == FALSE)
                RedrawRecorder::frameRedrawOff++;
            return CKtvPMDIFrameWnd::WindowProc(message, wParam, lParam);
        }
    };
    // The frame that SetUp made is replaced by one that counts the WM_SETREDRAW FALSE messages it
    // gets.
    frame->DestroyWindow();
    CreateFrame(new FrameRecorder);
    frame->EnableMDITabs(TRUE, TRUE, CKtvPTabWnd::LOCATION_TOP, FALSE, CKtvPTabWnd::TABSTYLE_3D_SCROLLED);
    AddChild("One");
    AddChild("Two");
    // Subclasses the MDI client's window procedure to count its freezes; the original is put back
    // at the end of the test.
    RedrawRecorder::clientProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
        frame->m_hWndMDIClient, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RedrawRecorder::ClientProc)));
    RedrawRecorder recorderOf;
    RedrawRecorder* recorder = &recorderOf;
    RedrawRecorder::frameRedrawOff = 0;

    recorder->redrawOff = 0;
    // A switch while the frame is open freezes the client once and the frame not at all.
    Tabs().SetActiveTab(0);
    EXPECT_EQ(recorder->redrawOff, 1);
    EXPECT_EQ(RedrawRecorder::frameRedrawOff, 0) << "the frame's panes and bars stay drawn";

    // With the frame marked as closing, the switch still moves the active tab but freezes nothing.
    frame->m_bClosing = TRUE;
    recorder->redrawOff = 0;
    Tabs().SetActiveTab(1);
    EXPECT_EQ(recorder->redrawOff, 0);
    EXPECT_EQ(Tabs().GetActiveTab(), 1);
    frame->m_bClosing = FALSE;
    ::SetWindowLongPtr(frame->m_hWndMDIClient, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RedrawRecorder::clientProc));
}

// The strip freezes the frame while it switches children, and the frame's
// title names the restored child in front: a click on a tab leaves the new
// title drawn in the caption, as a full repaint would draw it.
TEST_F(KtvPMDITabsTest, AClickOnATabRedrawsTheFramesTitleNamingTheChildInFront)
{
    ::ShowWindow(parent, SW_HIDE);
    // With FWS_ADDTOTITLE the title reads "Main - " followed by the active child's title.
    frame->ModifyStyle(0, FWS_ADDTOTITLE);
    AddChild("Query 1");
    AddChild("Query 2");
    CString title;
    frame->GetWindowText(title);
    ASSERT_EQ(std::string(title), "Main - Query 2");
    // The screen has to match a fresh paint before the click, so any fault found afterwards comes
    // from the switch.
    ASSERT_TRUE(tw::user::CheckScreenAgainstFreshPaint().faults.empty());

    CRect rectFirst;
    ASSERT_TRUE(Tabs().GetTabRect(0, rectFirst));
    Click(Tabs().GetSafeHwnd(), rectFirst.CenterPoint().x, rectFirst.CenterPoint().y);
    Pump();
    frame->GetWindowText(title);
    ASSERT_EQ(std::string(title), "Main - Query 1");

    const tw::user::PaintCheckResult result = tw::user::CheckScreenAgainstFreshPaint();
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(result.faults.empty()) << (result.faults.empty() ? std::string() : result.faults.front());
}

// A popup closed over the MDI client's edge leaves the edge to be redrawn;
// the popup's command, run before that paint, freezes the client while it
// activates or closes a child, which drops the pending frame paint: the
// redraw that ends the freeze draws the client's frame again.
struct CommandUnderPopup {
    const char* name;
    // A captureless lambda converts to this plain function pointer.
    void (*run)(CKtvPMDIChildWnd* first, CKtvPMDIChildWnd* second);
};

class KtvPMDIFreezeTest : public KtvPMDITabsTest, public ::testing::WithParamInterface<CommandUnderPopup> {};

TEST_P(KtvPMDIFreezeTest, AClosingPopupOverTheClientsEdgeLeavesTheEdgeDrawn)
{
    ::ShowWindow(parent, SW_HIDE);
    CKtvPMDIChildWnd* first = AddChild("Query 1");
    CKtvPMDIChildWnd* second = AddChild("Query 2");
    ASSERT_TRUE(tw::user::CheckScreenAgainstFreshPaint().faults.empty());

    CRect client;
    Client()->GetWindowRect(client);
    // A bordered popup owned by the frame that reaches 40 pixels past the MDI client's left edge.
    HWND popup = ::CreateWindowEx(WS_EX_TOOLWINDOW, "Static", "", WS_POPUP | WS_VISIBLE | WS_BORDER, client.left - 40,
                                  client.top + 60, 120, 80, frame->GetSafeHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    Pump();
    ::DestroyWindow(popup);
    // Runs while the repaint of the uncovered edge is still pending, before anything is pumped.
    GetParam().run(first, second);
    Pump();

    const tw::user::PaintCheckResult result = tw::user::CheckScreenAgainstFreshPaint();
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(result.faults.empty()) << (result.faults.empty() ? std::string() : result.faults.front());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, KtvPMDIFreezeTest,
    ::testing::Values(
        CommandUnderPopup{"ActivateTheChildBehind",
                          [](CKtvPMDIChildWnd* first, CKtvPMDIChildWnd*) { first->ActivateFrame(SW_SHOWNORMAL); }},
        CommandUnderPopup{"CloseTheChildInFront",
                          [](CKtvPMDIChildWnd*, CKtvPMDIChildWnd* second) { second->MDIDestroy(); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(KtvPMDITabsTest, ScreenshotOfAFrameWithBarsOnEverySideAndThreeTabbedChildren)
{
    ::ShowWindow(parent, SW_HIDE);
    DockFourBars();
    const COLORREF colours[] = {RGB(200, 60, 60), RGB(60, 160, 60), RGB(60, 60, 200), RGB(200, 160, 40)};
    for (UINT id = 1; id <= 4; id++) {
        // DockFourBars gave the bars ids 1 to 4, so id - 1 picks each bar's colour.
        auto* bar = static_cast<KtvCountingBar*>(frame->GetControlBar(id));
        bar->fill = colours[id - 1];
        bar->Invalidate();
    }
    AddChild("Query 1");
    AddChild("Query 2");
    CKtvPMDIChildWnd* third = AddChild("Query 3");
    frame->MDIActivate(third);
    // RDW_FRAME also redraws the third child's caption and border.
    third->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();

    // The active tab is drawn in bold: its label is wider than the same label in the regular font.
    CRect rectActive, rectOther;
    ASSERT_TRUE(Tabs().GetTabRect(2, rectActive));
    ASSERT_TRUE(Tabs().GetTabRect(1, rectOther));
    EXPECT_GT(rectActive.Width(), rectOther.Width());
    // The tab's bottom is compared with the third child's top in the strip's coordinates; the + 1
    // lets the two touch.
    EXPECT_LT(rectActive.bottom, KtvRectIn(&Tabs(), third).top + 1) << "the tabs are above the children";

    // Saved under the frames test's binary directory; the test checks only that saving succeeds.
    const std::string path = std::string(TW_FRAMES_TEST_BINARY_DIR) + "/mdi-tabs.png";
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(path));
}

}  // namespace
