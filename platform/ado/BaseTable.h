// The one table a result's rows come from, read off the command text, so that
// a recordset can write its changes back.
#pragma once

#include <string>
#include <string_view>

namespace tw::ado {

// The table of a plain single-table "SELECT ... FROM t [WHERE ... | ORDER BY ...]",
// as written ("t", "[my table]", "db.dbo.t", "db..t"); empty for anything else:
// a join, a list of tables, a union, a second statement, a command that is not
// a SELECT, or text the server could not read (an unclosed string or comment).
// Comments and string literals are skipped as the server skips them. One pass
// from the left that stops as soon as the answer is known, with stack and
// memory that do not grow with the text: a command of any length is safe.
std::string BaseTableOf(std::string_view command);

// Why the command's rows have no one table to write to, as a clause that
// follows "they" ("come from more than one table"); empty when BaseTableOf
// finds their table.
std::string WhyNoBaseTable(std::string_view command);

}  // namespace tw::ado
