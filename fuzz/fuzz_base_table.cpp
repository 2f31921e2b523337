// Command texts as people type them: the provider's look for the one table a
// result's rows come from (any length, any bytes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ado/BaseTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string table = tw::ado::BaseTableOf(text);
    // The answer is a name taken from the text, never more than the text.
    if (table.size() > size)
        std::abort();
    return 0;
}
