// Who holds what a save must change: another session's granted lock on the
// table, or, where a writer locks its whole database, on the database. The
// table designer's save and the Edit-Mode save name that session alike.
#pragma once

#include <functional>

#include "platform/mfc/CString.h"

namespace lockholders {

// The statement that lists the other sessions holding the table (its name
// as T-SQL writes it; empty when there is none yet) or its whole database,
// the one to name first; run in the database the table is in. Its columns:
// the session, 1 when the database is held, the login, host and program.
CString HoldersQuery(const CString& strTable);

// What the first row of that statement's answer says, read a column at a
// time (counted from 1, as the statement gives them) through `column`.
struct LockHolder {
    long nSession = 0;
    bool bWholeDatabase = false;
    CString strWho;  // "login sa, host h, program p": what the process list names
    // The session is the asking query window's own connection: its Batch
    // tab's open transaction holds what the save or read needs.
    bool bThisWindow = false;
    // The title of another of the program's query windows whose connection it is; empty when none.
    CString strWindow;
};
LockHolder LockHolderOf(const std::function<CString(long)>& column);

// "Nothing was saved: the table <t> is locked by session 53 (login sa, ...).
// ..." or the same of the database, with the way on.
CString LockedText(const LockHolder& holder, const CString& strTable, const CString& strDatabase);

// "The rows of <t> cannot be read now: the table is locked by session 53
// (login sa, ...). ..." or the same of the database, with the way on.
CString LockedReadText(const LockHolder& holder, const CString& strTable, const CString& strDatabase);

}  // namespace lockholders
