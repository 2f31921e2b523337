// Turns what a provider streams into the results a recordset walks: one item
// per result set (with its rows), per statement count, and per failure, in
// the order the batch produced them. Messages are also handed to a callback
// as they arrive, for the connection's InfoMessage event.
//
// Kept whole, the items are taken once the batch is over (TakeItems).
// Streamed, a reader on another thread takes each item as soon as it is
// known (NextItem), and a result's rows reach it page by page through the
// item's RowStream while the provider goes on.
//
// The messages it holds for the reader count against the memory they may
// take (see MessageMemory); at that bound the statement is cancelled and the
// batch ends with a failure of kMessagesTooMany.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>
#include <vector>

#include "platform/ado/Provider.h"
#include "platform/ado/RowStream.h"
#include "platform/ado/Rowset.h"

namespace tw::ado {

struct ResultItem {
    enum class Kind { Rows, Count, Failure };
    Kind kind = Kind::Count;
    std::shared_ptr<Rowset> rowset;
    // The rows still arriving, when streamed; `rowset` then holds the fields.
    std::shared_ptr<RowStream> stream;
    long recordsAffected = -1;
    std::vector<ProviderMessage> errors;
    // Informational messages (PRINT, low-severity RAISERROR) the server sent
    // before this item, so a reader can show them in order among the results.
    MessageList notes;
    // The notes and errors were moved into the connection's Errors already
    // (a failure met at once): the reader that meets it leaves them there.
    bool shown = false;
};

// The number of the failure a batch ends with when its messages reached the
// memory they may take (a statement that never ends, printing).
constexpr HRESULT kMessagesTooMany = E_OUTOFMEMORY;

// The failure a batch ends with when memory ran out while it ran: SQL
// Server's own 701.
ProviderMessage InsufficientMemory(const std::string& source);

class BatchCollector final : public tw::server::ResultSink {
public:
    using MessageCallback = std::function<void(const ProviderMessage&)>;

    enum class Mode { Whole, Streamed };
    BatchCollector(std::string source, MessageCallback onMessage, Mode mode = Mode::Whole);
    ~BatchCollector() override;
    BatchCollector(const BatchCollector&) = delete;
    BatchCollector& operator=(const BatchCollector&) = delete;

    void BeginResultSet(const std::vector<tw::server::ColumnInfo>& columns) override;
    bool RowFetched(const tw::server::Row& row) override;
    bool TakesCellViews() const override { return true; }
    bool RowViewed(const tw::server::CellView* cells, size_t count) override;
    void EndResultSet() override;
    void RowsFailed() override;
    // Rows held in a page that has waited long enough go to the reader, even
    // when the server finds no further row for a long while.
    void StillWorking() override;
    void RowsAffected(int64_t count, tw::server::RowCountOf of) override;
    void MessageReceived(const tw::server::Message& message) override;
    void ReturnStatus(int status) override;
    void OutputParameter(const std::string& name, const tw::server::Value& value) override;

    // Adds messages a provider reports itself (ODBC diagnostics).
    void AddMessage(const ProviderMessage& message);
    // An allocation failed while the batch ran: it ends with 701. This takes
    // no memory of the bound and throws nothing, so that the batch's reader
    // hears of it even when memory is short.
    void FailForLackOfMemory() noexcept;
    // Stops taking rows: the provider ends the statement.
    void StopFetching();
    // Someone asked for this batch to stop; one that has not started yet never starts.
    void RequestCancel();
    bool CancelRequested() const { return m_cancelRequested.load(); }
    // How the provider cancels the statement running, while it runs; the
    // collector calls it from the provider's own thread when the messages it
    // holds reach their bound.
    void SetStatementCanceller(std::function<void()> cancel);
    // The messages reached their bound: the batch was stopped.
    bool MessagesTooMany() const { return m_tooMany.load(); }
    // What the messages it holds take now, in bytes.
    int64_t HeldMessageBytes() const { return m_heldBytes.load(); }
    // What a streamed collector's copy of `message` takes of the memory
    // messages may take.
    static int64_t BytesFor(const ProviderMessage& message);

    std::vector<ResultItem> TakeItems();
    // Streamed batches show their messages step by step, as the reader takes each item.
    bool StreamsItems() const { return Streamed(); }
    const std::vector<ProviderMessage>& Messages() const { return m_messages; }

    // Streamed. The provider's side: the batch is over, nothing more comes.
    void FinishBatch();
    // The reader's side: the next item; false when the batch is over and all
    // were taken. Blocks until one or the other.
    bool NextItem(ResultItem& item);
    // The reader wants nothing more: rows still coming are dropped, and the
    // provider goes on to the batch's next statement unless the batch was
    // cancelled on the session first.
    void AbandonStreams();
    // For tests: runs on the thread that gives a running batch's rows up, just
    // after it did, so a test can let the server go on before anything else
    // that thread does. The program sets none.
    static void SetAbandonedHookForTesting(std::function<void()> hook);
    // The informational messages sent after the last item; once the batch is over.
    MessageList TakeTrailingNotes();
    // The informational messages held now, the batch over or not: those a
    // cancelled batch sent before it stopped.
    MessageList TakeHeldNotes();
    // The provider stops waiting for the reader (see RowStream::Unbind).
    void UnbindStreams();
    // Streamed: at most this many items wait for the reader before a new
    // result waits too, as a server waits for a client that does not read.
    // Without it a batch of endless small results runs as far ahead of a
    // reader slowed by a busy machine as it likes, every result it made
    // held and none of them counted. Enough that the provider, which runs
    // below the reader's priority, seldom keeps the reader waiting on a
    // busy machine; a few hundred small results are a few hundred KB.
    static constexpr size_t kItemsAhead = 256;
    // Items made and not yet taken by the reader.
    size_t ItemsWaiting();
    // For tests: runs on the provider's thread each time a new result waits
    // for the reader to take those before it. The program sets none.
    static void SetHeldHookForTesting(std::function<void()> hook);

private:
    void AddItem(ResultItem item);
    void AddError(const ProviderMessage& message);
    // Streamed: blocks while kItemsAhead items wait for the reader.
    void WaitForReader();
    // Hands the page to the reader; false when it gave the result up.
    bool FlushPage();
    // Ends the rows of the last result, with the errors of a failed row.
    void FinishStream();
    bool Streamed() const { return m_mode == Mode::Streamed; }
    // Counts `message` as this collector keeps it; false at the bound.
    bool HoldMessage(const ProviderMessage& message);
    template <class List>
    void LetGo(const List& messages);
    void StopForTooManyMessages();

    std::string m_source;
    MessageCallback m_onMessage;
    const Mode m_mode;
    std::vector<ResultItem> m_items;
    std::vector<ProviderMessage> m_messages;
    bool m_inResultSet = false;
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_tooMany{false};
    std::atomic<int64_t> m_heldBytes{0};
    std::mutex m_cancellerMutex;
    std::function<void()> m_cancelStatement;

    // Streamed: items up to m_published may be taken, from m_taken on.
    std::mutex m_itemsMutex;
    std::condition_variable m_itemsChanged;
    size_t m_published = 0;
    size_t m_taken = 0;
    bool m_batchOver = false;
    bool m_unbound = false;
    std::vector<std::shared_ptr<RowStream>> m_streams;
    std::shared_ptr<RowStream> m_stream; // of the result whose rows arrive
    std::shared_ptr<const Rowset> m_fields; // its field descriptions
    // The page being written: the cells of the rows read since the last
    // page went, written over a page the reader gave back when one waits.
    CellPage m_page;
    size_t m_pageLimit = 0;
    std::chrono::steady_clock::time_point m_pageStarted;
    long m_nextBookmark = 1;
    bool m_rowsFailed = false;
    std::vector<ProviderMessage> m_fetchErrors;
    // Informational messages waiting for the next item (under m_itemsMutex).
    MessageList m_notes;
    // A row handed over as values, as views of them (see RowFetched).
    std::vector<tw::server::CellView> m_cells;
};

} // namespace tw::ado
