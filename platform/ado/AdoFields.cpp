/*
 * A Field is a field number bound to a shared cursor. Every read takes the cursor's mutex and
 * checks the number against the cursor's current field list through Info, so reads stay correct
 * after fields are deleted. The Fields collection makes each Field once and keeps it in m_items.
 * It also publishes each Field in a table of atomic chunks, so a VT_I4 lookup can return a known
 * Field without taking the lock. Append and Delete change the rowset's fields only while the
 * cursor is closed, and call FieldsChanged afterwards.
 */
#include "platform/ado/AdoFields.h"

#include <algorithm>

namespace tw::ado {

namespace fieldsdetail {
constexpr const char* kFieldSource = "ADODB.Field";
constexpr const char* kFieldsSource = "ADODB.Fields";
} // namespace fieldsdetail


const FieldInfo& FieldObject::Info() const
{
    // The caller holds the cursor's mutex. The check is repeated on every call because Delete can
    // shrink the list below this field's number.
    if (m_index >= static_cast<int>(m_cursor->rowset->fields.size()))
        Fail(ADODB::adErrItemNotFound);
    return m_cursor->rowset->fields[m_index];
}

HRESULT FieldObject::get_ActualSize(long* pl)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        const FieldInfo& info = Info();
        StoreOut(pl, ActualSizeOf(m_cursor->Current().values[m_index], info));
    });
}

HRESULT FieldObject::get_Attributes(long* pl)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        const FieldInfo& info = Info();
        long attributes = info.attributes;
        // The stored attributes never carry adFldUpdatable. It is added on each read, and only
        // when both the cursor and the field accept changes.
        if (m_cursor->Updatable() && info.TakesChanges())
            attributes |= ADODB::adFldUpdatable;
        StoreOut(pl, attributes);
    });
}

HRESULT FieldObject::get_DefinedSize(long* pl)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        StoreOut(pl, Info().definedSize);
    });
}

HRESULT FieldObject::get_Name(BSTR* pbstr)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        HandOutText(pbstr, Info().name);
    });
}

HRESULT FieldObject::get_Type(ADODB::DataTypeEnum* pDataType)
{
    // The type last read stands while the cursor's fields stay as they were.
    const uint64_t shape = m_cursor->shape.load(std::memory_order_acquire);
    // A packed value is (shape + 1) << 16 | type, and 0 means nothing is cached. With shape 4 and
    // adInteger (3) it is 0x50003: 0x50003 >> 16 = 5 equals 4 + 1, and the low 16 bits give 3. The
    // + 1 keeps shape 0 with adEmpty from packing to 0.
    const uint64_t known = m_knownType.load(std::memory_order_acquire);
    // A null out pointer skips the fast path so that Guard can report E_POINTER.
    if (pDataType && known != 0 && known >> 16 == shape + 1) {
        *pDataType = static_cast<ADODB::DataTypeEnum>(known & 0xFFFF);
        return S_OK;
    }
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        const ADODB::DataTypeEnum type = Info().type;
        StoreOut(pDataType, type);
        // Only a type that fits in the low 16 bits is cached. A value with higher bits set is
        // still returned but is read under the lock every time.
        if ((static_cast<uint64_t>(type) & ~uint64_t(0xFFFF)) == 0)
            m_knownType.store((m_cursor->shape.load(std::memory_order_relaxed) + 1) << 16 | static_cast<uint64_t>(type),
                              std::memory_order_release);
    });
}

HRESULT FieldObject::get_Value(VARIANT* pvar)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        // Called only for its check, so that an index that is no longer valid fails before the
        // value is read.
        Info();
        HandOutVariant(pvar, m_cursor->Current().values[m_index]);
    });
}

HRESULT FieldObject::PeekValue(const VARIANT** value)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        if (value == nullptr)
            FailWith(E_POINTER, "A required pointer argument was NULL.");
        std::lock_guard lock(m_cursor->mutex);
        // Unlike get_Value, this hands out a pointer into the current record, not a copy.
        Info();
        *value = &m_cursor->Current().values[m_index];
    });
}

bool FieldObject::NextRowHeld() const
{
    std::lock_guard lock(m_cursor->mutex);
    // True only when the cursor is not at its end and the rowset holds a record after the current
    // one.
    return !m_cursor->AtEnd() && m_cursor->position + 1 < static_cast<long>(m_cursor->rowset->records.size());
}

HRESULT FieldObject::put_Value(VARIANT Val)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        Info();
        // The argument is wrapped in a _variant_t before it is passed to SetValue.
        m_cursor->SetValue(m_index, _variant_t(Val));
    });
}

HRESULT FieldObject::get_Precision(BYTE* pbPrecision)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        StoreOut(pbPrecision, Info().precision);
    });
}

HRESULT FieldObject::get_NumericScale(BYTE* pbNumericScale)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        StoreOut(pbNumericScale, Info().numericScale);
    });
}

HRESULT FieldObject::OriginalOf(VARIANT* pvar)
{
    return Guard(fieldsdetail::kFieldSource, ADODB::IID_Field, [&] {
        std::lock_guard lock(m_cursor->mutex);
        Info();
        Record& record = m_cursor->Current();
        // A record added since reading has no original, so its original value is VT_NULL.
        if (record.status == RecordStatus::New) {
            VARIANT null;
            VariantInit(&null);
            null.vt = VT_NULL;
            HandOutVariant(pvar, null);
            return;
        }
        // An empty `original` means the record's values are still as read, so the current values
        // are returned.
        const std::vector<_variant_t>& source = record.original.empty() ? record.values : record.original;
        HandOutVariant(pvar, source[m_index]);
    });
}

HRESULT FieldObject::get_OriginalValue(VARIANT* pvar) { return OriginalOf(pvar); }

// The value as last read from the source; a Resync refreshes it.
HRESULT FieldObject::get_UnderlyingValue(VARIANT* pvar) { return OriginalOf(pvar); }

HRESULT FieldsObject::get_Count(long* c)
{
    return Guard(fieldsdetail::kFieldsSource, ADODB::IID_Fields, [&] {
        std::lock_guard lock(m_cursor->mutex);
        StoreOut(c, static_cast<long>(m_cursor->rowset->fields.size()));
    });
}

HRESULT FieldsObject::PeekRecord(const VARIANT** values, long* count, bool* nextHeld)
{
    return Guard(fieldsdetail::kFieldsSource, ADODB::IID_Fields, [&] {
        if (values == nullptr || count == nullptr || nextHeld == nullptr)
            FailWith(E_POINTER, "A required pointer argument was NULL.");
        std::lock_guard lock(m_cursor->mutex);
        const Record& record = m_cursor->Current();
        *values = record.values.data();
        *count = static_cast<long>(std::min(record.values.size(), m_cursor->rowset->fields.size()));
        *nextHeld = m_cursor->position + 1 < static_cast<long>(m_cursor->rowset->records.size());
    });
}

int FieldsObject::Resolve(const VARIANT& index) const
{
    std::string name;
    long position = 0;
    if (IndexIsName(index, name, position)) {
        // A name that isn't found gives a negative index and fails as not found.
        const int found = m_cursor->rowset->FieldIndex(name);
        if (found < 0)
            Fail(ADODB::adErrItemNotFound);
        return found;
    }
    if (position < 0 || position >= static_cast<long>(m_cursor->rowset->fields.size()))
        Fail(ADODB::adErrItemNotFound);
    return static_cast<int>(position);
}

FieldObject* FieldsObject::KnownItem(long position) const
{
    // A Field is returned only for a position within the cursor's current field count and within
    // the table's capacity of kKnownChunks * kKnownChunkSize. Anything else returns null and is
    // looked up under the lock.
    if (position < 0 || position >= m_cursor->fieldCount.load(std::memory_order_acquire) ||
        position >= static_cast<long>(kKnownChunks * kKnownChunkSize))
        return nullptr;
    const std::atomic<FieldObject*>* chunk = m_known[position / kKnownChunkSize].load(std::memory_order_acquire);
    // Position p is held in chunk p / kKnownChunkSize, at slot p % kKnownChunkSize. A chunk that
    // hasn't been made yet means the Field isn't known.
    return chunk ? chunk[position % kKnownChunkSize].load(std::memory_order_acquire) : nullptr;
}

void FieldsObject::Remember(int position, FieldObject* item)
{
    // Positions past the table's capacity are not published. They are still kept in m_items and
    // found under the lock.
    if (position >= static_cast<int>(kKnownChunks * kKnownChunkSize))
        return;
    std::atomic<std::atomic<FieldObject*>*>& slot = m_known[position / kKnownChunkSize];
    std::atomic<FieldObject*>* chunk = slot.load(std::memory_order_relaxed);
    // Called under the cursor's mutex, so only one thread makes a chunk. Its slots are set to null
    // before the release store publishes it, so an acquiring reader never sees an unset slot.
    if (!chunk) {
        chunk = new std::atomic<FieldObject*>[kKnownChunkSize];
        for (size_t i = 0; i < kKnownChunkSize; ++i)
            chunk[i].store(nullptr, std::memory_order_relaxed);
        slot.store(chunk, std::memory_order_release);
    }
    // The Field is fully constructed before this release store makes it visible to KnownItem.
    chunk[position % kKnownChunkSize].store(item, std::memory_order_release);
}

FieldsObject::~FieldsObject()
{
    // Only the chunk arrays are deleted here. The Fields in them are owned by m_items.
    for (std::atomic<std::atomic<FieldObject*>*>& slot : m_known)
        delete[] slot.load(std::memory_order_relaxed);
}

HRESULT FieldsObject::get_Item(VARIANT Index, ADODB::Field** ppvObject)
{
    // A reader asks for each field of each row by its number: a Field made
    // before is handed out without the lock while the fields stay.
    if (ppvObject && Index.vt == VT_I4) {
        if (FieldObject* known = KnownItem(Index.lVal)) {
            // The caller gets its own reference, as HandOut would give it.
            known->AddRef();
            *ppvObject = known;
            return S_OK;
        }
    }
    return Guard(fieldsdetail::kFieldsSource, ADODB::IID_Fields, [&] {
        // One lock for both: a reader asks for every field of every row.
        std::lock_guard lock(m_cursor->mutex);
        const int field = Resolve(Index);
        // m_items grows to field + 1 entries, and the new entries stay empty until those fields
        // are asked for.
        if (static_cast<int>(m_items.size()) <= field)
            m_items.resize(field + 1);
        if (!m_items[field]) {
            auto* item = new FieldObject(m_cursor, field);
            // The smart pointer adopts the constructor's reference, so m_items owns the Field that
            // Remember publishes.
            m_items[field] = ADODB::FieldPtr(item, false);
            Remember(field, item);
        }
        HandOut(ppvObject, m_items[field].GetInterfacePtr());
    });
}

HRESULT FieldsObject::raw_Refresh() { return S_OK; }

HRESULT FieldsObject::raw_Append(BSTR Name, ADODB::DataTypeEnum Type, long DefinedSize,
                                 ADODB::FieldAttributeEnum Attrib, VARIANT)
{
    return Guard(fieldsdetail::kFieldsSource, ADODB::IID_Fields, [&] {
        std::lock_guard lock(m_cursor->mutex);
        // Fields can be added or removed only while the cursor is closed.
        if (m_cursor->open)
            Fail(ADODB::adErrObjectOpen);
        const std::string name = TextOf(Name);
        // An empty name or one already in use fails as an invalid argument.
        if (name.empty() || m_cursor->rowset->FieldIndex(name) >= 0)
            Fail(ADODB::adErrInvalidArgument);
        FieldInfo field;
        field.name = name;
        field.type = Type;
        field.definedSize = DefinedSize;
        // An unspecified attribute becomes adFldIsNullable | adFldMayBeNull, which is 0x20 | 0x40
        // = 0x60.
        field.attributes = Attrib == ADODB::adFldUnspecified ? ADODB::adFldIsNullable | ADODB::adFldMayBeNull : Attrib;
        m_cursor->rowset->fields.push_back(field);
        m_cursor->FieldsChanged();
    });
}

HRESULT FieldsObject::raw_Delete(VARIANT Index)
{
    return Guard(fieldsdetail::kFieldsSource, ADODB::IID_Fields, [&] {
        std::lock_guard lock(m_cursor->mutex);
        if (m_cursor->open)
            Fail(ADODB::adErrObjectOpen);
        const int field = Resolve(Index);
        // Resolve has already bounded `field`, so the erase always removes an existing entry.
        m_cursor->rowset->fields.erase(m_cursor->rowset->fields.begin() + field);
        m_cursor->FieldsChanged();
    });
}

} // namespace tw::ado
