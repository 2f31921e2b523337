// Everything one session owns: its SQLite connection (with the databases it
// uses attached), login facts, SET options, variables and transaction count.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/server/AttachedDatabases.h"
#include "platform/server/TypeSpec.h"
#include "platform/server/Value.h"

struct sqlite3;

namespace tw::server {

class ResultSink;
class ServerState;

struct SessionOptions {
    bool ansiNulls = true;
    bool ansiNullDefaultOn = true;
    bool ansiPadding = true;
    bool ansiWarnings = true;
    bool arithAbort = false;
    bool arithIgnore = false;
    bool concatNullYieldsNull = true;
    bool quotedIdentifier = true;
    bool noCount = false;
    bool noExec = false;
    bool parseOnly = false;
    bool showplanText = false;
    bool statisticsTime = false;
    bool statisticsIo = false;
    bool implicitTransactions = false;
    bool cursorCloseOnCommit = false;
    bool xactAbort = false;
    int64_t rowCount = 0;
    int lockTimeout = -1;
    int textSize = 2147483647;
    int dateFirst = 7;
    std::string dateFormat = "mdy";
    std::string isolationLevel = "READ COMMITTED";
    std::string identityInsert; // the one table whose identity takes explicit values, lower case
    // Temporary tables and table variables (which have no catalogue) whose identity
    // is numbered other than 1, 2, 3 ...: by lower-case name, the column, seed and increment.
    // Kept with the options, which a procedure's end restores, as its temporary tables go with it.
    struct TemporaryIdentity {
        std::string column;
        int64_t seed = 1;
        int64_t increment = 1;
    };
    std::map<std::string, TemporaryIdentity> temporaryIdentities;
    // When each temporary table was made, by lower-case name, as the catalogue keeps it for a table.
    std::map<std::string, std::string> temporaryCreated;
};

struct Variable {
    TypeSpec type;
    Value value;
};

// A read-only cursor: the rows of its query, read whole when it opens.
struct Cursor {
    std::string query;   // the SELECT as written
    bool scroll = false; // fetches other than NEXT are allowed
    bool open = false;
    std::vector<ColumnInfo> columns;
    std::vector<Row> rows;
    int64_t position = -1; // the row fetched last: -1 before the first, rows.size() past the last
};

class SessionState {
public:
    SessionState(std::shared_ptr<ServerState> server, sqlite3* db);
    ~SessionState();

    std::shared_ptr<ServerState> server;
    sqlite3* db = nullptr;
    int spid = 0;
    std::string login = "sa";
    std::string host;
    std::string program;
    // A client's connection; the server's own sessions (building the sample database) are not.
    bool fromClient = false;
    std::string database = "master"; // the owning thread's; others read Info(&SessionState::databaseShown)
    std::string databaseShown = "master";
    SessionOptions options;
    // Set by the client around a parse of its user's text (Session::HoldParseOnly):
    // PARSEONLY stays on whatever that text says, since no statement of it runs.
    bool parseOnlyHeld = false;
    std::atomic<int> tranCount{0};
    // Set when an error that ends the batch (or any error under XACT_ABORT)
    // was handed to a CATCH block inside the open transaction: it may then
    // only be read in and rolled back. A transaction begun afresh clears it.
    bool transactionDoomed = false;
    // The name the outermost BEGIN TRANSACTION gave, lower case; empty when it gave none.
    std::string transactionName;
    bool TransactionDoomed() const { return transactionDoomed && tranCount > 0; }
    // Databases attached to this session's connection; others are attached on first use.
    AttachedDatabases attached;

    // Variables of the batch, then of each procedure frame running.
    std::vector<std::map<std::string, Variable>> frames{1};
    int lastError = 0;
    int64_t lastRowCount = 0;
    // GLOBAL cursors by lower-case name; LOCAL ones belong to their batch or module.
    std::map<std::string, Cursor> cursors;
    // The number a temporary table made again by a table change answers to:
    // the one it was made with, by lower-case name until a table of the name is made.
    std::map<std::string, int64_t> temporaryIds;
    // What a temporary table's text does not keep of its checks: each as
    // written, and whether the rows were checked against it (a check added
    // WITH NOCHECK, or switched off and on again unchecked, is not trusted).
    // By lower-case table, then check name; a table made anew starts without.
    struct TemporaryCheck {
        std::string definition;
        bool trusted = true;
    };
    std::map<std::string, std::map<std::string, TemporaryCheck>> temporaryChecks;
    int fetchStatus = -1;  // @@FETCH_STATUS, of the last fetch on any cursor
    int64_t cursorRows = 0; // @@CURSOR_ROWS, of the last cursor opened
    static constexpr int64_t kNoIdentity = INT64_MIN; // an identity may well be 0
    int64_t lastIdentity = kNoIdentity;
    int nestLevel = 0;
    // TRY blocks running, in any module: an error inside one goes to its CATCH.
    int tryDepth = 0;
    // The nesting level of the innermost TRY block running: what cannot compile is caught only below it.
    int tryLevel = 0;
    // The error each running CATCH block handles, innermost last (ERROR_NUMBER() and friends).
    struct CaughtError {
        int number = 0;
        int severity = 0;
        int state = 0;
        int line = 0;
        std::string message;
        std::string procedure;
    };
    std::vector<CaughtError> caught;
    // When the running statement began: GETDATE() and its kin give this one time
    // to every row the statement reads or writes.
    std::optional<std::chrono::system_clock::time_point> statementStart;
    // Set when an aggregate of the running statement passed over a NULL (warning 8153).
    bool nullEliminated = false;
    // The key value of the row a change could not store for a duplicate key, as
    // a refusal shows it ("5, abc"); noted while the change is made again to find it.
    std::string duplicateKey;

    // Rows of user tables this session changed inside a transaction, noted as
    // SQLite changes them and locked when the statement ends.
    struct ChangedTable {
        std::string database;
        std::string table;
        std::vector<int64_t> rowids;
    };
    std::vector<ChangedTable> changedTables;
    void NoteChangedRow(const char* database, const char* table, int64_t rowid);
    // Reads that meet rows other sessions hold wait for them; `rowWaited`
    // tells a statement it did, `rowWaitsOff` lets a read pass without waiting.
    bool rowWaited = false;
    bool rowWaitsOff = false;

    std::atomic<bool> cancelled{false};
    // When a wait for a table of tempdb that another session's statement holds
    // began (ms of the steady clock), 0 when not waiting.
    std::atomic<int64_t> tableWaitSince{0};
    // This connection's transaction on tempdb's shared store (SQLITE_TXN_NONE,
    // _READ or _WRITE), as its own thread last saw it: the tables whose locks
    // such a transaction holds are what other sessions wait for. Others read it.
    std::atomic<int> tempdbTransaction{0};
    void NoteTempdbTransaction();
    // The sink of the batch running, told now and then that the server still
    // works (ResultSink::StillWorking); only the batch's own thread uses it.
    ResultSink* workingSink = nullptr;
    std::atomic<bool> killed{false};
    // Set once a KILL has ended it (rolled back, released, unregistered); guarded by the registry lock.
    bool ended = false;
    std::atomic<bool> running{false};
    // A Cancel that arrives while a batch waits to start (or is being set up)
    // is kept for that batch instead of being lost; guarded by cancelMutex.
    std::mutex cancelMutex;
    int startingBatches = 0;
    bool cancelPending = false;
    // Held while a batch runs, so that KILL can tell an idle session and act for it.
    std::mutex executeMutex;

    // What sysprocesses and DBCC INPUTBUFFER show; read by other sessions.
    mutable std::mutex infoMutex;
    std::string lastBatch;
    std::string status = "sleeping";
    std::string command = "AWAITING COMMAND";
    std::string loginTime;
    std::string lastBatchTime;

    // Runs a user-defined scalar function (set by the executor running a batch).
    std::function<Value(const std::string& name, const std::vector<Value>& args)> callFunction;

    Variable* FindVariable(const std::string& name);
    void SetDatabase(const std::string& name);
    std::string Info(std::string SessionState::*field) const;
    void SetInfo(std::string SessionState::*field, std::string value);
};

} // namespace tw::server
