#include "servertools/ParamListDlg.h"

#include <utility>

#include "app/GridRecord.h"
#include "platform/com/Bstr.h"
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

bool ParamIsDigits(const CString& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

bool ParamIsHexDigits(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (!isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// A whole number, a sign allowed, within the type's range.
struct ParamIntegerRange {
    const char* type;
    const char* low;
    const char* high;
};
constexpr ParamIntegerRange kParamIntegerRanges[] = {
    {"tinyint", "0", "255"},
    {"smallint", "-32768", "32767"},
    {"int", "-2147483648", "2147483647"},
    {"bigint", "-9223372036854775808", "9223372036854775807"},
};

const ParamIntegerRange* ParamIntegerRangeOf(const CString& type)
{
    for (const ParamIntegerRange& range : kParamIntegerRanges)
        if (type == range.type)
            return &range;
    return nullptr;
}

// Compares two whole numbers written in decimal digits, a sign allowed,
// without overflow: by sign, then by the digits' count, then by the digits.
int ParamCompareIntegers(const CString& a, const CString& b)
{
    const auto parts = [](const CString& text) {
        CString digits = text;
        digits.TrimLeft("+-");
        digits.TrimLeft('0');
        return std::make_pair(text[0] == '-' && !digits.IsEmpty(), digits);
    };
    const auto [negativeA, digitsA] = parts(a);
    const auto [negativeB, digitsB] = parts(b);
    if (negativeA != negativeB)
        return negativeA ? -1 : 1;
    const int order = digitsA.GetLength() != digitsB.GetLength() ? digitsA.GetLength() - digitsB.GetLength()
                                                                  : digitsA.Compare(digitsB);
    const int magnitude = (order > 0) - (order < 0);
    return negativeA ? -magnitude : magnitude;
}

bool ParamIsInteger(const CString& text, const ParamIntegerRange& range)
{
    if (text.IsEmpty())
        return false;
    const CString digits = text[0] == '-' || text[0] == '+' ? text.Mid(1) : text;
    if (!ParamIsDigits(digits))
        return false;
    return ParamCompareIntegers(text, range.low) >= 0 && ParamCompareIntegers(text, range.high) <= 0;
}

// Digits with at most one decimal point, a sign allowed; with bFraction4 at
// most four digits after the point (money), with bExponent an exponent.
bool ParamIsNumber(CString text, bool bExponent, bool bFraction4)
{
    if (bExponent) {
        const int nE = text.FindOneOf("eE");
        if (nE >= 0) {
            CString exponent = text.Mid(nE + 1);
            if (!exponent.IsEmpty() && (exponent[0] == '-' || exponent[0] == '+'))
                exponent = exponent.Mid(1);
            if (!ParamIsDigits(exponent))
                return false;
            text = text.Left(nE);
        }
    }
    if (!text.IsEmpty() && (text[0] == '-' || text[0] == '+'))
        text = text.Mid(1);
    const int nPoint = text.Find('.');
    if (nPoint < 0)
        return ParamIsDigits(text);
    const CString whole = text.Left(nPoint), fraction = text.Mid(nPoint + 1);
    if (whole.IsEmpty() && fraction.IsEmpty())
        return false;
    if (bFraction4 && fraction.GetLength() > 4)
        return false;
    return (whole.IsEmpty() || ParamIsDigits(whole)) && (fraction.IsEmpty() || ParamIsDigits(fraction));
}

bool ParamIsGuid(CString text)
{
    if (text.GetLength() >= 2 && text[0] == '\'' && text[text.GetLength() - 1] == '\'')
        text = text.Mid(1, text.GetLength() - 2);
    if (text.GetLength() >= 2 && text[0] == '{' && text[text.GetLength() - 1] == '}')
        text = text.Mid(1, text.GetLength() - 2);
    if (text.GetLength() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// NULL or a variable, which the statement takes in place of a literal.
bool ParamIsNullOrVariable(const CString& text)
{
    return text.CompareNoCase("NULL") == 0 || (text.GetLength() > 1 && text[0] == '@');
}

// The numbers in a declared type's brackets: "decimal(5,2)" gives 5 and 2;
// what is not written stays -1 ("max" included).
void ParamTypeSize(LPCTSTR lpszType, int* pFirst, int* pSecond)
{
    *pFirst = *pSecond = -1;
    const CString type = lpszType != nullptr ? lpszType : "";
    const int nOpen = type.Find('(');
    const int nClose = type.Find(')');
    if (nOpen < 0 || nClose < nOpen)
        return;
    CString inside = type.Mid(nOpen + 1, nClose - nOpen - 1);
    const int nComma = inside.Find(',');
    CString first = nComma >= 0 ? inside.Left(nComma) : inside;
    CString second = nComma >= 0 ? inside.Mid(nComma + 1) : CString();
    first.Trim();
    second.Trim();
    if (ParamIsDigits(first))
        *pFirst = atoi(first);
    if (ParamIsDigits(second))
        *pSecond = atoi(second);
}

// A decimal or numeric number within its precision and scale: no more digits
// after the point than the scale, none more before it than the rest.
bool ParamFitsPrecision(CString text, int nPrecision, int nScale)
{
    if (nPrecision <= 0)
        return true;
    if (nScale < 0)
        nScale = 0;
    text.TrimLeft("+-");
    const int nPoint = text.Find('.');
    CString whole = nPoint >= 0 ? text.Left(nPoint) : text;
    const CString fraction = nPoint >= 0 ? text.Mid(nPoint + 1) : CString();
    whole.TrimLeft('0');
    return fraction.GetLength() <= nScale && whole.GetLength() <= nPrecision - nScale;
}

// The characters of a typed text, a T-SQL literal ('..' or N'..') counted
// without its quotes and with each doubled quote once.
int ParamCharacterCount(const CString& text)
{
    CString content = text;
    const int nQuote = content.GetLength() >= 3 && (content[0] == 'N' || content[0] == 'n') ? 1 : 0;
    if (content.GetLength() >= nQuote + 2 && content[nQuote] == '\'' && content[content.GetLength() - 1] == '\'') {
        content = content.Mid(nQuote + 1, content.GetLength() - nQuote - 2);
        content.Replace("''", "'");
    }
    int nCount = 0;
    for (int i = 0; i < content.GetLength(); ++i)
        if ((static_cast<unsigned char>(content[i]) & 0xC0) != 0x80)
            ++nCount;
    return nCount;
}

bool ParamIsCharacterType(const CString& type)
{
    return type == "char" || type == "varchar" || type == "nchar" || type == "nvarchar";
}

// What a value of the type looks like, for the message that refuses one.
CString ParamValueHint(const CString& type, LPCTSTR lpszDeclared)
{
    int nFirst = -1, nSecond = -1;
    ParamTypeSize(lpszDeclared, &nFirst, &nSecond);
    if ((type == "decimal" || type == "numeric") && nFirst > 0) {
        const int nScale = nSecond > 0 ? nSecond : 0;
        CString hint;
        hint.Format("Type a number with at most %d digit%s before the decimal point", nFirst - nScale,
                    nFirst - nScale == 1 ? "" : "s");
        if (nScale > 0) {
            CString fraction;
            fraction.Format(" and %d after it", nScale);
            hint += fraction;
        } else {
            hint += " and none after it";
        }
        return hint;
    }
    if (ParamIsCharacterType(type) && nFirst > 0) {
        CString hint;
        hint.Format("Type at most %d character%s", nFirst, nFirst == 1 ? "" : "s");
        return hint;
    }
    if ((type == "binary" || type == "varbinary") && nFirst > 0) {
        CString hint;
        hint.Format("Type 0x followed by at most %d hexadecimal digits, such as 0x1F", nFirst * 2);
        return hint;
    }
    if (const ParamIntegerRange* range = ParamIntegerRangeOf(type))
        return CString("Type a whole number from ") + range->low + " to " + range->high;
    if (type == "decimal" || type == "numeric")
        return "Type a number, such as 12.5";
    if (type == "float" || type == "real")
        return "Type a number, such as 12.5 or 1.5E3";
    if (type == "money" || type == "smallmoney")
        return "Type an amount with at most four decimals, such as 12.50";
    if (type == "datetime" || type == "smalldatetime")
        return "Type a date as YYYY-MM-DD, with a time as HH:MM:SS after a blank if needed";
    if (type == "uniqueidentifier")
        return "Type 32 hexadecimal digits grouped 8-4-4-4-12, such as 6F9619FF-8B86-D011-B42D-00C04FC964FF";
    if (type == "binary" || type == "varbinary")
        return "Type 0x followed by hexadecimal digits, such as 0x1F";
    return "Type a value of that type";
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
// Posted when a press outside the grid leaves a cell: the value is checked
// once the press has reached its window. A box shown in the middle of the
// press would leave that window holding the mouse, and the next click (on
// Execute) would go to it.
constexpr UINT kParamLeaveCell = WM_APP + 0x197;

}  // namespace

BEGIN_MESSAGE_MAP(CParameterListDlg, CKtvPDialog)
    ON_MESSAGE(kParamRebuildStale, OnRebuildStale)
    ON_MESSAGE(kParamLeaveCell, OnLeaveCell)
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
    if (!ParamIsLiteralType(type)) {
        // A number typed with blanks around it goes without them.
        CString trimmed = strValue;
        trimmed.Trim();
        return trimmed.IsEmpty() ? strValue : trimmed;
    }
    // What is already written as T-SQL (a literal, a variable, NULL) goes as it is.
    CString upper = strValue;
    upper.MakeUpper();
    if (strValue[0] == '\'' || strValue[0] == '@' || upper.Left(2) == "N'" || upper == "NULL")
        return strValue;
    return SqlQuoteLiteral(strValue);
}

BOOL CParameterListDlg::ValueFitsType(LPCTSTR lpszType, const CString& strValue)
{
    if (strValue.IsEmpty())
        return TRUE;
    const CString type = ParamBaseType(lpszType);
    int nFirst = -1, nSecond = -1;
    ParamTypeSize(lpszType, &nFirst, &nSecond);
    // Blanks around a number are no part of it.
    CString trimmed = strValue;
    trimmed.Trim();
    if (const ParamIntegerRange* range = ParamIntegerRangeOf(type))
        return ParamIsInteger(trimmed, *range);
    if (type == "decimal" || type == "numeric")
        return ParamIsNumber(trimmed, false, false) && ParamFitsPrecision(trimmed, nFirst, nSecond);
    if (type == "float" || type == "real")
        return ParamIsNumber(trimmed, true, false);
    if (type == "money" || type == "smallmoney")
        return ParamIsNumber(trimmed, false, true);
    if (type == "uniqueidentifier")
        return ParamIsNullOrVariable(strValue) || ParamIsGuid(strValue);
    if (type == "binary" || type == "varbinary")
        return ParamIsNullOrVariable(strValue) ||
               (strValue.GetLength() >= 2 && strValue.Left(2).CompareNoCase("0x") == 0 &&
                ParamIsHexDigits(strValue.Mid(2)) && (nFirst <= 0 || strValue.GetLength() - 2 <= nFirst * 2));
    // The server would cut a longer text short without a word.
    if (ParamIsCharacterType(type) && nFirst > 0 && !ParamIsNullOrVariable(strValue))
        return ParamCharacterCount(strValue) <= nFirst;
    // The other types take any text (a date is checked by its cell's editor).
    return TRUE;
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

void CParameterListDlg::OnGridValidate(LPDISPATCH pColumn, BSTR* pText, VARIANT_BOOL* pAccept)
{
    if (pColumn == nullptr || pText == nullptr || pAccept == nullptr)
        return;
    CdxDBGridColumn column;
    column.AttachDispatch(pColumn, FALSE);
    if (column.GetIndex() != ColumnIndex("Value"))
        return;
    CdxDBGridNode focused = m_Grid.GetSelection().GetProperty135();
    if (focused.m_lpDispatch == nullptr)
        return;
    const CString strParam = focused.GetCellText(kParamNameColumn);
    const CString strType = focused.GetCellText(kParamTypeColumn);
    const CString strText(*pText != nullptr ? tw::BstrToUtf8(*pText).c_str() : "");
    // A number typed with blanks around it is stored without them.
    CString strTrimmed = strText;
    strTrimmed.Trim();
    const CString strBase = ParamBaseType(strType);
    if (strTrimmed != strText && !strTrimmed.IsEmpty() && !ParamIsLiteralType(strBase) &&
        ValueFitsType(strType, strTrimmed)) {
        ::SysFreeString(*pText);
        *pText = tw::SysAllocStringUtf8(static_cast<LPCTSTR>(strTrimmed));
        *pAccept = VARIANT_TRUE;
        return;
    }
    if (*pAccept != VARIANT_FALSE && ValueFitsType(strType, strText))
        return;
    *pAccept = VARIANT_FALSE;
    m_bValueRefused = TRUE;
    // The cell stays open with the text as typed; the focus goes back to it.
    const HWND hFocus = ::GetFocus();
    AfxMessageBox("'" + strText + "' is not a valid value for " + strParam + " (" + strType + ").\n\n" +
                      ParamValueHint(ParamBaseType(strType), strType) +
                      ", or press Esc in the cell to take back what was typed.",
                  MB_OK | MB_ICONEXCLAMATION);
    if (hFocus != nullptr && ::IsWindow(hFocus))
        ::SetFocus(hFocus);
}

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
    m_bValueRefused = FALSE;
    if ((m_bScriptStale || m_bCellOpened) && !PostAndRebuild(&strError)) {
        // The cell keeps its text and the dialog stays: the user mends it
        // there, told which parameter it is, once.
        if (m_bValueRefused) {
            m_Grid.SetFocus();
            return;
        }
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
                         " cannot be stored.\n\nCorrect it in its cell, or press Esc there to take it back.";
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
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    CRect grid;
    m_Grid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    if (grid.PtInRect(point))
        return;
    // Execute checks the cell itself; Cancel leaves it as it is.
    if (const HWND hChild = ::ChildWindowFromPoint(m_hWnd, point); hChild != nullptr && hChild != m_hWnd) {
        const int nId = ::GetDlgCtrlID(hChild);
        if (nId == IDOK || nId == IDCANCEL)
            return;
    }
    PostMessage(kParamLeaveCell);
}

LRESULT CParameterListDlg::OnLeaveCell(WPARAM, LPARAM)
{
    m_bValueRefused = FALSE;
    // The press took the focus: a refused value's cell takes it back (the
    // grid hands it on to its open cell).
    if (!PostAndRebuild() && m_bValueRefused && m_Grid.GetSafeHwnd() != nullptr)
        m_Grid.SetFocus();
    return 0;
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
