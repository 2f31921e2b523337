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

void SetMessageMemory(MessageMemory memory)
{
    MemorySet& set = Set();
    std::lock_guard lock(set.mutex);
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
