// Parameter tips: the signature of the procedure or function being called,
// read from the server when the call is typed, shown below the caret and
// followed while the arguments are typed.
#include "sqleditor/CustomerEditCtrl.h"

#include "editctrl/KtvPIntelliSenseData.h"
#include "sqleditor/CustomerEditCtrlServer.h"
#include "sqleditor/FuncTipWnd.h"
#include "sqleditor/SqlNames.h"

namespace {

// Thin local alias, so that the tip code reads the fields of the sp_sproc_columns rows through the
// same NULL-as-empty conversion the completion lists use.
CString TipFieldText(ADODB::_Recordset* pRecordset, LPCTSTR lpszField)
{
    return tw::sqleditor::RecordsetFieldText(pRecordset, lpszField);
}

// The header of the routine from the first row that describes its result:
// the return value's type, or "Table" for a routine returning one.
CString TipHeader(ADODB::_Recordset* pRecordset, const CString& strName)
{
    // A count of zero or below (below zero when the provider cannot tell) gives the bare name. The
    // loop stops at the first row of kind 5 (return value) or 3 (result column), so a function
    // returning int yields "int name". The recordset is rewound at the end so that the caller's
    // parameter loop starts on the first row.
    if (pRecordset->GetRecordCount() <= 0)
        return strName;
    CString strHeader;
    pRecordset->MoveFirst();
    while (!pRecordset->GetEOF() && strHeader.IsEmpty()) {
        const CString strKind = TipFieldText(pRecordset, "COLUMN_TYPE");
        if (strKind == "5")
            strHeader = TipFieldText(pRecordset, "TYPE_NAME") + " " + strName;
        else if (strKind == "3")
            strHeader = "Table " + strName;
        pRecordset->MoveNext();
    }
    pRecordset->MoveFirst();
    return strHeader.IsEmpty() ? strName : strHeader;
}

// A parameter as the tip shows it: name, type and, for some types, size.
CString TipParameter(ADODB::_Recordset* pRecordset)
{
    // sysname is shown as nvarchar. Floating and exact numeric types add precision and scale
    // joined by a dot: numeric with PRECISION 10 and SCALE 2 gives "@amount numeric(10.2)".
    // Character types add only PRECISION, and every other type shows no size.
    CString strType = TipFieldText(pRecordset, "TYPE_NAME");
    if (strType == "sysname")
        strType = "nvarchar";
    CString strText = TipFieldText(pRecordset, "COLUMN_NAME") + " " + strType;
    if (strType == "decimal" || strType == "numeric" || strType == "float" || strType == "real")
        strText += "(" + TipFieldText(pRecordset, "PRECISION") + "." + TipFieldText(pRecordset, "SCALE") + ")";
    else if (strType == "char" || strType == "varchar" || strType == "nchar" || strType == "nvarchar")
        strText += "(" + TipFieldText(pRecordset, "PRECISION") + ")";
    return strText;
}

bool IsShownParameter(const CString& strKind)
{
    // In (1), in/out (2) and out (4); the return value and table rows are not arguments.
    return strKind == "1" || strKind == "2" || strKind == "4";
}

} // namespace

int CCustomerEditCtrl::GetProcParams(CString strName)
{
    // The list is emptied before any check, so each early return leaves it empty rather than
    // holding the previous routine's signature.
    m_mapMemberList.RemoveAll();
    strName.MakeLower();
    if (!IsKnownObject(strName) || m_pMainFrame == nullptr)
        return 0;
    const int nCode = tw::sqleditor::KnownObjectCode(*this, strName);
    // Only procedures and functions get a tip; any other known object returns with the list empty
    // and no tip flag set.
    if (nCode != CompletionProcedure && nCode != CompletionFunction)
        return 0;
    CString strCode;
    strCode.Format("%d", nCode);
    // The tip's kind is recorded before the server is asked, so the character tracking treats ')'
    // or ']' by kind even when the read fails.
    if (nCode == CompletionProcedure)
        m_bProcedureTip = 1;
    else
        m_bFunctionTip = 1;
    CMainFrame& frame = *m_pMainFrame;
    try {
        if (!frame.m_SQLServer)
            return 0;
        // The batch first switches to the database in the frame's current-database box, so the
        // routine's columns are looked up there.
        CString strSQL = "use " + SqlQuoteName(tw::sqleditor::CurrentDatabaseName()) + "; ";
        strSQL += "Execute sp_sproc_columns " + SqlRoutineArguments(strName) + ";";
        {
            // The inner block ends the scope right after the call, so the keystroke limit covers
            // only this read and the earlier limit is back before the results are converted.
            tw::sqleditor::KeystrokeQueryScope scope(&frame);
            frame.m_QueryResults = frame.m_SQLServer->ExecuteWithResults(static_cast<LPCTSTR>(strSQL));
        }
        ADODB::_RecordsetPtr pRecordset;
        if (FAILED(pRecordset.CreateInstance("ADODB.Recordset")))
            return 0;
        frame.QueryResultsToRecordset(frame.m_QueryResults, pRecordset);
        if (pRecordset->GetState() == ADODB::adStateClosed)
            return 0;
        // The header goes in first under the routine's code. Each row that has a type and a name
        // and is an argument (kind 1, 2 or 4) then adds one parameter line. The loop stops at the
        // record count or at EOF, whichever comes first.
        m_mapMemberList.SetAt(TipHeader(pRecordset, strName), strCode);
        if (pRecordset->GetRecordCount() > 0)
            pRecordset->MoveFirst();
        for (long handled = 0; handled < pRecordset->GetRecordCount() && !pRecordset->GetEOF(); ++handled) {
            if (!TipFieldText(pRecordset, "TYPE_NAME").IsEmpty() && IsShownParameter(TipFieldText(pRecordset, "COLUMN_TYPE")) &&
                !TipFieldText(pRecordset, "COLUMN_NAME").IsEmpty())
                m_mapMemberList.SetAt(TipParameter(pRecordset), strCode);
            pRecordset->MoveNext();
        }
        pRecordset->Close();
    } catch (const _com_error&) {
        // Nothing is shown: what was read before the error stays.
    } catch (CException* pError) {
        // MFC exceptions arrive as heap objects and must be deleted by the handler that catches
        // them.
        pError->Delete();
    }
    return 0;
}

// ---------------------------------------------------------------- tracking

namespace {

// Scans the text from the tip's start to nEnd: the number of the argument
// there (1 + the commas outside string literals and nested parentheses),
// and whether nEnd lies outside any literal.
struct TipArgumentScan {
    int nArgument = 1;
    bool bOutsideQuotes = true;
    // Parentheses opened since the tip's start and not yet closed.
    int nDepth = 0;
};

// Example: with "a, 'x,y', f(b,c), d" after the tip's start, only the three commas at depth 0
// outside literals count, so nArgument is 4. A ')' with no open parenthesis is ignored rather than
// driving the depth below zero. nEnd is clamped to the text length.
TipArgumentScan ScanTipArguments(const CString& strText, int nStart, int nEnd)
{
    TipArgumentScan scan;
    char chQuote = 0;
    int nDepth = 0;
    nEnd = std::min(nEnd, strText.GetLength());
    for (int i = std::max(nStart, 0); i < nEnd; ++i) {
        const char ch = strText[i];
        if (chQuote != 0) {
            if (ch == chQuote)
                chQuote = 0;  // a doubled quote closes and opens again
            continue;
        }
        if (ch == '\'' || ch == '"')
            chQuote = ch;
        else if (ch == '(')
            ++nDepth;
        else if (ch == ')' && nDepth > 0)
            --nDepth;
        else if (ch == ',' && nDepth == 0)
            ++scan.nArgument;
    }
    scan.bOutsideQuotes = chQuote == 0;
    scan.nDepth = nDepth;
    return scan;
}

// The tip is repainted only when the highlighted argument actually changes and its text window
// exists.
void SetTipArgument(CCustomerEditCtrl& edit, int nArgument)
{
    if (edit.m_pFuncTipWnd == nullptr)
        return;
    CFuncTipStatic& text = edit.m_pFuncTipWnd->m_dlgTip.m_wndText;
    if (text.m_nCurrentParam == nArgument)
        return;
    text.m_nCurrentParam = nArgument;
    if (text.m_hWnd != nullptr)
        text.Invalidate();
}

} // namespace

BOOL CCustomerEditCtrl::IsOutsideQuotes()
{
    // Returns FALSE when no tip is open or the character before the caret lies before the tip's
    // start. Otherwise the scan stops one short of the caret offset.
    if (m_pFuncTipWnd == nullptr || !m_bFuncTipOpen || m_nCaretOffset - 1 < m_nFuncTipStart)
        return FALSE;
    return ScanTipArguments(GetText(), m_nFuncTipStart, m_nCaretOffset - 1).bOutsideQuotes;
}

void CCustomerEditCtrl::CloseFuncTip()
{
    // The owner link is cleared before the close is posted, and the editor forgets the window at
    // once. All tip state is reset, so tracking ignores keys until a new tip opens.
    if (m_pFuncTipWnd != nullptr) {
        // The tip closes later, from the queue: by then this editor may be gone.
        m_pFuncTipWnd->m_pOwnerEdit = nullptr;
        if (m_pFuncTipWnd->m_hWnd != nullptr)
            m_pFuncTipWnd->PostMessage(WM_CLOSE);
        m_pFuncTipWnd = nullptr;
    }
    m_bFuncTipOpen = 0;
    m_nFuncTipStart = 0;
    m_bProcedureTip = 0;
    m_bFunctionTip = 0;
}

void CCustomerEditCtrl::TrackFuncTipChar(UINT nChar)
{
    if (m_pFuncTipWnd == nullptr || !m_bFuncTipOpen)
        return;
    // ',' re-counts the arguments up to the caret, but only when the comma is not inside a
    // literal. ')' closes procedure tips only, ']' closes function tips only, and ';' closes
    // either kind.
    switch (nChar) {
    case ',':
        if (IsOutsideQuotes())
            SetTipArgument(*this, ScanTipArguments(GetText(), m_nFuncTipStart, m_nCaretOffset).nArgument);
        break;
    case ')': {
        // A parenthesis that closes one opened inside the arguments, or one
        // inside a literal, leaves the tip open.
        const TipArgumentScan scan = ScanTipArguments(GetText(), m_nFuncTipStart, m_nCaretOffset - 1);
        if (m_bProcedureTip && scan.bOutsideQuotes && scan.nDepth == 0)
            CloseFuncTip();
        break;
    }
    case ']':
        if (m_bFunctionTip)
            CloseFuncTip();
        break;
    case ';':
        if (m_bProcedureTip || m_bFunctionTip)
            CloseFuncTip();
        break;
    default: break;
    }
}

void CCustomerEditCtrl::TrackFuncTipKey(UINT nVirtKey)
{
    if (m_pFuncTipWnd == nullptr || !m_bFuncTipOpen)
        return;
    const CString strText = GetText();
    const int nCaret = m_nCaretOffset;
    const int nCount = m_pFuncTipWnd->m_dlgTip.m_wndText.m_nParamCount;
    switch (nVirtKey) {
    // Stepping back before the tip's start closes it. Otherwise the argument is counted without
    // the character the caret is leaving.
    case VK_BACK:
    case VK_LEFT:
        if (nCaret - 1 < m_nFuncTipStart) {
            CloseFuncTip();
            break;
        }
        // The caret is about to step back over the character before it.
        SetTipArgument(*this, std::max(1, ScanTipArguments(strText, m_nFuncTipStart, nCaret - 1).nArgument));
        break;
    case VK_RIGHT: {
        // A ')' or ';' outside any literal just before the caret closes the tip. Otherwise the
        // argument one character ahead is highlighted, capped at the parameter count and never
        // below 1: with 3 parameters a count of 5 shows 3, and with 0 parameters it shows 1.
        if (nCaret - 1 < m_nFuncTipStart)
            break;
        const char chBefore = nCaret > 0 && nCaret <= strText.GetLength() ? strText[nCaret - 1] : '\0';
        const TipArgumentScan before = ScanTipArguments(strText, m_nFuncTipStart, nCaret - 1);
        if ((chBefore == ')' || chBefore == ';') && before.bOutsideQuotes) {
            CloseFuncTip();
            break;
        }
        if (nCaret < strText.GetLength())
            SetTipArgument(*this,
                           std::min(std::max(nCount, 1), ScanTipArguments(strText, m_nFuncTipStart, nCaret + 1).nArgument));
        break;
    }
    case VK_UP:
    case VK_DOWN: {
        if (nCaret - 1 < m_nFuncTipStart)
            break;
        // Moving up or down closes the tip when the text taken from its start holds a line break.
        const CString strSpan = strText.Mid(m_nFuncTipStart, nCaret);
        if (strSpan.FindOneOf("\r\n") >= 0)
            CloseFuncTip();
        break;
    }
    case VK_RETURN:
    case VK_MENU:
    case VK_ESCAPE: CloseFuncTip(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- opening

BOOL CCustomerEditCtrl::ShowFuncTipWnd(CObList& list, int x, int y)
{
    if (list.IsEmpty())
        return FALSE;
    // One tip at a time.
    if (m_pFuncTipWnd != nullptr && m_pFuncTipWnd->m_hWnd != nullptr)
        m_pFuncTipWnd->DestroyWindow();
    // The record is cleared before creating, so a failed Create leaves no tip recorded.
    m_pFuncTipWnd = nullptr;
    m_bFuncTipOpen = 0;
    auto* pTip = new CCustomerEditIntelliFuncWnd;
    if (!pTip->Create(&list, WS_POPUP | WS_VISIBLE | MFS_SYNCACTIVE, x, y, this, 0)) {
        m_pFuncTipWnd = nullptr;
        m_bFuncTipOpen = 0;
        if (pTip->m_hWnd != nullptr)
            pTip->DestroyWindow();  // deletes itself once its window is gone
        else
            delete pTip;
        return FALSE;
    }
    return TRUE;
}

BOOL CCustomerEditCtrl::FindObjectBeforeParen(LPCTSTR lpszText, int& nOffset, CString& strName)
{
    if (lpszText == nullptr)
        return FALSE;
    // Starting just before nOffset (clamped to the text length), blanks that are not completion
    // characters are skipped. First the qualified name ending there is tried. If that fails, the
    // preceding name followed by a dot is tried. On success nOffset moves to just past the found
    // character.
    int i = std::min<int>(nOffset, static_cast<int>(std::strlen(lpszText))) - 1;
    while (i >= 0 && m_strBlanks.Find(lpszText[i]) >= 0 && m_strIntelliSenseChars.Find(lpszText[i]) < 0)
        --i;
    if (i < 0)
        return FALSE;
    CString strFound;
    if (GetQualifiedNameAt(lpszText, i, strFound) && IsKnownObject(strFound)) {
        strName = strFound;
        nOffset = i + 1;
        return TRUE;
    }
    if (GetPrevQualifiedName(lpszText, i, strFound) && IsKnownObject(strFound + ".")) {
        strName = strFound + ".";
        nOffset = i + 1;
        return TRUE;
    }
    return FALSE;
}

BOOL CCustomerEditCtrl::FillFuncTipList(CObList& list, LPCTSTR lpszWord)
{
    if (!m_bEnableIntelliSense || lpszWord == nullptr)
        return FALSE;
    CString strWord(lpszWord);
    // "dbo." is accepted when "dbo" is known: the word is tried whole and without its last
    // character. The list's previous items are freed before the member list is copied in, and an
    // empty result counts as failure.
    const CString strWithoutLast = strWord.IsEmpty() ? strWord : strWord.Left(strWord.GetLength() - 1);
    if (!IsKnownObject(strWord) && !IsKnownObject(strWithoutLast))
        return FALSE;
    KtvPDeleteIntelliSenseItems(list);
    AddMemberListItems(list);
    return !list.IsEmpty();
}

BOOL CCustomerEditCtrl::FillFuncTipListAt(int& nOffset, CObList& list)
{
    CString strName;
    const CString strText = GetText();
    if (!FindObjectBeforeParen(strText, nOffset, strName))
        return FALSE;
    return FillFuncTipList(list, strName);
}

BOOL CCustomerEditCtrl::InvokeFuncTip()
{
    CObList list;
    int nOffset = m_nCaretOffset;
    // On failure whatever the fill added to the list is freed before the failure is reported.
    if (!FillFuncTipListAt(nOffset, list)) {
        KtvPDeleteIntelliSenseItems(list);
        OnFailedOperation(8);
        return FALSE;
    }
    POINT pt{};
    // The tip is placed at the caret's client point converted to screen coordinates. The tip's
    // start is recorded only when it opened, and the tracking measures arguments from there.
    OffsetToPoint(m_nCaretOffset, pt);
    ::ClientToScreen(m_hWnd, &pt);
    const BOOL bShown = ShowFuncTipWnd(list, pt.x, pt.y);
    if (bShown) {
        m_bFuncTipOpen = 1;
        m_nFuncTipStart = m_nCaretOffset;
    }
    // The list's items are freed whether or not the tip opened.
    KtvPDeleteIntelliSenseItems(list);
    return bShown;
}
