/*
 * Each error here is a std::runtime_error whose what() text is the message the client sees, with a
 * number, severity, state and a scope that says how far it reaches. The static factories fix the
 * number, severity, wording and scope of each known failure, so callers raise them by name rather
 * than by number. ToMessage runs once an error is caught; where the error set no line or module of
 * its own, it uses those of the reporting statement.
 */
#include "platform/server/SqlError.h"

#include "platform/server/Server.h"

namespace tw::server {

// The text moves into the base class, so what() returns it. The declaration defaults state to 1,
// and line and procedure start empty, to be set after construction.
SqlError::SqlError(int number_, int severity_, std::string text, Scope scope_, int state_)
    : std::runtime_error(std::move(text)), number(number_), severity(severity_), state(state_), scope(scope_)
{
}

Message SqlError::ToMessage(int statementLine, const std::string& reporter) const
{
    Message m;
    m.number = number;
    m.severity = severity;
    m.state = state;
    m.line = line > 0 ? line : statementLine;
    // An empty procedure means the reporting module's own name is used.
    m.procedure = procedure.empty() ? reporter : procedure;
    m.server = Server::kServerName;
    m.text = what();
    return m;
}

SqlError SqlError::Syntax(const std::string& nearText, bool isKeyword)
{
    // A keyword gets number 156 and the word "keyword" in its text; any other token gets 102.
    if (isKeyword)
        return SqlError(156, 15, "Incorrect syntax near the keyword '" + nearText + "'.", Scope::Batch);
    return SqlError(102, 15, "Incorrect syntax near '" + nearText + "'.", Scope::Batch);
}

SqlError SqlError::SyntaxAtEnd(const std::string& lastKeyword)
{
    // With a last keyword, the text reads like an ordinary Syntax error: "BEGIN" gives "Incorrect
    // syntax near 'BEGIN'."
    if (!lastKeyword.empty())
        return SqlError(102, 15, "Incorrect syntax near '" + lastKeyword + "'.", Scope::Batch);
    return SqlError(102, 15, "Incorrect syntax near the end of the batch.", Scope::Batch);
}

SqlError SqlError::InvalidObject(const std::string& name)
{
    return SqlError(208, 16, "Invalid object name '" + name + "'.", Scope::Batch);
}

SqlError SqlError::InvalidColumn(const std::string& name)
{
    return SqlError(207, 16, "Invalid column name '" + name + "'.", Scope::Batch);
}

SqlError SqlError::NoProcedure(const std::string& name)
{
    return SqlError(2812, 16, "Could not find stored procedure '" + name + "'.", Scope::Statement, 62);
}

SqlError SqlError::NotSupported(const std::string& what, Number number)
{
    // For "Cursors" with Plural this reads "Cursors are not supported by the embedded server.";
    // Singular uses "is". Its scope is the statement, not the batch.
    return SqlError(40000, 16, what + (number == Number::Plural ? " are" : " is") + " not supported by the embedded server.",
                    Scope::Statement);
}

SqlError SqlError::ConstraintNotCreated(const SqlError& why)
{
    // The new error takes its scope from the error that caused it, with state 0.
    SqlError error(1750, 16, "Could not create constraint or index. See previous errors.", why.scope, 0);
    // A copy of why is kept on the heap, so it outlives the caller's object and can still be
    // reported just before this one.
    error.preceding = std::make_shared<const SqlError>(why);
    return error;
}

SqlError SqlError::UnknownFunction(const std::string& name)
{
    return SqlError(195, 15, "'" + name + "' is not a recognized built-in function name.", Scope::Batch, 10);
}

SqlError SqlError::NestedTooDeeply()
{
    return SqlError(191, 15, "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up "
                             "into smaller queries.", Scope::Batch);
}

SqlError SqlError::CaseNestedTooDeeply()
{
    return SqlError(125, 15, "Case expressions may only be nested to level 10.", Scope::Batch);
}

SqlError SqlError::PlanTooComplex()
{
    return SqlError(8623, 16, "The query processor ran out of internal resources and could not produce a query plan. "
                              "This is a rare event and only expected for extremely complex queries or queries that "
                              "reference a very large number of tables or partitions. Please simplify the query. If "
                              "you believe you have received this message in error, contact Customer Support "
                              "Services for more information.", Scope::Batch);
}

// The engine's own limit (64 tables in one join once views are merged in) is
// far below SQL Server's 260; the refusal comes there, in SQL Server's words.
SqlError SqlError::TooManyTables()
{
    return SqlError(4414, 16, "Could not allocate ancillary table for view or function resolution. The maximum "
                              "number of tables in a query (260) was exceeded.", Scope::Batch);
}

SqlError SqlError::OutOfMemory()
{
    return SqlError(701, 17, "There is insufficient system memory in resource pool 'default' to run this query.",
                    Scope::Batch);
}

} // namespace tw::server
