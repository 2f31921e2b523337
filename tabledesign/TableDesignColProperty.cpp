// The columns page's property view, the collation dialog and the "..."
// button of the Collation box.
#include <climits>
#include <string>

#include "app/MainFrame.h"
#include "platform/com/ComError.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignColumn.h"
#include "tabledesign/TableDesignWindow.h"

// Implements the property pane below the column grid of the table designer, the dialog that picks
// a collation, and a "..." button drawn inside an edit box's frame. The grid tells the pane which
// column to show through ShowColumn, which finds that column's row in the page's ADO column set
// and lets ShowRecord fill the boxes and enable them by data type. Each edit the user makes goes
// straight back into the same row's "New..." fields through PutShown. Typed numbers are checked
// and saved by TakeTypedNumbers, and the m_bReady and m_bFilling flags keep the boxes' own change
// messages from writing values back while the pane fills them.
IMPLEMENT_DYNCREATE(CTableDesignColPropertyView, CTableDesignPaneView)

BEGIN_MESSAGE_MAP(CTableDesignColPropertyView, CTableDesignPaneView)
    ON_CBN_SELENDOK(IDC_TW_TD_IDENTITY, OnIdentityChosen)
    ON_COMMAND(ID_TW_TD_COLLATION_BUTTON, OnCollationButton)
    ON_EN_KILLFOCUS(IDC_TW_TD_PRECISION, OnNumberDone)
    ON_EN_KILLFOCUS(IDC_TW_TD_SCALE, OnNumberDone)
    ON_EN_KILLFOCUS(IDC_TW_TD_SEED, OnNumberDone)
    ON_EN_KILLFOCUS(IDC_TW_TD_INCREMENT, OnNumberDone)
    ON_CBN_SELENDOK(IDC_TW_TD_DEFAULT, OnDefaultChosen)
    ON_CBN_SELENDOK(IDC_TW_TD_RULE, OnRuleChosen)
    ON_CBN_SELENDOK(IDC_TW_TD_ROWGUID, OnRowGuidChosen)
    ON_EN_CHANGE(IDC_TW_TD_DESCRIPTION, OnDescriptionChanged)
    ON_COMMAND(ID_TW_TD_ADD, OnAdd)
    ON_COMMAND(ID_TW_TD_DELETE, OnDelete)
    ON_COMMAND(ID_TW_TD_SAVE, OnSaveChanges)
    ON_COMMAND(ID_TW_TD_RELOAD, OnReload)
    ON_UPDATE_COMMAND_UI(ID_TW_TD_RELOAD, OnUpdateReload)
END_MESSAGE_MAP()

namespace {

// First entry of the Default and Rule lists, meaning no binding; it is stored in the column set as
// an empty string, and an empty stored value is shown as this entry again.
constexpr const char* kTdNotBind = "Not Bind";

// A null or empty variant gives an empty string instead of being converted, so absent fields read
// as "".
CString TdPropText(const _variant_t& value)
{
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return CString();
    return CString(static_cast<const char*>(_bstr_t(value)));
}

// Null or empty reads as 0; any other variant goes through _variant_t's long conversion, which
// throws _com_error if the value cannot be converted.
long TdPropNumber(const _variant_t& value)
{
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return 0;
    return (long)_variant_t(value);
}

// Selects the exact (case-insensitive) match; when there is none FindStringExact returns CB_ERR
// (-1), and SetCurSel(-1) leaves the combo with no selection.
void TdSelect(CComboBox& list, const CString& text)
{
    const int found = list.FindStringExact(-1, text);
    list.SetCurSel(found);
}

// Which boxes a type enables: E enabled, D disabled, K kept as the reset left it.
struct TdTypeRow {
    // Type names, each wrapped in '|' so that a lookup for "|int|" cannot match inside "bigint" or
    // "|char|" inside "varchar".
    const char* types;
    const char* states;  // Rule Default Scale Precision Collation Identity Seed Increment IsRowGuid Description Owner Formula
};

// Looked up by ShowRecord with the key "|type|": for "numeric" the key "|numeric|" is found only
// in the third row, whose states "EEEEDEDDDEEE" enable Rule, Default, Scale, Precision, Identity,
// Description, Owner and Formula. A type found in no row disables every box.
const TdTypeRow kTdTypeRows[] = {
    {"|bigint|int|smallint|tinyint|", "EEDDDEDDDKKE"},
    {"|bit|binary|varbinary|sql_variant|", "EEDDDDDDDEEE"},
    {"|decimal|numeric|", "EEEEDEDDDEEE"},
    {"|money|smallmoney|datetime|smalldatetime|float|real|", "EEDDDDDDDKKE"},
    {"|char|varchar|nchar|nvarchar|", "EEDDEDDDDKKE"},
    {"|text|ntext|", "DEDDEDDDDEEE"},
    {"|image|", "DEDDDDDDDEEE"},
    {"|timestamp|", "DDDDDDDDDEEE"},
    {"|uniqueidentifier|", "EEDDDDDDEEEE"},
};

}  // namespace

CTableDesignColPropertyView::CTableDesignColPropertyView() : CTableDesignPaneView(IDD_TW_TD_COLUMN_PROPS, 0) {}

// Null when the pane's page is not a column page, and every caller checks for that.
CTableDesignColumn* CTableDesignColPropertyView::GetColumnPage() const
{
    return dynamic_cast<CTableDesignColumn*>(GetPage());
}

// Binds the sixteen controls and moves the text and number members to and from their boxes; the
// DDV limits are checked only when data is read back from the boxes.
void CTableDesignColPropertyView::DoDataExchange(CDataExchange* pDX)
{
    CTableDesignPaneView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_TD_SEED_SPIN, m_wndSeedSpin);
    DDX_Control(pDX, IDC_TW_TD_INCREMENT_SPIN, m_wndIncrementSpin);
    DDX_Control(pDX, IDC_TW_TD_SCALE_SPIN, m_wndScaleSpin);
    DDX_Control(pDX, IDC_TW_TD_PRECISION_SPIN, m_wndPrecisionSpin);
    DDX_Control(pDX, IDC_TW_TD_SEED, m_wndSeed);
    DDX_Control(pDX, IDC_TW_TD_INCREMENT, m_wndIncrement);
    DDX_Control(pDX, IDC_TW_TD_COLLATION, m_wndCollation);
    DDX_Control(pDX, IDC_TW_TD_SCALE, m_wndScale);
    DDX_Control(pDX, IDC_TW_TD_PRECISION, m_wndPrecision);
    DDX_Control(pDX, IDC_TW_TD_FORMULA, m_wndFormula);
    DDX_Control(pDX, IDC_TW_TD_DESCRIPTION, m_wndDescription);
    DDX_Control(pDX, IDC_TW_TD_RULE, m_wndRule);
    DDX_Control(pDX, IDC_TW_TD_DEFAULT, m_wndDefault);
    DDX_Control(pDX, IDC_TW_TD_OWNER, m_wndOwner);
    DDX_Control(pDX, IDC_TW_TD_ROWGUID, m_wndRowGuid);
    DDX_Control(pDX, IDC_TW_TD_IDENTITY, m_wndIdentity);
    DDX_Text(pDX, IDC_TW_TD_FORMULA, m_strFormula);
    DDV_MaxChars(pDX, m_strFormula, 4096);
    DDX_Text(pDX, IDC_TW_TD_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, 7500);
    DDX_Text(pDX, IDC_TW_TD_COLLATION, m_strCollation);
    DDV_MaxChars(pDX, m_strCollation, 255);
    DDX_Text(pDX, IDC_TW_TD_PRECISION, m_nPrecision);
    DDV_MinMaxInt(pDX, m_nPrecision, 0, 32000);
    DDX_Text(pDX, IDC_TW_TD_SCALE, m_nScale);
    DDV_MinMaxInt(pDX, m_nScale, 0, 32000);
    DDX_Text(pDX, IDC_TW_TD_INCREMENT, m_nIncrement);
    DDV_MinMaxInt(pDX, m_nIncrement, 0, 32000);
    DDX_Text(pDX, IDC_TW_TD_SEED, m_nSeed);
    DDV_MinMaxInt(pDX, m_nSeed, 0, 32000);
}

// Fills the fixed lists, puts every box in its no-column state, loads the owner, default and rule
// names from the server, installs the collation button, and then shows the grid's first row.
void CTableDesignColPropertyView::OnInitialUpdate()
{
    CTableDesignPaneView::OnInitialUpdate();
    m_pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // The Identity and RowGuid lists hold fixed entries, so they are filled only once; Owner,
    // Default and Rule are emptied and reloaded on every call.
    if (m_wndIdentity.GetCount() == 0) {
        for (const char* item : {"No", "Yes", "Yes(Not for replication)"})
            m_wndIdentity.AddString(item);
        for (const char* item : {"No", "Yes"})
            m_wndRowGuid.AddString(item);
    }
    m_wndOwner.ResetContent();
    m_wndDefault.ResetContent();
    m_wndRule.ResetContent();
    for (CSpinButtonCtrl* spin : {&m_wndSeedSpin, &m_wndIncrementSpin, &m_wndScaleSpin, &m_wndPrecisionSpin})
        spin->SetRange(0, 100);
    // Until RefreshBindingLists reloads them, Rule and Default hold only "Not Bind", selected.
    m_wndRule.AddString(kTdNotBind);
    TdSelect(m_wndRule, kTdNotBind);
    m_wndDefault.AddString(kTdNotBind);
    TdSelect(m_wndDefault, kTdNotBind);
    TdSelect(m_wndRowGuid, "No");
    for (CWnd* box : std::initializer_list<CWnd*>{&m_wndRowGuid, &m_wndSeed, &m_wndIncrement, &m_wndPrecision,
                                                  &m_wndScale, &m_wndIdentity})
        box->EnableWindow(FALSE);
    TdSelect(m_wndIdentity, "No");
    // Formula and collation show their values only (a collation is chosen
    // with the box's button); the owner is the table's, so the column's Owner
    // list shows it without a choice.
    for (CEdit* edit : {&m_wndFormula, &m_wndCollation})
        edit->SetReadOnly(TRUE);
    if (m_pMainFrame != nullptr) {
        try {
            // Each user is held in the main frame's m_User while its name is read, so after the
            // loop it holds the last user; users are numbered from 1.
            SQLDMO::UsersPtr users = TdDatabaseOf(this)->GetUsers();
            for (long i = 1; i <= users->GetCount(); ++i) {
                m_pMainFrame->m_User = users->Item(i);
                m_wndOwner.AddString(static_cast<const char*>(m_pMainFrame->m_User->GetName()));
            }
            // Selects the table's owner when the list has names; an owner that is not in the list
            // leaves no selection.
            if (m_wndOwner.GetCount() > 0 && TdTableOf(this) != nullptr)
                TdSelect(m_wndOwner, static_cast<const char*>(TdTableOf(this)->GetOwner()));
        } catch (const _com_error& error) {
            TdReportComError(error);
        }
        RefreshBindingLists();
    }
    // The flag keeps a later call from installing the button on the same box a second time.
    if (!m_bCollationButton && InstallEllipsisButton(m_wndCollation.GetSafeHwnd(), ID_TW_TD_COLLATION_BUTTON, 22))
        m_bCollationButton = TRUE;
    // Set before the first ShowColumn, which does nothing while it is FALSE.
    m_bReady = TRUE;
    // The row the grid starts on.
    if (CTableDesignColumn* pPage = GetColumnPage())
        if (auto* pGrid = dynamic_cast<CTableDesignColGridView*>(pPage->m_pListView))
            if (pGrid->m_wndGrid.GetSafeHwnd() != nullptr && pGrid->m_wndGrid.GetCount() > 0) {
                try {
                    // Shows the grid's first row using the name in its cell 1; an MFC exception
                    // from the grid is reported and leaves the pane empty.
                    ShowColumn(pGrid->m_wndGrid.GetNode(0).GetCellText(1));
                } catch (CException* pError) {
                    TdReportException(pError);
                }
            }
}

// Reloads the Default and Rule lists from the server and keeps whichever name each list showed
// before.
void CTableDesignColPropertyView::RefreshBindingLists()
{
    // Skipped while either list is dropped down, so a list the user has open is not emptied under
    // them; also skipped before the combo exists or when there is no main frame or database.
    if (m_pMainFrame == nullptr || m_wndDefault.GetSafeHwnd() == nullptr || m_wndDefault.GetDroppedState() ||
        m_wndRule.GetDroppedState() || TdDatabaseOf(this) == nullptr)
        return;
    // An empty text here means nothing was selected, and the selection is then put back on "Not
    // Bind".
    CString shownDefault, shownRule;
    if (m_wndDefault.GetCurSel() >= 0)
        m_wndDefault.GetLBText(m_wndDefault.GetCurSel(), shownDefault);
    if (m_wndRule.GetCurSel() >= 0)
        m_wndRule.GetLBText(m_wndRule.GetCurSel(), shownRule);
    try {
        // The defaults and rules as the server has them now.
        SQLDMO::DefaultsPtr defaults = TdDatabaseOf(this)->GetDefaults();
        // Refresh reloads the collections from the server, so defaults and rules created elsewhere
        // since the last load are listed.
        defaults->Refresh(VARIANT_FALSE);
        SQLDMO::RulesPtr rules = TdDatabaseOf(this)->GetRules();
        rules->Refresh(VARIANT_FALSE);
        m_wndDefault.ResetContent();
        m_wndDefault.AddString(kTdNotBind);
        for (long i = 1; i <= defaults->GetCount(); ++i) {
            m_pMainFrame->m_BoundDefault = defaults->Item(i);
            m_wndDefault.AddString(static_cast<const char*>(m_pMainFrame->m_BoundDefault->GetName()));
        }
        m_wndRule.ResetContent();
        m_wndRule.AddString(kTdNotBind);
        for (long i = 1; i <= rules->GetCount(); ++i) {
            m_pMainFrame->m_Rule = rules->Item(i);
            m_wndRule.AddString(static_cast<const char*>(m_pMainFrame->m_Rule->GetName()));
        }
    } catch (const _com_error& error) {
        TdReportComError(error);
    }
    // A name the server no longer has is not found, which leaves the list with no selection. After
    // a COM error the lists may hold only part of the names, and the old choice is still looked
    // for among them.
    TdSelect(m_wndDefault, shownDefault.IsEmpty() ? CString(kTdNotBind) : shownDefault);
    TdSelect(m_wndRule, shownRule.IsEmpty() ? CString(kTdNotBind) : shownRule);
}

// Clears the values of the last column shown. Description and Owner are enabled here because the
// 'K' states in kTdTypeRows keep exactly this.
void CTableDesignColPropertyView::Reset()
{
    m_nPrecision = m_nScale = m_nIncrement = m_nSeed = 0;
    m_strCollation.Empty();
    m_strDescription.Empty();
    m_strFormula.Empty();
    TdSelect(m_wndRowGuid, "No");
    TdSelect(m_wndIdentity, "No");
    TdSelect(m_wndRule, kTdNotBind);
    TdSelect(m_wndDefault, kTdNotBind);
    m_wndDescription.EnableWindow(TRUE);
    m_wndOwner.EnableWindow(TRUE);
}

void CTableDesignColPropertyView::ShowColumn(const CString& strName)
{
    // No name: a row the column set does not hold yet, whose boxes show
    // nothing to edit.
    if (!m_bReady)
        return;
    // What was typed for the column shown so far is taken before its boxes
    // show another; a number that cannot be saved says so.
    TakeTypedNumbers(TRUE);
    // Trimmed so that padding in the grid's cell does not stop the case-insensitive match below.
    CString name = strName;
    name.Trim();
    Reset();
    // With no match these stay empty and FALSE, and the boxes are then disabled further down.
    m_strShown.Empty();
    m_bShownIsNew = FALSE;
    CTableDesignColumn* pPage = GetColumnPage();
    if (!name.IsEmpty() && pPage != nullptr && pPage->m_pColumnSet != nullptr &&
        pPage->m_pColumnSet->GetState() != ADODB::adStateClosed) {
        try {
            ADODB::_RecordsetPtr set = pPage->m_pColumnSet;
            // Filling stays TRUE while the record is shown, so the boxes' change messages are not
            // taken as user edits.
            m_bFilling = TRUE;
            if (set->GetRecordCount() > 0)
                for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext())
                    if (TdPropText(set->GetCollect(17L)).CompareNoCase(name) == 0) {
                        // Keeps the name exactly as the set stores it, because PutShown and
                        // TakeTypedNumbers look the row up by exact, case-sensitive comparison.
                        m_strShown = TdPropText(set->GetCollect(17L));
                        // A row whose ColumnName is empty counts as a column not yet saved to the
                        // server.
                        m_bShownIsNew = TdPropText(set->GetCollect("ColumnName")).IsEmpty();
                        ShowRecord(set);
                    }
            m_bFilling = FALSE;
        } catch (const _com_error& error) {
            // Cleared on the error path as well; a flag left TRUE would make OnDescriptionChanged
            // and TakeTypedNumbers ignore every later edit.
            m_bFilling = FALSE;
            TdReportComError(error);
        }
    }
    // An existing column's identity cannot be changed in place.
    if (!m_bShownIsNew) {
        m_wndIdentity.EnableWindow(FALSE);
        m_wndSeed.EnableWindow(FALSE);
        m_wndIncrement.EnableWindow(FALSE);
    }
    // Owner is disabled for every column, after ShowRecord may have left it enabled.
    m_wndOwner.EnableWindow(FALSE);
    if (m_strShown.IsEmpty()) {
        // No such column: nothing to edit.
        for (CWnd* box : std::initializer_list<CWnd*>{&m_wndRule, &m_wndDefault, &m_wndScale, &m_wndPrecision,
                                                      &m_wndCollation, &m_wndIdentity, &m_wndSeed, &m_wndIncrement,
                                                      &m_wndRowGuid, &m_wndDescription, &m_wndOwner, &m_wndFormula})
            box->EnableWindow(FALSE);
    }
    // The boxes take the column's values: nothing the user typed.
    m_bFilling = TRUE;
    // Writes the members set by Reset and ShowRecord into the edit boxes. Without m_bFilling, the
    // EN_CHANGE this causes in Description would write that text back through PutShown.
    UpdateData(FALSE);
    m_bFilling = FALSE;
}

// Enables the boxes from the type's row in kTdTypeRows, then reads the row's "New..." fields into
// the boxes and members. The caller has the set positioned on the column's record.
void CTableDesignColPropertyView::ShowRecord(ADODB::_RecordsetPtr set)
{
    const CString type = TdPropText(set->GetCollect(18L));
    // The order is the one in the states comment of TdTypeRow: boxes[i] takes the letter
    // states[i].
    CWnd* boxes[12] = {&m_wndRule,     &m_wndDefault, &m_wndScale,    &m_wndPrecision,
                       &m_wndCollation, &m_wndIdentity, &m_wndSeed,   &m_wndIncrement,
                       &m_wndRowGuid,  &m_wndDescription, &m_wndOwner, &m_wndFormula};
    const TdTypeRow* row = nullptr;
    const std::string key = "|" + std::string((LPCTSTR)type) + "|";
    for (const TdTypeRow& candidate : kTdTypeRows)
        if (!type.IsEmpty() && std::string(candidate.types).find(key) != std::string::npos)
            row = &candidate;
    for (int i = 0; i < 12; ++i) {
        // An unlisted or empty type disables all twelve boxes, and ShowRecord then returns without
        // reading any values.
        const char state = row != nullptr ? row->states[i] : 'D';
        if (state != 'K')
            boxes[i]->EnableWindow(state == 'E');
    }
    if (row == nullptr)
        return;
    auto text = [&](const char* field) { return TdPropText(set->GetCollect(field)); };
    auto number = [&](const char* field) { return TdPropNumber(set->GetCollect(field)); };
    auto bound = [&](CComboBox& list, const char* field) {
        const CString value = text(field);
        TdSelect(list, value.IsEmpty() ? CString(kTdNotBind) : value);
    };
    const bool integer = type == "bigint" || type == "int" || type == "smallint" || type == "tinyint";
    const bool exact = type == "decimal" || type == "numeric";
    const bool ntext = type == "ntext";
    const bool text_ = type == "text" || ntext;
    if (type != "timestamp")
        bound(m_wndDefault, "NewDefault");
    // text skips the rule; ntext reads it and enables Rule, which its row in the table leaves
    // disabled.
    if (type != "timestamp" && type != "image" && (!text_ || ntext)) {
        if (ntext)
            m_wndRule.EnableWindow(TRUE);
        bound(m_wndRule, "NewRule");
    }
    // An owner name that is not in the list leaves no selection.
    TdSelect(m_wndOwner, text("NewOwner"));
    m_strFormula = text("NewFormula");
    m_strDescription = text("NewDescription");
    if (integer)
        m_nPrecision = type == "bigint" ? 19 : type == "int" ? 10 : type == "smallint" ? 5 : 3;
    if (integer || exact) {
        // -1 is VARIANT_BOOL true. Only an identity column enables Seed and Increment and loads
        // their values; otherwise Identity keeps the "No" that Reset chose.
        if (number("NewIdentity") == -1) {
            m_wndSeed.EnableWindow(TRUE);
            m_wndIncrement.EnableWindow(TRUE);
            m_nIncrement = (int)number("NewIdentityIncre");
            m_nSeed = (int)number("NewIdentitySeed");
            TdSelect(m_wndIdentity, number("NewNotForRepl") == -1 ? "Yes(Not for replication)" : "Yes");
        }
    }
    // decimal and numeric take the precision and scale stored for the column; the other numeric
    // types below get fixed values, for example money 19 with scale 4.
    if (exact) {
        m_nPrecision = (int)number("NewPrecision");
        m_nScale = (int)number("NewScale");
    }
    if (type == "money" || type == "smallmoney") {
        m_nPrecision = type == "money" ? 19 : 10;
        m_nScale = 4;
    } else if (type == "float") {
        m_nPrecision = 53;
    } else if (type == "real") {
        m_nPrecision = 24;
    }
    if (type == "char" || type == "varchar" || type == "nchar" || type == "nvarchar" || text_) {
        // A collation chosen in the designer shows until it is saved.
        const CString chosen = text("NewCollation");
        // The stored collation is shown only when it is non-empty and differs from the "Collation"
        // field; otherwise the box reads "<database default>".
        m_strCollation = !chosen.IsEmpty() && chosen != text("Collation") ? chosen : CString("<database default>");
    }
    if (type == "uniqueidentifier")
        TdSelect(m_wndRowGuid, number("NewIsRowGuid") == -1 ? "Yes" : "No");
}

namespace {

// Empty when the list has no selection.
CString TdChosenText(CComboBox& list)
{
    const int index = list.GetCurSel();
    CString text;
    if (index >= 0)
        list.GetLBText(index, text);
    return text;
}

// Whether the designer works on the embedded server, which cannot make some
// changes a SQL Server makes.
bool TdOnEmbeddedServer(CWnd* pWnd)
{
    // False when no table view is found or it has no server; only a server named exactly
    // "(embedded)" counts.
    CTableView* pView = CTableView::FromChild(pWnd);
    if (pView == nullptr || pView->m_Server == nullptr)
        return false;
    SQLDMO::_SQLServerPtr server = pView->m_Server;
    return CString(static_cast<const char*>(server->GetName())) == "(embedded)";
}

}  // namespace

// Writes one field of the shown column's row and saves it with Update. It returns FALSE when no
// column is shown, there is no set, the set is empty, the row is not found, or a COM error occurs
// (which is reported).
BOOL CTableDesignColPropertyView::PutShown(const char* field, const _variant_t& value)
{
    CTableDesignColumn* pPage = GetColumnPage();
    if (m_strShown.IsEmpty() || pPage == nullptr || pPage->m_pColumnSet == nullptr)
        return FALSE;
    try {
        ADODB::_RecordsetPtr set = pPage->m_pColumnSet;
        if (set->GetRecordCount() == 0)
            return FALSE;
        for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext())
            if (TdPropText(set->GetCollect(17L)) == m_strShown) {
                set->PutCollect(field, value);
                set->Update();
                return TRUE;
            }
    } catch (const _com_error& error) {
        TdReportComError(error);
    }
    return FALSE;
}

// Saves the Identity choice. Turning identity on also stores a seed and increment and marks the
// column not-null, both in the set and in the grid row.
void CTableDesignColPropertyView::OnIdentityChosen()
{
    const CString text = TdChosenText(m_wndIdentity);
    const BOOL on = text == "Yes" || text == "Yes(Not for replication)";
    // Any text other than the three entries, such as an empty one, changes nothing.
    if (!on && text != "No")
        return;
    m_wndSeed.EnableWindow(on);
    m_wndIncrement.EnableWindow(on);
    if (on) {
        // An identity counts from 1 by 1 until the user says otherwise.
        m_nSeed = m_nSeed == 0 ? 1 : m_nSeed;
        m_nIncrement = m_nIncrement == 0 ? 1 : m_nIncrement;
        // Writes the boxes directly, without UpdateData, so the other boxes keep what the user
        // typed.
        SetDlgItemInt(IDC_TW_TD_SEED, (UINT)m_nSeed, FALSE);
        SetDlgItemInt(IDC_TW_TD_INCREMENT, (UINT)m_nIncrement, FALSE);
        PutShown("NewIdentitySeed", _variant_t((long)m_nSeed));
        PutShown("NewIdentityIncre", _variant_t((long)m_nIncrement));
    }
    // Saved for "No" as well, as 0, along with NewNotForRepl; the seed and increment stored
    // earlier are left in place.
    PutShown("NewIdentity", _variant_t((short)(on ? -1 : 0)));
    PutShown("NewNotForRepl", _variant_t((short)(text == "Yes(Not for replication)" ? -1 : 0)));
    if (on) {
        // An identity column is made NOT NULL: its Not Null box says so.
        PutShown("NewIsNull", _variant_t((short)-1));
        if (CTableDesignColumn* pPage = GetColumnPage())
            if (auto* pGrid = dynamic_cast<CTableDesignColGridView*>(pPage->m_pListView))
                pGrid->ShowNotNull(m_strShown);
    }
}

void CTableDesignColPropertyView::OnDefaultChosen()
{
    const CString text = TdChosenText(m_wndDefault);
    // "Not Bind" is saved as an empty string, which ShowRecord turns back into "Not Bind".
    PutShown("NewDefault", _variant_t((LPCTSTR)(text == kTdNotBind ? CString() : text)));
}

void CTableDesignColPropertyView::OnRuleChosen()
{
    const CString text = TdChosenText(m_wndRule);
    PutShown("NewRule", _variant_t((LPCTSTR)(text == kTdNotBind ? CString() : text)));
}

void CTableDesignColPropertyView::OnRowGuidChosen()
{
    const CString text = TdChosenText(m_wndRowGuid);
    if (text != "Yes" && text != "No")
        return;
    // An unsaved column may be changed on any server. For an existing column on the embedded
    // server, ShowColumn re-reads the row, so the list shows the stored value again.
    if (!m_bShownIsNew && TdOnEmbeddedServer(this)) {
        AfxMessageBox("The embedded server cannot change the ROWGUIDCOL mark of an existing column; on a SQL Server "
                      "the designer changes it.",
                      MB_OK | MB_ICONINFORMATION);
        ShowColumn(m_strShown);
        return;
    }
    PutShown("NewIsRowGuid", _variant_t((short)(text == "Yes" ? -1 : 0)));
}

// Each typed key is written to NewDescription; the member is updated only when the write succeeds.
void CTableDesignColPropertyView::OnDescriptionChanged()
{
    // Each key typed goes to the column set at once: Save, another column
    // shown and the question on closing all find it there.
    if (!m_bReady || m_bFilling)
        return;
    CString text;
    m_wndDescription.GetWindowText(text);
    if (PutShown("NewDescription", _variant_t((LPCTSTR)text)))
        m_strDescription = text;
}

void CTableDesignColPropertyView::OnCollationButton()
{
    // No column shown, or a type whose Collation box is disabled, means there is no dialog.
    if (m_strShown.IsEmpty() || !m_wndCollation.IsWindowEnabled())
        return;
    if (TdOnEmbeddedServer(this)) {
        AfxMessageBox("The embedded server keeps every character column in its one collation; on a SQL Server the "
                      "designer changes a column's collation.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    CTableDesignCollationDlg dialog(AfxGetMainWnd());
    try {
        // The dialog lists every collation name the server returns; rows are numbered from 1. On a
        // COM error no dialog opens.
        SQLDMO::_QueryResultsPtr names = TdDatabaseOf(this)->ExecuteWithResults("select name from ::fn_helpcollations()");
        for (long r = 1; r <= names->GetRows(); ++r)
            dialog.m_Names.push_back(TdPropText(_variant_t(names->GetColumnString(r, 1))));
    } catch (const _com_error& error) {
        TdReportComError(error);
        return;
    }
    // The current text preselects the dialog's list when it matches a name; "<database default>"
    // matches none.
    dialog.m_strChosen = m_strCollation;
    // Cancel or an empty choice leaves both the set and the box unchanged.
    if (dialog.DoModal() != IDOK || dialog.m_strChosen.IsEmpty())
        return;
    if (PutShown("NewCollation", _variant_t((LPCTSTR)dialog.m_strChosen))) {
        m_strCollation = dialog.m_strChosen;
        // Writes the new collation name into its read-only box.
        UpdateData(FALSE);
    }
}

void CTableDesignColPropertyView::OnNumberDone()
{
    // A number that cannot be saved is said so at Save, or when another
    // column is shown; a box left for another box says nothing yet.
    TakeTypedNumbers(FALSE);
}

// Accepts only decimal digits with optional surrounding spaces, so "-5", "+5" and "1e3" are not
// numbers. Values too large for a long long saturate at LLONG_MAX and still return TRUE.
BOOL TdTypedNumber(const CString& text, long long& value)
{
    CString digits = text;
    digits.Trim();
    // SpanIncluding returns the leading run of digits; when that run is shorter than the text,
    // some character is not a digit, as in "12a".
    if (digits.IsEmpty() || digits.SpanIncluding("0123456789").GetLength() != digits.GetLength())
        return FALSE;
    value = 0;
    for (int i = 0; i < digits.GetLength(); ++i) {
        // value*10+9 fits only while value is at most (LLONG_MAX-9)/10, so the test comes before
        // the multiply. A larger value becomes LLONG_MAX, which the callers' upper limits of 38
        // and INT_MAX then refuse.
        if (value > (LLONG_MAX - 9) / 10) {
            value = LLONG_MAX;
            return TRUE;
        }
        value = value * 10 + (digits[i] - '0');
    }
    return TRUE;
}

// Returns the refusal text, or an empty string when the precision is a number from 1 to 38: "0"
// and "39" are refused, "38" is accepted.
CString TdPrecisionRefusal(const CString& column, const CString& type, BOOL bNumber, long long precision)
{
    CString text;
    if (!bNumber || precision < 1 || precision > 38)
        text.Format("Column '%s': the Precision of a %s must be a number from 1 to 38.", (LPCTSTR)column,
                    (LPCTSTR)type);
    return text;
}

// Empty when scale is a number from 0 to precision. A non-number gets a message without the typed
// text; an out-of-range number gets one that quotes it, as in scale "12" with precision 10.
CString TdScaleRefusal(const CString& column, const CString& typed, BOOL bNumber, long long scale, long long precision)
{
    CString text;
    if (!bNumber)
        text.Format("Column '%s': the Scale must be a number from 0 to the Precision (%lld).", (LPCTSTR)column,
                    precision);
    else if (scale < 0 || scale > precision)
        text.Format("Column '%s': the Scale (%s) must be a number from 0 to the Precision (%lld).", (LPCTSTR)column,
                    (LPCTSTR)typed, precision);
    return text;
}

// Checks the Precision, Scale, Seed and Increment boxes of the shown column and saves each
// acceptable typed value. It returns FALSE when any typed value is refused or a save fails. With
// bReport set, it also shows the first refusal and focuses that box. It returns TRUE when nothing
// is shown or the pane is still filling.
BOOL CTableDesignColPropertyView::TakeTypedNumbers(BOOL bReport)
{
    CTableDesignColumn* pPage = GetColumnPage();
    if (m_strShown.IsEmpty() || pPage == nullptr || pPage->m_pColumnSet == nullptr || !m_bReady || m_bFilling)
        return TRUE;
    struct Box {
        CEdit& edit;
        const char* field;
        CString text;
        BOOL number;
        long long value;
    };
    // Each box is paired with the set field name it is saved under, after "New" is put in front.
    Box boxes[] = {{m_wndPrecision, "Precision", {}, FALSE, 0},
                   {m_wndScale, "Scale", {}, FALSE, 0},
                   {m_wndSeed, "IdentitySeed", {}, FALSE, 0},
                   {m_wndIncrement, "IdentityIncre", {}, FALSE, 0}};
    // Only what the user typed counts: a box still showing the value the
    // column set holds is left alone.
    const int shown[4] = {m_nPrecision, m_nScale, m_nSeed, m_nIncrement};
    BOOL typed[4];
    for (int i = 0; i < 4; ++i) {
        Box& box = boxes[i];
        box.edit.GetWindowText(box.text);
        box.number = TdTypedNumber(box.text, box.value);
        CString stored;
        stored.Format("%d", shown[i]);
        // The box counts as typed when its text differs from the member as "%d". "18" against 18
        // is not typed, but "018" is, and it saves 18.
        typed[i] = box.text != stored;
    }
    CString type;
    try {
        ADODB::_RecordsetPtr set = pPage->m_pColumnSet;
        // The type is read from the shown column's row for the precision message.
        if (set->GetRecordCount() > 0)
            for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext())
                if (TdPropText(set->GetCollect(17L)) == m_strShown)
                    type = TdPropText(set->GetCollect(18L));
    } catch (const _com_error& error) {
        TdReportComError(error);
        return FALSE;
    }
    // Each box's refusal, empty for a number that can be saved; a disabled
    // box shows what the type fixes, not what the user typed.
    CString refusals[4];
    // Only the decimal and numeric row enables Precision, so its enabled state decides whether
    // Precision and Scale are checked.
    const BOOL exact = m_wndPrecision.IsWindowEnabled();
    if (exact) {
        refusals[0] = TdPrecisionRefusal(m_strShown, type, boxes[0].number, boxes[0].value);
        // A precision the user did not type is not refused.
        if (!typed[0])
            refusals[0].Empty();
        // Scale is checked against the typed precision when that is accepted, 38 when it is
        // refused, and the current member when precision was not typed. For example, precision
        // "50" is refused and scale "40" is then checked against 38 and refused too.
        const long long precision = typed[0] ? (refusals[0].IsEmpty() ? boxes[0].value : 38) : m_nPrecision;
        refusals[1] = TdScaleRefusal(m_strShown, boxes[1].text, boxes[1].number, boxes[1].value, precision);
    }
    // Seed is enabled only for an identity column of an integer, decimal or numeric type, so its
    // enabled state decides whether Seed and Increment are checked.
    const BOOL identity = m_wndSeed.IsWindowEnabled();
    if (identity) {
        if (!boxes[2].number || boxes[2].value > INT_MAX)
            refusals[2] = "Column '" + m_strShown + "': the Identity Seed must be a number up to 2147483647.";
        if (!boxes[3].number || boxes[3].value < 1 || boxes[3].value > INT_MAX)
            refusals[3] = "Column '" + m_strShown +
                          "': the Identity Increment must be a number other than 0, up to 2147483647.";
    }
    // Index of the first refused box. Acceptable boxes after it are still saved, so one bad box
    // does not block the others.
    int refused = -1;
    for (int i = 0; i < 4; ++i) {
        const BOOL enabled = i < 2 ? exact : identity;
        if (!enabled || !typed[i])
            continue;
        if (!refusals[i].IsEmpty()) {
            refused = refused < 0 ? i : refused;
            continue;
        }
        // A failed write stops at once with FALSE, and boxes not yet reached stay unsaved.
        if (!PutShown(CString("New") + boxes[i].field, _variant_t((long)boxes[i].value)))
            return FALSE;
        int* members[4] = {&m_nPrecision, &m_nScale, &m_nSeed, &m_nIncrement};
        *members[i] = (int)boxes[i].value;
        if (i == 0) {
            // A decimal's length is the bytes its precision takes: the row
            // shows the new one at once, as the server will after Save.
            const CString length = TdExactLength((long)boxes[0].value);
            if (!PutShown("NewLength", _variant_t((LPCTSTR)length)))
                return FALSE;
            if (auto* pGrid = dynamic_cast<CTableDesignColGridView*>(pPage->m_pListView))
                pGrid->ShowLength(m_strShown, length);
        }
    }
    if (refused < 0)
        return TRUE;
    // Without bReport the refusal stays silent and the typed text stays in the box until the next
    // reporting call.
    if (bReport) {
        AfxMessageBox(refusals[refused], MB_OK | MB_ICONEXCLAMATION);
        FocusBox(boxes[refused].field);
    }
    return FALSE;
}

// Maps a field name from TakeTypedNumbers to its box; an unknown name or a disabled box leaves the
// focus where it is.
void CTableDesignColPropertyView::FocusBox(const CString& field)
{
    CEdit* box = field == "Precision"      ? &m_wndPrecision
                 : field == "Scale"        ? &m_wndScale
                 : field == "IdentitySeed" ? &m_wndSeed
                 : field == "IdentityIncre" ? &m_wndIncrement
                                           : nullptr;
    if (box == nullptr || !box->IsWindowEnabled())
        return;
    box->SetFocus();
    // Selects all the text so the user can type over the refused value.
    box->SetSel(0, -1);
}

void CTableDesignColPropertyView::OnUpdateReload(CCmdUI* pCmdUI)
{
    CTableDesignColumn* pPage = GetColumnPage();
    // Reload is offered only for a table that is not new.
    pCmdUI->Enable(pPage != nullptr && !pPage->m_bNewTable);
}

// --- the collation dialog ----------------------------------------------------------------------

CTableDesignCollationDlg::CTableDesignCollationDlg(CWnd* pParent) : CDialog(IDD_TW_TD_COLLATION, pParent) {}

// Binds the two collation combo boxes; the lists are filled in OnInitDialog from m_Names.
void CTableDesignCollationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_TD_SQL_LIST, m_wndSqlList);
    DDX_Control(pDX, IDC_TW_TD_WINDOWS_LIST, m_wndWindowsList);
}

// Sorts the names into the two lists, preselects m_strChosen and checks the radio button of the
// list that holds it.
BOOL CTableDesignCollationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CComboBox* lists[2] = {&m_wndSqlList, &m_wndWindowsList};
    for (const CString& name : m_Names)
        lists[name.Left(4).CompareNoCase("SQL_") == 0 ? 0 : 1]->AddString(name);
    // When neither list holds m_strChosen, as with "<database default>", both lists show no
    // selection and the SQL button is checked.
    int chosen = 0;
    for (int i = 0; i < 2; ++i) {
        const int index = lists[i]->FindStringExact(-1, m_strChosen);
        lists[i]->SetCurSel(index);
        if (index >= 0)
            chosen = i;
    }
    CheckRadioButton(IDC_TW_TD_SQL_COLLATION, IDC_TW_TD_WINDOWS_COLLATION,
                     chosen == 0 ? IDC_TW_TD_SQL_COLLATION : IDC_TW_TD_WINDOWS_COLLATION);
    // The boxes below the lists name no part of a collation.
    for (UINT id : {IDC_TW_TD_RADIO3, IDC_TW_TD_RADIO4, IDC_TW_TD_CHECK2, IDC_TW_TD_CHECK3, IDC_TW_TD_CHECK4,
                    IDC_TW_TD_CHECK5})
        if (CWnd* box = GetDlgItem((int)id))
            box->EnableWindow(FALSE);
    return TRUE;
}

// Takes the selection from the list whose radio button is checked; with nothing selected there, a
// message shows and the dialog stays open.
void CTableDesignCollationDlg::OnOK()
{
    const bool sql = IsDlgButtonChecked(IDC_TW_TD_SQL_COLLATION) == BST_CHECKED;
    CComboBox* list = sql ? &m_wndSqlList : &m_wndWindowsList;
    const int index = list->GetCurSel();
    if (index < 0) {
        AfxMessageBox("Choose a collation from the list.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    list->GetLBText(index, m_strChosen);
    CDialog::OnOK();
}

// --- the "..." button ---------------------------------------------------------------------------

namespace {

// One per edit box that carries the button; pointer-sized where it keeps a
// procedure, so it fits any build.
struct TdEllipsisState {
    // Command ID posted to the parent when the button is released over it.
    UINT command = 0;
    // Draw state: TRUE while the button is shown pushed in.
    BOOL pressed = FALSE;
    // TRUE from a press on the button until the mouse is released, while the window holds the
    // mouse capture.
    BOOL tracking = FALSE;
    // The edit box's own window procedure. Every message is passed on to it, and it is restored by
    // no code.
    WNDPROC previous = nullptr;
    // Button width in pixels, taken off the right of the client area in WM_NCCALCSIZE.
    int width = 0;
    // Border widths that the previous procedure's WM_NCCALCSIZE took from each side; the button is
    // placed inside them.
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The state is kept in GWLP_USERDATA; the result is null before installation and after
// WM_NCDESTROY.
TdEllipsisState* TdEllipsisOf(HWND hwnd)
{
    return reinterpret_cast<TdEllipsisState*>(::GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

// The button's rectangle in the coordinates of the given window rectangle.
RECT TdEllipsisRect(const TdEllipsisState& state, const RECT& window)
{
    // The button fills the height between the top and bottom borders and sits just inside the
    // right border, width pixels wide.
    RECT rect;
    rect.right = window.right - state.right;
    rect.top = window.top + state.top;
    rect.bottom = window.bottom - state.bottom;
    rect.left = rect.right - state.width;
    // When the right side is wider than the left, the button moves right by the difference. With
    // left 2, right 19 and width 22 in a window ending at 200, the span 159–181 becomes 176–198.
    if (state.left < state.right)
        ::OffsetRect(&rect, state.right - state.left, 0);
    return rect;
}

// Screen point test: GetWindowRect gives screen coordinates, so the button rectangle is in screen
// coordinates too.
bool TdOnEllipsis(HWND hwnd, const TdEllipsisState& state, POINT screen)
{
    RECT window;
    ::GetWindowRect(hwnd, &window);
    const RECT button = TdEllipsisRect(state, window);
    return ::PtInRect(&button, screen) != FALSE;
}

// Paints the button into the window's non-client area; the rectangle is shifted to the window's
// own origin because GetWindowDC draws from the window's top-left corner.
void TdDrawEllipsis(HWND hwnd, const TdEllipsisState& state)
{
    RECT window;
    ::GetWindowRect(hwnd, &window);
    ::OffsetRect(&window, -window.left, -window.top);
    RECT rect = TdEllipsisRect(state, window);
    HDC dc = ::GetWindowDC(hwnd);
    if (dc == nullptr)
        return;
    // Pressed: a flat edge, and the "..." text moved one pixel down and right so it looks pushed
    // in.
    if (state.pressed) {
        ::DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_FLAT | BF_ADJUST);
        ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
        ::OffsetRect(&rect, 1, 1);
    } else {
        ::DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
        ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    // Transparent background so the text does not cover the face colour just filled; the old mode
    // is put back before the DC is released.
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawText(dc, "...", 3, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetBkMode(dc, mode);
    ::ReleaseDC(hwnd, dc);
}

}  // namespace

// Subclasses the edit box so a button of the given width sits at the right end of its frame, and
// returns FALSE for a missing window or a failed allocation. The state lives on the process heap
// until the window's WM_NCDESTROY frees it.
BOOL InstallEllipsisButton(HWND hwnd, UINT nCommandID, int nButtonWidth)
{
    if (hwnd == nullptr || !::IsWindow(hwnd))
        return FALSE;
    auto* state = static_cast<TdEllipsisState*>(::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(TdEllipsisState)));
    if (state == nullptr)
        return FALSE;
    // Placement new sets the default member values on the zeroed memory; WM_NCDESTROY calls the
    // matching destructor before HeapFree.
    new (state) TdEllipsisState;
    state->command = nCommandID;
    state->width = nButtonWidth;
    // The previous procedure is stored before any message reaches EllipsisButtonProc, which needs
    // it to pass messages on.
    state->previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EllipsisButtonProc)));
    ::SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

// Whether a mouse message's client point (captured, so possibly outside) lies on the button.
static bool TdClientPointOnEllipsis(HWND hwnd, const TdEllipsisState& state, LPARAM lParam)
{
    // While the window holds the capture, mouse messages arrive as client messages in client
    // coordinates, so the point is moved to screen coordinates before the test.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(hwnd, &point);
    return TdOnEllipsis(hwnd, state, point);
}

// Adds the button to the edit box: it carves the button out of the client area, reports it as
// border for hit tests, paints it, follows a press through mouse capture and posts the command on
// release. Every message is also passed to the box's previous procedure.
LRESULT CALLBACK EllipsisButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TdEllipsisState* state = TdEllipsisOf(hwnd);
    if (state == nullptr)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    // Copied before the switch, because WM_NCDESTROY frees state before it passes the message on.
    WNDPROC previous = state->previous;
    switch (message) {
    // lParam points at a RECT or at NCCALCSIZE_PARAMS, whose first member is the rectangle the
    // client area takes, so one cast serves both.
    case WM_NCCALCSIZE: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        const RECT before = *rect;
        ::CallWindowProc(previous, hwnd, message, wParam, lParam);
        // The border widths are the amount the previous procedure took from each side: an outer
        // rectangle 0..200 that becomes 2..198 gives left 2 and right 2.
        state->left = rect->left - before.left;
        state->right = before.right - rect->right;
        state->top = rect->top - before.top;
        state->bottom = before.bottom - rect->bottom;
        // Takes the button's width from the client area so the box's text never runs under the
        // button.
        rect->right -= state->width;
        return 0;
    }
    case WM_NCHITTEST: {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // HTBORDER over the button makes presses arrive as non-client messages to this window
        // instead of putting the caret into the box.
        if (TdOnEllipsis(hwnd, *state, point))
            return HTBORDER;
        break;
    }
    case WM_NCPAINT:
        ::CallWindowProc(previous, hwnd, message, wParam, lParam);
        TdDrawEllipsis(hwnd, *state);
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Capture makes later mouse messages come to this window wherever the mouse goes, so
        // releasing off the button can be told apart.
        if (TdOnEllipsis(hwnd, *state, point)) {
            ::SetCapture(hwnd);
            state->pressed = TRUE;
            state->tracking = TRUE;
            TdDrawEllipsis(hwnd, *state);
        }
        break;
    }
    case WM_MOUSEMOVE:
        // While tracking, the button shows pressed only while the mouse is over it.
        if (state->tracking) {
            const BOOL pressed = TdClientPointOnEllipsis(hwnd, *state, lParam) ? TRUE : FALSE;
            if (pressed != state->pressed) {
                state->pressed = pressed;
                TdDrawEllipsis(hwnd, *state);
            }
        }
        break;
    case WM_LBUTTONUP:
        if (state->tracking) {
            // The command is posted only for a release over the button, so it runs after the
            // capture is released and the button redrawn; a release elsewhere cancels.
            if (TdClientPointOnEllipsis(hwnd, *state, lParam))
                ::PostMessage(::GetParent(hwnd), WM_COMMAND, MAKEWPARAM(LOWORD(state->command), 0), 0);
            ::ReleaseCapture();
            state->pressed = FALSE;
            state->tracking = FALSE;
            TdDrawEllipsis(hwnd, *state);
        }
        break;
    // Userdata is cleared first so any later message takes the DefWindowProc path instead of using
    // freed state.
    case WM_NCDESTROY:
        ::SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        state->~TdEllipsisState();
        ::HeapFree(::GetProcessHeap(), 0, state);
        return ::CallWindowProc(previous, hwnd, message, wParam, lParam);
    default:
        break;
    }
    return ::CallWindowProc(previous, hwnd, message, wParam, lParam);
}
