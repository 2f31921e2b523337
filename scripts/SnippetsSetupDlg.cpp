/*
 * Shows the snippet keys as a tree under a fixed root node, with pages as its children and items
 * as their children, and writes each change to the registry as it is made. Add, Drop and Rename
 * change keys, the two choice buttons write the Opt value, and the three edits write their values
 * when they lose focus. ShowNode is where an item's values are loaded into the edits; it records
 * the item in m_hShown and the texts it showed in the m_strShown strings, which WriteEdit compares
 * against. Save copies the whole Snippets key into the snippet file and closes the dialog.
 */
#include "scripts/SnippetsSetupDlg.h"

#include "app/RegistryXml.h"
#include "app/StoreFiles.h"
#include "app/XmlElement.h"
#include "platform/comctl/commctrl.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "scripts/RegistryKeyMove.h"
#include "scripts/SnippetNameDlg.h"
#include "scripts/SnippetStore.h"
#include "ui/frames/KtvPRegistry.h"

namespace {
constexpr const char* kSetupSelectNode = "Select item in the left tree,please";
}  // namespace

BEGIN_MESSAGE_MAP(CSnippetsSetupDlg, CKtvPDialog)
    ON_BN_CLICKED(IDC_CONTENT_CHOICE, OnContentChoice)
    ON_BN_CLICKED(IDC_FILE_CHOICE, OnFileChoice)
    ON_BN_CLICKED(IDC_SAVE, OnSave)
    ON_BN_CLICKED(IDC_ADD_PAGE, OnAddPage)
    ON_BN_CLICKED(IDC_ADD_ITEM, OnAddItem)
    ON_BN_CLICKED(IDC_DROP, OnDrop)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelChanged)
    ON_BN_CLICKED(IDC_RENAME, OnRename)
    ON_EN_KILLFOCUS(IDC_CONTENT, OnContentKillFocus)
    ON_EN_KILLFOCUS(IDC_FILE, OnFileKillFocus)
    ON_EN_KILLFOCUS(IDC_COMMENT, OnCommentKillFocus)
END_MESSAGE_MAP()

CSnippetsSetupDlg::CSnippetsSetupDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent) {}

void CSnippetsSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_wndTree);
    DDX_Control(pDX, IDC_FILE_CHOICE, m_wndFileChoice);
    DDX_Control(pDX, IDC_CONTENT_CHOICE, m_wndContentChoice);
    DDX_Control(pDX, IDC_NAME, m_wndName);
    DDX_Control(pDX, IDC_CONTENT, m_wndContent);
    DDX_Control(pDX, IDC_FILE, m_wndFile);
    DDX_Control(pDX, IDC_COMMENT, m_wndComment);
}

BOOL CSnippetsSetupDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    m_wndFile.EnableFileBrowseButton(nullptr, nullptr);
    // Before anything is selected, the Content choice is checked and only the content edit is
    // enabled.
    ShowChoice(FALSE);
    LoadTree();
    return TRUE;
}

void CSnippetsSetupDlg::LoadTree()
{
    // The root node stands for the Snippets key; LoadKey attaches the pages to it because it is
    // called with no parent.
    m_hRoot = m_wndTree.InsertItem("Snippet Item");
    // Read as the start reads it: a file that is no plain file or too large
    // is not read, and the snippets already read stay.
    if (const CString strNotice = ReadSnippetsFile(FALSE); !strNotice.IsEmpty())
        AfxMessageBox(strNotice, MB_OK | MB_ICONEXCLAMATION);
    // The key is created when missing, so an empty key loads as a root with no pages.
    if (!CKtvPRegistry(FALSE, TRUE).VerifyKey(snippets::kRootKey))
        CKtvPRegistry(FALSE, FALSE).CreateKey(snippets::kRootKey);
    // With a null parent the label is not used, since the node is m_hRoot.
    LoadKey(snippets::kRootKey, "Snippets", nullptr);
}

BOOL CSnippetsSetupDlg::LoadKey(LPCTSTR lpszKeyPath, LPCTSTR lpszLabel, HTREEITEM hParent)
{
    // Each sub-key becomes a child node, and the recursion follows the registry to whatever depth
    // it has, not only two levels.
    const HTREEITEM hNode = hParent != nullptr ? m_wndTree.InsertItem(lpszLabel, hParent) : m_hRoot;
    CStringArray names;
    {
        CKtvPRegistry registry(FALSE, TRUE);
        if (registry.Open(lpszKeyPath))
            registry.ReadSubKeys(names);
    }
    for (INT_PTR i = 0; i < names.GetSize(); i++)
        LoadKey(CString(lpszKeyPath) + "\\" + names[i], names[i], hNode);
    return TRUE;
}

bool CSnippetsSetupDlg::IsPage(HTREEITEM hItem) const
{
    // A page is a direct child of the root; anything deeper than that is treated as an item by
    // IsItem.
    return hItem != nullptr && hItem != m_hRoot && m_wndTree.GetParentItem(hItem) == m_hRoot;
}

bool CSnippetsSetupDlg::IsItem(HTREEITEM hItem) const
{
    return hItem != nullptr && hItem != m_hRoot && !IsPage(hItem);
}

void CSnippetsSetupDlg::ShowChoice(BOOL bFile)
{
    // The two choice buttons are kept exclusive here and enable the edit that matches the choice.
    m_wndContentChoice.SetCheck(bFile ? BST_UNCHECKED : BST_CHECKED);
    m_wndFileChoice.SetCheck(bFile ? BST_CHECKED : BST_UNCHECKED);
    m_wndContent.EnableWindow(!bFile);
    m_wndFile.EnableWindow(bFile);
}

void CSnippetsSetupDlg::ShowNode(HTREEITEM hItem)
{
    // Only items are shown in the edits; for a page the name edit alone is filled and the choice
    // edits are disabled.
    m_hShown = IsItem(hItem) ? hItem : nullptr;
    m_strShownContent.Empty();
    m_strShownFile.Empty();
    m_strShownComment.Empty();
    m_wndName.SetWindowText(hItem != nullptr && hItem != m_hRoot ? m_wndTree.GetItemText(hItem) : CString());
    if (m_hShown == nullptr) {
        m_wndContentChoice.SetCheck(BST_UNCHECKED);
        m_wndFileChoice.SetCheck(BST_UNCHECKED);
        m_wndContent.EnableWindow(FALSE);
        m_wndFile.EnableWindow(FALSE);
    } else {
        const CString item = m_wndTree.GetItemText(hItem);
        CKtvPRegistry registry(FALSE, TRUE);
        DWORD dwOpt = 0;
        // An item's key is built from its parent page's label and its own label, so the tree
        // labels must equal the key names.
        if (registry.Open(snippets::ItemKey(m_wndTree.GetItemText(m_wndTree.GetParentItem(hItem)), item))) {
            if (!registry.Read(item + snippets::kOptSuffix, dwOpt))
                dwOpt = 0;
            // A failed read leaves the string empty, as it was cleared above.
            registry.Read(item + snippets::kContentSuffix, m_strShownContent);
            registry.Read(item + snippets::kFileSuffix, m_strShownFile);
            registry.Read(item + snippets::kCommentSuffix, m_strShownComment);
        }
        ShowChoice(dwOpt != 0);
        // The value of the other choice stays stored but is not shown.
        if (dwOpt != 0)
            m_strShownContent.Empty();
        else
            m_strShownFile.Empty();
    }
    // The edits get exactly the recorded texts, so losing focus without typing writes nothing.
    m_wndContent.SetWindowText(m_strShownContent);
    m_wndFile.SetWindowText(m_strShownFile);
    m_wndComment.SetWindowText(m_strShownComment);
}

void CSnippetsSetupDlg::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    // m_hShown is replaced here, so an edit's text is written only to the item that was shown when
    // that edit lost focus.
    ShowNode(m_wndTree.GetSelectedItem());
    *pResult = 0;
}

void CSnippetsSetupDlg::WriteChoice(BOOL bFile)
{
    // With a page, the root or nothing shown, a choice is shown but not stored.
    if (m_hShown == nullptr)
        return;
    const CString item = m_wndTree.GetItemText(m_hShown);
    CKtvPRegistry registry(FALSE, FALSE);
    // Opt is 1 for the file choice and 0 for content; if the item key does not open, nothing is
    // written and nothing is said.
    if (registry.Open(snippets::ItemKey(m_wndTree.GetItemText(m_wndTree.GetParentItem(m_hShown)), item)))
        registry.Write(item + snippets::kOptSuffix, DWORD(bFile ? 1 : 0));
}

void CSnippetsSetupDlg::OnContentChoice()
{
    // The choice is written only when the button ends up checked.
    const BOOL bChosen = m_wndContentChoice.GetCheck() == BST_CHECKED;
    ShowChoice(!bChosen);
    if (bChosen)
        WriteChoice(FALSE);
}

void CSnippetsSetupDlg::OnFileChoice()
{
    const BOOL bChosen = m_wndFileChoice.GetCheck() == BST_CHECKED;
    ShowChoice(bChosen);
    if (bChosen)
        WriteChoice(TRUE);
}

// The text is written only if it differs from what ShowNode recorded. On success the record is
// updated, so the next loss of focus does not write again; on failure the record stays, so the
// next loss of focus tries again.
void CSnippetsSetupDlg::WriteEdit(CEdit& edit, const char* suffix, CString& strShown)
{
    if (m_hShown == nullptr)
        return;
    CString text;
    edit.GetWindowText(text);
    if (text == strShown)
        return;
    const CString item = m_wndTree.GetItemText(m_hShown);
    CKtvPRegistry registry(FALSE, FALSE);
    if (registry.Open(snippets::ItemKey(m_wndTree.GetItemText(m_wndTree.GetParentItem(m_hShown)), item)) &&
        registry.Write(item + suffix, text))
        strShown = text;
    else
        AfxMessageBox("Failed");
}

void CSnippetsSetupDlg::OnContentKillFocus() { WriteEdit(m_wndContent, snippets::kContentSuffix, m_strShownContent); }
void CSnippetsSetupDlg::OnFileKillFocus() { WriteEdit(m_wndFile, snippets::kFileSuffix, m_strShownFile); }
void CSnippetsSetupDlg::OnCommentKillFocus() { WriteEdit(m_wndComment, snippets::kCommentSuffix, m_strShownComment); }

void CSnippetsSetupDlg::OnAddPage()
{
    // In kNewPage mode the name dialog compares the name with the existing page keys under the
    // Snippets key.
    CSnippetNameDlg dlg(this);
    dlg.m_strCaption = "Insert new snippet page";
    dlg.m_strLabel = "New snippet page name:";
    dlg.m_nMode = CSnippetNameDlg::kNewPage;
    if (dlg.DoModal() != IDOK)
        return;
    // The key is created first, and the tree changes only once the key exists.
    if (!CKtvPRegistry(FALSE, FALSE).CreateKey(snippets::PageKey(dlg.m_strName))) {
        AfxMessageBox("Failed");
        return;
    }
    // The new page becomes the selection, so the edits belong to it.
    const HTREEITEM hPage = m_wndTree.InsertItem(dlg.m_strName, m_hRoot);
    m_wndTree.SelectItem(hPage);
    ShowNode(hPage);
}

void CSnippetsSetupDlg::OnAddItem()
{
    // Items can only be added under a page, so the root and items are refused with a message.
    const HTREEITEM hSelected = m_wndTree.GetSelectedItem();
    if (hSelected == nullptr) {
        AfxMessageBox(kSetupSelectNode);
        return;
    }
    if (!IsPage(hSelected)) {
        AfxMessageBox("Select a parent page in the left tree,please");
        return;
    }
    const CString page = m_wndTree.GetItemText(hSelected);
    CSnippetNameDlg dlg(this);
    dlg.m_strCaption = "Insert new item in the [" + page + "]";
    dlg.m_strLabel = "New snippet item name:";
    dlg.m_nMode = CSnippetNameDlg::kNewItem;
    // The page tells the name dialog which item keys are the siblings.
    dlg.m_strContext = page;
    if (dlg.DoModal() != IDOK)
        return;
    if (!CKtvPRegistry(FALSE, FALSE).CreateKey(snippets::ItemKey(page, dlg.m_strName))) {
        AfxMessageBox("Failed");
        return;
    }
    const HTREEITEM hItem = m_wndTree.InsertItem(dlg.m_strName, hSelected);
    m_wndTree.SelectItem(hItem);
    ShowNode(hItem);
}

void CSnippetsSetupDlg::OnDrop()
{
    const HTREEITEM hSelected = m_wndTree.GetSelectedItem();
    if (hSelected == nullptr) {
        AfxMessageBox(kSetupSelectNode);
        return;
    }
    // m_hRoot becomes null, so no node counts as a page or item afterwards and Save does nothing
    // until the dialog is opened again.
    if (hSelected == m_hRoot) {
        // The tree empties; the registry keeps the snippets.
        m_wndTree.DeleteAllItems();
        m_hRoot = nullptr;
        ShowNode(nullptr);
        return;
    }
    CString key;
    if (IsPage(hSelected)) {
        key = snippets::PageKey(m_wndTree.GetItemText(hSelected));
        // Confirmation is asked only for a page that has items.
        if (m_wndTree.ItemHasChildren(hSelected) &&
            AfxMessageBox("The selected item has child items,do you want to delete all items?", MB_YESNO) != IDYES)
            return;
    } else {
        key = snippets::ItemKey(m_wndTree.GetItemText(m_wndTree.GetParentItem(hSelected)),
                                m_wndTree.GetItemText(hSelected));
    }
    // The tree node is removed only once the key has been deleted.
    if (!CKtvPRegistry(FALSE, FALSE).DeleteKey(key)) {
        AfxMessageBox("Failed");
        return;
    }
    // Cleared before the node goes, so no edit can write to the handle of a deleted node.
    m_hShown = nullptr;
    m_wndTree.DeleteItem(hSelected);
    ShowNode(m_wndTree.GetSelectedItem());
}

void CSnippetsSetupDlg::OnRename()
{
    const HTREEITEM hSelected = m_wndTree.GetSelectedItem();
    // The root and an empty selection cannot be renamed.
    if (hSelected == nullptr || hSelected == m_hRoot)
        return;
    const CString oldName = m_wndTree.GetItemText(hSelected);
    CSnippetNameDlg dlg(this);
    dlg.m_strContext = oldName;
    CString page;
    // page stays empty for a page, and that is what chooses the key move below instead of the item
    // rename.
    if (IsPage(hSelected)) {
        dlg.m_strCaption = "rename page---[" + oldName + "]";
        dlg.m_strLabel = "New snippet page name:";
        dlg.m_nMode = CSnippetNameDlg::kRenamePage;
    } else {
        page = m_wndTree.GetItemText(m_wndTree.GetParentItem(hSelected));
        dlg.m_strCaption = "rename item---[" + oldName + "]";
        dlg.m_strLabel = "New snippet item name:";
        dlg.m_nMode = CSnippetNameDlg::kRenameItem;
        dlg.m_strPage = page;
    }
    // Keeping the same name changes nothing in the registry.
    if (dlg.DoModal() != IDOK || dlg.m_strName == oldName)
        return;
    // A page rename moves the whole page key; an item rename is passed the page with the old and
    // new names.
    const BOOL bMoved = page.IsEmpty()
                            ? scripts::MoveRegistryKey(snippets::PageKey(oldName), snippets::PageKey(dlg.m_strName))
                            : scripts::RenameSnippetItem(page, oldName, dlg.m_strName);
    if (!bMoved) {
        // The old key is kept, so the label stays too.
        AfxMessageBox("Failed");
        return;
    }
    // The node keeps its handle, and WriteEdit reads the label each time, so later edits go to the
    // key under its new name.
    m_wndTree.SetItemText(hSelected, dlg.m_strName);
    m_wndName.SetWindowText(dlg.m_strName);
}

void CSnippetsSetupDlg::OnSave()
{
    // After the root has been dropped the tree is empty and nothing is saved; the dialog stays
    // open.
    if (m_wndTree.GetRootItem() == nullptr)
        return;
    DWORD dwError = ERROR_SUCCESS;
    // The tree is written from the registry under the full HKEY_CURRENT_USER path; on failure the
    // error code is turned into the message.
    if (!WriteRegistryTreeFile(kTwSnippetsFile, std::string("HKEY_CURRENT_USER\\") + snippets::kRootKey, &dwError)) {
        AfxMessageBox(SnippetsSaveFailure(dwError), MB_OK | MB_ICONSTOP);
        return;
    }
    AfxMessageBox("Save success.", MB_OK | MB_ICONINFORMATION);
    // The dialog closes only after a successful save.
    EndDialog(IDOK);
}
