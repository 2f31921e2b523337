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
// is a plain file within the bound in an encoding the program reads, or is
// not there (its open then says why).
CString ScriptFileRefusal(LPCTSTR lpszPath);
// The same told in a box; TRUE when the file is refused.
BOOL TellScriptFileRefusal(LPCTSTR lpszPath);
// As that, and a file that cannot be opened at all (missing, no permission)
// told in File > Open's words: for the roads that would ask a question first.
BOOL TellScriptFileUnopened(LPCTSTR lpszPath);

// The bytes of a file to be run, read whole after the look above. FALSE when
// it is not to be run: `refusal` then holds the look's words, File > Open's
// for a file that cannot be opened at all (missing, no permission), or says
// which bytes its text cannot keep (the run would send other text than the
// file's).
BOOL ReadScriptFileBytes(LPCTSTR lpszPath, std::string& bytes, CString& refusal);

}  // namespace tw::session
