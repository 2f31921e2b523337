#include "session/ScriptFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/mfc/CFile.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/MemoryAllowed.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "platform/win32/kernel/TextFileEncoding.h"
#include "platform/mfc/CWinApp.h"
#include "session/ResultMemory.h"

namespace tw::session {

int64_t ScriptFileBound() { return resultmemory::BoundFor(tw::ProcessMemoryAllowed()) / 4; }

namespace {

// The file's encoding when the program does not read it, from its first bytes.
CString EncodingRefusal(LPCTSTR lpszPath, std::string_view head)
{
    CString message;
    if (const std::string encoding = tw::UnreadTextFileEncoding(head); !encoding.empty())
        message.Format("\"%s\" cannot be opened as a script: it is in %s, an encoding the program does not read. "
                       "Save it as UTF-8 or UTF-16 and open it again.",
                       lpszPath, encoding.c_str());
    return message;
}

std::string FileHead(LPCTSTR lpszPath)
{
    std::string head(tw::kTextFileSniffBytes, '\0');
    const int fd = ::open(tw::MapPath(lpszPath).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t read = ::read(fd, head.data(), head.size());
    ::close(fd);
    head.resize(read > 0 ? size_t(read) : 0);
    return head;
}

// Why the file cannot be opened, in the words of the open File > Open makes;
// empty when it opens.
CString OpenFailure(LPCTSTR lpszPath)
{
    CFile file;
    CFileException error;
    if (file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, &error))
        return CString();
    TCHAR text[1024] = {};
    error.GetErrorMessage(text, sizeof text);
    return text;
}

}  // namespace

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
    if (stat(tw::MapPath(lpszPath).c_str(), &st) != 0) {
        // A name that is there but leads nowhere (a loop of links) is told
        // here in the same words on every road; a missing one by its open.
        if (errno != ENOENT && errno != ENOTDIR)
            message.Format("\"%s\" cannot be opened as a script: %s.", lpszPath, std::strerror(errno));
        return message;
    }
    // Reading it whole would take the memory the program and every window need.
    const uint64_t size = uint64_t(st.st_size);
    if (size > uint64_t(ScriptFileBound()))
        message.Format("The file \"%s\" is too large to open: it is %s, and a script may be at most %s, so that "
                       "the program keeps memory for running queries and showing their results.",
                       lpszPath, tw::MegabytesText(size).c_str(), tw::MegabytesText(uint64_t(ScriptFileBound())).c_str());
    else if (S_ISREG(st.st_mode))
        message = EncodingRefusal(lpszPath, FileHead(lpszPath));
    return message;
}

BOOL TellScriptFileRefusal(LPCTSTR lpszPath)
{
    const CString refusal = ScriptFileRefusal(lpszPath);
    if (refusal.IsEmpty())
        return FALSE;
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

BOOL TellScriptFileUnopened(LPCTSTR lpszPath)
{
    if (TellScriptFileRefusal(lpszPath))
        return TRUE;
    const CString failure = OpenFailure(lpszPath);
    if (failure.IsEmpty())
        return FALSE;
    AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

BOOL ReadScriptFileBytes(LPCTSTR lpszPath, std::string& bytes, CString& refusal)
{
    bytes.clear();
    refusal = ScriptFileRefusal(lpszPath);
    if (!refusal.IsEmpty())
        return FALSE;
    std::string why;
    switch (tw::ReadFileWithin(lpszPath, uint64_t(ScriptFileBound()), bytes, why)) {
    case tw::FileReadOutcome::Read: {
        // Looked at again in what was read: the file may have changed since.
        refusal = EncodingRefusal(lpszPath, bytes);
        if (const std::string unkept = tw::UnkeptTextFileBytes(lpszPath, bytes, tw::DetectTextFileEncoding(bytes));
            refusal.IsEmpty() && !unkept.empty())
            refusal = CString(unkept.c_str()) + " Running it would send \"\xEF\xBF\xBD\" in their place.";
        if (refusal.IsEmpty())
            return TRUE;
        bytes.clear();
        return FALSE;
    }
    case tw::FileReadOutcome::Missing:
    case tw::FileReadOutcome::Refused:
        break;
    }
    // Changed since it was looked at: the words of the look it now fails;
    // not to be opened at all (missing, no permission): File > Open's.
    refusal = ScriptFileRefusal(lpszPath);
    if (refusal.IsEmpty())
        refusal = OpenFailure(lpszPath);
    if (refusal.IsEmpty())
        refusal.Format("\"%s\" cannot be opened as a script: %s.", lpszPath,
                       why.empty() ? std::strerror(ENOENT) : why.c_str());
    return FALSE;
}

}  // namespace tw::session
