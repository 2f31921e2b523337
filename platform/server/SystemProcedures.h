// The system stored procedures and DBCC commands the server implements itself
// (sp_help, sp_helptext, sp_rename, the extended-property procedures, ...).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/server/Lexer.h"
#include "platform/server/Parser.h"
#include "platform/server/Value.h"

namespace tw::server {

class SqlError;

class Catalog;
class Executor;
struct ObjectName;
struct TypeSpec;

// Helpers the catalogue procedures share.
namespace sysproc_detail {
std::string Lowered(std::string s);
ColumnInfo Column(const std::string& name, const std::string& type, int size, bool nullable = true);
int OdbcType(const TypeSpec& t); // the ODBC data type code
bool NameMatches(const std::string& name, const std::string& pattern); // equal, or LIKE the pattern
const char* TypeDescription(const std::string& xtype);                 // "user table", "view", ...
// A catalogue procedure's qualifier must name the current database (15250).
void CheckQualifier(const std::string& qualifier, const std::string& database);
} // namespace sysproc_detail

class SystemProcedures {
public:
    // `database` is the one a call names the procedure in (tempdb..sp_help), empty when none.
    explicit SystemProcedures(Executor& executor, std::string database = {});

    static bool Has(const std::string& lowerName);
    // Whether the call changes the catalogue or a setting (sp_rename,
    // sp_bindefault, sp_configure with a value, ...) rather than only telling.
    static bool Writes(const std::string& lowerName, const std::vector<std::pair<std::string, Value>>& args);

    // Runs one; gives its return status. Throws SqlError for SQL Server's errors.
    int Run(const std::string& lowerName, const std::vector<std::pair<std::string, Value>>& args,
            const std::vector<ExecArgument>& spelled);
    void Dbcc(const ParsedStatement& st, const std::vector<Token>& tokens);

private:
    using Args = std::vector<std::pair<std::string, Value>>;
    // The argument at `position`, or the one passed as `name`; null when absent.
    Value Arg(const Args& args, size_t position, const std::string& name) const;
    std::string Text(const Args& args, size_t position, const std::string& name) const;

    int Help(const Args& args);
    // sp_help of a session's temporary table, which is in tempdb.
    int HelpTemporaryTable(const std::string& table);
    // sp_help's column and identity result sets of a table or view.
    void SendColumnsAndIdentity(const std::vector<CatalogColumn>& columns, const Catalog* catalog, int64_t seed,
                                int64_t increment, bool notForReplication);
    int HelpText(const Args& args);
    int HelpDb(const Args& args);
    int Who(const Args& args);
    int Rename(const Args& args);
    int RenameTemporaryPart(const std::string& table, const std::string& part, const std::string& newName,
                            const std::string& type, const SqlError& notFound);
    static int64_t TableOfPart(const Catalog& catalog, const ObjectName& part, int callerUid);
    int Recompile(const Args& args);
    int ChangeObjectOwner(const Args& args);
    static int BoundColumn(const Catalog& catalog, const std::string& object, int callerUid, int64_t* table);
    int BindDefault(bool bind, const Args& args);
    int BindRule(bool bind, const Args& args);
    int RefreshView(const Args& args);
    int TableOption(const Args& args);
    int SprocColumns(const Args& args);
    int HelpExtendedProc(const Args& args);
    int AddExtendedProc(const Args& args);
    int DropExtendedProc(const Args& args);
    int ExtendedProperty(const std::string& action, const Args& args);
    int ObjectSearch(const Args& args);
    int Databases(const Args& args);
    int Tables(const Args& args);
    int ExecuteSql(const Args& args);
    // User types: sp_addtype keeps them in systypes, columns and variables take their base types.
    int AddType(const Args& args);
    int DropType(const Args& args);
    int MarkSystemObject(const Args& args);
    int DbOption(const Args& args);
    int HelpIndex(const Args& args);
    int SpaceUsed(const Args& args);
    int Lock(const Args& args);
    // Catalogue and configuration procedures DBA scripts use (CatalogueProcedures.cpp).
    int HelpConstraint(const Args& args);
    // A table's constraints as sp_helpconstraint and sp_help list them: each
    // constraint's rows (a foreign key has two), sorted by type and name when sent.
    struct ConstraintEntry {
        std::string type, name;
        std::vector<Row> rows;
    };
    std::vector<ConstraintEntry> ConstraintRows(Catalog& catalog, int64_t id);
    std::vector<ConstraintEntry> TemporaryConstraintRows(const std::string& table);
    // The constraints result set, or the message `none` when there are none.
    void SendConstraints(std::vector<ConstraintEntry> entries, const std::string& none);
    // The foreign keys referring to table `id`, or the message `none`.
    void SendReferencingKeys(Catalog& catalog, int64_t id, const std::string& none);
    int Columns(const Args& args);
    int Depends(const Args& args);
    int Configure(const Args& args);
    int HelpFile(const Args& args);
    // A database's files as sp_helpfile lists them: those named `wanted`, or all.
    void SendFileList(const std::string& database, const std::string& wanted);
    int HelpTrigger(const Args& args);
    int StoredProcedures(const Args& args);
    int HelpUser(const Args& args);
    int PrimaryKeys(const Args& args);
    int ForeignKeys(const Args& args);
    // sp_MSforeachtable and sp_MSforeachdb: each command once per table (database), '?' standing for its name.
    int ForEach(bool databases, const Args& args);
    // DBCC SQLPERF(LOGSPACE) and DBCC SHOWCONTIG; false for other commands.
    bool DbccReport(const std::string& command, const std::vector<std::string>& args,
                    const std::vector<std::string>& options);

    Executor& x_;
    std::string database_;
};

} // namespace tw::server
