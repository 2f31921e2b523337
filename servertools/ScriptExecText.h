// How the script file executor reads a script: the file's bytes become UTF-8
// text (byte-order marks of UTF-8 and UTF-16 honoured, CR LF read as LF) and
// the text is cut into batches at its GO lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw::servertools {

struct ScriptBatch {
    std::string text;
    // The file's line on which the batch starts, from 1.
    int firstLine = 1;
};

// UTF-8 text with LF line ends.
std::string ScriptFileText(std::string_view bytes);
// The batches in order; batches of nothing but blanks and line ends are left out.
std::vector<ScriptBatch> CutScriptBatches(std::string_view text);

}  // namespace tw::servertools
