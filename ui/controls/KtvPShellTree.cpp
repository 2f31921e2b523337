/*
 * Shows the shell namespace as a tree rooted at the desktop, reading a folder's children only when
 * it is first expanded and dropping them again when it collapses. It also holds helpers shared
 * with the shell list: creating and freeing the KTVP_SHELLITEMINFO that every tree item and list
 * row owns, tracking a shell context menu, and invoking the chosen command. Each item's
 * information is freed through TVN_DELETEITEM, so items must be deleted while the window exists.
 * Selecting an item makes a related shell list, linked by window handle, display that folder
 * unless m_bNoNotify is set; SelectPath sets it when the tree only follows the list.
 */
#include "ui/controls/KtvPShellTree.h"

#include <cstring>
#include <string>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CWinApp.h"
#include "platform/shell/shellapi.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/menu/winmenu.h"
#include "ui/controls/KtvPShellList.h"
#include "ui/frames/KtvPShellManager.h"

IMPLEMENT_DYNAMIC(CKtvPShellTree, CTreeCtrl)

IContextMenu2* CKtvPShellTree::s_pContextMenu2 = nullptr;

namespace {

// The attributes a tree item is asked for.
constexpr SFGAOF kShellTreeAttributes = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_LINK | SFGAO_SHARE |
                                        SFGAO_READONLY | SFGAO_GHOSTED | SFGAO_CANRENAME;
// Highest command id offered to QueryContextMenu; ids start at 1, so a result of 0 from
// TrackPopupMenu means nothing was chosen.
constexpr UINT kShellLastCommand = 0x7FFF;

std::string ShellTreePathOf(LPCITEMIDLIST pidl)
{
    // Returns an empty string for a null list or an item with no file-system path.
    char path[MAX_PATH] = {};
    if (!pidl || !SHGetPathFromIDList(pidl, path))
        return {};
    return path;
}

// Whether `folder` is `path` or a folder above it.
bool ShellTreeLeadsTo(const std::string& folder, const std::string& path)
{
    // A prefix match is not enough: "/home" leads to "/home/user" because the next character is
    // '/', but not to "/homework"; "/" leads to every path that starts with it.
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

}  // namespace

LPKTVP_SHELLITEMINFO KtvPNewShellItemInfo()
{
    // GPTR gives zeroed memory, so pParentFolder and both ID lists start null; the block is
    // returned with GlobalFree in KtvPFreeShellItemInfo.
    return static_cast<LPKTVP_SHELLITEMINFO>(GlobalAlloc(GPTR, sizeof(KTVP_SHELLITEMINFO)));
}

// Takes ownership of pidlRel, freeing it if allocation fails and otherwise keeping it as the
// relative list; the parent folder gets its own reference, and the absolute list is a new
// concatenation of pidlParentFQ and pidlRel.
LPKTVP_SHELLITEMINFO KtvPNewChildItemInfo(LPSHELLFOLDER pParentFolder, LPCITEMIDLIST pidlParentFQ,
                                          LPITEMIDLIST pidlRel)
{
    LPKTVP_SHELLITEMINFO info = KtvPNewShellItemInfo();
    if (!info) {
        g_pShellManager->FreeItem(pidlRel);
        return nullptr;
    }
    info->pParentFolder = pParentFolder;
    pParentFolder->AddRef();
    info->pidlFQ = g_pShellManager->ConcatenateItem(pidlParentFQ, pidlRel);
    info->pidlRel = pidlRel;
    return info;
}

// Reverses KtvPNewChildItemInfo: frees both lists (with ILFree once the shell manager is gone) and
// releases the parent folder if any; null input does nothing.
void KtvPFreeShellItemInfo(LPKTVP_SHELLITEMINFO pInfo)
{
    if (!pInfo)
        return;
    if (g_pShellManager) {
        g_pShellManager->FreeItem(pInfo->pidlFQ);
        g_pShellManager->FreeItem(pInfo->pidlRel);
    } else {
        ILFree(pInfo->pidlFQ);
        ILFree(pInfo->pidlRel);
    }
    if (pInfo->pParentFolder)
        pInfo->pParentFolder->Release();
    GlobalFree(pInfo);
}

HRESULT KtvPInvokeShellCommand(IContextMenu* pMenu, HWND hwndOwner, int nCommand)
{
    CWaitCursor wait;
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.hwnd = hwndOwner;
    // Ids were offset by the idCmdFirst of 1 given to QueryContextMenu, so subtracting 1 gives the
    // menu's own offset, passed as a MAKEINTRESOURCE verb; a chosen id of 5 invokes offset 4.
    invoke.lpVerb = MAKEINTRESOURCE(nCommand - 1);
    invoke.nShow = SW_SHOWNORMAL;
    return pMenu->InvokeCommand(&invoke);
}

void KtvPTrackShellContextMenu(IContextMenu* pMenu, HWND hwndSelf, POINT ptScreen, IContextMenu2*& pActive,
                               const std::function<void(int nCommand, HMENU hPopup)>& onChosen)
{
    // pActive is the caller's static, non-null only during tracking, so a second menu cannot start
    // inside the first.
    if (pActive)
        return;
    HMENU popup = CreatePopupMenu();
    if (popup && SUCCEEDED(pMenu->QueryContextMenu(popup, 0, 1, kShellLastCommand, CMF_EXPLORE))) {
        // Kept in pActive while the menu is open so the window procedure can forward drawing and
        // submenu messages; a menu without IContextMenu2 leaves it null.
        pMenu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&pActive));
        // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, and 0
        // for a dismissed menu.
        const int command =
            ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, hwndSelf, nullptr);
        // Released before the callback, so the guard is already clear when the chosen command
        // runs.
        if (pActive) {
            pActive->Release();
            pActive = nullptr;
        }
        // The window may be destroyed during the modal menu loop, so the callback is skipped then;
        // the popup is passed so the caller can find its default item.
        if (command > 0 && ::IsWindow(hwndSelf))
            onChosen(command, popup);
    }
    if (popup)
        DestroyMenu(popup);
}

bool KtvPForwardShellMenuMessage(IContextMenu2* pActive, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Forwards only while a menu is tracked; returning true tells the caller the message is
    // consumed.
    if (!pActive || (message != WM_DRAWITEM && message != WM_MEASUREITEM && message != WM_INITMENUPOPUP))
        return false;
    pActive->HandleMenuMsg(message, wParam, lParam);
    return true;
}

// Enumerates folders only until SetFlags changes what EnumObjects asks for.
CKtvPShellTree::CKtvPShellTree()
    : m_bContextMenu(TRUE), m_hwndRelatedList(nullptr), m_bNoNotify(FALSE), m_dwFlags(SHCONTF_FOLDERS),
      m_bCollapsing(FALSE)
{
}

CKtvPShellTree::~CKtvPShellTree() = default;

BEGIN_MESSAGE_MAP(CKtvPShellTree, CTreeCtrl)
    ON_WM_CREATE()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
END_MESSAGE_MAP()

int CKtvPShellTree::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Items need the shell manager to copy and free ID lists, so creation fails without it.
    if (!g_pShellManager)
        return -1;
    InitTree();
    return 0;
}

void CKtvPShellTree::PreSubclassWindow()
{
    CTreeCtrl::PreSubclassWindow();
    // A null pWndInit means an existing window is being subclassed rather than created through
    // this object, so OnCreate does not fill the tree and it is filled here.
    if (tw::mfc::CurrentThreadState().pWndInit == nullptr && g_pShellManager)
        InitTree();
}

BOOL CKtvPShellTree::InitTree()
{
    SHFILEINFO info{};
    // Item images are indexes into this shared system small-icon list.
    auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfo("/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images)
        SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    Refresh();
    return TRUE;
}

void CKtvPShellTree::Refresh()
{
    // Deleting all items frees their information through OnDeleteItem before the root is rebuilt.
    DeleteAllItems();
    GetRootItems();
    SendMessage(TVM_SETSCROLLTIME, 100);
}

void CKtvPShellTree::SetFlags(DWORD dwFlags, BOOL bRefresh)
{
    m_dwFlags = dwFlags;
    // Without a window there is nothing to rebuild; the flags apply at the next Refresh or first
    // expansion.
    if (bRefresh && GetSafeHwnd())
        Refresh();
}

BOOL CKtvPShellTree::GetRootItems()
{
    if (!g_pShellManager)
        return FALSE;
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidl)))
        return FALSE;
    LPSHELLFOLDER desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) {
        g_pShellManager->FreeItem(pidl);
        return FALSE;
    }
    desktop->Release();
    // The root item is left without a parent folder, which makes GetChildItems and the context
    // menu use the desktop folder directly.
    LPKTVP_SHELLITEMINFO info = KtvPNewShellItemInfo();
    if (!info) {
        g_pShellManager->FreeItem(pidl);
        return FALSE;
    }
    // The root keeps the original list as relative and a copy as absolute, because
    // KtvPFreeShellItemInfo frees both.
    info->pidlFQ = g_pShellManager->CopyItem(pidl);
    info->pidlRel = pidl;

    const CString text = OnGetItemText(info);
    TVINSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPSTR>(static_cast<LPCTSTR>(text));
    insert.item.iImage = OnGetItemIcon(info, FALSE);
    insert.item.iSelectedImage = OnGetItemIcon(info, TRUE);
    // A child count of 1 shows an expand button before any child is read; Expand then fills the
    // first level through OnItemExpanding.
    insert.item.cChildren = 1;
    insert.item.lParam = reinterpret_cast<LPARAM>(info);
    HTREEITEM root = InsertItem(&insert);
    if (!root) {
        // A failed insert sends no TVN_DELETEITEM, so the information is freed here.
        KtvPFreeShellItemInfo(info);
        return FALSE;
    }
    Expand(root, TVE_EXPAND);
    return TRUE;
}

CString CKtvPShellTree::OnGetItemText(LPKTVP_SHELLITEMINFO pItem)
{
    SHFILEINFO info{};
    if (!pItem || !SHGetFileInfo(reinterpret_cast<LPCSTR>(pItem->pidlFQ), 0, &info, sizeof info,
                                 SHGFI_PIDL | SHGFI_DISPLAYNAME))
        return CString("???");
    return CString(info.szDisplayName);
}

int CKtvPShellTree::OnGetItemIcon(LPKTVP_SHELLITEMINFO pItem, BOOL bSelected)
{
    SHFILEINFO info{};
    UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    // The selected image is the open-folder icon; the normal one carries the shortcut overlay.
    flags |= bSelected ? SHGFI_OPENICON : SHGFI_LINKOVERLAY;
    if (!pItem || !SHGetFileInfo(reinterpret_cast<LPCSTR>(pItem->pidlFQ), 0, &info, sizeof info, flags))
        return -1;
    return info.iIcon;
}

void CKtvPShellTree::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* notify = reinterpret_cast<LPNMTREEVIEW>(pNMHDR);
    HTREEITEM item = notify->itemNew.hItem;
    *pResult = 0;
    if (!item)
        return;
    // TVE_COLLAPSERESET removes the children and clears the item's expanded-once state;
    // m_bCollapsing keeps the nested notification from starting another reset.
    if (notify->action == TVE_COLLAPSE) {
        // The children go, so the next expansion reads the folder afresh. The
        // reset asks again; that inner request is the one being served.
        if (!m_bCollapsing) {
            m_bCollapsing = TRUE;
            Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
            m_bCollapsing = FALSE;
        }
        return;
    }
    // Only an expansion of an item with no children yet reads the folder.
    if (notify->action != TVE_EXPAND || GetChildItem(item))
        return;
    GetChildItems(item);
    // A folder that turned out empty loses its expand button.
    if (!GetChildItem(item)) {
        TVITEM tvItem{};
        tvItem.mask = TVIF_CHILDREN;
        tvItem.hItem = item;
        tvItem.cChildren = 0;
        SetItem(&tvItem);
    }
}

BOOL CKtvPShellTree::GetChildItems(HTREEITEM hParentItem)
{
    CWaitCursor wait;
    // The folder to list is bound through the item's own parent and relative list; the root,
    // having none, lists the desktop.
    auto* info = reinterpret_cast<LPKTVP_SHELLITEMINFO>(GetItemData(hParentItem));
    if (!info)
        return FALSE;
    SetRedraw(FALSE);
    LPSHELLFOLDER folder = nullptr;
    HRESULT hr = E_FAIL;
    if (info->pParentFolder)
        hr = info->pParentFolder->BindToObject(info->pidlRel, nullptr, IID_IShellFolder,
                                               reinterpret_cast<void**>(&folder));
    else
        hr = SHGetDesktopFolder(&folder);
    if (FAILED(hr) || !folder) {
        SetRedraw(TRUE);
        return FALSE;
    }
    // Children go in unsorted and are then sorted in the shell's name order; folder is the sort
    // parameter, so it is released only after sorting, while each child holds its own reference.
    EnumObjects(hParentItem, folder, info->pidlFQ);

    TVSORTCB sort{};
    sort.hParent = hParentItem;
    sort.lpfnCompare = CompareProc;
    sort.lParam = reinterpret_cast<LPARAM>(folder);
    SortChildrenCB(&sort);
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    folder->Release();
    return TRUE;
}

int CALLBACK CKtvPShellTree::CompareProc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto* folder = reinterpret_cast<LPSHELLFOLDER>(lParamSort);
    auto* left = reinterpret_cast<LPKTVP_SHELLITEMINFO>(lParam1);
    auto* right = reinterpret_cast<LPKTVP_SHELLITEMINFO>(lParam2);
    if (!folder || !left || !right)
        return 0;
    const HRESULT hr = folder->CompareIDs(0, left->pidlRel, right->pidlRel);
    // The low 16 bits of the HRESULT, read as a signed short, give negative, zero or positive; a
    // failure counts as equal.
    return SUCCEEDED(hr) ? short(HRESULT_CODE(hr)) : 0;
}

HRESULT CKtvPShellTree::EnumObjects(HTREEITEM hParentItem, LPSHELLFOLDER pParentFolder, LPITEMIDLIST pidlParent)
{
    IEnumIDList* items = nullptr;
    HRESULT hr = pParentFolder->EnumObjects(nullptr, m_dwFlags, &items);
    // When nothing can be enumerated, the parent simply gets no children.
    if (FAILED(hr) || !items)
        return hr;
    LPITEMIDLIST pidl = nullptr;
    ULONG fetched = 0;
    // Each fetched list belongs to the new info from here on; a failed allocation ends the loop
    // with the children inserted so far.
    while (items->Next(1, &pidl, &fetched) == S_OK && fetched == 1) {
        LPKTVP_SHELLITEMINFO info = KtvPNewChildItemInfo(pParentFolder, pidlParent, pidl);
        if (!info)
            break;

        const CString text = OnGetItemText(info);
        TVINSERTSTRUCT insert{};
        insert.hParent = hParentItem;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
        insert.item.pszText = const_cast<LPSTR>(static_cast<LPCTSTR>(text));
        insert.item.iImage = OnGetItemIcon(info, FALSE);
        insert.item.iSelectedImage = OnGetItemIcon(info, TRUE);
        insert.item.lParam = reinterpret_cast<LPARAM>(info);
        // GetAttributesOf replaces this preset with its answer; if it fails the preset stays,
        // SFGAO_HASSUBFOLDER included, so the item keeps an expand button.
        SFGAOF attributes = kShellTreeAttributes;
        // pidl is still valid here because info keeps the same pointer as its relative list.
        LPCITEMIDLIST asked[] = {pidl};
        pParentFolder->GetAttributesOf(1, asked, &attributes);
        insert.item.cChildren = (attributes & SFGAO_HASSUBFOLDER) ? 1 : 0;
        // Shared folders get overlay image 1 through the state bits.
        if (attributes & SFGAO_SHARE) {
            insert.item.mask |= TVIF_STATE;
            insert.item.stateMask |= TVIS_OVERLAYMASK;
            insert.item.state |= INDEXTOOVERLAYMASK(1);
        }
        // A failed insert gets no TVN_DELETEITEM, so its information is freed here.
        if (!InsertItem(&insert))
            KtvPFreeShellItemInfo(info);
        pidl = nullptr;
    }
    items->Release();
    return S_OK;
}

void CKtvPShellTree::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* notify = reinterpret_cast<LPNMTREEVIEW>(pNMHDR);
    // Runs for every removed item, including the children dropped by a collapse reset.
    KtvPFreeShellItemInfo(reinterpret_cast<LPKTVP_SHELLITEMINFO>(notify->itemOld.lParam));
    *pResult = 0;
}

void CKtvPShellTree::OnRButtonDown(UINT, CPoint point)
{
    // Focus and selection move to the clicked item first, so the context menu that follows acts on
    // it.
    SetFocus();
    if (HTREEITEM item = HitTest(point))
        Select(item, TVGN_CARET);
}

// The tree reports a right click without asking for a context menu: the
// request is made here, at the point of the click, and the click is handled.
void CKtvPShellTree::OnRightClick(NMHDR*, LRESULT* pResult)
{
    const DWORD pos = ::GetMessagePos();
    // GetMessagePos gives the screen position of the click, which is what WM_CONTEXTMENU expects.
    SendMessage(WM_CONTEXTMENU, (WPARAM)GetSafeHwnd(), MAKELPARAM(GET_X_LPARAM(pos), GET_Y_LPARAM(pos)));
    *pResult = 1;
}

void CKtvPShellTree::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (!m_bContextMenu) {
        Default();
        return;
    }
    (void)pWnd;
    OnShowContextMenu(point);
}

void CKtvPShellTree::OnShowContextMenu(CPoint point)
{
    if (s_pContextMenu2)
        return;
    HTREEITEM item = nullptr;
    // (-1,-1) means the menu was asked for from the keyboard, so the selected item is used;
    // otherwise the item under the point is used.
    if (point.x == -1 && point.y == -1) {
        item = GetSelectedItem();
    } else {
        CPoint client = point;
        ScreenToClient(&client);
        item = HitTest(client);
    }
    if (!item)
        return;
    auto* info = reinterpret_cast<LPKTVP_SHELLITEMINFO>(GetItemData(item));
    if (!info)
        return;
    LPSHELLFOLDER folder = info->pParentFolder;
    // The root has no parent folder, so its menu comes from the desktop folder; the AddRef on a
    // real parent balances the single Release below.
    if (!folder) {
        if (FAILED(SHGetDesktopFolder(&folder)))
            return;
    } else {
        folder->AddRef();
    }
    // The parent window owns both the menu's UI and the invoked command.
    HWND owner = ::GetParent(GetSafeHwnd());
    IContextMenu* menu = nullptr;
    LPCITEMIDLIST items[] = {info->pidlRel};
    HRESULT hr = folder->GetUIObjectOf(owner, 1, items, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu));
    folder->Release();
    if (FAILED(hr) || !menu)
        return;
    // After the command runs, focus returns to the tree.
    KtvPTrackShellContextMenu(menu, GetSafeHwnd(), point, s_pContextMenu2, [&](int command, HMENU) {
        KtvPInvokeShellCommand(menu, owner, command);
        SetFocus();
    });
    menu->Release();
}

LRESULT CKtvPShellTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (KtvPForwardShellMenuMessage(s_pContextMenu2, message, wParam, lParam))
        return 0;
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

BOOL CKtvPShellTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pLResult)
{
    // While the tree's m_bNoNotify is set, the change falls through to the base class; otherwise
    // the list shows the selected folder under its own m_bNoNotify, and returning TRUE ends
    // handling.
    if (message == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->code == TVN_SELCHANGED && !m_bNoNotify) {
        CKtvPShellList* list = GetRelatedList();
        HTREEITEM item = GetSelectedItem();
        if (list && item) {
            auto* info = reinterpret_cast<LPKTVP_SHELLITEMINFO>(GetItemData(item));
            list->m_bNoNotify = TRUE;
            list->DisplayFolder(info);
            list->m_bNoNotify = FALSE;
            if (pLResult)
                *pLResult = 0;
            return TRUE;
        }
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, pLResult);
}

void CKtvPShellTree::SetRelatedList(CKtvPShellList* pShellList)
{
    // Both sides keep only window handles, checked again in GetRelatedList and GetRelatedTree, so
    // a destroyed partner reads as absent.
    m_hwndRelatedList = pShellList ? pShellList->GetSafeHwnd() : nullptr;
    if (pShellList)
        pShellList->m_hwndRelatedTree = GetSafeHwnd();
}

CKtvPShellList* CKtvPShellTree::GetRelatedList() const
{
    // A stale handle, or a window not attached as a permanent CKtvPShellList, gives null.
    if (!m_hwndRelatedList || !::IsWindow(m_hwndRelatedList))
        return nullptr;
    return DYNAMIC_DOWNCAST(CKtvPShellList, CWnd::FromHandlePermanent(m_hwndRelatedList));
}

void CKtvPShellTree::OnDestroy()
{
    // The list loses its link to this tree before the tree goes.
    if (CKtvPShellList* list = GetRelatedList())
        list->m_hwndRelatedTree = nullptr;
    // Each item owns its shell information; deleting the items while the
    // window is still ours frees it through TVN_DELETEITEM.
    DeleteAllItems();
    CTreeCtrl::OnDestroy();
}

BOOL CKtvPShellTree::GetItemPath(CString& strPath, HTREEITEM htreeItem) const
{
    strPath.Empty();
    // A null item means the selected one; an item with no file-system path gives FALSE and an
    // empty string.
    HTREEITEM item = htreeItem ? htreeItem : GetSelectedItem();
    if (!item)
        return FALSE;
    auto* info = reinterpret_cast<LPKTVP_SHELLITEMINFO>(GetItemData(item));
    const std::string path = info ? ShellTreePathOf(info->pidlFQ) : std::string();
    if (path.empty())
        return FALSE;
    strPath = path.c_str();
    return TRUE;
}

BOOL CKtvPShellTree::SelectPath(LPCITEMIDLIST pidl)
{
    const std::string path = ShellTreePathOf(pidl);
    // Works by path, so an ID list with no file-system path selects nothing.
    return !path.empty() && SelectPath(path.c_str());
}

BOOL CKtvPShellTree::SelectPath(LPCTSTR lpszPath)
{
    if (!lpszPath || !*lpszPath)
        return FALSE;
    std::string target = lpszPath;
    // Trailing slashes are trimmed except for the root: "/home/user/" becomes "/home/user", and
    // "/" stays.
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    HTREEITEM item = GetRootItem();
    while (item) {
        CString path;
        const std::string here = GetItemPath(path, item) ? std::string(path) : std::string();
        if (here == target)
            break;
        // Expanding reads the item's children through OnItemExpanding so they can be searched.
        Expand(item, TVE_EXPAND);
        // The child that leads deepest towards the target ("Home" before "/").
        HTREEITEM next = nullptr;
        size_t best = 0;
        for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
            CString childPath;
            if (!GetItemPath(childPath, child))
                continue;
            const std::string candidate(childPath);
            // For target "/home/user/docs", children "/" and "/home/user" both lead to it;
            // "/home/user" is longer (10 characters against 1) and wins.
            if (ShellTreeLeadsTo(candidate, target) && candidate.size() > best) {
                best = candidate.size();
                next = child;
            }
        }
        // No child leads towards the target, so the path is not in the tree.
        if (!next)
            return FALSE;
        item = next;
    }
    if (!item)
        return FALSE;
    // m_bNoNotify stops OnChildNotify from sending the list back to this folder, since the list is
    // usually already there.
    m_bNoNotify = TRUE;
    Select(item, TVGN_CARET);
    EnsureVisible(item);
    m_bNoNotify = FALSE;
    return TRUE;
}
