// What the object model asks of a provider: a session that runs batches and
// streams what they produce, can be cancelled from another thread, and
// answers the properties callers read. The embedded server and ODBC each
// implement it, so the object model is written once.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/ConnectionString.h"
#include "platform/server/ResultSink.h"
#include "platform/win32/winerror.h"

namespace tw::ado {

struct ProviderMessage {
    HRESULT hr = S_OK;
    long nativeError = 0;
    int severity = 0;
    std::string sqlState;
    std::string source;
    std::string text;
    // The batch line of the statement the message came from; 0 when the
    // provider does not say.
    int line = 0;

    bool IsError() const { return severity > 10; }
};

// A server's message as the provider hands it on: its number, severity, the
// state class of an error or a note, and its batch line.
ProviderMessage ProviderMessageOf(const tw::server::Message& message, HRESULT hr, const std::string& source);

// The line of the first error that names one, which a failure carries; 0
// when none does.
inline int FirstErrorLine(const std::vector<ProviderMessage>& messages)
{
    for (const ProviderMessage& message : messages)
        if (message.IsError() && message.line > 0)
            return message.line;
    return 0;
}

// Messages held in numbers (a statement printing for ever): each in a block
// of its own, so that the list never moves what it holds to grow, hands one
// over whole without a copy, and gives each back as it is taken out.
using MessageList = std::list<ProviderMessage>;

// A failure of the provider itself: no login, a dropped connection.
struct ProviderFailure {
    HRESULT hr;
    std::vector<ProviderMessage> messages;
};

class ProviderSession {
public:
    virtual ~ProviderSession() = default;

    // Streams the batch's results, counts and messages to `sink` in order.
    // Throws ProviderFailure when the session can no longer run anything.
    virtual void Execute(const std::string& batch, tw::server::ResultSink& sink) = 0;
    // From any thread, while Execute runs on another.
    virtual void Cancel() = 0;
    virtual std::string CurrentDatabase() = 0;
    // "DBMS Name", "DBMS Version", "Provider Name", "Data Source", "Driver Name",
    // "Multiple Results" ("1" or "0"); "" when unknown.
    virtual std::string StaticProperty(const std::string& name) const = 0;
    // Streams one result set whose first field is a database name.
    virtual void ListCatalogs(tw::server::ResultSink& sink) = 0;
    // Whether the server can keep PARSEONLY on against the batches' own
    // switches, and the hold itself (while no batch runs). The connection
    // offers it as its "Parse Only Held" property.
    virtual bool CanHoldParseOnly() const { return false; }
    virtual void HoldParseOnly(bool /*hold*/) {}
    // What the server had to say as the session opened (its start's notice),
    // for the connection's Errors; given once.
    virtual std::vector<ProviderMessage> TakeOpenNotes() { return {}; }
};

// Opens a session of a provider added at run time; throws ProviderFailure.
using ProviderOpener = std::function<std::unique_ptr<ProviderSession>(
    const ConnectionString& settings, const std::string& userId, const std::string& password)>;

// Connection strings whose "Provider" is `name` (compared ignoring case) open
// their sessions through `opener`, before any built-in provider is looked at.
// A second registration of a name replaces the first; an empty opener takes
// the name back.
void RegisterProvider(const std::string& name, ProviderOpener opener);

// Opens the session a connection string names: a registered provider by its
// name; "(embedded)" (the default) for the embedded server; "Provider=MSDASQL"
// with the rest handed to the ODBC driver manager; any other data source a
// SQL Server over TDS through ODBC. Throws ProviderFailure.
std::unique_ptr<ProviderSession> OpenProviderSession(const ConnectionString& settings, const std::string& userId,
                                                     const std::string& password, long loginTimeoutSeconds);

} // namespace tw::ado
