// Tools/Customize in the program: the library's customise sheet opened over
// the main window from its menu and from the toolbars' context menu, with the
// program's command catalogue, and customise mode ending when it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "resources/CustomizeIds.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "tests/app/mainwindow/StartupFixture.h"
#include "ui/commandbars/KtvPCustomizePage.h"
#include "ui/commandbars/KtvPMenuPage.h"
#include "ui/commandbars/KtvPMousePage.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/KtvPToolbarsPage.h"
#include "ui/controls/KtvPCalendarMenuButton.h"
#include "ui/docking/KtvPMiniFrameWnd.h"

namespace tw::test {
namespace {

// Whether an item of the interface showing the command would be enabled.
class CustomizeStateProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    BOOL enabled = TRUE;
};

template <typename List>
std::vector<std::string> CustomizeListTexts(List& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); i++) {
        CString strText;
        if constexpr (std::is_same_v<List, CComboBox>)
            list.GetLBText(i, strText);
        else
            list.GetText(i, strText);
        texts.push_back(static_cast<LPCTSTR>(strText));
    }
    return texts;
}

// The catalogue's button for the command in the category, or null.
CKtvPToolbarButton* CatalogueButton(CKtvPToolbarCustomize& sheet, LPCTSTR lpszCategory, UINT nID)
{
    void* pValue = nullptr;
    if (!sheet.m_ButtonsByCategory.Lookup(lpszCategory, pValue))
        return nullptr;
    const CObList* pButtons = static_cast<const CObList*>(pValue);
    for (POSITION pos = pButtons->GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(pButtons->GetNext(pos));
        if (pButton->m_nID == nID)
            return pButton;
    }
    return nullptr;
}

// Answers every message box of the thread with the chosen button.
class CustomizeBoxAnswerer {
public:
    explicit CustomizeBoxAnswerer(int nAnswer) : m_nAnswer(nAnswer)
    {
        s_self = this;
        m_hook = ::SetWindowsHookEx(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CustomizeBoxAnswerer()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }
    int boxes = 0;

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_CREATEWND && s_self != nullptr) {
            const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
            if ((create->style & WS_CHILD) == 0 && create->lpszClass != nullptr && !IS_INTRESOURCE(create->lpszClass) &&
                std::string(create->lpszClass) == WC_DIALOG) {
                s_self->boxes++;
                ::PostMessage(reinterpret_cast<HWND>(wParam), WM_COMMAND, s_self->m_nAnswer, 0);
            }
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static CustomizeBoxAnswerer* s_self;
    int m_nAnswer;
    HHOOK m_hook = nullptr;
};
CustomizeBoxAnswerer* CustomizeBoxAnswerer::s_self = nullptr;

// The commands of a popup's items, in order.
std::vector<UINT> PopupCommands(CKtvPPopupMenu* pPopup)
{
    std::vector<UINT> ids;
    CKtvPPopupMenuBar* pItems = pPopup->GetMenuBar();
    for (int i = 0; i < pItems->GetCount(); i++) {
        if (pItems->GetButton(i)->m_nID != 0)
            ids.push_back(pItems->GetButton(i)->m_nID);
    }
    return ids;
}

// "My menu", the program's context menu: Cut, Copy, Paste.
constexpr UINT kCutCommand = 57635;
constexpr UINT kCopyCommand = 57634;
constexpr UINT kPasteCommand = 57637;
constexpr UINT kPrintCommand = 57607;
const std::vector<UINT> kMyMenuCommands{kCutCommand, kCopyCommand, kPasteCommand};

class MainFrameCustomizeTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        if (CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet)
            pSheet->DestroyWindow();
        Pump();
        MainWindowTest::TearDown();
    }

    BOOL Enabled(UINT nID)
    {
        CustomizeStateProbe probe;
        probe.m_nID = nID;
        probe.DoUpdate(frame, TRUE);
        return probe.enabled;
    }

    // The sheet opened and moved off the toolbars, so that drops on them land on the bars.
    CKtvPToolbarCustomize* OpenSheetAside()
    {
        frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
        Pump();
        CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
        if (pSheet != nullptr)
            pSheet->SetWindowPos(nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return pSheet;
    }

    // Right-clicks the empty MDI area and picks the item of the toolbars' context menu.
    void PickFromToolbarContextMenu(UINT nID)
    {
        CRect rectClient;
        ::GetClientRect(frame->m_hWndMDIClient, &rectClient);
        const POINT at = ScreenPointOf(frame->m_hWndMDIClient, rectClient.CenterPoint().x, rectClient.CenterPoint().y);
        frame->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame->m_hWndMDIClient), MAKELPARAM(at.x, at.y));
        Pump();
        CKtvPPopupMenu* pPopup = CKtvPPopupMenu::m_pActivePopupMenu;
        ASSERT_NE(pPopup, nullptr);
        CKtvPPopupMenuBar* pItems = pPopup->GetMenuBar();
        const int iItem = pItems->CommandToIndex(nID);
        ASSERT_GE(iItem, 0);
        const CPoint center = pItems->GetButton(iItem)->m_rect.CenterPoint();
        Click(pItems->GetSafeHwnd(), center.x, center.y);
        Pump();
        App().OnIdle(0);
        Pump();
    }

    // The sheet on its Menu page, with "My menu" chosen: the menu opens as a popup to edit.
    CKtvPMenuPage* OpenMyMenu()
    {
        if (CKtvPToolbarCustomize::m_pCustomizeSheet == nullptr) {
            frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
            Pump();
        }
        CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
        EXPECT_NE(pSheet, nullptr);
        if (pSheet == nullptr)
            return nullptr;
        // Low in the screen, clear of the toolbars the buttons come from.
        pSheet->SetWindowPos(nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CKtvPMenuPage* pPage = pSheet->m_pMenuPage;
        pSheet->SetActivePage(pPage);
        Pump();
        ChooseContextMenu(pPage, 1);
        return pPage;
    }
    void ChooseContextMenu(CKtvPMenuPage* pPage, int iItem)
    {
        pPage->m_wndContextMenus.SetCurSel(iItem);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(pPage->m_wndContextMenus.GetDlgCtrlID(), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(pPage->m_wndContextMenus.GetSafeHwnd()));
        Pump();
    }
    // On the Commands page, drags the command of the category from its list
    // and drops it on the first item of the popup.
    void DragCommandIntoPopup(const char* category, UINT nID, CKtvPPopupMenu* pPopup)
    {
        CKtvPPopupMenuBar* pItems = pPopup->GetMenuBar();
        const CRect& target = pItems->GetButton(0)->m_rect;
        DragCommandTo(category, nID, ScreenPointOf(pItems->GetSafeHwnd(), target.CenterPoint().x, target.top + 3));
        CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
        pSheet->SetActivePage(pSheet->m_pMenuPage);
        Pump();
    }

    // On the Commands page, drags the command of the category from its list
    // and drops it at the screen point.
    void DragCommandTo(const char* category, UINT nID, POINT to)
    {
        CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
        pSheet->SetActivePage(0);
        Pump();
        CKtvPCustomizePage* pCommands = pSheet->m_pCustomizePage;
        const std::vector<std::string> categories = CustomizeListTexts(pCommands->m_wndCategory);
        const auto found = std::find(categories.begin(), categories.end(), category);
        ASSERT_NE(found, categories.end());
        ClickItem(pCommands->m_wndCategory, static_cast<int>(found - categories.begin()));
        int iItem = -1;
        for (int i = 0; i < pCommands->m_wndTools.GetCount(); i++) {
            auto* pButton = static_cast<CKtvPToolbarButton*>(pCommands->m_wndTools.GetItemDataPtr(i));
            if (pButton != nullptr && pButton->m_nID == nID)
                iItem = i;
        }
        ASSERT_GE(iItem, 0);
        CRect rectItem;
        pCommands->m_wndTools.GetItemRect(iItem, &rectItem);
        const POINT from =
            ScreenPointOf(pCommands->m_wndTools.GetSafeHwnd(), rectItem.left + 10, rectItem.CenterPoint().y);
        input.MouseMove(from.x, from.y);
        input.ButtonDown(tw::display::MouseButton::Left, from.x, from.y);
        for (int step = 1; step <= 6; step++)
            input.MouseMove(from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6);
        input.ButtonUp(tw::display::MouseButton::Left, to.x, to.y);
        Pump();
        Pump();
    }

    void ClickItem(CListBox& list, int iItem)
    {
        CRect rect;
        list.GetItemRect(iItem, &rect);
        Click(list.GetSafeHwnd(), rect.right - 4, rect.CenterPoint().y);
        Pump();
    }
};

// A toolbar made on the Toolbars page floats where it can be seen, but the
// sheet, where the user goes on, stays the active window: Escape closes it.
TEST_F(MainFrameCustomizeTest, ANewToolbarFloatsShownWhileTheSheetStaysActive)
{
    frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
    Pump();
    CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
    ASSERT_NE(pSheet, nullptr);
    pSheet->SetActivePage(pSheet->m_pToolbarsPage);
    Pump();
    ASSERT_EQ(::GetActiveWindow(), pSheet->GetSafeHwnd());
    HWND hNew = ::GetDlgItem(pSheet->m_pToolbarsPage->GetSafeHwnd(), IDC_KTVP_TOOLBAR_NEW);
    ASSERT_NE(hNew, nullptr);
    // New, then the name typed into the dialog it opens, and Return.
    CRect rectNew;
    ::GetClientRect(hNew, &rectNew);
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    const POINT at = ScreenPointOf(hNew, rectNew.CenterPoint().x, rectNew.CenterPoint().y);
    input.Click(tw::display::MouseButton::Left, at.x, at.y);
    TypeKeys("Mine");
    input.KeyStroke(VK_RETURN);
    Pump();

    CWnd* pBarFrame = nullptr;
    for (HWND hwnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hwnd != nullptr; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
        char caption[64] = {};
        ::GetWindowText(hwnd, caption, sizeof caption);
        if (std::string(caption) == "Mine")
            pBarFrame = CWnd::FromHandle(hwnd);
    }
    ASSERT_NE(pBarFrame, nullptr) << "the new toolbar floats in a frame of its own";
    EXPECT_TRUE(pBarFrame->IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), pSheet->GetSafeHwnd()) << "the sheet is still the active window";

    // Escape through the program's own loop, which gives the sheet its keys.
    input.KeyStroke(VK_ESCAPE);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && App().PumpMessage()) {
    }
    Pump();
    EXPECT_EQ(CKtvPToolbarCustomize::m_pCustomizeSheet, nullptr) << "Escape closed the sheet";
}

// Renaming a user toolbar on the Toolbars page: a floating toolbar's frame
// takes the new name as its caption and keeps its place and size.
TEST_F(MainFrameCustomizeTest, ARenamedFloatingToolbarKeepsItsFrame)
{
    frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
    Pump();
    CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
    ASSERT_NE(pSheet, nullptr);
    pSheet->SetActivePage(pSheet->m_pToolbarsPage);
    Pump();
    const HWND hPage = pSheet->m_pToolbarsPage->GetSafeHwnd();
    auto click = [&](int nID) {
        const HWND hButton = ::GetDlgItem(hPage, nID);
        CRect rect;
        ::GetClientRect(hButton, &rect);
        tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
        const POINT at = ScreenPointOf(hButton, rect.CenterPoint().x, rect.CenterPoint().y);
        input.Click(tw::display::MouseButton::Left, at.x, at.y);
    };
    auto findFrame = [](const std::string& name) -> HWND {
        for (HWND hwnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hwnd != nullptr;
             hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
            char caption[64] = {};
            ::GetWindowText(hwnd, caption, sizeof caption);
            if (name == caption)
                return hwnd;
        }
        return nullptr;
    };
    click(IDC_KTVP_TOOLBAR_NEW);
    TypeKeys("Mine");
    input.KeyStroke(VK_RETURN);
    Pump();
    const HWND hBarFrame = findFrame("Mine");
    ASSERT_NE(hBarFrame, nullptr);
    CRect rectBefore;
    ::GetWindowRect(hBarFrame, &rectBefore);

    // A longer name: the caption shows what fits of it.
    click(IDC_KTVP_TOOLBAR_RENAME);
    input.KeyStroke(VK_END);
    for (int i = 0; i < 4; i++)
        input.KeyStroke(VK_BACK);
    TypeKeys("Results of the long queries");
    input.KeyStroke(VK_RETURN);
    Pump();
    ASSERT_EQ(findFrame("Results of the long queries"), hBarFrame);
    CRect rectAfter;
    ::GetWindowRect(hBarFrame, &rectAfter);
    EXPECT_EQ(rectAfter, rectBefore) << "the frame as it was";
    pSheet->EndDialog(IDCANCEL);
    Pump();
}

// Tools/Customize and the toolbars' Customize both open the one sheet;
// while it is open the frame is in customise mode, and Close ends it.
TEST_F(MainFrameCustomizeTest, MenuAndToolbarContextMenuOpenOneSheetThatCloseEnds)
{
    EXPECT_TRUE(Enabled(ID_TW_CUSTOMIZE));
    EXPECT_TRUE(Enabled(ID_TW_CUSTOMIZE_FROM_BARS));

    struct Way {
        const char* name;
        bool contextMenu;
    } const ways[] = {{"Tools/Customize", false}, {"the toolbars' context menu", true}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.contextMenu) {
            PickFromToolbarContextMenu(ID_TW_CUSTOMIZE_FROM_BARS);
        } else {
            frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
            Pump();
        }
        CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
        ASSERT_NE(pSheet, nullptr);
        EXPECT_TRUE(pSheet->IsWindowVisible());
        EXPECT_TRUE(CKtvPToolBar::m_bCustomizeMode);
        EXPECT_FALSE(::IsWindowEnabled(frame->m_hWndMDIClient));

        // Asked again while open: still one sheet.
        frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
        Pump();
        EXPECT_EQ(CKtvPToolbarCustomize::m_pCustomizeSheet, pSheet);

        HWND hClose = ::GetDlgItem(pSheet->GetSafeHwnd(), IDCANCEL);
        ASSERT_NE(hClose, nullptr);
        CRect rectClose;
        ::GetClientRect(hClose, &rectClose);
        Click(hClose, rectClose.CenterPoint().x, rectClose.CenterPoint().y);
        Pump();
        EXPECT_EQ(CKtvPToolbarCustomize::m_pCustomizeSheet, nullptr);
        EXPECT_FALSE(CKtvPToolBar::m_bCustomizeMode);
        EXPECT_TRUE(::IsWindowEnabled(frame->m_hWndMDIClient));
    }
}

// The sheet lists the program's menus as categories, offers the database
// box, the calendar and the description menu as the controls they are on
// the toolbars, and its Menu page edits the frame's one menu and "My menu";
// its Mouse page lists the one view the program registers, "My view", with
// the document windows' icon, and offers every command by its menu path.
TEST_F(MainFrameCustomizeTest, TheSheetOffersTheProgramsCommandsAndMenus)
{
    frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
    Pump();
    CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
    ASSERT_NE(pSheet, nullptr);

    CKtvPCustomizePage* pCommands = pSheet->m_pCustomizePage;
    ASSERT_TRUE(::IsWindow(pCommands->GetSafeHwnd()));
    const std::vector<std::string> categories = CustomizeListTexts(pCommands->m_wndCategory);
    for (const char* expected : {"File", "Edit", "View", "Session", "Query", "Result", "Tools", "Window", "Help",
                                 "New Menu", "All Commands"}) {
        EXPECT_NE(std::find(categories.begin(), categories.end(), expected), categories.end()) << expected;
    }

    EXPECT_TRUE(dynamic_cast<CKtvPToolbarComboBoxButton*>(CatalogueButton(*pSheet, "Query", ID_TW_DATABASE_BOX)));
    EXPECT_TRUE(dynamic_cast<CKtvPCalendarMenuButton*>(CatalogueButton(*pSheet, "Edit", ID_TW_DATE)));
    auto* pDescription =
        dynamic_cast<CKtvPToolbarMenuButton*>(CatalogueButton(*pSheet, "Edit", ID_TW_INSERT_DESCRIPTION));
    ASSERT_NE(pDescription, nullptr);
    EXPECT_STREQ(pDescription->m_strText, "Insert description...");

    // Picking the Query category by mouse lists its commands, the database box first.
    const auto query = std::find(categories.begin(), categories.end(), "Query");
    ASSERT_NE(query, categories.end());
    ClickItem(pCommands->m_wndCategory, static_cast<int>(query - categories.begin()));
    const std::vector<std::string> commands = CustomizeListTexts(pCommands->m_wndTools);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), "Select Database");

    // The Menu page: only the frame's menu, and the registered context menu after the dash line.
    CKtvPMenuPage* pMenus = pSheet->m_pMenuPage;
    ASSERT_NE(pMenus, nullptr);
    pSheet->SetActivePage(pMenus);
    Pump();
    EXPECT_EQ(CustomizeListTexts(pMenus->m_wndMenuesList), std::vector<std::string>{"Default Menu"});
    const std::vector<std::string> contextMenus = CustomizeListTexts(pMenus->m_wndContextMenus);
    ASSERT_EQ(contextMenus.size(), 2u);
    EXPECT_EQ(contextMenus[1], "My menu");
    EXPECT_FALSE(pMenus->m_wndMenuAnimations.IsWindowVisible());
    EXPECT_FALSE(pMenus->m_wndMenuShadows.IsWindowVisible());

    // The Mouse page.
    CKtvPMousePage* pMouse = pSheet->m_pMousePage;
    ASSERT_NE(pMouse, nullptr);
    pSheet->SetActivePage(pMouse);
    Pump();
    ASSERT_EQ(pMouse->m_wndListOfViews.GetItemCount(), 1);
    EXPECT_STREQ(pMouse->m_wndListOfViews.GetItemText(0, 0), "My view");
    LVITEM item{};
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    ASSERT_TRUE(pMouse->m_wndListOfViews.GetItem(&item));
    EXPECT_EQ(item.lParam, 130);
    EXPECT_GE(item.iImage, 0) << "the view's icon 130 is among the program's resources";
    const std::vector<std::string> mouseCommands = CustomizeListTexts(pMouse->m_wndListOfCommands);
    for (const char* expected : {"FileNewQueryWindow", "ToolsCustomize..."})
        EXPECT_NE(std::find(mouseCommands.begin(), mouseCommands.end(), expected), mouseCommands.end()) << expected;
}

// A context menu is edited as a popup: a command dragged from the Commands
// page onto it becomes an item, kept when the popup closes; Reset brings back the menu
// as its resource has it, only after Yes.
TEST_F(MainFrameCustomizeTest, AContextMenuTakesADroppedButtonAndResetsAfterYes)
{
    CKtvPMenuPage* pPage = OpenMyMenu();
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(pPage->m_pContextMenu, nullptr);
    EXPECT_EQ(PopupCommands(pPage->m_pContextMenu), kMyMenuCommands);

    DragCommandIntoPopup("File", kPrintCommand, pPage->m_pContextMenu);
    const std::vector<UINT> edited{kPrintCommand, kCutCommand, kCopyCommand, kPasteCommand};
    ASSERT_NE(pPage->m_pContextMenu, nullptr);
    EXPECT_EQ(PopupCommands(pPage->m_pContextMenu), edited);

    // Closed by choosing the dash line and opened again: the edit was kept.
    ChooseContextMenu(pPage, 0);
    EXPECT_EQ(pPage->m_pContextMenu, nullptr);
    ChooseContextMenu(pPage, 1);
    ASSERT_NE(pPage->m_pContextMenu, nullptr);
    EXPECT_EQ(PopupCommands(pPage->m_pContextMenu), edited);

    struct Answer {
        int button;
        std::vector<UINT> after;
    } const answers[] = {{IDNO, edited}, {IDYES, kMyMenuCommands}};
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.button);
        CustomizeBoxAnswerer box(answer.button);
        ASSERT_TRUE(pPage->m_wndResetMenuButton.IsWindowEnabled());
        CRect rect;
        pPage->m_wndResetMenuButton.GetClientRect(&rect);
        Click(pPage->m_wndResetMenuButton.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
        Pump();
        EXPECT_EQ(box.boxes, 1);
        ASSERT_NE(pPage->m_pContextMenu, nullptr);
        EXPECT_EQ(PopupCommands(pPage->m_pContextMenu), answer.after);
    }
}

// A command dropped on a docked toolbar widens it by the new button, and the
// bars after it in its row move on: none covers it.
TEST_F(MainFrameCustomizeTest, AButtonDroppedOnADockedToolbarWidensItAndItsRowMakesRoom)
{
    CKtvPToolbarCustomize* pSheet = OpenSheetAside();
    ASSERT_NE(pSheet, nullptr);
    CKtvPToolBar& bar = frame->m_wndToolBar;
    ASSERT_NE(bar.GetDockBarRow(), nullptr);
    std::vector<CKtvPToolBar*> after;
    for (CKtvPToolBar* pOther : {&frame->m_wndEditBar, &frame->m_wndSessionBar, &frame->m_wndQueryBar,
                                 &frame->m_wndResultBar})
        if (pOther->GetDockBarRow() == bar.GetDockBarRow() && BarRect(*pOther).left > BarRect(bar).left)
            after.push_back(pOther);
    ASSERT_FALSE(after.empty()) << "the Standard toolbar has a neighbour in its row";
    const CRect before = BarRect(bar);
    const int nButtons = bar.GetCount();
    const CRect& first = bar.GetButton(0)->m_rect;
    DragCommandTo("File", kPrintCommand, ScreenPointOf(bar.GetSafeHwnd(), first.left + 3, first.CenterPoint().y));
    ASSERT_EQ(bar.GetCount(), nButtons + 1) << "the button was dropped";
    const CRect grown = BarRect(bar);
    EXPECT_GE(grown.Width(), before.Width() + bar.GetButton(0)->m_rect.Width()) << "the bar holds the new button";
    EXPECT_EQ(grown.left, before.left);
    for (CKtvPToolBar* pOther : after)
        EXPECT_GE(BarRect(*pOther).left, grown.right) << "a neighbour does not cover the bar";
    pSheet->SendMessage(WM_CLOSE);
    Pump();
}

// The "<Toolbars>" entry stands for the toolbar list of a menu, filled when
// the menu opens: a toolbar refuses it as any drop it cannot take, with no
// dead button made and no appearance dialog asked for one. A toolbar took it
// as a button that did nothing.
TEST_F(MainFrameCustomizeTest, AToolbarRefusesTheToolbarListEntry)
{
    CKtvPToolbarCustomize* pSheet = OpenSheetAside();
    ASSERT_NE(pSheet, nullptr);
    CKtvPToolBar& bar = frame->m_wndToolBar;
    const int nButtons = bar.GetCount();
    CustomizeBoxAnswerer box(IDOK);
    const CRect& first = bar.GetButton(0)->m_rect;
    DragCommandTo("View", ID_TW_TOOLBAR_LIST, ScreenPointOf(bar.GetSafeHwnd(), first.left + 3, first.CenterPoint().y));
    EXPECT_EQ(bar.GetCount(), nButtons) << "the toolbar refused it";
    EXPECT_EQ(bar.CommandToIndex(ID_TW_TOOLBAR_LIST), -1);
    EXPECT_EQ(box.boxes, 0) << "no dialog for a button that is not made";
    pSheet->SendMessage(WM_CLOSE);
    Pump();
}

// Reset All takes a dropped button away again, and every toolbar goes back to
// its own place: those the widened bar pushed along return, though the page
// resets them, in its list's order, before the widened one. A restart between
// the drop and the reset changes nothing: the bars pushed along keep their
// own places in the settings, not the places they were pushed to.
TEST_F(MainFrameCustomizeTest, ResetAllPutsTheToolbarsBackWhereTheyWereBeforeAButtonWasDropped)
{
    for (const bool bRestart : {false, true}) {
        SCOPED_TRACE(bRestart ? "restarted before Reset All" : "in the same session");
        auto bars = [&]() {
            return std::vector<CWnd*>{&frame->m_wndMenuBar,    &frame->m_wndToolBar,  &frame->m_wndEditBar,
                                      &frame->m_wndSessionBar, &frame->m_wndQueryBar, &frame->m_wndResultBar};
        };
        std::vector<CRect> before;
        for (CWnd* pBar : bars())
            before.push_back(BarRect(*pBar));
        CKtvPToolbarCustomize* pSheet = OpenSheetAside();
        ASSERT_NE(pSheet, nullptr);
        CKtvPToolBar& standard = frame->m_wndToolBar;
        const CRect& first = standard.GetButton(0)->m_rect;
        DragCommandTo("File", kPrintCommand,
                      ScreenPointOf(standard.GetSafeHwnd(), first.left + 3, first.CenterPoint().y));
        pSheet->SendMessage(WM_CLOSE);
        Pump();
        const CRect pushed = BarRect(frame->m_wndEditBar);
        ASSERT_GT(pushed.left, before[2].left) << "the Edit toolbar was pushed along";
        if (bRestart) {
            Restart();
            ASSERT_EQ(BarRect(frame->m_wndEditBar), pushed) << "the restart shows the row as it was left";
        }

        pSheet = OpenSheetAside();
        ASSERT_NE(pSheet, nullptr);
        pSheet->SetActivePage(pSheet->m_pToolbarsPage);
        Pump();
        {
            CustomizeBoxAnswerer box(IDYES);
            const HWND hButton =
                ::GetDlgItem(pSheet->m_pToolbarsPage->GetSafeHwnd(), IDC_KTVP_TOOLBAR_RESET_ALL);
            CRect rect;
            ::GetClientRect(hButton, &rect);
            Click(hButton, rect.CenterPoint().x, rect.CenterPoint().y);
            Pump();
            EXPECT_EQ(box.boxes, 1);
        }
        pSheet->SendMessage(WM_CLOSE);
        Pump();
        App().OnIdle(0);
        Pump();
        for (size_t i = 0; i < bars().size(); i++) {
            CString strName;
            bars()[i]->GetWindowText(strName);
            EXPECT_EQ(BarRect(*bars()[i]), before[i]) << static_cast<LPCTSTR>(strName);
        }
        // And so they stay after the next start.
        Restart();
        for (size_t i = 0; i < bars().size(); i++)
            EXPECT_EQ(BarRect(*bars()[i]), before[i]) << "after a restart, bar " << i;
    }
}

// The program as it starts for a user: a query window, maximised, whose
// buttons the menu bar carries.
class CustomizeWithQueryWindowTest : public StartupTestOn<MainFrameCustomizeTest> {
protected:
    // The sheet is no box to answer: it stays until the test closes it.
    LRESULT HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kModalSeen &&
            dynamic_cast<CKtvPToolbarCustomize*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam))) != nullptr)
            return 0;
        return StartupTestOn::HandleParentMessage(hwnd, message, wParam, lParam);
    }
    struct Column {
        CRect snippets, output;
        bool operator==(const Column& other) const
        {
            return snippets == other.snippets && output == other.output;
        }
    };
    Column RightColumn()
    {
        Pump();
        return {BarRect(frame->m_wndSnippets), BarRect(frame->m_wndOutput)};
    }
};



// Output dragged by its caption onto the lower part of Snippets, resting on
// the way as a hand does, shares the right column with it. Reset All on the
// Toolbars page then changes nothing of the panes: not on the screen, and
// not after a restart, however often it is done; nor does the Menu page's
// reset of the program's menu. (Both once made the last window's close take
// its buttons off the menu bar before the layout was saved: each reset and
// restart moved Output's caption up.)
TEST_F(CustomizeWithQueryWindowTest, ResetAllLeavesThePanesOfTheRightColumnWhereTheyAre)
{
    ASSERT_NE(frame->MDIGetActive(), nullptr);
    ASSERT_TRUE(frame->MDIGetActive()->IsZoomed()) << "the query window maximised";
    CRect snippets;
    frame->m_wndSnippets.GetWindowRect(snippets);
    CRect output;
    frame->m_wndOutput.GetWindowRect(output);
    const CPoint grip(output.left + 60, output.top + 6);
    const CPoint drop(snippets.CenterPoint().x, snippets.bottom - snippets.Height() / 5);
    input.MouseMove(grip.x, grip.y);
    input.ButtonDown(tw::display::MouseButton::Left, grip.x, grip.y);
    Pump();
    for (int step = 1; step <= 8; step++) {
        input.MouseMove(grip.x + (drop.x - grip.x) * step / 8, grip.y + (drop.y - grip.y) * step / 8);
        Pump();
        tw::ProcessClock::Advance(100);
        Pump();
    }
    tw::ProcessClock::Advance(400);
    Pump();
    input.ButtonUp(tw::display::MouseButton::Left, drop.x, drop.y);
    Pump();
    Restart();
    const Column before = RightColumn();
    ASSERT_GE(before.output.top, before.snippets.bottom) << "Output below Snippets";
    ASSERT_EQ(before.output.left, before.snippets.left) << "in its column";

    // Reset All twice (each once moved Output further), then the Menu page's
    // reset of the program's menu, which also loads the menu bar's menu anew.
    struct Reset {
        const char* name;
        bool menuPage;
        int button;
    } const resets[] = {
        {"Reset All", false, IDC_KTVP_TOOLBAR_RESET_ALL},
        {"Reset All again", false, IDC_KTVP_TOOLBAR_RESET_ALL},
        {"the Menu page's Reset", true, IDC_KTVP_MENU_RESET},
    };
    for (const Reset& way : resets) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(frame->MDIGetActive() != nullptr && frame->MDIGetActive()->IsZoomed());
        frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
        Pump();
        CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
        ASSERT_NE(pSheet, nullptr);
        pSheet->SetWindowPos(nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CPropertyPage* pPage = way.menuPage ? static_cast<CPropertyPage*>(pSheet->m_pMenuPage)
                                            : static_cast<CPropertyPage*>(pSheet->m_pToolbarsPage);
        pSheet->SetActivePage(pPage);
        Pump();
        {
            CustomizeBoxAnswerer box(IDYES);
            const HWND hButton = ::GetDlgItem(pPage->GetSafeHwnd(), way.button);
            ASSERT_TRUE(::IsWindowEnabled(hButton));
            CRect rect;
            ::GetClientRect(hButton, &rect);
            Click(hButton, rect.CenterPoint().x, rect.CenterPoint().y);
            Pump();
            ASSERT_EQ(box.boxes, 1);
        }
        pSheet->SendMessage(WM_CLOSE);
        Pump();
        App().OnIdle(0);
        const Column reset = RightColumn();
        EXPECT_EQ(reset.snippets, before.snippets) << "on the screen";
        EXPECT_EQ(reset.output, before.output) << "on the screen";
        Restart();
        const Column again = RightColumn();
        EXPECT_EQ(again.snippets, before.snippets) << "after the restart";
        EXPECT_EQ(again.output, before.output) << "after the restart";
    }
}

// Closing the main window saves the workspace into the settings: the menu
// bar's layout and the edited context menu are among its keys.
TEST_F(MainFrameCustomizeTest, TheWorkspaceKeepsTheMenuLayoutsAndTheContextMenus)
{
    CKtvPMenuPage* pPage = OpenMyMenu();
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(pPage->m_pContextMenu, nullptr);
    DragCommandIntoPopup("File", kPrintCommand, pPage->m_pContextMenu);
    ChooseContextMenu(pPage, 0);
    CKtvPToolbarCustomize::m_pCustomizeSheet->SendMessage(WM_COMMAND, IDCANCEL);
    Pump();

    frame->SendMessage(WM_CLOSE);
    Pump();
    std::filesystem::create_directories("data");
    ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, CTarnwickApp::kSettingsFile));
    std::ifstream in(CTarnwickApp::kSettingsFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A bar's layout key ends with its id (and the menu's resource, in hexadecimal).
    EXPECT_NE(text.find("KtvToolBar-593980"), std::string::npos) << "the menu bar's default menu";
    EXPECT_NE(text.find("KtvToolBar-085"), std::string::npos) << "the context menu, resource 133";
}

// Where the window stands among the desktop's top-level windows, 0 in front.
int FrontOrder(HWND hwnd)
{
    int i = 0;
    for (HWND each = ::GetTopWindow(nullptr); each != nullptr; each = ::GetWindow(each, GW_HWNDNEXT), i++) {
        if (each == hwnd)
            return i;
    }
    return -1;
}

// A floating toolbar edited while the sheet is open: a right click on one of
// its buttons opens the button's customise menu, and afterwards the toolbar
// is in front of the sheet, all of it, also where the sheet lay over it.
TEST_F(MainFrameCustomizeTest, AFloatingToolbarEditedFromItsButtonComesInFrontOfTheSheet)
{
    CKtvPToolBar& bar = frame->m_wndSessionBar;
    ASSERT_TRUE(bar.FloatControlBar(CRect(300, 300, 400, 340), KTVP_DM_UNKNOWN, TRUE));
    Pump();
    CWnd* pBarFrame = bar.GetParentMiniFrame();
    ASSERT_NE(pBarFrame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
    Pump();
    CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
    ASSERT_NE(pSheet, nullptr);
    // The sheet over the toolbar's right part, the first button left uncovered.
    const CRect& first = bar.GetButton(0)->m_rect;
    const POINT button = ScreenPointOf(bar.GetSafeHwnd(), first.CenterPoint().x, first.CenterPoint().y);
    pSheet->SetWindowPos(nullptr, button.x + 30, button.y - 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    CRect rectBar;
    pBarFrame->GetWindowRect(rectBar);
    const POINT covered{button.x + 40, button.y};
    ASSERT_LT(covered.x, rectBar.right);
    ASSERT_EQ(::GetAncestor(::WindowFromPoint(covered), GA_ROOT), pSheet->GetSafeHwnd()) << "the sheet over the bar";

    // The right click's menu, closed with Escape.
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    input.Click(tw::display::MouseButton::Right, button.x, button.y);
    input.KeyStroke(VK_ESCAPE);
    Pump();
    EXPECT_EQ(bar.m_iSelected, 0) << "the button is the one being edited";
    EXPECT_LT(FrontOrder(pBarFrame->GetSafeHwnd()), FrontOrder(pSheet->GetSafeHwnd()));
    EXPECT_EQ(::GetAncestor(::WindowFromPoint(covered), GA_ROOT), pBarFrame->GetSafeHwnd()) << "the bar in front";
    pSheet->SendMessage(WM_CLOSE);
    Pump();
}

// Answers every message box with OK and keeps its text; other dialogs are
// left to the keys the test queued.
class ToolbarNameBoxes {
public:
    ToolbarNameBoxes()
    {
        s_self = this;
        m_hook = ::SetWindowsHookEx(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~ToolbarNameBoxes()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }
    std::vector<std::string> texts;
    int reopened = 0;

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_CREATEWND && s_self != nullptr) {
            const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
            const HWND hwnd = reinterpret_cast<HWND>(wParam);
            const std::string caption = create->lpszName != nullptr ? create->lpszName : "";
            // A box's caption is the application's name, "Error" without one.
            const CWinApp* pApp = AfxGetApp();
            const char* boxCaption = pApp != nullptr && pApp->m_pszAppName != nullptr ? pApp->m_pszAppName : "Error";
            if ((create->style & WS_CHILD) == 0 && caption == boxCaption) {
                s_self->m_hBox = hwnd;
                ::PostMessage(hwnd, WM_COMMAND, IDOK, 0);
            } else if ((create->style & WS_CHILD) == 0 && caption == "Toolbar Name" && s_self->m_hBox != nullptr) {
                // Back after a refusal, with the name to change: left with Cancel.
                s_self->reopened++;
                ::PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
            } else if ((create->style & WS_CHILD) != 0 && create->hwndParent == s_self->m_hBox && !caption.empty() &&
                       std::string(create->lpszClass != nullptr && !IS_INTRESOURCE(create->lpszClass)
                                       ? create->lpszClass
                                       : "") != "Button") {
                s_self->texts.push_back(caption);
            }
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static ToolbarNameBoxes* s_self;
    HWND m_hBox = nullptr;
    HHOOK m_hook = nullptr;
};
ToolbarNameBoxes* ToolbarNameBoxes::s_self = nullptr;

// New... and Rename... on the Toolbars page, the name typed into the Toolbar
// Name dialog key by key: any name that is not empty is taken as typed, blanks
// around it kept, one another toolbar has (in any letter case) included: the
// stored layouts know a toolbar by its id, not by its name.
struct ToolbarNameCase {
    const char* name;
    bool rename;  // of the user toolbar "Mine", made first
    const char* typed;
};

void PrintTo(const ToolbarNameCase& c, std::ostream* os) { *os << c.name; }

class ToolbarNameTest : public MainFrameCustomizeTest, public ::testing::WithParamInterface<ToolbarNameCase> {};

TEST_P(ToolbarNameTest, AnyNameThatIsNotEmptyIsTakenAsTyped)
{
    const ToolbarNameCase& c = GetParam();
    frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
    Pump();
    CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
    ASSERT_NE(pSheet, nullptr);
    pSheet->SetActivePage(pSheet->m_pToolbarsPage);
    Pump();
    CKtvPToolbarsPage* pPage = pSheet->m_pToolbarsPage;
    const HWND hPage = pPage->GetSafeHwnd();
    auto click = [&](int nID) {
        const HWND hButton = ::GetDlgItem(hPage, nID);
        CRect rect;
        ::GetClientRect(hButton, &rect);
        tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
        const POINT at = ScreenPointOf(hButton, rect.CenterPoint().x, rect.CenterPoint().y);
        input.Click(tw::display::MouseButton::Left, at.x, at.y);
    };
    auto listed = [&] { return CustomizeListTexts(pPage->m_wndToolbarList); };
    ASSERT_NE(std::find(listed().begin(), listed().end(), "Standard"), listed().end());
    if (c.rename) {
        click(IDC_KTVP_TOOLBAR_NEW);
        TypeKeys("Mine");
        input.KeyStroke(VK_RETURN);
        Pump();
        ASSERT_NE(pPage->m_pSelectedToolbar, nullptr);
    }
    const size_t nBefore = listed().size();
    ToolbarNameBoxes boxes;
    click(c.rename ? IDC_KTVP_TOOLBAR_RENAME : IDC_KTVP_TOOLBAR_NEW);
    // End first, as the user goes to the end of the name there is: the key
    // that follows the click in the queue reaches the dialog's box before it
    // is up.
    input.KeyStroke(VK_END);
    if (c.rename) {
        for (int i = 0; i < 4; i++)
            input.KeyStroke(VK_BACK);
    }
    TypeKeys(c.typed);
    input.KeyStroke(VK_RETURN);
    Pump();
    EXPECT_TRUE(boxes.texts.empty()) << "no name is refused";
    EXPECT_EQ(boxes.reopened, 0);
    const std::vector<std::string> after = listed();
    EXPECT_EQ(after.size(), nBefore + (c.rename ? 0 : 1));
    EXPECT_NE(std::find(after.begin(), after.end(), c.typed), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "Standard"), after.end()) << "the other toolbar keeps its name";
    ASSERT_NE(pPage->m_pSelectedToolbar, nullptr);
    CString strWindow;
    pPage->m_pSelectedToolbar->GetWindowText(strWindow);
    EXPECT_EQ(std::string(strWindow), c.typed);
    EXPECT_NE(::IsWindow(hPage), FALSE) << "the sheet stays";
    pSheet->EndDialog(IDCANCEL);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(
    Names, ToolbarNameTest,
    ::testing::Values(ToolbarNameCase{"NewSameName", false, "Standard"},
                      ToolbarNameCase{"NewOtherCase", false, "standard"},
                      ToolbarNameCase{"NewLeadingBlanks", false, "  Standard"},
                      ToolbarNameCase{"NewTrailingBlankOtherCase", false, "standard "},
                      ToolbarNameCase{"RenameTrailingBlanks", true, "Standard  "},
                      ToolbarNameCase{"NewSpacedOut", false, "  Spaced out  "},
                      ToolbarNameCase{"RenameOwnNameOtherCase", true, "MINE "}),
    [](const ::testing::TestParamInfo<ToolbarNameCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
