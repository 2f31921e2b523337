#include "session/VelQryEditModeView.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "platform/ado/BaseTable.h"
#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/controls/grid/GridRecordsetBinding.h"
#include "platform/controls/grid/GridView.h"

#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/COleException.h"
#include "platform/mfc/afxbarcodes.h"
#include "platform/mfc/afxmsg.h"
#include "session/ChildFrame.h"
#include "session/GoToDlg.h"
#include "session/LockHolders.h"
#include "session/QueryWindowMessages.h"
#include "session/ResultMemory.h"
#include "session/VelQryViews.h"

// The Edit-Mode rows count with the window's other results against the
// memory results may take.
class CEditModeRowsBudget : public tw::grid::GridLoadBudget {
public:
    explicit CEditModeRowsBudget(std::shared_ptr<QueryRunState> pRun) : m_pRun(std::move(pRun)) {}
    void Release() override
    {
        m_pRun->resultMemory.GiveBack();
        ++m_nReads;
    }
    bool Take(int64_t bytes) override { return m_pRun->resultMemory.Take(bytes); }
    // How many times the rows were read.
    int Reads() const { return m_nReads; }

private:
    std::shared_ptr<QueryRunState> m_pRun;
    int m_nReads = 0;
};

namespace {

// The database part of a table's name as the query writes it ("db" of
// "db..t", "[my db]" of "[my db].dbo.t"); empty when the name has none.
CString DatabaseOfName(const CString& strName)
{
    const std::string name(strName.GetString(), size_t(strName.GetLength()));
    std::vector<std::string> parts(1);
    char close = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (close == 0 && c == '.') {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
        if (close != 0 && c == close) {
            // A doubled close is part of the name.
            if (i + 1 < name.size() && name[i + 1] == close)
                parts.back() += name[++i];
            else
                close = 0;
        } else if (close == 0 && (c == '[' || c == '"')) {
            close = c == '[' ? ']' : '"';
        }
    }
    return parts.size() >= 3 ? CString(parts[parts.size() - 3].c_str()) : CString();
}

// The text a failed call is told with: the object's own message, the COM
// error's description, or a plain word when there is neither.
CString EditModeFailureText(CException* pException)
{
    char text[1024] = {};
    if (pException->GetErrorMessage(text, sizeof text) && text[0] != 0)
        return text;
    return "Errors occurred.";
}

// How a field's type is named to the user when a value is refused.
CString EditModeTypeName(ADODB::DataTypeEnum type)
{
    switch (type) {
    case ADODB::adBoolean: return "bit";
    case ADODB::adTinyInt:
    case ADODB::adUnsignedTinyInt: return "tinyint";
    case ADODB::adSmallInt: return "smallint";
    case ADODB::adInteger: return "int";
    case ADODB::adBigInt: return "bigint";
    case ADODB::adSingle: return "real";
    case ADODB::adDouble: return "float";
    case ADODB::adCurrency: return "money";
    case ADODB::adNumeric:
    case ADODB::adDecimal: return "decimal";
    case ADODB::adDate:
    case ADODB::adDBDate:
    case ADODB::adDBTime:
    case ADODB::adDBTimeStamp: return "datetime";
    default: return "";
    }
}

// What a value of the type looks like, for the user mending a refused one.
CString EditModeTypeHint(const CString& strType)
{
    if (strType == "bit")
        return "Type 1 or 0, True or False";
    if (strType == "datetime")
        return "Type a date, such as 2024-03-31 or 2024-03-31 14:30";
    if (strType == "tinyint" || strType == "smallint" || strType == "int" || strType == "bigint")
        return "Type a whole number";
    return "Type a number";
}

CString EditModeComErrorText(const _com_error& error)
{
    const _bstr_t description = error.Description();
    if (description.length() > 0)
        return static_cast<const char*>(description);
    return "Errors occurred.";
}

// Hears how many rows the statement the grid opens changed: a statement that
// returns no rows tells its count only by the connection's event.
class CEditModeCountSink final : public ADODB::ConnectionEvents {
public:
    std::atomic<long> m_nAffected{-1};

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, ADODB::IID_ConnectionEvents)) {
            *ppv = static_cast<ADODB::ConnectionEvents*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ULONG(++m_cRef); }
    ULONG Release() override
    {
        const long count = --m_cRef;
        if (count == 0)
            delete this;
        return ULONG(count);
    }

    HRESULT ExecuteComplete(long RecordsAffected, ADODB::Error*, ADODB::EventStatusEnum*, ADODB::_Command*,
                            ADODB::_Recordset*, ADODB::_Connection*) override
    {
        m_nAffected = RecordsAffected;
        return S_OK;
    }
    HRESULT InfoMessage(ADODB::Error*, ADODB::EventStatusEnum* adStatus, ADODB::_Connection*) override
    {
        return Unwanted(adStatus);
    }
    HRESULT BeginTransComplete(long, ADODB::Error*, ADODB::EventStatusEnum* adStatus, ADODB::_Connection*) override
    {
        return Unwanted(adStatus);
    }
    HRESULT CommitTransComplete(ADODB::Error*, ADODB::EventStatusEnum* adStatus, ADODB::_Connection*) override
    {
        return Unwanted(adStatus);
    }
    HRESULT RollbackTransComplete(ADODB::Error*, ADODB::EventStatusEnum* adStatus, ADODB::_Connection*) override
    {
        return Unwanted(adStatus);
    }
    HRESULT WillExecute(BSTR*, ADODB::CursorTypeEnum*, ADODB::LockTypeEnum*, long*, ADODB::EventStatusEnum* adStatus,
                        ADODB::_Command*, ADODB::_Recordset*, ADODB::_Connection*) override
    {
        return Unwanted(adStatus);
    }
    HRESULT WillConnect(BSTR*, BSTR*, BSTR*, long*, ADODB::EventStatusEnum* adStatus, ADODB::_Connection*) override
    {
        return Unwanted(adStatus);
    }
    HRESULT ConnectComplete(ADODB::Error*, ADODB::EventStatusEnum* adStatus, ADODB::_Connection*) override
    {
        return Unwanted(adStatus);
    }
    HRESULT Disconnect(ADODB::EventStatusEnum* adStatus, ADODB::_Connection*) override { return Unwanted(adStatus); }

private:
    static HRESULT Unwanted(ADODB::EventStatusEnum* adStatus)
    {
        if (adStatus)
            *adStatus = ADODB::adStatusUnwantedEvent;
        return S_OK;
    }
    std::atomic<long> m_cRef{0};
};

}  // namespace

BEGIN_MESSAGE_MAP(CEditModeToolBar, CToolPaneToolBar)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CEditModeToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    CWnd* pOwner = GetOwner();
    if ((GetStyle() & WS_VISIBLE) == 0 || pOwner == nullptr)
        return 0;
    // The view answers the updates as a frame would: by its handlers.
    OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(pOwner), static_cast<BOOL>(wParam));
    return 0;
}

IMPLEMENT_DYNCREATE(CVelQryEditModeView, CFormView)

BEGIN_MESSAGE_MAP(CVelQryEditModeView, CFormView)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_COMMAND(ID_EDIT_NEW_ROW, OnNewRow)
    ON_COMMAND(ID_EDIT_SAVE, OnSave)
    ON_COMMAND(ID_EDIT_DELETE, OnDelete)
    ON_COMMAND(ID_EDIT_REFRESH, OnRefresh)
    ON_COMMAND_RANGE(ID_RESULT_FIRST, ID_RESULT_LAST, OnMove)
    ON_COMMAND(ID_RESULT_GOTO, OnGoTo)
    ON_COMMAND_RANGE(ID_RESULT_SAVE_HTML, ID_RESULT_SAVE_XML, OnExport)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RESULT_FIRST, ID_RESULT_GOTO, OnUpdateMove)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RESULT_SAVE_HTML, ID_RESULT_SAVE_XML, OnUpdateExport)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_NEW_ROW, ID_EDIT_DELETE, OnUpdateChange)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CVelQryEditModeView, CFormView)
    ON_EVENT(CVelQryEditModeView, CVelQryEditModeView::IDC_GRID, 79, OnGridValidate, VTS_DISPATCH VTS_PBSTR VTS_PBOOL)
END_EVENTSINK_MAP()

CVelQryEditModeView::CVelQryEditModeView() : CFormView(IDD) {}

CVelQryEditModeView::~CVelQryEditModeView() = default;

void CVelQryEditModeView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TOOLBAR_FRAME, m_wndToolbarFrame);
}

void CVelQryEditModeView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();

    const DWORD dwBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE;
    if (m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, dwBarStyle, CRect(1, 1, 1, 1), IDC_TOOLBAR) &&
        m_wndToolBar.LoadToolBar(IDR_TOOLBAR, 0, 0, TRUE)) {
        m_wndToolBar.SetBarStyle((m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                                 ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
        const CSize size = m_wndToolBar.CalcFixedLayout(FALSE, TRUE);
        CRect frame;
        if (m_wndToolbarFrame.GetSafeHwnd()) {
            m_wndToolbarFrame.GetWindowRect(&frame);
            ScreenToClient(&frame);
        }
        m_wndToolBar.SetWindowPos(nullptr, frame.left, frame.top, size.cx, size.cy, SWP_NOACTIVATE | SWP_NOZORDER);
        m_wndToolBar.SetOwner(this);
        // Go To is offered by the Result menu only.
        m_wndToolBar.RemoveButton(7);
        m_wndToolBar.AdjustLayout();
    }

    CRect rect;
    GetClientRect(&rect);
    rect.top += 30;
    if (!m_wndGrid.Create(nullptr, "ResultGrid", WS_CHILD | WS_VISIBLE, rect, this, IDC_GRID))
        return;
    m_wndGrid.SetOptionIndex(30);
    m_wndGrid.GetProperty2().CallMethod2(6);
}

// The grid and its cell editor have no use of their own for the function
// keys: they are the query window's commands (F5 Execute, which asks about an
// edit in progress first), before the form or the cell editor keeps them.
BOOL CVelQryEditModeView::PreTranslateMessage(MSG* pMsg)
{
    const HWND hGrid = m_wndGrid.GetSafeHwnd();
    const bool bToGrid = hGrid != nullptr && (pMsg->hwnd == hGrid || ::IsChild(hGrid, pMsg->hwnd));
    if (bToGrid && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam >= VK_F1 &&
        pMsg->wParam <= VK_F12 && pMsg->wParam != VK_F2) {
        for (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame())
            if (pFrame->PreTranslateMessage(pMsg))
                return TRUE;
    }
    return CFormView::PreTranslateMessage(pMsg);
}

namespace {

// Another session's transaction holds the rows it changed, and every write
// to the database (the store has one writer per database), until it ends:
// reading or saving the rows waits for it no longer than this, so that the
// program never stands still on another window's transaction, and the
// server's refusal says why nothing was read or saved.
constexpr int kEditModeLockTimeoutMs = 2000;

class EditModeLockTimeout {
public:
    explicit EditModeLockTimeout(ADODB::_ConnectionPtr connection) : m_connection(std::move(connection))
    {
        // The time-out in force on the connection is the one put back: the
        // read's or save's own is for it alone.
        try {
            m_before = long(m_connection->Execute("SELECT @@LOCK_TIMEOUT", nullptr, ADODB::adCmdText)->GetCollect(0L));
        } catch (const _com_error&) {
            // Unread, the server's default is put back.
        }
        Set(kEditModeLockTimeoutMs);
    }
    ~EditModeLockTimeout() { Set(m_before); }
    EditModeLockTimeout(const EditModeLockTimeout&) = delete;
    EditModeLockTimeout& operator=(const EditModeLockTimeout&) = delete;

private:
    void Set(long milliseconds)
    {
        try {
            m_connection->Execute(("SET LOCK_TIMEOUT " + std::to_string(milliseconds)).c_str(), nullptr,
                                  ADODB::adCmdText);
        } catch (const _com_error&) {
            // The read or save then waits as the connection would; what fails is told by it.
        }
    }
    ADODB::_ConnectionPtr m_connection;
    long m_before = -1;  // the server's default: wait as long as it takes
};

// Whether the connection's last failure was a lock not had in time.
bool LockTimedOut(ADODB::_Connection* pConnection)
{
    constexpr long kLockTimeOutError = 1222;
    try {
        ADODB::ErrorsPtr pErrors = pConnection->GetErrors();
        for (long i = 0; i < pErrors->GetCount(); ++i)
            if (pErrors->GetItem(_variant_t(i))->GetNativeError() == kLockTimeOutError)
                return true;
    } catch (const _com_error&) {
    }
    return false;
}

}  // namespace

BOOL CVelQryEditModeView::OpenForEdit(LPCTSTR lpszText)
{
    auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame());
    ADODB::_RecordsetPtr pRecordset;
    // Kept past a failure: who holds the rows is asked before it is put back.
    std::optional<EditModeLockTimeout> waitNoLonger;
    m_strOpenedText = lpszText;
    m_bReadLockedOut = FALSE;
    m_bOpenFailed = FALSE;
    // The rows shown stay, with their connection, until new ones are read.
    const ADODB::_ConnectionPtr pShownConnection = m_pConnection;
    const CString shownTable = m_strTable;
    CString failure;
    BOOL bPlainFailure = FALSE;
    const auto keepRowsShown = [&] {
        CloseConnection();
        m_pConnection = pShownConnection;
        m_strTable = shownTable;
    };
    try {
        if (pFrame == nullptr || !m_wndGrid.GetSafeHwnd())
            throw std::runtime_error("no query window");
        m_pConnection = ADODB::_ConnectionPtr("ADODB.Connection");
        m_pConnection->Open(_bstr_t(pFrame->m_strConnectString), "", "", 0);
        // The rows come from the database the window is in, as the Batch tab's do.
        if (pFrame->m_pConnection != nullptr && pFrame->m_pConnection->GetState() == ADODB::adStateOpen) {
            const _bstr_t database = pFrame->m_pConnection->GetDefaultDatabase();
            if (database.length() > 0)
                m_pConnection->PutDefaultDatabase(database);
        }
        auto* pCountSink = new CEditModeCountSink;
        const ADODB::ConnectionEventsPtr countSinkHeld(pCountSink);
        DWORD dwCookie = 0;
        const BOOL bCounting =
            SUCCEEDED(tw::com::Advise(m_pConnection, pCountSink, ADODB::IID_ConnectionEvents, &dwCookie));
        pRecordset = ADODB::_RecordsetPtr("ADODB.Recordset");
        pRecordset->PutLockType(ADODB::adLockBatchOptimistic);
        // Named before the rows are read: a read refused for a lock names who holds this table.
        m_strTable = tw::ado::BaseTableOf(lpszText).c_str();
        waitNoLonger.emplace(m_pConnection);
        pRecordset->Open(_bstr_t(lpszText), _variant_t(static_cast<IDispatch*>(m_pConnection)), ADODB::adOpenKeyset,
                         ADODB::adLockBatchOptimistic, ADODB::adCmdText);
        // A statement that returns no rows leaves the recordset closed: there is nothing to edit.
        const long nAffected = pCountSink->m_nAffected.load();
        if (bCounting)
            tw::com::Unadvise(m_pConnection, ADODB::IID_ConnectionEvents, dwCookie);
        if (pRecordset->GetState() == ADODB::adStateClosed) {
            // What the statement did is told, also when it changed rows rather than returning them.
            if (nAffected >= 0 && pFrame != nullptr) {
                CString line;
                line.Format("%ld row(s) affected", nAffected);
                pFrame->TellInOutput(line);
            }
            keepRowsShown();
            // The status says how this read ended while the box is up.
            pFrame->ShowEditModeReadEnded(this);
            AfxMessageBox("The query returned no rows to edit.", MB_OK);
            return TRUE;
        }
        m_wndGrid.SetOptionIndex(30);
        m_wndGrid.SetOptionValue(TRUE);
        m_wndGrid.SetOptionIndex(27);
        m_wndGrid.SetOptionValue(TRUE);
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        CdxDBGridDatasetSettings settings = dataset.GetSettings();
        settings.SetProperty1104(1);
        settings.SetProperty1105(0);
        settings.SetProperty1106(4);
        IGridLoadBoundPtr pBound;
        if (IUnknown* pUnknown = m_wndGrid.GetControlUnknown())
            pBound = pUnknown;
        m_pRowsBudget = std::make_shared<CEditModeRowsBudget>(pFrame->SharedRunState());
        m_nReadsTold = 0;
        if (pBound != nullptr)
            pBound->SetLoadBudget(m_pRowsBudget);
        m_wndGrid.SetRecordset(pRecordset);
        if (pShownConnection != nullptr && pShownConnection != m_pConnection) {
            try {
                if (pShownConnection->GetState() != ADODB::adStateClosed)
                    pShownConnection->Close();
            } catch (const _com_error&) {
            }
        }
        TakeFieldsOf(pRecordset);
        dataset.SetActive(TRUE);
        KeepReadOnly(pRecordset, lpszText, pFrame);
        TellIfRowsCut();
        return TRUE;
    } catch (CException* e) {
        failure = EditModeFailureText(e);
        e->Delete();
    } catch (const _com_error& error) {
        failure = EditModeComErrorText(error);
    } catch (...) {
        failure = "Errors occurred.";
        bPlainFailure = TRUE;
    }
    // Who holds the rows is asked on the new connection, before it goes.
    const CString locked = bPlainFailure ? CString() : LockedText(lockholders::LockedReadText);
    m_bReadLockedOut = !locked.IsEmpty();
    // Nothing was opened: the new connection has no rows to serve; the rows
    // shown before, if any, stay with theirs.
    m_bOpenFailed = TRUE;
    waitNoLonger.reset();
    keepRowsShown();
    // The failure is in the status bar while its box is up, not the success
    // of the read or batch before it.
    if (pFrame != nullptr)
        pFrame->ShowEditModeReadEnded(this);
    ShowFailure(failure, locked);
    return TRUE;
}

namespace {

// A table named as a query writes it, for a question to the catalogue: the
// object is looked up in its own database's catalogue, not in the one the
// window is in.
struct CatalogName {
    explicit CatalogName(const CString& strTable) : id("OBJECT_ID(N'")
    {
        CString name(strTable);
        name.Replace("'", "''");
        id += name + "')";
        const CString database = DatabaseOfName(strTable);
        catalog = database.IsEmpty() ? CString() : database + "..";
    }
    CString id;       // OBJECT_ID(N'...')
    CString catalog;  // "db.." or empty
};

}  // namespace

CString CVelQryEditModeView::WhyViewIsReadOnly(const CString& strTable, BOOL bEmbeddedServer)
{
    const CatalogName table(strTable);
    const CString& catalog = table.catalog;
    const CString query = "select (select o.xtype from " + catalog + "sysobjects o where o.id = " + table.id +
                          "), (select count(distinct d.depid) from " + catalog + "sysdepends d join " + catalog +
                          "sysobjects o on o.id = d.depid where d.id = " + table.id + " and o.xtype in ('U', 'V'))";
    try {
        ADODB::_RecordsetPtr pAnswer = m_pConnection->Execute(_bstr_t(query), nullptr, ADODB::adCmdText);
        if (pAnswer->GetEOF())
            return {};
        const _variant_t kind = pAnswer->GetCollect(0L);
        const _variant_t tables = pAnswer->GetCollect(1L);
        if (kind.vt == VT_NULL || CString(static_cast<const char*>(_bstr_t(kind))).Trim() != "V")
            return {};
        if (tables.vt != VT_NULL && long(tables) > 1)
            return "come from a view of more than one table";
        if (bEmbeddedServer)
            return "come from a view, and the embedded server changes no rows through a view";
    } catch (const _com_error&) {
        // A server that cannot say leaves the rows as the recordset offers them.
    }
    return {};
}

BOOL CVelQryEditModeView::TakeFieldsOf(ADODB::_Recordset* pRecordset)
{
    m_fieldTypes.clear();
    std::vector<CString> names;
    ADODB::FieldsPtr pFields = pRecordset->GetFields();
    for (long i = 0; i < pFields->GetCount(); ++i) {
        ADODB::FieldPtr pField = pFields->GetItem(_variant_t(i));
        names.emplace_back(static_cast<const char*>(pField->GetName()));
        m_fieldTypes[names.back()] = EditModeTypeName(pField->GetType());
    }
    // The rows read again may have other columns than those shown (another
    // session renamed, dropped or added one): columns kept by the names read
    // before would show NULL under a name the rows no longer have, and leave
    // a new one out. They are made again, one for each field, in its order.
    CdxDBGridColumns columns = m_wndGrid.GetColumns();
    BOOL bSame = columns.GetCount() == LONG(names.size());
    for (LONG i = 0; bSame && i < LONG(names.size()); ++i)
        bSame = columns.GetItem(i).GetFieldName() == names[size_t(i)];
    if (bSame)
        return FALSE;
    columns.DestroyColumns();
    columns.CallMethod332();
    return TRUE;
}

void CVelQryEditModeView::KeepReadOnly(ADODB::_Recordset* pRecordset, LPCTSTR lpszText, CChildFrame* pFrame)
{
    m_strReadOnlyReason.Empty();
    if (pRecordset->Supports(ADODB::adUpdate) == VARIANT_FALSE) {
        const std::string why = tw::ado::WhyNoBaseTable(lpszText);
        m_strReadOnlyReason = why.empty() ? "cannot be written back to the database" : why.c_str();
    } else {
        const BOOL bEmbedded = pFrame != nullptr && pFrame->m_strDataSource.CompareNoCase("(embedded)") == 0;
        m_strReadOnlyReason = WhyViewIsReadOnly(tw::ado::BaseTableOf(lpszText).c_str(), bEmbedded);
    }
    if (m_strReadOnlyReason.IsEmpty()) {
        KeepUnwritableColumnsReadOnly(pRecordset, lpszText);
        return;
    }
    // Found now, not at Save: no cell takes a change that could never be saved.
    CdxDBGridColumns columns = m_wndGrid.GetColumns();
    for (LONG i = 0, n = columns.GetCount(); i < n; ++i)
        columns.GetItem(i).SetProperty24(FALSE);
    if (pFrame != nullptr)
        pFrame->TellInOutput("The rows cannot be changed: they " + m_strReadOnlyReason +
                             ". They are shown read-only.");
}

std::vector<CString> CVelQryEditModeView::ColumnsTheTableFills(const CString& strTable)
{
    const CatalogName table(strTable);
    const CString query = "select c.name from " + table.catalog + "syscolumns c where c.id = " + table.id +
                          " and (c.iscomputed = 1 or c.xtype = 189 or COLUMNPROPERTY(c.id, c.name, 'IsIdentity') = 1)";
    std::vector<CString> names;
    try {
        ADODB::_RecordsetPtr pAnswer = m_pConnection->Execute(_bstr_t(query), nullptr, ADODB::adCmdText);
        for (; !pAnswer->GetEOF(); pAnswer->MoveNext())
            names.emplace_back(static_cast<const char*>(_bstr_t(pAnswer->GetCollect(0L))));
    } catch (const _com_error&) {
        // A server that cannot say leaves the cells open; its refusal at Save says why.
    }
    return names;
}

void CVelQryEditModeView::KeepUnwritableColumnsReadOnly(ADODB::_Recordset* pRecordset, LPCTSTR lpszText)
{
    // A value the query works out (an expression, a literal, a function's) is
    // no column of the table, and an identity, a computed column or a
    // timestamp is the table's own to fill: their cells take no typing, the
    // row's others do.
    const std::vector<CString> filled = ColumnsTheTableFills(tw::ado::BaseTableOf(lpszText).c_str());
    ADODB::FieldsPtr pFields = pRecordset->GetFields();
    std::vector<std::string> names;
    for (long i = 0, n = pFields->GetCount(); i < n; ++i)
        names.emplace_back(static_cast<const char*>(pFields->GetItem(_variant_t(i))->GetName()));
    const std::vector<std::string> baseColumns = tw::ado::BaseColumnsOf(lpszText, names);
    CdxDBGridColumns columns = m_wndGrid.GetColumns();
    for (size_t i = 0; i < names.size(); ++i) {
        const long attributes = pFields->GetItem(_variant_t(long(i)))->GetAttributes();
        bool bWritable = (attributes & (ADODB::adFldUpdatable | ADODB::adFldUnknownUpdatable)) != 0;
        for (const CString& column : filled)
            bWritable = bWritable && column.CompareNoCase(baseColumns[i].c_str()) != 0;
        if (!bWritable)
            columns.ColumnByFieldName(names[i].c_str()).SetProperty24(FALSE);
    }
}

void CVelQryEditModeView::CloseConnection()
{
    if (m_pConnection == nullptr)
        return;
    try {
        if (m_pConnection->GetState() != ADODB::adStateClosed)
            m_pConnection->Close();
    } catch (const _com_error&) {
    }
    m_pConnection = nullptr;
}

CString CVelQryEditModeView::DeleteAllQuestion(long nRows)
{
    CString question;
    question.Format("Delete all %d rows?", int(nRows));
    return question;
}

void CVelQryEditModeView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    if (!m_wndGrid.GetSafeHwnd())
        return;
    CRect grid;
    m_wndGrid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    CRect view;
    GetWindowRect(&view);
    ScreenToClient(&view);
    grid.right = view.right - 1;
    grid.bottom = view.bottom - 1;
    m_wndGrid.MoveWindow(&grid, TRUE);
}

void CVelQryEditModeView::OnSetFocus(CWnd* pOldWnd)
{
    if (m_wndGrid.GetSafeHwnd())
        m_wndGrid.SetFocus();
    else
        CFormView::OnSetFocus(pOldWnd);
}

void CVelQryEditModeView::OnDestroy()
{
    // The grid lets the recordset go with its window; the connection is closed here, not left to the last reference.
    if (m_wndGrid.GetSafeHwnd())
        m_wndGrid.DestroyWindow();
    CloseConnection();
    CFormView::OnDestroy();
}

BOOL CVelQryEditModeView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND hGrid = m_wndGrid.GetSafeHwnd();
    if (hGrid != nullptr && LOWORD(wParam) == IDC_GRID && HIWORD(wParam) == tw::grid::GridView::kRowsShown) {
        // A row appended, deleted or read again shows in the count at once.
        auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame());
        if (pFrame != nullptr && !pFrame->m_bExecuting)
            pFrame->ShowResultGridInfo();
        return TRUE;
    }
    return CFormView::OnCommand(wParam, lParam);
}

LRESULT CVelQryEditModeView::OnKickIdle(WPARAM, LPARAM)
{
    if (m_wndToolBar.GetSafeHwnd())
        m_wndToolBar.OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(this), TRUE);
    return 0;
}

LONG CVelQryEditModeView::RowCount()
{
    if (!m_wndGrid.GetSafeHwnd())
        return 0;
    try {
        return m_wndGrid.GetCount();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

LONG CVelQryEditModeView::ColumnCount()
{
    if (!m_wndGrid.GetSafeHwnd() || m_pConnection == nullptr)
        return 0;
    try {
        return m_wndGrid.GetColumns().GetCount();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

template <class Call>
void CVelQryEditModeView::GridCall(Call call)
{
    // Without rows opened for editing there is nothing to append to, save or refresh.
    if (!m_wndGrid.GetSafeHwnd() || m_pConnection == nullptr)
        return;
    try {
        call();
    } catch (CException* e) {
        AfxMessageBox(EditModeFailureText(e), MB_OK);
        e->Delete();
    }
}

void CVelQryEditModeView::OnNewRow()
{
    if (!m_strReadOnlyReason.IsEmpty())
        return;
    GridCall([this] { m_wndGrid.GetDataset().Append(); });
}

BOOL CVelQryEditModeView::HasUnsavedChanges()
{
    if (!m_wndGrid.GetSafeHwnd() || m_pConnection == nullptr)
        return FALSE;
    m_bRefuseQuietly = TRUE;
    BOOL bPending = TRUE;
    try {
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        dataset.Post();
        bPending = dataset.GetSettings().GetUpdatesPending();
    } catch (CException* e) {
        // A typed text the cell cannot take is an edit the user has not given up.
        e->Delete();
    }
    m_bRefuseQuietly = FALSE;
    return bPending;
}


BOOL CVelQryEditModeView::SaveChanges(const std::vector<HWND>* pWaitFor)
{
    if (!m_wndGrid.GetSafeHwnd() || m_pConnection == nullptr)
        return FALSE;
    m_bValueRefused = FALSE;
    m_bRefusedForWindowsOwn = FALSE;
    m_hHeldByWindow = nullptr;
    const EditModeLockTimeout waitNoLonger(m_pConnection);
    try {
        m_wndGrid.GetDataset().GetSettings().CallMethod1113(0);
    } catch (CException* e) {
        // A text the cell refused was told of with its column; any other
        // failure says so in its box. Nothing was saved either way.
        const CString failure = m_bValueRefused ? CString() : EditModeFailureText(e);
        e->Delete();
        if (m_bValueRefused)
            return FALSE;
        const CString locked = LockedText(lockholders::LockedText);
        // Held by a window the caller waits for: the save is tried again once it has gone.
        if (!locked.IsEmpty() && pWaitFor != nullptr && m_hHeldByWindow != nullptr &&
            std::find(pWaitFor->begin(), pWaitFor->end(), m_hHeldByWindow) != pWaitFor->end())
            return FALSE;
        ShowFailure(failure, locked);
        return FALSE;
    }
    if (auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        pFrame->TellInOutput("The changes were saved to the database.");
    return TRUE;
}

void CVelQryEditModeView::ShowFailure(const CString& strFailure, const CString& strLocked)
{
    if (strLocked.IsEmpty())
        AfxMessageBox(strFailure, MB_OK);
    else
        AfxMessageBox(strLocked, MB_OK | MB_ICONEXCLAMATION);
}

CString CVelQryEditModeView::LockedText(LockedWords pLockedText)
{
    if (m_pConnection == nullptr || m_strTable.IsEmpty() || !LockTimedOut(m_pConnection))
        return {};
    try {
        ADODB::_RecordsetPtr pHolders =
            m_pConnection->Execute(_bstr_t(lockholders::HoldersQuery(m_strTable)), nullptr, ADODB::adCmdText);
        if (pHolders == nullptr || pHolders->GetState() == ADODB::adStateClosed || pHolders->GetEOF())
            return {};
        lockholders::LockHolder holder = lockholders::LockHolderOf([&](long column) {
            const _variant_t value = pHolders->GetCollect(_variant_t(column - 1));
            return value.vt == VT_NULL ? CString() : CString(static_cast<const char*>(_bstr_t(value)));
        });
        NameHolderWindow(holder);
        m_bRefusedForWindowsOwn = holder.bThisWindow;
        return pLockedText(holder, m_strTable, static_cast<const char*>(m_pConnection->GetDefaultDatabase()));
    } catch (const _com_error&) {
        // A server that cannot say who holds it: the save's own failure is told.
        return {};
    }
}

void CVelQryEditModeView::NameHolderWindow(lockholders::LockHolder& holder)
{
    // The rows have a connection of their own; the window's is the one its Batch tab runs on.
    auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame());
    if (holder.nSession == 0 || pFrame == nullptr)
        return;
    if (holder.nSession == pFrame->ConnectionSession()) {
        holder.bThisWindow = true;
        return;
    }
    auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (pMainFrame == nullptr)
        return;
    for (POSITION pos = pMainFrame->m_QueryFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = static_cast<CChildFrame*>(pMainFrame->m_QueryFrames.GetNext(pos));
        if (pOther == pFrame || pOther->ConnectionSession() != holder.nSession)
            continue;
        pOther->GetWindowText(holder.strWindow);
        m_hHeldByWindow = pOther->GetSafeHwnd();
        return;
    }
}

void CVelQryEditModeView::OnGridValidate(LPDISPATCH pColumn, BSTR* pText, VARIANT_BOOL* pAccept)
{
    if (pColumn == nullptr || pText == nullptr || pAccept == nullptr || *pAccept != VARIANT_FALSE)
        return;
    m_bValueRefused = TRUE;
    if (m_bRefuseQuietly)
        return;
    CdxDBGridColumn column;
    column.AttachDispatch(pColumn, FALSE);
    const CString strColumn = column.GetCaption();
    const auto type = m_fieldTypes.find(strColumn);
    const CString strType = type != m_fieldTypes.end() ? type->second : CString();
    const CString strText(*pText != nullptr ? tw::BstrToUtf8(*pText).c_str() : "");
    CString strNamed = strColumn;
    if (!strType.IsEmpty())
        strNamed += " (" + strType + ")";
    // The cell stays open with the text as typed; the focus goes back to it.
    const HWND hFocus = ::GetFocus();
    AfxMessageBox("'" + strText + "' is not a valid value for " + strNamed + ".\n\n" + EditModeTypeHint(strType) +
                      ", or press Esc in the cell to take back what was typed.",
                  MB_OK | MB_ICONEXCLAMATION);
    if (hFocus != nullptr && ::IsWindow(hFocus))
        ::SetFocus(hFocus);
}

void CVelQryEditModeView::OnSave()
{
    SaveChanges();
    // Rows appended are read again with the others.
    TellIfRowsCut();
}

void CVelQryEditModeView::OnRefresh()
{
    // Reading the rows again drops what was changed in them: asked first, as on every such road.
    auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame());
    if (pFrame != nullptr && !pFrame->SaveOrDropEditModeRows())
        return;
    if (!m_wndGrid.GetSafeHwnd())
        return;
    // Rows another session held when they were asked for are read now.
    if (m_pConnection == nullptr) {
        // A copy: the open keeps its text in m_strOpenedText again.
        const CString text(m_strOpenedText);
        if (m_bReadLockedOut) {
            OpenForEdit(text);
            if (pFrame != nullptr)
                pFrame->ShowEditModeReadEnded(this);
        } else if (pFrame != nullptr) {
            pFrame->ShowResultGridInfo();
        }
        return;
    }
    const EditModeLockTimeout waitNoLonger(m_pConnection);
    try {
        m_wndGrid.GetDataset().GetSettings().CallMethod1111();
    } catch (CException* e) {
        const CString failure = EditModeFailureText(e);
        e->Delete();
        // A read again refused (a column renamed under the rows) is a failed
        // read: the status says so while its box is up.
        const CString locked = LockedText(lockholders::LockedReadText);
        m_bOpenFailed = TRUE;
        if (pFrame != nullptr)
            pFrame->ShowEditModeReadEnded(this);
        ShowFailure(failure, locked);
        return;
    }
    m_bOpenFailed = FALSE;
    // The columns follow the rows as the server returns them now; columns
    // made again are kept from changes the rows cannot take, as at the open.
    try {
        const IUnknownPtr pShown(m_wndGrid.GetRecordset(), false);
        const ADODB::_RecordsetPtr pRecordset(pShown);
        if (pRecordset != nullptr && TakeFieldsOf(pRecordset))
            KeepReadOnly(pRecordset, m_strOpenedText, pFrame);
    } catch (CException* e) {
        ShowFailure(EditModeFailureText(e), CString());
        e->Delete();
    } catch (const _com_error& error) {
        ShowFailure(EditModeComErrorText(error), CString());
    }
    if (pFrame != nullptr)
        pFrame->ShowEditModeReadEnded(this);
    TellIfRowsCut();
}

void CVelQryEditModeView::TellIfRowsCut()
{
    IGridLoadBoundPtr pBound;
    if (IUnknown* pUnknown = m_wndGrid.GetControlUnknown())
        pBound = pUnknown;
    auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame());
    if (pBound == nullptr || pFrame == nullptr || m_pRowsBudget == nullptr)
        return;
    if (m_pRowsBudget->Reads() == m_nReadsTold)
        return;
    m_nReadsTold = m_pRowsBudget->Reads();
    if (pBound->LastLoadCut() == S_OK)
        pFrame->TellInOutput(resultmemory::CutText(RowCount()).c_str());
}

void CVelQryEditModeView::OnDelete()
{
    if (!m_strReadOnlyReason.IsEmpty())
        return;
    GridCall([this] {
        const LONG nSelected = m_wndGrid.GetSelection().GetCount();
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        if (nSelected == 1) {
            dataset.Delete();
        } else if (nSelected > 1) {
            m_wndGrid.GetView().DeleteSelection();
        } else {
            const LONG nRows = dataset.GetRecordCount();
            if (nRows <= 0 || AfxMessageBox(DeleteAllQuestion(nRows), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            while (dataset.GetRecordCount() > 0)
                dataset.Delete();
        }
    });
}

void CVelQryEditModeView::OnMove(UINT nID)
{
    GridCall([this, nID] { CVelQryResultGridView::MoveDataset(m_wndGrid.GetDataset(), nID); });
}

void CVelQryEditModeView::OnGoTo()
{
    LONG nRow = 0;
    // No cap here: the grid stops at its last row itself.
    if (CVelQryResultGridView::AskGoToRow(-1, nRow))
        GridCall([this, nRow] { m_wndGrid.GetDataset().MoveToRecord(_variant_t(nRow)); });
}

void CVelQryEditModeView::OnExport(UINT nID)
{
    CString path;
    if (CVelQryResultGridView::AskExportPath(nID, path))
        GridCall([this, nID, &path] { CVelQryResultGridView::SaveView(m_wndGrid.GetView(), nID, path); });
}

void CVelQryEditModeView::OnUpdateMove(CCmdUI* pCmdUI) { pCmdUI->Enable(RowCount() > 1); }

void CVelQryEditModeView::OnUpdateExport(CCmdUI* pCmdUI) { pCmdUI->Enable(RowCount() > 0); }

void CVelQryEditModeView::OnUpdateChange(CCmdUI* pCmdUI) { pCmdUI->Enable(m_strReadOnlyReason.IsEmpty()); }
