#include "session/ScriptFileCheck.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/MemoryAllowed.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "session/ResultMemory.h"

namespace tw::session {

int64_t ScriptFileBound() { return resultmemory::BoundFor(tw::ProcessMemoryAllowed()) / 4; }

CString ScriptFileRefusal(LPCTSTR lpszPath)
{
    CString message;
    // Looked at by name: opening a pipe would wait for a writer. The read
    // that follows looks again at what it opened.
    if (const std::string kind = tw::SpecialFileKind(lpszPath); !kind.empty()) {
        message.Format("\"%s\" cannot be opened as a script: it is %s, not a file.", lpszPath, kind.c_str());
        return message;
    }
    struct stat st {};
    if (stat(tw::MapPath(lpszPath).c_str(), &st) != 0)
        return message;
    // Reading it whole would take the memory the program and every window need.
    const uint64_t size = uint64_t(st.st_size);
    if (size > uint64_t(ScriptFileBound()))
        message.Format("The file \"%s\" is too large to open: it is %s, and a script may be at most %s, so that "
                       "the program keeps memory for running queries and showing their results.",
                       lpszPath, tw::MegabytesText(size).c_str(), tw::MegabytesText(uint64_t(ScriptFileBound())).c_str());
    return message;
}

BOOL ReadScriptFileBytes(LPCTSTR lpszPath, std::string& bytes, CString& refusal)
{
    bytes.clear();
    refusal = ScriptFileRefusal(lpszPath);
    if (!refusal.IsEmpty())
        return FALSE;
    std::string why;
    switch (tw::ReadFileWithin(lpszPath, uint64_t(ScriptFileBound()), bytes, why)) {
    case tw::FileReadOutcome::Read:
        return TRUE;
    case tw::FileReadOutcome::Missing:
        errno = ENOENT;
        return FALSE;
    case tw::FileReadOutcome::Refused:
        break;
    }
    // Changed since it was looked at: the words of the look it now fails.
    refusal = ScriptFileRefusal(lpszPath);
    if (refusal.IsEmpty())
        refusal.Format("\"%s\" cannot be opened as a script: %s.", lpszPath, why.c_str());
    return FALSE;
}

}  // namespace tw::session
