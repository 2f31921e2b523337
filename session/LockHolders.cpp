#include "session/LockHolders.h"

#include <cstdlib>

#include "sqleditor/SqlNames.h"

namespace lockholders {

CString HoldersQuery(const CString& strTable)
{
    const CString strObjectId =
        strTable.IsEmpty() ? CString("NULL") : "OBJECT_ID(" + SqlQuoteUnicodeLiteral(strTable) + ")";
    // Granted locks only: a session still waiting holds nothing yet. A lock on
    // the database itself counts only when it is exclusive (mode 5).
    return "SELECT l.req_spid, CASE WHEN l.rsc_type = 2 THEN 1 ELSE 0 END, p.loginame, p.hostname, "
           "p.program_name FROM master..syslockinfo l JOIN master..sysprocesses p ON p.spid = l.req_spid "
           "WHERE l.rsc_dbid = DB_ID() AND l.req_spid <> @@SPID AND l.req_status = 1 AND (l.rsc_objid = " +
           strObjectId + " OR (l.rsc_type = 2 AND l.req_mode = 5)) ORDER BY 2, 1";
}

LockHolder LockHolderOf(const std::function<CString(long)>& column)
{
    LockHolder holder;
    holder.nSession = std::atol(column(1));
    holder.bWholeDatabase = std::atol(column(2)) != 0;
    const char* const labels[] = {"login ", "host ", "program "};
    for (long nColumn = 3; nColumn <= 5; ++nColumn) {
        CString value = column(nColumn);
        value.Trim();
        if (!value.IsEmpty())
            holder.strWho += (holder.strWho.IsEmpty() ? "" : ", ") + CString(labels[nColumn - 3]) + value;
    }
    return holder;
}

namespace {

// "session 53 (login sa, host h)": the holder as the process list names it.
CString HolderName(const LockHolder& holder)
{
    CString who;
    who.Format("session %ld", holder.nSession);
    if (!holder.strWho.IsEmpty())
        who += " (" + holder.strWho + ")";
    if (!holder.strWindow.IsEmpty())
        who += ", the connection of the query window \"" + holder.strWindow + "\"";
    return who;
}

// When the user can save or read again: the holder's transaction ended.
CString WhenHolderHasEnded(const LockHolder& holder)
{
    return holder.strWindow.IsEmpty()
               ? CString("when that session has ended its transaction.")
               : CString("when that window has ended its transaction (COMMIT or ROLLBACK in its Batch tab).");
}

// What the user does when the holder is the asking window's own session:
// nothing else can end that transaction, and no wait would.
CString ThisWindowsOwnText(const LockHolder& holder)
{
    CString text;
    text.Format("Session %ld is this query window's own connection: a transaction begun in its Batch tab is still "
                "open and holds it. Run COMMIT or ROLLBACK in the Batch tab, then ",
                holder.nSession);
    return text;
}

}  // namespace

CString LockedText(const LockHolder& holder, const CString& strTable, const CString& strDatabase)
{
    return "Nothing was saved: " + (holder.bWholeDatabase ? "the database " + strDatabase : "the table " + strTable) +
           " is locked by " + HolderName(holder) + ".\n\n" +
           (holder.bThisWindow ? ThisWindowsOwnText(holder) + "save again. Your changes are kept."
                               : "Your changes are kept: save again " + WhenHolderHasEnded(holder));
}

CString LockedReadText(const LockHolder& holder, const CString& strTable, const CString& strDatabase)
{
    return "The rows of " + strTable + " cannot be read now: " +
           (holder.bWholeDatabase ? "the database " + strDatabase : CString("the table")) + " is locked by " +
           HolderName(holder) + ".\n\n" +
           (holder.bThisWindow ? ThisWindowsOwnText(holder) + "read them again."
                               : "Read them again " + WhenHolderHasEnded(holder));
}

}  // namespace lockholders
