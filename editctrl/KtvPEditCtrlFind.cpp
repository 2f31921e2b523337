// The edit control's find, replace and replace-all, and its plain-text
// load and store.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editctrl/KtvPEditCtrl.h"
#include "editctrl/KtvPEditSearch.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/kernel/TextFileEncoding.h"

namespace ktvp_editctrl_find_detail {

// The undo reason of text a replacement puts in.
constexpr DWORD kReasonReplace = 1024;

// The line end of each row of a file, in order: CR LF, LF or a lone CR.
std::vector<std::string> FileLineEnds(std::string_view text)
{
    std::vector<std::string> ends;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ends.emplace_back("\r\n");
            ++i;
        } else if (text[i] == '\n' || text[i] == '\r') {
            ends.emplace_back(1, text[i]);
        }
    }
    return ends;
}

// The line end a file uses most; CR LF for a file without any, and where
// CR LF ties with another.
CString MostFrequentLineEnd(const std::vector<std::string>& ends)
{
    const auto crlf = std::count(ends.begin(), ends.end(), "\r\n");
    const auto lf = std::count(ends.begin(), ends.end(), "\n");
    const auto cr = std::count(ends.begin(), ends.end(), "\r");
    if (lf > crlf && lf >= cr)
        return "\n";
    if (cr > crlf && cr > lf)
        return "\r";
    return "\r\n";
}

}  // namespace ktvp_editctrl_find_detail

namespace kecf = ktvp_editctrl_find_detail;

BOOL CKtvPEditCtrl::SearchFromCaret(LPCTSTR lpszFind, BOOL bDown, BOOL bMatchCase, BOOL bWholeWord,
                                    int& nOffset) const
{
    nOffset = -1;
    if (lpszFind == nullptr || *lpszFind == '\0')
        return FALSE;
    const CKtvPEditSearch search(m_text.View(), lpszFind, CKtvPEditSearch::Options{bDown, bMatchCase, bWholeWord},
                                 m_strWordDelimiters);
    // A forward selection ending at the caret is the occurrence found last.
    const BOOL bSkipSelected = !bDown && HasSelection() && m_nSelStart < m_nSelEnd && m_nSelEnd == m_nCaretOffset;
    return search.FindFrom(m_nCaretOffset, bSkipSelected, nOffset);
}

BOOL CKtvPEditCtrl::SelectedOccurrence(LPCTSTR lpszFind, BOOL bMatchCase, BOOL bWholeWord, int& nOffset) const
{
    nOffset = -1;
    if (lpszFind == nullptr || *lpszFind == '\0' || !HasSelection())
        return FALSE;
    const int start = std::min(m_nSelStart, m_nSelEnd);
    const int end = std::max(m_nSelStart, m_nSelEnd);
    if (end - start != static_cast<int>(std::strlen(lpszFind)) || (start == m_nReplacedStart && end == m_nReplacedEnd))
        return FALSE;
    const CKtvPEditSearch search(m_text.View(), lpszFind, CKtvPEditSearch::Options{TRUE, bMatchCase, bWholeWord},
                                 m_strWordDelimiters);
    int found = -1;
    if (!search.FindFrom(start, FALSE, found) || found != start)
        return FALSE;
    nOffset = start;
    return TRUE;
}

BOOL CKtvPEditCtrl::FindText(LPCTSTR lpszFind, BOOL bDown, BOOL bMatchCase, BOOL bWholeWord)
{
    m_nReplacedStart = m_nReplacedEnd = -1;
    int offset = -1;
    if (!SearchFromCaret(lpszFind, bDown, bMatchCase, bWholeWord, offset))
        return FALSE;
    SetSelection(offset, offset + static_cast<int>(std::strlen(lpszFind)), FALSE, TRUE);
    return TRUE;
}

BOOL CKtvPEditCtrl::ReplaceAt(int nOffset, int nLength, const CString& strReplace, BOOL bRedraw, BOOL bGroupWithNext)
{
    SetSelection(nOffset, nOffset + nLength, FALSE, FALSE);
    // The occurrence and what replaces it undo as one step.
    const BOOL bInserts = !strReplace.IsEmpty();
    if (!DeleteSelectedText(bRedraw, FALSE, bInserts || bGroupWithNext))
        return FALSE;
    SetUndoActionReason(kecf::kReasonReplace);
    if (bInserts && !InsertText(strReplace, nOffset, bRedraw, FALSE, TRUE, bGroupWithNext, TRUE))
        return FALSE;
    return TRUE;
}

BOOL CKtvPEditCtrl::ReplaceText(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bDown, BOOL bMatchCase, BOOL bWholeWord)
{
    // The occurrence a find has selected is the one the user sees and means;
    // otherwise the next one from the caret.
    int offset = -1;
    if (lpszReplace == nullptr)
        return FALSE;
    if (!SelectedOccurrence(lpszFind, bMatchCase, bWholeWord, offset) &&
        !SearchFromCaret(lpszFind, bDown, bMatchCase, bWholeWord, offset))
        return FALSE;
    const CString strReplace(lpszReplace);
    if (!ReplaceAt(offset, static_cast<int>(std::strlen(lpszFind)), strReplace, TRUE, FALSE))
        return FALSE;
    if (!strReplace.IsEmpty())
        SetSelection(offset, offset + strReplace.GetLength(), FALSE, TRUE);
    m_nReplacedStart = offset;
    m_nReplacedEnd = offset + strReplace.GetLength();
    m_bModified = TRUE;
    return TRUE;
}

// One pass over the text as it was: occurrences inside replaced text are
// never searched, so a replacement holding the find text cannot repeat. The
// whole replace is one undo step.
int CKtvPEditCtrl::ReplaceAll(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bDown, BOOL bMatchCase, BOOL bWholeWord)
{
    if (lpszReplace == nullptr || lpszFind == nullptr || *lpszFind == '\0')
        return 0;
    const CKtvPEditSearch search(m_text.View(), lpszFind, CKtvPEditSearch::Options{bDown, bMatchCase, bWholeWord},
                                 m_strWordDelimiters);
    const std::vector<int> passOrder = search.FindAllFrom(m_nCaretOffset);
    if (passOrder.empty())
        return 0;
    std::vector<int> offsets = passOrder;
    std::sort(offsets.begin(), offsets.end());
    const CString strReplace(lpszReplace);
    const int findLength = search.GetLength();
    const std::string_view replace(strReplace.GetString(), static_cast<size_t>(strReplace.GetLength()));
    const bool keepsRows = std::strpbrk(lpszFind, "\r\n") == nullptr && replace.find_first_of("\r\n") == std::string_view::npos;
    int count = 0;
    if (keepsRows) {
        count = ReplaceRunsKeepingRows(offsets, findLength, strReplace);
    } else {
        // Rows are joined or broken: each replacement goes as an edit of its
        // own, from the end backwards, so every offset still names the original text.
        for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) {
            const BOOL bMore = std::next(it) != offsets.rend();
            if (!ReplaceAt(*it, findLength, strReplace, FALSE, bMore))
                break;
            ++count;
        }
    }
    // The replacement made last in pass order stays selected, where it now is.
    const int last = passOrder.back();
    const auto before = std::count_if(offsets.begin(), offsets.end(), [last](int at) { return at < last; });
    const int lastNow = last + static_cast<int>(before) * (strReplace.GetLength() - findLength);
    if (!strReplace.IsEmpty())
        SetSelection(lastNow, lastNow + strReplace.GetLength(), FALSE, FALSE);
    else
        SetCaret(lastNow, TRUE, FALSE);
    m_bModified = TRUE;
    UpdateScrollBars();
    RedrawRows(0, -1);
    return count;
}

// Every occurrence the veto hooks let go is replaced in one pass over the
// text, recorded as one undo action: replacing them one edit at a time moves
// the whole text once for each.
int CKtvPEditCtrl::ReplaceRunsKeepingRows(std::vector<int>& offsets, int nFindLength, const CString& strReplace)
{
    auto* pData = new CKtvPUndoReplaceData;
    pData->m_nFoundLength = nFindLength;
    pData->m_strReplace.assign(strReplace.GetString(), static_cast<size_t>(strReplace.GetLength()));
    pData->m_strFound.reserve(offsets.size() * static_cast<size_t>(nFindLength));
    for (int at : offsets) {
        const CString strFound = m_text.Mid(at, nFindLength);
        if (!CanDeleteText(at, strFound) || !CanInsertText(strReplace, at))
            continue;
        pData->m_offsets.push_back(at);
        pData->m_strFound.append(strFound.GetString(), static_cast<size_t>(nFindLength));
    }
    offsets = pData->m_offsets;
    if (offsets.empty()) {
        delete pData;
        return 0;
    }
    SetUndoActionReason(kecf::kReasonReplace);
    // An owner that keeps no undo for it still gets the replacement, as with any edit.
    AddUndoCustomAction(pData, KTVP_UNDO_CUSTOM, TRUE);
    ChangeRuns(offsets, nFindLength, std::string_view(strReplace.GetString(), size_t(strReplace.GetLength())),
               strReplace.GetLength());
    return static_cast<int>(offsets.size());
}

// ---------------------------------------------------------------- plain-text files

namespace {

// U+FFFD, what bytes that are no text read as.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

}  // namespace

BOOL CKtvPEditCtrl::SetTextBytes(const char* pData, int nLength)
{
    SetText("");
    CString strText(pData, std::max(0, nLength));
    NormalizeInsertText(strText);
    if (!strText.IsEmpty()) {
        ChangeInsert(0, strText, TRUE);
        OnTextChanged(0, strText, TRUE);
    }
    ClearUndoList();
    SetSavePoint();
    UpdateScrollBars();
    SetCaret(0, TRUE, FALSE);
    RedrawRows(0, -1);
    return TRUE;
}

void CKtvPEditCtrl::Serialize(CArchive& ar)
{
    SerializeText(ar);
}

BOOL CKtvPEditCtrl::SerializeText(CArchive& ar)
{
    if (!ar.IsLoading() && !ConfirmFileEncoding())
        AfxThrowUserException();
    try {
        if (ar.IsLoading()) {
            // By length: bytes after a NUL are text too.
            const ULONGLONG length = ar.GetFile()->GetLength();
            std::vector<char> buffer(static_cast<size_t>(length) + 2, '\0');
            const UINT read = ar.Read(buffer.data(), static_cast<UINT>(length));
            // A file is read in the encoding its mark (or its bytes) show,
            // and saved back the same way, with the line ends it came with.
            const std::string_view bytes(buffer.data(), read);
            m_fileEncoding = tw::DetectTextFileEncoding(bytes);
            const std::string unkept =
                tw::UnkeptTextFileBytes(static_cast<LPCTSTR>(ar.GetFile()->GetFilePath()), bytes, m_fileEncoding);
            const std::string text = tw::DecodeTextFile(bytes, m_fileEncoding);
            std::vector<std::string> lineEnds = kecf::FileLineEnds(text);
            m_strFileLineEnd = kecf::MostFrequentLineEnd(lineEnds);
            const BOOL bLoaded = SetTextBytes(text.data(), static_cast<int>(text.size()));
            // Rows keep the ends they came with; a row the user breaks gets the most frequent one.
            m_text.KeepFileLineEnds(std::move(lineEnds));
            // Told now, before the user edits, and asked again before a save writes them.
            m_strUnkeptBytes = unkept.c_str();
            if (!unkept.empty())
                AfxMessageBox(m_strUnkeptBytes + " They are shown as \"" + kReplacement +
                                  "\", and saving the file writes that character in their place.",
                              MB_OK | MB_ICONEXCLAMATION);
            return bLoaded;
        }
        const std::string_view text = m_text.View();
        std::string stored;
        stored.reserve(text.size() + static_cast<size_t>(m_text.GetLineFeedCount()));
        int lineFeed = 0;
        for (size_t from = 0;;) {
            const size_t at = text.find('\n', from);
            stored.append(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
            if (at == std::string_view::npos)
                break;
            const std::string& kept = m_text.FileLineEnd(lineFeed++);
            stored += kept.empty() ? std::string_view(m_strFileLineEnd.GetString(), size_t(m_strFileLineEnd.GetLength()))
                                   : std::string_view(kept);
            from = at + 1;
        }
        stored = tw::EncodeTextFile(stored, m_fileEncoding);
        if (stored.empty())
            ar.GetFile()->SetLength(0);
        else
            ar.Write(stored.data(), static_cast<UINT>(stored.size()));
        // A write that fails must fail here, before the text counts as saved.
        ar.Flush();
        SetSavePoint();
        m_strUnkeptBytes.Empty();
        return TRUE;
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
}

BOOL CKtvPEditCtrl::ConfirmFileEncoding()
{
    if (!m_strUnkeptBytes.IsEmpty())
        return AfxMessageBox(m_strUnkeptBytes + " Saving the file writes \"" + kReplacement + "\" in their place. Save it?",
                             MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    const std::string_view text = m_text.View();
    if (tw::CanEncodeTextFile(text, m_fileEncoding))
        return TRUE;
    // Saved in its code page, such a character would become "?" for good.
    if (AfxMessageBox("The script holds characters that its code page (Windows-1252) cannot hold. Save it as UTF-8?",
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return FALSE;
    m_fileEncoding = tw::TextFileEncoding::Utf8;
    return TRUE;
}

CRect CKtvPEditCtrl::GetSelectionScreenRect() const
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    if (nStart < 0 || nEnd < 0)
        nStart = nEnd = GetCaretOffset();
    POINT ptStart{};
    POINT ptEnd{};
    OffsetToPoint(std::clamp(std::min(nStart, nEnd), 0, GetTextLength()), ptStart);
    OffsetToPoint(std::clamp(std::max(nStart, nEnd), 0, GetTextLength()), ptEnd);
    CRect rect(ptStart.x, ptStart.y, std::max(ptEnd.x, ptStart.x + 1), ptEnd.y + std::max(1, m_nRowHeight));
    if (ptEnd.y != ptStart.y) {
        // Over several rows: their whole width.
        rect.left = m_rectText.left;
        rect.right = m_rectText.right;
    }
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect.left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect.right));
    return rect;
}
