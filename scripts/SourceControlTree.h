// The trees of the source-control dialogs: the working folder's projects
// (folders) and files, each node with a check box drawn as its state image.
// A click on the box or the space bar turns it; turning a project's box
// turns the boxes of everything below it.
//
// A project's folder is read when its node is first expanded, one level at a
// time, so that any folder (the file system's root, a link back to its
// parent, one with more files than anyone scrolls through) opens at once.
// Links are shown as files and never followed; a folder that cannot be read
// says why in a line below it.
#pragma once

#include <cstddef>
#include <map>
#include <set>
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

// One level of a folder as the trees show it: sub-folders first, then files,
// each by name; names starting with "." left out; links listed as files.
struct FolderListing {
    struct Entry {
        std::string name;
        bool folder = false;
    };
    std::vector<Entry> entries;
    // Entries beyond the limit, not listed.
    size_t omitted = 0;
    // Why the folder could not be read (whole or in part); empty when it could.
    std::string error;
};
constexpr size_t kFolderListingLimit = 5000;
FolderListing ListFolder(const std::string& folder, bool bFiles, size_t limit = kFolderListingLimit);

struct CheckedFileList {
    std::vector<std::string> files;
    // The walk stopped at its limit: files holds only the first ones.
    bool bTooMany = false;
};
constexpr size_t kCheckedFilesLimit = 10000;

class CFileTree : public CTreeCtrl {
public:
    CFileTree() = default;

    // Takes over the dialog's tree control and gives it its pictures.
    BOOL Attach(CWnd* pDialog, UINT nID, BOOL bCheckBoxes);
    // The root "$/" expanded on the working folder's projects and files;
    // files the status operation lists as changed show as checked out.
    // Without files only the projects are shown. Without bReadChanges the
    // files show unchanged until SetChanged says otherwise.
    void Fill(const Settings& settings, BOOL bFiles = TRUE, BOOL bReadChanges = TRUE);
    // The files changed (relative to the working folder) show as checked
    // out, those read so far and those read later.
    void SetChanged(std::vector<std::string> changed);
    // Opens the projects of the first level, so that a dialog that picks
    // files shows a database folder's scripts at once; deeper projects are
    // still read as the user opens them.
    void OpenFirstProjects();

    BOOL IsChecked(HTREEITEM hNode) const;
    // Turns the node's box and those of all its descendants.
    void SetChecked(HTREEITEM hNode, BOOL bChecked);
    // Every node: the root and, expanding them, all its descendants.
    void CheckAll(BOOL bChecked);
    // The checked files, relative to the working folder, in tree order. A
    // ticked project not opened yet is read for them; the walk stops once
    // more than `limit` files and folders were met, so that a ticked root
    // over a whole disk is refused at once rather than read for minutes.
    CheckedFileList CheckedFiles(size_t limit = kCheckedFilesLimit) const;
    // The selected node's file, empty when a project or nothing is selected.
    std::string SelectedFile() const;
    // The node of a file relative to the working folder, its projects read
    // and expanded on the way; null when the tree has no such file.
    HTREEITEM ShowFile(const std::string& relativePath);

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // A project's node is read once, when it first opens.
    void ReadProject(HTREEITEM hNode);
    HTREEITEM AddNode(HTREEITEM hParent, const std::string& label, int nImage, int nSelectedImage, BOOL bChecked);

    BOOL m_bCheckBoxes = FALSE;
    BOOL m_bFiles = TRUE;
    std::string m_strFolder;
    std::vector<std::string> m_Changed;
    CImageList m_Images;
    CImageList m_CheckImages;
    std::map<HTREEITEM, std::string> m_Files;
    // Projects not read yet, with their paths relative to the working folder.
    std::map<HTREEITEM, std::string> m_Unread;
    // Projects read whose folder held more than the tree lists.
    std::set<HTREEITEM> m_Partial;
};

// "Select All" buttons that turn into "Deselect All" and back: from
// "Select All" the tree is checked, from "Deselect All" cleared.
void ToggleSelectAll(CWnd* pButton, CFileTree& tree);

}  // namespace sourcecontrol
