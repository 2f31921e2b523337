#include "platform/server/ErrorMapper.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/server/EngineMemory.h"

namespace tw::server {

namespace error_mapper_detail {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string AfterLastDot(const std::string& s)
{
    const size_t dot = s.rfind('.');
    return dot == std::string::npos ? s : s.substr(dot + 1);
}

// The system's reason for a failed file call. SQLite keeps it for some calls
// only (not for a commit's writes), and each database file its own last one;
// else the errno the failed call left, taken only when it names a file fault.
int SystemError(sqlite3* db, int failedCallErrno)
{
    if (!db)
        return 0;
    if (const int err = sqlite3_system_errno(db))
        return err;
    std::vector<std::string> schemas;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK)
        while (sqlite3_step(list) == SQLITE_ROW)
            schemas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
    sqlite3_finalize(list);
    for (const std::string& schema : schemas) {
        int err = 0;
        if (sqlite3_file_control(db, schema.c_str(), SQLITE_FCNTL_LAST_ERRNO, &err) == SQLITE_OK && err)
            return err;
    }
    for (const int known : {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS, EIO})
        if (failedCallErrno == known)
            return known;
    return 0;
}

// A failure of the server's own files, named by the system's reason rather
// than SQLite's "disk I/O error": the user can then free space or mend access.
SqlError FileError(int code, int err, const std::string& message)
{
    const int primary = code & 0xff;
    std::string reason;
    if (err == ENOSPC || err == EDQUOT || (!err && primary == SQLITE_FULL))
        reason = "the disk is full";
    else if (err == EFBIG)
        reason = "the file is too large";
    else if (err == EACCES || err == EPERM || (!err && primary == SQLITE_PERM))
        reason = "access is denied";
    else if (err == EROFS)
        reason = "the file system is read-only";
    else if (!err && primary == SQLITE_READONLY)
        reason = "the file is read-only";
    else if (err)
        reason = std::error_code(err, std::generic_category()).message();
    else
        reason = message;
    if (err == ENOSPC || err == EDQUOT || err == EFBIG || (!err && primary == SQLITE_FULL))
        return SqlError(1105, 17, "Could not allocate space in the database's file: " + reason + ".");
    const char* verb = code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ ? "read"
                       : primary == SQLITE_CANTOPEN                                   ? "open"
                                                                                      : "write";
    return SqlError(823, 16, std::string("The server could not ") + verb + " the database's file: " + reason + ".");
}

// The quoted part of `message` that starts at `at` ("..." up to the last quote).
std::string QuotedPart(const std::string& message, size_t at)
{
    const size_t end = message.rfind('"');
    return end == std::string::npos || end < at ? message.substr(at) : message.substr(at, end - at);
}

// What SQLite refused for a reason no rule above names. Its own wording is
// never shown: a text it could not read is answered as SQL Server answers a
// syntax error, anything else as a statement that could not be prepared.
SqlError StoreRefusal(const std::string& message)
{
    if (StartsWith(message, "near \""))
        return SqlError::Syntax(QuotedPart(message, 6));
    if (message == "incomplete input")
        return SqlError::SyntaxAtEnd();
    if (StartsWith(message, "unrecognized token: \"")) {
        const std::string token = QuotedPart(message, 21);
        if (!token.empty() && token[0] == '\'')
            return SqlError(105, 15, "Unclosed quotation mark after the character string '" + token.substr(1) + "'.",
                            SqlError::Scope::Batch);
        return SqlError::Syntax(token);
    }
    if (StartsWith(message, "no such function: ")) {
        std::string name = message.substr(18);
        if (StartsWith(name, "tw_"))
            name = name.substr(3);
        return SqlError::UnknownFunction(name);
    }
    if (const size_t at = message.find(" has no column named "); StartsWith(message, "table ") && at != std::string::npos)
        return SqlError::InvalidColumn(message.substr(at + 21));
    if (StartsWith(message, "SELECTs to the left and right of "))
        return SqlError(205, 16, "All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal "
                                 "number of expressions in their target lists.", SqlError::Scope::Batch);
    // Too many tables for one query, once its views are copied in: in one
    // join, or in one FROM list.
    if (StartsWith(message, "at most ") && message.find(" tables in a join") != std::string::npos)
        return SqlError::TooManyTables();
    if (StartsWith(message, "too many FROM clause terms"))
        return SqlError::TooManyTables();
    if (StartsWith(message, "sub-select returns "))
        return SqlError(116, 16, "Only one expression can be specified in the select list when the subquery is not "
                                 "introduced with EXISTS.", SqlError::Scope::Batch);
    return SqlError(8180, 16, "Statement(s) could not be prepared.", SqlError::Scope::Statement);
}

} // namespace error_mapper_detail


std::string ErrorMapper::Encode(int number, int severity, const std::string& text)
{
    return "tw:" + std::to_string(number) + ":" + std::to_string(severity) + ":" + text;
}

SqlError ErrorMapper::FromSqlite(sqlite3* db, const std::string& message,
                                 const std::map<std::string, std::string>* spellings)
{
    // Read before any other call: the failed one's reason, when SQLite keeps none.
    const int failedCallErrno = errno;
    const int code = db ? sqlite3_extended_errcode(db) : 0;
    if (error_mapper_detail::StartsWith(message, "tw:")) {
        const char* p = message.c_str() + 3;
        char* end = nullptr;
        const int number = static_cast<int>(std::strtol(p, &end, 10));
        const int severity = static_cast<int>(std::strtol(end + 1, &end, 10));
        SqlError e(number, severity, std::string(end + 1));
        if (number == 8134 || number == 8115)
            e.scope = SqlError::Scope::Statement;
        if (number == 8169)
            e.state = 2; // as SQL Server tells it
        if (SqlError::IsConversionFailure(number))
            e.scope = SqlError::Scope::Batch; // a value that cannot be converted ends the batch
        if (number == 1205)
            e.scope = SqlError::Scope::Batch; // the deadlock victim's transaction ends with it
        return e;
    }
    const int primary = code & 0xff;
    if (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
        primary == SQLITE_READONLY || primary == SQLITE_PERM)
        return error_mapper_detail::FileError(code, error_mapper_detail::SystemError(db, failedCallErrno), message);
    if (message == "integer overflow") // SUM past 64 bits
        return SqlError(8115, 16, "Arithmetic overflow error converting expression to data type bigint.",
                        SqlError::Scope::Statement);
    // A Cancel stops a statement being compiled by refusing the engine memory.
    if (primary == SQLITE_NOMEM && engine_memory::Compiling::StoppedByCancel())
        return SqlError(0, 0, "Query was cancelled by user.", SqlError::Scope::Batch);
    if (primary == SQLITE_NOMEM)
        return SqlError::OutOfMemory();
    if (code == SQLITE_INTERRUPT || message == "interrupted")
        return SqlError(0, 0, "Query was cancelled by user.", SqlError::Scope::Batch);
    if (error_mapper_detail::StartsWith(message, "no such table: ") || error_mapper_detail::StartsWith(message, "no such view: ")) {
        const std::string name = message.substr(message.find(": ") + 2);
        std::string spelled = error_mapper_detail::AfterLastDot(name);
        // SQLite names it after its database; the name itself may hold a dot.
        for (size_t from = 0; spellings && from != std::string::npos;) {
            const auto it = spellings->find(error_mapper_detail::Lower(name.substr(from)));
            if (it != spellings->end()) {
                spelled = it->second;
                break;
            }
            const size_t dot = name.find('.', from);
            from = dot == std::string::npos ? dot : dot + 1;
        }
        return SqlError::InvalidObject(spelled);
    }
    if (error_mapper_detail::StartsWith(message, "no such column: ")) {
        const std::string name = message.substr(16);
        if (name.find('.') != std::string::npos)
            return SqlError(4104, 16, "The multi-part identifier \"" + name + "\" could not be bound.",
                            SqlError::Scope::Batch);
        return SqlError::InvalidColumn(name);
    }
    if (error_mapper_detail::StartsWith(message, "ambiguous column name: "))
        return SqlError(209, 16, "Ambiguous column name '" + message.substr(23) + "'.", SqlError::Scope::Batch);
    if (error_mapper_detail::StartsWith(message, "NOT NULL constraint failed: ")) {
        const std::string where = message.substr(28);
        const size_t dot = where.find('.');
        const std::string table = dot == std::string::npos ? where : where.substr(0, dot);
        const std::string column = dot == std::string::npos ? where : where.substr(dot + 1);
        return SqlError(515, 16, "Cannot insert the value NULL into column '" + column + "', table '" + table +
                                     "'; column does not allow nulls. INSERT fails.", SqlError::Scope::Statement, 2);
    }
    if (error_mapper_detail::StartsWith(message, "UNIQUE constraint failed: ") || error_mapper_detail::StartsWith(message, "PRIMARY KEY constraint failed")) {
        std::string where = message.substr(message.find(": ") + 2);
        const size_t dot = where.find('.');
        const std::string table = dot == std::string::npos ? where : where.substr(0, dot);
        return SqlError(2627, 14, "Violation of PRIMARY KEY or UNIQUE KEY constraint. Cannot insert duplicate key in "
                                  "object 'dbo." + table + "'.", SqlError::Scope::Statement);
    }
    if (error_mapper_detail::StartsWith(message, "FOREIGN KEY constraint failed"))
        return SqlError(547, 16, "The statement conflicted with a FOREIGN KEY constraint. The statement has been "
                                 "terminated.", SqlError::Scope::Statement);
    if (error_mapper_detail::StartsWith(message, "CHECK constraint failed: ")) {
        const std::string name = message.substr(25);
        if (error_mapper_detail::StartsWith(name, "tw_type"))
            return SqlError(245, 16, "Conversion failed when converting a value to the data type of column '" +
                                         name.substr(8) + "'.", SqlError::Scope::Batch);
        if (error_mapper_detail::StartsWith(name, "tw_range_")) {
            const std::string type = name.substr(9, name.find('_', 9) - 9);
            return SqlError(8115, 16, "Arithmetic overflow error converting expression to data type " + type + ".",
                            SqlError::Scope::Statement);
        }
        if (error_mapper_detail::StartsWith(name, "tw_length"))
            return SqlError(8152, 16, "String or binary data would be truncated.", SqlError::Scope::Statement, 14);
        return SqlError(547, 16, "The statement conflicted with the CHECK constraint \"" + name + "\".",
                        SqlError::Scope::Statement);
    }
    if (error_mapper_detail::StartsWith(message, "wrong number of arguments to function ")) {
        std::string fn = message.substr(38);
        if (fn.size() > 2 && fn.compare(fn.size() - 2, 2, "()") == 0)
            fn.resize(fn.size() - 2);
        if (error_mapper_detail::StartsWith(fn, "tw_"))
            fn = fn.substr(3);
        return SqlError(174, 15, "The " + fn + " function requires a different number of arguments.",
                        SqlError::Scope::Batch);
    }
    if (message.find(" values were supplied") != std::string::npos || message.find(" values for ") != std::string::npos)
        return SqlError(213, 16, "Insert Error: Column name or number of supplied values does not match table "
                                 "definition.", SqlError::Scope::Batch);
    if (error_mapper_detail::StartsWith(message, "misuse of aggregate"))
        return SqlError(147, 15, "An aggregate may not appear in the WHERE clause unless it is in a subquery contained "
                                 "in a HAVING clause or a select list, and the column being aggregated is an outer "
                                 "reference.", SqlError::Scope::Batch);
    // SQLite's own limits on nesting meet a text the translator passed: SQL Server's answer to text nested too deeply.
    if (message == "parser stack overflow" || error_mapper_detail::StartsWith(message, "Expression tree is too large"))
        return SqlError::NestedTooDeeply();
    if (message.find("ORDER BY term out of range") != std::string::npos)
        return SqlError(108, 15, "The ORDER BY position number is out of range of the number of items in the select "
                                 "list.", SqlError::Scope::Batch);
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        return SqlError(1222, 16, "Lock request time out period exceeded.", SqlError::Scope::Statement, 51);
    if (const size_t at = message.rfind(" already exists");
        (error_mapper_detail::StartsWith(message, "table ") || error_mapper_detail::StartsWith(message, "view ")) &&
        at != std::string::npos) {
        // The engine names the object as it stores it, in quotes or not.
        std::string name = message.substr(message.find(' ') + 1, at - message.find(' ') - 1);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        return SqlError(2714, 16, "There is already an object named '" + error_mapper_detail::AfterLastDot(name) +
                                      "' in the database.", SqlError::Scope::Statement, 6);
    }
    return error_mapper_detail::StoreRefusal(message);
}

} // namespace tw::server
