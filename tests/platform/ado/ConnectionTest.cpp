/*
 * Exercise the connection object against the embedded server through ADO's smart-pointer wrappers.
 * The tests cover creation, provider properties, switching and listing databases, logons by
 * connection string or Open's arguments, and failed opens. They also cover failed statements with
 * their Errors items and lines, closed or killed sessions, transactions, and recordsets closed
 * with their connection. Most tests open a fresh connection through OpenEmbedded; the event tests
 * instead build an unopened connection with a RecordingSink attached through AdvisedConnection,
 * then compare the recorded event order.
 */
#include <functional>
#include <thread>

#include "tests/platform/ado/AdoTestSupport.h"

using namespace ADODB;
using adotest::OpenEmbedded;
using adotest::Text;

// Both creation routes, by class ID and by ProgID, must succeed after RegisterClasses and before
// any connection is opened.
TEST(AdoConnection, CreatedByProgIdAndClassIdAndOpensTheEmbeddedServer)
{
    tw::ado::RegisterClasses();
    _ConnectionPtr byClassId;
    ASSERT_EQ(S_OK, byClassId.CreateInstance(CLSID_Connection));
    _RecordsetPtr recordset;
    ASSERT_EQ(S_OK, recordset.CreateInstance("ADODB.Recordset"));

    _ConnectionPtr connection = OpenEmbedded();
    EXPECT_EQ(adStateOpen, connection->GetState());
    PropertiesPtr properties = connection->GetProperties();
    // Refresh runs before the provider's properties are read.
    properties->Refresh();
    EXPECT_EQ("SQL Server", Text(properties->GetItem("DBMS Name")->GetValue()));
    EXPECT_EQ("(embedded)", Text(properties->GetItem("Data Source")->GetValue()));
    EXPECT_EQ(1, static_cast<long>(properties->GetItem("Multiple Results")->GetValue()));
    EXPECT_EQ("SQLOLEDB.DLL", Text(properties->GetItem("Provider Name")->GetValue()));
    EXPECT_EQ("master", Text(properties->GetItem("Current Catalog")->GetValue()));
    connection->Close();
    EXPECT_EQ(adStateClosed, connection->GetState());
}

TEST(AdoConnection, CurrentCatalogWrittenSwitchesTheSessionsDatabase)
{
    _ConnectionPtr connection = OpenEmbedded();
    // The bracketed name is written; GetDefaultDatabase reports it without brackets, and db_name()
    // confirms the server session itself moved.
    connection->GetProperties()->GetItem("Current Catalog")->PutValue("[tempdb]");
    EXPECT_EQ("tempdb", Text(_variant_t(connection->GetDefaultDatabase())));
    _RecordsetPtr rs = connection->Execute("select db_name()", nullptr, adCmdText);
    EXPECT_EQ("tempdb", Text(rs->GetFields()->GetItem(0L)->GetValue()));
}

TEST(AdoConnection, OpenSchemaCatalogsListsDatabaseNamesInTheFirstField)
{
    _ConnectionPtr connection = OpenEmbedded();
    // Only requires that master is among the names in field 0; other databases may appear in any
    // order.
    _RecordsetPtr catalogs = connection->OpenSchema(adSchemaCatalogs);
    std::vector<std::string> names;
    for (; !catalogs->GetEOF(); catalogs->MoveNext())
        names.push_back(Text(catalogs->GetFields()->GetItem(0L)->GetValue()));
    EXPECT_NE(std::find(names.begin(), names.end(), "master"), names.end());
}

// The list is the program's own question: the switches a user set on the
// session to limit or suppress a batch's output do not shorten it.
TEST(AdoConnection, OpenSchemaCatalogsListsEveryDatabaseWhateverTheSessionsSwitches)
{
    _ConnectionPtr connection = OpenEmbedded();
    // Each call runs the schema query anew, so its list reflects the session's switches at that
    // moment.
    auto names = [&] {
        std::vector<std::string> listed;
        for (_RecordsetPtr catalogs = connection->OpenSchema(adSchemaCatalogs); !catalogs->GetEOF();
             catalogs->MoveNext())
            listed.push_back(Text(catalogs->GetFields()->GetItem(0L)->GetValue()));
        return listed;
    };
    const std::vector<std::string> all = names();
    // More than two databases must exist, or a rowcount of 1 could not visibly shorten the list.
    ASSERT_GT(all.size(), 2u);
    // Each switch is set, the list is compared with the first one, then all four switches are
    // turned off. The noexec and parseonly batch runs before the rowcount and nocount batch.
    for (const char* set : {"set rowcount 1", "set nocount on", "set noexec on", "set parseonly on"}) {
        SCOPED_TRACE(set);
        connection->Execute(set, nullptr, long(adCmdText) | adExecuteNoRecords);
        EXPECT_EQ(names(), all);
        connection->Execute("set noexec off set parseonly off", nullptr, long(adCmdText) | adExecuteNoRecords);
        connection->Execute("set rowcount 0 set nocount off", nullptr, long(adCmdText) | adExecuteNoRecords);
    }
    // The session's own switches are as the user left them.
    connection->Execute("set rowcount 1", nullptr, long(adCmdText) | adExecuteNoRecords);
    names();
    _RecordsetPtr rows = connection->Execute("select name from master..sysdatabases", nullptr, adCmdText);
    long count = 0;
    for (; !rows->GetEOF(); rows->MoveNext())
        ++count;
    EXPECT_EQ(count, 1);
}

TEST(AdoConnection, ALoginWithAPasswordConnectsByEitherFormAndAWrongOneIsRefused)
{
    // The password holds a semicolon; in the connection string it is wrapped in braces, so the
    // semicolon is not read as a separator.
    OpenEmbedded()->Execute("exec sp_addlogin 'tw_reader', 'se;cret', 'master'", nullptr, adCmdText);
    // suser_sname() reports which login the new session actually runs as.
    auto open = [](const std::string& connectionString, const char* user, const char* password) {
        _ConnectionPtr connection("ADODB.Connection");
        connection->Open(connectionString.c_str(), user, password, -1);
        return Text(connection->Execute("select suser_sname()", nullptr, adCmdText)->GetFields()->GetItem(0L)->GetValue());
    };
    const std::string server = "Provider=SQLOLEDB.1;Data Source=(embedded);";
    EXPECT_EQ(open(server + "User ID=tw_reader;Password={se;cret}", "", ""), "tw_reader");
    EXPECT_EQ(open(server, "tw_reader", "se;cret"), "tw_reader") << "Open's own user and password";
    // Reaching ADD_FAILURE means the wrong password was accepted; a refusal must carry the
    // login-failed text naming the user.
    try {
        open(server + "User ID=tw_reader;Password=wrong", "", "");
        ADD_FAILURE() << "a wrong password connected";
    } catch (const _com_error& error) {
        EXPECT_NE(std::string(static_cast<const char*>(error.Description())).find("Login failed for user 'tw_reader'."),
                  std::string::npos);
    }
}

struct BadOpenCase {
    const char* connectionString;
    const char* descriptionPart;
};

class AdoConnectionBadOpen : public testing::TestWithParam<BadOpenCase> {};

// Each bad string must fail Open with a failing HRESULT and the case's text in the description. It
// must also leave the connection closed, with the same text in Errors item 0.
TEST_P(AdoConnectionBadOpen, RaisesWithTheProvidersMessageInErrors)
{
    tw::ado::RegisterClasses();
    _ConnectionPtr connection("ADODB.Connection");
    try {
        connection->Open(GetParam().connectionString, "", "", -1);
        FAIL() << "opened";
    } catch (const _com_error& error) {
        EXPECT_TRUE(FAILED(error.Error()));
        EXPECT_NE(std::string(static_cast<const char*>(error.Description())).find(GetParam().descriptionPart),
                  std::string::npos)
            << static_cast<const char*>(error.Description());
    }
    EXPECT_EQ(adStateClosed, connection->GetState());
    ASSERT_GE(connection->GetErrors()->GetCount(), 1);
    EXPECT_NE(std::string(static_cast<const char*>(connection->GetErrors()->GetItem(0L)->GetDescription()))
                  .find(GetParam().descriptionPart),
              std::string::npos);
}

// The cases are a stray token without "=", an unclosed quote, an unknown database, and an address
// on port 1. The rest are blank logins written three ways.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdoConnectionBadOpen,
    testing::Values(BadOpenCase{"Provider=SQLOLEDB.1;Data Source=(embedded);garbage", "initialization string"},
                    BadOpenCase{"Provider=SQLOLEDB.1;Data Source='(embedded);Initial Catalog=master", "unclosed"},
                    BadOpenCase{"Provider=SQLOLEDB.1;Initial Catalog=NoSuchDb;Data Source=(embedded)", "NoSuchDb"},
                    BadOpenCase{"Provider=SQLOLEDB.1;Initial Catalog=master;Data Source=127.0.0.1,1", "127.0.0.1,1"},
                    // A blank login is refused as blank, whatever the password: never sa's.
                    BadOpenCase{"Provider=SQLOLEDB.1;User ID=;Password=;Initial Catalog=;Data Source=(embedded)",
                                "Login failed for user ''."},
                    BadOpenCase{"Provider=SQLOLEDB.1;User ID=;Password=wrong;Initial Catalog=;Data Source=(embedded)",
                                "Login failed for user ''."},
                    BadOpenCase{"Provider=SQLOLEDB.1;UID=;Data Source=(embedded)", "Login failed for user ''."}));

// The failed Execute leaves exactly one Errors item, native error 208. The same connection must
// still run the next statement.
TEST(AdoConnection, ExecuteFailureFillsErrorsAndLeavesTheConnectionUsable)
{
    _ConnectionPtr connection = OpenEmbedded();
    EXPECT_THROW(connection->Execute("select * from NoSuchTable", nullptr, adCmdText), _com_error);
    ASSERT_EQ(1, connection->GetErrors()->GetCount());
    EXPECT_EQ("Invalid object name 'NoSuchTable'.",
              std::string(static_cast<const char*>(connection->GetErrors()->GetItem(0L)->GetDescription())));
    EXPECT_EQ(208, connection->GetErrors()->GetItem(0L)->GetNativeError());
    _RecordsetPtr rs = connection->Execute("select 7 as n", nullptr, adCmdText);
    EXPECT_EQ(7, static_cast<long>(rs->GetCollect("n")));
}

// The server's line of the failing statement, counted in its batch, goes
// with the raised error and with the Errors item, whichever road ran it.
TEST(AdoConnection, TheFailingStatementsLineGoesWithTheError)
{
    _ConnectionPtr connection = OpenEmbedded();
    const char* const batch = "declare @x int\nset @x = 1\n\nselect * from NoSuchTable\nselect 2";
    const std::function<void()> roads[] = {
        [&] { connection->Execute(batch, nullptr, adCmdText); },
        [&] {
            _RecordsetPtr rs("ADODB.Recordset");
            rs->Open(batch, _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly,
                     adCmdText);
        },
    };
    for (const auto& road : roads) {
        // Stays 0 if nothing is thrown, so a road that does not fail also fails the check.
        long raised = 0;
        try {
            road();
        } catch (const _com_error& error) {
            raised = tw::com::ErrorLine(error);
        }
        EXPECT_EQ(raised, 4);
        // The second road must again see exactly one item, so each failure replaces the
        // collection's items rather than adding to them.
        ASSERT_EQ(1, connection->GetErrors()->GetCount());
        EXPECT_EQ(4, connection->GetErrors()->GetItem(0L)->GetLine());
    }
}

TEST(AdoConnection, ClosedConnectionFailsTheNextCall)
{
    _ConnectionPtr connection = OpenEmbedded();
    connection->Close();
    // Both Execute and a Recordset Open on the closed connection must throw.
    EXPECT_THROW(connection->Execute("select 1", nullptr, adCmdText), _com_error);
    _RecordsetPtr rs("ADODB.Recordset");
    EXPECT_THROW(rs->Open("select 1", _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly,
                          adLockReadOnly, adCmdText),
                 _com_error);
}

TEST(AdoConnection, TransactionsRollBack)
{
    _ConnectionPtr connection = OpenEmbedded();
    connection->Execute("create table TranTest (id int)", nullptr, adCmdText);
    // BeginTrans returns the nesting level, 1 for the first transaction.
    EXPECT_EQ(1, connection->BeginTrans());
    connection->Execute("insert into TranTest values (1)", nullptr, adCmdText);
    connection->RollbackTrans();
    _RecordsetPtr rs = connection->Execute("select count(*) from TranTest", nullptr, adCmdText);
    EXPECT_EQ(0, static_cast<long>(rs->GetFields()->GetItem(0L)->GetValue()));
}

TEST(AdoConnection, KilledSessionFailsClearlyAndClosesTheConnection)
{
    _ConnectionPtr victim = OpenEmbedded();
    // The victim's session id is read so a second connection can end that session with kill.
    const long spid = static_cast<long>(victim->Execute("select @@spid", nullptr, adCmdText)->GetCollect(0L));
    _ConnectionPtr admin = OpenEmbedded();
    admin->Execute(("kill " + std::to_string(spid)).c_str(), nullptr, adCmdText);
    // The first call after the kill must throw, record at least one error and leave the connection
    // closed; the second call then fails as on any closed connection.
    EXPECT_THROW(victim->Execute("select 1", nullptr, adCmdText), _com_error);
    EXPECT_GE(victim->GetErrors()->GetCount(), 1);
    EXPECT_EQ(adStateClosed, victim->GetState());
    EXPECT_THROW(victim->Execute("select 1", nullptr, adCmdText), _com_error);
}

TEST(AdoConnection, ClosingTheConnectionClosesItsRecordsets)
{
    _ConnectionPtr connection = OpenEmbedded();
    _RecordsetPtr rs("ADODB.Recordset");
    // The batch has two results: rows 1 and 2 first, then 3 waiting for NextRecordset.
    rs->Open("select 1 union all select 2; select 3", _variant_t(static_cast<IDispatch*>(connection)),
             adOpenForwardOnly, adLockReadOnly, adCmdText);
    // Fields is held before the close, so the test shows that a reference taken earlier also stops
    // working.
    FieldsPtr fields = rs->GetFields();
    EXPECT_EQ(1, static_cast<long>(fields->GetItem(0L)->GetValue()));
    connection->Close();
    EXPECT_EQ(adStateClosed, rs->GetState());
    EXPECT_THROW(rs->MoveNext(), _com_error);
    EXPECT_THROW(fields->GetItem(0L)->GetValue(), _com_error);
    EXPECT_THROW(rs->NextRecordset(), _com_error);
}

namespace adoconnectiontest {

// The constructor creates an unopened connection and attaches a fresh sink, keeping the cookie
// Advise returns. The destructor detaches with that cookie before releasing the sink, so the
// connection stops calling it first.
struct AdvisedConnection {
    AdvisedConnection()
    {
        tw::ado::RegisterClasses();
        connection.CreateInstance("ADODB.Connection");
        sink = new adotest::RecordingSink;
        tw::com::Advise(connection, sink->GetUnknown(), IID_ConnectionEvents, &cookie);
    }
    ~AdvisedConnection()
    {
        tw::com::Unadvise(connection, IID_ConnectionEvents, cookie);
        sink->Release();
    }
    _ConnectionPtr connection;
    adotest::RecordingSink* sink = nullptr;
    DWORD cookie = 0;
};

} // namespace adoconnectiontest

TEST(AdoConnection, EventsOfALogonATransactionAndAClose)
{
    adoconnectiontest::AdvisedConnection advised;
    advised.connection->Open("Provider=SQLOLEDB.1;Data Source=(embedded);Initial Catalog=master", "", "", -1);
    advised.connection->BeginTrans();
    advised.connection->Execute("select 1", nullptr, adCmdText);
    advised.connection->CommitTrans();
    advised.connection->Close();
    // The logon pair comes first, then the transaction start, then the execute pair, the commit,
    // and the Disconnect on Close, with nothing in between.
    EXPECT_EQ((std::vector<std::string>{"WillConnect", "ConnectComplete", "BeginTrans", "WillExecute",
                                        "ExecuteComplete", "CommitTrans", "Disconnect"}),
              advised.sink->events);
    // The logon succeeded, so ConnectComplete left the flag false.
    EXPECT_FALSE(advised.sink->connectFailed);
}

TEST(AdoConnection, WillConnectMayCancelAndAFailedLogonCompletesWithItsError)
{
    adoconnectiontest::AdvisedConnection advised;
    advised.sink->cancelConnect = true;
    // The cancelled WillConnect makes Open throw and leaves the connection closed.
    EXPECT_THROW(advised.connection->Open("Provider=SQLOLEDB.1;Data Source=(embedded)", "", "", -1), _com_error);
    EXPECT_EQ(adStateClosed, advised.connection->GetState());
    // Cleared so the second Open reaches the server and fails on the unknown database, which
    // ConnectComplete must report with its error.
    advised.sink->cancelConnect = false;
    EXPECT_THROW(advised.connection->Open("Provider=SQLOLEDB.1;Data Source=(embedded);Initial Catalog=NoSuchDb", "",
                                          "", -1),
                 _com_error);
    EXPECT_TRUE(advised.sink->connectFailed);
}
