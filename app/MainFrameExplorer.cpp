// The object tree's two upper levels (the server and its databases with
// their folders) and the commands that put parts of the tree back unfilled.
#include "app/MainFrame.h"
#include "explorer/ExplorerErrors.h"
#include "explorer/ObjectTreeNodes.h"
#include "explorer/ObjectTreePlace.h"
#include "sqleditor/SqlNames.h"
#include "ui/frames/KtvPWorkspace.h"

namespace {

CString ExplorerRecordText(ADODB::_Recordset* pRecordset, LPCTSTR lpszField)
{
    const _variant_t value = pRecordset->GetCollect(lpszField);
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return CString();
    return static_cast<LPCTSTR>(_bstr_t(value));
}

// The ids of the object tree's context menus (menu 146 past its Edit and
// ViewWin popups); no other menu, bar or key uses them.
constexpr UINT kExplorerFirstNodeCommand = 40001;
constexpr UINT kExplorerLastNodeCommand = 40128;

BOOL ExplorerIsSystemDatabase(const CString& name)
{
    return name == "master" || name == "model" || name == "msdb" || name == "tempdb";
}

// The folders of a database, each unfilled.
void ExplorerInsertDatabaseFolders(CTreeCtrl& tree, HTREEITEM hDatabase, const CString& name, BOOL bSystemTables)
{
    CString upper = name;
    upper.MakeUpper();
    InsertObjectTreeFolder(tree, hDatabase, "User Table", OBJTREE_IMG_SERVER);
    if (bSystemTables)
        InsertObjectTreeFolder(tree, hDatabase, "System Table", OBJTREE_IMG_SERVER);
    InsertObjectTreeFolder(tree, hDatabase, "View", OBJTREE_IMG_SERVER);
    InsertObjectTreeFolder(tree, hDatabase, "Procedure", OBJTREE_IMG_SERVER);
    if (upper == "MASTER")
        InsertObjectTreeFolder(tree, hDatabase, "Extend Procedure", OBJTREE_IMG_SERVER);
    InsertObjectTreeFolder(tree, hDatabase, "Function", OBJTREE_IMG_SERVER);
}

// Puts the sub-folders back under the selected node, each unfilled.
void ExplorerPutBackSubFolders(CTreeCtrl& tree, std::initializer_list<const char*> subFolders)
{
    HTREEITEM hItem = tree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    DeleteObjectTreeChildren(tree, hItem);
    for (const char* sub : subFolders)
        InsertObjectTreeFolder(tree, hItem, sub, OBJTREE_IMG_FOLDER);
}

// Switches the tree's drawing off for a fill and back on however the fill
// ends: a tree left without drawing shows nothing until the next refresh.
class ExplorerRedrawOff {
public:
    explicit ExplorerRedrawOff(CTreeCtrl& tree) : m_tree(tree) { m_tree.SetRedraw(FALSE); }
    ~ExplorerRedrawOff()
    {
        m_tree.SetRedraw(TRUE);
        m_tree.Invalidate();
    }
    ExplorerRedrawOff(const ExplorerRedrawOff&) = delete;
    ExplorerRedrawOff& operator=(const ExplorerRedrawOff&) = delete;

private:
    CTreeCtrl& m_tree;
};

}  // namespace

void CMainFrame::FillDatabaseTree()
{
    CObjectBrowseTreeCtrl& tree = GetObjectTree();
    int nHideSysObj = 0;
    if (auto* pWorkspace = dynamic_cast<CKtvPWorkspace*>(AfxGetApp()))
        nHideSysObj = pWorkspace->GetSectionInt("HideSysObj", "EnvironmentGeneral", 0);
    if (m_ObjectTreeImages.GetSafeHandle() == nullptr)
        m_ObjectTreeImages.Create(IDB_OBJTREE_IMAGES, 16, 1, RGB(255, 255, 255));
    if (tree.GetSafeHwnd() == nullptr)
        return;
    tree.SetImageList(&m_ObjectTreeImages, TVSIL_NORMAL);
    // A new logon to the same server (Session/Connect) keeps the user's
    // place: what was open opens again where it still is.
    const CObjectTreePlace place = CObjectTreePlace::Read(tree);
    if (tree.GetCount() > 0)
        tree.DeleteAllItems();
    if (m_SQLServer == nullptr)
        _com_issue_error(E_POINTER);
    const CString strServer = static_cast<LPCTSTR>(m_SQLServer->GetName());
    HTREEITEM hRoot = tree.InsertItem(strServer, OBJTREE_IMG_SERVER, OBJTREE_IMG_SERVER, TVI_ROOT, TVI_LAST);

    m_QueryResults = m_SQLServer->ExecuteWithResults(
        "use master;select Name,DATABASEPROPERTYEX(name,'Status') as Status from sysdatabases");
    m_pRecordset = nullptr;
    if (FAILED(m_pRecordset.CreateInstance("ADODB.Recordset")))
        _com_issue_error(E_POINTER);
    QueryResultsToRecordset(m_QueryResults, m_pRecordset);
    ADODB::_Recordset* pRecordset = m_pRecordset;
    const long nRows = pRecordset->GetRecordCount();
    if (nRows > 0) {
        m_DatabaseList.RemoveAll();
        m_DatabaseList.AddTail("master");
        ExplorerRedrawOff redrawOff(tree);
        pRecordset->MoveFirst();
        for (long nRow = 0; nRow < pRecordset->GetRecordCount(); ++nRow) {
            const CString name = ExplorerRecordText(pRecordset, "Name");
            const CString status = ExplorerRecordText(pRecordset, "Status");
            if (status != "ONLINE") {
                tree.InsertItem(name + "(" + status + ")", OBJTREE_IMG_DATABASE, OBJTREE_IMG_DATABASE, hRoot,
                                TVI_LAST);
            } else {
                if (name != "master")
                    m_DatabaseList.AddTail(name);
                if (!(ExplorerIsSystemDatabase(name) && nHideSysObj != 0)) {
                    HTREEITEM hDatabase =
                        tree.InsertItem(name, OBJTREE_IMG_DATABASE, OBJTREE_IMG_DATABASE, hRoot, TVI_LAST);
                    ExplorerInsertDatabaseFolders(tree, hDatabase, name, nHideSysObj == 0);
                }
            }
            pRecordset->MoveNext();
        }
        tree.Expand(hRoot, TVE_EXPAND);
    }
    pRecordset->Close();
    place.Restore(tree);
}

void CMainFrame::ForgetServer()
{
    try {
        if (m_SQLServer != nullptr)
            m_SQLServer->DisConnect();
    } catch (const _com_error&) {
        // A link that fails to close is gone all the same.
    }
    CObjectBrowseTreeCtrl& tree = GetObjectTree();
    if (tree.GetSafeHwnd() != nullptr && tree.GetCount() > 0)
        tree.DeleteAllItems();
}

BOOL CMainFrame::TakeOutGoneDatabase(HTREEITEM hItem)
{
    CObjectBrowseTreeCtrl& tree = GetObjectTree();
    HTREEITEM hDatabase = ObjectTreeAncestor(tree, hItem, OBJTREE_DEPTH_DATABASE);
    if (hDatabase == nullptr || m_SQLServer == nullptr)
        return FALSE;
    // A database that is not online shows its status after its name; a name
    // may hold parentheses itself, so both readings are looked for.
    const CString text = tree.GetItemText(hDatabase);
    CString name = text;
    if (const int nOpen = text.ReverseFind('('); nOpen > 0 && text.Right(1) == ")")
        name = text.Left(nOpen);
    BOOL bThere = TRUE;
    try {
        const CString query = "select count(*) from master.dbo.sysdatabases where name in (" +
                              SqlQuoteUnicodeLiteral(name) + "," + SqlQuoteUnicodeLiteral(text) + ")";
        SQLDMO::_QueryResultsPtr results = m_SQLServer->ExecuteWithResults(_bstr_t(static_cast<LPCTSTR>(query)));
        bThere = results == nullptr || results->GetRows() < 1 ||
                 CString(static_cast<LPCTSTR>(results->GetColumnString(1, 1))) != "0";
    } catch (const _com_error&) {
        // A server that cannot say leaves the node to the refresh itself,
        // which reports what fails.
        return FALSE;
    }
    if (bThere)
        return FALSE;
    try {
        FillDatabaseTree();
    } catch (const _com_error& error) {
        ShowExplorerComError(error);
        return TRUE;
    }
    AfxMessageBox("The database " + name + " is no longer on the server: it has been taken out of the tree.",
                  MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The commands of the object tree's menus act on the selected node; one
    // on a database the server no longer has takes the node out instead of
    // failing on the name, or of opening a window in a database not there.
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr && nID >= kExplorerFirstNodeCommand &&
        nID <= kExplorerLastNodeCommand && GetObjectTree().GetSafeHwnd() != nullptr &&
        TakeOutGoneDatabase(GetObjectTree().GetSelectedItem()))
        return TRUE;
    return CKtvPMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::OnRefresh()
{
    CObjectBrowseTreeCtrl& tree = GetObjectTree();
    HTREEITEM hItem = tree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    if (hItem == tree.GetRootItem()) {
        try {
            if (tree.GetCount() > 0)
                tree.DeleteAllItems();
            FillDatabaseTree();
        } catch (const _com_error& error) {
            ShowExplorerComError(error);
        } catch (...) {
            ShowExplorerFailure();
        }
        return;
    }
    DeleteObjectTreeChildren(tree, hItem);
    tree.InsertItem(OBJTREE_DUMMY_ITEM, OBJTREE_IMG_FOLDER, OBJTREE_IMG_FOLDER, hItem, TVI_LAST);
    tree.OnExpandItem(hItem);
}

void CMainFrame::OnDatabaseRefresh()
{
    CObjectBrowseTreeCtrl& tree = GetObjectTree();
    HTREEITEM hItem = tree.GetSelectedItem();
    if (hItem == nullptr || tree.GetParentItem(hItem) == nullptr || tree.GetParentItem(hItem) != tree.GetRootItem())
        return;
    // A database that is not online has no folders: its node text is not a
    // database name the server would know.
    const CString name = tree.GetItemText(hItem);
    if (name.Find('(') >= 0 && name.Right(1) == ")" && tree.GetChildItem(hItem) == nullptr)
        return;
    DeleteObjectTreeChildren(tree, hItem);
    ExplorerInsertDatabaseFolders(tree, hItem, name, TRUE);
}

void CMainFrame::OnTableRefresh()
{
    ExplorerPutBackSubFolders(GetObjectTree(),
                              {"Columns", "Index", "Restriction", "Depend", "Trigger", "Foreign Key"});
}

void CMainFrame::OnViewRefresh()
{
    ExplorerPutBackSubFolders(GetObjectTree(), {"Columns", "Index", "Depend"});
}

void CMainFrame::OnProcedureRefresh()
{
    CObjectBrowseTreeCtrl& tree = GetObjectTree();
    HTREEITEM hItem = tree.GetSelectedItem();
    HTREEITEM hParent = hItem != nullptr ? tree.GetParentItem(hItem) : nullptr;
    if (hParent != nullptr && tree.GetItemText(hParent) == "Procedure")
        ExplorerPutBackSubFolders(tree, {"Parameter", "Depend"});
    else
        ExplorerPutBackSubFolders(tree, {"DLL Name"});
}

void CMainFrame::OnFunctionRefresh()
{
    ExplorerPutBackSubFolders(GetObjectTree(), {"Parameter", "Depend"});
}
