// The catalogue tables that show live server state (sysprocesses, syslockinfo),
// filled into the session's temp schema just before a statement reads them,
// and the table-valued system functions (::fn_listextendedproperty, ...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw::server {

class Executor;
class SessionState;

class SystemViews {
public:
    static bool IsLive(const std::string& lowerName);
    static bool IsMasterOnly(const std::string& lowerName);
    static void Refresh(SessionState& session, const std::string& lowerName);
    // sys.check_constraints of the database kept in SQLite schema `schema` (of
    // tempdb, the session's temporary tables' checks too), filled into a table
    // of the session's temp schema; returns the table's name there.
    static std::string CheckConstraints(SessionState& session, const std::string& schema);
    // The column (1 on) of `columns` a check's text names when it names one only, else 0.
    static int64_t CheckedColumnId(const std::string& definition, const std::vector<std::string>& columns);
    // A SQLite subquery standing for ::name(args); args are translated SQL expressions.
    static std::string TableFunction(Executor& executor, const std::string& name, const std::vector<std::string>& args);
};

} // namespace tw::server
