// What the catalogue keeps of a foreign key's or check's state beyond its
// definition: switched off (NOCHECK), not trusted (its rows were not all
// checked against it) and excluded from replication (NOT FOR REPLICATION).
// A constraint switched off is never trusted; files written before trust was
// kept therefore report their switched-off constraints correctly too.
#pragma once

#include <cstdint>

struct sqlite3;

namespace tw::server {

class Catalog;

class ConstraintStates {
public:
    ConstraintStates(sqlite3* db, const Catalog& catalog) : db_(db), catalog_(catalog) {}

    bool IsDisabled(int64_t constraint) const;
    bool IsNotTrusted(int64_t constraint) const;
    bool IsNotForReplication(int64_t constraint) const;

    // Trusted again only after its rows were checked (WITH CHECK).
    void SetTrusted(int64_t constraint, bool trusted);
    void MarkNotForReplication(int64_t constraint);

private:
    // The row's flag column, false when the constraint has no row.
    bool Flag(int64_t constraint, const char* column) const;
    void SetFlag(int64_t constraint, const char* column, bool on);

    sqlite3* db_;
    const Catalog& catalog_;
};

} // namespace tw::server
