/*
 * Emulates the Win32 file calls on top of POSIX. Drive-letter, backslash and case-insensitive
 * names are mapped to Linux paths. Open files and directory searches become kernel objects behind
 * handles. Share modes are kept by a process-wide table keyed by device and inode: CreateFile
 * registers a token, the FileObject holds it, and its release removes the entry. A second group of
 * helpers writes whole files atomically, through a temporary in the same folder followed by
 * rename, following links so that the linked-to file is replaced. These helpers also sweep
 * temporaries left by writers whose processes have died. Errors reach callers through
 * SetLastError, mostly mapped from errno.
 */
#include "platform/win32/kernel/Files.h"

#include "platform/win32/kernel/DamagedFile.h"
#include "platform/win32/kernel/LinkedFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string_view>
#include <vector>

#include "platform/win32/kernel/Modules.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "platform/win32/kernel/Time.h"

namespace tw {
namespace file_detail {

// --- share modes -------------------------------------------------------------

struct ShareEntry {
    // One open's rights and its share flags. Conflicts compares two entries in both directions, so
    // neither field decides on its own.
    DWORD access;
    DWORD share;
};

using FileKey = std::pair<dev_t, ino_t>;

// Every open of a file in this process is listed under the file's device and inode, so hard links
// and differently spelled paths to one file meet in one list. The mutex guards the map and every
// list in it.
struct ShareTable {
    std::mutex mutex;
    std::map<FileKey, std::list<ShareEntry>> opens;
};

ShareTable& Shares()
{
    static auto* table = new ShareTable;  // outlives threads still running at exit
    return *table;
}

// GENERIC_ALL counts as both reading and writing. A mask with none of these bits, such as DELETE
// alone, neither reads nor writes for share purposes, and OpenFlagsFor opens it O_RDONLY.
constexpr DWORD kReadAccess = GENERIC_READ | GENERIC_ALL | FILE_READ_DATA;
constexpr DWORD kWriteAccess = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA;
constexpr DWORD kDeleteAccess = DELETE;

// Each side's access must be allowed by the other side's share flags. Example: the existing entry
// has GENERIC_READ and shares only FILE_SHARE_READ, and the wanted entry has GENERIC_WRITE and
// shares read and write. clash(wanted, existing) finds a write the existing entry does not share,
// so the open is refused.
bool Conflicts(const ShareEntry& existing, const ShareEntry& wanted)
{
    auto clash = [](const ShareEntry& a, const ShareEntry& b) {
        return ((a.access & kReadAccess) && !(b.share & FILE_SHARE_READ)) ||
               ((a.access & kWriteAccess) && !(b.share & FILE_SHARE_WRITE)) ||
               ((a.access & kDeleteAccess) && !(b.share & FILE_SHARE_DELETE));
    };
    return clash(wanted, existing) || clash(existing, wanted);
}

// stat follows links, so the key is that of the file the path leads to. A path that cannot be
// looked at gives false, and callers then treat the file as having no opens.
bool KeyOf(const std::string& path, FileKey& key)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    key = {st.st_dev, st.st_ino};
    return true;
}

// True when some open of the file does not share deletion (or renaming).
bool OpenedWithoutDeleteShare(const std::string& path)
{
    FileKey key;
    if (!KeyOf(path, key))
        return false;
    auto& table = Shares();
    std::lock_guard lock(table.mutex);
    // A file with no entry has no open in this process, so nothing here blocks its deletion or
    // renaming.
    auto it = table.opens.find(key);
    if (it == table.opens.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [](const ShareEntry& e) { return !(e.share & FILE_SHARE_DELETE); });
}

// --- path mapping ------------------------------------------------------------

bool EqualNoCase(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// The entry of dir whose name equals name without case, or "".
std::string FindEntryNoCase(const std::string& dir, const std::string& name)
{
    // An empty dir stands for the current folder, which is what ResolveCase passes for the first
    // part of a relative path. The first entry that matches without case wins, in readdir order,
    // so names that differ only in case give whichever comes first.
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (EqualNoCase(e->d_name, name.c_str())) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Finds each part's real spelling when the path as written does not exist. Example: with
// "/data/config.ini" on disk, "/data/Config.INI" keeps "data", which exists, then scans "/data/"
// and takes "config.ini".
std::string ResolveCase(const std::string& path)
{
    // A path that exists exactly as written needs no directory scans.
    if (path.empty() || Exists(path))
        return path;
    std::string resolved = path[0] == '/' ? "/" : "";
    size_t pos = path[0] == '/' ? 1 : 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(pos, end - pos);
        const bool last = end == path.size();
        if (!part.empty()) {
            std::string candidate = resolved + part;
            // Only a part whose exact spelling is absent is searched for. Dot parts are always
            // kept as written.
            if (!Exists(candidate) && part != "." && part != "..") {
                std::string match = FindEntryNoCase(resolved, part);
                // With no match, the rest of the path comes back exactly as given, so a file about
                // to be created keeps the caller's own spelling.
                if (match.empty())
                    return resolved + path.substr(pos);
                candidate = resolved + match;
            }
            resolved = candidate;
        }
        // A separator follows every part but the last, empty parts included, so doubled slashes in
        // the input stay in the output.
        if (!last)
            resolved += '/';
        pos = end + 1;
    }
    return resolved;
}

// --- wildcards ---------------------------------------------------------------

bool MatchFrom(const char* pattern, const char* name)
{
    // Matches the whole name, ignoring case: '?' takes any one character, and a run of stars acts
    // as one star. A trailing star takes any rest. A star followed by more pattern tries each
    // later position of the name in turn, which backtracks. Example: "a*c" against "abbc" tries
    // "bbc" and "bc", then "c", which matches.
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            while (*pattern == '*')
                ++pattern;
            if (!*pattern)
                return true;
            for (const char* rest = name; *rest; ++rest) {
                if (MatchFrom(pattern, rest))
                    return true;
            }
            return false;
        }
        if (!*name)
            return false;
        if (*pattern == '?')
            continue;
        if (tolower(static_cast<unsigned char>(*pattern)) != tolower(static_cast<unsigned char>(*name)))
            return false;
    }
    // The pattern is used up, so the match holds only if the name is used up too.
    return !*name;
}

// A pattern ending in ".*" also matches names without a dot. Example: "read*.*" fails against
// "readme", because the pattern needs a dot, so "read*" is tried instead and matches.
bool WildcardMatch(const std::string& pattern, const char* name)
{
    if (MatchFrom(pattern.c_str(), name))
        return true;
    const bool endsWithDotStar = pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0;
    return endsWithDotStar && !strchr(name, '.') && MatchFrom(pattern.substr(0, pattern.size() - 2).c_str(), name);
}

// --- attributes --------------------------------------------------------------

DWORD AttributesOf(const struct stat& st, const char* name)
{
    // Only four attributes are derived. Every non-folder is archive, read-only means the owner
    // write bit is clear, and a name starting with a dot, other than "." and "..", is hidden.
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // name may be a full path or a bare entry name; only its last part decides hiding.
    const char* base = strrchr(name, '/');
    base = base ? base + 1 : name;
    if (base[0] == '.' && strcmp(base, ".") != 0 && strcmp(base, "..") != 0)
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

// Each output pointer may be null and is then left alone.
void FillTimes(const struct stat& st, FILETIME* creation, FILETIME* access, FILETIME* write)
{
    // Linux keeps no creation time in struct stat; the last change stands in.
    if (creation)
        *creation = UnixToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    if (access)
        *access = UnixToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    if (write)
        *write = UnixToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

// --- kernel objects ----------------------------------------------------------

class FileObject : public KernelObject {
public:
    // Owns the descriptor and the share token. When the last reference goes, the destructor
    // removes the name if still asked to and closes the descriptor. The share member is released
    // after that body, and its release drops the entry from the share table.
    FileObject(int fd, std::string path, DWORD access, bool deleteOnClose, std::shared_ptr<void> share)
        : fd(fd), path(std::move(path)), access(access), deleteOnClose(deleteOnClose), share(std::move(share))
    {
    }
    ~FileObject() override
    {
        if (deleteOnClose)
            unlink(path.c_str());
        close(fd);
    }

    const int fd;
    // The mapped path given at open, used only to unlink on close. It is const, so a later move of
    // the file is not reflected here.
    const std::string path;
    const DWORD access;
    const bool deleteOnClose;
    std::shared_ptr<void> share;
};

// A snapshot of every match, taken once by FindFirstFile. FindNextFile hands out found[next] and
// advances under the mutex, so two threads never receive the same entry.
class FindObject : public KernelObject {
public:
    std::mutex mutex;
    std::vector<WIN32_FIND_DATA> found;
    size_t next = 0;
};

// The open file behind a handle; when `anyOf` names rights, the handle must
// hold one of them. Null, with ERROR_INVALID_HANDLE or ERROR_ACCESS_DENIED as
// the thread's last error, when there is no such file.
std::shared_ptr<FileObject> FileFor(HANDLE h, DWORD anyOf = 0)
{
    auto file = LookupKernelObjectAs<FileObject>(h);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Example: ReadFile passes kReadAccess, so a handle opened with GENERIC_WRITE only fails here
    // with ERROR_ACCESS_DENIED.
    if (anyOf && !(file->access & anyOf)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

// Only the read and write groups count. DELETE alone, or no rights at all, opens read-only.
int OpenFlagsFor(DWORD access)
{
    const bool read = (access & kReadAccess) != 0;
    const bool write = (access & kWriteAccess) != 0;
    if (read && write)
        return O_RDWR;
    return write ? O_WRONLY : O_RDONLY;
}

// The folder part of a path: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& path)
{
    // Examples: "a.txt" gives ".", "/a.txt" gives "/", and "x/y/z" gives "x/y".
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool ParentExists(const std::string& path)
{
    // A bare name or a name at the root is taken to have its folder present.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    struct stat st {};
    return stat(path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SetMissingError(const std::string& path)
{
    // Tells a missing file from a missing folder on the way. Example: "/no/such/a.txt" with no
    // "/no/such" folder gives ERROR_PATH_NOT_FOUND; with the folder present it gives
    // ERROR_FILE_NOT_FOUND.
    SetLastError(ParentExists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

// Copies a string result into a caller's buffer the platform's way: the
// length without the NUL on success, the size needed (with the NUL) when the
// buffer is too small.
DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer)
{
    // Example: for "abc", a size of 3 copies nothing and returns 4, while a size of 4 copies "abc"
    // with its NUL and returns 3. A null buffer also returns the size needed.
    if (!buffer || size < text.size() + 1)
        return static_cast<DWORD>(text.size() + 1);
    memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

std::string CurrentDirectory()
{
    // If getcwd fails, for instance for a working directory longer than 4096 bytes, the result is
    // ".".
    std::vector<char> buffer(4096);
    if (!getcwd(buffer.data(), buffer.size()))
        return ".";
    return buffer.data();
}

// Removes ".", ".." and doubled separators from an absolute path.
std::string Normalize(const std::string& absolute)
{
    // Example: "/a/./b//../c/" leaves the parts a and c, giving "/a/c/". The input's trailing
    // slash is kept.
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= absolute.size()) {
        size_t end = absolute.find('/', pos);
        if (end == std::string::npos)
            end = absolute.size();
        std::string part = absolute.substr(pos, end - pos);
        // A ".." at the root is dropped, as the root has no parent.
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    std::string out;
    for (const auto& part : parts)
        out += "/" + part;
    // An empty result is the root. A trailing slash stays unless every part cancelled out, so
    // "/a/../" gives "/".
    if (out.empty() || (absolute.size() > 1 && absolute.back() == '/' && !parts.empty()))
        out += "/";
    return out;
}

// Reads the whole source into memory, then writes it through WriteFileAtomically with the source's
// permission bits. The destination is therefore either its old content or the full copy, and a
// link at the destination has the file it leads to replaced.
bool CopyBytes(const std::string& from, const std::string& to, bool failIfExists)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    struct stat st {};
    fstat(in, &st);
    std::string bytes;
    char chunk[65536];
    ssize_t n;
    while ((n = read(in, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<size_t>(n));
    close(in);
    if (n < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    // Checked only after the read, so a missing or unreadable source is reported ahead of an
    // existing destination.
    if (failIfExists && Exists(to)) {
        SetLastError(ERROR_FILE_EXISTS);
        return false;
    }
    return WriteFileAtomically(to, bytes, st.st_mode & 07777) != FALSE;
}

// --- atomic writes -----------------------------------------------------------

// Temporary files of atomic writes are ".<name>.tw-<pid>-<random>.tmp": the
// writer's process id tells a later start whether the writer died.
constexpr char kTemporaryTag[] = ".tw-";
// WriterOfTemporary recognises a temporary by this ending and by the tag, so both must match what
// TemporaryName writes.
constexpr char kTemporarySuffix[] = ".tmp";

// Drawn afresh from the system for every name: nothing seeded by hand
// repeats from one run to the next.
unsigned RandomPart()
{
    // GRND_NONBLOCK keeps this call from waiting while the system's pool is not ready. In that
    // case, or on a short read, a process-wide value started from the clock advances by a fixed
    // step on each call and is mixed with the process id.
    unsigned value = 0;
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) == ssize_t(sizeof value))
        return value;
    static std::atomic<unsigned> fallback{
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return fallback.fetch_add(0x9e3779b9u) ^ static_cast<unsigned>(getpid());
}

// Example: dir "/d", base "s.json", pid 1234, random part 1a2b3c4d and counter 0 give
// "/d/.s.json.tw-1234-1a2b3c4d0.tmp".
std::string TemporaryName(const std::string& dir, const std::string& base)
{
    // The counter keeps this process's names apart even if two random parts repeat.
    static std::atomic<unsigned> counter{0};
    char unique[64];
    snprintf(unique, sizeof unique, "%s%ld-%08x%x%s", kTemporaryTag, static_cast<long>(getpid()), RandomPart(),
             counter.fetch_add(1), kTemporarySuffix);
    return dir + "/." + base + unique;
}

int CreateTemporary(const std::string& dir, const std::string& base, mode_t mode, std::string& temp)
{
    // O_EXCL makes a name that already exists fail with EEXIST, the only error retried, for up to
    // 100 fresh names. Any other error returns -1 at once, with errno as open set it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryName(dir, base);
        // Created by open, so a new file's mode follows the umask.
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The writer of a temporary file named as above, or 0 for any other name.
pid_t WriterOfTemporary(std::string_view name)
{
    // Example: ".s.json.tw-1234-1a2b3c4d0.tmp" gives 1234, while ".x.tmp" has no tag and gives 0.
    const size_t suffixLength = sizeof kTemporarySuffix - 1;
    if (name.size() < 2 || name[0] != '.' || name.size() <= suffixLength ||
        name.substr(name.size() - suffixLength) != kTemporarySuffix)
        return 0;
    // The last tag is used, so a base name that itself contains the tag still parses to the
    // writer's id.
    const size_t tag = name.rfind(kTemporaryTag);
    if (tag == std::string_view::npos)
        return 0;
    long pid = 0;
    size_t i = tag + sizeof kTemporaryTag - 1;
    const size_t digits = i;
    for (; i < name.size() && isdigit(static_cast<unsigned char>(name[i])); ++i) {
        pid = pid * 10 + (name[i] - '0');
        // Runs of digits past 2^30 give 0, so the running sum cannot overflow.
        if (pid > 1 << 30)
            return 0;
    }
    // At least one digit, followed by '-', is needed. ".s.tw-12.tmp" gives 0.
    if (i == digits || i >= name.size() || name[i] != '-')
        return 0;
    return static_cast<pid_t>(pid);
}

// True only the first time this process sees a given folder string. This lets
// RemoveDeadWritersFiles sweep each folder once rather than on every write.
bool FirstVisitOf(const std::string& dir)
{
    static std::mutex mutex;
    static auto* visited = new std::set<std::string>;  // outlives writers still running at exit
    // Another spelling of a folder costs one more look, which is harmless.
    std::lock_guard lock(mutex);
    return visited->insert(dir).second;
}

// A file-size limit must fail a write (EFBIG, the old file kept), not kill the program.
[[maybe_unused]] const bool g_fileSizeLimitIsAnError = [] {
    // The initializer runs while the program's statics are set up, so the signal is ignored
    // process-wide before any write in this file. A write past the limit then fails with EFBIG,
    // which maps to ERROR_FILE_TOO_LARGE.
    signal(SIGXFSZ, SIG_IGN);
    return true;
}();

}  // namespace file_detail

namespace fd_ = file_detail;

std::string MapPath(const char* path)
{
    if (!path)
        return {};
    std::string mapped = path;
    std::replace(mapped.begin(), mapped.end(), '\\', '/');
    // The drive letter is dropped whatever it is. "C:\x" and "D:\x" both map to "/x", and "C:x"
    // becomes the relative "x". A null path gives "".
    if (mapped.size() >= 2 && mapped[1] == ':' && isalpha(static_cast<unsigned char>(mapped[0])))
        mapped.erase(0, 2);
    return fd_::ResolveCase(mapped);
}

// Gives the absolute path of the file a write to path would really change. FileWrittenThrough
// follows the chain of links, then realpath settles linked folders when the end exists. When the
// end does not exist yet, or the chain is broken, the lexical FullPath of the last name, or of
// path itself, is returned.
std::string FullPathThroughLinks(const char* path)
{
    std::string why;
    const std::string file = FileWrittenThrough(path ? path : "", why);
    // Linked folders on the way count too.
    if (char* real = file.empty() ? nullptr : realpath(file.c_str(), nullptr)) {
        const std::string resolved = real;
        free(real);
        return resolved;
    }
    return FullPath(file.empty() ? path : file.c_str());
}

// Purely lexical: a relative path is joined to the working directory and dots are removed without
// looking at links, so "/a/link/.." gives "/a" wherever link leads.
std::string FullPath(const char* path)
{
    std::string mapped = MapPath(path);
    if (mapped.empty() || mapped[0] != '/')
        mapped = fd_::CurrentDirectory() + "/" + mapped;
    return fd_::Normalize(mapped);
}

// Any errno without a closer match becomes ERROR_GEN_FAILURE.
DWORD Win32ErrorFromErrno(int err)
{
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENXIO:
    case ENODEV: return ERROR_OPEN_FAILED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EIO: return ERROR_GEN_FAILURE;
    default: return ERROR_GEN_FAILURE;
    }
}

void SetLastErrorFromErrno(int err)
{
    SetLastError(Win32ErrorFromErrno(err));
}

// Records an open in the share table and returns a token whose release removes that record. A
// clash with any open already listed gives null with ERROR_SHARING_VIOLATION. The check and the
// insert happen under one lock, so of two racing opens that clash, only one passes.
std::shared_ptr<void> RegisterFileShare(int fd, DWORD access, DWORD shareMode)
{
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    const fd_::FileKey key{st.st_dev, st.st_ino};
    const fd_::ShareEntry wanted{access, shareMode};
    auto& table = fd_::Shares();
    std::lock_guard lock(table.mutex);
    // A list created here by operator[] is filled at once: with nothing in it, nothing can clash.
    auto& opens = table.opens[key];
    for (const auto& existing : opens) {
        if (fd_::Conflicts(existing, wanted)) {
            if (opens.empty())
                table.opens.erase(key);
            SetLastError(ERROR_SHARING_VIOLATION);
            return nullptr;
        }
    }
    opens.push_front(wanted);
    // std::list iterators stay valid while other entries come and go, so the deleter later erases
    // exactly this open's entry.
    auto position = opens.begin();
    // The token's own pointer only makes it non-null; the deleter does the work.
    return std::shared_ptr<void>(new char, [key, position](void* token) {
        // The deleter takes the table lock itself. A token must never be released while this
        // thread holds that lock, as std::mutex cannot be locked twice by one thread.
        delete static_cast<char*>(token);
        auto& t = fd_::Shares();
        std::lock_guard l(t.mutex);
        auto it = t.opens.find(key);
        if (it == t.opens.end())
            return;
        it->second.erase(position);
        // A file's key is removed when its last open goes, so the map holds only files open now.
        if (it->second.empty())
            t.opens.erase(it);
    });
}

// Follows the chain of symbolic links by hand and returns the last name reached. That name is a
// non-link, or a name that does not exist yet when it is path itself. A dangling link, a loop or
// an unreadable link gives "", with why, errno and the last error set.
std::string FileWrittenThrough(const std::string& path, std::string& why)
{
    // As many links as the system itself follows before it calls it a loop.
    constexpr int kMostLinks = 40;
    std::string at = MapPath(path.c_str());
    std::set<std::string> passed;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (lstat(at.c_str(), &st) != 0) {
            const int err = errno;
            // No file yet under the name given: a new file is made there
            // (or the write fails there, telling why).
            if (links == 0)
                return at;
            const std::string shown = FullPath(at.c_str());
            why = err == ENOENT ? "it is a link to \"" + shown + "\", which does not exist"
                                : "it is a link to \"" + shown + "\", which cannot be reached: " + std::strerror(err);
            SetLastErrorFromErrno(err);
            errno = err;
            return {};
        }
        if (!S_ISLNK(st.st_mode))
            return at;
        // A name met a second time ends the walk before 40 hops. Example: with a leading to b and
        // b leading to a, the walk stops when a comes round again.
        if (links == kMostLinks || !passed.insert(at).second) {
            why = "it is a link whose chain of links goes round in a loop and never reaches a file";
            SetLastErrorFromErrno(ELOOP);
            errno = ELOOP;
            return {};
        }
        // A link's st_size is the length of its target; where it reads 0, PATH_MAX bytes are
        // allowed. readlink writes no NUL, so the string is built from the returned length.
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = readlink(at.c_str(), target.data(), target.size() - 1);
        if (n < 0) {
            const int err = errno;
            why = "its link \"" + at + "\" cannot be read: " + std::strerror(err);
            SetLastErrorFromErrno(err);
            errno = err;
            return {};
        }
        const std::string next(target.data(), size_t(n));
        // A relative link is read from the folder the link is in.
        at = !next.empty() && next[0] == '/' ? next : fd_::FolderOf(at) + "/" + next;
    }
}

// Replaces the file that path leads to, following links, in one rename. On failure it returns
// FALSE with both errno and the last error set, and no temporary is left behind.
BOOL WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode)
{
    std::string why;
    const std::string target = FileWrittenThrough(path, why);
    if (target.empty())
        return FALSE;
    // The temporary must sit in the target's own folder, because rename replaces atomically only
    // within one file system.
    const std::string dir = fd_::FolderOf(target);
    const std::string base = target.substr(target.find_last_of('/') + 1);
    // Leftovers of dead writers in this folder are removed the first time this process writes
    // there.
    RemoveDeadWritersFiles(dir);
    struct stat old {};
    const bool rewrite = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A file its owner made read-only stays as it is: the rename would replace it whatever its mode.
    if (rewrite && !(old.st_mode & S_IWUSR)) {
        SetLastError(ERROR_ACCESS_DENIED);
        errno = EACCES;
        return FALSE;
    }
    std::string temp;
    const int fd = fd_::CreateTemporary(dir, base, mode, temp);
    if (fd < 0) {
        const int err = errno;
        SetLastErrorFromErrno(err);
        errno = err;
        return FALSE;
    }
    auto fail = [&](int err) {
        close(fd);
        unlink(temp.c_str());
        SetLastErrorFromErrno(err);
        errno = err;
        return FALSE;
    };
    // A rewrite keeps the mode its owner gave the file, never more open than asked.
    if (rewrite && fchmod(fd, old.st_mode & (mode | 07111)) != 0)
        return fail(errno);
    size_t written = 0;
    // write may take fewer bytes than asked, and EINTR is retried, so the loop runs until every
    // byte is written.
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        written += static_cast<size_t>(n);
    }
    // The data reaches the disk before the rename, so after a crash the name holds either the old
    // file or the whole new one.
    if (fsync(fd) != 0)
        return fail(errno);
    // close can report a delayed write error, so its failure stops the rename.
    if (close(fd) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        SetLastErrorFromErrno(err);
        errno = err;
        return FALSE;
    }
    // rename swaps the name in one step. Readers that already hold the old file keep seeing its
    // old content.
    if (rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        SetLastErrorFromErrno(err);
        errno = err;
        return FALSE;
    }
    // Make the rename itself durable.
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return TRUE;
}

// stat follows links. Only a plain file whose owner write bit is clear counts as read-only.
bool IsReadOnlyFile(const std::string& path)
{
    struct stat st {};
    return stat(MapPath(path.c_str()).c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// Renames a damaged file to the first free name among name.bad, name.bad.2 and so on up to
// name.bad.99, and returns the suffix used. It returns "" with reason set when every name is taken
// or a rename fails.
std::string PutDamagedFileAside(const std::string& path, std::string& reason)
{
    // Bounded so a store damaged at every start cannot fill the folder.
    constexpr int kMostCopies = 99;
    const std::string file = MapPath(path.c_str());
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const std::string suffix = copy == 1 ? ".bad" : ".bad." + std::to_string(copy);
        const std::string aside = file + suffix;
        // Refused when the name is taken, even by another instance putting
        // its copy aside at the same moment.
        if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return suffix;
        if (errno == EEXIST)
            continue;
        // EINVAL or ENOSYS means the kernel or file system does not support RENAME_NOREPLACE. Any
        // other error, such as a missing file, ends the search.
        if (errno != EINVAL && errno != ENOSYS) {
            reason = std::strerror(errno);
            return {};
        }
        // A file system that cannot refuse to replace: look first.
        struct stat st {};
        if (lstat(aside.c_str(), &st) == 0)
            continue;
        if (rename(file.c_str(), aside.c_str()) != 0) {
            reason = std::strerror(errno);
            return {};
        }
        return suffix;
    }
    reason = std::to_string(kMostCopies) + " damaged copies of it are already kept beside it";
    return {};
}

namespace {

// Empty for a plain file, so an empty result means there is nothing to report. The stat callers
// follow links, so everything left that is not a folder, pipe or socket counts as a device.
std::string KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

// Opens the name for reading without waiting on a pipe; the descriptor, or
// -1 with the outcome and the reason set. A plain file of at most maxBytes
// is kept open, its size in `size`.
int OpenWithin(const std::string& name, uint64_t maxBytes, FileReadOutcome& outcome, std::string& why, uint64_t& size)
{
    const std::string path = MapPath(name.c_str());
    // Refused is the default. Missing is set only when the name or its folder is absent, and why
    // stays empty then; Read is set only when a descriptor is kept.
    outcome = FileReadOutcome::Refused;
    // Looked at by name first: a socket cannot be opened at all, and
    // nothing that is no plain file is opened when it need not be.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            outcome = FileReadOutcome::Missing;
        else
            why = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "it is " + KindOfMode(st.st_mode) + ", not a file";
        return -1;
    }
    // Then by the opened descriptor: the name may have been given to a pipe
    // or a device since.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            outcome = FileReadOutcome::Missing;
        else
            why = std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "it is " + KindOfMode(st.st_mode) + ", not a file";
        close(fd);
        return -1;
    }
    // The size comes from the opened descriptor, so it belongs to the very file that will be read.
    size = uint64_t(st.st_size);
    if (size > maxBytes) {
        why = "it is " + MegabytesText(size) + ", and such a file is at most " + MegabytesText(maxBytes);
        close(fd);
        return -1;
    }
    // Blocking is turned back on, so later reads through the descriptor behave as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    outcome = FileReadOutcome::Read;
    return fd;
}

}  // namespace

// Empty both for a plain file and for a path that cannot be looked at, so the result does not tell
// those two apart.
std::string SpecialFileKind(const std::string& path)
{
    struct stat st {};
    if (stat(MapPath(path.c_str()).c_str(), &st) != 0)
        return {};
    return KindOfMode(st.st_mode);
}

std::string MegabytesText(uint64_t bytes)
{
    // Rounds to the nearest mebibyte. Examples: 1572864 bytes give "2 MB", 1048575 give "1 MB",
    // and 524287 give "0 MB".
    return std::to_string((bytes + (1u << 19)) >> 20) + " MB";
}

// Reads a plain file of at most maxBytes into bytes. A missing file gives Missing, and every other
// failure gives Refused with bytes emptied and why saying what went wrong.
FileReadOutcome ReadFileWithin(const std::string& path, uint64_t maxBytes, std::string& bytes, std::string& why)
{
    bytes.clear();
    why.clear();
    FileReadOutcome outcome;
    uint64_t size = 0;
    const int fd = OpenWithin(path, maxBytes, outcome, why, size);
    if (fd < 0)
        return outcome;
    try {
        // Reserving the known size avoids regrowth. A size too large for memory throws bad_alloc,
        // which is caught below.
        bytes.reserve(size_t(size));
        // At most one byte past the bound: a file that grows while it is
        // read is still refused rather than read on.
        char buffer[1 << 16];
        for (;;) {
            const ssize_t done = read(fd, buffer, sizeof buffer);
            if (done < 0 && errno == EINTR)
                continue;
            if (done < 0) {
                why = std::strerror(errno);
                break;
            }
            if (done == 0)
                break;
            bytes.append(buffer, size_t(done));
            // Example: with maxBytes 100, a file that grows to 150 bytes during the read passes
            // 100 on an append and is refused.
            if (bytes.size() > maxBytes) {
                why = "it is more than " + MegabytesText(maxBytes) + ", and such a file is at most " +
                      MegabytesText(maxBytes);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        why = "there was not enough memory to read it";
    }
    close(fd);
    if (why.empty())
        return FileReadOutcome::Read;
    // swap releases the buffer's memory, which clear would keep.
    std::string().swap(bytes);
    return FileReadOutcome::Refused;
}

// Gives only the reason a read would be refused, running the same checks without reading. The
// result is "" both for a readable file and for a missing one.
std::string FileReadRefusal(const std::string& path, uint64_t maxBytes)
{
    FileReadOutcome outcome;
    std::string why;
    uint64_t size = 0;
    const int fd = OpenWithin(path, maxBytes, outcome, why, size);
    if (fd >= 0)
        close(fd);
    return why;
}

// Goes through CreateFile and ReadFile, so the share table applies. It fails with a sharing
// violation when another open does not share reading or holds delete access, and it refuses
// anything that is not a plain file.
BOOL ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    char buffer[1 << 16];
    for (;;) {
        DWORD done = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &done, nullptr)) {
            // CloseHandle may change the last error, so the read's error is saved and put back.
            const DWORD error = GetLastError();
            CloseHandle(file);
            bytes.clear();
            SetLastError(error);
            return FALSE;
        }
        if (done == 0)
            break;
        bytes.append(buffer, done);
    }
    CloseHandle(file);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Builds a name only; no file is created. It follows the temporary pattern, so a leftover from a
// dead process is removed by a later sweep of that folder.
std::string TemporaryPathBeside(const std::string& path)
{
    const std::string target = MapPath(path.c_str());
    return fd_::TemporaryName(fd_::FolderOf(target), target.substr(target.find_last_of('/') + 1));
}

// The sweep runs once per folder string per process.
void RemoveDeadWritersFiles(const std::string& dir)
{
    if (fd_::FirstVisitOf(dir))
        RemoveDeadWritersFilesNow(dir);
}

// Sweeps at every call, unlike RemoveDeadWritersFiles.
void RemoveDeadWritersFilesBeside(const std::string& path)
{
    RemoveDeadWritersFilesNow(fd_::FolderOf(MapPath(path.c_str())));
}

// Deletes temporaries whose writer process no longer exists. Other names, this process's own
// files, and files whose id belongs to a live process are kept.
void RemoveDeadWritersFilesNow(const std::string& dir)
{
    DIR* folder = opendir(dir.c_str());
    if (!folder)
        return;
    while (const dirent* entry = readdir(folder)) {
        const pid_t writer = fd_::WriterOfTemporary(entry->d_name);
        if (writer <= 0 || writer == getpid())
            continue;
        if (kill(writer, 0) == 0 || errno != ESRCH)
            continue;  // alive, or someone else's process: perhaps still writing
        // The name is removed relative to the open folder, so it is not re-resolved against the
        // working directory.
        unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
}

}  // namespace tw

namespace fd_ = tw::file_detail;

// Opens only plain files and checks share modes against this process's opens. The share check
// comes before any truncation.
HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                  DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE)
{
    if (!lpFileName || !*lpFileName || dwCreationDisposition < CREATE_NEW ||
        dwCreationDisposition > TRUNCATE_EXISTING) {
        // An empty or null name gives ERROR_PATH_NOT_FOUND; a disposition outside CREATE_NEW to
        // TRUNCATE_EXISTING gives ERROR_INVALID_PARAMETER.
        SetLastError(!lpFileName || !*lpFileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = tw::MapPath(lpFileName);
    // Leftover temporaries in the folder are cleared the first time any file there is opened.
    tw::RemoveDeadWritersFiles(fd_::FolderOf(path));
    struct stat st {};
    const bool existed = stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    const bool deleteOnClose = (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
    DWORD access = dwDesiredAccess;
    // Delete-on-close counts as delete access. A later open that does not share deletion is then
    // refused, and so is this open when another open does not share deletion.
    if (deleteOnClose)
        access |= DELETE;
    // A read-only file refuses writing even to a privileged process.
    if (existed && !(st.st_mode & S_IWUSR) && (access & (fd_::kWriteAccess | fd_::kDeleteAccess))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }

    int flags = fd_::OpenFlagsFor(access) | O_CLOEXEC;
    // OPEN_EXISTING and TRUNCATE_EXISTING add no O_CREAT, so a missing file fails with ENOENT.
    // CREATE_ALWAYS adds no O_TRUNC, because truncation waits for the share check.
    switch (dwCreationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    default: break;
    }
    // The umask filters this mode. Example: umask 022 turns 0666 into 0644.
    const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // Opened without waiting, then looked at: a pipe would hold a plain open
    // until someone opened its other end, and a device may never end.
    const int fd = open(path.c_str(), flags | O_NONBLOCK, mode);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT)
            fd_::SetMissingError(path);
        else
            tw::SetLastErrorFromErrno(err);
        return INVALID_HANDLE_VALUE;
    }
    struct stat opened {};
    // Anything that is not a plain file is closed again with ERROR_OPEN_FAILED, even though the
    // open succeeded.
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        SetLastError(ERROR_OPEN_FAILED);
        return INVALID_HANDLE_VALUE;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The share check comes before any truncation, so a refused open
    // leaves the other opener's data alone.
    auto share = tw::RegisterFileShare(fd, access, dwShareMode);
    if (!share) {
        close(fd);
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    const bool truncate =
        existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING);
    // ftruncate needs a descriptor open for writing. A handle asked for reading only, such as
    // CREATE_ALWAYS with GENERIC_READ, falls back to truncating by name.
    if (truncate && ftruncate(fd, 0) != 0 && ::truncate(path.c_str(), 0) != 0) {
        const int err = errno;
        close(fd);
        tw::SetLastErrorFromErrno(err);
        return INVALID_HANDLE_VALUE;
    }
    // Nobody may open an unshared delete-on-close file by its name, so the name
    // goes at once: the file then cannot outlive the process, however it ends.
    const bool nameRemovedNow = deleteOnClose && dwShareMode == 0 && unlink(path.c_str()) == 0;
    // The object unlinks on close only when the name is still there. If the name was removed
    // above, the descriptor keeps the data alive until close.
    HANDLE handle = tw::InsertKernelObject(
        std::make_shared<fd_::FileObject>(fd, path, access, deleteOnClose && !nameRemovedNow, std::move(share)));
    // Example: OPEN_ALWAYS on an existing file succeeds with ERROR_ALREADY_EXISTS. CREATE_NEW,
    // OPEN_EXISTING and TRUNCATE_EXISTING report ERROR_SUCCESS.
    const bool reportsExisting = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
    SetLastError(existed && reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Reads at the handle's current position until the count is met or the end of the file. A short
// count therefore means the end was reached, and at the end it returns TRUE with 0 bytes. The
// overlapped argument is ignored.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead, LPOVERLAPPED)
{
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    auto file = fd_::FileFor(hFile, fd_::kReadAccess);
    if (!file)
        return FALSE;
    DWORD total = 0;
    auto* out = static_cast<char*>(lpBuffer);
    while (total < nNumberOfBytesToRead) {
        const ssize_t n = read(file->fd, out + total, nNumberOfBytesToRead - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            tw::SetLastErrorFromErrno(errno);
            return FALSE;
        }
        if (n == 0)
            break;
        total += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = total;
    return TRUE;
}

// Loops because write may take fewer bytes than asked. On failure the count written so far is
// reported along with the error.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED)
{
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    auto file = fd_::FileFor(hFile, fd_::kWriteAccess);
    if (!file)
        return FALSE;
    DWORD total = 0;
    const auto* in = static_cast<const char*>(lpBuffer);
    while (total < nNumberOfBytesToWrite) {
        const ssize_t n = write(file->fd, in + total, nNumberOfBytesToWrite - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (lpNumberOfBytesWritten)
                *lpNumberOfBytesWritten = total;
            tw::SetLastErrorFromErrno(errno);
            return FALSE;
        }
        total += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = total;
    return TRUE;
}

// The target is computed here rather than left to lseek, so a position before the start is caught
// as ERROR_NEGATIVE_SEEK. Moving past the end is allowed.
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod)
{
    auto file = fd_::FileFor(hFile);
    if (!file)
        return FALSE;
    if (dwMoveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int whence = dwMoveMethod == FILE_BEGIN ? SEEK_SET : (dwMoveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_END);
    const off_t current = lseek(file->fd, 0, SEEK_CUR);
    // Finding the end with lseek moves the position. It is set absolutely below, or the old
    // position is restored.
    const off_t base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? current : lseek(file->fd, 0, SEEK_END));
    const int64_t target = static_cast<int64_t>(base) + liDistanceToMove.QuadPart;
    // Example: at 100 in a 150-byte file, FILE_END with -200 gives -50, so the position goes back
    // to 100 and the call fails.
    if (target < 0) {
        lseek(file->fd, current, SEEK_SET);
        SetLastError(ERROR_NEGATIVE_SEEK);
        return FALSE;
    }
    const off_t result = lseek(file->fd, static_cast<off_t>(target), SEEK_SET);
    if (result < 0) {
        tw::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (lpNewFilePointer)
        lpNewFilePointer->QuadPart = result;
    return TRUE;
}

// With a high part, the two halves form one 64-bit distance: low 0xFFFFFFFF with high 0 moves
// forward 4294967295. Without it, the 32-bit value is sign-extended, so -1 moves back one byte.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    LARGE_INTEGER distance;
    if (lpDistanceToMoveHigh) {
        distance.LowPart = static_cast<DWORD>(lDistanceToMove);
        distance.HighPart = *lpDistanceToMoveHigh;
    } else {
        distance.QuadPart = lDistanceToMove;
    }
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(hFile, distance, &position, dwMoveMethod))
        return INVALID_SET_FILE_POINTER;
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = position.HighPart;
    // A position whose low part looks like the failure value is told apart
    // by a zero last-error.
    SetLastError(ERROR_SUCCESS);
    return position.LowPart;
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    auto file = fd_::FileFor(hFile);
    if (!file)
        return FALSE;
    struct stat st {};
    if (fstat(file->fd, &st) != 0) {
        tw::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    // st_size is the size now, including writes made through other handles.
    lpFileSize->QuadPart = st.st_size;
    return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(hFile, &size))
        return INVALID_FILE_SIZE;
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(size.HighPart);
    // Success clears the last error, so a size whose low part equals INVALID_FILE_SIZE can be told
    // apart from failure.
    SetLastError(ERROR_SUCCESS);
    return size.LowPart;
}

// Cuts or extends the file to the current position. On a handle not open for writing, ftruncate
// fails with EBADF or EINVAL, which is reported as access denied.
BOOL SetEndOfFile(HANDLE hFile)
{
    auto file = fd_::FileFor(hFile);
    if (!file)
        return FALSE;
    const off_t position = lseek(file->fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->fd, position) != 0) {
        tw::SetLastErrorFromErrno(errno == EBADF || errno == EINVAL ? EACCES : errno);
        return FALSE;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    auto file = fd_::FileFor(hFile);
    if (!file)
        return FALSE;
    // Any handle may flush, whatever its rights. fsync pushes the file's data and metadata to
    // disk.
    if (fsync(file->fd) != 0) {
        tw::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime)
{
    auto file = fd_::FileFor(hFile);
    if (!file)
        return FALSE;
    struct stat st {};
    if (fstat(file->fd, &st) != 0) {
        tw::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    fd_::FillTimes(st, lpCreationTime, lpLastAccessTime, lpLastWriteTime);
    return TRUE;
}

BOOL DeleteFile(LPCSTR lpFileName)
{
    const std::string path = tw::MapPath(lpFileName);
    struct stat st {};
    // lstat looks at the name itself, so a link is removed rather than the file it leads to, and
    // the link's own mode decides read-only.
    if (lstat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR))) {
        SetLastError(ERROR_ACCESS_DENIED);  // folders and read-only files
        return FALSE;
    }
    // The share check follows links, so deleting a link to a file open without FILE_SHARE_DELETE
    // is refused too.
    if (fd_::OpenedWithoutDeleteShare(path)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (unlink(path.c_str()) != 0) {
        if (errno == ENOENT)
            fd_::SetMissingError(path);
        else
            tw::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

// Renames within a file system. Across file systems it copies and removes the source, but only
// with MOVEFILE_COPY_ALLOWED. Share, existence and read-only checks come first, so a refused move
// leaves both names alone.
BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    const std::string from = tw::MapPath(lpExistingFileName);
    const std::string to = tw::MapPath(lpNewFileName);
    if (!fd_::Exists(from)) {
        fd_::SetMissingError(from);
        return FALSE;
    }
    // The same file under another spelling of its name is a rename, not a clash.
    const bool sameFile = from == to;
    if (!sameFile && fd_::Exists(to) && !(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (fd_::OpenedWithoutDeleteShare(from) || (!sameFile && fd_::OpenedWithoutDeleteShare(to))) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    // A read-only file is not replaced, though rename would ignore its mode.
    if (!sameFile && tw::IsReadOnlyFile(to)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    // The copy is written atomically over the destination, which was already cleared for
    // replacement above. The source is unlinked only after the copy succeeded.
    if (errno == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED)) {
        if (!fd_::CopyBytes(from, to, false))
            return FALSE;
        unlink(from.c_str());
        return TRUE;
    }
    // The source was seen to exist, so ENOENT here means the destination's folder is missing.
    if (errno == ENOENT)
        SetLastError(ERROR_PATH_NOT_FOUND);
    else
        tw::SetLastErrorFromErrno(errno);
    return FALSE;
}

BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    // Allows a copy across file systems but never replaces an existing destination.
    return MoveFileEx(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    const std::string from = tw::MapPath(lpExistingFileName);
    const std::string to = tw::MapPath(lpNewFileName);
    if (!fd_::Exists(from)) {
        fd_::SetMissingError(from);
        return FALSE;
    }
    // The destination is written atomically and through its links. Its mode is taken from the
    // source, and it is never opened through the share table.
    return fd_::CopyBytes(from, to, bFailIfExists != FALSE) ? TRUE : FALSE;
}

BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    const std::string path = tw::MapPath(lpPathName);
    // The umask filters 0777. An existing name gives ERROR_ALREADY_EXISTS even when it is a file
    // rather than a folder.
    if (mkdir(path.c_str(), 0777) != 0) {
        if (errno == EEXIST)
            SetLastError(ERROR_ALREADY_EXISTS);
        else if (errno == ENOENT)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            tw::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCSTR lpPathName)
{
    const std::string path = tw::MapPath(lpPathName);
    if (rmdir(path.c_str()) != 0) {
        if (errno == ENOTDIR)
            SetLastError(ERROR_DIRECTORY);
        else
            tw::SetLastErrorFromErrno(errno == EEXIST ? ENOTEMPTY : errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributes(LPCSTR lpFileName)
{
    const std::string path = tw::MapPath(lpFileName);
    struct stat st {};
    // stat follows links, so a link reports the attributes of what it leads to, and a dangling
    // link counts as missing.
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            fd_::SetMissingError(path);
        else
            tw::SetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    return fd_::AttributesOf(st, path.c_str());
}

BOOL GetFileAttributesEx(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation)
{
    if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = tw::MapPath(lpFileName);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            fd_::SetMissingError(path);
        else
            tw::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
    data->dwFileAttributes = fd_::AttributesOf(st, path.c_str());
    fd_::FillTimes(st, &data->ftCreationTime, &data->ftLastAccessTime, &data->ftLastWriteTime);
    // Folders report size 0, whatever st_size holds for them.
    const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    return TRUE;
}

BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes)
{
    const std::string path = tw::MapPath(lpFileName);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        fd_::SetMissingError(path);
        return FALSE;
    }
    // Read-only clears every write bit, and clearing it restores only the owner's. Example: 0664
    // becomes 0444, then 0644. Other attribute bits are ignored.
    mode_t mode = st.st_mode & 07777;
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (chmod(path.c_str(), mode) != 0) {
        tw::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData)
{
    // MapPath leaves a wildcard part as written, since no entry matches it literally. Wildcards
    // only take effect in the last part of the path.
    const std::string path = tw::MapPath(lpFileName);
    const size_t slash = path.find_last_of('/');
    const std::string dir = fd_::FolderOf(path);
    const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* d = opendir(dir.c_str());
    if (!d) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : tw::Win32ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<fd_::FindObject>();
    while (dirent* e = readdir(d)) {
        // "." and ".." are listed when the pattern matches them, as "*" does. Names of MAX_PATH
        // bytes or more are skipped, as cFileName cannot hold them.
        if (!fd_::WildcardMatch(pattern, e->d_name) || strlen(e->d_name) >= MAX_PATH)
            continue;
        const std::string full = dir + "/" + e->d_name;
        struct stat st {};
        // Entries that cannot be looked at, such as dangling links, are left out.
        if (stat(full.c_str(), &st) != 0)
            continue;
        WIN32_FIND_DATA data{};
        data.dwFileAttributes = fd_::AttributesOf(st, e->d_name);
        fd_::FillTimes(st, &data.ftCreationTime, &data.ftLastAccessTime, &data.ftLastWriteTime);
        const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
        snprintf(data.cFileName, sizeof data.cFileName, "%s", e->d_name);
        find->found.push_back(data);
    }
    closedir(d);
    // Directory order on Linux is arbitrary; a name order keeps listings stable.
    std::sort(find->found.begin(), find->found.end(), [](const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) {
        return strcmp(a.cFileName, b.cFileName) < 0;
    });
    // No match gives no handle, so FindClose is needed only after a success.
    if (find->found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *lpFindFileData = find->found[0];
    find->next = 1;
    return tw::InsertKernelObject(find);
}

BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData)
{
    auto find = tw::LookupKernelObjectAs<fd_::FindObject>(hFindFile);
    if (!find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Every entry is handed out exactly once, in sorted order. After the last one, each call fails
    // with ERROR_NO_MORE_FILES.
    std::lock_guard lock(find->mutex);
    if (find->next >= find->found.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = find->found[find->next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    // Only a search handle is accepted, so a file handle passed here stays open.
    if (!tw::LookupKernelObjectAs<fd_::FindObject>(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(hFindFile);
}

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer)
{
    // Neither TMPDIR nor "/tmp" is checked for existence. The result always ends in a slash.
    const char* env = getenv("TMPDIR");
    std::string dir = env && *env ? env : "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return fd_::CopyOut(dir, nBufferLength, lpBuffer);
}

// Names the file folder + up to three prefix characters + a hex number + ".tmp". Example: prefix
// "abcd" and number 0x1F give "abc1F.tmp". Only a zero uUnique creates the file.
UINT GetTempFileName(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName)
{
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string dir = tw::MapPath(lpPathName);
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    const std::string prefix = std::string(lpPrefixString ? lpPrefixString : "").substr(0, 3);
    auto nameFor = [&](UINT number) {
        char hex[8];
        snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
        return dir + prefix + hex + ".tmp";
    };
    auto store = [&](const std::string& name) {
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return false;
        }
        memcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return true;
    };
    // A nonzero uUnique only builds the name; nothing is created or checked, and the low 16 bits
    // are returned.
    if (uUnique != 0)
        return store(nameFor(uUnique)) ? (uUnique & 0xFFFF) : 0;
    // Only the low 16 bits name the file; try each number once from a
    // time-based start, creating the file so the name stays taken.
    const UINT start = static_cast<UINT>(GetTickCount() ^ static_cast<UINT>(getpid())) & 0xFFFF;
    for (UINT i = 0; i < 0x10000; ++i) {
        // Number 0 is replaced by 1, so 0 is never returned on success and stays the failure
        // value.
        const UINT number = ((start + i) & 0xFFFF) == 0 ? 1 : ((start + i) & 0xFFFF);
        const std::string name = nameFor(number);
        const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            if (!store(name)) {
                unlink(name.c_str());
                return 0;
            }
            return number;
        }
        if (errno != EEXIST) {
            // ENOENT means the folder is missing and is reported as ERROR_DIRECTORY.
            errno == ENOENT ? SetLastError(ERROR_DIRECTORY) : tw::SetLastErrorFromErrno(errno);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string path = tw::MapPath(lpFileName);
    if (path.empty() || path[0] != '/')
        path = fd_::CurrentDirectory() + "/" + path;
    const std::string full = fd_::Normalize(path);
    const DWORD result = fd_::CopyOut(full, nBufferLength, lpBuffer);
    if (lpFilePart) {
        *lpFilePart = nullptr;
        // The file part is set only when the path was copied in full and does not end in a slash.
        // Example: "docs\a.txt" in "/work" gives "/work/docs/a.txt", with the file part pointing
        // at "a.txt".
        if (result < nBufferLength && lpBuffer && full.back() != '/')
            *lpFilePart = lpBuffer + full.find_last_of('/') + 1;
    }
    return result;
}

DWORD SearchPath(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength, LPSTR lpBuffer,
                 LPSTR* lpFilePart)
{
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = tw::MapPath(lpFileName);
    const size_t slash = name.find_last_of('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    // The extension is added only when the base name has no dot. Example: "tool" with ".exe" gives
    // "tool.exe", while "tool.v2" is left as it is.
    if (lpExtension && *lpExtension && base.find('.') == std::string::npos)
        name += lpExtension;

    std::vector<std::string> dirs;
    // An absolute name is looked up only where it points.
    if (name[0] == '/') {
        dirs.push_back("");
    } else if (lpPath) {
        std::string list = lpPath;
        // Entries may be split by ';' or ':', and each one is mapped like any other path. Empty
        // entries are skipped.
        std::replace(list.begin(), list.end(), ';', ':');
        size_t pos = 0;
        while (pos <= list.size()) {
            const size_t end = std::min(list.find(':', pos), list.size());
            if (end > pos)
                dirs.push_back(tw::MapPath(list.substr(pos, end - pos).c_str()));
            pos = end + 1;
        }
    } else {
        // With no list given, the search order is the program's folder, then the working
        // directory, then PATH entries taken as written.
        const std::string exe = tw::ExecutablePath();
        dirs.push_back(exe.substr(0, exe.find_last_of('/')));
        dirs.push_back(fd_::CurrentDirectory());
        if (const char* envPath = getenv("PATH")) {
            std::string list = envPath;
            size_t pos = 0;
            while (pos <= list.size()) {
                const size_t end = std::min(list.find(':', pos), list.size());
                if (end > pos)
                    dirs.push_back(list.substr(pos, end - pos));
                pos = end + 1;
            }
        }
    }
    for (const auto& dir : dirs) {
        const std::string candidate = fd_::ResolveCase(dir.empty() ? name : dir + "/" + name);
        struct stat st {};
        if (stat(candidate.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        // The first existing non-folder wins, and its normalized absolute path is returned by the
        // rules of GetFullPathName.
        return GetFullPathName(candidate.c_str(), nBufferLength, lpBuffer, lpFilePart);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer)
{
    // Follows CopyOut's rules: on success, the length without the NUL; when the buffer is too
    // small, the size needed.
    return fd_::CopyOut(fd_::CurrentDirectory(), nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectory(LPCSTR lpPathName)
{
    const std::string path = tw::MapPath(lpPathName);
    if (chdir(path.c_str()) != 0) {
        // A missing folder gives ERROR_FILE_NOT_FOUND, and a part that is not a folder gives
        // ERROR_DIRECTORY.
        if (errno == ENOENT || errno == ENOTDIR)
            SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : ERROR_FILE_NOT_FOUND);
        else
            tw::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}
