// The table designer's pages besides the columns: check constraints, foreign
// keys, permissions, triggers, statistics, the table's properties and its SQL
// text. Each split page has a list view above and a detail view below.
#pragma once

#include <utility>
#include <vector>

#include "editctrl/KtvPEditCtrl.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/OleEventSink.h"
#include "session/dxDBGrid.h"
#include "tabledesign/TableDesignPage.h"

class CMainFrame;

// A list view holding one grid of names, filled at its first initial update;
// the row entered is shown by the page's detail view.
class CTableDesignNameGridView : public CTableDesignPaneView {
    DECLARE_DYNAMIC(CTableDesignNameGridView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    // The row of that name made current and shown.
    void GoTo(const CString& name);
    // The name on the current row, empty for none.
    CString CurrentName();
    // The names read again from the server and listed; a failure is told.
    void ReloadNames();

    CdxDBGrid m_wndGrid;
    CMainFrame* m_pMainFrame = nullptr;

protected:
    CTableDesignNameGridView(UINT nIDTemplate, UINT nIDGrid, CSize gridSize, const char* field, const char* caption);
    // The names the grid lists, in order.
    virtual std::vector<CString> LoadNames() = 0;
    // The grid emptied and filled with the names, the first shown.
    void FillNames(const std::vector<CString>& names);
    // The same, a failure of the grid told.
    void ListNames(const std::vector<CString>& names);
    virtual void ShowName(const CString& name) = 0;

    void OnGridNodeChanged(LPDISPATCH pLeft, LPDISPATCH pEntered);
    DECLARE_MESSAGE_MAP()

    UINT m_nIDGrid;

private:
    const char* m_field;
    const char* m_caption;
};

// --- pages whose items are a name and a text: check constraints, triggers ---

// Items renamed: each new name with the name it had.
using TdRenames = std::vector<std::pair<CString, CString>>;

// An item as the server has it (server name) and as edited.
struct TdTextItem {
    CString server;  // empty for an item added in the designer
    CString name;
    CString text;
    CString loadedText;
    // A check's "Enforce constraint for replication" and "Check existing data
    // on creation", as edited and as loaded.
    BOOL bReplication = TRUE;
    BOOL bLoadedReplication = TRUE;
    BOOL bCheckExisting = TRUE;
    bool Changed() const { return text != loadedText || bReplication != bLoadedReplication; }
};

// A page listing items of the table by name, each with a text the user
// edits: Add asks a new item's name, Delete drops the current item, and the
// statements that make the edits go into the columns page's Save, in its
// one transaction.
class CTableDesignTextPage : public CTableDesignPage {
    DECLARE_DYNAMIC(CTableDesignTextPage)
public:
    std::vector<TdTextItem> m_Items;
    // Server names of the items deleted in the designer.
    std::vector<CString> m_Dropped;

    // The item of that name, NULL for none.
    TdTextItem* FindItem(const CString& name);
    // The statements that take the table (its SQL name) to the edited items;
    // empty when none changed.
    CString BuildScript(const CString& table);
    // Forgets every edit: the items are read again from the server.
    void Reload();
    // The items added while the table had the name `from` that still bear
    // the name proposed then take the one proposed for `to`; the names
    // changed, each with the one it had.
    TdRenames FollowTableName(const CString& from, const CString& to);
    // The names changed given back.
    void UndoRenames(const TdRenames& renames);

protected:
    CTableDesignTextPage(UINT nIDTemplate, UINT nIDToolBarArea) : CTableDesignPage(nIDTemplate, nIDToolBarArea) {}
    // "check constraint", "trigger": in the dialog's caption and messages.
    virtual const char* Kind() const = 0;
    virtual CString NewName(const CString& table) const = 0;
    virtual CString NewText(const CString&) const { return CString(); }
    // Whether an item's proposed name follows the table's when it is named
    // (a trigger's text names it too, so its name stays).
    virtual BOOL NameFollowsTable() const { return FALSE; }
    // Whether an item may be added now; FALSE after telling the user why not.
    virtual BOOL CanAdd() const { return TRUE; }
    // The statements that drop and make one item.
    virtual CString DropStatement(const CString& table, const TdTextItem& item) const = 0;
    virtual CString MakeStatement(const CString& table, const TdTextItem& item) const = 0;

    void OnAddItem();
    void OnDeleteItem();
    void OnSaveItems();
    DECLARE_MESSAGE_MAP()
};

// The list view of a text page: the items' names.
class CTableDesignTextGridView : public CTableDesignNameGridView {
    DECLARE_DYNAMIC(CTableDesignTextGridView)
public:
    // The page's items listed again.
    void ShowItems();

protected:
    using CTableDesignNameGridView::CTableDesignNameGridView;
    std::vector<CString> LoadNames() override;
    // The items of the table as the server has them.
    virtual std::vector<TdTextItem> LoadItems() = 0;
};

// --- check constraints ---------------------------------------------------------------------------

class CTableDesignCheck : public CTableDesignTextPage {
    DECLARE_DYNCREATE(CTableDesignCheck)
public:
    CTableDesignCheck();
    void OnInitialUpdate() override;
    // No idle update: the buttons keep the state the page gave them when made.
    void UpdateToolBar() override {}

protected:
    CRuntimeClass* GetListViewClass() const override;
    CRuntimeClass* GetDetailViewClass() const override;
    const char* Kind() const override { return "check constraint"; }
    CString NewName(const CString& table) const override { return "CK_" + table; }
    BOOL NameFollowsTable() const override { return TRUE; }
    CString DropStatement(const CString& table, const TdTextItem& item) const override;
    CString MakeStatement(const CString& table, const TdTextItem& item) const override;
    DECLARE_MESSAGE_MAP()
};

class CTableDesignChkGridView : public CTableDesignTextGridView {
    DECLARE_DYNCREATE(CTableDesignChkGridView)
public:
    CTableDesignChkGridView();

protected:
    std::vector<TdTextItem> LoadItems() override;
    void ShowName(const CString& name) override;
    DECLARE_EVENTSINK_MAP()
};

class CTableDesignChkExpressView : public CTableDesignPaneView {
    DECLARE_DYNCREATE(CTableDesignChkExpressView)
public:
    CTableDesignChkExpressView();
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    // Shows the expression of the constraint of that name as edited; a name
    // the page does not have leaves the shown text as it is.
    void ShowCheck(const CString& name);

    CButton m_wndReplication;
    CButton m_wndCheckExisting;
    CEdit m_wndExpression;
    CString m_strExpression;
    // The constraint shown, empty for none.
    CString m_strShown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy);
    // What the user types or ticks goes to the constraint shown at once.
    void OnExpressionChanged();
    void OnBoxClicked();
    BOOL m_bShowing = FALSE;
    DECLARE_MESSAGE_MAP()
};

// --- foreign keys --------------------------------------------------------------------------------

// What a foreign key is made of, as its page shows it and Save makes it.
struct TdForeignShape {
    CString parent;        // the parent table's name, as its list shows it
    CString parentOwner;   // the parent table's owner
    CString referenceKey;  // the parent's primary or unique key referred to
    // The key's columns of the parent (`referenced`) and, one for each, the
    // table's column that refers to it (`columns`, empty where none is chosen).
    std::vector<CString> columns;
    std::vector<CString> referenced;
    BOOL bCheckExisting = TRUE;
    BOOL bReplication = TRUE;
    BOOL bEnforce = TRUE;
    BOOL bCascadeDelete = FALSE;
    BOOL bCascadeUpdate = FALSE;
    bool operator==(const TdForeignShape& other) const;
};

// The statement making a foreign key of that name and shape on the table of
// that SQL name (then switching it off when it is not enforced).
CString TdForeignKeyScript(const CString& table, const CString& name, const TdForeignShape& shape);

// A foreign key as the server has it (server name, loaded) and as edited.
struct TdForeignKey {
    CString server;  // empty for a key added in the designer
    CString name;
    TdForeignShape shape;
    TdForeignShape loaded;
    bool Changed() const { return !(shape == loaded); }
};

// The foreign keys page: Add asks a new key's name, the parent table, its
// key, the columns and the boxes are chosen below, Delete drops the current
// key; Save makes them with the table's other changes, in one transaction.
class CTableDesignForeign : public CTableDesignPage {
    DECLARE_DYNCREATE(CTableDesignForeign)
public:
    CTableDesignForeign();

    std::vector<TdForeignKey> m_Keys;
    // Server names of the keys deleted in the designer.
    std::vector<CString> m_Dropped;

    // The key of that name, NULL for none.
    TdForeignKey* FindKey(const CString& name);
    // Server names of the keys deleted or changed in the designer: Save drops
    // them before anything else.
    std::vector<CString> DroppedKeys();
    // The statements dropping the keys deleted or changed, for the table of
    // that SQL name: they run before the columns change, so that a column a
    // key used may go or change.
    CString BuildDropScript(const CString& table);
    // The statements making the keys added or changed; a key that cannot be
    // saved as it is gives a comment with the reason instead.
    CString BuildScript(const CString& table);
    // Whether a key cannot be saved as it is: TRUE after showing it with the
    // control to mend focused and telling the reason.
    BOOL RefuseKeys();
    // Forgets every edit: the keys are read again from the server.
    void Reload();
    // As the check constraints page's: keys still bearing the name proposed
    // while the table was named `from` take the one proposed for `to`.
    TdRenames FollowTableName(const CString& from, const CString& to);
    void UndoRenames(const TdRenames& renames);
    // The detail view's Parent table list filled again with the tables as
    // they now are (the page shown, the designer made active).
    void RefreshParentTables();

protected:
    CRuntimeClass* GetListViewClass() const override;
    CRuntimeClass* GetDetailViewClass() const override;
    int FirstRowHeight(int splitterHeight) const override { return (int)(0.28 * splitterHeight); }
    // Why the key cannot be saved as it is, against the table's columns;
    // empty when it can. The pair row and the control to mend come with it.
    CString KeyRefusal(const TdForeignKey& key, const std::vector<CString>& columns, int* pRow, UINT* pControl) const;
    // The pairs typed in the detail view taken into the key shown.
    void TakePairs(BOOL bPost);
    void OnAddKey();
    void OnDeleteKey();
    void OnSaveKeys();
    DECLARE_MESSAGE_MAP()
};

class CTableDesignForeignGridView : public CTableDesignNameGridView {
    DECLARE_DYNCREATE(CTableDesignForeignGridView)
public:
    CTableDesignForeignGridView();
    // The page's keys listed again.
    void ShowKeys();

protected:
    std::vector<CString> LoadNames() override;
    void ShowName(const CString& name) override;
    DECLARE_EVENTSINK_MAP()
};

class CTableDesignForeignPropertyView : public CTableDesignPaneView {
    DECLARE_DYNCREATE(CTableDesignForeignPropertyView)
public:
    CTableDesignForeignPropertyView();
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    // Shows the key of that name as edited; a name the page does not have
    // leaves the view as it is.
    void ShowForeignKey(const CString& name);
    // Chooses the key's parent table (as "[owner].[name]" or a bare name) in the list.
    void ShowParentTable(const CString& qualified);
    // Fills the Parent table list afresh with the database's user tables;
    // FALSE (the list left as it is) while the designer has no table.
    BOOL ListParentTables();
    // The Parent table list filled again, so that a table made or renamed
    // elsewhere since shows as it now is; the key shown keeps its parent
    // chosen (none when that table is gone). Never while the list is open,
    // whose choice the user is making. A failure is told.
    void RefreshParentTables();
    // The table's columns the pairs' first cells were typed with go to the
    // key shown; with bPost a cell still being typed is finished first.
    void StorePairs(BOOL bPost);
    // The pair on that row made current, the focus in its table column's cell.
    void FocusPair(int row);

    CButton m_wndEnforceInsertUpdate, m_wndEnforceReplication, m_wndCheckExisting, m_wndCascadeUpdate,
        m_wndCascadeDelete;
    CComboBox m_wndReferenceKey, m_wndParentTable;
    CdxDBGrid m_wndGrid;
    BOOL m_bCascadeDelete = FALSE, m_bCascadeUpdate = FALSE, m_bCheckExisting = FALSE,
         m_bEnforceInsertUpdate = FALSE, m_bEnforceReplication = FALSE;
    CMainFrame* m_pMainFrame = nullptr;
    // The key shown, empty for none.
    CString m_strShown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnParentTableChosen();
    void OnReferenceKeyChosen();
    void OnBoxClicked();
    void OnPairStored(LPDISPATCH pNode);
    TdForeignKey* ShownKey();
    // The parent's primary and unique keys listed, the one of that name
    // chosen (the first when none is given); the chosen key's name.
    CString ListReferenceKeys(const CString& parent, const CString& chosen);
    // The pair grid filled from the key; the table's columns offered in its first column.
    void ShowPairs(const TdForeignKey& key);
    // The parent's key chosen for the key shown: its columns become the
    // referenced ones, the table's columns kept where they were chosen.
    void TakeReferenceKey(const CString& parent, const CString& referenceKey);
    // The boxes, lists and pairs take input only while a key is shown.
    void EnableEditing(BOOL bEnable);
    BOOL m_bShowing = FALSE;
    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};

// --- permissions ---------------------------------------------------------------------------------

// A user's or role's permissions on the table, one state per privilege
// (SELECT, INSERT, UPDATE, DELETE, REFERENCES): granted, denied or neither;
// as the server has them and as edited.
struct TdGrantee {
    enum State { None = 0, Granted = 1, Denied = -1 };
    // The privileges a column takes (SELECT, UPDATE, REFERENCES), as loaded
    // and as edited, on one column of the table.
    struct Column {
        CString name;
        State loaded[3] = {None, None, None};
        State edited[3] = {None, None, None};
    };
    CString name;
    State loaded[5] = {None, None, None, None, None};
    State edited[5] = {None, None, None, None, None};
    // One for each column of the table, in order.
    std::vector<Column> columns;
};

// The permissions page: a tick grants a privilege, a cross denies it, an
// empty box revokes it; Save scripts the changes with the table's others.
class CTableDesignPermissions : public CTableDesignPage {
    DECLARE_DYNCREATE(CTableDesignPermissions)
public:
    CTableDesignPermissions();

    // The privileges in column order, as GRANT names them.
    static const char* const kPrivileges[5];
    // The privileges a column takes, and where each is among kPrivileges.
    static const char* const kColumnPrivileges[3];
    static const int kColumnPrivilegeAt[3];

    std::vector<TdGrantee> m_Grantees;
    // The GRANT, DENY and REVOKE statements that take the table (its SQL
    // name) to the edited states; empty when none changed.
    CString BuildScript(const CString& table);
    // Forgets every edit: the states are read again from the server.
    void Reload();

protected:
    CRuntimeClass* GetListViewClass() const override;
    CRuntimeClass* GetDetailViewClass() const override;
    void OnSaveGrants();
    DECLARE_MESSAGE_MAP()
};

class CTableDesignPermissionsTableView : public CTableDesignPaneView {
    DECLARE_DYNCREATE(CTableDesignPermissionsTableView)
public:
    CTableDesignPermissionsTableView();
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    // The grid filled again with the page's grantees as loaded.
    void FillGrantees();
    // What the grid's boxes now say, taken into the page's grantees.
    void TakeEdits();
    CdxDBGrid m_wndGrid;

protected:
    // The users and roles of the database with their states on the table and its columns.
    std::vector<TdGrantee> LoadGrantees();
    // The grantee of the row entered shows its columns below.
    void OnGranteeChanged(LPDISPATCH pLeft, LPDISPATCH pEntered);
    DECLARE_EVENTSINK_MAP()
};

// The permissions of the grantee chosen above on each column of the table:
// a click on a box ticks (GRANT), crosses (DENY) and clears (REVOKE) it.
class CTableDesignPermissionsColumnView : public CTableDesignPaneView {
    DECLARE_DYNCREATE(CTableDesignPermissionsColumnView)
public:
    CTableDesignPermissionsColumnView();
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    // The columns of the grantee of that name listed, as edited; the boxes of
    // the one shown before are taken into its grantee first.
    void ShowGrantee(const CString& name);
    // What the grid's boxes now say, taken into the grantee shown.
    void TakeEdits();
    CdxDBGrid m_wndGrid;
    // The grantee shown, empty for none.
    CString m_strShown;
};

// --- triggers ------------------------------------------------------------------------------------

class CTableDesignTrigger : public CTableDesignTextPage {
    DECLARE_DYNCREATE(CTableDesignTrigger)
public:
    CTableDesignTrigger();
    void OnInitialUpdate() override;

protected:
    CRuntimeClass* GetListViewClass() const override;
    CRuntimeClass* GetDetailViewClass() const override;
    const char* Kind() const override { return "trigger"; }
    CString NewName(const CString& table) const override { return "TR_" + table; }
    CString NewText(const CString& name) const override;
    BOOL CanAdd() const override;
    CString DropStatement(const CString& table, const TdTextItem& item) const override;
    CString MakeStatement(const CString& table, const TdTextItem& item) const override;
    DECLARE_MESSAGE_MAP()
};

class CTableDesignTriggerGridView : public CTableDesignTextGridView {
    DECLARE_DYNCREATE(CTableDesignTriggerGridView)
public:
    CTableDesignTriggerGridView();

protected:
    std::vector<TdTextItem> LoadItems() override;
    void ShowName(const CString& name) override;
    DECLARE_EVENTSINK_MAP()
};

class CTableDesignTriggerScriptView : public CTableDesignPaneView {
    DECLARE_DYNCREATE(CTableDesignTriggerScriptView)
public:
    CTableDesignTriggerScriptView();
    void OnDraw(CDC*) override {}
    // Shows the whole text of the trigger of that name as edited.
    void ShowTrigger(const CString& name);

    CEdit m_wndScript;
    CString m_strScript;
    // The trigger shown, empty for none.
    CString m_strShown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // What the user types goes to the trigger shown at once.
    void OnScriptChanged();
    DECLARE_MESSAGE_MAP()
    BOOL m_bShowing = FALSE;
};

// --- statistics ----------------------------------------------------------------------------------

class CTableDesignStatistics : public CTableDesignPage {
    DECLARE_DYNCREATE(CTableDesignStatistics)
public:
    CTableDesignStatistics();

protected:
    CRuntimeClass* GetListViewClass() const override;
    CRuntimeClass* GetDetailViewClass() const override;
    void OnUpdateStatistics();
    DECLARE_MESSAGE_MAP()
};

class CTableDesignStatisticsGridView : public CTableDesignPaneView {
    DECLARE_DYNCREATE(CTableDesignStatisticsGridView)
public:
    CTableDesignStatisticsGridView();
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    CdxDBGrid m_wndGrid;
};

class CTableDesignStatisticsPropertyView : public CTableDesignPaneView {
    DECLARE_DYNCREATE(CTableDesignStatisticsPropertyView)
public:
    CTableDesignStatisticsPropertyView();
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    // The statement for the chosen options: "UPDATE STATISTICS <table> <name>
    // WITH ..."; empty after telling the user what is wrong with them.
    CString BuildStatement(const CString& table, const CString& name);

    CComboBox m_wndSampleCombo;
    CButton m_wndSample, m_wndNoRecompute, m_wndFullScan;
    CEdit m_wndSampleValue;
    CdxDBGrid m_wndGrid;
    UINT m_nSample = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

// --- the table's properties and its SQL text ----------------------------------------------------

// The table's properties. Its name, description and owner are edited here
// and saved with the table's other changes; the file groups show the one the
// table is in, and another is refused at Save with the reason.
class CTableDesignProperty : public CFormView {
    DECLARE_DYNCREATE(CTableDesignProperty)
public:
    CTableDesignProperty();
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    // The statement that gives the table the description typed; empty when
    // it is the one the table has.
    CString BuildScript();
    // The statements that give the table the name and owner typed (sp_rename,
    // sp_changeobjectowner); empty when they are the table's. They run after
    // every other statement of a save, which name the table as it was.
    CString BuildRenameScript();
    // "owner.name" the table has after BuildRenameScript's statements ran.
    CString SavedTitle();
    // Whether the name, owner or a file group typed differs from the table's.
    BOOL Changed();
    // Whether the name, owner or file groups typed cannot be saved: TRUE
    // after telling why, the focus in the box to mend.
    BOOL RefuseProperties();
    // Forgets the edit: the description is read again from the server.
    void Reload() { OnInitialUpdate(); }
    // The name typed for a table not made yet; empty when none is.
    CString TypedNewName();
    // Puts the Properties page in front with the focus in the name box.
    void FocusNameBox();

    // The description as the server has it, and whether it has one at all.
    CString m_strLoadedDescription;
    BOOL m_bHasDescription = FALSE;
    // The name, owner and file group as the server has them; empty before
    // the table is found.
    CString m_strLoadedName;
    CString m_strLoadedOwner;
    CString m_strLoadedGroup;

protected:
    CString BoxText(UINT nID);
    // The file groups the box's list offers.
    BOOL GroupListed(UINT nID, const CString& group);
};

// The designer's Properties page; NULL before it exists.
CTableDesignProperty* TdPropertiesPage(CTableView* pView);

class CTableDesignSQLText : public CFormView {
    DECLARE_DYNCREATE(CTableDesignSQLText)
public:
    CTableDesignSQLText();
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    // Shows the table's script followed by the changes not saved yet.
    void ShowChanges(const CString& changes);
    // Reads the table's script again (after changes were saved) and shows it alone.
    void ReloadScript();

    CKtvPEditCtrl m_wndEditor;
    BOOL m_bEditorReady = FALSE;
    BOOL m_bNoticeShown = FALSE;
    CString m_strTableScript;

protected:
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
