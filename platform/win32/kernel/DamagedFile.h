#pragma once

#include <string>

namespace tw {

// Moves a damaged file (or folder) beside itself as "<path>.bad", or as
// "<path>.bad.2", ".bad.3", ... when earlier copies are there: any of them may
// be the one the user recovers from, so none is written over. The suffix
// given to it, or empty with reason set when it could not be moved.
std::string PutDamagedFileAside(const std::string& path, std::string& reason);

}  // namespace tw
