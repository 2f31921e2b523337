// The order in which the workspace loads and saves the library's whole state,
// read from a settings store that logs every key it opens or creates (as the
// program's own store is registered with the factory), and when the docking
// layout takes part: only when the store says one was saved.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/CWinThread.h"
#include "platform/win32/registry/Registry.h"
#include "tests/support/ScopedAppNames.h"
#include "tests/support/ui/KtvMessageBoxAnswerer.h"
#include "tests/support/ui/KtvStoredValue.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/commandbars/KtvPContextMenuManager.h"
#include "ui/commandbars/KtvPMouseManager.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/frames/KtvPKeyboardManager.h"
#include "ui/frames/KtvPMDIFrameWnd.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvPWorkspace.h"
#include "ui/frames/KtvRegPath.h"

namespace {

using tw::test::MessageBoxAnswerer;

// Section name given to SetRegistryBase; every logged path is reported relative to the registry
// path built from it, and SetUp forgets that key so each test starts with nothing stored.
constexpr char kStateSection[] = "StateOrderTest";

// One vector shared by the logging registry, the menu manager subclass and the watched workspace,
// so it records the interleaved order of all their calls; tests clear it or empty it through
// TakeLog.
std::vector<std::string> g_log;

// Turns a full registry path into the key name below the section, so that base plus
// "KtvCommandManager\\" logs as "open KtvCommandManager"; a path equal to the base leaves an empty
// name, which logs as "open " or "create ".
void LogKey(const char* lpszWhat, LPCTSTR lpszPath)
{
    const CString strBase = KtvGetRegPath(kStateSection);
    CString strPath = lpszPath;
    // Case-insensitive prefix test: any path outside the section is dropped, so the expected logs
    // list only this workspace's keys.
    if (strPath.Left(strBase.GetLength()).CompareNoCase(strBase) != 0)
        return;  // not the workspace's state
    strPath = strPath.Mid(strBase.GetLength());
    // With trailing backslashes removed, a key opened as "Name\\" and one opened as "Name" log the
    // same text.
    strPath.TrimRight('\\');
    g_log.push_back(std::string(lpszWhat) + " " + std::string(strPath));
}

// Registered with CKtvPRegistryFactory in SetUp, so registry objects made through the factory pass
// each Open and CreateKey through LogKey and then do the base class's work with the same path.
class CLoggingRegistry : public CKtvPRegistry {
    // DECLARE_DYNCREATE lets instances be created from RUNTIME_CLASS(CLoggingRegistry), which is
    // the form SetRuntimeClass receives.
    DECLARE_DYNCREATE(CLoggingRegistry)
public:
    BOOL Open(LPCTSTR lpszPath) override
    {
        LogKey("open", lpszPath);
        // Logged before delegating, so an open that fails still shows in the log.
        return CKtvPRegistry::Open(lpszPath);
    }
    BOOL CreateKey(LPCTSTR lpszPath) override
    {
        LogKey("create", lpszPath);
        return CKtvPRegistry::CreateKey(lpszPath);
    }
    // The managers that share one key tell themselves apart by their value.
    BOOL VerifyValue(LPCTSTR lpszValueName) override
    {
        // Logged without filtering; in the expected load order "value Mouse" and "value Tools"
        // each follow an "open " of the section itself.
        g_log.push_back(std::string("value ") + lpszValueName);
        return CKtvPRegistry::VerifyValue(lpszValueName);
    }
};
IMPLEMENT_DYNCREATE(CLoggingRegistry, CKtvPRegistry)

class CLoggingMenus : public CKtvPContextMenuManager {
public:
    // Copies both global flags at the moment the workspace loads the context menus, so the test
    // can check what held during that load and not only after it.
    BOOL LoadState(LPCTSTR) override
    {
        g_log.push_back("context menus");
        registeringImagesDuringLoad = g_bKtvRegisterCmdImages;
        loadingBarsDuringLoad = g_bKtvLoadingBars;
        return TRUE;
    }
    // Both start TRUE, so if LoadState is never reached they stay TRUE and the EXPECT_FALSE checks
    // fail.
    BOOL registeringImagesDuringLoad = TRUE;
    BOOL loadingBarsDuringLoad = TRUE;
    // Logs the same text as LoadState; in the save log it sits between the mouse's key and the
    // keyboard's key.
    BOOL SaveState(LPCTSTR) override
    {
        g_log.push_back("context menus");
        return TRUE;
    }
};

// The versions as the workspace holds them while its hooks run.
class CWatchedWorkspace : public CKtvPWorkspace {
public:
    CWatchedWorkspace() : CKtvPWorkspace(TRUE) {}
    void PreLoadState() override { g_log.push_back("pre-load"); }
    // Records the loaded version pair as this hook sees it: -1,-1 on a first run with nothing
    // stored, or the stored pair, such as 1,0.
    void LoadCustomState() override
    {
        g_log.push_back("custom load");
        versionsAtCustomLoad = {m_nLoadedVersionMajor, m_nLoadedVersionMinor};
    }
    void PreSaveState() override { g_log.push_back("pre-save"); }
    void SaveCustomState() override { g_log.push_back("custom save"); }
    // Stays 0,0 until LoadCustomState runs.
    std::pair<int, int> versionsAtCustomLoad{0, 0};
};

class KtvPWorkspaceStateTest : public tw::test::HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
        names.emplace("Tarnwick", "Corvane");
        ktvtest::ForgetKey(KtvGetRegPath(kStateSection));
        // Registered before any load or save, so their registry accesses reach LogKey.
        ASSERT_TRUE(CKtvPRegistryFactory::SetRuntimeClass(RUNTIME_CLASS(CLoggingRegistry)));
        workspace = std::make_unique<CWatchedWorkspace>();
        workspace->SetRegistryBase(kStateSection);
        // Cleared last, so nothing logged while the workspace was built and pointed at the section
        // counts in a test.
        g_log.clear();
    }
    void TearDown() override
    {
        // Windows are destroyed and the main window pointer cleared before the workspace and menus
        // are released; then the keyboard manager is cleaned up, the factory's class is reset with
        // nullptr, and the names are released.
        tw::test::DestroyTopLevelWindows();
        AfxGetThread()->m_pMainWnd = nullptr;
        workspace.reset();
        menus.reset();
        CKtvPKeyboardManager::CleanUp();
        CKtvPRegistryFactory::SetRuntimeClass(nullptr);
        names.reset();
        HeadlessWindowTest::TearDown();
    }
    void MakeAllManagers()
    {
        // Creates the mouse, context menu, keyboard and user tool managers; the menus are this
        // fixture's subclass, held in menus, so their LoadState and SaveState write to the log.
        workspace->InitMouseManager();
        menus = std::make_unique<CLoggingMenus>();
        workspace->InitKeyboardManager();
        workspace->EnableUserTools(32805, 32806, 32815, RUNTIME_CLASS(CKtvPUserTool));
    }
    // The main frame, holding keys of its own so that the keyboard takes part.
    CKtvPMDIFrameWnd* MakeFrame()
    {
        auto* pFrame = new CKtvPMDIFrameWnd;
        EXPECT_TRUE(pFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        // A single Ctrl+N accelerator; the expected logs show the frame's table stored under
        // "KtvKeyboard-0".
        ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'N', 0xE100}};
        pFrame->m_hAccelTable = ::CreateAcceleratorTable(keys, 1);
        // Made the thread's main window; TearDown and each closing case set it back to nullptr.
        AfxGetThread()->m_pMainWnd = pFrame;
        return pFrame;
    }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        // Swapping empties the global while returning its contents, so consecutive calls see only
        // the entries logged between them.
        log.swap(g_log);
        return log;
    }
    // Tests membership only; order and repeats are ignored.
    bool Logged(const std::vector<std::string>& log, const std::string& entry)
    {
        for (const std::string& line : log)
            if (line == entry)
                return true;
        return false;
    }

    // Held in an optional so TearDown can release the names at a chosen point, after the workspace
    // and the managers.
    std::optional<tw::test::ScopedAppNames> names;
    std::unique_ptr<CWatchedWorkspace> workspace;
    std::unique_ptr<CLoggingMenus> menus;
};

using Log_t = std::vector<std::string>;

TEST_F(KtvPWorkspaceStateTest, LoadWithoutAFrameOrManagersReadsVersionParametersAndCommands)
{
    // With no frame and no managers, only the version, toolbar parameters and command manager keys
    // are opened between the two hooks.
    ASSERT_TRUE(workspace->LoadState());
    EXPECT_EQ(TakeLog(), (Log_t{"pre-load", "open KtvControlBarVersion", "open KtvToolbarParameters",
                                "open KtvCommandManager", "custom load"}));
}

TEST_F(KtvPWorkspaceStateTest, LoadWithAFrameAndEveryManagerFollowsTheFixedOrder)
{
    CKtvPMDIFrameWnd* pFrame = MakeFrame();
    MakeAllManagers();
    // StoreWindowPlacement touches the registry too; clearing the log afterwards keeps its entries
    // out of the expected load order.
    ASSERT_TRUE(workspace->StoreWindowPlacement(CRect(0, 0, 10, 10), 0, 1));  // not part of the state load
    g_log.clear();
    // The tear-off key appears once a frame is given, but no "KtvPDockManager" key, since no
    // version was stored before this load.
    ASSERT_TRUE(workspace->LoadState(nullptr, pFrame->GetFrameImpl()));
    EXPECT_EQ(TakeLog(), (Log_t{"pre-load", "open KtvControlBarVersion", "open KtvToolbarParameters",
                                "open KtvCommandManager", "open ControlBars-TearOff-0",
                                // mouse, context menus, keyboard (the frame's table), user tools
                                "open ", "value Mouse", "context menus", "open KtvKeyboard-0", "open ",
                                "value Tools", "custom load"}));
    // A smart-update load keeps command images out of the command manager
    // until the managers are loaded; the bars are no longer loading by then.
    EXPECT_FALSE(menus->registeringImagesDuringLoad);
    EXPECT_FALSE(menus->loadingBarsDuringLoad);
    // Image registration is on again once LoadState returns, while the bars' loading flag stays
    // off.
    EXPECT_TRUE(g_bKtvRegisterCmdImages);
    EXPECT_FALSE(g_bKtvLoadingBars);
}

TEST_F(KtvPWorkspaceStateTest, SaveWritesTheVersionThenEveryPartInItsOrder)
{
    CKtvPMDIFrameWnd* pFrame = MakeFrame();
    // 0xE811 is 59409 in decimal, the number in the toolbar's key names below.
    auto* pToolBar = Owned(new CKtvPToolBar);
    ASSERT_TRUE(pToolBar->Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE811));
    MakeAllManagers();
    g_log.clear();
    ASSERT_TRUE(workspace->SaveState(nullptr, pFrame->GetFrameImpl()));
    // Each toolbar writes three keys named by its ID: KtvToolBar, KtvPControlBar and
    // KtvPBaseControlBar.
    EXPECT_EQ(TakeLog(), (Log_t{"pre-save", "create KtvControlBarVersion", "create KtvToolbarParameters",
                                "create KtvCommandManager",
                                // the docking layout, then the toolbars
                                "create KtvPDockManager-0", "create KtvToolBar-59409",
                                "create KtvPControlBar-59409", "create KtvPBaseControlBar-59409",
                                // mouse, context menus, keyboard (the frame's table), user tools
                                "create ", "context menus", "create KtvKeyboard-0", "create ", "custom save"}));

    // A plain CKtvPRegistry, not the logging class, reads the result back after the log was taken.
    CKtvPRegistry reg(FALSE, TRUE);
    ASSERT_TRUE(reg.Open(KtvGetRegPath(kStateSection) + "KtvControlBarVersion"));
    int nMajor = 0;
    int nMinor = 0;
    EXPECT_TRUE(reg.Read("Major", nMajor));
    EXPECT_TRUE(reg.Read("Minor", nMinor));
    // The same 6.74 that the first-run test reads back through GetDataVersionMajor and
    // GetDataVersionMinor.
    EXPECT_EQ(nMajor, 6);
    EXPECT_EQ(nMinor, 74);

    // The framework's own record of its control bars, in the application's
    // profile beside the library's keys: none of the bars is the framework's.
    CKtvPRegistry summary(FALSE, TRUE);
    ASSERT_TRUE(summary.Open(KtvGetRegPath(kStateSection) + "ControlBars-Summary"));
    int nBars = -1;
    int nScreenCX = 0;
    int nScreenCY = 0;
    EXPECT_TRUE(summary.Read("Bars", nBars));
    EXPECT_TRUE(summary.Read("ScreenCX", nScreenCX));
    EXPECT_TRUE(summary.Read("ScreenCY", nScreenCY));
    // The only bar is the library's toolbar, which the framework record does not count, so Bars is
    // 0 and no Bar0 section exists.
    EXPECT_EQ(nBars, 0);
    EXPECT_EQ(nScreenCX, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(nScreenCY, ::GetSystemMetrics(SM_CYSCREEN));
    EXPECT_FALSE(CKtvPRegistry(FALSE, TRUE).Open(KtvGetRegPath(kStateSection) + "ControlBars-Bar0"));
}

// A record an earlier save left with bars is replaced whole by the next
// save: the count, and the bar sections, go with it.
TEST_F(KtvPWorkspaceStateTest, SaveReplacesAnEarlierFrameworkRecord)
{
    CKtvPMDIFrameWnd* pFrame = MakeFrame();
    CWinApp* pApp = AfxGetApp();
    // The framework's profile sections, with "-Summary" and "-Bar0" appended, are the same keys
    // the previous test reads through the registry path.
    const CString profile = CString(kStateSection) + "\\ControlBars";
    // Seeds a record of one bar with its own section, which the save must replace.
    ASSERT_TRUE(pApp->WriteProfileInt(profile + "-Summary", "Bars", 1));
    ASSERT_TRUE(pApp->WriteProfileInt(profile + "-Bar0", "BarID", 0xE800));
    ASSERT_TRUE(workspace->SaveState(nullptr, pFrame->GetFrameImpl()));
    // Compared with 0u because GetProfileInt returns a UINT.
    EXPECT_EQ(pApp->GetProfileInt(profile + "-Summary", "Bars", -1), 0u);
    EXPECT_EQ(pApp->GetProfileInt(profile + "-Bar0", "BarID", 0), 0u) << "the old bar's section is gone";
    // The replaced record still loads.
    ASSERT_TRUE(workspace->LoadState(nullptr, pFrame->GetFrameImpl()));
}

// The main frame closed while part of the docking layout cannot be written:
// the user is told what was not saved, the frame still closes, and the rest
// (the version, the toolbars' records, the window's placement) is written.
TEST_F(KtvPWorkspaceStateTest, ClosingTellsWhichPartOfTheLayoutWasNotSavedAndStillCloses)
{
    // Each case names the key whose writes fail and the message texts the closing frame must show;
    // the empty key refuses nothing and expects no message.
    const struct {
        const char* refused;  // the key below the section that refuses writes, none when empty
        std::vector<std::string> told;
    } cases[] = {
        {"", {}},
        {"KtvPDockManager-0", {"The layout of the toolbars and panes could not be saved completely. Not saved: the "
                               "arrangement of the panes.\nThe rest of the layout was saved; what was not saved "
                               "comes back as it was last saved."}},
        {"KtvPControlBar-301", {"The layout of the toolbars and panes could not be saved completely. Not saved: "
                                "Output.\nThe rest of the layout was saved; what was not saved comes back as it was "
                                "last saved."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        // Each case starts from an empty section and a new frame, since the previous case's frame
        // has closed.
        ktvtest::ForgetKey(KtvGetRegPath(kStateSection));
        CKtvPMDIFrameWnd* pFrame = MakeFrame();
        ASSERT_TRUE(pFrame->EnableDocking(CBRS_ALIGN_ANY));
        auto* pToolBar = Owned(new CKtvPToolBar);
        ASSERT_TRUE(pToolBar->Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE811));
        auto* pPane = Owned(new CKtvPDockingControlBar);
        // Pane ID 301 gives the key "KtvPControlBar-301" refused in the third case, and the title
        // "Output" is the name that case's message reports.
        ASSERT_TRUE(pPane->Create("Output", pFrame, CRect(0, 0, 200, 80), TRUE, 301,
                                  WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0x20, KTVP_CBRS_FLOAT | KTVP_CBRS_RESIZE));
        pPane->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(pPane->DockToFrameWindow(CBRS_ALIGN_BOTTOM));
        // Runs pending messages so creation and docking settle before any writes are refused.
        Pump();
        // The refusal starts only after the frame and bars exist, so only the save made on closing
        // meets it.
        if (*c.refused != 0)
            tw::RefuseRegistryWritesBelow(std::string("HKEY_CURRENT_USER\\") +
                                          (LPCTSTR)KtvGetRegPath(kStateSection) + c.refused);
        std::vector<std::string> told;
        {
            // Answers every message box with IDOK and collects its text; the scope ends the
            // answerer before the refusal is lifted.
            MessageBoxAnswerer answerer(IDOK);
            const HWND hFrame = pFrame->GetSafeHwnd();
            ::PostMessage(hFrame, WM_CLOSE, 0, 0);
            Pump();
            EXPECT_FALSE(::IsWindow(hFrame)) << "the frame closed";
            told = answerer.texts;
        }
        // Lifts the refusal before the keys are read back.
        tw::RefuseRegistryWritesBelow("");
        EXPECT_EQ(told, c.told);
        // None of these keys lies below a refused key in any case, so each must exist however the
        // layout save went.
        for (const char* key : {"KtvControlBarVersion", "KtvToolBar-59409", "WindowPlacement"}) {
            CKtvPRegistry reg(FALSE, TRUE);
            EXPECT_TRUE(reg.Open(KtvGetRegPath(kStateSection) + key)) << key << " is written";
        }
        // The closed frame is destroyed; clearing the pointer keeps later code from reaching it.
        AfxGetThread()->m_pMainWnd = nullptr;
    }
}

// --- toolbars ----------------------------------------------------------------------------------------------

TEST_F(KtvPWorkspaceStateTest, OwnFrameToolbarsOnlyLeavesAnotherFramesToolbarsAlone)
{
    // Two frames with one toolbar each; 0xE812 logs as 59410.
    CKtvPMDIFrameWnd* pMain = MakeFrame();
    auto* pOther = new CKtvPMDIFrameWnd;
    ASSERT_TRUE(pOther->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    auto* pMine = Owned(new CKtvPToolBar);
    ASSERT_TRUE(pMine->Create(pMain, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE811));
    auto* pTheirs = Owned(new CKtvPToolBar);
    ASSERT_TRUE(pTheirs->Create(pOther, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE812));

    ASSERT_TRUE(workspace->SaveState(nullptr, pMain->GetFrameImpl()));
    Log_t log = TakeLog();
    EXPECT_TRUE(Logged(log, "create KtvToolBar-59409"));
    EXPECT_TRUE(Logged(log, "create KtvToolBar-59410")) << "every frame's toolbars by default";

    // Restricts the next save and load to toolbars of the frame passed in.
    workspace->m_bOwnFrameToolbarsOnly = TRUE;
    ASSERT_TRUE(workspace->SaveState(nullptr, pMain->GetFrameImpl()));
    log = TakeLog();
    EXPECT_TRUE(Logged(log, "create KtvToolBar-59409"));
    EXPECT_FALSE(Logged(log, "create KtvToolBar-59410"));
    // The load is restricted the same way: only the main frame's toolbar key is opened.
    ASSERT_TRUE(workspace->LoadState(nullptr, pMain->GetFrameImpl()));
    log = TakeLog();
    EXPECT_TRUE(Logged(log, "open KtvToolBar-59409"));
    EXPECT_FALSE(Logged(log, "open KtvToolBar-59410"));
}

class CCountingToolBar : public CKtvPToolBar {
public:
    // Counts calls instead of resetting images.
    void ResetAllImages() override { resets++; }
    int resets = 0;
};

TEST_F(KtvPWorkspaceStateTest, ImagesAreResetAfterALoadOnlyWhenAskedOrWhenResourcesChanged)
{
    CKtvPMDIFrameWnd* pFrame = MakeFrame();
    auto* pToolBar = Owned(new CCountingToolBar);
    ASSERT_TRUE(pToolBar->Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE811));
    // Nothing is stored yet, so this load finds no changed resources and resets nothing.
    ASSERT_TRUE(workspace->LoadState(nullptr, pFrame->GetFrameImpl()));
    // Nothing stored for the bar: its resources cannot have changed since.
    ASSERT_FALSE(pToolBar->IsOriginalItemsChanged());
    EXPECT_EQ(pToolBar->resets, 0);

    // Forcing a relayout resets images even though nothing changed: one load, one reset.
    workspace->m_bForceRelayout = TRUE;
    ASSERT_TRUE(workspace->LoadState(nullptr, pFrame->GetFrameImpl()));
    EXPECT_EQ(pToolBar->resets, 1);
}

// --- when the docking layout is loaded ---------------------------------------------------------------------

class KtvPWorkspaceLayoutTest : public KtvPWorkspaceStateTest {
protected:
    // True when any key logged during this load contains "KtvPDockManager", i.e. the docking
    // layout was read; the log is cleared first so earlier entries cannot count.
    bool LoadsLayout(CKtvPMDIFrameWnd* pFrame)
    {
        g_log.clear();
        EXPECT_TRUE(workspace->LoadState(nullptr, pFrame->GetFrameImpl()));
        const Log_t log = TakeLog();
        for (const std::string& line : log)
            if (line.find("KtvPDockManager") != std::string::npos)
                return true;
        return false;
    }
    // Writes the version key directly, as a save would, with nothing else stored.
    void StoreVersion(int nMajor, int nMinor)
    {
        CKtvPRegistry reg(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(KtvGetRegPath(kStateSection) + "KtvControlBarVersion"));
        reg.Write("Major", nMajor);
        reg.Write("Minor", nMinor);
    }
};

TEST_F(KtvPWorkspaceLayoutTest, TheFirstRunLoadsNoLayoutAndEndsWithTheLibraryVersion)
{
    CKtvPMDIFrameWnd* pFrame = MakeFrame();
    // First run: no version stored, so no layout is read, the hook sees -1,-1, and afterwards the
    // data version is 6.74.
    EXPECT_FALSE(LoadsLayout(pFrame));
    EXPECT_EQ(workspace->versionsAtCustomLoad, std::make_pair(-1, -1));
    EXPECT_EQ(workspace->GetDataVersionMajor(), 6);
    EXPECT_EQ(workspace->GetDataVersionMinor(), 74);
}

TEST_F(KtvPWorkspaceLayoutTest, AnyStoredVersionLoadsTheLayout)
{
    CKtvPMDIFrameWnd* pFrame = MakeFrame();
    // Even 1.0, older than 6.74, counts as a saved layout.
    StoreVersion(1, 0);
    EXPECT_TRUE(LoadsLayout(pFrame));
    EXPECT_EQ(workspace->versionsAtCustomLoad, std::make_pair(1, 0));
}

// A load sets the library's version, so a second load in the same run reads
// the layout even with nothing stored; after CleanState it finds none.
TEST_F(KtvPWorkspaceLayoutTest, ASecondLoadInTheSameRunReadsTheLayoutEvenAfterCleanState)
{
    CKtvPMDIFrameWnd* pFrame = MakeFrame();
    EXPECT_FALSE(LoadsLayout(pFrame)) << "first run";
    // Nothing stored yet, but the first load set the version in the workspace, so the layout is
    // read.
    EXPECT_TRUE(LoadsLayout(pFrame)) << "the first load set the version";
    ASSERT_TRUE(workspace->SaveState(nullptr, pFrame->GetFrameImpl()));
    // After CleanState the next load still reads the layout, because the workspace keeps the
    // version from earlier loads; the key check below shows the load wrote none back.
    ASSERT_TRUE(workspace->CleanState());
    EXPECT_TRUE(LoadsLayout(pFrame));
    CKtvPRegistry reg(FALSE, TRUE);
    EXPECT_FALSE(reg.Open(KtvGetRegPath(kStateSection) + "KtvControlBarVersion")) << "the load wrote nothing";
}

}  // namespace
