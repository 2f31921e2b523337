// What Put Scripts needs beside its pages: the order in which its scripts
// make a database again, and the text the wizard itself last checked in of
// a file, which tells a regenerated script from a hand edit.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scripts/SourceControl.h"

namespace sourcecontrol {

// The comment of the wizard's commits begins so; a version with it is the wizard's.
constexpr const char* kPutScriptsComment = "Scripts of ";
// In each database's folder: the scripts' file names, one a line, in the
// order that makes the database again.
constexpr const char* kRunOrderFile = "run-order.txt";

struct OrderedObject {
    long id = 0;
    // Among objects free to go, the lower rank goes first, then the file name.
    int rank = 0;
    std::string file;
};

// The positions of the objects, each after the objects it needs (pairs of
// id and the id it needs; ids of objects not listed are passed over). A
// circle of needs is broken at its first object by rank and name.
std::vector<size_t> RunOrder(const std::vector<OrderedObject>& objects,
                             const std::vector<std::pair<long, long>>& needs);

// The file's text in its latest version committed by the wizard; none when
// no version of it is the wizard's (or the tool cannot say).
std::optional<std::string> LastPutText(const Settings& settings, const std::string& file);

}  // namespace sourcecontrol
