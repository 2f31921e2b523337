/*
 * Tests for the ODBC provider, with a few that need no database at all. Most open a SQLite file
 * database through the ODBC driver and check how column values become variants, how errors and row
 * counts are reported, and how a cancel from another thread behaves while a query runs or its rows
 * are read. Other tests check connection-string conversion and server listing from a FreeTDS
 * configuration file. A local listener that hangs up on every caller is used to check failed
 * logons, and one test checks that a connect given up on at its timeout ends before exit handlers
 * run. One test talks to a real SQL Server and runs only when the environment names one.
 */
#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/OdbcProvider.h"
#include "platform/ado/ServerList.h"
#include "tests/platform/ado/AdoTestSupport.h"

using namespace ADODB;
using adotest::Text;

namespace {

// A file database through Debian's SQLite ODBC driver: the ODBC provider's
// own code, without a SQL Server.
_ConnectionPtr OpenSqliteOdbc()
{
    tw::ado::RegisterClasses();
    _ConnectionPtr connection("ADODB.Connection");
    // The database path is relative, so the file lands in the test's working directory and is
    // shared by every test that calls this helper.
    connection->Open("Provider=MSDASQL;Driver={SQLite3};Database=odbc-test.db", "", "", -1);
    return connection;
}

// Cancels the recordset's query from a thread of its own, then reads what is
// left of it and closes it.
void CancelFromAnotherThread(_RecordsetPtr& rs)
{
    // The join makes the Cancel finish before the draining loop starts, so the reads below always
    // come after the cancel and never run alongside it.
    std::thread canceller([&] { rs->Cancel(); });
    canceller.join();
    while (!rs->GetEOF())
        rs->MoveNext();
    rs->Close();
}

std::string FirstErrorText(_ConnectionPtr& connection)
{
    // Returning empty when there are no errors lets a caller's find() give npos and fail its
    // expectation, rather than indexing an empty collection.
    if (connection->GetErrors()->GetCount() == 0)
        return {};
    return static_cast<const char*>(connection->GetErrors()->GetItem(0L)->GetDescription());
}

} // namespace

TEST(AdoOdbc, ValuesMapToVariantsOfTheirColumnTypes)
{
    _ConnectionPtr connection = OpenSqliteOdbc();
    connection->Execute("create table Items (id integer, ratio double, name varchar(10), price numeric(10,2), "
                        "added timestamp, data blob)",
                        nullptr, adCmdText);
    connection->Execute("insert into Items values (7, 0.5, 'bolt', 12.25, '2003-04-05 10:20:30', x'0102'), "
                        "(8, null, null, null, null, null)",
                        nullptr, adCmdText);
    _RecordsetPtr rs = connection->Execute("select id, ratio, name, price, added, data from Items order by id",
                                           nullptr, adCmdText);
    FieldsPtr fields = rs->GetFields();
    EXPECT_EQ(adInteger, fields->GetItem("id")->GetType());
    EXPECT_EQ(7, static_cast<long>(fields->GetItem("id")->GetValue()));
    EXPECT_EQ(VT_R8, fields->GetItem("ratio")->GetValue().vt);
    EXPECT_EQ("bolt", Text(fields->GetItem("name")->GetValue()));
    // Scaling to cents and truncating to long compares 12.25 as the integer 1225, so an exact
    // floating-point match is not needed.
    EXPECT_EQ(1225, static_cast<long>(static_cast<double>(fields->GetItem("price")->GetValue()) * 100));
    _variant_t added = fields->GetItem("added")->GetValue();
    ASSERT_EQ(VT_DATE, added.vt);
    SYSTEMTIME st{};
    // Only the year and the minute are checked, which is enough to show that the timestamp's text
    // was parsed into the date rather than passed through.
    VariantTimeToSystemTime(added.date, &st);
    EXPECT_EQ(2003, st.wYear);
    EXPECT_EQ(20, st.wMinute);
    _variant_t data = fields->GetItem("data")->GetValue();
    ASSERT_EQ(VT_ARRAY | VT_UI1, data.vt);
    // The blob literal holds two bytes, so the array's single dimension has two elements.
    EXPECT_EQ(2u, data.parray->rgsabound[0].cElements);
    // The second row is all NULL apart from id, so each of its columns should come back as VT_NULL
    // rather than as an empty value of the column's type.
    rs->MoveNext();
    EXPECT_EQ(VT_NULL, fields->GetItem("name")->GetValue().vt);
    EXPECT_EQ(VT_NULL, fields->GetItem("added")->GetValue().vt);
}

TEST(AdoOdbc, DriverMessagesComeWithoutBracketedPrefixes)
{
    _ConnectionPtr connection = OpenSqliteOdbc();
    EXPECT_THROW(connection->Execute("select * from NoSuchTable", nullptr, adCmdText), _com_error);
    const std::string text = FirstErrorText(connection);
    EXPECT_NE(text.find("NoSuchTable"), std::string::npos) << text;
    // An empty text is replaced by '[' so that the NE fails and reports it, instead of calling
    // front() on an empty string.
    EXPECT_NE('[', text.empty() ? '[' : text.front()) << text;
    // The connection must still run a query after the failed one.
    _RecordsetPtr rs = connection->Execute("select 1", nullptr, adCmdText);
    EXPECT_EQ(1, static_cast<long>(rs->GetCollect(0L)));
}

TEST(AdoOdbc, RowCountsOfStatementsWithoutRows)
{
    _ConnectionPtr connection = OpenSqliteOdbc();
    connection->Execute("create table Counted (id integer)", nullptr, adCmdText);
    connection->Execute("insert into Counted values (1), (2), (3)", nullptr, adCmdText);
    _variant_t affected;
    // Of ids 1, 2 and 3, only 2 and 3 are greater than 1, so two rows change. An update returns no
    // rows, so the recordset it gives back is closed.
    _RecordsetPtr rs = connection->Execute("update Counted set id = id + 1 where id > 1", &affected, adCmdText);
    EXPECT_EQ(2, static_cast<long>(affected));
    EXPECT_EQ(adStateClosed, rs->GetState());
}

TEST(AdoOdbc, CancelFromAnotherThreadStopsALongQuery)
{
    _ConnectionPtr connection = OpenSqliteOdbc();
    _RecordsetPtr rs("ADODB.Recordset");
    // The recursive count up to two billion runs far longer than the test, so only a cancel can
    // end it. adAsyncExecute lets Open return while the query is still running.
    rs->Open("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000000000) "
             "select count(*) from n",
             _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, adAsyncExecute);
    // The pause gives the query time to get under way in the driver before the cancel arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::thread canceller([&] { rs->Cancel(); });
    canceller.join();
    EXPECT_EQ(adStateClosed, rs->GetState());
    // The connection must take a new statement after the cancel.
    _RecordsetPtr after = connection->Execute("select 2", nullptr, adCmdText);
    EXPECT_EQ(2, static_cast<long>(after->GetCollect(0L)));
}

// A long result streams through the driver as through the embedded server:
// its rows arrive once and in order, and a cancel while it is being read
// leaves the connection usable.
TEST(AdoOdbc, ForwardOnlyResultsStreamFromTheDriver)
{
    _ConnectionPtr connection = OpenSqliteOdbc();
    _RecordsetPtr rs("ADODB.Recordset");
    rs->Open("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) select i from n",
             _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, adCmdText);
    long expected = 1;
    // Rows 1 to 20000 must come in order with none repeated, so the counter ends one past the last
    // row, at 20001.
    for (; !rs->GetEOF(); rs->MoveNext())
        ASSERT_EQ(expected++, static_cast<long>(rs->GetCollect(0L)));
    EXPECT_EQ(20001, expected);

    rs->Close();
    rs->Open("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) select i from n",
             _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, adCmdText);
    // Reading a quarter of the rows leaves the result partly fetched when the cancel comes.
    for (long i = 0; i < 5000; ++i)
        rs->MoveNext();
    CancelFromAnotherThread(rs);
    EXPECT_EQ(2, static_cast<long>(connection->Execute("select 2", nullptr, adCmdText)->GetCollect(0L)));
}

// A cancel from another thread while the driver's rows are being read, after
// each number of rows read: the rows stop, the driver's reading of them never
// overlaps the cancel, and the connection runs the next query.
TEST(AdoOdbc, ACancelWhileRowsAreReadLeavesTheConnectionUsable)
{
    _ConnectionPtr connection = OpenSqliteOdbc();
    // Five read counts times ten rounds gives fifty cancels, from before the first row up to well
    // into the result. The EOF check stops the reads early if the result ends first.
    for (long readFirst : {0L, 1L, 20L, 300L, 3000L}) {
        for (int round = 0; round < 10; ++round) {
            _RecordsetPtr rs("ADODB.Recordset");
            rs->Open("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                     "select i, 'row ' || i from n",
                     _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, adCmdText);
            for (long i = 0; i < readFirst && !rs->GetEOF(); ++i)
                rs->MoveNext();
            CancelFromAnotherThread(rs);
            // The streamed message names the read count and the round that left the connection
            // unusable.
            ASSERT_EQ(2, static_cast<long>(connection->Execute("select 2", nullptr, adCmdText)->GetCollect(0L)))
                << readFirst << " rows read before the cancel, round " << round;
        }
    }
}

// The driver's rows are read into one row written over: each cell is its
// own row's, whatever the row before held (NULL, longer or shorter text).
TEST(AdoOdbc, EachCellIsItsOwnRowsAfterAnyOtherValue)
{
    _ConnectionPtr connection = OpenSqliteOdbc();
    _RecordsetPtr rs("ADODB.Recordset");
    rs->Open("with recursive n(i) as (select 0 union all select i + 1 from n where i < 2999) "
             "select i, case i % 4 when 0 then null when 1 then '' "
             "when 2 then substr('abcdefghijklmnopqrstuvwxyz', 1, i % 27) else printf('%d', i) end as t from n",
             _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, adCmdText);
    // The lambda mirrors the SQL CASE. For example, i = 6 gives 6 % 4 = 2, so the expected text is
    // the first 6 % 27 = 6 letters, "abcdef". i = 7 gives 3, the default branch, so the text is
    // "7".
    auto expected = [](long i) -> std::string {
        switch (i % 4) {
        case 0: return "(null)";
        case 1: return "";
        case 2: return std::string("abcdefghijklmnopqrstuvwxyz").substr(0, size_t(i % 27));
        default: return std::to_string(i);
        }
    };
    long i = 0;
    for (; !rs->GetEOF(); rs->MoveNext(), ++i) {
        ASSERT_EQ(i, static_cast<long>(rs->GetCollect(0L)));
        const _variant_t text = rs->GetCollect(1L);
        // NULL is turned into the text "(null)" so that it cannot be mistaken for the empty string
        // that rows with i % 4 == 1 carry.
        ASSERT_EQ(text.vt == VT_NULL ? std::string("(null)") : std::string(static_cast<const char*>(_bstr_t(text))),
                  expected(i))
            << i;
    }
    // The CTE counts from 0 to 2999, so 3000 rows must have been read.
    EXPECT_EQ(i, 3000);
}

TEST(AdoOdbc, ProviderPropertiesComeFromTheDriver)
{
    _ConnectionPtr connection = OpenSqliteOdbc();
    PropertiesPtr properties = connection->GetProperties();
    // These properties are read from the ODBC driver rather than fixed by the provider. Only the
    // provider name is a constant, and this driver reports no support for multiple results.
    EXPECT_EQ("SQLite", Text(properties->GetItem("DBMS Name")->GetValue()));
    EXPECT_FALSE(Text(properties->GetItem("Driver Name")->GetValue()).empty());
    EXPECT_EQ("MSDASQL.DLL", Text(properties->GetItem("Provider Name")->GetValue()));
    EXPECT_EQ(0, static_cast<long>(properties->GetItem("Multiple Results")->GetValue()));
}

// Pairs an input connection string with the exact FreeTDS string it must become.
struct TdsStringCase {
    const char* connectionString;
    const char* expected;
};

class AdoTdsConnectionString : public testing::TestWithParam<TdsStringCase> {};

TEST_P(AdoTdsConnectionString, LogonBecomesADsnLessFreeTdsString)
{
    auto settings = tw::ado::ConnectionString::Parse(GetParam().connectionString);
    ASSERT_TRUE(settings);
    // The two empty arguments give no user or password beyond those the string itself holds.
    EXPECT_EQ(GetParam().expected, tw::ado::TdsConnectionString(*settings, "", ""));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdoTdsConnectionString,
    testing::Values(
        TdsStringCase{"Provider=SQLOLEDB.1;User ID=sa;Password=p}w;Initial Catalog=pubs;Data Source=db1",
                      "DRIVER={FreeTDS};SERVER={db1};DATABASE={pubs};UID={sa};PWD={p}}w};ClientCharset=UTF-8;"},
        TdsStringCase{"Provider=SQLOLEDB.1;User ID=sa;Password=;Initial Catalog=;Data Source=db1,1533",
                      "DRIVER={FreeTDS};SERVER={db1};PORT=1533;UID={sa};PWD={};ClientCharset=UTF-8;"},
        TdsStringCase{"Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=master;Data Source=host\\SQL2",
                      "DRIVER={FreeTDS};SERVER={host\\SQL2};DATABASE={master};Trusted_Connection=Yes;"
                      "ClientCharset=UTF-8;"}));

TEST(AdoOdbc, DriverPrefixesAreStripped)
{
    // Each leading bracketed tag is removed, and text with no tag is returned unchanged.
    EXPECT_EQ("Invalid object name 'x'.", tw::ado::WithoutDriverPrefixes("[FreeTDS][SQL Server]Invalid object name 'x'."));
    EXPECT_EQ("plain", tw::ado::WithoutDriverPrefixes("plain"));
}

// Runs only when TARNWICK_TEST_SQLSERVER names a server ("host,port;user;password").
TEST(AdoRealSqlServer, AnswersAQueryWhenOneIsNamed)
{
    const char* named = std::getenv("TARNWICK_TEST_SQLSERVER");
    if (!named || !*named)
        GTEST_SKIP() << "TARNWICK_TEST_SQLSERVER is not set";
    std::string spec = named;
    // The spec splits at its first two semicolons. For example, "h;u;p" gives server "h", user "u"
    // and password "p". With no semicolon at all, the user defaults to "sa" and the password is
    // empty.
    const size_t first = spec.find(';');
    const size_t second = first == std::string::npos ? std::string::npos : spec.find(';', first + 1);
    const std::string server = spec.substr(0, first);
    const std::string user = first == std::string::npos ? "sa" : spec.substr(first + 1, second - first - 1);
    const std::string password = second == std::string::npos ? "" : spec.substr(second + 1);
    tw::ado::RegisterClasses();
    _ConnectionPtr connection("ADODB.Connection");
    const std::string text = "Provider=SQLOLEDB.1;User ID=" + user + ";Password=" + password +
                             ";Initial Catalog=master;Data Source=" + server;
    connection->Open(text.c_str(), "", "", -1);
    // The print between the two selects yields no recordset, so NextRecordset must skip straight
    // to the db_name() result.
    _RecordsetPtr rs = connection->Execute("select 1 as one; print 'hello'; select db_name()", nullptr, adCmdText);
    EXPECT_EQ(1, static_cast<long>(rs->GetCollect("one")));
    _RecordsetPtr next = rs->NextRecordset();
    ASSERT_TRUE(next);
    EXPECT_EQ("master", Text(next->GetCollect(0L)));
}

TEST(AdoServerList, EmbeddedFirstThenTheTdsConfigurationsServers)
{
    {
        std::ofstream conf("freetds.conf");
        // Neither [global] nor the lowercase [accounts] is expected among the servers. The spaces
        // around "[Accounts]" are expected to be trimmed from its name.
        conf << "[global]\n\ttds version = auto\n[egServer73]\n\thost = ntmachine.domain.com\n"
                "  [Accounts] \n\thost = 10.0.0.5\n[accounts]\n";
    }
    // The third argument 1 overwrites any FREETDSCONF already set. The variable is removed
    // afterwards so that later tests read the default configuration.
    setenv("FREETDSCONF", "freetds.conf", 1);
    // The embedded server always comes first, ahead of the configuration's servers, which follow
    // in file order.
    EXPECT_EQ((std::vector<std::string>{"(embedded)", "egServer73", "Accounts"}), tw::ado::AvailableServers());
    unsetenv("FREETDSCONF");
}

namespace adoodbctest {

// A listener on 127.0.0.1 that hangs up on every caller: a server that drops
// the connection during the logon.
class HangUpServer {
public:
    // The zeroed address has port 0, so bind lets the kernel choose a free port, and getsockname
    // reads back the chosen port for the tests to connect to.
    HangUpServer()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        listen(m_socket, 4);
        m_thread = std::thread([this] {
            for (;;) {
                // Each caller is accepted and closed at once. A failed accept, as after the
                // destructor's shutdown, ends the thread.
                const int caller = accept(m_socket, nullptr, nullptr);
                if (caller < 0)
                    return;
                close(caller);
            }
        });
    }
    ~HangUpServer()
    {
        // Shutdown comes before the join so that the blocked accept returns with an error. Without
        // it the listening thread would never leave its loop and the join would hang.
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        m_thread.join();
    }
    int Port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace adoodbctest

TEST(AdoOdbc, ServerThatDropsTheLogonGivesAClearError)
{
    adoodbctest::HangUpServer server;
    tw::ado::RegisterClasses();
    _ConnectionPtr connection("ADODB.Connection");
    // The five-second timeout bounds the wait for a failure that should arrive as soon as the
    // listener hangs up.
    connection->PutConnectionTimeout(5);
    const std::string dataSource = "127.0.0.1," + std::to_string(server.Port());
    const std::string text = "Provider=SQLOLEDB.1;User ID=sa;Password=x;Initial Catalog=master;Data Source=" + dataSource;
    EXPECT_THROW(connection->Open(text.c_str(), "", "", -1), _com_error);
    EXPECT_EQ(adStateClosed, connection->GetState());
    // The first error's text must name the data source that was tried.
    EXPECT_NE(FirstErrorText(connection).find(dataSource), std::string::npos) << FirstErrorText(connection);
}

// A server that cannot be reached or that breaks off the logon: the first
// error is one sentence of the program's own naming it; the details after it
// say in the program's words what happened, each once, and the hint on
// Windows authentication comes only where a server was reached.
TEST(AdoOdbc, AFailedConnectionLeadsWithOneSentenceAndOnlyTheDetailsThatApply)
{
    tw::ado::RegisterClasses();
    adoodbctest::HangUpServer server;
    const std::string hangUp = "127.0.0.1," + std::to_string(server.Port());
    const std::string kerberos =
        "Windows authentication reaches SQL Server only through Kerberos: check that a ticket is held.";
    // Each row pairs a data source and logon with the detail texts that must follow the leading
    // sentence. The Kerberos hint is expected only for a trusted logon to a server that was
    // actually reached.
    const struct {
        std::string dataSource;
        std::string logon;
        std::vector<std::string> details;
    } rows[] = {
        {"no-such-server.invalid", "Trusted_Connection=yes", {"No computer of that name is known."}},
        {"127.0.0.1,1", "Trusted_Connection=yes", {"No server answers at that address and port."}},
        {"127.0.0.1,1", "User ID=sa;Password=x", {"No server answers at that address and port."}},
        {hangUp, "Trusted_Connection=yes", {"The server closed the connection during the logon.", kerberos}},
        {hangUp, "User ID=sa;Password=x", {"The server closed the connection during the logon."}},
    };
    for (const auto& row : rows) {
        _ConnectionPtr connection("ADODB.Connection");
        connection->PutConnectionTimeout(5);
        const std::string text =
            "Provider=SQLOLEDB.1;" + row.logon + ";Initial Catalog=master;Data Source=" + row.dataSource;
        EXPECT_THROW(connection->Open(text.c_str(), "", "", -1), _com_error);
        ErrorsPtr errors = connection->GetErrors();
        ASSERT_GE(errors->GetCount(), 1) << text;
        EXPECT_EQ(std::string(errors->GetItem(_variant_t(0L))->GetDescription()),
                  "Cannot connect to '" + row.dataSource + "'.");
        std::vector<std::string> details;
        // Errors after the first are collected in order, so a repeated detail or a missing one
        // makes the comparison fail.
        for (long i = 1; i < errors->GetCount(); ++i)
            details.emplace_back(static_cast<const char*>(errors->GetItem(_variant_t(i))->GetDescription()));
        EXPECT_EQ(details, row.details) << text;
    }
}

// A named instance nobody answers for: the open fails when the login timeout
// the connection states has passed, not when the driver gives up on its own
// much later; the same connection then opens on a server that answers.
TEST(AdoOdbc, AnInstanceThatDoesNotAnswerFailsAtTheStatedLoginTimeout)
{
    tw::ado::RegisterClasses();
    _ConnectionPtr connection("ADODB.Connection");
    connection->PutConnectionTimeout(1);
    const char* nobody =
        "Provider=SQLOLEDB.1;User ID=sa;Password=x;Initial Catalog=master;Data Source=localhost\\NOPE";
    EXPECT_THROW(connection->Open(nobody, "", "", -1), _com_error);
    EXPECT_EQ(adStateClosed, connection->GetState());
    ErrorsPtr errors = connection->GetErrors();
    std::vector<std::string> texts;
    for (long i = 0; i < errors->GetCount(); ++i)
        texts.emplace_back(static_cast<const char*>(errors->GetItem(_variant_t(i))->GetDescription()));
    // The timeout of 1 must be stated as "1 second", in the singular.
    EXPECT_EQ(texts, (std::vector<std::string>{"Cannot connect to 'localhost\\NOPE'.",
                                               "The server did not answer within the login timeout of 1 second."}));
    // Reopening the same connection object on the embedded server shows that the failed open left
    // it closed and reusable.
    connection->Open("Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=master;Data Source=(embedded)", "",
                     "", -1);
    EXPECT_EQ(adStateOpen, connection->GetState());
}

// A connect given up on at its login timeout still runs inside the driver; the
// process that exits meanwhile lets it end before the exit handlers (the ones
// registered before the connect, and the driver libraries' own) tear down what
// it uses. Each row: how many connects are given up on before the exit.
TEST(AdoOdbc, AGivenUpConnectEndsBeforeTheProcessExitHandlersRun)
{
    // The threadsafe style runs each death-test body in a fresh child process, away from the
    // threads earlier tests started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int givenUp : {1, 2}) {
        EXPECT_EXIT(
            {
                std::atexit([] { std::fputs("exit handlers run\n", stderr); });
                for (int i = 0; i < givenUp; ++i) {
                    try {
                        // The connect sleeps 1.5 seconds against a limit of 1 second, so
                        // ConnectWithin is expected to throw ProviderFailure while the connect is
                        // still running.
                        tw::ado::odbcdetail::ConnectWithin(1, "slow", [] {
                            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                            std::fputs("connect ended\n", stderr);
                            return std::unique_ptr<tw::ado::ProviderSession>();
                        });
                        // Reaching this line would put text into stderr that the expected pattern
                        // does not allow, so the test fails.
                        std::fputs("the slow connect was not given up on\n", stderr);
                    } catch (const tw::ado::ProviderFailure&) {
                    }
                }
                std::exit(0);
            },
            ::testing::ExitedWithCode(0),
            givenUp == 1 ? "^connect ended\nexit handlers run\n$"
                         : "^connect ended\nconnect ended\nexit handlers run\n$")
            << givenUp << " connects given up on";
    }
}
