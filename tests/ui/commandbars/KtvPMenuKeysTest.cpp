// The menu bar from the keyboard, typed as a user types: Alt with a letter
// opens a menu or runs a command, Alt alone moves the focus to the bar, where
// the arrows walk its items, Down opens one and Escape gives the focus back;
// and with the mouse: a drag from the bar into a menu, a click outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/shell/ShellLauncher.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/menu/winmenu.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "tests/ui/commandbars/MenuBarFixture.h"
#include "tests/ui/commandbars/MenuTestSupport.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/controls/KtvPButton.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPTearOffManager.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/frames/KtvPFrameWnd.h"

namespace {

using menutest::Cmd;
using menutest::Sub;

class MenuKeysTest : public menutest::MenuBarFrameTest {
protected:
    // Where a person points at a bar's button: its centre, on the screen.
    template <class Bar>
    POINT ButtonOnScreen(Bar& bar, int index)
    {
        const CPoint pt = bar.GetButton(index)->m_rect.CenterPoint();
        return ScreenPointOf(bar.GetSafeHwnd(), pt.x, pt.y);
    }
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        MakeFrame({Sub("&File", {Cmd(100, "&New\tCtrl+N"), Cmd(101, "&Open")}), Sub("&Edit", {Cmd(200, "&Copy")}),
                   Cmd(300, "Ru&n")});
        if (HasFatalFailure())
            return;
        frame->RecalcLayout();
        frame->SetFocus();
        Pump();
    }
    void AltWith(UINT vk)
    {
        input.KeyDown(VK_MENU);
        input.KeyStroke(vk);
        input.KeyUp(VK_MENU);
        Pump();
    }
};

TEST_F(MenuKeysTest, AltWithALetterOpensItsMenuOrRunsItsCommand)
{
    struct Case {
        UINT vk;
        const char* dropped;
        std::vector<UINT> commands;
    } const cases[] = {
        {'F', "&File", {}},
        {'E', "&Edit", {}},
        {'N', "none", {300}},
        {'Q', "none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, (char)c.vk));
        frame->commands.clear();
        AltWith(c.vk);
        EXPECT_EQ(DroppedLabel(), c.dropped);
        EXPECT_EQ(frame->commands, c.commands);
        if (CKtvPPopupMenu* pOpen = Dropped()) {
            pOpen->SendMessage(WM_CLOSE);
            Pump();
        }
        frame->SetFocus();
        Pump();
    }
}

// An item's shortcut text, after its tab, is kept for the right-hand column.
TEST_F(MenuKeysTest, OpenedMenuShowsTheShortcutTextOfItsItems)
{
    AltWith('F');
    CKtvPPopupMenu* pPopup = Dropped();
    ASSERT_NE(pPopup, nullptr);
    ASSERT_GE(pPopup->GetMenuItemCount(), 1);
    const std::string text = (LPCTSTR)pPopup->GetMenuItem(0)->m_strText;
    EXPECT_EQ(text.substr(text.find('\t') + 1), "Ctrl+N");
    EXPECT_EQ(text.substr(0, text.find('\t')), "&New");
}

TEST_F(MenuKeysTest, AltAloneFocusesTheBarWhoseArrowsWalkItsItems)
{
    input.KeyStroke(VK_MENU);
    Pump();
    ASSERT_EQ(::GetFocus(), menuBar.GetSafeHwnd());
    ASSERT_EQ(menuBar.m_iHighlighted, 0);

    struct Step {
        UINT vk;
        int highlighted;
    } const steps[] = {{VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 0}, {VK_LEFT, 2}, {VK_LEFT, 1}};
    for (const Step& s : steps) {
        input.KeyStroke(s.vk);
        Pump();
        EXPECT_EQ(menuBar.m_iHighlighted, s.highlighted) << s.vk;
    }

    input.KeyStroke(VK_DOWN);
    Pump();
    EXPECT_EQ(DroppedLabel(), "&Edit");
    Dropped()->SendMessage(WM_CLOSE);
    Pump();

    // Alt again gives the focus back to the frame.
    menuBar.SetFocus();
    Pump();
    input.KeyStroke(VK_MENU);
    Pump();
    EXPECT_NE(::GetFocus(), menuBar.GetSafeHwnd());
}

// Alt+N answers a box over the frame with its No button: the box took the N,
// so the Alt let go over the frame afterwards was no Alt alone, and the keys
// typed next must not go to the menu bar.
TEST_F(MenuKeysTest, AltWithTheLetterOfABoxsButtonLeavesTheBarAlone)
{
    input.KeyDown(VK_MENU);
    input.KeyStroke('N');
    input.KeyUp(VK_MENU);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL), IDNO);
    Pump();
    EXPECT_NE(::GetFocus(), menuBar.GetSafeHwnd());

    // Alt alone still moves the focus to the bar.
    input.KeyStroke(VK_MENU);
    Pump();
    EXPECT_EQ(::GetFocus(), menuBar.GetSafeHwnd());
}

// The status prompt follows the item the arrows light in an open menu, also
// in a sub-menu: a sub-menu's item has no prompt of its own, so the idle
// prompt replaces the prompt of the command lit before it.
class SubMenuPromptTest : public menutest::MenuBarFrameTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        MakeFrame({Sub("&File", {Cmd(100, "&New"), Sub("&Recent", {Cmd(110, "One")}), Cmd(101, "&Open")})});
        if (HasFatalFailure())
            return;
        frame->RecalcLayout();
        frame->SetFocus();
        Pump();
    }
};

TEST_F(SubMenuPromptTest, ALitSubMenuItemShowsTheIdlePrompt)
{
    input.KeyDown(VK_MENU);
    input.KeyStroke('F');
    input.KeyUp(VK_MENU);
    Pump();
    ASSERT_EQ(DroppedLabel(), "&File");
    EXPECT_EQ(frame->m_nIDLastMessage, 100u) << "the first item lit, its prompt shown";
    input.KeyStroke(VK_DOWN);
    Pump();
    EXPECT_EQ(frame->m_nIDLastMessage, (UINT)AFX_IDS_IDLEMESSAGE) << "the sub-menu's item lit";
    input.KeyStroke(VK_RIGHT);
    Pump();
    EXPECT_EQ(frame->m_nIDLastMessage, 110u) << "the sub-menu opened, its first command lit";
    input.KeyStroke(VK_LEFT);
    Pump();
    input.KeyStroke(VK_DOWN);
    Pump();
    EXPECT_EQ(frame->m_nIDLastMessage, 101u);
    Dropped()->SendMessage(WM_CLOSE);
    Pump();
}

// The pointer that goes from a sub-menu's item back to a command of the menu
// it opened from: the status bar shows that command's prompt, also once the
// sub-menu has closed behind it, not the idle prompt.
TEST_F(SubMenuPromptTest, BackFromASubMenuTheParentsCommandKeepsItsPrompt)
{
    CKtvPPopupMenuBar::m_nMenuShowDelay = 400;
    const auto onScreen = [&](CKtvPToolBar& bar, int index) {
        const CPoint pt = bar.GetButton(index)->m_rect.CenterPoint();
        return ScreenPointOf(bar.GetSafeHwnd(), pt.x, pt.y);
    };
    const auto moveTo = [&](POINT pt) {
        input.MouseMove(pt.x, pt.y);
        Pump();
    };
    const POINT onFile = onScreen(menuBar, 0);
    input.Click(tw::display::MouseButton::Left, onFile.x, onFile.y);
    Pump();
    ASSERT_EQ(DroppedLabel(), "&File");
    CKtvPPopupMenuBar* pItems = Dropped()->GetMenuBar();
    moveTo(onScreen(*pItems, 0));
    moveTo(onScreen(*pItems, 1));
    tw::ProcessClock::Advance(400);
    Pump();
    auto* pRecent = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pItems->GetButton(1));
    ASSERT_NE(pRecent, nullptr);
    ASSERT_NE(pRecent->m_pPopupMenu, nullptr) << "the sub-menu opened on the delay";
    CKtvPPopupMenuBar* pSubItems = pRecent->m_pPopupMenu->GetMenuBar();
    moveTo(onScreen(*pSubItems, 0));
    EXPECT_EQ(frame->m_nIDLastMessage, 110u) << "the sub-menu's command lit";

    moveTo(onScreen(*pItems, 2));
    EXPECT_EQ(frame->m_nIDLastMessage, 101u) << "back on Open in the menu it opened from";
    tw::ProcessClock::Advance(400);
    Pump();
    EXPECT_EQ(pRecent->m_pPopupMenu, nullptr) << "the sub-menu closed on the delay";
    EXPECT_EQ(frame->m_nIDLastMessage, 101u) << "Open's prompt outlives the sub-menu";
    Dropped()->SendMessage(WM_CLOSE);
    Pump();
    CKtvPPopupMenuBar::m_nMenuShowDelay = -1;
}

// With personalised menus a rarely used item is left out of its menu, yet its
// letter still runs it.
TEST_F(MenuKeysTest, HiddenItemsLetterStillRunsItsCommand)
{
    CKtvPMenuBar::m_bRecentlyUsedMenus = TRUE;
    CList<UINT, UINT> basic;
    basic.AddTail(100);
    CKtvPToolBar::SetBasicCommands(basic);

    AltWith('F');
    CKtvPPopupMenu* pPopup = Dropped();
    ASSERT_NE(pPopup, nullptr);
    bool bOpenShown = false;
    for (int i = 0; i < pPopup->GetMenuItemCount(); i++)
        bOpenShown = bOpenShown || pPopup->GetMenuItem(i)->m_nID == 101;
    EXPECT_FALSE(bOpenShown) << "Open is rarely used";

    input.KeyStroke('O');
    Pump();
    EXPECT_EQ(frame->commands, std::vector<UINT>{101});
    EXPECT_EQ(Dropped(), nullptr);
    CKtvPToolBar::m_BasicCommands.RemoveAll();
}

// Enter that reaches a library button while a library menu is open is not the
// button's: it does not click.
TEST_F(MenuKeysTest, EnterGoesToTheOpenMenuNotToTheFocusedButton)
{
    CKtvPButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(200, 200, 280, 224), frame, 700));
    button.SetFocus();
    Pump();
    input.KeyStroke(VK_RETURN);
    Pump();
    ASSERT_EQ(frame->commands, std::vector<UINT>{700}) << "with no menu open Enter clicks the button";

    frame->commands.clear();
    ASSERT_TRUE(menuBar.TranslateChar('F'));   // File opens with its first item chosen
    Pump();
    ASSERT_NE(Dropped(), nullptr);
    // The key as it reaches a button that kept the keyboard.
    button.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    EXPECT_EQ(std::count(frame->commands.begin(), frame->commands.end(), 700u), 0) << "the button stays quiet";
    EXPECT_EQ(frame->commands, std::vector<UINT>{100}) << "the open menu runs its chosen item";
    EXPECT_EQ(Dropped(), nullptr);
    button.DestroyWindow();
}

// Keys typed faster than the menu opens are queued behind Alt and its letter,
// and reach the menu once it is open, in order: none goes to the focus window.
TEST_F(MenuKeysTest, KeysTypedBeforeTheMenuOpensReachIt)
{
    struct Case {
        const char* name;
        std::vector<UINT> after;  // keys typed right after Alt+F, before any pump
        std::vector<UINT> commands;
    } const cases[] = {
        {"letter", {'O'}, {101}},
        {"arrow and Enter", {VK_DOWN, VK_RETURN}, {101}},
        {"Enter", {VK_RETURN}, {100}},
    };
    // The keys come while a text box has the focus, as in a query window.
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(200, 200, 400, 224), frame, 701));
    for (const bool peeks : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (peeks ? ", read with peeks" : ""));
            frame->commands.clear();
            edit.SetWindowText("");
            edit.SetFocus();
            Pump();
            input.KeyDown(VK_MENU);
            input.KeyStroke('F');
            input.KeyUp(VK_MENU);
            for (UINT vk : c.after)
                input.KeyStroke(vk);
            if (peeks)
                PumpWithPeeks();
            else
                Pump();
            EXPECT_EQ(frame->commands, c.commands);
            EXPECT_EQ(Dropped(), nullptr);
            CString strTyped;
            edit.GetWindowText(strTyped);
            EXPECT_EQ(std::string((LPCTSTR)strTyped), "");
            if (CKtvPPopupMenu* pOpen = Dropped()) {
                pOpen->SendMessage(WM_CLOSE);
                Pump();
            }
        }
    }
    edit.DestroyWindow();
}

// Typed as a user types: the arrows choose an item of the open menu and Enter
// runs it and closes the menu.
TEST_F(MenuKeysTest, EnterRunsTheItemChosenInTheOpenMenu)
{
    AltWith('F');
    ASSERT_NE(Dropped(), nullptr);
    input.KeyStroke(VK_DOWN);
    Pump();
    input.KeyStroke(VK_RETURN);
    Pump();
    EXPECT_EQ(frame->commands, std::vector<UINT>{101});
    EXPECT_EQ(Dropped(), nullptr);
}

}  // namespace

namespace {

// The mouse on the same bar: a press on a menu that is dragged into it runs
// the item it is released on; a click outside closes the menu and runs nothing.
TEST_F(MenuKeysTest, DragFromTheBarIntoTheMenuRunsTheItemReleasedOn)
{
    const POINT from = ButtonOnScreen(menuBar, 0);
    input.MouseMove(from.x, from.y);
    input.ButtonDown(tw::display::MouseButton::Left, from.x, from.y);
    Pump();
    CKtvPPopupMenu* pPopup = Dropped();
    ASSERT_NE(pPopup, nullptr);
    CKtvPPopupMenuBar* pItems = pPopup->GetMenuBar();
    const POINT on = ButtonOnScreen(*pItems, 1);
    input.MouseMove(on.x, on.y - 3);
    Pump();
    input.MouseMove(on.x, on.y);
    Pump();
    EXPECT_TRUE(frame->commands.empty()) << "nothing runs before the release";
    input.ButtonUp(tw::display::MouseButton::Left, on.x, on.y);
    Pump();
    EXPECT_EQ(frame->commands, std::vector<UINT>{101});
    EXPECT_EQ(Dropped(), nullptr);
}

// A menu opened from the keyboard has its first item lit; one click on
// another item runs that item, though the pointer only arrived with the click
// (the first move after the menu opens is not taken as hot tracking).
TEST_F(MenuKeysTest, AMenuOpenedByItsLetterTakesTheFirstClick)
{
    AltWith('F');
    CKtvPPopupMenu* pPopup = Dropped();
    ASSERT_NE(pPopup, nullptr);
    CKtvPPopupMenuBar* pItems = pPopup->GetMenuBar();
    ASSERT_EQ(pItems->m_iHighlighted, 0) << "the first item is lit";
    const POINT on = ButtonOnScreen(*pItems, 1);
    input.Click(tw::display::MouseButton::Left, on.x, on.y);
    Pump();
    EXPECT_EQ(frame->commands, std::vector<UINT>{101});
    EXPECT_EQ(Dropped(), nullptr);
}

// A menu lights the item the pointer first moves onto, however it was opened:
// a person who opens a menu and moves once to an item sees it lit at once,
// and its prompt.
TEST_F(MenuKeysTest, TheFirstMoveOntoAnItemOfANewMenuLightsIt)
{
    const POINT onFile = ButtonOnScreen(menuBar, 0);
    struct Case {
        const char* how;
        bool byKey;
    } const cases[] = {{"Alt+F", true}, {"a click on File", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        input.MouseMove(onFile.x, onFile.y + 200);
        Pump();
        if (c.byKey) {
            AltWith('F');
        } else {
            input.Click(tw::display::MouseButton::Left, onFile.x, onFile.y);
            Pump();
        }
        CKtvPPopupMenu* pPopup = Dropped();
        ASSERT_NE(pPopup, nullptr);
        CKtvPPopupMenuBar* pItems = pPopup->GetMenuBar();
        const POINT on = ButtonOnScreen(*pItems, 1);
        input.MouseMove(on.x, on.y);
        Pump();
        EXPECT_EQ(pItems->m_iHighlighted, 1);
        EXPECT_EQ(frame->m_nIDLastMessage, 101u) << "its prompt on the status line";
        pPopup->SendMessage(WM_CLOSE);
        frame->SetFocus();
        Pump();
    }
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(MenuKeysTest, ClickOutsideClosesTheMenuAndRunsNothing)
{
    AltWith('F');
    CKtvPPopupMenu* pPopup = Dropped();
    ASSERT_NE(pPopup, nullptr);
    const HWND hwndPopup = pPopup->GetSafeHwnd();
    const POINT away = ScreenPointOf(frame->GetSafeHwnd(), 450, 300);
    input.Click(tw::display::MouseButton::Left, away.x, away.y);
    Pump();
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(Dropped(), nullptr);
    EXPECT_TRUE(frame->commands.empty());
}

// The press that closes a menu is not lost: the window under it gets it too,
// as it would with no menu open (a click in a list selects, in an editor moves
// the caret). A press on the button that opened the menu only closes it.
TEST_F(MenuKeysTest, APressOutsideTheMenuClosesItAndStillReachesTheWindowUnderIt)
{
    struct Recorder : CWnd {
        std::vector<CPoint> presses;
        LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
        {
            if (nMsg == WM_LBUTTONDOWN)
                presses.emplace_back(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return CWnd::WindowProc(nMsg, wParam, lParam);
        }
    } below;
    ASSERT_TRUE(below.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(400, 250, 500, 350), frame,
                               4711));
    AltWith('F');
    CKtvPPopupMenu* pPopup = Dropped();
    ASSERT_NE(pPopup, nullptr);
    const HWND hwndPopup = pPopup->GetSafeHwnd();
    const POINT on = ScreenPointOf(below.GetSafeHwnd(), 30, 20);
    input.Click(tw::display::MouseButton::Left, on.x, on.y);
    Pump();
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(Dropped(), nullptr);
    EXPECT_EQ(std::vector<CPoint>{CPoint(30, 20)}, below.presses) << "the press reached the window under it";
    EXPECT_TRUE(frame->commands.empty());

    // On the File button itself the press closes the menu and does not open it again.
    AltWith('F');
    ASSERT_NE(Dropped(), nullptr);
    const POINT file = ButtonOnScreen(menuBar, 0);
    input.Click(tw::display::MouseButton::Left, file.x, file.y);
    Pump();
    EXPECT_EQ(Dropped(), nullptr);
    below.DestroyWindow();
}

// A press on the menu bar beside its buttons closes the open menu (the menu
// bar hears the press first, and the menu's own handling of it is skipped once
// the menu is gone), runs nothing, and the next click opens a menu again.
TEST_F(MenuKeysTest, APressOnTheMenuBarBesideItsButtonsClosesTheMenuAndRunsNothing)
{
    AltWith('F');
    ASSERT_NE(Dropped(), nullptr);
    CRect rectMenuBar;
    menuBar.GetClientRect(rectMenuBar);
    const POINT beside = ScreenPointOf(menuBar.GetSafeHwnd(), rectMenuBar.right - 5, rectMenuBar.CenterPoint().y);
    input.Click(tw::display::MouseButton::Left, beside.x, beside.y);
    Pump();
    EXPECT_EQ(Dropped(), nullptr);
    EXPECT_TRUE(frame->commands.empty());

    const POINT file = ButtonOnScreen(menuBar, 0);
    input.Click(tw::display::MouseButton::Left, file.x, file.y);
    Pump();
    EXPECT_NE(Dropped(), nullptr);
}

}  // namespace

namespace {

// Personalised menus with the mouse: the expand chevron shows every item in
// the same menu, and an item that was hidden runs its command when clicked,
// whether it sits in the menu itself or in a sub-menu of hidden items only.
class PersonalisedMenuTest : public menutest::MenuBarFrameTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        MakeFrame({Sub("&File", {Cmd(100, "&New"), Cmd(101, "&Open"),
                                 Sub("&Source", {Cmd(110, "&Check Out"), Cmd(111, "&History")})})});
        if (HasFatalFailure())
            return;
        CKtvPMenuBar::m_bRecentlyUsedMenus = TRUE;
        CKtvPToolBar::m_UsageCount.Reset();  // what earlier tests ran is not rarely used any more
        CList<UINT, UINT> basic;
        basic.AddTail(100);
        CKtvPToolBar::SetBasicCommands(basic);
        frame->RecalcLayout();
        frame->SetFocus();
        Pump();
    }
    void TearDown() override
    {
        CKtvPToolBar::m_BasicCommands.RemoveAll();
        CKtvPToolBar::m_UsageCount.Reset();
        CKtvPMenuBar::m_bShowAllCommands = FALSE;
        MenuBarFrameTest::TearDown();
    }
    // With bRest the pointer comes to rest on the item first, as a hand moves
    // it; without, it jumps there in one move and clicks.
    void ClickItem(CKtvPPopupMenu* pPopup, int index, bool bRest = true)
    {
        CKtvPPopupMenuBar* pItems = pPopup->GetMenuBar();
        const CPoint pt = pItems->GetButton(index)->m_rect.CenterPoint();
        const POINT on = ScreenPointOf(pItems->GetSafeHwnd(), pt.x, pt.y);
        if (bRest) {
            input.MouseMove(on.x - 2, on.y);
            Pump();
            input.MouseMove(on.x, on.y);
            Pump();
        }
        Click(pItems->GetSafeHwnd(), pt.x, pt.y);
        Pump();
    }
    static int IndexOf(CKtvPPopupMenu* pPopup, UINT id)
    {
        for (int i = 0; i < pPopup->GetMenuItemCount(); i++)
            if (pPopup->GetMenuItem(i)->m_nID == id)
                return i;
        return -1;
    }
    static int ChevronOf(CKtvPPopupMenu* pPopup)
    {
        const int nLast = pPopup->GetMenuItemCount() - 1;
        return nLast >= 0 && pPopup->GetMenuItem(nLast)->IsKindOf(RUNTIME_CLASS(CKtvPShowAllButton)) ? nLast : -1;
    }
    CKtvPPopupMenu* OpenFile()
    {
        const CPoint pt = menuBar.GetButton(0)->m_rect.CenterPoint();
        Click(menuBar.GetSafeHwnd(), pt.x, pt.y);
        Pump();
        return Dropped();
    }
};

// Ctrl+Down typed right behind Alt+F shows every item, though Ctrl is up
// again by the time the menu reads the arrow.
TEST_F(PersonalisedMenuTest, CtrlDownTypedAheadShowsEveryItem)
{
    input.KeyDown(VK_MENU);
    input.KeyStroke('F');
    input.KeyUp(VK_MENU);
    input.KeyDown(VK_CONTROL);
    input.KeyStroke(VK_DOWN);
    input.KeyUp(VK_CONTROL);
    PumpWithPeeks();
    CKtvPPopupMenu* pPopup = Dropped();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_GE(IndexOf(pPopup, 101), 0) << "Open, rarely used, is shown";
}

TEST_F(PersonalisedMenuTest, TheChevronShowsEveryItemInTheSameMenu)
{
    CKtvPPopupMenu* pPopup = OpenFile();
    ASSERT_NE(pPopup, nullptr);
    ASSERT_EQ(IndexOf(pPopup, 101), -1) << "Open is rarely used";
    const int iChevron = ChevronOf(pPopup);
    ASSERT_GE(iChevron, 0);

    ClickItem(pPopup, iChevron);
    ASSERT_EQ(Dropped(), pPopup) << "the menu stays open";
    EXPECT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd()));
    EXPECT_TRUE(pPopup->GetMenuBar()->m_bAllCommandsShown);
    EXPECT_GE(IndexOf(pPopup, 101), 0);
    EXPECT_EQ(ChevronOf(pPopup), -1);
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(PersonalisedMenuTest, AHiddenItemRunsItsCommandWhenClicked)
{
    CKtvPPopupMenu* pPopup = OpenFile();
    ASSERT_NE(pPopup, nullptr);
    ClickItem(pPopup, ChevronOf(pPopup));
    ASSERT_EQ(Dropped(), pPopup);
    const int iOpen = IndexOf(pPopup, 101);
    ASSERT_GE(iOpen, 0);
    EXPECT_FALSE(pPopup->GetMenuItem(iOpen)->m_nStyle & TBBS_DISABLED);

    ClickItem(pPopup, iOpen);
    EXPECT_EQ(frame->commands, std::vector<UINT>{101});
    EXPECT_EQ(Dropped(), nullptr) << "the menu closes";
}

TEST_F(PersonalisedMenuTest, ASubMenuOfHiddenItemsExpandsAndRunsThem)
{
    CKtvPPopupMenu* pPopup = OpenFile();
    ASSERT_NE(pPopup, nullptr);
    int iSource = -1;
    for (int i = 0; i < pPopup->GetMenuItemCount(); i++)
        if (CString(pPopup->GetMenuItem(i)->m_strText) == "&Source")
            iSource = i;
    ASSERT_GE(iSource, 0) << "a sub-menu is always shown";
    ClickItem(pPopup, iSource, false);
    auto* pSourceButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pPopup->GetMenuItem(iSource));
    ASSERT_NE(pSourceButton, nullptr);
    CKtvPPopupMenu* pSource = pSourceButton->m_pPopupMenu;
    ASSERT_NE(pSource, nullptr);
    ASSERT_EQ(IndexOf(pSource, 110), -1);
    const int iChevron = ChevronOf(pSource);
    ASSERT_GE(iChevron, 0);

    ClickItem(pSource, iChevron);
    ASSERT_EQ(pSourceButton->m_pPopupMenu, pSource) << "the sub-menu stays open";
    const int iHistory = IndexOf(pSource, 111);
    ASSERT_GE(iHistory, 0);
    EXPECT_FALSE(pSource->GetMenuItem(iHistory)->m_nStyle & TBBS_DISABLED);
    ClickItem(pSource, iHistory);
    EXPECT_EQ(frame->commands, std::vector<UINT>{111});
    EXPECT_EQ(Dropped(), nullptr);
}

}  // namespace

namespace {

// Starts nothing; notes whether the menu was still on the screen when the
// tool was started.
class MenuWatchingSpawner : public tw::shell::ProcessSpawner {
public:
    HWND menu = nullptr;
    std::vector<bool> menuShownAtStart;
    int Spawn(const std::vector<std::string>&, const std::string&) override
    {
        menuShownAtStart.push_back(::IsWindow(menu) && ::IsWindowVisible(menu));
        return 0;
    }
};

class MenuToolTest : public menutest::MenuBarFrameTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        pSavedTools = g_pUserToolsManager;
        g_pUserToolsManager = &tools;
        MakeFrame({Sub("&Tools", {Cmd(0x7001, "&Notes")})});
        if (HasFatalFailure())
            return;
        frame->RecalcLayout();
        frame->SetFocus();
        Pump();
    }
    void TearDown() override
    {
        tw::shell::SetProcessSpawner(nullptr);
        menutest::MenuBarFrameTest::TearDown();
        g_pUserToolsManager = pSavedTools;
    }

    CKtvPUserToolsManager tools{0x7000, 0x7001, 0x7010, RUNTIME_CLASS(CKtvPUserTool)};
    CKtvPUserToolsManager* pSavedTools = nullptr;
};

// A tool chosen in a menu starts once the menu has gone: a tool that cannot
// start says so in a message box, which must not stand under a menu left open.
TEST_F(MenuToolTest, AToolChosenInAMenuStartsOnceTheMenuHasClosed)
{
    CKtvPUserTool* pTool = tools.CreateNewTool();
    ASSERT_NE(pTool, nullptr);
    ASSERT_EQ(pTool->m_uiCmdId, 0x7001u);
    std::ofstream("notes.txt") << "a document the shell opens";
    pTool->SetCommand("notes.txt");
    auto spawner = std::make_shared<MenuWatchingSpawner>();
    tw::shell::SetProcessSpawner(spawner);

    input.KeyDown(VK_MENU);
    input.KeyStroke('T');
    input.KeyUp(VK_MENU);
    Pump();
    ASSERT_NE(Dropped(), nullptr);
    spawner->menu = Dropped()->GetSafeHwnd();
    input.KeyStroke('N');
    Pump();
    EXPECT_EQ(spawner->menuShownAtStart, std::vector<bool>{false}) << "started once, with the menu closed";
    EXPECT_EQ(Dropped(), nullptr);
    EXPECT_TRUE(frame->commands.empty()) << "a tool is not a command of the frame";
}

}  // namespace
