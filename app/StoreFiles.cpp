/*
 * Reads the snippets file into the snippets registry key and builds the words that tell the user
 * what went wrong. ReadSnippetsFile checks the file before merging it, and asks FirstTelling
 * whether this trouble is new. It then moves the file aside through PutStoreAside and, for a
 * damaged file, writes the readable part from the key back in its place. FirstTelling's set of
 * told troubles is shared by every call and guarded by its mutex.
 */
#include "app/StoreFiles.h"

#include <sys/stat.h>

#include <mutex>
#include <new>
#include <set>

#include "app/RegistryXml.h"
#include "platform/win32/kernel/DamagedFile.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "platform/win32/kernel/kernel.h"
#include "ui/frames/KtvPRegistry.h"

CString PutStoreAside(const std::string& file, std::string& aside)
{
    CString strTold;
    // Cleared first, so the caller finds it empty whenever the file stays where it was.
    aside.clear();
    std::string reason;
    if (tw::IsReadOnlyFile(file))
        strTold = "It is read-only and was left as it is;";
    else if (const std::string suffix = tw::PutDamagedFileAside(file, reason); suffix.empty())
        strTold.Format("It could not be put aside (%s) and was left as it is;", reason.c_str());
    else {
        aside = file + suffix;
        strTold.Format("The file was kept as \"%s\";", aside.c_str());
    }
    return strTold;
}

namespace {

// Records that this trouble of this very file (the same file, unchanged) was
// told; whether it was new. A file left where it was (read-only, or not
// movable) is met again by every later reading, and told only the first time.
bool FirstTelling(const std::string& file, const std::string& trouble)
{
    static std::mutex lock;
    static std::set<std::string> told;
    struct stat st {};
    // Device, inode, size and modification time join the name, so a rewritten file counts as new
    // trouble. If stat fails, only the name and the trouble form the key.
    std::string which = file + '\n' + trouble;
    if (stat(file.c_str(), &st) == 0)
        which += '\n' + std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' +
                 std::to_string(st.st_size) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
                 std::to_string(st.st_mtim.tv_nsec);
    std::lock_guard guard(lock);
    // insert's second is true only the first time this key is added.
    return told.insert(which).second;
}

void MakeSnippetsKey()
{
    CKtvPRegistry registry(FALSE, FALSE);
    // The key is made only when missing, before its tree is written back to the file.
    if (!registry.VerifyKey(kTwSnippetsKey))
        registry.CreateKey(kTwSnippetsKey);
}

}  // namespace

CString ReadSnippetsFile(BOOL bAtStart)
{
    const std::string file = tw::FullPath(kTwSnippetsFile);
    // An empty refusal means the file may be read, up to kSnippetsFileBound (64 MiB).
    std::string refused = tw::FileReadRefusal(file, kSnippetsFileBound);
    CString strDamage;
    if (refused.empty()) {
        try {
            CXmlReader reader;
            ImportRegistryFromXml(reader, kTwSnippetsFile, &strDamage);
        } catch (const std::bad_alloc&) {
            // Running out of memory becomes a refusal like the others.
            refused = "there was not enough memory to read it";
        }
    }
    // Only at the start is the key deleted, dropping anything half-merged; a later reading keeps
    // the snippets read before.
    if (!refused.empty() && bAtStart) {
        CKtvPRegistry registry(FALSE, FALSE);
        registry.DeleteKey(kTwSnippetsKey);
    }
    if (strDamage.IsEmpty() && refused.empty())
        return CString();
    // When the file was refused, the refusal is the trouble and strDamage is not used.
    const std::string trouble = refused.empty() ? std::string(static_cast<LPCTSTR>(strDamage)) : refused;
    // The start always tells; a later reading does not tell again what the
    // start (or an earlier reading) told.
    if (!FirstTelling(file, trouble) && !bAtStart)
        return CString();
    std::string aside;
    CString strTold = PutStoreAside(file, aside);
    // Only a damaged file that was actually moved gets its readable part written back; a refused
    // or unmoved file is left as it is.
    if (!aside.empty() && refused.empty()) {
        MakeSnippetsKey();
        if (!WriteRegistryTreeFile(kTwSnippetsFile, "HKEY_CURRENT_USER\\" + std::string(kTwSnippetsKey)))
            strTold.Format("The file was kept as \"%s\", but what could be read of it could not be written in "
                           "its place;",
                           aside.c_str());
    }
    CString strNotice;
    if (refused.empty())
        strNotice.Format("The snippets in \"%s\" were damaged (%s).\n\n%s the snippets that could be read were "
                         "kept and the others are missing.",
                         file.c_str(), static_cast<LPCTSTR>(strDamage), static_cast<LPCTSTR>(strTold));
    else
        strNotice.Format("The snippets in \"%s\" could not be read (%s).\n\n%s %s", file.c_str(), refused.c_str(),
                         static_cast<LPCTSTR>(strTold),
                         bAtStart ? "no snippets are shown." : "the snippets read before are kept.");
    return strNotice;
}

CString SnippetsSaveFailure(DWORD dwError)
{
    const std::string file = tw::FullPath(kTwSnippetsFile);
    std::string reason;
    if (tw::IsReadOnlyFile(file))
        reason = "it is read-only";
    else if (const char* text = tw::SystemMessageText(dwError))
        reason = text;
    else
        reason = "error " + std::to_string(dwError);
    // Trailing line ends and full stops are cut because the message adds its own, so "Access is
    // denied.\r\n" becomes "Access is denied".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    CString strText;
    strText.Format("The snippets could not be saved to \"%s\": %s.\n\nThe changes are kept until Tarnwick ends.",
                   file.c_str(), reason.c_str());
    return strText;
}
