// The Table and View popups of the object tree: returning rows into a new
// query window, scripting a view into one, the table designer, and the
// drop, rename, check, rebuild, options and properties commands.
#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "explorer/CommandsCommon.h"
#include "explorer/ObjectDialogs.h"
#include "platform/mfc/CWinApp.h"
#include "sqleditor/SqlNames.h"
#include "tabledesign/TableDesignWindow.h"

namespace {

// Builds the statement that returns every row: the node's UseLine text first, so the query window
// works in the node's database, then a Select over the node's SqlName.
CString TableViewAllRows(const CObjectCommandNode& node)
{
    return node.UseLine() + "Select * From " + node.SqlName() + ";";
}

CString TableViewTopRows(const CObjectCommandNode& node, UINT nRows)
{
    CString rows;
    // The count is written unsigned. For example, 100 gives "Select top 100 * From " followed by
    // the SqlName.
    rows.Format("%u", nRows);
    return node.UseLine() + "Select top " + rows + " * From " + node.SqlName() + ";";
}

// Builds one batch of three sp_tableoption calls on the same table literal: pintable, table lock
// on bulk load, and text in row. For example, with pin 1, bulk lock 0 and text in row on at 256,
// it yields "sp_tableoption <t>,'pintable','on';sp_tableoption <t>,'table lock on bulk
// load','off';sp_tableoption <t>,'text in row','256';".
CString TableViewOptionBatch(const CObjectCommandNode& node, const CTableOptionDlg& dlg)
{
    const CString head = "sp_tableoption " + SqlQuoteLiteral(node.SqlName()) + ",";
    // Only a BOOL of exactly 1 counts as on; any other value, including other nonzero ones, writes
    // 'off'.
    const auto onOff = [](BOOL b) { return CString(b == 1 ? "'on';" : "'off';"); };
    // The closing quote and semicolon are part of this tail, because the text in row value's
    // opening quote is already in the fixed text it is appended to.
    CString textInRow = "off';";
    if (dlg.m_bTextInRow == 1)
        textInRow.Format("%d';", static_cast<int>(dlg.m_nTextInRow));
    return head + "'pintable'," + onOff(dlg.m_bPinTable) + head + "'table lock on bulk load'," +
           onOff(dlg.m_bTableLockOnBulkLoad) + head + "'text in row','" + textInRow;
}

// Asks for a row count; FALSE when the dialog was not closed with OK.
BOOL TableViewAskRows(UINT& nRows)
{
    CReturnRowsDlg dlg;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // nRows is written only on OK, so on cancel the caller's value stays as it was.
    nRows = dlg.m_nRows;
    return TRUE;
}

}  // namespace

// --- returning rows -------------------------------------------------------------------------

void CMainFrame::OnTableReturnAllRows()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = ReadObjectCommandNode(GetObjectTree());
        // A node that does not resolve to an object makes the command do nothing.
        if (node.bValid)
            HandOffToQueryWindow(TableViewAllRows(node), node.strDatabase, TRUE, TRUE);
    });
}

void CMainFrame::OnTableReturnTop()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = ReadObjectCommandNode(GetObjectTree());
        UINT nRows = 0;
        // The dialog is asked for only when the node is valid, because the check on the left comes
        // first. A cancelled dialog sends nothing.
        if (node.bValid && TableViewAskRows(nRows))
            HandOffToQueryWindow(TableViewTopRows(node, nRows), node.strDatabase, TRUE, TRUE);
    });
}

// A view gets the same Select as a table, since the statement uses only the node's name and
// database.
void CMainFrame::OnViewReturnAllRows() { OnTableReturnAllRows(); }

void CMainFrame::OnViewReturnTop() { OnTableReturnTop(); }

// --- tables ---------------------------------------------------------------------------------

void CMainFrame::OnTableDesign()
{
    const CObjectCommandNode node = ReadObjectCommandNode(GetObjectTree());
    auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp());
    // Stops silently when there is no usable node, when the application is not a CTarnwickApp, or
    // when it has no table template. Unlike the other commands, this one is not run through
    // RunObjectCommand.
    if (!node.bValid || pApp == nullptr || pApp->m_pTableTemplate == nullptr)
        return;
    // The wait cursor stays for the whole of opening the designer, until the function returns.
    CWaitCursor wait;
    tw::tabledesign::OpenDesigner(pApp->m_pTableTemplate, node.strDatabase, node.strObject);
}

void CMainFrame::OnTableNew()
{
    CTreeCtrl& tree = GetObjectTree();
    auto* pApp = dynamic_cast<CTarnwickApp*>(AfxGetApp());
    HTREEITEM hItem = tree.GetSelectedItem();
    if (hItem == nullptr || pApp == nullptr || pApp->m_pTableTemplate == nullptr)
        return;
    // The folder's database is its parent; a table's, its folder's parent.
    CString database;
    HTREEITEM hParent = tree.GetParentItem(hItem);
    // The selection's grandparent being the root means the selection is a folder (root, database,
    // folder), so its parent's text is the database. For example, selecting "User Table" under
    // "Sales" gives "Sales". Otherwise a table node is assumed, and its command node supplies the
    // database.
    if (hParent != nullptr && tree.GetParentItem(hParent) == tree.GetRootItem())
        database = tree.GetItemText(hParent);
    else
        database = ReadObjectCommandNode(tree).strDatabase;
    // No database could be found, so no designer is opened.
    if (database.IsEmpty())
        return;
    CWaitCursor wait;
    // An empty object name is passed, together with TRUE, to open the designer on a table not yet
    // made.
    tw::tabledesign::OpenDesigner(pApp->m_pTableTemplate, database, CString(), TRUE);
}

namespace {

// Looks the node's table up into the frame's members.
CObjectCommandNode TableViewLookUpTable(CMainFrame& frame)
{
    const CObjectCommandNode node = ReadObjectCommandNode(frame.GetObjectTree());
    // A failed lookup throws _com_error: E_INVALIDARG when the selection is no object node, and
    // E_POINTER when the database has no table of that name and owner.
    if (!node.bValid)
        _com_issue_error(E_INVALIDARG);
    // Stores the table in the frame's shared m_Table slot. The drop, rename and option commands
    // then act on that slot, so it must be set just before they use it.
    frame.m_Table = frame.LookUpNodeDatabase(node.strDatabase)->GetTables()->Item(node.ItemName(), node.ItemOwner());
    if (frame.m_Table == nullptr)
        _com_issue_error(E_POINTER);
    return node;
}

CObjectCommandNode TableViewLookUpView(CMainFrame& frame)
{
    const CObjectCommandNode node = ReadObjectCommandNode(frame.GetObjectTree());
    if (!node.bValid)
        _com_issue_error(E_INVALIDARG);
    frame.m_View = frame.LookUpNodeDatabase(node.strDatabase)->GetViews()->Item(node.ItemName(), node.ItemOwner());
    if (frame.m_View == nullptr)
        _com_issue_error(E_POINTER);
    return node;
}

void TableViewRun(CMainFrame& frame, const CString& strStatement)
{
    // Runs the statement through the frame's m_Database. Through the #import wrapper, a server
    // error comes back as a thrown _com_error.
    frame.m_Database->ExecuteImmediate(_bstr_t(static_cast<LPCTSTR>(strStatement)), SQLDMO::SQLDMOExec_Default);
}

// Puts the table's current storage options into the dialog, so that OK with
// nothing touched keeps them as they are.
void TableViewReadOptions(CMainFrame& frame, const CObjectCommandNode& node, CTableOptionDlg& dlg)
{
    // The object_id expression is repeated three times, so the three properties come back as the
    // three columns of one row.
    const CString id = "object_id(" + SqlQuoteLiteral(node.SqlName()) + ")";
    SQLDMO::_QueryResultsPtr options = frame.m_Database->ExecuteWithResults(
        static_cast<LPCTSTR>("select OBJECTPROPERTY(" + id + ", 'TableIsPinned'), OBJECTPROPERTY(" + id +
                             ", 'TableLockOnBulkLoad'), OBJECTPROPERTY(" + id + ", 'TableTextInRowLimit')"));
    // With no answer or no row, the dialog keeps its own defaults.
    if (options == nullptr || options->GetRows() < 1)
        return;
    // Row and column indexes start at 1 here: the columns are pinned, bulk lock, and text in row
    // limit.
    dlg.m_bPinTable = options->GetColumnLong(1, 1) != 0;
    dlg.m_bTableLockOnBulkLoad = options->GetColumnLong(1, 2) != 0;
    const long nLimit = options->GetColumnLong(1, 3);
    // A limit of 0 or below means text in row is off, shown as 0. For example, a limit of 256
    // ticks the box and shows 256.
    dlg.m_nTextInRow = nLimit > 0 ? static_cast<UINT>(nLimit) : 0;
    dlg.m_bTextInRow = nLimit > 0;
}

}  // namespace

void CMainFrame::OnTableDrop()
{
    RunObjectCommand([this] {
        // The table is looked up before the confirmation, so a table that no longer exists reports
        // its error without the user being asked.
        const CObjectCommandNode node = TableViewLookUpTable(*this);
        if (!ConfirmObjectDrop("table", node.strObject))
            return;
        m_Table->Remove();
        AfxMessageBox("Successed to remove this table!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnTableCheck()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = TableViewLookUpTable(*this);
        // Runs DBCC CHECKTABLE on the table name, passed as a quoted literal.
        TableViewRun(*this, "DBCC CHECKTABLE (" + SqlQuoteLiteral(node.SqlName()) + ")");
        AfxMessageBox("Successed to check this table!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnTableRename()
{
    RunObjectCommand([this] {
        CString name;
        // The new name is asked for first; cancelling returns before any server lookup.
        if (!AskObjectNewName(ReadObjectCommandNode(GetObjectTree()).strName, name))
            return;
        // The lookup comes after the modal dialog, so the frame's m_Table and m_Database are fresh
        // when the rename runs.
        const CObjectCommandNode node = TableViewLookUpTable(*this);
        TableViewRun(*this, ObjectRenameStatement(node, name));
        AfxMessageBox("Successed to rename this table!", MB_OK | MB_ICONINFORMATION);
        // The tree is updated only after the server rename succeeded. A throwing statement skips
        // both this and the refresh.
        ShowRenamedObjectNode(*this, node, name);
        OnTableRefresh();
    });
}

void CMainFrame::OnTableOption()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = TableViewLookUpTable(*this);
        CTableOptionDlg dlg;
        TableViewReadOptions(*this, node, dlg);
        if (dlg.DoModal() != IDOK)
            return;
        // The shared slots may have moved while the dialog waited (a Process
        // Monitor's tick reads master through them): the table is looked up again.
        TableViewLookUpTable(*this);
        // The batch names the table as read before the dialog; the second lookup only renews the
        // shared slots.
        TableViewRun(*this, TableViewOptionBatch(node, dlg));
        AfxMessageBox("Successed to alter related option of this table!", MB_OK | MB_ICONINFORMATION);
    });
}

// --- views ----------------------------------------------------------------------------------

void CMainFrame::OnViewDesign()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = TableViewLookUpView(*this);
        // Scripts the view with the default script flags and no output file, so the text comes
        // back as the return value.
        const _bstr_t script = m_View->Script(SQLDMO::SQLDMOScript_Default, vtMissing, SQLDMO::SQLDMOScript_Default);
        const char* text = static_cast<const char*>(script);
        // A null script pointer becomes empty text. Unlike the row commands, this passes FALSE,
        // FALSE to the query window.
        HandOffToQueryWindow(text != nullptr ? text : "", node.strDatabase, FALSE, FALSE);
    });
}

void CMainFrame::OnViewDrop()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = TableViewLookUpView(*this);
        if (!ConfirmObjectDrop("view", node.strObject))
            return;
        m_View->Remove();
        AfxMessageBox("Successed to remove this View!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnViewRebuild()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = TableViewLookUpView(*this);
        // Runs sp_refreshview with the node's OwnedArgument text.
        TableViewRun(*this, "EXEC sp_refreshview " + node.OwnedArgument());
        AfxMessageBox("Successed to rebuild this view!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnViewRename()
{
    RunObjectCommand([this] {
        CString name;
        if (!AskObjectNewName(ReadObjectCommandNode(GetObjectTree()).strName, name))
            return;
        const CObjectCommandNode node = TableViewLookUpView(*this);
        TableViewRun(*this, ObjectRenameStatement(node, name));
        AfxMessageBox("Successed to rename this view!", MB_OK | MB_ICONINFORMATION);
        ShowRenamedObjectNode(*this, node, name);
        OnViewRefresh();
    });
}

void CMainFrame::OnViewProperties()
{
    RunObjectCommand([this] {
        const CObjectCommandNode node = TableViewLookUpView(*this);
        CObjectPropertiesDlg dlg;
        dlg.m_bAnsiNulls = m_View->GetAnsiNullsStatus();
        dlg.m_bQuotedIdentifier = m_View->GetQuotedIdentifierStatus();
        dlg.m_bSystemObject = m_View->GetSystemObject();
        dlg.m_bstrCreateDate = m_View->GetCreateDate();
        dlg.m_bstrOwner = m_View->GetOwner();
        dlg.m_nID = static_cast<UINT>(m_View->GetID());
        // A view has no procedure type, so the dialog is told there is none.
        dlg.m_nProcType = CObjectPropertiesDlg::kNoProcType;
        dlg.m_strTitle = node.strObject + " Information";
        dlg.DoModal();
    });
}
