/*
 * Reads the driver's configuration files to list servers that can be reached, and implements the
 * server object, whose queries all go through the ServerLink that connecting opens.
 * ConfiguredServerNames gathers the sections of each file and drops sample sections and hosts that
 * no name lookup answers. ApplicationObject then lists the rest after "(embedded)". The server
 * object keeps the link, a query time-out to apply to each new link and a cached Databases
 * collection; DisConnect resets all of these except the time-out.
 */
#include "platform/dmo/SqlServerObject.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dmo/DatabaseObject.h"
#include "platform/dmo/ListObjects.h"
#include "platform/dmo/ObjectCollection.h"
#include "platform/dmo/QueryResultsObject.h"
#include "platform/dmo/SqlQuoting.h"

namespace tw::dmo {

namespace server_detail {

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

void AddUnique(std::vector<std::string>& names, const std::string& name)
{
    // Names are compared without letter case, so the first spelling seen is the one kept.
    for (const std::string& known : names) {
        if (SameName(known, name))
            return;
    }
    names.push_back(name);
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace server_detail

std::vector<ServerSection> ServerSectionsWithHostsOf(const std::string& configurationText)
{
    std::vector<ServerSection> sections;
    std::istringstream lines(configurationText);
    std::string line;
    ServerSection* current = nullptr;
    while (std::getline(lines, line)) {
        line = server_detail::Trim(line);
        // A header is a trimmed line in brackets. "[global]" and empty names start no section, and
        // the lines up to the next header are ignored.
        if (line.size() >= 3 && line.front() == '[' && line.back() == ']') {
            const std::string name = server_detail::Trim(line.substr(1, line.size() - 2));
            current = nullptr;
            if (name.empty() || SameName(name, "global"))
                continue;
            // The host defaults to the section name until a "host" line names another; a later
            // host line overrides an earlier one.
            sections.push_back(ServerSection{name, name});
            current = &sections.back();
            continue;
        }
        // Only "host = value" lines are used. Other keys, lines without "=" and lines before any
        // section are skipped.
        const size_t equals = line.find('=');
        if (current == nullptr || equals == std::string::npos ||
            !SameName(server_detail::Trim(line.substr(0, equals)), "host"))
            continue;
        current->host = server_detail::Trim(line.substr(equals + 1));
    }
    return sections;
}

std::vector<std::string> ServerSectionsOf(const std::string& configurationText)
{
    std::vector<std::string> names;
    for (const ServerSection& section : ServerSectionsWithHostsOf(configurationText))
        server_detail::AddUnique(names, section.name);
    return names;
}

bool IsShippedSampleSection(const std::string& name)
{
    // The driver's own configuration ships example sections named so.
    constexpr const char kPrefix[] = "egserver";
    const size_t prefix = sizeof(kPrefix) - 1;
    // "egserver50" and "EGSERVER5" match, while "egserver", "egserverA" and "myserver" do not: the
    // prefix must be followed by one or more digits and nothing else.
    if (name.size() <= prefix || !SameName(name.substr(0, prefix), kPrefix))
        return false;
    return std::all_of(name.begin() + prefix, name.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

bool HostResolves(const std::string& host)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Any lookup failure counts as unresolved. On success the answer list is freed and only the
    // outcome is kept.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return false;
    freeaddrinfo(found);
    return true;
}

std::vector<std::string> ReachableServerNames(const std::vector<ServerSection>& sections,
                                              const std::function<bool(const std::string&)>& resolves)
{
    std::vector<std::string> names;
    for (const ServerSection& section : sections) {
        // A section named in more than one file is listed once, as soon as any one of its hosts
        // resolves.
        if (!IsShippedSampleSection(section.name) && resolves(section.host))
            server_detail::AddUnique(names, section.name);
    }
    return names;
}

std::vector<std::string> ConfiguredServerNames()
{
    // Files are read in this order, so names from the file FREETDSCONF points at come first, then
    // the home file, then the system one.
    std::vector<std::string> paths;
    if (const char* own = std::getenv("FREETDSCONF"))
        paths.emplace_back(own);
    if (const char* home = std::getenv("HOME"))
        paths.push_back(std::string(home) + "/.freetds.conf");
    paths.emplace_back("/etc/freetds/freetds.conf");
    std::vector<ServerSection> sections;
    for (const std::string& path : paths) {
        for (ServerSection& section : ServerSectionsWithHostsOf(server_detail::FileText(path)))
            sections.push_back(std::move(section));
    }
    // A name no lookup answers is no server anyone can reach from here.
    return ReachableServerNames(sections, &HostResolves);
}

SQLDMO::NameListPtr ApplicationObject::ListAvailableSQLServers()
{
    // The embedded server always heads the list, and a configured section of the same name is not
    // repeated.
    std::vector<std::string> names{"(embedded)"};
    for (const std::string& name : ConfiguredServerNames())
        server_detail::AddUnique(names, name);
    return SQLDMO::NameListPtr(static_cast<SQLDMO::NameList*>(new NamesObject(std::move(names))), false);
}

void SqlServerObject::Connect(const _variant_t& serverName, const _variant_t& login, const _variant_t& password)
{
    // The old link is dropped first, so a failed connect leaves the object disconnected. The
    // password is stored only after the link has opened.
    DisConnect();
    m_link = std::make_shared<ServerLink>(ArgumentText(serverName), ArgumentText(login), ArgumentText(password),
                                          m_loginSecure);
    m_password = ArgumentText(password);
    // A time-out set before connecting is applied to the new link; -1 leaves the connection's own
    // limit.
    if (m_queryTimeout >= 0)
        m_link->SetCommandTimeout(m_queryTimeout);
}

void SqlServerObject::PutQueryTimeout(long seconds)
{
    if (seconds < -1)
        RaiseDmoError(E_INVALIDARG, "The query time-out must be -1 or more seconds.");
    m_queryTimeout = seconds;
    if (m_link)
        m_link->SetCommandTimeout(seconds);
}

void SqlServerObject::DisConnect()
{
    // The cached collection is dropped so that the next connection builds one on its own link. A
    // collection a caller still holds keeps the old, closed link alive.
    m_databases = nullptr;
    m_password.clear();
    if (!m_link)
        return;
    m_link->Close();
    m_link.reset();
}

ServerLink& SqlServerObject::Link() const
{
    if (!m_link)
        RaiseDmoError(kDmoNotConnected, "The server is not connected.");
    return *m_link;
}

_bstr_t SqlServerObject::GetName()
{
    if (!m_link)
        return "";
    return (m_link->ServerName().empty() ? std::string("(embedded)") : m_link->ServerName()).c_str();
}

_bstr_t SqlServerObject::GetTrueName() { return Link().Scalar("SELECT @@SERVERNAME").c_str(); }

_bstr_t SqlServerObject::GetLogin() { return m_link ? m_link->Login().c_str() : ""; }

_bstr_t SqlServerObject::GetVersionString() { return Link().Scalar("SELECT @@VERSION").c_str(); }

long SqlServerObject::VersionPart(int index)
{
    const std::string version =
        Link().Scalar("SELECT CAST(SERVERPROPERTY('ProductVersion') AS nvarchar(128))");
    const char* cursor = version.c_str();
    // For "8.00.2039", index 0 reads 8, and index 1 skips past the first full stop and reads "00"
    // as 0. Asking for a part the text lacks gives 0.
    for (int i = 0; i < index && *cursor; ++i) {
        cursor = std::strchr(cursor, '.');
        if (!cursor)
            return 0;
        ++cursor;
    }
    return std::strtol(cursor, nullptr, 10);
}

long SqlServerObject::GetVersionMajor() { return VersionPart(0); }

long SqlServerObject::GetVersionMinor() { return VersionPart(1); }

void SqlServerObject::ExecuteImmediate(_bstr_t command, SQLDMO::SQLDMO_EXEC_TYPE execType, const _variant_t& length)
{
    ExecuteImmediateOn(Link(), CommandText(command, length), execType, {});
}

SQLDMO::_QueryResultsPtr SqlServerObject::ExecuteWithResults(_bstr_t command, const _variant_t& length)
{
    BatchAnswer answer = Link().Run(CommandText(command, length));
    return SQLDMO::_QueryResultsPtr(
        static_cast<SQLDMO::_QueryResults*>(new QueryResultsObject(std::move(answer.resultSets))), false);
}

SQLDMO::_QueryResults2Ptr SqlServerObject::ExecuteWithResultsAndMessages2(_bstr_t command, BSTR* messages,
                                                                          const _variant_t& length)
{
    return RunWithMessages(Link(), CommandText(command, length), {}, messages);
}

SQLDMO::DatabasesPtr SqlServerObject::GetDatabases()
{
    // Called only so that an unconnected server raises here.
    Link();
    if (m_databases)
        return m_databases;
    auto loader = [link = m_link] {
        std::vector<SQLDMO::_DatabasePtr> items;
        for (const auto& row : link->Rows("SELECT name FROM master..sysdatabases ORDER BY name"))
            items.emplace_back(static_cast<SQLDMO::_Database*>(new DatabaseObject(link, row[0].value_or(""))), false);
        return items;
    };
    auto stamp = [link = m_link] {
        // Ordered by dbid with the names, so the stamp changes when a database is added, dropped
        // or renamed.
        return CatalogueStamp(*link, "SELECT dbid, name FROM master..sysdatabases ORDER BY dbid");
    };
    // m_link is handed to the collection too, so additions and removals the model notes on the
    // link make it read again.
    m_databases =
        SQLDMO::DatabasesPtr(new CollectionObject<SQLDMO::Databases>("Databases", loader, m_link, stamp), false);
    return m_databases;
}

SQLDMO::_ApplicationPtr SqlServerObject::GetApplication()
{
    return SQLDMO::_ApplicationPtr(new ApplicationObject, false);
}

} // namespace tw::dmo
