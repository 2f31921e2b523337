// Pages in a PDF file the program printed: its "/Type /Page" objects, not
// "/Type /Pages". Read in one pass, with no regular expression over the file.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw::test {

inline int PdfPageCount(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return -1;
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    auto isWord = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    int pages = 0;
    for (size_t at = text.find("/Type"); at != std::string::npos; at = text.find("/Type", at + 1)) {
        size_t next = at + 5;
        while (next < text.size() && isBlank(text[next]))
            ++next;
        if (text.compare(next, 5, "/Page") != 0)
            continue;
        next += 5;
        if (next < text.size() && (text[next] == 's' || isWord(text[next])))
            continue;
        ++pages;
    }
    return pages;
}

}  // namespace tw::test
