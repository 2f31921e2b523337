/*
 * Keeps a tree of script folders and entries in step with a registry key under HKEY_CURRENT_USER,
 * where each folder is a sub-key and each entry a string value holding a file path. CRepositoryBar
 * builds the tree from that key when it is created, and its toolbar commands create, edit, open
 * and drop items by changing the registry first and the tree only when that succeeds.
 * CRepositoryTreeCtrl turns a node back into its key path by walking up to the root, tells entries
 * from folders by their images, and handles in-place renames. After several of these commands
 * SaveRepository exports the whole key to the mirror file, and the namespace helpers read a key's
 * sub-key or value names to test whether a name is free.
 */
#include "scripts/RepositoryBar.h"

#include "app/MainFrame.h"
#include "app/RegistryXml.h"
#include "app/XmlElement.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "scripts/RegistryKeyMove.h"
#include "scripts/SnippetNameDlg.h"
#include "ui/frames/KtvPRegistry.h"

namespace repository {

namespace {

// Messages for a folder name already used, an entry name already used, and any registry or export
// step that fails.
constexpr const char* kFolderTaken = "This directory has been existed!";
constexpr const char* kNameTaken = "This name has been existed!";
constexpr const char* kFailed = "Failed";
// Child window id of the tree inside the pane.
constexpr int kTreeId = 2;
// Resource ids of the pane's toolbar and of the tree's image strip.
constexpr UINT kToolBarId = 621;
constexpr UINT kTreeBitmap = 625;
// Characters the in-place label editor accepts.
constexpr int kMaxLabelEdit = 127;

// Case-sensitive linear search, unlike NameTaken; an empty list gives FALSE.
BOOL ListContainsExactly(const CStringArray& names, const CString& strName)
{
    for (INT_PTR i = 0; i < names.GetSize(); i++)
        if (names[i] == strName)
            return TRUE;
    return FALSE;
}

// Fills names with the key's value names when bValues is TRUE, else its sub-key names; when the
// key cannot be opened names is left untouched, so a missing key reads as holding nothing.
void ReadKeyNames(const CString& strKeyPath, BOOL bValues, CStringArray& names)
{
    CKtvPRegistry registry(FALSE, TRUE);
    if (!registry.Open(strKeyPath))
        return;
    if (bValues)
        registry.ReadValues(names);
    else
        registry.ReadSubKeys(names);
}

}  // namespace

// Checked with folder rules and no parent or old name for both folders and entries; an empty
// result means the name is accepted.
CString CheckName(const CString& strName)
{
    return CSnippetNameDlg::CheckName(strName, CSnippetNameDlg::kFolder, "", "");
}

// Exact-case test: a sub-key differing only in letter case is not found here.
BOOL KeyHasSubKey(const CString& strKeyPath, const CString& strName)
{
    CStringArray names;
    ReadKeyNames(strKeyPath, FALSE, names);
    return ListContainsExactly(names, strName);
}

// A key that cannot be opened yields no names, so every name then counts as free.
BOOL SubKeyNameTaken(const CString& strKeyPath, const CString& strName, const CString& strOldName)
{
    CStringArray names;
    ReadKeyNames(strKeyPath, FALSE, names);
    return CSnippetNameDlg::NameTaken(names, strName, strOldName);
}

// Same test as SubKeyNameTaken, but against the key's value names, which are the folder's entries.
BOOL ValueNameTaken(const CString& strKeyPath, const CString& strName, const CString& strOldName)
{
    CStringArray names;
    ReadKeyNames(strKeyPath, TRUE, names);
    return CSnippetNameDlg::NameTaken(names, strName, strOldName);
}

}  // namespace repository

using namespace repository;

// --- the tree ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRepositoryTreeCtrl, CTreeCtrl)
    ON_WM_CONTEXTMENU()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
END_MESSAGE_MAP()

BOOL CRepositoryTreeCtrl::IsScript(HTREEITEM hItem) const
{
    // Both the normal and the selected image must be kScriptImage; folders made by OnNewFolder
    // carry kFolderImage and kNewFolderImage, so they never count, and a null item gives FALSE.
    int nImage = -1;
    int nSelected = -1;
    return hItem != nullptr && GetItemImage(hItem, nImage, nSelected) && nImage == kScriptImage &&
           nSelected == kScriptImage;
}

CString CRepositoryTreeCtrl::KeyPath(HTREEITEM hItem) const
{
    // The root stands for the repository key whatever its label shows.
    CString path;
    // Prepends each label while climbing to the root: folder B under folder A under the root gives
    // kRootKey + "\A\B"; a null item or the root gives kRootKey alone.
    for (; hItem != nullptr && !IsRootNode(hItem); hItem = GetParentItem(hItem))
        path = "\\" + GetItemText(hItem) + path;
    return CString(kRootKey) + path;
}

// The entry is a value of its parent folder's key, named by the entry's label; path stays empty
// for a folder or when that key cannot be opened.
CString CRepositoryTreeCtrl::ScriptPath(HTREEITEM hItem) const
{
    CString path;
    CKtvPRegistry registry(FALSE, TRUE);
    if (IsScript(hItem) && registry.Open(KeyPath(GetParentItem(hItem))))
        registry.Read(GetItemText(hItem), path);
    return path;
}

// Shared by double-click and the Open command; folders and entries with no stored path do nothing.
void CRepositoryTreeCtrl::OpenSelectedScript()
{
    const HTREEITEM hItem = GetSelectedItem();
    if (!IsScript(hItem))
        return;
    const CString path = ScriptPath(hItem);
    if (path.IsEmpty())
        return;
    // Opens only when the main window is a CMainFrame, passing the entry's label and the stored
    // path.
    if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pMain->OpenRepositoryFile(GetItemText(hItem), path);
}

BOOL CRepositoryTreeCtrl::SaveRepository()
{
    // With no root node there is nothing to export, and that counts as success.
    if (GetRootItem() == nullptr)
        return TRUE;
    // A failed export leaves the old copy whole.
    if (!WriteRegistryTreeFile(kMirrorFile, std::string("HKEY_CURRENT_USER\\") + kRootKey)) {
        AfxMessageBox(kFailed);
        return FALSE;
    }
    return TRUE;
}

BOOL CRepositoryTreeCtrl::RenameKey(HKEY root, CString oldPath, CString newPath)
{
    // The repository lives under HKEY_CURRENT_USER; no other root is moved.
    if (root != HKEY_CURRENT_USER || !scripts::MoveRegistryKey(oldPath, newPath)) {
        AfxMessageBox(kFailed);
        return FALSE;
    }
    return TRUE;
}

void CRepositoryTreeCtrl::OnContextMenu(CWnd* pWnd, CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    UINT nFlags = 0;
    const HTREEITEM hItem = HitTest(client, &nFlags);
    // Right clicks beside an item's icon, label or state icon get default handling and change
    // nothing.
    if (hItem == nullptr || (nFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) == 0) {
        Default();
        return;
    }
    (void)pWnd;
    // Remembers the clicked item, clears any drop highlight and selects it so the toolbar commands
    // act on it.
    m_hContextItem = hItem;
    SetItemState(hItem, 0, TVIS_DROPHILITED);
    SelectItem(hItem);
}

// Selects the right-clicked item before the context menu, keeping the earlier selection in
// m_hPrevSelection; clicks beside an item return without default handling.
void CRepositoryTreeCtrl::OnRButtonDown(UINT /*nFlags*/, CPoint point)
{
    UINT nFlags = 0;
    const HTREEITEM hItem = HitTest(point, &nFlags);
    if (hItem == nullptr || (nFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) == 0)
        return;
    m_hPrevSelection = GetSelectedItem();
    SetItemState(hItem, 0, TVIS_DROPHILITED);
    SelectItem(hItem);
}

void CRepositoryTreeCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    HitTest(point);
    // Default handling carries on the usual selection and label-edit behaviour of a left click.
    Default();
}

void CRepositoryTreeCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    // The root names the repository key itself, which keeps its name.
    if (IsRootNode(pInfo->item.hItem)) {
        *pResult = TRUE;
        return;
    }
    // Limits the editor and keeps the old label, which OnEndLabelEdit and the rename helpers need
    // to find the registry name to move from.
    if (CEdit* pEdit = GetEditControl())
        pEdit->LimitText(kMaxLabelEdit);
    m_strOldLabel = GetItemText(pInfo->item.hItem);
    *pResult = FALSE;
}

void CRepositoryTreeCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    *pResult = FALSE;
    const HTREEITEM hItem = pInfo->item.hItem;
    // A cancelled edit brings no text and an emptied one no name: neither renames.
    if (pInfo->item.pszText == nullptr || IsRootNode(hItem))
        return;
    const CString strNew = pInfo->item.pszText;
    // With an empty old label there is no registry name to move from, so the edit is dropped.
    if (strNew.IsEmpty() || m_strOldLabel.IsEmpty())
        return;
    // A refused name leaves the result FALSE and the old label stays; otherwise the registry
    // rename's result decides whether the tree takes the new text, keeping label and registry
    // alike.
    const CString refusal = CheckName(strNew);
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal);
        return;
    }
    *pResult = IsScript(hItem) ? RenameScript(hItem, strNew) : RenameFolder(hItem, strNew);
}

BOOL CRepositoryTreeCtrl::RenameScript(HTREEITEM hItem, const CString& strNew)
{
    // Identical text means nothing to move; a change of letter case alone does go on to the
    // registry.
    if (strNew == m_strOldLabel)
        return TRUE;
    const CString folderKey = KeyPath(GetParentItem(hItem));
    // The old label is excused, so a case-only change of the same entry is not counted as taken.
    if (ValueNameTaken(folderKey, strNew, m_strOldLabel)) {
        AfxMessageBox(kNameTaken, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    CKtvPRegistry registry(FALSE, FALSE);
    CString path;
    // The stored path is read before deleting so it can be written under the new name.
    if (!registry.Open(folderKey) || !registry.Read(m_strOldLabel, path)) {
        AfxMessageBox(kFailed);
        return FALSE;
    }
    // Deleted first: a name differing only in letter case is the same value.
    if (!registry.DeleteValue(m_strOldLabel)) {
        AfxMessageBox(kFailed);
        return FALSE;
    }
    // If the new name cannot be written, the old value is written back before failure is reported.
    if (!registry.Write(strNew, path)) {
        registry.Write(m_strOldLabel, path);
        AfxMessageBox(kFailed);
        return FALSE;
    }
    return TRUE;
}

BOOL CRepositoryTreeCtrl::RenameFolder(HTREEITEM hItem, const CString& strNew)
{
    const CString parentKey = KeyPath(GetParentItem(hItem));
    if (SubKeyNameTaken(parentKey, strNew, m_strOldLabel)) {
        AfxMessageBox(kFolderTaken, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // Moves parentKey\old to parentKey\new: folder A under the root renamed to B moves kRootKey\A
    // to kRootKey\B.
    return RenameKey(HKEY_CURRENT_USER, parentKey + "\\" + m_strOldLabel, parentKey + "\\" + strNew);
}

void CRepositoryTreeCtrl::OnDblClk(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Result 0 lets the tree's own double-click handling go on after the entry is opened.
    OpenSelectedScript();
    *pResult = 0;
}

// --- the toolbar ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRepositoryToolBar, CKtvPToolBar)

void CRepositoryToolBar::OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL bDisableIfNoHndler)
{
    // Update handlers are looked up on the owner, which OnCreate sets to the pane, so
    // CRepositoryBar::OnUpdateCommand enables the buttons; the parent is used when no owner is
    // set.
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = GetParent();
    CKtvPToolBar::OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(pOwner), bDisableIfNoHndler);
}

// --- the entry dialog -------------------------------------------------------------------------

CRepositoryItemDlg::CRepositoryItemDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent) {}

void CRepositoryItemDlg::DoDataExchange(CDataExchange* pDX)
{
    // Binds the path edit as a control and exchanges both strings; on reading back, text longer
    // than kMaxName or kMaxPath fails validation.
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_PATH, m_wndPath);
    DDX_Text(pDX, IDC_DISPLAY_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kMaxName);
    DDX_Text(pDX, IDC_FILE_PATH, m_strPath);
    DDV_MaxChars(pDX, m_strPath, kMaxPath);
}

BOOL CRepositoryItemDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    // Gives the path edit a file browse button.
    m_wndPath.EnableFileBrowseButton(nullptr, nullptr);
    if (CWnd* pName = GetDlgItem(IDC_DISPLAY_NAME))
        pName->SendMessage(EM_LIMITTEXT, kMaxName, 0);
    m_wndPath.LimitText(kMaxPath);
    return TRUE;
}

void CRepositoryItemDlg::OnOK()
{
    // Failed validation returns with the dialog still open; only the name is checked below, so the
    // path may be empty.
    if (!UpdateData(TRUE))
        return;
    // The name becomes a value name of the folder's key: it needs letters
    // and cannot hold a "\".
    const CString refusal = CheckName(m_strName);
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal);
        return;
    }
    EndDialog(IDOK);
}

// --- the pane ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRepositoryBar, CKtvPDockingControlBar)

BEGIN_MESSAGE_MAP(CRepositoryBar, CKtvPDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(40262, OnNewFolder)
    ON_COMMAND(40263, OnNewItem)
    ON_COMMAND(40265, OnEditItem)
    ON_COMMAND(40264, OnOpenFile)
    ON_COMMAND(40260, OnDropItem)
    ON_UPDATE_COMMAND_UI(40262, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(40263, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(40265, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(40264, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(40260, OnUpdateCommand)
END_MESSAGE_MAP()

CRepositoryBar::~CRepositoryBar() = default;

int CRepositoryBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Order matters: the tree comes first, then the toolbar, then the root node that
    // LoadRepository fills, and AdjustLayout last once the children exist.
    if (CKtvPDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwTreeStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS |
                              TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;
    // Without the tree the pane fails to create; a toolbar failure only leaves it out, and
    // AdjustLayout then gives the tree the whole client area.
    if (!m_wndTree.Create(dwTreeStyle, CRect(0, 0, 0, 0), this, kTreeId))
        return -1;
    // 16-pixel-wide images from one bitmap, with pure red drawn as transparent.
    if (m_TreeImages.Create(kTreeBitmap, 16, 1, RGB(255, 0, 0)))
        m_wndTree.SetImageList(&m_TreeImages, TVSIL_NORMAL);

    const DWORD dwBarStyle = CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE | CBRS_GRIPPER | CBRS_BORDER_BOTTOM | WS_CHILD | WS_VISIBLE;
    if (m_wndToolBar.Create(this, dwBarStyle, kToolBarId) && m_wndToolBar.LoadToolBar(kToolBarId, 0, 0, TRUE)) {
        // Adds tooltips and flyby help and removes the gripper, borders and dynamic sizing.
        m_wndToolBar.SetBarStyle((m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                                 ~(CBRS_GRIPPER | CBRS_BORDER_ANY | CBRS_SIZE_DYNAMIC));
        m_wndToolBar.SetOwner(this);
        // The buttons' commands come here, not through the main frame.
        m_wndToolBar.m_bRouteCommandsViaFrame = FALSE;
    }
    // A class-wide setting, not one for this toolbar only.
    CKtvPToolBar::m_bShowTooltips = TRUE;

    InsertRoot();
    LoadRepository();
    AdjustLayout();
    return 0;
}

HTREEITEM CRepositoryBar::InsertRoot()
{
    // Inserted at the top level; LoadRepositoryKey with a null parent fills this node as the one
    // for kRootKey.
    return m_wndTree.InsertItem(kRootLabel, kRootImage, kRootImage);
}

BOOL CRepositoryBar::PreTranslateMessage(MSG* pMsg)
{
    // F2 renames in the tree; the main window's keys would take it for the editors first.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F2 && pMsg->hwnd == m_wndTree.GetSafeHwnd() &&
        ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_MENU) >= 0) {
        ::TranslateMessage(pMsg);
        ::DispatchMessage(pMsg);
        // Only plain F2, with Ctrl, Shift and Alt all up (a negative key state means down), is
        // dispatched at once to the tree, which starts the label edit; TRUE stops further
        // translation.
        return TRUE;
    }
    return CKtvPDockingControlBar::PreTranslateMessage(pMsg);
}

void CRepositoryBar::AdjustLayout()
{
    // Runs before creation finishes too, when the tree does not exist yet.
    if (m_wndTree.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(client);
    int nBarHeight = 0;
    if (m_wndToolBar.GetSafeHwnd() != nullptr) {
        nBarHeight = m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy;
        m_wndToolBar.SetWindowPos(nullptr, client.left, client.top, client.Width(), nBarHeight,
                                  SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The tree is inset by one pixel on each side to leave room for the frame OnPaint draws: a
    // 200x300 client with a 26-pixel toolbar puts the tree at (1,27) sized 198x272.
    m_wndTree.SetWindowPos(nullptr, client.left + 1, client.top + nBarHeight + 1, client.Width() - 2,
                           client.Height() - nBarHeight - 2, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CRepositoryBar::OnSize(UINT nType, int cx, int cy)
{
    CKtvPDockingControlBar::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CRepositoryBar::OnPaint()
{
    // The paint DC is made before the early return so the update region is validated either way.
    CPaintDC dc(this);
    if (m_wndTree.GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    m_wndTree.GetWindowRect(rect);
    ScreenToClient(rect);
    // One pixel outside the tree, in the margin AdjustLayout leaves.
    rect.InflateRect(1, 1);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    dc.Draw3dRect(rect, shadow, shadow);
}

// Right clicks on the pane itself show no menu and do not reach the base class.
void CRepositoryBar::OnContextMenu(CWnd* /*pWnd*/, CPoint /*point*/) {}

// Every toolbar command stays enabled; each handler checks the selection itself.
void CRepositoryBar::OnUpdateCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CRepositoryBar::LoadRepository()
{
    // A reload wipes the tree and puts back a fresh root before reading the registry again.
    if (m_wndTree.GetCount() > 0) {
        m_wndTree.DeleteAllItems();
        InsertRoot();
    }
    {
        CKtvPRegistry registry(FALSE, FALSE);
        // Creating a missing key means a first run shows just an empty root.
        if (!registry.VerifyKey(kRootKey))
            registry.CreateKey(kRootKey);
    }
    // A null parent makes the loader fill the existing root instead of adding a node.
    LoadRepositoryKey(kRootKey, kRootLabel, nullptr);
    m_wndTree.Expand(m_wndTree.GetRootItem(), TVE_EXPAND);
}

BOOL CRepositoryBar::LoadRepositoryKey(LPCTSTR keyPath, LPCTSTR label, HTREEITEM parent)
{
    // Depth-first: each sub-key becomes a folder node loaded recursively before the value names
    // become entries, so folders precede scripts at every level.
    const HTREEITEM hNode = parent != nullptr
                                ? m_wndTree.InsertItem(label, kFolderImage, kFolderImage, parent, TVI_LAST)
                                : m_wndTree.GetRootItem();
    CStringArray folders;
    CStringArray scripts;
    {
        // The registry object goes out of scope before recursing, so only the names are held while
        // children load; a key that cannot be opened gives an empty folder.
        CKtvPRegistry registry(FALSE, TRUE);
        if (registry.Open(keyPath)) {
            registry.ReadSubKeys(folders);
            registry.ReadValues(scripts);
        }
    }
    for (INT_PTR i = 0; i < folders.GetSize(); i++)
        LoadRepositoryKey(CString(keyPath) + "\\" + folders[i], folders[i], hNode);
    // An empty value name, the key's default value, is not an entry and is skipped.
    for (INT_PTR i = 0; i < scripts.GetSize(); i++)
        if (!scripts[i].IsEmpty())
            m_wndTree.InsertItem(scripts[i], kScriptImage, kScriptImage, hNode, TVI_LAST);
    return TRUE;
}

void CRepositoryBar::ShowNode(HTREEITEM hItem)
{
    // The focus clicks: the pane and the tree each get a click at their corner.
    for (CWnd* pWnd : {static_cast<CWnd*>(this), static_cast<CWnd*>(&m_wndTree)}) {
        // lParam 0 places both clicks at client point (0,0).
        pWnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        pWnd->SendMessage(WM_LBUTTONUP, 0, 0);
    }
    m_wndTree.Expand(m_wndTree.GetRootItem(), TVE_EXPAND);
    // With no item, only the root is expanded.
    if (hItem == nullptr)
        return;
    if (const HTREEITEM hParent = m_wndTree.GetParentItem(hItem))
        m_wndTree.Expand(hParent, TVE_EXPAND);
    m_wndTree.SelectItem(hItem);
}

void CRepositoryBar::OnNewFolder()
{
    HTREEITEM hParent = m_wndTree.GetSelectedItem();
    // Entries cannot hold folders; with nothing selected the folder goes under the root.
    if (m_wndTree.IsScript(hParent)) {
        AfxMessageBox("Create your folder under the folder,please");
        return;
    }
    if (hParent == nullptr)
        hParent = m_wndTree.GetRootItem();
    CSnippetNameDlg dlg(this);
    dlg.m_strCaption = "Input new directory name,please";
    dlg.m_strLabel = "New directory name:";
    dlg.m_nMode = CSnippetNameDlg::kFolder;
    if (dlg.DoModal() == IDOK) {
        const CString parentKey = m_wndTree.KeyPath(hParent);
        // An empty old name excuses nothing, so any match regardless of letter case is taken.
        if (SubKeyNameTaken(parentKey, dlg.m_strName, "")) {
            AfxMessageBox("This directory has been existed!", MB_OK | MB_ICONERROR);
            return;
        }
        if (!CKtvPRegistry(FALSE, FALSE).CreateKey(parentKey + "\\" + dlg.m_strName)) {
            AfxMessageBox("Failed");
            return;
        }
        // New folders get kFolderImage normally and kNewFolderImage when selected.
        m_wndTree.InsertItem(dlg.m_strName, kFolderImage, kNewFolderImage, hParent, TVI_LAST);
        m_wndTree.Expand(hParent, TVE_EXPAND);
    }
    // The export runs whether the dialog was confirmed or cancelled.
    m_wndTree.SaveRepository();
}

void CRepositoryBar::OnNewItem()
{
    const HTREEITEM hFolder = m_wndTree.GetSelectedItem();
    int nImage = -1;
    int nSelected = -1;
    // No selection, the root and entries are refused; the new entry must go into a folder.
    if (hFolder == nullptr || m_wndTree.IsRootNode(hFolder) || m_wndTree.IsScript(hFolder) ||
        !m_wndTree.GetItemImage(hFolder, nImage, nSelected) || (nImage != kFolderImage && nSelected != kNewFolderImage)) {
        AfxMessageBox("Create your file under the folder,please");
        return;
    }
    CRepositoryItemDlg dlg(this);
    // hShown stays on the folder unless the entry is inserted, so ShowNode selects either the new
    // entry or the folder again.
    HTREEITEM hShown = hFolder;
    if (dlg.DoModal() == IDOK) {
        const CString folderKey = m_wndTree.KeyPath(hFolder);
        CKtvPRegistry registry(FALSE, FALSE);
        if (ValueNameTaken(folderKey, dlg.m_strName, "")) {
            AfxMessageBox("This name has been existed!", MB_OK | MB_ICONERROR);
        } else if (!registry.Open(folderKey) || !registry.Write(dlg.m_strName, dlg.m_strPath)) {
            AfxMessageBox("Failed");
        } else {
            hShown = m_wndTree.InsertItem(dlg.m_strName, kScriptImage, kScriptImage, hFolder, TVI_LAST);
        }
    }
    ShowNode(hShown);
    m_wndTree.SaveRepository();
}

void CRepositoryBar::OnEditItem()
{
    // The root has no name to edit, so it and an empty selection are ignored.
    const HTREEITEM hItem = m_wndTree.GetSelectedItem();
    if (hItem == nullptr || m_wndTree.IsRootNode(hItem))
        return;
    if (m_wndTree.IsScript(hItem))
        EditScript(hItem);
    else
        EditFolder(hItem);
}

void CRepositoryBar::EditScript(HTREEITEM hItem)
{
    const CString folderKey = m_wndTree.KeyPath(m_wndTree.GetParentItem(hItem));
    const CString oldName = m_wndTree.GetItemText(hItem);
    // The old path is kept so it can be written back if a rename fails halfway.
    const CString oldPath = m_wndTree.ScriptPath(hItem);
    CRepositoryItemDlg dlg(this);
    dlg.m_strName = oldName;
    dlg.m_strPath = oldPath;
    if (dlg.DoModal() == IDOK) {
        CKtvPRegistry registry(FALSE, FALSE);
        // A changed name, a case-only change included, is checked against the other entries with
        // the old one excused.
        if (dlg.m_strName != oldName && ValueNameTaken(folderKey, dlg.m_strName, oldName)) {
            AfxMessageBox("This name has been existed!", MB_OK | MB_ICONERROR);
        } else if (!registry.Open(folderKey)) {
            AfxMessageBox("Failed");
        } else if (dlg.m_strName == oldName) {
            // An unchanged name only rewrites the path under the same value.
            if (!registry.Write(oldName, dlg.m_strPath))
                AfxMessageBox("Failed");
        } else if (!registry.DeleteValue(oldName) || !registry.Write(dlg.m_strName, dlg.m_strPath)) {
            // The old entry is put back as it was.
            registry.Write(oldName, oldPath);
            AfxMessageBox("Failed");
        } else {
            // The tree label follows the registry only after the delete and the write both
            // succeed.
            m_wndTree.SetItemText(hItem, dlg.m_strName);
        }
    }
    // Runs whether the dialog was confirmed or cancelled, reselecting the item.
    ShowNode(hItem);
}

void CRepositoryBar::EditFolder(HTREEITEM hItem)
{
    const CString oldName = m_wndTree.GetItemText(hItem);
    CSnippetNameDlg dlg(this);
    dlg.m_strCaption = "Rename [" + oldName + "]";
    dlg.m_strLabel = "New directory name:";
    dlg.m_nMode = CSnippetNameDlg::kFolder;
    dlg.m_strName = oldName;
    // A cancelled dialog changes nothing.
    if (dlg.DoModal() != IDOK)
        return;
    const CString parentKey = m_wndTree.KeyPath(m_wndTree.GetParentItem(hItem));
    if (SubKeyNameTaken(parentKey, dlg.m_strName, oldName)) {
        AfxMessageBox("This directory has been existed!", MB_OK | MB_ICONERROR);
        return;
    }
    // RenameKey reports its own failure; the label and the export follow only on success.
    if (!m_wndTree.RenameKey(HKEY_CURRENT_USER, parentKey + "\\" + oldName, parentKey + "\\" + dlg.m_strName))
        return;
    m_wndTree.SetItemText(hItem, dlg.m_strName);
    m_wndTree.SaveRepository();
}

void CRepositoryBar::OnOpenFile() { m_wndTree.OpenSelectedScript(); }

void CRepositoryBar::OnDropItem()
{
    const HTREEITEM hItem = m_wndTree.GetSelectedItem();
    if (hItem == nullptr || m_wndTree.IsRootNode(hItem))
        return;
    // Read before deleting, since the node is gone afterwards.
    const BOOL bScript = m_wndTree.IsScript(hItem);
    const CString parentKey = m_wndTree.KeyPath(m_wndTree.GetParentItem(hItem));
    const CString name = m_wndTree.GetItemText(hItem);
    BOOL bDrop = TRUE;
    // Only a node with children asks for confirmation; a childless one is dropped at once.
    if (m_wndTree.ItemHasChildren(hItem))
        bDrop = AfxMessageBox("Selected item has children item,do you want to delete all?", MB_YESNO) == IDYES;
    if (bDrop) {
        BOOL bDone = FALSE;
        if (bScript) {
            CKtvPRegistry registry(FALSE, FALSE);
            // An entry is removed as a value of its parent folder's key.
            bDone = registry.Open(parentKey) && registry.DeleteValue(name);
        } else {
            bDone = CKtvPRegistry(FALSE, FALSE).DeleteKey(parentKey + "\\" + name);
        }
        // The node, with any children, leaves the tree only when the registry deletion succeeded.
        if (bDone)
            m_wndTree.DeleteItem(hItem);
        else
            AfxMessageBox("Failed");
    }
    // The export runs even when the deletion was declined or failed.
    m_wndTree.SaveRepository();
}

// --- the saved toolbar state's menu button --------------------------------------------------

IMPLEMENT_SERIAL(CBrowseRepositoryViewMenuButton, CKtvPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

CBrowseRepositoryViewMenuButton::CBrowseRepositoryViewMenuButton() : CKtvPToolbarMenuButton() {}
