/*
 * Saves a tree control's view as node texts rather than handles, so it survives a refill: Read
 * walks the expanded nodes depth-first and records each as its texts from the root, plus the
 * selected and first visible node; Restore finds each path again and reapplies it; Rename updates
 * stored paths when a node's text changes in between.
 */
#include "explorer/ObjectTreePlace.h"

#include <algorithm>

#include <functional>

#include "platform/mfc/CTreeCtrl.h"

CObjectTreePlace CObjectTreePlace::Read(const CTreeCtrl& tree)
{
    CObjectTreePlace place;
    // Parents come before their children, so Restore opens them in order.
    const std::function<void(HTREEITEM)> walk = [&](HTREEITEM hItem) {
        // Only expanded nodes are descended into, so nothing below a collapsed node is recorded.
        for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
            if ((tree.GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) == 0)
                continue;
            place.m_Expanded.push_back(PathOf(tree, hItem));
            walk(tree.GetChildItem(hItem));
        }
    };
    walk(tree.GetRootItem());
    // With no selection the handle is null and PathOf yields an empty path, which Find turns back
    // into null, so Restore skips it.
    place.m_Selected = PathOf(tree, tree.GetSelectedItem());
    place.m_FirstVisible = PathOf(tree, tree.GetFirstVisibleItem());
    return place;
}

void CObjectTreePlace::Restore(CTreeCtrl& tree) const
{
    for (const Path& path : m_Expanded)
        if (HTREEITEM hItem = Find(tree, path))
            tree.Expand(hItem, TVE_EXPAND);
    if (HTREEITEM hSelected = Find(tree, m_Selected))
        tree.SelectItem(hSelected);
    if (HTREEITEM hFirst = Find(tree, m_FirstVisible))
        tree.SelectSetFirstVisible(hFirst);
}

void CObjectTreePlace::Rename(const std::vector<CString>& from, const CString& to)
{
    auto rename = [&](Path& path) {
        // Only paths at or below the renamed node match: renaming {A,B} to C turns {A,B,X} into
        // {A,C,X} and leaves {A} alone.
        if (path.size() >= from.size() && std::equal(from.begin(), from.end(), path.begin()))
            path[from.size() - 1] = to;
    };
    for (Path& path : m_Expanded)
        rename(path);
    rename(m_Selected);
    rename(m_FirstVisible);
}

CObjectTreePlace::Path CObjectTreePlace::PathOf(const CTreeCtrl& tree, HTREEITEM hItem)
{
    Path path;
    for (; hItem != nullptr; hItem = tree.GetParentItem(hItem))
        path.insert(path.begin(), tree.GetItemText(hItem));
    return path;
}

HTREEITEM CObjectTreePlace::Find(const CTreeCtrl& tree, const Path& path)
{
    HTREEITEM hLevel = tree.GetRootItem();
    HTREEITEM hFound = nullptr;
    for (const CString& text : path) {
        hFound = nullptr;
        for (HTREEITEM hItem = hLevel; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem))
            if (tree.GetItemText(hItem) == text) {
                hFound = hItem;
                break;
            }
        if (hFound == nullptr)
            return nullptr;
        hLevel = tree.GetChildItem(hFound);
    }
    return hFound;
}
