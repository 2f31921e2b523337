// Foreign keys with ON DELETE CASCADE or ON UPDATE CASCADE make one change
// run on into other tables. SQL Server refuses a key whose cascade could come
// back to a table it started from or reach one table along two ways, because
// the order of the changes would then decide the outcome; so does this server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/server/Catalog.h"

namespace tw::server {

class CascadePaths {
public:
    // A key about to be made: the referenced table and the referring one
    // (kNewTable for the table a CREATE TABLE is making).
    struct NewKey {
        std::string name;
        int64_t parent;
        int64_t child;
        bool deleteCascade;
        bool updateCascade;
    };
    static constexpr int64_t kNewTable = -1;

    // Checks the new keys, in the order they were declared, against every
    // key of the database; throws error 1785 naming the first key that
    // brings in a cycle or a second path. Nothing is written.
    static void Check(sqlite3* db, const Catalog& catalog, const std::vector<NewKey>& keys,
                      const std::string& tableName);
};

} // namespace tw::server
