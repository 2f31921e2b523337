/*
 * Checks the program's Win32 kernel calls as a Windows program would make them, on a POSIX host:
 * which libraries load and which exports they offer, the reported Windows version, global and heap
 * memory blocks, system message text and the memory a process may use. Most checks pair a call's
 * return value with the GetLastError that follows it, so nothing may run between the two. An
 * export is found only after RegisterModuleExport has named it, and the memory test changes the
 * process data limit and puts it back before checking.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <string>

#include "platform/win32/kernel/ErrorText.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/MemoryAllowed.h"
#include "platform/win32/kernel/Modules.h"

namespace tw_modulesmemory_test {

// Returns a number no real export would, so the call through GetProcAddress proves this function
// came back.
int StandInAlphaBlend()
{
    return 1234;
}

TEST(Modules, OnlyTheKnownLibrariesLoad)
{
    // A library outside the known set fails with a null handle and ERROR_MOD_NOT_FOUND.
    EXPECT_EQ(LoadLibrary("shell32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibrary("kernel32.dll"), nullptr);
    HMODULE theme = LoadLibrary("UxTheme.dll");
    EXPECT_NE(theme, nullptr);
    EXPECT_TRUE(FreeLibrary(theme));

    // Exports can be registered only for a library that can be loaded, which is why the shell32
    // registration is refused.
    ASSERT_TRUE(tw::RegisterModuleExport("msimg32.dll", "AlphaBlend", &StandInAlphaBlend));
    EXPECT_FALSE(tw::RegisterModuleExport("shell32.dll", "ShellExecute", &StandInAlphaBlend));
    // Loading "MSIMG32" yields the same handle as asking for "msimg32.dll", so the name matches
    // regardless of case and without the ".dll".
    HMODULE module = LoadLibrary("MSIMG32");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandle("msimg32.dll"), module);
    // Converting through a plain function pointer type turns the returned procedure into the
    // registered signature.
    auto fn = reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(module, "AlphaBlend")));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 1234);
    // Only registered names are found; any other name fails with ERROR_PROC_NOT_FOUND.
    EXPECT_EQ(GetProcAddress(module, "GradientFill"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(module));
    // The one LoadLibrary is balanced by the first FreeLibrary, so a second free of the same
    // handle is refused.
    EXPECT_FALSE(FreeLibrary(module));
    // A null name gives the program's own module.
    EXPECT_NE(GetModuleHandle(nullptr), nullptr);
}

TEST(Modules, VersionIsWindowsXp)
{
    OSVERSIONINFOEX info{};
    info.dwOSVersionInfoSize = sizeof info;
    // The larger OSVERSIONINFOEX is passed through the plain structure's pointer with its own
    // size; the answer is 5.1, build 2600.
    ASSERT_TRUE(GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(&info)));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwBuildNumber, 2600u);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    OSVERSIONINFO bad{};
    // A size of 3 fits neither structure, so the call fails.
    bad.dwOSVersionInfoSize = 3;
    EXPECT_FALSE(GetVersionEx(&bad));
}

TEST(GlobalMemory, MoveableBlocksCountTheirLocks)
{
    // GMEM_DDESHARE is accepted alongside the moveable flag, and GMEM_ZEROINIT clears all 16
    // bytes, so the last one reads 0.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    auto* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    // A moveable handle is not the address of its data; GlobalHandle maps the address back to it.
    EXPECT_NE(static_cast<void*>(p), h);
    EXPECT_EQ(p[15], 0);
    strcpy(p, "clipboard");
    // A second lock returns the same address and raises the count to 2.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(p), h);
    // Unlocking from 2 to 1 answers TRUE; from 1 to 0 answers FALSE with NO_ERROR; unlocking an
    // unlocked block answers FALSE with ERROR_NOT_LOCKED.
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

    // Growing an unlocked moveable block keeps its handle and its text, and GMEM_ZEROINIT clears
    // the added bytes up to byte 4095.
    ASSERT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 4096u);
    p = static_cast<char*>(GlobalLock(h));
    EXPECT_STREQ(p, "clipboard");
    EXPECT_EQ(p[4095], 0);
    GlobalUnlock(h);
    // GlobalFree answers null on success and hands the handle back when it fails, as it does on
    // one already freed.
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h);
}

TEST(GlobalMemory, FixedBlocksAreTheirOwnAddress)
{
    // A fixed block's handle is its address, and locking it leaves the lock count at 0.
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 12);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalReAlloc(h, 64, 0), nullptr);  // may not move
    EXPECT_EQ(GlobalSize(h), 12u);
    // With GMEM_MOVEABLE a fixed block may move, so only the returned handle is used and freed
    // from here on.
    HGLOBAL moved = GlobalReAlloc(h, 64, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GlobalSize(moved), 64u);
    EXPECT_EQ(GlobalFree(moved), nullptr);
    void* heap = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 12);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(static_cast<char*>(heap)[11], 0);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, heap));
}

// Every call on a block refuses a freed handle with its failure answer and
// ERROR_INVALID_HANDLE.
TEST(GlobalMemory, CallsOnAFreedBlockSayTheHandleIsInvalid)
{
    // Each case wraps its call to return uintptr_t so pointer and integer answers compare alike,
    // and holds the answer that call gives on failure.
    struct Case {
        const char* name;
        uintptr_t (*call)(HGLOBAL);
        uintptr_t failure;
    };
    const Case cases[] = {
        {"GlobalLock", [](HGLOBAL h) { return reinterpret_cast<uintptr_t>(GlobalLock(h)); }, 0},
        {"GlobalUnlock", [](HGLOBAL h) { return static_cast<uintptr_t>(GlobalUnlock(h)); }, FALSE},
        {"GlobalSize", [](HGLOBAL h) { return static_cast<uintptr_t>(GlobalSize(h)); }, 0},
        {"GlobalFlags", [](HGLOBAL h) { return static_cast<uintptr_t>(GlobalFlags(h)); }, GMEM_INVALID_HANDLE},
        {"GlobalReAlloc", [](HGLOBAL h) { return reinterpret_cast<uintptr_t>(GlobalReAlloc(h, 32, GMEM_MOVEABLE)); },
         0},
    };
    // Both kinds are tried because a fixed handle is an address and a moveable one is not.
    for (const UINT kind : {UINT(GMEM_MOVEABLE), UINT(GMEM_FIXED)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == GMEM_MOVEABLE ? " moveable" : " fixed"));
            // Each case gets a fresh block, freed before the call, so no earlier call's effect
            // carries over.
            HGLOBAL h = GlobalAlloc(kind, 8);
            ASSERT_NE(h, nullptr);
            ASSERT_EQ(GlobalFree(h), nullptr);
            // Clearing the last error first proves the call itself set ERROR_INVALID_HANDLE.
            SetLastError(NO_ERROR);
            EXPECT_EQ(c.call(h), c.failure);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        }
    }
}

struct MessageCase {
    DWORD code;
    const char* text;
};

TEST(ErrorText, SystemTextsEndInCrLf)
{
    // Win32 codes and HRESULTs share one table; HRESULT_FROM_WIN32 of a code gives that code's
    // text.
    const MessageCase cases[] = {
        {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
        {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
        {ERROR_SHARING_VIOLATION,
         "The process cannot access the file because it is being used by another process.\r\n"},
        {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
        {static_cast<DWORD>(E_FAIL), "Unspecified error\r\n"},
        {static_cast<DWORD>(E_INVALIDARG), "The parameter is incorrect.\r\n"},
        {static_cast<DWORD>(E_OUTOFMEMORY), "Not enough storage is available to complete this operation.\r\n"},
        {static_cast<DWORD>(DISP_E_TYPEMISMATCH), "Type mismatch.\r\n"},
        {static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), "The system cannot find the file specified.\r\n"},
    };
    for (const auto& c : cases) {
        char buffer[256];
        // The returned count excludes the terminating NUL, so the string is built from buffer and
        // n.
        const DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code, 0,
                                      buffer, sizeof buffer, nullptr);
        EXPECT_EQ(std::string(buffer, n), c.text) << std::hex << c.code;
    }
}

TEST(ErrorText, AllocatedBufferAndUnknownCodes)
{
    LPSTR text = nullptr;
    const DWORD n = FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(E_FAIL), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<LPSTR>(&text), 0, nullptr);
    // 19 is the 17 characters of "Unspecified error" plus CR and LF.
    ASSERT_EQ(n, 19u);
    EXPECT_STREQ(text, "Unspecified error\r\n");
    // The allocated text is released with LocalFree, which answers null on success.
    EXPECT_EQ(LocalFree(text), nullptr);

    char buffer[64];
    // A code with no text answers 0 and sets ERROR_MR_MID_NOT_FOUND.
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x80041234u, 0, buffer, sizeof buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
    char tiny[4];
    // Four bytes cannot hold "Access is denied.\r\n", so the call answers 0 with
    // ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, tiny, sizeof tiny, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(ErrorText, StringInserts)
{
    const DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>("file.sql"), 42};
    char buffer[128];
    // %1 takes the first array entry as a string, %2!d! the second as an int, %% gives one percent
    // sign and %n gives CR LF.
    const DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                  "Cannot open %1 (%2!d!%%)%n", 0, 0, buffer, sizeof buffer,
                                  reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(args)));
    EXPECT_EQ(std::string(buffer, n), "Cannot open file.sql (42%)\r\n");
    // FORMAT_MESSAGE_IGNORE_INSERTS leaves "%1" as written.
    const DWORD kept = FormatMessage(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, "keep %1 here", 0,
                                     0, buffer, sizeof buffer, nullptr);
    EXPECT_EQ(std::string(buffer, kept), "keep %1 here");
}

TEST(MemoryAllowed, IsTheMachinesMemoryOrTheProcessLimitWhereLower)
{
    const int64_t unlimited = tw::ProcessMemoryAllowed();
    ASSERT_GT(unlimited, 0);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_DATA, &before), 0);
    const rlim_t lower = rlim_t(unlimited / 2);
    // A soft limit cannot be raised above the hard one, so halving is impossible when the hard
    // limit is already lower.
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < lower)
        GTEST_SKIP() << "the hard data limit is below half of what the process may have";
    rlimit limited = before;
    // Half: far more than the test process holds, so nothing in it fails meanwhile.
    limited.rlim_cur = lower;
    ASSERT_EQ(setrlimit(RLIMIT_DATA, &limited), 0);
    const int64_t underTheLimit = tw::ProcessMemoryAllowed();
    // The old limit is restored before any expectation, so a failing check leaves the process
    // unchanged.
    ASSERT_EQ(setrlimit(RLIMIT_DATA, &before), 0);
    // Under a lower soft data limit the allowance is exactly that limit, and it returns to the
    // first answer once the limit is lifted.
    EXPECT_EQ(underTheLimit, int64_t(lower));
    EXPECT_EQ(tw::ProcessMemoryAllowed(), unlimited);
}

}  // namespace tw_modulesmemory_test
