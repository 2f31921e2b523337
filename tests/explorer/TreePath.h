// Walks the object tree down a path of item texts: finding the nodes as they
// are, filling each node on the way as a click does, or clicking each one as
// a user opens them. Each gives the last node, or null where a text is not
// found.
#pragma once

#include <vector>

#include "explorer/ObjectBrowseTreeCtrl.h"

// The node's child with the text, or null (also for a null node).
inline HTREEITEM TreeChildNamed(CObjectBrowseTreeCtrl& tree, HTREEITEM hItem, const char* text)
{
    HTREEITEM hChild = hItem != nullptr ? tree.GetChildItem(hItem) : nullptr;
    while (hChild != nullptr && tree.GetItemText(hChild) != text)
        hChild = tree.GetNextSiblingItem(hChild);
    return hChild;
}

inline HTREEITEM FindTreePath(CObjectBrowseTreeCtrl& tree, const std::vector<const char*>& path)
{
    HTREEITEM hItem = tree.GetRootItem();
    for (const char* text : path)
        hItem = TreeChildNamed(tree, hItem, text);
    return hItem;
}

inline HTREEITEM FillTreePath(CObjectBrowseTreeCtrl& tree, const std::vector<const char*>& path)
{
    HTREEITEM hItem = tree.GetRootItem();
    for (const char* text : path) {
        hItem = TreeChildNamed(tree, hItem, text);
        if (hItem == nullptr)
            return nullptr;
        tree.OnExpandItem(hItem);
    }
    return hItem;
}

// click(hItem) clicks a node the way the fixture does.
template <class ClickFn>
HTREEITEM OpenTreePath(CObjectBrowseTreeCtrl& tree, const std::vector<const char*>& path, ClickFn&& click)
{
    std::vector<const char*> steps;
    HTREEITEM hItem = nullptr;
    for (const char* text : path) {
        steps.push_back(text);
        hItem = FindTreePath(tree, steps);
        if (hItem == nullptr)
            return nullptr;
        click(hItem);
    }
    return hItem;
}
