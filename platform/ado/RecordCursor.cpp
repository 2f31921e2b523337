/*
 * Implements the cursor state a recordset shares with its fields. This covers the spinning lock,
 * closing when the connection's period ends, reading and editing the current record, and
 * converting values to a field's type. It also pulls rows from a streamed result. Rows arrive
 * either as a moving window, where Pull lets read rows go and asks the stream for the next page,
 * or kept whole, where PullUpTo appends pages. Errors that end a stream wait in heldErrors until
 * the reader reaches the end.
 */
#include "platform/ado/RecordCursor.h"

#include "platform/ado/AdoFailure.h"
#include "platform/ado/ValueMapping.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <limits>

namespace tw::ado {

void CursorMutex::LockHeld()
{
    // The counter is capped at 1 << 20, so it cannot overflow. Failures 0 to 99 spin, failures 100
    // to 199 yield, and later ones sleep 20 µs each until attempt 2000, then 200 µs.
    for (int attempt = 0;; attempt = std::min(attempt + 1, 1 << 20)) {
        if (try_lock())
            return;
        if (attempt < 100)
            continue;
        if (attempt < 200)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(attempt < 2000 ? 20 : 200));
    }
}

namespace cursordetail {
constexpr HRESULT kMultipleStepErrors = static_cast<HRESULT>(0x80040E21u);
} // namespace cursordetail

void RecordCursor::FieldsChanged()
{
    // The count is stored before shape is bumped, both with release, so a reader that acquires the
    // new shape also sees the new count.
    fieldCount.store(static_cast<long>(rowset->fields.size()), std::memory_order_release);
    shape.fetch_add(1, std::memory_order_release);
}

void RecordCursor::CloseWithPeriod()
{
    open = false;
    closedWithPeriod = true;
    editMode = ADODB::adEditNone;
    // Nothing reads the rest of its rows.
    if (stream)
        stream->Abandon();
    // With no stream, Pull and PullUpTo stop fetching.
    stream = nullptr;
}

void RecordCursor::CloseIfPeriodEnded()
{
    // The period is checked lazily on each call. A cursor with no period never closes this way.
    if (open && period && period->Ended(readInPeriod))
        CloseWithPeriod();
}

void RecordCursor::RequireOpen()
{
    CloseIfPeriodEnded();
    if (open)
        return;
    if (closedWithPeriod)
        period->FailEnded(readInPeriod);
    Fail(ADODB::adErrObjectClosed);
}

void RecordCursor::FailEnded(std::shared_ptr<const ConnectionPeriods> periods, uint64_t readIn)
{
    // The period is stored before closing, so later RequireOpen calls report the same end.
    period = std::move(periods);
    readInPeriod = readIn;
    CloseWithPeriod();
    period->FailEnded(readInPeriod);
}

Record& RecordCursor::Current()
{
    RequireOpen();
    if (AtEnd())
        Fail(ADODB::adErrNoCurrentRecord);
    Record& record = rowset->records[position];
    // Deleted rows stay in records so that positions do not shift, but they cannot be read.
    if (record.status == RecordStatus::Deleted)
        Fail(ADODB::adErrNoCurrentRecord);
    return record;
}

void RecordCursor::SetValue(int field, const _variant_t& value)
{
    // Checked before Current, so a read-only cursor reports feature-not-available even with no
    // current record. `field` is not range-checked here.
    if (!Updatable() || !rowset->fields[field].TakesChanges())
        Fail(ADODB::adErrFeatureNotAvailable);
    Record& record = Current();
    // Converting before any change means a failed conversion leaves the record untouched.
    _variant_t coerced = CoerceToField(value, rowset->fields[field]);
    if (record.status == RecordStatus::Unmodified) {
        // Only the first change takes the snapshot, so original keeps the row as read. A New
        // record never gets one.
        record.original = record.values;
        record.status = RecordStatus::Modified;
    }
    record.values[field] = std::move(coerced);
    if (record.status == RecordStatus::New) {
        // assigned starts empty; resizing on each set keeps it as long as values.
        record.assigned.resize(record.values.size());
        record.assigned[size_t(field)] = true;
    }
    if (editMode == ADODB::adEditNone)
        editMode = ADODB::adEditInProgress;
}

VARTYPE VariantTypeOf(ADODB::DataTypeEnum type)
{
    // Any type mapped to VT_EMPTY is passed through unconverted by CoerceToField. GUIDs are kept
    // as text.
    switch (type) {
    case ADODB::adBoolean: return VT_BOOL;
    case ADODB::adTinyInt: return VT_I1;
    case ADODB::adUnsignedTinyInt: return VT_UI1;
    case ADODB::adSmallInt: return VT_I2;
    case ADODB::adInteger: return VT_I4;
    case ADODB::adBigInt: return VT_I8;
    case ADODB::adSingle: return VT_R4;
    case ADODB::adDouble: return VT_R8;
    case ADODB::adCurrency: return VT_CY;
    case ADODB::adNumeric:
    case ADODB::adDecimal: return VT_DECIMAL;
    case ADODB::adDate:
    case ADODB::adDBDate:
    case ADODB::adDBTime:
    case ADODB::adDBTimeStamp: return VT_DATE;
    case ADODB::adBSTR:
    case ADODB::adChar:
    case ADODB::adVarChar:
    case ADODB::adLongVarChar:
    case ADODB::adWChar:
    case ADODB::adVarWChar:
    case ADODB::adLongVarWChar:
    case ADODB::adGUID: return VT_BSTR;
    default: return VT_EMPTY;
    }
}

_variant_t CoerceToField(const _variant_t& value, const FieldInfo& field)
{
    const VARTYPE target = VariantTypeOf(field.type);
    if (target == VT_EMPTY || value.vt == VT_NULL || value.vt == VT_EMPTY || value.vt == target)
        return value;
    VARIANT converted;
    VariantInit(&converted);
    // With VARIANT_ALPHABOOL, a boolean converted to text becomes "True" or "False" rather than a
    // number.
    const USHORT flags = target == VT_BSTR ? VARIANT_ALPHABOOL : 0;
    if (FAILED(VariantChangeType(&converted, &value, flags, target)))
        FailWith(cursordetail::kMultipleStepErrors,
                 "Multiple-step operation generated errors. Check each status value.");
    // Passing false attaches the converted VARIANT instead of copying it, so its storage is freed
    // once.
    return _variant_t(converted, false);
}

} // namespace tw::ado

namespace tw::ado {

std::vector<ProviderMessage> RecordCursor::Pull()
{
    std::vector<Record>& records = rowset->records;
    // With kept rows, the row at position is brought in first.
    if (keepRows && !beforeFirst)
        PullUpTo(position + 1);
    // Each turn shifts the window by the rows it held. With 50 records and position 50,
    // windowStart gains 50 and position becomes 0 before the next page replaces them.
    while (stream && !beforeFirst && position >= static_cast<long>(records.size())) {
        windowStart += static_cast<long>(records.size());
        position -= static_cast<long>(records.size());
        // The rows read go back to the provider with the call.
        if (!stream->Next(records)) {
            heldErrors = stream->TakeErrors();
            stream = nullptr;
            // When the result was cut short by its period ending, this fails; otherwise the loop
            // ends because stream is null.
            RequireOpen();
        }
    }
    // Errors are answered only with the reader at the end. Moving them out means they are answered
    // once.
    if (!beforeFirst && position >= static_cast<long>(records.size()))
        return std::move(heldErrors);
    return {};
}

// The bound is never reached, so pages are taken until the stream ends.
void RecordCursor::PullAll() { PullUpTo(std::numeric_limits<long>::max()); }

void RecordCursor::PullUpTo(long count)
{
    std::vector<Record> page;
    while (stream && static_cast<long>(rowset->records.size()) < count) {
        // These rows are kept: nothing goes back.
        page.clear();
        if (!stream->Next(page)) {
            heldErrors = stream->TakeErrors();
            stream = nullptr;
            RequireOpen();
            break;
        }
        if (!page.empty())
            rowset->nextBookmark = std::max(rowset->nextBookmark, page.back().bookmark + 1);
        rowset->records.insert(rowset->records.end(), std::make_move_iterator(page.begin()),
                               std::make_move_iterator(page.end()));
    }
}

bool RecordCursor::Empty() const
{
    // Rows that left the window were seen, so the result is not empty even when the window holds
    // none.
    if (windowStart > 0)
        return false;
    for (const Record& record : rowset->records)
        if (record.status != RecordStatus::Deleted)
            return false;
    return true;
}

} // namespace tw::ado
