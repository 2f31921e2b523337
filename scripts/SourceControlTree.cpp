/*
 * Fills a tree control from the working folder only as far as the user opens it. The root "$/" and
 * each project are given an expand button and recorded in m_Unread with their path relative to the
 * working folder. ReadProject lists such a folder through ListFolder, projects before files, and
 * records each file node in m_Files. Check boxes are state images 1 (clear) and 2 (ticked), and a
 * tick spreads to every line already read below. CheckedFiles walks the tree; for a ticked project
 * that was never opened, it reads the files from disk within a budget.
 */
#include "scripts/SourceControlTree.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace sourcecontrol {

namespace {

// Bitmap resource of the node images, 16 pixels per image, with red as the see-through colour (see
// Attach).
constexpr UINT kTreeBitmap = 625;
constexpr int kCheckImageSize = 16;

// State images: 0 none, 1 a clear box, 2 a checked one.
BOOL MakeCheckImages(CImageList& images)
{
    // Three 16x16 images with a mask; the magenta fill becomes the masked colour when each image
    // is added.
    if (!images.Create(kCheckImageSize, kCheckImageSize, ILC_COLOR24 | ILC_MASK, 3, 0))
        return FALSE;
    // The bitmaps are made compatible with the screen; this DC is given back once all three are
    // drawn.
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    for (int i = 0; i < 3; i++) {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, kCheckImageSize, kCheckImageSize);
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* pOld = memory.SelectObject(&bitmap);
        CRect box(0, 0, kCheckImageSize, kCheckImageSize);
        // Image 0 stays all magenta, so it draws nothing; state 0 means a line without a box.
        memory.FillSolidRect(box, RGB(255, 0, 255));
        if (i > 0) {
            // The box is drawn 12x12, leaving a 2-pixel margin on each side.
            box.DeflateRect(2, 2);
            memory.DrawFrameControl(box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (i == 2 ? DFCS_CHECKED : 0));
        }
        memory.SelectObject(pOld);
        images.Add(&bitmap, RGB(255, 0, 255));
    }
    ::ReleaseDC(nullptr, screen.Detach());
    return TRUE;
}

// Adds the files of the folder and of its projects, relative to the working
// folder, in tree order while `budget` files and folders last; false once it
// ran out before the end.
bool AddFilesBelow(const std::string& workingFolder, const std::string& relative, std::vector<std::string>& files,
                   size_t& budget)
{
    // The listing itself is cut at `budget`; anything cut shows up in `omitted` and makes the
    // result false at the end.
    const FolderListing listing =
        ListFolder(relative.empty() ? workingFolder : workingFolder + "/" + relative, true, budget);
    for (const FolderListing::Entry& entry : listing.entries) {
        // Files and folders both use up the budget, and a subfolder gets only what is left.
        // Example: budget 2 with files x, y, z gives x and y, then false, since one entry was
        // omitted.
        if (budget == 0)
            return false;
        budget--;
        const std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
        if (!entry.folder)
            files.push_back(path);
        else if (!AddFilesBelow(workingFolder, path, files, budget))
            return false;
    }
    return listing.omitted == 0;
}

}  // namespace

// Example: node "b" under "a" under "$/" gives labels b, a, $/; the "$/" is dropped and the result
// is "$/a/b". The root node alone gives "$/".
CString NodeProjectPath(const CTreeCtrl& tree, HTREEITEM hNode)
{
    std::vector<CString> labels;
    for (HTREEITEM h = hNode; h != nullptr; h = tree.GetParentItem(h))
        labels.push_back(tree.GetItemText(h));
    // The top node is the root "$/" in the dialogs' trees, a project in the wizard's.
    if (!labels.empty() && labels.back() == "$/")
        labels.pop_back();
    CString path = "$/";
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
        if (it != labels.rbegin())
            path += "/";
        path += *it;
    }
    return path;
}

FolderListing ListFolder(const std::string& folder, bool bFiles, size_t limit)
{
    namespace fs = std::filesystem;
    FolderListing listing;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // Reading stops at the first error; what was read before it is kept, and the message goes to
    // `error`.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::string name = entry.path().filename().string();
        // The tool's own folder is not a project.
        if (name.empty() || name[0] == '.')
            continue;
        // A link is listed as what the tool keeps of it, a file: following
        // one can lead back up the tree for ever.
        std::error_code statusError;
        // An entry whose status cannot be read counts as neither link nor folder, so it is listed
        // as a file.
        const bool bFolder = !entry.is_symlink(statusError) && entry.is_directory(statusError);
        if (!bFolder && !bFiles)
            continue;
        listing.entries.push_back({std::move(name), bFolder});
    }
    if (error)
        listing.error = error.message();
    // Projects first, each kind by name as a person reads it (letter case
    // aside, then as written); the first ones up to the limit.
    const auto order = [](const FolderListing::Entry& a, const FolderListing::Entry& b) {
        // Folders come before files.
        if (a.folder != b.folder)
            return a.folder;
        const int folded = strcasecmp(a.name.c_str(), b.name.c_str());
        // Example: "a" comes before "B" because case is ignored; "B" comes before "b" because it
        // is the smaller byte.
        return folded != 0 ? folded < 0 : a.name < b.name;
    };
    // Example: 10 entries with limit 4 keep the first 4 in order and set omitted to 6.
    if (listing.entries.size() > limit) {
        listing.omitted = listing.entries.size() - limit;
        std::partial_sort(listing.entries.begin(), listing.entries.begin() + static_cast<std::ptrdiff_t>(limit),
                          listing.entries.end(), order);
        listing.entries.resize(limit);
    } else {
        std::sort(listing.entries.begin(), listing.entries.end(), order);
    }
    return listing;
}

BEGIN_MESSAGE_MAP(CFileTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
END_MESSAGE_MAP()

BOOL CFileTree::Attach(CWnd* pDialog, UINT nID, BOOL bCheckBoxes)
{
    // Takes over the dialog's existing control. When an image list cannot be made, the tree works
    // without it.
    if (!SubclassDlgItem(nID, pDialog))
        return FALSE;
    m_bCheckBoxes = bCheckBoxes;
    if (m_Images.Create(kTreeBitmap, 16, 1, RGB(255, 0, 0)))
        SetImageList(&m_Images, TVSIL_NORMAL);
    if (bCheckBoxes && MakeCheckImages(m_CheckImages))
        SetImageList(&m_CheckImages, TVSIL_STATE);
    return TRUE;
}

// Without check boxes a node keeps state image 0, which SetChecked treats as a line without a box.
HTREEITEM CFileTree::AddNode(HTREEITEM hParent, const std::string& label, int nImage, int nSelectedImage,
                             BOOL bChecked)
{
    const HTREEITEM hNode = InsertItem(label.c_str(), nImage, nSelectedImage, hParent);
    if (m_bCheckBoxes && hNode != nullptr)
        SetItemState(hNode, INDEXTOSTATEIMAGEMASK(bChecked ? 2 : 1), TVIS_STATEIMAGEMASK);
    return hNode;
}

// Every map is cleared because the old node handles stop being valid once all items are deleted.
void CFileTree::Fill(const Settings& settings, BOOL bFiles, BOOL bReadChanges)
{
    DeleteAllItems();
    m_Files.clear();
    m_Unread.clear();
    m_Partial.clear();
    m_bFiles = bFiles;
    m_strFolder = std::string(settings.folder);
    // Changed files are read only when files are shown and the caller asks; otherwise no file is
    // marked as changed.
    m_Changed = bFiles && bReadChanges ? ChangedFiles(settings) : std::vector<std::string>{};
    const HTREEITEM hRoot = AddNode(TVI_ROOT, "$/", kProjectImage, kOpenProjectImage, FALSE);
    // cChildren = 1 gives the root an expand button before any of its children exist.
    TVITEM item{};
    item.hItem = hRoot;
    item.mask = TVIF_CHILDREN;
    item.cChildren = 1;
    SetItem(&item);
    // An empty relative path stands for the working folder itself.
    m_Unread[hRoot] = "";
    Expand(hRoot, TVE_EXPAND);
}

// Redraws only the file nodes already read; files read later take their image from m_Changed in
// ReadProject.
void CFileTree::SetChanged(std::vector<std::string> changed)
{
    m_Changed = std::move(changed);
    for (const auto& [hNode, path] : m_Files) {
        const bool bChanged = std::find(m_Changed.begin(), m_Changed.end(), path) != m_Changed.end();
        const int nImage = bChanged ? kCheckedOutImage : kFileImage;
        SetItemImage(hNode, nImage, nImage);
    }
}

// Opens the root's projects that are still unread; projects already read are left as they are.
void CFileTree::OpenFirstProjects()
{
    const HTREEITEM hRoot = GetRootItem();
    if (hRoot == nullptr)
        return;
    for (HTREEITEM hChild = GetChildItem(hRoot); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
        if (m_Unread.count(hChild) != 0)
            Expand(hChild, TVE_EXPAND);
}

void CFileTree::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pNotify = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    // Only expanding reads. Each node is read at most once, because ReadProject removes it from
    // m_Unread.
    if ((pNotify->action & TVE_EXPAND) != 0)
        ReadProject(pNotify->itemNew.hItem);
}

void CFileTree::ReadProject(HTREEITEM hNode)
{
    const auto unread = m_Unread.find(hNode);
    if (unread == m_Unread.end())
        return;
    const std::string relative = unread->second;
    // The node is erased before reading, so a second expand cannot add its children twice.
    m_Unread.erase(unread);
    const std::string folder = relative.empty() ? m_strFolder : m_strFolder + "/" + relative;
    const FolderListing listing = ListFolder(folder, m_bFiles != FALSE);
    // What is read below a ticked project comes ticked.
    const BOOL bChecked = m_bCheckBoxes && IsChecked(hNode);
    for (const FolderListing::Entry& entry : listing.entries) {
        const std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
        const bool bChanged = std::find(m_Changed.begin(), m_Changed.end(), path) != m_Changed.end();
        // Folders always show the project image; a file shows the checked-out image when its path
        // is in m_Changed.
        const int nImage = entry.folder ? kProjectImage : bChanged ? kCheckedOutImage : kFileImage;
        const HTREEITEM hChild =
            AddNode(hNode, entry.name, nImage, entry.folder ? kOpenProjectImage : nImage, bChecked);
        if (hChild == nullptr)
            continue;
        // A subfolder gets a placeholder expand button and its relative path, so that it is read
        // when opened.
        if (entry.folder) {
            TVITEM item{};
            item.hItem = hChild;
            item.mask = TVIF_CHILDREN;
            item.cChildren = 1;
            SetItem(&item);
            m_Unread[hChild] = path;
        } else {
            m_Files[hChild] = path;
        }
    }
    // Lines that are no project nor file carry no box.
    if (listing.omitted > 0) {
        // Marks the project as shown only in part; CheckedFiles then reports too many when it is
        // ticked.
        m_Partial.insert(hNode);
        // Inserted without AddNode, so this line has state 0 and no box.
        InsertItem(("(" + std::to_string(listing.omitted) + " more not shown)").c_str(), -1, -1, hNode);
    }
    if (!listing.error.empty())
        InsertItem(("Cannot be read: " + listing.error).c_str(), -1, -1, hNode);
    // An empty project loses its expand button.
    if (GetChildItem(hNode) == nullptr) {
        TVITEM item{};
        item.hItem = hNode;
        item.mask = TVIF_CHILDREN;
        item.cChildren = 0;
        SetItem(&item);
    }
}

BOOL CFileTree::IsChecked(HTREEITEM hNode) const
{
    // Only the state-image bits are compared; index 2 is the ticked box.
    return (GetItemState(hNode, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

void CFileTree::SetChecked(HTREEITEM hNode, BOOL bChecked)
{
    // Lines without a box (a folder's error) are no project nor file.
    if (hNode == nullptr || GetItemState(hNode, TVIS_STATEIMAGEMASK) == 0)
        return;
    // Projects not yet read have no children here; ReadProject ticks their lines when they are
    // read later.
    SetItemState(hNode, INDEXTOSTATEIMAGEMASK(bChecked ? 2 : 1), TVIS_STATEIMAGEMASK);
    for (HTREEITEM hChild = GetChildItem(hNode); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
        SetChecked(hChild, bChecked);
}

void CFileTree::CheckAll(BOOL bChecked)
{
    for (HTREEITEM hTop = GetRootItem(); hTop != nullptr; hTop = GetNextSiblingItem(hTop)) {
        // Expanding reads each top node's first level before ticking, so those lines take the
        // tick. Deeper unread projects are resolved from disk by CheckedFiles.
        Expand(hTop, TVE_EXPAND);
        SetChecked(hTop, bChecked);
    }
}

CheckedFileList CFileTree::CheckedFiles(size_t limit) const
{
    CheckedFileList checked;
    size_t budget = limit;
    // Walk in tree order: parents before children, siblings in order.
    std::vector<HTREEITEM> stack;
    // Each top node is inserted at the front, so the first one is popped first.
    for (HTREEITEM hTop = GetRootItem(); hTop != nullptr; hTop = GetNextSiblingItem(hTop))
        stack.insert(stack.begin(), hTop);
    while (!stack.empty()) {
        const HTREEITEM hNode = stack.back();
        stack.pop_back();
        const bool bTicked = IsChecked(hNode) != FALSE;
        const auto file = m_Files.find(hNode);
        if (file != m_Files.end() && bTicked) {
            if (budget == 0) {
                checked.bTooMany = true;
                break;
            }
            // Here only ticked files use up the budget, but AddFilesBelow also counts the folders
            // it passes.
            budget--;
            checked.files.push_back(file->second);
        }
        // A ticked project not opened yet holds every file below it; one
        // whose listing was cut holds more than the tree shows.
        const auto unread = m_Unread.find(hNode);
        // Unticked nodes always go on to their children, since a child may be ticked on its own. A
        // ticked unread project has no real children, so the files read from disk are not counted
        // twice.
        const bool bAllRead =
            !bTicked || (m_Partial.count(hNode) == 0 &&
                         (unread == m_Unread.end() || AddFilesBelow(m_strFolder, unread->second, checked.files, budget)));
        if (!bAllRead) {
            checked.bTooMany = true;
            break;
        }
        std::vector<HTREEITEM> children;
        for (HTREEITEM hChild = GetChildItem(hNode); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
            children.push_back(hChild);
        // Children are pushed in reverse. Example: root with A and B gives a stack of B, A, so A
        // is visited next.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return checked;
}

std::string CFileTree::SelectedFile() const
{
    // A selected project, info line or nothing gives an empty string.
    const auto file = m_Files.find(GetSelectedItem());
    return file != m_Files.end() ? file->second : std::string();
}

// Follows the path one label at a time, reading each level on the way. Example: "a/b.txt" finds
// "a" under the root, reads it, then finds "b.txt". Labels match case-sensitively; a missing part
// or a final project gives nullptr.
HTREEITEM CFileTree::ShowFile(const std::string& relativePath)
{
    HTREEITEM hNode = GetRootItem();
    size_t start = 0;
    while (hNode != nullptr) {
        // Read explicitly so the children exist before the search; it does nothing when the node
        // was already read.
        ReadProject(hNode);
        Expand(hNode, TVE_EXPAND);
        const size_t slash = relativePath.find('/', start);
        const std::string label =
            relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        HTREEITEM hChild = GetChildItem(hNode);
        while (hChild != nullptr && std::string(GetItemText(hChild)) != label)
            hChild = GetNextSiblingItem(hChild);
        if (slash == std::string::npos)
            return hChild != nullptr && m_Files.count(hChild) != 0 ? hChild : nullptr;
        hNode = hChild;
        start = slash + 1;
    }
    return nullptr;
}

void CFileTree::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT flags = 0;
    const HTREEITEM hNode = HitTest(point, &flags);
    // A click on the box toggles it without selecting the line; any other click is handled as
    // usual.
    if (m_bCheckBoxes && hNode != nullptr && (flags & TVHT_ONITEMSTATEICON)) {
        SetChecked(hNode, !IsChecked(hNode));
        return;
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CFileTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const HTREEITEM hNode = GetSelectedItem();
    if (m_bCheckBoxes && nChar == VK_SPACE && hNode != nullptr) {
        SetChecked(hNode, !IsChecked(hNode));
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void ToggleSelectAll(CWnd* pButton, CFileTree& tree)
{
    if (pButton == nullptr)
        return;
    CString caption;
    pButton->GetWindowText(caption);
    // The button's caption holds the state: any caption other than "Deselect All" means select.
    const BOOL bSelect = caption != "Deselect All";
    tree.CheckAll(bSelect);
    pButton->SetWindowText(bSelect ? "Deselect All" : "Select All");
}

}  // namespace sourcecontrol
