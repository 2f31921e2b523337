// The extended property editor's window panes: the property grid with its
// toolbar above, and the four script tabs below. The grid view works on the
// object selected in the object tree when its properties were loaded.
#pragma once

#include <vector>

#include "editctrl/KtvPEditView.h"
#include "platform/mfc/CFormView.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/OleEventSink.h"
#include "servertools/ExtPropIds.h"
#include "servertools/ExtPropScripts.h"
#include "servertools/ExtPropToolBar.h"
#include "servertools/ToolFrame.h"
#include "session/dxDBGrid.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/controls/KtvPTabView.h"

class CMainFrame;

// One script tab: a plain SQL text control.
class CToolExtendProDetailEditView : public CKtvPEditView {
    DECLARE_DYNCREATE(CToolExtendProDetailEditView)
public:
    CKtvPEditCtrl* CreateEdit() override;
    // Replaces the whole text and puts the caret at the start.
    void SetText(const CString& strText);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// The lower pane: the tabs "[Add]", "[Update]", "[Delete]" and "[Display]".
class CToolExtendProDetailView : public CKtvPTabView {
    DECLARE_DYNCREATE(CToolExtendProDetailView)
public:
    // 1 [Add], 2 [Update], 3 [Delete], 4 [Display]; any other number does nothing.
    void SetScriptText(int nTab, const CString& strText);
    // The text of a tab numbered as above; empty for other numbers.
    CString GetScriptText(int nTab) const;

    int m_nAddTab = 0;
    int m_nDeleteTab = 0;
    int m_nUpdateTab = 0;
    int m_nDisplayTab = 0;

protected:
    CToolExtendProDetailEditView* ScriptTab(int nTab) const;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// The upper pane: the properties of the selected object in a grid, with
// the commands that add and delete rows, save them to the server and edit
// the predefined names.
class CToolExtendProGridView : public CFormView, public CToolPendingWork {
    DECLARE_DYNCREATE(CToolExtendProGridView)
public:
    enum { IDD = IDD_TW_EXTPROP_GRID };
    // Posted to build the script tabs again once the grid has stored a value.
    static constexpr UINT kRefreshScriptsMessage = WM_APP + 0x114;

    CToolExtendProGridView();
    ~CToolExtendProGridView() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;

    // Binds the editor to the object selected in the tree (a node that is
    // neither an object nor an entry keeps the last object; an entry that
    // takes no properties, such as an index, leaves it with none). With
    // unsaved edits it first asks whether to save them; FALSE when the edits
    // stay (Cancel, or the save failed) and nothing was rebound.
    BOOL LoadObjectProperties();
    // Reads the bound object's properties into the grid and the loaded map.
    void FillPropertyGrid();
    // Reads the names file and refills the Name column's pick list.
    void RefreshNamePickList();
    void LoadPredefinedNames();
    // Rebuilds the four scripts from the grid rows for the bound object.
    void BuildScripts();
    // The grid's rows, the edit in progress included.
    std::vector<CExtPropRow> GridRows();
    // The rows that carry a name.
    std::vector<CExtPropRow> NamedGridRows();
    // Whether the grid differs from what was loaded.
    BOOL HasUnsavedEdits();
    // Sends the changes; FALSE when a statement failed (it was shown).
    BOOL SaveChanges();
    // Asks whether to save unsaved edits, and saves them on Yes.
    BOOL SaveOrDropEdits(BOOL bMayCancel) override;

    CStatic m_wndToolBarPlace;
    CdxDBGrid m_Grid;
    CExtPropToolBar m_wndToolBar;
    CMapStringToString m_PredefinedNames{10};
    CMapStringToString m_LoadedProperties{10};
    CString m_TargetDatabase;
    CString m_ReadQuery;
    CString m_OldName;
    CString m_LevelArguments;
    CString m_DisplayScript;
    CString m_AddScript;
    CString m_DropScript;
    CString m_UpdateScript;
    CString m_OwnerName;
    int m_NodeDepth = 0;
    POINT m_ptLastClick{0, 0};
    CMainFrame* m_pMainFrame = nullptr;
    // The object the grid's properties were loaded for: the scripts and
    // Save use it. The tree's selection becomes it once its properties load.
    CExtPropTarget m_Target;
    CExtPropTarget m_PendingTarget;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void RefreshScriptTabs();
    // The caption bar names the object the grid shows, or asks for one.
    void ShowTargetInCaptionBar();
    // FALSE when the grid could not store the cell being typed.
    BOOL PostCurrentRecord();
    // Whether a row other than the current one carries the name.
    BOOL NameOnAnotherRow(const CString& strName);

    void OnGridCellEdit(LPDISPATCH pColumn, LPDISPATCH pNode);
    void OnGridValidate(LPDISPATCH pColumn, BSTR* pText, VARIANT_BOOL* pAccept);
    void OnGridMouse(long nButton, long nShift, float x, float y);
    void OnGridKey(short* pKey, long nShift);
    void OnGridDataState(long nState);
    LRESULT OnRefreshScripts(WPARAM, LPARAM);
    void OnAddRow();
    void OnDeleteRow();
    void OnSave();
    void OnCustomizeProperties();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_EVENTSINK_MAP()
    DECLARE_MESSAGE_MAP()

private:
    CMainFrame* MainFrame();
    BOOL m_bRefreshing = FALSE;
    BOOL m_bRefreshPosted = FALSE;
    // A typed name was refused (and the user told) since the flag was cleared.
    BOOL m_bNameRefused = FALSE;
};
