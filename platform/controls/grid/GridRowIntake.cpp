#include "platform/controls/grid/GridRowIntake.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/kernel/Utf8Text.h"

namespace tw::grid {

namespace {

// The first page of a result: a few dozen short rows. A result of one row,
// of which a batch may make thousands, holds little more than its row; a
// large one doubles its pages from here.
constexpr size_t kFirstPage = size_t(4) << 10;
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

uint64_t PackShape(const GridRowIntake::Shape& shape)
{
    return uint64_t(uint32_t(std::max(shape.fieldCount, 0))) | (shape.open ? uint64_t(1) << 32 : 0) |
           (shape.bound ? uint64_t(1) << 33 : 0) | (uint64_t(shape.clears) << 34);
}

size_t ShapeFields(uint64_t shape)
{
    return size_t(shape & 0xFFFFFFFFu);
}

}  // namespace

GridRowIntake::GridRowIntake() : tail_(new Link), nextPageBytes_(kFirstPage), head_(tail_) {}

GridRowIntake::~GridRowIntake()
{
    for (Link* link = head_; link != nullptr;) {
        Link* next = link->next.load();
        delete link;
        link = next;
    }
}

void GridRowIntake::Publish(const Shape& shape)
{
    shape_.store(PackShape(shape), std::memory_order_release);
}

bool GridRowIntake::Pending()
{
    std::lock_guard lock(consumerMutex_);
    return (head_->page && head_->page->Rows() > consumed_) || head_->next.load(std::memory_order_acquire) != nullptr;
}

bool GridRowIntake::ShapeFits(size_t cells, uint64_t shape) const
{
    const bool open = (shape >> 32) & 1, bound = (shape >> 33) & 1;
    return open && !bound && cells <= ShapeFields(shape);
}

GridRowPage* GridRowIntake::PageFor(size_t textBytes, uint64_t shape)
{
    GridRowPage* page = tail_->page.get();
    if (page != nullptr && shape == tailShape_ && page->Fits(textBytes))
        return page;
    if (shape >> 34 != tailShape_ >> 34)
        nextPageBytes_ = kFirstPage;
    tailShape_ = shape;
    const size_t fields = ShapeFields(shape);
    const size_t needed = GridRowPage::BytesForRow(fields, textBytes);
    const size_t bytes = std::max(needed, nextPageBytes_);
    nextPageBytes_ = std::min(kLargePage, 2 * bytes);
    Link* link = new Link;
    link->page = RowPageRef(GridRowPage::Make(bytes, fields));
    // The rows written so far are visible before the link that completes their page.
    if (page != nullptr)
        page->Publish();
    tail_->next.store(link, std::memory_order_release);
    tail_ = link;
    return link->page.get();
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
    // The row is packed as a block of one and taken as a block.
    thread_local PackedRowBlock row;
    row.Clear();
    bool packable = true;
    size_t room = 0;
    for (size_t i = 0; i < count && packable; ++i) {
        packable = PackableCell(cells[i]);
        if (cells[i].vt == VT_BSTR)
            room += Utf8RoomFor(SysStringLen(cells[i].bstrVal));
    }
    packable = packable && room < kRowTextLimit;
    for (size_t i = 0; i < count && packable; ++i) {
        const VARIANT& cell = cells[i];
        if (cell.vt != VT_BSTR) {
            row.NullCell();
            continue;
        }
        const std::u16string_view text(cell.bstrVal ? cell.bstrVal : u"", SysStringLen(cell.bstrVal));
        row.Wrote(WriteUtf16AsUtf8(text, row.Room(Utf8RoomFor(text.size()))));
        row.EndCell();
    }
    SafeArrayUnaccessData(array);
    if (!packable)
        return Offer::Refused;
    row.EndRow();
    return TakeBlock(row);
}

GridRowIntake::Offer GridRowIntake::TakeBlock(const PackedRowBlock& block)
{
    const size_t rows = block.RowCount();
    const uint64_t* const ends = block.CellEnds();
    const size_t* const rowEnds = block.RowEnds();
    // A row's text runs from the end of the cell before its first to the end of its last.
    auto textEnd = [ends](size_t cells) { return cells == 0 ? 0 : size_t(ends[cells - 1] & ~PackedRowBlock::kNull); };
    size_t widest = 0;
    for (size_t row = 0, first = 0; row < rows; first = rowEnds[row++]) {
        widest = std::max(widest, rowEnds[row] - first);
        if (textEnd(rowEnds[row]) - textEnd(first) >= kRowTextLimit)
            return Offer::Refused;
    }
    const uint64_t shape = shape_.load(std::memory_order_acquire);
    if (!ShapeFits(widest, shape))
        return Offer::Refused;
    std::lock_guard lock(producerMutex_);
    // Each row's text lies in one piece in the block and goes to the page in
    // one copy; its cells' ends are counted from the row's start in both.
    // Once a page for the block's shape is had, a row needs a new one only
    // when it does not fit.
    GridRowPage* page = nullptr;
    const char* const text = block.TextData();
    size_t first = 0, start = 0;
    for (size_t row = 0; row < rows; ++row) {
        const size_t last = rowEnds[row];
        const size_t end = textEnd(last);
        const size_t textBytes = end - start;
        if (page == nullptr || !page->Fits(textBytes))
            page = PageFor(textBytes, shape);
        page->PutRow(text + start, textBytes, ends + first, last - first, start);
        first = last;
        start = end;
    }
    if (page != nullptr)
        page->Publish();
    return Offer::Taken;
}

}  // namespace tw::grid
