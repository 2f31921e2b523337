/*
 * Implements the registry that all sessions share: the database list and the list of live sessions
 * with their spids. Databases are looked up by case-insensitive name or by dbid and are always
 * handed out as copies. One mutex guards both lists, and KillSession waits on a condition variable
 * that unregistering or ending a killed session signals. A killed session ends either here, when
 * KILL finds it idle by taking its executeMutex, or later through EndKilledSession from its own
 * batch thread; the ended flag makes the rollback and lock release happen once.
 */
#include "platform/server/ServerState.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cctype>

#include "platform/server/SessionState.h"
#include "platform/server/SqliteStatement.h"

namespace tw::server {

namespace server_state_detail {

// Compares byte by byte, ignoring case, so "Master" matches "master". Each byte passes through
// unsigned char so that bytes above 127 never give tolower a negative value.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace server_state_detail

ServerState::ServerState(std::string dataDir) : dataDir_(std::move(dataDir)) {}

ServerState::~ServerState()
{
    if (tempdbKeeper)
        SqliteStatement::Close(tempdbKeeper);
}

std::vector<DatabaseInfo> ServerState::Databases() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return databases_;
}

bool ServerState::FindDatabase(const std::string& name, DatabaseInfo* info) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The first match wins: if two entries share a name ignoring case, only the earlier one is
    // found.
    for (const DatabaseInfo& d : databases_)
        if (server_state_detail::SameName(d.name, name)) {
            *info = d;
            return true;
        }
    return false;
}

bool ServerState::FindDatabase(int dbid, DatabaseInfo* info) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const DatabaseInfo& d : databases_)
        if (d.dbid == dbid) {
            *info = d;
            return true;
        }
    return false;
}

void ServerState::AddDatabase(const DatabaseInfo& info)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // No check for an existing name or dbid is made here.
    databases_.push_back(info);
}

void ServerState::RemoveDatabase(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops every entry whose name matches ignoring case; a name not in the list leaves it
    // unchanged.
    databases_.erase(std::remove_if(databases_.begin(), databases_.end(),
                                    [&](const DatabaseInfo& d) { return server_state_detail::SameName(d.name, name); }),
                     databases_.end());
}

void ServerState::SetOffline(const std::string& name, bool offline)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (DatabaseInfo& d : databases_)
        if (server_state_detail::SameName(d.name, name))
            d.offline = offline;
}

int ServerState::RegisterSession(SessionState* session)
{
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_.push_back(session);
    // The lowest free spid from 51 up, as SQL Server hands them out.
    int spid = 51;
    // A new session still has spid 0, so it never matches itself. With spids 51, 52 and 54 live,
    // 51 and 52 are taken and 53 is returned.
    while (std::any_of(sessions_.begin(), sessions_.end(), [&](SessionState* s) { return s->spid == spid; }))
        ++spid;
    // Set here, under the lock: another session's end reads every spid.
    session->spid = spid;
    return spid;
}

bool ServerState::UnregisterSession(SessionState* session)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find(sessions_.begin(), sessions_.end(), session);
    if (it == sessions_.end())
        return false;
    sessions_.erase(it);
    sessionEnded_.notify_all();
    return true;
}

void ServerState::EndKilledLocked(SessionState& session)
{
    // mutex_ is held here. Zeroing tranCount and the tempdb state stops other sessions from
    // waiting on this one's tables. Erasing the entry makes the session's later UnregisterSession
    // return false, so its destructor does not roll back or release again.
    if (session.tranCount > 0)
        sqlite3_exec(session.db, "ROLLBACK", nullptr, nullptr, nullptr);
    session.tranCount = 0;
    session.tempdbTransaction = SQLITE_TXN_NONE;
    locks.ReleaseAll(session.spid);
    sessions_.erase(std::remove(sessions_.begin(), sessions_.end(), &session), sessions_.end());
    session.ended = true;
    sessionEnded_.notify_all();
}

void ServerState::EndKilledSession(SessionState& session)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Either KILL or the session's own batch may get here first; ended makes only the first one
    // act.
    if (!session.ended)
        EndKilledLocked(session);
}

bool ServerState::KillSession(int spid)
{
    std::unique_lock<std::mutex> lock(mutex_);
    const auto find = [&]() -> SessionState* {
        for (SessionState* s : sessions_)
            if (s->spid == spid)
                return s;
        return nullptr;
    };
    // find runs again after each wait, since mutex_ is released while waiting and the registry may
    // change.
    SessionState* victim = find();
    if (!victim)
        return false;
    victim->killed = true;
    // A batch handing rows to a client that has stopped reading them cannot
    // stop until it reads on: the KILL then returns, and the session ends itself later.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        // A free executeMutex means no batch runs, and holding it keeps a new batch out while KILL
        // ends the session; Execute checks killed once it takes that mutex.
        std::unique_lock<std::mutex> idle(victim->executeMutex, std::try_to_lock);
        if (idle.owns_lock()) {
            EndKilledLocked(*victim);
            return true;
        }
        // Running: interrupted again on every turn, as a new statement of its
        // batch may have started since; it ends itself when its batch stops.
        victim->cancelled = true;
        sqlite3_interrupt(victim->db);
        // The wait releases mutex_, so the victim's EndKilledSession can take it; it wakes on
        // notify_all or after 20 ms.
        sessionEnded_.wait_for(lock, std::chrono::milliseconds(20));
        // Returns true once the victim has left the registry, has ended, or five seconds have
        // passed; in the last case it still ends itself when its batch stops.
        if (find() != victim || victim->ended || std::chrono::steady_clock::now() > giveUp)
            return true;
    }
}

SessionState* ServerState::LockSession(int spid, std::unique_lock<std::mutex>& lock) const
{
    // When a session is found it is returned with `lock` still held, so it cannot be unregistered
    // while the caller reads it; otherwise the lock is released and null returned.
    lock = std::unique_lock<std::mutex>(mutex_);
    for (SessionState* s : sessions_)
        if (s->spid == spid)
            return s;
    lock.unlock();
    return nullptr;
}

} // namespace tw::server
