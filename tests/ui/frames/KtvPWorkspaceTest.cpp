// The workspace: its settings path and single settings, the main window's
// stored placement (also through a real library frame closing and opening
// again), the process-wide managers it makes, the view double-click, and
// keys reaching a library frame's accelerators.
#include <memory>
#include <optional>
#include <vector>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWinThread.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "tests/support/ScopedAppNames.h"
#include "tests/support/ui/KtvControlTest.h"
#include "tests/support/ui/KtvStoredValue.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/commandbars/KtvPContextMenuManager.h"
#include "ui/commandbars/KtvPMouseManager.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPKeyboardManager.h"
#include "ui/frames/KtvPMDIFrameWnd.h"
#include "ui/frames/KtvPRegistry.h"
#include "ui/frames/KtvPShellManager.h"
#include "ui/frames/KtvPWorkspace.h"
#include "ui/frames/KtvRegPath.h"

namespace {

constexpr char kSection[] = "WorkspaceTest";

// The full path of the test's section under the application's settings key. With the names from
// SetUp it is "SOFTWARE\\Corvane\\Tarnwick\\WorkspaceTest\\", so it must not be called before
// those names are in place.
CString Base() { return KtvGetRegPath(kSection); }

class KtvPWorkspaceTest : public tw::test::HeadlessWindowTest {
protected:
    // The order matters here. The application names go in before ForgetKey, because Base() builds
    // its path from them. Clearing the key removes anything left by an earlier run.
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
        names.emplace("Tarnwick", "Corvane");
        ktvtest::ForgetKey(Base());
        workspace = std::make_unique<CKtvPWorkspace>(TRUE);
        workspace->SetRegistryBase(kSection);
    }
    // The workspace goes first, so it deletes the managers it made while the names still stand.
    // m_pMainWnd is cleared because a test may have pointed it at a frame that
    // DestroyTopLevelWindows has just destroyed.
    void TearDown() override
    {
        workspace.reset();
        tw::test::DestroyTopLevelWindows();
        if (CWinThread* pThread = AfxGetThread())
            pThread->m_pMainWnd = nullptr;
        names.reset();
        HeadlessWindowTest::TearDown();
    }
    // This is held in an optional so SetUp can emplace it and TearDown can reset it before the
    // base fixture's TearDown runs.
    std::optional<tw::test::ScopedAppNames> names;
    std::unique_ptr<CKtvPWorkspace> workspace;
};

TEST_F(KtvPWorkspaceTest, SectionPathsHangBelowTheApplicationsSettingsSection)
{
    EXPECT_EQ(KtvGetWorkspace(), workspace.get());
    EXPECT_STREQ(Base(), "SOFTWARE\\Corvane\\Tarnwick\\WorkspaceTest\\");
    EXPECT_STREQ(workspace->GetRegSectionPath(), Base());
    EXPECT_STREQ(workspace->GetRegSectionPath("SRTTextFont"), Base() + "SRTTextFont\\");
    // SetRegistryBase hands back the new base name, and every later section path hangs below it.
    EXPECT_STREQ(workspace->SetRegistryBase("Settings"), "Settings");
    EXPECT_STREQ(workspace->GetRegSectionPath(), KtvGetRegPath("Settings"));
    // Destroying the workspace clears the process-wide pointer, so KtvGetWorkspace gives null
    // afterwards.
    workspace.reset();
    EXPECT_EQ(KtvGetWorkspace(), nullptr);
}

// Every setting lives in a key named after it, holding one value named after its group.
TEST_F(KtvPWorkspaceTest, SectionValuesAreWrittenAndReadBackOrGiveTheDefault)
{
    // Nothing has been written yet, so both reads give the default that was passed in.
    EXPECT_EQ(workspace->GetSectionInt("HideSysObj", "EnvironmentGeneral", 7), 7);
    EXPECT_STREQ(workspace->GetSectionString("SRTTextFont", "SRTFontClr", "Courier New"), "Courier New");

    ASSERT_TRUE(workspace->WriteSectionInt("HideSysObj", "EnvironmentGeneral", 1));
    ASSERT_TRUE(workspace->WriteSectionString("SRTTextFont", "SRTFontClr", "Arial"));
    EXPECT_EQ(workspace->GetSectionInt("HideSysObj", "EnvironmentGeneral", 7), 1);
    EXPECT_STREQ(workspace->GetSectionString("SRTTextFont", "SRTFontClr", "Courier New"), "Arial");
    // This reads straight from the store, without the workspace. It shows that the setting
    // "SRTTextFont" is a key and the group "SRTFontClr" is a value inside it.
    CKtvPRegistry reg(FALSE, TRUE);
    ASSERT_TRUE(reg.Open(Base() + "SRTTextFont\\"));
    CString strStored;
    EXPECT_TRUE(reg.Read("SRTFontClr", strStored));
    EXPECT_STREQ(strStored, "Arial");

    // The key is there but not this value: the default for a number, an
    // empty string for a string; no key at all: the default for both.
    EXPECT_EQ(workspace->GetSectionInt("HideSysObj", "Other", 7), 7);
    EXPECT_STREQ(workspace->GetSectionString("SRTTextFont", "Other", "Courier New"), "");
    EXPECT_STREQ(workspace->GetSectionString("NoSuchKey", "Other", "Courier New"), "Courier New");
}

// The rectangle is stored as 16 little-endian bytes: left, top, right, bottom. Here 10 is 0x0a, 20
// is 0x14, 810 is 0x32a and 620 is 0x26c.
TEST_F(KtvPWorkspaceTest, PlacementIsStoredAsARectangleAndTwoNumbers)
{
    ASSERT_TRUE(workspace->StoreWindowPlacement(CRect(10, 20, 810, 620), 2, SW_SHOWMAXIMIZED));
    const CString strKey = Base() + "WindowPlacement\\";
    EXPECT_EQ(ktvtest::StoredHex(strKey, "MainWindowRect"),
              "0a 00 00 00 14 00 00 00 2a 03 00 00 6c 02 00 00");
    CRect rect;
    int nFlags = 0;
    int nShowCmd = 0;
    ASSERT_TRUE(workspace->LoadWindowPlacement(rect, nFlags, nShowCmd));
    EXPECT_EQ(rect, CRect(10, 20, 810, 620));
    EXPECT_EQ(nFlags, 2);
    EXPECT_EQ(nShowCmd, SW_SHOWMAXIMIZED);

    // Anything missing and the placement is not taken.
    CKtvPRegistry reg(FALSE, FALSE);
    ASSERT_TRUE(reg.Open(strKey));
    // With only ShowCmd gone, loading already fails. After ForgetKey removes the whole key, it
    // fails as well.
    ASSERT_TRUE(reg.DeleteValue("ShowCmd"));
    EXPECT_FALSE(workspace->LoadWindowPlacement(rect, nFlags, nShowCmd));
    ktvtest::ForgetKey(Base());
    EXPECT_FALSE(workspace->LoadWindowPlacement(rect, nFlags, nShowCmd));
}

TEST_F(KtvPWorkspaceTest, CleanStateRemovesEverythingUnderTheSection)
{
    ASSERT_TRUE(workspace->WriteSectionInt("HideSysObj", "EnvironmentGeneral", 1));
    ASSERT_TRUE(workspace->StoreWindowPlacement(CRect(0, 0, 100, 100), 0, SW_SHOWNORMAL));
    // CleanState drops the whole section key, so Open fails and later reads fall back to their
    // defaults.
    EXPECT_TRUE(workspace->CleanState());
    CKtvPRegistry reg(FALSE, TRUE);
    EXPECT_FALSE(reg.Open(Base()));
    EXPECT_EQ(workspace->GetSectionInt("HideSysObj", "EnvironmentGeneral", 0), 0);
}

TEST_F(KtvPWorkspaceTest, SaveStateSwitchedOffWritesNothing)
{
    // With saving switched off, SaveState answers FALSE and never even creates the section key.
    workspace->m_bSaveState = FALSE;
    EXPECT_FALSE(workspace->SaveState());
    CKtvPRegistry reg(FALSE, TRUE);
    EXPECT_FALSE(reg.Open(Base()));
}

// --- the managers ---------------------------------------------------------------------------------------

TEST_F(KtvPWorkspaceTest, MakesEachManagerOnceAndDeletesOnlyWhatItMade)
{
    // An Init call answers TRUE only when it makes the manager. A second call answers FALSE and
    // leaves the global pointing at the first manager.
    EXPECT_TRUE(workspace->InitMouseManager());
    CKtvPMouseManager* pMouse = g_pMouseManager;
    EXPECT_FALSE(workspace->InitMouseManager());
    EXPECT_EQ(g_pMouseManager, pMouse) << "the second call keeps the first manager";
    EXPECT_TRUE(workspace->InitContextMenuManager());
    EXPECT_FALSE(workspace->InitContextMenuManager());
    EXPECT_TRUE(workspace->InitKeyboardManager());
    EXPECT_FALSE(workspace->InitKeyboardManager());
    EXPECT_TRUE(workspace->EnableUserTools(32805, 32806, 32815, RUNTIME_CLASS(CKtvPUserTool)));
    EXPECT_FALSE(workspace->EnableUserTools(1, 2, 3, RUNTIME_CLASS(CKtvPUserTool)));
    ASSERT_NE(g_pUserToolsManager, nullptr);
    EXPECT_EQ(g_pUserToolsManager->GetToolsEntryCmd(), 32805u);
    EXPECT_EQ(g_pUserToolsManager->GetFirstCmdId(), 32806u);
    EXPECT_EQ(g_pUserToolsManager->GetLastCmdId(), 32815u);

    // A shell manager the application made itself outlives the workspace.
    auto shell = std::make_unique<CKtvPShellManager>();
    // A shell manager already exists, so nothing is made. Resetting the workspace leaves
    // g_pShellManager pointing at the test's own object, which is freed when the test ends.
    EXPECT_FALSE(workspace->InitShellManager());

    workspace.reset();
    EXPECT_EQ(g_pMouseManager, nullptr);
    EXPECT_EQ(g_pContextMenuManager, nullptr);
    EXPECT_EQ(g_pKeyboardManager, nullptr);
    EXPECT_EQ(g_pUserToolsManager, nullptr);
    EXPECT_EQ(g_pShellManager, shell.get());
}

TEST_F(KtvPWorkspaceTest, MouseAndContextMenuManagersAreMadeWhenFirstAskedFor)
{
    ASSERT_EQ(g_pMouseManager, nullptr);
    // The getters make the manager on first use and set the created flag. Because of that flag,
    // destroying the workspace deletes the manager and clears the global.
    CKtvPMouseManager* pMouse = workspace->GetMouseManager();
    ASSERT_NE(pMouse, nullptr);
    EXPECT_EQ(workspace->GetMouseManager(), pMouse);
    EXPECT_TRUE(workspace->m_bMouseManagerCreated);
    CKtvPContextMenuManager* pMenus = workspace->GetContextMenuManager();
    ASSERT_NE(pMenus, nullptr);
    EXPECT_TRUE(workspace->m_bContextMenuManagerCreated);
    workspace.reset();
    EXPECT_EQ(g_pMouseManager, nullptr);
    EXPECT_EQ(g_pContextMenuManager, nullptr);
}

TEST_F(KtvPWorkspaceTest, WithoutManagersMenusAndHelpAnswerFalse)
{
    EXPECT_FALSE(workspace->ShowPopupMenu(1, CPoint(10, 10), nullptr));
    // Control id 1000 is paired with help id 1, and a zero pair closes the list.
    const DWORD ids[] = {1000, 1, 0, 0};
    EXPECT_FALSE(workspace->OnAppContextHelp(nullptr, ids)) << "there is no help engine to show it";
}

// --- double-clicking a view ----------------------------------------------------------------------------

class CCommandFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    // LOWORD(wParam) is the command id. The frame only records it and reports it handled.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

TEST_F(KtvPWorkspaceTest, ADoubleClickRunsTheViewsCommandInItsFrame)
{
    auto* pFrame = new CCommandFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    auto* pView = new CWnd;
    ASSERT_TRUE(pView->Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), pFrame, 1)) << ::GetLastError();

    // These steps run in order. First there is no mouse manager, then view 5 has no command, then
    // it has 32900.
    EXPECT_FALSE(workspace->OnViewDoubleClick(pView, 5)) << "no mouse manager";
    CKtvPMouseManager* pMouse = workspace->GetMouseManager();
    pMouse->AddView(5, "Query");
    EXPECT_FALSE(workspace->OnViewDoubleClick(pView, 5)) << "nothing assigned: a beep";
    EXPECT_TRUE(pFrame->commands.empty());

    pMouse->SetCommandForDblClick(5, 32900);
    EXPECT_TRUE(workspace->OnViewDoubleClick(pView, 5));
    EXPECT_EQ(pFrame->commands, std::vector<UINT>{32900});

    // While an in-place frame stands in for the top-level frame, it runs the command.
    auto* pInPlace = new CCommandFrame;
    ASSERT_TRUE(pInPlace->Create(nullptr, "In place", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100)));
    g_pKtvTopLevelFrameOverride = pInPlace;
    EXPECT_TRUE(workspace->OnViewDoubleClick(pView, 5));
    g_pKtvTopLevelFrameOverride = nullptr;
    EXPECT_EQ(pInPlace->commands, std::vector<UINT>{32900});
    EXPECT_EQ(pFrame->commands.size(), 1u);

    // Without a view the main window runs it.
    AfxGetThread()->m_pMainWnd = pFrame;
    // With no view, the command goes to the thread's main window. With none set, the call answers
    // FALSE.
    EXPECT_TRUE(workspace->OnViewDoubleClick(nullptr, 5));
    EXPECT_EQ(pFrame->commands, (std::vector<UINT>{32900, 32900}));
    AfxGetThread()->m_pMainWnd = nullptr;
    EXPECT_FALSE(workspace->OnViewDoubleClick(nullptr, 5)) << "no frame to run it in";
    // The plain child view is destroyed and deleted here. The frames are left for
    // DestroyTopLevelWindows in TearDown.
    pView->DestroyWindow();
    delete pView;
}

// --- a real library frame -------------------------------------------------------------------------------

// A workspace for frames alone: the frame's state load is left out (it needs
// the toolbars), the placement is the real one.
class CPlacementOnlyWorkspace : public CKtvPWorkspace {
public:
    // State saving is off, yet the close-and-reopen test still finds the placement stored when a
    // frame closes.
    CPlacementOnlyWorkspace() : CKtvPWorkspace(TRUE) { m_bSaveState = FALSE; }
    // This answers success without loading anything.
    BOOL LoadState(LPCTSTR, CKtvPFrameImpl*) override { return TRUE; }
};

class CKeyedFrame : public CKtvPMDIFrameWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A notification code of 1 in HIWORD marks a WM_COMMAND sent by an accelerator. Menu and
        // control commands are passed on without being recorded.
        if (HIWORD(wParam) == 1)  // from an accelerator
            commands.push_back(LOWORD(wParam));
        return CKtvPMDIFrameWnd::OnCommand(wParam, lParam);
    }
};

class KtvPWorkspaceFrameTest : public tw::test::KtvControlTest {
protected:
    void SetUp() override
    {
        KtvControlTest::SetUp();
        KtvPrepareUiTest();
        names.emplace("Tarnwick", "Corvane");
        ktvtest::ForgetKey(KtvGetRegPath(kSection));
        RECT work{0, 0, 1024, 740};
        ::SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0);
        workspace = std::make_unique<CPlacementOnlyWorkspace>();
        workspace->SetRegistryBase(kSection);
        // Loading a placement writes its show command into m_nCmdShow. Resetting it here and in
        // TearDown keeps one test's result out of the next.
        AfxGetApp()->m_nCmdShow = SW_SHOWNORMAL;
    }
    void TearDown() override
    {
        // Frames are destroyed while the workspace they may reach still exists.
        tw::test::DestroyTopLevelWindows();
        workspace.reset();
        CKtvPKeyboardManager::CleanUp();  // the look-ups' copies outlive the frames
        AfxGetApp()->m_nCmdShow = SW_SHOWNORMAL;
        names.reset();
        KtvControlTest::TearDown();
    }
    std::optional<tw::test::ScopedAppNames> names;
    CKeyedFrame* OpenFrame()
    {
        auto* pFrame = new CKeyedFrame;
        EXPECT_TRUE(pFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(50, 40, 650, 440)));
        return pFrame;
    }
    std::unique_ptr<CPlacementOnlyWorkspace> workspace;
};

TEST_F(KtvPWorkspaceFrameTest, ClosingStoresThePlacementAndTheNextStartRestoresIt)
{
    CKeyedFrame* pFrame = OpenFrame();
    CRect rect;
    pFrame->GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(50, 40, 650, 440)) << "the first start has nothing stored";
    pFrame->MoveWindow(CRect(120, 80, 620, 480));
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->SendMessage(WM_CLOSE);
    // Pumping lets the close finish and the placement be written before the frame is opened again.
    Pump();

    pFrame = OpenFrame();
    pFrame->GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(120, 80, 620, 480));
    EXPECT_EQ(AfxGetApp()->m_nCmdShow, SW_SHOWNORMAL);

    // Closing while maximised stores SW_SHOWMAXIMIZED, so the next frame sets the application's
    // show command to that and fills the work area set in SetUp.
    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    pFrame->SendMessage(WM_CLOSE);
    Pump();
    pFrame = OpenFrame();
    EXPECT_EQ(AfxGetApp()->m_nCmdShow, SW_SHOWMAXIMIZED) << "a maximised frame starts maximised";
    pFrame->GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(0, 0, 1024, 740)) << "over the whole work area";
}

TEST_F(KtvPWorkspaceFrameTest, AcceleratorsAndAltKeysReachTheLibraryFrame)
{
    // The keyboard manager lives on the stack for this test only. The copies it leaves behind are
    // freed in TearDown.
    CKtvPKeyboardManager keyboard;
    CKeyedFrame* pFrame = OpenFrame();
    pFrame->ShowWindow(SW_SHOW);
    // Ctrl+N maps to 0x8001 and Alt+X maps to 0x8002. The table is put straight into the frame's
    // m_hAccelTable.
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'N', 0x8001}, {FVIRTKEY | FALT, 'X', 0x8002}};
    pFrame->m_hAccelTable = ::CreateAcceleratorTable(keys, 2);
    pFrame->SetFocus();
    Pump();

    ChordFiltered(VK_CONTROL, 'N');
    ChordFiltered(VK_MENU, 'X');
    EXPECT_EQ(pFrame->commands, (std::vector<UINT>{0x8001, 0x8002}));
    // Ctrl+Alt+N is not bound: nothing runs.
    input.KeyDown(VK_CONTROL);
    ChordFiltered(VK_MENU, 'N');
    input.KeyUp(VK_CONTROL);
    // This pumps the key-up messages through before the count is checked. That way a late command
    // from Ctrl+Alt+N would still be caught.
    PumpFiltered();
    EXPECT_EQ(pFrame->commands.size(), 2u);
}

}  // namespace
