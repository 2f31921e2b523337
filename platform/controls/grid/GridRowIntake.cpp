#include "platform/controls/grid/GridRowIntake.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/kernel/Utf8Text.h"

namespace tw::grid {

namespace {

// The usual chunk: a few thousand rows of short cells, a few milliseconds of a worker's reading.
constexpr size_t kChunkText = size_t(256) << 10;
constexpr size_t kChunkCells = 32768;
constexpr size_t kChunkRows = 8192;
// A row's text must leave its cells' ends their 31 bits, with room to spare.
constexpr size_t kRowTextLimit = size_t(1) << 30;

// The array a record arrives in, by value or by reference; null for anything else.
SAFEARRAY* RecordArray(const VARIANT& record)
{
    const VARIANT* value = &record;
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal)
        value = value->pvarVal;
    if (value->vt == (VT_ARRAY | VT_VARIANT))
        return value->parray;
    if (value->vt == (VT_BYREF | VT_ARRAY | VT_VARIANT) && value->pparray)
        return *value->pparray;
    return nullptr;
}

bool PackableCell(const VARIANT& cell)
{
    return cell.vt == VT_BSTR || cell.vt == VT_NULL || cell.vt == VT_EMPTY;
}

// Most cells are ASCII: those are narrowed in one pass; the rest is encoded
// as UTF-8, which never takes more than three bytes per UTF-16 unit.
size_t PackCellText(char* out, BSTR text)
{
    const size_t length = SysStringLen(text);
    size_t ascii = 0;
    while (ascii < length && text[ascii] < 0x80) {
        out[ascii] = static_cast<char>(text[ascii]);
        ++ascii;
    }
    if (ascii == length)
        return length;
    thread_local std::string rest;
    rest.clear();
    AppendUtf16AsUtf8(rest, std::u16string_view(text + ascii, length - ascii));
    std::memcpy(out + ascii, rest.data(), rest.size());
    return ascii + rest.size();
}

uint64_t PackShape(const GridRowIntake::Shape& shape)
{
    return uint64_t(uint32_t(std::max(shape.fieldCount, 0))) | (shape.open ? uint64_t(1) << 32 : 0) |
           (shape.bound ? uint64_t(1) << 33 : 0);
}

}  // namespace

GridRowIntake::Chunk::Chunk(size_t textBytes, size_t cells, size_t rowCount)
    : memory(new uint32_t[cells + rowCount + (textBytes + 3) / 4]),
      cellEnds(memory.get()),
      rowEnds(memory.get() + cells),
      text(reinterpret_cast<char*>(memory.get() + cells + rowCount)),
      textCapacity(textBytes),
      cellCapacity(cells),
      rowCapacity(rowCount)
{
}

GridRowIntake::GridRowIntake() : tail_(new Chunk(kChunkText, kChunkCells, kChunkRows)), head_(tail_) {}

GridRowIntake::~GridRowIntake()
{
    for (Chunk* chunk = head_; chunk != nullptr;) {
        Chunk* next = chunk->next.load();
        delete chunk;
        chunk = next;
    }
    for (std::atomic<Chunk*>& spare : spares_)
        delete spare.load();
}

void GridRowIntake::Publish(const Shape& shape)
{
    shape_.store(PackShape(shape), std::memory_order_release);
}

GridRowIntake::Chunk* GridRowIntake::NewChunk(size_t textBytes, size_t cells)
{
    if (textBytes <= kChunkText && cells <= kChunkCells) {
        for (std::atomic<Chunk*>& spare : spares_) {
            if (spare.load(std::memory_order_relaxed) == nullptr)
                continue;
            if (Chunk* chunk = spare.exchange(nullptr, std::memory_order_acq_rel)) {
                chunk->textUsed = 0;
                chunk->cellsUsed = 0;
                chunk->rows.store(0, std::memory_order_relaxed);
                chunk->next.store(nullptr, std::memory_order_relaxed);
                return chunk;
            }
        }
    }
    return new Chunk(std::max(textBytes, kChunkText), std::max(cells, kChunkCells), kChunkRows);
}

void GridRowIntake::Recycle(Chunk* chunk)
{
    // Only chunks of the usual size are kept, and only a few.
    if (chunk->textCapacity == kChunkText && chunk->cellCapacity == kChunkCells) {
        for (std::atomic<Chunk*>& spare : spares_) {
            Chunk* empty = nullptr;
            if (spare.compare_exchange_strong(empty, chunk, std::memory_order_acq_rel))
                return;
        }
    }
    delete chunk;
}

bool GridRowIntake::Pending()
{
    std::lock_guard lock(consumerMutex_);
    return head_->rows.load(std::memory_order_acquire) > consumed_ ||
           head_->next.load(std::memory_order_acquire) != nullptr;
}

bool GridRowIntake::ShapeFits(size_t cells) const
{
    const uint64_t shape = shape_.load(std::memory_order_acquire);
    const bool open = (shape >> 32) & 1, bound = (shape >> 33) & 1;
    return open && !bound && cells <= (shape & 0xFFFFFFFFu);
}

GridRowIntake::Chunk* GridRowIntake::ChunkFor(size_t textBytes, size_t cells)
{
    if (!tail_->Fits(textBytes, cells)) {
        Chunk* chunk = NewChunk(textBytes, cells);
        tail_->next.store(chunk, std::memory_order_release);
        tail_ = chunk;
    }
    return tail_;
}

void GridRowIntake::PublishRow(Chunk* chunk)
{
    const uint32_t row = chunk->rows.load(std::memory_order_relaxed);
    chunk->rowEnds[row] = uint32_t(chunk->cellsUsed);
    chunk->rows.store(row + 1, std::memory_order_release);
}

GridRowIntake::Offer GridRowIntake::Take(const VARIANT& record)
{
    SAFEARRAY* array = RecordArray(record);
    if (!array || SafeArrayGetDim(array) != 1)
        return Offer::Refused;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    const size_t count = size_t(std::max<LONG>(upper - lower + 1, 0));
    VARIANT* cells = nullptr;
    if (FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&cells))))
        return Offer::Refused;
    bool packable = ShapeFits(count);
    size_t room = 0;
    for (size_t i = 0; i < count && packable; ++i) {
        packable = PackableCell(cells[i]);
        if (cells[i].vt == VT_BSTR)
            room += 3 * size_t(SysStringLen(cells[i].bstrVal));
    }
    if (packable && room < kRowTextLimit) {
        std::lock_guard lock(producerMutex_);
        Chunk* chunk = ChunkFor(room, count);
        for (size_t i = 0; i < count; ++i) {
            const VARIANT& cell = cells[i];
            if (cell.vt == VT_BSTR)
                chunk->textUsed += PackCellText(chunk->text + chunk->textUsed, cell.bstrVal);
            chunk->cellEnds[chunk->cellsUsed++] = uint32_t(chunk->textUsed) | (cell.vt == VT_BSTR ? 0 : kNull);
        }
        PublishRow(chunk);
    } else {
        packable = false;
    }
    SafeArrayUnaccessData(array);
    return packable ? Offer::Taken : Offer::Refused;
}

GridRowIntake::Offer GridRowIntake::TakeBlock(const PackedRowBlock& block)
{
    const size_t rows = block.RowCount();
    size_t widest = 0;
    for (size_t row = 0; row < rows; ++row) {
        widest = std::max(widest, block.CellCount(row));
        if (block.RowTextEnd(row) - block.RowTextStart(row) >= kRowTextLimit)
            return Offer::Refused;
    }
    if (!ShapeFits(widest))
        return Offer::Refused;
    std::lock_guard lock(producerMutex_);
    // Runs of rows that fit the chunk go in together: one copy of their
    // text, their ends shifted by one amount, one publication.
    for (size_t first = 0; first < rows;) {
        Chunk* chunk = ChunkFor(block.RowTextEnd(first) - block.RowTextStart(first), block.CellCount(first));
        const size_t textStart = block.RowTextStart(first);
        const size_t firstCell = block.FirstCell(first);
        const size_t rowRoom = chunk->rowCapacity - chunk->rows.load(std::memory_order_relaxed);
        size_t last = first + 1;
        while (last < rows && last - first < rowRoom &&
               chunk->textUsed + (block.RowTextEnd(last) - textStart) <= chunk->textCapacity &&
               chunk->cellsUsed + (block.FirstCell(last + 1) - firstCell) <= chunk->cellCapacity)
            ++last;
        const size_t endCell = block.FirstCell(last);
        const size_t textBytes = block.RowTextEnd(last - 1) - textStart;
        const size_t base = chunk->textUsed - textStart;
        for (size_t i = firstCell; i < endCell; ++i)
            chunk->cellEnds[chunk->cellsUsed++] = uint32_t(base + block.CellEnd(i)) | (block.IsNull(i) ? kNull : 0);
        const uint32_t rowsBefore = chunk->rows.load(std::memory_order_relaxed);
        const size_t cellBase = chunk->cellsUsed - (endCell - firstCell) - firstCell;
        for (size_t row = first; row < last; ++row)
            chunk->rowEnds[rowsBefore + (row - first)] = uint32_t(cellBase + block.FirstCell(row + 1));
        std::memcpy(chunk->text + chunk->textUsed, block.TextData() + textStart, textBytes);
        chunk->textUsed += textBytes;
        chunk->rows.store(uint32_t(rowsBefore + (last - first)), std::memory_order_release);
        first = last;
    }
    return Offer::Taken;
}

}  // namespace tw::grid
