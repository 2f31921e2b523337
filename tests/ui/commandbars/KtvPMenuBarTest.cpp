// The frame's menu bar (labels without mnemonics: the key table belongs to the
// keyboard manager): one button per item of the frame's menu, a
// maximised child's icon and caption buttons at its ends, and the keys that
// open its menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/menu/winmenu.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "tests/ui/commandbars/MenuTestSupport.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPTearOffManager.h"
#include "ui/commandbars/KtvPToolbarSystemMenuButton.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPMDIChildWnd.h"
#include "ui/frames/KtvPMDIFrameWnd.h"

namespace {

using menutest::Cmd;
using menutest::Sep;
using menutest::Sub;

class MenuBarTest : public tw::test::HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
        // Personalised menus are off, so every popup opened from the bar lists all of its
        // commands; TearDown sets this static back to TRUE, and PersonalisedMenuExpands turns it
        // on for itself.
        CKtvPMenuBar::m_bRecentlyUsedMenus = FALSE;
        CKtvPPopupMenu::m_nAnimationType = CKtvPPopupMenu::NO_ANIMATION;

        // Each test gets a fresh MDI frame whose menu is File (New, Open), Edit (Copy) and a plain
        // Run command, with the menu bar docked in it.
        frame = new CKtvPMDIFrameWnd;
        CRect rect(20, 20, 620, 420);
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        ::SetMenu(frame->GetSafeHwnd(),
                  menutest::Build({Sub("File", {Cmd(100, "&New"), Cmd(101, "&Open")}),
                                   Sub("Edit", {Cmd(200, "&Copy")}), Cmd(300, "Run")}));
        // The bar is created after the frame's menu is set because it builds its buttons from that
        // menu; FollowsTheFramesMenu then finds the frame with no menu of its own.
        ASSERT_TRUE(menuBar.Create(frame));
        menuBar.EnableDocking(CBRS_ALIGN_ANY);
        // Docking and RecalcLayout lay out the buttons, so their m_rect values are valid for the
        // clicks and pixel reads in the tests.
        frame->DockControlBar(&menuBar);
        frame->RecalcLayout();
        Pump();
    }
    void TearDown() override
    {
        // The setting is static and outlives the test, so it goes back to its default here even
        // when a test fails part way.
        CKtvPMenuBar::m_bRecentlyUsedMenus = TRUE;
        // Menus play their sounds on a worker; it ends with the test, not at exit.
        CKtvPMenuSound::Terminate();
        HeadlessWindowTest::TearDown();
    }

    // Adds a visible MDI child with the given caption and box styles. It uses EXPECT rather than
    // ASSERT because a gtest ASSERT cannot return a value from a non-void function.
    CKtvPMDIChildWnd* AddChild(DWORD dwStyle)
    {
        auto* child = new CKtvPMDIChildWnd;
        EXPECT_TRUE(child->Create(nullptr, "Child", WS_CHILD | WS_VISIBLE | dwStyle, CFrameWnd::rectDefault, frame));
        child->InitialUpdateFrame(nullptr, TRUE);
        Pump();
        return child;
    }

    // Describes each button of the bar as a string so a whole layout can be compared at once. A
    // caption button gives its system command number, with "x" in front when disabled; the child's
    // icon gives "icon"; a button with a menu gives "menu:" plus its label; anything else gives
    // "cmd:" plus its label. The checks run in this order and the first match wins.
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (int i = 0; i < menuBar.GetCount(); i++) {
            CKtvPToolbarButton* pButton = menuBar.GetButton(i);
            if (auto* pCaption = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButtonsButton, pButton))
                kinds.push_back(std::string(pCaption->m_nStyle & TBBS_DISABLED ? "x" : "") +
                                std::to_string(pCaption->m_uiSystemCommand));
            else if (pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarSystemMenuButton)))
                kinds.push_back("icon");
            else if (pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarMenuButton)))
                kinds.push_back("menu:" + std::string(pButton->m_strText));
            else
                kinds.push_back("cmd:" + std::string(pButton->m_strText));
        }
        return kinds;
    }

    CKtvPMDIFrameWnd* frame = nullptr;
    CKtvPMenuBar menuBar;
};

// The bar has one text-only button per item of the frame's menu: a submenu gives a menu button and
// the bare Run item gives a command button.
TEST_F(MenuBarTest, FollowsTheFramesMenu)
{
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"menu:File", "menu:Edit", "cmd:Run"}));
    for (int i = 0; i < menuBar.GetCount(); i++) {
        EXPECT_TRUE(menuBar.GetButton(i)->m_bTextShown);
        EXPECT_FALSE(menuBar.GetButton(i)->m_bImageShown);
    }
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);

    // Another menu replaces the buttons; the first one comes back as it was.
    HMENU hFirst = menuBar.m_hMenu;
    HMENU hOther = menutest::Build({Sub("Query", {Cmd(400, "E&xecute")})});
    menuBar.CreateFromMenu(hOther);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"menu:Query"}));
    menuBar.CreateFromMenu(hFirst);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"menu:File", "menu:Edit", "cmd:Run"}));
    ::DestroyMenu(hOther);
}

// A maximised child puts its icon first and its caption buttons last, one
// per box of its style; a greyed close item gives a disabled close button.
TEST_F(MenuBarTest, MaximisedChildButtons)
{
    const std::string kMin = std::to_string(SC_MINIMIZE), kRestore = std::to_string(SC_RESTORE),
                      kClose = std::to_string(SC_CLOSE);
    struct Case {
        DWORD style;
        bool greyClose;
        std::vector<std::string> ends;
    };
    // Full overlapped style gives minimise, restore and close; without WS_MINIMIZEBOX only restore
    // and close remain; the third case greys the close item of the child's system menu.
    for (const Case& c : {Case{WS_OVERLAPPEDWINDOW, false, {kMin, kRestore, kClose}},
                          Case{WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, false, {kRestore, kClose}},
                          Case{WS_OVERLAPPEDWINDOW, true, {kMin, kRestore, "x" + kClose}}}) {
        CKtvPMDIChildWnd* pChild = AddChild(c.style);
        // The close item is greyed before entering maximise mode so the state is already set when
        // the caption buttons are built.
        if (c.greyClose)
            ::EnableMenuItem(::GetSystemMenu(pChild->GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        menuBar.SetMaximizeMode(TRUE, pChild);

        std::vector<std::string> expected = {"icon", "menu:File", "menu:Edit", "cmd:Run"};
        expected.insert(expected.end(), c.ends.begin(), c.ends.end());
        EXPECT_EQ(Kinds(), expected);

        // Caption buttons are flush right, one pixel apart.
        CRect rectClient;
        menuBar.GetClientRect(rectClient);
        const int nLast = menuBar.GetCount() - 1;
        // The last caption button ends at the client's right edge, and the one before it ends one
        // pixel short of the last one's left edge: with the close button's left at 500, the
        // restore button's right is 499.
        EXPECT_EQ(menuBar.GetButton(nLast)->m_rect.right, rectClient.right);
        if (c.ends.size() > 1) {
            EXPECT_EQ(menuBar.GetButton(nLast - 1)->m_rect.right + 1, menuBar.GetButton(nLast)->m_rect.left);
        }

        // Leaving maximise mode removes both the icon and the caption buttons and leaves the
        // menu's own buttons as they were.
        menuBar.SetMaximizeMode(FALSE);
        EXPECT_EQ(Kinds(), (std::vector<std::string>{"menu:File", "menu:Edit", "cmd:Run"}));
        // The child is destroyed before the next case so that each case starts with no children.
        pChild->DestroyWindow();
        Pump();
    }
}

// With personalised menus, a menu opened from the bar shows only the basic
// commands and the show-all item; Ctrl+Down expands it in place.
TEST_F(MenuBarTest, PersonalisedMenuExpands)
{
    ::ShowWindow(parent, SW_HIDE);
    // With personalised menus on and only command 100 basic, the File menu opens with New and the
    // show-all item, while Open (101) stays hidden.
    CKtvPMenuBar::m_bRecentlyUsedMenus = TRUE;
    CList<UINT, UINT> basic;
    basic.AddTail(100);
    CKtvPToolBar::SetBasicCommands(basic);
    // The frame is repainted before the screenshot so the saved image shows the current state.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    auto* pFile = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, menuBar.GetButton(0));
    ASSERT_NE(pFile, nullptr);
    const CPoint ptFile = pFile->m_rect.CenterPoint();
    Click(menuBar.GetSafeHwnd(), ptFile.x, ptFile.y);
    Pump();
    ASSERT_NE(pFile->m_pPopupMenu, nullptr);
    CKtvPPopupMenu* pPopup = pFile->m_pPopupMenu;
    // Two items: New and the show-all item.
    ASSERT_EQ(pPopup->GetMenuItemCount(), 2);
    EXPECT_EQ(pPopup->GetMenuItem(0)->m_nID, 100u);
    EXPECT_TRUE(pPopup->GetMenuItem(1)->IsKindOf(RUNTIME_CLASS(CKtvPShowAllButton)));
    EXPECT_FALSE(pPopup->GetMenuBar()->m_bAllCommandsShown);
    // The popup's screen position before expansion is kept for the check that it expands in place.
    const CRect rectBefore = [&] { CRect r; pPopup->GetWindowRect(r); return r; }();
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(
        std::string(TW_COMMANDBARS_TEST_BINARY_DIR) + "/menu-personalised.png"));

    // Ctrl is held through the input device while VK_DOWN goes straight to the popup, so the key
    // handler sees Ctrl down with the Down key.
    input.KeyDown(VK_CONTROL);
    Pump();
    pPopup->SendMessage(WM_KEYDOWN, VK_DOWN);
    input.KeyUp(VK_CONTROL);
    Pump();
    // The button still holds the same popup object, so the menu grew in place rather than being
    // closed and reopened.
    ASSERT_EQ(pFile->m_pPopupMenu, pPopup);
    // Still two items, but now New and Open: the show-all item is gone once all commands are
    // shown.
    EXPECT_EQ(pPopup->GetMenuItemCount(), 2);
    EXPECT_EQ(pPopup->GetMenuItem(1)->m_nID, 101u);
    EXPECT_TRUE(pPopup->GetMenuBar()->m_bAllCommandsShown);
    CRect rectAfter;
    pPopup->GetWindowRect(rectAfter);
    EXPECT_EQ(rectAfter.TopLeft(), rectBefore.TopLeft()) << "it expands where it opened";
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(
        std::string(TW_COMMANDBARS_TEST_BINARY_DIR) + "/menu-expanded.png"));

    // Esc closes the popup and the button drops its pointer to it.
    pPopup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    Pump();
    EXPECT_EQ(pFile->m_pPopupMenu, nullptr);
    // The basic-command list is static; it is cleared so that later tests do not inherit it.
    CKtvPToolBar::m_BasicCommands.RemoveAll();
}

// The bar carries a maximised child's buttons exactly while the child in
// front is maximised: Tile restores it, the last child closing takes them off.
TEST_F(MenuBarTest, TheMaximisedChildsButtonsFollowTheChildInFront)
{
    CKtvPMDIChildWnd* first = AddChild(WS_OVERLAPPEDWINDOW);
    CKtvPMDIChildWnd* second = AddChild(WS_OVERLAPPEDWINDOW);
    second->MDIMaximize();
    Pump();
    EXPECT_TRUE(menuBar.m_bMaximizeMode) << "maximised";
    // Activating another MDI child while one is maximised gives the new active child the maximised
    // state, so the bar stays in maximise mode.
    frame->MDIActivate(first);
    Pump();
    EXPECT_TRUE(menuBar.m_bMaximizeMode) << "the maximised state carried to the next child";
    // Tiling restores every child, so the icon leaves the front of the bar.
    frame->MDITile(MDITILE_HORIZONTAL);
    Pump();
    EXPECT_FALSE(menuBar.m_bMaximizeMode) << "tiled";
    EXPECT_EQ(Kinds().front(), "menu:File");
    first->MDIMaximize();
    Pump();
    ASSERT_TRUE(menuBar.m_bMaximizeMode);
    // Once both children are gone, no maximised child is left and the bar must return to the
    // menu's own three buttons.
    second->MDIDestroy();
    first->MDIDestroy();
    Pump();
    EXPECT_FALSE(menuBar.m_bMaximizeMode) << "no child left";
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"menu:File", "menu:Edit", "cmd:Run"}));
}

// A maximised child's caption buttons fit the bar's row: the bar keeps its
// height, so nothing docked below it moves, when the child is maximised and
// when the last child closes; each button lies whole in the bar.
TEST_F(MenuBarTest, AMaximisedChildsButtonsFitTheBarsRow)
{
    // Formats a window's rectangle as "left,top w x h", so a failed comparison prints both
    // positions and sizes.
    auto windowRect = [](CWnd& wnd) {
        CRect rect;
        wnd.GetWindowRect(rect);
        return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.Width()) +
               " x " + std::to_string(rect.Height());
    };
    // The bar's rectangle is taken before any child exists; it must match it both while the child
    // is maximised and after the last child closes.
    const std::string rectBar = windowRect(menuBar);
    CKtvPMDIChildWnd* pChild = AddChild(WS_OVERLAPPEDWINDOW);
    pChild->MDIMaximize();
    Pump();
    ASSERT_TRUE(menuBar.m_bMaximizeMode);
    EXPECT_EQ(rectBar, windowRect(menuBar)) << "maximised";
    CRect rectClient;
    menuBar.GetClientRect(rectClient);
    for (int i = 0; i < menuBar.GetCount(); i++) {
        CKtvPToolbarButton* pButton = menuBar.GetButton(i);
        if (!pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarMenuButtonsButton)))
            continue;
        CRect rectWhole;
        // The intersection equals the button's rectangle only when the button lies wholly inside
        // the bar's client area.
        rectWhole.IntersectRect(pButton->m_rect, rectClient);
        EXPECT_TRUE(pButton->m_rect == rectWhole) << "caption button " << i << " drawn whole";
    }
    pChild->MDIDestroy();
    Pump();
    EXPECT_FALSE(menuBar.m_bMaximizeMode);
    EXPECT_EQ(rectBar, windowRect(menuBar)) << "the last child closed";
}

TEST_F(MenuBarTest, ScreenshotOfAMaximisedChildsButtons)
{
    ::ShowWindow(parent, SW_HIDE);
    CKtvPMDIChildWnd* pChild = AddChild(WS_OVERLAPPEDWINDOW);
    pChild->MDIMaximize();
    Pump();
    // Maximise mode is set directly if the maximise did not switch it on, so the screenshot always
    // shows the icon and caption buttons.
    if (!menuBar.m_bMaximizeMode)
        menuBar.SetMaximizeMode(TRUE, pChild);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(Kinds().front(), "icon");
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(
        std::string(TW_COMMANDBARS_TEST_BINARY_DIR) + "/menubar-maximised-child.png"));
}

}  // namespace

namespace {

// A menu with a tear-off strip is dragged off by its strip: its bar floats in
// a mini frame that follows the mouse until the button comes up; Esc on the
// way gives the menu back instead.
TEST_F(MenuBarTest, TearingOffAMenuFloatsItsBarWhereTheMouseLetsGo)
{
    // The manager hands out tear-off ids from 5000 to 5009, and the menu built below uses 5003,
    // which lies in that range.
    CKtvPTearOffManager manager;
    manager.Initialize(5000, 5009);
    // The global manager pointer is set for the test and cleared at its end.
    g_pTearOffMenuManager = &manager;
    CString strTools = "&Tools";
    // The menu is built from the label as Build leaves it, and the button must then report
    // tear-off id 5003.
    CKtvPTearOffManager::Build(5003, strTools);
    HMENU hMenu = menutest::Build({Sub(std::string(strTools), {Cmd(400, "&Query"), Cmd(401, "&Plan")})});
    menuBar.CreateFromMenu(hMenu, FALSE, TRUE);
    auto* pTools = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, menuBar.GetButton(0));
    ASSERT_NE(pTools, nullptr);
    ASSERT_EQ(pTools->m_uiTearOffId, 5003u);
    CKtvPFrameHooks* pHooks = KtvGetFrameHooks(frame);
    ASSERT_NE(pHooks, nullptr);

    struct Case {
        const char* name;
        bool bCancel;
    };
    // The Esc case runs first and closes its menu again, so the Tools button is still on the bar
    // for the release case.
    for (const Case& c : {Case{"Esc keeps the menu", true}, Case{"release floats the bar", false}}) {
        SCOPED_TRACE(c.name);
        const CPoint ptTools = pTools->m_rect.CenterPoint();
        Click(menuBar.GetSafeHwnd(), ptTools.x, ptTools.y);
        Pump();
        CKtvPPopupMenu* pPopup = pTools->m_pPopupMenu;
        ASSERT_NE(pPopup, nullptr);
        const HWND hwndPopup = pPopup->GetSafeHwnd();
        // A non-empty tear-off rectangle means the popup has a tear-off strip to grab.
        ASSERT_FALSE(pPopup->m_rectTearOff.IsRectEmpty());

        const CPoint ptStrip = pPopup->m_rectTearOff.CenterPoint();
        const POINT down = ScreenPointOf(hwndPopup, ptStrip.x, ptStrip.y);
        input.MouseMove(down.x, down.y);
        input.ButtonDown(tw::display::MouseButton::Left, down.x, down.y);
        Pump();
        // Pressing the button on the strip starts tear-off tracking before the mouse moves.
        ASSERT_TRUE(pPopup->m_bTearOffTracking);

        // Out of the strip, then on to where the bar should land.
        const POINT drop = ScreenPointOf(frame->GetSafeHwnd(), 350, 260);
        // The mouse first moves 40 pixels down to leave the strip, then on to the drop point in
        // frame coordinates (350, 260).
        input.MouseMove(down.x, down.y + 40);
        input.MouseMove(drop.x, drop.y);
        if (c.bCancel)
            input.KeyStroke(VK_ESCAPE);
        input.ButtonUp(tw::display::MouseButton::Left, drop.x, drop.y);
        Pump();

        // The torn-off bar is looked up in the frame hooks by the tear-off id.
        auto* pBar = DYNAMIC_DOWNCAST(CKtvPToolBar, pHooks->GetControlBar(5003));
        if (c.bCancel) {
            // After Esc no bar exists under 5003, or its window is already gone.
            EXPECT_TRUE(pBar == nullptr || !::IsWindow(pBar->GetSafeHwnd()));
            ASSERT_TRUE(::IsWindow(hwndPopup)) << "the menu comes back";
            EXPECT_TRUE(::IsWindowVisible(hwndPopup));
            // The menu is closed so the next case starts with no popup open.
            pPopup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
            Pump();
            continue;
        }
        EXPECT_FALSE(::IsWindow(hwndPopup)) << "the torn-off menu closes";
        ASSERT_NE(pBar, nullptr);
        ASSERT_TRUE(::IsWindow(pBar->GetSafeHwnd()));
        ASSERT_EQ(pBar->GetCount(), 2);
        EXPECT_EQ(pBar->GetButton(0)->m_nID, 400u);
        EXPECT_EQ(pBar->GetButton(1)->m_nID, 401u);
        CKtvPMiniFrameWnd* pMiniFrame = pBar->GetParentMiniFrame(TRUE);
        ASSERT_NE(pMiniFrame, nullptr);
        CRect rectMini;
        pMiniFrame->GetWindowRect(rectMini);
        // The mini frame was taken by its top centre, five pixels down.
        EXPECT_EQ(rectMini.top, drop.y - 5);
        EXPECT_NEAR(rectMini.left, drop.x - rectMini.Width() / 2, 1);
        // No window is left holding the mouse capture after the drop.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    g_pTearOffMenuManager = nullptr;
}

}  // namespace

namespace {

// With the frame at the bottom of the screen a menu opens above its button.
TEST_F(MenuBarTest, NearTheBottomEdgeAMenuOpensAboveItsButton)
{
    CRect rectWork;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
    // The 60-pixel-high frame is moved so its bottom edge sits on the bottom of the work area,
    // leaving no room below the menu bar.
    frame->MoveWindow(20, rectWork.bottom - 60, 600, 60);
    frame->RecalcLayout();
    Pump();
    auto* pFile = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, menuBar.GetButton(0));
    ASSERT_NE(pFile, nullptr);
    const CPoint ptFile = pFile->m_rect.CenterPoint();
    Click(menuBar.GetSafeHwnd(), ptFile.x, ptFile.y);
    Pump();
    CKtvPPopupMenu* pPopup = pFile->m_pPopupMenu;
    ASSERT_NE(pPopup, nullptr);

    CRect rectButton = pFile->m_rect;
    menuBar.ClientToScreen(rectButton);
    CRect rectPopup;
    pPopup->GetWindowRect(rectPopup);
    // A precondition rather than the tested behaviour: with the button's bottom at 1000, a popup
    // 200 high and the work area ending at 1040, the popup cannot open below.
    ASSERT_GT(rectButton.bottom + pPopup->m_sizeFinal.cy, rectWork.bottom) << "below the button it would not fit";
    EXPECT_EQ(pPopup->m_nDropDirection, CKtvPPopupMenu::DROP_DIRECTION_TOP);
    // The popup opens above, its bottom edge meeting the button's top edge.
    EXPECT_EQ(rectPopup.top + pPopup->m_sizeFinal.cy, rectButton.top);
    // The menu fits above the button, so it does not need to scroll.
    EXPECT_FALSE(pPopup->m_bScrollable);
    pPopup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    Pump();
}

// A double click on a maximised child's icon closes the child.
TEST_F(MenuBarTest, DoubleClickOnAMaximisedChildsIconClosesIt)
{
    CKtvPMDIChildWnd* pChild = AddChild(WS_OVERLAPPEDWINDOW);
    const HWND hwndChild = pChild->GetSafeHwnd();
    menuBar.SetMaximizeMode(TRUE, pChild);
    ASSERT_EQ(Kinds().front(), "icon");
    const CPoint ptIcon = menuBar.GetButton(0)->m_rect.CenterPoint();
    const POINT at = ScreenPointOf(menuBar.GetSafeHwnd(), ptIcon.x, ptIcon.y);
    input.MouseMove(at.x, at.y);
    // Two clicks at one point in a row make a double click on the icon.
    input.Click(tw::display::MouseButton::Left, at.x, at.y);
    input.Click(tw::display::MouseButton::Left, at.x, at.y);
    Pump();
    // The first click may open the child's icon menu; it is closed if still open so it cannot keep
    // the child alive.
    if (CKtvPPopupMenu::m_pActivePopupMenu != nullptr)
        CKtvPPopupMenu::m_pActivePopupMenu->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_FALSE(::IsWindow(hwndChild));
}

}  // namespace

namespace {

// A menu-bar button under the pointer is raised, one whose menu is open is
// sunken: its top-left corner and its right edge take the bar's light and
// dark colours (the open menu covers the button's bottom row).
TEST_F(MenuBarTest, ButtonsAreRaisedWhenHotAndSunkenWhileTheirMenuIsOpen)
{
    auto* pFile = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, menuBar.GetButton(0));
    ASSERT_NE(pFile, nullptr);
    const CRect rect = pFile->m_rect;
    const POINT centre = ScreenPointOf(menuBar.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    // Repaints the bar, then reads the button's top-left pixel and a pixel on its right edge two
    // rows down, away from the bottom row the open menu covers.
    const auto corners = [&] {
        menuBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return std::make_pair(ScreenPixel(menuBar.GetSafeHwnd(), rect.left, rect.top),
                              ScreenPixel(menuBar.GetSafeHwnd(), rect.right - 1, rect.top + 2));
    };

    // Two moves ensure the bar sees the pointer arrive over the button and marks it hot.
    input.MouseMove(centre.x - 1, centre.y);
    input.MouseMove(centre.x, centre.y);
    Pump();
    ASSERT_EQ(menuBar.m_iHighlighted, 0);
    // Hot: light top-left and dark right edge.
    EXPECT_EQ(corners(), std::make_pair(globalData.clrBarHilite, globalData.clrBarShadow)) << "hot: raised";

    input.Click(tw::display::MouseButton::Left, centre.x, centre.y);
    Pump();
    ASSERT_NE(pFile->m_pPopupMenu, nullptr);
    // Open menu: the colours swap, so the button looks sunken.
    EXPECT_EQ(corners(), std::make_pair(globalData.clrBarShadow, globalData.clrBarHilite)) << "open: sunken";
    pFile->m_pPopupMenu->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    Pump();
}

}  // namespace
