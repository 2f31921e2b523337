// The text fetch worker: the first column of every row of every result,
// joined into the window's text result (what sp_helptext answers), with the
// server's messages and failures written to the message log as they come.
#include <new>
#include <string>

#include "platform/mfc/CException.h"
#include "session/FetchThreads.h"
#include "session/QueryWindowMessages.h"
#include "session/VariantText.h"

using namespace ADODB;

namespace {

std::string FirstColumnText(const _RecordsetPtr& rs)
{
    _variant_t value = rs->GetFields()->GetItem(_variant_t(0L))->GetValue();
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return "NULL";
    if (value.vt != VT_BSTR) {
        _variant_t text;
        const HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
        if (FAILED(hr))
            _com_raise_error(hr);
        value = text;
    }
    return static_cast<const char*>(_bstr_t(value.bstrVal, true));
}

void AppendText(QueryRunState& state, const std::string& text)
{
    std::lock_guard lock(state.textMutex);
    state.strTextResult += text;
}

// The text is held in the log, copied for the window and kept by its text view.
constexpr int64_t kTextCopies = 3;

bool TextEmpty(QueryRunState& state)
{
    std::lock_guard lock(state.textMutex);
    return state.strTextResult.empty();
}

// Walks every result of a text batch: the first column of each result set's
// rows, "\n\n" after each one that has rows, the server's messages after
// each step and a failure's text where it happened, going on while the
// server has more to give.
class TextFetch {
public:
    explicit TextFetch(QueryRunState& state) : m_state(state) {}

    void Run();
    void RunSteps();
    BYTE ErrorFlag() const { return m_error; }

private:
    void FetchResults();
    // One result; true when it was a result set (with rows or without).
    bool FetchResult(const _RecordsetPtr& rs);
    // A COM failure's text written; false when the walk cannot go on after it.
    bool WriteComFailure(const _com_error& error);
    void WriteFailure(const std::string& text);

    QueryRunState& m_state;
    BYTE m_error = 0;
    // A result was cut at the memory results may take.
    bool m_cut = false;
};

void TextFetch::WriteFailure(const std::string& text)
{
    if (m_state.Stopped())
        return;
    m_error = 1;
    m_state.WriteMessage(text);
}

bool TextFetch::WriteComFailure(const _com_error& error)
{
    const std::string provider = m_state.StepFailureText();
    WriteFailure(provider.empty() ? std::string(ComErrorText(error)) : provider);
    // Without the server's own text the failure is not a statement's: the
    // connection or the recordset itself is gone.
    return !provider.empty();
}

bool TextFetch::FetchResult(const _RecordsetPtr& rs)
{
    // A statement without rows (an UPDATE, a SET) leaves its result closed.
    if (rs->GetState() != adStateOpen)
        return false;
    if (m_state.Stopped() || rs->GetBOF())
        return true;
    long rows = 0;
    while (!m_state.Stopped() && !rs->GetEOF()) {
        const std::string text = FirstColumnText(rs);
        if (!m_state.resultMemory.Take(kTextCopies * int64_t(text.size()))) {
            m_cut = true;
            m_state.StopAtMemoryBound(rs, resultmemory::CutText(rows));
            return true;
        }
        AppendText(m_state, text);
        rs->MoveNext();
        if (++rows % 256 == 0)
            m_state.WaitWhilePaused();
    }
    if (!m_state.Stopped())
        AppendText(m_state, "\n\n");
    return true;
}

void TextFetch::FetchResults()
{
    _RecordsetPtr rs = m_state.param.pRecordset;
    if (rs == nullptr || m_state.Stopped())
        return;
    m_state.WriteNotes();
    bool resultSetSeen = false;
    // The same step failing again and again (the server has nothing after
    // it) ends the walk rather than looping.
    int failuresInARow = 0;
    while (!m_state.Stopped()) {
        try {
            resultSetSeen = FetchResult(rs) || resultSetSeen;
            failuresInARow = 0;
        } catch (const _com_error& error) {
            if (!WriteComFailure(error) || ++failuresInARow > 1 || m_state.ConnectionBroken())
                break;
        }
        if (!m_state.bMultipleResults.load() || m_state.Stopped() || m_cut)
            break;
        _RecordsetPtr next;
        try {
            next = rs->NextRecordset(nullptr);
            failuresInARow = 0;
        } catch (const _com_error& error) {
            // The failed statement was taken: the next call goes on after it.
            if (!WriteComFailure(error) || ++failuresInARow > 100 || m_state.ConnectionBroken())
                break;
            continue;
        }
        m_state.WriteNotes();
        if (next == nullptr)
            break;
        rs = next;
    }
    // Result sets that all came without rows read "NULL"; a batch without
    // any result set leaves the text empty.
    if (!m_state.Stopped() && !m_cut && resultSetSeen && TextEmpty(m_state))
        AppendText(m_state, "NULL");
}

void TextFetch::Run()
{
    // As the grid worker: no exception leaves the worker, not even one met saying a failure.
    try {
        RunSteps();
    } catch (...) {
        m_error = 1;
    }
}

void TextFetch::RunSteps()
{
    try {
        FetchResults();
    } catch (const _com_error& error) {
        WriteComFailure(error);
    } catch (CMemoryException* e) {
        e->Delete();
        WriteFailure("Out-of-Memory.");
    } catch (CException* e) {
        e->Delete();
        WriteFailure("Errors occurred.");
    } catch (const std::bad_alloc&) {
        WriteFailure("Out-of-Memory.");
    } catch (...) {
        WriteFailure("Errors occurred.");
    }
}

}  // namespace

UINT TextFetchThreadProc(LPVOID pParam)
{
    std::unique_ptr<std::shared_ptr<QueryRunState>> argument(static_cast<std::shared_ptr<QueryRunState>*>(pParam));
    QueryRunState& state = **argument;
    // The tabs of the window's last batch go first: this batch may show none.
    state.SendToWindow(WM_DELETE_RESULT_GRIDS, 0, 0);
    TextFetch fetch(state);
    fetch.Run();
    state.CloseRecordset();
    state.param.pRecordset = nullptr;
    PostBatchCompleted(state, WM_TEXT_BATCH_COMPLETED, fetch.ErrorFlag(), 0);
    return 0;
}
