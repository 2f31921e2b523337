// Runs parsed statements for one session: control flow, variables, messages,
// transactions, DDL and the translated queries, streaming to the sink. One
// Executor runs one batch or one module (procedure, function) body.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/server/LockManager.h"
#include "platform/server/NullKeys.h"
#include "platform/server/Parser.h"
#include "platform/server/ResultSink.h"
#include "platform/server/SessionState.h"
#include "platform/server/SqlError.h"
#include "platform/server/Translator.h"

struct sqlite3_stmt;

namespace tw::server {

class SessionState;
struct DatabaseInfo;
class Catalog;
struct CatalogColumn;
struct ConstraintDefinition;
struct ColumnDefinition;
class TableDefinition;
struct ModuleDefinition;

// What holds a column as it is, named in a refusal as what it is: "index",
// "statistics", else "object" (a constraint or default).
struct ColumnHolder {
    std::string kind;
    std::string name;
};

class Executor : public TranslationContext {
public:
    Executor(SessionState& session, ResultSink& sink);
    // Drops the temporary tables of the table variables its batch or module declared.
    ~Executor() override;

    // Parses and runs a client batch. Returns false when it raised an error.
    bool RunBatch(std::string_view text);
    // Runs a client's batch: a transaction left uncommittable at its end is
    // rolled back, and said so (3998).
    bool RunClientBatch(std::string_view text);

    // Runs a stored procedure with evaluated arguments; gives its RETURN value.
    // `outputs` receives the final values of OUTPUT parameters by name.
    int RunProcedure(const std::string& database, int64_t id, const std::string& name,
                     const std::vector<std::pair<std::string, Value>>& args,
                     std::map<std::string, Value>* outputs);

    // TranslationContext
    std::string TableReference(const std::string& db, const std::string& owner, const std::string& name) override;
    std::string TableFunction(const std::string& name, const std::vector<std::string>& args) override;
    bool AnsiNulls() const override;
    bool ConcatNullYieldsNull() const override;
    TypeSpec VariableType(const std::string& name) const override;
    int64_t RowCountLimit() const override;
    bool InsertColumns(const std::string& db, const std::string& owner, const std::string& table,
                       std::vector<std::string>* columns, std::string* identity) override;
    bool TableColumns(const std::string& db, const std::string& owner, const std::string& table,
                      std::vector<std::string>* names, std::string* identity) override;
    std::string ReadSource(const std::string& reference) override;
    double LastReferenceExpansion() override { return lastExpansion_; }
    TypeSpec ColumnTypeOf(const std::string& db, const std::string& owner, const std::string& table,
                          const std::string& column) override;
    bool ResolveUserType(TypeSpec& type) override;
    std::string TableVariable(const std::string& name) override;

    // For the system procedures.
    SessionState& Session() { return s_; }
    ResultSink& Sink() { return sink_; }
    void Inform(const std::string& text, int number = 0, int severity = 0);
    // sp_bindefault's and sp_unbindefault's work: column `colid` of table `id` takes the
    // default object `defaultId`, or none when it is 0.
    void BindDefault(Catalog& catalog, int64_t defaultId, int64_t id, int colid);
    // sp_bindrule's and sp_unbindrule's work on a column: the rule `ruleId` (0: none) is
    // checked on what later statements write there; the rows already there are not checked.
    void BindRule(Catalog& catalog, int64_t ruleId, int64_t id, int colid);
    // Runs SQLite text (already translated) and streams its rows as a result set.
    void StreamQuery(const std::string& sql, const std::vector<Value>& params = {},
                     const std::vector<TypeSpec>& types = {});
    void SendResult(const std::vector<ColumnInfo>& columns, const std::vector<Row>& rows);
    // The database name the session means by `db` (the current one when empty); throws 911.
    std::string ResolveDatabase(const std::string& db) const;
    void CountRows(int64_t count, RowCountOf of = RowCountOf::Statement);
    bool HadError() const { return hadError_; }
    // Makes the engine's copy of the view `id` of `database` again from its kept
    // text, as it is used after a change to what it reads took the copy away.
    // Throws what it cannot bind to (207, 208, ...) and then 4413 naming it;
    // compiling ahead, it only looks, and leaves the making to the statement's run.
    void BindView(const std::string& database, int64_t id);
    // Runs a batch a level below this one (EXEC of a string, sp_executesql): false when it met an error.
    bool RunDynamicBatch(const std::string& text);
    // The type of a column of a table-valued system function, for its result sets.
    void DeclareColumnType(const std::string& column, const TypeSpec& type) { functionColumnTypes_[column] = type; }
    static Value DefaultArgument();
    static bool IsDefaultArgument(const Value& v);

private:
    // The columns of a table of one of `xtypes` (a temporary table's whatever they are), in their order.
    bool ColumnsOf(const std::string& db, const std::string& owner, const std::string& table,
                   const std::string& xtypes, std::vector<std::string>* names, std::string* identity);
    enum class Flow { Normal, Break, Continue, Return };
    // Ends the batch. `callers`: the modules and EXEC batches that called
    // this one end with it, up to the client's batch (a value that cannot be
    // converted, XACT_ABORT); else only the module or EXEC batch ends.
    struct BatchAbort {
        bool callers = false;
    };
    // An error raised inside a TRY block, on its way to the CATCH block.
    struct TryTransfer {
        SqlError error;
        int line;
        std::string procedure;
        bool raisedByRaiserror = false;
    };
    Flow RunTryCatch(const ParsedStatement& s);
    // An error on its way to CATCH inside an open transaction leaves the
    // transaction uncommittable when it would end the batch, or under XACT_ABORT.
    void DoomTransactionFor(const SqlError& e, bool raisedByRaiserror);
    // Throws 3930 when the open transaction can no longer be committed.
    void RefuseWriteInDoomedTransaction() const;
    // Rolls the whole transaction back, savepoints and all.
    void RollBackTransaction();
    // Whether an error raised inside TRY goes to CATCH: run-time errors of
    // severity 11 to 19; compile errors and broken connections end the batch,
    // but a dynamic batch's compile errors reach the TRY around its EXEC.
    bool GoesToCatch(const SqlError& e) const;

    Flow RunList(const std::vector<ParsedStatement>& list);
    // Compiles the statements of a batch or module body before any of them
    // runs: throws the first compile error, its line set. A statement naming
    // what the batch makes, changes or declares as a table is left to compile
    // when it runs (Deferred).
    void CompileAhead(const std::vector<ParsedStatement>& list);
    // A procedure's, function's or trigger's body as it is created: what cannot compile refuses the CREATE.
    void CompileModuleAhead(const ModuleDefinition& def, size_t bodyStart);
    void CompilingAhead(const std::function<void()>& compile);
    bool CompileList(const std::vector<ParsedStatement>& list); // false: stop compiling (a USE)
    bool CompileStatement(const ParsedStatement& st);
    void CompileExpression(size_t begin);
    void PrepareAhead(const std::string& sql);
    struct Deferred {};
    // The refusals SQL Server makes while it compiles, not while it runs.
    static bool IsCompileError(int number);
    Flow Run(const ParsedStatement& s);
    void Report(const SqlError& e, int line);

    void RunQuery(const ParsedStatement& s);
    int64_t AssignRowByRow(const Translation& t, sqlite3_stmt* rows);
    // Declares the statement's variables, each given its initial value when `initialise`.
    void RunDeclare(const ParsedStatement& s, bool initialise = true);
    void RunSetVariable(const ParsedStatement& s);
    bool IsSwitchInForce(const ParsedStatement& s) const;
    void RunSetOption(const ParsedStatement& s);
    void RunPrint(const ParsedStatement& s);
    void RunRaiserror(const ParsedStatement& s);
    [[noreturn]] void RunThrow(const ParsedStatement& s);
    void RunUse(const ParsedStatement& s);
    void RunTransaction(const ParsedStatement& s);
    void RunExec(const ParsedStatement& s);
    void RunExecString(const ParsedStatement& s);
    void RunInsertExec(const ParsedStatement& s);
    [[noreturn]] void AbortTransaction();
    void RunCreateModule(const ParsedStatement& s);
    // A view's query, from its first token after AS, with the names it reads
    // bare (as the engine keeps a view) or in full (to prepare it as a statement).
    Translation ViewQuery(size_t bodyStart, bool bare, std::vector<int64_t>* dependencies);
    void RunCreateTable(const ParsedStatement& s);
    std::string TableVariableStorage(const ParsedStatement& s);
    void RunAlterTable(const ParsedStatement& s);
    void RunAlterTemporaryTable(const ParsedStatement& s, const std::string& table);
    // The ALTER TABLE changes that rebuild the table; `at` is the statement's first token after the verb.
    // `validate`: the rows already there must meet the new constraints (WITH CHECK, the default).
    void AddConstraints(Catalog& catalog, int64_t id, const std::string& tableName,
                        std::vector<ConstraintDefinition> constraints, bool validate = true);
    // NOCHECK / CHECK CONSTRAINT: switches the table's foreign keys and checks off and on.
    void SwitchConstraints(Catalog& catalog, int64_t id, const std::string& tableName, const ParsedStatement& s);
    // A refusal of the rows already in the table by one of the constraints an
    // ALTER TABLE adds or checks (`added`: those it adds, `checked`: the ids
    // of those it switches on), in SQL Server's words: the constraint by name
    // and the database, table and column where the conflict lies.
    SqlError AlterConflict(Catalog& catalog, int64_t id, const SqlError& error,
                           const std::vector<ConstraintDefinition>& added, const std::vector<int64_t>& checked);
    // A key the ALTER TABLE adds over rows that repeat its value: 1505 naming
    // the key and the value, then 1750.
    SqlError DuplicateKeyConflict(Catalog& catalog, int64_t id, const SqlError& error,
                                  const std::vector<ConstraintDefinition>& added);
    // 1505 for a unique key `key` over `columns` of `table` (as SQLite names
    // it; `object` as the refusal names it) when its rows hold a key value
    // twice, NULL being one value; nothing when they do not.
    std::optional<SqlError> DuplicateKeyFound(const std::string& table, const std::string& object,
                                              const std::string& key, const std::vector<std::string>& columns);
    // The unique keys of a temporary table: its UNIQUE constraints and unique indexes.
    std::vector<NullKeys::Key> TemporaryNullKeys(const std::string& table);
    // The key list of CREATE INDEX, quoted for SQLite; `column` gives each
    // column's name as the table holds it, empty for none (refused with 1911).
    std::string IndexKeyList(const ParsedStatement& st, const std::function<std::string(const std::string&)>& column);
    void RunCreateTemporaryIndex(const ParsedStatement& st, bool unique, const std::string& indexName,
                                 const std::string& table);
    // A change (`t`, its statement `stmt` just refused) that breaks a foreign
    // key, in SQL Server's words: the statement, the key by name, and the
    // database, table and column where the conflict lies; `error` when the
    // key cannot be told.
    SqlError ForeignKeyConflict(const Translation& t, sqlite3_stmt* stmt, const SqlError& error);
    // A change (`t`) that check constraint `check` refuses, in SQL Server's
    // words as ForeignKeyConflict's, the column named when the check names
    // one only; `error` when the check cannot be found.
    SqlError CheckConflict(const Translation& t, const std::string& check, const SqlError& error);
    SqlError NotNullConflict(const Translation& t, const SqlError& error);
    // A duplicate key refused: named by the primary key or unique constraint whose columns SQLite's `message` lists.
    SqlError DuplicateKey(const Translation& t, sqlite3_stmt* stmt, const std::string& message, const SqlError& error);
    std::string DuplicateKeyValue(sqlite3_stmt* stmt, const std::string& table, const std::vector<std::string>& columns);
    // "owner.name" of a table.
    std::string OwnedTableName(Catalog& catalog, int64_t table);
    // ADD [CONSTRAINT name] DEFAULT expression FOR column, read from the token
    // after ADD: the name (empty when none is given), the expression
    // translated and as written, and the column named.
    struct DefaultFor {
        std::string name, sql, written, column;
    };
    DefaultFor ReadDefaultFor(size_t at);
    void AddDefaultFor(Catalog& catalog, int64_t id, const std::string& tableName, size_t at);
    // A default's or rule's expression, translated; a rule's variable stands for `column`.
    std::string BoundExpression(Catalog& catalog, int64_t objectId, const std::string& column);
    // The rules bound to the user types of a new table's columns (or of columns from `firstColid` on).
    // ALTER TABLE ADD of an identity column, given column id `colid`: the table is rebuilt with its rows numbered.
    void AddIdentityColumn(Catalog& catalog, int64_t id, const std::string& tableName, const TableDefinition& def,
                           ColumnDefinition& added, int colid);
    void BindTypeRules(Catalog& catalog, int64_t id, int firstColid = 1);
    void SetColumnDefault(Catalog& catalog, int64_t id, int colid, const std::string& defaultSql, int64_t defaultId);
    void DropConstraint(Catalog& catalog, int64_t id, const std::string& tableName, size_t at);
    void AlterColumn(Catalog& catalog, int64_t id, const std::string& tableName, size_t at);
    // The name of the first key, index or foreign key (of this table or one
    // referring to it) that uses the column; empty when none does.
    std::string KeyOnColumn(Catalog& catalog, int64_t id, int colid);
    std::vector<std::string> KeysOnColumn(Catalog& catalog, int64_t id, int colid);
    // Every object that holds the column as it is: its keys and indexes, the
    // foreign keys on it or onto it, its default and the checks that name it.
    std::vector<ColumnHolder> ObjectsOnColumn(Catalog& catalog, int64_t id, int colid);
    void RunCreateIndex(const ParsedStatement& s);
    void RunDrop(const ParsedStatement& s);
    void RunCreateDatabase(const ParsedStatement& s);
    void RunDropDatabase(const ParsedStatement& s);
    void RunAlterDatabase(const ParsedStatement& s);
    void SetRecovery(const DatabaseInfo& info, const std::string& model);
    void SetOffline(DatabaseInfo& info, bool offline);
    void ForgetDatabase(const DatabaseInfo& info);
    // Sets the `mask` bits of the database's sysdatabases.status to `bits`.
    void AttachNamedInLiterals(const ParsedStatement& st);
    void SetDatabaseStatus(const std::string& database, int64_t mask, int64_t bits);
    void RunPermission(const ParsedStatement& s);
    // GRANT, DENY or REVOKE of the actions on some columns (colids) of the object.
    void RunColumnPermission(Catalog& catalog, const std::string& verb, bool withGrant, bool optionOnly, int64_t id,
                             const std::vector<int>& colids, const std::vector<int>& users,
                             const std::vector<int>& actions, int grantor);
    void RunDbcc(const ParsedStatement& s);
    void RunKill(const ParsedStatement& s);
    void RunTruncate(const ParsedStatement& s);
    void RunWaitFor(const ParsedStatement& s);
    // Writes the current database's log into its file.
    void RunCheckpoint();
    // Gathers the table's statistics for SQLite's planner.
    void RunUpdateStatistics(const ParsedStatement& s);
    void ShowPlan(const ParsedStatement& s);
    // Read-only cursors: their rows are read whole when they open.
    void RunDeclareCursor(const ParsedStatement& s);
    void RunCursorStatement(const ParsedStatement& s);
    void RunFetch(Cursor& cursor, const ParsedStatement& s);
    Cursor& FindCursor(const std::string& name, bool global);
    void CloseCursorsAtTransactionEnd();
    // Runs a translated INSERT, UPDATE or DELETE; fires the table's triggers.
    int64_t RunChange(const Translation& t);
    bool InsertsIntoIdentity(const Translation& t);
    struct IdentityNumbering;
    std::optional<IdentityNumbering> IdentityNumberingFor(const Translation& t);
    std::optional<IdentityNumbering> TemporaryIdentityNumbering(const Translation& t);
    void RenumberIdentity(const IdentityNumbering& numbering, int64_t inserted, bool captured);
    void FireTriggers(const std::string& database, const std::vector<int64_t>& triggers);
    // Takes the server's locks on the tables a statement reads (shared) and changes (exclusive).
    void LockTables(const Translation& t);
    void EndStatementLocks();
    void LockDatabaseForWrite(const std::string& database);
    void RecordRowLocks();
    // Runs a read that met rows other sessions hold until it meets none
    // waiting, so that the read itself sees what they committed.
    void AwaitHeldRows(const Translation& t);
    // SQLite text prepared with the statement's variables bound; throws the server's error for it.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> PrepareBound(const std::string& sql,
                                                                     const std::vector<std::string>& variables);
    // SELECT ... INTO: a new table of the query's columns, holding its rows.
    void RunSelectInto(const Translation& t);
    void MakeSelectInto(const Translation& t);
    bool IsTemporaryIdentity(const std::string& table, const std::string& column);
    // The type column `i` of a prepared query's result has, and whether it takes
    // NULL: a UNION's column's combined type, the catalogue's of a table's column,
    // the declared one of a temporary table's, else what the translation tells
    // of its expression; unknown where none tells it.
    TypeSpec ResultColumnType(sqlite3_stmt* stmt, int i, const Translation& t, bool* nullable) const;
    void NormaliseDates(const std::string& db, const std::string& table, const CatalogColumn& column);
    // A temporary table holds no foreign key: each of def's is told skipped (1756) and taken out.
    void SkipTemporaryKeys(TableDefinition& def);
    // Error 1778 (then 1750) for a key of a table being created whose columns differ in type from those it refers to.
    void CheckNewTableKeyTypes(const Catalog& catalog, const TableDefinition& def, const std::string& tableName,
                               const ConstraintDefinition& key, int64_t referenced);

    Value Evaluate(size_t exprBegin, const TypeSpec& target = {});
    bool Condition(size_t exprBegin);
    Value ArgumentValue(const ExecArgument& a);
    // `lent`: the statement reads the variables' text in place, as it may while
    // none of them changes before it has stepped and is bound again.
    void Bind(sqlite3_stmt* stmt, const std::vector<std::string>& variables, bool lent = false);
    void Assign(const std::string& name, Value value);
    void BeginImplicitTransaction(bool touchesData);
    void StatementEnd(int64_t startUs, int64_t startCpuUs);

    [[noreturn]] static void RefuseExtendedProcedure(const Catalog& catalog, int64_t id);
    Value CallFunction(const std::string& name, const std::vector<Value>& args);
    Catalog CurrentCatalog() const;
    // The user the session acts as in a database, and the owner a DDL statement names (2760 when unknown).
    int CallerUid(const Catalog& catalog) const;
    int OwnerUid(const Catalog& catalog, const std::string& owner) const;
    std::string SchemaFor(const std::string& db) const;

    SessionState& s_;
    ResultSink& sink_;
    std::vector<Token> tokens_;
    std::string text_;
    std::string procedure_;
    // The database and owner of the module running, whose names resolve as that owner's.
    std::string moduleDatabase_;
    int moduleOwnerUid_ = 0;
    bool hadError_ = false;
    bool dynamicBatch_ = false; // a batch EXEC('...') runs, compiled a level below its caller
    bool compiling_ = false;    // compiling ahead: nothing is read, locked or refreshed
    std::set<std::string> madeAhead_;           // lower-case names of the tables the batch makes or changes
    std::set<std::string> tableVariablesAhead_; // table variables the batch declares
    int returnValue_ = 0;
    std::map<std::string, std::string> spellings_;
    std::vector<std::string> touchedTables_;
    std::vector<std::pair<std::string, std::string>> lockTargets_; // database, table
    std::vector<int64_t>* dependencies_ = nullptr;
    bool unqualifiedNames_ = false;
    bool inTrigger_ = false;
    // An error ended a trigger's body (or one it fired): the batch ends, its transaction undone.
    bool triggerFailed_ = false;
    std::vector<std::string> savepoints_;
    std::map<std::string, TypeSpec> functionColumnTypes_;
    LockResource lastReference_;  // the user table TableReference resolved last
    double lastExpansion_ = 0;     // what the view TableReference resolved last adds to the statement
    // The tokens of each view's query with the views it names copied in, by "schema.lowered name".
    std::map<std::string, double> viewSizes_;
    double ViewSize(const std::string& schema, const std::string& view, int depth = 0);
    bool guardedRead_ = false;     // the statement reads through row waits
    std::map<std::string, Cursor> localCursors_;
    std::map<std::string, std::string> tableVariables_; // @name to its temporary table
    // The texts of the last changes run, to know a change run again.
    static constexpr size_t kRecentChanges = 16;
    std::vector<std::string> recentChanges_;
};

} // namespace tw::server
