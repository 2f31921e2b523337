// The Procedure and Function popups of the object tree: running a procedure
// with its parameters, scripting procedures and functions into a new query
// window, dropping, renaming, recompiling, the start-up switch, unloading an
// extended procedure's library and a procedure's properties.
#include <algorithm>
#include <cstdlib>

#include "app/MainFrame.h"
#include "explorer/CommandsCommon.h"
#include "explorer/ObjectDialogs.h"
#include "platform/mfc/CWinApp.h"
#include "servertools/ParamListDlg.h"
#include "session/ChildFrame.h"
#include "sqleditor/CustomerEditCtrlServer.h"
#include "sqleditor/SqlNames.h"

namespace {

// The tree folder that holds ordinary stored procedures. OnProcedureExecute sends a node from any
// other folder straight to a query window with a plain execute, and opens the parameter list only
// for this one.
constexpr const char* kProcFolder = "Procedure";
// Script type of Edit: the object's text as a runnable script.
constexpr long kProcScriptType = 4;

// The node under the tree's selection, or a COM error when there is none.
CObjectCommandNode ProcCommandNode(CMainFrame& frame)
{
    const CObjectCommandNode node = ReadObjectCommandNode(frame.GetObjectTree());
    if (!node.bValid)
        _com_issue_error(E_INVALIDARG);
    return node;
}

// Resolves the selected node to its SQL-DMO stored procedure and leaves it in
// frame.m_StoredProcedure, where every Procedure command reads it. An unknown procedure raises
// E_POINTER, so the command's lambda stops before it uses the pointer.
CObjectCommandNode ProcLookUpProcedure(CMainFrame& frame)
{
    const CObjectCommandNode node = ProcCommandNode(frame);
    frame.m_StoredProcedure =
        frame.LookUpNodeDatabase(node.strDatabase)->GetStoredProcedures()->Item(node.ItemName(), node.ItemOwner());
    if (frame.m_StoredProcedure == nullptr)
        _com_issue_error(E_POINTER);
    return node;
}

// Works like ProcLookUpProcedure, but for user-defined functions, which are reached only through
// the _Database2 interface. A database without that interface raises E_NOINTERFACE, and an unknown
// function raises E_POINTER. The function is kept in frame.m_UserDefinedFunction.
CObjectCommandNode ProcLookUpFunction(CMainFrame& frame)
{
    const CObjectCommandNode node = ProcCommandNode(frame);
    SQLDMO::_Database2Ptr database2 = frame.LookUpNodeDatabase(node.strDatabase);
    if (database2 == nullptr)
        _com_issue_error(E_NOINTERFACE);
    frame.m_UserDefinedFunction = database2->GetUserDefinedFunctions()->Item(node.ItemName(), node.ItemOwner());
    if (frame.m_UserDefinedFunction == nullptr)
        _com_issue_error(E_POINTER);
    return node;
}

// Runs a statement that returns no rows against whatever frame.m_Database holds at the time of the
// call.
void ProcRun(CMainFrame& frame, const CString& strStatement)
{
    frame.m_Database->ExecuteImmediate(_bstr_t(static_cast<LPCTSTR>(strStatement)), SQLDMO::SQLDMOExec_Default);
}

// A _bstr_t holding no string converts to a null pointer. That pointer becomes an empty CString
// here instead of being read.
CString ProcText(const _bstr_t& text)
{
    const char* chars = static_cast<const char*>(text);
    return chars != nullptr ? CString(chars) : CString();
}

// sp_sproc_columns for the node's routine: the bare name for dbo's, the name
// and its owner otherwise (the owner is a parameter of its own).
CString ProcParameterQuery(const CObjectCommandNode& node)
{
    CString query = "sp_sproc_columns " + SqlProcArgument(node.strName);
    // The owner is compared without regard to case. Owner "DBO" therefore gets the one-argument
    // form, just as an empty owner does, while owner "sales" adds a second argument.
    if (!node.strOwner.IsEmpty() && node.strOwner.CompareNoCase("dbo") != 0)
        query += ", " + SqlProcArgument(node.strOwner);
    return query;
}

// The parameter's type as a DECLARE needs it: a character or binary type
// with its length and a decimal with its precision and scale, so that a value
// handed back through an OUTPUT parameter is not cut to one character.
CString ProcDeclaredType(ADODB::_RecordsetPtr& rs, const CString& type)
{
    CString lower = type;
    lower.MakeLower();
    const CString precision = tw::sqleditor::RecordsetFieldText(rs, "PRECISION");
    // atoi yields 0 for an empty or non-numeric PRECISION, so such a type, or one such as int with
    // no precision, comes back exactly as reported.
    if (atoi(precision) <= 0)
        return type;
    // Matching uses the lowercased copy, but the result keeps the reported case. For example,
    // "NVarChar" with PRECISION "50" becomes "NVarChar(50)".
    for (const char* sized : {"char", "varchar", "nchar", "nvarchar", "binary", "varbinary"})
        if (lower == sized)
            return type + "(" + precision + ")";
    if (lower == "decimal" || lower == "numeric") {
        const CString scale = tw::sqleditor::RecordsetFieldText(rs, "SCALE");
        // A missing SCALE counts as 0. For example, decimal with PRECISION "10" and an empty SCALE
        // gives "decimal(10,0)".
        return type + "(" + precision + "," + (scale.IsEmpty() ? CString("0") : scale) + ")";
    }
    return type;
}

// The parameter rows a caller passes values to: input and input/output
// parameters with a type; the output ones are named apart, so that the
// script passes them a variable.
void ProcReadParameters(ADODB::_RecordsetPtr& rs, CParameterListDlg& dlg)
{
    // Both lists begin with these two entries, ahead of the parameters. A name and its type are
    // always added together, so position n of one list matches position n of the other.
    dlg.m_ParamNames.AddTail("Name");
    dlg.m_ParamTypes.AddTail("Type");
    // The loop moves once per counted record. A count of 0, or the -1 that ADO reports when it
    // cannot count, reads nothing.
    if (rs->GetRecordCount() > 0)
        rs->MoveFirst();
    for (long i = 0; i < rs->GetRecordCount(); ++i) {
        const CString kind = tw::sqleditor::RecordsetFieldText(rs, "COLUMN_TYPE");
        // Only parameter kinds 1 and 2 are kept, and a row with an empty TYPE_NAME is skipped
        // whole. Kind 2 is also recorded in m_OutputParams.
        if (kind == "1" || kind == "2") {
            const CString type = tw::sqleditor::RecordsetFieldText(rs, "TYPE_NAME");
            if (!type.IsEmpty()) {
                const CString name = tw::sqleditor::RecordsetFieldText(rs, "COLUMN_NAME");
                dlg.m_ParamTypes.AddTail(ProcDeclaredType(rs, type));
                dlg.m_ParamNames.AddTail(name);
                if (kind == "2")
                    dlg.m_OutputParams.AddTail(name);
            }
        }
        rs->MoveNext();
    }
}

// The library an extended procedure lives in, without its extension, as
// sp_helpextendedproc reports it.
CString ProcLibraryOf(CMainFrame& frame, const CObjectCommandNode& node)
{
    // The library path is taken from the first result row, in column 2.
    frame.m_QueryResults = frame.m_Database->ExecuteWithResults(
        _bstr_t(static_cast<LPCTSTR>("sp_helpextendedproc " + SqlProcArgument(node.strName))));
    CString library;
    if (frame.m_QueryResults != nullptr && frame.m_QueryResults->GetRows() > 0)
        library = ProcText(frame.m_QueryResults->GetColumnString(1, 2));
    library.Trim();
    // The later of the two separators wins, so both kinds of path are cut. For example,
    // "C:\lib\xpmine.dll" becomes "xpmine.dll" here and "xpmine" after the dot step.
    if (const int nSlash = std::max(library.ReverseFind('\\'), library.ReverseFind('/')); nSlash >= 0)
        library = library.Mid(nSlash + 1);
    // The test is nDot > 0, not nDot >= 0, so a name whose only dot is its first character is left
    // whole.
    if (const int nDot = library.ReverseFind('.'); nDot > 0)
        library = library.Left(nDot);
    // When sp_helpextendedproc returned no row or a blank path, the procedure's own name stands in
    // as the library name.
    if (library.IsEmpty())
        library = node.strName;
    return library;
}

}  // namespace

void CMainFrame::OnProcedureExecute()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = ProcCommandNode(*this);
        if (node.strFolder != kProcFolder) {
            // An extended procedure runs where the current-database box points.
            CChildFrame* pSource = FindObjectCommandSource();
            // With no query window to take the current database from, an empty database name is
            // handed on.
            const CString database = pSource != nullptr ? pSource->m_strCurrentDatabase : CString();
            HandOffToQueryWindow("execute " + node.SqlName(), database, FALSE, TRUE);
            return;
        }
        ADODB::_RecordsetPtr rs;
        // The recordset is created before the parameter query, so a missing ADO registration fails
        // before the server is asked anything.
        if (FAILED(rs.CreateInstance("ADODB.Recordset")))
            _com_issue_error(REGDB_E_CLASSNOTREG);
        CParameterListDlg dlg;
        dlg.m_strProcName = node.SqlName();
        m_QueryResults = LookUpNodeDatabase(node.strDatabase)
                             ->ExecuteWithResults(_bstr_t(static_cast<LPCTSTR>(ProcParameterQuery(node))));
        if (!QueryResultsToRecordset(m_QueryResults, rs))
            _com_issue_error(E_FAIL);
        ProcReadParameters(rs, dlg);
        rs->Close();
        // DoModal returns -1 when the dialog cannot be created. That case shows the message and
        // then also returns, because -1 is not IDOK.
        const INT_PTR nResult = dlg.DoModal();
        if (nResult == -1)
            AfxMessageBox("The parameter list could not be opened.", MB_OK | MB_ICONSTOP);
        if (nResult != IDOK)
            return;
        // The node's use line is placed before the dialog's script, and the node's database is
        // also passed to the query window.
        HandOffToQueryWindow(node.UseLine() + dlg.m_strScript, node.strDatabase, FALSE, TRUE);
    });
}

void CMainFrame::OnProcedureEdit()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = ProcLookUpProcedure(*this);
        // The same script-type constant is passed as both type arguments. vtMissing leaves out the
        // file path, so the text comes back to the caller.
        const CString script = ProcText(m_StoredProcedure->Script(kProcScriptType, vtMissing, kProcScriptType));
        HandOffToQueryWindow(script, node.strDatabase, FALSE, FALSE);
    });
}

void CMainFrame::OnProcedureDrop()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = ProcLookUpProcedure(*this);
        // Declining the confirmation leaves the procedure in place. Remove is the only step that
        // changes the server.
        if (!ConfirmObjectDrop("procedure", node.strObject))
            return;
        m_StoredProcedure->Remove();
        AfxMessageBox("Successed to remove this procedure!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnProcedureRename()
{
    RunObjectCommand([this] {
        CString name;
        // The new name is asked for, against the selection's current name, before any lookup.
        // Cancelling therefore does no server work.
        if (!AskObjectNewName(ReadObjectCommandNode(GetObjectTree()).strName, name))
            return;
        const CObjectCommandNode node = ProcLookUpProcedure(*this);
        ProcRun(*this, ObjectRenameStatement(node, name));
        AfxMessageBox("Successed to rename this procedure!", MB_OK | MB_ICONINFORMATION);
        // The tree is updated only after the rename statement ran without raising.
        ShowRenamedObjectNode(*this, node, name);
    });
}

void CMainFrame::OnProcedureRebuild()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = ProcLookUpProcedure(*this);
        // sp_recompile marks the procedure so that it is compiled again on its next run. Nothing
        // runs now.
        ProcRun(*this, "EXEC sp_recompile " + node.OwnedArgument());
        AfxMessageBox("Successed to recompile this procedure!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnProcedureAutoRun()
{
    RunObjectCommand([this] {
        // Only the lookup's side effect is needed here: m_StoredProcedure is set, and a missing
        // procedure raises.
        ProcLookUpProcedure(*this);
        const BOOL bWasOn = m_StoredProcedure->GetStartup() != VARIANT_FALSE;
        // Each call flips the start-up flag: on becomes off, and off becomes on.
        m_StoredProcedure->PutStartup(bWasOn ? VARIANT_FALSE : VARIANT_TRUE);
        AfxMessageBox(bWasOn ? "Successed to terminate autorun function!" : "Successed to startup autorun function!",
                      MB_OK);
    });
}

void CMainFrame::OnProcedureUnload()
{
    // The question comes before RunObjectCommand, so answering no touches neither the tree nor the
    // server.
    if (AfxMessageBox("Do you unload this dll from memory?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RunObjectCommand([this] {
        const CObjectCommandNode node = ProcLookUpProcedure(*this);
        // The statement has the form "DBCC <library> (FREE)", with the library name from
        // ProcLibraryOf.
        ProcRun(*this, "DBCC " + ProcLibraryOf(*this, node) + " (FREE)");
        AfxMessageBox("Successed to unload this dll from memory!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnProcedureProperties()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = ProcLookUpProcedure(*this);
        CObjectPropertiesDlg dlg;
        dlg.m_bStartup = m_StoredProcedure->GetStartup();
        dlg.m_bAnsiNulls = m_StoredProcedure->GetAnsiNullsStatus();
        dlg.m_bQuotedIdentifier = m_StoredProcedure->GetQuotedIdentifierStatus();
        dlg.m_bSystemObject = m_StoredProcedure->GetSystemObject();
        dlg.m_bstrCreateDate = m_StoredProcedure->GetCreateDate();
        dlg.m_bstrOwner = m_StoredProcedure->GetOwner();
        dlg.m_nID = static_cast<UINT>(m_StoredProcedure->GetID());
        const long nType = static_cast<long>(m_StoredProcedure->GetType());
        // Procedure types outside 0 to 4 are shown as type 0.
        dlg.m_nProcType = nType >= 0 && nType <= 4 ? nType : 0;
        dlg.m_strTitle = node.strObject + " Information";
        dlg.DoModal();
    });
}

void CMainFrame::OnFunctionEdit()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = ProcLookUpFunction(*this);
        const CString script =
            ProcText(m_UserDefinedFunction->Script(kProcScriptType, vtMissing, kProcScriptType));
        HandOffToQueryWindow(script, node.strDatabase, FALSE, FALSE);
    });
}

void CMainFrame::OnFunctionDrop()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = ProcLookUpFunction(*this);
        if (!ConfirmObjectDrop("function", node.strObject))
            return;
        m_UserDefinedFunction->Remove();
        AfxMessageBox("Successed to remove this function!", MB_OK | MB_ICONINFORMATION);
    });
}
