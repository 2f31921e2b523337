// The property grid's specialised rows: a colour with a palette popup, a file
// path with a file dialog, a date and time, and a font face from the installed
// faces. Each keeps its value in the row's VARIANT, so the grid's commit,
// discard and change notification work for them as for any row.
#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/comctl/dialogs/commdlg.h"
#include "platform/win32/gdi/wingdi.h"
#include "ui/controls/KtvPPropList.h"

class CColorPopup;
class CPalette;

// A colour, held as a VT_I4 RGB value and shown as a swatch with "R, G, B";
// the "..." button opens the library's colour palette under the row, whose
// choice comes back through the grid's UpdateColor.
class CKtvPColorProp : public CKtvPProp {
    DECLARE_DYNAMIC(CKtvPColorProp)
    friend class CKtvPPropList;

public:
    CKtvPColorProp(const CString& strName, COLORREF color, CPalette* pPalette = nullptr, LPCTSTR lpszDescr = nullptr,
                   DWORD dwData = 0);
    ~CKtvPColorProp() override;

    void DrawValue(CDC* pDC, CRect rect) override;
    CString FormatValue() override;
    BOOL ParseValue(const CString& strText) override;
    CWnd* CreateEditor(CRect rectEdit, BOOL& bDefaultFormat) override;
    void OnButtonClick(CPoint point) override;
    BOOL EndEdit() override;

    COLORREF GetColor() const { return m_Color; }
    // Stores the colour, repaints the row and shows it in an open editor.
    void SetColor(COLORREF color);
    void EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable = TRUE);
    void EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg = TRUE, BOOL bEnable = TRUE);
    void SetColumnsNumber(int nColumns) { m_nColumnsNumber = nColumns; }
    CColorPopup* GetPopup() const { return m_pPopup; }

protected:
    void ClosePopup();

    COLORREF m_Color;
    COLORREF m_ColorAutomatic;
    CString m_strAutoColor;
    CString m_strOtherColor;
    BOOL m_bStdColorDlg;
    int m_nColumnsNumber;
    CArray<COLORREF, COLORREF> m_Colors;
    CColorPopup* m_pPopup;
};

// A file path (VT_BSTR), typed or chosen with the "..." button's file dialog.
class CKtvPFileProp : public CKtvPProp {
    DECLARE_DYNAMIC(CKtvPFileProp)

public:
    CKtvPFileProp(const CString& strName, BOOL bOpenFileDialog, const CString& strFileName,
                  LPCTSTR lpszDefExt = nullptr, DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  LPCTSTR lpszFilter = nullptr, LPCTSTR lpszDescr = nullptr, DWORD dwData = 0);

    void OnButtonClick(CPoint point) override;

protected:
    // The file dialog: TRUE with the chosen path in strPath.
    virtual BOOL ChooseFile(CString& strPath);

    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    DWORD m_dwFileFlags;
    CString m_strFilter;
};

// A date and time (VT_DATE) shown and typed as "YYYY-MM-DD HH:MM:SS", or
// "YYYY-MM-DD" for a date alone; a text that is no date is refused.
class CKtvPDateTimeProp : public CKtvPProp {
    DECLARE_DYNAMIC(CKtvPDateTimeProp)

public:
    enum { DateOnly = 1 };
    CKtvPDateTimeProp(const CString& strName, const COleDateTime& date, LPCTSTR lpszDescr = nullptr,
                      DWORD dwData = 0, DWORD dwFlags = 0);

    CString FormatValue() override;
    BOOL ParseValue(const CString& strText) override;
    CWnd* CreateEditor(CRect rectEdit, BOOL& bDefaultFormat) override;
    BOOL SetValueCursor() const override;
    BOOL OnTypedChar(UINT nChar) override;

    COleDateTime GetDate() const { return COleDateTime(m_varValue.date); }
    void SetDate(const COleDateTime& date);

protected:
    DWORD m_dwDateFlags;
};

// A font: its face is chosen from the installed faces in the row's drop-down
// list (or typed letters pick the next face), the rest of the font is kept.
class CKtvPFontProp : public CKtvPProp {
    DECLARE_DYNAMIC(CKtvPFontProp)

public:
    CKtvPFontProp(const CString& strName, const LOGFONT& lf, LPCTSTR lpszDescr = nullptr, DWORD dwData = 0);

    BOOL ParseValue(const CString& strText) override;
    const LOGFONT& GetLogFont() const { return m_lf; }

protected:
    LOGFONT m_lf;
};
