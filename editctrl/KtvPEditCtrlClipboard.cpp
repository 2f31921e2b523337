// The edit control's clipboard: CF_TEXT always, and the "KTVP_TEXT" format
// beside it for a column block.
#include <cstring>

#include "editctrl/KtvPEditCtrl.h"
#include "platform/win32/kernel/GlobalMemory.h"

namespace ktvp_clipboard {

UINT BlockFormat()
{
    // Function-local static: the format is registered on the first call only, and
    // RegisterClipboardFormat gives the same id for the same name in every process.
    static const UINT format = RegisterClipboardFormat("KTVP_TEXT");
    return format;
}

HGLOBAL CreateTextGlobal(LPCTSTR lpszText, int nLength, BOOL bCrLf)
{
    const CString strText = CKtvPEditModel::MakeClipboardText(lpszText, nLength, bCrLf);
    // One byte beyond the text's length holds the terminating zero that the memcpy below copies
    // with it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(strText.GetLength()) + 1);
    if (block == nullptr)
        return nullptr;
    char* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, static_cast<LPCTSTR>(strText), static_cast<size_t>(strText.GetLength()) + 1);
    GlobalUnlock(block);
    return block;
}

BOOL PutText(UINT format, LPCTSTR lpszText, int nLength, BOOL bCrLf)
{
    HGLOBAL block = CreateTextGlobal(lpszText, nLength, bCrLf);
    if (block == nullptr)
        return FALSE;
    // On success the clipboard owns the block, so it is freed here only when SetClipboardData
    // fails.
    if (SetClipboardData(format, block) == nullptr) {
        GlobalFree(block);
        return FALSE;
    }
    return TRUE;
}

BOOL TextOfBlock(HGLOBAL block, CString& strText)
{
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes == nullptr)
        return FALSE;
    // The whole block but its closing zero byte, which it need not have: a
    // NUL inside is text, kept with what follows as a file's is.
    SIZE_T size = GlobalSize(block);
    if (size > 0 && bytes[size - 1] == '\0')
        --size;
    strText = CString(bytes, static_cast<int>(size));
    GlobalUnlock(block);
    return TRUE;
}

BOOL ReadText(UINT format, CString& strText)
{
    // The handle belongs to the clipboard and is only locked and read, never freed.
    HANDLE data = GetClipboardData(format);
    return data != nullptr && TextOfBlock(data, strText);
}

}  // namespace ktvp_clipboard

BOOL CKtvPEditCtrl::CopyTextToClipboard(LPCTSTR lpszText, int nLength)
{
    if (lpszText == nullptr || !OpenClipboard(m_hWnd))
        return FALSE;
    // EmptyClipboard also makes this window the clipboard owner; SetClipboardData needs that
    // before it will store data.
    if (!EmptyClipboard()) {
        CloseClipboard();
        return FALSE;
    }
    BOOL done = TRUE;
    // In block mode the block format is put first. If that fails, the && short-circuit skips
    // CF_TEXT and the call returns FALSE.
    if (m_bBlockMode)
        done = ktvp_clipboard::PutText(ktvp_clipboard::BlockFormat(), lpszText, nLength, m_bClipboardCrLf);
    done = done && ktvp_clipboard::PutText(CF_TEXT, lpszText, nLength, m_bClipboardCrLf);
    CloseClipboard();
    return done;
}

BOOL CKtvPEditCtrl::GetClipboardText(CString& strText, BOOL& bBlock)
{
    if (!IsClipboardTextAvailable() || !OpenClipboard(m_hWnd))
        return FALSE;
    // When both formats are present, the block format wins and bBlock tells the caller to paste as
    // a column.
    bBlock = IsClipboardFormatAvailable(ktvp_clipboard::BlockFormat());
    const BOOL read = ktvp_clipboard::ReadText(bBlock ? ktvp_clipboard::BlockFormat() : CF_TEXT, strText);
    CloseClipboard();
    // Only after a successful read: carriage returns are dropped, so the text holds bare line
    // feeds.
    if (read)
        strText.Remove('\r');
    return read;
}

BOOL CKtvPEditCtrl::IsClipboardTextAvailable()
{
    return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(ktvp_clipboard::BlockFormat());
}
