// What the designer's pages share: a form view with a 25-pixel band at the top
// for the page's toolbar and a two-row splitter below it, the list view above
// and the detail view below; and the list and detail views, form views whose
// main control stretches with them.
#pragma once

#include <vector>

#include "platform/com/ComBstr.h"
#include "platform/com/ComVariant.h"
#include "platform/dmo/DmoInterfaces.h"

#include "platform/mfc/CFormView.h"
#include "platform/mfc/CSplitterWnd.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/afxmsg.h"
#include "session/dxDBGrid.h"
#include "ui/commandbars/KtvPToolBar.h"

class CTableView;
class CMainFrame;
class CException;
class _com_error;

// Every failure of the server objects or the grid in a handler is shown once
// in a message box.
void TdReportComError(const _com_error& error);
void TdReportException(CException* pError);

// The designer's own database and table of the table-design view a window
// lies in; empty when there is none (using it then raises E_POINTER).
SQLDMO::_DatabasePtr TdDatabaseOf(const CWnd* pWnd);
SQLDMO::_TablePtr TdTableOf(const CWnd* pWnd);

// A server object's text, empty for none.
CString TdPageText(const _bstr_t& text);
// Why a new object cannot take `name` in the database: another object has it,
// or the server could not be asked (its words); empty when the name is free.
CString TdNameTakenText(const SQLDMO::_DatabasePtr& database, const CString& name);
// The owner a table made now in the database gets: the user logged on, as a
// CREATE TABLE naming no owner gives it.
CString TdNewTableOwner(const SQLDMO::_DatabasePtr& database);
// Appends one record of values to a grid's dataset; a refused record is
// reported ("Error with AppendRecord()") and the filling goes on.
void TdAppendTexts(CdxDBGridDataset& dataset, const std::vector<_variant_t>& values);

// The index of a grid's row node, -1 for none.
LONG TdNodeIndexOf(LPDISPATCH pNode);

// The statements of a script as Save runs them: each line one, except the
// lines between a "GO" line and the next, which run as one (a trigger's text).
std::vector<CString> TdStatementsOf(const CString& script);
// The statements as Save runs them: inside one transaction.
CString TdTransactionScript(const CString& script);
// Shows statements not saved yet on the view's SQL text page, as Save runs
// them (an empty text takes them away).
void TdShowChanges(CTableView* pView, const CString& script);
// Shows the script on the SQL text page, asks "Apply these changes to
// <owner.table>?" (unless bAsk is FALSE) and on Yes runs it in one transaction on the designer's own
// database. A refused statement rolls them all back and is shown. TRUE when
// the server took the whole script. A table (or database) another session
// holds locked is named with that session, and nothing is run.
BOOL TdApplyChanges(CTableView* pView, const CString& script, BOOL bAsk = TRUE);
// How long a save's statement waits for another session's lock before it is
// refused, in milliseconds.
constexpr int kTdSaveLockTimeoutMs = 2000;

// A page's toolbar: its buttons follow what its page takes, whichever view
// the frame calls active, through the program's idle pass.
class CTableDesignToolBar : public CKtvPToolBar {
public:
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Buttons of another size (Large Icons) give the page's band another height.
    void AdjustLayout() override;
    // A band inside its page, not one of the frame's toolbars: the Toolbars
    // page of Customize does not offer it.
    BOOL AllowShowOnList() const override { return FALSE; }
};

class CTableDesignPage : public CFormView {
    DECLARE_DYNAMIC(CTableDesignPage)
public:
    static constexpr int kToolBarBand = 25;
    // The band's Add, Delete and Save changes buttons.
    static constexpr UINT kCommandAdd = 32782;
    static constexpr UINT kCommandDelete = 32781;
    static constexpr UINT kCommandSave = 32783;

    CStatic m_wndToolBarArea;
    CSplitterWnd m_wndSplitter;
    CTableDesignToolBar m_wndToolBar;
    BOOL m_bPanesCreated = FALSE;
    CView* m_pListView = nullptr;
    CView* m_pDetailView = nullptr;

    // The table-design view that holds the page: its parent's parent.
    CTableView* GetTableView() const;

    // Enables the toolbar's buttons whose command the page handles and
    // disables the others.
    virtual void UpdateToolBar();
    // The height of the band above the splitter: 25 pixels, or the toolbar's
    // own height when its buttons are larger (Large Icons).
    int BandHeight();
    // Lays the band and the splitter out again for the toolbar's height.
    void LayOutBand();

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

protected:
    CTableDesignPage(UINT nIDTemplate, UINT nIDToolBarArea);

protected:
    virtual CRuntimeClass* GetListViewClass() const = 0;
    virtual CRuntimeClass* GetDetailViewClass() const = 0;
    // The ideal height of the splitter's upper row: half of the splitter.
    virtual int FirstRowHeight(int splitterHeight) const { return splitterHeight / 2; }
    // Makes the splitter with the list view above and the detail view below,
    // loads the toolbar into the band, then marks the panes as made.
    BOOL CreatePanes();
    // Hands a command to the list view; nothing before it exists.
    void PassToList(UINT nID);
    // The toolbar's commands as the columns page hands them on.
    void OnAdd() { PassToList(kCommandAdd); }
    void OnDelete() { PassToList(kCommandDelete); }
    void OnSaveChanges() { PassToList(kCommandSave); }

    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nIDToolBarArea;
    BOOL m_bLayingOutBand = FALSE;
};

// A list or detail view of a page: the control with id nIDMainControl keeps
// its top-left corner and stretches to the view's bottom-right.
class CTableDesignPaneView : public CFormView {
    DECLARE_DYNAMIC(CTableDesignPaneView)
public:
    // The page that holds the view: its parent's parent (view, splitter, page).
    CTableDesignPage* GetPage() const;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // A command the view does not take goes on to the designer's document,
    // as it would from the page: File/Save and Close work from every box.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    CTableDesignPaneView(UINT nIDTemplate, UINT nIDMainControl);
    // A view holding a data grid, made with the view at its template's place
    // (in dialog units).
    CTableDesignPaneView(UINT nIDTemplate, UINT nIDMainControl, CdxDBGrid* pGrid, UINT nIDGrid, const CRect& gridUnits);

    void OnSize(UINT nType, int cx, int cy);
    // Where a detail view lays out its controls, in its client coordinates:
    // its window, but never shorter than its form, whose part out of sight
    // its scroll bar reaches. A view made shorter than its form so keeps its
    // controls apart instead of drawing them over each other.
    CRect LayoutRect();
    // A detail view hands a command to its page's list view.
    void PassToList(UINT nID);
    void OnAdd() { PassToList(CTableDesignPage::kCommandAdd); }
    void OnDelete() { PassToList(CTableDesignPage::kCommandDelete); }
    void OnSaveChanges() { PassToList(CTableDesignPage::kCommandSave); }
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nIDMainControl;
    CdxDBGrid* m_pGrid = nullptr;
    UINT m_nIDGrid = 0;
    CRect m_gridUnits;
};
