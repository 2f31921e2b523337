// A child dialog that keeps its template's layout when made smaller: its
// controls scroll (8 pixels a unit across, 4 down) instead of being cut
// off, and a size grip sits in its bottom-right corner while the whole
// template fits.
#pragma once

#include "app/SizeGrip.h"
#include "platform/mfc/CDialog.h"

class CScrollDialog : public CDialog {
public:
    enum { kUnitX = 8, kUnitY = 4 };

    CScrollDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
    ~CScrollDialog() override;

    BOOL OnInitDialog() override;

    CSizeGrip m_wndSizeGrip;
    // The client size the template gives, recorded at initialisation.
    CSize m_sizeTemplate;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    // Moves the controls so that the scroll positions become (x, y).
    void ScrollTo(int x, int y);
    int NewPosition(int nBar, UINT nSBCode, UINT nPos) const;

    BOOL m_bInitialized = FALSE;
    int m_nPosX = 0;
    int m_nPosY = 0;
    int m_nRangeX = 0;
    int m_nRangeY = 0;
};
