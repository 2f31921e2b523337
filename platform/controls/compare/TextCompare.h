// Line-by-line comparison of two texts, as the text compare control shows
// it: side by side with the changed lines coloured, or as one of two
// listings. White space, letter case and line ends can be ignored, and the
// unchanged lines shown around each change limited to a number.
#pragma once

#include <string>
#include <vector>

namespace tw::compare {

enum class Format { Visual, SourceSafe, Unix };

struct Options {
    bool ignoreWhiteSpace = false;
    bool ignoreCase = false;
    bool ignoreLineEnds = false;
    // Unchanged lines kept around each change; -1 keeps them all.
    int contextLines = -1;
};

// "VisualFormat", "SourceSafeFormat" or "UnixFormat"; false for anything else.
bool ParseFormat(const std::string& text, Format& format);
// "wce" with each letter followed by "-" when off ("w-c-e-"); false when
// the text is not of that form.
bool ParseIgnoreFlags(const std::string& text, Options& options);

// One line of the comparison: the line on the left, the right or both.
struct Line {
    enum Kind { Same, Deleted, Inserted };
    Kind kind;
    int left;   // 1-based line of the left text, 0 for an inserted line
    int right;  // 1-based line of the right text, 0 for a deleted line
};

// A run of lines around changes; the lines between runs are left out.
struct Hunk {
    size_t first = 0;  // index of its first line in the whole comparison
    std::vector<Line> lines;
};

// The texts' lines ("\n" ends a line; a "\r" before it is part of the line
// unless line ends are ignored).
std::vector<std::string> SplitLines(const std::string& text);

std::vector<Line> CompareLines(const std::vector<std::string>& left, const std::vector<std::string>& right,
                               const Options& options);
std::vector<Hunk> Hunks(const std::vector<Line>& lines, int contextLines);

// Side by side, one row a line: "  " unchanged, "<>" changed (a deleted line
// paired with an inserted one), "< " deleted, " >" inserted, "..." between hunks.
struct Row {
    enum Kind { Same, Changed, Deleted, Inserted, Gap };
    Kind kind;
    std::string left;
    std::string right;
};
std::vector<Row> SideBySide(const std::vector<std::string>& left, const std::vector<std::string>& right,
                            const Options& options);

// The listing of a format: the unified form for Unix, a listing of changes
// line by line for SourceSafe, and the side-by-side rows as text for Visual.
std::string Listing(Format format, const std::string& leftName, const std::string& rightName,
                    const std::string& leftText, const std::string& rightText, const Options& options);

}  // namespace tw::compare
