// The Depot pane: the script repository, the user's catalogue of script
// files kept under HKEY_CURRENT_USER as folders (keys) holding entries
// (string values naming a file), shown as a tree with a toolbar of five
// commands. After most changes the whole tree is copied to an XML file.
#pragma once

#include "platform/mfc/CTreeCtrl.h"
#include "platform/mfc/CImageList.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/controls/KtvPBrowseEdit.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/frames/KtvPDialog.h"

namespace repository {

constexpr const char* kBaseKey = "Software\\Corvane\\Tarnwick";
constexpr const char* kRootLabel = "Script Repository";
constexpr const char* kRootKey = "Software\\Corvane\\Tarnwick\\Script Repository";
constexpr const char* kMirrorFile = ".//data//RepTrDa.dll";

enum Image { kFolderImage = 0, kNewFolderImage = 1, kScriptImage = 2, kRootImage = 3 };

// The message refusing a folder or entry name, empty when it may be used.
CString CheckName(const CString& strName);
// Whether the key holds a sub-key named exactly so (letter case counts).
BOOL KeyHasSubKey(const CString& strKeyPath, const CString& strName);
// Whether a new name for a sub-key (or value) of the key is taken. The
// registry does not tell names apart by letter case, so a name differing
// from another only in case is taken too, unless that other is the one
// being renamed (strOldName; empty for a new one).
BOOL SubKeyNameTaken(const CString& strKeyPath, const CString& strName, const CString& strOldName);
BOOL ValueNameTaken(const CString& strKeyPath, const CString& strName, const CString& strOldName);

}  // namespace repository

// The repository tree: folders first, then scripts at every level.
class CRepositoryTreeCtrl : public CTreeCtrl {
public:
    CRepositoryTreeCtrl() = default;

    HTREEITEM m_hContextItem = nullptr;
    HTREEITEM m_hPrevSelection = nullptr;
    CString m_strOldLabel;

    BOOL IsScript(HTREEITEM hItem) const;
    BOOL IsRootNode(HTREEITEM hItem) const { return hItem != nullptr && hItem == GetRootItem(); }
    // The registry key a folder or the root stands for.
    CString KeyPath(HTREEITEM hItem) const;
    // A script's file path as its folder key holds it; empty when missing.
    CString ScriptPath(HTREEITEM hItem) const;

    void OpenSelectedScript();
    // Copies the repository key to the XML file; FALSE (said as "Failed")
    // when the file could not be written.
    BOOL SaveRepository();
    // Moves the key within HKEY_CURRENT_USER; says "Failed" and keeps the
    // old key when it cannot.
    BOOL RenameKey(HKEY root, CString oldPath, CString newPath);

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    BOOL RenameScript(HTREEITEM hItem, const CString& strNew);
    BOOL RenameFolder(HTREEITEM hItem, const CString& strNew);
};

// The pane's toolbar: its buttons are enabled by the pane itself, and it is
// not one of the toolbars the customisation dialog offers.
class CRepositoryToolBar : public CKtvPToolBar {
    DECLARE_DYNAMIC(CRepositoryToolBar)
public:
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL AllowShowOnList() const override { return FALSE; }
};

// One entry: its display name and the script file it points at.
class CRepositoryItemDlg : public CKtvPDialog {
public:
    enum { IDD = 632, IDC_DISPLAY_NAME = 1872, IDC_FILE_PATH = 1873 };
    static constexpr int kMaxName = 128;
    static constexpr int kMaxPath = 255;

    explicit CRepositoryItemDlg(CWnd* pParent = nullptr);

    CString m_strName;
    CString m_strPath;
    CKtvPBrowseEdit m_wndPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CRepositoryBar : public CKtvPDockingControlBar {
    DECLARE_DYNAMIC(CRepositoryBar)
public:
    CRepositoryBar() = default;
    ~CRepositoryBar() override;

    CRepositoryToolBar m_wndToolBar;
    CRepositoryTreeCtrl m_wndTree;
    CImageList m_TreeImages;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void AdjustLayout() override;

    void LoadRepository();
    BOOL LoadRepositoryKey(LPCTSTR keyPath, LPCTSTR label, HTREEITEM parent);
    BOOL KeyHasSubKey(LPCTSTR keyPath, LPCTSTR name) { return repository::KeyHasSubKey(keyPath, name); }

    void OnNewFolder();
    void OnNewItem();
    void OnEditItem();
    void OnOpenFile();
    void OnDropItem();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnUpdateCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM InsertRoot();
    // The focus clicks, then the root and the node's parent expanded and the node selected.
    void ShowNode(HTREEITEM hItem);
    void EditScript(HTREEITEM hItem);
    void EditFolder(HTREEITEM hItem);
};

// A toolbar menu button kept only so that a saved toolbar state naming it loads.
class CBrowseRepositoryViewMenuButton : public CKtvPToolbarMenuButton {
    DECLARE_SERIAL(CBrowseRepositoryViewMenuButton)
public:
    CBrowseRepositoryViewMenuButton();
};
