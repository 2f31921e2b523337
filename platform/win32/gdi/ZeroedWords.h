// Storage for bitmap pixels that comes from the system already zeroed.
//
// A new bitmap is black, and the largest ones (back buffers the size of a
// window) are made whenever a window is created or resized. Filling them with
// zeros touched every page up front, and a buffer is then mostly drawn over or
// never shown. Large blocks are mapped straight from the system instead: their
// pages are zero until first written and go back to it when the bitmap is
// deleted; small blocks are cleared by calloc.
//
// Growing with value-initialised elements (resize(n), the zero word) relies on
// that: the new elements are left as the block came, so it is only zero for a
// block the vector has just allocated. A vector of this kind is sized once, from
// empty; it is never shrunk and grown back.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace tw::gdi {

template <class T>
struct ZeroedAllocator {
    using value_type = T;
    // From this size on a block is mapped rather than taken from the heap.
    static constexpr size_t kMappedBytes = 256 * 1024;

    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        if (bytes >= kMappedBytes) {
            void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                throw std::bad_alloc();
            return static_cast<T*>(block);
        }
        void* block = std::calloc(n ? n : 1, sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, size_t n) noexcept
    {
        if (n * sizeof(T) >= kMappedBytes)
            munmap(block, n * sizeof(T));
        else
            std::free(block);
    }

    // Value-initialisation leaves the word as allocated: zero (see above).
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const ZeroedAllocator<U>&) const noexcept
    {
        return false;
    }
};

// 0x00RRGGBB words of a device bitmap.
using PixelWords = std::vector<uint32_t, ZeroedAllocator<uint32_t>>;

// A new block of `count` zero words, without writing them.
inline PixelWords ZeroWords(size_t count)
{
    PixelWords words;
    words.resize(count);
    return words;
}

} // namespace tw::gdi
