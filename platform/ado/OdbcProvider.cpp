#include "platform/ado/OdbcProvider.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <strings.h>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ado/AdoEnums.h"

#include "platform/ado/OdbcCalls.h"

namespace tw::ado {

namespace odbcdetail {

constexpr const char* kSource = "ODBC";

// "01..." states are warnings: PRINT output and informational messages.
std::vector<ProviderMessage> MessagesOf(const std::vector<odbc::Diagnostic>& diagnostics, bool failed)
{
    std::vector<ProviderMessage> messages;
    for (const odbc::Diagnostic& diagnostic : diagnostics) {
        ProviderMessage message;
        message.sqlState = diagnostic.sqlState;
        message.nativeError = diagnostic.nativeError;
        const bool warning = diagnostic.sqlState.compare(0, 2, "01") == 0;
        message.severity = failed && !warning ? 16 : 0;
        message.hr = message.severity ? kErrorsInCommand : S_OK;
        message.source = kSource;
        message.text = WithoutDriverPrefixes(diagnostic.text);
        messages.push_back(std::move(message));
    }
    return messages;
}

odbc::CellKind CellKindOf(const std::string& typeName)
{
    static const char* const kIntegers[] = {"bit", "tinyint", "smallint", "int", "bigint"};
    for (const char* name : kIntegers)
        if (typeName == name)
            return odbc::CellKind::Integer;
    if (typeName == "real" || typeName == "float")
        return odbc::CellKind::Real;
    if (typeName == "decimal" || typeName == "numeric" || typeName == "money")
        return odbc::CellKind::DecimalText;
    if (typeName == "datetime")
        return odbc::CellKind::Timestamp;
    if (typeName == "binary" || typeName == "varbinary" || typeName == "image")
        return odbc::CellKind::Bytes;
    return odbc::CellKind::Text;
}

// The cell into `out`, keeping its text buffer: a result's rows are read into
// one Row, so a text cell costs no allocation once the buffer is long enough.
void StoreValue(const odbc::Cell& cell, odbc::CellKind kind, tw::server::Value& out)
{
    using tw::server::ValueKind;
    out.integer = 0;
    out.real = 0;
    if (cell.isNull) {
        out.kind = ValueKind::Null;
        out.text.clear();
        return;
    }
    switch (kind) {
    case odbc::CellKind::Integer:
        out.kind = ValueKind::Int;
        out.integer = cell.integer;
        out.text.clear();
        return;
    case odbc::CellKind::Real:
        out.kind = ValueKind::Float;
        out.real = cell.real;
        out.text.clear();
        return;
    case odbc::CellKind::DecimalText: out.kind = ValueKind::Decimal; break;
    case odbc::CellKind::Timestamp: out.kind = ValueKind::DateTime; break;
    case odbc::CellKind::Bytes: out.kind = ValueKind::Binary; break;
    case odbc::CellKind::Text: out.kind = ValueKind::String; break;
    }
    out.text.assign(cell.text);
}

class OdbcSession final : public ProviderSession {
public:
    // providerName: what the connection reports as its "Provider Name".
    // cancelsAnyCall: the driver takes a cancel from another thread in the
    // middle of any call, as the TDS driver does (its rows and next results
    // may be waited for from the server). Others hear of it from another
    // thread only while they execute; the statement's reader stops at its
    // next row or result: the SQLite driver frees the rows it holds on a
    // cancel, under a read of them.
    OdbcSession(std::string providerName, bool cancelsAnyCall)
        : m_providerName(std::move(providerName)), m_cancelsAnyCall(cancelsAnyCall)
    {
    }

    void Connect(const std::string& odbcText, long loginTimeout, const std::string& displayName)
    {
        if (!odbc::Succeeded(m_connection.Connect(odbcText, loginTimeout)))
            FailConnect(displayName, MessagesOf(m_connection.Diagnostics(), true));
        m_dataSource = displayName;
        m_dbmsName = m_connection.DbmsName();
        m_dbmsVersion = m_connection.DbmsVersion();
        m_driverName = m_connection.DriverName();
        m_multipleResults = m_connection.MultipleResults();
    }

    void Execute(const std::string& batch, tw::server::ResultSink& sink) override
    {
        odbc::Statement statement(m_connection);
        Track tracking(*this, statement);
        {
            std::lock_guard lock(m_currentMutex);
            if (m_cancelled)
                return;
            m_executing = true;
        }
        const odbc::Status executed = statement.ExecDirect(batch);
        {
            std::lock_guard lock(m_currentMutex);
            m_executing = false;
        }
        StreamResults(statement, executed, sink);
    }

    void Cancel() override
    {
        std::lock_guard lock(m_currentMutex);
        if (!m_current)
            return;
        m_cancelled = true;
        if (m_cancelsAnyCall || m_executing)
            m_current->Cancel();
    }

    std::string CurrentDatabase() override { return m_connection.CurrentCatalog(); }

    std::string StaticProperty(const std::string& name) const override
    {
        if (name == "DBMS Name")
            return m_dbmsName;
        if (name == "DBMS Version")
            return m_dbmsVersion;
        if (name == "Driver Name")
            return m_driverName;
        if (name == "Data Source")
            return m_dataSource;
        if (name == "Provider Name")
            return m_providerName;
        if (name == "Multiple Results")
            return m_multipleResults ? "1" : "0";
        return {};
    }

    void ListCatalogs(tw::server::ResultSink& sink) override
    {
        odbc::Statement statement(m_connection);
        Track tracking(*this, statement);
        StreamResults(statement, statement.ListCatalogs(), sink);
    }

private:
    // Makes the running statement the one Cancel reaches.
    struct Track {
        Track(OdbcSession& session, odbc::Statement& statement) : m_session(session)
        {
            if (!statement.Allocated()) {
                std::vector<ProviderMessage> messages = MessagesOf(session.m_connection.Diagnostics(), true);
                if (messages.empty())
                    messages.push_back(ProviderMessage{kProviderFailure, 0, 16, "08S01", kSource,
                                                       "The connection to the server is gone."});
                throw ProviderFailure{kProviderFailure, std::move(messages)};
            }
            std::lock_guard lock(session.m_currentMutex);
            session.m_current = &statement;
            session.m_cancelled = false;
        }
        ~Track()
        {
            std::lock_guard lock(m_session.m_currentMutex);
            m_session.m_current = nullptr;
        }
        OdbcSession& m_session;
    };

    [[noreturn]] static void FailConnect(const std::string& displayName, std::vector<ProviderMessage> messages)
    {
        ProviderMessage first;
        first.hr = kProviderFailure;
        first.severity = 16;
        first.sqlState = messages.empty() ? "08001" : messages.front().sqlState;
        first.source = kSource;
        // One sentence of ours first; what the driver said follows, each its own message.
        first.text = "Cannot connect to '" + displayName + "'.";
        for (ProviderMessage& message : messages) {
            message.hr = kProviderFailure;
            message.severity = 16;
        }
        messages.insert(messages.begin(), first);
        throw ProviderFailure{kProviderFailure, std::move(messages)};
    }

    // Held while the statement's result is read, so that a cancel from another
    // thread comes between reads; empty for a driver that takes it meanwhile.
    // Never held across the sink, which may wait for the reader.
    std::unique_lock<std::mutex> BetweenCancels()
    {
        if (m_cancelsAnyCall)
            return {};
        return std::unique_lock(m_currentMutex);
    }

    void Report(odbc::Statement& statement, odbc::Status status, tw::server::ResultSink& sink)
    {
        if (status != odbc::Status::SuccessWithInfo && status != odbc::Status::Error)
            return;
        std::vector<ProviderMessage> messages;
        {
            auto reading = BetweenCancels();
            messages = MessagesOf(statement.Diagnostics(), status == odbc::Status::Error);
        }
        for (const ProviderMessage& message : messages) {
            tw::server::Message converted;
            converted.number = static_cast<int>(message.nativeError);
            converted.severity = message.severity;
            converted.text = message.text;
            sink.MessageReceived(converted);
        }
    }

    // Every result of the statement in order, with SQLMoreResults between.
    void StreamResults(odbc::Statement& statement, odbc::Status status, tw::server::ResultSink& sink)
    {
        for (;;) {
            Report(statement, status, sink);
            if (status == odbc::Status::NoData) {
                // A statement that touched no row still reports its count.
                ReportRowCount(statement, sink);
            } else if (odbc::Succeeded(status)) {
                StreamOneResult(statement, sink);
            }
            {
                auto reading = BetweenCancels();
                // A cancel that came between reads ends the statement here.
                if (reading.owns_lock() && m_cancelled)
                    return;
                status = statement.MoreResults();
            }
            if (status == odbc::Status::NoData)
                return;
            if (status == odbc::Status::Error) {
                Report(statement, status, sink);
                return;
            }
        }
    }

    void ReportRowCount(odbc::Statement& statement, tw::server::ResultSink& sink)
    {
        int64_t count = 0;
        {
            auto reading = BetweenCancels();
            count = statement.RowCount();
        }
        if (count >= 0)
            sink.RowsAffected(count, tw::server::RowCountOf::Statement);
    }

    void StreamOneResult(odbc::Statement& statement, tw::server::ResultSink& sink)
    {
        auto describing = BetweenCancels();
        const int columnCount = statement.ColumnCount();
        if (columnCount <= 0) {
            if (describing.owns_lock())
                describing.unlock();
            ReportRowCount(statement, sink);
            return;
        }
        std::vector<tw::server::ColumnInfo> columns;
        std::vector<odbc::CellKind> kinds;
        for (int i = 1; i <= columnCount; ++i) {
            const odbc::ColumnDescription description = statement.Describe(i);
            tw::server::ColumnInfo column;
            column.name = description.name;
            column.typeName = description.typeName;
            column.size = static_cast<int32_t>(description.wide ? description.size * 2 : description.size);
            column.precision = static_cast<uint8_t>(description.size > 255 ? 255 : description.size);
            column.scale = static_cast<uint8_t>(description.digits);
            column.nullable = description.nullable;
            columns.push_back(column);
            kinds.push_back(CellKindOf(column.typeName));
        }
        if (describing.owns_lock())
            describing.unlock();
        sink.BeginResultSet(columns);
        int64_t rows = 0;
        odbc::Cell cell;
        tw::server::Row row(columns.size());
        for (;;) {
            auto reading = BetweenCancels();
            if (reading.owns_lock() && m_cancelled) {
                // The cancel came between rows: the cursor ends here, on the
                // thread that reads it.
                statement.CloseCursor();
                break;
            }
            const odbc::Status fetched = statement.Fetch();
            if (fetched == odbc::Status::NoData)
                break;
            if (!odbc::Succeeded(fetched)) {
                if (reading.owns_lock())
                    reading.unlock();
                sink.RowsFailed();
                sink.EndResultSet();
                Report(statement, fetched, sink);
                return;
            }
            for (int i = 0; i < columnCount; ++i) {
                statement.ReadCell(i + 1, kinds[i], cell);
                StoreValue(cell, kinds[i], row[size_t(i)]);
            }
            if (reading.owns_lock())
                reading.unlock();
            ++rows;
            if (!sink.RowFetched(row)) {
                // A cancel may come meanwhile; drivers free the cursor's rows
                // in both, which must not overlap.
                std::lock_guard lock(m_currentMutex);
                statement.CloseCursor();
                break;
            }
        }
        sink.EndResultSet();
        sink.RowsAffected(rows, tw::server::RowCountOf::ResultSet);
    }

    odbc::Connection m_connection;
    std::mutex m_currentMutex;
    odbc::Statement* m_current = nullptr;
    // Under m_currentMutex: a cancel came for the current statement; the
    // statement is being executed by the driver.
    bool m_cancelled = false;
    bool m_executing = false;
    std::string m_dataSource;
    std::string m_dbmsName;
    std::string m_dbmsVersion;
    std::string m_driverName;
    std::string m_providerName;
    bool m_multipleResults = false;
    const bool m_cancelsAnyCall;
};

} // namespace odbcdetail

std::string WithoutDriverPrefixes(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && text[start] == '[') {
        const size_t close = text.find(']', start);
        if (close == std::string::npos)
            break;
        start = close + 1;
    }
    return text.substr(start);
}

std::string TdsConnectionString(const ConnectionString& settings, const std::string& userId,
                                 const std::string& password)
{
    std::string server = settings.Get({"Data Source", "Server", "Address"});
    std::string port;
    const size_t comma = server.find(',');
    if (comma != std::string::npos) {
        port = server.substr(comma + 1);
        server = server.substr(0, comma);
    }
    // Braced values may hold ';' and '='; a '}' inside is doubled.
    auto braced = [](const std::string& value) {
        std::string text = "{";
        for (char c : value)
            text += c == '}' ? std::string("}}") : std::string(1, c);
        return text + "}";
    };
    std::string text = "DRIVER={FreeTDS};SERVER=" + braced(server) + ";";
    if (!port.empty())
        text += "PORT=" + port + ";";
    const std::string database = settings.Get({"Initial Catalog", "Database"});
    if (!database.empty())
        text += "DATABASE=" + braced(database) + ";";
    if (settings.IsIntegrated()) {
        text += "Trusted_Connection=Yes;";
    } else {
        const std::string user = userId.empty() ? settings.Get({"User ID", "UID"}) : userId;
        const std::string secret = password.empty() ? settings.Get({"Password", "PWD"}) : password;
        text += "UID=" + braced(user) + ";PWD=" + braced(secret) + ";";
    }
    text += "ClientCharset=UTF-8;";
    return text;
}

namespace odbcdetail {

// The TDS client library's own numbers for a connection that failed before
// or during the logon, each with what it means to the user.
struct TdsConnectError {
    long number;
    const char* text;
    bool serverReached;
};

constexpr TdsConnectError kTdsConnectErrors[] = {
    {20013, "No computer of that name is known.", false},
    {20009, "No server answers at that address and port.", false},
    {20003, "The server did not answer in time.", false},
    {20002, "The server closed the connection during the logon.", true},
    // The same hang-up seen while a reply was awaited instead of sent.
    {20017, "The server closed the connection during the logon.", true},
};

constexpr long kTdsUnknownHost = 20013;
constexpr long kTdsUnreachable = 20009;

const TdsConnectError* TdsConnectErrorOf(long number)
{
    for (const TdsConnectError& error : kTdsConnectErrors)
        if (error.number == number)
            return &error;
    return nullptr;
}

// What follows the lead sentence of a failed TDS connection: the client
// library's numbered errors in the program's own words (its texts name
// products the user never chose), its general echo of the failure dropped,
// each detail once; the hint on Windows authentication only when a server
// was reached and the logon was a Windows one.
void ExplainTdsConnectFailure(std::vector<ProviderMessage>& messages, bool windowsLogon)
{
    if (messages.empty())
        return;
    const bool unknownHost = std::any_of(messages.begin(), messages.end(),
                                         [](const ProviderMessage& m) { return m.nativeError == kTdsUnknownHost; });
    bool serverReached = true;
    std::vector<ProviderMessage> explained{messages.front()};
    for (auto message = messages.begin() + 1; message != messages.end(); ++message) {
        if (const TdsConnectError* known = TdsConnectErrorOf(message->nativeError)) {
            serverReached = serverReached && known->serverReached;
            if (unknownHost && message->nativeError == kTdsUnreachable)
                continue;
            message->text = known->text;
        } else if (message->nativeError == 0 && message->sqlState == "08001") {
            continue;  // "unable to connect": the lead sentence says it
        }
        const bool repeated = std::any_of(explained.begin(), explained.end(),
                                          [&](const ProviderMessage& m) { return m.text == message->text; });
        if (!repeated)
            explained.push_back(*message);
    }
    if (windowsLogon && serverReached) {
        ProviderMessage hint = explained.front();
        hint.text = "Windows authentication reaches SQL Server only through Kerberos: check that a ticket is held.";
        explained.push_back(hint);
    }
    messages = std::move(explained);
}

} // namespace odbcdetail

namespace odbcdetail {

struct ConnectAttempt {
    std::mutex mutex;
    std::condition_variable ended;
    bool givenUp = false;
    bool done = false;
    std::unique_ptr<ProviderSession> session;
    std::exception_ptr failure;
};

// The connects given up on whose threads have not been joined yet. A given-up
// connect still works inside the driver, whose libraries (loaded on its thread)
// are torn down by exit handlers: so the process waits for every one at exit,
// from an exit handler registered with the first of them and so run before
// the driver's. A driver that never returns is waited for a bounded time, and
// then the process ends without running exit handlers under it.
class GivenUpConnects {
public:
    static GivenUpConnects& Instance()
    {
        static GivenUpConnects instance;
        return instance;
    }

    void Add(std::thread thread, std::shared_ptr<ConnectAttempt> attempt)
    {
        std::lock_guard lock(m_mutex);
        JoinEnded();
        m_connects.push_back({std::move(thread), std::move(attempt)});
    }

    ~GivenUpConnects()
    {
        std::lock_guard lock(m_mutex);
        const auto deadline = std::chrono::steady_clock::now() + kExitWait;
        for (Connect& connect : m_connects) {
            std::unique_lock attemptLock(connect.attempt->mutex);
            if (!connect.attempt->ended.wait_until(attemptLock, deadline, [&] { return connect.attempt->done; })) {
                std::fprintf(stderr,
                             "A connection attempt given up on has not ended in %lld seconds; the process ends "
                             "without its exit handlers.\n",
                             static_cast<long long>(kExitWait.count()));
                std::_Exit(EXIT_FAILURE);
            }
        }
        for (Connect& connect : m_connects)
            connect.thread.join();
    }

private:
    static constexpr std::chrono::seconds kExitWait{30};

    struct Connect {
        std::thread thread;
        std::shared_ptr<ConnectAttempt> attempt;
    };

    GivenUpConnects() = default;

    void JoinEnded()
    {
        std::erase_if(m_connects, [](Connect& connect) {
            {
                std::lock_guard attemptLock(connect.attempt->mutex);
                if (!connect.attempt->done)
                    return false;
            }
            connect.thread.join();
            return true;
        });
    }

    std::mutex m_mutex;
    std::vector<Connect> m_connects;
};

// A driver connect that ends when the driver does or when the login timeout
// has passed, whichever comes first: the TDS driver's lookup of a named
// instance nobody answers for keeps trying well past the timeout it was
// given. A connect given up on goes on by itself on its own thread, closes
// what it opened when it ends, and is waited for at exit.
std::unique_ptr<ProviderSession> ConnectWithin(long loginTimeoutSeconds, const std::string& displayName,
                                               std::function<std::unique_ptr<ProviderSession>()> connect)
{
    if (loginTimeoutSeconds <= 0)
        return connect();
    auto attempt = std::make_shared<ConnectAttempt>();
    std::thread thread([attempt, connect = std::move(connect)] {
        std::unique_ptr<ProviderSession> session;
        std::exception_ptr failure;
        try {
            session = connect();
        } catch (...) {
            failure = std::current_exception();
        }
        std::unique_lock lock(attempt->mutex);
        if (attempt->givenUp) {
            // Nobody waits for it: what the connect made is let go here.
            lock.unlock();
            session.reset();
            failure = nullptr;
            lock.lock();
        }
        // The failure is handed over whole: no reference to it stays here, so
        // the thread that reads it is the one that lets it go.
        attempt->session = std::move(session);
        attempt->failure = std::move(failure);
        attempt->done = true;
        attempt->ended.notify_all();
    });
    {
        std::unique_lock lock(attempt->mutex);
        if (attempt->ended.wait_for(lock, std::chrono::seconds(loginTimeoutSeconds), [&] { return attempt->done; })) {
            lock.unlock();
            thread.join();
            if (attempt->failure)
                std::rethrow_exception(std::exchange(attempt->failure, nullptr));
            return std::move(attempt->session);
        }
        attempt->givenUp = true;
    }
    GivenUpConnects::Instance().Add(std::move(thread), attempt);
    ProviderMessage lead{kProviderFailure, 0, 16, "HYT00", kSource, "Cannot connect to '" + displayName + "'."};
    ProviderMessage detail = lead;
    detail.text = "The server did not answer within the login timeout of " + std::to_string(loginTimeoutSeconds) +
                  (loginTimeoutSeconds == 1 ? " second." : " seconds.");
    throw ProviderFailure{kProviderFailure, {lead, detail}};
}

} // namespace odbcdetail

std::unique_ptr<ProviderSession> OpenTdsSession(const ConnectionString& settings, const std::string& userId,
                                                const std::string& password, long loginTimeoutSeconds)
{
    const std::string server = settings.Get({"Data Source", "Server", "Address"});
    const std::string trusted = settings.Get({"Trusted_Connection", "Integrated Security"});
    const bool windowsLogon = !trusted.empty() && strcasecmp(trusted.c_str(), "no") != 0;
    const std::string text = TdsConnectionString(settings, userId, password);
    return odbcdetail::ConnectWithin(loginTimeoutSeconds, server, [=]() -> std::unique_ptr<ProviderSession> {
        auto session = std::make_unique<odbcdetail::OdbcSession>("SQLOLEDB.DLL", true);
        try {
            session->Connect(text, loginTimeoutSeconds, server);
        } catch (ProviderFailure& failure) {
            odbcdetail::ExplainTdsConnectFailure(failure.messages, windowsLogon);
            throw;
        }
        return session;
    });
}

std::unique_ptr<ProviderSession> OpenOdbcSession(const std::string& odbcConnectionString, long loginTimeoutSeconds)
{
    return odbcdetail::ConnectWithin(loginTimeoutSeconds, "ODBC", [=]() -> std::unique_ptr<ProviderSession> {
        auto session = std::make_unique<odbcdetail::OdbcSession>("MSDASQL.DLL", false);
        session->Connect(odbcConnectionString, loginTimeoutSeconds, "ODBC");
        return session;
    });
}

} // namespace tw::ado
