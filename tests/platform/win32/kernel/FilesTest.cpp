/*
 * Exercises the Win32-style file calls over a POSIX file system: open dispositions, share modes,
 * access rights, delete-on-close, path spellings, wildcard search, moves, copies and directories,
 * attributes, link loops, names that are no plain file, path queries, atomic writes and setting
 * damaged files aside. Each test makes its files by relative name in the current directory, with
 * the three small helpers below. Error codes are read with GetLastError directly after the call
 * they belong to, because any later call may overwrite them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/win32/kernel/ErrorText.h"
#include "platform/win32/kernel/DamagedFile.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/Modules.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "tests/support/SocketFile.h"

namespace tw_files_test {

// Reads the whole file as raw bytes through the stream buffer; a file that cannot be opened yields
// an empty string, so a missing file and an empty one look the same here.
std::string FileText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates or truncates the file and writes the text with no newline added.
void MakeFile(const char* path, const char* text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Read-only open of an existing file with the caller's share mode; the result is
// INVALID_HANDLE_VALUE on failure.
HANDLE OpenForRead(const char* path, DWORD share)
{
    return CreateFile(path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(Files, WriteSeekReadAndTruncate)
{
    HANDLE h = CreateFile("data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    EXPECT_EQ(GetFileSize(h, nullptr), 11u);
    // The pointer now sits at byte 6 of "hello world", so the 16-byte read returns just the 5
    // bytes "world".
    EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "world");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);  // end of file is success with nothing read
    // FILE_END with -6 on an 11-byte file gives position 5, and SetEndOfFile cuts the file there,
    // leaving "hello".
    EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_END), 5u);
    ASSERT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 5u);
    // A seek that would land before the start fails with ERROR_NEGATIVE_SEEK and leaves the 5-byte
    // file as it was.
    EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    CloseHandle(h);
    EXPECT_EQ(FileText("data.bin"), "hello");
}

TEST(Files, CreationDispositions)
{
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD lastError;
        const char* contentAfter;
    };
    // As on Windows, CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file but still set
    // ERROR_ALREADY_EXISTS; a null contentAfter marks rows where no file is left to read.
    const Case cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
        // Resets the name between rows; its failure when the file is already gone is ignored.
        DeleteFile("disp.txt");
        if (c.exists)
            MakeFile("disp.txt", "old");
        HANDLE h = CreateFile("disp.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr);
        // Captured on success as well, because the success rows expect ERROR_SUCCESS: a successful
        // open must not leave an older error code behind.
        const DWORD error = GetLastError();
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(error, c.lastError);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        if (c.contentAfter) {
            EXPECT_EQ(FileText("disp.txt"), c.contentAfter);
        }
    }
    // A missing folder on the way gives ERROR_PATH_NOT_FOUND, not ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(CreateFile("no/such/dir/x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(Files, ShareModesAreHonouredBetweenOpens)
{
    MakeFile("shared.txt", "keep me");
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    // The second open must be allowed by the first's share mode, and must itself share the access
    // the first already holds; in row four the first handle writes, so a second that shares only
    // reading is refused.
    const Case cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, true},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // second must share writing
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.firstAccess << "/" << c.firstShare << " then "
                                        << c.secondAccess << "/" << c.secondShare);
        HANDLE first = CreateFile("shared.txt", c.firstAccess, c.firstShare, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = CreateFile("shared.txt", c.secondAccess, c.secondShare, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
        if (second == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        } else {
            CloseHandle(second);
        }
        CloseHandle(first);
    }
    // A refused CREATE_ALWAYS must not have truncated the file first.
    HANDLE reader = OpenForRead("shared.txt", FILE_SHARE_READ);
    // The reader shares only reading, so a write open is refused, and the contents must still read
    // "keep me" afterwards.
    EXPECT_EQ(CreateFile("shared.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileText("shared.txt"), "keep me");
    // Deleting is refused while a handle without FILE_SHARE_DELETE is open, and allowed once it
    // closes.
    EXPECT_FALSE(DeleteFile("shared.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(reader);
    EXPECT_TRUE(DeleteFile("shared.txt"));
}

TEST(Files, DeleteOnCloseRemovesTheFileWithTheLastHandle)
{
    char folder[MAX_PATH], name[MAX_PATH];
    ASSERT_GT(GetTempPath(MAX_PATH, folder), 0u);
    EXPECT_EQ(folder[strlen(folder) - 1], '/');
    // With 0 as the unique number the call picks a name and creates the file, so the name is taken
    // at once; the prefix follows a slash in the result.
    ASSERT_NE(GetTempFileName(".", "Ktv", 0, name), 0u);
    EXPECT_NE(strstr(name, "/Ktv"), nullptr);
    EXPECT_NE(GetFileAttributes(name), INVALID_FILE_ATTRIBUTES);  // the name is reserved by a file
    // Shared: others may open it by name until the last handle closes.
    HANDLE h = CreateFile(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written;
    WriteFile(h, "x", 1, &written, nullptr);
    // The name stays visible while the shared handle is open and disappears with the last close.
    EXPECT_NE(GetFileAttributes(name), INVALID_FILE_ATTRIBUTES);
    CloseHandle(h);
    EXPECT_EQ(GetFileAttributes(name), INVALID_FILE_ATTRIBUTES);
}

TEST(Files, AnUnsharedDeleteOnCloseFileLosesItsNameAtOnceAndKeepsItsData)
{
    char name[MAX_PATH];
    ASSERT_NE(GetTempFileName(".", "Ktv", 0, name), 0u);
    HANDLE h = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Opened without sharing, the file loses its name as soon as it is opened, while the handle
    // keeps reading and writing the data.
    EXPECT_EQ(GetFileAttributes(name), INVALID_FILE_ATTRIBUTES);
    // A new file may take the name; closing the first must leave it alone.
    MakeFile(name, "someone else's");
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, "kept", 4, &done, nullptr));
    ASSERT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
    char back[8] = {};
    ASSERT_TRUE(ReadFile(h, back, sizeof back, &done, nullptr));
    EXPECT_EQ(std::string(back, done), "kept");
    CloseHandle(h);
    // Closing the first handle must not delete the unrelated file that took its name.
    EXPECT_EQ(FileText(name), "someone else's");
}

TEST(Files, BackslashesDoubledSlashesAndCaseFindTheSameFile)
{
    ASSERT_TRUE(CreateDirectory("data", nullptr));
    MakeFile("data/ProData.dat", "profiles");
    // Backslashes and doubled slashes are read as single separators.
    EXPECT_NE(GetFileAttributes(".\\data\\ProData.dat"), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributes(".//data//ProData.dat"), INVALID_FILE_ATTRIBUTES);
    HANDLE h = OpenForRead("./DATA/prodata.dat", FILE_SHARE_READ);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // Writing under another case replaces the existing file, as one name.
    ASSERT_TRUE(tw::WriteFileAtomically("./data/prodata.dat", "new", 0600));
    EXPECT_EQ(FileText("data/ProData.dat"), "new");
    struct stat st {};
    ASSERT_EQ(stat("data/ProData.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Fails because "data" already exists in another case.
    EXPECT_FALSE(CreateDirectory("Data", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

TEST(Files, FindFirstFileMatchesWildcardsWithoutCase)
{
    ASSERT_TRUE(CreateDirectory("find", nullptr));
    for (const char* name : {"a.sql", "B.SQL", "ab.txt", "noext", "abc.sql.bak"})
        MakeFile((std::string("find/") + name).c_str(), "");
    ASSERT_TRUE(CreateDirectory("find/sub", nullptr));
    struct Case {
        const char* pattern;
        std::set<std::string> names;
    };
    // Matching ignores case and covers the whole name: "*.sql" takes "B.SQL" but not
    // "abc.sql.bak", "?" stands for exactly one character, and "*.*" matches names without a dot
    // as well, including ".", ".." and the folder.
    const Case cases[] = {
        {"find\\*.sql", {"a.sql", "B.SQL"}},
        {"find/?.sql", {"a.sql", "B.SQL"}},
        {"find/a*", {"a.sql", "ab.txt", "abc.sql.bak"}},
        {"find/*.*", {".", "..", "a.sql", "B.SQL", "ab.txt", "noext", "abc.sql.bak", "sub"}},
        {"find/noext", {"noext"}},
        {"find/*.none", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::set<std::string> found;
        WIN32_FIND_DATA data;
        HANDLE h = FindFirstFile(c.pattern, &data);
        // An empty set means the search itself fails with ERROR_FILE_NOT_FOUND; no handle is
        // returned.
        if (c.names.empty()) {
            EXPECT_EQ(h, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
            continue;
        }
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        do {
            found.insert(data.cFileName);
            if (strcmp(data.cFileName, "sub") == 0) {
                EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
            }
        } while (FindNextFile(h, &data));
        // The loop ends only through FindNextFile failing with ERROR_NO_MORE_FILES.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        EXPECT_EQ(found, c.names);
    }
    WIN32_FIND_DATA data;
    // A missing folder in the pattern gives ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(FindFirstFile("nowhere/*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(Files, MoveCopyAndDirectories)
{
    MakeFile("one.txt", "1");
    MakeFile("two.txt", "2");
    // Without MOVEFILE_REPLACE_EXISTING an existing target is refused.
    EXPECT_FALSE(MoveFile("one.txt", "two.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_EQ(chmod("two.txt", 0444), 0);
    EXPECT_FALSE(MoveFileEx("one.txt", "two.txt", MOVEFILE_REPLACE_EXISTING)) << "a read-only file is not replaced";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(FileText("two.txt"), "2");
    ASSERT_EQ(chmod("two.txt", 0644), 0);
    ASSERT_TRUE(MoveFileEx("one.txt", "two.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(FileText("two.txt"), "1");
    EXPECT_EQ(GetFileAttributes("one.txt"), INVALID_FILE_ATTRIBUTES);
    // Copying a file onto itself with failIfExists set is refused with ERROR_FILE_EXISTS.
    EXPECT_FALSE(CopyFile("two.txt", "two.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    ASSERT_TRUE(CopyFile("two.txt", "three.txt", TRUE));
    EXPECT_EQ(FileText("three.txt"), "1");

    ASSERT_TRUE(CreateDirectory("dir", nullptr));
    MakeFile("dir/f", "");
    // A folder that still holds a file cannot be removed, and DeleteFile refuses a folder.
    EXPECT_FALSE(RemoveDirectory("dir"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(DeleteFile("dir"));
    EXPECT_TRUE(DeleteFile("dir\\f"));
    EXPECT_TRUE(RemoveDirectory("dir"));
}

// Reading needs a handle opened with one of the read rights, writing one of
// the write rights; a handle without them is refused and changes nothing.
TEST(Files, ReadAndWriteNeedTheRightsTheHandleWasOpenedWith)
{
    MakeFile("rights.txt", "abc");
    struct Case {
        DWORD access;
        bool reads;
        bool writes;
    };
    // FILE_READ_DATA alone is enough to read and FILE_APPEND_DATA alone is enough to write.
    const Case cases[] = {
        {GENERIC_READ, true, false},
        {GENERIC_WRITE, false, true},
        {GENERIC_READ | GENERIC_WRITE, true, true},
        {FILE_READ_DATA, true, false},
        {FILE_APPEND_DATA, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.access);
        HANDLE h = CreateFile("rights.txt", c.access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        char buffer[4] = {};
        // The count is preset to 99 and the error is cleared, so a refused call has to set the
        // count to 0 and the error itself.
        DWORD done = 99;
        SetLastError(NO_ERROR);
        EXPECT_EQ(ReadFile(h, buffer, 1, &done, nullptr) != FALSE, c.reads);
        EXPECT_EQ(done, c.reads ? 1u : 0u);
        if (!c.reads) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
        done = 99;
        SetLastError(NO_ERROR);
        EXPECT_EQ(WriteFile(h, "a", 1, &done, nullptr) != FALSE, c.writes);
        EXPECT_EQ(done, c.writes ? 1u : 0u);
        if (!c.writes) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
        CloseHandle(h);
    }
}

TEST(Files, AttributesAndReadOnly)
{
    MakeFile("attr.txt", "12345");
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesEx("attr.txt", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    // The read-only attribute blocks write opens and deletes; reading still works.
    ASSERT_TRUE(SetFileAttributes("attr.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributes("attr.txt") & FILE_ATTRIBUTE_READONLY);
    // Refused whoever runs the test, root included.
    EXPECT_EQ(CreateFile("attr.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFile("attr.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HANDLE reader = CreateFile("attr.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    // FILE_ATTRIBUTE_NORMAL clears the read-only flag again.
    ASSERT_TRUE(SetFileAttributes("attr.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(GetFileAttributes("attr.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributes("missing.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A name that is a loop of symbolic links is there but leads nowhere: every
// call on it says the name cannot be resolved, never that the file is missing.
TEST(Files, ALoopOfSymbolicLinksCannotBeResolved)
{
    ASSERT_EQ(symlink("loop-b.sql", "loop-a.sql"), 0);
    ASSERT_EQ(symlink("loop-a.sql", "loop-b.sql"), 0);
    EXPECT_EQ(OpenForRead("loop-a.sql", FILE_SHARE_READ), INVALID_HANDLE_VALUE);
    // The loop is reported as ERROR_CANT_RESOLVE_FILENAME by open, GetFileAttributes and
    // GetFileAttributesEx alike.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_RESOLVE_FILENAME));
    EXPECT_EQ(GetFileAttributes("loop-a.sql"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_RESOLVE_FILENAME));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_FALSE(GetFileAttributesEx("loop-a.sql", GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_RESOLVE_FILENAME));
    char text[256] = {};
    ASSERT_NE(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                            ERROR_CANT_RESOLVE_FILENAME, 0, text, sizeof text, nullptr),
              0u);
    // The system text ends in CR LF, as Windows message texts do.
    EXPECT_STREQ(text, "The name of the file cannot be resolved by the system.\r\n");
    unlink("loop-a.sql");
    unlink("loop-b.sql");
}

// A name that is no plain file is refused at once by every open and by a
// whole read: a pipe nobody writes to would keep the opener waiting for ever,
// a device such as /dev/zero would be read without end.
TEST(Files, ANameThatIsNoPlainFileIsRefusedAtOnce)
{
    ASSERT_EQ(mkfifo("pipe.sql", 0600), 0);
    ASSERT_EQ(symlink("pipe.sql", "pipe-link.sql"), 0);
    const tw::test::SocketFile socketFile("socket.sql");
    ASSERT_TRUE(socketFile.Bound());
    ASSERT_TRUE(CreateDirectory("folder.sql", nullptr));
    MakeFile("plain.sql", "select 1");
    // Larger than the bound read within below, and sparse: nothing written.
    MakeFile("large.sql", "select 1");
    // Grows the file to 3 << 20 = 3145728 bytes (3 MB) without writing them, which is over the 2
    // << 20 (2 MB) bound used in the loop.
    ASSERT_EQ(truncate("large.sql", 3 << 20), 0);

    using tw::FileReadOutcome;
    struct Case {
        const char* path;
        const char* kind;
        DWORD error;
        // Read, Refused or Missing: what ReadFileWithin must report for the path.
        FileReadOutcome within;  // read within 2 MB
        const char* why;
    };
    const Case cases[] = {
        {"pipe.sql", "a named pipe", ERROR_OPEN_FAILED, FileReadOutcome::Refused, "it is a named pipe, not a file"},
        {"pipe-link.sql", "a named pipe", ERROR_OPEN_FAILED, FileReadOutcome::Refused,
         "it is a named pipe, not a file"},
        {"socket.sql", "a socket", ERROR_OPEN_FAILED, FileReadOutcome::Refused, "it is a socket, not a file"},
        {"/dev/zero", "a device", ERROR_OPEN_FAILED, FileReadOutcome::Refused, "it is a device, not a file"},
        {"folder.sql", "a folder", ERROR_ACCESS_DENIED, FileReadOutcome::Refused, "it is a folder, not a file"},
        {"plain.sql", "", ERROR_SUCCESS, FileReadOutcome::Read, ""},
        {"large.sql", "", ERROR_SUCCESS, FileReadOutcome::Refused, "it is 3 MB, and such a file is at most 2 MB"},
        {"missing.sql", "", ERROR_FILE_NOT_FOUND, FileReadOutcome::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The kind is empty for a plain file and for a missing one.
        EXPECT_EQ(tw::SpecialFileKind(c.path), c.kind);
        // Preset so that each outcome is seen to overwrite both outputs: the text is cleared
        // unless the read succeeds, and the reason is cleared unless the file is refused.
        std::string within = "left over";
        std::string why = "left over";
        EXPECT_EQ(tw::ReadFileWithin(c.path, 2 << 20, within, why), c.within);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(tw::FileReadRefusal(c.path, 2 << 20), c.why);
        EXPECT_EQ(within, c.within == FileReadOutcome::Read ? "select 1" : "");
        // The large file is a plain file that opens normally, so only the bounded read refuses it.
        if (std::string(c.path) == "large.sql")
            continue;
        for (const DWORD access : {DWORD(GENERIC_READ), DWORD(GENERIC_WRITE)}) {
            SCOPED_TRACE(access);
            // Plain files open, so only rows with an error are checked; missing.sql still fails
            // with ERROR_FILE_NOT_FOUND.
            if (c.error == ERROR_SUCCESS)
                continue;
            EXPECT_EQ(CreateFile(c.path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr),
                      INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), c.error);
        }
        std::string bytes = "left over";
        // ReadWholeFile has no size bound; it succeeds only for the plain file, sets ERROR_SUCCESS
        // when it does, and empties the output when it fails.
        EXPECT_EQ(tw::ReadWholeFile(c.path, bytes) != FALSE, c.error == ERROR_SUCCESS);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(bytes, c.error == ERROR_SUCCESS ? "select 1" : "");
    }
    char text[256] = {};
    ASSERT_NE(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_OPEN_FAILED, 0,
                            text, sizeof text, nullptr),
              0u);
    EXPECT_STREQ(text, "The system cannot open the device or file specified.\r\n");
    for (const char* path : {"pipe.sql", "pipe-link.sql", "socket.sql", "plain.sql", "large.sql"})
        unlink(path);
    RemoveDirectory("folder.sql");
}

TEST(Files, PathsOfTheProgramAndTheCurrentDirectory)
{
    char cwd[MAX_PATH];
    const DWORD length = GetCurrentDirectory(MAX_PATH, cwd);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(length, strlen(cwd));
    char tiny[2];
    // With too small a buffer the call returns the size needed including the terminating NUL, here
    // length + 1.
    EXPECT_EQ(GetCurrentDirectory(sizeof tiny, tiny), length + 1);

    char full[MAX_PATH];
    LPSTR filePart = nullptr;
    // "sub\..\x.txt" resolves to "<cwd>/x.txt", and filePart points at the last component inside
    // full.
    ASSERT_GT(GetFullPathName("sub\\..\\x.txt", MAX_PATH, full, &filePart), 0u);
    EXPECT_EQ(std::string(full), std::string(cwd) + "/x.txt");
    EXPECT_STREQ(filePart, "x.txt");
    // The path the user is told: whole, without doubled slashes.
    EXPECT_EQ(tw::FullPath(".//sub//x.txt"), std::string(cwd) + "/sub/x.txt");
    EXPECT_EQ(tw::FullPath(".\\sub\\x.txt"), std::string(cwd) + "/sub/x.txt");
    EXPECT_EQ(tw::FullPath("/tmp//a/./b"), "/tmp/a/b");

    char exe[MAX_PATH];
    const DWORD exeLength = GetModuleFileName(nullptr, exe, MAX_PATH);
    ASSERT_GT(exeLength, 0u);
    EXPECT_NE(strstr(exe, "test_win32_kernel"), nullptr);
    char cut[8];
    // A truncated result returns the buffer size 8, sets ERROR_INSUFFICIENT_BUFFER and keeps 7
    // characters plus the NUL.
    EXPECT_EQ(GetModuleFileName(nullptr, cut, sizeof cut), sizeof cut);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(strlen(cut), sizeof cut - 1);

    // SearchPath finds a file beside the program before the current directory.
    const std::string exeName = strrchr(exe, '/') + 1;
    char found[MAX_PATH];
    // The program is found by its bare name in its own folder, and the full path returned equals
    // the one from GetModuleFileName.
    ASSERT_GT(SearchPath(nullptr, exeName.c_str(), nullptr, MAX_PATH, found, nullptr), 0u);
    EXPECT_STREQ(found, exe);
    MakeFile("here.txt", "");
    // ".txt" is appended because "here" has no extension; the file is found in the current
    // directory.
    ASSERT_GT(SearchPath(nullptr, "here", ".txt", MAX_PATH, found, &filePart), 0u);
    EXPECT_STREQ(filePart, "here.txt");
    EXPECT_EQ(SearchPath(nullptr, "nothere.txt", nullptr, MAX_PATH, found, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Files, AtomicWriteLeavesNoTemporaryBehind)
{
    ASSERT_TRUE(tw::WriteFileAtomically("atomic.txt", "first"));
    ASSERT_TRUE(tw::WriteFileAtomically("atomic.txt", "second"));
    EXPECT_EQ(FileText("atomic.txt"), "second");
    WIN32_FIND_DATA data;
    // Temporaries of an atomic write start with a dot and the target's name, so finding none means
    // none were left behind.
    HANDLE h = FindFirstFile(".atomic*", &data);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(tw::WriteFileAtomically("no/such/folder/x.txt", "x"));
    // A missing folder on the way is reported here as ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A damaged file set aside again keeps the earlier copy; once every name up
// to the bound is taken it is left in place and the caller is told why.
TEST(Files, ADamagedFileSetAsideAgainKeepsTheEarlierCopies)
{
    std::string reason;
    MakeFile("aside.dat", "first");
    // The first copy set aside gets ".bad"; the next finds it taken and gets ".bad.2", and neither
    // earlier copy is overwritten.
    ASSERT_EQ(tw::PutDamagedFileAside("aside.dat", reason), ".bad");
    MakeFile("aside.dat", "second");
    ASSERT_EQ(tw::PutDamagedFileAside("aside.dat", reason), ".bad.2");
    EXPECT_EQ(FileText("aside.dat.bad"), "first");
    EXPECT_EQ(FileText("aside.dat.bad.2"), "second");

    // Together with ".bad" and ".bad.2", the names .3 to .99 fill all 99 places.
    for (int copy = 3; copy <= 99; ++copy)
        MakeFile(("aside.dat.bad." + std::to_string(copy)).c_str(), "older");
    MakeFile("aside.dat", "last");
    // An empty suffix means the file was not moved; the reason gives the count of 99, and the file
    // stays where it was.
    EXPECT_EQ(tw::PutDamagedFileAside("aside.dat", reason), "");
    EXPECT_EQ(reason, "99 damaged copies of it are already kept beside it");
    EXPECT_EQ(FileText("aside.dat"), "last");
    EXPECT_EQ(FileText("aside.dat.bad.99"), "older");
    // Copy 1 is the bare ".bad" name; later copies carry their number.
    for (int copy = 1; copy <= 99; ++copy)
        unlink(("aside.dat.bad" + (copy == 1 ? std::string() : "." + std::to_string(copy))).c_str());
    unlink("aside.dat");
}

// Two instances meeting the same damaged file at once: each copy set aside
// gets a name of its own; none is written over by another. The meeting is a
// matter of timing, so it is tried in a few rounds.
TEST(Files, DamagedFilesSetAsideAtTheSameTimeKeepEveryCopy)
{
    // Two threads at 45 each make at most 90 copies, under the bound of 99, so a failed move can
    // only come from the race.
    constexpr int kEach = 45;  // the two stay under the bound of copies
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> kept[2];
        // Each thread writes its own file and renames it over race.dat, so the two threads keep
        // replacing and setting aside the same name; an empty suffix means nothing was moved on
        // that try and is not counted.
        auto putAside = [&](int who) {
            for (int i = 0; i < kEach; ++i) {
                const std::string made = "race.dat." + std::to_string(who);
                MakeFile(made.c_str(), made.c_str());
                rename(made.c_str(), "race.dat");
                std::string reason;
                const std::string suffix = tw::PutDamagedFileAside("race.dat", reason);
                if (!suffix.empty())
                    kept[who].push_back(suffix);
            }
        };
        std::thread other(putAside, 1);
        putAside(0);
        other.join();
        std::set<std::string> names(kept[0].begin(), kept[0].end());
        names.insert(kept[1].begin(), kept[1].end());
        // The set merges duplicates, so a size below the sum of both lists means two calls
        // reported the same name.
        EXPECT_EQ(names.size(), kept[0].size() + kept[1].size()) << "a name given twice: one copy is lost";
        for (const std::string& suffix : names) {
            // Every name reported must still exist, so a copy overwritten by the other thread is
            // also caught.
            EXPECT_EQ(access(("race.dat" + suffix).c_str(), F_OK), 0) << suffix;
            unlink(("race.dat" + suffix).c_str());
        }
        unlink("race.dat");
    }
}

}  // namespace tw_files_test
