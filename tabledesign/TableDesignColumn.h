// The columns page: the column grid above the column property view, and the
// state both share: the column set (one record per column, as loaded and as
// edited) and the names of the columns added and deleted in the designer.
#pragma once

#include <vector>

#include "platform/ado/AdoInterfaces.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/CStringList.h"
#include "platform/mfc/OleEventSink.h"
#include "session/dxDBGrid.h"
#include "tabledesign/TableDesignPage.h"

class CMainFrame;

class CTableDesignColumn : public CTableDesignPage {
    DECLARE_DYNCREATE(CTableDesignColumn)
public:
    CTableDesignColumn();
    ~CTableDesignColumn() override;

    // Field positions in the column set: the column as loaded at 0..16, as
    // edited at 17..33 (the same names with "New" before them), its id at 34;
    // then, by name, NotForRepl and NewNotForRepl: an identity's NOT FOR
    // REPLICATION mark.
    enum { kFirstNewField = 17, kColumnIdField = 34, kFieldCount = 37 };
    static const char* const kFieldNames[kFirstNewField];

    CStringList m_AddedColumns{10};
    CStringList m_DeletedColumns{10};
    ADODB::_RecordsetPtr m_pColumnSet;
    BOOL m_bNewTable = FALSE;
    CString m_strDatabase;
    CMainFrame* m_pMainFrame = nullptr;

    void OnInitialUpdate() override;

    // Empties the column set and, with bFromServer, loads a record per column
    // of the table under design, ColumnID "1" upwards; FALSE after reporting
    // a failure.
    BOOL LoadColumnSet(BOOL bFromServer = TRUE);

    // The primary key as loaded: its constraint name (empty for none) and
    // its columns' server names.
    CString m_strPrimaryKeyName;
    std::vector<CString> m_PrimaryColumns;

    // Why the edited columns cannot be saved (a type without the length or
    // precision it needs, a key column that takes nulls); empty when they can.
    // pColumn and pField get the column and the field ("Precision", ...) refused.
    CString CheckColumns(CString* pColumn = nullptr, CString* pField = nullptr);
    // The statements that take the server's table to the column set, one a
    // line; empty when nothing changed.
    CString BuildChangeScript();
    // The statements that make the columns as a new table of that name: its
    // CREATE TABLE (with the primary key) and the default and rule bindings.
    // Empty when no column is named.
    CString BuildCreateScript(const CString& strName);
    // Takes what the user typed and has not finished yet (a number in a
    // property box that still has the focus) into the column set; FALSE
    // after a refusal was shown, the focus then in the refused box.
    BOOL TakePendingEdits();
    // The designer holds edits the server's table does not have (a number
    // still being typed counts).
    BOOL HasEdits();
    // Shows on the SQL text page the script Save would run now.
    void ShowPendingScript();
    // Shows the script, asks (unless bAsk is FALSE) and runs it in one
    // transaction; on success the set and the grid are loaded again and the
    // name lists emptied. TRUE when the table now is as the designer shows it.
    BOOL SaveChanges(BOOL bAsk = TRUE);

protected:
    CRuntimeClass* GetListViewClass() const override;
    CRuntimeClass* GetDetailViewClass() const override;

    void OnReload() {}
    void OnUpdateReload(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()

private:
    BOOL OpenColumnSet();
    // Save of a table not made yet: asks its name, makes it, and the designer
    // becomes that table's.
    BOOL SaveNewTable(BOOL bAsk);
    // A column that cannot be saved is named in a box, its box given the focus.
    BOOL RefuseColumns();
};

// The list view of the columns page: checks each row the user finishes,
// stores it in the page's column set, adds and deletes rows and builds the
// change script.
class CTableDesignColGridView : public CTableDesignPaneView {
    DECLARE_DYNCREATE(CTableDesignColGridView)
public:
    CTableDesignColGridView();
    void OnDraw(CDC*) override {}

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;

    // Fills the grid from the page's column set: a row per record whose
    // NewColumnName is not empty.
    void ReloadColumns();

    // Rows whose cells the column set does not hold (one still being typed,
    // one refused when it was finished). With bStore each is stored as a
    // finished row is, the first refusal shown and its row made current.
    // FALSE when one is left. With bQuiet a row that would be refused is left
    // as it is and no box comes up: Save refuses it later with its reason.
    BOOL StoreChangedRows(BOOL bStore, BOOL bQuiet = FALSE);

    // The column's row made current and the grid given the focus in the cell
    // of the field ("ColumnName", "DataType", "Length", "IsNull"), or in the
    // row alone for a field the grid does not show.
    void ShowRefused(const CString& column, const CString& field);

    // The Length cell of the column's row shows the length, when that row is
    // the current one (the row the property view shows).
    void ShowLength(const CString& column, const CString& length);

    // The property view shows the column of the current row, found by the
    // row's id (its name cell may hold a name refused or not stored yet);
    // a row the column set does not hold yet shows no column's boxes.
    void ShowCurrentColumn();

    // The Not Null cell of the column's row ticked, when that row is the
    // current one: an identity column never takes nulls.
    void ShowNotNull(const CString& column);

    // The 25 type names a column may take, in the pick list's order.
    static const char* const kTypeNames[25];

    CdxDBGrid m_wndGrid;
    BOOL m_bTypeEditPending = FALSE;
    CString m_strEditColumn;
    CString m_strEditType;
    CStringList m_TypeNames{10};

protected:
    CTableDesignColumn* GetColumnPage() const;
    // The name the column set holds for the row of that id; empty for a row
    // it does not hold.
    CString StoredName(const CString& id);

    void OnGridNodeChanged(LPDISPATCH pLeft, LPDISPATCH pEntered);
    void OnRowStored(LPDISPATCH pNode);
    void OnCellEditStart(LPDISPATCH pColumn, LPDISPATCH pNode);
    void OnCellEditText(LPDISPATCH pColumn, BSTR* pText, VARIANT_BOOL* pAccept);
    // The sizes of a row whose type the user changed from `before` (empty for
    // a row not typed yet) put into the column set's current record: the new
    // type's own, the column's as the server has it when it gets its type
    // back, or a length typed with the type. Returns the row's length, set
    // into its Length cell when it differs from what the cell shows.
    CString TakeTypeSizes(ADODB::_RecordsetPtr set, const CString cells[6], const CString& before);
    // Posted when a row's type was typed or chosen: its row is stored, then shown below.
    static constexpr UINT kStoreEditedRow = WM_APP + 0x52;
    LRESULT OnStoreEditedRow(WPARAM, LPARAM);
    void OnAddRow();
    void OnDeleteColumn();
    void OnChangeScript();
    void OnUpdateReload(CCmdUI* pCmdUI);
    DECLARE_EVENTSINK_MAP()
    DECLARE_MESSAGE_MAP()

private:
    // Stores the row's cells into the column set; FALSE when refused.
    BOOL StoreRow(const CString cells[6]);
    // Shows why a row is not stored, unless the rows are stored quietly.
    void RefuseRow(const CString& reason) const;
    BOOL StoreEachChangedRow(BOOL bStore);
    BOOL m_bQuiet = FALSE;
    BOOL m_bStoring = FALSE;
    // The last row finished was refused.
    BOOL m_bRowRefused = FALSE;
};

class CKtvPEditCtrl;

// The detail view of the columns page: the current column's properties.
// Which boxes are enabled follows the column's type; the numbers typed go
// back to the column set when their box loses the focus, or at Save.
class CTableDesignColPropertyView : public CTableDesignPaneView {
    DECLARE_DYNCREATE(CTableDesignColPropertyView)
public:
    CTableDesignColPropertyView();
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;

    // Shows the column of that name (case ignored, blanks around it trimmed).
    // Numbers typed for the column shown before are taken first.
    void ShowColumn(const CString& strName);

    // Takes the numbers typed into the shown column's Precision, Scale,
    // Identity Seed and Identity Increment boxes into the column set. A
    // number that cannot be saved is left out; with bReport its reason is
    // shown and the focus put into its box, its text selected. FALSE when
    // one was left out.
    BOOL TakeTypedNumbers(BOOL bReport);
    // The focus into the box of a field of the column set ("Precision",
    // "Scale", "IdentitySeed", "IdentityIncre"), its text selected.
    void FocusBox(const CString& field);
    // Fills the Default and Rule lists again from the database, the binding
    // shown kept: one made elsewhere since is offered. Not while a list is open.
    void RefreshBindingLists();

    CSpinButtonCtrl m_wndSeedSpin, m_wndIncrementSpin, m_wndScaleSpin, m_wndPrecisionSpin;
    CEdit m_wndSeed, m_wndIncrement, m_wndCollation, m_wndScale, m_wndPrecision, m_wndFormula, m_wndDescription;
    CComboBox m_wndRule, m_wndDefault, m_wndOwner, m_wndRowGuid, m_wndIdentity;
    CString m_strFormula, m_strDescription, m_strCollation;
    int m_nPrecision = 0, m_nScale = 0, m_nIncrement = 0, m_nSeed = 0;
    BOOL m_bCollationButton = FALSE;
    CMainFrame* m_pMainFrame = nullptr;
    // The column shown, as the column set names it; empty for none.
    CString m_strShown;
    // The column shown is not on the server yet.
    BOOL m_bShownIsNew = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnIdentityChosen();
    void OnDefaultChosen();
    void OnRuleChosen();
    void OnRowGuidChosen();
    void OnDescriptionChanged();
    void OnCollationButton();
    void OnNumberDone();
    void OnReload() {}
    void OnUpdateReload(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Writes a field of the shown column's record; FALSE when none is shown.
    BOOL PutShown(const char* field, const _variant_t& value);
    void Reset();
    void ShowRecord(ADODB::_RecordsetPtr set);
    CTableDesignColumn* GetColumnPage() const;
    BOOL m_bReady = FALSE;
    // Set while a column's record fills the boxes: a box that loses the
    // focus then (disabled under it) holds nothing the user typed.
    BOOL m_bFilling = FALSE;
};

// The collation dialog: two lists of collations and their options.
// The collations the server offers, SQL collations ("SQL_...") in the first
// list and Windows collations in the second; OK takes the chosen one.
class CTableDesignCollationDlg : public CDialog {
public:
    explicit CTableDesignCollationDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    std::vector<CString> m_Names;  // given before the dialog runs
    CString m_strChosen;           // the current one, and after OK the one chosen

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The lists are read as combo boxes, so they are bound as such.
    CComboBox m_wndSqlList;
    CComboBox m_wndWindowsList;
};

// A number typed into a box: FALSE for an empty text or one not all digits.
// Digits beyond what a long long holds give LLONG_MAX.
BOOL TdTypedNumber(const CString& text, long long& value);
// Why a decimal's precision or scale (as typed) cannot be saved; empty when it can.
CString TdPrecisionRefusal(const CString& column, const CString& type, BOOL bNumber, long long precision);
CString TdScaleRefusal(const CString& column, const CString& text, BOOL bNumber, long long scale, long long precision);
// The length (bytes) of a decimal or numeric of that precision, as the server reports it.
CString TdExactLength(long precision);

// A "..." button drawn at the right end of an edit box, posting the command
// to the edit's parent when clicked. FALSE when it cannot be installed.
BOOL InstallEllipsisButton(HWND hwnd, UINT nCommandID, int nButtonWidth);
LRESULT CALLBACK EllipsisButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
