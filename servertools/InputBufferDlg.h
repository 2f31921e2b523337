// The last statement a process sent to the server, shown in the plain SQL
// text control; it may be edited, but nothing reads it back.
#pragma once

#include "sqleditor/CustomerEditCtrl.h"
#include "ui/frames/KtvPDialog.h"

class CInputBufferDlg : public CKtvPDialog {
public:
    enum { IDD = 233 };
    explicit CInputBufferDlg(CWnd* pParent = nullptr);
    ~CInputBufferDlg() override;

    CString m_strText;
    CCustomerViewEditCtrl m_wndText;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
