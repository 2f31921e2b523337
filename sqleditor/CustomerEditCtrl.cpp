/*
 * Provides the SQL editor control built on CKtvPEditCtrl, a plain SQL control that shares its word
 * colouring and painted blocks, and a string map that keeps its keys in insertion order. The
 * editor's WindowProc records each message in a CurrentMessage scope and hands it to a handler,
 * which passes it on to the base through RunBaseHandler by replaying the record. Typed characters
 * insert text and may open a completion list or a function tip; clicks, wheel scrolling, focus
 * loss and WM_CANCELMODE close the tip. Commenting rows and changing case are built from delete
 * and insert steps recorded for undo, and further hooks decide colours, tips, marker drawing and
 * failure feedback.
 */
#include "sqleditor/CustomerEditCtrl.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <cwctype>
#include <string>
#include <strings.h>

#include "app/EditorSettingsFile.h"
#include "app/MainFrame.h"
#include "editctrl/KtvPBaseIntelliSenseLB.h"
#include "editctrl/KtvPIntelliSenseData.h"
#include "editctrl/KtvPIntelliSenseWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CWinApp.h"
#include "resources/resource.h"
#include "sqleditor/FuncTipWnd.h"
#include "sqleditor/SqlNames.h"

// ---------------------------------------------------------------- ordered map

void CSqlOrderedStringMap::SetAt(LPCTSTR lpszKey, LPCTSTR lpszValue)
{
    // A new key goes to the end of the order; setting an existing key only changes its value, and
    // the key keeps its place.
    CString strOld;
    if (!m_map.Lookup(lpszKey, strOld))
        m_arrKeys.Add(lpszKey);
    m_map.SetAt(lpszKey, lpszValue);
}

BOOL CSqlOrderedStringMap::RemoveKey(LPCTSTR lpszKey)
{
    // An unknown key returns FALSE with the order untouched; a known one is then found by a linear
    // scan of the key array.
    if (!m_map.RemoveKey(lpszKey))
        return FALSE;
    for (INT_PTR i = 0; i < m_arrKeys.GetSize(); ++i) {
        if (m_arrKeys[i] == lpszKey) {
            m_arrKeys.RemoveAt(i);
            break;
        }
    }
    return TRUE;
}

void CSqlOrderedStringMap::RemoveAll()
{
    m_map.RemoveAll();
    m_arrKeys.RemoveAll();
}

CString CSqlOrderedStringMap::GetValueAt(INT_PTR nIndex) const
{
    CString strValue;
    // A failed lookup leaves the value empty.
    m_map.Lookup(m_arrKeys.GetAt(nIndex), strValue);
    return strValue;
}

POSITION CSqlOrderedStringMap::GetStartPosition() const
{
    // Positions are 1-based indexes of the key array, null at the end.
    return m_arrKeys.GetSize() == 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

void CSqlOrderedStringMap::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const
{
    const INT_PTR index = reinterpret_cast<INT_PTR>(rNextPosition) - 1;
    rKey = m_arrKeys.GetAt(index);
    rValue = GetValueAt(index);
    // With 3 keys: position 1 reads index 0 and yields 2, 2 yields 3, and 3 reads index 2 and
    // yields null.
    rNextPosition = index + 1 < m_arrKeys.GetSize() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
}

// ---------------------------------------------------------------- construction

namespace {

constexpr UINT kNameMapBuckets = 2053;  // a prime

CMainFrame* CustomerEditMainFrame()
{
    CWinApp* pApp = AfxGetApp();
    // Null when there is no application object or its main window is not a CMainFrame;
    // IsCompleteWord checks for that.
    return pApp != nullptr ? dynamic_cast<CMainFrame*>(pApp->m_pMainWnd) : nullptr;
}

// Base WM_CREATE handling, then the settings file and the completion switch.
int CustomerEditCreate(CKtvPEditCtrl& edit, LRESULT lBase, BOOL bIntelliSense)
{
    // -1 from the base creation ends creation here, before any settings are loaded.
    if (lBase == -1)
        return -1;
    tw::app::LoadEditorSettings(edit, SQLED_SETTINGS_FILE);
    edit.EnableIntelliSense(bIntelliSense);
    return 0;
}

// GO is the batch separator only alone on its line; elsewhere ("x.go", a
// statement that goes on after it) it is a plain name and takes no colour.
BOOL SqlEditorWordColor(CKtvPEditCtrl& edit, LPCTSTR lpszWord, COLORREF& clrText, COLORREF& clrBack, int nOffset)
{
    if (lpszWord != nullptr && strcasecmp(lpszWord, "GO") == 0 &&
        !SqlIsBatchSeparatorAt(edit.GetBuffer().View(), nOffset))
        return FALSE;
    // The qualified call reaches CKtvPEditCtrl's colouring directly; a virtual call would come
    // back to the overrides that call this function.
    return edit.CKtvPEditCtrl::GetWordColor(lpszWord, clrText, clrBack, nOffset);
}

// The text in upper or lower case, read as UTF-8 with the C runtime's
// multibyte functions; bytes that are no character stay as they are.
std::string CustomerEditChangeCase(const std::string& text, BOOL bUpper)
{
    // The UTF-8 locale is set for this thread only; if it cannot be made, the current locale stays
    // and decoding follows it.
    locale_t hUtf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    locale_t hOld = hUtf8 != static_cast<locale_t>(nullptr) ? uselocale(hUtf8) : static_cast<locale_t>(nullptr);
    std::string converted;
    std::mbstate_t inState{};
    std::mbstate_t outState{};
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        wchar_t wc = 0;
        const size_t n = std::mbrtowc(&wc, p, static_cast<size_t>(end - p), &inState);
        // Invalid (-1), cut-off (-2) and null (0) results copy one byte, and the state is reset
        // because it is undefined after an error. Example: "é" (two bytes) becomes "É", while a
        // lone lead byte at the end is copied as it is.
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) || n == 0) {
            converted.push_back(*p++);
            inState = std::mbstate_t{};
            continue;
        }
        const auto out = static_cast<wchar_t>(bUpper ? std::towupper(static_cast<wint_t>(wc))
                                                     : std::towlower(static_cast<wint_t>(wc)));
        char buffer[MB_LEN_MAX];
        const size_t m = std::wcrtomb(buffer, out, &outState);
        // A character that has no multibyte form keeps its original n bytes.
        if (m == static_cast<size_t>(-1)) {
            converted.append(p, n);
            outState = std::mbstate_t{};
        } else {
            converted.append(buffer, m);
        }
        p += n;
    }
    if (hUtf8 != static_cast<locale_t>(nullptr)) {
        // The old locale goes back before the UTF-8 one is freed, since a locale in use by the
        // thread must not be freed.
        uselocale(hOld);
        freelocale(hUtf8);
    }
    return converted;
}

} // namespace

// The main frame is looked up once, at construction.
CCustomerEditCtrl::CCustomerEditCtrl() : m_pMainFrame(CustomerEditMainFrame())
{
    // Some 1,300 names of the system catalogue and more of the server go in
    // at every rebuild, and every keystroke looks names up: buckets enough
    // for short chains. Only the prefix list walks these sets, and it sorts.
    m_mapKnownNames.InitHashTable(kNameMapBuckets);
    // MFC hash tables are sized while still empty, so this comes before anything is inserted.
    m_mapObjectTypes.InitHashTable(kNameMapBuckets);
    m_mapNameSpellings.InitHashTable(kNameMapBuckets);
}

CCustomerEditCtrl::~CCustomerEditCtrl()
{
    // The tip points back at its editor: it goes first.
    if (m_pFuncTipWnd != nullptr && ::IsWindow(m_pFuncTipWnd->m_hWnd))
        m_pFuncTipWnd->DestroyWindow();
    m_mapMemberList.RemoveAll();
    m_mapObjectTypes.RemoveAll();
    m_mapKnownNames.RemoveAll();
    m_mapNameSpellings.RemoveAll();
    m_mapTips.RemoveAll();
}

// ---------------------------------------------------------------- messages

CCustomerEditCtrl::CurrentMessage::CurrentMessage(CCustomerEditCtrl& edit, UINT message, WPARAM wParam,
                                                  LPARAM lParam)
    : m_edit(edit), m_nOldMsg(edit.m_nMsg), m_wOldParam(edit.m_wParam), m_lOldParam(edit.m_lParam)
{
    // The old values, saved in the initializer, return at scope end, so a message sent during
    // another one's handling (PasteByChars' WM_CHARs inside WM_PASTE) leaves the outer record
    // intact.
    edit.m_nMsg = message;
    edit.m_wParam = wParam;
    edit.m_lParam = lParam;
}

CCustomerEditCtrl::CurrentMessage::~CurrentMessage()
{
    m_edit.m_nMsg = m_nOldMsg;
    m_edit.m_wParam = m_wOldParam;
    m_edit.m_lParam = m_lOldParam;
}

LRESULT CCustomerEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CurrentMessage current(*this, message, wParam, lParam);
    // The short casts keep negative coordinates negative, as for points left of or above the
    // client area.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    LRESULT lResult = 0;
    switch (message) {
    // Handled messages reach the base only through their handlers, by RunBaseHandler or Default;
    // this switch does not call it for them.
    case WM_CREATE: lResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); break;
    case WM_LBUTTONDBLCLK: OnMarginDblClk(static_cast<UINT>(wParam), point); break;
    case WM_CHAR: {
        UINT nChar = static_cast<UINT>(wParam);
        if (TakeTypedChar(nChar))
            OnChar(nChar, LOWORD(lParam), HIWORD(lParam));
        break;
    }
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), point); break;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), point); break;
    case WM_MBUTTONDOWN: OnMButtonDown(static_cast<UINT>(wParam), point); break;
    case WM_MOUSEWHEEL:
        lResult = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point);
        break;
    case WM_KILLFOCUS:
        // The tip belongs to the typing here: it goes when the keyboard
        // goes elsewhere, unless to the tip itself, which hands it back.
        if (m_pFuncTipWnd != nullptr && m_pFuncTipWnd->m_hWnd != nullptr) {
            const HWND hNew = reinterpret_cast<HWND>(wParam);
            if (hNew != m_pFuncTipWnd->m_hWnd && !::IsChild(m_pFuncTipWnd->m_hWnd, hNew))
                CloseFuncTip();
        }
        // The base still gets the focus change after the tip decision.
        lResult = CKtvPEditCtrl::WindowProc(message, wParam, lParam);
        break;
    case WM_CANCELMODE:
        // A batch starting (or a box coming up) ends what the typing opened.
        CloseFuncTip();
        lResult = CKtvPEditCtrl::WindowProc(message, wParam, lParam);
        break;
    default: lResult = CKtvPEditCtrl::WindowProc(message, wParam, lParam); break;
    }
    return lResult;
}

LRESULT CCustomerEditCtrl::RunBaseHandler()
{
    // Meaningful only while a CurrentMessage scope is open; it replays that message, wParam and
    // lParam unchanged.
    return CKtvPEditCtrl::WindowProc(m_nMsg, m_wParam, m_lParam);
}

int CCustomerEditCtrl::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/)
{
    // The base WM_CREATE runs first, then settings, with completion switched on.
    return CustomerEditCreate(*this, RunBaseHandler(), TRUE);
}

void CCustomerEditCtrl::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    // Printable ASCII or any byte from 0x80 up, so each byte of a multibyte character counts: 'a'
    // is text, tab, Return and Backspace are not.
    const bool bText = (nChar < 0x80 && std::isprint(static_cast<int>(nChar)) != 0) || nChar >= 0x80;
    // DEL (Ctrl+Backspace) is not text; the base control agrees.
    if (bText && nChar != 0x7F && !m_bReadOnly) {
        if (HasSelection())
            DeleteSelectedText(TRUE, FALSE, TRUE);
        SetUndoActionReason(SQLED_UNDO_TYPING);
        // Cleared so an offer can only come from the dispatch that this insertion triggers, and
        // cleared again afterwards so no later character sees it.
        m_nPreparedOffer = OfferNone;
        const int bProcedureBefore = m_bProcedureTip;
        const int bFunctionBefore = m_bFunctionTip;
        if (InsertChar(nChar, TRUE)) {
            // Only a kind prepared by this character makes a tip; one left
            // from before (an open tip's) does not turn a list into a tip.
            const BOOL bKindPrepared =
                (!bProcedureBefore && m_bProcedureTip) || (!bFunctionBefore && m_bFunctionTip);
            OpenOfferAfterChar(bKindPrepared);
        }
        m_nPreparedOffer = OfferNone;
        // Tip tracking runs even when the insertion failed.
        TrackFuncTipChar(nChar);
    }
    Default();
}

BOOL CCustomerEditCtrl::IsInCommentOrString(int nOffset) const
{
    // A name in brackets or quotes is completed like any other.
    const SqlLexKind kind = m_rowStates.At(m_text, nOffset).kind;
    return kind == SqlLexKind::String || kind == SqlLexKind::BlockComment || kind == SqlLexKind::RowComment;
}

BOOL CCustomerEditCtrl::CanIndentNewLineAt(int nOffset)
{
    const SqlLexKind kind = m_rowStates.At(m_text, nOffset).kind;
    // Breaking a row inside a string or a quoted or bracketed name would put the indentation into
    // the literal or the name.
    return kind != SqlLexKind::String && kind != SqlLexKind::QuotedName && kind != SqlLexKind::BracketedName;
}

BOOL CCustomerEditCtrl::IsCompleteWord(LPCTSTR lpszWord)
{
    if (lpszWord == nullptr || *lpszWord == '\0')
        return FALSE;
    // Behind a qualifier the word names a member: a keyword's spelling
    // there is no finished word unless a member is called so.
    const int wordStart = GetCaretOffset() - static_cast<int>(strlen(lpszWord));
    if (wordStart > 0 && m_text.GetAt(wordStart - 1) == '.') {
        if (m_pIntelliSenseWnd == nullptr || m_pIntelliSenseWnd->m_pListBox == nullptr)
            return FALSE;
        const CKtvPBaseIntelliSenseLB& list = *m_pIntelliSenseWnd->m_pListBox;
        for (int i = 0; i < list.GetCount(); ++i) {
            const CKtvPIntelliSenseData* pItem = list.GetItem(i);
            // Matched case-insensitively against the items of the open list.
            if (pItem != nullptr && pItem->m_strText.CompareNoCase(lpszWord) == 0)
                return TRUE;
        }
        return FALSE;
    }
    // A variable is the user's own name: the list has nothing longer for it.
    if (lpszWord[0] == '@' && lpszWord[1] != '@')
        return TRUE;
    if (SqlIsLanguageWord(lpszWord))
        return TRUE;
    CString strKey(lpszWord);
    // Known-name keys are kept in lower case.
    strKey.MakeLower();
    void* pValue = nullptr;
    // Databases and users are kept with their full stop.
    if (m_mapKnownNames.Lookup(strKey, pValue) || m_mapKnownNames.Lookup(strKey + ".", pValue))
        return TRUE;
    if (m_pMainFrame != nullptr) {
        // Database names match case-insensitively, and only when the main frame was found.
        for (POSITION pos = m_pMainFrame->m_DatabaseList.GetHeadPosition(); pos != nullptr;) {
            if (m_pMainFrame->m_DatabaseList.GetNext(pos).CompareNoCase(lpszWord) == 0)
                return TRUE;
        }
    }
    return FALSE;
}

void CCustomerEditCtrl::CollectPaintBlocks(int nLineStart, int nLast, std::vector<KtvPBlockOccurrence>& found)
{
    SqlCollectPaintBlocks(*this, m_rowStates, nLineStart, nLast, found);
}

void CCustomerEditCtrl::OpenOfferAfterChar(BOOL bKindPrepared)
{
    // Inside a comment or a string nothing is offered: what is typed there is
    // text, and Return there ends the row.
    if (!m_bEnableIntelliSense || m_nCaretOffset <= 0 || IsInCommentOrString(m_nCaretOffset)) {
        if (!m_bFuncTipOpen)
            m_bFunctionTip = m_bProcedureTip = 0;
        return;
    }
    CObList list;
    int nOffset = m_nCaretOffset;
    BOOL bFilled = FALSE;
    if (m_nPreparedOffer != OfferNone) {
        // The dispatch prepared an offer for this character: it opens
        // whatever the IntelliSense characters are.
        AddMemberListItems(list);
        bFilled = !list.IsEmpty();
    } else {
        const char chBefore = m_text.GetAt(m_nCaretOffset - 1);
        // Otherwise a list opens only when the character just typed is one of the IntelliSense
        // characters.
        if (chBefore != '\0' && m_strIntelliSenseChars.Find(chBefore) >= 0)
            bFilled = FillIntelliSenseListAt(nOffset, list);
    }
    BOOL bTipShown = FALSE;
    if (bFilled && !list.IsEmpty()) {
        if (m_nPreparedOffer == OfferNone)
            m_nCaretOffset = nOffset;
        POINT pt{};
        OffsetToPoint(m_nCaretOffset, pt);
        ::ClientToScreen(m_hWnd, &pt);
        // Prepared FuncTip gives a tip, prepared list gives a list; unprepared, a kind flag newly
        // set by this character gives a tip, else a list.
        const bool bTip = m_nPreparedOffer == OfferFuncTip || (m_nPreparedOffer == OfferNone && bKindPrepared);
        if (bTip) {
            if (ShowFuncTipWnd(list, pt.x, pt.y)) {
                bTipShown = TRUE;
                m_bFuncTipOpen = 1;
                m_nFuncTipStart = m_nCaretOffset;
            }
        } else {
            ShowIntelliSenseWnd(list, pt.x, pt.y);
        }
    }
    // Items are freed here on every path past the first guard.
    KtvPDeleteIntelliSenseItems(list);
    // A preparation that opened nothing leaves nothing prepared.
    if (!bTipShown && !m_bFuncTipOpen)
        m_bFunctionTip = m_bProcedureTip = 0;
}

void CCustomerEditCtrl::AddMemberListItems(CObList& list) const
{
    POSITION pos = m_mapMemberList.GetStartPosition();
    while (pos != nullptr) {
        CString strKey;
        CString strValue;
        m_mapMemberList.GetNextAssoc(pos, strKey, strValue);
        auto* pItem = new CKtvPIntelliSenseData;
        pItem->m_strText = strKey;
        // The value is read as the image index; non-numeric text gives 0.
        pItem->m_nImage = atoi(strValue);
        list.AddTail(pItem);
    }
}

void CCustomerEditCtrl::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    // Tip tracking sees the key before the base moves the caret or changes text.
    TrackFuncTipKey(nChar);
    RunBaseHandler();
}

void CCustomerEditCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    CloseFuncTip();
    RunBaseHandler();
}

void CCustomerEditCtrl::OnRButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    CloseFuncTip();
    RunBaseHandler();
}

void CCustomerEditCtrl::OnMButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    CloseFuncTip();
    // The middle button goes on through Default, not RunBaseHandler.
    Default();
}

BOOL CCustomerEditCtrl::OnMouseWheel(UINT /*nFlags*/, short /*zDelta*/, CPoint /*pt*/)
{
    CloseFuncTip();
    return static_cast<BOOL>(RunBaseHandler());
}

void CCustomerEditCtrl::OnMarginDblClk(UINT /*nFlags*/, CPoint point)
{
    // Only double-clicks inside the marker margin toggle; a negative width counts as 0, so then no
    // x qualifies.
    if (m_bMarginBreakpoints && point.x < std::max(0, m_nMarkerMarginWidth)) {
        // The caret's row is used, not the row under point.
        const int nLine = m_text.RowOfOffset(m_nCaretOffset);
        CKtvPEditMarker* pMarker = nullptr;
        // Read before toggling to tell add from remove: with no breakpoint, one is added and its
        // line painted white on dark red; with one, its line colour is removed too.
        const BOOL bHad = FindMarker(nLine, &pMarker, SQLED_MARKER_BREAKPOINT) != nullptr;
        ToggleMarker(nLine, SQLED_MARKER_BREAKPOINT);
        if (!bHad)
            SetLineColorMarker(nLine, RGB(255, 255, 255), RGB(127, 0, 0), TRUE, 0, SQLED_MARKER_BREAKPOINT_LINE);
        else
            DeleteMarker(nLine, SQLED_MARKER_BREAKPOINT_LINE);
    }
    // The base gets every double-click, toggle or not.
    RunBaseHandler();
}

// ---------------------------------------------------------------- comments

BOOL CCustomerEditCtrl::CommentSelection(BOOL bComment)
{
    if (m_bReadOnly) {
        ::MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    int nLow = -1;
    int nHigh = -1;
    if (HasSelection()) {
        nLow = std::min(m_nSelStart, m_nSelEnd);
        nHigh = std::max(m_nSelStart, m_nSelEnd);
        // Rows 2 and 3 selected whole end at the start of row 4; pulling the high end back keeps
        // row 4 untouched.
        if (nHigh > nLow && nHigh == GetRowStartOffset(nHigh))
            --nHigh;
    }
    if (GetTextLength() == 0)
        return FALSE;
    auto* pData = new CKtvPUndoLinesData;
    if (!CommentRows(nLow, nHigh, bComment, m_bBlockMode, TRUE, pData)) {
        delete pData;
        // Reported as an indent failure, which OnFailedOperation passes over silently.
        OnFailedOperation(KTVP_FAIL_INDENT);
        return FALSE;
    }
    // Rows that needed no change leave no step that would undo nothing.
    bool bChanged = false;
    for (INT_PTR i = 0; i < pData->m_arrStrings.GetSize(); ++i)
        bChanged = bChanged || !pData->m_arrStrings[i].IsEmpty();
    if (!bChanged) {
        delete pData;
        return TRUE;
    }
    pData->m_nStart = m_nSelStart;
    pData->m_nEnd = m_nSelEnd;
    if (pData->m_nEnd > 0 && pData->m_nEnd == GetRowStartOffset(pData->m_nEnd))
        --pData->m_nEnd;
    pData->m_bDirection = bComment;
    SetUndoActionReason(bComment ? SQLED_UNDO_COMMENT : SQLED_UNDO_UNCOMMENT);
    // Once handed to the undo list, pData is not deleted here.
    AddUndoCustomAction(pData, KTVP_UNDO_CUSTOM, TRUE);
    return TRUE;
}

BOOL CCustomerEditCtrl::CommentRows(int nLow, int nHigh, BOOL bComment, BOOL bBlock, BOOL bSelect,
                                   CKtvPUndoLinesData* pData)
{
    // Block mode is refused, so the caller deletes the undo data and reports failure.
    if (bBlock)
        return FALSE;
    // Without a selection every row is taken. Rows keep their numbers: the
    // marks hold no line break.
    const int nFirstRow = nLow >= 0 ? m_text.RowOfOffset(nLow) : 0;
    const int nEndRow = nLow >= 0 ? m_text.RowOfOffset(nHigh) : m_text.RowOfOffset(GetTextLength());
    const BOOL bRanBackwards = m_nSelStart > m_nSelEnd;
    int nLastRow = nFirstRow;
    for (int nRow = nFirstRow; nRow <= nEndRow; ++nRow) {
        const int nRowStart = m_text.RowStart(nRow);
        // The empty row after a final line break is not a row of the text.
        if (nRow > nFirstRow && nRowStart >= GetTextLength())
            break;
        nLastRow = nRow;
        const int nFirstNonBlank = FirstNonBlankOfRow(nRow);
        if (bComment) {
            static const CString strMark("--");
            CanInsertText(strMark, nFirstNonBlank);
            // "  select" becomes "  --select", recorded at offset 2 within the row.
            ChangeInsert(nFirstNonBlank, strMark, FALSE);
            OnTextChanged(nFirstNonBlank, strMark, TRUE);
            pData->AddLine(nRow, nFirstNonBlank - nRowStart, strMark);
        } else {
            // Past a "--" after the blanks, then at most two characters back,
            // never before the row start.
            int nPos = nFirstNonBlank;
            if (m_text.GetAt(nPos) == '-' && m_text.GetAt(nPos + 1) == '-')
                nPos += 2;
            // "  --select": first non-blank at row start + 2, nPos + 4, nFrom + 2, so "--" goes. "
            // select": nothing to skip and nFrom is the row start, so the two blanks go. "x" at
            // the row start removes nothing.
            const int nFrom = std::max(nRowStart, nPos - 2);
            const CString strRemoved = m_text.Mid(nFrom, nPos - nFrom);
            if (!strRemoved.IsEmpty()) {
                CanDeleteText(nFrom, strRemoved);
                ChangeDelete(nFrom, nPos);
                OnTextChanged(nFrom, strRemoved, FALSE);
            }
            pData->AddLine(nRow, nFrom - nRowStart, strRemoved);
        }
    }
    if (bSelect)
        SelectWholeRows(nFirstRow, nLastRow, bRanBackwards);
    UpdateScrollBars();
    // A first row above the view scrolls it into view and redraws every row; otherwise only rows
    // from the first changed one are redrawn.
    if (nFirstRow < m_nFirstVisibleRow) {
        ScrollText(SB_VERT, SB_THUMBPOSITION, nFirstRow);
        RedrawRows(0, -1);
    } else {
        RedrawRows(nFirstRow, std::max(nFirstRow, GetVisibleRowCount()));
    }
    if (bSelect)
        SetCaret(m_nSelEnd, TRUE, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- case and replace

BOOL CCustomerEditCtrl::ChangeSelectionCase(BOOL bUpper)
{
    if (m_bReadOnly) {
        ::MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    if (!HasSelection())
        return FALSE;
    const int nLow = std::min(m_nSelStart, m_nSelEnd);
    const int nHigh = std::max(m_nSelStart, m_nSelEnd);
    CString strText = GetTextRange(nLow, nHigh);
    if (strText.IsEmpty())
        return FALSE;
    const std::string converted = CustomerEditChangeCase(static_cast<LPCTSTR>(strText), bUpper);
    // Deletion and insertion are one undo step.
    m_nSelStart = nLow;
    m_nSelEnd = nHigh;
    DeleteSelectedText(FALSE, FALSE, TRUE);
    InsertText(converted.c_str(), nLow, TRUE, FALSE, TRUE, FALSE, TRUE);
    return TRUE;
}

BOOL CCustomerEditCtrl::ReplaceSelText(LPCTSTR lpszText, BOOL /*bUnused*/, int nStart, int nEnd)
{
    // -1 and -1 mean the current selection.
    if (nStart == -1 && nEnd == -1)
        GetSel(nStart, nEnd);
    const int nLow = std::min(nStart, nEnd);
    const int nHigh = std::max(nStart, nEnd);
    const CString strText(lpszText != nullptr ? lpszText : "");
    // nStart 8 and nEnd 3 replace 3..8; an empty range inserts at nLow without deleting, and the
    // end is clipped to the text's length.
    if (nLow >= 0 && nHigh > nLow && nLow < GetTextLength()) {
        // Deletion and insertion are one undo step.
        m_nSelStart = nLow;
        m_nSelEnd = std::min(nHigh, GetTextLength());
        if (strText.IsEmpty())
            return DeleteSelectedText(TRUE, FALSE, FALSE);
        DeleteSelectedText(FALSE, FALSE, TRUE);
    }
    if (strText.IsEmpty())
        return FALSE;
    return InsertText(strText, nLow, TRUE, FALSE, TRUE, FALSE, TRUE);
}

// ---------------------------------------------------------------- tips and hooks

void CCustomerEditCtrl::InitTipMap()
{
    m_mapTips.SetAt("ind", "int ind = -1");
}

BOOL CCustomerEditCtrl::OnGetTipText(CString& strTip)
{
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    CString strOther;
    // A tip equal to the hyperlink or collapsed-block text is kept as it is.
    if (IsHyperlinkSupportEnabled() && GetHyperlinkTipText(strOther) && strOther == strTip)
        return TRUE;
    strOther.Empty();
    if (IsOutliningEnabled() && GetCollapsedBlockTipText(pt, strOther) && strOther == strTip)
        return TRUE;
    CString strDictionary;
    // A dictionary entry keyed by the tip's text replaces it.
    if (m_mapTips.Lookup(strTip, strDictionary)) {
        strTip = strDictionary;
        return TRUE;
    }
    // Any other tip is shown only while IntelliSense is on.
    return m_bEnableIntelliSense;
}

void CCustomerEditCtrl::OnFailedOperation(DWORD dwCode)
{
    // The base handles every code first; the switch adds messages and beeps.
    CKtvPEditCtrl::OnFailedOperation(dwCode);
    switch (dwCode) {
    case KTVP_FAIL_PAGE_UP:
        AfxMessageBox(IDS_PAGE_UP_FAILED, MB_OK);
        ::MessageBeep(static_cast<UINT>(-1));
        break;
    case SQLED_FAIL_EDIT_1:
    case SQLED_FAIL_EDIT_2:
    case KTVP_FAIL_COPY:
    case SQLED_FAIL_EDIT_4:
        AfxMessageBox(IDS_EDIT_FAILED, MB_OK);
        ::MessageBeep(static_cast<UINT>(-1));
        break;
    case KTVP_FAIL_NO_SELECTION:
    case KTVP_FAIL_INDENT:
    case KTVP_FAIL_DROP: break;
    default: ::MessageBeep(static_cast<UINT>(-1)); break;
    }
}

BOOL CCustomerEditCtrl::CanMoveMarker(CKtvPEditMarker* pMarker)
{
    // Pinned markers can be neither moved nor deleted; null passes.
    return pMarker == nullptr || (pMarker->m_dwMarkerType & SQLED_MARKER_PINNED) == 0;
}

BOOL CCustomerEditCtrl::CanDeleteMarker(CKtvPEditMarker* pMarker)
{
    return CanMoveMarker(pMarker);
}

void CCustomerEditCtrl::OnDrawMarker(CDC* pDC, CRect rect, const CKtvPEditMarker* pMarker)
{
    if (!m_bMarginBreakpoints || (pMarker->m_dwMarkerType & SQLED_MARKER_BREAKPOINT) == 0) {
        CKtvPEditCtrl::OnDrawMarker(pDC, rect, pMarker);
        return;
    }
    rect.InflateRect(-1, -1);
    const int nDiameter = rect.Height();
    // Example: rect (0,0,16,16) shrinks to (1,1,15,15); diameter 14, left = 1 + 7 - 7 - 1 = 0, so
    // the circle spans x 0..14, y 1..15.
    const int nLeft = rect.left + rect.Width() / 2 - nDiameter / 2 - 1;
    CPen pen(PS_SOLID, 1, RGB(127, 0, 0));
    CBrush brush(RGB(127, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Ellipse(nLeft, rect.top, nLeft + nDiameter, rect.top + nDiameter);
    // The old pen and brush go back before the local ones are destroyed at scope end, since a GDI
    // object selected into a DC should not be deleted.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void CCustomerEditCtrl::OnGetCharColor(TCHAR ch, int nOffset, COLORREF& clrText, COLORREF& clrBack)
{
    if (!m_bPlaceholderColors)
        return;
    // '<', '>' and '/' are blue wherever they stand.
    if (ch == '<' || ch == '>' || ch == '/') {
        clrText = RGB(0, 0, 255);
        return;
    }
    int nStart = -1;
    int nEnd = -1;
    // Outside any pair the colours are reset to the defaults.
    if (!FindEnclosingPair(nOffset, '<', '>', nStart, nEnd)) {
        clrText = GetDefaultTextColor();
        clrBack = GetDefaultBackColor();
        return;
    }
    // Inside "<%...%>" the given colours stay.
    if (nEnd - nStart >= 2 && m_text.GetAt(nStart + 1) == '%' && m_text.GetAt(nEnd - 1) == '%')
        return;
    if (clrText == GetDefaultTextColor())
        clrText = ch == '=' ? RGB(0, 0, 255) : RGB(255, 0, 0);
}

BOOL CCustomerEditCtrl::GetWordColor(LPCTSTR lpszWord, COLORREF& clrText, COLORREF& clrBack, int nOffset)
{
    return SqlEditorWordColor(*this, lpszWord, clrText, clrBack, nOffset);
}

// ---------------------------------------------------------------- plain SQL control

CCustomerViewEditCtrl::CCustomerViewEditCtrl() = default;

CCustomerViewEditCtrl::~CCustomerViewEditCtrl() = default;

BOOL CCustomerViewEditCtrl::GetWordColor(LPCTSTR lpszWord, COLORREF& clrText, COLORREF& clrBack, int nOffset)
{
    return SqlEditorWordColor(*this, lpszWord, clrText, clrBack, nOffset);
}

void CCustomerViewEditCtrl::CollectPaintBlocks(int nLineStart, int nLast, std::vector<KtvPBlockOccurrence>& found)
{
    SqlCollectPaintBlocks(*this, m_rowStates, nLineStart, nLast, found);
}

LRESULT CCustomerViewEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only WM_CREATE is intercepted, and no message is recorded for this control.
    if (message == WM_CREATE)
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    return CKtvPEditCtrl::WindowProc(message, wParam, lParam);
}

int CCustomerViewEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const LRESULT lBase = CKtvPEditCtrl::WindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(lpCreateStruct));
    // Same creation steps as the editor, with completion off.
    return CustomerEditCreate(*this, lBase, FALSE);
}
