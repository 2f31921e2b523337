// The Fields collection of a recordset and its Field objects, which read and
// write the recordset's current record through the shared cursor.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ado/AdoFailure.h"
#include "platform/ado/AdoInterfaces.h"
#include "platform/ado/RecordCursor.h"

namespace tw::ado {

class FieldObject final : public AdoObject<ADODB::Field> {
public:
    FieldObject(std::shared_ptr<RecordCursor> cursor, int index) : m_cursor(std::move(cursor)), m_index(index) {}

    HRESULT get_ActualSize(long* pl) override;
    HRESULT get_Attributes(long* pl) override;
    HRESULT get_DefinedSize(long* pl) override;
    HRESULT get_Name(BSTR* pbstr) override;
    HRESULT get_Type(ADODB::DataTypeEnum* pDataType) override;
    HRESULT get_Value(VARIANT* pvar) override;
    HRESULT put_Value(VARIANT Val) override;
    HRESULT get_Precision(BYTE* pbPrecision) override;
    HRESULT get_NumericScale(BYTE* pbNumericScale) override;
    HRESULT get_OriginalValue(VARIANT* pvar) override;
    HRESULT get_UnderlyingValue(VARIANT* pvar) override;

    // Not on the dispatch interface: the current record's value of this field
    // as the recordset holds it, read without a copy (a reader of millions of
    // cells would otherwise make and free a string for each). It stays valid
    // until the recordset moves, goes on to its next result, changes the
    // record or closes, so only the thread that moves the recordset may use
    // it, and only before its next call on the recordset. Fails as get_Value
    // does when there is no current record.
    HRESULT PeekValue(const VARIANT** value);
    // Whether the recordset already holds the row after the current one, so
    // that moving to it waits for nothing: false at the last row it holds,
    // where a result still arriving waits for the provider's next rows.
    bool NextRowHeld() const;

private:
    // The field's description; caller holds the cursor's mutex.
    const FieldInfo& Info() const;
    HRESULT OriginalOf(VARIANT* pvar);

    std::shared_ptr<RecordCursor> m_cursor;
    const int m_index;
    // The type last read, with the cursor's shape it was read in (plus one)
    // above the low 16 bits; 0 when none.
    std::atomic<uint64_t> m_knownType{0};
};

class FieldsObject final : public AdoObject<ADODB::Fields> {
public:
    explicit FieldsObject(std::shared_ptr<RecordCursor> cursor) : m_cursor(std::move(cursor)) {}
    ~FieldsObject() override;

    HRESULT get_Count(long* c) override;
    HRESULT get_Item(VARIANT Index, ADODB::Field** ppvObject) override;
    HRESULT raw_Refresh() override;
    HRESULT raw_Append(BSTR Name, ADODB::DataTypeEnum Type, long DefinedSize, ADODB::FieldAttributeEnum Attrib,
                       VARIANT FieldValue) override;
    HRESULT raw_Delete(VARIANT Index) override;

    // Not on the dispatch interface: the whole current record as the
    // recordset holds it, `count` values in field order, read under one
    // lock instead of one per field (see FieldObject::PeekValue: the same
    // lifetime and the same failure where there is no current record), and
    // whether the row after it is held (FieldObject::NextRowHeld).
    HRESULT PeekRecord(const VARIANT** values, long* count, bool* nextHeld);

private:
    // The field index an Item argument names; throws when there is none.
    int Resolve(const VARIANT& index) const;

    std::shared_ptr<RecordCursor> m_cursor;
    // One Field object per position, made on first use: a reader asks for
    // each field of each row. A Field reads by position, whatever result
    // the cursor holds. Guarded by the cursor's mutex.
    std::vector<ADODB::FieldPtr> m_items;

    // The Field objects made so far, by position, readable without the lock:
    // chunks made once and kept, each item written once; m_items owns them.
    static constexpr size_t kKnownChunkSize = 64;
    static constexpr size_t kKnownChunks = 64;
    FieldObject* KnownItem(long position) const;
    void Remember(int position, FieldObject* item); // caller holds the cursor's mutex
    std::array<std::atomic<std::atomic<FieldObject*>*>, kKnownChunks> m_known{};
};

} // namespace tw::ado
