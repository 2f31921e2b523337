/*
 * Stands in for the platform's global, local and heap memory calls on top of malloc. Every block
 * is recorded in one process-wide table, guarded by a mutex and keyed by handle. For fixed blocks
 * the handle is the data address; for moveable blocks it is a separate token, so their data is
 * reached through GlobalLock and released with GlobalUnlock. LockedBlock bundles the
 * lock-and-look-up step that most calls share, and the Local and Heap calls forward to the Global
 * ones.
 */
#include "platform/win32/kernel/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace tw {
namespace gmem_detail {

// size is the size the caller asked for, not the bytes malloc gave; locks counts GlobalLock calls
// and is only kept for moveable blocks.
struct Block {
    void* data = nullptr;
    SIZE_T size = 0;
    UINT flags = 0;
    unsigned locks = 0;
};

struct BlockTable {
    std::mutex mutex;
    // Keyed by handle: the address for fixed blocks, a token for moveable ones.
    std::unordered_map<uintptr_t, Block> blocks;
    // Moveable tokens are 8 more than a multiple of 16, so they never equal
    // an address from malloc, which is 16-byte aligned.
    uintptr_t nextToken = 0x10008;
};

BlockTable& Blocks()
{
    // Built on first use; C++ makes that first construction thread-safe.
    static BlockTable table;
    return table;
}

uintptr_t Key(HGLOBAL h)
{
    return reinterpret_cast<uintptr_t>(h);
}

// malloc(0) may give null; a zero-byte block still needs an address.
void* Allocate(SIZE_T bytes, bool zero)
{
    // For example, asking for 0 bytes allocates 1, while the table still records a size of 0.
    void* p = zero ? calloc(bytes ? bytes : 1, 1) : malloc(bytes ? bytes : 1);
    return p;
}

Block* Find(BlockTable& table, HGLOBAL h)
{
    auto it = table.blocks.find(Key(h));
    // The pointer into the map stays valid until that entry is erased, and is only safe to use
    // while the table's mutex is held.
    return it == table.blocks.end() ? nullptr : &it->second;
}

// Holds the table's lock while in scope and finds the block behind a handle;
// without one, block is null and the thread's last error ERROR_INVALID_HANDLE.
struct LockedBlock {
    // The members are initialised in declaration order (table, lock, block), so the mutex is held
    // before Find searches the map.
    explicit LockedBlock(HGLOBAL h) : table(Blocks()), lock(table.mutex), block(Find(table, h))
    {
        if (!block)
            SetLastError(ERROR_INVALID_HANDLE);
    }
    BlockTable& table;
    std::lock_guard<std::mutex> lock;
    Block* const block;
};

}  // namespace gmem_detail
}  // namespace tw

namespace gm_ = tw::gmem_detail;

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    void* data = gm_::Allocate(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto& table = gm_::Blocks();
    std::lock_guard lock(table.mutex);
    uintptr_t key = reinterpret_cast<uintptr_t>(data);
    if (uFlags & GMEM_MOVEABLE) {
        // The first moveable block gets 0x10008, the next 0x10018, and so on.
        key = table.nextToken;
        table.nextToken += 16;
    }
    table.blocks[key] = gm_::Block{data, dwBytes, uFlags, 0};
    return reinterpret_cast<HGLOBAL>(key);
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    gm_::LockedBlock at(hMem);
    if (!at.block)
        return nullptr;
    gm_::Block* block = at.block;
    if (uFlags & GMEM_MODIFY)
        return hMem;
    const bool moveable = (block->flags & GMEM_MOVEABLE) != 0;
    // A fixed block may move only when the caller allows it; a locked
    // moveable block may not move either.
    const bool mayMove = moveable ? block->locks == 0 : (uFlags & GMEM_MOVEABLE) != 0;
    if (!mayMove) {
        // Only shrinking can be done in place for sure.
        if (dwBytes > block->size) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // Shrinking in place only records the smaller size; the allocation keeps its bytes.
        block->size = dwBytes;
        return hMem;
    }
    // If realloc fails, the old data is still valid and still recorded.
    void* grown = realloc(block->data, dwBytes ? dwBytes : 1);
    if (!grown) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Only bytes past the old recorded size are cleared: growing from 4 to 10 zeroes bytes 4 to 9.
    if ((uFlags & GMEM_ZEROINIT) && dwBytes > block->size)
        memset(static_cast<char*>(grown) + block->size, 0, dwBytes - block->size);
    block->data = grown;
    block->size = dwBytes;
    if (moveable)
        return hMem;
    // A fixed block's handle is its address, so the entry is moved to the new key. It is copied
    // first because block points into the entry being erased.
    gm_::Block moved = *block;
    at.table.blocks.erase(gm_::Key(hMem));
    at.table.blocks[reinterpret_cast<uintptr_t>(grown)] = moved;
    return reinterpret_cast<HGLOBAL>(grown);
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    gm_::LockedBlock at(hMem);
    if (!at.block)
        return nullptr;
    gm_::Block* block = at.block;
    // The count stops at GMEM_LOCKCOUNT; fixed blocks are never counted.
    if ((block->flags & GMEM_MOVEABLE) && block->locks < GMEM_LOCKCOUNT)
        ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    gm_::LockedBlock at(hMem);
    if (!at.block)
        return FALSE;
    gm_::Block* block = at.block;
    if (!(block->flags & GMEM_MOVEABLE))
        return TRUE;
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->locks;
    // Reaching zero returns FALSE with NO_ERROR, so callers use GetLastError to tell an unlock
    // from a failure.
    if (block->locks == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL hMem)
{
    gm_::LockedBlock at(hMem);
    if (!at.block)
        return 0;
    return at.block->size;
}

UINT GlobalFlags(HGLOBAL hMem)
{
    gm_::LockedBlock at(hMem);
    if (!at.block)
        return GMEM_INVALID_HANDLE;
    // The lock count fills the low bits beside the flags.
    return (at.block->flags & (GMEM_DISCARDABLE | GMEM_DDESHARE)) | at.block->locks;
}

HGLOBAL GlobalHandle(LPCVOID pMem)
{
    auto& table = gm_::Blocks();
    std::lock_guard lock(table.mutex);
    // A linear scan of the table; for a fixed block, the data equals its key.
    for (const auto& [key, block] : table.blocks) {
        if (block.data == pMem)
            return reinterpret_cast<HGLOBAL>(key);
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    // A null handle is accepted and returns null without setting an error.
    if (!hMem)
        return nullptr;
    auto& table = gm_::Blocks();
    std::lock_guard lock(table.mutex);
    auto it = table.blocks.find(gm_::Key(hMem));
    if (it == table.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    free(it->second.data);
    table.blocks.erase(it);
    return nullptr;
}

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    return GlobalAlloc(uFlags, uBytes);
}

HLOCAL LocalFree(HLOCAL hMem)
{
    return GlobalFree(hMem);
}

LPVOID LocalLock(HLOCAL hMem)
{
    return GlobalLock(hMem);
}

BOOL LocalUnlock(HLOCAL hMem)
{
    return GlobalUnlock(hMem);
}

HANDLE GetProcessHeap()
{
    static char heapTag;
    // The address of a static gives a unique non-null handle; the Heap calls ignore it.
    return &heapTag;
}

LPVOID HeapAlloc(HANDLE, DWORD dwFlags, SIZE_T dwBytes)
{
    return GlobalAlloc((dwFlags & HEAP_ZERO_MEMORY) ? GMEM_ZEROINIT : GMEM_FIXED, dwBytes);
}

BOOL HeapFree(HANDLE, DWORD, LPVOID lpMem)
{
    // TRUE whenever GlobalFree returns null, including for a null pointer.
    return GlobalFree(lpMem) == nullptr ? TRUE : FALSE;
}
