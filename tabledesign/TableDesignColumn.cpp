/*
 * Keeps a table's column definitions in a disconnected ADO recordset and lets the user edit them
 * as rows of a grid. CTableDesignColumn builds the recordset with an original and a "New" copy of
 * every field, fills both copies from the server's SQL-DMO table when there is one, and keeps
 * lists of added and deleted column names, each headed by a marker entry. CTableDesignColGridView
 * shows each record's New values as a six-cell row (Primary, name, type, length, not null, hidden
 * id) and writes an edited row back into the record with the same id. Rows are written back when
 * the grid stores a row, when a type is picked, or when StoreChangedRows sweeps every row before a
 * save. Records are always matched to rows by the id in field 34, never by name, because the name
 * cell may hold an edit the set has not taken.
 */
#include "tabledesign/TableDesignColumn.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "app/MainFrame.h"
#include "platform/com/ComError.h"
#include "platform/controls/grid/GridView.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "resources/TableDesignIds.h"
#include "sqleditor/SqlNames.h"
#include "tabledesign/TableDesignWindow.h"

IMPLEMENT_DYNCREATE(CTableDesignColumn, CTableDesignPage)
IMPLEMENT_DYNCREATE(CTableDesignColGridView, CTableDesignPaneView)

BEGIN_MESSAGE_MAP(CTableDesignColumn, CTableDesignPage)
    ON_COMMAND(ID_TW_TD_ADD, OnAdd)
    ON_COMMAND(ID_TW_TD_DELETE, OnDelete)
    ON_COMMAND(ID_TW_TD_SAVE, OnSaveChanges)
    ON_COMMAND(ID_TW_TD_RELOAD, OnReload)
    ON_UPDATE_COMMAND_UI(ID_TW_TD_RELOAD, OnUpdateReload)
END_MESSAGE_MAP()

const char* const CTableDesignColumn::kFieldNames[kFirstNewField] = {
    "ColumnName", "DataType",     "Length",        "IsNull",       "Default",   "Rule",
    "Owner",      "Formula",      "IsRowGuid",     "Identity",     "IdentityIncre",
    "IdentitySeed", "Precision",  "Scale",         "Collation",    "Description", "Primary",
};

namespace {

// The type of a field of the column set by its name without "New".
ADODB::DataTypeEnum TdColumnFieldType(const std::string& name, long& size)
{
    // size stays 0 for the flag and integer types. The same mapping serves both copies of a field,
    // because OpenColumnSet passes the name without its "New" prefix.
    size = 0;
    if (name == "IsNull" || name == "IsRowGuid" || name == "Identity" || name == "Primary")
        return ADODB::adSmallInt;
    if (name == "IdentityIncre" || name == "IdentitySeed" || name == "Precision" || name == "Scale")
        return ADODB::adInteger;
    // Formula and Description get 4000 characters; every other text field, such as ColumnName or
    // Default, gets 256.
    size = name == "Formula" || name == "Description" ? 4000 : 256;
    return ADODB::adVarChar;
}

// The grid column's Visible property.
constexpr DISPID kGridColumnVisible = 36;

// -1 for TRUE, 0 for FALSE, as the set keeps its flags.
_variant_t TdFlag(bool on) { return _variant_t((short)(on ? -1 : 0)); }


}  // namespace

CTableDesignColumn::CTableDesignColumn() : CTableDesignPage(IDD_TW_TD_COLUMNS, IDC_TW_TD_COLUMNS_BAND)
{
    // A set that cannot be made stays empty; every use of it then raises.
    try {
        m_pColumnSet.CreateInstance("ADODB.Recordset");
    } catch (const _com_error&) {
        m_pColumnSet = nullptr;
    }
}

CTableDesignColumn::~CTableDesignColumn() = default;

CRuntimeClass* CTableDesignColumn::GetListViewClass() const { return RUNTIME_CLASS(CTableDesignColGridView); }

CRuntimeClass* CTableDesignColumn::GetDetailViewClass() const { return RUNTIME_CLASS(CTableDesignColPropertyView); }

// Binds the designer's table, then fills the column set from it. A bind failure is reported and
// still leaves an open, empty set, so the grid has a set to read.
void CTableDesignColumn::OnInitialUpdate()
{
    CTableDesignPage::OnInitialUpdate();
    // The markers go in once, however often the page is updated.
    if (m_AddedColumns.IsEmpty())
        m_AddedColumns.AddTail("AddColumn");
    if (m_DeletedColumns.IsEmpty())
        m_DeletedColumns.AddTail("DeleteColumn");
    // With no main frame or no table view, nothing is bound or loaded and the set stays as the
    // constructor made it.
    m_pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CTableView* pView = GetTableView();
    if (m_pMainFrame != nullptr && pView != nullptr) {
        m_strDatabase = pView->m_strDatabase;
        m_bNewTable = pView->m_bNewTable;
        BOOL bBound = TRUE;
        try {
            pView->BindServerObjects();
        } catch (const _com_error& error) {
            TdReportComError(error);
            bBound = FALSE;
        }
        // A new table counts as found even when binding fails, since there is nothing on the
        // server to find yet.
        pView->m_bTableFound = bBound || m_bNewTable;
        // A table that could not be found leaves an empty set, reported once.
        LoadColumnSet(bBound);
    }
    // Pushes the page's member values into its controls after the load.
    UpdateData(FALSE);
}

// Gives the page an open, empty recordset with the full field layout. It always returns TRUE;
// failures raise _com_error to the caller.
BOOL CTableDesignColumn::OpenColumnSet()
{
    // A loaded set is replaced by a fresh one: its fields cannot be defined again.
    if (m_pColumnSet->GetState() != ADODB::adStateClosed) {
        ADODB::_RecordsetPtr fresh;
        if (FAILED(fresh.CreateInstance("ADODB.Recordset")))
            _com_issue_error(E_FAIL);
        m_pColumnSet = fresh;
    }
    // A client-side static cursor with batch-optimistic locking keeps every edit inside the local
    // recordset; no connection is involved.
    m_pColumnSet->PutCursorLocation(ADODB::adUseClient);
    m_pColumnSet->PutCursorType(ADODB::adOpenStatic);
    m_pColumnSet->PutLockType(ADODB::adLockBatchOptimistic);
    ADODB::FieldsPtr fields = m_pColumnSet->GetFields();
    // Pass 0 appends the seventeen names in kFieldNames at indices 0 to 16, and pass 1 appends
    // their "New" copies at 17 to 33. So 17 is NewColumnName, 18 NewDataType, 19 NewLength, 20
    // NewIsNull and 33 NewPrimary. The literal indices used by the grid view depend on this order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* name : kFieldNames) {
            long size = 0;
            const ADODB::DataTypeEnum type = TdColumnFieldType(name, size);
            const std::string field = (pass == 0 ? "" : "New") + std::string(name);
            fields->Append(field.c_str(), type, size, ADODB::adFldIsNullable);
        }
    }
    // ColumnID lands at index 34, after both passes. The replication flag is appended as its own
    // pair and is not part of kFieldNames.
    fields->Append("ColumnID", ADODB::adVarChar, 20, ADODB::adFldUnspecified);
    for (const char* name : {"NotForRepl", "NewNotForRepl"})
        fields->Append(name, ADODB::adSmallInt, 0, ADODB::adFldIsNullable);
    // Opening with no source and no connection makes ADO build a fabricated recordset from the
    // appended fields.
    m_pColumnSet->Open(vtMissing, vtMissing, ADODB::adOpenStatic, ADODB::adLockBatchOptimistic,
                       ADODB::adCmdUnspecified);
    return TRUE;
}

// Returns FALSE only after reporting a COM error. The set is rebuilt empty first, so a failed or
// skipped load never leaves stale rows.
BOOL CTableDesignColumn::LoadColumnSet(BOOL bFromServer)
{
    try {
        // A set the constructor could not create is raised here, then reported by the catch below.
        if (m_pColumnSet == nullptr)
            _com_issue_error(E_POINTER);
        OpenColumnSet();
        SQLDMO::_TablePtr table = TdTableOf(this);
        // A new table, a failed bind or a missing table leaves the set open with no records.
        if (!bFromServer || m_bNewTable || table == nullptr)
            return TRUE;
        std::set<std::string> primary;
        // Cleared before the keys are read so that a reload does not keep names from an earlier
        // load.
        m_strPrimaryKeyName.Empty();
        m_PrimaryColumns.clear();
        SQLDMO::KeysPtr keys = table->GetKeys();
        // SQL-DMO collections are 1-based. Only the primary key's columns are taken, in its
        // key-column order.
        for (long i = 1; i <= keys->GetCount(); ++i) {
            SQLDMO::_KeyPtr key = keys->Item(i);
            if (key->GetType() != SQLDMO::SQLDMOKey_Primary)
                continue;
            m_strPrimaryKeyName = static_cast<const char*>(key->GetName());
            SQLDMO::NamesPtr names = key->GetKeyColumns();
            for (long n = 1; n <= names->GetCount(); ++n) {
                primary.insert(static_cast<const char*>(names->Item(n)));
                m_PrimaryColumns.emplace_back(static_cast<const char*>(names->Item(n)));
            }
        }
        const std::string owner = static_cast<const char*>(table->GetOwner());
        const std::string tableName = static_cast<const char*>(table->GetName());
        // The columns' descriptions, kept as extended properties.
        std::map<std::string, std::string> descriptions;
        // The owner and table name are quoted as literals. Only descriptions stored under
        // MS_Description on the table's columns are returned, cast to nvarchar(4000) to match the
        // Description field's size.
        SQLDMO::_QueryResultsPtr described = TdDatabaseOf(this)->ExecuteWithResults(
            (LPCTSTR)("select objname, cast(value as nvarchar(4000)) from ::fn_listextendedproperty('MS_Description', "
                      "'user', " + SqlQuoteLiteral(owner.c_str()) + ", 'table', " +
                      SqlQuoteLiteral(tableName.c_str()) + ", 'column', NULL)"));
        // Result rows and columns are 1-based: column 1 is the column name, column 2 its
        // description.
        for (long r = 1; r <= described->GetRows(); ++r)
            descriptions[static_cast<const char*>(described->GetColumnString(r, 1))] =
                static_cast<const char*>(described->GetColumnString(r, 2));
        SQLDMO::ColumnsPtr columns = table->GetColumns();
        for (long i = 1; i <= columns->GetCount(); ++i) {
            SQLDMO::_ColumnPtr column = columns->Item(i);
            const std::string name = static_cast<const char*>(column->GetName());
            const std::string type = static_cast<const char*>(column->GetDatatype());
            // Lengths as a column is declared: characters for the Unicode types.
            long length = column->GetLength();
            // The server reports byte lengths. For example, an nvarchar(50) comes back as 100 and
            // is stored as "50".
            if (type == "nchar" || type == "nvarchar")
                length /= 2;
            // Must stay in kFieldNames order. IsNull holds -1 when the column does NOT allow
            // nulls, which is what the grid's Not Null box shows. A column with no description
            // gets an empty entry through the map's operator[].
            const _variant_t values[kFirstNewField] = {
                _variant_t(name.c_str()),
                _variant_t(type.c_str()),
                _variant_t(std::to_string(length).c_str()),
                TdFlag(!column->GetAllowNulls()),
                _variant_t(column->GetDefault()),
                _variant_t(column->GetRule()),
                _variant_t(owner.c_str()),
                _variant_t(column->GetComputedText()),
                TdFlag(column->GetIsRowGuidCol() != VARIANT_FALSE),
                TdFlag(column->GetIdentity() != VARIANT_FALSE),
                _variant_t(column->GetIdentityIncrement()),
                _variant_t(column->GetIdentitySeed()),
                _variant_t(column->GetNumericPrecision()),
                _variant_t(column->GetNumericScale()),
                _variant_t(column->GetCollation()),
                _variant_t(descriptions[name].c_str()),
                TdFlag(primary.count(name) != 0),
            };
            m_pColumnSet->AddNew();
            ADODB::FieldsPtr fields = m_pColumnSet->GetFields();
            // Both copies get the same value, so a field that later differs from its original
            // marks an edit.
            for (long f = 0; f < kFirstNewField; ++f) {
                fields->GetItem(_variant_t(f))->PutValue(values[f]);
                fields->GetItem(_variant_t(f + kFirstNewField))->PutValue(values[f]);
            }
            // The id is the column's 1-based position on the server as text, e.g. "3" for the
            // third column. New rows take ids after the largest one.
            fields->GetItem(_variant_t((long)kColumnIdField))->PutValue(_variant_t(std::to_string(i).c_str()));
            const _variant_t notForRepl = TdFlag(column->GetNotForRepl() != VARIANT_FALSE);
            fields->GetItem("NotForRepl")->PutValue(notForRepl);
            fields->GetItem("NewNotForRepl")->PutValue(notForRepl);
            m_pColumnSet->Update();
        }
        // Leaves the cursor on the first record when there is one.
        if (m_pColumnSet->GetRecordCount() > 0)
            m_pColumnSet->MoveFirst();
    } catch (const _com_error& error) {
        TdReportComError(error);
        return FALSE;
    }
    return TRUE;
}

BEGIN_MESSAGE_MAP(CTableDesignColGridView, CTableDesignPaneView)
    ON_MESSAGE(CTableDesignColGridView::kStoreEditedRow, OnStoreEditedRow)
    ON_COMMAND(ID_TW_TD_RELOAD, ReloadColumns)
    ON_COMMAND(ID_TW_TD_ADD, OnAddRow)
    ON_COMMAND(ID_TW_TD_DELETE, OnDeleteColumn)
    ON_COMMAND(ID_TW_TD_SAVE, OnChangeScript)
    ON_UPDATE_COMMAND_UI(ID_TW_TD_RELOAD, OnUpdateReload)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CTableDesignColGridView, CTableDesignPaneView)
    ON_EVENT(CTableDesignColGridView, IDC_TW_TD_COLUMN_GRID, 12, OnGridNodeChanged, VTS_DISPATCH VTS_DISPATCH)
    ON_EVENT(CTableDesignColGridView, IDC_TW_TD_COLUMN_GRID, 35, OnRowStored, VTS_DISPATCH)
    ON_EVENT(CTableDesignColGridView, IDC_TW_TD_COLUMN_GRID, 77, OnCellEditStart, VTS_DISPATCH VTS_DISPATCH)
    ON_EVENT(CTableDesignColGridView, IDC_TW_TD_COLUMN_GRID, 79, OnCellEditText, VTS_DISPATCH VTS_PBSTR VTS_PBOOL)
END_EVENTSINK_MAP()

const char* const CTableDesignColGridView::kTypeNames[25] = {
    "bigint",   "int",      "smallint", "tinyint", "bit",       "decimal", "numeric",   "money",       "smallmoney",
    "float",    "real",     "datetime", "smalldatetime", "char", "varchar", "text",     "nchar",       "nvarchar",
    "ntext",    "binary",   "varbinary", "image",  "sql_variant", "timestamp", "uniqueidentifier",
};

CTableDesignColGridView::CTableDesignColGridView() : CTableDesignPaneView(IDD_TW_TD_COLUMN_GRID, IDC_TW_TD_COLUMN_GRID)
{
}

// Creates the grid child control and defines its six visible-order columns and six dataset fields.
BOOL CTableDesignColGridView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                     CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (!CTableDesignPaneView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    // The grid at 1,0 of the form, 240 x 122 dialog units.
    CRect area(1, 0, 241, 122);
    ::MapDialogRect(m_hWnd, area);
    if (!m_wndGrid.Create(nullptr, "ColumnGrid", WS_CHILD | WS_VISIBLE, area, this, IDC_TW_TD_COLUMN_GRID))
        return FALSE;
    m_wndGrid.SetDatasetType(1);
    // The user fills these cells in: one left empty looks empty.
    m_wndGrid.SetNullText("");
    struct GridColumn {
        const char* name;
        const char* caption;
        LONG editor;
    };
    // Primary and Not Null are check boxes, Length a spin editor; the row's
    // id is kept out of the user's reach.
    static const GridColumn columns[] = {
        {"Primary", "Primary", 5}, {"ColumnName", "Column Name", 1}, {"DataType", "Data Type", 1},
        {"Length", "Length", 6},   {"NotNull", "Not Null", 5},       {"ColumnID", "ColumnID", 1},
    };
    // This order fixes the cell indices used throughout: 0 Primary, 1 name, 2 type, 3 length, 4
    // not null, 5 id.
    for (const GridColumn& column : columns) {
        CdxDBGridColumn added = m_wndGrid.GetColumns().Add(1);
        added.SetFieldName(column.name);
        added.SetCaption(column.caption);
        added.SetName(column.name);
        added.SetProperty46(column.editor);
    }
    // The row's id is the designer's own: hidden, and no cell of it is edited.
    CdxDBGridColumn id = m_wndGrid.GetColumns().GetItem(5);
    id.SetProperty24(FALSE);
    id.SetProperty(kGridColumnVisible, VT_BOOL, VARIANT_FALSE);
    // The dataset's fields in record order.
    struct GridField {
        const char* name;
        LONG type;
        LONG size;
    };
    static const GridField fields[] = {{"Primary", 5, 0},  {"ColumnName", 1, 128}, {"DataType", 1, 20},
                                       {"NotNull", 5, 0},  {"Length", 3, 0},       {"ColumnID", 1, 20}};
    // The dataset's field order differs from the column order (NotNull before Length). Fields are
    // written by name, except in ReloadColumns, which appends values in exactly this order.
    for (const GridField& field : fields)
        m_wndGrid.GetDataset().GetFieldDefs().Add(field.name, field.type, field.size);
    m_wndGrid.SetKeyField("ColumnName");
    return TRUE;
}

CTableDesignColumn* CTableDesignColGridView::GetColumnPage() const
{
    return dynamic_cast<CTableDesignColumn*>(GetPage());
}

// Builds the list of type names that StoreRow accepts and fills the Data Type cell's drop-down
// list with the same names in the same order, then shows the set's rows.
void CTableDesignColGridView::OnInitialUpdate()
{
    CTableDesignPaneView::OnInitialUpdate();
    // Emptied first so that a repeated update does not list every type twice.
    m_TypeNames.RemoveAll();
    for (const char* name : kTypeNames)
        m_TypeNames.AddTail(name);
    // The database's own types (sp_addtype) are types a column may take too.
    std::vector<CString> userTypes;
    try {
        if (SQLDMO::_DatabasePtr database = TdDatabaseOf(this); database != nullptr) {
            SQLDMO::_QueryResultsPtr types =
                database->ExecuteWithResults("select name from systypes where xusertype > 256 order by name");
            for (long r = 1; r <= types->GetRows(); ++r)
                userTypes.emplace_back(static_cast<const char*>(types->GetColumnString(r, 1)));
        }
    } catch (const _com_error& error) {
        // A failed query is reported and only the built-in types are offered.
        TdReportComError(error);
    }
    for (const CString& name : userTypes)
        m_TypeNames.AddTail(name);
    try {
        // Grid column 2 is Data Type.
        CdxDBGridColumn type = m_wndGrid.GetColumns().GetItem(2);
        type.SetProperty46(7);
        CdxDBGridColumnEditor editor = type.GetEditor();
        editor.SetProperty153(FALSE);
        editor.SetProperty152(TRUE);
        CdxDBGridStrings items = editor.GetItems();
        // Cleared before refilling, for the same reason m_TypeNames is emptied above.
        if (items.GetCount() > 0)
            items.Clear();
        for (const char* name : kTypeNames)
            items.Add(name);
        for (const CString& name : userTypes)
            items.Add(name);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
    ReloadColumns();
}

// Rebuilds every grid row from the page's column set. It does nothing before the page or grid
// exists, and it reports errors rather than throwing.
void CTableDesignColGridView::ReloadColumns()
{
    CTableDesignColumn* pPage = GetColumnPage();
    if (pPage == nullptr || m_wndGrid.GetSafeHwnd() == nullptr)
        return;
    try {
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        // Controls stay disabled while rows are appended and are re-enabled below, even when the
        // set is empty.
        dataset.DisableControls();
        dataset.Close();
        dataset.Open();
        ADODB::_RecordsetPtr set = pPage->m_pColumnSet;
        if (set != nullptr && set->GetState() != ADODB::adStateClosed && set->GetRecordCount() > 0) {
            for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext()) {
                // Reads the New copies: 17 name, 18 type, 19 length, 20 not-null flag, 33 primary
                // flag, 34 id.
                const _variant_t name = set->GetCollect(17L);
                // A record without a name, such as a new column whose row was never named, gets no
                // row.
                if (name.vt == VT_NULL || name.vt == VT_EMPTY || _bstr_t(name).length() == 0)
                    continue;
                const bool primary = (long)_variant_t(set->GetCollect(33L)) != 0;
                const bool notNull = (long)_variant_t(set->GetCollect(20L)) != 0;
                // Values go in the dataset's field order set in Create: Primary, name, type,
                // NotNull, Length, id. Flags become the texts "True" and "False" that the check
                // boxes use.
                TdAppendTexts(dataset, {_variant_t(primary ? "True" : "False"), name, set->GetCollect(18L),
                                        _variant_t(notNull ? "True" : "False"), set->GetCollect(19L),
                                        set->GetCollect(34L)});
            }
            // Returns the set's cursor to its first record after the walk.
            set->MoveFirst();
        }
        dataset.EnableControls();
        // Puts the first row into edit mode so that typing starts at once.
        if (dataset.GetRecordCount() > 0) {
            dataset.First();
            dataset.Edit();
        }
        // Only the five visible columns get widths; the id column is hidden.
        static const LONG widths[] = {56, 120, 96, 56, 56};
        for (LONG i = 0; i < 5; ++i)
            m_wndGrid.GetColumns().GetItem(i).SetWidth(widths[i]);
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
}

// Reload is disabled for a new table, which has nothing on the server to reload.
void CTableDesignColGridView::OnUpdateReload(CCmdUI* pCmdUI)
{
    CTableDesignColumn* pPage = GetColumnPage();
    pCmdUI->Enable(pPage != nullptr && !pPage->m_bNewTable);
}

namespace {

// The text of one cell of a row the grid passes with an event.
CString TdCellText(LPDISPATCH pNode, LONG nColumn)
{
    // Attached without auto-release, so the event's dispatch pointer is not released when the node
    // goes out of scope.
    CdxDBGridNode node;
    node.AttachDispatch(pNode, FALSE);
    return node.GetCellText(nColumn);
}


_variant_t TdText(const CString& text) { return _variant_t((LPCTSTR)text); }

CString TdFieldText(const _variant_t& value)
{
    // NULL and empty variants read as empty text, so a missing value compares equal to an empty
    // cell.
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return CString();
    return CString(static_cast<const char*>(_bstr_t(value)));
}

// The sizes a column of each type has as the designer declares it, as the
// server reports them: its length in the grid (bytes, or characters for a
// type the user gives a length), precision and scale.
struct TdTypeSizes {
    const char* type;
    long length;
    long precision;
    long scale;
    bool typedLength;  // the user gives the length (char, varbinary, ...)
};

// The decimal and numeric entries have length 9 and precision 18, which match TdExactLength(18).
const TdTypeSizes kTdTypeSizes[] = {
    {"bigint", 8, 19, 0, false},       {"int", 4, 10, 0, false},         {"smallint", 2, 5, 0, false},
    {"tinyint", 1, 3, 0, false},       {"bit", 1, 1, 0, false},          {"decimal", 9, 18, 0, false},
    {"numeric", 9, 18, 0, false},      {"money", 8, 19, 4, false},       {"smallmoney", 4, 10, 4, false},
    {"float", 8, 53, 0, false},        {"real", 4, 24, 0, false},        {"datetime", 8, 23, 3, false},
    {"smalldatetime", 4, 16, 0, false}, {"char", 10, 10, 0, true},       {"varchar", 50, 50, 0, true},
    {"text", 16, 16, 0, false},        {"nchar", 10, 10, 0, true},       {"nvarchar", 50, 50, 0, true},
    {"ntext", 16, 8, 0, false},        {"binary", 50, 50, 0, true},      {"varbinary", 50, 50, 0, true},
    {"image", 16, 16, 0, false},       {"sql_variant", 8016, 0, 0, false}, {"timestamp", 8, 8, 0, false},
    {"uniqueidentifier", 16, 0, 0, false},
};

// Matching is exact and case-sensitive. A user-defined type, or an empty type, gives nullptr.
const TdTypeSizes* TdSizesOf(const CString& type)
{
    for (const TdTypeSizes& sizes : kTdTypeSizes)
        if (type == sizes.type)
            return &sizes;
    return nullptr;
}

}  // namespace

// Selects the first row whose name cell equals column and focuses the cell named by field. No row
// with that name means nothing happens.
void CTableDesignColGridView::ShowRefused(const CString& column, const CString& field)
{
    static const char* const cells[] = {"Primary", "ColumnName", "DataType", "Length", "IsNull"};
    try {
        for (LONG i = 0; i < m_wndGrid.GetCount(); ++i) {
            if (m_wndGrid.GetNode(i).GetCellText(1) != column)
                continue;
            // Dataset records are 1-based, grid node indices 0-based.
            m_wndGrid.GetDataset().MoveToRecord(_variant_t(i + 1));
            m_wndGrid.SetFocus();
            // The index of field in cells is the grid column index, so "IsNull" focuses the Not
            // Null column (4).
            if (tw::grid::GridView* pGrid = tw::grid::GridView::FromHandle(m_wndGrid.GetSafeHwnd()))
                for (int cell = 0; cell < (int)(sizeof(cells) / sizeof(cells[0])); ++cell)
                    if (field == cells[cell])
                        pGrid->SetFocusedColumn(cell);
            return;
        }
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

// Examples: a precision of 5 gives "5", 18 gives "9", 28 gives "13", 38 gives "17".
CString TdExactLength(long precision)
{
    // The bytes the server keeps a decimal or numeric of that precision in.
    CString length;
    length.Format("%d", precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17);
    return length;
}

// Changes the Length cell only when the selected row is still the named column and the length
// actually differs. Another selected row is left untouched.
void CTableDesignColGridView::ShowLength(const CString& column, const CString& length)
{
    try {
        CdxDBGridNode row = m_wndGrid.GetSelection().GetProperty135();
        if (row.m_lpDispatch == nullptr || row.GetCellText(1) != column || row.GetCellText(3) == length)
            return;
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        dataset.Edit();
        dataset.SetFieldValue("Length", TdText(length));
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

// Only turns an unchecked Not Null box on; it never clears one.
void CTableDesignColGridView::ShowNotNull(const CString& column)
{
    try {
        CdxDBGridNode row = m_wndGrid.GetSelection().GetProperty135();
        if (row.m_lpDispatch == nullptr || row.GetCellText(1) != column || row.GetCellText(4) != "False")
            return;
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        dataset.Edit();
        dataset.SetFieldValue("NotNull", _variant_t("True"));
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

// Returns the NewColumnName of the record with this id, or an empty string. The walk moves the
// set's cursor, leaving it on the found record or at EOF.
CString CTableDesignColGridView::StoredName(const CString& id)
{
    CTableDesignColumn* pPage = GetColumnPage();
    ADODB::_RecordsetPtr set = pPage != nullptr ? pPage->m_pColumnSet : nullptr;
    if (id.IsEmpty() || set == nullptr || set->GetState() == ADODB::adStateClosed || set->GetRecordCount() == 0)
        return CString();
    for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext())
        if (TdFieldText(set->GetCollect(34L)) == id)
            return TdFieldText(set->GetCollect(17L));
    return CString();
}

// Shows the selected row's column in the detail view, looked up by id so that the view shows the
// stored name rather than an unstored edit.
void CTableDesignColGridView::ShowCurrentColumn()
{
    CTableDesignColumn* pPage = GetColumnPage();
    auto* pDetail = pPage != nullptr ? dynamic_cast<CTableDesignColPropertyView*>(pPage->m_pDetailView) : nullptr;
    if (pDetail == nullptr || m_wndGrid.GetSafeHwnd() == nullptr)
        return;
    try {
        CdxDBGridNode row = m_wndGrid.GetSelection().GetProperty135();
        if (row.m_lpDispatch != nullptr)
            pDetail->ShowColumn(StoredName(row.GetCellText(5)));
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

// Fires when focus moves between rows. The detail view then shows the entered row's stored column.
void CTableDesignColGridView::OnGridNodeChanged(LPDISPATCH pLeft, LPDISPATCH pEntered)
{
    CTableDesignColumn* pPage = GetColumnPage();
    // Ignored until the page's panes exist, since there is no detail view to fill before then.
    if (pEntered == nullptr || pPage == nullptr || !pPage->m_bPanesCreated)
        return;
    try {
        const LONG left = TdNodeIndexOf(pLeft);
        const LONG entered = TdNodeIndexOf(pEntered);
        // The same index on both sides means focus stayed on the row, so nothing is shown again.
        if (left == entered)
            return;
        // The row's column as the set holds it, by the row's id: a name the
        // row was given that is refused names another column.
        const CString name = StoredName(m_wndGrid.GetNode(entered).GetCellText(5));
        if (auto* pDetail = dynamic_cast<CTableDesignColPropertyView*>(pPage->m_pDetailView))
            pDetail->ShowColumn(name);
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
}

// Handles the grid's row-store event by writing the row into the set.
void CTableDesignColGridView::OnRowStored(LPDISPATCH pNode)
{
    if (pNode == nullptr || m_bStoring)
        return;
    // Prevents re-entry: StoreRow itself sets grid fields. The other callers also set this flag to
    // keep the event out while they store or delete.
    m_bStoring = TRUE;
    try {
        CString cells[6];
        for (LONG i = 0; i < 6; ++i)
            cells[i] = TdCellText(pNode, i);
        // Recorded so that StoreEachChangedRow can tell whether the Post it triggered was refused.
        m_bRowRefused = !StoreRow(cells);
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
    m_bStoring = FALSE;
}

// Validates one row's cells and writes them into the record with the row's id, creating a record
// for a row with no id. Returns FALSE when the row is refused or its id is not in the set.
BOOL CTableDesignColGridView::StoreRow(const CString cells[6])
{
    CTableDesignColumn* pPage = GetColumnPage();
    if (pPage == nullptr)
        return FALSE;
    const CString& name = cells[1];
    CdxDBGridDataset dataset = m_wndGrid.GetDataset();
    if (name.IsEmpty()) {
        RefuseRow("Input the name in the edit,please");
        return FALSE;
    }
    // A name is refused whenever another row has it; names differing in case are distinct.
    LONG same = 0;
    // The row being stored counts itself once, so two matches mean another row already uses the
    // name.
    const LONG rows = dataset.GetRecordCount();
    for (LONG i = 0; i < rows; ++i)
        same += m_wndGrid.GetNode(i).GetCellText(1) == name ? 1 : 0;
    if (same >= 2) {
        RefuseRow("Column '" + name + "' has existed.");
        if (!m_bQuiet) {
            // Example: a second row named "Id" becomes "Id1". Quiet sweeps only refuse the row and
            // leave the name as typed.
            dataset.SetFieldValue("ColumnName", TdText(name + "1"));
            // The refused row stays current: the boxes below are its own,
            // never those of the column whose name it took.
            ShowCurrentColumn();
        }
        return FALSE;
    }
    const CString& type = cells[2];
    // An empty type is let through; any other type must be a name from the list built in
    // OnInitialUpdate.
    if (!type.IsEmpty() && m_TypeNames.Find(type) == nullptr) {
        RefuseRow("Your input must match values in the list.");
        return FALSE;
    }
    ADODB::_RecordsetPtr set = pPage->m_pColumnSet;
    if (set == nullptr)
        _com_issue_error(E_POINTER);
    // Any cell text other than "False" counts as checked and is stored as -1.
    _variant_t notNull((short)(cells[4] == "False" ? 0 : -1));
    const _variant_t primary((short)(cells[0] == "False" ? 0 : -1));
    CString id = cells[5];
    if (id.IsEmpty()) {
        // A new row's id is one past the largest id in the set.
        long largest = 0;
        // Example: with ids "1", "2" and "5" in the set, the new row gets "6". An empty set gives
        // "1", and text that is not a number counts as 0.
        if (set->GetRecordCount() > 0)
            for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext())
                largest = std::max(largest, std::atol(TdFieldText(set->GetCollect(34L))));
        id.Format("%ld", largest + 1);
        dataset.SetFieldValue("ColumnID", TdText(id));
        // New names are appended after the list's marker entry.
        pPage->m_AddedColumns.AddTail(name);
        set->AddNew();
        // A new column starts with the defaults the property view shows.
        for (const char* field : {"NewDefault", "NewRule", "NewFormula", "NewCollation", "NewDescription"})
            set->PutCollect(field, _variant_t(""));
        for (const char* field : {"NewIsRowGuid", "NewIdentity", "IsNull", "Primary", "IsRowGuid", "Identity",
                                  "NotForRepl", "NewNotForRepl"})
            set->PutCollect(field, _variant_t((short)0));
        for (const char* field : {"NewIdentityIncre", "NewIdentitySeed", "NewPrecision", "NewScale"})
            set->PutCollect(field, _variant_t(0L));
        // An empty original ColumnName is what later marks the record as a column not yet on the
        // server.
        set->PutCollect("ColumnName", _variant_t(""));
        // The column's owner is its table's: a new table's is the one it will
        // be made under.
        if (pPage->m_bNewTable)
            set->PutCollect("NewOwner", TdText(TdNewTableOwner(TdDatabaseOf(this))));
        else if (SQLDMO::_TablePtr table = TdTableOf(this); table != nullptr)
            set->PutCollect("NewOwner", _variant_t(table->GetOwner()));
    } else {
        // Leaves the cursor on the matching record, which every PutCollect below writes to. An
        // unknown id returns FALSE without a message.
        bool found = false;
        if (set->GetRecordCount() > 0) {
            for (set->MoveFirst(); !set->GetadoEOF() && !found;) {
                if (TdFieldText(set->GetCollect(34L)) == id)
                    found = true;
                else
                    set->MoveNext();
            }
        }
        if (!found)
            return FALSE;
        // A new column keeps its entry among the added ones under the name it now has.
        const CString before = TdFieldText(set->GetCollect(17L));
        // Applies only to a column not on the server. Example: a new "Col" renamed to "Code"
        // replaces "Col" in the added list.
        if (TdFieldText(set->GetCollect("ColumnName")).IsEmpty() && before != name)
            if (POSITION at = pPage->m_AddedColumns.Find(before, pPage->m_AddedColumns.GetHeadPosition()))
                pPage->m_AddedColumns.SetAt(at, name);
        // An identity column is saved NOT NULL whatever its box said: the box
        // shows so again.
        if ((long)_variant_t(set->GetCollect("NewIdentity")) != 0 && cells[4] == "False") {
            notNull = _variant_t((short)-1);
            dataset.SetFieldValue("NotNull", _variant_t("True"));
        }
    }
    // Runs before fields 17 to 20 are written, so field 18 here still holds the previous type. A
    // new row has no previous type.
    const CString length = TakeTypeSizes(set, cells, cells[5].IsEmpty() ? CString() : TdFieldText(set->GetCollect(18L)));
    // Writes the New copies only; the original fields keep the server's values, which are compared
    // at save.
    set->PutCollect(17L, TdText(name));
    set->PutCollect(18L, TdText(type));
    set->PutCollect(19L, TdText(length));
    set->PutCollect(20L, notNull);
    set->PutCollect(33L, primary);
    // An existing row's id is never rewritten.
    if (cells[5].IsEmpty())
        set->PutCollect(34L, TdText(id));
    // Commits the record into the local set only.
    set->Update();
    return TRUE;
}

// Works out the length to store for a row's type and sets NewPrecision and NewScale. It rewrites
// the Length cell when that length differs from the cell. before is the row's previous type, or
// empty for a new row.
CString CTableDesignColGridView::TakeTypeSizes(ADODB::_RecordsetPtr set, const CString cells[6], const CString& before)
{
    const CString& type = cells[2];
    const TdTypeSizes* sizes = TdSizesOf(type);
    // With an unchanged type or an unlisted (user-defined) type, the typed length is kept and
    // precision and scale are not touched.
    if (sizes == nullptr || type == before)
        return cells[3];
    const TdTypeSizes* was = TdSizesOf(before);
    CString length;
    long precision = sizes->precision;
    long scale = sizes->scale;
    if (was == nullptr) {
        // A row's first type: a length the user gives is left to the user
        // (Save asks for one missing); a fixed size, and a decimal's usual
        // precision, are the type's.
        if (sizes->typedLength)
            return cells[3];
        // Example: a new row given "int" gets length "4", precision 10, scale 0.
        length.Format("%ld", sizes->length);
    } else if (type == TdFieldText(set->GetCollect("DataType")) &&
               !TdFieldText(set->GetCollect("ColumnName")).IsEmpty()) {
        // The column's own type again: its sizes on the server again.
        length = TdFieldText(set->GetCollect("Length"));
        // Only a column already on the server takes its server sizes back, e.g. a varchar(30)
        // changed to int and back returns to "30".
        precision = (long)_variant_t(set->GetCollect("Precision"));
        scale = (long)_variant_t(set->GetCollect("Scale"));
    } else if (sizes->typedLength && !cells[3].IsEmpty() &&
               (was->typedLength || cells[3] != TdFieldText(set->GetCollect(19L)))) {
        // A length typed with the type, or one text type for another: the
        // length stays.
        length = cells[3];
        // Example: int to varchar with "20" typed over the old "4" keeps "20" and sets precision
        // 20. varchar(20) to nchar keeps "20" because the old type also had a typed length.
        precision = std::atol(length);
    } else {
        // Example: int to varchar with the cell still showing "4" gives "50"; varchar to int gives
        // "4".
        length.Format("%ld", sizes->length);
    }
    // Precision and scale are written to the record now; the caller writes the length.
    set->PutCollect("NewPrecision", _variant_t(precision));
    set->PutCollect("NewScale", _variant_t(scale));
    // The grid is updated so that the cell shows what is stored.
    if (length != cells[3])
        m_wndGrid.GetDataset().SetFieldValue("Length", TdText(length));
    return length;
}

// Silent in quiet sweeps; the caller still sees the refusal through the return value.
void CTableDesignColGridView::RefuseRow(const CString& reason) const
{
    if (!m_bQuiet)
        AfxMessageBox(reason, MB_OK | MB_ICONEXCLAMATION);
}

// Runs the sweep with refusal messages suppressed when bQuiet is set, and restores normal messages
// afterwards.
BOOL CTableDesignColGridView::StoreChangedRows(BOOL bStore, BOOL bQuiet)
{
    m_bQuiet = bQuiet;
    const BOOL stored = StoreEachChangedRow(bStore);
    m_bQuiet = FALSE;
    return stored;
}

// With bStore, commits the row being edited, then writes every row that differs from its record.
// Without it, only reports whether all rows are already stored. Returns TRUE when there is no
// page, grid or set.
BOOL CTableDesignColGridView::StoreEachChangedRow(BOOL bStore)
{
    CTableDesignColumn* pPage = GetColumnPage();
    if (pPage == nullptr || m_wndGrid.GetSafeHwnd() == nullptr || pPage->m_pColumnSet == nullptr)
        return TRUE;
    try {
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        // The row being typed is finished as a click on another row finishes it.
        if (bStore) {
            // Reset first, so that only a refusal raised by this Post's row-store event stops the
            // sweep.
            m_bRowRefused = FALSE;
            dataset.Post();
            if (m_bRowRefused)
                return FALSE;
        }
        ADODB::_RecordsetPtr set = pPage->m_pColumnSet;
        const LONG rows = dataset.GetRecordCount();
        for (LONG i = 0; i < rows; ++i) {
            CString cells[6];
            for (LONG c = 0; c < 6; ++c)
                cells[c] = m_wndGrid.GetNode(i).GetCellText(c);
            // A row counts as stored only when each of its five visible cells matches its record's
            // New values.
            bool stored = false;
            if (cells[5].IsEmpty()) {
                // A row appended and never typed into holds nothing to save.
                stored = cells[1].IsEmpty() && cells[2].IsEmpty() && cells[3].IsEmpty();
            } else if (set->GetState() != ADODB::adStateClosed && set->GetRecordCount() > 0) {
                for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext()) {
                    if (TdFieldText(set->GetCollect(34L)) != cells[5])
                        continue;
                    // Flags compare by truth, not by value: -1 and "True" match, and 0 matches
                    // "False".
                    stored = TdFieldText(set->GetCollect(17L)) == cells[1] &&
                             TdFieldText(set->GetCollect(18L)) == cells[2] &&
                             TdFieldText(set->GetCollect(19L)) == cells[3] &&
                             ((long)_variant_t(set->GetCollect(20L)) != 0) == (cells[4] != "False") &&
                             ((long)_variant_t(set->GetCollect(33L)) != 0) == (cells[0] != "False");
                    break;
                }
            }
            if (stored)
                continue;
            // In check-only mode the first unstored row decides the result.
            if (!bStore)
                return FALSE;
            // Makes the row current so that StoreRow's field writes land on it.
            dataset.MoveToRecord(_variant_t(i + 1));
            m_bStoring = TRUE;
            const BOOL taken = StoreRow(cells);
            m_bStoring = FALSE;
            if (!taken)
                return FALSE;
        }
    } catch (const _com_error& error) {
        m_bStoring = FALSE;
        TdReportComError(error);
        return FALSE;
    } catch (CException* pError) {
        m_bStoring = FALSE;
        pError->ReportError();
        pError->Delete();
        return FALSE;
    }
    return TRUE;
}

// Remembers a Data Type edit's row name and starting type for OnCellEditText. Edits in other
// columns are ignored.
void CTableDesignColGridView::OnCellEditStart(LPDISPATCH pColumn, LPDISPATCH pNode)
{
    if (pColumn == nullptr || pNode == nullptr)
        return;
    try {
        CdxDBGridColumn column;
        column.AttachDispatch(pColumn, FALSE);
        if (column.GetCaption() != "Data Type")
            return;
        m_bTypeEditPending = TRUE;
        m_strEditColumn = TdCellText(pNode, 1);
        m_strEditType = TdCellText(pNode, 2);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
}

// Reacts once per Data Type edit. A changed type posts a deferred store; an empty or unchanged
// text does nothing.
void CTableDesignColGridView::OnCellEditText(LPDISPATCH, BSTR* pText, VARIANT_BOOL*)
{
    if (!m_bTypeEditPending)
        return;
    m_bTypeEditPending = FALSE;
    // The BSTR is converted to UTF-8 text for the comparison.
    const CString text = pText != nullptr && *pText != nullptr ? CString(tw::BstrToUtf8(*pText).c_str()) : CString();
    if (text.IsEmpty() || text == m_strEditType)
        return;
    // Once the cell holds the type, the row is stored, so that the boxes
    // its type enables (a decimal's Precision) can be filled in at once.
    PostMessage(kStoreEditedRow);
}

// Handles the posted message: commits the edited row through the grid (raising the row-store
// event), then shows that row's column in the detail view.
LRESULT CTableDesignColGridView::OnStoreEditedRow(WPARAM, LPARAM)
{
    CTableDesignColumn* pPage = GetColumnPage();
    if (pPage == nullptr || m_wndGrid.GetSafeHwnd() == nullptr)
        return 0;
    try {
        m_wndGrid.GetDataset().Post();
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
    // The row as stored, or as refused: its own boxes.
    ShowCurrentColumn();
    return 0;
}

// Appends an empty grid row with unchecked boxes. No record is made until the row is stored with a
// name.
void CTableDesignColGridView::OnAddRow()
{
    try {
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        dataset.Append();
        // A new column is no key and takes nulls until the user says otherwise.
        dataset.SetFieldValue("Primary", _variant_t("False"));
        dataset.SetFieldValue("NotNull", _variant_t("False"));
        // The user goes on in the new row's name, wherever the focus was
        // (a toolbar click leaves it where it is).
        m_wndGrid.SetFocus();
        if (tw::grid::GridView* pGrid = tw::grid::GridView::FromHandle(m_wndGrid.GetSafeHwnd()))
            pGrid->SetFocusedColumn(1);
    } catch (CException* pError) {
        pError->ReportError();
        pError->Delete();
    }
}

// Removes the selected row and its record. A server column's name goes onto the deleted list; a
// new column's name is taken off the added list.
void CTableDesignColGridView::OnDeleteColumn()
{
    CTableDesignColumn* pPage = GetColumnPage();
    if (pPage == nullptr)
        return;
    try {
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        if (dataset.GetRecordCount() == 0)
            return;
        CdxDBGridNode row = m_wndGrid.GetSelection().GetProperty135();
        // A name already deleted is left alone. The first entry is the marker, never a column.
        CStringList& deleted = pPage->m_DeletedColumns;
        CStringList& added = pPage->m_AddedColumns;
        // Compares the row's cell name with the deleted list, which starts at its "DeleteColumn"
        // marker.
        if (deleted.Find(row.GetCellText(1), deleted.GetHeadPosition()) != nullptr)
            return;
        // The row is found in the column set by its id, not by the name in
        // its cell: that may still be an edit the set has not taken.
        const CString id = row.GetCellText(5);
        ADODB::_RecordsetPtr set = pPage->m_pColumnSet;
        if (set != nullptr && !id.IsEmpty() && set->GetRecordCount() > 0) {
            for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext()) {
                if (TdFieldText(set->GetCollect(34L)) != id)
                    continue;
                const CString serverName = TdFieldText(set->GetCollect("ColumnName"));
                const CString stored = TdFieldText(set->GetCollect(17L));
                set->Delete(ADODB::adAffectCurrent);
                // Example: deleting server column "Price" adds "Price" to the deleted list, while
                // deleting a new "Tmp" removes "Tmp" from the added list. A row with no id was
                // never stored, so only its grid row goes.
                if (!serverName.IsEmpty()) {
                    if (deleted.Find(serverName, deleted.GetHeadPosition()) == nullptr)
                        deleted.AddTail(serverName);
                } else if (POSITION at = added.Find(stored, added.GetHeadPosition())) {
                    added.RemoveAt(at);
                }
                break;
            }
        }
        // What was still being typed in the row goes with it: the grid's
        // delete would store it first.
        m_bStoring = TRUE;
        dataset.Delete();
        m_bStoring = FALSE;
    } catch (const _com_error& error) {
        m_bStoring = FALSE;
        TdReportComError(error);
    } catch (CException* pError) {
        m_bStoring = FALSE;
        pError->ReportError();
        pError->Delete();
    }
}

// Delegates the save command to the page, which owns the set and the change lists.
void CTableDesignColGridView::OnChangeScript()
{
    if (CTableDesignColumn* pPage = GetColumnPage())
        pPage->SaveChanges();
}
