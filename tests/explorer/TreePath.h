// Walks the object tree down a path of item texts, filling each node on the
// way as a click does; the last node, or null where a text is not found.
#pragma once

#include <vector>

#include "explorer/ObjectBrowseTreeCtrl.h"

inline HTREEITEM FillTreePath(CObjectBrowseTreeCtrl& tree, const std::vector<const char*>& path)
{
    HTREEITEM hItem = tree.GetRootItem();
    for (const char* text : path) {
        HTREEITEM hChild = tree.GetChildItem(hItem);
        while (hChild != nullptr && tree.GetItemText(hChild) != text)
            hChild = tree.GetNextSiblingItem(hChild);
        hItem = hChild;
        if (hItem == nullptr)
            return nullptr;
        tree.OnExpandItem(hItem);
    }
    return hItem;
}
