// A group box whose caption is a check box: ticking it enables every
// control that lies inside the group, clearing it disables them. The
// click reaches the group's parent as a click on the group box itself.
// Bound by data exchange to a group-box control of a dialog.
#pragma once

#include "platform/mfc/CButton.h"
#include "platform/mfc/afxmsg.h"

class CCheckGroupBox : public CButton {
public:
    enum : UINT { kCheckId = 65534 };

    int GetCheck() const;
    // Ticks or clears the caption's box and enables the group's controls to match.
    void SetCheck(int nCheck);

    CButton m_wndCheck;

protected:
    void PreSubclassWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnEnable(BOOL bEnable);
    DECLARE_MESSAGE_MAP()

private:
    void EnableGroupControls(BOOL bEnable);
};
