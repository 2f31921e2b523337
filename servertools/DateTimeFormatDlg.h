// "Date and Time": the current date and time written in every short date,
// long date and time format of the user's locale, each text once.
#pragma once

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListBox.h"
#include "servertools/ExtPropIds.h"

class CDateTimeFormatDlg : public CDialog {
public:
    enum { IDD = IDD_TW_DATETIME_FORMAT };

    explicit CDateTimeFormatDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CListBox m_FormatList;
    CString m_Selected;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDblClkFormatList();
    DECLARE_MESSAGE_MAP()
};
