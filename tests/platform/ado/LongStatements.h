// The shapes a SELECT of a megabyte takes (a long comment, a long string
// literal, a long IN list, a long OR chain), each reading table.id.
#pragma once

#include <string>
#include <vector>

namespace adotest {

struct LongStatement {
    const char* shape;
    std::string text;
};

inline std::vector<LongStatement> LongStatements(const std::string& table, size_t size = 1 << 20)
{
    std::string inList = "select id from " + table + " where id in (0";
    for (int i = 1; inList.size() < size; ++i)
        inList += ", " + std::to_string(i);
    inList += ")";
    // Terms as long as a generated filter's: the server flattens an OR chain
    // into groups, and a megabyte of the shortest terms has more groups than
    // it can nest.
    std::string orChain = "select id from " + table + " where cast(id as varchar(12)) = '0'";
    for (int i = 1; orChain.size() < size; ++i)
        orChain += " or cast(id as varchar(12)) = '" + std::to_string(i) + "'";
    return {
        {"a long comment",
         "select id /*" + std::string(size, '*') + "*/ from " + table + " -- " + std::string(size, '-')},
        {"a long literal", "select id from " + table + " where '" + std::string(size, 'x') + "' <> ''"},
        {"a long IN list", inList},
        {"a long OR chain", orChain},
    };
}

}  // namespace adotest
