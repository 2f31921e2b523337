// The server's own errors, raised while a batch is parsed or run and turned
// into a Message for the client: SQL Server's numbers, severities and texts.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/server/Message.h"

namespace tw::server {

class SqlError : public std::runtime_error {
public:
    // How far an error reaches: the statement, the batch, or the session.
    enum class Scope { Statement, Batch, Connection };
    // Whether what a refusal names is one thing or several: the verb follows it.
    enum class Number { Singular, Plural };

    SqlError(int number, int severity, std::string text, Scope scope = Scope::Statement, int state = 1);

    int number;
    int severity;
    int state;
    int line = 0; // 0: the line of the statement that raised it
    // The module it was met in when not the one reporting it (a view bound as
    // a statement uses it); empty: the reporter's.
    std::string procedure;
    Scope scope;
    // The error reported just before this one, which says why this one was
    // raised ("Could not create constraint or index. See previous errors.").
    // A CATCH block sees only this one, as on SQL Server.
    std::shared_ptr<const SqlError> preceding;

    Message ToMessage(int statementLine, const std::string& reporter) const;

    // A value that cannot be converted to the type it meets (int, datetime,
    // a date out of range (smalldatetime's too), numeric or float, money, uniqueidentifier): such an
    // error ends the whole batch, not only its statement.
    static bool IsConversionFailure(int number)
    {
        return number == 245 || number == 241 || number == 242 || number == 8114 || number == 235 ||
               number == 8169 || number == 296 || number == 298;
    }

    // Incorrect syntax near 'x'. (102), or near the keyword 'x'. (156).
    static SqlError Syntax(const std::string& nearText, bool isKeyword = false);
    // A batch that ends where more must follow: named by the keyword it ends
    // with (`lastKeyword`, as written), else "the end of the batch".
    static SqlError SyntaxAtEnd(const std::string& lastKeyword = std::string());
    static SqlError InvalidObject(const std::string& name);  // 208
    static SqlError InvalidColumn(const std::string& name);  // 207
    static SqlError NoProcedure(const std::string& name);    // 2812
    // 40000-range refusal: "<what> is not supported ...", or "are" for several things.
    static SqlError NotSupported(const std::string& what, Number number = Number::Singular);
    static SqlError UnknownFunction(const std::string& name); // 195
    static SqlError NestedTooDeeply();                        // 191
    static SqlError CaseNestedTooDeeply();                    // 125
    static SqlError PlanTooComplex();                         // 8623
    static SqlError TooManyTables();                          // 4414
    static SqlError OutOfMemory();                            // 701
    // 1750, reported after `why`: a constraint or index that was not made.
    static SqlError ConstraintNotCreated(const SqlError& why);
};

} // namespace tw::server
