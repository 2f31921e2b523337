// The one look every road that reads a script takes before reading it
// (File > Open, a file dropped or named at start, the console's "!!!file;",
// the Script File Executor): a name that is no file, or a file larger than a
// script may be, is refused in the same words wherever it was given.
#pragma once

#include <cstdint>
#include <string>

#include "platform/mfc/CString.h"

namespace tw::session {

// The largest script read, in bytes: a quarter of what results may hold, as
// the editor keeps several times a file's bytes (lines, colours, undo).
int64_t ScriptFileBound();

// Why the file is not read as a script, as the user is told; empty when it
// is a plain file within the bound, or is not there (its open then says why).
CString ScriptFileRefusal(LPCTSTR lpszPath);

// The file's bytes, read whole after the look above. FALSE when it was not
// read: `refusal` then holds the look's words, or is empty for a file that
// could not be opened at all (errno says why).
BOOL ReadScriptFileBytes(LPCTSTR lpszPath, std::string& bytes, CString& refusal);

}  // namespace tw::session
