// Names that are no plain file: a folder, a pipe, a socket or a device.
#pragma once

#include <string>

#include "platform/win32/kernel/Files.h"

namespace tw {

// What the name stands for when it is there but is no plain file: "a folder",
// "a named pipe", "a socket" or "a device"; empty for a plain file or a name
// that is not there. Every open here refuses such a name at once
// (ERROR_OPEN_FAILED; a folder ERROR_ACCESS_DENIED): a pipe would keep its
// opener waiting for a writer, a device may never end.
std::string SpecialFileKind(const std::string& path);

// A plain file's bytes, read whole; FALSE with GetLastError set otherwise
// (a special file as CreateFile refuses it) and the bytes then empty.
BOOL ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace tw
