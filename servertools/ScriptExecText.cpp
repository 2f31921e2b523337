#include "servertools/ScriptExecText.h"

#include "platform/win32/kernel/TextFileEncoding.h"
#include "session/SqlBatchSplitter.h"

namespace tw::servertools {

std::string ScriptFileText(std::string_view bytes)
{
    std::string text = DecodeTextFile(bytes, DetectTextFileEncoding(bytes));
    // CR LF pairs become LF, in place.
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        text[out++] = text[i];
    }
    text.resize(out);
    return text;
}

std::vector<ScriptBatch> CutScriptBatches(std::string_view text)
{
    // The query window cuts its batches the same way; a counted GO runs its batch that often.
    std::vector<ScriptBatch> batches;
    for (SqlBatch& batch : SplitSqlBatches(text))
        for (int i = 0; i < batch.repeat; ++i)
            batches.push_back({batch.text, batch.firstLine});
    return batches;
}

}  // namespace tw::servertools
