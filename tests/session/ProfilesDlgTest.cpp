// The connection-profiles dialog driven as a user does, each change checked
// on the profile file read back.
#include <memory>

#include "platform/comctl/commctrl.h"
#include "session/LogonIds.h"
#include "session/ProfilesDlg.h"
#include "tests/session/LogonTestSupport.h"

namespace {

using logontest::ListItems;
using logontest::LogonTest;
using logontest::MessageBoxes;
using logontest::Scripted;
using ProfilesScripted = Scripted<CLogonHistoryDlg>;

// Each test writes the profile file with WriteProfiles, drives the dialog through Run, and reads
// the file back with ReadProfiles; the static helpers send the dialog's controls the same messages
// a user's actions would.
class ProfilesDlgTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        // Made after the base fixture is set up and released before it is torn down, so it spans
        // the test body and any MessageBoxes a test makes for itself.
        unexpected = std::make_unique<MessageBoxes>();
    }
    void TearDown() override
    {
        // gtest evaluates the streamed texts[0] only when the expectation fails, that is, only
        // when texts is non-empty, so the index is always in range.
        EXPECT_TRUE(unexpected->texts.empty()) << unexpected->texts[0];
        unexpected.reset();
        LogonTest::TearDown();
    }
    // Answers a message box no test expects, so that it fails the test instead of hanging it.
    std::unique_ptr<MessageBoxes> unexpected;

    // BM_CLICK makes the button act as if clicked: a check box toggles and the dialog gets
    // BN_CLICKED, so the dialog's own rules for that switch run, as they would not if the check
    // state were set directly.
    static void Click(ProfilesScripted& d, int nID) { ::SendMessage(d.Item(nID), BM_CLICK, 0, 0); }
    // Setting an edit control's text this way also sends EN_CHANGE to the dialog, as typing would.
    static void Type(ProfilesScripted& d, int nID, const char* text) { ::SetWindowText(d.Item(nID), text); }
    static void Select(ProfilesScripted& d, const char* nickname)
    {
        // Rows are found by their label, so a test names a profile rather than an index.
        const std::vector<std::string> items = ListItems(d.Item(IDC_TW_PROFILE_LIST));
        const auto found = std::find(items.begin(), items.end(), nickname);
        // A failing ASSERT returns from Select only; the step that called it goes on.
        ASSERT_NE(items.end(), found) << nickname;
        LVITEM item{};
        // Both bits sit in the mask and the state, so the row becomes selected and focused; the
        // tests rely on the fields following the selected row, as the opening test shows for
        // "home".
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(d.Item(IDC_TW_PROFILE_LIST), LVM_SETITEMSTATE, found - items.begin(),
                      reinterpret_cast<LPARAM>(&item));
    }
    // Runs the dialog with the steps, then closes it unsaved.
    static void Run(std::vector<std::function<void(ProfilesScripted&)>> steps)
    {
        ProfilesScripted dlg;
        dlg.steps = std::move(steps);
        // Cancel is appended last, so every Run ends with the dialog closed unsaved, and anything
        // found in the file afterwards was written by a button pressed in the steps.
        dlg.steps.push_back([](ProfilesScripted& d) { d.Press(IDCANCEL); });
        // A step that closed the dialog some other way fails here; the steps capture the test's
        // locals by reference, which stay alive because DoModal returns only after the last step.
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
    static std::vector<std::string> Nicknames()
    {
        std::vector<std::string> names;
        // Names come back in file order, so tests compare order as well as content.
        for (const CProfileRow& row : ReadProfiles())
            names.emplace_back(static_cast<LPCTSTR>(row.m_NickName));
        return names;
    }
    // A new profile typed in full.
    static void TypeNewProfile(ProfilesScripted& d, const char* nick, const char* server, const char* database,
                               const char* user, const char* password)
    {
        // New first, so what is typed fills a fresh entry instead of editing the one on show.
        d.Press(ID_TW_PROFILE_NEW);
        Type(d, IDC_TW_PROFILE_NICKNAME, nick);
        Type(d, IDC_TW_PROFILE_SERVER, server);
        Type(d, IDC_TW_PROFILE_DATABASE, database);
        // Clicked only when unchecked, so the helper works whatever authentication a new entry
        // starts with; user and password come after it, since a Windows-authentication entry has
        // its user box disabled.
        if (!d.Checked(IDC_TW_PROFILE_SQL_AUTH))
            Click(d, IDC_TW_PROFILE_SQL_AUTH);
        Type(d, IDC_TW_PROFILE_USER, user);
        Type(d, IDC_TW_PROFILE_PASSWORD, password);
    }
};

TEST_F(ProfilesDlgTest, OpensWithTheFileOrderAndTheFirstProfileShown)
{
    // The fourth argument picks Windows authentication; FALSE with a user and password gives an
    // SQL-authentication profile.
    CProfileRow work = Row("work", "srv1", "db1", FALSE, "u1", "p1");
    // Both switches in the file: shown, the rules leave the default alone.
    work.m_Default = TRUE;
    work.m_AutoConn = TRUE;
    WriteProfiles({work, Row("home", "srv2", "db2", TRUE)});
    Run({[&](ProfilesScripted& d) {
        EXPECT_EQ((std::vector<std::string>{"work", "home"}), ListItems(d.Item(IDC_TW_PROFILE_LIST)));
        EXPECT_EQ("work", d.Text(IDC_TW_PROFILE_NICKNAME));
        EXPECT_EQ("srv1", d.Text(IDC_TW_PROFILE_SERVER));
        EXPECT_EQ("p1", d.Text(IDC_TW_PROFILE_PASSWORD));
        EXPECT_TRUE(d.Checked(IDC_TW_PROFILE_SQL_AUTH));
        EXPECT_TRUE(d.Checked(IDC_TW_PROFILE_DEFAULT));
        EXPECT_FALSE(d.Checked(IDC_TW_PROFILE_AUTO_CONNECT));

        // The second row is selected, so its fields must replace the first row's.
        Select(d, "home");
        EXPECT_EQ("srv2", d.Text(IDC_TW_PROFILE_SERVER));
        EXPECT_TRUE(d.Checked(IDC_TW_PROFILE_WINDOWS_AUTH));
        EXPECT_FALSE(d.Checked(IDC_TW_PROFILE_SQL_AUTH));
        // With Windows authentication the user box is disabled.
        EXPECT_FALSE(d.Enabled(IDC_TW_PROFILE_USER));
    }});
}

TEST_F(ProfilesDlgTest, SaveStoresTheProfileAndThePasswordOnlyWhenAskedTo)
{
    // Each pass starts from an empty file, and SCOPED_TRACE names the pass in any failure.
    for (const bool savePassword : {true, false}) {
        SCOPED_TRACE(savePassword ? "password saved" : "password not saved");
        WriteProfiles({});
        Run({[&](ProfilesScripted& d) {
            TypeNewProfile(d, "new one", "srv", "db", "sa", "secret");
            // Toggled only when its state differs from the one wanted, because the test leaves the
            // box's starting state on a new entry open.
            if (savePassword != d.Checked(IDC_TW_PROFILE_SAVE_PASSWORD))
                Click(d, IDC_TW_PROFILE_SAVE_PASSWORD);
            d.Press(ID_TW_PROFILE_SAVE);
        }});
        const std::vector<CProfileRow> rows = ReadProfiles();
        ASSERT_EQ(1u, rows.size());
        EXPECT_STREQ("new one", rows[0].m_NickName);
        EXPECT_STREQ("srv", rows[0].m_ServerName);
        EXPECT_STREQ("sa", rows[0].m_UserName);
        EXPECT_FALSE(rows[0].m_Identified);
        EXPECT_EQ(savePassword, rows[0].m_SavePwd != FALSE);
        // Without Save password, the stored password is empty rather than the one typed.
        EXPECT_STREQ(savePassword ? "secret" : "", rows[0].m_PasswordName);
    }
}

TEST_F(ProfilesDlgTest, SaveOverwritesByTheTrimmedNicknameAndARenameAddsAProfile)
{
    WriteProfiles({Row("work", "srv1", "db1", TRUE), Row("home", "srv2", "db2", TRUE)});
    // The renamed profile describes the same connection as its old self.
    MessageBoxes boxes({IDYES});
    Run({[&](ProfilesScripted& d) {
        Select(d, "work");
        // Leading and trailing blanks are dropped, so this save replaces "work" in place instead
        // of adding a profile.
        Type(d, IDC_TW_PROFILE_NICKNAME, "  work ");
        Type(d, IDC_TW_PROFILE_SERVER, "moved");
        d.Press(ID_TW_PROFILE_SAVE);
        Select(d, "home");
        Type(d, IDC_TW_PROFILE_NICKNAME, "home2");
        d.Press(ID_TW_PROFILE_SAVE);
    }});
    EXPECT_EQ(1u, boxes.texts.size());
    const std::vector<CProfileRow> rows = ReadProfiles();
    // Three rows: work overwritten at index 0, home left as it was, and home2 appended at the end
    // with home's server.
    ASSERT_EQ(3u, rows.size());
    EXPECT_STREQ("work", rows[0].m_NickName);
    EXPECT_STREQ("moved", rows[0].m_ServerName);
    EXPECT_STREQ("home", rows[1].m_NickName);
    EXPECT_STREQ("home2", rows[2].m_NickName);
    EXPECT_STREQ("srv2", rows[2].m_ServerName);
}

TEST_F(ProfilesDlgTest, SimilarConnectionIsAskedAboutAndNoKeepsTheFile)
{
    // No runs first, then Yes, each from a freshly written file.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        WriteProfiles({Row("first", "srv", "db", FALSE, "sa", "pw")});
        MessageBoxes boxes({answer});
        Run({[&](ProfilesScripted& d) {
            // Same server, database and user as "first", with only the nickname and password
            // differing; that is still a similar connection.
            TypeNewProfile(d, "second", "srv", "db", "sa", "other");
            d.Press(ID_TW_PROFILE_SAVE);
        }});
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ("Similar connection has been existed,will you be sure of create other connect?", boxes.texts[0]);
        EXPECT_EQ(answer == IDYES ? (std::vector<std::string>{"first", "second"}) : std::vector<std::string>{"first"},
                  Nicknames());
    }
}

TEST_F(ProfilesDlgTest, EmptyNicknameIsRefused)
{
    WriteProfiles({Row("only", "srv", "db", TRUE)});
    MessageBoxes boxes;
    Run({[&](ProfilesScripted& d) {
        d.Press(ID_TW_PROFILE_NEW);
        // Save straight after New, with no nickname typed.
        d.Press(ID_TW_PROFILE_SAVE);
    }});
    EXPECT_EQ((std::vector<std::string>{"Input nickname,please!"}), boxes.texts);
    // The refused save leaves the file as it was.
    EXPECT_EQ((std::vector<std::string>{"only"}), Nicknames());
}

TEST_F(ProfilesDlgTest, DeleteRemovesTheProfileAndAnUnsavedEntryLeavesTheFile)
{
    WriteProfiles({Row("a", "s", "d", TRUE), Row("b", "s", "d", TRUE), Row("c", "s", "d", TRUE)});
    Run({[&](ProfilesScripted& d) {
        Select(d, "b");
        d.Press(ID_TW_PROFILE_DELETE);
        EXPECT_EQ((std::vector<std::string>{"a", "c"}), ListItems(d.Item(IDC_TW_PROFILE_LIST)));
        d.Press(ID_TW_PROFILE_NEW);
        // Delete on an entry that was never saved leaves the list as it was.
        d.Press(ID_TW_PROFILE_DELETE);
        EXPECT_EQ((std::vector<std::string>{"a", "c"}), ListItems(d.Item(IDC_TW_PROFILE_LIST)));
    }});
    // Run closes the dialog with Cancel, yet "b" is gone from the file, so Delete writes the file
    // at once.
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), Nicknames());
}

// A deleted profile's fields do not stay on show: the entry that takes its
// place is shown, and after the last one the fields are empty.
TEST_F(ProfilesDlgTest, AfterDeleteTheFieldsShowTheNextEntryOrNothing)
{
    WriteProfiles({Row("a", "sa", "da", TRUE), Row("b", "sb", "db", FALSE, "ub", "pb")});
    Run({[&](ProfilesScripted& d) {
        Select(d, "a");
        d.Press(ID_TW_PROFILE_DELETE);
        EXPECT_EQ("b", d.Text(IDC_TW_PROFILE_NICKNAME));
        // The user field follows as well, since "b" uses SQL authentication.
        EXPECT_EQ("ub", d.Text(IDC_TW_PROFILE_USER));
        // Deletes "b", now the only entry and the one on show.
        d.Press(ID_TW_PROFILE_DELETE);
        for (int nID : {IDC_TW_PROFILE_NICKNAME, IDC_TW_PROFILE_USER, IDC_TW_PROFILE_PASSWORD})
            EXPECT_EQ("", d.Text(nID)) << nID;
        EXPECT_EQ("", d.Text(IDC_TW_PROFILE_SERVER));
    }});
    // Deleting every entry leaves an empty file.
    EXPECT_TRUE(Nicknames().empty());
}

TEST_F(ProfilesDlgTest, MovesChangeTheListOnlyAndNeedASelection)
{
    WriteProfiles({Row("a", "s", "d", TRUE), Row("b", "s", "d", TRUE), Row("c", "s", "d", TRUE)});
    MessageBoxes boxes;
    Run({[&](ProfilesScripted& d) {
        Select(d, "c");
        d.Press(ID_TW_PROFILE_UP);
        d.Press(ID_TW_PROFILE_UP);
        // Two Ups take "c" from index 2 to index 0; the third, at the top, changes nothing and
        // asks nothing, since only one box is expected.
        d.Press(ID_TW_PROFILE_UP);
        EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), ListItems(d.Item(IDC_TW_PROFILE_LIST)));
        // Down takes "c" from index 0 to index 1.
        d.Press(ID_TW_PROFILE_DOWN);
        EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), ListItems(d.Item(IDC_TW_PROFILE_LIST)));
        // The moved row stays selected and on show.
        EXPECT_EQ("c", d.Text(IDC_TW_PROFILE_NICKNAME));
        LVITEM none{};
        none.stateMask = LVIS_SELECTED;
        ::SendMessage(d.Item(IDC_TW_PROFILE_LIST), LVM_SETITEMSTATE, -1, reinterpret_cast<LPARAM>(&none));
        d.Press(ID_TW_PROFILE_DOWN);
    }});
    EXPECT_EQ((std::vector<std::string>{"Select a row in the list,please!"}), boxes.texts);
    // Moves are not written, because Run closes with Cancel and the file keeps a, b, c.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Nicknames());
}

TEST_F(ProfilesDlgTest, SwitchesExcludeEachOtherAndAutoConnectKeepsAServerPassword)
{
    WriteProfiles({Row("win", "s", "d", TRUE), Row("sql", "s", "d", FALSE, "sa", "pw")});
    Run({[&](ProfilesScripted& d) {
        Select(d, "win");
        Click(d, IDC_TW_PROFILE_DEFAULT);
        // Ticking Auto connect clears Default, and on a Windows-authentication entry it leaves
        // Save password unticked.
        Click(d, IDC_TW_PROFILE_AUTO_CONNECT);
        EXPECT_FALSE(d.Checked(IDC_TW_PROFILE_DEFAULT));
        EXPECT_FALSE(d.Checked(IDC_TW_PROFILE_SAVE_PASSWORD));
        // Lock clears Auto connect, and Default in turn clears Lock.
        Click(d, IDC_TW_PROFILE_LOCK);
        EXPECT_FALSE(d.Checked(IDC_TW_PROFILE_AUTO_CONNECT));
        Click(d, IDC_TW_PROFILE_DEFAULT);
        EXPECT_FALSE(d.Checked(IDC_TW_PROFILE_LOCK));

        Select(d, "sql");
        EXPECT_FALSE(d.Checked(IDC_TW_PROFILE_SAVE_PASSWORD));
        Click(d, IDC_TW_PROFILE_AUTO_CONNECT);
        // On an SQL-authentication entry, Auto connect ticks Save password, so the entry keeps a
        // password to connect with.
        EXPECT_TRUE(d.Checked(IDC_TW_PROFILE_SAVE_PASSWORD));
    }});
}

TEST_F(ProfilesDlgTest, EnterSavesAndClosesToolbarOkClosesWithoutSaving)
{
    WriteProfiles({Row("a", "s", "d", TRUE)});
    // The toolbar pass runs first, so the file still holds "s" for it; if the Enter pass ran
    // first, the toolbar pass would read "by enter".
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "enter" : "toolbar OK");
        // Built here instead of through Run, because these closes end in IDOK and no Cancel step
        // may follow.
        ProfilesScripted dlg;
        dlg.steps.push_back([&](ProfilesScripted& d) {
            Type(d, IDC_TW_PROFILE_SERVER, enter ? "by enter" : "by toolbar");
            if (enter)
                input.KeyStroke(VK_RETURN);
            else
                d.Press(ID_TW_PROFILE_OK);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_STREQ(enter ? "by enter" : "s", ReadProfiles()[0].m_ServerName);
    }
}

// A switch the user ticked stays ticked however often the profile is saved:
// a new profile, and one read from the file.
TEST_F(ProfilesDlgTest, ASwitchTickedStaysInTheFileThroughEverySave)
{
    struct Switch {
        const char* name;
        int nID;
        // A pointer to the member lets one loop read whichever BOOL field of CProfileRow each
        // switch is stored in.
        BOOL CProfileRow::*field;
    };
    const Switch switches[] = {{"Default display.", IDC_TW_PROFILE_DEFAULT, &CProfileRow::m_Default},
                               {"Auto-connect without logon window.", IDC_TW_PROFILE_AUTO_CONNECT, &CProfileRow::m_AutoConn},
                               {"Connect Lock.", IDC_TW_PROFILE_LOCK, &CProfileRow::m_Lock}};
    for (const Switch& sw : switches) {
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(std::string(sw.name) + (stored ? " on a stored profile" : " on a new profile"));
            // The file is rewritten for each switch and case, so no pass sees another pass's
            // saves.
            WriteProfiles({Row("work", "srv1", "db1", FALSE, "u1", "p1")});
            Run({[&](ProfilesScripted& d) {
                // A stored profile is selected from the file; a new one exists in the file only
                // after the first Save below.
                if (stored)
                    Select(d, "work");
                else
                    TypeNewProfile(d, "other", "srv2", "db2", "u2", "p2");
                Click(d, sw.nID);
                // A failing ASSERT returns from this step only, skipping the saves.
                ASSERT_TRUE(d.Checked(sw.nID));
                // Two saves, so the second starts from the state the first one left on show.
                for (int nSave = 1; nSave <= 2; ++nSave) {
                    d.Press(ID_TW_PROFILE_SAVE);
                    EXPECT_TRUE(d.Checked(sw.nID)) << "after save " << nSave;
                }
            }});
            for (const CProfileRow& row : ReadProfiles()) {
                // Only the row whose switch was ticked is checked; other rows may hold anything.
                if (row.m_NickName == (stored ? "work" : "other")) {
                    EXPECT_TRUE(row.*sw.field) << row.m_NickName;
                }
            }
        }
    }
}

}  // namespace
