// Query windows opened from the main window: through the profile loader and
// the logon dialog, counted, titled and limited; the Session commands that
// reach them.
#include <filesystem>
#include <algorithm>
#include <cstdio>
#include <fstream>

#include <map>

#include "platform/mfc/CDocument.h"
#include "platform/win32/kernel/Files.h"
#include "session/ChildFrame.h"
#include "session/LogonIds.h"
#include "session/ProfileFile.h"
#include "tests/session/ProfileFileRows.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "tests/support/window/PaintCounts.h"
#include "ui/commandbars/KtvPToolBar.h"

namespace {

constexpr const char* kEmbeddedSample =
    "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=TarnSample;Data Source=(embedded)";

// Message boxes carry the program's name, or "Error" without one.
std::string BoxCaption()
{
    const CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_pszAppName != nullptr ? pApp->m_pszAppName : "Error";
}

// A hook on the windows the test's thread makes, for as long as the object
// lives; T::Hook reaches the object as s_self.
template <class T>
class CbtHookOf {
protected:
    CbtHookOf()
    {
        s_self = static_cast<T*>(this);
        m_hook = ::SetWindowsHookEx(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CbtHookOf()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }
    CbtHookOf(const CbtHookOf&) = delete;
    CbtHookOf& operator=(const CbtHookOf&) = delete;
    static inline T* s_self = nullptr;
    // The logon dialog's user-menu button, made once the dialog's other controls are.
    static bool IsLogonUserMenu(const CREATESTRUCT& create)
    {
        return (create.style & WS_CHILD) && reinterpret_cast<UINT_PTR>(create.hMenu) == IDC_TW_LOGON_USER_MENU &&
               create.lpszClass != nullptr && std::string(create.lpszClass) == "Button";
    }
    static bool IsMessageBox(const CREATESTRUCT& create)
    {
        return !(create.style & WS_CHILD) && create.lpszName && std::string(create.lpszName) == BoxCaption();
    }

private:
    // Each window made goes to T::Made, with the window and how it is made.
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_CREATEWND && s_self != nullptr)
            s_self->Made(reinterpret_cast<HWND>(wParam), *reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs);
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    HHOOK m_hook = nullptr;
};

// Answers every logon dialog as it opens (Connect or Cancel) and every
// message box with No, Cancel or OK, keeping count of both and the message texts.
class LogonAnswers : public CbtHookOf<LogonAnswers> {
    friend class CbtHookOf<LogonAnswers>;

public:
    explicit LogonAnswers(int nAnswer) : answer(nAnswer) {}
    // Connect or Cancel for the next logon dialogs.
    int answer;
    int logons = 0;
    int profileDialogs = 0;
    std::vector<std::string> messages;

private:
    void Made(HWND hWnd, const CREATESTRUCT& create)
    {
        const auto id = reinterpret_cast<UINT_PTR>(create.hMenu);
        if (IsLogonUserMenu(create)) {
            logons++;
            ::PostMessage(create.hwndParent, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        } else if ((create.style & WS_CHILD) && id == IDC_TW_PROFILE_LIST) {
            profileDialogs++;
            ::PostMessage(create.hwndParent, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        } else if (IsMessageBox(create)) {
            // No, or else Cancel, or else OK: whichever the box offers first.
            for (int nAnswer : {IDNO, IDCANCEL})
                ::PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(nAnswer, BN_CLICKED), 0);
            lastBox = hWnd;
        } else if ((create.style & WS_CHILD) && create.hwndParent == lastBox && create.lpszName &&
                   *create.lpszName && std::string(create.lpszClass ? create.lpszClass : "") != "Button") {
            messages.emplace_back(create.lpszName);
        }
    }
    HWND lastBox = nullptr;
};

class MainFrameLogonTest : public tw::test::MainWindowTest {
protected:
    void BeforeStart() override
    {
        // Each test starts with no profile file and no copy an earlier test
        // set aside (a second one would be ProData.dat.bad.2).
        const std::filesystem::path file(tw::MapPath(kProfileFile));
        std::filesystem::remove(file);
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
            if (entry.path().filename().string().rfind(file.filename().string() + ".bad", 0) == 0)
                std::filesystem::remove_all(entry.path());
        }
    }
    void TearDown() override
    {
        LogonAnswers closing(IDCANCEL);
        if (frame != nullptr && frame->GetSafeHwnd())
            frame->SendMessage(WM_COMMAND, 32842);
        Pump();
        MainWindowTest::TearDown();
    }
    // The command as a menu or key sends it, and the loop run.
    void Command(UINT nID)
    {
        frame->SendMessage(WM_COMMAND, nID);
        Pump();
    }
    CChildFrame* ActiveQueryWindow() { return dynamic_cast<CChildFrame*>(frame->MDIGetActive()); }
    enum class Close { CtrlF4, TabCloseButton };
    // The window in front closed as a user closes it, through the program's own
    // loop, whose accelerators turn the keys into the command.
    void CloseActiveQueryWindow(Close close)
    {
        if (close == Close::TabCloseButton) {
            CWnd& button = frame->m_wndClientArea.GetMDITabs().m_btnClose;
            ASSERT_TRUE(button.IsWindowVisible());
            CRect rect;
            button.GetClientRect(rect);
            Click(button.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
        } else {
            input.KeyDown(VK_CONTROL);
            input.KeyStroke(VK_F4);
            input.KeyUp(VK_CONTROL);
        }
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
        }
        Pump();
    }
    std::string ActiveTitle()
    {
        CChildFrame* pWindow = ActiveQueryWindow();
        return pWindow ? std::string(pWindow->GetActiveDocument()->GetTitle()) : std::string();
    }
    // The number of the active untitled window: the count runs for the whole process.
    int UntitledNumber()
    {
        int number = 0;
        char tail[32] = {};
        const std::string title = ActiveTitle();
        if (std::sscanf(title.c_str(), "(embedded) - Untitled_%d%31[^\n]", &number, tail) != 2 ||
            std::string(tail) != " - (New Query)")
            ADD_FAILURE() << "not an untitled window's title: " << title;
        return number;
    }
    std::string CountPane()
    {
        Pump();
        return static_cast<LPCTSTR>(frame->m_strConnCountText);
    }
    static void WriteProfiles(const std::vector<CProfileRow>& rows) { logontest::WriteProfileRows(rows); }
    static CProfileRow Row(const char* nick, const char* database, BOOL bAuto, BOOL bDefault, BOOL bLock,
                           BOOL bIdentified = TRUE)
    {
        CProfileRow row;
        row.m_NickName = nick;
        row.m_ServerName = "(embedded)";
        row.m_DatabaseName = database;
        row.m_Identified = bIdentified;
        row.m_UserName = bIdentified ? "" : "sa";
        row.m_AutoConn = bAuto;
        row.m_Default = bDefault;
        row.m_Lock = bLock;
        return row;
    }
};

TEST_F(MainFrameLogonTest, NewQueryWindowLogsOnThroughThePresetDialogAndCountsTheWindow)
{
    LogonAnswers answers(IDOK);
    Command(57600);
    EXPECT_EQ(1, answers.logons);
    for (const std::string& text : answers.messages)
        ADD_FAILURE() << text;
    CChildFrame* pWindow = ActiveQueryWindow();
    ASSERT_NE(nullptr, pWindow);
    EXPECT_STREQ(kEmbeddedSample, pWindow->m_strConnectString);
    EXPECT_GE(UntitledNumber(), 1);
    EXPECT_EQ("Total # of connections: 1", CountPane());
    EXPECT_EQ(1, frame->GetQueryWindowCount());
    EXPECT_STREQ("Embedded", frame->m_strProfileNickName);
    EXPECT_EQ(0, frame->m_bSavePassword);
}

TEST_F(MainFrameLogonTest, UntitledNumbersKeepRisingAndACancelledLogonLeavesNoWindow)
{
    LogonAnswers answers(IDOK);
    Command(57600);
    const int first = UntitledNumber();
    // From a connected window the new one shares its connection: no logon.
    Command(57600);
    EXPECT_EQ(first + 1, UntitledNumber());
    EXPECT_EQ(1, answers.logons);
    Command(32841);  // Disconnect closes the active one.
    EXPECT_EQ(1, frame->GetQueryWindowCount());
    Command(32841);
    EXPECT_EQ(0, frame->GetQueryWindowCount());
    answers.answer = IDCANCEL;
    Command(57600);
    EXPECT_EQ(2, answers.logons);
    EXPECT_EQ(0, frame->GetQueryWindowCount());
    // Nothing is being connected any more: the status bar does not say so.
    char paneZero[256] = {};
    ::GetWindowText(frame->m_wndStatusBar.GetSafeHwnd(), paneZero, sizeof paneZero);
    EXPECT_STRNE(paneZero, "Establishing new connection...");
    answers.answer = IDOK;
    Command(57600);
    EXPECT_EQ(first + 2, UntitledNumber()) << "closed windows keep their numbers; a cancelled one took none";
    Command(32842);
    EXPECT_EQ(0, frame->GetQueryWindowCount());
    EXPECT_EQ("Total # of connections: 0", CountPane());
}

// The docked panes (object tree, Output, Snippets), their sliders and the
// bars' docks: every window of the main frame outside the document area, the
// status bar and the toolbars, whose buttons follow the active window.
std::vector<HWND> DockedPaneWindows(CMainFrame* pFrame)
{
    struct Walk {
        HWND hwndFrame;
        std::vector<HWND> outside;
        std::vector<HWND> panes;
        bool IsPane(HWND hwnd) const
        {
            for (HWND x = hwnd; x != nullptr && x != hwndFrame; x = ::GetParent(x)) {
                if (std::find(outside.begin(), outside.end(), x) != outside.end())
                    return false;
                CWnd* pWnd = CWnd::FromHandlePermanent(x);
                if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPToolBar)))
                    return false;
            }
            return ::IsWindowVisible(hwnd) != FALSE;
        }
    } walk{pFrame->GetSafeHwnd(),
           {pFrame->m_hWndMDIClient, pFrame->m_wndClientArea.GetMDITabs().GetSafeHwnd(),
            pFrame->m_wndStatusBar.GetSafeHwnd()},
           {}};
    ::EnumChildWindows(
        walk.hwndFrame,
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            auto* pWalk = reinterpret_cast<Walk*>(lParam);
            if (pWalk->IsPane(hwnd))
                pWalk->panes.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    return walk.panes;
}

std::map<HWND, CRect> ScreenRects(const std::vector<HWND>& windows)
{
    std::map<HWND, CRect> rects;
    for (HWND hwnd : windows)
        ::GetWindowRect(hwnd, &rects[hwnd]);
    return rects;
}

TEST_F(MainFrameLogonTest, CtrlNPaintsTheDocumentAreaOnceAndNoDockedPaneThatStayedWhereItWas)
{
    LogonAnswers answers(IDOK);
    Command(57600);
    ASSERT_NE(nullptr, ActiveQueryWindow());
    const std::vector<HWND> panes = DockedPaneWindows(frame);
    ASSERT_GE(panes.size(), 6u) << "the object tree, Output and Snippets with their contents";
    // With one window open and with two: the new one comes in front of the last.
    for (int nOpen = 1; nOpen <= 2; nOpen++) {
        const std::map<HWND, CRect> before = ScreenRects(panes);
        std::vector<HWND> watched = panes;
        watched.push_back(frame->m_hWndMDIClient);
        CChildFrame* pLast = ActiveQueryWindow();
        int nPaints = 0;
        {
            tw::test::PaintCounts paints(watched);
            input.KeyDown(VK_CONTROL);
            input.KeyStroke('N');
            input.KeyUp(VK_CONTROL);
            // Through the program's own loop, whose accelerators turn the keys into the command.
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
            }
            Pump();
            ASSERT_NE(pLast, ActiveQueryWindow()) << "Ctrl+N opened no window";
            EXPECT_EQ(nOpen + 1, frame->GetQueryWindowCount());
            EXPECT_EQ(1, paints.Of(frame->m_hWndMDIClient)) << "the document area, with " << nOpen << " open";
            const std::map<HWND, CRect> after = ScreenRects(panes);
            for (HWND hwnd : panes) {
                if (after.at(hwnd) != before.at(hwnd))
                    continue;
                nPaints += paints.Of(hwnd);
                char szClass[64] = {};
                char szText[64] = {};
                ::GetClassName(hwnd, szClass, sizeof szClass);
                ::GetWindowText(hwnd, szText, sizeof szText);
                EXPECT_EQ(0, paints.Of(hwnd)) << szClass << " \"" << szText << "\", with " << nOpen << " open";
            }
        }
        EXPECT_EQ(0, nPaints);
    }
    EXPECT_EQ(1, answers.logons) << "Ctrl+N shares the connection of the window it is pressed in";
}

TEST_F(MainFrameLogonTest, ProfileLoaderTakesTheFirstUnlockedAutoOrDefaultRow)
{
    struct Case {
        const char* name;
        std::vector<CProfileRow> rows;
        int logons;
        const char* connection;
        const char* nickname;
        int savePassword;
    };
    const Case cases[] = {
        {"locked first, auto-connect second",
         {Row("locked", "master", TRUE, FALSE, TRUE), Row("auto", "TarnSample", TRUE, FALSE, FALSE)}, 0,
         kEmbeddedSample, "auto", 0},
        {"server login auto-connect keeps an empty database",
         {Row("sql", "", TRUE, FALSE, FALSE, FALSE)}, 0,
         "Provider=SQLOLEDB.1;User ID=sa;Password=;Initial Catalog=;Data Source=(embedded)", "sql", 1},
        {"default before auto-connect opens the dialog preset",
         {Row("default", "master", FALSE, TRUE, FALSE), Row("auto", "TarnSample", TRUE, FALSE, FALSE)}, 1,
         "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=master;Data Source=(embedded)", "default", 0},
        // Unpreset, the dialog recalls the first nickname in its sorted list, a locked one too.
        {"no row decides", {Row("plain", "master", FALSE, FALSE, FALSE), Row("locked", "x", TRUE, TRUE, TRUE)}, 1,
         "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=x;Data Source=(embedded)", "locked", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfiles(c.rows);
        LogonAnswers answers(IDOK);
        const CString connection = frame->LoadConnectionProfile();
        EXPECT_EQ(c.logons, answers.logons);
        EXPECT_STREQ(c.connection, connection);
        EXPECT_STREQ(c.nickname, frame->m_strProfileNickName);
        EXPECT_EQ(c.savePassword, frame->m_bSavePassword);
    }
}

TEST_F(MainFrameLogonTest, DamagedProfileFileIsToldOnceAndTheLogonGoesOn)
{
    std::filesystem::create_directories(std::filesystem::path(tw::MapPath(kProfileFile)).parent_path());
    std::ofstream(tw::MapPath(kProfileFile)) << "damaged";
    LogonAnswers answers(IDOK);
    Command(57600);
    EXPECT_EQ(1, answers.logons);
    ASSERT_EQ(1u, answers.messages.size());
    EXPECT_NE(std::string::npos, answers.messages[0].find("ProData.dat.bad"));
    EXPECT_TRUE(std::filesystem::exists(tw::MapPath(kProfileFileAside)));
    EXPECT_GE(UntitledNumber(), 1);
}

// A folder where the profiles belong is no file: it is set aside whole as
// ProData.dat.bad, told once, and the logon goes on with a fresh file.
TEST_F(MainFrameLogonTest, AProfileFileThatIsNoFileIsSetAsideAndTheLogonGoesOn)
{
    std::filesystem::create_directories(tw::MapPath(kProfileFile));
    LogonAnswers answers(IDCANCEL);
    Command(57600);
    EXPECT_EQ(1, answers.logons);
    EXPECT_EQ(1, std::count_if(answers.messages.begin(), answers.messages.end(), [](const std::string& text) {
                  return text.find("ProData.dat\" could not be read (it is a folder, not a file)") != std::string::npos;
              }));
    EXPECT_EQ(0, frame->GetQueryWindowCount());
    EXPECT_TRUE(std::filesystem::is_directory(tw::MapPath(kProfileFileAside))) << "kept whole beside";
    EXPECT_TRUE(std::filesystem::is_regular_file(tw::MapPath(kProfileFile))) << "made afresh";
    std::filesystem::remove(tw::MapPath(kProfileFileAside));
    std::filesystem::remove(tw::MapPath(kProfileFile));
}

TEST_F(MainFrameLogonTest, The513thWindowIsRefusedWithTheLimitMessage)
{
    // 511 places taken as by open windows, then the last real one and one more.
    std::vector<CString> stand;
    for (int i = 0; i < 511; i++)
        frame->m_QueryFrames.AddTail(reinterpret_cast<CChildFrame*>(&stand));
    LogonAnswers answers(IDOK);
    EXPECT_NE(nullptr, frame->NewQueryWindow(kEmbeddedSample, nullptr, nullptr));
    EXPECT_EQ(0, answers.logons) << "a given connection string needs no logon";
    frame->m_bReuseConnection = TRUE;
    EXPECT_EQ(nullptr, frame->NewQueryWindow(kEmbeddedSample, nullptr, nullptr));
    EXPECT_FALSE(frame->m_bReuseConnection);
    ASSERT_EQ(1u, answers.messages.size());
    EXPECT_EQ("Connection limit reached. You must close some connections before attempting to open any more "
              "connections.",
              answers.messages[0]);
    while (frame->m_QueryFrames.GetCount() > 0 &&
           frame->m_QueryFrames.GetHead() == reinterpret_cast<CChildFrame*>(&stand))
        frame->m_QueryFrames.RemoveHead();
    EXPECT_EQ(1, frame->GetQueryWindowCount());
}

TEST_F(MainFrameLogonTest, ConnectAsksTheLogonAgainAndUserConfigurationOpensTheProfiles)
{
    LogonAnswers answers(IDOK);
    Command(57600);
    Command(32840);
    EXPECT_EQ(2, answers.logons) << "a reused connection still logs on anew";
    EXPECT_FALSE(frame->m_bReuseConnection);
    EXPECT_EQ(2, frame->GetQueryWindowCount());
    Command(32843);
    EXPECT_EQ(1, answers.profileDialogs);
}

// A hook that hands each logon dialog to T::Up once the dialog is up and idle
// (its controls made and filled), and every other window made to T::Other.
template <class T>
class LogonWhenUp : public CbtHookOf<T> {
    friend class CbtHookOf<T>;

private:
    static LRESULT CALLBACK WhenUp(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
    {
        T* self = CbtHookOf<T>::s_self;
        const WNDPROC previous = self->m_previous;
        if (message != WM_KICKIDLE)
            return ::CallWindowProc(previous, hDlg, message, wParam, lParam);
        ::SetWindowLongPtr(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        self->Up(hDlg);
        return ::CallWindowProc(previous, hDlg, message, wParam, lParam);
    }
    void Made(HWND hWnd, const CREATESTRUCT& create)
    {
        if (CbtHookOf<T>::IsLogonUserMenu(create))
            m_previous = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtr(create.hwndParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WhenUp)));
        else
            static_cast<T*>(this)->Other(hWnd, create);
    }
    WNDPROC m_previous = nullptr;
};

// The logon dialog filled in as a user fills it, once it is up: SQL Server
// Authentication as sa with a wrong password the first time; each later time
// what the dialog shows is noted and the logon cancelled. The refusal's box
// is answered Retry.
class RefusedLogon : public LogonWhenUp<RefusedLogon> {
    friend class LogonWhenUp<RefusedLogon>;

public:
    struct Shown {
        bool sqlAuthentication = false;
        std::string user, password, server;
    };
    int logons = 0;
    int boxes = 0;
    std::vector<Shown> again;

private:
    static std::string Text(HWND hDlg, int nID)
    {
        char text[256] = {};
        ::GetDlgItemText(hDlg, nID, text, sizeof text);
        return text;
    }
    void Up(HWND hDlg)
    {
        if (logons++ == 0) {
            ::SendMessage(::GetDlgItem(hDlg, IDC_TW_LOGON_SQL_AUTH), BM_CLICK, 0, 0);
            ::SetDlgItemText(hDlg, IDC_TW_LOGON_USER, "sa");
            ::SetDlgItemText(hDlg, IDC_TW_LOGON_PASSWORD, "wrong");
            ::PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        } else {
            Shown shown;
            shown.sqlAuthentication =
                ::SendMessage(::GetDlgItem(hDlg, IDC_TW_LOGON_SQL_AUTH), BM_GETCHECK, 0, 0) == BST_CHECKED;
            shown.user = Text(hDlg, IDC_TW_LOGON_USER);
            shown.password = Text(hDlg, IDC_TW_LOGON_PASSWORD);
            shown.server = Text(hDlg, IDC_TW_LOGON_SERVER);
            again.push_back(shown);
            ::PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    }
    void Other(HWND hWnd, const CREATESTRUCT& create)
    {
        if (IsMessageBox(create)) {
            boxes++;
            ::PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(IDRETRY, BN_CLICKED), 0);
        }
    }
};

// Retry after the server refused the logon: the dialog comes back as the
// user left it, SQL Server Authentication and the user name kept, only the
// password to type again.
TEST_F(MainFrameLogonTest, RetryAfterARefusedLogonKeepsTheAuthenticationAndTheUser)
{
    RefusedLogon logon;
    Command(57600);
    EXPECT_EQ(2, logon.logons);
    EXPECT_EQ(1, logon.boxes) << "the refusal, answered Retry";
    ASSERT_EQ(1u, logon.again.size());
    EXPECT_TRUE(logon.again[0].sqlAuthentication);
    EXPECT_EQ("sa", logon.again[0].user);
    EXPECT_EQ("", logon.again[0].password);
    EXPECT_EQ("(embedded)", logon.again[0].server);
    EXPECT_EQ(0, frame->GetQueryWindowCount());
}

// Every logon dialog answered Connect with the Initial Catalog typed in as a
// user types it; message boxes answered No, Cancel or OK.
class CatalogLogon : public LogonWhenUp<CatalogLogon> {
    friend class LogonWhenUp<CatalogLogon>;

public:
    explicit CatalogLogon(const char* catalog) : m_catalog(catalog) {}

private:
    void Up(HWND hDlg)
    {
        ::SetDlgItemText(hDlg, IDC_TW_LOGON_DATABASE, m_catalog.c_str());
        ::PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    void Other(HWND hWnd, const CREATESTRUCT& create)
    {
        if (IsMessageBox(create))
            for (int nAnswer : {IDNO, IDCANCEL, IDOK})
                ::PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(nAnswer, BN_CLICKED), 0);
    }
    std::string m_catalog;
};

// Session/Connect from a window in one database opens the new window in the
// Initial Catalog chosen in its logon, not in the other window's database.
TEST_F(MainFrameLogonTest, ConnectOpensTheNewWindowInTheInitialCatalogChosen)
{
    {
        CatalogLogon logon("TarnSample");
        Command(57600);
    }
    ASSERT_NE(ActiveQueryWindow(), nullptr);
    ASSERT_EQ(std::string(ActiveQueryWindow()->m_strCurrentDatabase), "TarnSample");
    CChildFrame* pFirst = ActiveQueryWindow();
    {
        CatalogLogon logon("tempdb");
        Command(32840);
    }
    ASSERT_EQ(2, frame->GetQueryWindowCount());
    ASSERT_NE(ActiveQueryWindow(), pFirst);
    EXPECT_EQ(std::string(ActiveQueryWindow()->m_strCurrentDatabase), "tempdb");
}

}  // namespace

namespace {

class MainFrameAfterLoginTest : public MainFrameLogonTest {};

TEST_F(MainFrameAfterLoginTest, ReadsTheLoginsDefaultDatabaseAndCopiesResultsAsText)
{
    ASSERT_NE(nullptr, frame->m_SQLServer);
    frame->m_SQLServer->PutLoginSecure(VARIANT_TRUE);
    frame->m_SQLServer->Connect("(embedded)", "", "");
    frame->m_strLoginDefaultDatabase = "unchanged";
    frame->m_DBList.RemoveAll();
    frame->AfterLogin();
    EXPECT_STREQ("master", frame->m_strLoginDefaultDatabase);
    EXPECT_FALSE(frame->m_DBList.IsEmpty()) << "the completion lists are built for the login's database";

    struct Case {
        const char* statement;
        long rows;
    };
    for (const Case& c : {Case{"select name, dbid from master..sysdatabases where name = 'master'", 1},
                          Case{"select name, dbid from master..sysdatabases where 1 = 0", 0}}) {
        SCOPED_TRACE(c.statement);
        ADODB::_RecordsetPtr rs("ADODB.Recordset");
        EXPECT_TRUE(frame->QueryResultsToRecordset(frame->m_SQLServer->ExecuteWithResults(c.statement), rs));
        EXPECT_EQ(ADODB::adStateOpen, rs->GetState());
        EXPECT_EQ(2, rs->GetFields()->GetCount());
        EXPECT_EQ(c.rows, rs->GetRecordCount());
        if (c.rows > 0) {
            rs->MoveFirst();
            const _variant_t dbid = rs->GetCollect(1L);
            EXPECT_EQ(VT_BSTR, dbid.vt) << "every field is text";
            EXPECT_STREQ("master", static_cast<LPCTSTR>(static_cast<_bstr_t>(rs->GetCollect(0L))));
        }
    }
    frame->m_SQLServer->DisConnect();
}


// Every window of the main frame outside the document area and its tab
// strip: the docked panes and their contents, the toolbars, the menu bar and
// the status bar.
std::vector<HWND> PanesAndBars(CMainFrame* pFrame)
{
    struct Walk {
        std::vector<HWND> documents;
        std::vector<HWND> found;
    } walk{{pFrame->m_hWndMDIClient, pFrame->m_wndClientArea.GetMDITabs().GetSafeHwnd()}, {}};
    ::EnumChildWindows(
        pFrame->GetSafeHwnd(),
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            auto* pWalk = reinterpret_cast<Walk*>(lParam);
            for (HWND document : pWalk->documents) {
                if (hwnd == document || ::IsChild(document, hwnd))
                    return TRUE;
            }
            if (::IsWindowVisible(hwnd))
                pWalk->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    return walk.found;
}

TEST_F(MainFrameLogonTest, ClosingAQueryWindowPaintsNoPaneOrBarThatStayedWhereItWas)
{
    LogonAnswers answers(IDOK);
    for (int i = 0; i < 3; i++)
        Command(57600);
    ASSERT_EQ(3, frame->GetQueryWindowCount());
    // The window in front closed, the next one comes in front maximised; then the last one.
    for (const Close close : {Close::CtrlF4, Close::TabCloseButton, Close::CtrlF4}) {
        const int nOpen = frame->GetQueryWindowCount();
        const std::vector<HWND> watched = PanesAndBars(frame);
        ASSERT_GE(watched.size(), 12u) << "the panes, the toolbars, the menu bar and the status bar";
        const std::map<HWND, CRect> before = ScreenRects(watched);
        CChildFrame* pClosed = ActiveQueryWindow();
        ASSERT_NE(nullptr, pClosed);
        std::vector<HWND> withDocuments = watched;
        withDocuments.push_back(frame->m_hWndMDIClient);
        tw::test::PaintCounts paints(withDocuments);
        ASSERT_NO_FATAL_FAILURE(CloseActiveQueryWindow(close));
        ASSERT_EQ(nOpen - 1, frame->GetQueryWindowCount()) << "closed with " << nOpen << " open";
        if (nOpen > 1) {
            ASSERT_NE(nullptr, ActiveQueryWindow());
            EXPECT_NE(pClosed, ActiveQueryWindow());
            EXPECT_EQ(1, paints.Of(frame->m_hWndMDIClient)) << "the document area, closed with " << nOpen << " open";
        }
        const std::map<HWND, CRect> after = ScreenRects(watched);
        int nStayed = 0;
        for (HWND hwnd : watched) {
            if (after.at(hwnd) != before.at(hwnd))
                continue;
            nStayed++;
            char szClass[64] = {};
            char szText[64] = {};
            ::GetClassName(hwnd, szClass, sizeof szClass);
            ::GetWindowText(hwnd, szText, sizeof szText);
            // The last one gone, the menu bar loses the child's buttons and the
            // query commands go grey: those two bars are drawn again, once.
            const std::string text = szText;
            const bool bChanged = nOpen == 1 && (text == "Menu Bar" || text == "Query(execute sql) Toolbar");
            EXPECT_GE(bChanged ? 1 : 0, paints.Of(hwnd))
                << szClass << " \"" << szText << "\", closed with " << nOpen << " open";
        }
        EXPECT_GE(nStayed, 3) << "closed with " << nOpen << " open";
    }
}

// A window and its shown descendants.
std::vector<HWND> WindowAndShownDescendants(HWND hwnd)
{
    std::vector<HWND> found{hwnd};
    ::EnumChildWindows(
        hwnd,
        [](HWND child, LPARAM lParam) -> BOOL {
            if (::IsWindowVisible(child))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Closing the window in front brings the next one in front, maximised over
// the rest: the query window it covers, the main window under its bars and
// the document area paint nothing, and the tab strip paints its new tabs once.
TEST_F(MainFrameLogonTest, ClosingAQueryWindowPaintsNothingTheNextMaximisedOneCovers)
{
    LogonAnswers answers(IDOK);
    for (int i = 0; i < 4; i++)
        Command(57600);
    ASSERT_EQ(4, frame->GetQueryWindowCount());
    for (const Close close : {Close::CtrlF4, Close::TabCloseButton}) {
        const int nOpen = frame->GetQueryWindowCount();
        CChildFrame* pClosed = ActiveQueryWindow();
        ASSERT_NE(nullptr, pClosed);
        // The windows behind the one closed, the next in front first.
        std::vector<HWND> behind;
        for (HWND hwnd = ::GetWindow(pClosed->GetSafeHwnd(), GW_HWNDNEXT); hwnd != nullptr;
             hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
            if (::IsWindowVisible(hwnd))
                behind.push_back(hwnd);
        }
        ASSERT_EQ(static_cast<size_t>(nOpen - 1), behind.size());
        std::vector<HWND> covered;
        for (size_t i = 1; i < behind.size(); i++) {
            const std::vector<HWND> each = WindowAndShownDescendants(behind[i]);
            covered.insert(covered.end(), each.begin(), each.end());
        }
        ASSERT_GE(covered.size(), 4u);
        HWND hwndTabs = frame->m_wndClientArea.GetMDITabs().GetSafeHwnd();
        std::vector<HWND> watched = covered;
        watched.push_back(frame->GetSafeHwnd());
        watched.push_back(hwndTabs);
        tw::test::PaintCounts paints(watched);
        ASSERT_NO_FATAL_FAILURE(CloseActiveQueryWindow(close));
        ASSERT_EQ(nOpen - 1, frame->GetQueryWindowCount());
        ASSERT_EQ(behind[0], ActiveQueryWindow()->GetSafeHwnd());
        ASSERT_TRUE(ActiveQueryWindow()->IsZoomed());
        EXPECT_EQ(0, paints.Of(frame->GetSafeHwnd())) << "the main window, closed with " << nOpen << " open";
        EXPECT_EQ(1, paints.Of(hwndTabs)) << "the tab strip, closed with " << nOpen << " open";
        for (HWND hwnd : covered) {
            char szClass[64] = {};
            ::GetClassName(hwnd, szClass, sizeof szClass);
            EXPECT_EQ(0, paints.Of(hwnd)) << szClass << ", covered, closed with " << nOpen << " open";
        }
    }
}

}  // namespace
