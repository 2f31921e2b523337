// The framework's record of where its own control bars stand, kept in the
// application profile: a "<profile>-Summary" section (the bar count and the
// screen size it was taken on) and a "<profile>-Bar<n>" section per bar.
// The bars here are all the UI library's, which keeps its own layout, so a
// frame's record holds no bars; it is written and read all the same.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"

class CControlBarInfo {
public:
    UINT m_nBarID = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bFloating = FALSE;
    BOOL m_bHorz = TRUE;
    CPoint m_pointPos{-1, -1};
    UINT m_nMRUWidth = 32767;
    BOOL m_bDocking = FALSE;
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos{0, 0, 0, 0};
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos{0, 0};
    // The bars held by a dock bar, in order (0 separates rows).
    std::vector<UINT> m_arrBarID;

    // Values at their defaults are not written; a bar without an id is not saved.
    BOOL SaveState(LPCTSTR lpszProfileName, int nIndex) const;
    BOOL LoadState(LPCTSTR lpszProfileName, int nIndex);
};

class CDockState : public CObject {
public:
    std::vector<std::unique_ptr<CControlBarInfo>> m_arrBarInfo;

    // The screen the record was read from (the current one for a record taken now).
    CSize GetScreenSize() const;
    void SaveState(LPCTSTR lpszProfileName);
    void LoadState(LPCTSTR lpszProfileName);
    void Clear();

private:
    CSize m_sizeScreen{0, 0};
};
