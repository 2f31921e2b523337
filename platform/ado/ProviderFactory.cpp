/*
 * Chooses how a connection string is opened. An opener registered under the string's Provider name
 * is tried first; next, a string that names ODBC directly goes to an ODBC session; next, an
 * embedded data source goes to the embedded session; anything else gets a TDS session.
 * Registrations live in one process-wide map whose names compare without case, guarded by
 * registryMutex, so registering and opening may happen on different threads.
 */
#include <strings.h>

#include <map>
#include <mutex>

#include "platform/ado/AdoEnums.h"
#include "platform/ado/EmbeddedProvider.h"
#include "platform/ado/OdbcProvider.h"

namespace tw::ado {

namespace factorydetail {

bool IsEmbedded(const std::string& dataSource)
{
    // An absent or empty data source counts as embedded, as does the marker name written in any
    // case.
    return dataSource.empty() || strcasecmp(dataSource.c_str(), "(embedded)") == 0;
}

bool NamesOdbcDirectly(const ConnectionString& settings)
{
    const std::string provider = settings.Get({"Provider"});
    // Only seven characters are compared, so a provider such as "MSDASQL.1" matches too.
    return strncasecmp(provider.c_str(), "MSDASQL", 7) == 0 || (provider.empty() && settings.Has("Driver"));
}

struct IgnoringCase {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::mutex registryMutex;
std::map<std::string, ProviderOpener, IgnoringCase>& Registered()
{
    // A function-local static is built on first use, whatever order static initialization takes.
    static std::map<std::string, ProviderOpener, IgnoringCase> openers;
    return openers;
}

// The opener registered for the provider the string names, or an empty one.
ProviderOpener RegisteredOpener(const ConnectionString& settings)
{
    const std::string provider = settings.Get({"Provider"});
    std::lock_guard lock(registryMutex);
    const auto found = Registered().find(provider);
    // The opener is returned by copy, so the caller runs it after the lock is released.
    return found != Registered().end() ? found->second : ProviderOpener{};
}

} // namespace factorydetail

void RegisterProvider(const std::string& name, ProviderOpener opener)
{
    std::lock_guard lock(factorydetail::registryMutex);
    // Passing an empty opener removes the name, which undoes a registration.
    if (opener)
        factorydetail::Registered()[name] = std::move(opener);
    else
        factorydetail::Registered().erase(name);
}

std::unique_ptr<ProviderSession> OpenProviderSession(const ConnectionString& settings, const std::string& userId,
                                                     const std::string& password, long loginTimeoutSeconds)
{
    // A registered opener is not given the login timeout.
    if (const ProviderOpener opener = factorydetail::RegisteredOpener(settings))
        return opener(settings, userId, password);
    if (factorydetail::NamesOdbcDirectly(settings))
        return OpenOdbcSession(settings.ToText({"Provider"}), loginTimeoutSeconds);
    const std::string dataSource = settings.Get({"Data Source", "Server", "Address"});
    if (factorydetail::IsEmbedded(dataSource))
        return OpenEmbeddedSession(settings, userId, password);
    return OpenTdsSession(settings, userId, password, loginTimeoutSeconds);
}

} // namespace tw::ado
