// The trees of the source-control dialogs: the working folder's projects
// (folders) and files, each node with a check box drawn as its state image.
// A click on the box or the space bar turns it; turning a project's box
// turns the boxes of everything below it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/mfc/CImageList.h"
#include "platform/mfc/CTreeCtrl.h"
#include "scripts/SourceControl.h"

namespace sourcecontrol {

// Images of the trees' nodes (the Depot pane's pictures).
enum : int { kProjectImage = 0, kOpenProjectImage = 1, kFileImage = 2, kCheckedOutImage = 3 };

// "$/" followed by the labels from the top project down to the node, joined with "/".
CString NodeProjectPath(const CTreeCtrl& tree, HTREEITEM hNode);

class CFileTree : public CTreeCtrl {
public:
    CFileTree() = default;

    // Takes over the dialog's tree control and gives it its pictures.
    BOOL Attach(CWnd* pDialog, UINT nID, BOOL bCheckBoxes);
    // The root "$/" with the working folder's projects and files below it,
    // all expanded; files the status operation lists as changed show as
    // checked out. Without files only the projects are shown.
    void Fill(const Settings& settings, BOOL bFiles = TRUE);

    BOOL IsChecked(HTREEITEM hNode) const;
    // Turns the node's box and those of all its descendants.
    void SetChecked(HTREEITEM hNode, BOOL bChecked);
    // Every node: the root and, expanding them, all its descendants.
    void CheckAll(BOOL bChecked);
    // The checked files, relative to the working folder, in tree order.
    std::vector<std::string> CheckedFiles() const;
    // The selected node's file, empty when a project or nothing is selected.
    std::string SelectedFile() const;
    // The node of a file relative to the working folder; null when not shown.
    HTREEITEM FindFile(const std::string& relativePath) const;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void AddFolder(const std::string& folder, const std::string& relative, HTREEITEM hParent,
                   const std::vector<std::string>& changed, BOOL bFiles);

    BOOL m_bCheckBoxes = FALSE;
    CImageList m_Images;
    CImageList m_CheckImages;
    std::map<HTREEITEM, std::string> m_Files;
};

// "Select All" buttons that turn into "Deselect All" and back: from
// "Select All" the tree is checked, from "Deselect All" cleared.
void ToggleSelectAll(CWnd* pButton, CFileTree& tree);

}  // namespace sourcecontrol
