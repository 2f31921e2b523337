// The server's own file errors name their reason: a full disk, a file too
// large, access denied, a read-only file system. The session's files are
// written through a layer over the system's that fails as the file system would.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "ServerFixture.h"

namespace tw::server::test {
namespace {

// Writes fail with `failure` (an errno) while it is not 0, as the system's
// layer fails them: the errno set, the disk's being full told apart.
struct FailingFiles {
    static inline sqlite3_vfs* base = nullptr;
    static inline sqlite3_vfs saved{};
    static inline const sqlite3_io_methods* realMethods = nullptr;
    static inline sqlite3_io_methods methods{};
    static inline int failure = 0;

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        if (failure) {
            errno = failure;
            return failure == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        }
        return realMethods->xWrite(file, data, amount, offset);
    }
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        const int rc = saved.xOpen(vfs, name, file, flags, outFlags);
        // The test database's write-ahead log only, which takes every change; the
        // database file's methods are compared with the file system's own.
        if (rc != SQLITE_OK || !file->pMethods || !(flags & SQLITE_OPEN_WAL) || !name ||
            !std::strstr(name, "/FileErrors"))
            return rc;
        realMethods = file->pMethods;
        methods = *file->pMethods;
        methods.xWrite = Write;
        file->pMethods = &methods;
        return rc;
    }
    // Put into the server's own layer in place, so that connections opened after
    // use it: databases shared in memory must be opened through one layer.
    static void Install()
    {
        base = sqlite3_vfs_find(nullptr);
        saved = *base;
        base->xOpen = Open;
    }
    // Files opened meanwhile keep going through Write.
    static void Remove() { *base = saved; }
};

TEST_F(ServerTest, AFailedWriteOfTheServersFileNamesItsReason)
{
    Run("DROP DATABASE FileErrors");
    ASSERT_FALSE(Run("CREATE DATABASE FileErrors").HasError());
    FailingFiles::Install();
    std::unique_ptr<Session> writer = NewSession("FileErrors");
    ASSERT_TRUE(writer);
    BufferedSink made;
    ASSERT_TRUE(writer->Execute("CREATE TABLE Kept (n int)\nINSERT INTO Kept VALUES (1)", made)) << Describe(made);
    const struct {
        int failure;
        const char* outcome;
    } cases[] = {
        {ENOSPC, "1105 Could not allocate space in the database's file: the disk is full."},
        {EFBIG, "1105 Could not allocate space in the database's file: the file is too large."},
        {EACCES, "823 The server could not write the database's file: access is denied."},
        {EROFS, "823 The server could not write the database's file: the file system is read-only."},
        {EIO, "823 The server could not write the database's file: Input/output error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        FailingFiles::failure = c.failure;
        BufferedSink sink;
        writer->Execute("INSERT INTO Kept VALUES (2)", sink);
        FailingFiles::failure = 0;
        EXPECT_EQ(Outcome(sink), c.outcome);
        // Nothing was lost, and the session goes on once the file can be written.
        BufferedSink after;
        writer->Execute("SELECT count(*) FROM Kept", after);
        EXPECT_EQ(Outcome(after), "1");
    }
    writer.reset();
    FailingFiles::Remove();
    Run("DROP DATABASE FileErrors");
}

}  // namespace
}  // namespace tw::server::test
