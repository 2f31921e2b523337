// The grid fetch worker: every result of a batch, each result set with rows
// into a grid of its own result tab, a row-count line per result and the
// server's informational messages in the order they came among them.
#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>

#include "platform/ado/AdoFields.h"
#include "platform/ado/AdoRecordset.h"
#include "platform/controls/grid/GridRowBlock.h"
#include "platform/controls/grid/GridRowPage.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/COleDispatchDriver.h"
#include "platform/mfc/COleException.h"
#include "session/FetchThreads.h"
#include "session/QueryWindowMessages.h"
#include "session/VariantText.h"
#include "session/dxDBGrid.h"
#include "session/dxDBGridCalls.h"
#include "platform/win32/kernel/Utf8Text.h"

using namespace ADODB;

namespace {

// The grid control reached by its dispatch interface, which the worker holds
// itself: the result view that shows it may go before the worker ends.
class CFetchGrid : public COleDispatchDriver {
public:
    explicit CFetchGrid(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch, FALSE) {}

    CdxDBGridColumns GetColumns() { return dxdbgrid::ObjectProperty<CdxDBGridColumns>(*this, 1); }
    void SetOptionIndex(LONG n) { SetProperty(3, VT_I4, n); }
    void SetOptionValue(BOOL b) { SetProperty(4, VT_BOOL, b); }
    void SetKeyField(LPCTSTR text) { SetProperty(10, VT_BSTR, text); }
    CdxDBGridView GetView() { return dxdbgrid::ObjectProperty<CdxDBGridView>(*this, 17); }
    CdxDBGridDataset GetDataset() { return dxdbgrid::ObjectProperty<CdxDBGridDataset>(*this, 19); }
};

// The grid refused by the window: ends the fetch with its own text.
struct GridRefused {};

const char* const kRowCountFormat = "[%d row(s) affected (application specific)]";
// Rows between two looks at pause and at the clock; the display is resumed
// once a block has taken this long, so rows show while they arrive.
constexpr long kRowsPerCheck = 256;
constexpr auto kBlockTime = std::chrono::milliseconds(100);
// Rows of long texts go to the grid before a whole block has been read.
constexpr size_t kBlockTextBytes = size_t(4) << 20;

std::string RowCountLine(long count)
{
    CString text;
    text.Format(kRowCountFormat, static_cast<int>(count));
    return static_cast<const char*>(text);
}

struct FetchColumn;

class GridFetch {
public:
    explicit GridFetch(QueryRunState& state) : m_state(state) {}

    void Run();
    BYTE ErrorFlag() const { return m_error; }
    bool GridMade() const { return m_gridMade; }
    long CancelCount() const { return std::max(m_cancelCount, 1L); }

private:
    void FetchResults();
    // One result: FALSE when the walk must end.
    void FetchResult(const _RecordsetPtr& rs, long recordsAffected);
    void FetchRows(const _RecordsetPtr& rs, FieldsPtr& fields, long count);
    // Writes one row's cells: from `values`, the record read whole (its
    // first `held` values), and the rest field by field.
    void AppendRow(const std::vector<FetchColumn>& columns, const VARIANT* values, long held,
                   tw::grid::PackedRowBlock& block);
    void SetupGridColumns(CFetchGrid& grid, FieldsPtr& fields, long count);
    // The messages the server sent with the step just taken, one line each.
    void WriteNotes();
    void WriteFailure(const std::string& text);
    bool Cancelled() const { return m_state.Stopped(); }

    QueryRunState& m_state;
    BYTE m_error = 0;
    bool m_gridMade = false;
    long m_cancelCount = 0;
    long m_rows = 0;
    // The rows of the result in its grid, and whether it was cut at the
    // memory results may take.
    long m_shown = 0;
    // The rows of all the batch's results handed to their grids.
    long m_batchShown = 0;
    bool m_cut = false;
};

// One record's cells as an array of strings, for a grid that takes rows only
// one AppendRecord at a time. The array and each cell's string live from row
// to row: a text of the length the cell already holds is written over it.
class FetchRowArray {
public:
    explicit FetchRowArray(long count)
        : m_array(SafeArrayCreateVector(VT_VARIANT, 0, ULONG(count)))
    {
        if (m_array == nullptr)
            throw std::bad_alloc();
        m_cells = static_cast<VARIANT*>(m_array->pvData);
    }
    ~FetchRowArray() { SafeArrayDestroy(m_array); }
    FetchRowArray(const FetchRowArray&) = delete;
    FetchRowArray& operator=(const FetchRowArray&) = delete;

    // The value of a VT_ARRAY | VT_VARIANT argument, the array still owned here.
    VARIANT Record() const
    {
        VARIANT record;
        record.vt = VT_ARRAY | VT_VARIANT;
        record.parray = m_array;
        return record;
    }
    void SetText(long i, std::string_view text)
    {
        VARIANT& cell = m_cells[i];
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii && cell.vt == VT_BSTR && cell.bstrVal != nullptr && SysStringLen(cell.bstrVal) == text.size()) {
            std::copy(text.begin(), text.end(), cell.bstrVal);
            return;
        }
        VariantClear(&cell);
        BSTR fresh = nullptr;
        if (ascii) {
            fresh = SysAllocStringLen(nullptr, UINT(text.size()));
            if (fresh != nullptr)
                std::copy(text.begin(), text.end(), fresh);
        } else {
            const std::u16string wide = tw::Utf8ToUtf16(text);
            fresh = SysAllocStringLen(wide.data(), UINT(wide.size()));
        }
        if (fresh == nullptr)
            throw std::bad_alloc();
        cell.vt = VT_BSTR;
        cell.bstrVal = fresh;
    }
    // A cell no text was made for, because the cancel was seen first.
    void SetNoValue(long i) { VariantClear(&m_cells[i]); }

private:
    SAFEARRAY* m_array;
    VARIANT* m_cells = nullptr;
};

// The rows read but not yet in the grid, and the way they get there: a block
// at a time through the grid's typed way in, or, where the grid does not
// take them so (it would refuse one, or offers no such way), one
// AppendRecord per row, a failed one said once per result set.
class FetchRowHandOff {
public:
    FetchRowHandOff(QueryRunState& state, CdxDBGridDataset& dataset, long count)
        : m_state(state), m_dataset(dataset), m_count(count), m_sink(static_cast<LPDISPATCH>(dataset))
    {
    }

    tw::grid::PackedRowBlock& Block() { return m_block; }
    // Every row ended so far goes to the grid, as far as the memory results
    // may take allows; a row begun and not ended is dropped. False when
    // rows were left out for want of that memory.
    bool Flush()
    {
        m_block.DropOpenRow();
        bool whole = true;
        if (m_block.RowCount() > 0) {
            whole = TakeMemory();
            if (m_block.RowCount() > 0 && (m_sink == nullptr || m_sink->AppendRowBlock(m_block) != S_OK))
                AppendOneByOne();
            m_shown += long(m_block.RowCount());
        }
        m_block.Clear();
        return whole;
    }
    // The rows handed to the grid.
    long Shown() const { return m_shown; }

private:
    // What a row of the block takes in the grid's pages.
    int64_t RowBytes(size_t row) const
    {
        return int64_t(tw::grid::GridRowPage::BytesForRow(size_t(m_count),
                                                          m_block.RowTextEnd(row) - m_block.RowTextStart(row)));
    }
    // Takes the memory the block's rows will hold; when that passes the
    // bound, keeps only the first rows, those that fit.
    bool TakeMemory()
    {
        const size_t rows = m_block.RowCount();
        int64_t bytes = 0;
        for (size_t row = 0; row < rows; ++row)
            bytes += RowBytes(row);
        if (m_state.resultMemory.Take(bytes))
            return true;
        const int64_t room = resultmemory::Share::Room();
        size_t kept = 0;
        int64_t keptBytes = 0;
        while (kept < rows && keptBytes + RowBytes(kept) <= room)
            keptBytes += RowBytes(kept++);
        // Another window may have taken some of the room meanwhile.
        while (kept > 0 && !m_state.resultMemory.Take(keptBytes))
            keptBytes -= RowBytes(--kept);
        m_block.KeepRows(kept);
        return false;
    }

    void AppendOneByOne()
    {
        if (!m_row)
            m_row = std::make_unique<FetchRowArray>(m_count);
        for (size_t row = 0; row < m_block.RowCount(); ++row) {
            const size_t first = m_block.FirstCell(row);
            for (long i = 0; i < m_count; ++i) {
                const size_t cell = first + size_t(i);
                if (size_t(i) >= m_block.CellCount(row) || m_block.IsNull(cell))
                    m_row->SetNoValue(i);
                else
                    m_row->SetText(i, m_block.CellText(cell));
            }
            try {
                m_dataset.AppendRecord(m_row->Record());
            } catch (CException* e) {
                e->Delete();
                // Said once per result set, in the Output pane rather than in a box.
                if (!m_appendReported)
                    m_state.WriteMessage("Error with append record.");
                m_appendReported = true;
            }
        }
    }

    QueryRunState& m_state;
    CdxDBGridDataset& m_dataset;
    const long m_count;
    IGridRowBlockSinkPtr m_sink;
    tw::grid::PackedRowBlock m_block;
    std::unique_ptr<FetchRowArray> m_row;
    bool m_appendReported = false;
    long m_shown = 0;
};

// What the worker keeps per column of a result set: the field, the same
// field read in place when the recordset offers that, and whether it is
// binary (shown by a marker, never read).
struct FetchColumn {
    FieldPtr field;
    tw::ado::FieldObject* inPlace = nullptr;
    bool binary = false;
};

const char* const kBinaryText = "(...)<Binary>/<Raw>";

bool IsBinaryType(DataTypeEnum type)
{
    return type == adBinary || type == adVarBinary || type == adLongVarBinary;
}

// The text of a value of the rarer kinds (reals among them), through the
// conversion itself, as the row's next cell.
[[gnu::noinline]] void AppendConvertedText(const VARIANT& value, tw::grid::PackedRowBlock& block)
{
    thread_local std::string text;
    text.clear();
    AppendCellValueText(value, text);
    block.Append(text);
}

// Writes `value`'s text as the row's next cell; FALSE for NULL, which the
// grid keeps as a null cell (shown apart from every text). A value whose
// conversion fails shows as an empty cell.
bool AppendValueText(const VARIANT& value, tw::grid::PackedRowBlock& block)
{
    if (value.vt == VT_BSTR) {
        // Strings, the most common cells, straight into the block.
        const std::u16string_view text(value.bstrVal ? value.bstrVal : u"", SysStringLen(value.bstrVal));
        block.Wrote(tw::WriteUtf16AsUtf8(text, block.Room(tw::Utf8RoomFor(text.size()))));
        return true;
    }
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return false;
    if (CellTextBounded(value.vt)) {
        if (const char* end = PutCellValueText(value, block.Room(kCellTextRoom)))
            block.Wrote(end);
        return true;
    }
    AppendConvertedText(value, block);
    return true;
}

// Writes the current row's cell as the row's next cell: binary as its
// marker, strings as they are, anything else through the standard
// conversion; nothing when that fails. FALSE for NULL. The value is `held`,
// the record's own read for the whole row, or else read where the recordset
// keeps it when it can be, not copied.
bool AppendCellText(const FetchColumn& column, const VARIANT* held, tw::grid::PackedRowBlock& block)
{
    if (column.field == nullptr)
        throw _com_error(E_POINTER);
    if (column.binary) {
        block.Append(kBinaryText);
        return true;
    }
    if (held != nullptr && column.inPlace != nullptr)
        return AppendValueText(*held, block);
    if (column.inPlace != nullptr) {
        const VARIANT* value = nullptr;
        const HRESULT hr = column.inPlace->PeekValue(&value);
        if (FAILED(hr))
            _com_issue_errorex(hr, column.field, IID_Field);
        return AppendValueText(*value, block);
    }
    const _variant_t copy = column.field->GetValue();
    return AppendValueText(copy, block);
}

void GridFetch::WriteNotes() { m_state.WriteNotes(); }

void GridFetch::WriteFailure(const std::string& text)
{
    if (Cancelled())
        return;
    m_error = 1;
    m_state.WriteMessage(text);
}

void GridFetch::SetupGridColumns(CFetchGrid& grid, FieldsPtr& fields, long count)
{
    if (count == 0)
        return;
    // The columns are made on the grid's own thread in one go: a call from
    // here would cross threads about ten times per column.
    ResultColumnsSetup setup{grid.m_lpDispatch, std::addressof(fields), &m_state, S_OK, CString()};
    m_state.SendToWindow(WM_SETUP_RESULT_COLUMNS, 0, reinterpret_cast<LPARAM>(&setup));
    // The walk ends where it ends for a broken link anywhere else.
    if (FAILED(setup.hrLinkLost))
        _com_issue_error(setup.hrLinkLost);
    if (!setup.strGridFailure.IsEmpty())
        AfxThrowOleDispatchException(0, setup.strGridFailure);
}

void GridFetch::AppendRow(const std::vector<FetchColumn>& columns, const VARIANT* values, long held,
                          tw::grid::PackedRowBlock& block)
{
    const long count = static_cast<long>(columns.size());
    for (long i = 0; i < count; ++i) {
        if (Cancelled()) {
            block.NullCell();
            continue;
        }
        const size_t cellStart = block.TextBytes();
        bool isNull = false;
        try {
            isNull = !AppendCellText(columns[size_t(i)], values != nullptr && i < held ? &values[i] : nullptr, block);
        } catch (const _com_error&) {
            block.CutText(cellStart);
            m_state.SendToWindow(WM_SHOW_RESULT_GRID, WPARAM(m_rows + 1), 0);
        }
        if (isNull)
            block.NullCell();
        else
            block.EndCell();
    }
    block.EndRow();
}

void GridFetch::FetchRows(const _RecordsetPtr& rs, FieldsPtr& fields, long count)
{
    CFetchGrid grid(m_state.param.pCurrentGrid);
    CdxDBGridDataset dataset = grid.GetDataset();
    // The grid lays itself out once for all the columns, not once per column.
    dataset.DisableControls();
    if (!Cancelled())
        SetupGridColumns(grid, fields, count);
    dataset.Open();
    std::vector<FetchColumn> columns(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        // A field that cannot be reached now is reported at each of its cells.
        FetchColumn& column = columns[size_t(i)];
        try {
            column.field = fields->GetItem(_variant_t(i));
            column.binary = IsBinaryType(column.field->GetType());
            column.inPlace = dynamic_cast<tw::ado::FieldObject*>(column.field.GetInterfacePtr());
        } catch (const _com_error&) {
            column.field = nullptr;
        }
    }
    // Any field read in place tells whether the recordset holds the next row.
    tw::ado::FieldObject* probe = nullptr;
    for (const FetchColumn& column : columns)
        probe = probe != nullptr ? probe : column.inPlace;
    // The fields read in place are read a whole record at a time.
    auto* record = probe != nullptr ? dynamic_cast<tw::ado::FieldsObject*>(fields.GetInterfacePtr()) : nullptr;
    // And where every field is, the rows the recordset holds are read a run
    // at a time: one call for the run instead of three a row.
    const bool allInPlace = std::all_of(columns.begin(), columns.end(), [](const FetchColumn& column) {
        return column.field != nullptr && (column.binary || column.inPlace != nullptr);
    });
    auto* runs = record != nullptr && allInPlace ? dynamic_cast<tw::ado::RecordsetObject*>(rs.GetInterfacePtr())
                                                 : nullptr;
    FetchRowHandOff handOff(m_state, dataset, count);
    tw::grid::PackedRowBlock& block = handOff.Block();
    auto blockStart = std::chrono::steady_clock::now();
    try {
        while (!Cancelled() && !m_cut && !rs->GetEOF()) {
            const tw::ado::Record* run = nullptr;
            long held = 0;
            if (runs != nullptr && FAILED(runs->PeekHeldRecords(&run, &held)))
                held = 0;
            // A run goes up to the next look at pause and at the clock, and
            // stops before a record short of fields (read the way below).
            const long most = std::min(held, kRowsPerCheck - m_rows % kRowsPerCheck);
            long done = 0;
            while (done < most && !Cancelled() && !m_cut && static_cast<long>(run[done].values.size()) >= count) {
                ++m_rows;
                AppendRow(columns, run[done].values.data(), count, block);
                ++done;
                // The rows go to the grid a block at a time, and before a
                // move that waits for the server: no row read waits unseen.
                if (m_rows % kRowsPerCheck == 0 || block.TextBytes() >= kBlockTextBytes || done == held)
                    m_cut = !handOff.Flush();
            }
            if (done == 0 && Cancelled())
                break;
            // The rows the grid could not take were read: the statement is stopped, not moved on.
            if (m_cut)
                break;
            if (done == 0) {
                // One row, read whole or field by field.
                ++m_rows;
                // A record that cannot be read whole is read field by field,
                // each failing where it fails.
                const VARIANT* values = nullptr;
                long whole = 0;
                bool nextHeld = false;
                if (record == nullptr || FAILED(record->PeekRecord(&values, &whole, &nextHeld)))
                    values = nullptr;
                AppendRow(columns, values, whole, block);
                if (m_rows % kRowsPerCheck == 0 || block.TextBytes() >= kBlockTextBytes ||
                    !(values != nullptr ? nextHeld : probe != nullptr && probe->NextRowHeld()))
                    m_cut = !handOff.Flush();
                if (m_cut)
                    break;
            }
            try {
                if (done == 0)
                    rs->MoveNext();
                else if (const HRESULT hr = runs->MoveNextRecords(done); FAILED(hr))
                    _com_issue_errorex(hr, rs.GetInterfacePtr(), IID__Recordset);
            } catch (const _com_error&) {
                handOff.Flush();
                m_state.SendToWindow(WM_SHOW_RESULT_GRID, WPARAM(m_rows + 1), 0);
                // A link the server dropped cut the result short: its rows are
                // no count of it, and the broken link is all that is said.
                if (!Cancelled() && !m_state.bBatchCompleted.load() && !m_state.ConnectionBroken())
                    m_state.WriteMessage(RowCountLine(m_rows));
                dataset.EnableControls();
                throw;
            }
            // Between blocks the reader looks at pause and at the clock.
            if (m_rows % kRowsPerCheck == 0) {
                m_state.WaitWhilePaused();
                const auto now = std::chrono::steady_clock::now();
                if (now - blockStart >= kBlockTime) {
                    dataset.EnableControls();
                    dataset.DisableControls();
                    blockStart = now;
                }
            }
        }
    } catch (...) {
        // The rows read whole before the failure still reach the grid.
        handOff.Flush();
        m_shown = handOff.Shown();
        throw;
    }
    m_cut = !handOff.Flush() || m_cut;
    m_shown = handOff.Shown();
    dataset.EnableControls();
    dataset.First();
    grid.GetView().CallMethod214();
}

void GridFetch::FetchResult(const _RecordsetPtr& rs, long recordsAffected)
{
    const long stateNow = rs->GetState();
    if (stateNow == adStateClosed) {
        if (recordsAffected != -1 && !m_state.bBatchCompleted.load())
            m_state.WriteMessage(RowCountLine(recordsAffected));
        return;
    }
    if (stateNow != adStateOpen)
        return;
    FieldsPtr fields = rs->GetFields();
    const long count = fields->GetCount();
    if (Cancelled() || count == 0)
        return;
    m_rows = 0;
    m_shown = 0;
    if (rs->GetState() == adStateOpen && !rs->GetBOF()) {
        // A grid is memory too: a batch of endless small results stops as a large one does.
        if (!m_state.resultMemory.Take(resultmemory::kResultGridBytes)) {
            m_cut = true;
            m_state.StopAtMemoryBound(rs, m_batchShown > 0 ? resultmemory::TooManyText("results")
                                                           : resultmemory::NoneKeptText());
            return;
        }
        LRESULT reply = -1;
        m_state.SendToWindow(WM_CREATE_RESULT_GRID, 0, 0, &reply);
        if (Cancelled())
            return;
        if (reply == -1 || m_state.param.pCurrentGrid == nullptr)
            throw GridRefused{};
        m_gridMade = true;
        FetchRows(rs, fields, count);
    }
    if (Cancelled()) {
        m_cancelCount = m_rows;
        return;
    }
    m_batchShown += m_shown;
    if (m_cut) {
        m_state.StopAtMemoryBound(rs, m_batchShown > 0 ? resultmemory::CutText(m_shown)
                                                       : resultmemory::NoneKeptText());
        return;
    }
    if (!m_state.bBatchCompleted.load())
        m_state.WriteMessage(RowCountLine(m_rows));
}

void GridFetch::FetchResults()
{
    _RecordsetPtr rs = m_state.param.pRecordset;
    long recordsAffected = -1;
    if (m_state.param.vRecordsAffected.vt == VT_I4)
        recordsAffected = m_state.param.vRecordsAffected.lVal;
    if (rs == nullptr)
        return;
    WriteNotes();
    // A failing statement does not hide what the batch produced after it:
    // its text is written and the walk goes on while the server has more.
    int failuresInARow = 0;
    while (!Cancelled()) {
        try {
            FetchResult(rs, recordsAffected);
            failuresInARow = 0;
        } catch (const _com_error& error) {
            const std::string provider = m_state.StepFailureText();
            WriteFailure(provider.empty() ? std::string(ComErrorText(error)) : provider);
            if (provider.empty() || ++failuresInARow > 1 || m_state.ConnectionBroken())
                break;
        }
        if (!m_state.bMultipleResults.load() || Cancelled() || m_cut)
            break;
        _variant_t affected;
        _RecordsetPtr next;
        try {
            next = rs->NextRecordset(&affected);
            failuresInARow = 0;
        } catch (const _com_error& error) {
            // The failed statement was taken: the next call goes on after it.
            const std::string provider = m_state.StepFailureText();
            WriteFailure(provider.empty() ? std::string(ComErrorText(error)) : provider);
            if (provider.empty() || ++failuresInARow > 100 || m_state.ConnectionBroken())
                break;
            recordsAffected = -1;
            continue;
        }
        WriteNotes();
        if (next == nullptr)
            break;
        rs = next;
        recordsAffected = affected.vt == VT_I4 ? affected.lVal : -1;
    }
    m_state.CloseRecordset();
}

void GridFetch::Run()
{
    // Saying a failure takes memory too: with none left even for that, the
    // batch ends flagged failed, its text unsaid, and no exception leaves the worker.
    try {
        try {
            FetchResults();
        } catch (const _com_error& error) {
            const std::string provider = m_state.StepFailureText();
            WriteFailure(provider.empty() ? std::string(ComErrorText(error)) : provider);
        } catch (const GridRefused&) {
            WriteFailure("Failed to create grid control.");
        } catch (CMemoryException* e) {
            e->Delete();
            WriteFailure("Out-of-Memory.");
        } catch (COleDispatchException* e) {
            WriteFailure(static_cast<const char*>(e->m_strDescription));
            e->Delete();
        } catch (CException* e) {
            char text[255] = {};
            e->GetErrorMessage(text, sizeof text);
            WriteFailure(text);
            e->Delete();
        } catch (const std::bad_alloc&) {
            WriteFailure("Out-of-Memory.");
        } catch (...) {
            WriteFailure("Errors occurred.");
        }
    } catch (...) {
        m_error = 1;
    }
}

}  // namespace

void SetupResultColumns(ResultColumnsSetup& setup)
{
    CFetchGrid grid(setup.pGrid);
    FieldsPtr& fields = *setup.pFields;
    std::set<std::string> usedNames;
    try {
        CdxDBGridColumns gridColumns = grid.GetColumns();
        CdxDBGridFieldDefs fieldDefs = grid.GetDataset().GetFieldDefs();
        for (long i = 0; i < fields->GetCount(); ++i) {
            FieldPtr field = fields->GetItem(_variant_t(i));
            CString name(static_cast<const char*>(field->GetName()));
            if (name.IsEmpty())
                name = "Untitled";
            // The grid keeps one field per name: a repeated column name (a.id,
            // b.id) is told apart behind its caption.
            auto key = [](CString text) { return std::string(static_cast<const char*>(text.MakeLower())); };
            CString fieldName = name;
            for (int n = 2; usedNames.count(key(fieldName)) != 0; ++n)
                fieldName.Format("%s_%d", static_cast<const char*>(name), n);
            usedNames.insert(key(fieldName));
            CdxDBGridColumn column = gridColumns.Add(1);
            column.SetFieldName(fieldName);
            column.SetCaption(name);
            column.SetName(fieldName);
            column.SetProperty25(0);
            column.SetProperty19(1);
            // A result shows what the server returned: its cells take no typing.
            column.SetProperty24(FALSE);
            fieldDefs.Add(fieldName, 3, field->GetActualSize());
            column.SetProperty46(1);
        }
        grid.SetKeyField("");
        grid.SetOptionIndex(9);
        grid.SetOptionValue(FALSE);
    } catch (const _com_error& error) {
        if (setup.pState != nullptr && setup.pState->ConnectionBroken()) {
            setup.hrLinkLost = error.Error();
            return;
        }
        // The columns made so far stay; the rows still come.
        CString text(error.ErrorMessage());
        text.TrimRight("\r\n");
        AfxMessageBox(text);
    } catch (COleDispatchException* e) {
        setup.strGridFailure = e->m_strDescription;
        e->Delete();
    } catch (CException* e) {
        char text[255] = {};
        e->GetErrorMessage(text, sizeof text);
        setup.strGridFailure = text;
        e->Delete();
    }
}

UINT GridFetchThreadProc(LPVOID pParam)
{
    std::unique_ptr<std::shared_ptr<QueryRunState>> argument(static_cast<std::shared_ptr<QueryRunState>*>(pParam));
    QueryRunState& state = **argument;
    LRESULT reply = 0;
    state.SendToWindow(WM_DELETE_RESULT_GRIDS, 0, 0, &reply);
    GridFetch fetch(state);
    fetch.Run();
    const bool cancelled = state.bCancelled.load();
    try {
        if (cancelled && fetch.GridMade())
            state.SendToWindow(WM_SHOW_RESULT_GRID, WPARAM(fetch.CancelCount()), 1);
    } catch (const std::bad_alloc&) {
    }
    state.param.pRecordset = nullptr;
    PostBatchCompleted(state, WM_BATCH_COMPLETED, fetch.ErrorFlag(), -1);
    return 0;
}
