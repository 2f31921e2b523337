// The recent-file list and the command line: files opened go to the top of
// the list, which the registry keeps across runs and the File menu shows as
// numbered items that open their file; the command line's parameters become
// a shell command that the application carries out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/shell/shellapi.h"
#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "tests/platform/mfc/frames/FramesInput.h"
#include "tests/platform/mfc/frames/FramesTestApp.h"
#include "tests/platform/mfc/frames/fixtures/FrameFixtures.h"

namespace {

using tw::mfc::frames_test::FramesApp;
using tw::mfc::frames_test::TheApp;

class RecentDoc : public CDocument {
    DECLARE_DYNCREATE(RecentDoc)
};
IMPLEMENT_DYNCREATE(RecentDoc, CDocument)

class RecentView : public CView {
    DECLARE_DYNCREATE(RecentView)
public:
    void OnDraw(CDC*) override {}
    static int printCommands;

protected:
    void OnPrintDirect() { ++printCommands; }
    DECLARE_MESSAGE_MAP()
};
int RecentView::printCommands = 0;
IMPLEMENT_DYNCREATE(RecentView, CView)
BEGIN_MESSAGE_MAP(RecentView, CView)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnPrintDirect)
END_MESSAGE_MAP()

using tw::mfc::frames_test::CurrentFolder;

// Creates or empties the file at path. A failed open ends only this helper, not the calling test,
// and it returns before fclose is reached.
void MakeFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

// Each test gets a new MDI main frame, a single document template, an empty stored recent-file
// section and three empty .qry files in the current folder. TearDown undoes all of these so no
// state carries into the next test.
class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Control classes and resources are registered for the whole process, so this runs once
        // however many tests use the fixture.
        static std::once_flag once;
        std::call_once(once, [] {
            tw::RegisterStandardControlClasses();
            tw::RegisterResources(tw::ProgramInstance(), FrameFixtureResources());
        });
        // Paired with Resume at the end of TearDown.
        tw::ProcessClock::Freeze();
        FramesApp& app = TheApp();
        // Cleared so a test counts only its own prompts; the missing-file test expects exactly
        // one.
        app.prompts.clear();
        app.SetRegistryKey("Tarnwick Tests");
        // A null entry name removes the whole section under the key set just above, so stored
        // entries from an earlier run or test cannot be read back.
        app.WriteProfileString("Recent File List", nullptr, nullptr);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(IDR_TEST_MAINFRAME));
        // The handle is kept so TearDown can check that the window still exists before destroying
        // it.
        mainHwnd = main->m_hWnd;
        app.m_pMainWnd = main;
        // OpenDocumentFile and the recent-file commands create documents through this template.
        // DeleteDocManager in TearDown drops it, so templates do not pile up from test to test.
        app.AddDocTemplate(new CMultiDocTemplate(IDR_TEST_QUERYTYPE, RUNTIME_CLASS(RecentDoc),
                                                 RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(RecentView)));
        // Only these three files exist; gone.qry and missing.qry are never created, so opening
        // them fails.
        for (const char* name : {"a.qry", "b.qry", "c.qry"})
            MakeFile(CurrentFolder() + "/" + name);
    }
    void TearDown() override
    {
        FramesApp& app = TheApp();
        // Documents and their child frames are closed before the main frame is destroyed.
        app.CloseAllDocuments(TRUE);
        if (IsWindow(mainHwnd))
            DestroyWindow(mainHwnd);
        app.m_pMainWnd = nullptr;
        app.DeleteDocManager();
        // A size of 0 leaves no recent list at all, as NoListMeansTheItemIsGreyAndSizesAreCapped
        // checks.
        app.LoadStdProfileSettings(0);
        app.WriteProfileString("Recent File List", nullptr, nullptr);
        // The registry key string is released with free and the pointer cleared, so the next
        // SetUp's SetRegistryKey starts with no key set.
        std::free(const_cast<char*>(app.m_pszRegistryKey));
        app.m_pszRegistryKey = nullptr;
        MSG msg;
        // Drains messages posted during the test so they cannot reach windows created by the next
        // test.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        AfxDeleteTempMaps();
        tw::ProcessClock::Resume();
    }

    // Returns the stored value for slot n, or an empty string when that slot was never written.
    std::string Entry(int n) { return static_cast<LPCTSTR>(TheApp().GetProfileString("Recent File List", Name(n))); }
    // Names are numbered from 1, so Name(1) gives "File1".
    static CString Name(int n)
    {
        CString entry;
        entry.Format("File%d", n);
        return entry;
    }
    // The File popup with the recent-file item where a program's menu has it.
    HMENU MakeFileMenu()
    {
        HMENU popup = CreatePopupMenu();
        AppendMenu(popup, MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenu(popup, MF_STRING, ID_APP_EXIT, "E&xit");
        return popup;
    }
    // WM_INITMENUPOPUP makes the frame run the update handlers, which rewrite the recent-file
    // items before they are read back by position. A separator reads as an empty string, and
    // labels longer than the 128-byte buffer are cut short.
    std::vector<std::string> Items(HMENU popup)
    {
        SendMessage(mainHwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        std::vector<std::string> items;
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            char text[128] = {};
            GetMenuString(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
            items.push_back(std::string(text) + ((state & MF_GRAYED) ? " (grey)" : ""));
        }
        return items;
    }

    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
};

TEST_F(RecentFilesTest, OpenedFilesGoToTheTopAndTheRegistryKeepsThem)
{
    FramesApp& app = TheApp();
    // With room for only two entries, opening a, b and c leaves c then b; a falls off the end.
    app.LoadStdProfileSettings(2);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    for (const char* name : {"a.qry", "b.qry", "c.qry"})
        ASSERT_NE(app.OpenDocumentFile((CurrentFolder() + "/" + name).c_str()), nullptr) << name;
    CRecentFileList& list = *app.m_pRecentFileList;
    EXPECT_EQ(std::string(list[0]), CurrentFolder() + "/c.qry");
    EXPECT_EQ(std::string(list[1]), CurrentFolder() + "/b.qry");
    // A name given relative to the current folder is kept whole, and an entry
    // already listed moves up rather than twice.
    app.AddToRecentFileList("b.qry");
    EXPECT_EQ(std::string(list[0]), CurrentFolder() + "/b.qry");
    EXPECT_EQ(std::string(list[1]), CurrentFolder() + "/c.qry");

    // Only the two listed entries are written, so File3 stays empty.
    app.SaveStdProfileSettings();
    EXPECT_EQ(Entry(1), CurrentFolder() + "/b.qry");
    EXPECT_EQ(Entry(2), CurrentFolder() + "/c.qry");
    EXPECT_EQ(Entry(3), "");

    // The next run reads them back.
    app.LoadStdProfileSettings(4);
    EXPECT_EQ(std::string((*app.m_pRecentFileList)[0]), CurrentFolder() + "/b.qry");
    EXPECT_EQ(std::string((*app.m_pRecentFileList)[1]), CurrentFolder() + "/c.qry");
    EXPECT_EQ(std::string((*app.m_pRecentFileList)[2]), "");
}

TEST_F(RecentFilesTest, TheMenuShowsNumberedNamesAndGreysAnEmptyList)
{
    FramesApp& app = TheApp();
    app.LoadStdProfileSettings(4);
    HMENU popup = MakeFileMenu();
    // With nothing listed, the placeholder stays and is greyed.
    EXPECT_EQ(Items(popup), (std::vector<std::string>{"Recent File (grey)", "", "E&xit"}));

    app.AddToRecentFileList((CurrentFolder() + "/a.qry").c_str());
    app.AddToRecentFileList("/elsewhere/with a long folder name/deeper/R&D.qry");
    app.AddToRecentFileList((CurrentFolder() + "/b.qry").c_str());
    // Newest comes first, and each label gets an &-numbered mnemonic. Files in the current folder
    // show only their name. The long path keeps its first and last folders around "...", and its &
    // is doubled so it is not read as a mnemonic.
    EXPECT_EQ(Items(popup), (std::vector<std::string>{"&1 b.qry",
                                                      "&2 /elsewhere/.../deeper/R&&D.qry", "&3 a.qry", "", "E&xit"}));

    // Emptied again: the placeholder comes back and no stale item stays.
    for (int i = 0; i < 3; ++i)
        app.m_pRecentFileList->Remove(0);
    EXPECT_EQ(Items(popup), (std::vector<std::string>{"Recent File (grey)", "", "E&xit"}));
    DestroyMenu(popup);
}

// Paths are shortened to thirty characters, however many bytes a character
// takes: a name with accents keeps as much of its folder as the same name
// without them.
TEST_F(RecentFilesTest, LongPathsAreShortenedByCharactersNotBytes)
{
    // Worked numbers: the first path has 49 characters, and its shortened form "/tmp/.../x/Cafe
    // naive ete.sql" has 29. In the fourth case, 5 + 5 + 1 + 19 characters make exactly 30, though
    // more bytes, so it is not shortened. The last name alone has 33 characters, more than the
    // limit, so no folder is kept.
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/tmp/a long folder name here/x/Cafe naive ete.sql", "/tmp/.../x/Cafe naive ete.sql"},
        {"/tmp/a long folder name here/x/Caf\xC3\xA9 na\xC3\xAFve \xC3\xA9t\xC3\xA9.sql",
         "/tmp/.../x/Caf\xC3\xA9 na\xC3\xAFve \xC3\xA9t\xC3\xA9.sql"},
        {"/tmp/a long folder name here/\xC3\xA9\xC3\xA9/\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9 "
         "\xC3\xA9t\xC3\xA9.sql",
         "/tmp/.../\xC3\xA9\xC3\xA9/\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9.sql"},
        // Thirty characters whole are shown whole.
        {"/tmp/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9/abcdefghijklmno.sql",
         "/tmp/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9/abcdefghijklmno.sql"},
        // A name too long to share the line with a folder is shown alone.
        {"/tmp/folder/Caf\xC3\xA9 na\xC3\xAFve \xC3\xA9t\xC3\xA9 and more words.sql",
         "Caf\xC3\xA9 na\xC3\xAFve \xC3\xA9t\xC3\xA9 and more words.sql"},
    };
    FramesApp& app = TheApp();
    app.LoadStdProfileSettings(4);
    HMENU popup = MakeFileMenu();
    // Each added path goes to the top, so item 0 is always the case just added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        app.AddToRecentFileList(c.path);
        EXPECT_EQ(Items(popup)[0], std::string("&1 ") + c.shown);
    }
    DestroyMenu(popup);
}

// A toolbar button or any other item without a menu gets the same state
// from the update: grey with an empty list, enabled with a file listed.
TEST_F(RecentFilesTest, WithoutAMenuTheItemIsGreyUntilAFileIsListed)
{
    // Stands in for a menu item or control and records what the update handler asks for. Setting
    // m_bEnableChanged marks that a handler answered, so DoUpdate does not apply its own enable
    // state on top.
    struct Probe : CCmdUI {
        void Enable(BOOL bOn) override
        {
            enabled = bOn;
            m_bEnableChanged = TRUE;
        }
        // Starts enabled, so only an explicit Enable(FALSE) passes the grey checks.
        BOOL enabled = TRUE;
    };
    FramesApp& app = TheApp();
    // Size 0 gives no list at all and size 4 gives an empty one; both must grey the item.
    for (const UINT size : {0u, 4u}) {
        SCOPED_TRACE(size);
        app.LoadStdProfileSettings(size);
        Probe probe;
        probe.m_nID = ID_FILE_MRU_FILE1;
        // TRUE asks DoUpdate to disable the item if no handler takes it.
        probe.DoUpdate(main, TRUE);
        EXPECT_FALSE(probe.enabled);
    }
    app.AddToRecentFileList((CurrentFolder() + "/a.qry").c_str());
    Probe probe;
    probe.m_nID = ID_FILE_MRU_FILE1;
    probe.DoUpdate(main, TRUE);
    EXPECT_TRUE(probe.enabled);
}

TEST_F(RecentFilesTest, ARecentItemOpensItsFileAndAMissingFileLeavesTheList)
{
    FramesApp& app = TheApp();
    app.LoadStdProfileSettings(4);
    app.AddToRecentFileList((CurrentFolder() + "/a.qry").c_str());
    app.AddToRecentFileList((CurrentFolder() + "/gone.qry").c_str());
    // The list now reads b, gone, a, so FILE3 names a.qry.
    app.AddToRecentFileList((CurrentFolder() + "/b.qry").c_str());

    // Opening a.qry moves it to the top, giving a, b, gone, so the next FILE3 names gone.qry.
    SendMessage(mainHwnd, WM_COMMAND, ID_FILE_MRU_FILE3, 0);
    ASSERT_EQ(app.GetOpenDocumentCount(), 1);
    EXPECT_EQ(std::string((*app.m_pRecentFileList)[0]), CurrentFolder() + "/a.qry");

    // gone.qry is now second.
    SendMessage(mainHwnd, WM_COMMAND, ID_FILE_MRU_FILE3, 0);
    // The failed open removes gone.qry, leaving the third slot empty, opening no document and
    // raising one prompt.
    EXPECT_EQ(std::string((*app.m_pRecentFileList)[2]), "");
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    EXPECT_EQ(app.prompts.size(), 1u);
}

// Files dropped on a main window that accepts them open as File > Open opens
// them, each in its own document, and go to the top of the recent list.
TEST_F(RecentFilesTest, FilesDroppedOnTheMainWindowOpenAsTheirDocuments)
{
    FramesApp& app = TheApp();
    app.LoadStdProfileSettings(4);
    // Drops reach the frame only after it accepts files, and the window is shown and pumped so the
    // drop point lies on it.
    DragAcceptFiles(mainHwnd, TRUE);
    main->ShowWindow(SW_SHOW);
    tw::mfc::frames_test::PumpThroughApp();
    RECT client{};
    GetClientRect(mainHwnd, &client);
    POINT at{client.right / 2, client.bottom / 2};
    ClientToScreen(mainHwnd, &at);
    tw::display::InputInjector input;
    input.DropFiles(at.x, at.y, {CurrentFolder() + "/a.qry", CurrentFolder() + "/b.qry"});
    tw::mfc::frames_test::PumpThroughApp();
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);
    // a then b are opened in drop order, so b ends on top.
    EXPECT_EQ(std::string((*app.m_pRecentFileList)[0]), CurrentFolder() + "/b.qry");
    EXPECT_EQ(std::string((*app.m_pRecentFileList)[1]), CurrentFolder() + "/a.qry");
}

TEST_F(RecentFilesTest, NoListMeansTheItemIsGreyAndSizesAreCapped)
{
    FramesApp& app = TheApp();
    app.LoadStdProfileSettings(0);
    EXPECT_EQ(app.m_pRecentFileList, nullptr);
    HMENU popup = MakeFileMenu();
    EXPECT_EQ(Items(popup)[0], "Recent File (grey)");
    DestroyMenu(popup);
    app.LoadStdProfileSettings(40);
    // A requested size of 40 is capped at 16.
    EXPECT_EQ(app.m_pRecentFileList->GetSize(), 16);
}

// One parse case: name becomes the test-name suffix, and command is compared as an int with the
// parsed shell command.
struct CommandLineCase {
    const char* name;
    const char* line;
    int command;
    const char* fileName;
    bool embedded;
    bool automated;
};

class CommandLineParsing : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineParsing, GivesTheShellCommand)
{
    const CommandLineCase& c = GetParam();
    FramesApp& app = TheApp();
    // The line is copied into a writable local buffer for the parse. The app's pointer to it is
    // cleared right after, so it does not outlive the buffer.
    std::string line = c.line;
    app.m_lpCmdLine = line.data();
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    app.m_lpCmdLine = nullptr;
    EXPECT_EQ(static_cast<int>(info.m_nShellCommand), c.command);
    EXPECT_EQ(std::string(info.m_strFileName), c.fileName);
    EXPECT_EQ(info.m_bRunEmbedded != FALSE, c.embedded);
    EXPECT_EQ(info.m_bRunAutomated != FALSE, c.automated);
}

// Each instance is named from its case name, so names must stay unique and usable as test names.
// "/p report.sql" shows a switch taking the following word as its file.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineParsing,
    ::testing::Values(
        CommandLineCase{"Empty", "", CCommandLineInfo::FileNew, "", false, false},
        CommandLineCase{"File", "query.sql", CCommandLineInfo::FileOpen, "query.sql", false, false},
        // An absolute path is a file here, not a switch.
        CommandLineCase{"AbsolutePath", "/home/me/query.sql", CCommandLineInfo::FileOpen, "/home/me/query.sql",
                        false, false},
        CommandLineCase{"QuotedBlanks", "\"my query.sql\"", CCommandLineInfo::FileOpen, "my query.sql", false,
                        false},
        CommandLineCase{"EmbeddingAlone", "/Embedding", CCommandLineInfo::FileNew, "", true, false},
        CommandLineCase{"DashSwitch", "-embedding", CCommandLineInfo::FileNew, "", true, false},
        CommandLineCase{"Automation", "/Automation", CCommandLineInfo::FileNew, "", false, true},
        CommandLineCase{"Dde", "/dde", CCommandLineInfo::FileDDE, "", false, false},
        CommandLineCase{"Print", "/p report.sql", CCommandLineInfo::FilePrint, "report.sql", false, false},
        CommandLineCase{"Unregister", "/Unregserver", CCommandLineInfo::AppUnregister, "", false, false},
        CommandLineCase{"Register", "/Register", CCommandLineInfo::AppRegister, "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineJoining, ArgumentsComeBackAsTheyWere)
{
    // Covers an empty argument, an embedded quote, a trailing backslash, a backslash before a
    // quote, a leading slash and a tab. Each must survive joining and splitting unchanged.
    const char* const argv[] = {"tarnwick", "plain",   "with blank", "",        "quote\"inside",
                                "trail\\", "a\\\"b", "/abs/path", "tab\there"};
    const int argc = static_cast<int>(std::size(argv));
    const CString line = tw::mfc::JoinCommandLine(argc, argv);
    const std::vector<CString> back = tw::mfc::SplitCommandLine(line);
    // argv[0] is not returned, so the split gives argc - 1 arguments.
    ASSERT_EQ(back.size(), static_cast<size_t>(argc - 1)) << static_cast<LPCTSTR>(line);
    for (int i = 1; i < argc; ++i)
        EXPECT_EQ(std::string(back[static_cast<size_t>(i - 1)]), argv[i]) << static_cast<LPCTSTR>(line);
}

TEST_F(RecentFilesTest, ShellRegistrationWritesNothing)
{
    FramesApp& app = TheApp();
    app.EnableShellOpen();
    // After enabling and registering, neither the extension key nor the type key exists under
    // HKEY_CLASSES_ROOT.
    app.RegisterShellFileTypes(TRUE);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyEx(HKEY_CLASSES_ROOT, ".qry", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_NE(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Test.Query", 0, KEY_READ, &key), ERROR_SUCCESS);
    app.UnregisterShellFileTypes();
}

TEST_F(RecentFilesTest, ShellCommandsOpenPrintOrDoNothing)
{
    FramesApp& app = TheApp();
    CCommandLineInfo open;
    open.m_nShellCommand = CCommandLineInfo::FileOpen;
    open.m_strFileName = (CurrentFolder() + "/a.qry").c_str();
    // An existing file opens one document; a missing one makes the command return false.
    EXPECT_TRUE(app.ProcessShellCommand(open));
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);

    open.m_strFileName = (CurrentFolder() + "/missing.qry").c_str();
    EXPECT_FALSE(app.ProcessShellCommand(open));

    // A default-constructed command opens a new document, bringing the count to 2.
    CCommandLineInfo fresh;
    EXPECT_TRUE(app.ProcessShellCommand(fresh));
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);

    // DDE and nothing succeed without opening anything, while register and unregister return
    // false; the count stays 2 throughout.
    for (auto command : {CCommandLineInfo::FileDDE, CCommandLineInfo::FileNothing}) {
        CCommandLineInfo quiet;
        quiet.m_nShellCommand = command;
        EXPECT_TRUE(app.ProcessShellCommand(quiet));
    }
    for (auto command : {CCommandLineInfo::AppRegister, CCommandLineInfo::AppUnregister}) {
        CCommandLineInfo registration;
        registration.m_nShellCommand = command;
        EXPECT_FALSE(app.ProcessShellCommand(registration));
    }
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);

    // Printing prints from the file's view and closes it again.
    RecentView::printCommands = 0;
    CCommandLineInfo print;
    print.m_nShellCommand = CCommandLineInfo::FilePrint;
    print.m_strFileName = (CurrentFolder() + "/c.qry").c_str();
    // Printing opens c.qry, sends one direct-print command to its view and closes it again, so the
    // count is unchanged even though the call returns false.
    EXPECT_FALSE(app.ProcessShellCommand(print));
    EXPECT_EQ(RecentView::printCommands, 1);
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);
    // m_nCmdShow belongs to the app and persists across tests, so it is set back to SW_SHOWNORMAL
    // here.
    app.m_nCmdShow = SW_SHOWNORMAL;
}

}  // namespace
