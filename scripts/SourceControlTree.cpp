#include "scripts/SourceControlTree.h"

#include <algorithm>
#include <filesystem>

#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace sourcecontrol {

namespace {

constexpr UINT kTreeBitmap = 625;
constexpr int kCheckImageSize = 16;

// State images: 0 none, 1 a clear box, 2 a checked one.
BOOL MakeCheckImages(CImageList& images)
{
    if (!images.Create(kCheckImageSize, kCheckImageSize, ILC_COLOR24 | ILC_MASK, 3, 0))
        return FALSE;
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    for (int i = 0; i < 3; i++) {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, kCheckImageSize, kCheckImageSize);
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* pOld = memory.SelectObject(&bitmap);
        CRect box(0, 0, kCheckImageSize, kCheckImageSize);
        memory.FillSolidRect(box, RGB(255, 0, 255));
        if (i > 0) {
            box.DeflateRect(2, 2);
            memory.DrawFrameControl(box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (i == 2 ? DFCS_CHECKED : 0));
        }
        memory.SelectObject(pOld);
        images.Add(&bitmap, RGB(255, 0, 255));
    }
    ::ReleaseDC(nullptr, screen.Detach());
    return TRUE;
}

}  // namespace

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

BEGIN_MESSAGE_MAP(CFileTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BOOL CFileTree::Attach(CWnd* pDialog, UINT nID, BOOL bCheckBoxes)
{
    if (!SubclassDlgItem(nID, pDialog))
        return FALSE;
    m_bCheckBoxes = bCheckBoxes;
    if (m_Images.Create(kTreeBitmap, 16, 1, RGB(255, 0, 0)))
        SetImageList(&m_Images, TVSIL_NORMAL);
    if (bCheckBoxes && MakeCheckImages(m_CheckImages))
        SetImageList(&m_CheckImages, TVSIL_STATE);
    return TRUE;
}

void CFileTree::Fill(const Settings& settings, BOOL bFiles)
{
    DeleteAllItems();
    m_Files.clear();
    const HTREEITEM hRoot = InsertItem("$/", kProjectImage, kOpenProjectImage);
    if (m_bCheckBoxes)
        SetItemState(hRoot, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    const std::vector<std::string> changed = bFiles ? ChangedFiles(settings) : std::vector<std::string>{};
    AddFolder(std::string(settings.folder), "", hRoot, changed, bFiles);
    Expand(hRoot, TVE_EXPAND);
}

void CFileTree::AddFolder(const std::string& folder, const std::string& relative, HTREEITEM hParent,
                          const std::vector<std::string>& changed, BOOL bFiles)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        // Projects first, each kind by name.
        const bool aDir = a.is_directory(), bDir = b.is_directory();
        return aDir != bDir ? aDir : a.path().filename() < b.path().filename();
    });
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The tool's own folder is not a project.
        if (name.empty() || name[0] == '.')
            continue;
        const std::string path = relative.empty() ? name : relative + "/" + name;
        const BOOL bFolder = entry.is_directory();
        if (!bFolder && !bFiles)
            continue;
        const int nImage = bFolder ? kProjectImage
                           : std::find(changed.begin(), changed.end(), path) != changed.end() ? kCheckedOutImage
                                                                                              : kFileImage;
        const HTREEITEM hNode = InsertItem(name.c_str(), nImage, bFolder ? kOpenProjectImage : nImage, hParent);
        if (m_bCheckBoxes)
            SetItemState(hNode, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
        if (bFolder) {
            AddFolder(entry.path().string(), path, hNode, changed, bFiles);
            Expand(hNode, TVE_EXPAND);
        } else {
            m_Files[hNode] = path;
        }
    }
}

BOOL CFileTree::IsChecked(HTREEITEM hNode) const
{
    return (GetItemState(hNode, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

void CFileTree::SetChecked(HTREEITEM hNode, BOOL bChecked)
{
    if (hNode == nullptr)
        return;
    SetItemState(hNode, INDEXTOSTATEIMAGEMASK(bChecked ? 2 : 1), TVIS_STATEIMAGEMASK);
    for (HTREEITEM hChild = GetChildItem(hNode); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
        SetChecked(hChild, bChecked);
}

void CFileTree::CheckAll(BOOL bChecked)
{
    for (HTREEITEM hTop = GetRootItem(); hTop != nullptr; hTop = GetNextSiblingItem(hTop)) {
        Expand(hTop, TVE_EXPAND);
        SetChecked(hTop, bChecked);
    }
}

std::vector<std::string> CFileTree::CheckedFiles() const
{
    std::vector<std::string> files;
    // Walk in tree order: parents before children, siblings in order.
    std::vector<HTREEITEM> stack;
    for (HTREEITEM hTop = GetRootItem(); hTop != nullptr; hTop = GetNextSiblingItem(hTop))
        stack.insert(stack.begin(), hTop);
    while (!stack.empty()) {
        const HTREEITEM hNode = stack.back();
        stack.pop_back();
        const auto file = m_Files.find(hNode);
        if (file != m_Files.end() && IsChecked(hNode))
            files.push_back(file->second);
        std::vector<HTREEITEM> children;
        for (HTREEITEM hChild = GetChildItem(hNode); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
            children.push_back(hChild);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return files;
}

std::string CFileTree::SelectedFile() const
{
    const auto file = m_Files.find(GetSelectedItem());
    return file != m_Files.end() ? file->second : std::string();
}

HTREEITEM CFileTree::FindFile(const std::string& relativePath) const
{
    for (const auto& [hNode, path] : m_Files)
        if (path == relativePath)
            return hNode;
    return nullptr;
}

void CFileTree::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT flags = 0;
    const HTREEITEM hNode = HitTest(point, &flags);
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
    const BOOL bSelect = caption != "Deselect All";
    tree.CheckAll(bSelect);
    pButton->SetWindowText(bSelect ? "Deselect All" : "Select All");
}

}  // namespace sourcecontrol
