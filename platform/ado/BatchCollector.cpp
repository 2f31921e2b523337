#include "platform/ado/BatchCollector.h"

#include <algorithm>
#include <new>

#include "platform/ado/AdoEnums.h"
#include "platform/ado/MessageMemory.h"
#include "platform/ado/ValueMapping.h"

namespace tw::ado {

namespace collectordetail {
// The first page goes as soon as it has a few rows, so the reader starts at
// once; later pages are larger, so that a reader which keeps up is woken
// once for many rows; a page also goes when it has waited this long.
constexpr size_t kFirstPageRows = 64;
constexpr size_t kPageRows = 1024;
// A page of long rows goes at about this size, whatever its row count.
constexpr size_t kPageBytes = size_t(1) << 20;
constexpr auto kPageWait = std::chrono::milliseconds(10);

// What a message takes where the collector keeps it: in the notes or
// errors of the item it goes with, and, kept whole, also in the batch's list,
// with the room that list keeps to grow into (it doubles as it fills).
int64_t MessageBytes(const ProviderMessage& message, bool streamed)
{
    const int64_t listed = ListedMessageBytes(message);
    return streamed ? listed : listed + MessageFootprint(message) + int64_t(sizeof(ProviderMessage));
}

constexpr long kInsufficientMemoryNumber = 701;

// The failures that end a batch because memory ran short take none of it.
bool TakesNoMemory(const ProviderMessage& message)
{
    return message.hr == kMessagesTooMany || message.nativeError == kInsufficientMemoryNumber;
}
} // namespace collectordetail

ProviderMessage InsufficientMemory(const std::string& source)
{
    return ProviderMessage{kErrorsInCommand, collectordetail::kInsufficientMemoryNumber, 17, "42000", source,
                           "There is insufficient system memory in resource pool 'default' to run this query."};
}

void BatchCollector::FailForLackOfMemory() noexcept
{
    m_stopped = true;
    try {
        const ProviderMessage failure = InsufficientMemory(m_source);
        FinishStream();
        if (!Streamed())
            m_messages.push_back(failure);
        AddError(failure);
        if (m_onMessage)
            m_onMessage(failure);
    } catch (...) {
        // Not even the failure could be kept: the batch ends as it stands.
    }
}

BatchCollector::~BatchCollector() { GiveBackMessageMemory(m_heldBytes.exchange(0)); }

void BatchCollector::SetStatementCanceller(std::function<void()> cancel)
{
    std::lock_guard lock(m_cancellerMutex);
    m_cancelStatement = std::move(cancel);
}

int64_t BatchCollector::BytesFor(const ProviderMessage& message)
{
    return collectordetail::MessageBytes(message, true);
}

bool BatchCollector::HoldMessage(const ProviderMessage& message)
{
    const int64_t bytes = collectordetail::MessageBytes(message, Streamed());
    if (!TakeMessageMemory(bytes))
        return false;
    m_heldBytes += bytes;
    return true;
}

template <class List>
void BatchCollector::LetGo(const List& messages)
{
    int64_t bytes = 0;
    for (const ProviderMessage& message : messages)
        if (!collectordetail::TakesNoMemory(message))
            bytes += collectordetail::MessageBytes(message, Streamed());
    bytes = std::min(bytes, m_heldBytes.load());
    m_heldBytes -= bytes;
    GiveBackMessageMemory(bytes);
}

// As a Cancel does, but said as what it is: the reader finds the messages up
// to here, then this failure.
void BatchCollector::StopForTooManyMessages()
{
    m_tooMany = true;
    m_stopped = true;
    FinishStream();
    const ProviderMessage tooMany{kMessagesTooMany, 0, 16, "HY001", m_source,
                                  "The statement sent more messages than may be kept; it was cancelled."};
    if (!Streamed())
        m_messages.push_back(tooMany);
    AddError(tooMany);
    std::function<void()> cancel;
    {
        std::lock_guard lock(m_cancellerMutex);
        cancel = m_cancelStatement;
    }
    if (cancel)
        cancel();
    if (m_onMessage)
        m_onMessage(tooMany);
}

BatchCollector::BatchCollector(std::string source, MessageCallback onMessage, Mode mode)
    : m_source(std::move(source)), m_onMessage(std::move(onMessage)), m_mode(mode)
{
}

void BatchCollector::BeginResultSet(const std::vector<tw::server::ColumnInfo>& columns)
{
    FinishStream();
    // Stopped at the bound on messages: its failure ends the batch.
    if (m_tooMany)
        return;
    if (Streamed())
        WaitForReader();
    ResultItem item;
    item.kind = ResultItem::Kind::Rows;
    item.rowset = std::make_shared<Rowset>();
    item.rowset->fields.reserve(columns.size());
    for (const tw::server::ColumnInfo& column : columns)
        item.rowset->fields.push_back(FieldFromColumn(column));
    if (Streamed()) {
        item.stream = std::make_shared<RowStream>(item.rowset->fields);
        m_stream = item.stream;
        m_fields = item.rowset;
        m_pageLimit = collectordetail::kFirstPageRows;
        m_pageStarted = std::chrono::steady_clock::now();
        m_nextBookmark = 1;
    }
    AddItem(std::move(item));
    m_inResultSet = true;
}

bool BatchCollector::RowFetched(const tw::server::Row& row)
{
    m_cells.resize(row.size());
    for (size_t i = 0; i < row.size(); ++i)
        m_cells[i] = tw::server::CellView::Of(row[i]);
    return RowViewed(m_cells.data(), m_cells.size());
}

bool BatchCollector::RowViewed(const tw::server::CellView* cells, size_t cellCount)
{
    if (m_stopped || !m_inResultSet)
        return false;
    const Rowset& rowset = Streamed() ? *m_fields : *m_items.back().rowset;
    const size_t count = rowset.fields.size();
    if (!Streamed()) {
        std::vector<_variant_t> values(count);
        for (size_t i = 0; i < count && i < cellCount; ++i)
            StoreVariantFromCell(cells[i], rowset.fields[i], values[i]);
        m_items.back().rowset->AppendRecord(std::move(values));
        return true;
    }
    // The result's rows were ended early by an error: nothing reads more.
    if (!m_stream)
        return true;
    // The cells are only copied here: the reader makes them into values of
    // the fields' types as it takes the page (see RowStream). A page the
    // reader gave back keeps its storage, so nothing is allocated row by row.
    if (m_page.Empty() && m_page.cells.capacity() == 0)
        m_stream->TakeSpentPage(m_page);
    if (m_page.Empty()) {
        m_page.columns = count;
        m_page.firstBookmark = m_nextBookmark;
    }
    m_page.AppendRow(cells, cellCount);
    ++m_nextBookmark;
    const size_t filled = m_page.rows;
    const bool full = filled >= m_pageLimit || m_page.Bytes() >= collectordetail::kPageBytes;
    const bool waited =
        filled % 16 == 0 && std::chrono::steady_clock::now() - m_pageStarted >= collectordetail::kPageWait;
    return full || waited ? FlushPage() : true;
}

bool BatchCollector::FlushPage()
{
    if (m_page.Empty() || !m_stream)
        return true;
    const size_t bytes = m_page.Bytes();
    const bool taken = m_stream->Push(std::move(m_page), bytes);
    m_page = CellPage();
    m_pageLimit = collectordetail::kPageRows;
    m_pageStarted = std::chrono::steady_clock::now();
    return taken;
}

void BatchCollector::EndResultSet()
{
    m_inResultSet = false;
    if (!Streamed())
        return;
    FlushPage();
    // A failed row's errors come next, as messages: the rows end with them.
    if (!m_rowsFailed)
        FinishStream();
}

void BatchCollector::StillWorking()
{
    if (m_page.Empty() || !m_stream || m_stopped)
        return;
    // Given up by the reader: the next row learns it when its page goes.
    if (std::chrono::steady_clock::now() - m_pageStarted >= collectordetail::kPageWait)
        FlushPage();
}

void BatchCollector::RowsFailed()
{
    m_rowsFailed = true;
}

void BatchCollector::FinishStream()
{
    if (!m_stream)
        return;
    // Rows written and not yet handed over belong to this result.
    FlushPage();
    LetGo(m_fetchErrors);
    m_stream->Finish(std::move(m_fetchErrors));
    m_fetchErrors.clear();
    m_stream = nullptr;
    m_page = CellPage();
    m_rowsFailed = false;
}

void BatchCollector::RowsAffected(int64_t count, tw::server::RowCountOf of)
{
    FinishStream();
    // A SELECT's own count is not a result of its own.
    if (of == tw::server::RowCountOf::ResultSet || m_tooMany)
        return;
    ResultItem item;
    item.kind = ResultItem::Kind::Count;
    item.recordsAffected = static_cast<long>(count);
    AddItem(std::move(item));
}

void BatchCollector::AddItem(ResultItem item)
{
    std::lock_guard lock(m_itemsMutex);
    if (item.stream)
        m_streams.push_back(item.stream);
    item.notes = std::move(m_notes);
    m_notes.clear();
    m_items.push_back(std::move(item));
    if (!Streamed())
        return;
    // Rows are read as they come; a count or failure waits for what follows,
    // since the errors that come together make one failure.
    m_published = m_items.size() - (m_items.back().kind == ResultItem::Kind::Rows ? 0 : 1);
    m_itemsChanged.notify_all();
}

void BatchCollector::FinishBatch()
{
    FlushPage();
    FinishStream();
    std::lock_guard lock(m_itemsMutex);
    m_batchOver = true;
    m_published = m_items.size();
    m_itemsChanged.notify_all();
}

bool BatchCollector::NextItem(ResultItem& item)
{
    std::unique_lock lock(m_itemsMutex);
    m_itemsChanged.wait(lock, [this] { return m_taken < m_published || m_batchOver; });
    if (m_taken >= m_published)
        return false;
    item = std::move(m_items[m_taken++]);
    m_itemsChanged.notify_all();
    LetGo(item.notes);
    LetGo(item.errors);
    return true;
}

namespace collectordetail {
std::mutex g_abandonedHookMutex;
std::function<void()> g_abandonedHook;

std::function<void()> AbandonedHook()
{
    std::lock_guard lock(g_abandonedHookMutex);
    return g_abandonedHook;
}

std::mutex g_heldHookMutex;
std::function<void()> g_heldHook;
} // namespace collectordetail

void BatchCollector::SetHeldHookForTesting(std::function<void()> hook)
{
    std::lock_guard lock(collectordetail::g_heldHookMutex);
    collectordetail::g_heldHook = std::move(hook);
}

void BatchCollector::WaitForReader()
{
    std::unique_lock lock(m_itemsMutex);
    const auto mayGoOn = [this] {
        return m_items.size() - m_taken < kItemsAhead || m_unbound || m_stopped.load() || m_cancelRequested.load();
    };
    if (mayGoOn())
        return;
    std::function<void()> hook;
    {
        std::lock_guard hookLock(collectordetail::g_heldHookMutex);
        hook = collectordetail::g_heldHook;
    }
    if (hook) {
        lock.unlock();
        hook();
        lock.lock();
    }
    m_itemsChanged.wait(lock, mayGoOn);
}

size_t BatchCollector::ItemsWaiting()
{
    std::lock_guard lock(m_itemsMutex);
    return m_items.size() - m_taken;
}

// A provider held for its reader hears at once that it need not wait.
void BatchCollector::StopFetching()
{
    m_stopped = true;
    std::lock_guard lock(m_itemsMutex);
    m_itemsChanged.notify_all();
}

void BatchCollector::RequestCancel()
{
    m_cancelRequested = true;
    std::lock_guard lock(m_itemsMutex);
    m_itemsChanged.notify_all();
}

void BatchCollector::SetAbandonedHookForTesting(std::function<void()> hook)
{
    std::lock_guard lock(collectordetail::g_abandonedHookMutex);
    collectordetail::g_abandonedHook = std::move(hook);
}

void BatchCollector::AbandonStreams()
{
    const bool wasStopped = m_stopped.exchange(true);
    bool running = false;
    {
        std::lock_guard lock(m_itemsMutex);
        for (const std::shared_ptr<RowStream>& stream : m_streams)
            stream->Abandon();
        running = !m_batchOver;
        m_itemsChanged.notify_all();
    }
    if (!wasStopped && running)
        if (const std::function<void()> hook = collectordetail::AbandonedHook())
            hook();
}

ProviderMessage ProviderMessageOf(const tw::server::Message& message, HRESULT hr, const std::string& source)
{
    ProviderMessage converted;
    converted.hr = hr;
    converted.nativeError = message.number;
    converted.severity = message.severity;
    converted.sqlState = message.IsError() ? "42000" : "01000";
    converted.source = source;
    converted.text = message.text;
    converted.line = message.line;
    return converted;
}

void BatchCollector::MessageReceived(const tw::server::Message& message)
{
    AddMessage(ProviderMessageOf(message, message.IsError() ? kErrorsInCommand : S_OK, m_source));
}

void BatchCollector::AddMessage(const ProviderMessage& message)
{
    // Cancelled at the bound: the server's words of the cancel are not news.
    // Nor are they after a cancel asked for: what is kept is what the batch
    // printed before it.
    if (m_tooMany || (m_cancelRequested.load() && !message.IsError()))
        return;
    // A streamed batch's reader has each message with its step: only the
    // step keeps it here. Kept whole, the batch's list keeps it too.
    if (!collectordetail::TakesNoMemory(message) && !HoldMessage(message)) {
        StopForTooManyMessages();
        return;
    }
    if (!Streamed())
        m_messages.push_back(message);
    if (!message.IsError()) {
        std::lock_guard lock(m_itemsMutex);
        m_notes.push_back(message);
    }
    if (m_stream && m_rowsFailed && message.IsError()) {
        // Raised where the reader moves past the last row that was read.
        m_fetchErrors.push_back(message);
    } else if (message.IsError()) {
        FinishStream();
        AddError(message);
    }
    if (m_onMessage)
        m_onMessage(message);
}

void BatchCollector::AddError(const ProviderMessage& message)
{
    {
        std::lock_guard lock(m_itemsMutex);
        // Errors that come together make one failure; one after a PRINT is a
        // statement of its own, shown after what was printed.
        if (!m_items.empty() && m_items.back().kind == ResultItem::Kind::Failure && m_published < m_items.size() &&
            m_notes.empty()) {
            m_items.back().errors.push_back(message);
            return;
        }
    }
    ResultItem item;
    item.kind = ResultItem::Kind::Failure;
    item.errors.push_back(message);
    AddItem(std::move(item));
}

void BatchCollector::ReturnStatus(int) {}

void BatchCollector::OutputParameter(const std::string&, const tw::server::Value&) {}

std::vector<ResultItem> BatchCollector::TakeItems() { return std::move(m_items); }

MessageList BatchCollector::TakeTrailingNotes()
{
    {
        std::lock_guard lock(m_itemsMutex);
        if (!m_batchOver)
            return {};
    }
    return TakeHeldNotes();
}

MessageList BatchCollector::TakeHeldNotes()
{
    std::lock_guard lock(m_itemsMutex);
    MessageList notes = std::move(m_notes);
    m_notes.clear();
    LetGo(notes);
    return notes;
}

} // namespace tw::ado

namespace tw::ado {

void BatchCollector::UnbindStreams()
{
    std::lock_guard lock(m_itemsMutex);
    for (const std::shared_ptr<RowStream>& stream : m_streams)
        stream->Unbind();
    m_unbound = true;
    m_itemsChanged.notify_all();
}

} // namespace tw::ado
