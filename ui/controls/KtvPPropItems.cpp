/*
 * Four grid row types that keep their value in the base row's VARIANT and override how it is
 * drawn, formatted, parsed and edited. Small OwnedVariant helpers build a temporary VARIANT of the
 * right type for each base constructor and clear it afterwards. The colour row opens a CColorPopup
 * from its button. The grid later reaches the same m_pPopup through CloseColorPopup, UpdateColor
 * and its Escape handling, so ClosePopup clears that pointer before the window goes. The file
 * row's button runs a file dialog, the date row reads and writes fixed text patterns, and the font
 * row offers installed face names and changes only lfFaceName.
 */
#include "ui/controls/KtvPPropItems.h"

#include <cstdio>
#include <cstring>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CFileDialog.h"
#include "ui/commandbars/KtvPToolbarFontCombo.h"
#include "ui/controls/KtvPColorBar.h"
#include "ui/controls/KtvPColorButton.h"
#include "ui/frames/KtvPFontDesc.h"

// Run-time class information lets the grid pick out a colour row with DYNAMIC_DOWNCAST before it
// touches the row's popup.
IMPLEMENT_DYNAMIC(CKtvPColorProp, CKtvPProp)
IMPLEMENT_DYNAMIC(CKtvPFileProp, CKtvPProp)
IMPLEMENT_DYNAMIC(CKtvPDateTimeProp, CKtvPProp)
IMPLEMENT_DYNAMIC(CKtvPFontProp, CKtvPProp)

namespace {

// Same value as the grid's kGridEditorId, the id its message map uses for the editor's combo
// notifications.
constexpr UINT kPropItemEditorId = 3;

// A value the row keeps its own copy of: made in place, cleared when it goes.
struct OwnedVariant {
    // Copying is deleted below because each copy's destructor would clear the same BSTR again.
    VARIANT v;
    explicit OwnedVariant(VARTYPE vt)
    {
        VariantInit(&v);
        v.vt = vt;
    }
    // VariantClear frees a BSTR the value holds; a VT_I4 or VT_DATE value has nothing to free.
    ~OwnedVariant() { VariantClear(&v); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
};

// Used as PropI4(x).v in a constructor's initialiser: the temporary lives to the end of that full
// expression, so the base constructor reads a live value, and the value is cleared just after.
struct PropI4 : OwnedVariant {
    explicit PropI4(LONG n) : OwnedVariant(VT_I4) { v.lVal = n; }
};

struct PropText : OwnedVariant {
    // AllocSysString gives a new BSTR, which the destructor frees through VariantClear.
    explicit PropText(const CString& str) : OwnedVariant(VT_BSTR) { v.bstrVal = str.AllocSysString(); }
};

struct PropDate : OwnedVariant {
    explicit PropDate(DATE date) : OwnedVariant(VT_DATE) { v.date = date; }
};

// A plain in-place edit: read-only for a row that is disabled or not editable.
CWnd* CreatePlainEditor(CKtvPPropList* pList, CRect rectEdit, BOOL bReadOnly)
{
    // When Create fails, the edit object is deleted and nullptr is returned, which the callers
    // turn into bDefaultFormat FALSE.
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (bReadOnly)
        dwStyle |= ES_READONLY;
    auto* pEdit = new CEdit;
    if (!pEdit->Create(dwStyle, rectEdit, pList, kPropItemEditorId)) {
        delete pEdit;
        return nullptr;
    }
    return pEdit;
}

}  // namespace

// --- colour ------------------------------------------------------------------------------------------

CKtvPColorProp::CKtvPColorProp(const CString& strName, COLORREF color, CPalette* pPalette, LPCTSTR lpszDescr,
                               DWORD dwData)
    : CKtvPProp(strName, PropI4((LONG)color).v, lpszDescr, dwData),
      m_Color(color),
      m_ColorAutomatic((COLORREF)-1),
      m_bStdColorDlg(FALSE),
      m_nColumnsNumber(5),
      m_pPopup(nullptr)
{
    // m_Colors is filled from pPalette for the popup's colour cells; a null pPalette is passed on
    // to InitColors as it is.
    CKtvPColorBar::InitColors(pPalette, m_Colors);
    // Assigning rather than or-ing replaces any flags the base set; PROP_HAS_BUTTON is what the
    // grid's F4 and Alt+Up/Down checks look for before running the button.
    m_dwFlags = PROP_HAS_BUTTON;
}

// The popup is closed so it never outlives the row whose m_pPopup names it.
CKtvPColorProp::~CKtvPColorProp() { ClosePopup(); }

void CKtvPColorProp::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable)
{
    // An empty label turns the automatic entry off: FormatValue then has no label to show and
    // ParseValue skips the label check.
    m_strAutoColor = bEnable && lpszLabel != nullptr ? lpszLabel : _T("");
    m_ColorAutomatic = colorAutomatic;
}

void CKtvPColorProp::EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg, BOOL bEnable)
{
    m_strOtherColor = bEnable && lpszLabel != nullptr ? lpszLabel : _T("");
    // The flag is stored inverted: bAltColorDlg TRUE means the standard dialog is not used.
    m_bStdColorDlg = !bAltColorDlg;
}

CString CKtvPColorProp::FormatValue()
{
    // (COLORREF)-1 marks automatic and falls back to m_ColorAutomatic; the label is shown only
    // when that is also -1. For example RGB(255, 128, 0) gives "255, 128, 0".
    const COLORREF color = m_Color == (COLORREF)-1 ? m_ColorAutomatic : m_Color;
    if (color == (COLORREF)-1)
        return m_strAutoColor;
    CString str;
    str.Format(_T("%d, %d, %d"), GetRValue(color), GetGValue(color), GetBValue(color));
    return str;
}

// "R, G, B" with each part 0 to 255; the automatic label chooses the automatic colour.
BOOL CKtvPColorProp::ParseValue(const CString& strText)
{
    // The text is trimmed first, so surrounding spaces neither block the label match nor count as
    // trailing text.
    CString str = strText;
    str.Trim();
    if (!m_strAutoColor.IsEmpty() && str == m_strAutoColor) {
        SetColor((COLORREF)-1);
        return TRUE;
    }
    int r = -1, g = -1, b = -1;
    char chExtra = 0;
    // Spaces in the format match any white space, so "12,34, 56" and "12 , 34 , 56" both read
    // three values. The trailing %c reads any leftover character and makes the count 4, so
    // "12,34,56x" is refused, as is "12,34" with a count of 2.
    if (std::sscanf((LPCTSTR)str, "%d , %d , %d %c", &r, &g, &b, &chExtra) != 3)
        return FALSE;
    // Each part must fit in a byte: "300, 0, 0" reads three values but fails here.
    for (int n : {r, g, b})
        if (n < 0 || n > 255)
            return FALSE;
    SetColor(RGB(r, g, b));
    return TRUE;
}

void CKtvPColorProp::SetColor(COLORREF color)
{
    m_Color = color;
    // The old value is cleared before its type is overwritten, so a previous BSTR is freed.
    VariantClear(&m_varValue);
    m_varValue.vt = VT_I4;
    m_varValue.lVal = (LONG)color;
    // The row is repainted only once the grid window exists. The rectangle leaves out one pixel at
    // the top and one at the bottom, and UpdateWindow paints at once instead of waiting for the
    // next paint message.
    if (m_pWndList != nullptr && m_pWndList->GetSafeHwnd() != nullptr) {
        CRect rect = m_Rect;
        rect.DeflateRect(0, 1);
        m_pWndList->InvalidateRect(rect);
        m_pWndList->UpdateWindow();
    }
    // An open editor is refreshed, so committing it later parses the new colour rather than stale
    // text.
    if (m_pWndInPlace != nullptr && m_pWndInPlace->GetSafeHwnd() != nullptr)
        m_pWndInPlace->SetWindowText(FormatValue());
}

void CKtvPColorProp::DrawValue(CDC* pDC, CRect rect)
{
    // A swatch the height of the row before the text.
    CRect rectSwatch = rect;
    // Example: a 20-pixel row deflates to a swatch 14 pixels high and 14 wide, set 3 pixels in,
    // and the text then starts at rect.left + 18.
    rectSwatch.DeflateRect(3, 3);
    rectSwatch.right = rectSwatch.left + rectSwatch.Height();
    const COLORREF color = m_Color == (COLORREF)-1 ? m_ColorAutomatic : m_Color;
    // Nothing is filled when both the colour and the automatic colour are -1, but the text still
    // moves right past the empty swatch space.
    if (color != (COLORREF)-1 && rectSwatch.Width() > 0) {
        CBrush brush(color);
        pDC->FillRect(rectSwatch, &brush);
        pDC->Draw3dRect(rectSwatch, RGB(0, 0, 0), RGB(0, 0, 0));
    }
    rect.left = rectSwatch.right + 1;
    CKtvPProp::DrawValue(pDC, rect);
}

CWnd* CKtvPColorProp::CreateEditor(CRect rectEdit, BOOL& bDefaultFormat)
{
    // The editor starts after the swatch, where the text is drawn.
    rectEdit.left += rectEdit.Height() + 2;
    // The editor is read-only when the row is disabled or not editable; bDefaultFormat reports
    // whether an editor was made.
    CWnd* pEditor = CreatePlainEditor(m_pWndList, rectEdit, !m_bEnabled || !m_bAllowEdit);
    bDefaultFormat = pEditor != nullptr;
    return pEditor;
}

void CKtvPColorProp::OnButtonClick(CPoint)
{
    // A live grid window is needed, since the popup is placed from the grid's row geometry and
    // created with the grid as its parent.
    if (m_pWndList == nullptr || m_pWndList->GetSafeHwnd() == nullptr)
        return;
    // A second press closes the open palette.
    if (m_pPopup != nullptr) {
        ClosePopup();
        m_bButtonIsDown = FALSE;
        Redraw();
        return;
    }
    // The palette takes the mouse from the grid's edit.
    ::ReleaseCapture();
    // The list stays empty, so no document colours are offered.
    CList<COLORREF, COLORREF> lstDocColors;
    m_pPopup = new CColorPopup(m_Colors, m_Color, m_strAutoColor, m_strOtherColor, nullptr, lstDocColors,
                               m_nColumnsNumber, 0, 0, m_ColorAutomatic, (UINT)-1, nullptr);
    // The colour bar is told which grid to report to, and whether its "other" button uses the
    // standard colour dialog.
    m_pPopup->m_wndColorBar.m_pWndPropList = m_pWndList;
    m_pPopup->m_wndColorBar.m_UseStandardDialog = m_bStdColorDlg;

    CRect rectValue = m_Rect;
    // This is the value column's left edge, the same x at which DrawProperty starts values; with
    // the row's bottom it places the popup just under the value, in screen coordinates.
    rectValue.left = m_pWndList->GetListRect().left + m_pWndList->GetNameColumnWidth() + 1;
    m_pWndList->ClientToScreen(rectValue);
    if (!m_pPopup->Create(m_pWndList, rectValue.left, rectValue.bottom, nullptr)) {
        // A refused popup has closed itself.
        m_pPopup = nullptr;
        return;
    }
    // The pressed look lasts until a second press, ClosePopup or the grid's CloseColorPopup clears
    // it.
    m_bButtonIsDown = TRUE;
    Redraw();
}

BOOL CKtvPColorProp::EndEdit()
{
    // The palette is closed before the base ends the edit, so no popup is left over a closed
    // editor.
    ClosePopup();
    return CKtvPProp::EndEdit();
}

void CKtvPColorProp::ClosePopup()
{
    // m_pPopup is cleared before the window is destroyed, so a call that reaches the row during
    // DestroyWindow sees no popup, and a second ClosePopup does nothing.
    CColorPopup* pPopup = m_pPopup;
    if (pPopup == nullptr)
        return;
    m_pPopup = nullptr;
    // The palette goes without calling back into a row that closed it.
    pPopup->m_wndColorBar.m_pWndPropList = nullptr;
    if (pPopup->GetSafeHwnd() != nullptr)
        pPopup->DestroyWindow();
}

// --- file --------------------------------------------------------------------------------------------

CKtvPFileProp::CKtvPFileProp(const CString& strName, BOOL bOpenFileDialog, const CString& strFileName,
                             LPCTSTR lpszDefExt, DWORD dwFlags, LPCTSTR lpszFilter, LPCTSTR lpszDescr, DWORD dwData)
    : CKtvPProp(strName, PropText(strFileName).v, lpszDescr, dwData),
      m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt == nullptr ? _T("") : lpszDefExt),
      m_dwFileFlags(dwFlags),
      m_strFilter(lpszFilter == nullptr ? _T("") : lpszFilter)
{
    // The dialog settings are kept for ChooseFile; a null default extension or filter is stored as
    // an empty string.
    m_dwFlags = PROP_HAS_BUTTON;
}

BOOL CKtvPFileProp::ChooseFile(CString& strPath)
{
    // Empty strings are passed as nullptr, so the dialog gets no default extension or filter;
    // strPath seeds the file name, and the grid is the dialog's parent.
    CFileDialog dlg(m_bOpenFileDialog, m_strDefExt.IsEmpty() ? nullptr : (LPCTSTR)m_strDefExt, strPath,
                    m_dwFileFlags, m_strFilter.IsEmpty() ? nullptr : (LPCTSTR)m_strFilter, m_pWndList);
    // On cancel or failure strPath is left untouched and FALSE is returned.
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strPath = dlg.GetPathName();
    return TRUE;
}

void CKtvPFileProp::OnButtonClick(CPoint)
{
    // The dialog starts from the committed value, or from the editor's text when an editor is
    // open, so a path that was typed but not yet committed is kept.
    CString strPath = FormatValue();
    if (m_pWndInPlace != nullptr)
        m_pWndInPlace->GetWindowText(strPath);
    if (!ChooseFile(strPath))
        return;
    // The grid tells its owner of the change once the button returns.
    if (m_pWndInPlace != nullptr) {
        m_pWndInPlace->SetWindowText(strPath);
        m_pWndInPlace->SetFocus();
    }
    // ParseValue's result is not checked here; the grid's RunButton compares FormatValue before
    // and after to decide whether to notify.
    ParseValue(strPath);
    Redraw();
}

// --- date and time -----------------------------------------------------------------------------------

CKtvPDateTimeProp::CKtvPDateTimeProp(const CString& strName, const COleDateTime& date, LPCTSTR lpszDescr,
                                     DWORD dwData, DWORD dwFlags)
    : CKtvPProp(strName, PropDate((DATE)date).v, lpszDescr, dwData), m_dwDateFlags(dwFlags)
{
}

CString CKtvPDateTimeProp::FormatValue()
{
    // A date whose status is not valid formats as an empty string.
    const COleDateTime date(m_varValue.date);
    if (date.GetStatus() != COleDateTime::valid)
        return _T("");
    // DateOnly drops the time part from the shown text.
    return date.Format((m_dwDateFlags & DateOnly) ? _T("%Y-%m-%d") : _T("%Y-%m-%d %H:%M:%S"));
}

BOOL CKtvPDateTimeProp::ParseValue(const CString& strText)
{
    CString str = strText;
    str.Trim();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char chExtra = 0;
    // sscanf stops at the first mismatch, so the count tells how much matched: a date alone reads
    // 3 fields and a full date with its time reads 6. Hours and minutes without seconds read 5,
    // and any trailing character makes 7; both are refused below.
    const int nRead = std::sscanf((LPCTSTR)str, "%d-%d-%d %d:%d:%d %c", &y, &mo, &d, &h, &mi, &s, &chExtra);
    // A date alone, or a date with its whole time.
    if (nRead != 3 && nRead != 6)
        return FALSE;
    // With DateOnly a time part is refused even when it is complete.
    if ((m_dwDateFlags & DateOnly) && nRead != 3)
        return FALSE;
    COleDateTime date;
    // A date alone keeps h, mi and s at 0, so it stands for midnight. SetDateTime returns non-zero
    // for an impossible date such as month 13, and the stored value is then left unchanged.
    if (date.SetDateTime(y, mo, d, h, mi, s) != 0)
        return FALSE;
    // The old value is cleared before it is retyped, so anything it held is freed.
    VariantClear(&m_varValue);
    m_varValue.vt = VT_DATE;
    m_varValue.date = (DATE)date;
    return TRUE;
}

void CKtvPDateTimeProp::SetDate(const COleDateTime& date)
{
    // The value goes through the base's SetValue rather than being written into m_varValue
    // directly.
    const PropDate value((DATE)date);
    SetValue(value.v);
}

CWnd* CKtvPDateTimeProp::CreateEditor(CRect rectEdit, BOOL& bDefaultFormat)
{
    CWnd* pEditor = CreatePlainEditor(m_pWndList, rectEdit, !m_bEnabled || !m_bAllowEdit);
    bDefaultFormat = pEditor != nullptr;
    return pEditor;
}

BOOL CKtvPDateTimeProp::SetValueCursor() const
{
    // While an edit is open, FALSE leaves the cursor to the grid's default handling; otherwise the
    // I-beam shows that the value can be typed.
    if (m_bInPlaceEdit)
        return FALSE;
    ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    return TRUE;
}

BOOL CKtvPDateTimeProp::OnTypedChar(UINT nChar)
{
    // The editor is emptied before the character is sent, so the first key typed starts a new
    // value instead of adding to the shown date.
    if (m_bAllowEdit && m_bEnabled && m_pWndInPlace != nullptr) {
        m_pWndInPlace->SetWindowText(_T(""));
        m_pWndInPlace->SendMessage(WM_CHAR, (WPARAM)nChar);
        return TRUE;
    }
    // Rows that are disabled, read-only or without an editor fall back to the base handling.
    return CKtvPProp::OnTypedChar(nChar);
}

// --- font --------------------------------------------------------------------------------------------

CKtvPFontProp::CKtvPFontProp(const CString& strName, const LOGFONT& lf, LPCTSTR lpszDescr, DWORD dwData)
    : CKtvPProp(strName, PropText(lf.lfFaceName).v, lpszDescr, dwData), m_lf(lf)
{
    // The faces the system has, as the toolbar's font box lists them.
    CKtvPToolbarFontCombo faces(0, -1);
    // Each face in the shared font list becomes a drop-down option, in that list's order.
    const CObList& lstFonts = CKtvPToolbarFontCombo::GetFontList();
    for (POSITION pos = lstFonts.GetHeadPosition(); pos != nullptr;)
        AddOption(static_cast<CKtvPFontDesc*>(lstFonts.GetNext(pos))->m_strName);
    // The font's own face is offered even when it is not installed.
    AddOption(lf.lfFaceName);
    // With editing off, the grid's PreTranslateMessage sends keys to OnTypedChar instead of the
    // edit, hides the edit's caret and swallows right-clicks in it.
    m_bAllowEdit = FALSE;
}

BOOL CKtvPFontProp::ParseValue(const CString& strText)
{
    // lfFaceName holds LF_FACESIZE characters including the terminator, so with LF_FACESIZE at 32
    // a 31-character name fits and a 32-character name is refused; empty text is refused too.
    if (strText.IsEmpty() || strText.GetLength() >= LF_FACESIZE)
        return FALSE;
    // The base parse runs first, and m_lf changes only when it succeeds.
    if (!CKtvPProp::ParseValue(strText))
        return FALSE;
    // The copy is bounded, and the last character is then set to 0, so lfFaceName always ends in a
    // terminator.
    std::strncpy(m_lf.lfFaceName, (LPCTSTR)strText, LF_FACESIZE - 1);
    m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return TRUE;
}
