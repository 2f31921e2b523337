/*
 * Implements the recordset: it opens from a saved file, with no connection, or by running a batch
 * on a connection, either synchronously or on a detached thread, and then moves through, edits and
 * writes back the rows of each result. Results arrive as ResultItem values, which are either
 * queued in m_pending or drawn from a BatchCollector. ApplyNextResult turns the next one into the
 * shared RecordCursor that the Fields objects read, and NextRecordset repeats that for each later
 * result. m_mutex guards the source, connection, pending items and batch; the cursor's mutex
 * guards rows and position; m_run's mutex guards the running count that Cancel, Close and the
 * timeout watch wait on. Where a method holds both m_mutex and the cursor's mutex, it takes
 * m_mutex first.
 */
#include "platform/ado/AdoRecordset.h"

#include <iterator>
#include <new>
#include <thread>

#include "platform/ado/BaseTable.h"
#include "platform/ado/PersistXml.h"
#include "platform/ado/ValueMapping.h"
#include "platform/win32/kernel/ThreadEnd.h"
#include "platform/win32/kernel/Threads.h"

namespace tw::ado {

namespace rsdetail {

constexpr const char* kSource = "ADODB.Recordset";

// Runs the braced body as a lambda that captures by reference, passed to Guard with this object's
// source name and interface id. A `return;` in the body leaves only the lambda. Anything the body
// throws (Fail, FailWith, _com_issue_errorex) reaches Guard, and the method returns Guard's
// HRESULT.
#define TW_RS_GUARD(body) Guard(rsdetail::kSource, ADODB::IID__Recordset, [&] body)

bool IsMissing(const VARIANT& value)
{
    // VT_ERROR with DISP_E_PARAMNOTFOUND is how automation passes an optional argument the caller
    // left out. VT_EMPTY counts as omitted too, so an uninitialized variant also means "not
    // given".
    return value.vt == VT_EMPTY || (value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND);
}

const VARIANT& Deref(const VARIANT& value)
{
    // Script callers often pass a reference to a VARIANT, so one level of reference is unwrapped.
    // A by-reference variant whose target is null is returned unchanged.
    if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal)
        return *value.pvarVal;
    return value;
}

std::string Text(const VARIANT& value)
{
    _variant_t text;
    // Any type the conversion accepts becomes text; for example, an integer 42 becomes "42". A
    // value it can't convert fails as an invalid argument.
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR)))
        Fail(ADODB::adErrInvalidArgument);
    return TextOf(text.bstrVal);
}

// The elements of a SAFEARRAY of VARIANTs, or the value itself as one.
std::vector<_variant_t> Elements(const VARIANT& value)
{
    const VARIANT& v = Deref(value);
    std::vector<_variant_t> items;
    if (!(v.vt & VT_ARRAY)) {
        items.emplace_back(v);
        return items;
    }
    // A by-reference array holds a pointer to the SAFEARRAY pointer rather than the pointer
    // itself.
    SAFEARRAY* array = (v.vt & VT_BYREF) ? *v.pparray : v.parray;
    // Only the first dimension is read. upper starts below lower so that, if the bound calls fail,
    // the loop runs zero times. Bounds 0 and 2 give three elements.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    VARTYPE vt = VT_EMPTY;
    SafeArrayGetVartype(array, &vt);
    for (LONG i = lower; i <= upper; ++i) {
        if (vt == VT_VARIANT) {
            VARIANT element;
            VariantInit(&element);
            SafeArrayGetElement(array, &i, &element);
            // The false flag makes the _variant_t take over the copy SafeArrayGetElement wrote,
            // rather than copying it a second time.
            items.emplace_back(element, false);
        } else if (vt == VT_BSTR) {
            BSTR element = nullptr;
            SafeArrayGetElement(array, &i, &element);
            // SafeArrayGetElement returns its own copy of the string; the _variant_t now owns it
            // and frees it.
            _variant_t item;
            item.vt = VT_BSTR;
            item.bstrVal = element;
            items.push_back(std::move(item));
        } else {
            // Arrays of any other element type, numbers included, are refused rather than
            // converted.
            Fail(ADODB::adErrInvalidArgument);
        }
    }
    return items;
}

// The field's column in the statements that write its rows back.
std::string ColumnOf(const FieldInfo& field)
{
    // A field whose base column is unknown, such as one from rows of no single table, is written
    // under its own name.
    return QuoteName(field.baseColumn.empty() ? field.name : field.baseColumn);
}

bool Comparable(const FieldInfo& field)
{
    // Long fields and the long binary and text types are left out of the WHERE clauses
    // BuildWriteStatement builds, so the row is located by its other columns only.
    return !(field.attributes & ADODB::adFldLong) && field.type != ADODB::adLongVarBinary &&
           field.type != ADODB::adLongVarChar && field.type != ADODB::adLongVarWChar;
}

} // namespace rsdetail

// m_fields is built on m_cursor, so the Fields collection reads the same rows and position the
// recordset moves. The false flag adopts the new object's first reference. Because the initializer
// reads m_cursor, it depends on m_cursor being declared before m_fields.
RecordsetObject::RecordsetObject()
    : m_cursor(std::make_shared<RecordCursor>()), m_fields(new FieldsObject(m_cursor), false)
{
}

RecordsetObject::~RecordsetObject()
{
    // Drops the rows still arriving for this recordset's batch and the stream its cursor reads
    // from.
    AbandonBatch();
}

void RecordsetObject::UseConnection(ConnectionObject* connection)
{
    // The counted pointer keeps the connection alive while the recordset uses it; the plain
    // pointer reaches ConnectionObject's own methods. Callers hold m_mutex, and passing null
    // detaches the recordset from any connection.
    m_connectionPtr = static_cast<ADODB::_Connection*>(connection);
    m_connection = connection;
}

void RecordsetObject::RequireOpen() const
{
    std::lock_guard lock(m_cursor->mutex);
    RequireOpenLocked();
}

void RecordsetObject::RequireOpenLocked() const
{
    // A recordset that is still executing is reported as still executing, not as closed.
    if (m_state.load() & ADODB::adStateExecuting)
        Fail(ADODB::adErrStillExecuting);
    try {
        m_cursor->RequireOpen();
    } catch (const AdoFailure&) {
        // When the cursor turns out to be closed, State is set to closed as well before the
        // failure goes on, so later calls see the same thing.
        m_state = ADODB::adStateClosed;
        throw;
    }
}

// ---- opening

HRESULT RecordsetObject::raw_Open(VARIANT Source, VARIANT ActiveConnection, ADODB::CursorTypeEnum CursorType,
                                  ADODB::LockTypeEnum LockType, long Options)
{
    // Only a closed recordset opens. Unspecified cursor or lock types keep the values set before
    // Open, and unspecified Options become adCmdUnknown. The arguments then pick one of three
    // paths: a saved file, no connection at all, or a batch run on a connection.
    return TW_RS_GUARD({
        if (m_state.load() != ADODB::adStateClosed)
            Fail(ADODB::adErrObjectOpen);
        if (CursorType != ADODB::adOpenUnspecified)
            m_cursorType = CursorType;
        ADODB::LockTypeEnum lockType = LockType;
        if (lockType == ADODB::adLockUnspecified) {
            // adLockUnspecified keeps the lock type that put_LockType stored in the cursor.
            std::lock_guard lock(m_cursor->mutex);
            lockType = m_cursor->lockType;
        }
        const VARIANT& source = rsdetail::Deref(Source);
        const VARIANT& active = rsdetail::Deref(ActiveConnection);
        const long options = Options == ADODB::adOptionUnspecified ? static_cast<long>(ADODB::adCmdUnknown) : Options;

        std::string sourceText;
        if (!rsdetail::IsMissing(source))
            sourceText = rsdetail::Text(source);
        else {
            std::lock_guard lock(m_mutex);
            // An omitted Source falls back to the one set by put_Source.
            sourceText = m_source;
        }

        bool persist = (options & ADODB::adCmdFile) != 0;
        ConnectionObject* connection = nullptr;
        ADODB::_ConnectionPtr connectionPtr;
        if (active.vt == VT_DISPATCH || active.vt == VT_UNKNOWN) {
            // An object passed as the connection must be this library's ConnectionObject; any
            // other object is refused.
            connection = ConnectionFrom(active.punkVal);
            if (!connection)
                Fail(ADODB::adErrInvalidConnection);
            connectionPtr = static_cast<ADODB::_Connection*>(connection);
        } else if (!rsdetail::IsMissing(active)) {
            const std::string text = rsdetail::Text(active);
            std::optional<ConnectionString> settings = ConnectionString::Parse(text);
            // A connection string naming the MSPersist provider makes Open read Source as a saved
            // file instead of connecting; the provider name is compared without regard to case.
            if (settings && strcasecmp(settings->Get({"Provider"}).c_str(), "MSPersist") == 0) {
                persist = true;
            } else {
                // Any other string opens a new connection for this recordset alone. Attach adopts
                // the object's first reference, and OpenOnConnection's UseConnection then holds it
                // for as long as the recordset does. A failed open raises that connection's error.
                connectionPtr.Attach(new ConnectionObject);
                const HRESULT hr = connectionPtr->raw_Open(_bstr_t(text.c_str()), nullptr, nullptr, -1);
                if (FAILED(hr))
                    _com_issue_errorex(hr, connectionPtr, ADODB::IID__Connection);
                connection = ConnectionFrom(connectionPtr);
            }
        } else {
            std::lock_guard lock(m_mutex);
            // With no connection argument, the recordset uses the one set earlier through
            // ActiveConnection, which may be none.
            connectionPtr = m_connectionPtr;
            connection = m_connection;
        }

        if (persist) {
            // adCmdFile in Options, or the MSPersist provider, reads Source as a file regardless
            // of any connection that is set.
            OpenFromFile(sourceText, lockType);
            return;
        }
        if (!connection) {
            // Without a connection a source can't be run, so a non-empty source fails. With no
            // source either, the recordset opens empty over fields defined beforehand.
            if (!sourceText.empty())
                Fail(ADODB::adErrInvalidConnection);
            OpenDisconnected(lockType);
            return;
        }
        OpenOnConnection(connection, sourceText, static_cast<ADODB::CursorTypeEnum>(m_cursorType.load()), lockType,
                         options);
    });
}

void RecordsetObject::OpenDisconnected(ADODB::LockTypeEnum lockType)
{
    {
        std::lock_guard lock(m_mutex);
        // No period is kept, because a recordset without a connection can't be closed by one
        // ending.
        m_period = nullptr;
    }
    std::lock_guard lock(m_cursor->mutex);
    // There is nothing to open without fields; the error raised is the one a missing connection
    // gives.
    if (m_cursor->rowset->fields.empty())
        Fail(ADODB::adErrInvalidConnection);
    // Rows left from an earlier open are dropped, so the recordset starts empty at position 0 with
    // a client-side location.
    m_cursor->rowset->records.clear();
    m_cursor->period = nullptr;
    m_cursor->closedWithPeriod = false;
    m_cursor->lockType = lockType;
    m_cursor->open = true;
    m_cursor->position = 0;
    m_cursor->beforeFirst = false;
    m_cursorLocation = ADODB::adUseClient;
    m_state = ADODB::adStateOpen;
}

void RecordsetObject::OpenFromFile(const std::string& path, ADODB::LockTypeEnum lockType)
{
    // The file is read before any state changes, so a load that throws leaves the recordset's
    // state untouched.
    auto rowset = std::make_shared<Rowset>(LoadRowsetXml(path));
    {
        std::lock_guard lock(m_mutex);
        m_source = path;
        m_fromFile = true;
        m_period = nullptr;
        // A recordset read from a file has no connection. m_fromFile keeps later edits local and
        // makes Requery read the file again.
        UseConnection(nullptr);
    }
    std::lock_guard lock(m_cursor->mutex);
    m_cursor->rowset = std::move(rowset);
    // FieldsChanged is called whenever the cursor's rowset is replaced; ApplyNextResult does the
    // same.
    m_cursor->FieldsChanged();
    m_cursor->period = nullptr;
    m_cursor->closedWithPeriod = false;
    m_cursor->lockType = lockType;
    m_cursor->open = true;
    m_cursor->position = 0;
    m_cursor->beforeFirst = false;
    m_cursorLocation = ADODB::adUseClient;
    m_state = ADODB::adStateOpen;
}

void RecordsetObject::OpenOnConnection(ConnectionObject* connection, const std::string& text,
                                       ADODB::CursorTypeEnum cursorType, ADODB::LockTypeEnum lockType, long options)
{
    // The connection must be open before anything about this run is recorded.
    if (!connection || !connection->IsOpen())
        Fail(ADODB::adErrInvalidConnection);
    std::string source = text;
    long effectiveOptions = options;
    // WillExecute handlers may rewrite the source, cursor type, lock type and options, and the
    // rewritten values are used from here on. A false return cancels the open.
    if (!connection->FireWillExecute(source, cursorType, lockType, effectiveOptions, this))
        Fail(ADODB::adErrOperationCancelled);
    {
        std::lock_guard lock(m_mutex);
        UseConnection(connection);
        m_source = source;
        m_options = effectiveOptions;
        m_fromFile = false;
        // Results still pending from an earlier run are dropped.
        m_pending.clear();
    }
    m_cursorType = cursorType;
    {
        std::lock_guard lock(m_cursor->mutex);
        m_cursor->lockType = lockType;
    }
    // A cancel left over from an earlier run must not stop this one.
    m_cancelRequested = false;
    {
        std::lock_guard run(m_run->mutex);
        // running counts this execution from here until Execute takes it back. Cancel, Close and
        // the timeout watch wait for running to reach zero. firstArrived and the run's batch are
        // reset for the new run.
        ++m_run->running;
        m_run->firstArrived = false;
        m_run->batch = nullptr;
    }
    // State stays executing until Execute sets it from the cursor. An asynchronous open returns at
    // once and leaves it executing.
    m_state = ADODB::adStateExecuting;
    if (effectiveOptions & ADODB::adAsyncExecute) {
        StartAsync();
        return;
    }
    // A synchronous open runs the start of the batch here and raises its outcome: either a cancel
    // or the first result's errors.
    ExecutionResult result = Execute();
    if (result.outcome == Outcome::Cancelled)
        Fail(ADODB::adErrOperationCancelled);
    if (result.outcome == Outcome::Failed)
        RaiseErrors(result.errors);
}

void RecordsetObject::RaiseErrors(const std::vector<ProviderMessage>& errors)
{
    // Messages are joined one per line, so "a" and "b" give "a\nb". The HRESULT is the first
    // message's, or kErrorsInCommand when there are none, and the batch line is the one
    // FirstErrorLine finds.
    std::string text;
    for (const ProviderMessage& m : errors)
        text += (text.empty() ? "" : "\n") + m.text;
    FailWith(errors.empty() ? kErrorsInCommand : errors.front().hr, text, FirstErrorLine(errors));
}

// Every cursor streams: a forward-only read-only one keeps a window that moves
// on with the reader, the others keep every row and fill in behind it.
bool RecordsetObject::Streams() const { return !m_runWhole.load(); }

bool RecordsetObject::KeepsRows() const
{
    // Only a forward-only, read-only cursor lets rows go once the reader has passed them; every
    // other combination of cursor type and lock keeps every row.
    std::lock_guard lock(m_cursor->mutex);
    return m_cursorType.load() != ADODB::adOpenForwardOnly || m_cursor->lockType != ADODB::adLockReadOnly;
}

std::vector<ResultItem> RecordsetObject::StartStreaming(ConnectionObject* connection,
                                                        const ADODB::_ConnectionPtr& keep, const std::string& source)
{
    // The streamed collector is shared three ways: m_batch for the reader, m_run->batch for
    // Cancel, and the thread that fills it.
    auto batch = std::make_shared<BatchCollector>(
        rsdetail::kSource, [connection](const ProviderMessage& m) { connection->FireInfoMessage(m); },
        BatchCollector::Mode::Streamed);
    {
        std::lock_guard lock(m_mutex);
        m_batch = batch;
    }
    {
        std::lock_guard lock(m_run->mutex);
        // The reading thread counts as running, on top of Execute's own count, until it has
        // finished the batch.
        ++m_run->running;
        m_run->batch = batch;
    }
    // Waited for as the process ends: a batch let go of unclosed ends on this
    // thread, which then lets go of the connection and the batch's objects.
    tw::RunDetachedThread([batch, held = keep, connection, source, run = m_run,
                           skip = m_cancelRequested.load()]() mutable {
        // The server reads ahead below the priority of the thread that shows
        // the rows, so that rows arriving on a busy machine never hold up a
        // repaint; the reader waits for pages, not the other way round.
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        // Failures inside the batch become a message on the batch instead of escaping the thread.
        // A cancel requested before the thread started skips running the batch at all.
        try {
            if (!skip)
                connection->RunBatch(source, *batch);
        } catch (const AdoFailure& failure) {
            try {
                batch->AddMessage(ProviderMessage{failure.hr, 0, 16, "", rsdetail::kSource, failure.description});
            } catch (const std::bad_alloc&) {
                // If even that message can't be allocated, the batch is marked as failed for lack
                // of memory.
                batch->FailForLackOfMemory();
            }
        } catch (const std::bad_alloc&) {
            batch->FailForLackOfMemory();
        }
        // FinishBatch runs on every path, including both failure paths.
        batch->FinishBatch();
        // The connection is let go before the batch is reported ended, so that
        // whoever waits for the end never races with its closing.
        held = nullptr;
        {
            // running drops only after the connection has been let go. Notifying done then wakes
            // Cancel, Close and the timeout watch.
            std::lock_guard lock(run->mutex);
            --run->running;
        }
        run->done.notify_all();
    });
    std::vector<ResultItem> items;
    ResultItem first;
    // The caller waits here for the first result and, when that result is rows, for their first
    // arrival. Open therefore returns with the first page or the first error.
    if (batch->NextItem(first)) {
        if (first.stream)
            first.stream->WaitForFirst();
        items.push_back(std::move(first));
    }
    {
        std::lock_guard lock(m_run->mutex);
        // Setting firstArrived ends the timeout watch, so CommandTimeout bounds only the wait for
        // a streamed batch's first result, not the reading of the rest.
        m_run->firstArrived = true;
    }
    m_run->done.notify_all();
    return items;
}

bool RecordsetObject::TakeNextItem(ResultItem& item, MessageList* trailing)
{
    std::shared_ptr<BatchCollector> batch;
    {
        std::lock_guard lock(m_mutex);
        // Items collected earlier are handed out before the live batch's items.
        if (!m_pending.empty()) {
            item = std::move(m_pending.front());
            m_pending.pop_front();
            return true;
        }
        batch = m_batch;
    }
    // NextItem is called without holding m_mutex, so a wait on the batch doesn't block other calls
    // on the recordset.
    if (batch && batch->NextItem(item))
        return true;
    // Once the batch has no more items, the notes it printed after its last result are passed to
    // the caller.
    if (batch && trailing)
        *trailing = batch->TakeTrailingNotes();
    std::lock_guard lock(m_mutex);
    // m_batch is cleared only if it is still this batch, because a new Open may have started
    // another one meanwhile.
    if (m_batch == batch)
        m_batch = nullptr;
    return false;
}

MessageList RecordsetObject::TakeNotesBeforeCancel()
{
    MessageList notes;
    std::shared_ptr<BatchCollector> batch;
    {
        std::lock_guard lock(m_mutex);
        // Notes of results not yet read are gathered first, in order, followed by those the batch
        // still holds.
        for (ResultItem& item : m_pending)
            notes.splice(notes.end(), item.notes);
    }
    {
        // The reader's hold on the batch went with the cancel; the run's stays.
        std::lock_guard run(m_run->mutex);
        batch = m_run->batch;
    }
    if (batch)
        notes.splice(notes.end(), batch->TakeHeldNotes());
    return notes;
}

// Rows still coming are dropped; the batch's other statements still run.
void RecordsetObject::AbandonBatch()
{
    std::shared_ptr<BatchCollector> batch;
    {
        std::lock_guard lock(m_mutex);
        // The batch is swapped out under the lock and abandoned outside it, so the batch's own
        // work never runs inside m_mutex.
        batch.swap(m_batch);
    }
    if (batch)
        batch->AbandonStreams();
    std::lock_guard lock(m_cursor->mutex);
    // The stream the cursor reads from is abandoned as well, leaving the cursor only the rows it
    // has already read.
    if (m_cursor->stream)
        m_cursor->stream->Abandon();
    m_cursor->stream = nullptr;
}

void RecordsetObject::StartAsync()
{
    // The extra reference keeps the recordset alive while the detached thread runs Execute, even
    // if the caller releases it meanwhile. Release is the thread's last step.
    AddRef();
    tw::RunDetachedThread([this] {
        Execute();
        Release();
    });
}

RecordsetObject::ExecutionResult RecordsetObject::Execute()
{
    ConnectionObject* connection = nullptr;
    ADODB::_ConnectionPtr keepConnection;
    std::string source;
    {
        std::lock_guard lock(m_mutex);
        connection = m_connection;
        keepConnection = m_connectionPtr;
        source = m_source;
        // The connection's period at the start is recorded, so PeriodEnded can later tell, against
        // m_readInPeriod, that the connection dropped.
        m_period = connection->Periods();
        m_readInPeriod = m_period->Current();
    }
    // Messages from earlier calls are cleared before this batch adds its own.
    connection->ErrorList().ClearAll();
    auto collector = std::make_shared<BatchCollector>(
        rsdetail::kSource, [connection](const ProviderMessage& m) { connection->FireInfoMessage(m); });
    ExecutionResult result;
    std::vector<ResultItem> items;
    // Reset before the watch starts; only the watch ever sets it.
    m_timedOut = false;
    const bool streams = Streams();
    // The watch starts before the batch runs and is joined further down, once running has come
    // down.
    std::thread watchdog = StartTimeoutWatch(connection);
    try {
        // A streaming run returns after its first result. A whole run returns only after the batch
        // has finished, with every item collected.
        if (streams) {
            items = StartStreaming(connection, keepConnection, source);
        } else {
            {
                std::lock_guard lock(m_run->mutex);
                m_run->batch = collector;
            }
            // A cancel that arrived before this point skips the batch entirely.
            if (!m_cancelRequested.load())
                connection->RunBatch(source, *collector);
            items = collector->TakeItems();
        }
        if (m_timedOut.load()) {
            // What the batch produced before the limit is dropped, as the
            // server's own cancel message is: the caller sees the timeout.
            const ProviderMessage expired{kTimeoutExpired, 0, 16, "HYT00", rsdetail::kSource,
                                          "Query timeout expired"};
            // On a timeout, the result list is replaced by one failure item carrying the expired
            // message, and the connection's Errors show only that message.
            AbandonBatch();
            items.clear();
            items.push_back(ResultItem{ResultItem::Kind::Failure, nullptr, nullptr, -1, {expired}, {}});
            connection->ErrorList().Replace({expired});
        }
    } catch (const AdoFailure& failure) {
        // A failure thrown before any item arrived becomes a failure item, so the code below
        // handles it like a failed first result.
        result.errors.push_back(ProviderMessage{failure.hr, 0, 16, "", rsdetail::kSource, failure.description});
        ResultItem item;
        item.kind = ResultItem::Kind::Failure;
        item.errors = result.errors;
        items.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
        // What the batch left is let go first: the failure needs a little.
        AbandonBatch();
        // items is cleared and the collector let go before the failure item is made, so what the
        // batch held is freed first.
        items = {};
        collector = nullptr;
        result.errors.push_back(InsufficientMemory(rsdetail::kSource));
        items.push_back(ResultItem{ResultItem::Kind::Failure, nullptr, nullptr, -1, result.errors, {}});
    }
    {
        std::lock_guard lock(m_mutex);
        // The collected items become the pending queue that ApplyNextResult and NextRecordset read
        // from.
        m_pending.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }

    long recordsAffected = -1;
    // A cancel takes precedence over any result: the batch's printed output stays in Errors, its
    // pending results are dropped, and the cursor closes.
    if (m_cancelRequested.load()) {
        result.outcome = Outcome::Cancelled;
        result.errors.push_back(ProviderMessage{AdoHresult(ADODB::adErrOperationCancelled), 0, 16, "",
                                                rsdetail::kSource, AdoErrorText(ADODB::adErrOperationCancelled)});
        // What the batch printed before the cancel is its output: it stays in
        // Errors for the caller, moved there (not copied) as it is let go.
        ShowStepMessages(TakeNotesBeforeCancel(), {});
        AbandonBatch();
        std::lock_guard lock(m_mutex);
        m_pending.clear();
        CloseCursor();
    } else {
        bool firstIsFailure = false;
        {
            std::lock_guard lock(m_mutex);
            // Only the first item decides failure here; a failure later in the batch is met when
            // NextRecordset reaches it.
            firstIsFailure = !m_pending.empty() && m_pending.front().kind == ResultItem::Kind::Failure;
            if (firstIsFailure) {
                // Moved, not copied: at the bound on messages a copy would
                // hold them twice, and the reader would find only what fit.
                ResultItem& failure = m_pending.front();
                result.errors = failure.errors;
                ShowStepMessages(std::move(failure.notes), result.errors);
                // shown tells ApplyNextResult not to put this item's messages into Errors a second
                // time.
                failure.notes.clear();
                failure.shown = true;
            }
        }
        if (firstIsFailure) {
            result.outcome = Outcome::Failed;
            // Only a synchronous Open raises it; an asynchronous one leaves it
            // for NextRecordset, where the reader meets it.
            if (!(m_options & ADODB::adAsyncExecute)) {
                AbandonBatch();
                std::lock_guard lock(m_mutex);
                m_pending.clear();
            }
            std::lock_guard lock(m_mutex);
            CloseCursor();
        } else {
            try {
                // The first result, rows or a count, is applied here. An AdoFailure from
                // ApplyNextResult is caught and the outcome is left unchanged, whereas lack of
                // memory fails the result, drops what is pending and closes the cursor.
                recordsAffected = ApplyNextResult();
            } catch (const AdoFailure&) {
            } catch (const std::bad_alloc&) {
                result.outcome = Outcome::Failed;
                result.errors = {InsufficientMemory(rsdetail::kSource)};
                AbandonBatch();
                std::lock_guard lock(m_mutex);
                m_pending.clear();
                CloseCursor();
                ShowStepMessages({}, result.errors);
            }
        }
    }
    // Holds the first result's count, or -1 when the first result is rows, nothing or a failure.
    m_firstRecordsAffected = recordsAffected;
    // Only a state that is still executing is settled from the cursor; a state that a Close
    // already changed is left as it is.
    if (m_state.load() & ADODB::adStateExecuting)
        m_state = m_cursor->open ? ADODB::adStateOpen : ADODB::adStateClosed;
    {
        // running drops before the watch is joined, which is what lets the watch's wait end.
        std::lock_guard run(m_run->mutex);
        --m_run->running;
    }
    m_run->done.notify_all();
    if (watchdog.joinable())
        watchdog.join();
    // ExecuteComplete receives the first error, or none, and -1 unless the first result was a
    // count.
    const ProviderMessage* error = result.errors.empty() ? nullptr : &result.errors.front();
    connection->FireExecuteComplete(recordsAffected, error, this);
    return result;
}

// Cancels the batch when the connection's CommandTimeout passes first.
std::thread RecordsetObject::StartTimeoutWatch(ConnectionObject* connection)
{
    // A CommandTimeout of zero or less means no limit and no watch thread.
    const long timeout = connection->CommandTimeout();
    if (timeout <= 0)
        return {};
    // Waits up to the timeout for the run to end or its first result to arrive. For example, after
    // 30 seconds with the batch still running and nothing arrived, it sets m_timedOut and cancels.
    // The captured this stays valid because Execute joins this thread before it returns.
    return std::thread([this, connection, timeout] {
        std::unique_lock run(m_run->mutex);
        if (m_run->done.wait_for(run, std::chrono::seconds(timeout),
                                 [this] { return m_run->running == 0 || m_run->firstArrived; }))
            return;
        m_timedOut = true;
        // The lock is released before cancelling, because CancelExecution takes m_run's mutex
        // itself.
        run.unlock();
        CancelExecution(connection);
    });
}

void RecordsetObject::CloseCursor()
{
    // Takes the cursor's mutex itself, so a caller may hold m_mutex but must not already hold the
    // cursor's mutex.
    std::lock_guard lock(m_cursor->mutex);
    m_cursor->open = false;
    m_cursor->closedWithPeriod = false;
    m_cursor->editMode = ADODB::adEditNone;
}

bool RecordsetObject::PeriodEnded() const
{
    std::lock_guard lock(m_mutex);
    // A recordset with no period, from a file or without a connection, never has its period end.
    return m_period && m_period->Ended(m_readInPeriod);
}

void RecordsetObject::FailPeriodEnded()
{
    AbandonBatch();
    std::shared_ptr<const ConnectionPeriods> period;
    uint64_t readIn = 0;
    {
        std::lock_guard lock(m_mutex);
        m_pending.clear();
        period = m_period;
        readIn = m_readInPeriod;
    }
    m_state = ADODB::adStateClosed;
    std::lock_guard lock(m_cursor->mutex);
    m_cursor->FailEnded(period, readIn);
}

void RecordsetObject::ShowStepMessages(MessageList messages, const std::vector<ProviderMessage>& errors)
{
    // Without a connection there is no Errors collection to show the messages in.
    ConnectionObject* connection = m_connection.load();
    if (connection == nullptr)
        return;
    try {
        // The step's notes are moved into the list, which shows them together with the step's
        // errors.
        connection->ErrorList().ReplaceWithNotes(std::move(messages), errors);
    } catch (const std::bad_alloc&) {
        // Too many to show: the step's errors are shown alone, with the reason.
        std::vector<ProviderMessage> alone = errors;
        alone.push_back(InsufficientMemory(rsdetail::kSource));
        connection->ErrorList().Replace(alone, {});
    }
}

void RecordsetObject::KnowBaseColumns(Rowset& rowset) const
{
    // Every field of a server result is marked as having come from the server.
    for (FieldInfo& field : rowset.fields)
        field.fromServer = true;
    // Rows of no one table (a batch of statements among them) have no column to go back to.
    if (rowset.baseTable.empty())
        return;
    std::vector<std::string> names;
    for (const FieldInfo& field : rowset.fields)
        names.push_back(field.name);
    // BaseColumnsOf matches the field names against the source text, and the loop below expects
    // one entry, possibly empty, per field name.
    const std::vector<std::string> columns = BaseColumnsOf(m_source, names);
    for (size_t i = 0; i < rowset.fields.size(); ++i)
        rowset.fields[i].baseColumn = columns[i];
}

long RecordsetObject::ApplyNextResult()
{
    ResultItem item;
    MessageList trailing;
    // TakeNextItem runs before m_mutex is taken here, because it takes m_mutex itself and may wait
    // on the batch.
    const bool more = TakeNextItem(item, &trailing);
    std::lock_guard lock(m_mutex);
    // With no more results, the cursor closes, the batch's trailing notes are shown, and -1 is
    // returned as no count.
    if (!more) {
        CloseCursor();
        m_state = ADODB::adStateClosed;
        ShowStepMessages(std::move(trailing));
        return -1;
    }
    // A failure result closes the recordset and raises its errors, first showing its messages
    // unless Execute already did.
    if (item.kind == ResultItem::Kind::Failure) {
        CloseCursor();
        m_state = ADODB::adStateClosed;
        if (!item.shown)
            ShowStepMessages(std::move(item.notes), item.errors);
        RaiseErrors(item.errors);
    }
    ShowStepMessages(std::move(item.notes));
    // A statement that returned a count but no rows leaves the recordset closed and returns that
    // count, e.g. 3 for an UPDATE that changed three rows.
    if (item.kind == ResultItem::Kind::Count) {
        CloseCursor();
        m_state = ADODB::adStateClosed;
        return item.recordsAffected;
    }
    // The base table comes from the source text. An empty base table means the rows can't be
    // written back to the server (see BuildWriteStatement and Supports).
    item.rowset->baseTable = BaseTableOf(m_source);
    KnowBaseColumns(*item.rowset);
    std::vector<ProviderMessage> errors;
    // KeepsRows locks the cursor's mutex, so it is called before cursorLock is taken; one thread
    // can't lock that mutex twice.
    const bool keepRows = KeepsRows();
    {
        std::lock_guard cursorLock(m_cursor->mutex);
        m_cursor->rowset = item.rowset;
        m_cursor->FieldsChanged();
        m_cursor->stream = item.stream;
        m_cursor->keepRows = keepRows;
        // A new result starts a fresh window at its first row, with no held errors, positioned on
        // row 0 with no edit in progress.
        m_cursor->windowStart = 0;
        m_cursor->heldErrors.clear();
        m_cursor->period = m_period;
        m_cursor->readInPeriod = m_readInPeriod;
        m_cursor->closedWithPeriod = false;
        m_cursor->open = true;
        m_cursor->position = 0;
        m_cursor->beforeFirst = false;
        m_cursor->editMode = ADODB::adEditNone;
        // The first page is pulled now, so errors in its first rows come out of this call.
        errors = m_cursor->Pull();
    }
    m_state = ADODB::adStateOpen;
    if (!errors.empty()) {
        if (m_connection.load())
            m_connection.load()->ErrorList().Replace(errors);
        RaiseErrors(errors);
    }
    return -1;
}

void RecordsetObject::OpenResults(ConnectionObject* connection, std::vector<ResultItem> items)
{
    {
        std::lock_guard lock(m_mutex);
        UseConnection(connection);
        // Results the caller hands in are adopted the way Execute's would be: the connection's
        // period is recorded now, the items are queued, and then the first one is applied.
        m_period = connection->Periods();
        m_readInPeriod = m_period->Current();
        m_pending.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }
    // Such a recordset is static, with every row held.
    m_cursorType = ADODB::adOpenStatic;
    m_firstRecordsAffected = ApplyNextResult();
}

HRESULT RecordsetObject::raw_NextRecordset(VARIANT* RecordsAffected, ADODB::_Recordset** ppiRs)
{
    return TW_RS_GUARD({
        if (m_state.load() & ADODB::adStateExecuting)
            Fail(ADODB::adErrStillExecuting);
        if (RecordsAffected) {
            // -1 is written first, so RecordsAffected stays -1 if anything below fails or there is
            // no next result.
            VariantClear(RecordsAffected);
            RecordsAffected->vt = VT_I4;
            RecordsAffected->lVal = -1;
        }
        if (PeriodEnded())
            FailPeriodEnded();
        // The rest of a result read in part is not wanted.
        {
            std::lock_guard lock(m_cursor->mutex);
            if (m_cursor->stream)
                m_cursor->stream->Abandon();
            m_cursor->stream = nullptr;
        }
        ResultItem next;
        MessageList trailing;
        const bool more = !m_cancelRequested.load() && TakeNextItem(next, &trailing);
        // What a dropped link left in the batch is not read: the link speaks for it.
        if (PeriodEnded())
            FailPeriodEnded();
        if (!more) {
            // With no next result, or after a cancel, the recordset closes, null is handed back
            // and the trailing notes are shown. Otherwise the item returns to the front of
            // m_pending for ApplyNextResult, and this same recordset is handed out with the next
            // result in place.
            CloseCursor();
            m_state = ADODB::adStateClosed;
            ShowStepMessages(std::move(trailing));
            if (ppiRs)
                *ppiRs = nullptr;
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_front(std::move(next));
        }
        const long affected = ApplyNextResult();
        if (RecordsAffected)
            RecordsAffected->lVal = affected;
        HandOut<ADODB::_Recordset>(ppiRs, this);
    });
}

// Sets the cancel flag first, so that Execute marks its outcome cancelled and a batch not yet
// started is skipped. Pending results go at once. The call returns only after the run has ended,
// because CancelExecution waits for running to reach zero.
HRESULT RecordsetObject::raw_Cancel()
{
    return TW_RS_GUARD({
        m_cancelRequested = true;
        ConnectionObject* connection = nullptr;
        {
            std::lock_guard lock(m_mutex);
            connection = m_connection;
            m_pending.clear();
        }
        // The session hears of the cancel before the rows its batch waits to
        // hand over are given up: given up first, they would let the server
        // end the statement and run the batch's next one.
        std::shared_ptr<BatchCollector> batch;
        {
            std::lock_guard run(m_run->mutex);
            if (m_run->running > 0)
                batch = m_run->batch;
        }
        if (connection && batch)
            connection->CancelBatch(*batch);
        AbandonBatch();
        CancelExecution(connection);
    });
}

// Only this recordset's own batch is stopped: another batch on the session
// (an earlier Execute still running, say) goes on. A cancel that comes just
// before the batch reaches the provider finds nothing to interrupt (the
// embedded server keeps one only from the call of its Execute, ODBC none), so
// the request is repeated until the execution has ended.
void RecordsetObject::CancelExecution(ConnectionObject* connection)
{
    // For example, a cancel arriving just before the batch reaches the provider finds nothing to
    // stop, so it is sent again 20 ms later. With a null connection, or no batch yet, the loop
    // only waits.
    std::unique_lock run(m_run->mutex);
    while (m_run->running > 0) {
        if (std::shared_ptr<BatchCollector> batch = m_run->batch; connection && batch) {
            run.unlock();
            connection->CancelBatch(*batch);
            run.lock();
        }
        // Wakes early when done is notified; otherwise it tries again every 20 ms until running
        // reaches zero.
        m_run->done.wait_for(run, std::chrono::milliseconds(20), [this] { return m_run->running == 0; });
    }
}

// A running execution is cancelled and waited for before the cursor closes. Closing a recordset
// that is already closed, with nothing pending, fails as closed.
HRESULT RecordsetObject::raw_Close()
{
    return TW_RS_GUARD({
        if (m_state.load() & ADODB::adStateExecuting) {
            m_cancelRequested = true;
            ConnectionObject* connection = nullptr;
            {
                std::lock_guard lock(m_mutex);
                connection = m_connection;
            }
            CancelExecution(connection);
        }
        bool cursorOpen = false;
        {
            std::lock_guard cursorLock(m_cursor->mutex);
            cursorOpen = m_cursor->open;
        }
        AbandonBatch();
        std::lock_guard lock(m_mutex);
        if (!cursorOpen && m_state.load() == ADODB::adStateClosed && m_pending.empty())
            Fail(ADODB::adErrObjectClosed);
        m_pending.clear();
        CloseCursor();
        m_state = ADODB::adStateClosed;
    });
}

// Runs the source again, always synchronously, with the current cursor and lock types. Unspecified
// Options become adCmdText, and any adAsyncExecute bit is cleared. A recordset read from a file
// reads the file again. The old rows are dropped before the new open, so a failed requery leaves
// the recordset closed.
HRESULT RecordsetObject::raw_Requery(long Options)
{
    return TW_RS_GUARD({
        ConnectionObject* connection = nullptr;
        std::string source;
        bool fromFile = false;
        {
            std::lock_guard lock(m_mutex);
            connection = m_connection;
            source = m_source;
            fromFile = m_fromFile;
        }
        RequireOpen();
        ADODB::LockTypeEnum lockType;
        {
            std::lock_guard lock(m_cursor->mutex);
            lockType = m_cursor->lockType;
        }
        // The rows of the last run still arriving are not wanted.
        AbandonBatch();
        CloseCursor();
        m_state = ADODB::adStateClosed;
        if (fromFile) {
            OpenFromFile(source, lockType);
            return;
        }
        if (!connection)
            Fail(ADODB::adErrFeatureNotAvailable);
        const long options = Options == ADODB::adOptionUnspecified ? static_cast<long>(ADODB::adCmdText) : Options & ~ADODB::adAsyncExecute;
        OpenOnConnection(connection, source, static_cast<ADODB::CursorTypeEnum>(m_cursorType.load()), lockType,
                         options);
    });
}

// Both arguments are ignored, because a resync is a full requery. It is refused while changes are
// pending, since the requery would drop them.
HRESULT RecordsetObject::raw_Resync(ADODB::AffectEnum, ADODB::ResyncEnum)
{
    return TW_RS_GUARD({
        {
            std::lock_guard lock(m_cursor->mutex);
            if (m_cursor->rowset->HasPendingChanges())
                Fail(ADODB::adErrIllegalOperation);
        }
        const HRESULT hr = raw_Requery(ADODB::adOptionUnspecified);
        if (FAILED(hr))
            _com_issue_errorex(hr, static_cast<ADODB::_Recordset*>(this), ADODB::IID__Recordset);
    });
}

// ---- state and properties

HRESULT RecordsetObject::get_State(long* plObjState)
{
    if (!plObjState)
        return E_POINTER;
    // An open recordset is checked against its connection's period first, so one whose connection
    // has dropped reads as closed.
    if (m_state.load() == ADODB::adStateOpen) {
        std::lock_guard lock(m_cursor->mutex);
        m_cursor->CloseIfPeriodEnded();
        if (m_cursor->closedWithPeriod)
            m_state = ADODB::adStateClosed;
    }
    *plObjState = m_state.load();
    return S_OK;
}

HRESULT RecordsetObject::putref_ActiveConnection(IDispatch* pvar)
{
    // A null pointer clears the connection; any other object must be a ConnectionObject. Allowed
    // only while the recordset is closed.
    return TW_RS_GUARD({
        if (m_state.load() != ADODB::adStateClosed)
            Fail(ADODB::adErrObjectOpen);
        ConnectionObject* connection = ConnectionFrom(pvar);
        if (pvar && !connection)
            Fail(ADODB::adErrInvalidConnection);
        std::lock_guard lock(m_mutex);
        UseConnection(connection);
    });
}

HRESULT RecordsetObject::put_ActiveConnection(VARIANT pvar)
{
    // An object inside the variant goes through putref. Anything else is taken as a connection
    // string and opened at once on a new connection that the recordset then holds.
    const VARIANT& value = rsdetail::Deref(pvar);
    if (value.vt == VT_DISPATCH)
        return putref_ActiveConnection(value.pdispVal);
    return TW_RS_GUARD({
        if (m_state.load() != ADODB::adStateClosed)
            Fail(ADODB::adErrObjectOpen);
        ADODB::_ConnectionPtr connection(new ConnectionObject, false);
        const HRESULT hr = connection->raw_Open(_bstr_t(rsdetail::Text(value).c_str()), nullptr, nullptr, -1);
        if (FAILED(hr))
            _com_issue_errorex(hr, connection, ADODB::IID__Connection);
        std::lock_guard lock(m_mutex);
        UseConnection(ConnectionFrom(connection));
    });
}

HRESULT RecordsetObject::get_ActiveConnection(VARIANT* pvar)
{
    // Hands out an empty variant when no connection is set.
    return TW_RS_GUARD({
        std::lock_guard lock(m_mutex);
        _variant_t value;
        if (m_connectionPtr)
            value = _variant_t(static_cast<IDispatch*>(m_connectionPtr.GetInterfacePtr()));
        HandOutVariant(pvar, value);
    });
}

HRESULT RecordsetObject::get_CacheSize(long* pl)
{
    if (!pl)
        return E_POINTER;
    *pl = m_cacheSize.load();
    return S_OK;
}

HRESULT RecordsetObject::put_CacheSize(long pl)
{
    // Only values of 1 or more are stored.
    return TW_RS_GUARD({
        if (pl < 1)
            Fail(ADODB::adErrInvalidArgument);
        m_cacheSize = pl;
    });
}

HRESULT RecordsetObject::get_CursorType(ADODB::CursorTypeEnum* plCursorType)
{
    if (!plCursorType)
        return E_POINTER;
    *plCursorType = static_cast<ADODB::CursorTypeEnum>(m_cursorType.load());
    return S_OK;
}

HRESULT RecordsetObject::put_CursorType(ADODB::CursorTypeEnum plCursorType)
{
    // Cursor type, lock type, cursor location and source can be changed only while the recordset
    // is closed.
    return TW_RS_GUARD({
        if (m_state.load() != ADODB::adStateClosed)
            Fail(ADODB::adErrObjectOpen);
        m_cursorType = plCursorType;
    });
}

HRESULT RecordsetObject::get_LockType(ADODB::LockTypeEnum* plLockType)
{
    return TW_RS_GUARD({
        if (!plLockType)
            FailWith(E_POINTER, "NULL");
        std::lock_guard lock(m_cursor->mutex);
        *plLockType = m_cursor->lockType;
    });
}

HRESULT RecordsetObject::put_LockType(ADODB::LockTypeEnum plLockType)
{
    return TW_RS_GUARD({
        if (m_state.load() != ADODB::adStateClosed)
            Fail(ADODB::adErrObjectOpen);
        std::lock_guard lock(m_cursor->mutex);
        m_cursor->lockType = plLockType;
    });
}

HRESULT RecordsetObject::get_CursorLocation(ADODB::CursorLocationEnum* plCursorLoc)
{
    if (!plCursorLoc)
        return E_POINTER;
    *plCursorLoc = static_cast<ADODB::CursorLocationEnum>(m_cursorLocation.load());
    return S_OK;
}

HRESULT RecordsetObject::put_CursorLocation(ADODB::CursorLocationEnum plCursorLoc)
{
    return TW_RS_GUARD({
        if (m_state.load() != ADODB::adStateClosed)
            Fail(ADODB::adErrObjectOpen);
        m_cursorLocation = plCursorLoc;
    });
}

HRESULT RecordsetObject::get_Source(VARIANT* pvSource)
{
    return TW_RS_GUARD({
        std::lock_guard lock(m_mutex);
        HandOutVariant(pvSource, _variant_t(m_source.c_str()));
    });
}

HRESULT RecordsetObject::put_Source(BSTR pvSource)
{
    return TW_RS_GUARD({
        if (m_state.load() != ADODB::adStateClosed)
            Fail(ADODB::adErrObjectOpen);
        std::lock_guard lock(m_mutex);
        m_source = TextOf(pvSource);
    });
}

HRESULT RecordsetObject::get_Fields(ADODB::Fields** ppvObject)
{
    return TW_RS_GUARD({ HandOut<ADODB::Fields>(ppvObject, m_fields); });
}

HRESULT RecordsetObject::get_EditMode(ADODB::EditModeEnum* pl)
{
    return TW_RS_GUARD({
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        if (!pl)
            FailWith(E_POINTER, "NULL");
        *pl = m_cursor->editMode;
    });
}

// Status combines the record's edit state with the refusal bits UpdateBatch set on a record the
// server refused, e.g. adRecModified together with adRecConcurrencyViolation.
HRESULT RecordsetObject::get_Status(long* pl)
{
    return TW_RS_GUARD({
        std::lock_guard lock(m_cursor->mutex);
        RequireOpenLocked();
        if (!pl)
            FailWith(E_POINTER, "NULL");
        const Record& record = m_cursor->Current();
        long status = ADODB::adRecUnmodified;
        switch (record.status) {
        case RecordStatus::New: status = ADODB::adRecNew; break;
        case RecordStatus::Modified: status = ADODB::adRecModified; break;
        case RecordStatus::Deleted: status = ADODB::adRecDeleted; break;
        case RecordStatus::Unmodified: break;
        }
        *pl = status | record.refusal;
    });
}

HRESULT RecordsetObject::get_Filter(VARIANT* Criteria)
{
    // An unset filter reads back as 0.
    return TW_RS_GUARD({
        std::lock_guard lock(m_mutex);
        HandOutVariant(Criteria, m_filter.empty() ? _variant_t(0) : _variant_t(m_filter.c_str()));
    });
}

HRESULT RecordsetObject::put_Filter(VARIANT Criteria)
{
    // Filtering isn't supported: a non-empty string fails, and any other value clears the filter.
    return TW_RS_GUARD({
        const VARIANT& value = rsdetail::Deref(Criteria);
        if (value.vt == VT_BSTR && SysStringLen(value.bstrVal) > 0)
            Fail(ADODB::adErrFeatureNotAvailable);
        std::lock_guard lock(m_mutex);
        m_filter.clear();
    });
}

HRESULT RecordsetObject::get_Sort(BSTR* Criteria)
{
    return TW_RS_GUARD({
        std::lock_guard lock(m_mutex);
        HandOutText(Criteria, m_sort);
    });
}

HRESULT RecordsetObject::put_Sort(BSTR Criteria)
{
    // Sorting isn't supported: only an empty sort is accepted, and it clears the stored one.
    return TW_RS_GUARD({
        if (SysStringLen(Criteria) > 0)
            Fail(ADODB::adErrFeatureNotAvailable);
        std::lock_guard lock(m_mutex);
        m_sort.clear();
    });
}

HRESULT RecordsetObject::raw_Supports(ADODB::CursorOptionEnum CursorOptions, VARIANT_BOOL* pb)
{
    // Answers true only if every requested option is supported. For example, a forward-only cursor
    // asked for adMovePrevious together with adHoldRecords answers false, because the previous-row
    // option is missing.
    return TW_RS_GUARD({
        if (!pb)
            FailWith(E_POINTER, "NULL");
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        const bool forwardOnly = m_cursorType.load() == ADODB::adOpenForwardOnly;
        // Rows read from a server go back to it only when they are one table's.
        const bool updatable = m_cursor->Updatable() && (m_fromFile.load() || m_connection.load() == nullptr ||
                                                         !m_cursor->rowset->baseTable.empty());
        long supported = ADODB::adHoldRecords | ADODB::adResync | ADODB::adNotify;
        if (!forwardOnly)
            supported |= ADODB::adMovePrevious | ADODB::adBookmark | ADODB::adApproxPosition;
        if (updatable)
            supported |= ADODB::adAddNew | ADODB::adDelete | ADODB::adUpdate;
        if (m_cursor->lockType == ADODB::adLockBatchOptimistic)
            supported |= ADODB::adUpdateBatch;
        *pb = (supported & CursorOptions) == CursorOptions ? VARIANT_TRUE : VARIANT_FALSE;
    });
}

// ---- position

long RecordsetObject::Visible(long from, int step) const
{
    // Skips deleted records in the step's direction. With records [A, deleted, C], starting from 1
    // with step 1 gives 2, and with step -1 gives 0. Running off either end returns -1 or the
    // count, which MoveTo turns into BOF or EOF.
    const auto& records = m_cursor->rowset->records;
    long position = from;
    while (position >= 0 && position < static_cast<long>(records.size()) &&
           records[position].status == RecordStatus::Deleted)
        position += step;
    return position;
}

// Caller holds the cursor's mutex: brings in the next page when the reader
// moved past the window, raising the errors of a row that could not be read.
void RecordsetObject::RaiseFetchErrors()
{
    const std::vector<ProviderMessage> errors = m_cursor->Pull();
    if (errors.empty())
        return;
    if (ConnectionObject* connection = m_connection.load())
        connection->ErrorList().Replace(errors);
    RaiseErrors(errors);
}

// With 3 records, -1 gives BOF at position 0, 5 gives position 3 (EOF), and 1 stays 1. Any move
// ends an edit in progress.
void RecordsetObject::MoveTo(long position)
{
    const long count = static_cast<long>(m_cursor->rowset->records.size());
    m_cursor->beforeFirst = position < 0;
    m_cursor->position = position < 0 ? 0 : (position > count ? count : position);
    m_cursor->editMode = ADODB::adEditNone;
}

// An empty result is both BOF and EOF.
HRESULT RecordsetObject::get_BOF(VARIANT_BOOL* pb)
{
    return TW_RS_GUARD({
        if (!pb)
            FailWith(E_POINTER, "NULL");
        std::lock_guard lock(m_cursor->mutex);
        RequireOpenLocked();
        *pb = (m_cursor->beforeFirst || m_cursor->Empty()) ? VARIANT_TRUE : VARIANT_FALSE;
    });
}

// The recordset is at EOF when it is past the last held row and not positioned before the first.
HRESULT RecordsetObject::get_EOF(VARIANT_BOOL* pb)
{
    return TW_RS_GUARD({
        if (!pb)
            FailWith(E_POINTER, "NULL");
        std::lock_guard lock(m_cursor->mutex);
        RequireOpenLocked();
        const long count = static_cast<long>(m_cursor->rowset->records.size());
        *pb = (!m_cursor->beforeFirst && m_cursor->position >= count) || m_cursor->Empty() ? VARIANT_TRUE
                                                                                            : VARIANT_FALSE;
    });
}

// Moving from EOF fails; moving from BOF goes to the first visible row. Reaching the end of the
// held rows lets RaiseFetchErrors bring in the next page.
HRESULT RecordsetObject::raw_MoveNext()
{
    return TW_RS_GUARD({
        std::lock_guard lock(m_cursor->mutex);
        RequireOpenLocked();
        const long count = static_cast<long>(m_cursor->rowset->records.size());
        if (!m_cursor->beforeFirst && m_cursor->position >= count)
            Fail(ADODB::adErrNoCurrentRecord);
        MoveTo(Visible(m_cursor->beforeFirst ? 0 : m_cursor->position + 1, 1));
        RaiseFetchErrors();
    });
}

// Hands out, without copying, the run of non-deleted rows from the current one up to the first
// deleted row or the end of what is held. Held rows [A, B, deleted, D] at position 0 give a count
// of 2. At BOF or EOF the count is 0 and the pointer is null. The pointer points into the rowset's
// vector, so it lasts only until rows are added, removed or replaced.
HRESULT RecordsetObject::PeekHeldRecords(const Record** records, long* count)
{
    return TW_RS_GUARD({
        if (!records || !count)
            FailWith(E_POINTER, "NULL");
        std::lock_guard lock(m_cursor->mutex);
        RequireOpenLocked();
        const std::vector<Record>& held = m_cursor->rowset->records;
        const long first = m_cursor->beforeFirst ? static_cast<long>(held.size()) : m_cursor->position;
        long end = first;
        while (end < static_cast<long>(held.size()) && held[size_t(end)].status != RecordStatus::Deleted)
            ++end;
        *records = end > first ? held.data() + first : nullptr;
        *count = end - first;
    });
}

// Steps count times as MoveNext does, pulling pages as it goes. At EOF it fails, keeping the moves
// already made. A count of zero or less does nothing.
HRESULT RecordsetObject::MoveNextRecords(long count)
{
    return TW_RS_GUARD({
        std::lock_guard lock(m_cursor->mutex);
        RequireOpenLocked();
        for (long moved = 0; moved < count; ++moved) {
            const long held = static_cast<long>(m_cursor->rowset->records.size());
            if (!m_cursor->beforeFirst && m_cursor->position >= held)
                Fail(ADODB::adErrNoCurrentRecord);
            MoveTo(Visible(m_cursor->beforeFirst ? 0 : m_cursor->position + 1, 1));
            RaiseFetchErrors();
        }
    });
}

// From the first visible row, Visible returns -1, which MoveTo turns into BOF; from BOF the call
// fails.
HRESULT RecordsetObject::raw_MovePrevious()
{
    return TW_RS_GUARD({
        RequireOpen();
        if (m_cursorType.load() == ADODB::adOpenForwardOnly)
            Fail(ADODB::adErrFeatureNotAvailable);
        std::lock_guard lock(m_cursor->mutex);
        if (m_cursor->beforeFirst)
            Fail(ADODB::adErrNoCurrentRecord);
        MoveTo(Visible(m_cursor->position - 1, -1));
    });
}

// Once a streaming window has moved past the first row, it can't return to it.
HRESULT RecordsetObject::raw_MoveFirst()
{
    return TW_RS_GUARD({
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        // A streamed result keeps only the rows from the reader on.
        if (m_cursor->windowStart > 0)
            Fail(ADODB::adErrFeatureNotAvailable);
        MoveTo(Visible(0, 1));
    });
}

// Reads the rest of a streamed result first. When every row is deleted, or there are none, the
// cursor lands on EOF.
HRESULT RecordsetObject::raw_MoveLast()
{
    return TW_RS_GUARD({
        RequireOpen();
        if (m_cursorType.load() == ADODB::adOpenForwardOnly)
            Fail(ADODB::adErrFeatureNotAvailable);
        std::lock_guard lock(m_cursor->mutex);
        m_cursor->PullAll();
        const long last = Visible(static_cast<long>(m_cursor->rowset->records.size()) - 1, -1);
        MoveTo(last < 0 ? static_cast<long>(m_cursor->rowset->records.size()) : last);
    });
}

// Start is ignored: moves count from the current row, which is -1 at BOF. At row 2 of 10, Move(3)
// steps over three visible rows to row 5. A streamed cursor that runs past its held rows pulls the
// next page and continues from where the pull left it. Move(0) stays in place but ends any edit.
HRESULT RecordsetObject::raw_Move(long NumRecords, VARIANT)
{
    return TW_RS_GUARD({
        RequireOpen();
        if (NumRecords < 0 && m_cursorType.load() == ADODB::adOpenForwardOnly)
            Fail(ADODB::adErrFeatureNotAvailable);
        std::lock_guard lock(m_cursor->mutex);
        long position = m_cursor->beforeFirst ? -1 : m_cursor->position;
        const int step = NumRecords < 0 ? -1 : 1;
        for (long moved = 0; moved < std::labs(NumRecords); ++moved) {
            position = Visible(position + step, step);
            if (m_cursor->stream && position >= static_cast<long>(m_cursor->rowset->records.size())) {
                MoveTo(position);
                RaiseFetchErrors();
                position = m_cursor->position;
            }
        }
        MoveTo(position);
    });
}

// windowStart adds the rows a streaming window has already let go, and deleted rows aren't
// counted.
HRESULT RecordsetObject::get_RecordCount(long* pl)
{
    return TW_RS_GUARD({
        if (!pl)
            FailWith(E_POINTER, "NULL");
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        // A streamed result is counted by reading the rest of it.
        m_cursor->PullAll();
        long count = m_cursor->windowStart;
        for (const Record& record : m_cursor->rowset->records)
            if (record.status != RecordStatus::Deleted)
                ++count;
        *pl = count;
    });
}

// The position is 1-based and counted from the result's first row, including rows the window
// dropped: windowStart 100 and position 4 give 105.
HRESULT RecordsetObject::get_AbsolutePosition(long* pl)
{
    return TW_RS_GUARD({
        if (!pl)
            FailWith(E_POINTER, "NULL");
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        if (m_cursor->beforeFirst)
            *pl = ADODB::adPosBOF;
        else if (m_cursor->position >= static_cast<long>(m_cursor->rowset->records.size()))
            *pl = ADODB::adPosEOF;
        else
            *pl = m_cursor->windowStart + m_cursor->position + 1;
    });
}

// l counts from 1 over the rows held, and a cursor that keeps rows reads up to l first. For
// example, l of 1 goes to index 0, while 0 or a value past the held rows fails.
HRESULT RecordsetObject::put_AbsolutePosition(long l)
{
    return TW_RS_GUARD({
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        if (m_cursor->keepRows)
            m_cursor->PullUpTo(l);
        if (l < 1 || l > static_cast<long>(m_cursor->rowset->records.size()))
            Fail(ADODB::adErrInvalidArgument);
        MoveTo(l - 1);
    });
}

// The record's bookmark number is handed out as a double.
HRESULT RecordsetObject::get_Bookmark(VARIANT* pvBookmark)
{
    return TW_RS_GUARD({
        RequireOpen();
        if (m_cursorType.load() == ADODB::adOpenForwardOnly)
            Fail(ADODB::adErrFeatureNotAvailable);
        std::lock_guard lock(m_cursor->mutex);
        HandOutVariant(pvBookmark, _variant_t(static_cast<double>(m_cursor->Current().bookmark)));
    });
}

HRESULT RecordsetObject::put_Bookmark(VARIANT vBookmark)
{
    // The bookmark is converted to a 4-byte integer and matched against non-deleted records, after
    // every row has been read when rows are kept. No match fails as an invalid argument.
    return TW_RS_GUARD({
        RequireOpen();
        _variant_t number;
        if (FAILED(VariantChangeType(&number, &rsdetail::Deref(vBookmark), 0, VT_I4)))
            Fail(ADODB::adErrInvalidArgument);
        std::lock_guard lock(m_cursor->mutex);
        if (m_cursor->keepRows)
            m_cursor->PullAll();
        const auto& records = m_cursor->rowset->records;
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].bookmark == number.lVal && records[i].status != RecordStatus::Deleted) {
                MoveTo(static_cast<long>(i));
                return;
            }
        }
        Fail(ADODB::adErrInvalidArgument);
    });
}

// ---- values and changes

int RecordsetObject::FieldIndexOf(const VARIANT& index) const
{
    // The caller holds the cursor's mutex. A name is looked up in the rowset, and a position must
    // fall in 0 to count-1; a failure in either case gives adErrItemNotFound.
    std::string name;
    long position = 0;
    if (IndexIsName(index, name, position)) {
        const int found = m_cursor->rowset->FieldIndex(name);
        if (found < 0)
            Fail(ADODB::adErrItemNotFound);
        return found;
    }
    if (position < 0 || position >= static_cast<long>(m_cursor->rowset->fields.size()))
        Fail(ADODB::adErrItemNotFound);
    return static_cast<int>(position);
}

HRESULT RecordsetObject::get_Collect(VARIANT Index, VARIANT* pvar)
{
    // Reads a field of the current record directly, without going through a Field object.
    return TW_RS_GUARD({
        std::lock_guard lock(m_cursor->mutex);
        RequireOpenLocked();
        const int field = FieldIndexOf(Index);
        HandOutVariant(pvar, m_cursor->Current().values[field]);
    });
}

HRESULT RecordsetObject::put_Collect(VARIANT Index, VARIANT pvar)
{
    return TW_RS_GUARD({
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        m_cursor->SetValue(FieldIndexOf(Index), _variant_t(pvar));
    });
}

void RecordsetObject::ApplyFieldValues(const VARIANT& fields, const VARIANT& values)
{
    // Omitted fields mean there are no values to set. Fields and values are either equal-length
    // arrays or single values, so names a and b with values 1 and 2 set a=1 and b=2. Lengths that
    // differ fail before any value is set.
    if (rsdetail::IsMissing(rsdetail::Deref(fields)))
        return;
    const std::vector<_variant_t> names = rsdetail::Elements(fields);
    const std::vector<_variant_t> items = rsdetail::Elements(values);
    if (names.size() != items.size())
        Fail(ADODB::adErrInvalidArgument);
    for (size_t i = 0; i < names.size(); ++i)
        m_cursor->SetValue(FieldIndexOf(names[i]), items[i]);
}

// The new record starts with every field null and is placed after all rows have arrived; it
// becomes current in add mode. When FieldList is given, its values are set and the record is
// written at once; otherwise it waits for Update.
HRESULT RecordsetObject::raw_AddNew(VARIANT FieldList, VARIANT Values)
{
    return TW_RS_GUARD({
        RequireOpen();
        std::unique_lock lock(m_cursor->mutex);
        if (!m_cursor->Updatable())
            Fail(ADODB::adErrFeatureNotAvailable);
        // A new record goes after the last: the rows still arriving come first.
        m_cursor->PullAll();
        std::vector<_variant_t> empty(m_cursor->rowset->fields.size());
        for (_variant_t& value : empty)
            value.vt = VT_NULL;
        Record& record = m_cursor->rowset->AppendRecord(std::move(empty));
        record.status = RecordStatus::New;
        m_cursor->position = static_cast<long>(m_cursor->rowset->records.size()) - 1;
        m_cursor->beforeFirst = false;
        m_cursor->editMode = ADODB::adEditAdd;
        if (rsdetail::IsMissing(rsdetail::Deref(FieldList)))
            return;
        ApplyFieldValues(FieldList, Values);
        WriteThrough(m_cursor->Current());
    });
}

HRESULT RecordsetObject::raw_Update(VARIANT Fields, VARIANT Values)
{
    // Values passed here are set first. Where the cursor is AtEnd there is no record to write.
    return TW_RS_GUARD({
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        ApplyFieldValues(Fields, Values);
        if (m_cursor->AtEnd())
            return;
        WriteThrough(m_cursor->Current());
    });
}

// A new record that hasn't been written is removed, and a modified one gets its original values
// back.
HRESULT RecordsetObject::raw_CancelUpdate()
{
    return TW_RS_GUARD({
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        if (m_cursor->editMode == ADODB::adEditNone || m_cursor->AtEnd())
            return;
        Record& record = m_cursor->rowset->records[m_cursor->position];
        if (record.status == RecordStatus::New) {
            m_cursor->rowset->records.erase(m_cursor->rowset->records.begin() + m_cursor->position);
        } else if (record.status == RecordStatus::Modified) {
            record.values = record.original;
            record.original.clear();
            record.status = RecordStatus::Unmodified;
        }
        m_cursor->editMode = ADODB::adEditNone;
    });
}

// Only adAffectCurrent is accepted. A new record that was never written is simply removed.
// Otherwise the values are kept as original for the DELETE's WHERE clause and the record is marked
// deleted; WriteThrough then sends it now or, under batch locking, keeps it pending.
HRESULT RecordsetObject::raw_Delete(ADODB::AffectEnum AffectRecords)
{
    return TW_RS_GUARD({
        if (AffectRecords != ADODB::adAffectCurrent)
            Fail(ADODB::adErrFeatureNotAvailable);
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        if (!m_cursor->Updatable())
            Fail(ADODB::adErrFeatureNotAvailable);
        Record& record = m_cursor->Current();
        if (record.status == RecordStatus::New) {
            m_cursor->rowset->records.erase(m_cursor->rowset->records.begin() + m_cursor->position);
            m_cursor->editMode = ADODB::adEditNone;
            return;
        }
        if (record.original.empty())
            record.original = record.values;
        record.status = RecordStatus::Deleted;
        m_cursor->editMode = ADODB::adEditNone;
        WriteThrough(record);
    });
}

// Caller holds the cursor's mutex. Batch locking keeps the change pending;
// a recordset without a server keeps it as done.
void RecordsetObject::WriteThrough(Record& record)
{
    m_cursor->editMode = ADODB::adEditNone;
    // Under batch optimistic locking the change stays pending for UpdateBatch; a recordset read
    // from a file applies the change locally at once.
    if (m_cursor->lockType == ADODB::adLockBatchOptimistic && !m_fromFile)
        return;
    // A failure from the server throws here, before the record is settled, so the record keeps its
    // pending state.
    if (m_connection && !m_fromFile)
        WriteRecordToServer(record);
    auto& records = m_cursor->rowset->records;
    if (record.status == RecordStatus::Deleted) {
        // The record is erased by its index in the vector, so record must not be used after this
        // line.
        records.erase(records.begin() + (&record - records.data()));
        return;
    }
    record.status = RecordStatus::Unmodified;
    record.original.clear();
    record.assigned.clear();
}

std::string RecordsetObject::BuildWriteStatement(const Record& record) const
{
    const Rowset& rowset = *m_cursor->rowset;
    // Rows that belong to no single table have nowhere to be written.
    if (rowset.baseTable.empty())
        Fail(ADODB::adErrFeatureNotAvailable);
    const std::string& table = rowset.baseTable;
    // The WHERE clause matches the row as it was read, testing each comparable field that takes
    // changes against its original value. For example, an id of 7 and a null name give a clause
    // testing the id's column against 7 and the name's column with IS NULL.
    auto whereClause = [&] {
        std::string where;
        for (size_t i = 0; i < rowset.fields.size(); ++i) {
            if (!rsdetail::Comparable(rowset.fields[i]) || !rowset.fields[i].TakesChanges())
                continue;
            const _variant_t& value = record.original[i];
            where += where.empty() ? " WHERE " : " AND ";
            where += rsdetail::ColumnOf(rowset.fields[i]);
            where += value.vt == VT_NULL || value.vt == VT_EMPTY ? " IS NULL" : " = " + SqlLiteral(value);
        }
        return where;
    };
    // One record is one row: where a table without a key holds the same
    // values twice, changing or deleting one of them leaves the other.
    if (record.status == RecordStatus::Deleted)
        return "DELETE TOP (1) FROM " + table + whereClause();
    if (record.status == RecordStatus::New) {
        // An insert names only the fields that were assigned a value; with none assigned, it uses
        // DEFAULT VALUES.
        std::string columns, values;
        for (size_t i = 0; i < rowset.fields.size(); ++i) {
            if (i >= record.assigned.size() || !record.assigned[i] || !rowset.fields[i].TakesChanges())
                continue;
            columns += (columns.empty() ? "" : ", ") + rsdetail::ColumnOf(rowset.fields[i]);
            values += (values.empty() ? "" : ", ") + SqlLiteral(record.values[i]);
        }
        if (columns.empty())
            return "INSERT INTO " + table + " DEFAULT VALUES";
        return "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")";
    }
    // An update sets only the fields whose value differs from the original; if none differ, no
    // statement is sent.
    std::string assignments;
    for (size_t i = 0; i < rowset.fields.size(); ++i) {
        if (record.values[i] == record.original[i] || !rowset.fields[i].TakesChanges())
            continue;
        assignments += (assignments.empty() ? "" : ", ") + rsdetail::ColumnOf(rowset.fields[i]) + " = " +
                       SqlLiteral(record.values[i]);
    }
    if (assignments.empty())
        return {};
    return "UPDATE TOP (1) " + table + " SET " + assignments + whereClause();
}

void RecordsetObject::WriteRecordToServer(const Record& record)
{
    const std::string statement = BuildWriteStatement(record);
    if (statement.empty())
        return;
    // NOCOUNT is turned off so the statement reports its row count, and the last count reported is
    // the one taken.
    std::vector<ResultItem> items = m_connection.load()->RunForResults("SET NOCOUNT OFF " + statement);
    long affected = -1;
    for (const ResultItem& item : items)
        if (item.kind == ResultItem::Kind::Count)
            affected = item.recordsAffected;
    // Zero rows affected means the row the WHERE clause described is no longer there as it was
    // read.
    if (affected == 0)
        FailWith(static_cast<HRESULT>(0x80040E38u),
                 "Row cannot be located for updating. Some values may have been changed since it was last read.");
}

namespace {

// How a record's write failed, as its Status tells it.
long RefusalOf(const std::exception_ptr& failure)
{
    // A row that can't be found counts as a concurrency violation. Any other failure, whichever
    // exception type carries it or none, counts as an integrity violation.
    constexpr HRESULT kRowNotFound = static_cast<HRESULT>(0x80040E38u);
    try {
        std::rethrow_exception(failure);
    } catch (const AdoFailure& refused) {
        return refused.hr == kRowNotFound ? ADODB::adRecConcurrencyViolation : ADODB::adRecIntegrityViolation;
    } catch (const _com_error& refused) {
        return refused.Error() == kRowNotFound ? ADODB::adRecConcurrencyViolation : ADODB::adRecIntegrityViolation;
    } catch (...) {
        return ADODB::adRecIntegrityViolation;
    }
}

}  // namespace

HRESULT RecordsetObject::raw_UpdateBatch(ADODB::AffectEnum)
{
    return TW_RS_GUARD({
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        auto& records = m_cursor->rowset->records;
        // Each record is settled as soon as the server has it: when one is
        // refused, it and the records after it stay pending, and the next
        // UpdateBatch does not send the ones written before it again.
        std::vector<size_t> written;
        auto settle = [&] {
            // written is walked backwards so that erasing a deleted record doesn't shift indexes
            // still to come. With written [1, 3] and record 3 deleted, record 3 is erased first,
            // then record 1 is settled.
            for (size_t j = written.size(); j-- > 0;) {
                Record& record = records[written[j]];
                if (record.status == RecordStatus::Deleted) {
                    records.erase(records.begin() + static_cast<std::ptrdiff_t>(written[j]));
                    continue;
                }
                record.status = RecordStatus::Unmodified;
                record.original.clear();
                record.assigned.clear();
            }
            m_cursor->editMode = ADODB::adEditNone;
            // Erasures may leave the position past the end, so it is clamped to EOF.
            if (m_cursor->position > static_cast<long>(records.size()))
                m_cursor->position = static_cast<long>(records.size());
        };
        for (Record& record : records)
            record.refusal = 0;
        size_t i = 0;
        try {
            // Only changed records are sent, in order. A recordset from a file, or one without a
            // connection, settles them without sending.
            for (; i < records.size(); ++i) {
                if (records[i].status == RecordStatus::Unmodified)
                    continue;
                if (m_connection && !m_fromFile)
                    WriteRecordToServer(records[i]);
                written.push_back(i);
            }
        } catch (...) {
            // The record the server refused says so in its Status.
            if (i < records.size())
                records[i].refusal = RefusalOf(std::current_exception());
            // Records written before the refused one are settled before the failure goes on to the
            // caller.
            settle();
            throw;
        }
        settle();
    });
}

// Walks backwards so that erasing new records doesn't shift those still to be visited. Every other
// record gets its original values back and loses its refusal bits, and the cursor moves to the
// first visible row.
HRESULT RecordsetObject::raw_CancelBatch(ADODB::AffectEnum)
{
    return TW_RS_GUARD({
        RequireOpen();
        std::lock_guard lock(m_cursor->mutex);
        auto& records = m_cursor->rowset->records;
        for (size_t i = records.size(); i-- > 0;) {
            Record& record = records[i];
            if (record.status == RecordStatus::New) {
                records.erase(records.begin() + i);
                continue;
            }
            if (!record.original.empty())
                record.values = record.original;
            record.original.clear();
            record.status = RecordStatus::Unmodified;
            record.refusal = 0;
        }
        m_cursor->editMode = ADODB::adEditNone;
        MoveTo(Visible(0, 1));
    });
}

// Only XML is written, so the interface's default format fails. Without a destination, a recordset
// read from a file is saved back to that file, and any other recordset fails. Every row is read
// before saving, so a streamed result is saved whole.
HRESULT RecordsetObject::raw_Save(VARIANT Destination, ADODB::PersistFormatEnum PersistFormat)
{
    return TW_RS_GUARD({
        if (PersistFormat != ADODB::adPersistXML)
            Fail(ADODB::adErrFeatureNotAvailable);
        RequireOpen();
        std::string path;
        const VARIANT& destination = rsdetail::Deref(Destination);
        if (rsdetail::IsMissing(destination)) {
            std::lock_guard lock(m_mutex);
            if (!m_fromFile)
                Fail(ADODB::adErrInvalidArgument);
            path = m_source;
        } else {
            path = rsdetail::Text(destination);
        }
        std::lock_guard lock(m_cursor->mutex);
        m_cursor->PullAll();
        SaveRowsetXml(*m_cursor->rowset, path);
    });
}

#undef TW_RS_GUARD

} // namespace tw::ado
