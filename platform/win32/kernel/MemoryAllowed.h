// What the process may have of memory: the machine's, or less where its
// limits (ulimit, the control group it runs in) allow less. Ceilings that
// keep one part of the program from filling the machine (the embedded
// server's, the query results') are shares of it.
#pragma once

#include <cstdint>
#include <string>

namespace tw {

// In bytes; 0 when the machine's memory cannot be read and no limit is set.
int64_t ProcessMemoryAllowed();

// What a string's text takes of the heap beside the string itself: nothing
// while it fits in place, else a block of its own with the allocator's
// header, rounded up to its granule.
inline int64_t StringHeapBytes(size_t capacity)
{
    if (capacity <= std::string().capacity())
        return 0;
    constexpr int64_t kHeader = 8;
    constexpr int64_t kGranule = 16;
    return (int64_t(capacity) + 1 + kHeader + kGranule - 1) / kGranule * kGranule;
}

}  // namespace tw
