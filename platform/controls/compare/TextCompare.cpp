/*
 * Compares two texts line by line and renders the result three ways. CompareLines reduces each
 * line to a key shaped by the ignore options, matches the common head and tail directly and the
 * middle by longest common subsequence. It returns Same, Deleted and Inserted entries with 1-based
 * numbers into the original lines. Hunks cuts that sequence down to the changes and their context,
 * and WalkHunk groups each hunk's consecutive changes into runs. SideBySide, UnifiedListing and
 * ChangeListing each consume hunks, Listing picks among them by format, and shown text is the
 * original line less a final carriage return.
 */
#include "platform/controls/compare/TextCompare.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tw::compare {

namespace {

// With white space and case ignored, " Foo\tBar\r" becomes "foobar\r"; ignoring line ends as well
// drops only a carriage return that ends the line. Lines are compared by key alone, so two Same
// lines can still differ in shown text.
std::string LineKey(const std::string& line, const Options& options)
{
    std::string key;
    key.reserve(line.size());
    for (size_t i = 0; i < line.size(); i++) {
        const char ch = line[i];
        if (options.ignoreLineEnds && ch == '\r' && i + 1 == line.size())
            break;
        if (options.ignoreWhiteSpace && (ch == ' ' || ch == '\t' || ch == '\f' || ch == '\v'))
            continue;
        key += options.ignoreCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(ch))) : ch;
    }
    return key;
}

// How a line is shown: without the carriage return that ends it.
std::string Shown(const std::string& line)
{
    // Drops the final carriage return whatever the options are.
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

bool IsChange(const Line& line) { return line.kind != Line::Same; }

bool HasChanges(const std::vector<Line>& lines) { return std::any_of(lines.begin(), lines.end(), IsChange); }

// A run of changed lines inside a hunk: its deleted lines, then its inserted ones.
struct ChangeRun {
    std::vector<Line> deleted;
    std::vector<Line> inserted;
};

// Walks a hunk, handing unchanged lines and change runs to the callbacks in order.
template <class OnSame, class OnRun>
void WalkHunk(const Hunk& hunk, OnSame onSame, OnRun onRun)
{
    // Consecutive changed lines make one run whatever their kinds; a run ends at the next
    // unchanged line or at the hunk's end.
    size_t i = 0;
    while (i < hunk.lines.size()) {
        if (!IsChange(hunk.lines[i])) {
            onSame(hunk.lines[i++]);
            continue;
        }
        ChangeRun run;
        for (; i < hunk.lines.size() && IsChange(hunk.lines[i]); i++)
            (hunk.lines[i].kind == Line::Deleted ? run.deleted : run.inserted).push_back(hunk.lines[i]);
        onRun(run);
    }
}

// "7" for a single line, "3-5" for several.
std::string Range(int first, int last)
{
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string UnifiedListing(const std::vector<std::string>& left, const std::vector<std::string>& right,
                           const std::vector<Line>& lines, const Options& options)
{
    std::string out;
    // leftStart becomes the first left line in the hunk, and leftCount the number of entries that
    // carry a left line.
    for (const Hunk& hunk : Hunks(lines, options.contextLines)) {
        int leftCount = 0;
        int rightCount = 0;
        int leftStart = 0;
        int rightStart = 0;
        for (const Line& line : hunk.lines) {
            if (line.left > 0 && leftCount++ == 0)
                leftStart = line.left;
            if (line.right > 0 && rightCount++ == 0)
                rightStart = line.right;
        }
        // An empty side names the line before the hunk, as the format does.
        int leftBefore = 0;
        int rightBefore = 0;
        for (size_t k = 0; k < hunk.first; k++) {
            leftBefore += lines[k].left > 0 ? 1 : 0;
            rightBefore += lines[k].right > 0 ? 1 : 0;
        }
        if (leftCount == 0)
            leftStart = leftBefore;
        if (rightCount == 0)
            rightStart = rightBefore;
        out += "@@ -" + std::to_string(leftStart) + "," + std::to_string(leftCount) + " +" +
               std::to_string(rightStart) + "," + std::to_string(rightCount) + " @@\n";
        // Unchanged lines print the left text, so under the ignore options the right side's
        // spelling of them is not shown.
        for (const Line& line : hunk.lines) {
            if (line.kind == Line::Same)
                out += " " + Shown(left[line.left - 1]) + "\n";
            else if (line.kind == Line::Deleted)
                out += "-" + Shown(left[line.left - 1]) + "\n";
            else
                out += "+" + Shown(right[line.right - 1]) + "\n";
        }
    }
    return out;
}

std::string ChangeListing(const std::vector<std::string>& left, const std::vector<std::string>& right,
                          const std::vector<Line>& lines, const Options& options)
{
    // Hunks are separated by "----", and each run is headed by the lines it deletes and inserts.
    std::string out;
    bool first = true;
    for (const Hunk& hunk : Hunks(lines, options.contextLines)) {
        if (!first)
            out += "----\n";
        first = false;
        WalkHunk(
            hunk, [&](const Line& line) { out += "  " + Shown(left[line.left - 1]) + "\n"; },
            [&](const ChangeRun& run) {
                if (!run.deleted.empty() && !run.inserted.empty())
                    out += "Changed left " + Range(run.deleted.front().left, run.deleted.back().left) + " to right " +
                           Range(run.inserted.front().right, run.inserted.back().right) + ":\n";
                else if (!run.deleted.empty())
                    out += "Deleted left " + Range(run.deleted.front().left, run.deleted.back().left) + ":\n";
                else
                    out += "Inserted right " + Range(run.inserted.front().right, run.inserted.back().right) + ":\n";
                for (const Line& line : run.deleted)
                    out += "< " + Shown(left[line.left - 1]) + "\n";
                for (const Line& line : run.inserted)
                    out += "> " + Shown(right[line.right - 1]) + "\n";
            });
    }
    return out;
}

}  // namespace

// On false, format is left as it was.
bool ParseFormat(const std::string& text, Format& format)
{
    if (text == "VisualFormat")
        format = Format::Visual;
    else if (text == "SourceSafeFormat")
        format = Format::SourceSafe;
    else if (text == "UnixFormat")
        format = Format::Unix;
    else
        return false;
    return true;
}

// The letters must come in the order w, c, e, each once: "wc-e" turns white space and line ends on
// and case off, while "cwe" or "wc" is refused. The options are written only after the whole text
// is accepted, so a refusal leaves them as they were.
bool ParseIgnoreFlags(const std::string& text, Options& options)
{
    bool* flags[] = {&options.ignoreWhiteSpace, &options.ignoreCase, &options.ignoreLineEnds};
    const char letters[] = {'w', 'c', 'e'};
    bool values[3] = {};
    size_t at = 0;
    for (int i = 0; i < 3; i++) {
        if (at >= text.size() || text[at] != letters[i])
            return false;
        at++;
        values[i] = true;
        if (at < text.size() && text[at] == '-') {
            values[i] = false;
            at++;
        }
    }
    if (at != text.size())
        return false;
    for (int i = 0; i < 3; i++)
        *flags[i] = values[i];
    return true;
}

// A final "\n" adds no empty line: "a\n\nb\n" gives "a", "" and "b", and an empty text gives no
// lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<Line> CompareLines(const std::vector<std::string>& left, const std::vector<std::string>& right,
                               const Options& options)
{
    std::vector<std::string> a;
    std::vector<std::string> b;
    for (const std::string& line : left)
        a.push_back(LineKey(line, options));
    for (const std::string& line : right)
        b.push_back(LineKey(line, options));

    // The common head and tail are matched directly; the rest by the longest
    // common subsequence of lines.
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        head++;
    // The tail is bounded by what the head left over, so no line is counted in both.
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        tail++;
    const size_t n = a.size() - head - tail;
    const size_t m = b.size() - head - tail;
    // at(i, j) is the length of the longest common subsequence of the middle's lines from i on the
    // left and j on the right; the table holds (n + 1) * (m + 1) entries, and its last row and
    // column stay zero.
    std::vector<unsigned> table((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> unsigned& { return table[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));

    std::vector<Line> lines;
    for (size_t k = 0; k < head; k++)
        lines.push_back({Line::Same, int(k + 1), int(k + 1)});
    size_t i = 0;
    size_t j = 0;
    std::vector<Line> inserted;
    auto flushInserted = [&] {
        lines.insert(lines.end(), inserted.begin(), inserted.end());
        inserted.clear();
    };
    // Ties prefer an insertion. For left "a", "b" and right "a", "c" the head takes "a", n = m = 1
    // and at(0, 0) = 0; "c" is held as inserted, "b" is listed as deleted, and the flush gives
    // Same(1, 1), Deleted(2, 0), Inserted(0, 2).
    while (i < n || j < m) {
        if (i < n && j < m && a[head + i] == b[head + j]) {
            flushInserted();
            lines.push_back({Line::Same, int(head + i + 1), int(head + j + 1)});
            i++;
            j++;
        } else if (j < m && (i == n || at(i, j + 1) >= at(i + 1, j))) {
            // Inserted lines wait until the deleted lines of the same run are listed.
            inserted.push_back({Line::Inserted, 0, int(head + j + 1)});
            j++;
        } else {
            lines.push_back({Line::Deleted, int(head + i + 1), 0});
            i++;
        }
    }
    flushInserted();
    for (size_t k = 0; k < tail; k++)
        lines.push_back({Line::Same, int(a.size() - tail + k + 1), int(b.size() - tail + k + 1)});
    return lines;
}

// A negative context keeps everything as one hunk at 0. Otherwise each change marks itself and
// contextLines entries on each side, and every unbroken stretch of marks becomes a hunk: with
// context 1 and changes at entries 5 and 8, entries 4-6 and 7-9 touch and form one hunk starting
// at 4. With no changes there are no hunks.
std::vector<Hunk> Hunks(const std::vector<Line>& lines, int contextLines)
{
    std::vector<Hunk> hunks;
    if (contextLines < 0) {
        if (!lines.empty())
            hunks.push_back({0, lines});
        return hunks;
    }
    std::vector<bool> shown(lines.size(), false);
    for (size_t i = 0; i < lines.size(); i++) {
        if (!IsChange(lines[i]))
            continue;
        const size_t from = i >= size_t(contextLines) ? i - contextLines : 0;
        const size_t to = std::min(lines.size() - 1, i + contextLines);
        for (size_t k = from; k <= to; k++)
            shown[k] = true;
    }
    for (size_t i = 0; i < lines.size(); i++) {
        if (!shown[i])
            continue;
        if (i == 0 || !shown[i - 1])
            hunks.push_back({i, {}});
        hunks.back().lines.push_back(lines[i]);
    }
    return hunks;
}

std::vector<Row> SideBySide(const std::vector<std::string>& left, const std::vector<std::string>& right,
                            const Options& options)
{
    std::vector<Row> rows;
    const std::vector<Line> lines = CompareLines(left, right, options);
    bool first = true;
    for (const Hunk& hunk : Hunks(lines, options.contextLines)) {
        // A Gap row goes between hunks, never before the first one.
        if (!first)
            rows.push_back({Row::Gap, "", ""});
        first = false;
        WalkHunk(
            hunk,
            [&](const Line& line) { rows.push_back({Row::Same, Shown(left[line.left - 1]), Shown(right[line.right - 1])}); },
            [&](const ChangeRun& run) {
                // A run's k-th deleted line is paired with its k-th inserted one, and the rest
                // stand alone: three deleted and one inserted give one Changed row and two Deleted
                // rows.
                const size_t paired = std::min(run.deleted.size(), run.inserted.size());
                for (size_t k = 0; k < std::max(run.deleted.size(), run.inserted.size()); k++) {
                    if (k < paired)
                        rows.push_back({Row::Changed, Shown(left[run.deleted[k].left - 1]),
                                        Shown(right[run.inserted[k].right - 1])});
                    else if (k < run.deleted.size())
                        rows.push_back({Row::Deleted, Shown(left[run.deleted[k].left - 1]), ""});
                    else
                        rows.push_back({Row::Inserted, "", Shown(right[run.inserted[k].right - 1])});
                }
            });
    }
    return rows;
}

std::string Listing(Format format, const std::string& leftName, const std::string& rightName,
                    const std::string& leftText, const std::string& rightText, const Options& options)
{
    const std::vector<std::string> left = SplitLines(leftText);
    const std::vector<std::string> right = SplitLines(rightText);
    if (format == Format::Visual) {
        // The marks are indexed by Row::Kind, so their order follows that enum; Gap rows are
        // written as "..." alone.
        static const char* const marks[] = {"  ", "<>", "< ", " >", "..."};
        std::string out;
        for (const Row& row : SideBySide(left, right, options))
            out += row.kind == Row::Gap ? std::string("...\n")
                                        : std::string(marks[row.kind]) + " " + row.left + " | " + row.right + "\n";
        return out;
    }
    const std::vector<Line> lines = CompareLines(left, right, options);
    // The unified listing is empty, headers included, when nothing differs, while the SourceSafe
    // one keeps its header and says so.
    if (format == Format::Unix) {
        std::string out = "--- " + leftName + "\n+++ " + rightName + "\n";
        return HasChanges(lines) ? out + UnifiedListing(left, right, lines, options) : std::string();
    }
    std::string out = "Compare: " + leftName + "\nTo: " + rightName + "\n";
    if (!HasChanges(lines))
        return out + "No differences.\n";
    return out + ChangeListing(left, right, lines, options);
}

}  // namespace tw::compare
