// Names that are no plain file: a folder, a pipe, a socket or a device.
#pragma once

#include <cstdint>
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

// A byte count as the user reads it: "2048 MB" (rounded to whole megabytes).
std::string MegabytesText(uint64_t bytes);

// Reading a file that must be a plain one of a known largest size, such as a
// settings file: it is opened without waiting and looked at by the opened
// descriptor before a byte is read, so a pipe, a device or a folder put in
// its place, or a file grown past what such a file can be, never holds the
// reader up nor fills its memory.
enum class FileReadOutcome {
    Read,     // a plain file of at most the size given: its bytes were read
    Missing,  // there is nothing by that name
    Refused,  // it is there but was not read; why says why
};
// `why` is for the user, to be put in brackets: "it is a named pipe, not a
// file", "it is 2048 MB, and such a file is at most 64 MB", "there was not
// enough memory to read it" or the system's reason.
FileReadOutcome ReadFileWithin(const std::string& path, uint64_t maxBytes, std::string& bytes, std::string& why);
// The same look without reading: empty when the name is a plain file of at
// most maxBytes, or is not there.
std::string FileReadRefusal(const std::string& path, uint64_t maxBytes);

}  // namespace tw
