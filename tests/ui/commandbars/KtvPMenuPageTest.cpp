// The customise sheet over an MDI frame with the library's menu bar: the
// Menu page (the menu shown while customising, its reset, context menus
// edited as popups, the animation choice) and a screenshot of each page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/menu/winmenu.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "tests/ui/commandbars/MenuTestSupport.h"
#include "ui/commandbars/KtvPContextMenuManager.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPMenuPage.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/commandbars/KtvPToolbarsPage.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPFrameImpl.h"
#include "ui/frames/KtvPMDIFrameWnd.h"

namespace {

using menutest::Cmd;
using menutest::Sub;

// Resource ids the fixture registers in SetUp, each as a flat menu of two commands: the first
// becomes the menu bar's default menu and the second becomes the "Editor" context menu.
constexpr UINT kDefaultMenuRes = 7601;
constexpr UINT kContextMenuRes = 7602;

// Answers every message box with the chosen button.
class MenuPageAnswerer {
public:
    // Publishes this object through s_self so the static hook can reach it, then hooks window
    // creation on this thread only; s_self holds one object, so only one answerer of this class
    // may be alive at a time.
    explicit MenuPageAnswerer(int nAnswer) : m_nAnswer(nAnswer)
    {
        s_self = this;
        m_hook = ::SetWindowsHookEx(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    // Unhooks before clearing s_self, so a window created after this point is neither counted nor
    // answered.
    ~MenuPageAnswerer()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }
    // Count of top-level windows created while the hook was in place; the tests expect exactly one
    // box per press.
    int boxes = 0;

private:
    // Any window created with no parent or without WS_CHILD counts as a box, so a box's own
    // buttons are not counted. The answer is posted rather than sent, so it waits in the queue
    // until the box's modal loop reads it, after creation has finished.
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_CREATEWND && s_self != nullptr) {
            const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
            if (create->hwndParent == nullptr || (create->style & WS_CHILD) == 0) {
                s_self->boxes++;
                ::PostMessage(reinterpret_cast<HWND>(wParam), WM_COMMAND, s_self->m_nAnswer, 0);
            }
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static MenuPageAnswerer* s_self;
    int m_nAnswer;
    HHOOK m_hook = nullptr;
};
MenuPageAnswerer* MenuPageAnswerer::s_self = nullptr;

// Creates and deletes user-defined toolbars when the Toolbars page asks, as the program's main frame does.
class UserBarsFrame : public CKtvPMDIFrameWnd {
public:
    // Answers the two toolbar requests from m_Impl: a new bar's pointer comes back as the result,
    // and deletion returns m_Impl's result. A WM_ENTERIDLE from a dialog's modal loop
    // (MSGF_DIALOGBOX) reaches onEnterIdle with the dialog's handle from lParam, and the base
    // class still sees it afterwards.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == KTVM_CREATETOOLBAR)
            return reinterpret_cast<LRESULT>(m_Impl.CreateNewToolbar(reinterpret_cast<LPCTSTR>(lParam)));
        if (message == KTVM_DELETETOOLBAR)
            return m_Impl.DeleteToolbar(reinterpret_cast<CKtvPToolBar*>(lParam));
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && onEnterIdle)
            onEnterIdle(reinterpret_cast<HWND>(lParam));
        return CKtvPMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::function<void(HWND)> onEnterIdle;  // a dialog it owns waits for input
};

// Fills the Toolbar Name dialog with a name and presses OK as soon as it opens.
class ToolbarNameAnswerer {
public:
    // Like MenuPageAnswerer, it keeps a single s_self, so the tests create these only one at a
    // time in their own scopes.
    explicit ToolbarNameAnswerer(const char* name) : m_name(name)
    {
        s_self = this;
        m_hook = ::SetWindowsHookEx(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~ToolbarNameAnswerer()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }

private:
    // For a child window the creation hMenu is its control id, so this waits for the child with id
    // 16516. It queues the name for that child and then an OK for its parent. Both are handled in
    // order by the dialog's loop, and only the pointer is queued, so m_name must stay valid until
    // then.
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_CREATEWND && s_self != nullptr) {
            const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
            if ((create->style & WS_CHILD) && create->hMenu == reinterpret_cast<HMENU>(static_cast<UINT_PTR>(16516))) {
                ::PostMessage(reinterpret_cast<HWND>(wParam), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s_self->m_name));
                ::PostMessage(create->hwndParent, WM_COMMAND, IDOK, 0);
            }
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static ToolbarNameAnswerer* s_self;
    const char* m_name;
    HHOOK m_hook = nullptr;
};
ToolbarNameAnswerer* ToolbarNameAnswerer::s_self = nullptr;

// Shared setup: a hidden host, popups without animation, two registered menu resources, and an MDI
// frame whose two-menu Win32 menu is shown by a docked menu bar.
class MenuPageTest : public tw::test::HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
        ::ShowWindow(parent, SW_HIDE);
        // m_nAnimationType is static and seen by every test, so its value is saved here and put
        // back in TearDown.
        animationSaved = CKtvPPopupMenu::m_nAnimationType;
        CKtvPPopupMenu::m_nAnimationType = CKtvPPopupMenu::NO_ANIMATION;
        menutest::RegisterMenuResource(kDefaultMenuRes, {Cmd(100, "&New"), Cmd(101, "&Open")});
        menutest::RegisterMenuResource(kContextMenuRes, {Cmd(300, "Cu&t"), Cmd(301, "&Paste")});

        frame = new UserBarsFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 620, 420)));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        // Readies m_Impl for the user toolbars that the Toolbars-page tests create through
        // KTVM_CREATETOOLBAR.
        frame->m_Impl.InitUserToolbars(nullptr, 0xE850, 0xE85F);
        ::SetMenu(frame->GetSafeHwnd(), menutest::Build({Sub("File", {Cmd(100, "&New"), Cmd(101, "&Open")}),
                                                         Sub("Edit", {Cmd(200, "&Copy")})}));
        // The bar is created after SetMenu; the default-menu test expects it to show exactly the
        // frame's "File" and "Edit".
        ASSERT_TRUE(menuBar.Create(frame));
        menuBar.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&menuBar);
        frame->RecalcLayout();
        Pump();
    }
    // The base teardown runs first; then the context-menu manager is deleted (it may be null) and
    // the statics are restored. m_bMenuShadows goes back to TRUE because one test turns it off
    // through the sheet.
    void TearDown() override
    {
        HeadlessWindowTest::TearDown();
        delete contextMenus;
        CKtvPPopupMenu::m_nAnimationType = animationSaved;
        CKtvPMenuBar::m_bMenuShadows = TRUE;
    }

    // The sheet open on its Toolbars page, where user toolbars can be made.
    template <class Sheet>
    Sheet* OpenToolbarsPage(Sheet* pSheet)
    {
        // Index 1 is the Toolbars page, as the page names in the screenshot test show; the sheet
        // is returned open and each test ends it with DestroyWindow.
        pSheet->EnableUserDefinedToolbars();
        EXPECT_TRUE(pSheet->Create());
        pSheet->SetWindowPos(nullptr, 60, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_TRUE(pSheet->SetActivePage(1));
        Pump();
        return pSheet;
    }

    // Opens the full sheet at a fixed screen point with its own size; the caller ends it with
    // DestroyWindow.
    CKtvPToolbarCustomize* OpenSheet()
    {
        auto* pSheet = new CKtvPToolbarCustomize(frame, TRUE);
        EXPECT_TRUE(pSheet->Create());
        pSheet->SetWindowPos(nullptr, 60, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Pump();
        return pSheet;
    }

    // Labels of the menu bar's buttons, skipping those whose id is 0 and whose text is empty. For
    // example, after button 1 is removed from File, Edit, the result is {"File"}.
    std::vector<std::string> BarTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < menuBar.GetCount(); i++) {
            CKtvPToolbarButton* pButton = menuBar.GetButton(i);
            if (pButton->m_nID != 0 || !pButton->m_strText.IsEmpty())
                texts.push_back(static_cast<LPCTSTR>(pButton->m_strText));
        }
        return texts;
    }

    // Saves the whole headless screen, not only the sheet. For example, "menu" is written as
    // customize-menu.png in the test binary directory.
    void Snapshot(const char* name)
    {
        std::string path = TW_COMMANDBARS_TEST_BINARY_DIR;
        path += "/customize-";
        path += name;
        path += ".png";
        EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(path));
    }

    UserBarsFrame* frame = nullptr;
    CKtvPMenuBar menuBar;
    // Set only by tests that register context menus; the Menu page shows its context-menu controls
    // only when a manager exists.
    CKtvPContextMenuManager* contextMenus = nullptr;
    int animationSaved = 0;
};

// With a context-menu manager present the sheet has four pages; each one is activated and pumped
// before the screen is saved.
TEST_F(MenuPageTest, EachPageOverTheFrameInCustomiseMode)
{
    contextMenus = new CKtvPContextMenuManager;
    ASSERT_TRUE(contextMenus->AddMenu("Editor", kContextMenuRes));
    CKtvPToolbarCustomize* pSheet = OpenSheet();
    ASSERT_EQ(pSheet->GetPageCount(), 4);
    const char* names[] = {"commands", "toolbars", "menu", "options"};
    for (int i = 0; i < 4; i++) {
        ASSERT_TRUE(pSheet->SetActivePage(i));
        Pump();
        Snapshot(names[i]);
    }
    pSheet->DestroyWindow();
    Pump();
}

TEST_F(MenuPageTest, DefaultMenuIsShownForEditingAndResetOnlyAfterYes)
{
    // The default menu comes from resource 7601, whose items differ from the frame's File, Edit
    // menu.
    menuBar.SetDefaultMenuResId(kDefaultMenuRes);
    CKtvPToolbarCustomize* pSheet = OpenSheet();
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->m_pMenuPage));
    Pump();
    CKtvPMenuPage* pPage = pSheet->m_pMenuPage;
    // One entry, "Default Menu", selected; the bar still shows the frame's own menu at this point.
    ASSERT_EQ(pPage->m_wndMenuesList.GetCount(), 1);
    CString strShown;
    pPage->m_wndMenuesList.GetLBText(pPage->m_wndMenuesList.GetCurSel(), strShown);
    EXPECT_STREQ(strShown, "Default Menu");
    EXPECT_TRUE(pPage->m_bIsDefaultMenuSelected);
    EXPECT_EQ(BarTexts(), (std::vector<std::string>{"File", "Edit"}));
    // No context-menu manager: its controls are not there.
    EXPECT_FALSE(pPage->m_wndContextMenus.IsWindowVisible());

    // Edits the bar as customising would: Edit goes and File stays.
    menuBar.RemoveButton(1);
    menuBar.AdjustLayout();
    {
        // Pressing control 16624 asks once; answering No leaves the edited bar as it is.
        MenuPageAnswerer answerer(IDNO);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(16624, BN_CLICKED),
                           reinterpret_cast<LPARAM>(pPage->GetDlgItem(16624)->GetSafeHwnd()));
        Pump();
        EXPECT_EQ(answerer.boxes, 1);
    }
    EXPECT_EQ(BarTexts(), std::vector<std::string>{"File"});
    {
        // Answering Yes rebuilds the bar from resource 7601, which replaces the frame's File.
        MenuPageAnswerer answerer(IDYES);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(16624, BN_CLICKED),
                           reinterpret_cast<LPARAM>(pPage->GetDlgItem(16624)->GetSafeHwnd()));
        Pump();
    }
    // The resource's one sub-menu is back.
    EXPECT_EQ(BarTexts().size(), 1u);
    // A single button that is not "File" shows that the contents came from the resource and not
    // from the edited bar.
    EXPECT_NE(BarTexts(), std::vector<std::string>{"File"});
    pSheet->DestroyWindow();
    Pump();
}

// The Menu page's choices take effect only when the sheet closes, and closing by Cancel applies
// them too.
TEST_F(MenuPageTest, AnimationChoiceAndShadowsApplyWhenTheSheetCloses)
{
    CKtvPMenuBar::m_bMenuShadows = TRUE;
    CKtvPToolbarCustomize* pSheet = OpenSheet();
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->m_pMenuPage));
    Pump();
    CKtvPMenuPage* pPage = pSheet->m_pMenuPage;
    // The animation enum value is used as the combo index, so the list order follows the enum.
    // SetCurSel sends no CBN_SELCHANGE, so the notification is sent by hand.
    pPage->m_wndMenuAnimations.SetCurSel(CKtvPPopupMenu::FADE);
    ASSERT_EQ(pPage->m_wndMenuAnimations.GetCount(), 4);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(16625, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pPage->m_wndMenuAnimations.GetSafeHwnd()));
    CRect rectShadows;
    pPage->m_wndMenuShadows.GetClientRect(&rectShadows);
    // A real click near the left edge, at mid height, toggles the box, which starts checked
    // because m_bMenuShadows is TRUE.
    Click(pPage->m_wndMenuShadows.GetSafeHwnd(), 5, rectShadows.CenterPoint().y);
    Pump();
    ASSERT_EQ(pPage->m_wndMenuShadows.GetCheck(), BST_UNCHECKED);
    // Choosing only records the animation in the page; the static stays unchanged until the sheet
    // closes.
    EXPECT_EQ(CKtvPPopupMenu::m_nAnimationType, CKtvPPopupMenu::NO_ANIMATION);
    // Closing by Cancel still applies both choices: FADE as the animation, and shadows off.
    pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    Pump();
    EXPECT_EQ(CKtvPPopupMenu::m_nAnimationType, CKtvPPopupMenu::FADE);
    EXPECT_FALSE(CKtvPMenuBar::m_bMenuShadows);
}

TEST_F(MenuPageTest, ContextMenuOpensAsAPopupAndReopensWhereItWas)
{
    contextMenus = new CKtvPContextMenuManager;
    ASSERT_TRUE(contextMenus->AddMenu("Editor", kContextMenuRes));
    CKtvPToolbarCustomize* pSheet = OpenSheet();
    ASSERT_TRUE(pSheet->SetActivePage(pSheet->m_pMenuPage));
    Pump();
    CKtvPMenuPage* pPage = pSheet->m_pMenuPage;
    // Two entries: the dash line at index 0 and the registered "Editor" menu at index 1.
    ASSERT_EQ(pPage->m_wndContextMenus.GetCount(), 2);
    EXPECT_TRUE(pPage->m_wndContextMenus.IsWindowEnabled());

    pPage->m_wndContextMenus.SetCurSel(1);
    // Selecting index 1 opens that context menu as an editable popup held in m_pContextMenu and
    // enables the reset button.
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(16622, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pPage->m_wndContextMenus.GetSafeHwnd()));
    Pump();
    ASSERT_NE(pPage->m_pContextMenu, nullptr);
    EXPECT_TRUE(pPage->m_wndResetMenuButton.IsWindowEnabled());
    CKtvPPopupMenu* pPopup = pPage->m_pContextMenu;
    ASSERT_GE(pPopup->GetMenuBar()->GetCount(), 2);
    pPopup->SetWindowPos(nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();

    // The dash line closes the popup and keeps where it was.
    pPage->m_wndContextMenus.SetCurSel(0);
    // Selecting the dash line closes the popup, clears m_pContextMenu and stores the popup's last
    // top-left corner in the static m_ptMenuLastPos.
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(16622, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pPage->m_wndContextMenus.GetSafeHwnd()));
    Pump();
    EXPECT_EQ(pPage->m_pContextMenu, nullptr);
    EXPECT_EQ(CKtvPMenuPage::m_ptMenuLastPos, CPoint(300, 200));

    // Opening the menu again places it at the stored point (300, 200).
    pPage->m_wndContextMenus.SetCurSel(1);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(16622, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pPage->m_wndContextMenus.GetSafeHwnd()));
    Pump();
    ASSERT_NE(pPage->m_pContextMenu, nullptr);
    CRect rect;
    pPage->m_pContextMenu->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(300, 200));
    pSheet->DestroyWindow();
    Pump();
    // m_ptMenuLastPos is static and outlives the test, so it is put back to (100, 100).
    CKtvPMenuPage::m_ptMenuLastPos = CPoint(100, 100);
}

TEST_F(MenuPageTest, UserToolbarsAreCreatedRenamedAndDeletedThroughTheFrame)
{
    CKtvPToolbarCustomize* pSheet = OpenToolbarsPage(new CKtvPToolbarCustomize(frame, TRUE));
    CKtvPToolbarsPage* pPage = pSheet->m_pToolbarsPage;
    // The page's list read from top to bottom; it is sorted, which is why the expected names are
    // sorted before they are compared.
    const auto listed = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < pPage->m_wndToolbarList.GetCount(); i++) {
            CString strName;
            pPage->m_wndToolbarList.GetText(i, strName);
            names.push_back(static_cast<LPCTSTR>(strName));
        }
        return names;
    };
    // Sends the click notification with the control's own handle. A dialog that the press opens
    // runs its modal loop inside SendMessage, where the hooks' queued replies are handled.
    const auto press = [&](int nID) {
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                           reinterpret_cast<LPARAM>(pPage->GetDlgItem(nID)->GetSafeHwnd()));
        Pump();
    };
    const std::vector<std::string> before = listed();

    // New: the name given in the Toolbar Name dialog.
    {
        // "Results" becomes user bar 0: visible, selected on the page and listed in its sorted
        // place.
        ToolbarNameAnswerer answerer("Results");
        press(16615);
    }
    CKtvPToolBar* pNew = frame->m_Impl.GetUserToolBarByIndex(0);
    ASSERT_NE(pNew, nullptr);
    EXPECT_TRUE(pNew->IsWindowVisible());
    EXPECT_EQ(pPage->m_pSelectedToolbar, pNew);
    std::vector<std::string> expected = before;
    expected.push_back("Results");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed(), expected);
    // Control 16616, pressed next, is enabled while a user bar is selected.
    EXPECT_TRUE(pPage->GetDlgItem(16616)->IsWindowEnabled());

    // Rename: the bar takes its new alphabetical place and stays selected.
    {
        // After the rename to "Alpha" the bar sorts first, so it sits at index 0 and stays
        // selected.
        ToolbarNameAnswerer answerer("Alpha");
        press(16616);
    }
    CString strText;
    pNew->GetWindowText(strText);
    EXPECT_STREQ(strText, "Alpha");
    EXPECT_EQ(listed().front(), "Alpha");
    EXPECT_EQ(pPage->m_wndToolbarList.GetCurSel(), 0);
    EXPECT_EQ(pPage->m_pSelectedToolbar, pNew);

    // Delete after Yes.
    {
        // Deleting asks exactly once; Yes removes user bar 0, so the list matches the one from
        // before the bar was created.
        MenuPageAnswerer answerer(IDYES);
        press(16617);
        EXPECT_EQ(answerer.boxes, 1);
    }
    EXPECT_EQ(frame->m_Impl.GetUserToolBarByIndex(0), nullptr);
    EXPECT_EQ(listed(), before);
    pSheet->DestroyWindow();
    Pump();
}

}  // namespace

namespace {

// A dialog over the sheet that waits for input is the frame's to hear of,
// as its own dialogs are; one the frame did not hear of is cancelled here
// rather than left waiting.
class IdleWatchedSheet : public CKtvPToolbarCustomize {
public:
    explicit IdleWatchedSheet(CFrameWnd* pFrame) : CKtvPToolbarCustomize(pFrame, TRUE) {}
    // Notes heardByFrame, lets the sheet handle the message and then compares. A WM_ENTERIDLE
    // during which the frame's onEnterIdle did not run is counted, and IDCANCEL is posted to the
    // dialog in lParam so that its modal loop ends.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const int heardBefore = heardByFrame;
        const LRESULT result = CKtvPToolbarCustomize::WindowProc(message, wParam, lParam);
        if (message == WM_ENTERIDLE && heardByFrame == heardBefore) {
            unheard++;
            ::PostMessage(reinterpret_cast<HWND>(lParam), WM_COMMAND, IDCANCEL, 0);
        }
        return result;
    }
    int heardByFrame = 0;
    int unheard = 0;
};

// New... is reached as a user reaches it: by its mnemonic with the focus on
// the sheet's tabs, and by a click. The Toolbar Name dialog opens over the
// sheet, the frame hears that it waits and gives the name, and the name
// becomes a new bar.
TEST_F(MenuPageTest, NewOpensTheToolbarNameDialogByItsKeyAndByAClick)
{
    IdleWatchedSheet* pSheet = OpenToolbarsPage(new IdleWatchedSheet(frame));
    CKtvPToolbarsPage* pPage = pSheet->m_pToolbarsPage;
    // The name the frame types into the dialog; while it is null the handler only counts the idle
    // reports.
    const char* name = nullptr;
    // Every idle report is counted. A dialog that has control 16516 and a name set gets the name
    // typed in and then an OK; any other dialog is left waiting.
    static_cast<UserBarsFrame*>(frame)->onEnterIdle = [&](HWND hDialog) {
        pSheet->heardByFrame++;
        HWND hName = ::GetDlgItem(hDialog, 16516);
        if (hName == nullptr || name == nullptr)
            return;
        ::SetWindowText(hName, name);
        ::PostMessage(hDialog, WM_COMMAND, IDOK, 0);
    };
    // The program's loop: the window's filters first, as CWinThread does.
    const auto pumpFiltered = [&] {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message that a window from its target up to the frame takes in PreTranslateMessage
            // is not dispatched, so Alt+N can act as the sheet's mnemonic.
            if (CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    };
    // The text of user bar i, or an empty string when there is no such bar, so a missing bar fails
    // the comparison instead of being dereferenced.
    const auto bar = [&](int i) {
        CString strName;
        if (CKtvPToolBar* pBar = frame->m_Impl.GetUserToolBarByIndex(i))
            pBar->GetWindowText(strName);
        return std::string(static_cast<LPCTSTR>(strName));
    };

    name = "Keyed";
    // Alt+N is pressed with the tabs focused. The name dialog's modal loop runs inside
    // pumpFiltered, and the frame answers it with "Keyed".
    pSheet->GetTabControl()->SetFocus();
    input.KeyDown(VK_MENU);
    input.KeyStroke('N');
    input.KeyUp(VK_MENU);
    pumpFiltered();
    EXPECT_EQ(bar(0), "Keyed");

    name = "Clicked";
    // The second bar is made by a real click at the centre of control 16615 and becomes user bar
    // 1.
    HWND hNew = ::GetDlgItem(pPage->GetSafeHwnd(), 16615);
    ASSERT_NE(hNew, nullptr);
    CRect rect;
    ::GetClientRect(hNew, &rect);
    Click(hNew, rect.CenterPoint().x, rect.CenterPoint().y);
    pumpFiltered();
    EXPECT_EQ(bar(1), "Clicked");
    // Each dialog that waited over the sheet must have been reported to the frame.
    EXPECT_EQ(pSheet->unheard, 0) << "a dialog over the sheet waited unheard by the frame";
    // The handler captures this test's locals by reference, so it is cleared before they go out of
    // scope.
    static_cast<UserBarsFrame*>(frame)->onEnterIdle = nullptr;
    pSheet->DestroyWindow();
    Pump();
}

}  // namespace
