// Running a batch in a query window: Execute, the worker's messages,
// completion, cancel, pause and closing, and the window's other commands.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include "app/MainFrame.h"
#include "editctrl/KtvPEditView.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/COleException.h"
#include "platform/win32/kernel/Locale.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/kernel/TextFileEncoding.h"
#include "platform/win32/kernel/Utf8Text.h"
#include "session/BatchCancel.h"
#include "session/ChildFrame.h"
#include "session/TarnwickDoc.h"
#include "platform/win32/kernel/HeapTrim.h"
#include "session/ScriptFileCheck.h"
#include "session/VariantText.h"
#include "session/VelQryEditModeView.h"
#include "session/VelQryViews.h"
#include "sqleditor/SqlNames.h"

using namespace ADODB;

namespace {

CMainFrame* MainFrameOfBatch() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

constexpr const char* kCompleted = "Query batch completed";
constexpr const char* kCompletedWithErrors = "Query batch completed with errors";
constexpr const char* kCanceled = "Query batch canceled";
constexpr const char* kCanceledByUser = "Query canceled by user.";
constexpr const char* kStoppedTooLarge = "Query batch stopped: result too large";
constexpr const char* kNothingBack = "The command(s) completed successfully.";
constexpr const char* kTransactionPrefix = "BEGIN TRANSACTION ";
// Beside the elapsed-time timer (1).
constexpr UINT_PTR kStopToCloseTimerId = 2;

// Blanks, then CR LF, then LF, then tabs, from one end, each pass its own.
CString TrimConsolePasses(CString text)
{
    text.TrimLeft(' ');
    text.TrimLeft("\r\n");
    text.TrimLeft('\n');
    text.TrimLeft('\t');
    text.TrimRight(' ');
    text.TrimRight("\r\n");
    text.TrimRight('\n');
    text.TrimRight('\t');
    return text;
}

// The whole file as UTF-8 text: UTF-8 with or without its mark, UTF-16
// with its mark, or the single-byte code page. FALSE with the reason when it
// cannot be read.
BOOL ReadScriptFile(const CString& path, CString& text, CString& reason)
{
    std::string bytes;
    if (!tw::session::ReadScriptFileBytes(path, bytes, reason))
        return FALSE;
    const std::string data = tw::DecodeTextFile(bytes, tw::DetectTextFileEncoding(bytes));
    text = CString(data.c_str(), int(data.size()));
    return TRUE;
}

// The bytes the first nCount characters of UTF-8 text take: a text cut there
// never ends inside a character.
size_t BytesOfCharacters(std::string_view text, size_t nCount)
{
    size_t nAt = 0;
    for (; nCount > 0 && nAt < text.size(); --nCount)
        nAt += std::min(tw::utf8::SequenceLength(static_cast<unsigned char>(text[nAt])), text.size() - nAt);
    return nAt;
}

}  // namespace

void CChildFrame::GiveKeysToEditor()
{
    if (m_pQueryView == nullptr)
        return;
    CView* pEditor = nullptr;
    ActiveEditorKind(&pEditor);
    if (pEditor != nullptr)
        SetActiveView(pEditor);
    auto* pEditView = dynamic_cast<CKtvPEditView*>(pEditor);
    if (pEditView != nullptr && pEditView->GetEditCtrl() != nullptr)
        pEditView->GetEditCtrl()->SetFocus();
    else
        m_pQueryView->SetFocus();
}

CString CChildFrame::ActiveEditorKind(CView** ppView)
{
    CView* pView = m_pQueryView ? m_pQueryView->GetActiveView() : nullptr;
    if (ppView)
        *ppView = pView;
    if (pView == nullptr)
        return CString();
    CString kind;
    pView->GetWindowText(kind);
    kind.Trim(' ');
    return kind;
}

void CChildFrame::CloseRecordset()
{
    try {
        if (m_pRecordset != nullptr && m_pRecordset->GetState() != adStateClosed)
            m_pRecordset->Close();
    } catch (const _com_error&) {
    }
}

BOOL CChildFrame::ActiveTransactionCount(long& nCount)
{
    nCount = 0;
    try {
        CloseRecordset();
        m_pRecordset->Open("select @@TRANCOUNT", _variant_t(static_cast<IDispatch*>(m_pConnection)),
                           adOpenForwardOnly, adLockReadOnly, adCmdText);
        if (m_pRecordset->GetState() == adStateOpen && !m_pRecordset->GetBOF()) {
            _variant_t value = m_pRecordset->GetFields()->GetItem(_variant_t(0L))->GetValue();
            _variant_t asLong;
            if (SUCCEEDED(VariantChangeType(&asLong, &value, 0, VT_I4)))
                nCount = asLong.lVal;
        }
        CloseRecordset();
        return TRUE;
    } catch (const _com_error&) {
        CloseRecordset();
        return FALSE;
    }
}

void CChildFrame::OnQueryExecute()
{
    if (m_bExecuting)
        return;
    CView* pView = nullptr;
    const CString kind = ActiveEditorKind(&pView);
    // What typing opened over the editor (a parameter tip) goes as the batch starts.
    if (auto* pEditView = dynamic_cast<CKtvPEditView*>(pView); pEditView != nullptr && pEditView->GetEditCtrl() != nullptr)
        pEditView->GetEditCtrl()->SendMessage(WM_CANCELMODE);
    CString batch;
    BOOL bPrefix = m_bTransactionMode;
    if (kind == "BatchEdit") {
        if (auto* pBatch = dynamic_cast<CVelQryBactchView*>(pView))
            batch = pBatch->GetExecuteText();
    } else if (kind == "CMDEdit") {
        auto* pConsole = dynamic_cast<CVelQryCommandView*>(pView);
        if (pConsole == nullptr)
            return;
        m_pConsoleView = pConsole;
        m_nConsoleMode = 1;
        // Shorthands are looked for on a lower-case copy; the statement runs as typed.
        const CString statement = TrimConsolePasses(pConsole->GetCommandText());
        CString lower(statement);
        lower.MakeLower();
        if (lower.Left(4) == "view" && statement.GetLength() > 4) {
            batch = "sp_help" + statement.Mid(4);
            m_nConsoleMode = 2;
            bPrefix = FALSE;
        } else if (lower.Left(3) == "!!!" && statement.GetLength() > 3) {
            CString path = statement.Mid(3, statement.GetLength() - 4);
            CString reason;
            if (!ReadScriptFile(path.Trim(), batch, reason)) {
                AfxMessageBox(reason.Left(1024));
                // Nothing ran: the console takes the next statement at once.
                pConsole->FinishStatement("The script file was not run.");
                m_nConsoleMode = 0;
                return;
            }
        } else if (lower.Left(2) == "!!" && statement.GetLength() > 2) {
            CString command = statement.Mid(2);
            command.TrimRight(';');
            command.Replace("'", "''");
            batch = "master..xp_cmdshell '" + command + "';";
            bPrefix = FALSE;
        } else {
            batch = statement;
        }
    } else if (kind == "EditMode") {
        if (auto* pEditor = dynamic_cast<CVelQryBactchView*>(pView))
            OpenEditMode(pEditor->GetExecuteText());
        return;
    } else {
        return;
    }
    if (batch.IsEmpty() || RefusedForNul(batch, "nothing was run"))
        return;
    // The batch's results take the place of the Edit-Mode rows.
    if (!SaveOrKeepEditModeRowsForBatch()) {
        m_nConsoleMode = 0;
        return;
    }
    // GO lines cut the text into batches that run one after another.
    m_ScriptBatches = SplitSqlBatches(static_cast<const char*>(batch));
    m_nScriptBatch = 0;
    m_nScriptRun = 0;
    m_nScriptStarted = 0;
    m_bScriptFailed = FALSE;
    if (!NextScriptBatch(batch))
        return;
    const BOOL bOneBatch = m_ScriptBatches.size() == 1 && m_ScriptBatches[0].repeat == 1;
    if (bPrefix && m_bTransactSql) {
        long nOpen = 0;
        if (ActiveTransactionCount(nOpen) && nOpen == 0)
            batch = kTransactionPrefix + batch;
    }
    ShowStatus("Executing query batch...");
    ResetResults();
    m_pSparePagesHold = std::make_unique<tw::grid::SpareLargePagesHold>();
    // What the window shows from here on belongs to this batch, also when it
    // is cancelled before its first result.
    RemoveResultTabs();
    m_pRun->resultMemory.GiveBack();
    m_pRun->bResultCut = false;
    m_dwStartTick = GetTickCount();
    m_bExecClockHeld = FALSE;
    m_nTimerId = SetTimer(1, 1000, nullptr);
    m_strExecTime = "Exec time: 00:00:00";
    ShowPaneText(m_nExecTimePane, m_strExecTime);
    m_strResultInfo = "Results Grid #0 of 0; 0 row(s); 0 col(s)";
    ShowPaneText(m_nResultInfoPane, m_strResultInfo);
    {
        std::lock_guard lock(m_pRun->textMutex);
        m_pRun->strMessages.clear();
        m_pRun->strLastMessage.clear();
        m_pRun->strTextResult.clear();
    }
    m_bExecuting = TRUE;
    m_bCancelling = FALSE;
    m_bCancelled = FALSE;
    {
        // A new number, under the lock a late cancel worker of the previous
        // batch takes to mark its own batch: it can no longer mark this one.
        std::lock_guard lock(m_pRun->batchMutex);
        ++m_pRun->nBatchId;
        m_pRun->bCancelled = false;
    }
    m_pRun->bBatchCompleted = false;
    m_pRun->SetPaused(false);
    m_bPaused = FALSE;
    HoldExecClock(FALSE);
    if (auto* pDoc = dynamic_cast<CTarnwickDoc*>(GetActiveDocument())) {
        CString shown(batch);
        shown.Replace('\n', ' ');
        shown.Replace('\r', ' ');
        // Fifteen characters, each whole, however many bytes it takes.
        const std::string_view text(static_cast<LPCTSTR>(shown), size_t(shown.GetLength()));
        const size_t nCut = BytesOfCharacters(text, 15);
        pDoc->ShowBatchInTitle(nCut < text.size() ? shown.Left(int(nCut)) + "..." : shown);
    }
    m_bTextMode = bOneBatch && m_bTransactSql && FindNoCase(batch, "sp_helptext ", 0) == 0 && batch.Left(12) == "sp_helptext ";
    m_pRun->bTextMode = m_bTextMode != FALSE;
    if (m_bTextMode) {
        m_strResultInfo = "# of lines of text: 0";
        ShowPaneText(m_nResultInfoPane, m_strResultInfo);
    }
    m_pRun->bExecuting = true;
    OpenBatch(batch);
}

BOOL CChildFrame::OpenBatch(const CString& strBatch)
{
    const BOOL bResult = OpenBatchOnly(strBatch);
    if (!bResult) {
        if (m_bTextMode)
            CompleteTextBatch(1, -1);
        else
            OnBatchCompleted(1, -1);
    }
    return bResult;
}

BOOL CChildFrame::OpenBatchOnly(const CString& strBatch)
{
    CloseRecordset();
    ++m_nScriptStarted;
    BOOL bResult = TRUE;
    try {
        // Each batch runs on a recordset of its own, which the provider's
        // end-of-execution event names: an event that comes late for an
        // earlier batch is then never taken for this one.
        _RecordsetPtr pRecordset;
        const HRESULT hr = pRecordset.CreateInstance("ADODB.Recordset");
        if (FAILED(hr))
            _com_raise_error(hr);
        pRecordset->PutCacheSize(m_nCacheSize);
        m_pRecordset = pRecordset;
        m_pRun->pRecordset = pRecordset;
        {
            std::lock_guard lock(m_pRun->batchMutex);
            m_pRun->strPendingBatch = strBatch;
            m_pRun->pPendingRecordset = pRecordset.GetInterfacePtr();
        }
        m_pRecordset->Open(_bstr_t(strBatch), _variant_t(static_cast<IDispatch*>(m_pConnection)), adOpenForwardOnly,
                           adLockReadOnly, long(adCmdText) | (m_bAsyncExecute ? long(adAsyncExecute) : 0L));
    } catch (const _com_error& error) {
        CString text = GetProviderErrorText();
        if (text.IsEmpty())
            text = GetComErrorText(error);
        m_pRun->ConnectionBroken();
        SetLastMessage(text, FALSE);
        OnAppendMessage(0, 0);
        bResult = FALSE;
    } catch (...) {
        bResult = FALSE;
    }
    return bResult;
}

BOOL CChildFrame::NextScriptBatch(CString& strBatch)
{
    if (m_nScriptBatch < m_ScriptBatches.size() && m_nScriptRun >= m_ScriptBatches[m_nScriptBatch].repeat) {
        ++m_nScriptBatch;
        m_nScriptRun = 0;
    }
    if (m_nScriptBatch >= m_ScriptBatches.size())
        return FALSE;
    ++m_nScriptRun;
    strBatch = m_ScriptBatches[m_nScriptBatch].text.c_str();
    return TRUE;
}

void CChildFrame::NoteScriptFailure()
{
    m_bScriptFailed = TRUE;
    const BOOL bOneBatch = m_ScriptBatches.size() == 1 && m_ScriptBatches[0].repeat == 1;
    // Each failed batch is named, not only the first: the errors above each
    // line are that batch's.
    if (bOneBatch || m_nScriptBatch >= m_ScriptBatches.size())
        return;
    const SqlBatch& failed = m_ScriptBatches[m_nScriptBatch];
    CString where;
    where.Format("Batch %d of %d, from line %d, ended with errors.", int(m_nScriptBatch) + 1,
                 int(m_ScriptBatches.size()), failed.firstLine);
    if (failed.repeat > 1) {
        CString run;
        run.Format(" (run %d of %d)", m_nScriptRun, failed.repeat);
        where.Insert(where.GetLength() - 1, run);
    }
    SetLastMessage(where, TRUE);
    OnAppendMessage(0, 0);
}

BOOL CChildFrame::ContinueScript(BOOL bFailed)
{
    if (bFailed)
        NoteScriptFailure();
    // A result cut at the memory results may take stopped the script as a Cancel does.
    if (m_pRun->bCancelled.load() || m_pRun->bClosing.load() || m_bCancelling || m_pRun->bConnectionLost.load() ||
        m_pRun->bResultCut.load())
        return FALSE;
    CString next;
    while (NextScriptBatch(next)) {
        if (OpenBatchOnly(next))
            return TRUE;
        NoteScriptFailure();
        // A session that has gone runs nothing more.
        if (m_pConnection == nullptr || m_pConnection->GetState() != adStateOpen)
            return FALSE;
    }
    return FALSE;
}

void CChildFrame::TellInOutput(const CString& strText)
{
    SetLastMessage(strText, FALSE);
    OnAppendMessage(0, 0);
}

BOOL CChildFrame::RefusedForNul(const CString& strText, LPCTSTR lpszNotDone)
{
    const std::string_view text(static_cast<LPCTSTR>(strText), size_t(strText.GetLength()));
    const size_t nAt = text.find('\0');
    if (nAt == std::string_view::npos)
        return FALSE;
    const size_t nLineStart = text.rfind('\n', nAt) == std::string_view::npos ? 0 : text.rfind('\n', nAt) + 1;
    const int nLine = int(std::count(text.begin(), text.begin() + std::ptrdiff_t(nAt), '\n')) + 1;
    // Counted in characters, as the status bar counts columns.
    int nColumn = 1;
    for (size_t i = nLineStart; i < nAt; ++i)
        nColumn += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    CString said;
    said.Format("Line %d, column %d holds a NUL character (code 0), which no batch can carry to the server: %s. "
                "Remove it and try again.",
                nLine, nColumn, lpszNotDone);
    // Kept out of the log, as a Parse answer is: a running batch's completion reads it.
    {
        std::lock_guard lock(m_pRun->textMutex);
        m_pRun->strLastMessage = static_cast<LPCTSTR>(said);
    }
    OnAppendMessage(0, 0);
    return TRUE;
}

void CChildFrame::SetLastMessage(const CString& strText, BOOL bAppendToLog)
{
    std::lock_guard lock(m_pRun->textMutex);
    if (bAppendToLog) {
        m_pRun->strMessages.Append(static_cast<const char*>(strText));
    } else {
        m_pRun->strMessages = std::string(static_cast<const char*>(strText));
    }
    m_pRun->strLastMessage = static_cast<const char*>(strText);
}

void CChildFrame::ResetResults()
{
    if (m_pResultView)
        m_pResultView->SetRedraw(FALSE);
    m_GridWindows.RemoveAll();
    m_nGridCount = 0;
    if (m_pResultView)
        m_pResultView->SetRedraw(TRUE);
    m_bBatchCompleted = FALSE;
    m_bCloseAppAfterBatch = FALSE;
    m_bDisconnectAllAfterBatch = FALSE;
    m_bCloseAfterBatch = FALSE;
    if (m_nTimerId != 0)
        KillTimer(m_nTimerId);
    m_nTimerId = 0;
    if (m_pResultView) {
        m_pResultView->Invalidate();
        m_pResultView->UpdateWindow();
    }
}

void CChildFrame::ShowNoResults()
{
    if (m_bExecuting)
        return;
    // The Edit-Mode rows belong to the Edit-Mode text, which stays.
    RemoveResultTabsBut(GetEditModeGrid());
    ShowResultsOfEditorTab();
    ResetResults();
    {
        std::lock_guard lock(m_pRun->textMutex);
        m_pRun->strMessages.clear();
        m_pRun->strLastMessage.clear();
        m_pRun->strTextResult.clear();
    }
    m_pRun->resultMemory.GiveBack();
    m_strExecTime = "Exec time: 00:00:00";
    ShowPaneText(m_nExecTimePane, m_strExecTime);
    if (GetEditModeGrid() != nullptr) {
        ShowResultGridInfo();
    } else if (m_nConnectionState == adStateOpen) {
        // As the connect left it; a session the server closed is still said to be closed.
        m_strResultInfo = "_ConnectionPtr::State == adStateOpen";
        ShowPaneText(m_nResultInfoPane, m_strResultInfo);
    }
    ShowStatus("Ready");
}

void CChildFrame::ShowResultGridInfo()
{
    if (m_pResultView == nullptr || !m_pResultView->GetSafeHwnd())
        return;
    const CView* pActive = m_pResultView->GetActiveView();
    // The grid in front, else the first: the grids are counted as they come,
    // so that naming one costs the same however many there are.
    const int nGrids = m_pResultView->m_nGridTabs;
    auto* pShown = dynamic_cast<CVelQryResultGridView*>(const_cast<CView*>(pActive));
    if (pShown == nullptr && nGrids > 0) {
        CKtvPTabWnd& tabs = m_pResultView->GetTabControl();
        for (int i = 0; i < tabs.GetTabsNum() && pShown == nullptr; ++i)
            pShown = dynamic_cast<CVelQryResultGridView*>(tabs.GetTabWnd(i));
    }
    const int nShown = pShown != nullptr ? pShown->m_nGridNumber : 0;
    // The Edit-Mode grid is the one grid while its rows are open; a read that
    // failed, or a statement that returned no rows, opened none.
    if (nGrids == 0) {
        if (auto* pEdit = dynamic_cast<CVelQryEditModeView*>(const_cast<CView*>(pActive))) {
            if (pEdit->m_pConnection == nullptr) {
                m_strResultInfo = "Results Grid #0 of 0; 0 row(s); 0 col(s)";
                ShowPaneText(m_nResultInfoPane, m_strResultInfo);
                return;
            }
            m_strResultInfo.Format("Results Grid #1 of 1; %ld row(s); %ld col(s)", long(pEdit->RowCount()),
                                   long(pEdit->ColumnCount()));
            ShowPaneText(m_nResultInfoPane, m_strResultInfo);
            return;
        }
    }
    // A text result in front leaves the pane to its line count.
    if (pActive != nullptr && pShown != pActive && nGrids == 0)
        return;
    LONG nRows = 0, nColumns = 0;
    if (pShown != nullptr) {
        try {
            nRows = pShown->RowCount();
            nColumns = pShown->ColumnCount();
        } catch (CException* e) {
            e->Delete();
        }
    }
    m_strResultInfo.Format("Results Grid #%d of %d; %ld row(s); %ld col(s)", nShown, nGrids, long(nRows),
                           long(nColumns));
    ShowPaneText(m_nResultInfoPane, m_strResultInfo);
}

void CChildFrame::OnResultRowsShown()
{
    // Only a grid batch counts rows; a text batch counts lines at its end.
    if (!m_bTextMode)
        ShowResultGridInfo();
}

// --- the worker's messages -------------------------------------------------------------------

LRESULT CChildFrame::OnDeleteResultGrids(WPARAM, LPARAM)
{
    // The later batches of a script add their results to those of the first.
    if (m_nScriptStarted <= 1)
        RemoveResultTabs();
    return 0;
}

void CChildFrame::RemoveResultTabs()
{
    CVelQryEditModeView* pKept = m_bKeepEditModeRows ? GetEditModeGrid() : nullptr;
    RemoveResultTabsBut(pKept);
    // The batch that starts is the Batch or Command tab's: the rows kept wait under the Edit-Mode tab.
    if (pKept != nullptr)
        ShowResultsOfEditorTab();
}

void CChildFrame::RemoveResultTabsBut(CView* pKept)
{
    if (m_pResultView == nullptr || m_pResultView->GetTabControl().GetTabsNum() == 0)
        return;
    CKtvPTabWnd& tabs = m_pResultView->GetTabControl();
    m_pResultView->m_nResultTabs = pKept != nullptr ? 1 : 0;
    m_pResultView->m_nGridTabs = 0;
    if (pKept == nullptr) {
        tabs.RemoveAllTabs();
    } else {
        for (int i = tabs.GetTabsNum() - 1; i >= 0; --i)
            if (tabs.GetTabWnd(i) != pKept)
                tabs.RemoveTab(i, FALSE);
        if (tabs.GetTabsNum() > 0) {
            tabs.ShowTab(0, TRUE, FALSE);
            tabs.SetActiveTab(0);
        }
        tabs.RecalcLayout();
    }
    m_pResultView->Invalidate();
    m_pResultView->UpdateWindow();
    // The old rows' pages go back to the system: a huge result would otherwise
    // keep the process at its size until the allocator needs them again.
    tw::TrimHeapSoon();
}

void CChildFrame::ShowResultsOfEditorTab()
{
    CVelQryEditModeView* pKept = m_bKeepEditModeRows ? GetEditModeGrid() : nullptr;
    if (pKept == nullptr || m_pQueryView == nullptr || m_pResultView == nullptr)
        return;
    const BOOL bEditMode = m_pQueryView->GetTabControl().GetActiveTab() == m_pQueryView->m_nEditModeTab;
    CKtvPTabWnd& tabs = m_pResultView->GetTabControl();
    int iFront = -1;
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        const BOOL bShow = (tabs.GetTabWnd(i) == pKept) == bEditMode;
        tabs.ShowTab(i, bShow, FALSE);
        if (bShow && iFront < 0)
            iFront = i;
    }
    tabs.RecalcLayout();
    if (iFront >= 0 && tabs.GetActiveTab() != iFront)
        tabs.SetActiveTab(iFront);
    m_pResultView->Invalidate();
}

LRESULT CChildFrame::OnSetupResultColumns(WPARAM, LPARAM lParam)
{
    if (lParam == 0 || m_pRun->bClosing.load())
        return -1;
    SetupResultColumns(*reinterpret_cast<ResultColumnsSetup*>(lParam));
    return 0;
}

LRESULT CChildFrame::OnCreateResultGrid(WPARAM, LPARAM)
{
    if (!GetSafeHwnd() || m_pResultView == nullptr || m_pRun->bClosing.load())
        return -1;
    {
        std::lock_guard lock(m_pRun->batchMutex);
        m_pRun->param.pCurrentGrid = nullptr;
    }
    int nPosition = -1;
    if (CMainFrame* pMainFrame = MainFrameOfBatch())
        nPosition = pMainFrame->m_nResultTabNumber++;
    (void)nPosition;
    const int nTab = m_pResultView->AddView(RUNTIME_CLASS(CVelQryResultGridView), "Result");
    if (nTab < 0)
        return -1;
    ++m_pResultView->m_nResultTabs;
    auto* pGridView = dynamic_cast<CVelQryResultGridView*>(m_pResultView->GetTabControl().GetTabWnd(nTab));
    if (pGridView == nullptr)
        return -1;
    pGridView->m_nGridNumber = ++m_pResultView->m_nGridTabs;
    pGridView->OnInitialUpdate();
    // Shown only under the Batch and Command tabs while Edit-Mode rows are kept beside it.
    if (m_bKeepEditModeRows)
        ShowResultsOfEditorTab();
    if (!pGridView->m_Grid.GetSafeHwnd())
        return -1;
    m_GridWindows.AddTail(pGridView->m_Grid.GetSafeHwnd());
    m_nGridCount = int(m_GridWindows.GetCount());
    if (m_nGridCount == 1 && m_pQueryView != nullptr) {
        CWnd* pFocus = GetFocus();
        // The keys go back to the editor in front, where the user typed the batch.
        if (pFocus != nullptr && (pFocus == m_pResultView || m_pResultView->IsChild(pFocus)))
            GiveKeysToEditor();
    }
    IDispatchPtr control;
    if (IUnknown* pUnknown = pGridView->m_Grid.GetControlUnknown())
        control = pUnknown;
    if (control == nullptr)
        return -1;
    std::lock_guard lock(m_pRun->batchMutex);
    m_pRun->param.pCurrentGrid = control;
    return 0;
}

LRESULT CChildFrame::OnShowResultGrid(WPARAM, LPARAM)
{
    if (!GetSafeHwnd() || m_nGridCount != 1 || m_GridWindows.IsEmpty())
        return 0;
    ::ShowWindow(static_cast<HWND>(m_GridWindows.GetHead()), SW_SHOW);
    return 0;
}

namespace {

// One Output row per line of a message, empty lines inside it included; the
// break that ends the message opens no row of its own. An empty message
// (PRINT '') is a row of its own too.
void AppendMessageRows(const std::string& message, std::vector<CString>& rows)
{
    if (message.empty())
        rows.emplace_back("");
    for (size_t start = 0; start < message.size();) {
        size_t end = message.find('\n', start);
        if (end == std::string::npos)
            end = message.size();
        const size_t length = end > start && message[end - 1] == '\r' ? end - start - 1 : end - start;
        rows.emplace_back(message.c_str() + start, int(length));
        start = end + 1;
    }
}

// The first of messages[from..] that Output keeps once all have come: the
// last ones, as many lines and as much text as it holds (one at least).
size_t FirstMessageKept(const resultmemory::MessageLog& messages, size_t from, const COutputBar& output)
{
    const size_t keepLines = size_t(std::max(1, output.KeepLines()));
    const size_t keepBytes = output.KeepBytes();
    size_t first = messages.size();
    size_t lines = 0;
    size_t bytes = 0;
    while (first > from) {
        const std::string& message = messages[first - 1];
        const size_t rows = 1 + size_t(std::count(message.begin(), message.end(), '\n'));
        // Output counts each row with its end.
        const size_t rowBytes = message.size() + rows;
        if (first < messages.size() && (lines + rows > keepLines || bytes + rowBytes > keepBytes))
            break;
        lines += rows;
        bytes += rowBytes;
        --first;
    }
    return first;
}

}  // namespace

void CChildFrame::ShowMessages(const std::vector<std::string>& messages)
{
    std::vector<CString> rows;
    for (const std::string& message : messages)
        AppendMessageRows(message, rows);
    AddOutputRows(rows);
}

void CChildFrame::AddOutputRows(const std::vector<CString>& rows)
{
    if (rows.empty())
        return;
    if (CMainFrame* pMainFrame = MainFrameOfBatch(); pMainFrame && pMainFrame->m_wndOutput.GetSafeHwnd())
        pMainFrame->m_wndOutput.AddLines(rows);
}

void CChildFrame::ShowLoggedMessages(size_t count)
{
    // The rows go to Output a couple of megabytes at a time, counted as Output
    // holds them: what a statement printed may be as much as results may
    // take, and the rows of all of it at once would be one more copy of that
    // beside the log and Output.
    constexpr int64_t kRowBytesAtOnce = int64_t(2) << 20;
    // Messages before the last that Output keeps, by its lines and by its
    // text, would go again as soon as they came: tens of millions of short
    // ones, or a hundred thousand long ones filling its text many times over,
    // held the window for a minute. They stay in the log; Output says at its
    // top that earlier lines were dropped.
    CMainFrame* pMainFrame = MainFrameOfBatch();
    const bool bOutput = pMainFrame && pMainFrame->m_wndOutput.GetSafeHwnd();
    size_t next = 0;
    bool bSkipped = false;
    {
        std::lock_guard lock(m_pRun->textMutex);
        const size_t size = m_pRun->strMessages.size();
        next = size - std::min(count, size);
        if (bOutput) {
            const size_t first = FirstMessageKept(m_pRun->strMessages, next, pMainFrame->m_wndOutput);
            bSkipped = first > next;
            next = first;
        }
    }
    if (bSkipped)
        pMainFrame->m_wndOutput.DropAllLines();
    std::vector<CString> rows;
    for (;;) {
        {
            std::lock_guard lock(m_pRun->textMutex);
            int64_t bytes = 0;
            for (; next < m_pRun->strMessages.size() && bytes < kRowBytesAtOnce; ++next) {
                AppendMessageRows(m_pRun->strMessages[next], rows);
                bytes += resultmemory::MessageBytes(m_pRun->strMessages[next]);
            }
        }
        if (rows.empty())
            return;
        AddOutputRows(rows);
        rows.clear();
    }
}

void CChildFrame::ShowLastMessage()
{
    std::string last;
    {
        std::lock_guard lock(m_pRun->textMutex);
        last = m_pRun->strLastMessage;
    }
    ShowMessages({last});
}

LRESULT CChildFrame::OnAppendMessage(WPARAM wParam, LPARAM)
{
    if (m_pRun->bClosing.load())
        return 0;
    // A worker that logged many messages at once has them shown in one pass.
    if (wParam > 1)
        ShowLoggedMessages(size_t(wParam));
    else
        ShowLastMessage();
    return 0;
}

// --- completion ------------------------------------------------------------------------------

LRESULT CChildFrame::OnBatchCompleted(WPARAM wParam, LPARAM)
{
    if (!GetSafeHwnd() || m_bBatchCompleted)
        return 0;
    if (ContinueScript(wParam != 0))
        return 0;
    if (m_bScriptFailed)
        wParam = 1;
    m_bBatchCompleted = TRUE;
    m_pRun->bBatchCompleted = true;
    // The pages no result of the batch took go back to the system.
    m_pSparePagesHold.reset();
    {
        std::lock_guard lock(m_pRun->batchMutex);
        m_pRun->strPendingBatch.Empty();
        m_pRun->pPendingRecordset = nullptr;
    }
    CloseRecordset();
    m_bCancelled = m_pRun->bCancelled.load();
    // A batch stopped short let go of what it held below the window (its
    // messages, the provider's pages) all at once: that goes back to the
    // system now, not when some later batch happens to trim the heap.
    if (m_bCancelled || m_pRun->bResultCut.load())
        tw::TrimHeapSoon();
    if (!m_bTextMode && m_nGridCount > 0) {
        if (m_pResultView) {
            m_pResultView->SetRedraw(TRUE);
            m_pResultView->Invalidate();
            m_pResultView->UpdateWindow();
        }
        ::ShowWindow(static_cast<HWND>(m_GridWindows.GetTail()), SW_SHOW);
    }
    // A cancelled text batch shows the text that came before the cancel.
    if (m_bTextMode)
        ShowTextResult();
    const BOOL bNothingBack = m_bTextMode ? GetTextResult().IsEmpty() : m_nGridCount == 0;
    if (m_bCancelled) {
        m_strStatus = kCanceled;
        SetLastMessage(kCanceledByUser, TRUE);
        OnAppendMessage(0, 0);
    } else if (m_pRun->bResultCut.load()) {
        m_strStatus = kStoppedTooLarge;
    } else if (wParam) {
        m_strStatus = kCompletedWithErrors;
    } else {
        m_strStatus = kCompleted;
        if (bNothingBack && !HasMessages()) {
            SetLastMessage(kNothingBack, FALSE);
            OnAppendMessage(0, 0);
        }
    }
    ShowPaneText(0, m_strStatus);
    if (!m_bTextMode)
        ShowResultGridInfo();
    // A session the server closed (killed, say) runs nothing more: the window says so once.
    if (m_pRun->bConnectionLost.load() && m_nConnectionState == adStateOpen)
        MarkSessionClosed();
    UpdateExecTime();
    if (m_nTimerId != 0)
        KillTimer(m_nTimerId);
    m_nTimerId = 0;
    m_bExecuting = FALSE;
    m_bCancelling = FALSE;
    m_bCancelled = FALSE;
    m_pRun->bExecuting = false;
    m_pRun->SetPaused(false);
    m_bPaused = FALSE;
    HoldExecClock(FALSE);
    // A USE anywhere in the batch or script, however it was written, moved
    // the session: the box and the editors follow it.
    // Objects the batch made or dropped are offered, and their parameters
    // tipped, from now on.
    if (RefreshCurrentDatabase() || ScriptMayChangeCatalogue())
        RefreshEditorNames();
    // Activated while the batch ran, the window showed only its database's name.
    if (m_bFillBoxAfterBatch && IsActiveQueryWindow())
        ShowDatabaseInBox();
    TidyConsole();
    if (!m_bCloseAfterBatch && !m_bCloseAppAfterBatch && !m_bDisconnectAllAfterBatch) {
        if (CWinApp* pApp = AfxGetApp())
            for (LONG lCount = 0; pApp->OnIdle(lCount); ++lCount) {
            }
    }
    return 0;
}

BOOL CChildFrame::ScriptMayChangeCatalogue() const
{
    for (const SqlBatch& batch : m_ScriptBatches)
        if (BatchMayChangeCatalogue(batch.text))
            return TRUE;
    return FALSE;
}

void CChildFrame::ShowTextResult()
{
    const CString text = GetTextResult();
    if (text.IsEmpty() || m_pResultView == nullptr)
        return;
    OnDeleteResultGrids(0, 0);
    const int nTab = m_pResultView->AddView(RUNTIME_CLASS(CVelQryTextResultView), "Result");
    if (nTab < 0)
        return;
    ++m_pResultView->m_nResultTabs;
    if (auto* pView = dynamic_cast<CVelQryTextResultView*>(m_pResultView->GetTabControl().GetTabWnd(nTab)))
        pView->ShowText(text);
}

void CChildFrame::TidyConsole()
{
    if (m_pConsoleView == nullptr || (m_nConsoleMode != 1 && m_nConsoleMode != 2))
        return;
    m_pConsoleView->FinishStatement(m_strStatus);
    m_nConsoleMode = 0;
}

LRESULT CChildFrame::CompleteTextBatch(WPARAM wParam, LPARAM lParam)
{
    if (m_bTextMode && !m_bBatchCompleted) {
        // The pane counts the lines the batch brought.
        CString text = GetTextResult();
        text.TrimRight("\r\n");
        int nLines = text.IsEmpty() ? 0 : 1;
        for (int i = 0; i < text.GetLength(); ++i)
            nLines += text[i] == '\n';
        m_strResultInfo.Format("# of lines of text: %d", nLines);
        ShowPaneText(m_nResultInfoPane, m_strResultInfo);
    }
    OnBatchCompleted(wParam, lParam);
    m_bTextMode = FALSE;
    m_pRun->bTextMode = false;
    return 0;
}

// --- cancel, pause and close -----------------------------------------------------------------

void CChildFrame::OnQueryCancel()
{
    m_bCloseAfterBatch = FALSE;
    CancelBatch();
}

void CChildFrame::CancelBatch()
{
    if (!m_bExecuting) {
        RunPendingCloseAction();
        return;
    }
    if (m_bCancelling || m_bBatchCompleted)
        return;
    m_bCancelling = TRUE;
    ShowStatus("Attempting to cancel query batch...");
    // A paused worker is let go so that it sees the cancel.
    m_pRun->SetPaused(false);
    m_bPaused = FALSE;
    HoldExecClock(FALSE);
    if (!StartBatchCancel(m_pRun, m_pRun->nBatchId.load(), m_pRecordset, m_bAsyncExecute)) {
        // No worker will cancel: the batch runs on, as the status says.
        m_bCancelling = FALSE;
        ShowStatus("Executing query batch...");
    }
}

LRESULT CChildFrame::OnCancelCompleted(WPARAM, LPARAM lParam)
{
    if (!GetSafeHwnd())
        return 0;
    // The cancel of a batch that has ended since (its worker completed it
    // first, and the next batch may be running) changes nothing but a close
    // that waited for it.
    const bool bCurrent =
        m_bExecuting && m_bCancelling && static_cast<unsigned long>(lParam) == m_pRun->nBatchId.load();
    if (bCurrent) {
        m_bCancelled = TRUE;
        BOOL bPending = FALSE;
        {
            std::lock_guard lock(m_pRun->batchMutex);
            bPending = !m_pRun->strPendingBatch.IsEmpty();
        }
        if (bPending) {
            // What the statement printed before the cancel is the batch's output.
            ShowLoggedMessages(m_pRun->WriteNotesBeforeCancel());
            if (m_bTextMode)
                CompleteTextBatch(0, -1);
            else
                OnBatchCompleted(0, -1);
        }
    }
    RunPendingCloseAction();
    return 0;
}

void CChildFrame::RunPendingCloseAction()
{
    if (m_bCloseAppAfterBatch) {
        m_bCloseAppAfterBatch = FALSE;
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessage(WM_CLOSE);
    } else if (m_bDisconnectAllAfterBatch) {
        m_bDisconnectAllAfterBatch = FALSE;
        // The round closes this window with the others; a round the user
        // stops leaves it open, with no close of its own still pending.
        m_bCloseAfterBatch = FALSE;
        if (CMainFrame* pMainFrame = MainFrameOfBatch())
            pMainFrame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL);
    } else if (m_bCloseAfterBatch) {
        m_bCloseAfterBatch = FALSE;
        SendMessage(WM_CLOSE);
    }
}

void CChildFrame::OnQueryPause()
{
    // Before the server has answered there is nothing to hold.
    if ((!m_bExecuting && !m_bCancelling) || !m_pRun->FetchWorkerRunning())
        return;
    m_bPaused = !m_bPaused;
    m_pRun->SetPaused(m_bPaused != FALSE);
    HoldExecClock(m_bPaused);
    if (m_bPaused)
        UpdateExecTime();
}

void CChildFrame::OnUpdateQueryPause(CCmdUI* pCmdUI)
{
    const BOOL bRunning = m_bExecuting || m_bCancelling;
    pCmdUI->Enable(bRunning);
    pCmdUI->SetCheck(bRunning && m_bPaused);
}

void CChildFrame::OnClose()
{
    // A close that came while this one waits for the batch to stop: that one goes on.
    if (m_bStoppingToClose)
        return;
    if (m_bCancelling)
        m_bCloseAfterBatch = TRUE;
    if (IsCancelUnderWay()) {
        // Disconnect All and the program's close go on when the cancel has run.
        if (CMainFrame* pMainFrame = MainFrameOfBatch()) {
            if (pMainFrame->m_bDisconnectingAll)
                m_bDisconnectAllAfterBatch = TRUE;
            if (pMainFrame->m_bClosingApp)
                m_bCloseAppAfterBatch = TRUE;
        }
        return;
    }
    // A close of several windows has asked already.
    if (!m_closeAnswers.bGiven && !AskBeforeClose())
        return;
    const CloseAnswers answers = m_closeAnswers;
    m_closeAnswers = CloseAnswers();
    CloseAsAnswered(answers);
}

BOOL CChildFrame::IsCancelUnderWay() const
{
    return m_bCancelling && !m_bCancelled && !m_pRun->bCancelled.load();
}

void CChildFrame::ForgetCloseAnswers() { m_closeAnswers = CloseAnswers(); }

BOOL CChildFrame::AskBeforeClose()
{
    ForgetCloseAnswers();
    if (!m_bCancelling && IsIconic())
        ShowWindow(SW_SHOWNORMAL);
    // The Edit-Mode tab's work first: what the user says to save is saved at
    // once, and a save that fails (told then) keeps the window with nothing
    // more asked. Cancel at any question leaves the window as it was.
    CloseAnswers answers;
    if (!SaveOrDropEditModeRowsToClose(answers.bSaveRowsAfterOthers) || !SaveOrDropEditModeText())
        return FALSE;
    // The script's text, then the transaction, which the closing connection
    // ends after it. Yes to the text saves it at once; the transaction is
    // committed or rolled back only once the close goes on.
    if (CDocument* pDocument = GetActiveDocument(); pDocument != nullptr && !pDocument->CanCloseFrame(this))
        return FALSE;
    // A running batch holds the connection: its transaction can be asked
    // about only once the batch has stopped, so that Cancel at the text
    // leaves the batch running.
    if (!m_bExecuting || !CanHoldTransaction()) {
        answers.nTransaction = AskAboutOpenTransaction(answers.nOpen);
        if (answers.nTransaction == IDCANCEL)
            return FALSE;
    }
    answers.bGiven = TRUE;
    m_closeAnswers = answers;
    return TRUE;
}

void CChildFrame::CloseAsAnswered(const CloseAnswers& answers)
{
    // The window that held the rows has ended its transaction and gone; a
    // save refused even so is told and keeps the window.
    if (answers.bSaveRowsAfterOthers) {
        CVelQryEditModeView* pGrid = GetEditModeGrid();
        if (pGrid != nullptr && !pGrid->SaveChanges())
            return;
    }
    int transactionAnswer = answers.nTransaction;
    long nOpen = answers.nOpen;
    if (transactionAnswer == 0) {
        if (m_bExecuting && CanHoldTransaction()) {
            const HWND hWnd = GetSafeHwnd();
            StopBatchToClose();
            if (!::IsWindow(hWnd))
                return;
            if (m_bExecuting && !CloseWithBatchRunning())
                return;
        }
        transactionAnswer = AskAboutOpenTransaction(nOpen);
        if (transactionAnswer == IDCANCEL)
            return;
    }
    if (transactionAnswer != IDIGNORE) {
        m_bTransactionMode = FALSE;
        if (transactionAnswer == IDYES) {
            // Each COMMIT ends one level of nested transactions. One the
            // server refuses keeps the window, its error in Output.
            for (long nLevel = 0; nLevel < nOpen; ++nLevel)
                if (!RunStatementNow("COMMIT TRANSACTION"))
                    return;
        } else {
            RunStatementNow("ROLLBACK TRANSACTION");
        }
    }
    // The text's question has been answered: the close does not ask it again.
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr && pDocument->IsModified() && IsLastFrameOf(pDocument))
        pDocument->SetModifiedFlag(FALSE);
    CKtvPMDIChildWnd::OnClose();
}

BOOL CChildFrame::IsLastFrameOf(CDocument* pDocument)
{
    POSITION pos = pDocument->GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = pDocument->GetNextView(pos);
        if (pView->GetParentFrame() != this)
            return FALSE;
    }
    return TRUE;
}

BOOL CChildFrame::CanHoldTransaction()
{
    return (m_bTransactionMode || m_bTransactSql) && m_pConnection != nullptr &&
           m_pConnection->GetState() == adStateOpen;
}

// Cancels the batch as Query/Cancel does and waits for its end, the program
// drawn meanwhile and its windows taking no input, as under a message box.
// A batch the cancel does not end within the workers' wait runs on: the
// close then asks whether to go on (CloseWithBatchRunning).
void CChildFrame::StopBatchToClose()
{
    CancelBatch();
    if (!m_bCancelling)
        return;
    CWaitCursor wait;
    const HWND hWnd = GetSafeHwnd();
    CWnd* pMain = AfxGetMainWnd();
    const HWND hMain = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
    const BOOL bMainEnabled = hMain != nullptr && ::IsWindowEnabled(hMain);
    if (bMainEnabled)
        ::EnableWindow(hMain, FALSE);
    m_bStoppingToClose = TRUE;
    // The timer wakes the loop to look at the clock when no message comes.
    const UINT_PTR nTimer = SetTimer(kStopToCloseTimerId, 100, nullptr);
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::IsWindow(hWnd) && m_bExecuting && ::GetTickCount() - start < kWorkerWaitMs) {
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            // The quit stays for the program's own loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    // The main window takes input again even when this window went meanwhile.
    if (bMainEnabled && ::IsWindow(hMain))
        ::EnableWindow(hMain, TRUE);
    if (!::IsWindow(hWnd))
        return;
    if (nTimer != 0)
        KillTimer(nTimer);
    m_bStoppingToClose = FALSE;
}

// The batch is still running, so whether it holds a transaction open cannot
// be asked: the window closes, rolling back whatever is open, only when the
// user says so.
BOOL CChildFrame::CloseWithBatchRunning()
{
    return AfxMessageBox("The batch in this window has not stopped since it was cancelled. Close the window "
                         "anyway?\nYes closes it and rolls back a transaction left open; No keeps the window, and "
                         "the batch runs on.",
                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// A transaction left open, by transaction mode or by a batch of the user's
// own, would be rolled back silently by the closing connection. IDIGNORE
// when there is none to ask about.
int CChildFrame::AskAboutOpenTransaction(long& nOpen)
{
    nOpen = 0;
    if (m_bExecuting || !CanHoldTransaction())
        return IDIGNORE;
    if (!ActiveTransactionCount(nOpen) || nOpen <= 0)
        return IDIGNORE;
    const int answer = AfxMessageBox("This window has an open transaction. Commit it before closing?\n"
                                     "Yes commits, No rolls it back, Cancel keeps the window open.",
                                     MB_YESNOCANCEL | MB_ICONQUESTION);
    return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
}

// --- the window's other commands -------------------------------------------------------------

void CChildFrame::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(FALSE);
}

void CChildFrame::OnUpdateSelectDatabase(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nConnectionState == adStateOpen && m_bTransactSql && !m_bExecuting);
}

// Only an open session has a connection to share.
void CChildFrame::OnUpdateNewQueryWindow(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nConnectionState == adStateOpen);
}

void CChildFrame::OnFileNewQueryWindow() { OpenWindowBeside(nullptr); }

CDocument* CChildFrame::OpenWindowBeside(LPCTSTR lpszPathName)
{
    // A window whose session did not open has no connection to share: the logon road.
    CMainFrame* pMainFrame = MainFrameOfBatch();
    if (pMainFrame == nullptr)
        return nullptr;
    try {
        if (m_nConnectionState != adStateOpen || m_strConnectString.IsEmpty())
            return pMainFrame->NewQueryWindow(nullptr, lpszPathName, nullptr);
        return pMainFrame->NewQueryWindow(m_strConnectString, lpszPathName, SqlDatabaseFromBoxText(m_strCurrentDatabase));
    } catch (...) {
        AfxMessageBox("Errors occurred.", MB_OK);
    }
    return nullptr;
}

void CChildFrame::OnUpdateTransactionBegin(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bTransactionMode); }

// The session is the batch's while it runs: the transaction ends after it.
void CChildFrame::OnUpdateTransactionEnd(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bTransactionMode && !m_bExecuting); }

void CChildFrame::OnTransactionBegin() { m_bTransactionMode = !m_bTransactionMode; }

BOOL CChildFrame::RefuseWhileExecuting()
{
    if (!m_bExecuting)
        return FALSE;
    AfxMessageBox("A batch is running in this window. Commit or roll back the transaction when it has completed "
                  "or has been cancelled.",
                  MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CChildFrame::OnTransactionCommit() { EndTransaction("COMMIT TRANSACTION"); }

void CChildFrame::OnTransactionRollback() { EndTransaction("ROLLBACK TRANSACTION"); }

// The mode goes off only when the session holds no transaction any more, so
// Commit and Rollback stay at hand for one still open; Output says which.
void CChildFrame::EndTransaction(const CString& strStatement)
{
    if (RefuseWhileExecuting())
        return;
    if (m_pConnection == nullptr || m_pConnection->GetState() != adStateOpen) {
        m_bTransactionMode = FALSE;
        SetLastMessage("The query window is not connected: its transaction ended with its connection.", FALSE);
        OnAppendMessage(0, 0);
        return;
    }
    RunStatementNow(strStatement);
    long nOpen = 0;
    if (!ActiveTransactionCount(nOpen))
        return;
    if (nOpen == 0) {
        m_bTransactionMode = FALSE;
        return;
    }
    CString text;
    text.Format("A transaction is still open in this window (@@TRANCOUNT is %ld).", nOpen);
    SetLastMessage(text, FALSE);
    OnAppendMessage(0, 0);
}

BOOL CChildFrame::RunStatementNow(const CString& strStatement)
{
    if (m_bExecuting || m_pConnection == nullptr)
        return FALSE;
    // A statement run outside a batch reports no completion of its own: only
    // what the server said about it, or its failure, reaches Output.
    BOOL bResult = TRUE;
    CString message;
    try {
        CloseRecordset();
        m_pRecordset->Open(_bstr_t(strStatement), _variant_t(static_cast<IDispatch*>(m_pConnection)),
                           adOpenForwardOnly, adLockReadOnly, adCmdText);
        message = GetProviderErrorText();
    } catch (const _com_error& error) {
        message = GetProviderErrorText();
        if (message.IsEmpty())
            message = GetComErrorText(error);
        bResult = FALSE;
    }
    CloseRecordset();
    if (!message.IsEmpty()) {
        SetLastMessage(message, FALSE);
        OnAppendMessage(0, 0);
    }
    return bResult;
}

void CChildFrame::OnQueryParse()
{
    CView* pView = nullptr;
    const CString kind = ActiveEditorKind(&pView);
    CString text;
    if (auto* pBatch = dynamic_cast<CVelQryBactchView*>(pView); pBatch && (kind == "BatchEdit" || kind == "EditMode"))
        text = pBatch->GetExecuteText();
    else if (auto* pConsole = dynamic_cast<CVelQryCommandView*>(pView); pConsole && kind == "CMDEdit")
        text = pConsole->GetCommandText();
    if (text.IsEmpty() || RefusedForNul(text, "nothing was parsed"))
        return;
    CString serverError;
    try {
        // The window's own session parses, in the database it is using.
        CString refusal;
        if (!ParseOnSession(text, refusal, serverError)) {
            // Said, but kept out of the log: the log may be a running batch's,
            // whose completion reads it.
            {
                std::lock_guard lock(m_pRun->textMutex);
                m_pRun->strLastMessage = static_cast<const char*>(refusal);
            }
            OnAppendMessage(0, 0);
            return;
        }
        std::lock_guard lock(m_pRun->textMutex);
        m_pRun->strLastMessage = "No error.";
    } catch (const _com_error& error) {
        // The server's own words, as the provider has them, when it has them.
        if (const CString provider = serverError.IsEmpty() ? GetProviderErrorText() : serverError;
            !provider.IsEmpty()) {
            SetLastMessage(provider, FALSE);
            OnAppendMessage(0, 0);
            return;
        }
        const CString full = GetComErrorText(error);
        CString shown = full;
        // The driver's prefix goes only when it is there.
        static const char kPrefix[] = "Description: [Microsoft][ODBC SQL Server Driver][SQL Server]";
        if (const int nAt = full.Find(kPrefix); nAt >= 0)
            shown = full.Mid(nAt + int(sizeof kPrefix) - 1);
        else if (const int nDescription = full.Find("Description: "); nDescription >= 0)
            shown = full.Mid(nDescription + 13);
        std::lock_guard lock(m_pRun->textMutex);
        m_pRun->strMessages = std::string(static_cast<const char*>(full));
        m_pRun->strLastMessage = static_cast<const char*>(shown);
    } catch (...) {
        SetLastMessage("Errors occurred.", FALSE);
    }
    OnAppendMessage(0, 0);
}
