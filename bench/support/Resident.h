// The process's resident memory as the system counts it, for the benches'
// memory figures.
#pragma once

#include <unistd.h>

#include <cstdio>

namespace tw::bench {

inline long ResidentBytes()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long pages = 0, resident = 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace tw::bench
