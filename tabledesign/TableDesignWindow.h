// The table-design window: a document, an MDI child frame and a tabbed view
// holding one page per part of the table under design.
#pragma once

#include "platform/dmo/DmoInterfaces.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/afxmsg.h"
#include "ui/controls/KtvPTabView.h"
#include "ui/frames/KtvPDialog.h"
#include "ui/frames/KtvPMDIChildWnd.h"

#include <functional>

class CMultiDocTemplate;
class CTableDesignColumn;
class CEdit;

class CTableView;

// The designer's document: it holds no file. Its edits are the designer's
// columns page's; File/Save saves them on the server, and closing the window
// with edits not saved asks first.
class CTableDoc : public CDocument {
    DECLARE_DYNCREATE(CTableDoc)
public:
    CTableDoc() = default;

    // The designer holds edits the table does not have yet.
    BOOL IsModified() override;
    // "Save changes to <title>?": Yes saves (the window stays when the save
    // is refused or fails), No drops the edits, Cancel keeps the window.
    BOOL SaveModified() override;

protected:
    CTableView* GetTableView();
    void OnFileSave();
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnUpdateFileSaveAs(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CTableChildFrame : public CKtvPMDIChildWnd {
    DECLARE_DYNCREATE(CTableChildFrame)
public:
    CTableChildFrame() = default;

    // The designer's document, whichever page's view the focus is in (the
    // pages' views belong to no document).
    CDocument* GetActiveDocument() override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The designer made the active window: what it shows from other tables
    // is read again, another window may have changed them.
    LRESULT OnMDIActivateMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CTableView : public CKtvPTabView {
    DECLARE_DYNCREATE(CTableView)
public:
    CTableView() = default;

    void OnActivateView(CView* pView) override;
    void OnInitialUpdate() override;

    // The page's text as the notice shows it on entering the SQL text tab.
    static const char* const kSqlTextNotice;
    // Posted on entering the SQL text tab: the notice waits until the tab
    // change is over and the page is drawn beneath it.
    static constexpr UINT kShowSqlTextNotice = WM_APP + 0x51;
    LRESULT OnShowSqlTextNotice(WPARAM, LPARAM);

    CString m_strDatabase{"master"};
    // "owner.name" or a bare name.
    CString m_strTable{"spt_values"};
    BOOL m_bNewTable = FALSE;
    int m_nSQLTextTab = 0;
    // FALSE when the columns page could not find the table: the other pages
    // then load nothing rather than report the same failure again.
    BOOL m_bTableFound = TRUE;

    // The designer's own server objects: a login of its own, made like the
    // main window's, and the database and table named above. Other windows
    // re-point the main window's objects; these change only here.
    SQLDMO::_SQLServerPtr m_Server;
    SQLDMO::_DatabasePtr m_Database;
    SQLDMO::_TablePtr m_Table;
    // Binds them again by name (no table for a new one), logging in anew when
    // the designer's login is gone; raises the failure. A table renamed since
    // (from the tree or by a script) is followed by its id: the designer then
    // takes its new name and title.
    void BindServerObjects();
    // The id of the table last bound, 0 before.
    long m_nTableId = 0;
    // "owner.name" the table of that id has now; empty when it is gone.
    CString CurrentNameOf(long nTableId);
    // "owner.name" of the table as the server has it; m_strTable before it is
    // found, "New Table" for one not made yet.
    CString TableTitle() const;
    // Proposed names of checks and foreign keys follow the name typed on the
    // Properties page for a table not made yet: those still named after the
    // name they were proposed under take the one typed now.
    void FollowTypedName();
    // The bare name the proposals of a new table were last made under.
    CString m_strProposedUnder{"New Table"};
    // The designer's title: "Table Designer - " and the table's.
    CString DesignerTitle() const { return "Table Designer - " + TableTitle(); }
    // A new table was made on the server under that name: the designer
    // becomes the designer of that table, every page read again from it.
    void BecomeTable(const CString& strName);

    // The table-design view a page or view of it lies in; NULL for none.
    static CTableView* FromChild(CWnd* pWnd);
    // The columns page, which holds the designer's edits; NULL before it exists.
    CTableDesignColumn* GetColumnsPage();
    // The designer has become the active window: the page shown reads again
    // what it lists of other tables (the Foreign Keys page's parent tables).
    void OnDesignerActivated();
    // The page reads again what it lists of the database (parent tables;
    // defaults and rules).
    void RefreshLists(CView* pPage);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

namespace tw::tabledesign {

// The application's table-design template: resource 130, CTableDoc,
// CTableChildFrame and CTableView.
CMultiDocTemplate* MakeTemplate();

// Opens a further table-design window on the table named "owner.name" of the
// database, or with bNewTable on a table not made yet (strTable empty); NULL
// when the window could not be made.
CTableView* OpenDesigner(CMultiDocTemplate* pTemplate, const CString& strDatabase, const CString& strTable,
                         BOOL bNewTable = FALSE);

}  // namespace tw::tabledesign

// Asks for the name of something the designer makes (a new table, a check
// constraint, a foreign key, a trigger). OK refuses an empty name and one
// that `taken` says is in use, with a message, the dialog staying up.
class CTableDesignNameDlg : public CKtvPDialog {
public:
    CTableDesignNameDlg(const CString& strCaption, const CString& strLabel, CWnd* pParent = nullptr);

    CString m_strName;
    // Why the name cannot be used, empty when it can.
    std::function<CString(const CString&)> m_checkName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CString m_strCaption;
    CString m_strLabel;
};
