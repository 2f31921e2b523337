// The Trigger and Index popups of the object tree, for the entries under a
// table's "Trigger" and "Index" sub-folders: the object's script into a new
// query window, drop, rebuilding an index and refilling the sub-folder.
#include "app/MainFrame.h"
#include "explorer/CommandsCommon.h"
#include "platform/mfc/CWinApp.h"
#include "sqleditor/SqlNames.h"

namespace {

// The selected entry under a table's sub-folder, with its table.
struct TriggerIndexEntry {
    // The entry itself, as read from the tree: its sub-folder, its entry text and its object's
    // fields.
    CObjectTreeNode node;
    // The owning table, restated as a command node so that ItemName, ItemOwner and SqlName can be
    // used on it.
    CObjectCommandNode table;
};

// The selected entry when it sits in the sub-folder of that name of a
// table; a failure raises, as any failed lookup does.
TriggerIndexEntry TriggerIndexSelected(CMainFrame& frame, LPCTSTR lpszSubFolder)
{
    CObjectBrowseTreeCtrl& tree = frame.GetObjectTree();
    TriggerIndexEntry entry;
    entry.node = ReadObjectTreeNode(tree, tree.GetSelectedItem());
    // Only an entry sitting directly in the named sub-folder passes. For example, an index entry
    // given to a trigger command, or a selected sub-folder, throws E_INVALIDARG. The sub-folder
    // text is compared case-sensitively.
    if (entry.node.nDepth != OBJTREE_DEPTH_ENTRY || entry.node.strSubFolder != lpszSubFolder)
        _com_issue_error(E_INVALIDARG);
    entry.table.bValid = TRUE;
    entry.table.strDatabase = entry.node.strDatabase;
    entry.table.strFolder = entry.node.strFolder;
    entry.table.strObject = entry.node.strObject;
    entry.table.strOwner = entry.node.strOwner;
    entry.table.strName = entry.node.strName;
    // Sets the frame's shared m_Table, which the trigger and index lookups then read their
    // collections from.
    frame.m_Table =
        frame.LookUpNodeDatabase(entry.table.strDatabase)->GetTables()->Item(entry.table.ItemName(), entry.table.ItemOwner());
    if (frame.m_Table == nullptr)
        _com_issue_error(E_POINTER);
    return entry;
}

TriggerIndexEntry TriggerIndexLookUpTrigger(CMainFrame& frame)
{
    TriggerIndexEntry entry = TriggerIndexSelected(frame, "Trigger");
    SQLDMO::TriggersPtr triggers = frame.m_Table->GetTriggers();
    // Refresh reloads the collection from the server before the name lookup, so a trigger made
    // since the last read is found.
    triggers->Refresh();
    // Looked up by the entry's text, which is the name that FillTableMembers listed.
    frame.m_Trigger = triggers->Item(_variant_t(static_cast<LPCTSTR>(entry.node.strEntry)));
    if (frame.m_Trigger == nullptr)
        _com_issue_error(E_POINTER);
    return entry;
}

TriggerIndexEntry TriggerIndexLookUpIndex(CMainFrame& frame)
{
    TriggerIndexEntry entry = TriggerIndexSelected(frame, "Index");
    SQLDMO::IndexesPtr indexes = frame.m_Table->GetIndexes();
    indexes->Refresh();
    frame.m_Index = indexes->Item(_variant_t(static_cast<LPCTSTR>(entry.node.strEntry)));
    if (frame.m_Index == nullptr)
        _com_issue_error(E_POINTER);
    return entry;
}

CString TriggerIndexText(const _bstr_t& text)
{
    // A null character pointer, as from an empty BSTR, becomes an empty string.
    const char* chars = static_cast<const char*>(text);
    return chars != nullptr ? CString(chars) : CString();
}

// Reads the entry's sub-folder again: its entries are dropped and the
// sub-folder filled as a first click fills it.
void TriggerIndexRefill(CObjectBrowseTreeCtrl& tree)
{
    HTREEITEM hItem = tree.GetSelectedItem();
    // Only an entry can be refilled; with a sub-folder or any other node selected, nothing
    // happens.
    if (ObjectTreeDepth(tree, hItem) != OBJTREE_DEPTH_ENTRY)
        return;
    HTREEITEM hSubFolder = tree.GetParentItem(hItem);
    // The selection moves to the sub-folder first, because the selected entry is about to be
    // deleted.
    tree.SelectItem(hSubFolder);
    DeleteObjectTreeChildren(tree, hSubFolder);
    // A new placeholder makes the sub-folder look unfilled, so that OnExpandItem fills it as it
    // does on a first click.
    tree.InsertItem(OBJTREE_DUMMY_ITEM, OBJTREE_IMG_FOLDER, OBJTREE_IMG_FOLDER, hSubFolder, TVI_LAST);
    tree.OnExpandItem(hSubFolder);
    // Opens the sub-folder so that the entries just read are shown.
    tree.Expand(hSubFolder, TVE_EXPAND);
}

}  // namespace

void CMainFrame::OnTriggerEdit()
{
    RunObjectCommand([this] {
        const TriggerIndexEntry entry = TriggerIndexLookUpTrigger(*this);
        HandOffToQueryWindow(TriggerIndexText(m_Trigger->Script()), entry.node.strDatabase, FALSE, FALSE);
    });
}

void CMainFrame::OnTriggerDrop()
{
    RunObjectCommand([this] {
        const TriggerIndexEntry entry = TriggerIndexLookUpTrigger(*this);
        if (!ConfirmObjectDrop("trigger", entry.node.strEntry))
            return;
        m_Trigger->Remove();
        AfxMessageBox("Successed to remove this trigger!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnTriggerRefresh()
{
    // Triggers and indexes share the same refill, because the selected entry's parent decides what
    // is read.
    RunObjectCommand([this] { TriggerIndexRefill(GetObjectTree()); });
}

void CMainFrame::OnIndexEdit()
{
    RunObjectCommand([this] {
        const TriggerIndexEntry entry = TriggerIndexLookUpIndex(*this);
        HandOffToQueryWindow(TriggerIndexText(m_Index->Script()), entry.node.strDatabase, FALSE, FALSE);
    });
}

void CMainFrame::OnIndexDrop()
{
    RunObjectCommand([this] {
        const TriggerIndexEntry entry = TriggerIndexLookUpIndex(*this);
        if (!ConfirmObjectDrop("index", entry.node.strEntry))
            return;
        m_Index->Remove();
        AfxMessageBox("Successed to remove this index!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnIndexRebuild()
{
    RunObjectCommand([this] {
        const TriggerIndexEntry entry = TriggerIndexLookUpIndex(*this);
        // DBCC DBREINDEX gets the table name and the index name as two quoted literals, so only
        // the selected index is rebuilt.
        const CString statement = "DBCC DBREINDEX (" + SqlQuoteLiteral(entry.table.SqlName()) + ", " +
                                  SqlQuoteLiteral(entry.node.strEntry) + ")";
        // Runs on the frame's m_Database as it stands, not through the table looked up above.
        m_Database->ExecuteImmediate(_bstr_t(static_cast<LPCTSTR>(statement)), SQLDMO::SQLDMOExec_Default);
        AfxMessageBox("Successed to rebuild this index!", MB_OK | MB_ICONINFORMATION);
    });
}

void CMainFrame::OnIndexRefresh()
{
    // Index entries are refilled the same way as trigger entries, by re-reading their sub-folder.
    RunObjectCommand([this] { TriggerIndexRefill(GetObjectTree()); });
}
