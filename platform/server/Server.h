// The embedded server: one per process, a SQL Server look-alike over SQLite.
// Databases are SQLite files under <dataDir>/data/server/ (master and a sample
// database, created on first use); tempdb lives in memory.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/server/Message.h"
#include "platform/server/Session.h"

namespace tw::server {

class ServerState;

struct LoginInfo {
    std::string login = "sa";
    std::string password;
    std::string hostName = "localhost";
    std::string programName;
    std::string database; // empty: the login's default database
    // The integrated logon: the account running this process, which owns the
    // server's files, logs on as sa without a password; `login` is not read.
    bool integrated = false;
};

class Server {
public:
    // The name and version the server reports (@@SERVERNAME, @@VERSION).
    static constexpr const char* kServerName = "(embedded)";
    static constexpr const char* kSampleDatabase = "TarnSample";

    // Opens (creating on first use) the server whose files live under
    // `workDir`/data/server. Returns null and fills `error` on failure.
    static std::unique_ptr<Server> Open(const std::string& workDir, std::string* error = nullptr);
    ~Server();

    // The process's one server, shared by every area that talks to it (and so
    // sharing its sessions and locks): opened on first use under the program's
    // data home (<home>/data/server/, see DataHome.h), then kept for the process.
    // Its folder is 0700 and its files 0600.
    // Null with `error` filled when it cannot open; the next call tries again.
    static std::shared_ptr<Server> Shared(std::string* error = nullptr);

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // A new session (spid) for a login of master given its password. Fails
    // with the server's login error and fills `error`: 18456 for an unknown
    // or blank login or a wrong password, 4060 for an unknown database named here,
    // 4064 when the login's own default database is gone.
    std::unique_ptr<Session> Connect(const LoginInfo& login, Message* error = nullptr);

    const std::string& DataDirectory() const;

    // What the start had to tell its user (a damaged master kept aside and a
    // new one made), given to the first caller only; "" after that, or when
    // the start had nothing to say.
    std::string TakeStartNotice();

private:
    explicit Server(std::shared_ptr<ServerState> state);
    // The server's own sessions (building the sample database) skip the password.
    std::unique_ptr<Session> Open(const LoginInfo& login, bool checkPassword, Message* error);
    std::shared_ptr<ServerState> state_;
    std::mutex noticeMutex_;
    std::string startNotice_;
};

} // namespace tw::server
