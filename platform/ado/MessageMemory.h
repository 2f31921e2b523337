// The memory the messages of a running batch may take while the data-access
// layer holds them for their reader. A statement that never ends (a loop of
// PRINT) sends messages and no result, so its reader takes none of them until
// it ends; the program lends this memory from what it lets query results have,
// so that such a statement stops where an endless result does.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ado/Provider.h"

namespace tw::ado {

struct MessageMemory {
    // Takes `bytes`; false, taking nothing, at the bound.
    std::function<bool(int64_t bytes)> take;
    std::function<void(int64_t bytes)> giveBack;
};

// Held messages count against `memory` from now on; an empty one (the
// default) bounds them by nothing.
void SetMessageMemory(MessageMemory memory);
// Takes `bytes` from the memory set, true when none is set.
bool TakeMessageMemory(int64_t bytes);
void GiveBackMessageMemory(int64_t bytes);

// What one copy of `message` really takes: its record and the texts that do
// not fit in it, as the allocator hands them out.
int64_t MessageFootprint(const ProviderMessage& message);
// What `message` takes as one entry of a MessageList: its block, with the
// list's links, and its texts.
int64_t ListedMessageBytes(const ProviderMessage& message);

} // namespace tw::ado
