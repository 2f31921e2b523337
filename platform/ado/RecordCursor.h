// The state a recordset shares with its Fields and Field objects: the rows,
// the current position and what may be changed. Every access holds `mutex`,
// since a worker may read while another thread cancels or closes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/ado/AdoEnums.h"
#include "platform/ado/ConnectionPeriods.h"
#include "platform/ado/RowStream.h"
#include "platform/ado/Rowset.h"

namespace tw::ado {

// The lock of a cursor. A reader takes it for every call it makes (each
// field of each row), nearly always unopposed and for a moment, so taking
// it is one atomic exchange and letting it go a plain store. A thread that
// finds it held spins briefly, then sleeps in short steps: the holder may be
// waiting for the provider's next page.
class CursorMutex {
public:
    void lock()
    {
        if (m_held.exchange(true, std::memory_order_acquire))
            LockHeld();
    }
    bool try_lock() { return !m_held.load(std::memory_order_relaxed) && !m_held.exchange(true, std::memory_order_acquire); }
    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    void LockHeld();
    std::atomic<bool> m_held{false};
};

struct RecordCursor {
    mutable CursorMutex mutex;
    std::shared_ptr<Rowset> rowset = std::make_shared<Rowset>();
    bool open = false;
    long position = 0; // index into rowset->records; records.size() is EOF
    // A forward-only result still arriving: rowset->records is a window onto
    // it that moves on as the reader does; windowStart counts the rows before.
    std::shared_ptr<RowStream> stream;
    long windowStart = 0;
    // A scrollable result filling in behind the reader: its pages are added
    // to rowset->records and none are let go, so the window is the whole.
    bool keepRows = false;
    // The errors that ended a streamed result read whole before the reader got there.
    std::vector<ProviderMessage> heldErrors;
    bool beforeFirst = false;
    ADODB::LockTypeEnum lockType = ADODB::adLockReadOnly;
    ADODB::EditModeEnum editMode = ADODB::adEditNone;
    // The connection's period the rows were read in; none for rows that
    // belong to no connection (files, disconnected recordsets).
    std::shared_ptr<const ConnectionPeriods> period;
    uint64_t readInPeriod = 0;
    // Closed because that period ended: every call fails as it ended.
    bool closedWithPeriod = false;

    // The number of fields, and a count of the changes to them, kept beside
    // the rowset so a reader can ask for a field by number, and its type,
    // without the lock. Written under mutex by FieldsChanged.
    std::atomic<long> fieldCount{0};
    std::atomic<uint64_t> shape{0};
    // Caller holds mutex, after the rowset or its fields changed.
    void FieldsChanged();

    // Caller holds mutex. Closes the cursor when its connection's period
    // has ended since it was read.
    void CloseIfPeriodEnded();
    // Caller holds mutex. The same, and fails when the cursor is not open.
    void RequireOpen();
    // Caller holds mutex. Closes the cursor as `periods` ended `readIn`, the
    // period its recordset was read in, and fails so.
    [[noreturn]] void FailEnded(std::shared_ptr<const ConnectionPeriods> periods, uint64_t readIn);

    // Caller holds mutex. When the reader has moved past the window, the rows
    // read go and the next page comes in (waiting for it). Answers the errors
    // of a row that could not be read, once, when the result ends with them.
    // A result cut short by its connection's end fails as that end did.
    std::vector<ProviderMessage> Pull();
    // Caller holds mutex. Takes the rest of a streamed result into the window.
    void PullAll();
    // Caller holds mutex. Of a result filling in behind, takes pages in until
    // the window holds `count` rows or the result has ended.
    void PullUpTo(long count);
    // Caller holds mutex. No rows at all (a reader past the first rows has seen some).
    bool Empty() const;

    // Caller holds mutex. Closed with its period: every call fails as the period ended.
    void CloseWithPeriod();

    // Caller holds mutex.
    bool AtEnd() const { return beforeFirst || position < 0 || position >= static_cast<long>(rowset->records.size()); }
    Record& Current();
    bool Updatable() const { return lockType != ADODB::adLockReadOnly; }
    // Marks the current record changed (keeping what it held) and sets one value.
    void SetValue(int field, const _variant_t& value);
};

// The value converted to the field's type; NULL and empty stay. Throws on failure.
_variant_t CoerceToField(const _variant_t& value, const FieldInfo& field);

} // namespace tw::ado
