/*
 * Implements an ADO Connection over a provider session. Open parses the connection string, lets
 * WillConnect sinks rewrite it, then opens the session under m_mutex, which also guards the
 * connection string and m_streaming. Batches run one at a time under m_runMutex, and m_streaming
 * points at the running collector so Cancel and Close can reach it from other threads. A dropped
 * link (ProviderFailure) closes the connection through LoseSession and ends the current period, so
 * recordsets opened in that period fail. Events go to every sink through Fire, which stops calling
 * a sink for an event once it answers adStatusUnwantedEvent.
 */
#include "platform/ado/AdoConnection.h"

#include <exception>

#include "platform/ado/AdoRecordset.h"
#include "platform/ado/ValueMapping.h"

namespace tw::ado {

namespace conndetail {
constexpr const char* kSource = "ADODB.Connection";
constexpr const char* kVersion = "2.8";

// Joins only the error messages, one per line: errors "a" and "b" around an info note give "a\nb".
// With no errors the result is empty.
std::string JoinTexts(const std::vector<ProviderMessage>& messages)
{
    std::string text;
    for (const ProviderMessage& message : messages) {
        if (!message.IsError())
            continue;
        if (!text.empty())
            text += "\n";
        text += message.text;
    }
    return text;
}

// In a handler: what a provider threw that is not one of its failures (a
// fault of its own) as an error of the call, so that it reaches the caller
// as every other error does instead of ending the program.
ProviderMessage UnexpectedThrow()
{
    try {
        // Rethrows the exception being handled, so this must only be called from inside a catch
        // block.
        throw;
    } catch (const std::exception& error) {
        return ProviderMessage{kProviderFailure, 0, 16, "", kSource, error.what()};
    } catch (...) {
        return ProviderMessage{kProviderFailure, 0, 16, "", kSource, "Errors occurred."};
    }
}
} // namespace conndetail

// Each collection is held by its smart pointer without an extra AddRef, and the raw pointer beside
// it reaches the concrete class. These initialisers depend on member declaration order: m_errors
// is read from m_errorsPtr, and m_periods from *m_errors. Properties are filled lazily through the
// FillProperties callback.
ConnectionObject::ConnectionObject()
    : m_errorsPtr(new ErrorsCollection, false),
      m_errors(static_cast<ErrorsCollection*>(m_errorsPtr.GetInterfacePtr())),
      m_propertiesPtr(new PropertiesCollection([this](PropertiesCollection&) { FillProperties(); }), false),
      m_properties(static_cast<PropertiesCollection*>(m_propertiesPtr.GetInterfacePtr())),
      m_points(this),
      m_eventsPoint(&m_points.Add(ADODB::IID_ConnectionEvents)),
      m_periods(std::make_shared<ConnectionPeriods>(*m_errors))
{
}

ConnectionObject::~ConnectionObject()
{
    // The session is moved out under the lock but released after it, so the session's destructor
    // never runs while m_mutex is held.
    std::shared_ptr<ProviderSession> session;
    {
        std::lock_guard lock(m_mutex);
        session.swap(m_session);
    }
}

ConnectionObject* ConnectionFrom(IUnknown* object)
{
    if (!object)
        return nullptr;
    // Queries the object for _Connection; the dynamic_cast then gives null for a connection that
    // is not this class.
    ADODB::_ConnectionPtr connection(object);
    return dynamic_cast<ConnectionObject*>(connection.GetInterfacePtr());
}

HRESULT ConnectionObject::get_Properties(ADODB::Properties** ppvObject)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        // When closed, the last filled values are handed out unchanged.
        if (IsOpen())
            FillProperties();
        HandOut<ADODB::Properties>(ppvObject, m_properties);
    });
}

HRESULT ConnectionObject::get_ConnectionString(BSTR* pbstr)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        std::lock_guard lock(m_mutex);
        HandOutText(pbstr, m_connectionString);
    });
}

HRESULT ConnectionObject::put_ConnectionString(BSTR bstr)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        // The string can change only while closed; an open connection keeps the one it was opened
        // with.
        if (IsOpen())
            Fail(ADODB::adErrObjectOpen);
        std::lock_guard lock(m_mutex);
        m_connectionString = TextOf(bstr);
    });
}

HRESULT ConnectionObject::get_CommandTimeout(long* plTimeout)
{
    // Plain atomic reads need no Guard; only a null out pointer can fail.
    if (!plTimeout)
        return E_POINTER;
    *plTimeout = m_commandTimeout.load();
    return S_OK;
}

HRESULT ConnectionObject::put_CommandTimeout(long lTimeout)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        // Zero is accepted; only negative values are refused.
        if (lTimeout < 0)
            Fail(ADODB::adErrInvalidArgument);
        m_commandTimeout = lTimeout;
    });
}

HRESULT ConnectionObject::get_ConnectionTimeout(long* plTimeout)
{
    if (!plTimeout)
        return E_POINTER;
    *plTimeout = m_connectionTimeout.load();
    return S_OK;
}

HRESULT ConnectionObject::put_ConnectionTimeout(long lTimeout)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        if (lTimeout < 0)
            Fail(ADODB::adErrInvalidArgument);
        // Refused while open, because only OpenSession reads this value.
        if (IsOpen())
            Fail(ADODB::adErrObjectOpen);
        m_connectionTimeout = lTimeout;
    });
}

HRESULT ConnectionObject::get_Version(BSTR* pbstr)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] { HandOutText(pbstr, conndetail::kVersion); });
}

HRESULT ConnectionObject::raw_Close()
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        std::shared_ptr<ProviderSession> session;
        {
            std::lock_guard lock(m_mutex);
            // Closing an already closed connection fails rather than doing nothing.
            if (m_state.load() == ADODB::adStateClosed)
                Fail(ADODB::adErrObjectClosed);
            session.swap(m_session);
            m_state = ADODB::adStateClosed;
            // A reader that stopped reading must not hold the close up.
            if (m_streaming)
                m_streaming->AbandonStreams();
        }
        // Cancel runs outside m_mutex, so a running batch can still take that lock on its way out.
        if (session)
            session->Cancel();
        {
            // Waits for a batch still running on the session before it goes.
            std::lock_guard run(m_runMutex);
            // The last reference held here is dropped while m_runMutex is held, so any RunBatch
            // still executing on this session finishes first.
            session.reset();
        }
        // Its recordsets close with it: a reader's next call fails.
        m_periods->End();
        // Nesting starts again from zero after a close, since the server side of any transaction
        // is gone with the session.
        m_transactionLevel = 0;
        Fire(kDisconnect, ADODB::adStatusOK,
             [this](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) { sink->Disconnect(status, this); });
    });
}

std::shared_ptr<ProviderSession> ConnectionObject::SessionOrFail() const
{
    std::lock_guard lock(m_mutex);
    if (!m_session)
        Fail(ADODB::adErrInvalidConnection);
    // Returns a shared copy, so the session stays alive for the caller even if Close or
    // LoseSession clears m_session meanwhile.
    return m_session;
}

void ConnectionObject::RunBatch(const std::string& text, BatchCollector& collector)
{
    std::shared_ptr<ProviderSession> session = SessionOrFail();
    // try_to_lock tells whether another batch holds the session, so its streams can be unbound
    // before this one blocks.
    std::unique_lock run(m_runMutex, std::try_to_lock);
    if (!run.owns_lock()) {
        // A streamed result still being read holds the session: its rows are
        // kept from here on, so that this batch does not wait for its reader.
        {
            std::lock_guard lock(m_mutex);
            if (m_streaming)
                m_streaming->UnbindStreams();
        }
        // Blocks until the running batch is done with the session.
        run.lock();
    }
    {
        std::lock_guard lock(m_mutex);
        // Cancelled while it waited for the session: it does not run at all.
        if (collector.CancelRequested())
            return;
        // Set only now, with the session held, so CancelBatch and Close see just the batch that
        // actually runs.
        m_streaming = &collector;
    }
    // The raw pointer stays valid because the local `session` keeps the session alive until the
    // canceller is cleared below.
    collector.SetStatementCanceller([raw = session.get()] { raw->Cancel(); });
    try {
        session->Execute(text, collector);
    } catch (const ProviderFailure& failure) {
        // Closed before the batch's reader can hear of it, whether it waits
        // for rows or for the next result or is about to call again: all it
        // does from here on fails with the dropped link, never as a result
        // that ended or an object that was merely closed.
        LoseSession(session, failure.messages);
        // The messages are added after LoseSession, so the connection already reads closed when
        // the reader sees them.
        for (const ProviderMessage& message : failure.messages)
            collector.AddMessage(message);
    } catch (const std::bad_alloc&) {
        collector.FailForLackOfMemory();
    } catch (...) {
        // The batch failed; the session itself said nothing of ending.
        collector.AddMessage(conndetail::UnexpectedThrow());
    }
    // Cleared before m_streaming is released, so no later cancel reaches a session the next batch
    // may be using.
    collector.SetStatementCanceller(nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_streaming = nullptr;
    }
    // A streamed batch's reader shows each step's messages as it takes the step.
    if (!collector.Messages().empty() && !collector.StreamsItems())
        m_errors->Replace(collector.Messages());
}

void ConnectionObject::LoseSession(const std::shared_ptr<ProviderSession>& session,
                                   const std::vector<ProviderMessage>& messages)
{
    std::lock_guard lock(m_mutex);
    // Closed meanwhile by its user: that close speaks for it.
    if (m_session != session)
        return;
    m_session.reset();
    m_transactionLevel = 0;
    m_periods->End(messages);
    m_state = ADODB::adStateClosed;
}

std::vector<ResultItem> ConnectionObject::RunForResults(const std::string& text)
{
    // Errors are cleared first, so afterwards they describe only this batch.
    m_errors->ClearAll();
    // Info messages go out as InfoMessage events while the batch runs; FireInfoMessage drops error
    // messages.
    BatchCollector collector(conndetail::kSource, [this](const ProviderMessage& m) { FireInfoMessage(m); });
    RunBatch(text, collector);
    std::vector<ResultItem> items = collector.TakeItems();
    // Every item comes back before anything is thrown, and the first Failure item in order becomes
    // the thrown error.
    for (const ResultItem& item : items)
        if (item.kind == ResultItem::Kind::Failure)
            FailFromMessages(item.errors.front().hr, item.errors);
    return items;
}

std::vector<ResultItem> ConnectionObject::ListCatalogs()
{
    m_errors->ClearAll();
    std::shared_ptr<ProviderSession> session = SessionOrFail();
    BatchCollector collector(conndetail::kSource, nullptr);
    try {
        // Unlike RunBatch, this blocks on the session without unbinding a streaming reader first.
        std::lock_guard run(m_runMutex);
        session->ListCatalogs(collector);
    } catch (const ProviderFailure& failure) {
        // A ProviderFailure means the link is gone, so the connection closes before the error is
        // thrown.
        LoseSession(session, failure.messages);
        m_errors->Replace(failure.messages);
        FailFromMessages(failure.hr, failure.messages);
    } catch (...) {
        // Any other throw is reported as a provider failure but leaves the session open.
        const std::vector<ProviderMessage> messages{conndetail::UnexpectedThrow()};
        m_errors->Replace(messages);
        FailFromMessages(kProviderFailure, messages);
    }
    std::vector<ResultItem> items = collector.TakeItems();
    for (const ResultItem& item : items)
        if (item.kind == ResultItem::Kind::Failure) {
            m_errors->Replace(item.errors);
            FailFromMessages(item.errors.front().hr, item.errors);
        }
    return items;
}

void ConnectionObject::FailFromMessages(HRESULT hr, const std::vector<ProviderMessage>& messages)
{
    // A non-failing hr, for example S_OK carried by a message, is replaced by kErrorsInCommand, so
    // this call always fails.
    FailWith(FAILED(hr) ? hr : kErrorsInCommand, conndetail::JoinTexts(messages), FirstErrorLine(messages));
}

void ConnectionObject::RunStatement(const std::string& text) { RunForResults(text); }

void ConnectionObject::CancelRunning()
{
    std::shared_ptr<ProviderSession> session;
    {
        std::lock_guard lock(m_mutex);
        session = m_session;
        // A streamed batch may be waiting for a reader to take its rows, where
        // the session's cancel would not reach it: its rows still coming are
        // dropped, so that it stops at once and the session is free again.
        // The session is cancelled first: rows given up before would let it
        // run the batch's next statement.
        if (m_streaming) {
            // The request is marked before the session is cancelled, so the batch treats whatever
            // follows as a cancel and not as a failure.
            m_streaming->RequestCancel();
            if (session)
                session->Cancel();
            m_streaming->AbandonStreams();
            // The streaming case also cancels the session itself, so the cancel below is skipped.
            return;
        }
    }
    if (session)
        session->Cancel();
}

void ConnectionObject::CancelBatch(BatchCollector& batch)
{
    // Marked before taking the lock, so a batch still waiting in RunBatch sees the request and
    // returns without running.
    batch.RequestCancel();
    // Under the lock the batch cannot end and let the next one start between
    // the check and the cancel, so the cancel never reaches another batch.
    std::lock_guard lock(m_mutex);
    if (m_streaming == &batch && m_session)
        m_session->Cancel();
}

HRESULT ConnectionObject::raw_Execute(BSTR CommandText, VARIANT* RecordsAffected, long Options,
                                      ADODB::_Recordset** ppiRset)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        if (!IsOpen())
            Fail(ADODB::adErrObjectClosed);
        ADODB::_RecordsetPtr recordset(new RecordsetObject, false);
        auto* object = static_cast<RecordsetObject*>(recordset.GetInterfacePtr());
        // An unspecified option defaults to text: adOptionUnspecified becomes adCmdText.
        const long options = Options == ADODB::adOptionUnspecified ? static_cast<long>(ADODB::adCmdText) : Options;
        if (!ppiRset || (options & ADODB::adExecuteNoRecords))
            object->RunWhole();
        object->OpenOnConnection(this, TextOf(CommandText), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly, options);
        if (RecordsAffected) {
            // The caller's variant is cleared first, so whatever it held is released before it is
            // overwritten with a VT_I4 count.
            VariantClear(RecordsAffected);
            RecordsAffected->vt = VT_I4;
            RecordsAffected->lVal = object->FirstRecordsAffected();
        }
        if (ppiRset)
            HandOut<ADODB::_Recordset>(ppiRset, (options & ADODB::adExecuteNoRecords) ? nullptr : recordset.GetInterfacePtr());
    });
}

HRESULT ConnectionObject::raw_BeginTrans(long* TransactionLevel)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        RunStatement("BEGIN TRANSACTION");
        // Counted only after the statement succeeds, because RunStatement throws on failure: the
        // first BeginTrans reports level 1.
        const long level = ++m_transactionLevel;
        if (TransactionLevel)
            *TransactionLevel = level;
        Fire(kBeginTrans, ADODB::adStatusOK, [&](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) {
            sink->BeginTransComplete(level, nullptr, status, this);
        });
    });
}

HRESULT ConnectionObject::raw_CommitTrans()
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        RunStatement("COMMIT TRANSACTION");
        // Never drops below zero, even for a commit without a matching BeginTrans.
        if (m_transactionLevel > 0)
            --m_transactionLevel;
        Fire(kCommitTrans, ADODB::adStatusOK, [&](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) {
            sink->CommitTransComplete(nullptr, status, this);
        });
    });
}

HRESULT ConnectionObject::raw_RollbackTrans()
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        RunStatement("ROLLBACK TRANSACTION");
        // Any rollback ends every nesting level at once.
        m_transactionLevel = 0;
        Fire(kRollbackTrans, ADODB::adStatusOK, [&](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) {
            sink->RollbackTransComplete(nullptr, status, this);
        });
    });
}

HRESULT ConnectionObject::raw_Open(BSTR ConnectionString, BSTR UserID, BSTR Password, long Options)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        if (m_state.load() != ADODB::adStateClosed)
            Fail(ADODB::adErrObjectOpen);
        std::string text = TextOf(ConnectionString);
        // An empty argument falls back to the ConnectionString property.
        if (text.empty()) {
            std::lock_guard lock(m_mutex);
            text = m_connectionString;
        }
        std::string user = TextOf(UserID);
        std::string password = TextOf(Password);
        BSTR willText = tw::SysAllocStringUtf8(text.c_str());
        BSTR willUser = tw::SysAllocStringUtf8(user.c_str());
        BSTR willPassword = tw::SysAllocStringUtf8(password.c_str());
        long options = Options;
        bool cancelled = false;
        // Sinks get pointers to the BSTRs and may replace any of them. One cancelling sink is
        // enough, and later sinks cannot undo it.
        Fire(kWillConnect, ADODB::adStatusOK, [&](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) {
            sink->WillConnect(&willText, &willUser, &willPassword, &options, status, this);
            cancelled = cancelled || *status == ADODB::adStatusCancel;
        });
        // The possibly replaced texts are read back before the BSTRs are freed; this happens even
        // on cancel, so nothing leaks.
        text = TextOf(willText);
        user = TextOf(willUser);
        password = TextOf(willPassword);
        SysFreeString(willText);
        SysFreeString(willUser);
        SysFreeString(willPassword);
        if (cancelled)
            Fail(ADODB::adErrOperationCancelled);
        OpenSession(text, user, password);
    });
}

void ConnectionObject::OpenSession(const std::string& text, const std::string& user, const std::string& password)
{
    m_errors->ClearAll();
    std::string parseError;
    std::optional<ConnectionString> settings = ConnectionString::Parse(text, &parseError);
    try {
        // A parse error is thrown as a ProviderFailure, so it takes the same reporting path as a
        // failed login.
        if (!settings)
            throw ProviderFailure{kProviderFailure, {ProviderMessage{kProviderFailure, 0, 16, "", conndetail::kSource, parseError}}};
        std::shared_ptr<ProviderSession> session = OpenProviderSession(*settings, user, password, m_connectionTimeout.load());
        // What the server said as it let the session in waits in Errors, the connection open.
        if (std::vector<ProviderMessage> notes = session->TakeOpenNotes(); !notes.empty())
            m_errors->Replace(std::move(notes));
        {
            std::lock_guard lock(m_mutex);
            m_session = std::move(session);
            m_connectionString = text;
            // Records the period this open belongs to, so get_State can tell when a dropped link
            // has ended it.
            m_openPeriod = m_periods->Current();
            m_state = ADODB::adStateOpen;
        }
    } catch (...) {
        ProviderFailure failure{kProviderFailure, {}};
        try {
            // Rethrows to tell a provider failure, whose messages are kept, from any other throw,
            // which becomes one generic message.
            throw;
        } catch (const ProviderFailure& thrown) {
            failure = thrown;
        } catch (...) {
            failure.messages.push_back(conndetail::UnexpectedThrow());
        }
        m_errors->Replace(failure.messages);
        const ProviderMessage* first = failure.messages.empty() ? nullptr : &failure.messages.front();
        // ConnectComplete gets the first message as its error, or null if there are none, before
        // the open fails.
        Fire(kConnectComplete, ADODB::adStatusErrorsOccurred,
             [&](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) {
                 sink->ConnectComplete(ErrorFor(first), status, this);
             });
        FailFromMessages(failure.hr, failure.messages);
    }
    // Reached only on success, because FailFromMessages never returns.
    m_parseOnlyHeld = false; // a new session holds nothing
    FillProperties();
    Fire(kConnectComplete, ADODB::adStatusOK, [&](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) {
        sink->ConnectComplete(nullptr, status, this);
    });
}

void ConnectionObject::FillProperties()
{
    std::shared_ptr<ProviderSession> session;
    {
        std::lock_guard lock(m_mutex);
        // Only the copy is taken under the lock; the provider is queried outside it.
        session = m_session;
    }
    if (!session)
        return;
    for (const char* name : {"Provider Name", "Data Source", "DBMS Name", "DBMS Version", "Driver Name"})
        m_properties->Set(name, _variant_t(session->StaticProperty(name).c_str()));
    // The provider reports this as text, and only "1" becomes 1.
    m_properties->Set("Multiple Results", _variant_t(session->StaticProperty("Multiple Results") == "1" ? 1 : 0));
    m_properties->Set("Current Catalog", _variant_t(session->CurrentDatabase().c_str()),
                      [this](const _variant_t& value) { UseDatabase(static_cast<const char*>(_bstr_t(value))); });
    if (session->CanHoldParseOnly())
        m_properties->Set("Parse Only Held", _variant_t(m_parseOnlyHeld.load()), [this](const _variant_t& value) {
            const bool hold = static_cast<bool>(value);
            SessionOrFail()->HoldParseOnly(hold);
            m_parseOnlyHeld = hold;
        });
}

void ConnectionObject::UseDatabase(const std::string& name)
{
    std::string bare = name;
    // Strips one pair of enclosing brackets before quoting again: "[Sales]" becomes Sales, "[]"
    // becomes empty, and a lone "[" is kept.
    if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']')
        bare = bare.substr(1, bare.size() - 2);
    RunStatement("use " + QuoteName(bare));
}

HRESULT ConnectionObject::get_Errors(ADODB::Errors** ppvObject)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] { HandOut<ADODB::Errors>(ppvObject, m_errors); });
}

HRESULT ConnectionObject::get_DefaultDatabase(BSTR* pbstr)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        HandOutText(pbstr, SessionOrFail()->CurrentDatabase());
    });
}

HRESULT ConnectionObject::put_DefaultDatabase(BSTR bstr)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        // Fails with an invalid connection when closed, before any statement is built.
        SessionOrFail();
        UseDatabase(TextOf(bstr));
    });
}

HRESULT ConnectionObject::get_State(long* plObjState)
{
    if (!plObjState)
        return E_POINTER;
    long state = m_state.load();
    // A dropped link reads closed the moment its recordsets learn of it, and
    // not before: whoever meets it in one finds the other so too.
    if (state == ADODB::adStateOpen && m_periods->Ended(m_openPeriod.load()))
        state = ADODB::adStateClosed;
    *plObjState = state;
    return S_OK;
}

HRESULT ConnectionObject::get_CursorLocation(ADODB::CursorLocationEnum* plCursorLoc)
{
    if (!plCursorLoc)
        return E_POINTER;
    *plCursorLoc = static_cast<ADODB::CursorLocationEnum>(m_cursorLocation.load());
    return S_OK;
}

HRESULT ConnectionObject::put_CursorLocation(ADODB::CursorLocationEnum lCursorLoc)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        // Only these three values are accepted.
        if (lCursorLoc != ADODB::adUseServer && lCursorLoc != ADODB::adUseClient && lCursorLoc != ADODB::adUseNone)
            Fail(ADODB::adErrInvalidArgument);
        m_cursorLocation = lCursorLoc;
    });
}

HRESULT ConnectionObject::get_Provider(BSTR* pbstr)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] { HandOutText(pbstr, "SQLOLEDB.1"); });
}

HRESULT ConnectionObject::raw_OpenSchema(ADODB::SchemaEnum Schema, VARIANT, VARIANT, ADODB::_Recordset** pprset)
{
    return Guard(conndetail::kSource, ADODB::IID__Connection, [&] {
        // Only the catalog list is supported; the restriction arguments are not read.
        if (Schema != ADODB::adSchemaCatalogs)
            Fail(ADODB::adErrFeatureNotAvailable);
        std::vector<ResultItem> items = ListCatalogs();
        ADODB::_RecordsetPtr recordset(new RecordsetObject, false);
        static_cast<RecordsetObject*>(recordset.GetInterfacePtr())->OpenResults(this, std::move(items));
        HandOut<ADODB::_Recordset>(pprset, recordset);
    });
}

HRESULT ConnectionObject::raw_Cancel()
{
    // Always reports success, whether or not anything was running.
    CancelRunning();
    return S_OK;
}

HRESULT ConnectionObject::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    // The out pointer is nulled even though enumeration is not offered; sinks are found through
    // FindConnectionPoint.
    if (ppEnum)
        *ppEnum = nullptr;
    return E_NOTIMPL;
}

HRESULT ConnectionObject::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) { return m_points.Find(riid, ppCP); }

ADODB::ErrorPtr ConnectionObject::ErrorFor(const ProviderMessage* message) const
{
    if (!message)
        return nullptr;
    // Wraps the message in a new error object owned by the returned pointer without an extra
    // AddRef.
    return ADODB::ErrorPtr(new ErrorObject(*message), false);
}

void ConnectionObject::Fire(EventId id, ADODB::EventStatusEnum initialStatus, const EventCall& call)
{
    // Holds a reference while sinks run, so a sink releasing the connection cannot destroy it
    // mid-loop.
    AddRef();
    m_eventsPoint->FireEach([&](IUnknown* sinkUnknown) {
        {
            std::lock_guard lock(m_unwantedMutex);
            // Skips sinks that answered adStatusUnwantedEvent for this event before; the pair is
            // remembered for the connection's life.
            if (m_unwanted.count({sinkUnknown, id}))
                return;
        }
        // Each sink starts from the initial status, so one sink's answer does not reach the next.
        ADODB::EventStatusEnum status = initialStatus;
        call(static_cast<ADODB::ConnectionEvents*>(sinkUnknown), &status);
        if (status == ADODB::adStatusUnwantedEvent) {
            std::lock_guard lock(m_unwantedMutex);
            m_unwanted.insert({sinkUnknown, id});
        }
    });
    Release();
}

void ConnectionObject::FireInfoMessage(const ProviderMessage& message)
{
    // Only non-error notes become InfoMessage events; errors reach the caller through the failing
    // call.
    if (message.IsError())
        return;
    ADODB::ErrorPtr error = ErrorFor(&message);
    Fire(kInfoMessage, ADODB::adStatusOK, [&](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) {
        sink->InfoMessage(error, status, this);
    });
}

bool ConnectionObject::FireWillExecute(std::string& source, ADODB::CursorTypeEnum& cursorType,
                                       ADODB::LockTypeEnum& lockType, long& options, ADODB::_Recordset* recordset)
{
    // Sinks may replace the text through the BSTR pointer; the text read back below is what gets
    // executed.
    BSTR text = tw::SysAllocStringUtf8(std::string_view(source));
    bool cancelled = false;
    Fire(kWillExecute, ADODB::adStatusOK, [&](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) {
        sink->WillExecute(&text, &cursorType, &lockType, &options, status, nullptr, recordset, this);
        cancelled = cancelled || *status == ADODB::adStatusCancel;
    });
    source = TextOf(text);
    SysFreeString(text);
    // True means go ahead: any one sink answering adStatusCancel makes this false.
    return !cancelled;
}

void ConnectionObject::FireExecuteComplete(long recordsAffected, const ProviderMessage* error,
                                           ADODB::_Recordset* recordset)
{
    ADODB::ErrorPtr errorObject = ErrorFor(error);
    // An error makes the sinks start from ErrorsOccurred instead of OK.
    const ADODB::EventStatusEnum initial = error ? ADODB::adStatusErrorsOccurred : ADODB::adStatusOK;
    Fire(kExecuteComplete, initial, [&](ADODB::ConnectionEvents* sink, ADODB::EventStatusEnum* status) {
        sink->ExecuteComplete(recordsAffected, errorObject, status, nullptr, recordset, this);
    });
}

} // namespace tw::ado
