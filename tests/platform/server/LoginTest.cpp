// Logins other than sa: created with a password and a default database,
// connected to with that password only, changed and dropped as SQL Server's
// procedures do, and kept in master without their passwords in clear.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ServerFixture.h"

namespace tw::server::test {

// Fixture for the login cases, built on the shared server: each helper opens or queries a session
// of its own, so the fixture's sa session stays in whatever database it was in.
class LoginTest : public ServerTest {
protected:
    // One connection try: the session is null when the server refuses, and then the message holds
    // the refusal's number and text.
    struct Attempt {
        std::unique_ptr<Session> session;
        Message error;
    };

    // An empty database names none, so the login lands in its default database; the tests connect
    // to TarnSample that way and to master when it is named.
    Attempt Connect(const std::string& login, const std::string& password, const std::string& database = "")
    {
        LoginInfo info;
        info.login = login;
        info.password = password;
        info.database = database;
        Attempt attempt;
        // The server fills in the message only when it refuses; the caller tells the outcomes
        // apart by a null session.
        attempt.session = TheServer().Connect(info, &attempt.error);
        return attempt;
    }

    // The first column of the first row a batch gives on `on`.
    static std::string Scalar(Session& on, const std::string& batch)
    {
        BufferedSink sink;
        on.Execute(batch, sink);
        // A batch that fails or gives no row yields a text carrying Describe of the sink, so a
        // mismatch shows why instead of indexing an empty set.
        if (sink.resultSets.empty() || sink.resultSets[0].rows.empty())
            return "(none: " + Describe(sink) + ")";
        return sink.resultSets[0].rows[0][0].ToText();
    }

    // Gives 0 when the batch raised no error, so a case can compare against an exact message
    // number.
    static int ErrorOf(const BufferedSink& sink) { return sink.FirstError() ? sink.FirstError()->number : 0; }
};

// Credentials that must not open a session against the login 'lena'.
struct RefusedLogin {
    const char* login;
    const char* password;
};

class RefusedLoginTest : public LoginTest, public ::testing::WithParamInterface<RefusedLogin> {};

TEST_P(RefusedLoginTest, WrongPasswordOrUnknownLoginFails)
{
    // The login is added only when missing, since every parameter case runs this batch again and a
    // second sp_addlogin of the same name is refused (15025, as the duplicate test shows).
    BufferedSink added = Run("IF NOT EXISTS (SELECT * FROM master..syslogins WHERE name = 'lena') "
                             "EXEC sp_addlogin 'lena', 'S3cret', 'TarnSample'");
    ASSERT_FALSE(added.HasError()) << Describe(added);
    const RefusedLogin& c = GetParam();
    Attempt attempt = Connect(c.login, c.password);
    EXPECT_EQ(attempt.session, nullptr) << c.login << "/" << c.password;
    // Each case, whether the password is wrong or the login unknown, expects the same number and
    // text, with the name as it was given.
    EXPECT_EQ(attempt.error.number, 18456);
    EXPECT_EQ(attempt.error.text, "Login failed for user '" + std::string(c.login) + "'.");
}

// The password is compared exactly: 'S3cret' passes, while 's3cret' (case) and 'S3cret ' (a
// trailing blank) are refused like an empty or wrong one.
INSTANTIATE_TEST_SUITE_P(Attempts, RefusedLoginTest,
                         ::testing::Values(RefusedLogin{"lena", "wrong"}, RefusedLogin{"lena", ""},
                                           RefusedLogin{"lena", "s3cret"}, RefusedLogin{"lena", "S3cret "},
                                           RefusedLogin{"nobody", "S3cret"}));

TEST_F(LoginTest, ALoginConnectsWithItsPasswordToItsDefaultDatabase)
{
    BufferedSink added = Run("EXEC sp_addlogin 'nora', 'Pa55', 'TarnSample'");
    ASSERT_FALSE(added.HasError()) << Describe(added);
    EXPECT_EQ(added.messages.at(0).text, "New login created.");

    // The name is matched without regard to case, yet suser_sname gives it back as it was created,
    // 'nora'.
    Attempt attempt = Connect("NORA", "Pa55");
    ASSERT_NE(attempt.session, nullptr) << attempt.error.text;
    EXPECT_EQ(Scalar(*attempt.session, "SELECT db_name()"), "TarnSample");
    EXPECT_EQ(Scalar(*attempt.session, "SELECT suser_sname()"), "nora");
    Attempt named = Connect("nora", "Pa55", "master");
    ASSERT_NE(named.session, nullptr) << named.error.text;
    EXPECT_EQ(named.session->CurrentDatabase(), "master");

    ResultSet row = Query("SELECT name, dbname, loginname, password FROM master..syslogins WHERE name = 'nora'");
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][1].ToText(), "TarnSample");
    EXPECT_EQ(row.rows[0][2].ToText(), "nora");
    // The password column reads as NULL, so a select on syslogins never hands out the stored
    // password.
    EXPECT_TRUE(row.rows[0][3].IsNull());
}

TEST_F(LoginTest, AddLoginRefusesADuplicateAndAnUnknownDatabase)
{
    ASSERT_FALSE(Run("EXEC sp_addlogin 'olga', 'x'").HasError());
    // A duplicate that differs only in case is still a duplicate.
    EXPECT_EQ(ErrorOf(Run("EXEC sp_addlogin 'OLGA', 'y'")), 15025);
    BufferedSink unknown = Run("EXEC sp_addlogin 'petra', 'x', 'NoSuchDatabase'");
    EXPECT_EQ(ErrorOf(unknown), 15010);
    // The refused add leaves no row behind.
    EXPECT_EQ(Query("SELECT count(*) FROM master..syslogins WHERE name = 'petra'").rows[0][0].ToText(), "0");
}

TEST_F(LoginTest, NoFileOfTheServerHoldsAPasswordInClear)
{
    // A password no other content will contain, so finding it anywhere in a file's bytes means it
    // was written in clear.
    const std::string password = "Clear-Text-Would-Show-7731";
    // The password is set at creation and then changed by sa, so both the first and the changed
    // one pass through the server before its files are searched.
    ASSERT_FALSE(Run("EXEC sp_addlogin 'quinn', '" + password + "' EXEC sp_password NULL, '" + password +
                     "-new', 'quinn'").HasError());
    ASSERT_NE(Connect("quinn", password + "-new").session, nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(TheServer().DataDirectory())) {
        // Read as raw bytes, with no text translation, so the search sees the files as stored.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path();
    }
}

TEST_F(LoginTest, PasswordChangesNeedTheOldPasswordUnlessSaMakesThem)
{
    ASSERT_FALSE(Run("EXEC sp_addlogin 'rita', 'first'").HasError());
    Attempt rita = Connect("rita", "first");
    ASSERT_NE(rita.session, nullptr);

    BufferedSink wrongOld;
    // From its own session rita must give the right old password: a guess is refused with 15211.
    rita.session->Execute("EXEC sp_password 'guess', 'second'", wrongOld);
    EXPECT_EQ(ErrorOf(wrongOld), 15211);
    BufferedSink other;
    // Naming another login from rita's own session is refused with 15007.
    rita.session->Execute("EXEC sp_password 'first', 'second', 'sa'", other);
    EXPECT_EQ(ErrorOf(other), 15007);
    for (const char* beyondItsRights : {"EXEC sp_addlogin 'ritas friend', 'x'", "EXEC sp_droplogin 'rita'"}) {
        BufferedSink refused;
        rita.session->Execute(beyondItsRights, refused);
        // Adding and dropping logins is beyond a login that is not sa: 15247 for each.
        EXPECT_EQ(ErrorOf(refused), 15247) << beyondItsRights;
    }
    BufferedSink own;
    rita.session->Execute("EXEC sp_password 'first', 'second'", own);
    ASSERT_FALSE(own.HasError()) << Describe(own);
    EXPECT_EQ(own.messages.at(0).text, "Password changed.");
    // Once changed, only the new password opens the login.
    EXPECT_EQ(Connect("rita", "first").session, nullptr);
    EXPECT_NE(Connect("rita", "second").session, nullptr);

    // sa may pass NULL as the old password and set rita's without knowing it.
    ASSERT_FALSE(Run("EXEC sp_password NULL, 'third', 'rita'").HasError());
    EXPECT_EQ(Connect("rita", "second").session, nullptr);
    EXPECT_NE(Connect("rita", "third").session, nullptr);
}

TEST_F(LoginTest, DropLoginRefusesWhileTheLoginIsUsedAndThenRemovesIt)
{
    // sara gets a user in TarnSample, so its drop is refused until that user is revoked.
    ASSERT_FALSE(Run("EXEC sp_addlogin 'sara', 'pw', 'TarnSample' USE TarnSample "
                     "EXEC sp_grantdbaccess 'sara', 'sarauser' USE master").HasError());
    EXPECT_EQ(ErrorOf(Run("EXEC sp_droplogin 'nobody'")), 15007);
    // sa itself can never be dropped.
    EXPECT_EQ(ErrorOf(Run("EXEC sp_droplogin 'sa'")), 15405);
    {
        Attempt sara = Connect("sara", "pw");
        ASSERT_NE(sara.session, nullptr);
        // Refused while a session of sara is open; the braces end that session before the next
        // drop is tried.
        EXPECT_EQ(ErrorOf(Run("EXEC sp_droplogin 'sara'")), 15434);
    }
    // With no session left, the remaining refusal is the database user granted above.
    EXPECT_EQ(ErrorOf(Run("EXEC sp_droplogin 'sara'")), 15175);
    ASSERT_FALSE(Run("USE TarnSample EXEC sp_revokedbaccess 'sarauser' USE master").HasError());

    BufferedSink dropped = Run("EXEC sp_droplogin 'sara'");
    ASSERT_FALSE(dropped.HasError()) << Describe(dropped);
    EXPECT_EQ(dropped.messages.at(0).text, "Login dropped.");
    // After the drop the login fails exactly as an unknown one does.
    EXPECT_EQ(Connect("sara", "pw").error.number, 18456);
    EXPECT_EQ(Query("SELECT count(*) FROM master..syslogins WHERE name = 'sara'").rows[0][0].ToText(), "0");
    // The name is free again, with a password of its own.
    ASSERT_FALSE(Run("EXEC sp_addlogin 'sara', 'new'").HasError());
    // A new login under the same name keeps none of the old password.
    EXPECT_EQ(Connect("sara", "pw").session, nullptr);
    EXPECT_NE(Connect("sara", "new").session, nullptr);
}

TEST_F(LoginTest, ALoginWhoseDefaultDatabaseIsGoneConnectsOnlyToANamedOne)
{
    // The default database is dropped after the login is made, so the login still points at a
    // database that is gone.
    ASSERT_FALSE(Run("CREATE DATABASE Vanishing EXEC sp_addlogin 'tess', 'pw', 'Vanishing' "
                     "DROP DATABASE Vanishing").HasError());
    Attempt toDefault = Connect("tess", "pw");
    EXPECT_EQ(toDefault.session, nullptr);
    EXPECT_EQ(toDefault.error.number, 4064);
    EXPECT_EQ(toDefault.error.text, "Cannot open user default database. Login failed.");
    // Naming a database that exists bypasses the missing default.
    Attempt toMaster = Connect("tess", "pw", "master");
    ASSERT_NE(toMaster.session, nullptr) << toMaster.error.text;
    EXPECT_EQ(toMaster.session->CurrentDatabase(), "master");
}

TEST_F(LoginTest, AMappedLoginActsAsItsUserInThatDatabase)
{
    ASSERT_FALSE(Run("EXEC sp_addlogin 'uma', 'pw', 'TarnSample' USE TarnSample "
                     "EXEC sp_grantdbaccess 'uma', 'Uma Reader' USE master").HasError());
    Attempt uma = Connect("uma", "pw");
    ASSERT_NE(uma.session, nullptr) << uma.error.text;
    // In TarnSample the login acts as the user it was granted, while suser_sname still gives the
    // login's name.
    EXPECT_EQ(Scalar(*uma.session, "SELECT user_name()"), "Uma Reader");
    EXPECT_EQ(Scalar(*uma.session, "SELECT suser_sname()"), "uma");
    // Where it has no user it is a guest, never the owner.
    EXPECT_EQ(Scalar(*uma.session, "USE master SELECT user_name()"), "guest");
    // Other tests list the sample database's users.
    uma.session.reset();
    // The session is reset first, since an open session of the login makes sp_droplogin refuse
    // with 15434.
    const BufferedSink gone = Run("USE TarnSample EXEC sp_revokedbaccess 'Uma Reader' USE master EXEC sp_droplogin 'uma'");
    EXPECT_FALSE(gone.HasError()) << Describe(gone);
}

TEST_F(LoginTest, ABatchSettingAPasswordIsNotShownToOtherSessions)
{
    // A second session runs the password batches; the fixture's session reads its input buffer,
    // whose third column holds the batch text.
    std::unique_ptr<Session> other = NewSession("master");
    for (const char* batch : {"EXEC sp_addlogin 'vera', 'Hidden-Word-1'",
                              "EXEC SP_PASSWORD NULL, 'Hidden-Word-2', 'vera'"}) {
        BufferedSink ran;
        ASSERT_TRUE(other->Execute(batch, ran)) << Describe(ran);
        // Each batch is checked right after it runs, as DBCC INPUTBUFFER shows the last batch of
        // that spid.
        ResultSet buffer = Query("DBCC INPUTBUFFER(" + std::to_string(other->Spid()) + ")");
        ASSERT_EQ(buffer.rows.size(), 1u);
        const std::string shown = buffer.rows[0][2].ToText();
        EXPECT_EQ(shown.find("Hidden-Word"), std::string::npos) << shown;
        EXPECT_NE(shown.find("replaced with this comment for security reasons"), std::string::npos) << shown;
    }
    BufferedSink dropped;
    EXPECT_TRUE(other->Execute("EXEC sp_droplogin 'vera'", dropped)) << Describe(dropped);
}

// sa starts with the empty password: only that opens it, and a blank name is no login at all.
struct SaAttempt {
    const char* login;
    const char* password;
    // An integrated logon opens sa whatever login and password are given, as the last case shows
    // with 'nobody' and 'wrong'.
    bool integrated;
    const char* outcome; // "sa" when it logs on, else the error's number and text
};

class SaLogonTest : public LoginTest, public ::testing::WithParamInterface<SaAttempt> {};

TEST_P(SaLogonTest, OnlyTheEmptyPasswordOrTheIntegratedLogonOpensSa)
{
    const SaAttempt& c = GetParam();
    LoginInfo info;
    info.login = c.login;
    info.password = c.password;
    info.integrated = c.integrated;
    Message error;
    std::unique_ptr<Session> session = TheServer().Connect(info, &error);
    // Either the login the opened session reports or the error, as one text to compare with the
    // case.
    const std::string outcome = session ? session->Login() : std::to_string(error.number) + " " + error.text;
    EXPECT_EQ(outcome, c.outcome) << c.login << "/" << c.password;
}

// Only an empty password opens sa, with its name in any case; a blank is refused, and an empty
// login name is refused by name too.
INSTANTIATE_TEST_SUITE_P(
    Attempts, SaLogonTest,
    ::testing::Values(SaAttempt{"sa", "", false, "sa"}, SaAttempt{"SA", "", false, "sa"},
                      SaAttempt{"sa", "anything", false, "18456 Login failed for user 'sa'."},
                      SaAttempt{"sa", " ", false, "18456 Login failed for user 'sa'."},
                      SaAttempt{"", "", false, "18456 Login failed for user ''."},
                      SaAttempt{"", "x", false, "18456 Login failed for user ''."},
                      SaAttempt{"", "", true, "sa"}, SaAttempt{"nobody", "wrong", true, "sa"}));

// A server of its own, since sa's password stays with its master.
TEST(SaPasswordTest, ASaPasswordIsCheckedAndTheServerStillRebuildsItsSampleDatabase)
{
    // A directory of its own, so changing sa's password leaves the shared server untouched.
    const std::string dir = (std::filesystem::current_path() / "sa-password").string();
    std::filesystem::create_directories(dir);
    LoginInfo sa;
    {
        std::string error;
        std::unique_ptr<Server> server = Server::Open(dir, &error);
        ASSERT_NE(server, nullptr) << error;
        std::unique_ptr<Session> session = server->Connect(sa);
        ASSERT_NE(session, nullptr);
        BufferedSink changed;
        // The server is closed at the end of this scope, before its sample database is removed and
        // it is opened again.
        ASSERT_TRUE(session->Execute("EXEC sp_password NULL, 'Guarded'", changed)) << Describe(changed);
    }
    // Removing the sample database's file makes the reopened server build it again.
    std::filesystem::remove(dir + "/data/server/" + Server::kSampleDatabase + ".db");
    std::string error;
    std::unique_ptr<Server> reopened = Server::Open(dir, &error);
    ASSERT_NE(reopened, nullptr) << error;
    Message refused;
    // The default LoginInfo carries the empty password, which no longer opens sa after the change.
    EXPECT_EQ(reopened->Connect(sa, &refused), nullptr);
    EXPECT_EQ(refused.number, 18456);
    sa.password = "Guarded";
    sa.database = Server::kSampleDatabase;
    std::unique_ptr<Session> session = reopened->Connect(sa);
    ASSERT_NE(session, nullptr);
    BufferedSink sample;
    // A nonzero count of user tables shows the sample database was rebuilt, while sa's new
    // password outlived the rebuild.
    ASSERT_TRUE(session->Execute("SELECT count(*) FROM sysobjects WHERE xtype = 'U '", sample)) << Describe(sample);
    EXPECT_NE(sample.resultSets.at(0).rows.at(0).at(0).ToText(), "0");
}

} // namespace tw::server::test
