/*
 * Adds console rules on top of the SQL editor. Keys and characters reach this class's own handlers
 * first; these keep input on the last row after the prompt, and pass everything else to the SQL
 * editor with the current message recorded. Enter breaks the row, and EndCommandLine then either
 * sends the notify message for a finished statement or prints the continuation prompt. Pasting
 * goes through the same row-ending path but never runs anything. Finished rows go into a fixed set
 * of history slots used as a ring, which Up and Down walk through HistoryEntry, while the owner's
 * output goes in at the console's end through AppendText.
 */
#include "sqleditor/CustomerCommandEditCtrl.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/mfc/CWinApp.h"
#include "platform/win32/kernel/GlobalMemory.h"

namespace {

// The length of the text without the spaces and tabs that end it.
int ConsoleTrimmedLength(const CString& strText)
{
    // Counts back over trailing blanks: "ab \t" gives 2, and "   " gives 0.
    int nLength = strText.GetLength();
    while (nLength > 0 && (strText[nLength - 1] == ' ' || strText[nLength - 1] == '\t'))
        --nLength;
    return nLength;
}

} // namespace

CCustomerCommandEditCtrl::CCustomerCommandEditCtrl() = default;

CCustomerCommandEditCtrl::~CCustomerCommandEditCtrl()
{
    m_arrHistory.RemoveAll();
}

LRESULT CCustomerCommandEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN: {
        // The SQL editor's handler replays the recorded message to its base, so the record must
        // describe this key until OnKeyDown returns; the scope's end puts back whatever was
        // recorded before.
        const CurrentMessage current(*this, message, wParam, lParam);
        // Calls this class's OnKeyDown directly, so the console rules run before the SQL editor
        // sees the key.
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    case WM_CHAR: {
        UINT nChar = static_cast<UINT>(wParam);
        // Only a character that TakeTypedChar accepts goes on; OnChar records the WM_CHAR itself
        // just before the SQL editor's handling.
        if (TakeTypedChar(nChar))
            OnChar(nChar, LOWORD(lParam), HIWORD(lParam));
        // Neither keys nor characters reach the SQL editor's WindowProc; any base handling happens
        // inside the handlers.
        return 0;
    }
    default: return CCustomerEditCtrl::WindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------- positions

BOOL CCustomerCommandEditCtrl::IsCaretOnLastRow() const
{
    // The last row's index equals the number of line feeds: "a\nb" has one, so row 1 is the last.
    return m_text.RowOfOffset(m_nCaretOffset) == GetLineFeedCount();
}

int CCustomerCommandEditCtrl::CaretColumn() const
{
    // A row starting at offset 40 with the caret at 46 gives column 6.
    return m_nCaretOffset - m_text.RowStartOfOffset(m_nCaretOffset);
}

BOOL CCustomerCommandEditCtrl::IsCaretInPrompt() const
{
    // With a 5-byte prompt, columns 0 to 4 are in the prompt and column 5 is the first input
    // position; the test is the same on every row.
    return CaretColumn() < m_strPrompt.GetLength();
}

BOOL CCustomerCommandEditCtrl::IsWaitingForStatement() const
{
    const int nLastRowStart = m_text.RowStart(GetLineFeedCount());
    const int nMarker = static_cast<int>(std::strlen(SQLED_PLEASE_WAIT));
    // The length check keeps a last row shorter than the marker from being compared; only a row
    // that begins with the marker counts as waiting.
    return GetTextLength() - nLastRowStart >= nMarker && m_text.Mid(nLastRowStart, nMarker) == SQLED_PLEASE_WAIT;
}

// ---------------------------------------------------------------- input

void CCustomerCommandEditCtrl::MoveCaretIntoInput()
{
    const int nLastRowStart = m_text.RowStart(GetLineFeedCount());
    // In the last row's prompt the input starts right after it; from an
    // earlier row the caret goes to the input's end.
    const int nTarget = IsCaretOnLastRow() ? std::min(nLastRowStart + m_strPrompt.GetLength(), GetTextLength())
                                           : GetTextLength();
    if (HasSelection())
        RemoveSelection(FALSE, TRUE, TRUE);
    SetCaret(nTarget, TRUE, TRUE);
}

void CCustomerCommandEditCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // While a statement runs, every character is swallowed, Enter included.
    if (IsWaitingForStatement())
        return;
    if (nChar == '\r') {
        // An open completion list takes Enter itself.
        if (IsCaretOnLastRow() && !m_bIntelliSenseOpen)
            RunCommandLine();
        return;
    }
    // Text typed where no input goes is not lost: it goes into the input.
    if (!IsCaretOnLastRow() || IsCaretInPrompt()) {
        // Control characters and DEL typed off the input are dropped instead of pulling the caret
        // into it.
        if (nChar < 32 || nChar == 0x7F)
            return;
        MoveCaretIntoInput();
    }
    // The SQL editor's character handling, as the message reached it.
    const CurrentMessage current(*this, WM_CHAR, nChar, MAKELONG(nRepCnt, nFlags));
    CCustomerEditCtrl::OnChar(nChar, nRepCnt, nFlags);
}

void CCustomerCommandEditCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // While a statement runs only the caret and the selection may move.
    if (IsWaitingForStatement() && (nChar == VK_UP || nChar == VK_DOWN || nChar == VK_DELETE || nChar == VK_BACK ||
                                    nChar == VK_RETURN || nChar == VK_TAB))
        return;
    switch (nChar) {
    // Up and Down never reach the SQL editor, so they walk the history and never move between
    // rows.
    case VK_UP: HistoryBack(); return;
    case VK_DOWN: HistoryForward(); return;
    case VK_DELETE:
        if (!IsCaretOnLastRow() || IsCaretInPrompt())
            return;
        break;
    case VK_BACK:
        // Backspace also needs the caret past the prompt's end: with a 5-byte prompt, column 5 is
        // refused, since it would delete the prompt's last byte, and column 6 deletes one input
        // byte.
        if (!IsCaretOnLastRow() || IsCaretInPrompt() || CaretColumn() < m_strPrompt.GetLength() + 1)
            return;
        break;
    default: break;
    }
    // Ctrl+End reaches the input's end from any row.
    const bool bToEnd = nChar == VK_END && (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Off the last row every other key, arrows and Home included, is dropped.
    if (!IsCaretOnLastRow() && !bToEnd)
        return;
    // Runs the function-tip tracking and then the base editor, with the WM_KEYDOWN that WindowProc
    // recorded.
    CCustomerEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    // A selection never reaches into the prompt.
    if (HasSelection() && m_nSelStart != m_nSelEnd) {
        // The prompt's end is taken on the caret's row. Example: a row starting at 100 with a
        // 5-byte prompt gives 105, so a selection of 102..110 becomes 105..110.
        const int nPromptEnd = m_text.RowStartOfOffset(m_nCaretOffset) + m_strPrompt.GetLength();
        // The low end moves to the prompt's end; the caret goes with it
        // when it was that end.
        if (m_nSelStart < m_nSelEnd && m_nSelStart < nPromptEnd)
            SetSelection(std::min(nPromptEnd, m_nSelEnd), m_nSelEnd, TRUE, TRUE);
        else if (m_nSelEnd < m_nSelStart && m_nSelEnd < nPromptEnd)
            SetSelection(m_nSelStart, std::min(nPromptEnd, m_nSelStart), FALSE, TRUE);
    }
}

void CCustomerCommandEditCtrl::EndCommandLine(BOOL bMayRun)
{
    // Without a notify window nothing happens, not even the continuation prompt.
    if (m_hWndNotify == nullptr)
        return;
    const int nCaretRow = m_text.RowOfOffset(m_nCaretOffset);
    // This runs after the line break, so the finished row is the one above the caret; with the
    // caret on row 0 that row itself is taken.
    const int nRow = nCaretRow > 0 ? nCaretRow - 1 : nCaretRow;
    const int nRowStart = m_text.RowStart(nRow);
    const CString strRow = m_text.Mid(nRowStart, m_text.RowLimit(nRow) - nRowStart);
    const int nPrompt = m_strPrompt.GetLength();
    if (strRow.GetLength() > nPrompt)
        StoreHistory(strRow.Mid(nPrompt));
    CString strStatement = strRow.GetLength() > nPrompt ? strRow.Mid(nPrompt) : CString();
    strStatement.Trim();
    const bool bRowEnds =
        !strStatement.IsEmpty() && strStatement[strStatement.GetLength() - 1] == ';' && strStatement.Left(2) != "--";
    // Only for a blank row is the whole statement since the last "SQL> " checked, so a pasted
    // multi-row statement ending with ";" runs on an empty Enter.
    CString strCommand = strStatement.IsEmpty() ? GetCommandText() : CString();
    strCommand.Trim();
    const bool bPastedEnds =
        !strCommand.IsEmpty() && strCommand[strCommand.GetLength() - 1] == ';' && strCommand.Left(2) != "--";
    if (bMayRun && (bRowEnds || bPastedEnds)) {
        ::SendMessage(m_hWndNotify, m_nNotifyMsg, 0, reinterpret_cast<LPARAM>(SQLED_PLEASE_WAIT));
        return;
    }
    // Every path that does not run, including each one from a paste, ends with a continuation row
    // whose input is then cleared.
    AppendText(SQLED_CONTINUATION_PROMPT);
    ClearCurrentInput();
}

// ---------------------------------------------------------------- output

void CCustomerCommandEditCtrl::AppendText(LPCTSTR lpszText)
{
    // Null becomes empty, which the next check rejects.
    const CString strText(lpszText != nullptr ? lpszText : "");
    if (ConsoleTrimmedLength(strText) == 0)
        return;
    MoveToTextEnd(FALSE);
    // The insert point is where the console's trailing blanks begin: for text ending "SQL> "
    // (trimmed length 4) the output goes at offset 4, before the blank.
    InsertText(strText, ConsoleTrimmedLength(GetText()), TRUE, TRUE, TRUE, FALSE, TRUE);
}

int CCustomerCommandEditCtrl::AppendFormat(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    va_list sizing;
    // A vsnprintf pass consumes its va_list, so sizing uses a copy and the real pass uses the
    // original.
    va_copy(sizing, args);
    const int nLength = std::vsnprintf(nullptr, 0, lpszFormat, sizing);
    va_end(sizing);
    // A format error returns the negative result and prints nothing.
    if (nLength < 0) {
        va_end(args);
        return nLength;
    }
    // One extra byte for the terminating null that vsnprintf writes.
    std::vector<char> buffer(static_cast<size_t>(nLength) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), lpszFormat, args);
    va_end(args);
    AppendText(buffer.data());
    return nLength;
}

void CCustomerCommandEditCtrl::BeginOutput(BOOL bKeep)
{
    if (bKeep)
        return;
    // Removes everything from the start of the caret's row to the end of the text.
    SetSelection(m_text.RowStartOfOffset(m_nCaretOffset), GetTextLength(), FALSE, TRUE);
    ReplaceSelText("");
}

void CCustomerCommandEditCtrl::ClearCurrentInput()
{
    const CString strText = GetText();
    const int nPos = strText.ReverseFind('>');
    // Skips the '>' and the blank after it: in "SQL> sel" the '>' is at 3, so deletion starts at 5
    // and removes "sel". Without any '>' it starts at 1.
    const int nStart = nPos >= 0 ? nPos + 2 : 1;
    if (nStart < strText.GetLength())
        DeleteText(nStart, strText.GetLength(), FALSE);
}

CString CCustomerCommandEditCtrl::GetCommandText()
{
    const CString strText = GetText();
    int nFound = -1;
    for (int nFrom = 0;;) {
        // Each "\nSQL>" is found in turn and the last one wins; the search resumes 2 bytes past
        // each hit.
        const int n = strText.Find("\nSQL>", nFrom);
        if (n < 0)
            break;
        nFound = n;
        nFrom = n + 2;
    }
    // 6 skips "\nSQL> "; with no such row the text is taken to begin with "SQL> ", and 5 bytes are
    // skipped.
    const int nStart = nFound < 0 ? 5 : nFound + 6;
    if (nStart >= strText.GetLength())
        return CString();
    CString strCommand = strText.Mid(nStart);
    strCommand.Replace("\n   >", " ");
    // Example: "SQL> select *\n   > from t;" gives "select *\n   > from t;", then "select *  from
    // t;", then "select * from t;". One Replace pass halves longer runs of blanks rather than
    // collapsing them.
    strCommand.Replace("  ", " ");
    return strCommand;
}

// ---------------------------------------------------------------- history

void CCustomerCommandEditCtrl::StoreHistory(const CString& strEntry)
{
    const int nSlots = static_cast<int>(m_arrHistory.GetSize());
    // With no slots sized by the owner, no entry is kept.
    if (nSlots == 0)
        return;
    // Entries fill slots in order until all are used; after that each new one overwrites the
    // oldest at m_nHistoryNext. With 3 slots: a, b and c fill 0 to 2, then d overwrites slot 0 and
    // next becomes 1.
    if (m_nHistoryCount < nSlots) {
        m_arrHistory[m_nHistoryCount] = strEntry;
        ++m_nHistoryCount;
    } else {
        m_arrHistory[m_nHistoryNext] = strEntry;
        ++m_nHistoryNext;
    }
    // Wraps the ring; while slots are still filling, next stays 0.
    if (m_nHistoryNext >= m_nHistoryCount)
        m_nHistoryNext = 0;
    // The walk starts just past the newest entry.
    m_nHistoryPos = m_nHistoryCount;
}

CString CCustomerCommandEditCtrl::HistoryEntry(int nIndex) const
{
    const int nSlots = static_cast<int>(m_arrHistory.GetSize());
    // Once every slot is used, the oldest entry is the one written next.
    const int nOldest = m_nHistoryCount < nSlots ? 0 : m_nHistoryNext;
    // Continuing the example, the oldest is slot 1: index 0 gives b, 1 gives c and 2 gives d.
    // Callers check the slot count first, since % 0 is undefined.
    return m_arrHistory[(nOldest + nIndex) % nSlots];
}

void CCustomerCommandEditCtrl::HistoryBack()
{
    // Up shows the entry before the one shown, from newest to oldest in the
    // order they were stored; at the oldest it stays there.
    if (m_arrHistory.GetSize() == 0 || m_nHistoryCount == 0)
        return;
    // After a store the position equals the count, so the first Up shows the newest (count - 1);
    // further presses stop at 0.
    m_nHistoryPos = std::clamp(m_nHistoryPos - 1, 0, m_nHistoryCount - 1);
    ShowHistory(HistoryEntry(m_nHistoryPos));
}

void CCustomerCommandEditCtrl::HistoryForward()
{
    // Down shows the entry after the one shown; at the newest nothing changes.
    if (m_arrHistory.GetSize() == 0 || m_nHistoryPos + 1 >= m_nHistoryCount)
        return;
    ++m_nHistoryPos;
    ShowHistory(HistoryEntry(m_nHistoryPos));
}

void CCustomerCommandEditCtrl::ShowHistory(const CString& strEntry)
{
    const int nLastRowStart = m_text.RowStart(GetLineFeedCount());
    // Everything after the last row's prompt is replaced; a last row shorter than the prompt gets
    // the entry at the text's end.
    const int nStart = std::min(nLastRowStart + m_strPrompt.GetLength(), GetTextLength());
    if (nStart < GetTextLength())
        DeleteText(nStart, GetTextLength(), FALSE);
    InsertText(strEntry, nStart, TRUE, FALSE, TRUE, FALSE, TRUE);
}

// ---------------------------------------------------------------- clipboard

BOOL CCustomerCommandEditCtrl::Paste(int /*nOffset*/)
{
    // The offset argument is ignored: a paste goes only into the input, at the caret.
    if (!IsCaretOnLastRow() || IsCaretInPrompt() || IsWaitingForStatement())
        return FALSE;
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
    if (HasSelection())
        DeleteSelectedText(FALSE, FALSE, TRUE);
    SetUndoActionReason(KTVP_REASON_PASTE);
    if (bBlock) {
        InsertTextAsBlock(strText, -1, TRUE, FALSE, TRUE, FALSE);
    } else {
        // Line by line, each on a row of its own; nothing runs until Enter.
        int nFrom = 0;
        // Example: "a;\r\nb" inserts "a;", breaks the row, and EndCommandLine(FALSE) prints the
        // continuation prompt even though "a;" ends with ";"; then "b" stays as input.
        for (int nBreak = strText.Find('\n'); nBreak >= 0; nBreak = strText.Find('\n', nFrom)) {
            CString strLine = strText.Mid(nFrom, nBreak - nFrom);
            if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == '\r')
                strLine.Delete(strLine.GetLength() - 1);
            strLine = strLine.Left(ConsoleTrimmedLength(strLine));
            if (!strLine.IsEmpty())
                InsertText(strLine, -1, TRUE, FALSE, TRUE, FALSE, TRUE);
            InsertNewLine(TRUE);
            EndCommandLine(FALSE);
            nFrom = nBreak + 1;
        }
        CString strRest = strText.Mid(nFrom);
        strRest = strRest.Left(ConsoleTrimmedLength(strRest));
        if (!strRest.IsEmpty())
            InsertText(strRest, -1, TRUE, FALSE, TRUE, FALSE, TRUE);
    }
    m_bModified = TRUE;
    return TRUE;
}

void CCustomerCommandEditCtrl::PasteByChars()
{
    if (!::OpenClipboard(m_hWnd))
        return;
    // Only CF_TEXT is read, even when only CF_OEMTEXT was found; Windows converts between these
    // formats on request.
    if (IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT)) {
        CString strText;
        if (HANDLE hData = ::GetClipboardData(CF_TEXT)) {
            strText = static_cast<LPCTSTR>(::GlobalLock(hData));
            ::GlobalUnlock(hData);
        }
        ::CloseClipboard();
        // Each character as if typed; a row's end (LF, CR LF or a lone CR)
        // breaks the row without running it: Enter runs what was pasted.
        for (int i = 0; i < strText.GetLength(); ++i) {
            const auto ch = static_cast<unsigned char>(strText[i]);
            // A CR followed by LF is skipped, so CR LF breaks the row once.
            if (ch == '\r' && i + 1 < strText.GetLength() && strText[i + 1] == '\n')
                continue;
            if (ch == '\n' || ch == '\r') {
                // A row's end off the last row, or while a statement runs, is dropped.
                if (IsCaretOnLastRow() && !IsWaitingForStatement()) {
                    InsertNewLine(TRUE);
                    EndCommandLine(FALSE);
                }
                continue;
            }
            // Goes through WindowProc and OnChar like a typed key, so the console rules and
            // completion apply to each character; repeat count and flags are 0.
            SendMessage(WM_CHAR, ch, 0);
        }
        return;
    }
    ::CloseClipboard();
}

LRESULT CCustomerCommandEditCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CUT:
        // Cut happens only where input could be typed; elsewhere the message is swallowed.
        if (IsCaretOnLastRow() && !IsCaretInPrompt() && !IsWaitingForStatement())
            Cut();
        return 0;
    case WM_CLEAR: return 0;
    case WM_UNDO: return Undo();
    // WM_PASTE takes the character-by-character path, not the Paste override.
    case WM_PASTE: PasteByChars(); return 0;
    default: return CCustomerEditCtrl::DefWindowProc(message, wParam, lParam);
    }
}
