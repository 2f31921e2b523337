/*
 * Works out how many bytes the process may use: the machine's physical memory (pages times page
 * size), lowered to the smallest of the address-space and data rlimits and the cgroup v2
 * memory.max that are set.
 */
#include "platform/win32/kernel/MemoryAllowed.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace tw {

int64_t ProcessMemoryAllowed()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    int64_t allowed = pages > 0 && pageSize > 0 ? int64_t(pages) * pageSize : 0;
    auto lower = [&allowed](uint64_t limit) {
        // A limit of 0, or one at or past INT64_MAX, is ignored; when the machine's size is
        // unknown (0), the first usable limit becomes the answer.
        if (limit > 0 && limit < uint64_t(INT64_MAX) && (allowed == 0 || int64_t(limit) < allowed))
            allowed = int64_t(limit);
    };
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            lower(limit.rlim_cur);
    }
    std::ifstream group("/sys/fs/cgroup/memory.max");
    uint64_t groupLimit = 0;
    if (group >> groupLimit)  // "max" when there is none
        lower(groupLimit);
    return allowed;
}

}  // namespace tw
