// Copy, cut, paste and clear of the edit control's model, and column-block
// insertion, over the clipboard access its window provides.
#include <algorithm>
#include <cstring>

#include "editctrl/KtvPEditModel.h"

// A null text gives an empty string, and a negative length measures up to the first NUL. With
// bCrLf, "a\nb" of length 3 comes back as "a\r\nb".
CString CKtvPEditModel::MakeClipboardText(LPCTSTR lpszText, int nLength, BOOL bCrLf)
{
    if (lpszText == nullptr)
        return CString();
    if (nLength < 0)
        nLength = static_cast<int>(std::strlen(lpszText));
    CString strText(lpszText, nLength);
    if (bCrLf)
        strText.Replace("\n", "\r\n");
    return strText;
}

// Fails in the model. Cut therefore reaches KTVP_FAIL_CUT_COPY inside DeleteSelectedText and
// removes nothing unless the window overrides this.
BOOL CKtvPEditModel::CopyTextToClipboard(LPCTSTR, int)
{
    return FALSE;
}

BOOL CKtvPEditModel::GetClipboardText(CString&, BOOL&)
{
    return FALSE;
}

// Being FALSE here makes CanPaste FALSE in the model as well.
BOOL CKtvPEditModel::IsClipboardTextAvailable()
{
    return FALSE;
}

BOOL CKtvPEditModel::CanCopy()
{
    // With m_bCopyWholeTextWithoutSelection this is TRUE even with no selection, but Copy still
    // needs an anchor.
    return m_bCopyWholeTextWithoutSelection || (m_nSelStart >= 0 && m_nSelEnd >= 0 && m_nSelStart != m_nSelEnd);
}

BOOL CKtvPEditModel::CanCut()
{
    return m_nSelStart >= 0 && m_nSelEnd >= 0 && m_nSelStart != m_nSelEnd && !m_bReadOnly;
}

BOOL CKtvPEditModel::CanPaste()
{
    return !m_bReadOnly && IsClipboardTextAvailable();
}

BOOL CKtvPEditModel::Copy()
{
    if (!CanCopy() || m_nSelStart < 0) {
        OnFailedOperation(KTVP_FAIL_COPY);
        return FALSE;
    }
    // GetTextRange orders the ends, so a selection made backwards copies the same text.
    const CString strSelected = GetTextRange(m_nSelStart, m_nSelEnd);
    return CopyTextToClipboard(strSelected, strSelected.GetLength());
}

BOOL CKtvPEditModel::Cut()
{
    if (!CanCut()) {
        OnFailedOperation(KTVP_FAIL_COPY);
        return FALSE;
    }
    // The reason is set before the deletion, whose undo record is added inside DeleteSelectedText.
    SetUndoActionReason(KTVP_REASON_CUT);
    return DeleteSelectedText(TRUE, TRUE, FALSE);
}

BOOL CKtvPEditModel::Clear()
{
    // With no selection, DeleteSelectedText reports KTVP_FAIL_NO_SELECTION and nothing changes.
    SetUndoActionReason(KTVP_REASON_DELETE);
    return DeleteSelectedText(TRUE, FALSE, FALSE);
}

BOOL CKtvPEditModel::Paste(int nOffset)
{
    if (m_bReadOnly) {
        OnFailedOperation(KTVP_FAIL_PASTE_READ_ONLY);
        return FALSE;
    }
    CString strText;
    BOOL bBlock = FALSE;
    if (!GetClipboardText(strText, bBlock)) {
        OnFailedOperation(KTVP_FAIL_PASTE_EMPTY);
        return FALSE;
    }
    // The replaced text comes back with the same Undo that removes the paste.
    if (m_nSelStart >= 0) {
        // A target offset past the removed range slides back by its length. With selection 5..9,
        // offset 12 becomes 8 and offset 7 becomes 5. Offset 3 and -1 (the caret) stay as they
        // are.
        const int low = std::min(m_nSelStart, m_nSelEnd);
        const int high = std::max(m_nSelStart, m_nSelEnd);
        if (DeleteSelectedText(FALSE, FALSE, TRUE) && nOffset > low)
            nOffset = nOffset >= high ? nOffset - (high - low) : low;
    }
    SetUndoActionReason(KTVP_REASON_PASTE);
    // A column block goes in row by row. Plain text goes in with bNoLineBreak TRUE, so no line
    // feed is put before it.
    const BOOL inserted = bBlock ? InsertTextAsBlock(strText, nOffset, TRUE, FALSE, TRUE, FALSE)
                                 : InsertText(strText, nOffset, TRUE, FALSE, TRUE, FALSE, TRUE);
    // Set whatever the insertion returned.
    m_bModified = TRUE;
    return inserted;
}

BOOL CKtvPEditModel::InsertTextAsBlock(const CString& strInsert, int nOffset, BOOL bRedraw, BOOL bClearUndo,
                                       BOOL bMoveMarkers, BOOL bGroup)
{
    // A negative offset means the caret; an offset past the end is held to the text's length.
    const int offset = nOffset < 0 ? m_nCaretOffset : std::min(nOffset, m_text.GetLength());
    const int row = m_text.RowOfOffset(offset);
    // A row holding fewer than two bytes takes the text as ordinary insertion.
    if (m_text.RowLimit(row) - m_text.RowStart(row) < 2)
        return InsertText(strInsert, offset, bRedraw, bClearUndo, bMoveMarkers, bGroup, TRUE);

    CString strBlock(strInsert);
    // With CR removed, CR LF separates lines just as LF does.
    strBlock.Remove('\r');
    // Every line of the block goes in at this character column of its own row.
    const int column = GetColumnOfOffset(offset);
    int targetRow = row;
    int lastRowOffset = -1;  // where the next line goes once the rows have run out
    bool recordedAny = false;
    // The loop runs while start equals the length too. A text ending in LF therefore has a last
    // empty line, which inserts nothing but still moves on a row.
    for (int start = 0; start <= strBlock.GetLength();) {
        int end = strBlock.Find('\n', start);
        if (end < 0)
            end = strBlock.GetLength();
        const CString strLine = strBlock.Mid(start, end - start);
        int at = lastRowOffset >= 0 ? lastRowOffset : GetOffsetOfColumn(column, m_text.RowStart(targetRow));
        // Empty or vetoed lines insert nothing, yet the target still moves to the next row.
        if (!strLine.IsEmpty() && CanInsertText(strLine, at)) {
            ChangeInsert(at, strLine, bMoveMarkers);
            // Every line is recorded, chained into one step: a block that
            // left no trace would shift every older action off its text.
            if (!bClearUndo && AddUndoTextAction(strLine, KTVP_UNDO_INSERT, at, TRUE, TRUE))
                recordedAny = true;
            OnTextChanged(at, strLine, TRUE);
            // Advanced past the inserted line so that, once the rows run out, the next line is
            // placed right after it.
            at += strLine.GetLength();
        }
        // Lines beyond the last row follow each other in the last row.
        if (targetRow + 1 < m_text.GetRowCount())
            ++targetRow;
        else
            lastRowOffset = at;
        start = end + 1;
    }
    if (bClearUndo)
        ClearUndoList();
    else if (recordedAny)
        m_undo.SetLastGroup(bGroup);
    m_bModified = TRUE;
    UpdateScrollBars();
    if (bRedraw)
        RedrawRows(0, -1);
    return TRUE;
}
