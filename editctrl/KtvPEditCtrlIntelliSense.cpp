// The edit control's IntelliSense and symbol hooks: the trigger after a
// typed character, lists on demand, the replacement hook, and the symbol
// definitions.
#include <algorithm>
#include <cstring>

#include "editctrl/KtvPEditCtrl.h"
#include "editctrl/KtvPIntelliSenseLB.h"
#include "editctrl/KtvPIntelliSenseWnd.h"
#include "editctrl/KtvPSymImagesLB.h"
#include "platform/win32/kernel/Threads.h"

namespace ktvp_editctrl_intellisense_detail {

// Pause between showing a typed character and replacing it, so the person
// sees what was typed before it changes.
constexpr DWORD kReplacementPauseMs = 100;

// Sets the referenced flag to TRUE for the guard's lifetime and to FALSE when it leaves scope, on
// early returns too. It does not restore the earlier value, so an inner guard on the same flag
// clears it for the outer one. Copying is deleted so the flag is reset only once.
class ScopedFlag {
public:
    explicit ScopedFlag(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
    ~ScopedFlag() { m_flag = FALSE; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    BOOL& m_flag;
};

}  // namespace ktvp_editctrl_intellisense_detail

namespace kecis = ktvp_editctrl_intellisense_detail;

// Returns the earlier setting so a caller can put it back. The switch gates only
// OnIntelliSenseTrigger; InvokeIntelliSense does not check it.
BOOL CKtvPEditCtrl::EnableIntelliSense(BOOL bOn)
{
    const BOOL bPrevious = m_bEnableIntelliSense;
    m_bEnableIntelliSense = bOn;
    return bPrevious;
}

// ---------------------------------------------------------------- the owner's hooks

BOOL CKtvPEditCtrl::FillIntelliSenseList(CObList&, LPCTSTR)
{
    // The default supplies no items, so FillIntelliSenseListAt reports an empty list and no popup
    // opens unless an override adds items.
    return FALSE;
}

// The default finds an empty word and succeeds. The offset is passed by reference: an override may
// move it, and OnIntelliSenseTrigger opens the list at the moved offset.
BOOL CKtvPEditCtrl::FindWordBeforePos(LPCTSTR, int&, CString& strWord)
{
    strWord.Empty();
    return TRUE;
}

BOOL CKtvPEditCtrl::OnInsertIntelliSenseItem(int, CKtvPIntelliSenseData*, CString&)
{
    return TRUE;
}

// The default asks for no replacement. When an override returns TRUE, InsertChar deletes the typed
// character and inserts strReplacement in its place; an empty string only deletes the character.
BOOL CKtvPEditCtrl::OnIntelliSenseChar(LPCTSTR, int, UINT, CString&)
{
    return FALSE;
}

BOOL CKtvPEditCtrl::OnDrawSymbol(CDC*, int, int, int, int, const CKtvPEditSymbol&)
{
    return FALSE;
}

// Chains the two owner hooks: the word before the offset, then the items for that word. A failing
// FindWordBeforePos stops before the list is touched. The result is TRUE only when the list ends
// up with at least one item, whatever FillIntelliSenseList itself returned.
BOOL CKtvPEditCtrl::FillIntelliSenseListAt(int& nOffset, CObList& list)
{
    CString strWord;
    if (!FindWordBeforePos(m_text.View().data(), nOffset, strWord))
        return FALSE;
    FillIntelliSenseList(list, strWord);
    return !list.IsEmpty();
}

// ---------------------------------------------------------------- opening lists

CPoint CKtvPEditCtrl::ScreenPointOfOffset(int nOffset) const
{
    // The offset is clamped to [0, text length], so any offset past the end maps to the end of the
    // text. The point is converted to screen coordinates because the popup is placed in them.
    POINT pt{};
    OffsetToPoint(std::clamp(nOffset, 0, GetTextLength()), pt);
    ::ClientToScreen(m_hWnd, &pt);
    return CPoint(pt);
}

// Runs after a character is typed and acts only when the character just before the caret is in
// m_strIntelliSenseChars. A caret at 0 or past the end returns early, so m_nCaretOffset - 1 is a
// valid index. A zero byte is rejected before the lookup.
void CKtvPEditCtrl::OnIntelliSenseTrigger()
{
    if (!m_bEnableIntelliSense || m_nCaretOffset <= 0 || m_nCaretOffset > GetTextLength())
        return;
    const char typed = m_text.GetAt(m_nCaretOffset - 1);
    if (typed == '\0' || m_strIntelliSenseChars.Find(typed) < 0)
        return;
    CObList list;
    int position = m_nCaretOffset;
    if (FillIntelliSenseListAt(position, list)) {
        // The owner may name a position before the caret (just after the
        // word it completes): the list opens there; the caret stays.
        const CPoint pt = ScreenPointOfOffset(position);
        ShowIntelliSenseWnd(list, pt.x, pt.y);
    }
    // The list and its items belong to this method and are freed on both paths, whether or not a
    // popup opened.
    KtvPDeleteIntelliSenseItems(list);
}

// Unlike the trigger, this runs even when the IntelliSense switch is off. It opens at the caret,
// not at the offset the hook may have moved. An empty list is reported to the owner as
// KTVP_FAIL_INTELLISENSE.
BOOL CKtvPEditCtrl::InvokeIntelliSense()
{
    CObList list;
    int position = m_nCaretOffset;
    if (!FillIntelliSenseListAt(position, list)) {
        KtvPDeleteIntelliSenseItems(list);
        OnFailedOperation(KTVP_FAIL_INTELLISENSE);
        return FALSE;
    }
    const CPoint pt = ScreenPointOfOffset(m_nCaretOffset);
    const BOOL bShown = ShowIntelliSenseWnd(list, pt.x, pt.y);
    KtvPDeleteIntelliSenseItems(list);
    return bShown;
}

BOOL CKtvPEditCtrl::ShowIntelliSenseWnd(CObList& list, int x, int y)
{
    if (list.IsEmpty())
        return FALSE;
    // Differs from ShowSymbolsWnd only in the image list and the list-box class passed on.
    return OpenPopup(list, x, y, m_hIntelliSenseImageList, RUNTIME_CLASS(CKtvPIntelliSenseLB));
}

// Without a window handle there is no parent for the popup, so nothing opens.
BOOL CKtvPEditCtrl::OpenPopup(CObList& list, int x, int y, HIMAGELIST hImageList, CRuntimeClass* pListBoxClass)
{
    if (m_hWnd == nullptr)
        return FALSE;
    // One list at a time: the one open goes, and never reaches this control again.
    CloseIntelliSenseWnd(FALSE);
    // Create gets this control as parent, along with the font and image list the items are drawn
    // with. Its result is the method's result.
    auto* pWnd = new CKtvPIntelliSenseWnd;
    return pWnd->Create(&list, KTVP_INTELLISENSE_WND_STYLE, x, y, this, m_pIntelliSenseFont, hImageList,
                        pListBoxClass);
}

// The pointer and the open flag are cleared before anything else. A later OnIntelliSenseWndGone
// from this window then finds a mismatch and changes nothing. bAtOnce destroys the window now;
// otherwise a posted WM_CLOSE defers the closing until the message is handled.
void CKtvPEditCtrl::CloseIntelliSenseWnd(BOOL bAtOnce)
{
    CKtvPIntelliSenseWnd* pWnd = m_pIntelliSenseWnd;
    m_pIntelliSenseWnd = nullptr;
    m_bIntelliSenseOpen = FALSE;
    if (pWnd == nullptr)
        return;
    pWnd->ReleaseEditCtrl();
    if (bAtOnce)
        pWnd->DestroyWindow();
    else
        pWnd->PostMessage(WM_CLOSE);
}

// If focus is in the popup or one of its children, it returns to the edit control first. Otherwise
// focus would be left on a window that is about to go.
void CKtvPEditCtrl::EndIntelliSenseWnd(BOOL bAtOnce)
{
    if (m_pIntelliSenseWnd == nullptr)
        return;
    const HWND hList = m_pIntelliSenseWnd->GetSafeHwnd();
    const HWND hFocus = ::GetFocus();
    if (hFocus != nullptr && (hFocus == hList || ::IsChild(hList, hFocus)))
        ::SetFocus(m_hWnd);
    CloseIntelliSenseWnd(bAtOnce);
}

// Only the current popup clears the state. A popup already detached by CloseIntelliSenseWnd that
// reports its end late is ignored, so it cannot clear the state of a newer list.
void CKtvPEditCtrl::OnIntelliSenseWndGone(CKtvPIntelliSenseWnd* pWnd)
{
    if (pWnd != m_pIntelliSenseWnd)
        return;
    m_pIntelliSenseWnd = nullptr;
    m_bIntelliSenseOpen = FALSE;
}

// ---------------------------------------------------------------- typing, undo and redo

BOOL CKtvPEditCtrl::InsertChar(UINT nChar, BOOL bRedraw)
{
    // The model inserts first, and a failure stops here. Line feeds skip the hook, and so do
    // characters inserted while m_bInsertingIntelliSense is set. This keeps replacement text from
    // triggering further replacements.
    if (!CKtvPEditModel::InsertChar(nChar, bRedraw))
        return FALSE;
    if (nChar == '\n' || m_bInsertingIntelliSense)
        return TRUE;
    CString strReplacement;
    if (!OnIntelliSenseChar(m_text.View().data(), m_nCaretOffset, nChar, strReplacement))
        return TRUE;
    // Paints at once and blocks the thread for kReplacementPauseMs (100 ms) so the typed character
    // shows before it is replaced.
    if (m_hWnd != nullptr)
        ::UpdateWindow(m_hWnd);
    ::Sleep(kecis::kReplacementPauseMs);
    // The typed character and its replacement undo together; with nothing to
    // put in its place the deletion stands alone.
    const BOOL bGroup = !strReplacement.IsEmpty();
    // One character back, not one caret step: the typed character may end
    // a symbol or follow a fold, which a caret step would cross whole.
    if (!SetCaret(m_text.PrevChar(m_nCaretOffset), TRUE, FALSE) || !DeleteChar(bRedraw, bGroup) ||
        strReplacement.IsEmpty())
        return TRUE;
    // The replacement is inserted only after the caret step back and the deletion both succeed.
    // The insertion returns TRUE either way, because the typed character itself went in. The guard
    // keeps each character of the replacement from reaching OnIntelliSenseChar again.
    kecis::ScopedFlag guard(m_bInsertingIntelliSense);
    InsertText(strReplacement, -1, bRedraw, FALSE, TRUE, FALSE, TRUE);
    return TRUE;
}

// An open list is closed only when there is something to undo, because only then does the text
// change under it. The close is posted, and m_pIntelliSenseWnd is not cleared here.
BOOL CKtvPEditCtrl::Undo(BOOL bSetCaret, BOOL bRedraw)
{
    if (m_pIntelliSenseWnd != nullptr && CanUndo())
        m_pIntelliSenseWnd->PostMessage(WM_CLOSE);
    return CKtvPEditModel::Undo(bSetCaret, bRedraw);
}

BOOL CKtvPEditCtrl::Redo(BOOL bSetCaret, BOOL bRedraw)
{
    if (m_pIntelliSenseWnd != nullptr && CanRedo())
        m_pIntelliSenseWnd->PostMessage(WM_CLOSE);
    return CKtvPEditModel::Redo(bSetCaret, bRedraw);
}

// ---------------------------------------------------------------- symbols

BOOL CKtvPEditCtrl::LookupSymbol(LPCTSTR lpszText, int nPos, int nLength, TCHAR ch, CKtvPEditSymbol* pSymbol,
                                 int& nExtraLength, BOOL bForward)
{
    // nExtraLength is reset so it is defined when FALSE is returned. Symbols are tried in array
    // order and the first match wins. A nonzero key character equal to ch matches with no extra
    // length. Otherwise the sequence must lie wholly inside the text, starting at nPos when
    // searching forward and ending at nPos when searching backward. Example: sequence "->" (size
    // 2), backward, nPos 5: first = 4, bytes 4..5 are compared, and extra = 1.
    nExtraLength = 0;
    if (!m_bShowSymbols || lpszText == nullptr || nPos < 0 || nPos >= nLength)
        return FALSE;
    for (INT_PTR i = 0; i < m_arrSymbols.GetSize(); ++i) {
        const CKtvPEditSymbol& symbol = m_arrSymbols[i];
        int extra = -1;
        if (symbol.m_chKey != 0 && symbol.m_chKey == ch) {
            extra = 0;
        } else if (const int size = symbol.m_strSequence.GetLength(); size > 0) {
            const int first = bForward ? nPos : nPos - size + 1;
            if (first >= 0 && first + size <= nLength &&
                std::memcmp(lpszText + first, symbol.m_strSequence.GetString(), static_cast<size_t>(size)) == 0)
                extra = size - 1;
        }
        if (extra < 0)
            continue;
        nExtraLength = extra;
        if (pSymbol != nullptr)
            *pSymbol = symbol;
        return TRUE;
    }
    return FALSE;
}

int CKtvPEditCtrl::FindSymbolAt(LPCTSTR lpszText, int nOffset, BOOL bForward)
{
    if (lpszText == nullptr)
        return 0;
    // The text must be NUL-terminated. Backward looks at the character before nOffset, and an
    // offset of 0 clamps to character 0. A result of 0 means either no symbol or a one-character
    // symbol.
    const int length = static_cast<int>(std::strlen(lpszText));
    const int position = bForward ? nOffset : std::max(0, nOffset - 1);
    if (position < 0 || position >= length)
        return 0;
    int extra = 0;
    if (!LookupSymbol(lpszText, position, length, lpszText[position], nullptr, extra, bForward))
        return 0;
    return extra;
}

// Adds one item per symbol, using the name for both of its text fields. The key is widened through
// unsigned char so bytes above 127 do not become negative. The offset argument is ignored. The
// result is TRUE only if at least one symbol exists.
BOOL CKtvPEditCtrl::FillSymbolsList(int, CObList& list)
{
    for (INT_PTR i = 0; i < m_arrSymbols.GetSize(); ++i) {
        const CKtvPEditSymbol& symbol = m_arrSymbols[i];
        list.AddTail(new CKtvPIntelliSenseData(symbol.m_strName, symbol.m_strName, symbol.m_nImage,
                                               static_cast<unsigned char>(symbol.m_chKey)));
    }
    return !list.IsEmpty();
}

// Follows InvokeIntelliSense but lists the symbols. With no symbols defined, the owner gets
// KTVP_FAIL_INTELLISENSE.
BOOL CKtvPEditCtrl::InvokeSymbolsList()
{
    CObList list;
    if (!FillSymbolsList(m_nCaretOffset, list)) {
        KtvPDeleteIntelliSenseItems(list);
        OnFailedOperation(KTVP_FAIL_INTELLISENSE);
        return FALSE;
    }
    const CPoint pt = ScreenPointOfOffset(m_nCaretOffset);
    const BOOL bShown = ShowSymbolsWnd(list, pt.x, pt.y);
    KtvPDeleteIntelliSenseItems(list);
    return bShown;
}

BOOL CKtvPEditCtrl::ShowSymbolsWnd(CObList& list, int x, int y)
{
    if (list.IsEmpty())
        return FALSE;
    return OpenPopup(list, x, y, m_hSymbolImageList, RUNTIME_CLASS(CKtvPSymImagesLB));
}
