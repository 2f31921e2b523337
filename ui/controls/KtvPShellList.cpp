/*
 * Shows the contents of one shell folder as a list view with name, size, type and modified-date
 * columns, and lets the user open items or step into folders. DisplayFolder binds an IShellFolder
 * for the requested item and hands it to DisplayFolderList, which makes it m_psfCurFolder along
 * with a copy of its absolute ID list and fills one row per child. Each row owns a heap
 * KTVP_SHELLITEMINFO stored as its item data and freed through LVN_DELETEITEM, so rows must be
 * deleted while the window still exists. A related shell tree, linked by window handle, is moved
 * to match when the list changes folder on its own. The static s_pContextMenu2 is non-null only
 * while a shell context menu is being tracked.
 */
#include "ui/controls/KtvPShellList.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CWinApp.h"
#include "platform/shell/shellapi.h"
#include "platform/win32/menu/winmenu.h"
#include "ui/frames/KtvPShellManager.h"

IMPLEMENT_DYNAMIC(CKtvPShellList, CKtvPListCtrl)

IContextMenu2* CKtvPShellList::s_pContextMenu2 = nullptr;

namespace {


// Returns an empty string for a null list or an item with no file-system path; callers treat empty
// as unknown.
std::string ShellListPathOf(LPCITEMIDLIST pidl)
{
    char path[MAX_PATH] = {};
    if (!pidl || !SHGetPathFromIDList(pidl, path))
        return {};
    return path;
}

// Filled by stat; known stays false when there is no path or stat fails, and the size and date
// columns are then left blank.
struct ShellListFacts {
    bool known = false;
    bool folder = false;
    long long size = 0;
    time_t modified = 0;
};

// Nothing is cached, so each call resolves the path and stats it again, including twice per
// comparison when sorting by size or date.
ShellListFacts ShellListFactsOf(LPCITEMIDLIST pidl)
{
    ShellListFacts facts;
    const std::string path = ShellListPathOf(pidl);
    struct stat info{};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return facts;
    facts.known = true;
    facts.folder = S_ISDIR(info.st_mode);
    facts.size = info.st_size;
    facts.modified = info.st_mtime;
    return facts;
}

// "0 KB", "1 KB", "1,234 KB": kilobytes rounded up, in thousands.
std::string ShellListSizeText(long long bytes)
{
    // Adding 1023 before dividing rounds up: 0 bytes give 0, 1 byte gives 1, 1025 bytes give 2.
    const std::string digits = std::to_string((bytes + 1023) / 1024);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that starts a group of three counted from the right; for
        // "1234", at i=1 three digits remain, giving "1,234".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped + " KB";
}

std::string ShellListDateText(time_t when)
{
    std::tm local{};
    // Converts to local time, then formats year-month-day hour:minute into a buffer with room to
    // spare.
    localtime_r(&when, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

LPKTVP_SHELLITEMINFO ShellListInfoOf(const CKtvPShellList& list, int item)
{
    // The item data is the KTVP_SHELLITEMINFO pointer stored by DisplayFolderList.
    return reinterpret_cast<LPKTVP_SHELLITEMINFO>(list.GetItemData(item));
}

}  // namespace

// Starts with no folder bound, shell context menus on, and both folders and files enumerated.
CKtvPShellList::CKtvPShellList()
    : m_psfCurFolder(nullptr),
      m_pidlCurFQ(nullptr),
      m_bContextMenu(TRUE),
      m_hwndRelatedTree(nullptr),
      m_bNoNotify(FALSE),
      m_nTypes(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS)
{
}

CKtvPShellList::~CKtvPShellList()
{
    // ReleaseCurrFolder nulls what it frees, so running it again after OnDestroy does nothing
    // more.
    ReleaseCurrFolder();
}

BEGIN_MESSAGE_MAP(CKtvPShellList, CKtvPListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_REFLECT(LVN_DELETEITEM, OnDeleteItem)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
END_MESSAGE_MAP()

int CKtvPShellList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Creation fails when InitShellList finds no shell manager.
    return InitShellList() ? 0 : -1;
}

BOOL CKtvPShellList::InitShellList()
{
    if (!g_pShellManager)
        return FALSE;
    // The system image lists belong to the shell, so LVS_SHAREIMAGELISTS keeps the control from
    // destroying them when it goes away.
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    SHFILEINFO info{};
    // With SHGFI_SYSICONINDEX the return value is the system image list handle; the second call
    // asks for the small-icon list.
    auto large = reinterpret_cast<HIMAGELIST>(SHGetFileInfo("/", 0, &info, sizeof info, SHGFI_SYSICONINDEX));
    auto small = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfo("/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (large)
        SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
    if (small)
        SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
    OnSetColumns();
    // The desktop is shown only if nothing was displayed before creation; the temporary list is
    // freed because DisplayFolder keeps its own copy.
    if (!m_psfCurFolder) {
        LPITEMIDLIST desktop = nullptr;
        if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop))) {
            KTVP_SHELLITEMINFO item{nullptr, desktop, nullptr};
            DisplayFolder(&item);
            g_pShellManager->FreeItem(desktop);
        }
    }
    return TRUE;
}

void CKtvPShellList::OnSetColumns()
{
    static const struct {
        const char* title;
        int format;
        int width;
    } kColumns[kColumnCount] = {
        {"Name", LVCFMT_LEFT, 200}, {"Size", LVCFMT_RIGHT, 80}, {"Type", LVCFMT_LEFT, 100},
        {"Date Modified", LVCFMT_LEFT, 120}};
    for (int i = 0; i < kColumnCount; ++i)
        InsertColumn(i, kColumns[i].title, kColumns[i].format, kColumns[i].width);
}

void CKtvPShellList::ReleaseCurrFolder()
{
    // When the shell manager is already gone, the ID list is freed with ILFree instead.
    if (m_psfCurFolder) {
        m_psfCurFolder->Release();
        m_psfCurFolder = nullptr;
    }
    if (m_pidlCurFQ) {
        if (g_pShellManager)
            g_pShellManager->FreeItem(m_pidlCurFQ);
        else
            ILFree(m_pidlCurFQ);
        m_pidlCurFQ = nullptr;
    }
}

HRESULT CKtvPShellList::DisplayFolder(LPKTVP_SHELLITEMINFO pItemInfo)
{
    if (!g_pShellManager)
        return E_FAIL;
    LPSHELLFOLDER folder = nullptr;
    HRESULT hr = E_FAIL;
    // Without a parent folder the item is taken as absolute and bound from the desktop; an ID list
    // no larger than its two-byte terminator is the desktop itself, so the desktop folder is used
    // as it is.
    if (!pItemInfo || !pItemInfo->pParentFolder) {
        LPSHELLFOLDER desktop = nullptr;
        hr = SHGetDesktopFolder(&desktop);
        if (SUCCEEDED(hr) && pItemInfo && pItemInfo->pidlFQ && ILGetSize(pItemInfo->pidlFQ) > sizeof(USHORT)) {
            hr = desktop->BindToObject(pItemInfo->pidlFQ, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
            desktop->Release();
        } else {
            folder = desktop;
        }
    } else {
        // A child item binds through its parent using its relative ID list.
        hr = pItemInfo->pParentFolder->BindToObject(pItemInfo->pidlRel, nullptr, IID_IShellFolder,
                                                    reinterpret_cast<void**>(&folder));
    }
    if (FAILED(hr) || !folder)
        return FAILED(hr) ? hr : E_FAIL;
    // A copy is taken because DisplayFolderList deletes all rows, which frees a row-owned
    // pItemInfo, and then still reads this list; with no absolute list given, the desktop's is
    // used.
    LPITEMIDLIST pidl = pItemInfo && pItemInfo->pidlFQ ? g_pShellManager->CopyItem(pItemInfo->pidlFQ) : nullptr;
    if (!pidl)
        SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidl);
    hr = DisplayFolderList(folder, pidl);
    // DisplayFolderList holds its own reference as the current folder, so this one is dropped.
    folder->Release();
    g_pShellManager->FreeItem(pidl);
    return hr;
}

HRESULT CKtvPShellList::DisplayFolder(LPCTSTR lpszPath)
{
    if (!lpszPath || !*lpszPath)
        return E_INVALIDARG;
    // The created list is passed as absolute with no parent, then freed.
    LPITEMIDLIST pidl = ILCreateFromPath(lpszPath);
    if (!pidl)
        return E_FAIL;
    KTVP_SHELLITEMINFO item{nullptr, pidl, nullptr};
    const HRESULT hr = DisplayFolder(&item);
    ILFree(pidl);
    return hr;
}

HRESULT CKtvPShellList::DisplayParentFolder()
{
    const std::string path = ShellListPathOf(m_pidlCurFQ);
    if (path.empty())
        return E_FAIL;
    // The parent of "/" is the desktop; otherwise the last component is cut: "/home/user" gives
    // "/home", and "/home" has its slash at index 0, giving "/".
    if (path == "/") {
        LPITEMIDLIST desktop = nullptr;
        if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop)))
            return E_FAIL;
        KTVP_SHELLITEMINFO item{nullptr, desktop, nullptr};
        const HRESULT hr = DisplayFolder(&item);
        ILFree(desktop);
        return hr;
    }
    const auto slash = path.find_last_of('/');
    return DisplayFolder(slash == 0 ? "/" : path.substr(0, slash).c_str());
}

HRESULT CKtvPShellList::DisplayFolderList(LPSHELLFOLDER pFolder, LPCITEMIDLIST pidlFQ)
{
    IEnumIDList* items = nullptr;
    // Enumeration comes first, so a folder that cannot be enumerated leaves the current rows and
    // folder untouched.
    HRESULT hr = pFolder->EnumObjects(GetSafeHwnd(), m_nTypes, &items);
    if (FAILED(hr) || !items)
        return FAILED(hr) ? hr : E_FAIL;
    SetRedraw(FALSE);
    // Deleting the rows frees their information through OnDeleteItem before the previous folder is
    // released.
    DeleteAllItems();
    ReleaseCurrFolder();
    m_psfCurFolder = pFolder;
    m_psfCurFolder->AddRef();
    m_pidlCurFQ = g_pShellManager->CopyItem(pidlFQ);

    LPITEMIDLIST pidl = nullptr;
    ULONG fetched = 0;
    int row = 0;
    // Each fetched relative list belongs to KtvPNewChildItemInfo from here on, even when it fails;
    // a failed allocation stops the listing with the rows added so far.
    while (items->Next(1, &pidl, &fetched) == S_OK && fetched == 1) {
        LPKTVP_SHELLITEMINFO info = KtvPNewChildItemInfo(pFolder, pidlFQ, pidl);
        if (!info)
            break;

        SHFILEINFO shell{};
        // SHGFI_PIDL makes the first argument an ID list; one call gives the display name, type
        // name and small system icon index.
        SHGetFileInfo(reinterpret_cast<LPCSTR>(info->pidlFQ), 0, &shell, sizeof shell,
                      SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        const ShellListFacts facts = ShellListFactsOf(info->pidlFQ);
        const int index = InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, row, shell.szDisplayName, 0, 0,
                                     shell.iIcon, reinterpret_cast<LPARAM>(info));
        // A row that fails to insert gets no LVN_DELETEITEM, so its information is freed here and
        // row is not advanced.
        if (index < 0) {
            KtvPFreeShellItemInfo(info);
            continue;
        }
        // Folders get no size; items that stat could not resolve get neither size nor date.
        if (facts.known) {
            if (!facts.folder)
                SetItemText(index, kColumnSize, ShellListSizeText(facts.size).c_str());
            SetItemText(index, kColumnModified, ShellListDateText(facts.modified).c_str());
        }
        SetItemText(index, kColumnType, shell.szTypeName);
        ++row;
        // Ownership has passed to info, so the local pointer is cleared before the next fetch.
        pidl = nullptr;
    }
    items->Release();
    SetRedraw(TRUE);
    Invalidate();
    return S_OK;
}

BOOL CKtvPShellList::GetCurrentFolder(CString& strPath) const
{
    const std::string path = ShellListPathOf(m_pidlCurFQ);
    strPath = path.c_str();
    return !path.empty();
}

BOOL CKtvPShellList::GetItemPath(CString& strPath, int iItem) const
{
    LPKTVP_SHELLITEMINFO info = iItem >= 0 ? ShellListInfoOf(*this, iItem) : nullptr;
    const std::string path = info ? ShellListPathOf(info->pidlFQ) : std::string();
    strPath = path.c_str();
    return !path.empty();
}

int CKtvPShellList::OnCompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn)
{
    auto* left = reinterpret_cast<LPKTVP_SHELLITEMINFO>(lParam1);
    auto* right = reinterpret_cast<LPKTVP_SHELLITEMINFO>(lParam2);
    if (!left || !right || !m_psfCurFolder)
        return 0;
    // Column 0 of CompareIDs compares by name; the order is in the low 16 bits of the HRESULT, and
    // the cast to short keeps its sign.
    const HRESULT byName = m_psfCurFolder->CompareIDs(0, left->pidlRel, right->pidlRel);
    const int nameOrder = SUCCEEDED(byName) ? short(HRESULT_CODE(byName)) : 0;
    // The Type column sorts in name order, not by type text.
    if (iColumn == kColumnName || iColumn == kColumnType)
        return nameOrder;
    const ShellListFacts a = ShellListFactsOf(left->pidlFQ);
    const ShellListFacts b = ShellListFactsOf(right->pidlFQ);
    // For size and date, folders come before files whatever their values, then smaller or older
    // first, and ties fall back to name order.
    if (a.folder != b.folder)
        return a.folder ? -1 : 1;
    const long long va = iColumn == kColumnSize ? a.size : (long long)a.modified;
    const long long vb = iColumn == kColumnSize ? b.size : (long long)b.modified;
    if (va != vb)
        return va < vb ? -1 : 1;
    return nameOrder;
}

void CKtvPShellList::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* notify = reinterpret_cast<LPNMLISTVIEW>(pNMHDR);
    // Every row's lParam is its KTVP_SHELLITEMINFO, freed here whether the row goes alone, through
    // DeleteAllItems or at destruction.
    KtvPFreeShellItemInfo(reinterpret_cast<LPKTVP_SHELLITEMINFO>(notify->lParam));
    *pResult = 0;
}

void CKtvPShellList::OnDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Acts on the focused item rather than on the click position.
    const int item = GetNextItem(-1, LVNI_FOCUSED);
    if (item >= 0)
        DoDefault(item);
}

void CKtvPShellList::ShowFolderOnItsOwn(LPKTVP_SHELLITEMINFO pItemInfo)
{
    // The item belongs to the list being emptied: keep its absolute list.
    LPITEMIDLIST pidl = g_pShellManager->CopyItem(pItemInfo->pidlFQ);
    KTVP_SHELLITEMINFO item{nullptr, pidl, nullptr};
    if (SUCCEEDED(DisplayFolder(&item))) {
        // The tree's SelectPath sets its m_bNoNotify, so the tree does not send the list back into
        // DisplayFolder.
        if (CKtvPShellTree* tree = GetRelatedTree())
            tree->SelectPath(pidl);
        // Posted to the parent after the list moved to another folder on its own.
        KtvRegisterLibraryMessages();
        if (CWnd* parent = GetParent())
            parent->PostMessage(KTVPM_CHANGE_CURRENT_FOLDER, 0, 0);
    }
    // Freed whether or not display succeeded, since DisplayFolder keeps its own copy.
    g_pShellManager->FreeItem(pidl);
}

void CKtvPShellList::DoDefault(int iItem)
{
    LPKTVP_SHELLITEMINFO info = ShellListInfoOf(*this, iItem);
    // Attributes and menus come through the parent folder, so rows without one are ignored.
    if (!info || !info->pParentFolder)
        return;
    // GetAttributesOf reads the preset mask as the attributes asked for and overwrites it with the
    // answer.
    SFGAOF attributes = SFGAO_FOLDER;
    LPCITEMIDLIST asked[] = {info->pidlRel};
    if (FAILED(info->pParentFolder->GetAttributesOf(1, asked, &attributes)))
        return;
    // Folders open inside this list; anything else gets the shell's "open" verb, owned by the
    // parent window.
    if (attributes & SFGAO_FOLDER) {
        ShowFolderOnItsOwn(info);
        return;
    }
    IContextMenu* menu = nullptr;
    if (FAILED(info->pParentFolder->GetUIObjectOf(GetSafeHwnd(), 1, asked, IID_IContextMenu, nullptr,
                                                  reinterpret_cast<void**>(&menu))))
        return;
    CWaitCursor wait;
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.hwnd = ::GetParent(GetSafeHwnd());
    invoke.lpVerb = "open";
    invoke.nShow = SW_SHOWNORMAL;
    menu->InvokeCommand(&invoke);
    menu->Release();
}

void CKtvPShellList::OnContextMenu(CWnd*, CPoint point)
{
    // The pointer is static, so a menu already tracked by any list blocks a nested request.
    if (s_pContextMenu2)
        return;
    if (!m_bContextMenu) {
        Default();
        return;
    }
    if (!m_psfCurFolder)
        return;
    std::vector<int> chosen;
    // (-1,-1) means the menu was asked for from the keyboard, so all selected rows are used; a
    // mouse request needs a row under the point, which goes first, followed by the other selected
    // rows.
    if (point.x == -1 && point.y == -1) {
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            chosen.push_back(i);
    } else {
        CPoint client = point;
        ScreenToClient(&client);
        UINT flags = 0;
        const int hit = HitTest(client, &flags);
        if (hit < 0 || !(flags & LVHT_ONITEM))
            return;
        chosen.push_back(hit);
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            if (i != hit)
                chosen.push_back(i);
    }
    if (chosen.empty())
        return;
    // Holds only borrowed pointers to the rows' relative lists, so just the array itself is freed
    // at the end.
    auto* lists = static_cast<LPCITEMIDLIST*>(g_pShellManager->m_pMalloc->Alloc(chosen.size() * sizeof(LPCITEMIDLIST)));
    if (!lists)
        return;
    UINT count = 0;
    // Rows without item information are skipped, so count can be smaller than chosen.size().
    for (int i : chosen)
        if (LPKTVP_SHELLITEMINFO info = ShellListInfoOf(*this, i))
            lists[count++] = info->pidlRel;
    IContextMenu* menu = nullptr;
    if (count && SUCCEEDED(m_psfCurFolder->GetUIObjectOf(GetSafeHwnd(), count, lists, IID_IContextMenu, nullptr,
                                                          reinterpret_cast<void**>(&menu)))) {
        HWND self = GetSafeHwnd();
        // The callback runs only if a command was chosen and the window still exists after the
        // modal menu loop.
        KtvPTrackShellContextMenu(menu, self, point, s_pContextMenu2, [&](int command, HMENU popup) {
            // The default command on one folder opens it here rather than on its own.
            if (count == 1 && UINT(command) == GetMenuDefaultItem(popup, FALSE, 0)) {
                SFGAOF attributes = SFGAO_FOLDER;
                LPCITEMIDLIST one[] = {lists[0]};
                // Any other choice, or a failed attribute query, falls through to invoking the
                // chosen shell command.
                if (SUCCEEDED(m_psfCurFolder->GetAttributesOf(1, one, &attributes)) && (attributes & SFGAO_FOLDER)) {
                    ShowFolderOnItsOwn(ShellListInfoOf(*this, chosen.front()));
                    return;
                }
            }
            KtvPInvokeShellCommand(menu, ::GetParent(self), command);
        });
        menu->Release();
    }
    g_pShellManager->m_pMalloc->Free(lists);
}

LRESULT CKtvPShellList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // While a menu is tracked, owner-draw and popup-init messages go to the shell menu so its
    // items draw, and are not passed on.
    if (KtvPForwardShellMenuMessage(s_pContextMenu2, message, wParam, lParam))
        return 0;
    return CKtvPListCtrl::WindowProc(message, wParam, lParam);
}

void CKtvPShellList::OnDestroy()
{
    // Clearing the tree's link stops it reaching this list; rows are deleted while the window
    // exists so OnDeleteItem frees their information.
    if (CKtvPShellTree* tree = GetRelatedTree())
        tree->m_hwndRelatedList = nullptr;
    DeleteAllItems();
    ReleaseCurrFolder();
    CKtvPListCtrl::OnDestroy();
}

CKtvPShellTree* CKtvPShellList::GetRelatedTree() const
{
    // A stale handle, or a window not attached as a permanent CKtvPShellTree, gives null.
    if (!m_hwndRelatedTree || !::IsWindow(m_hwndRelatedTree))
        return nullptr;
    return DYNAMIC_DOWNCAST(CKtvPShellTree, CWnd::FromHandlePermanent(m_hwndRelatedTree));
}
