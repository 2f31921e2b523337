// A foreign key's columns hold the very values of the columns they refer to,
// so SQL Server asks that each pair be of one type: the same type, length,
// precision and scale. A user type counts as the base type it stands for.
#pragma once

#include <string>
#include <vector>

#include "platform/server/Catalog.h"
#include "platform/server/TypeSpec.h"

namespace tw::server {

class ForeignKeyTypes {
public:
    // One side of a key: the table's name, all its columns, and the key's columns in key order.
    struct Side {
        std::string table;
        const std::vector<CatalogColumn>* columns;
        std::vector<std::string> keyColumns;
    };

    // The columns a key refers to: those written, else the referenced table's primary key.
    static std::vector<std::string> ReferencedColumns(sqlite3* db, const Catalog& catalog, int64_t table,
                                                      const std::vector<std::string>& written);

    // The columns a key named `keyName` refers to in `table`, the key's
    // `referenced` list filled in (see ReferencedColumns); throws 1750, after
    // 1773, when no column was written and the table has no primary key.
    static std::vector<std::string> KeyColumnsOf(const std::string& keyName, const std::string& table,
                                                 const std::vector<std::string>& referenced);

    static bool SameType(const TypeSpec& a, const TypeSpec& b);

    // Throws error 1750, after 1778 naming the first pair of columns whose
    // types differ. A column not found on either side is left to the checks
    // that look for it.
    static void Check(const std::string& keyName, const Side& referencing, const Side& referenced);
};

} // namespace tw::server
