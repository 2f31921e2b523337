// Command texts as people type them: the provider's look for the one table a
// result's rows come from and the column of it each field reads (any length,
// any bytes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/BaseTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string table = tw::ado::BaseTableOf(text);
    // The answer is a name taken from the text, never more than the text.
    if (table.size() > size)
        std::abort();
    // One answer for each field, each a name taken from the text or a field's own.
    const std::vector<std::string> fields = {"a", "b", "c"};
    const std::vector<std::string> columns = tw::ado::BaseColumnsOf(text, fields);
    if (columns.size() != fields.size())
        std::abort();
    for (const std::string& column : columns)
        if (column.size() > size && column.size() > 1)
            std::abort();
    return 0;
}
