// The editing primitives of the edit control's model: every change of the
// text goes veto, undo record, row bookkeeping, buffer, notice.
#include <algorithm>

#include "editctrl/KtvPEditModel.h"
#include "platform/win32/kernel/Utf8Text.h"

namespace ktvp_editing_detail {

// Returns the code point's bytes as tw::utf8::Append writes them. The CString's length is their
// byte count.
CString EncodeChar(UINT nChar)
{
    std::string bytes;
    tw::utf8::Append(static_cast<char32_t>(nChar), bytes);
    return CString(bytes.data(), static_cast<int>(bytes.size()));
}

// TRUE for an empty text, and when every byte is one of strIndentChars.
bool IsIndentationOnly(const CString& strText, const CString& strIndentChars)
{
    for (int i = 0; i < strText.GetLength(); ++i) {
        if (strIndentChars.Find(strText[i]) < 0)
            return false;
    }
    return true;
}

}  // namespace ktvp_editing_detail

namespace ked = ktvp_editing_detail;

// ---------------------------------------------------------------- bookkeeping

void CKtvPEditModel::OnInsertText(int nOffset, const CString& strText, BOOL bMoveMarkers)
{
    const int lineFeeds = CountChar(strText, '\n');
    if (lineFeeds == 0 || !bMoveMarkers)
        return;
    int line = m_text.RowOfOffset(nOffset);
    if (nOffset != m_text.RowStart(line))
        ++line;
    MoveMarkersOnInsert(line, lineFeeds);
}

void CKtvPEditModel::OnDeleteText(int nStart, int nEnd, LPCTSTR lpszText)
{
    // Without lpszText the removed text is read from the buffer, which must still hold it.
    // ChangeDelete calls this before deleting.
    const CString strRemoved = lpszText != nullptr ? CString(lpszText) : GetTextRange(nStart, nEnd);
    const int lineFeeds = CountChar(strRemoved, '\n');
    if (lineFeeds > 0) {
        const int startRow = m_text.RowOfOffset(nStart);
        const int firstLine = nStart == m_text.RowStart(startRow) ? startRow : startRow + 1;
        const int endRow = m_text.RowOfOffset(nEnd);
        const bool endIsRowEnd = nEnd >= m_text.GetLength() || m_text.GetAt(nEnd) == '\n';
        const int lastLine = endIsRowEnd ? endRow : endRow - 1;
        MoveMarkersOnDelete(firstLine, lastLine);
        MoveMarkersOnInsert(startRow + 1, -lineFeeds);
    }
    // With the first visible offset 100, deleting 40..60 makes it 80. Deleting 90..120 makes it
    // 90, the start of the deletion.
    if (nStart < m_nFirstVisibleOffset) {
        const int removed = nEnd - nStart;
        m_nFirstVisibleOffset = nEnd >= m_nFirstVisibleOffset ? nStart : m_nFirstVisibleOffset - removed;
    }
}

void CKtvPEditModel::ChangeInsert(int nOffset, const CString& strText, BOOL bMoveMarkers)
{
    // The markers are moved first, while row numbers still refer to the text before the insertion.
    OnInsertText(nOffset, strText, bMoveMarkers);
    const int length = strText.GetLength();
    m_text.Insert(nOffset, std::string_view(strText.GetString(), static_cast<size_t>(length)));
    UpdateOutlineOnInsert(nOffset, nOffset + length);
    UpdateOutlining(nOffset, length);
    // The view keeps showing the same text when rows above it grow.
    if (nOffset < m_nFirstVisibleOffset)
        m_nFirstVisibleOffset += length;
    RecalcFirstVisibleRow();
    // Every row the text now spans, including ones its line feeds created, is measured for the
    // longest-row width.
    const int firstRow = m_text.RowOfOffset(nOffset);
    const int lastRow = m_text.RowOfOffset(nOffset + length);
    for (int row = firstRow; row <= lastRow; ++row)
        NoteRowLength(row);
}

void CKtvPEditModel::ChangeDelete(int nStart, int nEnd)
{
    // The notice comes before the deletion, because with no text passed it reads the removed bytes
    // from the buffer.
    OnDeleteText(nStart, nEnd, nullptr);
    UpdateOutlineOnDelete(nStart, nEnd);
    m_text.Delete(nStart, nEnd - nStart);
    UpdateOutlining(nStart, 0);
    RecalcFirstVisibleRow();
}

void CKtvPEditModel::ChangeRuns(const std::vector<int>& offsets, int nLength, std::string_view with, int nWithLength)
{
    if (offsets.empty())
        return;
    // The notice carries the replacement only when with holds exactly nWithLength bytes; otherwise
    // it carries an empty text.
    const bool same = static_cast<int>(with.size()) == nWithLength;
    UpdateOutlineOnRuns(offsets, nLength, nWithLength);
    // The view keeps its row number, and its offset becomes that row's start in the changed text.
    const int firstVisibleRow = m_text.RowOfOffset(m_nFirstVisibleOffset);
    m_text.ReplaceRuns(offsets, nLength, with, nWithLength);
    m_nFirstVisibleOffset = m_text.RowStart(firstVisibleRow);
    RecalcFirstVisibleRow();
    const int first = offsets.front();
    // The end of the last run in the new text. With offsets {10, 30}, nLength 3 and nWithLength 5,
    // this is 30 + 2 + 5 = 37, so 10..37 is outlined again.
    const int last = offsets.back() + static_cast<int>(offsets.size() - 1) * (nWithLength - nLength) + nWithLength;
    UpdateOutlining(first, last - first);
    // Rows only grow when the replacement is longer. Each row is measured once, at the run's
    // shifted offset: with the numbers above, the second run sits at 32.
    if (nWithLength > nLength) {
        for (int row = -1, i = 0; i < static_cast<int>(offsets.size()); ++i) {
            const int at = offsets[static_cast<size_t>(i)] + i * (nWithLength - nLength);
            if (m_text.RowOfOffset(at) != row)
                NoteRowLength(row = m_text.RowOfOffset(at));
        }
    }
    OnTextChanged(first, CString(same ? with.data() : "", same ? nWithLength : 0), TRUE);
}

void CKtvPEditModel::UndoReplaceRecord(const CKtvPUndoReplaceData& data, BOOL bUndo)
{
    const int found = data.m_nFoundLength;
    const int replace = static_cast<int>(data.m_strReplace.size());
    if (!bUndo) {
        ChangeRuns(data.m_offsets, found, data.m_strReplace, replace);
        return;
    }
    // Recorded offsets are those of the text before the replacement, so each is shifted by the
    // growth of the runs before it. With {10, 30}, found 3 and replace 5, the 5-byte runs at {10,
    // 32} go back to the found text.
    std::vector<int> now(data.m_offsets.size());
    for (size_t i = 0; i < now.size(); ++i)
        now[i] = data.m_offsets[i] + static_cast<int>(i) * (replace - found);
    ChangeRuns(now, replace, data.m_strFound, found);
}

// A colour-block delimiter near the change can recolour every row below;
// otherwise only the changed row (and the rows under a joined one) change.
void CKtvPEditModel::RedrawAfterEdit(int nOffset, BOOL bDelimiterWasNear, BOOL bRowsJoined)
{
    const int row = m_text.RowOfOffset(nOffset);
    if (bDelimiterWasNear || IsColorBlockDelimiterNear(nOffset))
        RedrawRows(0, -1);
    else
        RedrawRows(row, bRowsJoined ? std::max(row, GetVisibleRowCount()) : row);
}

void CKtvPEditModel::UpdateOutlineOnInsert(int, int) {}

void CKtvPEditModel::UpdateOutlineOnDelete(int, int) {}

void CKtvPEditModel::UpdateOutlineOnRuns(const std::vector<int>& offsets, int nLength, int nWithLength)
{
    // Each run is handled as a deletion, then an insertion at the same offset.
    for (size_t i = offsets.size(); i-- > 0;) {
        UpdateOutlineOnDelete(offsets[i], offsets[i] + nLength);
        UpdateOutlineOnInsert(offsets[i], offsets[i] + nWithLength);
    }
}

void CKtvPEditModel::UpdateOutlining(int, int) {}

// Tabs first, then spaces for the rest. Indent 4 with tab width 4 gives one tab; indent 6 gives a
// tab and two spaces; indent 2 gives two spaces.
CString CKtvPEditModel::IndentString() const
{
    if (m_nTabWidth <= 0)
        return CString(' ', m_nIndentSize);
    CString strIndent;
    if (m_nIndentSize / m_nTabWidth > 0)
        strIndent = CString('\t', m_nIndentSize / m_nTabWidth);
    if (m_nIndentSize % m_nTabWidth > 0)
        strIndent += CString(' ', m_nIndentSize % m_nTabWidth);
    return strIndent;
}

BOOL CKtvPEditModel::NormalizeInsertText(CString& strText)
{
    // CR LF and a lone CR both end a row. Rows are never cut to a length:
    // loaded and pasted text keeps its rows as they are.
    // Most text has no CR at all: a text of megabytes is not copied for nothing.
    const std::string_view view(strText.GetString(), static_cast<size_t>(strText.GetLength()));
    if (view.find('\r') != std::string_view::npos) {
        // CR LF is replaced before the lone CR; in the other order, CR LF would become two line
        // feeds. "a\r\nb\rc" becomes "a\nb\nc".
        strText.Replace("\r\n", "\n");
        strText.Replace('\r', '\n');
    }
    // Each tab becomes m_nTabWidth spaces whatever its column.
    if (!m_bKeepTabs && view.find('\t') != std::string_view::npos)
        strText.Replace("\t", CString(' ', m_nTabWidth));
    return TRUE;
}

// ---------------------------------------------------------------- inserting

BOOL CKtvPEditModel::InsertChar(UINT nChar, BOOL bRedraw)
{
    // The veto sees the character's encoded bytes at the caret.
    const CString strChar = ked::EncodeChar(nChar);
    if (!CanInsertText(strChar, m_nCaretOffset))
        return FALSE;
    // In overwrite mode Enter inserts nothing: the caret goes to the row's start and down one row.
    if (nChar == '\n') {
        if (GetOverwriteMode()) {
            MoveHome(bRedraw);
            return MoveDown(TRUE, bRedraw);
        }
        return InsertNewLine(bRedraw, FALSE, -1, TRUE);
    }
    // No row is ever broken to a length: a line break the user did not type
    // would change the script (inside a name or a string it changes what runs).
    const int offset = m_nCaretOffset;
    // Overwriting takes the character at the caret, except at the text's end or before a line
    // feed, where the character is inserted.
    const bool replaces = GetOverwriteMode() && offset < m_text.GetLength() && m_text.GetAt(offset) != '\n';
    // Recorded before the change, with bInsert FALSE when a character is overwritten.
    AddUndoCharAction(nChar, KTVP_UNDO_INSERT, offset, replaces ? FALSE : TRUE);
    // Checked before the change, so a delimiter the edit removes still widens the redraw.
    const BOOL bDelimiterWasNear = IsColorBlockDelimiterNear(offset);
    if (replaces)
        ChangeDelete(offset, m_text.NextChar(offset));
    ChangeInsert(offset, strChar, TRUE);
    OnTextChanged(offset, strChar, TRUE);
    UpdateScrollBars();
    if (bRedraw)
        RedrawAfterEdit(offset, bDelimiterWasNear, FALSE);
    // The caret steps over the new character after the redraw.
    MoveRight(bRedraw);
    return TRUE;
}

BOOL CKtvPEditModel::InsertText(const CString& strInsert, int nOffset, BOOL bRedraw, BOOL bClearUndo,
                                BOOL bMoveMarkers, BOOL bGroup, BOOL bNoLineBreak)
{
    const int offset = nOffset < 0 ? m_nCaretOffset : std::min(nOffset, m_text.GetLength());
    CString strText(strInsert);
    if (!NormalizeInsertText(strText))
        return FALSE;
    // The two tests use the caret, not offset, and each can put its own line feed first. Say the
    // maximum is 2048, the row starts at 0 and the caret is at 2040: inserting 10 bytes reaches
    // 2050, so the text gets a leading line feed.
    if (!bNoLineBreak && !strText.IsEmpty()) {
        const int caret = m_nCaretOffset;
        const int rowStart = GetRowStartOffset(caret);
        const int lastChar = m_text.GetLength() - 1;
        const bool betweenLineFeeds = m_text.GetAt(caret) == '\n' && caret > 0 && m_text.GetAt(caret - 1) == '\n';
        if (caret + strText.GetLength() - rowStart >= m_nMaxLineLength && caret > 0 && caret != rowStart &&
            caret < lastChar && !betweenLineFeeds) {
            OnFailedOperation(KTVP_NOTICE_LINE_BREAK);
            strText.Insert(0, '\n');
        }
        if (caret >= lastChar && caret != rowStart) {
            OnFailedOperation(KTVP_NOTICE_LINE_BREAK);
            strText.Insert(0, '\n');
        }
    }
    // The veto sees the text after normalization and any added line feed, exactly as it goes into
    // the buffer.
    if (!CanInsertText(strText, offset))
        return FALSE;
    ChangeInsert(offset, strText, bMoveMarkers);
    // With bClearUndo the history is emptied instead of recorded, and only a non-empty text marks
    // the control modified.
    if (bClearUndo) {
        ClearUndoList();
        if (!strText.IsEmpty())
            m_bModified = TRUE;
    } else {
        AddUndoTextAction(strText, KTVP_UNDO_INSERT, offset, TRUE, bGroup);
    }
    UpdateScrollBars();
    SetCaret(offset + strText.GetLength(), TRUE, bRedraw);
    if (bRedraw)
        RedrawRows(0, -1);
    OnTextChanged(offset, strText, TRUE);
    return TRUE;
}

// Only spaces and tabs count as indentation here, not m_strBlanks, and the scan stops at nLimit.
CString CKtvPEditModel::RowIndentPrefix(int nRowStart, int nLimit) const
{
    int end = nRowStart;
    while (end < nLimit && (m_text.GetAt(end) == ' ' || m_text.GetAt(end) == '\t'))
        ++end;
    return m_text.Mid(nRowStart, end - nRowStart);
}

BOOL CKtvPEditModel::InsertNewLine(BOOL bRedraw, BOOL bGroup, int nOffset, BOOL bMoveCaret)
{
    if (nOffset < 0)
        nOffset = m_nCaretOffset;
    if (!DoInsertNewLine(bGroup, nOffset, bMoveCaret))
        return FALSE;
    UpdateScrollBars();
    m_bModified = TRUE;
    if (bRedraw)
        RedrawRows(0, -1);
    return TRUE;
}

BOOL CKtvPEditModel::DoInsertNewLine(BOOL bGroup, int nOffset, BOOL bMoveCaret)
{
    // An offset outside the text is held to its ends.
    nOffset = std::clamp(nOffset, 0, m_text.GetLength());
    CString strText("\n");
    // Only the blanks before the break point are copied. Breaking "    foo" before 'f' inserts "\n
    // "; breaking after two of the spaces inserts "\n  ".
    if (m_bAutoIndent && CanIndentNewLineAt(nOffset))
        strText += RowIndentPrefix(GetRowStartOffset(nOffset), nOffset);
    if (!CanInsertText(strText, nOffset))
        return FALSE;
    AddUndoTextAction(strText, KTVP_UNDO_INSERT, nOffset, TRUE, bGroup);
    ChangeInsert(nOffset, strText, TRUE);
    OnTextChanged(nOffset, strText, TRUE);
    if (bMoveCaret) {
        SetCaret(nOffset + strText.GetLength(), TRUE, FALSE);
        if (!m_bAutoIndent)
            MoveHome(FALSE);
        // Vertical moves then start from the column the new row's caret stands in.
        m_nRememberedColumn = m_nCurrentColumn;
    }
    return TRUE;
}

BOOL CKtvPEditModel::InsertTab(BOOL bRedraw)
{
    // In overwrite mode Tab moves the caret m_nIndentSize columns right and inserts nothing.
    if (GetOverwriteMode()) {
        SetCaret(GetOffsetOfColumn(GetColumnOfOffset(m_nCaretOffset) + m_nIndentSize, m_nCaretOffset), TRUE, bRedraw);
        return TRUE;
    }
    // A full indent size is inserted whatever the caret's column, not just up to the next stop.
    const CString strIndent = m_bKeepTabs ? IndentString() : CString(' ', m_nIndentSize);
    const int offset = m_nCaretOffset;
    if (!CanInsertText(strIndent, offset))
        return FALSE;
    AddUndoTextAction(strIndent, KTVP_UNDO_INSERT, offset, TRUE, FALSE);
    ChangeInsert(offset, strIndent, TRUE);
    OnTextChanged(offset, strIndent, TRUE);
    UpdateScrollBars();
    SetCaret(offset + strIndent.GetLength(), TRUE, bRedraw);
    m_nRememberedColumn = m_nCurrentColumn;
    if (bRedraw)
        RedrawRows(m_nCurrentRow, m_nCurrentRow);
    return TRUE;
}

// ---------------------------------------------------------------- deleting

BOOL CKtvPEditModel::DeleteChar(BOOL bRedraw, BOOL bGroup)
{
    // A selection is deleted instead of a character.
    if (m_nSelStart >= 0) {
        DeleteSelectedText(bRedraw, FALSE, FALSE);
        m_nRememberedColumn = m_nCurrentColumn;
        return TRUE;
    }
    const int offset = m_nCaretOffset;
    if (offset >= m_text.GetLength()) {
        OnFailedOperation(KTVP_FAIL_DELETE_AT_END);
        return FALSE;
    }
    // Deleting a line feed joins the row with the next one, so the scroll range and the rows below
    // change.
    const bool joinsRows = m_text.GetAt(offset) == '\n';
    // NextChar takes the whole UTF-8 sequence, so no partial character is left.
    const int end = m_text.NextChar(offset);
    const CString strChar = m_text.Mid(offset, end - offset);
    if (!CanDeleteText(offset, strChar))
        return FALSE;
    AddUndoTextAction(strChar, KTVP_UNDO_DELETE, offset, TRUE, bGroup);
    const BOOL bDelimiterWasNear = IsColorBlockDelimiterNear(offset);
    ChangeDelete(offset, end);
    OnTextChanged(offset, strChar, FALSE);
    if (joinsRows)
        UpdateScrollBars();
    if (bRedraw)
        RedrawAfterEdit(offset, bDelimiterWasNear, joinsRows);
    // The caret stays at the deletion point without scrolling.
    SetCaret(offset, FALSE, FALSE);
    m_nRememberedColumn = m_nCurrentColumn;
    return TRUE;
}

BOOL CKtvPEditModel::DeleteText(int nStart, int nEnd, BOOL bRedraw)
{
    // The ends are ordered and held to the text. DeleteText(50, 20) on a 30-byte text removes
    // 20..30. An empty range records nothing and returns FALSE.
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    nStart = std::clamp(nStart, 0, m_text.GetLength());
    nEnd = std::clamp(nEnd, 0, m_text.GetLength());
    if (nStart == nEnd)
        return FALSE;
    const CString strRemoved = m_text.Mid(nStart, nEnd - nStart);
    if (!CanDeleteText(nStart, strRemoved))
        return FALSE;
    AddUndoTextAction(strRemoved, KTVP_UNDO_DELETE, nStart, TRUE, FALSE);
    ChangeDelete(nStart, nEnd);
    OnTextChanged(nStart, strRemoved, FALSE);
    if (bRedraw)
        RedrawRows(0, -1);
    SetCaret(nStart, TRUE, bRedraw);
    UpdateScrollBars();
    return TRUE;
}

BOOL CKtvPEditModel::DeleteSelectedText(BOOL bRedraw, BOOL bCopyToClipboard, BOOL bGroup)
{
    if (m_nSelStart < 0) {
        OnFailedOperation(KTVP_FAIL_NO_SELECTION);
        return FALSE;
    }
    const int low = std::clamp(std::min(m_nSelStart, m_nSelEnd), 0, m_text.GetLength());
    const int high = std::clamp(std::max(m_nSelStart, m_nSelEnd), 0, m_text.GetLength());
    const CString strRemoved = m_text.Mid(low, high - low);
    if (!CanDeleteText(low, strRemoved))
        return FALSE;
    // The copy is made before any change, so a failed copy leaves the text and the history as they
    // were.
    if (bCopyToClipboard && !CopyTextToClipboard(strRemoved, strRemoved.GetLength())) {
        OnFailedOperation(KTVP_FAIL_CUT_COPY);
        return FALSE;
    }
    AddUndoTextAction(strRemoved, KTVP_UNDO_DELETE, low, TRUE, bGroup);
    ChangeDelete(low, high);
    OnTextChanged(low, strRemoved, FALSE);
    // The selection is dropped before the caret moves, so SetCaret sees no selection.
    m_nSelStart = m_nSelEnd = -1;
    UpdateScrollBars();
    if (bRedraw && high > low)
        RedrawRows(0, -1);
    SetCaret(low, TRUE, bRedraw);
    return TRUE;
}

// ---------------------------------------------------------------- indentation

BOOL CKtvPEditModel::CanIndentSelection(BOOL bIndent)
{
    // Needs a non-empty selection and is refused in block mode.
    if (m_bBlockMode || m_nSelStart < 0 || m_nSelStart == m_nSelEnd)
        return FALSE;
    const int low = std::min(m_nSelStart, m_nSelEnd);
    const int high = std::max(m_nSelStart, m_nSelEnd);
    if (low < 0 || low >= m_text.GetLength())
        return FALSE;
    // Indenting needs the selection to hold a line feed or reach the text's end.
    const bool hasLineFeed = m_text.CountChar(low, high, '\n') > 0;
    const bool reachesEnd = high >= m_text.GetLength();
    if (bIndent)
        return hasLineFeed || reachesEnd;
    if (!hasLineFeed && !reachesEnd)
        return FALSE;
    // A selection ending exactly at a row start does not include that row.
    const int lastRow = m_text.RowOfOffset(high > low && high == m_text.RowStartOfOffset(high) ? high - 1 : high);
    for (int row = m_text.RowOfOffset(low); row <= lastRow; ++row) {
        // Unindenting needs at least one selected row that starts with one of m_strIndentChars.
        if (m_strIndentChars.Find(m_text.GetAt(m_text.RowStart(row))) >= 0 && m_text.RowStart(row) < m_text.GetLength())
            return TRUE;
    }
    return FALSE;
}

BOOL CKtvPEditModel::IndentSelection(BOOL bIndent)
{
    if (!CanIndentSelection(bIndent)) {
        OnFailedOperation(KTVP_FAIL_INDENT);
        return FALSE;
    }
    auto* pData = new CKtvPUndoLinesData;
    int low = std::min(m_nSelStart, m_nSelEnd);
    int high = std::max(m_nSelStart, m_nSelEnd);
    // Selecting rows 2 to 4 through the line feed that ends row 4 ends at row 5's start, so high
    // steps back into row 4.
    if (high > low && high == m_text.RowStartOfOffset(high))
        --high;  // a selection ending at a row start leaves that row alone
    if (!IndentRows(low, high, bIndent, m_bBlockMode, TRUE, pData, FALSE)) {
        delete pData;
        OnFailedOperation(KTVP_FAIL_INDENT);
        return FALSE;
    }
    // The record keeps the selection as it was, with its end pulled back from a row start in the
    // same way.
    pData->m_nStart = m_nSelStart;
    pData->m_nEnd = m_nSelEnd;
    if (pData->m_nEnd > 0 && pData->m_nEnd == m_text.RowStartOfOffset(pData->m_nEnd))
        --pData->m_nEnd;
    pData->m_bDirection = bIndent;
    SetUndoActionReason(bIndent ? KTVP_REASON_INDENT : KTVP_REASON_UNINDENT);
    // TRUE hands pData to the undo list.
    AddUndoCustomAction(pData, KTVP_UNDO_CUSTOM, TRUE);
    return TRUE;
}

int CKtvPEditModel::FirstNonBlankOfRow(int nRow) const
{
    // The search stops at the row's own end, so an empty row never pushes
    // its indentation onto the next one.
    const int rowStart = m_text.RowStart(nRow);
    return rowStart + RowIndentPrefix(rowStart, m_text.RowLimit(nRow)).GetLength();
}

int CKtvPEditModel::IndentRow(int nRow, const CString& strIndent)
{
    // The indent goes after the row's existing blanks, at its first non-blank.
    const int at = FirstNonBlankOfRow(nRow);
    CanInsertText(strIndent, at);  // asked, but an indent is not refused
    // FALSE: the text gains no line feed, so markers stay.
    ChangeInsert(at, strIndent, FALSE);
    OnTextChanged(at, strIndent, TRUE);
    // The position within the row lets a replay find the same spot.
    return at - m_text.RowStart(nRow);
}

int CKtvPEditModel::UnindentRow(int nRow, CString& strRemoved)
{
    const int rowStart = m_text.RowStart(nRow);
    const int firstNonBlank = FirstNonBlankOfRow(nRow);
    int removeFrom = firstNonBlank;
    if (!m_bKeepTabs) {
        // Without tabs, up to m_nIndentSize blank bytes before the first non-blank go: 6 blanks
        // and indent 4 leave 2.
        removeFrom = firstNonBlank - std::min(m_nIndentSize, firstNonBlank - rowStart);
    } else {
        // Right to left, a tab counting the columns it spans; a tab that
        // would overshoot the indent size stays.
        int budget = m_nIndentSize;
        while (budget > 0 && removeFrom > rowStart) {
            const bool isTab = m_text.GetAt(removeFrom - 1) == '\t';
            // A tab's cost is the columns between its two sides. Say the indent is 4 and the row
            // has a tab spanning 4 columns, then two spaces: both spaces go, leaving a budget of
            // 2, and the tab stays.
            const int cost = isTab ? GetColumnOfOffset(removeFrom) - GetColumnOfOffset(removeFrom - 1) : 1;
            if (cost > budget)
                break;
            budget -= cost;
            --removeFrom;
        }
    }
    strRemoved = m_text.Mid(removeFrom, firstNonBlank - removeFrom);
    if (!strRemoved.IsEmpty()) {
        // As in IndentRow, the veto is asked and its answer not used.
        CanDeleteText(removeFrom, strRemoved);
        ChangeDelete(removeFrom, firstNonBlank);
        OnTextChanged(removeFrom, strRemoved, FALSE);
    }
    // The returned position is where the removed string began, so a replay can put it back there.
    return removeFrom - rowStart;
}

void CKtvPEditModel::SelectWholeRows(int nFirstRow, int nLastRow, BOOL bBackwards)
{
    const int start = m_text.RowStart(nFirstRow);
    // The selection reaches past the last row's line feed, held to the text's length.
    const int end = std::min(m_text.RowLimit(nLastRow) + 1, m_text.GetLength());
    // A backwards selection keeps its anchor at the end, as before.
    m_nSelStart = bBackwards ? end : start;
    m_nSelEnd = bBackwards ? start : end;
}

BOOL CKtvPEditModel::IndentRows(int nStart, int nEnd, BOOL bIndent, BOOL bBlock, BOOL bSelect,
                                CKtvPUndoLinesData* pData, BOOL bReplay)
{
    // Column blocks are not indented row by row: block mode fails.
    if (bBlock)
        return FALSE;
    const int firstRow = m_text.RowOfOffset(std::min(nStart, nEnd));
    const int lastRow = m_text.RowOfOffset(std::max(nStart, nEnd));
    // The direction is read from the selection before the rows change.
    const BOOL bRanBackwards = m_nSelStart > m_nSelEnd;
    for (int row = firstRow; row <= lastRow; ++row) {
        const INT_PTR index = row - firstRow;
        CString strChange;
        int position = 0;
        if (bIndent) {
            // A replay reuses the recorded strings, so it inserts the same bytes even if the
            // indent settings have changed.
            const bool stored = bReplay && pData != nullptr && index < pData->m_arrStrings.GetSize();
            strChange = stored ? pData->m_arrStrings[index] : IndentString();
            position = IndentRow(row, strChange);
        } else {
            position = UnindentRow(row, strChange);
        }
        // Only the first run records; a replay leaves the record as it is.
        if (pData != nullptr && !bReplay)
            pData->AddLine(row, position, strChange);
    }
    if (bSelect)
        SelectWholeRows(firstRow, lastRow, bRanBackwards);
    UpdateScrollBars();
    if (firstRow < m_nFirstVisibleRow) {
        // When the first changed row lies above the view, the view is scrolled with that row as
        // the position and everything is redrawn.
        ScrollText(1, 4, firstRow);
        RedrawRows(0, -1);
    } else {
        RedrawRows(firstRow, std::max(firstRow, GetVisibleRowCount()));
    }
    if (bSelect)
        SetCaret(m_nSelEnd, TRUE, TRUE);
    return TRUE;
}

void CKtvPEditModel::UndoIndentRecord(CKtvPUndoLinesData& data, BOOL bUndo)
{
    // Text is removed when undoing an indent or redoing an unindent, and inserted in the other two
    // cases.
    const bool removes = (data.m_bDirection != FALSE) == (bUndo != FALSE);
    // Rows and positions are used only when all three arrays have the same size.
    const bool hasPlaces = data.m_arrRows.GetSize() == data.m_arrStrings.GetSize() &&
                           data.m_arrPositions.GetSize() == data.m_arrStrings.GetSize();
    const int firstRow = m_text.RowOfOffset(std::min(data.m_nStart, data.m_nEnd));
    for (INT_PTR i = 0; i < data.m_arrStrings.GetSize(); ++i) {
        const CString& strText = data.m_arrStrings[i];
        if (strText.IsEmpty())
            continue;
        const int row = hasPlaces ? data.m_arrRows[i] : firstRow + static_cast<int>(i);
        const int rowStart = m_text.RowStart(row);
        if (rowStart < 0)
            continue;
        int offset = rowStart;
        if (hasPlaces) {
            offset += data.m_arrPositions[i];
        } else {
            // Strings recorded without places sit at the first non-blank:
            // removed blanks before it, marks at it.
            offset += RowIndentPrefix(rowStart, m_text.RowLimit(row)).GetLength();
            // Without places, blanks-only strings that are being removed start that many bytes
            // before the first non-blank. For row "    x" with "    " recorded, they start at the
            // row's start.
            if (removes && ked::IsIndentationOnly(strText, m_strIndentChars))
                offset -= strText.GetLength();
        }
        // An offset outside the row or the text is skipped rather than applied.
        if (offset < rowStart || offset > m_text.GetLength())
            continue;
        if (removes) {
            // Only what was recorded is taken out; a mismatch means the text is
            // not the one the record was made on, and it is left alone.
            if (m_text.Mid(offset, strText.GetLength()) != strText)
                continue;
            ChangeDelete(offset, offset + strText.GetLength());
            OnTextChanged(offset, strText, FALSE);
        } else {
            ChangeInsert(offset, strText, FALSE);
            OnTextChanged(offset, strText, TRUE);
        }
    }
}
