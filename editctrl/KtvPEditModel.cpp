/*
 * Holds the editor's UTF-8 text in m_text together with the caret, selection, scroll position and
 * text rectangle, and turns byte offsets into rows, columns and pixel points and back. Pixel
 * widths come from the object m_pMetrics points at, cached per character in m_asciiWidths and
 * m_charWidths; RecalcTextMetrics must run after any change of metrics or tab width, since it
 * empties those caches and recomputes the row height and tab width in pixels. WalkRow is the
 * shared measuring loop behind MeasureRowText, GetColumnOfOffset and OffsetFromPoint, and on long
 * rows it keeps checkpoints through RowMarksOf. Redraw and change notifications are empty hooks
 * here, and colour rules are passed through to m_colorRules.
 */
#include "editctrl/KtvPEditModel.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/win32/kernel/Utf8Text.h"

// Static, so every model shares one overwrite flag: SetOverwriteMode on one changes what
// GetOverwriteMode returns on all of them.
std::atomic<bool> CKtvPEditModel::s_bOverwriteMode{false};

namespace ktvp_model_detail {

// Division that rounds towards minus infinity, for points left of or above
// the text area.
int FloorDiv(int value, int divisor)
{
    // A zero or negative divisor yields 0 instead of dividing.
    if (divisor <= 0)
        return 0;
    const int quotient = value / divisor;
    // Plain division truncates towards zero, so a negative value with a remainder is stepped down
    // by one: FloorDiv(-5, 3) gives -5/3 = -1, remainder -2, so -2; FloorDiv(-6, 3) stays -2.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Columns of a stretch of UTF-8 text starting at a row start: characters,
// tabs to the next multiple of the tab width when they are kept.
int CountColumns(std::string_view text, int nTabWidth, bool bKeepTabs)
{
    int column = 0;
    // Each byte that is not a UTF-8 continuation byte (10xxxxxx) starts a character worth one
    // column; with tab width 4, "ab\tc" counts a=1, b=2, the tab (2/4+1)*4 = 4, c = 5.
    for (char ch : text) {
        if (ch == '\t' && bKeepTabs && nTabWidth > 0)
            column = (column / nTabWidth + 1) * nTabWidth;
        else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++column;
    }
    return column;
}

}  // namespace ktvp_model_detail

using ktvp_model_detail::FloorDiv;

// m_undo is handed a callback into this object's OnRemoveUndoAction, and m_pMetrics starts at the
// built-in fixed metrics, so measuring works before any SetTextMetrics.
CKtvPEditModel::CKtvPEditModel()
    : m_strWordDelimiters(" \t\n,./?<>;:\"'{[}]~`%^&*()-+=!"),
      m_strSpecialDelimiters(";.{}\n"),
      m_strBlanks(" \n\t"),
      m_strIntelliSenseChars(".>:"),
      m_strIndentChars(" \t"),
      m_undo([this](CKtvPEditUndoAction* pAction) { OnRemoveUndoAction(pAction); }),
      m_markers(*this),
      m_pMetrics(&m_fixedMetrics)
{
    m_ptCaret.x = m_nMarkerMarginWidth;
    m_nHorzRange = m_nMaxLineLength;
    // Fills row height, character widths and tab pixels before the first measurement is taken.
    RecalcTextMetrics();
}

CKtvPEditModel::~CKtvPEditModel()
{
    // Announced while this object is still whole; the members then only free.
    m_markers.DeleteAllMarkers(static_cast<DWORD>(-1));
    ClearUndoList();
}

// ---------------------------------------------------------------- text

int CKtvPEditModel::GetVisibleRowCount() const
{
    // A last row without a closing '\n' counts too: "a\nb" gives 1 + 1 = 2 rows, "a\n" gives 1,
    // empty text gives 0.
    const int count = m_text.GetLineFeedCount();
    if (!m_text.IsEmpty() && m_text.GetAt(m_text.GetLength() - 1) != '\n')
        return count + 1;
    return count;
}

BOOL CKtvPEditModel::SetText(LPCTSTR lpszText)
{
    // Caret, selection and scroll position are reset before the text is replaced, so none of them
    // points past the new text.
    m_nCaretOffset = 0;
    m_nSelStart = m_nSelEnd = -1;
    m_nFirstVisibleRow = m_nFirstVisibleColumn = m_nFirstVisibleOffset = 0;
    CString strText(lpszText);
    NormalizeInsertText(strText);
    // The normalized copy is what gets stored, and the same copy is what OnTextChanged is given
    // below.
    m_text.SetText(std::string_view(strText.GetString(), static_cast<size_t>(strText.GetLength())));
    ClearUndoList();
    m_undo.SetSavePoint();

    // Recomputed from scratch by scanning every row, because NoteRowLength can only make it
    // larger.
    m_nLongestRow = 0;
    const std::string_view view = m_text.View();
    for (int row = 0; row < m_text.GetRowCount(); ++row) {
        const int start = m_text.RowStart(row);
        const auto columns = ktvp_model_detail::CountColumns(
            view.substr(static_cast<size_t>(start), static_cast<size_t>(m_text.RowLimit(row) - start)), m_nTabWidth,
            m_bKeepTabs);
        m_nLongestRow = std::max(m_nLongestRow, columns);
    }
    // Empty text sends no change notification.
    if (!strText.IsEmpty())
        OnTextChanged(0, strText, TRUE);
    UpdateScrollBars();
    SetCaret(0, TRUE, FALSE);
    RedrawRows(0, -1);
    return TRUE;
}

int CKtvPEditModel::GetText(LPTSTR lpszBuffer, int nCount) const
{
    if (lpszBuffer == nullptr || nCount <= 0)
        return 0;
    // One byte is held back for the terminating NUL.
    int copied = std::min(nCount - 1, m_text.GetLength());
    // A sequence that does not fit whole is left out.
    while (copied > 0 && copied < m_text.GetLength() &&
           (static_cast<unsigned char>(m_text.GetAt(copied)) & 0xC0) == 0x80)
        --copied;
    std::memcpy(lpszBuffer, m_text.View().data(), static_cast<size_t>(copied));
    lpszBuffer[copied] = '\0';
    return copied;
}

CString CKtvPEditModel::GetTextRange(int nStart, int nEnd) const
{
    // Reversed ranges are accepted.
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    return m_text.Mid(nStart, nEnd - nStart);
}

// ---------------------------------------------------------------- measures

void CKtvPEditModel::SetTextMetrics(const CKtvPTextMetrics* pMetrics)
{
    // A null pointer brings back the built-in fixed metrics.
    m_pMetrics = pMetrics != nullptr ? pMetrics : &m_fixedMetrics;
    RecalcTextMetrics();
}

void CKtvPEditModel::RecalcTextMetrics()
{
    // -1 marks an ASCII width not yet asked for; both width caches and the row checkpoints are
    // dropped, because they hold widths in the old metrics.
    std::fill(std::begin(m_asciiWidths), std::end(m_asciiWidths), -1);
    m_charWidths.clear();
    m_rowMarks = RowMarks{};
    // The row height is never below GetMinimumRowHeight, whatever the font height plus line
    // spacing comes to.
    m_nRowHeight = std::max(m_nLineSpacing + m_pMetrics->GetHeight(), GetMinimumRowHeight());
    m_nMaxCharWidth = m_pMetrics->GetMaxCharWidth();
    m_nAveCharWidth = m_pMetrics->GetAveCharWidth();
    // A tab spans tab-width times the wider of ' ' and '/': 4 columns with a 3 px space and a 4 px
    // slash give 16 px.
    m_nTabPixelWidth = std::max(m_nTabWidth * GetCharWidth(' '), m_nTabWidth * GetCharWidth('/'));
    UpdateScrollBars();
}

void CKtvPEditModel::SetTextArea(const RECT& rect)
{
    m_rectText = rect;
    UpdateScrollBars();
}

int CKtvPEditModel::GetPageRows() const
{
    // Only whole rows count: a 100 px tall area with 16 px rows holds 6.
    return m_nRowHeight > 0 ? (m_rectText.bottom - m_rectText.top) / m_nRowHeight : 0;
}

int CKtvPEditModel::GetPageColumns() const
{
    // Columns are counted in the widest character's width, the same unit the horizontal scroll
    // uses.
    return m_nMaxCharWidth > 0 ? (m_rectText.right - m_rectText.left) / m_nMaxCharWidth : 0;
}

int CKtvPEditModel::GetCharWidth(char32_t ch) const
{
    // Widths are fetched lazily and cached; ASCII sits in a fixed array indexed by code, and other
    // characters go into the map.
    if (ch < 128) {
        int& cached = m_asciiWidths[ch];
        if (cached < 0)
            cached = m_pMetrics->GetCharWidth(ch);
        return cached;
    }
    auto found = m_charWidths.find(ch);
    if (found != m_charWidths.end())
        return found->second;
    const int width = m_pMetrics->GetCharWidth(ch);
    m_charWidths.emplace(ch, width);
    return width;
}

int CKtvPEditModel::GetTabPixelWidth() const
{
    return m_nTabPixelWidth;
}

int CKtvPEditModel::MeasureRowText(int nRowStart, int nOffset) const
{
    int x = 0;
    // Without cells the row is measured by WalkRow with no pixel limit.
    if (!MayHaveCells()) {
        int column = 0;
        WalkRow(nRowStart, nOffset, INT_MAX, x, column);
        return x;
    }
    for (int offset = nRowStart; offset < nOffset;) {
        int cellWidth = 0;
        // A positive return from GetCellAt is a run of that many bytes drawn as one unit of
        // cellWidth pixels.
        if (const int cell = GetCellAt(offset, cellWidth); cell > 0) {
            if (offset + cell > nOffset)
                break;  // an offset inside a cell stands at its left edge
            x += cellWidth;
            offset += cell;
            continue;
        }
        int length = 1;
        const char32_t ch = m_text.CharAt(offset, &length);
        // A tab moves x to the next multiple of the tab pixel width: with 16 px, x = 10 becomes 16
        // and x = 16 becomes 32.
        if (ch == U'\t' && m_bKeepTabs && m_nTabPixelWidth > 0)
            x = (x / m_nTabPixelWidth + 1) * m_nTabPixelWidth;
        else
            x += GetCharWidth(ch);
        offset += std::max(length, 1);
    }
    return x;
}

std::vector<CKtvPEditModel::RowMark>& CKtvPEditModel::RowMarksOf(int nRowStart) const
{
    // Checkpoints are kept for a single row at a time; asking about another row, or a change in
    // tab settings, discards them.
    RowMarks& kept = m_rowMarks;
    const bool sameMeasures = kept.tabPixels == m_nTabPixelWidth && kept.tabColumns == m_nTabWidth &&
                              kept.keepTabs == (m_bKeepTabs != FALSE);
    if (kept.rowStart != nRowStart || !sameMeasures) {
        kept = RowMarks{nRowStart, m_text.GetVersion(), m_nTabPixelWidth, m_nTabWidth, m_bKeepTabs != FALSE, {}};
    } else if (kept.version != m_text.GetVersion()) {
        // One change since: what lies before it was measured right.
        if (kept.version + 1 == m_text.GetVersion()) {
            // After exactly one text change, only the checkpoints past the changed offset are
            // dropped.
            while (!kept.marks.empty() && kept.marks.back().offset > m_text.GetLastChangeFrom())
                kept.marks.pop_back();
        } else {
            // More than one change behind: nothing is known to still be right.
            kept.marks.clear();
        }
        kept.version = m_text.GetVersion();
    }
    return kept.marks;
}

int CKtvPEditModel::WalkRow(int nRowStart, int nOffset, int nMaxX, int& x, int& column) const
{
    // Checkpoints are only used for walks longer than 64 KiB, and one is stored roughly every 64
    // KiB.
    constexpr int kMarkStep = 64 * 1024;
    const std::string_view text = m_text.View();
    const bool tabPixels = m_bKeepTabs && m_nTabPixelWidth > 0;
    const bool tabColumns = m_bKeepTabs && m_nTabWidth > 0;
    nOffset = std::min(nOffset, m_text.GetLength());
    int offset = nRowStart;
    x = 0;
    column = 0;
    std::vector<RowMark>* marks = nullptr;
    if (nOffset - nRowStart > kMarkStep) {
        marks = &RowMarksOf(nRowStart);
        // upper_bound finds the first checkpoint past nOffset; stepping back past checkpoints
        // whose x already exceeds nMaxX lets the walk resume left of the pixel limit.
        auto mark = std::upper_bound(marks->begin(), marks->end(), nOffset,
                                     [](int at, const RowMark& m) { return at < m.offset; });
        while (mark != marks->begin() && std::prev(mark)->x > nMaxX)
            --mark;
        if (mark != marks->begin()) {
            offset = std::prev(mark)->offset;
            x = std::prev(mark)->x;
            column = std::prev(mark)->column;
        }
    }
    int lastMarked = marks != nullptr && !marks->empty() ? marks->back().offset : nRowStart;
    // A local copy of the ASCII widths keeps the byte loop off the cache lookup.
    int ascii[128];
    for (int byte = 0; byte < 128; ++byte)
        ascii[byte] = GetCharWidth(static_cast<char32_t>(byte));
    while (offset < nOffset) {
        // New checkpoints only go after the last stored one, so the list stays sorted by offset
        // for upper_bound.
        if (marks != nullptr && offset >= lastMarked + kMarkStep) {
            marks->push_back(RowMark{offset, x, column});
            lastMarked = offset;
        }
        // Plain ASCII, by far the most of any text, goes a byte at a time.
        const auto byte = static_cast<unsigned char>(text[static_cast<size_t>(offset)]);
        const char32_t ch = byte < 0x80 ? byte : m_text.CharAt(offset);
        const int next = ch == U'\t' && tabPixels ? (x / m_nTabPixelWidth + 1) * m_nTabPixelWidth
                         : byte < 0x80            ? x + ascii[byte]
                                                  : x + GetCharWidth(ch);
        // Stops before a character that would pass nMaxX: the returned offset is that character's,
        // and x and column leave it out.
        if (next > nMaxX)
            break;
        x = next;
        // Columns advance apart from pixels: a tab goes to the next multiple of m_nTabWidth
        // columns, and any other character counts one.
        column = ch == U'\t' && tabColumns ? (column / m_nTabWidth + 1) * m_nTabWidth : column + 1;
        offset = byte < 0x80 ? offset + 1 : m_text.NextChar(offset);
    }
    return offset;
}

// ---------------------------------------------------------------- rows and columns

int CKtvPEditModel::GetRowStartOffset(int nOffset, BOOL) const
{
    if (nOffset < 0)
        return 0;
    return m_text.RowStartOfOffset(nOffset);
}

int CKtvPEditModel::GetRowEndOffset(int nOffset, BOOL) const
{
    const int limit = m_text.RowLimit(m_text.RowOfOffset(nOffset));
    // Every row but the last ends at its own limit.
    if (limit < m_text.GetLength())
        return limit;
    return m_text.LastCharOffset();  // the start of the last character, never inside it
}

int CKtvPEditModel::GetRowEndColumn(int nOffset, int& nRowEnd, BOOL bConsiderCollapsed) const
{
    nRowEnd = GetRowEndOffset(nOffset);
    return GetColumnOfOffset(nRowEnd, bConsiderCollapsed);
}

int CKtvPEditModel::SkipBlanksForward(int nOffset, BOOL) const
{
    if (nOffset < 0)
        return 0;
    // An offset at or past the end gives the last character's start.
    if (nOffset >= m_text.GetLength())
        return m_text.LastCharOffset();
    // '\n' is in m_strBlanks, so it is tested for separately to keep the skip inside the row.
    while (nOffset < m_text.GetLength() && m_text.GetAt(nOffset) != '\n' && IsBlank(m_text.GetAt(nOffset)))
        ++nOffset;
    return nOffset;
}

int CKtvPEditModel::GetRowStartByNumber(int nRow, BOOL) const
{
    return m_text.RowStart(nRow);
}

int CKtvPEditModel::OffsetToRow(int nOffset, BOOL, BOOL) const
{
    // Every row is visible while nothing is collapsed.
    return m_text.RowOfOffset(nOffset);
}

int CKtvPEditModel::GetVisibleRowOfLine(int nRow, BOOL) const
{
    // Rows and visible rows are the same while nothing folds here.
    return nRow;
}

int CKtvPEditModel::CountChar(const CString& strText, TCHAR ch)
{
    const LPCTSTR text = strText.GetString();
    return static_cast<int>(std::count(text, text + strText.GetLength(), ch));
}

int CKtvPEditModel::CountCharInRange(int nStart, int nEnd, TCHAR ch, BOOL) const
{
    return m_text.CountChar(nStart, nEnd, ch);
}

int CKtvPEditModel::GetColumnOfOffset(int nOffset, BOOL) const
{
    // Out-of-range offsets are clamped to the text before the walk.
    nOffset = std::clamp(nOffset, 0, m_text.GetLength());
    int column = 0;
    int x = 0;
    WalkRow(m_text.RowStartOfOffset(nOffset), nOffset, INT_MAX, x, column);
    return column;
}

int CKtvPEditModel::GetOffsetOfColumn(int nColumn, int nOffsetInRow, BOOL, BOOL) const
{
    const int row = m_text.RowOfOffset(nOffsetInRow);
    const int limit = m_text.RowLimit(row);
    int column = 0;
    int offset = m_text.RowStart(row);
    const std::string_view text = m_text.View();
    // Stops once the column reaches nColumn, so a column inside a tab lands after it: with tab
    // width 4 and "\tx", column 2 gives offset 1.
    while (offset < limit && column < nColumn) {
        const char byte = text[static_cast<size_t>(offset)];
        if (byte == '\t' && m_bKeepTabs && m_nTabWidth > 0)
            column = (column / m_nTabWidth + 1) * m_nTabWidth;
        else
            ++column;
        offset = static_cast<unsigned char>(byte) < 0x80 ? offset + 1 : m_text.NextChar(offset);
    }
    return offset;
}

void CKtvPEditModel::NoteRowLength(int nRow)
{
    const int start = m_text.RowStart(nRow);
    // A negative start means the row does not exist, and nothing is recorded.
    if (start < 0)
        return;
    const int limit = m_text.RowLimit(nRow);
    const int columns = ktvp_model_detail::CountColumns(
        m_text.View().substr(static_cast<size_t>(start), static_cast<size_t>(limit - start)), m_nTabWidth,
        m_bKeepTabs);
    // The longest row only grows here; SetText is where it is rebuilt.
    m_nLongestRow = std::max(m_nLongestRow, columns);
}

// ---------------------------------------------------------------- points

BOOL CKtvPEditModel::OffsetToPoint(int nOffset, POINT& pt, POINT* pRowColumn, int* pWantedScrollColumn) const
{
    nOffset = std::clamp(nOffset, 0, m_text.GetLength());
    const int row = m_text.RowOfOffset(nOffset);
    const int width = MeasureRowText(m_text.RowStart(row), nOffset);
    // The horizontal scroll is counted in max-width columns, so each scrolled column moves the
    // text m_nMaxCharWidth pixels left.
    const int rawX = m_rectText.left + width - m_nFirstVisibleColumn * m_nMaxCharWidth;
    // The point never goes further left than one pixel inside the area, even for text scrolled out
    // of view.
    pt.x = std::max(rawX, static_cast<int>(m_rectText.left) + 1);
    pt.y = m_rectText.top + (row - m_nFirstVisibleRow) * m_nRowHeight;
    if (pRowColumn) {
        pRowColumn->x = GetColumnOfOffset(nOffset, TRUE);
        pRowColumn->y = row;
    }
    if (pWantedScrollColumn) {
        int wanted = m_nFirstVisibleColumn;
        if (m_nMaxCharWidth > 0) {
            // Near the left edge the wanted column puts the caret m_nLeftScrollMargin columns
            // inside; FloorDiv handles text left of the area: width 8, left 0, first column 10,
            // rawX -15 gives FloorDiv(-16, 8) = -2, so 8 minus the margin.
            if (rawX < m_rectText.left + m_nMaxCharWidth + 1) {
                wanted = m_nFirstVisibleColumn + FloorDiv(rawX - m_rectText.left - 1, m_nMaxCharWidth) -
                         m_nLeftScrollMargin;
            } else if (rawX >= m_rectText.right - m_nMaxCharWidth) {
                const int visibleColumns = GetPageColumns();
                wanted = m_nFirstVisibleColumn + (rawX - m_rectText.right) / m_nMaxCharWidth +
                         std::max(1, visibleColumns * m_nRightScrollStep / 100);
            }
        }
        *pWantedScrollColumn = wanted;
    }
    return TRUE;
}

int CKtvPEditModel::OffsetFromPoint(POINT& pt, BOOL bUpdatePoint, BOOL bEvenOutside) const
{
    const bool inside = pt.x >= m_rectText.left && pt.x < m_rectText.right && pt.y >= m_rectText.top &&
                        pt.y < m_rectText.bottom;
    // A point outside the area gives -1 unless bEvenOutside asks for the nearest offset.
    if (!inside && !bEvenOutside)
        return -1;
    if (m_nRowHeight <= 0)
        return -1;
    // FloorDiv sends points above the area to rows above the first visible one, clamped at row 0.
    const int row = std::max(0, m_nFirstVisibleRow + FloorDiv(pt.y - m_rectText.top, m_nRowHeight));
    // A point below the last row maps to the end of the text.
    int result = m_text.GetLength();
    if (row < m_text.GetRowCount()) {
        const int origin = m_rectText.left + 1 - m_nFirstVisibleColumn * m_nMaxCharWidth;
        const int limit = m_text.RowLimit(row);
        result = limit;
        int x = origin;
        int offset = m_text.RowStart(row);
        if (!MayHaveCells()) {
            // Straight to the characters under the point, past all that end
            // left of it.
            int width = 0;
            int column = 0;
            // WalkRow skips every character that ends left of the point, leaving the loop below to
            // judge only the character under it.
            offset = WalkRow(offset, limit, pt.x - origin, width, column);
            x = origin + width;
        }
        for (; offset < limit;) {
            int length = 1;
            int next = x;
            int cellWidth = 0;
            if (const int cell = GetCellAt(offset, cellWidth); cell > 0) {
                length = cell;
                next = x + cellWidth;
            } else {
                const char32_t ch = m_text.CharAt(offset, &length);
                next = x + GetCharWidth(ch);
                // Tab stops are counted from the row's origin, not from the area's edge.
                if (ch == U'\t' && m_bKeepTabs && m_nTabPixelWidth > 0)
                    next = origin + ((x - origin) / m_nTabPixelWidth + 1) * m_nTabPixelWidth;
            }
            // The caret goes to the nearer edge of the character under the point.
            if (x + (next - x) / 2 >= pt.x) {
                result = offset;
                break;
            }
            x = next;
            offset += std::max(length, 1);
        }
    }
    // With bUpdatePoint the caller's point is moved to where that offset is drawn.
    if (bUpdatePoint)
        OffsetToPoint(result, pt);
    return result;
}

// ---------------------------------------------------------------- hooks

BOOL CKtvPEditModel::CanInsertText(LPCTSTR, int)
{
    // Default hooks allow every edit and draw nothing.
    return TRUE;
}

BOOL CKtvPEditModel::CanDeleteText(int, LPCTSTR)
{
    return TRUE;
}

void CKtvPEditModel::OnTextChanged(int, LPCTSTR, BOOL) {}

void CKtvPEditModel::OnFailedOperation(DWORD) {}

void CKtvPEditModel::RedrawRows(int, int) {}

void CKtvPEditModel::RedrawTextRange(int, int) {}

void CKtvPEditModel::RedrawMarkerCell(int, BOOL) {}

void CKtvPEditModel::SetWordColor(LPCTSTR lpszWord, COLORREF clrText, COLORREF clrBack, BOOL bCaseSensitive)
{
    m_colorRules.SetWordColor(lpszWord, clrText, clrBack, bCaseSensitive);
}

CKtvPColorBlock* CKtvPEditModel::AddColorBlock(LPCTSTR lpszStart, LPCTSTR lpszEnd, BOOL bWholeText, COLORREF clrText,
                                               COLORREF clrBack)
{
    return m_colorRules.AddColorBlock(lpszStart, lpszEnd, bWholeText, clrText, clrBack);
}

void CKtvPEditModel::RemoveXMLSettings()
{
    m_colorRules.RemoveAll();
}

BOOL CKtvPEditModel::GetWordColor(LPCTSTR lpszWord, COLORREF& clrText, COLORREF& clrBack, int)
{
    if (lpszWord == nullptr || !m_colorRules.LookupWord(lpszWord, clrText, clrBack))
        return FALSE;
    // -1 in a matched rule means the control's default colour.
    if (clrText == static_cast<COLORREF>(-1))
        clrText = GetDefaultTextColor();
    if (clrBack == static_cast<COLORREF>(-1))
        clrBack = GetDefaultBackColor();
    return TRUE;
}

BOOL CKtvPEditModel::IsColorBlockDelimiterNear(int nOffset) const
{
    return m_colorRules.IsColorBlockDelimiterNear(m_text.View(), nOffset);
}

COLORREF CKtvPEditModel::GetDefaultTextColor() const
{
    return m_clrText != static_cast<COLORREF>(-1) ? m_clrText : RGB(0, 0, 0);
}

COLORREF CKtvPEditModel::GetDefaultBackColor() const
{
    return m_clrBack != static_cast<COLORREF>(-1) ? m_clrBack : RGB(255, 255, 255);
}

BOOL CKtvPEditModel::IsWordDelimiter(char ch) const
{
    // NUL is never a delimiter, whatever the set holds.
    return ch != '\0' && m_strWordDelimiters.Find(ch) >= 0;
}

BOOL CKtvPEditModel::IsSpecialDelimiter(char ch) const
{
    return ch != '\0' && m_strSpecialDelimiters.Find(ch) >= 0;
}

BOOL CKtvPEditModel::IsBlank(char ch) const
{
    return ch != '\0' && m_strBlanks.Find(ch) >= 0;
}

void CKtvPEditModel::SetOverwriteMode(BOOL bOn)
{
    s_bOverwriteMode = bOn != FALSE;
}

BOOL CKtvPEditModel::GetOverwriteMode() const
{
    return s_bOverwriteMode ? TRUE : FALSE;
}
