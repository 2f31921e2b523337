/*
 * Holds the shared pixel buffer behind a recursive mutex. Every change to it clips and records a
 * dirty rectangle and bumps a change counter. The presenter takes those rectangles to know what to
 * copy out. A resize rebuilds the buffer, keeping the overlapping part, marks everything dirty and
 * then calls the registered listeners outside the lock. A process-wide frame gate lets another
 * layer hold presenting back until a frame is ready.
 */
#include "platform/display/Screen.h"
#include "platform/display/FrameGate.h"

#include <algorithm>
#include <cairo.h>

namespace tw::display {

namespace {

// Past this many separate rectangles, the whole list collapses into one bounding rectangle.
constexpr size_t kScreenDirtyListLimit = 64;

// Covers zero or negative width or height, including the inverted results ScreenRectIntersect
// gives for disjoint rectangles.
bool ScreenRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT ScreenRectUnion(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT ScreenRectIntersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

}  // namespace

// Sizes are clamped to at least 1, so Bounds is never empty and pixels_ never empty.
Screen::Screen(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(size_t(width_) * height_, 0)
{
}

uint32_t Screen::Pixel(int x, int y) const
{
    auto lock = Lock();
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[size_t(y) * width_ + x] & 0xFFFFFF;
}

COLORREF Screen::PixelColor(int x, int y) const
{
    const uint32_t p = Pixel(x, y);
    // Reorders the channels: 0x00112233 becomes RGB(0x11, 0x22, 0x33), the COLORREF 0x00332211.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Screen::SetPixel(int x, int y, uint32_t rgb)
{
    auto lock = Lock();
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[size_t(y) * width_ + x] = rgb & 0xFFFFFF;
    // MarkDirty locks again on the same thread, which the recursive mutex allows.
    MarkDirty(RECT{x, y, x + 1, y + 1});
}

void Screen::Fill(uint32_t rgb)
{
    auto lock = Lock();
    std::fill(pixels_.begin(), pixels_.end(), rgb & 0xFFFFFF);
    MarkDirty(Bounds());
}

void Screen::Resize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    // Listeners are copied under the lock and called after it is released. A listener that removes
    // itself, or runs long, then neither changes the map mid-loop nor holds the screen.
    std::vector<std::function<void(int, int)>> listeners;
    {
        auto lock = Lock();
        // The same size is a no-op: nothing is marked and no listener runs.
        if (width == width_ && height == height_)
            return;
        std::vector<uint32_t> resized(size_t(width) * height, 0);
        const int copyWidth = std::min(width, width_);
        // 100x50 resized to 80x60 copies 80 pixels of each of the first 50 rows. Rows 50-59 stay
        // zero (black).
        for (int y = 0; y < std::min(height, height_); ++y)
            std::copy_n(&pixels_[size_t(y) * width_], copyWidth, &resized[size_t(y) * width]);
        pixels_ = std::move(resized);
        width_ = width;
        height_ = height;
        // Old rectangles refer to the old size, so the list becomes the whole new screen.
        dirty_.clear();
        dirty_.push_back(Bounds());
        ++changeCount_;
        // Ids start at 1 and only grow, and the map is ordered, so listeners run in the order they
        // were added.
        for (auto& [id, listener] : resizeListeners_)
            listeners.push_back(listener);
    }
    for (auto& listener : listeners)
        listener(width, height);
}

int Screen::AddResizeListener(std::function<void(int, int)> listener)
{
    auto lock = Lock();
    const int id = nextListenerId_++;
    resizeListeners_[id] = std::move(listener);
    return id;
}

void Screen::RemoveResizeListener(int id)
{
    auto lock = Lock();
    resizeListeners_.erase(id);
}

void Screen::MarkDirty(const RECT& rect)
{
    auto lock = Lock();
    const RECT clipped = ScreenRectIntersect(rect, Bounds());
    if (ScreenRectEmpty(clipped))
        return;
    ++changeCount_;
    for (RECT& existing : dirty_) {
        const RECT overlap = ScreenRectIntersect(existing, clipped);
        if (!ScreenRectEmpty(overlap) || existing.left == clipped.right || existing.right == clipped.left ||
            existing.top == clipped.bottom || existing.bottom == clipped.top) {
            const RECT merged = ScreenRectUnion(existing, clipped);
            // Merge only when little is added, so small scattered updates stay small.
            const long mergedArea = long(merged.right - merged.left) * (merged.bottom - merged.top);
            const long parts = long(existing.right - existing.left) * (existing.bottom - existing.top) +
                               long(clipped.right - clipped.left) * (clipped.bottom - clipped.top);
            // Merges when the union is at most twice the two areas combined. 0,0,10,10 with
            // 10,0,20,10 gives 200 <= 400 and merges. 0,0,10,10 with 10,90,20,100 shares an edge
            // coordinate, but its union of 2000 exceeds 400, so it stays separate. Only the first
            // match merges, and the result is not rechecked against the rest.
            if (mergedArea <= parts * 2) {
                existing = merged;
                return;
            }
        }
    }
    if (dirty_.size() >= kScreenDirtyListLimit) {
        RECT all = dirty_.front();
        for (const RECT& r : dirty_)
            all = ScreenRectUnion(all, r);
        dirty_.assign(1, ScreenRectUnion(all, clipped));
        return;
    }
    dirty_.push_back(clipped);
}

std::vector<RECT> Screen::TakeDirtyRects()
{
    auto lock = Lock();
    std::vector<RECT> taken;
    // The swap leaves dirty_ empty for the next round.
    taken.swap(dirty_);
    return taken;
}

bool Screen::HasDirtyRects() const
{
    auto lock = Lock();
    return !dirty_.empty();
}

uint64_t Screen::ChangeCount() const
{
    auto lock = Lock();
    return changeCount_;
}

std::vector<uint32_t> Screen::CopyPixels() const
{
    auto lock = Lock();
    return pixels_;
}

void Screen::CopyPixelsInto(std::vector<uint32_t>& into) const
{
    auto lock = Lock();
    into.assign(pixels_.begin(), pixels_.end());
}

bool Screen::RestorePixels(const std::vector<uint32_t>& pixels)
{
    auto lock = Lock();
    // Only the element count is compared; on a mismatch nothing is written.
    if (pixels.size() != pixels_.size())
        return false;
    pixels_ = pixels;
    MarkDirty(Bounds());
    return true;
}

bool Screen::SavePng(const std::string& path, const RECT* area) const
{
    auto lock = Lock();
    RECT part = area ? ScreenRectIntersect(*area, Bounds()) : Bounds();
    if (ScreenRectEmpty(part))
        return false;
    const int w = part.right - part.left;
    const int h = part.bottom - part.top;
    // CAIRO_FORMAT_RGB24 stores 32-bit words with the top byte unused, the same 0x00RRGGBB layout,
    // so words are copied straight across, row by row through cairo's stride.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo needs a flush before its data is written directly, and mark_dirty after.
    cairo_surface_flush(surface);
    unsigned char* bytes = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bytes + size_t(y) * stride);
        const uint32_t* source = &pixels_[size_t(part.top + y) * width_ + part.left];
        for (int x = 0; x < w; ++x)
            row[x] = source[x] | 0xFF000000u;
    }
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

namespace {

std::function<bool()>& FrameGate()
{
    // A function-local static; an empty function means no gate is set.
    static std::function<bool()> gate;
    return gate;
}

}  // namespace

std::function<bool()> SetFrameGate(std::function<bool()> ready)
{
    // The previous gate is handed back so a caller can put it back when done.
    std::function<bool()> before = std::move(FrameGate());
    FrameGate() = std::move(ready);
    return before;
}

// With no gate set, every frame counts as ready.
bool FrameReady() { return !FrameGate() || FrameGate()(); }

}  // namespace tw::display
