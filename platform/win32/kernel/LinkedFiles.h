// Writing through symbolic links: the writers that put a temporary file
// beside the target and rename it over the target (the atomic writes, a
// document's save, the XML stores, a print to a file) first follow the
// target's links, so that the file a link leads to is replaced and the link
// stays a link.
#pragma once

#include <string>

namespace tw {

// The file that a write to path replaces: path itself, or, when path names a
// symbolic link, the file at the end of its chain of links. Empty when the
// chain ends at nothing (a link whose file is gone) or goes round in a loop:
// `why` then says so in a user's words, and errno and the last error are
// set. The path is taken in the platform's form.
std::string FileWrittenThrough(const std::string& path, std::string& why);

// The full path of the file itself that the path leads to through its
// symbolic links, linked folders on the way included: two names of one file
// give the same. FullPath(path) when the links lead nowhere.
std::string FullPathThroughLinks(const char* path);

}  // namespace tw
