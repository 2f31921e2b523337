/*
 * Keeps the text as one UTF-8 byte string, a sorted list of row starts (0, then the offset after
 * each line feed) and, when set, one file line end per line feed. SetText, Insert, Delete and
 * ReplaceRuns each bump m_version and record where the change began. SetText rebuilds the row
 * starts from scratch, while Insert and Delete adjust them and the kept line ends in place.
 * Character navigation decodes UTF-8 and treats any byte that does not decode as a character one
 * byte long.
 */
#include "editctrl/KtvPEditText.h"

#include <algorithm>

#include "platform/win32/kernel/Utf8Text.h"

// Starting with a single row at 0 means RowOfOffset finds row 0 even in empty text.
CKtvPEditText::CKtvPEditText() : m_rowStarts{0} {}

char CKtvPEditText::GetAt(int offset) const
{
    // Out-of-range offsets read as '\0' rather than failing.
    if (offset < 0 || offset >= GetLength())
        return '\0';
    return m_text[static_cast<size_t>(offset)];
}

CString CKtvPEditText::Mid(int start, int count) const
{
    // Both values are clamped, so on a 10-byte text Mid(8, 10) returns the last 2 bytes and
    // Mid(12, 3) returns an empty string.
    start = std::clamp(start, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - start);
    return CString(m_text.data() + start, count);
}

void CKtvPEditText::SetText(std::string_view text)
{
    // Room to type into a large text without moving all of it at once.
    std::string fresh;
    // For an 8000-byte text this reserves 8000 + 1000 + 4096 = 13096 bytes.
    fresh.reserve(text.size() + text.size() / 8 + 4096);
    fresh.assign(text);
    m_text.swap(fresh);
    ++m_version;
    m_lastChangeFrom = 0;
    RebuildRowStarts();
    // Kept line ends belong to the old text, so KeepFileLineEnds must be called after SetText.
    m_fileLineEnds.clear();
}

void CKtvPEditText::KeepFileLineEnds(std::vector<std::string> lineEnds)
{
    // Line ends are kept only when there is exactly one per line feed; any other count drops them
    // all.
    if (lineEnds.size() == static_cast<size_t>(GetLineFeedCount()))
        m_fileLineEnds = std::move(lineEnds);
    else
        m_fileLineEnds.clear();
}

const std::string& CKtvPEditText::FileLineEnd(int lineFeed) const
{
    // The function returns a reference, so the empty result needs static storage.
    static const std::string none;
    if (lineFeed < 0 || static_cast<size_t>(lineFeed) >= m_fileLineEnds.size())
        return none;
    return m_fileLineEnds[static_cast<size_t>(lineFeed)];
}

void CKtvPEditText::RebuildRowStarts()
{
    m_rowStarts.assign(1, 0);
    for (size_t i = m_text.find('\n'); i != std::string::npos; i = m_text.find('\n', i + 1))
        m_rowStarts.push_back(static_cast<int>(i + 1));
}

void CKtvPEditText::Insert(int offset, std::string_view text)
{
    if (text.empty())
        return;
    offset = std::clamp(offset, 0, GetLength());
    // The row is taken from the row starts before the insert; a start equal to the offset keeps
    // its row, so text inserted at a row's start joins that row.
    const int row = RowOfOffset(offset);
    const int length = static_cast<int>(text.size());
    m_text.insert(static_cast<size_t>(offset), text);
    ++m_version;
    m_lastChangeFrom = offset;

    std::vector<int> newStarts;
    // The new starts are already in their final positions: inserting "a\nb" at 5 adds start 7.
    for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1))
        newStarts.push_back(offset + static_cast<int>(i) + 1);
    auto following = m_rowStarts.begin() + row + 1;
    for (auto it = following; it != m_rowStarts.end(); ++it)
        *it += length;
    // The row broken keeps its own end on its last part: the new line feeds come before it.
    if (!m_fileLineEnds.empty() && !newStarts.empty())
        m_fileLineEnds.insert(m_fileLineEnds.begin() + row, newStarts.size(), std::string());
    // Inserting only after the followers have been shifted keeps the vector sorted.
    m_rowStarts.insert(following, newStarts.begin(), newStarts.end());
}

void CKtvPEditText::Delete(int offset, int count)
{
    offset = std::clamp(offset, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - offset);
    if (count == 0)
        return;
    const int end = offset + count;
    m_text.erase(static_cast<size_t>(offset), static_cast<size_t>(count));
    ++m_version;
    m_lastChangeFrom = offset;

    // Row starts inside (offset, end] belong to removed line feeds.
    auto first = std::upper_bound(m_rowStarts.begin(), m_rowStarts.end(), offset);
    auto last = std::upper_bound(first, m_rowStarts.end(), end);
    // The line feeds removed end the rows from the offset's on; the row
    // joined keeps the end of the last row it took in.
    if (!m_fileLineEnds.empty() && first != last) {
        // This is the index of the row that holds the offset, so line ends are erased from that
        // row onward, one for each removed start.
        const auto from = first - m_rowStarts.begin() - 1;
        m_fileLineEnds.erase(m_fileLineEnds.begin() + from, m_fileLineEnds.begin() + from + (last - first));
    }
    auto kept = m_rowStarts.erase(first, last);
    for (auto it = kept; it != m_rowStarts.end(); ++it)
        *it -= count;
}

void CKtvPEditText::ReplaceRuns(const std::vector<int>& offsets, int length, std::string_view with, int withLength)
{
    if (offsets.empty())
        return;
    // When with is exactly withLength bytes it is reused for every run; otherwise it holds one
    // withLength-byte piece per offset, in order. The offsets must be ascending and must not
    // overlap.
    const bool same = static_cast<int>(with.size()) == withLength;
    // The growth can be negative, which is why only a positive value adds to the reservation.
    const long long grown = static_cast<long long>(withLength - length) * static_cast<long long>(offsets.size());
    std::string fresh;
    fresh.reserve(static_cast<size_t>(static_cast<long long>(m_text.size()) + std::max(grown, 0LL)) +
                  m_text.size() / 8 + 4096);
    size_t from = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        const auto at = static_cast<size_t>(offsets[i]);
        fresh.append(m_text, from, at - from);
        fresh.append(same ? with : with.substr(i * static_cast<size_t>(withLength), static_cast<size_t>(withLength)));
        from = at + static_cast<size_t>(length);
    }
    fresh.append(m_text, from, std::string::npos);
    m_text.swap(fresh);
    ++m_version;
    m_lastChangeFrom = offsets.front();
    // Each row start moves by what the runs before it changed.
    size_t run = 0;
    int shift = 0;
    // Each start moves by the change from the runs that begin strictly before it. With runs at 2
    // and 8 shrinking 3 bytes to 1, start 5 becomes 3 and start 10 becomes 6.
    for (int& start : m_rowStarts) {
        while (run < offsets.size() && offsets[run] < start) {
            shift += withLength - length;
            ++run;
        }
        start += shift;
    }
}

int CKtvPEditText::RowOfOffset(int offset) const
{
    offset = std::clamp(offset, 0, GetLength());
    // With starts {0,3,6}, offset 3 gives row 1 and offset 2, the line feed itself, gives row 0.
    auto it = std::upper_bound(m_rowStarts.begin(), m_rowStarts.end(), offset);
    return static_cast<int>(it - m_rowStarts.begin()) - 1;
}

int CKtvPEditText::RowStart(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return -1;
    return m_rowStarts[static_cast<size_t>(row)];
}

int CKtvPEditText::RowLimit(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return -1;
    if (row + 1 < GetRowCount())
        return m_rowStarts[static_cast<size_t>(row) + 1] - 1;
    return GetLength();
}

int CKtvPEditText::NextChar(int offset) const
{
    if (offset < 0)
        return 0;
    if (offset >= GetLength())
        return GetLength();
    size_t length = 0;
    tw::utf8::Decode(m_text.data() + offset, m_text.data() + m_text.size(), length);
    // A length of at least 1 makes undecodable bytes advance by one byte.
    return offset + static_cast<int>(std::max<size_t>(length, 1));
}

int CKtvPEditText::PrevChar(int offset) const
{
    if (offset <= 0)
        return 0;
    offset = std::min(offset, GetLength());
    // A lead byte up to three bytes back counts only when its sequence ends
    // exactly here; otherwise the byte before is a character of its own.
    int lead = offset - 1;
    // With lead > limit, the scan steps back over at most three continuation bytes.
    const int limit = std::max(0, offset - 4);
    while (lead > limit && (static_cast<unsigned char>(m_text[static_cast<size_t>(lead)]) & 0xC0) == 0x80)
        --lead;
    // For a two-byte "é" at 0, offset 2 steps back to lead 0, and since NextChar(0) is 2 the
    // result is 0. A stray continuation byte gives offset - 1 instead.
    if (NextChar(lead) == offset)
        return lead;
    return offset - 1;
}

char32_t CKtvPEditText::CharAt(int offset, int* pLength) const
{
    // Out of range, the result is 0 with a length of 0; in range, the reported length is at least
    // 1.
    if (offset < 0 || offset >= GetLength()) {
        if (pLength)
            *pLength = 0;
        return 0;
    }
    size_t length = 0;
    const char32_t ch = tw::utf8::Decode(m_text.data() + offset, m_text.data() + m_text.size(), length);
    if (pLength)
        *pLength = static_cast<int>(std::max<size_t>(length, 1));
    return ch;
}

int CKtvPEditText::CountChar(int start, int end, char ch) const
{
    start = std::clamp(start, 0, GetLength());
    // The end is clamped to at least start, so a reversed range counts 0.
    end = std::clamp(end, start, GetLength());
    return static_cast<int>(std::count(m_text.begin() + start, m_text.begin() + end, ch));
}
