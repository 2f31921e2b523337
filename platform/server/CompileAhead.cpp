// A batch is compiled whole before any statement of it runs, as SQL Server
// compiles it: a statement that cannot compile (a column no table has, an
// identity column updated, a column neither grouped nor aggregated) refuses
// the whole batch, so that no statement before it has changed anything. A
// statement on an object the batch itself makes or changes is compiled when
// it is reached, as SQL Server defers it.
#include <functional>
#include <set>

#include "platform/server/Catalog.h"
#include "platform/server/EngineMemory.h"
#include "platform/server/ErrorMapper.h"
#include "platform/server/Executor.h"
#include "platform/server/ModuleDefinition.h"
#include "platform/server/ObjectName.h"
#include "platform/server/Parser.h"
#include "platform/server/SessionState.h"
#include "platform/server/SqlError.h"
#include "platform/server/SystemProcedures.h"

#include <sqlite3.h>

namespace tw::server {

bool Executor::IsCompileError(int number)
{
    // Syntax, names and columns, grouping and ordering, aggregates, function
    // arguments, variables, identity updates, the IDENTITY function outside
    // SELECT ... INTO, a view that no longer binds: all refused before the batch runs.
    static const std::set<int> numbers = {102,  105,  108,  109,  110,  116,  125,  130,  134,  137,  145,  147,
                                          156,  174,  177,  189,  191,  195,  205,  207,  209,  213,  243,  310,
                                          1033, 1062, 1065, 1087, 4104, 4413, 4414, 8102, 8117, 8120, 8121, 8122,
                                          8127, 8154, 8155, 8623};
    return numbers.count(number) > 0;
}

void Executor::CompileAhead(const std::vector<ParsedStatement>& list)
{
    if (s_.options.parseOnly)
        return;
    // One query alone meets its compile errors before it changes anything anyway.
    if (list.size() == 1 && list[0].kind == StatementKind::Query)
        return;
    CompilingAhead([&] { CompileList(list); });
}

void Executor::CompileModuleAhead(const ModuleDefinition& def, size_t bodyStart)
{
    if (def.kind != "PROCEDURE" && def.kind != "FUNCTION" && def.kind != "TRIGGER")
        return;
    CompilingAhead([&] {
        for (const ModuleParameter& p : def.parameters)
            s_.frames.back()[p.name] = Variable{p.type, Value::Null()};
        if (def.kind != "FUNCTION" || !def.returnsTable) {
            CompileList(Parser(tokens_, text_).ParseFrom(bodyStart));
            return;
        }
        // An inline function's query is a view's: ordered only with TOP.
        const size_t query = bodyStart + (tokens_[bodyStart].Is("RETURN") ? 1 : 0);
        try {
            Translator translator(tokens_, text_, this);
            translator.TranslateViewQuery();
            PrepareAhead(translator.Statement(query).sql);
        } catch (const Deferred&) {
        } catch (SqlError& e) {
            if (IsCompileError(e.number))
                throw;
        }
    });
}

void Executor::CompilingAhead(const std::function<void()>& compile)
{
    std::optional<Catalog::LookupMemo> memo;
    if (!Catalog::LookupMemo::Active())
        memo.emplace();
    struct StatementDatabases {
        AttachedDatabases& attached;
        const uint64_t previous = attached.BeginStatement();
        ~StatementDatabases() { attached.EndStatement(previous); }
    } statementDatabases{s_.attached};
    // The variables are declared as the text declares them; SET
    // IDENTITY_INSERT is taken as written, for the INSERTs after it.
    s_.frames.push_back(s_.frames.back());
    compiling_ = true;
    struct End {
        Executor& x;
        std::string identityInsert;
        ~End()
        {
            x.compiling_ = false;
            x.madeAhead_.clear();
            x.tableVariablesAhead_.clear();
            x.s_.options.identityInsert = identityInsert;
            x.s_.frames.pop_back();
        }
    } end{*this, s_.options.identityInsert};
    compile();
}

bool Executor::CompileList(const std::vector<ParsedStatement>& list)
{
    for (const ParsedStatement& st : list)
        if (!CompileStatement(st))
            return false;
    return true;
}

bool Executor::CompileStatement(const ParsedStatement& st)
{
    using sysproc_detail::Lowered;
    spellings_.clear();
    try {
        switch (st.kind) {
        case StatementKind::Query: {
            Translator translator(tokens_, text_, this);
            PrepareAhead(translator.Statement(st.begin).sql);
            break;
        }
        case StatementKind::Declare:
            for (const Declaration& d : st.declarations) {
                auto& frame = s_.frames.back();
                if (frame.count(d.name))
                    throw SqlError(134, 15, "The variable name '" + d.name + "' has already been declared. Variable "
                                            "names must be unique within a query batch or stored procedure.",
                                   SqlError::Scope::Batch);
                TypeSpec type = d.type;
                ResolveUserType(type);
                frame[d.name] = Variable{type, Value::Null()};
                if (d.initBegin)
                    CompileExpression(d.initBegin);
            }
            break;
        case StatementKind::SetVariable:
            VariableType(st.target);
            CompileExpression(st.exprBegin);
            break;
        case StatementKind::Print:
            CompileExpression(st.exprBegin);
            break;
        case StatementKind::Throw:
            for (const ExecArgument& argument : st.arguments)
                CompileExpression(argument.token);
            break;
        case StatementKind::Return:
            if (st.exprBegin)
                CompileExpression(st.exprBegin);
            break;
        case StatementKind::If:
        case StatementKind::While:
            CompileExpression(st.exprBegin);
            return CompileList(st.body) && CompileList(st.elseBody);
        case StatementKind::Block:
        case StatementKind::TryCatch:
            return CompileList(st.body) && CompileList(st.elseBody);
        case StatementKind::SetOption:
            if (!st.words.empty() && st.words[0] == "IDENTITY_INSERT") {
                const std::string table = Lowered(ObjectName::Parse(st.message).name);
                if (st.target == "ON")
                    s_.options.identityInsert = table;
                else if (s_.options.identityInsert == table)
                    s_.options.identityInsert.clear();
            }
            break;
        case StatementKind::CreateTable:
            if (!st.words.empty() && st.words[0] == "VARIABLE") {
                tableVariablesAhead_.insert(st.target);
                break;
            }
            [[fallthrough]];
        case StatementKind::AlterTable:
        case StatementKind::CreateIndex:
            madeAhead_.insert(Lowered(ObjectName::Parse(st.target).name));
            break;
        case StatementKind::Drop:
            // DROP INDEX names its table first.
            for (size_t i = 1; i < st.words.size(); ++i) {
                const ObjectName dropped = ObjectName::Parse(st.words[i]);
                madeAhead_.insert(Lowered(dropped.name));
                if (st.words[0] == "INDEX" || st.words[0] == "STATISTICS")
                    madeAhead_.insert(Lowered(dropped.owner));
            }
            break;
        // The names after USE are another database's: they compile when reached.
        case StatementKind::Use: return false;
        default: break;
        }
    } catch (const Deferred&) {
    } catch (SqlError& e) {
        if (IsCompileError(e.number)) {
            if (e.line == 0)
                e.line = st.line;
            throw;
        }
    }
    return true;
}

void Executor::CompileExpression(size_t begin)
{
    Translator translator(tokens_, text_, this);
    PrepareAhead("SELECT " + translator.Expression(begin).sql);
}

void Executor::PrepareAhead(const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const int rc = engine_memory::Prepare(s_.db, sql, &stmt);
    const std::string message = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(s_.db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        throw ErrorMapper::FromSqlite(s_.db, message, &spellings_);
}

} // namespace tw::server
