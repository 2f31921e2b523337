#include "platform/win32/registry/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/win32/kernel/DamagedFile.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "platform/win32/registry/RegistryKey.h"
#include "platform/win32/registry/RegistryText.h"

namespace tw {
namespace registry_detail {

using reg::RegKey;

struct OpenKey {
    std::shared_ptr<RegKey> key;
    REGSAM access;
};

const struct {
    HKEY handle;
    const char* name;
} kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},   {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}, {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
};

// The largest hive file read: the settings, lists and snippets the program
// keeps come to a few megabytes; a file past this is no hive it wrote.
constexpr uint64_t kHiveFileBound = uint64_t(128) << 20;

// The hive file's text; false when there is none. A name that is no plain
// file, or a file larger than a hive can be, is not read: `why` says why.
bool ReadHiveFile(const std::string& path, std::string& text, std::string& why)
{
    return ReadFileWithin(path, kHiveFileBound, text, why) != FileReadOutcome::Missing;
}

void MakeParentFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
}

// One change this process made to the hive. Saving replays the changes made
// since the last save on the file as it is then, so that another instance's
// changes to other keys and values survive.
struct Change {
    enum Kind { SetValue, DeleteValue, CreateKey, DeleteKey, ReplaceTree };
    Change(Kind kind, std::vector<std::string> path, std::string valueName = {}, DWORD type = 0,
           std::vector<BYTE> data = {}, std::string tree = {})
        : kind(kind), path(std::move(path)), valueName(std::move(valueName)), type(type), data(std::move(data)),
          tree(std::move(tree))
    {
    }
    Kind kind;
    std::vector<std::string> path;  // key names below the hive's top
    std::string valueName;
    DWORD type;
    std::vector<BYTE> data;
    std::string tree;  // ReplaceTree: the key's new content in the hive's text form
};

std::vector<std::string> PathOf(const RegKey& key)
{
    std::vector<std::string> path;
    for (const RegKey* k = &key; k->parent; k = k->parent)
        path.push_back(k->name);
    return {path.rbegin(), path.rend()};
}

// The path whose keys refuse changes (folded names; empty: none), for tests.
std::vector<std::string> refusedPath;

// Whether the key at the path (as PathOf gives it) lies at or below the refused one.
bool WritesRefused(const std::vector<std::string>& path)
{
    if (refusedPath.empty() || path.size() < refusedPath.size())
        return false;
    for (size_t i = 0; i < refusedPath.size(); ++i) {
        if (reg::FoldName(path[i]) != refusedPath[i])
            return false;
    }
    return true;
}

std::shared_ptr<RegKey> MakePath(RegKey& top, const std::vector<std::string>& path)
{
    std::shared_ptr<RegKey> key;
    RegKey* at = &top;
    for (const auto& name : path) {
        bool created = false;
        key = at->AddSubkey(name, created);
        at = key.get();
    }
    return key;
}

RegKey* FindPath(RegKey& top, const std::vector<std::string>& path)
{
    RegKey* at = &top;
    for (const auto& name : path) {
        auto next = at->FindSubkey(name);
        if (!next)
            return nullptr;
        at = next.get();
    }
    return at;
}

// Gives key the values and sub-keys of a tree read from text.
void ReplaceContent(RegKey& key, RegKey& from)
{
    for (auto& child : key.subkeys)
        child->MarkDeleted();
    key.values = std::move(from.values);
    key.subkeys = std::move(from.subkeys);
    for (auto& child : key.subkeys)
        child->parent = &key;
    key.Touch();
}

void Replay(const Change& change, RegKey& top)
{
    switch (change.kind) {
    case Change::SetValue:
        MakePath(top, change.path)->SetValue(change.valueName, change.type, change.data);
        break;
    case Change::DeleteValue:
        if (RegKey* key = FindPath(top, change.path))
            key->RemoveValue(change.valueName);
        break;
    case Change::CreateKey:
        MakePath(top, change.path);
        break;
    case Change::DeleteKey:
        if (RegKey* key = FindPath(top, change.path); key && key->parent)
            key->parent->RemoveSubkey(key);
        break;
    case Change::ReplaceTree: {
        std::shared_ptr<RegKey> key = MakePath(top, change.path);
        RegKey restored(key->name, key->parent);
        reg::ReadRegistryText(change.tree, restored);
        ReplaceContent(*key, restored);
        break;
    }
    }
}

// Makes the tree in memory equal to the saved one while keeping the key
// objects that open handles refer to. Volatile keys are not in the file and
// stay as they are.
void Adopt(RegKey& mine, RegKey& saved)
{
    mine.values = std::move(saved.values);
    std::vector<std::shared_ptr<RegKey>> merged;
    for (auto& theirs : saved.subkeys) {
        auto existing = mine.FindSubkey(theirs->name);
        if (existing && existing->isVolatile)
            continue;
        if (existing) {
            Adopt(*existing, *theirs);
            merged.push_back(existing);
        } else {
            theirs->parent = &mine;
            merged.push_back(theirs);
        }
    }
    for (auto& child : mine.subkeys) {
        if (child->isVolatile)
            merged.push_back(child);
        else if (std::find(merged.begin(), merged.end(), child) == merged.end())
            child->MarkDeleted();
    }
    std::sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
        return reg::FoldName(a->name) < reg::FoldName(b->name);
    });
    mine.subkeys = std::move(merged);
}

// Holds the hive file's lock (an flock on a file beside it) while in scope.
class FileLock {
public:
    explicit FileLock(const std::string& path)
    {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        while (flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int err = errno;
                close(fd);
                fd = -1;
                errno = err;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (fd >= 0)
            close(fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

class Hive {
public:
    // At process exit: the writer ends and what is left unsaved is saved.
    // The hive itself stays, so a thread still at work finds it whole.
    void End()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (writer.joinable())
            writer.join();
        std::lock_guard lock(mutex);
        SaveIfDirty();
    }

    std::recursive_mutex mutex;

    // Everything below is used with the mutex held.
    void EnsureLoaded()
    {
        if (top)
            return;
        top = std::make_shared<RegKey>("");
        path = RegistryFilePath();
        const size_t slash = path.find_last_of('/');
        RemoveDeadWritersFiles(slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1)));
        // Told at once, before anything is changed that could not be kept.
        if (IsReadOnlyFile(path))
            SaveFailed(ReadOnlyReason());
        std::string text;
        std::string refused;
        if (!ReadHiveFile(path, text, refused))
            return;
        bool damaged = false;
        try {
            damaged = ReadDamaged(text, refused, *top);
        } catch (const std::bad_alloc&) {
            // Nothing of it is taken: the defaults, and the file kept aside.
            std::string().swap(text);
            top = std::make_shared<RegKey>("");
            damaged = ReadDamaged(text, "there was not enough memory to read it", *top);
        }
        if (damaged) {
            // What could be read is all there is: write it whole.
            rewriteWhole = true;
            dirty = true;
            SaveIfDirty();
        }
    }

    std::string ReadOnlyReason() const { return "\"" + path + "\" is read-only"; }

    // Reads the file's text into key; a damaged file, or one that was not
    // read (`refused` says why), is kept aside for inspection (true) and what
    // could be read of it is in key. A read-only one stays where it is, and
    // so does one that cannot be moved: then nothing is written over it
    // (false).
    bool ReadDamaged(const std::string& text, const std::string& refused, RegKey& key)
    {
        // The hive is always written whole with its header line: an empty
        // file is one cut short (a full disk, a crash), not a fresh start.
        const int bad = !refused.empty() || text.empty() ? -1 : reg::ReadRegistryText(text, key);
        if (bad == 0)
            return false;
        const std::string lines = std::to_string(bad) + (bad == 1 ? " line" : " lines");
        const std::string damage = !refused.empty() ? refused
                                   : text.empty()   ? "it is empty"
                                   : bad < 0        ? "it is not a settings file"
                                                    : lines + " could not be read";
        const std::string kept = bad < 0 ? "all settings are back to their defaults"
                                         : "the settings that could be read were kept and the others are back to "
                                           "their defaults";
        std::string told;
        std::string reason;
        bool replace = false;
        if (IsReadOnlyFile(path)) {
            told = "It is read-only and was left as it is; " + kept + ".";
        } else if (const std::string suffix = PutDamagedFileAside(path, reason); suffix.empty()) {
            told = "It could not be put aside (" + reason + ") and was left as it is; " + kept + ".";
            SaveFailed("\"" + path + "\" is damaged and could not be put aside: " + reason);
        } else {
            told = "It was kept as \"" + path + suffix + "\"; " + kept + ".";
            replace = true;
        }
        // A file left in place is met again at every save attempt: its
        // damage is told once, until a save works or it is read afresh.
        const std::string report = "The settings file \"" + path +
                                   (refused.empty() ? "\" was damaged (" : "\" could not be read (") + damage +
                                   ").\n\n" + told;
        if (report == toldDamage)
            return replace;
        fprintf(stderr, "tarnwick: the registry file %s was damaged (%s). %s\n", path.c_str(), damage.c_str(),
                told.c_str());
        untoldDamage = report;
        toldDamage = replace ? std::string() : report;
        return replace;
    }

    // Keeps a change to key for the next save and wakes the writer; a
    // volatile key's changes never reach the file.
    void Record(const RegKey& key, Change change)
    {
        if (key.isVolatile)
            return;
        changes.push_back(std::move(change));
        Changed();
    }

    // Under the file's lock: reads the file as another instance may have left
    // it, replays this process's changes on it and writes the result. On
    // failure the changes stay for the next attempt.
    void SaveIfDirty()
    {
        if (!dirty || !top)
            return;
        // Its owner made it read-only: it is not replaced.
        if (IsReadOnlyFile(path)) {
            SaveFailed(ReadOnlyReason());
            return;
        }
        MakeParentFolders(path);
        FileLock fileLock(path + ".lock");
        if (!fileLock.Held()) {
            // Named: the settings file itself may be whole.
            SaveFailed("its lock \"" + path + ".lock\" cannot be taken (" + strerror(errno) + ")");
            return;
        }
        RegKey saved("");
        std::string text;
        std::string refused;
        bool whole = rewriteWhole;
        if (!whole && ReadHiveFile(path, text, refused) &&
            (!refused.empty() || text.empty() || reg::ReadRegistryText(text, saved) != 0)) {
            // Another instance left it damaged: kept aside, or else not written over.
            saved = RegKey("");
            if (!ReadDamaged(text, refused, saved))
                return;
            whole = true;
        }
        if (whole) {
            saved = RegKey("");
            reg::ReadRegistryText(reg::WriteRegistryText(*top, false), saved);
        } else {
            for (const Change& change : changes)
                Replay(change, saved);
        }
        if (!WriteFileAtomically(path, reg::WriteRegistryText(saved, false), 0600)) {
            SaveFailed(strerror(errno));
            return;
        }
        changes.clear();
        dirty = false;
        rewriteWhole = false;
        failing = false;
        toldDamage.clear();
        Adopt(*top, saved);
    }

    // Told once (on stderr, and to the application to tell its user) until a
    // save works again; the writer keeps trying every second meanwhile.
    void SaveFailed(const std::string& reason)
    {
        if (failing)
            return;
        fprintf(stderr, "tarnwick: the registry file %s could not be written: %s\n", path.c_str(), reason.c_str());
        // A read-only file will not change while the program runs: the user
        // learns what that means for the changes.
        untoldFailure = reason == ReadOnlyReason()
                            ? "The settings cannot be saved: " + reason +
                                  ".\n\nWhat is changed now lasts until Tarnwick ends."
                            : "The settings could not be saved to \"" + path + "\": " + reason +
                                  ".\n\nThe changes are kept and saved as soon as the file can be written.";
        failing = true;
    }

    // Changes are written by a writer thread once they pause for a moment, so
    // a burst of changes (an import of many keys) costs one write, not one each.
    void Changed()
    {
        const auto now = std::chrono::steady_clock::now();
        if (!dirty)
            firstChange = now;
        dirty = true;
        lastChange = now;
        // Once the process is ending there is no writer: a late change is saved at once.
        if (stopping) {
            SaveIfDirty();
            return;
        }
        if (!writer.joinable())
            writer = std::thread([this] { WriteLoop(); });
        wake.notify_all();
    }

    void WriteLoop()
    {
        using namespace std::chrono_literals;
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (!dirty) {
                wake.wait(lock);
                continue;
            }
            const auto due = std::min(lastChange + 100ms, firstChange + 1000ms);
            if (std::chrono::steady_clock::now() < due) {
                wake.wait_until(lock, due);
                continue;
            }
            SaveIfDirty();
            if (dirty)
                wake.wait_for(lock, 1000ms);  // the disk refused: try again later
        }
    }

    std::shared_ptr<RegKey> Root(HKEY handle)
    {
        EnsureLoaded();
        for (const auto& root : kRoots) {
            if (root.handle == handle) {
                bool created = false;
                return top->AddSubkey(root.name, created);
            }
        }
        return nullptr;
    }

    static bool IsPredefined(HKEY h)
    {
        for (const auto& root : kRoots) {
            if (root.handle == h)
                return true;
        }
        return false;
    }

    // The key behind a handle; sets error to the reason when there is none.
    std::shared_ptr<RegKey> Resolve(HKEY h, REGSAM& access, LONG& error)
    {
        if (IsPredefined(h)) {
            access = KEY_ALL_ACCESS;
            return Root(h);
        }
        EnsureLoaded();
        auto it = handles.find(reinterpret_cast<uintptr_t>(h));
        if (it == handles.end()) {
            error = ERROR_INVALID_HANDLE;
            return nullptr;
        }
        if (it->second.key->deleted) {
            error = ERROR_KEY_DELETED;
            return nullptr;
        }
        access = it->second.access;
        return it->second.key;
    }

    HKEY NewHandle(std::shared_ptr<RegKey> key, REGSAM access)
    {
        const uintptr_t value = nextHandle;
        nextHandle += 4;
        handles[value] = OpenKey{std::move(key), access};
        return reinterpret_cast<HKEY>(value);
    }

    bool HasOpenHandleBelow(const RegKey* key) const
    {
        for (const auto& [value, open] : handles) {
            for (const RegKey* k = open.key->parent; k; k = k->parent) {
                if (k == key)
                    return true;
            }
        }
        return false;
    }

    void Reset()
    {
        SaveIfDirty();
        changes.clear();
        dirty = false;
        rewriteWhole = false;
        // The file read again is told of afresh.
        failing = false;
        untoldFailure.clear();
        untoldDamage.clear();
        toldDamage.clear();
        for (auto& [value, open] : handles)
            open.key->deleted = true;
        handles.clear();
        top.reset();
    }

    std::shared_ptr<RegKey> top;
    std::string path;
    std::vector<Change> changes;  // made since the last save
    bool dirty = false;
    bool rewriteWhole = false;
    bool failing = false;
    std::string untoldFailure;
    std::string untoldDamage;
    std::string toldDamage;  // of the file left in place, told already
    bool stopping = false;
    std::chrono::steady_clock::time_point firstChange, lastChange;
    std::condition_variable_any wake;
    std::thread writer;
    std::unordered_map<uintptr_t, OpenKey> handles;
    uintptr_t nextHandle = 0x200;
};

// Never destroyed: a thread that outlives main (one joined by an exit hook
// registered before the hive was first used) may still read or change
// settings. Its exit-time save is a hook registered as it is made, so it
// runs where a destructor would have.
Hive& TheHive()
{
    static Hive* const hive = [] {
        auto* made = new Hive;
        std::atexit([] { TheHive().End(); });
        return made;
    }();
    return *hive;
}

// Holds the hive's lock while in scope and finds the key behind a handle
// opened with at least the `needed` rights. Without one, key is null and error
// says why: ERROR_INVALID_HANDLE, ERROR_KEY_DELETED or ERROR_ACCESS_DENIED.
struct LockedKey {
    LockedKey(HKEY handle, REGSAM needed) : hive(TheHive()), lock(hive.mutex)
    {
        key = hive.Resolve(handle, access, error);
        if (key && (access & needed) != needed) {
            error = ERROR_ACCESS_DENIED;
            key = nullptr;
        }
    }
    Hive& hive;
    std::lock_guard<std::recursive_mutex> lock;
    std::shared_ptr<RegKey> key;
    REGSAM access = 0;
    LONG error = ERROR_SUCCESS;
};

// Splits a sub-key path at backslashes; one trailing backslash is allowed.
bool SplitPath(LPCSTR subKey, std::vector<std::string>& parts)
{
    if (!subKey)
        return true;
    std::string_view path(subKey);
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    size_t pos = 0;
    while (pos < path.size()) {
        size_t end = path.find('\\', pos);
        if (end == std::string_view::npos)
            end = path.size();
        if (end == pos)
            return false;
        parts.emplace_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return true;
}

bool HasControlCharacters(const std::string& name)
{
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    }
    return false;
}

std::shared_ptr<RegKey> Walk(std::shared_ptr<RegKey> key, const std::vector<std::string>& parts)
{
    for (const auto& part : parts) {
        key = key->FindSubkey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

// The existing key a sub-key path names below key; null when the path is
// malformed or a key on it is missing.
std::shared_ptr<RegKey> FindSubkeyPath(std::shared_ptr<RegKey> key, LPCSTR subKey)
{
    std::vector<std::string> parts;
    if (!SplitPath(subKey, parts))
        return nullptr;
    return Walk(std::move(key), parts);
}

// The rights a new handle gets for what its opener asked.
REGSAM Granted(REGSAM desired)
{
    return (desired & MAXIMUM_ALLOWED) ? KEY_ALL_ACCESS : desired;
}

// A key has no class: an empty one in the caller's buffer, when it has room.
void ClearClass(LPSTR lpClass, LPDWORD lpcchClass)
{
    if (lpClass && lpcchClass && *lpcchClass > 0)
        lpClass[0] = '\0';
    if (lpcchClass)
        *lpcchClass = 0;
}

// Copies a name into a caller's character buffer: ERROR_MORE_DATA when it
// does not fit with its NUL.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD chars)
{
    if (!chars)
        return ERROR_INVALID_PARAMETER;
    if (!buffer || *chars < name.size() + 1)
        return ERROR_MORE_DATA;
    memcpy(buffer, name.c_str(), name.size() + 1);
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG CopyData(const std::vector<BYTE>& data, LPBYTE buffer, LPDWORD size)
{
    if (!size)
        return buffer ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const DWORD needed = static_cast<DWORD>(data.size());
    if (buffer && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (buffer && needed)
        memcpy(buffer, data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

}  // namespace registry_detail

std::string RegistryFilePath()
{
    if (const char* explicitPath = getenv("TARNWICK_REGISTRY"); explicitPath && *explicitPath)
        return explicitPath;
    std::string config;
    if (const char* xdg = getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    else
        config = ".";
    return config + "/tarnwick/registry.reg";
}

std::string TakeRegistrySaveFailure()
{
    auto& hive = registry_detail::TheHive();
    std::lock_guard lock(hive.mutex);
    return std::exchange(hive.untoldFailure, std::string());
}

std::string TakeRegistryDamageReport()
{
    auto& hive = registry_detail::TheHive();
    std::lock_guard lock(hive.mutex);
    return std::exchange(hive.untoldDamage, std::string());
}

void RefuseRegistryWritesBelow(const std::string& path)
{
    auto& hive = registry_detail::TheHive();
    std::lock_guard lock(hive.mutex);
    registry_detail::refusedPath.clear();
    std::vector<std::string> parts;
    if (!path.empty() && registry_detail::SplitPath(path.c_str(), parts)) {
        for (const auto& part : parts)
            registry_detail::refusedPath.push_back(reg::FoldName(part));
    }
}

void ReloadRegistry()
{
    auto& hive = registry_detail::TheHive();
    std::lock_guard lock(hive.mutex);
    hive.Reset();
}

}  // namespace tw

namespace rd_ = tw::registry_detail;
using tw::reg::RegKey;

LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    rd_::LockedKey at(hKey, 0);
    if (!at.key)
        return at.error;
    auto target = rd_::FindSubkeyPath(at.key, lpSubKey);
    if (!target)
        return ERROR_FILE_NOT_FOUND;
    *phkResult = at.hive.NewHandle(target, rd_::Granted(samDesired));
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegOpenKeyEx(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD dwOptions, REGSAM samDesired,
                       const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    rd_::LockedKey at(hKey, 0);
    if (!at.key)
        return at.error;
    std::vector<std::string> parts;
    if (!rd_::SplitPath(lpSubKey, parts))
        return ERROR_BADKEY;
    for (const auto& part : parts) {
        if (rd_::HasControlCharacters(part) || part.size() > 255)
            return ERROR_INVALID_PARAMETER;
    }
    auto key = at.key;
    if (!rd_::Walk(key, parts) && !(at.access & KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    std::vector<std::string> fullPath = rd_::PathOf(*key);
    fullPath.insert(fullPath.end(), parts.begin(), parts.end());
    if (rd_::WritesRefused(fullPath) && (rd_::Granted(samDesired) & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0)
        return ERROR_ACCESS_DENIED;
    bool createdAny = false;
    for (const auto& part : parts) {
        bool created = false;
        key = key->AddSubkey(part, created);
        if (created && (dwOptions & REG_OPTION_VOLATILE))
            key->isVolatile = true;
        createdAny = createdAny || created;
    }
    if (createdAny)
        at.hive.Record(*key, {rd_::Change::CreateKey, rd_::PathOf(*key)});
    if (lpdwDisposition)
        *lpdwDisposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult = at.hive.NewHandle(key, rd_::Granted(samDesired));
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr, phkResult,
                          nullptr);
}

LSTATUS RegCloseKey(HKEY hKey)
{
    auto& hive = rd_::TheHive();
    std::lock_guard lock(hive.mutex);
    if (rd_::Hive::IsPredefined(hKey))
        return ERROR_SUCCESS;
    if (hive.handles.erase(reinterpret_cast<uintptr_t>(hKey)) == 0)
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY hKey)
{
    rd_::LockedKey at(hKey, 0);
    if (!at.key)
        return at.error;
    at.hive.SaveIfDirty();
    return at.hive.dirty ? ERROR_REGISTRY_IO_FAILED : ERROR_SUCCESS;
}

LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    rd_::LockedKey at(hKey, KEY_QUERY_VALUE);
    if (!at.key)
        return at.error;
    const auto* value = at.key->FindValue(lpValueName ? lpValueName : "");
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (lpType)
        *lpType = value->type;
    return rd_::CopyData(value->data, lpData, lpcbData);
}

LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (!lpData && cbData)
        return ERROR_NOACCESS;
    rd_::LockedKey at(hKey, KEY_SET_VALUE);
    if (!at.key)
        return at.error;
    if (rd_::WritesRefused(rd_::PathOf(*at.key)))
        return ERROR_ACCESS_DENIED;
    const std::string name = lpValueName ? lpValueName : "";
    std::vector<BYTE> data(lpData, lpData + cbData);
    at.key->SetValue(name, dwType, data);
    at.hive.Record(*at.key, {rd_::Change::SetValue, rd_::PathOf(*at.key), name, dwType, std::move(data)});
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValue(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData)
{
    HKEY sub = nullptr;
    LONG rc = RegOpenKeyEx(hKey, lpSubKey, 0, KEY_QUERY_VALUE, &sub);
    if (rc != ERROR_SUCCESS)
        return rc;
    DWORD type = 0;
    DWORD size = lpcbData ? static_cast<DWORD>(*lpcbData) : 0;
    rc = RegQueryValueEx(sub, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(lpData), lpcbData ? &size : nullptr);
    RegCloseKey(sub);
    if (rc == ERROR_FILE_NOT_FOUND) {
        // A key without a default value reads as an empty text.
        if (lpcbData && lpData && *lpcbData >= 1)
            lpData[0] = '\0';
        if (lpcbData)
            *lpcbData = 1;
        return ERROR_SUCCESS;
    }
    if (rc == ERROR_SUCCESS && type != REG_SZ)
        return ERROR_INVALID_DATA;
    if (lpcbData)
        *lpcbData = static_cast<LONG>(size);
    return rc;
}

LSTATUS RegSetValue(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD)
{
    if (dwType != REG_SZ || !lpData)
        return ERROR_INVALID_PARAMETER;
    HKEY sub = nullptr;
    LONG rc = RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &sub, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    rc = RegSetValueEx(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpData),
                       static_cast<DWORD>(strlen(lpData) + 1));
    RegCloseKey(sub);
    return rc;
}

LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName)
{
    rd_::LockedKey at(hKey, KEY_SET_VALUE);
    if (!at.key)
        return at.error;
    if (rd_::WritesRefused(rd_::PathOf(*at.key)))
        return ERROR_ACCESS_DENIED;
    const std::string name = lpValueName ? lpValueName : "";
    if (!at.key->RemoveValue(name))
        return ERROR_FILE_NOT_FOUND;
    at.hive.Record(*at.key, {rd_::Change::DeleteValue, rd_::PathOf(*at.key), name});
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteKey(HKEY hKey, LPCSTR lpSubKey)
{
    if (!lpSubKey || !*lpSubKey)
        return ERROR_INVALID_PARAMETER;
    rd_::LockedKey at(hKey, 0);
    if (!at.key)
        return at.error;
    auto target = rd_::FindSubkeyPath(at.key, lpSubKey);
    if (!target)
        return ERROR_FILE_NOT_FOUND;
    if (!target->subkeys.empty() || !target->parent || rd_::WritesRefused(rd_::PathOf(*target)))
        return ERROR_ACCESS_DENIED;
    // Recorded once done, as every change is: a late change is saved as it is recorded.
    rd_::Change change{rd_::Change::DeleteKey, rd_::PathOf(*target)};
    target->parent->RemoveSubkey(target.get());
    at.hive.Record(*target, std::move(change));
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                     LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    rd_::LockedKey at(hKey, KEY_ENUMERATE_SUB_KEYS);
    if (!at.key)
        return at.error;
    if (dwIndex >= at.key->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    const auto& child = at.key->subkeys[dwIndex];
    const LONG rc = rd_::CopyName(child->name, lpName, lpcchName);
    if (rc != ERROR_SUCCESS)
        return rc;
    rd_::ClearClass(lpClass, lpcchClass);
    if (lpftLastWriteTime)
        *lpftLastWriteTime = child->lastWrite;
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName)
{
    return RegEnumKeyEx(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                     LPBYTE lpData, LPDWORD lpcbData)
{
    rd_::LockedKey at(hKey, KEY_QUERY_VALUE);
    if (!at.key)
        return at.error;
    if (dwIndex >= at.key->values.size())
        return ERROR_NO_MORE_ITEMS;
    const auto& value = at.key->values[dwIndex];
    const LONG rc = rd_::CopyName(value.name, lpValueName, lpcchValueName);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (lpType)
        *lpType = value.type;
    return rd_::CopyData(value.data, lpData, lpcbData);
}

LSTATUS RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                        LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                        LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                        PFILETIME lpftLastWriteTime)
{
    rd_::LockedKey at(hKey, 0);
    if (!at.key)
        return at.error;
    const RegKey& key = *at.key;
    rd_::ClearClass(lpClass, lpcchClass);
    DWORD maxSubKey = 0, maxName = 0, maxData = 0;
    for (const auto& child : key.subkeys)
        maxSubKey = std::max(maxSubKey, static_cast<DWORD>(child->name.size()));
    for (const auto& value : key.values) {
        maxName = std::max(maxName, static_cast<DWORD>(value.name.size()));
        maxData = std::max(maxData, static_cast<DWORD>(value.data.size()));
    }
    if (lpcSubKeys)
        *lpcSubKeys = static_cast<DWORD>(key.subkeys.size());
    if (lpcbMaxSubKeyLen)
        *lpcbMaxSubKeyLen = maxSubKey;
    if (lpcbMaxClassLen)
        *lpcbMaxClassLen = 0;
    if (lpcValues)
        *lpcValues = static_cast<DWORD>(key.values.size());
    if (lpcbMaxValueNameLen)
        *lpcbMaxValueNameLen = maxName;
    if (lpcbMaxValueLen)
        *lpcbMaxValueLen = maxData;
    if (lpcbSecurityDescriptor)
        *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime)
        *lpftLastWriteTime = key.lastWrite;
    return ERROR_SUCCESS;
}

LSTATUS RegSaveKey(HKEY hKey, LPCSTR lpFile, const LPSECURITY_ATTRIBUTES)
{
    if (!lpFile || !*lpFile)
        return ERROR_INVALID_PARAMETER;
    rd_::LockedKey at(hKey, 0);
    if (!at.key)
        return at.error;
    const std::string path = tw::MapPath(lpFile);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return ERROR_ALREADY_EXISTS;
    if (!tw::WriteFileAtomically(path, tw::reg::WriteRegistryText(*at.key, true), 0600))
        return static_cast<LONG>(GetLastError());
    return ERROR_SUCCESS;
}

LSTATUS RegRestoreKey(HKEY hKey, LPCSTR lpFile, DWORD dwFlags)
{
    if (!lpFile || !*lpFile)
        return ERROR_INVALID_PARAMETER;
    rd_::LockedKey at(hKey, 0);
    if (!at.key)
        return at.error;
    RegKey& key = *at.key;
    std::string text;
    std::string refused;
    if (!rd_::ReadHiveFile(lpFile, text, refused))
        return ERROR_FILE_NOT_FOUND;
    if (!refused.empty())
        return ERROR_NOT_REGISTRY_FILE;
    // Read into a scratch key first: a damaged copy changes nothing.
    RegKey restored(key.name, key.parent);
    if (tw::reg::ReadRegistryText(text, restored) != 0)
        return ERROR_NOT_REGISTRY_FILE;
    if (!(dwFlags & REG_FORCE_RESTORE) && at.hive.HasOpenHandleBelow(&key))
        return ERROR_ACCESS_DENIED;
    rd_::ReplaceContent(key, restored);
    at.hive.Record(key, {rd_::Change::ReplaceTree, rd_::PathOf(key), "", 0, {}, text});
    return ERROR_SUCCESS;
}
