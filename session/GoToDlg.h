// Asks for a row number; the result views move their grid to it.
#pragma once

#include "platform/mfc/CDialog.h"

class CGoToDlg : public CDialog {
public:
    enum { IDD = 614, IDC_LINE = 1833 };
    explicit CGoToDlg(CWnd* pParent = nullptr);

    // The largest row number the field takes; a larger one is refused.
    static constexpr int kMaxLine = 32567;
    int m_nLine = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
