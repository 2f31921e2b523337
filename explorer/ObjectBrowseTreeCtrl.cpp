/*
 * Handles the object tree's clicks, context-menu requests and expand notifications, and re-reads a
 * User Table folder when a table changes elsewhere. OnExpandItem classifies a node by its
 * ancestors' texts and passes a fill kind and flag to ExpandNode. Clicks, double clicks and expand
 * notifications all run it before the node opens, and its FALSE, meaning the node's database has
 * gone, stops the event. A right press or the menu key selects the node first. ChooseContextMenu's
 * popup index and removal positions are then applied to a CKtvPPopupMenu, which is handed to the
 * main frame. A left click also keeps an open extended-property editor in step with the selection.
 */
#include "explorer/ObjectBrowseTreeCtrl.h"

#include "app/MainFrame.h"
#include "explorer/ObjectTreePlace.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CSplitterWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "servertools/ExtPropViews.h"
#include "ui/commandbars/KtvPPopupMenu.h"

IMPLEMENT_DYNAMIC(CObjectBrowseTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CObjectBrowseTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_CTLCOLOR()
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDING, OnItemExpanding)
END_MESSAGE_MAP()

namespace {

// Stands for the texts of levels the root does not have: it matches no folder name.
constexpr const char* kObjectTreeNoText = "\x01";

// Pairs the label of a table or view sub-folder with the kind ExpandNode fills it by. "Index" and
// "Trigger" become "Index1" and "Trigger1", which ExpandNode hands to FillTableMembers.
struct ObjectTreeSubFolderKind {
    const char* text;
    const char* kind;
};

// Serves user tables, system tables and views alike. A view has only the Columns, Index and Depend
// sub-folders, so only those labels ever match under it.
const ObjectTreeSubFolderKind kTableSubFolderKinds[] = {
    {"Columns", "Columns"}, {"Index", "Index1"},   {"Restriction", "Restriction"},
    {"Depend", "Depend"},   {"Trigger", "Trigger1"}, {"Foreign Key", "Foreign Key"},
};

BOOL ObjectTreeIsFolderName(const CString& text)
{
    // These are the six folder texts under a database, compared case-sensitively.
    for (const char* name : {"User Table", "System Table", "View", "Procedure", "Extend Procedure", "Function"})
        if (text == name)
            return TRUE;
    return FALSE;
}

}  // namespace

CObjectBrowseTreeCtrl::CObjectBrowseTreeCtrl()
{
    // On failure the pointer is left null. FillFromQuery makes a fresh recordset for every query
    // anyway.
    if (FAILED(m_pCatalogRecordset.CreateInstance("ADODB.Recordset")))
        m_pCatalogRecordset = nullptr;
}

CObjectBrowseTreeCtrl::~CObjectBrowseTreeCtrl() = default;

void CObjectBrowseTreeCtrl::ShowTableChange(const CString& strDatabase, const CString& strOld, const CString& strNew)
{
    // Without a window there is no tree to update.
    if (GetSafeHwnd() == nullptr)
        return;
    HTREEITEM hRoot = GetRootItem();
    HTREEITEM hDatabase = hRoot != nullptr ? GetChildItem(hRoot) : nullptr;
    // The database is matched case-insensitively; the folder must read exactly "User Table".
    while (hDatabase != nullptr && GetItemText(hDatabase).CompareNoCase(strDatabase) != 0)
        hDatabase = GetNextSiblingItem(hDatabase);
    HTREEITEM hFolder = hDatabase != nullptr ? GetChildItem(hDatabase) : nullptr;
    while (hFolder != nullptr && GetItemText(hFolder) != "User Table")
        hFolder = GetNextSiblingItem(hFolder);
    // A folder never opened reads the tables when it is first opened.
    HTREEITEM hFirst = hFolder != nullptr ? GetChildItem(hFolder) : nullptr;
    if (hFirst == nullptr || GetItemText(hFirst) == OBJTREE_DUMMY_ITEM)
        return;
    // The user's selection and open nodes are captured before the folder is emptied.
    CObjectTreePlace place = CObjectTreePlace::Read(*this);
    if (!strOld.IsEmpty())
        place.Rename({GetItemText(hRoot), GetItemText(hDatabase), "User Table", strOld}, strNew);
    DeleteObjectTreeChildren(*this, hFolder);
    // The placeholder makes OnExpandItem treat the folder as unfilled, so the folder is read as on
    // its first opening.
    InsertItem(OBJTREE_DUMMY_ITEM, OBJTREE_IMG_FOLDER, OBJTREE_IMG_FOLDER, hFolder, TVI_LAST);
    OnExpandItem(hFolder);
    place.Restore(*this);
}

BOOL CObjectBrowseTreeCtrl::OnExpandItem(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return TRUE;
    HTREEITEM hRoot = GetRootItem();
    HTREEITEM hParent = GetParentItem(hItem);
    // A folder has the root as its grandparent (root, database, folder). A sub-folder has the root
    // four levels up (root, database, folder, object, sub-folder).
    HTREEITEM hGrand = hParent != nullptr ? GetParentItem(hParent) : nullptr;
    HTREEITEM hFourth = nullptr;
    if (hGrand != nullptr) {
        HTREEITEM hThird = GetParentItem(hGrand);
        hFourth = hThird != nullptr ? GetParentItem(hThird) : nullptr;
    }
    CString strText = kObjectTreeNoText;
    CString strGrand = kObjectTreeNoText;
    // The root keeps the no-text marker, so it can never pass as a folder. The grandparent's text
    // is read only when there is one.
    if (hItem != hRoot) {
        strText = GetItemText(hItem);
        if (hGrand != nullptr)
            strGrand = GetItemText(hGrand);
    }

    // ExpandNode's -1 (database gone) becomes FALSE; 0 and 1 become TRUE.
    if (hGrand != nullptr && hGrand == hRoot && ObjectTreeIsFolderName(strText))
        return ExpandNode(strText, 0, hItem) >= 0;
    // Databases, objects and entries need no fill here.
    if (hFourth == nullptr || hFourth != hRoot)
        return TRUE;
    if (strGrand == "User Table" || strGrand == "System Table" || strGrand == "View") {
        for (const ObjectTreeSubFolderKind& sub : kTableSubFolderKinds) {
            if (strText != sub.text)
                continue;
            // For example, SERVER, Sales, View, dbo.V1, Index gives "Index1" with flag 1, and
            // FillTableMembers lists nothing for it. Under a table the flag is 0.
            const int nFlag = CString(sub.kind) == "Index1" && strGrand == "View" ? 1 : 0;
            return ExpandNode(sub.kind, nFlag, hItem) >= 0;
        }
        return TRUE;
    }
    if (strGrand == "Procedure" || strGrand == "Extend Procedure") {
        // ExpandNode passes nFlag on only to FillTableMembers, so for these kinds the 1 and 0 do
        // not change what is read.
        if (strText == "Parameter")
            return ExpandNode("Parameter", 1, hItem) >= 0;
        if (strText == "Depend")
            return ExpandNode("Depend", 1, hItem) >= 0;
        if (strText == "DLL Name")
            return ExpandNode("DLL", 1, hItem) >= 0;
        return TRUE;
    }
    if (strGrand == "Function") {
        if (strText == "Parameter")
            return ExpandNode("Parameter", 0, hItem) >= 0;
        if (strText == "Depend")
            return ExpandNode("Depend", 0, hItem) >= 0;
    }
    return TRUE;
}

BOOL CObjectBrowseTreeCtrl::ChooseContextMenu(HTREEITEM hItem, int& nPopup, int nRemove[], int& nRemoveCount) const
{
    // nRemove must hold up to eight positions, which is what a database node asks for.
    nRemoveCount = 0;
    if (hItem == nullptr)
        return FALSE;
    HTREEITEM hRoot = GetRootItem();
    HTREEITEM hParent = GetParentItem(hItem);
    HTREEITEM hGrand = hParent != nullptr ? GetParentItem(hParent) : nullptr;
    auto remove = [&](std::initializer_list<int> positions) {
        for (int nPosition : positions)
            nRemove[nRemoveCount++] = nPosition;
    };
    // The server node gets popup 10 without its item at position 0.
    if (hItem == hRoot) {
        nPopup = 10;
        remove({0});
        return TRUE;
    }
    // A database node gets popup 9 with position 0 removed eight times.
    if (hParent == hRoot) {
        nPopup = 9;
        remove({0, 0, 0, 0, 0, 0, 0, 0});
        return TRUE;
    }
    // A folder node. Only User Table keeps popup 11 whole; every other folder gets popup 10
    // without position 0.
    if (hGrand == hRoot) {
        // A database's tables are where a new table is made.
        if (GetItemText(hItem) == "User Table") {
            nPopup = 11;
            return TRUE;
        }
        nPopup = 10;
        remove({0});
        return TRUE;
    }
    // Deeper nodes are chosen by their parent's text: objects by their folder, trigger and index
    // entries by their sub-folder. Sub-folders, and entries of other sub-folders, match none of
    // these and get no menu.
    const CString strParent = GetItemText(hParent);
    struct ObjectMenuChoice {
        const char* parent;
        int popup;
        int removals[3];
        int count;
    };
    // A system table offers neither a new table nor the designer.
    static const ObjectMenuChoice kChoices[] = {
        {"User Table", 2, {3, 0, 0}, 1},   {"System Table", 2, {3, 3, 7}, 3}, {"Procedure", 3, {0, 8, 0}, 2},
        {"Extend Procedure", 3, {0, 0, 0}, 1}, {"View", 4, {3, 0, 0}, 1},     {"Trigger", 5, {0, 0, 0}, 1},
        {"Function", 6, {0, 0, 0}, 1},     {"Index", 7, {0, 0, 0}, 1},
    };
    // count says how many of the three removal slots are used. For example, System Table removes
    // 3, 3, 7 from popup 2.
    for (const ObjectMenuChoice& choice : kChoices) {
        if (strParent != choice.parent)
            continue;
        nPopup = choice.popup;
        for (int i = 0; i < choice.count; ++i)
            nRemove[nRemoveCount++] = choice.removals[i];
        return TRUE;
    }
    return FALSE;
}

void CObjectBrowseTreeCtrl::ShowContextMenu(CPoint point)
{
    int nPopup = 0;
    // Eight slots match the longest removal list ChooseContextMenu writes.
    int nRemove[8] = {};
    int nRemoveCount = 0;
    if (!ChooseContextMenu(GetSelectedItem(), nPopup, nRemove, nRemoveCount))
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_OBJTREE_POPUP))
        return;
    CMenu* pSubMenu = menu.GetSubMenu(nPopup);
    if (pSubMenu == nullptr)
        return;
    CWnd* pFrameWnd = AfxGetMainWnd();
    auto* pMenu = new CKtvPPopupMenu;
    // The popup builds its items from the sub-menu when it is created; the
    // resource menu is ours to free.
    pMenu->m_bOwnsMenu = FALSE;
    // If the popup cannot be made, no menu is shown.
    if (!pMenu->Create(pFrameWnd, point.x, point.y, pSubMenu->GetSafeHmenu(), FALSE, FALSE))
        return;
    for (int i = 0; i < nRemoveCount; ++i)
        pMenu->RemoveItem(nRemove[i]);
    // Layout and shadow are recalculated after the removals, so the popup's size matches the items
    // that remain.
    pMenu->RecalcLayout();
    pMenu->UpdateShadow();
    // The popup is handed over only when the main window is the CMainFrame.
    if (auto* pFrame = dynamic_cast<CMainFrame*>(pFrameWnd))
        pFrame->OnShowPopupMenu(pMenu);
}

void CObjectBrowseTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT nHit = 0;
    HTREEITEM hItem = HitTest(point, &nHit);
    // A node whose database has gone is out of the tree: the press was on it.
    if (hItem != nullptr && (nHit & (TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)) != 0 &&
        !OnExpandItem(hItem))
        return;
    // Kept so that the selection can be put back if the editor refuses to change its object.
    const HTREEITEM hBefore = GetSelectedItem();
    CTreeCtrl::OnLButtonDown(nFlags, point);
    // An active extended property editor follows the newly selected node.
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* pChild = pFrame != nullptr ? pFrame->MDIGetActive() : nullptr;
    CDocument* pDoc = pChild != nullptr ? pChild->GetActiveDocument() : nullptr;
    // Only when the active MDI document is the extended property editor.
    if (pDoc == nullptr || pDoc->GetTitle() != TOOLWND_EXTPROP_CAPTION)
        return;
    // The editor is expected in the splitter's first pane, at row 0 and column 0.
    auto* pSplitter = dynamic_cast<CSplitterWnd*>(pChild->GetDlgItem(AFX_IDW_PANE_FIRST));
    CWnd* pPane = pSplitter != nullptr ? pSplitter->GetPane(0, 0) : nullptr;
    if (pPane == nullptr || !pPane->IsKindOf(RUNTIME_CLASS(CToolExtendProGridView)))
        return;
    auto* pEditor = static_cast<CToolExtendProGridView*>(pPane);
    if (pEditor->LoadObjectProperties())
        pEditor->FillPropertyGrid();
    else if (hBefore != nullptr && GetSelectedItem() != hBefore)
        // The editor kept its object and unsaved rows: so does the tree its selection.
        SelectItem(hBefore);
}

void CObjectBrowseTreeCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Uses the current selection, which the preceding press already set.
    if (!OnExpandItem(GetSelectedItem()))
        return;
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
}

void CObjectBrowseTreeCtrl::OnRButtonDown(UINT /*nFlags*/, CPoint point)
{
    UINT nHit = 0;
    HTREEITEM hItem = HitTest(point, &nHit);
    // Only a press on a label or state icon selects anything. The base handler is not called.
    if (hItem == nullptr || (nHit & (TVHT_ONITEM | TVHT_ONITEMSTATEICON)) == 0)
        return;
    // Clearing the drop highlight leaves the normal selection as the only highlight, so it is
    // clear which node the menu is for.
    SetItemState(hItem, 0, TVIS_DROPHILITED);
    SelectItem(hItem);
}

void CObjectBrowseTreeCtrl::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // From the keyboard (Shift+F10, the menu key): the selected node's menu,
    // under its label.
    if (point.x == -1 && point.y == -1) {
        HTREEITEM hSelected = GetSelectedItem();
        CRect label;
        // With no selection, or no visible label rect, the default handling takes over.
        if (hSelected == nullptr || !GetItemRect(hSelected, label, TRUE)) {
            CTreeCtrl::OnContextMenu(pWnd, point);
            return;
        }
        EnsureVisible(hSelected);
        // The rect is read again after EnsureVisible, since scrolling may have moved the label.
        GetItemRect(hSelected, label, TRUE);
        CPoint under(label.left, label.bottom);
        ClientToScreen(&under);
        ShowContextMenu(under);
        return;
    }
    CPoint client = point;
    // HitTest takes client coordinates, but the message point is in screen coordinates.
    ScreenToClient(&client);
    UINT nHit = 0;
    HTREEITEM hItem = HitTest(client, &nHit);
    if (hItem == nullptr || (nHit & (TVHT_ONITEM | TVHT_ONITEMSTATEICON)) == 0) {
        CTreeCtrl::OnContextMenu(pWnd, point);
        return;
    }
    // The menu is for the item under the pointer, which the right press has selected.
    SetItemState(hItem, 0, TVIS_DROPHILITED);
    SelectItem(hItem);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ShowContextMenu(cursor);
}

HBRUSH CObjectBrowseTreeCtrl::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Colours are left to the tree control's default handling.
    return CTreeCtrl::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CObjectBrowseTreeCtrl::OnItemExpanding(NMHDR* pHeader, LRESULT* pResult)
{
    // Opened from the keyboard (or by a click the button handled first), the
    // node is filled before it opens, so its placeholder never shows.
    // A node under a database the server no longer has does not open: the
    // databases are read again and it goes.
    auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pHeader);
    *pResult = 0;
    HTREEITEM hItem = pInfo->itemNew.hItem;
    // Collapsing passes through untouched. With the FALSE return, the parent still gets the
    // notification.
    if ((pInfo->action & TVE_ACTIONMASK) != TVE_EXPAND)
        return FALSE;
    BOOL bThere = TRUE;
    // An unfilled node is filled here. A filled node is only checked for a database the server no
    // longer has.
    if (ObjectTreeIsUnfilled(*this, hItem))
        bThere = OnExpandItem(hItem);
    else if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        bThere = !pFrame->TakeOutGoneDatabase(hItem);
    // TRUE, together with *pResult TRUE, cancels the opening and keeps the notification from the
    // parent.
    if (bThere)
        return FALSE;
    *pResult = TRUE;
    return TRUE;
}
