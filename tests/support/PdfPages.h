// Pages in a PDF file the program printed: its "/Type /Page" objects, not
// "/Type /Pages". Read in one pass, with no regular expression over the file.
// And the text a reader finds in it.
#pragma once

#include <cstdio>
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

// The text of a PDF as the poppler tools extract it, or a note saying why
// there is none.
inline std::string PdfText(const std::filesystem::path& path)
{
    std::string quoted = "'";
    for (const char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    FILE* pipe = ::popen(("pdftotext -q " + quoted + "' -").c_str(), "r");
    if (!pipe)
        return "(pdftotext did not run)";
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    return ::pclose(pipe) == 0 ? text : "(pdftotext failed: is poppler-utils installed?)";
}

}  // namespace tw::test
