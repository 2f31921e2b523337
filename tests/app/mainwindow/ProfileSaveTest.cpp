// A logon through the dialog keeps the connection as a profile, named after
// the nickname typed (or the next "My-Query-<n>"), once per server, database
// and login; and the main window's server-management object logs in there.
#include <filesystem>
#include <memory>

#include "app/MainFrame.h"
#include "session/VelQryViews.h"
#include "sqleditor/CustomerCommandEditCtrl.h"
#include "tests/app/mainwindow/StartupFixture.h"
#include "tests/explorer/TreePath.h"
#include "tests/session/FileSizeLimit.h"
#include "tests/session/ProfileFileRows.h"

namespace tw::test {
namespace {

class ProfileSaveTest : public StartupTest {
protected:
    void BeforeStart() override
    {
        logonAnswer = IDCANCEL;  // the start-up's own logon is not the one tested
        StartupTest::BeforeStart();
    }
    void SetUp() override
    {
        StartupTest::SetUp();
        logonAnswer = IDOK;  // the logons the test opens connect
    }
    // The logon's fields as the user types them, then Enter.
    void AnswerLogon(CConnectDlg& dlg) override
    {
        ::SetDlgItemText(dlg.GetSafeHwnd(), IDC_TW_LOGON_NICKNAME, typedNickname);
        ::SetDlgItemText(dlg.GetSafeHwnd(), IDC_TW_LOGON_DATABASE, typedDatabase);
        if (*typedUser != '\0')
            ::SetDlgItemText(dlg.GetSafeHwnd(), IDC_TW_LOGON_USER, typedUser);
        // From Enter on, until the test lets go, no file can grow.
        if (limitWritesAfterLogon)
            writeLimit = std::make_unique<logontest::FileSizeLimit>();
        StartupTest::AnswerLogon(dlg);
    }
    static std::vector<CProfileRow> StoredRows() { return logontest::ReadProfileRows(); }
    static CProfileRow Row(const char* nick, const char* database, BOOL bDefault = FALSE)
    {
        CProfileRow row;
        row.m_NickName = nick;
        row.m_ServerName = "(embedded)";
        row.m_DatabaseName = database;
        row.m_Identified = TRUE;
        row.m_Default = bDefault;
        return row;
    }
    const char* typedNickname = "";
    const char* typedDatabase = "";
    const char* typedUser = "";
    bool limitWritesAfterLogon = false;
    std::unique_ptr<logontest::FileSizeLimit> writeLimit;
};

TEST_F(ProfileSaveTest, ALogonAddsOneProfileForANewConnectionAndLogsTheServerObjectIn)
{
    const struct {
        const char* name;
        std::vector<CProfileRow> before;
        const char* nickname;
        const char* database;
        const char* added;  // nullptr: no row added
    } cases[] = {
        {"a typed nickname", {Row("Embedded", "TarnSample", TRUE)}, "Mine", "master", "Mine"},
        {"numbered after the largest", {Row("My-Query-3", "TarnSample", TRUE), Row("My-Query-7", "msdb")}, "",
         "master", "My-Query-8"},
        {"the same connection in another case", {Row("Embedded", "TarnSample", TRUE)}, "Other", "TARNSAMPLE",
         nullptr},
        // The nickname list could never reach a second row of the same name.
        {"a new connection under a nickname already kept", {Row("Embedded", "TarnSample", TRUE), Row("My-Query-2", "msdb")},
         "Embedded", "master", "My-Query-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logontest::WriteProfileRows(c.before);
        typedNickname = c.nickname;
        typedDatabase = c.database;
        frame->m_SQLServer->DisConnect();
        frame->SendMessage(WM_COMMAND, 57600);
        Pump();
        for (const std::string& text : otherBoxes)
            ADD_FAILURE() << "unexpected box: " << text;
        otherBoxes.clear();
        CChildFrame* pWindow = ActiveQueryWindow();
        ASSERT_NE(nullptr, pWindow);

        const std::vector<CProfileRow> after = StoredRows();
        ASSERT_EQ(c.before.size() + (c.added ? 1 : 0), after.size());
        if (c.added) {
            const CProfileRow& row = after.back();
            EXPECT_STREQ(c.added, row.m_NickName);
            EXPECT_STREQ("(embedded)", row.m_ServerName);
            EXPECT_STREQ(c.database, row.m_DatabaseName);
            EXPECT_TRUE(row.m_Identified);
            EXPECT_STREQ("", row.m_UserName);
            EXPECT_STREQ("", row.m_PasswordName);
            EXPECT_FALSE(row.m_Default || row.m_AutoConn || row.m_Lock || row.m_SavePwd);
        }
        // The server object logged in, and the window stays in the catalogue chosen.
        EXPECT_STREQ("(embedded)", static_cast<LPCTSTR>(frame->m_SQLServer->GetName()));
        EXPECT_STREQ("master", frame->m_strLoginDefaultDatabase);
        EXPECT_EQ(0, CString(c.database).CompareNoCase(pWindow->m_strCurrentDatabase)) << pWindow->m_strCurrentDatabase;
        CloseQueryWindows();
    }
}

// The completion names after a logon are those of the window's database,
// whatever the login's default database is.
TEST_F(ProfileSaveTest, AfterALogonTheEditorsKnowTheNamesOfTheWindowsDatabase)
{
    typedNickname = "Sample";
    typedDatabase = "TarnSample";
    frame->SendMessage(WM_COMMAND, 57600);
    Pump();
    CChildFrame* pWindow = ActiveQueryWindow();
    ASSERT_NE(nullptr, pWindow);
    ASSERT_STREQ("master", frame->m_strLoginDefaultDatabase);
    ASSERT_EQ(0, pWindow->m_strCurrentDatabase.CompareNoCase("TarnSample"));
    CCustomerEditCtrl* pEdit = pWindow->m_pQueryView->GetBatchView()->GetSqlEdit();
    ASSERT_NE(nullptr, pEdit);
    EXPECT_TRUE(pEdit->IsKnownObject("customers")) << "a table of the window's database";
    CCustomerCommandEditCtrl* pConsole = pWindow->m_pQueryView->GetCommandView()->m_pConsole;
    ASSERT_NE(nullptr, pConsole);
    EXPECT_TRUE(pConsole->IsKnownObject("customers"));
    otherBoxes.clear();
}

// A new connection to the same server keeps the object tree as the user left
// it: the database and folder opened stay open, the selection stays.
TEST_F(ProfileSaveTest, ANewLogonKeepsTheUsersPlaceInTheObjectTree)
{
    typedNickname = "Sample";
    typedDatabase = "TarnSample";
    frame->SendMessage(WM_COMMAND, 57600);
    Pump();
    CObjectBrowseTreeCtrl& tree = frame->GetObjectTree();
    HTREEITEM hFolder = FindTreePath(tree, {"TarnSample", "User Table"});
    ASSERT_NE(nullptr, hFolder);
    tree.Expand(tree.GetParentItem(hFolder), TVE_EXPAND);
    tree.Expand(hFolder, TVE_EXPAND);
    HTREEITEM hTable = TreeChildNamed(tree, hFolder, "dbo.Customers");
    ASSERT_NE(nullptr, hTable);
    tree.SelectItem(hTable);
    Pump();

    // Session/Connect (Ctrl+Q): another window through the logon.
    frame->SendMessage(WM_COMMAND, 32840);
    Pump();
    for (const std::string& text : otherBoxes)
        ADD_FAILURE() << "unexpected box: " << text;
    otherBoxes.clear();
    hFolder = FindTreePath(tree, {"TarnSample", "User Table"});
    ASSERT_NE(nullptr, hFolder);
    EXPECT_TRUE(tree.GetItemState(tree.GetParentItem(hFolder), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(tree.GetItemState(hFolder, TVIS_EXPANDED) & TVIS_EXPANDED);
    HTREEITEM hSelected = tree.GetSelectedItem();
    ASSERT_NE(nullptr, hSelected);
    EXPECT_STREQ("dbo.Customers", tree.GetItemText(hSelected));
    EXPECT_EQ(hFolder, tree.GetParentItem(hSelected));
}

// A folder where the profile file belongs costs nothing of it: it is set
// aside whole as ProData.dat.bad, told once (by the logon that found it), and
// the new profile goes into a fresh file beside the embedded one.
TEST_F(ProfileSaveTest, AProfileFileThatIsNoFileIsSetAsideAndTheNewProfileKept)
{
    const std::filesystem::path file = tw::MapPath(kProfileFile);
    const std::filesystem::path aside = tw::MapPath(kProfileFileAside);
    std::filesystem::remove_all(file);
    std::filesystem::remove_all(aside);
    std::filesystem::create_directories(file / "inside");
    typedNickname = "Blocked";
    typedDatabase = "master";
    typedUser = "sa";
    frame->SendMessage(WM_COMMAND, 57600);
    Pump();
    EXPECT_EQ(1, frame->GetQueryWindowCount());
    ASSERT_EQ(1u, otherBoxes.size()) << "told once";
    EXPECT_NE(std::string::npos, otherBoxes[0].find("ProData.dat\" could not be read (it is a folder, not a file)"))
        << otherBoxes[0];
    EXPECT_TRUE(std::filesystem::is_directory(aside / "inside")) << "kept whole beside";
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "made afresh";
    std::filesystem::remove_all(aside);
    std::filesystem::remove_all(file);
    otherBoxes.clear();
}

// A profile file that can be read but not written: the new profile is lost,
// the window stays connected, the file keeps its rows and the user is told
// once, by the save itself, with the file's name.
TEST_F(ProfileSaveTest, AFailedWriteOfTheNewProfileIsToldOnceAndTheWindowStaysConnected)
{
    const std::vector<CProfileRow> before = {Row("Embedded", "TarnSample", TRUE)};
    logontest::WriteProfileRows(before);
    // A first connection, to the stored profile (no row added), makes the
    // server's own files before any write is limited. Session/Disconnect
    // closes its window and leaves the server object logged in, so the
    // server keeps those files open (Disconnect All would log it out).
    typedNickname = "Embedded";
    typedDatabase = "TarnSample";
    frame->SendMessage(WM_COMMAND, 57600);
    Pump();
    ASSERT_EQ(1, frame->GetQueryWindowCount());
    frame->SendMessage(WM_COMMAND, 32841);
    Pump();
    ASSERT_EQ(0, frame->GetQueryWindowCount());
    typedNickname = "Unsaved";
    typedDatabase = "master";
    limitWritesAfterLogon = true;
    frame->SendMessage(WM_COMMAND, 57600);
    Pump();
    ASSERT_NE(nullptr, writeLimit);
    EXPECT_TRUE(writeLimit->Applied());
    writeLimit.reset();
    EXPECT_EQ(1, frame->GetQueryWindowCount());
    CChildFrame* pWindow = ActiveQueryWindow();
    ASSERT_NE(nullptr, pWindow);
    EXPECT_EQ(ADODB::adStateOpen, pWindow->m_pConnection->GetState());
    ASSERT_EQ(1u, otherBoxes.size()) << "told once";
    EXPECT_NE(std::string::npos, otherBoxes[0].find("ProData.dat")) << otherBoxes[0];
    otherBoxes.clear();
    const std::vector<CProfileRow> after = StoredRows();
    ASSERT_EQ(1u, after.size());
    EXPECT_STREQ("Embedded", after[0].m_NickName);
}

// Disconnect All that closes every window leaves nothing connected: the
// object tree shows no server and the server object is logged out until the
// next logon fills the tree again. A window its user keeps (Cancel to its
// save question) keeps both.
TEST_F(ProfileSaveTest, DisconnectAllThatClosesEveryWindowEmptiesTheObjectTreeUntilTheNextLogon)
{
    typedNickname = "Sample";
    typedDatabase = "TarnSample";
    for (int i = 0; i < 2; ++i) {
        frame->SendMessage(WM_COMMAND, 57600);
        Pump();
    }
    ASSERT_EQ(2, frame->GetQueryWindowCount());
    CObjectBrowseTreeCtrl& tree = frame->GetObjectTree();
    ASSERT_NE(nullptr, FindTreePath(tree, {"TarnSample", "User Table"}));
    auto altF4 = [this] {
        input.KeyDown(VK_MENU);
        input.KeyStroke(VK_F4);
        input.KeyUp(VK_MENU);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && App().PumpMessage()) {
        }
        Pump();
    };

    // Text typed into the active window: its save question is cancelled.
    CChildFrame* pTyped = ActiveQueryWindow();
    ASSERT_NE(nullptr, pTyped);
    pTyped->m_pQueryView->GetBatchView()->GetEditCtrl()->SetFocus();
    input.KeyStroke('X');
    Pump();
    ASSERT_TRUE(pTyped->GetActiveDocument()->IsModified());
    otherBoxes.clear();
    altF4();
    ASSERT_EQ(1u, otherBoxes.size()) << "the save question";
    otherBoxes.clear();
    EXPECT_EQ(2, frame->GetQueryWindowCount());
    EXPECT_NE(nullptr, FindTreePath(tree, {"TarnSample", "User Table"}));
    EXPECT_STREQ("(embedded)", static_cast<LPCTSTR>(frame->m_SQLServer->GetName()));

    // As after a save: nothing to ask, every window goes.
    pTyped->GetActiveDocument()->SetModifiedFlag(FALSE);
    altF4();
    EXPECT_TRUE(otherBoxes.empty()) << otherBoxes.front();
    EXPECT_EQ(0, frame->GetQueryWindowCount());
    EXPECT_EQ(0u, tree.GetCount());
    EXPECT_STREQ("", static_cast<LPCTSTR>(frame->m_SQLServer->GetName()));

    // The next logon shows its server again.
    frame->SendMessage(WM_COMMAND, 57600);
    Pump();
    EXPECT_EQ(1, frame->GetQueryWindowCount());
    ASSERT_NE(nullptr, tree.GetRootItem());
    EXPECT_STREQ("(embedded)", tree.GetItemText(tree.GetRootItem()));
    EXPECT_NE(nullptr, FindTreePath(tree, {"TarnSample", "User Table"}));
    EXPECT_STREQ("(embedded)", static_cast<LPCTSTR>(frame->m_SQLServer->GetName()));
    for (const std::string& text : otherBoxes)
        ADD_FAILURE() << "unexpected box: " << text;
    otherBoxes.clear();
}

}  // namespace
}  // namespace tw::test
