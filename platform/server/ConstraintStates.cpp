/*
 * Stores a constraint's extra state in two catalogue tables. A constraint counts as switched off
 * when tw_disabled has a row with its id, and its trust and replication flags are columns of its
 * row in tw_constraint_states. Reads treat a missing row as a cleared flag, and writes create the
 * row first, so a constraint may have no row in either table.
 */
#include "platform/server/ConstraintStates.h"

#include <string>

#include "platform/server/Catalog.h"
#include "platform/server/SqliteStatement.h"

namespace tw::server {

bool ConstraintStates::IsDisabled(int64_t constraint) const
{
    SqliteStatement q(db_, "SELECT 1 FROM " + catalog_.Table("tw_disabled") + " WHERE id = ?");
    q.Bind(1, constraint);
    return q.Step();
}

bool ConstraintStates::IsNotTrusted(int64_t constraint) const
{
    // A switched-off constraint reports not trusted whatever its own flag holds.
    return IsDisabled(constraint) || Flag(constraint, "not_trusted");
}

bool ConstraintStates::IsNotForReplication(int64_t constraint) const
{
    return Flag(constraint, "not_for_replication");
}

void ConstraintStates::SetTrusted(int64_t constraint, bool trusted)
{
    SetFlag(constraint, "not_trusted", !trusted);
}

void ConstraintStates::MarkNotForReplication(int64_t constraint)
{
    SetFlag(constraint, "not_for_replication", true);
}

bool ConstraintStates::Flag(int64_t constraint, const char* column) const
{
    SqliteStatement q(db_, std::string("SELECT ") + column + " FROM " + catalog_.Table("tw_constraint_states") +
                               " WHERE id = ?");
    q.Bind(1, constraint);
    return q.Step() && q.Int(0) != 0;
}

void ConstraintStates::SetFlag(int64_t constraint, const char* column, bool on)
{
    // Creates the row if it is absent, so the UPDATE below always has a row to change.
    SqliteStatement row(db_, "INSERT OR IGNORE INTO " + catalog_.Table("tw_constraint_states") + " (id) VALUES (?)");
    row.Bind(1, constraint).Step();
    SqliteStatement set(db_, std::string("UPDATE ") + catalog_.Table("tw_constraint_states") + " SET " + column +
                                 " = ? WHERE id = ?");
    set.Bind(1, int64_t{on ? 1 : 0}).Bind(2, constraint).Step();
}

} // namespace tw::server
