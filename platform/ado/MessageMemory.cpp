/*
 * Keeps one process-wide MessageMemory behind a mutex and sizes messages against it. Take and
 * GiveBack copy the shared pointer under the lock and call it outside the lock, so a
 * SetMessageMemory made meanwhile cannot free functions still in use. With none set, every take
 * succeeds.
 */
#include "platform/ado/MessageMemory.h"

#include <memory>
#include <mutex>

#include "platform/win32/kernel/MemoryAllowed.h"

namespace tw::ado {

namespace {

struct MemorySet {
    std::mutex mutex;
    std::shared_ptr<const MessageMemory> memory;
};

MemorySet& Set()
{
    static MemorySet set;
    return set;
}

std::shared_ptr<const MessageMemory> Current()
{
    MemorySet& set = Set();
    std::lock_guard lock(set.mutex);
    return set.memory;
}

int64_t HeapBytes(const std::string& text) { return tw::StringHeapBytes(text.capacity()); }

} // namespace

int64_t MessageFootprint(const ProviderMessage& message)
{
    return int64_t(sizeof(ProviderMessage)) + HeapBytes(message.sqlState) + HeapBytes(message.source) +
           HeapBytes(message.text);
}

int64_t ListedMessageBytes(const ProviderMessage& message)
{
    // The list's block: two links and the record, with the allocator's
    // header, in its steps of 16 bytes.
    constexpr int64_t kBlock = (int64_t(2 * sizeof(void*) + sizeof(ProviderMessage)) + 8 + 15) / 16 * 16;
    // kBlock rounds the two links, the record and 8 bytes up to a multiple of 16, so a sum of 130
    // becomes 144; that block then replaces the record's bare size.
    return MessageFootprint(message) - int64_t(sizeof(ProviderMessage)) + kBlock;
}

void SetMessageMemory(MessageMemory memory)
{
    MemorySet& set = Set();
    std::lock_guard lock(set.mutex);
    // A memory with no take function is stored as none, so it bounds nothing.
    set.memory = memory.take ? std::make_shared<const MessageMemory>(std::move(memory)) : nullptr;
}

bool TakeMessageMemory(int64_t bytes)
{
    const std::shared_ptr<const MessageMemory> memory = Current();
    return !memory || memory->take(bytes);
}

void GiveBackMessageMemory(int64_t bytes)
{
    const std::shared_ptr<const MessageMemory> memory = Current();
    if (memory && memory->giveBack && bytes > 0)
        memory->giveBack(bytes);
}

} // namespace tw::ado
