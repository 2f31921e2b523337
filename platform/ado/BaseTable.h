// The one table a result's rows come from, read off the command text, so that
// a recordset can write its changes back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// For each field of the command's rows (named as the server named them), the
// column of its one table that the field reads, unbracketed ("Order Date"):
// a plain column, qualified or not, under its own name or an alias ("OrderDate
// as d", "d = OrderDate"), and each column a "*" stands for. Empty for a value
// the statement works out (an expression, a literal, a function's or a
// variable's value, a subquery). All empty when BaseTableOf finds no table or
// the select list does not match the fields. A column read by two fields is
// the first one's only.
std::vector<std::string> BaseColumnsOf(std::string_view command, const std::vector<std::string>& fieldNames);

}  // namespace tw::ado
