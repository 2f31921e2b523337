#include "platform/ado/EmbeddedProvider.h"

#include <utility>

#include "platform/ado/AdoEnums.h"
#include "platform/server/Server.h"

namespace tw::ado {

namespace embeddeddetail {

constexpr const char* kSource = "Embedded Server";

std::shared_ptr<tw::server::Server> SharedServer()
{
    std::string error;
    std::shared_ptr<tw::server::Server> server = tw::server::Server::Shared(&error);
    if (!server) {
        ProviderMessage message;
        message.hr = kProviderFailure;
        message.severity = 16;
        message.source = kSource;
        message.text = "The embedded server could not start: " + error;
        throw ProviderFailure{kProviderFailure, {message}};
    }
    return server;
}

ProviderMessage MessageOf(const tw::server::Message& m, HRESULT hr) { return ProviderMessageOf(m, hr, kSource); }

class EmbeddedSession final : public ProviderSession {
public:
    EmbeddedSession(std::shared_ptr<tw::server::Server> server, std::unique_ptr<tw::server::Session> session)
        : m_server(std::move(server)), m_session(std::move(session))
    {
        // The first session after the server's start carries what the start had to say.
        if (const std::string notice = m_server->TakeStartNotice(); !notice.empty()) {
            ProviderMessage note;
            note.hr = S_OK;
            note.severity = 10;
            note.sqlState = "01000";
            note.source = kSource;
            note.text = notice;
            m_openNotes.push_back(note);
        }
    }

    std::vector<ProviderMessage> TakeOpenNotes() override { return std::exchange(m_openNotes, {}); }

    void Execute(const std::string& batch, tw::server::ResultSink& sink) override
    {
        if (m_session->IsKilled())
            FailClosedByServer();
        // What the batch says once a KILL has reached it (its interrupt reads
        // as a cancel) is not the client's: the link is gone, and that is all
        // the client hears.
        struct UntilKilled final : tw::server::ResultSink {
            UntilKilled(tw::server::ResultSink& to, const tw::server::Session& session) : to(to), session(session) {}
            void BeginResultSet(const std::vector<tw::server::ColumnInfo>& columns) override { to.BeginResultSet(columns); }
            bool RowFetched(const tw::server::Row& row) override { return to.RowFetched(row); }
            void EndResultSet() override { to.EndResultSet(); }
            bool TakesCellViews() const override { return to.TakesCellViews(); }
            bool RowViewed(const tw::server::CellView* cells, size_t count) override { return to.RowViewed(cells, count); }
            void RowsFailed() override { to.RowsFailed(); }
            void StillWorking() override { to.StillWorking(); }
            void RowsAffected(int64_t count, tw::server::RowCountOf of) override { to.RowsAffected(count, of); }
            void MessageReceived(const tw::server::Message& message) override
            {
                if (!session.IsKilled())
                    to.MessageReceived(message);
            }
            void ReturnStatus(int status) override { to.ReturnStatus(status); }
            void OutputParameter(const std::string& name, const tw::server::Value& value) override
            {
                to.OutputParameter(name, value);
            }
            tw::server::ResultSink& to;
            const tw::server::Session& session;
        } untilKilled(sink, *m_session);
        m_session->Execute(batch, untilKilled);
        if (m_session->IsKilled())
            FailClosedByServer();
    }

    void Cancel() override { m_session->Cancel(); }

    bool CanHoldParseOnly() const override { return true; }
    void HoldParseOnly(bool hold) override { m_session->HoldParseOnly(hold); }

    std::string CurrentDatabase() override { return m_session->CurrentDatabase(); }

    std::string StaticProperty(const std::string& name) const override
    {
        if (name == "DBMS Name")
            return "SQL Server";
        if (name == "DBMS Version")
            return "08.00.0000";
        // The connection string names SQLOLEDB; callers tell providers apart by this name.
        if (name == "Provider Name")
            return "SQLOLEDB.DLL";
        if (name == "Multiple Results")
            return "1";
        if (name == "Data Source")
            return tw::server::Server::kServerName;
        if (name == "Driver Name")
            return "";
        return {};
    }

    void ListCatalogs(tw::server::ResultSink& sink) override
    {
        // A killed session lists nothing: the link is gone, as for a batch.
        if (m_session->IsKilled())
            FailClosedByServer();
        m_session->ExecuteWhole("select name as CATALOG_NAME from master..sysdatabases order by name", sink);
    }

private:
    [[noreturn]] static void FailClosedByServer()
    {
        tw::server::Message gone;
        gone.number = 10054;
        gone.severity = 20;
        gone.text = "The connection was closed by the server.";
        ProviderMessage message = MessageOf(gone, kProviderFailure);
        // The state of a link that has gone, as the other providers report it.
        message.sqlState = "08S01";
        message.line = 0; // no statement of the batch said it

        throw ProviderFailure{kProviderFailure, {message}};
    }

    std::shared_ptr<tw::server::Server> m_server;
    std::unique_ptr<tw::server::Session> m_session;
    std::vector<ProviderMessage> m_openNotes;
};

} // namespace embeddeddetail

std::unique_ptr<ProviderSession> OpenEmbeddedSession(const ConnectionString& settings, const std::string& userId,
                                                     const std::string& password)
{
    std::shared_ptr<tw::server::Server> server = embeddeddetail::SharedServer();
    tw::server::LoginInfo login;
    // Windows authentication stands for the account running the program, which
    // owns the embedded server's files; a string that names no user at all logs
    // on as sa, whose password is then checked as given. A user named blank
    // ("User ID=;", a logon dialog's empty Login Name) is a blank login, which
    // the server refuses.
    login.integrated = settings.IsIntegrated();
    const bool userNamed = !userId.empty() || settings.Has("User ID") || settings.Has("UID") || settings.Has("User");
    const std::string user = userId.empty() ? settings.Get({"User ID", "UID", "User"}) : userId;
    if (userNamed)
        login.login = user;
    // Open's own password wins over the connection string's, as for the user.
    login.password = userId.empty() && password.empty() ? settings.Get({"Password", "PWD"}) : password;
    login.database = settings.Get({"Initial Catalog", "Database"});
    login.programName = settings.Get({"Application Name"});
    tw::server::Message error;
    std::unique_ptr<tw::server::Session> session = server->Connect(login, &error);
    if (!session)
        throw ProviderFailure{kAuthenticationFailed, {embeddeddetail::MessageOf(error, kAuthenticationFailed)}};
    return std::make_unique<embeddeddetail::EmbeddedSession>(std::move(server), std::move(session));
}

} // namespace tw::ado
