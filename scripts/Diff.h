// The text compare control hosted in a window of ours: which files it
// compares and how. The setters raise the control's error as the
// framework's dispatch exception when it refuses a value.
#pragma once

#include "platform/mfc/CWnd.h"

class CDiff : public CWnd {
    DECLARE_DYNCREATE(CDiff)
public:
    static CLSID const& GetClsid();

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);

    // "VisualFormat", "SourceSafeFormat" or "UnixFormat".
    void SetFormat(LPCTSTR lpszFormat);
    // "wce" with "-" after each letter that is off.
    void SetIgnoreFlags(LPCTSTR lpszFlags);
    // -1 for all lines.
    void SetContextLines(long nLines);
    void SetCompareFile(LPCTSTR lpszPath);
    void SetToFile(LPCTSTR lpszPath);
    // What the control shows, as text.
    CString GetText();
};
