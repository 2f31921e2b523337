// Where the user was in the object tree: the nodes open, the one selected and
// the first one in view, each kept as the texts from the root down, so that
// the place can be found again in a tree filled anew for the same server.
#pragma once

#include <vector>

#include "platform/mfc/CString.h"

class CTreeCtrl;

class CObjectTreePlace {
public:
    // Reads the place from the tree as it is now.
    static CObjectTreePlace Read(const CTreeCtrl& tree);
    // Opens again the nodes that were open, in order from the root (each is
    // filled as a user's opening fills it), selects the node that was
    // selected and scrolls the first one back into view; nodes the tree no
    // longer has are passed over.
    void Restore(CTreeCtrl& tree) const;

    // A node that is now called otherwise: the place names it so, at the
    // depth of the path given (its texts from the root down, the old name last).
    void Rename(const std::vector<CString>& from, const CString& to);

    BOOL IsEmpty() const { return m_Expanded.empty() && m_Selected.empty(); }

private:
    using Path = std::vector<CString>;
    static Path PathOf(const CTreeCtrl& tree, HTREEITEM hItem);
    static HTREEITEM Find(const CTreeCtrl& tree, const Path& path);

    std::vector<Path> m_Expanded;
    Path m_Selected;
    Path m_FirstVisible;
};
