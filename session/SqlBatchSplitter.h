// A script cut into the batches its GO lines separate, as the query window
// and the script file executor both run it. A GO line holds GO alone (any
// case), or GO and a repeat count, blanks around; a GO inside a string, a
// quoted name or a comment separates nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SqlBatch {
    std::string text;
    // The script's line on which the batch starts, from 1.
    int firstLine = 1;
    // How many times the batch runs: the count after its GO, else 1.
    int repeat = 1;

    bool operator==(const SqlBatch&) const = default;
};

// The batches in order, the GO lines left out; a batch of nothing but blanks
// and line ends is left out too (its repeat count with it).
std::vector<SqlBatch> SplitSqlBatches(std::string_view script);

// The batch with the OFF of every SET statement that names PARSEONLY (its
// name plain, bracketed or quoted) turned into ON, the text's length, lines
// and every other statement kept. Parse switches PARSEONLY on around the
// text; a switch of the text's own must not end the check and have the rest run.
std::string KeepParseOnlyOn(std::string_view batch);

// Whether the batch may make, drop or rename objects (CREATE, DROP, ALTER,
// sp_rename, SELECT ... INTO), outside strings, quoted names and comments:
// the editors' name lists are read again after such a batch.
bool BatchMayChangeCatalogue(std::string_view batch);
