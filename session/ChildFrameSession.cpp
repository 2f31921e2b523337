// The query window's session options and its Select Database command.
#include "session/ChildFrame.h"

#include <cstdlib>

#include "app/MainFrame.h"
#include "platform/mfc/CWinApp.h"
#include "session/SelectDBDlg.h"
#include "session/VariantText.h"
#include "sqleditor/SqlNames.h"

namespace {

constexpr const char* kSessionBusy = "The query window is running a batch. Try again when it has finished.";
constexpr const char* kSessionClosed = "The query window is not connected.";
constexpr const char* kOptionsUnreadable =
    "The options of this window's session cannot be read while NOEXEC or PARSEONLY is on in it. "
    "Run SET NOEXEC OFF or SET PARSEONLY OFF in the window, then open Session Properties again.";
constexpr const char* kOptionsUnreadableShowPlan =
    "The options of this window's session cannot be read while SHOWPLAN_TEXT is on in it: the server answers "
    "with the plan of the statement instead. Run SET SHOWPLAN_TEXT OFF in the window, then open Session "
    "Properties again.";
constexpr const char* kOptionsUnreadableAnswer =
    "The options of this window's session cannot be read: the server did not answer with the list of options.";

CString DatabaseBoxText(const CString& strName) { return SqlDatabaseBoxText(strName); }

}  // namespace

BOOL CChildFrame::SessionIdle(CString& strError)
{
    if (m_pConnection == nullptr || m_nConnectionState != adStateOpen) {
        strError = kSessionClosed;
        return FALSE;
    }
    if (m_bExecuting) {
        strError = kSessionBusy;
        return FALSE;
    }
    return TRUE;
}

BOOL CChildFrame::ExecuteOnSession(const CString& strText, CString& strError)
{
    if (!SessionIdle(strError))
        return FALSE;
    try {
        m_pConnection->Execute(_bstr_t(strText), nullptr, long(adCmdText) | long(adExecuteNoRecords));
        return TRUE;
    } catch (const _com_error& error) {
        strError = GetProviderErrorText();
        if (strError.IsEmpty())
            strError = GetComErrorText(error);
        return FALSE;
    }
}

namespace {

// The switches the server lists while they are on, by the names it lists them under.
struct ListedSessionOption {
    const char* name;
    int CSessionOptions::*field;
};
const ListedSessionOption kListedSessionOptions[] = {
    {"quoted_identifier", &CSessionOptions::m_Quoted_Identifier},
    {"arithabort", &CSessionOptions::m_Arithabort},
    {"ansi_null_dflt_on", &CSessionOptions::m_ANSI_NULL_DFLT_ON},
    {"ansi_warnings", &CSessionOptions::m_ANSI_Warnings},
    {"ansi_padding", &CSessionOptions::m_ANSI_Padding},
    {"ansi_nulls", &CSessionOptions::m_ANSI_Nulls},
    {"concat_null_yields_null", &CSessionOptions::m_Concat_Null_Yields_Null},
    {"implicit_transactions", &CSessionOptions::m_Implicit_Transactions},
    {"cursor_close_on_commit", &CSessionOptions::m_Cursor_Close_ON_Commit},
    {"nocount", &CSessionOptions::m_Nocount},
};

// What a session starts with for the options the server does not list: off.
void StartUnlistedOptionsOff(CSessionOptions& options)
{
    options.m_Noexec = 0;
    options.m_ParseOnly = 0;
    options.m_ShowPlan_Text = 0;
    options.m_Statistics_IO = 0;
    options.m_Statistics_Time = 0;
    options.m_ANSI_Defaults = 0;
}

}  // namespace

namespace {

// The option list's rows into the record: false when the answer is not that
// list (a plan, another result).
bool ReadOptionList(const _RecordsetPtr& rows, CSessionOptions& read)
{
    if (rows->GetFields()->GetCount() != 2)
        return false;
    for (; !rows->GetEOF(); rows->MoveNext()) {
        CString name = VariantToText(rows->GetFields()->GetItem(_variant_t(0L))->GetValue());
        const CString value = VariantToText(rows->GetFields()->GetItem(_variant_t(1L))->GetValue());
        name.Trim();
        name.MakeLower();
        if (name == "rowcount")
            read.m_RowCount = atoi(value);
        else if (name == "ansi_defaults")
            read.m_ANSI_Defaults = 1;
        for (const ListedSessionOption& option : kListedSessionOptions)
            if (name == option.name)
                read.*option.field = 1;
    }
    return true;
}

bool IsPlanAnswer(const _RecordsetPtr& rows)
{
    return rows->GetFields()->GetCount() >= 1 &&
           CString(static_cast<const char*>(rows->GetFields()->GetItem(_variant_t(0L))->GetName()))
                   .CompareNoCase("StmtText") == 0;
}

}  // namespace

BOOL CChildFrame::ReadSessionOptions(BOOL bNewSession, CString* pstrUnreadable)
{
    CString strError;
    if (!m_bTransactSql || !SessionIdle(strError))
        return FALSE;
    CSessionOptions read = m_SessionOptions;
    if (bNewSession)
        StartUnlistedOptionsOff(read);
    for (const ListedSessionOption& option : kListedSessionOptions)
        read.*option.field = 0;
    read.m_RowCount = 0;
    const auto unreadable = [pstrUnreadable](const CString& why) {
        if (pstrUnreadable != nullptr)
            *pstrUnreadable = why;
        return FALSE;
    };
    try {
        _RecordsetPtr rows = m_pConnection->Execute("DBCC USEROPTIONS", nullptr, adCmdText);
        // A session always lists some options (its text size, language, date format):
        // none at all means the statement was not run, and zeros would be wrong.
        if (rows == nullptr || rows->GetState() != adStateOpen || rows->GetEOF())
            return unreadable(kOptionsUnreadable);
        if (IsPlanAnswer(rows)) {
            // Under SHOWPLAN_TEXT the answer is the statement's plan: the list
            // is read with the switch off a moment, and the switch shown on.
            rows = nullptr;
            m_pConnection->Execute("SET SHOWPLAN_TEXT OFF", nullptr, long(adCmdText) | long(adExecuteNoRecords));
            bool listed = false;
            try {
                rows = m_pConnection->Execute("DBCC USEROPTIONS", nullptr, adCmdText);
                listed = rows != nullptr && rows->GetState() == adStateOpen && ReadOptionList(rows, read);
                rows = nullptr;
            } catch (const _com_error&) {
                rows = nullptr;
            }
            m_pConnection->Execute("SET SHOWPLAN_TEXT ON", nullptr, long(adCmdText) | long(adExecuteNoRecords));
            if (!listed)
                return unreadable(kOptionsUnreadableShowPlan);
            read.m_ShowPlan_Text = 1;
        } else if (!ReadOptionList(rows, read)) {
            return unreadable(kOptionsUnreadableAnswer);
        }
    } catch (const _com_error& error) {
        CString reason = GetProviderErrorText();
        if (reason.IsEmpty())
            reason = GetComErrorText(error);
        return unreadable(CString("The options of this window's session cannot be read: ") + reason);
    }
    m_SessionOptions = read;
    return TRUE;
}

BOOL CChildFrame::ApplySessionOptions(const CSessionOptions& wanted, CString& strError)
{
    const CSessionSetText text = BuildSessionSetText(m_SessionOptions, wanted);
    if (!text.strOptions.IsEmpty()) {
        if (!ExecuteOnSession(text.strOptions, strError)) {
            // Statements before the refused one may have run: put them back,
            // so that the session is what the record says.
            CSessionOptions back = wanted;
            back.m_ShowPlan_Text = m_SessionOptions.m_ShowPlan_Text;
            const CSessionSetText undo = BuildSessionSetText(back, m_SessionOptions);
            CString ignored;
            if (!undo.strOptions.IsEmpty() && strError != kSessionBusy && strError != kSessionClosed)
                ExecuteOnSession(undo.strOptions, ignored);
            return FALSE;
        }
        const int nShowPlan = m_SessionOptions.m_ShowPlan_Text;
        m_SessionOptions = wanted;
        m_SessionOptions.m_ShowPlan_Text = nShowPlan;
    }
    if (!text.strShowPlan.IsEmpty()) {
        if (!ExecuteOnSession(text.strShowPlan, strError))
            return FALSE;
        m_SessionOptions.m_ShowPlan_Text = wanted.m_ShowPlan_Text;
    }
    return TRUE;
}

BOOL CChildFrame::SwitchToDatabase(const CString& strDatabase, CString& strError)
{
    if (m_bExecuting) {
        strError = kSessionBusy;
        return FALSE;
    }
    if (m_pConnection == nullptr || m_nConnectionState != adStateOpen) {
        strError = kSessionClosed;
        return FALSE;
    }
    CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
    const CString boxText = DatabaseBoxText(strDatabase);
    try {
        CloseRecordset();
        m_pRecordset->Open(_bstr_t("use " + SqlQuoteName(strDatabase)),
                           _variant_t(static_cast<IDispatch*>(m_pConnection)), adOpenForwardOnly, adLockReadOnly,
                           adCmdText);
        CloseRecordset();
        m_pConnection->GetProperties()->GetItem(_variant_t("Current Catalog"))->PutValue(
            _variant_t(static_cast<const char*>(strDatabase)));
        m_strCurrentDatabase = boxText;
    } catch (const _com_error& error) {
        CloseRecordset();
        strError = GetProviderErrorText();
        if (strError.IsEmpty())
            strError = GetComErrorText(error);
        return FALSE;
    }
    // A database made since the box was filled: the box lists again, so that it names the window's database.
    if (pBox != nullptr && !pBox->SelectItemByText(m_strCurrentDatabase))
        FillDatabaseCombo();
    return TRUE;
}

void CChildFrame::OnSelectDatabase()
{
    if (m_bExecuting)
        return;
    // Enter in a toolbar's database box comes here too: it only says what the box holds.
    CObList buttons;
    CKtvPToolBar::GetCommandButtons(ID_QUERY_SELECT_DATABASE, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pBox = dynamic_cast<CKtvPToolbarComboBoxButton*>(static_cast<CObject*>(buttons.GetNext(pos)));
        if (pBox != nullptr && CKtvPToolBar::IsLastCommandFromButton(pBox)) {
            AfxMessageBox(pBox->GetItem(-1) != nullptr ? pBox->GetItem(-1) : "");
            return;
        }
    }
    // No parent of its own: it belongs to the main frame, as every other dialog of the program.
    CSelectDatabaseDlg dlg;
    dlg.m_pQueryWindow = this;
    dlg.DoModal();
}

BOOL CChildFrame::ParseOnSession(const CString& strText, CString& strRefusal, CString& strServerError)
{
    if (!SessionIdle(strRefusal))
        return FALSE;
    // The switch goes in batches of its own: put before the text's first
    // statement it would keep a CREATE PROCEDURE from starting its batch, put
    // after the last one it would become the body of a trailing IF or WHILE.
    const auto send = [this](const std::string& batch) {
        m_pConnection->Execute(_bstr_t(batch.c_str()), nullptr, long(adCmdText) | long(adExecuteNoRecords));
    };
    send("SET PARSEONLY ON");
    // A server that can hold the check on refuses every switch of the text,
    // however spelt; with any server the text's own switches are turned on.
    ADODB::PropertyPtr pHold;
    try {
        pHold = m_pConnection->GetProperties()->GetItem(_variant_t("Parse Only Held"));
    } catch (const _com_error&) {
    }
    const auto hold = [&pHold](bool on) {
        if (pHold != nullptr)
            pHold->PutValue(_variant_t(on));
    };
    try {
        hold(true);
        for (const SqlBatch& batch : SplitSqlBatches(static_cast<const char*>(strText)))
            send(KeepParseOnlyOn(batch.text));
        hold(false);
    } catch (const _com_error&) {
        // The provider forgets the server's words at the next statement.
        strServerError = GetProviderErrorText();
        try {
            hold(false);
            send("SET PARSEONLY OFF");
        } catch (const _com_error& error) {
            const CString offError = GetProviderErrorText();
            strServerError += "\n\n" + (offError.IsEmpty() ? GetComErrorText(error) : offError);
        }
        throw;
    }
    send("SET PARSEONLY OFF");
    return TRUE;
}
