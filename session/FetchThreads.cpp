#include "session/FetchThreads.h"

#include <cstdio>
#include <new>

#include "platform/ado/AdoErrors.h"
#include "platform/ado/BatchCollector.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/kernel/Sync.h"
#include "platform/win32/kernel/HeapTrim.h"
#include "session/QueryWindowMessages.h"

QueryRunState::~QueryRunState()
{
    for (std::unique_ptr<CWinThread>* slot : {&pFetchThread, &pCancelThread}) {
        CWinThread* pThread = slot->get();
        if (pThread == nullptr)
            continue;
        if (pThread->m_nThreadID == ::GetCurrentThreadId()) {
            // Deleted by the framework once the thread has left it.
            pThread->m_bAutoDelete = TRUE;
            slot->release();
        } else if (pThread->m_hThread != nullptr) {
            ::WaitForSingleObject(pThread->m_hThread, INFINITE);
        }
    }
}

void QueryRunState::SetPaused(bool paused)
{
    {
        std::lock_guard lock(pauseMutex);
        bPaused = paused;
    }
    pauseChanged.notify_all();
}

void QueryRunState::WaitWhilePaused()
{
    std::unique_lock lock(pauseMutex);
    // The cancel and the teardown release a pause by notifying after they set their flag.
    pauseChanged.wait(lock, [this] { return !bPaused || Stopped(); });
}

void QueryRunState::WriteMessage(const std::string& text)
{
    if (bCancelled.load() || bResultCut.load())
        return;
    // The line is kept in the log and in Output: an endless stream of them
    // stops at the bound as endless rows do.
    if (!resultMemory.Take(resultmemory::MessageBytes(text))) {
        StopAtMemoryBound(pRecordset, resultmemory::TooManyText("messages"));
        return;
    }
    PutMessage(text);
}

void QueryRunState::PutMessage(const std::string& text)
{
    if (!bCancelled.load())
        AppendMessage(text);
}

void QueryRunState::AppendMessage(const std::string& text)
{
    {
        std::lock_guard lock(textMutex);
        strMessages.Append(text);
        strLastMessage = text;
    }
    SendToWindow(WM_APPEND_MESSAGE, 0, 0);
}

void QueryRunState::SendToWindow(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const HWND hWnd = hWindow.load();
    const LRESULT result = hWnd && !bClosing.load() ? ::SendMessage(hWnd, message, wParam, lParam) : -1;
    if (pResult)
        *pResult = result;
}

void QueryRunState::PostToWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const HWND hWnd = hWindow.load())
        ::PostMessage(hWnd, message, wParam, lParam);
}

void QueryRunState::CloseRecordset()
{
    try {
        // A stopped batch is cancelled, not only closed: a close lets the
        // server go on to the batch's next statement.
        if (pRecordset != nullptr && Stopped())
            pRecordset->Cancel();
    } catch (const _com_error&) {
    }
    try {
        if (pRecordset != nullptr && pRecordset->GetState() != ADODB::adStateClosed)
            pRecordset->Close();
    } catch (const _com_error&) {
    }
}

std::string QueryRunState::ProviderErrorText()
{
    std::string text;
    // Errors may hold as many messages as the bound let a statement print:
    // a text longer than the room left could not be written as a line, so
    // more of them are not joined (they would take as much again).
    const size_t most = size_t(resultmemory::Share::Room()) + 1;
    try {
        if (pConnection == nullptr)
            return text;
        ADODB::ErrorsPtr errors = pConnection->GetErrors();
        const long count = errors->GetCount();
        // One line each: Output gives each line of a message a row, an empty
        // line an empty row, and the errors leading to a refusal are rows of it.
        for (long i = 0; i < count && text.size() < most; ++i) {
            ADODB::ErrorPtr error = errors->GetItem(_variant_t(i));
            if (!text.empty())
                text += "\n";
            text += static_cast<const char*>(error->GetDescription());
        }
    } catch (const _com_error&) {
    }
    return text;
}

std::string QueryRunState::StepFailureText()
{
    WriteNotes();
    return ProviderErrorText();
}

bool QueryRunState::ConnectionBroken()
{
    try {
        if (pConnection == nullptr)
            return false;
        ADODB::ErrorsPtr errors = pConnection->GetErrors();
        for (long i = 0; i < errors->GetCount(); ++i) {
            const std::string sqlState = static_cast<const char*>(errors->GetItem(_variant_t(i))->GetSQLState());
            if (sqlState.compare(0, 2, "08") == 0) {
                bConnectionLost = true;
                return true;
            }
        }
    } catch (const _com_error&) {
    }
    return false;
}

namespace {

// The informational messages the connection holds (those of the step just
// taken), out of its Errors; whether the messages reached what they may take
// (the batch was stopped for it, or Errors could not keep them all).
tw::ado::TakenMessages TakeConnectionNotes(const ADODB::_ConnectionPtr& connection, bool& tooMany)
{
    tooMany = false;
    tw::ado::TakenMessages notes;
    try {
        if (connection == nullptr)
            return notes;
        ADODB::ErrorsPtr errors = connection->GetErrors();
        if (auto* own = dynamic_cast<tw::ado::ErrorsCollection*>(errors.GetInterfacePtr()))
            notes = own->TakeNotes();
        for (long i = 0, count = errors->GetCount(); i < count && !tooMany; ++i)
            tooMany = errors->GetItem(_variant_t(i))->GetNumber() == long(tw::ado::kMessagesTooMany);
    } catch (const _com_error&) {
    }
    return notes;
}

}  // namespace

size_t QueryRunState::LogNotes(tw::ado::TakenMessages& notes, bool& full)
{
    // As lines, the notes may take more than they take now (a long one is
    // held once more by Output): only the first ones that fit, once the rest
    // have gone, are kept.
    int64_t room = resultmemory::Share::Room();
    for (const tw::ado::ProviderMessage& note : notes.Messages())
        room += tw::ado::ErrorsCollection::BytesFor(note);
    size_t fit = 0;
    for (const tw::ado::ProviderMessage& note : notes.Messages()) {
        room -= resultmemory::MessageBytes(note.text);
        if (room < 0)
            break;
        ++fit;
    }
    full = fit < notes.Messages().size();
    notes.KeepFirst(fit);
    size_t kept = 0;
    // Each leaves the notes, and what it held there is given back, as the log
    // takes its text: none is held twice, nor held uncounted. The window may
    // read the log between slices.
    constexpr size_t kSlice = 4096;
    // The notes were made on the provider's thread, in a heap of its own that
    // this thread's blocks never reuse: what they leave goes back to the
    // system as the log grows, not once it has grown beside them.
    constexpr int64_t kTrimEvery = int64_t(8) << 20;
    int64_t letGo = 0;
    bool refused = false;
    while (!notes.Empty() && !refused) {
        std::lock_guard lock(textMutex);
        for (size_t i = 0; i < kSlice && !notes.Empty(); ++i) {
            const int64_t bytes = resultmemory::MessageBytes(notes.Front().text);
            letGo += tw::ado::ErrorsCollection::BytesFor(notes.Front());
            std::string text = notes.TakeFrontText();
            // Another window may have taken the room meanwhile.
            if (!resultMemory.Take(bytes)) {
                refused = true;
                break;
            }
            strMessages.Append(std::move(text));
            ++kept;
        }
        if (kept > 0)
            strLastMessage = strMessages[strMessages.size() - 1];
        if (letGo >= kTrimEvery) {
            letGo = 0;
            tw::TrimHeapSoon();
        }
    }
    full = full || refused;
    notes.Clear();
    return kept;
}

void QueryRunState::WriteNotes()
{
    if (bClosing.load() || pConnection == nullptr)
        return;
    bool tooMany = false;
    tw::ado::TakenMessages notes = TakeConnectionNotes(pConnection, tooMany);
    // A batch the bound stopped says so, and what it printed before, even
    // when a cancel came after: the cancel did not stop it.
    if (Stopped() && !tooMany)
        return;
    bool full = false;
    if (const size_t kept = LogNotes(notes, full); kept > 0)
        SendToWindow(WM_APPEND_MESSAGE, kept, 0);
    if ((full || tooMany) && !bResultCut.load())
        StopAtMemoryBound(pRecordset, resultmemory::TooManyText("messages"));
}

size_t QueryRunState::WriteNotesBeforeCancel()
{
    bool tooMany = false;
    tw::ado::TakenMessages notes = TakeConnectionNotes(pConnection, tooMany);
    try {
        if (pConnection != nullptr)
            pConnection->GetErrors()->Clear();
    } catch (const _com_error&) {
    }
    bool full = false;
    size_t kept = LogNotes(notes, full);
    if (full || tooMany) {
        std::lock_guard lock(textMutex);
        strMessages.Append(resultmemory::TooManyText("messages"));
        strLastMessage = strMessages[strMessages.size() - 1];
        ++kept;
    }
    return kept;
}

void QueryRunState::StopAtMemoryBound(const ADODB::_RecordsetPtr& rs, const std::string& why)
{
    bResultCut = true;
    try {
        if (rs != nullptr)
            rs->Cancel();
    } catch (const _com_error&) {
    }
    // Said even when a cancel came meanwhile: the bound stopped the batch first.
    AppendMessage(why);
}

namespace {

// The thread argument: the worker's own reference to the state.
using SharedRunState = std::shared_ptr<QueryRunState>;

// A worker whose thread object the state keeps; the previous one of the same
// kind has ended (its batch completed) and is waited for before it goes.
BOOL StartKeptThread(std::unique_ptr<CWinThread>& slot, AFX_THREADPROC proc, const SharedRunState& state,
                     int nPriority)
{
    if (slot && slot->m_hThread)
        ::WaitForSingleObject(slot->m_hThread, INFINITE);
    auto* argument = new SharedRunState(state);
    auto thread = std::make_unique<CWinThread>(proc, argument);
    thread->m_bAutoDelete = FALSE;
    // A box the worker raises belongs to its query window.
    thread->m_pMainWnd = state->pWindow.load();
    if (!thread->CreateThread(CREATE_SUSPENDED)) {
        delete argument;
        return FALSE;
    }
    thread->SetThreadPriority(nPriority);
    thread->ResumeThread();
    slot = std::move(thread);
    return TRUE;
}

}  // namespace

void PostBatchCompleted(QueryRunState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (int tries = 0; tries < 100; ++tries) {
        try {
            state.PostToWindow(message, wParam, lParam);
            return;
        } catch (const std::bad_alloc&) {
            ::Sleep(10);
        }
    }
    std::fputs("A batch's end could not be told to its window: no memory.\n", stderr);
}

bool QueryRunState::FetchWorkerRunning()
{
    std::lock_guard lock(threadsMutex);
    return pFetchThread && pFetchThread->m_hThread && ::WaitForSingleObject(pFetchThread->m_hThread, 0) == WAIT_TIMEOUT;
}

BOOL StartFetchThread(const std::shared_ptr<QueryRunState>& state, BOOL bTextMode)
{
    std::lock_guard lock(state->threadsMutex);
    // The teardown marks the window closing before it takes the threads to
    // wait for: a worker started after that would be neither waited for nor
    // safe to replace the one being waited for.
    if (state->bClosing.load())
        return FALSE;
    return StartKeptThread(state->pFetchThread, bTextMode ? TextFetchThreadProc : GridFetchThreadProc, state,
                           state->nFetchPriority.load());
}

CString ComErrorText(const _com_error& error)
{
    CString message(error.ErrorMessage());
    message.TrimRight("\r\n");
    CString text;
    text.Format("HRESULT: 0x%08lx; Error: %s", static_cast<unsigned long>(error.Error()),
                static_cast<const char*>(message));
    if (IErrorInfo* info = error.ErrorInfo()) {
        info->Release();
        text += "\nSource: ";
        text += static_cast<const char*>(error.Source());
        text += "; Description: ";
        text += static_cast<const char*>(error.Description());
    }
    return text;
}
