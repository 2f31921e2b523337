// What the process may have of memory: the machine's, or less where its
// limits (ulimit, the control group it runs in) allow less. Ceilings that
// keep one part of the program from filling the machine (the embedded
// server's, the query results') are shares of it.
#pragma once

#include <cstdint>

namespace tw {

// In bytes; 0 when the machine's memory cannot be read and no limit is set.
int64_t ProcessMemoryAllowed();

}  // namespace tw
