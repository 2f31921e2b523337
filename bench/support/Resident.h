// The process's memory as the system counts it, for the benches' memory
// figures.
#pragma once

#include <unistd.h>

#include <cstdio>

namespace tw::bench {

// The process's size in pages as statm gives it: all its address space
// (what `ulimit -v` bounds) and what of it is resident.
struct ProcessPages {
    long size = 0;
    long resident = 0;
};

inline ProcessPages ReadProcessPages()
{
    ProcessPages pages;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return pages;
    if (std::fscanf(statm, "%ld %ld", &pages.size, &pages.resident) != 2)
        pages = ProcessPages{};
    std::fclose(statm);
    return pages;
}

inline long ResidentBytes() { return ReadProcessPages().resident * sysconf(_SC_PAGESIZE); }

// The address space the process has, mapped or only reserved.
inline long AddressSpaceBytes() { return ReadProcessPages().size * sysconf(_SC_PAGESIZE); }

}  // namespace tw::bench
