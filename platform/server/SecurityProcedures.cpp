/*
 * Carries out the security system procedures: adding and dropping logins, changing passwords,
 * mapping logins to database users and removing them, and setting a procedure's startup flag. Has
 * answers whether a name is one of these procedures. Run refuses login administration to anyone
 * but sa, then hands each name to one handler, with the grant and revoke forms sharing the add and
 * drop handlers under a flag. Every handler reads its arguments through Text and works on the
 * executor's session: logins through Logins on the session's connection, and users through a
 * Catalog of the current database. Failures are thrown as SqlError; successes are reported through
 * Inform.
 */
#include "platform/server/SecurityProcedures.h"

#include <cctype>
#include <set>

#include "platform/server/Catalog.h"
#include "platform/server/Executor.h"
#include "platform/server/Logins.h"
#include "platform/server/ObjectName.h"
#include "platform/server/ServerState.h"
#include "platform/server/SessionState.h"
#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace secproc_detail {

// Lowercases byte by byte. The cast to unsigned char keeps bytes above 127 valid input for
// tolower. Callers use it to compare login names, option names and values without regard to case.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace secproc_detail

using secproc_detail::Lower;

// Only a reference to the executor is kept, so the executor must outlive this object.
SecurityProcedures::SecurityProcedures(Executor& executor) : x_(executor) {}

bool SecurityProcedures::Has(const std::string& n)
{
    // Built once on first call. Matching is exact, so "SP_ADDLOGIN" is not found here.
    static const std::set<std::string> names = {"sp_addlogin", "sp_droplogin", "sp_password", "sp_adduser", "sp_grantdbaccess", "sp_dropuser",
                                                "sp_revokedbaccess", "sp_procoption"};
    return names.count(n) > 0;
}

// A named argument equal to `name` wins wherever it stands, and if it is NULL the result is "".
// Otherwise the argument at `position` counts only if it is unnamed and not NULL. For example,
// with args ('', 'bob'), ('@passwd', NULL), Text(args, 0, "@loginame") gives "bob" and Text(args,
// 1, "@passwd") gives "".
std::string SecurityProcedures::Text(const Args& args, size_t position, const std::string& name) const
{
    for (const auto& [n, v] : args)
        if (!n.empty() && n == name)
            return v.IsNull() ? std::string() : v.ToText();
    if (position < args.size() && args[position].first.empty() && !args[position].second.IsNull())
        return args[position].second.ToText();
    return std::string();
}

int SecurityProcedures::Run(const std::string& n, const Args& args)
{
    // Only sa administers logins here (there are no server roles to grant it).
    if ((n == "sp_addlogin" || n == "sp_droplogin") && !Logins::IsSa(x_.Session().login))
        throw SqlError(15247, 16, "User does not have permission to perform this action.");
    // Every name that Has accepts reaches one of these lines, so the throw below is met only by
    // other names.
    if (n == "sp_addlogin") return AddLogin(args);
    if (n == "sp_droplogin") return DropLogin(args);
    if (n == "sp_password") return ChangePassword(args);
    if (n == "sp_adduser") return AddUser(args, false);
    if (n == "sp_grantdbaccess") return AddUser(args, true);
    if (n == "sp_dropuser") return DropUser(args, false);
    if (n == "sp_revokedbaccess") return DropUser(args, true);
    if (n == "sp_procoption") return ProcedureOption(args);
    throw SqlError::NoProcedure(n);
}

int SecurityProcedures::AddLogin(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string login = Text(args, 0, "@loginame");
    const std::string password = Text(args, 1, "@passwd");
    std::string database = Text(args, 2, "@defdb");
    // A missing or NULL default database falls back to master.
    if (database.empty())
        database = "master";
    // The name is checked and the duplicate test runs before the default database is looked up, so
    // a bad name reports 15007 even when the database is also bad.
    if (login.empty() || login.size() > 128)
        throw SqlError(15007, 16, "'" + login + "' is not a valid login or you do not have permission.");
    Logins logins(s.db);
    if (logins.Find(login, nullptr))
        throw SqlError(15025, 16, "The login '" + login + "' already exists.");
    DatabaseInfo info;
    if (!s.server->FindDatabase(database, &info))
        throw SqlError(15010, 16, "The database '" + database + "' does not exist. Supply a valid database name. "
                                  "To see available databases, use sys.databases.");
    // Stores info.name, the server's own spelling of the database, rather than the text as typed.
    logins.Add(login, password, info.name);
    x_.Inform("New login created.");
    return 0;
}

int SecurityProcedures::DropLogin(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string name = Text(args, 0, "@loginame");
    Logins logins(s.db);
    Logins::Login login;
    if (name.empty() || !logins.Find(name, &login))
        throw SqlError(15007, 16, "'" + name + "' is not a valid login or you do not have permission.");
    // The caller is already sa because of Run's check, so this stops sa from dropping itself.
    if (Logins::IsSa(login.name))
        throw SqlError(15405, 11, "Cannot use the special principal 'sa'.");
    bool connected = false;
    // Every registered session is compared without regard to case.
    s.server->ForEachSession([&](const SessionState& other) { connected |= Lower(other.login) == Lower(login.name); });
    if (connected)
        throw SqlError(15434, 16, "Could not drop login '" + login.name + "' as the user is currently logged in.");
    // A user left behind would stand for nobody.
    for (const DatabaseInfo& d : s.server->Databases())
        if (MapsLogin(d.name, login.name))
            throw SqlError(15175, 16, "Login '" + login.name + "' is aliased or mapped to a user in one or more "
                                      "database(s). Drop the user or alias before dropping the login.");
    // Reached only once no session uses the login and no readable database maps a user to it.
    logins.Drop(login.name);
    x_.Inform("Login dropped.");
    return 0;
}

// Reports whether the given database has a user mapped to the login. A database that is not
// listed, or one that throws while being attached or read, counts as having no such user.
bool SecurityProcedures::MapsLogin(const std::string& database, const std::string& login) const
{
    try {
        SessionState& s = x_.Session();
        DatabaseInfo info;
        if (!s.server->FindDatabase(database, &info))
            return false;
        // Attaching is needed before Catalog can read the database's tables. It leaves the
        // database in the session's attached set.
        s.attached.Use(s.db, info, s.database);
        return Catalog(s.db, database).UserOfLogin(login) >= 0;
    } catch (const SqlError&) {
        return false; // a database that cannot be read now (offline) is not searched
    }
}

// sp_password old, new [, login]: a login changes its own password by giving
// the old one; sa may set any login's without it.
int SecurityProcedures::ChangePassword(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string oldPassword = Text(args, 0, "@old");
    const std::string newPassword = Text(args, 1, "@new");
    std::string name = Text(args, 2, "@loginame");
    // Without a login argument, the caller changes their own password.
    if (name.empty())
        name = s.login;
    Logins logins(s.db);
    Logins::Login login;
    const bool administrator = Logins::IsSa(s.login);
    // A non-sa caller who names another login gets the same error as for a login that does not
    // exist.
    if (!logins.Find(name, &login) || (!administrator && Lower(login.name) != Lower(s.login)))
        throw SqlError(15007, 16, "'" + name + "' is not a valid login or you do not have permission.");
    // Only sa skips the old-password check, even for its own login.
    if (!administrator && !logins.PasswordMatches(login.name, oldPassword))
        throw SqlError(15211, 16, "Old (current) password incorrect for user. The password was not changed.");
    logins.SetPassword(login.name, newPassword);
    x_.Inform("Password changed.");
    return 0;
}

int SecurityProcedures::AddUser(const Args& args, bool grantStyle)
{
    SessionState& s = x_.Session();
    const std::string login = Text(args, 0, "@loginame");
    std::string user = Text(args, 1, "@name_in_db");
    if (user.empty())
        user = login;
    SqliteStatement known(s.db, "SELECT name FROM master.tw_logins WHERE name = ?");
    if (login.empty() || !known.Bind(1, login).Step())
        throw SqlError(15007, 16, "'" + login + "' is not a valid login or you do not have permission.");
    // The login's spelling as stored in master is what the new user gets mapped to.
    const std::string loginName = known.Text(0);
    Catalog catalog(s.db, s.database);
    // One user per login in a database; sa is always dbo. sp_adduser looks at
    // the name first, sp_grantdbaccess at the login.
    const bool loginTaken = Lower(loginName) == "sa" || catalog.UserOfLogin(loginName) >= 0;
    const bool nameTaken = catalog.UserId(user) >= 0;
    // For example, take login bob, already mapped as user bob. sp_adduser 'bob' has both
    // loginTaken and nameTaken, so it skips this check and throws 15023 below. sp_grantdbaccess
    // 'bob' throws 15063 here.
    if (loginTaken && (grantStyle || !nameTaken))
        throw SqlError(15063, 16, "The login already has an account under a different user name.");
    if (nameTaken)
        throw SqlError(15023, 16, "User or role '" + user + "' already exists in the current database.");
    catalog.AddUser(user, loginName);
    if (!grantStyle)
        x_.Inform("Granted database access to '" + login + "'.");
    return 0;
}

int SecurityProcedures::DropUser(const Args& args, bool revokeStyle)
{
    SessionState& s = x_.Session();
    const std::string user = Text(args, 0, "@name_in_db");
    Catalog catalog(s.db, s.database);
    const int uid = catalog.UserId(user);
    // A uid that is missing (negative), zero, or 16384 and above is reported as no such user.
    if (uid < 0 || uid >= 16384 || uid == 0)
        throw SqlError(15008, 16, "User '" + user + "' does not exist in the current database.");
    // The low uids 1 to 4 can never be dropped.
    if (uid <= 4)
        throw SqlError(15150, 16, "Cannot drop the user '" + user + "'.");
    // A user who still owns any row in tw_objects cannot be dropped.
    if (SqliteStatement::QueryInt(s.db, "SELECT count(*) FROM " + catalog.Table("tw_objects") + " WHERE uid = " +
                                            std::to_string(uid)) > 0)
        throw SqlError(15183, 16, "The database principal owns objects in the database and cannot be dropped.");
    catalog.DropUser(uid);
    // As in AddUser, only the sp_dropuser form sends a message.
    if (!revokeStyle)
        x_.Inform("User has been dropped from current database.");
    return 0;
}

int SecurityProcedures::ProcedureOption(const Args& args)
{
    SessionState& s = x_.Session();
    const std::string procedure = Text(args, 0, "@procname");
    const std::string option = Lower(Text(args, 1, "@optionname"));
    const std::string value = Lower(Text(args, 2, "@optionvalue"));
    // Values are compared in lowercase, so 'ON' and 'True' both turn the flag on.
    const bool on = value == "true" || value == "on";
    // Only the startup option is accepted, with one of true, on, false or off.
    if (option != "startup" || !(on || value == "false" || value == "off"))
        throw SqlError(15600, 15, "An invalid parameter or option was specified for procedure 'sp_procoption'.");
    const ObjectName name = ObjectName::Parse(procedure);
    Catalog catalog(s.db, s.database);
    // An unparsable name yields 0, so it gets the same "does not exist" error as a name that
    // cannot be resolved.
    const int64_t id = name.valid ? catalog.Resolve(name.owner, name.name, "", catalog.LoginUid(s.login)) : 0;
    if (!id)
        throw SqlError(15009, 16, "The object '" + procedure + "' does not exist in database '" + s.database +
                                      "' or is invalid for this operation.");
    // Startup procedures run in master as dbo when the server starts, so only those qualify.
    if (Lower(s.database) != "master" || catalog.ObjectUid(id) != Catalog::kDboUid ||
        catalog.ObjectType(id) != Catalog::kProcedure)
        throw SqlError(15398, 11, "Only objects in the master database owned by dbo can have the startup setting "
                                  "changed.");
    SqliteStatement put(s.db, "INSERT OR REPLACE INTO " + catalog.Table("tw_tableoptions") +
                                  " VALUES (?, 'startup', ?)");
    // The flag is stored as 1 or 0. INSERT OR REPLACE replaces any row that conflicts on the
    // table's keys.
    put.Bind(1, id).Bind(2, int64_t{on ? 1 : 0}).Step();
    return 0;
}

} // namespace tw::server
