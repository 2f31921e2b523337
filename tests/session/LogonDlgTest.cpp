// The logon dialog driven as a user does: what it opens with, profiles
// recalled by nickname and by user, the server's databases listed through a
// trial connection, and the connection string it hands back.
#include <cstdlib>

#include "platform/comctl/commctrl.h"
#include "session/LogonDlg.h"
#include "session/LogonIds.h"
#include "tests/session/LogonTestSupport.h"
#include "tests/support/ClipboardText.h"

namespace {

using logontest::ChooseComboEntry;
using logontest::ComboItems;
using logontest::LogonTest;
using logontest::MessageBoxes;
using logontest::Scripted;
using LogonScripted = Scripted<CConnectDlg>;

// A fixture over LogonTest. Its helpers drive the database combo and preset a server login.
class LogonDlgTest : public LogonTest {
protected:
    // Drops the database list down as the arrow does, and closes it again.
    static std::vector<std::string> DropDatabases(LogonScripted& dlg)
    {
        // Opening the drop-down is what the tests treat as the moment the list is filled. The list
        // is closed again so the next step does not run inside an open list, and the items are
        // read afterwards.
        const HWND hCombo = dlg.Item(IDC_TW_LOGON_DATABASE);
        ::SendMessage(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
        ::SendMessage(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
        return ComboItems(hCombo);
    }
    // A preset that keeps the first nickname from being recalled on opening.
    static void PresetServerLogin(CConnectDlg& dlg, const char* user, const char* password)
    {
        // No stored profile has the nickname "typed", so opening does not recall any profile over
        // these values. An m_Identified of FALSE selects server login, so the user and password
        // take part in the connection.
        dlg.m_NickName = "typed";
        dlg.m_ServerName = "(embedded)";
        dlg.m_UserName = user;
        dlg.m_PasswordName = password;
        dlg.m_Identified = FALSE;
    }
};

TEST_F(LogonDlgTest, FirstRunOpensPresetWithTheEmbeddedProfileAndEnterConnects)
{
    LogonScripted dlg;
    dlg.steps.push_back([&](LogonScripted& d) {
        // There is no preset on a first run, so the dialog opens on the embedded profile: Windows
        // authentication is checked and the user box is disabled.
        EXPECT_EQ("Embedded", d.Text(IDC_TW_LOGON_NICKNAME));
        EXPECT_EQ("(embedded)", d.Text(IDC_TW_LOGON_SERVER));
        EXPECT_EQ("TarnSample", d.Text(IDC_TW_LOGON_DATABASE));
        EXPECT_TRUE(d.Checked(IDC_TW_LOGON_WINDOWS_AUTH));
        EXPECT_FALSE(d.Checked(IDC_TW_LOGON_SQL_AUTH));
        EXPECT_FALSE(d.Enabled(IDC_TW_LOGON_USER));
        // The banner is the title: the first control sits below it.
        CRect nick;
        ::GetWindowRect(d.Item(IDC_TW_LOGON_NICKNAME), nick);
        // The rectangle is turned into client coordinates so it can be compared with the banner's
        // band height.
        d.ScreenToClient(nick);
        EXPECT_GE(nick.top, d.m_Banner.GetBandHeight());
        input.KeyStroke(VK_RETURN);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    // Compared exactly, so the order matters: provider, authentication, Initial Catalog from the
    // database box, Data Source from the server box.
    EXPECT_STREQ("Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=TarnSample;Data Source=(embedded)",
                 dlg.m_strConnection);
    EXPECT_STREQ("Embedded", dlg.m_NickName);
    // Connecting with the profile already stored adds no second row.
    EXPECT_EQ(1u, ReadProfiles().size());
}

TEST_F(LogonDlgTest, PresetAuthenticationChecksItsButtonAndSetsTheUserControls)
{
    // Both authentication modes run in one test. SCOPED_TRACE labels any failure with the mode
    // being run.
    for (const BOOL identified : {TRUE, FALSE}) {
        SCOPED_TRACE(identified ? "windows" : "server login");
        LogonScripted dlg;
        dlg.m_NickName = "mine";
        dlg.m_ServerName = "dbhost";
        dlg.m_UserName = "sa";
        dlg.m_PasswordName = "pw";
        // Only blanks count as no database, so the connection strings below name master.
        dlg.m_DatabaseName = "  ";
        dlg.m_Identified = identified;
        dlg.steps.push_back([&](LogonScripted& d) {
            EXPECT_EQ(identified != FALSE, d.Checked(IDC_TW_LOGON_WINDOWS_AUTH));
            EXPECT_EQ(identified == FALSE, d.Checked(IDC_TW_LOGON_SQL_AUTH));
            // The user, password, save-password and user-menu controls are all enabled only for
            // server login.
            for (int id : {IDC_TW_LOGON_USER, IDC_TW_LOGON_PASSWORD, IDC_TW_LOGON_SAVE_PASSWORD,
                           IDC_TW_LOGON_USER_MENU})
                EXPECT_EQ(identified == FALSE, d.Enabled(id)) << id;
            EXPECT_EQ("mine", d.Text(IDC_TW_LOGON_NICKNAME));
            d.Press(IDOK);
        });
        ASSERT_EQ(IDOK, dlg.DoModal());
        // A blank database is master; Windows logons carry no user or password.
        EXPECT_STREQ(identified ? "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=master;Data Source=dbhost"
                                : "Provider=SQLOLEDB.1;User ID=sa;Password=pw;Initial Catalog=master;Data Source=dbhost",
                     dlg.m_strConnection);
    }
}

// A megabyte pasted with Ctrl+V into each box of the logon: each takes the
// characters it may hold, as typing there would.
TEST_F(LogonDlgTest, APasteLongerThanABoxTakesWhatFits)
{
    // The most characters each box may hold: 1024 for the nickname and 255 for the others.
    const struct {
        int id;
        size_t limit;
    } boxes[] = {{IDC_TW_LOGON_NICKNAME, 1024}, {IDC_TW_LOGON_SERVER, 255}, {IDC_TW_LOGON_DATABASE, 255},
                 {IDC_TW_LOGON_USER, 255},     {IDC_TW_LOGON_PASSWORD, 255}};
    // 1 << 20 gives a paste of 1048576 'x' characters, far past every limit.
    const std::string mega(size_t(1) << 20, 'x');
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.id);
        LogonScripted dlg;
        PresetServerLogin(dlg, "", "");
        dlg.steps.push_back([&](LogonScripted& d) {
            // The clipboard is filled while the dialog window is its owner.
            ASSERT_TRUE(twtest::PutTextOnClipboard(mega, d.m_hWnd));
            ::SetFocus(d.Item(box.id));
            ::SendMessage(d.Item(box.id), box.id == IDC_TW_LOGON_USER || box.id == IDC_TW_LOGON_PASSWORD
                                              ? EM_SETSEL
                                              : CB_SETEDITSEL,
                          0, box.id == IDC_TW_LOGON_USER || box.id == IDC_TW_LOGON_PASSWORD ? -1 : MAKELPARAM(0, -1));
            // The whole box was selected first (EM_SETSEL 0 to -1 for the user and password edits,
            // CB_SETEDITSEL with MAKELPARAM(0, -1) for the combo boxes), so Ctrl+V replaces the
            // text rather than adding to it.
            input.KeyDown(VK_CONTROL);
            input.KeyStroke('V');
            input.KeyUp(VK_CONTROL);
        });
        dlg.steps.push_back([&](LogonScripted& d) {
            // For example, the server box ends up holding exactly 255 'x' characters out of the
            // 1048576 pasted.
            EXPECT_EQ(std::string(box.limit, 'x'), d.Text(box.id));
            d.Press(IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
}

// The user menu button takes the width its text and arrow need; it still
// stands right of the user name box and inside the column the combo boxes end.
TEST_F(LogonDlgTest, UserMenuButtonSizedToItsContentStaysInItsColumn)
{
    LogonScripted dlg;
    dlg.steps.push_back([&](LogonScripted& d) {
        // Every rectangle is put in client coordinates, so the edges of the controls compare
        // directly.
        auto rectOf = [&](int nID) {
            CRect rect;
            ::GetWindowRect(d.Item(nID), rect);
            d.ScreenToClient(rect);
            return rect;
        };
        const CRect button = rectOf(IDC_TW_LOGON_USER_MENU);
        const CRect user = rectOf(IDC_TW_LOGON_USER);
        const CRect nickname = rectOf(IDC_TW_LOGON_NICKNAME);
        EXPECT_GT(button.Width(), 16) << "sized to its text and arrow";
        // The button starts right of the user box and ends no further right than the column's
        // edge. The browse button ends exactly on that edge, which marks the column.
        EXPECT_GT(button.left, user.right);
        EXPECT_LE(button.right, nickname.right);
        EXPECT_EQ(rectOf(IDC_TW_LOGON_BROWSE).right, nickname.right);
        d.Press(IDCANCEL);
    });
    ASSERT_EQ(IDCANCEL, dlg.DoModal());
}

TEST_F(LogonDlgTest, NicknameRecallsItsProfileAndWindowsProfilesKeepTheTypedLogin)
{
    // A server-login profile with its password saved, and a Windows profile.
    CProfileRow work = Row("work", "srv1", "db1", FALSE, "u1", "p1");
    work.m_SavePwd = TRUE;
    WriteProfiles({work, Row("home", "srv2", "db2", TRUE)});
    LogonScripted dlg;
    dlg.m_NickName = "typed";
    dlg.steps.push_back([&](LogonScripted& d) {
        // The nicknames are listed as home then work, not in the order they were written.
        EXPECT_EQ((std::vector<std::string>{"home", "work"}), ComboItems(d.Item(IDC_TW_LOGON_NICKNAME)));
        ChooseComboEntry(d.Item(IDC_TW_LOGON_NICKNAME), "work");
        EXPECT_EQ("srv1", d.Text(IDC_TW_LOGON_SERVER));
        EXPECT_EQ("db1", d.Text(IDC_TW_LOGON_DATABASE));
        EXPECT_EQ("u1", d.Text(IDC_TW_LOGON_USER));
        EXPECT_EQ("p1", d.Text(IDC_TW_LOGON_PASSWORD));
        EXPECT_TRUE(d.Checked(IDC_TW_LOGON_SAVE_PASSWORD));
        EXPECT_TRUE(d.Checked(IDC_TW_LOGON_SQL_AUTH));

        // Choosing the Windows profile changes the server but leaves u1 and p1 in the user boxes,
        // which become disabled.
        ChooseComboEntry(d.Item(IDC_TW_LOGON_NICKNAME), "home");
        EXPECT_EQ("srv2", d.Text(IDC_TW_LOGON_SERVER));
        EXPECT_EQ("u1", d.Text(IDC_TW_LOGON_USER));
        EXPECT_EQ("p1", d.Text(IDC_TW_LOGON_PASSWORD));
        EXPECT_TRUE(d.Checked(IDC_TW_LOGON_WINDOWS_AUTH));
        EXPECT_FALSE(d.Checked(IDC_TW_LOGON_SQL_AUTH));
        EXPECT_FALSE(d.Enabled(IDC_TW_LOGON_USER));
        d.Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST_F(LogonDlgTest, UserMenuSkipsLockedAndWindowsProfilesAndKeepsTheTypedPassword)
{
    // Profile a is locked and b uses Windows logon, so only c and d can take a place in the user
    // menu.
    CProfileRow locked = Row("a", "srva", "dba", FALSE, "ua", "pa");
    locked.m_Lock = TRUE;
    WriteProfiles({locked, Row("b", "srvb", "dbb", TRUE, "ub"), Row("c", "srvc", "dbc", FALSE, "uc", "pc"),
                   Row("d", "srvd", "dbd", FALSE, "ud", "pd")});
    LogonScripted dlg;
    PresetServerLogin(dlg, "", "typed secret");
    dlg.steps.push_back([&](LogonScripted& d) {
        ASSERT_EQ(2, d.m_UserMenuTexts.GetSize());
        // Each menu text joins user, server and database with '#'.
        EXPECT_STREQ("uc#srvc#dbc", d.m_UserMenuTexts[0]);
        EXPECT_STREQ("ud#srvd#dbd", d.m_UserMenuTexts[1]);
        // Locked and Windows profiles stay in the nickname list.
        EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), ComboItems(d.Item(IDC_TW_LOGON_NICKNAME)));
        ::SetFocus(d.Item(IDC_TW_LOGON_USER_MENU));
        // These keys pick the menu entry for d, as the next step checks.
        input.KeyStroke(VK_DOWN);
        input.KeyStroke(VK_DOWN);
        input.KeyStroke(VK_DOWN);
        input.KeyStroke(VK_RETURN);
    });
    dlg.steps.push_back([&](LogonScripted& d) {
        // Picking from the user menu fills the user, server, database and nickname from d, but
        // keeps the typed password rather than d's "pd".
        EXPECT_EQ("ud", d.Text(IDC_TW_LOGON_USER));
        EXPECT_EQ("srvd", d.Text(IDC_TW_LOGON_SERVER));
        EXPECT_EQ("dbd", d.Text(IDC_TW_LOGON_DATABASE));
        EXPECT_EQ("d", d.Text(IDC_TW_LOGON_NICKNAME));
        EXPECT_EQ("typed secret", d.Text(IDC_TW_LOGON_PASSWORD));
        EXPECT_TRUE(d.Checked(IDC_TW_LOGON_SQL_AUTH));
        d.Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

// A database in another state than ONLINE or SUSPECT can be chosen: its
// bare name goes into the connection string, and the server has the last word.
TEST_F(LogonDlgTest, DatabaseListShowsStatesAndAnOfflineDatabaseCanBeChosen)
{
    // An offline database gives the list a state other than ONLINE to show.
    logontest::RunAsAdministrator("create database LogonShelf");
    logontest::RunAsAdministrator("alter database LogonShelf set offline");
    LogonScripted dlg;
    PresetServerLogin(dlg, "sa", "");
    MessageBoxes boxes;
    dlg.steps.push_back([&](LogonScripted& d) {
        const std::vector<std::string> items = DropDatabases(d);
        EXPECT_NE(items.end(), std::find(items.begin(), items.end(), "master"));
        EXPECT_NE(items.end(), std::find(items.begin(), items.end(), "TarnSample"));
        // A database whose state is not ONLINE is listed with its state in brackets after its
        // name.
        EXPECT_NE(items.end(), std::find(items.begin(), items.end(), "LogonShelf(OFFLINE)"));
        ChooseComboEntry(d.Item(IDC_TW_LOGON_DATABASE), "LogonShelf(OFFLINE)");
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
        EXPECT_EQ("LogonShelf(OFFLINE)", d.Text(IDC_TW_LOGON_DATABASE));
        // A second drop keeps the list: it already names this server's databases.
        EXPECT_EQ(items, DropDatabases(d));
        d.Press(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    // The connection string carries the bare name without the bracketed state. An empty password
    // still appears as "Password=;".
    EXPECT_STREQ("Provider=SQLOLEDB.1;User ID=sa;Password=;Initial Catalog=LogonShelf;Data Source=(embedded)",
                 dlg.m_strConnection);
    // Brings the database back online and drops it, so the next run can create it again.
    logontest::RunAsAdministrator("alter database LogonShelf set online drop database LogonShelf");
}

TEST_F(LogonDlgTest, WrongPasswordFailsTheListAndTheCorrectedOneListsAgain)
{
    logontest::RunAsAdministrator("exec sp_addlogin 'logon_tester', 'right'");
    LogonScripted dlg;
    PresetServerLogin(dlg, "logon_tester", "wrong");
    MessageBoxes boxes;
    dlg.steps.push_back([&](LogonScripted& d) {
        // With the wrong password the drop lists nothing, and exactly one message tells of the
        // failed connection.
        EXPECT_TRUE(DropDatabases(d).empty());
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ(0u, boxes.texts[0].find("Failed to connect (embedded)!")) << boxes.texts[0];
        ::SetWindowText(d.Item(IDC_TW_LOGON_PASSWORD), "right");
        // After the password is corrected, the next drop fills the list and adds no message.
        EXPECT_FALSE(DropDatabases(d).empty());
        EXPECT_EQ(1u, boxes.texts.size());
        // Another login may see other databases: the list is made again.
        ::SetWindowText(d.Item(IDC_TW_LOGON_USER), "sa");
        // Changing the user empties the list without any drop, so the next drop asks the server
        // again.
        EXPECT_TRUE(ComboItems(d.Item(IDC_TW_LOGON_DATABASE)).empty());
        d.Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    logontest::RunAsAdministrator("exec sp_droplogin 'logon_tester'");
}

}  // namespace
