#include "servertools/ParamListDlg.h"

#include "app/GridRecord.h"
#include "platform/com/ComError.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "sqleditor/SqlNames.h"

namespace {

// Grid columns by position: the name, the type and the tick; then the
// template columns that lend their editors to the "Value" cells.
constexpr LONG kParamNameColumn = 0;
constexpr LONG kParamTypeColumn = 1;
constexpr LONG kParamNotNullColumn = 2;
constexpr LONG kParamFirstValueColumn = 3;
constexpr LONG kParamLastValueColumn = 18;
constexpr LONG kParamEditColumn = 16;
constexpr LONG kParamTypeNameColumn = 17;

// Grid options as the dialog sets them, in order: number and value.
constexpr struct {
    LONG nOption;
    BOOL bOn;
} kParamGridOptions[] = {{10, FALSE}, {7, FALSE}, {13, FALSE}, {3, TRUE}, {4, TRUE}, {39, TRUE}};

struct ParamEditorOf {
    const char* type;
    const char* editor;
};
constexpr ParamEditorOf kParamEditors[] = {
    {"bigint", "Spin"},      {"int", "Spin"},       {"smallint", "Spin"},         {"tinyint", "Spin"},
    {"bit", "Check"},        {"binary", "Memo"},    {"varbinary", "Memo"},        {"sql_variant", "Memo"},
    {"decimal", "MaskEdit1"}, {"numeric", "MaskEdit1"}, {"float", "MaskEdit1"},   {"real", "MaskEdit1"},
    {"money", "Currecy"},    {"smallmoney", "Currecy"}, {"datetime", "Date"},    {"smalldatetime", "Date"},
    {"text", "Memo"},        {"ntext", "Memo"},     {"image", "Edit"},            {"timestamp", "Edit"},
    // A uniqueidentifier is typed as text: the spin editor takes only whole numbers.
};

// Types whose values the statement takes as quoted literals.
constexpr const char* kParamLiteralTypes[] = {
    "char",     "varchar",       "nchar", "nvarchar", "text",      "ntext",          "sysname",
    "datetime", "smalldatetime", "date",  "time",     "datetime2", "datetimeoffset", "uniqueidentifier",
    "sql_variant",
};

bool ParamIsLiteralType(const CString& lowerType)
{
    for (const char* type : kParamLiteralTypes)
        if (lowerType == type)
            return true;
    return false;
}

// The type name without a length or precision: "varchar(20)" is a varchar.
CString ParamBaseType(LPCTSTR lpszType)
{
    CString type = lpszType != nullptr ? lpszType : "";
    if (const int nParen = type.Find('('); nParen >= 0)
        type = type.Left(nParen);
    type.Trim();
    type.MakeLower();
    return type;
}

// Appends like the other grids; a COM error of the grid is reported the same
// way and the filling goes on.
void ParamAppendRecord(CdxDBGridDataset& dataset, const std::vector<_variant_t>& values)
{
    try {
        AppendGridRecord(dataset, values);
    } catch (const _com_error&) {
        AfxMessageBox("Error with AppendRecord()", MB_OK);
    }
}

}  // namespace

namespace {

// Posted when a value reaches the grid's record: the script follows once the
// grid has finished storing it.
constexpr UINT kParamRebuildStale = WM_APP + 0x196;

}  // namespace

BEGIN_MESSAGE_MAP(CParameterListDlg, CKtvPDialog)
    ON_MESSAGE(kParamRebuildStale, OnRebuildStale)
    ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CParameterListDlg, CKtvPDialog)
    ON_EVENT(CParameterListDlg, CParameterListDlg::kGridId, 97, OnGridGetEditColumn, VTS_DISPATCH VTS_PI2)
    ON_EVENT(CParameterListDlg, CParameterListDlg::kGridId, 98, OnGridGetEditColumn2, VTS_DISPATCH VTS_PI2)
    ON_EVENT(CParameterListDlg, CParameterListDlg::kGridId, 35, OnGridNodeChanged, VTS_DISPATCH)
    ON_EVENT(CParameterListDlg, CParameterListDlg::kGridId, 65, OnGridDataState, VTS_I4)
    ON_EVENT(CParameterListDlg, CParameterListDlg::kGridId, 79, OnGridValidate, VTS_DISPATCH VTS_PBSTR VTS_PBOOL)
    ON_EVENT(CParameterListDlg, CParameterListDlg::kGridId, 36, OnGridEditing, VTS_DISPATCH VTS_PBOOL)
    ON_EVENT(CParameterListDlg, CParameterListDlg::kGridId, 53, OnGridKey, VTS_PI2 VTS_I4)
    ON_EVENT(CParameterListDlg, CParameterListDlg::kGridId, 56, OnGridMouse, VTS_I4 VTS_I4 VTS_R4 VTS_R4)
END_EVENTSINK_MAP()

CParameterListDlg::CParameterListDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent) {}

CString CParameterListDlg::ValueEditorOf(LPCTSTR lpszType)
{
    const CString type = ParamBaseType(lpszType);
    for (const ParamEditorOf& entry : kParamEditors)
        if (type == entry.type)
            return entry.editor;
    return CString();
}

CString CParameterListDlg::ScriptValue(LPCTSTR lpszType, const CString& strValue)
{
    if (strValue.IsEmpty())
        return "DEFAULT";
    const CString type = ParamBaseType(lpszType);
    if (type == "bit") {
        CString lower = strValue;
        lower.Trim();
        lower.MakeLower();
        if (lower == "true" || lower == "1")
            return "1";
        if (lower == "false" || lower == "0")
            return "0";
        return strValue;
    }
    if (!ParamIsLiteralType(type))
        return strValue;
    // What is already written as T-SQL (a literal, a variable, NULL) goes as it is.
    CString upper = strValue;
    upper.MakeUpper();
    if (strValue[0] == '\'' || strValue[0] == '@' || upper.Left(2) == "N'" || upper == "NULL")
        return strValue;
    return SqlQuoteLiteral(strValue);
}

void CParameterListDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kGridId, m_Grid);
}

LONG CParameterListDlg::ColumnIndex(LPCTSTR lpszName)
{
    return m_Grid.GetColumns().ColumnByName(lpszName).GetIndex();
}

BOOL CParameterListDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + " --- [" + m_strProcName + "]");

    // The script control takes the place of the frame, one pixel inside it.
    if (CWnd* pFrame = GetDlgItem(kScriptFrameId)) {
        CRect rect;
        pFrame->GetWindowRect(&rect);
        rect.DeflateRect(1, 1);
        ScreenToClient(&rect);
        m_ScriptCtrl.m_nMarkerMarginWidth = 0;
        m_ScriptCtrl.Create(WS_CHILD | WS_VISIBLE, rect, this, 1);
        m_ScriptCtrl.m_bReadOnly = TRUE;
        // Read-only, it wants only the arrows: Esc and Enter stay the dialog's.
        m_ScriptCtrl.m_nDlgCode = DLGC_WANTARROWS;
        m_ScriptCtrl.ModifyStyle(WS_HSCROLL | 0x80, 0, SWP_FRAMECHANGED);
    }

    // Binds the grid, whose fields and columns the template stores: the
    // dialog found them in place when it was made.
    UpdateData(FALSE);
    CdxDBGridColumns columns = m_Grid.GetColumns();
    columns.ColumnByName("Lookup").CallMethod64();
    CdxDBGridDataset dataset = m_Grid.GetDataset();
    dataset.DisableControls();
    dataset.Open();
    if (m_ParamNames.GetCount() < 2) {
        m_strScript = "Execute " + m_strProcName;
        ShowScript();
        m_bScriptStale = FALSE;
        return TRUE;
    }
    POSITION posName = m_ParamNames.GetHeadPosition();
    POSITION posType = m_ParamTypes.GetHeadPosition();
    m_ParamNames.GetNext(posName);
    if (posType != nullptr)
        m_ParamTypes.GetNext(posType);
    while (posName != nullptr && posType != nullptr) {
        const CString name = m_ParamNames.GetNext(posName);
        const CString type = m_ParamTypes.GetNext(posType);
        const CString editor = ValueEditorOf(type);
        ParamAppendRecord(dataset, {_variant_t(static_cast<LPCTSTR>(name)), _variant_t(static_cast<LPCTSTR>(type)),
                                    _variant_t("False"), _variant_t(""), _variant_t(static_cast<LPCTSTR>(editor))});
    }
    dataset.EnableControls();
    for (const auto& option : kParamGridOptions) {
        m_Grid.SetOptionIndex(option.nOption);
        m_Grid.SetOptionValue(option.bOn);
    }
    columns.ColumnByName("Date").GetProperty50().SetProperty115(TRUE);

    const LONG nRecords = dataset.GetRecordCount();
    m_notNullSeen.assign(static_cast<size_t>(nRecords), "False");
    if (!m_OutputParams.IsEmpty()) {
        // An OUTPUT parameter needs its variable from the start: the plain
        // DEFAULT list would leave it unsupplied.
        RebuildScript();
        UpdateData(FALSE);
        return TRUE;
    }
    CString arguments;
    for (LONG i = 0; i < nRecords; ++i)
        arguments += " DEFAULT,";
    if (!arguments.IsEmpty())
        arguments.Delete(arguments.GetLength() - 1);
    m_strScript = "Execute " + m_strProcName + arguments;
    ShowScript();
    m_bScriptStale = FALSE;
    UpdateData(FALSE);
    return TRUE;
}

void CParameterListDlg::ShowScript()
{
    if (m_ScriptCtrl.GetSafeHwnd() == nullptr)
        return;
    m_ScriptCtrl.m_bReadOnly = FALSE;
    if (m_ScriptCtrl.GetTextLength() > 0) {
        m_ScriptCtrl.SetSel(0, m_ScriptCtrl.GetTextLength());
        m_ScriptCtrl.Clear();
    }
    m_ScriptCtrl.InsertText(m_strScript, 0, TRUE, TRUE, TRUE, FALSE, TRUE);
    m_ScriptCtrl.MoveHome(TRUE);
    // The script is read from its first line, however long it is.
    m_ScriptCtrl.SetCaret(0);
    m_ScriptCtrl.m_bReadOnly = TRUE;
}

BOOL CParameterListDlg::IsOutputParam(const CString& strName) const
{
    for (POSITION pos = m_OutputParams.GetHeadPosition(); pos != nullptr;)
        if (m_OutputParams.GetNext(pos).CompareNoCase(strName) == 0)
            return TRUE;
    return FALSE;
}

void CParameterListDlg::RebuildScript()
{
    m_strScript.Empty();
    CString arguments;
    // An OUTPUT parameter gets its DECLAREd variable, a value typed for it
    // goes in first, and the variables are shown after the run.
    CString assignments;
    CString outputs;
    CdxDBGridDataset dataset = m_Grid.GetDataset();
    for (LONG i = 0; i < dataset.GetRecordCount(); ++i) {
        CdxDBGridNode node = m_Grid.GetNode(i);
        const CString name = node.GetCellText(kParamNameColumn);
        if (name.IsEmpty())
            continue;
        const CString type = node.GetCellText(kParamTypeColumn);
        m_strScript += " DECLARE " + name + " " + type + "\r\n";
        const BOOL bOutput = IsOutputParam(name);
        if (bOutput)
            outputs += CString(outputs.IsEmpty() ? "" : ", ") + name + " AS " + SqlQuoteName(name, TRUE);
        CString value;
        if (node.GetCellText(kParamNotNullColumn) != "False")
            for (LONG column = kParamFirstValueColumn; column <= kParamLastValueColumn && value.IsEmpty(); ++column)
                if (column != kParamEditColumn && column != kParamTypeNameColumn)
                    value = node.GetCellText(column);
        if (!bOutput) {
            arguments += " " + ScriptValue(type, value) + ",";
            continue;
        }
        if (!value.IsEmpty())
            assignments += " SET " + name + " = " + ScriptValue(type, value) + "\r\n";
        arguments += " " + name + " OUTPUT,";
    }
    if (!arguments.IsEmpty())
        arguments.Delete(arguments.GetLength() - 1);
    m_strScript += assignments + "\r\n Execute " + m_strProcName + arguments;
    if (!outputs.IsEmpty())
        m_strScript += "\r\n SELECT " + outputs;
    ShowScript();
    m_bScriptStale = FALSE;
}

void CParameterListDlg::SelectValueEditor(LPDISPATCH pNode, short* pColumn)
{
    if (pColumn == nullptr || pNode == nullptr || *pColumn != ColumnIndex("Value"))
        return;
    CdxDBGridNode node;
    node.AttachDispatch(pNode, FALSE);
    const CString editor = node.GetCellText(ColumnIndex("Type"));
    if (!editor.IsEmpty())
        *pColumn = static_cast<short>(ColumnIndex(editor));
}

void CParameterListDlg::OnGridGetEditColumn(LPDISPATCH pNode, short* pColumn) { SelectValueEditor(pNode, pColumn); }

void CParameterListDlg::OnGridGetEditColumn2(LPDISPATCH pNode, short* pColumn) { SelectValueEditor(pNode, pColumn); }

void CParameterListDlg::OnGridNodeChanged(LPDISPATCH /*pNode*/)
{
    if (m_bScriptStale && !m_bRebuilding) {
        m_bRebuilding = TRUE;
        RebuildScript();
        m_bRebuilding = FALSE;
    }
}

void CParameterListDlg::OnGridDataState(long nState)
{
    if (nState < 2 || nState > 4)
        return;
    m_bScriptStale = TRUE;
    if (nState != 3)
        return;
    // A value ended with Enter or a tick by a click brings no key or mouse
    // notification after it is stored: the rebuild is asked for here.
    if (!m_bRebuildPosted && GetSafeHwnd() != nullptr && PostMessage(kParamRebuildStale))
        m_bRebuildPosted = TRUE;
    // A value stored into a row ticks it; a tick the user changed stays as
    // the user left it.
    CdxDBGridNode focused = m_Grid.GetSelection().GetProperty135();
    if (focused.m_lpDispatch == nullptr)
        return;
    const LONG nRow = focused.GetProperty17();
    if (nRow < 0)
        return;
    if (static_cast<size_t>(nRow) >= m_notNullSeen.size())
        m_notNullSeen.resize(static_cast<size_t>(nRow) + 1, "False");
    const CString now = focused.GetCellText(kParamNotNullColumn);
    if (now != m_notNullSeen[static_cast<size_t>(nRow)]) {
        m_notNullSeen[static_cast<size_t>(nRow)] = now;
        return;
    }
    m_Grid.GetDataset().SetFieldValue("Not NULL", _variant_t(static_cast<short>(-1), VT_I2));
    m_notNullSeen[static_cast<size_t>(nRow)] = "True";
}

void CParameterListDlg::OnGridValidate(LPDISPATCH /*pColumn*/, BSTR* /*pText*/, VARIANT_BOOL* /*pAccept*/) {}

void CParameterListDlg::OnGridEditing(LPDISPATCH /*pNode*/, VARIANT_BOOL* /*pAllow*/)
{
    m_bCellOpened = TRUE;
    CdxDBGridColumns columns = m_Grid.GetColumns();
    columns.GetItem(kParamNameColumn).SetProperty24(FALSE);
    columns.GetItem(kParamTypeColumn).SetProperty24(FALSE);
}

BOOL CParameterListDlg::PostAndRebuild(CString* pError)
{
    if (m_bRebuilding)
        return TRUE;
    m_bRebuilding = TRUE;
    BOOL bPosted = TRUE;
    try {
        m_Grid.GetDataset().Post();
    } catch (CException* pException) {
        bPosted = FALSE;
        char szReason[512] = {};
        if (pError != nullptr && pException->GetErrorMessage(szReason, sizeof szReason))
            *pError = szReason;
        pException->Delete();
    }
    RebuildScript();
    m_bRebuilding = FALSE;
    return bPosted;
}

void CParameterListDlg::OnOK()
{
    CString strError;
    if ((m_bScriptStale || m_bCellOpened) && !PostAndRebuild(&strError)) {
        // The cell keeps its text and the dialog stays: the user mends it
        // there, told which parameter it is.
        CString strParam, strType;
        try {
            CdxDBGridNode focused = m_Grid.GetSelection().GetProperty135();
            if (focused.m_lpDispatch != nullptr) {
                strParam = focused.GetCellText(kParamNameColumn);
                strType = focused.GetCellText(kParamTypeColumn);
            }
        } catch (CException* pException) {
            pException->Delete();
        }
        CString strMessage = strError.IsEmpty() ? CString("The value typed cannot be stored.") : strError;
        if (!strParam.IsEmpty())
            strMessage = "The value typed for " + strParam + (strType.IsEmpty() ? CString() : " (" + strType + ")") +
                         " cannot be stored: " + strMessage + "\n\nCorrect it in its cell, or press Esc there to "
                         "take it back.";
        AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
        m_Grid.SetFocus();
        return;
    }
    CKtvPDialog::OnOK();
}

void CParameterListDlg::OnParentNotify(UINT message, LPARAM lParam)
{
    CKtvPDialog::OnParentNotify(message, lParam);
    const UINT press = LOWORD(message);
    if ((press != WM_LBUTTONDOWN && press != WM_RBUTTONDOWN && press != WM_MBUTTONDOWN) ||
        !(m_bScriptStale || m_bCellOpened) || m_Grid.GetSafeHwnd() == nullptr)
        return;
    // The grid's own presses come as its mouse notification.
    CRect grid;
    m_Grid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    if (!grid.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
        PostAndRebuild();
}

LRESULT CParameterListDlg::OnRebuildStale(WPARAM, LPARAM)
{
    m_bRebuildPosted = FALSE;
    if (m_bScriptStale)
        PostAndRebuild();
    return 0;
}

void CParameterListDlg::OnGridKey(short* /*pKey*/, long /*nShift*/)
{
    ::GetCaretPos(&m_ptLastInput);
    PostAndRebuild();
}

void CParameterListDlg::OnGridMouse(long /*nButton*/, long /*nShift*/, float /*x*/, float /*y*/)
{
    ::GetCursorPos(&m_ptLastInput);
    PostAndRebuild();
}

BOOL CParameterListDlg::DestroyWindow()
{
    try {
        if (m_Grid.GetSafeHwnd() != nullptr) {
            m_Grid.GetColumns().DestroyColumns();
            m_Grid.DestroyWindow();
        }
        return CKtvPDialog::DestroyWindow();
    } catch (CException* pError) {
        pError->Delete();
    } catch (...) {
    }
    return FALSE;
}
