/*
 * Drives the SQL-DMO object model against the embedded server through its COM smart pointers. It
 * covers class creation by CLSID and interface, logins and disconnects, query results read by
 * one-based row and column, the parse-only, no-exec and length-cut execution modes, database
 * lookup and the text each column type reads as. The DmoServer fixture registers the classes and
 * logs in with SQL authentication before each test, so its tests start connected. DmoQueryTimeout
 * registers and creates the server but leaves the login to each test, because a timeout set before
 * Connect must carry over to it. Failures arrive as _com_error, which tests either expect or catch
 * to read the server's message.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/com/Bstr.h"
#include "platform/com/ClassRegistry.h"
#include "platform/dmo/DmoInterfaces.h"

namespace dmoserver {

using namespace SQLDMO;

// Goes through _bstr_t's narrow char conversion into a std::string, so a value is cut at its first
// NUL; the NUL test below reads the wide buffer instead.
std::string Text(const _bstr_t& text) { return static_cast<const char*>(text); }

// The server logged in to the embedded server, with a database of its own.
class DmoServer : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so each test starts logged in as sa with an empty
    // password on a fresh server object.
    void SetUp() override
    {
        // Registration comes first; without it the CreateInstance on the next line has no class to
        // make.
        tw::dmo::RegisterClasses();
        server.CreateInstance(CLSID_SQLServer);
        // Stops the test here if creation failed, rather than crashing on the calls below.
        ASSERT_TRUE(server);
        // SQL authentication is switched on before Connect so the login and password passed there
        // are the ones used.
        server->PutLoginSecure(VARIANT_FALSE);
        server->Connect("(embedded)", "sa", "");
    }

    // The one server object of the test; a test's own Connect or DisConnect acts on this same
    // login.
    _SQLServerPtr server;
};

// A class and the interface it must answer when created; both members point at the GUID constants
// rather than holding copies.
struct ClassRow {
    const GUID* clsid;
    const GUID* iid;
};

TEST(DmoCreation, EveryClassOfTheMainFrameTableAnswersItsInterface)
{
    tw::dmo::RegisterClasses();
    const ClassRow rows[] = {
        {&CLSID_SQLServer, &IID__SQLServer},       {&CLSID_Database, &IID__Database},
        {&CLSID_User, &IID__User},                 {&CLSID_Default, &IID__Default},
        {&CLSID_Rule, &IID__Rule},                 {&CLSID_Table, &IID__Table},
        {&CLSID_Column, &IID__Column},             {&CLSID_Key, &IID__Key},
        {&CLSID_Check, &IID__Check},               {&CLSID_Trigger, &IID__Trigger},
        {&CLSID_Index, &IID__Index},               {&CLSID_Login, &IID__Login},
        {&CLSID_StoredProcedure, &IID__StoredProcedure}, {&CLSID_UserDefinedDatatype, &IID__UserDefinedDatatype},
        {&CLSID_View, &IID__View},                 {&CLSID_UserDefinedFunction, &IID__UserDefinedFunction},
    };
    // Each pair must create with S_OK and a non-null pointer, released at once so no object
    // outlives its turn of the loop.
    for (const ClassRow& row : rows) {
        IUnknown* object = nullptr;
        EXPECT_EQ(CoCreateInstance(*row.clsid, nullptr, CLSCTX_ALL, *row.iid, reinterpret_cast<void**>(&object)),
                  S_OK);
        ASSERT_NE(object, nullptr);
        object->Release();
    }
    // A class asked for another class's interface must answer E_NOINTERFACE rather than hand back
    // an object.
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Table, nullptr, CLSCTX_ALL, IID__Database, reinterpret_cast<void**>(&object)),
              E_NOINTERFACE);
}

// An object made on its own keeps the name it is given, but anything that needs a server behind it
// raises.
TEST(DmoCreation, ObjectsOutsideADatabaseRaiseButKeepTheirName)
{
    tw::dmo::RegisterClasses();
    _TablePtr table(CLSID_Table);
    table->PutName("Draft");
    EXPECT_EQ(Text(table->GetName()), "Draft");
    EXPECT_THROW(table->Script(), _com_error);
    _SQLServerPtr server(CLSID_SQLServer);
    EXPECT_THROW(server->GetDatabases(), _com_error);
}

TEST_F(DmoServer, NameLoginAndVersion)
{
    EXPECT_EQ(Text(server->GetName()), "(embedded)");
    EXPECT_EQ(Text(server->GetLogin()), "sa");
    // The major version and the "SQL Server" text are what the server object reports over this
    // login.
    EXPECT_EQ(server->GetVersionMajor(), 8);
    EXPECT_NE(Text(server->GetVersionString()).find("SQL Server"), std::string::npos);
}

// With integrated security the login passed is empty, so the object must report the name the
// server gives the session, checked against suser_sname().
TEST_F(DmoServer, IntegratedSecurityTakesTheLoginTheServerNames)
{
    server->PutLoginSecure(VARIANT_TRUE);
    server->Connect("(embedded)", "", "");
    EXPECT_TRUE(server->GetLoginSecure());
    EXPECT_EQ(Text(server->GetLogin()),
              Text(server->ExecuteWithResults("select suser_sname()")->GetColumnString(1, 1)));
    // Guards against both sides being empty, which would let the equality above pass with no login
    // named.
    EXPECT_FALSE(Text(server->GetLogin()).empty());
}

TEST_F(DmoServer, ResultsAreOneBasedWithNullAsEmptyAndTheLastSetCurrent)
{
    // Two result sets: one row of one column, then two rows of two columns; the doubled quote in
    // 'x''y' reaches the server as one quote.
    _QueryResultsPtr results =
        server->ExecuteWithResults("select 1 as a; select 'x''y' as first, NULL as second union all select 'zz', 'w'");
    EXPECT_EQ(results->GetResultSets(), 2);
    // After execution the last set is current, so the row and column figures below are those of
    // the second set.
    EXPECT_EQ(results->GetCurrentResultSet(), 2);
    ASSERT_EQ(results->GetRows(), 2);
    EXPECT_EQ(results->GetColumns(), 2);
    EXPECT_EQ(Text(results->GetColumnName(1)), "first");
    EXPECT_EQ(Text(results->GetColumnString(1, 1)), "x'y");
    // Row 1's second column is NULL, which reads as an empty string.
    EXPECT_EQ(Text(results->GetColumnString(1, 2)), "");
    // The second column holds "w" (length 1) and NULL (empty), so the width 6 comes from its name
    // "second".
    EXPECT_EQ(results->GetColumnMaxLength(2), 6); // the name is longer than any value
    // Row 3 is past the set's two rows, and column 0 is below the one-based range; both raise.
    EXPECT_THROW(results->GetColumnString(3, 1), _com_error);
    EXPECT_THROW(results->GetColumnString(1, 0), _com_error);
    // Switching to set 1 brings back its single value, 1, read as a long.
    results->PutCurrentResultSet(1);
    EXPECT_EQ(results->GetColumnLong(1, 1), 1);
}

// A value holding a NUL reads whole, as the server sent it: what follows
// the NUL is neither dropped nor left out of the column's length.
TEST_F(DmoServer, AValueHoldingANulIsReadWhole)
{
    using namespace std::string_literals;
    // text is a std::string built with the s suffix so it keeps the embedded NUL, which a const
    // char* would end at.
    struct Case {
        const char* name;
        const char* query;
        std::string text;
    };
    const Case cases[] = {
        {"a varchar expression", "select 'ab' + char(0) + 'cd'", "ab\0cd"s},
        {"an nvarchar cast", "select cast('x' + char(0) + 'yz' as nvarchar(10))", "x\0yz"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _QueryResultsPtr results = server->ExecuteWithResults(c.query);
        ASSERT_EQ(results->GetRows(), 1);
        const _bstr_t value = results->GetColumnString(1, 1);
        // Reads the wide buffer through BstrToUtf8 rather than Text, which would stop at the NUL;
        // the result is compared with the whole expected string.
        EXPECT_EQ(tw::BstrToUtf8(static_cast<BSTR>(static_cast<WCHAR*>(value))), c.text);
        // The length must count past the NUL: "ab\0cd" is five bytes, so the first case expects 5.
        EXPECT_EQ(results->GetColumnMaxLength(1), static_cast<long>(c.text.size()));
    }
}

TEST_F(DmoServer, ServerErrorsCarryTheServersMessage)
{
    try {
        server->ExecuteWithResults("select * from NoSuchTable");
        // FAIL ends the test when no error is raised, so the catch alone judges the message.
        FAIL() << "no error raised";
    } catch (const _com_error& error) {
        // The description must carry the server's own text naming the missing table.
        EXPECT_NE(Text(error.Description()).find("Invalid object name 'NoSuchTable'"), std::string::npos);
    }
}

TEST_F(DmoServer, ParseOnlyChecksSyntaxWithoutRunning)
{
    // ParseOnly is an execution option of ExecuteImmediate on a database object, so master is
    // fetched first.
    _DatabasePtr master = server->GetDatabases()->Item("master");
    master->ExecuteImmediate("create table ParsedOnly (a int)", SQLDMOExec_ParseOnly);
    // A count of "0" in sysobjects shows the create was only parsed, never run.
    EXPECT_EQ(Text(server->ExecuteWithResults("select count(*) from sysobjects where name = 'ParsedOnly'")
                       ->GetColumnString(1, 1)),
              "0");
    // Nor does a switch of the command's own end the check, however spelt.
    for (const char* command : {"set parseonly off create table ParsedOnly (a int)",
                                "print 1set parseonly off create table ParsedOnly (a int)"})
        master->ExecuteImmediate(command, SQLDMOExec_ParseOnly);
    // The batches that tried to turn parse-only off, one with no blank before "set", still made no
    // table.
    EXPECT_EQ(Text(server->ExecuteWithResults("select count(*) from sysobjects where name = 'ParsedOnly'")
                       ->GetColumnString(1, 1)),
              "0");
    // A syntax error is reported in parse-only mode too.
    EXPECT_THROW(master->ExecuteImmediate("selec 1 frm", SQLDMOExec_ParseOnly), _com_error);
    // Parse-only is switched off again, even after a failure.
    EXPECT_EQ(Text(server->ExecuteWithResults("select 5")->GetColumnString(1, 1)), "5");
}

TEST_F(DmoServer, ANewLoginReplacesTheOldAndDisconnectEndsIt)
{
    // An empty server name on a new Connect keeps the name the object already had.
    server->Connect("", "sa", "");
    EXPECT_EQ(Text(server->GetName()), "(embedded)");
    server->DisConnect();
    // After DisConnect the object has no login to run a statement on, so it raises.
    EXPECT_THROW(server->ExecuteWithResults("select 1"), _com_error);
}

// A window that needs a login of its own makes it from the shared one's name,
// login and password; the shared one's disconnecting leaves it working.
TEST_F(DmoServer, ASecondLoginMadeFromTheFirstsPasswordOutlivesIt)
{
    // The login is added only when absent, so the test can run again on the same server.
    server->ExecuteImmediate("if not exists (select * from master..syslogins where name = 'dmo_pw') "
                             "exec sp_addlogin 'dmo_pw', 'S3cret pw'");
    server->Connect("(embedded)", "dmo_pw", "S3cret pw");
    // The password given to Connect reads back from the object.
    EXPECT_EQ(Text(server->GetPassword()), "S3cret pw");
    _SQLServerPtr own(CLSID_SQLServer);
    // The second object is made solely from the first's name, login and password.
    own->Connect(server->GetName(), server->GetLogin(), server->GetPassword());
    server->DisConnect();
    // Disconnecting clears the password the object held.
    EXPECT_EQ(Text(server->GetPassword()), "");
    // The second login still runs and names the added login, although the first has gone.
    EXPECT_EQ(Text(own->ExecuteWithResults("select suser_sname()")->GetColumnString(1, 1)), "dmo_pw");
    // A refused password raises on Connect.
    EXPECT_THROW(server->Connect("(embedded)", "dmo_pw", "wrong"), _com_error);
    EXPECT_EQ(Text(server->GetPassword()), "") << "a refused login keeps no password";
}

TEST_F(DmoServer, ApplicationListsTheEmbeddedServerFirst)
{
    NameListPtr servers = server->GetApplication()->ListAvailableSQLServers();
    // At least one server is listed; Item is one-based, so position 1 is the embedded server and
    // position 0 raises.
    ASSERT_GE(servers->GetCount(), 1);
    EXPECT_EQ(Text(servers->Item(1)), "(embedded)");
    EXPECT_THROW(servers->Item(0), _com_error);
}

TEST_F(DmoServer, DatabasesByNameAndPositionWithTheirFigures)
{
    DatabasesPtr databases = server->GetDatabases();
    ASSERT_GE(databases->GetCount(), 1);
    // The lookup by "MASTER" finds the database whose name reads back as "master".
    _Database2Ptr master = databases->Item("MASTER");
    ASSERT_TRUE(master);
    EXPECT_EQ(Text(master->GetName()), "master");
    EXPECT_EQ(master->GetStatus(), SQLDMODBStat_Normal);
    EXPECT_GT(master->GetID(), 0);
    EXPECT_FALSE(Text(master->GetCreateDate()).empty());
    EXPECT_THROW(databases->Item("NoSuchDatabase"), _com_error);
    // One past the count is out of range and raises, as an unknown name does.
    EXPECT_THROW(databases->Item(databases->GetCount() + 1L), _com_error);
    // An out parameter the call fills with the batch's printed messages.
    BSTR messages = nullptr;
    _QueryResults2Ptr results =
        master->ExecuteWithResultsAndMessages2("print 'hello there'; select 2; print 'and after'; select 3", &messages);
    // Every message once, in the order the server sent them.
    EXPECT_EQ("hello there\nand after", std::string(static_cast<const char*>(_bstr_t(messages, false))));
    // Both selects return one row each, so the results report one row.
    EXPECT_EQ(results->GetRows(), 1);
}

TEST_F(DmoServer, MemoryUsageTextHasTheLabelsAtTheirWidths)
{
    const std::string text = Text(server->GetDatabases()->Item("master")->GetMemoryUsage());
    const size_t pages = text.find("Total Buffer Pool Page Count");
    const size_t dirty = text.find("Total Buffer Pool Dirty Count");
    ASSERT_NE(pages, std::string::npos);
    ASSERT_NE(dirty, std::string::npos);
    // The text begins with this 17-character heading.
    EXPECT_EQ(text.substr(0, 17), "Buffer Cache Top ");
    // "Total Buffer Pool Dirty Count" is 29 characters; its value starts 32 places after the
    // label, so the label is padded to 32 and the rest of the text must be "0".
    EXPECT_EQ(text.substr(dirty + 32), "0");
}

TEST_F(DmoServer, ALengthArgumentCutsTheCommand)
{
    // The length 8 cuts the command to "select 7" (six letters, a blank and the digit), so the
    // second select is never sent.
    _QueryResultsPtr results = server->ExecuteWithResults("select 7; select 8", 8L);
    EXPECT_EQ(results->GetResultSets(), 1);
    EXPECT_EQ(Text(results->GetColumnString(1, 1)), "7");
}

TEST_F(DmoServer, NoExecCompilesWithoutRunning)
{
    // NoExec compiles the statement only; the count below shows no table was made.
    server->ExecuteImmediate("create table NotMade (a int)", SQLDMOExec_NoExec);
    EXPECT_EQ(Text(server->ExecuteWithResults("select count(*) from sysobjects where name = 'NotMade'")
                       ->GetColumnString(1, 1)),
              "0");
}

// A database whose name holds a blank, with a table whose name holds "'"
// and "]". (The embedded server refuses "]" and "'" in database names.)
TEST_F(DmoServer, DatabaseNamesAreQuoted)
{
    // The blank in the name needs brackets when the database is created.
    server->ExecuteImmediate("create database [Odd Name]");
    _Database2Ptr odd;
    const _DatabasePtr item = server->GetDatabases()->Item("Odd Name");
    // GetStatus and GetID are asked of the _Database2 interface, which the collection's item
    // answers through QueryInterface.
    item->QueryInterface(IID__Database2, reinterpret_cast<void**>(&odd));
    ASSERT_TRUE(odd);
    // Inside brackets "]]" stands for one "]", so the table's name is T'1].
    odd->ExecuteImmediate("create table [T'1]]] (a int)");
    EXPECT_EQ(odd->GetStatus(), SQLDMODBStat_Normal);
    EXPECT_GT(odd->GetID(), 0);
    // Item finds the table both from an owner-qualified name written plainly and from the
    // bracketed form of the next line.
    EXPECT_EQ(Text(_TablePtr(odd->GetTables()->Item("dbo.T'1]"))->GetName()), "T'1]");
    EXPECT_EQ(_TablePtr(odd->GetTables()->Item("[dbo].[T'1]]]"))->GetRows(), 0);
    // Statements run through the database object run in that database.
    EXPECT_EQ(Text(odd->ExecuteWithResults("select db_name()")->GetColumnString(1, 1)), "Odd Name");
    // The drop runs after "use master" in the same batch, so the session is out of the database it
    // drops.
    server->ExecuteImmediate("use master; drop database [Odd Name]");
}

TEST_F(DmoServer, AnOfflineDatabaseReportsItsStatus)
{
    server->ExecuteImmediate("create database Dozing");
    server->ExecuteImmediate("alter database Dozing set offline");
    // Refreshed after the status change, before the database object is fetched from the
    // collection.
    server->GetDatabases()->Refresh();
    _Database2Ptr dozing;
    server->GetDatabases()->Item("Dozing")->QueryInterface(IID__Database2, reinterpret_cast<void**>(&dozing));
    ASSERT_TRUE(dozing);
    // Status is a set of flags, so only the offline bit is compared.
    EXPECT_EQ(dozing->GetStatus() & SQLDMODBStat_Offline, SQLDMODBStat_Offline);
    // The database is brought back online before it is dropped.
    server->ExecuteImmediate("alter database Dozing set online; drop database Dozing");
}

} // namespace dmoserver

namespace dmoserver {

// A column type, the literal inserted into it, and the text that column must read as.
struct TypedColumn {
    const char* type;
    const char* literal;
    const char* expected;
};

// Every column type the server returns reads as text, binary as the server's
// own tools show it; a NULL of any type reads as nothing.
TEST_F(DmoServer, EveryColumnTypeReadsAsText)
{
    // Among the expected texts, char(3) reads padded with a blank, smalldatetime reads with
    // milliseconds, binary reads as "0x" and upper-case hex, and an empty varbinary reads as "0x"
    // alone.
    const TypedColumn columns[] = {
        {"bit", "1", "1"},
        {"tinyint", "255", "255"},
        {"smallint", "-5", "-5"},
        {"int", "2147483647", "2147483647"},
        {"bigint", "9000000000", "9000000000"},
        {"real", "1.5", "1.5"},
        {"float", "2.25", "2.25"},
        {"money", "12.34", "12.34"},
        {"smallmoney", "-3.5", "-3.5"},
        {"decimal(10,3)", "1.25", "1.25"},
        {"numeric(5,1)", "2.5", "2.5"},
        {"datetime", "'2003-04-05 10:20:30.123'", "2003-04-05 10:20:30.123"},
        {"smalldatetime", "'2003-04-05 10:20:00'", "2003-04-05 10:20:00.000"},
        {"char(3)", "'ab'", "ab "},
        {"varchar(10)", "'text'", "text"},
        {"text", "'long text'", "long text"},
        {"nchar(3)", "N'\xc3\xa4'", "\xc3\xa4  "},
        {"nvarchar(10)", "N'wide'", "wide"},
        {"sysname", "N'name'", "name"},
        {"ntext", "N'long wide'", "long wide"},
        {"binary(3)", "0x0A0bFf", "0x0A0BFF"},
        {"varbinary(10)", "0x0102", "0x0102"},
        {"varbinary(10)", "0x", "0x"},
        {"image", "0xFF00", "0xFF00"},
        {"uniqueidentifier", "'6F9619FF-8B86-D011-B42D-00C04FC964FF'", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        {"sql_variant", "cast(7 as sql_variant)", "7"},
        {"sql_variant", "cast(0xABCD as sql_variant)", "0xABCD"},
    };
    std::string definition;
    std::string values;
    std::string nulls;
    // Builds three comma lists in step: for i = 0 the definition gets "c1 bit null", and each
    // later column adds ", cN type null".
    for (size_t i = 0; i < std::size(columns); ++i) {
        const std::string sep = i == 0 ? "" : ", ";
        // Every column is nullable so the second row of all NULLs can be inserted.
        definition += sep + "c" + std::to_string(i + 1) + " " + columns[i].type + " null";
        values += sep + columns[i].literal;
        nulls += sep + "null";
    }
    // The table is made in tempdb rather than in a database of the test.
    server->ExecuteImmediate(("create table tempdb..EveryType (" + definition + ")").c_str());
    server->ExecuteImmediate(("insert tempdb..EveryType values (" + values + ")").c_str());
    server->ExecuteImmediate(("insert tempdb..EveryType values (" + nulls + ")").c_str());
    _QueryResultsPtr results = server->ExecuteWithResults("select * from tempdb..EveryType");
    ASSERT_EQ(results->GetRows(), 2);
    ASSERT_EQ(results->GetColumns(), static_cast<long>(std::size(columns)));
    for (size_t i = 0; i < std::size(columns); ++i) {
        SCOPED_TRACE(columns[i].type);
        const long column = static_cast<long>(i + 1);
        EXPECT_EQ(Text(results->GetColumnString(1, column)), columns[i].expected);
        // Row 2 is the row of NULLs, and a NULL of every type reads as empty.
        EXPECT_EQ(Text(results->GetColumnString(2, column)), "");
    }
    server->ExecuteImmediate("drop table tempdb..EveryType");
}

// A row version is eight bytes and reads as binary does.
TEST_F(DmoServer, RowVersionsReadAsEightBytesOfHex)
{
    // A row version reads with all eight bytes, leading zero bytes kept, in upper-case hex.
    _QueryResultsPtr results = server->ExecuteWithResults("select cast(0x00000000000007d1 as timestamp)");
    ASSERT_EQ(results->GetRows(), 1);
    EXPECT_EQ(Text(results->GetColumnString(1, 1)), "0x00000000000007D1");
}

// The process monitor's and the lock view's statements carry binary columns.
TEST_F(DmoServer, CatalogueBinaryColumnsAndLiteralsRead)
{
    _QueryResultsPtr literal = server->ExecuteWithResults("select 0x0102 as bytes, cast(0xab as varbinary(4))");
    EXPECT_EQ(Text(literal->GetColumnString(1, 1)), "0x0102");
    EXPECT_EQ(Text(literal->GetColumnString(1, 2)), "0xAB");
    // "0x0102" is six characters, longer than the name "bytes", so the column's width is 6.
    EXPECT_EQ(literal->GetColumnMaxLength(1), 6);

    for (const char* query : {"select spid, sid from master..sysprocesses where sid is not null",
                              "select rsc_bin from master..syslockinfo where rsc_bin is not null"}) {
        SCOPED_TRACE(query);
        // An open transaction that makes and fills a table gives the session locks for syslockinfo
        // to list; the rollback after reading undoes them.
        server->ExecuteImmediate("begin tran; create table tempdb..Locked (a int); insert tempdb..Locked values (1)");
        _QueryResultsPtr results = server->ExecuteWithResults(query);
        server->ExecuteImmediate("rollback");
        ASSERT_GT(results->GetRows(), 0);
        // In both queries the binary column is the last one.
        const long column = results->GetColumns();
        for (long row = 1; row <= results->GetRows(); ++row) {
            const std::string text = Text(results->GetColumnString(row, column));
            ASSERT_GE(text.size(), 2u);
            EXPECT_EQ(text.substr(0, 2), "0x");
            // After "0x" only upper-case hex digits may follow.
            EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF", 2), std::string::npos) << text;
        }
    }
}

}  // namespace dmoserver

namespace dmoquerytimeout {

using namespace SQLDMO;

// Registers and creates the server but leaves it unconnected, so each test decides when the
// timeout is set relative to the login.
class DmoQueryTimeout : public ::testing::Test {
protected:
    void SetUp() override
    {
        tw::dmo::RegisterClasses();
        server.CreateInstance(CLSID_SQLServer);
        ASSERT_TRUE(server);
    }

    // The error text of a statement that fails, or "" when it ran.
    std::string Failure(const char* statement)
    {
        try {
            server->ExecuteWithResults(statement);
        } catch (const _com_error& error) {
            return static_cast<const char*>(error.Description());
        }
        return {};
    }

    _SQLServerPtr server;
};

TEST_F(DmoQueryTimeout, AStatementOutlivingTheTimeOutFailsAndTheLoginStaysUsable)
{
    // Before any setting the timeout reads -1, the value the next test goes back to for no limit.
    EXPECT_EQ(server->GetQueryTimeout(), -1);
    // Set before the login: it carries over to the connection made then.
    server->PutQueryTimeout(1);
    server->Connect("(embedded)", "sa", "");
    EXPECT_EQ(server->GetQueryTimeout(), 1);
    // A five-second wait against a one-second limit must fail with this exact text.
    EXPECT_EQ(Failure("waitfor delay '00:00:05'; select 1"), "Query timeout expired");
    // The same login still runs statements after the timeout.
    _QueryResultsPtr results = server->ExecuteWithResults("select 7");
    EXPECT_EQ(std::string(static_cast<const char*>(results->GetColumnString(1, 1))), "7");
}

TEST_F(DmoQueryTimeout, GoingBackToNoLimitLetsALongerStatementFinish)
{
    server->Connect("(embedded)", "sa", "");
    server->PutQueryTimeout(1);
    server->PutQueryTimeout(-1);
    // A wait of a second and a half would pass the one-second limit, so its finishing shows that
    // -1 replaced it.
    EXPECT_EQ(Failure("waitfor delay '00:00:01.500'; select 1"), "");
    // -2 is refused, and the timeout stays at -1.
    EXPECT_THROW(server->PutQueryTimeout(-2), _com_error);
    EXPECT_EQ(server->GetQueryTimeout(), -1);
}

} // namespace dmoquerytimeout
