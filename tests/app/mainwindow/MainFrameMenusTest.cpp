// The menus and special toolbar buttons the main window fills in itself: the
// current-database box and the date and description buttons (also after a
// toolbar reset), the View/Toolbars list and the toolbar context menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comctl/commctrl.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "tests/app/mainwindow/PopupMenuItems.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/controls/KtvPCalendarMenuButton.h"
#include "ui/frames/KtvPCodes.h"

namespace tw::test {
namespace {

using MainFrameMenusTest = MainWindowTest;

struct ButtonKinds {
    bool databaseBox;
    bool calendar;
    bool description;
};

ButtonKinds KindsOf(CMainFrame* frame)
{
    auto kindAt = [](CKtvPToolBar& bar, UINT nID, CRuntimeClass* pClass) {
        const int i = bar.CommandToIndex(nID);
        return i >= 0 && bar.GetButton(i)->IsKindOf(pClass);
    };
    return {kindAt(frame->m_wndQueryBar, 32854, RUNTIME_CLASS(CKtvPToolbarComboBoxButton)),
            kindAt(frame->m_wndEditBar, 40280, RUNTIME_CLASS(CKtvPCalendarMenuButton)),
            kindAt(frame->m_wndEditBar, 40296, RUNTIME_CLASS(CKtvPToolbarMenuButton))};
}

// The user turned the special buttons into plain ones; resetting a toolbar
// brings them back: the Query toolbar all three, the Edit toolbar its own two,
// any other toolbar none.
TEST_F(MainFrameMenusTest, ResettingAToolbarBringsBackItsSpecialButtons)
{
    const ButtonKinds atStart = KindsOf(frame);
    EXPECT_TRUE(atStart.databaseBox && atStart.calendar && atStart.description);
    EXPECT_EQ(CMainFrame::GetDatabaseCombo(),
              frame->m_wndQueryBar.GetButton(frame->m_wndQueryBar.CommandToIndex(32854)));

    struct Case {
        UINT nResource;
        ButtonKinds after;
    };
    const Case cases[] = {{137, {true, true, true}}, {136, {false, true, true}}, {618, {false, false, false}}};
    for (const Case& c : cases) {
        frame->m_wndQueryBar.ReplaceButton(32854, CKtvPToolbarButton(32854, -1));
        frame->m_wndEditBar.ReplaceButton(40280, CKtvPToolbarButton(40280, -1));
        frame->m_wndEditBar.ReplaceButton(40296, CKtvPToolbarButton(40296, -1));
        ASSERT_EQ(CMainFrame::GetDatabaseCombo(), nullptr);
        frame->SendMessage(KTVM_RESETTOOLBAR, c.nResource, 0);
        const ButtonKinds after = KindsOf(frame);
        EXPECT_EQ(after.databaseBox, c.after.databaseBox) << c.nResource;
        EXPECT_EQ(after.calendar, c.after.calendar) << c.nResource;
        EXPECT_EQ(after.description, c.after.description) << c.nResource;
    }
}

// View/Toolbars lists the five toolbars and Customize, and stays as it is
// while the toolbars are being customised.
TEST_F(MainFrameMenusTest, TheToolbarsMenuListsTheToolbarsExceptWhileCustomising)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 32771, "<toolbars>");

    auto* pPopup = new CKtvPPopupMenu;
    pPopup->m_bOwnsMenu = FALSE;
    ASSERT_TRUE(pPopup->Create(frame, 100, 100, menu.GetSafeHmenu()));
    Pump();
    const std::vector<std::string> expected = {"59392 Standard Toolbar", "32776 Editor Toolbar",
                                               "32777 Session Toolbar",  "32779 Result Toolbar",
                                               "32778 Query Toolbar",    "-",
                                               "32770 &Customize..."};
    EXPECT_EQ(PopupMenuItems(pPopup), expected);
    pPopup->CloseMenu();
    Pump();

    CKtvPToolBar::m_bCustomizeMode = TRUE;
    auto* pRefused = new CKtvPPopupMenu;
    pRefused->m_bOwnsMenu = FALSE;
    const BOOL bShown = pRefused->Create(frame, 100, 100, menu.GetSafeHmenu());
    CKtvPToolBar::m_bCustomizeMode = FALSE;
    EXPECT_FALSE(bShown && pRefused->GetMenuItemCount() > 1) << "the list is not filled while customising";
    if (bShown)
        pRefused->CloseMenu();
    Pump();
}

// A right click on the empty MDI area offers the toolbars, Tab MDI, the Object
// and Output panes and Customize; the user toolbar places are left out.
TEST_F(MainFrameMenusTest, ARightClickOnTheMdiAreaOffersTheToolbarMenu)
{
    CRect client;
    ::GetWindowRect(frame->m_hWndMDIClient, client);
    const CPoint point = client.CenterPoint();
    frame->SetFocus();
    const HWND hwndFocus = ::GetFocus();
    frame->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame->m_hWndMDIClient),
                       MAKELPARAM(point.x, point.y));
    Pump();
    CKtvPPopupMenu* pPopup = CKtvPPopupMenu::m_pActivePopupMenu;
    ASSERT_NE(pPopup, nullptr);
    // The open menu leaves the focus and the active window where they were.
    EXPECT_EQ(::GetFocus(), hwndFocus);
    EXPECT_EQ(::GetActiveWindow(), frame->GetSafeHwnd());
    const std::vector<std::string> expected = {
        "59392 Standard Toolbar", "32776 Edit Toolbar",   "32777 Session ToolBar", "32779 Result Toolbar",
        "32778 Execute ToolBar",  "-",                    "32773 Tab MDI\tF9",     "-",
        "32772 Object Tree\tF8",  "32775 &Output\tAlt+2",        "20001 &Customize..."};
    EXPECT_EQ(PopupMenuItems(pPopup), expected);
    pPopup->CloseMenu();
    Pump();
}

// A menu dropped from the menu bar by a click leaves the focus where it was:
// the main window clears the library's flag that gives the bar the focus.
TEST_F(MainFrameMenusTest, AMenuDroppedFromTheMenuBarLeavesTheFocusWhereItWas)
{
    EXPECT_FALSE(CKtvPPopupMenu::m_bFocusOwnerBar);
    frame->SetFocus();
    Pump();
    const HWND hwndFocus = ::GetFocus();
    ASSERT_NE(hwndFocus, frame->m_wndMenuBar.GetSafeHwnd());
    const CRect file = frame->m_wndMenuBar.GetButton(0)->m_rect;
    Click(frame->m_wndMenuBar.GetSafeHwnd(), file.CenterPoint().x, file.CenterPoint().y);
    Pump();
    CKtvPPopupMenu* pPopup = CKtvPPopupMenu::m_pActivePopupMenu;
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(::GetFocus(), hwndFocus);
    pPopup->CloseMenu();
    Pump();
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// Under Large Icons the Query toolbar's row grows; the database box sits in
// the middle of it, as the buttons' images do, and at the top of its place
// again when the icons are small.
TEST_F(MainFrameMenusTest, TheDatabaseBoxSitsInTheMiddleOfItsRow)
{
    CKtvPToolBar& bar = frame->m_wndQueryBar;
    const int iBox = bar.CommandToIndex(32854);
    ASSERT_GE(iBox, 0);
    auto* pBox = dynamic_cast<CKtvPToolbarComboBoxButton*>(bar.GetButton(iBox));
    ASSERT_NE(nullptr, pBox);
    for (const BOOL bLarge : {TRUE, FALSE}) {
        SCOPED_TRACE(bLarge ? "large" : "small");
        CKtvPToolBar::SetLargeIcons(bLarge);
        frame->RecalcLayout();
        Pump();
        CRect rectBar;
        bar.GetClientRect(rectBar);
        CRect rectCombo;
        ASSERT_NE(nullptr, pBox->m_pWndCombo);
        pBox->m_pWndCombo->GetWindowRect(rectCombo);
        bar.ScreenToClient(rectCombo);
        const int iButton = bar.CommandToIndex(32850);  // Execute
        ASSERT_GE(iButton, 0);
        const CRect rectButton = bar.GetButton(iButton)->m_rect;
        EXPECT_LE(std::abs(rectCombo.CenterPoint().y - rectButton.CenterPoint().y), 1)
            << "box " << rectCombo.top << "-" << rectCombo.bottom << ", button " << rectButton.top << "-"
            << rectButton.bottom;
    }
}

// Every command the main menu holds, with the path of sub-menus to it.
void CollectMenuCommands(HMENU hMenu, const std::string& path, std::vector<std::pair<std::string, UINT>>& commands)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        char text[128] = {};
        ::GetMenuString(hMenu, i, text, sizeof text, MF_BYPOSITION);
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            CollectMenuCommands(hSub, path + text + " > ", commands);
            continue;
        }
        const UINT nID = ::GetMenuItemID(hMenu, i);
        if (nID != 0 && nID != UINT(-1))
            commands.emplace_back(path + text, nID);
    }
}

// The menus are short: none hides a command behind its chevron, neither on a
// fresh home nor after a restart has thinned the counts of commands used once,
// so no sub-menu opens as a bare chevron (Tools > Source Control, Query >
// Transaction).
TEST_F(MainFrameMenusTest, NoMenuCommandIsHiddenAsRarelyUsed)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(131));
    std::vector<std::pair<std::string, UINT>> commands;
    CollectMenuCommands(menu.GetSafeHmenu(), "", commands);
    ASSERT_FALSE(commands.empty());
    // Many other commands used since: a command used once is a small share.
    for (int i = 0; i < 200; ++i)
        CKtvPToolBar::AddCommandUsage(57600);
    for (const auto& [path, nID] : commands)
        EXPECT_FALSE(CKtvPToolBar::IsCommandRarelyUsed(nID)) << path << " (" << nID << ") hides behind the chevron";
    CKtvPToolBar::m_UsageCount.Reset();
}

// Whether a tooltip is up on the screen.
bool ATipShows()
{
    for (HWND hwnd : TopLevelWindows()) {
        char szClass[64] = {};
        ::GetClassName(hwnd, szClass, sizeof szClass);
        if (std::string(szClass) == TOOLTIPS_CLASS && ::IsWindowVisible(hwnd))
            return true;
    }
    return false;
}

// Input through the program's own loop, whose bars see it first (a toolbar
// hands the pointer's moves to its tooltip there).
void ProgramPump()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && App().PumpMessage()) {
    }
}

// The pointer resting on a toolbar button brings its tip, but no tip shows
// while a menu is open beside it: a menu opened by the keys or by a click on
// the menu bar before the tip came keeps it away, a tip that came goes as the
// menu opens, and none comes while the pointer moves on the button.
TEST_F(MainFrameMenusTest, NoToolbarTipShowsWhileAMenuIsOpen)
{
    struct Case {
        const char* name;
        bool tipFirst;
        bool byClick;
    } const cases[] = {{"keys over the tip", true, false},
                       {"click over the tip", true, true},
                       {"keys before the tip", false, false},
                       {"click before the tip", false, true}};
    CKtvPToolBar& bar = frame->m_wndToolBar;
    const int iSave = bar.CommandToIndex(ID_FILE_SAVE);
    ASSERT_GE(iSave, 0);
    const CRect& save = bar.GetButton(iSave)->m_rect;
    const POINT onSave = ScreenPointOf(bar.GetSafeHwnd(), save.CenterPoint().x, save.CenterPoint().y);
    // The Help menu, which opens beside the button, not over it.
    int iHelp = 0;
    while (iHelp < frame->m_wndMenuBar.GetCount() && frame->m_wndMenuBar.GetButtonText(iHelp) != "&Help")
        iHelp++;
    ASSERT_LT(iHelp, frame->m_wndMenuBar.GetCount());
    const CRect& help = frame->m_wndMenuBar.GetButton(iHelp)->m_rect;
    const POINT onHelp =
        ScreenPointOf(frame->m_wndMenuBar.GetSafeHwnd(), help.CenterPoint().x, help.CenterPoint().y);
    const POINT away = ScreenPointOf(frame->m_hWndMDIClient, 300, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.MouseMove(away.x, away.y);
        ProgramPump();
        tw::ProcessClock::Advance(2000);
        ProgramPump();
        input.MouseMove(onSave.x, onSave.y);
        ProgramPump();
        tw::ProcessClock::Advance(c.tipFirst ? 1000 : 100);
        ProgramPump();
        ASSERT_EQ(ATipShows(), c.tipFirst) << "the tip comes after the pointer rested";

        if (c.byClick) {
            input.Click(tw::display::MouseButton::Left, onHelp.x, onHelp.y);
        } else {
            input.KeyDown(VK_MENU);
            input.KeyStroke('H');
            input.KeyUp(VK_MENU);
        }
        ProgramPump();
        ASSERT_NE(CKtvPPopupMenu::m_pActivePopupMenu, nullptr) << "the Help menu is open";
        CRect rectMenu;
        CKtvPPopupMenu::m_pActivePopupMenu->GetWindowRect(rectMenu);
        ASSERT_FALSE(rectMenu.PtInRect(onSave)) << "beside the button";
        EXPECT_FALSE(ATipShows()) << "the tip went as the menu opened";
        for (int i = 0; i < 20; i++) {
            tw::ProcessClock::Advance(100);
            ProgramPump();
        }
        EXPECT_FALSE(ATipShows()) << "no tip came while the menu stayed open";
        input.MouseMove(onSave.x + 1, onSave.y);
        ProgramPump();
        tw::ProcessClock::Advance(1000);
        ProgramPump();
        EXPECT_FALSE(ATipShows()) << "nor when the pointer moved on the button";

        while (CKtvPPopupMenu::m_pActivePopupMenu != nullptr) {
            CKtvPPopupMenu::m_pActivePopupMenu->CloseMenu();
            ProgramPump();
        }
    }
}

}  // namespace
}  // namespace tw::test
